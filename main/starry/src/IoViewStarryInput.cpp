// The starry view's input and blocks: the zoom rectangle, keys, the context
// menu and its commands, the export into a user block, the two tab bars with
// their block and attribute menus, and the block configuration's notices.
#include <algorithm>

#include "AbsCenterManager.h"
#include "BlockManager.h"
#include "DlgChooseStockBlock.h"
#include "IoViewStarry.h"
#include "MainFrm.h"
#include "MPIChildFrame.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "NewMenu.h"
#include "ReportScheme.h"
#include "ViewFrameHost.h"

// ---- zoom ----

bool CIoViewStarry::IsInPlot(CPoint pt) const {
  // Right and bottom edges count as inside, unlike CRect::PtInRect, because ClampToPlot can return
  // exactly those edge values. An empty plot contains no point.
  return !m_rcPlot.IsRectEmpty() && pt.x >= m_rcPlot.left && pt.x <= m_rcPlot.right && pt.y >= m_rcPlot.top &&
         pt.y <= m_rcPlot.bottom;
}

CPoint CIoViewStarry::ClampToPlot(CPoint pt) const {
  // std::clamp needs left <= right and top <= bottom, so m_rcPlot must be normalized. With a plot
  // from 50 to 400 across, x = 430 becomes 400 and x = 10 becomes 50.
  return CPoint(std::clamp<int>(pt.x, m_rcPlot.left, m_rcPlot.right), std::clamp<int>(pt.y, m_rcPlot.top, m_rcPlot.bottom));
}

bool CIoViewStarry::GetZoomRect(CRect& rc) const {
  // Both corners are tested against the current plot, and (-1, -1) marks a corner that is not set.
  // On false, rc is left untouched.
  if (!IsInPlot(m_ptZoom1) || !IsInPlot(m_ptZoom2)) return false;
  rc.SetRect(m_ptZoom1, m_ptZoom2);
  // The second corner may lie above or left of the first: from (200, 150) to (120, 90) gives left
  // 120, top 90, right 200, bottom 150.
  rc.NormalizeRect();
  return true;
}

bool CIoViewStarry::GetDragRect(CPoint pt, CRect& rc) const {
  if (!IsInPlot(m_ptZoom1)) return false;
  // Gives the rectangle while the second corner is still open. The mouse point is clamped, so a
  // drag past the edge stops at the plot's border.
  rc.SetRect(m_ptZoom1, ClampToPlot(pt));
  rc.NormalizeRect();
  return true;
}

// Sets the second corner and settles the selection: it either stays and fills the list, or both
// corners are dropped.
void CIoViewStarry::SetZoomEnd(int x, int y) {
  m_ptZoom2 = ClampToPlot(CPoint(x, y));
  CRect rc;
  // GetZoomRect must come first, as rc is filled by it. A rectangle up to 2 pixels wide or high
  // counts as a slip of the mouse: (100, 100) to (102, 180) is dropped, (100, 100) to (103, 103)
  // stays.
  if (!GetZoomRect(rc) || rc.Width() <= 2 || rc.Height() <= 2)
    m_ptZoom1 = m_ptZoom2 = CPoint(-1, -1);
  else
    FillSelectionList();
  DrawCrossCursor(x, y);
}

void CIoViewStarry::ApplyZoom() {
  CRect rc;
  double x0 = 0, y1 = 0, x1 = 0, y0 = 0;
  // Screen y grows downward, so the top left corner yields the lowest x and the highest y, and the
  // bottom right corner the highest x and the lowest y. If any conversion fails, control falls
  // through to CancelZoom.
  if (GetZoomRect(rc) && PointToValue(rc.left, rc.top, x0, y1) && PointToValue(rc.right, rc.bottom, x1, y0)) {
    m_bZoomed = true;
    // The corners are pixels of the old scale and would mark other values once SetBounds has
    // changed it, so they are cleared first.
    m_ptZoom1 = m_ptZoom2 = CPoint(-1, -1);
    SetBounds(x0, x1, y0, y1, true);
    return;
  }
  CancelZoom();
}

// Drops a pending selection together with the zoom, then has the bounds computed anew. It may be
// called when nothing is zoomed, as ShowBlock does.
void CIoViewStarry::CancelZoom() {
  m_ptZoom1 = m_ptZoom2 = CPoint(-1, -1);
  m_bZoomed = false;
  RecalcBounds();
}

