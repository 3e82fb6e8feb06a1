// The panel's boxes (titles by kind, growth with the message, answers) and
// the password page (its rules, its request, the server's answer).
#include <filesystem>

#include "DlgChangePwd.h"
#include "DlgTip.h"
#include "DlgTradeBidContainer.h"
#include "GoldenImage.h"
#include "SimulationHomePage.h"
#include "TradeContainerWnd.h"
#include "TradingTestSupport.h"
#include "WindowPaint.h"

using namespace tradetest;

namespace {

// An empty title falls back to the kind's own word. Kind 3 shows a title it is given, while kind 0
// has an empty window title even when one was set.
TEST(TradeTips, TheWindowTitleFollowsTheKind) {
  struct {
    int kind;
    const char16_t* title;
    const char16_t* want;
  } const cases[] = {{1, u"", u"提示"}, {2, u"", u"错误"}, {3, u"", u"提示"}, {3, u"程序关闭", u"程序关闭"},
                     {4, u"", u"提示"}, {0, u"任意", u""}};
  for (const auto& k : cases) {
    CDlgTip tip;
    tip.SetKind(k.kind);
    tip.SetTitle(k.title);
    // The kind is printed on failure because the loop runs all cases through the same line.
    EXPECT_EQ(tip.WindowTitle(), CString(k.want)) << k.kind;
  }
}

class TradeTipWindows : public TradingTest {
 protected:
  // The box made modeless, as the modal run makes it; its height.
  template <class Box>
  int HeightOf(Box& box, UINT id) {
    // The box must already hold its message, since the height is read right after creation. The
    // window stays open, and the caller destroys it.
    EXPECT_TRUE(box.Create(id, nullptr));
    CRect rc;
    box.GetWindowRect(&rc);
    return rc.Height();
  }
};

TEST_F(TradeTipWindows, ALongMessageGrowsTheBoxDownwards) {
  CDlgTip shortTip, longTip;
  shortTip.SetKind(2);
  shortTip.SetMessage(u"下单失败");
  longTip.SetKind(2);
  longTip.SetMessage(u"委托数量超过单笔最大可委托数量，请减少数量后重新下单；如仍失败请联系客服人员处理。");
  const int small = HeightOf(shortTip, IDD_TRADE_TIP);
  const int big = HeightOf(longTip, IDD_TRADE_TIP);
  EXPECT_GT(big, small);
  CRect client;
  longTip.GetClientRect(&client);
  // The width stays at 220 for the long text, so the extra room comes from height alone.
  EXPECT_EQ(client.Width(), 220);
  CNCButton* ok = longTip.GetButton(IDOK);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->GetRect().bottom + 10, client.bottom);  // the button and the band follow the text
  // Half of the 220 pixel client width, so 110.
  EXPECT_EQ(ok->GetRect().Width(), client.Width() / 2);
  ASSERT_NE(longTip.GetButton(IDCANCEL), nullptr);
  // The cross in the corner carries IDCANCEL. Its right edge is 8 pixels in, at 212 for a width of
  // 220.
  const CRect cross = longTip.GetButton(IDCANCEL)->GetRect();
  EXPECT_EQ(cross.right, client.right - 8);
  longTip.ShowWindow(SW_SHOW);
  // Paints at once, children included, so that the saved picture doesn't depend on when a paint
  // message would come.
  longTip.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  qtest::PumpMessages(20);
  const std::filesystem::path png = InstallDir() / "trade_tip_long.png";
  ASSERT_TRUE(QtSaveWindowImage(longTip.m_hWnd, png.u16string().c_str()));
  // The copy is made before the golden comparison, so a picture that fails to match is kept as
  // well.
  if (const char* keep = std::getenv("QTERM_TRADE_PICTURES"))
    std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                               std::filesystem::copy_options::overwrite_existing);
  EXPECT_TRUE(qtest::MatchesGolden(png, "term_trading/trade-tip-long"));
  shortTip.DestroyWindow();
  longTip.DestroyWindow();

  // This box takes its text from a public member, which likewise has to be filled before creation.
  CDlgCloseTradeTip lost, lostLong;
  lost.m_StrMsg = u"与交易服务器的连接已断开";
  lostLong.m_StrMsg =
      CString(u"与交易服务器的连接已断开，") + u"请检查网络连接是否正常，然后选择重新登录或者注销本次交易登录。";
  EXPECT_GT(HeightOf(lostLong, IDD_CLOSE_TRADE_TIP), HeightOf(lost, IDD_CLOSE_TRADE_TIP));
  CRect again = lostLong.GetButton(IDC_TIP_RELOGIN)->GetRect(), off = lostLong.GetButton(IDC_TIP_LOGOFF)->GetRect();
  // Measured from left edge to left edge: the two buttons share a row, with log-off 130 pixels to
  // the right of log-in-again.
  EXPECT_EQ(off.left - again.left, 130);
  EXPECT_EQ(again.top, off.top);
  lost.DestroyWindow();
  lostLong.DestroyWindow();
}

