// The chart's indicators: attaching one to a region, formula changes, the
// actions on a selected curve, curves deleted and moved, reference lines,
// the region key, the curve menu and title buttons, and the name helpers.
#include <algorithm>

#include "BlockManager.h"
#include "ChartCurve.h"
#include "ChartDrawer.h"
#include "ChartIndexDialogs.h"
#include "ChartRegion.h"
#include "FloatFormat.h"
#include "FormulaLib.h"
#include "IndexContentXml.h"
#include "IndexParam.h"
#include "IoViewChart.h"
#include "Language.h"
#include "MemDCEx.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "NewMenu.h"
#include "NodeSequence.h"
#include "RegionViewParam.h"

namespace {

constexpr uint32_t kRegionFlagNoIndex = 0x800;
constexpr uint32_t kCurveDependent = 0x1;
constexpr uint32_t kCurveOverlayMerch = 4096;
constexpr uint32_t kCurveTitle = 0x2000;
constexpr uint32_t kMovedCurveFlags = 0x20280;
constexpr DWORD kMainChartFormula = 0x100000;

CChartCurve* FirstCurveOf(CNodeSequence* pNodes, CChartRegion* pHint = nullptr);

}  // namespace

// Builds the curves of one indicator over the main node's range, whichever node the indicator
// belongs to. The indicator must already have its region; without one nothing is built and 0 is
// returned.
int CIoViewChart::RecreateIndexCurves(T_IndexParam* pParam, T_MerchNodeUserData* pNode) {
  if (!pParam || !pNode || !pParam->pRegion) return 0;
  int b = 0, e = 0;
  GetMainNodeRange(b, e);
  const int built = CreateIndexCurves(this, dynamic_cast<CChartRegionViewParam*>(m_pRegionViewData), pParam->pRegion,
                                      pNode, pParam, b, e);
  // the new curves join the value ranges (a drawn chart does not measure them again by itself)
  CalcYRange(false);
  return built;
}

// Asking twice for the same name in the same region returns the existing block. A new one belongs
// to the main node's aIndexs and lives until RemoveIndexParam deletes it; the returned pointer
// must not be deleted by the caller. Null means no main node, no chart region or no formula of
// that name.
T_IndexParam* CIoViewChart::AddIndexToRegion(CRegion* pRegion, const CString& StrName, long lMainIndex) {
  T_MerchNodeUserData* pNode = GetMainNode();
  auto* pChart = dynamic_cast<CChartRegion*>(pRegion);
  if (!pNode || !pChart) return nullptr;
  for (INT_PTR i = 0; i < pNode->aIndexs.GetSize(); ++i) {
    T_IndexParam* p = pNode->aIndexs[i];
    if (p && p->pRegion == pChart && p->GetName() == StrName) return p;
  }
  CFormulaLib* lib = CFormulaLib::instance();
  if (!lib) return nullptr;
  auto* pParam = new T_IndexParam;
  pParam->pRegion = pChart;
  pParam->SetName(StrName);
  pParam->pContent = lib->AllocContent(pParam->iKind, StrName);
  if (!pParam->pContent) {
    delete pParam;
    return nullptr;
  }
  // A missing right does not stop the indicator from being added; it is recorded in dwRight before
  // the curves are built.
  if (!CheckIndexRight(StrName, 1)) pParam->dwRight = 0;
  pParam->bMainIndex = lMainIndex ? TRUE : FALSE;
  pNode->aIndexs.Add(pParam);
  // The end is one past the last shown entry: position 300 with 120 shown gives 300 to 420. Both
  // are set before RecreateIndexCurves runs.
  pParam->lShowBegin = pNode->m_iShowPosInFullList;
  pParam->lShowEnd = pNode->m_iShowPosInFullList + pNode->m_iShowCountInFullList;
  if (pChart->CheckFlag(kRegionFlagNoIndex)) pChart->RemoveFlag(kRegionFlagNoIndex);
  RecreateIndexCurves(pParam, pNode);
  DelayRedraw();
  return pParam;
}

// The kinds match what the curve actions send: 0 keeps the indicator's own content and computes
// again, 1 and 2 (parameters and text) fetch the content afresh, 3 removes the indicator.
void CIoViewChart::OnFormulaChanged(int iKind, const CString& StrName) {
  switch (iKind) {
    case 0: RecomputeIndex(StrName); break;
    case 1:
    case 2: ReloadIndexContent(StrName); break;
    case 3: RemoveIndexByName(StrName); break;
    default: break;
  }
}

