// The finance data panel ("基本数据") of one Hong Kong company: a search box
// over a grid of 22 rows with three caption/value column pairs (price and
// market figures; per-share figures and ratios; the income statement and the
// balance sheet). Only companies (finance-report kind 1) and banks (kind 2)
// are shown; each kind has its own captions.
//
// Threads: UI thread only (window messages and listener calls).
#pragma once

#include "GdiPlus.h"
#include "GridCtrlSys.h"
#include "IoViewBase.h"
#include "CaptionImageEdit.h"
#include "XScrollBar.h"

class CFinanceDataNew;

class CIoViewFinanceData : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewFinanceData)

 public:
  static constexpr UINT kGridId = 123, kVScrollId = 10203, kHScrollId = 10204, kSearchId = 4661;
  static constexpr UINT kSearchClickMessage = 0x658;
  static constexpr int kDataRows = 22, kColumns = 6;

  CIoViewFinanceData();
  ~CIoViewFinanceData() override;

  // ---- the framework's virtual operations ----
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnGlobalRefresh(int) override {}
  bool AddCompareMerch(CMerch*) override { return true; }
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void RequestViewData() override { RequestFinanceData(true); }
  void OnVDataForceUpdate() override { RequestFinanceData(true); }
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) override;
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;

  // ---- its own ----
  virtual void RequestFinanceData(bool bForced);
  void RecalcLayout();
  void SetupTitleRow();
  void SetColumnWidths();
  void BuildCaptions(int iKind);
  void ClearValueCells();
  void FillFigures(bool bPriceOnly);
  void Update52WeekHighLow();
  // The finance-report kind of a merch: 1 company, 2 bank, anything else none.
  static int FinanceKind(const CMerch& m);
  // The label over the statement amounts: "(" scale word, currency word ")".
  static CString GetUnitLabel(float fUnit, const CString& StrCurrency);
  // The latest price cell: "price[change]", "-[-]" without a price.
  static CString PriceText(float fLatest, float fPrevClose, int iDecimals);

  // ---- state, for hosts and tests ----
  CGridCtrlSys& GetGrid() { return m_GridCtrl; }
  CSpecialCEdit& GetSearchEdit() { return m_EditSearch; }
  const CRect& GetSearchRect() const { return m_RectSearch; }
  int GetCaptionKind() const { return m_iCaptionKind; }
  // The word shown in place of the grid while the view holds no company: the
  // page's merch files no Hong Kong finance report ("" once it holds one).
  const CString& GetNote() const { return m_StrNote; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pt);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnKeySpiritResult(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnKeySpiritClosed(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSearchButtonClicked(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSearchEditChange();
  afx_msg void OnSearchEditFocus() {}
  DECLARE_MESSAGE_MAP()

 private:
  void ValueCell(int iDataRow, int iCol, const CString& StrText);
  void OpenSpirit();
  void ShowNote(const CString& StrNote);

  CGridCtrlSys m_GridCtrl;
  CRect m_RectGrid{0, 0, 0, 0};
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CSpecialCEdit m_EditSearch;
  CRect m_RectSearch{0, 0, 0, 0};
  Gdiplus::Image* m_pImgSearch = nullptr;
  int m_iFixedRows = 1;
  int m_iCaptionKind = 0;  // the kind whose captions the grid shows; 0 before the first
  CFont m_Font;
  CString m_StrNote;
};
