// The frame's command surface as tables (id range -> handler, id -> enable
// rule), the core commands, the relays to the active view, the dialog,
// web-address and bar commands, the feature rights and the frame services.
#include <cstdlib>
#include <ctime>

#include "AbsCenterManager.h"
#include "BlockDesc.h"
#include "DlgNetFlow.h"
#include "FormulaHooks.h"
#include "FormulaLib.h"
#include "EtcXmlConfig.h"
#include "IoViewBase.h"
#include "IoViewObject.h"
#include "IoViewPlaceholder.h"
#include "IoViewManager.h"
#include "Language.h"
#include "MPIChildFrame.h"
#include "MPIDocTemplate.h"
#include "MainFrameHelpers.h"
#include "Arbitrage.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MonitorHooks.h"
#include "SelectionHooks.h"
#include "MessageBoxFront.h"
#include "PathFactory.h"
#include "QintorApp.h"
#include "QintorDoc.h"
#include "QintorView.h"
#include "ReportScheme.h"
#include "RightsTable.h"
#include "ServiceDispose.h"
#include "SignonGate.h"
#include "ExcelSyncHooks.h"
#include "SignonGateHelper.h"
#include "Shell.h"
#include "ViewKinds.h"
#include "WebHooks.h"
#include "LiveWnd.h"
#include "XmlReader.h"

