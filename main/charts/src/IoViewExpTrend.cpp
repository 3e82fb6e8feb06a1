// The index trend view: its regions, the merch and its index, requests, the
// points rebuilt from minute K-lines, keys, commands, the indicator switch,
// the axes, drawing, tips and the data window.
#include "IoViewExpTrend.h"

#include <algorithm>
#include <cmath>

#include "AbsCenterManager.h"
#include "ChartCurve.h"
#include "ChartDrawer.h"
#include "ChartRegion.h"
#include "FloatFormat.h"
#include "FormulaLib.h"
#include "GridCtrlSys.h"
#include "GridQuoteCells.h"
#include "IndexParam.h"
#include "IoViewShare.h"
#include "IoViewObject.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "BlockManager.h"
#include "BlockConfig.h"
#include "Language.h"
#include "MPIChildFrame.h"
#include "Market.h"
#include "MemDCEx.h"
#include "MerchKLineNode.h"
#include "MerchManager.h"
#include "MmiReqQuote.h"
#include "NodeSequence.h"
#include "RealtimePrice.h"
#include "ReportScheme.h"
#include "UtilTool.h"
#include "ViewTables.h"

// Dynamic creation builds the view from its runtime class alone, which is why the constructor
// takes no arguments and the merch arrives later through OnVDataMerchChanged.
IMPLEMENT_DYNCREATE(CIoViewExpTrend, CIoViewChart)

// clang-format off
BEGIN_MESSAGE_MAP(CIoViewExpTrend, CIoViewChart)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_COMMAND_RANGE(32781, 32880, OnCommandRange)
ON_COMMAND_RANGE(33497, 33527, OnCommandRange)
ON_COMMAND_RANGE(62000, 62999, OnCommandRange)
ON_MESSAGE(CIoViewChart::kMsgTitleButton, OnTitleButton)
END_MESSAGE_MAP()
// clang-format on

namespace {

constexpr int64_t kMinuteSeconds = 60;

CString ExpText(const char16_t* key, const char16_t* def) { return CLanguage::GetInistance().TranslateText(key, def); }

// The bool exists so that its initializer runs when the module loads, tying type id 33397 to this
// class. UpdateFrameTitle looks the same id up for the caption, so the two numbers must stay
// equal.
const bool g_bExpTrendRow = [] { return SetIoViewTypeClass(33397, RUNTIME_CLASS(CIoViewExpTrend)); }();

// The sessions of a day, each from its open to its close minute: the market
// keeps a session's last trading minute, the trend counts the closing one.
std::vector<std::pair<int64_t, int64_t>> DaySessions(const CMarketIOCTimeInfo& Day) {
  // Open and close times alternate in m_aOCTimes, so the loop steps by two, and i + 1 < size drops
  // an unpaired last entry. A session stored as 9:30 and 11:29 comes out as 9:30 to 11:30.
  std::vector<std::pair<int64_t, int64_t>> out;
  for (INT_PTR i = 0; i + 1 < Day.m_aOCTimes.GetSize(); i += 2)
    out.emplace_back(Day.m_aOCTimes[i].GetTime(), Day.m_aOCTimes[i + 1].GetTime() + kMinuteSeconds);
  return out;
}

// Both ends of a session count, hence the + 1: 9:30 to 11:30 gives 120 + 1 = 121 units, and a
// second session from 13:00 to 15:00 brings the day to 242. BuildTrendPoints and CalcTimeAxis walk
// the same sessions with the same inclusive bounds; if one of them changed alone, point i would no
// longer sit on axis node i.
int DayUnits(const CMarketIOCTimeInfo& Day) {
  int n = 0;
  for (const auto& [open, close] : DaySessions(Day)) n += static_cast<int>((close - open) / kMinuteSeconds + 1);
  return n;
}

// Takes the two ends in either order and paints both of them: x1 = 10 and x2 = 14 give a width of
// 5. The dotted form sets one pixel in three, starting at the smaller coordinate.
void HLine(CDC* pDC, int x1, int x2, int y, COLORREF c, bool bDotted) {
  if (!bDotted) {
    pDC->FillSolidRect(std::min(x1, x2), y, std::abs(x2 - x1) + 1, 1, c);
    return;
  }
  for (int x = std::min(x1, x2); x <= std::max(x1, x2); x += 3) pDC->SetPixel(x, y, c);
}

void VLine(CDC* pDC, int x, int y1, int y2, COLORREF c, bool bDotted) {
  if (!bDotted) {
    pDC->FillSolidRect(x, std::min(y1, y2), 1, std::abs(y2 - y1) + 1, c);
    return;
  }
  for (int y = std::min(y1, y2); y <= std::max(y1, y2); y += 3) pDC->SetPixel(x, y, c);
}

}  // namespace

CIoViewExpTrend::CIoViewExpTrend() : CChartRegionViewParam(nullptr) {
  m_eChartKind = ECKExpTrend;
  m_iAttendKinds = 10;
  m_iAxisYType = 0;
  // The view is both the parameter holder and the callback receiver of its own regions, so it
  // passes itself twice. This stands in the body because both bases must be constructed by then.
  UseRegionView(this, this);
  m_StrAmountCaption = ExpText(u"IoViewExpTrend_amount", u" 金额");
}

// Closing the regions here, before the base destructors run, means virtual calls made on the way
// still reach this class's overrides.
CIoViewExpTrend::~CIoViewExpTrend() { CloseRegionView(); }

// Valid indexes are 0 and 1; null for anything else lets a caller walk the items without knowing
// their count.
const T_KeySpiritCommand* CIoViewExpTrend::GetExtraItem(int i) {
  return i >= 0 && i < 2 ? &g_aTrendSpiritCommands[i] : nullptr;
}

int CIoViewExpTrend::OnCreate(LPCREATESTRUCT lpcs) { return CIoViewChart::OnCreate(lpcs) == -1 ? -1 : 0; }

void CIoViewExpTrend::OnDestroy() {
  ReleaseMemDC();
  CIoViewChart::OnDestroy();
}

// The one clock of the view: the trading day, the last drawn minute and the session test all read
// it, so they agree even where the local clock differs from the server's. The fallback serves a
// view that has no center yet.
CGmtTime CIoViewExpTrend::ServerTime() {
  return m_pCenterManager ? m_pCenterManager->GetServerTime() : CGmtTime::GetTickCount();
}

// ---- regions ----

void CIoViewExpTrend::CreateRegions() {
  // The base goes first and the GDI objects are refreshed before CreateTrendRegions builds the
  // trend's own regions.
  CIoViewChart::CreateRegions();
  UpdateGDIObject();
  CreateTrendRegions({});
}

void CIoViewExpTrend::InitRegions() {
  CIoViewChart::InitRegions();
  UpdateGDIObject();
}

// Gives the client area less the button bars. A bar takes space when its flag is on, m_bNoBars is
// off and it has buttons. The min and max keep the rectangle from turning inside out in a very low
// window: with a height of 10, taking 23 off the bottom would give -13, so the bottom stops at the
// top instead.
CRect CIoViewExpTrend::GetViewRegionRect() {
  CRect rc(0, 0, 0, 0);
  // Without a window there is no client area, so callers get an empty rectangle.
  if (!m_hWnd) return rc;
  GetClientRect(&rc);
  if (CIoViewChart::m_bShowTopToolBar && !m_bNoBars && !m_mapBtnGeneral.empty())
    rc.top = std::min(rc.bottom, LONG(rc.top + m_iTopBarOffset + m_iTopBarHeight));
  if (m_bShowIndexToolBar && !m_bNoBars && !m_mapBottomBtn.empty()) rc.bottom = std::max(rc.top, LONG(rc.bottom - 23));
  return rc;
}

// Builds the default layout, the main region and one sub region showing VOLFS, and empties the
// stored lists, so no earlier arrangement remains in them. The sub region has to be added before
// m_SubRegions[0] can take the index.
void CIoViewExpTrend::RestoreRegionLayout() {
  AdjustRegionLayout(false);
  AddSubRegion(true, true);
  if (m_pRegionMain) m_pRegionMain->NestSizeAll();
  m_aStoredIndexNames.RemoveAll();
  m_aStoredIndexRegions.RemoveAll();
  m_aStoredRegionHeights.RemoveAll();
  m_aStoredRegionRatios.RemoveAll();
  m_aStoredMainIndexFlags.RemoveAll();
  if (m_SubRegions.GetSize() > 0) {
    // The last argument tells whether a merch is already set. This can run before
    // OnVDataMerchChanged, which calls AddPendingIndex once its node exists.
    AddIndexNowOrLater(m_SubRegions[0].m_pSubRegionMain, u"VOLFS", m_pMerchXml != nullptr);
  }
  m_bFirstLayoutPending = 0;
  OnVDataForceUpdate();
}

void CIoViewExpTrend::UpdateSavedViewState() {
  m_aSavedViewState[0] = -1;
  m_aSavedViewState[3] = -1;
  m_aSavedViewState[4] = 0;
}

