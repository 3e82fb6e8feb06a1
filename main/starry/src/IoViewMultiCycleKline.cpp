// The multi-period K-line view: sub-charts built from the element, laid out
// in a grid, switched together, the hover frame, keys, the wheel, the
// keyboard spirit and the double click onto the K-line page.
#include "IoViewMultiCycleKline.h"

#include <algorithm>

#include "AbsCenterManager.h"
#include "ChartRegion.h"
#include "GdiPlus.h"
#include "HotKey.h"
#include "IoViewKLine.h"
#include "IoViewTypes.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MerchManager.h"
#include "NewMenu.h"
#include "ReportScheme.h"
#include "SkinManager.h"
#include "ViewFrameHost.h"

IMPLEMENT_DYNCREATE(CIoViewMultiCycleKline, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewMultiCycleKline, CIoViewBase)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CONTEXTMENU()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_KEYDOWN()
ON_WM_TIMER()
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeaveMsg)
ON_MESSAGE(CIoViewMultiCycleKline::kMsgKeySpirit, OnKeySpiritMsg)
END_MESSAGE_MAP()

namespace {
// The variable exists for the side effect of its initialiser, which ties type 33402 to this class
// during static initialisation. Removing it as unused would remove the registration.
const bool s_bMultiCycleRegistered = SetIoViewTypeClass(33402, RUNTIME_CLASS(CIoViewMultiCycleKline));
// Returns by value. A c_str() taken from it lives until the end of the full expression, long
// enough for a call argument but not for a pointer kept in a variable.
std::string MultiU8(const CString& s) { return qtstr::ToUtf8(s); }
// The active flag of a sub-chart (a field the view base keeps for its own kind).
struct CActiveFlag : CIoViewBase {
  // Naming the member through the derived struct satisfies protected access, and the resulting
  // pointer to member has the type of CIoViewBase. It therefore works on any view, and no
  // CActiveFlag object is ever made.
  static void Set(CIoViewBase* v, int b) { v->*(&CActiveFlag::m_bActive) = b; }
};
}  // namespace

// Covers a view whose window was never destroyed through OnDestroy. After OnDestroy the list is
// empty and this does nothing.
CIoViewMultiCycleKline::~CIoViewMultiCycleKline() { DestroySubCharts(); }

// ---- the sub-charts ----

std::vector<int> CIoViewMultiCycleKline::PeriodsFor(int iCount) {
  // The position in the list is the cell, row by row, and the numbers are interval codes, not
  // lengths: day is 1, although it stands after the 30 minutes coded 4.
  if (iCount == 4) return {2, 4, 1, 8};
  if (iCount == 6) return {0, 2, 3, 4, 5, 1};
  // For another count, say 2 by 1 cells or five charts because one of six failed, the empty list
  // makes ApplyPeriods change nothing.
  return {};
}

// The period lives in the chart's first merch node, so a null chart, an empty array and a null
// node all give -1.
int CIoViewMultiCycleKline::PeriodOf(CIoViewKLine* pChart) {
  if (!pChart || pChart->m_MerchParamArray.GetSize() == 0 || !pChart->m_MerchParamArray[0]) return -1;
  return pChart->m_MerchParamArray[0]->m_eTimeIntervalCompare;
}

void CIoViewMultiCycleKline::DestroySubCharts() {
  for (CIoViewKLine* k : m_aCharts) {
    // The window goes first, while the object is still a complete CIoViewKLine and its own
    // handlers can run. In the destructor of a base class they no longer would.
    if (k->m_hWnd) k->DestroyWindow();
    delete k;
  }
  // Emptying the list makes a second call harmless, which matters because OnDestroy and the
  // destructor both come here.
  m_aCharts.clear();
}

