/*
 * Runs the offline store's manager in a temporary program folder and checks both what its reads
 * return and what lands on disk. The fixture hands each test a constructed manager; several tests
 * destroy it and build another, so that what they read must come from files and not from memory.
 * Results of the writer thread are awaited by polling with a limit, on a test clock that some
 * tests speed up or move forward. Expected file sizes follow from 48 bytes for a bar or tick and
 * 392 for a realtime price.
 */
#include "OfflineDataManager.h"

#include "Clock.h"
#include "OfflineFiles.h"
#include "OfflineTestSupport.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace offlinetest;
namespace fs = std::filesystem;

namespace {

const int64_t KMon = Gmt(2024, 3, 4);
// At(9, 31) lies 34260 seconds after the midnight in KMon.
int64_t At(int h, int m, int s = 0) { return KMon + h * 3600 + m * 60 + s; }

// The tests use relative paths, so the base class has to set up the temporary folder before a
// manager is built, and may take it away once the manager is gone.
class OfflineManagerTest : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    qtest::TempInstallTest::SetUp();
    manager = std::make_unique<COfflineDataManager>();
    ASSERT_EQ(manager->Construct(), 1u);
  }
  void TearDown() override {
    // Comes first because the manager still saves queued data while it is destroyed, and needs the
    // folder for that.
    manager.reset();
    qtclock::Reset();
    qtest::TempInstallTest::TearDown();
  }
  // Waits (generously) until the writer thread has taken the price over.
  bool WaitForPrice(long m, const CString& code, float latest) {
    // At most 2000 rounds of 10 ms on the test clock, so a price that does not arrive fails the
    // test instead of hanging it. The exact float comparison works because the tests use small
    // whole numbers.
    for (int i = 0; i < 2000; ++i) {
      CRealtimePrice p;
      manager->ReadOfflineRealtimePrice(m, code, p);
      if (p.m_fPriceNew == latest) return true;
      qtclock::SleepMs(10);
    }
    return false;
  }
  std::unique_ptr<COfflineDataManager> manager;
};

CRealtimePrice Price(long m, const CString& code, float latest, int64_t t = 0) {
  CRealtimePrice p;
  p.m_iMarketId = (int32_t)m;
  p.m_StrMerchCode = code;
  p.m_fPriceNew = latest;
  p.m_TimeCurrent = CMsTime(CGmtTime(t));
  return p;
}

TEST_F(OfflineManagerTest, KLinesAreMergedSavedAndReadBack) {
  manager->WriteOfflineKLines(1, u"600000", EKTBMinute, EOKTIndexData, BarRun(At(9, 31), 60, 10));
  // Ten bars of 48 bytes, on disk as soon as the write returns. Index data keeps its newest bar;
  // vipdata would drop it and leave 432 bytes.
  EXPECT_EQ(fs::file_size("indexdata/1/kline/1_600000.min"), 480u);
  CGmtTime first, last;
  long count;
  EXPECT_EQ(manager->GetOfflineKLinesSnapshot(1, u"600000", EKTBMinute, EOKTIndexData, first, last, count), 1u);
  EXPECT_EQ(first.GetTime(), At(9, 31));
  EXPECT_EQ(last.GetTime(), At(9, 40));
  EXPECT_EQ(count, 10);

  // a second manager finds it on disk, under any case of the code
  manager.reset();
  // Built after the first manager is gone, so the reads below cannot be served from its memory.
  manager = std::make_unique<COfflineDataManager>();
  ASSERT_EQ(manager->Construct(), 1u);
  CArray<CKLine> out;
  struct Case {
    const char* what;
    int64_t t;
    long count;
    std::vector<int64_t> expected;
  };
  // A negative count reads backwards from the time, a positive one forwards. 9:36:30 with -5
  // starts at the 9:36 bar and goes back to 9:32; 9:38:01 with 3 starts at 9:39 and finds two bars
  // before the series ends.
  const Case cases[] = {
      {"five ending at the bar at or before", At(9, 36, 30), -5, {At(9, 32), At(9, 33), At(9, 34), At(9, 35), At(9, 36)}},
      {"fewer when the series is short", At(9, 32), -5, {At(9, 31), At(9, 32)}},
      {"before the first bar", At(9, 0), -5, {}},
      {"count 0", At(9, 35), 0, {}},
      {"three starting at the bar at or after", At(9, 38, 1), 3, {At(9, 39), At(9, 40)}},
      {"after the last bar", At(9, 41), 3, {}},
  };
  for (const Case& c : cases) {
    manager->ReadOfflineKLines(1, u"600000", EKTBMinute, EOKTIndexData, CGmtTime(c.t), c.count, out);
    EXPECT_EQ(Times(out), c.expected) << c.what;
  }
  // Both ends belong to the range, so 9:33 to 9:35 gives three bars; the same range turned round
  // gives none.
  manager->ReadOfflineKLines(1, u"600000", EKTBMinute, EOKTIndexData, CGmtTime(At(9, 33)), CGmtTime(At(9, 35)), out);
  EXPECT_EQ(Times(out), (std::vector<int64_t>{At(9, 33), At(9, 34), At(9, 35)}));
  manager->ReadOfflineKLines(1, u"600000", EKTBMinute, EOKTIndexData, CGmtTime(At(9, 35)), CGmtTime(At(9, 33)), out);
  EXPECT_EQ(out.GetSize(), 0);
  manager->ReadOfflineKLines(1, u"60000a", EKTBMinute, EOKTIndexData, out);
  EXPECT_EQ(out.GetSize(), 0);

  // offlinedata gives the whole series whatever is asked
  manager->WriteOfflineKLines(1, u"600000", EKTBDay, EOKTOfflineData, BarRun(KMon, 86400, 4));
  // Count 0 gave nothing for index data above. Here it gives all four bars, and so does a range
  // that lies decades before them.
  manager->ReadOfflineKLines(1, u"600000", EKTBDay, EOKTOfflineData, CGmtTime(KMon), 0, out);
  EXPECT_EQ(out.GetSize(), 4);
  manager->ReadOfflineKLines(1, u"600000", EKTBDay, EOKTOfflineData, CGmtTime(0), CGmtTime(1), out);
  EXPECT_EQ(out.GetSize(), 4);

  manager->RemoveOfflineKLines(1, u"600000", EKTBMinute, EOKTIndexData);
  EXPECT_FALSE(fs::exists("indexdata/1/kline/1_600000.min"));
  // The series has to be gone from memory as well as from disk, or the snapshot would still find
  // it.
  EXPECT_EQ(manager->GetOfflineKLinesSnapshot(1, u"600000", EKTBMinute, EOKTIndexData, first, last, count), 0u);
  EXPECT_EQ(count, 0);
}

