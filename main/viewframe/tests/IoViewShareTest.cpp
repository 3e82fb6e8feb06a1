// The shared view helpers: time searches, period flags and texts, record
// conversions, signal arrows and axis scale values; the key limiter on the
// layer's clock and the two scope objects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "AfxTime.h"
#include "Clock.h"
#include "GdiPlus.h"
#include "IndexQuoteRows.h"
#include "IoViewShare.h"
#include "KeyRepeatLimiter.h"
#include "MmiReqQuote.h"
#include "NodeSequence.h"
#include "Resources.h"
#include "TempInstall.h"
#include "ViewScopes.h"
#include "WinApp.h"
#include "WindowManager.h"

namespace {

std::string U8(const CString& s) { return qtstr::ToUtf8(s); }

// Local texts are checked in a fixed zone; the zone in force comes back after.
class LocalZone {
 public:
  // Puts the process into the zone `tz` until the object goes. The old value is copied into a
  // string before setenv runs, because the pointer getenv returned may not outlive a change of the
  // environment.
  explicit LocalZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) m_old = old, m_had = true;
    setenv("TZ", tz, 1);
    tzset();
  }
  // Restores the earlier state exactly: a TZ that was unset is unset again rather than set to an
  // empty text, which the C library would treat differently.
  ~LocalZone() {
    if (m_had)
      setenv("TZ", m_old.c_str(), 1);
    else
      unsetenv("TZ");
    // The C library keeps the zone it last read, so later local-time calls are sure to see the
    // restored variable only after this.
    tzset();
  }

 private:
  std::string m_old;
  // Tells a TZ that was set but empty from one that was not set at all; m_old is empty in both
  // cases.
  bool m_had = false;
};

// Seconds since the epoch for a UTC date. timegm ignores TZ, so the expected values do not shift
// with LocalZone. The tm fields count years from 1900 and months from 0: 4 March 2012 is stored as
// 112, 2, 4.
int64_t Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  std::tm t{};
  t.tm_year = y - 1900, t.tm_mon = mo - 1, t.tm_mday = d, t.tm_hour = h, t.tm_min = mi, t.tm_sec = s;
  return static_cast<int64_t>(timegm(&t));
}

// Builds bars that carry nothing but a time, all that the searches need. Callers list the times in
// ascending order.
CArray<CKLine> Bars(std::initializer_list<int64_t> times) {
  CArray<CKLine> a;
  for (int64_t t : times) {
    CKLine k;
    k.m_TimeCurrent = CGmtTime(t);
    a.Add(k);
  }
  return a;
}

TEST(IoViewShare, SearchesByTime) {
  const CArray<CKLine> bars = Bars({100, 200, 300});
  EXPECT_EQ(FindKLineIndexByTime(bars, 200), 1);
  // The exact search does not settle for a neighbour: 250 lies between two bars and gives -1.
  EXPECT_EQ(FindKLineIndexByTime(bars, 250), -1);
  // 200 is probed first and is 50 away; 300, also 50 away, does not replace it
  EXPECT_EQ(FindNearestKLineIndexByTime(bars, 250), 1);
  // Times outside the series fall to its ends: 20 gives the first bar and 1000 the last one.
  EXPECT_EQ(FindNearestKLineIndexByTime(bars, 20), 0);
  EXPECT_EQ(FindNearestKLineIndexByTime(bars, 1000), 2);
  const CArray<CKLine> none;
  // An empty series has no nearest bar either, so both searches answer -1 and a caller must check
  // before indexing.
  EXPECT_EQ(FindKLineIndexByTime(none, 1), -1);
  EXPECT_EQ(FindNearestKLineIndexByTime(none, 1), -1);
  EXPECT_EQ(FindNearestKLineIndexByTime(Bars({500}), 1), 0);

  // times past 2038 compare in full: the low 32 bits alone would order them wrongly
  const int64_t y2040 = Utc(2040, 5, 6, 9, 30);
  // A signed 32-bit time runs out in January 2038, so cut to that width the first bar would stay
  // positive and the later three turn negative, which breaks the ascending order a search relies
  // on.
  const CArray<CKLine> late = Bars({Utc(2037, 1, 1), Utc(2039, 1, 1), y2040, Utc(2041, 1, 1)});
  EXPECT_EQ(FindKLineIndexByTime(late, y2040), 2);
  EXPECT_EQ(FindNearestKLineIndexByTime(late, y2040 + 60), 2);

  CArray<CTick> ticks;
  for (int64_t t : {Utc(2036, 1, 1), y2040}) {
    CTick k;
    k.m_TimeCurrent.m_time = CGmtTime(t);
    ticks.Add(k);
  }
  EXPECT_EQ(FindTickIndexByTime(ticks, y2040), 1);
  // One second off is already a miss for the exact search, while the nearest search below still
  // finds the tick.
  EXPECT_EQ(FindTickIndexByTime(ticks, y2040 + 1), -1);
  EXPECT_EQ(FindNearestTickIndexByTime(ticks, y2040 + 1), 1);
}