void CIoViewChart::RecomputeIndex(const CString& StrName) {
  if (m_MerchParamArray.GetSize() == 0) return;
  for (INT_PTR n = 0; n < m_MerchParamArray.GetSize(); ++n) {
    T_MerchNodeUserData* node = m_MerchParamArray[n];
    if (!node) continue;
    for (INT_PTR i = 0; i < node->aIndexs.GetSize(); ++i)
      if (T_IndexParam* p = node->aIndexs[i]; p && p->GetName() == StrName) RecreateIndexCurves(p, node);
  }
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) Invalidate();
}

void CIoViewChart::ReloadIndexContent(const CString& StrName) {
  if (m_MerchParamArray.GetSize() == 0) return;
  CFormulaLib* lib = CFormulaLib::instance();
  for (INT_PTR n = 0; n < m_MerchParamArray.GetSize(); ++n) {
    T_MerchNodeUserData* node = m_MerchParamArray[n];
    if (!node) continue;
    for (INT_PTR i = 0; i < node->aIndexs.GetSize(); ++i) {
      T_IndexParam* p = node->aIndexs[i];
      if (!p || p->GetName() != StrName) continue;
      if (lib) {
        // The old content goes back under the iKind it was allocated with before a fresh one is
        // taken from the library. Without a library the old content stays and the curves are
        // simply rebuilt.
        if (p->pContent) lib->RemoveAlloc(p->iKind, p->pContent);
        p->pContent = lib->AllocContent(p->iKind, StrName);
      }
      RecreateIndexCurves(p, node);
    }
  }
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) Invalidate();
}

void CIoViewChart::RemoveIndexByName(const CString& StrName) {
  // every block of that name goes, one at a time (each search starts afresh)
  for (int guard = 0; guard < 10000; ++guard) {
    T_IndexParam* p = FindIndexParamByName(StrName);
    if (!p) break;
    CArray<CChartCurve*> curves;
    GetIndexCurves(p, curves);
    for (INT_PTR i = 0; i < curves.GetSize(); ++i) curves[i]->GetChartRegion().RemoveCurve(curves[i]);
    // A failed removal ends the loop, since the next search would find the same block again.
    if (!RemoveIndexParam(p)) break;
  }
  DelayRedraw();
}

T_IndexParam* CIoViewChart::FindIndexParamByName(const CString& StrName) {
  for (INT_PTR n = 0; n < m_MerchParamArray.GetSize(); ++n)
    if (T_MerchNodeUserData* node = m_MerchParamArray[n])
      for (INT_PTR i = 0; i < node->aIndexs.GetSize(); ++i)
        if (node->aIndexs[i] && node->aIndexs[i]->GetName() == StrName) return node->aIndexs[i];
  return nullptr;
}

// The block is sought by address, so it is not read before it has been found in a node's list. Its
// curves must go before the delete, as GetIndexCurves reads the lines of the block. After true the
// pointer is dead, and a caller must have saved whatever it still needs.
bool CIoViewChart::RemoveIndexParam(T_IndexParam* pParam) {
  if (!pParam) return false;
  for (INT_PTR n = 0; n < m_MerchParamArray.GetSize(); ++n) {
    T_MerchNodeUserData* node = m_MerchParamArray[n];
    if (!node) continue;
    for (INT_PTR i = 0; i < node->aIndexs.GetSize(); ++i) {
      if (node->aIndexs[i] != pParam) continue;
      node->aIndexs.RemoveAt(i);
      // curves still drawing its lines go with it
      CArray<CChartCurve*> curves;
      GetIndexCurves(pParam, curves);
      for (INT_PTR k = 0; k < curves.GetSize(); ++k) {
        if (m_pCurvePick == curves[k]) m_pCurvePick = nullptr;
        curves[k]->GetChartRegion().RemoveCurve(curves[k]);
      }
      if (pParam->pContent)
        if (CFormulaLib* lib = CFormulaLib::Existing()) lib->RemoveAlloc(pParam->iKind, pParam->pContent);
      delete pParam;
      return true;
    }
  }
  return false;
}

