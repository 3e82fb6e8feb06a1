/*
 * Builds and takes down the desk on which the view tests run: an application, skin, colour scheme,
 * data centre, MDI frame and page template. A test opens a page with OpenPage() and fills its
 * single pane through PaneWithViews(), which calls AddView() for each tab. A merch given to
 * ChangeGroupMerch() travels to the view, which then requests its daily K-lines from the harness's
 * centre. Tree() writes the resulting window nesting as a short text for comparison.
 */
#include "ViewFrameTestSupport.h"

#include "Clock.h"
#include "Merch.h"
#include "MerchManager.h"

namespace vftest {

// AddView() creates views through their runtime class, and kTypes names two of these classes.
IMPLEMENT_DYNCREATE(CPlaceView, CIoViewBase)
IMPLEMENT_DYNCREATE(CPlaceReport, CPlaceView)
IMPLEMENT_DYNCREATE(CDeskFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CPlaceView, CIoViewBase)
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
// An empty document, there because the page template creates its document by runtime class.
class CDeskDoc : public CDocument {
  DECLARE_DYNCREATE(CDeskDoc)
};
IMPLEMENT_DYNCREATE(CDeskDoc, CDocument)

const T_IoViewObject kTypes[] = {
    T_IoViewObject(33352, 0, 0, u"占位视图", u"佔位視圖", u"占位视图", u"ZW", u"", u"IoViewPlace", 1,
                   RUNTIME_CLASS(CPlaceView), 1, -1),
    T_IoViewObject(33353, 0, 1, u"占位报价", u"佔位報價", u"占位报价", u"ZB", u"", u"IoViewPlaceReport", 1,
                   RUNTIME_CLASS(CPlaceReport), 1, -1),
};
}  // namespace

// A null merch is allowed: the old attendance is dropped, nothing is added and RequestViewData()
// returns at once.
void CPlaceView::OnVDataMerchChanged(int iMarketId, const CString& StrCode, CMerch* pMerch) {
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrCode;
  // Cleared first, or the view would go on attending the previous merch beside the new one.
  ClearAttendMerchs();
  if (pMerch) {
    CSmartAttendMerch a;
    a.m_pMerch = pMerch;
    a.m_uiDataKinds = 1;
    a.m_uiAttendParam = 1;
    AddAttendMerch(a);
  }
  // Before the window exists the merch is only remembered, not requested.
  if (m_hWnd) RequestViewData();
}

void CPlaceView::RequestViewData() {
  if (!m_pMerchXml) return;
  CMmiReqMerchKLine req;
  req.m_iMarketId = m_pMerchXml->m_iMarketId;
  req.m_StrMerchCode = m_pMerchXml->m_StrMerchCode;
  req.m_eKLineType = EKTBDay;
  req.m_eReqTimeType = ERTYTimeRange;
  // A fixed moment cut down to the start of its day, 1779926400, so ranges don't depend on the
  // clock.
  const int64_t today = 1'780'000'000 / 86400 * 86400;
  // every request of the program asks a range of its own, so none is covered by another on the wire
  static int s_iRequests = 0;
  // The counter is shared by all views and tests. The first request starts 21 days before the end,
  // the second 22, and so on.
  req.m_TimeStart = CGmtTime(today - 20 * 86400 - int64_t(++s_iRequests) * 86400);
  req.m_TimeEnd = CGmtTime(today);
  // Only a request reported as sent raises the count and sets the time.
  if (DoRequestViewData(&req, m_bForce)) {
    ++m_iSent;
    m_uiLastSentAt = qtclock::NowMs();
  }
}

