// The alarm centre and the arbitrage models beside the real data centre
// logged in to the loopback quote server: prices answered by the server raise
// an alarm once, and models name the server's merchs in their XML.
#include <gtest/gtest.h>

#include "AlarmCenterNew.h"
#include "Arbitrage.h"
#include "CalchubHarness.h"
#include "CodePage.h"
#include "FileSystem.h"
#include "MerchManager.h"
#include "MmiReqQuote.h"
#include "PathFactory.h"
#include "QuoteServer.h"
#include "RealtimePrice.h"
#include "TempInstall.h"
#include "TestWaits.h"

#include <tinyxml.h>

#include <algorithm>
#include <set>
#include <filesystem>
#include <memory>

namespace {

struct COnlineAlarms : CAlarmNotify {
  void OnAlarmStateChanged(long, int) override {}
  void OnMerchAlarm(CMerch* pMerch, const CString&) override { merchs.push_back(pMerch); }
  void OnArbitrageAlarm(CArbitrage* pArbitrage, const CString&) override { ++arbitrages; }
  void OnAlarmListChanged() override {}
  std::vector<CMerch*> merchs;
  int arbitrages = 0;
};

class AlarmOnline : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    TempInstallTest::SetUp();
    ASSERT_TRUE(server.Start());
    harness = std::make_unique<calchubtest::CCalchubHarness>();
    frame = std::make_unique<calchubtest::CFrameStandIn>(harness->Center());
    ASSERT_TRUE(calchubtest::LogInToQuoteServers(harness->Center(), {&server}, *frame));
    for (const peers::SimMerch* s : server.Market().MerchsOf(1000)) {
      CMerch* m = nullptr;
      if (harness->Center().GetMerchManager().FindMerch(qtstr::FromUtf8(s->code), 1000, m) && m) stocks.push_back(m);
      if (stocks.size() == 2) break;
    }
    ASSERT_EQ(stocks.size(), 2u);
  }
  void TearDown() override {
    CArbitrageManage::DelInstance();
    frame.reset();
    harness.reset();
    TempInstallTest::TearDown();
  }
  // Asks the server for the merch's quote and waits until the data centre told its views.
  bool AskPrice(CMerch* m, const std::function<bool()>& until) {
    CMmiReqRealtimePrice req;
    req.m_iMarketId = m->m_iMarketId;
    req.m_StrMerchCode = m->m_StrMerchCode;
    if (!harness->Center().RequestViewData(&req)) return false;
    harness->Center().CommitRequests();
    return calchubtest::CCalchubHarness::PumpUntil(until, kWait);
  }

  peers::QuoteServer server{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small};
  std::unique_ptr<calchubtest::CCalchubHarness> harness;
  std::unique_ptr<calchubtest::CFrameStandIn> frame;
  std::vector<CMerch*> stocks;
};

TEST_F(AlarmOnline, AnsweredPricesRaiseOneAlarmPerCrossing) {
  CMerch* m = stocks[0];
  ASSERT_TRUE(AskPrice(m, [&] { return m->m_pRealtimePrice && m->m_pRealtimePrice->m_fPriceNew > 0.f; }));
  const float price = m->m_pRealtimePrice->m_fPriceNew;

  CAlarmCenterNew centre(&harness->Center());
  COnlineAlarms rec;
  centre.AddNotify(&rec);
  centre.SetAlarmFlag(1);
  CAlarmConditions c;
  c.m_fPriceUp = price * 0.5f;  // passed already: the first price raises it
  ASSERT_TRUE(centre.AddMerchAlarms(m, c));
  ASSERT_TRUE(AskPrice(m, [&] { return rec.merchs.size() == 1; }));
  EXPECT_EQ(rec.merchs[0], m);
  // the alarm's merch is registered for the server's price pushes
  const peers::SimMerch* sim = server.Market().Find(1000, qtstr::ToUtf8(m->m_StrMerchCode));
  ASSERT_NE(sim, nullptr);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] { return server.PriceRegistrations(0).count(sim->index) == 1; }, kWait));
  // the condition stays true: pushed prices raise nothing more
  std::vector<size_t> moved;
  for (int i = 0; i < 50 && std::find(moved.begin(), moved.end(), sim->index) == moved.end(); ++i) moved = server.StepMarket();
  const float before = m->m_pRealtimePrice->m_fPriceNew;
  calchubtest::CCalchubHarness::PumpUntil([&] { return m->m_pRealtimePrice->m_fPriceNew != before; }, 2000);
  COnlineAlarms other;  // a second receiver sees the next quote arrive
  centre.AddNotify(&other);
  c.m_fPriceUp = price * 0.4f;  // a changed condition is watched afresh
  ASSERT_TRUE(centre.ModifyMerchAlarms(m, c));
  ASSERT_TRUE(AskPrice(m, [&] { return other.merchs.size() == 1; }));
  EXPECT_EQ(rec.merchs.size(), 2u);
}

