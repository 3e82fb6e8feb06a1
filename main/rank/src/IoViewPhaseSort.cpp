// The phase sort: its parameters, the quote refresh, the wait window, the
// worker's messages and the results grid.
#include "IoViewPhaseSort.h"

#include <cstring>
#include <ctime>

#include "AbsCenterManager.h"
#include "DlgTimeWait.h"
#include "FloatFormat.h"
#include "FormulaHooks.h"
#include "IoViewTypes.h"
#include "MainFrm.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "Merch.h"
#include "MmiReqQuote.h"
#include "OfflineBars.h"
#include "RealtimePrice.h"
#include "SkinManager.h"
#include "UtilTool.h"

// Ranks the merchs of a block over a date range by price change, turnover, volume change or
// amplitude. DoPhaseSort first collects missing quotes and day bars in batches behind a modal wait
// window; once the last merch is settled, OnQuotesIn prepares the input and starts a worker
// thread, whose messages bring progress, questions and the end back to the UI thread. m_Running is
// the job shared with the worker, m_Displayed the copy the grid shows, and m_iRunState decides
// which messages still count. The view can be destroyed inside the modal loop, so code after it
// tests a shared alive flag before touching members.
IMPLEMENT_DYNCREATE(CIoViewPhaseSort, CIoViewBase)

namespace {
constexpr UINT kMsgWaitShown = WM_APP + 0x2A1;
}  // namespace

// The worker gets kMsgBase as its message base: the base itself reports the start, +1 progress, +2
// the end, and +3 asks for a merch's data, with the handler's return value as the answer.
BEGIN_MESSAGE_MAP(CIoViewPhaseSort, CIoViewBase)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_MESSAGE(CIoViewPhaseSort::kMsgReady, OnReady)
ON_MESSAGE(CIoViewPhaseSort::kMsgQuotesIn, OnQuotesIn)
ON_MESSAGE(CIoViewPhaseSort::kMsgBase, OnJobStarted)
ON_MESSAGE(CIoViewPhaseSort::kMsgBase + 1, OnJobProgress)
ON_MESSAGE(CIoViewPhaseSort::kMsgBase + 2, OnJobEnded)
ON_MESSAGE(CIoViewPhaseSort::kMsgBase + 3, OnJobAsks)
ON_MESSAGE(kMsgWaitShown, OnWaitShown)
ON_WM_TIMER()
ON_WM_CONTEXTMENU()
ON_NOTIFY(NM_RCLICK, CIoViewPhaseSort::kGridId, OnGridRClick)
ON_NOTIFY(NM_DBLCLK, CIoViewPhaseSort::kGridId, OnGridDblClk)
ON_NOTIFY(kGuiTabSelChange, CIoViewPhaseSort::kTabId, OnTabChanged)
END_MESSAGE_MAP()

namespace {

const bool s_bPhaseSortRegistered = SetIoViewTypeClass(33376, RUNTIME_CLASS(CIoViewPhaseSort));

// When any phase-sort view last had a quote of a merch (server time).
std::map<CMerch*, CGmtTime>& QuoteTimes() {
  // One map serves all phase-sort views, so a quote fetched for one view spares another the
  // request. It is built on first use.
  static std::map<CMerch*, CGmtTime> s_map;
  return s_map;
}

// A hook that OnWaitShown calls with the title the wait window opened with; while it is empty,
// nothing is called.
std::function<void(CIoViewPhaseSort*, const CString&)>& WaitScript() {
  static std::function<void(CIoViewPhaseSort*, const CString&)> s_fn;
  return s_fn;
}

// A hook that runs on the UI thread just before a worker's question is answered, so it can change
// the state the answer depends on.
std::function<void(CIoViewPhaseSort*)>& QuestionScript() {
  static std::function<void(CIoViewPhaseSort*)> s_fn;
  return s_fn;
}

CString PsText(const char16_t* key, const char16_t* text) { return LgTranslateText(key, text); }

// The frame's road to the view (ShowPhaseSort); the parameter dialog is the
// formula library's.
class CPhaseSortPort : public CMainFrame::IPhaseSortViewPort {
 public:
  bool GetPhaseSortParam(CIoViewBase* pView, T_PhaseSortParam& Out) override {
    auto* v = dynamic_cast<CIoViewPhaseSort*>(pView);
    if (!v) return false;
    v->GetPhaseSortParam(Out);
    return true;
  }
  // The call may last as long as the run, because DoPhaseSort can sit in the modal wait window
  // before it returns. A view of another class is ignored.
  void SetPhaseSortParam(CIoViewBase* pView, const T_PhaseSortParam& Param, bool bForce) override {
    if (auto* v = dynamic_cast<CIoViewPhaseSort*>(pView)) v->DoPhaseSort(Param, bForce, false);
  }
  void SelectBlockTab(CIoViewBase* pView) override {
    if (auto* v = dynamic_cast<CIoViewPhaseSort*>(pView)) v->SelectBlockTab();
  }
  bool EditPhaseSortParam(T_PhaseSortParam& Out, const T_PhaseSortParam& In) override {
    // Without a registered dialog the answer is false, the same as when the dialog itself returns
    // false.
    const auto edit = GetFormulaHooks().pfnEditPhaseSortParam;
    return edit && edit(Out, &In);
  }
};
CPhaseSortPort g_PhaseSortPort;
// The comma expression makes the registration part of static initialisation. The port object is
// defined above it in the same file, so it is constructed first.
const bool s_bPhaseSortPort = (CMainFrame::SetPhaseSortViewPort(&g_PhaseSortPort), true);

}  // namespace

