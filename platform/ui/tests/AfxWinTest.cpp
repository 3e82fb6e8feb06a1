// The class library's window classes: message maps and their handler
// signatures, the handle map, creation and destruction, command routing and
// CCmdUI, reflection, subclassing, the pump with its PreTranslateMessage walk,
// modal loops and threads.
#include "AfxCtrl.h"
#include "AfxWin.h"
#include "OwnKeysWindow.h"

#include "TempInstall.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One log shared by every window and application object here, so entries from different objects
// keep their relative order. It is built on first use and outlives a single test, which is why a
// test clears it before the part it checks.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// The null background brush means nothing is painted behind the window's own drawing, so a pixel
// read back from such a window comes from its OnPaint.
LPCTSTR PlainClass() { return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr); }

// A window that records in two ways: the shared log holds the order of events across windows, and
// the members hold the decoded arguments that the handlers received.
class CRecordWnd : public CWnd {
 public:
  explicit CRecordWnd(std::string name = "w") : m_name(std::move(name)) {}
  std::string m_name;
  bool m_swallowKeyDown = false;
  std::vector<UINT> m_keys;
  std::vector<UINT> m_chars;
  UINT m_lastFlags = 0;
  CPoint m_lastPoint;
  short m_wheel = 0;
  int m_timers = 0;
  int m_paints = 0;
  LPARAM m_lastKeyLParam = 0;
  // Set for objects made with new. An object on the stack must leave it false, because
  // PostNcDestroy would otherwise delete it.
  bool m_selfDelete = false;
  std::vector<std::pair<UINT, DWORD>> m_seen;  // key messages and their lParam as PreTranslateMessage saw them

  // The message is recorded before the swallow test, so a key that this window stops still leaves
  // a trace in the log and in m_seen.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN || pMsg->message == WM_CHAR ||
        pMsg->message == WM_KEYUP)
      Log().push_back("pre:" + m_name + ":" + std::to_string(pMsg->message));
    // This range is wider than the filter above: it also takes WM_SYSKEYUP, which the log leaves
    // out. The tests with Alt therefore read m_seen.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
      m_seen.push_back({pMsg->message, static_cast<DWORD>(pMsg->lParam)});
    // TRUE tells the pump that the message is done. It is then neither translated nor dispatched,
    // so the focus window gets no WM_KEYDOWN and no WM_CHAR arises from it.
    if (m_swallowKeyDown && pMsg->message == WM_KEYDOWN) return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
  }
  // The last call the object gets for its window, and also the one it gets when creation fails.
  // The name is logged first because nothing may touch a member after the delete.
  void PostNcDestroy() override {
    Log().push_back("postncdestroy:" + m_name);
    if (m_selfDelete) delete this;
  }

 protected:
  // The base result is passed on: -1 would make the creation fail.
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    Log().push_back("create:" + m_name);
    return CWnd::OnCreate(cs);
  }
  afx_msg void OnSize(UINT nType, int cx, int cy) {
    Log().push_back("size:" + m_name + ":" + std::to_string(cx) + "x" + std::to_string(cy));
    CWnd::OnSize(nType, cx, cy);
  }
  afx_msg void OnDestroy() {
    Log().push_back("destroy:" + m_name);
    CWnd::OnDestroy();
  }
  // Packs the two decoded values back into one number, with the repeat count in the low word and
  // the flags in the high word. A single press thus leaves 1 in the low word.
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    m_keys.push_back(nChar);
    m_lastKeyLParam = MAKELPARAM(nRepCnt, nFlags);
  }
  afx_msg void OnChar(UINT nChar, UINT, UINT) { m_chars.push_back(nChar); }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
    m_lastFlags = nFlags;
    m_lastPoint = point;
  }
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    m_wheel = zDelta;
    return TRUE;
  }
  // Kills its own timer at the first tick, so one SetTimer call leads to one count.
  afx_msg void OnTimer(UINT_PTR id) {
    ++m_timers;
    KillTimer(id);
  }
  afx_msg void OnPaint() {
    // Constructing CPaintDC begins the paint and validates the invalid area. Without it the window
    // would stay invalid and WM_PAINT would keep coming back.
    CPaintDC dc(this);
    ++m_paints;
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, RGB(10, 20, 30));
  }
  // The result depends on both parameters, so a caller can tell that they arrived in the right
  // order of words and that the return value came back: 3 and 4 give 7.
  afx_msg LRESULT OnCustom(WPARAM w, LPARAM l) { return static_cast<LRESULT>(w + l); }
  afx_msg LRESULT OnRegistered(WPARAM w, LPARAM) { return static_cast<LRESULT>(w * 3); }

 public:
  // A variable, not a constant, because the number of a registered message is known only at run
  // time. The map entry names this variable.
  static UINT s_registered;
  DECLARE_MESSAGE_MAP()
};