// The sequence name is what OnGetNodeTips shows as the title, so an overlaid merch carries a
// suffix to tell it from the main one.
void CIoViewExpTrend::UpdateMerchTitle(T_MerchNodeUserData* pNode) {
  if (!pNode || !pNode->m_pMerchNode || !pNode->m_pKLinesShow) return;
  const CString name = CUtilTool::GetInistance().GetMerchNameUseLanguage(*pNode->m_pMerchNode);
  pNode->m_pKLinesShow->SetName(pNode->IsMainNode() ? name : name + ExpText(u"IoViewExpTrend_overlay", u"(叠加)"));
}

void CIoViewExpTrend::UpdateFrameTitle() {
  CString title;
  if (const T_IoViewObject* row = FindIoViewTypeInfoById(33397)) title = row->m_StrSimpName;
  if (m_pMerchXml) title += u" " + CUtilTool::GetInistance().GetMerchNameUseLanguage(*m_pMerchXml);
  if (CMPIChildFrame* f = GetParentChildFrame()) f->SetWindowText(title);
}

// ---- the merch and its index ----

CMerch* CIoViewExpTrend::FindMarketIndexMerchIn(CAbsCenterManager* pCenter, CMerch* pMerch) {
  if (!pCenter || !pMerch) return nullptr;
  CMerchManager& mm = pCenter->GetMerchManager();
  CMerch* p = nullptr;
  const CMarket* m = pMerch->m_pMarket;
  if (m && m->m_pBreed && m->m_pBreed->m_iBreedId == 1) {
    const int id = m->m_MarketInfo.m_iMarketId;
    const CString code = id == 1004 ? u"399101" : id == 1008 ? u"399102" : u"399001";
    // p is reset on failure, so the fallback below depends on the result of the lookup and not on
    // what FindMerch left in its output argument.
    if (!mm.FindMerch(code, 1000, p)) p = nullptr;
  }
  if (!p && !mm.FindMerch(u"000001", 0, p)) p = nullptr;
  return p;
}

CMerch* CIoViewExpTrend::FindMarketIndexMerch(CMerch* pMerch) { return FindMarketIndexMerchIn(m_pCenterManager, pMerch); }

// The day comes from the index's market but is asked for with the merch the user chose, then
// stored on the index's node. On false the node's day info is left as it was; BuildTrendPoints
// refuses to work until that info is initialized.
bool CIoViewExpTrend::FindTradingDay(CMerch* pMerch, T_MerchNodeUserData* pNode) {
  CMerch* idx = pNode ? pNode->m_pMerchNode : nullptr;
  if (!idx || !idx->m_pMarket || !pMerch) return false;
  CMarketIOCTimeInfo info;
  if (!idx->m_pMarket->GetRecentTradingDay(ServerTime(), info, *pMerch)) return false;
  pNode->m_TrendTradingDayInfo.SetAndRecalc(idx, info);
  return true;
}

// The view is handed a merch but shows the index of its market. From that index it sets up the
// subscription, the node, the trading day and the curves, in this order, since the curves attach
// to the node's sequences and the first rebuild needs the day.
void CIoViewExpTrend::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // The same merch handed over again is dropped here, before the index lookup.
  if (!pMerch || pMerch == m_pLastHandedMerch) return;
  m_pLastHandedMerch = pMerch;
  CMerch* idx = FindMarketIndexMerch(pMerch);
  // Two merchs that map to one index leave the chart, its subscription and its curves untouched.
  if (!idx || idx == m_pMerchXml) return;
  CMerch* old = m_pMerchXml;
  m_pMerchXml = idx;
  m_iMarketIdXml = idx->m_iMarketId;
  m_StrMerchCodeXml = idx->m_StrMerchCode;
  CArray<CSmartAttendMerch, CSmartAttendMerch&> attend;
  CSmartAttendMerch a;
  a.m_pMerch = idx;
  a.m_uiDataKinds = 10;
  a.m_uiAttendParam = 1;
  attend.Add(a);
  SetAttendMerchs(attend);
  (void)old;
  (void)iMarketId;
  (void)StrMerchCode;
  if (!m_pCenterManager) return;
  bool bReused = false;
  T_MerchNodeUserData* node = AddMerchNodeData(idx, true, bReused);
  if (!node) return;
  // The merch and the minute interval are set before FindTradingDay, which reads the index back
  // from the node and gives up when it is null.
  node->m_pMerchNode = idx;
  node->m_eTimeIntervalFull = node->m_eTimeIntervalCompare = ENTIMinute;
  FindTradingDay(pMerch, node);
  if (m_pRegionMain) m_pRegionMain->SetTitle(CString());  // the price line names the index
  m_StrAmountCaption = CReportScheme::IsFuture(GetMerchReportType(idx)) ? ExpText(u"IoViewExpTrend_hold", u" 持仓量")
                                                                          : ExpText(u"IoViewExpTrend_amount", u" 金额");
  // The grid has a row 12 only once ShowDataWindow has built its 14 rows. Before that the caption
  // waits in m_StrAmountCaption, which ShowDataWindow reads.
  if (::IsWindow(m_GridDataWindow.m_hWnd) && m_GridDataWindow.GetRowCount() > 12)
    m_GridDataWindow.SetItemText(12, 0, m_StrAmountCaption);
  // The curves are made for a new node only; adding them again for a reused one would draw the
  // price and the average twice.
  if (!bReused) {
    ShownNodesOf(node);
    if (m_pRegionMain) {
      AddPriceCurve(m_pRegionMain, 0x20403, ExpText(u"IoViewExpTrend_price", u" 分时走势"),
                    CChartDrawer::EKDSTrendPrice, node->m_pKLinesShow);
      // The average is a second curve with its own sequence, because a curve draws the closes of
      // its nodes. SyncAverageNodes fills that sequence after a rebuild, and it carries the
      // index's node as user data so that tips find the decimals.
      CChartCurve* avg = AddPriceCurve(m_pRegionMain, 0x100400, ExpText(u"IoViewExpTrend_avg", u"均线"),
                                       CChartDrawer::EKDSAvgPrice, nullptr);
      if (!m_pAvgNodes) m_pAvgNodes = CreateNodes();
      m_pAvgNodes->SetUserData(node);
      m_pAvgNodes->SetName(ExpText(u"IoViewExpTrend_avg", u"均线"));
      avg->AttatchNodes(m_pAvgNodes);
    }
  }
  // Indexes asked for before there was a merch are added now, ahead of the first rebuild, so that
  // CreateIndexCurves computes them along with the points.
  AddPendingIndex();
  // Minute bars may already be held for this index; the rebuild shows them without waiting for a
  // reply.
  OnVDataMerchKLineUpdate(idx, 0);
  if (m_hWnd) {
    // The old timer is stopped first, so the 60 second period starts anew with this index.
    KillTimer(kTimerMinute);
    SetTimer(kTimerMinute, 60000, nullptr);
  }
}

// Sends three requests per node: two day bars up to the trading day, the realtime quote, and the
// minute bars from the day's init time to its end. The day info has to be set beforehand, as the
// ranges are read from it.
void CIoViewExpTrend::RequestViewData() {
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p) continue;
    CMerch* m = p->m_pMerchNode;
    if (!m) return;
    const CMarketIOCTimeInfo& day = p->m_TrendTradingDayInfo.m_MarketIOCTime;
    CMmiReqMerchKLine days;
    days.m_iMarketId = m->m_iMarketId;
    days.m_StrMerchCode = m->m_StrMerchCode;
    days.m_eKLineType = EKTBDay;
    days.m_eReqTimeType = ERTYCountBefore;
    const int64_t close = day.m_TimeClose.m_time.GetTime();
    // Cuts the closing time down to the start of its day: 100000 % 86400 is 13600, which leaves
    // 86400.
    days.m_TimeSpecify = CGmtTime(close - close % 86400);
    days.m_iCount = 2;
    DoRequestViewData(&days);
    CMmiReqRealtimePrice price;
    price.m_iMarketId = m->m_iMarketId;
    price.m_StrMerchCode = m->m_StrMerchCode;
    DoRequestViewData(&price);
    CMmiReqMerchKLine minutes;
    minutes.m_iMarketId = m->m_iMarketId;
    minutes.m_StrMerchCode = m->m_StrMerchCode;
    minutes.m_eKLineType = EKTBMinute;
    minutes.m_eReqTimeType = ERTYTimeRange;
    minutes.m_TimeStart = day.m_TimeInit.m_time;
    minutes.m_TimeEnd = day.m_TimeEnd.m_time;
    DoRequestViewData(&minutes);
  }
}

// A changed formula alters index values but no bars. The full rebuild is used because it also
// recreates the index curves.
void CIoViewExpTrend::OnFormulaChanged(int iKind, const CString& StrName) {
  CIoViewChart::OnFormulaChanged(iKind, StrName);
  if (m_pMerchXml) OnVDataMerchKLineUpdate(m_pMerchXml, 0);
}

