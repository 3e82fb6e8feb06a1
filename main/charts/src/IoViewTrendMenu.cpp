// The trend's context menu (menu 416, or the short indicator menu of the
// second sub-region), the view's commands, the interval statistics of a
// marked range or of the whole day, and the mouse hover that drives the
// economic-calendar tip and the button row.
#include <algorithm>

#include "AbsMainFrame.h"

#include "ChartIndexDialogs.h"
#include "ChartCurve.h"
#include "ChartRegion.h"
#include "EtcXmlConfig.h"
#include "IoViewTrend.h"
#include "MPIChildFrame.h"
#include "MerchKLineNode.h"
#include "NewMenu.h"
#include "RealtimePrice.h"
#include "ReportScheme.h"
#include "BlockManager.h"
#include "StringHelper.h"
#include "ViewFrameHost.h"

namespace {

CString T(const char16_t* key, const char16_t* def) { return TrendTextOf(key, def); }

// OnRegionMenu's menu toggles call this after flipping their flag, so the value stored, as decimal
// text, is the new state.
void SaveFlag(const char16_t* pszName, int iValue) {
  CString s;
  s.Format(u"%d", iValue);
  CEtcXmlConfig::Instance().WriteEtcConfig(u"IoViewTrend", pszName, s.GetString());
}

}  // namespace

// Stores the picked region and curve before building the menu, because BuildContextMenu chooses
// its form from m_pRegionPick. The commands go as messages to the main frame window when there is
// one, and to this view only without it. The point arrives in client coordinates, while
// TrackPopupMenu takes screen ones.
void CIoViewTrend::OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, float fValue, CNodeData* pNode, int x,
                                int y) {
  if (m_bHistoryTrend) return;
  m_pRegionPick = pRegion;
  m_pCurvePick = pCurve;
  (void)fValue;
  (void)pNode;
  CNewMenu menu;
  if (!menu.CreatePopupMenu() || !BuildContextMenu(menu)) return;
  CPoint pt(x, y);
  ClientToScreen(&pt);
  CWnd* owner = CChartFrameLink::Get() ? CChartFrameLink::Get()->GetMainFrameWnd() : nullptr;
  menu.TrackPopupMenu(TPM_LEFTALIGN, pt.x, pt.y, owner ? owner : this);
  menu.DestroyMenu();
}

