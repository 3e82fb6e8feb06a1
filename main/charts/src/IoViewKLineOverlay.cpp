// The K-line view's overlaid merchs (up to three drawn over the main merch's
// candles, each in its own colour, with the base prices of the percentage
// axis) and the Y-axis commands that pin the price axis of the merch's
// K-line parameter record.
#include <algorithm>

#include "ChartCurve.h"
#include "ChartDrawer.h"
#include "ChartRegion.h"
#include "IoViewKLine.h"
#include "KLineBParam.h"
#include "Language.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "NodeSequence.h"

namespace {

constexpr uint32_t kOverlayCurveFlags = 70018;
constexpr int kMaxNodes = 4;  // the main merch and three overlays

}  // namespace

// ---- overlaid merchs ----

bool CIoViewKLine::AddOverlayMerch(CMerch* pMerch, bool bAsk, bool bRequestNow, int) {
  // The view must already hold its main merch in entry 0 and have a main region, since the new
  // curve is created there. Each refusal returns before a node or curve is added.
  if (!m_pMerchXml || m_MerchParamArray.GetSize() == 0 || !pMerch || !m_pRegionMain) return false;
  CLanguage& lg = CLanguage::GetInistance();
  // The scan starts at 0, so the main merch cannot be laid over itself either. With bAsk false the
  // refusal is silent and the caller sees only the false.
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
    if (m_MerchParamArray[i] && m_MerchParamArray[i]->m_pMerchNode == pMerch) {
      if (bAsk)
        LgMessageBox(lg.TranslateText(u"IoViewKLine_13351_0", u"叠加品种已经存在"),
                     lg.TranslateText(u"IoViewKLine_13351_1", u"提示"), MB_OK);
      return false;
    }
  // the limit comes before the coordinate question: a refused overlay
  // leaves the axis as it was
  if (m_MerchParamArray.GetSize() >= kMaxNodes) {
    if (bAsk)
      LgMessageBox(lg.TranslateText(u"IoViewKLine_13377_0", u"已经超过允许的最大叠加商品数!"),
                   lg.TranslateText(u"IoViewKLine_13377_1", u"叠加提示"), MB_OK);
    return false;
  }
  // The answer changes only the axis: after a "no" the overlay is still added, on the coordinates
  // in use.
  if (bAsk && m_iAxisYType != 1 &&
      LgMessageBox(lg.TranslateText(u"IoViewKLine_13361_0", u"是否切换到百分比坐标？"),
                   lg.TranslateText(u"IoViewKLine_13361_1", u"叠加品种"), MB_YESNO | MB_ICONQUESTION) == IDYES)
    SetAxisYType(1);

  // the first colour of the list that no curve of the main region has
  std::vector<COLORREF> colours = {0x7F7F7F, 0x004080, 0x549600};
  // Only the first entry of a drawer's colour list is compared, and drawers without the colour
  // flag take no colour from the list. If one curve already has 0x7F7F7F, the next overlay gets
  // 0x004080.
  for (int i = 0; i < m_pRegionMain->GetCurveNum(); ++i) {
    CChartDrawer* d = m_pRegionMain->GetCurve(i)->GetDrawer();
    if (!d || !d->GetColorFlag() || d->GetColors().GetSize() == 0) continue;
    auto it = std::find(colours.begin(), colours.end(), d->GetColors()[0]);
    if (it != colours.end()) colours.erase(it);
  }
  // COLORREF(-1) means all three colours are taken; the new drawer then keeps the colours it was
  // created with.
  const COLORREF colour = colours.empty() ? COLORREF(-1) : colours.front();

  bool bReused = false;
  T_MerchNodeUserData* p = AddMerchNodeData(pMerch, false, bReused);
  if (!p) return false;
  // The new node is taken to be the last one, and its index n also selects the entry in
  // m_aOverlays.
  const INT_PTR n = m_MerchParamArray.GetSize() - 1;
  // Node data that already has its shown nodes skips this block, so it gets no second curve.
  if (!p->m_pKLinesShow) {
    p->m_pKLinesShow = CreateNodes();
    p->m_pKLinesShow->SetUserData(p);
    CChartCurve* c = m_pRegionMain->CreateCurve(kOverlayCurveFlags);
    auto* d = new CChartDrawer(this, CChartDrawer::KLineStyleToDrawStyle(m_iDrawStyle));
    if (colour != COLORREF(-1)) {
      // one colour for every bar of the overlay
      CArray<COLORREF> all;
      all.SetSize(kMaxNodeCount);
      for (INT_PTR i = 0; i < all.GetSize(); ++i) all[i] = colour;
      d->SetColors(all);
      d->SetColorFlag(true);
    }
    c->AttatchDrawer(d);
    c->AttatchNodes(p->m_pKLinesShow);
    if (n < kOverlaySlots) {
      // The base starts at 0, which GetPercentBaseValue treats as not yet known. Entry 0 belongs
      // to the main merch and is marked in use as soon as an overlay exists, because its base is
      // the fallback for curves without one of their own.
      m_aOverlays[n] = T_OverlayEntry{0.f, true, c};
      m_aOverlays[0].bInUse = true;
    }
  }
  CSmartAttendMerch a;
  a.m_pMerch = pMerch;
  a.m_uiDataKinds = static_cast<DWORD>(m_iAttendKinds);
  a.m_uiAttendParam = 1;
  // the automatic index overlay attends the index before it becomes a node:
  // a second entry would outlive the node's removal
  if (FindAttendMerchIndex(pMerch) < 0) AddAttendMerch(a);
  if (bRequestNow) RequestOverlayKLines(pMerch);
  UpdateMerchTitle(p);
  m_pRegionMain->CheckParticularBtnState(pMerch, true);
  return true;
}

