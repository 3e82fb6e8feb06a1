// The calculators in the running terminal: the real main frame with the data
// centre logged in to the loopback quote server starts them on the notice
// that the markets are synchronised, hands them its timer and the radar's
// commands, and stops them at log-out and when it goes.
#include "MonitorFrameTest.h"

#include "Clock.h"
#include "EtcXmlConfig.h"
#include "IoViewTypes.h"
#include "Market.h"
#include "MarketData.h"
#include "MarketRadarCalc.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiRespQuote.h"
#include "MonitorInstall.h"
#include "PathFactory.h"
#include "TempInstall.h"
#include "TextCoding.h"
#include "WindowManager.h"

#include <filesystem>

namespace monitortest {

void MonitorFrameTest::SetUp() {
  MainFrameTest::SetUp();
  // the view commands find the views of the registry
  CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
  InstallMonitorHooks();
  CEtcXmlConfig::Instance().SetUserName(u"guest");
  CEtcXmlConfig::Instance().WriteEtcConfig(u"MarketRadar", u"Start", u"0");
  CEtcXmlConfig::Instance().WriteEtcConfig(u"MarketRadar", u"MerchRange", u"0");
}

void MonitorFrameTest::TearDown() {
  if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
  mftest::Pump();
  m_pFrame = nullptr;
  CMarketRadarCalc& radar = CMarketRadarCalc::Instance();
  radar.StopCalc();
  radar.ClearResults(nullptr);
  radar.SetParameter(T_MarketRadarCalcParam());  // the defaults, for the next test
  radar.StopCalc();
  radar.SetCenter(nullptr);
  CMarketData::Instance().Stop();
  SetRadarListOpener({});
  MainFrameTest::TearDown();
  m_pQuotes.reset();
}

bool MonitorFrameTest::StartFrame() {
  m_pQuotes = std::make_unique<peers::QuoteServer>();
  if (!m_pQuotes->Start()) return false;
  return CreateLoggedInFrame(*m_pQuotes);
}

std::vector<CMerch*> MonitorFrameTest::Merchs(size_t count) {
  std::vector<CMerch*> out;
  for (CBreed* breed : m_pHarness->Center().GetMerchManager().m_BreedListPtr)
    for (CMarket* market : breed ? breed->m_MarketListPtr : CArray<CMarket*>())
      for (INT_PTR i = 0; market && i < market->m_MerchsPtr.GetSize() && out.size() < count; ++i)
        out.push_back(market->m_MerchsPtr[i]);
  return out;
}

CMerch* MonitorFrameTest::Share(size_t i) {
  const std::vector<const peers::SimMerch*> shares = m_pQuotes->Market().MerchsOf(1);
  CMerch* m = nullptr;
  if (i < shares.size())
    m_pHarness->Center().GetMerchManager().FindMerch(qtstr::FromUtf8(shares[i]->code), shares[i]->market, m);
  return m;
}

std::vector<CMerch*> MonitorFrameTest::Shares(size_t count) {
  std::vector<CMerch*> out;
  for (size_t i = 0; i < count; ++i)
    if (CMerch* m = Share(i)) out.push_back(m);
  return out;
}

}  // namespace monitortest

