// The time-and-sales view against the real data centre logged in to the
// loopback quote server: the list of the last ticks, the page form and its
// paging requests, the futures columns and natures, the refresh policy, the
// history day and the saved element.
#include <tinyxml.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "CalchubHarness.h"
#include "FloatFormat.h"
#include "GoldenImage.h"
#include "IoViewTimeSale.h"
#include "Merch.h"
#include "MerchTimeSales.h"
#include "ScreenTextWindow.h"
#include "TextCoding.h"
#include "TicksTestSupport.h"

using namespace tickstest;

namespace {

// Upper limit, in milliseconds, on one wait, both for the pumps of the tests and for the responder
// that holds back the push registration. The pumps end as soon as their condition holds, so the
// figure only costs time when something fails.
constexpr uint32_t kWaitMs = 30000;

// The wire form of a tick request: mode (0 range, 2 count before) and its two words.
struct TickAsk {
  // 0xFF stays when LastTickAsk finds no usable request. It is neither of the two real modes, so a
  // check for 0 or 2 then fails instead of passing on a default.
  uint8_t mode = 0xFF;
  uint32_t first = 0, second = 0;
};
// Decodes the newest request of command 151. The mode byte lies at offset 19 and the two words
// follow at 20 and 24, so a body needs at least 24 + 4 = 28 bytes; a shorter one, or no request at
// all, gives the default TickAsk.
TickAsk LastTickAsk(peers::QuoteServer& s) {
  const std::vector<peers::QuoteRequest> all = s.RequestsOf(151);
  TickAsk a;
  if (all.empty() || all.back().body.size() < 28) return a;
  const std::string& b = all.back().body;
  // Joins four bytes, lowest first: 32 00 00 00 (hex) reads as 50. The step through uint8_t
  // matters where char is signed, since a byte of 0x80 or more would otherwise be sign-extended
  // and fill the higher bytes with ones.
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24);
  };
  a.mode = static_cast<uint8_t>(b[19]);
  a.first = u32(20);
  a.second = u32(24);
  return a;
}

// The time of day of a seconds count, with no time zone shift. 1709545800 leaves 35400 after the
// modulo, which is 9 hours and 50 minutes: 09:50:00.
CString Hms(uint32_t t) {
  CString s;
  const uint32_t d = t % 86400;
  s.Format(u"%02d:%02d:%02d", d / 3600, d / 60 % 60, d % 60);
  return s;
}

class TimeSale : public TicksTest {
 protected:
  // A view showing a merch whose day holds at least `ticks` trades, once all of them arrived.
  CIoViewTimeSale* Show(int w, int h, int iMarket, const std::string& code, size_t ticks) {
    // The trades are made before the view exists, so its first request already finds them on the
    // server. Any step that fails returns nullptr, which is why callers assert on the result
    // before using it.
    TradeUntil(iMarket, code, ticks);
    auto* v = MakeView<CIoViewTimeSale>(w, h);
    if (!v) return nullptr;
    CMerch* m = Merch(iMarket, code);
    if (!m) return nullptr;
    v->OnVDataMerchChanged(iMarket, m->m_StrMerchCode, m);
    v->RequestViewData();
    // (the newest ticks the view asked for)
    if (!calchubtest::CCalchubHarness::PumpUntil(
            [&] { return static_cast<size_t>(v->GetTicks().GetSize()) >= TicksAnswered(); }, kWaitMs))
      return nullptr;
    Pump();
    return v;
  }
};