// ---- parameters ----

CString CIoViewPhaseSort::SortTypeName(int iSortType) {
  switch (iSortType) {
    case 0: return PsText(u"IoViewPhaseSort_2618_0", u"涨跌幅度");
    case 1: return PsText(u"IoViewPhaseSort_2624_0", u"换手率排行");
    case 2: return PsText(u"IoViewPhaseSort_2626_0", u"量变幅度");
    case 3: return PsText(u"IoViewPhaseSort_2622_0", u"震荡幅度");
    default: return CString();
  }
}

// Cases 0 and 3 are percentages of the close before the range: with a previous close of 10, a
// close of 11 gives 10, and a high of 12 with a low of 9.5 gives 25. A previous close of zero
// yields 0 instead of a division by zero. The other two figures are passed on as calculated.
float CIoViewPhaseSort::ResultValue(const T_PhaseSortCalcReslt& r, int iSortType) {
  const float pre = r.m_fPreClose;
  switch (iSortType) {
    case 0: return pre != 0.f ? (r.m_fClose - pre) / pre * 100.f : 0.f;
    case 1: return r.m_fTradeRate;
    case 2: return r.m_fVolumeChange;
    case 3: return pre != 0.f ? (r.m_fHigh - r.m_fLow) / pre * 100.f : 0.f;
    default: return 0.f;
  }
}

void CIoViewPhaseSort::SetWaitScript(std::function<void(CIoViewPhaseSort*, const CString&)> fn) {
  WaitScript() = std::move(fn);
}

void CIoViewPhaseSort::SetQuestionScript(std::function<void(CIoViewPhaseSort*)> fn) { QuestionScript() = std::move(fn); }

// Affects every phase-sort view: in the next run each merch counts as having no quote and is asked
// for again.
void CIoViewPhaseSort::ForgetQuoteTimes() { QuoteTimes().clear(); }

CIoViewPhaseSort::CIoViewPhaseSort() {
  m_Param.m_iBlockId = CBlockInfo::GetInvalidId();
  m_Param.m_TimeStart = CGmtTime(m_Param.m_TimeEnd.GetTime() + 86400);  // an empty range until the first run
  m_LastParam.m_iBlockId = CBlockConfig::Instance()->GetDefaultMarketlClassBlockPseudoId();
  m_Running.m_iStatus = T_PhaseSortCalcParam::kComplete;
  // the view alone closes the worker's handle, after joining it
  m_Running.m_bCloseOwnHandle = 0;
}

CIoViewPhaseSort::~CIoViewPhaseSort() {
  *m_pAlive = false;
  // OnDestroy takes these two steps as well, so both have to tolerate being repeated.
  StopRunningJob();
  CBlockConfig::Instance()->RemoveListener(this);
}

void CIoViewPhaseSort::StopRunningJob() {
  // the one owner of the worker: stopped and waited for, then its handle goes
  StopPhaseSortThread(&m_Running);
  CloseJobThreadHandle(&m_Running);
}

// ---- window ----

