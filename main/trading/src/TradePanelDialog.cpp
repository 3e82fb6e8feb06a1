/*
 * Gives the trading dialogs their shared painting, mouse and key handling, with buttons that the
 * dialog itself draws and hit-tests from one map. WindowProc sees a message first, passes mouse
 * input to the button found by ButtonAt, and leaves the rest to CDialog. PaintAll composes face,
 * buttons and overlay in a memory bitmap before one copy to the screen. PreTranslateMessage looks
 * at input for the child number fields before it is dispatched, and m_pHover carries the hovered
 * button from one mouse message to the next.
 */
#include "TradePanelDialog.h"

#include <cstdlib>

#include "FontFactory.h"

CString TradeFaceName() {
  CFontFactory factory;
  return CString(factory.GetExistFontName(u"微软雅黑"));
}

// Keeps one brush per colour until the process ends. Nodes of a std::map do not move, so a
// returned reference stays valid while further colours are added.
CBrush& TradeSolidBrush(COLORREF clr) {
  static std::map<COLORREF, CBrush> s_brushes;
  auto it = s_brushes.find(clr);
  if (it == s_brushes.end()) {
    it = s_brushes.try_emplace(clr).first;
    it->second.CreateSolidBrush(clr);
  }
  return it->second;
}

void DrawTradeCheckBox(CDC& dc, CRect rc, bool bChecked, bool bEnabled) {
  if (rc.IsRectEmpty()) return;
  dc.FillSolidRect(&rc, bEnabled ? RGB(255, 255, 255) : RGB(240, 240, 240));
  CBrush edge(RGB(150, 160, 175));
  dc.FrameRect(&rc, &edge);
  if (!bChecked) return;
  CPen pen(PS_SOLID, 2, RGB(34, 124, 237));
  CPen* old = dc.SelectObject(&pen);
  // The tick is placed relative to the box: for a box of 16 by 16 at the origin it runs (3,8),
  // (7,12), (13,3).
  dc.MoveTo(rc.left + 3, rc.top + rc.Height() / 2);
  dc.LineTo(rc.left + rc.Width() / 2 - 1, rc.bottom - 4);
  dc.LineTo(rc.right - 3, rc.top + 3);
  // The pen is a local object, so it has to leave the DC before its destructor deletes it.
  dc.SelectObject(old);
}

CNCButton* CTradePanelDialog::GetButton(UINT nId) {
  auto it = m_mapButtons.find(nId);
  return it == m_mapButtons.end() ? nullptr : &it->second;
}

CNCButton* CTradePanelDialog::ButtonAt(CPoint point) {
  for (auto& [id, b] : m_mapButtons)
    if (b.PtInButton(point)) return &b;
  return nullptr;
}

CNCButton& CTradePanelDialog::AddButton(UINT nId, const CString& StrCaption, const CRect& rc) {
  CNCButton& b = m_mapButtons[nId];
  CRect r(rc);
  b.CreateButton(StrCaption.GetString(), &r, this, nullptr, 3, nId);
  b.SetParentFocus(FALSE);
  return b;
}

void CTradePanelDialog::SetButtonColours(UINT nId, COLORREF normal, COLORREF hot, COLORREF pressed) {
  if (CNCButton* b = GetButton(nId)) {
    b->SetTextBkgColor(normal, hot, pressed);
    b->SetTextFrameColor(normal, hot, pressed);
  }
}

void CTradePanelDialog::PaintAll() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bm;
  // The bitmap is made from the window's DC, because a fresh memory DC holds a monochrome bitmap
  // and would give a monochrome copy.
  bm.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
  CBitmap* old = mem.SelectObject(&bm);
  PaintFace(mem, client);
  {
    // The inner scope ends the GDI+ object, and with it any pending output, before PaintOver draws
    // on the same DC.
    Gdiplus::Graphics g(mem.GetSafeHdc());
    for (auto& [id, b] : m_mapButtons) b.DrawButton(&g);
  }
  PaintOver(mem, client);
  dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

BOOL CTradePanelDialog::PreTranslateMessage(MSG* pMsg) {
  const HWND field = pMsg->hwnd;
  const bool number = field && ::GetParent(field) == m_hWnd && IsNumberField(::GetDlgCtrlID(field));
  // Alt must be up, since AltGr reports itself as Ctrl plus Alt.
  if (number && pMsg->message == WM_KEYDOWN && pMsg->wParam == 'A' && ::GetKeyState(VK_CONTROL) < 0 &&
      ::GetKeyState(VK_MENU) >= 0) {
    ::SendMessageW(field, EM_SETSEL, 0, -1);
    return TRUE;
  }
  if (number && pMsg->message == WM_LBUTTONDBLCLK) {
    m_hDoubleClicked = field;
    m_ptDoubleClick = pMsg->pt;
    m_dwDoubleClickTime = pMsg->time;
  } else if (pMsg->message == WM_LBUTTONDOWN) {
    // Windows has no triple-click message: the third press arrives as a plain button-down. It
    // counts when it hits the same field within the system's double-click time and distance.
    const bool third = number && field == m_hDoubleClicked &&
                       pMsg->time - m_dwDoubleClickTime <= ::GetDoubleClickTime() &&
                       std::abs(pMsg->pt.x - m_ptDoubleClick.x) <= ::GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                       std::abs(pMsg->pt.y - m_ptDoubleClick.y) <= ::GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // Any left press ends the sequence, so a fourth click is not taken for another third one.
    m_hDoubleClicked = nullptr;
    if (third) {
      ::SendMessageW(field, EM_SETSEL, 0, -1);
      // Swallowing the press keeps the edit control from setting its caret and dropping the
      // selection just made.
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CTradePanelDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  switch (message) {
    case WM_PAINT: PaintAll(); return 0;
    // PaintAll covers the whole client area, so erasing first would just add flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_MOUSEMOVE: {
      CNCButton* hit = ButtonAt(pt);
      if (hit != m_pHover) {
        if (m_pHover) m_pHover->MouseLeave();
        if (hit) hit->MouseHover();
        m_pHover = hit;
      }
      // A leave request is used up once WM_MOUSELEAVE has been sent, so each move asks again.
      TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
      ::TrackMouseEvent(&tme);
      break;
    }
    case WM_MOUSELEAVE:
      if (m_pHover) m_pHover->MouseLeave();
      m_pHover = nullptr;
      break;
    case WM_LBUTTONDOWN:
      if (CNCButton* b = ButtonAt(pt)) {
        b->LButtonDown();
      } else if (pt.y < DragBandHeight()) {
        // A press on the caption makes Windows run its own move loop, which lets the user drag the
        // dialog by this band.
        PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, lParam);
        return 0;
      }
      break;
    case WM_LBUTTONUP:
      if (CNCButton* b = ButtonAt(pt)) b->LButtonUp();
      break;
    default: break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

// The flag is set only when the request succeeded, so a failed one is retried on the next call.
// Nothing here clears it: the caller has to do so on WM_MOUSELEAVE to be able to track again.
void TrackTradeMouseLeave(HWND hWnd, bool& bTracking) {
  if (bTracking) return;
  TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE, hWnd, 0};
  bTracking = ::TrackMouseEvent(&t) != FALSE;
}
