// The tick chart: construction, regions, the merch change, the requests and
// the paging of the trades, the data callbacks, the number of days, keys,
// the context menu, the commands, the tab-bar message and the data window.
#include "IoViewTick.h"

#include <algorithm>

#include "AbsCenterManager.h"
#include "ChartCurve.h"
#include "ChartDrawer.h"
#include "ChartRegion.h"
#include "FloatFormat.h"
#include "FormulaLib.h"
#include "GridQuoteCells.h"
#include "IndexCurves.h"
#include "IndexParam.h"
#include "IoViewManager.h"
#include "IoViewObject.h"
#include "IoViewShare.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MPIChildFrame.h"
#include "Market.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "NewMenu.h"
#include "NodeSequence.h"
#include "RealtimePrice.h"
#include "ReportScheme.h"
#include "UtilTool.h"
#include "ViewFrameHost.h"

// Runs the tick chart page, from choosing a merch to drawing its trades. A merch change lists the
// newest trading day in m_aTradingDays, builds the main node with its price and average curves,
// and calls OnVDataMerchTimeSalesUpdate. That callback is the common rebuild step: it turns the
// stored trades into the shown series and asks for the next earlier page of trades. Day bars
// arrive separately and extend m_aTradingDays, newest day first, up to m_iTickDays. Changes to the
// zoom, the day count or the indicators end in the same rebuild, so the day list and zoom window
// must be set before it is called.
IMPLEMENT_DYNCREATE(CIoViewTick, CIoViewChart)

// clang-format off
BEGIN_MESSAGE_MAP(CIoViewTick, CIoViewChart)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_MESSAGE(0x640, OnTabBarMessage)
ON_MESSAGE(CIoViewChart::kMsgVolColorChanged, OnVolColorChanged)
END_MESSAGE_MAP()
// clang-format on

namespace {

// The key selects the translated text; def is the text passed along as its default.
CString T(const char16_t* key, const char16_t* def) { return CLanguage::GetInistance().TranslateText(key, def); }

// The initializer exists for its side effect: the page class is registered under type 33353 during
// static initialization. UpdateFrameTitle looks up the menu text by the same number, so the two
// must stay equal.
const bool g_bTickRow = SetIoViewTypeClass(33353, RUNTIME_CLASS(CIoViewTick));

}  // namespace

// UseRegionView gets this object in both roles and is undone by CloseRegionView in the destructor.
// m_iAxisYType starts at 1, the one value for which GetCurvePriceBase yields a base. m_iTrendDays
// repeats the day count; SetTickDays changes it together with m_iTickDays.
CIoViewTick::CIoViewTick() : CChartRegionViewParam(nullptr) {
  m_eChartKind = ECKTick;
  m_RectClient = CRect(-1, -1, -1, -1);
  m_iAttendKinds = 38;
  m_iAxisYType = 1;
  UseRegionView(this, this);
  m_iTrendDays = 1;
}

CIoViewTick::~CIoViewTick() { CloseRegionView(); }

// MFC gives up the window when this returns -1, so the base's failure is passed on and any other
// result becomes 0.
int CIoViewTick::OnCreate(LPCREATESTRUCT lpcs) { return CIoViewChart::OnCreate(lpcs) == -1 ? -1 : 0; }

// The memory DC is released first, before the base handles the destruction of the window.
void CIoViewTick::OnDestroy() {
  ReleaseMemDC();
  CIoViewChart::OnDestroy();
}

// Colours touch the painting alone, so the series stay as they are and a delayed redraw is enough.
LRESULT CIoViewTick::OnVolColorChanged(WPARAM, LPARAM) {
  DelayRedraw();
  return 0;
}

// ---- regions ----

void CIoViewTick::CreateRegions() {
  m_uiChartFlag |= kFlagRegionsCreated;
  UpdateGDIObject();
  T_TrendRegionKinds Kinds;
  Kinds.m_StrMainTitle = T(u"IoViewTick_198_0", u"k线");
  Kinds.m_uiMainFlags = 0x8071;
  Kinds.m_uiXAxisFlags = 0x20082;
  Kinds.m_uiYLeftFlags = 0x11004;
  Kinds.m_uiYRightFlags = 0x10004;
  // OnRegionDraw works in both phases: the corner's date is written before the region's own
  // drawing and the axis frames after it. Without one of the two notifications that part would be
  // missing.
  Kinds.m_iYAxisNotify = CHART_DRAW_NOTIFY_BEFORE | CHART_DRAW_NOTIFY_AFTER;
  Kinds.m_bMainLevelOne = false;
  Kinds.m_bViewDrawsGrid = false;
  CreateTrendRegions(Kinds);
}

void CIoViewTick::InitRegions() {
  CIoViewChart::InitRegions();
  UpdateGDIObject();
}

// Sets up the default layout: the main region and one sub region with the VOLFS indicator. The
// last argument of AddIndexNowOrLater tells whether a merch and its main node are there already;
// if they are not, OnVDataMerchChanged calls AddPendingIndex once it has made the node.
void CIoViewTick::RestoreRegionLayout() {
  AdjustRegionLayout(false);
  AddSubRegion(true, true);
  if (m_pRegionMain) m_pRegionMain->NestSizeAll();
  CRegion* first = m_SubRegions.GetSize() > 0 ? m_SubRegions[0].m_pSubRegionMain : nullptr;
  if (!first) return;
  AddIndexNowOrLater(first, u"VOLFS", m_pMerchXml && GetMainNode());
  // Cleared only after the sub region really exists; the early return above leaves the layout
  // pending.
  m_bFirstLayoutPending = 0;
}