void CIoViewMultiCycleKline::BuildSubCharts() {
  // Children need a parent window. An element read before the window exists leaves its row and
  // column counts but builds no charts.
  if (m_iRows <= 0 || m_iCols <= 0 || !m_hWnd) return;
  const CRect empty(0, 0, 0, 0);
  for (int r = 0; r < m_iRows; ++r)
    for (int c = 0; c < m_iCols; ++c) {
      // Charts are appended, so the caller must have emptied the list, as FromXml does. Otherwise
      // two charts would share each child id.
      auto* k = new CIoViewKLine;
      // Set before Create, so that the chart already has the centre while it handles its
      // WM_CREATE.
      k->SetCenterManager(m_pCenterManager);
      k->CIoViewChart::m_bShowTopToolBar = 1;
      k->m_bShowIndexToolBar = 0;
      k->m_bEnableRightY = 1;
      // Ids run row by row: in a grid of 2 rows and 3 columns, row 1 and column 2 get 1280 + 1 * 3
      // + 2 = 1285. The chart starts empty and without WS_VISIBLE; it is sized by LayoutSubCharts
      // and shown when a merch arrives.
      if (!k->Create(WS_CHILD, this, &empty, kFirstChartId + r * m_iCols + c)) {
        // A chart without a window does not enter the list, so the later charts move up one place
        // and take the earlier cells.
        delete k;
        continue;
      }
      m_aCharts.push_back(k);
    }
  // The timer message cannot be handled before control returns to the message loop. FromXml has
  // then already passed the merch that AddDefaultIndexes needs.
  SetTimer(kTimerIndexes, 10, nullptr);
  SetActiveSubChart(m_iActive);
  LayoutSubCharts();
  Invalidate();
}

std::vector<CRect> CIoViewMultiCycleKline::CellRects(const CRect& rcClient, int iRows, int iCols) {
  std::vector<CRect> out;
  if (iRows <= 0 || iCols <= 0) return out;
  CRect r = rcClient;
  if (r.Height() / 2 != 0) r.bottom -= 1;
  if (r.Width() / 2 != 0) r.right -= 1;
  // Each cell gives up 2 pixels each way, which leaves a 1 pixel margin around it for the hover
  // frame. In an area of 399 by 299 at the origin, 2 by 2 cells are (399 - 4) / 2 = 197 wide and
  // 147 high. The first is (1, 1, 198, 148), the last (200, 150, 397, 297).
  const int h = (r.Height() - 2 * iRows) / iRows, w = (r.Width() - 2 * iCols) / iCols;
  for (int row = 0; row < iRows; ++row)
    for (int col = 0; col < iCols; ++col) {
      const int top = r.top + 1 + row * (h + 2), left = r.left + 1 + col * (w + 2);
      out.emplace_back(left, top, left + w, top + h);
    }
  return out;
}

void CIoViewMultiCycleKline::LayoutSubCharts() {
  if (m_iRows <= 0 || m_iCols <= 0 || !m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  const std::vector<CRect> cells = CellRects(client, m_iRows, m_iCols);
  // The loop stops at the shorter of the two lists, as there are fewer charts than cells when a
  // creation failed.
  for (size_t i = 0; i < m_aCharts.size() && i < cells.size(); ++i) m_aCharts[i]->MoveWindow(&cells[i], TRUE);
}

// An index outside the list is ignored, so the current choice stays.
void CIoViewMultiCycleKline::SetActiveSubChart(int i) {
  if (m_aCharts.empty() || i < 0 || i >= static_cast<int>(m_aCharts.size())) return;
  // The old chart is cleared before the new one is set. In the other order, choosing the chart
  // that is already active would leave it without its flag.
  if (m_iActive >= 0 && m_iActive < static_cast<int>(m_aCharts.size())) {
    CActiveFlag::Set(m_aCharts[size_t(m_iActive)], 0);
    m_aCharts[size_t(m_iActive)]->DelayRedraw();
  }
  // The chart counts as active just when the whole view is. If not, the choice is still remembered
  // and OnIoViewActive sets the flag later.
  CActiveFlag::Set(m_aCharts[size_t(i)], IsActiveIoView() ? 1 : 0);
  m_iActive = i;
  m_aCharts[size_t(i)]->DelayRedraw();
}

CIoViewBase* CIoViewMultiCycleKline::GetActiveSubView() {
  // Gives null when the index has no chart. The callers cast with dynamic_cast, which turns null
  // into null, so one test covers both cases.
  return m_iActive >= 0 && m_iActive < static_cast<int>(m_aCharts.size()) ? m_aCharts[size_t(m_iActive)] : nullptr;
}

void CIoViewMultiCycleKline::ApplyPeriods() {
  if (m_aCharts.empty() || m_aCharts[0]->m_MerchParamArray.GetSize() == 0) return;
  const std::vector<int> periods = PeriodsFor(static_cast<int>(m_aCharts.size()));
  // The list is either empty or as long as m_aCharts, so the index is valid for both.
  for (size_t i = 0; i < periods.size(); ++i) {
    CIoViewKLine* k = m_aCharts[i];
    if (k->m_MerchParamArray.GetSize() == 0 || !k->m_MerchParamArray[0]) continue;
    T_MerchNodeUserData* node = k->m_MerchParamArray[0];
    k->SetMerchNodeInterval(node, periods[i]);
    k->UpdateMerchTitle(node);
  }
}

// ---- the merch ----

void CIoViewMultiCycleKline::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  if (!pMerch) return;
  // The view keeps its own copy of the merch, because ToXml and AddDefaultIndexes read it from
  // here and not from the charts.
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
  for (CIoViewKLine* k : m_aCharts) {
    k->ShowWindow(SW_SHOW);
    k->OnVDataMerchChanged(iMarketId, StrMerchCode, pMerch);
    if (IsShowing()) k->OnVDataForceUpdate();
  }
  // Has to come after the loop: the period is stored in the merch node, and a chart without a node
  // is skipped. It also means that each new merch brings back the standard periods of a grid of
  // four or six.
  ApplyPeriods();
}

