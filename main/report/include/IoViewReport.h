// The quote report: the paged table of a market, a block, the recently viewed
// merchs or a server selection. Its columns come from the data centre's
// report schemes, its rows are asked of the servers one page at a time (and
// sorted there), the prices of the visible rows are kept fresh, and it offers
// tabs in tab classes, a pinned grid of the user's own block, a context menu
// with the user-block commands and automatic paging.
//
// Everything runs on the UI thread: window messages, timers, grid and tab-bar
// notices, and the data centre's listener and observer calls. No locks.
#pragma once

#include <tinyxml.h>

#include <climits>
#include <map>
#include <vector>

#include "BlockManager.h"
#include "GridCtrlCB.h"
#include "GridCtrlSys.h"
#include "GuiTabWnd.h"
#include "IoViewBase.h"
#include "MerchMarkListener.h"
#include "MmiReqPlugIn.h"
#include "MmiReqQuote.h"
#include "MmiRespPlugIn.h"
#include "NCButton.h"
#include "TabNcButton.h"
#include "ReportBlockDesc.h"
#include "ReportScheme.h"
#include "ViewTables.h"
#include "XScrollBar.h"

struct T_RowInputs;
struct T_ReportCellWriter;

struct T_TabInfo {
  int m_iTabType = 2;  // 0 drop-down, 1 plain, 2 empty
  T_BlockDesc m_BlockDesc;
  CString m_StrShowName;
  int m_iReserved = 0;
  int m_iFirstRow = 0;
  int m_iLastRow = 49;
  int m_bLastPage = 0;
  int m_iScrollPos = 0;
};

struct T_SimpleTabClass {
  int id = -1;
  CString name;
  std::vector<T_SimpleTabInfo> tabs;
};

struct T_TopTabbarItem {
  CString name;
  int id = -1;
  int btnType = 8;
  int marketid = -1;
  CString pgfname;
  int reportHeadType = 4;
  int isSelected = 0;
  int Blockid = -1;
  int BlockType = -1;
};

// What the report asks of the main frame; the frame installs itself, tests
// install a stand-in. Without one those commands do nothing.
class CReportFrameLink {
 public:
  virtual ~CReportFrameLink() = default;
  static CReportFrameLink* Get() { return s_pLink; }
  static void Set(CReportFrameLink* p) { s_pLink = p; }
  virtual void OpenMarketOrBlock(int iId) {}
  virtual void OpenPage(const CString& StrPage) {}
  virtual void ShowMerchPage(int iViewCommand, const CString& StrCode, int iMarketId) {}
  virtual void GetRecentMerchs(CArray<CMerch*, CMerch*>& aMerchs) {}
  virtual void OnViewMerchChanged(CIoViewBase* pView, CMerch* pMerch) {}
  virtual void ShowUserBlockManager() {}
  // Bit 0: the quote connection is on.
  virtual DWORD GetConnectState() { return 0; }
  // The charts beside the report (K-line and trend of its child frame) show
  // the index merch of the selected merch's market.
  virtual void ShowIndexMerch(CIoViewBase* pReport, CMerch* pIndexMerch) {}

 private:
  static inline CReportFrameLink* s_pLink = nullptr;
};

// The link of the running program: through the hosts the frame registers
// (the view framework's host, the hot-key table's frame and the frame's
// report side). Installed when the library loads.
class CReportHostLink : public CReportFrameLink {
 public:
  void OpenMarketOrBlock(int iId) override;
  void OpenPage(const CString& StrPage) override;
  void ShowMerchPage(int iViewCommand, const CString& StrCode, int iMarketId) override;
  void OnViewMerchChanged(CIoViewBase* pView, CMerch* pMerch) override;
  void GetRecentMerchs(CArray<CMerch*, CMerch*>& aMerchs) override;
  DWORD GetConnectState() override;
  void ShowIndexMerch(CIoViewBase* pReport, CMerch* pIndexMerch) override;
  static CReportHostLink& Instance();
};

