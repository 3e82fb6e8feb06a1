// The arbitrage K-line view: the model, its leg nodes, the spread's bars, the
// requests, the periods, the workspace element, the menus and the keys.
#include "IoViewKLineArbitrage.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include "AbsCenterManager.h"
#include "ArbitrageElement.h"
#include "Breed.h"
#include "ChartCurve.h"
#include "ChartDrawer.h"
#include "ChartIndexDialogs.h"
#include "ChartRegion.h"
#include "IoViewManager.h"
#include "IoViewShare.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "IoViewObject.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "MemDCEx.h"
#include "Market.h"
#include "MarketIOCTimeInfo.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchManager.h"
#include "MmiReqQuote.h"
#include "NewMenu.h"
#include "NodeSequence.h"
#include "QintorView.h"
#include "SmartAttendMerch.h"
#include "StringHelper.h"
#include "UtilTool.h"

IMPLEMENT_DYNCREATE(CIoViewKLineArbitrage, CIoViewKLine)

namespace {
// Registers the class for view type 33377 during static initialisation; the constructor mentions
// the flag so that it counts as used.
const bool g_bRegistered = SetIoViewTypeClass(33377, RUNTIME_CLASS(CIoViewKLineArbitrage));

CString KLineText(const char16_t* key, const char16_t* text) { return CLanguage::GetInistance().TranslateText(key, text); }

CGmtTime ServerTime(CAbsCenterManager* p) { return p ? p->GetServerTime() : CGmtTime(int64_t(0)); }

// Sets high and low from open, close and average alone, replacing what was there. Open 5, close -2
// and average 1 give a high of 5 and a low of -2, so a spread below zero still keeps its low under
// its high.
void KeepExtremes(CKLine& k) {
  k.m_fPriceHigh = std::max({k.m_fPriceOpen, k.m_fPriceClose, k.m_fPriceAvg});
  k.m_fPriceLow = std::min({k.m_fPriceOpen, k.m_fPriceClose, k.m_fPriceAvg});
}

// The first merch of the merch manager other than the one given.
constexpr int kLegBFlags = 0x21182;
}  // namespace

// Succeeds only for a two- or three-merch model whose needed legs are all set. The list is emptied
// first, so after false it holds nothing and the callers treat the model as not drawable.
bool GetArbitrageLegMerchs(const CArbitrage& Arbitrage, std::vector<CMerch*>& aMerchs) {
  aMerchs.clear();
  if (Arbitrage.m_eArbitrage != EABTwoMerch && Arbitrage.m_eArbitrage != EABThreeMerch) return false;
  if (!Arbitrage.m_MerchA.m_pMerch || !Arbitrage.m_MerchB.m_pMerch) return false;
  if (Arbitrage.m_eArbitrage == EABThreeMerch && !Arbitrage.m_MerchC.m_pMerch) return false;
  Arbitrage.GetOtherMerchs(aMerchs, true);
  return true;
}

CString GetArbitrageModelName(int iModel) {
  switch (iModel) {
    case 0: return KLineText(u"IoViewKLineArbitrage_7582_0", u"两腿套利");
    case 1: return KLineText(u"IoViewKLineArbitrage_7585_0", u"蝶式套利");
    default: return KLineText(u"IoViewKLineArbitrage_7588_0", u"未知套利模型");
  }
}

CString GetArbitrageShowTypeName(int iShowType) {
  switch (iShowType) {
    case 0: return KLineText(u"IoViewKLineArbitrage_7562_0", u"收盘价价差");
    case 1: return KLineText(u"IoViewKLineArbitrage_7565_0", u"均价价差");
    case 2: return KLineText(u"IoViewKLineArbitrage_7568_0", u"套利K线");
    case 3: return KLineText(u"IoViewKLineArbitrage_7571_0", u"两腿叠加");
    default: return KLineText(u"IoViewKLineArbitrage_7574_0", u"未知价差");
  }
}

// clang-format off
BEGIN_MESSAGE_MAP(CIoViewKLineArbitrage, CIoViewKLine)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_COMMAND_RANGE(32790, 32803, OnArbitrageMenuCommand)
ON_COMMAND_RANGE(46789, 46795, OnArbitrageMenuCommand)
ON_MESSAGE(0x640, OnChartBarMessage)
END_MESSAGE_MAP()
// clang-format on

CIoViewKLineArbitrage::CIoViewKLineArbitrage() {
  (void)g_bRegistered;
  m_eChartKind = ECKKLineArbitrage;
  m_iAttendKinds = 10;
  m_iNodeCountPerScreen = kDefaultNodeCount;
}

// The view joins the manager's notice list only after the base window exists; OnDestroy takes it
// off again, and the two calls have to stay paired.
int CIoViewKLineArbitrage::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewKLine::OnCreate(lpcs) == -1) return -1;
  CArbitrageManage::Instance()->AddNotify(this);
  m_bWantAdvertise = 0;
  return 0;
}

// The view leaves the notice list before the base class tears down, so that a model change cannot
// reach a half-destroyed chart. The result of Existing() is tested because it can be null.
void CIoViewKLineArbitrage::OnDestroy() {
  m_pCurveLegB = nullptr;
  if (CArbitrageManage* m = CArbitrageManage::Existing()) m->DelNotify(this);
  CIoViewKLine::OnDestroy();
}

void CIoViewKLineArbitrage::OnTimer(UINT_PTR nIDEvent) {
  // The timer acts as a one-shot: UpdateArbitrageKLine kills it, so several legs that asked for an
  // update within the interval share one rebuild and one full redraw.
  if (nIDEvent == kTimerUpdate) {
    UpdateArbitrageKLine();
    if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
    if (m_hWnd) Invalidate();
    return;
  }
  CIoViewKLine::OnTimer(nIDEvent);
}

CMerch* CIoViewKLineArbitrage::GetIoViewMerch() {
  return m_Arbitrage.m_MerchA.m_pMerch ? m_Arbitrage.m_MerchA.m_pMerch : m_pMerchXml;
}

// ---- the model ----

bool CIoViewKLineArbitrage::SetArbitrage(const CArbitrage& Arbitrage) {
  // An equal model is skipped only after the first layout and with node 0 in place. FromXml passes
  // the held model itself, so while the first layout is pending an equal model still has to run
  // through the whole set-up.
  if (!m_bFirstLayoutPending && Arbitrage == m_Arbitrage && GetArbitrageNode(false)) return true;
  // The callback hands GetLegNode a model, which makes it create a missing leg node, and node 0
  // before it if that is missing too.
  const std::vector<CMerch*> legs = WatchLegs(Arbitrage, [this](CMerch* m) { GetLegNode(m, &m_Arbitrage); });
  if (m_iNodeCountPerScreen > kShownBarsOnModel) m_iNodeCountPerScreen = kShownBarsOnModel;
  // A mark of 0 or more means RestoreRegionLayout parked an index because the model had no usable
  // legs then. The first model with legs adds it and sets the mark to -1, so it is added once.
  if (m_iPendingIndexMark >= 0 && !legs.empty()) {
    m_iPendingIndexMark = -1;
    if (m_pPendingIndexRegion && !m_StrPendingIndex.IsEmpty()) AddIndexToRegion(m_pPendingIndexRegion, m_StrPendingIndex, 1);
  }
  // The legs go through the K-line callback before the spread is rebuilt, because the rebuild
  // reads their merged bars. Data is requested last, by OnVDataForceUpdate, since RequestLegData
  // walks the leg nodes and they must exist by then.
  for (CMerch* m : legs) OnVDataMerchKLineUpdate(m, 0);
  UpdateArbitrageKLine();
  if (T_MerchNodeUserData* p = GetArbitrageNode(false)) UpdateMerchTitle(p);
  DelayRedraw();
  OnVDataForceUpdate();
  return true;
}

