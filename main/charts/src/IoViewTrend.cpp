// The minute-trend view: construction, creation and its seven regions, the
// merch change, requests, timers, keys, the data window, the chart
// callbacks, the workspace element and the region layout.
#include "IoViewTrend.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "AbsCenterManager.h"
#include "ChartAttributes.h"
#include "ChartCurve.h"
#include "ChartDrawer.h"
#include "ChartRegion.h"
#include "EtcXmlConfig.h"
#include "FloatFormat.h"
#include "FormulaLib.h"
#include "GridCtrlSys.h"
#include "GridQuoteCells.h"
#include "IndexParam.h"
#include "IoViewManager.h"
#include "IoViewShare.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "Market.h"
#include "MerchKLineNode.h"
#include "MmiNewsBase.h"
#include "MmiReqPush.h"
#include "MmiReqQuote.h"
#include "NodeSequence.h"
#include "RealtimePrice.h"
#include "ReportScheme.h"
#include "StringHelper.h"
#include "UtilTool.h"
#include "ViewTables.h"

// Draws one or more days of minute prices for a main merch and any overlaid ones. A merch change
// creates or reuses the node, finds its trading day, adds the price and average curves and starts
// the timers; a forced update then sends the requests, and arriving bars or quotes come back
// through the OnVData methods, which refresh curves and titles. The shared state is m_aTrendDays,
// the newest day first and seeded from the main node's own trading day, together with
// m_iTrendDays, the number wanted. Session mode and several days exclude each other: setting the
// day count clears the session mode.
IMPLEMENT_DYNCREATE(CIoViewTrend, CIoViewChart)

// clang-format off
BEGIN_MESSAGE_MAP(CIoViewTrend, CIoViewChart)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
ON_WM_MOUSELEAVE()
ON_MESSAGE(CIoViewChart::kMsgVolColorChanged, OnVolBuySellColorChanged)
END_MESSAGE_MAP()
// clang-format on

namespace {

CString TrendText(const char16_t* key, const char16_t* def) {
  return CLanguage::GetInistance().TranslateText(key, def);
}

// The row of the registry: the trend view replaces its stand-in when the
// library loads, and becomes the default view class.
const bool g_bTrendRow = [] {
  const bool ok = SetIoViewTypeClass(33351, RUNTIME_CLASS(CIoViewTrend));
  g_pDefaultIoViewClass = RUNTIME_CLASS(CIoViewTrend);
  return ok;
}();

}  // namespace

namespace {
IEconomicTipPort* g_pEconomicTipPort = nullptr;
}
void SetEconomicTipPort(IEconomicTipPort* pPort) { g_pEconomicTipPort = pPort; }
IEconomicTipPort* GetEconomicTipPort() { return g_pEconomicTipPort; }

// The region base gets a null pointer first, and UseRegionView binds this object to it in the
// body. The destructor's CloseRegionView is the matching call.
CIoViewTrend::CIoViewTrend() : CChartRegionViewParam(nullptr) {
  m_eChartKind = ECKTrend;
  m_iAttendKinds = 10;
  m_iAxisYType = 1;
  m_bEnableRightY = 1;
  m_bWantAdvertise = 1;
  m_bOwnAdvertise = 0;
  UseRegionView(this, this);
  m_iTrendDays = 1;
}

CIoViewTrend::~CIoViewTrend() { CloseRegionView(); }

// Valid indexes are 0 and 1; any other gives null rather than an out-of-range read, so a caller
// can count up until it gets null.
const T_KeySpiritCommand* CIoViewTrend::GetKeySpiritCommand(int i) {
  return i >= 0 && i < 2 ? &g_aTrendSpiritCommands[i] : nullptr;
}

void CIoViewTrend::ResetKLineSettings() {
  m_aSavedViewState[0] = -1;  // period
  m_aSavedViewState[1] = -1;  // draw type
  m_aSavedViewState[2] = 0;   // node number
}

// ---- creation and regions ----

int CIoViewTrend::OnCreate(LPCREATESTRUCT lpcs) {
  // Returning -1 makes MFC abandon the window, so nothing below runs on a view whose base failed
  // to create.
  if (CIoViewChart::OnCreate(lpcs) == -1) return -1;
  CString StrValue;
  // Without this entry in the configuration the member keeps the value it already had; any number
  // other than 0 switches it on, and text that is not a number counts as 0.
  if (CEtcXmlConfig::Instance().ReadEtcConfig(u"IoViewTrend", u"ShowRiseFallMax", nullptr, StrValue))
    m_bShowRiseFallMax = std::atoi(qtstr::ToUtf8(StrValue).c_str()) != 0 ? 1 : 0;
  ChooseTrendIndex();
  if (m_bNoBars) return 0;  // an embedded small chart: no calendar, no buttons
  // the economic calendar is polled by the main frame, once for all views
  if (CChartFrameLink* link = CChartFrameLink::Get()) link->StartEconomicCalendarPoll();
  return 0;
}

// Keeps the current index when the merch still allows it, else falls back to the first allowed
// name. The name becomes empty when the formula library does not exist yet or allows nothing, so
// users of m_StrTrendIndexName must accept an empty string. It runs again on each merch change
// because the allowed list depends on the report type.
void CIoViewTrend::ChooseTrendIndex() {
  m_aAllowTrendIndexs.RemoveAll();
  if (CFormulaLib* lib = CFormulaLib::Existing())
    lib->GetAllowNames(0x200001, m_aAllowTrendIndexs, GetMerchReportType(m_pMerchXml) == 3 ? 1 : 2);
  for (INT_PTR i = 0; i < m_aAllowTrendIndexs.GetSize(); ++i)
    if (m_aAllowTrendIndexs[i] == m_StrTrendIndexName) return;
  m_StrTrendIndexName = m_aAllowTrendIndexs.GetSize() > 0 ? m_aAllowTrendIndexs[0] : CString();
}

void CIoViewTrend::OnDestroy() {
  ReleaseMemDC();
  CIoViewChart::OnDestroy();
  // The map is keyed by node pointers, so its entries must not outlive the nodes of this window.
  m_mapMinuteFlags.clear();
}

void CIoViewTrend::CreateRegions() {
  m_uiChartFlag |= kFlagRegionsCreated;
  UpdateGDIObject();
  CreateTrendRegions({});
}

void CIoViewTrend::InitRegions() {
  if (m_hWnd)
    if (CWnd* parent = GetParent(); parent && parent->IsKindOf(RUNTIME_CLASS(CIoViewBase))) m_bEnableRightY = 0;
  CIoViewChart::InitRegions();
  UpdateGDIObject();
}