// Fills three slots that describe the page. Without a main node they stay -1, -1, 0; with one,
// slot 0 becomes 0 and slot 1 takes the draw style of the dependent curve, if that curve has a
// drawer.
void CIoViewTick::UpdateSavedViewState() {
  m_aSavedViewState[0] = -1;
  m_aSavedViewState[1] = -1;
  m_aSavedViewState[2] = 0;
  T_MerchNodeUserData* main = GetMainNode();
  if (!main) return;
  m_aSavedViewState[0] = 0;
  // slot 2 is the page's sane-index flag (DrawSaneIndex), which the tick chart
  // never shows: it stays 0 (the count of shown nodes written there moved with
  // every trade, so a page saved twice differed)
  CChartCurve* dep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
  if (dep && dep->GetDrawer()) m_aSavedViewState[1] = dep->GetDrawer()->GetDrawStyle();
}

// ---- the merch ----

void CIoViewTick::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // Setting the same merch again does nothing, so the zoom and the loaded days survive it.
  if (pMerch == m_pMerchXml) return;
  CIoViewChart::OnVDataMerchChanged(iMarketId, StrMerchCode, pMerch);
  // The base call decides which merch the page holds. The rest runs only if m_pMerchXml is now the
  // merch passed in.
  if (!pMerch || !m_pCenterManager || m_pMerchXml != pMerch) return;
  // The zoom bounds are times of elements in the former merch's series and mean nothing for the
  // new one.
  ClearZoom();
  m_aTradingDays.RemoveAll();
  CMarketIOCTimeInfo Info;
  const bool found =
      pMerch->m_pMarket && pMerch->m_pMarket->GetRecentTradingDay(m_pCenterManager->GetServerTime(), Info, *pMerch);
  // The list starts with the most recent day alone, whatever m_iTickDays says.
  // OnVDataMerchKLineUpdate appends the older days once day bars are there.
  m_aTradingDays.Add(Info);
  bool bReused = false;
  T_MerchNodeUserData* node = AddMerchNodeData(pMerch, true, bReused);
  if (!node) return;
  node->m_pMerchNode = pMerch;
  node->m_eTimeIntervalFull = node->m_eTimeIntervalCompare = ENTIMinute;
  if (found) node->m_TrendTradingDayInfo.SetAndRecalc(pMerch, Info);
  // A reused node already has its curves in the regions; creating them again would draw each line
  // twice.
  if (!bReused && m_pRegionMain) {
    ShownNodesOf(node);
    // The order of creation matters: the price line becomes curve 0 and the average curve 1, and
    // both OnUiUpdateMsg and OnTickCommand address them by these indexes.
    AddPriceCurve(m_pRegionMain, 0x210803, T(u"IoViewTick_377_0", u"闪电图 "), CChartDrawer::EKDSTrendPrice,
                  node->m_pKLinesShow);
    CChartCurve* avg =
        AddPriceCurve(m_pRegionMain, 0x300800, T(u"IoViewTick_392_0", u"均线"), CChartDrawer::EKDSAvgPrice, nullptr);
    // The average line has a node sequence of its own, made once and kept for later merches.
    // UpdateShownData fills it from the price line's shown nodes.
    if (!m_pAvgNodes) m_pAvgNodes = CreateNodes();
    m_pAvgNodes->SetUserData(node);
    m_pAvgNodes->SetName(T(u"IoViewTick_392_0", u"均线"));
    avg->AttatchNodes(m_pAvgNodes);
    if (m_pRegionXBottom) m_pRegionXBottom->CreateCurve(0x10813)->AttatchNodes(node->m_pKLinesShow);
  }
  // Row 6 depends on the kind of merch: open interest for futures, the amount for others. The row
  // count is tested because the rows exist only after FillDataWindowLabels has set up the grid.
  if (::IsWindow(m_GridDataWindow.m_hWnd) && m_GridDataWindow.GetRowCount() > 6)
    m_GridDataWindow.SetItemText(6, 0, CReportScheme::IsFuture(pMerch) ? T(u"IoViewTick_417_0", u"持仓量")
                                                                       : T(u"IoViewTick_421_0", u" 金额"));
  // Waiting indicators have to join the node before the trades are processed, as UpdateShownData
  // builds curves for the indicators it finds on the node.
  AddPendingIndex();
  UpdateMainTitle();
  OnVDataMerchTimeSalesUpdate(pMerch, 0);
  UpdateMerchTitle(node);
  AdjustRegionLayout(true);
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) PostMessage(WM_PAINT, 0, 0);
}

// The main node is named by merch name and code, an overlaid one by its name and the overlay
// suffix. OnVDataMerchTimeSalesUpdate calls this for each node, so a name that changes later is
// picked up with the next trades.
void CIoViewTick::UpdateMerchTitle(T_MerchNodeUserData* pNode) {
  if (!pNode || !pNode->m_pMerchNode || !pNode->m_pKLinesShow) return;
  const CString StrName = CUtilTool::GetInistance().GetMerchNameUseLanguage(*pNode->m_pMerchNode);
  if (pNode->IsMainNode())
    pNode->m_pKLinesShow->SetName(StrName + u" " + pNode->m_pMerchNode->m_StrMerchCode);
  else
    pNode->m_pKLinesShow->SetName(StrName + T(u"IoViewTick_563_0", u" 叠加 "));
}

// Starts from the registered menu text of the page type, with a fixed text if the type is not
// found, and appends the merch name when there is one.
void CIoViewTick::UpdateFrameTitle() {
  const T_IoViewObject* info = FindIoViewTypeInfoById(33353);
  CString StrTitle = info ? info->m_StrMenuText : CString(u"闪电图");
  if (m_pMerchXml) StrTitle += u" " + CUtilTool::GetInistance().GetMerchNameUseLanguage(*m_pMerchXml);
  if (CMPIChildFrame* f = GetParentChildFrame()) f->SetWindowText(StrTitle);
}

