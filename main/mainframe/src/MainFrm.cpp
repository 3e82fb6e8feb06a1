#include "MainFrm.h"

#include <cstdlib>
#include <ctime>
#include <string_view>
#include <vector>

#include "AbsCenterManager.h"
#include "WebHooks.h"
#include "MonitorHooks.h"
#include "DlgKlineFiles.h"
#include "ExcelSyncHooks.h"
#include "GdiPlus.h"
#include "IoViewBase.h"
#include "IoViewManager.h"
#include "Language.h"
#include "MPIChildFrame.h"
#include "MainFrameFactory.h"
#include "MainFrameLoginLink.h"
#include "PathFactory.h"
#include "PgfManager.h"
#include "Profile.h"
#include "QintorApp.h"
#include "QintorDoc.h"
#include "QintorView.h"
#include "RecorderNames.h"
#include "SkinManager.h"
#include "SysConfig.h"
#include "TabSplitWnd.h"
#include "MainFrmTimerIds.h"

IMPLEMENT_DYNAMIC(CMainFrame, CNewMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CNewMDIFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_WINDOWPOSCHANGED()
ON_UPDATE_COMMAND_UI_RANGE(35107, 35140, OnUpdateIndexMenu)
END_MESSAGE_MAP()

namespace {
// The application creates this frame instead of its minimal one.
CFrameWnd* MakeMainFrame() { return new CMainFrame(); }
const bool g_bFactory = (SetMainFrameFactory(&MakeMainFrame), true);
CMainFrame::StatusBarMaker& StatusBarMakerSlot() {
  static CMainFrame::StatusBarMaker maker;
  return maker;
}

constexpr UINT kStatusBarId = 59393;
constexpr UINT kReBarId = 59396;
constexpr UINT kTopToolBarId = 4660;
}  // namespace

CMainFrame::CMainFrame() {
  CTabSplitWnd::BindMainFram(this);
  s_pMainFrame = this;
  SetAbsMainFrame(this);
  m_pKeySpiritTarget = this;
  m_nKeySpiritKind = 6;
  FillViewNumberPool();
  m_bApplyPlacement = 1;
  LoadMainMenuImages();
  // the first log-in switches starting with the system on; later ones read the entry back
  if (CSysConfig* config = CSysConfig::Instance(); config && config->m_bStartWithSystem != 0)
    SetAutoStart(true);
  else
    CheckAutoStart();
  if (GetDocument()) {
    m_hWorkerThread = nullptr;
    m_bStopWorker = 0;
    m_hotKeys.RemoveAll();
  }
  m_strClock = MarketClockText(nullptr);
}

CString CMainFrame::MarketClockText(CAbsCenterManager* pCenter) {
  // the server time carries the exchange's fields (zone +8) as GMT; offline the machine's clock moved there
  const CGmtTime t = pCenter ? pCenter->GetServerTime() : CGmtTime(static_cast<int64_t>(time(nullptr)) + 8 * 3600);
  CString text;
  text.Format(u"%02d:%02d:%02d", t.GetHour(), t.GetMinute(), t.GetSecond());
  return text;
}

void CMainFrame::SetStatusBarMaker(StatusBarMaker maker) { StatusBarMakerSlot() = std::move(maker); }

CMainFrame::~CMainFrame() {
  EndSessionWork();
  for (Gdiplus::Image* p : m_menuImages) delete p;
  m_menuImages.clear();
  delete m_pUserPhoto;
  m_pUserPhoto = nullptr;
  CloseKeySpirit();
  CloseOldKeySpirit();
  for (CWnd** pp : {&m_pBuySellBrokerDlg, &m_pDetailInfoDlg, &m_pImmediateMonitoringDlg}) {
    if (*pp && ::IsWindow((*pp)->m_hWnd)) (*pp)->DestroyWindow();
    delete *pp;
    *pp = nullptr;
  }
  for (CWnd* w : m_ownedWindows) {
    if (w && ::IsWindow(w->m_hWnd)) w->DestroyWindow();
    delete w;
  }
  m_ownedWindows.clear();
  COptimizeServer::Instance()->RemoveNotify(this);
  if (CViewFrameHost::Get() == this) CViewFrameHost::Set(nullptr);
  // the page manager outlives the frame: it builds no frame and marks no tab through it now
  if (CPgfManager* m = CPgfManager::Instance()) {
    m->SetFrameFactory(nullptr);
    m->SetPageTabHook(nullptr);
  }
  if (GetAbsMainFrame() == this) SetAbsMainFrame(nullptr);
  CTabSplitWnd::BindMainFram(nullptr);
  if (s_pMainFrame == this) s_pMainFrame = nullptr;
  // the frame shuts down the application's GDI+
  if (CQintorApp* app = GetQintorApp(); app && app->m_gdiplusToken) {
    Gdiplus::GdiplusShutdown(app->m_gdiplusToken);
    app->m_gdiplusToken = 0;
  }
}

CQintorDoc* CMainFrame::GetDocument() const { return GetAppDocument(); }

CAbsCenterManager* CMainFrame::GetCenterManager() const {
  CQintorDoc* doc = GetDocument();
  return doc ? doc->m_pAbsCenterManager : nullptr;
}

bool CMainFrame::IsGuestLogin() {
  CAbsCenterManager* c = GetCenterManager();
  return c && c->IsGuestLogin();
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (CWinApp* app = AfxGetApp(); app && app->m_pszAppName) m_strTitle = app->m_pszAppName;
  cs.style &= 0xFF777FFF;  // no WS_BORDER, WS_SYSMENU, FWS_ADDTOTITLE
  return CNewMDIFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CNewFrame<CMDIFrameWnd>::OnCreate(lpCreateStruct) == -1) return -1;
  if (m_menuMain.LoadMenu(128)) {
    ::SetMenu(m_hWnd, m_menuMain.m_hMenu);
    m_hMenuDefault = m_menuMain.m_hMenu;
  }
  if (!m_wndMDIClient.SubclassWindow(m_hWndMDIClient)) return -1;
  if (!m_wndReBar.Create(this, RBS_BANDBORDERS, 0x56002800, kReBarId)) return -1;
  // the data centre of the document must be there
  if (GetCenterManager() == nullptr) return -1;
  if (!CreateBars()) return -1;
  BuildAnalysisMenus();
  CreateContainerBar();
  CSysConfig* config = CSysConfig::Instance();
  if (config && config->m_bMember == 0) ToggleCommentBar();
  // the engines' trace lines go to this window
  CString hwnd;
  hwnd.Format(u"%d", static_cast<int>(reinterpret_cast<intptr_t>(m_hWnd)));
  WritePrivateProfileStringW(u"TRACE2", u"HWND", hwnd.GetString(), u"./trace.ini");
  CViewFrameHost::Set(this);
  m_pLoginLink = std::make_unique<CMainFrameLoginLink>(*this);
  SetLoginFrameLink(m_pLoginLink.get());
  // the language commands 2520.. come from the language list
  CLanguage::GetInistance().List(nullptr);
  // the clock reads the data centre's time from the first picture on, not the machine's until the first tick
  OnTimerTick(kClockTimer);
  SetTimer(kClockTimer, 1000, nullptr);
  StartWindowTreeDump();
  return 0;
}