// The area left for the regions is the client rectangle less the top bar and the bottom button
// row. Without a window it starts from the empty rectangle.
CRect CIoViewTrend::GetViewRegionRect() {
  CRect rc;
  if (m_hWnd) GetClientRect(&rc);
  // the top bar's height parts: the view manager's buttons (set by the layout restore)
  if (CIoViewChart::m_bShowTopToolBar && !m_bNoBars) {
    // the chart's own top bar when it has one, else the view manager's buttons
    int h = GetShowViewToolBar() ? GetViewToolBarHeight() : 0;
    // The taller of the two bars wins instead of their sum. With a tool bar of 23 and buttons at
    // offset 2 with height 26, the regions start 28 pixels down.
    if (!m_mapBtnGeneral.empty()) h = std::max(h, m_iTopBarOffset + m_iTopBarHeight);
    rc.top += h;
  }
  if (IsTrendButtonRowShown()) rc.bottom -= kTrendBarHeight;
  // In a very low window the bars can take more than the whole height; the clamp then gives a
  // height of 0 instead of a negative one.
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

// The base lays the regions out first; this adds the trend view's margins, grid flags and draw
// callbacks. It runs on every relayout, so the skips must be set again here rather than once at
// creation.
void CIoViewTrend::AdjustRegionLayout(bool bDelayRedraw) {
  CIoViewChart::AdjustRegionLayout(bDelayRedraw);
  if (!m_pRegionMain) return;
  // The main region and both of its axes get the same top margin, so that a price stands at the
  // same height in the plot and on the axis labels.
  m_pRegionMain->SetTopSkip(18);
  for (CChartRegion* r : {m_pRegionYLeft, m_pRegionYRight})
    if (r) r->SetTopSkip(18);
  for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
    const T_SubRegion& s = m_SubRegions[i];
    for (CChartRegion* r : {s.m_pSubRegionMain, s.m_pSubRegionYLeft, s.m_pSubRegionYRight})
      if (r) {
        r->SetViewDrawsGrid(true);
        // Just the first sub-region has this margin; as in the main region, plot and axes share it
        // to stay level.
        if (i == 0) r->SetTopSkip(20);
      }
    if (s.m_pSubRegionMain) {
      s.m_pSubRegionMain->AddDrawNotify(this, CHART_DRAW_NOTIFY_BEFORE | CHART_DRAW_NOTIFY_AFTER);
    }
    for (CChartRegion* r : {s.m_pSubRegionYLeft, s.m_pSubRegionYRight})
      if (r) r->AddDrawNotify(this, CHART_DRAW_NOTIFY_BEFORE);
  }
  // the call-auction area stands left of the curves
  const int left = IsAuctionBtnSelected() && m_pMerchXml && !m_aTrendBtns.empty() ? kAuctionAreaWidth : 0;
  // The same left margin goes to the main region and to each sub-region, otherwise a minute would
  // stand at different x positions in the price and the volume plots. It returns to 0 when the
  // auction button is off, the merch is missing or there are no buttons.
  m_pRegionMain->SetLeftSkip(left);
  for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
    if (m_SubRegions[i].m_pSubRegionMain) m_SubRegions[i].m_pSubRegionMain->SetLeftSkip(left);
}

// Rebuilds the sub-regions from the ratios read by FromXmlChildren, or makes a single default one.
// The saved ratios are used once: the list is emptied and m_bRestoreLayout cleared, so a later
// call keeps the regions that exist.
void CIoViewTrend::RestoreRegionLayout() {
  const bool bHasTopButtons = m_pIoViewManager && m_pIoViewManager->HasTopBarButtons();
  SetViewToolBarHeight(bHasTopButtons ? 23 : 0);
  BShowViewToolBar(bHasTopButtons, false);
  // The first adjustment settles the client height before ratios are turned into pixels. A ratio
  // of 0.25 in a height of 401 gives 100.25, stored as 100.
  if (m_bRestoreLayout) {
    AdjustRegionLayout(false);
    m_aStoredRegionHeights.RemoveAll();
    m_aStoredRegionRatios.RemoveAll();
    m_aStoredIndexNames.RemoveAll();
    m_aStoredIndexRegions.RemoveAll();
    const int h = GetClientHeightForLayout();
    for (INT_PTR i = 0; i < m_aRegionHeightRatios.GetSize(); ++i) {
      // the height rounded (cut from the ratio, a region lost a pixel at each save and opening)
      m_aStoredRegionHeights.Add(std::lround(m_aRegionHeightRatios[i] * h));
      m_aStoredRegionRatios.Add(0.0);
      m_aStoredIndexRegions.Add(static_cast<long>(i + 1));
    }
    // AddSubRegion takes its heights from the stored lists, so they must be filled before this
    // loop and are emptied after it, lest a region added later by the user pick up an old height.
    for (INT_PTR i = 0; i < m_aRegionHeightRatios.GetSize(); ++i) AddSubRegion(true, true);
    m_aStoredRegionHeights.RemoveAll();
    m_aStoredRegionRatios.RemoveAll();
    m_aStoredIndexRegions.RemoveAll();
    m_aRegionHeightRatios.RemoveAll();
  }
  // Covers both a view with no saved layout and a saved layout that held no usable ratio, so there
  // is a first sub-region for the volume index below.
  if (m_SubRegions.GetSize() == 0) AddSubRegion(false, false);
  AdjustRegionLayout(false);
  if (m_pRegionMain) m_pRegionMain->NestSizeAll();
  CRegion* first = m_SubRegions.GetSize() > 0 ? m_SubRegions[0].m_pSubRegionMain : nullptr;
  if (first) AddIndexNowOrLater(first, u"VOLFS", m_pMerchXml && GetMainNode());
  // With no merch yet there is nothing to apply; the timer keeps firing every 20 ms until merch,
  // region and main node all exist, and OnTimer then stops it.
  if (!m_pMerchXml && m_hWnd) SetTimer(kTimerApplyMode, 20, nullptr);
  m_bRestoreLayout = false;
  m_bFirstLayoutPending = 0;
  OnVDataForceUpdate();
}

// ---- the merch ----

bool CIoViewTrend::FindTradingDay(CMerch* pMerch, const CGmtTime& Time, CMarketIOCTimeInfo& Info) {
  if (!pMerch || !pMerch->m_pMarket) return false;
  if (m_bHistoryTrend) return pMerch->m_pMarket->GetSpecialTradingDayTime(m_TimeHistory, Info, *pMerch) != 0;
  return pMerch->m_pMarket->GetRecentTradingDay(Time, Info, *pMerch) != 0;
}

// The server's clock decides which trading day and session is current, so a wrong clock on the PC
// does not shift the chart. The local value serves until there is a center manager.
CGmtTime CIoViewTrend::GetServerTimeNow() {
  return m_pCenterManager ? m_pCenterManager->GetServerTime() : CGmtTime::GetTickCount();
}

