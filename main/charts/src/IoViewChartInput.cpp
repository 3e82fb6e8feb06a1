// The chart's input: the outline strip sees each event first, then the button
// bars may take it, and what is left goes to the chart library's regions. The
// wheel browses merchs; keys map onto the derived views' key operations.
#include "BlockManager.h"
#include "ChartRegion.h"
#include "IoViewChart.h"
#include "IoViewManager.h"
#include "Language.h"
#include "Merch.h"
#include "RegionViewParam.h"
#include "WindowInput.h"

namespace {

// Buttons with these ids run their command at the press through DoCommandNoUI. DispatchBarsUp
// still consumes the release over them but sends the button nothing.
bool IsImmediateId(int id) { return id >= 32820 && id <= 32823; }
// These buttons need both halves of a click: LButtonDown from DispatchBarsDown and LButtonUp from
// DispatchBarsUp. Both dispatchers must test the same set, or a button would get one half without
// the other.
bool IsPressId(int id) { return id == 25 || id == 32804 || id == 32796; }

// Returns the key of the first button, in the map's iteration order, that contains the point, or
// -1 when none does. Callers test for id >= 0, so a key must not be negative. A returned key
// exists in the map, so indexing the map with it afterwards never inserts an empty button.
template <class Map>
int HitIn(Map& m, CPoint pt) {
  for (auto& [id, b] : m)
    if (b.PtInButton(pt)) return id;
  return -1;
}

}  // namespace

// Tells which K-line buttons are dead in the current state. The dispatchers still consume clicks
// on them, so the click does not fall through to the chart region behind the bar. For -1, the "no
// hit" value of HitIn, the answer is false, which HoverBars relies on.
bool CIoViewChart::IsInertKLineId(int iId) const {
  if (iId == 14 && GetChartKind() == ECKKLineArbitrage) return true;
  if (iId == 17 && (GetChartKind() == ECKKLineArbitrage || !m_bMerchReportType14)) return true;
  return false;
}

// Offers a press to the bars in a fixed order and returns true once one of them takes it; the
// caller then keeps the press from the region. A hidden bar is skipped entirely, so its buttons
// cannot catch clicks at their old positions. The visibility and chart kind conditions have to
// match those in DispatchBarsUp, so that press and release reach the same bar.
bool CIoViewChart::DispatchBarsDown(CPoint pt) {
  const E_ChartKind k = GetChartKind();
  if (m_bShowTopToolBar) {
    if (int id = HitIn(m_mapBtnGeneral, pt); id >= 0) {
      CNCButton& b = m_mapBtnGeneral[id];
      if (IsImmediateId(id)) {
        b.DoCommandNoUI();
        return true;
      }
      if (IsPressId(id)) {
        b.LButtonDown(TRUE);
        return true;
      }
      // The remaining general buttons act as a radio group: the others are unchecked before the
      // hit one is checked, so two are not checked at once. A press on the button that is already
      // checked changes nothing but is still consumed.
      if (!b.GetCheck()) {
        for (auto& [other, ob] : m_mapBtnGeneral)
          if (other != id && ob.GetCheck()) ob.SetCheckStatus(FALSE, TRUE);
        b.SetCheck(TRUE, TRUE);
      }
      return true;
    }
    if (m_bShowExpBtn)
      if (int id = HitIn(m_mapBtnMerchList, pt); id >= 0) {
        CNCButton& b = m_mapBtnMerchList[id];
        if (!b.GetCheck()) {
          for (auto& [other, ob] : m_mapBtnMerchList)
            if (other != id) ob.SetCheckStatus(FALSE, TRUE);
          b.SetCheck(TRUE, TRUE);
        }
        return true;
      }
    if (m_bShowTopMerchBar && k != ECKKLineArbitrage && k != ECKTrendArbitrage)
      if (int id = HitIn(m_mapBtnSecond, pt); id >= 0) {
        m_mapBtnSecond[id].LButtonDown(TRUE);
        return true;
      }
    // The K-line and trend button sets exclude each other by chart kind. ECKTrendArbitrage gets
    // neither, so a press there goes on to the bottom bar test.
    if (k == ECKKLine || k == ECKKLineArbitrage) {
      if (int id = HitIn(m_mapBtnKLine, pt); id >= 0) {
        if (!IsInertKLineId(id)) m_mapBtnKLine[id].LButtonDown(TRUE);
        return true;
      }
    } else if (k != ECKTrendArbitrage) {
      if (int id = HitIn(m_mapBtnTrend, pt); id >= 0) {
        m_mapBtnTrend[id].LButtonDown(TRUE);
        return true;
      }
    }
  }
  if (m_bShowIndexToolBar && k != ECKTrend) {
    for (CNCButton* b : {&m_BtnTabLeft, &m_BtnTabRight})
      if (b->PtInButton(pt)) {
        // The arrow is marked as checked for as long as it is held; DispatchBarsUp clears the mark
        // and does the actual scrolling.
        b->SetCheckStatus(TRUE, TRUE);
        b->LButtonDown(TRUE);
        return true;
      }
    if (int id = HitIn(m_mapBottomBtn, pt); id >= 0) {
      CPolygonButton& b = m_mapBottomBtn[id];
      // A tab that is already checked swallows the press without a second LButtonDown.
      if (!b.GetCheck()) {
        b.SetCheckStatus(TRUE, TRUE);
        b.LButtonDown(TRUE);
      }
      return true;
    }
  }
  return false;
}

