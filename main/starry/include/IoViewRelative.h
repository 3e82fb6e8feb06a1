// The related-merch view: for its merch, the groups of related merchs the
// data centre keeps (one tab each), and a table of the selected group's
// merchs with the quote columns of report kind 13 and a first column of
// check boxes ("关系"); a ticked row is a compare merch of the view's link group.
//
// Threads: UI thread only.
#pragma once

#include "GridCellCheck.h"
#include "GridCtrlSys.h"
#include "GuiTabWnd.h"
#include "IoViewBase.h"
#include "RelativeMerch.h"
#include "ReportScheme.h"
#include "XScrollBar.h"

struct T_TableCheckInfo {
  CMerch* m_pMerch = nullptr;
};

class CIoViewRelative : public CIoViewBase, public IGridCheckAllOwner {
  DECLARE_DYNCREATE(CIoViewRelative)

 public:
  static constexpr UINT kTabId = 39321, kVScrollId = 10203, kHScrollId = 10204, kGridId = 0x20205;
  static constexpr int kSchemeKind = 13;

  CIoViewRelative();
  ~CIoViewRelative() override;

  void FillGroupTable();
  void RebuildGroupTabs();
  void RefreshRows();
  void FillRow(int iRow, bool bChangeMarks);
  void ApplyFonts();
  void SaveColumnWidths();
  // The tick of a row changed by the user (the header box: once per row).
  void OnRowCheckChanged(bool bTicked, int iRow, int iCol);
  void OnGridCheckChanged(int nState, int nRow, int nCol) override { OnRowCheckChanged(nState != 0, nRow, nCol); }
  // The compare merchs of the frame for this view's link group.
  void GetFrameCompareMerchs(CArray<CMerch*>& aOut);
  const CArray<T_TableCheckInfo>& GetTickedMerchs() const { return m_aTicked; }
  const CArray<CRelativeMerchNode, CRelativeMerchNode&>& GetGroups() const { return m_aGroups; }
  CGridCtrlSys& GetGrid() { return m_Grid; }
  CGuiTabWnd& GetTabs() { return m_Tabs; }
  int GetSavedGroup() const { return m_iSavedGroup; }
  // The last realtime request the table sent (for its main key and attached keys).
  int GetRequestMain(int& iMarketId, CString& StrCode, int& iAttached) const;

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnGlobalRefresh(int iFlag) override;
  bool AddCompareMerch(CMerch* pMerch) override;
  void RemoveCompareMerch(CMerch* pMerch) override;
  void OnGroupIdChanged(int iGroupId) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override {}
  void SetStyleIndex(int) override { RefreshRows(); }
  BOOL TestKeyDown(UINT, UINT, UINT) override { return FALSE; }
  bool OnUiUpdateMsg() override { return false; }
  void OnSkinUpdateMsg(int iKind) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataForceUpdate() override;
  CString GetFrameTitleText();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTabChange(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnGridDblClk(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnGridColumnResized(NMHDR* pNotify, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void BuildHeader();
  bool IsTicked(CMerch* pMerch) const;
  void SetRowCheck(int iRow, bool bTicked);
  void SetHeaderCheck(bool bTicked);

  int m_iMarketId = -1;
  CString m_StrMerchCode;
  CGuiTabWnd m_Tabs;
  CXScrollBar m_ScrollV, m_ScrollH;
  CGridCtrlSys m_Grid;
  CHeadInfoArray m_aColumns;
  int m_iFixedCols = 0;
  int m_iRowHeight = 20;
  int m_iSavedGroup = 0;
  CArray<T_TableCheckInfo> m_aTicked;
  CArray<CRelativeMerchNode, CRelativeMerchNode&> m_aGroups;
  int m_iReqMarket = -1, m_iReqAttached = 0;
  CString m_StrReqCode;
};