// Values outside 0 to 3 are refused and the current type stays. Only style and titles change here;
// a caller that wants other bars has to run UpdateArbitrageKLine afterwards, because the overlay
// puts leg A into node 0 in place of the spread.
bool CIoViewKLineArbitrage::SetShowType(int iShowType) {
  if (iShowType < 0 || iShowType > 3) return false;
  m_iShowType = iShowType;
  ApplyShowType();
  return true;
}

// Restyles what already exists and does nothing until node 0 and the main curve are there.
// CreateArbitrageNode calls it at its end, so a type read from the page before that takes effect
// then.
void CIoViewKLineArbitrage::ApplyShowType() {
  T_MerchNodeUserData* p = GetArbitrageNode(false);
  CChartCurve* dep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
  if (!p || !dep) return;
  // The close-price spread and the two-leg overlay share the trend style; the average and K-line
  // types each replace it.
  int style = CChartDrawer::EKDSTrendPrice;
  if (m_iShowType == ESTAverage) style = CChartDrawer::EKDSAvgPrice;
  if (m_iShowType == ESTKLine) style = CChartDrawer::EKDSNormal;
  if (CChartDrawer* d = dep->GetDrawer()) d->SetDrawStyle(style);
  if (m_pCurveLegB) {
    // the second leg takes its own price base; hidden outside the overlay
    if (m_iShowType == ESTTwoLegs)
      m_pCurveLegB->RemoveFlag(CHART_CURVE_NORANGE), m_pCurveLegB->AddFlag(CHART_CURVE_TITLE);
    else
      m_pCurveLegB->AddFlag(CHART_CURVE_NORANGE), m_pCurveLegB->RemoveFlag(CHART_CURVE_TITLE);
    if (m_pLegBNodes)
      m_pLegBNodes->SetName(m_iShowType == ESTTwoLegs ? KLineText(u"IoViewKLineArbitrage_7186_0", u"两腿叠加B") : CString());
    // Leaving the overlay empties leg B's line at once. Entering it fills the line only at the
    // next UpdateArbitrageKLine, which has the leg's combined bars.
    if (m_iShowType != ESTTwoLegs && m_pLegBNodes) m_pLegBNodes->RemoveAll();
  }
  UpdateMerchTitle(p);
}

// ---- nodes ----

T_MerchNodeUserData* CIoViewKLineArbitrage::GetArbitrageNode(bool bCreate) {
  // Node 0 counts as the spread node only when it is flagged as the main node. Even with bCreate
  // the result can be null, for instance before the main region exists or when no merch is known,
  // so callers have to test it.
  if (m_MerchParamArray.GetSize() > 0 && m_MerchParamArray[0] && m_MerchParamArray[0]->IsMainNode())
    return m_MerchParamArray[0];
  if (!bCreate || !CreateArbitrageNode()) return nullptr;
  return m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
}

bool CIoViewKLineArbitrage::CreateArbitrageNode() {
  // Creation works only on an empty list, which is what keeps the spread at index 0 and lets the
  // loops over the legs start at 1.
  if (m_MerchParamArray.GetSize() > 0 || !m_pRegionMain) return false;
  // The node needs a merch as its key although its bars belong to none: leg A, or the first merch
  // found while the model is empty.
  CMerch* key = m_Arbitrage.m_MerchA.m_pMerch;
  if (!key) key = AnyOtherMerch(m_pCenterManager, nullptr);
  if (!key) return false;
  bool reused = false;
  T_MerchNodeUserData* p = AddMerchNodeData(key, true, reused);
  if (!p) return false;
  p->m_bMainMerch = 1;
  // The saved period is used once and then set to -1, so a node created later starts with daily
  // bars. A saved value that GetIntervalInfo cannot resolve falls back to the day as well.
  int period = m_aSavedViewState[0] >= 0 ? m_aSavedViewState[0] : ENTIDay;
  m_aSavedViewState[0] = -1;
  int base = 1;
  E_KLineTypeBase type = EKTBDay;
  long multiple = 1;
  if (!GetIntervalInfo(period, base, type, multiple)) period = ENTIDay, base = ENTIDay;
  p->m_eTimeIntervalCompare = static_cast<E_NodeTimeInterval>(period);
  p->m_eTimeIntervalFull = static_cast<E_NodeTimeInterval>(base);
  if (!p->m_pKLinesShow) {
    p->m_pKLinesShow = CreateNodes();
    p->m_pKLinesShow->SetUserData(p);
    CChartCurve* c = m_pRegionMain->CreateCurve(CHART_CURVE_AXIS | CHART_CURVE_PRICE | CHART_CURVE_TITLE | 0x10000);
    c->AttatchDrawer(new CChartDrawer(this, CChartDrawer::EKDSTrendPrice));
    c->AttatchNodes(p->m_pKLinesShow);
    // The bottom axis reads the same node sequence as the main curve, so its times follow the bars
    // that are drawn.
    if (m_pRegionXBottom) m_pRegionXBottom->CreateCurve(0x10113)->AttatchNodes(p->m_pKLinesShow);
    if (m_aSavedViewState[3] != -1) m_aSavedViewState[3] = 0;
    // Leg B's sequence and curve are made up front whatever the type is, and start out with
    // CHART_CURVE_NORANGE. ApplyShowType below then sets the flags and the name that fit the
    // current type.
    m_pLegBNodes = CreateNodes();
    m_pLegBNodes->SetUserData(p);
    m_pCurveLegB = m_pRegionMain->CreateCurve(kLegBFlags | CHART_CURVE_NORANGE | CHART_CURVE_OWNBASE | CHART_CURVE_TITLE);
    m_pCurveLegB->AttatchDrawer(new CChartDrawer(this, CChartDrawer::EKDSAvgPrice));
    m_pCurveLegB->AttatchNodes(m_pLegBNodes);
  }
  SetDataWindowRows();
  ApplyShowType();
  return true;
}

// Looks up a leg node, and creates it only when a model is passed. UpdateArbitrageKLine passes
// null on purpose: a rebuild must not add nodes, it clears the spread when one is missing.
T_MerchNodeUserData* CIoViewKLineArbitrage::GetLegNode(CMerch* pMerch, const CArbitrage* pModel) {
  if (!pMerch) return nullptr;
  if (T_MerchNodeUserData* held = FindLegNode(pMerch)) return held;
  if (!pModel) return nullptr;
  // Node 0 has to exist first, otherwise the leg would take index 0 and be mistaken for the
  // spread's place.
  T_MerchNodeUserData* main = GetArbitrageNode(true);
  // The spread node may be keyed by the very merch that now becomes a leg, since
  // CreateArbitrageNode uses leg A or any merch as its key. It has to give that merch up before
  // the leg gets a node of its own; if it cannot, no leg node is made.
  if (!main || !MoveMainNodeOff(*main, pMerch, 0)) return nullptr;
  bool reused = false;
  T_MerchNodeUserData* p = AddMerchNodeData(pMerch, false, reused);
  if (!p) return nullptr;
  p->m_bMainMerch = 0;
  ResetLegNode(p);
  return p;
}

