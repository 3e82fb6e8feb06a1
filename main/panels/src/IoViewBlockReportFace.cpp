// The hot-sector report's window: creation, timers, layout and title,
// selection linking, the context menu and the page element.
#include <cstring>

#include "AbsCenterManager.h"
#include "DefaultElement.h"
#include "ExcelExchange.h"
#include "GridCellSys.h"
#include "GuiTabSkin.h"
#include "FaceScheme.h"
#include "IoViewBlockReport.h"
#include "IoViewReport.h"
#include "IoViewTypeLookup.h"
#include "Language.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "Market.h"
#include "MarketIOCTimeInfo.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MerchPanel.h"
#include "NewMenu.h"
#include "ViewMenuParts.h"
#include "PgfManager.h"
#include "ReportBlockDesc.h"
#include "SkinManager.h"
#include "StringHelper.h"
#include "WindowInput.h"
#include "tinyxml.h"

namespace {
// Looks the text up anew on each call and keeps nothing, so titles and menu entries are translated
// when they are built.
CString TrBlock(const char16_t* pszKey, const char16_t* pszDefault) {
  return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}
}  // namespace

// Creates tab bar, scroll bars and grid with empty rectangles, which RecalcLayout sizes later. The
// grid is fully configured before InitTabs, since that call already sets columns and rows and
// sends the first request.
int CIoViewBlockReport::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  m_tabWnd.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kTabId);
  ApplyTabSkin();
  m_tabWnd.SetTabSpace(1);
  m_tabWnd.SetUserCB(this);
  m_tabWnd.SetALingTabs(CGuiTabWnd::ALN_BOTTOM);
  m_vScroll.Create(WS_CHILD | WS_VISIBLE | 0x101, this, CRect(0, 0, 0, 0), kVScrollId);
  m_vScroll.SetScrollRange(0, 10);
  m_hScroll.Create(WS_CHILD | WS_VISIBLE | 0x100, this, CRect(0, 0, 0, 0), kHScrollId);
  m_hScroll.SetScrollRange(0, 10);
  m_grid.Create(CRect(0, 0, 0, 0), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  m_grid.SetDefCellWidth(60);
  m_grid.SetWholeCellVisibility(FALSE);
  m_grid.SetFirstSortAscending(FALSE);
  // In virtual mode the grid stores no cell contents: it asks the view for them through
  // OnGridDispInfo and orders rows with the comparison set below.
  m_grid.SetVirtualMode(TRUE);
  m_grid.SetVirtualCompare(&CIoViewBlockReport::CompareRows);
  // the view applies the sign rule itself (per cell), so the drawing cell is the plain system one
  m_grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellSys));
  // The grid keeps a separate default cell for each combination of fixed row and fixed column, so
  // all four are set to the same format and default colours.
  for (BOOL fr : {FALSE, TRUE})
    for (BOOL fc : {FALSE, TRUE}) {
      CGridDefaultCell* d = m_grid.GetDefaultCell(fr, fc);
      d->SetFormat(2085);
      d->SetTextClr(CLR_GRID_DEFAULT);
      d->SetBackClr(CLR_GRID_DEFAULT);
    }
  m_vScroll.SetOwner(&m_grid);
  m_hScroll.SetOwner(&m_grid);
  // The scroll bars are separate child windows beside the grid; here the grid is told to use them,
  // and each bar also reports to this view.
  m_grid.SetXScrollBars(&m_hScroll, &m_vScroll);
  m_hScroll.AddMsgListener(m_hWnd);
  m_vScroll.AddMsgListener(m_hWnd);
  m_grid.SetHeaderSort(FALSE);
  m_grid.SetCallBack(this);
  m_grid.ShowGridLines(FALSE);
  m_grid.SetFixedColumnCount(2);
  m_grid.SetFixedRowCount(1);
  ApplyGridFonts();
  InitTabs();
  // The first two timers repeat once a minute, for the statistics and the date. The third runs
  // until the grid has rows.
  SetTimer(kTimerLogic, 60000, nullptr);
  SetTimer(kTimerDate, 60000, nullptr);
  SetTimer(kTimerFirstCell, 1000, nullptr);
  CGmtTime now;
  // Starts with the server's day, so that a date is there even if no trading day can be found.
  // UpdateTradingDate then refines it without a repaint.
  if (GetServerTime(now)) now.GetLocalTm(&m_tmTradingDay);
  UpdateTradingDate(FALSE);
  // Registered last, when all child windows exist, because a configuration call rebuilds the tabs
  // at once. The flag tells OnDestroy and the destructor that there is a registration to remove.
  CBlockConfig::Instance()->AddListener(this);
  m_bListening = true;
  return 0;
}

