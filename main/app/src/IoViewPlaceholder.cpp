#include "IoViewPlaceholder.h"

#include "IoViewTypes.h"

IMPLEMENT_DYNCREATE(CIoViewPlaceholder, CView)

CString CIoViewPlaceholder::GetPlaceholderText() const {
  if (const T_IoViewObject* row = GetIoViewTypeInfo(this)) return row->m_StrSimpName;
  CString text;
  for (const char* p = GetRuntimeClass()->m_lpszClassName; *p; ++p) text.AppendChar(static_cast<char16_t>(*p));
  return text;
}

void CIoViewPlaceholder::OnDraw(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, RGB(0, 0, 0));
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(RGB(200, 200, 200));
  CString text = GetPlaceholderText();
  pDC->DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// clang-format off
#define QT_IMPLEMENT_PLACEHOLDER(class_name, base_name) IMPLEMENT_DYNCREATE(class_name, base_name)
QT_IMPLEMENT_PLACEHOLDER(CIoViewTrendPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewKLinePlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewTickPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewPricePlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewTimeSalePlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewNews, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewDetail, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewReportPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewStarry, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewCapitalFlowPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewBlockReport, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewMainTimeSale, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewReportRankPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewDaDanPaiHangPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewValuePlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewExpTrendPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewFenJiaBiaoPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewChouMaPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewPhaseSortPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewDuoGuTongLiePlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewKLineArbitrage, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewTrendArbitrage, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewReportArbitrage, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewMultiRankPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewDuanXianJianKongPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewMultiCycleKline, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewPositions, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewTrendAnalysisPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewDKMoneyPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewMainCost, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewSuggestPositionPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewWebCapitalFlowPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewAddUserBlock, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewTimeSaleRankPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewTimeSaleStatisticPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewSmartChooseStockPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewUserBlockManagerPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewNewStockReport, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewGraph, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewMarketProfilePlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewBrokerIOPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewOptionsReport, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewWarrantsReport, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewSmLuckyPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewMarketData, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewHourGlassPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewFinanceData, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewBigLucky, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewSingleReportEx, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewFenShiChaJiaPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewSort20Placeholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewHKFuturesReport, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewHKBuySellInfoPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewHKPricePlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewContainer, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewHKBuySellDataPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewContainer_DPBJ, CIoViewContainer)
QT_IMPLEMENT_PLACEHOLDER(CIoViewMostLuckyPlaceholder, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewMainWarrantsReport, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewAHReport, CIoViewPlaceholder)
QT_IMPLEMENT_PLACEHOLDER(CIoViewMainMonitoringPlaceholder, CIoViewPlaceholder)
// clang-format on
