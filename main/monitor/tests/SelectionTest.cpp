// The selection centre, the bar selection and the phase sort over the real
// data centre logged in to the loopback quote server, with day bars the
// server sent kept in the offline store.
#include <thread>

#include "AbsDataManager.h"
#include "BarSelectStock.h"
#include "Clock.h"
#include "FormularContent.h"
#include "KLine.h"
#include "Market.h"
#include "Merch.h"
#include "MmiReqQuote.h"
#include "MonitorFrameTest.h"
#include "OfflineBars.h"
#include "PhaseSortCalc.h"
#include "SelectStockCenter.h"

namespace {

using calchubtest::CCalchubHarness;
using monitortest::MonitorFrameTest;

// Adds a window that stands in for the owner of the calculations. The selection centre reports to
// it by message, and the texts of finished runs collect in m_done, where tests wait for them.
class Selection : public MonitorFrameTest {
 protected:
  void SetUp() override {
    MonitorFrameTest::SetUp();
    ASSERT_TRUE(StartFrame());
    m_pCenter = m_pFrame->GetCenterManager();
    m_pWindow = std::make_unique<calchubtest::CRecordingWindow>();
    m_pWindow->SetForward([this](const calchubtest::T_Recorded& r) {
      if (r.uiMsg != CSelectStockCenter::kMsgSelect) return;
      // The message carries a CString on the heap that belongs to the receiver. Taking it into a
      // unique_ptr frees it for each message, also for those whose lParam is not 1; only the end
      // of a run is recorded.
      std::unique_ptr<CString> text(reinterpret_cast<CString*>(r.wParam));
      if (r.lParam == 1) m_done.push_back(*text);
    });
  }
  void TearDown() override {
    // The window goes first, because its handler points back into this fixture.
    m_pWindow.reset();
    MonitorFrameTest::TearDown();
  }
  // Day bars of a merch asked from the server until the offline store holds them.
  bool StoredBars(CMerch* m, CArray<CKLine>& bars) {
    CMmiReqMerchKLine req;
    req.m_iMarketId = m->m_iMarketId;
    req.m_StrMerchCode = m->m_StrMerchCode;
    req.m_eKLineType = EKTBDay;
    req.m_eReqTimeType = ERTYCountBefore;
    req.m_TimeSpecify = m_pCenter->GetServerTime();
    req.m_iCount = 30;
    m_pCenter->RequestData(&req);
    // Requests are queued by RequestData, and this call sends them off.
    m_pCenter->CommitRequests();
    CAbsDataManager* data = m_pCenter->GetDataManager();
    return CCalchubHarness::PumpUntil([&] {
      // The range from 0 to -1 reads all stored bars. A read can succeed while few are there, so
      // the count is checked too.
      return ReadOfflineBars(*data, m->m_iMarketId, m->m_StrMerchCode, EKTBDay, 0, -1, bars) && bars.GetSize() >= 10;
    });
  }
  // Takes the first merch of market 0 whose code starts with 6 among the first 400, and otherwise
  // simply the first merch. An empty tree makes at() throw.
  CMerch* Stock() {
    for (CMerch* m : Merchs(400))
      if (m->m_iMarketId == 0 && m->m_StrMerchCode.Left(1) == u"6") return m;
    return Merchs(1).at(0);
  }

