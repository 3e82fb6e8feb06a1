// The main frame's page side: page child frames built from page files, the
// system pages of view commands, the chart-page cycle, the default page, the
// step back through the page history, closing pages, merchs chosen onto
// pages, and the exit preparation. The rules are CPageNavigator's; the files
// and frames are the page manager's.
#include <tinyxml.h>

#include <cstring>

#include "AbsCenterManager.h"
#include "Arbitrage.h"
#include "CloseWatch.h"
#include "DlgDownLoad.h"
#include "DlgSloganExit.h"
#include "DlgPgfName.h"
#include "IoViewBase.h"
#include "IoViewContainer.h"
#include "IoViewManager.h"
#include "IoViewObject.h"
#include "MPIChildFrame.h"
#include "MPIDocTemplate.h"
#include "MainFrm.h"
#include "MessageBoxFront.h"
#include "Merch.h"
#include "MerchManager.h"
#include "PageNavigator.h"
#include "PgfManager.h"
#include "PluginFuncRight.h"
#include "QintorApp.h"
#include "QintorDoc.h"
#include "QintorView.h"
#include "ReportScheme.h"
#include "FaceScheme.h"
#include "ViewKinds.h"

namespace {

// A null merch counts as not Hong Kong, so callers can pass what MerchOf returned without a test
// of their own.
bool IsHongKong(CMerch* pMerch) { return pMerch && CReportScheme::IsHKMerch(pMerch); }

CMerch* MerchOf(CIoViewBase* pView) { return pView ? pView->GetIoViewMerch() : nullptr; }

// Zero stands for no command, both for a null view and for a view whose type has no row.
int CommandOfView(CIoViewBase* pView) {
  const T_IoViewObject* row = pView ? CMainFrame::FindTypeOfView(pView) : nullptr;
  return row ? row->m_nID : 0;
}

// The document every page frame of the program shares; the terminal's own
// document (CQintorDoc) stays with the application.
class CPageDocument : public CDocument {
  // The document template creates the document through its runtime class, which is why this
  // otherwise empty class needs dynamic creation.
  DECLARE_DYNCREATE(CPageDocument)
};
IMPLEMENT_DYNCREATE(CPageDocument, CDocument)

}  // namespace

// Several methods call this before they use the page manager, so it has to bear repeated calls:
// the template is added only if none is registered, while the two hooks are simply set again.
void CMainFrame::InstallPageManager() {
  // the program's page frames come from a page template of their own
  if (CWinApp* app = AfxGetApp(); app && !GetPageTemplate())
    app->AddDocTemplate(new CMPIDocTemplate(128, RUNTIME_CLASS(CPageDocument), RUNTIME_CLASS(CMPIChildFrame)));
  CPgfManager* m = CPgfManager::Instance();
  // Both hooks capture this frame, so they must not be called once the frame is gone.
  m->SetFrameFactory([this](const CString& name, int value) { return CreateChildFrameFromXml(name, value); });
  m->SetPageTabHook([this](const CString& name, bool bCheckButton) { MarkPageTab(name, bCheckButton); });
}

void CMainFrame::MarkPageTab(const CString& StrName, bool bCheckButton) {
  if (StrName.IsEmpty()) return;
  // The name is remembered before the test for a tab bar, so the mark is known even while no bar
  // exists.
  m_StrMarkedPageTab = StrName;
  if (!s_pPageTabBar) return;
  if (bCheckButton && HasTopToolBar()) s_pPageTabBar->CheckPageButton(StrName);
  s_pPageTabBar->AddPageTab(StrName);
}

CMPIChildFrame* CMainFrame::StartUserPages(const CString& StrUserName) {
  InstallPageManager();
  CPgfManager* m = CPgfManager::Instance();
  // The user is set before the default page is looked up, since the lookup is for that user's
  // pages. If it finds none, the manager's general default page is opened.
  m->SetUser(StrUserName);
  T_PgfFileInfo info;
  if (!m->FindUserDefaultPgf(info, nullptr)) info = m->GetDefaultPgf();
  CMPIChildFrame* f = m->OpenPgf(info.strName, 1, 0, CString(), 0);
  TRACE(u"session pages: \"%s\" %s\n", info.strName.GetString(), f ? u"opened" : u"not opened");
  return f;
}

