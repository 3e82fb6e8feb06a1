// The time-and-sales view in the running frame: the frame's view command
// 33355 opens it in the active page with the registry's class, the data
// centre logged in to the loopback quote server fills it, and Home and End
// act once per press although the page's view manager offers each key again.
#include "CalchubHarness.h"
#include "TicksTestSupport.h"
#include "Clock.h"
#include "GoldenImage.h"
#include "IoViewFenJiaBiao.h"
#include "IoViewFenShiChaJia.h"
#include "IoViewKLine.h"
#include "ChartRegion.h"
#include "MerchNodeUserData.h"
#include "NodeSequence.h"
#include "DlgHistoryTrend.h"
#include "IoViewTimeSale.h"
#include "IoViewTimeSaleRank.h"
#include "IoViewTimeSaleStatistic.h"
#include "IoViewWebCapitalFlow.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MainFrameTestSupport.h"
#include "Merch.h"
#include "MerchManager.h"
#include "QuoteServer.h"
#include "TextCoding.h"
#include "UiPump.h"
#include "WindowPicture.h"

namespace {

class TicksFrame : public mftest::MainFrameTest {
 protected:
  static constexpr int kMarket = 1;  // the first exchange's A shares, 600010 among them
  void SetUp() override {
    MainFrameTest::SetUp();
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
    ASSERT_TRUE(m_server.Start());
    const peers::SimMerch* m = m_server.Market().Find(kMarket, "600010");
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < 100000 && m_server.Market().Ticks(m->index).size() < 400; ++i) m_server.StepMarket();
    ASSERT_TRUE(CreateLoggedInFrame(m_server));
  }
  CIoViewTimeSale* FindTimeSale(CQintorView* pane) {
    CIoViewManager& m = pane->GetManager();
    for (int i = 0; i < m.GetViewCount(); ++i)
      if (auto* v = dynamic_cast<CIoViewTimeSale*>(m.GetView(i))) return v;
    return nullptr;
  }
  // A page opened with one pane; m_pPage and m_pPane hold them.
  void OpenPane() {
    m_pPage = OpenPage(1);
    ASSERT_NE(m_pPage, nullptr);
    m_pPane = PaneOf(m_pPage);
    ASSERT_NE(m_pPane, nullptr);
  }
  // The frame's view command, with the page active.
  void Send(UINT cmd) {
    m_pFrame->SendMessage(WM_COMMAND, cmd, 0);
    mftest::Pump();
  }
  // The merch 600010 shown in the view, which asks for its data.
  void ShowAndRequest(CIoViewBase* v) {
    CMerch* merch = nullptr;
    ASSERT_TRUE(m_pHarness->Center().GetMerchManager().FindMerch(u"600010", kMarket, merch));
    v->OnVDataMerchChanged(kMarket, merch->m_StrMerchCode, merch);
    v->RequestViewData();
  }
  // The page drawn and the frame saved as a picture.
  bool SaveFrame(const char* pszName) { return qtest::SaveWindowPicture(m_pPage->m_hWnd, m_pFrame->m_hWnd, pszName); }
  void Press(CWnd* target, UINT key) {
    // a new press each time: the clock moves on
    qtclock::Advance(50);
    target->PostMessage(WM_KEYDOWN, key, 1 | (0x47u << 16));
    mftest::Pump(30);
  }

  peers::QuoteServer m_server;
  CMPIChildFrame* m_pPage = nullptr;
  CQintorView* m_pPane = nullptr;
};

