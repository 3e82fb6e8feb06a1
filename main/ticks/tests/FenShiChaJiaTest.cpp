// The price-check view against the real data centre and the loopback quote
// server: the page of column groups, the volume filter with group steps in
// the filtered list, the Hong Kong main board's average prices against a
// hand computation (also after ticks are appended), and the element.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "CalchubHarness.h"
#include "IoViewFenShiChaJia.h"
#include "Merch.h"
#include "MerchTimeSales.h"
#include "MonitorHooks.h"
#include "ScreenTextWindow.h"
#include "Truth.h"
#include "TicksTestSupport.h"

using namespace tickstest;

namespace {

class FenShiChaJia : public TicksTest {
 protected:
  CIoViewFenShiChaJia* Show(int w, int h, int market, const std::string& code, size_t ticks) {
    if (!m_pServer) StartQuotes();
    TradeUntil(market, code, ticks);
    auto* v = MakeView<CIoViewFenShiChaJia>(w, h);
    if (!v) return nullptr;
    m_pMerch = Merch(market, code);
    if (!m_pMerch) return nullptr;
    v->OnVDataMerchChanged(market, m_pMerch->m_StrMerchCode, m_pMerch);
    v->RequestViewData();
    if (!calchubtest::CCalchubHarness::PumpUntil(
            [&] { return static_cast<size_t>(v->GetDayTicks().GetSize()) >= TicksAnswered(); }, 30000))
      return nullptr;
    return v;
  }
  CMerch* m_pMerch = nullptr;
};

TEST_F(FenShiChaJia, AVolumeFilterShowsOnlyLargeTradesAndGroupStepsKeepAValidPage) {
  CIoViewFenShiChaJia* v = Show(1200, 500, 1, "600006", 600);
  ASSERT_NE(v, nullptr);
  ASSERT_GT(v->GetGroupCount(), 1);
  EXPECT_EQ(v->IsAtEnd(), 1);
  EXPECT_EQ(v->GetLastShown(), static_cast<int>(v->GetDayTicks().GetSize()) - 1);
  ASSERT_TRUE(SavePicture("ticks_fen_shi_cha_jia"));

  v->SetFilterVolume(300);
  const CArray<CTick>& list = v->GetListInUse();
  ASSERT_GT(list.GetSize(), 0);
  ASSERT_LT(list.GetSize(), v->GetDayTicks().GetSize());
  for (const CTick& t : list) EXPECT_GE(t.m_fVolume, 300.f);
  // every volume cell of the page is a large trade
  CGridCtrlNormalSys& g = v->GetGrid();
  int filled = 0;
  for (int r = g.GetFixedRowCount(); r < g.GetRowCount(); ++r)
    for (int c = 3; c < g.GetColumnCount(); c += 4) {
      const CString text(g.GetItemText(r, c));
      if (text.IsEmpty()) continue;
      ++filled;
      EXPECT_GE(_wtof(text), 300.0) << r << "," << c;
    }
  EXPECT_GT(filled, 0);
  // group steps count in the filtered list: the page stays valid and filled
  for (int code : {-3, -3, 3, -3}) {
    v->ScrollTicks(code);
    const int c = static_cast<int>(list.GetSize());
    EXPECT_GE(v->GetFirstShown(), 0) << code;
    EXPECT_LT(v->GetLastShown(), c) << code;
    EXPECT_FALSE(CString(g.GetItemText(g.GetFixedRowCount(), 1)).IsEmpty()) << code;
  }
  v->SetFilterVolume(-5);
  EXPECT_EQ(v->GetFilterVolume(), 0.f);
  EXPECT_EQ(v->GetListInUse().GetSize(), v->GetDayTicks().GetSize());
}

TEST_F(FenShiChaJia, TheMainBoardsAveragePricesEqualAHandComputationAlsoAfterMoreTicks) {
  StartQuotes();
  const auto board = m_pServer->Market().MerchsOf(CIoViewFenShiChaJia::kHongKongMain);
  ASSERT_FALSE(board.empty());
  std::string code;
  CIoViewFenShiChaJia* v = nullptr;
  auto hand = [&](float& askAvg, float& bidAvg, float& askVol, float& bidVol) {
    float askAmount = 0, bidAmount = 0;
    askVol = bidVol = 0;
    for (const CTick& t : v->GetDayTicks()) {
      const CString s = t.GetTickString();
      if (s.CompareNoCase(u"A") == 0) askAmount += t.m_fPriceNew * t.m_fVolume, askVol += t.m_fVolume;
      if (s.CompareNoCase(u"B") == 0) bidAmount += t.m_fPriceNew * t.m_fVolume, bidVol += t.m_fVolume;
    }
    askAvg = askVol > 0 ? askAmount / askVol : 0;
    bidAvg = bidVol > 0 ? bidAmount / bidVol : 0;
  };
  float a = 0, b = 0, av = 0, bv = 0;
  // the first share of the board whose shown trades include some at the ask or the bid (one whose
  // price stands still in them has neither)
  for (const peers::SimMerch* s : board) {
    code = s->code;
    v = Show(900, 400, CIoViewFenShiChaJia::kHongKongMain, code, 80);
    ASSERT_NE(v, nullptr);
    hand(a, b, av, bv);
    if (av + bv > 0) break;
  }
  ASSERT_GT(av + bv, 0.f);
  EXPECT_FLOAT_EQ(v->GetAskAverage(), a);
  EXPECT_FLOAT_EQ(v->GetBidAverage(), b);
  EXPECT_FLOAT_EQ(v->GetAskVolume(), av);
  EXPECT_FLOAT_EQ(v->GetBidVolume(), bv);
  EXPECT_FALSE(v->GetAverageRect().IsRectEmpty());
  // more trades (several in one second among them): the sums go on from the count already summed
  const size_t before = m_pServer->Market().Ticks(SimIndex(CIoViewFenShiChaJia::kHongKongMain, code)).size();
  TradeUntil(CIoViewFenShiChaJia::kHongKongMain, code, before + 40);
  v->RequestViewData();
  // the view holds the newest trade
  const int64_t newest =
      m_pServer->Market().Ticks(SimIndex(CIoViewFenShiChaJia::kHongKongMain, code)).back().time;
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        const CArray<CTick>& held = v->GetDayTicks();
        return held.GetSize() > 0 && held[held.GetSize() - 1].m_TimeCurrent.m_time.GetTime() >= newest;
      },
      30000));
  EXPECT_EQ(v->GetProcessedForAverages(), static_cast<int>(v->GetDayTicks().GetSize()));
  hand(a, b, av, bv);
  EXPECT_FLOAT_EQ(v->GetAskVolume(), av);
  EXPECT_FLOAT_EQ(v->GetBidVolume(), bv);
  EXPECT_FLOAT_EQ(v->GetAskAverage(), a);
  EXPECT_FLOAT_EQ(v->GetBidAverage(), b);
  // three more trades in the second of the last one reach the merch: each is summed once
  CArray<CTick>& store = m_pMerch->m_pMerchTimeSales->m_Ticks;
  const CTick last = store[store.GetSize() - 1];
  CTick sided = last;  // a trade on the ask or bid side, so that the sums see it
  for (INT_PTR i = store.GetSize() - 1; i >= 0; --i)
    if (store[i].GetTickString().CompareNoCase(u"A") == 0 || store[i].GetTickString().CompareNoCase(u"B") == 0) {
      sided = store[i];
      break;
    }
  ASSERT_TRUE(sided.GetTickString().CompareNoCase(u"A") == 0 || sided.GetTickString().CompareNoCase(u"B") == 0);
  sided.m_TimeCurrent = last.m_TimeCurrent;
  for (uint32_t k = 1; k <= 3; ++k) {
    CTick t = sided;
    t.m_TimeCurrent.m_subOrder = last.m_TimeCurrent.m_subOrder + k;
    t.m_fVolume = 100.f * static_cast<float>(k);
    store.Add(t);
  }
  v->OnVDataMerchTimeSalesUpdate(m_pMerch, 0);
  ASSERT_EQ(v->GetDayTicks().GetSize(), store.GetSize());
  EXPECT_EQ(v->GetProcessedForAverages(), static_cast<int>(v->GetDayTicks().GetSize()));
  hand(a, b, av, bv);
  EXPECT_FLOAT_EQ(v->GetAskVolume(), av);
  EXPECT_FLOAT_EQ(v->GetBidVolume(), bv);
  EXPECT_FLOAT_EQ(v->GetAskAverage(), a);
  EXPECT_FLOAT_EQ(v->GetBidAverage(), b);
  ASSERT_TRUE(SavePicture("ticks_fen_shi_cha_jia_hk"));
}

