// The truth of the simulated market against the market's own figures: its quotes, its day bars
// against its minute bars, its rankings and its market figures, at the moments a user meets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Truth.h"
#include "TruthTestMarket.h"

namespace {

using peers::QuoteMarket;

using truthtest::IndexOf;
using truthtest::kFriday;
using truthtest::kToday;

QuoteMarket At(uint32_t second) {
  return QuoteMarket(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {kToday, second});
}

std::string Clock(uint32_t time) { return truth::TimeText(time).substr(11); }

TEST(PeriodBars, AreStampedWithTheEndOfTheirSessionMinutes) {
  QuoteMarket market = At(34200);
  struct Case {
    uint16_t market;
    const char* code;
    truth::Period period;
    std::vector<std::string> stamps;  // of Friday's bars, or the first and the last and their count
    size_t count;
  };
  // clang-format off
  const Case cases[] = {
      {1, "600000", truth::Period::Min60, {"10:30", "11:30", "14:00", "15:00"}, 4},
      {1, "600000", truth::Period::Min30, {"10:00", "10:30", "11:00", "11:30", "13:30", "14:00", "14:30", "15:00"}, 8},
      {1, "600000", truth::Period::Min15, {"09:45", "15:00"}, 16},
      {1, "600000", truth::Period::Min5, {"09:35", "15:00"}, 48},
      {1, "600000", truth::Period::Min1, {"09:31", "15:00"}, 240},
      {0, "000001", truth::Period::Min60, {"10:30", "11:30", "14:00", "15:00"}, 4},
      // 150 morning minutes: the third hour runs on after the lunch break; the last is cut by the close
      {2002, "00001", truth::Period::Min60, {"10:30", "11:30", "13:30", "14:30", "15:30", "16:00"}, 6},
      {2002, "00001", truth::Period::Min30, {"10:00", "16:00"}, 11},
      // three sessions 09:00-10:15, 10:30-11:30, 13:30-15:00
      {4000, "IF2403", truth::Period::Min60, {"10:00", "11:15", "14:15", "15:00"}, 4},
  };
  // clang-format on
  for (const Case& c : cases) {
    const size_t merch = IndexOf(market, c.market, c.code);
    std::vector<std::string> friday;
    for (const truth::Bar& b : truth::Bars(market, merch, c.period))
      if (b.time > kFriday && b.time <= kFriday + 86400) friday.push_back(Clock(b.time));
    const std::string what = std::string(c.code) + " " + truth::PeriodName(c.period);
    ASSERT_EQ(friday.size(), c.count) << what;
    if (c.stamps.size() == c.count)
      EXPECT_EQ(friday, c.stamps) << what;
    else
      EXPECT_EQ((std::vector<std::string>{friday.front(), friday.back()}), c.stamps) << what;
  }
}

TEST(PeriodBars, APastDayOfMinutesAddsUpToItsDayBar) {
  QuoteMarket market = At(37800);
  for (auto [id, code] :
       {std::pair<uint16_t, const char*>{1, "600003"}, {0, "000001"}, {2002, "00007"}, {4001, "CU2403"}}) {
    const size_t merch = IndexOf(market, id, code);
    const std::vector<truth::Bar> days = truth::Bars(market, merch, truth::Period::Day);
    const auto day = std::find_if(days.begin(), days.end(), [](const truth::Bar& b) { return b.time == kFriday; });
    ASSERT_NE(day, days.end()) << code;
    std::vector<truth::Bar> hours;
    for (const truth::Bar& b : truth::Bars(market, merch, truth::Period::Min60))
      if (truth::TradingDayOf(b.time - 60 + 6 * 3600) == kFriday) hours.push_back(b);
    ASSERT_FALSE(hours.empty()) << code;
    double volume = 0, amount = 0, high = 0, low = 1e30;
    for (const truth::Bar& h : hours)
      volume += h.volume, amount += h.amount, high = std::max(high, h.high), low = std::min(low, h.low);
    EXPECT_FLOAT_EQ(hours.front().open, day->open) << code;
    EXPECT_FLOAT_EQ(hours.back().close, day->close) << code;
    EXPECT_FLOAT_EQ(high, day->high) << code;
    EXPECT_FLOAT_EQ(low, day->low) << code;
    EXPECT_NEAR(volume, day->volume, 1e-6 * day->volume) << code;
    EXPECT_NEAR(amount, day->amount, 1e-5 * day->amount + 1) << code;
  }
}

// The day's figures at the moments of a day against the market's own quote.
TEST(TodayBar, FollowsTheQuoteThroughTheDay) {
  struct Case {
    uint32_t second;
    int steps;  // live steps of 3 s after it
    bool traded;
  };
  // before the open, just after it, mid-morning inside a minute, the lunch break, the last minutes, after the close
  const Case cases[] = {{32400, 0, false}, {34260, 0, true}, {36000, 7, true},
                        {43200, 0, true},  {53880, 5, true}, {55800, 0, true}};
  for (const Case& c : cases) {
    QuoteMarket market = At(c.second);
    for (int k = 0; k < c.steps; ++k) market.Step();
    for (auto [id, code] : {std::pair<uint16_t, const char*>{1, "600000"}, {1001, "000007"}, {0, "000001"}}) {
      const size_t merch = IndexOf(market, id, code);
      const peers::SimQuote q = market.Quote(merch);
      const std::string what = std::string(code) + " at " + truth::TimeText(market.Now());
      const std::optional<truth::Bar> day = truth::DayBar(market, merch);
      const truth::Panel p = truth::PanelOf(market, merch);
      ASSERT_EQ(day.has_value(), c.traded) << what;
      const peers::SimBar served = market.TodayBar(merch);  // the bar the day answers carry
      EXPECT_EQ(served.time, day ? kToday : 0u) << what;
      EXPECT_EQ(p.traded, c.traded) << what;
      EXPECT_FLOAT_EQ(p.prevClose, q.prevClose) << what;
      EXPECT_FLOAT_EQ(p.last, q.last) << what;
      if (!day) continue;
      EXPECT_EQ(day->time, kToday) << what;
      EXPECT_FLOAT_EQ(day->open, q.open) << what;
      EXPECT_FLOAT_EQ(day->high, q.high) << what;
      EXPECT_FLOAT_EQ(day->low, q.low) << what;
      EXPECT_FLOAT_EQ(day->close, q.last) << what;
      EXPECT_NEAR(day->volume, q.volumeTotal, 1e-6 * q.volumeTotal) << what;
      EXPECT_NEAR(day->amount, q.amount, 1e-5 * q.amount + 1) << what;
      EXPECT_FLOAT_EQ(served.open, day->open) << what;
      EXPECT_FLOAT_EQ(served.high, day->high) << what;
      EXPECT_FLOAT_EQ(served.low, day->low) << what;
      EXPECT_FLOAT_EQ(served.close, day->close) << what;
      EXPECT_NEAR(served.volume, day->volume, 1e-6 * day->volume) << what;
      EXPECT_NEAR(p.changePercent, (q.last - q.prevClose) / q.prevClose * 100, 1e-4) << what;
      EXPECT_NEAR(p.average, q.avg, 0.011) << what;
      if (id == 0) continue;  // a stock's figures beside an index's
      EXPECT_NEAR(p.outer, q.outerVolume, 1e-6 * q.volumeTotal) << what;
      EXPECT_NEAR(p.inner, q.innerVolume, 1e-6 * q.volumeTotal) << what;
      // the quote's is a 32-bit float of the same
      EXPECT_NEAR(p.turnover, q.turnover, 1e-6 * p.turnover) << what;
      if (c.steps == 0) {  // whole minutes: the market counts the minutes it has bars of
        EXPECT_NEAR(p.volumeRatio, q.volumeRatio, 1e-4 * q.volumeRatio) << what;
        EXPECT_NEAR(p.speed, q.speed, 1e-3) << what;
      }
    }
  }
}

// A commodity future's trading day begins with its night session (21:00 the evening before): its
// minutes are today's first, traded, the day's bar, panel and volume ratio count them, and in the
// day session's first minute MAVOL averages traded minutes.
TEST(TodayBar, ACommodityFuturesDayBeginsWithItsNightSession) {
  const uint32_t tuesday = kToday + 86400, night = tuesday - 3 * 3600;
  const QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {tuesday, 9 * 3600 + 60});
  const size_t merch = IndexOf(market, 4001, "CU2403");
  const peers::SimQuote q = market.Quote(merch);
  const std::vector<truth::Bar> minutes = truth::TodayMinutes(market, merch);
  ASSERT_EQ(minutes.size(), 330u + 1u);  // 21:00-02:30 and 09:00-09:01
  EXPECT_EQ(minutes.front().time, night + 60);
  EXPECT_EQ(minutes.back().time, tuesday + 9 * 3600 + 60);
  for (const truth::Bar& b : minutes) EXPECT_GT(b.volume, 0) << truth::TimeText(b.time);
  const std::optional<truth::Bar> day = truth::DayBar(market, merch);
  ASSERT_TRUE(day.has_value());
  EXPECT_FLOAT_EQ(day->open, q.open);
  EXPECT_FLOAT_EQ(day->high, q.high);
  EXPECT_FLOAT_EQ(day->low, q.low);
  EXPECT_NEAR(day->volume, q.volumeTotal, 1e-6 * q.volumeTotal);
  const truth::Panel p = truth::PanelOf(market, merch);
  EXPECT_NEAR(p.volumeRatio, q.volumeRatio, 1e-4 * q.volumeRatio);
  EXPECT_GT(p.volumeRatio, 0.5);
  EXPECT_LT(p.volumeRatio, 2.0);
  // MAVOL1 (5) at 09:01: the last five minutes' volumes, the night's last four among them
  const uint32_t first = tuesday + 9 * 3600 + 60;
  double five = 0;
  for (size_t k = minutes.size() - 5; k < minutes.size(); ++k) five += minutes[k].volume;
  EXPECT_NEAR(truth::IndicatorAt(minutes, "VOL", "MAVOL1", first), five / 5, 1e-6 * five);
  EXPECT_GT(truth::IndicatorAt(minutes, "VOL", "MAVOL1", first), 0.5 * minutes.back().volume);
}

