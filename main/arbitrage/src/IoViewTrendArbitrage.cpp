// The arbitrage trend view: the model, the spread and leg nodes with their
// trading days, the requests, the per-minute series, the spread's rebuild,
// the workspace element, the menus and the keys.
#include "IoViewTrendArbitrage.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include "AbsCenterManager.h"
#include "ArbitrageElement.h"
#include "Breed.h"
#include "ChartCurve.h"
#include "ChartDrawer.h"
#include "ChartRegion.h"
#include "FloatFormat.h"
#include "FormulaLib.h"
#include "FormularContent.h"
#include "IndexCurves.h"
#include "IndexParam.h"
#include "IoViewKLineArbitrage.h"
#include "IoViewShare.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MainFrm.h"
#include "MessageBoxFront.h"
#include "MPIChildFrame.h"
#include "Market.h"
#include "MemDCEx.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchManager.h"
#include "MmiReqQuote.h"
#include "NewMenu.h"
#include "NodeSequence.h"
#include "ReportScheme.h"
#include "SmartAttendMerch.h"
#include "UtilTool.h"
#include "ViewFrameHost.h"

// Draws the per-minute spread of an arbitrage model over the trading time its legs have in common.
// m_MerchParamArray holds the shared state: slot 0 is the spread's main node and the legs follow
// from index 1. SetArbitrage creates the nodes, works out their trading days and requests the
// legs' minute bars. UpdateSubMerchKLine copies a leg's bars into its node and starts a timer,
// whose tick runs RebuildSpreadSeries to put the legs on a minute grid, combine them and refresh
// curves and indicators. The menu builders fill name lists and picks that the command handlers
// read afterwards, so those members must outlive the menu itself.
IMPLEMENT_DYNCREATE(CIoViewTrendArbitrage, CIoViewTrend)

namespace {
// The initialiser runs during static initialisation and ties view type 33400 to this runtime
// class, so the class is known before a view of that type is requested.
const bool g_bTrendRegistered = SetIoViewTypeClass(33400, RUNTIME_CLASS(CIoViewTrendArbitrage));

CString TrendArbText(const char16_t* key, const char16_t* text) {
  return CLanguage::GetInistance().TranslateText(key, text);
}
constexpr int64_t kOneMinute = 60;
// A day keeps each session's last trading minute (11:29, 14:59) while a bar is stamped with its
// minute's end: a session's closing minute (11:30, 15:00) holds its last trades.
constexpr int64_t kClosingMinute = kOneMinute;

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CIoViewTrendArbitrage, CIoViewTrend)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_COMMAND_RANGE(32781, 32880, OnChartCommand)
ON_COMMAND_RANGE(33497, 33527, OnChartCommand)
ON_COMMAND_RANGE(46787, 46787, OnChartCommand)
ON_COMMAND_RANGE(34020, 34220, OnAllIndexCommand)
ON_COMMAND_RANGE(34221, 34421, OnCommonIndexCommand)
ON_COMMAND_RANGE(34422, 34425, OnClearIndexCommand)
ON_MESSAGE(CIoViewChart::kMsgTitleButton, OnIndexMenuMessage)
END_MESSAGE_MAP()
// clang-format on

CIoViewTrendArbitrage::CIoViewTrendArbitrage() {
  (void)g_bTrendRegistered;
  m_eChartKind = ECKTrendArbitrage;
  m_iAttendKinds = 10;
  m_bWantAdvertise = 0;
}

// Once the base class has created the window, the view registers with the arbitrage manager.
// OnDestroy has to undo this registration.
int CIoViewTrendArbitrage::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewTrend::OnCreate(lpcs) == -1) return -1;
  m_bWantAdvertise = 0;
  CArbitrageManage::Instance()->AddNotify(this);
  return 0;
}

// Unregisters first, because the manager would otherwise keep a pointer to a destroyed view.
// Existing() may return null, for instance when the manager is already gone, so the result is
// tested. The base class's cleanup comes last.
void CIoViewTrendArbitrage::OnDestroy() {
  if (CArbitrageManage* m = CArbitrageManage::Existing()) m->DelNotify(this);
  ReleaseMemDC();
  CIoViewTrend::OnDestroy();
}

// The update timer works as a one-shot: RebuildSpreadSeries kills it at its start, and
// StartUpdateTimer arms it again when a leg changes. Several leg updates that arrive before the
// tick are therefore served by one rebuild. Other timer ids go straight to CIoViewChart.
void CIoViewTrendArbitrage::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerUpdate) {
    RebuildSpreadSeries();
    if (m_pRegionMain) {
      m_pRegionMain->SetDrawFlag(kDrawAll);
      if (m_hWnd) Invalidate();
    }
  }
  CIoViewChart::OnTimer(nIDEvent);
}

// The spread has no merch of its own, so leg A speaks for the view, and the merch set by a link
// group does while leg A is empty. The result can still be null.
CMerch* CIoViewTrendArbitrage::GetIoViewMerch() {
  return m_Arbitrage.m_MerchA.m_pMerch ? m_Arbitrage.m_MerchA.m_pMerch : m_pLinkMerch;
}

// ---- the model ----

bool CIoViewTrendArbitrage::SetArbitrage(const CArbitrage& Arbitrage) {
  // An unchanged model needs no work once its spread node exists. While the first layout is
  // pending the full path runs even for an equal model, so that nodes and a waiting indicator
  // still get set up.
  if (!m_bFirstLayoutPending && Arbitrage == m_Arbitrage && GetSpreadNode(false)) return true;
  // The callback creates a node for a leg, and GetLegNode creates the spread node first if it is
  // missing. The day calculations below walk m_MerchParamArray, so the leg nodes must exist before
  // them.
  const std::vector<CMerch*> legs = WatchLegs(Arbitrage, [this](CMerch* m) { GetLegNode(m, true); });
  SetLegsTradingDays();
  BuildSpreadTradingDay();
  // RestoreRegionLayout leaves an indicator waiting when the legs were not yet known. It is added
  // here, before the rebuild, so that RebuildSpreadSeries finds it in the node's index list and
  // computes its curves. A mark of -1 means nothing is waiting, and clearing it first prevents a
  // second insertion.
  if (m_iPendingIndexMark >= 0 && !legs.empty() && m_pPendingIndexRegion && GetSpreadNode(false)) {
    m_iPendingIndexMark = -1;
    AddIndexToRegion(m_pPendingIndexRegion, m_StrPendingIndex, 1);
  }
  for (CMerch* m : legs) OnVDataMerchKLineUpdate(m, 0);
  RebuildSpreadSeries();
  if (T_MerchNodeUserData* p = GetSpreadNode(false)) UpdateMerchTitle(p);
  DelayRedraw();
  // The requests come last because their time range is read from the legs' trading days set above.
  // The rebuild before them shows whatever bars are already held.
  RequestViewData();
  return true;
}

// ---- nodes and days ----

T_MerchNodeUserData* CIoViewTrendArbitrage::GetSpreadNode(bool bCreate) {
  // Slot 0 counts as the spread only if it is flagged as the main node; another node found there
  // gives null rather than a leg posing as the spread. The loops over legs start at index 1 and
  // depend on this order.
  if (m_MerchParamArray.GetSize() > 0 && m_MerchParamArray[0] && m_MerchParamArray[0]->IsMainNode())
    return m_MerchParamArray[0];
  if (bCreate) CreateSpreadNode();
  return m_MerchParamArray.GetSize() > 0 && m_MerchParamArray[0] && m_MerchParamArray[0]->IsMainNode()
             ? m_MerchParamArray[0]
             : nullptr;
}

// Works only while the node array is empty and the main region exists, which keeps the spread in
// slot 0. A node has to be keyed by a merch, so leg A is borrowed, or some other merch when there
// is no leg A. Without a key no node is made, and GetSpreadNode can try again later.
bool CIoViewTrendArbitrage::CreateSpreadNode() {
  if (m_MerchParamArray.GetSize() > 0 || !m_pRegionMain) return false;
  CMerch* key =
      m_Arbitrage.m_MerchA.m_pMerch ? m_Arbitrage.m_MerchA.m_pMerch : AnyOtherMerch(m_pCenterManager, nullptr);
  if (!key) return false;
  bool reused = false;
  T_MerchNodeUserData* p = AddMerchNodeData(key, true, reused);
  if (!p) return false;
  p->m_bMainMerch = 1;
  p->m_eTimeIntervalFull = p->m_eTimeIntervalCompare = ENTIMinute;
  // A reused node skips the setup below, so it does not get a second set of show nodes and a
  // second price curve.
  if (reused) return true;
  p->m_pKLinesShow = CreateNodes();
  p->m_pKLinesShow->SetUserData(p);
  CChartCurve* c = m_pRegionMain->CreateCurve(0x20483 | CHART_CURVE_TITLE);
  c->AttatchDrawer(new CChartDrawer(this, CChartDrawer::EKDSTrendPrice));
  c->AttatchNodes(p->m_pKLinesShow);
  if (m_aSavedViewState[3] != -1) m_aSavedViewState[3] = 0;
  return true;
}

