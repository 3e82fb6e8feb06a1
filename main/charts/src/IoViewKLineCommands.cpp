// The K-line view's commands: sub-regions and indicators, the candle style,
// the drawing tools (each behind the drawing right), overlays, the axis
// coordinate types, the interval statistics' bars and the display toggle.
#include <algorithm>

#include "ChartCurve.h"
#include "ChartIndexDialogs.h"
#include "ChartDrawer.h"
#include "AbsCenterManager.h"
#include "ChartRegion.h"
#include "DlgDownLoad.h"
#include "ViewFrameHost.h"
#include "IndexParam.h"
#include "Merch.h"
#include "MerchManager.h"
#include "PluginFuncRight.h"
#include "IoViewKLine.h"
#include "IoViewShare.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "NewMenu.h"
#include "NodeSequence.h"
#include "SelfDrawCurve.h"
#include "WebHooks.h"

// Commands for the K-line view arrive here by id. Blocks of consecutive ids become a number by
// subtracting the block's first id, and the single ids go through a switch. Nothing runs until the
// main region has a dependent curve with a drawer. The interval statistics copy bars into
// m_aIntervalBars before a range dialog opens, and later calls retake those same bars by time. The
// title buttons and the delete commands further down change indexes, overlays or sub-regions first
// and ask for the redraw last.
void CIoViewKLine::OnKLineCommand(UINT nId) {
  CChartCurve* dep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
  if (!dep || !dep->GetDrawer()) return;
  CLanguage& lg = CLanguage::GetInistance();
  // The whole id block goes to the period handler, which works out the period from the id itself.
  if (nId >= 32790 && nId <= 32803) {
    OnPeriodCommand(nId);
    return;
  }
  if (nId >= 33497 && nId <= 33526) {
    // every road to a drawing tool asks for the right
    if (!HasDrawLineRight(true)) return;
    if (nId == 33525) {
      CNewMenu menu;  // drawn in the skin's menu style
      BuildLineStyleMenu(menu);
      CPoint pt;
      ::GetCursorPos(&pt);
      // TPM_RETURNCMD makes the menu hand back the picked id instead of posting a command, so the
      // answer goes straight to ApplyLineStyle. A menu closed without a pick gives 0, which that
      // method ignores.
      const UINT answer = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_VERTICAL, pt.x, pt.y, this));
      menu.DestroyMenu();
      ApplyLineStyle(answer);
      return;
    }
    if (nId == 33526)
      ClearAllSelfDraws();
    else if (nId != 33525)
      m_pRegionMain->SetSelfDrawType(static_cast<int>(nId) - 33497, this);
    return;
  }
  if (nId == 46895) {
    // "投资日记": the investment diary over the frame
    if (auto show = GetWebHooks().pfnShowDiary) show(1, nullptr, nullptr);
    return;
  }
  if (nId >= 46055 && nId <= 46057) {
    // The three ids map to types 0 to 2, so 46056 sets type 1. The type is stored first and
    // applied after.
    SetAxisYType(static_cast<int>(nId) - 46055);
    ApplyAxisYType(0);
    return;
  }
  if (nId >= 32807 && nId <= 32811) {
    // Ids 32807 to 32811 become styles 0 to 4. Only the last two, 3 and 4, are also carried over
    // to the other price curves, so 32809 sets style 2 and leaves those curves alone.
    SetKlineDrawStyle(static_cast<int>(nId) - 32807);
    if (nId >= 32810) SyncPriceCurveStyles();
    m_pRegionMain->SetDrawFlag(kDrawAll);
    if (m_hWnd) Invalidate();
    return;
  }
  switch (nId) {
    case 32782: AddSubRegionWithDefaultIndex(); break;
    case 32783: DeletePickedSubRegion(); break;
    case 32788: ToggleDisplayFlag(); break;
    case 32815: ClearCurrentRegion(); break;
    case 32819: OverlayMainIndexByDialog(); break;
    case 46003: {
      // the automatic index overlay goes first (the user is asked)
      if (!SetAutoOverlayIndex(false, true)) break;
      std::vector<CMerch*> chosen;
      // Cancelling the dialog, an empty choice and a null first entry all end the command here.
      // Only the first chosen merch is overlaid, even if several were picked.
      if (!ChooseMerchsByDialog(chosen, 0, m_pMerchXml, this) || chosen.empty() || !chosen[0]) break;
      if (AddOverlayMerch(chosen[0], true, false, 1)) {
        RequestOverlayKLines(chosen[0]);
        DelayRedraw();
      }
      break;
    }
    case 46005:
      SetAutoOverlayIndex(false, false);
      RemoveAllSubMerchs();
      break;
    case 46053: {
      // the day under the cross cursor in the history trend
      T_MerchNodeUserData* p = GetMainNode();
      // The history trend needs a day bar, so other periods do nothing. A zero time in
      // m_KLineCross means that no bar has been stored by the cross cursor yet.
      if (!p || p->m_eTimeIntervalCompare != ENTIDay || m_KLineCross.m_TimeCurrent.GetTime() == 0) break;
      if (CViewFrameHost::ViewOpener open = CViewFrameHost::GetHistoryTrendOpener()) open(this);
      break;
    }
    case 46051: {
      // the shown bars and the close before them, for the interval statistics
      m_aIntervalBars.RemoveAll();
      int first = 0, end = 0;
      T_MerchNodeUserData* p = GetMainNode();
      if (p && GetMainNodeRange(first, end) && first < end && p->m_aKLinesCompare.GetSize() > 0) {
        // The range is half open: first is included, end is not. Cutting end to the list's size
        // keeps the copy inside the full list.
        end = std::min<int>(end, static_cast<int>(p->m_aKLinesCompare.GetSize()));
        for (int i = first; i < end; ++i) m_aIntervalBars.Add(p->m_aKLinesCompare[i]);
        // The close before the range is the base for its changes. With first = 5 it comes from bar
        // 4; with first = 0 there is no earlier bar, so bar 0's own close is used.
        m_fIntervalPrevClose = p->m_aKLinesCompare[first > 0 ? first - 1 : 0].m_fPriceClose;
        m_iIntervalFirst = first;
      }
      ++m_iIntervalDialogs;
      CChartIndexDialogs::OpenRangeDialog(this, 1);
      break;
    }
    case 46052: {
      const CString shortName = lg.TranslateText(u"IoViewKLine_2809_0", u"短线操盘");
      const CString midName = lg.TranslateText(u"IoViewKLine_2810_0", u"中线操盘");
      const CString caption = lg.TranslateText(u"IoViewKLine_2812_1", u"提示");
      // This statistic needs one of the two named indexes on the chart. The names are translated
      // first because the lookup goes by the index's displayed name.
      if (!IsIndexShown(shortName) && !IsIndexShown(midName)) {
        LgMessageBox(lg.TranslateText(u"IoViewKLine_2811_0", u"请先切换为短线操盘或中线操盘指标!"), caption, MB_OK);
        break;
      }
      // Only day bars are accepted, and this is tested before m_aIntervalBars is emptied, so a
      // refused command leaves the earlier interval intact.
      if (GetKLineInterval() != ENTIDay) {
        LgMessageBox(lg.TranslateText(u"IoViewKLine_2812_0", u"目前仅支持日线统计!"), caption, MB_OK);
        break;
      }
      m_aIntervalBars.RemoveAll();
      int first = 0, end = 0;
      T_MerchNodeUserData* p = GetMainNode();
      if (p && GetMainNodeRange(first, end) && first < end)
        for (int i = first; i < std::min<int>(end, static_cast<int>(p->m_aKLinesCompare.GetSize())); ++i)
          m_aIntervalBars.Add(p->m_aKLinesCompare[i]);
      m_iIntervalFirst = first;
      ++m_iIntervalDialogs;
      CChartIndexDialogs::OpenRangeDialog(this, 2);
      break;
    }
    default: break;  // the other routed ids do nothing here
  }
}

