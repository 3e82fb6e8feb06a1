// The warrants report ("相关认股证", view 33383): the warrants and bull/bear
// contracts of one underlying, one row each, in a virtual grid whose cells are
// computed on demand and cached per merch and column. The warrant-underlying
// report (or the view's own search box) names the underlying; the view asks
// the data centre for its linked merchs, keeps the warrants of the kinds the
// filter lets through, and keeps the visible rows live.
//
// Kinds of merch: the quote server's merch record carries a kind byte; the
// view reads kind 2 as a listed warrant (report kind 7 below) and kinds 0 and
// 4 (a share, a Hong Kong share) as a stock that can be an underlying (4).
//
// Threads: UI thread only (messages, timers, the data centre's callbacks; the
// local sort runs inside the grid's header click on the same thread).
#pragma once

#include <map>
#include <memory>

#include "GridCtrlCB.h"
#include "GridCtrlNormal.h"
#include "IoViewBase.h"
#include "NCButton.h"
#include "ReportScheme.h"
#include "CaptionImageEdit.h"
#include "FinanceData.h"
#include "XScrollBar.h"

namespace Gdiplus {
class Image;
}

struct T_WarrantCell : T_GridItem {
  T_WarrantCell() {
    nFormat = 0;
    crBkClr = crFgClr = 0xff000000;
  }
  float m_fSortValue = 0.f;
  BYTE m_bHasValue = 0;
};

struct T_WarrantList {
  int m_iWindowStart = 0;
  int m_iSortColumnId = -1;
  CArray<CMerch*> m_aReceived;
  CArray<CMerch*> m_aDisplayed;
  int m_iSortState = 0;  // 0 unsorted, then 2 and 1 in turn while one column is clicked again
  void Reset() {
    m_iWindowStart = 0;
    m_iSortColumnId = -1;
    m_iSortState = 0;
    m_aDisplayed.RemoveAll();
  }
};

class CIoViewWarrantsReport : public CIoViewBase, public CGridCtrlCB, public CReportSchemeNotify {
  DECLARE_DYNCREATE(CIoViewWarrantsReport)

 public:
  static constexpr UINT kGridId = 291, kVertId = 10203, kHorzId = 10204, kEditId = 4661;
  static constexpr UINT kFirstKind = 63018, kLastKind = 63022, kSearchButton = 0x658;
  static constexpr UINT_PTR kScrollTimer = 1006, kResortTimer = 1007;
  static constexpr int kWarrant = 7, kStock = 4, kTopBar = 28, kResortRows = 500, kResortDelay = 5000;
  enum { kCall = 1, kPut = 2, kBull = 4, kBear = 8, kAllKinds = 15 };

  CIoViewWarrantsReport();
  ~CIoViewWarrantsReport() override;

  // ---- the list ----
  void SetUnderlyingMerch(CMerch* pMerch);
  void SetKindFilter(UINT nCommand);
  int GetKindFilter() const { return m_iKindFilter; }
  int GetWarrantKind(CMerch* pMerch);
  // 7 for a listed warrant, 4 for a stock, else the market's report type.
  static int GetReportTypeOf(CMerch* pMerch);
  void ShowSingleWarrant(CMerch* pMerch);
  void RequestVisibleData();
  void ResetList(bool bForgetSort);
  void RefreshMerchRow(CMerch* pMerch);
  CMerch* GetUnderlyingMerch() const { return m_pUnderlying; }
  CMerch* GetCurrentListMerch() const { return m_pCurrent; }
  // The received warrants (the order the data centre gave them).
  void GetWarrants(CArray<CMerch*>& aOut) const { aOut.Copy(m_List.m_aReceived); }
  const T_WarrantList& GetList() const { return m_List; }
  int GetVisibleRowCount() const { return m_iVisibleRows; }

  // ---- cells ----
  void BuildCell(CMerch* pMerch, int iColumnId, T_WarrantCell& Cell);
  float CalcHedgeRatio(CMerch* pWarrant, float fPrevClose, CRealtimePrice Price, const CFinanceDataNew& Finance);
  float CalcGearing(CMerch* pWarrant, float fPrevClose, CRealtimePrice Price, const CFinanceDataNew& Finance);
  // The cache: true when the stored cell differs from the one it replaced.
  bool StoreCell(CMerch* pMerch, int iColumnId, const T_WarrantCell& Cell);
  const T_WarrantCell* LookupCell(CMerch* pMerch, int iColumnId) const;
  void EraseCell(CMerch* pMerch, int iColumnId);
  void ClearCells() { m_mapCells.clear(); }
  // Finance figures of a warrant, by their place in the record.
  static float ConversionRatio(const CFinanceDataNew& f) { return f.GetSlotFloat(kFinanceSlot); }
  static float ServerGearing(const CFinanceDataNew& f) { return f.GetSlotFloat(kFinanceSlot + 1); }
  static float Premium(const CFinanceDataNew& f) { return f.GetSlotFloat(kFinanceSlot + 2); }
  static float Outstanding(const CFinanceDataNew& f) { return f.GetSlotFloat(kFinanceSlot + 3); }
  static float FurtherValue(const CFinanceDataNew& f) { return f.GetSlotFloat(kFinanceSlot + 4); }
  static constexpr int kFinanceSlot = 56;

