// Alarms over whole sessions of the frame logged in to the quote server: the
// editor's switch kept over a restart, and a break the quote server's price
// moves through listed, told in a balloon and brought forward while the alarm
// window was never opened.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "AlarmCenterNew.h"
#include "Arbitrage.h"
#include "DlgAlarmModify.h"
#include "DlgAlarmNew.h"
#include "MainFrm.h"
#include "BlockManager.h"
#include "Merch.h"
#include "PathFactory.h"
#include "QintorDoc.h"
#include "QuoteServer.h"
#include "RealtimePrice.h"
#include "SelectionTestSupport.h"
#include "StatusBarEx.h"

using mftest::Pump;

namespace {

constexpr int kSessionWait = 30000;

struct T_SessionBalloon {
  CString title, text;
};

class AlarmSession : public seltest::SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    CStatusBarEx::SetBalloonSink([this](const CString& t, const CString& x, int, POINT) {
      balloons.push_back({t, x});
    });
    m_StrUser = m_pHarness->Center().GetUserName();
    ASSERT_FALSE(m_StrUser.IsEmpty());
    CMainFrame::SetFirstSession(true);  // whatever an earlier test of the process left
    m_pFrame->StartSession(m_StrUser);
    Pump();
    ASSERT_NE(m_pDoc->m_pAlarmCenter, nullptr);
  }
  void TearDown() override {
    CDlgAlarmModify::s_fnRunner = nullptr;
    CStatusBarEx::SetBalloonSink([](const CString&, const CString&, int, POINT) {});
    CMainFrame::SetFirstSession(true);
    SelectionTest::TearDown();
    CArbitrageManage::DelInstance();
  }
  // The frame closed as the user closes it and the next run's frame and log-in.
  void Restart() {
    m_pFrame->SetExitQuestion([] { return 1; });
    m_pFrame->SetOfflineOffer([] { return false; });
    m_pFrame->PrepareExit();
    m_pFrame->DestroyWindow();
    Pump();
    m_pFrame = nullptr;
    CArbitrageManage::DelInstance();
    // the next run: its own data centre, logged in again
    m_pLogInStandIn.reset();
    m_pDoc->m_pAbsCenterManager = nullptr;
    m_pHarness = std::make_unique<calchubtest::CCalchubHarness>();
    m_pDoc->m_pAbsCenterManager = &m_pHarness->Center();
    ASSERT_TRUE(CreateLoggedInFrame(m_server));
    m_pFrame->ShowWindow(SW_SHOWMAXIMIZED);
    Pump();
    CMainFrame::SetFirstSession(true);
    m_pFrame->StartSession(m_StrUser);
    Pump();
  }
  // The views' command "设置条件预警" on the merch, the breaks typed into the editor.
  void EditBreaks(CMerch* pMerch, const char16_t* pszUpper, const char16_t* pszLower) {
    seltest::CModalDriver driver;
    CDlgAlarmModify::s_fnRunner = [&](CDlgAlarmModify& d) {
      driver.Post([&] {
        HWND h = seltest::FindDialog(u"预警条件");
        ASSERT_NE(h, nullptr);
        ::SetDlgItemTextW(h, CDlgAlarmModify::kIdUpper, pszUpper);
        ::SetDlgItemTextW(h, CDlgAlarmModify::kIdLower, pszLower);
        seltest::Click(h, IDOK);
      });
      return d.DoModal();
    };
    ASSERT_TRUE(CDlgAlarmModify::EditMerchAlarm(pMerch));
    CDlgAlarmModify::s_fnRunner = nullptr;
  }
  size_t SimIndex(CMerch* pMerch) {
    const peers::SimMerch* s = m_server.Market().Find(static_cast<uint16_t>(pMerch->m_iMarketId),
                                                      std::string(CStringA(pMerch->m_StrMerchCode).GetString()));
    EXPECT_NE(s, nullptr);
    return s ? s->index : 0;
  }
  // A time of the market's morning later than any moved to before in this program (its merchs
  // outlive a case, and a price pushed at an earlier time than the one a merch holds is refused).
  // (and after the market's own clock: the quotes it served are held at their times)
  uint32_t NextMinute(uint32_t uDay) {
    static uint32_t s_last = 0;
    const uint32_t now = m_server.Market().Now();
    const uint32_t t = std::max({uDay + (9 * 60 + 35) * 60, now - now % 60 + 60, s_last + 60});
    s_last = t;
    return t;
  }
  // The quote server's price of the merch moved to `fLast` and pushed; waits until the terminal has it.
  void MovePrice(CMerch* pMerch, float fLast, uint32_t uTime) {
    const size_t i = SimIndex(pMerch);
    peers::SimQuote q = m_server.Market().Quote(i);
    q.last = fLast;
    q.high = std::max(q.high, fLast);
    q.low = q.low > 0 ? std::min(q.low, fLast) : fLast;
    q.time = uTime;
    // a trade at that price (before the open the market has none: a quote without one shows the close)
    q.volumeCur = 100;
    q.volumeTotal += q.volumeCur;
    q.amount += q.volumeCur * fLast;
    if (q.open <= 0) q.open = fLast;
    m_server.Market().SetQuote(i, q);
    // pushed again until the terminal holds it (an answer asked before the move can come after the push)
    const auto held = [&] { return pMerch->m_pRealtimePrice && pMerch->m_pRealtimePrice->m_fPriceNew == fLast; };
    for (int k = 0; k < kSessionWait / 1000 && !held(); ++k) {
      m_server.Push(peers::QuoteServer::Packet(251, 0, 2, m_server.PriceRecord(i, false)));
      calchubtest::CCalchubHarness::PumpUntil(held, 1000);
    }
    ASSERT_TRUE(held());
    Pump(20);
  }
  CString m_StrUser;
  std::vector<T_SessionBalloon> balloons;
};

