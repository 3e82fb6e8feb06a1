// ViewRoads.h (main/mainframe/include): the road a user takes to each view
// type of the view registry (main/app/src/IoViewTypes.cpp) and to each dialog
// or window of the visible menus. Header only, no link needed: the frame
// tests, the real-display tour (testing/e2e) and docs/architecture.md read it.
//
// A row's road, by kind:
//   ERKCaption  m_pszRoad "特色功能>大利市>小大利市": click the caption button, then each item by its text
//   ERKToolBar  m_pszRoad the main tool bar button's caption ("大利市")
//   ERKKey      m_pszRoad the key on the frame ("F6", "Ctrl+F"), from page m_pszFrom
//   ERKSpirit   m_pszRoad the text typed on the frame, then Enter ("06", "KDJ"), from page m_pszFrom
//   ERKInsert   m_pszRoad "插入内容>筹码分布": right-click the first view of page m_pszFrom, then the items
//   ERKContext  m_pszRoad a context-menu path on the first view of page m_pszFrom
//   ERKNone     no road: m_pszNote says why
// m_uCommand is the command the road ends in (0: none, a key or typed text);
// m_pszFrom the page to open first (through 行情 or the page manager), null
// for any. A view row is reached when a view of m_iViewType shows; a dialog
// row when a visible top-level window of class m_pszWindow shows.
#pragma once

#include <cstddef>
#include <cstdint>

enum ERoadKind : int { ERKCaption, ERKToolBar, ERKKey, ERKSpirit, ERKInsert, ERKContext, ERKNone };

struct T_ViewRoad {
  int m_iViewType;             // view type id of the registry; 0 for a dialog or window row
  const char16_t* m_pszWindow; // dialog row: the window's class name; view row: the view's xml name
  const char16_t* m_pszName;   // the name the user sees
  ERoadKind m_eKind;
  const char16_t* m_pszRoad;
  uint32_t m_uCommand;
  const char16_t* m_pszFrom;
  const char16_t* m_pszNote;
};

