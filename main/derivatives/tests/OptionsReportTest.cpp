// The options report over the real data centre logged in to the loopback
// quote server with its index futures and options markets: the chain of a
// code, the cells of its lines, the analysis values, the highlights, the
// totals line and the page element.
#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "CalchubHarness.h"
#include "DerivativesTestSupport.h"
#include "IoViewOptionsReport.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "OptionMerch.h"
#include "PluginFuncRight.h"
#include "RealtimePrice.h"
#include "GridCellBase.h"
#include "RightsTable.h"
#include "ScreenTextWindow.h"
#include "TextCoding.h"

using namespace derivtest;

namespace {

class OptionsReport : public DerivativesTest {
 protected:
  // The simulated quote of an option with a bid, an ask, a last and a previous close.
  static void Quote(peers::QuoteServer& s, const std::string& code, float bid, float bidVol, float ask, float askVol,
                    float last, float prev) {
    const peers::SimMerch* m = s.Market().Find(2008, code);
    ASSERT_NE(m, nullptr) << code;
    peers::SimQuote q = s.Market().Quote(m->index);
    q.bid[0] = {bid, bidVol, 1};
    q.ask[0] = {ask, askVol, 1};
    q.last = last;
    q.prevClose = prev;
    s.Market().SetQuote(m->index, q);
  }
  // 61 day closes of the index alternating between 100 and 101; the one at `zero` (when not -1) is 0.
  static void AlternatingCloses(peers::QuoteServer& s, int zero) {
    const peers::SimMerch* hsi = s.Market().Find(2006, "HSI");
    ASSERT_NE(hsi, nullptr);
    std::vector<peers::SimBar> bars;
    for (int i = 0; i < 61; ++i) {
      peers::SimBar b;
      b.time = peers::QuoteMarket::kToday - static_cast<uint32_t>(61 - i) * 86400;
      b.open = b.high = b.low = b.close = i == zero ? 0.f : i % 2 ? 101.f : 100.f;
      b.volume = 1000;
      bars.push_back(b);
    }
    s.Market().SetDayBars(hsi->index, bars);
  }
  // The code of an option of the peer's chain: strike k of the month (0 the lowest).
  static std::string Code(peers::QuoteServer& s, int k, bool call, uint32_t expiry = 20240328) {
    std::vector<const peers::SimMerch*> v;
    for (const peers::SimMerch* m : s.Market().MerchsOf(2008))
      if (m->expiry == expiry && (m->optionKind == "6") == call) v.push_back(m);
    std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->strike < b->strike; });
    return k >= 0 && k < static_cast<int>(v.size()) ? v[k]->code : std::string();
  }
  CIoViewOptionsReport* Open(const CString& code, BOOL* pLoaded = nullptr, int height = 720) {
    CIoViewOptionsReport* v = MakeView<CIoViewOptionsReport>(1300, height);
    if (!v) return nullptr;
    v->SetPendingCodeText(code);
    const BOOL ok = v->LoadOptionChain();
    if (pLoaded) *pLoaded = ok;
    return v;
  }
  int LineOf(CIoViewOptionsReport* v, float strike) {
    for (INT_PTR i = 0; i < v->GetLines().GetSize(); ++i)
      if (std::fabs(v->GetLines()[i].m_fStrike - strike) < 0.01f) return static_cast<int>(i);
    return -1;
  }
  // Waits until every request sent so far has reached the server: the requests go in
  // order on one connection, so a minute-bar request for an option nobody asked about
  // before (one more each call) is counted after them.
  bool RequestsDelivered() {
    std::vector<const peers::SimMerch*> options = m_pServer->Market().MerchsOf(2008);
    if (m_iBarrier >= static_cast<int>(options.size())) return false;
    const peers::SimMerch* m = options[static_cast<size_t>(m_iBarrier++)];
    CMmiReqMerchKLine req;
    req.m_iMarketId = 2008;
    req.m_StrMerchCode = qtstr::FromUtf8(m->code);
    req.m_eKLineType = EKTBMinute;
    req.m_eReqTimeType = ERTYCountBefore;
    CAbsCenterManager& center = m_pHarness->Center();
    req.m_TimeSpecify = center.GetServerTime();
    req.m_iCount = 1;
    const int before = m_pServer->RequestCount(152);
    center.RequestData(&req);
    center.CommitRequests();
    return calchubtest::CCalchubHarness::PumpUntil([&] { return m_pServer->RequestCount(152) > before; }, 30000);
  }
  int m_iBarrier = 0;
  // The count of quote requests once every one sent so far has arrived: until a
  // barrier adds none (-1 when it never settles).
  int SettledQuoteRequests() {
    if (!RequestsDelivered()) return -1;
    for (int settle = 0, before = m_pServer->RequestCount(207); settle < 5; ++settle) {
      if (!RequestsDelivered()) return -1;
      const int now = m_pServer->RequestCount(207);
      if (now == before) return now;
      before = now;
    }
    return -1;
  }
  bool QuotesArrived(CIoViewOptionsReport* v) {
    return calchubtest::CCalchubHarness::PumpUntil([&] {
      for (INT_PTR i = 0; i < v->GetLines().GetSize(); ++i)
        for (CMerch* m : {v->GetLines()[i].m_pMerchCall, v->GetLines()[i].m_pMerchPut})
          if (m && !m->m_pRealtimePrice) return false;
      return v->GetUnderlying() && v->GetUnderlying()->m_pRealtimePrice;
    }, 30000);
  }
};