UINT CRecordWnd::s_registered = ::RegisterWindowMessageW(u"QtTestRegisteredMessage");

// Ties messages to the handlers above. Messages without an entry go on to the map of CWnd and from
// there to the default processing.
BEGIN_MESSAGE_MAP(CRecordWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEWHEEL()
  ON_WM_TIMER()
  ON_WM_PAINT()
  ON_MESSAGE(WM_USER + 10, OnCustom)
  ON_REGISTERED_MESSAGE(s_registered, OnRegistered)
END_MESSAGE_MAP()

// A derived class whose map chains to CRecordWnd's.
class CDerivedWnd : public CRecordWnd {
 public:
  CDerivedWnd() : CRecordWnd("derived") {}
  int m_moves = 0;

 protected:
  // Counts without calling the base class. CRecordWnd has no entry for this message, so a count
  // here proves that the derived map was searched.
  afx_msg void OnMouseMove(UINT, CPoint) { ++m_moves; }
  DECLARE_MESSAGE_MAP()
};

// The second argument links this map to CRecordWnd's. A message is looked up here first, then
// there, then in CWnd.
BEGIN_MESSAGE_MAP(CDerivedWnd, CRecordWnd)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
 public:
  // Constructing the object makes it the current application and destroying it clears that again,
  // so the tests keep it in a scope of its own when they check AfxGetApp afterwards.
  CTestApp() : CWinApp(u"qttestapp") {}
  // Logs under the fixed name "app", in the same form as the windows do, so that one list shows
  // where the application stands in the walk.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN || pMsg->message == WM_CHAR ||
        pMsg->message == WM_KEYUP)
      Log().push_back("pre:app:" + std::to_string(pMsg->message));
    return CWinApp::PreTranslateMessage(pMsg);
  }
};

// Pumps through the application object until nothing is left.
void PumpApp(CWinThread& app) {
  MSG m;
  // The bound ends the loop even if handling one message keeps producing another, so a test fails
  // on its checks and does not hang.
  for (int i = 0; i < 500; ++i) {
    QtProcessPendingEvents();
    // PM_NOREMOVE leaves the message in the queue for PumpMessage to fetch. QtFeedInput is asked
    // only when the queue is empty, so queued messages go before further input.
    if (!PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE) && !QtFeedInput()) {
      QtProcessPendingEvents();
      // A second look, because the event processing just above may itself have queued something.
      // Returning without it could leave messages behind.
      if (!PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) return;
    }
    // Goes through the application's pump, not a bare DispatchMessage, since that is where
    // PreTranslateMessage gets called.
    app.PumpMessage();
  }
}

// The default title has five characters, and the WM_GETTEXTLENGTH check below counts on that. The
// size of 400 by 300 includes the frame, so the client area is smaller.
BOOL MakeTopWnd(CWnd& w, LPCTSTR title = u"frame", DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
  return w.CreateEx(0, PlainClass(), title, style, 100, 100, 400, 300, nullptr, nullptr);
}

// The id becomes the child's control id, which GetDlgItem and the command maps use to find it.
BOOL MakeChildWnd(CWnd& w, CWnd* parent, UINT id, CRect r) {
  return w.Create(PlainClass(), u"", WS_CHILD | WS_VISIBLE, r, parent, id);
}

}  // namespace

TEST(AfxWin, CreateSizeDestroyComeInOrderAndTheHandleMapLetsGo) {
  Log().clear();
  CRecordWnd top("top");
  ASSERT_TRUE(MakeTopWnd(top));
  HWND h = top.m_hWnd;
  ASSERT_TRUE(h);
  // The permanent map holds just the objects attached to windows. FromHandle must give the same
  // object and not make a temporary one beside it.
  EXPECT_EQ(CWnd::FromHandlePermanent(h), &top);
  EXPECT_EQ(CWnd::FromHandle(h), &top);
  // On the heap, because destroying the parent also destroys this window, and PostNcDestroy then
  // deletes the object. After top.DestroyWindow the pointer is dead, so the test works with the
  // copied handle hc.
  auto* child = new CRecordWnd("child");
  child->m_selfDelete = true;
  ASSERT_TRUE(MakeChildWnd(*child, &top, 5, CRect(10, 10, 60, 40)));
  HWND hc = child->m_hWnd;
  EXPECT_EQ(top.GetDlgItem(5), child);
  ASSERT_GE(Log().size(), 2u);
  EXPECT_EQ(Log()[0], "create:top");
  // rfind with position 0 matches only at the start of the text. The numbers after it depend on
  // the width of the frame and are left open.
  EXPECT_EQ(Log()[1].rfind("size:top:", 0), 0u);
  Log().clear();
  EXPECT_TRUE(top.DestroyWindow());
  EXPECT_EQ(top.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(hc), nullptr);
  // WM_DESTROY reaches a parent before its children, while the final WM_NCDESTROY reaches the
  // children first. The two pairs therefore run in opposite directions.
  std::vector<std::string> want{"destroy:top", "destroy:child", "postncdestroy:child", "postncdestroy:top"};
  EXPECT_EQ(Log(), want);
}