TEST_F(TimeSale, TheListShowsTheLastFiftyTicksNewestAtTheBottom) {
  StartQuotes();
  // 70 trades exceed the 50 the list holds, so its first row is not the first tick of the day and
  // the cut can be checked.
  CIoViewTimeSale* v = Show(320, 640, 1, "600000", 70);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->IsMultiColumn(), 0);
  const std::vector<peers::SimTick> ticks = m_pServer->Market().Ticks(SimIndex(1, "600000"));
  const size_t n = ticks.size();
  CGridCtrl& g = v->GetListGrid();
  // Waits for the grid separately: the ticks can be in the view's array before the grid has been
  // refilled from them.
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return g.GetRowCount() == 50; }, kWaitMs));
  EXPECT_EQ(g.GetColumnCount(), 3);
  // the rows a user sees, bottom up: the newest ticks, each its time, its price
  // marked against the tick before (↑ higher, ↓ lower) and its volume
  qtest::TextRecording recording;
  ASSERT_TRUE(SavePicture("ticks_time_sale_list"));
  const qtest::ScreenText shown = qtest::ReadScreenText(v->m_hWnd);
  const auto lines = shown.Lines();
  ASSERT_GE(lines.size(), 10u) << shown.Dump();
  // Fewer lines on screen than the 50 rows of the grid means the top rows are scrolled out, so row
  // 0 has to be read from the grid further down, not from the picture.
  ASSERT_LT(lines.size(), 50u);
  for (size_t k = 0; k < lines.size(); ++k) {
    const auto& line = lines[lines.size() - 1 - k];
    const peers::SimTick& t = ticks[n - 1 - k];
    // Never runs below index 0: k is at most 48 and n at least 70, so the smallest index is 20.
    const float before = ticks[n - 2 - k].price;
    SCOPED_TRACE(qtest::ScreenText::Joined(line));
    ASSERT_EQ(line.size(), 3u);
    EXPECT_EQ(line[0]->text, _UnicodeToUtf8(Hms(t.time).GetString()));
    const std::string mark = t.price > before ? "↑" : t.price < before ? "↓" : "";
    const std::string& price = line[1]->text;
    // Guards the subtraction on the next line, which is unsigned and would wrap if the text were
    // shorter than the mark. Sizes count UTF-8 bytes, so an arrow takes 3; without a mark both
    // sides compare as empty strings.
    ASSERT_GE(price.size(), mark.size());
    EXPECT_EQ(price.substr(price.size() - mark.size()), mark);
    EXPECT_TRUE(qtest::FigureAgrees(price.substr(0, price.size() - mark.size()), t.price)) << t.price;
    EXPECT_TRUE(qtest::FigureAgrees(line[2]->text, t.volume)) << t.volume;
  }
  // the first row, scrolled out: the 50th tick before the end; the list holds only the 50 ticks it asked for,
  // so it compares with the day's reference
  EXPECT_EQ(CString(g.GetItemText(0, 0)), Hms(ticks[n - 50].time));
  // The tick before row 0 is not in the list, so its sign comes from the difference to the
  // previous close. With 70 ticks this is ticks[20].
  const float d = ticks[n - 50].price - m_pServer->Market().Quote(SimIndex(1, "600000")).prevClose;
  const CString price = g.GetItemText(0, 1);
  ASSERT_FALSE(price.IsEmpty());
  EXPECT_EQ(price[0], d > 0 ? u'+' : d < 0 ? u'-' : u' ');
  // the list asked for 50 ticks before the day's end
  const TickAsk ask = LastTickAsk(*m_pServer);
  EXPECT_EQ(ask.mode, 2);
  EXPECT_EQ(ask.second, 50u);
  EXPECT_TRUE(qtest::MatchesGolden(PictureDir() / "ticks_time_sale_list.png", "term_ticks/time-sale-list", {16, 400}));
}

