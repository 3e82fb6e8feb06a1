/*
 * Drives a real chart view against a simulated quote server and records what the chart does.
 * Choosing a merch creates its main node and requests day bars; when they arrive, the update
 * handler copies them into the node, shows the last ones, creates the price curve once and
 * rebuilds the indicators. The view parameter passes the regions' callbacks back to the chart. The
 * fixture swaps the global frame link and formula library around each test and restores or drops
 * them afterwards, and the message box recorder answers boxes in place of a user.
 */
#include "ChartTestSupport.h"

#include "MonthAxis.h"
#include <filesystem>

#include "AbsCenterManager.h"
#include "BlockManager.h"
#include "ChartCurve.h"
#include "ChartDrawer.h"
#include "Clock.h"
#include "FloatFormat.h"
#include "PathFactory.h"
#include "FormulaLib.h"
#include "IndexParam.h"
#include "IoViewTypes.h"
#include "Market.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "MonthAxis.h"
#include "MmiReqQuote.h"
#include "NodeSequence.h"
#include "SkinManager.h"
#include "StringHelper.h"
#include "UiPump.h"

namespace chtest {

// Reads the whole keyboard state and writes it back with one entry changed, so other held keys
// stay held. The key code is used as an index and must lie between 0 and 255.
void SetKeyDown(int vk, bool bDown) {
  BYTE keys[256] = {};
  ::GetKeyboardState(keys);
  // The high bit, 0x80, means that the key is down. Writing 0 also clears the toggle bit in the
  // lowest position.
  keys[vk] = bDown ? 0x80 : 0;
  ::SetKeyboardState(keys);
}

// ---- the view parameter ----

_IChartBrige CTestChartParam::GetChartBrige() { return _IChartBrige{m_pChart, m_pChart, m_pChart}; }

// Without a chart, a main node or a shown sequence the arrays are left as they came, so a region
// painted before any merch is chosen gets no time axis.
void CTestChartParam::OnCalcXAxis(CChartRegion* pRegion, CArray<CAxisNode>& aNodes, CArray<CAxisDivide>& aDivides) {
  T_MerchNodeUserData* p = m_pChart ? m_pChart->GetMainNode() : nullptr;
  if (!p || !p->m_pKLinesShow) return;
  charttest::MonthAxis(pRegion, p->m_pKLinesShow->GetNodes(), m_pChart->GetIoViewColor(ESCText), aNodes, aDivides);
}

// The colours can be set only after the default calculation, which fills the array the loop goes
// through.
void CTestChartParam::OnCalcYAxis(CChartRegion* pRegion, CDC*, CArray<CAxisDivide>& aDivides) {
  pRegion->CalcDefaultAxisY(aDivides);
  // the derived views write their axis texts in the text colour
  for (INT_PTR i = 0; i < aDivides.GetSize(); ++i)
    aDivides[i].m_DivideText1.m_lTextColor = aDivides[i].m_DivideText2.m_lTextColor = m_pChart->GetIoViewColor(ESCText);
}

void CTestChartParam::OnIndexCurveMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y) {
  if (m_pChart) m_pChart->ShowIndexCurveMenu(pRegion, pCurve, x, y);
}

void CTestChartParam::OnRegionIndexButton(CChartRegion* pRegion, CChartCurve* pCurve, int iButtonId) {
  if (m_pChart) m_pChart->OnRegionIndexButton(pRegion, pCurve, iButtonId);
}

bool CTestChartParam::GetRegionKey(CString& StrKey, CChartRegion* pRegion) {
  return m_pChart && m_pChart->GetRegionKey(StrKey, pRegion);
}

bool CTestChartParam::OffsetNodeId(uint32_t& iTimeId, int iOffset) {
  return m_pChart && m_pChart->OffsetNodeId(iTimeId, iOffset);
}

// ---- the test chart ----

CTestChart::CTestChart(int iKind, bool bNoBars) {
  m_eChartKind = iKind;
  m_iAttendKinds = iKind == ECKKLine ? 11 : 10;
  // The base view works through this pointer, and the back pointer on the next line lets the
  // callbacks reach the chart. The parameter is a member, so both last as long as the chart.
  m_pRegionViewData = &m_Param;
  m_Param.m_pChart = this;
  m_bNoBars = bNoBars ? 1 : 0;
  if (iKind == ECKTrend) m_iAxisYType = 1;
}