TEST(AfxWin, CreationFailureInOnCreateLeavesNoObjectBehind) {
  CRecordWnd w("x");
  Log().clear();
  HWND before = nullptr;
  // The class name is not registered, so no window comes into being and OnCreate never runs.
  EXPECT_FALSE(w.CreateEx(0, u"NoSuchClassAtAll", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_EQ(w.m_hWnd, before);
  // PostNcDestroy is still called once, so an object that deletes itself there is freed after a
  // failed creation too. There is no "create:x" entry.
  EXPECT_EQ(Log(), (std::vector<std::string>{"postncdestroy:x"}));
}

TEST(AfxWin, MessageMapsDispatchWithMfcSignaturesAndChainToTheBase) {
  CDerivedWnd top;
  ASSERT_TRUE(MakeTopWnd(top));
  EXPECT_EQ(top.SendMessage(WM_USER + 10, 3, 4), 7);
  EXPECT_EQ(top.SendMessage(CRecordWnd::s_registered, 5, 0), 15);
  // handlers of the base class's map work for the derived class
  top.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(12, -3));
  EXPECT_EQ(top.m_lastFlags, static_cast<UINT>(MK_LBUTTON | MK_SHIFT));
  // Coordinates are signed 16-bit halves. The -3 travels as 0xFFFD and must be sign-extended, or
  // it would come out as 65533.
  EXPECT_EQ(top.m_lastPoint, CPoint(12, -3));
  // The wheel distance sits in the high word. -120 is packed as 0xFF88 and must reach the handler
  // as a negative short.
  top.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_EQ(top.m_wheel, -120);
  top.SendMessage(WM_MOUSEMOVE, 0, 0);
  EXPECT_EQ(top.m_moves, 1);
  // not in the maps: the default processing
  EXPECT_EQ(top.SendMessage(WM_GETTEXTLENGTH), 5);
  top.SetTimer(3, 20);
  // GetMessageW waits for the 20 ms timer, and the loop ends as soon as OnTimer has counted.
  MSG m;
  while (top.m_timers == 0 && GetMessageW(&m, nullptr, 0, 0)) DispatchMessageW(&m);
  EXPECT_EQ(top.m_timers, 1);
  top.Invalidate();
  // UpdateWindow sends WM_PAINT at once, without the pump. The count is checked as at least one
  // because showing the window may have painted it before.
  top.UpdateWindow();
  EXPECT_GE(top.m_paints, 1);
  EXPECT_EQ(QtGetWindowPixel(top.m_hWnd, 200, 150), RGB(10, 20, 30));
  top.DestroyWindow();
}

TEST(AfxWin, KeysReachPreTranslateMessageOfTheAppAndEachAncestorInOrder) {
  Log().clear();
  {
    // Declared before the windows, so it outlives them. It ends with this block, which lets the
    // last check see that no application is left.
    CTestApp app;
    CRecordWnd frame("frame"), panel("panel"), leaf("leaf");
    ASSERT_TRUE(MakeTopWnd(frame));
    ASSERT_TRUE(MakeChildWnd(panel, &frame, 1, CRect(0, 0, 200, 200)));
    ASSERT_TRUE(MakeChildWnd(leaf, &panel, 2, CRect(10, 10, 100, 100)));
    app.m_pMainWnd = &frame;
    // Keys go to the window with the focus. The injection below names the frame, yet the leaf is
    // the target and the walk starts there.
    leaf.SetFocus();
    PumpApp(app);
    // Drops what creation and the focus change logged, so the first entry is the one for the
    // injected key.
    Log().clear();
    QtInjectKey(frame.m_hWnd, 'Q', TRUE);
    QtInjectKey(frame.m_hWnd, 'Q', FALSE);
    PumpApp(app);
    std::string kd = std::to_string(WM_KEYDOWN), ch = std::to_string(WM_CHAR);
    // The whole walk runs for WM_KEYDOWN before WM_CHAR appears, because the character is made by
    // translating the key-down after nobody has taken it.
    std::vector<std::string> expect{"pre:app:" + kd, "pre:leaf:" + kd, "pre:panel:" + kd, "pre:frame:" + kd,
                                    "pre:app:" + ch, "pre:leaf:" + ch, "pre:panel:" + ch, "pre:frame:" + ch};
    // The entries for the key-up follow these eight, so the log is longer and just its beginning
    // is compared.
    ASSERT_GE(Log().size(), expect.size());
    EXPECT_EQ(std::vector<std::string>(Log().begin(), Log().begin() + static_cast<long>(expect.size())), expect);
    ASSERT_EQ(leaf.m_keys.size(), 1u);
    EXPECT_EQ(leaf.m_keys[0], static_cast<UINT>('Q'));
    EXPECT_EQ(LOWORD(leaf.m_lastKeyLParam), 1);  // repeat count
    // The key code is the capital letter whatever the Shift state. The character is lower case
    // because Shift is not down.
    EXPECT_EQ(leaf.m_chars, (std::vector<UINT>{'q'}));

    // with Alt: system key messages whose lParam has the context bit; the
    // release has the transition and previous-state bits
    frame.m_seen.clear();
    // Alt goes down first and comes up last, so both the press and the release of Q happen while
    // it is held and arrive as system keys.
    QtInjectKey(frame.m_hWnd, VK_MENU, TRUE);
    QtInjectKey(frame.m_hWnd, 'Q', TRUE);
    QtInjectKey(frame.m_hWnd, 'Q', FALSE);
    QtInjectKey(frame.m_hWnd, VK_MENU, FALSE);
    PumpApp(app);
    // These flags guard the checks inside the loop, which would pass unnoticed if no such message
    // had been recorded.
    bool sawSysQ = false, sawSysUp = false;
    for (auto [msg, lp] : frame.m_seen) {
      // Bits 16 to 23 hold the scan code. Testing them sets Q apart from the press of Alt itself,
      // which is a WM_SYSKEYDOWN too.
      if (msg == WM_SYSKEYDOWN && ((lp >> 16) & 0xFF) == 0x10) {
        sawSysQ = true;
        EXPECT_EQ(lp & 0xFFFF, 1u);
        EXPECT_TRUE(lp & (1u << 29));
        EXPECT_FALSE(lp & (1u << 31));
      }
      // There is no scan code test here, so each system key-up in the list must carry all three
      // bits.
      if (msg == WM_SYSKEYUP) {
        sawSysUp = true;
        EXPECT_TRUE(lp & (1u << 29));
        EXPECT_TRUE(lp & (1u << 30));
        EXPECT_TRUE(lp & (1u << 31));
      }
    }
    EXPECT_TRUE(sawSysQ);
    EXPECT_TRUE(sawSysUp);

    // the panel swallows key-downs: no WM_CHAR follows them
    panel.m_swallowKeyDown = true;
    leaf.m_keys.clear();
    leaf.m_chars.clear();
    Log().clear();
    QtInjectKey(frame.m_hWnd, 'W', TRUE);
    QtInjectKey(frame.m_hWnd, 'W', FALSE);
    PumpApp(app);
    // The walk goes leaf, panel, frame. The panel ends it before the message is dispatched, so
    // even the leaf's own handler sees nothing.
    EXPECT_TRUE(leaf.m_keys.empty());
    EXPECT_TRUE(leaf.m_chars.empty());
    for (const auto& e : Log()) EXPECT_EQ(e.find(":" + ch), std::string::npos) << e;
    // The swallowing concerns key-downs alone. The key-up still passes the panel and reaches the
    // frame, which also shows that the pump went on.
    EXPECT_NE(std::find(Log().begin(), Log().end(), "pre:frame:" + std::to_string(WM_KEYUP)), Log().end());
    app.m_pMainWnd = nullptr;  // (destroying the main window would post WM_QUIT)
    frame.DestroyWindow();
  }
  // The destructor has cleared the global pointer, so the next test can make its own application.
  EXPECT_EQ(AfxGetApp(), nullptr);
}

TEST(AfxWin, AWindowThatTakesItsOwnKeysGetsThemWithoutPreTranslation) {
  Log().clear();
  {
    CTestApp app;
    CRecordWnd frame("frame"), page("page");
    ASSERT_TRUE(MakeTopWnd(frame));
    ASSERT_TRUE(MakeChildWnd(page, &frame, 1, CRect(0, 0, 200, 200)));
    app.m_pMainWnd = &frame;
    frame.m_swallowKeyDown = true;  // the frame would take every key-down
    // The mark is off unless it is set, and below it turns out to belong to one window: setting it
    // on the page does not mark the frame.
    EXPECT_FALSE(QtIsOwnKeysWindow(page.m_hWnd));
    QtSetOwnKeysWindow(page.m_hWnd, TRUE);
    EXPECT_TRUE(QtIsOwnKeysWindow(page.m_hWnd));
    EXPECT_FALSE(QtIsOwnKeysWindow(frame.m_hWnd));
    page.SetFocus();
    PumpApp(app);
    Log().clear();
    QtInjectKey(frame.m_hWnd, '6', TRUE);
    QtInjectKey(frame.m_hWnd, '6', FALSE);
    PumpApp(app);
    // neither the application nor an ancestor saw the keys; the page got them all
    for (const auto& e : Log()) EXPECT_EQ(e.rfind("pre:", 0), std::string::npos) << e;
    // A digit has the same value as key code and as character, so both lists hold '6'. Had the
    // frame been asked, it would have swallowed the key-down and both would be empty.
    EXPECT_EQ(page.m_keys, (std::vector<UINT>{'6'}));
    EXPECT_EQ(page.m_chars, (std::vector<UINT>{'6'}));
    // system keys keep their way through the pre-translation
    frame.m_seen.clear();
    QtInjectKey(frame.m_hWnd, VK_MENU, TRUE);
    QtInjectKey(frame.m_hWnd, 'Q', TRUE);
    QtInjectKey(frame.m_hWnd, 'Q', FALSE);
    QtInjectKey(frame.m_hWnd, VK_MENU, FALSE);
    PumpApp(app);
    bool sawSys = false;
    // The frame swallows WM_KEYDOWN but not WM_SYSKEYDOWN, and it records either in m_seen before
    // deciding.
    for (auto [msg, lp] : frame.m_seen) sawSys = sawSys || msg == WM_SYSKEYDOWN;
    EXPECT_TRUE(sawSys);
    // given back, the page's keys go through the walk again (and the frame swallows them)
    QtSetOwnKeysWindow(page.m_hWnd, FALSE);
    EXPECT_FALSE(QtIsOwnKeysWindow(page.m_hWnd));
    page.m_keys.clear();
    Log().clear();
    QtInjectKey(frame.m_hWnd, '7', TRUE);
    QtInjectKey(frame.m_hWnd, '7', FALSE);
    PumpApp(app);
    EXPECT_TRUE(page.m_keys.empty());
    // The frame's entry proves that the walk took place, as the empty list above could also mean
    // that no key arrived.
    EXPECT_NE(std::find(Log().begin(), Log().end(), "pre:frame:" + std::to_string(WM_KEYDOWN)), Log().end());
    QtSetOwnKeysWindow(nullptr, TRUE);  // no window: nothing happens
    // Must come before DestroyWindow, for the same reason as in the test before.
    app.m_pMainWnd = nullptr;
    frame.DestroyWindow();
  }
  EXPECT_EQ(AfxGetApp(), nullptr);
}

namespace {

// Each handler adds its own text to hits, so a test sees which entry of the map was chosen, with
// which id and in which order.
class CCommandWnd : public CWnd {
 public:
  std::vector<std::string> hits;
  // Read by OnUpdateTwo, both when a command 101 is about to run and when a CCmdUI is updated by
  // hand.
  BOOL enableTwo = TRUE;

 protected:
  afx_msg void OnOne() { hits.push_back("one"); }
  afx_msg void OnTwo() { hits.push_back("two"); }
  afx_msg void OnRange(UINT id) { hits.push_back("range:" + std::to_string(id)); }
  afx_msg void OnUpdateTwo(CCmdUI* ui) { ui->Enable(enableTwo); }
  afx_msg void OnClicked() { hits.push_back("clicked"); }
  // The value stored through r becomes the result of the WM_NOTIFY message, so the sender gets 9
  // back.
  afx_msg void OnNotifyClick(NMHDR* nm, LRESULT* r) {
    hits.push_back("notify:" + std::to_string(nm->idFrom));
    *r = 9;
  }
  DECLARE_MESSAGE_MAP()
};

// Ids 200 to 209 share one handler, which is why OnRange takes the id. The code -2 is cast because
// notification codes are unsigned, and it must equal the one in NMHDR.
BEGIN_MESSAGE_MAP(CCommandWnd, CWnd)
  ON_COMMAND(100, OnOne)
  ON_COMMAND(101, OnTwo)
  ON_UPDATE_COMMAND_UI(101, OnUpdateTwo)
  ON_COMMAND_RANGE(200, 209, OnRange)
  ON_BN_CLICKED(300, OnClicked)
  ON_NOTIFY(static_cast<UINT>(-2), 301, OnNotifyClick)
END_MESSAGE_MAP()

// A control that takes its own notifications and colours.
class CSelfish : public CWnd {
 public:
  int reflected = 0;
  // A stock brush, which needs no deleting.
  HBRUSH brush = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));

 protected:
  afx_msg void OnReflectedClick() { ++reflected; }
  // Returns the control's brush for any kind of control colour message. A null result would leave
  // the choice to the parent.
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) { return brush; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfish, CWnd)
  ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedClick)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

}  // namespace