// Every merch's average row as the user reads it under the trades: at the ask and at the bid, the
// volume of the trades the view holds (the newest the server answered) and their average, by the
// market's record of each trade (a share's amount over its volume, an index's the level its volume
// traded at); it was shown for the Hong Kong main board only. A contract's trades carry their nature,
// not a side: its page has no such row.
TEST_F(FenShiChaJia, EveryMerchsAverageRowIsThatOfTheTradesItHolds) {
  StartQuotes();
  const peers::QuoteMarket& market = m_pServer->Market();
  const struct {
    const char* what;
    peers::SimKind kind;
    int market;  // -1 any
  } kinds[] = {{"a share", peers::SimKind::Stock, -1},
               {"an index", peers::SimKind::Index, -1},
               {"a Hong Kong main-board share", peers::SimKind::HongKong, 2002}};
  for (const auto& c : kinds) {
    SCOPED_TRACE(c.what);
    const peers::SimMerch* sim = nullptr;
    for (const peers::SimMerch& m : market.Merchs())
      if (!sim && m.kind == c.kind && (c.market < 0 || m.market == c.market)) sim = &m;
    ASSERT_NE(sim, nullptr);
    CIoViewFenShiChaJia* v = Show(900, 400, sim->market, sim->code, 80);
    ASSERT_NE(v, nullptr);
    // the newest trades the server answered, and each side's sums over them
    const std::vector<truth::TradeRow> day = truth::Trades(market, sim->index);
    const size_t held = std::min(day.size(), TicksAnswered());
    double volume[2] = {0, 0}, worth[2] = {0, 0};
    for (size_t k = day.size() - held; k < day.size(); ++k) {
      const truth::TradeRow& t = day[k];
      if (t.side == 0) continue;
      const int side = t.side > 0 ? 0 : 1;
      volume[side] += t.volume;
      worth[side] += c.kind == peers::SimKind::Index ? t.price * t.volume : t.amount;
    }
    ASSERT_GT(volume[0] + volume[1], 0.0) << sim->code << " traded on neither side";
    qtest::TextRecording recording;
    v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    const qtest::ScreenText screen = qtest::ReadScreenText(v->m_hWnd);
    auto figureAfter = [&](const std::string& label) -> std::string {
      for (const qtest::T_ScreenItem& i : screen.Items())
        if (const size_t at = i.text.find(label); at != std::string::npos) {
          std::istringstream in(i.text.substr(at + label.size()));
          std::string figure;
          in >> figure;
          return figure;
        }
      return "";
    };
    for (int side : {0, 1}) {
      const std::string s = side == 0 ? "A" : "B";
      const std::string vol = figureAfter(s + "VOL:"), vwap = figureAfter(s + "VWAP:");
      EXPECT_TRUE(qtest::FigureAgrees(vol, volume[side])) << s << "VOL " << vol << ", truth " << volume[side];
      const double average = volume[side] > 0 ? worth[side] / volume[side] : 0;
      // (many trades summed in the view's floats: a relative 1e-5 more)
      EXPECT_TRUE(qtest::FigureAgrees(vwap, average, std::fabs(average) * 1e-5))
          << s << "VWAP " << vwap << ", truth " << average << "\n" << screen.Dump();
    }
    if (c.kind == peers::SimKind::Index) {
      ASSERT_TRUE(SavePicture("ticks_fen_shi_cha_jia_index"));
    }
  }
  const peers::SimMerch* contract = nullptr;
  for (const peers::SimMerch& m : market.Merchs())
    if (!contract && m.kind == peers::SimKind::Future) contract = &m;
  ASSERT_NE(contract, nullptr);
  CIoViewFenShiChaJia* v = Show(900, 400, contract->market, contract->code, 80);
  ASSERT_NE(v, nullptr);
  qtest::TextRecording recording;
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  const qtest::ScreenText screen = qtest::ReadScreenText(v->m_hWnd);
  EXPECT_EQ(screen.FindContaining("VWAP:"), nullptr) << screen.Dump();
}

