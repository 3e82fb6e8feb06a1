/*
 * Shows a trading session's positions, limit orders, closed orders, account figures and commodity
 * data in grids, and sends the closes and cancellations started from their rows. ShowPage picks
 * the visible page, RefreshPage queues a job carrying a copy of the session texts, and
 * OnDispatchJob sends the query through m_pTradeBid. Handlers such as OnPositionDetailChanged then
 * read the container's lists and refill the grids. In simulated mode, quotes also drive
 * CheckLocalTriggers, and the detail, limit and closed lists are drawn in reverse, so code turning
 * a row into a record must mirror the fill functions. Menus and tips run message loops in which a
 * list may be replaced, so records cross them by id or as copies.
 */
#include "DlgTradeQuery.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>

#include "DlgTip.h"
#include "NewMenu.h"
#include "TextCoding.h"
#include "TradeOpenRules.h"
#include "TradeTexts.h"

namespace {

constexpr COLORREF kQueryFace = RGB(252, 253, 245);
constexpr COLORREF kQueryText = RGB(77, 77, 77);
constexpr COLORREF kQueryRed = RGB(255, 0, 0);
// Loss and sell greens are separate values one step apart: ProfitColour uses this one for negative
// amounts, while kQuerySell marks the sell direction.
constexpr COLORREF kQueryLoss = RGB(0, 128, 0);
constexpr COLORREF kQuerySell = RGB(0, 129, 0);
constexpr COLORREF kQueryShade = RGB(242, 240, 235);
// a centred text wider than its cell shows its start and an ellipsis, not a middle cut at both ends
constexpr UINT kLeft = 0x24, kCentre = 0x25 | DT_END_ELLIPSIS, kRight = 0x26;
// Pixels RecalcLayout takes off a grid's bottom or right edge as a scroll bar strip.
constexpr int kScrollBar = 18;

// Describes one grid column. The list fill functions index these tables by grid column and switch
// on the id, so entries may be reordered freely as long as the ids stay with their cases. The
// format applies to the header and, in the list grids, to the cells below it.
struct QueryColumn {
  int id;
  const char16_t* header;
  int width;
  UINT format;
};

// clang-format off
const QueryColumn kDetailColumns[] = {
    {601, u"持仓单号", 110, kCentre}, {602, u"商品名称", 100, kCentre}, {603, u"买/卖", 60, kCentre},
    {604, u"持仓", 60, kRight},       {610, u"当日浮动盈亏", 100, kRight}, {605, u"建仓价", 80, kRight},
    {606, u"持仓价", 80, kRight},     {607, u"平仓价", 80, kRight},     {608, u"止损价", 80, kRight},
    {609, u"止盈价", 80, kRight},     {612, u"持仓保证金比例", 110, kRight}, {611, u"占用保证金", 100, kRight},
    {613, u"建仓时间", 150, kCentre}};
// Summary rows are drawn in the container's order in both modes, which is why
// GetSelectedPositionSummary does not reverse the index.
const QueryColumn kSummaryColumns[] = {
    {617, u"商品名称", 100, kCentre}, {618, u"买/卖", 100, kCentre}, {619, u"平均持仓价", 100, kRight},
    {620, u"数量", 100, kRight},     {621, u"当日浮动盈亏", 100, kRight}, {622, u"占用保证金", 100, kRight}};
// The column with id 701 has to stay first: ShowPage hides or shows it by setting the width of
// column 0. The click handling in WindowProc finds it by id instead.
const QueryColumn kLimitColumns[] = {
    {701, u"操作", 50, kCentre},  {702, u"委托单号", 110, kCentre}, {708, u"商品名称", 100, kCentre},
    {704, u"买/卖", 60, kCentre}, {712, u"数量", 60, kRight},      {709, u"委托价", 80, kRight},
    {714, u"止损价", 80, kRight}, {715, u"止盈价", 80, kRight},    {710, u"冻结保证金", 100, kRight},
    {711, u"冻结手续费", 100, kRight}, {713, u"有效期限", 80, kCentre}};
const QueryColumn kClosedColumns[] = {
    {1, u"单号", 110, kCentre},   {2, u"商品名称", 100, kCentre}, {3, u"买/卖", 60, kCentre},
    {4, u"数量", 60, kRight},     {5, u"平仓价格", 80, kRight},   {6, u"盈亏", 120, kRight},
    {7, u"手续费", 90, kRight},   {8, u"建仓单号", 110, kCentre}, {9, u"平仓时间", 150, kCentre}};
// Shared by the account and commodity grids. The six columns match text1 to text6 of a
// T_TradeDisplayRow as FillDisplayGrid lays them out: three pairs of caption and value.
const QueryColumn kInfoColumns[] = {
    {674, u"项目", 165, kLeft}, {675, u"项目值", 165, kLeft}, {676, u"项目", 165, kLeft},
    {677, u"项目值", 165, kLeft}, {678, u"项目", 165, kLeft}, {679, u"项目值", 160, kLeft}};
// clang-format on

template <size_t N>
std::vector<QueryColumn> Columns(const QueryColumn (&a)[N]) {
  return std::vector<QueryColumn>(a, a + N);
}

// The format must hold exactly one floating-point conversion, because v is passed as a variable
// argument and nothing checks the type.
CString QueryFmt(const char16_t* fmt, double v) {
  CString s;
  s.Format(fmt, v);
  return s;
}

CString QueryInt(long v) {
  CString s;
  s.Format(u"%ld", v);
  return s;
}

// Compares the unrounded value, so 0.004 is red although it prints as 0.00. Exactly zero takes the
// plain text colour.
COLORREF ProfitColour(double v) { return v > 0 ? kQueryRed : v < 0 ? kQueryLoss : kQueryText; }

}  // namespace

struct CDlgTradeQuery::GridSpec {
  std::vector<QueryColumn> columns;
  UINT hBar, vBar;
};

CDlgTradeQuery::CDlgTradeQuery(CWnd* pParent) : CTradePanelDialog(IDD_TRADE_QUERY, pParent) {
  // Key 0 is a blank entry. FillCommodityGrid looks up the selector's position plus one, so
  // "nothing selected" (-1) lands here and is found as an entry without a code.
  m_mapCommodityIndex.Add(0, T_TradeCommodityIndex());
}

CDlgTradeQuery::~CDlgTradeQuery() {
  // Jobs end first, because a running one still uses m_pTradeBid and the locks of this object.
  // Next the page leaves the container's notify list, and the window goes last.
  StopJobs();
  if (m_pTradeBid) m_pTradeBid->RemoveNotify(this);
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

void CDlgTradeQuery::StopJobs() {
  // waits for this page's running jobs and hands back the queued ones
  if (m_bProcessorAdded) CExportDispatcher::Instance().RemoveProcessor(this);
  // Makes a second call harmless, for example one made before destruction followed by the
  // destructor's own.
  m_bProcessorAdded = false;
}

BOOL CDlgTradeQuery::Create(CWnd* pParent) { return CTradePanelDialog::Create(IDD_TRADE_QUERY, pParent); }

// Leaves the old container before joining the new one, so the page is not notified by a container
// it no longer points to. Null detaches the page, and the queries and handlers test for that.
void CDlgTradeQuery::SetTradeBid(iTradeBid* pBid) {
  if (m_pTradeBid) m_pTradeBid->RemoveNotify(this);
  m_pTradeBid = pBid;
  if (m_pTradeBid) m_pTradeBid->AddNotify(this);
}

// The order matters: the fonts must exist before CreateGrid and the labels take their addresses,
// and the controls must exist before ShowPage arranges them. Both fonts are members because the
// controls go on using them after this method ends.
BOOL CDlgTradeQuery::OnInitDialog() {
  CTradePanelDialog::OnInitDialog();
  m_gridFont.CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, TradeFaceName());
  m_labelFont.CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY, VARIABLE_PITCH | FF_ROMAN,
                         TradeFaceName());
  CreateGrid(m_gridLimits, IDC_GRID_LIMITS, {Columns(kLimitColumns), 1298, 1299});
  m_hint.Create(u"提示：双击或右键选中行也可以进行撤单操作", WS_CHILD | WS_VISIBLE, CRect(4, 5, 265, 25), this,
                IDC_QUERY_HINT);
  m_hint.SetFont(&m_gridFont);
  {
    // as wide as its text in the grid's font: one line
    CClientDC dc(&m_hint);
    // The measuring context starts with the system font, so the grid font is selected to get the
    // real text width. The old font goes back before the context is released.
    CFont* old = dc.SelectObject(&m_gridFont);
    CString text;
    m_hint.GetWindowText(text);
    const CSize size = dc.GetTextExtent(text);
    dc.SelectObject(old);
    // Adds 8 pixels of width and 4 of height, with a minimum height of 20. A text of 240 by 14
    // gives 248 by 20, and one of 240 by 18 gives 248 by 22. The position from Create stays.
    m_hint.SetWindowPos(nullptr, 0, 0, size.cx + 8, std::max<int>(20, size.cy + 4), SWP_NOMOVE | SWP_NOZORDER);
  }
  CreateGrid(m_gridClosed, IDC_GRID_CLOSED, {Columns(kClosedColumns), 1304, 1305});
  CreateGrid(m_gridDetail, IDC_GRID_DETAIL, {Columns(kDetailColumns), 1312, 1313});
  CreateGrid(m_gridSummary, IDC_GRID_SUMMARY, {Columns(kSummaryColumns), 1314, 1315});
  CreateGrid(m_gridCommodity, IDC_GRID_COMMODITY, {Columns(kInfoColumns), 1318, 1319});
  CreateGrid(m_gridAccount, IDC_GRID_ACCOUNT, {Columns(kInfoColumns), 1316, 1317});
  m_homePage.SetLoginParam(m_pLoginParam);
  m_homePage.Create(this);
  m_selector.Create(0x50000013, CRect(0, 0, 0, 200), this, IDC_QUERY_SELECTOR);
  m_selector.SetFont(&m_gridFont);
  m_selectorLabel.Create(u"请选择商品:", WS_CHILD | WS_VISIBLE, CRect(), this, IDC_QUERY_SELECTOR_LABEL);
  m_selectorLabel.SetFont(&m_labelFont);
  // Runs after the child controls are created, because showing and placing skip a control that has
  // no window yet.
  ShowPage(kQueryPageHome);
  CExportDispatcher::Instance().AddProcessor(this);
  m_bProcessorAdded = true;
  return TRUE;
}

