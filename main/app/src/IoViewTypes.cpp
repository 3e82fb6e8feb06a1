#include "IoViewTypes.h"

#include "IoViewPlaceholder.h"
#include "Language.h"

namespace {
T_IoViewObject Row(int id, int expand, int report, const char16_t* simp, const char16_t* trad, const char16_t* menu,
                   const char16_t* shortName, const char16_t* desc, const char16_t* xml, int group, CRuntimeClass* cls,
                   int drag, int mask) {
  return T_IoViewObject(id, expand, report, simp, trad, menu, shortName, desc, xml, group, cls, drag, mask);
}
#define R(id, simp, trad, shortName, desc, xml, group, cls, expand, report, drag, mask) \
  Row(id, expand, report, simp, trad, simp, shortName, desc, xml, group, RUNTIME_CLASS(cls), drag, mask)
}  // namespace

// clang-format off
T_IoViewObject g_aIoViewTypes[KIoViewTypeCount] = {
  R(33351, u"分时走势", u"分時走勢", u"分", u"", u"IoViewTrend", 1, CIoViewTrendPlaceholder, 0, 0, 0, -1),
  R(33352, u"Ｋ线分析", u"Ｋ線分析", u"K", u"", u"IoViewKLine", 1, CIoViewKLinePlaceholder, 0, 0, 0, -1),
  R(33353, u"闪电图", u"閃電圖", u"闪", u"", u"IoViewTick", 1, CIoViewTickPlaceholder, 0, 0, 0, -1),
  R(33354, u"买卖盘", u"買賣盤", u"盘", u"", u"IoViewPrice", 3, CIoViewPricePlaceholder, 0, 0, 0, -1),
  R(33355, u"分笔成交", u"分筆成交", u"笔", u"", u"IoViewTimeSale", 4, CIoViewTimeSalePlaceholder, 0, 0, 0, -1),
  R(33356, u"新闻资讯", u"新聞資訊", u"讯", u"", u"IoViewNews", 4, CIoViewNewsPlaceholder, 0, 0, 0, -1),
  R(33357, u"财富追踪", u"財富追蹤", u"财", u"财富追踪指标", u"IoViewDetail", 4, CIoViewDetailPlaceholder, 0, 0, 0, -1),
  R(33358, u"报价列表", u"報價列表", u"报", u"", u"IoViewReport", 2, CIoViewReportPlaceholder, 0, 1, 1, -1),
  R(33368, u"星空图", u"星空圖", u"星", u"热点星空图", u"IoViewStarry", 4, CIoViewStarryPlaceholder, 0, 0, 0, 1),
  R(33407, u"资金流向", u"資金流向", u"资", u"个股资金流向图", u"IoViewCapitalFlow", 4, CIoViewCapitalFlowPlaceholder, 2, 0, 0, 1),
  R(33367, u"板块列表", u"板塊列表", u"板", u"板块列表", u"IoViewBlockReport", 4, CIoViewBlockReportPlaceholder, 0, 0, 0, 1),
  R(33370, u"主力监控", u"主力監控", u"主", u"主力监控", u"IoViewMainTimeSale", 4, CIoViewMainTimeSalePlaceholder, 2, 0, 0, 1),
  R(33369, u"报价排行", u"報價排行", u"排", u"报价排行", u"IoViewReportRank", 4, CIoViewReportRankPlaceholder, 0, 0, 0, 1),
  R(33371, u"大单组合", u"大單組合", u"单", u"大单组合", u"IoViewDaDanPaiHang", 4, CIoViewDaDanPaiHangPlaceholder, 0, 1, 0, 1),
  R(33372, u"相关数值", u"相關數值", u"值", u"相关数值", u"IoViewValue", 4, CIoViewValuePlaceholder, 2, 0, 0, 1),
  R(33397, u"指数走势", u"指數走勢", u"指", u"商品对应指数走势分析", u"IoViewExpTrend", 4, CIoViewExpTrendPlaceholder, 0, 0, 0, 1),
  R(33373, u"量价图", u"量價圖", u"价", u"量价图", u"IoViewFenJiaBiao", 4, CIoViewFenJiaBiaoPlaceholder, 2, 0, 0, -1),
  R(33375, u"筹码分布", u"籌碼分佈", u"筹", u"筹码分布", u"IoViewChouMa", 4, CIoViewChouMaPlaceholder, 2, 0, 0, -1),
  R(33376, u"阶段排行", u"階段排行", u"阶", u"", u"IoViewPhaseSort", 4, CIoViewPhaseSortPlaceholder, 0, 0, 0, -1),
  R(33398, u"多合约同列", u"多合約同列", u"股", u"", u"IoViewDuoGuTongLie", 4, CIoViewDuoGuTongLiePlaceholder, 0, 0, 0, -1),
  R(33377, u"套利K线图", u"套利K線圖", u"利", u"", u"IoViewKLineArbitrage", 4, CIoViewKLineArbitragePlaceholder, 0, 0, 0, -1),
  R(33400, u"套利分时图", u"套利分時圖", u"利", u"", u"IoViewTrendArbitrage", 4, CIoViewTrendArbitragePlaceholder, 0, 0, 0, -1),
  R(33399, u"套利报价表", u"套利報價表", u"利", u"", u"IoViewReportArbitrage", 4, CIoViewReportArbitragePlaceholder, 0, 1, 0, -1),
  R(33413, u"网页", u"網頁", u"网", u"", u"IoViewNews", 4, CIoViewNewsPlaceholder, 0, 1, 0, -1),
  R(33378, u"多排名同列", u"多排名同列", u"名", u"多排名同列", u"IoViewMultiRank", 4, CIoViewMultiRankPlaceholder, 0, 0, 0, -1),
  R(33401, u"短线监控", u"短線監控", u"监", u"短线监控", u"IoViewDuanXianJianKong", 4, CIoViewDuanXianJianKongPlaceholder, 0, 0, 0, -1),
  R(33402, u"多周期同列", u"多周期同列", u"列", u"多周期同列", u"IoViewMultiCycleKline", 4, CIoViewMultiCycleKlinePlaceholder, 0, 0, 0, -1),
  R(33403, u"持仓仓位", u"持倉倉位", u"持", u"持仓仓位", u"IoViewPositions", 4, CIoViewPositionsPlaceholder, 0, 0, 0, 1),
  R(33396, u"大势研判", u"大勢研判", u"势", u"大势研判", u"IoViewTrendAnalysis", 4, CIoViewTrendAnalysisPlaceholder, 0, 0, 0, 1),
  R(33408, u"多空资金", u"多空資金", u"空", u"多空资金", u"IoViewDKMoney", 4, CIoViewDKMoneyPlaceholder, 0, 0, 0, 1),
  R(33409, u"主力成本", u"主力成本", u"主", u"主力成本", u"IoViewMainCost", 4, CIoViewMainCostPlaceholder, 0, 0, 0, 1),
  R(33410, u"建议仓位", u"建議倉位", u"仓", u"建议仓位", u"IoViewSuggestPosition", 4, CIoViewSuggestPositionPlaceholder, 0, 0, 0, 1),
  R(33411, u"资金流向", u"資金流向", u"流", u"web资金流向", u"IoViewWebCapitalFlow", 4, CIoViewWebCapitalFlowPlaceholder, 2, 0, 0, 1),
  R(33415, u"自选添加", u"自選添加", u"选", u"自选添加", u"IoViewAddUserBlock", 4, CIoViewAddUserBlockPlaceholder, 0, 0, 0, 1),
  R(33386, u"大单排行", u"大單排行", u"排", u"大单排行", u"IoViewTimeSaleRank", 4, CIoViewTimeSaleRankPlaceholder, 0, 0, 0, 1),
  R(33395, u"大单统计", u"大單統計", u"统", u"大单统计", u"IoViewTimeSaleStatistic", 4, CIoViewTimeSaleStatisticPlaceholder, 0, 0, 0, 1),
  R(33404, u"智能选股", u"智能選股", u"选", u"智能选股", u"IoViewSmartChooseStock", 4, CIoViewSmartChooseStockPlaceholder, 0, 0, 0, -1),
  R(33416, u"自选股管理", u"自選股管理", u"自", u"自选股管理", u"IoViewUserBlockManager", 4, CIoViewUserBlockManagerPlaceholder, 0, 0, 0, 1),
  R(33405, u"新股报价表", u"新股報價表", u"新", u"新股报价表", u"IoViewNewStockReport", 4, CIoViewNewStockReportPlaceholder, 0, 0, 0, -1),
  R(33406, u"图表管理", u"圖表管理", u"图", u"图表管理", u"IoViewGraph", 4, CIoViewGraphPlaceholder, 2, 0, 0, -1),
  R(33384, u"四度空间", u"四度空間", u"廓", u"四度空间", u"IoViewMarketProfile", 0, CIoViewMarketProfilePlaceholder, 0, 0, 0, -1),
  R(33381, u"券商进出", u"券商進出", u"券", u"券商进出", u"IoViewBrokerIO", 4, CIoViewBrokerIOPlaceholder, 0, 0, 0, -1),
  R(33382, u"期权", u"期權", u"期", u"期权", u"IoViewOptionsReport", 2, CIoViewOptionsReportPlaceholder, 0, 1, 0, -1),
  R(33383, u"认股证", u"認股證", u"认", u"认股证", u"IoViewWarrantsReport", 2, CIoViewWarrantsReportPlaceholder, 0, 0, 0, -1),
  R(33380, u"小利市", u"小利市", u"利", u"利", u"IoViewSmLucky", 0, CIoViewSmLuckyPlaceholder, 0, 0, 0, -1),
  R(33385, u"港股成交统计", u"港股成交統計", u"统", u"港股成交统计", u"IoViewMarketData", 2, CIoViewMarketDataPlaceholder, 0, 0, 0, -1),
  Row(33359, 0, 0, u"市场轮廓", u"市場輪廓", u"市场轮廓", u"HG", u"市场轮廓", u"IoViewHourGlass", 0, CIoViewHourGlassPlaceholder::GetThisClass(), 0, -1),
  R(33360, u"基本数据", u"基本數據", u"基", u"基本数据", u"IoViewFinanceData", 4, CIoViewFinanceDataPlaceholder, 0, 0, 0, -1),
  R(33379, u"大利市", u"大利市", u"利", u"利", u"IoViewBigLucky", 0, CIoViewBigLuckyPlaceholder, 0, 0, 0, -1),
  R(33361, u"新大利市", u"新大利市", u"新", u"新大利市", u"IoViewSingleReportEx", 4, CIoViewSingleReportExPlaceholder, 0, 0, 0, -1),
  R(33362, u"分时查价", u"分時查價", u"查", u"分时查价", u"IoViewFenShiChaJia", 4, CIoViewFenShiChaJiaPlaceholder, 0, 0, 0, -1),
  R(33363, u"排行表", u"排行表", u"排", u"排行表", u"IoViewSort20", 2, CIoViewSort20Placeholder, 0, 1, 0, -1),
  Row(33364, 0, 1, u"国际期货", u"國際期貨", u"期货", u"期", u"期货", u"IoViewHKFuturesReport", 2, RUNTIME_CLASS(CIoViewHKFuturesReportPlaceholder), 0, -1),
  R(33365, u"买卖信息", u"買賣信息", u"BSI", u"买卖信息", u"IoViewHKBuySellInfo", 0, CIoViewHKBuySellInfoPlaceholder, 0, 1, 0, -1),
  R(33366, u"最新报价", u"最新報價", u"ZXBJ", u"最新报价", u"IoViewHKPrice", 3, CIoViewHKPricePlaceholder, 0, 1, 0, -1),
  R(33417, u"视图容器", u"視圖容器", u"容", u"视图容器", u"IoViewViewContainer", 0, CIoViewContainer, 0, 0, 0, -1),
  R(33418, u"买卖经纪", u"買賣經紀", u"BSD", u"买卖经纪", u"IoViewHKBuySellData", 0, CIoViewHKBuySellDataPlaceholder, 0, 0, 0, -1),
  R(33419, u"视图容器-大盘报价", u"視圖容器-大盤報價", u"BSD", u"", u"IoViewContainer_DPBJ", 0, CIoViewContainer_DPBJ, 0, 0, 0, -1),
  R(33420, u"大吉大利", u"大吉大利", u"大", u"大吉大利", u"IoViewMostLucky", 0, CIoViewMostLuckyPlaceholder, 0, 0, 0, -1),
  R(33387, u"认股证主商品", u"認股證主商品", u"认", u"认股证主商品", u"IoViewMainWarrantsReport", 2, CIoViewMainWarrantsReportPlaceholder, 0, 1, 0, -1),
  R(33421, u"AH行情", u"AH行情", u"A", u"AH行情", u"IoViewAHReport", 2, CIoViewAHReportPlaceholder, 0, 1, 0, -1),
  R(33422, u"即时监察", u"即時監察", u"即", u"即时监察", u"IoViewMainMonitoring", 4, CIoViewMainMonitoringPlaceholder, 0, 0, 0, 1),
};

