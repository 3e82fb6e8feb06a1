// Stand-ins for the view classes that are not built yet. Each is creatable
// by run-time class and draws the simplified name of its registry row, so a
// page that names it still opens. A real view replaces its line below (and
// the matching IMPLEMENT line) when it lands.
#pragma once

#include "AfxWin.h"
#include "View.h"

class CIoViewPlaceholder : public CView {
  DECLARE_DYNCREATE(CIoViewPlaceholder)

 public:
  CIoViewPlaceholder() = default;
  // The text it draws: its row's simplified name, else its class name.
  CString GetPlaceholderText() const;
  void OnDraw(CDC* pDC) override;
};

#define QT_PLACEHOLDER_VIEW(class_name, base_name) \
  class class_name : public base_name {            \
    DECLARE_DYNCREATE(class_name)                  \
  };

// clang-format off
QT_PLACEHOLDER_VIEW(CIoViewTrendPlaceholder, CIoViewPlaceholder)  // until the charts library loads
QT_PLACEHOLDER_VIEW(CIoViewKLinePlaceholder, CIoViewPlaceholder)  // until the charts library loads
QT_PLACEHOLDER_VIEW(CIoViewTickPlaceholder, CIoViewPlaceholder)  // until the charts library loads
QT_PLACEHOLDER_VIEW(CIoViewPricePlaceholder, CIoViewPlaceholder)  // until the report library loads
QT_PLACEHOLDER_VIEW(CIoViewTimeSalePlaceholder, CIoViewPlaceholder)  // until the ticks library loads
QT_PLACEHOLDER_VIEW(CIoViewNewsPlaceholder, CIoViewPlaceholder)  // until the web library loads
QT_PLACEHOLDER_VIEW(CIoViewDetailPlaceholder, CIoViewPlaceholder)  // until the charts library loads
QT_PLACEHOLDER_VIEW(CIoViewReportPlaceholder, CIoViewPlaceholder)
QT_PLACEHOLDER_VIEW(CIoViewStarryPlaceholder, CIoViewPlaceholder)  // until the starry library loads
QT_PLACEHOLDER_VIEW(CIoViewCapitalFlowPlaceholder, CIoViewPlaceholder)
QT_PLACEHOLDER_VIEW(CIoViewBlockReportPlaceholder, CIoViewPlaceholder)  // until the panels library loads
QT_PLACEHOLDER_VIEW(CIoViewMainTimeSalePlaceholder, CIoViewPlaceholder)  // until the panels library loads
QT_PLACEHOLDER_VIEW(CIoViewReportRankPlaceholder, CIoViewPlaceholder)
QT_PLACEHOLDER_VIEW(CIoViewDaDanPaiHangPlaceholder, CIoViewPlaceholder)
QT_PLACEHOLDER_VIEW(CIoViewValuePlaceholder, CIoViewPlaceholder)  // until the monitor library loads
QT_PLACEHOLDER_VIEW(CIoViewExpTrendPlaceholder, CIoViewPlaceholder)  // until the charts library loads
QT_PLACEHOLDER_VIEW(CIoViewFenJiaBiaoPlaceholder, CIoViewPlaceholder)  // until the ticks library loads
QT_PLACEHOLDER_VIEW(CIoViewChouMaPlaceholder, CIoViewPlaceholder)  // until the panels library loads
QT_PLACEHOLDER_VIEW(CIoViewPhaseSortPlaceholder, CIoViewPlaceholder)
QT_PLACEHOLDER_VIEW(CIoViewDuoGuTongLiePlaceholder, CIoViewPlaceholder)  // until the charts library loads
QT_PLACEHOLDER_VIEW(CIoViewKLineArbitragePlaceholder, CIoViewPlaceholder)
QT_PLACEHOLDER_VIEW(CIoViewTrendArbitragePlaceholder, CIoViewPlaceholder)
QT_PLACEHOLDER_VIEW(CIoViewReportArbitragePlaceholder, CIoViewPlaceholder)
QT_PLACEHOLDER_VIEW(CIoViewMultiRankPlaceholder, CIoViewPlaceholder)
QT_PLACEHOLDER_VIEW(CIoViewDuanXianJianKongPlaceholder, CIoViewPlaceholder)
QT_PLACEHOLDER_VIEW(CIoViewMultiCycleKlinePlaceholder, CIoViewPlaceholder)  // until the starry library loads
QT_PLACEHOLDER_VIEW(CIoViewPositionsPlaceholder, CIoViewPlaceholder)  // until the panels library loads
QT_PLACEHOLDER_VIEW(CIoViewTrendAnalysisPlaceholder, CIoViewPlaceholder)  // until the charts library loads
QT_PLACEHOLDER_VIEW(CIoViewDKMoneyPlaceholder, CIoViewPlaceholder)  // until the monitor library loads
QT_PLACEHOLDER_VIEW(CIoViewMainCostPlaceholder, CIoViewPlaceholder)  // until the panels library loads
QT_PLACEHOLDER_VIEW(CIoViewSuggestPositionPlaceholder, CIoViewPlaceholder)
QT_PLACEHOLDER_VIEW(CIoViewWebCapitalFlowPlaceholder, CIoViewPlaceholder)  // until the ticks library loads
QT_PLACEHOLDER_VIEW(CIoViewAddUserBlockPlaceholder, CIoViewPlaceholder)  // until the panels library loads
QT_PLACEHOLDER_VIEW(CIoViewTimeSaleRankPlaceholder, CIoViewPlaceholder)  // until the ticks library loads
QT_PLACEHOLDER_VIEW(CIoViewTimeSaleStatisticPlaceholder, CIoViewPlaceholder)  // until the ticks library loads
QT_PLACEHOLDER_VIEW(CIoViewSmartChooseStockPlaceholder, CIoViewPlaceholder)  // until the report library loads
QT_PLACEHOLDER_VIEW(CIoViewUserBlockManagerPlaceholder, CIoViewPlaceholder)
QT_PLACEHOLDER_VIEW(CIoViewNewStockReportPlaceholder, CIoViewPlaceholder)  // until the web library loads
QT_PLACEHOLDER_VIEW(CIoViewGraphPlaceholder, CIoViewPlaceholder)  // until the panels library loads
QT_PLACEHOLDER_VIEW(CIoViewMarketProfilePlaceholder, CIoViewPlaceholder)  // until the panels library loads
QT_PLACEHOLDER_VIEW(CIoViewBrokerIOPlaceholder, CIoViewPlaceholder)  // until the hkviews library loads
QT_PLACEHOLDER_VIEW(CIoViewOptionsReportPlaceholder, CIoViewPlaceholder)  // until the derivatives library loads
QT_PLACEHOLDER_VIEW(CIoViewWarrantsReportPlaceholder, CIoViewPlaceholder)  // until the derivatives library loads
QT_PLACEHOLDER_VIEW(CIoViewSmLuckyPlaceholder, CIoViewPlaceholder)
QT_PLACEHOLDER_VIEW(CIoViewMarketDataPlaceholder, CIoViewPlaceholder)  // until the panels library loads
QT_PLACEHOLDER_VIEW(CIoViewHourGlassPlaceholder, CIoViewPlaceholder)  // until the panels library loads
QT_PLACEHOLDER_VIEW(CIoViewFinanceDataPlaceholder, CIoViewPlaceholder)  // until the hkviews library loads
QT_PLACEHOLDER_VIEW(CIoViewBigLuckyPlaceholder, CIoViewPlaceholder)  // until the hkviews library loads
QT_PLACEHOLDER_VIEW(CIoViewSingleReportExPlaceholder, CIoViewPlaceholder)  // until the hkviews library loads
QT_PLACEHOLDER_VIEW(CIoViewFenShiChaJiaPlaceholder, CIoViewPlaceholder)  // until the ticks library loads
QT_PLACEHOLDER_VIEW(CIoViewSort20Placeholder, CIoViewPlaceholder)
QT_PLACEHOLDER_VIEW(CIoViewHKFuturesReportPlaceholder, CIoViewPlaceholder)  // until the hkviews library loads
QT_PLACEHOLDER_VIEW(CIoViewHKBuySellInfoPlaceholder, CIoViewPlaceholder)  // until the hkviews library loads
QT_PLACEHOLDER_VIEW(CIoViewHKPricePlaceholder, CIoViewPlaceholder)  // until the hkviews library loads
QT_PLACEHOLDER_VIEW(CIoViewContainer, CIoViewPlaceholder)
QT_PLACEHOLDER_VIEW(CIoViewHKBuySellDataPlaceholder, CIoViewPlaceholder)  // until the hkviews library loads
QT_PLACEHOLDER_VIEW(CIoViewContainer_DPBJ, CIoViewContainer)
QT_PLACEHOLDER_VIEW(CIoViewMostLuckyPlaceholder, CIoViewPlaceholder)
QT_PLACEHOLDER_VIEW(CIoViewMainWarrantsReportPlaceholder, CIoViewPlaceholder)  // until the derivatives library loads
QT_PLACEHOLDER_VIEW(CIoViewAHReportPlaceholder, CIoViewPlaceholder)  // until the hkviews library loads
QT_PLACEHOLDER_VIEW(CIoViewMainMonitoringPlaceholder, CIoViewPlaceholder)  // until the monitor library loads
// clang-format on