// Creates a grid with an empty rectangle, which RecalcLayout later replaces with the real one. Row
// 0 is the fixed header, so the first record sits in row 1, and the row arithmetic elsewhere
// relies on that.
void CDlgTradeQuery::CreateGrid(CGridCtrlNormal& grid, UINT nId, const GridSpec& spec) {
  grid.Create(CRect(), this, nId, 0x50010000);
  grid.SetSingleRowSelection(TRUE);
  grid.SetListMode(TRUE);
  grid.SetGridBkColor(RGB(255, 255, 255));
  grid.SetTextColor(kQueryText);
  grid.SetFixedBkColor(RGB(243, 241, 235));
  grid.SetGridLines(0);
  grid.SetFont(&m_gridFont);
  grid.SetFixedRowCount(1);
  grid.SetRowCount(1);
  grid.SetColumnCount(static_cast<int>(spec.columns.size()));
  for (int c = 0; c < static_cast<int>(spec.columns.size()); ++c) {
    const QueryColumn& col = spec.columns[c];
    grid.SetColumnWidth(c, col.width);
    grid.SetItemText(0, c, col.header);
    grid.SetItemTextFormat(0, c, col.format);
    // Keeps the column's table id with the header cell, independent of its position and caption.
    grid.SetItemData(0, c, col.id);
    grid.SetItemFgColour(0, c, RGB(0, 0, 0));
  }
  // The fill functions give data rows the same 35 pixels. The content height is computed as the
  // row count times the height of row 0, so these values must change together.
  grid.SetRowHeight(0, 35);
  grid.SetGridLineColor(RGB(230, 230, 230));
  grid.ShowWindow(SW_SHOW);
}

// An id that is not listed gives the account grid rather than an error, so callers must pass one
// of the six grid ids.
CGridCtrlNormal& CDlgTradeQuery::GetGrid(UINT nId) {
  switch (nId) {
    case IDC_GRID_LIMITS: return m_gridLimits;
    case IDC_GRID_CLOSED: return m_gridClosed;
    case IDC_GRID_DETAIL: return m_gridDetail;
    case IDC_GRID_SUMMARY: return m_gridSummary;
    case IDC_GRID_COMMODITY: return m_gridCommodity;
    default: return m_gridAccount;
  }
}

// Repaints the headers for the current mode. Grids without a window are skipped, so it may run
// before the dialog is created.
void CDlgTradeQuery::ApplyModeColours() {
  const COLORREF header = IsSimulated() ? RGB(236, 239, 243) : RGB(243, 241, 235);
  for (UINT id :
       {IDC_GRID_LIMITS, IDC_GRID_CLOSED, IDC_GRID_DETAIL, IDC_GRID_SUMMARY, IDC_GRID_COMMODITY, IDC_GRID_ACCOUNT}) {
    CGridCtrlNormal& g = GetGrid(id);
    if (!::IsWindow(g.m_hWnd)) continue;
    g.SetFixedBkColor(header);
    // The header cells get the colour one by one as well as through the grid's fixed colour, so a
    // colour already set on a cell does not hide the new one.
    for (int c = 0; c < g.GetColumnCount(); ++c) g.SetItemBkColour(0, c, header);
    g.Invalidate();
  }
}

// ---- pages ----

void CDlgTradeQuery::ShowPage(int iPage) {
  // Asking for the page already shown does nothing: no new layout and no query.
  if (iPage == m_iCurPage) return;
  if (::IsWindow(m_homePage.m_hWnd)) m_homePage.ShowWindow(SW_HIDE);
  static const int kPages[] = {kQueryPageDetail,  kQueryPageSummary,   kQueryPageLimits, kQueryPageClosed,
                               kQueryPageAccount, kQueryPageCommodity, kQueryPageHome,   kQueryPageLimitsOp};
  // An unknown page id stops here, before m_iCurPage or any grid changes.
  if (std::find(std::begin(kPages), std::end(kPages), iPage) == std::end(kPages)) return;
  auto show = [](CWnd& w, bool on) {
    if (!::IsWindow(w.m_hWnd)) return;
    w.ShowWindow(on ? SW_SHOW : SW_HIDE);
    // The grids cover the same client area, so the one being shown is also raised above the
    // others, without moving, resizing or activating it.
    if (on) w.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  };
  // Both limit pages use the same grid. They differ in the hint, the shift that makes room for it,
  // and the width of the first column.
  const bool limits = iPage == kQueryPageLimits || iPage == kQueryPageLimitsOp;
  // The home page borrows the detail grid and places it below its own strip, so that grid is
  // visible on two pages.
  show(m_gridDetail, iPage == kQueryPageDetail || iPage == kQueryPageHome);
  show(m_gridSummary, iPage == kQueryPageSummary);
  show(m_gridLimits, limits);
  show(m_hint, iPage == kQueryPageLimitsOp);
  show(m_gridClosed, iPage == kQueryPageClosed);
  show(m_gridAccount, iPage == kQueryPageAccount);
  show(m_gridCommodity, iPage == kQueryPageCommodity);
  show(m_selector, iPage == kQueryPageCommodity);
  show(m_selectorLabel, iPage == kQueryPageCommodity);
  show(m_homePage, iPage == kQueryPageHome);
  // Width 0 hides the cancel column on the plain limit page, and the other limit page gives it its
  // width back. As the grid is shared, this has to be set on each switch between them.
  if (limits && ::IsWindow(m_gridLimits.m_hWnd))
    m_gridLimits.SetColumnWidth(0, iPage == kQueryPageLimits ? 0 : kOperationColumnWidth);
  // Set before the next two steps, because RecalcLayout places the controls of the page named by
  // m_iCurPage.
  m_iCurPage = iPage;
  RecalcLayout(true);
  RefreshPage(iPage);
}

// Places the controls of the current page alone; the others keep their old rectangles until their
// page is shown. It uses the content heights recorded by the last fills, so a grid that grew gets
// its new width at the next layout.
void CDlgTradeQuery::RecalcLayout(bool bRedraw) {
  if (!::IsWindow(m_hWnd)) return;
  CRect c;
  GetClientRect(&c);
  auto place = [&](CGridCtrlNormal& grid, CRect area, bool horizontal, int topShift) {
    if (!::IsWindow(grid.m_hWnd)) return;
    if (horizontal && area.Height() > kScrollBar) area.bottom -= kScrollBar;
    // A grid never filled has no entry yet, and the lookup inserts 0 for it, which means no
    // vertical strip.
    const int content = m_mapContentHeight[grid.GetDlgCtrlID()];
    // With 400 pixels of height and a horizontal strip, 382 remain. Ten records and the header
    // need 11 * 35 = 385, so the right edge moves in by 18. Nine records need 350 and keep the
    // full width.
    if (content > area.Height() && content > 20) area.right -= kScrollBar;
    area.top += topShift;
    grid.MoveWindow(&area, TRUE);
  };
  switch (m_iCurPage) {
    case kQueryPageHome:
      if (::IsWindow(m_homePage.m_hWnd)) {
        // The home strip is 50 high and the grid starts at 60, which leaves a gap of 10 pixels
        // between them.
        m_homePage.MoveWindow(c.left, c.top, c.Width(), 50);
        m_homePage.RecalcLayout();
      }
      place(m_gridDetail, CRect(c.left, c.top + 60, c.right, c.bottom), true, 0);
      break;
    case kQueryPageDetail: place(m_gridDetail, c, true, 0); break;
    case kQueryPageSummary: place(m_gridSummary, c, true, 0); break;
    case kQueryPageLimits: place(m_gridLimits, c, true, 0); break;
    // The shift of 32 keeps the grid clear of the hint, which starts at 5 and is at least 20 high.
    case kQueryPageLimitsOp: place(m_gridLimits, c, true, 32); break;
    case kQueryPageClosed: place(m_gridClosed, c, true, 0); break;
    case kQueryPageAccount: place(m_gridAccount, c, false, 0); break;
    case kQueryPageCommodity:
      m_selectorLabel.MoveWindow(c.left, c.top + 2, 100, 25);
      m_selector.MoveWindow(c.left + 100, c.top, 150, 30);
      // Starts at 37, just below the selector, whose height is given as 30.
      place(m_gridCommodity, CRect(c.left, c.top + 37, c.right, c.bottom), false, 0);
      break;
    default: break;
  }
  if (bRedraw) Invalidate();
}

// Does nothing before login. The home page asks for position details because it shows the detail
// grid. For the commodity page, being logged in means LoadCommodityInfo posts a refill from the
// container's list and sends no request.
void CDlgTradeQuery::RefreshPage(int iPage) {
  if (m_iLoginState.load() != kTradeLoggedIn) return;
  if (iPage == kQueryPageHome)
    RequestPageAsync(kQueryPageDetail);
  else if (iPage == kQueryPageCommodity)
    LoadCommodityInfo(CurrentTexts());
  else
    RequestPageAsync(iPage);
}

bool CDlgTradeQuery::RequestPageAsync(int iRequest) {
  // Counted before the job is posted, because a worker may finish it before PostJob returns. The
  // two failure paths take the count back themselves.
  ++m_lPendingJobs;
  CExportDispatcher& d = CExportDispatcher::Instance();
  if (!d.Start()) {
    --m_lPendingJobs;
    return false;
  }
  // The job and its texts belong to this method until PostJob succeeds. After that OnDispatchJob
  // frees both, so they must not be touched here again.
  auto* job = new T_DispatchJob;
  job->kind = iRequest;
  // the texts go with the job: the workers never read what this thread replaces
  job->data = new T_QueryTexts(CurrentTexts());
  if (!d.PostJob(this, job)) {
    delete static_cast<T_QueryTexts*>(job->data);
    delete job;
    --m_lPendingJobs;
    return false;
  }
  return true;
}