void CIoViewTick::UpdateMainTitle() {
  if (!m_pRegionMain) return;
  CString StrTitle;
  if (m_pMerchXml) {
    // the price line's own title names the merch: the region's says how many days
    const int n = int(m_aTradingDays.GetSize());
    // With one day the title stays empty. The %s receives an empty text, so three days give
    // 【最近3日】; ten days have a translation key of their own. The count is that of the days listed
    // so far, which can be below m_iTickDays until the day bars arrive.
    if (n > 1) StrTitle.Format(T(n == 10 ? u"IoViewTick_5983_0" : u"IoViewTick_5983_1", u"%s【最近%d日】"), u"", n);
  } else {
    StrTitle = T(u"IoViewTick_5992_0", u"闪电图");
  }
  m_pRegionMain->SetTitle(StrTitle);
  m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) Invalidate();
}

// ---- requests and paging ----

void CIoViewTick::SendPage(E_ReqTimeType eType, const CGmtTime& Begin, const CGmtTime& End, int iCount) {
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p || !p->m_pMerchNode) continue;
    CMmiReqMerchTimeSales req;
    req.m_iMarketId = p->m_pMerchNode->m_iMarketId;
    req.m_StrMerchCode = p->m_pMerchNode->m_StrMerchCode;
    req.m_eReqTimeType = eType;
    req.m_TimeStart = Begin;
    req.m_TimeEnd = End;
    req.m_TimeSpecify = End;
    req.m_iCount = iCount;
    m_aSentPages.push_back(req);
    DoRequestViewData(&req);
  }
}

// Asks for the day bars and the current price of each merch first, then for the trades. The day
// bars are what lets OnVDataMerchKLineUpdate find the earlier trading days.
void CIoViewTick::RequestViewData() {
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p || !p->m_pMerchNode) continue;
    CMerch* m = p->m_pMerchNode;
    CMmiReqMerchKLine days;
    days.m_iMarketId = m->m_iMarketId;
    days.m_StrMerchCode = m->m_StrMerchCode;
    days.m_eKLineType = EKTBDay;
    days.m_eReqTimeType = ERTYCountBefore;
    const int64_t t = p->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeInit.m_time.GetTime();
    // Cuts the day's start time down to a multiple of 86400 seconds: 200000 becomes 172800.
    // OnVDataMerchKLineUpdate compares days by the same division.
    days.m_TimeSpecify = CGmtTime(t - t % 86400);
    // One bar more than the days shown: a three-day chart asks for four.
    days.m_iCount = m_iTickDays + 1;
    DoRequestViewData(&days);
    CMmiReqRealtimePrice price;
    price.m_iMarketId = m->m_iMarketId;
    price.m_StrMerchCode = m->m_StrMerchCode;
    DoRequestViewData(&price);
  }
  RequestTimeSales();
}

// Asks for the first page and resets the paging state. The page runs from the opening of the
// newest day's last session to the end of that day; a second request fetches the last 50 trades
// before that end. m_ReqPaging keeps the page's start, from which RequestEarlierTimeSales goes on
// backwards.
void CIoViewTick::RequestTimeSales() {
  if (!m_pMerchXml || m_aTradingDays.GetSize() == 0) return;
  const CMarketIOCTimeInfo& day = m_aTradingDays[0];
  const INT_PTR n = day.m_aOCTimes.GetSize();
  // m_aOCTimes holds open and close in turn, so with four entries the last session opens at index
  // 2. A day without sessions is taken from its initial time.
  const CGmtTime begin = n >= 2 ? day.m_aOCTimes[n - 2] : day.m_TimeInit.m_time;
  m_ReqPaging.m_iMarketId = m_pMerchXml->m_iMarketId;
  m_ReqPaging.m_StrMerchCode = m_pMerchXml->m_StrMerchCode;
  m_ReqPaging.m_eReqTimeType = ERTYTimeRange;
  m_ReqPaging.m_TimeStart = begin;
  m_ReqPaging.m_TimeEnd = day.m_TimeEnd.m_time;
  SendPage(ERTYTimeRange, begin, day.m_TimeEnd.m_time, 0);
  SendPage(ERTYCountBefore, day.m_TimeEnd.m_time, day.m_TimeEnd.m_time, 50);
}

bool CIoViewTick::RequestEarlierTimeSales() {
  // The paging state must belong to the merch shown. Until RequestTimeSales has run for a new
  // merch, the state is the former one's and no page is sent.
  if (!m_pMerchXml || m_aTradingDays.GetSize() == 0 || m_ReqPaging.m_iMarketId != m_pMerchXml->m_iMarketId ||
      m_ReqPaging.m_StrMerchCode != m_pMerchXml->m_StrMerchCode)
    return false;
  const int64_t end = m_ReqPaging.m_TimeStart.GetTime();
  int64_t begin = end;
  // Looks for the page that ends where the last one began. The days run from new to old, and one
  // that opens at or after that point is finished. With sessions opening at 09:30 and 13:00, a
  // first page from 13:00 is followed by one from the day's initial time, and the next starts at
  // 13:00 on the day before.
  for (INT_PTR d = 0; d < m_aTradingDays.GetSize(); ++d) {
    const CMarketIOCTimeInfo& day = m_aTradingDays[d];
    if (day.m_TimeOpen.m_time.GetTime() >= end) continue;
    begin = day.m_TimeInit.m_time.GetTime();
    // Index 0 is left out on purpose: the first session is fetched from the day's initial time,
    // set above, so trades before the opening come with it.
    for (INT_PTR k = day.m_aOCTimes.GetSize() - 2; k >= 2; k -= 2)
      if (day.m_aOCTimes[k].GetTime() < end) {
        begin = day.m_aOCTimes[k].GetTime();
        break;
      }
    break;
  }
  if (end <= begin) return false;  // the oldest day's first session is in: paging is over
  m_ReqPaging.m_TimeStart = CGmtTime(begin);
  m_ReqPaging.m_TimeEnd = CGmtTime(end);
  // The request reaches 60 seconds into the page asked for before, while m_ReqPaging keeps the
  // exact bounds. The overlap does not add up from page to page.
  SendPage(m_ReqPaging.m_eReqTimeType, CGmtTime(begin), CGmtTime(end + 60), 0);
  return true;
}