// Empties the leg's raw, merged and shown bars and copies node 0's period and user multiples to
// it. Emptying the raw bars matters: UpdateSubMerchKLine skips a leg whose raw bars are unchanged,
// so a kept copy would suppress the merge for a new period.
void CIoViewKLineArbitrage::ResetLegNode(T_MerchNodeUserData* pNode) {
  T_MerchNodeUserData* main = GetArbitrageNode(false);
  if (!pNode || pNode == main) return;
  pNode->m_aKLinesFull.RemoveAll();
  pNode->ClearCompare();
  pNode->m_aKLinesShow.RemoveAll();
  if (pNode->m_pKLinesShow) pNode->m_pKLinesShow->RemoveAll();
  if (main) {
    pNode->m_eTimeIntervalFull = main->m_eTimeIntervalFull;
    pNode->m_eTimeIntervalCompare = main->m_eTimeIntervalCompare;
    pNode->m_iTimeUserMultipleMinutes = main->m_iTimeUserMultipleMinutes;
    pNode->m_iTimeUserMultipleDays = main->m_iTimeUserMultipleDays;
  }
  pNode->m_iShowPosInFullList = pNode->m_iShowCountInFullList = 0;
}

// Empties the spread, its indicators and leg B's line but keeps node 0 with its curves and period,
// so a later rebuild can fill it again without creating anything.
void CIoViewKLineArbitrage::ClearArbitrageNode() {
  T_MerchNodeUserData* p = GetArbitrageNode(false);
  if (!p) return;
  p->m_aKLinesFull.RemoveAll();
  p->ClearCompare();
  p->m_aKLinesShow.RemoveAll();
  if (p->m_pKLinesShow) p->m_pKLinesShow->RemoveAll();
  p->m_iShowPosInFullList = p->m_iShowCountInFullList = 0;
  ClearIndexNodes(p);
  if (m_pLegBNodes) m_pLegBNodes->RemoveAll();
}

int CIoViewKLineArbitrage::GetRightMargin() {
  CGmtTime a, b;
  // Four bars' width stays free on the right while GetShownTimeRange reports true, which
  // UpdateArbitrageKLine takes as the view standing at the newest bars; a view scrolled back has
  // no margin.
  return GetShownTimeRange(a, b) ? 4 : 0;
}

void CIoViewKLineArbitrage::UpdateVisibleBarCount() {
  CQintorView* page = GetParentQintorView();
  if (!page || !page->m_hWnd) return;
  CRect rc;
  page->GetClientRect(&rc);
  // Allows 15 units of page width per bar: a width of 1200 comes to 80 bars before the clamp
  // between kMinNodeCount and 5000. Without a page window the count is left as it was.
  m_iNodeCountPerScreen = std::clamp(static_cast<int>(rc.Width() / 15), int(kMinNodeCount), kMaxVisibleBars);
}

// ---- bars ----

bool CIoViewKLineArbitrage::UpdateMainMerchKLine(T_MerchNodeUserData* pNode, bool) {
  // Node 0 has no merch series to read, so a request for its bars becomes a rebuild from the legs.
  // Any other node is refused.
  if (!pNode || pNode != GetArbitrageNode(false)) return false;
  return UpdateArbitrageKLine();
}

// Turns a leg's base bars into bars of the view's period: copy, adjust by weight, merge, check the
// averages, store. True means the leg is up to date, which includes having no bars; false means
// the update could not run and the leg keeps its former bars.
bool CIoViewKLineArbitrage::UpdateSubMerchKLine(T_MerchNodeUserData* pNode, bool bForce) {
  if (m_MerchParamArray.GetSize() == 0 || !pNode || pNode == m_MerchParamArray[0]) return false;
  T_MerchNodeUserData* main = GetArbitrageNode(true);
  if (!main || !pNode->m_pMerchNode) return false;
  int base = 1;
  E_KLineTypeBase type = EKTBDay;
  long multiple = 1;
  if (!GetIntervalInfo(main->m_eTimeIntervalCompare, base, type, multiple)) return false;
  CMerch* merch = pNode->m_pMerchNode;
  long index = -1;
  CMerchKLineNode* series = nullptr;
  // A leg without base bars is emptied and the timer started all the same, so that the next
  // rebuild drops spread bars computed from this leg's former data.
  if (!merch->FindMerchKLineNode(type, index, series) || !series || series->m_KLines.GetSize() == 0) {
    ResetLegNode(pNode);
    StartUpdateTimer();
    return true;
  }
  // The comparison is with the raw copy, so an unchanged series skips the whole merge. bForce is
  // needed when something other than the raw bars has changed, for example the weight mode.
  if (!bForce && CompareKLines(pNode->m_aKLinesFull, series->m_KLines) == 0) return true;
  CArray<CKLine> work;
  work.Copy(series->m_KLines);
  // Only modes 0 and 1 adjust the bars, and they pass the opposite digit to WeightKLine; when it
  // returns false the raw bars stay in work. The adjustment runs on a copy because m_aKLinesFull
  // has to keep the raw bars, or the comparison above could fail on unchanged data.
  const int mode = GetWeightMode();
  if (mode == 0 || mode == 1) {
    CArray<CKLine> adjusted;
    if (CMerchKLineNode::WeightKLine(work, merch->m_aWeightDatas, mode == 0 ? 1 : 0, adjusted, 0)) work.Copy(adjusted);
  }
  // the raw copy is taken only once the rebuild can finish: a market without
  // a trading day yet is tried again by the next update
  if (!IsTradingDayKnown(merch)) return false;
  pNode->m_aKLinesFull.Copy(series->m_KLines);
  CArray<CKLine> merged;
  MergeByPeriod(pNode, work, merged);
  const bool day = pNode->m_eTimeIntervalCompare == ENTIDay;
  // Runs backwards because RemoveAt moves the later bars down by one, which would make a forward
  // loop skip the bar after a removed one.
  for (INT_PTR i = merged.GetSize() - 1; i >= 0; --i) {
    CKLine& k = merged[i];
    const float mean = (k.m_fPriceOpen + k.m_fPriceClose + k.m_fPriceHigh + k.m_fPriceLow) / 4.f;
    // Outside the daily period the average is replaced by the mean of open, close, high and low:
    // 10, 12, 13 and 9 give 11.
    if (!day) {
      k.m_fPriceAvg = mean;
      continue;
    }
    // A daily bar keeps its own average unless that is zero. A bar whose average lies far outside
    // its range is dropped: with a high of 100 and a low of 90, an average above 120 or below 72
    // removes it.
    if (k.m_fPriceAvg == 0.f) k.m_fPriceAvg = mean;
    if (k.m_fPriceAvg > 1.2f * k.m_fPriceHigh || k.m_fPriceAvg < 0.8f * k.m_fPriceLow) merged.RemoveAt(i);
  }
  // The timer starts only when the merged bars differ, so raw changes that leave them equal cost
  // no rebuild of the spread.
  if (CompareKLines(pNode->m_aKLinesCompare, merged) != 0) {
    pNode->SetCompare(merged);
    StartUpdateTimer();
  }
  return true;
}