TEST_F(OfflineManagerTest, KeysWithoutAPathStayInMemory) {
  // Counts the entries directly in the program folder; the same number after the writes shows that
  // no new folder or file appeared at that level.
  const auto laidOut = std::distance(fs::directory_iterator("."), fs::directory_iterator());
  // Each key lacks a path for its own reason: a negative market, an empty code, a base without an
  // extension, and a code with slashes in it.
  manager->WriteOfflineKLines(-1, u"600000", EKTBDay, EOKTVipData, BarRun(KMon, 86400, 3));
  manager->WriteOfflineKLines(1, u"", EKTBDay, EOKTVipData, BarRun(KMon, 86400, 3));
  manager->WriteOfflineKLines(1, u"600000", (E_KLineTypeBase)5, EOKTVipData, BarRun(KMon, 86400, 3));
  manager->WriteOfflineTicks(1, u"../../escape", CArray<CTick>());
  CArray<CTick> ticks;
  ticks.Add(Tick(At(10, 0), 0));
  manager->WriteOfflineTicks(1, u"../../escape", ticks);
  CArray<CKLine> out;
  manager->ReadOfflineKLines(1, u"600000", (E_KLineTypeBase)5, EOKTVipData, out);
  EXPECT_EQ(out.GetSize(), 2);  // vipdata drops the newest bar
  CArray<CTick> tout;
  manager->ReadOfflineTicks(1, u"../../escape", tout);
  EXPECT_EQ(tout.GetSize(), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), laidOut);  // nothing new
  EXPECT_FALSE(fs::exists(InstallDir().parent_path() / "escape"));
}