// A read-only look at a tab's merchs (a market's list or the tab's own).
struct T_MerchSpan {
  CMerch* const* p = nullptr;
  int n = 0;
  bool valid = false;
  explicit operator bool() const { return valid; }
  int GetSize() const { return n; }
  CMerch* operator[](INT_PTR i) const { return p[i]; }
};

// The page folders a top-bar item's "pgfname" may name a page of.
bool IsBarePageName(const CString& StrName);

class CIoViewReport : public CIoViewBase,
                      public CGridCtrlCB,
                      public CGuiTabWndCB,
                      public CObserverUserBlock,
                      public CMerchMarkChangeListener,
                      public CReportSchemeNotify {
  DECLARE_DYNCREATE(CIoViewReport)

 public:
  // Window and command ids.
  enum {
    kIdPageBar = 31052,
    kIdGrid = 31053,
    kIdEditButton = 31054,
    kIdUserBlockFirst = 31056,
    kIdUserBlockLast = 31060,
    kIdTabBar = 31062,
    kIdVert = 31064,
    kIdHorz = 31065,
    kIdCustomVert = 31066,
    kIdCustomHorz = 31067,
    kIdTopBarFirst = 31002,
    kIdTopBarLast = 31051,
  };
  enum {
    kTimerReportRefresh = 100001,
    kTimerRealtime = 100002,
    kTimerReport = 100003,
    kTimerExcel = 100004,
    kTimerAttend = 100005,
    kTimerAutoPage = 5000,
  };
  static constexpr int kMaxBarTabs = 15;

  CIoViewReport();
  ~CIoViewReport() override;

  // ---- the view base ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnGlobalRefresh(int iFlag) override { OpenCurrentTab(); }
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  CMerch* FindNextMerch(CMerch* pMerch, int bPrevious) override;
  void GetSelectMerchs(CArray<CMerch*>& aMerchs) override;
  bool HandlesNavigationKeys() override { return true; }
  void LocateMerch(CMerch* pMerch) override;
  bool FilterKeyMessage(MSG*) override { return false; }
  void LockRedraw() override;
  void UnlockRedraw() override;
  void RequestViewData() override { RequestRealtimeData(); }
  bool OnEnterCommand(int iUnitId) override;
  CMerch* GetCurrentMerch() override { return GetSelectedMerch(); }
  bool HitTestMerch(CPoint pt) override;
  void SetStyleIndex(int iIndex) override;
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  virtual BOOL FromXmlEx(TiXmlElement*) { return 1; }
  virtual CString ToXmlEx() { return CString(); }
  virtual void RefreshAttendMerchs();

  // ---- the data centre ----
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataBlockReportUpdate(int iBlockId, int iSortField, BOOL bDescending, int iStart, int iCount,
                                const CArray<CMerch*, CMerch*>& aMerchs) override;
  void OnVDataReportUpdate(int iMarketId, int iSortField, BOOL bDescending, int iStart, int iCount,
                           const CArray<CMerch*, CMerch*>& aMerchs) override;
  void OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags) override;
  void OnVDataForceUpdate() override;
  bool IsRealtimePushView() override { return true; }
  bool IsPlugInDataView() override { return true; }
  // Index, main-force and capital-flow records of the merchs.
  void OnVDataPlugInUpdate(const CMmiCommBase* pResp) override;
  // Index data and its push for the attended merchs, when an index column is shown.
  void RequestMerchIndexData();

  // ---- the grid's and the tab bar's callbacks ----
  void OnFixedRowClick(CCellID* pCell) override;
  void OnFixedColumnClick(CCellID*) override {}
  void OnHScrolled() override {}
  void OnVScrolled() override;
  void OnGridMoved(int32_t, int32_t) override {}
  BOOL OnEndEditValidate(int, int, const CString*, CString*) override { return FALSE; }
  BOOL IsAutoScrollBlocked() override { return IsInViewSizing(); }
  void OnRButtonDown2(CPoint, long) override {}
  unsigned long OnLButtonDown2(CPoint point, long lTab) override;
  unsigned long BlindLButtonBeforeRButtonDown(long lTab) override;
  void OnUserBlockUpdate(CSubjectUserBlock::E_UserBlockUpdate eKind) override;
  void OnMerchMarkChanged(int32_t iMarketId, const CString& StrCode, const T_MarkData& Previous) override;
  void OnReportSchemeChanged() override;

  // ---- layout ----
  void RecalcLayout();
  void SetMyStockLayout();
  // The user-block bar (add, delete, clear, import, export) under a user block's rows, in place of the tab bar.
  void SetShowUserBlock(bool bShow);
  void ToggleGridLines();
  void ResetGridHeights();
  // The data rows the grid shows whole below its header row.
  int WholeVisibleGridRows();
  void UpdatePageScrollBar(bool bGoToStart);
  void OnPageScrollBarKey(UINT nKey);
  bool GoToPageStart(int iStart);

  // ---- tabs and tab classes ----
  static std::map<int, T_SimpleTabClass>& GetTabClassMap();
  static bool LoadTabClassFile(std::map<int, T_SimpleTabClass>& mapClasses, const CString& StrPath);
  static bool TabInfoFromXml(TiXmlElement* pElement, T_SimpleTabInfo& Info);
  bool SelectTabClass(int iClassId) override;
  void ApplyTabClass();
  void RebuildTabs();
  void RebuildTabBar();
  void SelectTab(int iTab, bool bSilent);
  int GetCurTab() const { return m_iCurTab; }
  int GetTabCount() const { return static_cast<int>(m_aTabInfos.GetSize()); }
  bool OpenBlock(const T_BlockDesc& Desc);
  bool SetBlock(const T_BlockDesc& Desc) { return OpenBlock(Desc); }
  // The current tab takes a set chosen in the block choice; a new tab shows one.
  void ModifyCurrentTab();
  void AddTab();
  // What picks the set for those two (the block choice when none is set).
  using BlockChooser = bool (*)(T_BlockDesc& Desc);
  static void SetBlockChooser(BlockChooser p) { s_pBlockChooser = p; }
  // The saved element's "Lock": a locked report is not reused for another set.
  bool IsReportLocked() const { return m_bLock != 0; }
  // The watch list's report, with the user-block bar under its rows.
  bool IsShowingUserBlocks() const { return m_bShowUserBlock != 0; }
  bool ShowBlockEx(const T_BlockDesc& Desc, int iSortType, int iUnused);
  bool ShowBlock(const T_BlockDesc& Desc, int iSortType) { return ShowBlockEx(Desc, iSortType, 1); }
  // The current tab ranked by the column of a sort type, descending, as a first click on its
  // header ranks it; false when no column sorts by it.
  bool RankBySortType(int iSortType);
  bool SelectTabByName(const CString& StrName, bool bNotifySelection);
  void OnActivateWithTab(const CString& StrTabText) override;
  bool SelectTabByKind(int iKind);
  bool SelectTabOfKind(int iKind) { return SelectTabByKind(iKind); }
  bool SelectTabById(int iId);
  void OnMoreTabCommand(UINT nId);
  void OnRemoveTabCommand(UINT nId);
  void OnBlockMenuCommand(UINT nId);
  T_BlockDesc* GetCurrentTabBlock();
  bool GetCurrentTab(int& iTab, int& iKind);
  const T_SimpleTabInfo* FindClassSlot(int iTabIndex) const;
  // The "更多" menu's entries (tab index, caption), as the menu lists them.
  void GetMoreMenuItems(CArray<int, int>& aTabs) const;

  // ---- rows and columns ----
  void OpenCurrentTab();
  bool SelectReportType();
  void LoadCustomScheme();
  void BuildHeaderRow();
  void RefitColumns();
  void FitColumnsToTexts();
  // Columns widened (never narrowed) to the shown texts of rows iFirst..iLast.
  void GrowColumnsToTexts(int iFirst, int iLast);
  // The rows' font is larger than the built-in one (字体放大, kept across a restart): the columns
  // grow to the texts as they are written.
  bool IsFontEnlarged();
  void FillTabRows();
  void BindPageRows();
  void ValidateTabs(int iTab);
  bool IsTabBlockValid(T_BlockDesc& Desc);
  void ResetTabRange(int iTab);
  void ResetTabPage(int iTab);
  bool GetCurrentTabRange(int& iFirst, int& iLast);
  void SetTabRange(int iTab, int iFirst, int iLast);
  void SetTabBlock(int iTab, const T_BlockDesc& Desc);
  // User-block tabs showing a block under its previous name take its new one.
  void RenameUserBlockTabs();
  void OpenCustomGrid();
  void FillCustomRows();
  void BindCustomPageRows();
  void ClearSortAndReopen();
  // An empty option block that is the only user block: the view manager moves on to its next view.
  void CheckOptionBlockEmpty();
  T_MerchSpan TabMerchs(const T_TabInfo& Tab) const;

  // ---- cells ----
  void UpdateTableContent(bool bUpdateAll, CMerch* pMerch, bool bMarkChange, const T_QuotePushFlag* pPushFlag);
  void UpdateCustomTableContent(bool bUpdateAll, CMerch* pMerch, bool bMarkChange, void* pUnused);
  bool FillExtendedCell(CGridCtrl* pGrid, int iKind, int iRow, int iCol, CMerch* pMerch);
  static bool IsReportHeaderPushed(int iKind, bool bFuture, const T_QuotePushFlag* pFlags);

  // ---- requests, paging and sorting ----
  void RequestRealtimeData();
  bool RequestReportData(bool bSend);
  void DelayRequestRealtimeData();
  void DelayRequestReportData();
  void StartReportRefresh();
  void StopReportRefresh();
  void ApplyPageMerchs(const CArray<CMerch*, CMerch*>& aMerchs);
  // The trace's line for a page the server sorted (its first codes).
  void TracePage(int iSortField, BOOL bDescending, const CArray<CMerch*, CMerch*>& aPage) const;
  void OnPageKey(short nDelta, BOOL bMainOnly);
  void OnCustomPageKey(short nDelta);
  void OnReportRefreshTimer();
  static bool GetSortTypeByHeader(int iKind, int& iSortType);
  static bool GetHeaderBySortType(int iSortType, int& iKind);
  int GetAutoPagePeriod();
  void SetAutoPagePeriod(int iSeconds);
  int GetAutoPageTurnSeconds() { return GetAutoPagePeriod(); }
  void SetAutoPageTurnSeconds(int iSeconds) { SetAutoPagePeriod(iSeconds); }
  void StartAutoPage(bool bAsk);
  void StopAutoPage();
  bool IsAutoPageOn() const { return m_iAutoPagePeriod != INT_MAX; }
  void OnAutoPageTick();
  // The local-sort click counters shared by all reports (main, custom).
  static void ResetSortCounters() { s_iLocalSortClicks = s_iCustomSortClicks = 0; }

  // ---- commands and user blocks ----
  void BuildContextMenu(CMenu& Menu, int iRow);
  void OnGridRButtonDown(NMHDR* pNotify, LRESULT* pResult);
  void DeleteSelectedFromUserBlock(const CString& StrBlock);
  void ClearUserBlock(const CString& StrBlock);
  void MoveMerchInUserBlock(bool bUp);
  bool CanDragRows();
  void BeginRowDrag(bool bCancel);
  void DropDraggedRow();
  CMerch* GetSelectedMerch();
  void SelectMerchRow(CMerch* pMerch);
  void OnAddToUserBlock(UINT nId);
  void OnSwitchUserBlockCommand(UINT nId);
  // The base's rule for the markets of breeds 0, 1 and 41, Hong Kong's indexes for the rest.
  CMerch* GetMarketIndexMerch(CMerch* pMerch) override;
  // The text of the merchs a failed deletion names: "[a][b][c]...".
  static CString MerchListText(const CArray<CMerch*>& aMerchs);

  // ---- the user block's export to a workbook ----
  // One row per merch of the block, one column per column of its report
  // type (at most kMaxExportColumns), texts as the custom grid writes them.
  static constexpr int kMaxExportColumns = 78;
  void ExportUserBlockToExcel(CString StrBlockName, CString StrNoteB, CString StrNoteC);
  // The text of an exported cell (kind 0: the entry's position from 1); a
  // kind the export does not write gives " -".
  CString GetExportCellText(int iKind, CMerch* pMerch, int iEntry);
  static bool IsExportedHeader(int iKind);
  // The context menu's export when the current tab shows a user block; false otherwise.
  bool OnExportUserBlockCommand();
  // The current tab's whole list in a grid of the report's columns, every
  // merch a row as the report writes it (the report's own grid holds a page).
  bool FillWholeTabGrid(CGridCtrl& Out);
  // Commands 33478-33481: the export of the tab (its user block, or the
  // shown rows of the grids) and the workbook kept in step with the shown
  // rows; true for every id of the range.
  bool OnExcelCommand(UINT nId);
  // The link's sheet name of the current tab (its block's name); empty without a tab.
  CString GetExcelSheetName();
  // The sign rule: the colour follows the leading sign (fall, rise, black),
  // then the leading "+" go, and the "-" too unless the kind keeps them.
  static CString ApplyExportSign(CString StrText, bool bKeepNegative, COLORREF clrRise, COLORREF clrFall,
                                 COLORREF& clrText);
  // Called with the export's wait window after each merch row is announced
  // in it (tests read it); null: nothing.
  typedef void (*PFN_ExportWaitWatch)(CWnd* pWait);
  static void SetExportWaitWatch(PFN_ExportWaitWatch pfnWatch);

  // ---- the selection report's no-result state ----
  // Only for a view that answers IsStockSelectView: without a result the main
  // grid keeps the top third of its rectangle and the no-result text is drawn
  // below it; with one the grid takes its whole rectangle again.
  void UpdateNoResultState(bool bHasResult);
  bool IsNoResultShown() const { return m_bNoSelectResult != 0; }
  // The main grid's rectangle as the no-result state leaves it.
  CRect ShownGridRect() const;

  // ---- top bar and user-block bar ----
  BOOL TopTabbarFromXml(TiXmlElement* pElement);
  CString TopTabbarToXml();
  void CreateTopTabbarButtons();
  void CreateUserBlockButtons();
  bool OnTopTabbarCommand(UINT nId);
  bool OnUserBlockBarCommand(UINT nId);
  void SyncTopTabbarChecks();
  // The block menu of a top-bar button (btnType 3); false when it has none
  // (kind 7 opens its block at once).
  bool BuildTopTabbarBlockMenu(CMenu& Menu, const T_TopTabbarItem& Item);
  void ShowTopTabbarBlockMenu(UINT nId);

  // ---- the signal columns' ranking (kinds 73 and 74) ----
  // Kind 73 ranks by the plug-in sort 132, kind 74 by 133; 135 and false otherwise.
  static bool GetPlugInSortTypeByHeader(int iKind, int& iSortType);
  bool RequestMerchSortData(bool bSend);
  // A ranking answer (1005): the page of the current tab in the ranked order.
  void OnMerchSortPage(const CMmiRespMerchSort* pResp);
  const CMmiReqMerchSort& GetMerchSortRequest() const { return m_reqMerchSort; }
  CMmiReqMerchSort m_reqMerchSort;
  // Commands 63001-63010: 63002-63004 choose the capital-flow period 1-3 and ask the rows' records.
  void OnCapitalFlowPeriodCommand(UINT nId);
  int m_bCapitalFlowRequested = 0;

  // ---- what tests and the frame read ----
  CGridCtrlSys& GetGrid() { return m_GridCtrl; }
  CGridCtrlSys& GetCustomGrid() { return m_GridCtrlCustom; }
  CGuiTabWnd& GetTabBar() { return m_GuiTabWnd; }
  CTabNcButton* GetUserBlockButton(int i) {
    return i >= 0 && i < m_aUserBlockButtons.GetSize() ? m_aUserBlockButtons[i] : nullptr;
  }
  // The skin's colours on the tab bar, the top button bar and the user-block
  // bar: after the bars are built and on a skin change.
  void ApplyTabBarColors();
  void ApplyTopTabbarColors();
  void ApplyUserBlockBarColors();
  CXScrollBar& GetPageBar() { return m_XSBVertPage; }
  const CMmiReqReport& GetReportRequest() const { return m_reqReport; }
  const CHeadInfoArray& GetHeadInfo() const { return m_aHeadInfo; }
  int GetMaxGridVisibleRow() const { return m_iMaxGridVisibleRow; }

  // Members named as the design names them; public for the frame and tests.
  std::map<int, T_TopTabbarItem> m_mapTopTabbarItems;
  std::map<int, CTabNcButton> m_mapTopTabbarButtons;
  int m_bShowTopTabbar = 0;
  CRect m_rectTopTabbar;
  int m_iSortHeader = 0;
  int m_iSavedSortHeader = -1;
  int m_bSavedSortDesc = 0;
  int m_bShowGridLine = 0;
  int m_iReportHeadType = 4;
  int m_iCurTab = -1;
  int m_bReadCurTab = -1;
  int m_iMenuTab = -1;
  int m_iPreTab = -1;
  int m_iMaxGridVisibleRow = 0;
  int m_iFixedColCount = -1;
  CString m_StrHeadType;
  int m_bReportRefresh = 0;
  CGmtTime m_TimeLastReport;
  int m_eReportType = 0;
  int m_bReloadOnUserBlockChange = 1;
  CArray<T_TabInfo, T_TabInfo&> m_aTabInfos;
  int m_iAutoPagePeriod = INT_MAX;
  int m_iAutoPageCountdown = 0;
  int m_bAutoPageForward = 1;
  int m_bAutoSizeCol = 1;
  T_SimpleTabClass m_TabClass;
  CRect m_rectCustomGrid;
  CRect m_rectCustomTitle{-1, -1, -1, -1};
  int m_iMaxCustomVisibleRow = 0;
  int m_bShowCustomGrid = 0;
  int m_bShowUserBlock = 0;
  int m_bUserBlockReady = 0;
  int m_bNoSelectResult = 0;
  int m_bFocusCustomGrid = 0;
  int m_iMarketId = -1;
  T_BlockDesc m_BlockDescCustom;
  T_TabInfo m_TabInfoCustom;
  int m_bShowGridVertScroll = 1;
  int m_bShowTab = 0;
  int m_iTabFixWidth = 0;
  int m_iMaxTab = 1000;
  CRect m_rectVertPage{-1, -1, -1, -1};
  CRect m_rectGrid{-1, -1, -1, -1};
  int m_iSortClickState = 1;
  int m_bDragging = 0;
  int m_bDragReady = 0;
  CMerch* m_pDragMerch = nullptr;
  int m_iDragRow = 0;
  int m_bDragInCustomGrid = 0;
  int m_bLock = 0;
  // The plug-in records per merch, and the capital-flow period (1-3, 0 before a choice).
  std::map<CMerch*, T_RespMerchIndex> m_mapMerchIndex;
  std::map<CMerch*, T_RespMainMasukura> m_mapMainMasukura;
  std::map<CMerch*, T_RespHistoryCapitalFlow> m_mapCapitalFlow;
  int m_iCapitalFlowPeriod = 0;
  int m_bShowMoreCol = 1;
  // A full rewrite was asked while the view was hidden, and the group's count
  // of merch changes then: its link goes out only while no view changed the
  // group's merch since (a merch chosen meanwhile is not taken back).
  int m_bFullUpdatePending = 0;
  unsigned m_uGroupChangesAtPending = 0;
  // Who handled the last grid notification (for the cursor-free tests).
  int m_iForceGrid = -1;  // -1 by the cursor, 0 main, 1 custom

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnUserBlockCommand(UINT nId);
  afx_msg void OnAutoPageCommand(UINT nId);
  afx_msg void OnTabCommand(UINT nId);
  // Command 32779: the layout command goes to the active page pane.
  void OnLayoutCommand();
  afx_msg LRESULT OnRelayout(WPARAM, LPARAM);
  afx_msg LRESULT OnManagerTabCommand(WPARAM, LPARAM);
  afx_msg LRESULT OnSortBlockByFourth(WPARAM, LPARAM);
  afx_msg LRESULT OnReportType16(WPARAM, LPARAM);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

 private:
  friend class CReportTestAccess;
  bool ChooseBlock(T_BlockDesc& Desc);
  static inline BlockChooser s_pBlockChooser = nullptr;
  bool InCustomGrid() const;
  void OnMainHeaderClick(int iCol);
  void OnCustomHeaderClick(int iCol);
  void OnGridDblClick();
  void OnGridSelChanged(int iRow);
  void OnGridColumnWidthChanged(int iCol, int iWidth);
  void OnGridScrollOneRow(bool bDown);
  void FillRow(CGridCtrl& Grid, int iRow, CMerch* pMerch, const T_TabInfo& Tab, int iTabKind, bool bCustom,
               bool bMarkChange, const T_QuotePushFlag* pPush);
  void TakeRowInputs(CMerch* pMerch, T_RowInputs& In);
  void WriteCell(CGridCtrl& Grid, int iRow, int iCol, int iKind, CMerch* pMerch, const T_RowInputs& In, bool bCustom,
                 int iTabKind, bool bMarkChange);
  // WriteCell's column kinds that reach the view's own state; false: not of this group
  bool WriteRowHeadCell(T_ReportCellWriter& W, int iKind, CMerch* pMerch, int iTabKind);
  // The row numbers written again down the main grid after its rows moved (a sort): the numbers
  // stay in place, not carried with the rows until their next quotes.
  void NumberRowsInPlace();
  bool WritePriceCell(T_ReportCellWriter& W, int iKind, CMerch* pMerch);
  bool WritePlugInCell(T_ReportCellWriter& W, int iKind);
  const T_TabInfo& Tab(bool bCustom) const;
  int KindOfColumn(int iCol, const T_TabInfo& Tab, int iColCount) const;
  void ApplyColumnFonts();
  void LinkSelectedMerch();
  int PageSizeOf(int iTab) const;
  void SetHeaderRow(CGridCtrl& Grid, T_BlockDesc& Desc, bool bCustom);
  static void DrawBarButton(CDC* pDC, CNCButton& Button);

  CMmiReqReport m_reqReport;
  CMmiReqBlockReport m_reqBlockReport;
  CGridCtrlSys m_GridCtrl;
  CXScrollBar m_XSBVertPage;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CGuiTabWnd m_GuiTabWnd;
  CHeadInfoArray m_aHeadInfo;
  CGridCtrlSys m_GridCtrlCustom;
  CXScrollBar m_XSBCustomVert;
  CXScrollBar m_XSBCustomHorz;
  CNCButton m_BtnEdit;
  CArray<CTabNcButton*, CTabNcButton*> m_aUserBlockButtons;
  CSubjectUserBlock* m_pUserBlockSubject = nullptr;
  bool m_bSchemeNotify = false;

  static inline int s_iLocalSortClicks = 0;
  static inline int s_iCustomSortClicks = 0;
  static inline int s_iAutoPagePeriod = 8;
};