// Returns the first registered template of the page type, skipping the application's other ones,
// or null without an application. InstallPageManager relies on the null to know that it must add
// one.
CMPIDocTemplate* CMainFrame::GetPageTemplate() {
  CWinApp* app = AfxGetApp();
  for (POSITION pos = app ? app->GetFirstDocTemplatePosition() : nullptr; pos;)
    if (auto* t = dynamic_cast<CMPIDocTemplate*>(app->GetNextDocTemplate(pos))) return t;
  return nullptr;
}

CMPIChildFrame* CMainFrame::CreateChildFrameFromXml(const CString& StrName, int) {
  // The flag is up while the frame's views are being built and comes down in the callback below,
  // before the pending view is handed over for activation.
  m_bLoadingWorkspace = 1;
  CMPIDocTemplate* t = GetPageTemplate();
  if (t && !t->GetFirstDocPosition()) t->CreateNewDocument();  // one document for every page frame
  CMPIChildFrame* f = CPgfManager::Instance()->BuildChildFrame(t, 128, StrName, [this]() {
    m_bLoadingWorkspace = 0;
    return reinterpret_cast<CQintorView*>(m_pPendingActiveView);
  });
  // Cleared again for a build that ended without running the callback; otherwise the frame would
  // go on as if it were still loading.
  m_bLoadingWorkspace = 0;
  // The pending view belongs to this build alone. Left in place, it would be offered to the next
  // page built.
  m_pPendingActiveView = nullptr;
  return f;
}

// ---- system pages ----

CMPIChildFrame* CMainFrame::OpenSysPageByCmd(int iViewCommand, BOOL bCreate, int iActivate) {
  InstallPageManager();
  const CString name = CPageNavigator::SysPageNameOfCommand(iViewCommand);
  // A command without a system page has an empty name, and nothing is opened or marked for it.
  if (name.IsEmpty()) return nullptr;
  CPgfManager* m = CPgfManager::Instance();
  CMPIChildFrame* f = m->FindChildFrameByPgfName(name);
  // A page already open is returned as it stands, and iActivate has no effect on it. With bCreate
  // false and no such page, the tab is marked and null is returned.
  if (f || !bCreate) {
    m->NotePageTab(name, false);  // the page tab is marked either way
    return f;
  }
  // The page file is tried first. Only if that fails may a page be built from the bare view
  // command, and the test below stops this for a page whose right the user lacks.
  if ((f = m->OpenPgf(name, 0, iActivate, CString(), 0))) return f;
  T_PgfFileInfo info;
  if (m->QueryPgf(name, &info) && info.bNeedAuth && !CPluginFuncRight::Instance().IsUserHasRight(name, false, false))
    return nullptr;
  // CreatePageWithView refuses a name that already has a record, so a known page that failed to
  // open is not overwritten with a fresh one.
  return CreatePageWithView(name, iViewCommand, TRUE, nullptr);
}