TEST(AfxWin, CommandsRouteThroughTheMapAndUpdateUiDisablesThem) {
  CCommandWnd w;
  ASSERT_TRUE(MakeTopWnd(w));
  w.SendMessage(WM_COMMAND, 100, 0);
  w.SendMessage(WM_COMMAND, MAKEWPARAM(205, 1), 0);  // an accelerator
  EXPECT_EQ(w.hits, (std::vector<std::string>{"one", "range:205"}));
  // a menu command whose update handler disables it is dropped
  w.hits.clear();
  w.enableTwo = FALSE;
  w.SendMessage(WM_COMMAND, 101, 0);
  EXPECT_TRUE(w.hits.empty());
  w.enableTwo = TRUE;
  // The same command now runs, which shows that the flag stopped it before and not a gap in the
  // map.
  w.SendMessage(WM_COMMAND, 101, 0);
  EXPECT_EQ(w.hits, (std::vector<std::string>{"two"}));
  // CCmdUI: a control is enabled by its handler, one without a handler disabled
  CWnd control;
  ASSERT_TRUE(MakeChildWnd(control, &w, 101, CRect(0, 0, 10, 10)));
  // Filled by hand as an idle update would do it: the id selects the update handler and m_pOther
  // is the control that Enable acts on.
  CCmdUI ui;
  ui.m_nID = 101;
  ui.m_pOther = &control;
  w.enableTwo = FALSE;
  // TRUE means that a handler was found, even though this one disables the control.
  EXPECT_TRUE(ui.DoUpdate(&w, TRUE));
  EXPECT_FALSE(control.IsWindowEnabled());
  CWnd orphan;
  ASSERT_TRUE(MakeChildWnd(orphan, &w, 555, CRect(0, 0, 10, 10)));
  CCmdUI ui2;
  ui2.m_nID = 555;
  ui2.m_pOther = &orphan;
  // No map has 555, so the answer is FALSE. The second argument asks for controls without a
  // handler to be disabled.
  EXPECT_FALSE(ui2.DoUpdate(&w, TRUE));
  EXPECT_FALSE(orphan.IsWindowEnabled());
  w.DestroyWindow();
}

