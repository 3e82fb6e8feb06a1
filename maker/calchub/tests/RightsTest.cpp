// Feature rights follow the sign-on rights table; offline every right is held.
#include <gtest/gtest.h>

#include "AbsCenterManager.h"
#include "CalchubHarness.h"
#include "Payload.h"
#include "PluginFuncRight.h"
#include "RightsTable.h"

namespace {

using calchubtest::CCalchubHarness;

auth::T_SubscriptionSet Answer(std::vector<std::pair<int32_t, std::u16string>> fun) {
  auth::T_SubscriptionSet set;
  for (auto& [state, code] : fun) set.fun.push_back({state, code, u"某功能", u"2099-01-01"});
  return set;
}

class Rights : public ::testing::Test {
 protected:
  void TearDown() override {
    rights.Clear();
    table.ClearSubscriptions();
  }
  CPluginFuncRight& rights = CPluginFuncRight::Instance();
  auth::CRightsTable& table = auth::CRightsTable::Instance();
};

TEST_F(Rights, FollowTheTableAsItStandsAfterEachAnswer) {
  struct Step {
    const char* what;
    std::vector<std::pair<int32_t, std::u16string>> answer;
    bool replace;  // false: a refused answer, the table stays
    bool arbitrage, level2, plugin, service;
  };
  const Step steps[] = {
      {"unknown rights are held", {}, true, true, true, true, true},
      {"refused and expired", {{0, u"318"}, {2, u"11"}, {3, u"6"}, {0, u"IM客服"}}, true, false, false, true, false},
      {"a refused answer keeps the old table", {{3, u"318"}}, false, false, false, true, false},
      {"the next answer replaces it", {{3, u"318"}, {0, u"6"}}, true, true, true, false, true},
  };
  rights.SetRightsTable(&table);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.replace) table.ReplaceSubscriptions(Answer(s.answer));
    EXPECT_EQ(rights.IsUserHasRight(EFRArbitrage), s.arbitrage);
    EXPECT_EQ(rights.IsUserHasRight(CString(u"套利")), s.arbitrage);
    EXPECT_EQ(rights.IsUserHasRight(EFRLevel2), s.level2);
    EXPECT_EQ(rights.IsUserHasRight(EFRPlugIn), s.plugin);
    EXPECT_EQ(rights.IsUserHasRight(CString(u"IM客服")), s.service);
  }
  // Offline: everything is held whatever the table says.
  rights.SetRightsTable(nullptr);
  EXPECT_TRUE(rights.IsUserHasRight(EFRPlugIn));
  EXPECT_TRUE(rights.IsUserHasSaneIndexRight(0));
}

TEST_F(Rights, AMissingRightIsAnnouncedToTheTipWindow) {
  CCalchubHarness h;
  calchubtest::CRecordingWindow tip;
  const size_t live = calchub::LivePayloadCount();
  table.ReplaceSubscriptions(Answer({{0, u"321"}}));
  rights.SetRightsTable(&table);
  rights.SetShowTipWnd(tip.Handle(), 1);
  EXPECT_FALSE(rights.IsUserHasRight(EFRIndexSelect, true));
  EXPECT_TRUE(rights.IsUserHasRight(EFRArbitrage, true));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return tip.Count(kMsgMissingRight) == 1; }));
  CCalchubHarness::PumpPending();
  EXPECT_EQ(tip.Count(kMsgMissingRight), 1u);
  EXPECT_EQ(calchub::LivePayloadCount(), live);
  EXPECT_EQ(rights.GetUserRightCode(rights.GetSaneIndexShowName()), EFRIndexSelect);
}

}  // namespace
