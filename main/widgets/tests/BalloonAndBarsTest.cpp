// Balloons in their own threads on the test clock, with the prompt-box
// fallback; the keyboard-spirit bound edit over a keyboard spirit of the
// test's; the comment status bar with its placeholder browser window.
#include "BalloonMsg.h"
#include "BindKeySpiritEdit.h"
#include "CommentStatusBar.h"
#include "GoldenImage.h"
#include "MessageBox.h"
#include "Registry.h"
#include "WidgetsTestSupport.h"

namespace {

void SetBalloonTips(DWORD v) {
  HKEY key = nullptr;
  // A failed ASSERT leaves only this helper, not the test that called it.
  ASSERT_EQ(ERROR_SUCCESS,
            RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced", 0,
                            nullptr, 0, KEY_WRITE, nullptr, &key, nullptr));
  RegSetValueExW(key, u"EnableBalloonTips", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof(v));
  RegCloseKey(key);
}

class BalloonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QtClearMessageBoxLog();
    QtClearMessageBoxScript();
  }
  void TearDown() override {
    // The balloons run in threads of their own on the test clock, so they are closed and waited
    // for before the clock and the message box script are reset.
    CloseAllBalloonMsg();
    EXPECT_TRUE(WaitAllBalloonMsgEnded(600000));
    qtclock::Reset();
    QtClearMessageBoxScript();
  }
  // As a member it is built before SetUp and destroyed after TearDown, when the balloon threads
  // have been waited for.
  wgtest::RegistryScope registry;
};

TEST_F(BalloonTest, SwitchedOffBalloonsShowThePromptBox) {
  SetBalloonTips(0);
  EXPECT_FALSE(IsBalloonTipEnabled());
  // Four answers for what should be three boxes; an unwanted fourth box would show up in the size
  // of the log.
  for (int i = 0; i < 4; ++i) QtScriptMessageBox(IDOK);
  POINT pt{100, 100};
  ShowBalloonMsg(u"Order filled", u"300 shares of Quiet Bay", 2, &pt);
  ShowBalloonMsg(u"", u"Link restored", 5, &pt);
  ShowBalloonMsg(u"Note", u"Saved", 1, &pt);
  // A negative coordinate suppresses the message altogether, as the next test also checks with
  // balloons switched on.
  POINT off{-1, 100};
  ShowBalloonMsg(u"Hidden", u"never shown", 1, &off);
  const auto log = QtMessageBoxLog();
  ASSERT_EQ(3u, log.size());
  // Title and text are joined by an empty line; the second call, with an empty title, gives the
  // text alone.
  EXPECT_EQ(u"Order filled\n\n300 shares of Quiet Bay", log[0].text);
  // The values 2 and 5 both end up as the warning icon, and 1 as the information icon.
  EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), log[0].type & MB_ICONMASK);
  EXPECT_EQ(u"Link restored", log[1].text);
  EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), log[1].type & MB_ICONMASK);
  EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), log[2].type & MB_ICONMASK);
  // The prompt box takes the place of the balloon, so none may be left counted.
  EXPECT_EQ(0, GetBalloonMsgCount());
}

TEST_F(BalloonTest, ABalloonEndsAfterAHundredTicksOfThirtyMilliseconds) {
  EXPECT_TRUE(IsBalloonTipEnabled());  // no value: on
  POINT off{-1, 100};
  ShowBalloonMsg(u"x", u"y", 1, &off);
  EXPECT_EQ(0, GetBalloonMsgCount());
  // 100 ticks of 30 ms are 3000 ms on the test clock, which pass in about 150 ms at speed 20.
  qtclock::SetSpeed(20);
  POINT pt{200, 150};
  StartBalloonMsg(u"Connected", u"Quote server Harbour East answered", &pt, 1);
  EXPECT_EQ(1, GetBalloonMsgCount());
  ASSERT_TRUE(WaitAllBalloonMsgEnded(600000));
  const BalloonLastEnd end = GetLastBalloonEnd();
  EXPECT_EQ(BalloonEnd::Timer, end.reason);
  // The balloon must end on exactly the hundredth tick, by its own timer and not by a close call.
  EXPECT_EQ(100u, end.ticks);
  EXPECT_TRUE(QtMessageBoxLog().empty());
}