// Data cells use font 2, while the fixed rows and columns use font 0. The window test lets FromXml
// call this before the grid has been created.
void CIoViewBlockReport::ApplyGridFonts() {
  if (!m_grid.GetSafeHwnd()) return;
  m_grid.GetDefaultCell(FALSE, FALSE)->SetFont(GetIoViewFont(2));
  m_grid.GetDefaultCell(TRUE, FALSE)->SetFont(GetIoViewFont(0));
  m_grid.GetDefaultCell(FALSE, TRUE)->SetFont(GetIoViewFont(0));
  m_grid.GetDefaultCell(TRUE, TRUE)->SetFont(GetIoViewFont(0));
}

// Reacts to kind 1 alone. The layout follows the rebuilt tabs because the bar's width depends on
// them; the current collection is then selected again with no sort requested.
void CIoViewBlockReport::OnBlockConfigInit(int iKind) {
  if (iKind != 1) return;
  InitTabs();
  RecalcLayout();
  SelectCollection(m_iClassId, -1, 0);
}

void CIoViewBlockReport::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

// The sort timer and the statistics timer divide the work by m_bServerSort, so one of them sends a
// request and the other stays quiet. A sort answer triggers its own statistics request.
void CIoViewBlockReport::OnTimer(UINT_PTR nIDEvent) {
  switch (nIDEvent) {
    case kTimerServerSort:
      if (m_bServerSort) RequestServerSort();
      break;
    case kTimerLogic:
      if (!m_bServerSort) RequestLogicBlocks();
      break;
    case kTimerDate: UpdateTradingDate(TRUE); break;
    case kTimerFirstCell:
      // The timer is stopped first and started again while the grid has no data rows. Once there
      // is one, its item data is read and the timer stays off.
      KillTimer(kTimerFirstCell);
      if (m_grid.GetRowCount() > m_grid.GetFixedRowCount())
        (void)m_grid.GetItemData(1, 0);
      else
        SetTimer(kTimerFirstCell, 1000, nullptr);
      break;
    default: break;
  }
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewBlockReport::OnTabSelChange(NMHDR*, LRESULT* pResult) {
  OnTabChanged();
  *pResult = 1;
}

// Handles the message that FromXml posts. The tab is loaded first, because loading it clears the
// sort that ApplySavedSort then sets.
LRESULT CIoViewBlockReport::OnTabAndSort(WPARAM, LPARAM) {
  OnTabChanged();
  ApplySavedSort();
  return 0;
}

// The left and right arrow keys scroll the grid sideways. Returning TRUE consumes them, so the
// grid does not also move its focus cell.
BOOL CIoViewBlockReport::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RIGHT || pMsg->wParam == VK_LEFT)) {
    if (pMsg->wParam == VK_RIGHT)
      m_hScroll.ScrollRight();
    else
      m_hScroll.ScrollLeft();
    return TRUE;
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

// ---- layout and title ----

void CIoViewBlockReport::RecalcLayout() {
  // Size messages can arrive before OnCreate has made the grid, so there is nothing to place yet.
  if (!m_hWnd || !m_grid.GetSafeHwnd()) return;
  constexpr int kBar = 12;
  CRect rc;
  GetClientRect(&rc);
  m_rcTitle = rc;
  m_rcTitle.bottom = rc.top;
  if (m_bShowTitle) {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetIoViewFontObject(0));
    // The height is measured with the current font, so the title grows with it: text 16 pixels
    // high gives a title of 26. The sample string is never drawn.
    m_rcTitle.bottom = m_rcTitle.top + dc.GetTextExtent(u"标题高度测试").cy + 10;
    dc.SelectObject(old);
    rc.top = m_rcTitle.bottom;
  } else {
    // An empty rectangle tells OnPaint and OnTabChanged that there is no title to draw or
    // invalidate.
    m_rcTitle.SetRectEmpty();
  }
  // With the tab bar switched off the size stays zero, so the grid starts directly below the
  // title.
  CSize tab(0, 0);
  if (m_bShowTab) {
    tab = m_tabWnd.GetWindowWishSize();
    tab.cy = m_iTabHeight;
  }
  // Too little height is left for the tab bar, so tab bar, grid and horizontal bar are reduced to
  // nothing instead of getting negative sizes.
  if (rc.Height() < tab.cy) {
    m_tabWnd.MoveWindow(0, 0, 0, 0);
    m_grid.MoveWindow(0, 0, 0, 0);
    m_hScroll.MoveWindow(0, 0, 0, 0);
    return;
  }
  // Keeps 125 pixels free to the right of the tabs and never goes below zero. In a width of 800, a
  // bar that wants 900 gets 675 and one that wants 300 gets 300.
  const int width = std::min<int>(std::max(0, rc.Width() - 125), tab.cx);
  m_tabWnd.MoveWindow(rc.left, rc.top, width, tab.cy);
  CRect h(rc.left, rc.bottom - kBar, rc.right, rc.bottom);
  m_hScroll.SetSBRect(&h, TRUE);
  rc.bottom -= kBar;
  rc.top += tab.cy;
  if (m_bShowVScroll) {
    // The right edge moves in first and the bar then starts there: with a right edge of 800, the
    // grid ends at 788 and the bar covers 788 to 800.
    rc.right -= kBar;
    CRect v(rc.right, rc.top, rc.right + kBar, rc.bottom);
    m_vScroll.SetSBRect(&v, TRUE);
  }
  m_grid.MoveWindow(&rc);
}

