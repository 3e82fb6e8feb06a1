// The alarm centre in the running frame: made when the markets are
// synchronised, reading the user's alarms, its alarms on answered prices
// reaching the status bar's balloons, and gone before the data centre.
#include <filesystem>
#include <fstream>

#include "AlarmCenterNew.h"
#include "Arbitrage.h"
#include "BarAlarmLink.h"
#include "BarsTestSupport.h"
#include "Merch.h"
#include "MmiReqQuote.h"
#include "PathFactory.h"
#include "RealtimePrice.h"
#include "StatusBarEx.h"

using namespace barstest;
using mftest::Pump;

namespace {

struct T_AlarmBalloon {
  CString title, text;
};

class AlarmJoin : public BarsFrameTest {
 protected:
  void SetUp() override {
    BarsFrameTest::SetUp();
    CStatusBarEx::SetBalloonSink([this](const CString& t, const CString& x, int, POINT) {
      balloons.push_back({t, x});
    });
  }
  void TearDown() override {
    BarsFrameTest::TearDown();
    CArbitrageManage::DelInstance();
  }
  void SeedAlarms(const std::string& body) {
    std::filesystem::path path(U8(CPathFactory::GetAlarmMerchPath(m_pHarness->Center().GetUserName())));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                        << "<XMLDATA app=\"qintor\" version=\"1.0\" data=\"alarms\">\n"
                        << body << "</XMLDATA>\n";
  }
  std::vector<T_AlarmBalloon> balloons;
};

TEST_F(AlarmJoin, TheSynchronisedFrameMakesTheCentreAndItsAlarmsReachTheStatusBar) {
  ASSERT_TRUE(StartFrame());
  // one alarm any answered price meets, one no price meets
  SeedAlarms(
      "<Settings on=\"1\" noprompt=\"0\" type=\"16\"/>\n"
      "<Merch market=\"1\" code=\"600000\" up=\"0.01\"/>\n"
      "<Merch market=\"1\" code=\"600001\" up=\"99999\"/>\n");
  CMerch* met = FindMerch(1, u"600000");
  CMerch* unmet = FindMerch(1, u"600001");
  ASSERT_TRUE(met && unmet);
  EXPECT_EQ(m_pDoc->m_pAlarmCenter, nullptr);
  EXPECT_EQ(GetBarAlarmCenter(), nullptr);

  m_pFrame->SendMessage(0x62B, 0, 0);
  CAlarmCenterNew* alarms = m_pDoc->m_pAlarmCenter;
  ASSERT_NE(alarms, nullptr);
  EXPECT_EQ(alarms->GetAlarmFlag(), 1);
  EXPECT_EQ(alarms->GetAlarmtType(), 16);
  ASSERT_EQ(alarms->GetAlarmMap().size(), 2u);
  EXPECT_EQ(alarms->GetAlarmMap().at(met).m_fPriceUp, 0.01f);
  EXPECT_EQ(alarms->GetAlarmMap().at(unmet).m_fPriceUp, 99999.f);
  ASSERT_NE(CArbitrageManage::Existing(), nullptr);
  // the status bar reads the centre's switches through the adapter
  IBarAlarmCenter* bar = GetBarAlarmCenter();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->GetAlarmFlag());
  EXPECT_FALSE(bar->GetPromptFlag());
  EXPECT_EQ(bar->GetAlarmtType(), 16u);

  // a second synchronisation keeps the centre
  m_pFrame->SendMessage(0x62B, 0, 0);
  EXPECT_EQ(m_pDoc->m_pAlarmCenter, alarms);
  EXPECT_EQ(GetBarAlarmCenter(), bar);

  // the session starts the bar; a view asks for the two prices and the quote
  // server's answer meets one alarm
  auto* statusBar = dynamic_cast<CStatusBarEx*>(&m_pFrame->GetStatusBar());
  ASSERT_NE(statusBar, nullptr);
  statusBar->OnStart();
  balloons.clear();
  CMmiReqRealtimePrice req;
  req.m_iMarketId = 1;
  req.m_StrMerchCode = u"600000";
  req.m_aAttachMerchs.Add(CMerchKey(1, u"600001"));
  CAbsCenterManager* center = m_pDoc->m_pAbsCenterManager;
  center->RequestData(&req);
  center->CommitRequests();
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] { return !balloons.empty() && unmet->m_pRealtimePrice && met->m_pRealtimePrice; }, kWait));
  Pump();
  ASSERT_EQ(balloons.size(), 1u);
  EXPECT_NE(balloons[0].text.Find(met->m_StrMerchName), -1) << U8(balloons[0].text);
  EXPECT_NE(balloons[0].text.Find(u"上破"), -1) << U8(balloons[0].text);

  // the frame goes: the centre goes with it, and nothing keeps it
  m_pFrame->DestroyWindow();
  Pump();
  m_pFrame = nullptr;
  EXPECT_EQ(m_pDoc->m_pAlarmCenter, nullptr);
  EXPECT_EQ(GetBarAlarmCenter(), nullptr);
}

}  // namespace
