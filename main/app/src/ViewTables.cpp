#include "ViewTables.h"

#include "TextCoding.h"

// clang-format off
const T_MonitorColumn g_aMainMonitorColumns[KMonitorColumnCount] = {
  {u"时间", 0, 50, KAlignCenter, u""}, {u"代码", 1, 80, KAlignCenter, u""}, {u"商品", 2, 150, KAlignCenter, u""},
  {u"最新", 3, 70, KAlignCenter, u""}, {u"涨跌", 4, 70, KAlignCenter, u""}, {u"涨幅", 5, 70, KAlignCenter, u""},
  {u"方向", 8, 50, KAlignCenter, u""}, {u"成交量", 7, 120, KAlignCenter, u"成交额"},
};

const T_AHReportHeader g_aAHReportHeaders[KAHReportHeaderCount] = {
  {u"H股代码", 0, 90, KAlignLeft, nullptr}, {u"名称", 1, 160, KAlignLeft, nullptr},
  {u"H股现价", 2, 107, KAlignCenter, nullptr}, {u"H涨跌", 3, 79, KAlignCenter, nullptr},
  {u"H涨跌幅%", 4, 86, KAlignCenter, nullptr}, {u"H成交量(股)", 5, 126, KAlignCenter, nullptr},
  {u"A股代码", 6, 90, KAlignCenter, nullptr}, {u"A股现价", 7, 106, KAlignCenter, nullptr},
  {u"A涨跌", 8, 79, KAlignCenter, nullptr}, {u"A涨跌幅%", 9, 86, KAlignCenter, nullptr},
  {u"A成交量(股)", 10, 126, KAlignCenter, nullptr}, {u"H折让价", 11, 116, KAlignCenter, nullptr},
  {u"H折让%", 12, 116, KAlignCenter, nullptr}, {u"时间", 18, 100, KAlignCenter, u"IoViewAHReport_82_0"},
};

const T_AHReportHeader g_aHKFuturesColumns[KHKFuturesColumnCount] = {
  {u"", 0, 60, KAlignCenter, nullptr},
  {u"开市价", 1, 90, KAlignCenter, u"IoViewHKFuturesReport_88_0"},
  {u"最高", 2, 90, KAlignCenter, u"IoViewHKFuturesReport_89_0"},
  {u"最低", 3, 90, KAlignCenter, u"IoViewHKFuturesReport_90_0"},
  {u"成交价", 4, 90, KAlignCenter, u"IoViewHKFuturesReport_91_0"},
  {u"总成交量", 5, 110, KAlignCenter, u"IoViewHKFuturesReport_92_0"},
  {u"昨收价", 6, 90, KAlignCenter, u"IoViewHKFuturesReport_93_0"},
  {u"升跌", 7, 80, KAlignCenter, u"IoViewHKFuturesReport_94_0"},
};

const T_ShortCutButton g_aShortCutButtons[KShortCutButtonCount] = {
  {9000, u"报价列表", u""}, {9001, u"K线分析", u""}, {9002, u"分时走势", u""}, {9003, u"基本资料", u""},
  {9004, u"资讯中心", u""}, {9005, u"自选股", u""}, {9006, u"交易委托", u""}, {9007, u"公式管理器", u""},
  {9008, u"画线工具", u""}, {9009, u"多股同列", u""}, {9010, u"", u""}, {9011, u"1分钟图", u""},
  {9012, u"5分钟图", u""}, {9013, u"15分钟图", u""}, {9014, u"30分钟图", u""}, {9015, u"60分钟图", u""},
  {9016, u"日线图", u""}, {9017, u"周线图", u""}, {9018, u"月线图", u""}, {9020, u"季线", u""}, {9021, u"年线", u""},
};

