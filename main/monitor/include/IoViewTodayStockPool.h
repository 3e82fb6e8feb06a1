// The list view of the day's stock pool: one row per pool stock with live
// quote columns beside the pool's own data; the selected row drives the link
// group, a double click opens the K-line page.
//
// Threads: UI thread only.
#pragma once

#include "GridCtrlNormal.h"
#include "IoViewBase.h"
#include "TodayStockPool.h"
#include "XScrollBar.h"

class CIoViewTodayStockPool : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewTodayStockPool)

 public:
  static constexpr UINT kGridId = 1360, kHBarId = 1176, kVBarId = 1177;
  static constexpr UINT_PTR kFirstTimer = 10086;
  static constexpr int kColumns = 11;

  CIoViewTodayStockPool();
  ~CIoViewTodayStockPool() override;

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement*) override { return true; }
  CString ToXml() override { return CString(); }
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
  void GetSelectMerchs(CArray<CMerch*>& aMerchs) override;
  bool FilterKeyMessage(MSG*) override { return false; }
  bool AddCompareMerch(CMerch*) override { return false; }
  virtual void BuildAttendList();

  // ---- the data centre ----
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;

  // ---- the pool ----
  void OnPoolChanged(zelk_TodayStockPool::CTodayStockPool& Pool);
  void FillGrid();
  void FillRow(int iRow, const zelk_TodayStockPool::T_TodayStock& Stock);
  void RequestPoolData();
  // The merch of a pool stock: by market and code when the market is given,
  // else the first of that code.
  CMerch* FindStockMerch(const zelk_TodayStockPool::T_TodayStock& Stock);
  CGridCtrlNormal& GetGrid() { return m_Grid; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

 private:
  void CreateGrid();
  void SetHeaders();
  void RecalcLayout();
  void OnRowSelected(int iRow);
  void OnRowDblClk(int iRow);

  CGridCtrlNormal m_Grid;
  CXScrollBar m_HBar, m_VBar;
  CFont m_Font;
  int m_iContentHeight = 0;
};
