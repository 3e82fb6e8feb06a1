// The single-stock quote panel's interaction: broker tracking mode with its two
// stock grids, the grid clicks, the message filter and context menu, the
// favourite-broker, block and market commands, and the language, font, colour
// and skin refresh.
#include "AbsCenterManager.h"
#include "BigLuckyQuote.h"
#include "BlockManager.h"
#include "Breed.h"
#include "BrokerQueue.h"
#include "GridQuoteCells.h"
#include "IoViewBigLucky.h"
#include "Language.h"
#include "MainFrm.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiReqExtend.h"
#include "MmiRespHongKong.h"
#include "NewMenu.h"
#include "UtilTool.h"
#include "ViewContextMenu.h"

// ---- tracking ----

namespace {
// The market menu's items: shares, warrants, bull and bear certificates.
constexpr UINT kFirstMarketCommand = 45003;
// The three kinds run from 0 to 2. The same number is the argument of TrackMarketOf, the index
// into the menu captions and the offset from kFirstMarketCommand, so a new kind has to fit all
// three uses.
constexpr int kTrackKinds = 3;

}  // namespace

// Turns a kind into a market id by walking the breeds and their markets in list order and taking
// the first whose board kind matches. The answer is -1 for a kind outside 0 to 2, without a center
// manager, or when no market fits; callers test for a negative result.
int CIoViewBigLucky::TrackMarketOf(int iKind) {
  CAbsCenterManager* c = GetCenterManager();
  if (!c || iKind < 0 || iKind >= kTrackKinds) return -1;
  // the markets of the panel's breed, or of every breed without a merch
  const CBreed* own = m_pMerchXml && m_pMerchXml->m_pMarket ? m_pMerchXml->m_pMarket->m_pBreed : nullptr;
  for (const CBreed* b : c->GetMerchManager().m_BreedListPtr) {
    // With own null the second test never rejects, so a panel without a merch searches the markets
    // of every breed.
    if (!b || (own && b != own)) continue;
    for (const CMarket* m : b->m_MarketListPtr)
      if (m && m->m_MarketInfo.HongKongBoardKind() == iKind) return m->m_MarketInfo.m_iMarketId;
  }
  // a breed of one Hong Kong market: its shares are the panel's own
  if (iKind == 0 && m_pMerchXml && m_pMerchXml->m_pMarket &&
      m_pMerchXml->m_pMarket->m_MarketInfo.HongKongBoardKind() < 0)
    return m_pMerchXml->m_iMarketId;
  return -1;
}

// Switches the panel from the quote page to the two stock grids of one broker. The broker and the
// market are stored before SendTrackRequest, which builds its request from those two members, and
// before the fills, which read the broker.
void CIoViewBigLucky::EnterBrokerTracking(int iBroker) {
  m_bTracking = 1;
  for (CWnd* w : {static_cast<CWnd*>(&m_GridPage), static_cast<CWnd*>(&m_XSBPageVert),
                  static_cast<CWnd*>(&m_XSBPageHorz)})
    if (w->GetSafeHwnd()) w->ShowWindow(SW_HIDE);
  m_iTrackedBroker = iBroker;
  // LeaveBrokerTracking resets the broker but not the market, so a market chosen from the menu is
  // still used the next time tracking starts. The lookup runs just while no market is known, and
  // may leave it at -1.
  if (m_iTrackMarket < 0) m_iTrackMarket = TrackMarketOf(0);
  SendTrackRequest();
  m_GridBuyTrack.ShowWindow(SW_SHOW);
  m_GridSellTrack.ShowWindow(SW_SHOW);
  // The request has just been sent, so these fills show what the center manager can supply at this
  // moment.
  FillTrackingGrid(1);
  FillTrackingGrid(0);
  if (CGridCellBase* tip = m_GridPage.GetCell(16, m_GridPage.GetColumnCount() - 1)) tip->SetTipText(u"");
  RecalcLayout(0);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  // The timer has a period of 3000 milliseconds and is stopped in LeaveBrokerTracking.
  SetTimer(kTrackTimerId, 3000, nullptr);
}