void CIoViewMultiCycleKline::OnVDataForceUpdate() {
  for (CIoViewKLine* k : m_aCharts) k->OnVDataForceUpdate();
}

void CIoViewMultiCycleKline::RequestViewData() {
  for (CIoViewKLine* k : m_aCharts) k->RequestViewData();
}

bool CIoViewMultiCycleKline::StepMerch(bool bPrevious) {
  if (m_aCharts.empty()) return false;
  // An active report view decides the order of the merchs, so the wheel follows its list. Without
  // one the view uses its own search.
  CIoViewBase* order = CIoViewBase::GetActiveReportView() ? CIoViewBase::GetActiveReportView() : this;
  CMerch* next = order->FindNextMerch(m_aCharts[0]->m_pMerchXml, bPrevious ? 1 : 0);
  // without a neighbour nothing changes: no null merch reaches the link group
  if (!next) return false;
  // The host is told first so that views linked to this one can follow. The view then applies the
  // merch to its own charts below.
  if (CViewFrameHost* h = CViewFrameHost::Get()) {
    h->ChangeGroupMerch(this, next);
    h->NotifyViewMerchChanged(this, next, 0);
  }
  OnVDataMerchChanged(next->m_iMarketId, next->m_StrMerchCode, next);
  return true;
}

// ---- the element ----

CString CIoViewMultiCycleKline::ToXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), MultiU8(GetXmlTypeName()).c_str());
  e.SetAttribute("RowCount", m_iRows);
  e.SetAttribute("ColumnCount", m_iCols);
  // Without a merch a fixed code and market are written, so that the element has both attributes.
  e.SetAttribute(GetXmlElmAttrMerchCode(), m_pMerchXml ? MultiU8(m_pMerchXml->m_StrMerchCode).c_str() : "0001");
  e.SetAttribute(GetXmlElmAttrMarketId(), m_pMerchXml ? m_pMerchXml->m_iMarketId : 2002);
  CString s = FinishXml(e);
  return s + u"\n";
}

bool CIoViewMultiCycleKline::FromXml(TiXmlElement* pElement) {
  // A foreign element or another view type is refused before anything changes, so the present
  // charts survive a false result.
  if (!pElement || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = pElement->Attribute(GetXmlElmAttrIoViewType());
  if (!type || qtstr::FromUtf8(type) != GetXmlTypeName()) return false;
  int v = 0;
  // A missing attribute keeps the former count. A value outside the range is limited: 9 becomes 4
  // and -1 becomes 0, and 0 builds no charts.
  if (pElement->Attribute("RowCount", &v)) m_iRows = std::clamp(v, 0, kMaxRowsOrColumns);
  if (pElement->Attribute("ColumnCount", &v)) m_iCols = std::clamp(v, 0, kMaxRowsOrColumns);
  int market = -1;
  pElement->Attribute(GetXmlElmAttrMarketId(), &market);
  const char* code = pElement->Attribute(GetXmlElmAttrMerchCode());
  CMerch* merch = nullptr;
  if (m_pCenterManager) m_pCenterManager->GetMerchManager().FindMerch(code ? qtstr::FromUtf8(code) : CString(), market, merch);
  // The old charts must go before new ones are built, even if the grid has the same size.
  DestroySubCharts();
  BuildSubCharts();
  // Forgets the former merch, so that an element whose merch is not found does not leave the old
  // one behind for ToXml.
  m_pMerchXml = nullptr;
  if (merch) OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrMerchCode, merch);
  FontsFromXml(pElement);
  ColorsFromXml(pElement);
  return true;
}

