// Requests from the views through the data centre to the loopback quote
// server and back: one request for what several ask, a batch sent at its
// commit with its push registrations merged, answers merged into the merch and
// told to the views (K-lines, level-2 queues asked and pushed), a request sent
// again after its server went, and one unanswered for a minute no longer
// covering the same request.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "AbsDataManager.h"
#include "CalchubHarness.h"
#include "Clock.h"
#include "MerchKLineNode.h"
#include "MmiReqPush.h"
#include "MmiReqQuote.h"
#include "MmiRespQuote.h"
#include "RealtimeLevel2.h"
#include "QuoteServer.h"
#include "QuoteSessionTest.h"
#include "TempInstall.h"
#include "ViewDataListner.h"
#include "TestWaits.h"

using calchubtest::CCalchubHarness;
using calchubtest::CFrameStandIn;
using calchubtest::QuoteServerEntry;
using qtstr::FromUtf8;

namespace {


class CKLineView : public calchubtest::CEveryMerchListener {
 public:
  int updates = 0;
  void OnVDataMerchKLineUpdate(CMerch*, int) override { ++updates; }
};

class CKLineData : public CViewDataListner {
 public:
  std::vector<std::pair<int, size_t>> answers;  // serial, bars
  void OnDataRespMerchKLine(int iSerial, const CMmiRespMerchKLine* p) override {
    answers.emplace_back(iSerial, static_cast<size_t>(p->m_MerchKLineNode.m_KLines.GetSize()));
  }
  bool IsAttendCommType(E_CommType t) override { return t == ECTRespMerchKLine; }
};

class RequestRoad : public calchubtest::QuoteSessionTest {
 protected:
  static CMmiReqMerchKLine DayBars(const peers::SimMerch& m, int64_t from, int64_t to) {
    CMmiReqMerchKLine r;
    r.m_iMarketId = m.market;
    r.m_StrMerchCode = FromUtf8(m.code);
    r.m_eKLineType = EKTBDay;
    r.m_eReqTimeType = ERTYTimeRange;
    r.m_TimeStart = CGmtTime(from);
    r.m_TimeEnd = CGmtTime(to);
    return r;
  }
  static const CMerchKLineNode* DaySeries(CAbsCenterManager& c, const peers::SimMerch& m) {
    CMerch* merch = nullptr;
    if (!c.GetMerchManager().FindMerch(FromUtf8(m.code), m.market, merch)) return nullptr;
    long index = 0;
    CMerchKLineNode* node = nullptr;
    return merch->FindMerchKLineNode(EKTBDay, index, node) ? node : nullptr;
  }
};

const int64_t kToday = peers::QuoteMarket::kToday;

// Waits for pred without turning this (the UI) thread's message loop.
bool WaitWithoutPumping(const std::function<bool()>& pred, uint32_t timeoutMs = kWait) {
  const uint64_t deadline = qtclock::NowMs() + timeoutMs;
  while (!pred()) {
    if (qtclock::NowMs() >= deadline) return pred();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

template <class R>
void SetKeys(R& r, const std::vector<const peers::SimMerch*>& merchs) {
  r.m_iMarketId = merchs[0]->market;
  r.m_StrMerchCode = FromUtf8(merchs[0]->code);
  for (size_t i = 1; i < merchs.size(); ++i)
    r.m_aAttachMerchs.Add(CMerchKey(merchs[i]->market, FromUtf8(merchs[i]->code)));
}

class CLevel2View : public calchubtest::CEveryMerchListener {
 public:
  std::vector<std::pair<CMerch*, DWORD>> updates;  // merch, thread
  void OnVDataRealtimeLevel2Update(CMerch* p) override { updates.emplace_back(p, GetCurrentThreadId()); }
};

void ExpectSide(const CArray<T_BrokerNode>& got, const std::vector<peers::SimQueueItem>& want, const char* side) {
  ASSERT_EQ(got.GetSize(), static_cast<INT_PTR>(want.size())) << side;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[static_cast<INT_PTR>(i)].m_iValue, want[i].broker) << side << " " << i;
    EXPECT_EQ(got[static_cast<INT_PTR>(i)].m_iKind, want[i].kind) << side << " " << i;
  }
}

TEST_F(RequestRoad, WhatSeveralViewsAskIsAskedOnceAndEveryOneHearsTheAnswer) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  CAbsCenterManager& c = Center();
  CKLineView view;
  CKLineData data;
  c.AddViewListener(&view);
  c.AddViewDataListner(&data);
  const peers::SimMerch& m = *server.Market().MerchsOf(0)[0];
  const int64_t from = kToday - 40 * 86400, to = kToday;