void CIoViewTrend::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // Choosing the merch already shown returns here, before the copied map is cleared, so it costs
  // no reload and loses no marks.
  if (pMerch == m_pMerchXml || !CheckMerchInList(pMerch)) return;
  m_mapLandMineCopy.clear();
  if (pMerch) {
    CIoViewChart::OnVDataMerchChanged(iMarketId, StrMerchCode, pMerch);
    // The base call is what sets m_pMerchXml. If it ended up with another merch, going on would
    // build a node for one the view does not show.
    if (!m_pCenterManager || m_pMerchXml != pMerch) return;
    bool bReused = false;
    T_MerchNodeUserData* pNode = AddMerchNodeData(pMerch, true, bReused);
    if (!pNode) return;
    pNode->m_pMerchNode = pMerch;
    pNode->m_eTimeIntervalFull = pNode->m_eTimeIntervalCompare = ENTIMinute;
    // A reused node has the same address as before, so flags kept under that pointer would belong
    // to the earlier merch.
    m_mapMinuteFlags.erase(pNode);
    CMarketIOCTimeInfo Info;
    pNode->m_TrendTradingDayInfo.Clear();
    // The day info was cleared first, so when no trading day is found IsInit stays false and the
    // day list remains empty. The request methods test for that state.
    if (FindTradingDay(pMerch, GetServerTimeNow(), Info)) {
      pNode->m_TrendTradingDayInfo.SetAndRecalc(pMerch, Info);
    }
    if (m_pRegionMain) m_pRegionMain->SetTitle(CString());  // the price line names the merch
    m_aTrendDays.RemoveAll();
    if (pNode->m_TrendTradingDayInfo.IsInit()) m_aTrendDays.Add(pNode->m_TrendTradingDayInfo.m_MarketIOCTime);
    // The data window may already stand with the label of the previous merch; its last row shows
    // the open interest for futures and the amount for the rest.
    if (m_pLastLabelCell)
      m_pLastLabelCell->SetText(CReportScheme::IsFuture(pMerch) ? TrendText(u"IoViewTrend_690_0", u" 持仓量")
                                                                : TrendText(u"IoViewTrend_694_0", u" 成交额"));
    ShownNodesOf(pNode);
    // A reused node still has its curves, so adding them again would draw each line twice. The
    // sequence of average nodes is created once and bound to the current node.
    if (m_pRegionMain && !bReused) {
      AddPriceCurve(m_pRegionMain, 0x220403, TrendText(u"IoViewTrend_88_0", u" 分时走势"), CChartDrawer::EKDSTrendPrice,
                    pNode->m_pKLinesShow);
      CChartCurve* avg = AddPriceCurve(m_pRegionMain, 0x300400, TrendText(u"IoViewTrend_89_0", u"均线"),
                                       CChartDrawer::EKDSAvgPrice, nullptr);
      if (!m_pAvgNodes) m_pAvgNodes = CreateNodes();
      m_pAvgNodes->SetUserData(pNode);
      m_pAvgNodes->SetName(TrendText(u"IoViewTrend_89_0", u"均线"));
      avg->AttatchNodes(m_pAvgNodes);
    }
    AddPendingIndex();
    ChooseTrendIndex();
    UpdateTrendTitle();
    BuildTrendButtons();
    UpdateAuctionToolButton();
    UpdateLeadLineVisibility();
    ApplyTrendMode(false);
    // Fills the curves from the bars the merch already holds, so that something can be drawn
    // before any reply comes in.
    OnVDataMerchKLineUpdate(pMerch, 0);
    m_mapLandMineCopy = pMerch->m_mapLandMine;
    // The intervals are one minute, two minutes and ten minutes. Setting a timer whose id is
    // running replaces it, so a merch change restarts the intervals and brings back the special
    // data timer if OnTimer had stopped it. A history day gets no ten-minute refresh.
    if (m_hWnd) {
      KillTimer(kTimerMinuteUpdate);
      SetTimer(kTimerMinuteUpdate, 60000, nullptr);
      SetTimer(kTimerSpecialData, 120000, nullptr);
      if (!m_bHistoryTrend) SetTimer(kTimerLandMine, 600000, nullptr);
    }
    UpdateMerchTitle(pNode);
    AdjustRegionLayout(false);
    if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
    if (m_hWnd) PostMessage(WM_PAINT, 0, 0);
  }
  // The first view that finds no owner takes the advertisement; later views leave it alone.
  // OnIoViewActive shows it just in the view that holds the flag.
  if (CChartFrameLink* link = CChartFrameLink::Get(); link && m_bWantAdvertise && !link->GetAdvertiseOwner()) {
    link->SetAdvertiseOwner(this);
    m_bOwnAdvertise = 1;
  }
}

// The main merch is titled by its name alone. An overlaid one also shows its last price and an
// arrow against the reference price, or a plain overlay mark while reference or quote is missing.
void CIoViewTrend::UpdateMerchTitle(T_MerchNodeUserData* pNode) {
  if (!pNode || !pNode->m_pMerchNode || !pNode->m_pKLinesShow) return;
  CMerch* m = pNode->m_pMerchNode;
  const CString StrName = CUtilTool::GetInistance().GetMerchNameUseLanguage(*m);
  if (pNode->IsMainNode()) {
    pNode->m_pKLinesShow->SetName(StrName);
    return;
  }
  const float refer = pNode->m_TrendTradingDayInfo.GetPrevReferPrice();
  if (refer != 0.f && m->m_pRealtimePrice) {
    const float last = m->m_pRealtimePrice->m_fPriceNew;
    const CString arrow = refer > last ? u"▼" : refer < last ? u"▲" : u"";
    CString StrFormat, StrText;
    // The text is built in two passes: the first writes the decimals into a format, the second
    // fills in the price. With 2 decimals, a reference of 10.00 and a last price of 10.25, the
    // first gives "[name %0.2f▲]" and the second "[name 10.25▲]". An unchanged price has no arrow.
    StrFormat.Format(u"[%s %%0.%df%s]", StrName.GetString(), m->m_iSaveDec, arrow.GetString());
    StrText.Format(StrFormat, double(last));
    pNode->m_pKLinesShow->SetName(StrText);
  } else {
    pNode->m_pKLinesShow->SetName(u"[" + StrName + TrendText(u"IoViewTrend_886_1", u" 叠加] "));
  }
}

// Sends the quote, day bars and minute bars for the main merch and the overlaid ones, while the
// land mine request goes out for the main one alone and once its trading day is known.
void CIoViewTrend::RequestViewData() {
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p) continue;
    CMerch* m = p->m_pMerchNode;
    if (!m) return;
    RequestQuoteAndBars(m, p, p->m_TrendTradingDayInfo);
    if (p->IsMainNode() && p->m_TrendTradingDayInfo.IsInit()) SendLandMineRequest();
  }
  RequestSpecialData();
  RequestMinuteBS();
}

// The day bars are asked for before the minutes because the list of earlier days is read from
// them. On a first request they may not have arrived, so the list can stay at one day until
// RequestMultiDayHistory lengthens it.
void CIoViewTrend::RequestQuoteAndBars(CMerch* pMerch, T_MerchNodeUserData* pNode, const CTrendTradingDayInfo& Day) {
  CMmiReqRealtimePrice price;
  price.m_iMarketId = pMerch->m_iMarketId;
  price.m_StrMerchCode = pMerch->m_StrMerchCode;
  DoRequestViewData(&price);
  if (m_iTrendDays < 1) m_iTrendDays = 1;
  CMmiReqMerchKLine days;
  days.m_iMarketId = pMerch->m_iMarketId;
  days.m_StrMerchCode = pMerch->m_StrMerchCode;
  days.m_eKLineType = EKTBDay;
  days.m_eReqTimeType = ERTYCountBefore;
  const int64_t close = Day.m_MarketIOCTime.m_TimeClose.m_time.GetTime();
  // Cuts the closing time back to 00:00:00 of its day, since day bars are asked for by date. A
  // close at 15:00 loses 54000 seconds.
  days.m_TimeSpecify = CGmtTime(close - close % 86400);
  // One bar more than the days shown: a view of 5 days asks for 6 bars.
  days.m_iCount = m_iTrendDays + 1;
  DoRequestViewData(&days);
  RequestNodeMinuteKLines(pNode);
}

