// Round trips against the simulated market behind the loopback quote server.
// The expected values come from a generator of the test's own with the same seed.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "CommManager.h"
#include "Merch.h"
#include "Market.h"
#include "Breed.h"
#include "MmiReqExtend.h"
#include "MmiReqPlugIn.h"
#include "MmiReqPush.h"
#include "MmiReqQuote.h"
#include "MmiRespHongKong.h"
#include "MmiRespIndex.h"
#include "MmiRespMarket.h"
#include "MmiRespPlugIn.h"
#include "MmiRespQuote.h"
#include "MmiRespSession.h"
#include "QuoteMarket.h"
#include "TestHost.h"

using peers::QuoteMarket;
using peers::QuoteServer;
using peers::SimBar;
using wctest::Event;
using wctest::WaitFor;

namespace {

class MarketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start());
    host.manager = &manager;
    CArray<_ServerInfo, _ServerInfo&> list;
    _ServerInfo e = wctest::Entry(server.Port());
    list.Add(e);
    manager.InitAllService(list, CProxyInfo(), u"", u"");
    manager.StartAllService(0);
    ASSERT_TRUE(WaitFor([&] { return host.Count(Event::Connected) == 1; }));
    ASSERT_EQ(1u, host.Authenticate(1));
    ASSERT_TRUE(WaitFor([&] { return host.CountType(ECTRespAuth) == 1; }));
  }

  // Sends a request and waits for the answer of that type with its serial.
  template <class T>
  T* Ask(CMmiCommBase& req, E_CommType answer) {
    T_RequestRet ret;
    if (manager.RequestCommData(&req, ret, -1) != 1) return nullptr;
    if (!WaitFor([&] { return host.Find<T>(answer, ret.m_iSerial) != nullptr; })) return nullptr;
    return host.Find<T>(answer, ret.m_iSerial);
  }

  QuoteServer server{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small};
  QuoteMarket expected;  // the same seed as the server's
  wctest::Host host;
  CCommManager manager{host};
};

void ExpectBar(const SimBar& e, const CKLine& k) {
  EXPECT_EQ(static_cast<int64_t>(e.time), k.m_TimeCurrent.GetTime());
  EXPECT_EQ(e.open, k.m_fPriceOpen);
  EXPECT_EQ(e.high, k.m_fPriceHigh);
  EXPECT_EQ(e.low, k.m_fPriceLow);
  EXPECT_EQ(e.close, k.m_fPriceClose);
  EXPECT_EQ(e.volume, k.m_fVolume);
  EXPECT_EQ(e.amount, k.m_fAmount);
  EXPECT_EQ(e.hold, k.m_fHold);
  EXPECT_EQ(e.avg, k.m_fPriceAvg);
  EXPECT_EQ(e.count1, k.m_usExtra1);
}

TEST_F(MarketTest, AKLineRequestForThreeHundredBarsReturnsTheGeneratorsBars) {
  const peers::SimMerch& merch = *expected.Find(2000, "IF2404");
  CMmiReqMerchKLine req;
  req.m_iMarketId = merch.market;
  req.m_StrMerchCode = u"IF2404";
  req.m_eKLineType = EKTBDay;
  req.m_eReqTimeType = ERTYCountBefore;
  req.m_TimeSpecify = CGmtTime(static_cast<int64_t>(QuoteMarket::kToday));
  req.m_iCount = 300;
  auto* kl = Ask<CMmiRespMerchKLine>(req, ECTRespMerchKLine);
  ASSERT_NE(nullptr, kl);
  const CMerchKLineNode& node = kl->m_MerchKLineNode;
  EXPECT_EQ(EKTBDay, node.m_eKLineTypeBase);
  EXPECT_TRUE(node.m_StrMerchCode == u"IF2404");
  // the days before today and today's bar as it stands
  std::vector<SimBar> want = expected.DayBars(merch.index, QuoteMarket::kToday - 1, 299);
  want.push_back(expected.TodayBar(merch.index));
  ASSERT_EQ(300u, want.size());
  ASSERT_EQ(want.back().time, QuoteMarket::kToday);
  ASSERT_EQ(300, node.m_KLines.GetSize());
  for (int i = 0; i < 300; ++i) ExpectBar(want[i], node.m_KLines[i]);
  EXPECT_EQ(1u, CMerchKLineNode::CheckKLineList(node.m_KLines));  // plausible and ascending

  // minute bars in a range, and the count after a time
  CMmiReqMerchKLine minutes = req;
  minutes.m_eKLineType = EKTBMinute;
  minutes.m_eReqTimeType = ERTYTimeRange;
  const std::vector<SimBar> mins = expected.MinuteBars(merch.index, 0xFFFFFFFFu, 600);
  minutes.m_TimeStart = CGmtTime(static_cast<int64_t>(mins[100].time));
  minutes.m_TimeEnd = CGmtTime(static_cast<int64_t>(mins[199].time));
  auto* m = Ask<CMmiRespMerchKLine>(minutes, ECTRespMerchKLine);
  ASSERT_NE(nullptr, m);
  ASSERT_EQ(100, m->m_MerchKLineNode.m_KLines.GetSize());
  EXPECT_EQ(EKTBMinute, m->m_MerchKLineNode.m_eKLineTypeBase);
  for (int i = 0; i < 100; ++i) ExpectBar(mins[100 + i], m->m_MerchKLineNode.m_KLines[i]);
  CMmiReqMerchKLine after = req;
  after.m_eReqTimeType = ERTYCountAfter;
  after.m_TimeSpecify = CGmtTime(static_cast<int64_t>(want[10].time));
  after.m_iCount = 5;
  auto* a = Ask<CMmiRespMerchKLine>(after, ECTRespMerchKLine);
  ASSERT_NE(nullptr, a);
  ASSERT_EQ(5, a->m_MerchKLineNode.m_KLines.GetSize());
  ExpectBar(want[10], a->m_MerchKLineNode.m_KLines[0]);
}