// Empties the computed values but keeps blocks, lines and curves, so the indicators stay attached
// and can be filled again.
void CIoViewChart::ClearIndexNodes(T_MerchNodeUserData* pNode) {
  if (!pNode) return;
  for (INT_PTR i = 0; i < pNode->aIndexs.GetSize(); ++i)
    if (T_IndexParam* p = pNode->aIndexs[i])
      for (INT_PTR k = 0; k < p->aIndexLines.GetSize(); ++k)
        if (CIndexNodeList* l = p->aIndexLines[k]; l && l->m_pNodes) l->m_pNodes->RemoveAll();
}

// A curve and its indicator line are tied by sharing one node sequence, and that pointer is what
// is compared. A curve that draws something else, such as K-lines or an overlaid merch, gives
// null; ppNode is null then too.
T_IndexParam* CIoViewChart::FindIndexParamOfCurve(CChartCurve* pCurve, T_MerchNodeUserData** ppNode) {
  if (ppNode) *ppNode = nullptr;
  if (!pCurve || !pCurve->GetNodes()) return nullptr;
  CNodeSequence* seq = pCurve->GetNodes();
  for (INT_PTR n = 0; n < m_MerchParamArray.GetSize(); ++n) {
    T_MerchNodeUserData* node = m_MerchParamArray[n];
    if (!node) continue;
    for (INT_PTR i = 0; i < node->aIndexs.GetSize(); ++i) {
      T_IndexParam* p = node->aIndexs[i];
      if (!p) continue;
      for (INT_PTR k = 0; k < p->aIndexLines.GetSize(); ++k)
        if (p->aIndexLines[k] && p->aIndexLines[k]->m_pNodes == seq) {
          if (ppNode) *ppNode = node;
          return p;
        }
    }
  }
  return nullptr;
}

namespace {

// The first curve of the chart drawing a sequence; the line's own curve
// record is taken first, else the regions of the nest are searched.
CChartCurve* FirstCurveOf(CNodeSequence* pNodes, CChartRegion* pHint) {
  // The search covers the hint region alone and gives null without one. Callers that want the
  // whole chart have to go through the regions themselves, as GetIndexCurves does.
  if (!pNodes) return nullptr;
  if (pHint)
    for (int i = 0; i < pHint->GetCurveNum(); ++i)
      if (pHint->GetCurve(i)->GetNodes() == pNodes) return pHint->GetCurve(i);
  return nullptr;
}

}  // namespace

// Gives at most one curve per line. Lines without a curve are left out, so a position in aCurves
// need not be the position of the line.
void CIoViewChart::GetIndexCurves(T_IndexParam* pParam, CArray<CChartCurve*>& aCurves) {
  aCurves.RemoveAll();
  if (!pParam) return;
  // the curves of the chart's regions that draw the lines' sequences, in line order
  std::vector<CChartRegion*> regions;
  ForEachChartRegion([&](CChartRegion* r) { regions.push_back(r); });
  for (INT_PTR k = 0; k < pParam->aIndexLines.GetSize(); ++k) {
    CIndexNodeList* l = pParam->aIndexLines[k];
    if (!l || !l->m_pNodes) continue;
    // the indicator's own region first (it may lie outside the lists)
    CChartCurve* found = FirstCurveOf(l->m_pNodes, pParam->pRegion);
    for (size_t r = 0; !found && r < regions.size(); ++r) found = FirstCurveOf(l->m_pNodes, regions[r]);
    if (found) aCurves.Add(found);
  }
}

