// The range dialogs in the running terminal: the main frame logged in to the
// loopback quote server relays the interval commands to the K-line and trend
// pages' views, which open the dialogs over the bars they hold; the trend
// interval asks the data centre for the range's ticks itself.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>

#include "ChartRegion.h"
#include "DateTimeCtrl.h"
#include "DlgKLineInteval.h"
#include "DlgKLineQuant.h"
#include "DlgTrendInterval.h"
#include "FaceScheme.h"
#include "FormulaTestSupport.h"
#include "IndexParam.h"
#include "IoViewKLine.h"
#include "IoViewTrend.h"
#include "IoViewTypes.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchTimeSales.h"
#include "PathFactory.h"
#include "PgfManager.h"
#include "QuoteServer.h"
#include "ScreenTextWindow.h"
#include "StringHelper.h"
#include "TempInstall.h"
#include "Truth.h"

namespace {

using formulatest::FormulaTest;
using formulatest::ModalSteps;
using formulatest::TextOf;

std::filesystem::path PictureDir() {
  const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(dir);
  return dir;
}

// A step that gives up (closing the dialog) when it was not met after many
// ticks of the steps' timer, so a missing answer fails instead of hanging.
ModalSteps::Step Within(ModalSteps::Step step, bool& bGaveUp) {
  auto calls = std::make_shared<int>(0);
  return [step, calls, &bGaveUp](HWND h) {
    if (step(h)) return true;
    if (++*calls < 4000) return false;
    bGaveUp = true;
    if (h) ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    return true;
  };
}

class AnalysisFrame : public FormulaTest {
 protected:
  void SetUp() override {
    FormulaTest::SetUp();
    CPgfManager::DestroyInstance();
    std::filesystem::create_directories(InstallDir() / "workspace");
    std::filesystem::copy_file(qtest::SourceDir() / "resources/workspace" / u8"分时走势.pgf",
                               InstallDir() / "workspace" / u8"分时走势.pgf",
                               std::filesystem::copy_options::overwrite_existing);
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
    CFormulaLib::DelInstance();
    CFormulaLib::instance();
    // a morning of ticks, then the day's minutes up to the afternoon
    for (int i = 0; i < 2400; ++i) m_Quotes.Market().Step();
    m_Quotes.Market().RunTo(peers::QuoteMarket::kToday + StartSeconds());
    ASSERT_TRUE(m_Quotes.Start());
    ASSERT_TRUE(CreateLoggedInFrame(m_Quotes));
  }
  // the market's clock at the start, in seconds of today (after the close)
  virtual uint32_t StartSeconds() const { return 34200 + 21600; }
  void TearDown() override {
    if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    mftest::Pump();
    m_pFrame = nullptr;
    CPgfManager::DestroyInstance();
    FormulaTest::TearDown();
  }
  template <class T>
  T* Find() {
    const CArray<CIoViewBase*>& views = m_pFrame->GetIoViews();
    for (INT_PTR i = 0; i < views.GetSize(); ++i)
      if (auto* t = dynamic_cast<T*>(views[i])) return t;
    return nullptr;
  }
  static bool WaitFor(const std::function<bool()>& f) {
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          mftest::Pump(5);
          return f();
        },
        60000);
  }
  // Sends a command to the frame and waits for the steps of its dialog.
  bool Run(UINT nId, ModalSteps& steps) {
    m_pFrame->SendMessage(WM_COMMAND, nId, 0);
    return WaitFor([&] { return steps.Done(); });
  }
  static bool Shot(HWND h, const std::string& name) {
    const auto file = PictureDir() / (name + "_" + std::to_string(::getpid()) + ".png");
    return QtSaveWindowImage(h, file.u16string().c_str()) != FALSE;
  }
  // The day K-line of a merch (the first market's second by default).
  CIoViewKLine* OpenKLine(const peers::SimMerch* pSim = nullptr) {
    const peers::SimMerch& sim = pSim ? *pSim : *m_Quotes.Market().MerchsOf(0)[1];
    if (!m_pFrame->ShowMerchPage(33352, qtstr::FromUtf8(sim.code), sim.market)) return nullptr;
    CIoViewKLine* k = nullptr;
    if (!WaitFor([&] {
          k = Find<CIoViewKLine>();
          T_MerchNodeUserData* p = k ? k->GetMainNode() : nullptr;
          return p && p->m_pMerchNode && p->m_pMerchNode->m_StrMerchCode == qtstr::FromUtf8(sim.code) &&
                 p->m_aKLinesCompare.GetSize() >= 100 && p->m_iShowCountInFullList > 10;
        }))
      return nullptr;
    k->ActivateIoView(CString());
    return k;
  }
  static CString Item(HWND h, int id) { return TextOf(::GetDlgItem(h, id)); }

  peers::QuoteServer m_Quotes;
};

