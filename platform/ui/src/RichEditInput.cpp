// Painting, the keyboard and the mouse of the rich edit.
#include "RichEditInternal.h"

#include "ControlCommon.h"

namespace qtui::ctl::richedit {

// ---- painting --------------------------------------------------------------------------------------------------

COLORREF TextColourOf(RichData* d, const CharFormat& f, bool link) {
  if (link) return RGB(0, 0, 255);
  if (f.effects & CFE_AUTOCOLOR) return GetSysColor(COLOR_WINDOWTEXT);
  return f.color;
}

void PaintRich(HWND h, HDC dc, RichData* d) {
  Layout(h, d);
  int saved = SaveDC(dc);
  RECT rc;
  GetClientRect(h, &rc);
  COLORREF bk = d->bkSys ? GetSysColor(COLOR_WINDOW) : d->bk;
  HBRUSH bkBrush = CreateSolidBrush(bk);
  FillRect(dc, &rc, bkBrush);
  DeleteObject(bkBrush);
  RECT clip = d->fmt;
  clip.bottom = std::max(clip.bottom, rc.bottom);
  IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  RECT paint;
  GetClipBox(dc, &paint);
  SetBkMode(dc, TRANSPARENT);
  int lo = SelMin(d), hi = SelMax(d);
  bool showSel = lo != hi && !d->hideSel && (d->focus || (d->options & ECO_NOHIDESEL));
  const auto& t = d->doc.Text();
  HBRUSH hl = GetSysColorBrush(COLOR_HIGHLIGHT);
  int first = LineAtY(d, paint.top);
  for (int li = first; li < static_cast<int>(d->lines.size()); ++li) {
    const VLine& l = d->lines[static_cast<size_t>(li)];
    int top = ScreenY(d, l.y);
    if (top >= paint.bottom) break;
    if (top + l.height <= paint.top) continue;
    int base = top + l.ascent;
    std::vector<int> xs = LineXs(d, l);
    if (l.first) {
      std::u16string num = NumberText(d, l.para);
      if (!num.empty()) {
        int s = d->doc.ParagraphStart(l.para);
        int fi = s < d->doc.Length() ? d->doc.FormatIndexAt(s) : d->doc.Intern(d->defaultCf);
        const FontInfo& f = FontOf(d, fi, false);
        SelectObject(dc, f.font);
        SetTextColor(dc, TextColourOf(d, d->doc.Format(fi), false));
        TextOutW(dc, ScreenX(d, Px(d, d->doc.Para(l.para).startIndent)), base - f.ascent,
                 reinterpret_cast<LPCWSTR>(num.c_str()), static_cast<int>(num.size()));
      }
    }
    for (int i = l.start; i < l.end;) {
      int fi = d->doc.FormatIndexAt(i);
      bool link = IsLinkAt(d, i);
      bool sel = showSel && i >= lo && i < hi;
      char16_t c = t[static_cast<size_t>(i)];
      int j = i + 1;
      if (c != u'\t' && c != kObjectChar && c != kParaMark && c != u'\v') {
        while (j < l.end && d->doc.FormatIndexAt(j) == fi && IsLinkAt(d, j) == link &&
               (showSel && j >= lo && j < hi) == sel) {
          char16_t cj = t[static_cast<size_t>(j)];
          if (cj == u'\t' || cj == kObjectChar || cj == kParaMark || cj == u'\v') break;
          ++j;
        }
      }
      int x1 = ScreenX(d, xs[static_cast<size_t>(i - l.start)]), x2 = ScreenX(d, xs[static_cast<size_t>(j - l.start)]);
      const CharFormat& cf = d->doc.Format(fi);
      if (sel) {
        RECT sr{x1, top, std::max(x2, c == kParaMark ? x1 + 4 : x2), top + l.height};
        FillRect(dc, &sr, hl);
      } else if (!(cf.effects & CFE_AUTOBACKCOLOR) && c != kParaMark) {
        RECT br{x1, top, x2, top + l.height};
        HBRUSH b = CreateSolidBrush(cf.back);
        FillRect(dc, &br, b);
        DeleteObject(b);
      }
      if (c == kObjectChar && cf.picture >= 0 && cf.picture < static_cast<int>(d->doc.pictures.size())) {
        const Picture& p = d->doc.pictures[static_cast<size_t>(cf.picture)];
        SIZE sz = PictureSize(d, p);
        int y = base - sz.cy;
        if (HBITMAP hb = PictureBitmap(d, cf.picture)) {
          HDC mem = CreateCompatibleDC(dc);
          HGDIOBJ old = SelectObject(mem, hb);
          BITMAP bm{};
          GetObjectW(hb, sizeof bm, &bm);
          SetStretchBltMode(dc, HALFTONE);
          StretchBlt(dc, x1, y, sz.cx, sz.cy, mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
          SelectObject(mem, old);
          DeleteDC(mem);
        } else {
          RECT fr{x1, y, x1 + sz.cx, y + sz.cy};
          FrameRect(dc, &fr, GetSysColorBrush(COLOR_GRAYTEXT));
        }
        if (sel) {
          RECT sr{x1, y, x1 + sz.cx, y + sz.cy};
          InvertRect(dc, &sr);
        }
      } else if (c != u'\t' && c != kParaMark && c != u'\v' && !(cf.effects & CFE_HIDDEN)) {
        const FontInfo& f = FontOf(d, fi, link);
        SelectObject(dc, f.font);
        SetTextColor(dc, sel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : TextColourOf(d, cf, link));
        int off = Px(d, cf.offset);
        if (cf.effects & CFE_SUPERSCRIPT) off += Px(d, cf.height) / 3;
        if (cf.effects & CFE_SUBSCRIPT) off -= Px(d, cf.height) / 6;
        TextOutW(dc, x1, base - f.ascent - off, reinterpret_cast<LPCWSTR>(t.data() + i), j - i);
      }
      i = j;
    }
  }
  RestoreDC(dc, saved);
}

// ---- keyboard and mouse --------------------------------------------------------------------------------------------

void KeyDown(HWND h, RichData* d, UINT vk) {
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  const auto& t = d->doc.Text();
  int to = d->caret;
  bool keepX = false;
  Layout(h, d);
  switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
      to = ArrowTarget(t, d->caret, SelMin(d), SelMax(d), vk == VK_RIGHT, shift, ctrl);
      break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      if (d->lines.empty()) break;
      int line = LineOf(d, d->caret);
      int target = line;
      if (vk == VK_UP)
        target = line - 1;
      else if (vk == VK_DOWN)
        target = line + 1;
      else {
        int y = d->lines[static_cast<size_t>(line)].y + (vk == VK_NEXT ? VisibleHeight(d) : -VisibleHeight(d));
        target = LineAtY(d, ScreenY(d, y));
        SetScroll(h, d, d->scrollY + (vk == VK_NEXT ? VisibleHeight(d) : -VisibleHeight(d)), d->scrollX);
      }
      target = std::clamp(target, 0, static_cast<int>(d->lines.size()) - 1);
      if (d->wantX < 0) d->wantX = PosOf(h, d, d->caret).x;
      to = PosInLine(h, d, target, d->wantX);
      keepX = true;
      break;
    }
    case VK_HOME:
      to = ctrl ? 0 : (d->lines.empty() ? 0 : d->lines[static_cast<size_t>(LineOf(d, d->caret))].start);
      break;
    case VK_END:
      to = ctrl ? d->doc.Length()
                : (d->lines.empty() ? 0 : LineLast(d, d->lines[static_cast<size_t>(LineOf(d, d->caret))]));
      break;
    case VK_DELETE:
      if (ReadOnly(h)) return;
      if (shift) {
        SendMessageW(h, WM_CUT, 0, 0);
        return;
      }
      if (!SelectForDelete(d, t, true, ctrl)) return;
      ReplaceSel(h, d, Document(), true, false, false, WM_KEYDOWN, vk, 0);
      return;
    case VK_INSERT:
      InsertKey(h, ctrl, shift);
      return;
    default: return;
  }
  if (!keepX) d->wantX = -1;
  SetSel(h, d, shift ? d->anchor : to, to);
}