void CIoViewTrend::SendLandMineRequest() {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || !p->m_pMerchNode || !p->m_TrendTradingDayInfo.IsInit() || !m_pCenterManager) return;
  CMmiNewsReqLandMine req;
  req.m_iMarketId = p->m_pMerchNode->m_iMarketId;
  req.m_StrMerchCode = p->m_pMerchNode->m_StrMerchCode;
  req.m_iInfoIndex = 4;
  req.m_iCount = 200;
  req.m_iTimeType = 2;
  // One second past the end of the trading day, of which just the date is used. If the day ends on
  // the 5th at 23:59:59, the text reads the 6th at 00:00:00, so that the whole 5th lies before it.
  const CGmtTime next(p->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeEnd.m_time.GetTime() + 1);
  req.m_StrTime0.Format(u"%04d-%02d-%02d 00:00:00", next.GetYear(), next.GetMonth(), next.GetDay());
  m_pCenterManager->RequestNews(&req, -1);
}

bool CIoViewTrend::IsInTradingSession(CMerch* pMerch, const CGmtTime& Now) {
  if (!pMerch || !pMerch->m_pMarket) return false;
  // hour and minute only; a session past midnight (close before open) holds
  // the minutes from its open to the end of the day and from midnight on
  const int hm = Now.GetHour() * 60 + Now.GetMinute();
  for (const T_OpenCloseTime& s : pMerch->m_pMarket->m_MarketInfo.m_aOCTimes) {
    // the market keeps the last trading minute; the closing minute counts too
    const int open = ((s.m_iTimeOpen % 1440) + 1440) % 1440, close = ((s.m_iTimeClose + 1) % 1440 + 1440) % 1440;
    // With an open of 1260 and a close of 150 the second branch applies: 22:00 (1320) and 01:00
    // (60) are inside, 10:00 (600) is not. Both ends count as inside.
    if (open <= close ? (hm >= open && hm <= close) : (hm >= open || hm <= close)) return true;
  }
  return false;
}

bool CIoViewTrend::IsInTradingSession(CMerch* pMerch) { return IsInTradingSession(pMerch, GetServerTimeNow()); }

void CIoViewTrend::OnTimer(UINT_PTR nIDEvent) {
  T_MerchNodeUserData* main = GetMainNode();
  switch (nIDEvent) {
    case kTimerMinuteUpdate:
      // Runs the update once a minute even if no bar came in, since the minute that has just
      // passed may need drawing too. Outside the sessions nothing changes, so it is skipped.
      if (main && m_pCenterManager && IsInTradingSession(main->m_pMerchNode))
        OnVDataMerchKLineUpdate(main->m_pMerchNode, 0);
      break;
    case kTimerApplyMode:
      if (m_pMerchXml && m_pRegionMain && main) KillTimer(kTimerApplyMode);
      break;
    case kTimerSpecialData:
      // The registration is repeated during trading time until it reports that nothing is left to
      // do; outside trading time the timer just waits.
      if (m_pMerchXml && IsMerchInTradingTime(m_pMerchXml, true) && !RegisterSpecialPush())
        KillTimer(kTimerSpecialData);
      break;
    case kTimerLandMine:
      if (!m_bHistoryTrend && main && main->m_pMerchNode && main->m_TrendTradingDayInfo.IsInit() &&
          IsMerchInTradingTime(main->m_pMerchNode, true))
        SendLandMineRequest();
      break;
    case kTimerMinuteBS:
      if (main && main->m_pMerchNode && IsShowVolBuySellColor() && IsMerchInTradingTime(main->m_pMerchNode, true)) {
        CMmiReqAddPushMinuteBS req;
        req.m_iMarketId = main->m_pMerchNode->m_iMarketId;
        req.m_StrMerchCode = main->m_pMerchNode->m_StrMerchCode;
        DoRequestViewData(&req);
      }
      break;
    default: break;
  }
  // The base sees every timer event, including those handled above, because its own timers arrive
  // through the same method.
  CIoViewChart::OnTimer(nIDEvent);
}

// Checks whether the trading day shown is still the current one before asking for data again. This
// is how a view left open overnight moves to the new day.
void CIoViewTrend::OnVDataForceUpdate() {
  if (!m_pRegionMain) return;
  if (T_MerchNodeUserData* p = GetMainNode(); p && p->m_pMerchNode) {
    const CGmtTime start = p->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeInit.m_time;
    // The day covers 86400 seconds with both ends included: from an initialisation at 00:00:00 it
    // runs to 23:59:59, and a time one second later makes the view look up the day again.
    const CGmtTime end(start.GetTime() + 86399);
    const CGmtTime now = m_bHistoryTrend ? m_TimeHistory : GetServerTimeNow();
    if (!p->m_TrendTradingDayInfo.IsInit() || now.GetTime() < start.GetTime() || now.GetTime() > end.GetTime()) {
      // The bars of the old day go before the new day is set, so the two are not mixed in one
      // curve. If no day is found the old day info stays, and the next forced update tries again.
      ClearMerchNodeData(true);
      CMarketIOCTimeInfo Info;
      if (FindTradingDay(p->m_pMerchNode, now, Info)) {
        p->m_TrendTradingDayInfo.Set(p->m_pMerchNode, Info);
        p->m_TrendTradingDayInfo.RecalcPrice(p->m_pMerchNode);
      }
      m_aTrendDays.RemoveAll();
      if (p->m_TrendTradingDayInfo.IsInit()) m_aTrendDays.Add(p->m_TrendTradingDayInfo.m_MarketIOCTime);
      OnVDataMerchKLineUpdate(p->m_pMerchNode, 0);
    }
  }
  CIoViewBase::OnVDataForceUpdate();
  RequestViewData();
  m_pRegionMain->SetDrawFlag(kDrawAll);
  DelayRedraw();
}

void CIoViewTrend::OnVDataMerchKLineUpdate(CMerch* pMerch, int) {
  if (!pMerch) return;
  // The loop does not stop at the first match, because the same merch can be the main one and an
  // overlay as well.
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p || p->m_pMerchNode != pMerch) continue;
    UpdateMerchTitle(p);
    if (p->IsMainNode()) {
      if (UpdateMainMerchTrend(p)) DelayRedraw();
      UpdateSpecialCurves();
    } else if (UpdateSubMerchTrend(p)) {
      DelayRedraw();
    }
  }
}

void CIoViewTrend::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p || p->m_pMerchNode != pMerch) continue;
    // The reference price is the base of the percent axis and the colours, so a change in it calls
    // for a redraw even if no bar has changed.
    const float before = p->m_TrendTradingDayInfo.GetPrevReferPrice();
    p->m_TrendTradingDayInfo.RecalcPrice(pMerch);
    if (p->m_TrendTradingDayInfo.GetPrevReferPrice() != before) DelayRedraw();
    UpdateMerchTitle(p);
    // In minutes without trades no bar arrives, so the quote drives the bar update here when flat
    // minutes have to be filled.
    if (p->IsMainNode() && NeedFlatMinutes()) OnVDataMerchKLineUpdate(pMerch, 0);
  }
  UpdateLatestPrice(pMerch);
}

void CIoViewTrend::OnFormulaChanged(int iKind, const CString& StrName) {
  CIoViewChart::OnFormulaChanged(iKind, StrName);
  if (m_pMerchXml) OnVDataMerchKLineUpdate(m_pMerchXml, 0);
  // The trend index is chosen again when the kind is 1 or the changed formula is the one in use;
  // it may no longer be among the allowed names.
  if (iKind == 1 || StrName == m_StrTrendIndexName) ChooseTrendIndex();
}