// Fills the popup with two groups, line style (63080 and 63081) and thickness (63082 to 63084).
// ApplyLineStyle decodes the same ids, so both methods must change together. The caller destroys
// the menu.
void CIoViewKLine::BuildLineStyleMenu(CMenu& Menu) {
  CLanguage& lg = CLanguage::GetInistance();
  Menu.CreatePopupMenu();
  Menu.AppendMenu(MF_STRING, 63080, lg.TranslateText(u"UserBlockManager_903_1", u"实线"));
  Menu.AppendMenu(MF_STRING, 63081, lg.TranslateText(u"UserBlockManager_903_2", u"虚线"));
  Menu.AppendMenu(MF_SEPARATOR);
  Menu.AppendMenu(MF_STRING, 63082, lg.TranslateText(u"UserBlockManager_903_3", u"正常"));
  Menu.AppendMenu(MF_STRING, 63083, lg.TranslateText(u"UserBlockManager_903_4", u"偏粗"));
  Menu.AppendMenu(MF_STRING, 63084, lg.TranslateText(u"UserBlockManager_903_5", u"粗线"));
  const int style = CSelfDrawCurve::s_siDefaultStyle, thick = CSelfDrawCurve::s_siDefaultThick;
  Menu.CheckMenuItem(style == 1 ? 63081 : 63080, MF_BYCOMMAND | MF_CHECKED);
  // Thickness 3 and 2 tick their own items and any other value ticks the normal one, so the group
  // always shows one choice.
  Menu.CheckMenuItem(thick == 3 ? 63084 : thick == 2 ? 63083 : 63082, MF_BYCOMMAND | MF_CHECKED);
}

