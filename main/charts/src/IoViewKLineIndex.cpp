// The K-line view's indicators: adding, replacing, overlaying and removing
// them, the sub-region default, the four hints (colour formula, trading
// system, expert trade, trading signals), the indicator menus and the title
// buttons that open them.
#include <algorithm>
#include <utility>

#include "AbsCenterManager.h"
#include "BalloonMsg.h"
#include "ChartCurve.h"
#include "ChartDrawer.h"
#include "ChartRegion.h"
#include "ExpertTrade.h"
#include "FileSystem.h"
#include "FinanceData.h"
#include "FormulaLib.h"
#include "FormularContent.h"
#include "IndexCurves.h"
#include "IndexParam.h"
#include "IoViewKLine.h"
#include "SysConfig.h"
#include "IoViewShare.h"
#include "Language.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "NewMenu.h"
#include "NodeSequence.h"
#include "PluginFuncRight.h"
#include "StringHelper.h"

namespace {

// These bits are tested in a formula's m_dwFlag to tell main-chart from sub-region indicators, and
// are ORed with a period flag when CFormulaLib is asked for allowed names.
constexpr DWORD kMainFormula = 0x100000;
constexpr DWORD kSubFormula = 0x200000;
// Menu command ids carry a list position: the id less its range's first value is the index into
// m_aMenuNames (from 34020) or m_aAllowNames (from 34221). The common range has to end below the
// signal id 34424, so it has room for 203 entries.
constexpr UINT kAllMenuFirst = 34020;
constexpr UINT kCommonMenuFirst = 34221;
constexpr UINT kSignalId = 34424;
constexpr UINT kExpertFirst = 34426;
constexpr const char16_t* kSaneName = u"Vanto指标";
// A list entry with this text stands for a separator line, not an indicator. The builder and the
// command handler both compare against this constant, so the spelling matters only in that they
// share it.
constexpr const char16_t* kSeparator = u"Seperator";

bool ContainsDrawKLine(const CString& StrName) {
  // The search runs on an upper-cased copy, so the match ignores case and the caller's name stays
  // as it was.
  CString s = StrName;
  s.MakeUpper();
  return s.Find(u"DRAWKLINE") >= 0;
}

}  // namespace

// ---- helpers ----

int CIoViewKLine::StockTypeOfView() {
  // The result is 0 without a merch, 1 for report type 3 and 2 for the others. 1 and 2 line up
  // with the m_byteIndexStockType values that FitsMerch tests.
  if (!m_pMerchXml) return 0;
  return GetMerchReportType(m_pMerchXml) == 3 ? 1 : 2;
}

// Counts on the main node, not on overlaid merches. An empty name matches every indicator and a
// null region counts them wherever they are; bOtherRegions turns the region test round. So (MACD,
// main region, true) counts the MACDs outside the main region.
int CIoViewKLine::CountIndexes(const CString& StrName, CRegion* pRegion, bool bOtherRegions) {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p) return 0;
  int n = 0;
  for (INT_PTR i = 0; i < p->aIndexs.GetSize(); ++i) {
    T_IndexParam* x = p->aIndexs[i];
    if (!x || (!StrName.IsEmpty() && x->GetName() != StrName)) continue;
    const bool inRegion = pRegion && x->pRegion == pRegion;
    if (!pRegion || (bOtherRegions ? !inRegion : inRegion)) ++n;
  }
  return n;
}

// Takes one indicator's curves out of their regions, then removes its parameter entry. Callers
// walk aIndexs from the end, so a removal does not shift the entries still to be visited.
void CIoViewKLine::RemoveOneIndex(T_IndexParam* pParam) {
  CArray<CChartCurve*> curves;
  GetIndexCurves(pParam, curves);
  for (INT_PTR k = 0; k < curves.GetSize(); ++k) {
    // The picked curve is forgotten before it leaves its region, or m_pCurvePick would go on
    // naming a curve that is no longer shown.
    if (m_pCurvePick == curves[k]) m_pCurvePick = nullptr;
    curves[k]->GetChartRegion().RemoveCurve(curves[k]);
  }
  RemoveIndexParam(pParam);
}

// The layout is adjusted even without a window. bFull repaints before returning through
// RDW_UPDATENOW; otherwise Invalidate leaves the painting to the next paint message.
void CIoViewKLine::RedrawAfterIndexChange(bool bFull) {
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  AdjustRegionLayout(true);
  if (!m_hWnd) return;
  if (bFull)
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  else
    Invalidate();
}

// Looks through the main node's aIndexs in whatever region they sit. A colour formula, trading
// system or expert trade is held in its own member, so it is not found here.
bool CIoViewKLine::IsIndexShown(const CString& StrName) {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p) return false;
  for (INT_PTR i = 0; i < p->aIndexs.GetSize(); ++i)
    if (p->aIndexs[i] && p->aIndexs[i]->GetName() == StrName) return true;
  return false;
}

// ---- placing indicators ----