void CIoViewTrend::OnIoViewActive() {
  CIoViewChart::OnIoViewActive();
  m_bViewShown = 1;
  if (m_bOwnAdvertise) ShowAdvertiseDlg();
}

void CIoViewTrend::OnIoViewDeactive() { CIoViewChart::OnIoViewDeactive(); }

// ---- history, days and session mode ----

void CIoViewTrend::SetHistoryDay(const CGmtTime& Day) {
  m_bHistoryTrend = 1;
  m_TimeHistory = Day;
  T_MerchNodeUserData* p = GetMainNode();
  if (!m_pMerchXml || !p || !m_pMerchXml->m_pMarket) return;
  CMarketIOCTimeInfo Info;
  if (m_pMerchXml->m_pMarket->GetSpecialTradingDayTime(Day, Info, *m_pMerchXml)) {
    p->m_TrendTradingDayInfo.Set(m_pMerchXml, Info);
    p->m_TrendTradingDayInfo.RecalcPrice(m_pMerchXml);
  }
}

CString CIoViewTrend::GetHistoryTitle(const CGmtTime& Day) {
  static const char16_t* const kKeys[] = {u"IoViewTrend_3661_0", u"IoViewTrend_3663_0", u"IoViewTrend_3665_0",
                                          u"IoViewTrend_3667_0", u"IoViewTrend_3669_0", u"IoViewTrend_3671_0",
                                          u"IoViewTrend_3673_0"};
  static const char16_t* const kDays[] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
  // The days count from 1 for Sunday, so a 4 becomes index 3 and reads 三, Wednesday. The clamp
  // keeps an invalid date from reading past the tables.
  const int w = std::clamp(Day.GetDayOfWeek(), 1, 7) - 1;
  T_MerchNodeUserData* p = GetMainNode();
  const CString StrName =
      p && p->m_pMerchNode ? CUtilTool::GetInistance().GetMerchNameUseLanguage(*p->m_pMerchNode) : CString();
  CString StrTitle;
  StrTitle.Format(
      TrendText(u"IoViewTrend_3678_0", u"历史分时: %s(%s) %d年%d月%d日 星期%s  PageUp/Down键查看前后一天分时"),
      StrName.GetString(), m_StrMerchCodeXml.GetString(), Day.GetYear(), Day.GetMonth(), Day.GetDay(),
      TrendText(kKeys[w], kDays[w]).GetString());
  return StrTitle;
}

// A count out of range is ignored and leaves all state as it was. With bResetList the list shrinks
// to the main node's own day, and the request that follows extends it again; without it the days
// already found are kept.
void CIoViewTrend::SetTrendDays(int iDays, bool bResetList, bool bRequest) {
  if (iDays < 1 || iDays > kMaxTrendDays) return;
  m_iTrendDays = iDays;
  m_iSessionMode = 0;
  T_MerchNodeUserData* p = GetMainNode();
  if (bResetList) {
    m_aTrendDays.RemoveAll();
    if (p && p->m_TrendTradingDayInfo.IsInit()) m_aTrendDays.Add(p->m_TrendTradingDayInfo.m_MarketIOCTime);
  } else if (iDays < m_aTrendDays.GetSize()) {
    // The list runs from the newest day to the oldest, so cutting its end drops the oldest days.
    // Going from 5 to 3 keeps the node's own day and the two before it.
    m_aTrendDays.SetSize(iDays);
  } else if (m_aTrendDays.GetSize() == 0 && p && p->m_TrendTradingDayInfo.IsInit()) {
    m_aTrendDays.Add(p->m_TrendTradingDayInfo.m_MarketIOCTime);
  }
  if (bRequest) RequestViewData();
  UpdateTrendTitle();
  if (m_pMerchXml) OnVDataMerchKLineUpdate(m_pMerchXml, 0);
}

bool CIoViewTrend::HasMainMerch() {
  T_MerchNodeUserData* p = GetMainNode();
  return p && p->m_pMerchNode;
}

void CIoViewTrend::SetSessionMode(bool bOn) {
  const int before = m_iSessionMode;
  if (bOn && HasMainMerch()) {
    // The call sets m_iSessionMode to 0, so the mode must be switched on after it and not before.
    // It also brings the view back to one day, the only span a session fits in.
    SetTrendDays(1, true, false);
    m_iSessionMode = 1;
  } else {
    m_iSessionMode = 0;
  }
  // Without a main merch the mode cannot be switched on, so a request to do so from the off state
  // ends here without a redraw.
  if (before == m_iSessionMode) return;
  UpdateTrendTitle();
  if (m_pMerchXml) OnVDataMerchKLineUpdate(m_pMerchXml, 0);
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) Invalidate();
}

void CIoViewTrend::UpdateTrendTitle() {
  if (!m_pRegionMain || !m_pMerchXml) return;
  // the price line's own title names the merch: the region's says what is shown
  const CString StrName;
  CGmtTime open, close;
  CString StrTitle;
  if (m_iSessionMode && GetCurrentSessionRange(open, close)) {
    StrTitle.Format(TrendText(u"IoViewTrend_6628_0", u"%s 【时间段 %02d:%02d--%02d:%02d】"), StrName.GetString(),
                    open.GetHour(), open.GetMinute(), close.GetHour(), close.GetMinute());
  } else if (m_aTrendDays.GetSize() > 1) {
    StrTitle.Format(u"%s【最近%d日分时】", StrName.GetString(), int(m_aTrendDays.GetSize()));
  } else {
    StrTitle = StrName;
  }
  StrTitle.TrimLeft();
  m_pRegionMain->SetTitle(StrTitle);
}

// Walks the day bars from index k down to lower and appends the trading day of each, moving pBegin
// back to the start of the last day added. The caller must have put the newest day in the list
// first: nothing is added to an empty one. A day the market cannot resolve is skipped, so the
// result may be shorter than asked for.
void CIoViewTrend::ExtendDayList(CMerch* pMerch, int k, int lower, CGmtTime* pBegin) {
  long index = -1;
  CMerchKLineNode* days = nullptr;
  if (!pMerch->FindMerchKLineNode(EKTBDay, index, days) || !days) return;
  for (int j = k; j >= lower && j < days->m_KLines.GetSize(); --j) {
    CMarketIOCTimeInfo Info;
    if (!pMerch->m_pMarket->GetSpecialTradingDayTime(days->m_KLines[j].m_TimeCurrent, Info, *pMerch)) continue;
    if (m_aTrendDays.GetSize() == 0) continue;
    // A day must open earlier than the last one in the list. This keeps the order from newest to
    // oldest and stops a day from being entered twice.
    if (m_aTrendDays[m_aTrendDays.GetSize() - 1].m_TimeOpen.m_time.GetTime() <= Info.m_TimeOpen.m_time.GetTime())
      continue;
    if (pBegin) *pBegin = Info.m_TimeInit.m_time;
    m_aTrendDays.Add(Info);
  }
}