int CIoViewPhaseSort::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  const CRect empty(0, 0, 0, 0);
  if (m_Tabs.Create(WS_CHILD | WS_VISIBLE, empty, this, kTabId)) {
    ApplyTabColors(false);
    m_Tabs.SetTabSpace(1);
    m_Tabs.SetUserCB(this);
    m_Tabs.SetALingTabs(CGuiTabWnd::ALN_TOP);
  }
  CRect bar(0, 0, 0, 0);
  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | 0x101, this, &bar, 10203);
  m_XSBVert.SetScrollRange(0, 10);
  m_XSBHorz.Create(WS_CHILD | WS_VISIBLE | 0x100, this, &bar, 10204);
  m_XSBHorz.SetScrollRange(0, 10);
  m_Grid.Create(empty, this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  m_Grid.SetEditable(FALSE);
  m_Grid.SetGridLines(0);
  m_Grid.SetListMode(TRUE);
  m_Grid.SetSingleRowSelection(TRUE);
  m_Grid.SetFlashEnabled(FALSE);
  m_Grid.SetDefCellWidth(60);
  m_Grid.SetHeaderSort(FALSE);
  m_Grid.SetFirstSortAscending(FALSE);
  m_Grid.SetCallBack(this);
  for (BOOL fr : {FALSE, TRUE})
    for (BOOL fc : {FALSE, TRUE}) {
      // The two loops reach the four default cells: data, fixed row, fixed column and their
      // corner. Only the data cell, fixed in neither direction, gets the big font.
      m_Grid.GetDefaultCell(fr, fc)->SetFont(GetIoViewFont(!fr && !fc ? ESFBig : ESFNormal));
      m_Grid.GetDefaultCell(fr, fc)->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      m_Grid.GetDefaultCell(fr, fc)->SetBackClr(GetIoViewColor(ESCBackground));
      m_Grid.GetDefaultCell(fr, fc)->SetTextClr(GetIoViewColor(ESCKeep));
    }
  for (CXScrollBar* b : {&m_XSBVert, &m_XSBHorz}) b->SetOwner(&m_Grid);
  m_Grid.SetXScrollBars(&m_XSBHorz, &m_XSBVert);
  m_Grid.SetFixedColumnCount(2);
  m_Grid.SetFixedRowCount(1);
  // Posted, not sent, so that m_bTabsLive is set from the message queue after the tabs below have
  // been built.
  PostMessage(kMsgReady, 0, 0);
  BuildTabs();
  BuildTitle();
  ShowResults();
  SetTimer(kDayTimer, 60000, nullptr);
  CGmtTime now;
  // Without a server time m_iDayOfYear keeps its earlier value.
  if (GetServerTime(now)) {
    const time_t t = static_cast<time_t>(now.GetTime());
    tm local{};
    gmtime_r(&t, &local);  // the market's fields (zone +8) kept as GMT
    m_iDayOfYear = local.tm_yday;
  }
  CBlockConfig::Instance()->AddListener(this);
  return 0;
}

void CIoViewPhaseSort::OnDestroy() {
  CBlockConfig::Instance()->RemoveListener(this);
  // a run inside its wait window ends there: the window closes as cancelled
  // and the run, back from it, touches nothing of the view
  *m_pAlive = false;
  if (m_pWait && m_pWait->m_hWnd) m_pWait->CloseWait(IDCANCEL);
  // a worker still running is stopped before the window goes
  StopRunningJob();
  SetKeySpiritOwner(false, 6);
  CIoViewBase::OnDestroy();
}

LRESULT CIoViewPhaseSort::OnReady(WPARAM, LPARAM) {
  m_bTabsLive = 1;
  return 0;
}

void CIoViewPhaseSort::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  LayoutChildren();
}