// One answer changes either the style or the thickness, and -1 marks the one left untouched. The
// choice becomes the default for new drawings and is also written to the selected drawing, if
// there is one.
void CIoViewKLine::ApplyLineStyle(UINT nAnswer) {
  int style = -1, thick = -1;
  switch (nAnswer) {
    case 63080: style = 0; break;
    case 63081: style = 1; break;
    case 63082: thick = 1; break;
    case 63083: thick = 2; break;
    case 63084: thick = 3; break;
    default: return;  // the menu only closed
  }
  if (style >= 0) CSelfDrawCurve::s_siDefaultStyle = static_cast<int16_t>(style);
  if (thick >= 0) CSelfDrawCurve::s_siDefaultThick = static_cast<int16_t>(thick);
  if (CSelfDrawCurve* c = GetSelectedDrawing()) {
    if (style >= 0) c->GetNode().m_siLineStyle = static_cast<int16_t>(style);
    if (thick >= 0) c->GetNode().m_siLineThick = static_cast<int16_t>(thick);
  }
  DelayRedraw();
}

// Replaces the kept interval bars with the current ones from the full list, matching the first and
// last bar by time because positions may have shifted. On false the kept bars are unchanged.
bool CIoViewKLine::RetakeIntervalBars() {
  T_MerchNodeUserData* p = GetMainNode();
  const INT_PTR n = m_aIntervalBars.GetSize();
  if (!p || n == 0) return false;
  const CArray<CKLine>& bars = p->m_aKLinesCompare;
  const int a = FindKLineIndexByTime(bars, m_aIntervalBars[0].m_TimeCurrent.GetTime());
  const int b = FindKLineIndexByTime(bars, m_aIntervalBars[n - 1].m_TimeCurrent.GetTime());
  // A missing end or a reversed range stops here, before the old bars are cleared. Both times had
  // to be read earlier, since RemoveAll discards them.
  if (a < 0 || b < a || b >= bars.GetSize()) return false;
  m_aIntervalBars.RemoveAll();
  for (int i = a; i <= b; ++i) m_aIntervalBars.Add(bars[i]);
  m_fIntervalPrevClose = bars[a > 0 ? a - 1 : 0].m_fPriceClose;
  m_iIntervalFirst = a;
  return true;
}

// Reopens the statistics over the kept interval. The result of RetakeIntervalBars is not needed:
// if it fails, the older bars are still there and still give a valid begin and end.
void CIoViewKLine::OnAllBarsStatistics() {
  if (!GetMainNode() || !m_pMerchXml || m_aIntervalBars.GetSize() == 0) return;
  // the bars kept from the interval's last opening are as they were then: today's as of an older trade
  RetakeIntervalBars();
  SetIntervalBegin(m_aIntervalBars[0].m_TimeCurrent);
  SetIntervalEnd(m_aIntervalBars[m_aIntervalBars.GetSize() - 1].m_TimeCurrent);
  DelayRedraw();
  ++m_iIntervalDialogs;
  CChartIndexDialogs::OpenRangeDialog(this, 1);
}

void CIoViewKLine::ToggleDisplayFlag() {
  m_bShowVolumeProfile = m_bShowVolumeProfile ? 0 : 1;
  DelayRedraw();
}

// Copies the dependent curve's drawing style to the curves in the main region that carry flag
// 0x100. It reads the style from that curve's drawer, so the new style must be set before the
// call.
void CIoViewKLine::SyncPriceCurveStyles() {
  CChartCurve* dep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
  if (!dep || !dep->GetDrawer()) return;
  const int style = dep->GetDrawer()->GetDrawStyle();
  for (int i = 0; i < m_pRegionMain->GetCurveNum(); ++i)
    if (CChartCurve* c = m_pRegionMain->GetCurve(i); c->CheckFlag(0x100) && c->GetDrawer())
      c->GetDrawer()->SetDrawStyle(style);
}

// ---- title buttons and curve commands ----