TEST_F(OfflineManagerTest, TickReadsCompareWholeSeconds) {
  CArray<CTick> ticks;
  // The tick at 5.300 is the telling one: with its milliseconds dropped it would count as
  // 10:00:05, and the range read below would give three ticks.
  for (auto [s, ms] : {std::pair{3, 0u}, {4, 500u}, {5, 0u}, {5, 300u}, {6, 0u}}) ticks.Add(Tick(At(10, 0, s), ms));
  manager->WriteOfflineTicks(2, u"IF01", ticks);
  EXPECT_EQ(fs::file_size("vipdata/2/tick/2_IF01.tik"), 240u);
  CArray<CTick> out;
  // Written as IF01 and asked for as if01: the case of the code makes no difference.
  manager->ReadOfflineTicks(2, u"if01", CGmtTime(At(10, 0, 4)), CGmtTime(At(10, 0, 5)), out);
  ASSERT_EQ(out.GetSize(), 2);  // 10:00:05.300 lies after 10:00:05
  EXPECT_EQ(out[1].m_TimeCurrent.m_time.GetTime(), At(10, 0, 5));
  // Two ticks back from 10:00:05 are 5.000 and 4.500. Had 5.300 been counted, the first would be
  // 5.000, with 0 milliseconds.
  manager->ReadOfflineTicks(2, u"IF01", CGmtTime(At(10, 0, 5)), -2, out);
  ASSERT_EQ(out.GetSize(), 2);
  EXPECT_EQ(out[0].m_TimeCurrent.m_milliseconds, 500u);
  CGmtTime first, last;
  long count;
  EXPECT_EQ(manager->GetOfflineTicksSnapshot(2, u"IF01", first, last, count), 1u);
  EXPECT_EQ(first.GetTime(), At(10, 0, 3));
  EXPECT_EQ(last.GetTime(), At(10, 0, 6));
  EXPECT_EQ(count, 5);
}

// Reads do not count as use: the first-created of 24 buffers, read again,
// is the one a 25th key evicts; written to, it would have stayed.
TEST_F(OfflineManagerTest, EvictionFollowsLoadsAndWritesOnly) {
  // The round's number is part of each code, so the second round does not meet the files of the
  // first.
  for (int protect = 0; protect < 2; ++protect) {
    manager = std::make_unique<COfflineDataManager>();
    ASSERT_EQ(manager->Construct(), 1u);
    CString code;
    for (int i = 0; i < 24; ++i) {
      code.Format(u"C%d_%02d", protect, i);
      manager->WriteOfflineKLines(1, code, EKTBDay, EOKTIndexData, BarRun(KMon, 86400, 2));
      // Gives each buffer its own age, so that it is certain which one is the oldest.
      qtclock::Advance(5);
    }
    code.Format(u"C%d_00", protect);
    CArray<CKLine> out;
    manager->ReadOfflineKLines(1, code, EKTBDay, EOKTIndexData, out);
    // This bar is the day after the two stored ones, so the series grows to three and the write
    // renews the buffer's age.
    if (protect) manager->WriteOfflineKLines(1, code, EKTBDay, EOKTIndexData, BarRun(KMon + 2 * 86400, 86400, 1));
    qtclock::Advance(5);
    // There is no file for this key, yet reading it takes up a buffer and pushes another out.
    manager->ReadOfflineKLines(1, u"NEW", EKTBDay, EOKTIndexData, out);  // the 25th key
    // The file of the first key is now changed behind the store's back: an
    // evicted buffer reloads it, a cached one does not see the change.
    const fs::path file = fs::path("indexdata/1/kline") / ("1_C" + std::to_string(protect) + "_00.day");
    // An emptied file tells the two outcomes apart: a reload gives 0 bars, while the cached series
    // still has its 3.
    ASSERT_TRUE(qtest::WriteFile(file, ""));
    manager->ReadOfflineKLines(1, code, EKTBDay, EOKTIndexData, out);
    EXPECT_EQ(out.GetSize(), protect ? 3 : 0) << protect;
  }
}

TEST_F(OfflineManagerTest, RealtimePricesGoThroughTheWriter) {
  qtclock::SetSpeed(20);
  CGmtTime t;
  // A merch without any price still gives 1, with a time of 0.
  EXPECT_EQ(manager->GetOffLineRealtimePriceSnapshot(1, u"600000", t), 1u);
  EXPECT_EQ(t.GetTime(), 0);

  // Five prices in a row for one merch; the last must win, which both the price 5 and the time
  // 1700000005 show.
  for (int i = 1; i <= 5; ++i) manager->WriteOfflineRealtimePrice(Price(1, u"600000", (float)i, 1700000000 + i));
  ASSERT_TRUE(WaitForPrice(1, u"600000", 5.f));
  EXPECT_EQ(manager->GetOffLineRealtimePriceSnapshot(1, u"600000", t), 1u);
  EXPECT_EQ(t.GetTime(), 1700000005);
  // the file follows the buffer
  const fs::path file = "offlinedata/1/realtime/1_600000.rtp";
  // The price can be read before its file is written, so the file needs a wait of its own.
  for (int i = 0; i < 2000 && !fs::exists(file); ++i) qtclock::SleepMs(10);
  ASSERT_TRUE(fs::exists(file));
  // One whole record: the four statistics start at 376 and take 16 bytes.
  EXPECT_EQ(fs::file_size(file), 392u);

  // prices still queued are saved when the manager goes
  manager->WriteOfflineRealtimePrice(Price(1, u"600001", 7.f, 1700000100));
  // There is no wait before this, so saving the queued price is left to the destructor if the
  // writer has not yet done it.
  manager.reset();
  manager = std::make_unique<COfflineDataManager>();
  ASSERT_EQ(manager->Construct(), 1u);
  CRealtimePrice p;
  manager->ReadOfflineRealtimePrice(1, u"600001", p);
  EXPECT_EQ(p.m_fPriceNew, 7.f);
  // The file holds no market id either; the 1 has to come from the key that was asked for.
  EXPECT_EQ(p.m_iMarketId, 1);
  EXPECT_EQ(p.m_TimeCurrent.m_time.GetTime(), 0);  // the file keeps no time
  EXPECT_EQ(manager->GetOffLineRealtimePriceSnapshot(1, u"600001", t), 1u);
  EXPECT_EQ(t.GetTime(), 0);
}