// Deleting one line of an indicator deletes the whole indicator. Curves of no indicator are told
// apart by their flags: an overlaid merch goes through RemoveOverlayCurve, the dependent curve of
// the main region is refused, and others are simply removed from their region.
bool CIoViewChart::DeleteCurve(CChartCurve* pCurve) {
  if (!pCurve) return false;
  T_MerchNodeUserData* pNode = nullptr;
  T_IndexParam* pParam = FindIndexParamOfCurve(pCurve, &pNode);
  // Taken now, because the region is needed after the curve has been removed. The main flag below
  // is read early for the same reason: RemoveIndexParam deletes the block.
  CChartRegion* pRegion = &pCurve->GetChartRegion();
  if (!pParam) {
    if (pCurve->CheckFlag(kCurveOverlayMerch)) return RemoveOverlayCurve(pCurve);
    if (pCurve->CheckFlag(kCurveDependent) && pRegion == m_pRegionMain) return false;
    if (m_pCurvePick == pCurve) m_pCurvePick = nullptr;
    return pRegion->RemoveCurve(pCurve);
  }
  const bool bWasMain = pParam->bMainIndex != 0;
  CArray<CChartCurve*> curves;
  GetIndexCurves(pParam, curves);
  for (INT_PTR i = 0; i < curves.GetSize(); ++i) {
    if (m_pCurvePick == curves[i]) m_pCurvePick = nullptr;
    curves[i]->GetChartRegion().RemoveCurve(curves[i]);
  }
  RemoveIndexParam(pParam);
  T_MerchNodeUserData* pMain = GetMainNode();
  // If the main indicator went and the region still has a dependent curve, the first other
  // indicator of that region whose first line is drawn there takes over the main mark, and its
  // curve gets the dependent flag.
  if (bWasMain && pMain && pRegion->GetDependentCurve()) {
    for (INT_PTR i = 0; i < pMain->aIndexs.GetSize(); ++i) {
      T_IndexParam* p = pMain->aIndexs[i];
      if (!p || p->pRegion != pRegion || p->bMainIndex || p->aIndexLines.GetSize() == 0 || !p->aIndexLines[0]) continue;
      CChartCurve* first = FirstCurveOf(p->aIndexLines[0]->m_pNodes, pRegion);
      if (!first) continue;
      p->bMainIndex = TRUE;
      first->AddFlag(kCurveDependent);
      break;
    }
  }
  return true;
}

int CIoViewChart::DeleteRegionCurves(CChartRegion* pRegion) {
  if (!pRegion) return 0;
  // bounded: each pass removes the first curve (DeleteCurve, or directly when
  // it refuses), so the region's curve count bounds the passes
  const int iLimit = pRegion->GetCurveNum() + 1;
  int passes = 0;
  while (pRegion->GetCurveNum() > 0 && passes < iLimit) {
    ++passes;
    CChartCurve* c = pRegion->GetCurve(0);
    const int before = pRegion->GetCurveNum();
    if (!DeleteCurve(c) || pRegion->GetCurveNum() >= before) {
      // refused (an overlaid merch's curve without its node, the main
      // curve): the curve goes directly so that the loop goes on
      if (pRegion->GetCurveNum() > 0 && pRegion->GetCurve(0) == c) {
        if (m_pCurvePick == c) m_pCurvePick = nullptr;
        pRegion->RemoveCurve(c);
      }
    }
  }
  return passes;
}

// Builds a new curve in the target region for each line that is drawn elsewhere, then drops the
// old ones. The values are not computed again, as the new curves take over the same node
// sequences. Call CalcYRange or a redraw separately; neither happens here.
void CIoViewChart::MoveIndexToRegion(CChartCurve* pCurve, CChartRegion* pRegion) {
  if (!pCurve || !pRegion) return;
  T_IndexParam* pParam = FindIndexParamOfCurve(pCurve);
  if (!pParam) return;
  const CString StrGroupTitle = pCurve->GetGroupTitle();
  pParam->pRegion = pRegion;
  std::vector<CChartCurve*> old;
  for (INT_PTR i = 0; i < pParam->aIndexLines.GetSize(); ++i) {
    CIndexNodeList* l = pParam->aIndexLines[i];
    if (!l || !l->m_pNodes) continue;
    CChartCurve* pOld = nullptr;
    ForEachChartRegion([&](CChartRegion* r) {
      if (!pOld && r != pRegion) pOld = FirstCurveOf(l->m_pNodes, r);
    });
    // A line that has no curve outside the target is left alone, so a move to the region the
    // indicator is already in creates no second set.
    if (!pOld) continue;
    uint32_t flags = kMovedCurveFlags;
    if (i == 0) flags |= kCurveTitle;
    // Asked before the curve is created, so in an empty region the first moved curve alone becomes
    // dependent; the second already finds one curve there.
    if (pRegion->GetCurveNum() == 0) flags |= kCurveDependent;
    CChartCurve* pNew = pRegion->CreateCurve(flags);
    pNew->SetGroupTitle(StrGroupTitle);
    pNew->SetTitle(pOld->GetTitle());
    // the old curve's drawer goes to the new one (same style and colours)
    if (auto* d = dynamic_cast<CIndexDrawer*>(pOld->GetDrawer()))
      pNew->AttatchDrawer(new CIndexDrawer(d->GetIoView(), d->GetDrawStyle(), d->GetDrawStyleEx(), d->GetParam1(),
                                           d->GetParam2(), d->GetBarStyle()));
    else if (CChartDrawer* cd = pOld->GetDrawer())
      pNew->AttatchDrawer(new CChartDrawer(cd->GetIoView(), cd->GetDrawStyle()));
    // The sequence stays with the line and is shared with the new curve. The old curves are
    // collected and removed after the loop, because titles and drawers are still read from them
    // here.
    pNew->AttatchNodes(l->m_pNodes);
    l->m_pCurve = pNew;
    old.push_back(pOld);
  }
  for (CChartCurve* c : old) {
    if (m_pCurvePick == c) m_pCurvePick = nullptr;
    c->GetChartRegion().RemoveCurve(c);
  }
}