// Shared by entering tracking and by changing the market. Both ids come from members, so a caller
// sets m_iTrackedBroker and m_iTrackMarket first.
void CIoViewBigLucky::SendTrackRequest() {
  CMmiReqBrokerBuySell req;
  req.m_aFirstIds.Add(m_iTrackedBroker);
  if (m_iTrackMarket >= 0) req.m_aSecondIds.Add(m_iTrackMarket);  // none named: the server's shares
  DoRequestViewData(&req, false, true);
  ++m_iTrackRequests;
  if (CAbsCenterManager* c = GetCenterManager()) c->CommitRequests();
}

// Ends tracking and returns to the quote page. The market and code name the merch to go to; if the
// lookup fails, the panel's own merch takes its place. With bNotify set the main frame is told of
// the change. StrMerchCode may refer to an entry of the track code vectors, and it is read here by
// the lookup alone, before the layout and frame calls.
void CIoViewBigLucky::LeaveBrokerTracking(int iMarketId, const CString& StrMerchCode, int bNotify) {
  if (!m_bTracking) return;
  // The flag is cleared before the rest of the work, so a further call made while this one is
  // still running returns at the test above.
  m_bTracking = 0;
  if (GetSafeHwnd()) KillTimer(kTrackTimerId);
  CAbsCenterManager* c = GetCenterManager();
  CMerch* merch = nullptr;
  // Without a center manager merch stays null, and the notification at the end is skipped.
  if (c && (!c->GetMerchManager().FindMerch(StrMerchCode, iMarketId, merch) || !merch)) merch = m_pMerchXml;
  for (CGridCtrlSys* g : {&m_GridBuyTrack, &m_GridSellTrack})
    if (g->GetSafeHwnd()) g->ShowWindow(SW_HIDE);
  m_iTrackedBroker = -1;
  RecalcLayout(0);
  for (CWnd* w : {static_cast<CWnd*>(&m_GridPage), static_cast<CWnd*>(&m_XSBPageVert),
                  static_cast<CWnd*>(&m_XSBPageHorz)})
    if (w->GetSafeHwnd()) w->ShowWindow(SW_SHOW);
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  // The frame is called last, when the grids, the timer and the tracked broker are already back in
  // their normal state.
  if (bNotify && c && merch)
    if (auto* frame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd())) frame->OnViewMerchChanged(this, merch, nullptr);
}

// Fills the buy or the sell grid for m_iTrackedBroker. Beside the cells, the call fills a vector
// of merch codes, which OnTrackingDblClick later reads by cell position, so grid and vector must
// be filled together.
void CIoViewBigLucky::FillTrackingGrid(int bBuy) {
  CGridCtrlSys& grid = bBuy ? m_GridBuyTrack : m_GridSellTrack;
  const int rows = grid.GetRowCount();
  if (!hkbroker::FillBrokerStocks(grid, GetCenterManager(), m_iTrackedBroker, bBuy != 0,
                                  Colour(bBuy ? ESCBuyBrokerage : ESCSellBrokerage),
                                  bBuy ? m_aBuyTrackCodes : m_aSellTrackCodes))
    return;
  grid.Refresh();
  // One row with a height below 10 is enough to lay the whole view out again, so the loop stops at
  // the first it meets.
  for (int r = 0; r < rows; ++r)
    if (grid.GetRowHeight(r) < 10) {
      RecalcLayout(0);
      break;
    }
}