bool CMainFrame::CreateBars() {
  // the status bar: no size grip while the frame has no thick frame
  const LONG style = GetStyle();
  ModifyStyle(WS_THICKFRAME, 0);
  static const UINT kIndicators[] = {0, 59137, 59138, 59139};
  if (StatusBarMakerSlot()) m_pStatusPort.reset(StatusBarMakerSlot()(this, kStatusBarId));
  bool ok = m_pStatusPort != nullptr;
  if (!ok) ok = m_wndStatusBar.Create(this, 0x50008200, kStatusBarId) && m_wndStatusBar.SetIndicators(kIndicators, 4);
  if (style & WS_THICKFRAME) ModifyStyle(0, WS_THICKFRAME);
  if (!ok) return false;
  if (m_wndStatusBar.m_hWnd) m_wndStatusBar.SetPaneText(0, u"就绪");
  if (m_wndCommentBar.Create(this, 0x50008200, kStatusBarId)) {
    static const UINT kOne[] = {0};
    m_wndCommentBar.SetIndicators(kOne, 1);
    ShowControlBar(&m_wndCommentBar, FALSE, FALSE);
  }
  // the bar library's main tool bar in the rebar, with its caption, left and shortcut bars
  if (s_pBarsPort && !s_pBarsPort->CreateBars(*this, m_wndReBar)) return false;
  // the top tool bar in the rebar's only band (hidden behind the bar library's)
  if (m_wndTopToolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_LIST, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS,
                               CRect(0, 0, 0, 0), kTopToolBarId)) {
    struct Button {
      UINT id;
      const char16_t* text;
    };
    static const Button kButtons[] = {{57648, u"新窗口"}, {33351, u"分时"}, {33352, u"K线"},  {33358, u"报价"},
                                      {46002, u"下载"},   {32921, u"公式"}, {33469, u"升级"}, {34005, u"全屏"}};
    UINT ids[std::size(kButtons)];
    for (size_t i = 0; i < std::size(kButtons); ++i) ids[i] = kButtons[i].id;
    m_wndTopToolBar.SetButtons(ids, static_cast<int>(std::size(kButtons)));
    for (size_t i = 0; i < std::size(kButtons); ++i)
      m_wndTopToolBar.SetButtonText(static_cast<int>(i), kButtons[i].text);
    m_wndReBar.AddBar(&m_wndTopToolBar, 0, 0x000000FF, nullptr, RBBS_NOGRIPPER);
    // the tool bar covers its whole band: no header strip where the band's own colour would show
    REBARBANDINFO header{};
    header.cbSize = sizeof header;
    header.fMask = RBBIM_HEADERSIZE;
    header.cxHeader = 0;
    const UINT band = m_wndReBar.GetReBarCtrl().GetBandCount() - 1;
    m_wndReBar.GetReBarCtrl().SetBandInfo(band, &header);
    m_wndReBar.SetBarStyle(m_wndReBar.GetBarStyle() & ~CBRS_BORDER_TOP);
    if (s_pBarsPort) m_wndReBar.GetReBarCtrl().ShowBand(band, FALSE);
  }
  RecalcLayout();
  return true;
}

