// The trend's special data: what it asks the data centre for beside its
// minute bars (index figures of the two big indices, a stock's trend index
// and call auction, the per-minute buy/sell figures), the callbacks that
// rebuild from them, the special curves of the second sub-region, the lead
// line and balance curve of the two big indices, and the hand-over of a
// dragged range to the range statistics.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "AbsCenterManager.h"
#include "ChartCurve.h"
#include "ChartDrawer.h"
#include "ChartRegion.h"
#include "FloatFormat.h"
#include "IoViewTrend.h"
#include "Market.h"
#include "MerchKLineNode.h"
#include "MmiReqExtend.h"
#include "MmiReqPush.h"
#include "MmiRespIndex.h"
#include "NodeSequence.h"
#include "PriceToAxisYObject.h"
#include "RealtimePrice.h"

namespace {

// SetHidden sets and clears this bit. The lead curve's creation flags 0x620410 already contain it,
// so that curve starts out hidden.
constexpr uint32_t kCurveHidden = 0x10;
// Marks the average price curve in the main region. UpdateLeadLine and ShowLeadLine find the curve
// by this bit and take the first match.
constexpr uint32_t kAvgCurveFlag = 0x100000;

// Rounds down to the whole minute: 125 gives 125 - 5 = 120. Node ids are built this way, so
// records of the same minute share an id.
uint32_t SaveMinute(int64_t t) { return uint32_t(t - t % 60); }

bool IsStockReport(int r) { return r == 1 || r == 4; }

// Number of units in one lot, used as a divisor. A missing merch or market, or a scale below 1,
// yields 1, so dividing by it leaves the figures as they are.
float LotOf(CMerch* m) {
  const int lot = m && m->m_pMarket ? m->m_pMarket->m_MarketInfo.m_iVolScale : 0;
  return float(std::max(lot, 1));
}

// Keeps the flag and the no-draw state in step. Null is accepted because callers pass curves that
// may not have been created or found.
void SetHidden(CChartCurve* c, bool bHidden) {
  if (!c) return;
  if (bHidden)
    c->AddFlag(kCurveHidden);
  else
    c->RemoveFlag(kCurveHidden);
  c->SetNoDraw(bHidden);
}

// The trend's drawer styles: 0 a line, 6 bars growing from the curve's base
// (the index drawer's sticks).
int IndexDrawStyle(int iTrendStyle) { return iTrendStyle == 6 ? int(EIDSStick) : int(EIDSLine); }

// Puts one value into all the price fields, so a drawer gets the same figure whichever field it
// reads. The id is the record's time cut to the minute.
CNodeData ValueNode(int64_t t, float v) {
  CNodeData n;
  n.m_iID = SaveMinute(t);
  n.m_fClose = n.m_fOpen = n.m_fHigh = n.m_fLow = n.m_fAvg = v;  // the lead line draws the average
  return n;
}

}  // namespace

// ---- general data figures ----

float CIoViewTrend::LeadOf(const T_GeneralNormal& g) { return g.m_afValues1[0]; }
float CIoViewTrend::LongOf(const T_GeneralNormal& g) { return g.m_afValues1[1]; }
float CIoViewTrend::ShortOf(const T_GeneralNormal& g) { return g.m_afValues1[2]; }
// The count goes through unsigned before it becomes a float, so the slot is read as a non-negative
// number.
float CIoViewTrend::RiseCountOf(const T_GeneralNormal& g) { return float(uint32_t(g.m_aiCounts[0])); }
float CIoViewTrend::FallCountOf(const T_GeneralNormal& g) { return float(uint32_t(g.m_aiCounts[1])); }

// Balance of two figures as a share of their sum: 30 against 10 gives 20 / 40 = 0.5, and 10
// against 30 gives -0.5. For non-negative input the result lies between -1 and 1. A zero sum
// returns 0 instead of dividing.
float CIoViewTrend::LongShortValue(float fLong, float fShort) {
  const float sum = fLong + fShort;
  return sum == 0.f ? 0.f : (fLong - fShort) / sum;
}

// Market and code must both match, since the code alone could also belong to a merch of another
// market. Null gives false, so callers may pass a main node's merch unchecked.
bool CIoViewTrend::IsGeneralIndexMerch(CMerch* pMerch) {
  if (!pMerch) return false;
  return (pMerch->m_iMarketId == 0 && pMerch->m_StrMerchCode == u"000001") ||
         (pMerch->m_iMarketId == 1000 && pMerch->m_StrMerchCode == u"399001");
}

// ---- requests ----