// Mirror of DispatchBarsDown for the release. It goes by where the button is released and does not
// remember where the press began. Checkable general buttons and the merch list buttons did their
// work on the press, so here they only consume the event.
bool CIoViewChart::DispatchBarsUp(CPoint pt) {
  const E_ChartKind k = GetChartKind();
  if (m_bShowTopToolBar) {
    if (int id = HitIn(m_mapBtnGeneral, pt); id >= 0) {
      if (IsPressId(id)) m_mapBtnGeneral[id].LButtonUp(TRUE);
      return true;
    }
    if (m_bShowExpBtn && HitIn(m_mapBtnMerchList, pt) >= 0) return true;
    if (m_bShowTopMerchBar && k != ECKKLineArbitrage && k != ECKTrendArbitrage)
      if (int id = HitIn(m_mapBtnSecond, pt); id >= 0) {
        m_mapBtnSecond[id].LButtonUp(TRUE);
        return true;
      }
    if (k == ECKKLine || k == ECKKLineArbitrage) {
      if (int id = HitIn(m_mapBtnKLine, pt); id >= 0) {
        if (!IsInertKLineId(id)) m_mapBtnKLine[id].LButtonUp(TRUE);
        return true;
      }
    } else if (k != ECKTrendArbitrage) {
      if (int id = HitIn(m_mapBtnTrend, pt); id >= 0) {
        m_mapBtnTrend[id].LButtonUp(TRUE);
        return true;
      }
    }
  }
  if (m_bShowIndexToolBar && k != ECKTrend) {
    // dir becomes -1 for the left arrow and 1 for the right one; 0 means the release was on
    // neither, and the tabs are tried next.
    int dir = 0;
    for (CNCButton* b : {&m_BtnTabLeft, &m_BtnTabRight})
      if (b->PtInButton(pt)) {
        b->LButtonUp(TRUE);
        b->SetCheck(FALSE, TRUE);
        dir = b == &m_BtnTabLeft ? -1 : 1;
      }
    if (dir != 0) {
      m_iTabScrollRequest = dir;
      // The first visible tab moves by one and stops at 0 on the left: from 0 the left arrow gives
      // max(0, -1) = 0. LayoutBars has to follow so that the button positions match the new first
      // tab before the repaint.
      m_iFirstTab = std::max(0, m_iFirstTab + dir);
      LayoutBars();
      Invalidate(FALSE);
      return true;
    }
    if (int id = HitIn(m_mapBottomBtn, pt); id >= 0) {
      m_mapBottomBtn[id].LButtonUp(TRUE);
      return true;
    }
  }
  return false;
}

// While the view is being resized the press is dropped altogether. Otherwise the outline strip
// gets it in any case, and the region only if no bar took it.
void CIoViewChart::OnLButtonDown(UINT nFlags, CPoint pt) {
  if (IsInViewSizing()) return;
  m_Outline.OnLButtonDown(pt.x, pt.y);
  bool bHit = false;
  // A tick chart that has a main region bypasses the bars, so the region receives the press even
  // at a bar's position. OnLButtonUp uses the same condition to keep press and release together.
  if (!(GetChartKind() == ECKTick && m_pRegionMain)) bHit = DispatchBarsDown(pt);
  if (!bHit && m_pRegionMain) m_pRegionMain->LButtonDown(nFlags, pt);
  PaintMarkedRegions();
}

void CIoViewChart::OnLButtonUp(UINT nFlags, CPoint pt) {
  if (IsInViewSizing()) return;
  m_Outline.OnLButtonUp(pt.x, pt.y);
  bool bHit = false;
  if (!(GetChartKind() == ECKTick && m_pRegionMain)) bHit = DispatchBarsUp(pt);
  if (!bHit && m_pRegionMain) m_pRegionMain->LButtonUp(nFlags, pt);
  PaintMarkedRegions();
}