// Runs on a dispatcher thread for a job to be done, or with bRun false for one handed back unrun.
// In both cases the job is freed and the pending count goes down; just the query is skipped.
void CDlgTradeQuery::OnDispatchJob(bool bRun, T_DispatchJob* pJob) {
  if (!pJob) return;
  // The texts and the kind are taken out before the job is deleted. The smart pointer then frees
  // the texts on any path out of the method.
  std::unique_ptr<T_QueryTexts> texts(static_cast<T_QueryTexts*>(pJob->data));
  const int kind = pJob->kind;
  delete pJob;
  // The state is tested when the job runs, not when it was queued, so a job left over from before
  // a logout sends nothing.
  if (bRun && texts && m_iLoginState.load() == kTradeLoggedIn) {
    switch (kind) {
      case kQueryPageDetail:
        // A zero result means the query was refused. The other kinds of job ignore their result; a
        // refused detail query ends the session.
        if (!QueryPositionDetail(*texts) && ::IsWindow(m_hWnd))
          // the refusal needs the UI thread (timers, the modal tip): posted, never sent
          ::PostMessage(m_hWnd, kMsgQueryDetailRefused, 0, reinterpret_cast<LPARAM>(new CString(u"加载持仓明细出错")));
        break;
      case kQueryPageSummary: QueryPositionSummary(*texts); break;
      case kQueryPageLimits:
      case kQueryPageLimitsOp: QueryLimitOrders(*texts); break;
      case kQueryPageClosed: QueryClosedOrders(*texts); break;
      case kQueryPageAccount: QueryAccountInfo(*texts); break;
      case kQueryPageCommodity: LoadCommodityInfo(*texts); break;
      case kQueryReqQuotes: QueryQuotes(*texts); break;
      default: break;
    }
  }
  --m_lPendingJobs;
}

// The posted WM_SIZE reaches RecalcLayout through WindowProc once the current handler has
// returned, so the layout follows without running inside the caller.
void CDlgTradeQuery::RefreshAfterOrder(bool bRefresh) {
  if (bRefresh) RefreshCurrentPage();
  if (::IsWindow(m_hWnd)) PostMessage(WM_SIZE, 0, 0);
}

void CDlgTradeQuery::ToggleContainerSize() {
  if (m_pTradeBid) m_pTradeBid->TogglePanelSize();
}

int CDlgTradeQuery::SubmitOrder(T_TradeOpenOrderRequest* pReq, CString* pStrError) {
  // Gives 0 when there is no container or no request, without touching the error text.
  return m_pTradeBid && pReq ? m_pTradeBid->SubmitOrder(pReq, pStrError) : 0;
}

int CDlgTradeQuery::ModifyStopLevels(T_TradeStopOrderRequest* pReq, CString* pStrError) {
  return m_pTradeBid && pReq ? m_pTradeBid->ModifyStopOrder(pReq, pStrError) : 0;
}

// CheckLocalTriggers adds one count per order it sends, and each true answer here uses one up.
// After three fired orders the first three calls return true and the fourth returns false.
bool CDlgTradeQuery::ConsumeSilentOrder() {
  if (m_iSilentOrders <= 0) return false;
  --m_iSilentOrders;
  return true;
}

// ---- queries ----

CDlgTradeQuery::T_QueryTexts CDlgTradeQuery::CurrentTexts() const {
  T_QueryTexts t;
  // Without login parameters the account, session texts and mode stay at their defaults, and just
  // the counterpart id is filled in.
  if (m_pLoginParam) {
    t.account = m_pLoginParam->account;
    t.sessionText1 = m_pLoginParam->sessionText1;
    t.sessionText2 = m_pLoginParam->sessionText2;
    t.mode = m_pLoginParam->mode;
  }
  t.counterpartId = m_StrCounterpartId;
  return t;
}

namespace {

// Common request for the detail, summary and limit order queries, built from the copied texts
// alone so that it can run on a worker.
T_TradePositionReq QueryPositionReq(const CDlgTradeQuery::T_QueryTexts& t) {
  T_TradePositionReq r;
  r.account = t.account;
  r.filter = u"0";
  r.sessionText1 = t.sessionText1;
  r.sessionText2 = t.sessionText2;
  r.counterpartId = t.counterpartId;
  return r;
}

}  // namespace

// Sends the request and returns the container's result, where 0 stands for refusal. The rows are
// not returned here; they are read from GetPositionDetails when OnPositionDetailChanged runs. The
// error text of the call is dropped.
int CDlgTradeQuery::QueryPositionDetail(const T_QueryTexts& t) {
  if (!m_pTradeBid || !m_pLoginParam) return 0;
  std::lock_guard<LockSingle> g(m_lockPosition);
  T_TradePositionReq r = QueryPositionReq(t);
  CString error;
  return m_pTradeBid->QueryPositionDetails(&r, &error);
}

int CDlgTradeQuery::QueryPositionSummary(const T_QueryTexts& t) {
  if (!m_pTradeBid || !m_pLoginParam) return 0;
  // Shares its lock with the detail query, so these two do not overlap even on different workers.
  // The limit, closed, account and quote queries have locks of their own and may run beside them.
  std::lock_guard<LockSingle> g(m_lockPosition);
  T_TradePositionSummaryReq r;
  // Assigns just the base part of the request; the fields the summary type adds keep their
  // defaults.
  static_cast<T_TradePositionReq&>(r) = QueryPositionReq(t);
  CString error;
  return m_pTradeBid->QueryPositionSummary(&r, &error);
}

int CDlgTradeQuery::QueryLimitOrders(const T_QueryTexts& t) {
  if (!m_pTradeBid || !m_pLoginParam) return -1;
  std::lock_guard<LockSingle> g(m_lockLimits);
  T_TradeOrderListReq r = QueryPositionReq(t);
  CString error;
  // The mode comes from the texts copied when the job was made, so a mode change while it waits in
  // the queue does not mix one session's texts with the other mode's call.
  return t.mode == kTradeModeSimulated ? m_pTradeBid->QueryLimitOrdersEx(&r, &error)
                                       : m_pTradeBid->QueryLimitOrders(&r, &error);
}

int CDlgTradeQuery::QueryClosedOrders(const T_QueryTexts& t) {
  if (!m_pTradeBid || !m_pLoginParam) return 0;
  std::lock_guard<LockSingle> g(m_lockClosed);
  T_TradeClosedOrderReq r{t.account, t.sessionText1, t.sessionText2, t.counterpartId};
  CString error;
  return m_pTradeBid->QueryClosedOrders(&r, &error);
}

// LoadTradeData calls this directly as one step of its loading; no job kind leads to it.
int CDlgTradeQuery::QueryCounterpartTrader(const T_QueryTexts& t) {
  if (!m_pTradeBid || !m_pLoginParam) return 0;
  std::lock_guard<LockSingle> g(m_lockCounterpart);
  T_TradeCounterpartReq r{t.account, t.sessionText1, t.sessionText2, t.counterpartId};
  CString error;
  return m_pTradeBid->QueryCounterpartIds(&r, &error);
}

int CDlgTradeQuery::QueryAccountInfo(const T_QueryTexts& t) {
  if (!m_pTradeBid || !m_pLoginParam) return 0;
  std::lock_guard<LockSingle> g(m_lockAccount);
  T_TradeAccountReq r;
  r.account = t.account;
  r.sessionText1 = t.sessionText1;
  r.sessionText2 = t.sessionText2;
  CString error;
  return m_pTradeBid->QueryAccountInfo(&r, &error);
}

// Has two behaviours. Before login it sends the query and returns its result. Once logged in it
// sends nothing, posts a refill of the grid to the window and returns 0, which is not a refusal
// there. It touches no control itself, so a worker may call it.
int CDlgTradeQuery::LoadCommodityInfo(const T_QueryTexts& t) {
  if (!m_pTradeBid || !m_pLoginParam) return 0;
  if (m_iLoginState.load() == kTradeLoggedIn) {
    // logged in: the grid is refilled from the container's list
    if (::IsWindow(m_hWnd)) ::PostMessage(m_hWnd, kMsgQueryFillCommodities, 0, 0);
    return 0;
  }
  std::lock_guard<LockSingle> g(m_lockCommodity);
  T_TradeCommodityReq r{t.account, t.sessionText1, t.sessionText2, t.counterpartId, CString()};
  CString error;
  return m_pTradeBid->QueryCommodityInfo(&r, &error);
}

// Returns -1, not 0, when there is nothing to ask with. The job that calls it ignores the result
// either way.
int CDlgTradeQuery::QueryQuotes(const T_QueryTexts& t) {
  if (!m_pTradeBid || !m_pLoginParam) return -1;
  std::lock_guard<LockSingle> g(m_lockQuotes);
  T_TradeQuoteReq r{t.account, CString(), t.sessionText1, t.sessionText2, t.counterpartId};
  CString error;
  return m_pTradeBid->QueryQuotes(&r, &error);
}

// ---- notifications ----

void CDlgTradeQuery::OnLoginStateChanged(int iState) {
  // Stored before anything else, because jobs, timers and RefreshPage read it to decide whether
  // they may send.
  m_iLoginState = iState;
  if (iState == kTradeLoggedIn) {
    if (::IsWindow(m_hWnd)) {
      // Quotes are asked for every second and the slower lists every five seconds. OnTimerTick
      // stops the quote timer if quotes are pushed.
      SetTimer(kTimerTradeQuotes, 1000, nullptr);
      SetTimer(kTimerTradePolling, 5000, nullptr);
      m_bQuoteTimer = m_bPollTimer = true;
    }
    // Simulated mode asks for the account at once, directly on the calling thread, instead of
    // waiting up to five seconds for the first polling tick.
    if (IsSimulated()) QueryAccountInfo(CurrentTexts());
  } else if (iState == kTradeIdle) {
    StopTimers();
    m_bAccountHeard = m_bPositionsHeard = false;  // a new session's figures come from its own answers
  }
}

void CDlgTradeQuery::StopTimers() {
  if (::IsWindow(m_hWnd)) {
    KillTimer(kTimerTradeQuotes);
    KillTimer(kTimerTradePolling);
  }
  m_bQuoteTimer = m_bPollTimer = false;
}

// A missing container or missing login parameters count as success, so just a query that was sent
// and refused gives FALSE and an error text.
BOOL CDlgTradeQuery::LoadAccountInfo(CString& StrError) {
  if (!m_pTradeBid || !m_pLoginParam) return TRUE;
  if (QueryAccountInfo(CurrentTexts())) return TRUE;
  StrError = u"加载账户信息出错";
  return FALSE;
}