// Restarts the tracking display after m_iTrackMarket has changed. The cells are cleared before the
// new request, so stocks of the former market do not stay on screen under the new one.
void CIoViewBigLucky::RequestBrokerTrack() {
  // The counts are tested because the range ends at count minus one: a grid with 0 rows would give
  // a last row of -1.
  for (CGridCtrlSys* g : {&m_GridBuyTrack, &m_GridSellTrack})
    if (g->GetRowCount() > 0 && g->GetColumnCount() > 0)
      g->ClearCells(CCellRange(0, 0, g->GetRowCount() - 1, g->GetColumnCount() - 1));
  SendTrackRequest();
  FillTrackingGrid(1);
  FillTrackingGrid(0);
  if (CGridCellBase* tip = m_GridPage.GetCell(16, m_GridPage.GetColumnCount() - 1)) tip->SetTipText(u"");
  RecalcLayout(0);
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

// ---- grid clicks ----

void CIoViewBigLucky::OnPageSelChanging(NMHDR* pNotify, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(pNotify);
  // Just the first column reacts here. Its top two rows open or close the side panel, and the two
  // warrant rows turn the page, with 1 for the previous and 0 for the next.
  if (!nm || nm->iColumn != 0) return;
  if (nm->iRow == 0 || nm->iRow == 1) {
    m_bPanelOpen = m_bPanelOpen ? 0 : 1;
    UpdateVcmCasPanel();
  } else if (nm->iRow == WarrantPrevRow()) {
    TurnWarrantPage(1);
  } else if (nm->iRow == WarrantNextRow()) {
    TurnWarrantPage(0);
  }
}

// Two areas of the page react: the ten rows of the broker queue, where a double click starts
// tracking that broker, and the three warrant lines, where it opens the warrant under the pointer.
void CIoViewBigLucky::OnPageDblClick(NMHDR* pNotify, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(pNotify);
  if (!nm || !m_GridPage.GetCell(nm->iRow, nm->iColumn)) return;
  const int q = QueueFirstRow(), w = WarrantFirstLine();
  if (nm->iRow >= q && nm->iRow <= q + 9 && nm->iColumn >= QueueFirstColumn(true)) {
    // The item data of a queue cell is the broker number. Zero or less means there is no broker in
    // the cell, and nothing happens.
    const LPARAM broker = m_GridPage.GetItemData(nm->iRow, nm->iColumn);
    if (broker > 0) EnterBrokerTracking(static_cast<int>(broker));
  } else if (nm->iRow >= w && nm->iRow <= w + 2 && nm->iColumn >= 1) {
    // The items of a warrant line sit in the cell of column 1, so a click in a later column is
    // also looked up there.
    auto* line = dynamic_cast<CGridCellComplex*>(m_GridPage.GetCell(nm->iRow, 1));
    if (!line) return;
    // the click point relative to the line cell's top-left corner
    CPoint origin(0, 0);
    if (!m_GridPage.GetCellOrigin(nm->iRow, 1, &origin)) return;
    // With the cell's corner at 100, 200 and a click at 130, 210, the cell is asked about the
    // point 30, 10. The item index is read from the cell's data after this test has succeeded.
    if (!line->OnClickItemAt(nm->iA - origin.x, nm->iB - origin.y)) return;
    OpenWarrantItem(static_cast<int>(line->GetData()));
  }
}

void CIoViewBigLucky::OpenWarrantItem(int iIndex) {
  // The index comes from cell data and the list may hold empty entries, so both the range and the
  // pointer are tested.
  if (iIndex < 0 || iIndex >= m_aWarrants.GetSize() || !m_aWarrants[iIndex]) return;
  if (auto* frame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
    frame->OnViewMerchChanged(this, m_aWarrants[iIndex], nullptr);
}

// Both tracking grids share this handler and are told apart by the control id in the notification.
// A cell's data is its market id and the matching code vector holds its merch code; together they
// name the stock to open.
void CIoViewBigLucky::OnTrackingDblClick(NMHDR* pNotify, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  if (!pNotify) return;
  const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(pNotify);
  const bool buy = pNotify->idFrom == kBuyTrackGridId;
  if (!buy && pNotify->idFrom != kSellTrackGridId) return;
  CGridCtrlSys& grid = buy ? m_GridBuyTrack : m_GridSellTrack;
  CGridCellBase* cell = grid.GetCell(nm->iRow, nm->iColumn);
  // A value of -1 or 0 marks a cell without a stock.
  if (!cell || cell->GetData() == -1 || cell->GetData() == 0) return;
  const std::vector<CString>& codes = buy ? m_aBuyTrackCodes : m_aSellTrackCodes;
  // The codes are stored column by column. In a grid of 10 rows, the cell in row 2 of column 1 has
  // the code at 2 + 1 * 10 = 12.
  const size_t p = static_cast<size_t>(nm->iRow + nm->iColumn * grid.GetRowCount());
  if (p >= codes.size() || codes[p].IsEmpty()) return;
  LeaveBrokerTracking(static_cast<int>(cell->GetData()), codes[p], 1);
}

// ---- message filter and menu ----

BOOL CIoViewBigLucky::PreTranslateMessage(MSG* pMsg) {
  if (!pMsg) return FALSE;
  if (pMsg->message == WM_LBUTTONDOWN && !IsDetailPage()) {
    CPoint pt;
    ::GetCursorPos(&pt);
    // m_rcSideHeader is compared in the view's client coordinates, so the cursor position is
    // converted first.
    ScreenToClient(&pt);
    if (m_GridSide.GetSafeHwnd() && m_GridSide.IsWindowVisible() && m_rcSideHeader.PtInRect(pt)) {
      m_bPanelOpen = 0;
      UpdateVcmCasPanel();
    }
    // The click is not consumed: after closing the side panel it still goes on to the window it
    // was meant for.
    return FALSE;
  }
  if (pMsg->message == WM_RBUTTONUP) {
    CString name;
    if (IsDetailPage()) {
      ShowBrokerContextMenu(name);
      return FALSE;
    }
    SetFocus();
    m_bActive = 1;
    // While tracking, the name stays empty, since the page grid with the broker queue is hidden.
    if (!m_bTracking) {
      if (!m_GridPage.GetSafeHwnd()) return FALSE;
      CPoint pt;
      ::GetCursorPos(&pt);
      CRect wr;
      m_GridPage.GetWindowRect(&wr);
      // The screen position is shifted by the grid window's corner, to be compared with the cell
      // rectangles of the grid.
      pt.Offset(-wr.left, -wr.top);
      bool hit = false;
      for (int r = QueueFirstRow(); r <= QueueFirstRow() + 9 && !hit; ++r)
        for (int c = 0; c < m_GridPage.GetColumnCount() && !hit; ++c) {
          CRect rc;
          if (!m_GridPage.GetCellRect(r, c, &rc) || !rc.PtInRect(pt)) continue;
          // Setting hit ends both loops, even when the cell found holds no broker; the name is
          // then empty.
          hit = true;
          const LPARAM broker = m_GridPage.GetItemData(r, c);
          if (broker > 0) name = hkbroker::BrokerName(GetCenterManager(), static_cast<int>(broker));
        }
    }
    ShowBrokerContextMenu(name);
    return FALSE;
  }
  // Escape leaves tracking for the panel's own merch, or without one for the first stock of the
  // buy grid. If neither exists, tracking goes on and the key is passed on.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && m_bTracking) {
    if (m_pMerchXml) {
      LeaveBrokerTracking(m_pMerchXml->m_iMarketId, m_pMerchXml->m_StrMerchCode, 1);
      return TRUE;
    }
    CGridCellBase* cell = m_GridBuyTrack.GetCell(0, 0);
    // Cell 0, 0 has the index 0 in the code vector whatever the row count, so this market id and
    // code belong to the same stock.
    if (cell && cell->GetData() != -1 && cell->GetData() != 0 && !m_aBuyTrackCodes.empty()) {
      LeaveBrokerTracking(static_cast<int>(cell->GetData()), m_aBuyTrackCodes[0], 1);
      return TRUE;
    }
  }
  return FALSE;
}

// Builds the menu for the present mode, waits for a choice and then sends the command on. Tracking
// adds the market submenu, the normal quote page adds the follow submenu, and the detail page gets
// neither.
void CIoViewBigLucky::ShowBrokerContextMenu(const CString& StrName) {
  auto* frame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
  if (!frame) return;
  if (!IsDetailPage()) frame->SetMenuBrokerName(StrName);
  CLanguage& lg = CLanguage::GetInistance();
  // built as plain items, drawn in the skin's colours by the owner-drawn menu as it shows itself
  CNewMenu shown;
  CMenu& menu = shown;
  menu.CreatePopupMenu();
  viewmenu::AppendMerchContextMenu(this, &menu);
  menu.AppendMenu(MF_STRING, hkbroker::kShowNameCommand,
                  lg.TranslateText(u"IoViewSingleReport_1255_0", u"显示经纪名称(&K)"));
  // The item speaks of names while the flag speaks of numbers, so the check mark is set when the
  // flag is clear.
  menu.CheckMenuItem(hkbroker::kShowNameCommand, MF_BYCOMMAND | (m_bShowBrokerNumber ? MF_UNCHECKED : MF_CHECKED));
  if (m_bTracking) {
    CMenu markets;
    if (markets.CreatePopupMenu()) {
      const CString names[kTrackKinds] = {lg.TranslateText(u"IoViewSingleReport_2470_2", u"股票"),
                                          lg.TranslateText(u"IoViewSingleReport_2470_3", u"认股证"),
                                          lg.TranslateText(u"IoViewSingleReport_2470_4", u"牛熊证")};
      // each item lists the market that holds what it names; one the market list lacks is greyed
      for (int k = 0; k < kTrackKinds; ++k) {
        const int market = TrackMarketOf(k);
        UINT flags = MF_STRING;
        if (market < 0) flags |= MF_GRAYED;
        else if (market == m_iTrackMarket) flags |= MF_CHECKED;
        markets.AppendMenu(flags, kFirstMarketCommand + k, names[k]);
      }
      // Detach hands the submenu over to the parent menu, which destroys it with itself. Without
      // it the destructor of the local CMenu would destroy the handle while the menu still uses
      // it.
      menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(markets.Detach()),
                      lg.TranslateText(u"IoViewSingleReport_2470_1", u"切换品种"));
    }
  } else if (!IsDetailPage()) {
    CMenu follow;
    if (follow.CreatePopupMenu()) {
      CString text;
      const CString follows = lg.TranslateText(u"IoViewSingleReport_2472_0", u"关注");
      // With no broker under the pointer the item ends in [_]. Otherwise the name stands in the
      // brackets, and a name found in m_mapFavColors gets the caption for ending the follow.
      if (StrName.IsEmpty())
        text.Format(u"%s[_]", follows.GetString());
      else if (m_mapFavColors.count(StrName))
        text.Format(u"%s[%s]", lg.TranslateText(u"IoViewSingleReport_2472_1", u"取消关注").GetString(),
                    StrName.GetString());
      else
        text.Format(u"%s[%s]", follows.GetString(), StrName.GetString());
      follow.AppendMenu(MF_STRING, hkbroker::kFollowCommand, text);
      follow.AppendMenu(MF_STRING, hkbroker::kColourCommand, lg.TranslateText(u"IoViewSingleReport_2473_3", u"颜色"));
      menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(follow.Detach()),
                      lg.TranslateText(u"IoViewSingleReport_2472_3", u"关注经纪"));
    }
  }
  viewmenu::AppendLayoutContextMenu(this, &menu, false);
  CPoint pt;
  ::GetCursorPos(&pt);
  const UINT chosen = hkbroker::RunMenu(menu, pt, frame);
  // The menu is destroyed once the choice is known, before the command runs. A choice of 0 means
  // nothing was picked, and no command is sent.
  shown.DestroyMenu();
  // the panel's own commands come back to it; the rest go the frame's way
  if (chosen >= hkbroker::kFirstViewCommand && chosen <= 46000)
    SendMessage(WM_COMMAND, chosen, 0);
  else if (chosen)
    frame->SendMessage(WM_COMMAND, chosen, 0);
}