void CPlaceView::OnPaint() {
  // CPaintDC validates the update region; without it WM_PAINT would keep coming.
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, m_clrFill);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(236, 232, 220));
  dc.SelectObject(GetIoViewFontObject(0));
  dc.DrawText(m_StrTabShowName, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Records the merch for the tests and puts it in the history before the view hears of it. pMerch
// must not be null.
void CDeskFrame::ChangeGroupMerch(CIoViewBase* pView, CMerch* pMerch) {
  changed.push_back(pMerch);
  CIoViewBase::PushMerchHistory(pMerch);
  pView->OnVDataMerchChanged(pMerch->m_iMarketId, pMerch->m_StrMerchCode, pMerch);
}

// Toggles the maximised pane. Null means the pane maximised now, so a call with a pane and then
// one with null end with m_pF9 empty. It returns FALSE when there is no such pane or its parent is
// not a splitter.
BOOL CDeskFrame::SetF9MaxView(CQintorView* pView) {
  CQintorView* target = pView ? pView : m_pF9;
  if (!target) return FALSE;
  auto* split = DYNAMIC_DOWNCAST(CBiSplitterWnd, CWnd::FromHandlePermanent(::GetParent(target->m_hWnd)));
  if (!split) return FALSE;
  // Read before m_pF9 changes, since it decides whether the pane is remembered or forgotten.
  const bool restoring = m_pF9 == target;
  split->SetRadio(split->GetF9Ratio(target), 1);
  m_pF9 = restoring ? nullptr : target;
  return TRUE;
}

// A failed assertion here skips the test body but not TearDown(), which therefore checks its
// pointers.
void ViewFrameTest::SetUp() {
  TempInstallTest::SetUp();
  std::filesystem::create_directories(InstallDir() / "config");
  qtclock::Reset();
  m_pApp = std::make_unique<CWinApp>(u"看盘测试");
  CSkinManager::Purge();
  CSkinManager::Ins().Initialize();
  CFaceScheme::SetIoViewObjects(2, kTypes);
  m_pScheme = std::make_unique<CFaceScheme>();
  m_pScheme->Contruct(u"ivo");
  unsigned long colors[ESCCount];
  for (int i = 0; i < ESCCount; ++i) colors[i] = m_pScheme->GetSysColor(E_SysColor(i));
  m_pScheme->SetNowUseColors(colors);
  m_pHarness = std::make_unique<calchubtest::CCalchubHarness>();
  m_pDesk = new CDeskFrame;
  ASSERT_TRUE(m_pDesk->LoadFrame(IDR_TEST_MAIN));
  m_pDesk->m_pCenter = &m_pHarness->Center();
  m_pApp->m_pMainWnd = m_pDesk;
  m_pDesk->SetWindowPos(nullptr, 0, 0, 800, 560, SWP_NOZORDER);
  m_pDesk->ShowWindow(SW_SHOW);
  CViewFrameHost::Set(m_pDesk);
  CTabSplitWnd::BindMainFram(m_pDesk);
  m_pTemplate = new CMPIDocTemplate(IDR_TEST_PAGE, RUNTIME_CLASS(CDeskDoc), RUNTIME_CLASS(CMPIChildFrame));
  m_pDoc = m_pTemplate->CreateNewDocument();
  ASSERT_NE(m_pDoc, nullptr);
  // Keeps the document alive when its last frame closes; TearDown() deletes it.
  m_pDoc->m_bAutoDelete = FALSE;
  CIoViewBase::ClearMerchHistory();
  Pump();
}

void ViewFrameTest::TearDown() {
  // The window goes first, while the harness, scheme and host its views use still exist. A frame
  // window deletes its own object, so no delete follows.
  if (m_pDesk && ::IsWindow(m_pDesk->m_hWnd)) m_pDesk->DestroyWindow();
  Pump();
  CViewFrameHost::Set(nullptr);
  CTabSplitWnd::BindMainFram(nullptr);
  if (m_pApp) m_pApp->m_pMainWnd = nullptr;
  // Taken out of the template before deletion, so the template never holds a dead document.
  if (m_pDoc && m_pTemplate) m_pTemplate->RemoveDocument(m_pDoc);
  delete m_pDoc;
  delete m_pTemplate;
  m_pHarness.reset();
  m_pScheme.reset();
  // Leaves no registered pointer to rows that a derived fixture owns.
  CFaceScheme::SetIoViewObjects(0, nullptr);
  CSkinManager::Purge();
  CIoViewBase::ClearMerchHistory();
  CIoViewBase::SetActiveReportView(nullptr);
  m_pApp.reset();
  qtclock::Reset();
  TempInstallTest::TearDown();
}

CMPIChildFrame* ViewFrameTest::OpenPage() {
  CMPIChildFrame* f = m_pTemplate->OpenChildFrame(IDR_TEST_PAGE);
  if (!f) return nullptr;
  f->ShowWindow(SW_SHOWMAXIMIZED);
  m_pDesk->MDIActivate(f);
  Pump();
  return f;
}

// pClass must derive from CPlaceView, as the cast is unchecked; null picks CPlaceView itself. The
// result is null if the window can't be created.
CPlaceView* ViewFrameTest::AddView(CQintorView* pPane, const CString& StrTab, CRuntimeClass* pClass) {
  CIoViewManager& m = pPane->GetManager();
  auto* v = static_cast<CPlaceView*>((pClass ? pClass : RUNTIME_CLASS(CPlaceView))->CreateObject());
  v->SetCenterManager(&m_pHarness->Center());
  v->SetOwnerManager(&m);
  const CRect rc(0, 0, 0, 0);
  if (!v->Create(0x40000100, &m, &rc, CIoViewManager::kViewId)) return nullptr;
  v->LoadFaceFromScheme(v);
  v->m_StrTabShowName = StrTab;
  m.AddView(v);
  return v;
}

// Loads a pane with an empty view manager, then adds one view per name; an empty list leaves the
// pane bare.
CQintorView* ViewFrameTest::PaneWithViews(CMPIChildFrame* pFrame, const std::vector<CString>& aTabs) {
  TiXmlDocument d;
  d.Parse("<QintorView><IoViewManager GroupId=\"1\"/></QintorView>");
  if (!pFrame->LoadQintorViewFromXml(d.RootElement(), nullptr, 0)) return nullptr;
  // Works for an unsplit page only: after a split this id belongs to the splitter and the cast
  // gives null.
  auto* q = DYNAMIC_DOWNCAST(CQintorView, pFrame->GetDlgItem(AFX_IDW_PANE_FIRST));
  if (!q) return nullptr;
  for (const CString& t : aTabs) AddView(q, t);
  pFrame->RecalcLayout(TRUE);
  pFrame->SetActiveView(q);
  Pump();
  return q;
}

// Servers and login must be set before connecting. The wait ends when exactly one markets-ready
// message has been counted, so the frame must not have counted one earlier; after 30 seconds it
// fails.
void ViewFrameTest::LogIn(peers::QuoteServer& server, calchubtest::CFrameStandIn& frame) {
  CAbsCenterManager& c = m_pHarness->Center();
  CArray<_ServerInfo, _ServerInfo&> list;
  _ServerInfo e = calchubtest::QuoteServerEntry(server.Port());
  list.Add(e);
  c.SetMainWnd(frame.Handle());
  c.SetQuoteServers(list);
  c.SetQuoteLogin(u"lin.mo", u"pw-2291", u"channel-8");
  c.BeginQuoteConnect();
  ASSERT_TRUE(c.ConnectQuoteServers(CProxyInfo()));
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return frame.Count(kMsgMarketsReady) == 1; }, 30000));
}