// Loads the session's data step by step on the calling thread and stops at the first refusal with
// its text in StrError. It must run before the state becomes logged in: LoadCommodityInfo returns
// 0 afterwards, which this method would take for a refusal.
BOOL CDlgTradeQuery::LoadTradeData(CString& StrError) {
  if (!m_pTradeBid || !m_pLoginParam) return TRUE;
  // Has to come before CurrentTexts, which copies the counterpart id into the texts used by the
  // queries below.
  if (const T_TradeAccountInfo* a = m_pTradeBid->GetAccountInfo()) m_StrCounterpartId = a->counterpartId;
  const T_QueryTexts t = CurrentTexts();
  // Fired ids belong to the session before; without this a position or order with the same id
  // could be held back as already fired.
  m_fired.Clear();
  if (!LoadCommodityInfo(t)) {
    StrError = u"加载商品信息出错";
    return FALSE;
  }
  if (!QueryCounterpartTrader(t)) {
    StrError = u"查对方交易员ID出错";
    return FALSE;
  }
  if (!QueryPositionDetail(t)) {
    StrError = u"加载持仓明细出错";
    // This refusal also shows the tip and posts a logout, unlike the other steps, which just
    // return their text.
    OnDetailRefused(StrError);
    return FALSE;
  }
  if (!QueryPositionSummary(t)) {
    StrError = u"加载持仓汇总出错";
    return FALSE;
  }
  if (!QueryLimitOrders(t)) {
    StrError = u"加载指价委托信息出错";
    return FALSE;
  }
  // Passes on the query's own non-zero result, which need not be 1, so callers should compare with
  // FALSE rather than TRUE.
  if (const int r = QueryClosedOrders(t)) return r;
  StrError = u"加载平仓单出错";
  return FALSE;
}

// First forgets fired ids whose positions are gone from the new list, then redraws. The account
// figures follow because they contain the floating profit of these positions.
void CDlgTradeQuery::OnPositionDetailChanged() {
  if (m_pTradeBid && m_pTradeBid->GetPositionDetails())
    m_fired.ForgetDroppedPositions(*m_pTradeBid->GetPositionDetails());
  // Must be set before FillAccountGrid, which prints "-" for the figures with floating profit
  // until it is.
  m_bPositionsHeard = true;
  FillPositionDetailGrid();
  FillAccountGrid();  // the floating profit of the positions the grid now shows
}

// Drops the fired marks of limit orders the new list no longer holds; an order still listed keeps
// its mark and is not fired twice.
void CDlgTradeQuery::OnLimitOrdersChanged() {
  if (m_pTradeBid && m_pTradeBid->GetLimitOrders()) m_fired.ForgetDroppedLimits(*m_pTradeBid->GetLimitOrders());
  FillLimitOrderGrid();
}

void CDlgTradeQuery::OnQuotesChanged() {
  if (!m_pTradeBid) return;
  // The copy is what PricesOf reads, so it is renewed before the grids and triggers below use it.
  // If the container has no quotes, the last known ones stay in use.
  if (const auto* q = m_pTradeBid->GetQuotes()) m_aQuotes = *q;
  FillPositionDetailGrid();
  FillAccountGrid();
  // Comes last, after the grids show the new prices, because the orders it sends may bring answers
  // that change the lists.
  CheckLocalTriggers();
}

// Ends a logged-in session after the connection is lost. Setting the state to idle before the tip
// opens makes a second call return at once, and stops jobs and page refreshes from sending while
// the modal loop runs.
void CDlgTradeQuery::OnDisconnected() {
  if (m_iLoginState.load() != kTradeLoggedIn) return;
  m_iLoginState = kTradeIdle;
  StopTimers();
  CDlgCloseTradeTip tip(GetParent());
  tip.m_StrMsg = u"与服务器连接断开";
  const T_TradeResult* notice = m_pTradeBid ? m_pTradeBid->GetServerNotice() : nullptr;
  // A server notice with code -1 and a text replaces the general message.
  if (notice && notice->code == -1 && !notice->text.IsEmpty()) tip.m_StrMsg = notice->text;
  const INT_PTR r = tip.DoModal();
  // The logout is posted so that it runs after this handler has returned. OK gives kind 0 and any
  // other way of closing the tip gives kind 1.
  if (::IsWindow(m_hWnd)) PostMessage(kMsgQueryLogout, r == IDOK ? 0 : 1, 0);
}

// Has no login check of its own, because LoadTradeData calls it before the session counts as
// logged in. For a refusal coming from a worker, WindowProc makes that check.
void CDlgTradeQuery::OnDetailRefused(const CString& StrError) {
  m_iLoginState = kTradeIdle;
  StopTimers();
  CDlgCloseTradeTip tip(GetParent());
  tip.m_StrMsg = StrError;
  const INT_PTR r = tip.DoModal();
  if (::IsWindow(m_hWnd)) PostMessage(kMsgQueryLogout, r == IDOK ? 0 : 1, 0);
}

namespace {
CDlgTradeQuery::MenuRunner& QueryMenuRunner() {
  // Created at first use and shared by all instances of the dialog. While it is empty, OnGridMenu
  // shows the real popup menu.
  static CDlgTradeQuery::MenuRunner s_runner;
  return s_runner;
}
}  // namespace

void CDlgTradeQuery::SetMenuRunner(MenuRunner f) { QueryMenuRunner() = std::move(f); }

// Runs a modal loop, so lists and selection may have changed when it returns. Callers note an id
// before asking and find the record again afterwards.
bool CDlgTradeQuery::Ask(const CString& StrQuestion) {
  CDlgTip tip;
  tip.SetKind(3);
  tip.SetMessage(StrQuestion);
  tip.SetOwner(GetParent());
  return tip.DoModal() == IDOK;
}

// Selects the row of the position with this id and reports whether it could. An empty id, or one
// no longer in the list, gives false, which makes callers drop the action instead of applying it
// to whichever row is now selected.
bool CDlgTradeQuery::ReselectPosition(const CString& StrId) {
  const auto* list = m_pTradeBid ? m_pTradeBid->GetPositionDetails() : nullptr;
  if (!list || StrId.IsEmpty()) return false;
  if (const T_TradePositionDetail* d = GetSelectedPositionDetail(); d && d->positionId == StrId) return true;
  for (size_t k = 0; k < list->size(); ++k) {
    if ((*list)[k].positionId != StrId) continue;
    // Reverses the row order of FillPositionDetailGrid. With five records, index 0 is row 5 and
    // index 4 is row 1 in simulated mode; otherwise index 0 is row 1.
    const int row = IsSimulated() ? static_cast<int>(list->size() - k) : static_cast<int>(k) + 1;
    // The list may already be longer than the grid, which is refilled in a separate step; a row
    // that is not drawn yet cannot be selected.
    if (row >= m_gridDetail.GetRowCount()) return false;
    m_gridDetail.SetSelectedRange(row, 0, row, m_gridDetail.GetColumnCount() - 1);
    return true;
  }
  return false;
}

// Counterpart of ReselectPosition for limit orders, with the row order of FillLimitOrderGrid.
bool CDlgTradeQuery::ReselectLimitOrder(const CString& StrId) {
  const auto* list = m_pTradeBid ? m_pTradeBid->GetLimitOrders() : nullptr;
  if (!list || StrId.IsEmpty()) return false;
  if (const T_TradeLimitOrder* l = GetSelectedLimitOrder(); l && l->orderId == StrId) return true;
  for (size_t k = 0; k < list->size(); ++k) {
    if ((*list)[k].orderId != StrId) continue;
    const int row = IsSimulated() ? static_cast<int>(list->size() - k) : static_cast<int>(k) + 1;
    if (row >= m_gridLimits.GetRowCount()) return false;
    m_gridLimits.SetSelectedRange(row, 0, row, m_gridLimits.GetColumnCount() - 1);
    return true;
  }
  return false;
}

// Builds the menu for the clicked grid, then runs the chosen command. Without a selected record
// the record commands are greyed and the ids stay empty. Grids other than limits, details and
// summary have no menu.
void CDlgTradeQuery::OnGridMenu(UINT nGrid) {
  if (!m_pTradeBid) return;
  // built as plain items, drawn by the owner-drawn menu as it shows itself
  CNewMenu shown;
  CMenu& menu = shown;
  menu.CreatePopupMenu();
  CString positionId, orderId;
  if (nGrid == IDC_GRID_LIMITS) {
    const T_TradeLimitOrder* l = GetSelectedLimitOrder();
    if (l) orderId = l->orderId;
    menu.AppendMenu(MF_STRING | (l ? 0 : MF_GRAYED), 2, u"撤销指价单");
    menu.AppendMenu(MF_SEPARATOR, 0, u"");
    menu.AppendMenu(MF_STRING, 1, u"刷新");
  } else if (nGrid == IDC_GRID_DETAIL) {
    const T_TradePositionDetail* d = GetSelectedPositionDetail();
    // Prices within a millionth of zero count as not set, so the matching cancel command is
    // greyed.
    auto none = [](double v) { return v > -1e-6 && v < 1e-6; };
    const UINT off = d ? 0 : MF_GRAYED;
    if (d) positionId = d->positionId;
    menu.AppendMenu(MF_STRING | off, 9, u"市价平仓单");
    menu.AppendMenu(MF_STRING | off, 10, u"指价平仓单");
    menu.AppendMenu(MF_SEPARATOR, 0, u"");
    menu.AppendMenu(MF_STRING | (d && !none(d->stopLossPrice) ? 0 : MF_GRAYED), 7, u"撤销止损单");
    menu.AppendMenu(MF_STRING | (d && !none(d->takeProfitPrice) ? 0 : MF_GRAYED), 8, u"撤销止盈单");
    menu.AppendMenu(MF_SEPARATOR, 0, u"");
    menu.AppendMenu(MF_STRING, 1, u"刷新");
  } else if (nGrid == IDC_GRID_SUMMARY) {
    menu.AppendMenu(MF_STRING, 1, u"刷新");
  } else {
    return;
  }
  CPoint pt;
  ::GetCursorPos(&pt);
  // With TPM_RETURNCMD the chosen command comes back as the result instead of a WM_COMMAND
  // message. Closing the menu without a choice gives 0, which the switch ignores.
  const UINT cmd = QueryMenuRunner()
                       ? QueryMenuRunner()(menu, pt)
                       : static_cast<UINT>(shown.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, this));
  // the menu's loop may have handled answers: the records are found again by id
  switch (cmd) {
    case 1: RefreshCurrentPage(); break;
    case 2:
      // The order of the two tests matters: the order is looked up after the answer, because the
      // list may change while the question is open.
      if (Ask(u"确定撤销指价单吗？") && ReselectLimitOrder(orderId)) CancelSelectedLimitOrder();
      break;
    case 7:
      if (Ask(u"确定撤销止损单吗？") && ReselectPosition(positionId)) CancelStopLevel(0);
      break;
    case 8:
      if (Ask(u"确定撤销止盈单吗？") && ReselectPosition(positionId)) CancelStopLevel(1);
      break;
    case 9:
    case 10:
      // Command 9 asks for a close at market price and 10 for one at a limit price. No question is
      // asked here; the request goes to the parent.
      if (ReselectPosition(positionId)) RequestClosePosition(cmd == 10 ? 1 : 0);
      break;
    default: break;
  }
}