bool CIoViewKLine::AddIndex(const CString& StrName, bool bReplaceMain, bool bFollowMerch, int iPrompt) {
  // Taken before anything is cleared or the merch is switched. It later keeps a main-chart
  // indicator that was already shown from going to ChangeMainChartIndex, which would toggle it.
  const bool bShown = IsIndexShown(StrName);
  if (!m_pRegionMain || !GetMainNode()) return false;
  CFormularContent* f = FindFormula(StrName);
  if (!f || !CheckIndexRight(StrName, iPrompt)) return false;

  // Picks a merch the formula can be used on. Type 1 needs an index, so a view showing a stock or
  // nothing goes to 000001 on market 0; type 2 needs a non-index, so a view showing an index or
  // nothing goes to 600000 on market 1. With no merch and another type, 600000 is taken as well.
  if ((!m_pMerchXml || bFollowMerch) && m_pCenterManager) {
    const bool index = m_pMerchXml && GetMerchReportType(m_pMerchXml) == 3;
    CString code;
    int market = -1;
    if (f->m_byteIndexStockType == 1) {
      if (!index) code = u"000001", market = 0;
    } else if (f->m_byteIndexStockType == 2) {
      if (!m_pMerchXml || index) code = u"600000", market = 1;
    } else if (!m_pMerchXml) {
      code = u"600000", market = 1;
    }
    // market is still -1 when the shown merch already suits the formula, and then the linked group
    // is left alone.
    if (market >= 0) {
      CMerch* pFound = nullptr;
      m_pCenterManager->GetMerchManager().FindMerch(code, market, pFound);
      if (pFound)
        if (CChartFrameLink* link = CChartFrameLink::Get()) link->ChangeGroupMerch(this, pFound);
    }
  }

  // what was there before decides whether anything was added
  const int before = CountIndexes(StrName, nullptr, false);
  bool added = false;
  // Colour formulas and trading systems do not enter aIndexs, so counting cannot tell whether they
  // were added; for these two branches the member pointer is looked at instead.
  if (f->m_eFormularType == EFTClrKLine) {
    if (bReplaceMain) {
      ClearRegionIndexes(m_pRegionMain, true, false);
    } else {
      // Without a full replacement, main-region indicators with DRAWKLINE in their name still give
      // way to the colour formula. The main-formula branch below does the reverse and drops the
      // colour formula for such a name.
      for (INT_PTR n = m_MerchParamArray.GetSize() - 1; n >= 0; --n)
        if (T_MerchNodeUserData* node = m_MerchParamArray[n])
          for (INT_PTR i = node->aIndexs.GetSize() - 1; i >= 0; --i)
            if (T_IndexParam* x = node->aIndexs[i];
                x && x->pRegion == m_pRegionMain && ContainsDrawKLine(x->GetName()))
              RemoveOneIndex(x);
    }
    SetColorFormulaByName(StrName);
    added = m_pColorFormula != nullptr;
  } else if (f->m_eFormularType == EFTTradeChose) {
    if (bReplaceMain) ClearRegionIndexes(m_pRegionMain, true, false);
    // SetTradeSystem clears the previous system itself, so no separate clearing is needed when
    // bReplaceMain is false.
    SetTradeSystem(f);
    added = m_pTradeFormula != nullptr;
  } else if (f->m_dwFlag & kMainFormula) {
    if (bReplaceMain) {
      ClearRegionIndexes(m_pRegionMain, true, false);
    } else if (ContainsDrawKLine(StrName)) {
      m_pExpertTrade.reset();
      ClearColorFormula();
    }
    if (!bShown) ChangeMainChartIndex(StrName);
    added = CountIndexes(StrName, nullptr, false) > before;
  } else if (f->m_dwFlag & kSubFormula) {
    // one shown in a sub-region already stays there and that region is picked (typed again, MACD
    // turned the picked VOL region into a second MACD)
    int shownAt = -1;
    for (int i = 0; i < GetSubRegionCount() && shownAt < 0; ++i)
      if (CountIndexes(StrName, m_SubRegions[i].m_pSubRegionMain, false) > 0) shownAt = i;
    // With VOL in sub-region 0 and MACD in 1, asking for MACD while 0 is picked moves the pick to
    // 1 and returns false, because nothing was added.
    if (shownAt >= 0) {
      m_iPickSubRegion = shownAt;
      return false;
    }
    // Duplicates are allowed here since the loop above has already dealt with a shown one. A
    // picked index outside the present sub-regions makes AddSubRegionIndex open a new region.
    AddSubRegionIndex(StrName, true, m_iPickSubRegion);
    added = CountIndexes(StrName, nullptr, false) > before;
  }
  return added;
}

// Makes the named formula the main chart's indicator in place of the main indicators and hints
// there, or works as a toggle when it is already there.
void CIoViewKLine::ChangeMainChartIndex(const CString& StrName) {
  if (!m_pRegionMain || !GetMainNode()) return;
  CFormularContent* f = FindFormula(StrName);
  if (!f || !(f->m_dwFlag & kMainFormula)) return;
  // Has to be read before the clearing on the next line, after which the count no longer tells
  // whether the name was shown.
  const bool there = CountIndexes(StrName, m_pRegionMain, false) > 0;
  ClearRegionIndexes(m_pRegionMain, true, false);
  // choosing the shown main-chart indicator again removes it
  if (there) return;
  // The signals display and the trend drawing share the main chart with this indicator, so both
  // are switched off before the new name is recorded.
  m_bShowSaneIndex = false;
  m_bDrawTrendIndex = 0;
  m_StrMainIndexName = StrName;
  if (AddIndexToRegion(m_pRegionMain, StrName, 1)) RedrawAfterIndexChange(false);
}

// Puts a sub-region formula into the given sub-region or into a new one. With duplicates refused,
// an instance anywhere outside the main region is enough to stop it.
void CIoViewKLine::AddSubRegionIndex(const CString& StrName, bool bAllowDuplicate, int iSubRegion) {
  if (!m_pRegionMain || !GetMainNode()) return;
  CFormularContent* f = FindFormula(StrName);
  if (!f || !(f->m_dwFlag & kSubFormula)) return;
  if (!bAllowDuplicate && CountIndexes(StrName, m_pRegionMain, true) > 0) return;
  CChartRegion* target = nullptr;
  // An index out of range, such as -1 or 2 when there are two regions, asks for a new region. It
  // is appended, so the target is then the last entry of m_SubRegions.
  if (iSubRegion < 0 || iSubRegion >= GetSubRegionCount()) {
    if (!AddSubRegion(false, true) || GetSubRegionCount() == 0) return;
    target = m_SubRegions[GetSubRegionCount() - 1].m_pSubRegionMain;
  } else {
    target = m_SubRegions[iSubRegion].m_pSubRegionMain;
  }
  ReplaceRegionIndex(StrName, target);
}

