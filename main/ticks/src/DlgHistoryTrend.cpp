// The history trend dialog: the two views, their layout, the day steps and the splitter.
#include "DlgHistoryTrend.h"

#include <algorithm>

#include "IoViewKLine.h"
#include "IoViewTimeSale.h"
#include "IoViewTrend.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "SkinManager.h"
#include "ViewFrameHost.h"

// Shows one past day of a merch in a modal dialog, the trend on the left, the tick list on the
// right and a draggable strip between them. ShowHistoryTrend stores the merch and the day before
// DoModal, because OnInitDialog builds both views from them. From then on m_TimeDay is the shared
// state: StepDay moves it along the merch's daily bars and passes it to both views.
// PreTranslateMessage sees keys and mouse before the child windows do, and RecalcLayout turns
// m_iTimeSaleWidth and the trend's visibility into rectangles.
BEGIN_MESSAGE_MAP(CDlgHistoryTrend, CDialogEx)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SETCURSOR()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The day bar under a daily K-line's cross cursor.
int OpenForKLine(CIoViewBase* pView) {
  // Anything but a daily K-line gives 2, the same result ShowHistoryTrend returns when it has no
  // merch or no usable day.
  auto* k = dynamic_cast<CIoViewKLine*>(pView);
  if (!k || k->GetKLineInterval() != ENTIDay) return 2;
  CKLine bar;
  k->GetCrossBar(bar);
  // the K-line's tool bars hide while the dialog is open
  const bool top = k->GetShowViewToolBar(true), bottom = k->GetShowViewToolBar(false);
  // Both bar states are read before this call, so they can be put back once the modal dialog has
  // returned.
  if (::IsWindow(k->m_hWnd)) k->BShowViewToolBar(false, false);
  const int r = CDlgHistoryTrend::ShowHistoryTrend(pView, bar.m_TimeCurrent);
  k->BShowViewToolBar(top, bottom);
  return r;
}

// The initialiser runs while the program's statics are set up, so the opener is installed before
// any dialog exists. The constructor mentions the flag only to keep it in use.
const bool s_bOpenerInstalled = [] {
  CViewFrameHost::SetHistoryTrendOpener(&OpenForKLine);
  return true;
}();

}  // namespace

CDlgHistoryTrend::CDlgHistoryTrend(CWnd* pParent) : CDialogEx(kTemplateId, pParent) { (void)s_bOpenerInstalled; }

CDlgHistoryTrend::~CDlgHistoryTrend() { DeleteViews(); }

int CDlgHistoryTrend::ShowHistoryTrend(CIoViewBase* pView, const CGmtTime& Day) {
  CMerch* merch = pView ? pView->GetCurrentMerch() : nullptr;
  // A day that was never set has a year of 1900 or less here and opens nothing.
  if (!merch || Day.GetYear() <= 1900) return 2;
  CDlgHistoryTrend dlg(AfxGetMainWnd());
  dlg.SetMerch(merch);
  dlg.SetDay(Day);
  if (CAbsCenterManager* c = pView->GetCenterManager()) dlg.SetCenterManager(c);
  return static_cast<int>(dlg.DoModal());
}

// Runs from OnDestroy and again from the destructor. The pointers are nulled at the end, so the
// second run finds nothing to delete.
void CDlgHistoryTrend::DeleteViews() {
  for (CIoViewBase* v : {static_cast<CIoViewBase*>(m_pTimeSale), static_cast<CIoViewBase*>(m_pTrend)}) {
    if (!v) continue;
    if (::IsWindow(v->m_hWnd)) v->DestroyWindow();
    delete v;
  }
  m_pTimeSale = nullptr;
  m_pTrend = nullptr;
}

