// The K-line view's strategy trades: the answer read into records (a table of
// answers), and the view that keeps them only for its own merch and opens the
// information for a mark of several trades.
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>

#include "KLineStrategyRecords.h"
#include "KLineTestSupport.h"
#include "MachineZone.h"
#include "Merch.h"
#include "StringHelper.h"

namespace klinetest {

namespace {

// The market's noon, 2024-03-20 (the exchange's clock read as GMT): the server time of the table.
int64_t Noon() {
  std::tm t{};
  t.tm_year = 124, t.tm_mon = 2, t.tm_mday = 20, t.tm_hour = 12;
  return static_cast<int64_t>(timegm(&t));
}

std::string Answer(const std::string& records, const std::string& code = "0") {
  return R"({"code":)" + code + R"(,"message":"","result":{"trade_record":[)" + records + "]}}";
}

// (600011 is an A share of the first exchange, market 1)
std::string Record(const std::string& time, const std::string& price = "10.5", const std::string& dir = "\"B\"",
                   const std::string& code = "\"600011\"", int market = 1) {
  return R"({"market_id":)" + std::to_string(market) + R"(,"code":)" + code +
         R"(,"strategy_name":"青岚一号","price":)" + price + R"(,"director":)" + dir + R"(,"time":")" + time + "\"}";
}

}  // namespace

// The same on a machine far west of the market: the times and days are the market's.
TEST(KLineStrategyRecords, AnswersBecomeRecordsOlderThanFiveOfTheMarketsDays) {
  struct Case {
    const char* what;
    std::string json;
    bool ok;
    size_t count;
    float price;
    int direction;
  };
  // clang-format off
  const Case cases[] = {
    {"no record", Answer(""), true, 0, 0.f, 0},
    {"null list", R"({"code":0,"message":"","result":{"trade_record":null}})", true, 0, 0.f, 0},
    {"not json", "{{", true, 0, 0.f, 0},
    {"six days back", Answer(Record("2024-03-14 09:31:00")), true, 1, 10.5f, 1},
    {"five days back", Answer(Record("2024-03-15 09:31:00")), true, 0, 0.f, 0},
    {"a whole number is a price", Answer(Record("2024-03-01 10:00:00", "10")), true, 1, 10.f, 1},
    {"a sell", Answer(Record("2024-03-01 10:00:00", "9.25", "\"s\"")), true, 1, 9.25f, 0},
    {"empty direction", Answer(Record("2024-03-01 10:00:00", "9.25", "\"\"")), true, 1, 9.25f, 1},
    {"date only", Answer(Record("2020-1-2")), true, 1, 10.5f, 1},
    {"blanks between", Answer(Record("2024-03-01     10:00:00")), true, 1, 10.5f, 1},
    {"a member missing", Answer(R"({"market_id":0,"code":"600011","price":1.5,"director":"B","time":"2024-03-01"})"), true, 0, 0.f, 0},
    {"no date", Answer(Record("10:00:00")), false, 0, 0.f, 0},
    {"month 13", Answer(Record("2024-13-01 10:00:00")), false, 0, 0.f, 0},
    {"code 1", Answer(Record("2024-03-01 10:00:00"), "1"), false, 0, 0.f, 0},
    {"no message", R"({"code":0,"result":{"trade_record":[]}})", false, 0, 0.f, 0},
    {"no list", R"({"code":0,"message":"","result":{}})", false, 0, 0.f, 0},
    {"list not an array", R"({"code":0,"message":"","result":{"trade_record":5}})", false, 0, 0.f, 0},
    {"root an array", "[1,2]", false, 0, 0.f, 0},
  };
  // clang-format on
  for (const char* machine : {static_cast<const char*>(nullptr), qtest::MachineZone::kFarWest}) {
    SCOPED_TRACE(machine ? machine : "the machine's zone");
    std::optional<qtest::MachineZone> zone;
    if (machine) zone.emplace(machine);
    for (const Case& c : cases) {
      CStrategyRecordMap out;
      std::string error;
      EXPECT_EQ(CKLineStrategyRecords::Parse(c.json, Noon(), out, &error), c.ok) << c.what;
      EXPECT_EQ(out.size(), c.count) << c.what;
      if (!c.ok) {
        EXPECT_FALSE(error.empty()) << c.what;
      }
      if (c.count == 1) {
        EXPECT_FLOAT_EQ(out.begin()->second.fPrice, c.price) << c.what;
        EXPECT_EQ(out.begin()->second.iDirection, c.direction) << c.what;
        EXPECT_EQ(out.begin()->second.StrStrategyName, CString(u"青岚一号")) << c.what;
      }
    }
    // the date alone is the market's midnight
    CStrategyRecordMap out;
    ASSERT_TRUE(CKLineStrategyRecords::Parse(Answer(Record("2020-1-2")), Noon(), out, nullptr));
    const std::time_t t = static_cast<std::time_t>(out.begin()->first);
    std::tm lt{};
    gmtime_r(&t, &lt);
    EXPECT_EQ(lt.tm_year, 120);
    EXPECT_EQ(lt.tm_mon, 0);
    EXPECT_EQ(lt.tm_mday, 2);
    EXPECT_EQ(lt.tm_hour + lt.tm_min + lt.tm_sec, 0);
  }
}