TEST_F(MarketTest, PricePushesArriveAsTheGeneratorMoves) {
  CMmiRegisterPushPrice reg;
  const std::vector<const peers::SimMerch*> sh = expected.MerchsOf(0);
  reg.m_iMarketId = 0;
  reg.m_StrMerchCode = qtstr::FromUtf8(sh[0]->code);
  for (size_t i = 1; i < sh.size(); ++i)
    reg.m_aAttachMerchs.Add(CMerchKey(0, qtstr::FromUtf8(sh[i]->code)));
  ASSERT_NE(nullptr, Ask<CMmiAnsRegisterPushPrice>(reg, ECTAnsRegisterPushPrice));
  ASSERT_TRUE(WaitFor([&] { return server.PriceRegistrations(0).size() == 120; }));
  size_t expectedRecords = 0;
  std::map<std::string, peers::SimQuote> last;
  for (int step = 0; step < 10; ++step) {
    std::vector<size_t> moved = server.StepMarket();
    EXPECT_EQ(moved, expected.Step());  // the test's generator moves the same way
    for (size_t i : moved)
      if (expected.Merchs()[i].market == 0) {
        ++expectedRecords;
        last[expected.Merchs()[i].code] = expected.Quote(i);
      }
  }
  ASSERT_GT(expectedRecords, 0u);
  auto records = [&] {
    size_t n = 0;
    std::lock_guard<std::mutex> g(host.m);
    for (auto& r : host.responses)
      if (auto* p = dynamic_cast<CMmiPushPrice*>(r.msg.get())) n += static_cast<size_t>(p->m_aRealtimePrices.GetSize());
    return n;
  };
  ASSERT_TRUE(WaitFor([&] { return records() == expectedRecords; }));
  std::map<std::string, const CRealtimePrice*> latest;
  {
    std::lock_guard<std::mutex> g(host.m);
    for (auto& r : host.responses)
      if (auto* p = dynamic_cast<CMmiPushPrice*>(r.msg.get()))
        for (CRealtimePrice* q : p->m_aRealtimePrices) latest[qtstr::ToUtf8(q->m_StrMerchCode)] = q;
  }
  ASSERT_EQ(last.size(), latest.size());
  for (auto& [code, want] : last) {
    const CRealtimePrice& q = *latest[code];
    EXPECT_EQ(1u, q.m_uiPartial) << code;
    EXPECT_EQ(want.last, q.m_fPriceNew) << code;
    EXPECT_EQ(want.high, q.m_fPriceHigh) << code;
    EXPECT_EQ(want.low, q.m_fPriceLow) << code;
    EXPECT_EQ(want.volumeTotal, q.m_fVolumeTotal) << code;
    EXPECT_EQ(want.amount, q.m_fAmountTotal) << code;
    EXPECT_EQ(want.bid[0].price, q.m_astBuyLevels[0].m_fPrice) << code;
    EXPECT_EQ(want.ask[9].volume, q.m_astSellLevels[9].m_fVolume) << code;
    EXPECT_EQ(static_cast<int64_t>(want.time), q.m_TimeCurrent.m_time.GetTime());
    EXPECT_TRUE(q.m_Mask.IsBitSet(1) && q.m_Mask.IsBitSet(84 + 9) && !q.m_Mask.IsBitSet(2)) << code;
    // the partial record merges into a whole quote as the data centre does it
    CRealtimePrice whole;
    whole.m_iMarketId = q.m_iMarketId;
    whole.m_StrMerchCode = q.m_StrMerchCode;
    ASSERT_TRUE(whole.PartCopy(q));
    EXPECT_EQ(want.last, whole.m_fPriceNew);
  }
}