TEST_F(AlarmSession, TheEditorsAlarmsAreOnAgainAfterARestart) {
  CAlarmCenterNew* alarms = m_pDoc->m_pAlarmCenter;
  ASSERT_EQ(alarms->GetAlarmFlag(), 0);  // a new user's alarms are off
  CMerch* merch = Merch(0);
  ASSERT_NE(merch, nullptr);
  const CString code = merch->m_StrMerchCode;
  const int market = merch->m_iMarketId;
  EditBreaks(merch, u"99", u"1");
  EXPECT_EQ(alarms->GetAlarmFlag(), 1);
  Restart();
  alarms = m_pDoc->m_pAlarmCenter;
  ASSERT_NE(alarms, nullptr);
  EXPECT_EQ(alarms->GetAlarmFlag(), 1);
  CMerch* again = nullptr;
  m_pHarness->Center().GetMerchManager().FindMerch(code, market, again);
  ASSERT_NE(again, nullptr);
  CAlarmConditions held;
  ASSERT_TRUE(alarms->GetMerchFixAlarms(again, held));
  EXPECT_EQ(held.m_fPriceUp, 99.f);
  EXPECT_EQ(held.m_fPriceDown, 1.f);
  // the pop-up's "开启预警" as it comes back
  CDlgAlarmNew::ToggleFramePopup();
  CDlgAlarmNew* popup = CDlgAlarmNew::GetFramePopup(false);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->IsDlgButtonChecked(CDlgAlarmNew::kIdAlarmOn), BST_CHECKED);
}

