// Documents, views and templates in a real MDI frame: two frames on one
// document told of each other's changes, the scrolling view moved by the
// wheel and its bars, templates whose classes cannot be made, and a
// recent-file list in the profile that is partly garbage.
#include "AfxWin.h"
#include "FrameTestIds.h"
#include "FrameTestSupport.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace frametest;

namespace ledgertest {

// Shared by the CLedgerView objects, which append in the order they are updated. Frame creation
// and initial updates write here too, so a test clears it right before the call it wants to
// observe.
std::vector<std::string> g_log;

class CLedgerMain : public CMDIFrameWnd {
  DECLARE_DYNCREATE(CLedgerMain)
};
IMPLEMENT_DYNCREATE(CLedgerMain, CMDIFrameWnd)

class CLedgerChild : public CMDIChildWnd {
  DECLARE_DYNCREATE(CLedgerChild)
};
IMPLEMENT_DYNCREATE(CLedgerChild, CMDIChildWnd)

class CLedgerDoc : public CDocument {
  DECLARE_DYNCREATE(CLedgerDoc)

 public:
  // Counts the live documents: the constructor adds one and the destructor takes it away. The
  // tests compare it with a value read earlier, not with a fixed number, so documents from
  // elsewhere do not disturb them.
  static inline int s_alive = 0;
  CLedgerDoc() { ++s_alive; }
  ~CLedgerDoc() override { --s_alive; }
};
IMPLEMENT_DYNCREATE(CLedgerDoc, CDocument)

// Logs every OnUpdate with its sender and hint.
class CLedgerView : public CView {
  DECLARE_DYNCREATE(CLedgerView)

 public:
  static inline int s_count = 0;
  // Names follow creation order and the counter is not reset between tests, so a view may be v1 in
  // one run and v5 in another. Expectations are therefore built from m_name and not from literal
  // names.
  std::string m_name = "v" + std::to_string(++s_count);
  void OnDraw(CDC* pDC) override {
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, RGB(246, 248, 252));
  }
  // An update from v1 with hint 7 that reaches v2 is logged as "v2:update(v1,7)"; a null sender is
  // written as "null". The static_cast is unchecked, so the sender must be a CLedgerView or a
  // class derived from it.
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override {
    std::string from = pSender ? static_cast<CLedgerView*>(pSender)->m_name : "null";
    g_log.push_back(m_name + ":update(" + from + "," + std::to_string(lHint) + ")");
    CView::OnUpdate(pSender, lHint, pHint);
  }
};
IMPLEMENT_DYNCREATE(CLedgerView, CView)

// Known only by its run-time class: it cannot be created.
class CFixedDoc : public CDocument {
  DECLARE_DYNAMIC(CFixedDoc)
};
IMPLEMENT_DYNAMIC(CFixedDoc, CDocument)

class CFixedChild : public CMDIChildWnd {
  DECLARE_DYNAMIC(CFixedChild)
};
IMPLEMENT_DYNAMIC(CFixedChild, CMDIChildWnd)

class CFixedView : public CLedgerView {
  // The base class can be created, but DECLARE_DYNAMIC gives this class a run-time class of its
  // own with no way to create objects. A template naming CFixedView must fail even though
  // CLedgerView would work.
  DECLARE_DYNAMIC(CFixedView)
};
IMPLEMENT_DYNAMIC(CFixedView, CLedgerView)

// Bands 20 pixels high, each its own colour, 600 x 2000 pixels in all.
class CBandView : public CScrollView {
  DECLARE_DYNCREATE(CBandView)