// ---- points ----

CIoViewExpTrend::BuildResult CIoViewExpTrend::BuildTrendPoints(T_MerchNodeUserData* pNode, const CGmtTime& Now,
                                                               const CKLine* pKLines, int iCount,
                                                               CArray<CKLine>& aPoints, std::vector<int>* pAfterClose) {
  aPoints.RemoveAll();
  if (pAfterClose) pAfterClose->clear();
  if (iCount <= 0 || !pKLines) return BuildResult::Done;
  if (!pNode || !pNode->m_TrendTradingDayInfo.IsInit()) return BuildResult::Failed;
  const CMarketIOCTimeInfo& day = pNode->m_TrendTradingDayInfo.m_MarketIOCTime;
  // One slot per unit of the day, plus 20 spare. The loop checks the size again before writing,
  // and the end trims the array to the points written.
  aPoints.SetSize(DayUnits(day) + 20);
  CKLine seed;
  seed.m_TimeCurrent = day.m_TimeOpen.m_time;
  // The seed stands at the previous reference price, so a day whose first minute has no bar starts
  // on the middle line of the chart. If that minute has a bar, the bar overwrites the seed.
  const float refer = pNode->m_TrendTradingDayInfo.GetPrevReferPrice();
  seed.m_fPriceOpen = seed.m_fPriceClose = seed.m_fPriceAvg = seed.m_fPriceHigh = seed.m_fPriceLow = refer;
  const float hold = pNode->m_TrendTradingDayInfo.GetPrevHold();
  // Without a positive previous hold the first bar's value is used, which keeps the hold from
  // starting at zero and jumping.
  seed.m_fHold = hold > 0.f ? hold : pKLines[0].m_fHold;
  aPoints[0] = seed;
  int written = 0, k = 0;
  const int64_t now = Now.GetTime();
  bool stop = false;
  bool later = false;  // a session after the day's first
  for (const auto& [open, close] : DaySessions(day)) {
    // With now at 10:00:20, minute 10:00 is written with or without a bar. 10:01 is later than now
    // but within 60 seconds, so it is written if its bar has arrived. 10:02 is beyond that and
    // ends the walk. Without this limit the flat fill would run on to the close.
    for (int64_t t = open; t <= close && !stop; t += kMinuteSeconds) {
      if (written >= aPoints.GetSize()) break;
      while (k < iCount && pKLines[k].m_TimeCurrent.GetTime() < t) ++k;
      // a minute is stamped with its end: the one in progress stands after now, shown once it has a bar
      if (t > now && !(t <= now + kMinuteSeconds && k < iCount && pKLines[k].m_TimeCurrent.GetTime() == t)) {
        stop = true;
        break;
      }
      // Bars older than t were skipped above, so those stamped between two sessions never become
      // points. An exact match uses up the bar.
      if (k < iCount && pKLines[k].m_TimeCurrent.GetTime() == t) {
        aPoints[written++] = pKLines[k++];
      } else if (written > 0) {
        CKLine p = aPoints[written - 1];
        p.m_TimeCurrent = CGmtTime(t);
        p.m_fVolume = p.m_fAmount = 0.f;
        // Records the position of a later session's opening minute that has no bar of its own.
        // After a first session of 121 points, 0 to 120, a missing 13:00 bar records 121. The
        // position is taken before the point is written, so it is that point's index.
        if (pAfterClose && later && t == open) pAfterClose->push_back(written);
        aPoints[written++] = p;
      } else {
        // the seed stands as the first point
        aPoints[0].m_TimeCurrent = CGmtTime(t);
        ++written;
      }
    }
    // The inner break leaves one session; this one keeps the next session from starting after now
    // has been reached.
    if (stop) break;
    later = true;
  }
  aPoints.SetSize(written);
  return BuildResult::Done;
}

// The filled opening minutes of later sessions are copies, not trades, so they are named here for
// the index calculation. The positions belong to the main node's points; another node gets an
// empty list.
void CIoViewExpTrend::GetIndexBarsLeftOut(T_MerchNodeUserData* pNode, std::vector<int>& aBars) {
  aBars.clear();
  if (pNode && pNode == GetMainNode()) aBars = m_aPointsAfterClose;
}

// Empties the bars, the points and the index values together, since they refer to one another by
// position. m_aPointsAfterClose goes with them, as its positions would point into the next set of
// points. The nodes themselves, their merch and their day info stay.
int CIoViewExpTrend::ClearAllNodeData() {
  m_aPointsAfterClose.clear();
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p) continue;
    p->m_aKLinesFull.RemoveAll();
    p->ClearCompare();
    p->m_aKLinesShow.RemoveAll();
    if (p->m_pKLinesShow) p->m_pKLinesShow->RemoveAll();
    ClearIndexNodes(p);
  }
  return static_cast<int>(m_MerchParamArray.GetSize());
}

// Copies the shown points and replaces their four prices with the average, so ids and positions
// match the price line one to one. It must run after UpdateShowData has filled the shown nodes.
// Tips on this curve read the average from m_fClose for the same reason.
void CIoViewExpTrend::SyncAverageNodes(T_MerchNodeUserData* pNode) {
  if (!m_pAvgNodes || !pNode || !pNode->m_pKLinesShow) return;
  CArray<CNodeData>& avg = m_pAvgNodes->GetNodes();
  avg.Copy(pNode->m_pKLinesShow->GetNodes());
  for (CNodeData& d : avg) d.m_fOpen = d.m_fClose = d.m_fHigh = d.m_fLow = d.m_fAvg;
}

// The one path from minute bars to the screen: cut the day's bars out of the merch's minute node,
// fill the gaps, show the points, copy the average, compute the indexes, then set the ranges. True
// means the chart changed and needs a redraw, which includes having become empty.
bool CIoViewExpTrend::RebuildMainNode() {
  T_MerchNodeUserData* node = GetMainNode();
  CMerch* m = node ? node->m_pMerchNode : nullptr;
  if (!m) return false;
  // the previous close again: the index's quote, once here, names it (the day bars' guess may be an average)
  node->m_TrendTradingDayInfo.RecalcPrice(m);
  if (node->m_TrendTradingDayInfo.GetPrevHold() == 0.f) node->m_TrendTradingDayInfo.RecalcHold(m);
  const CMarketIOCTimeInfo& day = node->m_TrendTradingDayInfo.m_MarketIOCTime;
  long at = -1;
  CMerchKLineNode* kn = nullptr;
  const bool has = m->FindMerchKLineNode(EKTBMinute, at, kn) && kn;
  // The first bar at or after the open; a negative position means there is none. Either way
  // without bars, the chart is emptied and not left with the points of an earlier day.
  const long first = has ? CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(kn->m_KLines, day.m_TimeOpen.m_time) : -1;
  if (!has || first < 0) {
    ClearAllNodeData();
    return true;
  }
  long last = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(kn->m_KLines, day.m_TimeEnd.m_time);
  ClearAllNodeData();
  // An inverted range means that no bar falls between the open and the end of the day. The data is
  // already cleared, so true gets the empty chart drawn.
  if (last < first) return true;
  // Both ends belong to the range: first 240 and last 242 give 3 bars.
  const int n = static_cast<int>(last - first + 1);
  node->m_aKLinesFull.SetSize(0, 100);
  for (int i = 0; i < n; ++i) node->m_aKLinesFull.Add(kn->m_KLines[first + i]);
  BuildTrendPoints(node, ServerTime(), node->m_aKLinesFull.GetData(), n, node->m_aKLinesCompare, &m_aPointsAfterClose);
  // Marks the points as changed from position 0 on, ahead of UpdateShowData, because the whole
  // list was rebuilt.
  node->m_CompareChanges.Changed(0);
  const int points = static_cast<int>(node->m_aKLinesCompare.GetSize());
  if (!node->UpdateShowData(0, points)) return false;
  SyncAverageNodes(node);
  // The index curves are computed over the same count of points as the price, after the shown
  // nodes exist.
  for (INT_PTR i = 0; i < node->aIndexs.GetSize(); ++i)
    if (T_IndexParam* x = node->aIndexs[i]) CreateIndexCurves(this, this, x->pRegion, node, x, 0, points);
  // the ranges of the new points: the price about the previous close
  CalcYRange(false);
  SetDrawFlagAll(kDrawAll);
  return true;
}

// Updates for other merchs are ignored. The second argument is unused: a rebuild covers the whole
// day whatever part changed, so the other methods here pass 0.
void CIoViewExpTrend::OnVDataMerchKLineUpdate(CMerch* pMerch, int) {
  if (!pMerch || pMerch != m_pMerchXml) return;
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p) continue;
    UpdateMerchTitle(p);
    if (p->m_pMerchNode == pMerch && p->IsMainNode() && RebuildMainNode()) DelayRedraw();
  }
}