// Fills Menu in one of two forms and returns false when no menu is to be shown: history trend, no
// sub-region, no main merch, or a picked region that is not the view's own. The ids appended here
// are matched by number in HandleTrendCommand, so both must change together.
bool CIoViewTrend::BuildContextMenu(CNewMenu& Menu) {
  if (m_bHistoryTrend) return false;
  // HandleTrendCommand indexes this list by command id, so names left from an earlier menu would
  // make an id select the wrong indicator.
  m_aMenuNames.RemoveAll();
  m_aMenuParts.clear();
  // The popups must outlive this function, as the menu is tracked after it returns. Holding them
  // through unique_ptr also keeps the returned references valid when the vector grows: it moves
  // the pointers, not the menus.
  auto part = [this]() -> CNewMenu& {
    m_aMenuParts.push_back(std::make_unique<CNewMenu>());
    m_aMenuParts.back()->CreatePopupMenu();
    return *m_aMenuParts.back();
  };
  if (m_pRegionMain) m_pRegionMain->MessageAll(5, nullptr);
  T_MerchNodeUserData* main = GetMainNode();
  if (m_SubRegions.GetSize() == 0 || !main || !main->m_pMerchNode) return false;
  const bool bSessions = main->m_TrendTradingDayInfo.m_MarketIOCTime.m_aOCTimes.GetSize() > 3;
  auto* region = dynamic_cast<CChartRegion*>(m_pRegionPick);
  // 0 is the main region and a sub-region at index i becomes i + 1, so the test for 2 below means
  // index 1. A region found in neither place stays -1 and gets no menu.
  int number = region == m_pRegionMain ? 0 : -1;
  if (number < 0)
    if (const int i = FindSubRegion(region); i >= 0) number = i + 1;
  if (number < 0) return false;
  // the short menu of the indicator in the second sub-region
  if (number == 2 && GetTrendMode() == T_TrendBtn::ETIndex && region->GetCurveNum() > 0 &&
      FindIndexParamOfCurve(region->GetCurve(0))) {
    // Whatever curve was clicked, the pick becomes the region's first one, the curve just tested
    // for indicator parameters.
    m_pCurvePick = region->GetCurve(0);
    AppendIndexGroupMenus(&Menu);
    CNewMenu& all = part();
    AppendAllowedIndexMenu(&all);
    if (all.GetMenuItemCount() > 0)
      Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(all.m_hMenu), T(u"IoViewTrend_1502_0", u"所有分时指标"));
    Menu.AppendMenu(MF_STRING, 32813, T(u"IoViewTrend_1510_0", u"指标用法注释"));
    Menu.AppendMenu(MF_STRING, 32814, T(u"IoViewTrend_1511_0", u"调整指标参数"));
    Menu.AppendMenu(MF_STRING, 32786, T(u"IoViewTrend_1512_0", u"编辑指标公式"));
    return true;
  }
  float rise = 0.f, fall = 0.f;
  const bool bLimits = CalcRiseFallMaxPrice(rise, fall);
  const bool bStock = IsStockMerch(m_pMerchXml);
  auto check = [](bool b) { return MF_STRING | (b ? MF_CHECKED : 0u); };
  Menu.AppendMenu(MF_STRING, 34015, T(u"IoViewTrend_1520_0", u"返回"));
  Menu.AppendMenu(MF_SEPARATOR);
  if (bSessions) Menu.AppendMenu(check(m_iSessionMode != 0), 35151, T(u"IoViewTrend_1530_0", u"半场分时     ALT+-"));
  CNewMenu& days = part();
  // Each entry's id is 35151 plus its day count, so three days is 35154; HandleTrendCommand
  // subtracts the same base. 35151 itself is the half-session toggle and must stay out of the day
  // range.
  for (int d = 1; d <= 10; ++d) {
    CString s;
    if (d == 1)
      s = u"今日分时  ALT+1";
    else if (d == 10)
      s = u"10日分时  ALT+0";
    else
      s.Format(u"%d日分时   ALT+%d", d, d);
    // With a session mode on, the one-day entry loses its check mark, since that mode has its own
    // checkable entry above.
    const bool checked = m_iTrendDays == d && !(d == 1 && m_iSessionMode);
    days.AppendMenu(check(checked), UINT(35151 + d), s);
    if (d == 1) days.AppendMenu(MF_SEPARATOR);
  }
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(days.m_hMenu), T(u"IoViewTrend_1537_0", u"多日分时"));
  Menu.AppendMenu(MF_SEPARATOR);
  Menu.AppendMenu(MF_STRING, 46075, u"设置条件预警");
  const bool inBlock = CUserBlockManager::Instance() && CUserBlockManager::Instance()->BeMerchInBlock(m_pMerchXml, u"我的自选");
  if (inBlock)
    Menu.AppendMenu(MF_STRING, 35147, T(u"IoViewBase_2006_0", u"删除自选股"));
  else
    Menu.AppendMenu(MF_STRING, 35146, u"加入到自选  ALT+Z");
  Menu.AppendMenu(MF_STRING, 35149, u"加入自选板块 CTRL+Z");
  Menu.AppendMenu(MF_STRING, 35148, u"从板块中删除  ALT+D");
  Menu.AppendMenu(MF_SEPARATOR);
  Menu.AppendMenu(MF_STRING, 35141, u"所属板块     CTRL+R");
  // a share's day has its interval statistics as an index's has
  if (m_iTrendDays == 1) Menu.AppendMenu(MF_STRING, 46051, u"分时区间统计");
  CNewMenu& overlay = part();
  overlay.AppendMenu(MF_STRING, 46003, u"添加指定品种  CTRL+O");
  overlay.AppendMenu(check(m_bAutoAddExpCmp != 0), 46004, u"自动叠加大盘");
  overlay.AppendMenu(MF_STRING, 46005, u"删除所有叠加  CTRL+G");
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(overlay.m_hMenu), T(u"IoViewTrend_1591_0", u"叠加品种"));
  if (bLimits) Menu.AppendMenu(check(m_bShowRiseFallMax != 0), 46006, u"显示涨跌停价");
  if (m_pMerchXml->m_pRealtimePrice) Menu.AppendMenu(check(m_iShowAvgNewPrice != 0), 46802, u"显示均价当前价");
  // Checked only when the right axis is enabled and the axis type is 1; either condition alone
  // leaves it unchecked.
  Menu.AppendMenu(check(m_bEnableRightY != 0 && m_iAxisYType == 1), 46008, u"百分比坐标");
  if (bLimits) Menu.AppendMenu(check(m_bRiseFallAxis != 0), 46007, u"涨跌停坐标");
  if (!bStock) Menu.AppendMenu(check(IsShowVolBuySellColor()), 46076, u"颜色区分成交量显示");
  Menu.AppendMenu(MF_STRING, 46054, u"内容切换    F5");
  CNewMenu& insert = part();
  // Without a view host the popup stays empty but is still attached below.
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->AppendViewTypeMenu(&insert, false);
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(insert.m_hMenu), T(u"IoViewTrend_1633_0", u"插入内容"));
  Menu.AppendMenu(MF_STRING, 34013, u"关闭内容");
  Menu.AppendMenu(MF_STRING, 34005, u"全屏/恢复    F7");
  CNewMenu& split = part();
  split.AppendMenu(MF_STRING, 34008, u"添加上视图");
  split.AppendMenu(MF_STRING, 34009, u"添加下视图");
  split.AppendMenu(MF_STRING, 34010, u"添加左视图");
  split.AppendMenu(MF_STRING, 34011, u"添加右视图");
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(split.m_hMenu), u"分割窗口");
  Menu.AppendMenu(MF_STRING, 34012, u"关闭窗口");
  Menu.AppendMenu(MF_SEPARATOR);
  Menu.AppendMenu(MF_STRING, 32780, u"风格设置     ");
  Menu.AppendMenu(MF_STRING, 32779, u"版面布局");
  Menu.AppendMenu(MF_STRING, 32901, u"板块设置");
  // Comes last, so the child frame adjusts a menu that already holds all the view's entries.
  if (CMPIChildFrame* f = GetParentChildFrame()) f->AdjustViewContextMenu(&Menu, {});
  return true;
}

