// The futures report ("国际期货"): one futures product at a time. A header band
// holds the product box, the product's name, a one-row grid with the quote of
// the product's underlying ("现货") and the totals of volume and open interest;
// below it a virtual-mode list shows one row per contract with the columns of
// report type 5, served from a cell cache, a changed value flashing for five
// ticks of a one-second timer.
//
// Threads: UI thread only (window messages and listener calls).
#pragma once

#include <map>
#include <set>
#include <vector>

#include "CaptionImageEdit.h"
#include "GdiPlus.h"
#include "GridCtrlCB.h"
#include "GridCtrlNormal.h"
#include "IoViewBase.h"
#include "ReportCellCache.h"
#include "ReportScheme.h"
#include "XScrollBar.h"

struct T_QuotePushFlag;

// The change flash of list cells: a text that changed is drawn in the
// realtime-updates colour until its column's steps have passed.
class CReportCellFlash {
 public:
  struct T_Entry {
    CString m_StrText;
    int m_iSteps = 0, m_iCounter = 0, m_iRow = 0;
  };
  using EntryMap = std::map<int, T_Entry>;
  using StepCallback = void (*)(CMerch* pMerch, int iColumn, const T_Entry& Entry, void* pUser);

  bool m_bFirstValueFlash = false;  // whether a value seen for the first time counts as a change

  void SetColumnSteps(int iColumn, int iSteps);
  // Whether the cell is flashing after this text was shown.
  bool Check(CMerch* pMerch, int iColumn, const CString& StrText, int iRow, T_Entry* pOut = nullptr);
  // One tick: every counting entry moves on and is handed to the callback.
  void Step(StepCallback pCallback, void* pUser);
  void Clear() {
    m_mapEntries.clear();
    m_setActive.clear();
  }

 private:
  std::map<CMerch*, EntryMap> m_mapEntries;
  std::map<int, int> m_mapColumnSteps;
  std::set<std::pair<CMerch*, int>> m_setActive;
};

class CIoViewHKFuturesReport : public CIoViewBase, public CGridCtrlCB, public CReportSchemeNotify {
  DECLARE_DYNCREATE(CIoViewHKFuturesReport)

 public:
  static constexpr UINT kListId = 4660, kVScrollId = 10203, kHScrollId = 10204, kSpotId = 131590,
                        kSpotBarId = 10206, kBoxId = 4661;
  static constexpr UINT kOpenMessage = 0x10AC, kMenuMessage = 0x10AD, kBarScrollMessage = 0x700,
                        kBoxClickMessage = 0x658;
  static constexpr UINT kRefreshTimer = 100005, kScrollTimer = 1006, kFlashTimer = 1008;
  static constexpr int kReportType = 5, kMinRows = 40, kSpotColumns = 8, kBasisColumn = 122;

  struct T_FuturesSelection {
    CString m_StrPendingInput;
    CString m_StrAppliedCode;
    CString m_StrDisplayName;
    CMerch* m_pUnderlying = nullptr;
    std::vector<CMerch*> m_aContracts;
    float m_fTotalVolume = 0.f;
    float m_fTotalHolding = 0.f;
  };

  CIoViewHKFuturesReport();
  ~CIoViewHKFuturesReport() override;