namespace {
// Supplies the caption for this file's message boxes. It yields an empty string when there is no
// application object or the object has no name, so callers need no null check.
CString AppName() {
  CWinApp* app = AfxGetApp();
  return app && app->m_pszAppName ? CString(app->m_pszAppName) : CString();
}

using Handler = void (*)(CMainFrame&, UINT);
// One inclusive id range and its handler. RouteCommand runs the first row that contains the id,
// and CommandEnableRule scans the same rows to decide that an id is routed, so adding a row
// changes both.
struct T_CommandRow {
  UINT first, last;
  Handler handler;
};

// clang-format off
const T_CommandRow kCommandRows[] = {
  {33469, 33469, [](CMainFrame& f, UINT) { f.OnStartPatcher(); }},
  {57648, 57648, [](CMainFrame& f, UINT) { f.OnWindowNew(); }},
  {32902, 32907, [](CMainFrame& f, UINT id) { f.OnWorkspacePageCommand(id); }},
  {33477, 33477, [](CMainFrame& f, UINT id) { f.OnWorkspacePageCommand(id); }},
  {35165, 35167, [](CMainFrame& f, UINT id) { f.OnWorkspacePageCommand(id); }},
  {33351, 33430, [](CMainFrame& f, UINT id) { f.OnViewCommand(id); }},
  {33566, 33570, [](CMainFrame& f, UINT id) {
     // Indexed by id - 33566, so the array needs one entry for each id in the row's range. For
     // example 33567 gives index 1, id 34008, which OnActiveViewCommand turns into SplitView(3,
     // 0.5), while 33566 gives 34012, the closing of a split.
     static const UINT kAlias[] = {34012, 34008, 34009, 34010, 34011};
     f.OnActiveViewCommand(kAlias[id - 33566]); }},
  {34501, 34501, [](CMainFrame& f, UINT) { f.OnClosePage(); }},
  {35101, 35101, [](CMainFrame&, UINT) { if (auto show = GetExcelSyncHooks().pfnShowDialog) show(); }},
  {35103, 35105, [](CMainFrame& f, UINT id) { f.OnColorKLineCommand(id); }},
  {63070, 63070, [](CMainFrame& f, UINT) { f.OnTimeSaleFilter(); }},
  {62000, 63000, [](CMainFrame& f, UINT id) { f.OnActiveViewCommand(id); }},
  {34000, 34017, [](CMainFrame& f, UINT id) { f.OnActiveViewCommand(id); }},
  {33600, 33650, [](CMainFrame& f, UINT id) { f.OnActiveViewCommand(id); }},
  {35146, 35149, [](CMainFrame& f, UINT id) { f.OnActiveViewCommand(id); }},
  {46012, 46020, [](CMainFrame& f, UINT id) { f.OnActiveViewCommand(id); }},
  {46051, 46054, [](CMainFrame& f, UINT id) { f.OnActiveViewCommand(id); }},
  {46074, 46075, [](CMainFrame& f, UINT id) { f.OnActiveViewCommand(id); }},
  {46895, 46895, [](CMainFrame& f, UINT id) { f.OnActiveViewCommand(id); }},
  {46009, 46009, [](CMainFrame& f, UINT) { f.ShowNotePadDlg(1); }},
  {46033, 46033, [](CMainFrame& f, UINT) { f.ShowNotePadDlg(0); }},
  {46796, 46800, [](CMainFrame& f, UINT id) { f.OnActiveViewCommand(id); }},
  {46803, 46803, [](CMainFrame& f, UINT id) { f.OnActiveViewCommand(id); }},
  {34505, 34507, [](CMainFrame& f, UINT id) { f.OnActiveViewCommand(id); }},
  {33302, 33349, [](CMainFrame& f, UINT id) { f.OnActiveViewCommand(id); }},
  {32910, 32920, [](CMainFrame& f, UINT id) { f.OnReportViewCommand(id); }},
  {33478, 33481, [](CMainFrame& f, UINT id) { f.OnReportViewCommand(id); }},
  {33531, 33538, [](CMainFrame& f, UINT id) { f.OnReportViewCommand(id); }},
  {35163, 35164, [](CMainFrame& f, UINT id) { f.OnReportViewCommand(id); }},
  {46830, 46835, [](CMainFrame& f, UINT id) { f.OnReportViewCommand(id); }},
  {11000, 20000, [](CMainFrame& f, UINT id) { f.OnReportViewCommand(id); }},
  {21000, 31000, [](CMainFrame& f, UINT id) { f.OnReportViewCommand(id); }},
  {32781, 32880, [](CMainFrame& f, UINT id) { f.OnChartViewCommand(id); }},
  {33497, 33527, [](CMainFrame& f, UINT id) { f.OnChartViewCommand(id); }},
  {34020, 34500, [](CMainFrame& f, UINT id) { f.OnChartViewCommand(id); }},
  {34807, 34809, [](CMainFrame& f, UINT id) { f.OnChartViewCommand(id); }},
  {35151, 35161, [](CMainFrame& f, UINT id) { f.OnChartViewCommand(id); }},
  {46003, 46008, [](CMainFrame& f, UINT id) { f.OnChartViewCommand(id); }},
  {46055, 46070, [](CMainFrame& f, UINT id) { f.OnChartViewCommand(id); }},
  {46076, 46076, [](CMainFrame& f, UINT id) { f.OnChartViewCommand(id); }},
  {46787, 46787, [](CMainFrame& f, UINT id) { f.OnChartViewCommand(id); }},
  {46789, 46795, [](CMainFrame& f, UINT id) { f.OnChartViewCommand(id); }},
  {46801, 46802, [](CMainFrame& f, UINT id) { f.OnChartViewCommand(id); }},
  {33573, 33574, [](CMainFrame& f, UINT id) { f.OnDetailViewCommand(id); }},
  {41001, 46000, [](CMainFrame& f, UINT id) { f.OnUserMenuCommand(id); }},
  {63046, 63068, [](CMainFrame& f, UINT id) { f.OnUserMenuCommand(id); }},
  {63085, 63091, [](CMainFrame& f, UINT id) { f.OnUserMenuCommand(id); }},
  {33476, 33476, [](CMainFrame& f, UINT) { f.LoadNewsUrl(); }},
  {35142, 35142, [](CMainFrame& f, UINT) { f.ShowNetFlow(); }},
  {33471, 33473, [](CMainFrame& f, UINT id) { f.OpenBourseNotification(static_cast<int>(id - 33471)); }},
  {33529, 33529,
   [](CMainFrame&, UINT) {
     // The program is looked up by name and may not be present, so a false return is reported to
     // the user instead of being dropped.
     if (!StartNamedProgram(u"CALC.EXE", {}))
       LgMessageBox(u"无法启动计算器程序，请确认系统已安装计算器 (xcalc)。", AppName(), MB_ICONEXCLAMATION);
   }},
  {33528, 33528, [](CMainFrame& f, UINT) { f.OnBrokerWatch(); }},
  {33495, 33495, [](CMainFrame& f, UINT) { f.ToggleDrawLineBar(); }},
  {59393, 59393, [](CMainFrame& f, UINT) { f.ToggleStatusBar(); }},
  {46853, 46853, [](CMainFrame& f, UINT) { f.ToggleCommentBar(); }},
  {34503, 34503, [](CMainFrame& f, UINT) { f.DisconnectServers(); }},
  {34504, 34504, [](CMainFrame& f, UINT) { f.ConnectServers(); }},
  {35144, 35144, [](CMainFrame& f, UINT) { f.ConnectNewsServer(); }},
  {46080, 46100, [](CMainFrame& f, UINT id) { f.OnReportMenuCommand(id); }},
  {46900, 47900, [](CMainFrame& f, UINT id) { f.OnReportMenuCommand(id); }},
};
// clang-format on

}  // namespace

// The fallback GetGroupFirstMerch uses when no view of the group holds a merch. It looks up code
// 00001 in market 2002 and returns null when there is no center manager or the lookup fails.
CMerch* CMainFrame::GetDefaultGroupMerch() {
  CAbsCenterManager* c = GetCenterManager();
  CMerch* m = nullptr;
  return c && c->GetMerchManager().FindMerch(u"00001", 2002, m) ? m : nullptr;
}