bool CIoViewTrend::RequestSpecialData() {
  T_MerchNodeUserData* main = GetMainNode();
  CMerch* m = main ? main->m_pMerchNode : nullptr;
  if (!m) return false;
  const int type = GetTrendMode(), r = GetMerchReportType(m);
  // This request carries the market id alone, without a merch code. It does not depend on the
  // trend mode, because the lead line and the balance curve need the figures in every mode.
  if (IsGeneralIndexMerch(m)) {
    CMmiReqGeneralNormal req;
    req.m_iMarketId = m->m_iMarketId;
    DoRequestViewData(&req);
    // Each special request sent here leaves its kind in m_aSpecialRequests.
    m_aSpecialRequests.push_back(ECTReqGeneralNormal);
  }
  if (IsStockReport(r) && type == T_TrendBtn::ETAuction) {
    CMmiReqMerchAution req;
    req.m_iMarketId = m->m_iMarketId;
    req.m_StrMerchCode = m->m_StrMerchCode;
    DoRequestViewData(&req);
    m_aSpecialRequests.push_back(ECTReqMerchAution);
  } else if (IsStockReport(r) && (type == T_TrendBtn::ETBuySell || type == T_TrendBtn::ETVolumeRatio)) {
    // Both modes use the same records: UpdateVolumeRatioCurve reads m_fValue1, while
    // UpdateBuySellCurves reads m_fValue2 and m_fValue3. One request kind therefore serves the
    // two.
    CMmiReqMerchTrendIndex req;
    req.m_iMarketId = m->m_iMarketId;
    req.m_StrMerchCode = m->m_StrMerchCode;
    DoRequestViewData(&req);
    m_aSpecialRequests.push_back(ECTReqMerchTrendIndex);
  }
  // Called whatever was requested above, as the push registration makes its own checks on merch
  // and mode.
  RegisterSpecialPush();
  return true;
}

bool CIoViewTrend::RegisterSpecialPush() {
  T_MerchNodeUserData* main = GetMainNode();
  CMerch* m = main ? main->m_pMerchNode : nullptr;
  if (!m) return false;
  bool sent = false;
  if (IsGeneralIndexMerch(m)) {
    CMmiReqAddPushGeneralNormal req;
    req.m_iMarketId = m->m_iMarketId;
    DoRequestViewData(&req);
    m_aSpecialRequests.push_back(ECTReqAddPushGeneralNormal);
    sent = true;
  }
  const int type = GetTrendMode();
  if (IsStockReport(GetMerchReportType(m)) && (type == T_TrendBtn::ETBuySell || type == T_TrendBtn::ETVolumeRatio)) {
    CMmiReqAddPushMerchTrendIndex req;
    req.m_iMarketId = m->m_iMarketId;
    req.m_StrMerchCode = m->m_StrMerchCode;
    DoRequestViewData(&req);
    m_aSpecialRequests.push_back(ECTReqAddPushMerchTrendIndex);
  }
  return sent;
}

void CIoViewTrend::RequestMinuteBS() {
  T_MerchNodeUserData* main = GetMainNode();
  CMerch* m = main ? main->m_pMerchNode : nullptr;
  // With the buy/sell colouring switched off nothing is requested, so callers need not test the
  // setting themselves.
  if (!m || !IsShowVolBuySellColor()) return;
  CMmiReqMinuteBS req;
  req.m_iMarketId = m->m_iMarketId;
  req.m_StrMerchCode = m->m_StrMerchCode;
  DoRequestViewData(&req);
  // Outside trading time the single request above is enough; the push and the timer are added
  // while the merch is trading.
  if (IsMerchInTradingTime(m, true)) {
    CMmiReqAddPushMinuteBS push;
    push.m_iMarketId = m->m_iMarketId;
    push.m_StrMerchCode = m->m_StrMerchCode;
    DoRequestViewData(&push);
    // The period is 180000 ms, three minutes. Setting a timer with an id already in use on the
    // window replaces it, so repeated calls restart the period rather than stack timers. The timer
    // needs a window, hence the handle test.
    if (m_hWnd) SetTimer(kTimerMinuteBS, 180000, nullptr);
  }
}

LRESULT CIoViewTrend::OnVolBuySellColorChanged(WPARAM, LPARAM) {
  if (m_pMerchXml) {
    // Rebuilds the bars at once from what is already held, so the change of setting shows without
    // waiting for the reply to the request that follows.
    OnVDataMerchKLineUpdate(m_pMerchXml, 0);
    RequestMinuteBS();
  }
  return 0;
}

void CIoViewTrend::UpdateSpecialCurves() {
  T_MerchNodeUserData* main = GetMainNode();
  if (!main || !main->m_pMerchNode) return;
  // UpdateBalanceCurve runs UpdateLeadLine itself once its curve exists, so the index branch
  // covers both. For other merches UpdateLeadLine takes its hiding path and brings the average
  // line back.
  if (IsGeneralIndexMerch(main->m_pMerchNode))
    UpdateBalanceCurve();
  else
    UpdateLeadLine();
  switch (GetTrendMode()) {
    case T_TrendBtn::ETVolumeRatio: UpdateVolumeRatioCurve(); break;
    case T_TrendBtn::ETBuySell: UpdateBuySellCurves(); break;
    case T_TrendBtn::ETAuction: UpdateAuctionNodes(); break;
    case T_TrendBtn::ETLongShort: UpdateLongShortCurve(); break;
    case T_TrendBtn::ETRiseFall: UpdateRiseFallCurves(); break;
    default: break;
  }
}

// ---- callbacks ----

void CIoViewTrend::MarkForRedraw() {
  SetDrawFlagAll(kDrawAll);
  DelayRedraw();
}