  // ---- window, grid, interaction ----
  void SetupColumns();
  void ReloadColumns();
  void ApplyColumnWidths();
  void SaveColumnWidths();
  void LayoutControls();
  void StyleKindButtons();
  void UpdateKindButtons();
  void OpenMerchOfRow(CMerch* pMerch);
  bool BuildContextMenu(CMenu& Menu);
  void ShowContextMenu() override;
  // The merch a grid data row shows (null outside the list).
  CMerch* RowMerch(int iRow);
  CGridCtrlNormalSys& GetGrid() { return m_Grid; }
  const CArray<T_HeadInfo, T_HeadInfo&>& GetColumns() const { return m_aColumns; }
  std::map<UINT, CNCButton>& GetKindButtons() { return m_mapButtons; }
  const CRect& GetEditRect() const { return m_RectEdit; }
  CSpecialCEdit& GetSearchEdit() { return m_Edit; }
  static bool CompareRows(int iRowA, int iRowB);

  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnGlobalRefresh(int iFlag) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  CMerch* FindNextMerch(CMerch* pMerch, int bPrevious) override;
  bool HandlesNavigationKeys() override { return true; }
  void LocateMerch(CMerch* pMerch) override;
  bool FilterKeyMessage(MSG*) override { return false; }
  bool OnEnterCommand(int iFlag) override;
  CMerch* GetIoViewMerch() override;
  BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;

  void OnVDataLinkMerchUpdate(CMerch* pMerch) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataMerchDataUpdate(CMerch* pMerch, int iKind) override;
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) override;
  void OnVDataForceUpdate() override;
  bool IsAttendMerchData(CMerch* pMerch, DWORD uiDataKinds) override;

  void OnFixedRowClick(CCellID* pCell) override;
  void OnFixedColumnClick(CCellID*) override {}
  void OnHScrolled() override {}
  void OnVScrolled() override;
  void OnGridMoved(int32_t, int32_t) override {}
  BOOL OnEndEditValidate(int, int, const CString*, CString*) override { return 0; }
  void OnReportHeadChanged() override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
  afx_msg LRESULT OnMouseLeaveMessage(WPARAM, LPARAM);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
  afx_msg void OnKindCommand(UINT nId);
  afx_msg LRESULT OnScrollBarChanged(WPARAM wParam, LPARAM);
  afx_msg LRESULT OnSpiritChosen(WPARAM wParam, LPARAM);
  CMerch* HongKongShareOf(CMerch* pMerch);
  afx_msg LRESULT OnSpiritClosed(WPARAM, LPARAM);
  afx_msg LRESULT OnSearchButton(WPARAM, LPARAM);
  afx_msg void OnGridDispInfo(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridSelChanged(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridDblClk(NMHDR* pHdr, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  // Steps 4-6 of a rebuilt list: the same set changes nothing, else the rows restart.
  void TakeList(const CArray<CMerch*>& aNew);
  void CreateKindButtons();
  void LoadSearchImage();
  void ResetRowCount();
  CString MerchName(CMerch* pMerch);
  COLORREF NameColour(CMerch* pMerch, int iDefault);
  // One cell by its column id; false for an id of another group.
  struct T_CellSource;
  bool BuildNameCell(T_CellSource& Source, int iColumnId);
  static bool BuildQuoteCell(T_CellSource& Source, int iColumnId);
  bool BuildWarrantFigureCell(T_CellSource& Source, int iColumnId);

  CGridCtrlNormalSys m_Grid;
  int m_iVisibleRows = 0;
  // The grid's first row when the visible rows were last asked for: a bar's
  // notice that scrolled nothing asks for nothing.
  int m_iRequestedFirstRow = -1;
  T_WarrantList m_List;
  int m_iKindFilter = kAllKinds;
  int m_iColumnReportType = kWarrant;
  CArray<T_HeadInfo, T_HeadInfo&> m_aColumns;
  int m_iFixedCols = 0;
  CMerch* m_pCurrent = nullptr;
  CMerch* m_pUnderlying = nullptr;
  CMerch* m_pPageShare = nullptr;  // the page's share the list was taken from (the page is not moved)
  std::map<CMerch*, std::map<int, T_WarrantCell>> m_mapCells;

  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CSpecialCEdit m_Edit;
  CRect m_RectEdit, m_RectTitle, m_RectTop;
  std::unique_ptr<Gdiplus::Image> m_pImageSearch;
  CFont m_Font;
  std::map<UINT, CNCButton> m_mapButtons;
  int m_iHoverButton = -1;
  int m_bTracking = 0;
};