TEST(TodayBar, AnEarlierMomentIsTheMarketAsItStoodThen) {
  QuoteMarket later = At(39600);
  const QuoteMarket then = At(36000);
  for (auto [id, code] : {std::pair<uint16_t, const char*>{1, "600001"}, {0, "000001"}, {2002, "00003"}}) {
    const size_t merch = IndexOf(later, id, code);
    const std::vector<truth::Bar> a = truth::TodayMinutes(later, merch, kToday + 36000);
    const std::vector<truth::Bar> b = truth::TodayMinutes(then, merch);
    ASSERT_EQ(a.size(), b.size()) << code;
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].time, b[i].time) << code;
      EXPECT_FLOAT_EQ(a[i].close, b[i].close) << code << " " << truth::TimeText(a[i].time);
      EXPECT_FLOAT_EQ(a[i].volume, b[i].volume) << code << " " << truth::TimeText(a[i].time);
    }
    EXPECT_NE(truth::DayBar(later, merch)->volume, truth::DayBar(later, merch, kToday + 36000)->volume) << code;
  }
}

TEST(AverageLine, IsTheDaysAverageSoFarAndStaysInsideTheDaysRange) {
  QuoteMarket market = At(39600);
  for (auto [id, code] : {std::pair<uint16_t, const char*>{1, "600008"}, {0, "000001"}, {1000, "399001"}}) {
    const size_t merch = IndexOf(market, id, code);
    const std::vector<truth::Bar> minutes = truth::TodayMinutes(market, merch);
    const std::vector<double> line = truth::AverageLine(market, merch);
    ASSERT_EQ(line.size(), minutes.size()) << code;
    const std::vector<peers::SimBar> served = market.TodayMinuteBars(merch);  // each minute's bar carries it
    ASSERT_EQ(served.size(), line.size()) << code;
    double low = 1e30, high = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      low = std::min(low, minutes[i].low);
      high = std::max(high, minutes[i].high);
      EXPECT_GE(line[i], low) << code << " " << truth::TimeText(minutes[i].time);
      EXPECT_LE(line[i], high) << code << " " << truth::TimeText(minutes[i].time);
      // the market keeps an index's rounded to its tick
      EXPECT_NEAR(line[i], served[i].avg, id == 1 ? 1e-4 * line[i] : 0.006)
          << code << " " << truth::TimeText(minutes[i].time);
    }
    EXPECT_NEAR(line.back(), truth::PanelOf(market, merch).average, 1e-9) << code;
  }
}