void CIoViewBigLucky::ToggleBrokerNumbers() {
  m_bShowBrokerNumber = m_bShowBrokerNumber ? 0 : 1;
  UpdateBrokerQueue(true, false);
  UpdateBrokerQueue(false, false);
}

// ---- commands ----

void CIoViewBigLucky::OnBrokerCommand(UINT nId) {
  if (!m_pMerchXml || !DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd())) return;
  if (nId == hkbroker::kFollowCommand) {
    hkbroker::ToggleFollow(this, m_pMerchXml, m_mapFavColors);
  } else if (nId == hkbroker::kColourCommand) {
    hkbroker::EditFavouriteColours();
  } else if (nId >= hkbroker::kFirstBlockCommand) {
    CUserBlockManager* users = CUserBlockManager::Instance();
    if (!users) return;
    CArray<T_Block, T_Block&> blocks;
    users->GetBlocks(blocks);
    // The command's offset is the block's place in the list: kFirstBlockCommand + 2 is the third
    // block. The list is read afresh here, so the index is compared with its current size.
    const int k = static_cast<int>(nId - hkbroker::kFirstBlockCommand);
    if (k < blocks.GetSize()) users->AddMerchToUserBlock(m_pMerchXml, blocks[k].m_StrName, 1, true, true);
  }
}