CTestChart::~CTestChart() {
  // The window goes while the derived chart and its parameter still exist, because messages sent
  // during destruction may still reach them.
  if (::IsWindow(m_hWnd)) DestroyWindow();
  m_Param.ReleaseMemDC();
}

void CTestChart::CreateRegions() {
  CreateStandardRegions(CHART_REGION_CROSS | CHART_REGION_CURVES | CHART_REGION_TITLE);
  m_pRegionMain->SetBottomSkip(2);
}

void CTestChart::AdjustRegionLayout(bool bDelayRedraw) {
  ++m_iLayouts;
  CIoViewChart::AdjustRegionLayout(bDelayRedraw);
}

void CTestChart::OnVDataMerchChanged(int iMarketId, const CString& StrCode, CMerch* pMerch) {
  // Choosing the current merch again does nothing, so it neither empties the bars nor sends a
  // second request.
  if (!pMerch || pMerch == m_pMerchXml) return;
  CIoViewChart::OnVDataMerchChanged(iMarketId, StrCode, pMerch);
  // The base decides whether the merch is accepted; if it did not become the current one, no node
  // may be made for it.
  if (m_pMerchXml != pMerch) return;
  bool bReused = false;
  T_MerchNodeUserData* p = AddMerchNodeData(pMerch, true, bReused);
  if (!p) return;
  p->m_eTimeIntervalFull = ENTIDay;
  p->m_eTimeIntervalCompare = ENTIDay;
  // A reused node keeps its sequence, so curves attached to it stay connected.
  if (!p->m_pKLinesShow) {
    p->m_pKLinesShow = m_Param.CreateNodes();
    p->m_pKLinesShow->SetUserData(p);
  }
  if (m_hWnd) RequestDayBars();
  DelayRedraw();
}

void CTestChart::RequestDayBars() {
  CMerch* m = m_pMerchXml;
  if (!m || !m_pCenterManager) return;
  CMmiReqMerchKLine req;
  req.m_iMarketId = m->m_iMarketId;
  req.m_StrMerchCode = m->m_StrMerchCode;
  req.m_eKLineType = EKTBDay;
  req.m_eReqTimeType = ERTYCountBefore;
  // The request counts 200 bars back from the server's time, not the local clock.
  req.m_TimeSpecify = m_pCenterManager->GetServerTime();
  req.m_iCount = 200;
  DoRequestViewData(&req, true);
}

void CTestChart::ShowLast(int iCount) {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p) return;
  // With 200 bars and iCount 60 the window starts at 140 and holds 60; with 40 bars it starts at 0
  // and holds all 40. An empty list gives 0 and 0.
  const int n = static_cast<int>(p->m_aKLinesCompare.GetSize());
  const int count = std::min(n, iCount);
  p->UpdateShowData(n - count, count);
  p->m_iShowPosInFullList = n - count;
  p->m_iShowCountInFullList = count;
}

void CTestChart::OnVDataMerchKLineUpdate(CMerch* pMerch, int) {
  ++m_iKLineUpdates;
  // Every update is recorded, including those for overlays, before the check below drops all but
  // the main merch. Tests read the order of refreshes from this list.
  m_aKLineUpdateMerchs.push_back(pMerch);
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || pMerch != p->m_pMerchNode) return;
  long index = -1;
  CMerchKLineNode* node = nullptr;
  if (!pMerch->FindMerchKLineNode(EKTBDay, index, node) || !node || node->m_KLines.GetSize() == 0) return;
  p->m_aKLinesFull.Copy(node->m_KLines);
  p->m_aKLinesCompare.Copy(node->m_KLines);
  // The shown bars must be in place before the curve and the indicators below are built on them.
  ShowLast(m_iShown);
  // The price curve is created with the first bars only. Later updates refill the sequence it is
  // attached to.
  if (!m_pPrice && m_pRegionMain) {
    m_pPrice = m_pRegionMain->CreateCurve(CHART_CURVE_AXIS | CHART_CURVE_PRICE | CHART_CURVE_TITLE);
    m_pPrice->AttatchDrawer(
        new CChartDrawer(this, GetChartKind() == ECKTrend ? CChartDrawer::EKDSTrendPrice : CChartDrawer::EKDSNormal));
    m_pPrice->AttatchNodes(p->m_pKLinesShow);
    m_pPrice->SetGroupTitle(pMerch->m_StrMerchName.IsEmpty() ? pMerch->m_StrMerchCode : pMerch->m_StrMerchName);
  }
  // Indicator values derive from the bars, so each indicator is rebuilt whenever the bars are
  // replaced.
  for (INT_PTR i = 0; i < p->aIndexs.GetSize(); ++i) RecreateIndexCurves(p->aIndexs[i], p);
  UpdateLatestPrice(pMerch);
  DelayRedraw();
}