// The same terminal in the afternoon session, its market trading.
class AnalysisFrameInSession : public AnalysisFrame {
 protected:
  uint32_t StartSeconds() const override { return 48600; }  // 13:30
  // Steps the market until the merch trades (at most 200 steps); false when it never did.
  bool StepUntilTraded(const peers::SimMerch& sim) {
    for (int i = 0; i < 200; ++i) {
      const std::vector<size_t> moved = m_Quotes.StepMarket();
      if (std::find(moved.begin(), moved.end(), sim.index) != moved.end()) return true;
    }
    return false;
  }
  // Whether the terminal heard the trade at `last`: in the merch's quote and in the newest bar.
  static bool Heard(const CMerch* merch, const CArray<CKLine>& bars, float last) {
    return merch->m_pRealtimePrice && merch->m_pRealtimePrice->m_fPriceNew == last && bars.GetSize() > 0 &&
           bars[bars.GetSize() - 1].m_fPriceClose == last;
  }
  // Whether the server pushes the merch's quote to the terminal (a step before its registration is
  // in would trade unheard, and nothing after it brings the trade).
  bool PricesPushed(const peers::SimMerch& sim) const {
    for (int c = 0; c < 16; ++c)
      if (m_Quotes.PriceRegistrations(c).count(sim.index)) return true;
    return false;
  }
};

// 区间统计 opened on a day K-line as a trade arrives: the interval's last bar
// (today's) carries the latest trade, as the quote and the market's own day
// bar do, at every trade the case pushes, by the menu's road and by the one
// that opens it again over the interval kept from the last opening.
TEST_F(AnalysisFrameInSession, TheKLineIntervalsCloseIsTheLatestTrade) {
  CIoViewKLine* k = OpenKLine();
  ASSERT_NE(k, nullptr);
  const peers::SimMerch& sim = *m_Quotes.Market().MerchsOf(0)[1];
  CMerch* merch = k->GetMainNode()->m_pMerchNode;
  ASSERT_NE(merch, nullptr);
  ASSERT_TRUE(WaitFor([&] { return PricesPushed(sim); })) << "no push registered for " << sim.code;
  std::vector<std::string> wrong;
  int looked = 0;
  for (int round = 0; round < 6; ++round) {
    // a step in which this merch trades, heard by the terminal: in its quote and in the chart's
    // day bar (a push before the chart's first whole quote is answered gives only the quote's
    // moving fields, and the day bar follows once the whole quote is in)
    ASSERT_TRUE(StepUntilTraded(sim));
    const float last = m_Quotes.Market().TodayBar(sim.index).close;
    ASSERT_TRUE(WaitFor([&] { return Heard(merch, k->GetMainNode()->m_aKLinesCompare, last); }))
        << "the quote and the chart's day bar of " << sim.code << " at " << last;
    // each road: the statistics of the shown bars (the menu's), and again over the interval the
    // last opening kept (9999), which the trade since has moved
    for (const UINT command : {9999u, 46051u}) {
      if (command == 9999 && round == 0) continue;
      CString close;
      ModalSteps stats({[&](HWND h) {
        if (!h || TextOf(h) != u"区间统计") return false;
        close = Item(h, 1216);
        ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        return true;
      }});
      if (command == 9999) {
        k->PostMessage(WM_COMMAND, command, 0);
        ASSERT_TRUE(WaitFor([&] { return stats.Done(); }));
      } else {
        ASSERT_TRUE(Run(command, stats));
      }
      ++looked;
      if (!qtest::FigureAgrees(qtstr::ToUtf8(close), last))
        wrong.push_back(std::to_string(command) + ": " + qtstr::ToUtf8(close) + " for the trade at " +
                        std::to_string(last));
    }
  }
  EXPECT_EQ(looked, 11);
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " of 11 openings, first: " << wrong.front();
}

