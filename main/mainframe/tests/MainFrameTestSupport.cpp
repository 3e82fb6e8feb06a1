/*
 * Builds the world a main-frame test runs in and takes it down again, and looks inside menus that
 * run their own modal loop. SetUp makes everything but the frame, so CreateFrame or
 * CreateLoggedInFrame has to come before OpenPage, whose page then gives the pane that AddView and
 * SplitPane work on. The two menu probes reach their callbacks through file-level pointers to
 * objects on the stack, which are set only while a probe runs. TearDown goes from the frame back
 * to the data centre, because the outer objects hold plain pointers to the inner ones.
 */
#include "MainFrameTestSupport.h"

#include <filesystem>

#include "Arbitrage.h"
#include "Clock.h"
#include "IoViewObject.h"
#include "MainFrameFactory.h"
#include "MessageBoxFront.h"
#include "PgfManager.h"
#include "SkinManager.h"
#include "QuoteServer.h"
#include "TabSplitWnd.h"
#include "ViewFrameHost.h"
#include "UiPump.h"

namespace mftest {

IMPLEMENT_DYNCREATE(CTestView, CIoViewBase)
IMPLEMENT_DYNCREATE(CIoViewChart, CTestView)
IMPLEMENT_DYNCREATE(CIoViewTrend, CIoViewChart)
IMPLEMENT_DYNCREATE(CIoViewKLine, CIoViewChart)
IMPLEMENT_DYNCREATE(CIoViewReport, CTestView)
IMPLEMENT_DYNCREATE(CIoViewDetail, CTestView)

namespace {
// The page template creates its documents through a runtime class, so even an empty document needs
// a dynamic-creation class of its own.
class CPageDoc : public CDocument {
  DECLARE_DYNCREATE(CPageDoc)
};
IMPLEMENT_DYNCREATE(CPageDoc, CDocument)

const T_IoViewObject kTypes[] = {
    T_IoViewObject(33351, 0, 0, u"分时走势", u"分時走勢", u"分时走势", u"分", u"", u"IoViewTrend", 1,
                   RUNTIME_CLASS(CIoViewTrend), 0, -1),
    T_IoViewObject(33352, 0, 0, u"Ｋ线分析", u"Ｋ線分析", u"Ｋ线分析", u"K", u"", u"IoViewKLine", 1,
                   RUNTIME_CLASS(CIoViewKLine), 0, -1),
    T_IoViewObject(33357, 0, 0, u"财富追踪", u"財富追蹤", u"财富追踪", u"财", u"", u"IoViewDetail", 4,
                   RUNTIME_CLASS(CIoViewDetail), 0, -1),
    T_IoViewObject(33358, 0, 1, u"报价列表", u"報價列表", u"报价列表", u"报", u"", u"IoViewReport", 2,
                   RUNTIME_CLASS(CIoViewReport), 1, -1),
};

// Answers OK at once, so a message box cannot stop a test that has nobody to press the button.
int SilentBox(const CString&, const CString&, UINT, int) { return IDOK; }
}  // namespace

void Pump(int rounds) { qtest::PumpMessages(rounds); }

namespace {
// What the hook needs, kept together because a hook procedure gets no context argument of its own.
struct T_OpenMenu {
  HMENU menu = nullptr;
  HHOOK hook = nullptr;
  std::map<UINT, UINT> states;
  bool read = false;
};
T_OpenMenu* g_pOpenMenu = nullptr;

// The first time the menu loop offers a message, the open menu's states are read.
LRESULT CALLBACK ReadingFilter(int code, WPARAM w, LPARAM l) {
  T_OpenMenu* open = g_pOpenMenu;
  // The hook can be called again before the menu loop has really ended; the read flag keeps the
  // reading and EndMenu to one time.
  if (open && code == MSGF_MENU && !open->read) {
    open->read = true;
    for (int i = 0; i < ::GetMenuItemCount(open->menu); ++i) {
      const UINT id = ::GetMenuItemID(open->menu, i);
      // Separators answer id 0 and items with a submenu answer -1; neither is a command, so
      // neither gets an entry.
      if (id != 0 && id != static_cast<UINT>(-1)) open->states[id] = ::GetMenuState(open->menu, i, MF_BYPOSITION);
    }
    ::EndMenu();
  }
  return ::CallNextHookEx(open ? open->hook : nullptr, code, w, l);
}
}  // namespace

std::map<UINT, UINT> ItemStatesWhileOpen(CWnd* pOwner, HMENU hPopup) {
  T_OpenMenu open;
  open.menu = hPopup;
  g_pOpenMenu = &open;
  // The hook covers this thread only and must be in place before TrackPopupMenu, which returns
  // only once the filter has ended the menu. TPM_RETURNCMD makes a choice the return value instead
  // of a command sent to the owner.
  open.hook = ::SetWindowsHookExW(WH_MSGFILTER, &ReadingFilter, nullptr, ::GetCurrentThreadId());
  CRect rc;
  pOwner->GetWindowRect(&rc);
  ::TrackPopupMenu(hPopup, TPM_RETURNCMD, rc.left + 40, rc.top + 40, 0, pOwner->m_hWnd, nullptr);
  ::UnhookWindowsHookEx(open.hook);
  g_pOpenMenu = nullptr;
  return open.states;
}

namespace {

struct T_MenusShown {
  WNDPROC old = nullptr;
  std::vector<UINT> ids;
};
T_MenusShown* g_pMenusShown = nullptr;

// Stands in for the window's procedure while MenuIdsShown runs. The ids are taken before the old
// procedure sees WM_INITMENUPOPUP, so they are those from before the owner's own handling.
// Separators (0) and submenu items (-1) are recorded too, unlike in ItemStatesWhileOpen.
LRESULT CALLBACK WatchMenus(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_INITMENUPOPUP) {
    HMENU menu = reinterpret_cast<HMENU>(w);
    for (int i = 0; i < GetMenuItemCount(menu); ++i) g_pMenusShown->ids.push_back(GetMenuItemID(menu, i));
  }
  // The owner gets this message when the menu loop runs out of messages, which means the menu is
  // up and its ids are already recorded.
  if (m == WM_ENTERIDLE && w == MSGF_MENU) {
    EndMenu();
    return 0;
  }
  return CallWindowProcW(g_pMenusShown->old, h, m, w, l);
}

}  // namespace