TEST_F(AlarmSession, ABreakPassedWhileTheAlarmWindowWasNeverOpenedIsListedToldAndShown) {
  CMerch* merch = Merch(0);
  ASSERT_NE(merch, nullptr);
  // the day at the market: a price of 4.76 at 09:35
  const uint32_t day = m_server.Market().Now() - m_server.Market().Now() % 86400;
  MovePrice(merch, 4.76f, NextMinute(day));
  const CDlgAlarmNew* early = CDlgAlarmNew::GetFramePopup(false);
  ASSERT_TRUE(!early || !early->IsWindowVisible());  // the alarm window was never opened
  EditBreaks(merch, u"0", u"4.74");  // a lower break alone
  balloons.clear();
  // a minute on: the price passes under the lower break
  MovePrice(merch, 4.73f, NextMinute(day));
  CDlgAlarmNew* popup = CDlgAlarmNew::GetFramePopup(false);
  ASSERT_NE(popup, nullptr) << "nobody heard the alarm";
  EXPECT_TRUE(popup->IsWindowVisible());
  CGridCtrl& grid = popup->GetGrid();
  ASSERT_EQ(grid.GetRowCount(), 2);
  EXPECT_EQ(grid.GetItemText(1, 2), merch->m_StrMerchCode);
  EXPECT_EQ(grid.GetItemText(1, 5), CString(u"下破 4.74"));
  ASSERT_EQ(balloons.size(), 1u);
  EXPECT_NE(balloons[0].text.Find(u"下破 4.74"), -1);
  seltest::SelectionTest::SavePicture(*popup, "alarm-closed-window-break.png");
}

TEST_F(AlarmSession, TheTimeColumnShowsTheMarketsOwnTime) {
  CMerch* merch = Merch(0);
  ASSERT_NE(merch, nullptr);
  const uint32_t day = m_server.Market().Now() - m_server.Market().Now() % 86400;
  MovePrice(merch, 4.76f, NextMinute(day));
  EditBreaks(merch, u"0", u"4.74");  // a lower break alone
  const uint32_t at = NextMinute(day);
  MovePrice(merch, 4.73f, at);
  CString StrAt;
  StrAt.Format(u"%02u:%02u", (at % 86400) / 3600, (at % 3600) / 60);
  CDlgAlarmNew* popup = CDlgAlarmNew::GetFramePopup(false);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->GetGrid().GetRowCount(), 2);
  EXPECT_EQ(popup->GetGrid().GetItemText(1, 0), StrAt);  // as the tick and trend views show it
  // the alerts of the main-force monitor on the same clock
  const float price = 4.73f, volume = 300;
  popup->AddMonitorAlarm(merch, CGmtTime(at), &price, &volume, u"主力买入");
  EXPECT_EQ(popup->GetGrid().GetItemText(1, 0), StrAt);
}

TEST_F(AlarmSession, DamagedUserFilesAreKeptAsideAndToldOnceInOneMessage) {
  namespace fs = std::filesystem;
  const std::string cut =
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA app=\"qintor\"><Merch market=\"0\" code";
  const fs::path files[] = {qtstr::ToUtf8(CPathFactory::GetUserBlocksFileFullName(m_StrUser)),
                            qtstr::ToUtf8(CPathFactory::GetAlarmMerchPath(m_StrUser)),
                            qtstr::ToUtf8(CPathFactory::GetArbitragePath(m_StrUser)),
                            qtstr::ToUtf8(CPathFactory::GetPrivateConfigPath(m_StrUser) + u"marks.xml")};
  for (const fs::path& f : files) {
    fs::create_directories(f.parent_path());
    std::ofstream(f, std::ios::binary) << cut;
  }
  s_said.clear();
  Restart();
  ASSERT_NE(m_pDoc->m_pAlarmCenter, nullptr);
  ASSERT_EQ(s_said.size(), 1u);
  const CString said = s_said[0];
  for (const fs::path& f : files) {
    EXPECT_NE(said.Find(qtstr::FromUtf8(f.filename().string())), -1) << f;
    // the copy named in the message holds the file as it was
    std::vector<fs::path> copies;
    for (const auto& e : fs::directory_iterator(f.parent_path())) {
      const std::string n = e.path().filename().string();
      if (n != f.filename().string() && n.rfind(f.filename().string() + ".", 0) == 0) copies.push_back(e.path());
    }
    ASSERT_EQ(copies.size(), 1u) << f;
    const fs::path whole = fs::absolute(copies[0]).lexically_normal();
    EXPECT_NE(said.Find(qtstr::FromUtf8(whole.string())), -1) << qtstr::ToUtf8(said) << "\n" << whole;
    std::ifstream in(copies[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), cut) << copies[0];
  }
  // the defaults in their place; a second session says nothing
  EXPECT_GT(CUserBlockManager::Instance()->GetBlockCount(), 0);
  s_said.clear();
  Restart();
  EXPECT_TRUE(s_said.empty()) << qtstr::ToUtf8(s_said.empty() ? CString() : s_said[0]);
}