  CAbsCenterManager* m_pCenter = nullptr;
  std::unique_ptr<calchubtest::CRecordingWindow> m_pWindow;
  std::vector<CString> m_done;
};

CFormularContent Formula(const char16_t* name, const char16_t* text) {
  CFormularContent f;
  f.m_StrName = name;
  f.m_StrFormular = text;
  f.m_eFormularType = EFTCdtChose;
  return f;
}

// On the first stored bar there is no bar before it, so the formula with REF has no value while
// C>0 holds. Joined by "and" the merch must drop out; joined by "or" it must be selected.
TEST_F(Selection, IndicatorSelectionCombinesFormulasByAndOrOr) {
  CMerch* m = Stock();
  CArray<CKLine> bars;
  ASSERT_TRUE(StoredBars(m, bars));
  CFormularContent none = Formula(u"a", u"REF(C,1)>0");  // no value on the first bar
  CFormularContent always = Formula(u"b", u"C>0");
  T_ChooseStockParam p;
  p.m_setMerchs.insert(m);
  // The map keeps pointers, so both formulas have to live until the runs are over.
  p.m_mapFormulas[u"a"] = &none;
  p.m_mapFormulas[u"b"] = &always;
  p.m_iPeriod = 1;
  p.m_bDateRange = 1;
  p.m_TimeStart = p.m_TimeEnd = bars[0].m_TimeCurrent;  // the first bar only
  struct Case {
    int bAnd;
    bool selected;
  };
  for (const Case& c : {Case{1, false}, Case{0, true}}) {
    p.m_bAnd = c.bAnd;
    CSelectStockCenter centre(m_pWindow->Handle(), m_pCenter);
    centre.SetChooseParam(p);
    ASSERT_EQ(centre.GetMode(), CSelectStockCenter::kModeIndicator);
    // Emptying the list first ties the one entry waited for to this run. The results are read only
    // after it has come.
    m_done.clear();
    centre.Start();
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return m_done.size() == 1; }));
    EXPECT_EQ(m_done[0], u"选股完成");
    std::set<CMerch*> out;
    centre.GetResults(out);
    EXPECT_EQ(out.count(m) == 1, c.selected) << "and " << c.bAnd;
  }
  // the last five bars: "C>0" holds
  p.m_bDateRange = 0;
  // With the first formula gone only C>0 is left, so the "or" still set from the last case makes
  // no difference.
  p.m_mapFormulas.erase(u"a");
  CSelectStockCenter centre(m_pWindow->Handle(), m_pCenter);
  centre.SetChooseParam(p);
  m_done.clear();
  centre.Start();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return m_done.size() == 1; }));
  std::set<CMerch*> out;
  centre.GetResults(out);
  EXPECT_EQ(out.count(m), 1u);
}

// A run that can't calculate anything must still report its end, or its owner would wait for ever.
// Two such runs are made, one without a base interval and one without items.
TEST_F(Selection, EveryRunPostsItsEndEvenWithoutABaseInterval) {
  CMerch* m = Stock();
  CFormularContent always = Formula(u"b", u"C>0");
  T_ChooseStockParam p;
  p.m_setMerchs.insert(m);
  p.m_mapFormulas[u"b"] = &always;
  p.m_iPeriod = 6;  // user minutes: no base interval without a number of minutes
  p.m_bDateRange = 0;
  CSelectStockCenter centre(m_pWindow->Handle(), m_pCenter);
  centre.SetChooseParam(p);
  centre.Start();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return m_done.size() == 1; }));
  std::set<CMerch*> out;
  centre.GetResults(out);
  EXPECT_TRUE(out.empty());
  // an invalid parameter is refused and the mode stays; no items select nothing but end
  T_ChooseStockParam bad = p;
  bad.m_iBarCount = 0;
  CSelectStockCenter other(m_pWindow->Handle(), m_pCenter);
  other.SetChooseParam(bad);
  // The mode shows the refusal: with a bar count of 0 the parameter isn't taken over and the
  // centre remains without a mode.
  EXPECT_EQ(other.GetMode(), CSelectStockCenter::kModeNone);
  T_CustomSelectParam custom;
  custom.m_setMerchs.insert(m);
  other.SetCustomParam(custom);
  other.Start();
  // The list isn't emptied between the two runs, so the second end makes it two.
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return m_done.size() == 2; }));
  other.GetResults(out);
  EXPECT_TRUE(out.empty());
}

// The store takes a quote on its writer's next pass, after the bars queued before it are
// written and synced: on a loaded machine that pass may take long.
constexpr uint32_t kStoreWait = 120000;