// The index of the last day bar before the node's own day (-1 when none).
static int LastDayBarBefore(CMerch* pMerch, const CMarketIOCTimeInfo& Day) {
  long index = -1;
  CMerchKLineNode* days = nullptr;
  if (!pMerch->FindMerchKLineNode(EKTBDay, index, days) || !days) return -1;
  const long i = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(days->m_KLines, Day.m_TimeClose.m_time);
  if (i < 0) return -1;
  const int64_t dayStart = Day.m_TimeClose.m_time.GetTime() - Day.m_TimeClose.m_time.GetTime() % 86400;
  return days->m_KLines[i].m_TimeCurrent.GetTime() < dayStart ? int(i) : int(i) - 1;
}

// Lengthens the day list once more day bars are held, and asks for minutes only if it grew. That
// test, with the one for a full list, keeps repeated calls from sending the same request over and
// over.
void CIoViewTrend::RequestMultiDayHistory() {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || !p->m_pMerchNode || !p->m_pMerchNode->m_pMarket || m_iTrendDays < 2 ||
      m_aTrendDays.GetSize() == m_iTrendDays || !p->m_TrendTradingDayInfo.IsInit())
    return;
  CMerch* m = p->m_pMerchNode;
  CGmtTime begin = p->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeInit.m_time;
  const CGmtTime end = p->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeEnd.m_time;
  const int k = LastDayBarBefore(m, p->m_TrendTradingDayInfo.m_MarketIOCTime);
  if (k < 0) return;
  // With k = 100 and 5 days wanted, lower is 97. A list of 1 day gives upper = 101, so bars 100 to
  // 97 are tried and make 5 days; a list of 3 gives upper = 99, so just 98 and 97 are left.
  const int lower = std::max(0, k - m_iTrendDays + 2);
  const int upper = k + 2 - int(m_aTrendDays.GetSize());
  if (lower >= upper) return;
  const INT_PTR before = m_aTrendDays.GetSize();
  ExtendDayList(m, std::min(upper - 1, k), lower, &begin);
  if (m_aTrendDays.GetSize() == before) return;
  CMmiReqMerchKLine req;
  req.m_iMarketId = m->m_iMarketId;
  req.m_StrMerchCode = m->m_StrMerchCode;
  req.m_eKLineType = EKTBMinute;
  req.m_eReqTimeType = ERTYTimeRange;
  // The range reaches from the start of the oldest day in the list to the end of the newest, so
  // one request covers the whole span.
  req.m_TimeStart = CGmtTime(m_aTrendDays[m_aTrendDays.GetSize() - 1].m_TimeInit.m_time);
  req.m_TimeEnd = end;
  DoRequestViewData(&req, true);
  UpdateTrendTitle();
  // The overlaid merches take their span from the chart, which has just become longer, so their
  // minutes have to be asked for again.
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
    if (m_MerchParamArray[i] && !m_MerchParamArray[i]->IsMainNode()) RequestNodeMinuteKLines(m_MerchParamArray[i]);
}

// For the main node this also rebuilds m_aTrendDays from scratch, so the list always matches the
// range being asked for. An overlaid node never touches the list; it uses the time range of the
// trend, and sends nothing while there is none.
void CIoViewTrend::RequestNodeMinuteKLines(T_MerchNodeUserData* pNode) {
  if (!pNode || !pNode->m_pMerchNode || m_MerchParamArray.GetSize() == 0) return;
  CMerch* m = pNode->m_pMerchNode;
  CGmtTime begin, end;
  if (pNode->IsMainNode()) {
    if (!pNode->m_TrendTradingDayInfo.IsInit()) return;
    m_aTrendDays.RemoveAll();
    m_aTrendDays.Add(pNode->m_TrendTradingDayInfo.m_MarketIOCTime);
    begin = pNode->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeInit.m_time;
    end = pNode->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeEnd.m_time;
    if (m_iTrendDays >= 2 && m->m_pMarket) {
      const int k = LastDayBarBefore(m, pNode->m_TrendTradingDayInfo.m_MarketIOCTime);
      if (k >= 0) ExtendDayList(m, k, std::max(0, k - m_iTrendDays + 2), &begin);
      UpdateTrendTitle();
    }
  } else if (!GetTrendTimeRange(begin, end)) {
    return;
  }
  CMmiReqMerchKLine req;
  req.m_iMarketId = m->m_iMarketId;
  req.m_StrMerchCode = m->m_StrMerchCode;
  req.m_eKLineType = EKTBMinute;
  req.m_eReqTimeType = ERTYTimeRange;
  req.m_TimeStart = begin;
  req.m_TimeEnd = end;
  DoRequestViewData(&req);
}

// ---- keys ----

void CIoViewTrend::MoveCrossTo(int iTarget) {
  if (!m_pRegionMain) return;
  m_pRegionMain->FlyCrossToNode(iTarget);
  UpdateIndexValuesAtCursor();
  if (m_hWnd) Invalidate(FALSE);
}

// The count comes from the curve that the region's cross follows; a missing region, curve or node
// sequence gives 0, which turns the cursor keys into no-ops.
static int TrendNodeCount(CChartRegion* pRegion) {
  CChartCurve* dep = pRegion ? pRegion->GetDependentCurve() : nullptr;
  return dep && dep->GetNodes() ? dep->GetNodes()->GetSize() : 0;
}

void CIoViewTrend::OnKeyHome() {
  if (TrendNodeCount(m_pRegionMain) > 0) MoveCrossTo(0);
}

void CIoViewTrend::OnKeyEnd() {
  if (const int n = TrendNodeCount(m_pRegionMain); n > 0) MoveCrossTo(n - 1);
}

void CIoViewTrend::OnKeyLeft() {
  const int n = TrendNodeCount(m_pRegionMain);
  if (n <= 0) return;
  const int cur = m_pRegionMain->IsActiveCross() ? m_pRegionMain->GetCrossNodePos() : -1;
  // Wraps round: from the first node, or with no active cross, it goes to the last. With 240
  // nodes, position 10 leads to 9 and position 0 to 239.
  MoveCrossTo(cur > 0 && cur <= n - 1 ? cur - 1 : n - 1);
}

void CIoViewTrend::OnKeyRight() {
  const int n = TrendNodeCount(m_pRegionMain);
  if (n <= 0) return;
  const int cur = m_pRegionMain->IsActiveCross() ? m_pRegionMain->GetCrossNodePos() : -1;
  // The mirror of the left key: with no active cross it starts at node 0, and from the last node
  // it returns there.
  MoveCrossTo(cur >= 0 && cur < n - 1 ? cur + 1 : 0);
}

// The limit for the keys is applied before the call, so at the maximum the key reloads the same
// number of days instead of being rejected.
void CIoViewTrend::OnKeyUp() { SetTrendDays(std::min(GetTrendDays() + 1, kMaxKeyTrendDays), true, true); }

void CIoViewTrend::OnKeyDown() { SetTrendDays(std::max(GetTrendDays() - 1, 1), true, true); }