bool CTestChart::AddSubMerch(CMerch* pMerch, bool, bool) {
  bool bReused = false;
  if (!AddMerchNodeData(pMerch, false, bReused)) return false;
  AddCompareMerch(pMerch);
  return true;
}

void CTestChart::RemoveAllSubMerchs() {
  // Going backwards keeps a removal from shifting entries still to be visited. For main, a, b it
  // removes b, then a, and passes over the main node.
  for (INT_PTR i = m_MerchParamArray.GetSize() - 1; i >= 0; --i)
    if (m_MerchParamArray[i] && !m_MerchParamArray[i]->IsMainNode())
      RemoveCompareMerch(m_MerchParamArray[i]->m_pMerchNode);
}

// ---- the fixture ----

void ChartTest::SetUp() {
  TerminalTest::SetUp();
  CUserBlockManager::Instance()->Reset();
  LoadFormulas();
  SetLanguageType(true);
  m_pOldLink = CChartFrameLink::Get();
  CChartFrameLink::Set(&m_Link);
}

void ChartTest::TearDown() {
  // The chart goes first, while the link, the harness and the formulas it may use are still there.
  // The pump then handles messages left over from its destruction before those are taken away.
  DestroyChart();
  Pump();
  CChartFrameLink::Set(m_pOldLink);
  CUserBlockManager::Instance()->Reset();
  m_pHarness->Center().SetMainWnd(nullptr);
  m_pFrame.reset();
  m_pHarness.reset();
  CFormulaLib::DelInstance();
  TerminalTest::TearDown();
}

void ChartTest::DestroyChart() { m_pHost.reset(); }

void ChartTest::LoadFormulas() {
  // A fresh instance discards what an earlier test changed in memory, such as an emptied
  // explanation.
  CFormulaLib::DelInstance();
  CFormulaLib::instance();  // reads the installation's stores
}

CTestChart* ChartTest::MakeChart(int iKind, int w, int h, bool bNoBars) {
  return PlaceView(std::make_unique<CChartHost>(), new CTestChart(iKind, bNoBars), w, h);
}

std::vector<CMerch*> ChartTest::AShares(peers::QuoteServer& server) {
  std::vector<CMerch*> out;
  for (const peers::SimMerch* m : server.Market().MerchsOf(1))
    if (m->kind == peers::SimKind::Stock)
      if (CMerch* p = Merch(1, m->code)) out.push_back(p);
  return out;
}

// Waits for the main node's full bars and looks the node up anew in each round, since it may not
// exist at first. Bars already present end the wait at once.
bool ChartTest::WaitForBars(CTestChart* c, uint32_t timeoutMs) {
  return calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        T_MerchNodeUserData* p = c->GetMainNode();
        return p && p->m_aKLinesFull.GetSize() > 0;
      },
      timeoutMs);
}

// ---- message boxes ----

namespace {
// The answer and the list of boxes are shared by all recorders, so only one may be active at a
// time: a second would clear the first one's list and, on leaving, remove its hook.
int g_iAnswer = IDOK;
int RecordBox(const CString& StrText, const CString& StrCaption, UINT, int) {
  CMessageBoxRecorder::Shown().emplace_back(StrText, StrCaption);
  return g_iAnswer;
}
}  // namespace

CMessageBoxRecorder::CMessageBoxRecorder(int answer) {
  g_iAnswer = answer;
  Shown().clear();
  SetMessageBoxFront(&RecordBox);
}

// Only the hook is removed. The recorded boxes stay readable until the next recorder clears them.
CMessageBoxRecorder::~CMessageBoxRecorder() { SetMessageBoxFront(nullptr); }

std::vector<std::pair<CString, CString>>& CMessageBoxRecorder::Shown() {
  static std::vector<std::pair<CString, CString>> s;
  return s;
}

}  // namespace chtest