void CIoViewTrend::OnVDataGeneralNormalUpdate(CMerch* pMerch) {
  // Replies for a merch other than the one on display are dropped; the comparison is by pointer.
  if (!pMerch || pMerch != m_pMerchXml) return;
  // The balance and lead curves belong to the main region and are refreshed in every mode; the two
  // updates after this one depend on the mode selected.
  if (IsGeneralIndexMerch(pMerch)) UpdateBalanceCurve();
  if (GetTrendMode() == T_TrendBtn::ETLongShort) UpdateLongShortCurve();
  if (GetTrendMode() == T_TrendBtn::ETRiseFall) UpdateRiseFallCurves();
  MarkForRedraw();
}

void CIoViewTrend::OnVDataMerchTrendIndexUpdate(CMerch* pMerch) {
  // The mode is tested next, and a mode that draws nothing from these records returns before the
  // redraw.
  if (!pMerch || pMerch != m_pMerchXml || !IsStockReport(GetMerchReportType(pMerch))) return;
  if (GetTrendMode() == T_TrendBtn::ETVolumeRatio)
    UpdateVolumeRatioCurve();
  else if (GetTrendMode() == T_TrendBtn::ETBuySell)
    UpdateBuySellCurves();
  else
    return;
  MarkForRedraw();
}

void CIoViewTrend::OnVDataMerchAuctionUpdate(CMerch* pMerch) {
  if (!pMerch || pMerch != m_pMerchXml || !IsStockReport(GetMerchReportType(pMerch))) return;
  if (GetTrendMode() != T_TrendBtn::ETAuction) return;
  UpdateAuctionNodes();
  MarkForRedraw();
}

void CIoViewTrend::OnVDataMinuteBSUpdate(CMerch* pMerch) {
  if (!pMerch || pMerch != m_pMerchXml || !GetMainNode()) return;
  // The figures colour the volume bars, so they take effect through the ordinary minute-bar update
  // instead of a curve of their own.
  OnVDataMerchKLineUpdate(pMerch, 0);
  DelayRedraw();
}

void CIoViewTrend::OnVDataTradingDayUpdate(CMerch*) {
  T_MerchNodeUserData* main = GetMainNode();
  if (!main || !m_pMerchXml || !m_pMerchXml->m_pMarket) return;
  CMarketIOCTimeInfo Info;
  // A history trend looks up the session of the day it shows; a live one takes the recent trading
  // day as seen from server time.
  const bool ok = m_bHistoryTrend
                      ? m_pMerchXml->m_pMarket->GetSpecialTradingDayTime(m_TimeHistory, Info, *m_pMerchXml) != 0
                      : m_pMerchXml->m_pMarket->GetRecentTradingDay(GetServerTimeNow(), Info, *m_pMerchXml) != 0;
  // When the lookup fails the session already stored stays in force, and the day list below is
  // rebuilt from that one.
  if (ok) {
    main->m_TrendTradingDayInfo.SetAndRecalc(m_pMerchXml, Info);
  }
  m_aTrendDays.RemoveAll();
  // The list ends up with one day, or with none if no session has been set yet.
  if (main->m_TrendTradingDayInfo.IsInit()) m_aTrendDays.Add(main->m_TrendTradingDayInfo.m_MarketIOCTime);
  CIoViewBase::OnVDataForceUpdate();
  RequestViewData();
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  DelayRedraw();
}

int CIoViewTrend::GetTradingTimeInfo(CMarketIOCTimeInfo& Info) {
  T_MerchNodeUserData* main = GetMainNode();
  if (!main || !main->m_pMerchNode) return 0;
  // Info is filled in even when the session is not initialised, so callers must check for a return
  // of 1 before using it.
  Info = main->m_TrendTradingDayInfo.m_MarketIOCTime;
  return main->m_TrendTradingDayInfo.IsInit() ? 1 : 0;
}

// ---- the special curves ----

CString CIoViewTrend::GetSpecialCurveName(int iNumber) {
  // Built on the first call and kept, so the texts are looked up once. Entries 4 and 8 are empty
  // on purpose: they are the difference bars, and a curve with an empty node name gets no title
  // value in OnGetCurveTitlePostfixString.
  static const std::vector<CString> names = [] {
    const char16_t* const keys[][2] = {{u"IoViewTrend_9390_0", u"多空"}, {u"IoViewTrend_9391_0", u"涨家"},
                                       {u"IoViewTrend_9392_0", u"跌家"}, {nullptr, nullptr},
                                       {u"IoViewTrend_9394_0", u"量比"}, {u"IoViewTrend_9395_0", u"委买"},
                                       {u"IoViewTrend_9396_0", u"委卖"}, {nullptr, nullptr}};
    std::vector<CString> out;
    for (const auto& k : keys) out.push_back(k[0] ? TrendTextOf(k[0], k[1]) : CString());
    return out;
  }();
  // Numbers count from 1, so number 5 reads entry 4. Anything outside 1 to 8 gives an empty
  // string.
  return iNumber >= 1 && iNumber <= 8 ? names[size_t(iNumber - 1)] : CString();
}

// 4 and 8 are the difference bars of the rise/fall and buy/sell groups and take the stick style;
// the rest are lines.
int CIoViewTrend::GetSpecialCurveStyle(int iNumber) { return iNumber == 4 || iNumber == 8 ? 6 : 0; }