void CIoViewChart::DrawRegionReferLines(CMemDCEx* pDC, CChartRegion* pRegion) {
  if (!pDC || !pRegion) return;
  for (INT_PTR n = 0; n < m_MerchParamArray.GetSize(); ++n)
    if (T_MerchNodeUserData* node = m_MerchParamArray[n])
      for (INT_PTR i = 0; i < node->aIndexs.GetSize(); ++i)
        if (T_IndexParam* p = node->aIndexs[i]; p && p->pRegion == pRegion)
          DrawIndexReferLines(pDC, pRegion, p->pContent);
}

void CIoViewChart::DrawIndexReferLines(CMemDCEx* pDC, CChartRegion* pRegion, CFormularContent* pContent) {
  if (!pDC || !pRegion || !pContent || !m_pRegionMain) return;
  const int n = std::min<int>(pContent->m_iLineNum, KMaxFormularLines);
  if (n < 1) return;
  CChartCurve* dep = pRegion->GetDependentCurve();
  if (!dep) return;
  const int left = m_pRegionMain->GetRectRegion().left, right = m_pRegionMain->GetRectRegion().right;
  for (int i = 0; i < n; ++i) {
    int y = 0;
    // The price is converted on the scale of the region's dependent curve, first to the region and
    // then to the window. A line that cannot be placed is skipped and the others are still drawn.
    if (!dep->PriceYToRegionY(pContent->m_aLines[i], y)) continue;
    y = pRegion->RegionYToClient(y);
    pDC->_DrawDotLine(CPoint(left, y), CPoint(right, y), RGB(255, 255, 255), 4);
  }
}

void CIoViewChart::UpdateIndexValuesAtCursor() {
  CPoint pt;
  ::GetCursorPos(&pt);
  if (m_hWnd) ScreenToClient(&pt);
  // the titles follow the cross, wherever the mouse is
  if (m_pRegionMain && m_pRegionMain->IsActiveCross()) pt = m_pRegionMain->GetPtCross();
  if (m_pRegionMain) m_pRegionMain->DrawIndexValueByMouseMove(pt.x, pt.y, false);
  for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
    if (m_SubRegions[i].m_pSubRegionMain)
      m_SubRegions[i].m_pSubRegionMain->DrawIndexValueByMouseMove(pt.x, pt.y, false);
}

// Builds a text from indicator, merch and period. For code ABC, market 1, kind 2, interval 3, days
// 1 and minutes 5 the main region gives MainABCMarketId1Type2Interval3MultiDays1MultiMinutes5.
// Another region has the name of its dependent curve's indicator in place of Main; without one the
// key is the text null and the result false.
bool CIoViewChart::GetRegionKey(CString& StrKey, CChartRegion* pRegion) {
  T_MerchNodeUserData* pMain = GetMainNode();
  if (!pMain) {
    StrKey = u"null";
    return false;
  }
  CString suffix;
  suffix.Format(u"MarketId%dType%ldInterval%dMultiDays%dMultiMinutes%d", m_iMarketIdXml, long(m_eChartKind),
                int(pMain->m_eTimeIntervalFull), int(pMain->m_iTimeUserMultipleDays),
                int(pMain->m_iTimeUserMultipleMinutes));
  if (pRegion == m_pRegionMain) {
    StrKey = CString(u"Main") + m_StrMerchCodeXml + suffix;
    return true;
  }
  CChartCurve* dep = pRegion ? pRegion->GetDependentCurve() : nullptr;
  T_IndexParam* p = dep ? FindIndexParamOfCurve(dep) : nullptr;
  if (!p) {
    StrKey = u"null";
    return false;
  }
  StrKey = p->GetName() + m_StrMerchCodeXml + suffix;
  return true;
}