  // ---- the framework's virtual operations ----
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnGlobalRefresh(int iKind) override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void SetStyleIndex(int iIndex) override;
  bool HandlesNavigationKeys() override { return true; }
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
  bool AddCompareMerch(CMerch*) override { return false; }
  CMerch* GetIoViewMerch() override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override { OnQuoteUpdate(pMerch, nullptr); }
  void OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags) override { OnQuoteUpdate(pMerch, pFlags); }
  void OnVDataForceUpdate() override;
  bool IsQuoteView() override { return true; }
  void OnReportSchemeChanged() override { ReloadColumns(); }

  // ---- grid callbacks: no sorting, nothing else ----
  void OnFixedRowClick(CCellID*) override {}
  void OnFixedColumnClick(CCellID*) override {}
  void OnHScrolled() override {}
  void OnVScrolled() override {}
  void OnGridMoved(int32_t, int32_t) override {}
  BOOL OnEndEditValidate(int, int, const CString*, CString*) override { return FALSE; }

  // ---- its own ----
  void InitGrids(bool bResize);
  void TranslateSpotCaptions();
  void RecalcLayout();
  void RefreshAll();
  void ShowMerch(CMerch* pMerch);
  bool ApplyProduct();
  void ResetProduct();
  void ResetRows();
  CArray<CMerch*> GetMerchs();
  CMerch* FindUnderlying(CMerch* pContract);
  bool HasBasisColumn() const;
  void RequestContracts();
  void RequestMissing(bool bAll);
  void OnQuoteUpdate(CMerch* pMerch, const T_QuotePushFlag* pFlags);
  void UpdateSpotRow(CMerch* pMerch, int iRow);
  void SetVolumeCaption(int iColumn, bool bBoth);
  void ReloadColumns();
  void SaveColumnWidths();
  float GetTotalVolume();
  float GetTotalHolding();
  bool UpdateTotalVolume();
  bool UpdateTotalHolding();
  void BuildCell(CMerch* pContract, int iId, T_GridItem& Item, int iRow = -1);
  CString GetNameText();
  // Whether a contract code ends in a futures month letter (F G H J K M N Q U V X Z).
  static bool EndsInMonthLetter(const CString& StrCode);
  // The bid-ask ratio over five levels' volumes, each sum kept whole at every step.
  static float BidAskRatio(const float afBid[5], const float afAsk[5]);

  // ---- state, for hosts and tests ----
  CGridCtrlNormalSys& GetList() { return m_List; }
  CGridCtrlNormalSys& GetSpot() { return m_Spot; }
  CSpecialCEdit& GetBox() { return m_Box; }
  const T_FuturesSelection& GetSelection() const { return m_Selection; }
  const CHeadInfoArray& GetColumns() const { return m_aColumns; }
  CReportCellFlash& GetFlash() { return m_Flash; }
  // The cells the last quote update rebuilt, as (row, column id).
  const std::vector<std::pair<int, int>>& GetLastRebuilt() const { return m_aLastRebuilt; }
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
  afx_msg LRESULT OnSpiritClosed(WPARAM, LPARAM);
  afx_msg LRESULT OnBoxClicked(WPARAM, LPARAM);
  afx_msg LRESULT OnKeySpiritResult(WPARAM wParam, LPARAM);
  afx_msg void OnListRClick(NMHDR*, LRESULT* pResult);
  afx_msg void OnListDblClk(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnListIgnored(NMHDR*, LRESULT* pResult) { *pResult = 0; }
  afx_msg void OnListDispInfo(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnBoxIgnored() {}
  DECLARE_MESSAGE_MAP()

 private:
  void FillCell(int iRow, int iCol, T_GridItem& Item);
  void SetSpotHeader(int iColumn);
  static void OnFlashStep(CMerch* pMerch, int iColumn, const CReportCellFlash::T_Entry& Entry, void* pUser);

  CGridCtrlNormalSys m_List;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CGridCtrlNormalSys m_Spot;
  CXScrollBar m_XSBSpot;
  CSpecialCEdit m_Box;
  CFont m_BoxFont;
  CRect m_RectTitle{0, 0, 0, 0}, m_RectName{0, 0, 0, 0}, m_RectTotals{0, 0, 0, 0}, m_RectBox{0, 0, 0, 0};
  int m_iOpened = 0;
  int m_iRowsPerPage = 0;
  T_FuturesSelection m_Selection;
  int m_iReportType = kReportType;
  CHeadInfoArray m_aColumns;
  CReportCellFlash m_Flash;
  CReportCellCache<CMerch*> m_Cache;
  std::vector<long> m_aSavedWidths;
  Gdiplus::Image* m_pImgBox = nullptr;
  int m_iBandHeight = 80;
  CString m_aSpotCaptions[kSpotColumns];
  std::vector<std::pair<int, int>> m_aLastRebuilt;
  std::vector<CMerch*> m_aAskedContracts;  // the contracts of the last request and its top row
  int m_iAskedTopRow = -1;
  std::set<CMerch*> m_setFinanceAsked;  // contracts whose finance file was asked for
};