TEST_F(TicksFrame, TheViewCommandOpensTheTimeSalesInThePageAndKeysActOncePerPress) {
  ASSERT_NO_FATAL_FAILURE(OpenPane());
  Send(33355);
  CIoViewTimeSale* v = FindTimeSale(m_pPane);
  ASSERT_NE(v, nullptr) << "command 33355 made no time-and-sales view";
  CMerch* m = nullptr;
  ASSERT_TRUE(m_pHarness->Center().GetMerchManager().FindMerch(u"600010", kMarket, m));
  const size_t want = m_server.Market().Ticks(m_server.Market().Find(kMarket, "600010")->index).size();
  v->OnVDataMerchChanged(kMarket, m->m_StrMerchCode, m);
  v->RequestViewData();
  // the newest ticks the view asked for
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        return static_cast<size_t>(v->GetTicks().GetSize()) >= tickstest::LastTicksAnswered(m_server) &&
               !v->IsRefreshPending();
      },
      30000));
  ASSERT_EQ(v->IsMultiColumn(), 1) << "the page is wide enough for column groups";
  mftest::Pump();
  EXPECT_EQ(v->IsFollowNewest(), 1);
  const int p = v->GetPageCapacity();
  ASSERT_GT(static_cast<int>(want), 2 * p);

  // each press acts once: Home, End, Home, End alternate the first and the newest page
  CWnd* grid = &v->GetPageGrid();
  grid->SetFocus();
  for (int round = 0; round < 2; ++round) {
    Press(grid, VK_HOME);
    EXPECT_EQ(v->GetFirstShown(), 0) << round;
    EXPECT_EQ(v->IsFollowNewest(), 0) << round;
    Press(grid, VK_END);
    EXPECT_EQ(v->GetLastShown(), static_cast<int>(v->GetTicks().GetSize()) - 1) << round;
    EXPECT_EQ(v->IsFollowNewest(), 1) << round;
  }
  // the arrow keys page by three pages
  const int n = static_cast<int>(v->GetTicks().GetSize());
  Press(grid, VK_LEFT);
  EXPECT_EQ(v->GetFirstShown(), std::max(0, n - p - 3 * p));
  EXPECT_EQ(v->IsFollowNewest(), 0);

  ASSERT_TRUE(SaveFrame("ticks_frame_time_sale.png"));
}

}  // namespace

namespace {

TEST_F(TicksFrame, TheBigOrderRankingCommandOpensTheRankingViewInThePage) {
  ASSERT_NO_FATAL_FAILURE(OpenPane());
  const int before = m_server.RequestCount(1025);
  auto* v = ViewOfCommand<CIoViewTimeSaleRank>(m_pPage, 33386);
  ASSERT_NE(v, nullptr) << "command 33386 made no ranking view";
  // its eight rankings are asked when it is made; once those are on the server a
  // forced update asks them again (asked while the first were pending, the data
  // centre would count them as covered)
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return m_server.RequestCount(1025) >= before + 8; }, 60000));
  const int asked = m_server.RequestCount(1025);
  calchubtest::CCalchubHarness::PumpUntil([&] { return false; }, 500);  // the answers come back
  v->OnVDataForceUpdate();
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return m_server.RequestCount(1025) >= asked + 8; }, 60000));
  EXPECT_EQ(v->GetPeriodDays(), 1);
}

}  // namespace

namespace {

TEST_F(TicksFrame, TheBigOrderStatisticsCommandOpensTheStatisticsViewInThePage) {
  ASSERT_NO_FATAL_FAILURE(OpenPane());
  auto* v = ViewOfCommand<CIoViewTimeSaleStatistic>(m_pPage, 33395);
  ASSERT_NE(v, nullptr) << "command 33395 made no statistics view";
  // the first block of collection 76, ranked by the server
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] { return v->GetTab().m_iBlockId == 7601 && m_server.RequestCount(1025) > 0; }, 60000));
  EXPECT_EQ(v->GetSortRequest().m_iSortType, 119);
  ASSERT_TRUE(SaveFrame("ticks_frame_statistic.png"));
}

}  // namespace