  // the same bars, then part of them, asked before the answer: one request
  CMmiReqMerchKLine whole = DayBars(m, from, to), part = DayBars(m, from + 10 * 86400, to - 10 * 86400);
  CArray<T_DataReqNode, T_DataReqNode&> first, second, third;
  ASSERT_EQ(c.GetFirstObject()->RequestData(&whole, first, 0, -1), 0);
  ASSERT_EQ(c.GetFirstObject()->RequestData(&whole, second, 0, -1), 0);
  // the answer has come in and waits for this thread: the part asked now is still covered
  ASSERT_TRUE(WaitWithoutPumping([] {
    MSG msg;
    return PeekMessageW(&msg, nullptr, kMsgService60F, kMsgService60F, PM_NOREMOVE) != FALSE;
  }));
  EXPECT_TRUE(c.RequestViewData(&part));
  ASSERT_EQ(first.GetSize(), 1);
  EXPECT_EQ(second[0].m_iSerial, first[0].m_iSerial);  // the answer the first caller waits for
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view.updates == 1; }, kWait));
  CCalchubHarness::PumpUntil([] { return false; }, 200);
  EXPECT_EQ(server.RequestCount(152), 1);
  EXPECT_EQ(view.updates, 1);
  const auto want = server.Market().DayBarsBetween(m.index, from, to);
  ASSERT_EQ(data.answers.size(), 1u);
  EXPECT_EQ(data.answers[0], std::make_pair(static_cast<int>(first[0].m_iSerial), want.size()));
  const CMerchKLineNode* series = DaySeries(c, m);
  ASSERT_NE(series, nullptr);
  ASSERT_EQ(series->m_KLines.GetSize(), static_cast<INT_PTR>(want.size()));
  EXPECT_EQ(series->m_KLines[0].m_fPriceClose, want.front().close);

  // answered: the same request goes again; one reaching further goes too, and widens the series
  EXPECT_TRUE(c.RequestViewData(&whole));
  CMmiReqMerchKLine wider = DayBars(m, from - 30 * 86400, to);
  EXPECT_TRUE(c.RequestViewData(&wider));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view.updates == 3; }, kWait));
  EXPECT_EQ(server.RequestCount(152), 3);
  EXPECT_EQ(DaySeries(c, m)->m_KLines.GetSize(),
            static_cast<INT_PTR>(server.Market().DayBarsBetween(m.index, from - 30 * 86400, to).size()));
  // the bars were kept for offline use as well
  CArray<CKLine, CKLine> stored;
  EXPECT_TRUE(c.GetFirstObject()->ReadOfflineKLines(m.market, FromUtf8(m.code), EKTBDay, 2, 0, -1, stored));
  EXPECT_EQ(stored.GetSize(), DaySeries(c, m)->m_KLines.GetSize());
  c.RemoveViewListener(&view);
  c.RemoveViewDataListner(&data);
}

TEST_F(RequestRoad, ARequestWhoseServerWentIsSentToTheNext) {
  peers::QuoteServer first{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small},
      second{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small};
  first.IgnoreCommand(152);
  ASSERT_TRUE(first.Start());
  ASSERT_TRUE(second.Start());
  CCalchubHarness h;
  CAbsCenterManager& c = h.Center();
  CFrameStandIn frame(c);
  ASSERT_TRUE(calchubtest::LogInToQuoteServers(c, {&first, &second}, frame));
  CKLineView view;
  c.AddViewListener(&view);
  const peers::SimMerch& m = *first.Market().MerchsOf(1000)[1];
  CMmiReqMerchKLine req = DayBars(m, kToday - 20 * 86400, kToday);

  // unanswered, the same request is covered by the one on the wire
  EXPECT_TRUE(c.RequestViewData(&req));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return first.RequestCount(152) == 1; }, kWait));
  EXPECT_TRUE(c.RequestViewData(&req));
  CCalchubHarness::PumpUntil([] { return false; }, 200);
  EXPECT_EQ(first.RequestCount(152), 1);

  // the server goes with the request unanswered: the next one answers it
  first.Stop();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view.updates >= 1; }, kWait));
  EXPECT_EQ(second.RequestCount(152), 1);
  ASSERT_NE(DaySeries(c, m), nullptr);
  EXPECT_EQ(DaySeries(c, m)->m_KLines.GetSize(),
            static_cast<INT_PTR>(first.Market().DayBarsBetween(m.index, kToday - 20 * 86400, kToday).size()));
  c.RemoveViewListener(&view);
}

