// The trend's button row: which buttons a merch kind gets, the mode a button
// applies to the sub-regions, the indicator of the second sub-region, the
// row's layout, painting and mouse handling, the 指标 pop-up, the indicator
// menus of the context menu and a few small overrides.
#include <algorithm>

#include "ChartRegion.h"
#include "FontFactory.h"
#include "FormulaLib.h"
#include "FormularContent.h"
#include "GdiPlus.h"
#include "IndexCurves.h"
#include "IndexParam.h"
#include "IoViewShare.h"
#include "IoViewTrend.h"
#include "Language.h"
#include "NewMenu.h"
#include "NodeSequence.h"
#include "RealtimePrice.h"
#include "SkinManager.h"

namespace {

COLORREF SkinColor(int i) {
  // Starting from 0, which is black, keeps the result defined even if the lookup leaves the
  // variable unwritten.
  unsigned long c = 0;
  CSkinManager::Ins().GetOneColor(i, c);
  return static_cast<COLORREF>(c);
}

// The translated text doubles as the indicator's name: ApplyTrendMode passes it to
// ShowModeIndicator and compares remembered names with it, so both uses must go through this
// function.
CString RiskLineName() { return CLanguage::GetInistance().TranslateText(u"IoViewTrend_11170_0", u"风警线"); }

}  // namespace

// ---- the row of a merch ----

void CIoViewTrend::BuildTrendButtons() {
  const std::vector<T_TrendBtn>& table = T_TrendBtn::Table();
  // Without a merch, report type 22 and row kind 4 are used, so a row can still be built.
  const int report = m_pMerchXml ? GetMerchReportType(m_pMerchXml) : 22;
  // The choice is remembered per report type as a position in the row, not as a button id, which
  // is why it is checked against the new row's length below.
  if (auto it = m_mapMerchTypeBtn.find(report); it != m_mapMerchTypeBtn.end()) m_iTrendBtnCur = it->second;
  const int kind = m_pMerchXml ? T_TrendBtn::RowKindOf(report) : 4;
  m_aTrendBtns.clear();
  m_iTrendBtnHover = -1;
  for (const T_TrendBtn& b : table)
    if (b.nReportType == kind) {
      m_aTrendBtns.push_back(b);
      // The parent is set on the row's own copy, because the shared table is constant.
      m_aTrendBtns.back().SetParentWnd(this);
    }
  if (!m_aTrendBtns.empty()) {
    // A remembered 5 in a row of four buttons, or a -1, falls back to the first button.
    if (m_iTrendBtnCur < 0 || m_iTrendBtnCur >= int(m_aTrendBtns.size())) m_iTrendBtnCur = 0;
    // All checks are cleared before one is set, so the row ends up with a single checked button.
    for (T_TrendBtn& b : m_aTrendBtns) b.btn.SetCheckStatus(FALSE, FALSE);
    m_aTrendBtns[size_t(m_iTrendBtnCur)].btn.SetCheckStatus(TRUE, FALSE);
  }
  ApplyTrendBtnColors();
  UpdateTrendBtnCaptions();
  // The row may be built before the window exists; OnSize lays it out later.
  if (m_hWnd) LayoutTrendButtons(false);
}

int CIoViewTrend::GetTrendMode() const {
  // An empty row or no choice yields ETNone, which ApplyTrendMode handles in its default branch.
  if (m_iTrendBtnCur < 0 || m_iTrendBtnCur >= int(m_aTrendBtns.size())) return T_TrendBtn::ETNone;
  return m_aTrendBtns[size_t(m_iTrendBtnCur)].nType;
}

namespace {

// Sizes and region layout are settled before everything is flagged for drawing and the window
// invalidated, so the repaint works from the new geometry.
void Relayout(CIoViewTrend& v) {
  if (v.m_pRegionMain) v.m_pRegionMain->NestSizeAll();
  v.AdjustRegionLayout(true);
  if (v.m_pRegionMain) v.m_pRegionMain->SetDrawFlag(CIoViewChart::kDrawAll);
  if (v.m_hWnd) v.Invalidate();
}

}  // namespace