TEST_F(TimeSale, APageOfFewTicksFillsForwardAndHomeEndAndLeftAskTheServer) {
  StartQuotes();
  CIoViewTimeSale* v = Show(1200, 420, 1, "600001", 12);
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->IsMultiColumn(), 1);
  ASSERT_GT(v->GetGroupCount(), 1);
  // One row of the page grid carries the column titles, so it does not count: 21 rows in 4 groups
  // would hold 20 * 4 = 80 ticks.
  EXPECT_EQ(v->GetPageCapacity(), (v->GetRowCount() - 1) * v->GetGroupCount());
  const int n = static_cast<int>(v->GetTicks().GetSize());
  ASSERT_LT(n, v->GetPageCapacity());
  EXPECT_EQ(v->GetFirstShown(), 0);
  EXPECT_EQ(v->GetLastShown(), n - 1);
  EXPECT_EQ(v->IsFollowNewest(), 1);
  // forward from the top left: the first tick in row 1 of group 0
  const std::vector<peers::SimTick> ticks = m_pServer->Market().Ticks(SimIndex(1, "600001"));
  EXPECT_EQ(CString(v->GetPageGrid().GetItemText(1, 0)), Hms(ticks[0].time));
  EXPECT_EQ(CString(v->GetPageGrid().GetItemText(0, 0)), CString(u"(时间)"));

  // more ticks than three pages
  const int p = v->GetPageCapacity();
  // Three pages and five ticks leave older pages to go back to, and also make a jump of three
  // pages from the start run past the last full page.
  TradeUntil(1, "600001", static_cast<size_t>(3 * p + 5));
  const size_t all = m_pServer->Market().Ticks(SimIndex(1, "600001")).size();
  // Both conditions are needed: the ticks may all be loaded while a refill is still pending, and
  // the shown range checked below belongs to a refilled page.
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] { return static_cast<size_t>(v->GetTicks().GetSize()) >= all && !v->IsRefreshPending(); }, kWaitMs))
      << v->GetTicks().GetSize() << " of " << all << " pending " << v->IsRefreshPending() << " p " << p;
  v->PageTo(CIoViewTimeSale::kPageNewest);
  EXPECT_EQ(v->GetLastShown(), static_cast<int>(all) - 1);
  EXPECT_EQ(v->GetLastShown() - v->GetFirstShown() + 1, p);
  EXPECT_EQ(v->IsFollowNewest(), 1);
  ASSERT_TRUE(SavePicture("ticks_time_sale_pages"));

  // Home: the whole day from its start, the first page
  const int asked = m_pServer->RequestCount(151);
  ASSERT_TRUE(v->TestKeyDown(VK_HOME, 1, 0x47));
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return m_pServer->RequestCount(151) > asked; }, kWaitMs));
  EXPECT_EQ(LastTickAsk(*m_pServer).mode, 0);
  EXPECT_EQ(v->GetFirstShown(), 0);
  EXPECT_EQ(v->GetLastShown(), p - 1);
  EXPECT_EQ(v->IsFollowNewest(), 0);
  // left from the first page asks for the loaded ticks and one page more before the day's end
  const int before = m_pServer->RequestCount(151);
  v->PageTo(-3);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return m_pServer->RequestCount(151) > before; }, kWaitMs));
  const TickAsk left = LastTickAsk(*m_pServer);
  EXPECT_EQ(left.mode, 2);
  // The count covers what is loaded plus one page: with 245 ticks and a page of 80 it is 325. The
  // shown range stays at the first tick, as there is nothing to its left.
  EXPECT_EQ(left.second, static_cast<uint32_t>(v->GetTicks().GetSize() + p));
  EXPECT_EQ(v->GetFirstShown(), 0);
  // right moves three pages on; End comes back to the newest
  v->PageTo(3);
  // The first tick shown is capped so that the last page stays full. With a page of 80 and 245
  // ticks, three pages on would be 240, but the cap is 245 - 80 = 165.
  EXPECT_EQ(v->GetFirstShown(), std::min(3 * p, static_cast<int>(all) - p));
  ASSERT_TRUE(v->TestKeyDown(VK_END, 1, 0x4F));
  EXPECT_EQ(v->GetLastShown(), static_cast<int>(all) - 1);
  EXPECT_EQ(v->IsFollowNewest(), 1);
  // the wheel towards the user does nothing on the newest page
  const int first = v->GetFirstShown();
  // The wheel distance travels in the high word as a signed 16-bit value. The cast to WORD turns
  // -120 into 0xFF88 and keeps the sign from spilling beyond that word.
  v->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_EQ(v->GetFirstShown(), first);
}