void CIoViewChart::BuildIndexCurveMenu(CNewMenu& Menu) {
  CLanguage& lg = CLanguage::GetInistance();
  // The four ids are the ones OnChartCommand handles; a change on one side needs the same change
  // on the other.
  Menu.AppendODMenu(lg.TranslateText(u"IoViewChart_5122_0", u"编辑指标公式"), MF_STRING, 32786);
  Menu.AppendODMenu(lg.TranslateText(u"IoViewChart_5123_0", u"指标用法注释"), MF_STRING, 32813);
  Menu.AppendODMenu(lg.TranslateText(u"IoViewChart_5124_0", u"调整指标参数"), MF_STRING, 32814);
  Menu.AppendODMenu(lg.TranslateText(u"IoViewChart_5125_0", u"删除当前指标"), MF_STRING, 32784);
}

void CIoViewChart::ShowIndexCurveMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y) {
  if (!m_pRegionMain || !pCurve) return;
  m_pRegionPick = pRegion;
  // the library opens the menu for the curve it picked (its selection)
  if (m_pCurvePick != pCurve && !dynamic_cast<CIndexDrawer*>(pCurve->GetDrawer())) return;
  m_pCurvePick = pCurve;
  HideAllTips();
  CPoint pt(x, y);
  ClientToScreen(&pt);
  CNewMenu menu;
  if (!menu.CreatePopupMenu()) return;
  BuildIndexCurveMenu(menu);
  // The chart is the owner, so the choice comes back as a command message through OnCommand and
  // not as a return value. Region and curve pick therefore have to stay set after this method
  // ends.
  menu.TrackPopupMenu(TPM_VERTICAL, pt.x, pt.y, this);
  menu.DestroyMenu();
}

void CIoViewChart::OnRegionIndexButton(CChartRegion* pRegion, CChartCurve* pCurve, int iButtonId) {
  if (!m_pRegionMain || !pCurve) return;
  // Both picks are set before the dispatch, because the help and parameter actions take no
  // argument and read m_pCurvePick.
  m_pRegionPick = pRegion;
  m_pCurvePick = pCurve;
  switch (iButtonId) {
    case 8888: ShowIndexHelp(); break;
    case 8889: AdjustCurveIndexParams(); break;
    case 8890:
    case 8891: OnStrategyButton(iButtonId); break;
    case 8893:
    case 8894:
    case 8895:
    case 8896: OnStrategyButtonEx(iButtonId); break;
    default: break;
  }
}

// ---- actions on the selected curve ----

namespace {

// The formula of a name in the stores, user first; the store it lives in.
CFormularContent* FindInStores(const CString& StrName, CIndexContentXml** ppStore) {
  if (ppStore) *ppStore = nullptr;
  CFormulaLib* lib = CFormulaLib::instance();
  if (!lib) return nullptr;
  // The order gives a modified formula precedence over the system one of the same name. The result
  // belongs to its store and must not be deleted.
  for (CIndexContentXml* s : {lib->GetUserIndex(), lib->GetModifyIndex(), lib->GetSysIndex()}) {
    if (!s) continue;
    if (T_IndexMapPtr* e = s->Get(StrName); e && e->m_pContent) {
      if (ppStore) *ppStore = s;
      return e->m_pContent;
    }
  }
  return nullptr;
}

}  // namespace

