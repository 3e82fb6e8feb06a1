// The capital-flow view against the real data centre and the loopback quote
// server, with the bridge recording what reaches the view's page: the
// figures' page call (once per change, UTF-8 JSON), the five-day sums, a merch
// change that starts from empty figures, and the plug-in right that, missing,
// asks nothing and says so in the band.
#include <cmath>
#include <cstdio>
#include <json/json.h>

#include "CalchubHarness.h"
#include "GoldenImage.h"
#include "IoViewWebCapitalFlow.h"
#include "Merch.h"
#include "NativeCallDispatcher.h"
#include "PluginFuncRight.h"
#include "RightsTable.h"
#include "TicksTestSupport.h"

using namespace tickstest;

namespace {

constexpr int kPageId = 77;
constexpr const char* kPage = "https://flow.example.test/capital.html";

// The view with a page known to the bridge under a fixed id (no browser runs in tests).
class CTestCapitalFlow : public CIoViewWebCapitalFlow {
 protected:
  int GetPageBrowserId() override { return GetWebWnd() ? kPageId : -1; }
};

class WebCapitalFlow : public TicksTest {
 protected:
  void SetUp() override {
    TicksTest::SetUp();
    CNativeCallDispatcher& b = CNativeCallDispatcher::Instance();
    b.SetTrustedOrigins({"https://flow.example.test"});
    b.AddPage({kPageId, kPage, [this](const std::string& s) { m_calls.push_back(s); }});
  }
  void TearDown() override {
    CNativeCallDispatcher::ClearInstance();
    auth::CRightsTable::Instance().ClearSubscriptions();
    CPluginFuncRight::Instance().SetRightsTable(nullptr);
    TicksTest::TearDown();
  }
  // The view of a merch with the market run to `at` seconds of today (0: as it starts, before the open).
  CTestCapitalFlow* Show(const std::string& code, uint32_t at = 36000) {
    StartQuotes();
    // the morning's trades so far (at the open nothing has traded)
    if (at) m_pServer->Market().RunTo(peers::QuoteMarket::kToday + at);
    auto* v = MakeView<CTestCapitalFlow>(700, 360);
    if (!v) return nullptr;
    TiXmlDocument doc;
    const std::string xml = "<IoView IoViewType=\"IoViewWebCapitalFlow\" MerchCode=\"" + code + "\" MakretId=\"1\" />";
    doc.Parse(xml.c_str());
    if (!v->FromXml(doc.RootElement())) return nullptr;
    return v;
  }
  // The page calls of a function, as their argument objects.
  std::vector<Json::Value> CallsOf(const std::string& name) {
    std::vector<Json::Value> out;
    for (const std::string& s : m_calls) {
      const size_t a = s.find('{'), z = s.rfind('}');
      if (a == std::string::npos || z == std::string::npos) continue;
      std::string text = s.substr(a, z - a + 1);
      // the script quotes the message: undo the escaping of quotes and backslashes
      std::string plain;
      for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        plain += text[i];
      }
      Json::Value v;
      Json::CharReaderBuilder b;
      std::string errors;
      std::unique_ptr<Json::CharReader> r(b.newCharReader());
      if (!r->parse(plain.data(), plain.data() + plain.size(), &v, &errors)) continue;
      if (v["payload"]["name"].asString() == name) out.push_back(v["payload"]["params"]);
    }
    return out;
  }
  // The page's comparison as the view makes it from the market's order flow of days `from` .. `to` -
  // 1 before today (each day's record summed by size in floats, as the view adds them).
  struct Comparison {
    std::string buy, sell;
    int positive = 0;  // the extra-large net amount's sign as the page gets it
  };
  Comparison Expected(const std::string& code, int days) {
    const peers::QuoteMarket& mk = m_pServer->Market();
    const size_t i = mk.Find(1, code)->index;
    float buy[4] = {}, sell[4] = {}, net[4] = {};
    for (int d = 0; d < days; ++d) {
      const peers::QuoteMarket::SimOrderFlow f = mk.DayOrderFlow(i, d);
      for (size_t c = 0; c < 4; ++c) {
        buy[c] += static_cast<float>(f.buyVolume[c]);
        sell[c] += static_cast<float>(f.sellVolume[c]);
        net[c] += static_cast<float>(f.buyAmount[c]) - static_cast<float>(f.sellAmount[c]);
      }
    }
    const float b = buy[0] + buy[1] + buy[2] + buy[3], s = sell[0] + sell[1] + sell[2] + sell[3];
    const float u = s >= 10000.f ? 10000.f : 1.f;
    float top = 0.f;
    for (float n : net) top = std::max(top, std::fabs(n));
    const float nu = top >= 10000.f ? 10000.f : 1.f;
    char text[2][64];
    std::snprintf(text[0], sizeof text[0], "%.0f", b / u);
    std::snprintf(text[1], sizeof text[1], "%.0f", s / u);
    return {text[0], text[1], static_cast<int>(net[0] / nu) > 0 ? 1 : 0};
  }
  std::vector<std::string> m_calls;
};