TEST(IndexPanel, CountsItsMembersNotIndexRows) {
  QuoteMarket market = At(37800);
  const size_t index = IndexOf(market, 0, "000001");
  const truth::Panel p = truth::PanelOf(market, index);
  const std::vector<QuoteMarket::SimGeneral> general = market.General(0);
  ASSERT_FALSE(general.empty());
  EXPECT_EQ(p.rise, general.back().rise);
  EXPECT_EQ(p.fall, general.back().fall);
  EXPECT_EQ(p.rise + p.fall + p.even, static_cast<int>(market.Members(index).size()));
  EXPECT_GT(p.rise + p.fall + p.even, 5);  // far more than the index rows of its market
}

// An index's minutes as its members traded them: their day's volumes and amounts in all, and each of
// the index's own minutes the same (its market counts its members' shares as they do).
TEST(MembersMinutes, AddUpToTheMembersDayAndAreTheIndexsOwnMinutes) {
  // inside a minute, and after the close (the closing auction's match in the last minute)
  for (uint32_t second : {37830u, 54300u}) {
    SCOPED_TRACE(Clock(kToday + second));
    QuoteMarket market = At(second);
    for (auto [id, code] : {std::pair<uint16_t, const char*>{0, "000001"}, {1000, "399001"}}) {
      const size_t index = IndexOf(market, id, code);
      const std::vector<truth::Bar> sums = truth::MembersMinutes(market, index);
      ASSERT_GT(sums.size(), 30u) << code;
      double volume = 0, amount = 0, panels = 0, panelAmounts = 0;
      for (const truth::Bar& b : sums) volume += b.volume, amount += b.amount;
      for (size_t m : market.Members(index)) {
        const truth::Panel p = truth::PanelOf(market, m);
        panels += p.volume, panelAmounts += p.amount;
      }
      EXPECT_DOUBLE_EQ(volume, panels) << code;
      EXPECT_NEAR(amount, panelAmounts, 1e-6 * panelAmounts) << code;
      const std::vector<truth::Bar> own = truth::TodayMinutes(market, index);
      ASSERT_EQ(own.size(), sums.size()) << code;
      for (size_t i = 0; i < own.size(); ++i) {
        EXPECT_EQ(own[i].time, sums[i].time) << code;
        EXPECT_DOUBLE_EQ(own[i].volume, sums[i].volume) << code << " " << Clock(own[i].time);
      }
    }
    // a share has no members
    EXPECT_TRUE(truth::MembersMinutes(market, IndexOf(market, 1, "600000")).empty());
  }
}