TEST(IoViewShare, PeriodFlagsAndNames) {
  struct Case {
    int period;
    unsigned long flag;
  };
  // Up to period 10 the flag is 1 shifted by the period, so 10 gives 0x0400. From 11 to 13 the
  // shift is one higher, so 11 gives 0x1000 and not 0x0800. Periods outside the known ones, here
  // 14 and -1, fall back to 0x0001.
  for (Case c : {Case{0, 0x0001}, Case{1, 0x0002}, Case{2, 0x0004}, Case{8, 0x0100}, Case{10, 0x0400}, Case{11, 0x1000},
                 Case{12, 0x2000}, Case{13, 0x4000}, Case{14, 0x0001}, Case{-1, 0x0001}})
    EXPECT_EQ(NodeIntervalToFlag(c.period), c.flag) << c.period;
  EXPECT_EQ(GetKLineTypeBaseName(3), CString(u"EKTBHour"));
  EXPECT_TRUE(GetKLineTypeBaseName(5).IsEmpty());
}

TEST(IoViewShare, TimeTexts) {
  // The formatted texts depend on the local zone. With UTC0 the local fields equal those given to
  // Utc(), so 9:30 stays 9:30 on every machine.
  LocalZone zone("UTC0");
  const CGmtTime sunday(Utc(2012, 3, 4, 9, 30, 5));
  struct Case {
    int period;
    // FALSE leaves out the larger fields: period 1 shortens to "3/4" and period 13 to "9:30".
    BOOL full;
    // Decides the weekday number at the end of the full text for period 1: a Sunday is 1 when TRUE
    // and 7 when FALSE.
    BOOL sundayFirst;
    const char* text;
  };
  // clang-format off
  const Case kCases[] = {
    {13, TRUE, TRUE, "3/4 9:30"}, {13, FALSE, TRUE, "9:30"},
    {1, TRUE, TRUE, "2012/3/4/1"}, {1, TRUE, FALSE, "2012/3/4/7"},
    {8, TRUE, TRUE, "2012/3/4"}, {1, FALSE, TRUE, "3/4"}, {9, FALSE, TRUE, "2012/3"}, {11, FALSE, TRUE, "2012"},
    {20, TRUE, TRUE, ""},
  };
  // clang-format on
  for (const Case& c : kCases)
    EXPECT_EQ(U8(FormatKLineTimeText(sunday, c.period, c.full, c.sundayFirst)), c.text) << c.period;
  // at or before the epoch: empty, and no box (it runs while painting)
  EXPECT_TRUE(FormatKLineTimeText(CGmtTime(0), 1, TRUE, TRUE).IsEmpty());

  // Both texts come back through the reference arguments. What goes into which depends on the
  // period: for 8 the year stands in the first and the day in the second, for 0 the day moves to
  // the first and the clock time takes the second.
  CString date, time;
  FormatKLineDateTime(sunday, 8, date, time, FALSE);
  EXPECT_EQ(U8(date), "2012/");
  EXPECT_EQ(U8(time), "03/04/日");
  FormatKLineDateTime(sunday, 0, date, time, TRUE);
  EXPECT_EQ(U8(date), "03/04/日");
  EXPECT_EQ(U8(time), "09:30:05");
  FormatKLineDateTime(sunday, 1, date, time, TRUE);
  EXPECT_EQ(U8(time), "03/04/日");
  FormatKLineDateTime(CGmtTime(-5), 0, date, time, TRUE);
  // The two texts are joined before the comparison, so a time before the epoch and, below, an
  // unknown period must leave just two dashes between them.
  EXPECT_EQ(U8(date) + U8(time), "--");
  FormatKLineDateTime(sunday, 30, date, time, TRUE);
  EXPECT_EQ(U8(date) + U8(time), "--");

  EXPECT_EQ(U8(GetWeekdayText(CTime(Utc(2012, 3, 5)))), "一");
  // A negative time gives no weekday, but 0 is a valid one here: 1 January 1970 was a Thursday.
  // FormatKLineTimeText above differs and leaves 0 empty.
  EXPECT_TRUE(GetWeekdayText(CTime(-1)).IsEmpty());
  EXPECT_EQ(U8(GetWeekdayText(CTime(0))), "四");

  // axis labels repeat only what changed (UTC fields)
  const CGmtTime next(Utc(2012, 3, 5, 9, 31));
  // The second argument is the time of the label before; 0 means there is none, and period 0 then
  // shows the clock time.
  EXPECT_EQ(U8(FormatAxisTimeLabel(sunday, CGmtTime(0), 0)), "09:30");
  EXPECT_EQ(U8(FormatAxisTimeLabel(next, sunday, 0)), "0003/05");
  // For period 1 a step from 4 to 5 March adds no text, while the step into 2013 below brings the
  // whole date. Period 11 shows the year even though both times lie in 2012.
  EXPECT_EQ(U8(FormatAxisTimeLabel(next, sunday, 1)), "");
  EXPECT_EQ(U8(FormatAxisTimeLabel(CGmtTime(Utc(2013, 1, 2)), sunday, 1)), "2013/1/2");
  EXPECT_EQ(U8(FormatAxisTimeLabel(next, sunday, 11)), "2012");

  CGmtTime end = sunday;
  // Changes its argument in place: the date stays and the clock time becomes the last second of
  // that day.
  SetDayEnd(end);
  EXPECT_EQ(end.GetTime(), Utc(2012, 3, 4, 23, 59, 59));

  CMmiReqMerchKLine req;
  req.m_StrMerchCode = u"600000";
  req.m_iMarketId = 0;
  req.m_eKLineType = EKTBDay;
  req.m_eReqTimeType = static_cast<E_ReqTimeType>(1);
  req.m_TimeSpecify = sunday;
  req.m_iCount = 300;
  // The whole text is compared, including its leading space. The time inside it is formatted in
  // the local zone, so this check also needs the fixed zone from the top of the test.
  EXPECT_EQ(U8(FormatKLineRequestText(req)),
            " RequestKLine MerchCode=600000 MarketId=0 TypeBase=1 TimeSpecify=3/4 9:30 FrontCount=300");
  CMmiReqMerchTimeSales ts;
  ts.m_StrMerchCode = u"000001";
  ts.m_eReqTimeType = static_cast<E_ReqTimeType>(2);
  ts.m_TimeSpecify = sunday;
  ts.m_iCount = 5;
  EXPECT_EQ(U8(FormatTimeSalesRequestText(ts)),
            "RequestTimeSales MerchCode=000001 MarketId=0 TimeSpecify=3/4 9:30 Count=5");
}