void CIoViewChart::OnLButtonDblClk(UINT nFlags, CPoint pt) {
  if (!m_pRegionMain) return;
  CRect rc;
  GetClientRect(&rc);
  // Double clicks in the 25 pixel bands of visible bars are ignored. With a client height of 400,
  // y = 24 and y = 375 are dropped, while y = 25 and y = 374 reach the region.
  if (m_bShowTopToolBar && pt.y < rc.top + 25) return;
  if (m_bShowIndexToolBar && GetChartKind() != ECKTrend && pt.y >= rc.bottom - 25) return;
  m_pRegionMain->LButtonDblClk(nFlags, pt);
}

void CIoViewChart::OnRButtonDown(UINT nFlags, CPoint pt) {
  if (m_pRegionMain) m_pRegionMain->RButtonDown(nFlags, pt);
}

void CIoViewChart::OnRButtonDblClk(UINT nFlags, CPoint pt) {
  if (m_pRegionMain) m_pRegionMain->LButtonDblClk(nFlags, pt);
}

void CIoViewChart::OnRButtonUp(UINT nFlags, CPoint pt) {
  if (m_pRegionMain) m_pRegionMain->RButtonUp(nFlags, pt);
  // the bottom tab's menu of replacement indicators belongs to the bottom bar
}

// Asks Windows for one WM_MOUSELEAVE. The request is used up when the message arrives, so
// OnMouseLeave resets the flag and the next mouse move arms it again. If the call fails the flag
// stays 0 and the next move retries. dwHoverTime has no effect without TME_HOVER.
bool CIoViewChart::ArmLeaveTracking() {
  TRACKMOUSEEVENT t{};
  t.cbSize = sizeof(t);
  t.dwFlags = TME_LEAVE;
  t.hwndTrack = m_hWnd;
  t.dwHoverTime = 1;
  m_bTrackingLeave = ::TrackMouseEvent(&t) ? 1 : 0;
  return m_bTrackingLeave != 0;
}

// Moves the hover highlight of each visible bar to the button under the cursor. m_aHoverIds keeps
// one hovered id per bar, with -1 for none, so MouseHover and MouseLeave are sent on changes and
// not on each mouse move.
void CIoViewChart::HoverBars(CPoint pt) {
  auto hover = [&](auto& map, int& hovered) {
    const int id = HitIn(map, pt);
    if (id == hovered) return id;
    // The old id is looked up with find because the button may have gone from the map since it was
    // hovered; indexing would create a new one.
    if (hovered >= 0)
      if (auto it = map.find(hovered); it != map.end()) it->second.MouseLeave(TRUE);
    if (id >= 0) map[id].MouseHover(TRUE);
    hovered = id;
    return id;
  };
  const E_ChartKind k = GetChartKind();
  if (m_bShowTopToolBar) {
    const int id = hover(m_mapBtnGeneral, m_aHoverIds[EHGGeneral]);
    // The tip is refreshed on each move over this button, since its text depends on whether the
    // current merch is in the block. It is hidden when the cursor is over no general button.
    if (id == 25 && ::IsWindow(m_TipWnd.m_hWnd)) {
      const bool bIn = m_pMerchXml && CUserBlockManager::Instance()->BeMerchInBlock(m_pMerchXml, u"我的自选");
      const CString tip = LgConvertTS(bIn ? u"删除自选" : u"添加自选");
      m_TipWnd.Show(CPoint(pt.x, pt.y + 30), tip.GetString());
    } else if (id < 0 && ::IsWindow(m_TipWnd.m_hWnd)) {
      m_TipWnd.Hide();
    }
    if (m_bShowExpBtn) hover(m_mapBtnMerchList, m_aHoverIds[EHGMerchList]);
    if (m_bShowTopMerchBar && k != ECKKLineArbitrage && k != ECKTrendArbitrage)
      hover(m_mapBtnSecond, m_aHoverIds[EHGSecond]);
    if (k == ECKKLine || k == ECKKLineArbitrage) {
      if (IsInertKLineId(HitIn(m_mapBtnKLine, pt))) return;
      hover(m_mapBtnKLine, m_aHoverIds[EHGKLine]);
    } else if (k != ECKTrendArbitrage) {
      hover(m_mapBtnTrend, m_aHoverIds[EHGTrend]);
    }
  }
  if (m_bShowIndexToolBar && k != ECKTrend) hover(m_mapBottomBtn, m_aHoverIds[EHGBottom]);
}