// Builds the title from the current tab's name, or uses the general title when no tab is current.
CString CIoViewBlockReport::GetTitleText() const {
  T_BlockReportTab tab;
  if (!GetCurrentTab(tab)) return TrBlock(u"IoViewBlockReport_218_0", u"热门板块分析");
  const CString suffix = TrBlock(u"IoViewBlockReport_207_0", u"板块");
  CString title;
  // A name that already ends in the suffix takes the format without it, so 行业板块 does not get the
  // word twice, while 行业 has it added. The length test requires at least one character before the
  // suffix.
  if (tab.m_StrName.GetLength() >= 3 && tab.m_StrName.Right(2) == suffix)
    title.Format(TrBlock(u"IoViewBlockReport_209_0", u"热门板块分析 -- %s"), tab.m_StrName.GetString());
  else
    title.Format(TrBlock(u"IoViewBlockReport_213_0", u"热门板块分析 -- %s板块"), tab.m_StrName.GetString());
  return title;
}

CString CIoViewBlockReport::GetDateText() const {
  const CString days = TrBlock(u"IoViewBlockReport_203_0", u"日一二三四五六");
  // tm_wday counts from Sunday as 0, and the default text is ordered the same way, so 3 gives 三.
  // The remainder keeps the index inside a shorter translation, and an empty one gives a blank.
  const char16_t day = days.IsEmpty() ? u' ' : days[m_tmTradingDay.tm_wday % days.GetLength()];
  CString text;
  // A tm structure counts years from 1900 and months from 0, hence the two additions.
  text.Format(TrBlock(u"IoViewBlockReport_222_0", u"今日: %04d-%02d-%02d, %c"), m_tmTradingDay.tm_year + 1900,
              m_tmTradingDay.tm_mon + 1, m_tmTradingDay.tm_mday, day);
  return text;
}

// Takes the recent trading day from the market of one reference merch and falls back to the
// server's own day. Without a center manager or a server time, the date shown stays as it is.
void CIoViewBlockReport::UpdateTradingDate(BOOL bRedraw) {
  if (!m_pCenterManager) return;
  CGmtTime now;
  if (!GetServerTime(now)) return;
  tm t{};
  now.GetLocalTm(&t);
  if (CMerch* ref = FindMerchByKey(0, u"00001"); ref && ref->m_pMarket) {
    CMarketIOCTimeInfo info;
    if (ref->m_pMarket->GetRecentTradingDay(now, info, *ref)) {
      CGmtTime day(info.m_TimeInit.m_time);
      day.GetLocalTm(&t);
    }
  }
  // Day and year are compared, not the time, so the minute timer causes a repaint when the date
  // changes and not on each tick.
  if (t.tm_yday != m_tmTradingDay.tm_yday || t.tm_year != m_tmTradingDay.tm_year) {
    m_tmTradingDay = t;
    if (bRedraw && m_hWnd) InvalidateRect(&m_rcTitle, FALSE);
  }
}