// Drops the selection rectangle alone: m_bZoomed and the bounds stay as they are, in contrast to
// CancelZoom.
void CIoViewStarry::ClearZoomSelection(int x, int y, bool bRedraw) {
  m_ptZoom1 = m_ptZoom2 = CPoint(-1, -1);
  if (bRedraw) DrawCrossCursor(x, y);
}

void CIoViewStarry::UpdateSelectionInfo(int x, int y) {
  CRect rc;
  // A finished selection wins over the one being dragged. With neither, rc becomes the null
  // rectangle, which the code below takes as "nothing selected".
  if (!GetZoomRect(rc) && !GetDragRect(CPoint(x, y), rc)) rc.SetRectEmpty();
  // This runs on every mouse move, so the count over all stars and the grid update are skipped
  // while the rectangle stays the same.
  if (rc == m_rcLastSelection) return;
  int n = 0;
  for (const auto& [m, r] : m_mapStarRects) {
    const CPoint c = r.CenterPoint();
    // A star counts when its centre lies in the rectangle, edges included. The null test is needed
    // because a centre at (0, 0) would otherwise match the null rectangle.
    n += c.x >= rc.left && c.x <= rc.right && c.y >= rc.top && c.y <= rc.bottom && !rc.IsRectNull() ? 1 : 0;
  }
  CString sx = u"X轴: ", sy = u"Y轴: ";
  double l = 0, t = 0, r = 0, b = 0;
  if (!rc.IsRectNull() && PointToShownValue(rc.left, rc.top, l, t) && PointToShownValue(rc.right, rc.bottom, r, b)) {
    sx.Format(u"X轴: %0.2f —— %0.2f", l, r);
    // t comes from the top edge and b from the bottom edge, so b is printed first to run from the
    // low to the high value.
    sy.Format(u"Y轴: %0.2f —— %0.2f", b, t);
  }
  m_rcLastSelection = rc;
  if (!m_GridSel.m_hWnd) return;
  CString count;
  count.Format(u"共筛选: %d 个商品", n);
  m_GridSel.SetItemText(0, 0, sx);
  m_GridSel.SetItemText(1, 0, sy);
  m_GridSel.SetItemText(2, 0, count);
  m_GridSel.Refresh();
}

// ---- the mouse ----

void CIoViewStarry::OnMouseMove(UINT nFlags, CPoint pt) {
  UpdateHoverInfo(pt.x, pt.y);
  UpdateSelectionInfo(pt.x, pt.y);
  DrawCrossCursor(pt.x, pt.y);
  CRect zoom;
  // A hand shows that a click here applies the zoom. Elsewhere in the plot the system pointer is
  // hidden, as the cross cursor takes its place.
  if (GetZoomRect(zoom) && zoom.PtInRect(pt))
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
  else if (IsInPlot(pt))
    ::SetCursor(nullptr);
  if (!m_bTrackingLeave) {
    TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE, m_hWnd, 0};
    // A TME_LEAVE request is used up once WM_MOUSELEAVE has been sent. The flag avoids asking
    // again on every move, and OnMouseLeave resets it so that the next entry asks anew.
    m_bTrackingLeave = ::TrackMouseEvent(&t) != FALSE;
  }
  CIoViewBase::OnMouseMove(nFlags, pt);
}

void CIoViewStarry::OnMouseLeave() {
  m_bTrackingLeave = false;
  DrawCrossCursor(-1, -1);
}

BOOL CIoViewStarry::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  CRect zoom;
  // TRUE ends the handling of WM_SETCURSOR. Passing it on would put back the default pointer over
  // the hand or the hidden cursor set in OnMouseMove.
  if ((GetZoomRect(zoom) && zoom.PtInRect(m_ptLastMouse)) || IsInPlot(m_ptLastMouse)) return TRUE;
  return CIoViewBase::OnSetCursor(pWnd, nHitTest, message);
}

void CIoViewStarry::OnLButtonDown(UINT nFlags, CPoint pt) {
  // Three states follow from the corners. With both set, a click inside applies the zoom and one
  // outside drops it; with one set, the click sets the second; with none, it sets the first. This
  // allows click, move, click as well as dragging, which OnLButtonUp completes.
  if (IsInPlot(m_ptZoom1)) {
    CRect zoom;
    if (GetZoomRect(zoom)) {
      if (zoom.PtInRect(pt))
        ApplyZoom();
      else
        ClearZoomSelection(pt.x, pt.y, true);
    } else if (!IsInPlot(m_ptZoom2)) {
      SetZoomEnd(pt.x, pt.y);
    }
  } else {
    // A press outside the plot starts the selection at the nearest point of its border.
    m_ptZoom1 = ClampToPlot(pt);
    m_ptZoom2 = CPoint(-1, -1);
  }
  CIoViewBase::OnLButtonDown(nFlags, pt);
}