namespace {

using calchubtest::CCalchubHarness;
using monitortest::MonitorFrameTest;

class CRemovals : public CMarketRadarListener {
 public:
  ~CRemovals() override { CMarketRadarCalc::Instance().RemoveListener(this); }
  void OnRadarResultRemoved(CMerch* m, int reason) override { removed.push_back({m, reason}); }
  void OnRadarResults(const CMRadarResultMap& map, int repeat) override {
    if (!map.empty()) batches.push_back(repeat);
  }
  std::vector<std::pair<CMerch*, int>> removed;
  std::vector<int> batches;
};

TEST_F(MonitorFrameTest, TheSynchronisationStartsTheCalculatorsAndTheLogOutStopsThem) {
  ASSERT_TRUE(StartFrame());
  CEtcXmlConfig::Instance().WriteEtcConfig(u"MarketRadar", u"Start", u"1");
  CEtcXmlConfig::Instance().WriteEtcConfig(u"MarketRadar", u"MerchRange", u"1");
  m_pFrame->SendMessage(0x62B, 0, 0);
  EXPECT_TRUE(CMarketData::Instance().IsRunning());
  CMarketRadarCalc& radar = CMarketRadarCalc::Instance();
  EXPECT_TRUE(radar.IsRunning());
  EXPECT_EQ(radar.GetCenter(), m_pFrame->GetCenterManager());
  EXPECT_EQ(radar.GetParameter().m_iMerchRange, 1);
  m_pFrame->SendMessage(WM_TIMER, CMarketData::kTimerId, 0);  // handed on; nothing to fetch without an address
  m_pFrame->Logout();
  EXPECT_FALSE(CMarketData::Instance().IsRunning());
  EXPECT_FALSE(radar.IsRunning());
  // a new synchronisation after the log-out starts them again; the frame's end stops them
  m_pFrame->SendMessage(0x62B, 0, 0);
  EXPECT_TRUE(CMarketData::Instance().IsRunning());
  m_pFrame->DestroyWindow();
  m_pFrame = nullptr;
  EXPECT_FALSE(CMarketData::Instance().IsRunning());
  EXPECT_FALSE(radar.IsRunning());
}

TEST_F(MonitorFrameTest, ANewHitBeepsAndOpensTheListARepeatDoesNot) {
  ASSERT_TRUE(StartFrame());
  int opened = 0;
  SetRadarListOpener([&](HWND h) { opened += h == m_pFrame->m_hWnd; });
  CMarketRadarCalc& radar = CMarketRadarCalc::Instance();
  radar.SetCenter(m_pFrame->GetCenterManager());
  radar.Alarm().m_hFrame = m_pFrame->m_hWnd;
  radar.AddListener(&radar.Alarm());
  CRemovals seen;
  radar.AddListener(&seen);
  const std::vector<CMerch*> merchs = Merchs(2);
  ASSERT_EQ(merchs.size(), 2u);
  const int beeps = QtMessageBeepCount();
  T_MarketRadarResult r{merchs[0], CTick(), CGmtTime(100), CGmtTime(0), 1, 64};
  radar.PublishResult(r);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return opened == 1; }));
  EXPECT_EQ(QtMessageBeepCount(), beeps + 1);
  radar.PublishResult(r);  // the same kind and direction: a repeat
  r.m_uiType = 512;        // another kind: new
  r.m_pMerch = merchs[1];
  CCalchubHarness::PumpUntil([] { return false; }, 300);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(QtMessageBeepCount(), beeps + 1);
  EXPECT_EQ(seen.batches, (std::vector<int>{0, 1}));
  radar.PublishResult(r);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return opened == 2; }));
  // a merch that meets no condition any more loses its result (reason 1)
  CRealtimePrice quiet;
  quiet.m_iMarketId = merchs[0]->m_iMarketId;
  quiet.m_StrMerchCode = merchs[0]->m_StrMerchCode;
  quiet.m_fPriceNew = quiet.m_fPriceOpen = quiet.m_fPricePrevClose = 10.f;
  quiet.m_fPriceHigh = 11.f;
  quiet.m_fPriceLow = 9.f;
  quiet.m_fVolumeTotal = 100;
  CMmiRespMerchTimeSales ticks;
  ticks.m_MerchTimeSales.m_iMarketId = quiet.m_iMarketId;
  ticks.m_MerchTimeSales.m_StrMerchCode = quiet.m_StrMerchCode;
  CTick t;
  t.m_TimeCurrent = CMsTime(m_pFrame->GetCenterManager()->GetServerTime());
  t.m_fPriceNew = 10.f;
  t.m_fVolume = 1;
  ticks.m_MerchTimeSales.m_Ticks.Add(t);
  radar.OnRealtimePrice(quiet, 0, 0, false);
  radar.OnDataRespMerchTimeSales(1, &ticks);
  ASSERT_EQ(radar.QueuedEntries(), 1u) << "the trading day of the merch was not found";
  radar.EvaluatePass(radar.GetParameter());
  ASSERT_EQ(seen.removed.size(), 1u);
  EXPECT_EQ(seen.removed[0], std::make_pair(merchs[0], 1));
}

TEST_F(MonitorFrameTest, RadarPassesAskEighteenAtATimeAndEachMerchOncePerMinute) {
  ASSERT_TRUE(StartFrame());
  CMarketRadarCalc& radar = CMarketRadarCalc::Instance();
  radar.SetCenter(m_pFrame->GetCenterManager());
  const std::vector<CMerch*> merchs = Merchs(40);
  ASSERT_EQ(merchs.size(), 40u);
  CArray<CMerch*, CMerch*> range;
  for (CMerch* m : merchs) range.Add(m);
  radar.SetRange(range);
  EXPECT_TRUE(radar.FullPass());  // 18 of 18
  EXPECT_EQ(radar.QueuedRequests(), 22u);
  EXPECT_TRUE(radar.RequestPass());  // 18
  EXPECT_EQ(radar.QueuedRequests(), 4u);
  EXPECT_TRUE(radar.RequestPass());   // 4 of 4: still work
  EXPECT_FALSE(radar.RequestPass());  // the queue is empty: the scheduler waits 60 s
  // half a minute later every merch is walked but none is chosen
  qtclock::Advance(30000);
  EXPECT_FALSE(radar.FullPass());
  EXPECT_EQ(radar.QueuedRequests(), 0u);
  qtclock::Advance(31000);
  EXPECT_TRUE(radar.FullPass());
  EXPECT_EQ(radar.QueuedRequests(), 22u);
  // the answers come back through the data centre and are collected per merch
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return merchs[0]->m_pRealtimePrice != nullptr; }));
}