void CDlgTradeQuery::OnLimitDoubleClick() {
  if (!m_pTradeBid) return;
  const T_TradeLimitOrder* l = GetSelectedLimitOrder();
  // The id is copied as a string because the record pointer may be stale after the question.
  // Without a selection the id is empty, the lookup fails and nothing is cancelled.
  const CString id = l ? l->orderId : CString();
  if (Ask(u"确定撤销指价单吗？") && ReselectLimitOrder(id)) CancelSelectedLimitOrder();
}

void CDlgTradeQuery::OnCancelCellClick(int iRow) {
  const auto* list = m_pTradeBid ? m_pTradeBid->GetLimitOrders() : nullptr;
  const int n = list ? static_cast<int>(list->size()) : 0;
  // Row 0 is the header, and the posted click may arrive after the list has shrunk, so the row is
  // checked against both the list and the grid.
  if (iRow < 1 || iRow > n || iRow >= m_gridLimits.GetRowCount()) return;
  // the rows as FillLimitOrderGrid lays them out
  const CString id = (*list)[static_cast<size_t>(IsSimulated() ? n - iRow : iRow - 1)].orderId;
  // Selects the row before the question, so that the user sees which order is meant, and looks it
  // up again after the answer.
  if (!ReselectLimitOrder(id)) return;
  if (Ask(u"确定撤销指价单吗？") && ReselectLimitOrder(id)) CancelSelectedLimitOrder();
}

void CDlgTradeQuery::ShowTip(int iKind, const CString& StrText) {
  CDlgTip tip;
  tip.SetKind(iKind);
  tip.SetMessage(StrText);
  tip.SetOwner(GetParent());
  tip.DoModal();
}

void CDlgTradeQuery::OnCancelLimitResult() {
  if (m_iLoginState.load() == kTradeIdle || !m_pTradeBid) return;
  const T_TradeResult* r = m_pTradeBid->GetCancelLimitResult();
  if (!r) return;
  // Works on a copy, as the container's result may be replaced while the tip's modal loop runs.
  const T_TradeResult result = *r;
  int kind = 2;
  if (result.code == 0) {
    kind = 1;
    RefreshCurrentPage();
    // The account page figures include the margin and fee frozen by limit orders, so a cancelled
    // order makes them out of date.
    RequestPageAsync(kQueryPageAccount);
  }
  // Cancels sent by CheckLocalTriggers raise this counter, and each result uses one count to stay
  // without a tip. The refresh above has already happened, so the grids still follow.
  if (m_iTipSuppression > 0) {
    --m_iTipSuppression;
    return;
  }
  ShowTip(kind, result.text);
}

void CDlgTradeQuery::OnCancelStopResult() {
  if (m_iLoginState.load() == kTradeIdle || !m_pTradeBid) return;
  const T_TradeResult* r = m_pTradeBid->GetCancelStopResult();
  if (!r) return;
  const T_TradeResult result = *r;
  // The tip comes before the refresh here, so the grid is asked for new data once the user has
  // closed it.
  ShowTip(result.code == 0 ? 1 : 2, result.text);
  if (result.code == 0) RefreshCurrentPage();
}

// ---- valuation and local triggers ----

TradePrices CDlgTradeQuery::PricesOf(const CString& StrCode) {
  // Prefers the container's live commodities and falls back on the copy kept by FillCommodityGrid.
  // Quotes come from m_aQuotes in both cases.
  const std::vector<T_TradeCommodity>* live = m_pTradeBid ? m_pTradeBid->GetCommodities() : nullptr;
  return LookupTradePrices(live ? *live : m_aCommodities, m_aQuotes, StrCode, IsSimulated());
}

void CDlgTradeQuery::LookupPrices(const char* pszCode, double& fBuy, double& fSell, CString& StrUnit,
                                  double& fMarginRatio) {
  // A null code leaves the output values as the caller set them.
  if (!pszCode) return;
  const TradePrices p = PricesOf(qtstr::FromUtf8(pszCode));
  fBuy = p.buy;
  fSell = p.sell;
  StrUnit = p.unitText;
  fMarginRatio = p.marginRatio;
}

double CDlgTradeQuery::GetFloatingProfitTotal() {
  if (!m_pTradeBid || !m_pTradeBid->GetPositionDetails()) return 0;
  double total = 0;
  // Each position is valued at the current prices of its own commodity, and profits and losses add
  // up with their signs.
  for (const auto& d : *m_pTradeBid->GetPositionDetails()) total += DetailFloatingProfit(d, PricesOf(d.commodityCode));
  return total;
}

void CDlgTradeQuery::GetClosedTotals(double& fProfit, double& fFee) {
  // Without a list the two totals are left untouched, so the caller has to set them beforehand, as
  // FillAccountGrid does.
  if (!m_pTradeBid || !m_pTradeBid->GetClosedOrders()) return;
  ClosedTotals(*m_pTradeBid->GetClosedOrders(), fProfit, fFee);
}

// In simulated mode this page itself checks the quotes against positions and limit orders, and
// sends the orders they set off. The ids remembered in m_fired keep the next quote from firing the
// same record again before the server's answer removes it.
void CDlgTradeQuery::CheckLocalTriggers() {
  if (!IsSimulated() || !m_pTradeBid) return;
  const TradeSessionTexts session{m_pLoginParam->account, m_pLoginParam->sessionText1, m_pLoginParam->sessionText2,
                                  m_StrCounterpartId};
  // Loops over a copy, because an answer handled during SubmitOrder could renew m_aQuotes and
  // invalidate the iteration.
  for (const T_TradeQuote& q : std::vector<T_TradeQuote>(m_aQuotes)) {
    // the live lists are the container's; fired ids are remembered until an answer drops them
    std::vector<T_TradePositionDetail> positions =
        m_pTradeBid->GetPositionDetails() ? *m_pTradeBid->GetPositionDetails() : std::vector<T_TradePositionDetail>();
    std::vector<T_TradeLimitOrder> limits =
        m_pTradeBid->GetLimitOrders() ? *m_pTradeBid->GetLimitOrders() : std::vector<T_TradeLimitOrder>();
    TradeFiredOrders fired = CollectLocalTriggers(q, PricesOf(q.commodityCode), positions, limits, session, &m_fired);
    size_t limit = 0;
    // The orders from limit orders stand at the end of the list, one for each id to cancel. With 5
    // orders and 2 ids, closes is 3: orders 0 to 2 close positions, and orders 3 and 4 go with ids
    // 0 and 1.
    const size_t closes = fired.orders.size() - fired.cancelLimitIds.size();
    for (size_t i = 0; i < fired.orders.size(); ++i) {
      // Raised before the order is sent, so the count is already there if the answer arrives
      // during the call. The tip counter below follows the same rule.
      ++m_iSilentOrders;
      CString error;
      SubmitOrder(&fired.orders[i], &error);
      if (i >= closes) {
        ++m_iTipSuppression;
        CancelLimitOrderByNumber(fired.cancelLimitIds[limit++]);
      }
      // SubmitOrder may lead to the container being detached, so the pointer is tested before the
      // next order uses it.
      if (!m_pTradeBid) return;
    }
  }
}

// Sends a cancel without a tip or question, for local triggers and for Logout, which passes "0".
int CDlgTradeQuery::CancelLimitOrderByNumber(const CString& StrOrderId) {
  if (!m_pTradeBid || !m_pLoginParam) return -1;
  T_TradeCancelLimitReq r{m_pLoginParam->account, StrOrderId, m_pLoginParam->sessionText1, m_pLoginParam->sessionText2,
                          m_StrCounterpartId};
  CString error;
  return m_pTradeBid->CancelLimitOrder(&r, &error);
}

// ---- actions on rows ----

int CDlgTradeQuery::SelectedRow(CGridCtrlNormal& grid) const {
  if (!::IsWindow(grid.m_hWnd)) return -1;
  const CCellRange range = grid.GetSelectedCellRange();
  if (!range.IsValid()) return -1;
  // Turns a grid row into a zero-based data row. Row 1 gives 0, and the header gives -1, which
  // callers treat as no selection. If several rows are selected, the topmost counts.
  return range.GetMinRow() - grid.GetFixedRowCount();
}

// The pointer leads into the container's list and holds until that list is replaced. Copy the id
// or the record before a modal dialog or a call to the container.
const T_TradeLimitOrder* CDlgTradeQuery::GetSelectedLimitOrder() {
  const auto* list = m_pTradeBid ? m_pTradeBid->GetLimitOrders() : nullptr;
  int i = SelectedRow(m_gridLimits);
  if (!list || i < 0) return nullptr;
  // Undoes the reversed drawing: with five records the first data row gives 5 - 0 - 1 = 4, the
  // last record.
  if (IsSimulated()) i = static_cast<int>(list->size()) - i - 1;
  return i >= 0 && i < static_cast<int>(list->size()) ? &(*list)[i] : nullptr;
}

const T_TradePositionDetail* CDlgTradeQuery::GetSelectedPositionDetail() {
  const auto* list = m_pTradeBid ? m_pTradeBid->GetPositionDetails() : nullptr;
  int i = SelectedRow(m_gridDetail);
  if (!list || i < 0) return nullptr;
  if (IsSimulated()) i = static_cast<int>(list->size()) - i - 1;
  // The grid can lag behind a list that has become shorter, so the index is checked against the
  // list, not the grid.
  return i >= 0 && i < static_cast<int>(list->size()) ? &(*list)[i] : nullptr;
}