void CIoViewStarry::OnLButtonUp(UINT nFlags, CPoint pt) {
  // A release at the first corner is a plain click and leaves the selection open for a second
  // click. A release elsewhere in the plot ends the drag; outside the plot the second corner also
  // stays open.
  if (IsInPlot(m_ptZoom1) && !IsInPlot(m_ptZoom2) && IsInPlot(pt) && pt != m_ptZoom1) SetZoomEnd(pt.x, pt.y);
  CIoViewBase::OnLButtonUp(nFlags, pt);
}

void CIoViewStarry::OnLButtonDblClk(UINT nFlags, CPoint pt) {
  // HitTestStar may find no star; OpenMerch ignores the null pointer it then gets.
  OpenMerch(HitTestStar(pt));
  CIoViewBase::OnLButtonDblClk(nFlags, pt);
}

void CIoViewStarry::OpenMerch(CMerch* pMerch) {
  if (!pMerch) return;
  if (auto* f = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) f->ShowMerch(pMerch, this);
}

// ---- keys ----

BOOL CIoViewStarry::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    // GetKeyState sets the high bit of its SHORT while the key is down, which makes the value
    // negative.
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    switch (pMsg->wParam) {
      // VK_ADD and VK_SUBTRACT are the keys of the number pad; the plus and minus of the main
      // keyboard have other codes and do not come here.
      case VK_ADD:
        if (ctrl) return ChangeStarSize(true), TRUE;
        break;
      case VK_SUBTRACT:
        if (ctrl) return ChangeStarSize(false), TRUE;
        break;
      case VK_ESCAPE:
        // Leaving the zoom also clears a pending selection, so one key press is enough for both.
        if (m_bZoomed) return CancelZoom(), TRUE;
        if (IsInPlot(m_ptZoom1)) return ClearZoomSelection(m_ptLastMouse.x, m_ptLastMouse.y, true), TRUE;
        break;
      case VK_SPACE:
        if (m_bZoomed) return CancelZoom(), TRUE;
        // Unlike Escape, Space is still passed to the base class after dropping a mere selection;
        // it is consumed only when it ends a zoom.
        if (IsInPlot(m_ptZoom1)) ClearZoomSelection(m_ptLastMouse.x, m_ptLastMouse.y, true);
        break;
      default: break;
    }
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

// ---- the context menu and its commands ----

void CIoViewStarry::BuildContextMenu(CNewMenu& Menu) {
  // Commands 33601 to 33607 are carried out by OnStarryCommand; it ignores the other ids listed
  // here. The conditions for graying must match those in OnUpdateStarryCmdUI.
  Menu.CreatePopupMenu();
  auto add = [&](UINT id, const char16_t* text, bool enabled = true, bool checked = false) {
    Menu.AppendODMenu(text, MF_STRING | (enabled ? 0 : MF_GRAYED) | (checked ? MF_CHECKED : 0), id);
  };
  auto separator = [&] { Menu.AppendODMenu(u"", MF_SEPARATOR); };
  add(34015, u"返回");
  separator();
  add(33601, u"取消缩放 SPACE", m_bZoomed);
  add(33602, u"闪烁自选", true, m_bBlink);
  separator();
  add(33603, u"导出板块", !m_mapStarRects.empty());
  separator();
  add(33604, u"普通坐标", true, m_iCoordinate == 0);
  add(33605, u"对数坐标", true, m_iCoordinate == 1);
  separator();
  add(33606, u"增大星星 CTRL NUM+", m_iRadius < 5);
  add(33607, u"减小星星 CTRL NUM-", m_iRadius > 2);
  separator();
  CMenu insert;
  insert.CreatePopupMenu();
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->AppendViewTypeMenu(&insert, IsSplitLocked());
  // Detach hands the submenu to the parent menu, which destroys it along with itself. Without it
  // the CMenu destructor would destroy the handle at the end of this function, before the menu is
  // shown.
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(insert.Detach()), u"插入内容");
  add(34013, u"关闭内容");
  add(34003, u"内容切换 TAB");
  separator();
  add(34004, u"选择商品");
  separator();
  add(34005, u"全屏/恢复 F7");
  separator();
  add(34006, u"字体放大 CTRL+↑");
  add(34007, u"字体缩小 CTRL+↓");
  separator();
  CMenu split;
  split.CreatePopupMenu();
  split.AppendMenu(MF_STRING, 34008, u"添加上视图");
  split.AppendMenu(MF_STRING, 34009, u"添加下视图");
  split.AppendMenu(MF_STRING, 34010, u"添加左视图");
  split.AppendMenu(MF_STRING, 34011, u"添加右视图");
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(split.Detach()), u"分割窗口");
  add(34012, u"关闭窗口");
  separator();
  add(32780, u"风格设置");
  add(32779, u"版面布局");
  if (CMPIChildFrame* f = GetParentChildFrame(); f && IsSplitLocked()) f->AdjustViewContextMenu(&Menu, {});
}