TEST_F(RequestRoad, ABatchGoesAtItsCommitWithOneRegistrationPerPushKind) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  CAbsCenterManager& c = Center();
  const auto sh = server.Market().MerchsOf(0);
  const auto hk = server.Market().MerchsOf(3000);

  // two views fill one batch: overlapping price registrations, a level-2 one and bars
  CMmiRegisterPushPrice first, second;
  SetKeys(first, {sh[0], sh[1]});
  SetKeys(second, {sh[1], sh[2]});
  CMmiRegisterPushLevel2 queue;
  SetKeys(queue, {hk[0]});
  CMmiReqMerchKLine bars = DayBars(*sh[0], kToday - 10 * 86400, kToday);
  for (CMmiCommBase* r : std::initializer_list<CMmiCommBase*>{&first, &bars, &second, &queue})
    EXPECT_TRUE(c.RequestViewData(r));
  c.CommitRequests();
  // sent at the commit, without this thread's loop turning
  ASSERT_TRUE(WaitWithoutPumping(
      [&] {
        return server.RequestCount(202) == 1 && server.RequestCount(203) == 1 && server.RequestCount(152) == 1 &&
               server.PriceRegistrations(0).size() == 3u && server.Level2Registrations(0).size() == 1u;
      }));
  EXPECT_EQ(server.PriceRegistrations(0), (std::set<size_t>{sh[0]->index, sh[1]->index, sh[2]->index}));
  EXPECT_EQ(server.Level2Registrations(0), (std::set<size_t>{hk[0]->index}));
  EXPECT_EQ(server.RequestsOf(202)[0].body.size(), 3u * 18u);  // one record per merch, the shared one once

  // a batch that adds nothing asks nothing; one with a new merch sends the set whole
  EXPECT_TRUE(c.RequestViewData(&second));
  c.CommitRequests();
  CMmiRegisterPushPrice more;
  SetKeys(more, {sh[3]});
  EXPECT_TRUE(c.RequestViewData(&more));
  c.CommitRequests();
  // the server counts a request before it takes its registrations in: both waited for
  ASSERT_TRUE(WaitWithoutPumping(
      [&] { return server.RequestCount(202) == 2 && server.PriceRegistrations(0).size() == 4u; }));
  EXPECT_EQ(server.RequestsOf(202)[1].body.size(), 4u * 18u);

  // one batch: the first merch leaves, the fourth leaves and comes back
  CMmiCancelAttendMerch leave;
  leave.m_iMarketId = 0;
  leave.m_StrMerchCode = FromUtf8(sh[0]->code);
  leave.m_uiPushKinds = 1;
  CPushMerchKey fourth;
  fourth.m_iMarketId = 0;
  fourth.m_StrMerchCode = FromUtf8(sh[3]->code);
  fourth.m_uiPushKinds = 1;
  leave.m_aPushMerchs.Add(fourth);
  EXPECT_TRUE(c.RequestViewData(&leave));
  EXPECT_TRUE(c.RequestViewData(&more));
  c.CommitRequests();
  ASSERT_TRUE(WaitWithoutPumping([&] { return server.RequestCount(205) == 1 && server.RequestCount(202) == 3; }));
  EXPECT_EQ(server.RequestsOf(205)[0].body.size(), 19u);  // only the merch that left
  ASSERT_TRUE(WaitWithoutPumping([&] {
    return server.PriceRegistrations(0) == std::set<size_t>{sh[1]->index, sh[2]->index, sh[3]->index};
  }));

  // a caller that never commits: its batch goes when the loop turns
  CMmiRegisterPushTick ticks;
  SetKeys(ticks, {sh[4], sh[5]});
  EXPECT_TRUE(c.RequestViewData(&ticks));
  // the server counts a request before it has registered it
  const std::set<size_t> tickMerchs{sh[4]->index, sh[5]->index};
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] { return server.RequestCount(204) == 1 && server.TickRegistrations(0) == tickMerchs; }, kWait));
  EXPECT_EQ(server.RequestCount(202), 3);
}