// Finds a leg's node or, with bCreate, makes one. The spread node is created first so that it
// takes slot 0. Because it may be keyed by this very merch, MoveMainNodeOff has to succeed before
// the leg gets a node; if it fails, the result is null and the model stays without that leg.
T_MerchNodeUserData* CIoViewTrendArbitrage::GetLegNode(CMerch* pMerch, bool bCreate) {
  if (!pMerch) return nullptr;
  if (T_MerchNodeUserData* held = FindLegNode(pMerch)) return held;
  if (!bCreate) return nullptr;
  T_MerchNodeUserData* spread = GetSpreadNode(true);
  if (!spread || !MoveMainNodeOff(*spread, pMerch, 1)) return nullptr;
  bool reused = false;
  T_MerchNodeUserData* p = AddMerchNodeData(pMerch, false, reused);
  if (!p) return nullptr;
  p->m_bMainMerch = 0;
  p->m_eTimeIntervalFull = p->m_eTimeIntervalCompare = ENTIMinute;
  SetLegTradingDay(p);
  return p;
}

// Empties a leg's bar lists and its shown window but keeps the node and its trading day. The main
// node is refused, since ClearMerchNodeData takes care of the spread.
bool CIoViewTrendArbitrage::ResetLegNode(T_MerchNodeUserData* pNode) {
  T_MerchNodeUserData* spread = GetSpreadNode(false);
  if (!pNode || pNode->IsMainNode() || !spread) return false;
  pNode->m_aKLinesFull.RemoveAll();
  pNode->ClearCompare();
  pNode->m_aKLinesShow.RemoveAll();
  pNode->m_eTimeIntervalCompare = spread->m_eTimeIntervalCompare;
  pNode->m_iShowPosInFullList = pNode->m_iShowCountInFullList = 0;
  return true;
}

void CIoViewTrendArbitrage::SetLegTradingDay(T_MerchNodeUserData* pNode) {
  if (!pNode || !pNode->m_pMerchNode || !pNode->m_pMerchNode->m_pMarket || !m_pCenterManager) return;
  CMarketIOCTimeInfo day;
  // If the market cannot name a recent trading day, the node keeps the day it had. RecalcPrice
  // follows Set so that the reference price belongs to the new day.
  if (!pNode->m_pMerchNode->m_pMarket->GetRecentTradingDay(GetServerTimeNow(), day, *pNode->m_pMerchNode)) return;
  pNode->m_TrendTradingDayInfo.Set(pNode->m_pMerchNode, day);
  pNode->m_TrendTradingDayInfo.RecalcPrice(pNode->m_pMerchNode);
}

void CIoViewTrendArbitrage::SetLegsTradingDays() {
  for (INT_PTR i = 1; i < m_MerchParamArray.GetSize(); ++i) SetLegTradingDay(m_MerchParamArray[i]);
}

// Narrows Spread to the time both days share. m_aOCTimes holds begin and end pairs in time order.
// Example: sessions 9:00-10:15 and 10:30-11:30 against one session 9:30-11:30, with opens at 9:00
// and 9:30, give an open of 9:30 and the pairs 9:30-10:15 and 10:30-11:30. The two lists are
// walked together, i over Spread's pairs and j over Other's.
void CIoViewTrendArbitrage::IntersectDays(CMarketIOCTimeInfo& Spread, const CMarketIOCTimeInfo& Other) {
  auto later = [](const CMsTime& a, const CMsTime& b) { return a.m_time.GetTime() >= b.m_time.GetTime() ? a : b; };
  auto earlier = [](const CMsTime& a, const CMsTime& b) { return a.m_time.GetTime() <= b.m_time.GetTime() ? a : b; };
  Spread.m_TimeInit = later(Spread.m_TimeInit, Other.m_TimeInit);
  Spread.m_TimeOpen = later(Spread.m_TimeOpen, Other.m_TimeOpen);
  Spread.m_TimeClose = earlier(Spread.m_TimeClose, Other.m_TimeClose);
  Spread.m_TimeEnd = earlier(Spread.m_TimeEnd, Other.m_TimeEnd);
  CArray<CGmtTime> out;
  const CArray<CGmtTime>& s = Spread.m_aOCTimes;
  const CArray<CGmtTime>& o = Other.m_aOCTimes;
  int64_t cursor = Spread.m_TimeOpen.m_time.GetTime();
  INT_PTR j = 0;
  for (INT_PTR i = 0; i + 1 < s.GetSize(); i += 2) {
    const int64_t sb = s[i].GetTime(), se = s[i + 1].GetTime();
    // The cursor is the earliest minute that may still be used. It starts at the common open, so
    // time before it is cut off, and it moves up to the start of the session at hand.
    cursor = std::max(cursor, sb);
    while (j + 1 < o.GetSize()) {
      const int64_t ob = o[j].GetTime(), oe = o[j + 1].GetTime();
      // This pair ended before the cursor. Sessions are ascending, so it cannot meet a later one
      // either and j moves on for good.
      if (oe < cursor) {
        j += 2;
        continue;
      }
      if (ob > se) break;
      const int64_t b = std::max(cursor, ob), e = std::min(se, oe);
      // Equal ends are kept: two sessions that share a single minute yield a pair whose begin and
      // end are the same.
      if (e >= b) {
        out.Add(CGmtTime(b));
        out.Add(CGmtTime(e));
      }
      cursor = b;
      // Other's pair reaches past this session, so j stays where it is and the same pair is
      // matched against Spread's next session. In the example above this is how 9:30-11:30 serves
      // both sessions.
      if (oe > se) break;
      j += 2;
    }
  }
  // pairs outside the common open and close go
  for (INT_PTR i = out.GetSize() - 2; i >= 0; i -= 2)
    if (out[i + 1].GetTime() > Spread.m_TimeClose.m_time.GetTime() || out[i].GetTime() < Spread.m_TimeOpen.m_time.GetTime())
      out.RemoveAt(i, 2);
  Spread.m_aOCTimes.Copy(out);
}

// Intersects the recent trading days of the legs' markets. A market is asked once, with the first
// leg found on it, so two legs on one market cost one query. If one market has no day, or fewer
// than one full pair is left in common, the spread's day stays cleared, and RebuildSpreadSeries
// then empties the spread instead of drawing it.
void CIoViewTrendArbitrage::BuildSpreadTradingDay() {
  T_MerchNodeUserData* spread = GetSpreadNode(false);
  if (!spread) return;
  spread->m_TrendTradingDayInfo.Clear();
  std::vector<std::pair<CMarket*, CMerch*>> markets;
  for (INT_PTR i = 1; i < m_MerchParamArray.GetSize(); ++i) {
    CMerch* m = m_MerchParamArray[i] ? m_MerchParamArray[i]->m_pMerchNode : nullptr;
    if (!m || !m->m_pMarket) continue;
    if (std::none_of(markets.begin(), markets.end(), [&](auto& e) { return e.first == m->m_pMarket; }))
      markets.emplace_back(m->m_pMarket, m);
  }
  std::sort(markets.begin(), markets.end());
  CMarketIOCTimeInfo day;
  bool valid = !markets.empty() && m_pCenterManager;
  for (size_t k = 0; valid && k < markets.size(); ++k) {
    CMarketIOCTimeInfo one;
    if (!markets[k].first->GetRecentTradingDay(GetServerTimeNow(), one, *markets[k].second)) {
      valid = false;
      break;
    }
    if (k == 0)
      day = one;
    else
      IntersectDays(day, one);
  }
  if (valid && day.m_aOCTimes.GetSize() >= 2) {
    spread->m_TrendTradingDayInfo.Set(spread->m_pMerchNode, day);
  } else {
    // no common minute: open = close, no sessions
    day.m_TimeClose = day.m_TimeOpen;
    day.m_aOCTimes.RemoveAll();
    day.m_TimeEnd = day.m_TimeClose;
  }
}

// ---- reference prices ----

float CIoViewTrendArbitrage::GetSpreadReferPrice() {
  std::vector<CMerch*> legs;
  if (!GetArbitrageLegMerchs(m_Arbitrage, legs)) return 0.f;
  const float f = m_Arbitrage.GetPrice(EAHPreCloseSpread);
  return f == KArbitragePriceNone ? 0.f : f;
}

// Prefers the reference price held by the trading day. When that is 0 the live quote steps in: for
// report type 0 the previous settlement, then the previous close, then the newest price; for other
// types the previous close. Example: settlement 0 and previous close 3520 give 3520. A result of 0
// makes FillLegMinuteSeries reject the leg.
float CIoViewTrendArbitrage::GetLegReferPrice(T_MerchNodeUserData* pNode) {
  if (!pNode) return 0.f;
  float f = pNode->m_TrendTradingDayInfo.GetPrevReferPrice();
  CMerch* m = pNode->m_pMerchNode;
  if (f == 0.f && m && m->m_pRealtimePrice) {
    const CRealtimePrice* q = m->m_pRealtimePrice;
    if (GetMerchReportType(m) == 0) {
      f = q->m_fPricePrevSettle;
      if (f == 0.f) f = q->m_fPricePrevClose;
      if (f == 0.f) f = q->m_fPriceNew;
    } else {
      f = q->m_fPricePrevClose;
    }
  }
  return f;
}