TEST_F(OptionsReport, AMonthsChainHasOneLinePerStrikeWithItsFuturesAndUnderlying) {
  StartQuotes();
  BOOL ok = FALSE;
  CIoViewOptionsReport* v = Open(u"HSIH4", &ok);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(ok);
  const CArray<CIoViewOptionsReport::T_OptionLine>& lines = v->GetLines();
  ASSERT_EQ(lines.GetSize(), 9);
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
    EXPECT_NEAR(lines[i].m_fStrike, lines[0].m_fStrike + 200.f * i, 0.01f) << i;
    for (CMerch* m : {lines[i].m_pMerchCall, lines[i].m_pMerchPut})
      if (m) { EXPECT_EQ(GetMerchExpiryDate(*m), 20240328) << i; }
  }
  EXPECT_EQ(lines[8].m_pMerchCall, nullptr) << "the put-only strike";
  ASSERT_NE(lines[8].m_pMerchPut, nullptr);
  ASSERT_NE(v->GetFutures(), nullptr);
  EXPECT_EQ(v->GetFutures()->m_StrMerchCode, CString(u"HSIH"));
  ASSERT_NE(v->GetUnderlying(), nullptr);
  EXPECT_EQ(v->GetUnderlying()->m_iMarketId, 2006);
  EXPECT_EQ(v->GetUnderlying()->m_StrMerchCode, CString(u"HSI"));
  EXPECT_EQ(v->GetTitle(), v->GetFutures()->m_StrMerchName);
  EXPECT_EQ(v->GetChainGrid().GetRowCount(), 2 + 150);
  ASSERT_TRUE(QuotesArrived(v));
  ASSERT_TRUE(SavePicture("options_report_standard"));
}

// The paints a window of the view is sent at once (not those the queue brings when idle).
HWND g_aPainted[3] = {};
int g_iPaintsSent = 0;
LRESULT CALLBACK CountPaints(int code, WPARAM wParam, LPARAM lParam) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code >= 0 && m && m->message == WM_PAINT && std::find(std::begin(g_aPainted), std::end(g_aPainted), m->hwnd) != std::end(g_aPainted))
    ++g_iPaintsSent;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A burst of quotes (a busy market) draws nothing at once: what waits to be painted still