namespace {

// Sets the full draw flag before invalidating, so the paint that follows redraws everything.
// Without a window the flag alone is set.
void Redraw(CIoViewTrend& v) {
  if (!v.m_pRegionMain) return;
  v.m_pRegionMain->SetDrawFlag(CIoViewChart::kDrawAll);
  if (v.m_hWnd) v.Invalidate();
}

}  // namespace

// Returns true when the id belongs to this handler, even if it had nothing to act on, and false
// otherwise. Several entries of the menu, such as 46003 and 46008, have no case here and return
// false.
bool CIoViewTrend::HandleTrendCommand(UINT nId) {
  // The id's offset is the position in m_aIndexMenuNames: 34022 shows entry 2. An offset past the
  // list, or a mode other than the indicator one, is swallowed without effect.
  if (nId >= 34020 && nId <= 34219) {
    if (GetTrendMode() == T_TrendBtn::ETIndex && INT_PTR(nId - 34020) < m_aIndexMenuNames.GetSize())
      ShowModeIndicator(m_aIndexMenuNames[INT_PTR(nId - 34020)], true);
    return true;
  }
  // Same scheme for the allowed-indicator popup, but its offsets index m_aMenuNames, which
  // BuildContextMenu empties at each build.
  if (nId >= kAllowedIndexMenuFirst && nId <= 34420) {
    if (GetTrendMode() == T_TrendBtn::ETIndex && INT_PTR(nId - kAllowedIndexMenuFirst) < m_aMenuNames.GetSize())
      ShowModeIndicator(m_aMenuNames[INT_PTR(nId - kAllowedIndexMenuFirst)], true);
    return true;
  }
  // The session mode is switched off before the day count is set, so a choice of days replaces a
  // half-session display. 35154 gives 3 days.
  if (nId >= 35152 && nId <= 35161) {
    SetSessionMode(false);
    SetTrendDays(int(nId - 35151), true, true);
    return true;
  }
  switch (nId) {
    case 9999: OnIntervalStatisticsCommand(); return true;
    case 35151: SetSessionMode(!m_iSessionMode); return true;
    case 46004: SetAutoOverlayIndex(!m_bAutoAddExpCmp, false); return true;
    case 46005:
      // Automatic overlaying is turned off as well, so the setting does not stay on once the
      // overlays are removed.
      SetAutoOverlayIndex(false, false);
      RemoveAllSubMerchs();
      return true;
    case 46006:
      m_bShowRiseFallMax = !m_bShowRiseFallMax;
      SaveFlag(u"ShowRiseFallMax", m_bShowRiseFallMax);
      Redraw(*this);
      return true;
    case 46007:
      m_bRiseFallAxis = !m_bRiseFallAxis;
      Redraw(*this);
      return true;
    case 46051: WholeDayIntervalStatistics(); return true;
    case 46058:
      if (m_pMerchXml) {
        // The page name depends on the merch's market. The main frame opens it if present, else
        // the frame link; with neither, the command is still reported as handled.
        const CString StrPage = CReportScheme::IsHKMerch(m_pMerchXml) ? u"港股闪电图" : u"闪电图";
        if (CAbsMainFrame* f = GetAbsMainFrame())
          f->OpenPgfPageByName(StrPage, CString(), 0, 0, 0);
        else if (CChartFrameLink* l = CChartFrameLink::Get())
          l->OpenPage(StrPage);
      }
      return true;
    case 46076: SetShowVolBuySellColor(!IsShowVolBuySellColor()); return true;
    case 46802:
      m_iShowAvgNewPrice = !m_iShowAvgNewPrice;
      SaveFlag(u"ShowAvgPrice", m_iShowAvgNewPrice);
      Redraw(*this);
      return true;
    default: return false;
  }
}