// Offers the id to each command owner in turn and stops at the first that takes it: the session
// commands, the bars port, the table, then the hooks. A true result means the id was claimed, so
// an owner placed earlier hides a later one that handles the same id.
bool CMainFrame::RouteCommand(UINT nId) {
  if (RouteSessionCommand(nId)) return true;
  if (s_pBarsPort && s_pBarsPort->RunBarCommand(nId)) return true;
  for (const T_CommandRow& row : kCommandRows)
    if (nId >= row.first && nId <= row.last) {
      // A matching row counts as handled even if its handler does nothing, for instance when no
      // view is active, so the id does not go on to the hooks below.
      row.handler(*this, nId);
      return true;
    }
  // the formula dialogs' commands (32921)
  if (auto command = GetFormulaHooks().pfnCommand; command && command(m_hWnd, nId)) return true;
  // the block and merch dialogs (the user-block manager, the column settings, the recent merchs)
  const T_SelectionHooks& selection = GetSelectionHooks();
  // Handled apart from the general selection hook because this call passes the address of
  // m_pRecentMerchDlg, the pointer AddRecentMerch later uses to refresh the list window. The id is
  // claimed even when no hook is set.
  if (nId == kCmdShowRecentMerch) {
    if (selection.pfnShowRecent) selection.pfnShowRecent(this, &m_pRecentMerchDlg);
    return true;
  }
  if (selection.pfnFrameCommand && selection.pfnFrameCommand(m_hWnd, nId)) return true;
  // the radar's commands (46021, 46022) and the other calculators'
  if (auto command = GetMonitorHooks().pfnCommand) return command(m_hWnd, nId);
  return false;
}

// Returns 1 for enabled, 0 for greyed, 2 for enabled with the check left alone, and -1 for an id
// that has no rule here. bCheck is cleared first, so it carries a meaning only for the two bar
// commands that set it.
int CMainFrame::CommandEnableRule(UINT nId, bool& bCheck) {
  bCheck = false;
  // These cases must come before the table scan at the end. Ids such as 34501, 32907 and 59393
  // also have rows there and would otherwise be answered with 2, whatever the state of the page or
  // bar.
  switch (nId) {
    case 59393: bCheck = GetStatusBar().m_hWnd && GetStatusBar().IsWindowVisible(); return 1;
    case 46853: bCheck = m_wndCommentBar.m_hWnd && m_wndCommentBar.IsWindowVisible(); return 1;
    // Closing is offered on an active page that is not a resident one. With no active child frame
    // the command is greyed.
    case 34501: {
      CMPIChildFrame* f = GetActiveChildFrame();
      return f && !IsResidentPageFrame(f) ? 1 : 0;
    }
    case 35165:
    case 32907: return GetActiveChildFrame() ? 1 : 0;
    case 35166: return 1;
    case 32921: return GetFormulaHooks().pfnCommand ? 1 : 0;
    default: break;
  }
  // the layout commands: only on a page whose layout is not locked
  if ((nId >= 33566 && nId <= 33570) || (nId >= 34008 && nId <= 34013) || (nId >= 32773 && nId <= 32776) ||
      nId == 32778) {
    // 33566 to 33570 are the aliases of 34008 to 34012, so both sets share this lock test. It too
    // has to run before the table scan, which would report these ids as enabled on a locked page.
    CMPIChildFrame* f = GetActiveChildFrame();
    return f && !f->IsLockSplit() ? 1 : 0;
  }
  // a view command is greyed while its view is a stand-in
  if (nId >= 33351 && nId <= 33430) return IsViewTypeBuilt(static_cast<int>(nId)) ? 1 : 0;
  // routed to a view: enabled, its check left as the menu's builder set it
  for (const T_CommandRow& row : kCommandRows)
    if (nId >= row.first && nId <= row.last) return 2;
  return -1;
}

// False for an id with no view type, for a type without a runtime class, and for one whose class
// is CIoViewPlaceholder or derives from it, as IsDerivedFrom also accepts the class itself.
bool CMainFrame::IsViewTypeBuilt(int iCommandId) {
  const T_IoViewObject* row = FindTypeById(iCommandId);
  return row && row->m_pRuntimeClass && !row->m_pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CIoViewPlaceholder));
}

// Posts the command instead of sending it, so the view handles it after the current handler has
// returned to the message loop. The IsLive test keeps the post away from a view whose window is
// gone.
void CMainFrame::RelayCommand(CWnd* pView, UINT nCommandId) {
  if (IsLive(pView)) pView->PostMessage(WM_COMMAND, nCommandId, 0);
}

// ---- core commands ----

void CMainFrame::OnStartPatcher() {
  if (!StartNamedProgram(u"patcher.exe", {u"Qintor"}))
    LgMessageBox(CLanguage::GetInistance().TranslateText(u"MainFrm_1111_0", u"启动自动更新程序失败!"), AppName(),
                 MB_ICONEXCLAMATION);
}

CMPIChildFrame* CMainFrame::OpenTemplateChildFrame() {
  CMPIChildFrame* frame = nullptr;
  CWinApp* app = AfxGetApp();
  // GetNextDocTemplate moves pos on, which is why the loop has no step part. Templates of another
  // class are passed over, and the loop ends at the first CMPIDocTemplate that yields a frame. The
  // result stays null when none does.
  for (POSITION pos = app ? app->GetFirstDocTemplatePosition() : nullptr; pos && !frame;) {
    CDocTemplate* t = app->GetNextDocTemplate(pos);
    if (auto* mt = dynamic_cast<CMPIDocTemplate*>(t)) frame = mt->OpenChildFrame(128);
  }
  return frame;
}