void CIoViewStarry::OnContextMenu(CWnd*, CPoint pt) {
  CRect wr;
  GetWindowRect(&wr);
  // A menu opened by keyboard arrives with (-1, -1). Any point outside the window is replaced by
  // the window's top left corner.
  if (!wr.PtInRect(pt)) pt = wr.TopLeft();
  for (CWnd* t : {static_cast<CWnd*>(&m_TabBlocks), static_cast<CWnd*>(&m_TabPairs)}) {
    CRect rc;
    // The two tab bars get no context menu from the view. The comma expression fills rc before it
    // is tested.
    if (t->m_hWnd && (t->GetWindowRect(&rc), rc.PtInRect(pt))) return;
  }
  CNewMenu menu;
  BuildContextMenu(menu);
  CViewFrameHost* h = CViewFrameHost::Get();
  // The owner receives the WM_COMMAND of the chosen item, so the MDI frame is preferred and the
  // view is the fallback.
  CWnd* owner = h && h->GetMDIFrame() ? static_cast<CWnd*>(h->GetMDIFrame()) : this;
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_VERTICAL, pt.x, pt.y, owner);
  menu.DestroyMenu();
}

void CIoViewStarry::OnCommandRange(UINT nId) { OnStarryCommand(nId); }

void CIoViewStarry::OnStarryCommand(UINT nId) {
  switch (nId) {
    case 33601: CancelZoom(); break;
    case 33602: ToggleBlink(); break;
    case 33603: {
      // Repeats the menu's condition, since the stars are looked at again when the command runs.
      if (m_mapStarRects.empty()) {
        LgMessageBox(u"没有可导出的商品", u"导出板块", MB_ICONEXCLAMATION);
        break;
      }
      CDlgChooseStockBlock dlg(this);
      if (dlg.DoModal() != IDOK) break;
      // The report opens only after a successful export; a declined question in ExportToUserBlock
      // ends the command here.
      if (ExportToUserBlock(dlg.m_BlockDesc.m_StrBlockName))
        if (auto* f = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) f->OpenBlockInReport(dlg.m_BlockDesc, true);
      break;
    }
    case 33604: SetCoordinate(0, true); break;
    case 33605: SetCoordinate(1, true); break;
    case 33606: ChangeStarSize(true); break;
    case 33607: ChangeStarSize(false); break;
    default: break;
  }
}

void CIoViewStarry::OnUpdateStarryCmdUI(CCmdUI* pCmdUI) {
  switch (pCmdUI->m_nID) {
    case 33601: pCmdUI->Enable(m_bZoomed); break;
    case 33603: pCmdUI->Enable(!m_mapStarRects.empty()); break;
    case 33606: pCmdUI->Enable(m_iRadius < 5); break;
    case 33607: pCmdUI->Enable(m_iRadius > 2); break;
    default: break;
  }
}