// A price read before the writer's pass is the one written last, not the
// buffer's older one (a store whose writer has not started keeps its queue).
TEST_F(OfflineManagerTest, AQueuedPriceIsReadBeforeTheWriterTakesIt) {
  manager->WriteOfflineRealtimePrice(Price(1, u"600002", 3.f, 1700000003));
  ASSERT_TRUE(WaitForPrice(1, u"600002", 3.f));
  manager.reset();  // saved
  // Without Construct no writer runs, so the prices queued below stay in the queue and the reads
  // have to look there.
  manager = std::make_unique<COfflineDataManager>();
  CRealtimePrice p;
  manager->ReadOfflineRealtimePrice(1, u"600002", p);
  ASSERT_EQ(p.m_fPriceNew, 3.f) << "the saved price";
  manager->WriteOfflineRealtimePrice(Price(1, u"600002", 4.f, 1700000004));
  manager->WriteOfflineRealtimePrice(Price(1, u"600002", 5.f, 1700000005));
  // Three prices compete here: 3 in the file, 4 and 5 in the queue. The one queued last has to
  // come back.
  manager->ReadOfflineRealtimePrice(1, u"600002", p);
  EXPECT_EQ(p.m_fPriceNew, 5.f);
  CGmtTime t;
  EXPECT_EQ(manager->GetOffLineRealtimePriceSnapshot(1, u"600002", t), 1u);
  EXPECT_EQ(t.GetTime(), 1700000005);
  manager->ReadOfflineRealtimePrice(1, u"600003", p);
  EXPECT_EQ(p.m_fPriceNew, 0.f) << "another merch's queued price is not taken";
}

// Public files queued before the writer's pass: each path written once,
// with the bytes queued last.
TEST_F(OfflineManagerTest, QueuedPublicFilesKeepTheirLastBytes) {
  struct Case {
    E_PublicFileType type;
    long m;
    const char16_t* code;
    const char* bytes;
  };
  // The weight file of 600000 is queued three times with other files in between, so the last bytes
  // must win even where entries for one path are not adjacent.
  const Case queued[] = {
      {EPFTWeight, 1, u"600000", "first"},   {EPFTFinance, 1, u"600000", "finance"},
      {EPFTWeight, 1, u"600001", "other"},   {EPFTWeight, 1, u"600000", "second"},
      {EPFTWeight, 1, u"600000", "third"},
  };
  for (const Case& c : queued) ASSERT_TRUE(manager->QueuePublicFile(c.type, c.m, c.code, c.bytes));
  // A type that has no path is refused when it is queued, not later at the flush.
  EXPECT_FALSE(manager->QueuePublicFile((E_PublicFileType)2, 1, u"600000", "none"));
  manager->FlushQueuedPublicFiles();
  const std::pair<const char*, const char*> files[] = {
      {"public/1/1_600000.wgt", "third"},
      {"offlinedata/1/finance/1_600000.fnc", "finance"},
      {"public/1/1_600001.wgt", "other"},
  };
  for (const auto& [path, bytes] : files) EXPECT_EQ(qtest::ReadFile(path), bytes) << path;
  // a later queue starts afresh
  ASSERT_TRUE(manager->QueuePublicFile(EPFTWeight, 1, u"600001", "again"));
  manager->FlushQueuedPublicFiles();
  EXPECT_EQ(qtest::ReadFile("public/1/1_600001.wgt"), "again");
  // Not queued the second time, so it keeps the bytes of the first flush.
  EXPECT_EQ(qtest::ReadFile("public/1/1_600000.wgt"), "third");
}