// 分时区间分析 opened again (9999) over the interval kept from its last
// opening: its last minute's close is the trend's own at that moment (the
// trades since moved it), at every trade the case pushes.
TEST_F(AnalysisFrameInSession, TheTrendIntervalOpenedAgainReadsTheTrendsMinutesOfNow) {
  const peers::SimMerch& sim = *m_Quotes.Market().MerchsOf(0)[1];
  ASSERT_TRUE(m_pFrame->ShowMerchPage(33351, qtstr::FromUtf8(sim.code), 0));
  CIoViewTrend* v = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    v = Find<CIoViewTrend>();
    T_MerchNodeUserData* p = v ? v->GetMainNode() : nullptr;
    return p && p->m_aKLinesShow.GetSize() >= 100;
  }));
  v->ActivateIoView(CString());
  CMerch* merch = v->GetMainNode()->m_pMerchNode;
  ASSERT_NE(merch, nullptr);
  // the whole quote in before the market trades on (a push ahead of it gives the quote only its
  // moving fields, and the trend's minutes follow once the whole quote is in)
  ASSERT_TRUE(WaitFor([&] {
    return merch->m_pRealtimePrice && merch->m_pRealtimePrice->m_fPricePrevClose != 0.f && PricesPushed(sim);
  })) << "no whole quote of " << sim.code << " or no push registered";
  CString close;
  bool gaveUp = false;
  auto opened = [&] {
    return ModalSteps({Within(
        [&](HWND h) {
          if (!h || TextOf(h) != u"分时区间分析" || Item(h, 1216).IsEmpty()) return false;
          close = Item(h, 1216);
          ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
          return true;
        },
        gaveUp)});
  };
  ModalSteps first = opened();
  ASSERT_TRUE(Run(46051, first));  // the whole day's minutes, kept
  ASSERT_FALSE(gaveUp);
  std::vector<std::string> wrong;
  for (int round = 0; round < 5; ++round) {
    ASSERT_TRUE(StepUntilTraded(sim));
    const float last = m_Quotes.Market().TodayBar(sim.index).close;
    ASSERT_TRUE(WaitFor([&] { return Heard(merch, v->GetMainNode()->m_aKLinesShow, last); }))
        << "the trend's newest minute at " << last;
    // the kept interval's last minute as the trend shows it now
    const CKLine& end = v->m_aIntervalKLines[v->m_aIntervalKLines.GetSize() - 1];
    const CArray<CKLine>& bars = v->GetMainNode()->m_aKLinesShow;
    const long at = CMerchKLineNode::QuickFindKLineByTime(bars, end.m_TimeCurrent, 0);
    ASSERT_GE(at, 0);
    const float shown = bars[at].m_fPriceClose;
    ModalSteps again = opened();
    v->PostMessage(WM_COMMAND, 9999, 0);
    ASSERT_TRUE(WaitFor([&] { return again.Done(); }));
    ASSERT_FALSE(gaveUp);
    if (!qtest::FigureAgrees(qtstr::ToUtf8(close), shown))
      wrong.push_back(qtstr::ToUtf8(close) + " where the trend shows " + std::to_string(shown));
  }
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " of 5 openings, first: " << wrong.front();
}

