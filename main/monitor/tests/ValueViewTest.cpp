// The related-values view: its figures (limit prices in single precision,
// pivots, the long/short balance), and the view in the running frame on its
// view command, filled from the loopback quote server's day bars, switching
// its table between a stock and an index.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "BlockConfig.h"
#include "CalchubHarness.h"
#include "FinanceData.h"
#include "FloatFormat.h"
#include "IoViewValue.h"
#include "KLine.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchManager.h"
#include "MonitorFrameTest.h"
#include "RealtimePrice.h"
#include "ScreenText.h"
#include "ScreenTextWindow.h"
#include "Truth.h"
#include "WindowPaint.h"

namespace {

using calchubtest::CCalchubHarness;
using monitortest::MonitorFrameTest;

TEST(ValueFigures, LimitPricesRoundInSinglePrecision) {
  struct Case {
    float prev;
    const char16_t* name;
    const char16_t* up;
    const char16_t* down;
  };
  const Case cases[] = {
      {10.00f, u"东湾钢铁", u"11.00", u"9.00"},  {10.00f, u"*ST东湾", u"10.50", u"9.50"},
      {7.45f, u"东湾钢铁", u"8.20", u"6.70"},    {7.45f, u"ST南岸", u"7.82", u"7.08"},
      {12.34f, u"N东湾", u"0.00", u"0.00"},      {12.34f, u"st小写", u"13.57", u"11.11"},
  };
  for (const Case& c : cases) {
    float up = -1.f, down = -1.f;
    ASSERT_TRUE(CIoViewValue::CalcLimitPrices(c.prev, c.name, up, down)) << c.prev;
    EXPECT_EQ(Float2String(up, 2), CString(c.up)) << c.prev << " " << qtstr::ToUtf8(c.name);
    EXPECT_EQ(Float2String(down, 2), CString(c.down)) << c.prev << " " << qtstr::ToUtf8(c.name);
  }
  float up = 1.f, down = 1.f;
  EXPECT_FALSE(CIoViewValue::CalcLimitPrices(10.f, u"", up, down));
  EXPECT_EQ(up, 0.f);
  EXPECT_EQ(down, 0.f);
}

TEST(ValueFigures, PivotsAndTheLongShortBalance) {
  const CIoViewValue::T_Pivots p = CIoViewValue::CalcPivots(12.f, 10.f, 11.f);
  EXPECT_FLOAT_EQ(p.cdp, 11.f);
  EXPECT_FLOAT_EQ(p.ah, 13.f);
  EXPECT_FLOAT_EQ(p.nh, 12.f);
  EXPECT_FLOAT_EQ(p.nl, 10.f);
  EXPECT_FLOAT_EQ(p.al, 9.f);

  struct Case {
    float V, A, v, a;
    int mode;
  };
  // close 10; the buy side's average price against the rest's
  const Case cases[] = {
      {1000.f, 1000000.f, 0.f, 0.f, 0},          // no buy side
      {1000.f, 1000000.f, 1000.f, 1000000.f, 0}, // all of it the buy side
      {1000.f, 1000000.f, 600.f, 660000.f, 1},   // buy side dearer and larger
      {1000.f, 1000000.f, 400.f, 360000.f, 2},   // buy side cheaper and smaller
      {1000.f, 1000000.f, 300.f, 360000.f, 0},   // dearer but smaller
  };
  for (const Case& c : cases) {
    const CIoViewValue::T_LongShort ls = CIoViewValue::CalcLongShort(10.f, c.V, c.A, c.v, c.a);
    EXPECT_EQ(ls.mode, c.mode) << c.v;
    if (ls.mode == 0) { EXPECT_EQ(ls.balance, 0.f); }
  }
  const CIoViewValue::T_LongShort one = CIoViewValue::CalcLongShort(10.f, 1000.f, 1000000.f, 600.f, 660000.f);
  EXPECT_FLOAT_EQ(one.balance, (10.f + 11.f) / 2.f);
  EXPECT_FLOAT_EQ(one.second, 11.f * 1.015f);
  EXPECT_FLOAT_EQ(one.third, 8.5f * 0.985f);
}

class ValueView : public MonitorFrameTest {
 protected:
  void SetUp() override {
    MonitorFrameTest::SetUp();
    // the exchange's layout has the two index merchs of the market-wide figures
    m_pQuotes = std::make_unique<peers::QuoteServer>(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange);
    m_pQuotes->Market().RunTo(peers::QuoteMarket::kToday + 34200 + 3600);  // an hour traded
    ASSERT_TRUE(m_pQuotes->Start());
    ASSERT_TRUE(CreateLoggedInFrame(*m_pQuotes));
  }
  CIoViewValue* Open() {
    CMPIChildFrame* page = OpenPage(1);
    if (!page) return nullptr;
    m_pFrame->SendMessage(WM_COMMAND, 33372, 0);
    mftest::Pump();
    CIoViewManager& m = PaneOf(page)->GetManager();
    for (int i = 0; i < m.GetViewCount(); ++i)
      if (auto* v = dynamic_cast<CIoViewValue*>(m.GetView(i))) return v;
    return nullptr;
  }
  CMerch* Find(const char16_t* code, int market) {
    CMerch* m = nullptr;
    m_pHarness->Center().GetMerchManager().FindMerch(code, market, m);
    return m;
  }
  static CString Cell(CIoViewValue* v, int r, int c) { return v->GetGrid().GetItemText(r, c); }
};

// The paints the view or its grid is sent at once (not those the queue brings when idle).
HWND g_aPainted[2] = {};
int g_iPaintsSent = 0;
LRESULT CALLBACK CountPaints(int code, WPARAM wParam, LPARAM lParam) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code >= 0 && m && m->message == WM_PAINT && (m->hwnd == g_aPainted[0] || m->hwnd == g_aPainted[1]))
    ++g_iPaintsSent;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A burst of quotes (a busy market) draws nothing at once: what waits to be painted still