void Char(HWND h, RichData* d, char16_t c, LPARAM lParam) {
  switch (c) {
    case 0x01: SetSel(h, d, 0, d->doc.Length()); return;
    case 0x03: SendMessageW(h, WM_COPY, 0, 0); return;
    case 0x16: SendMessageW(h, WM_PASTE, 0, 0); return;
    case 0x18: SendMessageW(h, WM_CUT, 0, 0); return;
    case 0x1A: SendMessageW(h, EM_UNDO, 0, 0); return;
    case 0x19: SendMessageW(h, EM_REDO, 0, 0); return;
    default: break;
  }
  if (ReadOnly(h)) return;
  d->wantX = -1;
  const auto& t = d->doc.Text();
  if (c == 0x08 || c == 0x7F) {
    if (!SelectForDelete(d, t, false, c == 0x7F)) return;
    ReplaceSel(h, d, Document(), true, false, false, WM_CHAR, c, lParam);
    return;
  }
  if (c == u'\r' || c == u'\n') {
    if (Multi(h)) ReplaceSel(h, d, TextFragment(d, u"\r"), true, true, true, WM_CHAR, c, lParam);
    return;
  }
  if (c == u'\t') {
    if (Multi(h)) ReplaceSel(h, d, TextFragment(d, u"\t"), true, true, true, WM_CHAR, c, lParam);
    return;
  }
  if (c < 0x20) return;
  ReplaceSel(h, d, TextFragment(d, std::u16string(1, c)), true, true, true, WM_CHAR, c, lParam);
}