// ---- windows ----

int CIoViewMultiCycleKline::OnCreate(LPCREATESTRUCT lpcs) {
  // The centre is fetched before the base class handles the creation, unless the creator has
  // already set one.
  if (!m_pCenterManager)
    if (CViewFrameHost* h = CViewFrameHost::Get()) SetCenterManager(h->GetDocCenterManager());
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  return 0;
}

void CIoViewMultiCycleKline::OnDestroy() {
  SetKeySpiritOwner(false, 6);
  // Runs before the base handler and while the children still have windows. Left to Windows, the
  // child windows would go but the chart objects would remain.
  DestroySubCharts();
  CIoViewBase::OnDestroy();
}

void CIoViewMultiCycleKline::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  LayoutSubCharts();
  // RDW_UPDATENOW repaints before the call returns, so the margins between the moved charts do not
  // wait for the next WM_PAINT.
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

// Reports the background as done, since OnPaint fills the whole client area and a separate erase
// would flicker.
BOOL CIoViewMultiCycleKline::OnEraseBkgnd(CDC*) { return TRUE; }

void CIoViewMultiCycleKline::OnPaint() {
  // Constructed before the early returns on purpose: it validates the update region, and without
  // that Windows would send WM_PAINT again and again.
  CPaintDC dc(this);
  if (IsInViewSizing() || IsFrozen()) {
    CIoViewBase::LockRedraw();
    return;
  }
  CIoViewBase::UnlockRedraw();
  if (m_iRows <= 0 || m_iCols <= 0) return;
  CRect client;
  GetClientRect(&client);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  // The client area can be empty, for example when minimised, hence the lower limit of one pixel
  // each way.
  bmp.CreateCompatibleBitmap(&dc, std::max<int>(client.Width(), 1), std::max<int>(client.Height(), 1));
  CBitmap* old = mem.SelectObject(&bmp);
  mem.FillSolidRect(&client, GetIoViewColor(ESCBackground));
  dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  // The bitmap must leave the DC before both are destroyed at the end of the function.
  mem.SelectObject(old);
  // The blit has just painted over the frame, so it is drawn again on top. The colour set first
  // stands if the skin call leaves it alone.
  if (!m_rcHover.IsRectEmpty()) {
    unsigned long clr = RGB(0, 251, 246);
    CSkinManager::Ins().GetOneColor(static_cast<E_SkinOneColor>(43), clr);
    DrawFrame(m_rcHover, static_cast<COLORREF>(clr));
  }
}

void CIoViewMultiCycleKline::DrawFrame(const CRect& rc, COLORREF clr) {
  // Nothing is drawn for an empty rectangle, so callers can erase the hover frame without asking
  // whether there is one.
  if (!m_hWnd || rc.IsRectEmpty()) return;
  CClientDC dc(this);
  CPen pen(PS_SOLID, 1, clr);
  CPen* old = dc.SelectObject(&pen);
  dc.MoveTo(rc.left, rc.top);
  // The right and bottom edges of a rectangle lie outside it, hence the - 1. For (0, 0, 199, 149)
  // the lines run along columns 0 and 198 and rows 0 and 148.
  dc.LineTo(rc.right - 1, rc.top);
  dc.LineTo(rc.right - 1, rc.bottom - 1);
  dc.LineTo(rc.left, rc.bottom - 1);
  dc.LineTo(rc.left, rc.top);
  dc.SelectObject(old);
}

// Works from the real window positions, not from the calculated cells. A point in the margin
// between charts belongs to none and gives -1.
int CIoViewMultiCycleKline::SubChartAt(CPoint ptClient) const {
  for (size_t i = 0; i < m_aCharts.size(); ++i) {
    if (!m_aCharts[i]->m_hWnd) continue;
    CRect rc;
    m_aCharts[i]->GetWindowRect(&rc);
    const_cast<CIoViewMultiCycleKline*>(this)->ScreenToClient(&rc);
    if (rc.PtInRect(ptClient)) return static_cast<int>(i);
  }
  return -1;
}

