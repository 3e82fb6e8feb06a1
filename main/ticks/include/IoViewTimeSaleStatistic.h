// The big-order statistics view ("大单统计"): the merchs of one block of
// collection 76 with twenty big-order figures over one, three, five or ten
// days. A figure header sorts through the server's ranking (the latest price
// through the block report), code and name sort in the grid; figures, pushes
// and prices are asked for the rows in sight only. The block comes from a
// right-click menu; "导出" writes the grid to a workbook.
//
// Threads: UI thread only.
#pragma once

#include <map>
#include <vector>

#include "GridCtrlCB.h"
#include "GridCtrlNormal.h"
#include "GuiTabWnd.h"
#include "IoViewBase.h"
#include "MmiReqPlugIn.h"
#include "MmiReqQuote.h"
#include "NCButton.h"
#include "TimeSalePeriodData.h"
#include "XScrollBar.h"

class CMmiRespPeriodMerchSort;
class CNewMenu;

// One column of the view.
struct T_TimeSaleStatisticHeader {
  CString m_StrCaption;
  int m_iId = 0;
  int m_iSortField = 135;
};

// The block shown, its rows and the active sort.
struct T_TimeSaleStatisticTab {
  void Reset();

  int32_t m_iBlockId = 0;
  int32_t m_iWindowStart = 0;
  int32_t m_iRowCount = 0;
  int32_t m_iSortColumn = -1;
  CArray<CMerch*> m_aBlockMerchs;
  CArray<CMerch*> m_aShownMerchs;
  // 0 no server sort, 2 descending, 1 ascending
  int32_t m_iSortState = 0;
};

class CIoViewTimeSaleStatistic : public CIoViewBase, public CGridCtrlCB, public CGuiTabWndCB {
  DECLARE_DYNCREATE(CIoViewTimeSaleStatistic)

 public:
  static constexpr UINT kGridId = 10205, kVScrollId = 10203, kHScrollId = 10204;
  static constexpr UINT kLabelId = 10002, kFirstPeriodId = 10003, kExportId = 10007;
  static constexpr UINT kLoadMessage = 0x504, kBlockMenuMessage = 0x50E;
  static constexpr UINT_PTR kSortTimerId = 100005, kScrollTimerId = 1006;
  static constexpr UINT kSortTimerPeriod = 120000, kScrollDelay = 50;
  static constexpr int kBlockCollection = 76;
  static constexpr int kColumnCount = 20;

  CIoViewTimeSaleStatistic();
  ~CIoViewTimeSaleStatistic() override;

  // The twenty shown columns (built once); the record of any id 0-34.
  static const std::vector<T_TimeSaleStatisticHeader>& GetColumns();
  static const T_TimeSaleStatisticHeader& GetHeader(int iId);

