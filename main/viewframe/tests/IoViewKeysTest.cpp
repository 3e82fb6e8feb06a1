// The keys every view shares: PageDown stepping at most once per 100 ms on
// the layer's clock, Backspace back through the merch history, the shortcut
// commands, Delete and Escape.
#include "Clock.h"
#include "QuoteServer.h"
#include "ViewFrameTestSupport.h"

using calchubtest::CCalchubHarness;
using namespace vftest;

namespace {

class IoViewKeys : public ViewFrameTest {
 protected:
  CPlaceView* m_pView = nullptr;
  CMPIChildFrame* m_pFrame = nullptr;
  void MakeView() {
    m_pFrame = OpenPage();
    CQintorView* pane = PaneWithViews(m_pFrame, {u"甲"});
    m_pView = static_cast<CPlaceView*>(pane->GetManager().GetView(0));
  }
  BOOL Key(UINT vk, std::initializer_list<int> held = {}, UINT msg = WM_KEYDOWN, LPARAM extra = 0) {
    BYTE state[256] = {};
    for (int h : held) state[h] = 0x80;
    SetKeyboardState(state);
    MSG m{m_pView->m_hWnd, msg, vk, 1 | extra};
    const BOOL r = m_pView->PreTranslateMessage(&m);
    BYTE none[256] = {};
    SetKeyboardState(none);
    return r;
  }
  // The WM_COMMAND ids waiting for a window.
  static std::vector<WPARAM> Commands(HWND h) {
    std::vector<WPARAM> out;
    MSG m;
    while (PeekMessageW(&m, h, WM_COMMAND, WM_COMMAND, PM_REMOVE)) out.push_back(m.wParam);
    return out;
  }
};

TEST_F(IoViewKeys, HeldPageDownStepsAtMostOncePerHundredMilliseconds) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  calchubtest::CFrameStandIn stand(m_pHarness->Center());
  LogIn(server, stand);
  CAbsCenterManager& c = m_pHarness->Center();
  MakeView();
  const auto sims = server.Market().MerchsOf(0);
  CMerch* start = Merch(0, qtstr::FromUtf8(sims[0]->code));
  ASSERT_NE(start, nullptr);
  m_pView->OnVDataMerchChanged(0, start->m_StrMerchCode, start);

  qtclock::SetSpeed(1e-6);
  // presses at 0, 40, 99, 101, 150, 230 ms: steps at 0, 101 and 230 (100 ms after an accepted press is still too soon)
  const struct {
    uint64_t at;
    bool steps;
  } presses[] = {{0, true}, {40, false}, {99, false}, {101, true}, {150, false}, {230, true}};
  uint64_t now = 0;
  size_t steps = 0;
  for (const auto& p : presses) {
    qtclock::Advance(p.at - now);
    now = p.at;
    const BOOL consumed = Key(VK_NEXT);
    EXPECT_EQ(consumed != FALSE, p.steps) << p.at;
    if (p.steps) ++steps;
    EXPECT_EQ(m_pDesk->changed.size(), steps) << p.at;
  }
  // each step went to the next merch of the market
  CMerch* next = nullptr;
  ASSERT_TRUE(c.GetMerchManager().FindNextMerch(start, next));
  EXPECT_EQ(m_pDesk->changed[0], next);
  // the release tells the others once
  Key(VK_NEXT, {}, WM_KEYUP);
  EXPECT_EQ(m_pDesk->m_iNotified, 1);
  qtclock::Reset();
}

