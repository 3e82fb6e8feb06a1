/*
 * Hosts the open, close, query, password and quick order pages in one dialog and decides which of
 * them are visible. Tree clicks, tab changes and window messages lead to the Show methods, which
 * set m_iPageMode, rebuild the tabs and show or hide pages. LayoutPages then derives every
 * position from what is visible, so it has to run after such a change. The pages work on one
 * shared trade bid, which AttachTradeBid hands out and the destructor takes back. Account figures
 * flow the other way, from the query page through a callback into the header.
 */
#include "DlgTradeBidContainer.h"

#include <algorithm>

#include "EtcXmlConfig.h"
#include "PathFactory.h"
#include "tinyxml.h"

#include "DlgTip.h"
#include "FloatFormat.h"
#include "TradeContainerWnd.h"

namespace {

// The order carries meaning: 0 is the title, 1 to 3 are labels and 4 to 6 their values, so label 1
// + n belongs to value 4 + n. UpdateAccountHeader and LayoutPages rely on it.
constexpr UINT kBidTextIds[7] = {1583, 1591, 1592, 1593, 1594, 1595, 1596};
constexpr COLORREF kBidFace = RGB(252, 253, 245);

COLORREF BandColour(int iMode) { return iMode == kTradeModeSimulated ? RGB(236, 239, 243) : RGB(250, 246, 237); }

}  // namespace

CDlgTradeBidContainer::CDlgTradeBidContainer(CTradeContainerWnd* pOwner, int iMode)
    : CTradePanelDialog(IDD_TRADE_BID_CONTAINER, nullptr), m_pOwner(pOwner), m_iMode(iMode) {}

