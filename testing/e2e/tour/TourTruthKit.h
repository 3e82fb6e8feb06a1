// What the tour's truth judges share (TourTruth.cpp and the judges in files of their own): the
// figures compared at a look, the verdict of the best look, the moments to look at and the merch
// a view shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "QuoteMarket.h"
#include "ScreenText.h"
#include "TourTruth.h"
#include "Truth.h"

namespace e2e::truthkit {

std::string Trimmed(const std::string& s);
// "(600000)" or "600000" -> "600000"; a contract's capitals and digits too; "" for other texts.
std::string CodeIn(std::string s);
// The merch a view shows: a code among its texts (the one whose name it shows too), else the
// code the page's quote panel shows.
const peers::SimMerch* ShownMerch(const peers::QuoteMarket& market, const qtest::ScreenText& own,
                                  const WindowTree& tree, bool hongKongNameFirst = false);

// One figure compared: the shown text, the truth, and whether they agree.
struct T_Check {
  std::string name, shown;
  double truth = 0;
  bool agrees = false;
};

struct T_Look {
  uint32_t at = 0;
  std::vector<T_Check> checks;
  int Agreeing() const {
    int n = 0;
    for (const T_Check& c : checks) n += c.agrees;
    return n;
  }
};

// A figure for a message.
std::string Figure(double v);
// A shown figure against a truth: "-" or nothing agrees with a truth of none (zero).
T_Check Compare(const std::string& name, const std::string& shown, double truth, bool blankWhenZero = true);
// An indicator's figure, which the formula library computes in single precision from prices of the
// size of `price`: a line that is a difference of averages (MACD's DIF and DEA) carries their float
// noise, some tenths of a millionth of the price (a future at 9500 traded in whole units: DEA 38.10
// for 38.0942), allowed beside the shown decimals.
T_Check CompareIndicator(const std::string& name, const std::string& shown, double truth, double price);
// The judgement of the best look: agreeing when all its checks do, else what differs ("order"
// checks name their shown text alone).
T_TruthVerdict Verdict(const std::vector<T_Look>& looks, const std::string& what);
// The moments to look at around the terminal's clock, latest first (the market stepped to them).
std::vector<uint32_t> Moments(TourMarket& market, const WindowTree& tree);
// For a view figured once, when it was asked (TourMarket::NoteAsk): the moments from the ask (less the
// clock's lead) to the latest of `moments`, latest first; `moments`' latest alone without an ask.
std::vector<uint32_t> MomentsSinceAsk(TourMarket& market, const std::vector<uint32_t>& moments);

}  // namespace e2e::truthkit