// Every file the log-in refuses, whoever reads it (the user's blocks and
// lists, alarms and models with bytes that are not UTF-8, alarms and models
// that read as XML but that their own readers refuse), is named in the
// log-in's one box with the copy kept of it.
TEST_F(AlarmSession, EveryFileRefusedAtTheLogInIsNamedWithItsCopyInOneBox) {
  namespace fs = std::filesystem;
  const std::string cut =
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA app=\"qintor\"><Merch market=\"0\" code";
  const std::string notUtf8 = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA app=\"qintor\" n=\"\xe7\xff\"/>";
  // well-formed, so only the store's reader refuses it: another store's root
  const std::string foreign = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<markData app=\"qintor\"/>";
  struct T_File {
    CString path;
    const std::string* bytes;
  };
  const struct {
    const char* what;
    std::vector<T_File> files;
  } rounds[] = {
      {"refused as they are read at the log-in",
       {{CPathFactory::GetCustomBlocksFileFullName(m_StrUser), &cut},
        {CPathFactory::GetUserBlocksFileFullName(m_StrUser), &notUtf8},
        {CPathFactory::GetAlarmMerchPath(m_StrUser), &notUtf8},
        {CPathFactory::GetArbitragePath(m_StrUser), &notUtf8}}},
      {"refused by the alarm and model readers alone",
       {{CPathFactory::GetCustomBlocksFileFullName(m_StrUser), &cut},
        {CPathFactory::GetAlarmMerchPath(m_StrUser), &foreign},
        {CPathFactory::GetArbitragePath(m_StrUser), &foreign}}},
  };
  for (const auto& round : rounds) {
    SCOPED_TRACE(round.what);
    for (const auto& f : round.files) {
      const fs::path p = qtstr::ToUtf8(f.path);
      fs::create_directories(p.parent_path());
      for (const auto& e : fs::directory_iterator(p.parent_path()))  // the copies of the round before
        if (e.path().filename().string().rfind(p.filename().string() + ".", 0) == 0) fs::remove(e.path());
      std::ofstream(p, std::ios::binary) << *f.bytes;
    }
    s_said.clear();
    Restart();
    Pump();
    ASSERT_EQ(s_said.size(), 1u);
    const CString said = s_said[0];
    for (const auto& f : round.files) {
      const fs::path p = qtstr::ToUtf8(f.path);
      SCOPED_TRACE(p.string());
      EXPECT_NE(said.Find(qtstr::FromUtf8(p.filename().string())), -1) << qtstr::ToUtf8(said);
      // a copy beside it, named in the box, holding the file as it was
      std::vector<fs::path> copies;
      for (const auto& e : fs::directory_iterator(p.parent_path())) {
        const std::string n = e.path().filename().string();
        if (n != p.filename().string() && n.rfind(p.filename().string() + ".", 0) == 0) copies.push_back(e.path());
      }
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_NE(said.Find(qtstr::FromUtf8(fs::absolute(copies[0]).lexically_normal().string())), -1);
      std::ifstream in(copies[0], std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), *f.bytes);
    }
  }
}

}  // namespace