void CIoViewBlockReport::ApplyTabSkin() { ApplySkinTabColors(m_tabWnd); }

void CIoViewBlockReport::OnPaint() {
  // Created before the early returns because it validates the window's update region; without
  // that, Windows would keep sending paint messages.
  CPaintDC paint(this);
  if (!IsWindowVisible()) return;
  if (!merchpanel::PaintsNow(*this)) return;
  CRect rc;
  GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  CDC dc;
  // Everything is drawn into a bitmap of the client's size and copied in one step at the end,
  // which avoids flicker.
  dc.CreateCompatibleDC(&paint);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&paint, rc.Width(), rc.Height());
  CBitmap* oldBmp = dc.SelectObject(&bmp);
  CFont* oldFont = dc.SelectObject(GetIoViewFontObject(0));
  dc.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
  dc.SetBkColor(GetIoViewColor(ESCBackground));
  dc.SetBkMode(TRANSPARENT);
  if (m_bShowTitle && !m_rcTitle.IsRectEmpty()) {
    CRect r = m_rcTitle;
    r.left += 10;
    const CString title = GetTitleText();
    dc.SetTextColor(GetIoViewColor(ESCRise));
    dc.DrawText(title, &r, DT_VCENTER | DT_SINGLELINE);
    // The title text starts at 10, so this leaves a gap of 10 before the date: a title 100 wide
    // ends at 110 and the date begins at 120.
    r.left = dc.GetTextExtent(title).cx + 20;
    // The date is left out when the title takes up the whole width.
    if (r.Width() > 0) {
      dc.SetTextColor(GetIoViewColor(ESCVolumn2));
      dc.DrawText(GetDateText(), &r, DT_VCENTER | DT_SINGLELINE);
    }
    CPen pen(PS_SOLID, 1, GetIoViewColor(ESCChartAxisLine));
    CPen* op = dc.SelectObject(&pen);
    dc.MoveTo(rc.left, m_rcTitle.bottom - 1);
    dc.LineTo(rc.right, m_rcTitle.bottom - 1);
    dc.SelectObject(op);
    if (m_bActive) dc.FillSolidRect(3, 2, 2, 2, GetIoViewColor(ESCVolumn2));
  }
  if (m_tabWnd.GetSafeHwnd()) {
    CRect t;
    m_tabWnd.GetWindowRect(&t);
    ScreenToClient(&t);
    // The tab window can be narrower than the view, so the strip to its right is painted here in
    // the tab bar's colour.
    t.right = rc.right;
    if (m_aTabs.IsEmpty()) {
      m_tabWnd.ShowWindow(SW_HIDE);
      dc.FillSolidRect(&t, GetIoViewColor(ESCBackground));
    } else if (!t.IsRectEmpty()) {
      unsigned long c0 = 0, c1 = 0;
      CSkinManager::Ins().GetOneColor(0, c0);
      CSkinManager::Ins().GetOneColor(1, c1);
      dc.FillSolidRect(&t, c0);
      if (m_iTabLine > 0) {
        CPen pen(PS_SOLID, 1, c1);
        CPen* op = dc.SelectObject(&pen);
        dc.MoveTo(rc.left, t.bottom);
        dc.LineTo(rc.right, t.bottom);
        dc.SelectObject(op);
      }
    }
  }
  paint.BitBlt(0, 0, rc.Width(), rc.Height(), &dc, 0, 0, SRCCOPY);
  // The old objects go back before the function ends, since a bitmap must not be deleted while it
  // is selected in a device context.
  dc.SelectObject(oldFont);
  dc.SelectObject(oldBmp);
}

bool CIoViewBlockReport::OnUiUpdateMsg() {
  // The name map is reset before the repaint because the header cells fetch their names while the
  // grid draws.
  CBlockDataPseudo::ResetInitializeHeaderNameMap();
  if (m_hWnd) Invalidate();
  if (m_grid.GetSafeHwnd()) m_grid.Refresh();
  return true;
}