void CIoViewTrend::ApplyTrendMode(bool bRequest) {
  if (!m_pMerchXml) return;
  const int report = GetMerchReportType(m_pMerchXml);
  // Stores the choice that BuildTrendButtons restores when a merch of the same report type is
  // shown again.
  m_mapMerchTypeBtn[report] = m_iTrendBtnCur;
  m_mapSpecialCurves.clear();
  switch (GetTrendMode()) {
    case T_TrendBtn::ETIndex:
      // ShowModeIndicator records the risk line in the same map as ordinary indicators, so that
      // name is skipped here; otherwise the index mode would come back showing the risk line.
      if (auto it = m_mapMerchTypeIndex.find(report); it != m_mapMerchTypeIndex.end() && it->second != RiskLineName())
        m_StrTrendIndexName = it->second;
      if (PickModeIndicator())
        ShowModeIndicator(m_StrTrendIndexName, false);
      else
        RemoveModeIndicator();
      Relayout(*this);
      break;
    case T_TrendBtn::ETVolumeRatio:
    case T_TrendBtn::ETBuySell:
    case T_TrendBtn::ETLongShort:
    case T_TrendBtn::ETRiseFall:
      CreateSpecialCurves();
      if (bRequest) RequestSpecialData();
      break;
    case T_TrendBtn::ETAuction:
      if (!IsStockMerch(m_pMerchXml)) break;
      // The auction area covers one day, so a multi-day trend is first switched to a single day
      // and its data handler run. The qualified call uses this class's own SetTrendDays even if a
      // derived class overrides it.
      if (m_iTrendDays != 1) {
        CIoViewTrend::SetTrendDays(1, false, false);
        OnVDataMerchKLineUpdate(m_pMerchXml, 0);
      }
      RemoveModeIndicator();
      // Nodes are rebuilt before the layout and the repaint, so both see the current auction
      // records; new data is requested last.
      UpdateAuctionNodes();
      Relayout(*this);
      if (bRequest) RequestSpecialData();
      break;
    case T_TrendBtn::ETRiskLine:
      // The previous indicator goes first, then ShowModeIndicator adds the second sub-region again
      // and fills it.
      RemoveModeIndicator();
      Relayout(*this);
      ShowModeIndicator(RiskLineName(), false);
      break;
    case T_TrendBtn::ETVolume:
      if (m_SubRegions.GetSize() < 2)
        Relayout(*this);
      else
        RemoveModeIndicator();
      break;
    default: break;
  }
  // The auction mode has done its own layout before sending its request, so it is left out here.
  if (GetTrendMode() != T_TrendBtn::ETAuction) Relayout(*this);
}

bool CIoViewTrend::PickModeIndicator() {
  CStringArray names;
  // The current name is kept if it is among the allowed ones; otherwise the first allowed name
  // replaces it. With no library or an empty list the name becomes empty and the result is false,
  // which makes the caller remove the indicator.
  if (CFormulaLib* lib = CFormulaLib::Existing())
    lib->GetAllowNames(0x200001, names, GetMerchReportType(m_pMerchXml) == 3 ? 1 : 2);
  for (INT_PTR i = 0; i < names.GetSize(); ++i)
    if (names[i] == m_StrTrendIndexName) return true;
  m_StrTrendIndexName = names.GetSize() > 0 ? names[0] : CString();
  return !m_StrTrendIndexName.IsEmpty();
}