namespace {

TEST_F(TicksFrame, TheCapitalFlowCommandOpensTheWebViewWithItsPageInThePage) {
  ASSERT_NO_FATAL_FAILURE(OpenPane());
  auto* v = ViewOfCommand<CIoViewWebCapitalFlow>(m_pPage, 33411);
  ASSERT_NE(v, nullptr) << "command 33411 made no capital-flow view";
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return v->GetWebWnd() != nullptr; }, 30000));
  EXPECT_FALSE(v->GetPageUrl().IsEmpty());
  EXPECT_EQ(v->GetPageUrl().Find(u"alias://"), -1) << "the alias is resolved";
}

}  // namespace

namespace {

TEST_F(TicksFrame, TheVolumeByPriceCommandOpensTheViewInThePageAndItFillsForTheMerch) {
  ASSERT_NO_FATAL_FAILURE(OpenPane());
  auto* v = ViewOfCommand<CIoViewFenJiaBiao>(m_pPage, 33373);
  ASSERT_NE(v, nullptr) << "command 33373 made no volume-by-price view";
  ASSERT_NO_FATAL_FAILURE(ShowAndRequest(v));
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return v->GetLevels().GetSize() > 0; }, 30000));
  ASSERT_TRUE(SaveFrame("ticks_frame_fen_jia_biao.png"));
}

}  // namespace

namespace {

// The export dialog that command 46858 runs modally: noted, then closed from a thread timer inside its loop.
CString g_exportCaption;
void CALLBACK CloseExportDialog(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dlg = ::GetActiveWindow();
  WCHAR cls[32] = {};
  if (dlg) ::GetClassNameW(dlg, cls, 32);
  if (CString(cls) != u"#32770") return;
  WCHAR text[64] = {};
  ::GetWindowTextW(dlg, text, 64);
  g_exportCaption = text;
  ::KillTimer(nullptr, id);
  ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(TicksFrame, TheExportCommandOfTheTimeSalesOpensTheTickExportDialog) {
  ASSERT_NO_FATAL_FAILURE(OpenPane());
  Send(33355);
  CIoViewTimeSale* v = FindTimeSale(m_pPane);
  ASSERT_NE(v, nullptr);
  CMerch* m = nullptr;
  ASSERT_TRUE(m_pHarness->Center().GetMerchManager().FindMerch(u"600010", kMarket, m));
  v->OnVDataMerchChanged(kMarket, m->m_StrMerchCode, m);
  g_exportCaption.Empty();
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, CloseExportDialog);
  v->SendMessage(WM_COMMAND, CIoViewTimeSale::kExportCommand, 0);
  ::KillTimer(nullptr, timer);
  EXPECT_EQ(g_exportCaption, LgConvertTS(u"分笔数据导出"));
}

}  // namespace

namespace {

TEST_F(TicksFrame, ThePriceCheckCommandOpensTheViewInThePageAndHomeActsOncePerPress) {
  ASSERT_NO_FATAL_FAILURE(OpenPane());
  auto* v = ViewOfCommand<CIoViewFenShiChaJia>(m_pPage, 33362);
  ASSERT_NE(v, nullptr) << "command 33362 made no price-check view";
  ASSERT_NO_FATAL_FAILURE(ShowAndRequest(v));
  // the newest ticks it asked for
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] { return static_cast<size_t>(v->GetDayTicks().GetSize()) >= tickstest::LastTicksAnswered(m_server); },
      30000));
  ASSERT_GT(v->GetGroupCount(), 1);
  CWnd* grid = &v->GetGrid();
  grid->SetFocus();
  for (int round = 0; round < 2; ++round) {
    Press(grid, VK_HOME);
    // (the first Home fetches the day back to its open: its answer first)
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          mftest::Pump(5);
          return !v->IsLoading();
        },
        30000));
    EXPECT_EQ(v->GetFirstShown(), 0) << round;
    EXPECT_EQ(v->IsAtEnd(), 0) << round;
    Press(grid, VK_END);
    EXPECT_EQ(v->IsAtEnd(), 1) << round;
  }
  ASSERT_TRUE(SaveFrame("ticks_frame_fen_shi_cha_jia.png"));
}

}  // namespace