bool CIoViewStarry::ExportToUserBlock(const CString& StrBlockName) {
  CUserBlockManager* users = CUserBlockManager::Instance();
  T_Block* block = users->GetBlock(StrBlockName);
  if (!block || m_mapStarRects.empty()) return false;
  if (block->m_aMerchs.GetSize() > 0) {
    CString q;
    // A block without merchs is filled without a question. "No" is the default button, so a hasty
    // Enter keeps the block's data.
    q.Format(u"板块[%s]中的数据将被清空，是否继续？", StrBlockName.GetString());
    if (LgMessageBox(q, u"请选择", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return false;
  }
  CArray<CMerch*, CMerch*> merchs;
  // Takes every merch that has a star rectangle, whether or not it lies in the zoom selection.
  for (const auto& [m, rc] : m_mapStarRects) merchs.Add(m);
  // the question says the block is emptied: its merchs are replaced
  return users->ReplaceUserBlockMerchs(merchs, StrBlockName);
}

// ---- blocks and tabs ----

CString CIoViewStarry::CollectionTabName(const CString& StrName) {
  CString s = StrName;
  // Cuts the two-character suffix: "行业板块" becomes "行业". The length test keeps a name that is just
  // "板块" from becoming an empty label.
  if (s.GetLength() >= 3 && s.Right(2) == u"板块") s = s.Left(s.GetLength() - 2);
  return s;
}

bool CIoViewStarry::IsShownCollection(const CBlockCollection* c) {
  // blocks of stocks: market classes, normal and logic blocks (user blocks are not offered)
  if (!c || c->m_aBlocks.GetSize() == 0 || !c->m_aBlocks[0]) return false;
  // The first block decides for the whole collection; the types of the others are not looked at.
  const CBlockInfo::E_BlockType t = c->m_aBlocks[0]->m_blockInfo.GetBlockType();
  return t == CBlockInfo::EBTMarketClass || t == CBlockInfo::EBTNormal || t == CBlockInfo::EBTLogic;
}

void CIoViewStarry::FillBlockTabs(bool bFilter) {
  // The position in m_aCollectionIds is the tab's index, which BuildBlockMenu and SelectBlock rely
  // on. Ids and tabs must therefore be filled in the same order. The ids are collected even when
  // the bar has no window yet.
  m_aCollectionIds.RemoveAll();
  CBlockConfig* config = CBlockConfig::Instance();
  CArray<int, int> ids;
  config->GetCollectionIdArray(ids);
  for (int id : ids)
    if (!bFilter || IsShownCollection(config->GetBlockCollectionById(id))) m_aCollectionIds.Add(id);
  if (!m_TabBlocks.m_hWnd) return;
  m_TabBlocks.DeleteAll();
  for (int id : m_aCollectionIds) {
    const CString name = CollectionTabName(config->GetCollectionName(id));
    m_TabBlocks.Addtab(name + u"▲", name + u"▲", name, name, CString());
  }
}

void CIoViewStarry::RebuildBlockTabs() {
  const bool ready = m_bReady;
  // While m_bReady is false, SelectPairTab does nothing and ShowBlock starts no requests. The
  // former value is put back at the end, so a rebuild before the view is ready does not make it
  // ready.
  m_bReady = false;
  // the filter of creation holds after a reload too
  FillBlockTabs(true);
  if (CBlockLikeMarket* b = CBlockConfig::Instance()->FindBlock(m_iBlockId))
    for (INT_PTR i = 0; i < m_aCollectionIds.GetSize(); ++i)
      if (m_aCollectionIds[i] == b->m_blockInfo.m_iCollectionId) m_TabBlocks.SetCurtab(static_cast<int>(i), true);
  LayoutChildren();
  if (m_hWnd) Invalidate();
  m_bReady = ready;
}

void CIoViewStarry::ShowBlock(const T_Block& Block, bool bRestartRequests) {
  // Block must not be m_Block itself: the RemoveAll below would empty the very list the loop
  // reads. Callers pass a separate copy.
  m_Block = Block;
  m_Block.m_aMerchs.RemoveAll();
  for (CMerch* m : Block.m_aMerchs) {
    const int t = GetMerchReportType(m);
    // Keeps the merchs of report types 1, 3 and 4, so m_Block may hold fewer than the block passed
    // in.
    if (m && (t == 1 || t == 3 || t == 4)) m_Block.m_aMerchs.Add(m);
  }
  if (m_Block.m_aMerchs.GetSize() > 0) {
    CMerch* first = m_Block.m_aMerchs[0];
    OnVDataMerchChanged(first->m_iMarketId, first->m_StrMerchCode, first);
  }
  m_setBlockMerchs.clear();
  m_setBlockMerchs.insert(m_Block.m_aMerchs.GetData(), m_Block.m_aMerchs.GetData() + m_Block.m_aMerchs.GetSize());
  // Pending redraws, the batch flag, the timers and the queue belong to the former block. They are
  // cleared before RestartRequests, which would otherwise start on top of old entries.
  m_aPendingRedraw.clear();
  m_bBatchByTimer = false;
  if (m_hWnd) {
    // Setting a timer with an id already in use restarts it, so the next refresh comes a full
    // 300000 ms, or five minutes, after the switch.
    SetTimer(kTimerRefresh, 300000, nullptr);
    KillTimer(kTimerRefreshBatch);
    KillTimer(kTimerQuietMinute);
  }
  m_lstQueue.clear();
  if (m_bReady && bRestartRequests) RestartRequests();
  // Needs the new m_Block, as it picks the blinking stars from its merchs.
  UpdateUserBlockMerchs();
  m_ptZoom1 = m_ptZoom2 = CPoint(-1, -1);
  CancelZoom();
  FillSelectionList();
  RecalcBounds();
  UpdateFrameTitle();
}

// The bar's answer: non-zero when the view took the click (the bar then selects nothing).
bool CIoViewStarry::SelectBlock(int iBlockId) {
  CBlockLikeMarket* b = CBlockConfig::Instance()->FindBlock(iBlockId);
  if (!b) return false;
  T_Block block;
  b->m_blockInfo.FillBlock(block);
  // Set only once the block is found, so an unknown id leaves the view unchanged. Choosing the
  // block already shown loads it again.
  m_iBlockId = iBlockId;
  for (INT_PTR i = 0; i < m_aCollectionIds.GetSize(); ++i)
    if (m_aCollectionIds[i] == b->m_blockInfo.m_iCollectionId && m_TabBlocks.m_hWnd)
      m_TabBlocks.SetCurtab(static_cast<int>(i), true);
  ShowBlock(block, true);
  return true;
}

unsigned long CIoViewStarry::OnLButtonDown2(CPoint, long lTab) {
  if (!m_pCenterManager) return 1;
  const MSG* msg = AfxGetCurrentMessage();
  // Both bars ask through this method, also when no button press is being handled; then 0 lets the
  // bar go on by itself.
  if (msg && msg->message != WM_LBUTTONDOWN) return 0;
  CWnd* bar = msg ? CWnd::FromHandlePermanent(msg->hwnd) : nullptr;
  // The window of the current message tells which bar was clicked. FromHandlePermanent returns the
  // member object itself, so comparing addresses works. Anything other than m_TabPairs is treated
  // as the block bar.
  CGuiTabWnd& tabs = bar == &m_TabPairs ? m_TabPairs : m_TabBlocks;
  CRect rc;
  tabs.GetTabRect(rc, lTab);
  tabs.ClientToScreen(&rc);
  if (&tabs == &m_TabBlocks) {
    int id = 0;
    T_Block block;
    if (!ShowBlockMenu(static_cast<int>(lTab), id, block, rc.TopLeft())) return 0;
    SelectBlock(id);
    return 1;
  }
  const int last = static_cast<int>(GetPresets().size()) - 1;
  // The last tab holds the user's own axes. If it is already current, no change notice would come,
  // so the menu opens here. Coming from another tab, 0 lets the bar select it, and SelectPairTab
  // then opens the menu, so it appears once.
  if (lTab != last || m_TabPairs.GetCurtab() != last) return 0;
  ShowAxisMenu(rc.left, rc.top, m_UserAxis);
  SetAxes(m_UserAxis.m_iXAxis, m_UserAxis.m_iYAxis);
  return 1;
}

bool CIoViewStarry::BuildBlockMenu(int iTab, CMenu& Menu, CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) {
  aBlocks.RemoveAll();
  if (iTab < 0 || iTab >= m_aCollectionIds.GetSize()) return false;
  CBlockCollection* c = CBlockConfig::Instance()->GetBlockCollectionById(m_aCollectionIds[iTab]);
  if (!c) return false;
  c->GetValidBlocks(aBlocks);
  if (aBlocks.GetSize() == 0) return false;
  Menu.CreatePopupMenu();
  // Item ids are the index plus 1, because TrackPopupMenu returns 0 when nothing is chosen. The
  // caller needs aBlocks in this same order to turn the id back into a block.
  for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i)
    Menu.AppendMenu(MF_STRING | (aBlocks[i]->m_blockInfo.m_iBlockId == m_iBlockId ? MF_CHECKED : 0),
                    static_cast<UINT_PTR>(i + 1), aBlocks[i]->m_blockInfo.m_StrBlockName);
  SplitMenuColumns(Menu);
  return true;
}

bool CIoViewStarry::ShowBlockMenu(int iTab, int& iBlockId, T_Block& Block, CPoint ptScreen) {
  CMenu menu;
  CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
  if (!BuildBlockMenu(iTab, menu, blocks)) return false;
  CViewFrameHost* h = CViewFrameHost::Get();
  CWnd* owner = h && h->GetMDIFrame() ? static_cast<CWnd*>(h->GetMDIFrame()) : this;
  // TPM_RETURNCMD returns the id and TPM_NONOTIFY keeps the owner from being notified, so these
  // small ids do not act as commands. TPM_BOTTOMALIGN opens the menu upward from the tab.
  const int r = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_BOTTOMALIGN, ptScreen.x, ptScreen.y, owner);
  if (r < 1 || r > blocks.GetSize()) return false;
  iBlockId = blocks[r - 1]->m_blockInfo.m_iBlockId;
  blocks[r - 1]->m_blockInfo.FillBlock(Block);
  return true;
}