bool CIoViewTrend::ShowModeIndicator(const CString& StrName, bool bCheckRight) {
  T_MerchNodeUserData* main = GetMainNode();
  if (!m_pRegionMain || !main || StrName.IsEmpty()) return false;
  // With one sub-region a second is added, and the count is read again because a successful return
  // alone does not prove that the region arrived.
  if (m_SubRegions.GetSize() == 1 && (!AddSubRegion(false, true) || m_SubRegions.GetSize() == 1)) return false;
  if (m_SubRegions.GetSize() != 2 || !m_SubRegions[1].m_pSubRegionMain) return false;
  // The right is checked before anything is deleted, so a refusal leaves the present indicator in
  // place.
  if (!CheckIndexRight(StrName, bCheckRight ? 1 : 0)) return false;
  CChartRegion* second = m_SubRegions[1].m_pSubRegionMain;
  // An indicator already shown in this region also gives false, so that result does not always
  // mean an error.
  for (INT_PTR i = 0; i < main->aIndexs.GetSize(); ++i)
    if (main->aIndexs[i] && main->aIndexs[i]->pRegion == second && main->aIndexs[i]->GetName() == StrName)
      return false;
  m_pRegionMain->SetDrawFlag(kDrawAll);
  // The old curves go before the new parameter is attached, so the second sub-region holds one
  // mode indicator at a time.
  DeleteRegionCurves(second);
  T_IndexParam* p = AddIndexToRegion(second, StrName, 1);
  if (!p) return false;
  CreateIndexCurves(this, this, second, main, p, 0, int(main->m_aKLinesShow.GetSize()));
  if (NeedFlatMinutes()) HideFlatIndexValues();
  // Remembered per report type, so that the index mode can bring the same indicator back.
  if (m_pMerchXml) m_mapMerchTypeIndex[GetMerchReportType(m_pMerchXml)] = StrName;
  if (m_hWnd) Invalidate();
  return true;
}

void CIoViewTrend::RemoveModeIndicator() {
  T_MerchNodeUserData* main = GetMainNode();
  // Acts just when there are exactly two sub-regions, so callers can use it freely when no mode
  // indicator is shown.
  if (m_SubRegions.GetSize() != 2 || !main) return;
  CChartRegion* second = m_SubRegions[1].m_pSubRegionMain;
  m_mapSpecialCurves.clear();
  DeleteRegionCurves(second);
  // Counting down keeps the positions still to visit valid when entries leave the array.
  // Parameters are matched by their region pointer, so this runs before the region itself is
  // deleted.
  for (INT_PTR i = main->aIndexs.GetSize() - 1; i >= 0; --i)
    if (main->aIndexs[i] && main->aIndexs[i]->pRegion == second) RemoveIndexParam(main->aIndexs[i]);
  DeleteSubRegion(second, false);
  ForgetPendingIndexRegion(second);
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) Invalidate();
}

void CIoViewTrend::ToggleCallAuction() {
  // Gives the auction button's position in the row, or -1 when this kind of merch has none.
  const int i = [&] {
    for (size_t k = 0; k < m_aTrendBtns.size(); ++k)
      if (m_aTrendBtns[k].nId == T_TrendBtn::kFirstId + T_TrendBtn::ETAuction) return int(k);
    return -1;
  }();
  const int report = GetMerchReportType(m_pMerchXml);
  // Changes the check marks, the current index and the remembered choice together but applies no
  // mode; the code below does that work itself.
  auto select = [&](int k) {
    for (T_TrendBtn& b : m_aTrendBtns) b.btn.SetCheckStatus(FALSE, FALSE);
    m_iTrendBtnCur = k;
    if (k >= 0 && k < int(m_aTrendBtns.size())) m_aTrendBtns[size_t(k)].btn.SetCheckStatus(TRUE, FALSE);
    m_mapMerchTypeBtn[report] = k;
  };
  // Switching off falls back to the first button of the row.
  if (IsAuctionBtnSelected()) {
    RemoveModeIndicator();
    if (!m_aTrendBtns.empty()) select(0);
    Relayout(*this);  // after the choice, so the auction margin goes too
    return;
  }
  if (i < 0) return;
  // The choice is made before the layout, because the auction margin depends on it.
  select(i);
  if (m_iTrendDays != 1) {
    CIoViewTrend::SetTrendDays(1, false, false);
    if (m_pMerchXml) OnVDataMerchKLineUpdate(m_pMerchXml, 0);
  }
  RemoveModeIndicator();
  UpdateAuctionNodes();
  Relayout(*this);
  RequestSpecialData();
}