TEST_F(Selection, ValueItemsReadTheOfflineQuote) {
  CMerch* m = Stock();
  // Runs on each pass of the wait. As long as the merch has no live quote it asks the server
  // again, then it looks whether the store holds a quote with a price above 0.
  auto stored = [&] {
    CRealtimePrice q;
    if (!m->m_pRealtimePrice) {
      CMmiReqRealtimePrice req;
      req.m_iMarketId = m->m_iMarketId;
      req.m_StrMerchCode = m->m_StrMerchCode;
      m_pCenter->RequestData(&req);
      m_pCenter->CommitRequests();
    }
    return m_pCenter->GetDataManager()->ReadOfflineRealtimePrice(m->m_iMarketId, m->m_StrMerchCode, q) &&
           q.m_fPriceNew > 0;
  };
  // The failure text separates the causes: -1 means no quote reached the merch at all, while a
  // real price means that it came but was not stored.
  ASSERT_TRUE(CCalchubHarness::PumpUntil(stored, kStoreWait))
      << "quote " << (m->m_pRealtimePrice ? m->m_pRealtimePrice->m_fPriceNew : -1.f) << " partial "
      << (m->m_pRealtimePrice ? static_cast<int>(m->m_pRealtimePrice->m_uiPartial) : -1) << " price requests "
      << m_pQuotes->RequestCount(207);
  CRealtimePrice q;
  // The poll read into a variable of its own, so the stored quote is read once more for the
  // comparison values.
  m_pCenter->GetDataManager()->ReadOfflineRealtimePrice(m->m_iMarketId, m->m_StrMerchCode, q);
  struct Case {
    std::vector<T_CustomSelectItem> items;
    int bAnd;
    bool selected;
  };
  // Each item is a number, a direction and a limit. With a price of 10 the limit is 9: direction 1
  // holds since 10 is above 9, and direction -1 fails. The pair of both is therefore refused under
  // "and" and selected under "or".
  const float price = q.m_fPriceNew;
  const Case cases[] = {
      {{{6, 1, price - 1}}, 1, true},
      {{{6, -1, price - 1}}, 1, false},
      {{{6, 1, price - 1}, {6, -1, price - 1}}, 1, false},
      {{{6, 1, price - 1}, {6, -1, price - 1}}, 0, true},
      {{{9999, 1, 0}}, 0, false},  // an unknown item is never valid
  };
  for (const Case& c : cases) {
    T_CustomSelectParam p;
    p.m_setMerchs.insert(m);
    for (const T_CustomSelectItem& i : c.items) p.m_aItems.Add(i);
    p.m_bAnd = c.bAnd;
    CSelectStockCenter centre(m_pWindow->Handle(), m_pCenter);
    centre.SetCustomParam(p);
    m_done.clear();
    centre.Start();
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return m_done.size() == 1; }));
    std::set<CMerch*> out;
    centre.GetResults(out);
    EXPECT_EQ(out.count(m) == 1, c.selected);
  }
  T_CustomSelectItem text{6, 1, 10.f};
  // The last eight characters are a space, the five of 10.00, another space and the unit.
  EXPECT_EQ(text.GetText().Right(8), u" 10.00 元");
}

// ---- bar selection ----

class CBssLog : public ISelectStockNotify {
 public:
  void OnSelectStockResult() override { ++results; }
  void OnSelectStockStart() override { ++starts; }
  void OnSelectStockStop(const CString& s) override {
    std::lock_guard<std::mutex> g(lock);
    stops.push_back(s);
  }
  void OnSelectStockProgress(int p, int t, int f) override { processed = p; }
  std::atomic<int> results{0}, starts{0}, processed{0};
  std::mutex lock;
  std::vector<CString> stops;
};