TEST_F(IoViewKeys, BackspaceWalksTheHistoryBackTwoAtATime) {
  MakeView();
  calchubtest::T_LooseMerch a, b, c;
  EXPECT_FALSE(Key(VK_BACK));  // nothing in the history
  for (CMerch* p : {&a.merch, &b.merch, &c.merch}) CIoViewBase::PushMerchHistory(p);
  CIoViewBase::PushMerchHistory(&c.merch);  // the newest again: no change
  CIoViewBase::PushMerchHistory(nullptr);
  ASSERT_EQ(CIoViewBase::GetMerchHistory().GetSize(), 3);
  EXPECT_TRUE(Key(VK_BACK));
  EXPECT_EQ(m_pDesk->changed.back(), &b.merch);
  EXPECT_TRUE(Key(VK_BACK, {}, WM_KEYUP));
  EXPECT_EQ(m_pDesk->m_iNotified, 1);
  EXPECT_TRUE(Key(VK_BACK));
  EXPECT_EQ(m_pDesk->changed.back(), &a.merch);
  EXPECT_FALSE(Key(VK_BACK));  // a single merch left: nothing
  EXPECT_EQ(m_pDesk->changed.size(), 2u);
  // a merch shown before moves to the newest place
  CIoViewBase::PushMerchHistory(&b.merch);
  CIoViewBase::PushMerchHistory(&a.merch);
  ASSERT_EQ(CIoViewBase::GetMerchHistory().GetSize(), 2);
  EXPECT_EQ(CIoViewBase::GetMerchHistory()[1], &a.merch);
}

TEST_F(IoViewKeys, ShortcutsPostTheirCommands) {
  MakeView();
  calchubtest::T_LooseMerch m;
  m_pView->m_pMerchXml = &m.merch;
  const LPARAM alt = 1 << 29;
  struct T_Case {
    UINT vk;
    std::initializer_list<int> held;
    LPARAM extra;
    bool toFrame;
    WPARAM command;
  };
  const T_Case cases[] = {
      {'Z', {VK_CONTROL, VK_SHIFT}, 0, false, 35148},
      {'Z', {VK_CONTROL}, 0, false, 35149},
      {'Z', {}, alt, false, 35146},
      {'D', {}, alt, false, 35148},
      {'Q', {VK_CONTROL}, 0, false, 46013},
      {'R', {VK_CONTROL}, 0, true, 35141},
      {VK_DELETE, {}, 0, true, 34013},
  };
  for (const T_Case& k : cases) {
    SCOPED_TRACE(k.command);
    EXPECT_TRUE(Key(k.vk, k.held, k.extra ? WM_SYSKEYDOWN : WM_KEYDOWN, k.extra));
    const auto got = Commands(k.toFrame ? m_pDesk->m_hWnd : m_pView->m_hWnd);
    EXPECT_EQ(got, std::vector<WPARAM>{k.command});
  }
  // without a merch the merch shortcuts pass on; on a locked page Delete does
  m_pView->m_pMerchXml = nullptr;
  EXPECT_FALSE(Key('Z', {VK_CONTROL}));
  m_pFrame->SetLockSplit(TRUE);
  EXPECT_FALSE(Key(VK_DELETE));
  EXPECT_TRUE(Commands(m_pDesk->m_hWnd).empty());
  // Escape outside a maximised pane asks the frame to go back
  EXPECT_TRUE(Key(VK_ESCAPE));
  EXPECT_EQ(Commands(m_pDesk->m_hWnd), std::vector<WPARAM>{34501});
}

TEST_F(IoViewKeys, FontSizeKeysStepTheFontsAndTellTheFrame) {
  MakeView();
  const LONG before = m_pView->GetIoViewFont(ESFText)->lfHeight;
  EXPECT_TRUE(Key(VK_UP, {VK_CONTROL}));
  EXPECT_EQ(m_pView->GetIoViewFont(ESFText)->lfHeight, CFaceScheme::GetFontHeight(1, before));
  EXPECT_EQ(m_pScheme->m_iFaceEffectRange, 0);
  MSG m;
  EXPECT_TRUE(PeekMessageW(&m, m_pDesk->m_hWnd, 0x606, 0x606, PM_REMOVE));
  EXPECT_EQ(m.wParam, reinterpret_cast<WPARAM>(static_cast<CIoViewBase*>(m_pView)));
}

}  // namespace