// The numbers are shared keys for names, styles and FindSpecialCurve. Their order is the order of
// creation, which also decides the colours and which curve comes first in the region. The auction
// mode has no entry, as it adds no curves here.
std::vector<int> CIoViewTrend::SpecialCurvesOfType(int iType) {
  switch (iType) {
    case T_TrendBtn::ETVolumeRatio: return {5};
    case T_TrendBtn::ETBuySell: return {6, 7, 8};
    case T_TrendBtn::ETLongShort: return {1};
    case T_TrendBtn::ETRiseFall: return {2, 3, 4};
    default: return {};
  }
}

void CIoViewTrend::CreateSpecialCurves() {
  T_MerchNodeUserData* main = GetMainNode();
  const std::vector<int> numbers = SpecialCurvesOfType(GetTrendMode());
  if (!m_pRegionMain || !main || numbers.empty()) return;
  if (m_SubRegions.GetSize() == 1) AddSubRegion(false, true);
  // From here on exactly two sub-regions are required; the update methods test for the same number
  // before they fill anything.
  if (m_SubRegions.GetSize() != 2) return;
  CChartRegion* R = m_SubRegions[1].m_pSubRegionMain;
  m_pRegionMain->SetDrawFlag(kDrawAll);
  // The map holds plain pointers to the curves that are deleted next, so it must be emptied along
  // with them.
  m_mapSpecialCurves.clear();
  DeleteRegionCurves(R);
  for (size_t i = 0; i < numbers.size(); ++i) {
    const int n = numbers[i];
    // The first curve in the region gets the extra low bit, 0x620481, and those after it 0x620480.
    // The region was just cleared, so that is the first number of the group.
    CChartCurve* c = R->CreateCurve(0x620480u | (R->GetCurveNum() == 0 ? 1u : 0u));
    m_mapSpecialCurves[n] = c;
    c->SetTitle(GetSpecialCurveName(n));
    const COLORREF clr = GetIoViewColor(ESCGuideLine1 + int(i % 16));
    c->AttatchDrawer(new CIndexDrawer(this, IndexDrawStyle(GetSpecialCurveStyle(n)), 0, -1, long(clr), 0));
    CNodeSequence* nodes = CreateNodes();
    nodes->SetName(GetSpecialCurveName(n));
    nodes->SetUserData(main);
    c->AttatchNodes(nodes);
  }
  // Filling waits until the whole group exists, because the paired updates give up unless all
  // three of their curves are found.
  UpdateSpecialCurves();
  if (m_hWnd) Invalidate();
}

CChartCurve* CIoViewTrend::FindSpecialCurve(int iNumber) {
  if (iNumber < 1 || iNumber > 8 || m_SubRegions.GetSize() < 2) return nullptr;
  auto it = m_mapSpecialCurves.find(iNumber);
  if (it == m_mapSpecialCurves.end()) return nullptr;
  CChartRegion* R = m_SubRegions[1].m_pSubRegionMain;
  // The stored pointer is compared with the region's present curves before it is returned, without
  // being dereferenced. A curve the region has dropped thus counts as not found.
  for (int i = 0; R && i < R->GetCurveNum(); ++i)
    if (R->GetCurve(i) == it->second) return it->second;
  return nullptr;
}

void CIoViewTrend::UpdateLongShortCurve() {
  T_MerchNodeUserData* main = GetMainNode();
  CChartCurve* c = main && m_SubRegions.GetSize() == 2 ? FindSpecialCurve(1) : nullptr;
  CNodeSequence* nodes = c ? c->GetNodes() : nullptr;
  if (!nodes) return;
  // Sets a zero title first, so the early return below leaves a defined text beside an emptied
  // curve.
  nodes->SetNamePostfix(u":0.00");
  CArray<T_GeneralNormal, const T_GeneralNormal&> records;
  if (m_pCenterManager && IsGeneralIndexMerch(main->m_pMerchNode))
    m_pCenterManager->GetGeneralNormals(main->m_pMerchNode, records);
  nodes->RemoveAll();
  if (GetTrendMode() != T_TrendBtn::ETLongShort || records.GetSize() == 0) return;
  for (INT_PTR i = 0; i < records.GetSize(); ++i)
    nodes->Add(ValueNode(records[i].m_iTime, LongShortValue(LongOf(records[i]), ShortOf(records[i]))));
  // Trimming comes before the title is built, so the value shown is the last one inside the
  // session.
  TrimToSession(nodes);
  if (nodes->GetSize() > 0)
    nodes->SetNamePostfix(u":" + Float2String(nodes->GetNodes()[nodes->GetSize() - 1].m_fClose, 2, 1, 0, 0));
}