// Kind 2 renews the tab colours and scroll bar images; kinds 0 and 2 both renew the fonts. Layout
// has to follow the fonts because the title's height is measured from them.
void CIoViewBlockReport::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (iKind == 2) {
    ApplyTabSkin();
    if (m_tabWnd.GetSafeHwnd()) m_tabWnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    m_vScroll.InitResurceId();
    m_hScroll.InitResurceId();
    if (m_vScroll.GetSafeHwnd() && m_hScroll.GetSafeHwnd()) {
      m_vScroll.Invalidate();
      m_hScroll.Invalidate();
    }
  }
  if (iKind == 0 || iKind == 2) {
    ApplyGridFonts();
    RecalcLayout();
  }
}

// ---- linking ----

void CIoViewBlockReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // The same merch again leaves the stored market id and code as they are. The stored merch is
  // what GetIoViewMerch returns when the selection yields none.
  if (pMerch == m_pMerchXml) return;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
}

void CIoViewBlockReport::UpdateFrameTitle() {}

void CIoViewBlockReport::OnIoViewActive() {
  // OnPaint draws the small active mark in the title from this flag.
  m_bActive = IsActiveIoView() ? 1 : 0;
  UpdateFrameTitle();
  if (m_grid.GetSafeHwnd()) m_grid.SetFocus();
}

// Compares the cursor with the grid's window rectangle, both in screen coordinates.
bool CIoViewBlockReport::IsCursorInGrid() const {
  if (!m_grid.GetSafeHwnd()) return false;
  CPoint pt;
  ::GetCursorPos(&pt);
  CRect r;
  m_grid.GetWindowRect(&r);
  return r.PtInRect(pt) != FALSE;
}

void CIoViewBlockReport::OnGridItemChanged(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 1;
  const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(pHdr);
  // Linked views follow when click linking is on and the cursor is over the grid. The row that
  // OnTabChanged selects after a click on the tab bar is therefore not passed on.
  if (!m_bGridClick || !IsCursorInGrid()) return;
  if (nm->iRow >= m_grid.GetFixedRowCount() && nm->iRow < m_grid.GetRowCount())
    OnBlockSelected(static_cast<long>(m_grid.GetItemData(nm->iRow, 0)));
}

void CIoViewBlockReport::OnGridDblClick(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 1;
  const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(pHdr);
  // Opening a page by double click can be switched off in the page settings. The row test below
  // also ignores double clicks on the header.
  if (!m_bGridDblClick) return;
  if (nm->iRow >= m_grid.GetFixedRowCount() && nm->iRow < m_grid.GetRowCount())
    OpenBlockPage(static_cast<long>(m_grid.GetItemData(nm->iRow, 0)));
}

void CIoViewBlockReport::OnGridRClick(NMHDR*, LRESULT* pResult) {
  *pResult = 1;
  CPoint pt;
  ::GetCursorPos(&pt);
  ShowBlockMenu(pt.x, pt.y);
}

// Finds the merch that stands for the block itself, which is the member bearing the block's own
// name. GetIoViewMerch looks for the block's leader instead.
CMerch* CIoViewBlockReport::GetSelectedBlockMerch() {
  const CCellRange sel = m_grid.GetSelectedCellRange();
  if (sel.IsValid()) {
    const long id = static_cast<long>(m_grid.GetItemData(sel.GetMinRow(), 0));
    if (id != CBlockInfo::GetInvalidId())
      if (const CBlockLikeMarket* b = CBlockConfig::Instance()->FindBlock(static_cast<int>(id)))
        if (CMerch* m = b->m_blockInfo.FindMerchByCnName(b->m_blockInfo.m_StrBlockName)) return m;
  }
  return CIoViewBase::GetIoViewMerch();
}

// Returns the leading merch of the selected block, found by the name in its statistics record.
// With no selection, no name or no such member, the merch last given to the view is returned.
CMerch* CIoViewBlockReport::GetIoViewMerch() {
  const CCellRange sel = m_grid.GetSafeHwnd() ? m_grid.GetSelectedCellRange() : CCellRange();
  if (sel.IsValid())
    if (const CBlockLikeMarket* b =
            CBlockConfig::Instance()->FindBlock(static_cast<int>(m_grid.GetItemData(sel.GetMinRow(), 0))))
      if (!b->m_logicBlock.m_StrBlockName.IsEmpty())
        if (CMerch* m = b->m_blockInfo.FindMerchByCnName(b->m_logicBlock.m_StrBlockName)) return m;
  return m_pMerchXml;
}