const T_TradePositionSummary* CDlgTradeQuery::GetSelectedPositionSummary() {
  const auto* list = m_pTradeBid ? m_pTradeBid->GetPositionSummary() : nullptr;
  const int i = SelectedRow(m_gridSummary);
  return list && i >= 0 && i < static_cast<int>(list->size()) ? &(*list)[i] : nullptr;
}

void CDlgTradeQuery::RequestClosePosition(int iWithLimitPrice) {
  const T_TradePositionDetail* d = GetSelectedPositionDetail();
  if (!d) return;
  // the id goes with the request, not the record: an answer may replace the list before it is handled
  m_StrClosePositionId = d->positionId;
  // Posted, so the parent handles the close after the menu has finished. The flag travels as
  // lParam: 1 with a limit price, 0 at market.
  if (CWnd* parent = GetParent()) parent->PostMessage(kMsgTradeClosePosition, 0, iWithLimitPrice);
}

// Returns -1 when nothing was sent and 0 when the container refused, in which case the tip shows
// its error text. The outcome of a cancel that was sent arrives later in OnCancelLimitResult.
int CDlgTradeQuery::CancelSelectedLimitOrder() {
  if (!m_pTradeBid || !m_pLoginParam) return -1;
  const T_TradeLimitOrder* l = GetSelectedLimitOrder();
  if (!l) return -1;
  T_TradeCancelLimitReq r{m_pLoginParam->account, l->orderId, m_pLoginParam->sessionText1, m_pLoginParam->sessionText2,
                          m_StrCounterpartId};
  CString error;
  const int result = m_pTradeBid->CancelLimitOrder(&r, &error);
  if (result == 0) ShowTip(2, error);
  return result;
}

// Removes the stop loss for 0 and the take profit for any other value. The two modes do it
// differently: simulated trading sends both levels again with one set to zero, while otherwise the
// stop order is cancelled by its own id.
int CDlgTradeQuery::CancelStopLevel(int iWhich) {
  if (!m_pTradeBid || !m_pLoginParam) return 0;
  const T_TradePositionDetail* found = GetSelectedPositionDetail();
  if (!found) return 0;
  const T_TradePositionDetail d = *found;  // a copy: the calls below may replace the list
  if (IsSimulated()) {
    const TradePrices p = PricesOf(d.commodityCode);
    T_TradeStopOrderRequest r;
    r.account = m_pLoginParam->account;
    r.positionId = d.positionId;
    // The level that stays has to be sent along, or it would be cleared too. With a stop loss of
    // 90 and a take profit of 110, removing the stop loss sends 0 and 110.
    r.stopLossPrice = iWhich == 0 ? 0 : d.stopLossPrice;
    r.takeProfitPrice = iWhich == 0 ? d.takeProfitPrice : 0;
    r.direction = d.direction;
    r.commodityCode = d.commodityCode;
    r.price = d.direction == u"B" ? p.buy : p.sell;
    r.orderKind = u"2";
    r.sessionText1 = m_pLoginParam->sessionText1;
    r.sessionText2 = m_pLoginParam->sessionText2;
    r.counterpartId = m_StrCounterpartId;
    CString error;
    return ModifyStopLevels(&r, &error);
  }
  T_TradeCancelStopReq r;
  r.account = m_pLoginParam->account;
  r.positionId = d.positionId;
  r.stopKind = iWhich == 0 ? u"1" : u"2";
  r.commodityCode = d.commodityCode;
  // Must name the same level as stopKind above: the loss order goes with "1" and the profit order
  // with "2".
  r.stopOrderId = iWhich == 0 ? d.stopLossOrderId : d.takeProfitOrderId;
  r.sessionText1 = m_pLoginParam->sessionText1;
  r.sessionText2 = m_pLoginParam->sessionText2;
  r.counterpartId = m_StrCounterpartId;
  CString error;
  const int result = m_pTradeBid->CancelStopOrder(&r, &error);
  if (result == 0) ShowTip(2, error);
  return result;
}

void CDlgTradeQuery::Logout(int iKind) {
  // Kind 3 leaves the parent without the message to hide its quick panel.
  if (iKind != 3)
    if (CWnd* parent = GetParent()) parent->PostMessage(kMsgTradeHideQuick, 0, 0);
  if (IsSimulated() && m_pTradeBid) {
    // leaving simulated trading cancels every limit order and stop ("0")
    CString error;
    CancelLimitOrderByNumber(u"0");
    T_TradeCancelStopReq r;
    r.account = m_pLoginParam->account;
    r.positionId = u"0";
    r.sessionText1 = m_pLoginParam->sessionText1;
    r.sessionText2 = m_pLoginParam->sessionText2;
    r.counterpartId = m_StrCounterpartId;
    m_pTradeBid->CancelStopOrder(&r, &error);
    ::Sleep(50);
  }
  // Timers, counters and fired ids are reset so that the next session does not start with tips
  // held back or records marked as fired.
  StopTimers();
  m_iSilentOrders = 0;
  m_iTipSuppression = 0;
  m_fired.Clear();
  // Comes last, since the cancels above still need the session in the container.
  if (m_pTradeBid) m_pTradeBid->ExitTrade(iKind);
}

// ---- grids ----

CString CDlgTradeQuery::GetCommodityName(const char* pszCode) {
  // Returns an empty name when there is no code, no container or no list, and also when no
  // commodity matches. Codes are compared without regard to case, and the first match counts.
  if (!pszCode || !m_pTradeBid || !m_pTradeBid->GetCommodities()) return CString();
  for (const auto& c : *m_pTradeBid->GetCommodities())
    if (TradeSameCodeNoCase(pszCode, c.commodityCode)) return c.commodityName;
  return CString();
}

// Rebuilds the rows from a copy of the list and revalues them at current prices, so it runs for
// new quotes as well as for new positions. The selection is saved before the row count changes and
// handed to FinishListGrid.
void CDlgTradeQuery::FillPositionDetailGrid() {
  if (!m_pTradeBid || !::IsWindow(m_gridDetail.m_hWnd)) return;
  const auto* list = m_pTradeBid->GetPositionDetails();
  const std::vector<T_TradePositionDetail> rows = list ? *list : std::vector<T_TradePositionDetail>();
  const CCellRange keep = m_gridDetail.GetSelectedCellRange();
  const int n = static_cast<int>(rows.size());
  m_gridDetail.SetRowCount(1 + n);
  for (int i = 0; i < n; ++i) {
    // Simulated mode draws the last record first. ReselectPosition and GetSelectedPositionDetail
    // use the same mapping, so the three must change together.
    const T_TradePositionDetail& d = rows[IsSimulated() ? n - 1 - i : i];
    const int row = 1 + i;
    m_gridDetail.SetRowHeight(row, 35);
    const TradePrices p = PricesOf(d.commodityCode);
    const double t = p.tickSize;
    const bool buy = d.direction == u"B";
    // A bought position would be closed by selling and a sold one by buying back, so the close
    // column shows the opposite side's price.
    const double close = buy ? p.sell : p.buy;
    const double profit = DetailFloatingProfit(d, p);
    const CString code8 = d.commodityCode;
    for (int c = 0; c < m_gridDetail.GetColumnCount(); ++c) {
      m_gridDetail.SetItemTextFormat(row, c, kDetailColumns[c].format);
      CString text;
      COLORREF colour = kQueryText;
      switch (kDetailColumns[c].id) {
        case 601: text = d.positionId; break;
        case 602: text = GetCommodityName(_UnicodeToUtf8(code8.GetString()).c_str()); break;
        case 603:
          text = GetDirectionText(d.direction, IsSimulated() ? 1 : 0);
          colour = buy ? kQueryRed : kQuerySell;
          break;
        case 604: text = QueryInt(d.quantity); break;
        // A main price of zero counts as not supplied, and the alternative field is shown instead.
        // The holding price below works the same way.
        case 605: text = TradePriceText(TradeIsZero(d.openPrice) ? d.openPriceAlt : d.openPrice, t); break;
        case 606: text = TradePriceText(TradeIsZero(d.holdPrice) ? d.holdPriceAlt : d.holdPrice, t); break;
        case 607: text = TradePriceText(close, t); break;
        case 608: text = TradePriceText(d.stopLossPrice, t); break;
        case 609: text = TradePriceText(d.takeProfitPrice, t); break;
        case 610:
          text = QueryFmt(u"%.2f", profit);
          colour = ProfitColour(profit);
          break;
        case 611: text = QueryFmt(u"%.2f", d.occupiedMargin); break;
        case 612: text = QueryFmt(u"%.2f", p.marginRatio); break;
        case 613: text = d.openTime; break;
        default: continue;
      }
      m_gridDetail.SetItemText(row, c, text);
      m_gridDetail.SetItemFgColour(row, c, colour);
    }
  }
  // the newest position the grown list selected goes to the order pages, as a click's would
  if (FinishListGrid(m_gridDetail, keep, n, &m_iDetailRows))
    if (CWnd* parent = GetParent()) parent->PostMessage(kMsgTradeSelectChanged, kTradeSelectByList, 0);
}

void CDlgTradeQuery::FillPositionSummaryGrid() {
  if (!m_pTradeBid || !::IsWindow(m_gridSummary.m_hWnd)) return;
  const auto* list = m_pTradeBid->GetPositionSummary();
  const std::vector<T_TradePositionSummary> rows = list ? *list : std::vector<T_TradePositionSummary>();
  // Taken before SetRowCount, because changing the rows may affect the selection.
  const CCellRange keep = m_gridSummary.GetSelectedCellRange();
  const int n = static_cast<int>(rows.size());
  m_gridSummary.SetRowCount(1 + n);
  for (int i = 0; i < n; ++i) {
    const T_TradePositionSummary& s = rows[i];
    const int row = 1 + i;
    m_gridSummary.SetRowHeight(row, 35);
    const TradePrices p = PricesOf(s.commodityCode);
    const double profit = SummaryFloatingProfit(s, p);
    for (int c = 0; c < m_gridSummary.GetColumnCount(); ++c) {
      m_gridSummary.SetItemTextFormat(row, c, kSummaryColumns[c].format);
      CString text;
      COLORREF colour = kQueryText;
      switch (kSummaryColumns[c].id) {
        case 617: text = GetCommodityName(_UnicodeToUtf8(s.commodityCode.GetString()).c_str()); break;
        case 618:
          if (s.direction == u"B") {
            text = u"买入";
            colour = kQueryRed;
          } else if (s.direction == u"S") {
            text = u"卖出";
            colour = kQuerySell;
          } else {
            continue;  // neither: the cell keeps its text
          }
          break;
        case 619: text = TradePriceText(s.averagePrice, p.tickSize); break;
        case 620: text = QueryInt(s.quantity); break;
        case 621:
          text = QueryFmt(u"%.2f", profit);
          colour = ProfitColour(profit);
          break;
        case 622: text = QueryFmt(u"%.2f", s.occupiedMargin); break;
        default: continue;
      }
      m_gridSummary.SetItemText(row, c, text);
      m_gridSummary.SetItemFgColour(row, c, colour);
    }
  }
  // Passes the row counter, so a grown list moves the selection to row 1. The result is not
  // needed, as the parent is not told about summary rows.
  FinishListGrid(m_gridSummary, keep, n, &m_iSummaryRows);
}