// Rebuilds node 0 from the legs' merged bars: find the leg nodes, combine, choose the shown
// window, then refresh the indicators and leg B's line. A model without usable legs, or a missing
// leg node, clears the spread and still returns true; false means that node 0 could not be made,
// or that combining or showing the bars failed.
bool CIoViewKLineArbitrage::UpdateArbitrageKLine() {
  // The waiting tick is cancelled first, so a direct call, such as the one from SetArbitrage, also
  // settles the update that was pending.
  if (m_hWnd) KillTimer(kTimerUpdate);
  m_bUpdatePending = false;
  T_MerchNodeUserData* main = GetArbitrageNode(true);
  if (!main) return false;
  ++m_iArbitrageRebuilds;
  std::vector<CMerch*> legs;
  if (!GetArbitrageLegMerchs(m_Arbitrage, legs)) {
    ClearArbitrageNode();
    return true;
  }
  std::vector<T_MerchNodeUserData*> nodes;
  for (CMerch* m : legs) {
    T_MerchNodeUserData* n = GetLegNode(m, nullptr);
    if (!n) {
      ClearArbitrageNode();
      return true;
    }
    nodes.push_back(n);
  }
  // The old window and the at-end state are read before any bars change, because they decide
  // whether the view follows the newest bar or stays where the user scrolled to.
  const long oldFirst = main->m_iShowPosInFullList;
  long count = main->m_iShowCountInFullList;
  CGmtTime t1, t2;
  bool atEnd = GetShownTimeRange(t1, t2);
  const int margin = atEnd ? 4 : 0;
  std::map<CMerch*, CArray<CKLine>> map;
  // Combining gets copies of the merged bars, so the leg nodes keep theirs for the next comparison
  // in UpdateSubMerchKLine.
  for (size_t i = 0; i < legs.size(); ++i) map[legs[i]].Copy(nodes[i]->m_aKLinesCompare);
  CArray<CKLine> legA, legB;
  bool ok = true;
  auto has = [&](size_t n) {
    for (size_t i = 0; i < n; ++i)
      if (nodes[i]->m_aKLinesCompare.GetSize() == 0) return false;
    return true;
  };
  const size_t needed = m_Arbitrage.IsNeedCMerch() ? 3 : 2;
  if (nodes.size() < needed) {
    ok = false;
  } else if (has(needed)) {
    ok = CArbitrageManage::Instance()->CombineArbitrageKLine(m_Arbitrage, map, legA, legB, main->m_aKLinesCompare);
  } else {
    // While a needed leg has no bars the spread is emptied, but this is no failure: ok stays true,
    // and the leg's own update starts another rebuild once its bars arrive.
    main->ClearCompare();
  }
  main->m_CompareChanges.Changed(0);
  if (ok) {
    CArray<CKLine>& bars = main->m_aKLinesCompare;
    // In the overlay node 0 carries leg A's bars in place of the spread, so the main curve, the
    // indicators and panning all work on leg A.
    if (m_iShowType == ESTTwoLegs) bars.Copy(legA);
    for (INT_PTR i = 0; i < bars.GetSize(); ++i) KeepExtremes(bars[i]);
    // the indicators and the pan queries read node 0's full list: the spread's bars
    main->m_aKLinesFull.Copy(bars);
    const long n = static_cast<long>(bars.GetSize());
    long first = oldFirst;
    if (count <= 0) count = m_iNodeCountPerScreen - margin;
    // A kept window that would run past the last bar is treated as standing at the end, which can
    // happen when the new series is shorter than the old one.
    if (!atEnd && first + count > n) atEnd = true;
    if (atEnd) {
      // At the end the window is counted back from the newest bar. With 450 bars per screen and
      // 1000 bars, count is 446 and first 554; with only 300 bars first would be -146, so all 300
      // are shown from 0.
      count = std::max(1L, long(m_iNodeCountPerScreen) - 4);
      first = n - count;
      if (first < 0) count = n, first = 0;
    }
    if (n == 0) first = 0, count = 0;
    // The stored window changes only when UpdateShowData accepts the range, and the indicators are
    // recreated after it so that they match the new bars. A refusal counts as a failure unless
    // there are no bars, and then ClearArbitrageNode below empties the node.
    if (main->UpdateShowData(static_cast<int>(first), static_cast<int>(count))) {
      main->m_iShowPosInFullList = first;
      main->m_iShowCountInFullList = count;
      for (INT_PTR k = 0; k < main->aIndexs.GetSize(); ++k)
        if (main->aIndexs[k]) RecreateIndexCurves(main->aIndexs[k], main);
    } else {
      ok = n == 0;
    }
    if (m_pLegBNodes) {
      m_pLegBNodes->RemoveAll();
      if (m_iShowType == ESTTwoLegs && main->m_aKLinesShow.GetSize() > 0) {
        const CGmtTime from = main->m_aKLinesShow[0].m_TimeCurrent;
        const CGmtTime to = main->m_aKLinesShow[main->m_aKLinesShow.GetSize() - 1].m_TimeCurrent;
        // Cuts leg B to the time span of the shown main bars, from its first bar at or after the
        // start to its last at or before the end. The index test leaves the line empty when leg B
        // has no bar in that span.
        const long a = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(legB, from);
        const long b = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(legB, to);
        if (a >= 0 && b >= a && b < legB.GetSize())
          for (long i = a; i <= b; ++i) {
            CKLine k = legB[i];
            KeepExtremes(k);
            CNodeData nd;
            KLine2NodeData(k, nd);
            m_pLegBNodes->Add(nd);
          }
      }
    }
  }
  if (!ok) ClearArbitrageNode();
  // The displayed index values still belong to the old bars, so they are refreshed here: at the
  // cross's position while it is active, otherwise with the last argument true.
  if (m_pRegionMain) {
    if (m_pRegionMain->IsActiveCross())
      m_pRegionMain->DrawIndexValueByMouseMove(m_pRegionMain->GetPtCross().x, m_pRegionMain->GetPtCross().y, false);
    else
      m_pRegionMain->DrawIndexValueByMouseMove(0, 0, true);
  }
  return ok;
}

// Walks the nodes from index 1, so it needs node 0 for the period and the leg nodes for the
// merchs; without them nothing is sent. The flag is ignored.
void CIoViewKLineArbitrage::RequestLegData(bool) {
  T_MerchNodeUserData* main = GetArbitrageNode(false);
  if (!main) return;
  int base = 1;
  E_KLineTypeBase type = EKTBDay;
  long multiple = 1;
  if (!GetIntervalInfo(main->m_eTimeIntervalCompare, base, type, multiple)) return;
  const long margin = GetRightMargin();
  for (INT_PTR i = 1; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p || !p->m_pMerchNode) continue;
    CMerch* merch = p->m_pMerchNode;
    // The count is in base bars, so two screens of shown bars are multiplied up. With 450 bars per
    // screen, margin 4 and multiple 5 this asks for 896 * 5 = 4480; with 80 bars per screen 156 *
    // 5 = 780 is below 300 * 5, so 1500 are asked for.
    long count = std::max(300 * multiple, (2L * m_iNodeCountPerScreen - margin) * multiple);
    if (merch != m_Arbitrage.m_MerchA.m_pMerch && merch != m_Arbitrage.m_MerchB.m_pMerch &&
        merch != m_Arbitrage.m_MerchC.m_pMerch)
      count += m_iNodeCountPerScreen;
    // The request stays between 300 and 10000 base bars, so a large multiple can yield fewer than
    // two screens: 896 * 60 = 53760 is cut to 10000.
    count = std::max(300L, count);
    if (count > 9999) count = 10000;
    CMmiReqMerchKLine req;
    req.m_iMarketId = merch->m_iMarketId;
    req.m_StrMerchCode = merch->m_StrMerchCode;
    req.m_eKLineType = type;
    req.m_eReqTimeType = ERTYCountBefore;
    // The bars are counted back from the server's time, not from the local clock.
    req.m_TimeSpecify = ServerTime(m_pCenterManager);
    req.m_iCount = static_cast<int32_t>(count);
    DoRequestViewData(&req, false, true);
    CMmiReqRealtimePrice price;
    price.m_iMarketId = merch->m_iMarketId;
    price.m_StrMerchCode = merch->m_StrMerchCode;
    DoRequestViewData(&price, false, true);
    // The record is held at 256 entries by dropping the oldest before a new one is added.
    if (m_aLegRequests.size() >= 256) m_aLegRequests.erase(m_aLegRequests.begin());
    m_aLegRequests.emplace_back(merch, req.m_iCount);
  }
}