// waits, and the paint the idle queue brings shows the circulating value at the market's
// newest price.
TEST_F(ValueView, ABurstOfQuotesIsDrawnWhenIdleWithTheNewestValue) {
  CIoViewValue* v = Open();
  ASSERT_NE(v, nullptr);
  CMerch* m = Find(u"600010", 1);
  ASSERT_NE(m, nullptr);
  v->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  v->RequestViewData();
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] { return m->m_pRealtimePrice && m->m_pFinanceDataNew && !Cell(v, 2, 3).IsEmpty(); }, 30000))
      << "no quote reached the view";
  g_aPainted[0] = v->m_hWnd, g_aPainted[1] = v->GetGrid().m_hWnd;
  g_iPaintsSent = 0;
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountPaints, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  for (int i = 0; i < 40; ++i) v->OnVDataRealtimePriceUpdate(m);
  EXPECT_EQ(g_iPaintsSent, 0) << "the view was drawn during 40 quotes";
  EXPECT_TRUE(::GetUpdateRect(v->m_hWnd, nullptr, FALSE)) << "the view was drawn before the queue was idle";
  // the market trades on: its quotes come through the data centre, the view takes them, then idles
  qtest::TextRecording recording;
  const peers::SimMerch* sim = m_pQuotes->Market().Find(1, "600010");
  ASSERT_NE(sim, nullptr);
  const size_t ticks = m_pQuotes->Market().Ticks(sim->index).size() + 5;
  for (int step = 0; step < 100000 && m_pQuotes->Market().Ticks(sim->index).size() < ticks; ++step)
    m_pQuotes->StepMarket();
  const float last = m_pQuotes->Market().Quote(sim->index).last;
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        return m->m_pRealtimePrice->m_fPriceNew == last && !::GetUpdateRect(v->m_hWnd, nullptr, FALSE) &&
               !::GetUpdateRect(v->GetGrid().m_hWnd, nullptr, FALSE);
      },
      30000))
      << "the newest quote never came or was never drawn";
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(g_iPaintsSent, 0) << "the view was drawn as its quotes came";
  const qtest::ScreenText shown = qtest::ReadScreenText(v->m_hWnd);
  const std::optional<std::string> value = shown.RightOf("流通市值");
  ASSERT_TRUE(value.has_value()) << shown.Dump();
  EXPECT_EQ(*value, qtstr::ToUtf8(Float2String(m->m_pFinanceDataNew->m_fCirculatingShares * last, m->m_iSaveDec, 1, 1, 0)))
      << shown.Dump();
}