TEST(IoViewShare, RecordConversions) {
  CTick tick;
  tick.m_TimeCurrent.m_time = CGmtTime(Utc(2040, 1, 2, 3, 4, 5));
  tick.m_fPriceNew = 10.5f;
  tick.m_fVolume = 200;
  tick.m_fHold = 7;
  // Has a bit above the low 16, so that the conversion to the bar's smaller field shows: 0x10003
  // must arrive as 3.
  tick.m_eTradeKind = 0x10003;
  tick.m_eTradeDirection = static_cast<decltype(tick.m_eTradeDirection)>(2);
  CKLine bar;
  TickToKLine(tick, bar);
  EXPECT_EQ(bar.m_TimeCurrent.GetTime(), Utc(2040, 1, 2, 3, 4, 5));
  // A tick has one price, so it becomes all five prices of the bar.
  for (float p : {bar.m_fPriceOpen, bar.m_fPriceClose, bar.m_fPriceHigh, bar.m_fPriceLow, bar.m_fPriceAvg})
    EXPECT_EQ(p, 10.5f);
  // The tick's amount was never set; the bar's is price times volume, 10.5 * 200 = 2100.
  EXPECT_EQ(bar.m_fAmount, 2100.f);
  EXPECT_EQ(bar.m_fHold, 7.f);
  EXPECT_EQ(bar.m_usExtra1, 3);
  EXPECT_EQ(bar.m_usExtra2, 2);

  CNodeData node;
  node.m_iID = 0x7FFFFFFF;
  node.m_fOpen = 1, node.m_fClose = 2, node.m_fHigh = 3, node.m_fLow = 0.5f, node.m_fAvg = 1.5f;
  node.m_fVolume = 9, node.m_fAmount = 18, node.m_fHold = 4;
  CKLine back;
  // Filled beforehand to show that the conversion leaves these two fields alone, since a node has
  // no source for them.
  back.m_usExtra1 = 11, back.m_usExtra2 = 12;
  NodeDataToKLine(node, back);
  EXPECT_EQ(back.m_TimeCurrent.GetTime(), 0x7FFFFFFF);
  EXPECT_EQ(back.m_fPriceHigh, 3.f);
  EXPECT_EQ(back.m_fAmount, 18.f);
  EXPECT_EQ(back.m_usExtra1, 11);
  EXPECT_EQ(back.m_usExtra2, 12);

  CTick fromNode;
  fromNode.m_eTradeKind = 5;
  fromNode.m_fAmount = 77;
  // The price comes from the node's close. The trade kind is cleared from 5 to 0, but the amount
  // keeps its 77 and does not take the node's 18.
  NodeDataToTick(node, fromNode);
  EXPECT_EQ(fromNode.m_fPriceNew, 2.f);
  EXPECT_EQ(fromNode.m_eTradeKind, 0);
  EXPECT_EQ(fromNode.m_fAmount, 77.f);

  CNodeData fromTick;
  TickToNodeData(tick, fromTick);
  EXPECT_EQ(fromTick.m_fAmount, 2100.f);
  // A node holds its time in 32 unsigned bits. A time in 2040 is past the signed limit but still
  // fits, so the ID must be read as unsigned.
  EXPECT_EQ(fromTick.m_iID, static_cast<uint32_t>(Utc(2040, 1, 2, 3, 4, 5)));

  CTick fromBar;
  KLineToTick(back, fromBar);
  EXPECT_EQ(fromBar.m_fPriceNew, 2.f);
  EXPECT_EQ(fromBar.m_TimeCurrent.m_time.GetTime(), 0x7FFFFFFF);
}