namespace {

// Two series and their difference bars centred on the middle of their range.
void FillPairCurves(CNodeSequence* a, CNodeSequence* b, CChartCurve* cd, CNodeSequence* d,
                    const std::vector<std::tuple<int64_t, float, float>>& rows) {
  a->RemoveAll();
  b->RemoveAll();
  d->RemoveAll();
  // lo starts at 0, so the range reaches down to zero even if all values are larger. hi starts at
  // -FLT_MAX as the sign that no row has been seen, which is turned into 0 after the loop.
  float hi = -FLT_MAX, lo = 0.f;
  for (const auto& [t, up, down] : rows) {
    a->Add(ValueNode(t, up));
    b->Add(ValueNode(t, down));
    hi = std::max(hi, std::max(up, down));
    lo = std::min(lo, std::min(up, down));
  }
  if (hi == -FLT_MAX) hi = 0.f;
  const float mid = (hi - lo) / 2.f;
  // Half the difference, shifted to the middle. With values 1500 and 500, lo 0 and hi 1500, mid is
  // 750 and the bar ends at 500 + 750 = 1250. Equal values end on mid, a bar of no height. With
  // non-negative values the bars stay between 0 and hi.
  for (const auto& [t, up, down] : rows) d->Add(ValueNode(t, (up - down) / 2.f + mid));
  cd->SetUserPriceMinMaxBaseValue(lo, -FLT_MAX);
  // The bars grow from this base: upwards where the first series is larger, downwards where the
  // second is.
  cd->SetPriceBaseY(mid, true);
}

}  // namespace

void CIoViewTrend::UpdateRiseFallCurves() {
  T_MerchNodeUserData* main = GetMainNode();
  if (!main || m_SubRegions.GetSize() != 2) return;
  CChartCurve *c2 = FindSpecialCurve(2), *c3 = FindSpecialCurve(3), *c4 = FindSpecialCurve(4);
  if (!c2 || !c3 || !c4 || !c2->GetNodes() || !c3->GetNodes() || !c4->GetNodes()) return;
  c2->GetNodes()->SetNamePostfix(u":0");
  c3->GetNodes()->SetNamePostfix(u":0");
  CArray<T_GeneralNormal, const T_GeneralNormal&> records;
  // In another mode, or for a merch that is not one of the two indices, the records stay empty and
  // FillPairCurves then just clears the three curves.
  if (GetTrendMode() == T_TrendBtn::ETRiseFall && m_pCenterManager && IsGeneralIndexMerch(main->m_pMerchNode))
    m_pCenterManager->GetGeneralNormals(main->m_pMerchNode, records);
  std::vector<std::tuple<int64_t, float, float>> rows;
  for (INT_PTR i = 0; i < records.GetSize(); ++i)
    rows.emplace_back(records[i].m_iTime, RiseCountOf(records[i]), FallCountOf(records[i]));
  FillPairCurves(c2->GetNodes(), c3->GetNodes(), c4, c4->GetNodes(), rows);
  if (rows.empty()) return;
  // All three are cut to the same session, so each bar keeps the pair of points it was computed
  // from.
  for (CChartCurve* c : {c2, c3, c4}) TrimToSession(c->GetNodes());
  // The bars are left out here: their nodes have no name, so they show no title value.
  for (CChartCurve* c : {c2, c3})
    if (CNodeSequence* n = c->GetNodes(); n->GetSize() > 0)
      n->SetNamePostfix(u":" + Float2String(n->GetNodes()[n->GetSize() - 1].m_fClose, 0, 1, 0, 0));
}

void CIoViewTrend::UpdateVolumeRatioCurve() {
  T_MerchNodeUserData* main = GetMainNode();
  CChartCurve* c = main && m_SubRegions.GetSize() == 2 ? FindSpecialCurve(5) : nullptr;
  CNodeSequence* nodes = c ? c->GetNodes() : nullptr;
  if (!nodes) return;
  nodes->SetNamePostfix(u":0.00");
  nodes->RemoveAll();
  if (GetTrendMode() != T_TrendBtn::ETVolumeRatio || !main->m_pMerchNode) return;
  // These records are held by the merch itself, unlike the index figures, which are fetched from
  // the centre manager.
  const CArray<T_MerchTrendIndex>& records = main->m_pMerchNode->m_aMerchTrendIndexs;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) nodes->Add(ValueNode(records[i].m_iTime, records[i].m_fValue1));
  TrimToSession(nodes);
  if (nodes->GetSize() > 0)
    nodes->SetNamePostfix(u":" + Float2String(nodes->GetNodes()[nodes->GetSize() - 1].m_fClose, 2, 1, 0, 0));
}

void CIoViewTrend::UpdateBuySellCurves() {
  T_MerchNodeUserData* main = GetMainNode();
  if (!main || m_SubRegions.GetSize() != 2) return;
  CChartCurve *c6 = FindSpecialCurve(6), *c7 = FindSpecialCurve(7), *c8 = FindSpecialCurve(8);
  if (!c6 || !c7 || !c8 || !c6->GetNodes() || !c7->GetNodes() || !c8->GetNodes()) return;
  c6->GetNodes()->SetNamePostfix(u":0");
  c7->GetNodes()->SetNamePostfix(u":0");
  std::vector<std::tuple<int64_t, float, float>> rows;
  if (GetTrendMode() == T_TrendBtn::ETBuySell && main->m_pMerchNode) {
    // Converts quantities to lots: with a scale of 100, a value of 5000 is drawn as 50.
    const float lot = LotOf(main->m_pMerchNode);
    for (const T_MerchTrendIndex& r : main->m_pMerchNode->m_aMerchTrendIndexs)
      rows.emplace_back(r.m_iTime, r.m_fValue2 / lot, r.m_fValue3 / lot);
  }
  FillPairCurves(c6->GetNodes(), c7->GetNodes(), c8, c8->GetNodes(), rows);
  if (rows.empty()) return;
  for (CChartCurve* c : {c6, c7, c8}) TrimToSession(c->GetNodes());
  for (CChartCurve* c : {c6, c7})
    if (CNodeSequence* n = c->GetNodes(); n->GetSize() > 0)
      n->SetNamePostfix(u":" + Float2String(n->GetNodes()[n->GetSize() - 1].m_fClose, 0, 1, 0, 0));
}

