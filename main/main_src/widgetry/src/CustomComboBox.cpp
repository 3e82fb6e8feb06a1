/*
 * Paints a combo box's field, button, frame and items itself, leaving list and selection handling
 * to the standard control. WindowProc is the hub: mouse messages update the hover state and
 * invalidate, and WM_PAINT ends in PaintField, which draws the field, then the button, then the
 * frame. Whether m_hEdit is set decides if the standard painting runs first or is replaced. The
 * dropped list is a separate window, so its border is drawn by a window procedure hooked into it
 * and shared by these combo boxes.
 */
#include "CustomComboBox.h"

#include "GdiPlus.h"
#include "ImageHelper.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CCustomComboBox, CComboBox)

namespace {

// One hook for every dropped list of these combo boxes.
WNDPROC g_pfnListProc = nullptr;
// While this is true the hook leaves out its frame; a button press in a list clears it. It is one
// flag for all hooked lists.
bool g_bListMoving = false;  // scrolled or moved over since the last press
const char16_t kHookedProp[] = u"CustomComboListHooked";

void FrameRectIn(HDC dc, const CRect& rc, COLORREF c) {
  HBRUSH br = ::CreateSolidBrush(c);
  ::FrameRect(dc, &rc, br);
  ::DeleteObject(br);
}

LRESULT CALLBACK ListHookProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEMOVE:
    case WM_MOUSEWHEEL: g_bListMoving = true; break;
    case WM_LBUTTONDOWN: g_bListMoving = false; break;
    default: break;
  }
  // The original procedure runs first, so the frame below is drawn over what it printed. For both
  // print messages wParam carries the target DC.
  LRESULT r = ::CallWindowProcW(g_pfnListProc, h, msg, wParam, lParam);
  if ((msg == WM_PRINT || msg == WM_PRINTCLIENT) && !g_bListMoving && wParam) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    CRect rc;
    ::GetWindowRect(h, &rc);
    // Moves the screen rectangle to 0,0, the origin of the printed window. The frame colour takes
    // the outermost pixel and white the next one in.
    rc.OffsetRect(-rc.left, -rc.top);
    FrameRectIn(dc, rc, CCustomComboBox::kFrameColor);
    rc.DeflateRect(1, 1);
    FrameRectIn(dc, rc, RGB(255, 255, 255));
  }
  return r;
}

}  // namespace

CCustomComboBox::CCustomComboBox() {
  LOGFONTW lf{};
  // A positive height is that of the whole character cell, internal leading included.
  lf.lfHeight = 15;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_CHARACTER_PRECIS;
  lstrcpynW(lf.lfFaceName, u"Arial", LF_FACESIZE);
  m_font.CreateFontIndirect(&lf);
}

CCustomComboBox::~CCustomComboBox() { delete m_pIcon; }

BOOL CCustomComboBox::IsListHooked(HWND hList) { return ::GetPropW(hList, kHookedProp) != nullptr; }

// A null path leaves the current icon alone. A file that can't be loaded clears it, and the result
// is TRUE in either case. The control owns the image and deletes it when it is replaced or in the
// destructor.
BOOL CCustomComboBox::SetIconPic(LPCTSTR lpszPath) {
  if (!lpszPath) return TRUE;
  Gdiplus::Image* image = Gdiplus::Image::FromFile(lpszPath);
  if (image && image->GetLastStatus() != Gdiplus::Ok) {
    delete image;
    image = nullptr;
  }
  delete m_pIcon;
  m_pIcon = image;
  if (::IsWindow(m_hWnd)) Invalidate(FALSE);
  return TRUE;
}

BOOL CCustomComboBox::SetIconPic(UINT nResId, LPCTSTR lpszResType) {
  Gdiplus::Image* image = nullptr;
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(nResId), lpszResType);
  // Returns before the old icon is deleted, so a failed load keeps it, unlike the path overload.
  if (!ImageFromIDResource(module, nResId, lpszResType, image)) return FALSE;
  delete m_pIcon;
  m_pIcon = image;
  if (::IsWindow(m_hWnd)) Invalidate(FALSE);
  return TRUE;
}

void CCustomComboBox::PreSubclassWindow() {
  CComboBox::PreSubclassWindow();
  ModifyStyle(WS_BORDER, CBS_DROPDOWNLIST);
  m_bDragBox = FALSE;
  // Index -1 sets the height of the selection field, index 0 that of the list's items.
  SetItemHeight(-1, kItemHeight);
  SetItemHeight(0, kItemHeight);
}