const T_TitleButton g_aIoViewTitleButtons[KTitleButtonCount] = {
  {-1, u"<-", {0, 0, 0}, u"前一视图", nullptr, nullptr},
  {-2, u"->", {0, 0, 0}, u"后一视图", nullptr, nullptr},
};
const T_TitleButton g_aExpTrendButtons[KTitleButtonCount] = {
  {-5, u"+", {0, 0, 0}, u"增加副图", nullptr, nullptr},
  {-6, u"×", {0, 0, 0}, u"删除当前副图", nullptr, nullptr},
};
const T_TitleButton g_aKLineTitleButtons[KTitleButtonCount] = {
  {-9, u"指", {0, 0, 0}, u"选择指标", u"IoViewKLine_105_0", u"IoViewKLine_105_1"},
  {-6, u"×", {0, 0, 0}, u"删除当前副图", nullptr, u"IoViewKLine_109_1"},
};

const T_NetServiceKind g_aNetServiceKinds[KNetServiceKindCount] = {
  {u"General", 1}, {u"KLine", 2}, {u"TimeSale", 4}, {u"Price", 8}, {u"Level2", 16}, {u"Tick", 32},
};
const T_NetSpeedBand g_aNetSpeedBands[KNetSpeedBandCount] = {
  {100, 200, 0x00FF00}, {200, 300, 0x80FF80}, {300, 400, 0x00FFFF}, {400, 500, 0x0080FF}, {500, 1000, 0x0000FF},
};
// clang-format on

const char16_t* const KStrExpTrendCurveTitle = u" 分时走势";
const char16_t* const KStrExpTrendAvgTitle = u"均线";
const char16_t* const KStrNoContent = u"[无内容]";
const char16_t* const KStrHourGlassNoName = u"@";

const T_TitleButton* GetTitleButton(const T_TitleButton* pTable, int iPos) {
  return pTable != nullptr && iPos >= 0 && iPos < KTitleButtonCount ? &pTable[iPos] : nullptr;
}

COLORREF GetNetSpeedColor(int iMs) {
  for (const T_NetSpeedBand& band : g_aNetSpeedBands)
    if (band.m_iLow < iMs && iMs <= band.m_iHigh) return band.m_clr;
  return 0x0000FF;
}

// ---- option T-quote columns ----
namespace {
T_OptionReportHeader Keyed(const char16_t* caption, int column, int width, const char16_t* key) {
  return {caption, column, width, KAlignCenter, key, false};
}
T_OptionReportHeader Fixed(const char16_t* caption, int column, bool script) {
  return {caption, column, 50, KAlignCenter, nullptr, script};
}
}  // namespace

// clang-format off
T_OptionReportHeader g_aOptionColumnsBasic[KOptionColumnsBasic] = {
  Keyed(u"未平仓", 0, 75, u"IoViewOptionsReport_65_0"), Keyed(u"昨收/开市", 1, 101, u"IoViewOptionsReport_66_0"),
  Keyed(u"总量", 2, 50, u"IoViewOptionsReport_67_0"), Keyed(u"涨跌", 3, 50, u"IoViewOptionsReport_68_0"),
  Keyed(u"成交(量)", 4, 100, u"IoViewOptionsReport_69_0"), Keyed(u"(量)买入", 5, 100, u"IoViewOptionsReport_70_0"),
  Keyed(u"卖出(量)", 6, 100, u"IoViewOptionsReport_71_0"), Keyed(u"最高/最低", 7, 100, u"IoViewOptionsReport_72_0"),
  Keyed(u"行使价", 17, 70, u"IoViewOptionsReport_74_0"), Keyed(u"最高/最低", 18, 100, u"IoViewOptionsReport_76_0"),
  Keyed(u"(量)买入", 19, 100, u"IoViewOptionsReport_77_0"), Keyed(u"卖出(量)", 20, 100, u"IoViewOptionsReport_78_0"),
  Keyed(u"成交(量)", 21, 100, u"IoViewOptionsReport_79_0"), Keyed(u"涨跌", 22, 50, u"IoViewOptionsReport_80_0"),
  Keyed(u"总量", 23, 50, u"IoViewOptionsReport_81_0"), Keyed(u"昨收/开市", 24, 101, u"IoViewOptionsReport_82_0"),
  Keyed(u"未平仓", 25, 76, u"IoViewOptionsReport_83_0"),
};