 public:
  // Integer division gives a band's 20 rows one colour: y 65 is in band 3, RGB(40, 21, 240), and y
  // 90 is in band 4, RGB(200, 28, 235). Red alternates between 40 and 200, so neighbouring bands
  // always differ and a scroll that is one line off shows up in a pixel.
  static COLORREF Band(int y) {
    int i = y / 20;
    return RGB(i % 2 ? 40 : 200, (i * 7) % 256, 255 - (i * 5) % 256);
  }
  void OnInitialUpdate() override {
    // The arguments are the total, the page and the line size. They are set before the base call
    // so that the initial update already has them, and the wheel and scroll bar tests count in
    // these steps: 20 down or 15 across for a line, 200 or 150 for a page.
    SetScrollSizes(MM_TEXT, CSize(600, 2000), CSize(150, 200), CSize(15, 20));
    CScrollView::OnInitialUpdate();
  }
  void OnDraw(CDC* pDC) override {
    // Draws the 100 bands in drawing coordinates on each call; the scroll offset is not applied
    // here but comes with the device context.
    for (int y = 0; y < 2000; y += 20) pDC->FillSolidRect(0, y, 600, 20, Band(y));
  }
  using CScrollView::DoMouseWheel;
};
IMPLEMENT_DYNCREATE(CBandView, CScrollView)

struct Ledger {
  CFrameApp app;
  // A frame window deletes itself once its window is destroyed, so this is a bare pointer that the
  // destructor ends with DestroyWindow and never with delete.
  CLedgerMain* main = new CLedgerMain;
  CMultiDocTemplate* tmpl = nullptr;
  // A constructor cannot return a failure, so a test asserts this flag before it uses tmpl or
  // Children(). It turns true only after the frame is loaded and the template is registered.
  bool ok = false;
  // The defaults are three classes that can be created; the test of failing templates swaps in
  // others.
  explicit Ledger(CRuntimeClass* doc = RUNTIME_CLASS(CLedgerDoc), CRuntimeClass* frame = RUNTIME_CLASS(CLedgerChild),
                  CRuntimeClass* view = RUNTIME_CLASS(CLedgerView)) {
    if (!main->LoadFrame(IDR_DESK)) {
      // Dropping the pointer keeps the destructor from touching a frame that did not load.
      main = nullptr;
      return;
    }
    app.m_pMainWnd = main;
    main->SetWindowPos(nullptr, 30, 30, 760, 520, SWP_NOZORDER);
    main->ShowWindow(SW_SHOW);
    tmpl = new CMultiDocTemplate(IDR_DESK_CHILD, doc, frame, view);
    // The application owns the template from here on; tmpl is just a borrowed pointer for the
    // tests.
    app.AddDocTemplate(tmpl);
    PumpWithPreTranslate();
    ok = true;
  }
  ~Ledger() {
    // Cleared before the window is destroyed, so the application does not go on pointing at a
    // frame that has deleted itself.
    app.m_pMainWnd = nullptr;
    if (main && ::IsWindow(main->m_hWnd)) main->DestroyWindow();
    // Handles what the destruction left in the queue while app, a member, still exists.
    PumpWithPreTranslate();
  }
  // Walks the direct children of the MDI client window, so a frame left behind by a failed open is
  // counted even if no document knows it. It needs a loaded main frame.
  int Children() {
    int n = 0;
    for (HWND c = ::GetWindow(main->m_hWndMDIClient, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) ++n;
    return n;
  }
};

// Returns the view after passing over skip others in the document's own order: 0 is the first, 1
// the second. The cast is unchecked, so it suits documents shown in CLedgerView windows.
CLedgerView* FirstView(CDocument* doc, int skip = 0) {
  POSITION pos = doc->GetFirstViewPosition();
  CView* v = nullptr;
  for (int i = 0; i <= skip; ++i) v = doc->GetNextView(pos);
  return static_cast<CLedgerView*>(v);
}

// Narrows each UTF-16 unit to one char, which is enough for ASCII titles such as "Chart1:2".
std::string Text(CWnd* w) {
  CString t;
  w->GetWindowText(t);
  std::string s;
  for (int i = 0; i < t.GetLength(); ++i) s += static_cast<char>(t[i]);
  return s;
}

}  // namespace ledgertest

using namespace ledgertest;