BOOL CIoViewTrend::PreTranslateMessage(MSG* pMsg) {
  // Alt with a digit arrives as WM_SYSCHAR. The digits 1 to 9 give that many days and 0 stands for
  // 10. Returning TRUE keeps the key from going on to the menu handling.
  if (pMsg->message == WM_SYSCHAR && pMsg->wParam >= '0' && pMsg->wParam <= '9') {
    m_iSessionMode = 0;
    SetTrendDays(pMsg->wParam == '0' ? 10 : int(pMsg->wParam - '0'), false, true);
    return TRUE;
  }
  if (pMsg->message == WM_SYSCHAR && pMsg->wParam == '-') {
    // A history day has no session mode, but the key is swallowed all the same.
    if (!m_bHistoryTrend) SetSessionMode(!m_iSessionMode);
    return TRUE;
  }
  if (pMsg->message == WM_KEYDOWN) {
    const bool bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    if (bCtrl && pMsg->wParam == VK_UP) {
      // Unlike the plain key methods, these two keep the day list and do nothing at the limits, so
      // no needless request goes out.
      if (m_iTrendDays < kMaxKeyTrendDays) {
        m_iSessionMode = 0;
        SetTrendDays(m_iTrendDays + 1, false, true);
      }
      return TRUE;
    }
    if (bCtrl && pMsg->wParam == VK_DOWN) {
      if (m_iTrendDays > 1) {
        m_iSessionMode = 0;
        SetTrendDays(m_iTrendDays - 1, false, true);
      }
      return TRUE;
    }
    if (pMsg->wParam == VK_F8) {
      PostMessage(WM_COMMAND, 46058, 0);
      return TRUE;
    }
    if (pMsg->wParam == VK_OEM_1) {
      float rise = 0.f, fall = 0.f;
      // Both prices are thrown away; the call is a test that there is something to show before the
      // command is posted.
      if (CalcRiseFallMaxPrice(rise, fall)) PostMessage(WM_COMMAND, 46007, 0);
      return TRUE;
    }
  }
  return CIoViewChart::PreTranslateMessage(pMsg);
}

// ---- data window and tips ----

void CIoViewTrend::InitDataWindow() {
  // Runs once, and not before the grid has a window. It may therefore be called ahead of any use,
  // as the update and cursor text methods do.
  if (m_bDataWindowInited || !::IsWindow(m_GridDataWindow.m_hWnd)) return;
  m_bDataWindowInited = true;
  CGridCtrlSys& g = m_GridDataWindow;
  g.SetDefCellHeight(19);
  g.SetRowCount(7);
  g.SetColumnCount(2);
  const bool future = m_pMerchXml && CReportScheme::IsFuture(m_pMerchXml);
  const CString labels[7] = {
      TrendText(u"IoViewTrend_247_0", u" 时间"),
      TrendText(u"IoViewTrend_248_0", u" 价格"),
      TrendText(u"IoViewTrend_253_0", u" 均价"),
      TrendText(u"IoViewTrend_258_0", u" 涨跌"),
      TrendText(u"IoViewTrend_263_0", u" 涨幅"),
      TrendText(u"IoViewTrend_268_0", u" 成交量"),
      m_pMerchXml ? (future ? TrendText(u"IoViewTrend_279_0", u" 持仓") : TrendText(u"IoViewTrend_283_0", u" 成交额"))
                  : TrendText(u"IoViewTrend_273_0", u" 成交额")};
  for (int r = 0; r < 7; ++r) {
    g.SetItemText(r, 0, labels[r]);
    g.SetItemTextFormat(r, 0, 0x824);
    if (r > 0) {
      g.SetCellType(r, 1, RUNTIME_CLASS(CGridCellSymbol));
      if (auto* c = dynamic_cast<CGridCellSymbol*>(g.GetCell(r, 1))) c->SetSignFlags(r <= 2 ? 0 : 4);
    }
    g.SetItemTextFormat(r, 1, 0x826);
  }
  // Kept so that a merch change can swap this label between open interest and amount without
  // building the grid again.
  m_pLastLabelCell = g.GetCell(6, 0);
  m_bDataWindowSetUp = 1;
  PlaceDataWindow();
}

void CIoViewTrend::UpdateDataWindow(const CKLine& Bar, float fRefer, const CString& StrDate, const CString& StrTime,
                                    int iDec) {
  InitDataWindow();
  CGridCtrlSys& g = m_GridDataWindow;
  if (!::IsWindow(g.m_hWnd)) return;
  CMerch* m = m_pMerchXml;
  if (m && g.GetRowCount() > 4) {
    const bool index = GetMerchReportType(m) == 3;
    g.SetItemText(1, 0, index ? TrendText(u"IoViewTrend_254_0", u" 最新价") : TrendText(u"IoViewTrend_248_0", u" 价格"));
    g.SetItemText(2, 0, index ? TrendText(u"IoViewTrend_255_0", u" 领先") : TrendText(u"IoViewTrend_253_0", u" 均价"));
    // The captions change with the kind of merch and can be wider than before; the window is
    // resized just when the fit reports a change.
    if (FitDataWindowCaptions()) ResizeDataWindow();
  }
  const bool hk = m && CReportScheme::IsHKMerch(m);
  const bool future = m && CReportScheme::IsFuture(m);
  CString s;
  g.SetItemText(0, 1, StrDate + StrTime);
  // Rows 1 to 4 are filled by this call, the volume and the last row below. Hong Kong merches use
  // a different number style for both.
  SetDataWindowPriceRows(Bar, fRefer, iDec, 8);
  if (hk) {
    g.SetItemText(5, 1, Float2MorvaneString(1, Bar.m_fVolume, 0));
  } else {
    Float2StringLimitMaxLength(s, Bar.m_fVolume, 0, 6, 1);
    g.SetItemText(5, 1, s);
  }
  if (future) {
    Float2StringLimitMaxLength(s, Bar.m_fHold, 0, 6, 1);
  } else if (hk) {
    s = Float2MorvaneString(1, Bar.m_fAmount, 0);
  } else {
    Float2StringLimitMaxLength(s, Bar.m_fAmount, 0, 6, 1, 1);
  }
  g.SetItemText(6, 1, s);
  RevealDataWindow();
}

void CIoViewTrend::OnCrossCursorMove(CChartRegion* pRegion, int iNodeIndex, CNodeData* pNode, float fValue,
                                     bool bShow) {
  if (m_MerchParamArray.GetSize() == 0) return;
  // Hiding comes before the region test, so the window also closes when the cross leaves by way of
  // a sub-region.
  if (!bShow) {
    HideDataWindow();
    return;
  }
  if (pRegion != m_pRegionMain || !pNode) return;
  T_MerchNodeUserData* main = GetMainNode();
  const int dec = main && main->m_pMerchNode ? main->m_pMerchNode->m_iSaveDec : 2;
  CKLine bar;
  NodeDataToKLine(*pNode, bar);
  CString StrDate, StrTime;
  StrDate.Format(u"%02d/%02d ", bar.m_TimeCurrent.GetMonth(), bar.m_TimeCurrent.GetDay());
  StrTime.Format(u"%02d:%02d", bar.m_TimeCurrent.GetHour(), bar.m_TimeCurrent.GetMinute());
  (void)iNodeIndex;
  (void)fValue;
  UpdateDataWindow(bar, GetReferPrice(), StrDate, StrTime, dec);
}

void CIoViewTrend::OnCrossCursorText(const CString& StrText, bool bShow) {
  InitDataWindow();
  ShowDataWindowCursorText(StrText, bShow);
}