// Cuts the nodes to the session, both ends included, and returns how many remain. It scans inwards
// from the two ends, so the nodes must be in ascending time order. A return of 0 can also mean
// that no session range is known, in which case the nodes are left untouched.
int CIoViewTrend::TrimToSession(CNodeSequence* pNodes) {
  if (!pNodes) return 0;
  CGmtTime begin, end;
  if (!GetSessionTrimRange(begin, end)) return 0;
  if (pNodes->GetSize() == 0) return 0;
  CArray<CNodeData>& a = pNodes->GetNodes();
  // the first node at or after the begin, the last at or before the end
  int b = 0, e = int(a.GetSize()) - 1;
  while (b <= e && int64_t(a[b].m_iID) < begin.GetTime()) ++b;
  while (e >= b && int64_t(a[e].m_iID) > end.GetTime()) --e;
  if (e < b) {
    pNodes->RemoveAll();
    return 0;
  }
  // The tail goes first, since removing the head would shift the index e. With 10 nodes, b = 2 and
  // e = 7, this drops the last 2 and the next call the first 2, leaving 6.
  a.RemoveAt(e + 1, a.GetSize() - e - 1);
  a.RemoveAt(0, b);
  return int(a.GetSize());
}

// ---- lead line and balance curve ----

void CIoViewTrend::UpdateLeadLine() {
  T_MerchNodeUserData* main = GetMainNode();
  if (!main || !main->m_pMerchNode || !m_pRegionMain) return;
  auto avgCurve = [&]() -> CChartCurve* {
    for (int i = 0; i < m_pRegionMain->GetCurveNum(); ++i)
      if (m_pRegionMain->GetCurve(i)->GetFlag() & kAvgCurveFlag) return m_pRegionMain->GetCurve(i);
    return nullptr;
  };
  if (!IsGeneralIndexMerch(main->m_pMerchNode)) {
    // The curve is emptied and hidden but kept, so a later switch back to an index reuses it.
    if (m_pLeadCurve) {
      if (m_pLeadNodes) m_pLeadNodes->RemoveAll();
      SetHidden(m_pLeadCurve, true);
    }
    SetHidden(avgCurve(), false);
    return;
  }
  if (!m_pLeadCurve) {
    m_pLeadNodes = CreateNodes();
    m_pLeadNodes->SetUserData(main);
    m_pLeadCurve = m_pRegionMain->CreateCurve(0x620410);
    // drawn as an average line, in a colour of its own (the average it replaces is hidden)
    auto* drawer = new CChartDrawer(this, CChartDrawer::EKDSAvgPrice);
    drawer->SetLineColor(ESCVolume);
    m_pLeadCurve->AttatchDrawer(drawer);
    m_pLeadCurve->AttatchNodes(m_pLeadNodes);
    m_pLeadCurve->SetAxisYType(m_iAxisYType);
  }
  m_pLeadNodes->RemoveAll();
  CArray<T_GeneralNormal, const T_GeneralNormal&> records;
  if (m_pCenterManager) m_pCenterManager->GetGeneralNormals(main->m_pMerchNode, records);
  // The lead figures are axis values relative to this price, so without a positive reference the
  // loop does not run and the line stays empty.
  const float r = GetReferPrice();
  for (INT_PTR i = 0; r > 0.f && i < records.GetSize(); ++i) {
    float price = 0.f;
    // Turns the figure into a price, because the curve shares the main region's price axis. A
    // record that cannot be converted is skipped.
    if (CPriceToAxisYObject::AxisYToPriceYByBase(1, r, LeadOf(records[i]), price)) {
      // drawn by the average line's drawer, which reads the average
      CNodeData node = ValueNode(records[i].m_iTime, price);
      node.m_fAvg = price;
      m_pLeadNodes->Add(node);
    }
  }
  TrimToSession(m_pLeadNodes);
  SetHidden(m_pLeadCurve, false);
  // The lead line takes the average's place: one is shown while the other is hidden.
  SetHidden(avgCurve(), true);
}

// Switches visibility without refilling any data; UpdateLeadLine does the filling.
void CIoViewTrend::ShowLeadLine() {
  T_MerchNodeUserData* main = GetMainNode();
  if (!main || !m_pRegionMain) return;
  const bool general = IsGeneralIndexMerch(main->m_pMerchNode);
  if (m_pLeadCurve) {
    if (!general && m_pLeadNodes) m_pLeadNodes->RemoveAll();
    SetHidden(m_pLeadCurve, !general);
  }
  for (int i = 0; i < m_pRegionMain->GetCurveNum(); ++i)
    if (m_pRegionMain->GetCurve(i)->GetFlag() & kAvgCurveFlag) {
      // The average gives way only once a lead curve exists. Until then it stays visible for an
      // index too, so the chart is not left without either line.
      SetHidden(m_pRegionMain->GetCurve(i), general && m_pLeadCurve);
      break;
    }
}