TEST_F(AnalysisFrame, TheKLineRangeCommandsOpenTheIntervalAndBackTestDialogs) {
  CIoViewKLine* k = OpenKLine();
  ASSERT_NE(k, nullptr);
  const int shown = static_cast<int>(k->GetMainNode()->m_iShowCountInFullList);
  CString count, change;
  bool pictured = false;
  ModalSteps stats({[&](HWND h) {
    if (!h || TextOf(h) != u"区间统计") return false;
    count = Item(h, 1379);
    change = Item(h, 1220);
    pictured = Shot(h, "kline_interval");
    ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    return true;
  }});
  ASSERT_TRUE(Run(46051, stats));
  EXPECT_TRUE(pictured);
  CString expected;
  expected.Format(u"%d", shown);
  EXPECT_EQ(count, expected);
  EXPECT_NE(change.Find(u"%)"), -1) << qtstr::ToUtf8(change);
  EXPECT_EQ(k->m_TimeIntervalBegin.GetTime(), -1);  // the mark cleared when the dialog went

  // the back test wants one of its indicators on the chart
  ASSERT_NE(k->AddIndexToRegion(k->m_pRegionMain, u"短线操盘", 0), nullptr);
  mftest::Pump();
  int narrow = 0, wide = 0;
  bool listHidden = false, listShown = false;
  CString bars, expand;
  ModalSteps quant({[&](HWND h) {
    if (!h || TextOf(h) != u"量化统计") return false;
    CRect r;
    ::GetWindowRect(h, &r);
    narrow = r.Width();
    bars = Item(h, 1379);
    // collapsed the list is hidden, not cut at the dialog's edge; expanded it shows
    listHidden = !::IsWindowVisible(::GetDlgItem(h, CDlgKLineQuant::kIdList));
    ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    Shot(h, "kline_quant_collapsed");
    ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgKLineQuant::kIdRise, BN_CLICKED), 0);
    listShown = ::IsWindowVisible(::GetDlgItem(h, CDlgKLineQuant::kIdList)) != FALSE;
    ::GetWindowRect(h, &r);
    wide = r.Width();
    expand = Item(h, CDlgKLineQuant::kIdRise);
    ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Shot(h, "kline_quant");
    ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    return true;
  }});
  ASSERT_TRUE(Run(46052, quant));
  EXPECT_EQ(bars, expected);
  EXPECT_GT(wide, narrow);
  EXPECT_EQ(expand, u"<<");
  EXPECT_TRUE(listHidden);
  EXPECT_TRUE(listShown);
}