// A quote does not add points; the minute bars do. What matters here is the previous reference
// price, about which the main scale is centred. If it changes, the main range is computed again,
// and true skips the sub regions, whose values do not depend on it.
void CIoViewExpTrend::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  if (!pMerch || pMerch != m_pMerchXml) return;
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p) continue;
    UpdateMerchTitle(p);
    if (p->m_pMerchNode != pMerch) continue;
    const float before = p->m_TrendTradingDayInfo.GetPrevReferPrice();
    p->m_TrendTradingDayInfo.RecalcPrice(pMerch);
    if (p->m_TrendTradingDayInfo.GetPrevReferPrice() != before) {
      CalcYRange(true);
      DelayRedraw();
    }
  }
}

// Refreshes everything: rolls over to a new trading day if one has begun, then asks for the data
// again and redraws. Both the regions and the center are needed, so an early call does nothing.
void CIoViewExpTrend::OnVDataForceUpdate() {
  if (!m_pRegionMain || !m_pCenterManager) return;
  if (m_MerchParamArray.GetSize() > 0) {
    T_MerchNodeUserData* p = m_MerchParamArray[0];
    if (!p) return;
    const int64_t init = p->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeInit.m_time.GetTime();
    const int64_t now = ServerTime().GetTime();
    // A trading day covers 86400 seconds from its init time, so init + 86399 still belongs to it
    // and init + 86400 does not.
    if (now < init || now > init + 86399) {
      // a new trading day began
      ClearAllNodeData();
      if (m_pMerchXml && m_pMerchXml->m_pMarket) {
        CMarketIOCTimeInfo info;
        if (m_pMerchXml->m_pMarket->GetRecentTradingDay(ServerTime(), info, *m_pMerchXml)) {
          p->m_TrendTradingDayInfo.Set(m_pMerchXml, info);
          // Set stores the new day; the reference price is then taken for it before the rebuild,
          // which centres the range on that price.
          p->m_TrendTradingDayInfo.RecalcPrice(m_pMerchXml);
        }
        OnVDataMerchKLineUpdate(m_pMerchXml, 0);
      }
    }
  }
  CIoViewBase::OnVDataForceUpdate();
  // The requests read their time ranges from the day info, so they come after the rollover.
  RequestViewData();
  m_pRegionMain->SetDrawFlag(kDrawAll);
  DelayRedraw();
}

// Session times are minutes since midnight: 570 is 9:30 and 690 is 11:30. Hours and minutes are
// compared and seconds ignored, so the whole closing minute counts as inside: 11:30:59 is in,
// 11:31:00 is out.
bool CIoViewExpTrend::IsInTradingSession(CMerch* pMerch, const CGmtTime& Now) {
  if (!pMerch || !pMerch->m_pMarket) return false;
  const int h = Now.GetHour(), m = Now.GetMinute();
  for (const T_OpenCloseTime& s : pMerch->m_pMarket->m_MarketInfo.m_aOCTimes) {
    const int oh = s.m_iTimeOpen / 60, om = s.m_iTimeOpen % 60, ch = s.m_iTimeClose / 60, cm = s.m_iTimeClose % 60;
    const bool after = h > oh || (h == oh && m >= om), before = h < ch || (h == ch && m <= cm);
    if (after && before) return true;
  }
  return false;
}

void CIoViewExpTrend::OnTimer(UINT_PTR nIDEvent) {
  // A minute can pass without a trade and so without an update. Rebuilding on the timer lets
  // BuildTrendPoints add the flat point for it. A view that is not active, or a time outside the
  // sessions, skips the work.
  if (nIDEvent == kTimerMinute && m_pMerchXml && IsActiveView()) {
    T_MerchNodeUserData* p = GetMainNode();
    if (p && m_pCenterManager && IsInTradingSession(p->m_pMerchNode, ServerTime()))
      OnVDataMerchKLineUpdate(p->m_pMerchNode, 0);
  }
  CIoViewChart::OnTimer(nIDEvent);
}

// ---- keys ----

void CIoViewExpTrend::MoveCrossTo(int iPos) {
  if (!m_pRegionMain) return;
  m_pRegionMain->ActiveCrossAll(true);
  m_pRegionMain->FlyCrossToNode(iPos);
  UpdateIndexValuesAtCursor();
  if (m_hWnd) Invalidate(FALSE);
}

namespace {
// Counts the points of the curve that the region's scale depends on; a missing region, curve or
// sequence counts as 0. The key handlers use this as their guard, so beyond it m_pRegionMain is
// not null.
int PointCount(CChartRegion* pRegion) {
  CChartCurve* dep = pRegion ? pRegion->GetDependentCurve() : nullptr;
  return dep && dep->GetNodes() ? dep->GetNodes()->GetSize() : 0;
}
}  // namespace

void CIoViewExpTrend::OnKeyHome() {
  if (PointCount(m_pRegionMain) > 0) MoveCrossTo(0);
}

void CIoViewExpTrend::OnKeyEnd() {
  if (const int n = PointCount(m_pRegionMain); n > 0) MoveCrossTo(n - 1);
}

// The first press shows the cross on the newest point. Later presses step back one, and from
// position 0 the cross wraps round to the last point.
void CIoViewExpTrend::OnKeyLeft() {
  const int n = PointCount(m_pRegionMain);
  if (n <= 0) return;
  if (!m_pRegionMain->IsActiveCross()) {
    MoveCrossTo(n - 1);
    return;
  }
  const int cur = m_pRegionMain->GetCrossNodePos();
  MoveCrossTo(cur <= 0 ? n - 1 : cur - 1);
}

// Mirrors OnKeyLeft: it begins at the first point and wraps from the last one to the first.
void CIoViewExpTrend::OnKeyRight() {
  const int n = PointCount(m_pRegionMain);
  if (n <= 0) return;
  if (!m_pRegionMain->IsActiveCross()) {
    MoveCrossTo(0);
    return;
  }
  const int cur = m_pRegionMain->GetCrossNodePos();
  MoveCrossTo(cur >= n - 1 ? 0 : cur + 1);
}

// ---- commands and the indicator switch ----

void CIoViewExpTrend::OnCommandRange(UINT nId) {
  // The command id holds the tool: 33497 is type 0 and 33525 is type 28. Without the right the
  // command ends here and does not reach the common handler.
  if (nId >= 33497 && nId <= 33525) {
    // every road to a drawing tool asks the same right
    if (m_pRegionMain && HasDrawLineRight(true)) m_pRegionMain->SetSelfDrawType(static_cast<int>(nId - 33497), this);
    return;
  }
  if (nId == 33526) {
    ClearAllSelfDraws();
    return;
  }
  // The block id is the distance from 62000, so 62005 means block 5. An id whose block no longer
  // exists is ignored.
  if (nId >= 62000 && nId <= 62999) {
    if (T_Block* b = CUserBlockManager::Instance()->GetBlock(static_cast<int>(nId - 62000)))
      AddMerchToUserBlock(b->m_StrName);
    return;
  }
  OnChartCommand(nId, 0);
}

// Replaces the index in the picked region by its neighbour in the list of allowed names. The place
// in the list comes from the first index shown; a region with none gets the first name. There is
// no wrapping: at either end, or when the shown name is not in the list, the region stays as it
// is.
void CIoViewExpTrend::SwitchIndex(bool bNext) {
  T_MerchNodeUserData* main = GetMainNode();
  auto* region = dynamic_cast<CChartRegion*>(m_pRegionPick);
  if (!main || !region) return;
  m_aMenuTexts.RemoveAll();
  if (CFormulaLib* lib = CFormulaLib::instance()) lib->GetAllowNames(0x1 | 0x200000, m_aMenuTexts, 0);
  if (m_aMenuTexts.GetSize() == 0) return;
  CStringArray shown;
  GetRegionIndexNames(region, shown);
  int target = 0;
  if (shown.GetSize() > 0) {
    int at = -1;
    for (INT_PTR i = 0; i < m_aMenuTexts.GetSize(); ++i)
      if (m_aMenuTexts[i].CompareNoCase(shown[0]) == 0) at = static_cast<int>(i);
    if (at < 0) return;
    if (!bNext && at == 0) return;
    if (bNext && at + 1 >= m_aMenuTexts.GetSize()) return;
    target = bNext ? at + 1 : at - 1;
  }
  // The name is copied out because m_aMenuTexts is emptied before the name is used.
  const CString name = m_aMenuTexts[target];
  // Runs from the end, so that a removal does not shift the entries still to be visited. The new
  // index is chosen before this point, so a refused switch loses nothing.
  for (INT_PTR i = main->aIndexs.GetSize() - 1; i >= 0; --i) {
    T_IndexParam* x = main->aIndexs[i];
    if (x && x->pRegion == region) RemoveIndexParam(x);
  }
  m_aMenuTexts.RemoveAll();
  if (T_IndexParam* x = AddIndexToRegion(region, name, 1)) {
    const int n = main->m_pKLinesShow ? main->m_pKLinesShow->GetSize() : 0;
    // A newly added index has no values yet. They are computed at once over the shown points,
    // without waiting for the next rebuild.
    CreateIndexCurves(this, this, region, main, x, 0, n);
    m_pRegionMain->SetDrawFlag(kDrawAll);
    if (m_hWnd) Invalidate();
  }
}

