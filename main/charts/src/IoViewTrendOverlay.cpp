// Merchs laid over the trend: each gets its own node, a line in the price
// region drawn against its own previous reference price, and the data
// centre's attention while it is shown.
#include "ChartCurve.h"
#include "ChartDrawer.h"
#include "ChartRegion.h"
#include "IoViewTrend.h"
#include "Market.h"
#include "MessageBoxFront.h"
#include "MmiReqQuote.h"
#include "NodeSequence.h"

// Keeps the attention entries whose merch passes keep. The list is only readable in place, so the
// survivors are gathered in a new array that then replaces it whole; the cast only meets the
// array's non-const argument type.
template <class F>
void CIoViewTrend::KeepAttended(F keep) {
  CArray<CSmartAttendMerch, CSmartAttendMerch&> kept;
  const CArray<CSmartAttendMerch, CSmartAttendMerch&>& all = GetAttendMerchs();
  for (INT_PTR i = 0; i < all.GetSize(); ++i)
    if (keep(all[i].m_pMerch)) kept.Add(const_cast<CSmartAttendMerch&>(all[i]));
  SetAttendMerchs(kept);
}

COLORREF CIoViewTrend::OverlayColor(int iNodesBefore) {
  static constexpr COLORREF kPalette[3] = {0x549600, 0x004080, 0x7F7F7F};
  // Counts of 1, 2 and 3 give entries 0, 1 and 2, and 4 starts again at 0. Adding 3 before the
  // second modulo keeps a count of 0 in range: -1 becomes 2.
  return kPalette[((iNodesBefore - 1) % 3 + 3) % 3];
}

bool CIoViewTrend::AddSubMerch(CMerch* pMerch, bool bPrompt, bool bRequest) {
  if (!pMerch || !m_pMerchXml || !GetMainNode()) return false;
  // The main node is in this array too, so laying the main merch over itself is refused as a
  // duplicate.
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
    if (m_MerchParamArray[i] && m_MerchParamArray[i]->m_pMerchNode == pMerch) {
      if (bPrompt)
        LgMessageBox(TrendTextOf(u"IoViewTrend_6955_0", u"叠加品种已经存在"), TrendTextOf(u"IoViewTrend_6955_1", u"提示"),
                     0);
      return false;
    }
  // The size includes the main node: at 3 one more overlay still fits, at 4 it is refused, which
  // leaves room for three overlays.
  if (m_MerchParamArray.GetSize() > 3) {
    if (bPrompt)
      LgMessageBox(TrendTextOf(u"IoViewTrend_6976_0", u"已经超过允许的最大叠加商品数!"),
                   TrendTextOf(u"IoViewTrend_6976_1", u"叠加提示"), 0);
    return false;
  }
  // Taken before the node is added, because OverlayColor expects the count without the new one.
  const COLORREF clr = OverlayColor(int(m_MerchParamArray.GetSize()));
  bool bReused = false;
  T_MerchNodeUserData* node = AddMerchNodeData(pMerch, false, bReused);
  if (!node) return false;
  node->m_pMerchNode = pMerch;
  // Cleared first so that a merch without a market, or a failed lookup, leaves no earlier trading
  // day on a reused node.
  node->m_TrendTradingDayInfo.Clear();
  if (CMarket* market = pMerch->m_pMarket) {
    CMarketIOCTimeInfo Info;
    const bool found = m_bHistoryTrend ? market->GetSpecialTradingDayTime(m_TimeHistory, Info, *pMerch) != 0
                                       : market->GetRecentTradingDay(GetServerTimeNow(), Info, *pMerch) != 0;
    if (found) node->m_TrendTradingDayInfo.SetAndRecalc(pMerch, Info);
  }
  // A reused node skips this block, so it is not given a second curve here.
  if (!bReused && m_pRegionMain) {
    // Called for its effect on the node, since the result is dropped; it must precede the
    // hand-over of m_pKLinesShow to the curve.
    ShownNodesOf(node);
    CChartCurve* c = m_pRegionMain->CreateCurve(0x21482);
    CArray<COLORREF> colours;
    colours.Add(clr);
    auto* drawer = new CChartDrawer(this, CChartDrawer::EKDSTrendPrice);
    drawer->SetColors(colours);
    drawer->SetColorFlag(true);
    c->AttatchDrawer(drawer);
    c->AttatchNodes(node->m_pKLinesShow);
  }
  // one attention entry per merch, however often it is laid over
  const CArray<CSmartAttendMerch, CSmartAttendMerch&>& attended = GetAttendMerchs();
  bool bAttended = false;
  for (INT_PTR i = 0; i < attended.GetSize(); ++i)
    if (attended[i].m_pMerch == pMerch) bAttended = true;
  if (!bAttended) {
    CSmartAttendMerch a;
    a.m_pMerch = pMerch;
    a.m_uiDataKinds = DWORD(m_iAttendKinds);
    AddAttendMerch(a);
  }
  UpdateMerchTitle(node);
  if (bRequest) RequestSubMerchData(pMerch);
  return true;
}

// Works only for a merch that already has a node, so AddSubMerch calls it last. True means the
// request was made, not that data has come.
bool CIoViewTrend::RequestSubMerchData(CMerch* pMerch) {
  T_MerchNodeUserData* main = GetMainNode();
  if (!pMerch || !main || !main->m_pMerchNode) return false;
  T_MerchNodeUserData* node = nullptr;
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
    if (m_MerchParamArray[i] && m_MerchParamArray[i]->m_pMerchNode == pMerch) node = m_MerchParamArray[i];
  if (!node) return false;
  // the day bars up to the main merch's day
  RequestQuoteAndBars(pMerch, node, main->m_TrendTradingDayInfo);
  return true;
}

void CIoViewTrend::RemoveSubMerch(CMerch* pMerch) {
  if (!pMerch) return;
  // Runs from the end because removal is by index: going upwards, the entry after a removed one
  // would be skipped.
  for (INT_PTR i = m_MerchParamArray.GetSize() - 1; i >= 0; --i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (p && !p->IsMainNode() && p->m_pMerchNode == pMerch) {
      // The flags are keyed by the node's pointer, so they go before the node does.
      m_mapMinuteFlags.erase(p);
      RemoveMerchNode(int(i));
    }
  }
  // the data centre stops pushing it, and a later overlay attends it once
  if (pMerch != m_pMerchXml) KeepAttended([&](CMerch* m) { return m != pMerch; });
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) Invalidate();
}

void CIoViewTrend::RemoveAllSubMerchs() {
  int removed = 0;
  for (INT_PTR i = m_MerchParamArray.GetSize() - 1; i >= 0; --i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p || p->IsMainNode()) continue;
    m_mapMinuteFlags.erase(p);
    if (RemoveMerchNode(int(i))) ++removed;
  }
  // With nothing removed, the layout, the attention list and the drawing stay as they are.
  if (removed == 0) return;
  AdjustRegionLayout(false);
  // One pass drops the attention of all overlays together, leaving only entries of the main merch.
  KeepAttended([&](CMerch* m) { return m == m_pMerchXml; });
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) Invalidate();
}