// ---- data callbacks ----

void CIoViewTick::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  if (!pMerch || pMerch != m_pMerchXml) return;
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p || p->m_pMerchNode != pMerch) continue;
    // Axis, colours and percentages all rest on the reference price, so a redraw is asked for here
    // only when RecalcPrice has changed it.
    const float before = p->m_TrendTradingDayInfo.GetPrevReferPrice();
    p->m_TrendTradingDayInfo.RecalcPrice(pMerch);
    if (p->m_TrendTradingDayInfo.GetPrevReferPrice() != before) DelayRedraw();
  }
  UpdateLatestPrice(pMerch);
}

// Takes the new reference price from the day bars, then appends older trading days until
// m_iTickDays are listed. The newest day must be in the list already, as the search starts from
// it.
void CIoViewTick::OnVDataMerchKLineUpdate(CMerch* pMerch, int) {
  if (!pMerch || pMerch != m_pMerchXml) return;
  T_MerchNodeUserData* main = GetMainNode();
  if (main) {
    const float before = main->m_TrendTradingDayInfo.GetPrevReferPrice();
    main->m_TrendTradingDayInfo.RecalcPrice(pMerch);
    if (main->m_TrendTradingDayInfo.GetPrevReferPrice() != before) DelayRedraw();
  }
  const int listed = int(m_aTradingDays.GetSize());
  if (listed == 0 || listed >= m_iTickDays || !pMerch->m_pMarket) return;
  long index = -1;
  CMerchKLineNode* days = nullptr;
  if (!pMerch->FindMerchKLineNode(EKTBDay, index, days) || !days) return;
  const CGmtTime newest = m_aTradingDays[0].m_TimeInit.m_time;
  long i = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(days->m_KLines, newest);
  if (i < 0) return;
  // The newest day may have no day bar yet. Then i is at the day before and moves on by one, so
  // that it stands for the newest day in both cases.
  if (days->m_KLines[i].m_TimeCurrent.GetTime() / 86400 < newest.GetTime() / 86400) ++i;
  if (i < listed - 1) return;
  // Skips the days already listed. With the newest day at bar 9 and one day listed, k starts at 8;
  // if the newest day has no bar and bar 9 is the day before, i is 10 and k starts at 9. A day
  // whose times cannot be found is left out and the next older one is tried.
  for (long k = i - listed; k >= 0 && m_aTradingDays.GetSize() < m_iTickDays; --k) {
    CMarketIOCTimeInfo Info;
    if (pMerch->m_pMarket->GetSpecialTradingDayTime(days->m_KLines[k].m_TimeCurrent, Info, *pMerch))
      m_aTradingDays.Add(Info);
  }
  // The longer day range lets in trades that were outside it, and the rebuild also asks for the
  // next earlier page.
  OnVDataMerchTimeSalesUpdate(pMerch, 0);
  UpdateMainTitle();
}

// Rebuilds the series from the stored trades. It is called when trades arrive and also directly
// after a change of zoom, days or indicators. Names are refreshed for all nodes, but the trades
// are processed once, for the first node with this merch.
void CIoViewTick::OnVDataMerchTimeSalesUpdate(CMerch* pMerch, int) {
  if (!pMerch || pMerch != m_pMerchXml || m_MerchParamArray.GetSize() == 0) return;
  bool first = true;
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p) continue;
    UpdateMerchTitle(p);
    if (p->m_pMerchNode != pMerch || !first) continue;
    first = false;
    if (UpdateMainMerchTick(p)) {
      // Paging drives itself: each arriving page leads here and asks for the one before, until
      // RequestEarlierTimeSales finds nothing earlier. Calls made for a zoom or an indicator can
      // send a page as well.
      RequestEarlierTimeSales();
      DelayRedraw();
    }
  }
}

// Refreshes the whole page. If the server time has left the main node's trading day, the data is
// dropped and the day list restarts from the current day before anything is requested.
void CIoViewTick::OnVDataForceUpdate() {
  if (!m_pRegionMain) return;
  T_MerchNodeUserData* p = GetMainNode();
  if (m_pCenterManager && p && p->m_pMerchNode) {
    const int64_t now = m_pCenterManager->GetServerTime().GetTime();
    const int64_t init = p->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeInit.m_time.GetTime();
    // A trading day covers its initial time and the 86399 seconds after it; one second later
    // counts as the next day.
    if (now < init || now > init + 86399) {
      ClearMerchNodeData(true);
      CMarketIOCTimeInfo Info;
      if (p->m_pMerchNode->m_pMarket &&
          p->m_pMerchNode->m_pMarket->GetRecentTradingDay(CGmtTime(now), Info, *p->m_pMerchNode)) {
        p->m_TrendTradingDayInfo.Set(p->m_pMerchNode, Info);
        p->m_TrendTradingDayInfo.RecalcPrice(p->m_pMerchNode);
      }
      if (p->m_TrendTradingDayInfo.IsInit()) {
        m_aTradingDays.RemoveAll();
        m_aTradingDays.Add(p->m_TrendTradingDayInfo.m_MarketIOCTime);
      }
      // The day bars go first because they bring the list back to several days. The trades are
      // rebuilt explicitly as well, since the day-bar callback returns early when it has no day to
      // add.
      OnVDataMerchKLineUpdate(p->m_pMerchNode, 0);
      OnVDataMerchTimeSalesUpdate(p->m_pMerchNode, 0);
    }
  }
  CIoViewBase::OnVDataForceUpdate();
  RequestViewData();
  m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) PostMessage(WM_PAINT, 0, 0);
}

// UpdateShownData makes the indicator curves anew from the node's parameters, so a rebuild is
// enough to bring in the changed formula.
void CIoViewTick::OnFormulaChanged(int iKind, const CString& StrName) {
  CIoViewChart::OnFormulaChanged(iKind, StrName);
  if (m_pMerchXml) OnVDataMerchTimeSalesUpdate(m_pMerchXml, 0);
}