BOOL CIoViewMultiCycleKline::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_MOUSEWHEEL) {
    if (m_aCharts.empty()) return TRUE;
    // The upper word holds a signed distance. Without the cast to short, a step down of -120 would
    // read as 65416 and count as up. A step without a neighbour ends here, while a successful one
    // goes on to the base class.
    const short delta = static_cast<short>(HIWORD(pMsg->wParam));
    // the wheel's direction: up the previous merch, down the next one
    if (!StepMerch(delta > 0)) return TRUE;
  } else if (pMsg->message == WM_MOUSEMOVE && m_hWnd &&
             (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
    // The coordinates belong to the window that got the message, usually a sub-chart, and are
    // mapped to the view below. The casts keep the negative values that occur while the mouse is
    // captured.
    CPoint pt(static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam)));
    ::MapWindowPoints(pMsg->hwnd, m_hWnd, &pt, 1);
    const int i = SubChartAt(pt);
    if (i >= 0) {
      CRect rc;
      m_aCharts[size_t(i)]->GetWindowRect(&rc);
      ScreenToClient(&rc);
      // Widens the chart by the 1 pixel margin of its cell, so the frame lies outside the child
      // window. The frames of neighbouring cells touch but do not overlap.
      rc.InflateRect(1, 1);
      // Draws just on a change of chart: the old frame is painted over in the background colour,
      // then the new one appears. Over a margin the last frame stays.
      if (rc != m_rcHover) {
        DrawFrame(m_rcHover, GetIoViewColor(ESCBackground));
        unsigned long clr = RGB(0, 251, 246);
        CSkinManager::Ins().GetOneColor(static_cast<E_SkinOneColor>(43), clr);
        DrawFrame(rc, static_cast<COLORREF>(clr));
        m_rcHover = rc;
      }
    }
    // A leave request is used up by its message, so it is renewed with each move.
    TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE, m_hWnd, 100};
    m_iTrackResult = ::TrackMouseEvent(&t);
  } else if (pMsg->message == WM_LBUTTONDBLCLK && m_hWnd && pMsg->hwnd != m_hWnd && ::IsChild(m_hWnd, pMsg->hwnd)) {
    // a double click on a sub-chart is the view's: the K-line page of that period
    CPoint pt(static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam)));
    ::MapWindowPoints(pMsg->hwnd, m_hWnd, &pt, 1);
    if (const int i = SubChartAt(pt); i >= 0) {
      // The choice comes first, because OpenActiveKLinePage reads the active sub-chart. Returning
      // TRUE keeps the double click from the chart itself.
      SetActiveSubChart(i);
      OpenActiveKLinePage();
      return TRUE;
    }
  } else if (pMsg->message == WM_MOUSELEAVE && pMsg->hwnd == m_hWnd && !m_rcHover.IsRectEmpty()) {
    // Erased while the rectangle is still known, and emptied afterwards so that OnPaint does not
    // bring the frame back.
    DrawFrame(m_rcHover, GetIoViewColor(ESCBackground));
    m_rcHover.SetRectEmpty();
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

// The frame has already been removed in PreTranslateMessage, which sees this posted message first.
LRESULT CIoViewMultiCycleKline::OnMouseLeaveMsg(WPARAM, LPARAM) { return 0; }

void CIoViewMultiCycleKline::ForwardButton(UINT message, UINT nFlags, CPoint pt) {
  const int i = SubChartAt(pt);
  if (i < 0) return;
  SetActiveSubChart(i);
  CPoint local = pt;
  // The chart expects its own client coordinates: for a chart whose corner is at (200, 150), the
  // point (210, 160) becomes (10, 10).
  MapWindowPoints(m_aCharts[size_t(i)], &local, 1);
  m_aCharts[size_t(i)]->SendMessage(message, nFlags, MAKELPARAM(local.x, local.y));
}

void CIoViewMultiCycleKline::OnLButtonDown(UINT nFlags, CPoint pt) { ForwardButton(WM_LBUTTONDOWN, nFlags, pt); }
void CIoViewMultiCycleKline::OnLButtonUp(UINT nFlags, CPoint pt) { ForwardButton(WM_LBUTTONUP, nFlags, pt); }

void CIoViewMultiCycleKline::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Just the active chart zooms. The key still goes to the base class afterwards, whether or not
  // it was used here.
  if (auto* k = dynamic_cast<CIoViewKLine*>(GetActiveSubView())) {
    if (nChar == VK_UP) k->ZoomIn();
    if (nChar == VK_DOWN) k->ZoomOut();
  }
  CIoViewBase::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CIoViewMultiCycleKline::OnIoViewActive() {
  m_bActive = IsActiveIoView() ? 1 : 0;
  if (auto* k = dynamic_cast<CIoViewKLine*>(GetActiveSubView())) {
    // Carries the state of the view over to the chosen chart, which may have been selected while
    // the view was inactive.
    CActiveFlag::Set(k, m_bActive);
    k->DelayRedraw();
  }
  CIoViewBase::OnIoViewActive();
  if (m_bActive) SetKeySpiritOwner(true, 6);
  if (m_hWnd) {
    Invalidate();
    SetFocus();
  }
}

void CIoViewMultiCycleKline::OnIoViewDeactive() {
  m_bActive = 0;
  // The chart loses its flag, but m_iActive stays, so the same chart is active when the view comes
  // back.
  if (auto* k = dynamic_cast<CIoViewKLine*>(GetActiveSubView())) CActiveFlag::Set(k, 0);
  SetKeySpiritOwner(false, 6);
  if (m_hWnd) Invalidate();
}

void CIoViewMultiCycleKline::OnContextMenu(CWnd*, CPoint pt) {
  CNewMenu menu;
  menu.CreatePopupMenu();
  menu.AppendODMenu(u"返回", MF_STRING, 34015);
  menu.AppendODMenu(u"选择商品", MF_STRING, 34004);
  // the page's layout: other content here, or this content and its window closed
  if (!IsSplitLocked()) {
    CNewMenu insert;
    insert.CreatePopupMenu();
    if (CViewFrameHost* host = CViewFrameHost::Get()) host->AppendViewTypeMenu(&insert, false);
    menu.AppendMenu(MF_SEPARATOR);
    // Detach hands the submenu to the outer menu, which frees it in DestroyMenu. Without it the
    // destructor of insert would destroy the handle at the end of this block, before the menu is
    // shown.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(insert.Detach()), u"插入内容");
    menu.AppendMenu(MF_STRING, 34013, u"关闭内容");
    menu.AppendMenu(MF_STRING, 34012, u"关闭窗口");
  }
  CViewFrameHost* h = CViewFrameHost::Get();
  // The owner receives the chosen command, so the main frame is preferred. The view stands in when
  // there is none.
  CWnd* owner = h && h->GetMDIFrame() ? static_cast<CWnd*>(h->GetMDIFrame()) : this;
  CPoint cur;
  ::GetCursorPos(&cur);
  // Uses the cursor position and not the message's point, which is (-1, -1) when the menu is
  // opened by keyboard.
  menu.TrackPopupMenu(TPM_VERTICAL, cur.x, cur.y, owner);
  menu.DestroyMenu();
}

void CIoViewMultiCycleKline::AddDefaultIndexes() {
  if (!m_pMerchXml || m_aCharts.empty()) return;
  CChartRegion* main = m_aCharts[0]->GetMainRegion();
  // The first chart speaks for all: once it has a curve in its main region, no chart gets the
  // default indexes.
  if (main && main->GetCurveNum() > 0) return;
  // One check covers the whole set, so without the right to VOL the charts do not get MA either.
  if (!CheckIndexRight(u"VOL", 1)) return;
  for (CIoViewKLine* k : m_aCharts) {
    k->AddIndex(u"MA", false, false, 0);
    // A chart that cannot take another region ends the loop. It has its MA by then, while the
    // charts after it get neither index.
    if (!k->AddSubRegion(true, true)) break;
    k->AddSubRegionIndex(u"VOL", false, k->GetSubRegionCount() - 1);
  }
}

void CIoViewMultiCycleKline::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerIndexes) {
    // Windows timers repeat until killed, and the default indexes are wanted once for each build.
    KillTimer(kTimerIndexes);
    AddDefaultIndexes();
  }
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewMultiCycleKline::OpenActiveKLinePage() {
  auto* sub = dynamic_cast<CIoViewKLine*>(GetActiveSubView());
  CViewFrameHost* h = CViewFrameHost::Get();
  if (!sub || !sub->m_pMerchXml || !h) return;
  CMerch* m = sub->m_pMerchXml;
  const int cmd = CReportScheme::IsHKMerch(GetMerchReportType(m)) ? 33388 : 33352;
  // Read before the page opens, because that call can change which view is active and what it
  // shows.
  const int period = PeriodOf(sub);
  h->ShowMerchPage(cmd, m->m_StrMerchCode, m->m_iMarketId);
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  auto* k = frame ? dynamic_cast<CIoViewKLine*>(frame->GetActiveIoView()) : nullptr;
  // Stops when the page did not bring up another K-line view. A period below 0 also means that sub
  // has no merch node, so this test guards the access to its first node below.
  if (!k || k == sub || period < 0 || k->m_MerchParamArray.GetSize() == 0 || !k->m_MerchParamArray[0]) return;
  T_MerchNodeUserData* node = k->m_MerchParamArray[0];
  const T_MerchNodeUserData* from = sub->m_MerchParamArray[0];
  if (node->m_eTimeIntervalCompare == period) return;
  // Codes 7 and 6 carry a multiple of their own in days or minutes. It must be in the node before
  // the interval is set, or the page would use its own multiple.
  if (period == 7) node->m_iTimeUserMultipleDays = from->m_iTimeUserMultipleDays;
  if (period == 6) node->m_iTimeUserMultipleMinutes = from->m_iTimeUserMultipleMinutes;
  k->SetMerchNodeInterval(node, period);
  k->UpdateMerchTitle(node);
  k->RequestViewData();
  k->DelayRedraw();
}