CMPIChildFrame* CMainFrame::FindChartPage(BOOL bCreate, int iActivate) {
  // GW_CHILD starts at the top of the z-order, so with both chart pages open the one nearer the
  // front is returned.
  if (m_hWndMDIClient)
    for (HWND c = ::GetWindow(m_hWndMDIClient, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
      if (auto* f = DYNAMIC_DOWNCAST(CMPIChildFrame, CWnd::FromHandlePermanent(c)))
        if (f->GetPgfName() == PgfSysPageName(2) || f->GetPgfName() == PgfSysPageName(1)) return f;
  // No chart page is open, so the page of command 33351 is opened if the caller allows it.
  return bCreate ? OpenSysPageByCmd(33351, TRUE, iActivate) : nullptr;
}

CMPIChildFrame* CMainFrame::ShowSysViewPage(int iViewCommand, CMerch* pMerch, BOOL bActivateView) {
  // The merch and the former page are read before the new page opens, because opening may change
  // which view and page are active.
  if (!pMerch) pMerch = MerchOf(GetActiveIoView());
  CMPIChildFrame* before = GetActiveChildFrame();
  CMPIChildFrame* page = OpenSysPageByCmd(iViewCommand, TRUE, 1);
  if (!page) return nullptr;
  CIoViewBase* view = FindIoViewByCmd(iViewCommand, page, false, false, -1);
  // The merch goes to the page through its link group. A page with group 0 has no such group and
  // keeps what it shows.
  if (pMerch && page->GetGroupId() > 0) OnGroupMerchChanged(page->GetGroupId(), pMerch, nullptr);
  CPgfManager::Instance()->MarkShownIoViews(page);
  if (bActivateView && view)
    view->ActivateIoView(CString());
  else
    MDIActivate(page);
  // The page enters the history only if another one was in front before. Showing the active page
  // again, or the first page of all, adds nothing.
  if (before && before != page) AddRecentSysPage(iViewCommand);
  return page;
}

CMPIChildFrame* CMainFrame::OpenPage(const CString& StrName) {
  InstallPageManager();
  CPgfManager* m = CPgfManager::Instance();
  // This page is opened on its own: no merch is handed over and no history entry is added.
  if (StrName == u"条件选股") return m->OpenPgf(StrName, 0, 1, CString(), 0);
  CMerch* merch = MerchOf(GetActiveIoView());
  CMPIChildFrame* before = GetActiveChildFrame();
  CMPIChildFrame* page = m->OpenPgf(StrName, 0, 1, CString(), 0);
  if (!page) {
    // a name with no page file is said, not passed over
    if (!m->QueryPgf(StrName, nullptr)) LgMessageBox(u"页面文件缺失，请确认是否已经安装!", u"错误", MB_ICONERROR | MB_OK);
    return nullptr;
  }
  // a Hong Kong chart page keeps a Hong Kong merch: a mainland one of the active view is not
  // handed to it (the chart-page maps pair each kind with its own pages); it shows a Hong Kong
  // merch of its own views, else the link group's default (a Hong Kong share)
  if (!IsHongKong(merch) && CPageNavigator::ChartPageCommandOf(StrName, true)) {
    // A null merch also counts as not Hong Kong, so a Hong Kong chart page opened with nothing
    // active goes through this search as well. The loop stops at the first view of the page that
    // holds a suitable merch.
    merch = nullptr;
    for (INT_PTR i = 0; i < m_ioViews.GetSize() && !merch; ++i)
      if (m_ioViews[i]->GetParentChildFrame() == page && IsHongKong(m_ioViews[i]->GetIoViewMerch()))
        merch = m_ioViews[i]->GetIoViewMerch();
    if (!merch) merch = GetDefaultGroupMerch();
  }
  // without an active merch the page's link group shows the merch it holds (or the default one)
  if (!merch && page->GetGroupId() > 0) GetGroupFirstMerch(page->GetGroupId(), &merch);
  // Runs for a merch taken over from the active view as well as for one found above; the page has
  // to be in a link group to receive it.
  if (merch && page->GetGroupId() > 0) OnGroupMerchChanged(page->GetGroupId(), merch, nullptr);
  MDIActivate(page);
  if (before && before != page) m->AddRecentPgf(StrName, CString());
  return page;
}

CMPIChildFrame* CMainFrame::CreatePageWithView(const CString& StrName, int iViewCommand, BOOL bHide, CMerch* pMerch) {
  CPgfManager* m = CPgfManager::Instance();
  // The name must be free: this method makes new pages and does not replace one on record.
  if (m->QueryPgf(StrName, nullptr)) return nullptr;
  OnWindowNew();
  // Saving gives the new frame its name, and only then can the lookup below find it.
  m->SaveActiveFrameAsPgf(StrName);
  CMPIChildFrame* page = m->FindChildFrameByPgfName(StrName);
  if (!page) return nullptr;
  CIoViewBase* v = CreateIoView(iViewCommand, true, nullptr);
  if (pMerch && v && v->GetCenterManager() && v->GetIoViewMerch() != pMerch) OnViewMerchChanged(v, pMerch, nullptr);
  T_PgfFileInfo info;
  // Hiding is a flag in the page's record, so the record is read, changed and written back. If it
  // cannot be read, the page stays visible.
  if (bHide && m->QueryPgf(StrName, &info)) {
    info.bSecret = 1;
    m->UpdateUserPgfFlags(info);
  }
  // The second save is needed because the first took place before the view was created; without it
  // the file would hold the page without its view.
  m->SaveActivePgf();
  return page;
}

BOOL CMainFrame::SwitchChartPage(CWnd* pWnd) {
  // F5 (and 内容切换) toggles: the K-line page goes back to the trend page, the others on along the cycle
  CIoViewBase* view = dynamic_cast<CIoViewBase*>(pWnd);
  // A window that is not a view, or a null one, means the active view.
  if (!view) view = GetActiveIoView();
  // an arbitrage view (K-line, trend, report) switches to its model's other chart
  const T_IoViewObject* type = view ? FindTypeOfView(view) : nullptr;
  // Tested ahead of the page rules because these three views swap charts within their own model
  // and need no merch or chart page.
  if (type && (type->m_nID == 33377 || type->m_nID == 33400 || type->m_nID == 33399)) {
    SwitchArbitrageView(CArbitrage(), view);
    return TRUE;
  }
  CMerch* merch = MerchOf(view);
  CMPIChildFrame* active = GetActiveChildFrame();
  if (view && merch && active) {
    // Examples: on the page of 33352 the target is 33351, and on that of 33388 it is 33389. Any
    // other command, or a page that is no chart page, falls through to SwitchChartPageOf.
    const int page = CPageNavigator::ChartPageCommandOf(active->GetPgfName(), IsHongKong(merch));
    if (page == 33352 || page == 33388) return ShowSysViewPage(page == 33352 ? 33351 : 33389, merch, TRUE) != nullptr;
  }
  return SwitchChartPageOf(view) != 0;
}

int CMainFrame::SwitchChartPageOf(CIoViewBase* pView) {
  if (!pView) pView = GetActiveIoView();
  CMerch* merch = MerchOf(pView);
  CMPIChildFrame* active = GetActiveChildFrame();
  if (!pView || !merch || !active) return 0;
  // The result depends on the page's name, the merch's market and the view's own command. The
  // chosen command is returned whether or not its page then opened; 0 means that the view, its
  // merch or the active page was absent.
  const int target = CPageNavigator::SwitchChartTarget(active->GetPgfName(), IsHongKong(merch), CommandOfView(pView));
  ShowSysViewPage(target, merch, TRUE);
  return target;
}

namespace {
// View commands opened on named pages; the first row of a command holds.
struct T_NamedPageRow {
  // The command looked up, which need not be the page's own: 33407, 33370 and 33375 are views
  // sought on the K-line page, whose command is 33352.
  int iCommand;
  const char16_t* pszPage;
  int iPageCommand;  // 0: by name
  bool bCreate;
  int iRight;  // 0: none
};
// clang-format off
constexpr T_NamedPageRow kNamedPages[] = {
  {33351, u"分时走势", 33351, true, 0},  {33352, u"K线分析", 33352, true, 0},
  {33353, u"闪电图", 0, true, 0},        {33368, u"热点挖掘", 0, false, 0},
  {33407, u"K线分析", 33352, false, 6},  {33370, u"K线分析", 33352, false, 0},
  {33375, u"K线分析", 33352, false, 0},  {33399, u"套利报价表", 33399, true, 0},
};
// clang-format on
}  // namespace

// TRUE means that the requested view was activated, or that the command was 33376. FALSE is not
// always a failure: 33355 and 33373 do their work and still return it.
BOOL CMainFrame::OpenIoViewByCmd(int iCommandId) {
  if (iCommandId == 33376) {
    ShowPhaseSort(nullptr);
    return TRUE;
  }
  if (iCommandId == 33355) {
    if (!ShowIoViewOfCmd(33355, 0)) CreateIoView(33355, true, nullptr);
    return FALSE;
  }
  if (iCommandId == 33373) {
    // A further view of this kind is created with the owner manager of the one already on the
    // active page; if there is none, null is passed.
    CIoViewBase* shown = FindIoViewByCmd(33373, GetActiveChildFrame(), false, false, -1);
    CreateIoView(33373, true, shown ? shown->GetOwnerManager() : nullptr);
    return FALSE;
  }
  const T_NamedPageRow* row = nullptr;
  for (const T_NamedPageRow& r : kNamedPages)
    if (r.iCommand == iCommandId) {
      row = &r;
      break;
    }
  if (!row) return FALSE;
  // Checked before any page is touched, so a user without the right does not end up on another
  // page.
  if (row->iRight != 0 && !CPluginFuncRight::Instance().IsUserHasRight(row->iRight, false)) return FALSE;
  InstallPageManager();
  const CString name(row->pszPage);
  // Traced for 33370: its row names page command 33352, so that system page is shown. The search
  // below then looks on it for a view of 33370, not of 33352. Rows with 0, such as 33353, open
  // their page by name.
  CMPIChildFrame* page = row->iPageCommand ? ShowSysViewPage(row->iPageCommand, nullptr, FALSE) : OpenPage(name);
  if (!page) {
    // a page that exists but did not open is not made again
    if (CPgfManager::Instance()->QueryPgf(name, nullptr) || !row->bCreate) return FALSE;
    // Reached only when the name has no record and the row permits creation: 33353 may get a new
    // page, 33368 may not. The merch of the active view goes along.
    page = CreatePageWithView(name, iCommandId, TRUE, MerchOf(GetActiveIoView()));
    if (!page) return FALSE;
    AddRecentSysPage(iCommandId);
  }
  if (page->IsF9Max()) SetF9MaxViewOfFrame(page);
  CIoViewBase* view = FindIoViewByCmd(iCommandId, page, false, false, -1);
  // The page remains in front even when it lacks the requested view; the caller just receives
  // FALSE.
  if (!view) return FALSE;
  view->ActivateIoView(CString());
  return TRUE;
}

void CMainFrame::OnPageEnterKey() {
  CIoViewBase* view = GetActiveIoView();
  if (!view || !(IsKLineView(view) || IsTrendView(view) || IsKindOfName(view, "CIoViewTick"))) return;
  // a K-line under its cross cursor opens the history trend of the bar there
  if (IsKLineView(view) && view->IsCrossCursorShown()) {
    // With the cross cursor shown, Enter belongs to the history trend. The page is not switched,
    // even if no opener is installed.
    if (CViewFrameHost::ViewOpener open = CViewFrameHost::GetHistoryTrendOpener()) open(view);
    return;
  }
  SwitchChartPageOf(view);
}

void CMainFrame::AddRecentSysPage(int iViewCommand) {
  const int index = CPageNavigator::RecentSysPageIndex(iViewCommand);
  // A negative index marks a command that has no place among the system pages of the history; it
  // is skipped.
  if (index >= 0) CPgfManager::Instance()->AddRecentPgf(PgfSysPageName(index), CString());
}

CMPIChildFrame* CMainFrame::OpenDefaultPage() {
  InstallPageManager();
  if (auto* q = DYNAMIC_DOWNCAST(CQintorView, GetActiveQintorView()); q && q->IsF9MaxView()) SetF9MaxView(q);
  CPgfManager* m = CPgfManager::Instance();
  return m->OpenPgf(m->GetDefaultPgf().strName, 0, 0, CString(), 0);
}

void CMainFrame::CloseActivePageBack() {
  InstallPageManager();
  CPgfManager* m = CPgfManager::Instance();
  T_PgfInfo target;
  // Without an earlier page to return to, the active one stays open.
  if (!CPageNavigator::TakeBackTarget(*m, target)) return;
  if (CMPIChildFrame* f = GetActiveChildFrame()) {
    // Saved before the name is cleared below, because the name is what the page is stored under.
    // An unnamed page is closed without saving.
    if (!f->GetPgfName().IsEmpty()) m->SavePgf(f->GetPgfName(), f);
    // the frame no longer answers to its name while its close is queued
    f->SetPgfName(CString());
    // Posted, so the frame is destroyed only after this method has returned and the target page
    // has been opened.
    f->PostMessage(WM_CLOSE);
  }
  m->OpenPgf(target.strName, 0, 0, target.strExtra, 1);
}

bool CMainFrame::IsResidentPage(CWnd* pChildFrame) {
  // The null test comes first because the manager may have no such frame either, and two null
  // pointers would compare equal.
  return pChildFrame && pChildFrame == CPgfManager::Instance()->FindChildFrameOfPgf();
}

void CMainFrame::CloseAllPages() {
  CPgfManager::Instance()->CloseAllButResident();
  if (m_pF10Wnd && ::IsWindow(m_pF10Wnd->m_hWnd)) {
    // Hidden at once, since the posted close is handled only later and the window would otherwise
    // stay in view until then.
    m_pF10Wnd->ShowWindow(SW_HIDE);
    m_pF10Wnd->PostMessage(WM_CLOSE);
  }
}

void CMainFrame::CloseOtherPages() { CloseAllPages(); }

void CMainFrame::OnSavePage() {
  CMPIChildFrame* f = GetActiveChildFrame();
  if (!f) return;
  CPgfManager* m = CPgfManager::Instance();
  // A page with a record is saved in place and confirmed; one without a name on record goes
  // through the name dialog.
  if (m->QueryPgf(f->GetPgfName(), nullptr)) {
    m->SaveActivePgf();
    CString text;
    text.Format(u"屏幕文件[%s]已经储存成功", f->GetPgfName().GetString());
    LgMessageBox(text, CString(), 0);
  } else {
    OnSavePageAs();
  }
}

void CMainFrame::OnSavePageAs() {
  if (!GetActiveChildFrame()) return;
  CDlgPgfName dlg(this);
  if (dlg.DoModal() == IDOK) CPgfManager::Instance()->SaveActiveFrameAsPgf(dlg.m_StrName);
}

void CMainFrame::OnNewPage() {
  CDlgPgfName dlg(this);
  // The name is asked for before the window is created, so cancelling leaves nothing behind.
  if (dlg.DoModal() != IDOK) return;
  OnWindowNew();
  // the new frame is a page of that name from now on
  if (CMPIChildFrame* f = GetActiveChildFrame()) f->SetPgfName(CString());
  CPgfManager::Instance()->SaveActiveFrameAsPgf(dlg.m_StrName);
}

void CMainFrame::OnToggleLockPage() {
  CMPIChildFrame* f = GetActiveChildFrame();
  if (!f) return;
  T_PgfFileInfo info;
  // The page's own record can fix the lock, and the toggle then does nothing. A page without a
  // record can be toggled; its info is not read in that case.
  if (!CPgfManager::Instance()->QueryPgf(f->GetPgfName(), &info) || !info.bLockSplit)
    f->SetLockSplit(!f->IsLockSplit());
}

// ---- merchs ----

CIoViewBase* CMainFrame::GetPageActiveIoView(CMPIChildFrame* pFrame) {
  if (!pFrame) pFrame = GetActiveChildFrame();
  if (!pFrame) return nullptr;
  auto* q = DYNAMIC_DOWNCAST(CQintorView, pFrame->GetActiveQintorView());
  // a page built without an active pane: its first pane
  if (!q && !pFrame->GetActiveView()) q = FindQintorView(pFrame, nullptr);
  // The pane's manager knows the active view inside it. Null means that there is no page, no
  // usable pane or no active view, and callers have to test for it.
  return q ? q->GetManager().GetActiveIoView() : nullptr;
}

CIoViewBase* CMainFrame::GetMerchTargetView(CWnd* pWnd) {
  auto* v = pWnd ? DYNAMIC_DOWNCAST(CIoViewBase, pWnd) : nullptr;
  CMPIChildFrame* page = v ? v->GetParentChildFrame() : nullptr;
  if (!v || !page) return nullptr;
  // the trend and K-line views by exact class
  const char* cls = v->GetRuntimeClass()->m_lpszClassName;
  // The comparison is by exact name, so a class derived from one of these two does not match. It
  // goes on to the group search, like any other view.
  if (std::strcmp(cls, "CIoViewTrend") == 0 || std::strcmp(cls, "CIoViewKLine") == 0) return v;
  return FindGroupIoView(page, v);
}

int CMainFrame::ShowMerch(CMerch* pMerch, CIoViewBase* pView) {
  if (!pMerch) return 0;
  CIoViewBase* given = pView ? pView : GetActiveIoView();
  CIoViewBase* view = given;
  CMPIChildFrame* chart = nullptr;
  // A given view without an owner manager cannot lead to a page, so the active view takes its
  // place. The original is kept in given for the step near the end.
  if (!view || !view->GetOwnerManager()) view = GetActiveIoView();
  if (!view) {
    chart = FindChartPage(TRUE, 1);
    view = GetPageActiveIoView(chart);
  }
  if (!view || !view->GetCenterManager()) return 0;
  CIoViewBase* target = GetMerchTargetView(view);
  if (!target) {
    // The chart page may already have been opened above when there was no view; it is then reused
    // and not searched for again.
    if (!chart) chart = FindChartPage(TRUE, 1);
    if (chart) {
      CPgfManager::Instance()->MarkShownIoViews(chart);
      target = FindGroupIoView(chart, nullptr);
      if (!target) target = GetPageActiveIoView(chart);
    }
  }
  if (!target) return 0;
  OnViewMerchChanged(target, pMerch, nullptr);
  // Views in the target's group follow the target. One in another group would be left behind, so
  // it is given the merch separately.
  if (given && given != target && given->GetGroupId() != target->GetGroupId())
    OnViewMerchChanged(given, pMerch, nullptr);
  target->ActivateIoView(CString());
  target->RefreshOrMarkPending();
  return 1;
}

void CMainFrame::ShowMerchOnChartPage(const CString& StrCode, int iMarketId) {
  CAbsCenterManager* c = GetCenterManager();
  CMPIChildFrame* active = GetActiveChildFrame();
  CMerch* merch = nullptr;
  // An unknown merch, or no active page, ends this without opening anything.
  if (!c || !active || !m_hWnd || !c->GetMerchManager().FindMerch(StrCode, iMarketId, merch) || !merch) return;
  const bool hk = IsHongKong(merch);
  CString names[3];
  int commands[3];
  CPageNavigator::ChartPages(hk, names, commands);
  bool open[3] = {false, false, false};
  for (HWND h = ::GetWindow(m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
    if (auto* f = DYNAMIC_DOWNCAST(CMPIChildFrame, CWnd::FromHandlePermanent(h)))
      for (int i = 0; i < 3; ++i) open[i] = open[i] || f->GetPgfName().CompareNoCase(names[i]) == 0;
  // The navigator decides from the active page and the three flags which pages to show, possibly
  // several. FALSE brings the page forward without activating a view on it.
  for (int cmd : CPageNavigator::ChartPagesToOpen(active->GetPgfName(), hk, open[0], open[1], open[2]))
    ShowSysViewPage(cmd, merch, FALSE);
}

void CMainFrame::OnSelectMerch(int iMarketId, const CString& StrCode) {
  CAbsCenterManager* c = GetCenterManager();
  CMerch* merch = nullptr;
  if (!c || !c->GetMerchManager().FindMerch(StrCode, iMarketId, merch) || !merch) return;
  CIoViewBase* view = GetActiveIoView();
  CMPIChildFrame* page = view ? view->GetParentChildFrame() : nullptr;
  using Nav = CPageNavigator;
  const CString name = page ? page->GetPgfName() : CString();
  auto kindOf = [](CIoViewBase* v) {
    // A view that does not show chosen merchs is sorted out before its class is looked at. A null
    // view passes a null class name on to the navigator.
    if (v && !v->ShowsChosenMerch()) return Nav::EViewKind::ShowsNoMerch;
    return Nav::ViewKindOfClass(v ? v->GetRuntimeClass()->m_lpszClassName : nullptr);
  };
  // On such pages the container is replaced by the first view of its current cell. The kind is
  // computed again afterwards, so the decision below is about that inner view.
  if (view && Nav::UsesContainerFirstView(name, kindOf(view)))
    if (auto* box = dynamic_cast<vframe::CIoViewContainer*>(view))
      if (CIoViewBase* first = box->GetCurrentCellFirstView()) view = first;
  const Nav::T_Select s = Nav::DecideSelectMerch(view && page, CPgfManager::Instance()->IsActivePgfUserOnly(), name,
                                                 kindOf(view), IsHongKong(merch));
  switch (s.eAction) {
    case Nav::ESelect::ViewTakes: OnViewMerchChanged(view, merch, nullptr); return;
    case Nav::ESelect::OpenChartPage: ShowSysViewPage(s.iCommand, merch, FALSE); return;
    case Nav::ESelect::SelfTake:
      // a view of a link group moves its group: the page's other views follow it
      if (const int g = view->GetGroupId(); g >= 1 && g <= 16)
        OnViewMerchChanged(view, merch, nullptr);
      else
        view->OnVDataMerchChanged(iMarketId, StrCode, merch);
      view->OnVDataForceUpdate();
      return;
    case Nav::ESelect::HandToSubView:
      // A container hands the merch to the first view of its current cell; another kind of view
      // hands it to its active sub-view. If there is none, the choice has no effect.
      if (auto* box = dynamic_cast<vframe::CIoViewContainer*>(view)) {
        if (CIoViewBase* first = box->GetCurrentCellFirstView()) {
          first->OnVDataMerchChanged(iMarketId, StrCode, merch);
          first->OnVDataForceUpdate();
        }
      } else if (CIoViewBase* sub = view->GetActiveSubView()) {
        sub->OnVDataMerchChanged(iMarketId, StrCode, merch);
        sub->OnVDataForceUpdate();
      }
      return;
    case Nav::ESelect::ShowOnChartPages: ShowMerchOnChartPage(StrCode, iMarketId); return;
  }
}

// ---- closing ----

bool CMainFrame::ConfirmExit() {
  // a termination request closes without a question that could block it
  if (IsCloseSignalled()) return true;
  CQintorApp* app = GetQintorApp();
  // Without an application or its document the answer is false, so the exit is not confirmed.
  if (!app || !app->m_pDocument) return false;
  if (!CPageNavigator::NeedsExitQuestion(app->m_bRestart != 0, false, false)) return true;
  // The answers are 0 to stay, 1 to leave, and 2 to leave and log in again. Cancelling the dialog
  // keeps 0; an installed question function replaces the dialog and must use the same numbers.
  int answer = 0;
  if (m_fnExitQuestion) {
    answer = m_fnExitQuestion();
  } else {
    CDlgSloganExit dlg(this);
    if (dlg.DoModal() == IDOK) answer = dlg.m_bReLogin ? 2 : 1;
  }
  // The restart flag is set before true is returned, so the steps after the confirmation can
  // already see it.
  if (answer == 2) app->m_bRestart = 1;
  return answer != 0;
}

void CMainFrame::PrepareExit() {
  CQintorApp* app = GetQintorApp();
  CQintorDoc* doc = GetDocument();
  CAbsCenterManager* c = GetCenterManager();
  CPageNavigator::T_ExitState s;
  s.bHasApp = app != nullptr;
  s.bHasDoc = doc != nullptr;
  s.bHasCenter = c != nullptr;
  // The document is tested first, so its helper is read only when there is one.
  s.bHasSignonBinder = doc && doc->m_pSignonHelper;
  s.bOfflineLogin = s_bOfflineLogin;
  s.bGuest = IsGuestLogin();
  s.bUsagePending = !m_userActions.empty();
  // Without a data centre these fields keep the initial values of the state structure, and
  // bHasCenter tells the plan why.
  if (c) {
    s.StrUserName = c->GetUserName();
    CMerch* probe = nullptr;
    // FindMerch reports through both its result and the pointer, so both must agree before the
    // merch counts as found.
    s.bProbeMerchFound = c->GetMerchManager().FindMerch(u"00001", 2002, probe) && probe;
    s.bLocalDataComplete = c->IsLocalDataComplete(1);
  }
  const CPageNavigator::T_ExitPlan plan = CPageNavigator::PlanExit(s);
  if (!plan.bRun) return;
  // Counts the runs that the plan allowed; a call refused just above is not counted.
  ++m_iExitPreparations;
  // A signalled close must not wait for an answer, so the offer is skipped then, even if the plan
  // contains it.
  if (plan.bOfferOfflineData && !IsCloseSignalled()) {
    // the download itself belongs to the offline-download dialog
    const bool wanted = m_fnOfflineOffer ? m_fnOfflineOffer()
                                         : LgMessageBox(u"是否补全本地脱机数据?", AfxGetAppName(), MB_YESNO) == IDYES;
    if (wanted) {
      // the download runs modally; cancelling it goes on with the close
      CDlgDownLoad dlg(1, this, c);
      RunPageDialog(dlg);
    }
  }
  if (plan.bSaveSchemesAndPages) {
    if (s_pBarsPort) s_pBarsPort->SaveToolbarType();
    SaveFramePlacement(s.StrUserName);
    if (CFaceScheme* f = CFaceScheme::Instance()) f->IoViewFaceObjectToXml();
    CReportScheme::Instance()->SaveDataToXml();
    CPgfManager* m = CPgfManager::Instance();
    // Named pages are written while their frames still exist, since CloseAllPages below closes
    // them. Frames without a name have nothing to be stored under and are passed over.
    for (HWND h = ::GetWindow(m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
      if (auto* f = DYNAMIC_DOWNCAST(CMPIChildFrame, CWnd::FromHandlePermanent(h)); f && !f->GetPgfName().IsEmpty())
        m->SavePgf(f->GetPgfName(), f);
  }
  // Uploaded before the logout, while the session is still there to carry it.
  if (plan.bUploadUsage) UploadUserActions();
  CloseAllPages();
  // Comes last, because the saving, the upload and the closing of the pages above all take place
  // while the user is still logged in.
  Logout();
}
