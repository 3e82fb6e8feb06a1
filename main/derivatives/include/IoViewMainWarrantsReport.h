// The warrant-underlying report ("认股证主商品"): a paged grid of the
// underlyings that have warrants. The server answers one window of its
// sorted list at a time; the view shows the window, keeps the visible rows
// live, pages, scrolls and sorts on the server, and selecting a row makes the
// warrants view of the page show that underlying's warrants.
//
// Threads: UI thread only (messages, timers, the data centre's callbacks).
#pragma once

#include <map>

#include "GridCtrlCB.h"
#include "GridCtrlSys.h"
#include "IoViewBase.h"
#include "MerchMarkManager.h"
#include "MmiReqQuote.h"
#include "MmiRespPlugIn.h"
#include "ReportScheme.h"
#include "XScrollBar.h"

struct T_LinkMainMerchPage {
  int32_t m_iSortState = 0;  // 0 none, 2 descending, 1 ascending
  int32_t m_iHScrollPos = 0;
  int32_t m_iFirst = 0;
  int32_t m_iLast = 49;
  int32_t m_iTotal = 0;
  int32_t m_iSortColumn = -1;
  CArray<CMerch*> m_aMerchs;  // the window's merchs in server order (index 0 = list index m_iFirst)
};

class CIoViewMainWarrantsReport : public CIoViewBase,
                                  public CGridCtrlCB,
                                  public CReportSchemeNotify,
                                  public CMerchMarkChangeListener {
  DECLARE_DYNCREATE(CIoViewMainWarrantsReport)

 public:
  static constexpr UINT kGridId = 10205, kVertId = 10203, kHorzId = 10204, kListBarId = 12345, kFirstFill = 1291;
  static constexpr UINT_PTR kPageTimer = 100003, kExcelTimer = 100004, kLiveTimer = 100005;
  static constexpr int kListId = 2002, kDefaultSortField = 72, kRowHeight = 28, kHeaderHeight = 40;

  CIoViewMainWarrantsReport();
  ~CIoViewMainWarrantsReport() override;

  // ---- requests and answers ----
  bool RequestPage(bool bForce);
  void DelayRequestPage();
  void RequestRealtimeData();
  void UpdateAttendMerchs();
  static int GetSortFieldOfHeader(int iKind);
  void ResetSort();
  // A click on the header cell of a column (the grid's fixed-row click).
  void ClickHeader(int iCol);

  // ---- rows and cells ----
  void LoadHeadInfo();
  void InitHeadRow();
  void ReloadColumns();
  void RebuildRows();
  void FillRows(const CArray<CMerch*>& aMerchs);
  void ApplyCellFonts();
  void ApplyVisibleCellFonts();
  void ResetRowHeights();
  void UpdateTableContent(bool bAllRows, CMerch* pMerch, bool bMarkChanges, bool bEvenIfHidden);

  // ---- paging and selection ----
  int CalcRowsPerPage();
  void RecalcVisibleRange();
  void SetVisibleRange(int iFirst, int iLast);
  void ScrollPage(int iDelta);
  void ScrollToIndex(int iIndex);
  void OnListScroll(UINT nCode, int iPos);
  void OnDownEdge();
  void OnUpEdge();
  void LayoutChildren();
  void UpdateListScrollBar(bool bResetWhenFits);
  CMerch* GetSelectedMerch();
  // The selection of a data row tells the warrants view and the link group.
  void OnRowSelected(int iRow);
  // Enter or a double click on a data row: the merch's page.
  bool OpenRowMerch(int iRow);
  // The page command a merch opens with: 33389 for a Hong Kong merch, else 33351.
  static int PageCommandOf(CMerch* pMerch);

  // ---- menu and commands ----
  bool BuildContextMenu(CMenu& Menu);
  void OnGridRButtonDown();
  void ToggleGridLines();
  void DeleteFromUserBlock(const CString& StrBlock);
  void SyncToExcel();

  // ---- state for the hosts ----
  const T_LinkMainMerchPage& GetPage() const { return m_Page; }
  const CMmiReqLinkMainMerch& GetRequest() const { return m_Req; }
  int GetRowsPerPage() const { return m_iRowsPerPage; }
  CGridCtrlSys& GetGrid() { return m_Grid; }
  CXScrollBar& GetListBar() { return m_XSBList; }
  int IsShowGridLines() const { return m_bShowGridLines; }
  int IsShowListBar() const { return m_bShowListBar; }
  const CRect& GetGridRect() const { return m_RectGrid; }

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnGlobalRefresh(int iFlag) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  CMerch* FindNextMerch(CMerch* pMerch, int bPrevious) override;
  void GetSelectMerchs(CArray<CMerch*>& aMerchs) override;
  void LocateMerch(CMerch* pMerch) override;
  CMerch* GetCurrentMerch() override;
  bool HitTestMerch(CPoint pt) override;
  bool OnEnterCommand(int iFlag) override;
  bool HandlesNavigationKeys() override { return true; }
  bool FilterKeyMessage(MSG*) override { return false; }
  void LockRedraw() override;
  void UnlockRedraw() override;
  void RequestViewData() override { RequestPage(true); }
  CMerch* GetIoViewMerch() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;

  // ---- the data centre ----
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataLinkMainMerchUpdate(int iTotal, const CArray<CMerch*, CMerch*>& aMerchs) override;
  void OnVDataForceUpdate() override {}
  void OnVDataPluginResp(const CMmiCommBase* pResp) override;
  bool IsAttendPluginData() override { return true; }

  // ---- the grid, the scheme, the marks ----
  void OnFixedRowClick(CCellID* pCell) override;
  void OnFixedColumnClick(CCellID*) override {}
  void OnHScrolled() override;
  void OnVScrolled() override { DelayRequestPage(); }
  void OnGridMoved(int32_t, int32_t) override {}
  BOOL OnEndEditValidate(int, int, const CString*, CString*) override { return 0; }
  BOOL IsAutoScrollBlocked() override { return IsInViewSizing(); }
  void OnReportHeadChanged() override;
  void OnMerchMarkChanged(int32_t iMarketId, const CString& StrCode, const T_MarkData& Previous) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pBar);
  afx_msg LRESULT OnFirstFillMessage(WPARAM, LPARAM);
  afx_msg void OnLayoutCommand();
  afx_msg void OnViewCommand(UINT nId);
  afx_msg void OnGridRClick(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridDblClk(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridColumnWidth(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridItemChanged(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridDownEdge(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridUpEdge(NMHDR* pHdr, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void MoveWindowTo(int iFirst, int iLast);
  void UpdateListScrollThumb(bool bDown, int iFirstBefore, int iLastBefore);
  struct T_RowCell;
  void FillRow(int iRow, CMerch* pMerch, bool bMarkChanges);
  // One cell by the column's kind; false for a kind of another group.
  bool FillNameCell(T_RowCell& Cell, int iKind);
  static bool FillQuoteCell(T_RowCell& Cell, int iKind);
  static bool FillFinanceCell(T_RowCell& Cell, int iKind);
  bool FillRecordCell(T_RowCell& Cell, int iKind);
  CMerch* RowMerch(int iRow);
  int FullyVisibleDataRows();
  bool ColumnsNeedIndexData();
  bool ColumnsNeedFinance();

  CGridCtrlSys m_Grid;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CXScrollBar m_XSBList;
  int m_iRowsPerPage = 0;
  T_LinkMainMerchPage m_Page;
  UINT m_uReportType = 4;
  CArray<T_HeadInfo, T_HeadInfo&> m_aColumns;
  int m_iFixedCols = -1;
  int m_bShowGridLines = 0;
  CMmiReqLinkMainMerch m_Req;
  std::map<CMerch*, T_RespMerchIndex> m_mapIndex;
  std::map<CMerch*, T_RespMainMasukura> m_mapMainForce;
  int m_bAutoSizeCol = 1;
  int m_bShowListBar = 1;
  CRect m_RectList{-1, -1, -1, -1};
  CRect m_RectGrid{-1, -1, -1, -1};
  int m_bWasVisible = 1;
};