// 区间统计 on a price-adjusted day K-line, its dates moved as a user moves
// them (a picker's year stepped down): the figures are those of the bars the
// chart shows, adjusted as it shows them, by the market's day bars adjusted
// across its ex-rights records, at each move.
TEST_F(AnalysisFrame, TheKLineIntervalsDateMovesReadTheChartsAdjustedBars) {
  struct Unweighted {
    ~Unweighted() { SetWeightMode(2); }
  } restore;
  const peers::QuoteMarket& market = m_Quotes.Market();
  const peers::SimMerch* stock = nullptr;
  for (const peers::SimMerch& m : market.Merchs())
    if (!stock && m.kind == peers::SimKind::Stock) stock = &m;
  ASSERT_NE(stock, nullptr);
  const peers::SimMerch& sim = *stock;
  CIoViewKLine* k = OpenKLine(stock);
  ASSERT_NE(k, nullptr);
  ASSERT_FALSE(truth::ExRights(market, sim.index).empty());
  const std::vector<truth::Bar> bars = truth::Bars(market, sim.index, truth::Period::Day, 0, truth::Adjust::Backward);
  ASSERT_FALSE(bars.empty());
  // 后复权 as the chart's menu gives it, and the chart shown adjusted
  k->SendMessage(WM_COMMAND, 34808, 0);
  ASSERT_TRUE(WaitFor([&] {
    const CArray<CKLine>& shown = k->GetMainNode()->m_aKLinesCompare;
    return shown.GetSize() > 0 && std::fabs(shown[shown.GetSize() - 1].m_fPriceOpen - bars.back().open) < 0.005;
  })) << "the chart adjusted: its newest bar opens at "
         << k->GetMainNode()->m_aKLinesCompare[k->GetMainNode()->m_aKLinesCompare.GetSize() - 1].m_fPriceOpen
         << ", the truth's at " << bars.back().open << " (" << truth::TimeText(bars.back().time) << ")";
  qtest::TextRecording recording;
  // the range a picker shows, as the market's seconds of its midnight
  auto day = [](HWND picker) {
    SYSTEMTIME st{};
    ::SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    std::tm t{};
    t.tm_year = st.wYear - 1900;
    t.tm_mon = st.wMonth - 1;
    t.tm_mday = st.wDay;
    return static_cast<uint32_t>(::timegm(&t));
  };
  struct T_Move {
    const char* what;
    int picker;
  };
  const T_Move moves[] = {{"the start a year back", CDlgKLineInteval::kIdStartDate},
                          {"the end a year back", CDlgKLineInteval::kIdEndDate}};
  std::vector<std::string> wrong;
  int looked = 0;
  auto judge = [&](HWND h, const char* what) {
    ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const qtest::ScreenText screen = qtest::ReadScreenText(h);
    const uint32_t from = day(::GetDlgItem(h, CDlgKLineInteval::kIdStartDate));
    const uint32_t to = day(::GetDlgItem(h, CDlgKLineInteval::kIdEndDate));
    truth::Bar t;
    int count = 0;
    for (const truth::Bar& b : bars) {
      if (b.time < from || b.time > to) continue;
      if (count++ == 0) {
        t = b;
        continue;
      }
      t.high = std::max(t.high, b.high);
      t.low = std::min(t.low, b.low);
      t.close = b.close;
    }
    ++looked;
    const std::string range = std::string(what) + " (" + truth::TimeText(from) + " - " + truth::TimeText(to) + ")";
    if (count == 0) {
      wrong.push_back(range + ": no bars in the truth");
      return;
    }
    const std::pair<const char*, double> figures[] = {
        {"开盘价", t.open}, {"最高价", t.high}, {"最低价", t.low}, {"收盘价", t.close}, {"分析数目", count}};
    for (const auto& [label, truthValue] : figures) {
      const std::string shown = screen.RightOf(label).value_or("");
      if (!qtest::FigureAgrees(shown, truthValue))
        wrong.push_back(range + " " + label + " shown " + shown + ", truth " + std::to_string(truthValue));
    }
  };
  std::vector<ModalSteps::Step> steps;
  for (const T_Move& m : moves)
    steps.push_back([&](HWND h) {
      if (!h || TextOf(h) != u"区间统计") return false;
      HWND picker = ::GetDlgItem(h, m.picker);
      ::SetFocus(picker);
      ::SendMessageW(picker, WM_KEYDOWN, VK_DOWN, 0);
      ::SendMessageW(picker, WM_KEYUP, VK_DOWN, 0);
      judge(h, m.what);
      return true;
    });
  steps.push_back([&](HWND h) {
    if (!h || TextOf(h) != u"区间统计") return false;
    Shot(h, "kline_interval_adjusted");
    ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    return true;
  });
  ModalSteps stats(std::move(steps));
  ASSERT_TRUE(Run(46051, stats));
  EXPECT_EQ(looked, 2);
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong, first: " << wrong.front();
}

