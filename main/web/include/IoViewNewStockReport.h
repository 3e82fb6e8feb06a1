// The new-share report ("新股报价表"): one of the two new-share lists in a
// grid, listed shares with their live quote figures, unlisted ones with their
// subscription data. The view follows the quotes of the listed shares, refills
// whenever the manager's list changes or a quote of a row's merch arrives,
// and shows the selected share in its link group. The list is chosen by the
// holding view manager's "ManagerBarType" (1 listed, others unlisted; 2 also
// follows no quotes).
//
// Rows keep copies of their records and the merch key of their share, never
// addresses into the manager's lists. UI thread only.
#pragma once

#include <vector>

#include "GridCtrlNormal.h"
#include "IoViewBase.h"
#include "NewStockManager.h"
#include "XScrollBar.h"

class CMerchManager;

struct T_NewStockColumn {
  int32_t m_iId;
  const char16_t* m_pszCaption;
  int32_t m_iWidth;
  UINT m_uiFormat;
};

struct T_NewStockListInfo {
  const char16_t* m_pszName;
  const T_NewStockColumn* m_pColumns;
  int m_iColumnCount;
  int m_iFixedColumnCount;
  COLORREF m_clrCaption;
};

// The listed table for true, the unlisted one for false.
const T_NewStockListInfo& GetNewStockListInfo(bool bListed);
// The exchange (breed) a new share's code trades in (0 east, 1 south); -1: none.
int GetNewStockExchange(const CString& StrCode);
// The share of that code among the exchange's markets, indexes left out; null when none holds it.
CMerch* FindNewStockMerch(const CMerchManager& tree, const CString& StrCode);

class CIoViewNewStockReport : public CIoViewBase, public CNewStockNotify {
  DECLARE_DYNCREATE(CIoViewNewStockReport)

 public:
  static constexpr UINT kGridId = 1360, kHorzBarId = 1176, kVertBarId = 1177;
  static constexpr UINT_PTR kRequestTimerId = 10086;
  static constexpr int kBarSize = 12;
  static constexpr COLORREF kBack = 0x282223, kText = 0xA0A0A0;
  static constexpr COLORREF kRise = 0x4646E9, kFall = 0x66CC33, kFlat = 0xE6E6E6;

  CIoViewNewStockReport();
  ~CIoViewNewStockReport() override;

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  bool AddCompareMerch(CMerch*) override { return false; }
  void RemoveCompareMerch(CMerch*) override {}
  void ClearCompareMerchs() override {}
  void UpdateFrameTitle() override {}
  void OnVDataForceUpdate() override {}
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override { OnQuoteUpdate(pMerch); }
  void OnIoViewShowing() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // ---- the list ----
  void OnNewStockUpdate() override;
  virtual void OnReserved1() {}
  virtual void OnReserved2() {}
  virtual void OnReserved3() {}
  virtual void OnReserved4() {}
  virtual void AttendListMerchs();
  void RequestQuotes();
  void OnQuoteUpdate(CMerch* pMerch);
  void FillGrid();
  void Layout(bool bInvalidate);

  // ---- for hosts and tests ----
  int GetListFlag() const { return m_iListFlag; }
  CGridCtrlNormal& GetGrid() { return m_Grid; }
  CXScrollBar& GetHorzBar() { return m_XSBHorz; }
  CXScrollBar& GetVertBar() { return m_XSBVert; }
  int GetContentWidth() const { return m_iContentWidth; }
  // The merch of a data row (1 for the first), null when it has none.
  CMerch* GetRowMerch(int iRow) const;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pt);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnGridSelChanged(NMHDR* pHdr, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  struct T_Row {
    T_NewStockInfo m_Info;
    CMerchKey m_Key;  // the exchange and the code; empty code: no merch
  };
  void CreateGrid();
  void FillRow(int iRow, const T_Row& row);
  CMerch* FindRowMerch(const T_Row& row) const;
  void OnSelChanged(int iRow);

  CGridCtrlNormal m_Grid;
  CXScrollBar m_XSBHorz, m_XSBVert;
  CFont m_FontGrid;
  int m_iListFlag = 1;
  int m_iContentWidth = 0;
  int m_iContentHeight = 0;
  std::vector<T_Row> m_aRows;
};