// The button code arrives in wParam as a negative number, hence the cast through a signed type.
// Every button acts on the picked region, so without a pick nothing but the counter changes.
LRESULT CIoViewExpTrend::OnTitleButton(WPARAM wParam, LPARAM) {
  const int code = static_cast<int>(static_cast<INT_PTR>(wParam));
  ++m_iTitleButtonCount;
  if (m_MerchParamArray.GetSize() == 0 || !m_pRegionPick || code == 0) return 0;
  switch (code) {
    case -7: SwitchIndex(false); break;
    case -8: SwitchIndex(true); break;
    case -5: AddSubRegion(false, true); break;
    case -6:
      if (!DeletePickedSubRegionNow(true)) break;
      if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
      if (m_hWnd) Invalidate();
      break;
    default: break;
  }
  return 0;
}

// ---- region callbacks ----

void CIoViewExpTrend::OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, float, CNodeData*, int, int) {
  m_aMenuTexts.RemoveAll();
  if (m_pRegionMain) m_pRegionMain->MessageAll(5, nullptr);
  T_MerchNodeUserData* main = GetMainNode();
  if (!IsRegionsInited() || !main || !main->m_pMerchNode) return;
  // The pick is stored before the menu opens, because the commands behind it, such as SwitchIndex,
  // work on m_pRegionPick. The curve is taken over for the main region and the sub regions only.
  m_pRegionPick = pRegion;
  if (pRegion == m_pRegionMain || FindSubRegion(pRegion) >= 0) m_pCurvePick = pCurve;
  ShowContextMenu();
}

// A curve dropped outside any region has no target and is deleted. The rebuild afterwards
// recomputes the index curves and the ranges of the regions concerned.
void CIoViewExpTrend::OnCurveDropped(CChartCurve* pCurve, CChartRegion* pTarget) {
  if (pTarget)
    MoveIndexToRegion(pCurve, pTarget);
  else
    DeleteCurve(pCurve);
  if (m_pMerchXml) OnVDataMerchKLineUpdate(m_pMerchXml, 0);
}

// The id is the time in seconds that CalcTimeAxis stored in the axis node.
CString CIoViewExpTrend::OnGetTimeText(uint32_t iTimeId) {
  return FormatKLineTimeText(CGmtTime(int64_t(iTimeId)), 0, FALSE, FALSE);
}

CString CIoViewExpTrend::OnGetValueText(float fValue, int, int) { return FormatValueText(fValue, false, true); }

// ---- value ranges and axes ----

bool CIoViewExpTrend::CalcYRange(bool bSkipSub) {
  if (!m_pRegionMain) return false;
  bool any = false;
  float lo = 0.f, hi = 0.f;
  T_MerchNodeUserData* main = GetMainNode();
  if (main) {
    for (int i = 0; i < m_pRegionMain->GetCurveNum(); ++i) {
      CChartCurve* c = m_pRegionMain->GetCurve(i);
      c->SetAxisYType(0);
      float a = 0.f, b = 0.f;
      if (!c->CalcY(a, b)) continue;
      lo = any ? std::min(lo, a) : a;
      hi = any ? std::max(hi, b) : b;
      any = true;
    }
    const CRealtimePrice* q = m_pMerchXml ? m_pMerchXml->m_pRealtimePrice : nullptr;
    // The quote can know a high or low that the shown points do not reach. Zeros mean there is no
    // such price yet and would pull the range down to 0.
    if (any && q && q->m_fPriceHigh != 0.f && q->m_fPriceLow != 0.f) {
      lo = std::min(lo, q->m_fPriceLow);
      hi = std::max(hi, q->m_fPriceHigh);
    }
    if (any) {
      const float ref = main->m_TrendTradingDayInfo.GetPrevReferPrice();
      const float d1 = hi - ref, d2 = ref - lo;
      // The larger distance from the reference counts for both sides. With a reference of 100, a
      // high of 103 and a low of 99, the distances are 3 and 1, so the range becomes 97 to 103.
      if (d2 < d1)
        lo = ref - d1;
      else
        hi = ref + d2;
    }
    // The curves share one scale, so price and average can be compared by height. The flag tells
    // them whether the range is valid.
    for (int i = 0; i < m_pRegionMain->GetCurveNum(); ++i) m_pRegionMain->GetCurve(i)->SetYMinMax(lo, hi, any);
  }
  if (bSkipSub) return any;
  SetSubRegionsYRange();
  return any;
}

// Lays out the whole day, not just the minutes so far, so the line grows to the right while its
// scale stays fixed. The nodes take pixel columns, the divides the grid lines and time texts. The
// nodes must follow the same minutes as BuildTrendPoints.
bool CIoViewExpTrend::CalcTimeAxis(CArray<CAxisNode>& aNodes, CArray<CAxisDivide>& aDivides) {
  aNodes.RemoveAll();
  aDivides.RemoveAll();
  T_MerchNodeUserData* main = GetMainNode();
  if (!main || !main->m_TrendTradingDayInfo.IsInit() || !m_pRegionMain) return false;
  const CMarketIOCTimeInfo& day = main->m_TrendTradingDayInfo.m_MarketIOCTime;
  CRect area = m_pRegionMain->GetRectCurves();
  area.DeflateRect(1, 1);
  const auto sessions = DaySessions(day);
  const int n = std::max(2, DayUnits(day));
  // The first and last points sit on the edges, so n points span n - 1 steps. The lower bound of 2
  // for n keeps the divisor from being zero.
  const double u = double(area.Width()) / (n - 1);
  const COLORREF clr = GetIoViewColor(ESCText);
  aDivides.SetSize(0, std::max(20, n / 20));
  int k = 0;
  for (size_t s = 0; s < sessions.size(); ++s) {
    const auto [open, close] = sessions[s];
    for (int64_t t = open; t <= close; t += kMinuteSeconds, ++k) {
      CAxisNode node;
      node.m_iTimeId = static_cast<uint32_t>(t);
      const bool last = k == n - 1;
      // k runs on across sessions, so a node starts one pixel after the one before it, and the
      // afternoon follows the morning with no gap. With 242 points over 482 pixels u is 2: node 0
      // takes offsets 0 and 1, node 1 takes 2 and 3, and the last node ends exactly on the right
      // edge.
      node.m_iStartPixel = k == 0 ? area.left : aNodes[k - 1].m_iEndPixel + 1;
      node.m_iEndPixel = last ? area.right : static_cast<int>((k + 0.5) * u + 0.5) + area.left;
      // When there are more minutes than pixels, the rounded end can equal the previous one. The
      // start is then pulled back, so neighbours share a pixel and the width never falls below 1.
      if (node.m_iEndPixel < node.m_iStartPixel) node.m_iStartPixel = node.m_iEndPixel;
      node.m_iCenterPixel = k == 0 ? node.m_iStartPixel : last ? node.m_iEndPixel
                                                               : (node.m_iStartPixel + node.m_iEndPixel) / 2;
      node.m_iWidth = node.m_iEndPixel - node.m_iStartPixel + 1;
      aNodes.Add(node);
      const int x = m_pRegionMain->ClientXToRegion(node.m_iCenterPixel);
      const CString text = AxisHourMinuteText(t);
      // An open gets a divide if it falls on a half hour; the first is aligned left to stay inside
      // the chart, as the day's close is aligned right. Full hours come before half hours because
      // an hour also passes the half hour test. An earlier session's close, such as 11:30, is
      // treated as an ordinary half hour.
      if (t == open) {
        if (t % 1800 == 0)
          aDivides.Add(s == 0 ? MakeAxisDivide(x, EADLOne, 1, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, clr)
                              : MakeAxisDivide(x, EADLThree, 1, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, clr));
      } else if (s + 1 == sessions.size() && t == close) {
        aDivides.Add(MakeAxisDivide(x, EADLOne, 1, text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, clr));
      } else if (t % 3600 == 0) {
        aDivides.Add(MakeAxisDivide(x, EADLSeven, 1, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, clr));
      } else if (t % 1800 == 0) {
        aDivides.Add(MakeAxisDivide(x, EADLFifteen, 4, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, clr));
      }
    }
  }
  return true;
}

void CIoViewExpTrend::OnCalcXAxis(CChartRegion*, CArray<CAxisNode>& aNodes, CArray<CAxisDivide>& aDivides) {
  CalcTimeAxis(aNodes, aDivides);
}

// The text height plus 12 pixels of spacing. It is never below 12 and so can be used as a divisor;
// without a DC the result is 24.
int CIoViewExpTrend::GetLabelHeight(CDC* pDC) {
  int h = 12;
  if (pDC) {
    CFont* f = GetIoViewFontObject(ESFNormal);
    CFont* old = f ? pDC->SelectObject(f) : nullptr;
    h = pDC->GetTextExtent(CString(u"测试值")).cy;
    if (old) pDC->SelectObject(old);
  }
  return h + 12;
}