TEST(IoViewShare, AxisScaleValues) {
  struct Case {
    float min, max;
    int most;
    // TRUE lists the values in ascending order, FALSE in descending order.
    BOOL below;
    // The values are multiples of one step and leave out the zero unless the range crosses it.
    // From -20 to 100 they are mirrored around zero down to -90, which makes seven values although
    // `most` is 4, so an output array must not be sized by `most`.
    std::vector<float> values;
  };
  // clang-format off
  const Case kCases[] = {
    {0, 100, 4, TRUE, {30, 60, 90}},
    {-20, 100, 4, TRUE, {-90, -60, -30, 0, 30, 60, 90}},
    {0, 100, 4, FALSE, {90, 60, 30}},
    {0, 0.092f, 4, TRUE, {0.03f, 0.06f, 0.09f}},
    {100, 100, 4, TRUE, {}},
    {5, 1, 4, TRUE, {}},
    {0, 100, 0, TRUE, {}},
  };
  // clang-format on
  for (const Case& c : kCases) {
    float v[9] = {};
    // Starts at a count that cannot be right, so the empty cases pass only if the function writes
    // a 0 itself.
    int n = -1;
    CalcAxisScaleValues(c.min, c.max, c.most, &n, v, c.below);
    // Has to stop the test on a mismatch, because the loop below uses n to index the expected
    // values.
    ASSERT_EQ(n, static_cast<int>(c.values.size())) << c.min << " " << c.max;
    for (int i = 0; i < n; ++i) EXPECT_NEAR(v[i], c.values[i], 1e-5) << i;
  }
  // a short array is never written past
  float small[4] = {0, 0, 0, -1};
  int n = 0;
  // The last argument is the room in the array. The full answer would be the seven values from the
  // table, so it has to be cut to 3, and the -1 in the fourth element shows whether anything was
  // written beyond that.
  CalcAxisScaleValues(-20, 100, 4, &n, small, TRUE, 3);
  EXPECT_LE(n, 3);
  EXPECT_EQ(small[3], -1.f);
}