void CIoViewTrend::UpdateLeadLineVisibility() {
  ShowLeadLine();
  T_MerchNodeUserData* main = GetMainNode();
  SetHidden(m_pBalanceCurve, !(main && IsGeneralIndexMerch(main->m_pMerchNode)));
}

// Creates the curve on the first call that finds a main node and a main region. Later calls just
// confirm that it exists, so each update may call it.
bool CIoViewTrend::CreateBalanceCurve() {
  T_MerchNodeUserData* main = GetMainNode();
  if (!m_pBalanceCurve && main && m_pRegionMain) {
    m_pBalanceNodes = CreateNodes();
    m_pBalanceNodes->SetUserData(main);
    // The nodes of this curve are computed from the current Y range, so it carries the no-range
    // flag instead of helping to set that range.
    m_pBalanceCurve = m_pRegionMain->CreateCurve(0x620400 | CHART_CURVE_NORANGE);
    m_pBalanceCurve->AttatchDrawer(new CIndexDrawer(this, IndexDrawStyle(6), 0, 1, long(0xFF000000u), 0));
    m_pBalanceCurve->AttatchNodes(m_pBalanceNodes);
    m_pBalanceCurve->SetAxisYType(m_iAxisYType);
  }
  return m_pBalanceCurve != nullptr;
}

void CIoViewTrend::UpdateBalanceCurve() {
  if (!CreateBalanceCurve()) return;
  // The lead line comes before the range calculation below, so its new prices are in place when
  // the Y range is worked out.
  UpdateLeadLine();
  T_MerchNodeUserData* main = GetMainNode();
  if (m_bHistoryTrend || !main || !main->m_pMerchNode) return;
  // Must precede GetYMinMax and GetAxisBaseY, whose results scale the bars.
  CalcYRange(true);
  CArray<T_GeneralNormal, const T_GeneralNormal&> records;
  if (GetMerchReportType(main->m_pMerchNode) == 3 && IsGeneralIndexMerch(main->m_pMerchNode) && m_pCenterManager)
    m_pCenterManager->GetGeneralNormals(main->m_pMerchNode, records);
  m_pBalanceNodes->RemoveAll();
  float lo = 0.f, hi = 0.f, base = 0.f;
  if (records.GetSize() == 0 || !m_pBalanceCurve->GetYMinMax(lo, hi) || !m_pBalanceCurve->GetAxisBaseY(base) ||
      !(lo < hi))
    return;
  // The tallest bar may take up a third of the space above the base: base 100 and hi 400 give a
  // top of 200.
  const float top = base + (hi - base) / 3.f;
  float mx = 0.f;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    const float a = LongOf(records[i]), b = ShortOf(records[i]);
    const float v = a + b == 0.f ? 0.f : (a - b) / (a + b);
    m_pBalanceNodes->Add(ValueNode(records[i].m_iTime, v));
  }
  // Trimmed before the maximum is taken, so values outside the session do not shrink the bars.
  TrimToSession(m_pBalanceNodes);
  CArray<CNodeData>& nodes = m_pBalanceNodes->GetNodes();
  if (nodes.GetSize() == 0) return;
  for (INT_PTR i = 0; i < nodes.GetSize(); ++i) mx = std::max(mx, std::fabs(nodes[i].m_fClose));
  for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
    // Scales against the largest absolute value. With base 100, top 200 and mx 0.5, a value of
    // 0.25 ends at 150 and one of -0.5 at 0. If all values are zero, the bars lie on the base.
    const float axis = (mx > 0.f && top > base) ? base + nodes[i].m_fClose / mx * (top - base) : base;
    float price = 0.f;
    // The nodes must hold prices, so the axis position is converted back. m_fAvg is not
    // overwritten and still holds the ratio.
    m_pBalanceCurve->AxisYToPriceY(axis, price);
    nodes[i].m_fClose = nodes[i].m_fOpen = nodes[i].m_fHigh = nodes[i].m_fLow = price;
  }
  TrimToSession(m_pBalanceNodes);
}

// ---- titles of the special curves ----