void CIoViewTrend::UpdateAuctionToolButton() {
  // The tool button is looked up under key 2 and shown just for rows that offer the auction mode;
  // before it exists there is nothing to do.
  auto it = m_mapBtnGeneral.find(2);
  if (it == m_mapBtnGeneral.end()) return;
  const bool has = std::any_of(m_aTrendBtns.begin(), m_aTrendBtns.end(),
                               [](const T_TrendBtn& b) { return b.nType == T_TrendBtn::ETAuction; });
  it->second.SetVisiable(has ? TRUE : FALSE);
}

// ---- geometry, painting and the mouse ----

bool CIoViewTrend::IsTrendButtonRowShown() {
  return m_bShowIndexToolBar && !m_bNoBars && GetStyleIndex() != 7 && !m_bHistoryTrend;
}

void CIoViewTrend::LayoutTrendButtons(bool bResize) {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  CWnd* parent = GetParent();
  const bool inView = parent && parent->IsKindOf(RUNTIME_CLASS(CIoViewBase));
  // A row that is empty, hidden or placed inside another view gets its top at the client's bottom,
  // so the button rectangles have no height.
  const int top = (m_aTrendBtns.empty() || inView || !IsTrendButtonRowShown()) ? rc.bottom : rc.bottom - 21;
  int left = rc.left;
  for (T_TrendBtn& b : m_aTrendBtns) {
    // Buttons are 90 pixels wide but advance by 89, so neighbours share one column for their
    // frames: with the client's left at 0 they span 0 to 90, then 89 to 179.
    CRect r(left, top, left + 90, rc.bottom);
    b.btn.SetRect(&r);
    left += 89;
  }
  if (bResize && m_pRegionMain) m_pRegionMain->ReSizeAll();
}

void CIoViewTrend::DrawTrendButtons(CDC* pDC, const CRect& rcClient) {
  // In a window shorter than the bar the band is cut at the client's top instead of starting above
  // it.
  CRect band(rcClient.left, std::max(rcClient.top, rcClient.bottom - kTrendBarHeight), rcClient.right,
             rcClient.bottom);
  if (band.IsRectEmpty()) return;
  pDC->FillSolidRect(&band, SkinColor(21));
  pDC->FillSolidRect(band.left, band.top + 1, band.Width(), 1, SkinColor(22));
  Gdiplus::Graphics g(pDC->GetSafeHdc());
  for (T_TrendBtn& b : m_aTrendBtns) {
    b.btn.SetShift(0);
    b.btn.DrawButton(&g);
  }
}

// Repaints the row directly, without waiting for a paint message. It is drawn off screen first and
// copied in one step, which avoids flicker.
void CIoViewTrend::PaintTrendButtons() {
  if (!m_hWnd || !IsTrendButtonRowShown()) return;
  CClientDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  // The bitmap has the size of the whole client area, so the buttons keep their client
  // coordinates; just the band at the bottom is copied.
  bmp.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
  CBitmap* old = mem.SelectObject(&bmp);
  mem.SetBkMode(TRANSPARENT);
  DrawTrendButtons(&mem, rc);
  const int top = std::max(rc.top, rc.bottom - kTrendBarHeight);
  dc.BitBlt(rc.left, top, rc.Width(), rc.bottom - top, &mem, rc.left, top, SRCCOPY);
  // The bitmap must be out of the DC before it is destroyed at the end of the function.
  mem.SelectObject(old);
}

