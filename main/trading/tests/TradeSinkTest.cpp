// The trade client's sink: which event each callback posts, and payloads kept
// in order per event, from the client's threads.
#include <gtest/gtest.h>

#include <thread>

#include "CalchubHarness.h"
#include "RespTradeNotify.h"
#include "TradeInterfaces.h"
#include "TradingTestSupport.h"
#include "UiPump.h"

namespace {

using calchubtest::CRecordingWindow;

// Returns the events in the order they were posted. A message of another kind, or one with a
// non-zero lParam, fails the test through EXPECT, yet its wParam is still kept, so the list shows
// what arrived.
std::vector<WPARAM> EventsOf(const CRecordingWindow& w) {
  std::vector<WPARAM> out;
  for (const auto& m : w.Messages()) {
    EXPECT_EQ(m.uiMsg, static_cast<UINT>(kMsgTradeEvent));
    EXPECT_EQ(m.lParam, 0);
    out.push_back(m.wParam);
  }
  return out;
}

// The table's order is also the call order, so one comparison of the whole list checks both the
// event of each callback and that nothing overtakes another.
TEST(TradeSink, EachCallbackPostsItsEvent) {
  CRecordingWindow window;
  CRespTradeNotify sink(window.Handle());
  T_TradeResult r;
  T_TradeStatusInfo status;
  T_TradeLoginAnswer answer;
  T_TradeAccountInfo account;
  struct {
    std::function<void()> call;
    WPARAM event;
  } const cases[] = {
      {[&] { sink.OnRespConnected(); }, 1},          {[&] { sink.OnRespDisconnected(); }, 2},
      {[&] { sink.OnRespStatusInfo(status); }, 3},   {[&] { sink.OnRespLoginAnswer(answer); }, 4},
      {[&] { sink.OnRespLogoutAnswer(r); }, 5},      {[&] { sink.OnRespAccountInfo(account); }, 6},
      {[&] { sink.OnRespCommodities({}); }, 7},      {[&] { sink.OnRespOrderResult(r); }, 8},
      {[&] { sink.OnRespCancelLimit(r); }, 9},       {[&] { sink.OnRespLimitOrders({}); }, 10},
      {[&] { sink.OnRespLimitOrdersEx({}); }, 10},   {[&] { sink.OnRespClosedOrders({}); }, 11},
      {[&] { sink.OnRespPositionDetails({}); }, 12}, {[&] { sink.OnRespPositionSummary({}); }, 13},
      {[&] { sink.OnRespCounterpartIds({}); }, 15},  // callback 14 posts event 15
      {[&] { sink.OnRespQuotes({}); }, 14},  // callback 15 posts event 14
      {[&] { sink.OnRespModifyStop(r); }, 16},       {[&] { sink.OnRespCancelStop(r); }, 17},
      {[&] { sink.OnRespChangePwd(r); }, 18},        {[&] { sink.OnRespServerNotice(&r); }, 19},
  };
  std::vector<WPARAM> want;
  // from another thread, as the client calls it
  std::thread client([&] {
    for (const auto& c : cases) c.call();
  });
  // The lambda uses this function's locals by reference, so the thread must end before they go.
  client.join();
  for (const auto& c : cases) want.push_back(c.event);
  // Posted messages reach the window only while this thread pumps. The wait ends on the count
  // alone, and the comparison after it then checks the values.
  ASSERT_TRUE(tradetest::PumpUntil([&] { return window.Messages().size() >= want.size(); }));
  EXPECT_EQ(EventsOf(window), want);
}

TEST(TradeSink, ANullNoticePostsNothing) {
  CRecordingWindow window;
  CRespTradeNotify sink(window.Handle());
  sink.OnRespServerNotice(nullptr);
  // That nothing was posted can't be waited for, so a second event is. Had the null notice posted,
  // the list would be 19, 1 and not just 1.
  sink.OnRespConnected();  // a marker after it
  ASSERT_TRUE(tradetest::PumpUntil([&] { return !window.Messages().empty(); }));
  EXPECT_EQ(EventsOf(window), std::vector<WPARAM>{1});
  T_TradeResult out;
  EXPECT_FALSE(sink.TakeResult(ETE_ServerNotice, out));
}

// Payloads are taken here before any pumping: they are ready once the callback returns, whether or
// not the window has handled the event. Each take gives the oldest one left, and false when none
// is left.
TEST(TradeSink, TwoPayloadsOfOneKindAreBothKeptInOrder) {
  CRecordingWindow window;
  CRespTradeNotify sink(window.Handle());
  T_TradeResult first{0, u"第一单"}, second{3, u"第二单"};
  sink.OnRespOrderResult(first);
  sink.OnRespOrderResult(second);
  // The sizes 1 and 2 tell the two lists apart when they are taken back.
  std::vector<T_TradeLimitOrder> a(1), b(2);
  a[0].orderId = u"L1";
  sink.OnRespLimitOrders(a);
  sink.OnRespLimitOrdersEx(b);  // the same list member, the same event
  T_TradeResult got;
  ASSERT_TRUE(sink.TakeResult(ETE_OrderResult, got));
  EXPECT_EQ(got.text, u"第一单");
  ASSERT_TRUE(sink.TakeResult(ETE_OrderResult, got));
  EXPECT_EQ(got.text, u"第二单");
  EXPECT_EQ(got.code, 3);
  EXPECT_FALSE(sink.TakeResult(ETE_OrderResult, got));
  std::vector<T_TradeLimitOrder> list;
  ASSERT_TRUE(sink.TakeLimitOrders(list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].orderId, u"L1");
  ASSERT_TRUE(sink.TakeLimitOrders(list));
  EXPECT_EQ(list.size(), 2u);
  // events 8 and 9 keep their own results
  EXPECT_FALSE(sink.TakeResult(ETE_CancelLimit, got));
  // Lets the posted events reach the window while it still exists.
  qtest::PumpMessages(20);
}

TEST(TradeSink, AFloodOfOneKindKeepsOnlyTheNewestWithinItsBound) {
  CRecordingWindow window;
  CRespTradeNotify sink(window.Handle());
  for (size_t i = 0; i < CRespTradeNotify::kMaxQueued + 10; ++i) {
    // The code doubles as a serial number. With a bound of N the codes 0 to N+9 go in, 0 to 9 are
    // dropped, and the first one taken is 10.
    T_TradeResult r{static_cast<int32_t>(i), CString()};
    sink.OnRespCancelStop(r);
  }
  T_TradeResult got;
  ASSERT_TRUE(sink.TakeResult(ETE_CancelStop, got));
  EXPECT_EQ(got.code, 10);  // the ten oldest went
  qtest::PumpMessages(50);
}

}  // namespace