void CIoViewStarry::SplitMenuColumns(CMenu& Menu) {
  const int n = Menu.GetMenuItemCount();
  // Starts a new column at items 15, 30 and so on: 40 items give columns of 15, 15 and 10.
  for (int i = 15; i < n; i += 15) {
    MENUITEMINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE;
    // The type is read first and the break flag added to it, so that the item's other type flags
    // survive.
    Menu.GetMenuItemInfo(static_cast<UINT>(i), &info, TRUE);
    info.fType |= MFT_MENUBARBREAK;
    Menu.SetMenuItemInfo(static_cast<UINT>(i), &info, TRUE);
  }
}

bool CIoViewStarry::BuildAxisMenu(CMenu& Menu, const T_XYAxisType& Pair) {
  CReportScheme* scheme = CReportScheme::Instance();
  CMenu xs, ys;
  xs.CreatePopupMenu();
  ys.CreatePopupMenu();
  int listed = 0;
  for (int i = 0; i < 23; ++i) {
    const CString name = scheme->GetReportHeaderCnName(static_cast<E_ReportHeader>(kAxisIds[i]));
    // Axes without a name are left out, but the ids still follow i: a gap in the list does not
    // shift the ids after it, and ApplyAxisChoice can index kAxisIds directly.
    if (name.IsEmpty()) continue;
    ++listed;
    xs.AppendMenu(MF_STRING | (Pair.m_iXAxis == kAxisIds[i] ? MF_CHECKED : 0), static_cast<UINT_PTR>(1 + i), name);
    ys.AppendMenu(MF_STRING | (Pair.m_iYAxis == kAxisIds[i] ? MF_CHECKED : 0), static_cast<UINT_PTR>(1001 + i), name);
  }
  if (listed == 0) return false;
  SplitMenuColumns(xs);
  SplitMenuColumns(ys);
  Menu.CreatePopupMenu();
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(xs.Detach()), u"设定X轴");
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(ys.Detach()), u"设定Y轴");
  return true;
}