// The two arrow pictures come from the program's picture resources.
class SignalArrows : public qtest::TempInstallTest {};

TEST_F(SignalArrows, LoadedOnceAndAgainAfterFree) {
  // The two pictures differ in width, so 12 or 13 tells which one was loaded.
  for (auto [id, w] : {std::pair{KSignalArrowUpRes, 12}, std::pair{KSignalArrowDownRes, 13}}) {
    Gdiplus::Bitmap b(w, 24);
    ASSERT_EQ(b.Save(u"arrow.png"), Gdiplus::Ok);
    const std::string png = qtest::ReadFile("arrow.png");
    ASSERT_TRUE(
        QtRegisterResource(AfxGetResourceHandle(), u"PNG", MAKEINTRESOURCEW(id), png.data(), DWORD(png.size())));
  }
  // Drops pictures that may be cached from before, so that the next call has to load the ones just
  // registered.
  FreeSignalArrowImages();
  Gdiplus::Image* up = GetSignalArrowImage(0);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->GetWidth(), 12u);
  ASSERT_NE(GetSignalArrowImage(1), nullptr);
  EXPECT_EQ(GetSignalArrowImage(1)->GetWidth(), 13u);
  // An index other than 1 gives the up arrow, and it is the same object as before, not a second
  // load.
  EXPECT_EQ(GetSignalArrowImage(2), up);
  EXPECT_EQ(GetSignalArrowImage(-1), up);
  Gdiplus::Bitmap target(20, 30);
  Gdiplus::Graphics g(&target);
  DrawSignalArrow(g, 1, CRect(0, 0, 12, 24), 1);
  // Ends the life of the pictures, so `up` must not be used from here on. The next request loads
  // them again.
  FreeSignalArrowImages();
  ASSERT_NE(GetSignalArrowImage(0), nullptr);
  FreeSignalArrowImages();
}

// ---- the key limiter on the layer's clock ----

class KeyLimiter : public ::testing::Test {
 protected:
  // Slows the clock until it practically stands still, so that only Advance moves it and the
  // intervals do not depend on the speed of the machine.
  void SetUp() override { qtclock::SetSpeed(1e-9); }
  void TearDown() override { qtclock::Reset(); }
  // Moves the clock to `at` ms after the start.
  void At(uint64_t at) {
    const uint64_t now = qtclock::NowMs() - m_start;
    // The clock only goes forward; a second press at the same time, as the two at 450, leaves it
    // where it is.
    if (at > now) qtclock::Advance(at - now);
  }
  uint64_t m_start = qtclock::NowMs();
};