TEST_F(BalloonTest, CloseAllEndsOpenBalloonsAndTheirPicture) {
  // At this speed the 3000 ms life of a balloon would take about 50 minutes.
  qtclock::SetSpeed(0.001);  // the balloons stay while the test looks
  POINT pt{120, 120};
  StartBalloonMsg(u"提示", u"Watch list Autumn Leaves saved; 12 entries of the Lakeside group were merged.", &pt, 2);
  HWND tip = nullptr;
  // Another thread creates the tooltip window, so its handle has to be polled for while messages
  // are pumped.
  ASSERT_TRUE(wgtest::PumpUntil([&] {
    tip = FindWindowW(TOOLTIPS_CLASS, nullptr);
    return tip && IsWindowVisible(tip);
  }));
  // its own thread paints it: look again until that has happened (a loaded machine may take a while)
  const auto file = std::filesystem::current_path() / "balloon.png";
  ASSERT_TRUE(wgtest::PumpUntil([&] {
    return QtSaveWindowImage(tip, file.u16string().c_str()) &&
           qtest::MatchesGolden(file, "term_widgets/balloon", {8, 60});
  }));
  EXPECT_TRUE(qtest::MatchesGolden(file, "term_widgets/balloon", {8, 60}));
  CloseAllBalloonMsg();
  // Back to normal speed before waiting, or a balloon thread sleeping on the slowed clock could
  // hold up the wait.
  qtclock::SetSpeed(1);
  ASSERT_TRUE(WaitAllBalloonMsgEnded(600000));
  // Tells an end by CloseAllBalloonMsg from one by the timer.
  EXPECT_EQ(BalloonEnd::CloseAll, GetLastBalloonEnd().reason);
}

// ---- keyboard-spirit bound edit ----------------------------------------------------------------------------
class TestSpirit : public IKeySpirit, public IKeySpiritHost {
 public:
  wgtest::CHost wnd;  // the spirit's window
  // Set when the edit shows the spirit. The test clears it by hand to play a spirit that has
  // closed, since GetOpenKeySpirit answers from this flag.
  bool open = false;
  CRect shownAt;
  CWnd* target = nullptr;
  int kind = -1;
  std::vector<CString> texts;
  std::vector<BOOL> moves;
  BOOL closeOnChoose = FALSE;
  HWND GetSpiritHwnd() override { return wnd.m_hWnd; }
  void SetInputText(const CString& s) override { texts.push_back(s); }
  void MoveSelection(BOOL up) override { moves.push_back(up); }
  void SetCloseOnChoose(BOOL b) override { closeOnChoose = b; }
  IKeySpirit* GetOpenKeySpirit() override { return open ? this : nullptr; }
  void SetKeySpiritTarget(CWnd* t, int k) override {
    target = t;
    kind = k;
  }
  // Records where the spirit would appear and goes through SetKeySpiritTarget, so target and kind
  // are noted the same way whether the spirit is opened or retargeted.
  void ShowKeySpirit(const CRect& rc, LPCTSTR, CWnd* t, int k) override {
    open = true;
    shownAt = rc;
    SetKeySpiritTarget(t, k);
  }
};

class CEditHost : public wgtest::CHost {
 public:
  std::vector<UINT> received;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    // Notes just the two spirit messages, in order of arrival, and still hands every message to
    // the base class.
    if (m == WM_KEYSPIRIT_CHOSEN || m == WM_KEYSPIRIT_CLOSED) received.push_back(m);
    return CHost::WindowProc(m, w, l);
  }
};