void CIoViewTrend::OnGetNodeTips(CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, CPoint pt) {
  if (!pNode || !pCurve || !pNodes) {
    m_TipWnd.Hide();
    return;
  }
  // A node's id is its time in seconds, so the clock text can be made from it without looking up
  // the bar.
  const CGmtTime t{int64_t(pNode->m_iID)};
  CString StrTime;
  StrTime.Format(u"%02d:%02d", t.GetHour(), t.GetMinute());
  T_MerchNodeUserData* user = pNodes->GetUserData();
  const int dec = user && user->m_pMerchNode ? user->m_pMerchNode->m_iSaveDec : 0;
  CString StrText;
  if (pCurve->GetFlag() & 0x400) {
    // The average line is recognised by its title, so this must use the same translation key as
    // the place where the curve was added. Its tip shows the value, while other curves with this
    // flag show the volume.
    const bool avg = pCurve->GetTitle() == TrendText(u"IoViewTrend_89_0", u"均线");
    if (avg)
      StrText.Format(TrendText(u"IoViewTrend_2136_0", u"时: %s \n收: %s\n"), StrTime.GetString(),
                     Float2String(pNode->m_fClose, dec, 1, 1, 0).GetString());
    else
      StrText.Format(TrendText(u"IoViewTrend_2130_0", u"时: %s \n量: %s\n"), StrTime.GetString(),
                     Float2String(pNode->m_fVolume, 0, 1, 1, 0).GetString());
  } else if (pCurve->GetFlag() & 0x200) {
    StrText.Format(TrendText(u"IoViewTrend_2156_0", u"时: %s\n%s: %s\n"), StrTime.GetString(),
                   pNodes->GetName().GetString(), Float2String(pNode->m_fClose, dec, 1, 1, 0).GetString());
  }
  if (StrText.IsEmpty()) return;
  ClientToScreen(&pt);
  m_TipWnd.Show(pt, StrText, pNodes->GetName());
}

void CIoViewTrend::OnCurveDropped(CChartCurve* pCurve, CChartRegion* pTarget) {
  // A curve dropped outside any region is deleted; one dropped on a region moves there. The bars
  // are then run through again so that the indexes are filled in their new place.
  if (pTarget)
    MoveIndexToRegion(pCurve, pTarget);
  else
    DeleteCurve(pCurve);
  if (m_pMerchXml) OnVDataMerchKLineUpdate(m_pMerchXml, 0);
}

CString CIoViewTrend::OnGetTimeText(uint32_t iTimeId) {
  const CGmtTime t{int64_t(iTimeId)};
  CString s;
  s.Format(u"%02d:%02d", t.GetHour(), t.GetMinute());
  return s;
}

CString CIoViewTrend::OnGetValueText(float fValue, int iDecimals, int iWidth) {
  (void)iWidth;
  return Float2String(fValue, iDecimals, 1, 0, 0);
}

// ---- the workspace element ----

bool CIoViewTrend::FromXmlChildren(TiXmlElement* pElement) {
  // Without an element nothing changes. With one, the two maps and the ratios are replaced rather
  // than merged, so entries from an earlier workspace do not linger.
  if (!pElement) return true;
  m_mapMerchTypeBtn.clear();
  m_mapMerchTypeIndex.clear();
  for (TiXmlElement* e = pElement->FirstChildElement("TrendMerchType"); e;
       e = e->NextSiblingElement("TrendMerchType")) {
    const char* type = e->Attribute("type");
    if (!type) continue;
    const int t = static_cast<int>(std::atol(type));
    // Button and index name are read independently, because the writer puts them in separate
    // elements for the same type; an element holding both works as well.
    if (const char* b = e->Attribute("BtnIndex")) m_mapMerchTypeBtn[t] = static_cast<int>(std::atol(b));
    if (const char* n = e->Attribute("IndexName")) m_mapMerchTypeIndex[t] = qtstr::FromUtf8(n);
  }
  m_aRegionHeightRatios.RemoveAll();
  TiXmlElement* regions = pElement->FirstChildElement("TrendRegions");
  // Returning here leaves m_bRestoreLayout as it is, so a workspace without regions does not start
  // a layout restore.
  if (!regions) return true;
  const std::string idName = qtstr::ToUtf8(KIoViewChartRegionId);
  const std::string ratioName = qtstr::ToUtf8(KIoViewChartRegionHeightRatio);
  for (TiXmlElement* e = regions->FirstChildElement("TrendRegion"); e; e = e->NextSiblingElement("TrendRegion")) {
    if (!e->Attribute(idName.c_str())) continue;
    const char* r = e->Attribute(ratioName.c_str());
    // A missing ratio becomes -1 and fails the range test below. A ratio of 1 is rejected too, as
    // it would leave no room for the main region.
    const double ratio = r ? std::atof(r) : -1.0;
    if (ratio >= 0.0 && ratio < 1.0) m_aRegionHeightRatios.Add(ratio);
  }
  m_bRestoreLayout = true;
  return true;
}

namespace {

void AppendTrendChildren(CIoViewTrend& v, TiXmlElement& e) {
  for (const auto& [type, btn] : v.m_mapMerchTypeBtn) {
    TiXmlElement c("TrendMerchType");
    c.SetAttribute("type", type);
    c.SetAttribute("BtnIndex", btn);
    e.InsertEndChild(c);
  }
  for (const auto& [type, name] : v.m_mapMerchTypeIndex) {
    TiXmlElement c("TrendMerchType");
    c.SetAttribute("type", type);
    c.SetAttribute("IndexName", qtstr::ToUtf8(name).c_str());
    e.InsertEndChild(c);
  }
  CRect rc;
  if (v.m_hWnd) v.GetClientRect(&rc);
  // Without a laid-out window there are no real heights to save, so the regions element is left
  // out altogether; the maps above have already been written.
  if (!v.m_pRegionMain || v.m_SubRegions.GetSize() == 0 || rc.Height() <= 0) return;
  TiXmlElement regions("TrendRegions");
  const std::string idName = qtstr::ToUtf8(KIoViewChartRegionId);
  const std::string ratioName = qtstr::ToUtf8(KIoViewChartRegionHeightRatio);
  for (INT_PTR i = 0; i < v.m_SubRegions.GetSize(); ++i) {
    CChartRegion* r = v.m_SubRegions[i].m_pSubRegionMain;
    if (!r) continue;
    TiXmlElement c("TrendRegion");
    c.SetAttribute(idName.c_str(), int(i + 1));
    char ratio[40];
    // The share of the client height is saved, not the pixels, so the layout fits another window
    // size: 100 of 400 pixels is written as 0.25 with 15 decimals, and RestoreRegionLayout
    // multiplies it by the new height.
    std::snprintf(ratio, sizeof ratio, "%0.15f", double(r->GetRectRegion().Height()) / rc.Height());
    c.SetAttribute(ratioName.c_str(), ratio);
    regions.InsertEndChild(c);
  }
  e.InsertEndChild(regions);
}

}  // namespace

void CIoViewTrend::AppendXmlExtraElements(TiXmlElement& e) { AppendTrendChildren(*this, e); }

CString CIoViewTrend::GetXmlChildren() {
  // The outer element is just a holder: the loop prints its children one by one, so its own tag
  // does not appear in the text.
  TiXmlElement e("x");
  AppendTrendChildren(*this, e);
  TiXmlPrinter printer;
  for (TiXmlElement* c = e.FirstChildElement(); c; c = c->NextSiblingElement()) c->Accept(&printer);
  return qtstr::FromUtf8(printer.CStr());
}