// The feature menu's back test on a chart without a trading indicator: the
// frame puts 短线操盘 onto the K-line, the back test opens over its bars, and
// once it is closed the chart's indicators are as the user had them.
TEST_F(AnalysisFrame, TheMenusBackTestPutsItsIndicatorOnTheKLineFirst) {
  CIoViewKLine* k = OpenKLine();
  ASSERT_NE(k, nullptr);
  ASSERT_FALSE(k->IsIndexShown(u"短线操盘"));
  ASSERT_FALSE(k->IsIndexShown(u"中线操盘"));
  auto names = [&] {
    std::vector<std::string> out;
    T_MerchNodeUserData* p = k->GetMainNode();
    for (INT_PTR i = 0; p && i < p->aIndexs.GetSize(); ++i)
      if (p->aIndexs[i])
        out.push_back(qtstr::ToUtf8(p->aIndexs[i]->GetName()) + (p->aIndexs[i]->pRegion == k->m_pRegionMain ? " main" : ""));
    return out;
  };
  // the user's chart: moving averages on the price
  if (names().empty()) {
    ASSERT_NE(k->AddIndexToRegion(k->m_pRegionMain, u"MA", 0), nullptr);
  }
  mftest::Pump();
  const std::vector<std::string> before = names();
  ASSERT_EQ(before, std::vector<std::string>{"MA main"});
  CString bars;
  bool shownForIt = false;
  ModalSteps quant({[&](HWND h) {
    if (!h || TextOf(h) != u"量化统计") return false;
    bars = Item(h, 1379);
    shownForIt = k->IsIndexShown(u"短线操盘");
    // closed as a user does, with Esc on the control that has the focus
    const HWND focus = ::GetFocus();
    ::PostMessageW(focus && ::IsChild(h, focus) ? focus : h, WM_KEYDOWN, VK_ESCAPE, 1);
    return true;
  }});
  ASSERT_TRUE(Run(2327, quant));
  EXPECT_TRUE(shownForIt);
  EXPECT_FALSE(k->IsIndexShown(u"短线操盘"));
  EXPECT_EQ(names(), before);
  CString expected;
  expected.Format(u"%d", static_cast<int>(k->GetMainNode()->m_iShowCountInFullList));
  EXPECT_EQ(bars, expected);
}

TEST_F(AnalysisFrame, TheTrendIntervalFetchesTheDaysTicksAndKeepsItsThreshold) {
  const std::string code = m_Quotes.Market().MerchsOf(0)[1]->code;
  ASSERT_TRUE(m_pFrame->ShowMerchPage(33351, qtstr::FromUtf8(code), 0));
  CIoViewTrend* v = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    v = Find<CIoViewTrend>();
    T_MerchNodeUserData* p = v ? v->GetMainNode() : nullptr;
    return p && p->m_aKLinesShow.GetSize() >= 240;
  }));
  v->ActivateIoView(CString());
  CString ticks, edit, firstRow, cells;
  int rows = -1;
  bool pictured = false, distribution = false;
  auto dialog = [](HWND h) { return h && TextOf(h) == u"分时区间分析"; };
  auto dlgOf = [](HWND h) { return static_cast<CDlgTrendInterval*>(CWnd::FromHandlePermanent(h)); };
  bool gaveUp = false;
  std::vector<int> state(5, -2);
  ModalSteps steps({
      Within([&](HWND h) {
        // the ticks of the day arrive from the quote server
        if (CDlgTrendInterval* d = dialog(h) ? dlgOf(h) : nullptr)
          state = {d->m_iRequests, int(d->m_aTicks.GetSize()), int(d->m_aKLines.GetSize()), d->m_bComplete,
                   d->m_pMerch && d->m_pMerch->m_pMerchTimeSales ? int(d->m_pMerch->m_pMerchTimeSales->m_Ticks.GetSize()) : -1};
        if (!dialog(h) || Item(h, 1218).IsEmpty()) return false;
        ticks = Item(h, 1218);
        cells = Item(h, 1388);
        pictured = Shot(h, "trend_interval");
        ::SetDlgItemTextW(h, CDlgTrendInterval::kIdThreshold, u"3");
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgTrendInterval::kIdApply, BN_CLICKED), 0);
        edit = Item(h, CDlgTrendInterval::kIdThreshold);
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgTrendInterval::kIdBig, BN_CLICKED), 0);
        return true;
      }, gaveUp),
      Within([&](HWND h) {
        if (gaveUp) return true;
        CDlgTrendInterval* d = dialog(h) ? dlgOf(h) : nullptr;
        if (!d || d->m_List.GetItemCount() == 0) return false;
        rows = d->m_List.GetItemCount();
        firstRow = d->m_List.GetItemText(0, 3);
        Shot(h, "trend_interval_big");
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgTrendInterval::kIdDistribution, BN_CLICKED), 0);
        return true;
      }, gaveUp),
      [&](HWND h) {
        if (gaveUp) return true;
        if (!dialog(h)) return false;
        ::UpdateWindow(h);
        distribution = Shot(h, "trend_interval_distribution");
        ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        return true;
      },
  });
  const bool ran = Run(46051, steps);
  ASSERT_FALSE(gaveUp) << "requests " << state[0] << " ticks " << state[1] << " bars " << state[2] << " complete "
                       << state[3] << " merch ticks " << state[4] << " asked " << m_Quotes.RequestsOf(151).size();
  ASSERT_TRUE(ran);
  EXPECT_TRUE(pictured);
  EXPECT_TRUE(distribution);
  EXPECT_GT(_ttoi(ticks), 0);
  EXPECT_NE(cells.Find(u"%"), -1);
  EXPECT_EQ(edit, u"5");
  EXPECT_GT(rows, 0);
  EXPECT_EQ(firstRow.GetLength(), 11) << qtstr::ToUtf8(firstRow);  // "MM/DD hh:mm"
  // a trade of the session, at the time the tick and trend views show
  const int minute = _ttoi(firstRow.Mid(6, 2).GetString()) * 60 + _ttoi(firstRow.Mid(9, 2).GetString());
  EXPECT_GE(minute, 9 * 60 + 30) << qtstr::ToUtf8(firstRow);
  EXPECT_LE(minute, 15 * 60) << qtstr::ToUtf8(firstRow);
  std::ifstream in(qtstr::ToUtf8(CPathFactory::GetIntervalTrendPath(m_pDoc->m_pAbsCenterManager->GetUserName())));
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("value = \"5\""), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("data = \"trend_interval\""), std::string::npos);
}