// ---- requests and bars ----

void CIoViewTrendArbitrage::RequestViewData() {
  if (!GetSpreadNode(false)) return;
  for (INT_PTR i = 1; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    // The range comes from the trading day, so a leg without one is passed over.
    // OnVDataForceUpdate sets the days again and then calls this method once more.
    if (!p || !p->m_pMerchNode || !p->m_TrendTradingDayInfo.IsInit()) continue;
    const CMarketIOCTimeInfo& day = p->m_TrendTradingDayInfo.m_MarketIOCTime;
    CMmiReqMerchKLine req;
    req.m_iMarketId = p->m_pMerchNode->m_iMarketId;
    req.m_StrMerchCode = p->m_pMerchNode->m_StrMerchCode;
    req.m_eKLineType = EKTBMinute;
    req.m_eReqTimeType = ERTYTimeRange;
    req.m_TimeStart = day.m_TimeInit.m_time;
    req.m_TimeEnd = day.m_TimeEnd.m_time;
    DoRequestViewData(&req, false, true);
    CMmiReqRealtimePrice price;
    price.m_iMarketId = p->m_pMerchNode->m_iMarketId;
    price.m_StrMerchCode = p->m_pMerchNode->m_StrMerchCode;
    DoRequestViewData(&price, false, true);
  }
}

// Tells how a new run of bars relates to the held one. 0 means byte for byte equal, and 3 means
// nothing usable in common or an empty side. With equal counts, 1 means that the last bar alone
// differs: 60 held bars against 60 new ones with the first 59 equal give 1. UpdateSubMerchKLine
// acts on 0 and treats the other results alike.
int CIoViewTrendArbitrage::CompareBars(const CKLine* pHeld, int iHeld, const CKLine* pNew, int iNew) {
  if (!pHeld || !pNew || iHeld <= 0 || iNew <= 0) return 3;
  auto same = [](const CKLine* a, const CKLine* b, int n) { return n <= 0 || std::memcmp(a, b, size_t(n) * sizeof(CKLine)) == 0; };
  if (iHeld == iNew) {
    if (same(pHeld, pNew, iNew)) return 0;
    // At a count of 10000 the new run is matched one bar further on, so a list that dropped its
    // oldest bar and gained a new one still counts as a change at the end.
    if (iHeld == 10000) return same(pHeld + 1, pNew, iNew - 1) ? 1 : 3;
    return same(pHeld, pNew, iNew - 1) ? 1 : 3;
  }
  if (iNew == iHeld + 1) return same(pHeld, pNew + 1, iHeld) ? 2 : 3;
  return 3;
}

// Copies the current day's minute bars of a leg into its node and starts the rebuild timer. False
// means the node was not a usable leg. Missing data still returns true, after the leg has been
// emptied.
bool CIoViewTrendArbitrage::UpdateSubMerchKLine(T_MerchNodeUserData* pNode, bool bForce) {
  if (m_MerchParamArray.GetSize() == 0 || !pNode || pNode->IsMainNode() || !GetSpreadNode(true) || !pNode->m_pMerchNode)
    return false;
  CMerch* merch = pNode->m_pMerchNode;
  // The reference price may move when it is recalculated, and the axis depends on it, so a change
  // asks for a redraw even if the bars turn out to be the same.
  const float before = pNode->m_TrendTradingDayInfo.GetPrevReferPrice();
  if (pNode->m_TrendTradingDayInfo.IsInit()) pNode->m_TrendTradingDayInfo.RecalcPrice(merch);
  if (pNode->m_TrendTradingDayInfo.GetPrevReferPrice() != before) DelayRedraw();
  long index = -1;
  CMerchKLineNode* series = nullptr;
  if (!pNode->m_TrendTradingDayInfo.IsInit() || !merch->FindMerchKLineNode(EKTBMinute, index, series) || !series ||
      series->m_KLines.GetSize() == 0) {
    // With no day or no series the old bars must not stay, as they would be combined into the new
    // spread. The timer is started so that the spread is rebuilt without them.
    ResetLegNode(pNode);
    StartUpdateTimer();
    return true;
  }
  const CMarketIOCTimeInfo& day = pNode->m_TrendTradingDayInfo.m_MarketIOCTime;
  const CArray<CKLine>& bars = series->m_KLines;
  // Picks the bars from the open to one minute past the close: with a close of 14:59 the bar
  // stamped 15:00 still belongs to the day.
  const long first = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(bars, day.m_TimeOpen.m_time);
  const long last =
      CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(bars, CGmtTime(day.m_TimeClose.m_time.GetTime() + kClosingMinute));
  // The searches may find nothing, or cross each other when no bar falls inside the day. Both
  // count as a leg without data.
  if (first < 0 || last < first || last >= bars.GetSize()) {
    ResetLegNode(pNode);
    StartUpdateTimer();
    return true;
  }
  // Both ends are included: first 240 and last 300 make 61 bars.
  const int n = static_cast<int>(last - first + 1);
  if (!bForce && CompareBars(pNode->m_aKLinesFull.GetData(), static_cast<int>(pNode->m_aKLinesFull.GetSize()),
                             &bars[first], n) == 0)
    return true;
  // The work is done on a copy because the series belongs to the merch's own node, and replacing
  // the averages there would change it for its other readers.
  CArray<CKLine> copy;
  copy.SetSize(n);
  for (int i = 0; i < n; ++i) {
    copy[i] = bars[first + i];
    // The average is the mean of the four prices: open 10, close 12, high 13 and low 9 give 44 / 4
    // = 11.
    copy[i].m_fPriceAvg = (copy[i].m_fPriceOpen + copy[i].m_fPriceClose + copy[i].m_fPriceHigh + copy[i].m_fPriceLow) / 4.f;
  }
  pNode->m_aKLinesFull.Copy(copy);
  StartUpdateTimer();
  return true;
}

// Lays bars on a grid with one row per minute of the sessions, up to the server's time. Legs and
// spread share this method, so that rows of different legs meet at the same minute. Example: a
// session 9:30-11:29 gives rows 9:30 to 11:30, 121 in all once it is over. If the first bar is
// 9:32, the rows 9:30 and 9:31 hold the reference price.
bool CIoViewTrendArbitrage::FillLegMinuteSeries(T_MerchNodeUserData* pNode, const CGmtTime& ServerTime,
                                                const CKLine* pBars, int iCount) {
  if (!pNode) return false;
  CArray<CKLine>& shown = pNode->m_aKLinesCompare;
  shown.RemoveAll();
  pNode->m_CompareChanges.Changed(0);
  const bool spread = pNode->IsMainNode();
  // A spread without bars is a valid empty result, so its flags go too and the answer is true. For
  // a leg the missing pointer below is a failure, with the series already emptied.
  if (spread && iCount <= 0) {
    m_aSpreadFlags.clear();
    return true;
  }
  if ((!spread && !pBars) || !pNode->m_TrendTradingDayInfo.IsInit()) return false;
  const CMarketIOCTimeInfo& day = pNode->m_TrendTradingDayInfo.m_MarketIOCTime;
  const long units = day.GetMaxTrendUnitCount();
  if (units <= 0) return false;
  const float refer = spread ? GetSpreadReferPrice() : GetLegReferPrice(pNode);
  // Without a reference price the rows before a leg's first bar would start at 0 and distort the
  // spread, so the leg is left empty.
  if (!spread && refer == 0.f) return false;
  const long closings = long(day.m_aOCTimes.GetSize() / 2);
  // Room for the day's minutes, one closing minute per session and some spare rows. The loop stops
  // a session when the room is used up, and the list is cut to the rows filled at the end.
  shown.SetSize(units + closings + 20);
  std::vector<uint32_t> flags(size_t(units + closings + 20), 0u);
  CKLine preset;
  preset.m_TimeCurrent = day.m_TimeOpen.m_time;
  preset.m_fPriceOpen = preset.m_fPriceClose = preset.m_fPriceAvg = preset.m_fPriceHigh = preset.m_fPriceLow = refer;
  int r = 0, j = 0;
  bool copied = false;
  const int64_t now = ServerTime.GetTime();
  for (INT_PTR k = 0; k + 1 < day.m_aOCTimes.GetSize(); k += 2) {
    // The closing minute extends the session by one row, which matches the range that
    // UpdateSubMerchKLine copies.
    const int64_t close = day.m_aOCTimes[k + 1].GetTime() + kClosingMinute;
    // Rows end at the server's time, so the curve stops at the present minute instead of running
    // flat to the close.
    for (int64_t t = day.m_aOCTimes[k].GetTime(); t <= close && t <= now; t += kOneMinute) {
      if (r >= shown.GetSize()) break;
      while (j < iCount && pBars[j].m_TimeCurrent.GetTime() < t) ++j;
      // Bars older than t have just been skipped, so j points to the first one not yet used. An
      // exact match is taken once; a bar stamped between two grid minutes is dropped by the skip
      // on the next row.
      if (j < iCount && pBars[j].m_TimeCurrent.GetTime() == t) {
        shown[r] = pBars[j++];
        copied = true;
      } else if (r == 0) {
        shown[r] = preset;
        shown[r].m_TimeCurrent = CGmtTime(t);
      } else {
        // A minute without trades repeats the row before it with its own time. Volume and amount
        // are set to zero, as the same trades would otherwise count again in each repeated minute.
        shown[r] = shown[r - 1];
        shown[r].m_TimeCurrent = CGmtTime(t);
        shown[r].m_fVolume = shown[r].m_fAmount = 0.f;
      }
      // Flags the spread rows that come before its first real bar. Once a bar has been copied no
      // later row is flagged, not even in the next session.
      if (spread && !copied) flags[size_t(r)] = 1;
      ++r;
    }
  }
  shown.SetSize(r);
  flags.resize(size_t(r));
  if (spread) m_aSpreadFlags = std::move(flags);
  return true;
}

