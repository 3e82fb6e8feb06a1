#include "TourTable.h"

#include <iterator>

namespace e2e {

namespace {

using S = E_TourShows;

// The parts of a few views where their data is drawn, per cent of the view's box (the judge's
// evidence, TourJudge.h), for views whose data sits at the edges or is sparse by nature.
// the star chart's stars, between its scales and its side panel
constexpr T_Evidence kStars{E_Evidence::Marks, 5, 0, 89, 94};
// the finance panel's first column of figures (its captions lie left of it)
constexpr T_Evidence kFinanceFigures{E_Evidence::Values, 20, 12, 34, 100};
// the compact quote panel's first column of prices, under its title
constexpr T_Evidence kQuotePrices{E_Evidence::Values, 20, 6, 34, 15};
// the first rows of the wealth tracker's list of signals, under its periods' states
constexpr T_Evidence kSignals{E_Evidence::Values, 0, 18, 100, 40};
// the main-cost chart's lines and legend, under its title
constexpr T_Evidence kCosts{E_Evidence::Values, 0, 5, 100, 100};
// a picture drawn at its own size in the middle of the pane (a gauge, a state's sign)
constexpr T_Evidence kCentredPicture{E_Evidence::Values, 25, 25, 75, 75};
// the note pad's head: its title and buttons (a new user's diary holds no note, and the pad stands as
// wide as the frame's bar, so its whole box is nearly blank)
constexpr T_Evidence kNotePadHead{E_Evidence::Values, 0, 0, 100, 20};
// the related values' column of values, right of their captions
constexpr T_Evidence kRelatedValues{E_Evidence::Values, 80, 5, 100, 45};
// the spread's curve over the arbitrage trend's plot, between its scales
constexpr T_Evidence kSpreadCurve{E_Evidence::Curve, 4, 5, 96, 74};
// the tick chart's price and average curves over its plot, between its scales and under its title
// (early in the day its ticks fill a part of the plot only)
constexpr T_Evidence kTickCurves{E_Evidence::Curve, 5, 5, 95, 72};
// a trend's price curve over its plot, between its scales and above the volume (by 10:00 its minutes
// fill a part of the plot only, and the opening match's volume bar stands over the minutes after it)
constexpr T_Evidence kTrendCurve{E_Evidence::Curve, 5, 3, 95, 72};
// the large trades' rows under the monitor's tabs (a minute's trades may all be buys: one colour)
constexpr T_Evidence kLargeTrades{E_Evidence::Values, 0, 10, 100, 100};
// the short-term monitor's first rows under its header (by 10:00 the block's trades made a few events,
// oldest at the top)
constexpr T_Evidence kFirstEvents{E_Evidence::Values, 0, 3, 100, 12};
// the Hong Kong statistics table's day columns, right of its block and item captions (above its scroll bar)
constexpr T_Evidence kDayFigures{E_Evidence::Values, 30, 5, 98, 95};
// the add-stocks panel's two picture buttons in its middle (the panel holds no figures: an empty
// header row in its top band and these; without its skin's picture the buttons are not drawn)
constexpr T_Evidence kAddButtons{E_Evidence::Values, 30, 44, 70, 56};

// clang-format off
const T_TourRow kRows[] = {
  // ---- views, from the caption menus ----
  {"报价列表", 2101, "", S::View, 33358},
  {"分时走势", 2102, "", S::View, 33351, 0, "", "", kTrendCurve},
  {"买卖盘 (分时走势页)", 2102, "", S::View, 33354},
  {"分笔成交 (分时走势页)", 2102, "", S::View, 33355},
  {"K线分析", 2103, "", S::View, 33352},
  {"闪电图", 2104, "", S::View, 33353, 0, "", "", kTickCurves},
  {"港股分时", 2105, "", S::View, 33351, 0, "", "", kTrendCurve},
  {"最新报价", 0, "", S::View, 33366, 0, "", "", kQuotePrices},
  {"港股K线", 2106, "", S::View, 33352},
  {"新闻资讯", 2107, "", S::View, 33356},
  {"热点挖掘", 2108, "", S::View, 33368, 0, "", "", kStars},
  {"行情", 2100, "", S::View, 33358},
  {"阶段排行", 2301, "key:Return", S::View, 33376},
  {"套利K线图", 2302, "key:F5", S::View, 33377},
  {"套利分时图", 2302, "key:F5;key:F5", S::View, 33400, 0, "", "", kSpreadCurve},
  {"套利报价表", 2302, "", S::View, 33399},
  {"多股同列", 2308, "", S::View, 33398},
  {"多周期同列", 2309, "", S::View, 33402},
  {"大利市", 2311, "", S::View, 33379},
  {"小大利市", 2312, "", S::View, 33380},
  {"新大利市", 2313, "", S::View, 33361},
  {"基本数据", 2314, "", S::View, 33360, 0, "", "", kFinanceFigures},
  {"港股成交统计", 2315, "", S::View, 33385, 0, "", "", kDayFigures},
  {"四度空间", 2316, "", S::View, 33384},
  {"市场轮廓", 2317, "", S::View, 33359},
  {"主力监控", 2320, "", S::View, 33370, 0, "", "", kLargeTrades},
  {"即时监察", 2321, "", S::View, 33422},
  {"定制选股器", 2307, "", S::Window, 0, 0, "", "定制选股"},
  // ---- what a user must see of the market ----
  {"个股分时: 价格 均价 成交量", 2102, "", S::View, 33351, kTrendParts, ""},
  {"指数分时: 价格 均价 成交量", 0, "key:F3", S::View, 33351, kTrendParts, "e2e/tour-trend-index"},
  {"港股基本数据有数字", 0, "spirit:00001;menu:2314", S::View, 33360, 0, "e2e/tour-hk-finance", "", kFinanceFigures},
  {"国际期货报表有行", 0, "", S::View, 33364, 0, "e2e/tour-futures-report"},
  // the trend's interval statistics of the whole day, a share's and an index's (its own average line)
  {"分时区间统计", 2102, "context:46051", S::Window, 0, 0, "", "分时区间分析"},
  {"指数分时区间统计", 0, "key:F3;context:46051", S::Window, 0, 0, "", "分时区间分析"},
  // the K-line's over its shown bars
  {"K线区间统计", 2103, "context:46051", S::Window, 0, 0, "", "区间统计"},
  {"AH行情有行", 0, "", S::View, 33421, 0, "e2e/tour-ah-report"},
  {"F10 页面", 0, "spirit:600000;key:F10", S::Window, 0, 0, "e2e/tour-f10", "F10 资料"},
  {"新闻列表有条目", 2107, "", S::View, 33356, 0, "e2e/tour-news-lists"},
  // (the mode box: 240 x 26 at (10, 15) of the view; its list opens under it, 分析模式 its second line)
  {"期权分析模式", 0, "road;view:130,28;view:60,72;view:1000,824;view:1140,824", S::View, 33382, 0, "e2e/tour-options-analysis"},
  // ---- views, from the 插入内容 list of a view's right-click menu (the roads table's road) ----
  {"财富追踪", 0, "", S::View, 33357, 0, "", "", kSignals},
  {"排行表", 0, "", S::View, 33363},
  {"星空图", 0, "", S::View, 33368, 0, "", "", kStars},
  {"资金流向", 0, "", S::View, 33407},
  {"板块列表", 0, "", S::View, 33367},
  {"大单组合", 0, "", S::View, 33371},
  {"相关数值", 0, "", S::View, 33372, 0, "", "", kRelatedValues},
  {"指数走势", 0, "", S::View, 33397, 0, "", "", kTrendCurve},
  {"筹码分布", 0, "", S::View, 33375},
  {"短线监控", 0, "", S::View, 33401, 0, "", "", kFirstEvents},
  {"持仓仓位", 0, "", S::View, 33403},
  {"大势研判", 0, "", S::View, 33396, 0, "", "", kCentredPicture},
  {"多空资金", 0, "", S::View, 33408},
  {"主力成本", 0, "", S::View, 33409, 0, "", "", kCosts},
  {"建议仓位", 0, "", S::View, 33410, 0, "", "", kCentredPicture},
  {"web资金流向", 0, "", S::View, 33411},
  {"自选添加", 0, "", S::View, 33415, 0, "", "", kAddButtons},
  {"新股报价表", 0, "", S::View, 33405},
  {"图表管理", 0, "", S::View, 33406},
  {"券商进出", 0, "", S::View, 33381},
  {"期权", 0, "", S::View, 33382},
  {"认股证", 0, "", S::View, 33383},
  {"分时查价", 0, "", S::View, 33362},
  {"国际期货", 0, "", S::View, 33364},
  {"买卖信息", 0, "", S::View, 33365},
  {"视图容器", 2109, "", S::View, 33417},
  {"买卖经纪", 0, "", S::View, 33418},
  {"视图容器-大盘报价", 2109, "", S::View, 33419},
  {"大吉大利", 0, "", S::View, 33420},
  {"认股证主商品", 0, "", S::View, 33387},
  {"AH行情", 0, "", S::View, 33421},
  {"网页", 0, "", S::View, 33413},
  // (the last three: their menus have no 关闭内容, and the Delete after may take their pane)
  {"多排名同列", 0, "", S::View, 33378},
  {"智能选股", 0, "", S::View, 33404},
  {"报价排行", 0, "", S::View, 33369},
  // ---- views, from keys and the keyboard spirit ----
  // (from the trend page: F5 on a K-line page goes back to the trend, and the spirit keeps the page it is typed on)
  {"F5 K线", 2102, "spirit:600000;key:F5", S::View, 33352},
  {"F1 分笔成交明细", 0, "spirit:600000;key:F1", S::View, 33355},
  {"F2 分价表", 0, "spirit:600000;key:F2", S::View, 33373},
  {"F10 背景资料", 0, "spirit:600000;key:F10", S::Window, 0, 0, "", "F10 资料"},
  {"06 自选", 0, "spirit:06", S::View, 33416},
  {"61 涨幅排行", 0, "spirit:61", S::View, 33358},
  {"81 综合排名", 0, "spirit:81", S::Window, 0},
  {"83 综合排名", 0, "spirit:83", S::Window, 0},
  {"18 投资日记", 0, "spirit:18", S::Window, 0, 0, "", "", kNotePadHead},
  // ---- windows of the caption menus ----
  {"公式管理", 2300, "", S::Window, 0},
  {"市场雷达", 2303, "", S::Window, 0},
  {"条件预警", 2304, "", S::Window, 0},
  {"条件选股器", 2306, "", S::Window, 0, 0, "", "条件选股"},
  {"盈亏试算", 2319, "", S::Window, 0, 0, "", "盈亏试算表"},
  {"专家资讯", 2401, "", S::Window, 0},
  {"港股财务资讯", 2402, "", S::Window, 0},
  {"世界经济指标", 2403, "", S::Window, 0},
  {"国际休假表", 2404, "", S::Window, 0},
  {"早间财经", 2406, "", S::Window, 0, 0, "", TOUR_BROWSER_WINDOW},
  {"午间快讯", 2407, "", S::Window, 0, 0, "", TOUR_BROWSER_WINDOW},
  {"收市点评", 2408, "", S::Window, 0, 0, "", TOUR_BROWSER_WINDOW},
  {"数据下载", 2501, "", S::Window, 0, 0, "", "盘后数据下载"},
  {"计算器", 2531, "", S::Window, 0, 0, "", "program:XCalc"},
  {"vcm设置", 2530, "", S::Window, 0, 0, "", "VCM Setting"},
  {"新设屏幕", 2511, "", S::Window, 0, 0, "", "设置名称"},
  {"开启屏幕", 2512, "", S::Window, 0},
  {"另存屏幕", 2514, "", S::Window, 0, 0, "", "设置名称"},
  {"删除屏幕", 2515, "", S::Window, 0, 0, "", "提示"},
  {"栏目设置", 2518, "", S::Window, 0, 0, "", "栏目设置"},
  {"风格设置", 2529, "", S::Window, 0, 0, "", "风格设置"},
  {"Excel同步管理", 2532, "", S::Window, 0, 0, "", ""},
  {"免责声明", 2551, "", S::Window, 0},
  {"权限说明", 2552, "", S::Window, 0, 0, "", "用户权限"},
  {"帮助说明", 2553, "", S::Window, 0, 0, "", "帮助说明"},
  {"关于", 2554, "", S::Window, 0, 0, "", "关于 quoteterm"},
  {"下载teamviewer", 2555, "", S::Window, 0, 0, "", TOUR_BROWSER_WINDOW},
  {"综合排名", 2322, "", S::Window, 0},
  {"指标选股", 2323, "", S::Window, 0},
  {"操盘回测", 2327, "", S::Window, 0},
  {"分笔导出", 2328, "", S::Window, 0},
  {"经纪监察", 2329, "", S::Window, 0, 0, "", "经济席位监察"},
  {"委托交易", 2340, "", S::Window, 0},
  {"交易设置", 2341, "", S::Window, 0},
  {"实盘交易", 2342, "", S::Window, 0},
  {"模拟交易", 2343, "", S::Window, 0},
  {"投资日记", 2409, "", S::Window, 0, 0, "", "", kNotePadHead},
  {"信息地雷", 2410, "", S::Window, 0},
  {"F12 实盘交易", 0, "spirit:600000;key:F12", S::Window, 0},
  // ---- the main tool bar (its buttons' places on the maximised frame of a 1600 x 1000 screen) ----
  {"资金排名: 大单排行", 0, "click:613,48", S::View, 33386},
  {"资金排名: 大单统计", 0, "click:613,48", S::View, 33395},
  {"分笔明细", 0, "spirit:600000;click:613,75", S::Window, 0},
  {"分价表", 0, "spirit:600000;click:677,48", S::Window, 0},
  {"即时监控", 0, "click:421,75", S::Window, 0},
  {"F6 自选股", 0, "key:F6", S::View, 33416},
  // ---- settings and actions of the caption menus (each undone after) ----
  {"储存屏幕", 2513, "", S::Effect, 0},
  {"设为启动屏幕", 2516, "", S::Effect, 0},
  {"恢复系统屏幕", 2517, "", S::Window, 0, 0, "", "恢复系统页面"},
  {"工具栏 隐藏", 2509, "", S::Effect, 0},
  {"工具栏 显示", 2508, "", S::Effect, 0},
  {"繁体语言", 2520, "", S::Effect, 0},
  {"简体语言", 2521, "", S::Effect, 0},
  {"深色皮肤", 2523, "", S::Effect, 0},
  {"浅色皮肤", 2524, "", S::Effect, 0},
  {"字体放大", 2526, "", S::Effect, 0},
  {"字体缩小", 2527, "", S::Effect, 0},
  {"粗体", 2528, "", S::Effect, 0},
  {"粗体 (再次)", 2528, "", S::Effect, 0},
  {"自动连线 关闭", 2505, "", S::Effect, 0},
  {"自动连线 开启", 2504, "", S::Effect, 0},
  {"断开连线", 2506, "", S::Effect, 0},
  {"在线升级", 2502, "", S::Window, 0, 0, "", "program:quoteterm=自动升级"},
  // (its window is not one of the program's top-level windows: it stays and takes the clicks after it)
  {"今日vcm关注", 2318, "", S::Window, 0},
};
// clang-format on

// Why a row fails today, as the last runs on a real display saw it (view
// empty: the view opens without data; not reached: what showed instead).
const T_TourKnown kKnown[] = {
  // clang-format off
  {"", ""},  // (no row: the list is never empty in C++)
  // clang-format on
};

const T_TourKnown kKnownTruth[] = {
  // clang-format off
  {"", ""},  // (no row: the list is never empty in C++)
  // clang-format on
};

}  // namespace

const T_TourKnown* TourKnownTruthDifferences(int* count) {
  *count = static_cast<int>(std::size(kKnownTruth));
  return kKnownTruth;
}

const char* KnownTruthDifference(const std::string& row, const std::string& moment) {
  for (const T_TourKnown& k : kKnownTruth)
    if (*k.name && (row == k.name || (!moment.empty() && row + "@" + moment == k.name))) return k.reason;
  return nullptr;
}

const T_TourRow* TourRows(int* count) {
  *count = static_cast<int>(std::size(kRows));
  return kRows;
}

const T_TourKnown* TourKnownFailures(int* count) {
  *count = static_cast<int>(std::size(kKnown));
  return kKnown;
}

}  // namespace e2e
