// Windows judged against the market: 今日vcm关注's list of today's volatility-control windows, 经纪监察's
// stocks of a broker and
// 分时区间分析's figures of a trend's interval, 区间统计's of a K-line's shown bars.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TourTruthKit.h"
#include "Truth.h"

namespace e2e {

// Judges the list in both directions at the market's present moment: a shown row has to match the
// window its merch has today, and a window due today has to be among the shown rows. A check with
// a false last field is a disagreement, so problems with single rows are gathered rather than
// ending the judgement.
T_TruthVerdict JudgeVcmWatch(const qtest::ScreenText& shown, TourMarket& market) {
  using namespace truthkit;
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  const auto grid = shown.Grid({"代码", "开始", "结束", "参考价", "最高价", "最低价"});
  if (!grid) {
    v.detail = "no 代码/开始/结束/参考价/最高价/最低价 header (the list folded)";
    return v;
  }
  // the watched merchs with a window on the market's day
  const uint32_t day = truth::TradingDayOf(mk.Now());
  // Codes whose window both starts and ends within the half-open range from `day` to `day +
  // 86400`; a window that runs past midnight is not demanded of the list.
  std::set<std::string> due;
  for (const char* code : {"HSICC", "HHICC"})
    if (const peers::SimMerch* m = mk.Find(2006, code)) {
      const peers::SimVcm w = mk.Vcm(m->index);
      if (w.start >= day && w.start < day + 86400 && w.end >= day && w.end < day + 86400) due.insert(m->code);
    }
  T_Look look{mk.Now(), {}};
  std::set<std::string> listed;
  // Takes the time of day out of a stamp in seconds, so a remainder of 34200 within the day reads
  // "09:30:00", the text the grid's cells are compared with.
  const auto clock = [](int64_t t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(t / 3600 % 24), int(t / 60 % 60), int(t % 60));
    return std::string(text);
  };
  for (size_t r = 0; r < grid->rows.size(); ++r) {
    const std::string code = Trimmed(grid->Cell(r, "代码"));
    // Rows without a code are passed over and do not count as listed.
    if (code.empty()) continue;
    listed.insert(code);
    const peers::SimMerch* m = nullptr;
    // A code may occur in more than one market, so the first merch that either has flag bit 512
    // set or belongs to market 2006 is taken.
    for (const peers::SimMerch& c : mk.Merchs())
      if (c.code == code && (c.flags & 512 || c.market == 2006) && !m) m = &c;
    if (!m) {
      look.checks.push_back(T_Check{code, "no merch of that code under volatility control", 0, false});
      continue;
    }
    const peers::SimVcm w = mk.Vcm(m->index);
    // Here the start alone decides whether the window is today's; its end is compared as clock
    // text below.
    const bool today = w.start >= day && w.start < day + 86400;
    look.checks.push_back(T_Check{code + " window", grid->Cell(r, "开始") + "-" + grid->Cell(r, "结束"), 0,
                                  today && grid->Cell(r, "开始") == clock(w.start) && grid->Cell(r, "结束") == clock(w.end)});
    look.checks.push_back(Compare(code + " 参考价", grid->Cell(r, "参考价"), w.reference));
    look.checks.push_back(Compare(code + " 最高价", grid->Cell(r, "最高价"), w.upper));
    look.checks.push_back(Compare(code + " 最低价", grid->Cell(r, "最低价"), w.lower));
  }
  // The other direction: a due code that no row showed gets a failing check of its own, which the
  // loop over the rows could not notice.
  for (const std::string& code : due)
    if (!listed.count(code)) look.checks.push_back(T_Check{code + " listed", "left out of the list", 0, false});
  // Extra rows are allowed, as they were judged one by one above. `listed` is a set, so a code
  // shown twice counts once.
  look.checks.push_back(T_Check{"the watched windows of today", std::to_string(listed.size()) + " listed", 0,
                                listed.size() >= due.size()});
  return Verdict({look}, std::to_string(listed.size()) + " of the watched merchs' " + std::to_string(due.size()) +
                             " windows of today");
}

