// Engine events posted from worker threads reach the listeners on the UI
// thread, through the data centre's own window or the main window.
#include <gtest/gtest.h>

#include <atomic>

#include "CalchubHarness.h"
#include "Merch.h"
#include "Payload.h"
#include "Threads.h"
#include "UiHop.h"

using calchubtest::CCalchubHarness;
using calchubtest::CRecordingWindow;

namespace {

// One callback flattened to a notify kind, a merch and a number, so different callbacks can be
// compared in a single table.
struct T_Call {
  int iKind;
  CMerch* pMerch;
  int iParam;
  DWORD dwThread;
};

// Every override files its call under the EDNK kind that should lead to it. One list for all of
// them shows the order across different callbacks as well as within one.
class CRecordingListener : public calchubtest::CEveryMerchListener {
 public:
  std::vector<T_Call> calls;
  void Note(int kind, CMerch* m, int p) { calls.push_back({kind, m, p, GetCurrentThreadId()}); }
  void OnVDataRealtimePriceUpdate(CMerch* m) override { Note(EDNKRealtimePrice, m, 0); }
  void OnVDataMerchKLineUpdate(CMerch* m, int f) override { Note(EDNKMerchKLine, m, f); }
  void OnVDataPublicFileUpdate(CMerch* m, int t) override { Note(EDNKPublicFile, m, t); }
  void OnVDataMerchDataUpdate(CMerch* m, int k) override { Note(EDNKMerchData, m, k); }
  // This callback names a market and no merch, so the merch is null and the market goes into
  // iParam.
  void OnVDataSpreatTableUpdate(int market) override { Note(EDNKSpreadTable, nullptr, market); }
  void OnVDataForceUpdate() override { Note(EDNKForceUpdate, nullptr, 0); }
  void OnWeightModeChanged() override { Note(EDNKWeightMode, nullptr, 0); }
};

// What a frame does with the data centre's data messages: hand the kind back.
void ForwardLikeTheFrame(CAbsCenterManager& center, const calchubtest::T_Recorded& r) {
  // Kind 0 means the message is not to be dispatched, and it is dropped here. For the others
  // wParam carries the merch pointer and lParam the number.
  if (int kind = calchub::KindOfMessage(r.uiMsg, r.wParam, r.lParam))
    center.DispatchDataNotify(kind, reinterpret_cast<CMerch*>(r.wParam), static_cast<int>(r.lParam));
}

struct T_HopCase {
  const char* name;
  bool bMainWindow;
};

// gtest finds this overload by argument type and prints the case by name in its messages.
void PrintTo(const T_HopCase& c, std::ostream* os) { *os << c.name; }

class HopRoad : public ::testing::TestWithParam<T_HopCase> {};

TEST_P(HopRoad, WorkerPostsArriveOnTheUiThreadInOrder) {
  CCalchubHarness h;
  CRecordingWindow frame;
  if (GetParam().bMainWindow) {
    frame.SetForward([&](const calchubtest::T_Recorded& r) { ForwardLikeTheFrame(h.Center(), r); });
    h.Center().SetMainWnd(frame.Handle());
  }
  CRecordingListener listener;
  h.Center().AddViewListener(&listener);
  calchubtest::T_LooseMerch loose;
  CMerch& merch = loose.merch;

  DWORD worker = 0;
  // Eight notifications leave the worker and seven are expected, as the public file kind 3 is
  // dropped on either road. The numbers 7, 1 and 4 differ, so a parameter that reached the wrong
  // callback would show.
  CCalchubHarness::OnWorker([&] {
    worker = GetCurrentThreadId();
    h.Center().PostDataNotify(EDNKRealtimePrice, &merch, 0);
    h.Center().PostDataNotify(EDNKMerchKLine, &merch, 7);
    h.Center().PostDataNotify(EDNKPublicFile, &merch, 1);
    h.Center().PostDataNotify(EDNKPublicFile, &merch, 3);  // not a file kind: dropped by the frame's rule
    h.Center().PostDataNotify(EDNKMerchData, &merch, 4);
    // For a spread table the market travels in the place of the merch pointer. The value 2002 is
    // no address and must not be dereferenced; the listener gets it back as the market, with a
    // null merch.
    h.Center().PostDataNotify(EDNKSpreadTable, reinterpret_cast<CMerch*>(intptr_t{2002}), 0);
    h.Center().PostDataNotify(EDNKForceUpdate, nullptr, 0);
    // a direct call off the UI thread is moved there as well
    h.Center().DispatchDataNotify(EDNKWeightMode, nullptr, 0);
  });
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return listener.calls.size() >= 7; }));
  // The wait above ends at the seventh call. Pumping what is left lets a surplus call, such as the
  // dropped file kind, arrive and break the exact count below.
  CCalchubHarness::PumpPending();

  const std::vector<std::tuple<int, CMerch*, int>> expected = {
      {EDNKRealtimePrice, &merch, 0}, {EDNKMerchKLine, &merch, 7}, {EDNKPublicFile, &merch, 1},
      {EDNKMerchData, &merch, 4},     {EDNKSpreadTable, nullptr, 2002}, {EDNKForceUpdate, nullptr, 0},
      {EDNKWeightMode, nullptr, 0}};
  ASSERT_EQ(listener.calls.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(listener.calls[i].iKind, std::get<0>(expected[i])) << i;
    EXPECT_EQ(listener.calls[i].pMerch, std::get<1>(expected[i])) << i;
    EXPECT_EQ(listener.calls[i].iParam, std::get<2>(expected[i])) << i;
    EXPECT_EQ(listener.calls[i].dwThread, h.UiThread()) << i;
    EXPECT_NE(listener.calls[i].dwThread, worker) << i;
  }
  // the main window got the data messages when it was set
  EXPECT_EQ(frame.Count(0x617) == 1, GetParam().bMainWindow);
  h.Center().RemoveViewListener(&listener);
}