TEST(AfxWin, NotificationsReachTheParentUnlessTheControlReflectsThem) {
  CCommandWnd parent;
  ASSERT_TRUE(MakeTopWnd(parent));
  CWnd plain;
  ASSERT_TRUE(MakeChildWnd(plain, &parent, 300, CRect(0, 0, 10, 10)));
  // The handle in lParam marks this as a notification from a control and tells the framework which
  // object to offer it to first. A plain CWnd has no reflected entry, so the parent handles it.
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(300, BN_CLICKED), reinterpret_cast<LPARAM>(plain.m_hWnd));
  EXPECT_EQ(parent.hits, (std::vector<std::string>{"clicked"}));
  // The id in the structure is 301 while the window's own id is 300: the parent's map goes by the
  // id that the message carries.
  NMHDR nm{plain.m_hWnd, 301, static_cast<UINT>(-2)};
  EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 301, reinterpret_cast<LPARAM>(&nm)), 9);
  EXPECT_EQ(parent.hits.back(), "notify:301");
  // a control with a reflected handler takes the notification first
  parent.hits.clear();
  CSelfish selfish;
  // It has the same id as the plain control, so the parent's entry for 300 would match if the
  // control did not take the click.
  ASSERT_TRUE(MakeChildWnd(selfish, &parent, 300, CRect(0, 0, 10, 10)));
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(300, BN_CLICKED), reinterpret_cast<LPARAM>(selfish.m_hWnd));
  EXPECT_EQ(selfish.reflected, 1);
  EXPECT_TRUE(parent.hits.empty());
  // and its own colours
  HDC dc = ::GetDC(selfish.m_hWnd);
  // Colour messages go to the parent with the device context in wParam and the control in lParam.
  // The brush is the message's result.
  LRESULT brush = parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(selfish.m_hWnd));
  EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), selfish.brush);
  ::ReleaseDC(selfish.m_hWnd, dc);
  parent.DestroyWindow();
}