// Sets the number of days, limited to 1 up to kMaxDays. The zoom is dropped before the comparison,
// so choosing the current number again still returns to the full view.
void CIoViewTick::SetTickDays(int iDays, bool bRedraw) {
  iDays = std::clamp(iDays, 1, kMaxDays);
  ClearZoom();
  if (m_pMerchXml) OnVDataMerchTimeSalesUpdate(m_pMerchXml, 0);
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  if (iDays == m_iTickDays) return;
  m_iTickDays = iDays;
  m_iTrendDays = iDays;
  // The oldest days are at the end: going from five to three keeps the three newest. Going up
  // leaves the list as it is; the request below brings the day bars that extend it.
  if (m_aTradingDays.GetSize() > iDays) m_aTradingDays.SetSize(iDays);
  UpdateMainTitle();
  if (bRedraw && m_pRegionMain && m_pMerchXml) {
    OnVDataMerchTimeSalesUpdate(m_pMerchXml, 0);
    RequestViewData();
    m_pRegionMain->SetDrawFlag(kDrawAll);
    if (m_hWnd) Invalidate();
  }
}

// Sets the texts again in the current language. UpdateMainTitle comes after the region's title
// because it replaces that title with the one for the merch and the days.
bool CIoViewTick::OnUiUpdateMsg() {
  if (m_pRegionMain) {
    m_pRegionMain->SetTitle(T(u"IoViewTick_198_0", u"k线"));
    if (CChartCurve* c = m_pRegionMain->GetCurve(0)) c->SetTitle(T(u"IoViewTick_377_0", u"闪电图 "));
    if (CChartCurve* c = m_pRegionMain->GetCurve(1)) c->SetTitle(T(u"IoViewTick_392_0", u"均线"));
    // FillDataWindowLabels sets the flag again only if the grid window exists. Otherwise the
    // labels are filled on the next use of the data window.
    m_bDataWindowFilled = false;
    m_pRegionMain->SetDrawFlag(kDrawAll);
    DelayRedraw();
    if (m_hWnd) Invalidate();
  }
  UpdateFrameTitle();
  UpdateMainTitle();
  FillDataWindowLabels();
  return CIoViewChart::OnUiUpdateMsg();
}

// ---- keys ----

BOOL CIoViewTick::PreTranslateMessage(MSG* pMsg) {
  // Alt with a digit arrives as WM_SYSCHAR: Alt+3 shows three days, Alt+0 ten. Returning TRUE
  // keeps the key from further handling.
  if (pMsg->message == WM_SYSCHAR && pMsg->wParam >= '0' && pMsg->wParam <= '9') {
    SetTickDays(pMsg->wParam == '0' ? 10 : int(pMsg->wParam - '0'), true);
    return TRUE;
  }
  if (pMsg->message == WM_KEYDOWN) {
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    // Ctrl with Up or Down changes the number of days by one. At either limit nothing changes, but
    // the key is still used up.
    if (ctrl && pMsg->wParam == VK_UP) {
      if (m_iTickDays < kMaxDays) SetTickDays(m_iTickDays + 1, true);
      return TRUE;
    }
    if (ctrl && pMsg->wParam == VK_DOWN) {
      if (m_iTickDays > 1) SetTickDays(m_iTickDays - 1, true);
      return TRUE;
    }
    // These keys are posted as commands, so they take the same way through OnTickCommand as a menu
    // choice.
    if (pMsg->wParam == VK_F8 || pMsg->wParam == VK_SPACE) {
      PostMessage(WM_COMMAND, pMsg->wParam == VK_F8 ? 46059 : 46070, 0);
      return TRUE;
    }
  }
  return CIoViewChart::PreTranslateMessage(pMsg);
}

// With several views under one manager, the key belongs to the active view only. A page without a
// manager skips that test.
BOOL CIoViewTick::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (m_pIoViewManager && m_pIoViewManager->GetActiveIoView() != this) return FALSE;
  return CIoViewChart::TestKeyDown(nChar, nRepCnt, nFlags);
}

// Nothing is redrawn when the zoom step was refused, for example at the smallest window.
void CIoViewTick::ZoomKey(bool bIn) {
  if (!(bIn ? ZoomIn() : ZoomOut())) return;
  SetDrawFlagAll(kDrawAll);
}

// Moves the cross one node left, or five with Ctrl; without a cross it appears on the last node.
// Past the left edge the zoom window is panned and the cross goes to node 0: from node 2 with Ctrl
// the target is -3. Unzoomed, PanLeft does nothing and the cross stops at the first node.
void CIoViewTick::OnKeyLeft() {
  CChartCurve* dep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
  if (!dep || !dep->GetNodes() || dep->GetNodes()->GetSize() == 0) return;
  const int step = ::GetKeyState(VK_CONTROL) < 0 ? 5 : 1;
  const int last = dep->GetNodes()->GetSize() - 1;
  int target = m_pRegionMain->IsActiveCross() ? m_pRegionMain->GetCrossNodePos() - step : last;
  // The axis goes on after the last trade, so the cross can stand beyond the nodes; this brings it
  // back to the last one.
  target = std::min(target, last);
  if (target < 0) {
    PanLeft(step);
    target = 0;
  }
  m_pRegionMain->FlyCrossToNode(target);
  UpdateIndexValuesAtCursor();
  if (m_hWnd) Invalidate(FALSE);
}