TEST_F(MarketTest, QuotesTicksLevelTwoAndReportsFollowTheMarket) {
  for (int step = 0; step < 30; ++step) {
    server.StepMarket();
    expected.Step();
  }
  // whole quotes of two merchs
  CMmiReqRealtimePrice price;
  price.m_iMarketId = 0;
  price.m_StrMerchCode = u"600003";
  price.m_aAttachMerchs.Add(CMerchKey(3000, u"00007"));
  auto* rp = Ask<CMmiRespRealtimePrice>(price, ECTRespRealtimePrice);
  ASSERT_NE(nullptr, rp);
  ASSERT_EQ(2, rp->m_aRealtimePrices.GetSize());
  const peers::SimQuote want = expected.Quote(expected.Find(3000, "00007")->index);
  const CRealtimePrice& hk = *rp->m_aRealtimePrices[1];
  EXPECT_EQ(0u, hk.m_uiPartial);
  EXPECT_EQ(want.prevClose, hk.m_fPricePrevClose);
  EXPECT_EQ(want.open, hk.m_fPriceOpen);
  EXPECT_EQ(want.bid[4].count, hk.m_astBuyLevels[4].m_iCount);
  EXPECT_EQ(static_cast<float>(want.state), hk.m_afExtValues[10]);  // the trading state
  EXPECT_EQ(want.state, hk.m_uiTradeFlag);

  // time-and-sales: every tick of the day so far
  const peers::SimMerch* busy = nullptr;
  for (const peers::SimMerch& m : expected.Merchs())
    if (expected.Ticks(m.index).size() >= 2) {
      busy = &m;
      break;
    }
  ASSERT_NE(nullptr, busy);
  CMmiReqMerchTimeSales ts;
  ts.m_iMarketId = busy->market;
  ts.m_StrMerchCode = qtstr::FromUtf8(busy->code);
  ts.m_eReqTimeType = ERTYCountBefore;
  ts.m_iCount = 100;
  auto* sales = Ask<CMmiRespMerchTimeSales>(ts, ECTRespMerchTimeSales);
  ASSERT_NE(nullptr, sales);
  const std::vector<peers::SimTick> ticks = expected.Ticks(busy->index);
  ASSERT_EQ(static_cast<INT_PTR>(ticks.size()), sales->m_MerchTimeSales.m_Ticks.GetSize());
  for (size_t i = 0; i < ticks.size(); ++i) {
    const CTick& t = sales->m_MerchTimeSales.m_Ticks[static_cast<INT_PTR>(i)];
    EXPECT_EQ(ticks[i].price, t.m_fPriceNew);
    EXPECT_EQ(ticks[i].volume, t.m_fVolume);
    EXPECT_EQ(ticks[i].ms, t.m_TimeCurrent.m_milliseconds);
    EXPECT_EQ(ticks[i].number, t.m_TimeCurrent.m_subOrder);
    EXPECT_EQ(ticks[i].direction, t.m_eTradeDirection);
  }

  // the level-2 queue of a Hong Kong merch
  CMmiReqRealtimeLevel2 l2;
  l2.m_iMarketId = 3000;
  l2.m_StrMerchCode = u"00007";
  auto* queue = Ask<CMmiRespRealtimeLevel2>(l2, ECTRespRealtimeLevel2);
  ASSERT_NE(nullptr, queue);
  const auto bid = expected.Level2(expected.Find(3000, "00007")->index, 0);
  ASSERT_EQ(static_cast<INT_PTR>(bid.size()), queue->m_RealtimeLevel2.m_aBuyBrokers.GetSize());
  for (size_t i = 0; i < bid.size(); ++i) {
    EXPECT_EQ(bid[i].broker, queue->m_RealtimeLevel2.m_aBuyBrokers[static_cast<INT_PTR>(i)].m_iValue);
    EXPECT_EQ(bid[i].kind, queue->m_RealtimeLevel2.m_aBuyBrokers[static_cast<INT_PTR>(i)].m_iKind);
  }

  // a report page ranked by change, descending
  CMmiReqReport report;
  report.m_iMarketId = 1000;
  report.m_eSortField = 0;
  report.m_bDescending = TRUE;
  report.m_iStartPos = 10;
  report.m_iCount = 20;
  auto* page = Ask<CMmiRespReport>(report, ECTRespReport);
  ASSERT_NE(nullptr, page);
  const auto ranked = expected.Ranked(1000, 0, true);
  ASSERT_EQ(20, page->m_aMerchKeys.GetSize());
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(ranked[10 + i]->code, qtstr::ToUtf8(page->m_aMerchKeys[i].m_StrMerchCode)) << i;
  EXPECT_EQ(10, page->m_iBeginPos);
}