TEST(AfxWin, SubclassingAPlainWindowAndTemporaryObjects) {
  wintest::WindowGuard guard;
  HWND plain = guard(wintest::MakeTop(50, 50, 200, 100));
  wintest::Recorder& rec = wintest::Recorder::Get();
  CWnd* temp = CWnd::FromHandle(plain);
  ASSERT_TRUE(temp);
  EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
  EXPECT_EQ(temp->GetSafeHwnd(), plain);
  // Frees the temporary objects, so temp must not be used from here on.
  CWnd::DeleteTempMap();

  CRecordWnd sub("sub");
  // Attaches the object and puts the library's window procedure in front of the existing one,
  // which stays reachable for messages that the map does not have.
  ASSERT_TRUE(sub.SubclassWindow(plain));
  EXPECT_EQ(sub.SendMessage(WM_USER + 10, 1, 1), 2);  // the object's map
  rec.Clear();
  sub.SendMessage(WM_USER + 77);
  EXPECT_EQ(rec.Count(plain, WM_USER + 77), 1);  // the old procedure has the rest
  EXPECT_EQ(sub.UnsubclassWindow(), plain);
  EXPECT_EQ(sub.m_hWnd, nullptr);
  // The same message gave a sum while the object was attached. The 0 shows that the old procedure
  // is back in place.
  EXPECT_EQ(SendMessageW(plain, WM_USER + 10, 1, 1), 0);

  HWND item = wintest::MakeChild(plain, 42, 0, 0, 20, 20);
  CRecordWnd byId("item");
  ASSERT_TRUE(byId.SubclassDlgItem(42, CWnd::FromHandle(plain)));
  EXPECT_EQ(byId.m_hWnd, item);
  // Detached by hand, so that the object and the window can end separately.
  byId.UnsubclassWindow();
}