// ---- interval statistics ----

void CIoViewTrend::OpenIntervalDialog() {
  // the trend-interval dialog is given the view, the merch, the reference
  // price and the bars
  if (!m_pMerchXml) return;
  // The call below passes only the view and a kind, so callers must fill m_aIntervalKLines and
  // m_fIntervalPrevClose beforehand. The counter rises per request, and not at all without a
  // merch.
  ++m_iIntervalDialogs;
  CChartIndexDialogs::OpenRangeDialog(this, 3);
}

// Runs the base handler first and then reads the two interval times. With only one set it just
// redraws; with both it copies the bars between them, ends included, and opens the statistics.
void CIoViewTrend::OnKeySpace() {
  CIoViewChart::OnKeySpace();
  T_MerchNodeUserData* main = GetMainNode();
  if (!main) return;
  const CGmtTime b = m_TimeIntervalBegin, e = m_TimeIntervalEnd;
  const bool both = b.GetTime() > 0 && e.GetTime() > 0;
  if (!both) {
    DelayRedraw();
    return;
  }
  const CArray<CKLine>& bars = main->m_aKLinesShow;
  long ib = CMerchKLineNode::QuickFindKLineByTime(bars, b, 0);
  long ie = CMerchKLineNode::QuickFindKLineByTime(bars, e, 0);
  // Equal or reversed ends, or a time that finds no bar, drop the mark and leave the previously
  // collected bars untouched.
  if (ib < 0 || ie < 0 || ib >= ie) {
    ClearIntervalMark();
    return;
  }
  m_aIntervalKLines.RemoveAll();
  // The end is clamped before the length is tested again. With 240 bars, a begin of 239 and an end
  // of 240 pass the first test, but the end becomes 239 and the single bar left is rejected.
  if (ie >= bars.GetSize()) ie = long(bars.GetSize()) - 1;
  if (ie - ib + 1 < 2) {
    ClearIntervalMark();
    return;
  }
  for (long i = ib; i <= ie; ++i) m_aIntervalKLines.Add(bars[i]);
  // The change is measured from the close before the interval: a begin at bar 30 uses bar 29. Bar
  // 0 has no predecessor, so FirstPointReference supplies the value.
  m_fIntervalPrevClose = ib > 0 ? bars[ib - 1].m_fPriceClose : FirstPointReference(bars[0].m_fPriceClose);
  DelayRedraw();
  OpenIntervalDialog();
  DelayRedraw();
}