bool IsMouse(UINT m) { return (m >= WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK) || m == WM_MOUSEWHEEL; }
bool IsKey(UINT m) { return m >= WM_KEYDOWN && m <= WM_SYSDEADCHAR; }

// EN_MSGFILTER: false when the parent ate the message.
bool Filter(HWND h, RichData* d, UINT& msg, WPARAM& wParam, LPARAM& lParam) {
  bool want = (IsKey(msg) && (d->eventMask & ENM_KEYEVENTS)) ||
              (IsMouse(msg) && msg != WM_MOUSEWHEEL && (d->eventMask & ENM_MOUSEEVENTS)) ||
              (msg == WM_MOUSEWHEEL && (d->eventMask & (ENM_MOUSEEVENTS | ENM_SCROLLEVENTS)));
  if (!want) return true;
  MSGFILTER mf{};
  mf.msg = msg;
  mf.wParam = wParam;
  mf.lParam = lParam;
  if (NotifyParent(h, &mf.nmhdr, EN_MSGFILTER)) return false;
  msg = mf.msg;
  wParam = mf.wParam;
  lParam = mf.lParam;
  return true;
}

// EN_LINK for a mouse message over a link: true when the parent handled it.
bool LinkNotify(HWND h, RichData* d, UINT msg, WPARAM wParam, LPARAM lParam, POINT pt) {
  if (!(d->eventMask & ENM_LINK)) return false;
  Layout(h, d);
  if (d->lines.empty()) return false;
  int line = LineAtY(d, pt.y);
  const VLine& l = d->lines[static_cast<size_t>(line)];
  int top = ScreenY(d, l.y);
  if (pt.y < top || pt.y >= top + l.height) return false;
  std::vector<int> xs = LineXs(d, l);
  int pos = -1;
  for (int i = l.start; i < l.end; ++i) {
    int a = ScreenX(d, xs[static_cast<size_t>(i - l.start)]), b = ScreenX(d, xs[static_cast<size_t>(i - l.start + 1)]);
    if (pt.x >= a && pt.x < b) {
      pos = i;
      break;
    }
  }
  if (pos < 0) return false;
  std::pair<int, int> link = LinkAt(d, pos);
  if (link.first < 0) return false;
  ENLINK en{};
  en.msg = msg;
  en.wParam = wParam;
  en.lParam = lParam;
  en.chrg = CHARRANGE{link.first, link.second};
  LRESULT r = NotifyParent(h, &en.nmhdr, EN_LINK);
  if (msg == WM_SETCURSOR && !r) {
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
  }
  return r != 0;
}