T_OptionReportHeader g_aOptionColumnsFull[KOptionColumnsFull] = {
  g_aOptionColumnsBasic[0], g_aOptionColumnsBasic[1], g_aOptionColumnsBasic[2], g_aOptionColumnsBasic[3],
  g_aOptionColumnsBasic[4], g_aOptionColumnsBasic[5], g_aOptionColumnsBasic[6], g_aOptionColumnsBasic[7],
  Fixed(u"Delta", 8, false), Fixed(u"Gamma", 9, false), Fixed(u"Vega", 10, false), Fixed(u"Theta", 11, false),
  Fixed(u"Rho", 12, false), Fixed(u"时间价值", 13, true), Fixed(u"内在价值", 14, true),
  Fixed(u"历史波动率", 15, true), Fixed(u"隐含波动率", 16, true),
  g_aOptionColumnsBasic[8], g_aOptionColumnsBasic[9], g_aOptionColumnsBasic[10], g_aOptionColumnsBasic[11],
  g_aOptionColumnsBasic[12], g_aOptionColumnsBasic[13], g_aOptionColumnsBasic[14], g_aOptionColumnsBasic[15],
  g_aOptionColumnsBasic[16],
  Fixed(u"Delta", 26, false), Fixed(u"Gamma", 27, false), Fixed(u"Vega", 28, false), Fixed(u"Theta", 29, false),
  Fixed(u"Rho", 30, false), Fixed(u"时间价值", 31, true), Fixed(u"内在价值", 32, true),
  Fixed(u"历史波动率", 33, true), Fixed(u"隐含波动率", 34, true),
};

T_OptionReportHeader g_aOptionUnderlyingColumns[KOptionUnderlyingColumns] = {
  {u"", 0, 60, KAlignCenter, nullptr, false},
  Keyed(u"开市价", 1, 104, u"IoViewOptionsReport_110_0"), Keyed(u"最高", 2, 104, u"IoViewOptionsReport_111_0"),
  Keyed(u"最低", 3, 104, u"IoViewOptionsReport_112_0"), Keyed(u"买入", 4, 104, u"IoViewOptionsReport_113_0"),
  Keyed(u"卖出", 5, 104, u"IoViewOptionsReport_114_0"), Keyed(u"成交价", 6, 104, u"IoViewOptionsReport_115_0"),
  Keyed(u"总成交量", 7, 104, u"IoViewOptionsReport_116_0"), Keyed(u"昨收价", 8, 107, u"IoViewOptionsReport_117_0"),
  Keyed(u"升跌", 9, 106, u"IoViewOptionsReport_118_0"), Keyed(u"溢价/折价", 10, 107, u"IoViewOptionsReport_119_0"),
};
// clang-format on

// ---- report and phase-sort tabs ----
// clang-format off
const T_SimpleTabInfo g_aPhaseSortTabs[KPhaseSortTabCount] = {
  {-4, 2003, 0, u"所有分类▲", 0, 4}, {-1, 4075, 1, u"板块集合▲", 0, 4}, {-2, -1, 2, u"自选板块▲", 0, 1},
  {7634, 7634, 3, u"港股主板", 1, 4}, {7635, 7635, 4, u"港股创业板", 1, 4}, {7700, 7700, 5, u"恒指成份股", 1, 4},
  {7702, 7702, 6, u"国指成份股", 1, 4}, {7900, 7900, 7, u"AH股", 1, 4}, {7800, 7800, 8, u"新上市股票", 1, 4},
};
const T_SimpleTabInfo g_aReportDefaultTabs[KReportDefaultTabCount] = {
  {2, 2003, 0, u"所有分类▲", 0, 4}, {-1, 4075, 1, u"板块集合▲", 0, 4}, {-2, -1, 2, u"自选板块▲", 0, 1},
  {2002, 2002, 3, u"", 1, 0}, {2018, 2018, 4, u"", 1, 0}, {2000, 2000, 5, u"", 1, 0}, {2007, 2007, 6, u"", 1, 0},
  {2003, 2003, 7, u"", 1, 0}, {2004, 2004, 8, u"", 1, 0}, {0, 0, 9, u"", 1, 0},
};
// clang-format on
const char16_t* const KStrReportDefaultTabClass = u"默认";
const char16_t* const g_StrReportMoreTab = u"更多";