class TradePasswordPage : public TradingTest {
 protected:
  void SetUp() override {
    TradingTest::SetUp();
    ASSERT_TRUE(m_parent.Make());
  }
  void TearDown() override {
    // The container is a child window of m_parent, so it goes first. The base teardown comes last
    // because it stops the server the container may still be connected to.
    m_pContainer.reset();
    if (::IsWindow(m_parent.m_hWnd)) m_parent.DestroyWindow();
    TradingTest::TearDown();
  }
  // Logs a real container in to the loopback server and returns its password page. The page
  // belongs to m_pContainer, so the reference ends with it, and a second call replaces the
  // container. EXPECT is used because ASSERT can't leave a function that returns a value.
  CDlgChangePwd& LoggedInPage() {
    m_pContainer = std::make_unique<CTradeContainerWnd>(kTradeModeReal);
    EXPECT_TRUE(m_pContainer->Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), &m_parent, 77));
    T_TradeLoginParam p;
    p.serverAddress = u"127.0.0.1";
    p.serverPort = m_server.Port();
    p.account = u"周六";
    p.password = u"口令";
    EXPECT_TRUE(m_pContainer->Login(p, &m_login));
    // A true result from Login isn't the end of the log-in; the state changes only as messages are
    // pumped.
    EXPECT_TRUE(PumpUntil([&] { return m_pContainer->GetLoginState() == kTradeLoggedIn; }));
    return m_pContainer->GetBidContainer()->GetPasswordPage();
  }
  CCommandParent m_parent;
  CLoginRecorder m_login;
  std::unique_ptr<CTradeContainerWnd> m_pContainer;
};

// The rules run in the order old, new, confirmation, then equality, and the first failure decides
// the text. The second case has a matching new pair but still asks for the old password. Abc
// against abc shows that case counts, and an empty text means every rule passed.
TEST_F(TradePasswordPage, TheFirstBrokenRuleIsTold) {
  struct {
    const char16_t *old, *fresh, *confirm, *want;
  } const cases[] = {
      {u"", u"", u"", u"请输入旧的密码"},         {u"", u"新", u"新", u"请输入旧的密码"},
      {u"旧", u"", u"", u"请输入新的密码"},       {u"旧", u"新", u"", u"请输入确认密码"},
      {u"旧", u"Abc", u"abc", u"确认密码不正确"}, {u"旧", u"新", u"新", u""},
  };
  for (const auto& k : cases) EXPECT_EQ(CDlgChangePwd::CheckInput(k.old, k.fresh, k.confirm), CString(k.want));
}

TEST_F(TradePasswordPage, NothingIsSentBeforeTheBidIsBound) {
  CDlgChangePwd page;
  ASSERT_TRUE(page.Create(&m_parent));
  // These texts pass every rule, so the refusal below can only come from the missing bid.
  page.SetTexts(u"旧", u"新", u"新");
  page.OnConfirm();
  T_TradeChangePwdReq req;
  CString problem;
  EXPECT_FALSE(page.BuildRequest(req, problem));
  // A false result with an empty problem means there is nothing to tell the user, which is why no
  // tip was recorded.
  EXPECT_TRUE(problem.IsEmpty());
  EXPECT_TRUE(Tips().empty());
  // The page must consume these keys itself. In a dialog, Escape and Enter would otherwise act as
  // Cancel and OK.
  MSG esc{page.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0}, enter{page.m_hWnd, WM_KEYDOWN, VK_RETURN, 0},
      f12{page.m_hWnd, WM_SYSKEYDOWN, VK_F12, 0};
  EXPECT_TRUE(page.PreTranslateMessage(&esc));
  EXPECT_TRUE(page.PreTranslateMessage(&enter));
  EXPECT_TRUE(page.PreTranslateMessage(&f12));
  page.DestroyWindow();
}

