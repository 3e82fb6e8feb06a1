// The "msctls_statusbar32" class and CStatusBarCtrl.
#include "StatusBarCtrl.h"

#include "ControlCommon.h"
#include "ControlsInternal.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qtui::ctl {
namespace {

// kBorderY is the space above the parts, and BarHeight counts it twice. kBetween separates one
// part's right edge from the next part's left.
constexpr int kBorderX = 0, kBorderY = 2, kBetween = 2, kGrip = 16;

// One part as last set by message. The text and data fields exclude each other: SB_SETTEXTW clears
// one when it sets the other, depending on the owner-draw bit in type.
struct SbPart {
  // Right edge in client coordinates, not a width; a negative value runs to the end of the bar,
  // before the grip.
  int right = -1;
  std::u16string text;
  UINT type = 0;
  LPARAM data = 0;  // an owner-drawn part's value
  // Only the handle is kept and nothing here destroys it, so the icon must outlive its use in the
  // bar.
  HICON icon = nullptr;
};

struct SbData {
  // Holds at least one part at all times: it starts with one and SB_SETPARTS refuses 0. The window
  // text messages use parts[0] unchecked because of this.
  std::vector<SbPart> parts{SbPart{}};
  // Shown in place of the parts while simple is on and addressed as SB_SIMPLEID. It keeps its own
  // text, so switching the mode loses nothing on either side.
  SbPart simplePart;
  bool simple = false;
  int minHeight = 0;
  HFONT font = nullptr;
  COLORREF bk = CLR_DEFAULT;
};

SbData* D(HWND h) { return Data<SbData>(h); }

// A maximised top-level window cannot be sized by its corner, so the grip goes and its room
// returns to the parts.
bool HasGrip(HWND h) {
  if (!(StyleOf(h) & SBARS_SIZEGRIP)) return false;
  HWND top = GetAncestor(h, GA_ROOT);
  return !(top && IsZoomed(top));
}

// Depends on the font and the minimum only, not on the present size, so Reposition asks for the
// same height each time. A font 16 high with no minimum gives 20 + 4 = 24.
int BarHeight(HWND h, SbData* d) {
  HDC dc = GetDC(h);
  HGDIOBJ old = SelectObject(dc, PaintFont(d->font));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(h, dc);
  int inner = std::max<int>(tm.tmHeight + 4, d->minHeight);
  return inner + 2 * kBorderY;
}

// The index must be valid unless the simple mode is on, where it is ignored and the one part fills
// the bar.
RECT PartRect(HWND h, SbData* d, int i) {
  RECT cr;
  GetClientRect(h, &cr);
  int right = cr.right - (HasGrip(h) ? kGrip : 0);
  if (d->simple) return RECT{cr.left + kBorderX, cr.top + kBorderY, right, cr.bottom};
  int left = cr.left + kBorderX;
  for (int k = 0; k < i; ++k) {
    int r = d->parts[static_cast<size_t>(k)].right;
    // A part starts 2 pixels after the right edge of the one before; the loop keeps the last value
    // it finds.
    left = (r < 0 ? right : r) + kBetween;
  }
  int r = d->parts[static_cast<size_t>(i)].right;
  // In a client 200 wide with a grip, -1 ends at 184, while an explicit 300 is cut to 200. An edge
  // left of the part's own start gives an empty part instead of a negative width, and PaintAll
  // skips it.
  int rr = r < 0 ? right : std::min(r, static_cast<int>(cr.right));
  return RECT{left, cr.top + kBorderY, std::max(left, rr), cr.bottom};
}

SbPart* PartOf(SbData* d, int i) {
  // Only the low byte is compared, so -1 also reaches the simple part.
  if ((i & 0xFF) == SB_SIMPLEID) return &d->simplePart;
  if (i < 0 || i >= static_cast<int>(d->parts.size())) return nullptr;
  return &d->parts[static_cast<size_t>(i)];
}

void Reposition(HWND h, SbData* d) {
  DWORD style = StyleOf(h);
  // CStatusBar creates its control with this style, so its bar is sized from outside and nothing
  // below runs for it.
  if (style & CCS_NORESIZE) return;
  HWND p = GetParent(h);
  if (!p) return;
  int height = BarHeight(h, d);
  // Without parent alignment only the height is set; place and width stay.
  if (style & CCS_NOPARENTALIGN) {
    RECT wr;
    GetWindowRect(h, &wr);
    SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  RECT pr;
  GetClientRect(p, &pr);
  // CCS_BOTTOM contains the bit of CCS_TOP, so the whole field is compared. Other values put the
  // bar at the bottom: in a parent 300 high, a bar of 24 goes to y = 276.
  bool top = (style & CCS_BOTTOM) == CCS_TOP;
  SetWindowPos(h, nullptr, 0, top ? 0 : pr.bottom - height, pr.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void DrawPartText(HDC dc, const std::u16string& text, RECT r, bool tabs) {
  // "left\tcentre\tright": each tab moves on to the next alignment
  std::u16string pieces[3];
  int at = 0;
  for (char16_t c : text) {
    // Only the first two tabs split: "a\tb\tc" gives left, centre and right, and a leading tab
    // centres the text. A third tab stays in the right-hand piece.
    if (c == u'\t' && tabs && at < 2) {
      ++at;
      continue;
    }
    pieces[at].push_back(c);
  }
  if (!tabs) pieces[0] = text;
  static const UINT align[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  for (int k = 0; k < 3; ++k) {
    if (pieces[k].empty()) continue;
    // Each piece is drawn in the full rectangle with its own alignment, so long pieces can
    // overlap.
    RECT t = r;
    DrawTextW(dc, pieces[k].c_str(), static_cast<int>(pieces[k].size()), &t,
              align[k] | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
}

// Draws the background, then each part's edge and content, and the grip last so that it lies over
// a part reaching into the corner.
void PaintAll(HWND h, HDC dc) {
  SbData* d = D(h);
  if (!d) return;
  RECT cr;
  GetClientRect(h, &cr);
  FillBarBackground(dc, cr, d->bk);
  HGDIOBJ oldFont = SelectObject(dc, PaintFont(d->font));
  int mode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColour = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  int n = d->simple ? 1 : static_cast<int>(d->parts.size());
  for (int i = 0; i < n; ++i) {
    SbPart& p = d->simple ? d->simplePart : d->parts[static_cast<size_t>(i)];
    RECT r = PartRect(h, d, i);
    if (r.right <= r.left) continue;
    if (!(p.type & SBT_NOBORDERS)) {
      RECT e = r;
      DrawEdge(dc, &e, (p.type & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
    }
    RECT in = r;
    InflateRect(&in, -1, -1);
    if (p.type & SBT_OWNERDRAW) {
      DRAWITEMSTRUCT dis{};
      dis.CtlType = 0;
      dis.CtlID = static_cast<UINT>(IdOf(h));
      dis.itemID = static_cast<UINT>(d->simple ? SB_SIMPLEID : i);
      dis.itemAction = ODA_DRAWENTIRE;
      dis.hwndItem = h;
      dis.hDC = dc;
      dis.rcItem = in;
      dis.itemData = static_cast<ULONG_PTR>(p.data);
      HWND parent = GetParent(h);
      if (parent) SendMessageW(parent, WM_DRAWITEM, static_cast<WPARAM>(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
      // The parent's handler may have destroyed the bar, and its data goes with WM_NCDESTROY, so d
      // is fetched again before the next part.
      if (!IsWindow(h) || !(d = D(h))) return;
      continue;
    }
    in.left += 2;
    if (p.icon) {
      int s = std::min<int>(16, in.bottom - in.top);
      DrawIconEx(dc, in.left, in.top + ((in.bottom - in.top) - s) / 2, p.icon, s, s, 0, nullptr, DI_NORMAL);
      // The text starts 2 pixels after the icon, which is at most 16 wide and shrinks with a low
      // bar.
      in.left += s + 2;
    }
    DrawPartText(dc, p.text, in, !(p.type & SBT_NOTABPARSING));
  }
  if (HasGrip(h)) {
    RECT g{cr.right - kGrip, cr.bottom - kGrip, cr.right, cr.bottom};
    DrawFrameControl(dc, &g, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  }
  SetTextColor(dc, oldColour);
  SetBkMode(dc, mode);
  SelectObject(dc, oldFont);
}

bool InGrip(HWND h, POINT p) {
  if (!HasGrip(h)) return false;
  RECT cr;
  GetClientRect(h, &cr);
  return p.x >= cr.right - kGrip && p.y >= cr.bottom - kGrip;
}

// Painting, size, font, the window text and the mouse.
LRESULT OnPaintAndText(HWND h, SbData* d, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // PaintAll fills the whole background, so erasing first would only flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
    case WM_PRINTCLIENT: return Paint(h, msg, wp, [&](HDC dc) { PaintAll(h, dc); });
    case WM_SIZE:
      // A resize puts the bar back at its own height and, if aligned, at the parent's edge.
      Reposition(h, d);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      // The font is borrowed and stays the caller's to delete. The bar's height follows it only at
      // the next Reposition.
      d->font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(d->font);
    case WM_SETTEXT:
      // Goes to the first part even in simple mode, where it is not visible.
      d->parts[0].text = lp ? reinterpret_cast<LPCWSTR>(lp) : u"";
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(d->parts[0].text.size());
    case WM_GETTEXT: {
      if (!lp || !wp) return 0;
      // wp counts the terminator: with wp 5, "Status" is copied as "Stat" and 4 is returned. The
      // test above keeps wp - 1 from wrapping round at 0.
      size_t n = std::min(d->parts[0].text.size(), static_cast<size_t>(wp - 1));
      std::copy_n(d->parts[0].text.begin(), n, reinterpret_cast<LPWSTR>(lp));
      reinterpret_cast<LPWSTR>(lp)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_LBUTTONDOWN: {
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      if (InGrip(h, p)) {
        HWND top = GetAncestor(h, GA_ROOT);
        ClientToScreen(h, &p);
        // Hands the drag to the top-level window as a sizing command for its lower right corner,
        // with the point in screen coordinates.
        if (top) SendMessageW(top, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, MAKELPARAM(p.x, p.y));
      }
      return 0;
    }
    case WM_SETCURSOR: {
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(h, &p);
      if (InGrip(h, p)) {
        SetCursor(LoadCursorW(nullptr, IDC_SIZENWSE));
        return TRUE;
      }
      break;
    }
  }
  return DefWindowProcW(h, msg, wp, lp);
}

// The parts: texts, sizes, borders, the simple mode, rectangles, icons, tips and the colour.
LRESULT OnParts(HWND h, SbData* d, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case SB_SETTEXTW: {
      SbPart* p = PartOf(d, static_cast<int>(wp & 0xFF));
      if (!p) return FALSE;
      // The type is replaced as a whole, so a caller must repeat the bits it wants to keep. wp
      // 0x0102 means part 2 with SBT_NOBORDERS.
      p->type = static_cast<UINT>(wp & 0xFF00);
      if (p->type & SBT_OWNERDRAW) {
        p->data = lp;
        p->text.clear();
      } else {
        p->text = lp ? reinterpret_cast<LPCWSTR>(lp) : u"";
        p->data = 0;
      }
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETTEXTW:
    case SB_GETTEXTLENGTHW: {
      SbPart* p = PartOf(d, static_cast<int>(wp & 0xFF));
      if (!p) return 0;
      // An owner-drawn part has no text: the caller gets the stored value back, or a length of 0
      // with the type in the high word.
      if (p->type & SBT_OWNERDRAW) return msg == SB_GETTEXTW ? p->data : MAKELONG(0, static_cast<WORD>(p->type));
      if (msg == SB_GETTEXTW && lp) {
        // The message carries no buffer size, so the caller has to ask for the length first and
        // add one for the terminator.
        std::copy(p->text.begin(), p->text.end(), reinterpret_cast<LPWSTR>(lp));
        reinterpret_cast<LPWSTR>(lp)[p->text.size()] = 0;
      }
      return MAKELONG(static_cast<WORD>(p->text.size()), static_cast<WORD>(p->type));
    }
    case SB_SETPARTS: {
      if (wp == 0 || wp > 256 || !lp) return FALSE;
      auto* widths = reinterpret_cast<const int*>(lp);
      // Parts that remain keep their text, type and icon, dropped ones lose theirs, and new ones
      // start empty.
      d->parts.resize(wp);
      for (size_t i = 0; i < wp; ++i) d->parts[i].right = widths[i];
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETPARTS: {
      auto* out = reinterpret_cast<int*>(lp);
      if (out)
        for (size_t i = 0; i < std::min(static_cast<size_t>(wp), d->parts.size()); ++i) out[i] = d->parts[i].right;
      // The full count is returned even when fewer edges were copied, so a call with no buffer
      // just asks for the number.
      return static_cast<LRESULT>(d->parts.size());
    }
    case SB_GETBORDERS: {
      if (!lp) return FALSE;
      auto* b = reinterpret_cast<int*>(lp);
      b[0] = kBorderX;
      b[1] = kBorderY;
      b[2] = kBetween;
      return TRUE;
    }
    case SB_SETMINHEIGHT:
      // Only stored; the height changes when Reposition next runs.
      d->minHeight = std::max(0, static_cast<int>(wp));
      return 0;
    case SB_SIMPLE: {
      bool on = wp != 0;
      if (on != d->simple) {
        d->simple = on;
        NMHDR hdr{};
        NotifyParent(h, &hdr, SBN_SIMPLEMODECHANGE);
        // The parent may destroy the bar while it handles the notification, so the window is
        // tested and d is not used again.
        if (IsWindow(h)) InvalidateRect(h, nullptr, TRUE);
      }
      return 0;
    }
    case SB_ISSIMPLE: return d->simple;
    case SB_GETRECT: {
      if (!lp) return FALSE;
      int i = static_cast<int>(wp);
      // In simple mode the only valid indexes are 0 and SB_SIMPLEID, and both mean the one visible
      // part.
      if (d->simple ? i != 0 && i != SB_SIMPLEID : (i < 0 || i >= static_cast<int>(d->parts.size()))) return FALSE;
      *reinterpret_cast<RECT*>(lp) = PartRect(h, d, d->simple ? 0 : i);
      return TRUE;
    }
    case SB_SETICON: {
      SbPart* p = PartOf(d, static_cast<int>(wp));
      if (!p) return FALSE;
      p->icon = reinterpret_cast<HICON>(lp);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETICON: {
      SbPart* p = PartOf(d, static_cast<int>(wp));
      return p ? reinterpret_cast<LRESULT>(p->icon) : 0;
    }
    case SB_SETTIPTEXTW:
    case SB_GETTIPTEXTW: return 0;
    case CCM_SETBKCOLOR: {
      COLORREF old = d->bk;
      d->bk = static_cast<COLORREF>(lp);
      InvalidateRect(h, nullptr, TRUE);
      return old;
    }
  }
  return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace

// Ties the data's life to the window: it is attached in WM_NCCREATE and detached in WM_NCDESTROY,
// and without it messages go to the default procedure. A new message needs a case both in the list
// below and in the handler it is routed to, or it never gets there.
LRESULT CALLBACK StatusBarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  SbData* d = D(h);
  switch (msg) {
    case WM_NCCREATE:
      Attach<SbData>(h);
      return DefWindowProcW(h, msg, wp, lp);
    case WM_CREATE: {
      EnsureClassCursor(h, IDC_ARROW);
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
      // The caption given at creation becomes the first part's text, as WM_SETTEXT would set it.
      if (cs && cs->lpszName) D(h)->parts[0].text = cs->lpszName;
      Reposition(h, D(h));
      return 0;
    }
    case WM_NCDESTROY:
      Detach<SbData>(h);
      return DefWindowProcW(h, msg, wp, lp);
  }
  if (!d) return DefWindowProcW(h, msg, wp, lp);
  switch (msg) {
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_SIZE:
    case WM_SETFONT:
    case WM_GETFONT:
    case WM_SETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_GETTEXT:
    case WM_LBUTTONDOWN:
    case WM_SETCURSOR:
      return OnPaintAndText(h, d, msg, wp, lp);
    case SB_SETTEXTW:
    case SB_GETTEXTW:
    case SB_GETTEXTLENGTHW:
    case SB_SETPARTS:
    case SB_GETPARTS:
    case SB_GETBORDERS:
    case SB_SETMINHEIGHT:
    case SB_SIMPLE:
    case SB_ISSIMPLE:
    case SB_GETRECT:
    case SB_SETICON:
    case SB_GETICON:
    case SB_SETTIPTEXTW:
    case SB_GETTIPTEXTW:
    case CCM_SETBKCOLOR:
      return OnParts(h, d, msg, wp, lp);
  }
  return DefWindowProcW(h, msg, wp, lp);
}

namespace {
// The variable exists for its initialiser, which registers the class during static initialisation,
// before a bar is created by name.
const bool g_statusBarClass = RegisterControlClass(STATUSCLASSNAMEW, StatusBarProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}  // namespace

}  // namespace qtui::ctl

// ---- CStatusBarCtrl ------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)

BOOL CStatusBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(STATUSCLASSNAMEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

CString CStatusBarCtrl::GetText(int nPane, int* pType) const {
  LRESULT info = SendMessage(SB_GETTEXTLENGTH, static_cast<WPARAM>(nPane));
  if (pType) *pType = HIWORD(info);
  // For an owner-drawn part SB_GETTEXT returns the stored value and fills no buffer, so there is
  // no text to fetch.
  if (HIWORD(info) & SBT_OWNERDRAW) return CString();
  // One more than the length, for the terminator. A bad pane index reports 0 and ends as an empty
  // string.
  std::u16string buf(static_cast<size_t>(LOWORD(info)) + 1, u'\0');
  SendMessage(SB_GETTEXT, static_cast<WPARAM>(nPane), reinterpret_cast<LPARAM>(buf.data()));
  return CString(buf.c_str());
}

int CStatusBarCtrl::GetTextLength(int nPane, int* pType) const {
  LRESULT info = SendMessage(SB_GETTEXTLENGTH, static_cast<WPARAM>(nPane));
  if (pType) *pType = HIWORD(info);
  return LOWORD(info);
}

// Draws nothing, so an owner-drawn part shows only its background and border unless a derived
// class overrides this.
void CStatusBarCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatusBarCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (pResult) *pResult = TRUE;
  return TRUE;
}