// Ends the hover state of all the bars regardless of which are visible now, since a bar may have
// been hidden while one of its buttons was highlighted. The stored ids return to -1, so the next
// hover sends MouseHover again.
void CIoViewChart::LeaveBars() {
  auto leave = [](auto& map, int& hovered) {
    if (hovered >= 0)
      if (auto it = map.find(hovered); it != map.end()) it->second.MouseLeave(TRUE);
    hovered = -1;
  };
  leave(m_mapBtnGeneral, m_aHoverIds[EHGGeneral]);
  if (::IsWindow(m_TipWnd.m_hWnd)) m_TipWnd.Hide();
  leave(m_mapBtnSecond, m_aHoverIds[EHGSecond]);
  leave(m_mapBtnKLine, m_aHoverIds[EHGKLine]);
  leave(m_mapBtnTrend, m_aHoverIds[EHGTrend]);
  leave(m_mapBottomBtn, m_aHoverIds[EHGBottom]);
  leave(m_mapBtnMerchList, m_aHoverIds[EHGMerchList]);
}

void CIoViewChart::OnMouseMove(UINT nFlags, CPoint pt) {
  if (IsInViewSizing()) return;
  m_bZoomChanged = false;
  m_Outline.OnMouseMove(pt.x, pt.y);
  // The cursor is back over the chart, so the delayed leave check that OnMouseLeave may have
  // started is cancelled.
  KillTimer(kTimerLeave);
  if (!m_bTrackingLeave) ArmLeaveTracking();
  if (m_pRegionMain && m_pRegionMain->GetSelfDrawValue() != CHART_SELFDRAW_NONE)
    ::SetCursor(::LoadCursorW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(447)));
  if (m_pRegionMain) m_pRegionMain->GetRoot()->MouseMove(nFlags, pt);
  PaintMarkedRegions();
  if (GetChartKind() == ECKTick) return;
  HoverBars(pt);
}

// Repaints at once if any region below the root has a draw flag set. The first flagged region is
// enough, because the whole window is redrawn and not just that region. The mouse handlers call it
// last, after the regions had the chance to mark themselves.
void CIoViewChart::PaintMarkedRegions() {
  if (!m_hWnd || !m_pRegionMain) return;
  CArray<CRegion*> all;
  m_pRegionMain->GetRoot()->GetAllRegions(all);
  for (CRegion* r : all)
    if (r && r->GetDrawFlag() != 0) {
      RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      return;
    }
}

void CIoViewChart::OnMouseLeave() {
  m_bTrackingLeave = 0;
  // Leaving the chart for the floating data window is not treated as leaving. While the cursor is
  // over that window, the crosshair and the window stay, and a 200 ms timer is set instead of the
  // cleanup below.
  const bool bGrid = ::IsWindow(m_GridDataWindow.m_hWnd) && m_GridDataWindow.IsWindowVisible();
  if (bGrid) {
    const DWORD pos = ::GetMessagePos();
    // GetMessagePos packs signed 16-bit screen coordinates. Without the casts to short, a cursor
    // on a monitor left of or above the primary one would turn into a large positive position.
    CPoint pt(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
    CRect rc;
    m_GridDataWindow.GetWindowRect(&rc);
    if (rc.PtInRect(pt)) {
      SetTimer(kTimerLeave, 200, nullptr);
      return;
    }
  }
  if (m_pRegionMain) m_pRegionMain->ActiveCross(false);
  for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
    if (m_SubRegions[i].m_pSubRegionMain) m_SubRegions[i].m_pSubRegionMain->ActiveCross(false);
  if (bGrid) {
    m_GridDataWindow.ShowWindow(SW_HIDE);
    if (m_pRegionMain) SetDataWindowClipRect(CRect(0, 0, 0, 0));
  }
  // A move to a point outside the client area tells the region that the cursor is over none of its
  // parts.
  if (m_pRegionMain) m_pRegionMain->MouseMove(0, CPoint(-1, -1));
  PaintMarkedRegions();
  if (GetChartKind() != ECKTick) LeaveBars();
}

// The merch changes only when this view is active in its manager and also has the keyboard focus.
// The base class gets the event in either case.
BOOL CIoViewChart::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  if (IsActiveInManager() && ::GetFocus() == m_hWnd) BrowseMerchByWheel(zDelta);
  return CIoViewBase::OnMouseWheel(nFlags, zDelta, pt);
}

