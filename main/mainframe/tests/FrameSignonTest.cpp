// What the frame asks of the sign-on client, against the loopback sign-on
// service: the feature rights and their pages, the timed messages, the
// usage upload.
#include <ctime>

#include "AfxString.h"
#include "ChartFrameSide.h"
#include "CommentStatusBar.h"
#include "Digests.h"
#include "MachineZone.h"
#include "MainFrameTestSupport.h"
#include "QintorDoc.h"
#include "QuoteServer.h"
#include "SignedOn.h"
#include "WebUrl.h"

using namespace mftest;

namespace {

// The frame with its two right pages recorded.
class CRightsFrame : public CMainFrame {
 public:
  std::vector<std::string> pages;
  void ShowSubscribePage() override { pages.push_back("subscribe"); }
  void ShowRegisterPage() override { pages.push_back("register"); }
};

class FrameSignon : public MainFrameTest, protected qtest::SignedOnPart {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(SignOn(u"13900001111", u"pw-4410", u"ORG9"));
    m_pDoc->m_pSignonHelper = &m_helper;
    CUrlAliasConfig::Instance().SetUrl(u"webnewsscroll", u"http://127.0.0.1:9/scroll?lang=s");
    m_frame = new CRightsFrame;
    ASSERT_TRUE(m_frame->Create(nullptr, u"看盘测试", 0x00CF8000));
    m_pFrame = m_frame;
    m_pApp->m_pMainWnd = m_frame;
  }
  void TearDown() override {
    if (m_pDoc) m_pDoc->m_pSignonHelper = nullptr;
    if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    m_pFrame = nullptr;
    SignOff();
    CUrlAliasConfig::Instance().Reset();
    MainFrameTest::TearDown();
  }
  bool WaitRequests(const std::string& path, int n) {
    return calchubtest::CCalchubHarness::PumpUntil([&] { return m_peer.Count(path) >= n; }, 30000);
  }

  CRightsFrame* m_frame = nullptr;
};

// The scrolling news bar's page: its alias with the signed-on user's
// organisation code (as its digest) and web code.
TEST_F(FrameSignon, TheNewsBarsPageCarriesTheUsersCodes) {
  auth::iServiceDispose* answers = m_gate->GetServiceDispose();
  ASSERT_NE(answers, nullptr);
  const std::string org = qtstr::ToUtf8(CString(answers->GetOrgCode().c_str()));
  ASSERT_FALSE(org.empty());
  const std::string want = "http://127.0.0.1:9/scroll?lang=s&orgcode=" + Sha1HexDigest(org.c_str()) +
                           "&webcode=" + qtstr::ToUtf8(CString(answers->GetPlatformCode().c_str()));
  EXPECT_EQ(qtstr::ToUtf8(m_frame->GetCommentBar().GetPageAddress()), want);
  // codes the query already carries stay as they are
  EXPECT_EQ(AddOrgWebCodeParams(u"orgcode=A1&webcode=W2", TRUE), CString(u"orgcode=A1&webcode=W2"));
}

TEST_F(FrameSignon, MissingRightsOpenTheirPages) {
  m_peer.SetAnswer("/customer/query_subscribe",
                   {200, peers::HttpServicePeer::SignonBody(
                             0, "成功",
                             R"({"market":[],"zx":[],"fun":[)"
                             R"({"subscribe":"0","code":"HX","name":"画线","endDate":"2030-01-01"},)"
                             R"({"subscribe":"2","code":"ZB","name":"指标","endDate":"2030-01-01"},)"
                             R"({"subscribe":"1","code":"JY","name":"交易","endDate":"2030-01-01"},)"
                             R"({"subscribe":"2","code":"JDPH","name":"阶段排行","endDate":"2030-01-01"}]})")});
  ASSERT_TRUE(m_gate->QuerySubscribe());
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return m_sink.subscribes.load() > 0; }, 30000));
  struct Case {
    const char16_t* code;
    bool prompt;
    bool held;
    std::vector<std::string> pages;
  };
  const Case cases[] = {
      {u"HX", true, false, {"subscribe"}},
      {u"ZB", true, false, {"register"}},
      {u"JY", true, true, {}},
      {u"QT", true, true, {}},  // a code the table does not hold counts as held
      {u"HX", false, false, {}},
  };
  for (const Case& c : cases) {
    m_frame->pages.clear();
    EXPECT_EQ(m_frame->HasFuncRight(c.code, c.prompt), c.held) << qtstr::ToUtf8(c.code);
    EXPECT_EQ(m_frame->pages, c.pages) << qtstr::ToUtf8(c.code);
  }
  // the drawing-line bar asks for "HX" with the prompt
  m_frame->pages.clear();
  EXPECT_EQ(m_frame->ToggleDrawLineBar(), 0);
  EXPECT_EQ(m_frame->pages, std::vector<std::string>{"subscribe"});
  EXPECT_TRUE(m_frame->HasMenuItemRight(2299));
  // caption-menu items ask for their code column: 阶段排行 carries "JDPH", 公式管理 its pinyin "GSGL"
  m_frame->pages.clear();
  EXPECT_FALSE(m_frame->HasMenuItemRight(2301));
  EXPECT_EQ(m_frame->pages, std::vector<std::string>{"register"});
  m_frame->pages.clear();
  EXPECT_TRUE(m_frame->HasMenuItemRight(2300));
  EXPECT_TRUE(m_frame->pages.empty());
  // the refused item's command stops at the check
  m_frame->pages.clear();
  m_frame->SendMessage(WM_COMMAND, 2301, 0);
  EXPECT_EQ(m_frame->pages, std::vector<std::string>{"register"});
}