void CIoViewPhaseSort::OnPaint() {
  // Constructed before the early returns on purpose of validation: BeginPaint clears the update
  // region, and without it Windows would keep sending WM_PAINT while the view is hidden or locked.
  CPaintDC dc(this);
  if (!IsWindowVisible()) return;
  if (IsInViewSizing() || m_bLockRedraw) {
    LockRedraw();
    return;
  }
  UnlockRedraw();
  CRect rc;
  GetClientRect(&rc);
  CRect title(rc.left, rc.top, rc.right, rc.top + kTitleHeight);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  // The title is composed off screen and copied in one step to avoid flicker. The minimum of 1
  // keeps the bitmap usable when the window has no width.
  bmp.CreateCompatibleBitmap(&dc, std::max(1, title.Width()), kTitleHeight);
  CBitmap* oldBmp = mem.SelectObject(&bmp);
  CRect local(0, 0, title.Width(), kTitleHeight);
  mem.FillSolidRect(&local, GetIoViewColor(ESCBackground));
  CFont* oldFont = mem.SelectObject(GetIoViewFontObject(ESFNormal));
  mem.SetBkMode(TRANSPARENT);
  int x = 10;
  for (INT_PTR i = 0; i < m_aTitle.GetSize(); ++i) {
    mem.SetTextColor(m_aTitle[i].m_clr);
    CRect seg(x, 0, local.right, kTitleHeight);
    mem.DrawText(m_aTitle[i].m_StrText, &seg, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // Each segment starts where the measured width of the one before it ends: widths of 40 and 25
    // put the first three segments at x 10, 50 and 75.
    x += mem.GetTextExtent(m_aTitle[i].m_StrText).cx;
  }
  if (oldFont) mem.SelectObject(oldFont);
  dc.BitBlt(title.left, title.top, title.Width(), kTitleHeight, &mem, 0, 0, SRCCOPY);
  // The bitmap must leave the memory context before it is destroyed, and it is destroyed before
  // the context is.
  mem.SelectObject(oldBmp);
  if (m_Grid.m_hWnd) {
    CRect g;
    m_Grid.GetWindowRect(&g);
    ScreenToClient(&g);
    unsigned long line = GetIoViewColor(ESCSpliter);
    CSkinManager::Ins().GetOneColor(static_cast<E_SkinOneColor>(1), line);
    dc.FillSolidRect(g.left, g.bottom, g.Width(), 1, line);
  }
  if (m_Tabs.m_hWnd) {
    CRect t;
    m_Tabs.GetWindowRect(&t);
    ScreenToClient(&t);
    dc.FillSolidRect(t.right + 1, t.top, std::max<int>(0, rc.right - t.right - 1), 12, GetIoViewColor(ESCBackground));
  }
}

// ---- a run ----

int CIoViewPhaseSort::DoPhaseSort(const T_PhaseSortParam& P, bool bForce, bool bAsk) {
  // Returns 1 without doing anything when the parameters equal the last run's and no force is
  // given. A return of 0 means the request was refused and the previous run left as it was; it
  // does not report a failed calculation.
  if (!bForce && P.IsSameRun(m_Param)) return 1;
  CBlockLikeMarket* block = CBlockConfig::Instance()->FindBlock(P.m_iBlockId);
  // a sort type outside 0..3 (a negative one included) is refused
  if (!block || P.m_TimeStart.GetTime() > P.m_TimeEnd.GetTime() || P.m_eSortType < 0 || P.m_eSortType >= 4) return 0;
  // The worker uses m_Running, so it has to be stopped and joined before the fields below are
  // rewritten.
  StopRunningJob();
  m_Param = P;
  // Stores the id of the block that was found, which need not be the id passed in, such as a
  // pseudo id.
  m_Param.m_iBlockId = block->m_blockInfo.m_iBlockId;
  m_LastParam = m_Param;
  m_Running.m_TimeStart = P.m_TimeStart;
  m_Running.m_TimeEnd = P.m_TimeEnd;
  m_Running.m_bPriceAdjust = P.m_bDoPreWeight;
  // The job gets its own list of merchs, so its indices stay valid when the block is edited during
  // the run.
  m_Running.m_aMerchs.Copy(block->m_blockInfo.m_aSubMerchs);
  m_Running.m_hWndNotify = m_hWnd;
  m_Running.m_uiMsgBase = kMsgBase;
  m_Running.m_pOfflineData = m_pCenterManager ? m_pCenterManager->GetDataManager() : nullptr;
  m_Displayed.CopyFrom(m_Running);
  // One empty result per merch lets the grid show the rows at once, before any figure exists.
  m_Displayed.m_aResults.SetSize(m_Displayed.m_aMerchs.GetSize());
  for (INT_PTR i = 0; i < m_Displayed.m_aResults.GetSize(); ++i) m_Displayed.m_aResults[i] = T_PhaseSortCalcReslt();
  ShowResults();
  m_Supply.BeginJob();
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  // An empty block counts as a successful run: its empty list is already on display and no worker
  // is needed.
  if (m_Running.m_aMerchs.GetSize() == 0) return 1;
  // the main indices' day bars
  CArray<CMerch*> indices;
  GetMarketIndexMerchs(indices);
  CGmtTime now;
  GetServerTime(now);
  for (INT_PTR i = 0; i < indices.GetSize() && i < 4; ++i) {
    if (!indices[i]) continue;
    CMmiReqMerchKLine req;
    req.m_iMarketId = indices[i]->m_iMarketId;
    req.m_StrMerchCode = indices[i]->m_StrMerchCode;
    req.m_eKLineType = EKTBDay;
    req.m_eReqTimeType = ERTYTimeRange;
    const int64_t s = P.m_TimeStart.GetTime();
    // Rounds down to a multiple of a day, so the first day's bar falls inside the request: 100000
    // becomes 86400.
    req.m_TimeStart = CGmtTime(s - s % 86400);
    req.m_TimeEnd = now;
    DoRequestViewData(&req, false, true);
  }
  const int pending = BuildPendingQuotes();
  // This copy of the pointer outlives the view, so the flag can still be read when the view has
  // been deleted inside the modal loop.
  const std::shared_ptr<bool> alive = m_pAlive;
  INT_PTR result = IDOK;
  // With nothing to fetch, the worker starts without a wait window and this method returns while
  // it may still be calculating. The run state is idle by then, which is why OnJobEnded does not
  // test it.
  if (pending == 0) {
    m_iRunState = kCalculating;
    SendMessage(kMsgQuotesIn, 0, 0);
  } else {
    m_iRunState = kRefreshing;
    // One window covers both phases: Settle moves the state on to calculating inside this loop,
    // and OnJobEnded closes the window with IDOK.
    result = ShowWait(PsText(u"IoViewPhaseSort_1986_0", u"刷新行情数据..."), PsText(u"IoViewPhaseSort_1986_1", u"刷新行情数据"));
    if (!*alive) return 1;  // the view went while the window was up
  }
  // Drops whatever is still outstanding after a cancelled refresh, so a late quote finds no merch
  // waiting and starts no further batch.
  m_aPending.RemoveAll();
  ClearAttendMerchs();
  m_setQuoteWaiting.clear();
  m_setBarsWaiting.clear();
  // Cancelling the refresh skips only the waiting: the calculation goes ahead with the data at
  // hand under a second window. Cancelling during the calculation stops the worker.
  if (result == IDCANCEL && m_iRunState == kRefreshing) {
    m_iRunState = kCalculating;
    SendMessage(kMsgQuotesIn, 0, 0);
    result = ShowWait(PsText(u"IoViewPhaseSort_2269_0", u"开始计算..."), CString());
    if (!*alive) return 1;
  }
  const int state = m_iRunState;
  m_iRunState = kIdle;
  // The worker is joined here, so the status read further down is its final one.
  if (result == IDCANCEL) StopRunningJob();
  // a worker still running keeps its handle: it is closed once the worker has ended
  if (state == kRefreshing) return 1;
  m_iLastStatus = m_Running.m_iStatus;
  if (m_iLastStatus == T_PhaseSortCalcParam::kStopped)
    LgMessageBox(PsText(u"IoViewPhaseSort_2014_0", u"用户取消计算，部分数据没有计算！"), PsText(u"IoViewPhaseSort_2014_1", u"提示"), 0);
  else if (m_iLastStatus == T_PhaseSortCalcParam::kFailed)
    LgMessageBox(PsText(u"IoViewPhaseSort_2018_0", u"计算出错！！"), PsText(u"IoViewPhaseSort_2014_1", u"提示"), 0);
  (void)bAsk;
  return 1;
}

INT_PTR CIoViewPhaseSort::ShowWait(const CString& StrTitle, const CString& StrPrompt) {
  if (!m_pWait) m_pWait = std::make_shared<CDlgTimeWait>(this);
  m_StrWaitTitle = m_StrShownTitle = StrTitle;
  // Posted before the modal loop starts, so that the loop itself dispatches it once the window is
  // running.
  PostMessage(kMsgWaitShown, 0, 0);
  // the loop keeps its window alive even when the view goes inside it
  const std::shared_ptr<CDlgTimeWait> wait = m_pWait;
  const std::shared_ptr<bool> alive = m_pAlive;
  m_bWaiting = true;
  const INT_PTR result = wait->DoModalWait(false, 0, true, StrTitle, StrPrompt);
  // The result and the two shared pointers are locals and stay valid; the member may be written
  // only while the view exists.
  if (*alive) m_bWaiting = false;
  return result;
}

LRESULT CIoViewPhaseSort::OnWaitShown(WPARAM, LPARAM) {
  // the title the window opened with (the worker may have renamed it since)
  if (WaitScript()) WaitScript()(this, m_StrShownTitle);
  return 0;
}

// Collects the merchs that need a request, sends the first batch and returns how many there were.
// Without a centre manager it returns 0, and the run goes straight to the calculation.
int CIoViewPhaseSort::BuildPendingQuotes() {
  m_aPending.RemoveAll();
  if (!m_pCenterManager) return 0;
  CGmtTime now;
  GetServerTime(now);
  ClearAttendMerchs();
  m_setQuoteWaiting.clear();
  m_setBarsWaiting.clear();
  for (INT_PTR i = 0; i < m_Displayed.m_aMerchs.GetSize(); ++i) {
    CMerch* m = m_Displayed.m_aMerchs[i];
    if (!m) continue;
    // the range's day bars are asked for where the offline store lacks them: a merch is never
    // ranked on today's quote alone
    const bool bars = NeedsDayBars(m);
    if (bars) m_setBarsWaiting.insert(m);
    auto it = QuoteTimes().find(m);
    if (it == QuoteTimes().end() || bars) {
      m_aPending.Add(m);
      continue;
    }
    // A known quote is reused for 15 minutes: one taken at 10:00 still serves at 10:14 and is
    // asked for again from 10:15, provided the merch is in its trading time.
    if (now.GetTime() - it->second.GetTime() >= 15 * 60 && IsMerchInTradingTime(m, true)) m_aPending.Add(m);
  }
  // Counted before sending, because SendNextBatch moves merchs out of m_aPending; a small block
  // would otherwise count as 0 and skip the wait.
  const int pending = static_cast<int>(m_aPending.GetSize());
  SendNextBatch(true);
  return pending;
}

void CIoViewPhaseSort::SendNextBatch(bool bForce) {
  if (GetAttendMerchs().GetSize() >= kBatch || m_aPending.GetSize() == 0) return;
  CMmiReqRealtimePrice req;
  bool first = true;
  // Fills the batch from the end of the list, where removal shifts nothing. The first merch
  // becomes the request's own key and the others are attached, so one quote request covers the
  // batch, while day bars are requested merch by merch.
  while (GetAttendMerchs().GetSize() < kBatch && m_aPending.GetSize() > 0) {
    CMerch* m = m_aPending[m_aPending.GetSize() - 1];
    m_aPending.RemoveAt(m_aPending.GetSize() - 1);
    CSmartAttendMerch a;
    a.m_pMerch = m;
    a.m_uiDataKinds = 8;
    if (m_setBarsWaiting.count(m)) {
      a.m_uiDataKinds |= EDKFKLine;
      RequestDayBars(m);
    }
    AddAttendMerch(a);
    // Recorded before the quote request goes out, so that the answer finds its merch waiting.
    m_setQuoteWaiting.insert(m);
    if (first) {
      req.m_iMarketId = m->m_iMarketId, req.m_StrMerchCode = m->m_StrMerchCode;
      first = false;
    } else {
      req.m_aAttachMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
    }
  }
  if (!first) {
    ++m_iQuoteRequests;
    DoRequestViewData(&req, bForce, true);
  }
}

bool CIoViewPhaseSort::NeedsDayBars(CMerch* pMerch) {
  CAbsDataManager* store = m_Running.m_pOfflineData;
  // Without an offline store there is nothing to compare with, and the merch is not held back for
  // bars.
  if (!pMerch || !store) return false;
  CGmtTime start = m_Running.m_TimeStart;
  SaveDay(start);
  CGmtTime now;
  GetServerTime(now);
  SaveDay(now);
  CArray<CKLine> before, last;
  // the bar before the range and the range's last days before today
  if (!ReadOfflineBars(*store, pMerch->m_iMarketId, pMerch->m_StrMerchCode, EKTBDay,
                       static_cast<uint32_t>(start.GetTime() - 1), 1, before) ||
      before.GetSize() == 0)
    return true;
  // Ends just before today, so a missing bar for the current day does not count as a gap.
  const int64_t end = std::min<int64_t>(m_Running.m_TimeEnd.GetTime(), now.GetTime() - 1);
  // A range that starts today has no earlier days to check; the bar before it, tested above, is
  // enough.
  if (end < start.GetTime()) return false;
  if (!ReadOfflineBars(*store, pMerch->m_iMarketId, pMerch->m_StrMerchCode, EKTBDay, static_cast<uint32_t>(end), 1,
                       last) ||
      last.GetSize() == 0)
    return true;
  // a weekend and a holiday may lie between
  return end - last[last.GetSize() - 1].m_TimeCurrent.GetTime() > kStaleBarSeconds;
}

void CIoViewPhaseSort::RequestDayBars(CMerch* pMerch) {
  CGmtTime now;
  GetServerTime(now);
  CMmiReqMerchKLine req;
  req.m_iMarketId = pMerch->m_iMarketId;
  req.m_StrMerchCode = pMerch->m_StrMerchCode;
  req.m_eKLineType = EKTBDay;
  req.m_eReqTimeType = ERTYTimeRange;
  const int64_t s = m_Running.m_TimeStart.GetTime();
  // room for the bar before the range and the five-bar volume base
  req.m_TimeStart = CGmtTime(s - s % 86400 - kBarsAheadSeconds);
  req.m_TimeEnd = now;
  ++m_iBarRequests;
  DoRequestViewData(&req, false, true);
}

void CIoViewPhaseSort::OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) {
  // erase() returns 0 for a merch whose bars are not awaited, so other chart types, unrequested
  // updates and repeated ones end here.
  if (!pMerch || iFlag != EKTBDay || !m_setBarsWaiting.erase(pMerch)) return;
  Settle(pMerch);
}

