// The indicator-selection receiver: K-line requests the data manager sends
// from a worker thread with mode 2 have their answers collected and announced
// to the frame; other requests' answers are not collected.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "AbsDataManager.h"
#include "CalchubHarness.h"
#include "MerchKLineNode.h"
#include "MmiReqQuote.h"
#include "MmiRespQuote.h"
#include "QuoteServer.h"
#include "TempInstall.h"
#include "TestWaits.h"

using calchubtest::CCalchubHarness;
using calchubtest::CFrameStandIn;
using qtstr::FromUtf8;

namespace {


class ChooseStock : public qtest::TempInstallTest {};

CMmiReqMerchKLine Bars(const peers::SimMerch& m, int count) {
  CMmiReqMerchKLine r;
  r.m_iMarketId = m.market;
  r.m_StrMerchCode = FromUtf8(m.code);
  r.m_eKLineType = EKTBDay;
  r.m_eReqTimeType = ERTYTimeRange;
  r.m_TimeStart = CGmtTime(peers::QuoteMarket::kToday - count * 86400);
  r.m_TimeEnd = CGmtTime(peers::QuoteMarket::kToday);
  return r;
}

TEST_F(ChooseStock, AWorkersRequestsOfTheCollectingModeReachTheReceiverAndTheFrame) {
  peers::QuoteServer server{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small};
  ASSERT_TRUE(server.Start());
  CCalchubHarness h;
  CAbsCenterManager& c = h.Center();
  CFrameStandIn frame(c);
  ASSERT_TRUE(calchubtest::LogInToQuoteServers(c, {&server}, frame));
  int receiver = 0;  // never looked into by the data centre
  c.SetIndexChsStkReceiver(reinterpret_cast<CIndexChsStkMideCore*>(&receiver));
  c.SetIndexChsStkReqCount(2);
  EXPECT_FALSE(c.IsIndexChsStkAllRecved());
  const auto merchs = server.Market().MerchsOf(0);

  std::set<int32_t> serials;
  int32_t plain = -1;
  CCalchubHarness::OnWorker([&] {
    for (int i = 0; i < 2; ++i) {
      CMmiReqMerchKLine r = Bars(*merchs[i], 20 + i);
      CArray<T_DataReqNode, T_DataReqNode&> nodes;
      if (c.GetDataManager()->RequestData(&r, nodes, 2, -1) >= 0 && nodes.GetSize() == 1)
        serials.insert(nodes[0].m_iSerial);
    }
    CMmiReqMerchKLine r = Bars(*merchs[2], 10);
    CArray<T_DataReqNode, T_DataReqNode&> nodes;
    if (c.GetDataManager()->RequestData(&r, nodes, 0, -1) >= 0 && nodes.GetSize() == 1) plain = nodes[0].m_iSerial;
  });
  ASSERT_EQ(serials.size(), 2u);
  ASSERT_GE(plain, 0);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return c.IsIndexChsStkAllRecved(); }, kWait));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return server.RequestCount(152) == 3; }, kWait));
  CCalchubHarness::PumpUntil([] { return false; }, 200);

  CArray<CMmiCommBase*, CMmiCommBase*> got;
  c.TakeIndexChsStkResps(got);
  ASSERT_EQ(got.GetSize(), 2);
  std::set<int32_t> answered;
  for (CMmiCommBase* p : got) {
    ASSERT_EQ(p->m_eCommType, ECTRespMerchKLine);
    const auto& node = static_cast<CMmiRespMerchKLine*>(p)->m_MerchKLineNode;
    const size_t i = node.m_StrMerchCode == FromUtf8(merchs[0]->code) ? 0 : 1;
    EXPECT_EQ(node.m_KLines.GetSize(),
              static_cast<INT_PTR>(server.Market()
                                       .DayBarsBetween(merchs[i]->index, peers::QuoteMarket::kToday - (20 + i) * 86400,
                                                       peers::QuoteMarket::kToday)
                                       .size()));
    answered.insert(p->m_iReserved);
    delete p;
  }
  EXPECT_EQ(answered, serials);
  c.TakeIndexChsStkResps(got);
  EXPECT_EQ(got.GetSize(), 0);  // taken once

  // the frame heard of each, with the merch's key
  std::set<int32_t> told;
  for (const auto& m : frame.Messages())
    if (m.uiMsg == kMsgMerchKeyArrived) {
      const auto* key = reinterpret_cast<const CMerchKey*>(m.wParam);
      EXPECT_EQ(key->m_iMarketId, 0);
      told.insert(static_cast<int32_t>(m.lParam));
    }
  EXPECT_EQ(told, serials);
  // the frame hands each on to the receiver, which takes the serials asked for it
  EXPECT_EQ(c.GetNewsReceiver(), static_cast<void*>(&receiver));
  for (int32_t serial : serials) EXPECT_TRUE(c.GetNewsReceiverFlag(serial)) << serial;
  EXPECT_FALSE(c.GetNewsReceiverFlag(plain));
  c.SetIndexChsStkReceiver(nullptr);
  EXPECT_FALSE(c.IsIndexChsStkAllRecved());
  EXPECT_EQ(c.GetNewsReceiver(), nullptr);
  for (int32_t serial : serials) EXPECT_FALSE(c.GetNewsReceiverFlag(serial)) << serial;
}

}  // namespace