// 101 merchs make one full batch and a second with a single merch. This is the smallest number
// that shows that the rest after a full batch is sent and counted too.
TEST_F(Selection, BarSelectionGoesInBatchesOfAHundred) {
  const std::vector<CMerch*> merchs = Merchs(101);
  ASSERT_EQ(merchs.size(), 101u);
  // The program's clock runs 20 times faster, so waits between the batches pass sooner. It is set
  // back once the result is there.
  qtclock::SetSpeed(20);
  // The listener is declared before the selection that points to it, so it is destroyed later.
  CBssLog log;
  CBarSelectStock bss(m_pCenter);
  bss.m_pNotify = &log;
  for (CMerch* m : merchs) bss.m_Request.m_aMerchs.Add(m);
  bss.m_Request.m_aCells.Add(T_BSSCell{28, 0, -1, 0.f, 0});  // latest > 0
  ASSERT_NE(bss.Start(), nullptr);
  EXPECT_EQ(log.starts, 1);
  // An early stop ends the wait as well; the checks below then report it without waiting out the
  // full limit.
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return log.results == 1 || !log.stops.empty(); }, 1200000));
  qtclock::SetSpeed(1);
  EXPECT_EQ(log.results, 1);
  EXPECT_EQ(bss.BatchesSent(), 2);
  EXPECT_EQ(log.processed, 101);
  EXPECT_GT(bss.m_aResults.GetSize(), 0);
  bss.Stop(true);
  // The stop text comes with Stop; the result alone is told through its own call.
  ASSERT_EQ(log.stops.size(), 1u);
  EXPECT_EQ(log.stops[0], u"选股完成!");
}

// The clock is moved by hand to both sides of the minute. 45 seconds plus the 1.5 pumped stay
// under 60 and the state must remain waiting; another 20 bring it to about 66 and it must time
// out.
TEST_F(Selection, BarSelectionTimesOutAfterAMinuteWithoutStatistics) {
  const std::vector<CMerch*> merchs = Merchs(3);
  CBssLog log;
  CBarSelectStock bss(m_pCenter);
  bss.m_pNotify = &log;
  for (CMerch* m : merchs) bss.m_Request.m_aMerchs.Add(m);
  bss.m_Request.m_aCells.Add(T_BSSCell{2, 0, -1, 0.f, 0});  // MA5: a statistics value nobody answers
  ASSERT_NE(bss.Start(), nullptr);
  // The clock may be moved only once the selection is waiting, or the time would pass before the
  // minute has begun.
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return bss.GetState() == CBarSelectStock::kWaiting; }));
  qtclock::Advance(45000);
  // The condition can't become true, so this just pumps for 1500 ms, and its result doesn't
  // matter.
  CCalchubHarness::PumpUntil([] { return false; }, 1500);  // a few worker steps, under the minute
  EXPECT_EQ(bss.GetState(), CBarSelectStock::kWaiting);
  {
    std::lock_guard<std::mutex> g(log.lock);
    EXPECT_TRUE(log.stops.empty());
  }
  qtclock::Advance(20000);
  // the worker sets the state, then tells the listener: wait for both
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] {
    std::lock_guard<std::mutex> g(log.lock);
    return bss.GetState() == CBarSelectStock::kTimedOut && !log.stops.empty();
  }));
  {
    std::lock_guard<std::mutex> g(log.lock);
    ASSERT_EQ(log.stops.size(), 1u);
    EXPECT_EQ(log.stops[0], u"接收数据超时!");
  }
  bss.Stop(true);
  // Stopping after the time-out must not replace the reason with a text for a finished or a
  // stopped selection.
  EXPECT_EQ(log.stops.back(), u"接收数据超时!");
  // a user's stop while waiting is a stop, not a finished selection
  CBarSelectStock again(m_pCenter);
  again.m_pNotify = &log;
  again.m_Request.m_aMerchs.Add(merchs[0]);
  again.m_Request.m_aCells.Add(T_BSSCell{2, 0, -1, 0.f, 0});
  again.Start();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return again.GetState() == CBarSelectStock::kWaiting; }));
  again.Stop(true);
  EXPECT_EQ(log.stops.back(), u"选股已停止!");
}