namespace {

// The history trend that Enter opens from a day K-line under its cross
// cursor: noted (with the K-line's tool-bar state), then closed from a thread
// timer inside its modal loop.
bool g_historyShown = false;
bool g_historyTopBar = true;
CIoViewKLine* g_historyKLine = nullptr;
void CALLBACK CloseHistoryTrend(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dlg = ::GetActiveWindow();
  CWnd* w = CWnd::FromHandlePermanent(dlg);
  if (!w || !dynamic_cast<CDlgHistoryTrend*>(w)) return;
  g_historyShown = true;
  g_historyTopBar = g_historyKLine->GetShowViewToolBar(true);
  ::KillTimer(nullptr, id);
  ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(TicksFrame, EnterOnADayKLineUnderItsCrossOpensTheHistoryTrendWithTheToolBarsHidden) {
  ASSERT_TRUE(m_pFrame->ShowMerchPage(33352, u"600010", kMarket));
  mftest::Pump();
  auto* k = dynamic_cast<CIoViewKLine*>(m_pFrame->GetPageActiveIoView(nullptr));
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        mftest::Pump(5);
        T_MerchNodeUserData* p = k->GetMainNode();
        return p && p->m_pKLinesShow && p->m_pKLinesShow->GetSize() > 0;
      },
      30000));
  ASSERT_EQ(k->GetKLineInterval(), ENTIDay);
  k->BShowViewToolBar(true, false);
  const int n = int(k->GetMainNode()->m_pKLinesShow->GetNodes().GetSize());
  ASSERT_TRUE(k->m_pRegionMain->FlyCrossToNode(n - 2));
  ASSERT_TRUE(k->IsCrossCursorShown());
  CKLine bar;
  k->GetCrossBar(bar);
  ASSERT_GT(bar.m_TimeCurrent.GetYear(), 1900);
  g_historyShown = false;
  g_historyKLine = k;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, CloseHistoryTrend);
  m_pFrame->OnPageEnterKey();
  ::KillTimer(nullptr, timer);
  k->m_pRegionMain->ActiveCrossAll(false);
  EXPECT_TRUE(g_historyShown) << "Enter opened no history trend";
  EXPECT_FALSE(g_historyTopBar) << "the K-line's tool bar stayed while the dialog was open";
  EXPECT_TRUE(k->GetShowViewToolBar(true)) << "the tool bar came not back";
}

}  // namespace

namespace {

// As a user meets it: F2 on the trend of a stock with the day's ticks opens
// the volume-by-price view beside it, and it fills without further help.
TEST_F(TicksFrame, VolumeByPriceOpenedByF2OnATrendFillsForTheTrendsStock) {
  ASSERT_NE(m_pFrame->StartUserPages(u"lin.mo"), nullptr);  // a user's pages, the shipped ones among them
  ASSERT_NE(m_pFrame->OpenPage(u"分时走势"), nullptr);
  mftest::Pump();
  ASSERT_TRUE(m_pFrame->ShowMerchPage(33351, u"600010", kMarket));
  mftest::Pump();
  MSG key{};
  key.hwnd = m_pFrame->m_hWnd;
  key.message = WM_KEYDOWN;
  key.wParam = VK_F2;
  m_pFrame->PreTranslateMessage(&key);
  CIoViewFenJiaBiao* v = nullptr;
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        mftest::Pump(5);
        if (!v) v = dynamic_cast<CIoViewFenJiaBiao*>(m_pFrame->FindIoViewByCmd(33373, nullptr, false, true, -1));
        return v && v->GetLevels().GetSize() > 0;
      },
      30000))
      << "view " << (v != nullptr) << " merch "
      << (v && v->m_pMerchXml ? qtstr::ToUtf8(v->m_pMerchXml->m_StrMerchCode) : "-");
}

}  // namespace