void CIoViewBigLucky::OnBrokerMarketCommand(UINT nId) {
  // Both ids are made signed before the subtraction, so a smaller id gives a negative number and
  // not a huge one. Command 45004, for example, gives kind 1.
  const int k = static_cast<int>(nId) - static_cast<int>(kFirstMarketCommand);
  if (k < 0 || k >= kTrackKinds) return;
  const int market = TrackMarketOf(k);
  // Choosing the market already shown, or a kind without a market, sends no request and leaves the
  // grids as they are.
  if (market < 0 || market == m_iTrackMarket) return;
  m_iTrackMarket = market;
  RequestBrokerTrack();
}

// ---- language, fonts, colours, skin ----

void CIoViewBigLucky::RefillPage() {
  UpdateFreeTextLine(false);
  UpdateSummaryLine(false);
  UpdateSpreadCell(false);
  UpdateFinanceCells(false);
  UpdateWarrantList(false);
  UpdateQuoteCells(false, false);
  UpdateTradeRecords(false);
  UpdateBrokerQueue(true, false);
  UpdateBrokerQueue(false, false);
  if (m_bTracking) {
    FillTrackingGrid(1);
    FillTrackingGrid(0);
  }
}

// The captions and contents are rewritten first and the grid is refreshed once at the end.
bool CIoViewBigLucky::OnUiUpdateMsg() {
  SetPageCaptions();
  UpdateNameCells();
  RefillPage();
  m_GridPage.Refresh();
  return true;
}