// A dialog's callers cast GetDlgItem's answer to the control's class: the
// temporary object of a standard control is of that class, a plain window's
// is a CWnd.
TEST(AfxWin, TemporaryObjectsOfStandardControlsAreOfTheirClass) {
  wintest::WindowGuard guard;
  HWND top = guard(wintest::MakeTop(50, 50, 300, 200));
  struct Row {
    const char16_t* cls;
    CRuntimeClass* expected;
  };
  // The spelling of "listbox" differs on purpose from the others, as window class names are
  // compared without regard to case.
  const Row rows[] = {
      {u"ComboBox", RUNTIME_CLASS(CComboBox)}, {u"listbox", RUNTIME_CLASS(CListBox)},
      {u"Button", RUNTIME_CLASS(CButton)},     {u"Edit", RUNTIME_CLASS(CEdit)},
      {u"Static", RUNTIME_CLASS(CStatic)},
  };
  // Counts up with the rows, so the combo box in the first row is 500, which the cast after the
  // loop relies on.
  int id = 500;
  for (const Row& r : rows) {
    // Made with the plain API, so no C++ object exists and the temporary one can take its type
    // only from the window.
    HWND h = ::CreateWindowExW(0, r.cls, u"", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, top,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    ASSERT_TRUE(h) << id;
    CWnd* temp = CWnd::FromHandle(top)->GetDlgItem(id);
    ASSERT_EQ(temp->GetSafeHwnd(), h);
    EXPECT_TRUE(temp->IsKindOf(r.expected)) << id;
    ++id;
  }
  // static_cast checks nothing at run time. It is valid here because the loop has shown the object
  // to be a CComboBox.
  auto* combo = static_cast<CComboBox*>(CWnd::FromHandle(top)->GetDlgItem(500));
  EXPECT_EQ(combo->AddString(u"Alpha Trading"), 0);
  EXPECT_EQ(combo->GetCount(), 1);
  EXPECT_FALSE(CWnd::FromHandle(top)->IsKindOf(RUNTIME_CLASS(CButton)));
  CWnd::DeleteTempMap();
}

TEST(AfxWin, ModalLoopRunsUntilEndModalLoop) {
  CRecordWnd w("modal");
  ASSERT_TRUE(MakeTopWnd(w));
  w.PostMessage(WM_USER + 1);
  struct Ender {
    static void CALLBACK Proc(HWND h, UINT, UINT_PTR id, DWORD) {
      ::KillTimer(h, id);
      // A timer procedure has no object pointer, so it finds the window object through the
      // permanent map. The 77 given here is what RunModalLoop returns.
      CWnd::FromHandlePermanent(h)->EndModalLoop(77);
    }
  };
  ::SetTimer(w.m_hWnd, 9, 30, Ender::Proc);
  EXPECT_EQ(w.RunModalLoop(MLF_NOIDLEMSG), 77);
  EXPECT_FALSE(w.ContinueModal());
  w.DestroyWindow();
}

namespace {

// Creatable at run time, because AfxBeginThread gets just the runtime class and makes the object
// itself.
class CEchoThread : public CWinThread {
  DECLARE_DYNCREATE(CEchoThread)

 public:
  // Written on the new thread and read by the test, hence atomic.
  static std::atomic<int> s_got;
  static std::atomic<DWORD> s_on;
  // TRUE lets the thread go on to its message loop. FALSE would end it before it could take a
  // message.
  BOOL InitInstance() override { return TRUE; }
  int ExitInstance() override { return 5; }

 protected:
  // Stores the results before posting the quit message. That message ends the loop, and
  // ExitInstance then supplies the exit code 5.
  afx_msg void OnEcho(WPARAM w, LPARAM) {
    s_got = static_cast<int>(w);
    s_on = GetCurrentThreadId();
    ::PostQuitMessage(0);
  }
  DECLARE_MESSAGE_MAP()
};

std::atomic<int> CEchoThread::s_got{0};
std::atomic<DWORD> CEchoThread::s_on{0};

IMPLEMENT_DYNCREATE(CEchoThread, CWinThread)

BEGIN_MESSAGE_MAP(CEchoThread, CWinThread)
  ON_THREAD_MESSAGE(WM_APP + 3, OnEcho)
END_MESSAGE_MAP()

UINT WorkerProc(LPVOID p) {
  *static_cast<std::atomic<int>*>(p) = 11;
  // The return value becomes the thread's exit code. The store comes first, so whoever waits for
  // the thread finds 11.
  return 3;
}

}  // namespace

TEST(AfxWin, ThreadsRunTheirFunctionOrTheirMessageLoop) {
  std::atomic<int> flag{0};
  // Started suspended so that m_bAutoDelete can be switched off first. A running thread could
  // finish and delete its object before the test reads m_hThread.
  CWinThread* worker = AfxBeginThread(WorkerProc, &flag, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_TRUE(worker);
  worker->m_bAutoDelete = FALSE;
  worker->ResumeThread();
  ::WaitForSingleObject(worker->m_hThread, 10000);
  DWORD code = 0;
  ::GetExitCodeThread(worker->m_hThread, &code);
  EXPECT_EQ(code, 3u);
  EXPECT_EQ(flag.load(), 11);
  // With automatic deletion off, the test owns the object.
  delete worker;

  CWinThread* ui = AfxBeginThread(RUNTIME_CLASS(CEchoThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_TRUE(ui);
  ui->m_bAutoDelete = FALSE;
  ui->ResumeThread();
  // the thread's queue exists once it runs; post until it takes the message
  for (int i = 0; i < 500 && !ui->PostThreadMessage(WM_APP + 3, 8, 0); ++i) ::Sleep(2);
  ::WaitForSingleObject(ui->m_hThread, 10000);
  ::GetExitCodeThread(ui->m_hThread, &code);
  EXPECT_EQ(code, 5u);
  EXPECT_EQ(CEchoThread::s_got.load(), 8);
  // The handler ran on the new thread and not on the one that posted the message.
  EXPECT_EQ(CEchoThread::s_on.load(), ui->m_nThreadID);
  delete ui;
}

TEST(AfxWin, TheApplicationRunsUntilItsMainWindowGoes) {
  CTestApp app;
  auto* frame = new CRecordWnd("main");
  frame->m_selfDelete = true;
  ASSERT_TRUE(MakeTopWnd(*frame));
  app.m_pMainWnd = frame;
  // Posted before Run, so the loop finds it at once. The default handling of WM_CLOSE destroys the
  // window, and the end of the main window ends the loop.
  frame->PostMessage(WM_CLOSE);
  EXPECT_EQ(app.Run(), 0);
  // The frame has deleted itself by now, so the application must not keep pointing at it.
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST(AfxWin, ProfileStoresValuesInTheIniFileOrTheRegistry) {
  qtest::TempDir dir;
  CTestApp app;
  // Kept in a named object because GetString returns a pointer into its buffer, which the profile
  // name then uses.
  CString ini = CString((dir / "app.ini").u16string().c_str());
  app.m_pszProfileName = ini.GetString();
  EXPECT_TRUE(app.WriteProfileInt(u"Window", u"Left", 42));
  EXPECT_EQ(app.GetProfileInt(u"Window", u"Left", 0), 42u);
  EXPECT_TRUE(app.WriteProfileString(u"Window", u"Title", u"行情"));
  EXPECT_EQ(app.GetProfileString(u"Window", u"Title"), CString(u"行情"));
  EXPECT_EQ(app.GetProfileString(u"Window", u"None", u"dflt"), CString(u"dflt"));
  // Includes a byte above 0x7F, which would show up if the bytes were widened with their sign on
  // the way through the text form.
  BYTE data[3] = {1, 0xAB, 0x7F};
  EXPECT_TRUE(app.WriteProfileBinary(u"Window", u"Blob", data, 3));
  LPBYTE back = nullptr;
  UINT n = 0;
  ASSERT_TRUE(app.GetProfileBinary(u"Window", u"Blob", &back, &n));
  ASSERT_EQ(n, 3u);
  EXPECT_EQ(back[1], 0xAB);
  // The call allocated the buffer, and the caller frees it.
  delete[] back;
}