// waits, each quote's cells join it, and the paint the idle queue brings shows every shown
// option's newest last price as the market has it.
TEST_F(OptionsReport, ABurstOfQuotesIsDrawnWhenIdleWithTheNewestPrices) {
  StartQuotes();
  CIoViewOptionsReport* v = Open(u"HSIH4");
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(QuotesArrived(v));
  ASSERT_TRUE(v->IsWindowVisible());
  CGridCtrlNormalSys& grid = v->GetChainGrid();
  g_aPainted[0] = v->m_hWnd, g_aPainted[1] = grid.m_hWnd, g_aPainted[2] = v->GetUnderlyingGrid().m_hWnd;
  g_iPaintsSent = 0;
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountPaints, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  for (int i = 0; i < 40; ++i) {
    const CIoViewOptionsReport::T_OptionLine& l = v->GetLines()[i % v->GetLines().GetSize()];
    v->OnVDataRealtimePriceUpdate(i % 3 == 2 ? v->GetUnderlying() : i % 2 ? l.m_pMerchPut : l.m_pMerchCall);
  }
  EXPECT_EQ(g_iPaintsSent, 0) << "the view was drawn during 40 quotes";
  EXPECT_TRUE(::GetUpdateRect(grid.m_hWnd, nullptr, FALSE)) << "the chain was drawn before the queue was idle";
  // the market trades on: its quotes come through the data centre, the view takes them, then idles
  qtest::TextRecording recording;
  const std::string code = Code(*m_pServer, 0, true);
  TradeUntil(2008, code, m_pServer->Market().Ticks(SimIndex(2008, code)).size() + 5);
  auto newest = [&](CMerch* m) {
    const size_t i = m ? SimIndex(2008, qtstr::ToUtf8(m->m_StrMerchCode)) : SIZE_MAX;
    return i != SIZE_MAX && m->m_pRealtimePrice && m->m_pRealtimePrice->m_fPriceNew == m_pServer->Market().Quote(i).last;
  };
  auto shown = [&] {
    for (INT_PTR i = 0; i < v->GetLines().GetSize(); ++i)
      for (CMerch* m : {v->GetLines()[i].m_pMerchCall, v->GetLines()[i].m_pMerchPut})
        if (m && !newest(m)) return false;
    return !::GetUpdateRect(v->m_hWnd, nullptr, FALSE) && !::GetUpdateRect(grid.m_hWnd, nullptr, FALSE);
  };
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(shown, 30000)) << "the newest quotes never came or were never drawn";
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(g_iPaintsSent, 0) << "the view was drawn as its quotes came";
  // each shown line's last prices on the screen, read against the market's
  const qtest::ScreenText screen = qtest::ReadScreenText(grid.m_hWnd);
  const CCellRange vis = grid.GetVisibleNonFixedCellRange();
  ASSERT_TRUE(vis.IsValid());
  int read = 0;
  for (int row = vis.GetMinRow(); row <= vis.GetMaxRow(); ++row) {
    const int line = row - 2;
    if (line < 0 || line >= v->GetLines().GetSize()) continue;
    for (int c = vis.GetMinCol(); c <= vis.GetMaxCol(); ++c) {
      const int id = v->GetColumnId(c);
      CMerch* m = id == 4 ? v->GetLines()[line].m_pMerchCall : id == 21 ? v->GetLines()[line].m_pMerchPut : nullptr;
      CRect cell;
      if (!m || !grid.GetCellRect(row, c, &cell)) continue;
      const float last = m_pServer->Market().Quote(SimIndex(2008, qtstr::ToUtf8(m->m_StrMerchCode))).last;
      if (last == 0.f) continue;
      const qtest::ScreenText in = screen.Within(cell.left, cell.top, cell.right, cell.bottom);
      ASSERT_FALSE(in.Empty()) << qtstr::ToUtf8(m->m_StrMerchCode) << "\n" << screen.Dump();
      CString want;
      want.Format(u"%0.*f", m->m_iSaveDec, last);
      const std::string& text = in.Items()[0].text;
      const size_t from = std::min(text.find_first_not_of(' '), text.size());
      EXPECT_EQ(text.substr(from, size_t(want.GetLength())), qtstr::ToUtf8(want)) << qtstr::ToUtf8(m->m_StrMerchCode);
      ++read;
    }
  }
  EXPECT_GT(read, 4) << screen.Dump();
}