void CIoViewPhaseSort::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  if (!pMerch || !m_pCenterManager) return;
  // A repeated quote reaches this branch. It leaves the merch in the batch while its bars are
  // still awaited and does not refresh the stored quote time.
  if (!m_setQuoteWaiting.erase(pMerch)) {
    if (m_setBarsWaiting.count(pMerch) == 0) Settle(pMerch);
    return;
  }
  CGmtTime now;
  GetServerTime(now);
  QuoteTimes()[pMerch] = now;
  Settle(pMerch);
}

void CIoViewPhaseSort::Settle(CMerch* pMerch) {
  // a merch leaves the batch once its quote and the bars asked for have come
  if (m_setQuoteWaiting.count(pMerch) || m_setBarsWaiting.count(pMerch)) return;
  const auto& attends = GetAttendMerchs();
  INT_PTR at = -1;
  for (INT_PTR i = 0; i < attends.GetSize(); ++i)
    if (attends[i].m_pMerch == pMerch) at = i;
  if (at < 0) return;
  // The list is rebuilt without the settled merch and then replaced as a whole; the loop has to
  // finish reading the current list before SetAttendMerchs changes it.
  CArray<CSmartAttendMerch, CSmartAttendMerch&> rest;
  for (INT_PTR i = 0; i < attends.GetSize(); ++i)
    if (i != at) rest.Add(const_cast<CSmartAttendMerch&>(attends[i]));
  SetAttendMerchs(rest);
  // The next batch goes out when the last merch of this one is settled, so a single slow answer
  // holds up the rest.
  if (GetAttendMerchs().GetSize() == 0) SendNextBatch(true);
  if (m_iRunState != kRefreshing) return;
  const int total = static_cast<int>(m_Displayed.m_aMerchs.GetSize());
  // Merchs in the batch and those not yet sent both count as left. With 200 in the block and 50
  // left, the bar stands at 150 of 200; merchs that needed no request count as done from the
  // start.
  const int left = static_cast<int>(GetAttendMerchs().GetSize() + m_aPending.GetSize());
  if (m_pWait && m_pWait->m_hWnd) m_pWait->SetProgress(total - left, total);
  if (left == 0) {
    m_iRunState = kCalculating;
    SendMessage(kMsgQuotesIn, 0, 0);
  }
}

