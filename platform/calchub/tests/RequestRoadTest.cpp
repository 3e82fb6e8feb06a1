// Requests from the views through the data centre to the loopback quote
// server and back: one request for what several ask, answers merged into the
// merch and told to the views, and a request sent again after its server went.
#include <gtest/gtest.h>

#include "AbsDataManager.h"
#include "CalchubHarness.h"
#include "MerchKLineNode.h"
#include "MmiReqQuote.h"
#include "MmiRespQuote.h"
#include "QuoteServer.h"
#include "TempInstall.h"
#include "ViewDataListner.h"

using calchubtest::CCalchubHarness;
using calchubtest::CFrameStandIn;
using calchubtest::QuoteServerEntry;
using qtstr::FromUtf8;

namespace {

constexpr uint32_t kWait = 30000;

class CKLineView : public CIoViewListner {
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

class RequestRoad : public qtest::TempInstallTest {
 protected:
  void LogIn(CAbsCenterManager& c, const std::vector<peers::QuoteServer*>& servers, CFrameStandIn& frame) {
    CArray<_ServerInfo, _ServerInfo&> list;
    for (peers::QuoteServer* s : servers) {
      _ServerInfo e = QuoteServerEntry(s->Port());
      list.Add(e);
    }
    c.SetMainWnd(frame.Handle());
    c.SetQuoteServers(list);
    c.SetQuoteLogin(u"du.lan", u"pw-4410", u"channel-3");
    c.BeginQuoteConnect();
    ASSERT_TRUE(c.ConnectQuoteServers(CProxyInfo()));
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return frame.Count(kMsgMarketsReady) == 1; }, kWait));
  }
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

TEST_F(RequestRoad, WhatSeveralViewsAskIsAskedOnceAndEveryOneHearsTheAnswer) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  CCalchubHarness h;
  CAbsCenterManager& c = h.Center();
  CFrameStandIn frame(c);
  LogIn(c, {&server}, frame);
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
  peers::QuoteServer first, second;
  first.IgnoreCommand(152);
  ASSERT_TRUE(first.Start());
  ASSERT_TRUE(second.Start());
  CCalchubHarness h;
  CAbsCenterManager& c = h.Center();
  CFrameStandIn frame(c);
  LogIn(c, {&first, &second}, frame);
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

}  // namespace