// An unknown block leaves Desc as it was. For a block that is not a user block, the block id also
// serves as the market id; a user block leaves that field alone.
void CIoViewBlockReport::FillBlockDesc(long iBlockId, T_BlockDesc& Desc) const {
  const CBlockLikeMarket* b = CBlockConfig::Instance()->FindBlock(static_cast<int>(iBlockId));
  if (!b) return;
  Desc.m_StrBlockName = b->m_blockInfo.m_StrBlockName;
  Desc.m_aMerchs.Copy(b->m_blockInfo.m_aSubMerchs);
  if (CBlockConfig::Instance()->IsUserBlock(static_cast<int>(iBlockId))) {
    Desc.m_eType = T_BlockDesc::EBTUser;
  } else {
    Desc.m_eType = T_BlockDesc::EBTBlockLogic;
    Desc.m_iMarketId = static_cast<int>(iBlockId);
  }
}

// Passes a selected block on to the linked views: its merch if m_bUpdateTrend is set and the group
// has another view, and its member list if m_bUpdateReport is set.
void CIoViewBlockReport::OnBlockSelected(long iBlockId) {
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  if (!frame || !CBlockConfig::Instance()->FindBlock(static_cast<int>(iBlockId))) return;
  CMerch* merch = GetSelectedBlockMerch();
  if (m_bUpdateTrend && merch && frame->FindGroupIoView(nullptr, this)) frame->OnViewMerchChanged(this, merch, nullptr);
  if (m_bUpdateReport) {
    ShowBlockInLinkedReport(iBlockId);
    // Showing the block in the report may move the focus, so the grid takes it back and keyboard
    // use can go on there.
    if (m_grid.GetSafeHwnd()) m_grid.SetFocus();
  }
}

void CIoViewBlockReport::ShowBlockInLinkedReport(long iBlockId) {
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  if (!frame || !CBlockConfig::Instance()->FindBlock(static_cast<int>(iBlockId))) return;
  T_BlockDesc desc;
  FillBlockDesc(iBlockId, desc);
  auto* active = dynamic_cast<CMPIChildFrame*>(frame->MDIGetActive());
  // The search uses the active child frame and this view's group id. If there is no such view, or
  // it is not a report, the cast gives null and nothing happens.
  auto* report = dynamic_cast<CIoViewReport*>(frame->FindIoViewByCmd(33358, active, true, true, GetGroupId()));
  if (!report) return;
  report->ShowBlock(desc, 73);
  report->SelectTabByName(desc.m_StrBlockName, true);
}

// Opens the quote list page and shows the block in the report found there. Unlike
// ShowBlockInLinkedReport, it searches the opened page and passes -1 instead of this view's group.
void CIoViewBlockReport::OpenBlockPage(long iBlockId) {
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  if (!frame || !CBlockConfig::Instance()->FindBlock(static_cast<int>(iBlockId))) return;
  T_BlockDesc desc;
  FillBlockDesc(iBlockId, desc);
  CMPIChildFrame* page = CPgfManager::Instance()->OpenPgf(u"报价列表", TRUE, 0, CString(), 0);
  if (!page) return;
  if (auto* report = dynamic_cast<CIoViewReport*>(frame->FindIoViewByCmd(33358, page, false, true, -1))) {
    report->SelectTabByName(desc.m_StrBlockName, false);
    report->ShowBlock(desc, 0);
    report->RebuildTabBar();
  }
}

// Sends the selected block to the linked views. False means the key was not used, because the
// group has no other view or the grid has no rows; an unknown block still returns true.
bool CIoViewBlockReport::OnEnterCommand(int) {
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  if (!frame || !frame->FindGroupIoView(nullptr, this) || m_aBlockIds.IsEmpty() ||
      m_grid.GetRowCount() <= m_grid.GetFixedRowCount())
    return false;
  const CCellRange sel = m_grid.GetSelectedCellRange();
  // Without a selection the first data row is used, which exists because an empty grid was ruled
  // out above.
  const int row = sel.IsValid() ? sel.GetMaxRow() : m_grid.GetFixedRowCount();
  const long id = static_cast<long>(m_grid.GetItemData(row, 0));
  const CBlockLikeMarket* b = CBlockConfig::Instance()->FindBlock(static_cast<int>(id));
  if (!b) return true;
  if (m_bUpdateTrend)
    if (CMerch* own = b->m_blockInfo.FindMerchByCnName(b->m_blockInfo.m_StrBlockName))
      frame->OnViewMerchChanged(this, own, this);
  if (m_bUpdateReport) ShowBlockInLinkedReport(id);
  return true;
}