// The axis depends on the region: symmetric steps with percentages for the main one, a few plain
// steps for a sub region. Other regions keep an empty list.
void CIoViewExpTrend::OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide>& aDivides) {
  aDivides.RemoveAll();
  if (pRegion == m_pRegionMain)
    CalcMainValueAxis(pDC, aDivides);
  else if (FindSubRegion(pRegion) >= 0)
    CalcSubValueAxis(pRegion, pDC, aDivides);
}

namespace {

// Evenly spaced lines without texts, for the time before the day's first trade.
void EmptyDivides(const CRect& rc, int h, CArray<CAxisDivide>& aDivides) {
  int q = h > 0 ? rc.Height() / h : 0;
  // An even number of intervals puts a line exactly in the middle, at q / 2, and that line is
  // drawn heavier.
  if (q % 2) ++q;
  if (q <= 0) return;
  const int spacing = rc.Height() / q;
  for (int k = 0; k <= q; ++k) {
    CAxisDivide d = MakeAxisDivide(rc.Height() - k * spacing, EADLOne, k == q / 2 ? 2 : 1, CString(), 0, 0);
    aDivides.Add(d);
  }
  // The integer division leaves a rest at the top, which is spread over the upper lines. With a
  // height of 205 and 8 intervals the spacing is 25 and the top line stands at 5. The gap is 5:
  // the top line moves up by 5 to 0, the next by 4, and so on down to 1.
  const int gap = std::min(static_cast<int>(aDivides.GetSize()), aDivides[aDivides.GetSize() - 1].m_iPosPixel);
  for (int i = 0; i < gap && i < aDivides.GetSize(); ++i) aDivides[aDivides.GetSize() - 1 - i].m_iPosPixel -= gap - i;
}

}  // namespace

// Builds the lines from bottom to top, each with its price for the left strip and its percentage
// for the right. As CalcYRange centres the range on the reference price, the middle line is that
// price and 0 percent.
void CIoViewExpTrend::CalcMainValueAxis(CDC* pDC, CArray<CAxisDivide>& aDivides) {
  T_MerchNodeUserData* main = GetMainNode();
  CChartCurve* dep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
  if (!dep || !main) return;
  const CRect rc = m_pRegionMain->GetRectCurves();
  const int h = GetLabelHeight(pDC);
  int q = rc.Height() / h + 1;
  // Rounded down to an even number so that half is a real line: 200 pixels at a label height of 24
  // give 8 + 1 = 9, then 8 intervals. A region lower than one label ends with 0 and gets no
  // values.
  if (q % 2) --q;
  const int half = q / 2;
  const int dec = main->m_pMerchNode ? main->m_pMerchNode->m_iSaveDec : 2;
  const float ref = main->m_TrendTradingDayInfo.IsInit() ? main->m_TrendTradingDayInfo.GetPrevReferPrice() : 1e-6f;
  float lo = 0.f, hi = 0.f;
  if (q > 0 && dep->GetYMinMax(lo, hi) && hi > lo) {
    const float step = (hi - lo) / q;
    const int len = std::max(1, GetValueTextMaxLength(0) - 1);
    for (int k = 0; k <= q; ++k) {
      const float v = k == half ? (lo + hi) / 2 : k == q ? hi : lo + k * step;
      int y = 0;
      if (!dep->ValueRegionY(v, y)) break;
      CAxisDivide d;
      d.m_iPosPixel = y;
      d.m_eLineStyle = k == half ? 2 : 1;
      CString value, pct;
      Float2StringLimitMaxLength(value, v, dec, len, 1, 0);
      // Against a reference of 100, a value of 103 gives 3.00. A reference of 0 gives 0 instead of
      // a division by zero.
      const double p = ref != 0.f ? (double(v) - ref) * 100.0 / ref : 0.0;
      Float2StringLimitMaxLength(pct, float(p), 2, len, 1, 0);
      d.m_DivideText1.m_StrText = value;
      d.m_DivideText1.m_uiTextAlign = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
      d.m_DivideText2.m_StrText = pct;
      d.m_DivideText2.m_uiTextAlign = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
      const COLORREF c = GetIoViewColor(k < half ? ESCFall : k > half ? ESCRise : ESCKeep);
      d.m_DivideText1.m_lTextColor = d.m_DivideText2.m_lTextColor = c;
      aDivides.Add(d);
    }
    // OnRegionDraw uses this copy when the region has no divides of its own.
    m_aMainDivides.Copy(aDivides);
    return;
  }
  m_aMainDivides.RemoveAll();
  const int64_t now = ServerTime().GetTime();
  const CMarketIOCTimeInfo& day = main->m_TrendTradingDayInfo.m_MarketIOCTime;
  // Before the open there are no prices, so an empty grid is drawn from the init time up to the
  // open.
  if (main->m_TrendTradingDayInfo.IsInit() && now >= day.m_TimeInit.m_time.GetTime() &&
      now < day.m_TimeOpen.m_time.GetTime())
    EmptyDivides(rc, h, aDivides);
}

void CIoViewExpTrend::CalcSubValueAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide>& aDivides) {
  CChartCurve* dep = pRegion ? pRegion->GetDependentCurve() : nullptr;
  T_MerchNodeUserData* main = GetMainNode();
  const CRect rc = pRegion ? pRegion->GetRectCurves() : CRect();
  const int h = GetLabelHeight(pDC);
  // A sub region gets 2 or 3 intervals whatever its height, so 3 or 4 lines.
  const int q = std::clamp(rc.Height() / h + 1, 2, 3);
  float lo = 0.f, hi = 0.f;
  if (dep && dep->GetYMinMax(lo, hi)) {
    const int len = std::max(1, GetValueTextMaxLength(0) - 1);
    for (int k = 0; k <= q; ++k) {
      const float v = k == q ? hi : lo + (hi - lo) * k / q;
      int y = 0;
      if (!dep->ValueRegionY(v, y)) break;
      int dec = main && main->m_pMerchNode ? main->m_pMerchNode->m_iSaveDec : 2;
      // From 1000 up, or -1000 down, the decimals are dropped, which keeps large values such as
      // volumes within the width of the strip.
      if (v >= 1000.f || v <= -1000.f) dec = 0;
      CString text;
      Float2StringLimitMaxLength(text, v, dec, len, 1, 0);
      CAxisDivide d =
          MakeAxisDivide(y, EADLOne, 4, text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, GetIoViewColor(ESCVolume));
      d.m_DivideText2.m_uiTextAlign = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
      aDivides.Add(d);
    }
    m_aSubDivides.Copy(aDivides);
    return;
  }
  const int64_t now = ServerTime().GetTime();
  if (main && main->m_TrendTradingDayInfo.IsInit() &&
      now >= main->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeInit.m_time.GetTime() &&
      now < main->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen.m_time.GetTime())
    EmptyDivides(rc, h, aDivides);
}

// ---- drawing ----

void CIoViewExpTrend::DrawHorizontalGrid(CDC* pDC, const CRect& rc, const CArray<CAxisDivide>& aDivides) {
  const COLORREF axis = GetIoViewColor(ESCChartAxisLine);
  if (aDivides.GetSize() == 0) HLine(pDC, rc.left, rc.right, rc.top, axis, false);
  for (INT_PTR i = 0; i < aDivides.GetSize(); ++i) {
    const int y = rc.top + aDivides[i].m_iPosPixel - (rc.top - rc.top);
    switch (aDivides[i].m_eLineStyle) {
      case 2:
      case 3:
        HLine(pDC, rc.left, rc.right, y, axis, false);
        HLine(pDC, rc.left, rc.right, y + 1, axis, false);
        break;
      case 4: HLine(pDC, rc.left, rc.right, y, axis, true); break;
      default: HLine(pDC, rc.left, rc.right, y, axis, false); break;
    }
  }
}

void CIoViewExpTrend::DrawVerticalGrid(CDC* pDC, const CRect& rc) {
  const COLORREF axis = GetIoViewColor(ESCChartAxisLine);
  const CArray<CAxisDivide>& xd = m_pRegionMain->GetAxisXDivides();
  if (xd.GetSize() == 0) {
    for (int x : {int(rc.left), int((rc.left + rc.right) / 2), int(rc.right - 1)}) VLine(pDC, x, rc.top, rc.bottom, axis, false);
    return;
  }
  // The first and last divides are left out because they stand for the edges of the chart.
  // Positions are region coordinates and are turned into client ones here.
  for (INT_PTR i = 1; i + 1 < xd.GetSize(); ++i) {
    const int x = m_pRegionMain->RegionXToClient(xd[i].m_iPosPixel);
    if (xd[i].m_eLineStyle == 2) VLine(pDC, x - 1, rc.top, rc.bottom, axis, true);
    if (xd[i].m_eLineStyle == 3)
      for (int dx : {-1, 1}) VLine(pDC, x + dx, rc.top, rc.bottom, axis, true);
    VLine(pDC, x, rc.top, rc.bottom, axis, true);
  }
}