// Builds the frame's content from the XML before showing it, then activates it and hands
// activation to its pane. Text that gives no root element leaves the frame as it was created, and
// it is still shown. pFrame must not be null.
void CMainFrame::ShowNewChildFrame(CMPIChildFrame* pFrame, const CString& StrXml) {
  TiXmlDocument doc;
  ReadXmlText(doc, qtstr::ToUtf8(StrXml));
  if (doc.RootElement()) pFrame->FromXml(doc.RootElement());
  pFrame->ShowWindow(SW_SHOW);
  MDIActivate(pFrame);
  if (CQintorView* pane = FindQintorView(pFrame, nullptr)) pFrame->ReactivateView(pane);
}

void CMainFrame::OnWindowNew() {
  CMPIChildFrame* before = GetActiveChildFrame();
  // Read before the new frame exists, because opening and activating that frame changes which
  // child is the active one.
  const bool maximised = before && before->IsMaximized();
  CMPIChildFrame* frame = OpenTemplateChildFrame();
  if (!frame) return;
  frame->SetPgfName(u"null");
  ShowNewChildFrame(frame, CMPIChildFrame::MakeNewChildFrameXml(1, 0, 0));
  frame->SetWindowText(AppName());
  // The new window takes over the maximised state of the page that was active. The message is
  // posted, so the frame gets it after this method has finished setting it up.
  if (maximised && !frame->IsMaximized()) frame->PostMessage(0xC37);
}

// Finds the first registered view of the group that holds a merch, and falls back to
// GetDefaultGroupMerch. *ppMerch is cleared before the other checks, so the caller reads null
// after a FALSE result. Groups outside 1 to 16 are refused, as is a missing center manager.
BOOL CMainFrame::GetGroupFirstMerch(int iGroupId, CMerch** ppMerch) {
  if (!ppMerch) return FALSE;
  *ppMerch = nullptr;
  CAbsCenterManager* c = GetCenterManager();
  if (iGroupId < 1 || iGroupId > 16 || !c) return FALSE;
  for (int i = 0; i < m_ioViews.GetSize(); ++i)
    if (m_ioViews[i]->GetGroupId() == iGroupId)
      if (CMerch* m = m_ioViews[i]->GetIoViewMerch()) {
        *ppMerch = m;
        return TRUE;
      }
  *ppMerch = GetDefaultGroupMerch();
  return *ppMerch ? TRUE : FALSE;
}

// Resolves the code and market to a merch first, so an unknown pair returns FALSE without opening
// a page.
BOOL CMainFrame::ShowMerchPage(int iCommandId, const CString& StrCode, int iMarketId) {
  CAbsCenterManager* c = GetCenterManager();
  CMerch* m = nullptr;
  if (!c || !c->GetMerchManager().FindMerch(StrCode, iMarketId, m) || !m) return FALSE;
  return ShowViewPage(iCommandId, m, TRUE);
}

// ---- relays to the active view ----

void CMainFrame::OnActiveViewCommand(UINT nCommandId) {
  CIoViewBase* active = GetActiveIoView();
  // With no active view the active pane stands in for its page, so the split and close commands
  // below still work on an empty pane. Without either, the command is dropped.
  CQintorView* page = active ? active->GetParentQintorView() : DYNAMIC_DOWNCAST(CQintorView, GetActiveQintorView());
  if (!page) return;
  const UINT id = nCommandId;
  // From here to the switch, ids are passed on unchanged for the view to carry out. The switch
  // holds those the frame carries out itself on the page, the tab manager or the view.
  if ((id >= 62000 && id <= 63000) || (id >= 35146 && id <= 35149)) {
    RelayCommand(active, id);
    return;
  }
  if (id == 46858 || (id >= 46012 && id <= 46019)) {
    RelayCommand(active, id);
    return;
  }
  // the starry view's commands (its menu is owned by the frame)
  if (id == 46020 || (id >= 33600 && id <= 33650)) {
    RelayCommand(active, id);
    return;
  }
  if (id == 46051 || id == 46052 || id == 46053 || id == 46895 || id == 46074 || id == 46075 ||
      (id >= 46796 && id <= 46800)) {
    RelayCommand(active, id);
    return;
  }
  if (id == 46054) {
    SwitchChartPage(active);
    return;
  }
  CIoViewManager* manager = active ? active->GetOwnerManager() : nullptr;
  switch (id) {
    case 34003:
      if (manager && manager->GetViewCount() > 0) {
        // Steps to the next tab and wraps round: with three tabs, tab 2 gives (2 + 1) % 3 = 0. The
        // count test above also keeps the remainder from dividing by zero.
        manager->SetCurTab((manager->GetCurTab() + 1) % manager->GetViewCount());
        manager->ShowCurrentTabView();
      }
      return;
    case 34004:
      // Does nothing while a key spirit dialog is already open, so repeating the command does not
      // start a second one.
      if (!m_pKeySpiritDlg) ShowKeySpirit(nullptr, GetKeySpiritTargetWnd(), 6);
      return;
    case 34005: SetF9MaxView(static_cast<CWnd*>(nullptr)); return;
    case 34006:
    case 34007:
      // The two ids share one call: 34006 passes true and 34007 passes false.
      if (active) active->ChangeFontSize(id == 34006);
      return;
    case 34008: page->SplitView(3, 0.5); return;
    case 34009: page->SplitView(4, 0.5); return;
    case 34010: page->SplitView(1, 0.5); return;
    case 34011: page->SplitView(2, 0.5); return;
    case 34012:
      if (CMPIChildFrame* f = page->GetChildFrame()) f->CloseSplitView(page);
      return;
    case 34013:
    case 34014: {
      if (!manager || !manager->m_hWnd) return;
      // the manager closes its current tab on 1600 (-4); closing all stops as
      // soon as a round closes nothing
      int before = manager->GetViewCount();
      // 34013 leaves after one round, while 34014 repeats. SendMessage returns once the tab has
      // been dealt with, so the count read next is current: three tabs go 2, 1, 0 and the loop
      // ends. If a round leaves the count at 2, after >= before stops it instead of looping
      // forever.
      do {
        manager->SendMessage(1600, static_cast<WPARAM>(-4), 0);
        const int after = manager->GetViewCount();
        if (id == 34013 || after >= before) break;
        before = after;
      } while (before > 0);
      // The pane is fetched again instead of reusing page, since closing tabs can change what is
      // active. A pane left without views is itself recorded as the last active one.
      if (auto* q = DYNAMIC_DOWNCAST(CQintorView, GetActiveQintorView()); q && q->GetManager().GetViewCount() == 0)
        SetLastActiveIoView(q);
      return;
    }
    case 34015:
      if (active) {
        if (IsChartView(active))
          active->OnEscapeKey(false);
        else
          active->DefaultEscapeAction();
      }
      return;
    case 46803:
      // the arbitrage views' content switch: K-line to trend, trend and report to K-line
      if (active && (IsKindOfName(active, "CIoViewKLineArbitrage") || IsKindOfName(active, "CIoViewTrendArbitrage") ||
                     IsKindOfName(active, "CIoViewReportArbitrage")))
        SwitchArbitrageView(CArbitrage(), active);
      return;
    case 34016:
      // Opens a page for the active view's merch, 33389 when IsHKMerch accepts it and 33351
      // otherwise. A view without a merch is ignored.
      if (active)
        if (CMerch* m = active->GetIoViewMerch())
          ShowMerchPage(CReportScheme::IsHKMerch(m) ? 33389 : 33351, m->m_StrMerchCode, m->m_iMarketId);
      return;
    case 32779:
    case 32780:
    // Posted to the frame itself, so it arrives as a new command message after this one has been
    // handled.
    case 35141: PostMessage(WM_COMMAND, id, 0); return;
    default: return;
  }
}