TEST_F(MarketTest, MarketsAndMerchListsComeFromTheGenerator) {
  CMmiReqMarketInfo mi;
  mi.m_iMarketId = 0xFFFF;
  auto* markets = Ask<CMmiRespMarketInfo>(mi, ECTRespMarketInfo);
  ASSERT_NE(nullptr, markets);
  ASSERT_EQ(static_cast<INT_PTR>(expected.Markets().size()), markets->m_aMarketInfos.GetSize());
  // each market's own days moved on by the coming ones
  for (INT_PTR i = 0; i < markets->m_aMarketInfos.GetSize(); ++i) {
    const CMarketInfo& got = *markets->m_aMarketInfos[i];
    const peers::SimMarket& want = expected.Markets()[static_cast<size_t>(i)];
    const std::vector<uint32_t> days = server.Calendar(want.id);
    EXPECT_EQ(want.id, got.m_iMarketId);
    EXPECT_EQ(want.name, qtstr::ToUtf8(got.m_StrCnName));
    EXPECT_EQ(static_cast<INT_PTR>(want.sessions.size()), got.m_aOCTimes.GetSize());
    EXPECT_EQ(static_cast<int32_t>(want.sessions[0].open / 60), got.m_aOCTimes[0].m_iTimeOpen);
    ASSERT_EQ(12, got.m_aRecentTradingDays.GetSize());
    for (int d = 0; d < 12; ++d) EXPECT_EQ(days[static_cast<size_t>(d)], got.m_aRecentTradingDays[d]);
  }
  const CMarketInfo& futures = *markets->m_aMarketInfos[4];
  EXPECT_EQ(1260, futures.m_aOCTimes[0].m_iTimeOpen);
  EXPECT_EQ(1589, futures.m_aOCTimes[0].m_iTimeClose);
  EXPECT_EQ(1980, futures.m_aOCTimes[1].m_iTimeOpen);

  CMmiReqMerchInfo merchs;
  merchs.m_iMarketId = 0;
  merchs.m_aMarketIds.Add(3000);
  auto* list = Ask<CMmiRespMerchInfo>(merchs, ECTRespMerchInfo);
  ASSERT_NE(nullptr, list);
  ASSERT_EQ(160, list->m_aMerchInfos.GetSize());
  const peers::SimMerch& first = expected.Merchs()[0];
  EXPECT_EQ(first.name, qtstr::ToUtf8(list->m_aMerchInfos[0]->m_StrMerchName));
  EXPECT_EQ(first.enName, qtstr::ToUtf8(list->m_aMerchInfos[0]->m_StrMerchNameEn));
  EXPECT_EQ(first.decimals, list->m_aMerchInfos[0]->m_iSaveDec);
  EXPECT_NEAR(first.basePrice, list->m_aMerchInfos[0]->m_fMerchValue, 0.001);
  EXPECT_EQ(3000, list->m_aMerchInfos[159]->m_iMarketId);
}