TEST_F(ValueView, TheViewCommandOpensItAndTheDayBarsFillThePivots) {
  CIoViewValue* v = Open();
  ASSERT_NE(v, nullptr) << "command 33372 made no related-values view";
  EXPECT_EQ(v->GetGrid().GetColumnCount(), 4);
  EXPECT_EQ(v->GetGrid().GetRowCount(), 9);
  CMerch* m = Find(u"600010", 1);
  ASSERT_NE(m, nullptr);
  v->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  v->RequestViewData();
  auto lastBar = [&](CKLine& out) {
    long index = -1;
    CMerchKLineNode* node = nullptr;
    if (!m->FindMerchKLineNode(EKTBDay, index, node) || !node || node->m_KLines.GetSize() == 0) return false;
    out = node->m_KLines[node->m_KLines.GetSize() - 1];
    return true;
  };
  CKLine bar;
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return m->m_pRealtimePrice && lastBar(bar) && !Cell(v, 3, 3).IsEmpty(); },
                                         30000))
      << "no day bar reached the view";
  const CIoViewValue::T_Pivots p = CIoViewValue::CalcPivots(bar.m_fPriceHigh, bar.m_fPriceLow, bar.m_fPriceClose);
  const float prev = m->m_pRealtimePrice->m_fPricePrevClose;
  {
    // the pivots as the view draws them, beside their labels
    qtest::TextRecording recording;
    v->GetGrid().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const qtest::ScreenText shown = qtest::ReadScreenText(v->m_hWnd);
    const std::pair<const char*, float> pivots[] = {{"ＣＤＰ", p.cdp}, {"ＡＨ", p.ah}, {"ＡＬ", p.al}};
    for (const auto& [label, value] : pivots) {
      // the figure's mark against the previous close is drawn as its colour
      const CString marked = Float2SymbolString(value, prev, m->m_iSaveDec, 0, 1, 0, 0);
      const qtest::T_ScreenItem* item = shown.ItemRightOf(label);
      ASSERT_NE(item, nullptr) << label << "\n" << shown.Dump();
      EXPECT_EQ(item->text, qtstr::ToUtf8(marked.Mid(1))) << label << "\n" << shown.Dump();
      EXPECT_EQ(item->color, v->GetIoViewColor(marked[0] == u'+' ? ESCRise : marked[0] == u'-' ? ESCFall : ESCKeep))
          << label;
    }
  }
  EXPECT_EQ(Cell(v, 0, 0), CString(u"涨停价"));
  EXPECT_TRUE(Cell(v, 7, 0) == u"多头获利" ? Cell(v, 8, 0) == u"多头停损" : Cell(v, 8, 0) == u"空头停损") << Cell(v, 8, 0);
  EXPECT_FALSE(v->IsFinanceTimerOn());
  // the buy side the balance reads: the outer volume bought within the day's prices
  const CRealtimePrice& q = *m->m_pRealtimePrice;
  ASSERT_GT(q.m_fVolumeExtra2, 0.f);
  const double bought = q.m_dExtValue1 / q.m_fVolumeExtra2;
  EXPECT_GE(bought, q.m_fPriceLow - 0.01);
  EXPECT_LE(bought, q.m_fPriceHigh + 0.01);
  if (Cell(v, 6, 3) != u"-") {
    // between the last bar's close and that average price (its mark, + or -, says above or below
    // the previous close)
    CString text = Cell(v, 6, 3);
    if (!text.IsEmpty() && (text[0] == u'+' || text[0] == u'-' || text[0] == u' ')) text = text.Mid(1);
    const float balance = static_cast<float>(std::stod(qtstr::ToUtf8(text)));
    EXPECT_GE(balance, (std::min(q.m_fPriceLow, bar.m_fPriceClose) + bar.m_fPriceClose) / 2.f - 0.01f);
    EXPECT_LE(balance, (std::max(q.m_fPriceHigh, bar.m_fPriceClose) + bar.m_fPriceClose) / 2.f + 0.01f);
  }

  v->MoveWindow(0, 0, 420, 360);
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(v->m_hWnd, (out / "value_stock.png").u16string().c_str()));

  // an index gets its own table and the five-second refresh; a stock again ends it
  CMerch* index = Find(u"000001", 0);
  ASSERT_NE(index, nullptr);
  v->OnVDataMerchChanged(index->m_iMarketId, index->m_StrMerchCode, index);
  EXPECT_EQ(v->GetGrid().GetColumnCount(), 2);
  EXPECT_EQ(v->GetGrid().GetRowCount(), 7);
  EXPECT_EQ(Cell(v, 0, 0), CString(u"总股本"));
  EXPECT_TRUE(v->IsFinanceTimerOn());
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  EXPECT_TRUE(QtSaveWindowImage(v->m_hWnd, (out / "value_index.png").u16string().c_str()));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([] { return CBlockConfig::Instance()->FindBlock(8101) != nullptr; }, 30000));
  v->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  EXPECT_FALSE(v->IsFinanceTimerOn());
  EXPECT_EQ(v->GetGrid().GetColumnCount(), 4);
  // the industry of the market's blocks (the eleventh stock's name is of a securities house)
  EXPECT_EQ(Cell(v, 1, 3), CString(u"金融"));

  // the element round trips its merch; a foreign type is refused
  const CString xml = v->ToXml();
  EXPECT_GE(xml.Find(u"IoViewType=\"IoViewValue\""), 0);
  TiXmlDocument doc;
  doc.Parse(qtstr::ToUtf8(xml).c_str());
  ASSERT_NE(doc.RootElement(), nullptr);
  EXPECT_TRUE(v->FromXml(doc.RootElement()));
  doc.RootElement()->SetAttribute("IoViewType", "IoViewDKMoney");
  EXPECT_FALSE(v->FromXml(doc.RootElement()));
}