// Guards the shared method so that it fills the spread's series from combined bars and refuses a
// leg node.
bool CIoViewTrendArbitrage::FillSpreadMinuteSeries(T_MerchNodeUserData* pNode, const CGmtTime& ServerTime,
                                                   const CKLine* pBars, int iCount) {
  return pNode && pNode->IsMainNode() && FillLegMinuteSeries(pNode, ServerTime, pBars, iCount);
}

// Rebuilds the spread from the bars the legs hold. True also covers the cases where the spread is
// emptied because legs or a trading day are missing; false means there is no spread node or a step
// failed.
bool CIoViewTrendArbitrage::RebuildSpreadSeries() {
  // The timer goes first and the pending mark with it, so that a direct call also satisfies an
  // update that was waiting, and a leg change from now on can start a new one.
  if (m_hWnd) KillTimer(kTimerUpdate);
  m_bUpdatePending = false;
  T_MerchNodeUserData* spread = GetSpreadNode(true);
  if (!spread) return false;
  ++m_iSpreadRebuilds;
  std::vector<CMerch*> legs;
  if (!GetArbitrageLegMerchs(m_Arbitrage, legs) || !spread->m_TrendTradingDayInfo.IsInit()) {
    ClearMerchNodeData(false);
    return true;
  }
  std::vector<T_MerchNodeUserData*> nodes;
  for (CMerch* m : legs) {
    T_MerchNodeUserData* n = GetLegNode(m, false);
    if (!n) {
      ClearMerchNodeData(false);
      return true;
    }
    nodes.push_back(n);
  }
  // One moment serves the legs and the spread. Reading the clock for each of them could give the
  // legs different numbers of rows when a minute turns over in between.
  const CGmtTime now = GetServerTimeNow();
  std::map<CMerch*, CArray<CKLine>> map;
  for (size_t i = 0; i < nodes.size(); ++i) {
    FillLegMinuteSeries(nodes[i], now, nodes[i]->m_aKLinesFull.GetData(), static_cast<int>(nodes[i]->m_aKLinesFull.GetSize()));
    map[legs[i]].Copy(nodes[i]->m_aKLinesCompare);
  }
  CArray<CKLine> out1, out2, out3;
  bool ok = true;
  // Tells whether the first n legs have rows. If one is still empty nothing is combined and ok
  // stays true, so out3 is empty and the spread becomes an empty series without an error.
  auto has = [&](size_t n) {
    for (size_t i = 0; i < n; ++i)
      if (nodes[i]->m_aKLinesCompare.GetSize() == 0) return false;
    return true;
  };
  // A model that uses leg C needs three legs, the others two. Fewer nodes than that is a failure.
  const size_t needed = m_Arbitrage.IsNeedCMerch() ? 3 : 2;
  if (nodes.size() < needed)
    ok = false;
  else if (has(needed))
    ok = CArbitrageManage::Instance()->CombineArbitrageKLine(m_Arbitrage, map, out1, out2, out3);
  if (ok) {
    for (INT_PTR i = 0; i < out3.GetSize(); ++i) {
      CKLine& k = out3[i];
      // The combined bar's high and low are replaced by the extremes of its own open, close and
      // average. Open 12, close 15 and average 13 give high 15 and low 12.
      k.m_fPriceHigh = std::max({k.m_fPriceOpen, k.m_fPriceClose, k.m_fPriceAvg});
      k.m_fPriceLow = std::min({k.m_fPriceOpen, k.m_fPriceClose, k.m_fPriceAvg});
    }
    ok = FillSpreadMinuteSeries(spread, now, out3.GetData(), static_cast<int>(out3.GetSize()));
    if (ok) {
      // the indicators read the node's full list: the per-minute spread
      spread->m_aKLinesFull.Copy(spread->m_aKLinesCompare);
      const int n = static_cast<int>(spread->m_aKLinesCompare.GetSize());
      // The indicators are calculated before the show data is updated, over the whole range 0 to
      // n. They need the full list that was just copied.
      for (INT_PTR i = 0; i < spread->aIndexs.GetSize(); ++i)
        if (T_IndexParam* x = spread->aIndexs[i]) CreateIndexCurves(this, this, x->pRegion, spread, x, 0, n);
      // An empty series is accepted even if UpdateShowData reports failure for it.
      ok = spread->UpdateShowData(0, n) || n == 0;
      if (ok) {
        spread->m_iShowPosInFullList = 0;
        spread->m_iShowCountInFullList = n;
        if (spread->m_pKLinesShow) {
          CArray<CNodeData>& nd = spread->m_pKLinesShow->GetNodes();
          // Carries the flags over to the drawn nodes, so rows that hold just the reference price
          // count as invalid there. Both sizes limit the loop, because the node list and the flags
          // are filled by different steps.
          for (INT_PTR i = 0; i < nd.GetSize() && size_t(i) < m_aSpreadFlags.size(); ++i)
            if (m_aSpreadFlags[size_t(i)] & 1) nd[i].m_iFlag |= CHART_NODE_INVALID;
        }
      }
    }
  }
  if (!ok) ClearMerchNodeData(false);
  if (m_pRegionMain) {
    // The figures shown beside the curves still belong to the old bars. They are read again at the
    // crosshair if it is active, otherwise without a mouse position.
    if (m_pRegionMain->IsActiveCross())
      m_pRegionMain->DrawIndexValueByMouseMove(m_pRegionMain->GetPtCross().x, m_pRegionMain->GetPtCross().y, false);
    else
      m_pRegionMain->DrawIndexValueByMouseMove(0, 0, true);
  }
  return ok;
}

// Empties series, drawn nodes and indicator values but leaves the nodes in the array. With bAll
// false this is the spread alone, and the legs keep their full lists, so the next rebuild can
// start from them without a new request.
void CIoViewTrendArbitrage::ClearMerchNodeData(bool bAll) {
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p || (!bAll && !p->IsMainNode())) continue;
    p->ClearCompare();
    p->m_aKLinesShow.RemoveAll();
    if (p->IsMainNode()) p->m_aKLinesFull.RemoveAll();
    if (p->m_pKLinesShow) p->m_pKLinesShow->RemoveAll();
    ClearIndexNodes(p);
    if (!bAll) break;
  }
  if (!bAll) m_aSpreadFlags.clear();
}

// ---- the data centre ----

void CIoViewTrendArbitrage::OnVDataMerchChanged(int, const CString&, CMerch* pMerch) {
  // a link group's merch names the view's merch; the chart keeps its model
  if (pMerch && pMerch != m_pLinkMerch) m_pLinkMerch = pMerch;
}

// Reacts for known legs with a trading day; other merchs are ignored. The price itself does not
// alter the spread here: the update serves the reference price, and a redraw follows if that
// changed.
void CIoViewTrendArbitrage::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  T_MerchNodeUserData* p = GetLegNode(pMerch, false);
  if (!p || !p->m_TrendTradingDayInfo.IsInit()) return;
  const float before = p->m_TrendTradingDayInfo.GetPrevReferPrice();
  p->m_TrendTradingDayInfo.RecalcPrice(pMerch);
  if (p->m_TrendTradingDayInfo.GetPrevReferPrice() != before) DelayRedraw();
}

void CIoViewTrendArbitrage::OnVDataForceUpdate() {
  if (!m_pRegionMain) return;
  // The days are worked out anew before the requests, because RequestViewData takes its time
  // ranges from them. After a change of trading day the old range would otherwise be asked for
  // again.
  if (GetSpreadNode(false)) {
    SetLegsTradingDays();
    BuildSpreadTradingDay();
  }
  RequestViewData();
  m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) PostMessage(WM_PAINT, 0, 0);
}