// Swaps a region's main indicator for the named one. As on the main chart, naming one that is
// already there removes it and adds nothing, so callers that want it kept have to check first.
void CIoViewKLine::ReplaceRegionIndex(const CString& StrName, CRegion* pRegion) {
  auto* region = dynamic_cast<CChartRegion*>(pRegion);
  if (!m_pRegionMain || !GetMainNode() || !region) return;
  const bool there = CountIndexes(StrName, region, false) > 0;
  // The hints stay: bClearHints is false, and bAll false limits the removal to entries marked
  // bMainIndex.
  ClearRegionIndexes(region, false, false);
  if (there) return;
  if (AddIndexToRegion(region, StrName, 1)) {
    region->SetDrawFlag(kDrawAll);
    m_pRegionMain->SetDrawFlag(kDrawAll);
    AdjustRegionLayout(true);
  }
  if (T_MerchNodeUserData* p = GetMainNode(); p && HasMainForceWarning(p))
    UpdateMainMerchKLine(p, false);
  else
    m_aMainForceValues.RemoveAll();
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

bool CIoViewKLine::HasMainForceWarning(T_MerchNodeUserData* pNode) {
  // The path is relative, so the check depends on the process's current directory. Without that
  // entry on disk the warnings stay off even when a ZLMM indicator is shown.
  if (!pNode || !PathFileExists(u"ZLMM")) return false;
  for (INT_PTR i = 0; i < pNode->aIndexs.GetSize(); ++i)
    if (pNode->aIndexs[i] && pNode->aIndexs[i]->GetName() == u"ZLMM") return true;
  return false;
}

// Collects the bars at which ZLMM's MMS line drops below its MMM line and shows a balloon if the
// newest shown bar is one of them. It returns false just for a null node or an empty shown series;
// finding no crossing still returns true.
bool CIoViewKLine::CalcMainForceWarnings(T_MerchNodeUserData* pNode) {
  m_aMainForceValues.RemoveAll();
  if (!pNode || pNode->m_aKLinesShow.GetSize() == 0) return false;
  // The newest bar's time is compared with node ids further down, which relies on the indicator's
  // nodes carrying their bar's time as m_iID.
  const int64_t newest = pNode->m_aKLinesShow[pNode->m_aKLinesShow.GetSize() - 1].m_TimeCurrent.GetTime();
  T_IndexParam* zlmm = nullptr;
  for (INT_PTR i = 0; i < pNode->aIndexs.GetSize() && !zlmm; ++i)
    if (pNode->aIndexs[i] && pNode->aIndexs[i]->GetName() == u"ZLMM") zlmm = pNode->aIndexs[i];
  if (!zlmm || zlmm->aIndexLines.GetSize() == 0 || !zlmm->aIndexLines[0] || !zlmm->aIndexLines[0]->m_pNodes)
    return true;
  // The two lines are found by name, not by position, so the order of the formula's output lines
  // does not matter here.
  CNodeSequence *mms = nullptr, *mmm = nullptr;
  for (CIndexNodeList* l : zlmm->aIndexLines) {
    if (!l || !l->m_pNodes) continue;
    if (l->m_pNodes->GetName() == u"MMS") mms = l->m_pNodes;
    if (l->m_pNodes->GetName() == u"MMM") mmm = l->m_pNodes;
  }
  if (!mms || !mmm) return true;
  const CArray<CNodeData>& first = std::as_const(*zlmm->aIndexLines[0]->m_pNodes).GetNodes();
  const CArray<CNodeData>& s = std::as_const(*mms).GetNodes();
  const CArray<CNodeData>& m = std::as_const(*mmm).GetNodes();
  // The three lists are read with one index, so the shortest sets the limit. The loop starts at 1
  // because a crossing needs the bar before; fewer than two nodes give none.
  const INT_PTR n = std::min({first.GetSize(), s.GetSize(), m.GetSize()});
  auto valid = [](const CNodeData& d) { return !(d.m_iFlag & CHART_NODE_INVALID); };
  bool atNewest = false;
  for (INT_PTR j = 1; j < n; ++j) {
    // Both bars of the pair need valid values on both lines, so a crossing is not read into a
    // stretch the formula left undefined.
    if (!valid(s[j - 1]) || !valid(m[j - 1]) || !valid(s[j]) || !valid(m[j])) continue;
    // MMS 5 then 4 against MMM 4 then 5 counts: 5 >= 4, then 4 < 5. Touching before the drop
    // counts too, as with 4 then 3 against a steady 4; staying below does not count again.
    if (!(s[j - 1].m_fClose >= m[j - 1].m_fClose && s[j].m_fClose < m[j].m_fClose)) continue;
    m_aMainForceValues.Add(first[j].m_iID);
    if (int64_t(first[j].m_iID) == newest) atNewest = true;
  }
  // a rebuild that finds the same newest crossing again shows nothing
  if (!atNewest || (m_pMainForceMerch == pNode->m_pMerchNode && m_iMainForceBarTime == newest)) return true;
  // The merch and bar time are remembered before the window is checked, so a crossing found while
  // there is no window is not announced later for that same bar.
  m_pMainForceMerch = pNode->m_pMerchNode;
  m_iMainForceBarTime = newest;
  if (!m_hWnd || !m_pRegionMain) return true;
  // The balloon is placed by the main region's top left corner, turned into screen coordinates and
  // moved 3 pixels up and left.
  POINT pt = m_pRegionMain->GetRectRegion().TopLeft();
  ClientToScreen(&pt);
  pt.x -= 3;
  pt.y -= 3;
  CLanguage& lg = CLanguage::GetInistance();
  ++m_iMainForceBalloons;
  ShowBalloonMsg(lg.TranslateText(u"IoViewKLine_12321_0", u"主力买卖预警"),
                 lg.TranslateText(u"IoViewKLine_12321_1", u"金叉出现, 请注意!!!"), 2, &pt);
  return true;
}

// Removes a region's indicators from all merch nodes, overlaid ones included, and returns how many
// went. With bAll false, entries without bMainIndex stay. bClearHints has an effect for the main
// region alone.
int CIoViewKLine::ClearRegionIndexes(CRegion* pRegion, bool bClearHints, bool bAll) {
  if (!pRegion) return 0;
  int removed = 0;
  for (INT_PTR n = 0; n < m_MerchParamArray.GetSize(); ++n) {
    T_MerchNodeUserData* node = m_MerchParamArray[n];
    if (!node) continue;
    for (INT_PTR i = node->aIndexs.GetSize() - 1; i >= 0; --i) {
      T_IndexParam* x = node->aIndexs[i];
      if (!x || x->pRegion != pRegion || !(bAll || x->bMainIndex)) continue;
      RemoveOneIndex(x);
      ++removed;
    }
  }
  if (pRegion == m_pRegionMain) {
    m_bDrawTrendIndex = 0;
    // The main indicator name is emptied here just when the signals display was on, since
    // ShowSaneIndex had put its own name there.
    if (m_bShowSaneIndex) {
      m_bShowSaneIndex = false;
      m_StrMainIndexName.Empty();
    }
    if (bClearHints) {
      m_pExpertTrade.reset();
      ClearColorFormula();
      ClearTradeSystem();
    }
  }
  // Runs even when nothing was removed, because the hints or the signals display may have changed.
  // Callers can therefore return straight after clearing.
  RedrawAfterIndexChange(false);
  return removed;
}

void CIoViewKLine::ClearCurrentRegion() {
  // Overlaid indicators go as well as the main one, while colour formula, trading system and
  // expert trade are kept.
  if (m_pRegionPick) ClearRegionIndexes(m_pRegionPick, false, true);
}

// Removes the name wherever it is shown: in all nodes and regions, and among the three hints,
// which are compared by their own names. The sub-regions themselves remain, and a redraw is asked
// for once at the end if something matched.
void CIoViewKLine::DeleteIndexByName(const CString& StrName) {
  bool changed = false;
  for (INT_PTR n = 0; n < m_MerchParamArray.GetSize(); ++n)
    if (T_MerchNodeUserData* node = m_MerchParamArray[n])
      for (INT_PTR i = node->aIndexs.GetSize() - 1; i >= 0; --i)
        if (T_IndexParam* x = node->aIndexs[i]; x && x->GetName() == StrName) {
          RemoveOneIndex(x);
          changed = true;
        }
  if (m_pColorFormula && m_pColorFormula->m_StrName == StrName) {
    ClearColorFormula();
    changed = true;
  }
  if (m_pExpertTrade && CExpertTrade::GetTradeString(m_pExpertTrade->GetTradeType()) == StrName) {
    m_pExpertTrade.reset();
    changed = true;
  }
  if (m_pTradeFormula && m_pTradeFormula->m_StrName == StrName) {
    ClearTradeSystem();
    changed = true;
  }
  if (changed) DelayRedraw();
}

// Puts one indicator in another's place. If the old formula is unknown the new one is simply
// added; if the new one is unknown nothing changes. bKeepKind demands the same formula type and
// the same main or sub placing, and on a mismatch the old one is removed without a successor.
void CIoViewKLine::ChangeIndex(const CString& StrOld, const CString& StrNew, bool bReplaceMain, bool bFollowMerch,
                               bool bKeepKind) {
  CFormularContent* fOld = FindFormula(StrOld);
  if (!fOld) {
    AddIndex(StrNew, bReplaceMain, bFollowMerch, 0);
    return;
  }
  CFormularContent* fNew = FindFormula(StrNew);
  if (!fNew) return;
  if (bKeepKind && fOld->m_eFormularType != fNew->m_eFormularType) {
    DeleteIndexByName(StrOld);
    return;
  }
  // Without the right to the new indicator the old one still goes, so the chart does not keep
  // showing what was to be replaced.
  if (!CheckIndexRight(StrNew, 0)) {
    DeleteIndexByName(StrOld);
    return;
  }
  // These two kinds live in members outside aIndexs and are cleared here directly, before the new
  // formula is placed.
  if (fOld->m_eFormularType == EFTClrKLine) ClearColorFormula();
  if (fOld->m_eFormularType == EFTTradeChose) ClearTradeSystem();
  if (fNew->m_eFormularType == EFTClrKLine || fNew->m_eFormularType == EFTTradeChose) {
    AddIndex(StrNew, bReplaceMain, bFollowMerch, 0);
    return;
  }
  const bool oldMain = (fOld->m_dwFlag & kMainFormula) != 0, newMain = (fNew->m_dwFlag & kMainFormula) != 0;
  if (bKeepKind && oldMain != newMain) {
    DeleteIndexByName(StrOld);
    return;
  }
  if (newMain) {
    // The old one is deleted first so that AddIndex takes its snapshot of what is shown without
    // it.
    DeleteIndexByName(StrOld);
    AddIndex(StrNew, bReplaceMain, bFollowMerch, 0);
    return;
  }
  // The regions are gathered before anything is replaced, since ReplaceRegionIndex changes the
  // aIndexs arrays being walked. Each region is listed once: a second replacement with the same
  // name would toggle the new indicator off again.
  std::vector<CRegion*> regions;
  for (INT_PTR n = 0; n < m_MerchParamArray.GetSize(); ++n)
    if (T_MerchNodeUserData* node = m_MerchParamArray[n])
      for (INT_PTR i = 0; i < node->aIndexs.GetSize(); ++i)
        if (T_IndexParam* x = node->aIndexs[i]; x && x->GetName() == StrOld)
          if (std::find(regions.begin(), regions.end(), x->pRegion) == regions.end()) regions.push_back(x->pRegion);
  if (regions.empty()) {
    AddIndex(StrNew, bReplaceMain, bFollowMerch, 0);
    return;
  }
  for (CRegion* r : regions)
    if (r != m_pRegionMain) ReplaceRegionIndex(StrNew, r);
}

// Returns true when the overlay is refused. Indicators already on the main chart count whatever
// their name: with two a third may come, with three the message appears.
bool CIoViewKLine::RefuseFourthMainIndex() {
  if (CountIndexes(CString(), m_pRegionMain, false) < 3) return false;
  LgMessageBox(CLanguage::GetInistance().TranslateText(u"IoViewKLine_2813_0", u"最多叠加3个主图指标"), AfxGetAppName(),
               MB_ICONEXCLAMATION);
  return true;
}

// Adds an indicator beside those already on the main chart. The limit of three is not tested here;
// callers ask RefuseFourthMainIndex first. On an empty main chart the usual AddIndexToRegion path
// is enough.
bool CIoViewKLine::OverlayMainIndex(const CString& StrName) {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || !m_pRegionMain) return false;
  if (CountIndexes(CString(), m_pRegionMain, false) == 0) return AddIndexToRegion(m_pRegionMain, StrName, 1) != nullptr;
  CFormulaLib* lib = CFormulaLib::instance();
  if (!lib) return false;
  auto* x = new T_IndexParam;
  x->pRegion = m_pRegionMain;
  x->SetName(StrName);
  x->pContent = lib->AllocContent(x->iKind, StrName);
  // Until it is added to aIndexs the parameter belongs to this method, so it is deleted here when
  // no formula content could be allocated.
  if (!x->pContent) {
    delete x;
    return false;
  }
  // A missing right does not stop the overlay; the entry is added with dwRight set to 0.
  if (!CheckIndexRight(StrName, 0)) x->dwRight = 0;
  x->bMainIndex = TRUE;
  p->aIndexs.Add(x);
  // The shown window is set before the curves are built. The end is one past the last shown bar:
  // position 100 with 60 bars gives 100 to 160.
  x->lShowBegin = p->m_iShowPosInFullList;
  x->lShowEnd = p->m_iShowPosInFullList + p->m_iShowCountInFullList;
  RecreateIndexCurves(x, p);
  DelayRedraw();
  return true;
}

