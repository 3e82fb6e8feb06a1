// The latest-quote panel ("最新报价") of one merch: a title strip with the
// name, code, price, change and change ratio, and below it a grid of three
// caption/value column pairs (9 rows; 3 while collapsed). The small arrow
// button under the grid collapses or expands it and tells the index-quote
// container (message 4010) so it can re-split its views.
//
// Threads: UI thread only (window messages and listener calls).
#pragma once

#include "GdiPlus.h"
#include "GridCtrlSys.h"
#include "IoViewBase.h"
#include "MerchMarkManager.h"
#include "NCButton.h"
#include "StaticSD.h"
#include "XTipWnd.h"

class CRealtimePrice;

class CIoViewHKPrice : public CIoViewBase, public CMerchMarkChangeListener {
  DECLARE_DYNCREATE(CIoViewHKPrice)

 public:
  static constexpr UINT kGridId = 20205, kTitleId = 65535, kButtonId = 6000;
  static constexpr UINT kReapplyMerchMessage = 1291, kContainerSplitMessage = 4010;
  static constexpr int kTitleHeight = 52, kButtonWidth = 15, kButtonHeight = 10, kRows = 9, kCols = 6,
                       kCollapsedRows = 3;

  CIoViewHKPrice();
  ~CIoViewHKPrice() override;

  // ---- the framework's virtual operations ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void RequestViewData() override;
  void OnVDataForceUpdate() override { RequestViewData(); }
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) override;
  void OnVDataMerchRefresh(CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void SetStyleIndex(int iIndex) override;
  void LockRedraw() override;
  void UnlockRedraw() override;
  bool AddCompareMerch(CMerch*) override { return false; }
  void OnGlobalRefresh(int) override {}
  BOOL PreTranslateMessage(MSG* pMsg) override;
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;
  void OnMerchMarkChanged(int32_t, const CString&, const T_MarkData&) override {}

  // ---- its own ----
  void RecalcLayout();
  void CalcRowHeight();
  CSize CalcMinSize(float* pCharWidth = nullptr);
  void SetGridCaptions();
  void UpdateTitleTexts();
  void Update52WeekStats();
  int HitTestButton(CPoint pt) const;
  // The row height for a text height h: h + h/6, then + h/6 (at least 6 when h/6 < 4).
  static int RowHeightFor(int iTextHeight);
  // The texts of the amplitude and the bid/ask ratio cells.
  static CString AmplitudeText(float fHigh, float fLow, float fPrevClose);
  static CString BidAskRatioText(float fBidSum, float fAskSum);
  // A price over a per-share figure (P/E, P/B): "-" when the figure is zero.
  static CString PerShareRatioText(float fPrice, float fPerShare, int iDecimals, int bUnits);
  // The second title text ("price|change|ratio"), empty without a latest price.
  static CString TitleValueText(const CRealtimePrice* pPrice, int iDecimals);

  int m_iPreferredHeight = 0;  // read by the index-quote container

  // ---- state, for hosts and tests ----
  CGridCtrlSys& GetGrid() { return m_GridCtrl; }
  CStaticSD& GetTitle() { return m_StaticTitle; }
  bool IsExpanded() const { return m_bExpanded; }
  int GetRowHeight() const { return m_iRowHeight; }
  CRect GetButtonRect() const;
  const CString& GetFrameTitle() const { return m_StrFrameTitle; }
  const CString& GetTitleMain() const { return m_StrTitleMain; }
  const CString& GetTitleValue() const { return m_StrTitleValue; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* pInfo);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
  afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg LRESULT OnReapplyMerch(WPARAM, LPARAM);
  afx_msg void OnGridRClick(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnGridBeginEdit(NMHDR* pNotify, LRESULT* pResult);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  bool CreateChildControls();
  void LoadButtonImages();
  void FillValueCells();
  void SymbolCell(int r, int c, DWORD flags, const CString& text, const LOGFONT* font);
  void PlainCell(int r, int c, const CString& text, const LOGFONT* font);
  bool IsAttended(CMerch* pMerch) const;
  bool IsDrawHeld();

  CGridCtrlSys m_GridCtrl;
  CStaticSD m_StaticTitle;
  CNCButton m_BtnExpand;
  bool m_bExpanded = false;
  Gdiplus::Image* m_pImgExpand = nullptr;
  Gdiplus::Image* m_pImgShrink = nullptr;
  int m_iHoverBtnId = -1;
  CXTipWnd m_TipWnd;
  int m_iRowHeight = -1;
  CRect m_rcStored{0, 0, 0, 0};
  CString m_StrFrameTitle, m_StrTitleMain, m_StrTitleValue;
};