BOOL CDlgHistoryTrend::OnInitDialog() {
  CDialogEx::OnInitDialog();
  // A centre manager given by ShowHistoryTrend wins; the document's own is the fallback.
  if (!m_pCenter)
    if (CViewFrameHost* h = CViewFrameHost::Get()) m_pCenter = h->GetDocCenterManager();
  const CRect none(0, 0, 0, 0);
  const DWORD style = 0x50010100;
  m_pTimeSale = new CIoViewTimeSale();
  m_pTimeSale->SetCenterManager(m_pCenter);
  m_pTimeSale->Create(style, this, &none, kTimeSaleId);
  m_pTimeSale->SetHistoryDay(m_TimeDay);
  m_pTrend = new CIoViewTrend();
  m_pTrend->m_bNoBars = 1;  // the day's trend alone: the period bar's buttons lead to the page's charts
  m_pTrend->SetCenterManager(m_pCenter);
  m_pTrend->Create(style, this, &none, kTrendId);
  m_pTrend->SetHistoryDay(m_TimeDay);
  // The history day is already set on both views at this point, so the requests go out for that
  // day.
  for (CIoViewBase* v : {static_cast<CIoViewBase*>(m_pTrend), static_cast<CIoViewBase*>(m_pTimeSale)})
    if (m_pMerch) {
      v->OnVDataMerchChanged(m_pMerch->m_iMarketId, m_pMerch->m_StrMerchCode, m_pMerch);
      v->RequestViewData();
    }
  m_pTrend->SetFocus();
  ModifyStyle(0x20000, 0x10000);
  SetWindowText(m_pTrend->GetHistoryTitle(m_TimeDay));
  // wide enough for the trend's volume title beside the list
  MoveWindow(0, 0, 860, 540);
  CenterWindow();
  RecalcLayout();
  // FALSE tells the dialog manager that the focus was set here; TRUE would move it to the first
  // control.
  return FALSE;
}

void CDlgHistoryTrend::OnDestroy() {
  DeleteViews();
  CDialogEx::OnDestroy();
}

// ---- layout and painting ----

void CDlgHistoryTrend::RecalcLayout() {
  m_RectSplit.SetRectEmpty();
  // WM_SIZE can arrive before OnInitDialog has created the views.
  if (!m_pTrend || !m_pTimeSale || !m_pTrend->m_hWnd || !m_pTimeSale->m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  if (m_pTrend->IsWindowVisible() || !m_pTimeSale->IsWindowVisible()) {
    // Zero means not measured yet. After a drag the width is the user's and is no longer taken
    // from the list.
    if (m_iTimeSaleWidth == 0) {
      int w = 0;
      m_iTimeSaleWidth = m_pTimeSale->GetGroupWidth(w) ? w : 200;
    }
    CRect list = rc;
    // With a client 860 wide and a list of 200, the list spans 660 to 860, the strip 658 to 660
    // and the trend 0 to 658.
    list.left = std::max(rc.left, rc.right - m_iTimeSaleWidth);
    m_pTimeSale->MoveWindow(&list);
    m_RectSplit.SetRect(list.left - 2, rc.top, list.left, rc.bottom);
    CRect trend = rc;
    trend.right = std::max(rc.left, m_RectSplit.left);
    m_pTrend->MoveWindow(&trend);
  } else {
    m_pTimeSale->MoveWindow(&rc);
  }
}

void CDlgHistoryTrend::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CDlgHistoryTrend::OnPaint() {
  CPaintDC dc(this);
  if (m_RectSplit.IsRectEmpty()) return;
  unsigned long c = 0;
  CSkinManager::Ins().GetOneColor(static_cast<E_SkinOneColor>(2), c);
  dc.FillSolidRect(&m_RectSplit, c);
}

CRect CDlgHistoryTrend::SplitHitRect() const {
  CRect r = m_RectSplit;
  // One more pixel on either side makes the two-pixel strip easier to hit.
  r.InflateRect(1, 0);
  return r;
}

void CDlgHistoryTrend::DrawTrackLine(int x) {
  CClientDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CPen pen(PS_SOLID, 2, RGB(255, 255, 255));
  CPen* old = dc.SelectObject(&pen);
  // R2_NOT inverts the pixels, so drawing at the same x a second time removes the line.
  const int rop = dc.SetROP2(R2_NOT);
  dc.MoveTo(x, rc.top);
  dc.LineTo(x, rc.bottom);
  dc.SetROP2(rop);
  dc.SelectObject(old);
}

BOOL CDlgHistoryTrend::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  // TRUE stops the default handling from replacing the sizing cursor while the mouse is over the
  // strip or dragging it.
  if (::GetCapture() == m_hWnd || m_ptDrag.x != -1) return TRUE;
  return CDialogEx::OnSetCursor(pWnd, nHitTest, message);
}

// ---- days ----