namespace {
int g_iShown = 0;
int64_t g_iShownTime = 0;
void RecordShown(int64_t t, const CStrategyRecordMap&) {
  ++g_iShown;
  g_iShownTime = t;
}
}  // namespace

// On a machine far west of the market, as every market time: a lone trade's tip
// gives its time on the market's clock.
TEST_F(KLineTest, StrategyTradesAreKeptForTheShownMerchAndAMarkOfSeveralOpensTheInformation) {
  qtest::MachineZone zone(qtest::MachineZone::kFarWest);
  ASSERT_TRUE(StartServer());
  CTestKLine* k = MakeKLine();
  ASSERT_NE(k, nullptr);
  CMerch* m = Stock(11);
  k->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  CGmtTime now(int64_t(0));
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        return k->GetServerTime(now) && now.GetTime() > 0;
      },
      20000));
  // ten days before the server's day
  const std::time_t old = static_cast<std::time_t>(now.GetTime() - 10 * 86400);
  std::tm lt{};
  gmtime_r(&old, &lt);
  char when[64];
  std::snprintf(when, sizeof when, "%04d-%02d-%02d 10:30:00", lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday);
  const std::string code = "\"" + std::string(qtstr::ToUtf8(m->m_StrMerchCode)) + "\"";

  // another merch's answer, and a malformed one, keep nothing
  k->OnStrategyTradeRecords(Answer(Record(when, "10.5", "\"B\"", "\"600099\"")).c_str());
  EXPECT_TRUE(k->m_mapStrategyRecords.empty());
  k->OnStrategyTradeRecords(Answer(Record(when, "10.5", "\"B\"", code, m->m_iMarketId + 1)).c_str());
  EXPECT_TRUE(k->m_mapStrategyRecords.empty());  // the same code in another market
  k->OnStrategyTradeRecords(
      Answer(Record(when, "10.5", "\"B\"", code) + "," + Record(when, "9", "\"S\"", code)).c_str());
  ASSERT_EQ(k->m_mapStrategyRecords.size(), 2u);
  k->OnStrategyTradeRecords(Answer(Record("2024-13-01", "1", "\"B\"", code)).c_str());
  EXPECT_EQ(k->m_mapStrategyRecords.size(), 2u);
  k->OnStrategyTradeRecords(nullptr);
  EXPECT_EQ(k->m_mapStrategyRecords.size(), 2u);

  // a mark standing for both trades opens the information; elsewhere the chart takes the click
  g_iShown = 0;
  CIoViewKLine::s_pfnShowStrategyInfo = &RecordShown;
  const int64_t t = k->m_mapStrategyRecords.begin()->first;
  k->m_mapStrategyMarks[t] = CRect(100, 100, 112, 112);
  k->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(105, 105));
  k->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(105, 105));
  EXPECT_EQ(g_iShown, 1);
  EXPECT_EQ(g_iShownTime, t);
  k->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 105));
  k->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, 105));
  EXPECT_EQ(g_iShown, 1);
  CIoViewKLine::s_pfnShowStrategyInfo = nullptr;

  // a lone trade on a day of the chart: its mark over that day's bar, its tip
  // with its time as the answer wrote it (the market's clock)
  k->RequestViewData();
  ASSERT_TRUE(WaitForKLineBars(k, 100));
  k->RedrawAll();
  k->UpdateWindow();
  Pump();
  T_MerchNodeUserData* p = k->GetMainNode();
  const int pos = p->m_pKLinesShow->GetSize() - 20;
  CNodeData bar;
  ASSERT_TRUE(p->m_pKLinesShow->GetAt(pos, bar));
  const std::time_t day = static_cast<std::time_t>(bar.m_iID);
  std::tm d{};
  gmtime_r(&day, &d);
  char lone[64];
  std::snprintf(lone, sizeof lone, "%04d-%02d-%02d 20:05:00", d.tm_year + 1900, d.tm_mon + 1, d.tm_mday);
  k->OnStrategyTradeRecords(Answer(Record(lone, "11", "\"B\"", code)).c_str());
  ASSERT_EQ(k->m_mapStrategyRecords.size(), 1u);
  k->m_mapStrategyMarks.clear();
  ASSERT_TRUE(k->BuildChartMarks());
  ASSERT_EQ(k->m_mapStrategyMarks.size(), 1u);
  const CRect mark = k->m_mapStrategyMarks.begin()->second;
  int x = 0, lo = 0, hi = 0;
  ASSERT_TRUE(k->GetBarRows(pos, x, lo, hi));
  EXPECT_EQ(mark.CenterPoint().x, x) << "the mark over the bar of " << lone;
  CString body, title;
  ASSERT_TRUE(k->GetTips(mark.CenterPoint(), body, title));
  CString want;
  want.Format(u"%02d-%02d 20:05", d.tm_mon + 1, d.tm_mday);
  EXPECT_NE(body.Find(want), -1) << qtstr::ToUtf8(body) << " lacks " << qtstr::ToUtf8(want);
  k->RequestStrategyRecords();
  EXPECT_TRUE(k->m_mapStrategyRecords.empty());
}

}  // namespace klinetest