bool CIoViewTrend::OnGetCurveTitlePostfixString(CChartCurve* pCurve, CPoint pt, bool bLastNode, CString& StrText) {
  const int type = GetTrendMode();
  if (type != T_TrendBtn::ETLongShort && type != T_TrendBtn::ETRiseFall && type != T_TrendBtn::ETVolumeRatio &&
      type != T_TrendBtn::ETBuySell)
    return false;
  // Handles just the curves of the second sub-region; false tells the caller that no text was set.
  if (!pCurve || m_SubRegions.GetSize() != 2 || &pCurve->GetChartRegion() != m_SubRegions[1].m_pSubRegionMain)
    return false;
  CNodeSequence* nodes = pCurve->GetNodes();
  if (!nodes || nodes->GetName().IsEmpty()) return false;
  const int n = nodes->GetSize();
  int pos = n - 1;
  if (!bLastNode && n > 0) {
    CChartRegion& R = pCurve->GetChartRegion();
    int at = -1;
    // The return value is not used; the position is judged by its range below.
    pCurve->RegionXToNodePos(R.ClientXToRegion(pt.x), at);
    if (at < 0 || at >= n) {
      const CArray<CAxisNode>& axis = R.GetAxisNodes();
      at = -1;
      // The pointer is not over one of this curve's nodes, so the time of the axis node under it
      // is looked up in the nodes instead.
      int ax = -1;
      if (pCurve->RegionXToNodePos(R.ClientXToRegion(pt.x), ax) && ax >= 0 && ax < axis.GetSize() &&
          axis[ax].m_iTimeId > 0)
        at = nodes->LookupEx(axis[ax].m_iTimeId);
    }
    // If that finds nothing either, the newest value is shown.
    pos = at < 0 || at >= n ? n - 1 : at;
  }
  // Ratios get two decimals; counts and lots get none.
  const int dec = type == T_TrendBtn::ETLongShort || type == T_TrendBtn::ETVolumeRatio ? 2 : 0;
  const float v = pos >= 0 ? nodes->GetNodes()[pos].m_fClose : 0.f;
  // An empty curve, or a node holding FLT_MAX or FLT_MIN as its value, is shown as zero.
  if (pos < 0 || v == FLT_MAX || v == FLT_MIN)
    StrText = u":" + Float2String(0.f, dec, 0, 0, 0);
  else
    StrText = u":" + Float2String(v, dec, 1, 0, 0);
  return true;
}

CString CIoViewTrend::GetSubRegionTitle() {
  const int n = int(m_aTrendBtns.size());
  // The auction mode qualifies with a single sub-region because it creates no special curves. The
  // modulo keeps the index inside the list: 5 with 4 buttons picks button 1.
  if (n > 0 && (m_SubRegions.GetSize() > 1 || GetTrendMode() == T_TrendBtn::ETAuction) && m_iTrendBtnCur >= 0)
    return m_aTrendBtns[size_t(m_iTrendBtnCur % n)].btn.GetCaption();
  return CString();
}

// ---- the dragged range ----

void CIoViewTrend::OnRectIntervalStatistics(int iNodeBegin, int iNodeEnd) {
  // Cleared before any check, so a drag that is refused leaves no bars of an earlier range behind.
  m_aRangeKLines.RemoveAll();
  T_MerchNodeUserData* main = GetMainNode();
  if (!main || m_iRangePurpose != 1 || !(iNodeBegin < iNodeEnd)) return;
  int vb = 0, ve = 0;
  // Limits the drag to the nodes currently in view.
  if (GetMainNodeRange(vb, ve)) {
    iNodeBegin = std::max(iNodeBegin, vb);
    iNodeEnd = std::min(iNodeEnd, ve);
  }
  const int n = int(main->m_aKLinesShow.GetSize());
  if (iNodeEnd >= n) iNodeEnd = n - 1;
  // Checked after the clipping, which may have shortened the range; fewer than two bars are not
  // accepted.
  if (iNodeBegin < 0 || iNodeEnd - iNodeBegin + 1 < 2) return;
  for (int i = iNodeBegin; i <= iNodeEnd; ++i) m_aRangeKLines.Add(main->m_aKLinesShow[i]);
  // The comparison price is the close of the bar before the range: a range from bar 30 uses bar
  // 29. A range from bar 0 has no bar before it and uses that bar's own close.
  m_fRangePrevClose = iNodeBegin > 0 ? main->m_aKLinesShow[iNodeBegin - 1].m_fPriceClose
                                     : main->m_aKLinesShow[0].m_fPriceClose;
  DelayRedraw();
}

void CIoViewTrend::OnIntervalStatisticsCommand() {
  T_MerchNodeUserData* main = GetMainNode();
  if (!main || !m_pMerchXml || m_aIntervalKLines.GetSize() == 0) return;
  // the kept interval's minutes as the trend holds them now (its newest with the latest trade)
  const CArray<CKLine>& bars = main->m_aKLinesShow;
  // Both ends are found again by time, as positions may have changed since the interval was kept.
  // This has to happen before the list holding those times is emptied.
  const long ib = CMerchKLineNode::QuickFindKLineByTime(bars, m_aIntervalKLines[0].m_TimeCurrent, 0);
  const long ie =
      CMerchKLineNode::QuickFindKLineByTime(bars, m_aIntervalKLines[m_aIntervalKLines.GetSize() - 1].m_TimeCurrent, 0);
  // If either end is no longer found, the kept copy is used unchanged.
  if (ib >= 0 && ie >= ib && ie < bars.GetSize()) {
    m_aIntervalKLines.RemoveAll();
    for (long i = ib; i <= ie; ++i) m_aIntervalKLines.Add(bars[i]);
  }
  // Begin and end are taken from the final list and set before the dialog opens.
  SetIntervalBegin(m_aIntervalKLines[0].m_TimeCurrent);
  SetIntervalEnd(m_aIntervalKLines[m_aIntervalKLines.GetSize() - 1].m_TimeCurrent);
  DelayRedraw();
  OpenIntervalDialog();
}