TEST_F(OptionsReport, CodesChooseTheirMonthYearAndNearestContract) {
  StartQuotes();
  struct Case {
    const char16_t* code;
    BOOL ok;
    int lines;
    const char16_t* futures;  // null: none
    const char16_t* title;    // null: the futures' or the underlying's name
  } cases[] = {
      {u"HSIZ4", TRUE, 8, u"HSIZ", nullptr},  // the year's digit also picks the futures of that year
      {u"HSIZ", TRUE, 8, u"HSIZ", nullptr},
      {u"HSIV", TRUE, 1, nullptr, nullptr},
      {u"HSZ", FALSE, 0, nullptr, u"无效的商品名"},
      {u"HS", FALSE, 0, nullptr, u"无效的商品名"},
      {u"QQQH", FALSE, 0, nullptr, u"没有找到商品"},
  };
  CIoViewOptionsReport* v = MakeView<CIoViewOptionsReport>(1300, 720);
  ASSERT_NE(v, nullptr);
  for (const Case& c : cases) {
    Pump();
    // the last case's quote requests are counted before this one's count is taken
    const int before = SettledQuoteRequests();
    ASSERT_GE(before, 0);
    v->SetPendingCodeText(c.code);
    EXPECT_EQ(v->LoadOptionChain(), c.ok) << qtstr::ToUtf8(c.code);
    EXPECT_EQ(v->GetLines().GetSize(), c.lines) << qtstr::ToUtf8(c.code);
    if (c.futures) {
      ASSERT_NE(v->GetFutures(), nullptr) << qtstr::ToUtf8(c.code);
      EXPECT_EQ(v->GetFutures()->m_StrMerchCode, CString(c.futures));
    } else {
      EXPECT_EQ(v->GetFutures(), nullptr) << qtstr::ToUtf8(c.code);
    }
    if (c.title) { EXPECT_EQ(v->GetTitle(), CString(c.title)) << qtstr::ToUtf8(c.code); }
    if (!c.ok) {
      Pump();
      ASSERT_TRUE(RequestsDelivered());
      EXPECT_EQ(m_pServer->RequestCount(207), before) << "no quotes asked for " << qtstr::ToUtf8(c.code);
    }
  }
  // two Octobers at one strike: the one not before this month's first day
  v->SetPendingCodeText(u"HSIV");
  ASSERT_TRUE(v->LoadOptionChain());
  ASSERT_EQ(v->GetLines().GetSize(), 1);
  ASSERT_NE(v->GetLines()[0].m_pMerchCall, nullptr);
  EXPECT_EQ(GetMerchExpiryDate(*v->GetLines()[0].m_pMerchCall), 20241030);
  ASSERT_NE(v->GetUnderlying(), nullptr) << "from the options' underlying code";
  EXPECT_EQ(v->GetTitle(), v->GetUnderlying()->m_StrMerchName);
}

TEST_F(OptionsReport, QuotesAreAskedAgainWhenTheChainScrollsNotAfterEachAnswer) {
  StartQuotes();
  CIoViewOptionsReport* v = Open(u"HSIH4", nullptr, 300);  // a few lines shown
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(QuotesArrived(v));
  qtclock::Advance(100);  // the bars' notices of the load
  Pump();
  const int settled = SettledQuoteRequests();
  ASSERT_GE(settled, 0);
  // each answer for the underlying lays the view out again and its bars notify:
  // that shows no other line, so nothing more is asked
  for (int round = 0; round < 5; ++round) {
    qtclock::Advance(100);
    Pump();
    ASSERT_TRUE(RequestsDelivered());
  }
  EXPECT_EQ(SettledQuoteRequests(), settled) << "the view keeps asking for quotes";
  for (int round = 0; round < 3; ++round) {
    v->OnVDataRealtimePriceUpdate(v->GetUnderlying());
    qtclock::Advance(100);
    Pump();
  }
  EXPECT_EQ(SettledQuoteRequests(), settled);
  // scrolled down, the lines now shown are asked for once the bar's timer runs
  CArray<int> shown;
  v->GetVisibleLines(shown);
  ASSERT_GT(shown.GetSize(), 0);
  v->GetChainGrid().SetScrollPos32(SB_VERT, 0, TRUE);
  v->GetChainGrid().SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
  CArray<int> after;
  v->GetVisibleLines(after);
  ASSERT_GT(after.GetSize(), 0);
  ASSERT_NE(after[0], shown[0]) << "the chain did not scroll";
  qtclock::Advance(100);
  EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return m_pServer->RequestCount(207) > settled; }, 30000));
}

