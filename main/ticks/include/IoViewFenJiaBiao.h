// The volume-by-price view ("量价图"): for one merch and its trading day, one
// level per distinct trade price (highest first) with the volume or amount
// traded there, a bar of its size against the busiest price and the share
// buyers initiated; in side-by-side groups of four columns when wide enough,
// under a title strip with the buy and sell legend.
//
// Threads: UI thread only.
#pragma once

#include "GridCtrlCB.h"
#include "GridCtrlNormal.h"
#include "IoViewBase.h"
#include "Tick.h"
#include "TrendTradingDayInfo.h"
#include "XScrollBar.h"

class CIoViewFenJiaBiao : public CIoViewBase, public CGridCtrlCB {
  DECLARE_DYNCREATE(CIoViewFenJiaBiao)

 public:
  static constexpr UINT kVScrollId = 10203, kGridId = 8224;

  // One price level.
  struct T_TickStatistic {
    float m_fPrice = 0.f;
    float m_fVolume = 0.f;
    float m_fAmount = 0.f;
    float m_fBuyVolume = 0.f;
    float m_fSellVolume = 0.f;
    float m_fBuyAmount = 0.f;
    float m_fSellAmount = 0.f;
    int32_t m_iColor = 0;  // E_SysColor index
  };

  CIoViewFenJiaBiao();
  ~CIoViewFenJiaBiao() override;

  // ---- data ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  int ShowMerch(CMerch* pMerch);
  void SetFreezeAfterLoad(bool b) { m_bFreezeAfterLoad = b; }
  void SetLoaded(bool b) { m_bLoaded = b; }
  void RequestViewData() override;
  void OnVDataForceUpdate() override { RequestViewData(); }
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch, int iPushed) override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void ClearData(bool bAll);
  void ResetStatistics();
  void BuildPriceStatistics();

  // ---- window ----
  void RecalcLayout();
  int LayoutGrid();
  int LayoutGridStock();
  bool GetGroupWidth(int& iWidth);
  bool GetStockGroupWidths(int& iTotal, int (&aWidths)[4]);
  bool IsMultiGroup() const;
  // The level a data cell shows: (top - F) x G + (column / 4) x V + (row - top); -1 outside the visible page.
  int LevelIndexOf(int iRow, int iCol);
  int ShowDetailWindow() { return 0; }

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL TestKeyDown(UINT, UINT, UINT) override { return 0; }
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void UpdateFrameTitle() override;
  void LockRedraw() override;
  void UnlockRedraw() override;
  void SetStyleIndex(int iIndex) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  bool OnUiUpdateMsg() override { return false; }
  void OnSkinUpdateMsg(int iKind) override;

  // ---- the grid's callbacks: a scroll shows another page of levels ----
  void OnFixedRowClick(CCellID*) override {}
  void OnFixedColumnClick(CCellID*) override {}
  void OnHScrolled() override {}
  void OnVScrolled() override { FillCells(); }
  void OnGridMoved(int32_t, int32_t) override {}
  BOOL OnEndEditValidate(int, int, const CString*, CString*) override { return 0; }

  // ---- for tests ----
  const CArray<T_TickStatistic>& GetLevels() const { return m_aStatistics; }
  float GetMaxVolume() const { return m_fMaxVolume; }
  const CArray<CTick>& GetTicks() const { return m_aTicks; }
  const CTrendTradingDayInfo& GetTradingDayInfo() const { return m_TradingDayInfo; }
  CGridCtrlNormalSys& GetGrid() { return m_Grid; }
  const CRect& GetTitleRect() const { return m_RectTitle; }
  int GetGroupCount() const { return m_Grid.GetColumnCount() / 4; }
  // Fills the cells of the visible page from the levels (the grid's cells are
  // its own, so the bars draw through its cells' draw modes).
  void FillCells();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  bool SetTradingDay(CMerch* pMerch);
  void FillCell(int iRow, int iCol, int iLevel, bool bIndex, bool bStock);
  // Columns for the groups and rows for the levels: a header row over them with two groups or more.
  void ShapeRows(int iGroups, int iRowHeight);
  // The cell focused again, the first data cell when it is gone.
  void RestoreFocus(const CCellID& Focus);

  CXScrollBar m_XSBVert;
  CGridCtrlNormalSys m_Grid;
  CRect m_RectTitle;
  CTrendTradingDayInfo m_TradingDayInfo;
  CArray<CTick> m_aTicks;
  CArray<T_TickStatistic> m_aStatistics;
  float m_fMaxVolume = 0.f;
  float m_fMaxAmount = 0.f;
  int32_t m_iGroupWidth = 0;
  int32_t m_iSaveDec = 2;
  bool m_bFreezeAfterLoad = false;
  bool m_bLoaded = false;
};