// An index of the market-wide figures shows them once the market's record comes, each row as the
// truth has its members' figures (the return on equity in percent); another index keeps its
// captions alone.
TEST_F(ValueView, AnIndexOfTheMarketWideFiguresShowsItsMembersShares) {
  CIoViewValue* v = Open();
  ASSERT_NE(v, nullptr);
  v->MoveWindow(0, 0, 420, 360);
  const peers::QuoteMarket& mk = m_pQuotes->Market();
  struct Case {
    const char16_t* code;
    int market;
  } const cases[] = {{u"000001", 0}, {u"399001", 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.market);
    CMerch* index = Find(c.code, c.market);
    ASSERT_NE(index, nullptr);
    v->OnVDataMerchChanged(index->m_iMarketId, index->m_StrMerchCode, index);
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return !Cell(v, 6, 1).IsEmpty(); }, 60000)) << "no figures came";
    const peers::SimMerch* general = mk.Find(static_cast<uint16_t>(c.market), qtstr::ToUtf8(c.code));
    ASSERT_NE(general, nullptr);
    const truth::IndexFinance f = truth::IndexFinanceOf(mk, general->index);
    ASSERT_GT(f.shares, 0);
    qtest::TextRecording recording;
    v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const qtest::ScreenText shown = qtest::ReadScreenText(v->m_hWnd);
    // the unit as the language has it (億 where the figures are not set simplified)
    auto at = [&](const char* label) {
      std::string text = shown.RightOf(label).value_or("");
      if (const size_t u = text.find("億"); u != std::string::npos) text.replace(u, std::strlen("億"), "亿");
      return text;
    };
    // the shares and the return on equity stand all day; the values and the averages move with the
    // prices (the record is asked every five seconds): within a hundredth
    const struct {
      const char* label;
      double truth, slack;
    } rows[] = {{"总股本", f.shares, 0},
                {"总流通盘", f.floating, 0},
                {"ＡＢ股总市值", f.value, f.value * 0.01},
                {"流通市值", f.floatValue, f.floatValue * 0.01},
                {"Ａ股平均市盈率", f.pe, f.pe * 0.01},
                {"Ａ股平均市净率", f.pb, f.pb * 0.01},
                {"Ａ股平均净益率", f.roe, 0}};
    for (const auto& r : rows) {
      const std::string text = at(r.label);
      EXPECT_TRUE(qtest::FigureAgrees(text, r.truth, r.slack)) << r.label << ": " << text << " for " << r.truth;
    }
    const std::string roe = shown.RightOf("Ａ股平均净益率").value_or("");
    EXPECT_TRUE(roe.size() > 1 && roe.back() == '%') << roe;
  }
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(v->m_hWnd, (out / "value_index_figures.png").u16string().c_str()));
  // an index outside the two keeps its captions alone
  CMerch* other = nullptr;
  for (const peers::SimMerch* s : mk.MerchsOf(0))
    if (s->code != "000001" && (other = Find(qtstr::FromUtf8(s->code).GetString(), 0))) break;
  ASSERT_NE(other, nullptr);
  v->OnVDataMerchChanged(other->m_iMarketId, other->m_StrMerchCode, other);
  mftest::Pump();
  EXPECT_EQ(v->GetGrid().GetColumnCount(), 2);
  for (int r = 0; r < 7; ++r) EXPECT_TRUE(Cell(v, r, 1).IsEmpty()) << r << ": " << qtstr::ToUtf8(Cell(v, r, 1));
}

}  // namespace