// The server holds the tick push registration until released: the merch trades meanwhile, unpushed.
struct T_HeldRegistration {
  // Guards iHeld and bReleased, which the responder and the test both use. Each access takes it,
  // the predicate of the wait included.
  std::mutex lock;
  std::condition_variable changed;
  int iHeld = 0;
  bool bReleased = false;
  int Held() {
    std::lock_guard<std::mutex> g(lock);
    return iHeld;
  }
  // The flag is set before the notification and stays set, so a registration that arrives after
  // the release does not wait at all. Calling this twice is harmless.
  void Release() {
    std::lock_guard<std::mutex> g(lock);
    bReleased = true;
    changed.notify_all();
  }
};

TEST_F(TimeSale, TicksTradedWhileThePushRegistrationTravelsAllReachTheView) {
  StartQuotes();
  TradeUntil(1, "600007", 12);
  auto held = std::make_shared<T_HeldRegistration>();
  // The lambda holds its own shared_ptr, so the state lives as long as the responder does, even
  // after the test body has returned.
  m_pServer->SetResponder([held](const peers::QuoteRequest& r, std::vector<std::string>&) {
    if (r.command != 204) return false;
    std::unique_lock<std::mutex> g(held->lock);
    // Counted before the wait, because this is how the test learns that the registration is being
    // held. The wait gives up the lock meanwhile, so Held() and Release() can get in.
    ++held->iHeld;
    // The predicate covers spurious wake-ups and a release that came first. The result is ignored:
    // after a timeout the registration simply goes on.
    held->changed.wait_for(g, std::chrono::milliseconds(kWaitMs), [&] { return held->bReleased; });
    return false;  // then registered as usual
  });
  // Releases on every way out of the test, a failed ASSERT included, so the responder is not left
  // waiting for its timeout. Declared after `held`, it is destroyed first and its reference stays
  // valid.
  struct T_Releaser {
    T_HeldRegistration& h;
    ~T_Releaser() { h.Release(); }
  } releaser{*held};
  auto* v = MakeView<CIoViewTimeSale>(320, 640);
  ASSERT_NE(v, nullptr);
  CMerch* m = Merch(1, "600007");
  ASSERT_NE(m, nullptr);
  v->OnVDataMerchChanged(1, m->m_StrMerchCode, m);
  v->RequestViewData();
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return held->Held() > 0; }, kWaitMs));
  const size_t i = SimIndex(1, "600007");
  // Must come after the registration is known to be held: these three trades then happen while the
  // view is not yet registered for pushes, which is the gap under test.
  TradeUntil(1, "600007", m_pServer->Market().Ticks(i).size() + 3);
  held->Release();
  // one more trade once registered: pushed
  TradeUntil(1, "600007", m_pServer->Market().Ticks(i).size() + 1);
  const std::vector<peers::SimTick> ticks = m_pServer->Market().Ticks(i);
  // A reference to the view's live array, not a copy: its size changes while the pump below runs.
  const CArray<CTick>& shown = v->GetTicks();
  // (the answer and the last push may come in either order)
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        // The size test comes first and short-circuits, so the last element is read only when the
        // array holds at least as many ticks as the market, here 16 or more.
        return static_cast<size_t>(shown.GetSize()) >= ticks.size() && !v->IsRefreshPending() &&
               shown[shown.GetSize() - 1].m_TimeCurrent.m_time.GetTime() == static_cast<int64_t>(ticks.back().time);
      },
      kWaitMs))
      << shown.GetSize() << " of " << ticks.size();
  // The wait accepts more ticks than traded; this exact count does not. A tick taken both from the
  // answer and from a push would show up here as a surplus.
  ASSERT_EQ(static_cast<size_t>(shown.GetSize()), ticks.size());
  for (size_t k = 0; k < ticks.size(); ++k)
    EXPECT_EQ(shown[static_cast<INT_PTR>(k)].m_TimeCurrent.m_time.GetTime(), static_cast<int64_t>(ticks[k].time)) << k;
  EXPECT_EQ(CString(v->GetListGrid().GetItemText(v->GetListGrid().GetRowCount() - 1, 0)), Hms(ticks.back().time));
}