// Checks single values against a quote filled by hand. The quote is a local, so the merch gets its
// own pointer back before the test ends.
TEST_F(Selection, BarSelectionValues) {
  CMerch* m = Merchs(1).at(0);
  CBarSelectStock bss(m_pCenter);
  float v = 0;
  CRealtimePrice* saved = m->m_pRealtimePrice;
  CRealtimePrice q;
  m->m_pRealtimePrice = &q;
  q.m_astBuyLevels[0].m_fVolume = 30;  // limit up: no asks
  EXPECT_TRUE(bss.GetItemValue(38, m, false, v));
  // 30 bid against nothing asked gives (30 - 0) / (30 + 0), which is 100 %. With both sides at 0
  // the divisor is 0 and there is no value, whichever way the third argument is set.
  EXPECT_FLOAT_EQ(v, 100.f);
  q.m_astBuyLevels[0].m_fVolume = 0;
  EXPECT_FALSE(bss.GetItemValue(38, m, false, v));  // both sides empty
  EXPECT_FALSE(bss.GetItemValue(38, m, true, v));
  q.m_fPriceNew = 11;
  q.m_fPricePrevClose = 10;
  EXPECT_TRUE(bss.GetItemValue(35, m, false, v));
  // A price of 11 after a close of 10 is a rise of 1 / 10, given as 10 and not as 0.1.
  EXPECT_NEAR(v, 10.f, 1e-4);
  // An unknown item gives false rather than a value of 0, which a condition could take for a real
  // figure.
  EXPECT_FALSE(bss.GetItemValue(9999, m, false, v));
  m->m_pRealtimePrice = saved;
}

// ---- phase sort ----

class CJobWindow : public calchubtest::CRecordingWindow {};

// Even a job without merchs tells its owner that it began and ended: message base 1289, then 1291
// with lParam 1. An owner that waits for the end needs no special case for an empty block.
TEST_F(Selection, PhaseSortOfAnEmptyBlockEndsAtOnceWithoutAThread) {
  T_PhaseSortCalcParam job;
  job.m_hWndNotify = m_pWindow->Handle();
  job.m_uiMsgBase = 1289;
  job.m_pOfflineData = m_pCenter->GetDataManager();
  ASSERT_TRUE(StartPhaseSortThread(&job));
  EXPECT_EQ(job.m_hThread, nullptr);
  // The messages reach the window only when they are pumped.
  CCalchubHarness::PumpPending();
  const std::vector<UINT> ids = m_pWindow->Ids();
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0], 1289u);
  EXPECT_EQ(ids[1], 1291u);
  EXPECT_EQ(m_pWindow->Messages()[1].lParam, 1);
  // refused: no offline store, or an end before the start
  T_PhaseSortCalcParam none;
  EXPECT_FALSE(StartPhaseSortThread(&none));
  EXPECT_FALSE(StartPhaseSortThread(nullptr));
}

