// The market statistics against a loopback web server: the flag file, a
// month's download and its notices, today's refresh inside the window, the
// retries and the checks of what the server publishes.
#include <gtest/gtest.h>

#include <mutex>

#include "CalchubHarness.h"
#include "CodeFile.h"
#include "HttpServicePeer.h"
#include "MarketData.h"
#include "SysConfig.h"
#include "TempInstall.h"
#include "TextCoding.h"
#include "WebUrl.h"

namespace {

using calchubtest::CCalchubHarness;

// One recorded notice. Values a notice does not carry stay 0, so an end notice has a day but
// neither count nor index.
struct T_Seen {
  int kind;  // 0 today, 1 begin, 2 progress, 3 end
  long day;
  int count, index;
};

// Keeps the notices in the order they arrive. Reads and writes go through m_lock, so a notice may
// come in on another thread while the test looks at the list.
class CRecordingNotify : public CMarketDataNotify {
 public:
  void OnTodayDataUpdated() override { Add({0, 0, 0, 0}); }
  void OnMonthDownloadBegin(long d, int n) override { Add({1, d, n, 0}); }
  void OnMonthDownloadProgress(long d, int n, int i) override { Add({2, d, n, i}); }
  void OnMonthDownloadEnd(long d) override { Add({3, d, 0, 0}); }
  // Returns a copy, so a caller can walk it without holding the lock. Count relies on this: m_lock
  // is not recursive, and holding it around a call to Seen would deadlock.
  std::vector<T_Seen> Seen() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_seen;
  }
  size_t Count(int kind) {
    size_t n = 0;
    for (const T_Seen& s : Seen()) n += s.kind == kind ? 1 : 0;
    return n;
  }

 private:
  void Add(const T_Seen& s) {
    std::lock_guard<std::mutex> g(m_lock);
    m_seen.push_back(s);
  }
  std::mutex m_lock;
  std::vector<T_Seen> m_seen;
};

// Builds a day file as the raw bytes of one T_BlockDayStat after another, with no header. The
// blocks keep the order given, which the tests rely on when they index the records read back.
std::string DayFile(std::initializer_list<std::pair<int, int>> blocks) {
  std::string bytes;
  for (auto [id, rise] : blocks) {
    T_BlockDayStat r;
    r.m_iBlockId = id;
    r.m_iRise = rise;
    bytes.append(reinterpret_cast<const char*>(&r), sizeof(r));
  }
  return bytes;
}

unsigned Crc(const std::string& s) { return CCodeFile::crc_32(s.data(), static_cast<int>(s.size())); }

class MarketDataWeb : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    qtest::TempInstallTest::SetUp();
    ASSERT_TRUE(m_peer.Start());
    m_jan5 = DayFile({{7634, 5}, {1, 9}, {7700, 6}});
    m_jan6 = DayFile({{7701, 7}});
    m_feb = DayFile({{7702, 8}});
    // Six entries are listed but only three count as days: 5 January, 6 January and 10 February.
    // FlagRead waits for exactly that number, so adding or removing a valid entry here means
    // changing it there.
    std::string flag = "<?xml version=\"1.0\"?><files>";
    flag += "<file name=\"20240105.dat\" crc32=\"" + std::to_string(Crc(m_jan5)) + "\"/>";
    flag += "<file name=\"20240106.dat\" crc32=\"" + std::to_string(Crc(m_jan6)) + "\"/>";
    // Flipping the lowest bit guarantees a different checksum whatever the bytes are. The day
    // itself is still listed, so its download is attempted.
    flag += "<file name=\"20240210.dat\" crc32=\"" + std::to_string(Crc(m_feb) ^ 1) + "\"/>";  // not what is served
    // Entries that must be dropped: a name that climbs out of the folder, a date one digit short
    // and, on the next line, a good name with an empty checksum.
    flag += "<file name=\"../../evil.dat\" crc32=\"1\"/><file name=\"2024011.dat\" crc32=\"1\"/>";
    flag += "<file name=\"20240107.dat\" crc32=\"\"/></files>";
    m_peer.SetAnswer("/md/historyflag.xml", {200, flag, "text/xml"});
    m_peer.SetAnswer("/md/20240105.dat", {200, m_jan5, "application/octet-stream"});
    m_peer.SetAnswer("/md/20240106.dat", {200, m_jan6, "application/octet-stream"});
    m_peer.SetAnswer("/md/20240210.dat", {200, m_feb, "application/octet-stream"});
    CUrlAliasConfig::Instance().SetUrl(u"marketData",
                                       CString(_Utf8ToUnicode((m_peer.BaseUrl() + "/md").c_str()).c_str()));
    // The configuration is a singleton that outlives the test, so the values changed by a test are
    // kept here for TearDown.
    CSysConfig* config = CSysConfig::Instance();
    m_saved[0] = config->m_iMarketDataBegin;
    m_saved[1] = config->m_iMarketDataEnd;
    m_saved[2] = config->m_iMarketDataFrequency;
    CMarketData& md = CMarketData::Instance();
    // The source reads m_now at each call, so a test moves the server clock by assigning that
    // member. It captures the fixture, which is why TearDown has to clear it.
    md.SetServerTimeSource([this] { return m_now; });
    md.AddNotify(&m_notify);
  }
  void TearDown() override {
    CMarketData& md = CMarketData::Instance();
    // Stop comes before the listener and the clock are taken away, since both belong to this
    // fixture and the singleton lives on after it.
    md.Stop();
    md.RemoveNotify(&m_notify);
    md.SetServerTimeSource({});
    md.SetDownloader({});
    CSysConfig* config = CSysConfig::Instance();
    config->m_iMarketDataBegin = m_saved[0];
    config->m_iMarketDataEnd = m_saved[1];
    config->m_iMarketDataFrequency = m_saved[2];
    CUrlAliasConfig::Instance().Reset();
    // Reloaded only after the saved values are back, so the singleton does not carry this test's
    // window into the next one.
    md.ReloadSettings();
    m_peer.Stop();
    qtest::TempInstallTest::TearDown();
  }
  bool FlagRead() {
    return CCalchubHarness::PumpUntil([] {
      std::set<long> days;
      CMarketData::Instance().GetFlagDays(days);
      return days.size() == 3;
    });
  }

  peers::HttpServicePeer m_peer;
  CRecordingNotify m_notify;
  int m_saved[3] = {-1, -1, -1};
  std::string m_jan5, m_jan6, m_feb;
  // 3:00 is minute 180, inside the default window of 90 to 510, and the date matches the served
  // 20240106.dat, so a timer tick has something to fetch.
  CGmtTime m_now{CGmtTime(2024, 1, 6, 3, 0, 0)};
};