TEST_F(WebCapitalFlow, TheDaysFiguresReachThePageOnceAndFiveDaysSumTheSizes) {
  CTestCapitalFlow* v = Show("600001");
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(v->GetPageUrl().IsEmpty());
  ASSERT_NE(v->GetWebWnd(), nullptr);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return CallsOf("getCapitalInflowData").size() == 1; },
                                                      30000));
  // the day's trades by size, bought and sold
  const Json::Value day = CallsOf("getCapitalInflowData")[0];
  const Comparison today = Expected("600001", 1);
  EXPECT_EQ(day["Period"].asString(), "一日");
  EXPECT_EQ(day["TradeComparison"][0]["BuyAmount"].asString(), today.buy);
  EXPECT_EQ(day["TradeComparison"][0]["SellAmount"].asString(), today.sell);
  EXPECT_NE(today.sell, "0") << "the morning traded";
  EXPECT_EQ(day["TradeComparison"][0]["type"].asString(), "万股");
  EXPECT_EQ(day["TransactionDetails"][0]["name"].asString(), "超大单（机构）");
  EXPECT_EQ(day["TradePureValue"][0]["PositiveNumber"].asInt(), today.positive);
  EXPECT_EQ(m_pServer->RequestCount(1005), 1);
  // the same figures again send nothing
  v->OnVDataForceUpdate();
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return m_pServer->RequestCount(1005) >= 2; }, 30000));
  calchubtest::CCalchubHarness::PumpUntil([&] { return false; }, 300);
  EXPECT_EQ(CallsOf("getCapitalInflowData").size(), 1u);
  ASSERT_TRUE(SavePicture("ticks_web_capital_flow"));
  EXPECT_TRUE(qtest::MatchesGolden(PictureDir() / "ticks_web_capital_flow.png", "term_ticks/web-capital-flow", {16, 600}));

  // five days: the history answer's days (today and the four before) summed by size
  CRect five = v->GetFiveDayButton().GetRect();
  ASSERT_FALSE(five.IsRectEmpty());
  v->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(five.CenterPoint().x, five.CenterPoint().y));
  EXPECT_EQ(v->GetPeriod(), 1);
  EXPECT_TRUE(v->GetFiveDayButton().GetCheck());
  EXPECT_FALSE(v->GetOneDayButton().GetCheck());
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return CallsOf("getCapitalInflowData").size() == 2; },
                                                      30000));
  const Json::Value days = CallsOf("getCapitalInflowData")[1];
  EXPECT_EQ(days["Period"].asString(), "五日");
  EXPECT_EQ(days["TradeComparison"][0]["BuyAmount"].asString(), Expected("600001", 5).buy);
  EXPECT_EQ(v->GetCurrent().m_afValues[16], 0.f) << "the totals are not summed";
}

// Before the open the page is told, once, that nothing was bought or sold: 0 and 0 in shares.
TEST_F(WebCapitalFlow, BeforeTheOpenThePageIsToldNothingTraded) {
  CTestCapitalFlow* v = Show("600001", 0);
  ASSERT_NE(v, nullptr);
  const Comparison today = Expected("600001", 1);
  ASSERT_EQ(today.buy, "0") << "the market has traded before the open";
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return CallsOf("getCapitalInflowData").size() == 1; },
                                                      30000));
  const Json::Value day = CallsOf("getCapitalInflowData")[0];
  EXPECT_EQ(day["TradeComparison"][0]["BuyAmount"].asString(), "0");
  EXPECT_EQ(day["TradeComparison"][0]["SellAmount"].asString(), "0");
  EXPECT_EQ(day["TradeComparison"][0]["type"].asString(), "股");
  ASSERT_EQ(day["TransactionDetails"].size(), 4u);
  ASSERT_EQ(day["TradePureValue"].size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(day["TransactionDetails"][k]["buy"].asString(), "0") << k;
    EXPECT_EQ(day["TransactionDetails"][k]["sell"].asString(), "0") << k;
    EXPECT_EQ(day["TradePureValue"][k]["value"].asInt(), 0) << k;
    EXPECT_EQ(day["TradePureValue"][k]["PositiveNumber"].asInt(), 0) << k;
  }
}

TEST_F(WebCapitalFlow, AnotherMerchStartsFromEmptyFiguresAndNoMerchAsksNothing) {
  CTestCapitalFlow* v = Show("600001");
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return CallsOf("getCapitalInflowData").size() == 1; },
                                                      30000));
  CMerch* other = Merch(1, "600002");
  ASSERT_NE(other, nullptr);
  v->OnVDataMerchChanged(0, other->m_StrMerchCode, other);
  EXPECT_EQ(v->GetCurrent(), T_CapitalFlowStat()) << "the old merch's figures are gone";
  // the new merch's figures reach the page
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return CallsOf("getCapitalInflowData").size() == 2; },
                                                      30000));
  const int asked = m_pServer->RequestCount(1005);
  v->OnVDataMerchChanged(-1, CString(), nullptr);
  EXPECT_EQ(v->GetCurrent(), T_CapitalFlowStat());
  v->OnVDataForceUpdate();
  calchubtest::CCalchubHarness::PumpUntil([&] { return false; }, 300);
  EXPECT_EQ(m_pServer->RequestCount(1005), asked) << "no merch: the old one is not asked again";
}

TEST_F(WebCapitalFlow, WithoutThePlugInRightNothingIsAskedAndTheBandSaysSo) {
  auth::T_SubscriptionSet set;
  set.fun.push_back({0, u"6", u"插件功能", u"2099-01-01"});  // listed, not subscribed
  auth::CRightsTable::Instance().ReplaceSubscriptions(set);
  CPluginFuncRight::Instance().SetRightsTable(&auth::CRightsTable::Instance());
  ASSERT_FALSE(CPluginFuncRight::Instance().IsUserHasRight(6));
  CTestCapitalFlow* v = Show("600001");
  ASSERT_NE(v, nullptr);
  calchubtest::CCalchubHarness::PumpUntil([&] { return false; }, 500);
  EXPECT_EQ(m_pServer->RequestCount(1005), 0);
  EXPECT_TRUE(CallsOf("getCapitalInflowData").empty());
  ASSERT_TRUE(SavePicture("ticks_web_capital_flow_no_right"));
}

}  // namespace