TEST_F(RequestRoad, Level2QueuesAreAskedPushedAndToldToTheViews) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  CAbsCenterManager& c = Center();
  CLevel2View view;
  c.AddViewListener(&view);
  const peers::SimMerch& m = *server.Market().MerchsOf(3000)[2];
  CMerch* merch = nullptr;
  ASSERT_TRUE(c.GetMerchManager().FindMerch(FromUtf8(m.code), m.market, merch));

  CMmiReqRealtimeLevel2 ask;
  ask.m_iMarketId = m.market;
  ask.m_StrMerchCode = FromUtf8(m.code);
  EXPECT_TRUE(c.RequestViewData(&ask));
  c.CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return !view.updates.empty(); }, kWait));
  EXPECT_EQ(view.updates[0], std::make_pair(merch, UiThread()));
  ASSERT_NE(merch->m_pRealtimeLevel2, nullptr);
  ExpectSide(merch->m_pRealtimeLevel2->m_aBuyBrokers, server.Market().Level2(m.index, 0), "bid");
  ExpectSide(merch->m_pRealtimeLevel2->m_aSellBrokers, server.Market().Level2(m.index, 1), "ask");

  // registered for pushes: the queue follows the market
  CMmiRegisterPushLevel2 reg;
  SetKeys(reg, {&m});
  EXPECT_TRUE(c.RequestViewData(&reg));
  c.CommitRequests();
  ASSERT_TRUE(
      CCalchubHarness::PumpUntil([&] { return server.Level2Registrations(0) == std::set<size_t>{m.index}; }, kWait));
  bool moved = false;
  for (int i = 0; i < 1000 && !moved; ++i) {
    const std::vector<size_t> step = server.StepMarket();
    moved = std::find(step.begin(), step.end(), m.index) != step.end();
  }
  ASSERT_TRUE(moved);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view.updates.size() == 2; }, kWait));
  EXPECT_EQ(view.updates[1], std::make_pair(merch, UiThread()));
  ExpectSide(merch->m_pRealtimeLevel2->m_aBuyBrokers, server.Market().Level2(m.index, 0), "pushed bid");
  ExpectSide(merch->m_pRealtimeLevel2->m_aSellBrokers, server.Market().Level2(m.index, 1), "pushed ask");
  c.RemoveViewListener(&view);
}

class CPriceView : public calchubtest::CEveryMerchListener {
 public:
  int prices = 0;
  void OnVDataRealtimePriceUpdate(CMerch*) override { ++prices; }
};

// An answer made before a push and read after it (the server's connection ahead of its
// answers) fills the quote's other fields and leaves the pushed price and time.
TEST_F(RequestRoad, AnAnswerOlderThanAPushedPriceLeavesThePushedFigures) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  std::atomic<uint32_t> held{0};
  CAbsCenterManager& c = Center();
  const peers::SimMerch& m = *server.Market().MerchsOf(1000)[0];
  const peers::SimMerch& other = *server.Market().MerchsOf(1000)[1];
  server.SetResponder([&](const peers::QuoteRequest& r, std::vector<std::string>&) {
    if (r.command != 207 || r.body.find(m.code) == std::string::npos) return false;
    held = r.serial;  // answered below, late
    return true;
  });
  CMerch* merch = nullptr;
  ASSERT_TRUE(c.GetMerchManager().FindMerch(FromUtf8(m.code), m.market, merch));
  const std::string stale = server.PriceRecord(m.index, true);
  const peers::SimQuote was = server.Market().Quote(m.index);

  CMmiReqRealtimePrice ask;
  ask.m_iMarketId = m.market;
  ask.m_StrMerchCode = FromUtf8(m.code);
  EXPECT_TRUE(c.RequestViewData(&ask));
  c.CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return held != 0; }, kWait));

  peers::SimQuote q = was;
  q.last = was.last + 0.05f;
  q.high = std::max(q.high, q.last);
  q.time = was.time + 60;
  server.Market().SetQuote(m.index, q);
  server.Push(peers::QuoteServer::Packet(251, 0, 2, server.PriceRecord(m.index, false)));
  // a quote asked after the push is answered after it: the push is in, and waits for the whole quote
  CMerch* second = nullptr;
  ASSERT_TRUE(c.GetMerchManager().FindMerch(FromUtf8(other.code), other.market, second));
  CMmiReqRealtimePrice next;
  next.m_iMarketId = other.market;
  next.m_StrMerchCode = FromUtf8(other.code);
  EXPECT_TRUE(c.RequestViewData(&next));
  c.CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return second->m_pRealtimePrice != nullptr; }, kWait));
  EXPECT_EQ(merch->m_pRealtimePrice, nullptr);

  CPriceView view;
  c.AddViewListener(&view);
  server.Push(peers::QuoteServer::Packet(207, held, 1, stale));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view.prices > 0; }, kWait));
  const CRealtimePrice& p = *merch->m_pRealtimePrice;
  EXPECT_EQ(p.m_fPriceNew, q.last);
  EXPECT_EQ(p.m_fPriceHigh, q.high);
  EXPECT_EQ(p.m_TimeCurrent.m_time.GetTime(), static_cast<int64_t>(q.time));
  EXPECT_EQ(p.m_fPricePrevClose, was.prevClose);  // the rest from the answer
  c.RemoveViewListener(&view);
}