// ---- titles ----

void CIoViewTrendArbitrage::UpdateMerchTitle(T_MerchNodeUserData* pNode) {
  if (!pNode) return;
  if (pNode->m_pKLinesShow) {
    CString name;
    if (pNode->m_pMerchNode && pNode->IsMainNode())
      name = TrendArbText(u"IoViewTrendArbitrage_407_0", u"收盘价差");
    else if (pNode->m_pMerchNode)
      name = u"[" + CArbitrage::LegName(pNode->m_pMerchNode) + u"] ";
    else if (pNode->IsMainNode())
      name = u" " + TimeInterval2String(pNode->m_eTimeIntervalCompare) + TrendArbText(u"IoViewTrendArbitrage_395_1", u" (无)");
    pNode->m_pKLinesShow->SetName(name);
  }
  if (!m_pRegionMain) return;
  CString title = GetArbitrageModelName(m_Arbitrage.m_eArbitrage) + u" ";
  if (m_Arbitrage.m_MerchA.m_pMerch) title += m_Arbitrage.GetShowName();
  m_pRegionMain->SetTitle(title);
}

// Uses the model's own number of decimals. A non-zero iWidth asks for a text limited to the view's
// maximum length, and 0 for the plain full text.
CString CIoViewTrendArbitrage::OnGetValueText(float fValue, int, int iWidth) {
  const int d = m_Arbitrage.m_iSaveDec;
  if (iWidth) {
    CString s;
    Float2StringLimitMaxLength(s, fValue, d, GetValueTextMaxLength(0), 1, 1, 0, 0);
    return s;
  }
  return Float2String(fValue, d, 1, 0, 0);
}

// ---- layout, drawing ----

void CIoViewTrendArbitrage::RestoreRegionLayout() {
  // Read before the base class's call, so the decision below rests on the state at entry even if
  // that call changes the flag.
  const bool first = m_bFirstLayoutPending != 0;
  const bool bHasTopButtons = m_pIoViewManager && m_pIoViewManager->HasTopBarButtons();
  SetViewToolBarHeight(bHasTopButtons ? 23 : 0);
  BShowViewToolBar(bHasTopButtons, false);
  // The saved heights go into the stored arrays first, so that they are in place when the base
  // class restores the regions. The ratios are dropped afterwards, which applies them once.
  if (m_bRestoreLayout) ApplySavedRegionHeights();
  CIoViewChart::RestoreRegionLayout();
  m_bRestoreLayout = false;
  m_aRegionHeightRatios.RemoveAll();
  // The node's curve lives in the main region, so the node is created after the layout.
  GetSpreadNode(true);
  // From here on the default for a new view is set up: one sub-region with MACD. A later layout
  // must not bring back an indicator that the user removed.
  if (!first) return;
  CRegion* sub = GetSubRegionCount() > 0 ? m_SubRegions[0].m_pSubRegionMain : nullptr;
  if (sub) {
    CStringArray shown;
    GetRegionIndexNames(sub, shown);
    // The restored sub-region already shows an indicator, which takes precedence over the default.
    if (shown.GetSize() > 0) return;
  }
  if (!sub) {
    AddSubRegion(false, false);
    AdjustRegionLayout(false);
    if (m_pRegionMain) m_pRegionMain->NestSizeAll();
    sub = GetSubRegionCount() > 0 ? m_SubRegions[0].m_pSubRegionMain : nullptr;
  }
  if (!sub) return;
  std::vector<CMerch*> legs;
  // An indicator is attached to the spread, so it can be added now if the legs and the node are
  // there. Otherwise name, region and mark are kept, and SetArbitrage adds it when the model
  // arrives. OnChartCommand withdraws it if that region is deleted first.
  if (GetArbitrageLegMerchs(m_Arbitrage, legs) && GetSpreadNode(false)) {
    AddIndexToRegion(sub, u"MACD", 1);
  } else {
    m_StrPendingIndex = u"MACD";
    m_pPendingIndexRegion = sub;
    m_iPendingIndexMark = 0;
  }
}

void CIoViewTrendArbitrage::ApplySavedRegionHeights() {
  // the sub-regions come back at the heights their page keeps (as rounded
  // heights of the client, as the minute trend takes them): each region the
  // page names takes its saved share, whether or not an indicator stands there
  AdjustRegionLayout(false);
  // A ratio is a share of the client height: 0.25 of 600 gives 150. Entry i belongs to sub-region
  // i + 1.
  const int h = GetClientHeightForLayout();
  for (INT_PTR i = 0; i < m_aRegionHeightRatios.GetSize(); ++i) {
    const long region = static_cast<long>(i + 1);
    const long height = std::lround(m_aRegionHeightRatios[i] * h);
    bool named = false;
    for (INT_PTR k = 0; k < m_aStoredIndexRegions.GetSize(); ++k) {
      // Several indicators may name the same region, so the loop goes on after a match and gives
      // them the same height. The stored ratio becomes 0 so that the height is what remains.
      if (m_aStoredIndexRegions[k] != region) continue;
      if (k < m_aStoredRegionHeights.GetSize()) m_aStoredRegionHeights[k] = height;
      if (k < m_aStoredRegionRatios.GetSize()) m_aStoredRegionRatios[k] = 0.0;
      named = true;
    }
    if (named) continue;
    // past the indicators' entries: a height without a name adds no indicator
    while (m_aStoredRegionHeights.GetSize() < m_aStoredIndexRegions.GetSize()) m_aStoredRegionHeights.Add(0);
    while (m_aStoredRegionRatios.GetSize() < m_aStoredIndexRegions.GetSize()) m_aStoredRegionRatios.Add(0.0);
    // The three stored lists are read side by side by index. The shorter ones are padded above so
    // that region, height and ratio of the new entry land at the same index.
    m_aStoredIndexRegions.Add(region);
    m_aStoredRegionHeights.Add(height);
    m_aStoredRegionRatios.Add(0.0);
  }
  // The count can grow here but is not lowered, so sub-regions known from elsewhere stay.
  m_iStoredSubRegionCount = std::max(m_iStoredSubRegionCount, static_cast<int>(m_aRegionHeightRatios.GetSize()));
}

