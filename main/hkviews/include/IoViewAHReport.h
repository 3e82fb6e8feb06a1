// The A+H share comparison report ("AH行情"): one row per company listed both
// on a mainland market (A share) and in Hong Kong (H share), the quotes of
// both side by side and the H share's discount after converting its price
// with the CNY/HKD rate. The pairs come from the public "AHcfg.xml" that the
// data centre keeps; the list is a virtual-mode grid fed from a cell cache.
//
// Threads: UI thread only (window messages and listener calls).
#pragma once

#include <map>
#include <vector>

#include "GridCtrlCB.h"
#include "GridCtrlNormal.h"
#include "IoViewBase.h"
#include "ReportCellCache.h"
#include "XScrollBar.h"

class CIoViewAHReport : public CIoViewBase, public CGridCtrlCB {
  DECLARE_DYNCREATE(CIoViewAHReport)

 public:
  static constexpr UINT kGridId = 4660, kVScrollId = 10203, kHScrollId = 10204;
  static constexpr UINT kOpenMessage = 0x10AC, kMenuMessage = 0x10AD, kBarScrollMessage = 0x700;
  static constexpr UINT kRefreshTimer = 100005, kScrollTimer = 1006;
  static constexpr int kColumns = 14;

  struct T_AHLine {
    CMerch* m_pH = nullptr;
    CMerch* m_pA = nullptr;
  };

  CIoViewAHReport();
  ~CIoViewAHReport() override;

  // ---- the framework's virtual operations ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataAHsymUpdate() override { LoadPairTable(); }
  void OnVDataForceUpdate() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void SetStyleIndex(int iIndex) override;
  bool OnEnterCommand(int iFlag) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override { return CString(); }
  void OnGlobalRefresh(int) override {}
  void UpdateFrameTitle() override {}
  bool AddCompareMerch(CMerch*) override { return false; }
  bool HandlesNavigationKeys() override { return true; }
  CMerch* GetIoViewMerch() override;
  BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;

  // ---- grid callbacks: no sorting, nothing else ----
  void OnFixedRowClick(CCellID*) override {}
  void OnFixedColumnClick(CCellID*) override {}
  void OnHScrolled() override {}
  void OnVScrolled() override {}
  void OnGridMoved(int32_t, int32_t) override {}
  BOOL OnEndEditValidate(int, int, const CString*, CString*) override { return FALSE; }

  // ---- its own ----
  void LoadPairTable();
  void ResetRows();
  void InitColumns();
  void TranslateCaptions();
  void RecalcLayout();
  void RequestVisible();
  void RequestMissing(bool bAll);
  std::vector<int> GetVisibleLines();
  CArray<CMerch*> GetVisibleMerchs();
  CArray<CMerch*> GetAllMerchs();
  void BuildCell(const T_AHLine& Line, int iColumnId, T_GridItem& Item);
  bool GetRate(float& fRate);
  void ShowLine(CMerch* pA, CMerch* pH);
  void ShowMerch(CMerch* pMerch);
  CMerch* GetRowMerch(int iRow);

  // ---- state, for hosts and tests ----
  CGridCtrlNormalSys& GetGrid() { return m_Grid; }
  const std::vector<T_AHLine>& GetLines() const { return m_aLines; }
  CMerch* GetRateMerch() const { return m_pRateMerch; }
  const CReportCellCache<int>& GetCache() const { return m_Cache; }
  // The shown text and text colour of a cell, as the list draws it.
  T_GridItem ShownCell(int iRow, int iCol);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnContextMenu(CWnd*, CPoint) {}
  afx_msg void OnHScroll(UINT, UINT, CScrollBar*) {}
  afx_msg LRESULT OnOpen(WPARAM, LPARAM);
  afx_msg LRESULT OnMenu(WPARAM, LPARAM);
  afx_msg LRESULT OnBarScroll(WPARAM wParam, LPARAM);
  afx_msg void OnGridRClick(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridDblClk(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridIgnored(NMHDR*, LRESULT* pResult) { *pResult = 0; }
  afx_msg void OnGridDispInfo(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridSelChanged(NMHDR* pHdr, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void FillCell(int iRow, int iCol, T_GridItem& Item);
  void FindRateMerch();
  int LineOfRow(int iRow) const;
  void RebuildCells(int iRow, const std::vector<int>& aColumnIds);

  CGridCtrlNormalSys m_Grid;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  int m_iOpened = 0;
  int m_iRowsPerPage = 0;
  std::vector<T_AHLine> m_aLines;
  std::vector<CMerch*> m_aAskedShown;  // the merchs of the last visible-rows request
  struct T_Column {
    CString m_StrCaption;
    int m_iId = 0, m_iWidth = 0;
    UINT m_uFormat = 0;
  };
  std::vector<T_Column> m_aColumns;
  CMerch* m_pRateMerch = nullptr;
  std::map<CMerch*, int> m_mapRowOfMerch;
  CReportCellCache<int> m_Cache;
};