void CDlgTradeQuery::FillLimitOrderGrid() {
  if (!m_pTradeBid || !::IsWindow(m_gridLimits.m_hWnd)) return;
  const auto* list = m_pTradeBid->GetLimitOrders();
  const std::vector<T_TradeLimitOrder> rows = list ? *list : std::vector<T_TradeLimitOrder>();
  const CCellRange keep = m_gridLimits.GetSelectedCellRange();
  const int n = static_cast<int>(rows.size());
  m_gridLimits.SetRowCount(1 + n);
  for (int i = 0; i < n; ++i) {
    // The same reversal as in GetSelectedLimitOrder and OnCancelCellClick; a different order here
    // would make a click cancel the wrong order.
    const T_TradeLimitOrder& l = rows[IsSimulated() ? n - 1 - i : i];
    const int row = 1 + i;
    m_gridLimits.SetRowHeight(row, 35);
    const double t = PricesOf(l.commodityCode).tickSize;
    for (int c = 0; c < m_gridLimits.GetColumnCount(); ++c) {
      m_gridLimits.SetItemTextFormat(row, c, kLimitColumns[c].format);
      CString text;
      COLORREF colour = kQueryText;
      switch (kLimitColumns[c].id) {
        // Drawn as link-coloured text, not as a button. WindowProc recognises a click on this
        // column and starts the cancellation.
        case 701:
          text = u"撤单";
          colour = RGB(34, 124, 236);
          break;
        case 702: text = l.orderId; break;
        case 704: text = GetDirectionText(l.direction, IsSimulated() ? 1 : 0); break;
        case 708: text = GetCommodityName(_UnicodeToUtf8(l.commodityCode.GetString()).c_str()); break;
        case 709: text = TradePriceText(l.orderPrice, t); break;
        case 710: text = QueryFmt(u"%.2f", l.frozenMargin); break;
        case 711: text = QueryFmt(u"%.2f", l.frozenFee); break;
        case 712: text = QueryInt(l.quantity); break;
        case 713: text = u"当日有效"; break;
        case 714: text = TradePriceText(l.stopLossPrice, t); break;
        case 715: text = TradePriceText(l.takeProfitPrice, t); break;
        default: continue;
      }
      m_gridLimits.SetItemText(row, c, text);
      m_gridLimits.SetItemFgColour(row, c, colour);
    }
  }
  // Passes no row counter, so a new limit order does not take the selection; the old range is
  // restored if it still fits.
  FinishListGrid(m_gridLimits, keep, n);
}

void CDlgTradeQuery::FillClosedOrderGrid() {
  if (!m_pTradeBid || !::IsWindow(m_gridClosed.m_hWnd)) return;
  const auto* list = m_pTradeBid->GetClosedOrders();
  const std::vector<T_TradeClosedOrder> rows = list ? *list : std::vector<T_TradeClosedOrder>();
  const CCellRange keep = m_gridClosed.GetSelectedCellRange();
  const int n = static_cast<int>(rows.size());
  m_gridClosed.SetRowCount(1 + n);
  for (int i = 0; i < n; ++i) {
    const T_TradeClosedOrder& o = rows[IsSimulated() ? n - 1 - i : i];
    const int row = 1 + i;
    m_gridClosed.SetRowHeight(row, 35);
    const double t = PricesOf(o.commodityCode).tickSize;
    for (int c = 0; c < m_gridClosed.GetColumnCount(); ++c) {
      m_gridClosed.SetItemTextFormat(row, c, kClosedColumns[c].format);
      CString text;
      switch (kClosedColumns[c].id) {
        case 1: text = o.closeOrderId; break;
        case 2: text = GetCommodityName(_UnicodeToUtf8(o.commodityCode.GetString()).c_str()); break;
        case 3: text = GetDirectionText(o.direction, IsSimulated() ? 1 : 0); break;
        case 4: text = QueryInt(o.quantity); break;
        // Falls back on the alternative price when the main one is zero.
        case 5: text = TradePriceText(TradeIsZero(o.closePrice) ? o.closePriceAlt : o.closePrice, t); break;
        case 6: text = QueryFmt(u"%.2f", o.profit); break;
        // Fees are shown as money going out: a fee of 12.5 prints as -12.50.
        case 7: text = QueryFmt(u"%.2f", -o.fee); break;
        case 8: text = o.openPositionId; break;
        case 9: text = o.closeTime; break;
        default: continue;
      }
      m_gridClosed.SetItemText(row, c, text);
    }
  }
  FinishListGrid(m_gridClosed, keep, n);
}

// Settles selection and size after a fill. With a row counter, growth from 3 to 4 rows selects row
// 1 and returns true; growth from 0 to 3 selects nothing and returns false. Otherwise the old
// range is restored if its last row still exists. The counter is per grid and remembers the count
// of the last fill.
bool CDlgTradeQuery::FinishListGrid(CGridCtrlNormal& grid, const CCellRange& keep, int n, int* pRowsShown) {
  bool newest = false;
  if (pRowsShown && n > *pRowsShown) {
    newest = *pRowsShown > 0;
    if (newest) grid.SetSelectedRange(1, 0, 1, grid.GetColumnCount() - 1);
  } else if (keep.IsValid() && keep.GetMaxRow() <= n) {
    grid.SetSelectedCellRange(keep);
  }
  if (pRowsShown) *pRowsShown = n;
  grid.Refresh();
  // Recorded for RecalcLayout, which compares it with the available height. Ten records give (1 +
  // 10) * 35 = 385.
  m_mapContentHeight[grid.GetDlgCtrlID()] = (1 + n) * grid.GetRowHeight(0);
  return newest;
}

// Writes ready-made rows of six texts into the account or commodity grid. It sets no text colours,
// so a caller wanting a coloured cell sets it afterwards.
void CDlgTradeQuery::FillDisplayGrid(CGridCtrlNormal& grid, const std::vector<T_TradeDisplayRow>& rows) {
  const CCellRange keep = grid.GetSelectedCellRange();
  grid.SetRowCount(1 + static_cast<int>(rows.size()));
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const int row = 1 + i;
    grid.SetRowHeight(row, 35);
    const CString* texts[6] = {&rows[i].text1, &rows[i].text2, &rows[i].text3,
                               &rows[i].text4, &rows[i].text5, &rows[i].text6};
    for (int c = 0; c < 6 && c < grid.GetColumnCount(); ++c) {
      grid.SetItemTextFormat(row, c, kLeft);
      grid.SetItemText(row, c, *texts[c]);
      grid.SetItemBkColour(row, c, row == 2 || row == 4 ? kQueryShade : RGB(255, 255, 255));
    }
  }
  // Both callers pass five rows each time, so the range saved above still exists here.
  if (keep.IsValid()) grid.SetSelectedCellRange(keep);
  grid.Refresh();
  m_mapContentHeight[grid.GetDlgCtrlID()] = (1 + static_cast<int>(rows.size())) * grid.GetRowHeight(0);
}

void CDlgTradeQuery::FillAccountGrid() {
  // Waits until an account answer has been heard in this session, so figures left in the container
  // from an earlier one are not shown.
  if (!m_pTradeBid || !m_pTradeBid->GetAccountInfo() || !m_bAccountHeard) return;
  const T_TradeAccountInfo a = *m_pTradeBid->GetAccountInfo();
  // The id is renewed with each account record, and CurrentTexts hands it to the queries that
  // follow.
  m_StrCounterpartId = a.counterpartId;
  double profit = a.dayClosedProfit, fee = a.dayFee;
  // Simulated trading takes the day's profit and fees from the closed orders. Both are set to zero
  // first, because GetClosedTotals leaves them alone when there is no list.
  if (IsSimulated()) {
    profit = fee = 0;
    GetClosedTotals(profit, fee);
    // the fees charged at opening are in the server's day total, on no closed order
    fee = std::max(std::fabs(fee), a.dayFee);
  }
  // Turns a positive fee into an outgoing amount: 12.5 becomes -12.5. A value that is negative or
  // almost zero stays as it is.
  if (fee > 1e-6) fee = -fee;
  const double f = GetFloatingProfitTotal();
  auto v = [](double x) { return QueryFmt(u"%.2f", x); };
  // the figures holding the floating profit wait for the positions: "-" until their list is heard
  const bool held = m_bPositionsHeard;
  auto withFloating = [&](double x) { return held ? v(f + x) : CString(u"-"); };
  // what the account holds: the free money, the margins and the fees a limit order keeps frozen
  const CString equity = withFloating(a.availableBase + a.occupiedMargin + a.frozenMargin + a.frozenFee);
  CString risk = u"-";
  const double occupied = a.occupiedMargin;
  // Risk is equity divided by occupied margin, in percent: 12000.00 over 3000 gives 400.00%.
  // Almost no occupied margin gives 0.00% and avoids dividing by zero. It starts from the equity
  // text, so it agrees with the rounded figure on screen, and it waits for the positions since
  // that text is "-" before.
  if (held)
    risk.Format(u"%.2f%s", occupied > -1e-7 && occupied < 1e-7 ? 0.0 : TradeTextToDouble(equity) / occupied * 100,
                u"%");
  // The order of rows and columns is used again below: the floating profit is coloured by
  // position, and the pairs for the home page follow this order.
  const std::vector<T_TradeDisplayRow> rows = {
      {u"账户名称", a.accountName.IsEmpty() ? CString(u"-") : a.accountName, u"当日出入金", v(a.dayInOut), u"浮动盈亏",
       withFloating(0)},
      {u"登录账号", m_pLoginParam ? m_pLoginParam->loginName : CString(), u"当日平仓盈亏合计", v(profit), u"可用保证金",
       withFloating(a.availableBase)},
      {u"期初权益", v(a.openingEquity), u"当日手续费合计", v(fee), u"占用保证金", v(a.occupiedMargin)},
      {u"当前权益", equity, u"上日延期费", v(a.prevDeferralFee), u"冻结保证金", v(a.frozenMargin)},
      {u"账号状态", GetAccountStatusText(a.accountStatus), u"风险率", risk, u"冻结手续费", v(a.frozenFee)},
  };
  // Flattens the five rows into fifteen caption and value pairs, row by row.
  CSimulationHomePage::AccountTexts pairs;
  for (const auto& r : rows) {
    pairs.emplace_back(r.text1, r.text2);
    pairs.emplace_back(r.text3, r.text4);
    pairs.emplace_back(r.text5, r.text6);
  }
  // The home page and the callback get their texts before the test of the account grid's window,
  // so they stay current even if that grid does not exist.
  if (::IsWindow(m_homePage.m_hWnd)) m_homePage.SetAccountTexts(pairs);
  if (m_onAccountTexts) m_onAccountTexts(pairs, f);
  if (!::IsWindow(m_gridAccount.m_hWnd)) return;
  FillDisplayGrid(m_gridAccount, rows);
  // Row 1, column 5 is the floating profit value; moving it in the table above means changing this
  // position too.
  m_gridAccount.SetItemFgColour(1, 5, ProfitColour(f));
}

