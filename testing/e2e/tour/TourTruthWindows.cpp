// Windows judged against the market: 今日vcm关注's list of today's volatility-control windows.
#include <cstdio>
#include <set>

#include "TourTruthKit.h"
#include "Truth.h"

namespace e2e {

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
  std::set<std::string> due;
  for (const char* code : {"HSICC", "HHICC"})
    if (const peers::SimMerch* m = mk.Find(2006, code)) {
      const peers::SimVcm w = mk.Vcm(m->index);
      if (w.start >= day && w.start < day + 86400 && w.end >= day && w.end < day + 86400) due.insert(m->code);
    }
  T_Look look{mk.Now(), {}};
  std::set<std::string> listed;
  const auto clock = [](int64_t t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(t / 3600 % 24), int(t / 60 % 60), int(t % 60));
    return std::string(text);
  };
  for (size_t r = 0; r < grid->rows.size(); ++r) {
    const std::string code = Trimmed(grid->Cell(r, "代码"));
    if (code.empty()) continue;
    listed.insert(code);
    const peers::SimMerch* m = nullptr;
    for (const peers::SimMerch& c : mk.Merchs())
      if (c.code == code && (c.flags & 512 || c.market == 2006) && !m) m = &c;
    if (!m) {
      look.checks.push_back(T_Check{code, "no merch of that code under volatility control", 0, false});
      continue;
    }
    const peers::SimVcm w = mk.Vcm(m->index);
    const bool today = w.start >= day && w.start < day + 86400;
    look.checks.push_back(T_Check{code + " window", grid->Cell(r, "开始") + "-" + grid->Cell(r, "结束"), 0,
                                  today && grid->Cell(r, "开始") == clock(w.start) && grid->Cell(r, "结束") == clock(w.end)});
    look.checks.push_back(Compare(code + " 参考价", grid->Cell(r, "参考价"), w.reference));
    look.checks.push_back(Compare(code + " 最高价", grid->Cell(r, "最高价"), w.upper));
    look.checks.push_back(Compare(code + " 最低价", grid->Cell(r, "最低价"), w.lower));
  }
  for (const std::string& code : due)
    if (!listed.count(code)) look.checks.push_back(T_Check{code + " listed", "left out of the list", 0, false});
  look.checks.push_back(T_Check{"the watched windows of today", std::to_string(listed.size()) + " listed", 0,
                                listed.size() >= due.size()});
  return Verdict({look}, std::to_string(listed.size()) + " of the watched merchs' " + std::to_string(due.size()) +
                             " windows of today");
}

}  // namespace e2e