// ---- periods ----

void CIoViewKLineArbitrage::SetNodePeriod(T_MerchNodeUserData* pNode, int iPeriod) {
  if (!pNode) return;
  pNode->m_eTimeIntervalCompare = ENTIMinute;
  int base = 1;
  E_KLineTypeBase type = EKTBDay;
  long multiple = 1;
  if (!GetIntervalInfo(iPeriod, base, type, multiple)) return;
  pNode->m_eTimeIntervalCompare = static_cast<E_NodeTimeInterval>(iPeriod);
  pNode->m_eTimeIntervalFull = static_cast<E_NodeTimeInterval>(base);
  // ResetLegNode copies the period from node 0, so it has to run after node 0's fields are set.
  // The legs then stay empty until their next K-line update merges the base bars again.
  for (INT_PTR i = 1; i < m_MerchParamArray.GetSize(); ++i) ResetLegNode(m_MerchParamArray[i]);
  // The bars per screen are taken from the page width again, so a period change gives up the
  // user's zoom.
  UpdateVisibleBarCount();
  StartUpdateTimer();
}

// SetNodePeriod has emptied the legs, so their data has to be requested again, now with the base
// type of the new period. Unlike the menu command, this route opens no dialog for the user cycles
// 6 and 7.
void CIoViewKLineArbitrage::ChangePeriod(int iPeriod) {
  if (T_MerchNodeUserData* p = GetArbitrageNode(false)) {
    SetNodePeriod(p, iPeriod);
    UpdateMerchTitle(p);
  }
  RequestViewData();
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) Invalidate();
}

void CIoViewKLineArbitrage::SetUserCycle(int iType, int iValue) {
  if (T_MerchNodeUserData* p = GetArbitrageNode(false)) {
    CheckPeriodButton(iType, iValue);
    // Type 6 takes 1 to 720 minutes and type 7 takes 1 to 365 days; a value out of range leaves
    // the multiple as it was. The legs get the same multiples below, because their own nodes are
    // what MergeByPeriod is given.
    if (iType == 6 && iValue >= 1 && iValue <= 720) p->m_iTimeUserMultipleMinutes = iValue;
    if (iType == 7 && iValue >= 1 && iValue <= 365) p->m_iTimeUserMultipleDays = iValue;
    for (INT_PTR i = 1; i < m_MerchParamArray.GetSize(); ++i)
      if (T_MerchNodeUserData* leg = m_MerchParamArray[i]) {
        leg->m_iTimeUserMultipleMinutes = p->m_iTimeUserMultipleMinutes;
        leg->m_iTimeUserMultipleDays = p->m_iTimeUserMultipleDays;
      }
    UpdateArbitrageKLine();
    UpdateMerchTitle(p);
  }
  DelayRedraw();
}

void CIoViewKLineArbitrage::OnPeriodCommand(UINT nCommand) {
  if (nCommand < 32790 || nCommand > 32803) return;
  // The period number is the offset from 32790, so 32791 is period 1 and 32796 is period 6.
  ChangePeriod(static_cast<int>(nCommand) - 32790);
}

void CIoViewKLineArbitrage::StepPeriod() {
  if (T_MerchNodeUserData* p = GetArbitrageNode(false)) {
    const int next = NextPeriodOfF8(p->m_eTimeIntervalCompare);
    // A negative answer leaves the period alone; the title, the request and the redraw still
    // follow.
    if (next >= 0) SetNodePeriod(p, next);
    UpdateMerchTitle(p);
  }
  RequestViewData();
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(0x30000000u);
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Serves two command ranges, each read as an offset from its first id: 32790 to 32803 choose a
// period, 46789 and up a spread type. Without a main curve and its drawer there is nothing to
// restyle and the command is dropped.
void CIoViewKLineArbitrage::OnArbitrageMenuCommand(UINT nId) {
  CChartCurve* dep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
  if (!dep || !dep->GetDrawer()) return;
  if (nId >= 32790 && nId <= 32803) {
    T_MerchNodeUserData* p = GetArbitrageNode(false);
    const int period = static_cast<int>(nId) - 32790;
    if (p) {
      if (period == 6 || period == 7) {
        // the user-cycle dialog sets the length and the period on OK; a
        // cancel leaves both
        CChartIndexDialogs::AskUserCycle(this, period,
                                         period == 6 ? p->m_iTimeUserMultipleMinutes : p->m_iTimeUserMultipleDays);
        return;
      }
      // Only a period for which PeriodMinutes gives a non-zero length is remembered; for the
      // others the last remembered value stays.
      if (const int minutes = PeriodMinutes(period)) s_iLastPeriodMinutes = minutes;
      SetNodePeriod(p, period);
      UpdateMerchTitle(p);
    }
    RequestViewData();
    m_pRegionMain->SetDrawFlag(kDrawAll);
    if (m_hWnd) Invalidate();
    return;
  }
  if (nId >= 46789 && nId <= 46794) {
    const int type = static_cast<int>(nId) - 46789;
    // Choosing the current type again ends here and spares the rebuild of the bars.
    if (type == m_iShowType) return;
    SetShowType(type);
    UpdateArbitrageKLine();
    m_pRegionMain->SetDrawFlag(kDrawAll);
    if (m_hWnd) Invalidate();
  }
}

LRESULT CIoViewKLineArbitrage::OnChartBarMessage(WPARAM wParam, LPARAM lParam) {
  if (m_MerchParamArray.GetSize() == 0) return 0;
  const int code = static_cast<int>(wParam);
  // Code -5 adds a sub-region with its default index and -6 deletes the picked one; the rest go to
  // OnTitleButton. -6 without a picked region is consumed without effect.
  if (code == -5) {
    AddSubRegionWithDefaultIndex();
    return 0;
  }
  if (code == -6) {
    if (m_pRegionPick) DeletePickedSubRegion();
    return 0;
  }
  return OnTitleButton(wParam, lParam);
}

// ---- titles ----

void CIoViewKLineArbitrage::UpdateMerchTitle(T_MerchNodeUserData* pNode) {
  if (!pNode) return;
  if (pNode->m_pKLinesShow) {
    // Node 0 is named after the spread type, with an A added in the overlay to pair with the B
    // that ApplyShowType gives the second leg. A leg node gets its merch's name in brackets.
    if (pNode->IsMainNode())
      pNode->m_pKLinesShow->SetName(GetArbitrageShowTypeName(m_iShowType) + (m_iShowType == ESTTwoLegs ? u"A" : u""));
    else if (pNode->m_pMerchNode)
      pNode->m_pKLinesShow->SetName(u"[" + CArbitrage::LegName(pNode->m_pMerchNode) + u"] ");
    pNode->m_pKLinesShow->SetWeightName(CString());
  }
  // Only node 0 goes on to the region title, which is put together from the model name, the legs'
  // names when leg A is set, and the period.
  if (!m_pRegionMain || !pNode->IsMainNode()) return;
  CString title = GetArbitrageModelName(m_Arbitrage.m_eArbitrage) + u" ";
  if (m_Arbitrage.m_MerchA.m_pMerch) title += m_Arbitrage.GetShowName();
  const int period = pNode->m_eTimeIntervalCompare;
  // Periods 12 and 13 get fixed texts here; the others go through TimeInterval2String, which is
  // also given the user multiples.
  CString text = period == 12 ? CString(u"180分钟") : period == 13 ? CString(u"240分钟")
               : TimeInterval2String(pNode->m_eTimeIntervalCompare, pNode->m_iTimeUserMultipleMinutes,
                                     pNode->m_iTimeUserMultipleDays);
  title += u"(" + text + u") ";
  m_pRegionMain->SetTitle(title);
}

void CIoViewKLineArbitrage::UpdateFrameTitle() {
  // the page keeps its own caption: the title is kept for the tab's tip
  const T_IoViewObject* row = FindIoViewTypeInfoById(33377);
  m_StrFrameTitle = row ? row->m_StrMenuText : CString(u"套利K线图");
  if (m_pMerchXml) m_StrFrameTitle += u" " + CUtilTool::GetInistance().GetMerchNameUseLanguage(*m_pMerchXml);
}

bool CIoViewKLineArbitrage::OnUiUpdateMsg() {
  UpdateFrameTitle();
  if (T_MerchNodeUserData* p = GetArbitrageNode(false)) UpdateMerchTitle(p);
  SetDataWindowRows();
  CIoViewKLine::OnUiUpdateMsg();
  return false;
}

// ---- the data centre ----

void CIoViewKLineArbitrage::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  if (!pMerch || pMerch == m_pMerchXml || !CheckMerchInList(pMerch)) return;
  // a link group's merch names the view's merch; the chart keeps its model
  m_pMerchXml = pMerch;
  (void)iMarketId;
  (void)StrMerchCode;
}