// The generator names the runs after the road instead of a number.
INSTANTIATE_TEST_SUITE_P(Roads, HopRoad,
                         ::testing::Values(T_HopCase{"OwnWindow", false}, T_HopCase{"MainWindow", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Hop, AMainWindowThatIsGoneFallsBackOnTheOwnWindow) {
  CCalchubHarness h;
  CRecordingListener listener;
  h.Center().AddViewListener(&listener);
  {
    // The window is destroyed at the end of this scope while the data centre still holds its
    // handle, which is the state the test needs.
    CRecordingWindow frame;
    h.Center().SetMainWnd(frame.Handle());
  }
  calchubtest::T_LooseMerch loose;
  CMerch& merch = loose.merch;
  CCalchubHarness::OnWorker([&] { EXPECT_TRUE(h.Center().PostDataNotify(EDNKRealtimePrice, &merch, 0)); });
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return listener.calls.size() == 1; }));
  EXPECT_EQ(listener.calls[0].dwThread, h.UiThread());
  h.Center().RemoveViewListener(&listener);
}

TEST(Hop, PayloadsAreFreedOnceByWhoeverReceivesThem) {
  // Taken before the harness exists and used as the base for every later count, so payloads alive
  // from elsewhere do not matter.
  const size_t before = calchub::LivePayloadCount();
  {
    CCalchubHarness h;
    // handled by the own window
    CCalchubHarness::OnWorker([&] {
      h.Center().PostPayload(kMsgMissingRight, calchub::NewPayload<CString>(u"right 318"), 0);
      h.Center().PostPayload(kMsgIndexRight, calchub::NewPayload<CString>(u"MACD"), 0);
      h.Center().PostPayload(0xBBD, calchub::NewPayload<std::vector<int>>(1000, 7), 0);
      // Made with plain new instead of NewPayload. The test keeps no pointer, so ownership goes
      // with the call.
      h.Center().PostServiceMsg(kMsgServiceText, reinterpret_cast<WPARAM>(new CString(u"notice")), 0);
    });
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return calchub::LivePayloadCount() == before; }));

    // handled by the frame (the recording window frees them as the frame does)
    CRecordingWindow frame;
    h.Center().SetMainWnd(frame.Handle());
    CCalchubHarness::OnWorker(
        [&] { h.Center().PostPayload(kMsgUserAction, calchub::NewPayload<CString>(u"action"), 0); });
    // Receipt is awaited first and the count checked after it, so the payload is known to have
    // reached the frame rather than been dropped on the way.
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return frame.Count(kMsgUserAction) == 1; }));
    EXPECT_EQ(calchub::LivePayloadCount(), before);

    // still queued when the data centre goes: dropped and freed
    h.Center().SetMainWnd(nullptr);
    // Nothing is pumped after these two posts, so both messages are still queued when the scope
    // ends and the harness is destroyed.
    h.Center().PostPayload(0xBC7, calchub::NewPayload<CString>(u"late"), 0);
    h.Center().PostServiceMsg(kMsgLoginProgress, reinterpret_cast<WPARAM>(new CString(u"late text")), 0);
  }
  EXPECT_EQ(calchub::LivePayloadCount(), before);

  // null, foreign and twice-freed pointers are ignored
  int foreign = 0;
  CalchubFree(nullptr);
  CalchubFree(&foreign);
  // A second free that lowered the count again would leave it one below the base.
  CString* p = calchub::NewPayload<CString>(u"once");
  CalchubFree(p);
  CalchubFree(p);
  EXPECT_EQ(calchub::LivePayloadCount(), before);
}

}  // namespace