const T_SimpleTabInfo* GetPhaseSortTab(int iPos) {
  return iPos >= 0 && iPos < KPhaseSortTabCount ? &g_aPhaseSortTabs[iPos] : nullptr;
}

int FindPhaseSortTabForBlock(int iBlockId) {
  for (const T_SimpleTabInfo& tab : g_aPhaseSortTabs)
    if (tab.TabType == 1 && tab.IdDefault == iBlockId) return tab.TabIndex;
  return -1;
}

// Position 14 exists only with 15 tabs or more; with exactly 15 it keeps its caption.
bool ReportTabShowsMore(int iTabCount) { return iTabCount > 15; }

// ---- ranking and statistics captions ----
const char16_t* const g_aRatingNames[4] = {u"买入", u"卖出", u"持有", u"观望"};
CString GetRatingName(int iRating) {
  return iRating >= 0 && iRating < 4 ? CString(g_aRatingNames[iRating]) : CString();
}

// clang-format off
const T_Sort20Board g_aSort20Boards[KSort20BoardCount] = {
  {u"升幅股票", u"升幅股票", 0, 0}, {u"跌幅股票", u"跌幅股票", 1, 0}, {u"升幅认股证", u"升幅認股證", 2, 0},
  {u"跌幅认股证", u"跌幅認股證", 3, 0}, {u"低溢价认股证", u"低溢價認股證", 4, 0},
  {u"高杠杆比率认股证", u"高槓桿比率認股證", 5, 0}, {u"成交量股票", u"成交量股票", 6, 0},
  {u"成交量认股证", u"成交量認股證", 7, 0}, {u"成交额股票", u"成交額股票", 8, 0},
  {u"成交额认股证", u"成交額認股證", 9, 0}, {u"升幅牛熊证", u"升幅牛熊證", 10, 0},
  {u"跌幅牛熊证", u"跌幅牛熊證", 11, 0}, {u"成交量牛熊证", u"成交量牛熊證", 12, 0},
  {u"成交额牛熊证", u"成交額牛熊證", 13, 0}, {u"上证升幅股票", u"上證升幅股票", 14, 1},
  {u"上证跌幅股票", u"上證跌幅股票", 15, 1}, {u"上证成交量", u"上證成交量", 16, 1},
  {u"上证成交额", u"上證成交額", 17, 1}, {u"深证升幅股票", u"深證升幅股票", 18, 1},
  {u"深证跌幅股票", u"深證跌幅股票", 19, 1}, {u"深证成交量", u"深證成交量", 20, 1},
  {u"深证成交额", u"深證成交額", 21, 1},
};