TEST(DocView, UpdateAllViewsReachesTheOtherFrameOfTheDocument) {
  Ledger desk;
  ASSERT_TRUE(desk.ok);
  // A null path asks for a new, untitled document with its frame and view; no file is read.
  CDocument* doc = desk.tmpl->OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  // The number comes from the template's count of untitled documents, and this template is new, so
  // it is 1.
  EXPECT_EQ(doc->GetTitle(), CString(u"Chart1"));
  CLedgerView* first = FirstView(doc);
  ASSERT_NE(first, nullptr);
  CFrameWnd* firstFrame = first->GetParentFrame();
  // a second window on the same document
  CFrameWnd* second = desk.tmpl->CreateNewFrame(doc, firstFrame);
  ASSERT_NE(second, nullptr);
  // CreateNewFrame builds the frame and its view but leaves them without an initial update. This
  // call supplies it, activates the frame and lets the document recount its windows, on which the
  // numbered titles below depend.
  desk.tmpl->InitialUpdateFrame(second, doc);
  PumpWithPreTranslate();
  CLedgerView* other = FirstView(doc, 1);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, first);
  EXPECT_EQ(other->GetParentFrame(), second);
  EXPECT_EQ(other->GetDocument(), doc);
  // the two windows are numbered in their titles
  EXPECT_EQ(Text(firstFrame), "Chart1:1");
  EXPECT_EQ(Text(second), "Chart1:2");

  g_log.clear();
  // The sender is left out, since it made the change and already shows it. Just the other view may
  // log, with the sender's name and the hint.
  doc->UpdateAllViews(first, 7);
  EXPECT_EQ(g_log, std::vector<std::string>{other->m_name + ":update(" + first->m_name + ",7)"});
  g_log.clear();
  // With no sender both views are told, in the order in which the document lists them.
  doc->UpdateAllViews(nullptr, 8);
  EXPECT_EQ(g_log, (std::vector<std::string>{first->m_name + ":update(null,8)", other->m_name + ":update(null,8)"}));

  // closing one window leaves the document to the other; the last takes it along
  int alive = CLedgerDoc::s_alive;
  // WM_CLOSE takes the path of a user closing the window, on which the document decides whether it
  // still has a view to live for.
  second->SendMessage(WM_CLOSE);
  PumpWithPreTranslate();
  EXPECT_EQ(CLedgerDoc::s_alive, alive);
  EXPECT_EQ(FirstView(doc), first);
  EXPECT_EQ(FirstView(doc, 1), nullptr);
  // With one window left the number goes from the title again.
  EXPECT_EQ(Text(firstFrame), "Chart1");
  g_log.clear();
  // The remaining view is itself the sender, so nobody is left to tell.
  doc->UpdateAllViews(first, 9);
  EXPECT_TRUE(g_log.empty());
  firstFrame->SendMessage(WM_CLOSE);
  PumpWithPreTranslate();
  // The document deleted itself with its last window, so doc, first and firstFrame are dangling
  // here. What follows may use just the counter and the desk.
  EXPECT_EQ(CLedgerDoc::s_alive, alive - 1);
  EXPECT_EQ(desk.Children(), 0);
}