T_IoViewGroup g_aIoViewGroups[KIoViewGroupCount] = {
  {u"图表", u"图", 1},
  {u"报价表", u"报", 2},
  {u"买卖盘", u"买", 3},
  {u"其他", u"资", 4},
};
// clang-format on

CRuntimeClass* g_pDefaultIoViewClass = RUNTIME_CLASS(CIoViewTrendPlaceholder);

bool SetIoViewTypeClass(int iId, CRuntimeClass* pClass) {
  bool found = false;
  for (T_IoViewObject& row : g_aIoViewTypes)
    if (row.m_nID == iId && pClass) row.m_pRuntimeClass = pClass, found = true;
  return found;
}

namespace {
// The lookups read the table from the start, before the application runs.
[[maybe_unused]] const bool s_bTableInstalled = (SetIoViewTypeTable(KIoViewTypeCount, g_aIoViewTypes), true);
}  // namespace

void ApplyIoViewLanguage(bool bChinese) {
  // clang-format off
  static const struct { const char16_t* name; const char16_t* shortName; const char16_t* keyName; const char16_t* keyShort; } kGroups[KIoViewGroupCount] = {
    {u"图表", u"图", u"IoViewManager_110_0", u"IoViewManager_110_1"},
    {u"报价表", u"报", u"IoViewManager_111_0", u"IoViewManager_111_1"},
    {u"买卖盘", u"买", u"IoViewManager_113_0", u"IoViewManager_113_1"},
    {u"其他", u"资", u"IoViewManager_114_0", u"IoViewManager_114_1"},
  };
  // clang-format on
  CLanguage& lang = CLanguage::GetInistance();
  for (int i = 0; i < KIoViewGroupCount; ++i) {
    g_aIoViewGroups[i].m_StrName = lang.TranslateText(kGroups[i].keyName, kGroups[i].name);
    g_aIoViewGroups[i].m_StrShortName = lang.TranslateText(kGroups[i].keyShort, kGroups[i].shortName);
  }
  for (T_IoViewObject& row : g_aIoViewTypes) row.m_StrMenuText = bChinese ? row.m_StrSimpName : row.m_StrTradName;
}

void GetInsertViewMenuRows(DWORD dwViewMask, CArray<const T_IoViewObject*, const T_IoViewObject*>& aRows) {
  aRows.RemoveAll();
  for (const T_IoViewObject& row : g_aIoViewTypes) {
    if (row.m_nID == 33376 || row.m_nID == 33358) continue;
    if ((static_cast<DWORD>(row.m_nMenuMask) & dwViewMask) != 0) aRows.Add(&row);
  }
}