const T_TimeSaleStatColumn g_aTimeSaleStatColumns[KTimeSaleStatColumnCount] = {
  {u"代码", 0, 135}, {u"名称", 1, 135}, {u"最新\n(元)", 2, 135},
  {u"超大单\n净买入\n(万股)", 5, 134}, {u"超大单\n买入量\n(万股)", 3, 101}, {u"超大单\n卖出量\n(万股)", 4, 102},
  {u"大单\n买入量\n(万股)", 6, 103}, {u"大单\n卖出量\n(万股)", 7, 104}, {u"中单\n买入量\n(万股)", 8, 105},
  {u"中单\n卖出量\n(万股)", 9, 106}, {u"小单\n买入量\n(万股)", 10, 107}, {u"小单\n卖出量\n(万股)", 11, 108},
  {u"中小单\n买入量\n(万股)", 12, 109}, {u"中小单\n卖出量\n(万股)", 13, 110},
  {u"超大单\n买入额\n(万元)", 14, 111}, {u"超大单\n卖出额\n(万元)", 15, 112}, {u"超大单\n净额\n(万元)", 16, 119},
  {u"大单\n买入额\n(万元)", 17, 113}, {u"大单\n卖出额\n(万元)", 18, 114}, {u"大单\n净额\n(万元)", 19, 120},
  {u"中单\n买入额\n(万元)", 20, 115}, {u"中单\n卖出额\n(万元)", 21, 116}, {u"中单\n净额\n(万元)", 22, 121},
  {u"小单\n买入额\n(万元)", 23, 117}, {u"小单\n卖出额\n(万元)", 24, 118}, {u"小单\n净额\n(万元)", 25, 122},
  {u"买入\n总金额\n(万元)", 26, 123}, {u"卖出\n总金额\n(万元)", 27, 124},
  {u"超大单\n换手率\n(%)", 28, 125}, {u"大单\n换手率\n(%)", 29, 126}, {u"买入大单\n换手率\n(%)", 30, 127},
  {u"成交笔数", 31, 128}, {u"每笔金额\n(万元)", 32, 129}, {u"每笔股数\n(股)", 33, 130},
  {u"资金流向\n(万元)", 34, 135},
};
const int32_t g_aTimeSaleStatDefaultColumns[KTimeSaleStatDefaultCount] = {
  0, 1, 2, 16, 5, 3, 4, 19, 6, 7, 22, 25, 12, 13, 26, 27, 32, 33, 28, 29,
};
// clang-format on

const T_TimeSaleStatColumn* FindTimeSaleStatColumn(int iColumn) {
  for (const T_TimeSaleStatColumn& c : g_aTimeSaleStatColumns)
    if (c.m_nColumn == iColumn) return &c;
  return nullptr;
}

int GetTimeSaleStatSortField(int iColumn) {
  const T_TimeSaleStatColumn* c = FindTimeSaleStatColumn(iColumn);
  return c ? c->m_nSortField : KSortFieldNone;
}

namespace {
T_OrderSizeName Gbk(const char16_t* simp, const char16_t* trad) {
  return {_Unicode2MultiChar(simp, 936), _Unicode2MultiChar(trad, 936)};
}
}  // namespace
// clang-format off
const T_OrderSizeName g_aOrderSizeClassNames[4] = {
  Gbk(u"超大单（机构）", u"超大單（機構）"), Gbk(u"大单（大户）", u"大單(大戶）"),
  Gbk(u"中单（中户）", u"中單（中戶）"), Gbk(u"小单（小户）", u"小單(小戶）"),
};
const T_OrderSizeName g_aOrderSizeNames[4] = {
  Gbk(u"超大单", u"超大單"), Gbk(u"大单", u"大單"), Gbk(u"中单", u"中單"), Gbk(u"小单", u"小單"),
};

const T_IndexInfo g_aTrendAnalysisIndices[4] = {
  {0, u"上证指数", u"000001"}, {1000, u"深圳指数", u"399001"}, {1000, u"创业指数", u"399006"}, {1000, u"沪深300", u"399300"},
};

const T_KeySpiritCommand g_aTrendSpiritCommands[2] = {
  {u"+", u"增加副图", -5, {0, 0, 0}, u"IoViewTrend_109_1"},
  {u"×", u"删除当前副图", -6, {0, 0, 0}, u"IoViewTrend_110_1"},
};
// clang-format on