void CIoViewPhaseSort::OnVDataForceUpdate() {
  // Repeats the quote request for the merchs still in the batch and then fills up its free places.
  // Their day bars are not requested again here.
  if (GetAttendMerchs().GetSize() == 0) return;
  CMmiReqRealtimePrice req;
  const auto& attends = GetAttendMerchs();
  for (INT_PTR i = 0; i < attends.GetSize(); ++i) {
    CMerch* m = attends[i].m_pMerch;
    if (i == 0)
      req.m_iMarketId = m->m_iMarketId, req.m_StrMerchCode = m->m_StrMerchCode;
    else
      req.m_aAttachMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
  }
  DoRequestViewData(&req, true, true);
  SendNextBatch(true);
}

// ---- the worker's messages ----

LRESULT CIoViewPhaseSort::OnQuotesIn(WPARAM, LPARAM) {
  if (m_iRunState != kCalculating) return 0;
  // The request records share their index with m_aMerchs. All are filled on the UI thread before
  // the worker starts, so the two threads do not touch them at the same time here.
  m_Running.m_aRequestData.SetSize(m_Running.m_aMerchs.GetSize());
  for (INT_PTR i = 0; i < m_Running.m_aMerchs.GetSize(); ++i) {
    m_Running.m_aRequestData[i] = T_PhaseSortCalcRequestData();
    m_Running.m_aRequestData[i].m_pMerch = m_Running.m_aMerchs[i];
    m_Supply.FillCalcRequestData(m_Running.m_aRequestData[i], m_Running, m_Running.m_pOfflineData);
  }
  if (StartPhaseSortThread(&m_Running)) {
    m_StrWaitTitle = PsText(u"IoViewPhaseSort_2269_0", u"开始计算...");
    if (m_pWait && m_pWait->m_hWnd) {
      m_pWait->SetTitle(m_StrWaitTitle);
      m_pWait->SetProgress(0, static_cast<int>(m_Displayed.m_aMerchs.GetSize()) + 1);
    }
  } else if (m_pWait && m_pWait->m_hWnd) {
    // If the thread cannot start, no end message will come, so the wait window has to be closed
    // here or its loop would not end.
    m_pWait->CloseWait(IDCANCEL);
  }
  return 0;
}