CRect CCustomComboBox::ButtonRect() const {
  CRect rc;
  GetClientRect(&rc);
  // For a client area of 100 x 22 and a scroll bar width of 17, the button spans x 81 to 98 and y
  // 1 to 21.
  rc.DeflateRect(1, 1, 2, 1);
  rc.left = rc.right - ::GetSystemMetrics(SM_CXVSCROLL);
  return rc;
}

void CCustomComboBox::DrawButton(CDC& dc) {
  const CRect button = ButtonRect();
  // In drag-box mode a plain block replaces the icon, unless the edit child has the focus.
  if (m_bDragBox && !(m_hEdit && ::GetFocus() == m_hEdit)) {
    dc.FillSolidRect(&button, kDragBoxColor);
    return;
  }
  m_nButtonState = m_bHover ? (GetDroppedState() ? 2 : 1) : 0;
  if (!m_pIcon) return;
  // The icon holds three frames side by side: normal, hovered, hovered with the list open. At 48
  // pixels wide each frame is 16, and state 2 is read from x 32.
  const int w = static_cast<int>(m_pIcon->GetWidth()) / 3;
  const int h = static_cast<int>(m_pIcon->GetHeight());
  Gdiplus::Graphics g(dc.GetSafeHdc());
  g.DrawImage(m_pIcon, Gdiplus::Rect(button.left - 1, button.top, w, h), w * m_nButtonState, 0, w, h,
              Gdiplus::UnitPixel);
}

void CCustomComboBox::DrawTangle(BOOL bOutline) {
  if (bOutline) {
    // The hover outline lies one pixel outside this window, so it has to be drawn on the parent's
    // DC. DrawLeaveTangle later paints over the same rectangle.
    if (CWnd* parent = GetParent()) {
      CRect rc;
      GetWindowRect(&rc);
      parent->ScreenToClient(&rc);
      rc.InflateRect(1, 1);
      CClientDC dc(parent);
      FrameRectIn(dc.GetSafeHdc(), rc, kHoverOutlineColor);
    }
  }
  CWindowDC dc(this);
  CRect rc;
  GetWindowRect(&rc);
  // A window DC has its origin at the window's top left corner, not the screen's.
  rc.OffsetRect(-rc.left, -rc.top);
  FrameRectIn(dc.GetSafeHdc(), rc, m_bEnable && IsWindowEnabled() ? kFrameColor : kDisabledFrameColor);
}

void CCustomComboBox::DrawLeaveTangle() {
  CWnd* parent = GetParent();
  if (!parent) return;
  CRect rc;
  GetWindowRect(&rc);
  parent->ScreenToClient(&rc);
  rc.InflateRect(1, 1);
  // the parent's own background
  HBRUSH br = reinterpret_cast<HBRUSH>(::GetClassLongPtrW(parent->m_hWnd, GCLP_HBRBACKGROUND));
  if (!br) br = ::GetSysColorBrush(COLOR_3DFACE);
  CClientDC dc(parent);
  ::FrameRect(dc.GetSafeHdc(), &rc, br);
}

void CCustomComboBox::PaintField() {
  CClientDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  if (!m_hEdit) {
    CRect field(0, 0, rc.right - ::GetSystemMetrics(SM_CXVSCROLL), rc.bottom);
    dc.FillSolidRect(&field, RGB(255, 255, 255));
    LOGFONTW lf{};
    m_font.GetLogFont(&lf);
    // Centres a box four pixels taller than the font: with a client height of 22 and a font height
    // of 15 the inset is 1. The absolute value allows for a negative font height.
    const int inset = (rc.Height() - std::abs(static_cast<int>(lf.lfHeight)) - 4) / 2;
    CRect text(field.left + inset, field.top + inset, field.right, field.bottom - inset);
    dc.FillSolidRect(&text, RGB(0xC8, 0xC8, 0xC8));
    CString s;
    GetWindowText(s);
    CFont* old = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText(s, &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc.SelectObject(old);
  }
  DrawButton(dc);
  DrawTangle(m_bHover);
}

void CCustomComboBox::HookList() {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (!GetComboBoxInfo(&info) || !info.hwndList) return;
  // The property marks a list that is hooked already. Hooking it again would store nothing new,
  // and taking ListHookProc as the original would make it call itself without end.
  if (IsListHooked(info.hwndList)) return;
  WNDPROC old = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(info.hwndList, GWLP_WNDPROC));
  if (old == ListHookProc) return;
  // Kept from the first list only; later lists are forwarded to the same procedure.
  if (!g_pfnListProc) g_pfnListProc = old;
  ::SetWindowLongPtrW(info.hwndList, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListHookProc));
  ::SetPropW(info.hwndList, kHookedProp, reinterpret_cast<HANDLE>(1));
}