int CIoViewTrend::HitTestTrendBtn(CPoint pt) {
  // While the row is hidden nothing is hit, so the mouse handlers pass the click on to the chart.
  if (!IsTrendButtonRowShown()) return -1;
  for (size_t i = 0; i < m_aTrendBtns.size(); ++i)
    if (m_aTrendBtns[i].btn.PtInButton(pt)) return int(i);
  return -1;
}

int CIoViewTrend::GetTrendBtnIndexById(int iId) {
  for (size_t i = 0; i < m_aTrendBtns.size(); ++i)
    if (m_aTrendBtns[i].nId == iId) return int(i);
  // An unknown id gives 0, the same as the first button, so a caller must make sure that the id is
  // in the row, as OnCommand does.
  return 0;
}

void CIoViewTrend::OnSize(UINT nType, int cx, int cy) {
  CIoViewChart::OnSize(nType, cx, cy);
  // Button positions derive from the client's bottom edge, so they are set again after the base
  // class has taken the new size.
  LayoutTrendButtons(false);
  if (m_hWnd && !m_StrCalendarText.empty()) m_bCalendarReparse = 1;
}

void CIoViewTrend::OnLButtonDown(UINT nFlags, CPoint pt) {
  const int i = HitTestTrendBtn(pt);
  if (i >= 0) {
    // This changes the look alone. m_iTrendBtnCur stays as it was, so that OnCommand can tell from
    // it whether the mode really changed.
    for (T_TrendBtn& b : m_aTrendBtns)
      if (b.btn.GetCheck()) {
        b.btn.MouseLeave(FALSE);
        b.btn.SetCheckStatus(FALSE, TRUE);
      }
    CPolygonButton& hit = m_aTrendBtns[size_t(i)].btn;
    if (!hit.GetCheck()) hit.SetCheckStatus(TRUE, FALSE);
    hit.LButtonDown(TRUE);
    // Returning here keeps the click from reaching the chart under the row.
    return;
  }
  CIoViewChart::OnLButtonDown(nFlags, pt);
}

void CIoViewTrend::OnLButtonUp(UINT nFlags, CPoint pt) {
  const int i = HitTestTrendBtn(pt);
  if (i >= 0) {
    m_aTrendBtns[size_t(i)].btn.LButtonUp(TRUE);
    return;
  }
  CIoViewChart::OnLButtonUp(nFlags, pt);
}

BOOL CIoViewTrend::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Ten ids belong to the row. One whose button is absent is still consumed, and does not reach
  // the other handlers.
  if (id >= UINT(T_TrendBtn::kFirstId) && id <= UINT(T_TrendBtn::kFirstId + 9)) {
    const bool has = std::any_of(m_aTrendBtns.begin(), m_aTrendBtns.end(),
                                 [&](const T_TrendBtn& b) { return b.nId == int(id); });
    if (has) {
      const int i = GetTrendBtnIndexById(int(id));
      // Pressing the current button again does not apply its mode a second time.
      if (i != m_iTrendBtnCur) {
        m_iTrendBtnCur = i;
        for (size_t k = 0; k < m_aTrendBtns.size(); ++k) m_aTrendBtns[k].btn.SetCheckStatus(int(k) == i, FALSE);
        ApplyTrendMode(true);
        PaintTrendButtons();
      }
      // This stands outside the change test, so the index button opens its menu on a repeated
      // press too, which is how another indicator is chosen.
      if (m_aTrendBtns[size_t(i)].nType == T_TrendBtn::ETIndex && m_hWnd) ShowVolIndexMenu();
    }
    return TRUE;
  }
  if (id >= kVolIndexMenuFirst && id <= kVolIndexMenuLast) {
    OnVolIndexMenuCommand(id);
    return TRUE;
  }
  if (HandleTrendCommand(id)) return TRUE;
  return CIoViewChart::OnCommand(wParam, lParam);
}

// ---- colours and captions ----