TEST_F(OptionsReport, QuoteCellsShowEachSidesOwnDecimals) {
  StartQuotes([](peers::QuoteServer& s) {
    Quote(s, Code(s, 8, false), 0.35f, 12, 0.40f, 5, 0.35f, 0.30f);  // the put-only strike
    Quote(s, Code(s, 1, true), 5.5f, 12, 0.35f, 300, 0.40f, 0.35f);
    Quote(s, Code(s, 0, true), 1.10f, 0.05f, 1.20f, 10, 1.15f, 1.15f);
  });
  CIoViewOptionsReport* v = Open(u"HSIH4");
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(QuotesArrived(v));
  const int putOnly = 8, atm = 1, low = 0;
  CString strike;
  strike.Format(u" %.2f", v->GetLines()[putOnly].m_fStrike);
  struct Case {
    int line, id;
    const char16_t* text;
  } cases[] = {
      {putOnly, 19, u" (12)0.35"},  // the put's two decimals, though the line has no call
      {putOnly, 22, u" +0.05"},
      {putOnly, 17, strike.GetString()},
      {putOnly, 5, u""},  // no call on the line: its cells stay empty
      {putOnly, 14, u""},
      {atm, 3, u" +0.05"},
      {atm, 6, u" 0.35(300)"},
      {atm, 5, u" (12)5.50"},
      {low, 3, u" 0.00"},
      {low, 5, u""},  // a bid volume of 0.05 shows nothing
  };
  for (const Case& c : cases)
    EXPECT_EQ(v->FillOptionCell(c.line, c.id).m_StrText, CString(c.text)) << c.line << " " << c.id;
}

// In a narrower pane four-digit prices do not fit their columns: they lose decimals, never their
// leading digits, and each shown figure is its option's own.
TEST_F(OptionsReport, FiguresTooWideForTheirColumnLoseDecimalsNotDigits) {
  EXPECT_EQ(CIoViewOptionsReport::FewerDecimals(u" 2746.92/2745.40", 1), CString(u" 2746.9/2745.4"));
  EXPECT_EQ(CIoViewOptionsReport::FewerDecimals(u" 16.41 /1287.61", 2), CString(u" 16 /1288"));
  EXPECT_EQ(CIoViewOptionsReport::FewerDecimals(u"+1.5(300)", 3), CString(u"+2(300)"));
  StartQuotes();
  CIoViewOptionsReport* v = MakeView<CIoViewOptionsReport>(800, 720);
  ASSERT_NE(v, nullptr);
  v->SetPendingCodeText(u"HSIZ4");
  ASSERT_TRUE(v->LoadOptionChain());
  ASSERT_TRUE(QuotesArrived(v));
  qtest::TextRecording recording;
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const qtest::ScreenText shown = qtest::ReadScreenText(v->GetChainGrid().m_hWnd);
  // every previous close and open of the chain, and the highs and lows
  std::vector<double> figures;
  for (INT_PTR i = 0; i < v->GetLines().GetSize(); ++i)
    for (CMerch* m : {v->GetLines()[i].m_pMerchCall, v->GetLines()[i].m_pMerchPut})
      if (m && m->m_pRealtimePrice)
        for (float f : {m->m_pRealtimePrice->m_fPricePrevClose, m->m_pRealtimePrice->m_fPriceOpen,
                        m->m_pRealtimePrice->m_fPriceHigh, m->m_pRealtimePrice->m_fPriceLow})
          figures.push_back(f);
  int pairs = 0, wide = 0;
  for (const qtest::T_ScreenItem& item : shown.Items()) {
    const size_t slash = item.text.find('/');
    if (slash == std::string::npos || item.text.find_first_of("0123456789") == std::string::npos) continue;  // a header
    ++pairs;
    // whole inside its cell: the text in the grid's font no wider than the cell
    CRect cell;
    for (int c = 0; c < v->GetChainGrid().GetColumnCount(); ++c)
      if (v->GetChainGrid().GetCellRect(2, c, &cell) && item.CentreX() >= cell.left && item.CentreX() < cell.right) {
        CClientDC dc(&v->GetChainGrid());
        CFont* old = dc.SelectObject(v->GetChainGrid().GetDefaultCell(FALSE, FALSE)->GetFontObject());
        const int width = dc.GetTextExtent(qtstr::FromUtf8(item.text)).cx;
        dc.SelectObject(old);
        EXPECT_LE(width, cell.Width()) << "\"" << item.text << "\" is cut";
        break;
      }
    for (const std::string& part : {item.text.substr(0, slash), item.text.substr(slash + 1)}) {
      const double value = std::strtod(part.c_str(), nullptr);
      wide += value >= 1000;
      EXPECT_TRUE(std::any_of(figures.begin(), figures.end(), [&](double f) { return std::fabs(f - value) < 1.0; }))
          << "\"" << item.text << "\" is no option's figure";
    }
  }
  EXPECT_GT(pairs, 8) << shown.Dump();
  EXPECT_GT(wide, 0) << "four-digit figures are shown" << shown.Dump();
  ASSERT_TRUE(SavePicture("options_report_narrow"));
}