void CIoViewExpTrend::DrawValueLabels(CDC* pDC, CChartRegion* pAxis, const CArray<CAxisDivide>& aDivides, bool bSecond,
                                      int iFirst) {
  // An axis strip has no scale of its own. Heights are converted through the region whose values
  // it labels, or the texts would not line up with the grid lines.
  CChartRegion* src = pAxis->GetDataSourceRegion() ? pAxis->GetDataSourceRegion() : pAxis;
  CRect A = pAxis->GetRectCurves();
  A.DeflateRect(3, 3);
  const int h = pDC->GetTextExtent(CString(u"123")).cy;
  pDC->SetBkMode(TRANSPARENT);
  for (INT_PTR i = iFirst; i < aDivides.GetSize(); ++i) {
    const CAxisDivide::T_DivideText& t = bSecond ? aDivides[i].m_DivideText2 : aDivides[i].m_DivideText1;
    if (t.m_StrText.IsEmpty()) continue;
    const int y = src->RegionYToClient(aDivides[i].m_iPosPixel);
    CRect rc = A;
    PlaceAxisLabelRows(rc, y, h, t.m_uiTextAlign);
    // A was shrunk by 3, so A.bottom + 3 is the strip's real lower edge. A label reaching past it
    // is skipped rather than cut.
    if (rc.bottom > A.bottom + 3) continue;
    pDC->SetTextColor(t.m_lTextColor);
    CString s = t.m_StrText;
    pDC->DrawText(s, &rc, t.m_uiTextAlign | DT_SINGLELINE | DT_VCENTER);
  }
}