TEST_F(FenShiChaJia, TheElementKeepsTheFilterAndTheTitleAndRefusesAnotherType) {
  StartQuotes();
  auto* v = MakeView<CIoViewFenShiChaJia>(600, 300);
  ASSERT_NE(v, nullptr);
  TiXmlDocument other;
  other.Parse("<IoView IoViewType=\"IoViewTimeSale\" MerchCode=\"600006\" MakretId=\"1\" />");
  EXPECT_FALSE(v->FromXml(other.RootElement()));
  TiXmlDocument doc;
  doc.Parse("<IoView IoViewType=\"IoViewFenShiChaJia\" MerchCode=\"600006\" MakretId=\"1\" filter=\"500.000000\" "
            "ShowTitle=\"1\" />");
  ASSERT_TRUE(v->FromXml(doc.RootElement()));
  EXPECT_EQ(v->GetFilterVolume(), 500.f);
  EXPECT_TRUE(v->IsShowTitle());
  const CString xml = v->ToXml();
  EXPECT_NE(xml.Find(u"filter=\"500"), -1) << xml;
  EXPECT_NE(xml.Find(u"ShowTitle=\"1\""), -1) << xml;
  EXPECT_NE(xml.Find(u"MerchCode=\"600006\""), -1) << xml;
}

}  // namespace

