// The chart's merch nodes: the main merch and the overlaid merchs, their
// removal, the batched refresh of overlaid merchs and the automatic overlay
// of the market index.
#include "ChartCurve.h"
#include "ChartRegion.h"
#include "IndexParam.h"
#include "IoViewChart.h"
#include "Language.h"
#include "FormulaLib.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "NodeSequence.h"
#include "RealtimePrice.h"

T_MerchNodeUserData* CIoViewChart::GetMainNode() {
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
    if (m_MerchParamArray[i] && m_MerchParamArray[i]->IsMainNode()) return m_MerchParamArray[i];
  return nullptr;
}

// Gives the visible part of the full K-line list as a half-open range: a show position of 100 and
// a count of 60 give 100 and 160, where 160 is one past the last bar. It reads slot 0, so the main
// node has to be first in the array. Without bars both values are 0 and the result is false.
bool CIoViewChart::GetMainNodeRange(int& iBegin, int& iEnd) {
  iBegin = iEnd = 0;
  T_MerchNodeUserData* p = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
  if (!p || p->m_aKLinesFull.GetSize() == 0) return false;
  iBegin = static_cast<int>(p->m_iShowPosInFullList);
  iEnd = static_cast<int>(p->m_iShowPosInFullList + p->m_iShowCountInFullList);
  return true;
}

// An existing main node is emptied and reused, so pointers to it stay valid, and bReused tells the
// caller so. An overlay is refused with null when there is no main node, no merch, or the merch
// already has a node, the main one included.
T_MerchNodeUserData* CIoViewChart::AddMerchNodeData(CMerch* pMerch, bool bMain, bool& bReused) {
  bReused = false;
  T_MerchNodeUserData* pMain = GetMainNode();
  if (bMain) {
    if (pMain) {
      pMain->m_pUpdateShowDataListener = this;
      pMain->m_aKLinesFull.RemoveAll();
      pMain->ClearCompare();
      pMain->m_aKLinesShow.RemoveAll();
      if (pMain->m_pKLinesShow) pMain->m_pKLinesShow->RemoveAll();
      // The reused node takes its merch from m_pMerchXml, which therefore has to be set before
      // this call.
      pMain->m_pMerchNode = m_pMerchXml;
      ClearIndexNodes(pMain);
      bReused = true;
      return pMain;
    }
    auto* p = new T_MerchNodeUserData(pMerch);
    p->m_bMainMerch = 1;
    p->m_pUpdateShowDataListener = this;
    m_MerchParamArray.Add(p);
    return p;
  }
  if (!pMain || !pMerch) return nullptr;
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
    if (m_MerchParamArray[i] && m_MerchParamArray[i]->m_pMerchNode == pMerch) return nullptr;
  auto* p = new T_MerchNodeUserData(pMerch);
  p->m_bMainMerch = 0;
  // An overlay takes over the main node's intervals so that its bars cover the same periods.
  p->m_eTimeIntervalFull = pMain->m_eTimeIntervalFull;
  p->m_eTimeIntervalCompare = pMain->m_eTimeIntervalCompare;
  p->m_iTimeUserMultipleDays = pMain->m_iTimeUserMultipleDays;
  p->m_iTimeUserMultipleMinutes = pMain->m_iTimeUserMultipleMinutes;
  m_MerchParamArray.Add(p);
  return p;
}