TEST(WeeksAndMonths, StartOnTheirFirstTradingDayAndHoldToday) {
  QuoteMarket market = At(43200);
  const size_t merch = IndexOf(market, 1, "600002");
  const std::optional<truth::Bar> today = truth::DayBar(market, merch);
  ASSERT_TRUE(today);
  const std::vector<truth::Bar> weeks = truth::Bars(market, merch, truth::Period::Week);
  const std::vector<truth::Bar> months = truth::Bars(market, merch, truth::Period::Month);
  ASSERT_GE(weeks.size(), 2u);
  ASSERT_GE(months.size(), 2u);
  EXPECT_EQ(truth::TimeText(weeks.back().time), "2024-03-04");
  EXPECT_FLOAT_EQ(weeks.back().volume, today->volume);  // a Monday's week is that day
  EXPECT_EQ(truth::TimeText(weeks[weeks.size() - 2].time), "2024-02-26");
  EXPECT_EQ(truth::TimeText(months.back().time), "2024-03-01");
  EXPECT_EQ(truth::TimeText(months[months.size() - 2].time), "2024-02-01");
  EXPECT_FLOAT_EQ(months.back().close, today->close);
  // March: Friday the first and today
  const std::vector<truth::Bar> days = truth::Bars(market, merch, truth::Period::Day);
  EXPECT_FLOAT_EQ(months.back().open, days[days.size() - 2].open);
  EXPECT_NEAR(months.back().volume, days[days.size() - 2].volume + today->volume, 1);
}