TEST_F(TimeSale, AViewNarrowerThanHalfTheMainWindowStaysAList) {
  StartQuotes();
  CViewHost big;
  ASSERT_TRUE(big.Make(2400, 300));
  // Set before Show, so the view already finds this main window when it is laid out. Half of 2400
  // is 1200, and the view is 1000 wide: several groups would fit, yet it has to stay a list.
  m_pApp->m_pMainWnd = &big;
  CIoViewTimeSale* v = Show(1000, 400, 1, "600002", 5);
  ASSERT_NE(v, nullptr);
  EXPECT_GT(v->GetGroupCount(), 1);
  EXPECT_EQ(v->IsMultiColumn(), 0);
  m_pApp->m_pMainWnd = nullptr;
}

TEST_F(TimeSale, FuturesShowFiveColumnsWithHoldingChangeAndNature) {
  StartQuotes();
  CIoViewTimeSale* v = Show(520, 640, 4001, "CU2403", 20);  // a commodity future (report type 0)
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetMode(), 1);
  CGridCtrl& g = v->GetListGrid();
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return g.GetRowCount() >= 20; }, kWaitMs))
      << v->GetTicks().GetSize() << " ticks, " << g.GetRowCount() << " rows";
  EXPECT_EQ(g.GetColumnCount(), 5);
  const CArray<CTick>& t = v->GetTicks();
  const int n = static_cast<int>(t.GetSize());
  const int rows = g.GetRowCount();
  for (int r = 0; r < rows; ++r) {
    // The grid holds the last `rows` ticks, so both ends line up. With 60 ticks and 50 rows, row 0
    // is tick 10 and row 49 is tick 59.
    const int i = n - rows + r;
    T_TimeSaleRow row;
    row = t[i];
    // Has to be set between the assignment and BuildNatureText, which derives the text from it.
    // The first tick has no predecessor and is measured against the holding of the previous day.
    row.m_fPrevHold = i > 0 ? t[i - 1].m_fHold : v->GetTradingDayInfo().GetPrevHold();
    row.BuildNatureText();
    EXPECT_EQ(CString(g.GetItemText(r, 4)), row.m_StrNature + u" ") << r;
    EXPECT_EQ(CString(g.GetItemText(r, 3)), Float2String(t[i].m_fHold - row.m_fPrevHold, 0, 0, 0, 0)) << r;
  }
  ASSERT_TRUE(SavePicture("ticks_time_sale_futures"));
  EXPECT_TRUE(
      qtest::MatchesGolden(PictureDir() / "ticks_time_sale_futures.png", "term_ticks/time-sale-futures", {16, 400}));
}