std::vector<UINT> MenuIdsShown(CWnd* pWnd, const std::function<void()>& Act) {
  T_MenusShown shown;
  g_pMenusShown = &shown;
  shown.old = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(pWnd->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchMenus)));
  // Act has to bring the menu up before it returns: a menu that is only posted would open after
  // the old procedure is back and go unrecorded.
  Act();
  SetWindowLongPtrW(pWnd->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(shown.old));
  g_pMenusShown = nullptr;
  return shown.ids;
}

void MainFrameTest::SetUp() {
  TempInstallTest::SetUp();
  std::filesystem::create_directories(InstallDir() / "config");
  qtclock::Reset();
  // a container bar of an earlier test zeroes the bars' border sizes for the process
  afxData = AUX_DATA{};
  // the page manager knows the pages of the installation folder, which is new for every test
  CPgfManager::DestroyInstance();
  SetMessageBoxFront(SilentBox);
  m_pHarness = std::make_unique<calchubtest::CCalchubHarness>();
  m_pApp = std::make_unique<CQintorApp>();
  m_pApp->m_pszAppName = u"看盘测试";
  m_pDoc = new CQintorDoc();
  // Borrowed from the harness, which keeps ownership; TearDown clears it before the document is
  // deleted.
  m_pDoc->m_pAbsCenterManager = &m_pHarness->Center();
  m_pApp->m_pDocument = m_pDoc;
  CSkinManager::Purge();
  CSkinManager::Ins().Initialize();
  CFaceScheme::SetIoViewObjects(static_cast<int>(std::size(kTypes)), kTypes);
  m_pScheme = std::make_unique<CFaceScheme>();
  m_pScheme->Contruct(u"mfr");
  // OpenPage asks the template for a child frame by this same id, 128, so the two must change
  // together.
  m_pTemplate = new CMPIDocTemplate(128, RUNTIME_CLASS(CPageDoc), RUNTIME_CLASS(CMPIChildFrame));
  m_pApp->AddDocTemplate(m_pTemplate);
  m_pPageDoc = m_pTemplate->CreateNewDocument();
  ASSERT_NE(m_pPageDoc, nullptr);
  // A document otherwise deletes itself when its last view goes, and TearDown would then delete it
  // a second time.
  m_pPageDoc->m_bAutoDelete = FALSE;
  CIoViewBase::ClearMerchHistory();
}

void MainFrameTest::TearDown() {
  // The frame goes first, while the document, application and centre it uses still live, and the
  // pump lets messages left by its closing run out. It is not deleted here, only forgotten.
  if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
  Pump();
  m_pFrame = nullptr;
  CPgfManager::DestroyInstance();
  m_pLogInStandIn.reset();
  if (m_pApp) m_pApp->m_pMainWnd = nullptr;
  // Has to come before m_pApp.reset(), which takes the template with it.
  if (m_pPageDoc && m_pTemplate) m_pTemplate->RemoveDocument(m_pPageDoc);
  delete m_pPageDoc;
  m_pPageDoc = nullptr;
  // the harness's data centre is not the document's to delete, so the document
  // cannot tell the arbitrage manager (which outlives it) that the centre goes:
  // the session's models, whose legs are the centre's merchs, go here
  if (CArbitrageManage* arbitrage = CArbitrageManage::Existing(); arbitrage && m_pHarness)
    arbitrage->DetachCenter(&m_pHarness->Center());
  if (m_pDoc) m_pDoc->m_pAbsCenterManager = nullptr;
  if (m_pApp) {
    m_pApp->m_pDocument = nullptr;
  }
  delete m_pDoc;
  m_pDoc = nullptr;
  m_pApp.reset();  // its document manager deletes the template
  m_pTemplate = nullptr;
  m_pHarness.reset();
  m_pScheme.reset();
  CFaceScheme::SetIoViewObjects(0, nullptr);
  CSkinManager::Purge();
  CIoViewBase::ClearMerchHistory();
  SetMessageBoxFront(nullptr);
  qtclock::Reset();
  TempInstallTest::TearDown();
}