// Relays to the active view if it is of one of the listed report classes. The user-block manager
// is not a report itself, so its active sub view gets the command instead. Other views ignore it.
void CMainFrame::OnReportViewCommand(UINT nCommandId) {
  CIoViewBase* v = GetActiveIoView();
  if (!v) return;
  static const char* const kReports[] = {
      "CIoViewReport",    "CIoViewSort20", "CIoViewBlockReport",       "CIoViewReportArbitrage",
      "CIoViewPhaseSort", "CIoViewPrice",  "CIoViewMainWarrantsReport"};
  for (const char* k : kReports)
    if (IsKindOfName(v, k)) {
      RelayCommand(v, nCommandId);
      return;
    }
  // The test against v keeps the command from being posted back to the manager when it names
  // itself as its active sub view.
  if (IsKindOfName(v, "CIoViewUserBlockManager"))
    if (CWnd* report = v->GetActiveSubView(); report && report != v) RelayCommand(report, nCommandId);
}

void CMainFrame::OnChartViewCommand(UINT nCommandId) {
  CIoViewBase* v = GetActiveIoView();
  if (!v) return;
  // A detail view shares just part of the chart commands: 32800 reaches it, while 32806 is for
  // chart views alone.
  if (IsChartView(v) || (nCommandId >= 32790 && nCommandId <= 32805 && IsKindOfName(v, "CIoViewDetail")))
    RelayCommand(v, nCommandId);
}

void CMainFrame::OnDetailViewCommand(UINT nCommandId) {
  CIoViewBase* v = GetActiveIoView();
  if (v && IsKindOfName(v, "CIoViewDetail")) RelayCommand(v, nCommandId);
}

void CMainFrame::OnColorKLineCommand(UINT nCommandId) {
  CIoViewBase* v = GetActiveIoView();
  if (v && IsKLineView(v)) RelayCommand(v, nCommandId);
}

void CMainFrame::OnTimeSaleFilter() {
  CIoViewBase* v = GetActiveIoView();
  if (v && IsKindOfName(v, "CIoViewFenShiChaJia")) RelayCommand(v, 63070);
}

void CMainFrame::OnClosePage() {
  // MDIGetActive needs the frame's window, so it is not called before that window exists. An
  // active child that is not a CMPIChildFrame is left open without a message.
  CMDIChildWnd* child = m_hWnd ? MDIGetActive() : nullptr;
  if (!child) {
    LgMessageBox(u"当前无可关闭窗口", AppName(), MB_ICONEXCLAMATION);
    return;
  }
  if (DYNAMIC_DOWNCAST(CMPIChildFrame, child)) CloseActivePage();
}