void CIoViewKLine::OnStrategyButton(int iButtonId) {
  T_MerchNodeUserData* p = GetMainNode();
  if (!m_pMerchXml || !p || !m_pRegionMain) return;
  const char16_t* text = iButtonId == 8890 ? u"大盘战略抄底" : iButtonId == 8891 ? u"大盘战略逃顶" : nullptr;
  if (!text) return;
  // The converted name serves for the right, the search, the adding and the removal, so all four
  // must use this same string.
  const CString name = LgConvertTS(text);
  if (!CPluginFuncRight::Instance().IsUserHasRight(name, true, false)) return;
  bool shown = false;
  for (INT_PTR i = 0; i < p->aIndexs.GetSize() && !shown; ++i) shown = p->aIndexs[i] && p->aIndexs[i]->GetName() == name;
  if (!shown) {
    // The button is shown as pressed only when the index was really added; a failed add leaves its
    // state alone.
    if (AddIndexToRegion(m_pRegionMain, name, 0)) m_pRegionMain->CheckParticularBtnState(iButtonId, true);
  } else {
    RemoveIndexByName(name);
    m_pRegionMain->CheckParticularBtnState(iButtonId, false);
  }
  m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) Invalidate();
}

// Toggles the overlay tied to a button: the id finds a code and market, these find the merch, and
// its presence in m_MerchParamArray decides between adding and removing.
void CIoViewKLine::OnStrategyButtonEx(int iButtonId) {
  if (!m_pRegionMain) return;
  const auto& overlays = m_pRegionMain->GetExOverlayMerchInfo();
  auto it = overlays.find(iButtonId);
  if (it == overlays.end() || !m_pCenterManager) return;
  CMerch* m = nullptr;
  if (!m_pCenterManager->GetMerchManager().FindMerch(it->second.m_StrMerchCode, it->second.m_iMarketId, m) || !m)
    return;
  INT_PTR shownAt = -1;
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize() && shownAt < 0; ++i)
    if (m_MerchParamArray[i] && m_MerchParamArray[i]->m_pMerchNode == m) shownAt = i;
  if (shownAt < 0)
    AddOverlayMerch(m, true, true, 1);
  else if (!m_MerchParamArray[shownAt]->IsMainNode())
    RemoveSubMerch(m);  // the main merch itself stays
  m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) Invalidate();
}

void CIoViewKLine::DeletePickedSubRegion() {
  // A stale or missing picked region falls back to the picked index, which is range-checked before
  // it is used.
  if (!m_pRegionPick || FindSubRegion(m_pRegionPick) < 0) {
    if (m_iPickSubRegion < 0 || m_iPickSubRegion >= GetSubRegionCount()) return;
    m_pRegionPick = m_SubRegions[m_iPickSubRegion].m_pSubRegionMain;
  }
  auto* region = dynamic_cast<CChartRegion*>(m_pRegionPick);
  if (!region || FindSubRegion(region) < 0) return;
  // Curves and pending index requests go before the region, so that neither is left pointing at a
  // deleted region.
  DeleteRegionCurves(region);
  ForgetPendingIndexRegion(region);
  DeleteSubRegion(region, false);  // the curves' removal may have moved the current region
  m_pRegionPick = nullptr;
  const int n = GetSubRegionCount();
  if (m_iPickSubRegion < 0 || n == 0) {
    m_iPickSubRegion = 0;
    if (n > 0) m_pRegionPick = m_SubRegions[0].m_pSubRegionMain;
  } else {
    // Removing the last region leaves the index one too high: with two regions left, index 2
    // becomes 1. Otherwise the same index now names the region that moved up.
    if (m_iPickSubRegion >= n) m_iPickSubRegion = n - 1;
    m_pRegionPick = m_SubRegions[m_iPickSubRegion].m_pSubRegionMain;
  }
  // The deleted region may have held what the main force values depended on, so they are worked
  // out again, or emptied when no warning remains.
  if (T_MerchNodeUserData* p = GetMainNode(); p && HasMainForceWarning(p))
    UpdateMainMerchKLine(p, false);
  else
    m_aMainForceValues.RemoveAll();
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CIoViewKLine::DeleteSelectedIndex() {
  if (!m_pCurvePick || !m_pRegionPick) return;
  // The region is read from the curve now, because the curve can't be used after DeleteCurve.
  CChartRegion* region = &m_pCurvePick->GetChartRegion();
  DeleteCurve(m_pCurvePick);
  m_pCurvePick = nullptr;
  // FindSubRegion fails for the main region, so that one stays even when it has no curves left.
  if (FindSubRegion(region) >= 0 && region->GetCurveNum() == 0) {
    if (m_pRegionPick == region) m_pRegionPick = nullptr;
    DeleteSubRegion(region, false);
  }
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) Invalidate();
}

BOOL CIoViewKLine::OnCommand(WPARAM wParam, LPARAM lParam) {
  // the selected indicator goes with its sub-region when that is left empty
  if (LOWORD(wParam) == 32784 && lParam == 0) {
    DeleteSelectedIndex();
    return TRUE;
  }
  return CIoViewChart::OnCommand(wParam, lParam);
}