T_TruthVerdict JudgeBrokerWatch(const qtest::ScreenText& shown, TourMarket& market,
                                 const std::vector<uint32_t>& moments) {
  using namespace truthkit;
  // The captions fix the geometry first, since the broker's number is looked for above them and
  // the stock rows below them; then the columns read are compared with the truth at each moment.
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  const auto* seatHead = shown.Find("经纪");
  const auto* buyHead = shown.Find("买盘信息(10)");
  const auto* sellHead = shown.Find("卖盘信息(20)");
  if (!seatHead || !buyHead || !sellHead) {
    v.detail = "no 经纪/买盘信息/卖盘信息 captions read";
    return v;
  }
  // the broker followed: the number in the edit above the grids
  const auto digits = [](const std::string& t) {
    // An empty text is no number, which matters because all_of is true for an empty range.
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // The first all-digit text that ends above the 经纪 caption wins; 0 stands for none found yet.
  int seat = 0;
  for (const auto& i : shown.Items())
    if (i.bottom <= seatHead->top && digits(Trimmed(i.text)) && !seat) seat = std::atoi(Trimmed(i.text).c_str());
  if (!seat) {
    v.detail = "no broker number read in the edit";
    return v;
  }
  // each column's rows top down: "code-times  name", the times left out when once
  const int middle = (buyHead->right + sellHead->left) / 2;
  // Index 0 holds the bid column and 1 the ask column, the same numbering as `side` below. The top
  // edge goes with the text so that sorting restores the drawn order.
  std::vector<std::pair<int, std::string>> rows[2];
  for (const auto& i : shown.Items()) {
    // Leaves out the captions and whatever is drawn in the 经纪 column at the left.
    if (i.top <= buyHead->bottom || i.left <= seatHead->right) continue;
    // "01234-3  name" gives `first` "01234-3" and `code` "01234". Texts whose code part is not
    // exactly five digits, such as a name drawn on its own, are dropped.
    const std::string t = Trimmed(i.text);
    const std::string first = t.substr(0, t.find(' '));
    const std::string code = first.substr(0, first.find('-'));
    if (code.size() != 5 || !digits(code)) continue;
    rows[i.CentreX() < middle ? 0 : 1].emplace_back(i.top, first);
  }
  std::vector<const peers::SimMerch*> merchs = mk.MerchsOf(2002);
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    // Cleared by queueOf as soon as one merch's queues are not available at this moment. The look
    // is then discarded whole, because a truth list built from some of the queues would disagree
    // for the wrong reason.
    bool kept = true;
    const auto queueOf = [&](size_t merch, int side) {
      // HongKongAt fills both sides at once; BrokerStocksOf asks for one side at a time.
      std::vector<peers::SimQueueItem> queues[2];
      truth::BrokerDay day;
      if (!market.HongKongAt(merch, at, queues, &day)) kept = false;
      return queues[side ? 1 : 0];
    };
    T_Look look{at, {}};
    for (int side = 0; side < 2; ++side) {
      // Sorts by top edge and then by text. Repeating it for a later moment changes nothing.
      std::sort(rows[side].begin(), rows[side].end());
      const std::vector<truth::BrokerStock> truth =
          truth::BrokerStocksOf(merchs, static_cast<uint16_t>(seat), side, queueOf);
      // The lists are compared as text, so order, codes and times must all agree: a stock queued
      // three times is "01234-3", one queued once is "01234". The truth is cut to the number of
      // rows shown, except for an empty column, which is held against the whole truth so that
      // showing nothing does not pass for agreement.
      std::string shownList, truthList;
      for (const auto& r : rows[side]) shownList += (shownList.empty() ? "" : " ") + r.second;
      // as many as the column shows (a longer list runs below the window)
      for (size_t k = 0; k < truth.size() && (k < rows[side].size() || rows[side].empty()); ++k)
        truthList += (truthList.empty() ? "" : " ") + truth[k].code +
                     (truth[k].times > 1 ? "-" + std::to_string(truth[k].times) : "");
      look.checks.push_back(T_Check{std::string(side ? "卖盘信息" : "买盘信息") + " order of " + std::to_string(seat),
                                    "shown " + shownList + ", truth " + truthList, 0, shownList == truthList});
    }
    if (kept) looks.push_back(std::move(look));
  }
  // Reached when no moment had all its queues, or when no moments were given.
  if (looks.empty()) {
    v.detail = std::to_string(seat) + ": no queues kept at the moments shown";
    return v;
  }
  return Verdict(looks, std::to_string(seat) + "'s " + std::to_string(rows[0].size()) + " bid and " +
                            std::to_string(rows[1].size()) + " ask stocks");
}

}  // namespace e2e