bool CDlgHistoryTrend::StepDay(int iStep) {
  if (!m_pMerch) return false;
  long index = -1;
  CMerchKLineNode* node = nullptr;
  if (!m_pMerch->FindMerchKLineNode(EKTBDay, index, node) || !node) return false;
  const CArray<CKLine>& bars = node->m_KLines;
  const long at = CMerchKLineNode::QuickFindKLineByTime(bars, m_TimeDay, 0);
  if (at < 0 || at >= bars.GetSize()) return false;
  // Clamping makes a step past either end land on the same bar: with 10 bars, index 9 plus 1 stays
  // 9, and the method returns false without a request.
  const long to = std::clamp<long>(at + iStep, 0, static_cast<long>(bars.GetSize()) - 1);
  if (to == at) return false;
  m_TimeDay = bars[to].m_TimeCurrent;
  if (m_pTrend) {
    m_pTrend->SetHistoryDay(m_TimeDay);
    m_pTrend->RequestViewData();
    SetWindowText(m_pTrend->GetHistoryTitle(m_TimeDay));
  }
  if (m_pTimeSale) {
    m_pTimeSale->SetHistoryDay(m_TimeDay);
    m_pTimeSale->RequestViewData();
  }
  m_bDayChanged = 1;
  return true;
}

void CDlgHistoryTrend::OnDayKeyUp() {
  // Acts once per key release, and only if a step really changed the day while the key was down.
  if (!m_bDayChanged) return;
  m_bDayChanged = 0;
  if (m_pTrend) m_pTrend->RequestViewData();
  if (m_pTimeSale) m_pTimeSale->RequestViewData();
}

void CDlgHistoryTrend::OnDayKey(bool bKeyDown, UINT nVirtKey) {
  if (!m_pMerch) return;
  if (bKeyDown)
    StepDay(nVirtKey == VK_PRIOR ? -1 : 1);
  else
    OnDayKeyUp();
}

BOOL CDlgHistoryTrend::PreTranslateMessage(MSG* pMsg) {
  const UINT msg = pMsg->message;
  if ((msg == WM_KEYDOWN || msg == WM_KEYUP) && m_pMerch && (pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT)) {
    OnDayKey(msg == WM_KEYDOWN, static_cast<UINT>(pMsg->wParam));
    return TRUE;
  }
  auto clientPoint = [&] {
    CPoint pt(pMsg->pt);
    ScreenToClient(&pt);
    return pt;
  };
  const bool captured = ::GetCapture() == m_hWnd;
  if (msg == WM_MOUSEMOVE) {
    const CPoint pt = clientPoint();
    if (!captured) {
      if (SplitHitRect().PtInRect(pt)) {
        // Without capture, a value other than -1 means the mouse is over the strip, which
        // OnSetCursor reads.
        m_ptDrag = pt;
        ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
      } else {
        m_ptDrag = CPoint(-1, -1);
      }
    } else {
      // Erases the line at the last position before the new one is drawn.
      if (m_ptDrag.x != -1) DrawTrackLine(m_ptDrag.x);
      m_ptDrag = pt;
      DrawTrackLine(pt.x);
      return TRUE;
    }
  } else if (msg == WM_LBUTTONDOWN) {
    const CPoint pt = clientPoint();
    if (m_pTimeSale && SplitHitRect().PtInRect(pt)) {
      SetCapture();
      ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
      // No line is on screen yet, so the first move of the drag must not try to erase one.
      m_ptDrag = CPoint(-1, -1);
      return TRUE;
    }
    if (CWnd* w = CWnd::FromHandle(pMsg->hwnd)) w->SetFocus();
  } else if (msg == WM_LBUTTONUP && captured) {
    ReleaseCapture();
    ::SetCursor(nullptr);
    CRect rc;
    GetClientRect(&rc);
    const int x = clientPoint().x;
    // The list reaches from the mouse to the right edge: released at 600 in a client 860 wide, it
    // becomes 260.
    m_iTimeSaleWidth = std::max(1, static_cast<int>(rc.right - x));
    if (m_iTimeSaleWidth < 2) m_iTimeSaleWidth = 1;
    m_ptDrag = CPoint(-1, -1);
    RecalcLayout();
    Invalidate();
    return TRUE;
  } else if (msg == WM_LBUTTONDBLCLK && m_pTimeSale && m_pTrend &&
             (pMsg->hwnd == m_pTimeSale->m_hWnd || ::IsChild(m_pTimeSale->m_hWnd, pMsg->hwnd))) {
    // With the trend hidden, RecalcLayout gives the list the whole client area; the next double
    // click brings the trend back.
    m_pTrend->ShowWindow(m_pTrend->IsWindowVisible() ? SW_HIDE : SW_SHOW);
    RecalcLayout();
    Invalidate();
    return TRUE;
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}