// Does for all shown bars what OnKeySpace does for a marked range, without needing marks. The old
// bars are cleared before the checks, so a multi-day trend leaves the list empty and opens
// nothing.
void CIoViewTrend::WholeDayIntervalStatistics() {
  m_aIntervalKLines.RemoveAll();
  T_MerchNodeUserData* main = GetMainNode();
  if (m_iTrendDays != 1 || !main) return;
  const CArray<CKLine>& bars = main->m_aKLinesShow;
  for (INT_PTR i = 0; i < bars.GetSize(); ++i) m_aIntervalKLines.Add(bars[i]);
  if (bars.GetSize() > 0) m_fIntervalPrevClose = FirstPointReference(bars[0].m_fPriceClose);
  OpenIntervalDialog();
}

// With a reference price of 10.00 and a first close of 10.20, a one-day trend returns 10.00, so
// the opening gap counts in the change. For several days, or a reference that is not positive, it
// returns 10.20 and the interval starts from its own first close.
float CIoViewTrend::FirstPointReference(float fFirstClose) {
  // the day's first point is its opening match: what stood before it is the previous close (or
  // settlement), so an interval from the open rises as the day does
  const float r = m_iTrendDays == 1 ? GetReferPrice() : 0.f;
  return r > 0.f ? r : fFirstClose;
}

// ---- mouse ----