// Reverses the ids of BuildAxisMenu: 3 sets the X axis to kAxisIds[2] and returns 1, 1005 sets the
// Y axis to kAxisIds[4] and returns 2. A cancelled menu gives 0 and leaves Pair alone.
int CIoViewStarry::ApplyAxisChoice(int iResult, T_XYAxisType& Pair) {
  if (iResult >= 1 && iResult <= 23) {
    Pair.m_iXAxis = kAxisIds[iResult - 1];
    return 1;
  }
  if (iResult >= 1001 && iResult <= 1023) {
    Pair.m_iYAxis = kAxisIds[iResult - 1001];
    return 2;
  }
  return 0;
}

int CIoViewStarry::ShowAxisMenu(int x, int y, T_XYAxisType& Pair) {
  CMenu menu;
  if (!BuildAxisMenu(menu, Pair)) return 0;
  CViewFrameHost* h = CViewFrameHost::Get();
  CWnd* owner = h && h->GetMDIFrame() ? static_cast<CWnd*>(h->GetMDIFrame()) : this;
  const int r = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_BOTTOMALIGN, x, y, owner);
  return ApplyAxisChoice(r, Pair);
}

void CIoViewStarry::SelectPairTab(int iTab) {
  if (!m_bReady) return;
  const std::vector<T_XYAxisType>& presets = GetPresets();
  if (iTab < 0 || iTab >= static_cast<int>(presets.size())) return;
  // All tabs but the last are fixed pairs: with 6 presets, tabs 0 to 4 end here and tab 5 goes on
  // to the user's pair.
  if (iTab + 1 < static_cast<int>(presets.size())) {
    m_Axis.m_StrName = presets[size_t(iTab)].m_StrName;
    SetAxes(presets[size_t(iTab)].m_iXAxis, presets[size_t(iTab)].m_iYAxis);
    UpdateInfoGrid();
    return;
  }
  m_Axis.m_StrName = m_UserAxis.m_StrName;
  // The user's pair is applied before the menu opens, so the chart already shows it while the menu
  // waits. The second SetAxes takes over the choice made there.
  SetAxes(m_UserAxis.m_iXAxis, m_UserAxis.m_iYAxis);
  CRect rc;
  m_TabPairs.GetTabRect(rc, iTab);
  m_TabPairs.ClientToScreen(&rc);
  ShowAxisMenu(rc.left, rc.top, m_UserAxis);
  SetAxes(m_UserAxis.m_iXAxis, m_UserAxis.m_iYAxis);
  UpdateInfoGrid();
}