void CIoViewKLine::RemoveOverlayNode(INT_PTR iNode) {
  // Node 0 is the main merch and is refused here.
  if (iNode <= 0 || iNode >= m_MerchParamArray.GetSize()) return;
  // the entries follow their nodes: entry n goes with node n, the later ones move down
  if (iNode < kOverlaySlots) {
    // Removing node 1 moves entry 2 to slot 1, matching the merch that moves from node 2 to node
    // 1. Without the shift the later curves would be paired with another merch's base.
    for (INT_PTR k = iNode; k + 1 < kOverlaySlots; ++k) m_aOverlays[k] = m_aOverlays[k + 1];
    // After the shift the last slot still repeats its neighbour, so it is reset.
    m_aOverlays[kOverlaySlots - 1] = T_OverlayEntry{};
  }
  RemoveMerchNode(static_cast<int>(iNode));
  // With only the main node left, GetPercentBaseValue must stop using the base in entry 0.
  if (m_MerchParamArray.GetSize() <= 1) m_aOverlays[0].bInUse = false;
}

void CIoViewKLine::RemoveSubMerch(CMerch* pMerch) {
  if (!pMerch) return;
  // Counting down keeps the indices still to be visited valid while nodes are removed.
  for (INT_PTR i = m_MerchParamArray.GetSize() - 1; i >= 1; --i)
    if (m_MerchParamArray[i] && !m_MerchParamArray[i]->IsMainNode() && m_MerchParamArray[i]->m_pMerchNode == pMerch)
      RemoveOverlayNode(i);
  // the node's attend entry goes with it (an index asked for but not yet a node has one too)
  if (pMerch != m_pMerchXml)
    if (const int a = FindAttendMerchIndex(pMerch); a >= 0) {
      // The attend list is changed on a copy and handed back whole through SetAttendMerchs. The
      // main merch's entry is kept by the test above.
      CArray<CSmartAttendMerch, CSmartAttendMerch&> list;
      list.Copy(GetAttendMerchs());
      list.RemoveAt(a);
      SetAttendMerchs(list);
    }
  if (m_pRegionMain) m_pRegionMain->CheckParticularBtnState(pMerch, false);
}