void CIoViewChart::EditCurveFormula() {
  T_IndexParam* p = m_pCurvePick ? FindIndexParamOfCurve(m_pCurvePick) : nullptr;
  if (!p) return;
  const CString StrName = p->GetName();
  CIndexContentXml* pStore = nullptr;
  CFormularContent* pFormula = FindInStores(StrName, &pStore);
  CFormulaLib* lib = CFormulaLib::instance();
  if (!pFormula || !lib) return;
  // The dialog works on a copy, so a cancelled edit leaves the stored formula untouched.
  CFormularContent edited;
  edited.Assign(*pFormula);
  bool bText = false, bParams = false;
  if (!CChartIndexDialogs::EditFormula(edited, pFormula->m_bSystem != 0, bText, bParams)) return;
  if (pStore == lib->GetUserIndex() || pStore == lib->GetModifyIndex()) {
    pFormula->Assign(edited);
    pStore->Modify(pFormula);
  } else if (CIndexContentXml* second = lib->GetModifyIndex()) {
    CString StrGroup, StrSub;
    if (lib->GetSysIndex()) lib->GetSysIndex()->GetGroup(StrName, StrGroup, StrSub);
    // A system formula is not overwritten. The edited copy goes to the modify store under the same
    // group, where FindInStores meets it before the system entry.
    edited.m_bModify = TRUE;
    second->Add(StrGroup, StrSub, &edited);
  }
  CChartFrameLink* link = CChartFrameLink::Get();
  if (!link) return;
  // A text change is reported as 2 even if parameters changed too; 1 stands for parameters alone.
  // An edit that changed neither sends nothing.
  if (bText)
    link->NotifyFormulaChanged(2, StrName);
  else if (bParams)
    link->NotifyFormulaChanged(1, StrName);
}

void CIoViewChart::AdjustCurveIndexParams() {
  T_IndexParam* p = m_pCurvePick ? FindIndexParamOfCurve(m_pCurvePick) : nullptr;
  if (!p || !p->pContent) return;
  CFormularContent* pFormula = FindInStores(p->GetName(), nullptr);
  if (!pFormula) return;
  // The dialog gets the stored formula and the indicator's own content. Result 1 is sent as kind
  // 0, which computes again with the content in use; result 2 as kind 1, which discards that
  // content and loads the stored formula.
  const int r = CChartIndexDialogs::AdjustParams(*pFormula, *p->pContent);
  CChartFrameLink* link = CChartFrameLink::Get();
  if (!link) return;
  if (r == 1)
    link->NotifyFormulaChanged(0, p->pContent->m_StrName);
  else if (r == 2)
    link->NotifyFormulaChanged(1, pFormula->m_StrName);
}

void CIoViewChart::ShowIndexHelp() {
  if (!m_pCurvePick) return;
  T_IndexParam* p = FindIndexParamOfCurve(m_pCurvePick);
  CFormularContent* pContent = p ? p->pContent : nullptr;
  // A curve of no indicator falls back to the main indicator: the last main-chart one on the main
  // node, then GetMainIndexContent. With neither there is nothing to explain.
  if (!p) {
    if (T_MerchNodeUserData* pMain = GetMainNode())
      for (INT_PTR i = pMain->aIndexs.GetSize() - 1; i >= 0 && !pContent; --i) {
        T_IndexParam* x = pMain->aIndexs[i];
        if (x && x->bMainIndex && x->pContent && (x->pContent->m_dwFlag & kMainChartFormula)) pContent = x->pContent;
      }
    if (!pContent) pContent = GetMainIndexContent();
    if (!pContent) return;
  }
  CLanguage& lg = CLanguage::GetInistance();
  CString StrText = pContent->m_StrExplain;
  if (StrText.IsEmpty()) StrText = lg.TranslateText(u"IoViewChart_2778_0", u"未找到帮助文字.");
  CString StrCaption;
  StrCaption.Format(lg.TranslateText(u"IoViewChart_2778_1", u"指标说明-%s"), pContent->m_StrName.GetString());
  LgMessageBox(StrText, StrCaption, MB_OK);
}

CString CIoViewChart::FormatValueText(float fValue, bool bDashForZero, bool bLimit) {
  T_MerchNodeUserData* pMain = GetMainNode();
  const int dec = pMain && pMain->m_pMerchNode ? pMain->m_pMerchNode->m_iSaveDec : 0;
  if (bLimit) {
    CString s;
    Float2StringLimitMaxLength(s, fValue, dec, GetValueTextMaxLength(0), TRUE, TRUE, bDashForZero ? 1 : 0, 0);
    return s;
  }
  return Float2String(fValue, dec, 0, bDashForZero ? 1 : 0, 0);
}

int CIoViewChart::AddMerchToUserBlock(const CString& StrBlockName) {
  return CUserBlockManager::Instance()->AddMerchToUserBlock(m_pMerchXml, StrBlockName, 1, true, true);
}