void CIoViewKLineArbitrage::OnVDataForceUpdate() {
  if (!m_pRegionMain) return;
  RequestLegData(true);
  m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) PostMessage(WM_PAINT, 0, 0);
}

// ---- layout ----

void CIoViewKLineArbitrage::RestoreRegionLayout() {
  // Read before the base class lays out the regions, so the defaults below depend on the state at
  // entry. A later call only restores the layout and makes sure that node 0 exists.
  const bool first = m_bFirstLayoutPending != 0;
  CIoViewKLine::RestoreRegionLayout();
  GetArbitrageNode(true);
  if (!first) return;
  if (GetSubRegionCount() == 0) {
    AddSubRegion(false, false);
    AdjustRegionLayout(false);
    if (m_pRegionMain) m_pRegionMain->NestSizeAll();
  }
  if (GetSubRegionCount() > 0) {
    CRegion* sub = m_SubRegions[0].m_pSubRegionMain;
    CStringArray shown;
    GetRegionIndexNames(sub, shown);
    // A sub-region that already shows an index is left as it is; an empty one gets MACD, at once
    // when the legs are usable and otherwise with the first model that has them.
    if (shown.GetSize() == 0) {
      std::vector<CMerch*> legs;
      if (GetArbitrageLegMerchs(m_Arbitrage, legs)) {
        AddIndexToRegion(sub, u"MACD", 1);
      } else {
        m_StrPendingIndex = u"MACD";
        m_pPendingIndexRegion = sub;
        m_iPendingIndexMark = 0;
      }
    }
  }
  if (T_MerchNodeUserData* p = GetArbitrageNode(false)) {
    // A period with no minute length of its own leaves the user's minute multiple as the
    // remembered value.
    if (const int minutes = PeriodMinutes(p->m_eTimeIntervalCompare))
      s_iLastPeriodMinutes = minutes;
    else
      s_iLastPeriodMinutes = static_cast<int>(p->m_iTimeUserMultipleMinutes);
  }
  SetArbitrage(m_Arbitrage);
}

// ---- the workspace element ----

CString CIoViewKLineArbitrage::GetXmlExtraAttributes() {
  CString out;
  // Only what differs from the defaults is written: a picked sub-region that really exists and a
  // show type other than 0. FromXmlExtra reads the same two names, so they have to be changed
  // together.
  if (m_iPickSubRegion >= 0 && m_iPickSubRegion < GetSubRegionCount()) {
    CString s;
    s.Format(u" %s=\"%d\" ", u"PickSubRegion", m_iPickSubRegion);
    out += s;
  }
  if (m_iShowType != 0) {
    CString s;
    s.Format(u" %s=\"%d\" ", u"ArbShowType", m_iShowType);
    out += s;
  }
  return out;
}

bool CIoViewKLineArbitrage::FromXmlExtra(TiXmlElement* pElement) {
  if (!pElement) return true;
  int v = 0;
  if (pElement->QueryIntAttribute("PickSubRegion", &v) == TIXML_SUCCESS) m_iPickSubRegion = v;
  // A show type outside 0 to 3 becomes 0, which keeps the menu's check mark on an existing item.
  // The picked sub-region is stored as read, so a use as an index has to test it against
  // GetSubRegionCount first.
  if (pElement->QueryIntAttribute("ArbShowType", &v) == TIXML_SUCCESS) m_iShowType = (v < 0 || v > 3) ? 0 : v;
  ReadArbitrageElement(pElement, m_pCenterManager, m_Arbitrage);
  return true;
}

bool CIoViewKLineArbitrage::FromXml(TiXmlElement* pElement) {
  if (!CIoViewKLine::FromXml(pElement)) return false;
  SetArbitrage(m_Arbitrage);
  return true;
}

// ---- keys and the frame ----

void CIoViewKLineArbitrage::OnKeyDown() {
  // zooming out needs the wider range in every leg's base bars
  T_MerchNodeUserData* main = GetArbitrageNode(false);
  if (!main || m_iNodeCountPerScreen >= kMaxVisibleBars) return;
  int base = 1;
  E_KLineTypeBase type = EKTBDay;
  long multiple = 1;
  if (!GetIntervalInfo(main->m_eTimeIntervalCompare, base, type, multiple)) return;
  // Two screens of bars in base units, less a tolerance of 100: 80 bars per screen, margin 4 and
  // multiple 5 need 156 * 5 - 100 = 680. If one leg holds fewer, the key does nothing, because the
  // wider range could not be filled.
  const long need = (2L * m_iNodeCountPerScreen - GetRightMargin()) * multiple - 100;
  for (INT_PTR i = 1; i < m_MerchParamArray.GetSize(); ++i)
    if (m_MerchParamArray[i] && m_MerchParamArray[i]->m_aKLinesFull.GetSize() < need) return;
  if (ZoomOut()) {
    // ZoomOut may step past the limit, so the result is cut back to 5000.
    m_iNodeCountPerScreen = std::min(m_iNodeCountPerScreen, kMaxVisibleBars);
    SetDrawFlagAll(kDrawAll);
  }
}