namespace e2e {

namespace {

// The text right of the label drawn exactly so ("主买大单", not the legend's "主买大单:").
std::optional<std::string> ExactlyRightOf(const qtest::ScreenText& shown, const std::string& label) {
  // A label may be drawn more than once; an occurrence with nothing to its right is passed over
  // and the next one tried.
  for (const auto& l : shown.Items()) {
    if (truthkit::Trimmed(l.text) != label) continue;
    const qtest::T_ScreenItem* best = nullptr;
    // Texts on one line can differ a little in height, so centres may lie apart by half the
    // label's height, and by at least 3 pixels. The 2 pixels allowed at the label's right edge
    // admit a value that slightly overlaps it.
    const int tolerance = std::max(3, (l.bottom - l.top) / 2);
    for (const auto& i : shown.Items())
      if (&i != &l && i.left >= l.right - 2 && std::abs(i.CentreY() - l.CentreY()) <= tolerance &&
          !truthkit::Trimmed(i.text).empty() && (!best || i.left < best->left))
        best = &i;
    if (best) return truthkit::Trimmed(best->text);
  }
  return std::nullopt;
}

// "12/31 09:31" -> that minute of the market's day (its bar's stamp); 0 when not read.
uint32_t StampOf(const peers::QuoteMarket& mk, const std::optional<std::string>& text) {
  // All four numbers must be there, but the date comes from the market's Today(): "12/31 09:31"
  // gives Today() + 34260. The month and day serve only to recognise the form.
  unsigned month = 0, day = 0, h = 0, m = 0;
  if (!text || std::sscanf(text->c_str(), "%u/%u %u:%u", &month, &day, &h, &m) != 4) return 0;
  return mk.Today() + h * 3600 + m * 60;
}

// "0.35(1.05%)": the figure and the per cent in brackets.
bool SplitBracket(const std::optional<std::string>& text, std::string* figure, std::string* inside) {
  // On false both outputs are left as they were, and the callers then compare the whole text
  // instead.
  if (!text) return false;
  const size_t open = text->find('('), close = text->rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  *figure = text->substr(0, open);
  *inside = text->substr(open + 1, close - open - 1);
  return true;
}

}  // namespace

T_TruthVerdict JudgeTrendInterval(const qtest::ScreenText& shown, const peers::SimMerch& m, TourMarket& market,
                                  const std::vector<uint32_t>& moments) {
  using namespace truthkit;
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  // StampOf returns 0 for a text it cannot read, so a missing time and an unreadable one take the
  // same way out, marked unsettled.
  const uint32_t first = StampOf(mk, shown.RightOf("起始时间")), last = StampOf(mk, shown.RightOf("终止时间"));
  if (!first || !last || last < first) {
    v.detail = "分时区间分析 of " + m.code + ": no 起始时间/终止时间 read (the interval's ticks not in yet)";
    v.bUnsettled = true;
    return v;
  }
  // the trend's first point is the day's opening match, stamped with the open (09:30), before the
  // minute stamped 09:31: a point of the interval without a trade of its own
  const std::vector<truth::Bar> day = truth::TodayMinutes(mk, m.index);
  // With the first bar stamped 09:31, an interval from 09:30 passes this test and gets one point
  // more than its bars.
  const bool openingPoint = !day.empty() && first + 60 == day.front().time;
  // An unread limit becomes 0, and then no trade counts as big: the loop over the trades puts them
  // all among the small ones.
  const int threshold = std::atoi(shown.RightOf("大单限值").value_or("0").c_str());
  // A label that is missing gives an empty text, so its check is still made instead of being left
  // out.
  const auto text = [&](const char* label) { return ExactlyRightOf(shown, label).value_or(""); };
  // the bars' figures at the moment of the bars it was given, the trades' at the moment of the trades
  // it fetched (they come after it opened): each group at its own best moment
  std::vector<T_Look> bars, trades;
  // and after each session's close the trend holds a minute filled after it (stamped a minute past
  // the close, no trade of its own): a point of the interval that reaches it
  const peers::SimMarket* own = mk.FindMarket(m.market);
  for (uint32_t at : moments) {
    const truth::Interval t = truth::IntervalOf(mk, m.index, first, last, at);
    T_Look b{at, {}};
    // Counts the extra minutes after session closes. A session closing at 11:30 adds a point
    // stamped 11:31 if the interval includes that stamp and the moment judged is later than 11:30.
    // Sessions whose close is not after their open add none.
    int filled = 0;
    if (own)
      for (const peers::SimSession& s : own->sessions) {
        const uint32_t stamp = mk.Today() + s.close + 60;
        filled += s.close > s.open && stamp >= first && stamp <= last && mk.Today() + s.close < at;
      }
    // For example, 30 minutes with bars, the opening point and one filled minute make 32 points.
    const int points = int(t.minutes) + (openingPoint ? 1 : 0) + filled;
    // Needs at least one real minute, so that an unread figure, which atoi turns into 0, cannot
    // agree with an empty interval.
    b.checks.push_back(T_Check{"分钟数目", text("分钟数目"), double(points),
                               std::atoi(text("分钟数目").c_str()) == points && t.minutes > 0});
    b.checks.push_back(Compare("起始价", text("起始价"), t.open));
    b.checks.push_back(Compare("最高价", text("最高价"), t.high));
    b.checks.push_back(Compare("最低价", text("最低价"), t.low));
    b.checks.push_back(Compare("收盘价", text("收盘价"), t.close));
    b.checks.push_back(Compare("总成交量", text("总成交量"), t.volume));
    b.checks.push_back(Compare("区间均价", text("区间均价"), t.average));
    // Both bracketed figures use these two strings in turn, so the first pair has to be compared
    // before the second split overwrites it. Without brackets the whole text is judged as the
    // figure and the per cent is judged as empty.
    std::string figure, percent;
    const bool rise = SplitBracket(ExactlyRightOf(shown, "区间涨幅"), &figure, &percent);
    b.checks.push_back(Compare("区间涨幅", rise ? figure : text("区间涨幅"), t.rise, false));
    b.checks.push_back(Compare("区间涨幅%", rise ? percent : "", t.risePercent, false));
    const bool amplitude = SplitBracket(ExactlyRightOf(shown, "区间振幅"), &figure, &percent);
    b.checks.push_back(Compare("区间振幅", amplitude ? figure : text("区间振幅"), t.amplitude, false));
    b.checks.push_back(Compare("区间振幅%", amplitude ? percent : "", t.amplitudePercent, false));
    bars.push_back(b);
  }
  // The look with the most agreeing checks, the earliest one on a tie. The list must not be empty,
  // as front() is taken at once.
  const auto bestOf = [](const std::vector<T_Look>& looks) {
    const T_Look* best = &looks.front();
    for (const T_Look& l : looks)
      if (l.Agreeing() > best->Agreeing()) best = &l;
    return best;
  };
  // No moments means no looks; returning here keeps bestOf from an empty list, for the bars and
  // for the trades below alike.
  if (bars.empty()) return Verdict(bars, "分时区间分析 of " + m.code);
  const T_Look* barLook = bestOf(bars);
  // The average per trade mixes both groups: the volume is that of the bars' best moment, the
  // count that of the trades' own moment. 12000 over 40 trades gives 300.
  const double volume = truth::IntervalOf(mk, m.index, first, last, barLook->at).volume;
  for (uint32_t at : moments) {
    const truth::Interval t = truth::IntervalOf(mk, m.index, first, last, at);
    T_Look k{at, {}};
    k.checks.push_back(T_Check{"分笔数目", text("分笔数目"), double(t.trades),
                               std::atoi(text("分笔数目").c_str()) == int(t.trades) && t.trades > 0});
    k.checks.push_back(Compare("每笔均量", text("每笔均量"), t.trades ? volume / double(t.trades) : 0));
    k.checks.push_back(Compare("区间内盘", text("区间内盘"), t.inner));
    k.checks.push_back(Compare("区间外盘", text("区间外盘"), t.outer));
    // the big trades (a side's, from the threshold on) and each kind's share of the volume
    double big[2] = {}, small[2] = {}, all = t.inner + t.outer + t.neutral;
    // Index 0 is the buying side and 1 the selling side, for the counts as for the volumes.
    int bigCount[2] = {};
    for (const truth::TradeRow& r : truth::Trades(mk, m.index, at)) {
      // Moves a trade to the stamp of the minute bar it falls in: 09:30:15 belongs to 09:31, and
      // one at exactly 09:31:00 to 09:32.
      const uint32_t stamp = r.time - r.time % 60 + 60;
      // Trades without a side take no part in big or small; their volume enters through t.neutral.
      if (stamp < first || stamp > last || r.side == 0) continue;
      const int side = r.side > 0 ? 0 : 1;
      if (threshold > 0 && r.volume >= threshold)
        big[side] += r.volume, ++bigCount[side];
      else
        small[side] += r.volume;
    }
    // Splits a text like "1200[3]" into the volume 1200 and the count 3. Without a bracket the
    // whole text is still compared as the volume, and the count check fails.
    const auto sized = [&](const char* label, double truthVolume, int truthCount) {
      const std::string s = text(label);
      const size_t bracket = s.find('[');
      k.checks.push_back(Compare(label, s.substr(0, bracket), truthVolume));
      k.checks.push_back(T_Check{std::string(label) + "个数", s, double(truthCount),
                                 bracket != std::string::npos && std::atoi(s.c_str() + bracket + 1) == truthCount});
    };
    sized("大单成交", big[0] + big[1], bigCount[0] + bigCount[1]);
    sized("主买大单", big[0], bigCount[0]);
    sized("主卖大单", big[1], bigCount[1]);
    // The shares stand in the order of the legends beneath and are taken of `all`, which includes
    // the neutral volume. With no volume at all each is expected to be 0.
    const double shares[] = {big[0], small[0], big[1], small[1], t.neutral};
    const char* legends[] = {"主买大单:", "主买小单:", "主卖大单:", "主卖小单:", "不明成交:"};
    for (int s = 0; s < 5; ++s)
      k.checks.push_back(Compare(legends[s], ExactlyRightOf(shown, legends[s]).value_or(""),
                                 all > 0 ? shares[s] / all * 100 : 0, false));
    trades.push_back(k);
  }
  const T_Look* tradeLook = bestOf(trades);
  // Both best looks become one, so that the verdict weighs bars and trades together although they
  // may come from different moments.
  T_Look both{barLook->at, barLook->checks};
  both.checks.insert(both.checks.end(), tradeLook->checks.begin(), tradeLook->checks.end());
  const auto clock = [](uint32_t t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", t % 86400 / 3600, t % 3600 / 60, t % 60);
    return std::string(text);
  };
  v = Verdict({both}, "分时区间分析 of " + m.code + " " + truth::TimeText(first).substr(11) + "-" +
                          truth::TimeText(last).substr(11) + " (its bars at " + clock(barLook->at) + ", its trades at " +
                          clock(tradeLook->at) + ")");
  return v;
}

}  // namespace e2e