void ContextMenu(HWND h, RichData* d, LPARAM lParam) {
  if (!d->ole) return;
  CHARRANGE cr{SelMin(d), SelMax(d)};
  HMENU menu = nullptr;
  if (FAILED(d->ole->GetContextMenu(SelType(d), nullptr, &cr, &menu)) || !menu) return;
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (lParam == -1) {
    pt = PosOf(h, d, d->caret);
    ClientToScreen(h, &pt);
  }
  HWND owner = GetParent(h) ? GetParent(h) : h;
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, 0, owner, nullptr);
  DestroyMenu(menu);
}

void Scroll(HWND h, RichData* d, int code, int thumb) {
  Layout(h, d);
  int line = d->lines.empty() ? 12 : d->lines[static_cast<size_t>(LineAtY(d, d->fmt.top))].height;
  std::optional<int> y = ScrollTarget(static_cast<UINT>(code), d->scrollY, line, VisibleHeight(d), d->contentHeight, thumb);
  if (y) SetScroll(h, d, *y, d->scrollX);
}

int FirstVisibleLine(HWND h, RichData* d) {
  Layout(h, d);
  return d->lines.empty() ? 0 : LineAtY(d, d->fmt.top);
}

void LineScroll(HWND h, RichData* d, int lines) {
  Layout(h, d);
  if (d->lines.empty()) return;
  int target = std::clamp(FirstVisibleLine(h, d) + lines, 0, static_cast<int>(d->lines.size()) - 1);
  SetScroll(h, d, d->lines[static_cast<size_t>(target)].y, d->scrollX);
}

LONG Find(RichData* d, DWORD flags, CHARRANGE chrg, LPCWSTR what, CHARRANGE* found) {
  if (!what) return -1;
  std::u16string needle(reinterpret_cast<const char16_t*>(what));
  const auto& t = d->doc.Text();
  int n = d->doc.Length(), m = static_cast<int>(needle.size());
  if (m == 0) return -1;
  bool down = (flags & FR_DOWN) != 0, mc = (flags & FR_MATCHCASE) != 0, whole = (flags & FR_WHOLEWORD) != 0;
  int from = std::clamp<int>(chrg.cpMin, 0, n);
  int to = chrg.cpMax < 0 ? (down ? n : 0) : std::clamp<int>(chrg.cpMax, 0, n);
  auto eq = [&](char16_t a, char16_t b) { return mc ? a == b : std::towlower(a) == std::towlower(b); };
  auto wordChar = [](char16_t c) { return !IsBlank(c) && !std::iswpunct(c); };
  auto at = [&](int i) {
    if (i < 0 || i + m > n) return false;
    for (int k = 0; k < m; ++k)
      if (!eq(t[static_cast<size_t>(i + k)], needle[static_cast<size_t>(k)])) return false;
    if (whole &&
        ((i > 0 && wordChar(t[static_cast<size_t>(i - 1)])) || (i + m < n && wordChar(t[static_cast<size_t>(i + m)]))))
      return false;
    return true;
  };
  if (down) {
    for (int i = from; i + m <= to; ++i)
      if (at(i)) {
        if (found) *found = CHARRANGE{i, i + m};
        return i;
      }
  } else {
    for (int i = std::min(from, n) - m; i >= to; --i)
      if (at(i)) {
        if (found) *found = CHARRANGE{i, i + m};
        return i;
      }
  }
  if (found) *found = CHARRANGE{-1, -1};
  return -1;
}

void SetTextFrom(HWND h, RichData* d, const std::u16string& s, bool selection, bool keepUndo) {
  Document frag;
  bool rtf = false;
  if (s.size() >= 5 && s.compare(0, 5, u"{\\rtf") == 0) {
    std::string bytes;
    bytes.reserve(s.size());
    for (char16_t c : s) {
      if (c < 0x100)
        bytes.push_back(static_cast<char>(c));
      else
        bytes += qtsys::WideToUtf8(std::u16string(1, c));
    }
    frag = FragmentOfBytes(d, bytes, SF_RTF, &rtf);
  } else {
    frag = FromText(s, d->doc.Format(d->doc.Intern(d->defaultCf)));
  }
  if (selection) {
    ReplaceSel(h, d, std::move(frag), keepUndo, false, false);
  } else {
    if (rtf) frag.DropFinalMark();
    SetAllText(h, d, std::move(frag), keepUndo);
  }
}

}  // namespace qtui::ctl::richedit