TEST_F(OfflineManagerTest, PublicFilePaths) {
  struct Case {
    E_PublicFileType type;
    long m;
    const char16_t* code;
    unsigned long result;
    const char16_t* path;
  };
  // A key without a path still gives 1 and leaves the argument alone; 0 stands for an unknown
  // type. The result alone therefore does not tell a caller whether the path was set.
  const Case cases[] = {
      {EPFTWeight, 1, u"600000", 1, u"./public/1/1_600000.wgt"},
      {EPFTFinance, 1, u"600000", 1, u"./offlinedata/1/finance/1_600000.fnc"},
      {EPFTWeight, -1, u"600000", 1, u"unchanged"},
      {EPFTFinance, 1, u"", 1, u"unchanged"},
      {(E_PublicFileType)2, 1, u"600000", 0, u"unchanged"},
  };
  for (const Case& c : cases) {
    CString path = u"unchanged";
    EXPECT_EQ(manager->GetPublishFilePath(c.type, c.m, c.code, path), c.result);
    EXPECT_EQ(path, CString(c.path));
  }
}

}  // namespace

namespace {

TEST_F(OfflineManagerTest, QueuedKLinesAreReadAtOnceAndSavedByTheWriter) {
  qtclock::SetSpeed(20);
  manager->QueueOfflineKLines(1, u"600000", EKTBDay, EOKTOfflineData, BarRun(KMon, 86400, 4));
  // Starts the day after the first block's last bar, so the two make one series of six.
  manager->QueueOfflineKLines(1, u"600000", EKTBDay, EOKTOfflineData, BarRun(KMon + 4 * 86400, 86400, 2));
  // a read sees every block queued before it
  CArray<CKLine> out;
  manager->ReadOfflineKLines(1, u"600000", EKTBDay, EOKTOfflineData, out);
  EXPECT_EQ(out.GetSize(), 6);
  const fs::path file = "offlinedata/1/kline/1_600000.day";
  // No wait here: the merged file is expected as soon as the read has returned.
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::file_size(file), 6u * 48u);

  // the writer saves without a read
  manager->QueueOfflineKLines(1, u"600001", EKTBDay, EOKTOfflineData, BarRun(KMon, 86400, 3));
  const fs::path other = "offlinedata/1/kline/1_600001.day";
  for (int i = 0; i < 2000 && !fs::exists(other); ++i) qtclock::SleepMs(10);
  ASSERT_TRUE(fs::exists(other));
  EXPECT_EQ(fs::file_size(other), 3u * 48u);

  // and what is still queued when the manager goes
  manager->QueueOfflineKLines(1, u"600002", EKTBDay, EOKTOfflineData, BarRun(KMon, 86400, 2));
  manager.reset();
  // The size is read straight after the reset, so the save has to be finished when the destructor
  // returns.
  EXPECT_EQ(fs::file_size("offlinedata/1/kline/1_600002.day"), 2u * 48u);
}

// A file longer than any series is left unread and never saved over.
TEST_F(OfflineManagerTest, AnOverlongFileIsRefusedAndKept) {
  // At 48 bytes a record, 1 GB is about 22.4 million bars and 10 GB about 224 million; both have
  // to lie above the store's limit.
  struct Case {
    const char* what;
    uint64_t bytes;
  } cases[] = {{"10 GB", 10ull << 30}, {"1 GB", 1ull << 30}};
  long market = 1;
  for (const Case& c : cases) {
    const CString code = u"600010";
    const std::string path = "indexdata/" + std::to_string(market) + "/kline/" + std::to_string(market) + "_600010.day";
    fs::create_directories(fs::path(path).parent_path());
    { std::ofstream(path, std::ios::binary).put('\0'); }
    // The single byte written before creates the file, and this stretches it without filling the
    // disk.
    fs::resize_file(path, c.bytes);  // sparse
    CArray<CKLine> out;
    manager->ReadOfflineKLines(market, code, EKTBDay, EOKTIndexData, out);
    EXPECT_TRUE(out.IsEmpty()) << c.what;
    // Saving these two bars would replace the large file, so the write has to stop at memory.
    manager->WriteOfflineKLines(market, code, EKTBDay, EOKTIndexData, BarRun(KMon, 86400, 2));
    manager->ReadOfflineKLines(market, code, EKTBDay, EOKTIndexData, out);
    EXPECT_EQ(out.GetSize(), 2) << c.what;  // kept in memory
    EXPECT_EQ(fs::file_size(path), c.bytes) << c.what;
    // Another market gives the next case its own folder and key, apart from the series cached for
    // this one.
    ++market;
  }
}

}  // namespace