// ---- the menu ----

void CIoViewBlockReport::OnContextMenu(CWnd* pWnd, CPoint point) {
  CRect r;
  GetWindowRect(&r);
  // A menu opened from the keyboard arrives with the point -1, -1, which is not a click position,
  // so the menu opens at the view's upper left corner.
  if (!r.PtInRect(point)) {
    ShowBlockMenu(r.left, r.top);
    return;
  }
  // The grid reports right clicks through OnGridRClick, so showing a menu here as well would give
  // two for one click.
  if (pWnd == &m_grid) return;
  ShowBlockMenu(point.x, point.y);
}

// Builds the menu anew for each use, so the grid line entry matches the current state. The
// coordinates are screen coordinates.
void CIoViewBlockReport::ShowBlockMenu(int x, int y) {
  CNewMenu menu;  // drawn in the skin's menu style
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, kCmdOpenBlock, TrBlock(u"IoViewBlockReport_1995_0", u"打开板块"));
  menu.SetDefaultItem(kCmdOpenBlock);
  menu.AppendMenu(MF_SEPARATOR, 0, u"");
  menu.AppendMenu(MF_STRING, kCmdGridLines,
                  m_grid.GetGridLines() ? TrBlock(u"IoViewBlockReport_2001_0", u"隐藏网格线")
                                        : TrBlock(u"IoViewBlockReport_2001_1", u"显示网格线"));
  menu.AppendMenu(MF_STRING, kCmdExport, TrBlock(u"IoViewReport_1538_0", u"导出到Excel"));
  menu.AppendMenu(MF_SEPARATOR, 0, u"");
  menuparts::AppendInsertContent(this, menu);
  menu.AppendMenu(MF_STRING, 34003, TrBlock(u"IoViewBase_1918_0", u"内容切换 F5"));
  menu.AppendMenu(MF_SEPARATOR, 0, u"");
  menuparts::AppendSplitWindow(menu);
  menu.AppendMenu(MF_SEPARATOR, 0, u"");
  menu.AppendMenu(MF_STRING, 32779, TrBlock(u"IoViewBase_1945_0", u"版面布局"));
  menu.AppendMenu(MF_SEPARATOR, 0, u"");
  menu.AppendMenu(MF_STRING, 34006, TrBlock(u"IoViewReport_1929_0", u"字体放大 CTRL+↑"));
  menu.AppendMenu(MF_STRING, 34007, TrBlock(u"IoViewReport_1932_0", u"字体缩小 CTRL+↓"));
  menu.AppendMenu(MF_SEPARATOR, 0, u"");
  menu.AppendMenu(MF_STRING, 32780, TrBlock(u"IoViewBlockReport_2046_0", u"风格设置"));
  menu.AppendMenu(MF_STRING, 34005, TrBlock(u"IoViewBase_1823_0", u"全屏/恢复 F7"));
  if (CMPIChildFrame* f = GetParentChildFrame(); f && IsSplitLocked()) f->AdjustViewContextMenu(&menu, {});
  CWnd* owner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
  // TPM_RETURNCMD makes the call wait and return the chosen id instead of sending a command; 0
  // means that nothing was chosen.
  const UINT cmd = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, x, y, owner);
  OnMenuResult(cmd);
}

// Opening a block and switching the grid lines are done here. Other ids, the export among them,
// are posted to the main window and run after the menu code has returned.
void CIoViewBlockReport::OnMenuResult(UINT nCmd) {
  if (nCmd == 0) return;
  if (nCmd == kCmdOpenBlock) {
    const CCellRange sel = m_grid.GetSelectedCellRange();
    if (sel.IsValid()) {
      const long id = static_cast<long>(m_grid.GetItemData(sel.GetMinRow(), 0));
      if (id != CBlockInfo::GetInvalidId()) OpenBlockPage(id);
    }
    return;
  }
  if (nCmd == kCmdGridLines) {
    m_grid.ShowGridLines(m_grid.GetGridLines() ? FALSE : TRUE);
    m_grid.Refresh();
    return;
  }
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, LOWORD(nCmd), 0);
}