TEST(TimeSaleRow, TheNatureOfAFuturesTradeFollowsTheHoldingChange) {
  struct Case {
    float hold, prevHold, volume;
    int direction;
    const char16_t* nature;
  };
  // What decides is the holding change against the volume. No change gives 多换 or 空换 by direction.
  // A change equal to the volume gives 双开 or 双平, whatever the direction: 105 - 100 = 5. A smaller
  // one, such as 102 - 100 = 2, needs direction 1 or 2, else the text is "-". A rise of 10 on a
  // volume of 5 gives "-". With volume 0, a fall is still named by direction, but a rise is not.
  const Case cases[] = {
      {100, 100, 5, 2, u"多换"}, {100, 100, 5, 1, u"空换"}, {100, 100, 5, 0, u"-"},    {105, 100, 5, 2, u"双开"},
      {105, 100, 5, 0, u"双开"}, {95, 100, 5, 1, u"双平"},  {102, 100, 5, 2, u"多开"}, {102, 100, 5, 1, u"空开"},
      {98, 100, 5, 2, u"空平"},  {98, 100, 5, 1, u"多平"},  {98, 100, 5, 0, u"-"},     {110, 100, 5, 2, u"-"},
      {95, 100, 0, 2, u"空平"},  {95, 100, 0, 1, u"多平"},  {105, 100, 0, 2, u"-"},
  };
  for (const Case& c : cases) {
    CTick t;
    t.m_fHold = c.hold;
    t.m_fVolume = c.volume;
    t.m_eTradeDirection = c.direction;
    T_TimeSaleRow row;
    row = t;
    // Assigning a tick does not work out the nature; it stays "-" until BuildNatureText runs with
    // the previous holding in place.
    EXPECT_EQ(row.m_StrNature, CString(u"-"));
    row.m_fPrevHold = c.prevHold;
    row.BuildNatureText();
    EXPECT_EQ(row.m_StrNature, CString(c.nature)) << c.hold << " " << c.direction;
  }
  const T_TimeSaleRow fresh;
  EXPECT_EQ(fresh.m_StrNature, CString(u"-"));
  EXPECT_EQ(fresh.m_fPrevHold, 0.f);
}

TEST(TimeSaleRow, TicksOfEqualTimeAreOrderedByTheirFieldsAndNeverEquivalent) {
  CTick a, b;
  a.m_TimeCurrent = b.m_TimeCurrent = CMsTime(CGmtTime(1709545800));
  a.m_fPriceNew = 10.f;
  b.m_fPriceNew = 10.f;
  a.m_fVolume = 100.f;
  b.m_fVolume = 200.f;
  // Time and price are equal, so the volume decides: 100 comes before 200. The reverse and the
  // self comparison must both be false, as sorting requires of a strict order.
  EXPECT_TRUE(TickOrderLess(a, b));
  EXPECT_FALSE(TickOrderLess(b, a));
  EXPECT_FALSE(TickOrderLess(a, a)) << "identical records are equivalent";
  // the padding words never decide
  CTick c = a;
  // Records that differ only in this field compare false both ways, so the order treats them as
  // the same tick.
  c.m_uiReserved2 = 7;
  EXPECT_FALSE(TickOrderLess(a, c));
  EXPECT_FALSE(TickOrderLess(c, a));
  // an earlier time first, whatever the fields
  CTick early = b;
  // One second earlier but with the larger volume, 200 against 100, so an order that looked at the
  // volume before the time would fail here.
  early.m_TimeCurrent = CMsTime(CGmtTime(1709545799));
  EXPECT_TRUE(TickOrderLess(early, a));
}

TEST_F(TimeSale, ABurstOfUpdatesGivesOneRefillAfterTheFirst) {
  StartQuotes();
  CIoViewTimeSale* v = Show(320, 640, 1, "600003", 10);
  ASSERT_NE(v, nullptr);
  CMerch* m = Merch(1, "600003");
  CGridCtrl& g = v->GetListGrid();
  const int rows = g.GetRowCount();
  ASSERT_GT(rows, 0);
  // two more ticks arrive right after the refill: the grid waits for the 300 ms timer
  CTick extra = m->m_pMerchTimeSales->m_Ticks[m->m_pMerchTimeSales->m_Ticks.GetSize() - 1];
  for (int k = 1; k <= 2; ++k) {
    extra.m_TimeCurrent.m_time = CGmtTime(extra.m_TimeCurrent.m_time.GetTime() + 1);
    m->m_pMerchTimeSales->m_Ticks.Add(extra);
    // The tick was put straight into the merch's array, so the view has to be told by hand, as no
    // server message announces it.
    v->OnVDataMerchTimeSalesUpdate(m, 1);
    EXPECT_EQ(v->IsRefreshPending(), 1);
    EXPECT_EQ(g.GetRowCount(), rows);
  }
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return v->IsRefreshPending() == 0; }, kWaitMs));
  // One refill takes in both ticks: 10 rows become 12. A list already at 50 rows stays at 50.
  EXPECT_EQ(g.GetRowCount(), std::min(50, rows + 2));
}