void CIoViewTrend::ApplyTrendBtnColors() {
  if (m_aTrendBtns.empty()) return;
  // Text and background take three colours apiece from the skin, while the frame uses one colour
  // for all three of its states.
  unsigned long f1 = 0, f2 = 0, f3 = 0, t1 = 0, t2 = 0, t3 = 0;
  CSkinManager::Ins().GetThreeColor(2, f1, f2, f3);
  CSkinManager::Ins().GetThreeColor(3, t1, t2, t3);
  const COLORREF frame = SkinColor(22), bk = SkinColor(21);
  for (T_TrendBtn& b : m_aTrendBtns) {
    b.btn.SetTextColor(t1, t2, t3);
    b.btn.SetTextBkgColor(f1, f2, f3);
    b.btn.SetTextFrameColor(frame, frame, frame);
    b.btn.SetBtnBkgColor(bk);
  }
}

void CIoViewTrend::UpdateTrendBtnCaptions() {
  // Captions come from the type, so a language change can refresh them without rebuilding the row
  // and losing the choice.
  for (T_TrendBtn& b : m_aTrendBtns) b.btn.SetCaption(T_TrendBtn::GetCaption(b.nType), FALSE);
}

// ---- the 指标 pop-up ----

void CIoViewTrend::BuildVolIndexMenu(CNewMenu& Menu) {
  m_mapVolIndexMenu.clear();
  bool checked = false;
  // The command id is the first id plus the position in the name list, and the loop stops before
  // leaving the reserved id range.
  for (INT_PTR i = 0; i < m_aDefaultIndexNames.GetSize() && kVolIndexMenuFirst + UINT(i) <= kVolIndexMenuLast; ++i) {
    const CString& StrName = m_aDefaultIndexNames[i];
    m_mapVolIndexMenu[int(i)] = StrName;
    // VOL keeps its position but gets no menu item, so the ids have a gap: for names A, VOL, B the
    // items use offsets 0 and 2.
    if (StrName == u"VOL") continue;
    UINT flags = MF_STRING;
    // The first matching name alone is checked, even if the list contains it twice.
    if (!checked && StrName == m_StrVolIndexName) flags |= MF_CHECKED, checked = true;
    Menu.AppendMenu(flags, kVolIndexMenuFirst + UINT(i), StrName);
  }
}

void CIoViewTrend::ShowVolIndexMenu() {
  CNewMenu menu;
  if (!menu.CreatePopupMenu()) return;
  BuildVolIndexMenu(menu);
  auto it = std::find_if(m_aTrendBtns.begin(), m_aTrendBtns.end(),
                         [](const T_TrendBtn& b) { return b.nType == T_TrendBtn::ETIndex; });
  if (it != m_aTrendBtns.end() && menu.GetMenuItemCount() > 0) {
    CRect rc;
    it->btn.GetRect(rc);
    ClientToScreen(&rc);
    // The menu's bottom edge is aligned with the button's top, so it opens upwards from the row at
    // the window's bottom.
    menu.TrackPopupMenu(TPM_VERTICAL | TPM_BOTTOMALIGN | TPM_LEFTALIGN, rc.left, rc.top, this);
  }
  menu.DestroyMenu();
}

void CIoViewTrend::OnVolIndexMenuCommand(UINT nId) {
  // The map is a member because the command is handled after the menu object has gone. An id
  // without an entry clears the name and changes nothing on screen.
  auto it = m_mapVolIndexMenu.find(int(nId - kVolIndexMenuFirst));
  m_StrVolIndexName = it != m_mapVolIndexMenu.end() ? it->second : CString();
  if (!m_StrVolIndexName.IsEmpty()) {
    // Both names are set, so PickModeIndicator later keeps this choice if it is allowed. The user
    // asked for this indicator, so the right is checked with the flag set, unlike on a mode
    // change.
    m_StrTrendIndexName = m_StrVolIndexName;
    ShowModeIndicator(m_StrVolIndexName, true);
  }
}