// Steps through m_aSpecialMerchs as a ring, matching by market and code together because a code
// alone need not be unique. In a list of 5, next from index 4 gives (4 + 1) % 5 = 0, and previous
// from index 0 gives (0 - 1 + 5) % 5 = 4. Returns null for an empty list or a null start.
CMerch* CIoViewChart::MerchListStep(CMerch* pFrom, bool bPrevious) {
  const int n = static_cast<int>(m_aSpecialMerchs.size());
  if (n == 0 || !pFrom) return nullptr;
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (m_aSpecialMerchs[size_t(i)].m_iMarketId == pFrom->m_iMarketId &&
        m_aSpecialMerchs[size_t(i)].m_StrMerchCode == pFrom->m_StrMerchCode)
      at = i;
  // The start is placed so that the step below wraps: with 5 entries, next starts at 4 and lands
  // on 0, previous starts at 0 and lands on 4.
  if (at < 0) at = bPrevious ? 0 : n - 1;  // from outside the list: its first or last entry
  const int j = bPrevious ? (at - 1 + n) % n : (at + 1) % n;
  return FindMerchByCodeAndMarket(m_aSpecialMerchs[size_t(j)].m_iMarketId, m_aSpecialMerchs[size_t(j)].m_StrMerchCode);
}

void CIoViewChart::BrowseMerchByWheel(short zDelta) {
  if (!m_pMerchXml || !m_pRegionMain) return;
  // One wheel notch is 120, and the sign gives the direction: 240 means two steps to previous
  // merchs, -360 three steps to next ones.
  int n = zDelta / 120;
  const bool bPrevious = n > 0;
  if (n < 0) n = -n;
  // Each direction has its own limiter key, so turning the wheel back is not held up by the last
  // step the other way.
  if (m_KeyLimiter.IsTooSoon(bPrevious ? CKeyRepeatLimiter::kWheelUp : CKeyRepeatLimiter::kWheelDown)) return;
  CMerch* pFrom = m_pMerchXml;
  if (GetChartKind() == ECKExpTrend)
    if (CMerch* p = GetStepStartMerch()) pFrom = p;
  CChartFrameLink* link = CChartFrameLink::Get();
  // With a limited merch list, one wheel event makes a single step however many notches it
  // carries, and the change goes out to the group.
  if (!m_aLimitMerchs.empty()) {
    if (CMerch* p = BrowseListStep(pFrom, bPrevious); p && link) link->OnGroupMerchChanged(GetGroupId(), p, this);
    return;
  }
  CMerch* pFound = nullptr;
  CIoViewBase* pOrder = GetActiveReportView() ? GetActiveReportView() : this;
  // Each step starts from the merch the last one found. If the list ends early, the last merch
  // reached still counts. The group is switched on each step, but the view change is announced
  // once, for the final merch.
  for (int i = 0; i < n; ++i) {
    CMerch* p = m_bShowExpBtn ? MerchListStep(pFrom, bPrevious) : pOrder->FindNextMerch(pFrom, bPrevious ? 1 : 0);
    if (!p) break;
    pFound = pFrom = p;
    if (link) link->ChangeGroupMerch(this, p);
  }
  if (pFound && link) link->NotifyViewMerchChanged(this, pFound);
}

// Returns TRUE if the key was used. Repeats that come too soon are answered with FALSE, as are
// keys for a view that is not the active one.
BOOL CIoViewChart::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (m_pIoViewManager && m_pIoViewManager->GetActiveIoView() != this) return FALSE;
  if (m_KeyLimiter.IsTooSoon(static_cast<long>(nChar))) return FALSE;
  const bool bCtrl = ::GetKeyState(VK_CONTROL) < 0;
  const bool bCross = IsCrossCursorShown();
  switch (nChar) {
    case VK_LEFT:
      // Ctrl selects the other arrow operation only while no cross cursor is shown; with the
      // cursor visible, arrows do the plain left and right operation with or without Ctrl.
      if (!bCtrl || bCross)
        OnKeyLeft();
      else
        OnKeyCtrlLeft(static_cast<int>(nRepCnt));
      return TRUE;
    case VK_RIGHT:
      if (!bCtrl || bCross)
        OnKeyRight();
      else
        OnKeyCtrlRight(static_cast<int>(nRepCnt));
      return TRUE;
    case VK_UP: OnKeyUp(); return TRUE;
    case VK_DOWN: OnKeyDown(); return TRUE;
    case VK_HOME: OnKeyHome(); return TRUE;
    case VK_END: OnKeyEnd(); return TRUE;
    case VK_SPACE: OnKeySpace(); return TRUE;
    default: break;
  }
  // Keys without an operation of their own are offered to the region, whose answer becomes the
  // result.
  return m_pRegionMain && m_pRegionMain->TestKeyDown(nChar, nRepCnt, nFlags);
}