// Leaves exactly one bar for each bar of the main series, so that both can be read by the same
// index. With main times 1, 2, 3 and a series of 1, 3, 4 the result is bar 1, a blank for 2 and
// bar 3; bar 4 is dropped. Both series must be in ascending time order, since j does not go back.
void CIoViewChart::AlignKLinesToMain(CArray<CKLine>& aSeries, bool bCopyOnly) {
  T_MerchNodeUserData* pMain = GetMainNode();
  if (!pMain) return;
  const CArray<CKLine>& main = pMain->m_aKLinesCompare.GetSize() ? pMain->m_aKLinesCompare : pMain->m_aKLinesFull;
  // A blank keeps the time and the other fields of the main bar and carries -1 in the two price
  // fields set here, which marks the gap.
  auto blank = [](CKLine k) {
    k.m_fPriceClose = -1.f;  // the second and third price fields
    k.m_fPriceAvg = -1.f;
    return k;
  };
  if (bCopyOnly) {
    aSeries.RemoveAll();
    for (INT_PTR i = 0; i < main.GetSize(); ++i) aSeries.Add(blank(main[i]));
    return;
  }
  CArray<CKLine> out;
  INT_PTR j = 0;
  for (INT_PTR i = 0; i < main.GetSize(); ++i) {
    while (j < aSeries.GetSize() && aSeries[j].m_TimeCurrent < main[i].m_TimeCurrent) ++j;
    if (j < aSeries.GetSize() && aSeries[j].m_TimeCurrent == main[i].m_TimeCurrent)
      out.Add(aSeries[j]);
    else
      out.Add(blank(main[i]));
  }
  aSeries.Copy(out);
}

// ---- name helpers ----

void CIoViewChart::GetRegionIndexNames(CRegion* pRegion, CStringArray& aNames) {
  // Names are appended to what the caller passes in and are not checked for repeats, so an
  // indicator attached under two merchs appears twice.
  for (INT_PTR n = 0; n < m_MerchParamArray.GetSize(); ++n)
    if (T_MerchNodeUserData* node = m_MerchParamArray[n])
      for (INT_PTR i = 0; i < node->aIndexs.GetSize(); ++i)
        if (node->aIndexs[i] && node->aIndexs[i]->pRegion == pRegion) aNames.Add(node->aIndexs[i]->GetName());
}

void CIoViewChart::ExcludeNames(CStringArray& aNames, const CStringArray& aDrop) {
  CStringArray keep;
  for (INT_PTR i = 0; i < aNames.GetSize(); ++i)
    if (!ContainsName(aNames[i], aDrop)) keep.Add(aNames[i]);
  aNames.Copy(keep);
}

// The comparison respects case, unlike SortNames, so MA and ma are different names here.
bool CIoViewChart::ContainsName(const CString& StrName, const CStringArray& aNames) {
  for (INT_PTR i = 0; i < aNames.GetSize(); ++i)
    if (aNames[i] == StrName) return true;
  return false;
}

// Walking backwards, a removal shifts later entries alone, so the positions still to come stay
// right. From A, VOL, B, V2 with VOL and V2 as volume names the result is A, B, V2, VOL and
// iFirstVol = 4 - 2 = 2: the volume names end up in reverse order. iFirstVol is -1 when there are
// none.
void CIoViewChart::MoveVolIndexesToEnd(CStringArray& aNames, int& iFirstVol) {
  iFirstVol = -1;
  CStringArray vol;
  if (CFormulaLib* lib = CFormulaLib::instance()) lib->GetVolIndexNames(vol);
  int moved = 0;
  const INT_PTR n = aNames.GetSize();
  // each entry is looked at once: the walk covers the original entries only
  for (INT_PTR i = n - 1; i >= 0; --i) {
    if (!ContainsName(aNames[i], vol)) continue;
    const CString s = aNames[i];
    aNames.RemoveAt(i);
    aNames.Add(s);
    ++moved;
  }
  if (moved > 0) iFirstVol = static_cast<int>(aNames.GetSize()) - moved;
}

// A selection sort that ignores case. Names differing in case alone count as equal, and the swaps
// may change their order.
void CIoViewChart::SortNames(CStringArray& aNames) {
  const INT_PTR n = aNames.GetSize();
  for (INT_PTR i = 0; i < n; ++i) {
    INT_PTR best = i;
    for (INT_PTR j = i + 1; j < n; ++j)
      if (aNames[j].CompareNoCase(aNames[best]) < 0) best = j;
    if (best != i) {
      const CString t = aNames[i];
      aNames[i] = aNames[best];
      aNames[best] = t;
    }
  }
}