void CIoViewTrendArbitrage::OnRegionDraw(CDC* pDC, CRegion* pRegion, int iKind) {
  if (!pDC || !pRegion) return;
  // the spread has no merch of its own: no latest-price line, news or calendar marks
  if (pRegion == m_pRegionMain && iKind == CHART_DRAW_NOTIFY_AFTER) return;
  // The bottom left corner shows the date of the spread's trading day. Without a day it is still
  // painted with the background, and the base class does not draw there in this case.
  if (pRegion == m_pRegionLeftBottom && iKind != CHART_DRAW_NOTIFY_AFTER && iKind != CHART_DRAW_NOTIFY_OVERLAY) {
    pDC->FillSolidRect(&pRegion->GetRectRegion(), GetIoViewColor(ESCBackground));
    T_MerchNodeUserData* p = GetSpreadNode(false);
    auto* chart = dynamic_cast<CChartRegion*>(pRegion);
    if (p && chart && p->m_TrendTradingDayInfo.IsInit()) {
      const CString s = CIoViewKLineArbitrage::FormatTradingDayText(p->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen.m_time);
      pDC->SetBkMode(TRANSPARENT);
      pDC->SetTextColor(0xFFFFFF);
      CFont* small = GetIoViewFontObject(ESFSmall);
      CFont* old = small ? pDC->SelectObject(small) : nullptr;
      CRect rc = chart->GetRectCurves();
      pDC->DrawText(s, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      // The earlier font goes back into the device context, since the small font is shared and
      // must not stay selected there.
      if (old) pDC->SelectObject(old);
    }
    return;
  }
  CIoViewTrend::OnRegionDraw(pDC, pRegion, iKind);
}

// Finds the range of the main region's curves, centres it on the reference price and hands the
// same range to each of its curves, so that they share one axis. Curves marked CHART_CURVE_NORANGE
// do not widen the range but still receive it. The result tells whether there is a range at all.
bool CIoViewTrendArbitrage::CalcYRange(bool bMainOnly) {
  if (m_MerchParamArray.GetSize() == 0 || !m_pRegionMain) return false;
  m_iAxisYType = 0;
  const float base = GetSpreadReferPrice();
  bool any = false;
  float lo = 0.f, hi = 0.f;
  for (int i = 0; i < m_pRegionMain->GetCurveNum(); ++i) {
    CChartCurve* c = m_pRegionMain->GetCurve(i);
    c->SetAxisYType(0);
    if (c->CheckFlag(CHART_CURVE_NORANGE)) continue;
    float a = 0.f, b = 0.f;
    if (!c->CalcY(a, b)) continue;
    lo = any ? std::min(lo, a) : a;
    hi = any ? std::max(hi, b) : b;
    any = true;
  }
  if (base != 0.f) {
    // the least half span: one step of the last decimal per row, joined only
    // while it does not flatten the day's moves
    float H = 0.f;
    if (m_pLinkMerch) {
      // Example: height 400 and row spacing 40 give 11, made even to 10, so H0 is 5. With two
      // decimals and a reference below 1000 in size, H is 5 / 100 = 0.05. Without decimals, or
      // with a larger reference, H stays 5.
      int rows = m_pRegionMain->GetRectCurves().Height() / std::max(1, GetRowSpacing()) + 1;
      if (rows % 2) --rows;
      const float H0 = float(rows / 2);
      const int d = m_Arbitrage.m_iSaveDec;
      H = (d > 0 && std::fabs(base) < 1000.f) ? H0 / float(std::pow(10.0, d)) : H0;
    }
    if (any) {
      const float dev = std::max(base - lo, hi - base);
      // Example with reference 10 and H 0.05: curves from 9.90 to 10.02 deviate by 0.10, and 0.05
      // is below 0.35, so the high becomes 10.05. A deviation of 0.01 gives a limit of 0.035, and
      // H is left out.
      if (H > 0.f && H < 3.5f * dev) lo = std::min(lo, base - H), hi = std::max(hi, base + H);
      // The larger side sets both halves. In the example that is 0.10, so the axis runs from 9.90
      // to 10.10 with the reference in the middle.
      const float half = std::max(base - lo, hi - base);
      lo = base - half, hi = base + half;
    } else if (H > 0.f) {
      // No curve has values yet, so the least span alone provides an axis around the reference
      // price.
      lo = base - H, hi = base + H, any = true;
    }
  }
  for (int i = 0; i < m_pRegionMain->GetCurveNum(); ++i) m_pRegionMain->GetCurve(i)->SetYMinMax(lo, hi, any);
  if (bMainOnly) return any;
  SetSubRegionsYRange();
  return any;
}

// Builds the price marks of the main region from the range CalcYRange has set; other regions use
// the trend's own marks. No marks are made while that range is missing or has no height.
void CIoViewTrendArbitrage::OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide>& aDivides) {
  if (pRegion != m_pRegionMain) {
    CIoViewTrend::OnCalcYAxis(pRegion, pDC, aDivides);
    return;
  }
  aDivides.RemoveAll();
  CChartCurve* dep = m_pRegionMain->GetDependentCurve();
  float lo = 0.f, hi = 0.f;
  if (!dep || !dep->GetYMinMax(lo, hi) || !(hi > lo)) return;
  int rows = m_pRegionMain->GetRectCurves().Height() / std::max(1, GetRowSpacing()) + 1;
  // An even number of rows gives a line exactly in the middle, where a centred range has its
  // reference price. It is the solid one. With 9.90 to 10.10 and 10 rows the step is 0.02, and row
  // 5 stands at 10.00.
  if (rows % 2) --rows;
  // At least two rows keep the middle line in a very low region and avoid a division by zero; at
  // most 20 are drawn in a high one.
  rows = std::clamp(rows, 2, 20);
  const float base = GetSpreadReferPrice();
  for (int i = 0; i <= rows; ++i) {
    // The last mark takes hi itself, so that rounding in the division cannot push it past the
    // range.
    const float v = i == rows ? hi : lo + (hi - lo) * float(i) / float(rows);
    int y = 0;
    if (!dep->AxisYToRegionY(v, y)) continue;
    CAxisDivide d;
    d.m_iPosPixel = y;
    d.m_eLevelLine = EADLOne;
    d.m_eLineStyle = i == rows / 2 ? EADLineSolid : EADLineDot;
    const COLORREF clr = GetIoViewColor(base == 0.f || v == base ? ESCKeep : v > base ? ESCRise : ESCFall);
    d.m_DivideText1.m_StrText = Float2String(v, m_Arbitrage.m_iSaveDec, 1, 0, 0);
    // the right axis (the one the trend layout shows) carries the spread's values too
    d.m_DivideText2.m_StrText = d.m_DivideText1.m_StrText;
    d.m_DivideText1.m_uiTextAlign = DT_SINGLELINE | DT_VCENTER | DT_RIGHT;
    d.m_DivideText2.m_uiTextAlign = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
    d.m_DivideText1.m_lTextColor = d.m_DivideText2.m_lTextColor = clr;
    aDivides.Add(d);
  }
}

// ---- the workspace element ----

bool CIoViewTrendArbitrage::FromXmlExtra(TiXmlElement* pElement) {
  if (!pElement) return true;
  // the trend's children (the sub-regions' heights among them), then the model
  if (!FromXmlChildren(pElement)) return false;
  ReadArbitrageElement(pElement, m_pCenterManager, m_Arbitrage);
  return true;
}

// The base class reads the element, and then SetArbitrage turns the model into nodes and requests.
// The argument is the member itself, so the shortcut for an unchanged model is held off by a
// pending first layout or a missing spread node.
bool CIoViewTrendArbitrage::FromXml(TiXmlElement* pElement) {
  if (!CIoViewChart::FromXml(pElement)) return false;
  SetArbitrage(m_Arbitrage);
  return true;
}

// ---- keys and the frame ----

void CIoViewTrendArbitrage::OnKeyHome() {
  // GetKeyState is negative while the key is held. Plain Home thus changes the indicator of the
  // first sub-region, while Ctrl+Home, or Home with an active crosshair, keeps the trend's
  // meaning.
  if (::GetKeyState(VK_CONTROL) >= 0 && !(m_pRegionMain && m_pRegionMain->IsActiveCross())) {
    CycleSubRegionIndex(true);
    return;
  }
  CIoViewTrend::OnKeyHome();
}

void CIoViewTrendArbitrage::OnKeyEnd() {
  if (::GetKeyState(VK_CONTROL) >= 0 && !(m_pRegionMain && m_pRegionMain->IsActiveCross())) {
    CycleSubRegionIndex(false);
    return;
  }
  CIoViewTrend::OnKeyEnd();
}

// ---- indicators ----

void CIoViewTrendArbitrage::GetAllowIndexNames(CRegion* pRegion, CStringArray& aNames, bool bExclude) {
  aNames.RemoveAll();
  T_MerchNodeUserData* p = GetSpreadNode(false);
  CFormulaLib* lib = CFormulaLib::Existing();
  if (!pRegion || !p || !lib) return;
  const DWORD flags = NodeIntervalToFlag(p->m_eTimeIntervalCompare) | (pRegion == m_pRegionMain ? 0x100000u : 0x200000u);
  lib->GetAllowNames(flags, aNames, 0);
  if (bExclude) {
    CStringArray shown;
    GetRegionIndexNames(pRegion, shown);
    ExcludeNames(aNames, shown);
  }
  int firstVol = -1;
  MoveVolIndexesToEnd(aNames, firstVol);
}

void CIoViewTrendArbitrage::ClearRegionIndexes(CRegion* pRegion) {
  if (!pRegion) return;
  for (INT_PTR n = 0; n < m_MerchParamArray.GetSize(); ++n) {
    T_MerchNodeUserData* p = m_MerchParamArray[n];
    if (!p) continue;
    // Runs backwards because RemoveIndexParam shortens the list. The curves are collected and
    // removed before the parameter, as they are found through it.
    for (INT_PTR i = p->aIndexs.GetSize() - 1; i >= 0; --i)
      if (p->aIndexs[i] && p->aIndexs[i]->pRegion == pRegion) {
        CArray<CChartCurve*> curves;
        GetIndexCurves(p->aIndexs[i], curves);
        for (INT_PTR k = 0; k < curves.GetSize(); ++k)
          if (curves[k]) curves[k]->GetChartRegion().RemoveCurve(curves[k]);
        RemoveIndexParam(p->aIndexs[i]);
      }
  }
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) Invalidate();
}