TEST(DocView, TemplatesWhoseClassesCannotBeMadeFailAndLeaveNothing) {
  struct Case {
    const char* what;
    CRuntimeClass* doc;
    CRuntimeClass* frame;
    CRuntimeClass* view;
  };
  // The first three rows each name one class that cannot be created. The next two name classes
  // that can be created but are of the wrong kind, so the type of the new object has to be checked
  // as well. The last row has no classes at all.
  const Case cases[] = {
      {"document", RUNTIME_CLASS(CFixedDoc), RUNTIME_CLASS(CLedgerChild), RUNTIME_CLASS(CLedgerView)},
      {"frame", RUNTIME_CLASS(CLedgerDoc), RUNTIME_CLASS(CFixedChild), RUNTIME_CLASS(CLedgerView)},
      {"view", RUNTIME_CLASS(CLedgerDoc), RUNTIME_CLASS(CLedgerChild), RUNTIME_CLASS(CFixedView)},
      {"frame not a frame", RUNTIME_CLASS(CLedgerDoc), RUNTIME_CLASS(CLedgerDoc), RUNTIME_CLASS(CLedgerView)},
      {"document not a document", RUNTIME_CLASS(CLedgerView), RUNTIME_CLASS(CLedgerChild), RUNTIME_CLASS(CLedgerView)},
      {"no classes", nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int docs = CLedgerDoc::s_alive;
    // A new desk for each row keeps one failure from hiding behind the leftovers of another.
    Ledger desk(c.doc, c.frame, c.view);
    ASSERT_TRUE(desk.ok);
    EXPECT_EQ(desk.tmpl->OpenDocumentFile(nullptr), nullptr);
    // The same failure through the application's New command, which with a single registered
    // template has nothing to ask the user.
    desk.app.OnFileNew();
    PumpWithPreTranslate();
    // In the frame and view rows the document may already exist when the failure comes, so it has
    // to be deleted again and must not stay in the template's list.
    EXPECT_EQ(CLedgerDoc::s_alive, docs);
    EXPECT_EQ(desk.tmpl->GetFirstDocPosition(), nullptr);
    EXPECT_EQ(desk.Children(), 0);
  }
  // a name that was never registered finds no class
  EXPECT_EQ(CRuntimeClass::FromName(u"CNoSuchLedger"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName(u"CLedgerView"), RUNTIME_CLASS(CLedgerView));
}

TEST(DocView, TheScrollViewFollowsTheWheelAndItsBars) {
  CFrameApp app;
  CCreateContext ctx;
  // With a view class in the create context LoadFrame makes the view itself, so this test needs
  // neither a document nor a template.
  ctx.m_pNewViewClass = RUNTIME_CLASS(CBandView);
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->LoadFrame(IDR_DESK, WS_OVERLAPPEDWINDOW, nullptr, &ctx));
  FrameCloser closer(frame);
  app.m_pMainWnd = frame;
  frame->SetWindowPos(nullptr, 50, 50, 420, 320, SWP_NOZORDER);
  // Triggers CBandView::OnInitialUpdate, where the scroll sizes are set, so it has to come before
  // the first query of size or position.
  frame->InitialUpdateFrame(nullptr, TRUE);
  PumpWithPreTranslate();
  auto* view = static_cast<CBandView*>(frame->GetActiveView());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->IsKindOf(RUNTIME_CLASS(CScrollView)));
  EXPECT_EQ(view->GetTotalSize(), CSize(600, 2000));
  // Measured while both bars are showing. The limits bottom and right are derived from it and hold
  // until the frame is resized.
  CRect client;
  view->GetClientRect(&client);
  // both bars: the drawing is wider and higher than the window
  EXPECT_TRUE(view->GetStyle() & WS_VSCROLL);
  EXPECT_TRUE(view->GetStyle() & WS_HSCROLL);
  EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
  auto shown = [&](int y) {
    // the colour at a client row, from the window's surface
    CPoint p(5, y);
    view->ClientToScreen(&p);
    CRect w;
    view->GetWindowRect(&w);
    // The pixel is addressed from the window's corner and not the client area's, hence the way
    // through screen coordinates, which takes in any border.
    return QtGetWindowPixel(view->m_hWnd, p.x - w.left, p.y - w.top);
  };
  EXPECT_EQ(shown(5), CBandView::Band(5));

  // one notch down through the surface: three lines of 20 pixels
  CPoint at(client.CenterPoint());
  view->ClientToScreen(&at);
  view->SetFocus();
  QtInjectMouseWheel(TopOf(view->m_hWnd), at, -WHEEL_DELTA, FALSE);
  PumpWithPreTranslate();
  // Three lines of 20 make 60. Client row 5 then shows drawing row 65 in band 3, and row 30 shows
  // row 90 in band 4.
  EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 60));
  EXPECT_EQ(::GetScrollPos(view->m_hWnd, SB_VERT), 60);
  EXPECT_EQ(shown(5), CBandView::Band(65));
  EXPECT_EQ(shown(30), CBandView::Band(90));
  // up two notches stops at the top; Ctrl with the wheel is left alone
  QtInjectMouseWheel(TopOf(view->m_hWnd), at, 2 * WHEEL_DELTA, FALSE);
  PumpWithPreTranslate();
  // Two notches would be 120 up from 60, which stops at 0 and does not go to -60.
  EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
  EXPECT_FALSE(view->DoMouseWheel(MK_CONTROL, -WHEEL_DELTA, at));
  EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));

  // the bars' codes, one after the other
  int bottom = 2000 - client.Height();
  int right = 600 - client.Width();
  struct Step {
    UINT msg;
    UINT code;
    CPoint expect;
  };
  // Each row starts where the one before it ended, so the order matters: 0, 20, 220, 20, 0 and so
  // on. A second SB_LINEUP at the top and SB_LINEDOWN at the bottom must not move. The horizontal
  // page goes from 15 to 165, or to right if that is smaller. The SB_ codes have the same values
  // for both directions.
  const Step steps[] = {
      {WM_VSCROLL, SB_LINEDOWN, {0, 20}},        {WM_VSCROLL, SB_PAGEDOWN, {0, 220}},
      {WM_VSCROLL, SB_PAGEUP, {0, 20}},          {WM_VSCROLL, SB_LINEUP, {0, 0}},
      {WM_VSCROLL, SB_LINEUP, {0, 0}},           {WM_VSCROLL, SB_BOTTOM, {0, bottom}},
      {WM_VSCROLL, SB_LINEDOWN, {0, bottom}},    {WM_HSCROLL, SB_LINEDOWN, {15, bottom}},
      {WM_HSCROLL, SB_PAGEDOWN, {std::min(165, right), bottom}}, {WM_HSCROLL, SB_BOTTOM, {right, bottom}},
      {WM_VSCROLL, SB_TOP, {right, 0}},          {WM_HSCROLL, SB_TOP, {0, 0}},
  };
  for (const Step& s : steps) {
    view->SendMessage(s.msg, MAKEWPARAM(s.code, 0), 0);
    EXPECT_EQ(view->GetScrollPosition(), s.expect) << (s.msg == WM_VSCROLL ? "v" : "h") << s.code;
  }
  PumpWithPreTranslate();
  EXPECT_EQ(shown(5), CBandView::Band(5));

  // positions outside the drawing are kept inside it
  view->ScrollToPosition(CPoint(-40, 5000));
  // The two directions are limited separately: -40 becomes 0 while 5000 becomes bottom.
  EXPECT_EQ(view->GetScrollPosition(), CPoint(0, bottom));
  view->ScrollToPosition(CPoint(30, 500));
  EXPECT_EQ(view->GetScrollPosition(), CPoint(30, 500));
  PumpWithPreTranslate();
  // Offset 500 plus client row 5 is drawing row 505, in band 25.
  EXPECT_EQ(shown(5), CBandView::Band(505));
  auto file = std::filesystem::current_path() / "scroll_view.png";
  EXPECT_TRUE(QtSaveWindowImage(frame->m_hWnd, file.u16string().c_str()));

  // a window wide enough for the drawing loses its horizontal bar and offset
  frame->SetWindowPos(nullptr, 0, 0, 700, 320, SWP_NOZORDER | SWP_NOMOVE);
  PumpWithPreTranslate();
  EXPECT_FALSE(view->GetStyle() & WS_HSCROLL);
  EXPECT_TRUE(view->GetStyle() & WS_VSCROLL);
  // The x offset of 30 has to fall to 0 because the bar to undo it is gone; y stays at 500 because
  // the drawing is still higher than the window.
  EXPECT_EQ(view->GetScrollPosition().x, 0);
  EXPECT_EQ(view->GetScrollPosition().y, 500);
  // a smaller total fits: no bars, nothing to scroll
  view->SetScrollSizes(MM_TEXT, CSize(100, 100));
  EXPECT_FALSE(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL));
  EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
  // False says that the position did not change.
  EXPECT_FALSE(view->OnScrollBy(CSize(0, 50)));
  EXPECT_FALSE(view->DoMouseWheel(0, -WHEEL_DELTA, at));
}