TEST_F(MonitorFrameTest, StopEndsTheScheduler_sWaitAtOnceAndStaleResultsGo) {
  ASSERT_TRUE(StartFrame());
  CMarketRadarCalc& radar = CMarketRadarCalc::Instance();
  radar.SetCenter(m_pFrame->GetCenterManager());
  const std::vector<CMerch*> merchs = Merchs(3);
  CArray<CMerch*, CMerch*> range;
  for (CMerch* m : merchs) range.Add(m);
  radar.SetRange(range);
  ASSERT_TRUE(radar.StartCalc());
  CRemovals seen;
  radar.AddListener(&seen);
  T_MarketRadarResult old{merchs[0], CTick(), CGmtTime(5), CGmtTime(86400), 1, 64};  // a long past day
  radar.PublishResult(old);
  CMRadarResultMap results;
  radar.GetResults(results, nullptr);
  EXPECT_TRUE(results.empty());
  ASSERT_EQ(seen.removed.size(), 1u);
  EXPECT_EQ(seen.removed[0].second, 0);
  // the scheduler sits in its first 5 s wait: the stop's wake-up ends it well before
  const uint64_t before = qtclock::NowMs();
  radar.StopCalc();
  EXPECT_LT(qtclock::NowMs() - before, 5000u);
  EXPECT_FALSE(radar.IsRunning());
}

}  // namespace

namespace {

using monitortest::MonitorFrameTest;

TEST_F(MonitorFrameTest, TheRangeFileAndTheParametersRoundTrip) {
  ASSERT_TRUE(StartFrame());
  CMarketRadarCalc& radar = CMarketRadarCalc::Instance();
  radar.SetCenter(m_pFrame->GetCenterManager());
  const std::vector<CMerch*> merchs = Merchs(3);
  CArray<CMerch*, CMerch*> range, back;
  for (CMerch* m : merchs) range.Add(m);
  radar.SaveMerchRange(range);
  radar.LoadMerchRange(back);
  ASSERT_EQ(back.GetSize(), 3);
  for (INT_PTR i = 0; i < 3; ++i) EXPECT_EQ(back[i], range[i]);
  // a file whose first word is not 36 gives an empty range
  const CString user = m_pFrame->GetCenterManager()->GetUserName();
  const std::string path = _UnicodeToUtf8(CPathFactory::GetSaveConfigFileName(u"MerchRange.dat", user).GetString());
  std::string bytes = qtest::ReadFile(path);
  ASSERT_GE(bytes.size(), 4u);
  bytes[0] = 40;
  ASSERT_TRUE(qtest::WriteFile(path, bytes));
  radar.LoadMerchRange(back);
  EXPECT_EQ(back.GetSize(), 0);
  // saved with no one signed on: into the installation's configuration folder, no second spelling of it made
  radar.SetCenter(nullptr);
  radar.SaveMerchRange(range);
  radar.SetCenter(m_pFrame->GetCenterManager());
  EXPECT_EQ(qtest::ReadFile("config/MerchRange.dat").size(), 4u + 3u * 36u);
  EXPECT_FALSE(std::filesystem::exists("CONFIG"));
  // the parameters are saved and read back; a change of the voice alone keeps a running radar running
  T_MarketRadarCalcParam p = radar.GetParameter();
  p.m_iMerchRange = 2;
  p.m_aMerchs.Copy(range);
  p.m_fRiseOverValue = 0.07f;
  p.m_iBigVolOverCount = 9;
  ASSERT_TRUE(radar.SetParameter(p));
  ASSERT_TRUE(radar.StartCalc());
  p.m_iVoiceType = 2;
  p.m_StrVoiceFilePath = u"a.wav";
  radar.SetParameter(p);
  EXPECT_TRUE(radar.IsRunning());
  radar.StopCalc();
  T_MarketRadarCalcParam loaded;
  radar.LoadParameter();
  loaded = radar.GetParameter();
  EXPECT_FLOAT_EQ(loaded.m_fRiseOverValue, 0.07f);
  EXPECT_EQ(loaded.m_iBigVolOverCount, 9);
  EXPECT_EQ(loaded.m_iVoiceType, 2);
  EXPECT_EQ(loaded.m_StrVoiceFilePath, u"a.wav");
  EXPECT_EQ(loaded.m_aMerchs.GetSize(), 3);
  // "Start" was saved while it ran: the next log-in's Initialize starts it again
  EXPECT_TRUE(radar.IsRunning());
  radar.StopCalc();
}

}  // namespace