void CIoViewKLine::OverlayMainIndexByDialog() {
  // The limit is tested before the dialog opens, so the user is not asked for a choice that would
  // then be refused.
  if (!m_pRegionMain || !GetMainNode() || RefuseFourthMainIndex()) return;
  if (!s_pfnChooseFormula) return;
  CFormularContent* f = s_pfnChooseFormula(this, -1);
  if (!f || f->m_StrName.IsEmpty() || !CheckIndexRight(f->m_StrName, 1)) return;
  // An indicator already on the main chart is left as it is, unlike in ToggleMainOverlayIndex,
  // which would remove it.
  if (CountIndexes(f->m_StrName, m_pRegionMain, false) > 0) return;
  OverlayMainIndex(f->m_StrName);
}

// The result tells whether the indicator was added: false covers a removal as well as a refusal.
// Removal goes by name through all regions and needs no right.
bool CIoViewKLine::ToggleMainOverlayIndex(const CString& StrName) {
  if (!m_pRegionMain || StrName.IsEmpty()) return false;
  if (IsIndexShown(StrName)) {
    DeleteIndexByName(StrName);
    return false;
  }
  if (RefuseFourthMainIndex() || !CheckIndexRight(StrName, 1)) return false;
  return OverlayMainIndex(StrName);
}