// Splits the user menu ids by the view class that can take them. 63046 is handled by the frame and
// needs no active view. What falls through the ranges, such as 41001 to 46000, goes to the three
// classes named at the end.
void CMainFrame::OnUserMenuCommand(UINT nCommandId) {
  CIoViewBase* v = GetActiveIoView();
  if (nCommandId == 63046) {
    OnShowBrokerName();
    return;
  }
  if (nCommandId >= 63047 && nCommandId <= 63068) {
    if (v && IsKindOfName(v, "CIoViewSort20")) RelayCommand(v, nCommandId);
    return;
  }
  if (nCommandId >= 63085 && nCommandId <= 63091) {
    if (v && IsKLineView(v)) RelayCommand(v, nCommandId);
    return;
  }
  if (v && (IsKindOfName(v, "CIoViewSingleReportEx") || IsKindOfName(v, "CIoViewBigLucky") ||
            IsKindOfName(v, "CIoViewHKBuySellInfo")))
    RelayCommand(v, nCommandId);
}

// ---- dialog, web-address and bar commands ----

namespace {
// An address the shell may open: only http(s).
bool IsHttpAddress(const CString& StrUrl) {
  CString l = StrUrl;
  l.MakeLower();
  return l.Left(7) == u"http://" || l.Left(8) == u"https://";
}

CString InfoAddress(const char16_t* pszKey) {
  CString value;
  GetPrivateProfileStringQintor(u"info_address", pszKey, u"", value, GetInfoAddressFilePath());
  return value;
}
}  // namespace

void CMainFrame::LoadNewsUrl() {
  const CString url = InfoAddress(u"news_url");
  if (!url.IsEmpty() && IsHttpAddress(url))
    OpenInBrowser(url);
}

void CMainFrame::OpenBourseNotification(int iBigMarketId) {
  CString url = InfoAddress(u"bourse_notification_url");
  if (url.IsEmpty() || !IsHttpAddress(url)) return;
  // The market number becomes the whole query: command 33472 arrives here as 1 and adds
  // "?bigmarketid=1". The configured address must therefore not carry a query of its own.
  CString q;
  q.Format(u"?bigmarketid=%d", iBigMarketId);
  url += q;
  OpenInBrowser(url);
}

// Returns 0 when the right is missing, after HasFuncRight has had its chance to prompt. Without a
// bars port it returns 1 and toggles nothing.
int CMainFrame::ToggleDrawLineBar() {
  if (!HasFuncRight(u"HX", true)) return 0;
  return s_pBarsPort ? s_pBarsPort->ToggleDrawLineBar() : 1;
}

void CMainFrame::ToggleGroupLink() {
  CMPIChildFrame* f = GetActiveChildFrame();
  if (!f) return;
  // Kept so that the state can be compared after the call. An unchanged state is how this method
  // learns that the page refused the switch, as neither call's result is looked at.
  const bool was = f->GetLockGroupId();
  if (was)
    f->DisableGroupLink();
  else
    f->EnableGroupLink();
  // only a user page's link can be changed: a system page's views stay linked
  if (f->GetLockGroupId() == was)
    LgMessageBox(u"系统页面的视图总是联动, 不能解除; 在自定义页面中可以锁定或解除联动。", AfxGetAppName(),
                 MB_OK | MB_ICONINFORMATION);
}

void CMainFrame::ToggleStatusBar() {
  // FALSE asks for the change at once instead of a delayed layout. The window test covers a bar
  // that has not been created.
  if (CStatusBar& bar = GetStatusBar(); bar.m_hWnd) ShowControlBar(&bar, !bar.IsWindowVisible(), FALSE);
}

void CMainFrame::ToggleCommentBar() {
  if (m_wndCommentBar.m_hWnd) ShowControlBar(&m_wndCommentBar, !m_wndCommentBar.IsWindowVisible(), FALSE);
}

// Refills the pool with 500 numbers and sets the index to 0, the position of the number last
// handed out. srand reseeds the runtime's generator, so other users of rand are affected as well.
void CMainFrame::FillViewNumberPool() {
  srand(static_cast<unsigned>(time(nullptr)));
  m_viewNumberPool.resize(500);
  for (int& v : m_viewNumberPool) v = rand();
  m_iViewNumberIndex = 0;
}

// The index names the last number given, so it is raised before reading. Entry 499 is the last;
// the next call refills and returns entry 0, and the one after that returns entry 1. An empty pool
// fails the second test and is filled on first use.
int CMainFrame::TakeViewNumber() {
  const int n = static_cast<int>(m_viewNumberPool.size());
  if (m_iViewNumberIndex < 499 && m_iViewNumberIndex < n - 1) return m_viewNumberPool[++m_iViewNumberIndex];
  FillViewNumberPool();
  return m_viewNumberPool[0];
}

void CMainFrame::GetBlockMenuInfos(CArray<T_BlockMenuInfo>& aOut) {
  aOut.RemoveAll();
  aOut.Copy(m_blockMenuInfos);
}

void CMainFrame::SetBlockMenuInfos(const CArray<T_BlockMenuInfo>& aInfos) {
  m_blockMenuInfos.RemoveAll();
  m_blockMenuInfos.Copy(aInfos);
}

// ---- feature rights ----