TEST_F(OptionsReport, HistoricalVolatilityComesFromTheUnderlyingsDayCloses) {
  StartQuotes([&](peers::QuoteServer& s) { AlternatingCloses(s, -1); });
  CIoViewOptionsReport* v = Open(u"HSIH4");
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(QuotesArrived(v));
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return v->CalcHistoryVolatility() > 0.f; }, 30000));
  EXPECT_NEAR(v->CalcHistoryVolatility(), 0.1587f, 0.0001f);
  v->SetMode(1);
  ASSERT_EQ(v->GetMode(), 1);
  EXPECT_EQ(v->FillOptionCell(0, 15).m_StrText, CString(u" 15.87"));
  EXPECT_EQ(v->FillOptionCell(0, 33).m_StrText, CString(u" 15.87"));
  ASSERT_TRUE(SavePicture("options_report_analysis"));
}

TEST_F(OptionsReport, AMissingDayCloseIsLeftOutOfTheVolatility) {
  StartQuotes([&](peers::QuoteServer& s) { AlternatingCloses(s, 30); });
  CIoViewOptionsReport* v = Open(u"HSIH4");
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(QuotesArrived(v));
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return v->CalcHistoryVolatility() > 0.f; }, 30000));
  const float sigma = v->CalcHistoryVolatility();
  EXPECT_TRUE(std::isfinite(sigma));
  EXPECT_NEAR(sigma, 0.1587f, 0.003f);
  v->SetMode(1);
  EXPECT_EQ(v->FillOptionCell(0, 15).m_StrText.Find(u"nan"), -1);
  EXPECT_EQ(v->FillOptionCell(0, 8).m_StrText.Find(u"nan"), -1);
}