void CIoViewStarry::OnPairTabChange(NMHDR*, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  SelectPairTab(m_TabPairs.GetCurtab());
}

void CIoViewStarry::OnListItemChanged(NMHDR*, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  const CCellID cell = m_GridList.GetFocusCell();
  if (cell.row < 0) return;
  auto* m = reinterpret_cast<CMerch*>(m_GridList.GetItemData(cell.row, 0));
  // The pointer stored in the row is used only if it still has a star; a merch that is listed but
  // not drawn cannot become the current one.
  if (m && m_mapStarRects.count(m)) SetCurrentStar(m, true);
}

void CIoViewStarry::OnListDblClk(NMHDR*, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  const CCellID cell = m_GridList.GetFocusCell();
  if (cell.row < 0) return;
  auto* m = reinterpret_cast<CMerch*>(m_GridList.GetItemData(cell.row, 0));
  if (m && m_mapStarRects.count(m)) OpenMerch(m);
}

void CIoViewStarry::OnBlockConfigChanged(int iBlockId, int iChange) {
  // Unlike Instance elsewhere, the result of PureInstance is tested for null, and the notice is
  // then dropped.
  CBlockConfig* config = CBlockConfig::PureInstance();
  if (!config) return;
  if (iBlockId == m_iBlockId) {
    if (iChange == 1) {
      if (CBlockLikeMarket* b = config->FindBlock(iBlockId)) {
        T_Block block;
        b->m_blockInfo.FillBlock(block);
        ShowBlock(block, true);
      }
    } else if (iChange == 2) {
      // Change 2 empties the shown block but keeps its other data. A copy is needed because
      // ShowBlock clears m_Block while reading its argument. Requests are not restarted, as no
      // merchs are left.
      T_Block block = m_Block;
      block.m_aMerchs.RemoveAll();
      ShowBlock(block, false);
    }
  }
  // Applies to any user block, not just the shown one, since a change there can alter which of the
  // shown stars blink.
  if (config->IsUserBlock(iBlockId)) {
    UpdateUserBlockMerchs();
    if (m_bBlink) DrawBlinkStars();
  }
}

void CIoViewStarry::OnBlockConfigReloaded(int iKind) {
  if (iKind != 1) return;
  // If the block no longer exists after the reload, its merchs stay on display and
  // RebuildBlockTabs selects no tab.
  if (CBlockLikeMarket* b = CBlockConfig::Instance()->FindBlock(m_iBlockId)) {
    T_Block block;
    b->m_blockInfo.FillBlock(block);
    ShowBlock(block, true);
  }
  RebuildBlockTabs();
}

void CIoViewStarry::UpdateUserBlockMerchs() {
  // Collects the merchs of all user blocks in a set, so one held by several blocks counts once.
  // The result keeps the order of m_Block.
  std::set<CMerch*> all;
  CArray<T_Block, T_Block&> blocks;
  CUserBlockManager::Instance()->GetBlocks(blocks);
  for (const T_Block& b : blocks) all.insert(b.m_aMerchs.GetData(), b.m_aMerchs.GetData() + b.m_aMerchs.GetSize());
  m_aUserBlockMerchs.clear();
  for (CMerch* m : m_Block.m_aMerchs)
    if (all.count(m)) m_aUserBlockMerchs.push_back(m);
}

void CIoViewStarry::ToggleBlink() {
  if (!m_bBlink) {
    m_bBlink = m_bBlinkPhase = true;
    if (m_hWnd) SetTimer(kTimerBlink, 750, nullptr);
    return;
  }
  if (m_hWnd) KillTimer(kTimerBlink);
  // The stars are drawn once more with the phase off, so that stopping in the lit half does not
  // leave them lit.
  m_bBlinkPhase = false;
  DrawBlinkStars();
  m_bBlink = false;
}

void CIoViewStarry::DrawBlinkStars() {
  if (!m_pChartDC) return;
  for (CMerch* m : m_aUserBlockMerchs) DrawStar(m, m_pChartDC, m_iRadius, m_bBlinkPhase, RGB(255, 255, 0));
  // The cross cursor is drawn again after the stars, at the last mouse position; with no stars to
  // blink there is nothing to refresh.
  if (!m_aUserBlockMerchs.empty()) DrawCrossCursor(m_ptLastMouse.x, m_ptLastMouse.y);
}