// ---- the context menu's indicator lists ----

bool CIoViewTrend::AppendIndexGroupMenus(CNewMenu* pMenu) {
  CFormulaLib* lib = CFormulaLib::Existing();
  if (!m_pRegionPick || !pMenu || !lib) return false;
  const bool bMain = m_pRegionPick == m_pRegionMain;
  // The flag selects formulas fit for the region picked: one bit for the main region, another for
  // a sub-region.
  const DWORD fit = bMain ? 0x100000 : 0x200000;
  const int cls = m_pMerchXml ? (GetMerchReportType(m_pMerchXml) == 3 ? 1 : 2) : 0;
  // Names are stored in step with the counter, so a command id minus kIndexMenuBase is the
  // position in this list, across all groups.
  m_aIndexMenuNames.RemoveAll();
  int counter = 0;
  for (const auto* groups : {&lib->GetSysIndexGroups(), &lib->GetUserIndexGroups()}) {
    for (const T_IndexGroupItem& g : *groups) {
      if (g.m_aFormulars.empty()) continue;
      CNewMenu sub;
      sub.CreatePopupMenu();
      // Once one formula in the group has a description, the flag stays set for the items after
      // it; those before it were formatted without.
      bool bDescription = false;
      for (CFormularContent* c : g.m_aFormulars) {
        if (!c || c->m_bHidden || !(c->m_dwFlag & fit) || !c->IsIndexStockTypeMatched(cls)) continue;
        if (!lib->BeIndexShow(c->m_StrName)) continue;
        // the group ids end where the allowed list's begin
        if (counter >= kMaxIndexMenuItems) break;
        if (!c->m_StrDesc.IsEmpty()) bDescription = true;
        sub.AppendMenu(MF_STRING, UINT(kIndexMenuBase + counter),
                       FormatMenuItemText(c->m_StrName, c->m_StrDesc, bDescription));
        m_aIndexMenuNames.Add(c->m_StrName);
        ++counter;
      }
      // Detach gives the menu handle to the parent menu, so the local object no longer owns it
      // when it goes out of scope. A group whose formulas were all filtered out is not shown.
      if (sub.GetMenuItemCount() > 0)
        pMenu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), g.m_StrName);
      else
        sub.DestroyMenu();
    }
  }
  return true;
}

int CIoViewTrend::AppendAllowedIndexMenu(CNewMenu* pMenu) {
  T_MerchNodeUserData* main = GetMainNode();
  CFormulaLib* lib = CFormulaLib::Existing();
  // Returns -1 when the list cannot be built, as distinct from 0 for an empty list.
  if (!pMenu || !main || !m_pMerchXml || !lib) return -1;
  const DWORD flags =
      NodeIntervalToFlag(main->m_eTimeIntervalFull) | (m_pRegionPick == m_pRegionMain ? 0x100000u : 0x200000u);
  const bool index = GetMerchReportType(m_pMerchXml) == 3;
  m_aMenuNames.RemoveAll();
  lib->GetAllowNames(flags, m_aMenuNames, index ? 1 : 2);
  CStringArray shown;
  GetRegionIndexNames(m_pRegionPick, shown);
  // Indicators already in the region are removed before ids are given out, because the ids are
  // positions in the reduced list.
  ExcludeNames(m_aMenuNames, shown);
  int i = 0;
  for (; i < int(m_aMenuNames.GetSize()) && i < kMaxIndexMenuItems; ++i) {
    CFormularContent* c = FindFormula(m_aMenuNames[i]);
    if (!c) continue;
    // Type 1 is for indexes alone and type 2 for other merchs alone. Skipped names leave gaps in
    // the ids so that these still point into m_aMenuNames.
    if ((c->m_byteIndexStockType == 1 && !index) || (c->m_byteIndexStockType == 2 && index)) continue;
    pMenu->AppendMenu(MF_STRING, kAllowedIndexMenuFirst + UINT(i),
                      FormatMenuItemText(c->m_StrName, c->m_StrDesc, false));
  }
  // This is the number of list positions walked, which can exceed the number of items appended.
  return i;
}