TEST_F(OptionsReport, HighlightsFollowTheColumnsOfTheModeAndTheTotalsGiveTheRatios) {
  StartQuotes([](peers::QuoteServer& s) { s.Market().RunTo(peers::QuoteMarket::kToday + 36000); });
  CIoViewOptionsReport* v = Open(u"HSIH4");
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(QuotesArrived(v));
  v->ResetRows();
  const int ids[4] = {0, 25, 2, 23};
  auto check = [&](const char* mode) {
    for (int k = 0; k < 4; ++k) {
      const std::pair<int, int>& h = v->GetHighlights()[k];
      ASSERT_GE(h.first, 2) << mode << " " << k;
      EXPECT_EQ(v->GetColumnId(h.second), ids[k]) << mode << " " << k;
      EXPECT_EQ(v->GetDisplayCell(h.first, h.second).m_clrText, RGB(255, 0, 0)) << mode << " " << k;
      EXPECT_EQ(v->GetDisplayCell(h.first, h.second).m_iWeight, 800);
    }
  };
  EXPECT_EQ(v->GetDisplayCell(0, 0).m_StrText, CString(u"认购期权"));
  EXPECT_EQ(v->GetDisplayCell(0, 9).m_StrText, CString(u"认估期权"));
  check("standard");
  EXPECT_EQ(v->GetHighlights()[1].second, 16);
  v->SetMode(1);
  check("analysis");
  EXPECT_EQ(v->GetDisplayCell(0, 18).m_StrText, CString(u"认估期权"));
  EXPECT_EQ(v->GetHighlights()[1].second, 25);

  double calls = 0, puts = 0;
  for (INT_PTR i = 0; i < v->GetLines().GetSize(); ++i) {
    if (CMerch* c = v->GetLines()[i].m_pMerchCall) calls += c->m_pRealtimePrice->m_fVolumeTotal;
    if (CMerch* p = v->GetLines()[i].m_pMerchPut) puts += p->m_pRealtimePrice->m_fVolumeTotal;
  }
  ASSERT_GT(calls, 0);
  ASSERT_GT(puts, 0);
  CString left, right, r1, r2;
  v->GetTotalsTexts(left, right);
  r1.Format(u"%0.3f", static_cast<double>(static_cast<uint32_t>(calls)) / static_cast<uint32_t>(puts));
  r2.Format(u"%0.3f", static_cast<double>(static_cast<uint32_t>(puts)) / static_cast<uint32_t>(calls));
  EXPECT_EQ(left.Left(6), CString(u"认购总数: "));
  EXPECT_NE(left.Find(u"    认购/认沽比率 " + r1), -1) << qtstr::ToUtf8(left);
  EXPECT_NE(right.Find(u"    认沽/认购比率 " + r2), -1) << qtstr::ToUtf8(right);
}

TEST_F(OptionsReport, TheTotalsLineNeedsMoreThanSeventySixPixelsBelowTheUnderlyingGrid) {
  StartQuotes();
  CIoViewOptionsReport* v = Open(u"HSIH4");
  ASSERT_NE(v, nullptr);
  const int top = v->GetChainRect().top;
  ASSERT_GT(top, 0);
  struct Case {
    int below;
    bool totals;
  } cases[] = {{76, false}, {77, true}, {300, true}};
  for (const Case& c : cases) {
    m_pHost->MoveWindow(0, 0, 1300, top + c.below);
    Pump();
    ASSERT_EQ(v->GetChainRect().top, top);
    EXPECT_EQ(!v->GetTotalsRect().IsRectEmpty(), c.totals) << c.below;
    if (c.totals) { EXPECT_EQ(v->GetTotalsRect().Height(), 26); }
  }
}