// Works out the figures from the stored bars with plain loops and compares them with the job's
// result. The range is the last eight bars, n - 8 to n - 1, so the close before it is that of bar
// n - 9.
TEST_F(Selection, PhaseSortNumbersFollowTheStoredBars) {
  CMerch* m = Stock();
  CArray<CKLine> bars;
  ASSERT_TRUE(StoredBars(m, bars));
  const INT_PTR n = bars.GetSize();
  T_PhaseSortCalcParam job;
  job.m_hWndNotify = m_pWindow->Handle();
  job.m_uiMsgBase = 1289;
  // With asking off, the job takes the request data put in here and sends the owner no question.
  job.m_bAskOwner = 0;
  job.m_pOfflineData = m_pCenter->GetDataManager();
  job.m_TimeStart = bars[n - 8].m_TimeCurrent;
  job.m_TimeEnd = bars[n - 1].m_TimeCurrent;
  job.m_aMerchs.Add(m);
  T_PhaseSortCalcRequestData data;
  data.m_pMerch = m;
  data.m_fCircAskCapital = 1000000.f;
  data.m_fIndexAmount = 1e9f;
  data.m_RealtimePrice.m_TimeCurrent = CMsTime(bars[n - 3].m_TimeCurrent);  // an older quote: not merged
  // This price would stand out as close and high if the quote, which is older than the last bar,
  // were merged into the range.
  data.m_RealtimePrice.m_fPriceNew = 999.f;
  job.m_aRequestData.Add(data);
  ASSERT_TRUE(StartPhaseSortThread(&job));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return m_pWindow->Count(1291) == 1; }));
  // The results are read only after the thread has been stopped; the end message alone doesn't
  // show that it is done with the job.
  StopPhaseSortThread(&job);
  EXPECT_EQ(job.m_iStatus.load(), 1);
  ASSERT_EQ(job.m_aResults.GetSize(), 1);
  const T_PhaseSortCalcReslt& r = job.m_aResults[0];
  float high = bars[n - 8].m_fPriceHigh, low = bars[n - 8].m_fPriceLow, volume = 0, amount = 0;
  for (INT_PTR k = n - 8; k < n; ++k) {
    high = std::max(high, bars[k].m_fPriceHigh);
    low = std::min(low, bars[k].m_fPriceLow);
    volume += bars[k].m_fVolume;
    amount += bars[k].m_fAmount;
  }
  EXPECT_FLOAT_EQ(r.m_fPreClose, bars[n - 9].m_fPriceClose);
  EXPECT_FLOAT_EQ(r.m_fClose, bars[n - 1].m_fPriceClose);
  EXPECT_FLOAT_EQ(r.m_fHigh, high);
  EXPECT_FLOAT_EQ(r.m_fLow, low);
  EXPECT_FLOAT_EQ(r.m_fVolume, volume);
  EXPECT_FLOAT_EQ(r.m_fAmount, amount);
  float recent = 0, base = 0;
  for (INT_PTR k = n - 5; k < n; ++k) recent += bars[k].m_fVolume;
  // The volume change compares the last five bars with the five that end at the first bar of the
  // range, n - 12 to n - 8. From 100 to 150 it would be 0.5, and a base of 1 or less gives 0.
  for (INT_PTR k = n - 12; k <= n - 8; ++k) base += bars[k].m_fVolume;
  EXPECT_FLOAT_EQ(r.m_fVolumeChange, base > 1.f ? (recent - base) / base : 0.f);
  // The merch's amount in the range is divided by the index amount of 1e9 given with the request
  // data.
  EXPECT_FLOAT_EQ(r.m_fMarketRate, amount / 1e9f);
  // the bars count shares: no lot between the volume and the capital
  EXPECT_FLOAT_EQ(r.m_fTradeRate, volume / 1000000.f);
}

// The next trading day before its open: its quote (the last close, no trade, no high or low) adds no
// bar, the range's figures stay the stored days'.
TEST_F(Selection, PhaseSortBeforeTheOpenKeepsTheStoredDays) {
  CMerch* m = Stock();
  CArray<CKLine> bars;
  ASSERT_TRUE(StoredBars(m, bars));
  const INT_PTR n = bars.GetSize();
  // One day and 9 hours 5 minutes after the time of the last bar. As this is also the end of the
  // range, the quote isn't left out for lying beyond it.
  const CGmtTime nextDay(bars[n - 1].m_TimeCurrent.GetTime() + 86400 + 9 * 3600 + 5 * 60);
  T_PhaseSortCalcParam job;
  job.m_hWndNotify = m_pWindow->Handle();
  job.m_uiMsgBase = 1289;
  job.m_bAskOwner = 0;
  job.m_pOfflineData = m_pCenter->GetDataManager();
  job.m_TimeStart = bars[n - 5].m_TimeCurrent;
  job.m_TimeEnd = nextDay;
  job.m_aMerchs.Add(m);
  T_PhaseSortCalcRequestData data;
  data.m_pMerch = m;
  data.m_RealtimePrice.m_TimeCurrent = CMsTime(nextDay);
  data.m_RealtimePrice.m_fPricePrevClose = bars[n - 1].m_fPriceClose;
  data.m_RealtimePrice.m_fPriceNew = bars[n - 1].m_fPriceClose;
  job.m_aRequestData.Add(data);
  ASSERT_TRUE(StartPhaseSortThread(&job));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return m_pWindow->Count(1291) == 1; }));
  StopPhaseSortThread(&job);
  ASSERT_EQ(job.m_aResults.GetSize(), 1);
  const T_PhaseSortCalcReslt& r = job.m_aResults[0];
  float high = 0, low = bars[n - 5].m_fPriceLow, volume = 0;
  for (INT_PTR k = n - 5; k < n; ++k) {
    high = std::max(high, bars[k].m_fPriceHigh);
    low = std::min(low, bars[k].m_fPriceLow);
    volume += bars[k].m_fVolume;
  }
  // If the stored low were itself 0, the check below could not tell whether a quote without a low
  // had been merged.
  ASSERT_GT(low, 0.f);
  EXPECT_FLOAT_EQ(r.m_fLow, low);
  EXPECT_FLOAT_EQ(r.m_fHigh, high);
  EXPECT_FLOAT_EQ(r.m_fClose, bars[n - 1].m_fPriceClose);
  EXPECT_FLOAT_EQ(r.m_fVolume, volume);
}