CDlgTradeBidContainer::~CDlgTradeBidContainer() {
  // Unsubscribing comes first, so the bid no longer notifies this object while it is being taken
  // apart.
  if (m_pTradeBid) m_pTradeBid->RemoveNotify(this);
  m_dlgChangePwd.SetTradeBid(nullptr);
  m_dlgTradeOpen.SetTradeBid(nullptr);
  m_dlgTradeClose.SetTradeBid(nullptr);
  m_dlgQuickOrder.AttachTradeBid(nullptr);
  m_dlgTradeQuery.StopJobs();  // no worker uses the bid after this
  m_dlgTradeQuery.SetTradeBid(nullptr);
  // The window goes while the pages still exist, because DestroyWindow sends messages that this
  // class's WindowProc handles using its members.
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CDlgTradeBidContainer::Create(CWnd* pParent) {
  return CTradePanelDialog::Create(IDD_TRADE_BID_CONTAINER, pParent);
}

void CDlgTradeBidContainer::SetLoginParam(T_TradeLoginParam* pParam) {
  // The pointer is kept, not a copy of the data. While it is null, ShowOpenPage and ShowClosePage
  // do nothing.
  m_pLoginParam = pParam;
  m_dlgChangePwd.SetLoginParam(pParam);
  m_dlgTradeQuery.SetLoginParam(pParam);
  m_dlgTradeOpen.SetLoginParam(pParam);
  m_dlgTradeOpen.SetQuerySibling(&m_dlgTradeQuery);
  m_dlgTradeClose.SetLoginParam(pParam);
  m_dlgTradeClose.SetQuerySibling(&m_dlgTradeQuery);
  m_dlgQuickOrder.SetLoginParam(pParam);
  m_dlgQuickOrder.SetQuerySibling(&m_dlgTradeQuery);
}

void CDlgTradeBidContainer::AttachTradeBid(iTradeBid* pBid) {
  // Leaving the old bid before joining the new one keeps the container registered with one bid at
  // a time, also when the same bid is attached again. Null just detaches.
  if (m_pTradeBid) m_pTradeBid->RemoveNotify(this);
  m_pTradeBid = pBid;
  if (m_pTradeBid) m_pTradeBid->AddNotify(this);
  m_dlgTradeQuery.SetTradeBid(pBid);
  m_dlgTradeOpen.SetTradeBid(pBid);
  m_dlgTradeClose.SetTradeBid(pBid);
  m_dlgChangePwd.SetTradeBid(pBid);
  m_dlgQuickOrder.AttachTradeBid(pBid);  // last: the pages before it see its answer's mark
}

BOOL CDlgTradeBidContainer::OnInitDialog() {
  CTradePanelDialog::OnInitDialog();
  for (int i = 0; i < 7; ++i) {
    m_staticTexts[i].SubclassDlgItem(kBidTextIds[i], this);
    m_staticTexts[i].SetBKColor(kBidFace);
    m_staticTexts[i].SetTextColor(RGB(77, 77, 77));
  }
  // The title and the last value now replace the common colours that the loop gave them.
  m_staticTexts[0].SetWindowTextW(m_iMode == kTradeModeSimulated ? u"模拟交易" : u"实盘交易");
  m_staticTexts[0].SetTextColor(m_iMode == kTradeModeSimulated ? RGB(34, 124, 237) : RGB(237, 124, 34));
  m_staticTexts[0].SetBKColor(BandColour(m_iMode));
  m_staticTexts[6].SetTextColor(RGB(201, 19, 31));
  struct {
    UINT id;
    const char16_t* caption;
  } const buttons[] = {
      {IDC_BID_REFRESH, u"刷新"}, {IDC_BID_COLLAPSE, u"收起"}, {IDC_BID_EXIT, u"退出"}, {IDC_BID_HOME, u"首页"}};
  for (const auto& b : buttons) {
    CNCButton& btn = AddButton(b.id, b.caption, CRect());
    btn.SetTextColor(RGB(77, 77, 77), RGB(34, 124, 237), RGB(34, 124, 237));
    SetButtonColours(b.id, kBidFace, kBidFace, kBidFace);
  }
  if (CNCButton* home = GetButton(IDC_BID_HOME)) home->SetVisiable(m_iMode == kTradeModeSimulated);
  // Set before the query page is created, so that texts arriving during creation already reach the
  // header. A list of fewer than 15 rows is ignored and the header keeps its old figures.
  m_dlgTradeQuery.SetAccountTextsSink([this](const CSimulationHomePage::AccountTexts& rows, double) {
    // the header: available margin, current equity and the floating profit, as the account page shows them
    if (rows.size() >= 15) UpdateAccountHeader(rows[5].second, rows[9].second, rows[2].second);
  });
  m_dlgTradeQuery.Create(this);
  m_dlgTradeOpen.SetQuerySibling(&m_dlgTradeQuery);
  m_dlgTradeOpen.Create(this);
  m_dlgTradeOpen.ShowWindow(SW_HIDE);
  m_dlgTradeClose.SetQuerySibling(&m_dlgTradeQuery);
  m_dlgTradeClose.Create(this);
  m_dlgTradeClose.ShowWindow(SW_HIDE);
  m_dlgQuickOrder.SetQuerySibling(&m_dlgTradeQuery);
  m_dlgQuickOrder.Create(this);
  m_dlgQuickOrder.ShowWindow(SW_HIDE);
  m_dlgChangePwd.Create(this);
  m_tabs.Create(WS_CHILD | WS_VISIBLE, CRect(), this, IDC_BID_TABS);
  m_tabs.ShowWindow(SW_HIDE);
  m_tabs.SetALingTabs(CGuiTabWnd::ALN_TOP);
  m_tabs.SetTabTextColor(RGB(77, 77, 77), RGB(34, 124, 237));
  m_tabs.SetTabBkColor(kBidFace, kBidFace);
  m_tabs.SetFontByName(TradeFaceName(), 134);
  m_tabs.SetFontHeight(-16);
  // The tree and tabs exist with empty rectangles up to here. The dashes stand in until the first
  // account texts arrive and give LayoutPages something to measure.
  BuildTree();
  ShowOrderPage(0);
  UpdateAccountHeader(u"-", u"-", u"-");
  LayoutPages();
  return TRUE;
}

void CDlgTradeBidContainer::ApplyModeColours() {
  m_dlgTradeQuery.ApplyModeColours();
  if (::IsWindow(m_hWnd)) Invalidate();
}

void CDlgTradeBidContainer::Logout(int iKind) { m_dlgTradeQuery.Logout(iKind); }

namespace {

// One row of the tree. Its index in kBidTree becomes the item data that OnTreeItem switches on, so
// moving a row means changing that switch and the row numbers passed to SelectItem.
struct BidTreeItem {
  const char16_t* text;
  UINT normal, selected;
  // A parent has to stand before its children in the table, because BuildTree looks its handle up
  // among the items already inserted.
  int parent;  // data of the parent item, -1: root
};
// clang-format off
const BidTreeItem kBidTree[] = {
    {u"建仓", 644, 645, -1},   {u"平仓", 635, 636, -1},     {u"撤单", 637, 638, -1},   {u"查询", 639, 646, -1},
    {u"查持仓单", 0, 0, 3},    {u"查持仓汇总", 0, 0, 3},    {u"查指价单", 0, 0, 3},    {u"查平仓单", 0, 0, 3},
    {u"账户信息", 647, 648, -1}, {u"商品信息", 649, 650, -1},
};
// Serves both tree rows 4 to 7 and query tabs 0 to 3, in the order of the tab titles: row 6 and
// tab 2 both mean kQueryPageLimits.
const int kBidQueryViews[4] = {kQueryPageDetail, kQueryPageSummary, kQueryPageLimits, kQueryPageClosed};
// clang-format on

}  // namespace

void CDlgTradeBidContainer::BuildTree() {
  // Assigning the new tree destroys the old one, so this also works as a reset, as OnExitTrading
  // uses it. The new tree has an empty rectangle until LayoutPages runs.
  m_pTree = std::make_unique<CBeautifulTree>();
  m_pTree->Create(WS_CHILD | WS_VISIBLE | TVS_FULLROWSELECT, CRect(), this, IDC_BID_TREE);
  m_pTree->SetItemHeight(27);
  HTREEITEM items[10] = {};
  for (int i = 0; i < 10; ++i) {
    const BidTreeItem& t = kBidTree[i];
    items[i] = m_pTree->InsertItem(t.text, t.normal, t.selected, t.parent < 0 ? TVI_ROOT : items[t.parent]);
    m_pTree->SetItemData(items[i], static_cast<DWORD_PTR>(i));
  }
  m_pTree->ExpandAllNode();
  m_pTree->SetTreeStyle(m_iMode);
}

void CDlgTradeBidContainer::BuildTabs(int iMode) {
  // The old tabs go even if iMode is out of range, which then leaves an empty strip. iMode is a
  // page mode here, while m_iMode tells simulated from real trading.
  m_tabs.DeleteAll();
  // Indexed by page mode, tab, and simplified or traditional script. The first two modes fill two
  // of the four tab entries and the rest are null, so the loop below must stop at 2 for them.
  static const char16_t* const kTitles[3][4][2] = {{{u"市价建仓", u"市價建倉"}, {u"指价建仓", u"指價建倉"}},
                                                   {{u"市价平仓", u"市價平倉"}, {u"指价平仓", u"指價平倉"}},
                                                   {{u"查持仓单", u"查持倉單"},
                                                    {u"查持仓汇总", u"查持倉匯總"},
                                                    {u"查指价单", u"查指價單"},
                                                    {u"查平仓单", u"查平倉單"}}};
  if (iMode < 0 || iMode > 2) return;
  const bool simulated = m_iMode == kTradeModeSimulated;
  if (iMode == kBidModeQuery) {
    m_tabs.SetTabSpace(10);
    m_tabs.SetTabBkColor(simulated ? RGB(236, 239, 243) : RGB(217, 215, 210), RGB(243, 241, 235));
  } else {
    m_tabs.SetTabSpace(0);
    const COLORREF bk = simulated ? RGB(236, 239, 243) : RGB(242, 240, 235);
    m_tabs.SetTabBkColor(bk, bk);
  }
  m_tabs.SetTabFrameColor(RGB(230, 230, 230));
  for (int i = 0; i < (iMode == kBidModeQuery ? 4 : 2); ++i)
    m_tabs.Addtab(kTitles[iMode][i][0], kTitles[iMode][i][1], kTitles[iMode][i][0], CString(), CString());
}

void CDlgTradeBidContainer::ShowQueryView(int iView) {
  // Views listed in kBidQueryViews have a tab; for others, such as the account page, the strip is
  // hidden and the mode becomes kBidModeNone.
  const int* tab = std::find(std::begin(kBidQueryViews), std::end(kBidQueryViews), iView);
  const bool queryTabs = tab != std::end(kBidQueryViews);
  // Tested before m_iPageMode is overwritten, so the strip is rebuilt on entering query mode but
  // not when moving between its views.
  if (queryTabs && m_iPageMode != kBidModeQuery) BuildTabs(kBidModeQuery);
  m_iPageMode = queryTabs ? kBidModeQuery : kBidModeNone;
  if (::IsWindow(m_dlgTradeOpen.m_hWnd)) m_dlgTradeOpen.ShowWindow(SW_HIDE);
  if (::IsWindow(m_dlgTradeClose.m_hWnd)) m_dlgTradeClose.ShowWindow(SW_HIDE);
  ShowOrderPage(0);
  if (queryTabs) {
    m_tabs.SetCurtab(static_cast<int>(tab - std::begin(kBidQueryViews)), true);
    m_tabs.ShowWindow(SW_SHOW);
  } else {
    m_tabs.ShowWindow(SW_HIDE);
  }
  m_dlgTradeQuery.ShowPage(iView);
  LayoutPages();
}

bool CDlgTradeBidContainer::IsOpenPageShown() {
  // Reads the page's own style bit, because IsWindowVisible would also demand visible parents. The
  // page thus counts as shown even while the container is hidden.
  return ::IsWindow(m_dlgTradeOpen.m_hWnd) && (m_dlgTradeOpen.GetStyle() & WS_VISIBLE) != 0;
}

void CDlgTradeBidContainer::ToggleQuickOrder() {
  if (!::IsWindow(m_dlgQuickOrder.m_hWnd)) return;
  if (IsQuickOrderVisible()) {
    HideQuickOrder();
    return;
  }
  // Placed before it is shown, so it doesn't appear at its old position first.
  m_dlgQuickOrder.PlaceWindow();
  m_dlgQuickOrder.ShowWindow(SW_SHOW);
}

void CDlgTradeBidContainer::HideQuickOrder() {
  if (::IsWindow(m_dlgQuickOrder.m_hWnd)) m_dlgQuickOrder.ShowWindow(SW_HIDE);
}

bool CDlgTradeBidContainer::IsQuickOrderVisible() {
  return ::IsWindow(m_dlgQuickOrder.m_hWnd) && (m_dlgQuickOrder.GetStyle() & WS_VISIBLE) != 0;
}

bool CDlgTradeBidContainer::IsClosePageShown() {
  return ::IsWindow(m_dlgTradeClose.m_hWnd) && (m_dlgTradeClose.GetStyle() & WS_VISIBLE) != 0;
}

void CDlgTradeBidContainer::ShowOpenPage() {
  // Returning early when the open page is already current keeps the order being typed, which the
  // steps below would reset.
  if (!m_pLoginParam || m_iPageMode == kBidModeOpen) return;
  if (::IsWindow(m_dlgTradeClose.m_hWnd)) m_dlgTradeClose.ShowWindow(SW_HIDE);
  if (!IsOpenPageShown()) {
    m_iPageMode = kBidModeOpen;
    BuildTabs(kBidModeOpen);
    m_tabs.SetCurtab(0, false);
    m_tabs.ShowWindow(SW_SHOW);
    ShowOrderPage(0);
    // The page is put in its starting state while still hidden: kind 0 to match tab 0, no
    // commodity, then prices and lots.
    m_dlgTradeOpen.SetOrderKind(0);
    m_dlgTradeOpen.SelectCommodity(CString(), true);
    m_dlgTradeOpen.RefreshPrices(false);
    m_dlgTradeOpen.ResetLots();
    m_dlgTradeOpen.ShowWindow(SW_SHOW);
  }
  m_dlgTradeQuery.ShowPage(kQueryPageDetail);
  LayoutPages();
}

void CDlgTradeBidContainer::ShowOpenPageFor(const CString& StrCode, bool bFlag) {
  if (!::IsWindow(m_dlgTradeOpen.m_hWnd)) return;
  // Opening the page clears its commodity, so StrCode must be applied after this call and not
  // before.
  if (!IsOpenPageShown()) ShowOpenPage();
  m_dlgTradeOpen.SelectCommodity(StrCode, bFlag);
  m_dlgTradeOpen.RefreshPrices(false);
  m_dlgTradeOpen.ResetLots();
}

void CDlgTradeBidContainer::OnQuerySelectionChanged(bool bByList) {
  // the selected record is looked up now, in the live list
  const T_TradePositionDetail* d = m_dlgTradeQuery.GetSelectedPositionDetail();
  if (!d) return;
  // a new position moves the close page to it; the open page keeps the commodity being typed
  if (m_iPageMode == kBidModeOpen && !bByList) {
    m_dlgTradeOpen.SelectCommodity(d->commodityCode, true);
  } else if (m_iPageMode == kBidModeClose) {
    // The id is stored instead of d, since d points into a live list that can change.
    m_StrCloseId = d->positionId;
    m_dlgTradeClose.SetHoldOrder(d);
    m_dlgTradeClose.SetCloseMode(m_dlgTradeClose.GetCloseMode());
    m_dlgTradeClose.RefreshRecord();
  }
}

// The frame around the page is set up only if the page isn't shown yet, but the position is chosen
// anew on each call. Callers run LayoutPages afterwards, because the page becomes visible after
// the layout done inside ShowOrderPage.
void CDlgTradeBidContainer::ShowClosePage(int iCloseMode) {
  if (!m_pLoginParam) return;
  if (!IsClosePageShown()) {
    if (::IsWindow(m_dlgTradeOpen.m_hWnd)) m_dlgTradeOpen.ShowWindow(SW_HIDE);
    m_iPageMode = kBidModeClose;
    BuildTabs(kBidModeClose);
    m_tabs.ShowWindow(SW_SHOW);
    ShowOrderPage(0);
    m_dlgTradeQuery.ShowPage(kQueryPageDetail);
  }
  m_iCloseMode = iCloseMode;
  m_tabs.SetCurtab(iCloseMode != 0 ? 1 : 0, false);
  // the position by id in the live list: the close request's (message 2024)
  // or the query page's selection, else the newest position
  m_StrCloseId = m_StrRequestedCloseId;
  // The request is used up here, so a later visit through the tree goes by the selection and not
  // by an old request.
  m_StrRequestedCloseId.Empty();
  if (m_StrCloseId.IsEmpty())
    if (const T_TradePositionDetail* d = m_dlgTradeQuery.GetSelectedPositionDetail()) m_StrCloseId = d->positionId;
  const T_TradePositionDetail* hold = nullptr;
  // With positions A, B and C in the list, a wanted id B gives B, while an id no longer there
  // gives C, the last entry. Without a bid or with an empty list hold stays null, and the page is
  // given no position.
  if (m_pTradeBid && m_pTradeBid->GetPositionDetails()) {
    const auto& list = *m_pTradeBid->GetPositionDetails();
    for (const auto& d : list)
      if (!m_StrCloseId.IsEmpty() && d.positionId == m_StrCloseId) hold = &d;
    if (!hold && !list.empty()) hold = &list.back();
  }
  // Stores the id of the position really used, which may differ from the one asked for.
  m_StrCloseId = hold ? hold->positionId : CString();
  m_dlgTradeClose.SetHoldOrder(hold);
  m_dlgTradeClose.SetCloseMode(iCloseMode != 0 ? 1 : 0);
  m_dlgTradeClose.RefreshRecord();
  if (!IsClosePageShown()) m_dlgTradeClose.ShowWindow(SW_SHOW);
  if (m_pTree) m_pTree->SelectItem(1);
}

void CDlgTradeBidContainer::OnTreeItem(int iData) {
  switch (iData) {
    case 0: ShowOpenPage(); break;
    // Coming back through the tree keeps the close mode the page had last.
    case 1: ShowClosePage(m_dlgTradeClose.GetCloseMode()); break;
    case 2: ShowQueryView(kQueryPageLimitsOp); break;
    // Rows 4 to 7 map to entries 0 to 3, so row 5 opens kQueryPageSummary.
    case 4:
    case 5:
    case 6:
    case 7: ShowQueryView(kBidQueryViews[iData - 4]); break;
    case 8: ShowQueryView(kQueryPageAccount); break;
    case 9: ShowQueryView(kQueryPageCommodity); break;
    default: break;  // "查询" only expands or collapses
  }
  LayoutPages();
}

void CDlgTradeBidContainer::OnTreeClick() {
  if (!m_pTree) return;
  const DWORD pos = ::GetMessagePos();
  // The click notification brings no point, so the position of the last message is used, in screen
  // coordinates. The casts to short keep the sign on monitors left of or above the primary one:
  // 65526 becomes -10.
  CPoint pt(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
  m_pTree->ScreenToClient(&pt);
  HTREEITEM item = m_pTree->HitTest(pt);
  if (!item) return;
  // The qualified call selects by item handle, whereas the tree's own SelectItem is given row
  // numbers elsewhere in this class.
  m_pTree->CTreeCtrl::SelectItem(item);
  m_pTree->ToggleNode();
  OnTreeItem(static_cast<int>(m_pTree->GetItemData(item)));
}

// The same strip serves three modes, so the meaning of a tab number depends on m_iPageMode.
void CDlgTradeBidContainer::OnTabChange() {
  const int tab = m_tabs.GetCurtab();
  if (m_iPageMode == kBidModeOpen) {
    m_dlgTradeOpen.SetOrderKind(tab != 0 ? 1 : 0);
    return;
  }
  if (m_iPageMode == kBidModeClose) {
    m_dlgTradeClose.OnTabChange(tab != 0 ? 1 : 0);
    return;
  }
  if (m_iPageMode != kBidModeQuery || tab < 0 || tab > 3) return;
  m_dlgTradeQuery.ShowPage(kBidQueryViews[tab]);
  // Keeps the tree in step with the strip: tab 2 selects row 6.
  if (m_pTree) m_pTree->SelectItem(4 + tab);
  LayoutPages();
}

// Page 0 is the query page and 1 the password page. The open and close pages stand beside the
// query page, so 0 leaves them as they are and other values hide them.
void CDlgTradeBidContainer::ShowOrderPage(int iPage) {
  m_iOrderPage = iPage;
  if (iPage != 0 && ::IsWindow(m_dlgTradeOpen.m_hWnd)) m_dlgTradeOpen.ShowWindow(SW_HIDE);
  if (iPage != 0 && ::IsWindow(m_dlgTradeClose.m_hWnd)) m_dlgTradeClose.ShowWindow(SW_HIDE);
  if (::IsWindow(m_dlgTradeQuery.m_hWnd)) m_dlgTradeQuery.ShowWindow(iPage == 0 ? SW_SHOW : SW_HIDE);
  if (::IsWindow(m_dlgChangePwd.m_hWnd)) m_dlgChangePwd.ShowWindow(iPage == 1 ? SW_SHOW : SW_HIDE);
  LayoutPages();
}

void CDlgTradeBidContainer::OnLoginStateChanged(int iState) {
  // Other states leave the last figures in the header.
  if (iState == kTradeIdle) UpdateAccountHeader(u"-", u"-", u"-");
}

void CDlgTradeBidContainer::UpdateAccountHeader(const CString& StrAvailable, const CString& StrEquity,
                                                const CString& StrFloating) {
  // Does nothing until OnInitDialog has attached the text controls.
  if (!::IsWindow(m_staticTexts[4].m_hWnd)) return;
  m_staticTexts[4].SetWindowTextW(StrAvailable);
  m_staticTexts[5].SetWindowTextW(StrEquity);
  m_staticTexts[6].SetWindowTextW(StrFloating);
  COLORREF clr = RGB(201, 19, 31);
  // The lone dash must be tested before the search for a minus sign, which would match it too. So
  // "-" and "0.00" turn grey, "-12.50" green and "12.50" red.
  if (StrFloating == u"-" || StrFloating == u"0.00")
    clr = RGB(77, 77, 77);  // not known yet, or none
  else if (StrFloating.Find(u'-') >= 0)
    clr = RGB(0, 129, 0);
  m_staticTexts[6].SetTextColor(clr);
  // New texts have new widths, so the pairs in the header must be placed again.
  LayoutPages();
  Invalidate();
}

void CDlgTradeBidContainer::LayoutPages() {
  // WM_SIZE can arrive before OnInitDialog has attached the controls.
  if (!::IsWindow(m_staticTexts[0].m_hWnd)) return;
  CRect c;
  GetClientRect(&c);
  const CRect t = m_staticTexts[0].AdjustStaticSize();
  m_staticTexts[0].MoveWindow(20, c.top + (kBidHeaderHeight - t.Height()) / 2, t.Width(), t.Height());
  // buttons, right to left
  int right = c.right - 18;
  CRect refresh;
  // With c.right at 1000, exit spans 950 to 982, collapse 903 to 935 and refresh 856 to 888. The
  // loop ends with refresh, and the account pairs start 15 pixels left of it, at 841.
  for (UINT id : {IDC_BID_EXIT, IDC_BID_COLLAPSE, IDC_BID_REFRESH}) {
    CRect r(right - 32, c.top + 9, right, c.top + 25);
    if (CNCButton* b = GetButton(id)) b->SetRect(&r);
    refresh = r;
    right = r.left - 15;
  }
  // the home button follows the title (its caption is text, not a 16-pixel icon)
  CRect home(20 + t.Width() + 10, c.top + 9, 20 + t.Width() + 42, c.top + 25);
  if (CNCButton* b = GetButton(IDC_BID_HOME)) b->SetRect(&home);
  // the account pairs, right to left from the refresh button; a pair that
  // would reach the tab strip (or the tree's band when it is hidden) is hidden
  const bool tabsShown = ::IsWindow(m_tabs.m_hWnd) && m_tabs.IsWindowVisible();
  // The strip is 340 wide beside an open or close page and 480 for the query tabs, as set further
  // down; the two places have to agree.
  const int threshold =
      kBidLeftBand + 18 + (tabsShown ? (IsOpenPageShown() || IsClosePageShown() ? 340 : 480) + 18 : 18);
  int edge = refresh.left - 15;
  // The floating profit is placed first and so is the last to vanish when space runs out. The edge
  // moves on past a hidden pair too, so once one doesn't fit, those to its left are hidden as
  // well.
  for (int pair = 2; pair >= 0; --pair) {
    CBeautifulStatic& value = m_staticTexts[4 + pair];
    CBeautifulStatic& label = m_staticTexts[1 + pair];
    CRect v = value.AdjustStaticSize();
    CRect l = label.AdjustStaticSize();
    value.MoveWindow(edge - v.Width(), c.top + (kBidHeaderHeight - v.Height()) / 2, v.Width(), v.Height());
    label.MoveWindow(edge - v.Width() - l.Width(), c.top + (kBidHeaderHeight - l.Height()) / 2, l.Width(), l.Height());
    const bool fits = edge - v.Width() - l.Width() >= threshold;
    label.ShowWindow(fits ? SW_SHOW : SW_HIDE);
    value.ShowWindow(fits ? SW_SHOW : SW_HIDE);
    edge = edge - v.Width() - l.Width() - 15;
  }
  const int left = kBidLeftBand + 18;
  if (m_pTree && ::IsWindow(m_pTree->m_hWnd))
    m_pTree->MoveWindow(c.left, c.top + 36, kBidLeftBand, std::max(0, c.bottom - 1 - (c.top + 36)));
  const bool openShown = IsOpenPageShown();
  const bool sidePage = openShown || IsClosePageShown();
  // The strip ends 36 pixels down, and 4 more are left before the pages. Without it they start
  // just under the header.
  const int top = m_tabs.IsWindowVisible() ? c.top + 36 + 4 : kBidHeaderHeight + 5;
  if (::IsWindow(m_tabs.m_hWnd) && m_tabs.IsWindowVisible())
    m_tabs.MoveWindow(left, c.top + 5, sidePage ? 340 : 480, 31);
  int queryLeft = left;
  // The open and close pages share one column, and the query page moves right to make room: 340
  // for the page and 18 for the gap.
  if (sidePage) {
    // the open page takes 340 pixels of the column, the query page the rest
    CDialog& page = openShown ? static_cast<CDialog&>(m_dlgTradeOpen) : static_cast<CDialog&>(m_dlgTradeClose);
    page.MoveWindow(left, top, 340, std::max(0, c.bottom - 5 - top));
    queryLeft = left + 340 + 18;
  }
  if (::IsWindow(m_dlgTradeQuery.m_hWnd)) {
    m_dlgTradeQuery.MoveWindow(queryLeft, top, std::max(0, c.right - 18 - queryLeft), std::max(0, c.bottom - 5 - top));
    m_dlgTradeQuery.RecalcLayout(true);
  }
  // The password page is capped at 420 by 260 and shrinks with a smaller window, but never below
  // zero.
  if (::IsWindow(m_dlgChangePwd.m_hWnd))
    m_dlgChangePwd.MoveWindow(left, top, std::max(0, std::min(c.right - 18, left + 420) - left),
                              std::max(0, std::min(c.bottom - 5 - top, 260)));
}

void CDlgTradeBidContainer::OnExitTrading() {
  CDlgTip tip;
  tip.SetKind(3);
  tip.SetTitle(u"程序关闭");
  tip.SetMessage(m_iMode == kTradeModeSimulated ? u"确定是否退出模拟交易？" : u"确定是否退出交易？");
  tip.SetOwner(this);
  // Closing the box by its cross counts as no, and nothing has been changed by then.
  if (tip.DoModal() != IDOK) return;
  // The view goes back to the home page with a fresh tree before the logout is started.
  BuildTree();
  ShowQueryView(kQueryPageHome);
  LayoutPages();
  HideQuickOrder();
  m_dlgTradeQuery.Logout(2);
}

void CDlgTradeBidContainer::OnCollapse() {
  m_bPanelShown = !m_bPanelShown;
  if (CNCButton* b = GetButton(IDC_BID_REFRESH)) b->SetVisiable(m_bPanelShown);
  // In kBidModeNone the strip stays hidden, as that mode has no tabs to bring back.
  if (m_iPageMode != kBidModeNone && ::IsWindow(m_tabs.m_hWnd)) m_tabs.ShowWindow(m_bPanelShown ? SW_SHOW : SW_HIDE);
  if (CNCButton* b = GetButton(IDC_BID_COLLAPSE)) b->SetCaption(m_bPanelShown ? u"收起" : u"展开");
  if (m_pTradeBid) m_pTradeBid->TogglePanelSize();
  Invalidate();
}

void CDlgTradeBidContainer::ShowPanel() {
  // Sets the expanded state outright and doesn't call TogglePanelSize, so calling it twice changes
  // nothing more.
  m_bPanelShown = 1;
  if (CNCButton* b = GetButton(IDC_BID_REFRESH)) b->SetVisiable(TRUE);
  if (m_iPageMode != kBidModeNone && ::IsWindow(m_tabs.m_hWnd)) m_tabs.ShowWindow(SW_SHOW);
  if (CNCButton* b = GetButton(IDC_BID_COLLAPSE)) b->SetCaption(u"收起");
  if (::IsWindow(m_hWnd)) Invalidate();
}

bool CDlgTradeBidContainer::SelectTradeServer(int iIndex) {
  // The index is remembered even if the file can't be read or written; the result tells just
  // whether the file was saved.
  m_iServerIndex = iIndex;
  const CString path = CPathFactory::GetServerInfoPath();
  TiXmlDocument doc;
  if (path.IsEmpty() || !LoadTiXmlDoc(doc, path.GetString(), TIXML_ENCODING_UTF8) || !doc.RootElement()) return false;
  TiXmlElement* info = doc.RootElement()->FirstChildElement("TradeInfo");
  if (!info) return false;
  int i = 0;
  // Each server entry is rewritten, so one at most stays selected: index 2 of four gives 0, 0, 1,
  // 0. An index past the end clears them all.
  for (TiXmlElement* s = info->FirstChildElement("Server"); s; s = s->NextSiblingElement("Server"), ++i)
    s->SetAttribute("selected", i == iIndex ? "1" : "0");
  return SaveTiXmlDoc(doc, path.GetString());
}

BOOL CDlgTradeBidContainer::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Each id in this range stands for a server index, so 2026 selects server 2. A zero lParam marks
  // a menu command, as control notifications carry a window handle there.
  if (id >= 2024 && id <= 2124 && lParam == 0) {
    SelectTradeServer(static_cast<int>(id) - 2024);
    return TRUE;
  }
  switch (id) {
    case IDC_BID_REFRESH:
      // The account page is requested along with the current one because its texts also feed the
      // header.
      m_dlgTradeQuery.RequestPageAsync(kQueryPageAccount);
      m_dlgTradeQuery.RefreshCurrentPage();
      return TRUE;
    case IDC_BID_COLLAPSE: OnCollapse(); return TRUE;
    case IDC_BID_EXIT: OnExitTrading(); return TRUE;
    case IDC_BID_HOME:
      // Posted and not sent, so this handler returns before the main window acts on it.
      if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, 46890, 0);
      return TRUE;
    default: return CTradePanelDialog::OnCommand(wParam, lParam);
  }
}