TEST_F(OptionsReport, ThePageElementIsWrittenAsTheViewSavesItAndReadBack) {
  StartQuotes();
  CIoViewOptionsReport* v = Open(u"HSIH4");
  ASSERT_NE(v, nullptr);
  CString widths;
  for (int c = 0; c < v->GetChainGrid().GetColumnCount(); ++c) widths.AppendFormat(u"%d,", v->GetChainGrid().GetColumnWidth(c));
  EXPECT_EQ(widths, CString(u"75,101,50,50,100,100,100,100,70,100,100,100,100,50,50,101,76,"));
  EXPECT_EQ(v->ToXml(), CString(u"<IoView IoViewType=\"IoViewOptionsReport\" BindViewID=\"\" MerchCode=\"\" MakretId=\"-1\" "
                                u"lastInput=\"HSIH4\" widths = \"" + widths + u"\" >\n</IoView>\n"));

  // a code that reaches the element is escaped, and reads back whole
  v->SetPendingCodeText(u"H\"<V");
  v->LoadOptionChain();
  const CString xml = v->ToXml();
  EXPECT_NE(xml.Find(u"lastInput=\"H&quot;&lt;V\""), -1) << qtstr::ToUtf8(xml);
  TiXmlDocument doc;
  doc.Parse(qtstr::ToUtf8(xml).c_str());
  ASSERT_NE(doc.RootElement(), nullptr);
  ASSERT_NE(doc.RootElement()->Attribute("lastInput"), nullptr);
  EXPECT_EQ(std::string(doc.RootElement()->Attribute("lastInput")), "H\"<V");

  // after a failed load no code is saved
  v->SetPendingCodeText(u"HSZ");
  v->LoadOptionChain();
  EXPECT_EQ(v->ToXml().Find(u"lastInput"), -1);

  // another view type is refused; saved widths apply to the columns that have one
  CIoViewOptionsReport* w = MakeView<CIoViewOptionsReport>(1300, 720);
  ASSERT_NE(w, nullptr);
  TiXmlDocument other;
  other.Parse("<IoView IoViewType=\"IoViewReport\"/>");
  EXPECT_FALSE(w->FromXml(other.RootElement()));
  TiXmlDocument page;
  page.Parse("<IoView IoViewType=\"IoViewOptionsReport\" widths = \"60,60,\" ></IoView>");
  ASSERT_TRUE(w->FromXml(page.RootElement()));
  EXPECT_EQ(w->GetChainGrid().GetColumnWidth(0), 60);
  EXPECT_EQ(w->GetChainGrid().GetColumnWidth(1), 60);
  EXPECT_EQ(w->GetChainGrid().GetColumnWidth(2), 50);
  // without "lastInput" the view loads HSI with the server's month (March 2024)
  w->SendMessage(CIoViewOptionsReport::kStartMessage, 0, 0);
  EXPECT_EQ(w->GetCodeText(), CString(u"HSIH"));
  EXPECT_EQ(w->GetLines().GetSize(), 9);
  EXPECT_EQ(w->GetUnderlyingText(0, 7), CString(u"总成交量/额"));
}

}  // namespace

namespace {

auth::T_SubscriptionSet Refused(const char16_t* code) {
  auth::T_SubscriptionSet set;
  set.fun.push_back({2, code, u"期权分析", u"2099-01-01"});
  return set;
}

TEST_F(OptionsReport, AWithdrawnAnalysisRightEndsTheAnalysisAtTheNextUse) {
  StartQuotes();
  CIoViewOptionsReport* v = Open(u"HSIH4");
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(QuotesArrived(v));
  v->SetMode(1);
  ASSERT_EQ(v->GetMode(), 1);
  EXPECT_FALSE(v->FillOptionCell(0, 14).m_StrText.IsEmpty());
  // the rights refresh takes the analysis away: no value is computed, and the view goes back to the standard mode
  CPluginFuncRight& rights = CPluginFuncRight::Instance();
  auth::CRightsTable& table = auth::CRightsTable::Instance();
  rights.SetRightsTable(&table);
  table.ReplaceSubscriptions(Refused(u"XGQQ_FX"));
  EXPECT_TRUE(v->FillOptionCell(0, 14).m_StrText.IsEmpty());
  v->OnVDataForceUpdate();
  EXPECT_EQ(v->GetMode(), 0);
  EXPECT_FALSE(v->GetModeBox().IsWindowEnabled());
  v->SetMode(1);
  EXPECT_EQ(v->GetMode(), 0);
  EXPECT_EQ(v->GetColumnCount(), 17);
  table.ClearSubscriptions();
  rights.SetRightsTable(nullptr);
  rights.Clear();
}

TEST_F(OptionsReport, NothingIsPolledWhileTheViewIsHidden) {
  StartQuotes();
  CIoViewOptionsReport* v = Open(u"HSIH4");
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(QuotesArrived(v));
  Pump();
  v->ShowWindow(SW_HIDE);
  int before = m_pServer->RequestCount(152);
  v->SendMessage(WM_TIMER, CIoViewOptionsReport::kKLineTimer, 0);
  Pump();
  EXPECT_EQ(m_pServer->RequestCount(152), before) << "a hidden view asks for no day bars";
  v->ShowWindow(SW_SHOW);
  before = m_pServer->RequestCount(152);
  v->SendMessage(WM_TIMER, CIoViewOptionsReport::kKLineTimer, 0);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return m_pServer->RequestCount(152) > before; }, 30000));
}

}  // namespace