// Kind 0 rebuilds widths, fonts and heights. Kind 1 refills the page and recolours the scroll bars
// but leaves sizes alone. Kind 2 does both and also renews the scroll bars' resources.
void CIoViewBigLucky::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  COLORREF bk = Colour(ESCBackground);
  const bool detail = IsDetailPage();
  if (iKind == 0) {
    SetColumnWidths(!m_bShowBrokerNumber);
    CreatePanelFonts();
    UpdateNameCells();
    // the detail report keeps its captions and values on a font change
    if (!detail) {
      SetPageCaptions();
      UpdateQuoteCells(true, false);
    }
    if (m_pMerchXml) {
      if (detail)
        m_GridPage.AutoSizeRows();
      else
        FixPageRowHeights();
    }
    if (m_GridSide.GetSafeHwnd()) {
      m_GridSide.AutoSizeRows();
      m_GridSide.ExpandColumnsToFit(TRUE);
    }
    // The row height is worked out after the fonts have been replaced, and before the layout.
    CalcRowHeight();
    RecalcLayout(0);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    UpdateSummaryLine(false);
    m_GridPage.Refresh();
  } else if (iKind == 1) {
    SetPageCaptions();
    UpdateNameCells();
    RefillPage();
    if (detail) Update52WeekStats();
    for (CXScrollBar* b : {&m_XSBPageVert, &m_XSBPageHorz}) {
      b->SetFaceChemeColor(bk);
      if (b->GetSafeHwnd()) b->Invalidate();
    }
    m_GridPage.Refresh();
    // A hidden side grid is passed over here.
    if (m_GridSide.GetSafeHwnd() && m_GridSide.IsWindowVisible()) {
      SetVcmCasCaptions();
      m_GridSide.Refresh();
    }
    Invalidate(TRUE);
  } else if (iKind == 2) {
    SetColumnWidths(!m_bShowBrokerNumber);
    CreatePanelFonts();
    SetPageCaptions();
    if (m_pMerchXml && !detail) FixPageRowHeights();
    UpdateNameCells();
    RefillPage();
    Update52WeekStats();
    const bool both = m_XSBPageVert.GetSafeHwnd() && m_XSBPageHorz.GetSafeHwnd();
    for (CXScrollBar* b : {&m_XSBPageVert, &m_XSBPageHorz}) {
      b->SetFaceChemeColor(bk);
      // On the quote panel the bars reload their resources when both windows exist; on the detail
      // page one existing window is enough for its own bar.
      if (both || (detail && b->GetSafeHwnd())) b->InitResurceId();
      if (b->GetSafeHwnd() && (!detail || both)) b->Invalidate();
    }
    m_GridPage.Refresh();
    // The rows are sized after RefillPage, because their heights depend on the text now in the
    // cells.
    if (detail && m_pMerchXml) m_GridPage.AutoSizeRows();
    if (m_GridSide.GetSafeHwnd() && m_GridSide.IsWindowVisible()) {
      SetVcmCasCaptions();
      m_GridSide.AutoSizeRows();
      m_GridSide.ExpandColumnsToFit(TRUE);
      m_GridSide.Refresh();
    }
    CalcRowHeight();
    RecalcLayout(0);
    Invalidate(TRUE);
  }
}