void CIoViewExpTrend::DrawTimeLabels(CDC* pDC, CChartRegion* pAxis) {
  CArray<CAxisDivide> xd;
  xd.Copy(m_pRegionMain->GetAxisXDivides());
  // Labels compete for room, and those with a lower level are placed first. The sort is stable, so
  // within a level the earlier time wins. It works on a copy, since the region's own divides must
  // stay in time order for the grid.
  std::stable_sort(xd.GetData(), xd.GetData() + xd.GetSize(),
                   [](const CAxisDivide& a, const CAxisDivide& b) { return a.m_eLevelLine < b.m_eLevelLine; });
  CRect band = pAxis->GetRectCurves();
  // The free stretches of the band, at first the whole width with 5 pixels more on both sides for
  // labels at the edges. TakeLabelSpan fails when a label does not fit, and that label is skipped.
  std::vector<std::pair<int, int>> spans{{int(band.left) - 5, int(band.right) + 5}};
  pDC->SetBkMode(TRANSPARENT);
  for (INT_PTR i = 0; i < xd.GetSize(); ++i) {
    const CAxisDivide& d = xd[i];
    const int x = m_pRegionMain->RegionXToClient(d.m_iPosPixel);
    const int w = pDC->GetTextExtent(d.m_DivideText1.m_StrText).cx;
    const auto [l, r] = TimeLabelColumns(x, w, d.m_DivideText1.m_uiTextAlign);
    if (!TakeLabelSpan(spans, l, r)) continue;
    CRect rc(l, band.top, r, band.bottom);
    pDC->SetTextColor(d.m_DivideText1.m_lTextColor);
    CString s = d.m_DivideText1.m_StrText;
    // The columns already follow the divide's own alignment, so the text is simply centred between
    // them.
    pDC->DrawText(s, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

// The left strip is also the width of the bottom left corner, where OnRegionDraw writes the date,
// so it must hold that text as well as the values. Without a window the screen DC is used for
// measuring.
int CIoViewExpTrend::GetYAxisTextWidth(CChartRegion* pAxis) {
  const int w = CIoViewChart::GetYAxisTextWidth(pAxis);
  if (!pAxis || pAxis != m_pRegionYLeft) return w;
  CWindowDC dc(m_hWnd ? this : nullptr);
  CFont* font = GetIoViewFontObject(ESFNormal);
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  const int date = static_cast<int>(dc.GetTextExtent(CString(u"00/00/00")).cx) + 6;
  if (old) dc.SelectObject(old);
  return std::max(w, date);
}

void CIoViewExpTrend::OnRegionDraw(CDC* pDC, CRegion* pRegion, int iKind) {
  if (iKind == CHART_DRAW_NOTIFY_OVERLAY || !pDC || !pRegion || !m_pRegionMain) return;
  auto* chart = dynamic_cast<CChartRegion*>(pRegion);
  CFont* font = GetIoViewFontObject(ESFNormal);
  CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
  const COLORREF axis = GetIoViewColor(ESCChartAxisLine);
  const int sub = chart ? FindSubRegion(chart) : -1;
  // The after step puts frames and extras on top of the curves. Other kinds prepare the
  // background: fill first, then grid or labels, so that the curves are drawn over them.
  if (iKind == CHART_DRAW_NOTIFY_AFTER) {
    if (pRegion == m_pRegionMain)
      DrawMainRegionExtra(pDC);
    else if (pRegion == m_pRegionSeparator)
      DrawXAxisTopLine(pDC);
    else if (pRegion == m_pRegionLeftBottom || pRegion == m_pRegionRightBottom)
      DrawAxisFrames(pDC);
  } else if (chart) {
    pDC->FillSolidRect(&pRegion->GetRectRegion(), GetIoViewColor(ESCBackground));
    if (pRegion == m_pRegionMain) {
      const CRect rc = chart->GetRectCurves();
      // The region's own divides are preferred; the stored copy stands in while it has none.
      const CArray<CAxisDivide>& yd = chart->GetAxisYDivides().GetSize() ? chart->GetAxisYDivides() : m_aMainDivides;
      CArray<CAxisDivide> shifted;
      shifted.Copy(yd);
      for (INT_PTR i = 0; i < shifted.GetSize(); ++i) shifted[i].m_iPosPixel = chart->RegionYToClient(yd[i].m_iPosPixel) - rc.top;
      DrawHorizontalGrid(pDC, rc, shifted);
      DrawVerticalGrid(pDC, rc);
    } else if (sub >= 0) {
      const CRect rc = chart->GetRectCurves();
      const CRect outer = chart->GetRectRegion();
      HLine(pDC, rc.left, rc.right, outer.top, axis, false);
      VLine(pDC, rc.left, outer.top, rc.bottom, axis, false);
      const CArray<CAxisDivide>& yd = chart->GetAxisYDivides().GetSize() ? chart->GetAxisYDivides() : m_aSubDivides;
      CArray<CAxisDivide> shifted;
      shifted.Copy(yd);
      for (INT_PTR i = 0; i < shifted.GetSize(); ++i) shifted[i].m_iPosPixel = chart->RegionYToClient(yd[i].m_iPosPixel) - rc.top;
      DrawHorizontalGrid(pDC, rc, shifted);
      DrawVerticalGrid(pDC, rc);
    } else if (pRegion == m_pRegionYLeft || pRegion == m_pRegionYRight) {
      const bool left = pRegion == m_pRegionYLeft;
      const CArray<CAxisDivide>& yd =
          m_pRegionMain->GetAxisYDivides().GetSize() ? m_pRegionMain->GetAxisYDivides() : m_aMainDivides;
      // The left strip shows the prices, the right one the percentages. The right one starts at 1
      // and so leaves out the lowest line.
      DrawValueLabels(pDC, chart, yd, !left, left ? 0 : 1);
    } else if (pRegion == m_pRegionXBottom) {
      const CRect& r = pRegion->GetRectRegion();
      HLine(pDC, r.left, r.right, r.top, axis, false);
      DrawTimeLabels(pDC, chart);
    } else if (pRegion == m_pRegionLeftBottom) {
      if (T_MerchNodeUserData* p = GetMainNode(); p && p->m_TrendTradingDayInfo.IsInit()) {
        const CGmtTime open = p->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen.m_time;
        CString s;
        // The date is that of the trading day's open, not of the clock, with the year cut to two
        // digits: 2024 gives 24.
        s.Format(u"%02d/%02d/%02d", open.GetYear() % 100, open.GetMonth(), open.GetDay());
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(0xFFFFFF);
        CRect rc = chart->GetRectCurves();
        pDC->DrawText(s, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      }
    } else {
      for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
        const T_SubRegion& s = m_SubRegions[i];
        if (pRegion != s.m_pSubRegionYLeft && pRegion != s.m_pSubRegionYRight) continue;
        const CArray<CAxisDivide>& yd = s.m_pSubRegionMain->GetAxisYDivides();
        DrawValueLabels(pDC, chart, yd, pRegion == s.m_pSubRegionYRight, 0);
      }
    }
  }
  if (chart && (pRegion == m_pRegionMain || sub >= 0)) DrawRegionReferLines(dynamic_cast<CMemDCEx*>(pDC), chart);
  // The DC is shared with later drawing, so the old font goes back on the way out; the early
  // return above happens before a font is selected.
  if (oldFont) pDC->SelectObject(oldFont);
}

// ---- tips and the data window ----

void CIoViewExpTrend::OnGetNodeTips(CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, CPoint pt) {
  if (!pNode || !pCurve || !pNodes) {
    if (::IsWindow(m_TipWnd.m_hWnd)) m_TipWnd.Hide();
    return;
  }
  T_MerchNodeUserData* owner = pNodes->GetUserData();
  const int period = owner ? static_cast<int>(owner->m_eTimeIntervalCompare) : 0;
  const CString t = FormatKLineTimeText(CGmtTime(int64_t(pNode->m_iID)), period, TRUE, TRUE);
  const int dec = owner && owner->m_pMerchNode ? owner->m_pMerchNode->m_iSaveDec : 2;
  // Returns a temporary string. It lives until the end of the statement that calls it, long enough
  // for the Format calls that take its pointer.
  auto v = [&](float f, int d) { return Float2String(f, d, 1, 1, 0); };
  CString title = pNodes->GetName(), text;
  // Both curves made in OnVDataMerchChanged carry the 0x400 bit (0x20403 and 0x100400). They are
  // then told apart by title, so the text keys here must match those used there.
  if (pCurve->GetFlag() & 0x400) {
    const CString& ct = pCurve->GetTitle();
    if (ct == ExpText(u"IoViewExpTrend_avg", u"均线")) {
      text.Format(u"时: %s \n收: %s\n", t.GetString(), v(pNode->m_fClose, dec).GetString());
    } else {
      text.Format(u"时: %s \n量: %s\n", t.GetString(), v(pNode->m_fVolume, 0).GetString());
      if (ct != ExpText(u"IoViewExpTrend_price", u" 分时走势") && ct != u"成交量") title = ct;
    }
  } else if (pCurve->GetFlag() & 0x200) {
    text.Format(u"时: %s\n%s: %s\n", t.GetString(), pNodes->GetName().GetString(), v(pNode->m_fClose, dec).GetString());
  } else {
    return;
  }
  if (::IsWindow(m_TipWnd.m_hWnd)) {
    CPoint at = pt;
    ClientToScreen(&at);
    m_TipWnd.Show(at, text.GetString(), title.GetString(), static_cast<E_ShowTitle>(0), false);
  }
}

// Builds the grid once, on first use. Rows 0 and 1 are date and time; after them captions stand on
// even rows and values on the odd row below, so i = 0 fills rows 2 and 3 and i = 4 rows 10 and 11.
// The amount caption is set apart because it changes with the kind of merch. FillDataWindow relies
// on these row numbers.
void CIoViewExpTrend::ShowDataWindow(CGridCtrl*) {
  if (m_bDataWindowBuilt || !::IsWindow(m_GridDataWindow.m_hWnd)) return;
  m_bDataWindowBuilt = true;
  CGridCtrlSys& g = m_GridDataWindow;
  g.SetRowCount(14);
  const char16_t* captions[] = {u" 价格", u" 均价", u" 涨跌", u" 涨幅", u"成交量"};
  for (int i = 0; i < 5; ++i) {
    g.SetItemText(2 + 2 * i, 0, captions[i]);
    g.SetItemTextFormat(2 + 2 * i, 0, 0x824);
    g.SetItemTextFormat(3 + 2 * i, 0, 0x826);
  }
  g.SetItemText(12, 0, m_StrAmountCaption);
  g.SetItemTextFormat(12, 0, 0x824);
  g.SetItemTextFormat(13, 0, 0x826);
  for (int r : {0, 1}) g.SetItemTextFormat(r, 0, 0x826);
  // the date, time, price, average and the two change rows colour by their sign
  for (int r : {0, 1, 3, 5, 7, 9}) {
    g.SetCellType(r, 0, RUNTIME_CLASS(CGridCellSymbol));
    if (auto* c = dynamic_cast<CGridCellSymbol*>(g.GetCell(r, 0))) c->SetSignFlags(r >= 7 ? 4 : 0);
  }
  g.SetItemFgColour(11, 0, GetIoViewColor(ESCVolume));
  g.SetItemFgColour(13, 0, GetIoViewColor(ESCAmount));
  if (const LOGFONT* f = GetIoViewFont(ESFSmall))
    for (int r = 0; r < 14; ++r) g.SetItemFont(r, 0, f);
  g.ShowWindow(SW_SHOW);
  PlaceDataWindow();
}

void CIoViewExpTrend::FillDataWindow(const CKLine& Point, const CString& StrDate, const CString& StrTime) {
  T_MerchNodeUserData* main = GetMainNode();
  if (!main) return;
  CGridCtrlSys& g = m_GridDataWindow;
  // The rows must exist first, so OnCrossCursorMove calls ShowDataWindow before this.
  if (!::IsWindow(g.m_hWnd) || g.GetRowCount() < 14) return;
  const int dec = main->m_pMerchNode ? main->m_pMerchNode->m_iSaveDec : 2;
  const float ref = main->m_TrendTradingDayInfo.GetPrevReferPrice();
  const int len = GetValueTextMaxLength(0) + 1;
  auto signedText = [&](float v, float base) {
    CString s;
    Float2SymbolStringLimitMaxLength(s, v, base, dec, len, 1, 0, 0);
    return s;
  };
  g.SetItemText(0, 0, StrDate);
  g.SetItemText(1, 0, StrTime);
  g.SetItemText(3, 0, signedText(Point.m_fPriceClose, ref));
  g.SetItemText(5, 0, signedText(Point.m_fPriceAvg, ref));
  // A close of 0 means no price, shown as a dash instead of a fall of the full reference price.
  // The percentage also needs a reference other than 0; a close of 103 against 100 shows a change
  // of 3 and 3.00.
  g.SetItemText(7, 0, Point.m_fPriceClose == 0.f ? CString(u" -") : signedText(Point.m_fPriceClose - ref, 0.f));
  CString pct(u" -");
  if (Point.m_fPriceClose != 0.f && ref != 0.f) pct.Format(u"%.2f", double((Point.m_fPriceClose - ref) / ref * 100));
  g.SetItemText(9, 0, pct);
  const int vlen = GetValueTextMaxLength(1);
  CString vol, amount;
  Float2StringLimitMaxLength(vol, Point.m_fVolume, 0, vlen, 1, 0);
  const bool hold = CReportScheme::IsFuture(GetMerchReportType(main->m_pMerchNode));
  Float2StringLimitMaxLength(amount, hold ? Point.m_fHold : Point.m_fAmount, 0, vlen, 1, 0);
  g.SetItemText(11, 0, vol);
  g.SetItemText(13, 0, amount);
  // open interest in the volume colour, an amount in its own
  g.SetItemFgColour(13, 0, GetIoViewColor(hold ? ESCVolume : ESCAmount));
  if (!g.IsWindowVisible()) g.ShowWindow(SW_SHOW);
  CRect rc;
  g.GetWindowRect(&rc);
  ScreenToClient(&rc);
  EnableClipDiff(true);
  g.RedrawWindow();
}

// Moves in other regions are ignored, as the window describes the main points. The shown sequence
// is asked first, by position, and the node passed in serves when that position is not there.
// Hiding needs no data and is handled before the checks.
void CIoViewExpTrend::OnCrossCursorMove(CChartRegion* pRegion, int iNodeIndex, CNodeData* pNode, float, bool bShow) {
  if (!bShow) {
    HideDataWindow();
    return;
  }
  T_MerchNodeUserData* main = GetMainNode();
  if (!main || !main->m_pKLinesShow || pRegion != m_pRegionMain) return;
  CNodeData node;
  if (!main->m_pKLinesShow->GetAt(iNodeIndex, node)) {
    if (!pNode) return;
    node = *pNode;
  }
  CKLine k;
  NodeDataToKLine(node, k);
  CString date, time;
  FormatKLineDateTime(k.m_TimeCurrent, 0, date, time, FALSE);
  ShowDataWindow(nullptr);
  FillDataWindow(k, date, time);
}

// Writes a single value into the price row, 3, coloured against 0 and not against the reference
// price. At least 4 rows are needed for that row to exist.
void CIoViewExpTrend::SetDataWindowValue(CGridCtrl*, float fValue, int iDecimals) {
  if (!::IsWindow(m_GridDataWindow.m_hWnd) || m_GridDataWindow.GetRowCount() < 4) return;
  CString s;
  Float2SymbolStringLimitMaxLength(s, fValue, 0.f, iDecimals, GetValueTextMaxLength(0) + 1, 1, 0, 0);
  m_GridDataWindow.SetItemText(3, 0, s + u" ");
  m_GridDataWindow.RedrawWindow();
}

void CIoViewExpTrend::SetDataWindowClipRect(const CRect&) { EnableClipDiff(true); }
