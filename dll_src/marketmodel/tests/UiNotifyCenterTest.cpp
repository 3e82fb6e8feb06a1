#include "UiNotifyCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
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