// Returns to the main merch alone. If no overlay node was found it stops before the attend list
// and the axis are touched.
void CIoViewKLine::RemoveAllSubMerchs() {
  bool removed = false;
  for (INT_PTR i = m_MerchParamArray.GetSize() - 1; i >= 1; --i)
    if (m_MerchParamArray[i] && !m_MerchParamArray[i]->IsMainNode()) {
      RemoveOverlayNode(i);
      removed = true;
    }
  if (!removed) return;
  CArray<CSmartAttendMerch, CSmartAttendMerch&> list;
  list.Copy(GetAttendMerchs());
  // Every entry but the main merch's goes, including one for a merch that was attended without
  // being a node.
  for (INT_PTR i = list.GetSize() - 1; i >= 0; --i)
    if (list[i].m_pMerch != m_pMerchXml) list.RemoveAt(i);
  SetAttendMerchs(list);
  if (m_MerchParamArray.GetSize() <= 1) SetAxisYType(0);
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) Invalidate();
}

// Only a change of the main node's shown data schedules the update; a change in an overlay's own
// data does not.
void CIoViewKLine::OnShowDataChanged(T_MerchNodeUserData* pNode) {
  if (pNode && m_MerchParamArray.GetSize() > 0 && pNode == m_MerchParamArray[0]) ScheduleSubMerchUpdate();
}

// Finds the price that stands for zero percent on the given curve. Axis type 0 needs none, so it
// succeeds with the invalid base value; types other than 0, 1 and 2 fail.
bool CIoViewKLine::GetPercentBaseValue(CChartCurve* pCurve, float* pBase) {
  float base = CChartCurve::GetInvalidPriceBaseYValue();
  // Every return goes through this lambda, so *pBase is written on failure too, with the invalid
  // base value. It captures base by reference and therefore sees the value assigned just before
  // the return. pBase may be null when only the result matters.
  auto answer = [&](bool ok) {
    if (pBase) *pBase = base;
    return ok;
  };
  if (!pCurve) return answer(false);
  if (m_iAxisYType == 0) return answer(true);
  if (m_iAxisYType != 1 && m_iAxisYType != 2) return answer(false);
  // A curve with the price flag has no base of its own here and borrows that of the region's
  // dependent curve.
  if (pCurve->CheckFlag(CHART_CURVE_PRICE)) {
    pCurve = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
    if (!pCurve) return answer(false);
  }
  CNodeData node;
  if (m_iAxisYType == 1) {
    // Type 1 tries three sources in order: the curve's own overlay entry, the main merch's entry,
    // then the close of the first valid node. A base of 0 or less counts as missing and passes on
    // to the next source.
    for (const T_OverlayEntry& e : m_aOverlays)
      if (e.bInUse && e.pCurve == pCurve && e.fBase > 0.f) {
        base = e.fBase;
        return answer(true);
      }
    if (m_aOverlays[0].bInUse && m_aOverlays[0].fBase > 0.f) {
      base = m_aOverlays[0].fBase;
      return answer(true);
    }
    if (pCurve->GetValidFrontNode(0, node)) {
      base = node.m_fClose;
      return answer(true);
    }
    return answer(false);
  }
  // Type 2 takes the open of back node 1, and only if there is none the close of back node 0.
  if (pCurve->GetValidBackNode(1, node)) {
    base = node.m_fOpen;
    return answer(true);
  }
  if (pCurve->GetValidBackNode(0, node)) {
    base = node.m_fClose;
    return answer(true);
  }
  return answer(false);
}

// ---- the Y-axis commands ----

void CIoViewKLine::StoreKLineParam() {
  // SetParam is given a local copy, so nothing it does to its argument reaches m_KLineParam.
  CKLineBParam copy = m_KLineParam;
  CKLineBParamMgr::Instance().SetParam(copy);
}