TEST_F(TimeSale, AMerchChangeToTheSameMerchDoesNothingAndTheElementRoundTrips) {
  StartQuotes();
  CIoViewTimeSale* v = Show(320, 400, 1, "600004", 3);
  ASSERT_NE(v, nullptr);
  const int asked = m_pServer->RequestCount(151);
  CMerch* m = Merch(1, "600004");
  // The first argument is 0 here, while Show passed 1. The merch is the same, so no new request
  // may follow even so.
  v->OnVDataMerchChanged(0, m->m_StrMerchCode, m);
  // Gives a request, if one were wrongly sent, time to reach the server before the count is
  // compared.
  Pump(20);
  EXPECT_EQ(m_pServer->RequestCount(151), asked);
  const std::string xml = qtstr::ToUtf8(v->ToXml());
  EXPECT_NE(xml.find("IoViewType=\"IoViewTimeSale\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("MerchCode=\"600004\""), std::string::npos) << xml;
  TiXmlDocument other;
  other.Parse("<IoView IoViewType=\"IoViewReport\" MerchCode=\"600005\" MakretId=\"1\"/>");
  // An element of another view type is refused, although its merch attributes are well formed.
  EXPECT_FALSE(v->FromXml(other.RootElement()));
  TiXmlDocument mine;
  mine.Parse("<IoView IoViewType=\"IoViewTimeSale\" MerchCode=\"600005\" MakretId=\"1\"/>");
  EXPECT_TRUE(v->FromXml(mine.RootElement()));
  EXPECT_EQ(v->GetIoViewMerch(), Merch(1, "600005"));
  // rfind with position 0 can match only at the very start, so a result of 0 means "begins with";
  // whatever follows the element is left open.
  EXPECT_EQ(qtstr::ToUtf8(v->GetDefaultXml())
                .rfind("<IoView IoViewType=\"IoViewTimeSale\" MerchCode=\"\" MakretId=\"-1\" />", 0),
            0u);
}

TEST_F(TimeSale, AHistoryDayKeepsTheViewOnThatDay) {
  StartQuotes();
  auto* v = MakeView<CIoViewTimeSale>(320, 400);
  ASSERT_NE(v, nullptr);
  CMerch* m = Merch(1, "600006");
  ASSERT_NE(m, nullptr);
  v->OnVDataMerchChanged(0, m->m_StrMerchCode, m);
  const std::vector<uint32_t> days = m_pServer->Market().RecentTradingDays();
  ASSERT_GE(days.size(), 2u);
  // The last entry is the latest trading day, so the one before it is the nearest day that counts
  // as history.
  v->SetHistoryDay(CGmtTime(days[days.size() - 2]));
  EXPECT_EQ(v->IsHistory(), 1);
  // Kept from before the request, so the check after it can tell whether the day has moved.
  const int64_t start = v->GetTradingDayInfo().m_MarketIOCTime.m_TimeInit.m_time.GetTime();
  EXPECT_LT(start, static_cast<int64_t>(days.back()));
  v->RequestViewData();
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return m_pServer->RequestCount(151) > 0; }, kWaitMs));
  // the request names the history day's end, and no roll-over moves it to today
  const TickAsk ask = LastTickAsk(*m_pServer);
  EXPECT_EQ(static_cast<int64_t>(ask.first), v->GetTradingDayInfo().m_MarketIOCTime.m_TimeEnd.m_time.GetTime());
  EXPECT_EQ(v->GetTradingDayInfo().m_MarketIOCTime.m_TimeInit.m_time.GetTime(), start);
  // Starts at 0, so the check below holds in both cases: a known width must be positive, and an
  // unknown one must leave no positive value behind.
  int width = 0;
  const bool known = v->GetGroupWidth(width);
  EXPECT_EQ(known, width > 0);
}

}  // namespace
