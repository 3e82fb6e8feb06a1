// The top-fifty boards ("排行表"): one of 23 fixed boards, the fifty merchs of
// one market the quote server ranks first by gain, loss, volume, amount,
// warrant premium or gearing, or the selection of the day's risers, kept live
// in a grid under a tab bar of boards.
//
// Threads: UI thread only.
#pragma once

#include "GridCtrlSys.h"
#include "GuiTabWnd.h"
#include "IoViewBase.h"
#include "MmiReqQuote.h"
#include "NewMenu.h"
#include "ViewDataListner.h"
#include "XScrollBar.h"

class CIoViewSort20 : public CIoViewBase, public CViewDataListner, public CGuiTabWndCB {
  DECLARE_DYNCREATE(CIoViewSort20)

 public:
  static constexpr int kNoBoard = 23, kSelectionBoard = 22, kBoards = 22;
  static constexpr UINT kTabId = 39321, kGridId = 1;
  static constexpr UINT_PTR kRefreshTimer = 1, kDirtyTimer = 2, kSelectionTimer = 3;
  static constexpr UINT kFirstBoardCommand = 63047;

  struct T_SortBoardInfo {
    CString m_StrName, m_StrTradName;
    int m_iBoard = 0;
    bool m_bUnderMore = false;
  };
  static const CArray<T_SortBoardInfo>& GetBoardTable();

  CIoViewSort20();
  ~CIoViewSort20() override;

  // ---- boards ----
  void SetBoard(int iBoard);
  int GetBoard() const { return m_iBoard; }
  int GetBoardMarketId() const;
  virtual void RequestBoardData(bool bForce);
  void RequestRealtimePrices();
  bool IsBoardMarketTrading();
  void BuildRisingSelection();
  // The column kinds a board shows, in display order.
  static void BoardColumns(int iBoard, CArray<int>& aColumns, int& iSortField, BOOL& bDescending, int& iCount);
  const CArray<int>& GetColumns() const { return m_aColumns; }
  const CArray<CMerch*>& GetRowMerchs() const { return m_aRowMerchs; }
  const CMmiReqReport& GetRequest() const { return m_Req; }
  CGridCtrlSys& GetGrid() { return m_Grid; }
  CGuiTabWnd& GetTabs() { return m_Tabs; }
  void FillGrid(CMerch* pOnly = nullptr);
  // Re-sorts the rows by their quotes after a change of one of them; true when they moved.
  bool KeepBoardOrder(CMerch* pMerch);
  // One cell of a column kind for a merch (null: an empty row).
  void FillCell(int iRow, int iCol, CMerch* pMerch, int iKind);
  void ApplyRowHeights();
  void NotifySelectedMerch();
  bool BuildContextMenu(CNewMenu& Menu);
  // The skin's tab colours on the board tabs.
  void ApplyTabColors();
  void ShowContextMenu() override;
  // The workbook title of the board.
  CString ExportTitle() const;
  // The merch of a grid row (the row-number cell's data).
  CMerch* RowMerch(int iRow);
  CXScrollBar& GetHorzBar() { return m_XSBHorz; }
  BOOL PreTranslateMessage(MSG* pMsg) override;
  bool OnEnterCommand(int iFlag) override;
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;
  int GetSelectionsBuilt() const { return m_iSelections; }

  // ---- the view ----
  void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
  bool FilterKeyMessage(MSG*) override { return false; }
  bool AddCompareMerch(CMerch*) override { return true; }
  void RequestViewData() override { RequestBoardData(true); }

  // ---- the data centre ----
  void OnVDataForceUpdate() override { RequestBoardData(true); }
  void OnVDataMarketReportUpdate(int iMarketId, int iSortField, BOOL bDescending, int iStart, int iCount,
                                 const CArray<CMerch*, CMerch*>& aMerchs) override;
  void OnRealtimePriceGroup(long lKind, long lSerial, const CArray<CMerch*, CMerch*>& aMerchs) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataMerchDataUpdate(CMerch* pMerch, int iKind) override;
  // the finance file is how the data centre delivers a merch's data of kind 1
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) override;

  // ---- the tabs ----
  void OnRButtonDown2(CPoint, long) override {}
  unsigned long OnLButtonDown2(CPoint point, long lTab) override;
  unsigned long BlindLButtonBeforeRButtonDown(long) override { return 0; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnGridDblClk(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridSelChanged(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridColumnResized(NMHDR* pHdr, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void PrepareGrid();
  void CreateBoardTabs();
  void RecalcLayout();
  void StartSelectionWhenAnswered();

  int m_iBoard = kNoBoard;
  CMmiReqReport m_Req;
  CArray<int> m_aColumns;
  CArray<CMerch*> m_aRowMerchs;
  CArray<long> m_aColumnFlags, m_aColumnWidths;
  int m_iShowLine = 0;
  bool m_bShowTab = true;
  bool m_bSelectPending = false;
  bool m_bDirty = false;
  bool m_bAwaitSelection = false;
  int m_iSelections = 0;
  CGuiTabWnd m_Tabs;
  CGridCtrlSys m_Grid;
  CXScrollBar m_XSBVert, m_XSBHorz;
  int m_iSingleFills = 0;
};