void CIoViewKLine::ShowDefaultIndicators() {
  T_MerchNodeUserData* p = GetMainNode();
  // Works on a bare chart alone. One indicator or one sub-region is enough to leave the layout
  // untouched, so calling it again does not add a second set.
  if (!p || !m_pRegionMain || p->aIndexs.GetSize() > 0 || GetSubRegionCount() > 0) return;
  AddIndexToRegion(m_pRegionMain, u"MA", 1);
  for (const char16_t* name : {u"VOL", u"MACD"}) {
    if (!AddSubRegion(false, false) || GetSubRegionCount() == 0) break;
    // The region just added is the last one. It is still empty, so ReplaceRegionIndex places the
    // name instead of toggling it.
    ReplaceRegionIndex(name, m_SubRegions[GetSubRegionCount() - 1].m_pSubRegionMain);
  }
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  DelayRedraw();
}

int CIoViewKLine::AddSubRegionWithDefaultIndex() {
  // the indicator is found first: a refusal leaves no empty region behind
  T_MerchNodeUserData* p = GetMainNode();
  CFormulaLib* lib = CFormulaLib::instance();
  if (!p || !m_pMerchXml || !lib) return 0;
  // m_aAllowNames is shared with the index menus, whose command ids are positions in it. Filling
  // it here makes ids from an earlier common menu meaningless.
  m_aAllowNames.RemoveAll();
  lib->GetAllowNames(NodeIntervalToFlag(p->m_eTimeIntervalCompare) | kSubFormula, m_aAllowNames, StockTypeOfView());
  if (m_aAllowNames.GetSize() == 0) return 0;
  if (!AddSubRegion(false, true) || GetSubRegionCount() == 0) return 0;
  const int last = GetSubRegionCount() - 1;
  m_iPickSubRegion = last;
  // Copied before the exclusion, which may leave the list empty.
  const CString firstAllowed = m_aAllowNames[0];
  CStringArray used;
  for (INT_PTR i = 0; i < p->aIndexs.GetSize(); ++i)
    if (T_IndexParam* x = p->aIndexs[i]; x && x->pRegion != m_pRegionMain) used.Add(x->GetName());
  // The choice prefers MACD, then KDJ, then the first name left. With MACD shown below the chart,
  // KDJ is taken if allowed; when all allowed names are in use, the first allowed one is shown a
  // second time.
  ExcludeNames(m_aAllowNames, used);
  CString pick = firstAllowed;
  if (ContainsName(u"MACD", m_aAllowNames))
    pick = u"MACD";
  else if (ContainsName(u"KDJ", m_aAllowNames))
    pick = u"KDJ";
  else if (m_aAllowNames.GetSize() > 0)
    pick = m_aAllowNames[0];
  ReplaceRegionIndex(pick, m_SubRegions[last].m_pSubRegionMain);
  return 1;
}

// ---- the hints ----

void CIoViewKLine::SetColorFormulaByName(const CString& StrName) {
  // An unknown name or a formula of another type is ignored, and the current colour formula stays
  // in force.
  CFormulaLib* lib = CFormulaLib::instance();
  CFormularContent* f = lib ? lib->GetFomular(StrName) : nullptr;
  if (f && f->m_eFormularType == EFTClrKLine) SetColorFormula(f);
}

// Installs the colour formula and has the main series rebuilt with it. The view does not own the
// formula: the pointer is dropped on clearing, not deleted.
void CIoViewKLine::SetColorFormula(CFormularContent* pFormula) {
  if (m_pColorFormula) ClearColorFormula();
  m_pColorFormula = pFormula;
  if (CChartCurve* c = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr)
    if (c->GetDrawer()) c->GetDrawer()->SetColorFlag(pFormula != nullptr);
  // The member is set before this call because the rebuild computes m_pColorResult from it. The
  // update is forced since the bars have not changed, and an unforced one could return early
  // without evaluating the formula.
  if (T_MerchNodeUserData* p = GetMainNode(); p && pFormula) UpdateMainMerchKLine(p, true);
  DelayRedraw();
}

// The drawer's colour flag, the formula and its result are dropped together, so the bars are not
// coloured from a result whose formula is gone.
void CIoViewKLine::ClearColorFormula() {
  if (CChartCurve* c = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr)
    if (c->GetDrawer()) c->GetDrawer()->SetColorFlag(false);
  m_pColorFormula = nullptr;
  m_pColorResult.reset();
  DelayRedraw();
}