TEST_F(KeyLimiter, KeysAndWheelStepsAtTheirIntervals) {
  CKeyRepeatLimiter limiter;
  const long keys[] = {0x21, CKeyRepeatLimiter::kWheelUp, CKeyRepeatLimiter::kWheelDown};
  limiter.AddKeys(keys, 3);
  // The member was set while the fixture was constructed, before SetUp slowed the clock. Taking it
  // again makes the times in the table count from here.
  m_start = qtclock::NowMs();
  struct Press {
    uint64_t at;
    long key;
    BOOL tooSoon;
  };
  // clang-format off
  const Press kPresses[] = {
    {0, 0x21, FALSE}, {50, 0x21, TRUE}, {120, 0x21, FALSE}, {180, 0x21, TRUE},  // 60 ms after 120
    {220, 0x21, TRUE},   // exactly 100 ms after the last accepted press
    {221, 0x21, FALSE},
    {300, -1, FALSE}, {450, -1, TRUE}, {450, -2, FALSE}, {550, -1, FALSE},  // up and down apart
    {560, 0x22, FALSE}, {561, 0x22, FALSE},  // not watched
  };
  // clang-format on
  for (const Press& p : kPresses) {
    At(p.at);
    // Ask once per press: a FALSE answer also records the press as accepted. A refused press does
    // not restart the wait, so 221 passes, being 101 ms after 120, in spite of the refusals at 180
    // and 220. Wheel steps wait longer: 150 ms is refused, 250 ms passes.
    EXPECT_EQ(limiter.IsTooSoon(p.key), p.tooSoon) << p.at << " " << p.key;
  }
  limiter.AddKeys(nullptr, 3);
  limiter.AddKeys(keys, 0);
  limiter.AddKeys(keys, 1);  // reset: not accepted yet
  EXPECT_FALSE(limiter.IsTooSoon(0x21));
}

TEST_F(KeyLimiter, ASystemTimeThatWrapsThroughZero) {
  CKeyRepeatLimiter limiter;
  const long key = 0x26;
  limiter.AddKeys(&key, 1);
  // 30 ms before the 32-bit millisecond count wraps
  const uint32_t low = static_cast<uint32_t>(qtclock::NowMs());
  // Brings the low 32 bits to 0xFFFFFFFF - 29, which is 30 steps before they return to 0.
  qtclock::Advance(uint64_t(0xFFFFFFFFu - low) - 29);
  EXPECT_FALSE(limiter.IsTooSoon(key));
  // The 32-bit count is now 30, smaller than at the accepted press. Only a difference taken modulo
  // 2^32 yields the true 60 ms.
  qtclock::Advance(60);  // wrapped: 60 ms later
  EXPECT_TRUE(limiter.IsTooSoon(key));
  // 110 ms after the accepted press, so the interval is over.
  qtclock::Advance(50);
  EXPECT_FALSE(limiter.IsTooSoon(key));
}

// ---- the scopes ----

class Watcher : public CUpdateShowDataChangeListener {
 public:
  int m_iTold = 0;
  bool m_bThrow = false;
  void OnUpdateShowDataChanged(T_MerchNodeUserData*) override {
    // Counted before the throw, so a call that throws still shows in the total.
    ++m_iTold;
    if (m_bThrow) throw std::runtime_error("listener");
  }
};

void AddNode(CNodeSequence& s, uint32_t t, uint32_t flag = 0) {
  CNodeData n;
  n.m_iID = t;
  n.m_iFlag = flag;
  s.Add(n);
}

