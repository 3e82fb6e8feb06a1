// The network flow window: the counters of the real data centre's quote
// connection, and the history and statistics rules over its maps.
#include <gtest/gtest.h>

#include "CalchubHarness.h"
#include "DlgNetFlow.h"
#include "QuoteServer.h"
#include "TempInstall.h"

using calchubtest::CCalchubHarness;

namespace {

T_ConnectionCounters Conn(int kind, int index, uint32_t sent, uint32_t recv, uint32_t seconds, int port = 9001) {
  T_ConnectionCounters c;
  c.iKind = kind;
  c.StrName = kind ? u"Quote West" : u"News East";
  c.StrAddress = u"10.2.0.9";
  c.iPort = port;
  c.iIndex = index;
  c.uiSent = sent;
  c.uiReceived = recv;
  c.uiSeconds = seconds;
  return c;
}

T_NetFlowKey KeyOf(const T_ConnectionCounters& c) { return {c.iKind, c.StrName, c.StrAddress, c.iPort, c.iIndex}; }

TEST(NetFlowModel, HistoryStatisticsResetsAndOrder) {
  CNetFlowModel m;
  const auto quote = Conn(1, 2, 10240, 20480, 10), news = Conn(0, 1, 0, 0, 0);
  m.Collect({quote, news}, 1000);
  m.TakeBaseline();
  // a news and a quote connection to one address and port are two rows, the news row first
  ASSERT_EQ(m.Baseline().size(), 2u);
  EXPECT_EQ(m.Baseline().begin()->first.iKind, 0);
  CString up, down;
  ASSERT_TRUE(m.HistoryTexts(KeyOf(quote), up, down));
  EXPECT_EQ(up, CString(u"10240B (1.00KB/S)"));
  EXPECT_EQ(down, CString(u"20480B (2.00KB/S)"));
  // ten seconds later the quote connection sent another 10240 bytes
  m.Collect({Conn(1, 2, 20480, 20480, 20), news}, 1010);
  ASSERT_TRUE(m.StatisticsTexts(KeyOf(quote), 1010, up, down));
  EXPECT_EQ(up, CString(u"10240B (1.00KB/S)"));
  EXPECT_EQ(down, CString(u"0B (0.00KB/S)"));
  ASSERT_TRUE(m.StatisticsTexts(KeyOf(news), 1010, up, down));
  EXPECT_EQ(up, CString(u"0B (0.00KB/S)"));  // not connected: no rate
  // after a reset every statistics row starts from 0
  m.Reset(1010);
  ASSERT_TRUE(m.StatisticsTexts(KeyOf(quote), 1020, up, down));
  EXPECT_EQ(up, CString(u"0B (0.00KB/S)"));
  // the quote connection 2 reconnects: it counts from its new 0, its clock restarts, the news row stays
  m.Collect({Conn(1, 2, 5000, 0, 20), news}, 1030);
  m.ResetConnection(1, 2, 1030);
  m.Collect({Conn(1, 2, 5000 + 2048, 0, 22), news}, 1032);
  ASSERT_TRUE(m.StatisticsTexts(KeyOf(quote), 1032, up, down));
  EXPECT_EQ(up, CString(u"7048B (3.44KB/S)"));
  EXPECT_EQ(m.Baseline().at(KeyOf(news)).llSince, 1000);
  // keys: case of name and address does not matter
  T_NetFlowKey a = KeyOf(quote), b = KeyOf(quote);
  b.StrAddress = u"10.2.0.9";
  b.StrName = u"QUOTE WEST";
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a < b || b < a);
}

class NetFlowWindow : public qtest::TempInstallTest {};

TEST_F(NetFlowWindow, ShowsTheDataCentresQuoteConnectionAndPauses) {
  peers::QuoteServer quotes;
  ASSERT_TRUE(quotes.Start());
  CCalchubHarness h;
  calchubtest::CFrameStandIn frame(h.Center());
  ASSERT_TRUE(calchubtest::LogInToQuoteServers(h.Center(), {&quotes}, frame));
  int64_t now = 5000;
  auto* dlg = new CDlgNetFlow();
  dlg->SetSource([&h](std::vector<T_ConnectionCounters>& out) { GetCenterConnectionCounters(&h.Center(), out); });
  dlg->SetNow([&now] { return now; });
  CDlgNetFlow* slot = dlg;
  dlg->m_ppSlot = &slot;
  ASSERT_TRUE(dlg->Create(nullptr));
  ASSERT_GE(dlg->History().GetItemCount(), 1);
  bool found = false;
  for (const auto& [key, count] : dlg->Model().Current())
    if (key.iKind == 1 && key.iPort == quotes.Port()) found = count.uiReceived > 0;
  EXPECT_TRUE(found);
  now += 2;
  dlg->Refresh();
  EXPECT_NE(dlg->History().GetItemText(0, 2).Find(u"B ("), -1);
  dlg->OnPause();
  const CString end = dlg->m_StrEnd;
  now += 5;
  dlg->Refresh();
  EXPECT_EQ(dlg->m_StrEnd, end);  // paused: the end time stands
  dlg->OnReset();                 // leaves the pause
  EXPECT_FALSE(dlg->IsPaused());
  dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(slot, nullptr);  // closed: the frame's slot is empty, the window deleted itself
}

}  // namespace