TEST(Adjusted, BarsBeforeTheRecordsMoveAndTodayStays) {
  QuoteMarket market = At(43200);
  const size_t merch = IndexOf(market, 1, "600004");
  const std::vector<truth::Bar> plain = truth::Bars(market, merch, truth::Period::Day);
  const std::vector<truth::Bar> forward = truth::Bars(market, merch, truth::Period::Day, 0, truth::Adjust::Forward);
  const std::vector<truth::Bar> backward = truth::Bars(market, merch, truth::Period::Day, 0, truth::Adjust::Backward);
  ASSERT_EQ(plain.size(), forward.size());
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(truth::TimeText(plain.front().time), "2015-01-05");
  // forward: today's basis stays, 2015 is brought down by both records
  EXPECT_DOUBLE_EQ(forward.back().close, plain.back().close);
  EXPECT_NEAR(forward.front().close, (10 * (10 * plain.front().close / 11) - 2) / 10, 1e-9);
  // backward: 2015 stays, today is brought up by both
  EXPECT_DOUBLE_EQ(backward.front().close, plain.front().close);
  EXPECT_NEAR(backward.back().close, 11 * (10 * plain.back().close + 2) / 100, 1e-9);
  // the amount stays, the volume is what it buys at the adjusted average
  EXPECT_DOUBLE_EQ(backward.back().amount, plain.back().amount);
  const double average = plain.back().amount / plain.back().volume;
  EXPECT_NEAR(backward.back().volume, plain.back().amount / (11 * (10 * average + 2) / 100),
              1e-6 * plain.back().volume);
  EXPECT_DOUBLE_EQ(forward.back().volume, plain.back().volume);
  // futures have no records
  const size_t future = IndexOf(market, 4000, "IF2403");
  EXPECT_DOUBLE_EQ(truth::Bars(market, future, truth::Period::Day, 0, truth::Adjust::Forward).front().close,
                   truth::Bars(market, future, truth::Period::Day).front().close);
}

TEST(Rankings, TheMarketsOrderIsOneTheTruthAllowsAndASwapIsNot) {
  QuoteMarket market = At(37800);
  struct Case {
    int sortType;
    truth::Key key;
  };
  // clang-format off
  const Case cases[] = {{0, truth::Key::ChangePercent}, {14, truth::Key::Amount}, {16, truth::Key::VolumeRatio},
                        {17, truth::Key::BidAskRatio}, {15, truth::Key::Amplitude}, {2, truth::Key::Speed},
                        {9, truth::Key::Volume}};
  // clang-format on
  for (const Case& c : cases)
    for (bool descending : {true, false}) {
      std::vector<std::string> codes;
      for (const peers::SimMerch* m : market.Ranked(1001, c.sortType, descending))
        if (codes.size() < 12) codes.push_back(m->code);
      EXPECT_EQ(truth::CheckOrder(market, 1001, codes, c.key, descending), "") << c.sortType;
      // two rows from the third on swapped, the first two whose keys differ (a tie swapped is no fault)
      const std::vector<truth::Ranked> keys = truth::RankOrder(market, market.MerchsOf(1001), c.key, descending);
      size_t k = 2;
      while (k + 2 < codes.size() && keys[k].key == keys[k + 1].key) ++k;
      std::swap(codes[k], codes[k + 1]);
      const std::string wrong = truth::CheckOrder(market, 1001, codes, c.key, descending);
      EXPECT_EQ(wrong.rfind("row " + std::to_string(k + 1) + " " + codes[k], 0), 0u) << c.sortType << ": " << wrong;
    }
  EXPECT_NE(truth::CheckOrder(market, 1001, {"999999"}, truth::Key::ChangePercent, true), "");
}

}  // namespace
