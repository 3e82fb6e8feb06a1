// The institutional cost view, "主力成本": where the latest price of the
// current merch stands against the four cost levels of the formula
// "个股机构成本" (ultra-short, short, medium, long term) over its daily bars:
// a price line across the chart, one dot per level above or below it, a
// dotted path through them and a legend of the four values. The view asks
// for the daily bars itself; until the current merch is evaluated it shows
// its title only (no invented or earlier merch's values). Right 6.
//
// Threads: UI thread only.
#pragma once

#include "DailyFormula.h"

class CIoViewMainCost : public CIoViewDailyFormula {
  DECLARE_DYNCREATE(CIoViewMainCost)

 public:
  static constexpr int kCommandId = 33409;
  static constexpr int kRight = 6;
  enum E_Cost { ECUltraShort = 0, ECShort = 1, ECMedium = 2, ECLong = 3 };

  CIoViewMainCost();
  ~CIoViewMainCost() override;

  // The relative height (0 top .. 1 bottom) of a cost against the price
  // over a spread.
  static float RelativeHeight(float fCost, float fPrice, float fSpread);

  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) override;

  // ---- for tests ----
  bool HasValues() const { return m_bEvaluated; }
  float GetPrice() const { return m_fPrice; }
  float GetCost(int i) const { return m_afCost[i]; }
  CPoint GetCostPoint(int i) const { return m_aptCost[i]; }
  int GetPriceLineY() const { return m_ptLine1.y; }
  const CRect& GetChartRect() const { return m_RectChart; }
  void RecalcLayout();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  void DrawChart(CDC& dc);
  void DrawLegend(CDC& dc);

  float m_fPrice = 16.66f;
  float m_afCost[4] = {16.2f, 17.52f, 14.2f, 19.36f};
  CRect m_RectTitle;
  CPoint m_ptLine1, m_ptLine2;
  CRect m_RectLegend;
  CRect m_RectChart;
  CPoint m_aptCost[4];
  CFont m_FontTitle;
  bool m_bEvaluated = false;
};