// Replaces whatever the region shows by one indicator and calculates it at once, so it does not
// have to wait for the next rebuild. The old indicators go first, even if the new one cannot be
// added.
void CIoViewTrendArbitrage::PutIndexInRegion(const CString& StrName, CRegion* pRegion) {
  T_MerchNodeUserData* p = GetSpreadNode(false);
  if (!p || !m_pRegionMain || !pRegion) return;
  ClearRegionIndexes(pRegion);
  if (T_IndexParam* x = AddIndexToRegion(pRegion, StrName, 1))
    CreateIndexCurves(this, this, x->pRegion, p, x, 0, static_cast<int>(p->m_aKLinesCompare.GetSize()));
  m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Steps through the allowed indicators of the first sub-region and wraps at both ends. With five
// names, going back from 0 gives -1 and then 4, and going on from 4 gives 5 and then 0. If the
// present indicator is not in the list, the first name is taken.
void CIoViewTrendArbitrage::CycleSubRegionIndex(bool bBackward) {
  T_MerchNodeUserData* p = GetSpreadNode(false);
  if (GetSubRegionCount() == 0 || !p) return;
  CRegion* sub = m_SubRegions[0].m_pSubRegionMain;
  CStringArray names;
  GetAllowIndexNames(sub, names, false);
  if (names.GetSize() == 0) return;
  CString current;
  for (INT_PTR i = 0; i < p->aIndexs.GetSize(); ++i)
    if (p->aIndexs[i] && p->aIndexs[i]->pRegion == sub) current = p->aIndexs[i]->GetName();
  int pos = -1;
  for (INT_PTR i = 0; i < names.GetSize(); ++i)
    if (names[i] == current) pos = static_cast<int>(i);
  const int n = static_cast<int>(names.GetSize());
  int next = pos < 0 ? 0 : bBackward ? pos - 1 : pos + 1;
  if (next < 0) next = n - 1;
  if (next >= n) next = 0;
  PutIndexInRegion(names[next], sub);
}

// Adds a sub-region and fills it with an indicator that no other sub-region shows: MACD, then KDJ,
// then the first free name. If they are all in use, the first allowed name is repeated. When
// nothing is allowed the new region stays empty.
void CIoViewTrendArbitrage::AddSubRegionWithIndex() {
  if (!AddSubRegion(false, true) || !GetSpreadNode(false) || GetSubRegionCount() == 0) return;
  CRegion* sub = m_SubRegions[GetSubRegionCount() - 1].m_pSubRegionMain;
  CStringArray allowed;
  GetAllowIndexNames(sub, allowed, false);
  if (allowed.GetSize() == 0) return;
  CStringArray names;
  names.Copy(allowed);
  T_MerchNodeUserData* p = GetSpreadNode(false);
  CStringArray shown;
  for (INT_PTR i = 0; i < p->aIndexs.GetSize(); ++i)
    if (p->aIndexs[i] && p->aIndexs[i]->pRegion != m_pRegionMain) shown.Add(p->aIndexs[i]->GetName());
  ExcludeNames(names, shown);
  CString pick = ContainsName(u"MACD", names) ? CString(u"MACD")
                 : ContainsName(u"KDJ", names) ? CString(u"KDJ")
                 : names.GetSize() > 0 ? names[0]
                                       : allowed[0];
  PutIndexInRegion(pick, sub);
}

void CIoViewTrendArbitrage::OnChartCommand(UINT nId) {
  CChartCurve* dep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
  // Commands need a drawn price curve. Without one they are dropped, the redraw at the end
  // included.
  if (!dep || !dep->GetDrawer()) return;
  switch (nId) {
    case 32782: AddSubRegionWithIndex(); break;
    case 32783:
      if (m_pRegionPick && m_pRegionPick != m_pRegionMain && FindSubRegion(m_pRegionPick) >= 0) {
        // The waiting indicator points to the region about to be deleted, so it is withdrawn;
        // SetArbitrage would otherwise add it to a region that no longer exists. The pick is
        // cleared below for the same reason.
        if (m_pPendingIndexRegion == m_pRegionPick) m_iPendingIndexMark = -1;
        DeleteRegionCurves(dynamic_cast<CChartRegion*>(m_pRegionPick));
        DeleteSubRegion(m_pRegionPick, true);
        m_pRegionPick = nullptr;
      }
      break;
    case 32784:
      if (m_pCurvePick && m_pRegionPick) {
        // The region is fetched before the curve is deleted, because it can no longer be reached
        // through the curve afterwards. A sub-region left without curves is removed as well; the
        // main region stays.
        CChartRegion* r = &m_pCurvePick->GetChartRegion();
        DeleteCurve(m_pCurvePick);
        m_pCurvePick = nullptr;
        if (r != m_pRegionMain && r->GetCurveNum() == 0) DeleteSubRegion(r, true);
      }
      break;
    case 32786: EditCurveFormula(); break;
    case 32813: ShowIndexHelp(); break;
    case 32814: AdjustCurveIndexParams(); break;
    case 32815: ClearRegionIndexes(m_pRegionPick); break;
    case 33526: ClearAllSelfDraws(); break;
    default:
      // The drawing tool is the distance from 33497: the menu's 33502 gives type 5. 33526 lies
      // outside this range and has its own case above.
      if (nId >= 33497 && nId <= 33525 && m_pRegionMain) m_pRegionMain->SetSelfDrawType(static_cast<int>(nId) - 33497, this);
      break;
  }
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) Invalidate();
}

// The id minus 34020 is the position in the list AppendAllTrendIndexMenu filled: 34023 means entry
// 3. The name is copied before the list is emptied, since a reference into it would no longer be
// valid. An emptied list also rejects a repeated command until a menu fills it again.
void CIoViewTrendArbitrage::OnAllIndexCommand(UINT nId) {
  const INT_PTR n = INT_PTR(nId) - 34020;
  if (!m_pRegionPick || n < 0 || n >= m_aAllIndexNames.GetSize()) return;
  const CString name = m_aAllIndexNames[n];
  m_aAllIndexNames.RemoveAll();
  PutIndexInRegion(name, m_pRegionPick);
}

void CIoViewTrendArbitrage::OnCommonIndexCommand(UINT nId) {
  const INT_PTR n = INT_PTR(nId) - 34221;
  if (!m_pRegionPick || n < 0 || n >= m_aCommonIndexNames.GetSize()) return;
  const CString name = m_aCommonIndexNames[n];
  m_aCommonIndexNames.RemoveAll();
  PutIndexInRegion(name, m_pRegionPick);
}

void CIoViewTrendArbitrage::OnClearIndexCommand(UINT) { ClearRegionIndexes(m_pRegionPick); }

BOOL CIoViewTrendArbitrage::OnCommand(WPARAM wParam, LPARAM lParam) {
  // the plain trend takes 34020+ for its own indicator lists before the message map is asked
  const UINT id = LOWORD(wParam);
  if (id >= 34020 && id <= 34220) {
    OnAllIndexCommand(id);
    return TRUE;
  }
  if (id >= 34221 && id <= 34421) {
    OnCommonIndexCommand(id);
    return TRUE;
  }
  if (id >= 34422 && id <= 34425) {
    OnClearIndexCommand(id);
    return TRUE;
  }
  return CIoViewTrend::OnCommand(wParam, lParam);
}

// ---- the context menu ----

bool CIoViewTrendArbitrage::BuildArbitrageMenu(CNewMenu& Menu) {
  if (!GetSpreadNode(false) || !Menu.CreatePopupMenu()) return false;
  AppendArbitrageMenuItem(Menu, 34015, u"返回");
  AppendArbitrageMenuItem(Menu, 0, nullptr);
  AppendArbitrageMenuItem(Menu, 46079, u"套利设置");
  AppendArbitrageMenuItem(Menu, 0, nullptr);
  {
    // Detach hands the popup to the parent menu, which destroys it along with itself. An empty
    // popup is not attached, so it has to be destroyed here. The submenus below follow the same
    // rule.
    CMenu insert;
    insert.CreatePopupMenu();
    if (CViewFrameHost* h = CViewFrameHost::Get()) h->AppendViewTypeMenu(&insert, IsSplitLocked());
    if (insert.GetMenuItemCount() > 0)
      Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(insert.Detach()),
                      LgConvertTS(TrendArbText(u"IoViewTrendArbitrage_1206_0", u"插入内容")));
    else
      insert.DestroyMenu();
  }
  // the indicators of the picked region
  CFormulaLib* lib = CFormulaLib::Existing();
  m_aAllIndexNames.RemoveAll();
  if (lib && m_pRegionPick) {
    CMenu all;
    all.CreatePopupMenu();
    AppendAllTrendIndexMenu(all);
    if (all.GetMenuItemCount() > 0)
      Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(all.Detach()),
                      LgConvertTS(TrendArbText(u"IoViewTrendArbitrage_1167_0", u"所有分时指标")));
    else
      all.DestroyMenu();
    CMenu common;
    common.CreatePopupMenu();
    AppendCommonIndexMenu(common);
    if (common.GetMenuItemCount() > 0)
      Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(common.Detach()), LgConvertTS(u"常用指标"));
    else
      common.DestroyMenu();
  }
  AppendArbitrageMenuItem(Menu, 0, nullptr);
  AppendArbitrageMenuItem(Menu, 34013, u"关闭内容");
  AppendArbitrageMenuItem(Menu, 46803, u"内容切换    F5");
  AppendArbitrageMenuItem(Menu, 0, nullptr);
  AppendArbitrageMenuItem(Menu, 34005, u"全屏/恢复    F7");
  AppendArbitrageMenuItem(Menu, 0, nullptr);
  Menu.AppendMenu(
      MF_POPUP,
      reinterpret_cast<UINT_PTR>(MakeArbitragePopup(
          {{34008, u"添加上视图"}, {34009, u"添加下视图"}, {34010, u"添加左视图"}, {34011, u"添加右视图"}})),
      LgConvertTS(u"分割窗口"));
  AppendArbitrageMenuItem(Menu, 34012, u"关闭窗口");
  AppendArbitrageMenuItem(Menu, 0, nullptr);
  Menu.AppendMenu(MF_POPUP,
                  reinterpret_cast<UINT_PTR>(MakeArbitragePopup({{33497, u"线段"},
                                                                 {33498, u"直线"},
                                                                 {0, nullptr},
                                                                 {33502, u"黄金分割线"},
                                                                 {33505, u"矩形"},
                                                                 {0, nullptr},
                                                                 {33526, u"删除全部"}})),
                  LgConvertTS(TrendArbText(u"IoViewTrendArbitrage_1212_0", u"自画线")));
  AppendArbitrageMenuItem(Menu, 32780, u"风格设置");
  AppendArbitrageMenuItem(Menu, 32779, u"版面布局");
  // Offered with up to five sub-regions, so the menu lets the user reach six.
  if (GetSubRegionCount() <= 5) AppendArbitrageMenuItem(Menu, 32782, u"增加副图");
  if (m_pRegionPick && m_pRegionPick != m_pRegionMain) AppendArbitrageMenuItem(Menu, 32783, u"删除副图");
  if (CMPIChildFrame* f = GetParentChildFrame(); f && f->IsLockSplit()) f->AdjustViewContextMenu(&Menu, {});
  return true;
}