  void SetPeriodDays(int iDays);
  int GetPeriodDays() const { return m_iPeriodDays; }
  CXScrollBar* SetHScrollBar(CXScrollBar* pBar);
  int UpdateHScrollBar();
  void RecalcLayout();
  void LoadBlock(int iBlockId);
  void RequestSort(bool bForce);
  void RequestVisibleData();
  void ShowBlockMenu(int x, int y);
  // The menu point of message 0x50E's wParam, y in the high half.
  static WPARAM PackMenuPoint(CPoint pt);
  static CPoint UnpackMenuPoint(WPARAM wParam);
  // The block menu's items (commands 1, 2, ... for the blocks in order); false without blocks.
  bool BuildBlockMenu(CNewMenu& Menu, CArray<int, int>& aIds);
  void UpdateColumnWidths();
  int GetColumnSortField(int iCol);
  void ToggleSortState(int iCol);
  // Row order of code and name: a strict ordering (other columns compare equal).
  static bool CompareCodeOrName(int iRow1, int iRow2);

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement*) override { return true; }
  CString ToXml() override { return CString(); }
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
  void OnIoViewActive() override;
  void OnIoViewDeactive() override { m_bActive = 0; }
  bool HandlesNavigationKeys() override { return true; }
  bool FilterKeyMessage(MSG*) override { return false; }
  BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  bool OnUiUpdateMsg() override { return false; }
  void OnSkinUpdateMsg(int iKind) override;
  CMerch* GetIoViewMerch() override;
  CMerch* FindNextMerch(CMerch* pMerch, int bPrevious) override;
  void LocateMerch(CMerch* pMerch) override;
  bool HasOwnMerchList() override { return true; }

  // ---- the data centre ----
  void OnVDataForceUpdate() override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataReportInBlockUpdate(int iBlockId, int iSortField, BOOL bDescending, int iStart, int iCount,
                                  const CArray<CMerch*, CMerch*>& aMerchs) override;
  void OnVDataPlugInResp(const CMmiCommBase* pMsg) override;
  bool WantsPlugInResp() override { return true; }
  int GetAttendMerchKeys(CArray<T_AttendMerchKey, T_AttendMerchKey&>& aOut) override;

  // ---- the grid's callbacks ----
  void OnFixedRowClick(CCellID* pCell) override;
  void OnFixedColumnClick(CCellID*) override {}
  void OnHScrolled() override {}
  void OnVScrolled() override {}
  void OnGridMoved(int32_t, int32_t) override {}
  BOOL OnEndEditValidate(int, int, const CString*, CString*) override { return 0; }
  // ---- the tab window's callbacks: nothing ----
  void OnRButtonDown2(CPoint, long) override {}

  // ---- for hosts and tests ----
  const T_TimeSaleStatisticTab& GetTab() const { return m_Tab; }
  const CMmiReqPeriodMerchSort& GetSortRequest() const { return m_ReqSort; }
  const CMmiReqBlockReport& GetBlockReportRequest() const { return m_ReqBlockReport; }
  const CTimeSalePeriodData& GetFigures() const { return m_Figures; }
  CGridCtrlNormalSys& GetGrid() { return m_Grid; }
  CNCButton* GetButton(UINT nId);
  int GetVisibleRowCount() const { return m_iVisibleRowCount; }
  // How often the rows in sight were asked for (figures, pushes, prices).
  int GetVisibleRequestCount() const { return m_iVisibleRequests; }
  // The merch a grid row shows (null for the header and past the list).
  CMerch* MerchAtRow(int iRow) const;
  // The cell's text as the grid shows it.
  CString GetCellText(int iRow, int iCol);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pBar);
  afx_msg void OnContextMenu(CWnd*, CPoint) {}
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
  afx_msg LRESULT OnLoad(WPARAM, LPARAM);
  afx_msg LRESULT OnBlockMenu(WPARAM, LPARAM);
  afx_msg LRESULT OnScrollBarChanged(WPARAM, LPARAM);
  afx_msg void OnGridDispInfo(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridDblClk(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridRClick(NMHDR* pHdr, LRESULT* pResult);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  void CreateButtons();
  void ApplyButtonColors();
  void ApplyCellFonts();
  void OnPeriodSortResp(const CMmiRespPeriodMerchSort& Resp);
  void TakeNewOrder(const CArray<CMerch*>& aRanked, bool bAscending);
  bool IsServerSortActive() const { return m_Tab.m_iSortState != 0 && m_Tab.m_iSortColumn >= 0; }
  int SortColumnId() const;
  void ShowRowMerch(int iRow);
  void OnGetDispInfo(T_GridItemEx& Item);
  bool IsInBlock(CMerch* pMerch) const;

  int32_t m_iPeriodDays = 1;
  CMmiReqPeriodMerchSort m_ReqSort;
  CMmiReqBlockReport m_ReqBlockReport;
  CGridCtrlNormalSys m_Grid;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CXScrollBar* m_pHScrollBar = nullptr;
  int32_t m_iVisibleRowCount = 0;
  int32_t m_iRequestedFirstRow = 1;
  int m_iVisibleRequests = 0;
  CTimeSalePeriodData m_Figures;
  T_TimeSaleStatisticTab m_Tab;
  CNCButton m_BtnLabel;
  std::map<UINT, CNCButton> m_mapButtons;
  static CIoViewTimeSaleStatistic* s_pSorting;
};
