// The capital-flow page data: the units, the one-unit floor, the net flows and
// their common maximum, the names by language, and one page call per change.
#include <json/json.h>

#include <gtest/gtest.h>

#include "CapitalFlowData.h"
#include "Language.h"

namespace {

T_TickEx Record(std::initializer_list<std::pair<int, float>> values) {
  T_TickEx r;
  r.m_iMarketId = 0;
  r.m_StrMerchCode = u"600000";
  for (auto [i, v] : values) r.m_afValues[i] = v;
  return r;
}

Json::Value Parse(const std::string& text) {
  Json::Value v;
  Json::CharReaderBuilder b;
  std::string errors;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &v, &errors)) << errors << text;
  return v;
}

// The unit texts follow the current language: each case sets it and puts it back.
class CapitalFlowData : public ::testing::Test {
 protected:
  void SetUp() override { m_iSaved = CLanguage::GetInistance().m_iLanguageId, Language(2052); }
  void TearDown() override { CLanguage::GetInistance().m_iLanguageId = m_iSaved; }
  static void Language(int id) { CLanguage::GetInistance().m_iLanguageId = id; }
  int m_iSaved = -1;
};

TEST_F(CapitalFlowData, ThePageDataOfADayInUnitsOfTenThousand) {
  // volumes: extra-large 12000/3000, large 5000/8000, medium 2000/1000, small 500/700;
  // amounts: 50000/20000, 1000/9000, 300/100, 10/40
  const T_TickEx r = Record({{0, 12000},
                             {1, 3000},
                             {2, 5000},
                             {3, 8000},
                             {4, 2000},
                             {5, 1000},
                             {6, 500},
                             {7, 700},
                             {10, 50000},
                             {11, 20000},
                             {12, 1000},
                             {13, 9000},
                             {14, 300},
                             {15, 100},
                             {16, 10},
                             {17, 40},
                             {18, 99}});
  const Json::Value page = Parse(BuildCapitalFlowJson(T_CapitalFlowStat(r), 0, true));
  EXPECT_EQ(page["Period"].asString(), "一日");
  const Json::Value& cmp = page["TradeComparison"][0];
  EXPECT_EQ(cmp["BuyAmount"].asString(), "2");  // 19500 / 10000
  EXPECT_EQ(cmp["SellAmount"].asString(), "1");
  EXPECT_EQ(cmp["type"].asString(), "万股");  // the sell total reaches 10000
  const Json::Value& det = page["TransactionDetails"];
  ASSERT_EQ(det.size(), 4u);
  EXPECT_EQ(det[0]["name"].asString(), "超大单（机构）");
  EXPECT_EQ(det[0]["buy"].asString(), "1");
  EXPECT_EQ(det[1]["sell"].asString(), "1");
  EXPECT_EQ(det[3]["type"].asString(), "万股");
  const Json::Value& net = page["TradePureValue"];
  ASSERT_EQ(net.size(), 4u);
  const int values[] = {3, 0, 0, 0}, positive[] = {1, 0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(net[k]["value"].asInt(), values[k]) << k;
    EXPECT_EQ(net[k]["max"].asInt(), 103) << k;  // the largest flow / unit + 100
    EXPECT_EQ(net[k]["PositiveNumber"].asInt(), positive[k]) << k;
    EXPECT_EQ(net[k]["type"].asString(), "万元") << k;
  }
  EXPECT_EQ(net[1]["name"].asString(), "大单");
}

TEST_F(CapitalFlowData, SmallFiguresKeepPlainUnitsAndEmptyVolumesShowZero) {
  // a larger buy total keeps 股 while the sell total stays below 10000
  const Json::Value a = Parse(BuildCapitalFlowJson(T_CapitalFlowStat(Record({{0, 50000}, {1, 900}})), 1, true));
  EXPECT_EQ(a["Period"].asString(), "五日");
  EXPECT_EQ(a["TradeComparison"][0]["type"].asString(), "股");
  EXPECT_EQ(a["TradeComparison"][0]["BuyAmount"].asString(), "50000");
  // no volumes at all: none bought and none sold
  const Json::Value b = Parse(BuildCapitalFlowJson(T_CapitalFlowStat(Record({{10, 5}})), 0, true));
  EXPECT_EQ(b["TradeComparison"][0]["BuyAmount"].asString(), "0");
  EXPECT_EQ(b["TradeComparison"][0]["SellAmount"].asString(), "0");
  EXPECT_EQ(b["TradeComparison"][0]["type"].asString(), "股");
  for (int k = 0; k < 4; ++k) EXPECT_EQ(b["TransactionDetails"][k]["buy"].asString(), "0") << k;
  // all outflows: the largest outflow sets the maximum, nothing is positive
  Language(3076);
  const Json::Value c =
      Parse(BuildCapitalFlowJson(T_CapitalFlowStat(Record({{11, 500}, {13, 200}, {15, 0.5f}})), 0, false));
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(c["TradePureValue"][k]["max"].asInt(), 600) << k;
    EXPECT_EQ(c["TradePureValue"][k]["PositiveNumber"].asInt(), 0) << k;
  }
  EXPECT_EQ(c["TradePureValue"][0]["name"].asString(), "超大單");
  EXPECT_EQ(c["TradePureValue"][0]["type"].asString(), "元");
}

TEST_F(CapitalFlowData, EqualFiguresChangeNothingAndFiveDaysSumOnlyTheSizes) {
  CCapitalFlowFigures f;
  EXPECT_TRUE(f.TakeDay(Record({}), 0));  // nothing traded yet: the page is told so once
  EXPECT_FALSE(f.TakeDay(Record({}), 0));
  const T_TickEx day = Record({{0, 100}, {18, 7}});
  EXPECT_TRUE(f.TakeDay(day, 0));
  EXPECT_FALSE(f.TakeDay(day, 0));  // the same again: no second page call
  EXPECT_TRUE(f.TakeDays({Record({{0, 100}, {18, 5}}), Record({{0, 50}, {18, 5}})}, 1));
  EXPECT_EQ(f.GetCurrent().m_afValues[0], 150.f);
  EXPECT_EQ(f.GetCurrent().m_afValues[16], 0.f);  // the totals stay zero in five days
  f.Clear();
  EXPECT_EQ(f.GetCurrent().m_afValues[0], 0.f);
  EXPECT_TRUE(f.GetDays().empty());
  EXPECT_TRUE(f.TakeDay(Record({}), 0)) << "another merch with no trade yet is told too";
}

}  // namespace