bool CMainFrame::HasFuncRight(const CString& StrCode, bool bPrompt) {
  // A null at one link carries through to the ones after it. The gate and the table are then
  // tested separately, because a missing gate means true and a missing table means false.
  CQintorDoc* doc = GetDocument();
  CSignonGateHelper* helper = doc ? doc->m_pSignonHelper : nullptr;
  auth::iSignonGate* gate = helper ? helper->GetInterface() : nullptr;
  auth::iServiceDispose* store = gate ? gate->GetServiceDispose() : nullptr;
  auth::IRightsTable* table = store ? store->GetRightsTable() : nullptr;
  // without a sign-on client the session is the offline one, which no server
  // grants rights to: its features stay open. A signed-on session whose
  // rights table is missing holds no right.
  if (!gate) return true;
  if (!table) return false;
  const std::u16string code(StrCode.GetString());
  const bool held = table->IsCodeRightAllowed(code);
  // The prompt depends on the state the table reports for this code. The two early returns above
  // show nothing, even when bPrompt is set.
  if (!held && bPrompt) PromptMissingRight(table->GetCodeRightState(code));
  return held;
}

// Limits guests alone: a formula that belongs to one of the two named groups is refused. Other
// logins, formulas the library does not know and a missing library all pass.
bool CMainFrame::CheckIndexRight(const CString& StrName, bool bPrompt) {
  bool ok = true;
  if (CFormulaLib* lib = CFormulaLib::instance(); lib && IsGuestLogin()) {
    CString t1, t2;
    if (lib->GetFomular(StrName, t1, t2) != nullptr) {
      // Both sides go through LgConvertTS, so the group names are compared in the same converted
      // form.
      const CString group = LgConvertTS(t2);
      if (group == LgConvertTS(u"Vanto特色型") || group == LgConvertTS(u"特色型")) ok = false;
    }
  }
  if (!ok && bPrompt) LgMessageBox(u"当前指标无权限", u"指标", 0);
  return ok;
}

bool CMainFrame::HasMenuItemRight(int iCommandId) {
  // Ids outside 2300 to 2549 carry no right here and pass. Within the range, an id without a menu
  // item or an item without a right code passes too.
  if (iCommandId < 2300 || iCommandId > 2549) return true;
  // The menu items are built on demand, as this check can come before the caption menus have been
  // used. Without them GetMenuItem would have no built items to search.
  if (m_mapMenuGroups.empty()) BuildCaptionMenus();
  T_MenuItem item;
  if (!GetMenuItem(iCommandId, item) || item.m_StrRightCode.IsEmpty()) return true;
  return HasFuncRight(item.m_StrRightCode, true);
}

void CMainFrame::PromptMissingRight(int iState) {
  // State 1 leads to the subscription page and state 2 to the registration page. Other states open
  // nothing, so the caller's feature simply does not start.
  if (iState == 1)
    ShowSubscribePage();
  else if (iState == 2)
    ShowRegisterPage();
}

void CMainFrame::ShowNetFlow() {
  // A live window is reused. Otherwise the frame's pointer is set once Create has succeeded, so
  // the ShowWindow at the end acts on a window that was created.
  if (!IsLive(m_pNetFlowDlg)) {
    auto* dlg = new CDlgNetFlow(this);
    dlg->m_ppSlot = &m_pNetFlowDlg;
    // a failed creation has destroyed (and so deleted) the window object
    if (!dlg->Create(this)) {
      m_pNetFlowDlg = nullptr;
      return;
    }
    m_pNetFlowDlg = dlg;
  }
  m_pNetFlowDlg->ShowWindow(SW_SHOW);
}

// ---- frame services ----

CWnd* CMainFrame::GetDetailInfoDlg() {
  // Makes the dialog on first use and again after its window has gone. The frame owns the C++
  // object, so the old one is deleted before the pointer is replaced. Without a maker hook the
  // stored pointer is returned as it stands, and it may be null.
  if (!IsLive(m_pDetailInfoDlg))
    if (auto make = GetMonitorHooks().pfnMakeDetailInfo) {
      delete m_pDetailInfoDlg;
      m_pDetailInfoDlg = make(this);
    }
  return m_pDetailInfoDlg;
}
CWnd* CMainFrame::GetImmediateMonitoringDlg() { return m_pImmediateMonitoringDlg; }

void CMainFrame::ShowImmediateMonitoring() {
  if (!IsLive(m_pImmediateMonitoringDlg))
    if (auto make = GetMonitorHooks().pfnMakeImmediateMonitoring) {
      delete m_pImmediateMonitoringDlg;
      m_pImmediateMonitoringDlg = make(this);
    }
  CWnd* w = GetImmediateMonitoringDlg();
  // 900 x 450 whatever the frame, moved nearer the top left on a small one
  CRect rc(100, 300, 1000, 750);
  CRect frame;
  GetWindowRect(&frame);
  // Top and bottom change together, as left and right do below, which keeps the size: 650 - 200 is
  // 450 and 1100 - 200 is 900.
  if (frame.Height() < 800) rc.top = 200, rc.bottom = 650;
  if (frame.Width() < 1400) rc.left = 200, rc.right = 1100;
  if (IsLive(w)) {
    w->MoveWindow(&rc);
    w->ShowWindow(SW_SHOW);
    w->CenterWindow(this);
    // its own template holds no control for the focus to go to: the window takes the keys itself, or they
    // went nowhere until a click (Escape hid nothing)
    const HWND focus = ::GetFocus();
    // Focus already on the window or inside it is left alone, so showing it again does not take
    // the focus from one of its children.
    if (focus != w->m_hWnd && !::IsChild(w->m_hWnd, focus)) w->SetFocus();
  }
}