void CDlgTradeQuery::FillCommodityGrid() {
  if (!m_pTradeBid || !m_pTradeBid->GetCommodities()) return;
  const std::vector<T_TradeCommodity> live = *m_pTradeBid->GetCommodities();
  // The selector is filled once. Later calls keep the user's choice and do not add the names
  // again.
  if (!m_bSelectorFilled && ::IsWindow(m_selector.m_hWnd)) {
    m_mapCommodityIndex.Clear();
    m_mapCommodityIndex.Add(0, T_TradeCommodityIndex());
    for (size_t k = 0; k < live.size(); ++k) {
      // Key k + 1 belongs to the selector's item k, with key 0 left for "nothing selected". Item 2
      // is therefore found under key 3.
      m_mapCommodityIndex.Add(static_cast<int>(k + 1), MakeTradeCommodityIndex(static_cast<int>(k + 1), live[k]));
      m_selector.AddItemEx(live[k].commodityName, CString(), CString(), RGB(255, 255, 255));
    }
    m_selector.SetCurSel(0);
    m_bSelectorFilled = true;
  }
  // Keeps a copy for PricesOf to use when the container has no list.
  m_aCommodities = live;
  T_TradeCommodityIndex entry;
  const int key = (::IsWindow(m_selector.m_hWnd) ? m_selector.GetCurSel() : -1) + 1;
  // The entry gives the commodity's code, and the record is then looked up in the current list, so
  // the grid shows fresh values even though the selector was filled earlier.
  if (!m_mapCommodityIndex.FindByIndex(key, entry)) return;
  const T_TradeCommodity* c = nullptr;
  for (const auto& rec : live)
    if (entry.code[0] && TradeSameCodeNoCase(entry.code, rec.commodityCode)) c = &rec;
  if (!c || !::IsWindow(m_gridCommodity.m_hWnd)) return;
  const int mode = IsSimulated() ? 1 : 0;
  // In simulated mode a fee ratio of zero is shown as the default rate; otherwise the value is
  // shown as it came.
  const double feeRatio = IsSimulated() && TradeIsZero(c->feeRatio) ? kDefaultFeeRate : c->feeRatio;
  auto f4 = [](double x) { return QueryFmt(u"%.4f", x); };
  const std::vector<T_TradeDisplayRow> rows = {
      {u" 商品代码", c->commodityCode, u"单笔最小可委托数量", QueryInt(c->minLotsPerOrder), u"手续费算法",
       GetFeeAlgorithmText(c->feeAlgorithm, mode)},
      {u" 商品名称", c->commodityName, u"单笔最大可委托数量", QueryInt(c->maxLotsPerOrder), u"手续费系数",
       f4(feeRatio)},
      {u" 商品状态", GetCommodityStatusText(c->status), u"最大持仓量", QueryInt(c->maxHolding), u"手续费收取方式",
       GetFeeCollectionText(c->feeCollection, mode)},
      {u" 交易单位", c->unitText.IsEmpty() ? c->unitTextAlt : c->unitText, u"最小变动价位", f4(c->tickSize),
       u"保证金算法", GetMarginAlgorithmText(c->marginAlgorithm, mode)},
      {u" 建仓保证金系数", f4(c->marginRatio), u"延期费算法", GetDeferralAlgorithmText(c->deferralAlgorithm),
       u"延期费率", u"阶梯值"},
  };
  FillDisplayGrid(m_gridCommodity, rows);
}

// ---- messages ----

void CDlgTradeQuery::OnTimerTick(UINT nId) {
  if (m_pTradeBid) m_pTradeBid->IsPanelExpanded();
  if (nId == kTimerTradeQuotes) {
    // prices from the data centre: the quote list is never polled
    if (m_pLoginParam && m_pLoginParam->quotePush == u"1") {
      // When quotes are pushed, the first tick ends the timer without a request. The flag is
      // cleared with it so that it matches the timer.
      KillTimer(kTimerTradeQuotes);
      m_bQuoteTimer = false;
    } else {
      RequestPageAsync(kQueryReqQuotes);
    }
  } else if (nId == kTimerTradePolling) {
    // Details are polled while their own page is shown. Summary and account are polled on every
    // page, because their figures are also used elsewhere, such as the account texts on the home
    // page.
    if (m_iCurPage == kQueryPageDetail) RequestPageAsync(kQueryPageDetail);
    RequestPageAsync(kQueryPageSummary);
    RequestPageAsync(kQueryPageAccount);
  }
}

BOOL CDlgTradeQuery::PreTranslateMessage(MSG* pMsg) {
  // Without this, Enter and Escape would reach the dialog's default handling, which treats them as
  // OK and Cancel and could close the page.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) return TRUE;
  if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && pMsg->wParam == VK_F12) return TRUE;
  return CTradePanelDialog::PreTranslateMessage(pMsg);
}

// Remembers the selected position's id and tells the parent. The message is posted with 0, while
// FillPositionDetailGrid uses kTradeSelectByList, so the parent can tell a user's selection from
// one made by a refill. Clearing the selection empties the id without a message.
void CDlgTradeQuery::SelectionChanged(UINT nGrid) {
  if (!m_pTradeBid) return;
  if (nGrid == IDC_GRID_DETAIL) {
    const T_TradePositionDetail* d = GetSelectedPositionDetail();
    m_StrSelectedPositionId = d ? d->positionId : CString();
    if (d)
      if (CWnd* parent = GetParent()) parent->PostMessage(kMsgTradeSelectChanged, 0, 0);
  }
}

LRESULT CDlgTradeQuery::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      // The base class handles the new size first; the page's own placement then has the last
      // word.
      const LRESULT r = CTradePanelDialog::WindowProc(message, wParam, lParam);
      RecalcLayout(false);
      return r;
    }
    case WM_TIMER:
      if (wParam == kTimerTradeQuotes || wParam == kTimerTradePolling) {
        OnTimerTick(static_cast<UINT>(wParam));
        return 0;
      }
      break;
    case kMsgQueryFillCommodities: FillCommodityGrid(); return 1;
    case kMsgQueryLogout:
      // Set before Logout, so that jobs still queued find an idle state and send nothing.
      m_iLoginState = kTradeIdle;
      Logout(static_cast<int>(wParam));
      return 1;
    case kMsgQueryCancelClicked: OnCancelCellClick(static_cast<int>(wParam)); return 1;
    case kMsgQueryDetailRefused: {
      // Takes over the string that OnDispatchJob allocated. It does so before the state test, so
      // the string is freed even when the refusal is ignored.
      std::unique_ptr<CString> error(reinterpret_cast<CString*>(lParam));
      // If several queued detail queries are refused, the first one sets the state to idle and the
      // later ones no longer open a tip.
      if (m_iLoginState.load() == kTradeLoggedIn) OnDetailRefused(error ? *error : CString());
      return 1;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_QUERY_SELECTOR && HIWORD(wParam) == CBN_SELCHANGE) {
        FillCommodityGrid();
        return 0;
      }
      break;
    case WM_NOTIFY: {
      const NMHDR* h = reinterpret_cast<const NMHDR*>(lParam);
      // Does not return, so the notification also goes through the tests below and on to the base
      // class.
      if (h && static_cast<int>(h->code) == -101) SelectionChanged(static_cast<UINT>(h->idFrom));
      if (h && h->code == static_cast<UINT>(NM_RCLICK) && m_pTradeBid) {
        OnGridMenu(static_cast<UINT>(h->idFrom));
        return 1;
      }
      if (h && h->code == static_cast<UINT>(NM_CLICK) && h->idFrom == IDC_GRID_LIMITS && m_pTradeBid) {
        // the grid ends its click first: the question comes after it
        const auto* g = reinterpret_cast<const NM_GRIDVIEW*>(h);
        // The row test leaves out the header, and the column is checked before it indexes the
        // table. The message is posted with the grid row, which OnCancelCellClick checks again on
        // arrival.
        if (g->iRow >= 1 && g->iColumn >= 0 && g->iColumn < static_cast<int>(std::size(kLimitColumns)) &&
            kLimitColumns[g->iColumn].id == 701)
          PostMessage(kMsgQueryCancelClicked, static_cast<WPARAM>(g->iRow), 0);
        return 1;
      }
      if (h && h->code == static_cast<UINT>(NM_DBLCLK) && h->idFrom == IDC_GRID_LIMITS && m_pTradeBid) {
        OnLimitDoubleClick();
        return 1;
      }
      break;
    }
    default: break;
  }
  return CTradePanelDialog::WindowProc(message, wParam, lParam);
}

// FillSolidRect also leaves its colour as the background colour of the device context.
void CDlgTradeQuery::PaintFace(CDC& dc, const CRect& rc) { dc.FillSolidRect(&rc, kQueryFace); }
