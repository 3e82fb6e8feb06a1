#include "OfflineFiles.h"

#include "OfflineTestSupport.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>

using namespace offlinestore;
using namespace offlinetest;
namespace fs = std::filesystem;

namespace {

std::string U8(const CString& s) {
  std::string out;
  for (int i = 0; i < s.GetLength(); ++i) out += (char)s[i];
  return out;
}

TEST(OfflinePathTest, FilePathsByKind) {
  struct Case {
    const char* what;
    CString path;
    const char* expected;
  };
  const Case cases[] = {
      {"day bars, offlinedata", KLineFilePath(1, u"600000", EKTBDay, EOKTOfflineData),
       "./offlinedata/1/kline/1_600000.day"},
      {"minute bars, vipdata", KLineFilePath(0, u"000001", EKTBMinute, EOKTVipData), "./vipdata/0/kline/0_000001.min"},
      {"five minutes, indexdata", KLineFilePath(2, u"A1", EKTB5Min, EOKTIndexData), "./indexdata/2/kline/2_A1.5min"},
      {"hour", KLineFilePath(3, u"x", EKTBHour, EOKTVipData), "./vipdata/3/kline/3_x.Hour"},
      {"month", KLineFilePath(3, u"x", EKTBMonth, EOKTVipData), "./vipdata/3/kline/3_x.mon"},
      {"unknown root leaves the segment empty", KLineFilePath(3, u"x", EKTBDay, (E_OffKLineType)7),
       ".//3/kline/3_x.day"},
      {"ticks only under vipdata", TickFilePath(5, u"IF01"), "./vipdata/5/tick/5_IF01.tik"},
      {"realtime only under offlinedata", RealtimeFilePath(5, u"IF01"), "./offlinedata/5/realtime/5_IF01.rtp"},
      {"weight", PublicFilePath(EPFTWeight, 1, u"600000"), "./public/1/1_600000.wgt"},
      {"finance", PublicFilePath(EPFTFinance, 1, u"600000"), "./offlinedata/1/finance/1_600000.fnc"},
      {"market -1", KLineFilePath(-1, u"600000", EKTBDay, EOKTVipData), ""},
      {"empty code", TickFilePath(1, u""), ""},
      {"base type 5", KLineFilePath(1, u"600000", (E_KLineTypeBase)5, EOKTVipData), ""},
      {"public kind 2", PublicFilePath((E_PublicFileType)2, 1, u"600000"), ""},
      {"code climbing up", KLineFilePath(1, u"../x", EKTBDay, EOKTVipData), ""},
      {"code with a backslash", RealtimeFilePath(1, u"a\\b"), ""},
      {"code of dots", TickFilePath(1, u".."), ""},
      {"code with a control character", TickFilePath(1, u"a\tb"), ""},
      {"code with a NUL", TickFilePath(1, CString(u"ab\0c", 4)), ""},
      {"a dot inside is fine", TickFilePath(1, u"a.b"), "./vipdata/1/tick/1_a.b.tik"},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(c.path), c.expected) << c.what;
}

// A K-line record byte for byte, and back.
TEST(OfflineRecordTest, KLineAndTickLayouts) {
  CKLine k = Bar(0x0102030405060708LL, 1.5f);
  k.m_fPriceClose = 2.f;
  k.m_fHold = -3.f;
  k.m_usExtra1 = 0xA1B2;
  k.m_usExtra2 = 0x0C0D;
  k.m_uiReserved = 0xFFFFFFFF;  // never reaches the file
  uint8_t r[48];
  std::memset(r, 0xEE, sizeof r);
  EncodeKLine(k, r);
  const uint8_t time[8] = {8, 7, 6, 5, 4, 3, 2, 1};
  EXPECT_EQ(std::memcmp(r, time, 8), 0);
  float f;
  std::memcpy(&f, r + 12, 4);
  EXPECT_EQ(f, 2.f);
  std::memcpy(&f, r + 36, 4);
  EXPECT_EQ(f, -3.f);
  EXPECT_EQ(r[40], 0xB2);
  EXPECT_EQ(r[41], 0xA1);
  EXPECT_EQ(r[42], 0x0D);
  for (int i = 44; i < 48; ++i) EXPECT_EQ(r[i], 0) << i;
  CKLine back;
  DecodeKLine(r, back);
  k.m_uiReserved = 0;
  EXPECT_EQ(std::memcmp(&back, &k, sizeof k), 0);

  CTick t = Tick(1700000000, 300, 7, 9.5f);
  t.m_eTradeKind = 3;
  t.m_eTradeDirection = ETDSell;
  t.m_uiReserved1 = t.m_uiReserved2 = 0x55555555;
  std::memset(r, 0xEE, sizeof r);
  EncodeTick(t, r);
  uint32_t u;
  std::memcpy(&u, r, 4);
  EXPECT_EQ(u, 3u);
  std::memcpy(&u, r + 4, 4);
  EXPECT_EQ(u, 0u);
  int64_t s;
  std::memcpy(&s, r + 8, 8);
  EXPECT_EQ(s, 1700000000);
  std::memcpy(&u, r + 16, 4);
  EXPECT_EQ(u, 300u);
  std::memcpy(&u, r + 20, 4);
  EXPECT_EQ(u, 7u);
  std::memcpy(&f, r + 24, 4);
  EXPECT_EQ(f, 9.5f);
  std::memcpy(&u, r + 40, 4);
  EXPECT_EQ(u, 2u);
  std::memcpy(&u, r + 44, 4);
  EXPECT_EQ(u, 0u);
  CTick tb;
  DecodeTick(r, tb);
  t.m_uiReserved1 = t.m_uiReserved2 = 0;
  EXPECT_EQ(std::memcmp(&tb, &t, sizeof t), 0);
}

// The realtime record: each stored member at its offset; the time slot and
// the reserved word zero; the four statistics in member order.
TEST(OfflineRecordTest, RealtimeOffsets) {
  CRealtimePrice p;
  p.m_uiTradeFlag = 0x11223344;
  p.m_TimeCurrent = CMsTime(CGmtTime(1700000000), 5, 6);
  p.m_fPricePrevClose = 7.f;
  p.m_fPricePrevSettle = 8.f;
  p.m_fPriceOpen = 2.f;
  p.m_fPriceHigh = 3.f;
  p.m_fPriceLow = 4.f;
  p.m_fPriceNew = 1.f;
  p.m_fPriceAvg = 5.f;
  p.m_fHoldPrev = 12.f;
  p.m_fVolumeCur = 9.f;
  p.m_fVolumeTotal = 10.f;
  p.m_fAmountTotal = 11.f;
  p.m_fQuoteValue1 = 13.f;
  p.m_fHoldCur = 14.f;
  p.m_fQuoteValue2 = 15.f;
  p.m_fVolumeExtra1 = 16.f;
  p.m_fVolumeExtra2 = 17.f;
  for (int i = 0; i < 12; ++i) {
    p.m_astBuyLevels[i] = {100.f + i, 200.f + i, 300 + i};
    p.m_astSellLevels[i] = {400.f + i, 500.f + i, 600 + i};
  }
  p.m_afExtValues[5] = 23.f;   // #23
  p.m_afExtValues[6] = 24.f;   // #24
  p.m_afExtValues[7] = 26.f;   // #26
  p.SetExtIntValue(0x2525);    // #25, an integer in a float slot
  uint8_t r[392];
  EncodeRealtimePrice(p, r);
  auto F = [&](int off) {
    float f;
    std::memcpy(&f, r + off, 4);
    return f;
  };
  auto U = [&](int off) {
    uint32_t u;
    std::memcpy(&u, r + off, 4);
    return u;
  };
  EXPECT_EQ(U(0), 0x11223344u);
  for (int off = 4; off < 24; off += 4) EXPECT_EQ(U(off), 0u) << off;
  const std::pair<int, float> floats[] = {{24, 7}, {28, 8}, {32, 2},  {36, 3},  {40, 4},  {44, 1},
                                          {48, 5}, {52, 12}, {56, 9}, {60, 10}, {64, 11}, {68, 13},
                                          {72, 14}, {76, 15}, {80, 16}, {84, 17}, {376, 23}, {380, 24},
                                          {384, 26}};
  for (const auto& [off, v] : floats) EXPECT_EQ(F(off), v) << off;
  EXPECT_EQ(U(388), 0x2525u);
  EXPECT_EQ(F(88), 100.f);
  EXPECT_EQ(F(92), 200.f);
  EXPECT_EQ(U(96), 300u);
  EXPECT_EQ(F(88 + 11 * 12), 111.f);
  EXPECT_EQ(F(232), 400.f);
  EXPECT_EQ(U(232 + 11 * 12 + 8), 611u);

  CRealtimePrice back;
  back.m_iMarketId = 1;
  back.m_StrMerchCode = u"X";
  DecodeRealtimePrice(r, back);
  CRealtimePrice expected = p;
  expected.m_iMarketId = 1;
  expected.m_StrMerchCode = u"X";
  expected.m_TimeCurrent = CMsTime();
  EXPECT_TRUE(back == expected);
}

class OfflineFileTest : public qtest::TempInstallTest {};

TEST_F(OfflineFileTest, LoadingTakesWholeRecordsOnly) {
  const CArray<CKLine> three = BarRun(1000, 60, 3);
  std::string bytes = EncodeKLineFile(three);
  ASSERT_TRUE(qtest::WriteFile("k.day", bytes.substr(0, 100)));
  CArray<CKLine> got;
  LoadKLineFile(u"./k.day", got);
  EXPECT_EQ(Times(got), (std::vector<int64_t>{1000, 1060}));
  LoadKLineFile(u"./missing.day", got);
  EXPECT_EQ(got.GetSize(), 0);

  CRealtimePrice p;
  p.m_fPriceNew = 3.5f;
  std::string rec(392, '\0');
  EncodeRealtimePrice(p, reinterpret_cast<uint8_t*>(rec.data()));
  struct Case {
    size_t length;
    bool loads;
  };
  for (const Case c : {Case{392, true}, Case{400, true}, Case{783, true}, Case{391, false}, Case{784, false}}) {
    std::string file = rec;
    file.resize(c.length, '\x7f');
    ASSERT_TRUE(qtest::WriteFile("p.rtp", file));
    CRealtimePrice q;
    EXPECT_EQ(LoadRealtimeFile(u"./p.rtp", q), c.loads) << c.length;
    EXPECT_EQ(q.m_fPriceNew, c.loads ? 3.5f : 0.f) << c.length;
  }
}

TEST_F(OfflineFileTest, SavesCreateFoldersAndReplaceTheWholeFile) {
  const auto laidOut = std::distance(fs::directory_iterator("."), fs::directory_iterator());
  const CString path = KLineFilePath(0, u"000001", EKTBDay, EOKTVipData);
  ASSERT_TRUE(SaveKLineFile(path, BarRun(86400, 86400, 10)));
  EXPECT_TRUE(fs::is_directory("vipdata/0/kline"));
  EXPECT_EQ(fs::file_size("vipdata/0/kline/0_000001.day"), 480u);
  ASSERT_TRUE(SaveKLineFile(path, BarRun(86400, 86400, 3)));
  EXPECT_EQ(fs::file_size("vipdata/0/kline/0_000001.day"), 144u);
  // no temporary file is left beside it
  EXPECT_EQ(std::distance(fs::directory_iterator("vipdata/0/kline"), fs::directory_iterator()), 1);

  // an empty path touches nothing
  EXPECT_TRUE(SaveKLineFile(KLineFilePath(-1, u"000001", EKTBDay, EOKTIndexData), BarRun(0, 60, 3)));
  EXPECT_TRUE(SaveTickFile(TickFilePath(1, u"../../x"), CArray<CTick>()));
  EXPECT_FALSE(fs::exists("indexdata"));
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), laidOut + 1);  // vipdata
}

// A save that runs out of room (the file-size limit stands in for a full
// disk) fails and leaves the previous file whole.
TEST_F(OfflineFileTest, FailedSaveKeepsThePreviousFile) {
  const CString path = TickFilePath(1, u"600000");
  CArray<CTick> old;
  for (int i = 0; i < 10; ++i) old.Add(Tick(1000 + i, 0));
  ASSERT_TRUE(SaveTickFile(path, old));
  const std::string before = qtest::ReadFile("vipdata/1/tick/1_600000.tik");

  CArray<CTick> big;
  for (int i = 0; i < 1000; ++i) big.Add(Tick(2000 + i, 0));
  std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool ok = SaveTickFile(path, big);
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(ok);
  EXPECT_EQ(qtest::ReadFile("vipdata/1/tick/1_600000.tik"), before);
  EXPECT_EQ(std::distance(fs::directory_iterator("vipdata/1/tick"), fs::directory_iterator()), 1);
}

}  // namespace