// Two ways for a job to end early, told apart by its status: 2 after a stop that was asked for,
// and kOwnerTimedOut when the owner's window gives no answer.
TEST_F(Selection, PhaseSortStopsAndTellsWhenTheOwnerDoesNotAnswer) {
  const std::vector<CMerch*> merchs = Merchs(20);
  T_PhaseSortCalcParam job;
  job.m_uiMsgBase = 1289;
  job.m_pOfflineData = m_pCenter->GetDataManager();
  job.m_TimeStart = CGmtTime(m_pCenter->GetServerTime().GetTime() - 30 * 86400);
  job.m_TimeEnd = m_pCenter->GetServerTime();
  for (CMerch* m : merchs) job.m_aMerchs.Add(m);
  // a stop asked at the first question ends the job before the last merch
  int asked = 0;
  // This replaces the fixture's handler. The question arrives as message base plus 3, 1292, and
  // only the first one sets the stop.
  m_pWindow->SetForward([&](const calchubtest::T_Recorded& r) {
    if (r.uiMsg == 1292 && ++asked == 1) job.m_bStop = 1;
  });
  job.m_hWndNotify = m_pWindow->Handle();
  CArray<CKLine> bars;
  ASSERT_TRUE(StoredBars(merchs[0], bars));
  ASSERT_TRUE(StartPhaseSortThread(&job));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return m_pWindow->Count(1291) == 1; }));
  StopPhaseSortThread(&job);
  EXPECT_EQ(job.m_iStatus.load(), 2);
  // The results have an entry for each of the 20 merchs although the job stopped early, so their
  // count doesn't tell how far it came.
  EXPECT_EQ(job.m_aResults.GetSize(), 20);
  // an owner that does not answer within 1500 ms: the job ends with its own status
  std::mutex lock;
  std::condition_variable cv;
  bool release = false;
  HWND owner = nullptr;
  // A window belongs to the thread that creates it, and only that thread can answer messages sent
  // to it. This one waits on the condition variable without pumping, so the job's question stays
  // open.
  std::thread hung([&] {
    calchubtest::CRecordingWindow w;
    {
      std::lock_guard<std::mutex> g(lock);
      owner = w.Handle();
    }
    cv.notify_all();
    std::unique_lock<std::mutex> g(lock);
    cv.wait(g, [&] { return release; });
  });
  {
    std::unique_lock<std::mutex> g(lock);
    // The handle is handed over under the lock; the job can't be set up before it exists.
    cv.wait(g, [&] { return owner != nullptr; });
  }
  T_PhaseSortCalcParam slow;
  slow.m_uiMsgBase = 1289;
  slow.m_hWndNotify = owner;
  slow.m_pOfflineData = m_pCenter->GetDataManager();
  slow.m_TimeStart = job.m_TimeStart;
  slow.m_TimeEnd = job.m_TimeEnd;
  slow.m_aMerchs.Add(merchs[0]);
  ASSERT_TRUE(StartPhaseSortThread(&slow));
  // This waits on the status and not on the end message, because the job's window is the one that
  // handles nothing.
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return slow.m_iStatus.load() != 0; }));
  StopPhaseSortThread(&slow);
  EXPECT_EQ(slow.m_iStatus.load(), T_PhaseSortCalcParam::kOwnerTimedOut);
  {
    std::lock_guard<std::mutex> g(lock);
    // Only now may the thread leave its wait and destroy its window. It has to be joined before it
    // goes out of scope, or the program would be terminated.
    release = true;
  }
  cv.notify_all();
  hung.join();
}

}  // namespace