void CIoViewTrend::OnMouseMove(UINT nFlags, CPoint pt) {
  // Windows drops a tracking request once the leave message is sent, so OnMouseLeave resets the
  // flag and the next move asks again. A failed request leaves the flag false and is retried on
  // the next move.
  if (!m_bTrackingMouse && m_hWnd) {
    TRACKMOUSEEVENT t{};
    t.cbSize = sizeof t;
    t.dwFlags = TME_LEAVE | TME_HOVER;
    t.hwndTrack = m_hWnd;
    t.dwHoverTime = 1;
    m_bTrackingMouse = ::TrackMouseEvent(&t) != FALSE;
  }
  // the calendar tip over a mark (the events' cards as text lines)
  if (GetMerchReportType(m_pMerchXml) == 2 && !m_aEconomicMarks.empty()) {
    std::vector<T_EconomicEvent> events;
    int height = 0;
    IEconomicTipPort* port = GetEconomicTipPort();
    // The panel tip is created once, on first need, and then reused. Without a port, or if no tip
    // could be made, the text tip further down takes over.
    if (port && !m_pEconomicTip) m_pEconomicTip = port->MakeTip(this);
    if (port && m_pEconomicTip) {
      // the tip of panels, placed at the mark while it is hidden
      if (TipEventsAt(pt, events, height) > 0) {
        // Position and content are set only while the tip is hidden, so it stays put as the
        // pointer moves over the marks. It is refilled after a move off them has hidden it.
        if (!m_pEconomicTip->IsWindowVisible()) {
          CRect client;
          GetClientRect(&client);
          int x = pt.x;
          // Flips the tip to the pointer's left when it would cross the right edge: in a client
          // 1000 wide, x = 800 would end at 1135, so x becomes 465.
          if (x + 335 > client.right) x -= 335;
          m_pEconomicTip->SetWindowPos(&CWnd::wndTop, x, pt.y, 335, height, SWP_NOACTIVATE);
          // The events are filled in before the window is shown, and both window calls avoid
          // activation so the keyboard focus stays where it was.
          port->ShowEvents(m_pEconomicTip, static_cast<int>(events.size()), events);
          m_pEconomicTip->ShowWindow(SW_SHOWNOACTIVATE);
        }
      } else if (m_pEconomicTip->IsWindowVisible()) {
        port->ClearEvents(m_pEconomicTip);
        m_pEconomicTip->ShowWindow(SW_HIDE);
      }
    } else if (TipEventsAt(pt, events, height) > 0) {
      CString StrText;
      for (const T_EconomicEvent& e : events) {
        CString line;
        // The converted strings are temporaries that live until this whole statement ends, so
        // their GetString pointers must not be kept beyond it.
        line.Format(u"%s %s %s\r\n前值:%s 预期:%s 公布:%s %s%s%s\r\n", qtstr::FromUtf8(e.m_StrTime).GetString(),
                    qtstr::FromUtf8(e.m_StrCountry).GetString(), qtstr::FromUtf8(e.m_StrContent).GetString(),
                    qtstr::FromUtf8(e.m_StrLastValue).GetString(), qtstr::FromUtf8(e.m_StrPredictValue).GetString(),
                    qtstr::FromUtf8(e.m_StrPublishValue).GetString(), qtstr::FromUtf8(e.m_StrBullish).GetString(),
                    qtstr::FromUtf8(e.m_StrBearish).GetString(), qtstr::FromUtf8(e.m_StrOther).GetString());
        StrText += line;
      }
      CPoint at = pt;
      ClientToScreen(&at);
      m_TipWnd.Show(at, StrText, u"财经日历");
    } else {
      m_TipWnd.Hide();
    }
  }
  const int i = HitTestTrendBtn(pt);
  if (i != m_iTrendBtnHover) {
    // The button list may have become shorter since the index was stored, so the old index is
    // checked before use.
    if (m_iTrendBtnHover >= 0 && m_iTrendBtnHover < int(m_aTrendBtns.size()))
      m_aTrendBtns[size_t(m_iTrendBtnHover)].btn.MouseLeave(TRUE);
    m_iTrendBtnHover = -1;
    if (i >= 0) {
      m_iTrendBtnHover = i;
      m_aTrendBtns[size_t(i)].btn.MouseHover(TRUE);
    }
  }
  CIoViewChart::OnMouseMove(nFlags, pt);
}

LRESULT CIoViewTrend::OnMouseHover(WPARAM, LPARAM) {
  m_bMouseHover = true;
  return 0;
}

// Clears the tracking flag so that the next move arms tracking again, and releases the highlighted
// button, which would otherwise stay lit with the pointer outside.
void CIoViewTrend::OnMouseLeave() {
  m_bMouseHover = m_bTrackingMouse = false;
  if (m_iTrendBtnHover >= 0 && m_iTrendBtnHover < int(m_aTrendBtns.size()))
    m_aTrendBtns[size_t(m_iTrendBtnHover)].btn.MouseLeave(TRUE);
  m_iTrendBtnHover = -1;
  CIoViewChart::OnMouseLeave();
}