BOOL CDlgTradeBidContainer::PreTranslateMessage(MSG* pMsg) {
  // The dialog would turn Escape and Enter into cancel and OK and use the arrows to move the
  // focus. MFC passes messages for child windows through here as well, so the keys are also
  // stopped for controls that haven't taken them earlier.
  if (pMsg->message == WM_KEYDOWN &&
      (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN || pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN))
    return TRUE;
  return CTradePanelDialog::PreTranslateMessage(pMsg);
}

LRESULT CDlgTradeBidContainer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    // The base class handles the new size first, then the pages are fitted to it.
    const LRESULT r = CTradePanelDialog::WindowProc(message, wParam, lParam);
    LayoutPages();
    return r;
  }
  if (message == kMsgTradeClosePosition) {
    // The id has to be fetched before ShowClosePage, which uses it up. lParam carries the close
    // mode.
    m_StrRequestedCloseId = m_dlgTradeQuery.GetClosePositionId();
    ShowClosePage(static_cast<int>(lParam));
    LayoutPages();
    return 0;
  }
  if (message == WM_NOTIFY) {
    const NMHDR* h = reinterpret_cast<const NMHDR*>(lParam);
    if (h && h->idFrom == IDC_BID_TREE && h->code == static_cast<UINT>(NM_CLICK)) {
      OnTreeClick();
      return 0;
    }
    if (h && h->idFrom == IDC_BID_TABS && static_cast<int>(h->code) == kGuiTabSelChange) {
      OnTabChange();
      return 0;
    }
  }
  if (message == kMsgTradeSelectChanged) {
    // wParam tells whether the selection came through the list, in which case the open page keeps
    // its commodity.
    OnQuerySelectionChanged(wParam == kTradeSelectByList);
    return 0;
  }
  if (message == kMsgTradeHideQuick) {
    HideQuickOrder();
    return 0;
  }
  return CTradePanelDialog::WindowProc(message, wParam, lParam);
}

void CDlgTradeBidContainer::PaintFace(CDC& dc, const CRect& rc) {
  // Later fills cover earlier ones: the face first, then the left band, then the one pixel lines
  // under its header and along its right side.
  dc.FillSolidRect(&rc, kBidFace);
  dc.FillSolidRect(CRect(rc.left, rc.top, rc.left + kBidLeftBand, rc.bottom), BandColour(m_iMode));
  dc.FillSolidRect(CRect(rc.left, rc.top + kBidHeaderHeight, rc.left + kBidLeftBand, rc.top + kBidHeaderHeight + 1),
                   RGB(217, 211, 194));
  dc.FillSolidRect(CRect(rc.left + kBidLeftBand, rc.top, rc.left + kBidLeftBand + 1, rc.bottom), RGB(217, 217, 217));
}