// clang-format off
inline constexpr T_ViewRoad kViewRoads[] = {
  // ---- the views of the registry ----
  {33351, u"IoViewTrend", u"分时走势", ERKCaption, u"行情>分时走势", 2102, nullptr, nullptr},
  {33352, u"IoViewKLine", u"Ｋ线分析", ERKCaption, u"行情>K线分析", 2103, nullptr, nullptr},
  {33353, u"IoViewTick", u"闪电图", ERKCaption, u"行情>闪电图", 2104, nullptr, nullptr},
  {33354, u"IoViewPrice", u"买卖盘", ERKCaption, u"行情>分时走势", 2102, nullptr, nullptr},
  {33355, u"IoViewTimeSale", u"分笔成交", ERKCaption, u"行情>分时走势", 2102, nullptr, nullptr},
  {33356, u"IoViewNews", u"新闻资讯", ERKCaption, u"行情>新闻资讯", 2107, nullptr, nullptr},
  {33357, u"IoViewDetail", u"财富追踪", ERKInsert, u"插入内容>财富追踪", 33357, u"K线分析", nullptr},
  {33358, u"IoViewReport", u"报价列表", ERKCaption, u"行情>报价列表", 2101, nullptr, nullptr},
  {33368, u"IoViewStarry", u"星空图", ERKInsert, u"插入内容>星空图", 33368, u"报价列表", nullptr},
  {33407, u"IoViewCapitalFlow", u"资金流向", ERKInsert, u"插入内容>其他>资金流向", 33407, u"K线分析", nullptr},
  {33367, u"IoViewBlockReport", u"板块列表", ERKInsert, u"插入内容>板块列表", 33367, u"K线分析", nullptr},
  {33370, u"IoViewMainTimeSale", u"主力监控", ERKInsert, u"插入内容>主力监控", 33370, u"K线分析", nullptr},
  {33369, u"IoViewReportRank", u"报价排行", ERKInsert, u"插入内容>其他>报价排行", 33369, u"K线分析", nullptr},
  {33371, u"IoViewDaDanPaiHang", u"大单组合", ERKInsert, u"插入内容>其他>大单组合", 33371, u"K线分析", nullptr},
  {33372, u"IoViewValue", u"相关数值", ERKInsert, u"插入内容>其他>相关数值", 33372, u"K线分析", nullptr},
  {33397, u"IoViewExpTrend", u"指数走势", ERKInsert, u"插入内容>其他>指数走势", 33397, u"分时走势", nullptr},
  {33373, u"IoViewFenJiaBiao", u"量价图", ERKKey, u"F2", 0, u"分时走势", nullptr},
  {33375, u"IoViewChouMa", u"筹码分布", ERKInsert, u"插入内容>筹码分布", 33375, u"分时走势", u"a K-line is placed on its left when the page has none"},
  {33376, u"IoViewPhaseSort", u"阶段排行", ERKCaption, u"特色功能>阶段排行", 2301, nullptr, u"the parameter dialog (CDlgPhaseSort) first: OK"},
  {33398, u"IoViewDuoGuTongLie", u"多合约同列", ERKCaption, u"特色功能>多股同列", 2308, nullptr, nullptr},
  {33377, u"IoViewKLineArbitrage", u"套利K线图", ERKCaption, u"特色功能>套利", 2302, nullptr, u"the models' report (the installation ships two), then F5: the chosen model's K-line"},
  {33400, u"IoViewTrendArbitrage", u"套利分时图", ERKCaption, u"特色功能>套利", 2302, nullptr, u"the models' report, then F5 twice: the K-line, then the trend"},
  {33399, u"IoViewReportArbitrage", u"套利报价表", ERKCaption, u"特色功能>套利", 2302, nullptr, u"the models' report; without a model the arbitrage dialog (CDlgArbitrage) makes the first"},
  {33413, u"IoViewNews", u"网页", ERKInsert, u"插入内容>其他>网页", 33413, u"K线分析", u"an empty web page until an address is given; the tool bar's AB盘分析 opens one on its page"},
  {33378, u"IoViewMultiRank", u"多排名同列", ERKInsert, u"插入内容>其他>多排名同列", 33378, u"K线分析", nullptr},
  {33401, u"IoViewDuanXianJianKong", u"短线监控", ERKInsert, u"插入内容>其他>短线监控", 33401, u"K线分析", nullptr},
  {33402, u"IoViewMultiCycleKline", u"多周期同列", ERKCaption, u"特色功能>多周期同列", 2309, nullptr, nullptr},
  {33403, u"IoViewPositions", u"持仓仓位", ERKInsert, u"插入内容>其他>持仓仓位", 33403, u"K线分析", nullptr},
  {33396, u"IoViewTrendAnalysis", u"大势研判", ERKInsert, u"插入内容>其他>大势研判", 33396, u"K线分析", nullptr},
  {33408, u"IoViewDKMoney", u"多空资金", ERKInsert, u"插入内容>其他>多空资金", 33408, u"K线分析", nullptr},
  {33409, u"IoViewMainCost", u"主力成本", ERKInsert, u"插入内容>其他>主力成本", 33409, u"K线分析", nullptr},
  {33410, u"IoViewSuggestPosition", u"建议仓位", ERKInsert, u"插入内容>其他>建议仓位", 33410, u"K线分析", nullptr},
  {33411, u"IoViewWebCapitalFlow", u"资金流向", ERKInsert, u"插入内容>其他>web资金流向", 33411, u"K线分析", nullptr},
  {33415, u"IoViewAddUserBlock", u"自选添加", ERKInsert, u"插入内容>其他>自选添加", 33415, u"K线分析", nullptr},
  {33386, u"IoViewTimeSaleRank", u"大单排行", ERKToolBar, u"资金排名", 8009, nullptr, nullptr},
  {33395, u"IoViewTimeSaleStatistic", u"大单统计", ERKToolBar, u"资金排名", 8009, nullptr, nullptr},
  {33404, u"IoViewSmartChooseStock", u"智能选股", ERKInsert, u"插入内容>其他>智能选股", 33404, u"K线分析", nullptr},
  {33416, u"IoViewUserBlockManager", u"自选股管理", ERKKey, u"F6", 0, nullptr, u"page 自选股; typed: 06"},
  {33405, u"IoViewNewStockReport", u"新股报价表", ERKInsert, u"插入内容>其他>新股报价表", 33405, u"K线分析", nullptr},
  {33406, u"IoViewGraph", u"图表管理", ERKInsert, u"插入内容>其他>图表管理", 33406, u"K线分析", nullptr},
  {33384, u"IoViewMarketProfile", u"四度空间", ERKInsert, u"插入内容>四度空间", 33384, u"K线分析", nullptr},
  {33381, u"IoViewBrokerIO", u"券商进出", ERKInsert, u"插入内容>其他>券商进出", 33381, u"港股分时", nullptr},
  {33382, u"IoViewOptionsReport", u"期权", ERKInsert, u"插入内容>期权", 33382, u"K线分析", nullptr},
  {33383, u"IoViewWarrantsReport", u"认股证", ERKInsert, u"插入内容>认股证", 33383, u"K线分析", nullptr},
  {33380, u"IoViewSmLucky", u"小利市", ERKCaption, u"特色功能>大利市>小大利市", 2312, nullptr, nullptr},
  {33385, u"IoViewMarketData", u"港股成交统计", ERKCaption, u"特色功能>港股成交统计", 2315, nullptr, nullptr},
  {33359, u"IoViewHourGlass", u"市场轮廓", ERKInsert, u"插入内容>市场轮廓", 33359, u"K线分析", nullptr},
  {33360, u"IoViewFinanceData", u"基本数据", ERKInsert, u"插入内容>基本数据", 33360, u"K线分析", nullptr},
  {33379, u"IoViewBigLucky", u"大利市", ERKCaption, u"特色功能>大利市>大利市", 2311, nullptr, nullptr},
  {33361, u"IoViewSingleReportEx", u"新大利市", ERKCaption, u"特色功能>大利市>新大利市", 2313, nullptr, nullptr},
  {33362, u"IoViewFenShiChaJia", u"分时查价", ERKInsert, u"插入内容>分时查价", 33362, u"分时走势", nullptr},
  {33363, u"IoViewSort20", u"排行表", ERKInsert, u"插入内容>排行表", 33363, u"K线分析", nullptr},
  {33364, u"IoViewHKFuturesReport", u"国际期货", ERKInsert, u"插入内容>国际期货", 33364, u"K线分析", nullptr},
  {33365, u"IoViewHKBuySellInfo", u"买卖信息", ERKInsert, u"插入内容>其他>买卖信息", 33365, u"港股分时", nullptr},
  {33366, u"IoViewHKPrice", u"最新报价", ERKInsert, u"插入内容>最新报价", 33366, u"港股分时", nullptr},
  {33417, u"IoViewViewContainer", u"视图容器", ERKCaption, u"行情>大盘报价", 2109, nullptr, nullptr},
  {33418, u"IoViewHKBuySellData", u"买卖经纪", ERKInsert, u"插入内容>其他>买卖经纪", 33418, u"港股分时", nullptr},
  {33419, u"IoViewContainer_DPBJ", u"视图容器-大盘报价", ERKCaption, u"行情>大盘报价", 2109, nullptr, nullptr},
  {33420, u"IoViewMostLucky", u"大吉大利", ERKInsert, u"插入内容>其他>大吉大利", 33420, u"K线分析", nullptr},
  {33387, u"IoViewMainWarrantsReport", u"认股证主商品", ERKInsert, u"插入内容>其他>认股证主商品", 33387, u"港股分时", nullptr},
  {33421, u"IoViewAHReport", u"AH行情", ERKInsert, u"插入内容>AH行情", 33421, u"K线分析", nullptr},
  {33422, u"IoViewMainMonitoring", u"即时监察", ERKInsert, u"插入内容>其他>即时监察", 33422, u"K线分析", nullptr},

  // ---- the dialogs and windows of the visible menus, the tool bar and the keys ----
  {0, u"CDlgFormularManager", u"公式管理", ERKCaption, u"特色功能>公式管理", 2300, nullptr, nullptr},
  {0, u"CDlgPhaseSort", u"阶段排行", ERKCaption, u"特色功能>阶段排行", 2301, nullptr, nullptr},
  {0, u"CDlgArbitrage", u"套利", ERKCaption, u"特色功能>套利", 2302, nullptr, nullptr},
  {0, u"CDlgMarketRadarList", u"市场雷达", ERKCaption, u"特色功能>市场雷达", 2303, nullptr, nullptr},
  {0, u"CDlgChooseStock", u"条件选股器", ERKCaption, u"特色功能>选股器>条件选股器", 2306, nullptr, nullptr},
  {0, u"CDlgCustomSockPt", u"定制选股器", ERKCaption, u"特色功能>选股器>定制选股器", 2307, nullptr, nullptr},
  {0, u"CDlgMarketProfileContainer", u"四度空间", ERKCaption, u"特色功能>四度空间", 2316, u"K线分析", nullptr},
  {0, u"CDlgHourGlass", u"市场轮廓", ERKCaption, u"特色功能>市场轮廓", 2317, u"K线分析", nullptr},
  {0, u"CDlgMainTimeSale", u"主力监控", ERKCaption, u"特色功能>主力监控", 2320, nullptr, nullptr},
  {0, u"CDlgImmediateMonitoring", u"即时监察", ERKCaption, u"特色功能>即时监察", 2321, nullptr, nullptr},
  {0, u"CDlgReportRank", u"综合排名", ERKCaption, u"特色功能>综合排名", 2322, nullptr, u"typed: 80 to 812"},
  {0, u"CDlgIndexChooseStock", u"指标选股", ERKCaption, u"特色功能>指标选股", 2323, nullptr, nullptr},
  {0, u"CDlgBrokerWatch", u"经纪监察", ERKCaption, u"特色功能>经纪监察", 2329, nullptr, nullptr},
  {0, u"CDlgNotePad", u"投资日记", ERKSpirit, u"18", 0, nullptr, u"also 资讯>投资日记"},
  {0, u"CDlgNotePad", u"信息地雷", ERKCaption, u"资讯>信息地雷", 2410, nullptr, u"typed: 17"},
  {0, u"CTradeContainerWnd", u"实盘交易", ERKKey, u"F12", 0, nullptr, u"with a trade program chosen: 委托交易"},
  {0, u"CDlgTradeSetting", u"交易设置", ERKCaption, u"特色功能>交易>交易设置", 2341, nullptr, nullptr},
  {0, u"CTradeContainerWnd", u"实盘交易", ERKCaption, u"特色功能>交易>实盘交易", 2342, nullptr, nullptr},
  {0, u"CTradeContainerWnd", u"模拟交易", ERKCaption, u"特色功能>交易>模拟交易", 2343, nullptr, nullptr},
  {0, u"CDlgShowDetailInfo", u"分笔明细", ERKToolBar, u"分笔明细", 8012, nullptr, nullptr},
  {0, u"CDlgShowDetailInfo", u"分价表", ERKToolBar, u"分价表", 8013, nullptr, nullptr},
  {0, u"CDlgImmediateMonitoring", u"即时监控", ERKToolBar, u"即时监控", 8003, nullptr, nullptr},
  {0, u"CDlgDownLoad", u"数据下载", ERKCaption, u"系统设置>数据下载", 2501, nullptr, nullptr},
  {0, u"CDlgSystemSetting", u"风格设置", ERKCaption, u"系统设置>风格设置", 2529, u"K线分析", nullptr},
  {0, u"CDlgOpenWorksheet", u"开启屏幕", ERKCaption, u"系统设置>屏幕设置>开启屏幕", 2512, nullptr, nullptr},
  {0, u"CDlgRestoreWkSpace", u"恢复系统屏幕", ERKCaption, u"系统设置>屏幕设置>恢复系统屏幕", 2517, nullptr, nullptr},
  {0, u"CDlgSetMerch", u"栏目设置", ERKCaption, u"系统设置>栏目设置", 2518, nullptr, nullptr},
  {0, u"CDlgSyncExcel", u"Excel同步管理", ERKCaption, u"系统设置>Excel同步管理", 2532, nullptr, nullptr},
  {0, u"CDlgResponsibility", u"免责声明", ERKCaption, u"帮助>免责声明", 2551, nullptr, nullptr},
  {0, u"CDlgPermissions", u"权限说明", ERKCaption, u"帮助>权限说明", 2552, nullptr, nullptr},
  {0, u"CAboutDlg", u"关于", ERKCaption, u"帮助>关于", 2554, nullptr, nullptr},
};
// clang-format on

inline constexpr size_t kViewRoadCount = sizeof(kViewRoads) / sizeof(kViewRoads[0]);