void CIoViewKLine::SetTradeSystem(CFormularContent* pFormula) {
  ClearTradeSystem();
  m_pTradeFormula = pFormula;
  if (T_MerchNodeUserData* p = GetMainNode(); p && pFormula) {
    // Forced for the same reason as with the colour formula: the rebuild fills m_pTradeResult, and
    // with unchanged bars it might otherwise be skipped.
    UpdateMainMerchKLine(p, true);
    if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
    if (m_hWnd) Invalidate();
  }
}

void CIoViewKLine::ClearTradeSystem() {
  m_pTradeFormula = nullptr;
  m_pTradeResult.reset();
  DelayRedraw();
}

// The signals display is not touched here; m_bShowSaneIndex keeps its value.
void CIoViewKLine::ClearAllHints() {
  m_pExpertTrade.reset();
  ClearColorFormula();
  ClearTradeSystem();
}

void CIoViewKLine::ChooseColorFormula() {
  if (!s_pfnChooseFormula || !m_pMerchXml) return;
  CFormularContent* f = s_pfnChooseFormula(this, EFTClrKLine);
  if (!f) return;
  const bool index = GetMerchReportType(m_pMerchXml) == 3;
  CLanguage& lg = CLanguage::GetInistance();
  // A formula meant for the other kind of merch is taken only after the user confirms. The shown
  // merch is kept either way, as AddIndex is called with bFollowMerch false.
  if (f->m_byteIndexStockType == 1 && !index &&
      LgPromptBox(lg.TranslateText(u"IoViewKLine_4859_0",
                                   u"你选定的指标为大盘专用指标，与当前的商品并不匹配！\r\n您确定要选择该指标吗？"),
                  MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  if (f->m_byteIndexStockType == 2 && index &&
      LgPromptBox(lg.TranslateText(u"IoViewKLine_4869_0",
                                   u"你选定的指标为个股专用指标，与当前的商品并不匹配！\r\n您确定要选择该指标吗？"),
                  MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  AddIndex(f->m_StrName, false, false, 1);
}

void CIoViewKLine::ChooseTradeSystem() {
  if (!s_pfnChooseFormula) return;
  if (CFormularContent* f = s_pfnChooseFormula(this, EFTTradeChose)) SetTradeSystem(f);
}

// Applies a remembered colour formula once a user name is known and the library has the formula.
// The pending name is emptied only after a match, so a call that comes too early leaves it for the
// next one.
void CIoViewKLine::ApplyPendingColorFormula() {
  if (!m_pCenterManager || m_pColorFormula || m_StrPendingColorFormula.IsEmpty()) return;
  if (m_pCenterManager->GetUserName().IsEmpty()) return;
  CFormulaLib* lib = CFormulaLib::instance();
  if (!lib) return;
  CFormularGroupMap groups;
  CFormularContent* found = nullptr;
  // The library is asked with two flag values in turn. The map is emptied between them, and the
  // second is not asked if the first gives a match.
  for (DWORD flags : {DWORD(0), DWORD(2)}) {
    groups.clear();
    lib->GetFomulars(EFTClrKLine, flags, groups);
    for (auto& [name, list] : groups)
      for (CFormularContent* f : list)
        if (!found && f && f->m_StrName == m_StrPendingColorFormula) found = f;
    if (found) break;
  }
  if (!found) return;
  SetColorFormula(found);
  m_StrPendingColorFormula.Empty();
}

void CIoViewKLine::ApplyIndexGroup(const CString& StrGroup) {
  if (StrGroup.IsEmpty() || !m_pRegionMain || !CheckIndexRight(StrGroup, 1)) return;
  AdjustRegionLayout(false);
  m_pRegionMain->NestSizeAll();
  std::vector<T_SysIndexGroupItem> items;
  if (CSysConfig* cfg = CSysConfig::Instance()) cfg->GetIndexGroup(StrGroup, items);
  // With sub-regions present the group is placed at once; without them its names are only stored
  // in m_aStoredIndexNames.
  const INT_PTR subs = m_SubRegions.GetSize();
  if (subs > 0) {
    CLanguage& lg = CLanguage::GetInistance();
    const CString sane = lg.ConvertTS(CString(kSaneName), true);
    // At most one item for each region, main included, is looked at: two sub-regions allow three
    // items.
    const size_t n = std::min(items.size(), static_cast<size_t>(subs + 1));
    for (size_t i = 0; i < n; ++i) {
      const T_SysIndexGroupItem& it = items[i];
      // Region 0 is the main chart and 1 to subs are the sub-regions, so item region 1 maps to
      // m_SubRegions[0]. Items outside that range are skipped.
      if (it.m_iRegion < 0 || it.m_iRegion > subs) continue;
      CRegion* region = it.m_iRegion == 0 ? static_cast<CRegion*>(m_pRegionMain)
                                          : static_cast<CRegion*>(m_SubRegions[it.m_iRegion - 1].m_pSubRegionMain);
      if (!region) continue;
      // The region is cleared before its item is placed. For the main region the order matters:
      // clearing switches off the signals display that ShowSaneIndex may switch on just below.
      ClearRegionIndexes(region, true, true);
      // Both names have gone through the same ConvertTS call, so the signals entry is recognised
      // whichever form the group uses. It has its own display and is not added as a formula.
      if (lg.ConvertTS(it.m_StrName, true) != sane)
        AddIndexToRegion(region, it.m_StrName, it.m_iRegionMainIndex);
      else
        ShowSaneIndex();
      SetIndexGroupName(StrGroup);
    }
    m_aStoredIndexNames.RemoveAll();
    m_aStoredIndexRegions.RemoveAll();
    m_aStoredRegionHeights.RemoveAll();
    m_aStoredRegionRatios.RemoveAll();
    m_aStoredMainIndexFlags.RemoveAll();
  } else {
    m_aStoredIndexNames.RemoveAll();
    for (const T_SysIndexGroupItem& it : items) m_aStoredIndexNames.Add(it.m_StrName);
  }
  // The buttons act as a group: the one captioned with this group's name is checked and the others
  // are unchecked.
  for (auto& [id, btn] : m_mapBottomBtn) btn.SetCheck(btn.GetCaption() == StrGroup ? TRUE : FALSE);
  // the group's indicators compute over the merch's bars again
  if (m_pMerchXml) OnVDataForceUpdate();
}

void CIoViewKLine::OnCurveRemovedOrMoved(CChartRegion* pSource, CChartCurve* pCurve, CChartRegion* pTarget) {
  if (!pCurve) return;
  // asked before the curve may go
  const bool dependent = pSource && pSource == m_pRegionMain && pSource->GetDependentCurve() == pCurve;
  // A null target means the curve was removed and not moved.
  if (pTarget)
    MoveIndexToRegion(pCurve, pTarget);
  else
    DeleteCurve(pCurve);
  // The colour formula works through the main region's dependent curve, whose drawer holds the
  // colour flag, so it is cleared when that curve leaves.
  if (dependent && m_pColorFormula) ClearColorFormula();
  if (m_pMerchXml) OnVDataMerchKLineUpdate(m_pMerchXml, 0);
}

// Turns the signals display on without removing indicators; callers clear the region first.
// Emptying m_aAllowNames also makes ids of an earlier common menu fall out of range.
void CIoViewKLine::ShowSaneIndex() {
  m_bShowSaneIndex = true;
  m_bDrawTrendIndex = 0;
  m_StrMainIndexName = kSaneName;
  DelayRedraw();
  m_aAllowNames.RemoveAll();
}

void CIoViewKLine::OnSignalCommand(UINT nId) {
  // The right is checked before the clearing, so a refusal leaves the picked region as it was.
  if (nId == kSignalId && !CPluginFuncRight::Instance().IsUserHasSaneIndexRight(1)) return;
  // Must come before ShowSaneIndex: clearing the main region resets m_bShowSaneIndex and would
  // undo it.
  ClearCurrentRegion();
  if (nId == kSignalId) ShowSaneIndex();
}

void CIoViewKLine::OnExpertTradeCommand(UINT nId) {
  T_MerchNodeUserData* p = GetMainNode();
  if (!m_pMerchXml || !p) return;
  // The trade type is the id's offset in its range: 34426 gives 0 and 34428 gives 2.
  const int type = static_cast<int>(nId) - static_cast<int>(kExpertFirst);
  if (!m_pExpertTrade) {
    float shares = 0.f;
    // Without finance data the share count passed on is 0.
    if (m_pMerchXml->m_pFinanceDataNew) shares = m_pMerchXml->m_pFinanceDataNew->GetCirculatingShares();
    m_pExpertTrade = std::make_unique<CExpertTrade>(type, shares);
    // A new object has seen no bars yet. The forced rebuild hands it the compared series, even
    // though that series has not changed.
    UpdateMainMerchKLine(p, true);
    DelayRedraw();
  } else if (m_pExpertTrade->GetTradeType() != type) {
    // An existing object is switched to the other type without rebuilding the series; choosing the
    // same type again does nothing.
    m_pExpertTrade->UpdateAll(type);
    DelayRedraw();
  }
}

// ---- the menus ----

void CIoViewKLine::GetAllowedIndexNames(CRegion* pRegion, CStringArray& aNames, bool bExcludeShown) {
  // Lists the main-chart names, then a separator and the sub-region names, for the current period
  // and merch type. The list is left empty if the region, merch, main node or library is missing.
  aNames.RemoveAll();
  T_MerchNodeUserData* p = GetMainNode();
  CFormulaLib* lib = CFormulaLib::instance();
  if (!pRegion || !p || !m_pMerchXml || !lib) return;
  const DWORD period = NodeIntervalToFlag(p->m_eTimeIntervalCompare);
  CStringArray subs;
  lib->GetAllowNames(period | kMainFormula, aNames, StockTypeOfView());
  lib->GetAllowNames(period | kSubFormula, subs, StockTypeOfView());
  if (bExcludeShown) {
    CStringArray shown;
    GetRegionIndexNames(pRegion, shown);
    // Just the main-chart half loses the names already shown in the region; sub-region names stay,
    // as AddIndex answers a shown one by picking its region.
    ExcludeNames(aNames, shown);
  }
  // The halves are sorted apart, before joining, so the separator keeps its place between them.
  SortNames(aNames);
  SortNames(subs);
  if (subs.GetSize() > 0) {
    aNames.Add(kSeparator);
    aNames.Append(subs);
  }
}

CString CIoViewKLine::GetSaneIndexMenuText() {
  CString s = CPluginFuncRight::Instance().GetSaneIndexShowName();
  return s.IsEmpty() ? CString(kSaneName) : s;
}

bool CIoViewKLine::FitsMerch(const CFormularContent* f) {
  if (!f) return false;
  // Without a merch the view counts as not showing an index, so formulas of type 1 are refused and
  // those of type 2 pass.
  const bool index = m_pMerchXml && GetMerchReportType(m_pMerchXml) == 3;
  if (f->m_byteIndexStockType == 1 && !index) return false;
  if (f->m_byteIndexStockType == 2 && index) return false;
  return true;
}

// Returns -1 when the menu cannot be built, otherwise the number of entries looked at. That
// includes separators and names then skipped, so it can exceed the number of items in the menu.
int CIoViewKLine::BuildCommonIndexMenu(CMenu* pMenu) {
  if (!pMenu || !GetMainNode() || !m_pMerchXml) return -1;
  GetAllowedIndexNames(m_pRegionPick, m_aAllowNames, true);
  int looked = 0;
  if (m_pRegionPick && m_pRegionPick == m_pRegionMain) {
    if (!m_bShowSaneIndex) {
      pMenu->AppendMenu(MF_STRING, kSignalId, GetSaneIndexMenuText());
      ++looked;
    }
    // A sub-region indicator chosen from the main chart's menu goes to the first sub-region, or to
    // a new one if there is none, since AddIndex places it by this index.
    m_iPickSubRegion = 0;
  }
  // the ids stay below the signal and expert ranges
  const INT_PTR n = std::min<INT_PTR>(m_aAllowNames.GetSize(), kMaxIndexMenuItems);
  for (INT_PTR k = 0; k < n; ++k) {
    ++looked;
    const CString& name = m_aAllowNames[k];
    if (name == kSeparator) {
      pMenu->AppendMenu(MF_SEPARATOR);
      continue;
    }
    CFormularContent* f = FindFormula(name);
    if (!f || !FitsMerch(f)) continue;
    // The id is built from the position in m_aAllowNames and not from the menu position, so
    // skipped names leave gaps: k = 3 gives 34224, which the command handler turns back into 3.
    // The list must stay unchanged until the command has arrived.
    pMenu->AppendMenu(MF_STRING, static_cast<UINT>(kCommonMenuFirst + k),
                      LgConvertTS(FormatMenuItemText(name, f->m_StrDesc, true)));
  }
  return looked;
}

// Returns how many listed names have a formula, counted before the FitsMerch test and without the
// signals entry. OnTitleButton turns to the common menu when this is below 1.
int CIoViewKLine::BuildKestrumIndexMenu(CMenu* pMenu) {
  CFormulaLib* lib = CFormulaLib::instance();
  if (!pMenu || !GetMainNode() || !m_pMerchXml || !lib) return -1;
  m_aAllowNames.RemoveAll();
  lib->GetKestrumSpecialIndexNames(m_aAllowNames);
  CStringArray shown;
  GetRegionIndexNames(m_pRegionMain, shown);
  ExcludeNames(m_aAllowNames, shown);
  if (m_pRegionPick && m_pRegionPick == m_pRegionMain && !m_bShowSaneIndex)
    pMenu->AppendMenu(MF_STRING, kSignalId, GetSaneIndexMenuText());
  int count = 0;
  const INT_PTR n = std::min<INT_PTR>(m_aAllowNames.GetSize(), kMaxIndexMenuItems);
  for (INT_PTR k = 0; k < n; ++k) {
    CFormularContent* f = FindFormula(m_aAllowNames[k]);
    if (!f) continue;
    ++count;
    if (!FitsMerch(f)) continue;
    pMenu->AppendMenu(MF_STRING, static_cast<UINT>(kCommonMenuFirst + k),
                      FormatMenuItemText(m_aAllowNames[k], f->m_StrDesc, true));
  }
  return count;
}

bool CIoViewKLine::BuildAllIndexMenu(CNewMenu* pMenu) {
  if (!pMenu || !m_pRegionPick || !CFormulaLib::instance()) return false;
  if (!BuildIndexMenu(pMenu)) return false;
  // the signals entry first, once the placeholder is gone
  if (m_pRegionPick == m_pRegionMain && !m_bShowSaneIndex)
    pMenu->InsertMenu(0, MF_BYPOSITION | MF_STRING, kSignalId, GetSaneIndexMenuText());
  return true;
}

void CIoViewKLine::OnAllIndexMenuCommand(UINT nId) {
  if (!m_pRegionPick) return;
  const INT_PTR k = static_cast<INT_PTR>(nId) - kAllMenuFirst;
  // The subtraction is signed, so an id below the range gives a negative position and is refused
  // here like one past the end.
  if (k < 0 || k >= m_aMenuNames.GetSize()) return;
  AddIndex(m_aMenuNames[k], false, false, 1);
}

void CIoViewKLine::OnCommonIndexMenuCommand(UINT nId) {
  const INT_PTR k = static_cast<INT_PTR>(nId) - kCommonMenuFirst;
  // The position refers to the list the last menu build left in m_aAllowNames. Separators occupy
  // positions too and are refused.
  if (k < 0 || k >= m_aAllowNames.GetSize() || m_aAllowNames[k] == kSeparator) return;
  AddIndex(m_aAllowNames[k], false, false, 1);
}

void CIoViewKLine::ShowIndexMenuAtCursor(CNewMenu& Menu) {
  CPoint pt;
  GetCursorPos(&pt);
  // An empty menu is not opened. The choice reaches this window as a command message holding just
  // the id, which is why the names are kept in members and not with the local menu.
  if (Menu.GetMenuItemCount() > 0) Menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
}

// Dispatches a title button by its code, cast to int because some codes are negative. The menu
// cases only offer choices; the command handlers carry them out.
LRESULT CIoViewKLine::OnTitleButton(WPARAM wParam, LPARAM) {
  if (m_MerchParamArray.GetSize() == 0) return 0;
  CLanguage& lg = CLanguage::GetInistance();
  switch (static_cast<int>(wParam)) {
    case 0: {
      m_pRegionPick = m_pRegionMain;
      CNewMenu menu;
      if (!menu.CreatePopupMenu()) break;
      // the region menu's 选择周期
      for (const auto& [id, text] : PeriodMenuItems())
        if (id == 0)
          menu.AppendMenu(MF_SEPARATOR);
        else
          menu.AppendODMenu(LgConvertTS(text), MF_STRING, id);
      // The current period is ticked by id: interval 9 is item 32799. This needs the period items'
      // ids to follow the interval values from 32790 on.
      if (T_MerchNodeUserData* p = GetMainNode())
        menu.CheckMenuItem(32790 + p->m_eTimeIntervalCompare, MF_BYCOMMAND | MF_CHECKED);
      ShowIndexMenuAtCursor(menu);
      break;
    }
    case 1: {
      // The menu builders and the later command work on m_pRegionPick, so the main region is
      // picked before the menu is built.
      m_pRegionPick = m_pRegionMain;
      m_aAllowNames.RemoveAll();
      CNewMenu menu;
      if (!menu.CreatePopupMenu()) break;
      if (BuildKestrumIndexMenu(&menu) < 1) {
        while (menu.GetMenuItemCount() > 0) menu.RemoveMenu(0, MF_BYPOSITION);
        // The menu was emptied first because the builder before may have added the signals entry,
        // which this one adds again. It also refills m_aAllowNames, so the ids match the new
        // items.
        BuildCommonIndexMenu(&menu);
      }
      if (menu.GetMenuItemCount() > 0)
        ShowIndexMenuAtCursor(menu);
      else
        LgMessageBox(lg.TranslateText(u"IoViewKLine_5027_0", u"当前无可用指标,请在指标公式中设置!"), AfxGetAppName(),
                     MB_ICONEXCLAMATION);
      break;
    }
    case -9: {
      // Unlike the two cases above, this one keeps the region already picked, and does nothing
      // when there is none.
      if (!m_pRegionPick) break;
      m_aAllowNames.RemoveAll();
      CNewMenu menu;
      if (!menu.CreatePopupMenu()) break;
      BuildCommonIndexMenu(&menu);
      ShowIndexMenuAtCursor(menu);
      break;
    }
    case -5: AddSubRegionWithDefaultIndex(); break;
    case -6:
      if (m_pRegionPick) DeletePickedSubRegion();
      break;
    default: break;
  }
  return 0;
}