LRESULT CIoViewPhaseSort::OnJobStarted(WPARAM, LPARAM) {
  if (m_iRunState != kCalculating) return 0;
  m_StrWaitTitle = PsText(u"IoViewPhaseSort_2280_0", u"正在计算...");
  if (m_pWait && m_pWait->m_hWnd) m_pWait->SetTitle(m_StrWaitTitle);
  return 0;
}

LRESULT CIoViewPhaseSort::OnJobProgress(WPARAM, LPARAM lParam) {
  if (m_iRunState != kCalculating) return 0;
  // Progress can arrive faster than it is drawn. Queued reports are removed and the newest one is
  // shown: with 3, 4 and 5 waiting, only 5 reaches the window.
  MSG later;
  while (::PeekMessageW(&later, m_hWnd, kMsgBase + 1, kMsgBase + 1, PM_REMOVE)) lParam = later.lParam;
  const int i = static_cast<int>(lParam);
  const int n = static_cast<int>(m_Running.m_aMerchs.GetSize());
  if (!m_pWait || !m_pWait->m_hWnd || n == 0) return 0;
  if (i >= 0 && i < n && m_Running.m_aMerchs[i])
    m_pWait->SetPromptText(CUtilTool::GetInistance().GetMerchNameUseLanguage(*m_Running.m_aMerchs[i]));
  // Integer per cent of the merch's index: 30 of 120 gives 25, and the last index, 119, gives 99.
  // The test for n above prevents a division by zero.
  const int p = i * 100 / n;
  CString suffix;
  suffix.Format(u"%d%%", p);
  m_pWait->SetTitleSuffix(suffix);
  m_pWait->SetProgress(p, 100);
  return 0;
}