void CCustomComboBox::OwnItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  CRect rc(dis->rcItem);
  const bool lit = (dis->itemState & (ODS_SELECTED | ODS_HOTLIGHT)) != 0;
  if (lit) {
    dc->FillSolidRect(&rc, RGB(255, 255, 255));
    CRect band(rc.left + 3, rc.top, rc.right - 2, rc.bottom);
    dc->FillSolidRect(&band, kSelectedItemColor);
  } else {
    dc->FillSolidRect(&rc, RGB(255, 255, 255));
  }
  // An itemID of -1 means there is no item, as in an empty list; the background is drawn by now,
  // and there is no text to fetch.
  if (static_cast<int>(dis->itemID) < 0) return;
  CString s;
  // An owner-drawn combo without CBS_HASSTRINGS stores item data instead of text, so s stays empty
  // for it.
  if (GetStyle() & CBS_HASSTRINGS || !(GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)))
    GetLBText(static_cast<int>(dis->itemID), s);
  CFont* old = dc->SelectObject(&m_font);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(lit ? RGB(255, 255, 255) : RGB(0, 0, 0));
  CRect text = rc;
  text.DeflateRect(6, 0);
  dc->DrawText(s, &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  dc->SelectObject(old);
}

LRESULT CCustomComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLOREDIT: {
      LRESULT r = CComboBox::WindowProc(message, wParam, lParam);
      HWND edit = reinterpret_cast<HWND>(lParam);
      // The flag makes the shift happen once; otherwise each colour request would move the edit
      // down by m_nEditOffsetY again.
      if (!m_bListDone && m_font.GetSafeHandle() && edit && ::IsWindow(edit)) {
        m_bListDone = TRUE;
        m_hEdit = edit;
        CRect rc;
        ::GetWindowRect(edit, &rc);
        ScreenToClient(&rc);
        ::SetWindowPos(edit, nullptr, rc.left, rc.top + m_nEditOffsetY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        InvalidateRect(nullptr, FALSE);
        ::InvalidateRect(edit, nullptr, FALSE);
      }
      return r;
    }
    case WM_PAINT:
      if (!m_bListDone) {
        m_bListDone = TRUE;
        HookList();
      }
      if (!m_hEdit) {
        // Stands in for the standard painting. PaintField draws through a client DC, which
        // validates nothing, so without this WM_PAINT would repeat.
        ValidateRect(nullptr);
      } else {
        CComboBox::WindowProc(message, wParam, lParam);
      }
      PaintField();
      return 0;
    case WM_MOUSEMOVE: {
      // Tracking ends once its message is delivered, so each move requests it again. The hover
      // time of 1 ms makes the highlight appear almost at once.
      TRACKMOUSEEVENT tme{};
      tme.cbSize = sizeof tme;
      tme.dwFlags = TME_HOVER | TME_LEAVE;
      tme.hwndTrack = m_hWnd;
      tme.dwHoverTime = 1;
      ::TrackMouseEvent(&tme);
      break;
    }
    case WM_MOUSEHOVER:
      m_bHover = TRUE;
      // Shows the outline immediately; the invalidation then brings the button to its hover frame
      // through PaintField.
      DrawTangle(TRUE);
      Invalidate(FALSE);
      return 0;
    case WM_MOUSELEAVE:
      m_bHover = FALSE;
      DrawLeaveTangle();
      Invalidate(FALSE);
      return 0;
    case WM_LBUTTONDOWN: {
      m_bPressed = TRUE;
      LRESULT r = CComboBox::WindowProc(message, wParam, lParam);
      Invalidate(FALSE);
      return r;
    }
    case WM_GETDLGCODE:
      if (m_bPressed) {
        m_bPressed = FALSE;
        Invalidate(FALSE);
      }
      break;
    case WM_DRAWITEM: OwnItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); return TRUE;
    case WM_COMMAND:
      if (!m_hEdit) {
        // Keeps the standard control from drawing its own field while it handles the notification;
        // the field is repainted once redrawing is on again.
        SendMessage(WM_SETREDRAW, FALSE);
        LRESULT r = CComboBox::WindowProc(message, wParam, lParam);
        SendMessage(WM_SETREDRAW, TRUE);
        Invalidate(FALSE);
        return r;
      }
      break;
    default: break;
  }
  return CComboBox::WindowProc(message, wParam, lParam);
}