// 63085 and 63090 act at once. 63086, 63087 and 63088 fill a request for the dialog and share the
// code after the switch, which checks the answer, stores it and redraws.
void CIoViewKLine::OnYAxisCommand(UINT nId) {
  CLanguage& lg = CLanguage::GetInistance();
  CKLineBParam& r = m_KLineParam;
  T_AxisValueAsk ask;
  switch (nId) {
    case 63085:
      // Only the switches are cleared. The typed limits stay in the record, where they still serve
      // as bounds for the next dialog.
      r.UseMaxTop = 0;
      r.UseMinLow = 0;
      StoreKLineParam();
      DelayRedraw();
      return;
    case 63090:
      r.UseYClip = 0;
      r.UseDefYClip = 0.f;
      m_fWorkingClip = 0.f;
      StoreKLineParam();
      DelayRedraw();
      return;
    case 63086:
      ask.StrTitle = lg.TranslateText(u"IoViewKLine_15410_0", u"调整Y轴高点");
      ask.StrDescription = lg.TranslateText(u"IoViewKLine_15411_0", u"请输入Y轴高点");
      ask.StrRange = lg.TranslateText(u"IoViewKLine_15412_0", u"(大于0的数)");
      // The stored low is the lower bound for the top, whether or not the low is pinned. With 10
      // stored, 9.5 is refused and 10 is accepted.
      ask.fBound = r.UseDefYMinLow;
      ask.bAtLeast = true;
      ask.bChecked = r.UseMaxTop != 0;
      // The dialog opens with the pinned value, or with the top the axis shows now if none is
      // pinned.
      ask.fValue = r.UseMaxTop ? r.UseDefYMaxTop : m_fAxisTop;
      break;
    case 63087:
      ask.StrTitle = lg.TranslateText(u"IoViewKLine_15444_0", u"调整Y轴低点");
      ask.StrDescription = lg.TranslateText(u"IoViewKLine_15445_0", u"请输入Y轴低点");
      ask.StrRange = lg.TranslateText(u"IoViewKLine_15446_0", u"(大于0的数)");
      ask.fBound = r.UseDefYMaxTop;
      ask.bAtLeast = false;
      ask.bChecked = r.UseMinLow != 0;
      ask.fValue = r.UseMinLow ? r.UseDefYMinLow : m_fAxisBottom;
      break;
    case 63088:
      ask.StrTitle = lg.TranslateText(u"IoViewKLine_15485_0", u"调整坐标增量");
      ask.StrDescription = lg.TranslateText(u"IoViewKLine_15486_0", u"请输入坐标增量值");
      ask.StrRange = lg.TranslateText(u"IoViewKLine_15446_0", u"(大于0的数)");
      ask.fBound = 0.f;
      ask.bAtLeast = true;
      ask.bChecked = r.UseYClip != 0;
      ask.fValue = r.UseDefYClip;
      break;
    default: return;  // 63089 and 63091 do nothing
  }
  // With no dialog function set, or when it returns false, the record stays unchanged.
  if (!s_pfnAskAxisValue || !s_pfnAskAxisValue(this, ask)) return;
  // the dialog keeps its bound; a value past it is not taken either
  if (ask.bAtLeast ? ask.fValue < ask.fBound : ask.fValue > ask.fBound) return;
  if (nId == 63086) {
    // Clearing the check box releases the limit but keeps the number stored before; a value typed
    // along with it is dropped.
    r.UseMaxTop = ask.bChecked ? 1 : 0;
    if (ask.bChecked && ask.fValue != r.UseDefYMaxTop) r.UseDefYMaxTop = ask.fValue;
  } else if (nId == 63087) {
    r.UseMinLow = ask.bChecked ? 1 : 0;
    if (ask.bChecked && ask.fValue != r.UseDefYMinLow) r.UseDefYMinLow = ask.fValue;
  } else {
    r.UseYClip = 1;
    r.UseDefYClip = ask.fValue;
  }
  StoreKLineParam();
  if (nId == 63088) m_fWorkingClip = 0.f;
  DelayRedraw();
}