namespace {

TEST_F(FenShiChaJia, TheContextMenuGreysTheExportAndTheDetailWindowsViewHasNone) {
  StartQuotes();
  auto* v = MakeView<CIoViewFenShiChaJia>(600, 300);
  ASSERT_NE(v, nullptr);
  CMenu menu;
  ASSERT_TRUE(v->BuildContextMenu(menu));
  EXPECT_EQ(menu.GetMenuItemID(0), 34015u);
  const UINT state = menu.GetMenuState(CIoViewFenShiChaJia::kExportCommand, MF_BYCOMMAND);
  EXPECT_EQ(state & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
  CString last;
  menu.GetMenuString(menu.GetMenuItemCount() - 1, last, MF_BYPOSITION);
  EXPECT_EQ(last, CString(u"导出数据"));
  menu.DestroyMenu();
  v->SetEmbedded(1);
  CMenu none;
  EXPECT_FALSE(v->BuildContextMenu(none));
}

TEST_F(FenShiChaJia, HomeFetchesTheDayBackToTheOpenThenShowsItsFirstPage) {
  // the whole day traded: the close
  StartQuotes([](peers::QuoteServer& q) { q.Market().RunTo(peers::QuoteMarket::kToday + 54000); });
  TradeUntil(1, "600006", 4000);
  // one group: the view asks for the newest 100 ticks only
  auto* v = MakeView<CIoViewFenShiChaJia>(320, 400);
  ASSERT_NE(v, nullptr);
  CMerch* m = Merch(1, "600006");
  ASSERT_NE(m, nullptr);
  v->OnVDataMerchChanged(0, m->m_StrMerchCode, m);
  v->RequestViewData();
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return v->GetDayTicks().GetSize() > 0; }, 30000));
  const size_t all = m_pServer->Market().Ticks(SimIndex(1, "600006")).size();
  ASSERT_LT(static_cast<size_t>(v->GetDayTicks().GetSize()), all) << "the newest ticks only";
  MSG home{v->m_hWnd, WM_KEYDOWN, VK_HOME, 1, 0, {}};
  v->PreTranslateMessage(&home);
  EXPECT_EQ(v->IsLoading(), 1);
  EXPECT_FALSE(v->GetGrid().IsWindowVisible()) << "the grid waits while the day is fetched";
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return !v->IsLoading(); }, 30000));
  // the ticks reach back to the open, and the view holds every one the data centre has
  const CArray<CTick>& held = m->m_pMerchTimeSales->m_Ticks;
  EXPECT_EQ(held[0].m_TimeCurrent.m_time.GetTime(), m_pServer->Market().Ticks(SimIndex(1, "600006"))[0].time);
  EXPECT_EQ(v->GetDayTicks().GetSize(), held.GetSize());
  EXPECT_GT(v->GetDayTicks().GetSize(), 100);
  EXPECT_TRUE(v->GetGrid().IsWindowVisible());
  EXPECT_EQ(v->GetFirstShown(), 0);
  EXPECT_EQ(v->IsAtEnd(), 0);
  // the day is complete now: Home shows the first page at once
  v->PreTranslateMessage(&home);
  EXPECT_EQ(v->IsLoading(), 0);
  EXPECT_EQ(v->GetFirstShown(), 0);
}