void CMainFrame::OnClose() {
  // a box still open over the frame (a page's warning) ends first: the code that
  // showed it goes on with its windows whole, and the close comes again after it
  if (EndModalBoxes()) {
    PostMessage(WM_CLOSE);
    return;
  }
  if (!m_bClosing) m_bClosing = true;
  ConfirmAndClose();
}

bool CMainFrame::EndModalBoxes() {
  if (!m_hWnd || ::IsWindowEnabled(m_hWnd)) return false;
  struct Search {
    HWND frame;
    std::vector<HWND> boxes;
  } search{m_hWnd, {}};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND h, LPARAM l) -> BOOL {
        auto* s = reinterpret_cast<Search*>(l);
        char16_t cls[16] = {};
        if (!::IsWindowVisible(h) || !::IsWindowEnabled(h) || ::GetClassNameW(h, cls, 16) <= 0 ||
            std::u16string_view(cls) != u"#32770")
          return TRUE;
        // owned by the frame, or by a dialog that it owns (a box over a dialog)
        for (HWND o = ::GetWindow(h, GW_OWNER); o; o = ::GetWindow(o, GW_OWNER))
          if (o == s->frame) {
            s->boxes.push_back(h);
            break;
          }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  for (HWND h : search.boxes) ::EndDialog(h, IDCANCEL);
  return !search.boxes.empty();
}

void CMainFrame::ConfirmAndClose() {
  if (!ConfirmExit()) {
    m_bClosing = false;
    return;
  }
  PrepareExit();
  KillTimer(kClockTimer);
  CNewMDIFrameWnd::OnClose();
}

void CMainFrame::OnDestroy() {
  // the frame's window goes: nothing of the data centre may post to it now
  if (CAbsCenterManager* c = GetCenterManager(); c && c->GetMainWnd() == m_hWnd) c->SetMainWnd(nullptr);
  if (CViewFrameHost::Get() == this) CViewFrameHost::Set(nullptr);
  // the saved-charts window goes while it can still tell the frame
  if (m_pKLineFilesDlg && m_pKLineFilesDlg->GetSafeHwnd()) m_pKLineFilesDlg->DestroyWindow();
  if (m_pLoginLink && GetLoginFrameLink() == m_pLoginLink.get()) SetLoginFrameLink(nullptr);
  EndSessionWork();
  // the calculators stop before the data centre can go
  if (auto stop = GetMonitorHooks().pfnStop) stop();
  DestroyTradePanels();
  if (s_pBarsPort) s_pBarsPort->DestroyBars(*this);
  if (m_pRecorder && GetRecorderHooks().pfnDestroy) GetRecorderHooks().pfnDestroy(m_pRecorder);
  if (auto shutdown = GetExcelSyncHooks().pfnShutdown) shutdown();
  m_pRecorder = nullptr;
  // the alarm centre follows the data centre: it goes with the session
  if (CQintorDoc* doc = GetDocument()) doc->ReleaseAlarmCenter();
  CNewMDIFrameWnd::OnDestroy();
}

BOOL CMainFrame::OnEraseBkgnd(CDC*) { return TRUE; }

void CMainFrame::OnTimer(UINT_PTR nIDEvent) { OnTimerTick(nIDEvent); }

void CMainFrame::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
  CNewMDIFrameWnd::OnWindowPosChanged(lpwndpos);
  if (auto moved = GetWebHooks().pfnFrameMoved) moved();
}