// Takes a node apart in dependency order: the curves drawing its sequences go first, then its
// array slot, then its indicators and the node itself. Freeing the node earlier would leave curves
// pointing at its sequences. An index out of range or an empty slot gives false.
bool CIoViewChart::RemoveMerchNode(int iIndex) {
  if (iIndex < 0 || iIndex >= m_MerchParamArray.GetSize() || !m_MerchParamArray[iIndex]) return false;
  T_MerchNodeUserData* p = m_MerchParamArray[iIndex];
  p->m_aKLinesFull.RemoveAll();
  p->ClearCompare();
  p->m_aKLinesShow.RemoveAll();
  // every curve of the chart that draws the node's sequences goes
  std::vector<CNodeSequence*> seqs;
  if (p->m_pKLinesShow) seqs.push_back(p->m_pKLinesShow);
  for (INT_PTR i = 0; i < p->aIndexs.GetSize(); ++i)
    if (T_IndexParam* x = p->aIndexs[i])
      for (INT_PTR k = 0; k < x->aIndexLines.GetSize(); ++k)
        if (x->aIndexLines[k] && x->aIndexLines[k]->m_pNodes) seqs.push_back(x->aIndexLines[k]->m_pNodes);
  ForEachChartRegion([&](CChartRegion* r) {
    // Counting down keeps the remaining indexes valid when a curve is removed.
    for (int i = r->GetCurveNum() - 1; i >= 0; --i) {
      CChartCurve* c = r->GetCurve(i);
      for (CNodeSequence* s : seqs)
        if (c->GetNodes() == s) {
          // The picked curve is forgotten before its removal, so m_pCurvePick does not keep
          // pointing at it.
          if (m_pCurvePick == c) m_pCurvePick = nullptr;
          r->RemoveCurve(c);
          break;
        }
    }
  });
  for (CNodeSequence* s : seqs) s->DumpAttatchedCurves();
  // The array holds pointers, so p remains usable until the delete below.
  m_MerchParamArray.RemoveAt(iIndex);
  if (m_pRegionMain) m_pRegionMain->CheckParticularBtnState(p->m_pMerchNode, false);
  for (INT_PTR i = 0; i < p->aIndexs.GetSize(); ++i) {
    T_IndexParam* x = p->aIndexs[i];
    // The formula allocation is identified by fields of x, so it has to be released before x is
    // deleted. If the library does not exist there is nothing to release from.
    if (x && x->pContent)
      if (CFormulaLib* lib = CFormulaLib::Existing()) lib->RemoveAlloc(x->iKind, x->pContent);
    delete x;
  }
  p->aIndexs.RemoveAll();
  delete p;
  return true;
}

// An overlaid merch is recorded twice, in the attend list and as a node, and both entries are
// removed here. The list is changed in a copy and set back as a whole. The main node is never
// removed, even when its merch is passed.
void CIoViewChart::RemoveCompareMerch(CMerch* pMerch) {
  if (!pMerch) return;
  const int a = FindAttendMerchIndex(pMerch);
  if (a >= 0) {
    CArray<CSmartAttendMerch, CSmartAttendMerch&> list;
    list.Copy(GetAttendMerchs());
    list.RemoveAt(a);
    SetAttendMerchs(list);
  }
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (p && !p->IsMainNode() && p->m_pMerchNode == pMerch) {
      RemoveMerchNode(static_cast<int>(i));
      if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
      if (m_hWnd) Invalidate();
      break;
    }
  }
}

void CIoViewChart::ClearCompareMerchs() {
  ClearAttendMerchs();
  if (m_pMerchXml) {
    CSmartAttendMerch a;
    a.m_pMerch = m_pMerchXml;
    a.m_uiDataKinds = static_cast<DWORD>(m_iAttendKinds);
    a.m_uiAttendParam = 1;
    AddAttendMerch(a);
  }
  // bounded by the node count: each pass removes one overlaid node
  for (INT_PTR guard = m_MerchParamArray.GetSize(); guard >= 0; --guard) {
    T_MerchNodeUserData* pOverlay = nullptr;
    INT_PTR at = -1;
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize() && !pOverlay; ++i)
      if (m_MerchParamArray[i] && !m_MerchParamArray[i]->IsMainNode()) pOverlay = m_MerchParamArray[at = i];
    if (!pOverlay) break;
    // RemoveCompareMerch ignores a null merch, so a node without one has to be removed by its
    // index.
    if (pOverlay->m_pMerchNode)
      RemoveCompareMerch(pOverlay->m_pMerchNode);
    else
      RemoveMerchNode(static_cast<int>(at));
  }
}

// Removes the overlay that a curve belongs to, for the whole group if there is a frame link and
// otherwise in this chart alone. Slot 0 is skipped, so a curve of the node there gives false.
bool CIoViewChart::RemoveOverlayCurve(CChartCurve* pCurve) {
  if (!m_pCenterManager || !m_pRegionMain || !pCurve || !pCurve->GetNodes()) return false;
  T_MerchNodeUserData* pNode = pCurve->GetNodes()->GetUserData();
  if (!pNode) return false;
  for (INT_PTR i = 1; i < m_MerchParamArray.GetSize(); ++i) {
    if (m_MerchParamArray[i] != pNode) continue;
    // The merch is read first because the calls below can delete pNode.
    CMerch* pMerch = pNode->m_pMerchNode;
    if (m_pCurvePick == pCurve) m_pCurvePick = nullptr;
    pCurve->GetChartRegion().RemoveCurve(pCurve);
    if (CChartFrameLink* link = CChartFrameLink::Get())
      link->RemoveGroupOverlayMerch(this, pMerch);
    else
      RemoveCompareMerch(pMerch);
    return true;
  }
  return false;
}