TEST_F(FrameSignon, TimedMessagesAtTheFirstAndFifteenthTick) {
  m_frame->SetFrameTimer(1000110, 60000);
  for (int tick = 1; tick <= 29; ++tick) m_frame->OnTimerTick(1000110);
  EXPECT_TRUE(m_frame->KillTimer(1000110));
  m_frame->SetFrameTimer(1000110, 60000);
  m_frame->OnTimerTick(1000110);
  EXPECT_EQ(m_frame->GetTimedMsgTicks(), 30);
  EXPECT_FALSE(m_frame->KillTimer(1000110));  // gone after its 30th tick
  ASSERT_TRUE(WaitRequests("/pcinfo/query_timingMsg", 2));
  std::vector<std::string> sent;
  for (const peers::HttpRequest& r : m_peer.Requests())
    if (r.path == "/pcinfo/query_timingMsg") sent.push_back(r.FormValue("sendinterStr"));
  EXPECT_EQ(sent, (std::vector<std::string>{"1", "15"}));
}

TEST_F(FrameSignon, UsageRecordsGoUpOnceAndAnEmptyRecordSendsNothing) {
  m_frame->OnTimerTick(123463);
  calchubtest::T_LooseMerch a;
  a.merch.m_StrMerchName = u"松林纸业";
  a.merch.m_StrMerchCode = u"600101";
  m_frame->RecordUserAction(u"松林纸业-600101", 2);
  m_frame->RecordUserAction(u"松林纸业-600101", 2);
  m_frame->OnTimerTick(123463);
  m_frame->OnTimerTick(123463);
  ASSERT_TRUE(WaitRequests("/pcinfo/save_userRecord", 1));
  calchubtest::CCalchubHarness::PumpPending();
  EXPECT_EQ(m_peer.Count("/pcinfo/save_userRecord"), 1);
  EXPECT_TRUE(m_frame->GetUserActions().empty());
}

// The economic calendar is asked for the market's day, the data centre's
// server time, whatever the machine's zone and date (the request carries it
// to the sign-on service, though its form sends no field of it).
TEST_F(FrameSignon, TheEconomicCalendarIsAskedForTheMarketsDay) {
  qtest::MachineZone zone(qtest::MachineZone::kFarWest);
  peers::QuoteServer quotes;
  ASSERT_TRUE(quotes.Start());
  calchubtest::CFrameStandIn standIn(m_pHarness->Center());
  ASSERT_TRUE(calchubtest::LogInToQuoteServers(m_pHarness->Center(), {&quotes}, standIn));
  m_pDoc->SetCalendarTipAddress(m_peer.BaseUrl() + "/calendar/tip");
  CChartFrameSide* side = CChartFrameSide::Get();
  ASSERT_NE(side, nullptr);
  // the market's day: its times are the exchange's clock read as GMT
  const std::time_t now = static_cast<std::time_t>(quotes.Market().Now());
  std::tm fields{};
  gmtime_r(&now, &fields);
  CString want;
  want.Format(u"%d-%d-%d", fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday);
  EXPECT_EQ(side->EconomicCalendarDay(), want);
  // and the poll asks the calendar's address
  ASSERT_TRUE(side->StartEconomicCalendarPoll());
  EXPECT_TRUE(WaitRequests("/calendar/tip", 1));
  EXPECT_TRUE(::KillTimer(m_frame->m_hWnd, 10027));
}

}  // namespace