TEST_F(MarketDataWeb, AMonthIsFetchedWithBeginProgressAndEnd) {
  CMarketData& md = CMarketData::Instance();
  md.Start();
  ASSERT_TRUE(FlagRead());
  std::set<long> days;
  md.GetFlagDays(days);
  EXPECT_EQ(days.count(CMarketData::ParseDayFileName(u"20240105.dat")), 1u);
  // The 20th has no file of its own: a day stands for its whole month, and the notices hand back
  // the day that was asked for.
  const long jan = static_cast<long>(CGmtTime(2024, 1, 20, 0, 0, 0).GetTime());
  EXPECT_FALSE(md.QueryMonth(jan));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return m_notify.Count(3) == 1; }));
  const std::vector<T_Seen> seen = m_notify.Seen();
  // One begin, one progress for each of the two January files, and one end.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].kind, 1);
  EXPECT_EQ(seen[0].count, 2);
  EXPECT_EQ(seen[1].kind, 2);
  EXPECT_EQ(seen[1].index, 1);
  EXPECT_EQ(seen[2].index, 2);
  for (const T_Seen& s : seen) EXPECT_EQ(s.day, jan);
  CDayStatMap month;
  ASSERT_TRUE(md.GetMonthData(CGmtTime(jan), month));
  ASSERT_EQ(month.size(), 2u);
  const auto& first = month.begin()->second;
  ASSERT_EQ(first.size(), 2u);  // block 1 is not shown
  EXPECT_EQ(first[0].m_iRise, 5);
  EXPECT_EQ(first[1].m_iBlockId, 7700);
  EXPECT_TRUE(md.QueryMonth(jan));  // held: nothing queued
  // the files are stored under the names the dates make; the bad names were never asked
  EXPECT_TRUE(std::filesystem::exists(InstallDir() / "marketdata" / "20240105.dat"));
  for (const std::string& path : m_peer.Paths()) EXPECT_EQ(path.find("evil"), std::string::npos) << path;
  // a month the flag file does not list says nothing
  EXPECT_FALSE(md.QueryMonth(static_cast<long>(CGmtTime(2023, 5, 1, 0, 0, 0).GetTime())));
  // The condition never holds, so this pumps messages until the time runs out and gives an
  // unwanted notice the chance to arrive.
  CCalchubHarness::PumpUntil([] { return false; }, 1500);
  EXPECT_EQ(m_notify.Seen().size(), 4u);
}

TEST_F(MarketDataWeb, AFileWhoseChecksumDiffersIsTriedFourTimesAndNotKept) {
  CMarketData& md = CMarketData::Instance();
  md.Start();
  ASSERT_TRUE(FlagRead());
  const long feb = static_cast<long>(CGmtTime(2024, 2, 1, 0, 0, 0).GetTime());
  EXPECT_FALSE(md.QueryMonth(feb));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return m_notify.Count(3) == 1; }));
  // Progress is told once per file, not once per attempt, and the end notice comes even though the
  // file failed.
  EXPECT_EQ(m_notify.Count(2), 1u);
  EXPECT_EQ(m_peer.Count("/md/20240210.dat"), 4);
  CDayStatMap month;
  EXPECT_FALSE(md.GetMonthData(CGmtTime(feb), month));
  EXPECT_FALSE(std::filesystem::exists(InstallDir() / "marketdata" / "20240210.dat"));
}