void CIoViewChart::UpdateLatestPrice(CMerch* pMerch) {
  if (!pMerch || !pMerch->m_pRealtimePrice) return;
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
    if (m_MerchParamArray[i] && m_MerchParamArray[i]->m_pMerchNode == pMerch) {
      m_fPrevClose = pMerch->m_pRealtimePrice->m_fPricePrevClose;
      // Only a price strictly above the previous close counts as a rise; an equal one gives 0.
      m_iRiseFlag = pMerch->m_pRealtimePrice->m_fPriceNew > m_fPrevClose ? 1 : 0;
    }
}

// Rebuilds the pending list from the present overlays and starts a 50 ms timer. Setting the same
// timer again restarts it, so a burst of calls ends in one batch. Without a window the list is
// filled but no timer runs.
void CIoViewChart::ScheduleSubMerchUpdate() {
  m_aPendingOverlays.clear();
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
    if (m_MerchParamArray[i] && !m_MerchParamArray[i]->IsMainNode())
      m_aPendingOverlays.push_back(m_MerchParamArray[i]->m_pMerchNode);
  if (!m_aPendingOverlays.empty() && m_hWnd) SetTimer(kTimerSubMerchs, 50, nullptr);
}

void CIoViewChart::ProcessSubMerchUpdates() {
  // The loop runs over a copy, so a change to the pending list during an update cannot disturb it.
  // The list is cleared afterwards, which also drops entries added meanwhile. The chart is redrawn
  // once for the whole batch.
  const std::vector<CMerch*> copy = m_aPendingOverlays;
  for (CMerch* m : copy) OnVDataMerchKLineUpdate(m, 0);
  m_aPendingOverlays.clear();
  if (!copy.empty() && m_pRegionMain) {
    m_pRegionMain->SetDrawFlag(kDrawAll);
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
}

// Does the same refresh without the delay. The pending list is empty afterwards, so a further
// ProcessSubMerchUpdates call does nothing.
void CIoViewChart::UpdateSubMerchsNow() {
  m_aPendingOverlays.clear();
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
    if (m_MerchParamArray[i] && !m_MerchParamArray[i]->IsMainNode())
      m_aPendingOverlays.push_back(m_MerchParamArray[i]->m_pMerchNode);
  ProcessSubMerchUpdates();
}

// Drops all pending entries of a merch and returns how many there were. It runs from the back so
// that erasing does not shift entries still to be checked: removing A from A, B, A leaves B and
// returns 2.
int CIoViewChart::RemovePendingSubMerch(CMerch* pMerch) {
  int n = 0;
  for (size_t i = m_aPendingOverlays.size(); i-- > 0;)
    if (m_aPendingOverlays[i] == pMerch) {
      m_aPendingOverlays.erase(m_aPendingOverlays.begin() + static_cast<long>(i));
      ++n;
    }
  return n;
}

// The result is false only when the user declines to switch off; a request for the state already
// set gives true. Switching on also gives true when no index could be overlaid.
bool CIoViewChart::SetAutoOverlayIndex(bool bOn, bool bAsk) {
  if (bOn && !m_bAutoAddExpCmp) {
    m_bAutoAddExpCmp = 1;
    if (m_MerchParamArray.GetSize() > 1) RemoveAllSubMerchs();
    CMerch* idx = m_pMerchXml ? GetMarketIndexMerch(m_pMerchXml) : nullptr;
    // If the chart already shows the market index itself, nothing is overlaid, but the mode stays
    // on.
    if (idx && idx != m_pMerchXml && AddSubMerch(idx, false, true) && m_pRegionMain) {
      m_pRegionMain->SetDrawFlag(kDrawAll);
      if (m_hWnd) Invalidate();
    }
    return true;
  }
  if (!bOn && m_bAutoAddExpCmp) {
    // The question comes before any change, so a refusal leaves the flag and the overlays as they
    // were.
    if (bAsk) {
      CLanguage& lg = CLanguage::GetInistance();
      if (LgMessageBox(lg.TranslateText(u"IoViewChart_5120_0", u"是否取消自动叠加大盘？"),
                       lg.TranslateText(u"IoViewChart_5120_1", u"提示"), 0x24) != IDYES)
        return false;
    }
    m_bAutoAddExpCmp = 0;
    RemoveAllSubMerchs();
    return true;
  }
  return true;
}
