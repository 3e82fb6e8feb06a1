// 短线监控's judge: each row an event of the day's trades, the rows oldest first.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "TourTruthKit.h"
#include "Truth.h"

namespace e2e {

using namespace truthkit;
using peers::QuoteMarket;

// A row's signal: the event's kind and whether it sells (or falls); false for another text.
static bool SignalOf(const std::string& signal, int& kind, bool& sold) {
  struct T_Signal {
    const char* text;
    int kind;
    bool sold;
  };
  static const T_Signal kSignals[] = {{"500万以上买入", 0, false}, {"500万以上卖出", 0, true}, {"大单买入", 1, false},
                                      {"大单卖出", 1, true},       {"急速拉升", 2, false},     {"急速跳水", 2, true}};
  for (const T_Signal& s : kSignals)
    if (signal == s.text) {
      kind = s.kind, sold = s.sold;
      return true;
    }
  return false;
}

// 短线监控 (33401): each row (异动时间, 股票代码, 股票名称, 异动信号, 提示数值) an event of the merch its
// code and name show, made by a trade of its minute up to the look (truth::ShortTermEventsOf): a
// big order's value the trade's shares, a rapid move's its move in whole percent, a 500万 trade's
// its amount in 万 yuan; the rows in the order of their minutes.
T_TruthVerdict JudgeShortTerm(const qtest::ScreenText& shown, TourMarket& market,
                              const std::vector<uint32_t>& moments) {
  QuoteMarket& mk = market.Market();
  T_TruthVerdict v;
  const uint32_t at = moments.empty() ? mk.Now() : moments.front() + 1;
  T_Look look{at, {}};
  int rows = 0;
  std::map<size_t, std::vector<truth::ShortTermEvent>> made;  // by merch, made once a look
  uint32_t last = 0;  // the latest minute read, as drawn
  std::string before = "the first row";
  for (const auto& line : shown.Lines()) {
    unsigned h = 0, mi = 0;
    int kind = 0;
    bool sold = false;
    if (line.size() < 5 || std::sscanf(line[0]->text.c_str(), "%2u:%2u", &h, &mi) != 2 ||
        !SignalOf(Trimmed(line[3]->text), kind, sold))
      continue;
    ++rows;
    const std::string code = Trimmed(line[1]->text), name = Trimmed(line[2]->text), value = Trimmed(line[4]->text);
    const uint32_t minute = mk.Today() + h * 3600 + mi * 60;
    const std::string what = code + " " + line[0]->text + " " + Trimmed(line[3]->text);
    look.checks.push_back(T_Check{"order", what + " after " + before, 0, minute >= last});
    if (minute >= last) last = minute, before = line[0]->text;
    // the events of its minute, kind and side: the one whose value agrees, else the first
    bool named = false, found = false;
    T_Check best{what, value, 0, false};
    for (const peers::SimMerch& m : mk.Merchs()) {
      if (m.code != code || (m.name != name && m.shortName != name)) continue;
      named = true;
      if (!made.count(m.index)) made[m.index] = truth::ShortTermEventsOf(mk, m.index, at);
      for (const truth::ShortTermEvent& e : made[m.index]) {
        if (e.time - e.time % 60 != minute || e.kind != kind || e.sold != sold) continue;
        const double truth = kind == 0 ? e.price * e.volume : kind == 1 ? e.volume : e.change;
        const T_Check c = Compare(what, value, truth);
        if (!found || c.agrees) best = c;
        found = true;
        if (c.agrees) break;
      }
    }
    if (!found) best.shown = value + (named ? " (no such event of its trades)" : " (no merch of that code and name)");
    look.checks.push_back(best);
    if (rows >= 20) break;
  }
  if (!rows) {
    v.detail = "no event's row read";
    return v;
  }
  return Verdict({look}, std::to_string(rows) + " events");
}

}  // namespace e2e