TEST_F(TradePasswordPage, AChangeGoesToTheServerAndItsAnswerIsShown) {
  CDlgChangePwd& page = LoggedInPage();
  page.SetPasswordKind(2);
  page.SetTexts(u"旧口令", u"新口令", u"新口令");
  T_TradeChangePwdReq req;
  CString problem;
  ASSERT_TRUE(page.BuildRequest(req, problem));
  EXPECT_EQ(req.passwordKind, u"2");  // "资金密码"
  // The user types only the passwords; who is asking comes from the container's log-in and account
  // data.
  EXPECT_EQ(req.account, m_pContainer->GetLoginParam().account);
  EXPECT_EQ(req.sessionText1, m_pContainer->GetLoginParam().sessionText1);
  EXPECT_EQ(req.counterpartId, m_pContainer->GetAccountInfo()->counterpartId);
  page.OnConfirm();
  // The tip appears only after the server's answer has come back through the message loop. The
  // runner set in SetUp records it as title, bar, message.
  ASSERT_TRUE(PumpUntil([&] { return Tips().size() == 1; }));
  EXPECT_EQ(Tips()[0], u"提示|密码修改成功");
  // a broken rule is told as an error and nothing goes out
  page.SetTexts(u"旧口令", u"甲", u"乙");
  page.OnConfirm();
  // No pumping is needed here, since the rule is checked and told inside OnConfirm.
  ASSERT_EQ(Tips().size(), 2u);
  EXPECT_EQ(Tips()[1], u"错误|确认密码不正确");
}

}  // namespace

namespace {

class TradeHomePage : public tradetest::TradingTest {};

TEST_F(TradeHomePage, EachValueStartsFivePixelsRightOfItsLabel) {
  tradetest::CCommandParent parent;
  ASSERT_TRUE(parent.Make());
  {
    CSimulationHomePage page;
    ASSERT_TRUE(page.Create(&parent));
    page.MoveWindow(0, 0, 860, 36);
    // Rows are not in the order of the control ids: row 13 shows up in control 1574 and row 5 in
    // 1576.
    CSimulationHomePage::AccountTexts rows(15);
    rows[6].second = u"1000000.00";
    rows[13].second = u"12.5%";
    rows[5].second = u"";  // an empty value shrinks to nothing, its label stays
    rows[8].second = u"3000.00";
    page.SetAccountTexts(rows);
    // Pairs of label and value ids. The pair 1575 and 1576 has the empty value, so the gap is
    // checked for a value of no width too.
    for (auto [label, value] : {std::pair{1567u, 1568u}, {1573u, 1574u}, {1575u, 1576u}, {1587u, 1588u}}) {
      CRect l, v;
      page.Text(label).GetWindowRect(&l);
      page.Text(value).GetWindowRect(&v);
      EXPECT_EQ(v.left, l.right + 5) << label;
      EXPECT_GT(l.Width(), 0) << label;
    }
    CRect empty;
    page.Text(1576).GetWindowRect(&empty);
    EXPECT_EQ(empty.Width(), 0);
    CString text;
    page.Text(1574).GetWindowText(text);
    EXPECT_EQ(text, u"12.5%");
    EXPECT_FALSE(page.Text(1570).IsWindowVisible());
    page.ShowWindow(SW_SHOW);
    EXPECT_TRUE(page.Text(1567).IsWindowVisible());
    // The picture is taken of the parent, so the parent is redrawn together with the page on it.
    parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    qtest::PumpMessages(20);
    const std::filesystem::path png = InstallDir() / "trade_home_strip.png";
    ASSERT_TRUE(QtSaveWindowImage(parent.m_hWnd, png.u16string().c_str()));
    if (const char* keep = std::getenv("QTERM_TRADE_PICTURES"))
      std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    // The page is a child of the parent window and is destroyed before it.
    page.DestroyWindow();
  }
  parent.DestroyWindow();
}

}  // namespace
