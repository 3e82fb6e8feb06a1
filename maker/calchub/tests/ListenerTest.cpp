// The listener registries under change during a dispatch, and the two
// spellings of one operation.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "BlockConfig.h"
#include "CalchubHarness.h"
#include "Merch.h"
#include "ReportScheme.h"

using calchubtest::CCalchubHarness;

namespace {

class CScriptedListener : public calchubtest::CEveryMerchListener {
 public:
  std::function<void(CScriptedListener*)> onPrice;
  int calls = 0;
  void OnVDataRealtimePriceUpdate(CMerch*) override {
    ++calls;
    if (onPrice) onPrice(this);
  }
};

TEST(Listeners, RemovalDuringADispatchIsFinalAndAdditionWaitsForTheNextOne) {
  CCalchubHarness h;
  CAbsCenterManager& c = h.Center();
  calchubtest::T_LooseMerch loose;
  CMerch& merch = loose.merch;

  // Heap listeners, so that a call after removal is a use after free.
  auto* self = new CScriptedListener();
  auto* victim = new CScriptedListener();
  auto* late = new CScriptedListener();
  auto* keeper = new CScriptedListener();
  bool lateAdded = false;
  keeper->onPrice = [&](CScriptedListener*) {
    if (!lateAdded) {
      c.AddViewListener(late);
      lateAdded = true;
    }
  };
  self->onPrice = [&](CScriptedListener* me) {
    c.RemoveViewListener(me);
    c.RemoveViewListener(victim);
    delete victim;
    victim = nullptr;
    self = nullptr;
    delete me;  // last: the closure running here goes with it
  };
  c.AddViewListener(keeper);
  c.AddViewListener(self);
  c.AddViewListener(victim);

  c.DispatchDataNotify(EDNKRealtimePrice, &merch, 0);
  EXPECT_EQ(keeper->calls, 1);
  EXPECT_EQ(late->calls, 0);  // added during the dispatch
  EXPECT_EQ(self, nullptr);
  EXPECT_EQ(victim, nullptr);
  ASSERT_EQ(c.GetViewListeners()->GetSize(), 2);

  c.DispatchDataNotify(EDNKRealtimePrice, &merch, 0);
  EXPECT_EQ(keeper->calls, 2);
  EXPECT_EQ(late->calls, 1);

  // the same listener twice is one registration; a removal of an unknown one is harmless
  c.AddViewListener(keeper);
  c.RemoveViewListener(reinterpret_cast<CIoViewListner*>(&merch));
  c.DispatchDataNotify(EDNKRealtimePrice, &merch, 0);
  EXPECT_EQ(keeper->calls, 3);
  c.RemoveViewListener(keeper);
  c.RemoveViewListener(late);
  EXPECT_EQ(c.GetViewListeners()->GetSize(), 0);
  delete keeper;
  delete late;
}

// A listener attending one merch, whose call can run a step.
class CAttendingScripted : public CIoViewListner {
 public:
  explicit CAttendingScripted(CMerch* pMerch) : merch(pMerch) {}
  CMerch* merch;
  std::function<void()> onPrice;
  int calls = 0;
  void GetSmartAttendMerchs(CArray<CSmartAttendMerch, CSmartAttendMerch&>& aOut) override {
    CSmartAttendMerch e{merch, EDKFRealtimePrice, 0};
    aOut.Add(e);
  }
  void OnVDataRealtimePriceUpdate(CMerch*) override {
    ++calls;
    if (onPrice) onPrice();
  }
};

TEST(Listeners, RoutesRebuiltDuringADispatchLeaveItsWalkWhole) {
  CCalchubHarness h;
  CAbsCenterManager& c = h.Center();
  calchubtest::T_LooseMerch loose;
  CMerch* merch = &loose.merch;
  std::vector<std::unique_ptr<CAttendingScripted>> attending, added;
  for (int i = 0; i < 6; ++i) attending.push_back(std::make_unique<CAttendingScripted>(merch));
  // the first one, called first, adds listeners and commits again and again: each makes new
  // routes while this dispatch still walks the ones it began with
  bool rebuilt = false;
  attending[0]->onPrice = [&] {
    if (rebuilt) return;
    rebuilt = true;
    for (int k = 0; k < 8; ++k) {
      added.push_back(std::make_unique<CAttendingScripted>(merch));
      c.AddViewListener(added.back().get());
      c.CommitRequests();
    }
    // and a nested dispatch walks the newest routes, with every listener once
    c.DispatchDataNotify(EDNKRealtimePrice, merch, 0);
  };
  for (auto& a : attending) c.AddViewListener(a.get());

  c.DispatchDataNotify(EDNKRealtimePrice, merch, 0);
  // the nested dispatch reached everyone once; the outer one then the five it had left
  EXPECT_EQ(attending[0]->calls, 2);
  for (size_t i = 1; i < attending.size(); ++i) EXPECT_EQ(attending[i]->calls, 2) << i;
  ASSERT_EQ(added.size(), 8u);
  for (const auto& a : added) EXPECT_EQ(a->calls, 1);

  // the next dispatch walks the routes of the last commit: every one once more
  c.DispatchDataNotify(EDNKRealtimePrice, merch, 0);
  EXPECT_EQ(attending[0]->calls, 3);
  for (size_t i = 1; i < attending.size(); ++i) EXPECT_EQ(attending[i]->calls, 3) << i;
  for (const auto& a : added) EXPECT_EQ(a->calls, 2);
  for (auto& a : attending) c.RemoveViewListener(a.get());
  for (auto& a : added) c.RemoveViewListener(a.get());
  EXPECT_EQ(c.GetViewListeners()->GetSize(), 0);
}

// One override per spelling; the canonical operation (the one the data
// centre calls) must reach each.
class CPlugInCanonical : public CIoViewListner {
 public:
  int hits = 0;
  void OnVDataPlugInResp(const CMmiCommBase*) override { ++hits; }
};
class CPlugInAlias : public CIoViewListner {
 public:
  int hits = 0;
  void OnVDataPluginResp(const CMmiCommBase*) override { ++hits; }
};
class CPlugInUpdate : public CIoViewListner {
 public:
  int hits = 0;
  void OnVDataPlugInUpdate(const CMmiCommBase*) override { ++hits; }
};
template <int N>
class CAttends : public CIoViewListner {
 public:
  bool IsAttendPlugInData() override { return N == 0 || CIoViewListner::IsAttendPlugInData(); }
  bool IsAttendPluginData() override { return N == 1 || CIoViewListner::IsAttendPluginData(); }
  bool WantsPlugInResp() override { return N == 2 || CIoViewListner::WantsPlugInResp(); }
  bool IsAttendPlugInResp() override { return N == 3 || CIoViewListner::IsAttendPlugInResp(); }
};
class CBlockReloadAlias : public CBlockConfigListener {
 public:
  int kind = -1;
  void OnConfigUpdate(int k) override { kind = k; }
};
class CBlockReloadMiddle : public CBlockConfigListener {
 public:
  int kind = -1;
  void OnBlockConfigReloaded(int k) override { kind = k; }
};
class CSchemeAlias : public CReportSchemeNotify {
 public:
  int hits = 0;
  void OnReportSchemeChanged() override { ++hits; }
};

TEST(Listeners, AnOverrideOfEitherSpellingIsReached) {
  CPlugInCanonical canonical;
  CPlugInAlias alias;
  CPlugInUpdate update;
  for (CIoViewListner* p : std::initializer_list<CIoViewListner*>{&canonical, &alias, &update})
    p->OnVDataPlugInResp(nullptr);
  EXPECT_EQ(canonical.hits, 1);
  EXPECT_EQ(alias.hits, 1);
  EXPECT_EQ(update.hits, 1);

  CAttends<0> a0;
  CAttends<1> a1;
  CAttends<2> a2;
  CAttends<3> a3;
  CIoViewListner plain;
  for (CIoViewListner* p : std::initializer_list<CIoViewListner*>{&a0, &a1, &a2, &a3})
    EXPECT_TRUE(p->IsAttendPlugInData());
  EXPECT_FALSE(plain.IsAttendPlugInData());

  CBlockReloadAlias b1;
  CBlockReloadMiddle b2;
  static_cast<CBlockConfigListener&>(b1).OnBlockConfigInit(4);
  static_cast<CBlockConfigListener&>(b2).OnBlockConfigInit(5);
  EXPECT_EQ(b1.kind, 4);
  EXPECT_EQ(b2.kind, 5);

  CSchemeAlias s;
  static_cast<CReportSchemeNotify&>(s).OnReportHeadChanged();
  EXPECT_EQ(s.hits, 1);
}

}  // namespace