void CIoViewBlockReport::OnExportCommand(UINT nId) {
  // The message map sends a range of two ids to this handler, and one of them starts the export.
  if (nId != kCmdExport) return;
  const CString title = TrBlock(u"IoViewBlockReport_2050_0", u"板块列表");
  ExportGridToExcel(&m_grid, nullptr, title, title, CString(), CString(), 1, 0);
}

// ---- the page element ----

bool CIoViewBlockReport::FromXml(TiXmlElement* pElement) {
  // The element's name and view type are both checked before anything is read, so a foreign
  // element returns false and leaves the view unchanged.
  if (!pElement || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = pElement->Attribute(GetXmlElmAttrIoViewType());
  if (!type || qtstr::FromUtf8(type) != GetXmlTypeName()) return false;
  FontsFromXml(pElement);
  ColorsFromXml(pElement);
  ApplyGridFonts();
  // Row heights are fitted to the text, so they are worked out again after the fonts have been
  // loaded.
  if (m_grid.GetSafeHwnd()) SetRowHeights();
  int v = 0;
  // Reads a switch as 0 or 1, so that 5 is stored as 1. A missing or unreadable attribute keeps
  // the member's present value.
  auto flag = [&](const char* name, int& member) {
    if (pElement->QueryIntAttribute(name, &v) == TIXML_SUCCESS) member = v != 0 ? 1 : 0;
  };
  // Read before InitTabs, which uses this id to choose the tab to open.
  if (pElement->QueryIntAttribute("CURCLASSID", &v) == TIXML_SUCCESS) m_iClassId = v;
  flag("SHOWTAB", m_bShowTab);
  if (pElement->QueryIntAttribute("SORTHEADER", &v) == TIXML_SUCCESS) {
    m_iSavedSortCol = v;
    // The column is stored first because v is reused for the direction. With a saved column of -1
    // there is no sort, so the direction is not read.
    if (v != -1 && pElement->QueryIntAttribute("SORTHEADER_DESC", &v) == TIXML_SUCCESS) m_iSavedSortDesc = v;
  }
  flag("SHOWTITLE", m_bShowTitle);
  flag("UPDATEKLINE", m_bUpdateKLine);
  flag("UPDATETREND", m_bUpdateTrend);
  flag("UPDATEREPORT", m_bUpdateReport);
  flag("GridDbclick", m_bGridDblClick);
  flag("GridClick", m_bGridClick);
  if (pElement->QueryIntAttribute("SHOWGRIDVERTSCROOL", &v) == TIXML_SUCCESS) m_bShowVScroll = v;
  if (const char* bind = pElement->Attribute(GetXmlElmAttrBindViewId())) ParseBindViewIds(qtstr::FromUtf8(bind));
  InitTabs();
  RecalcLayout();
  // the saved sort column follows once the tab is loaded
  if (m_hWnd) PostMessage(kMsgTabAndSort, 0, 0);
  return true;
}

// Writes the settings under the attribute names that FromXml reads, so a name changed in one place
// must be changed in the other as well.
CString CIoViewBlockReport::ToXml() {
  // every attribute through TinyXML: no text of a page can break the element
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), qtstr::ToUtf8(GetXmlTypeName()).c_str());
  e.SetAttribute(GetXmlElmAttrBindViewId(), qtstr::ToUtf8(GetBindViewIdText()).c_str());
  e.SetAttribute("CURCLASSID", static_cast<int>(m_iClassId));
  e.SetAttribute("SHOWGRIDVERTSCROOL", m_bShowVScroll);
  e.SetAttribute("SORTHEADER", m_iSortCol);
  // The values match those ApplySortColumn expects, where -1 asks for ascending order.
  e.SetAttribute("SORTHEADER_DESC", m_reqBlockSort.m_bDescending ? "1" : "-1");
  e.SetAttribute("SHOWTITLE", m_bShowTitle);
  e.SetAttribute("UPDATEKLINE", m_bUpdateKLine);
  e.SetAttribute("UPDATETREND", m_bUpdateTrend);
  e.SetAttribute("UPDATEREPORT", m_bUpdateReport);
  e.SetAttribute("GridDbclick", m_bGridDblClick);
  e.SetAttribute("GridClick", m_bGridClick);
  e.SetAttribute("SHOWTAB", m_bShowTab);
  return FinishXml(e) + u"\n";
}

CString CIoViewBlockReport::GetDefaultXml() { return DefaultElementOf(*this); }