// Every request type that the server answers, through the engine: each comes
// back as its own answer, never as an error or an unknown packet.
TEST_F(MarketTest, EveryRequestBodyIsAnsweredAndDecoded) {
  struct Case {
    std::function<CMmiCommBase*()> make;
    E_CommType answer;
    int32_t plugIn;
  };
  auto merch = [](auto* r) {
    r->m_iMarketId = 0;
    r->m_StrMerchCode = u"600001";
    return r;
  };
  auto plug = [](CMmiCommBasePlugIn* r, E_CommTypePlugIn t) {
    r->m_eCommTypePlugIn = t;
    return r;
  };
  const std::vector<Case> cases = {
      {[] { return new CMmiReqBroker(); }, ECTRespBroker, 0},
      {[&] { return merch(new CMmiReqPublicFile()); }, ECTRespPublicFile, 0},
      {[] { return new CMmiReqLogicBlockFile(); }, ECTRespLogicBlockFile, 0},
      {[] { return new CMmiReqMarketSnapshot(); }, ECTRespMarketSnapshot, 0},
      {[] { return new CMmiReqSpreatTable(); }, ECTRespSpreatTable, 0},
      {[] { return new CMmiReqAHsym(); }, ECTRespAHsym, 0},
      {[] { return new CMmiReqTradeTime(); }, ECTRespTradeTime, 0},
      {[] {
         auto* r = new CMmiReqUploadData();
         r->m_iLength = 3;
         r->m_pData = new BYTE[3]();
         return r;
       },
       ECTRespUploadData, 0},
      {[] { return new CMmiReqUploadOrgExData(); }, ECTRespUploadOrgExData, 0},
      {[] { return new CMmiReqUserData(); }, ECTRespUserData, 0},
      {[] { return new CMmiReqOrgExData(); }, ECTRespOrgExData, 0},
      {[&] { return merch(new CMmiReqRealtimeTick()); }, ECTRespRealtimeTick, 0},
      {[&] { return merch(new CMmiReqOddLot()); }, ECTRespOddLot, 0},
      {[&] { return merch(new CMmiReqLinkMerch()); }, ECTRespLinkMerch, 0},
      {[&] { return merch(new CMmiReqFreeText()); }, ECTRespFreeText, 0},
      {[&] { return merch(new CMmiReqMerchSummary()); }, ECTRespMerchSummary, 0},
      {[&] { return merch(new CMmiReqBrokerInOut()); }, ECTRespBrokerInOut, 0},
      {[] {
         auto* r = new CMmiReqBrokerBuySell();
         r->m_aFirstIds.Add(3);
         return r;
       },
       ECTRespBrokerBuySell, 0},
      {[] {
         auto* r = new CMmiReqBlockReport();
         r->m_iCount = 4;
         return r;
       },
       ECTRespBlockReport, 0},
      {[] {
         auto* r = new CMmiReqLinkMainMerch();
         r->m_iCount = 4;
         return r;
       },
       ECTRespLinkMainMerch, 0},
      {[&] { return merch(new CMmiRegisterPushTick()); }, ECTAnsRegisterPushTick, 0},
      {[&] { return merch(new CMmiRegisterPushLevel2()); }, ECTAnsRegisterPushLevel2, 0},
      {[] { return new CMmiReqGeneralNormal(); }, ECTRespGeneralNormal, 0},
      {[] { return new CMmiReqGeneralFinance(); }, ECTRespGeneralFinance, 0},
      {[&] { return merch(new CMmiReqMerchTrendIndex()); }, ECTRespMerchTrendIndex, 0},
      {[&] { return merch(new CMmiReqMerchAution()); }, ECTRespMerchAuction, 0},
      {[&] { return merch(new CMmiReqMinuteBS()); }, ECTRespMinuteBS, 0},
      {[] { return new CMmiReqFundHold(); }, ECTRespFundHold, 0},
      {[] { return new CMmiReqAddPushGeneralNormal(); }, ECTRespPlugIn, ECTPIRespPushFlag},
      {[&] { return merch(new CMmiReqAddPushMinuteBS()); }, ECTRespPlugIn, ECTPIRespPushFlag},
      {[&] { return merch(new CMmiReqMerchIndex()); }, ECTRespPlugIn, ECTPIRespMerchIndex},
      {[&] { return merch(new CMmiReqMainMasukura()); }, ECTRespPlugIn, ECTPIRespMainMasukura},
      {[&] {
         auto* r = merch(new CMmiReqHistoryMerchCapitalFlow());
         r->m_aAttachMerchs.Add(CMerchKey(1000, u"000002"));
         return r;
       },
       ECTRespPlugIn, ECTPIRespHistoryMerchCapitalFlow},
      {[] {
         auto* r = new CMmiReqLogicBlock();
         r->m_aBlockIds.Add(5);
         return r;
       },
       ECTRespPlugIn, ECTPIRespLogicBlock},
      {[] {
         auto* r = new CMmiReqMerchSort();
         r->m_iCount = 3;
         return r;
       },
       ECTRespPlugIn, ECTPIRespMerchSort},
      {[] {
         auto* r = new CMmiReqBlockSort();
         r->m_iSortType = 203;
         r->m_iCount = 3;
         return r;
       },
       ECTRespPlugIn, ECTPIRespBlockSort},
      {[&] { return merch(new CMmiReqMainMonitor()); }, ECTRespPlugIn, ECTPIRespMainMonitor},
      {[&] { return merch(new CMmiReqTickEx()); }, ECTRespPlugIn, ECTPIRespTickEx},
      {[&] { return merch(new CMmiReqHistoryTickEx()); }, ECTRespPlugIn, ECTPIRespHistoryTickEx},
      {[] { return new CMmiReqChooseStock(); }, ECTRespPlugIn, ECTPIRespChooseStock},
      {[] { return new CMmiReqDapanState(); }, ECTRespPlugIn, ECTPIRespDapanState},
      {[&] { return plug(merch(new CMmiReqPushPlugInMerchData()), ECTPIReqPushTickEx); }, ECTRespPlugIn,
       ECTPIRespPushFlag},
      {[] {
         auto* r = new CMmiReqRemovePushPlugInMerchData();
         r->m_iPushKind = 1;
         return r;
       },
       ECTRespPlugIn, ECTPIRespPushFlag},
      {[&] {
         auto* r = merch(new CMmiReqPeriodTickEx());
         r->m_ucPeriod = 3;
         return r;
       },
       ECTRespPlugIn, ECTPIRespPeriodTickEx},
      {[] {
         auto* r = new CMmiReqPeriodMerchSort();
         r->m_iCount = 2;
         return r;
       },
       ECTRespPlugIn, ECTPIRespPeriodMerchSort},
      {[] { return new CMmiReqBlockOverView(); }, ECTRespPlugIn, ECTPIRespBlockOverView},
      {[] { return new CMmiReqBlockHLMerchs(); }, ECTRespPlugIn, ECTPIRespBlockHLMerchs},
      {[] {
         auto* r = new CMmiReqMonitor();
         r->m_uiDataType = 1;
         r->m_iLength = 4;
         r->m_pData = new BYTE[4]{'w', 'a', 'r', 'n'};
         return r;
       },
       ECTRespMonitor, 0},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CMmiCommBase> req(c.make());
    T_RequestRet ret;
    ASSERT_EQ(1u, manager.RequestCommData(req.get(), ret, 1)) << req->m_eCommType;
    ASSERT_TRUE(WaitFor([&] {
      std::lock_guard<std::mutex> g(host.m);
      for (auto& r : host.responses)
        if (r.serial == ret.m_iSerial) return true;
      return false;
    })) << "no answer to request type " << req->m_eCommType;
    std::lock_guard<std::mutex> g(host.m);
    for (auto& r : host.responses)
      if (r.serial == ret.m_iSerial) {
        EXPECT_EQ(c.answer, r.msg->m_eCommType) << "request type " << req->m_eCommType;
        if (c.plugIn) {
          auto* p = dynamic_cast<CMmiCommBasePlugIn*>(r.msg.get());
          ASSERT_NE(nullptr, p);
          EXPECT_EQ(c.plugIn, p->m_eCommTypePlugIn) << "request type " << req->m_eCommType;
        }
      }
  }
  EXPECT_EQ(0, host.CountType(ECTRespError));
  EXPECT_EQ(1, host.Count(Event::Connected));  // no packet broke the stream
}

}  // namespace

namespace {

// The market opens each quote from the last day of its walk, which it does not
// keep: the day bars asked for later end with that very day.
TEST(SimulatedMarket, EveryQuoteOpensFromTheLastDayBarOfItsHistory) {
  for (QuoteMarket::Layout layout : {QuoteMarket::Layout::Small, QuoteMarket::Layout::Exchange}) {
    const QuoteMarket m(QuoteMarket::kDefaultSeed, layout);
    for (const peers::SimMerch& s : m.Merchs()) {
      const std::vector<SimBar> last = m.DayBars(s.index, QuoteMarket::kToday - 1, 1);
      ASSERT_EQ(1u, last.size()) << s.code;
      EXPECT_EQ(last[0].close, m.Quote(s.index).prevClose) << s.code;
      EXPECT_EQ(last[0].hold, m.Quote(s.index).holdPrev) << s.code;
    }
  }
}

}  // namespace