LRESULT CIoViewPhaseSort::OnJobEnded(WPARAM, LPARAM) {
  // the late end of a worker stopped before this run started
  if (m_Running.m_iStatus == T_PhaseSortCalcParam::kRunning) return 0;
  if (m_pWait && m_pWait->m_hWnd) m_pWait->CloseWait(IDOK);
  // the worker has ended: joined, then its handle goes
  StopRunningJob();
  // Copied after the join, when the worker can no longer write to the results.
  m_Displayed.CopyFrom(m_Running);
  m_iLastStatus = m_Running.m_iStatus;
  ShowResults();
  // the results come sorted by the sort type's column, largest first
  SortByColumnKind(static_cast<E_PhaseHeaderType>(EPHTRangeChange + m_Param.m_eSortType));
  if (m_hWnd) Invalidate();
  return 0;
}

LRESULT CIoViewPhaseSort::OnJobAsks(WPARAM wParam, LPARAM lParam) {
  // wParam carries the address of the asking job, so a question that is not about this view's
  // m_Running is turned down. The answer is 1 when the record was filled and 0 when it was not.
  if (m_iRunState != kCalculating || reinterpret_cast<T_PhaseSortCalcParam*>(wParam) != &m_Running) return 0;
  auto* data = reinterpret_cast<T_PhaseSortCalcRequestData*>(lParam);
  if (!data || !data->m_pMerch) return 0;
  if (QuestionScript()) QuestionScript()(this);
  // a wait window already cancelled while its loop unwinds: the worker stops now
  if (m_bWaiting && m_pWait && m_pWait->GetMode() != CDlgTimeWait::KModeModal) {
    m_Running.m_bStop = 1;
    return 0;
  }
  m_Supply.FillCalcRequestData(*data, m_Running, m_Running.m_pOfflineData);
  return 1;
}

// ---- keys and the workspace ----

BOOL CIoViewPhaseSort::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F8) {
    // Until the first run the range is reversed, so F8 starts nothing, yet the key is still
    // consumed.
    if (m_Param.m_TimeStart.GetTime() <= m_Param.m_TimeEnd.GetTime()) {
      // DoPhaseSort takes its parameters by reference and overwrites m_Param on the way, so it
      // must not be given m_Param itself.
      const T_PhaseSortParam copy = m_Param;
      DoPhaseSort(copy, true, false);
    }
    return TRUE;
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewPhaseSort::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // Compared by pointer alone: a null merch arriving while none is held leaves the stored market
  // id and code unchanged too.
  if (pMerch == m_pMerchXml) return;
  m_pMerchXml = pMerch, m_iMarketIdXml = iMarketId, m_StrMerchCodeXml = StrMerchCode;
}