// Shows just the bars of the picked rectangle. The range is clipped to the shown window and to the
// spread's bars, and more than 10 must remain: 100 to 110 makes 11 bars and is taken, 100 to 109
// makes 10 and is not.
void CIoViewKLineArbitrage::OnRectZoomOut(int iNodeBegin, int iNodeEnd) {
  T_MerchNodeUserData* p = GetArbitrageNode(false);
  if (!p || iNodeBegin >= iNodeEnd) return;
  int a = std::max<int>(iNodeBegin, p->m_iShowPosInFullList);
  int b = std::min<int>(iNodeEnd, p->m_iShowPosInFullList + p->m_iShowCountInFullList - 1);
  if (a < 0 || a >= p->m_aKLinesCompare.GetSize()) return;
  if (b >= p->m_aKLinesCompare.GetSize()) b = static_cast<int>(p->m_aKLinesCompare.GetSize()) - 1;
  const int count = b - a + 1;
  if (count <= 10) return;
  // The margin is added so that the chosen bars plus the free space on the right fill one screen.
  m_iNodeCountPerScreen = count + GetRightMargin();
  if (p->UpdateShowData(a, count)) {
    p->m_iShowPosInFullList = a;
    p->m_iShowCountInFullList = count;
    for (INT_PTR k = 0; k < p->aIndexs.GetSize(); ++k)
      if (p->aIndexs[k]) RecreateIndexCurves(p->aIndexs[k], p);
  }
  SetDrawFlagAll(kDrawAll);
  DelayRedraw();
}

// iEnd is exclusive: a window at position 554 with 446 bars gives 554 and 1000. Without bars both
// are 0 and the result is false.
bool CIoViewKLineArbitrage::GetMainNodeRange(int& iBegin, int& iEnd) {
  iBegin = iEnd = 0;
  T_MerchNodeUserData* p = GetArbitrageNode(false);
  if (!p || p->m_aKLinesCompare.GetSize() == 0) return false;
  iBegin = static_cast<int>(p->m_iShowPosInFullList);
  iEnd = static_cast<int>(p->m_iShowPosInFullList + p->m_iShowCountInFullList);
  return true;
}

// Panning follows the spread's own bars (the base-bar copy of node 0 stays empty).
bool CIoViewKLineArbitrage::OnCanPanLeft(CChartRegion* pRegion, CNodeSequence*, uint32_t iTimeId, int) {
  if (pRegion != m_pRegionMain && pRegion != m_pRegionXBottom) return false;
  T_MerchNodeUserData* p = GetArbitrageNode(false);
  // Panning left ends once the given time falls on bar 0 or 1; a negative index from the search
  // stops it too.
  return p && FindKLineIndexByTime(p->m_aKLinesCompare, iTimeId) > 1;
}

bool CIoViewKLineArbitrage::OnCanPanRight(CChartRegion* pRegion, CNodeSequence*, uint32_t iTimeId, int) {
  if (pRegion != m_pRegionMain && pRegion != m_pRegionXBottom) return false;
  T_MerchNodeUserData* p = GetArbitrageNode(false);
  if (!p) return false;
  const int i = FindKLineIndexByTime(p->m_aKLinesCompare, iTimeId);
  // At least one bar has to follow the given one: with 100 bars index 98 may still pan right and
  // 99 may not. A negative index from the search stops it as well.
  return i >= 0 && i < p->m_aKLinesCompare.GetSize() - 1;
}

void CIoViewKLineArbitrage::OnRegionDraw(CDC* pDC, CRegion* pRegion, int iKind) {
  // the main region has no merch of its own: no latest-price line, ex-rights
  // or news marks, only the interval marks
  if (pDC && pRegion == m_pRegionMain && iKind == CHART_DRAW_NOTIFY_AFTER) {
    if (auto* mem = dynamic_cast<CMemDCEx*>(pDC)) DrawIntervalMarks(mem, m_pRegionMain);
    return;
  }
  CIoViewKLine::OnRegionDraw(pDC, pRegion, iKind);
}

void CIoViewKLineArbitrage::ApplyAxisYType(int iValue) {
  CIoViewKLine::ApplyAxisYType(iValue);
  if (m_iShowType != ESTTwoLegs || !m_pRegionMain || m_iAxisYType != 0) return;
  bool any = false;
  float lo = 0.f, hi = 0.f;
  for (int i = 0; i < m_pRegionMain->GetCurveNum(); ++i) {
    CChartCurve* c = m_pRegionMain->GetCurve(i);
    CNodeData first;
    // Curves that take no part in the range or have no first node are left out, and so is one
    // whose first open is not above zero, since a percentage of such a base has no meaning.
    if (c->CheckFlag(CHART_CURVE_NORANGE) || !c->GetValidFrontNode(0, first) || !(first.m_fOpen > 0.f)) continue;
    c->SetAxisYType(1);
    c->SetPriceBaseY(first.m_fOpen, true);
    float a = 0.f, b = 0.f;
    if (!c->CalcY(a, b)) continue;
    lo = any ? std::min(lo, a) : a;
    hi = any ? std::max(hi, b) : b;
    any = true;
  }
  // The union of the ranges goes to all curves of the region, including those skipped above, so
  // that everything is drawn on one scale.
  if (any)
    for (int i = 0; i < m_pRegionMain->GetCurveNum(); ++i) m_pRegionMain->GetCurve(i)->SetYMinMax(lo, hi, true);
}

CString CIoViewKLineArbitrage::FormatTradingDayText(const CGmtTime& Day) {
  CString s;
  s.Format(u"%02d/%02d/%02d", Day.GetYear() % 100, Day.GetMonth(), Day.GetDay());
  return s;
}

// ---- the context menu ----

