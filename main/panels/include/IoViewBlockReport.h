// The hot-sector report, "板块列表" ("热门板块分析"): one tab per block
// collection (and "全部"), one grid row per block with the statistics the
// quote server computes for it. The statistics of all logic blocks are asked
// for in one request and written into the data centre's block objects; rows
// showing updated blocks are redrawn. Server tabs sort on the server (three
// clicks: descending, ascending, natural), user-block tabs locally. A click
// links the views of the group and the linked quote report; a double click or
// Enter opens the page "报价列表" with the block.
//
// Threads: UI thread only.
#pragma once

#include <ctime>

#include "BlockConfig.h"
#include "GridCtrlCB.h"
#include "GridCtrlNormal.h"
#include "GuiTabWnd.h"
#include "IoViewBase.h"
#include "MmiReqPlugIn.h"
#include "XScrollBar.h"

struct T_GridItemEx;
struct T_BlockDesc;

class CIoViewBlockReport : public CIoViewBase, public CGridCtrlCB, public CGuiTabWndCB, public CBlockConfigListener {
  DECLARE_DYNCREATE(CIoViewBlockReport)

 public:
  static constexpr int kCommandId = 33367;
  enum : UINT { kGridId = 10205, kVScrollId = 10203, kHScrollId = 10204, kTabId = 39321 };
  enum : UINT_PTR { kTimerServerSort = 100004, kTimerLogic = 100005, kTimerDate = 100006, kTimerFirstCell = 100008 };
  enum : UINT { kMsgTabAndSort = 0x506, kMsgQuiet = 0x700 };
  enum : UINT { kCmdOpenBlock = 1, kCmdGridLines = 2, kCmdExport = 33478 };
  static constexpr long kAllTabs = -2;
  // At most this many updated rows are redrawn one by one; more refresh the grid.
  static constexpr int kRowRedrawLimit = 20;

  struct T_BlockReportTab {
    long m_iClassId = kAllTabs;
    int m_iFocusRow = 0;
    int m_iFocusCol = 0;
    CArray<long, long> m_aBlockIds;
    CString m_StrName;
    T_BlockReportTab() = default;
    T_BlockReportTab(const T_BlockReportTab& o) { *this = o; }
    T_BlockReportTab& operator=(const T_BlockReportTab& o);
  };

  CIoViewBlockReport();
  ~CIoViewBlockReport() override;

  // ---- model (tabs and rows) ----
  void InitTabs();
  void OnTabChanged();
  void SelectCollection(long iClassId, int iColumn, int iDirection);
  void ResetRows();
  BOOL GetTab(int iIndex, T_BlockReportTab& Tab) const;
  BOOL GetCurrentTab(T_BlockReportTab& Tab) const;
  CBlockCollection* GetCurrentCollection() const;
  void RequestLogicBlocks();
  void OnLogicBlockResp(const CMmiRespLogicBlock& Resp);
  void OnBlocksUpdated(const CArray<long, long>& aIds);

  // ---- columns, cells, sorting ----
  void InitColumns();
  void OnGridGetDispInfo(T_GridItemEx& Item);
  void OnHeaderClick(const CCellID& Cell, int iFlag);
  void ApplySortColumn(int iColumn, int iDirection);
  void ApplySavedSort();
  void RestoreNaturalOrder(bool bResetPosition);
  void ResortLocal();
  void RequestServerSort();
  void OnBlockSortResp(const CMmiRespBlockSort& Resp);
  static bool CompareRows(int iRowA, int iRowB);
  // The key a block sorts by under a statistic; blocks without statistics
  // get the lowest one (they sort last, below negative values).
  static float SortValue(const CBlockLikeMarket* pBlock, int iHeader);

  // ---- title, layout ----
  void RecalcLayout();
  void UpdateTradingDate(BOOL bRedraw);
  void ApplyTabSkin();
  CString GetTitleText() const;
  CString GetDateText() const;

  // ---- linking, menu ----
  void OnBlockSelected(long iBlockId);
  void OpenBlockPage(long iBlockId);
  void ShowBlockInLinkedReport(long iBlockId);
  CMerch* GetSelectedBlockMerch();
  void ShowBlockMenu(int x, int y);
  void OnMenuResult(UINT nCmd);
  void FillBlockDesc(long iBlockId, T_BlockDesc& Desc) const;