// The counterpart of OnKeyLeft; without a cross it starts at the first node.
void CIoViewTick::OnKeyRight() {
  CChartCurve* dep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
  if (!dep || !dep->GetNodes() || dep->GetNodes()->GetSize() == 0) return;
  const int step = ::GetKeyState(VK_CONTROL) < 0 ? 5 : 1;
  int last = dep->GetNodes()->GetSize() - 1;
  int target = m_pRegionMain->IsActiveCross() ? m_pRegionMain->GetCrossNodePos() + step : 0;
  if (target > last) {
    PanRight(step);
    // Panning rebuilds the nodes, so their number is read again before the cross is placed.
    last = dep->GetNodes()->GetSize() - 1;
    target = last;
  }
  m_pRegionMain->FlyCrossToNode(target);
  UpdateIndexValuesAtCursor();
  if (m_hWnd) Invalidate(FALSE);
}

// ---- menu and commands ----

void CIoViewTick::OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, float, CNodeData*, int x, int y) {
  CNewMenu menu;
  if (!menu.CreatePopupMenu()) return;
  // Remembers the curve under the cursor before the menu opens, since the chosen command arrives
  // without it.
  m_pCurvePick = pCurve;
  if (BuildContextMenu(menu, pRegion)) {
    CPoint pt(x, y);
    ClientToScreen(&pt);
    // The menu's owner receives the commands: the main frame if there is one, else this view.
    CWnd* owner = CChartFrameLink::Get() ? CChartFrameLink::Get()->GetMainFrameWnd() : nullptr;
    menu.TrackPopupMenu(0x40, pt.x, pt.y, owner ? owner : this);
  }
  menu.DestroyMenu();
}

// Fills the menu and returns false if none is to be shown: before the regions and the main node
// exist, or outside the main and sub regions. m_pRegionPick is noted here, and OnTabBarMessage and
// SwitchSubRegionIndex work on that region later.
bool CIoViewTick::BuildContextMenu(CNewMenu& Menu, CChartRegion* pRegion) {
  m_aMenuNames.RemoveAll();
  if (m_pRegionMain) m_pRegionMain->MessageAll(5, nullptr);
  T_MerchNodeUserData* main = GetMainNode();
  if (!IsRegionsInited() || !main || !main->m_pMerchNode) return false;
  m_pRegionPick = pRegion;
  if (pRegion != m_pRegionMain && FindSubRegion(pRegion) < 0) return false;
  Menu.AppendMenu(MF_STRING, 34015, u"返回");
  Menu.AppendMenu(MF_STRING, 46054, u"内容切换    F5");
  CNewMenu days;
  days.CreatePopupMenu();
  for (int d = 1; d <= kMaxDays; ++d) {
    CString s;
    if (d == 1)
      s = u"当日闪电图  ALT+1";
    else
      s.Format(d == 10 ? u"最近%d日    ALT+0" : u"最近%d日     ALT+%d", d, d);
    // The command is 46059 plus the number of days, and OnTickCommand subtracts the same: three
    // days are 46062.
    days.AppendMenu(MF_STRING | (d == m_iTickDays ? MF_CHECKED : 0u), UINT(46059 + d), s);
  }
  // Detach hands the menu handle over to the parent menu. Without it the local object would
  // destroy the submenu at the end of this function.
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(days.Detach()), u"多日闪电图");
  // the page's layout: other content here, or this content and its window closed
  if (!IsSplitLocked()) {
    CNewMenu insert;
    insert.CreatePopupMenu();
    if (CViewFrameHost* h = CViewFrameHost::Get()) h->AppendViewTypeMenu(&insert, false);
    Menu.AppendMenu(MF_SEPARATOR);
    Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(insert.Detach()), u"插入内容");
    Menu.AppendMenu(MF_STRING, 34013, u"关闭内容");
    Menu.AppendMenu(MF_STRING, 34012, u"关闭窗口");
  }
  return true;
}

// Offers the chart's own ranges to OnTickCommand first. Numbers it does not handle fall through to
// the base, as do those outside the ranges.
BOOL CIoViewTick::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if ((id >= 32781 && id <= 32880) || (id >= 33497 && id <= 33527) || (id >= 46059 && id <= 46070) || id == 46076)
    if (OnTickCommand(id)) return TRUE;
  return CIoViewChart::OnCommand(wParam, lParam);
}

// Returns true for a command that is done here and false to leave it to the base. Without a
// dependent curve that has a drawer, nothing is handled here.
bool CIoViewTick::OnTickCommand(UINT nId) {
  CChartCurve* dep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
  if (!dep || !dep->GetDrawer()) return false;
  if (nId >= 46060 && nId <= 46069) {
    SetTickDays(int(nId - 46059), true);
    return true;
  }
  switch (nId) {
    case 46059:
      if (m_pMerchXml)
        if (CViewFrameHost* h = CViewFrameHost::Get())
          h->ShowMerchPage(CReportScheme::IsHKMerch(m_pMerchXml) ? 33389 : 33351, m_pMerchXml->m_StrMerchCode,
                           m_pMerchXml->m_iMarketId);
      return true;
    case 46070:
      // Leaves the zoom; when the chart is not zoomed there is nothing to rebuild.
      if (IsZoomed()) {
        ClearZoom();
        RebuildAndRedraw();
      }
      return true;
    case 46076: SetShowVolBuySellColor(!IsShowVolBuySellColor()); return true;
    case 32807:
    case 32808:
      for (int i = 0; i < m_pRegionMain->GetCurveNum(); ++i) {
        CChartCurve* c = m_pRegionMain->GetCurve(i);
        // Sets the tick style on the price line and the curves with flag 0x800. The average is
        // left out by its index, because it was created with 0x300800 and so carries that flag
        // too.
        if ((c == dep || (c->GetFlag() & 0x800)) && c->GetDrawer() && c != m_pRegionMain->GetCurve(1))
          c->GetDrawer()->SetDrawStyle(CChartDrawer::EKDSTick);
      }
      RebuildAndRedraw();
      return true;
    default: return false;  // the chart base's (export, drawings, the curve actions)
  }
}