void CIoViewMultiCycleKline::OnLButtonDblClk(UINT nFlags, CPoint pt) {
  // Double clicks on a chart are normally taken in PreTranslateMessage. One on a margin finds no
  // chart here and opens the page of the chart that is already active.
  if (const int i = SubChartAt(pt); i >= 0) SetActiveSubChart(i);
  OpenActiveKLinePage();
  CIoViewBase::OnLButtonDblClk(nFlags, pt);
}

LRESULT CIoViewMultiCycleKline::OnKeySpiritMsg(WPARAM wParam, LPARAM lParam) { return OnKeySpiritResult(wParam, lParam); }

LRESULT CIoViewMultiCycleKline::OnKeySpiritResult(WPARAM wParam, LPARAM lParam) {
  // 0x600 is a private message of this process: the entry is the spirit's heap copy
  auto* entry = reinterpret_cast<CHotKey*>(wParam);
  if (!entry) return 0;
  CViewFrameHost* h = CViewFrameHost::Get();
  // Kinds other than merch and index are passed on to the main frame, and the entry with them.
  // PostMessage returns before it is handled, so the entry is deleted here just when posting was
  // impossible.
  if (entry->m_eHotKeyType != EHKTMerch && entry->m_eHotKeyType != EHKTIndex) {
    CWnd* frame = h ? h->GetMDIFrame() : nullptr;
    if (!frame || !frame->m_hWnd || !frame->PostMessage(kMsgKeySpirit, wParam, lParam)) delete entry;
    return 0;
  }
  // Copied and freed at once, so that none of the returns below has to release it.
  const CHotKey key = *entry;
  delete entry;
  SetKeySpiritOwner(true, 6);
  if (key.m_eHotKeyType == EHKTMerch) {
    CMerch* merch = nullptr;
    if (!m_pCenterManager || !m_pCenterManager->GetMerchManager().FindMerch(key.m_StrKey, key.m_iParam1, merch))
      return 1;
    if (!merch) return 0;
    // Just the active chart changes its merch. The view's own m_pMerchXml and the other charts
    // keep theirs, so ToXml still writes the former merch.
    if (CIoViewBase* sub = GetActiveSubView()) {
      sub->OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrMerchCode, merch);
      sub->OnVDataForceUpdate();
    }
    if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) frame->OnViewMerchChanged(this, merch, nullptr);
    return 1;
  }
  // The right is asked once, and the index then goes to all the charts, not just to the active
  // one.
  if (!CheckIndexRight(key.m_StrKey, 1)) return 0;
  for (CIoViewKLine* k : m_aCharts) k->AddIndex(key.m_StrKey, false, false, 0);
  return 1;
}