  // ---- the view ----
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL TestKeyDown(MSG*) { return FALSE; }
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override { m_bActive = 0; }
  bool HandlesNavigationKeys() override { return true; }
  bool FilterKeyMessage(MSG*) override { return false; }
  void RequestViewData() override { RequestLogicBlocks(); }
  bool OnEnterCommand(int iFlag) override;
  CMerch* GetIoViewMerch() override;
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;

  // ---- the data centre ----
  void OnVDataForceUpdate() override;
  void OnVDataPlugInResp(const CMmiCommBase* pResp) override;
  bool IsAttendPlugInData() override { return true; }
  void OnBlockConfigInit(int iKind) override;
  void OnBlockConfigChanged(int, int) override {}

  // ---- grid and tab call-backs ----
  void OnFixedRowClick(CCellID* pCell) override;
  void OnFixedColumnClick(CCellID*) override {}
  void OnHScrolled() override {}
  void OnVScrolled() override {}
  void OnGridMoved(int32_t, int32_t) override {}
  BOOL OnEndEditValidate(int, int, const CString*, CString*) override { return FALSE; }
  void OnRButtonDown2(CPoint, long) override {}

  // ---- for tests ----
  CGridCtrlNormalSys& GetGrid() { return m_grid; }
  CGuiTabWnd& GetTabWnd() { return m_tabWnd; }
  const CArray<long, long>& GetBlockIds() const { return m_aBlockIds; }
  int GetTabCount() const { return static_cast<int>(m_aTabs.GetSize()); }
  long GetClassId() const { return m_iClassId; }
  int GetSortCol() const { return m_iSortCol; }
  int GetSortClick() const { return m_iSortClick; }
  bool IsServerSort() const { return m_bServerSort != 0; }
  const CMmiReqBlockSort& GetSortRequest() const { return m_reqBlockSort; }
  int GetRowRedraws() const { return m_iRowRedraws; }
  int GetGridRefreshes() const { return m_iGridRefreshes; }
  int GetLogicRequests() const { return m_iLogicRequests; }
  int GetColumnOf(int iHeader) const;
  CString CellText(int iRow, int iColumn, COLORREF* pColour = nullptr);
  void SetTradingDay(const tm& t) { m_tmTradingDay = t; }
  const CRect& GetTitleRect() const { return m_rcTitle; }

  int m_iSortCol = -1;
  int m_bServerSort = 0;
  int m_iSavedSortCol = -1;
  int m_iSavedSortDesc = 0;
  int m_iSortClick = 1;
  int m_bShowTitle = 0;
  int m_bShowTab = 0;
  int m_bUpdateKLine = 1;
  int m_bUpdateTrend = 1;
  int m_bUpdateReport = 1;
  int m_bGridDblClick = 1;
  int m_bGridClick = 1;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnTabSelChange(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridDispInfo(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridCacheHint(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridRClick(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridDblClick(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridItemChanged(NMHDR* pHdr, LRESULT* pResult);
  afx_msg LRESULT OnTabAndSort(WPARAM, LPARAM);
  afx_msg LRESULT OnQuiet(WPARAM, LPARAM) { return 1; }
  afx_msg void OnExportCommand(UINT nId);
  DECLARE_MESSAGE_MAP()

 private:
  void GetColumnDefs(CArray<int, int>& aHeaders, CArray<CString, CString&>& aNames) const;
  void SetColumnWidths();
  void SetRowHeights();
  void ApplyGridFonts();
  bool IsCursorInGrid() const;
  static bool IsTabbable(const CBlockCollection* pCollection);

  CMmiReqBlockSort m_reqBlockSort;
  CGridCtrlNormalSys m_grid;
  CXScrollBar m_vScroll;
  CXScrollBar m_hScroll;
  int m_bShowVScroll = 1;
  CRect m_rcTitle;
  int m_iTabLine = 1;
  int m_iTabHeight = 24;
  CGuiTabWnd m_tabWnd;
  long m_iClassId = 76;
  tm m_tmTradingDay{};
  CArray<long, long> m_aBlockIds;
  CArray<T_BlockReportTab, T_BlockReportTab&> m_aTabs;
  bool m_bListening = false;
  int m_iRowRedraws = 0, m_iGridRefreshes = 0, m_iLogicRequests = 0;
  static CIoViewBlockReport* s_pSortingView;
};