TEST(ViewScopes, NodeRangeWatch) {
  T_MerchNodeUserData node;
  CNodeSequence seq;
  // The range is read from the shown sequence, so the node needs this pointer before a watch is
  // made.
  node.m_pKLinesShow = &seq;
  AddNode(seq, 100, CHART_NODE_NOCOUNT);
  AddNode(seq, 200);
  AddNode(seq, 300);
  CGmtTime first, last;
  CNodeRangeWatch::GetRange(&node, first, last);
  EXPECT_EQ(first.GetTime(), 200);  // the flagged node does not count
  EXPECT_EQ(last.GetTime(), 300);

  Watcher w;
  {
    // The watch notes the range when it is made and compares it when it is destroyed, so the
    // listener is told at the closing brace, not when the node is added.
    CNodeRangeWatch watch(&w, &node);
    AddNode(seq, 400);  // a new bar moves the last time
  }
  EXPECT_EQ(w.m_iTold, 1);
  {
    CNodeRangeWatch watch(&w, &node);
    seq.GetNodes()[3].m_fClose = 9;  // same time, new values
  }
  EXPECT_EQ(w.m_iTold, 1);
  w.m_bThrow = true;
  // The listener throws while the watch is being destroyed. An exception leaving a destructor
  // would normally end the program, so the watch has to swallow it; the call still counts.
  EXPECT_NO_THROW({
    CNodeRangeWatch watch(&w, &node);
    seq.RemoveAll();
  });
  EXPECT_EQ(w.m_iTold, 2);
  {
    // Without a node there is nothing to compare, and without a listener nobody to tell; both must
    // pass quietly even though the sequence changes.
    CNodeRangeWatch watch(&w, nullptr);
    CNodeRangeWatch silent(nullptr, &node);
    AddNode(seq, 1);
  }
  EXPECT_EQ(w.m_iTold, 2);
  // all nodes flagged: both times 0
  AddNode(seq, 5, CHART_NODE_NOCOUNT);
  // The sequence holds 1, which counts, and 5, which is flagged, so the first time is 1. Both
  // times become 0 only after the sequence is emptied and the flagged node stands alone.
  CNodeRangeWatch::GetRange(&node, first, last);
  EXPECT_EQ(first.GetTime(), 1);
  seq.RemoveAll();
  AddNode(seq, 5, CHART_NODE_NOCOUNT);
  CNodeRangeWatch::GetRange(&node, first, last);
  EXPECT_EQ(first.GetTime() + last.GetTime(), 0);
}

// Records the redraw switches it is sent.
class CRedrawProbe : public CWnd {
 public:
  std::string m_StrSwitches;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Appended in the order of arrival, so one string shows both how many switches came and their
    // sequence.
    if (message == WM_SETREDRAW) m_StrSwitches += wParam ? "on " : "off ";
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class NoRedraw : public qtest::TempInstallTest {};

TEST_F(NoRedraw, SwitchesRedrawOffForTheScope) {
  CWinApp app(u"看盘测试");
  CRedrawProbe wnd;
  ASSERT_TRUE(wnd.CreateEx(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 40), nullptr, 0));
  {
    CNoRedrawScope scope(&wnd);
    EXPECT_EQ(wnd.m_StrSwitches, "off ");
  }
  EXPECT_EQ(wnd.m_StrSwitches, "off on ");
  {
    CNoRedrawScope scope(&wnd);
    // The third "off " comes from the scope's start. No "on " may follow it, because the scope
    // must notice that its window no longer exists.
    wnd.DestroyWindow();  // gone inside the scope: not touched at its end
  }
  EXPECT_EQ(wnd.m_StrSwitches, "off on off ");
  CNoRedrawScope none(nullptr);
}

}  // namespace

namespace {

TEST(IndexQuoteRows, RowsFitTheNeededHeights) {
  struct Case {
    // The heights needed by the first two rows and the height available. The first row is served
    // first, the second gets at most what remains, and the third takes the rest: 100 and 50 of 400
    // give 0.25, 0.125 and 0.625.
    int a, b, h;
    float r0, r1, r2;
  };
  // clang-format off
  const Case kCases[] = {
    {100, 50, 400, 0.25f, 0.125f, 0.625f},
    {300, 200, 400, 0.75f, 0.25f, 0.f},  // too little room: the queue gets what is left
    {500, 50, 400, 1.f, 0.f, 0.f},
    {100, 50, 0, 0.f, 0.f, 1.f},         // no room at all
    {-20, 50, 100, 0.f, 0.5f, 0.5f},
  };
  // clang-format on
  for (const Case& c : kCases) {
    // An available height of 0 cannot be divided by, so the third row then gets everything; a
    // negative need counts as 0.
    const T_IndexQuoteRows r = FitIndexQuoteRows(c.a, c.b, c.h);
    EXPECT_FLOAT_EQ(r.m_aRatios[0], c.r0) << c.a << " " << c.b << " " << c.h;
    EXPECT_FLOAT_EQ(r.m_aRatios[1], c.r1);
    EXPECT_FLOAT_EQ(r.m_aRatios[2], c.r2);
    // When the needs exceed the room, as with 500 of 400, the rest must stop at 0 and not turn
    // negative.
    for (float f : r.m_aRatios) EXPECT_GE(f, 0.f);
  }
}

}  // namespace