CIoViewBase* CMainFrame::FindQuoteReportContainer(CMPIChildFrame* pFrame) {
  for (int i = 0; i < m_ioViews.GetSize(); ++i) {
    CIoViewBase* v = m_ioViews[i];
    // The class alone is not enough, as other containers share it; the relative id picks out the
    // quote report's. A null pFrame accepts the first match in any page.
    if (!IsKindOfName(v, "CIoViewContainer") || v->GetRelativeId() != u"QuoteReportContainerId") continue;
    if (!pFrame || v->GetParentChildFrame() == pFrame) return v;
  }
  return nullptr;
}

bool CMainFrame::IsActiveFrameGroupLocked() {
  CMPIChildFrame* f = GetActiveChildFrame();
  return f && f->GetLockGroupId();
}

// ---- the hot-key table's interface ----

// ShowTimeSaleView, ShowIoViewForCurrentMerch and ShowMerchByCode: MainFramePagesMerch.cpp;
// OpenMarketReport and OpenBlockReport: MainFrameReports.cpp

// SwitchChartPage: MainFrmPages.cpp
void CMainFrame::SwitchKLinePeriod(int iCommand) {
  // the K-line view of the active page, else the one of the K-line page
  CIoViewBase* view = FindIoViewByCmd(33352, nullptr, false, false, -1);
  // When the K-line page has to be opened, the second search is tied to that page. If no live view
  // comes out of either search, the command ends without effect.
  if (!view)
    if (CMPIChildFrame* page = OpenSysPageByCmd(33352, TRUE, 1)) view = FindIoViewByCmd(33352, page, false, false, -1);
  if (!IsLive(view)) return;
  // -1 steps the period directly, while another value is posted to the view as a command and so
  // waits in the queue behind the activation below.
  if (iCommand == -1)
    view->CyclePeriod();
  else
    view->PostMessage(WM_COMMAND, static_cast<WPARAM>(iCommand), 0);
  view->ActivateIoView(CString());
}
// With a bars port the name, parameter and both options are passed on. The fallback opens the page
// by name alone, and the last argument is unused on both paths.
BOOL CMainFrame::OpenPgfPageByName(const CString& StrName, const CString& StrParam, int iReopen, int iExtra, int) {
  if (s_pBarsPort) return s_pBarsPort->OpenPageByName(StrName, StrParam, iReopen, iExtra) != 0;
  return OpenPage(StrName) != nullptr;
}

// ---- the page side's hooks (their owners override or replace them) ----

CIoViewBase* CMainFrame::OpenViewPage(int iCommandId, CMerch* pMerch, bool bActivate) {
  // the command's system page when it has one, with the merch
  if (CMPIChildFrame* page = ShowSysViewPage(iCommandId, pMerch, bActivate ? TRUE : FALSE))
    if (CIoViewBase* v = FindIoViewByCmd(iCommandId, page, false, false, -1)) return v;
  // Reached when there is no system page, or when the page opened but holds no view for the
  // command. CreateIoView takes no merch, so it is handed over afterwards, and a null one leaves
  // the new view as it was made.
  CIoViewBase* v = CreateIoView(iCommandId, bActivate, nullptr);
  if (v && pMerch) v->OnVDataMerchChanged(pMerch->m_iMarketId, pMerch->m_StrMerchCode, pMerch);
  return v;
}

// Unlike OpenViewPage, an opened system page is enough for success, without looking for the view
// on it. The caller learns whether something was shown but does not get the view.
BOOL CMainFrame::ShowViewPage(int iCommandId, CMerch* pMerch, BOOL bActivate) {
  // the view's system page when it has one, else the view in the active page
  if (ShowSysViewPage(iCommandId, pMerch, bActivate)) return TRUE;
  CIoViewBase* v = CreateIoView(iCommandId, bActivate != FALSE, nullptr);
  if (v && pMerch) v->OnVDataMerchChanged(pMerch->m_iMarketId, pMerch->m_StrMerchCode, pMerch);
  return v != nullptr;
}

void CMainFrame::CloseActivePage() { CloseActivePageBack(); }

// 34501 is the id the table maps to OnClosePage. Posting it lets the caller return before the page
// closes, which matters when a view on that page makes the call.
void CMainFrame::PostBackCommand() { PostMessage(WM_COMMAND, 34501, 0); }

bool CMainFrame::IsResidentPageFrame(CWnd* pChildFrame) { return IsResidentPage(pChildFrame); }

// The table passes 1 for command 46009 and 0 for 46033. Nothing opens without the hook.
void CMainFrame::ShowNotePadDlg(int iNoteType) {
  if (auto show = GetWebHooks().pfnShowNotePad) show(iNoteType, nullptr, nullptr);
}
