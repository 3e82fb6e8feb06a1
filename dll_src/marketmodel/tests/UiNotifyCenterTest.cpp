#include "UiNotifyCenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;

struct Receiver : IUiNotifyMsg {
  explicit Receiver(std::string n) : name(std::move(n)) {}
  bool UiNotifyUpdate() override {
    g_calls.push_back(name);
    if (onUpdate) onUpdate();
    return true;
  }
  void SkinNotifyUpdate(const E_SkinFaceUpdate& k) override { g_calls.push_back(name + ":" + std::to_string(k)); }
  std::string name;
  std::function<void()> onUpdate;
};

TEST(UiNotifyCenterTest, BroadcastsInRegistrationOrder) {
  g_calls.clear();
  CUiNotifyCenter& c = CUiNotifyCenter::GetInistance();
  EXPECT_TRUE(c.SendUiUpdateMsg());  // no receivers
  Receiver a("A"), b("B");
  EXPECT_FALSE(c.Register(&a));  // registered by its construction
  EXPECT_FALSE(c.Register(nullptr));
  c.SendUiUpdateMsg();
  c.SendSkinUpdateMsg(ESFUSkin);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "B", "A:2", "B:2"}));

  g_calls.clear();
  c.UnRegister(&b);
  EXPECT_TRUE(c.Register(&b));
  c.SendUiUpdateMsg();
  c.UnRegister(&a);
  c.Register(&a);
  c.SendUiUpdateMsg();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "B", "B", "A"}));

  g_calls.clear();
  {
    Receiver copy(a);  // a copy is not registered
    copy.name = "copy";
    auto gone = std::make_unique<Receiver>("gone");
    gone.reset();
    c.SendUiUpdateMsg();
  }
  EXPECT_EQ(g_calls, (std::vector<std::string>{"B", "A"}));
}

// Receivers that leave, destroy others or join during a broadcast.
TEST(UiNotifyCenterTest, ReceiversMayChangeTheListWhileBeingCalled) {
  g_calls.clear();
  CUiNotifyCenter& c = CUiNotifyCenter::GetInistance();
  auto a = std::make_unique<Receiver>("A");
  auto b = std::make_unique<Receiver>("B");
  auto d = std::make_unique<Receiver>("D");
  std::unique_ptr<Receiver> late;
  a->onUpdate = [&] { c.UnRegister(a.get()); };                   // leaves itself
  b->onUpdate = [&] { d.reset(); late = std::make_unique<Receiver>("late"); };  // destroys D, adds one
  c.SendUiUpdateMsg();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "B"}));  // D gone before its turn, "late" waits

  g_calls.clear();
  b->onUpdate = nullptr;
  c.SendUiUpdateMsg();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"B", "late"}));
}

// A receiver destroyed during a broadcast and a new one built at its address
// in the same turn: the new one is not the one the broadcast started with.
TEST(UiNotifyCenterTest, NewReceiverAtAGoneOnesAddressWaitsForTheNextBroadcast) {
  g_calls.clear();
  CUiNotifyCenter& c = CUiNotifyCenter::GetInistance();
  Receiver a("A");
  alignas(Receiver) unsigned char place[sizeof(Receiver)];
  Receiver* d = new (place) Receiver("D");
  a.onUpdate = [&] {
    d->~Receiver();
    d = new (place) Receiver("D2");
  };
  c.SendUiUpdateMsg();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A"}));
  g_calls.clear();
  a.onUpdate = nullptr;
  c.SendUiUpdateMsg();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "D2"}));
  d->~Receiver();
}

// Many receivers joining and leaving in a mixed order: each broadcast calls
// those registered, in the order they (last) registered.
TEST(UiNotifyCenterTest, OrderHoldsThroughManyJoinsAndLeaves) {
  g_calls.clear();
  CUiNotifyCenter& c = CUiNotifyCenter::GetInistance();
  std::vector<std::unique_ptr<Receiver>> all;
  for (int i = 0; i < 60; ++i) all.push_back(std::make_unique<Receiver>(std::to_string(i)));
  std::vector<std::string> expected;
  for (int i = 0; i < 60; ++i) expected.push_back(std::to_string(i));
  auto leave = [&](int i) {
    c.UnRegister(all[i].get());
    expected.erase(std::find(expected.begin(), expected.end(), std::to_string(i)));
  };
  auto rejoin = [&](int i) {
    EXPECT_TRUE(c.Register(all[i].get()));
    expected.push_back(std::to_string(i));
  };
  for (int i = 0; i < 60; i += 3) leave(i);  // every third, the first and from the middle
  leave(59);                                 // the last
  c.UnRegister(all[0].get());                // again: nothing
  for (int i : {30, 0, 59, 12}) rejoin(i);
  EXPECT_FALSE(c.Register(all[30].get()));
  all[1].reset();
  expected.erase(std::find(expected.begin(), expected.end(), "1"));
  c.SendUiUpdateMsg();
  EXPECT_EQ(g_calls, expected);
}

struct PriceReceiver : IRealtimePriceNotifyMsg {
  bool OnRealtimePriceUpdate(CMerch*) override { return true; }
};

TEST(UiNotifyCenterTest, PriceReceiversKeepTheirMerchs) {
  PriceReceiver r;
  CMerch* m1 = reinterpret_cast<CMerch*>(0x1000);
  CMerch* m2 = reinterpret_cast<CMerch*>(0x2000);
  CArray<CMerch*, CMerch*> in;
  in.Add(m1);
  in.Add(nullptr);
  in.Add(m2);
  r.SetAttachMerchs(in);
  CArray<CMerch*, CMerch*> out;
  out.Add(m2);
  r.GetAttachMerchs(out);
  ASSERT_EQ(out.GetSize(), 2);
  EXPECT_EQ(out[0], m1);
  EXPECT_EQ(out[1], m2);
  EXPECT_TRUE(r.IsAttendTheMerch(m2));
  EXPECT_FALSE(r.IsAttendTheMerch(nullptr));
}

}  // namespace