CMerch* ViewFrameTest::Merch(int iMarket, const char16_t* pszCode) {
  CMerch* p = nullptr;
  return m_pHarness->Center().GetMerchManager().FindMerch(pszCode, iMarket, p) ? p : nullptr;
}

namespace {
std::string Id(CWnd* w, bool bIds) { return bIds ? "#" + std::to_string(w->GetDlgCtrlID()) : std::string(); }

// S is a splitter with its two panes, T a tab window with its contents from Tree(), V a pane and
// "-" a missing one. A pane beside a split pair reads "S(V,S(V,V))"; with bIds each letter is
// followed by # and the control id.
std::string Node(CWnd* w, bool bIds) {
  if (!w) return "-";
  if (auto* s = DYNAMIC_DOWNCAST(CBiSplitterWnd, w))
    return "S" + Id(s, bIds) + "(" + Node(s->GetPaneView(0), bIds) + "," + Node(s->GetPaneView(1), bIds) + ")";
  if (auto* t = DYNAMIC_DOWNCAST(CTabSplitWnd, w)) return "T" + Id(t, bIds) + "[" + Tree(t, bIds) + "]";
  if (DYNAMIC_DOWNCAST(CQintorView, w)) return "V" + Id(w, bIds);
  return "?";
}
}  // namespace

// Starts below pWnd, so the window itself is not named. Other kinds of children are skipped, and
// siblings are parted by a space.
std::string Tree(CWnd* pWnd, bool bIds) {
  std::string out;
  for (HWND c = ::GetWindow(pWnd->m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    CWnd* w = CWnd::FromHandlePermanent(c);
    if (!w ||
        !(DYNAMIC_DOWNCAST(CBiSplitterWnd, w) || DYNAMIC_DOWNCAST(CTabSplitWnd, w) || DYNAMIC_DOWNCAST(CQintorView, w)))
      continue;
    if (!out.empty()) out += " ";
    out += Node(w, bIds);
  }
  return out;
}

}  // namespace vftest