TEST_F(MarketDataWeb, TodayIsReloadedWhenTheFourthAttemptSucceeds) {
  CMarketData& md = CMarketData::Instance();
  md.Start();
  ASSERT_TRUE(FlagRead());
  // Three failures use up three attempts and the fourth gets the file, hence four requests below.
  m_peer.FailNext("/md/20240106.dat", 3);
  md.OnTimer(CMarketData::kTimerId);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return m_notify.Count(0) == 1; }, 60000));
  EXPECT_EQ(m_peer.Count("/md/20240106.dat"), 4);
  // No month was queried here, so January holds only the refreshed day and begin() is 6 January.
  CDayStatMap month;
  ASSERT_TRUE(md.GetMonthData(m_now, month));
  EXPECT_EQ(month.begin()->second[0].m_iRise, 7);
  // five failures: nothing is reloaded and nobody is told
  m_peer.FailNext("/md/20240106.dat", 5);
  md.OnTimer(CMarketData::kTimerId);
  // The peer's count runs on: 4 earlier requests plus 4 now make 8. The fifth failure is never
  // used, because the attempts end at four.
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return m_peer.Count("/md/20240106.dat") == 8; }));
  CCalchubHarness::PumpUntil([] { return false; }, 1000);
  EXPECT_EQ(m_notify.Count(0), 1u);
  // other timers, and no listener, do nothing
  md.RemoveNotify(&m_notify);
  md.OnTimer(CMarketData::kTimerId);
  md.OnTimer(30001);
  CCalchubHarness::PumpUntil([] { return false; }, 1000);
  EXPECT_EQ(m_peer.Count("/md/20240106.dat"), 8);
}

// A new start lists none of the last start's days: the flag file of its own is read first.
TEST_F(MarketDataWeb, ARestartListsNoDaysUntilItsFlagFileIsRead) {
  CMarketData& md = CMarketData::Instance();
  md.Start();
  ASSERT_TRUE(FlagRead());
  // Holding the answer back keeps the second start in the state between asking for the flag file
  // and having it.
  m_peer.Hold("/md/historyflag.xml");
  md.Start();
  std::set<long> days;
  md.GetFlagDays(days);
  EXPECT_TRUE(days.empty()) << days.size();
  // The second request has now reached the server but is unanswered, so the list must still be
  // empty.
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return m_peer.Count("/md/historyflag.xml") == 2; }));
  md.GetFlagDays(days);
  EXPECT_TRUE(days.empty()) << days.size();
  m_peer.Release("/md/historyflag.xml");
  EXPECT_TRUE(FlagRead());
}

TEST_F(MarketDataWeb, TheWindowFollowsTheConfigurationAndTheServerDay) {
  CMarketData& md = CMarketData::Instance();
  CSysConfig* config = CSysConfig::Instance();
  // With -1 in all three, the built-in values apply: 90 is 1:30, 510 is 8:30.
  config->m_iMarketDataBegin = config->m_iMarketDataEnd = config->m_iMarketDataFrequency = -1;
  md.ReloadSettings();
  EXPECT_EQ(md.GetBeginMinutes(), 90);
  EXPECT_EQ(md.GetEndMinutes(), 510);
  EXPECT_EQ(md.GetFrequency(), 5000);
  struct Case {
    int h, m;
    bool in;
  };
  // Both limits belong to the window: minutes 90 and 510 are in, 89 and 511 are out.
  for (const Case& c : {Case{1, 29, false}, Case{1, 30, true}, Case{8, 30, true}, Case{8, 31, false}}) {
    m_now = CGmtTime(2024, 1, 6, c.h, c.m, 0);
    EXPECT_EQ(md.IsInFetchWindow(), c.in) << c.h << ":" << c.m;
  }
  // A begin of 0 does not mean midnight: 3:00, inside the window before, is now outside it.
  config->m_iMarketDataBegin = 0;
  md.ReloadSettings();
  m_now = CGmtTime(2024, 1, 6, 3, 0, 0);
  EXPECT_FALSE(md.IsInFetchWindow());
  md.Start();
  ASSERT_TRUE(FlagRead());
  // The day is listed and a listener is present, so only the window can hold this request back.
  md.OnTimer(CMarketData::kTimerId);
  CCalchubHarness::PumpUntil([] { return false; }, 1500);
  EXPECT_EQ(m_peer.Count("/md/20240106.dat"), 0);
}

}  // namespace