// RDW_UPDATENOW paints before the call returns, so the result of a command is on screen at once.
void CIoViewTick::RebuildAndRedraw() {
  if (m_pMerchXml) OnVDataMerchTimeSalesUpdate(m_pMerchXml, 0);
  SetDrawFlagAll(kDrawAll);
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

// A curve dropped on a region moves there; without a target region it is deleted. Either way the
// rebuild follows, as the node's indicators have changed.
void CIoViewTick::OnCurveDropped(CChartCurve* pCurve, CChartRegion* pTarget) {
  if (pTarget)
    MoveIndexToRegion(pCurve, pTarget);
  else
    DeleteCurve(pCurve);
  if (m_pMerchXml) OnVDataMerchTimeSalesUpdate(m_pMerchXml, 0);
}

// Adds a sub region (-5), deletes the picked one (-6), or steps its indicator back (-7) or on (-8)
// through the allowed names. It needs a region picked before.
LRESULT CIoViewTick::OnTabBarMessage(WPARAM wParam, LPARAM) {
  T_MerchNodeUserData* main = GetMainNode();
  if (!main || !m_pRegionPick || wParam == 0) return 0;
  const int code = int(static_cast<intptr_t>(wParam));
  if (code == -5) {
    AddDefaultSubRegion();
  } else if (code == -6) {
    DeleteSelectedSubRegion();
  } else if (code == -7 || code == -8) {
    CStringArray allowed, shown;
    if (CFormulaLib* lib = CFormulaLib::Existing())
      lib->GetAllowNames(NodeIntervalToFlag(main->m_eTimeIntervalFull) | 0x200000, allowed,
                         GetMerchReportType(m_pMerchXml) == 3 ? 1 : 2);
    GetRegionIndexNames(m_pRegionPick, shown);
    int index = 0;
    // Steps from the region's first indicator. With A, B, C allowed and B shown, -7 gives index 0
    // and -8 gives index 2; at the ends of the list nothing happens. A region without an indicator
    // gets index 0.
    if (shown.GetSize() > 0) {
      int at = -1;
      for (INT_PTR i = 0; i < allowed.GetSize(); ++i)
        if (allowed[i] == shown[0]) at = int(i);
      if (at < 0) return 0;
      index = code == -7 ? at - 1 : at + 1;
      if (index < 0 || index >= allowed.GetSize()) return 0;
    }
    // SwitchSubRegionIndex reads its index from m_aMenuNames, so the list the index was taken from
    // must be stored first.
    m_aMenuNames.Copy(allowed);
    SwitchSubRegionIndex(index);
  }
  return 0;
}

// Adds a sub region and picks an indicator for it that no other sub region shows, MACD first, then
// KDJ, then the first one left. If all are in use, the first allowed name is taken again.
bool CIoViewTick::AddDefaultSubRegion() {
  T_MerchNodeUserData* main = GetMainNode();
  if (!main || !AddSubRegion(false, true)) return false;
  CChartRegion* region = m_SubRegions[m_SubRegions.GetSize() - 1].m_pSubRegionMain;
  m_aMenuNames.RemoveAll();
  if (CFormulaLib* lib = CFormulaLib::Existing())
    lib->GetAllowNames(NodeIntervalToFlag(main->m_eTimeIntervalFull) | 0x200000, m_aMenuNames,
                       GetMerchReportType(m_pMerchXml) == 3 ? 1 : 2);
  if (m_aMenuNames.GetSize() == 0) return false;
  CStringArray rest, used;
  rest.Copy(m_aMenuNames);
  // Indicators in the main region do not count as used, so they can still be chosen for the new
  // region.
  for (INT_PTR i = 0; i < main->aIndexs.GetSize(); ++i)
    if (main->aIndexs[i] && main->aIndexs[i]->pRegion != m_pRegionMain) used.Add(main->aIndexs[i]->GetName());
  ExcludeNames(rest, used);
  CString StrName = rest.GetSize() > 0 ? rest[0] : m_aMenuNames[0];
  for (const char16_t* pick : {u"MACD", u"KDJ"})
    if (ContainsName(pick, rest)) {
      StrName = pick;
      break;
    }
  T_IndexParam* p = AddIndexToRegion(region, StrName, 1);
  if (!p) return false;
  int b = 0, e = 0;
  GetMainNodeRange(b, e);
  // Only the range of nodes now shown is calculated; the next rebuild covers later changes.
  CreateIndexCurves(this, this, region, main, p, b, e);
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) RedrawWindow();
  return true;
}

// Replaces what the picked region shows with the indicator at iIndex in m_aMenuNames. The old
// parameters and curves go before the new indicator is added, so that the region is left with the
// new one alone.
void CIoViewTick::SwitchSubRegionIndex(int iIndex) {
  auto* region = dynamic_cast<CChartRegion*>(m_pRegionPick);
  T_MerchNodeUserData* main = GetMainNode();
  if (!region || !main || iIndex < 0 || iIndex >= m_aMenuNames.GetSize()) return;
  // Runs backwards because removing an entry moves up those behind it.
  for (INT_PTR i = main->aIndexs.GetSize() - 1; i >= 0; --i)
    if (main->aIndexs[i] && main->aIndexs[i]->pRegion == region) RemoveIndexParam(main->aIndexs[i]);
  DeleteRegionCurves(region);
  T_IndexParam* p = AddIndexToRegion(region, m_aMenuNames[iIndex], 1);
  if (!p) return;
  int b = 0, e = 0;
  GetMainNodeRange(b, e);
  CreateIndexCurves(this, this, region, main, p, b, e);
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) RedrawWindow();
}

void CIoViewTick::DeleteSelectedSubRegion() {
  if (!DeletePickedSubRegionNow(false)) return;
  SetDrawFlagAll(kDrawAll);
  if (m_hWnd) Invalidate();
}

// ---- tips and the data window ----