namespace e2e {

// The order-flow views (TourTruthOrderFlow.cpp): 大单排行's eight boxes and 大单统计's report,
// today's trades classed by their amount (truth::OrderFlowOf).
T_TruthVerdict JudgeBigOrderRank(const qtest::ScreenText& shown, TourMarket& market,
                                 const std::vector<uint32_t>& moments);
T_TruthVerdict JudgeBigOrderReport(const qtest::ScreenText& shown, TourMarket& market,
                                   const std::vector<uint32_t>& moments);
// 资金流向 (33407): one merch's buys and sells by class, in its pie, its bars and its net amounts.
T_TruthVerdict JudgeCapitalFlow(const qtest::ScreenText& shown, const WindowTree& tree, TourMarket& market,
                                const std::vector<uint32_t>& moments);


// A chart's merch by its title: "松禾 600000:33.11" (name, code, the newest price) or, for `kind`
// Index, "东湾综指:3530.30"; null when none is read.
const peers::SimMerch* ChartTitleMerch(const peers::QuoteMarket& market, const qtest::ScreenText& shown,
                                       peers::SimKind kind, std::string* price = nullptr);
// The trend's title at its newest minute (the name's price, 均线, the volume lines) for `merch`.
T_TruthVerdict JudgeTrendOf(const qtest::ScreenText& shown, const peers::SimMerch& merch, TourMarket& market,
                            const std::vector<uint32_t>& moments);
// 多股同列 (33398): each cell's trend, its merch by the name its title shows.
T_TruthVerdict JudgeMultiMerchTrend(const qtest::ScreenText& shown, TourMarket& market,
                                    const std::vector<uint32_t>& moments);
// 多周期同列 (33402): each cell's K-line, titled by its merch's name and its period, by the last-price box
// on its axis: that period's newest bar's close; fewer titles read than `cellsExpected` is worth another look.
T_TruthVerdict JudgeMultiPeriodKLine(const qtest::ScreenText& shown, TourMarket& market,
                                     const std::vector<uint32_t>& moments, int cellsExpected);
// AH行情 (33421): each pair's H and A figures, the pair as the servers' table pairs them, and the H
// share's discount at the yuan's rate (CNYHKD).
T_TruthVerdict JudgeAHReport(const qtest::ScreenText& shown, TourMarket& market, const std::vector<uint32_t>& moments);
// 套利报价表 (33399): each two-leg model ("A/B" a ratio, "A-B" a difference of its legs' full
// names): the legs' prices and the spreads of their last, open and previous close, at the books.
T_TruthVerdict JudgeArbitrageReport(const qtest::ScreenText& shown, TourMarket& market,
                                    const std::vector<uint32_t>& moments);
// 套利K线图 (33377) and 套利分时图 (33400, `trend`): the spread's bars (the legs' bars of the same
// time, their closes' ratio or difference), the trend's 收盘价差 and the MACD of its title.
T_TruthVerdict JudgeArbitrageChart(const qtest::ScreenText& shown, TourMarket& market,
                                   const std::vector<uint32_t>& moments, bool trend);
// 期权分析模式 (33382 in its analysis mode): the spot and future panel ("现货", "期货" rows: the future
// its name shows and the index it is on) and the calls' and puts' volume totals of its chain.
T_TruthVerdict JudgeOptionsAnalysis(const qtest::ScreenText& shown, TourMarket& market,
                                    const std::vector<uint32_t>& moments);
// The panels beside a chart page (TourTruthPanels.cpp): 多空资金 (33408) and 主力成本 (33409) for the
// merch of their page, 新大利市 (33361) for its Hong Kong share, 港股成交统计 (33385) by its days.
T_TruthVerdict JudgeLongShortMoney(const qtest::ScreenText& shown, const WindowTree& tree, TourMarket& market,
                                   const std::vector<uint32_t>& moments);
T_TruthVerdict JudgeMainCost(const qtest::ScreenText& shown, const WindowTree& tree, TourMarket& market,
                             const std::vector<uint32_t>& moments);
T_TruthVerdict JudgeWideLucky(const qtest::ScreenText& shown, const peers::SimMerch& m, TourMarket& market,
                              const std::vector<uint32_t>& moments);
T_TruthVerdict JudgeMarketStatistics(const qtest::ScreenText& shown, TourMarket& market);
// 板块列表 (33367) by the blocks of the servers' block file; 市场轮廓 (33359) and 四度空间 (33384) for
// the Hong Kong share they show.
T_TruthVerdict JudgeBlockReport(const qtest::ScreenText& shown, TourMarket& market, const std::vector<uint32_t>& moments);
T_TruthVerdict JudgeHourGlass(const qtest::ScreenText& shown, const peers::SimMerch& m, TourMarket& market,
                              const std::vector<uint32_t>& moments);
// 相关数值 (33372) and 基本数据 (33360) for the merch they show, 财富追踪 (33357) by its rows' bars.
T_TruthVerdict JudgeRelatedValues(const qtest::ScreenText& shown, const WindowTree& tree, TourMarket& market,
                                  const std::vector<uint32_t>& moments);
T_TruthVerdict JudgeFinancePanel(const qtest::ScreenText& shown, const peers::SimMerch& m, TourMarket& market,
                                 const std::vector<uint32_t>& moments);
// 筹码分布 (33375): the chips of the day bars up to the day its date line names (truth::ChipsOf), its
// merch by its title ("name code").
T_TruthVerdict JudgeChips(const qtest::ScreenText& shown, TourMarket& market, const std::vector<uint32_t>& moments);
// 持仓仓位 (33403) for the merch of its page.
T_TruthVerdict JudgePositionGauge(const qtest::ScreenText& shown, const WindowTree& tree, TourMarket& market,
                                  const std::vector<uint32_t>& moments);
T_TruthVerdict JudgeSignalRows(const qtest::ScreenText& shown, TourMarket& market, const std::vector<uint32_t>& moments);
T_TruthVerdict JudgeMarketProfile(const qtest::ScreenText& shown, const peers::SimMerch& m, TourMarket& market,
                                  const std::vector<uint32_t>& moments);
// 今日vcm关注: the watched merchs' volatility-control windows of today (the system's HSICC and
// HHICC; a new user adds none), each row's window and prices.
T_TruthVerdict JudgeVcmWatch(const qtest::ScreenText& shown, TourMarket& market);
// 经纪监察: the broker its edit names, the Hong Kong main board's stocks whose bid (left column) and ask
// (right) queues hold that seat, in the market's order, "code-times" when more than once.
T_TruthVerdict JudgeBrokerWatch(const qtest::ScreenText& shown, TourMarket& market,
                                const std::vector<uint32_t>& moments);
// 分时区间分析 (a trend's interval statistics, the right click's 分时区间统计) of `merch`: the interval its
// 起始时间 and 终止时间 name, its bars' figures (truth::IntervalOf: 区间均价 a merch's amount over its
// volume, an index's its own average line) and its trades' (the count, 内盘/外盘, the big trades from the
// 大单限值 on, each kind's share of the volume), each at its own moment.
// 区间统计 (a K-line's interval statistics, the right click's 区间统计 over the shown bars) of `merch`: the bars
// of its 起始时间 to its 终止时间 in the K-line's period, their prices, 成交量, 成交额, 加权均价, 区间涨幅 from the
// close before them, 区间振幅, 区间换手 over the circulating shares and their count.
T_TruthVerdict JudgeKLineInterval(const qtest::ScreenText& shown, const peers::SimMerch& merch, truth::Period period,
                                  TourMarket& market, const std::vector<uint32_t>& moments);
T_TruthVerdict JudgeTrendInterval(const qtest::ScreenText& shown, const peers::SimMerch& merch, TourMarket& market,
                                  const std::vector<uint32_t>& moments);
// 闪电图 (33353): its title at the newest trade: the price, the average line and the VOLFS lines.
T_TruthVerdict JudgeTickChart(const qtest::ScreenText& shown, TourMarket& market, const std::vector<uint32_t>& moments);
// 短线监控 (33401, TourTruthShortTerm.cpp): each row an event of the day's trades of its merch at its
// minute (truth::ShortTermEventsOf), its value the event's, the rows oldest first.
T_TruthVerdict JudgeShortTerm(const qtest::ScreenText& shown, TourMarket& market, const std::vector<uint32_t>& moments);

}  // namespace e2e