// Adds one submenu per group with the indicators that fit the picked region. The counter rises
// together with m_aAllIndexNames, so an item's id minus the base is its place in that list, which
// is what OnAllIndexCommand relies on. The list is emptied first because a new menu makes old ids
// meaningless.
bool CIoViewTrendArbitrage::AppendAllTrendIndexMenu(CMenu& Menu) {
  CFormulaLib* lib = CFormulaLib::Existing();
  if (!lib || !m_pRegionPick) return false;
  m_aAllIndexNames.RemoveAll();
  const DWORD fit = m_pRegionPick == m_pRegionMain ? 0x100000 : 0x200000;
  int counter = 0;
  bool first = true;
  for (const auto* groups : {&lib->GetSysIndexGroups(), &lib->GetUserIndexGroups()}) {
    for (const T_IndexGroupItem& g : *groups) {
      CMenu sub;
      sub.CreatePopupMenu();
      for (CFormularContent* c : g.m_aFormulars) {
        // Hidden formulas are left out of the first set, the system groups; in the user groups the
        // flag is not checked. The formula must also carry the bit of the region's kind.
        if (!c || (first && c->m_bHidden) || !(c->m_dwFlag & fit) || !c->IsIndexStockTypeMatched(0)) continue;
        // the range ends below the common list's 34221: item 202 on would name another list's indicator
        if (!lib->BeIndexShow(c->m_StrName) || counter >= kMaxIndexMenuItems) continue;
        sub.AppendMenu(MF_STRING, UINT(kIndexMenuBase + counter++),
                       FormatMenuItemText(c->m_StrName, c->m_StrDesc, true));
        m_aAllIndexNames.Add(c->m_StrName);
      }
      if (sub.GetMenuItemCount() > 0)
        Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), g.m_StrName);
      else
        sub.DestroyMenu();
    }
    first = false;
  }
  return true;
}

// Offers the allowed indicators the region does not show yet. The result is -1 without a spread
// node, otherwise the number of names looked at, which can be higher than the number of items
// added.
int CIoViewTrendArbitrage::AppendCommonIndexMenu(CMenu& Menu) {
  if (!GetSpreadNode(false)) return -1;
  GetAllowIndexNames(m_pRegionPick, m_aCommonIndexNames, true);
  int looked = 0;
  for (INT_PTR i = 0; i < m_aCommonIndexNames.GetSize() && i < kMaxIndexMenuItems; ++i, ++looked)
    if (CFormularContent* c = FindFormula(m_aCommonIndexNames[i]); c && c->m_byteIndexStockType != 1)
      Menu.AppendMenu(MF_STRING, UINT(34221 + i), FormatMenuItemText(c->m_StrName, c->m_StrDesc, false));
  return looked;
}

// Builds the menu for an indicator in the first sub-region: the full list, the entries for the
// picked curve, and the common indicators below a separator.
bool CIoViewTrendArbitrage::BuildIndexShortMenu(CNewMenu& Menu) {
  if (!GetSpreadNode(false) || !Menu.CreatePopupMenu()) return false;
  CMenu all;
  all.CreatePopupMenu();
  if (AppendAllTrendIndexMenu(all) && all.GetMenuItemCount() > 0)
    Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(all.Detach()),
                    LgConvertTS(TrendArbText(u"IoViewTrendArbitrage_1167_0", u"所有分时指标")));
  else
    all.DestroyMenu();
  Menu.AppendMenu(MF_STRING, 32813, LgConvertTS(TrendArbText(u"IoViewTrendArbitrage_1175_0", u"指标用法注释")));
  Menu.AppendMenu(MF_STRING, 32814, LgConvertTS(TrendArbText(u"IoViewTrendArbitrage_1176_0", u"调整指标参数")));
  Menu.AppendMenu(MF_STRING, 32786, LgConvertTS(TrendArbText(u"IoViewTrendArbitrage_1177_0", u"编辑指标公式")));
  Menu.AppendMenu(MF_SEPARATOR);
  const UINT before = Menu.GetMenuItemCount();
  AppendCommonIndexMenu(Menu);
  // The item count is compared because the return value also counts names that gave no item. If
  // nothing followed the separator, it is the last item, at position before - 1, and is removed.
  if (Menu.GetMenuItemCount() == before) Menu.DeleteMenu(before - 1, MF_BYPOSITION);
  return true;
}

// Returns the first curve of the first sub-region, provided an indicator of the spread stands
// there. Null makes OnRegionMenu fall back to the general menu.
CChartCurve* CIoViewTrendArbitrage::FirstSubRegionIndexCurve() {
  T_MerchNodeUserData* p = GetSpreadNode(false);
  if (!p || GetSubRegionCount() == 0) return nullptr;
  auto* sub = dynamic_cast<CChartRegion*>(m_SubRegions[0].m_pSubRegionMain);
  CChartCurve* first = sub && sub->GetCurveNum() > 0 ? sub->GetCurve(0) : nullptr;
  if (!first) return nullptr;
  for (INT_PTR i = 0; i < p->aIndexs.GetSize(); ++i)
    if (p->aIndexs[i] && p->aIndexs[i]->pRegion == sub) return first;
  return nullptr;
}

LRESULT CIoViewTrendArbitrage::OnIndexMenuMessage(WPARAM wParam, LPARAM) {
  if (static_cast<int>(static_cast<INT_PTR>(wParam)) != 1 || m_MerchParamArray.GetSize() == 0) return 0;
  // The title button has no region of its own to offer, so the main region is picked. The list
  // builder and the later command both read this pick.
  m_pRegionPick = m_pRegionMain;
  m_aCommonIndexNames.RemoveAll();
  CNewMenu menu;
  menu.CreatePopupMenu();
  if (AppendCommonIndexMenu(menu) <= 0) {
    menu.DestroyMenu();
    const CString caption = AfxGetApp() ? CString(AfxGetApp()->m_pszAppName) : CString();
    LgMessageBox(TrendArbText(u"IoViewTrendArbitrage_1754_0", u"当前无可用指标,请在指标公式中设置!"), caption,
                 MB_ICONEXCLAMATION);
    return 0;
  }
  CPoint pt;
  ::GetCursorPos(&pt);
  // The choice arrives as a posted command after the menu is gone. That is why names and pick are
  // kept in members and are not cleared here.
  menu.TrackPopupMenu(TPM_LEFTALIGN, pt.x, pt.y, this);
  menu.DestroyMenu();
  return 0;
}

void CIoViewTrendArbitrage::OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, float, CNodeData*, int x, int y) {
  if (m_pRegionMain) m_pRegionMain->MessageAll(5, nullptr);
  if (!IsRegionsInited() || !GetSpreadNode(false) || !pRegion) return;
  // A region that is neither the main one nor a known sub-region, such as an axis corner, gets no
  // menu and leaves the earlier pick unchanged.
  if (pRegion != m_pRegionMain && FindSubRegion(pRegion) < 0) return;
  // The picks are set before the menus are built, since their contents depend on the region and
  // the commands act on both.
  m_pRegionPick = pRegion;
  m_pCurvePick = pCurve;
  CNewMenu menu;
  CChartCurve* index =
      GetSubRegionCount() > 0 && pRegion == m_SubRegions[0].m_pSubRegionMain ? FirstSubRegionIndexCurve() : nullptr;
  if (index) {
    // the first sub-region's indicator: the short indicator menu
    m_pCurvePick = index;
    if (!BuildIndexShortMenu(menu)) return;
  } else if (!BuildArbitrageMenu(menu)) {
    return;
  }
  CPoint pt(x, y);
  // The mouse position is relative to the view, while TrackPopupMenu expects screen coordinates.
  ClientToScreen(&pt);
  CWnd* owner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
  menu.TrackPopupMenu(TPM_LEFTALIGN, pt.x, pt.y, owner);
  menu.DestroyMenu();
}
