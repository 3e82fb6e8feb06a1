// The two process-wide state holders: the stock-pick status (listeners told
// on every status) and the market state (5 until an answer; the pull-down
// panel's selection buttons enabled only for the current state), both fed by
// the running frame from the data centre logged in to the loopback quote
// server.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "AbsCenterManager.h"
#include "CalchubHarness.h"
#include "ChooseStockState.h"
#include "CowBearState.h"
#include "DlgPullDown.h"
#include "MainFrameTestSupport.h"
#include "QuoteServer.h"

namespace stateholders {

struct CCounting : CChooseStockStateNotify {
  std::vector<int> seen;
  void OnChooseStockStateChanged() override { seen.push_back(CChooseStockState::Instance().GetState()); }
};

// Leaves itself while it is told (the holder must not call a listener gone).
struct CLeaving : CChooseStockStateNotify {
  CChooseStockStateNotify* pOther = nullptr;
  void OnChooseStockStateChanged() override { CChooseStockState::Instance().RemoveNotify(pOther); }
};

TEST(ChooseStockStateHolder, ListenersAreToldEverySetOnceAndNeverAfterLeaving) {
  CChooseStockState& s = CChooseStockState::Instance();
  const int before = s.GetState();
  CCounting a, b;
  s.AddNotify(&a);
  s.AddNotify(&a);  // once only
  s.AddNotify(nullptr);
  s.AddNotify(&b);
  s.SetState(0x40);
  s.SetState(0x40);  // unchanged: told again
  EXPECT_EQ(a.seen, (std::vector<int>{0x40, 0x40}));
  s.RemoveNotify(&a);
  s.RemoveNotify(nullptr);
  s.SetState(0x80);
  EXPECT_EQ(a.seen.size(), 2u);
  EXPECT_EQ(b.seen, (std::vector<int>{0x40, 0x40, 0x80}));
  // a listener that removes the next one while told: the removed one is not called
  CLeaving first;
  first.pOther = &b;
  s.RemoveNotify(&b);
  s.AddNotify(&first);
  s.AddNotify(&b);
  s.SetState(0x100);
  EXPECT_EQ(b.seen.size(), 3u);
  s.RemoveNotify(&first);
  s.RemoveNotify(&b);
  s.SetState(before);
}

// A fresh process: nothing has answered yet.
TEST(StateHoldersFresh, BeforeAnyAnswerTheMarketStateIsFiveAndTheStatusZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool ok = CCowBearState::Instance().GetState() == 5 && CChooseStockState::Instance().GetState() == 0;
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

class StateHolders : public mftest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    m_pQuotes = std::make_unique<peers::QuoteServer>();
    m_pQuotes->SetMarketState(3);
    ASSERT_TRUE(m_pQuotes->Start());
    ASSERT_TRUE(CreateLoggedInFrame(*m_pQuotes));
  }
  void TearDown() override {
    MainFrameTest::TearDown();
    m_pQuotes.reset();
    CCowBearState::Instance().SetState(CCowBearState::kNoState);
  }
  static bool PumpUntil(const std::function<bool()>& f) {
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          mftest::Pump(5);
          return f();
        },
        60000);
  }
  std::unique_ptr<peers::QuoteServer> m_pQuotes;
};

TEST_F(StateHolders, TheFrameStoresEachMarketStateAndTheLaterWins) {
  // the frame asks once after the markets are synchronised
  m_pFrame->PostMessage(kMsgMarketsReady, 0, 0);
  ASSERT_TRUE(PumpUntil([] { return CCowBearState::Instance().GetState() == 3; }))
      << "state " << CCowBearState::Instance().GetState();
  // the holder's two-minute tick asks again: the later answer wins
  m_pQuotes->SetMarketState(1);
  CCowBearState::Instance().SendMessage(WM_TIMER, CCowBearState::kRequestTimer, 0);
  ASSERT_TRUE(PumpUntil([] { return CCowBearState::Instance().GetState() == 1; }));

  // the pull-down's selection buttons: only the one of the current state is enabled
  CDlgPullDown panel(m_pFrame);
  ASSERT_TRUE(panel.Create(m_pFrame));
  const struct {
    const char16_t* flag;
    int state;
  } kinds[] = {{u"dynamicselect(牛市:24)", 0},
               {u"dynamicselect(震荡:136)", 1},
               {u"dynamicselect(盘整:72)", 2},
               {u"dynamicselect(回调:40)", 3},
               {u"dynamicselect(熊市:264)", 4}};
  std::vector<CNCButton> buttons(5);
  for (int i = 0; i < 5; ++i) {
    CRect rc(0, i * 24, 100, i * 24 + 24);
    buttons[i].CreateButton(u"选股", &rc, &panel, nullptr, 0, 601 + i, nullptr, nullptr, CString(kinds[i].flag));
  }
  panel.SetButtons(buttons, CRect(0, 0, 100, 120));
  panel.MoveWindow(0, 0, 100, 120);
  auto enabled = [&] {
    panel.ShowWindow(SW_SHOW);
    panel.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    mftest::Pump();
    std::vector<int> on;
    for (int i = 0; i < 5; ++i)
      if (panel.FindButton(601 + i).IsEnable()) on.push_back(kinds[i].state);
    return on;
  };
  EXPECT_EQ(enabled(), std::vector<int>{1});
  CCowBearState::Instance().SetState(CCowBearState::kNoState);
  EXPECT_EQ(enabled(), std::vector<int>{}) << "state 5 disables every selection button";
  panel.DestroyWindow();
}

TEST_F(StateHolders, TheStockPickStatusReachesItsListenersThroughTheFrame) {
  CCounting a;
  CChooseStockState::Instance().AddNotify(&a);
  m_pQuotes->SetSelectionState(0x260);
  CChooseStockState::Instance().SendMessage(WM_TIMER, CChooseStockState::kRequestTimer, 0);
  const bool told = PumpUntil([&] { return !a.seen.empty() && a.seen.back() == 0x260; });
  CChooseStockState::Instance().RemoveNotify(&a);
  ASSERT_TRUE(told) << "status " << CChooseStockState::Instance().GetState();
  EXPECT_EQ(CChooseStockState::Instance().GetState(), 0x260);
  // a null status message changes nothing
  m_pFrame->SendMessage(0xBBF, 0, 0);
  EXPECT_EQ(CChooseStockState::Instance().GetState(), 0x260);
  CChooseStockState::Instance().SetState(0);
}

}  // namespace stateholders