TEST_F(AlarmOnline, ModelsNameTheServersMerchsInTheirXml) {
  CArbitrage arb;
  arb.m_MerchA.m_pMerch = stocks[0];
  arb.m_MerchB.m_pMerch = stocks[1];
  arb.m_eArbPrice = EAPDiff;
  TiXmlDocument doc;
  doc.Parse(qtstr::ToUtf8(arb.ToXml()).c_str(), nullptr, TIXML_ENCODING_UTF8);
  CArbitrage back;
  ASSERT_TRUE(back.FromXml(doc.RootElement(), &harness->Center()));
  EXPECT_TRUE(back == arb);
  ASSERT_TRUE(AskPrice(stocks[0], [&] { return stocks[0]->m_pRealtimePrice != nullptr; }));
  ASSERT_TRUE(AskPrice(stocks[1], [&] { return stocks[1]->m_pRealtimePrice != nullptr; }));
  EXPECT_FLOAT_EQ(back.GetPrice(EAHLatestSpread),
                  stocks[0]->m_pRealtimePrice->m_fPriceNew - stocks[1]->m_pRealtimePrice->m_fPriceNew);
}

// The signed-in user's alarms.xml and Arbitrage.xml refused (not UTF-8 and
// cut): each refusal moves the file aside under a stamped name of its own, so
// a file refused again keeps the first copy beside the second.
TEST_F(AlarmOnline, RefusedAlarmAndModelFilesKeepACopyEachTime) {
  const CString user = harness->Center().GetUserName();
  ASSERT_FALSE(user.IsEmpty());
  auto kept = [](const std::filesystem::path& file) {
    std::set<std::string> out;
    const std::string prefix = file.filename().string() + ".bad-";
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
      if (e.path().filename().string().rfind(prefix, 0) == 0) out.insert(qtest::ReadFile(e.path()));
    return out;
  };
  const std::vector<std::string> refused = {std::string("<alarms><k e=\xe7/>", 17), "<alarms><Settings on=\"1\""};
  const std::filesystem::path alarms = qtsys::NativePath(CPathFactory::GetAlarmMerchPath(user).GetString());
  const std::filesystem::path models = qtsys::NativePath(CPathFactory::GetArbitragePath(user).GetString());
  std::filesystem::create_directories(alarms.parent_path());
  std::filesystem::create_directories(models.parent_path());
  std::set<std::string> want;
  for (const std::string& text : refused) {
    ASSERT_TRUE(qtest::WriteFile(alarms, text));
    ASSERT_TRUE(qtest::WriteFile(models, text));
    CAlarmCenterNew centre(&harness->Center());
    EXPECT_FALSE(centre.FromXml());
    CArbitrageManage::Instance()->Initialize(&harness->Center(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(alarms)) << "moved aside before a save writes anew";
    EXPECT_FALSE(std::filesystem::exists(models));
    want.insert(text);
    EXPECT_EQ(kept(alarms), want);
    EXPECT_EQ(kept(models), want);
    CArbitrageManage::DelInstance();
  }
}

}  // namespace