CMerch* g_detailMerch = nullptr;
int g_detailMode = -1;
CRect g_detailRect;
bool RecordDetail(int iMode, CMerch* pMerch, const RECT& rc) {
  g_detailMode = iMode, g_detailMerch = pMerch, g_detailRect = rc;
  return true;
}

TEST_F(FenShiChaJia, ADoubleClickShowsTheMerchInTheDetailWindowsPriceCheckTab) {
  struct Case {
    int w, h;
    CRect want;
  } cases[] = {{1280, 720, {200, 200, 1100, 650}},
               {1920, 1080, {100, 300, 1500, 1200}},
               {1920, 720, {100, 200, 1500, 650}},
               {1280, 1000, {200, 300, 1100, 1200}}};
  for (const Case& c : cases) EXPECT_EQ(CIoViewFenShiChaJia::DetailRectFor(CRect(0, 0, c.w, c.h)), c.want) << c.w;

  StartQuotes();
  auto* v = MakeView<CIoViewFenShiChaJia>(1280, 720);
  ASSERT_NE(v, nullptr);
  CMerch* m = Merch(1, "600006");
  ASSERT_NE(m, nullptr);
  v->OnVDataMerchChanged(0, m->m_StrMerchCode, m);
  const T_MonitorHooks before = GetMonitorHooks();
  T_MonitorHooks hooks = before;
  hooks.pfnShowMerchDetail = &RecordDetail;
  SetMonitorHooks(hooks);
  m_pApp->m_pMainWnd = m_pHost.get();
  MSG dbl{v->GetGrid().m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(40, 40), 0, {}};
  v->PreTranslateMessage(&dbl);
  SetMonitorHooks(before);
  m_pApp->m_pMainWnd = nullptr;
  EXPECT_EQ(g_detailMode, 1);
  EXPECT_EQ(g_detailMerch, m);
  CRect host;
  m_pHost->GetWindowRect(&host);
  EXPECT_EQ(g_detailRect, CIoViewFenShiChaJia::DetailRectFor(host));
}

}  // namespace