TEST_F(RequestRoad, ARequestUnansweredForAMinuteNoLongerCoversTheSame) {
  server.IgnoreCommand(152);
  ASSERT_NO_FATAL_FAILURE(LogIn());
  CAbsCenterManager& c = Center();
  CPriceView view;
  c.AddViewListener(&view);
  const auto stocks = server.Market().MerchsOf(1000);
  CMmiReqMerchKLine bars = DayBars(*stocks[0], kToday - 20 * 86400, kToday);
  EXPECT_TRUE(c.RequestViewData(&bars));
  c.CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return server.RequestCount(152) == 1; }, kWait));
  // the clock moves in steps under a minute, the server answering something in
  // between, so that the connection itself never looks silent
  auto hearFromServer = [&](size_t i) {
    const int before = view.prices;
    CMmiReqRealtimePrice price;
    price.m_iMarketId = 1000;
    price.m_StrMerchCode = FromUtf8(stocks[i]->code);
    EXPECT_TRUE(c.RequestViewData(&price));
    c.CommitRequests();
    return CCalchubHarness::PumpUntil([&] { return view.prices > before; }, kWait);
  };

  qtclock::Advance(30000);
  ASSERT_TRUE(hearFromServer(1));
  EXPECT_TRUE(c.RequestViewData(&bars));  // still waited for: covered
  c.CommitRequests();
  ASSERT_TRUE(hearFromServer(2));  // answered after the bars would have been asked
  EXPECT_EQ(server.RequestCount(152), 1);

  qtclock::Advance(31000);
  ASSERT_TRUE(hearFromServer(3));
  EXPECT_TRUE(c.RequestViewData(&bars));  // a minute without its answer: asked again
  c.CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return server.RequestCount(152) == 2; }, kWait));
  const auto asked = server.RequestsOf(152);
  EXPECT_EQ(asked[1].connection, asked[0].connection);  // on the same connection, not after a reconnect
  EXPECT_EQ(server.RequestCount(2), 1);
  c.RemoveViewListener(&view);
}

}  // namespace

namespace {

TEST_F(RequestRoad, ARequestInFlightWhenASilentConnectionRestartsGoesOnTheNewOne) {
  server.IgnoreCommand(152);
  ASSERT_NO_FATAL_FAILURE(LogIn());
  // a heartbeat the clock's jump sets off before the request would be answered: the connection
  // would not be silent
  server.IgnoreCommand(1);
  CAbsCenterManager& c = Center();
  const auto stocks = server.Market().MerchsOf(1000);
  CMmiReqMerchKLine bars = DayBars(*stocks[0], kToday - 20 * 86400, kToday);
  // the connection has heard nothing for nearly a minute when the request goes
  qtclock::Advance(59000);
  EXPECT_TRUE(c.RequestViewData(&bars));
  c.CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return server.RequestCount(152) == 1; }, kWait));
  // two seconds on, the watchdog restarts the silent connection
  qtclock::Advance(2000);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return server.RequestCount(2) >= 2; }, kWait)) << "no restart";
  // the request is asked again on the new connection, not waited for there for a minute
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return server.RequestCount(152) >= 2; }, kWait));
  const auto asked = server.RequestsOf(152);
  EXPECT_NE(asked.back().connection, asked.front().connection);
}

}  // namespace