bool CIoViewKLineArbitrage::BuildArbitrageMenu(CNewMenu& Menu) {
  // Needs node 0 for the period's check mark, and reads the picked region and curve, so
  // OnRegionMenu has to set both before calling it.
  T_MerchNodeUserData* p = GetArbitrageNode(false);
  if (!p || !Menu.CreatePopupMenu()) return false;
  const bool main = m_pRegionPick == m_pRegionMain;
  auto add = [&](HMENU h, const char16_t* key, const char16_t* text) {
    Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(h), LgConvertTS(KLineText(key, text)));
  };
  AppendArbitrageMenuItem(Menu, 34015, u"返回");
  AppendArbitrageMenuItem(Menu, 46803, u"内容切换    F5");
  AppendArbitrageMenuItem(Menu, 46079, u"套利设置");
  AppendArbitrageMenuItem(Menu, 0, nullptr);
  CMenu types;
  types.Attach(
      MakeArbitragePopup({{46789, u"收盘价价差"}, {46790, u"均价价差"}, {46791, u"套利K线"}, {46792, u"两腿叠加"}}));
  // The item ids run in the order of E_ShowType, so the offset finds the current one: type 2
  // checks 46791. A new type needs its id in the same place.
  types.CheckMenuItem(46789 + m_iShowType, MF_BYCOMMAND | MF_CHECKED);
  add(types.Detach(), u"IoViewKLineArbitrage_1609_0", u"套利价差类型");
  AppendArbitrageMenuItem(Menu, 32815, u"清除指标");
  m_pRegionMenuAll = std::make_unique<CNewMenu>();
  m_pRegionMenuAll->CreatePopupMenu();
  m_pRegionMenuAll->AppendMenu(MF_STRING, 1, u"-");
  // kept attached: the object draws its items while the menu is open
  if (BuildAllIndexMenu(m_pRegionMenuAll.get())) add(m_pRegionMenuAll->m_hMenu, u"IoViewKLineArbitrage_1617_0", u"所有指标");
  CMenu common;
  common.CreatePopupMenu();
  // The popup passes to the main menu only when it has entries; otherwise it is destroyed here and
  // no empty submenu is shown.
  if (BuildCommonIndexMenu(&common) > 0)
    add(common.Detach(), u"IoViewKLineArbitrage_1624_0", u"常用指标");
  else
    common.DestroyMenu();
  // The submenu for the current index appears only when the picked curve carries flag 0x200 and is
  // not a price curve, so the spread itself cannot be edited or deleted as an index.
  if (m_pCurvePick && m_pCurvePick->CheckFlag(0x200) && !m_pCurvePick->CheckFlag(CHART_CURVE_PRICE))
    add(MakeArbitragePopup(
            {{32786, u"编辑指标公式"}, {32813, u"指标用法注释"}, {32814, u"调整指标参数"}, {32784, u"删除当前指标"}}),
        u"IoViewKLineArbitrage_1711_0", u"当前指标");
  if (main) {
    CMenu axis;
    axis.Attach(MakeArbitragePopup({{46055, u"普通坐标"}, {46056, u"百分比坐标"}}));
    axis.CheckMenuItem(46055 + m_iAxisYType, MF_BYCOMMAND | MF_CHECKED);
    add(axis.Detach(), u"IoViewKLineArbitrage_1644_0", u"主图坐标");
  }
  AppendArbitrageMenuItem(Menu, 0, nullptr);
  AppendArbitrageMenuItem(Menu, 34013, u"关闭内容");
  CMenu periods;
  periods.Attach(MakeArbitragePopup({{32790, u"1分钟"},
                                     {32792, u"5分钟"},
                                     {32793, u"15分钟"},
                                     {32794, u"30分钟"},
                                     {32795, u"60分钟"},
                                     {32796, u"多分钟"},
                                     {0, nullptr},
                                     {32791, u"日线"},
                                     {32797, u"多日线"},
                                     {32798, u"周线"},
                                     {32799, u"月线"},
                                     {32800, u"季度线"},
                                     {32801, u"年线"}}));
  // Each id is 32790 plus the period number, whatever its place in the list: the daily item is
  // 32791, for period 1. Periods 12 and 13 have no item here, so nothing is checked for them.
  periods.CheckMenuItem(32790 + p->m_eTimeIntervalCompare, MF_BYCOMMAND | MF_CHECKED);
  add(periods.Detach(), u"IoViewKLineArbitrage_1671_0", u"选择周期");
  // Adding is offered while there are at most five sub-regions, so this menu can bring the number
  // to six.
  if (GetSubRegionCount() <= 5) AppendArbitrageMenuItem(Menu, 32782, u"增加副图");
  // Opened on the main region, deletion is offered only when the remembered sub-region still
  // exists; on a sub-region it is always offered.
  if (!main || (m_iPickSubRegion >= 0 && m_iPickSubRegion < GetSubRegionCount()))
    AppendArbitrageMenuItem(Menu, 32783, u"删除副图");
  AppendArbitrageMenuItem(Menu, 0, nullptr);
  add(MakeArbitragePopup(
          {{34008, u"添加上视图"}, {34009, u"添加下视图"}, {34010, u"添加左视图"}, {34011, u"添加右视图"}}),
      u"IoViewKLineArbitrage_1690_0", u"分割窗口");
  AppendArbitrageMenuItem(Menu, 34012, u"关闭窗口");
  add(MakeArbitragePopup({{33497, u"线段"},
                          {33498, u"直线"},
                          {0, nullptr},
                          {33499, u"价格通道线"},
                          {33500, u"平行直线"},
                          {33501, u"圆弧线"},
                          {0, nullptr},
                          {33502, u"黄金分割线"},
                          {33503, u"百分比线"},
                          {33504, u"波段线"},
                          {0, nullptr},
                          {33505, u"矩形"},
                          {0, nullptr},
                          {33517, u"涨标记"},
                          {33518, u"跌标记"},
                          {33519, u"文字注释"},
                          {0, nullptr},
                          {33526, u"删除全部"}}),
      u"IoViewKLineArbitrage_1721_0", u"自画线");
  AppendArbitrageMenuItem(Menu, 32780, u"风格设置");
  AppendArbitrageMenuItem(Menu, 32779, u"版面布局");
  // a page whose layout is locked offers no layout commands
  if (CMPIChildFrame* f = GetParentChildFrame(); f && f->IsLockSplit()) f->AdjustViewContextMenu(&Menu, {});
  return true;
}

// Records what was clicked, then shows either the small axis menu or the full one. A region that
// is neither the left axis, the main region nor a sub-region gets no menu.
void CIoViewKLineArbitrage::OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, float, CNodeData*, int x,
                                         int y) {
  m_aAllowNames.RemoveAll();
  if (!IsRegionsInited() || !GetArbitrageNode(false) || !pRegion) return;
  m_pRegionPick = pRegion;
  m_pCurvePick = nullptr;
  const int sub = FindSubRegion(pRegion);
  // A right click on another sub-region also selects it, and the chart is redrawn so that the
  // change shows behind the menu.
  if (sub >= 0 && sub != m_iPickSubRegion) {
    m_iPickSubRegion = sub;
    m_pRegionMain->AddDrawFlag(kDrawAll);
    if (m_hWnd) Invalidate();
  }
  CPoint pt(x, y);
  ClientToScreen(&pt);
  if (pRegion == m_pRegionYLeft) {
    CNewMenu m;
    m.CreatePopupMenu();
    m.AppendMenu(MF_STRING, 100, LgConvertTS(KLineText(u"IoViewKLineArbitrage_1543_0", u"普通坐标")));
    m.AppendMenu(MF_STRING, 101, LgConvertTS(KLineText(u"IoViewKLineArbitrage_1544_0", u"百分比坐标")));
    m.CheckMenuItem(100 + m_iAxisYType, MF_BYCOMMAND | MF_CHECKED);
    // TPM_RETURNCMD makes the call return the chosen id instead of posting a command. A cancelled
    // menu returns 0, which the test below filters out; 101 becomes axis type 1.
    const UINT r = m.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL, pt.x, pt.y, this);
    if (r > 99) SetAxisYType(static_cast<int>(r) - 100);
    return;
  }
  if (pRegion != m_pRegionMain && sub < 0) return;
  m_pCurvePick = pCurve;
  CNewMenu menu;
  if (!BuildArbitrageMenu(menu)) return;
  // the frame owns the menu: its commands come back through its routing
  CWnd* owner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
  menu.TrackPopupMenu(TPM_VERTICAL, pt.x, pt.y, owner);
  menu.DestroyMenu();
}