// The trend interval of an index as the user reads it: its 区间均价 is the
// level the index's volume traded at over the interval's minutes (its own
// average line), not its members' amount over the volume.
TEST_F(AnalysisFrame, TheTrendIntervalOfAnIndexAveragesItsOwnLevel) {
  qtest::TextRecording recording;
  const peers::QuoteMarket& market = m_Quotes.Market();
  const peers::SimMerch* index = nullptr;
  for (const peers::SimMerch& m : market.Merchs())
    if (!index && m.kind == peers::SimKind::Index && m.market == 0) index = &m;
  ASSERT_NE(index, nullptr);
  ASSERT_TRUE(m_pFrame->ShowMerchPage(33351, qtstr::FromUtf8(index->code), index->market));
  CIoViewTrend* v = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    v = Find<CIoViewTrend>();
    T_MerchNodeUserData* p = v ? v->GetMainNode() : nullptr;
    return p && p->m_pMerchNode && p->m_pMerchNode->m_StrMerchCode == qtstr::FromUtf8(index->code) &&
           p->m_aKLinesShow.GetSize() >= 240;
  }));
  v->ActivateIoView(CString());
  bool gaveUp = false;
  std::string shown, dump;
  uint32_t first = 0, last = 0;
  ModalSteps steps({Within(
      [&](HWND h) {
        if (!h || TextOf(h) != u"分时区间分析" || Item(h, 1218).IsEmpty()) return false;
        auto* d = static_cast<CDlgTrendInterval*>(CWnd::FromHandlePermanent(h));
        if (!d || d->m_aKLines.GetSize() == 0) return false;
        first = static_cast<uint32_t>(d->m_aKLines[0].m_TimeCurrent.GetTime());
        last = static_cast<uint32_t>(d->m_aKLines[d->m_aKLines.GetSize() - 1].m_TimeCurrent.GetTime());
        ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const qtest::ScreenText screen = qtest::ReadScreenText(h);
        shown = screen.RightOf("区间均价").value_or("");
        dump = screen.Dump();
        Shot(h, "trend_interval_index");
        ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        return true;
      },
      gaveUp)});
  ASSERT_TRUE(Run(46051, steps));
  ASSERT_FALSE(gaveUp);
  const truth::Interval t = truth::IntervalOf(market, index->index, first, last);
  ASSERT_GT(t.minutes, 0u) << truth::TimeText(first) << " - " << truth::TimeText(last);
  EXPECT_TRUE(qtest::FigureAgrees(shown, t.average))
      << "区间均价 shown " << shown << ", truth " << t.average << " (amount over volume " << t.amount / t.volume
      << ")\n" << dump;
}

}  // namespace