// ---- titles, language and skin ----

void CIoViewTrend::UpdateCurveTitles() {
  if (!m_pMerchXml || !m_pRegionMain) return;
  // Curves 0 and 1 are the price and average lines; either may be absent and is then passed over.
  if (CChartCurve* c = m_pRegionMain->GetCurve(0)) c->SetTitle(TrendTextOf(u"IoViewTrend_88_0", u" 分时走势"));
  if (CChartCurve* c = m_pRegionMain->GetCurve(1)) c->SetTitle(TrendTextOf(u"IoViewTrend_89_0", u"均线"));
  UpdateTrendTitle();
}

void CIoViewTrend::UpdateDataWindowTitles() {
  CGridCtrlSys& g = m_GridDataWindow;
  // The texts are set when the grid window exists and has more than four rows, so the fixed cells
  // below are present.
  if (!m_pMerchXml || !::IsWindow(g.m_hWnd) || g.GetRowCount() <= 4) return;
  const bool index = GetMerchReportType(m_pMerchXml) == 3;
  g.SetItemText(1, 0, index ? TrendTextOf(u"IoViewTrend_254_0", u"最新价") : TrendTextOf(u"IoViewTrend_248_0", u"价格"));
  g.SetItemText(2, 0, index ? TrendTextOf(u"IoViewTrend_255_0", u"领先") : TrendTextOf(u"IoViewTrend_253_0", u"均价"));
}

bool CIoViewTrend::OnUiUpdateMsg() {
  // Titles, captions and grid texts are translated again before the base class handles the
  // message.
  UpdateCurveTitles();
  UpdateTrendBtnCaptions();
  UpdateDataWindowTitles();
  CIoViewChart::OnUiUpdateMsg();
  return true;
}

void CIoViewTrend::OnSkinUpdateMsg(int iKind) {
  CIoViewChart::OnSkinUpdateMsg(iKind);
  // The base class handles every kind of skin message; the row is recoloured and painted at once
  // for kind 2 alone.
  if (iKind == 2) {
    ApplyTrendBtnColors();
    PaintTrendButtons();
  }
}

bool CIoViewTrend::GetAdvertisePopupRect(int w, int h, CRect& rc) {
  // A size that is not positive returns before rc is touched, while later failures leave it empty.
  if (w <= 0 || h <= 0) return false;
  rc.SetRectEmpty();
  CChartCurve* dep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
  if (!m_pMerchXml || !dep) return false;
  const CRect C = m_pRegionMain->GetRectCurves();
  const int m = (C.top + C.bottom) / 2;
  bool upper = false;
  if (const CRealtimePrice* q = m_pMerchXml->m_pRealtimePrice) {
    int y = 0;
    // Tells whether the newest price lies above the middle of the curve area. If there is no price
    // or it cannot be placed, it counts as being in the lower half.
    if (dep->PriceYToRegionY(q->m_fPriceNew, y)) upper = m_pRegionMain->RegionYToClient(y) < m;
  }
  // The box is centred a quarter of the height from the edge opposite the price, so it stays off
  // the current price. For curves from 0 to 400 and a box 100 high, its top is 250 when the price
  // is high and 50 otherwise.
  const int top = upper ? C.bottom - C.Height() / 4 - h / 2 : C.top + C.Height() / 4 - h / 2;
  rc.SetRect(C.right - w, top, C.right, top + h);
  // Coordinates are in screen units once the window exists, and in client units before that.
  if (m_hWnd) ClientToScreen(&rc);
  return true;
}

bool CIoViewTrend::IsAdvertiseReady() { return m_pMerchXml && m_pMerchXml->m_pRealtimePrice; }