bool MainFrameTest::CreateFrame() {
  PFN_MainFrameFactory make = GetMainFrameFactory();
  if (!make) return false;
  auto* frame = static_cast<CMainFrame*>(make());
  // a frame whose creation fails deletes itself
  if (!frame->Create(nullptr, u"看盘测试", 0x00CF8000)) return false;
  // Stored only after Create has succeeded, so TearDown does not touch a frame that has already
  // deleted itself.
  m_pFrame = frame;
  m_pApp->m_pMainWnd = frame;
  frame->SetWindowPos(nullptr, 0, 0, 1024, 700, SWP_NOZORDER);
  frame->ShowWindow(SW_SHOW);
  Pump();
  return true;
}

bool MainFrameTest::CreateLoggedInFrame(peers::QuoteServer& Quotes, const CProxyInfo& via) {
  CCenterManager& c = m_pHarness->Center();
  m_pLogInStandIn = std::make_unique<calchubtest::CFrameStandIn>(c);
  if (!calchubtest::LogInToQuoteServers(c, {&Quotes}, *m_pLogInStandIn, via) || !CreateFrame()) return false;
  c.SetMainWnd(m_pFrame->m_hWnd);
  return true;
}

// Loads the page from a small XML text instead of a file: iGroupId 3 gives one pane whose view
// manager has GroupId 3 and no views.
CMPIChildFrame* MainFrameTest::OpenPage(int iGroupId) {
  CMPIChildFrame* f = m_pTemplate->OpenChildFrame(128);
  if (!f) return nullptr;
  TiXmlDocument d;
  const std::string xml = "<QintorView><IoViewManager GroupId=\"" + std::to_string(iGroupId) + "\"/></QintorView>";
  d.Parse(xml.c_str());
  if (!f->LoadQintorViewFromXml(d.RootElement(), nullptr, 0)) return nullptr;
  f->ShowWindow(SW_SHOWMAXIMIZED);
  m_pFrame->MDIActivate(f);
  f->RecalcLayout(TRUE);
  if (CQintorView* q = PaneOf(f)) f->SetActiveView(q);
  Pump();
  return f;
}

CQintorView* MainFrameTest::PaneOf(CMPIChildFrame* pFrame) {
  return pFrame ? CMainFrame::FindQintorView(pFrame, nullptr) : nullptr;
}

CTestView* MainFrameTest::AddView(CQintorView* pPane, CRuntimeClass* pClass, const CString& StrTab) {
  CIoViewManager& m = pPane->GetManager();
  // The cast is unchecked, so pClass must be CTestView or derive from it and be creatable by
  // runtime class.
  auto* v = static_cast<CTestView*>(pClass->CreateObject());
  v->SetCenterManager(&m_pHarness->Center());
  v->SetOwnerManager(&m);
  const CRect rc(0, 0, 0, 0);
  if (!v->Create(0x40000100, &m, &rc, CIoViewManager::kViewId)) return nullptr;
  v->m_StrTabShowName = StrTab;
  m.AddView(v);
  // Counts on the new view being last: with two views already in the pane, it is shown as tab 2.
  m.SetCurTab(m.GetViewCount() - 1);
  m.ShowCurrentTabView();
  Pump();
  return v;
}

CQintorView* MainFrameTest::SplitPane(CQintorView* pPane, int iGroupId) {
  if (pPane->SplitView(4, 0.5) != 1) return nullptr;
  Pump();
  CArray<CQintorView*> panes;
  // The split does not hand back the new pane, so it is looked for as a pane of the same child
  // frame that is not pPane. The first match is taken, so the page should hold only pPane
  // beforehand.
  m_pFrame->GetQintorViews(panes);
  for (INT_PTR i = 0; i < panes.GetSize(); ++i)
    if (panes[i] != pPane && panes[i]->GetChildFrame() == pPane->GetChildFrame()) {
      panes[i]->GetManager().SetGroupId(iGroupId);
      return panes[i];
    }
  return nullptr;
}

}  // namespace mftest
