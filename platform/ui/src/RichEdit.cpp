// The "RichEdit20W" class: a document of formatted paragraphs (RichText.h)
// laid out with wrapping and painted through the layer's GDI; selection,
// caret and keyboard as the edit has them; formats, streams, undo, the
// clipboard, URL detection and the notifications of the rich edit.
//
// Layout is lazy: a change marks it stale and the next paint, hit test or
// position query lays the text out again. This file holds the procedure and
// its handlers; the engine is in RichEditLayout.cpp, RichEditEditing.cpp,
// RichEditFormats.cpp and RichEditInput.cpp.
#include "RichEditInternal.h"

#include "ControlCommon.h"
#include "EditCommon.h"
#include "ControlsInternal.h"
#include "GdiInternal.h"
#include "ImageCodec.h"
#include "Menu.h"
#include "RichText.h"
#include "TextMotion.h"

#include "CodePage.h"
#include "Library.h"

#include <cctype>
#include <climits>
#include <cwctype>
#include <tuple>
#include <cstring>
#include <map>
#include <unordered_map>

namespace qtui::ctl {

using namespace qtui::rich;
using namespace richedit;

namespace {

// Creation, destruction, size and the dialog code.
LRESULT OnLifetime(HWND h, RichData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: {
      d = Attach<RichData>(h);
      EnsureClassCursor(h, IDC_IBEAM);
      d->measure = CreateCompatibleDC(nullptr);
      d->dpi = std::max(1, GetDeviceCaps(d->measure, LOGPIXELSY));
      d->defaultCf = FormatFromFont(d, nullptr);
      d->options = StyleOf(h) & (ECO_AUTOVSCROLL | ECO_AUTOHSCROLL | ECO_NOHIDESEL | ECO_READONLY | ECO_WANTRETURN |
                                 ECO_SAVESEL | ECO_SELECTIONBAR);
      return DefWindowProcW(h, msg, wParam, lParam);
    }
    case WM_CREATE: {
      ComputeFormatRect(h, d);
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
      if (cs && cs->lpszName && cs->lpszName[0]) SetTextFrom(h, d, cs->lpszName, false, false);
      return 0;
    }
    case WM_NCDESTROY:
      ClearFonts(d);
      for (auto& b : d->bitmaps) DeleteObject(b.second);
      if (d->measure) DeleteDC(d->measure);
      if (d->ole) d->ole->Release();
      Detach<RichData>(h);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_SIZE:
      if (!d->fmtSet) {
        ComputeFormatRect(h, d);
        d->dirty = true;
      }
      InvalidateRect(h, nullptr, FALSE);
      UpdateScrollBars(h, d);
      return 0;
    case WM_GETDLGCODE:
      return EditDialogCode(h, lParam);
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// Painting and the font.
LRESULT OnPaintAndFont(HWND h, RichData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return Paint(h, msg, wParam, [&](HDC dc) { PaintRich(h, dc, d); });
    case WM_SETFONT: {
      d->setFont = reinterpret_cast<HFONT>(wParam);
      // the font becomes the default format and that of all text
      CharFormat f = FormatFromFont(d, d->setFont);
      d->defaultCf = f;
      d->doc.ChangeFormat(0, d->doc.Length(), [&](const CharFormat& old) {
        CharFormat g = f;
        g.picture = old.picture;
        g.effects = (f.effects & ~static_cast<DWORD>(CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR | CFE_LINK | CFE_PROTECTED)) |
                    (old.effects & (CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR | CFE_LINK | CFE_PROTECTED));
        g.color = old.color;
        g.back = old.back;
        return g;
      });
      ClearFonts(d);
      Changed(h, d);
      d->caretHeight = 0;
      PlaceCaret(h, d);
      if (!LOWORD(lParam)) ValidateRect(h, nullptr);
      return 0;
    }
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The window text.
LRESULT OnWindowText(HWND h, RichData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETTEXT:
      SetTextFrom(h, d, lParam ? std::u16string(reinterpret_cast<const char16_t*>(lParam)) : std::u16string(), false, false);
      return TRUE;
    case WM_GETTEXT:
      if (!lParam || wParam == 0) return 0;
      return CopyOut(TextOf(d->doc, 0, d->doc.Length(), true), reinterpret_cast<LPWSTR>(lParam), wParam);
    case WM_GETTEXTLENGTH:
      return d->doc.Length() + d->doc.ParagraphCount() - 1;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// Focus, the cursor and the mouse.
LRESULT OnFocusAndMouse(HWND h, RichData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETFOCUS:
      d->focus = true;
      d->caretHeight = 0;
      PlaceCaret(h, d);
      if (SelMin(d) != SelMax(d)) InvalidateRect(h, nullptr, FALSE);
      NotifyParent(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      d->focus = false;
      EndMouseSelection(h, d);
      d->caretHeight = 0;
      DestroyCaret();
      if (SelMin(d) != SelMax(d)) InvalidateRect(h, nullptr, FALSE);
      NotifyParent(h, EN_KILLFOCUS);
      return 0;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) == h && LOWORD(lParam) == HTCLIENT && (d->eventMask & ENM_LINK)) {
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(h, &pt);
        if (LinkNotify(h, d, WM_SETCURSOR, wParam, lParam, pt)) return TRUE;
      }
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      SelectWithMouse(
          h, d, msg, wParam, lParam, [&](POINT pt) { return PosFromPoint(h, d, pt); },
          [&](int anchor, int caret) { SetSel(h, d, anchor, caret); });
      return 0;
    case WM_LBUTTONDBLCLK: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      auto w = WordAt(d, PosFromPoint(h, d, pt));
      SetSel(h, d, w.first, w.second);
      return 0;
    }
    case WM_RBUTTONUP: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(h, &pt);
      SendMessageW(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(pt.x, pt.y));
      return 0;
    }
    case WM_CONTEXTMENU:
      ContextMenu(h, d, lParam);
      return 0;
    case WM_MOUSEWHEEL: {
      int lines = WheelLines(wParam);
      for (int i = 0; i < std::abs(lines); ++i) Scroll(h, d, lines < 0 ? SB_LINEUP : SB_LINEDOWN, 0);
      return 0;
    }
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// Scroll bars, keys, the clipboard and undo.
LRESULT OnKeysAndEditing(HWND h, RichData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_VSCROLL:
      Scroll(h, d, LOWORD(wParam), ThumbPosition(h, SB_VERT, wParam));
      return 0;
    case WM_HSCROLL: {
      // (no end to scroll to: SB_RIGHT is not answered)
      std::optional<int> x = ScrollTarget(LOWORD(wParam), d->scrollX, 8, d->fmt.right - d->fmt.left, std::nullopt,
                                          ThumbPosition(h, SB_HORZ, wParam));
      if (x) SetScroll(h, d, d->scrollY, *x);
      return 0;
    }
    case WM_KEYDOWN:
      KeyDown(h, d, static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR:
      Char(h, d, static_cast<char16_t>(wParam), lParam);
      return 0;
    case WM_CUT:
      if (ReadOnly(h) || SelMin(d) == SelMax(d)) return 0;
      if (Protected(h, d, SelMin(d), SelMax(d), WM_CUT, wParam, lParam)) return 0;
      Copy(h, d);
      ReplaceSel(h, d, Document(), true, false, false);
      return 0;
    case WM_COPY:
      Copy(h, d);
      return 0;
    case WM_PASTE:
      Paste(h, d, 0);
      return 0;
    case EM_PASTESPECIAL:
      Paste(h, d, static_cast<UINT>(wParam));
      return 0;
    case EM_CANPASTE:
      return CanPaste(static_cast<UINT>(wParam));
    case WM_CLEAR:
      if (!ReadOnly(h) && SelMin(d) != SelMax(d)) ReplaceSel(h, d, Document(), true, false, false, WM_CLEAR, 0, 0);
      return 0;
    case WM_UNDO:
    case EM_UNDO: {
      bool had = !d->undo.empty();
      UndoRedo(h, d, false);
      return had;
    }
    case EM_REDO: {
      bool had = !d->redo.empty();
      UndoRedo(h, d, true);
      return had;
    }
    case EM_CANUNDO:
      return !d->undo.empty();
    case EM_CANREDO:
      return !d->redo.empty();
    case EM_EMPTYUNDOBUFFER:
      d->undo.clear();
      d->redo.clear();
      return 0;
    case EM_SETUNDOLIMIT:
      d->undoLimit = static_cast<int>(std::min<WPARAM>(wParam, 10000));
      while (static_cast<int>(d->undo.size()) > d->undoLimit) d->undo.erase(d->undo.begin());
      return d->undoLimit;
    case EM_STOPGROUPTYPING:
      if (!d->undo.empty()) d->undo.back().typing = false;
      return 0;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The control's messages on the selection, lines and scrolling.
LRESULT OnSelectionAndLines(HWND h, RichData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case EM_GETSEL:
      return AnswerGetSel(SelMin(d), SelMax(d), wParam, lParam);
    case EM_EXGETSEL:
      if (lParam) *reinterpret_cast<CHARRANGE*>(lParam) = CHARRANGE{SelMin(d), SelMax(d)};
      return 0;
    case EM_SETSEL:
    case EM_EXSETSEL: {
      LONG a, b;
      if (msg == EM_SETSEL) {
        a = static_cast<LONG>(wParam);
        b = static_cast<LONG>(lParam);
      } else {
        if (!lParam) return SelMax(d);
        auto* cr = reinterpret_cast<CHARRANGE*>(lParam);
        a = cr->cpMin;
        b = cr->cpMax;
      }
      int n = d->doc.Length();
      if (a < 0) {
        SetSel(h, d, d->caret, d->caret, false);
      } else {
        if (b < 0) b = n;
        if (a == 0 && b < 0) b = n;
        SetSel(h, d, a, b, false);
      }
      return SelMax(d);
    }
    case EM_HIDESELECTION:
      d->hideSel = wParam != 0;
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case EM_SELECTIONTYPE:
      return SelType(d);
    case EM_GETSELTEXT: {
      if (!lParam) return 0;
      std::u16string s = TextOf(d->doc, SelMin(d), SelMax(d), false);
      std::copy(s.begin(), s.end(), reinterpret_cast<char16_t*>(lParam));
      reinterpret_cast<char16_t*>(lParam)[s.size()] = 0;
      return static_cast<LRESULT>(s.size());
    }
    case EM_REPLACESEL:
      if (!lParam) return 0;
      if (ReadOnly(h) && false) return 0;
      ReplaceSel(h, d, TextFragment(d, reinterpret_cast<const char16_t*>(lParam)), wParam != 0, false, true,
                 EM_REPLACESEL, wParam, lParam);
      return 0;
    case EM_LIMITTEXT:
    case EM_EXLIMITTEXT: {
      LPARAM v = msg == EM_LIMITTEXT ? static_cast<LPARAM>(wParam) : lParam;
      d->limit = v <= 0 ? (msg == EM_LIMITTEXT ? 0x7FFFFFFE : kDefaultLimit) : static_cast<UINT>(std::min<LPARAM>(v, 0x7FFFFFFE));
      return 0;
    }
    case EM_GETLIMITTEXT:
      return d->limit;
    case EM_GETLINECOUNT:
      Layout(h, d);
      return std::max<LRESULT>(1, static_cast<LRESULT>(d->lines.size()));
    case EM_LINEINDEX:
      Layout(h, d);
      return LineStart(d->lines, wParam, [&] { return LineOf(d, d->caret); });
    case EM_LINEFROMCHAR:
    case EM_EXLINEFROMCHAR: {
      Layout(h, d);
      LONG p = msg == EM_LINEFROMCHAR ? static_cast<LONG>(wParam) : static_cast<LONG>(lParam);
      if (p < 0) p = SelMin(d);
      return LineOf(d, std::min<int>(p, d->doc.Length()));
    }
    case EM_LINELENGTH: {
      Layout(h, d);
      int p = static_cast<int>(wParam);
      if (p < 0) p = SelMin(d);
      if (p > d->doc.Length() || d->lines.empty()) return 0;
      const VLine& l = d->lines[static_cast<size_t>(LineOf(d, p))];
      return LineLast(d, l) - l.start;
    }
    case EM_GETLINE: {
      Layout(h, d);
      if (!lParam) return 0;
      int line = static_cast<int>(wParam);
      if (line < 0 || line >= static_cast<int>(d->lines.size())) return 0;
      const VLine& l = d->lines[static_cast<size_t>(line)];
      return CopyLineOut(d->doc.Text().data() + l.start, l.end - l.start, lParam);
    }
    case EM_GETFIRSTVISIBLELINE:
      return FirstVisibleLine(h, d);
    case EM_LINESCROLL:
      LineScroll(h, d, static_cast<int>(lParam));
      if (wParam) SetScroll(h, d, d->scrollY, d->scrollX + static_cast<int>(wParam) * 8);
      return TRUE;
    case EM_SCROLL: {
      int before = FirstVisibleLine(h, d);
      Scroll(h, d, static_cast<int>(wParam), 0);
      return MAKELRESULT(FirstVisibleLine(h, d) - before, TRUE);
    }
    case EM_SCROLLCARET:
      ScrollToCaret(h, d);
      PlaceCaret(h, d);
      return 0;
    case EM_GETSCROLLPOS:
      if (lParam) *reinterpret_cast<POINT*>(lParam) = POINT{d->scrollX, d->scrollY};
      return 1;
    case EM_SETSCROLLPOS:
      if (lParam) SetScroll(h, d, reinterpret_cast<POINT*>(lParam)->y, reinterpret_cast<POINT*>(lParam)->x);
      return 1;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The control's messages on state, options, formats and streams.
LRESULT OnOptionsAndFormats(HWND h, RichData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case EM_GETMODIFY:
      return d->modified;
    case EM_SETMODIFY:
      d->modified = wParam != 0;
      return 0;
    case EM_SETREADONLY: {
      SetStyleBit(h, ES_READONLY, wParam != 0);
      d->options = wParam ? (d->options | ECO_READONLY) : (d->options & ~static_cast<DWORD>(ECO_READONLY));
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    }
    case EM_SETOPTIONS: {
      DWORD o = static_cast<DWORD>(lParam);
      switch (wParam) {
        case ECOOP_SET: d->options = o; break;
        case ECOOP_OR: d->options |= o; break;
        case ECOOP_AND: d->options &= o; break;
        case ECOOP_XOR: d->options ^= o; break;
        default: break;
      }
      DWORD s = StyleOf(h);
      DWORD keep = ECO_READONLY | ECO_NOHIDESEL | ECO_WANTRETURN | ECO_AUTOVSCROLL | ECO_AUTOHSCROLL | ECO_SAVESEL | ECO_SELECTIONBAR;
      SetWindowLongW(h, GWL_STYLE, static_cast<LONG>((s & ~keep) | (d->options & keep)));
      InvalidateRect(h, nullptr, FALSE);
      return d->options;
    }
    case EM_GETOPTIONS:
      return d->options;
    case EM_SETEVENTMASK: {
      DWORD old = d->eventMask;
      d->eventMask = static_cast<DWORD>(lParam);
      return old;
    }
    case EM_GETEVENTMASK:
      return d->eventMask;
    case EM_SETBKGNDCOLOR: {
      COLORREF old = d->bkSys ? GetSysColor(COLOR_WINDOW) : d->bk;
      d->bkSys = wParam != 0;
      d->bk = static_cast<COLORREF>(lParam);
      InvalidateRect(h, nullptr, FALSE);
      return old;
    }
    case EM_REQUESTRESIZE:
      RequestResize(h, d, true);
      return 0;
    case EM_AUTOURLDETECT:
      if (wParam > 1) return E_INVALIDARG;
      d->autoUrl = wParam != 0;
      Changed(h, d);
      return 0;
    case EM_GETAUTOURLDETECT:
      return d->autoUrl;
    case EM_SETTARGETDEVICE:
      d->targetWidth = static_cast<LONG>(lParam);
      Changed(h, d);
      return TRUE;
    case EM_GETRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = d->fmt;
      return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
      SetFormatRect(d, lParam, [&] { ComputeFormatRect(h, d); });
      Changed(h, d);
      return 0;
    case EM_SETCHARFORMAT:
      return SetCharFormat(h, d, wParam, reinterpret_cast<const void*>(lParam));
    case EM_GETCHARFORMAT:
      return GetCharFormat(d, wParam, reinterpret_cast<void*>(lParam));
    case EM_SETPARAFORMAT:
      return SetParaFormat(h, d, reinterpret_cast<const void*>(lParam));
    case EM_GETPARAFORMAT:
      return GetParaFormat(d, reinterpret_cast<void*>(lParam));
    case EM_STREAMIN:
      return StreamIn(h, d, wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_STREAMOUT:
      return StreamOut(h, d, wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_SETOLECALLBACK: {
      auto* cb = reinterpret_cast<IRichEditOleCallback*>(lParam);
      if (cb) cb->AddRef();
      if (d->ole) d->ole->Release();
      d->ole = cb;
      return TRUE;
    }
    case EM_GETOLEINTERFACE:
      if (lParam) *reinterpret_cast<void**>(lParam) = nullptr;
      return 0;
    case EM_SHOWSCROLLBAR:
      ShowScrollBar(h, static_cast<int>(wParam), lParam != 0);
      return 0;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The control's messages on text ranges, finding and positions.
LRESULT OnTextAndPositions(HWND h, RichData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case EM_GETTEXTRANGE: {
      auto* tr = reinterpret_cast<TEXTRANGEW*>(lParam);
      if (!tr || !tr->lpstrText) return 0;
      int n = d->doc.Length();
      int a = std::clamp<int>(tr->chrg.cpMin, 0, n);
      int b = tr->chrg.cpMax < 0 ? n : std::clamp<int>(tr->chrg.cpMax, a, n);
      std::u16string s = TextOf(d->doc, a, b, false);
      std::copy(s.begin(), s.end(), reinterpret_cast<char16_t*>(tr->lpstrText));
      tr->lpstrText[s.size()] = 0;
      return static_cast<LRESULT>(s.size());
    }
    case EM_GETTEXTLENGTHEX: {
      auto* gl = reinterpret_cast<GETTEXTLENGTHEX*>(wParam);
      DWORD flags = gl ? gl->flags : GTL_DEFAULT;
      if ((flags & GTL_NUMCHARS) && (flags & GTL_NUMBYTES)) return E_INVALIDARG;
      bool crlf = (flags & GTL_USECRLF) != 0;
      if ((flags & GTL_NUMBYTES) && gl && gl->codepage != CP_UTF16LE) {
        std::string bytes = qtsys::WideToMulti(gl->codepage, TextOf(d->doc, 0, d->doc.Length(), crlf));
        return static_cast<LRESULT>(bytes.size());
      }
      LRESULT n = d->doc.Length() + (crlf ? d->doc.ParagraphCount() - 1 : 0);
      if ((flags & GTL_NUMBYTES) && gl && gl->codepage == CP_UTF16LE) n *= 2;
      return n;
    }
    case EM_GETTEXTEX: {
      auto* gt = reinterpret_cast<GETTEXTEX*>(wParam);
      if (!gt || !lParam || gt->cb == 0) return 0;
      bool sel = (gt->flags & GT_SELECTION) != 0;
      std::u16string s = TextOf(d->doc, sel ? SelMin(d) : 0, sel ? SelMax(d) : d->doc.Length(), (gt->flags & GT_USECRLF) != 0);
      if (gt->codepage == CP_UTF16LE) return CopyOut(s, reinterpret_cast<LPWSTR>(lParam), gt->cb / 2);
      std::string bytes = qtsys::WideToMulti(gt->codepage, s);
      size_t n = std::min<size_t>(bytes.size(), gt->cb - 1);
      std::memcpy(reinterpret_cast<char*>(lParam), bytes.data(), n);
      reinterpret_cast<char*>(lParam)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case EM_SETTEXTEX: {
      auto* st = reinterpret_cast<SETTEXTEX*>(wParam);
      DWORD flags = st ? st->flags : ST_DEFAULT;
      UINT cp = st ? st->codepage : CP_UTF16LE;
      bool sel = (flags & ST_SELECTION) != 0;
      if (!lParam) {
        SetTextFrom(h, d, u"", sel, (flags & ST_KEEPUNDO) != 0);
        return 1;
      }
      if (cp == CP_UTF16LE) {
        SetTextFrom(h, d, reinterpret_cast<const char16_t*>(lParam), sel, (flags & ST_KEEPUNDO) != 0);
        return 1;
      }
      std::string bytes(reinterpret_cast<const char*>(lParam));
      bool rtf;
      Document frag = FragmentOfBytes(d, bytes, LooksLikeRtf(bytes) ? SF_RTF : (SF_TEXT | SF_USECODEPAGE | (cp << 16)), &rtf);
      if (sel) {
        ReplaceSel(h, d, std::move(frag), (flags & ST_KEEPUNDO) != 0, false, false);
      } else {
        if (rtf) frag.DropFinalMark();
        SetAllText(h, d, std::move(frag), (flags & ST_KEEPUNDO) != 0);
      }
      return 1;
    }
    case EM_FINDTEXT:
    case EM_FINDTEXTEX: {
      if (!lParam) return -1;
      if (msg == EM_FINDTEXT) {
        auto* ft = reinterpret_cast<FINDTEXTW*>(lParam);
        return Find(d, static_cast<DWORD>(wParam), ft->chrg, ft->lpstrText, nullptr);
      }
      auto* ft = reinterpret_cast<FINDTEXTEXW*>(lParam);
      return Find(d, static_cast<DWORD>(wParam), ft->chrg, ft->lpstrText, &ft->chrgText);
    }
    case EM_POSFROMCHAR: {
      // rich edit form: wParam a POINTL*, lParam the position; else the edit's packed answer
      if (wParam > 0xFFFFFFFFull) {
        int p = static_cast<int>(lParam);
        auto* pt = reinterpret_cast<POINTL*>(wParam);
        if (p < 0 || p > d->doc.Length()) return 0;
        POINT q = PosOf(h, d, p);
        pt->x = q.x;
        pt->y = q.y;
        return 0;
      }
      int p = static_cast<int>(wParam);
      if (p < 0 || p > d->doc.Length()) return -1;
      return PackPoint(PosOf(h, d, p));
    }
    case EM_CHARFROMPOS: {
      if (static_cast<ULONG_PTR>(lParam) > 0xFFFFFFFFull) {
        auto* pt = reinterpret_cast<POINTL*>(lParam);
        return PosFromPoint(h, d, POINT{pt->x, pt->y});
      }
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      int p = PosFromPoint(h, d, pt);
      return PackCharAndLine(p, LineOf(d, p));
    }
    case EM_FINDWORDBREAK: {
      const auto& t = d->doc.Text();
      int p = std::clamp(static_cast<int>(lParam), 0, d->doc.Length());
      switch (wParam) {
        case WB_ISDELIMITER: return p < d->doc.Length() && IsBlank(t[static_cast<size_t>(p)]);
        case WB_CLASSIFY: return p < d->doc.Length() && IsBlank(t[static_cast<size_t>(p)]) ? 1 : 0;
        case WB_LEFT:
        case WB_MOVEWORDLEFT:
        case WB_LEFTBREAK: return WordLeftPos(t, p);
        case WB_RIGHT:
        case WB_MOVEWORDRIGHT:
        case WB_RIGHTBREAK: return WordRightPos(t, p);
        default: return p;
      }
    }
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

}  // namespace

LRESULT CALLBACK RichEditProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = Data<RichData>(h);
  if (!d && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wParam, lParam);
  if (d && (IsKey(msg) || IsMouse(msg))) {
    if (!Filter(h, d, msg, wParam, lParam)) return 0;
    if (IsMouse(msg) && msg != WM_MOUSEWHEEL) {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (LinkNotify(h, d, msg, wParam, lParam, pt)) return 0;
    }
  }
  switch (msg) {
    case WM_NCCREATE:
    case WM_CREATE:
    case WM_NCDESTROY:
    case WM_SIZE:
    case WM_GETDLGCODE:
      return OnLifetime(h, d, msg, wParam, lParam);
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_SETFONT:
      return OnPaintAndFont(h, d, msg, wParam, lParam);
    case WM_GETFONT:
    case WM_ENABLE:
      return CommonControlMessage(h, msg, d->setFont);
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return OnWindowText(h, d, msg, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SETCURSOR:
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
      return OnFocusAndMouse(h, d, msg, wParam, lParam);
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case EM_PASTESPECIAL:
    case EM_CANPASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case EM_REDO:
    case EM_CANUNDO:
    case EM_CANREDO:
    case EM_EMPTYUNDOBUFFER:
    case EM_SETUNDOLIMIT:
    case EM_STOPGROUPTYPING:
      return OnKeysAndEditing(h, d, msg, wParam, lParam);
    case EM_GETSEL:
    case EM_EXGETSEL:
    case EM_SETSEL:
    case EM_EXSETSEL:
    case EM_HIDESELECTION:
    case EM_SELECTIONTYPE:
    case EM_GETSELTEXT:
    case EM_REPLACESEL:
    case EM_LIMITTEXT:
    case EM_EXLIMITTEXT:
    case EM_GETLIMITTEXT:
    case EM_GETLINECOUNT:
    case EM_LINEINDEX:
    case EM_LINEFROMCHAR:
    case EM_EXLINEFROMCHAR:
    case EM_LINELENGTH:
    case EM_GETLINE:
    case EM_GETFIRSTVISIBLELINE:
    case EM_LINESCROLL:
    case EM_SCROLL:
    case EM_SCROLLCARET:
    case EM_GETSCROLLPOS:
    case EM_SETSCROLLPOS:
      return OnSelectionAndLines(h, d, msg, wParam, lParam);
    case EM_GETMODIFY:
    case EM_SETMODIFY:
    case EM_SETREADONLY:
    case EM_SETOPTIONS:
    case EM_GETOPTIONS:
    case EM_SETEVENTMASK:
    case EM_GETEVENTMASK:
    case EM_SETBKGNDCOLOR:
    case EM_REQUESTRESIZE:
    case EM_AUTOURLDETECT:
    case EM_GETAUTOURLDETECT:
    case EM_SETTARGETDEVICE:
    case EM_GETRECT:
    case EM_SETRECT:
    case EM_SETRECTNP:
    case EM_SETCHARFORMAT:
    case EM_GETCHARFORMAT:
    case EM_SETPARAFORMAT:
    case EM_GETPARAFORMAT:
    case EM_STREAMIN:
    case EM_STREAMOUT:
    case EM_SETOLECALLBACK:
    case EM_GETOLEINTERFACE:
    case EM_SHOWSCROLLBAR:
      return OnOptionsAndFormats(h, d, msg, wParam, lParam);
    case EM_GETTEXTRANGE:
    case EM_GETTEXTLENGTHEX:
    case EM_GETTEXTEX:
    case EM_SETTEXTEX:
    case EM_FINDTEXT:
    case EM_FINDTEXTEX:
    case EM_POSFROMCHAR:
    case EM_CHARFROMPOS:
    case EM_FINDWORDBREAK:
      return OnTextAndPositions(h, d, msg, wParam, lParam);
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

namespace {

void RegisterRichEdit() {
  for (LPCWSTR name : {RICHEDIT_CLASSW, u"RichEdit20A", RICHEDIT_CLASS10A})
    RegisterControlClass(name, RichEditProc, CS_DBLCLKS);
}

HRESULT RichEditDllGetVersion(void*) { return E_NOTIMPL; }

const bool g_richRegistered = [] {
  RegisterRichEdit();
  // LoadLibrary("riched20.dll") finds the control built in
  for (LPCWSTR lib : {u"riched20.dll", u"riched32.dll", u"msftedit.dll"})
    qtsys::RegisterBuiltinProc(lib, "DllGetVersion", reinterpret_cast<FARPROC>(&RichEditDllGetVersion));
  return true;
}();

}  // namespace

}  // namespace qtui::ctl

BOOL AfxInitRichEdit2() {
  (void)qtui::ctl::g_richRegistered;
  return TRUE;
}

BOOL AfxInitRichEdit() { return AfxInitRichEdit2(); }
