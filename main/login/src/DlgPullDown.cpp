/*
 * A reusable pop-up panel of self-drawn buttons that is hidden after use instead of destroyed.
 * SetButtons supplies the contents, mouse messages are passed to the button under the pointer, and
 * the command a button sends back is posted on to the receiver window. Hover state and the open
 * child menu are tracked by pointer, so they have to be reset whenever the buttons change or the
 * panel hides.
 */
#include "DlgPullDown.h"

#include "CowBearState.h"
#include "GdiPlus.h"
#include "WindowInput.h"

namespace {
// One source for all panels in the process; while it is null, painting uses default selection
// flags.
CDlgPullDown::PFN_SelectionState s_pfnSelection = nullptr;
}

BEGIN_MESSAGE_MAP(CDlgPullDown, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONUP()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CDlgPullDown::SetSelectionStateSource(PFN_SelectionState pfn) { s_pfnSelection = pfn; }

CDlgPullDown::CDlgPullDown(CWnd* pReceiver) : CDialog(IDD_PULL_DOWN, nullptr), m_pReceiver(pReceiver) {}

CDlgPullDown::~CDlgPullDown() {
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgPullDown::Create(CWnd* pParent) { return CDialog::Create(IDD_PULL_DOWN, pParent); }

void CDlgPullDown::SetButtons(const std::vector<CNCButton>& aButtons, const CRect& rect) {
  // The hover pointer aims into m_aButtons, and the assignment below may free or overwrite those
  // elements.
  m_pHover = nullptr;
  m_iHoverId = -1;
  m_aButtons = aButtons;
  for (CNCButton& b : m_aButtons) b.SetParentWnd(this);  // their commands come here
  m_rcPanel = rect;
}

// An unknown id yields one shared static button, so changes made through that reference last and
// are seen by later failed lookups. References to real buttons hold only until the next
// SetButtons.
CNCButton& CDlgPullDown::FindButton(UINT nID) {
  for (CNCButton& b : m_aButtons)
    if (b.GetControlId() == nID) return b;
  static CNCButton s_empty;
  return s_empty;
}

CNCButton* CDlgPullDown::ButtonAt(CPoint point) {
  for (CNCButton& b : m_aButtons)
    if (b.PtInButton(point)) return &b;
  return nullptr;
}

void CDlgPullDown::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bm;
  bm.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
  CBitmap* old = mem.SelectObject(&bm);
  CRect clip;
  dc.GetClipBox(&clip);
  T_SelectionState state = s_pfnSelection ? s_pfnSelection() : T_SelectionState{};
  // the market state is the process-wide holder's (5, all disabled, before any answer)
  state.dwDaPanState = static_cast<unsigned long>(CCowBearState::Instance().GetState());
  {
    // The inner scope destroys the Graphics before BitBlt reads the bitmap through plain GDI.
    Gdiplus::Graphics g(mem.GetSafeHdc());
    for (CNCButton& b : m_aButtons) {
      // The flags go to buttons outside the clip too, so their state is current whenever they are
      // next drawn.
      b.SetSelectStockFlagAndDaPanStatus(state.dwSelFlags, state.dwHotFlags, state.dwDaPanState);
      CRect meet;
      if (meet.IntersectRect(&clip, b.GetRect())) b.DrawButton(&g);
    }
  }
  dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

void CDlgPullDown::OnMouseMove(UINT nFlags, CPoint point) {
  CNCButton* hit = ButtonAt(point);
  // Work is done only when the pointer crosses to another button. Moving onto empty space ends the
  // hover but leaves the child menu open.
  if (hit != m_pHover) {
    if (m_pHover) m_pHover->MouseLeave();
    m_pHover = hit;
    m_iHoverId = hit ? static_cast<int>(hit->GetControlId()) : -1;
    if (hit) {
      hit->MouseHover();
      if (m_pShownChild && ::IsWindow(m_pShownChild->GetSafeHwnd())) m_pShownChild->ShowWindow(SW_HIDE);
      m_pShownChild = hit->GetChildMenu();
      // Shown without activation, so this panel keeps the focus and OnKillFocus does not close it.
      if (m_pShownChild && ::IsWindow(m_pShownChild->GetSafeHwnd())) m_pShownChild->ShowWindow(SW_SHOWNA);
    }
  }
  // Windows drops a leave request once it has fired, so it is renewed on each move.
  TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
  ::TrackMouseEvent(&tme);
  CDialog::OnMouseMove(nFlags, point);
}

void CDlgPullDown::OnMouseLeave() {
  if (m_pHover) m_pHover->MouseLeave();
  m_pHover = nullptr;
  m_iHoverId = -1;
}

void CDlgPullDown::OnLButtonDown(UINT nFlags, CPoint point) {
  if (CNCButton* b = ButtonAt(point)) b->LButtonDown();
  CDialog::OnLButtonDown(nFlags, point);
}

void CDlgPullDown::OnLButtonUp(UINT nFlags, CPoint point) {
  if (CNCButton* b = ButtonAt(point)) b->LButtonUp();
  CDialog::OnLButtonUp(nFlags, point);
}

void CDlgPullDown::OnRButtonUp(UINT nFlags, CPoint point) {
  if (CNCButton* b = ButtonAt(point)) b->RButtonUp();
  CDialog::OnRButtonUp(nFlags, point);
}

// Posting instead of sending lets the panel hide first; the receiver acts once its message loop
// gets there. The control handle is not passed on.
BOOL CDlgPullDown::OnCommand(WPARAM wParam, LPARAM) {
  if (m_pReceiver && ::IsWindow(m_pReceiver->GetSafeHwnd()))
    ::PostMessageW(m_pReceiver->GetSafeHwnd(), WM_COMMAND, wParam, 0);
  OnOK();
  return TRUE;
}

// Hides the modeless window without calling the base, since EndDialog is meant for modal dialogs.
// The same object can be shown again later.
void CDlgPullDown::OnOK() {
  if (m_pHover) m_pHover->SetMouseLeave();
  m_pHover = nullptr;
  m_iHoverId = -1;
  if (m_pShownChild && ::IsWindow(m_pShownChild->GetSafeHwnd())) m_pShownChild->ShowWindow(SW_HIDE);
  m_pShownChild = nullptr;
  ShowWindow(SW_HIDE);
}

void CDlgPullDown::OnKillFocus(CWnd* pNewWnd) {
  CDialog::OnKillFocus(pNewWnd);
  // Nothing happens when no window of this thread takes the focus, or when the panel is already
  // hidden.
  if (!pNewWnd || !::IsWindow(pNewWnd->GetSafeHwnd()) || !IsWindowVisible()) return;
  // Under a parent dialog the panel closes and posts IDOK upwards. If the parent is itself such a
  // panel, its OnCommand hides it in turn, so a chain of menus folds up.
  if (auto* dlg = dynamic_cast<CDialog*>(GetParent())) {
    OnOK();
    ::PostMessageW(dlg->GetSafeHwnd(), WM_COMMAND, IDOK, 0);
    return;
  }
  if (!::IsChild(m_hWnd, pNewWnd->GetSafeHwnd())) OnOK();
}