TEST(BindKeySpiritEdit, TypingOpensAndFeedsTheSpiritBelowTheEdit) {
  TestSpirit spirit;
  ASSERT_TRUE(spirit.wnd.Make(60, 60));
  // The edits reach the spirit through this global host, which is taken back at the end because
  // the spirit is a local object.
  SetKeySpiritHost(&spirit);
  CEditHost host;
  ASSERT_TRUE(host.Make());
  CBindKeySpiritEdit edit, wide;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 110, 32), &host, 501));
  ASSERT_TRUE(wide.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 50, 310, 72), &host, 502));
  edit.SetWindowText(u"60");
  edit.SetFocus();
  wgtest::Pump();
  int a = -1, b = -1;
  edit.GetSel(a, b);
  // Gaining the focus selects the whole text, here the two characters of "60".
  EXPECT_EQ(0, a);
  EXPECT_EQ(2, b);

  // Up and Down without a spirit do nothing more
  MSG up{edit.m_hWnd, WM_KEYDOWN, VK_UP, 1, 0, {0, 0}};
  // Calling PreTranslateMessage directly tests the key handling without going through the message
  // queue.
  edit.PreTranslateMessage(&up);
  EXPECT_TRUE(spirit.moves.empty());

  MSG ch{edit.m_hWnd, WM_CHAR, u'6', 1, 0, {0, 0}};
  edit.PreTranslateMessage(&ch);
  ASSERT_TRUE(spirit.open);
  CRect er;
  edit.GetWindowRect(&er);
  // The spirit hangs from the lower left corner of the edit. An edit 100 wide gets a spirit of
  // 152, while the one 300 wide further down gets 300, so a narrow edit does not narrow the
  // spirit.
  EXPECT_EQ(CRect(er.left, er.bottom, er.left + 152, er.bottom + 200), spirit.shownAt);
  EXPECT_EQ(&edit, spirit.target);
  EXPECT_EQ(0, spirit.kind);
  EXPECT_TRUE(spirit.closeOnChoose);
  edit.SetWindowText(u"6006");  // the insertion raises the change notice
  // The notice goes to the edit and to its parent, so the spirit may be fed more than once; only
  // the last text is compared.
  edit.SendMessage(WM_COMMAND, MAKEWPARAM(501, EN_CHANGE), reinterpret_cast<LPARAM>(edit.m_hWnd));
  host.SendMessage(WM_COMMAND, MAKEWPARAM(501, EN_CHANGE), reinterpret_cast<LPARAM>(edit.m_hWnd));
  ASSERT_FALSE(spirit.texts.empty());
  EXPECT_EQ(CString(u"6006"), spirit.texts.back());
  edit.PreTranslateMessage(&up);
  MSG down{edit.m_hWnd, WM_KEYDOWN, VK_DOWN, 1, 0, {0, 0}};
  edit.PreTranslateMessage(&down);
  // TRUE stands for up and FALSE for down. The earlier Up, sent while no spirit was open, is not
  // among them.
  EXPECT_EQ((std::vector<BOOL>{TRUE, FALSE}), spirit.moves);

  // the spirit's choice and closing reach the parent
  edit.SendMessage(WM_KEYSPIRIT_CHOSEN, 0, 0);
  edit.SendMessage(WM_KEYSPIRIT_CLOSED, 0, 0);
  EXPECT_EQ((std::vector<UINT>{WM_KEYSPIRIT_CHOSEN, WM_KEYSPIRIT_CLOSED}), host.received);

  // the focus into the spirit changes nothing; elsewhere it closes it and gives the target back
  edit.SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(spirit.wnd.m_hWnd));
  // The wParam of WM_KILLFOCUS names the window that gains the focus; here it is the spirit's own,
  // so the target stays.
  EXPECT_EQ(&edit, spirit.target);
  wide.SetFocus();
  wgtest::Pump();
  EXPECT_EQ(nullptr, spirit.target);
  EXPECT_EQ(6, spirit.kind);

  // With the flag still set the edit would find an open spirit, and shownAt would keep the
  // rectangle of the first edit.
  spirit.open = false;
  MSG ch2{wide.m_hWnd, WM_CHAR, u'a', 1, 0, {0, 0}};
  wide.PreTranslateMessage(&ch2);
  CRect wr;
  wide.GetWindowRect(&wr);
  EXPECT_EQ(300, spirit.shownAt.Width());
  SetKeySpiritHost(nullptr);
}