void CMainFrame::RecalcLayout(BOOL bNotify) { CNewMDIFrameWnd::RecalcLayout(bNotify); }

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (HandleFrameChrome(message, wParam, lParam, result)) return result;
  if (HandleFaceMessage(message, wParam, lParam, result)) return result;
  if (HandlePrivateMessage(message, wParam, lParam, result)) return result;
  return CNewMDIFrameWnd::WindowProc(message, wParam, lParam);
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) <= 1 && HandleCaptionCommand(id)) return TRUE;
  // a command comes from a menu or an accelerator (no control) or from a tool-bar button
  const bool fromToolBar =
      lParam && DYNAMIC_DOWNCAST(CToolBar, CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam))) != nullptr;
  if (HIWORD(wParam) <= 1 && fromToolBar && OnToolBarViewCommand(id)) return TRUE;
  if (HIWORD(wParam) <= 1 && (lParam == 0 || fromToolBar) && RouteCommand(id)) return TRUE;
  return CNewMDIFrameWnd::OnCommand(wParam, lParam);
}

bool CMainFrame::OnToolBarViewCommand(UINT nId) {
  if (nId < 33351 || nId > 33430) return false;
  // a view button opens the view's page with the active view's merch
  if (IsViewTypeBuilt(static_cast<int>(nId))) ShowViewPage(static_cast<int>(nId), nullptr, TRUE);
  return true;
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra && !pHandlerInfo) {
    bool check = false;
    int rule = MenuCommandEnableRule(nID, check);
    if (rule < 0) rule = CommandEnableRule(nID, check);
    if (rule >= 0) {
      auto* ui = static_cast<CCmdUI*>(pExtra);
      ui->Enable(rule != 0);
      if (rule != 2) ui->SetCheck(check ? 1 : 0);
      return TRUE;
    }
  }
  return CNewMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMainFrame::StopWorkerThread() {
  m_bStopWorker = 1;
  if (m_hWorkerThread) {
    WaitForSingleObject(m_hWorkerThread, INFINITE);
    CloseHandle(m_hWorkerThread);
    m_hWorkerThread = nullptr;
  }
}

void CMainFrame::ConnectServers() {
  CAbsCenterManager* c = GetCenterManager();
  if (!c) return;
  m_connectFlags = (m_connectFlags & ~1u) | 1u;
  c->Connect(nullptr, this);
  // the user's own command: the status bar says what it did (the signal icon alone is easily missed)
  if (m_pStatusPort) m_pStatusPort->ShowNotice(LgConvertTS(u"正在连接行情主站..."));
}

void CMainFrame::DisconnectServers() {
  CAbsCenterManager* c = GetCenterManager();
  if (!c) return;
  m_connectFlags &= ~1u;
  c->Disconnect();
  if (m_pStatusPort) m_pStatusPort->ShowNotice(LgConvertTS(u"已断开行情主站, 行情不再更新"));
}

void CMainFrame::RequestActiveFrameViews() {
  CMPIChildFrame* frame = GetActiveChildFrame();
  if (!frame) return;
  int asked = 0;
  for (int i = 0; i < m_ioViews.GetSize(); ++i) {
    CIoViewBase* v = m_ioViews[i];
    if (v && ::IsWindow(v->m_hWnd) && v->GetParentChildFrame() == frame && v->IsReadyForRequest()) {
      v->RequestViewData();
      ++asked;
    }
  }
  // the answers change little on a quiet market: the status bar says the page asked
  if (m_pStatusPort && asked > 0) m_pStatusPort->ShowNotice(LgConvertTS(u"正在刷新本页数据..."));
}

CMPIChildFrame* CMainFrame::GetActiveChildFrame() {
  if (!m_hWnd) return nullptr;
  CMDIChildWnd* child = MDIGetActive();
  return child ? DYNAMIC_DOWNCAST(CMPIChildFrame, child) : nullptr;
}

void CMainFrame::LoadMainMenuImages() {
  for (Gdiplus::Image* p : m_menuImages) delete p;
  m_menuImages.clear();
  static const int kMain[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  static const int kSub[] = {14, 13, 14, 13, 15, 16, 14, 13, 13};
  auto load = [&](int index, const char16_t* section) {
    CString path;
    CSkinManager::Ins().GetImagePath(static_cast<E_SkinImgPath>(index), path, section);
    m_menuImages.push_back(path.IsEmpty() ? nullptr : Gdiplus::Image::FromFile(path.GetString(), FALSE));
  };
  for (int i : kMain) load(i, u"MainMenu");
  for (int i : kSub) load(i, u"MainMenu//SubMenu");
}

int CMainFrame::GetMenuImageCount() const { return static_cast<int>(m_menuImages.size()); }