namespace e2e {

namespace {

// "2026/08/12", "2026-08-12", "2026/8/12(三)" and the like -> that day's midnight; 0 when not read.
uint32_t IntervalDayOf(const std::optional<std::string>& text) {
  // Whatever follows the day number, such as a weekday in brackets, is ignored. The two separators
  // may be any characters.
  unsigned y = 0, mo = 0, d = 0;
  char sep1 = 0, sep2 = 0;
  if (!text || std::sscanf(text->c_str(), "%u%c%u%c%u", &y, &sep1, &mo, &sep2, &d) != 5 || y < 1990 || !mo || !d)
    return 0;
  // 2026/08/12 becomes year 126, month 7, day 12. timegm reads the fields as UTC, so the machine's
  // time zone does not shift the midnight.
  std::tm tm{};
  tm.tm_year = int(y) - 1900, tm.tm_mon = int(mo) - 1, tm.tm_mday = int(d);
  return uint32_t(timegm(&tm));
}

}  // namespace

// The texts right of a label on its line, joined (a date picker draws its fields one by one: "2026", "/", "3").
std::optional<std::string> JoinedRightOf(const qtest::ScreenText& shown, const std::string& label) {
  for (const auto& l : shown.Items()) {
    if (truthkit::Trimmed(l.text) != label) continue;
    // Unlike ExactlyRightOf, which stops at the nearest text, this keeps everything on the line to
    // the right of the label.
    std::vector<const qtest::T_ScreenItem*> right;
    const int tolerance = std::max(3, (l.bottom - l.top) / 2);
    for (const auto& i : shown.Items())
      if (&i != &l && i.left >= l.right - 2 && std::abs(i.CentreY() - l.CentreY()) <= tolerance) right.push_back(&i);
    // The order in which the items were recorded need not be left to right, so they are sorted
    // before joining.
    std::sort(right.begin(), right.end(), [](auto* a, auto* b) { return a->left < b->left; });
    std::string joined;
    for (const auto* i : right) joined += truthkit::Trimmed(i->text);
    if (!joined.empty()) return joined;
  }
  return std::nullopt;
}

// For each moment the bars between the two shown days are summed up afresh and compared. Moments
// without a bar in the interval give no look.
T_TruthVerdict JudgeKLineInterval(const qtest::ScreenText& shown, const peers::SimMerch& m, truth::Period period,
                                  TourMarket& market, const std::vector<uint32_t>& moments) {
  using namespace truthkit;
  peers::QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  const uint32_t from = IntervalDayOf(JoinedRightOf(shown, "起始时间")), to = IntervalDayOf(JoinedRightOf(shown, "终止时间"));
  // The dialog's dates are read as whole days, so periods measured in minutes are refused here.
  if (!from || !to || to < from || truth::PeriodMinutes(period) != 0) {
    v.detail = "区间统计 of " + m.code + ": no 起始时间/终止时间 of days read";
    return v;
  }
  const auto text = [&](const char* label) { return ExactlyRightOf(shown, label).value_or(""); };
  std::vector<T_Look> looks;
  for (uint32_t at : moments) {
    const std::vector<truth::Bar> bars = truth::Bars(mk, m.index, period, at);
    // Starting from `first` at the end of the list marks "none found", which the test after the
    // loop relies on.
    size_t first = bars.size(), last = 0;
    for (size_t i = 0; i < bars.size(); ++i)
      if (bars[i].time >= from && bars[i].time <= to) first = std::min(first, i), last = i;
    if (first == bars.size()) continue;
    double high = bars[first].high, low = bars[first].low, volume = 0, amount = 0;
    for (size_t i = first; i <= last; ++i) {
      high = std::max(high, bars[i].high), low = std::min(low, bars[i].low);
      volume += bars[i].volume, amount += bars[i].amount;
    }
    // The rise is measured from the close of the bar before the interval. When the interval begins
    // with the oldest bar there is none, and that bar's own close serves.
    const double close = bars[last].close, reference = first > 0 ? bars[first - 1].close : bars[first].close;
    const double shares = mk.Finance(m.index).circulatingShares;
    T_Look l{at, {}};
    const int count = int(last - first + 1);
    l.checks.push_back(T_Check{"分析数目", text("分析数目"), double(count), std::atoi(text("分析数目").c_str()) == count});
    l.checks.push_back(Compare("开盘价", text("开盘价"), bars[first].open));
    l.checks.push_back(Compare("最高价", text("最高价"), high));
    l.checks.push_back(Compare("最低价", text("最低价"), low));
    l.checks.push_back(Compare("收盘价", text("收盘价"), close));
    l.checks.push_back(Compare("成交量", text("成交量"), volume));
    l.checks.push_back(Compare("成交额", text("成交额"), amount));
    l.checks.push_back(Compare("加权均价", text("加权均价"), volume > 0 ? amount / volume : 0));
    std::string figure, percent;
    const bool rise = SplitBracket(ExactlyRightOf(shown, "区间涨幅"), &figure, &percent);
    // A close of 11 against a reference of 10 is a rise of 1 and 10 per cent.
    l.checks.push_back(Compare("区间涨幅", rise ? figure : text("区间涨幅"), close - reference, false));
    l.checks.push_back(Compare("区间涨幅%", rise ? percent : "", (close - reference) / reference * 100, false));
    const bool amplitude = SplitBracket(ExactlyRightOf(shown, "区间振幅"), &figure, &percent);
    // The per cent here is taken of the low, not of the reference: 12 over 10 gives 2 and 20 per
    // cent.
    l.checks.push_back(Compare("区间振幅", amplitude ? figure : text("区间振幅"), high - low, false));
    l.checks.push_back(Compare("区间振幅%", amplitude ? percent : "", (high - low) / low * 100, false));
    // Without a count of circulating shares there is no turnover to compare, and the division is
    // avoided.
    if (shares > 0) l.checks.push_back(Compare("区间换手", text("区间换手"), volume / shares * 100, false));
    looks.push_back(std::move(l));
  }
  return Verdict(looks, "区间统计 of " + m.code + " " + truth::PeriodName(period) + " " + truth::TimeText(from) + "-" +
                            truth::TimeText(to));
}

}  // namespace e2e