// ---- comment status bar ------------------------------------------------------------------------------------
TEST(CommentStatusBar, BrowserPlaceholderBelowTheBorderAndTheExpiredNewsPrompt) {
  wgtest::CHost host;
  ASSERT_TRUE(host.Make(500, 200));
  CCommentStatusBar bar;
  ASSERT_TRUE(bar.Create(&host));
  EXPECT_EQ(CCommentStatusBar::kMinHeight, bar.m_nMinHeight);
  // A size without width must not create the browser window yet.
  bar.SendMessage(WM_SIZE, 0, MAKELPARAM(0, 30));
  EXPECT_FALSE(::IsWindow(bar.GetBrowser().GetSafeHwnd()));
  bar.MoveWindow(0, 170, 500, 30);
  bar.SendMessage(WM_SIZE, 0, MAKELPARAM(500, 30));
  ASSERT_TRUE(::IsWindow(bar.GetBrowser().GetSafeHwnd()));
  const HWND first = bar.GetBrowser().GetSafeHwnd();
  CRect r;
  bar.GetBrowser().GetWindowRect(&r);
  bar.ScreenToClient(&r);
  // The browser starts at row 2, leaving two rows for the border whose pixels are checked below.
  EXPECT_EQ(CRect(0, 2, 500, 30), r);
  bar.SendMessage(WM_SIZE, 0, MAKELPARAM(400, 30));
  // A later resize must reuse the browser window and not create a second one.
  EXPECT_EQ(first, bar.GetBrowser().GetSafeHwnd());
  EXPECT_EQ(static_cast<UINT>(CCommentStatusBar::kBrowserId), static_cast<UINT>(bar.GetBrowser().GetDlgCtrlID()));
  bar.RedrawWindow();
  wgtest::Pump();
  CRect wr;
  bar.GetWindowRect(&wr);
  CPoint org(0, 0);
  bar.ClientToScreen(&org);
  // QtGetWindowPixel counts from the window's corner, so client positions are shifted by the
  // client area's offset.
  const int ox = org.x - wr.left, oy = org.y - wr.top;  // the client area in window coordinates
  EXPECT_EQ(CCommentStatusBar::kTopLine, QtGetWindowPixel(bar.m_hWnd, ox + 300, oy) & 0xFFFFFF);
  // Row 0 of the border has the top line colour and row 1 is black; the mask drops the high byte
  // before comparing.
  EXPECT_EQ(RGB(0, 0, 0), QtGetWindowPixel(bar.m_hWnd, ox + 300, oy + 1) & 0xFFFFFF);

  QtClearMessageBoxLog();
  QtScriptMessageBox(IDOK);
  bar.OnNewsContent(7, u"Harbourline results", u"09:30");
  T_NewsInfo news;
  // Neither news with content nor a pushed default record may raise the prompt.
  bar.OnNewsPush(news);
  EXPECT_TRUE(QtMessageBoxLog().empty());
  // An empty second argument counts as expired news and brings up exactly one box.
  bar.OnNewsContent(8, u"", u"09:31");
  ASSERT_EQ(1u, QtMessageBoxLog().size());
  EXPECT_NE(std::u16string::npos, QtMessageBoxLog()[0].text.find(u"失效"));  // in the current script
  QtClearMessageBoxScript();
}

}  // namespace