TEST(DocView, TheRecentFileListSkipsGarbageInTheProfileAndDropsFilesThatAreGone) {
  qtest::TempDir dir;
  // Only alpha is written to disk; beta is a valid path with no file behind it, which the failed
  // open below relies on.
  std::string alpha = (dir / "alpha.qdc").string(), beta = (dir / "beta.qdc").string();
  ASSERT_TRUE(qtest::WriteFile(alpha, "ledger"));
  CString alphaPath(CString(std::u16string(alpha.begin(), alpha.end()).c_str()));
  CString betaPath(CString(std::u16string(beta.begin(), beta.end()).c_str()));
  CString ini = CString((dir / "desk.ini").u16string().c_str());
  Ledger desk;
  ASSERT_TRUE(desk.ok);
  // Set before the first profile call so that reads and writes go to the temporary file. The
  // application gets a bare pointer into ini, which is declared before desk and so outlives it.
  desk.app.m_pszProfileName = ini.GetString();
  const char16_t* section = u"Recent File List";
  CString lower = alphaPath;
  // Despite its name this string holds the path in upper case. File4 then differs from File2 in
  // case alone and has to count as the same file.
  lower.MakeUpper();
  desk.app.WriteProfileString(section, u"File1", u"bad\x01name.qdc");
  desk.app.WriteProfileString(section, u"File2", alphaPath);
  desk.app.WriteProfileString(section, u"File3", CString(u'x', 400));
  desk.app.WriteProfileString(section, u"File4", lower);  // the same file again
  desk.app.WriteProfileString(section, u"File5", betaPath);  // beyond the four kept
  // Of the four entries read, File1 has a control character, File3 is 400 characters long and
  // File4 repeats File2, so one remains.
  desk.app.LoadStdProfileSettings(4);
  ASSERT_EQ(desk.app.GetRecentFileCount(), 1);
  EXPECT_EQ(desk.app.GetRecentFile(0), alphaPath);
  EXPECT_EQ(desk.app.GetRecentFile(5), CString());

  // a file named but gone leaves the list when it does not open
  desk.app.AddToRecentFileList(betaPath);
  ASSERT_EQ(desk.app.GetRecentFileCount(), 2);
  EXPECT_EQ(desk.app.GetRecentFile(0), betaPath);
  // The return value says that the command was one of the list's, not that a file opened. Entry 0
  // is beta, whose open fails and removes it, so alpha moves up to entry 0 for the next call.
  EXPECT_TRUE(desk.app.OnOpenRecentFile(ID_FILE_MRU_FIRST));
  EXPECT_EQ(desk.app.GetRecentFileCount(), 1);
  EXPECT_EQ(desk.Children(), 0);
  // one that is there opens and stays first; the profile holds just it
  EXPECT_TRUE(desk.app.OnOpenRecentFile(ID_FILE_MRU_FIRST));
  PumpWithPreTranslate();
  EXPECT_EQ(desk.Children(), 1);
  EXPECT_EQ(desk.app.GetProfileString(section, u"File1"), alphaPath);
  // The list was written back to the profile, and the slots that no longer have an entry were
  // emptied.
  EXPECT_EQ(desk.app.GetProfileString(section, u"File2"), CString());
  EXPECT_EQ(desk.app.GetProfileString(section, u"File3"), CString());
  // numbers outside the list do nothing
  EXPECT_FALSE(desk.app.OnOpenRecentFile(ID_FILE_MRU_FIRST + 3));
  EXPECT_FALSE(desk.app.OnOpenRecentFile(0));
}