void CIoViewTick::OnGetNodeTips(CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, CPoint pt) {
  if (!pNode || !pCurve || !pNodes) {
    m_TipWnd.Hide();
    return;
  }
  const int dec = m_pMerchXml ? m_pMerchXml->m_iSaveDec : 2;
  const CString StrTime = FormatKLineTimeText(CGmtTime(int64_t(pNode->m_iID)), 0, FALSE, FALSE);
  auto f = [&](float v) { return Float2String(v, dec, 0, 0, 0); };
  CString StrText;
  if (pCurve->GetFlag() & 0x800)
    StrText.Format(T(u"IoViewTick_1489_0", u"时: %s \n开: %s\n高: %s\n低: %s\n收: %s\n量: %s\n额: %s\n"),
                   StrTime.GetString(), f(pNode->m_fOpen).GetString(), f(pNode->m_fHigh).GetString(),
                   f(pNode->m_fLow).GetString(), f(pNode->m_fClose).GetString(),
                   Float2String(pNode->m_fVolume, 0, 1, 0, 0).GetString(),
                   Float2String(pNode->m_fAmount, 0, 1, 0, 0).GetString());
  else if (pCurve->GetFlag() & 0x200)
    StrText.Format(T(u"IoViewTick_1500_0", u"时: %s\n%s: %s\n"), StrTime.GetString(), pNodes->GetName().GetString(),
                   f(pNode->m_fClose).GetString());
  ClientToScreen(&pt);
  m_TipWnd.Show(pt, StrText, pNodes->GetName());
}

// Sets up the seven rows of the data window. If the grid window does not exist yet it leaves
// m_bDataWindowFilled false, so the callers that test the flag try again.
void CIoViewTick::FillDataWindowLabels() {
  CGridCtrlSys& g = m_GridDataWindow;
  if (!::IsWindow(g.m_hWnd)) return;
  g.SetDefCellHeight(19);
  g.SetRowCount(7);
  g.SetColumnCount(2);
  const bool future = m_pMerchXml && CReportScheme::IsFuture(m_pMerchXml);
  const CString labels[7] = {T(u"IoViewTick_405_0", u"时间"),    T(u"IoViewTick_407_0", u"价格"),
                             T(u"IoViewTick_409_0", u" 均价"),   T(u"IoViewTick_411_0", u" 涨跌"),
                             T(u"IoViewTick_413_0", u" 涨幅"),   T(u"IoViewTick_415_0", u" 成交量"),
                             future ? T(u"IoViewTick_417_0", u" 持仓量") : T(u"IoViewTick_421_0", u" 成交额")};
  for (int r = 0; r < 7; ++r) {
    g.SetItemText(r, 0, labels[r]);
    g.SetItemTextFormat(r, 0, 0x824);
    g.SetItemTextFormat(r, 1, 0x826);
    if (r > 0) {
      g.SetCellType(r, 1, RUNTIME_CLASS(CGridCellSymbol));
      // Price and average in rows 1 and 2 get no sign flags; the rows from 3 on get 4.
      if (auto* c = dynamic_cast<CGridCellSymbol*>(g.GetCell(r, 1))) c->SetSignFlags(r <= 2 ? 0 : 4);
    }
  }
  m_bDataWindowFilled = true;
  m_bDataWindowSetUp = 1;
  PlaceDataWindow();
}

// Writes one bar into the data window, setting up the labels first if needed. Row 0 is the time,
// rows 5 and 6 are written here, and the price rows are left to SetDataWindowPriceRows.
void CIoViewTick::UpdateTickDataWindow(const CKLine& Bar, float fRefer, int iDec) {
  if (!m_bDataWindowFilled) FillDataWindowLabels();
  CGridCtrlSys& g = m_GridDataWindow;
  if (!::IsWindow(g.m_hWnd)) return;
  const bool future = m_pMerchXml && CReportScheme::IsFuture(m_pMerchXml);
  CString StrDate, StrTime, s;
  FormatKLineDateTime(Bar.m_TimeCurrent, 0, StrDate, StrTime, FALSE);
  g.SetItemText(0, 1, StrDate + StrTime);
  SetDataWindowPriceRows(Bar, fRefer, iDec, GetValueTextMaxLength(0) + 1);
  Float2StringLimitMaxLength(s, Bar.m_fVolume, 0, GetValueTextMaxLength(1), 1);
  g.SetItemText(5, 1, s);
  // Futures show the open interest. For others the amount is worked out from price and volume: 200
  // at 10.5 give 2100.
  Float2StringLimitMaxLength(s, future ? Bar.m_fHold : Bar.m_fPriceClose * Bar.m_fVolume, 0, GetValueTextMaxLength(1),
                             1);
  g.SetItemText(6, 1, s);
  RevealDataWindow();
}

// Over the main region the whole bar under the cross is shown. Over another region only the price
// row changes and takes the cursor's value, if that is above zero; the other rows keep the last
// bar.
void CIoViewTick::OnCrossCursorMove(CChartRegion* pRegion, int, CNodeData* pNode, float fValue, bool bShow) {
  if (m_MerchParamArray.GetSize() == 0) return;
  if (!bShow) {
    HideDataWindow();
    return;
  }
  if (!pNode) return;
  if (pRegion == m_pRegionMain) {
    CKLine bar;
    NodeDataToKLine(*pNode, bar);
    UpdateTickDataWindow(bar, GetReferPrice(), m_pMerchXml ? m_pMerchXml->m_iSaveDec : 2);
  } else if (fValue > 0.f && ::IsWindow(m_GridDataWindow.m_hWnd)) {
    if (!m_bDataWindowFilled) FillDataWindowLabels();
    m_GridDataWindow.SetItemText(1, 1, Float2String(fValue, m_pMerchXml ? m_pMerchXml->m_iSaveDec : 2, 0, 0, 0) + u" ");
    m_GridDataWindow.RedrawWindow();
  }
}

void CIoViewTick::OnCrossCursorText(const CString& StrText, bool bShow) {
  if (!m_bDataWindowFilled) FillDataWindowLabels();
  ShowDataWindowCursorText(StrText, bShow);
}
