// The Hong Kong single-stock quote panel ("大利市"): one merch on a page grid of
// 31 rows and 8 columns (quote, day figures, trade records, order book, broker
// queues, A share, summary, warrants), the volatility-control and
// closing-auction strips above it, the VCM/CAS side grid at its left, and the
// broker tracking grids.
//
// Threads: UI thread only (window messages, timers 1, 2, 3, 12345 and 12346,
// listener and favourite-store calls).
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "FavBrokerManager.h"
#include "GridCtrlCB.h"
#include "GridCtrlSys.h"
#include "IoViewBase.h"
#include "XScrollBar.h"

class CRealtimePrice;
struct T_RealtimeLevel;

class CIoViewBigLucky : public CIoViewBase, public CGridCtrlCB, public CBrokerFollowNotify {
  DECLARE_DYNCREATE(CIoViewBigLucky)

 public:
  static constexpr UINT kPageGridId = 1, kBuyTrackGridId = 2, kSellTrackGridId = 3, kSideGridId = 4;
  static constexpr UINT kPageVBarId = 10203, kPageHBarId = 10204, kSideVBarId = 10210;
  static constexpr int kPageRows = 31, kPageCols = 8, kSideRows = 13, kSideCols = 2, kTrackRows = 20,
                       kTrackCols = 5;
  static constexpr UINT kDeferredInitMessage = 4022;
  static constexpr UINT_PTR kTrackTimerId = 1, kCloseTimerId = 2, kVcmTimerId = 3, kRedrawTimerId = 12345,
                            kBrokerTimerId = 12346;
  static constexpr int kVcmCasRight = 321;
  static constexpr DWORD kFlagHongKong = 256, kFlagVcm = 512, kFlagCas = 1024;

  CIoViewBigLucky();
  ~CIoViewBigLucky() override;

  // ---- the framework's virtual operations ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void RequestViewData() override { RequestPanelData(1); }
  void OnVDataForceUpdate() override;
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) override;
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch, int iPushed) override;
  void OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags) override;
  void OnVDataOddLotUpdate(CMerch*) override {}
  void OnVDataLinkMerchUpdate(CMerch* pMerch) override;
  void OnVDataFreeTextUpdate(CMerch* pMerch) override;
  void OnVDataMerchSummaryUpdate(CMerch* pMerch) override;
  void OnVDataSpreatTableUpdate(int iMarketId) override;
  void OnVDataBrokerBuySellUpdate(int iBrokerNo) override;
  bool IsQuoteView() override { return true; }
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
  void OnGlobalRefresh(int) override {}
  void OnFormulaChanged(int, const CString&) override {}
  bool AddCompareMerch(CMerch*) override { return true; }
  void RemoveCompareMerch(CMerch*) override {}
  void ClearCompareMerchs() override {}
  void OnGroupIdChanged(int) override {}
  void SetStyleIndex(int iIndex) override;
  void LockRedraw() override {}
  void UnlockRedraw() override {}
  void OnBrokerFollowChanged() override { OnFavBrokerChanged(); }

  // ---- the grid callback ----
  void OnFixedRowClick(CCellID*) override {}
  void OnFixedColumnClick(CCellID*) override {}
  void OnHScrolled() override {}
  void OnVScrolled() override {}
  void OnGridMoved(int32_t, int32_t) override {}
  BOOL OnEndEditValidate(int, int, const CString*, CString*) override { return FALSE; }
  void OnAutoSized() override { OnGridAutoSized(); }

  // ---- requests and data entry ----
  virtual void RequestPanelData(int bForce);
  virtual void OnReserved1() {}
  virtual void OnReserved2() {}
  virtual void OnReserved3() {}
  virtual void OnReserved4() {}
  void OnMerchDataUpdate(CMerch* pMerch, int bPush);
  virtual void RequestIndexQuotes(int bForce);
  virtual void AddAttendMerchs();
  virtual void OnIndexMerchUpdate(CMerch* pMerch);
  virtual void OnFavBrokerChanged();
  void OnGridAutoSized();
  void UpdateScrollBarVisibility();

  // ---- frame and layout ----
  void RecalcLayout(int bKeepPage);
  void FixPageRowHeights();

  // ---- painting ----
  void PaintVcmStrip(CDC* pDC);
  void PaintCasStrip(CDC* pDC);
  void PaintTrackingHeader(CDC* pDC);
  void FillHiddenBarAreas(CDC* pDC);
  // "[number - name]" of the tracked broker; a blank without a data centre
  CString TrackingTitle();

  // ---- page layout ----
  virtual void SetPageCaptions();
  virtual void MergePageCells();
  virtual void SetPageBorders();
  virtual void SetColumnWidths(int bFlag);
  virtual void ResetPage();
  void SetVcmCasCaptions();

  // ---- helpers ----
  void SetMergedCellText(int iRow, int iCol, const CString& StrText, COLORREF clrText, DWORD dwFormat, int bBold);
  virtual void CreatePanelFonts();
  void CalcRowHeight();
  int IsHKMarketMerch(CMerch* pMerch = nullptr);
  static CString PadCountText(int iCount, int iWidth);
  static CString PadTextToWidth(const CString& StrText, float fWidth);
  // One order-book level: "v  " without orders, else "v(count) " on the bid
  // side and "v(count)" on the ask side, which then gets two more blanks.
  static CString LevelText(const CString& StrVolume, int iCount, int iWidth, bool bBid);
  // "up/down" of the price steps beside the level-1 bid and ask ("-" for none).
  CString SpreadStepsText(CMerch* pMerch);

  // ---- warrants ----
  void UpdateLinkedWarrants();
  void TurnWarrantPage(int bBack);
  virtual void UpdateWarrantPageButtons();

  // ---- cells ----
  virtual void UpdateNameCells();
  virtual bool UpdateQuoteCells(bool bRedraw, bool bPush);
  virtual void UpdateSpreadCell(bool bRedraw);
  virtual void UpdateVolumeBar();
  virtual void SetValuePaddings();
  virtual void SetDefaultColumnWidths();
  virtual void UpdateTradeRecords(bool bRedraw);
  virtual void UpdateFinanceCells(bool bRedraw);
  virtual void UpdateAHRow();
  virtual void Update52WeekStats();
  virtual void UpdateSummaryLine(bool bRedraw);
  virtual void UpdateFreeTextLine(bool bRedraw);
  void UpdateBrokerQueue(bool bBuy, bool bRedraw);
  void ClearBrokerQueue();
  void ResetWarrantList(bool bKeep);
  void UpdateWarrantList(bool bRedraw);

  // ---- VCM, CAS and the throttles ----
  bool IsCasActive();
  bool CheckVcmWindow();
  void UpdateVcmCasPanel();
  void UpdateVcmCasCells(bool bClear);
  void RelayoutAndRedraw();
  void RefreshLayout();
  bool ThrottleRedraw(CMerch* pMerch);
  void CancelRedrawThrottle();
  bool ThrottleMerchUpdate(CMerch* pMerch);
  void CancelMerchUpdateThrottle();
  // The user's right to the volatility-control and closing-auction data.
  bool HasVcmCasRight();

  // ---- tracking, clicks, menu and commands ----
  void EnterBrokerTracking(int iBroker);
  void LeaveBrokerTracking(int iMarketId, const CString& StrMerchCode, int bNotify);
  void FillTrackingGrid(int bBuy);
  void RequestBrokerTrack();
  void SendTrackRequest();
  BOOL PreTranslateMessage(MSG* pMsg) override;
  int TestKeyDown(UINT, UINT, UINT) { return 0; }
  virtual void ShowBrokerContextMenu(const CString& StrName);
  virtual void ToggleBrokerNumbers();
  virtual void OnBrokerCommand(UINT nId);
  void OnBrokerMarketCommand(UINT nId);
  // The market of the panel's breed holding a kind the market menu names (0 shares, 1 warrants,
  // 2 bull and bear certificates), by its name in the market list; -1 when none does.
  int TrackMarketOf(int iKind);
  // a warrant of the list, by its place, becomes the merch of the view's group
  void OpenWarrantItem(int iIndex);

  // ---- language and skin ----
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;
  void RefillPage();

  // ---- where the page keeps its parts (the detail report's page differs) ----
  virtual bool IsDetailPage() const { return false; }
  // the stock a view without a merch opens on: 00001 of the main board
  CMerch* DefaultMerch();
  virtual int PageRows() const { return kPageRows; }
  virtual int PageCols() const { return kPageCols; }
  virtual int QueueFirstRow() const { return 16; }
  virtual int QueueFirstColumn(bool bBuy) const { return bBuy ? 0 : 4; }
  virtual int WarrantFirstLine() { return 28; }
  virtual int WarrantPrevRow() { return 29; }
  virtual int WarrantNextRow() { return 30; }
  // the page for a new merch: the quote panel resets it; the detail report
  // rebuilds its merges when the layout variant changes
  virtual void PreparePageForMerch(bool bVariantChanged) { ResetPage(); }
  // the detail report's trade/close price caption; nothing in the quote panel
  virtual void SetPriceCaption() {}
  UINT_PTR RedrawTimerId() const { return IsDetailPage() ? 12350 : kRedrawTimerId; }

  // ---- state, for hosts and tests ----
  CGridCtrlSys& GetPageGrid() { return m_GridPage; }
  CGridCtrlSys& GetSideGrid() { return m_GridSide; }
  CGridCtrlSys& GetBuyTrackGrid() { return m_GridBuyTrack; }
  CGridCtrlSys& GetSellTrackGrid() { return m_GridSellTrack; }
  CXScrollBar& GetPageVBar() { return m_XSBPageVert; }
  CXScrollBar& GetPageHBar() { return m_XSBPageHorz; }
  CXScrollBar& GetSideVBar() { return m_XSBSideVert; }
  const CRect& GetVcmRect() const { return m_rcVcm; }
  const CRect& GetCasRect() const { return m_rcCas; }
  const CRect& GetSideRect() const { return m_rcSide; }
  const CRect& GetSideHeaderRect() const { return m_rcSideHeader; }
  const CRect& GetTrackHeaderRect() const { return m_rcTrackHeader; }
  const CRect& GetTrackLeftRect() const { return m_rcTrackLeft; }
  const CRect& GetTrackRightRect() const { return m_rcTrackRight; }
  int GetRowHeight() const { return m_iRowHeight; }
  int IsVcmOn() const { return m_bVcmOn; }
  int IsCasOn() const { return m_bCasOn; }
  int IsPanelOpen() const { return m_bPanelOpen; }
  int IsPanelAvailable() const { return m_bPanelAvailable; }
  void SetPanelOpen(int b) { m_bPanelOpen = b ? 1 : 0; }
  void SetTracking(int bTracking, int iBroker) {
    m_bTracking = bTracking ? 1 : 0;
    m_iTrackedBroker = iBroker;
  }
  int IsTracking() const { return m_bTracking; }
  int IsShowBrokerNumber() const { return m_bShowBrokerNumber; }
  void SetShowBrokerNumber(int b) { m_bShowBrokerNumber = b ? 1 : 0; }
  int IsAfterClose() const { return m_bAfterClose; }
  void SetAfterClose(int b) { m_bAfterClose = b ? 1 : 0; }
  const CArray<CMerch*>& GetWarrantList() const { return m_aWarrants; }
  int GetFirstWarrant() const { return m_iFirstWarrant; }
  int GetLastWarrant() const { return m_iLastWarrant; }
  int GetWarrantsPerLine() const { return m_iWarrantsPerLine; }
  int GetWarrantPageSize() const { return m_iWarrantPageSize; }
  CMerch* GetIndexMerch(int i) const { return i == 0 ? m_pIndexHsi : m_pIndexHscei; }
  CMerch* GetUnderlying() const { return m_pUnderlying; }
  CMerch* GetAShareMerch() const { return m_pAShare; }
  CMerch* GetRateMerch() const { return m_pRate; }
  const std::map<CString, COLORREF>& GetFavColors() const { return m_mapFavColors; }
  const LOGFONT* GetBoldFont() const { return m_pBoldFont; }
  CFont* GetPanelFont() const { return m_pPanelFont.get(); }
  int GetQuoteFills() const { return m_iQuoteFills; }
  int GetBrokerFills() const { return m_iBrokerFills; }
  int GetSavedHPos() const { return m_iSavedHPos; }
  int GetSavedVPos() const { return m_iSavedVPos; }
  int GetTrackMarket() const { return m_iTrackMarket; }
  int GetTrackedBroker() const { return m_iTrackedBroker; }
  int GetTrackRequests() const { return m_iTrackRequests; }
  bool IsRedrawPending() const { return m_bRedrawPending; }
  bool AreVcmLimitsHidden() const { return m_bVcmLimitsHidden; }
  // The limits the view shows: 0 while a new VCM window waits for its fresh quote.
  float ShownVcmUpper(const CRealtimePrice& q) const;
  float ShownVcmLower(const CRealtimePrice& q) const;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnDeferredInit(WPARAM, LPARAM);
  afx_msg void OnPageSelChanging(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnPageDblClick(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnTrackingDblClick(NMHDR* pNotify, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 protected:
  COLORREF Colour(int i) { return GetIoViewColor(i); }
  void CreateGrid(CGridCtrlSys& Grid, UINT nId);
  void SetCaption(int iRow, int iCol, const CString& StrText, DWORD dwFormat, COLORREF clrText);
  void ValueCell(int iRow, int iCol, const CString& StrText, COLORREF clrText, bool bMark, bool bBack = true,
                 DWORD dwFormat = 0x826);
  void PaintStrip(CDC* pDC, bool bVcm);
  // A quote fill counted, the VCM and CAS cells refreshed while their panel is open.
  void CountQuoteFill();
  // The price the change is measured from: the previous settlement of a future, else the previous close.
  static float ReferencePrice(CMerch* pMerch, const CRealtimePrice& Quote);
  // The width of the order counts of ten levels: 3 when one passes 99, else 2.
  static int LevelCountWidth(const T_RealtimeLevel* pLevels);
  // The ten bid and ask levels from iFirstRow down, in the bid and ask colours;
  // fBid and fAsk take their summed volumes.
  void FillLevelCells(const CRealtimePrice& Quote, int iFirstRow, int iBidCol, int iAskCol, float& fBid, float& fAsk);
  // The bid/ask scale cell at iRow, iCol shows the two sums.
  void SetBidAskScale(int iRow, int iCol, float fBid, float fAsk);
  // The day of the month of the merch's recent trading day (-1 when unknown).
  int RecentTradingDayOfMonth(CMerch& Merch);
  CMerch* FindIndex(const char16_t* code);

  CGridCtrlSys m_GridPage;
  CXScrollBar m_XSBPageVert;
  CXScrollBar m_XSBPageHorz;
  int m_iSavedHPos = 0, m_iSavedVPos = 0;
  CGridCtrlSys m_GridSide;
  CXScrollBar m_XSBSideVert;
  CRect m_rcSide, m_rcSideHeader;
  int m_bPanelOpen = 0;
  int m_bPanelAvailable = 0;
  CArray<CMerch*> m_aWarrants;
  CMerch* m_pIndexHsi = nullptr;
  CMerch* m_pIndexHscei = nullptr;
  int m_bTracking = 0;
  int m_iTrackedBroker = -1;
  CRect m_rcTrackHeader, m_rcTrackLeft, m_rcTrackRight;
  CGridCtrlSys m_GridBuyTrack;
  CGridCtrlSys m_GridSellTrack;
  int m_bShowBrokerNumber = 1;
  int m_iRowHeight = 0;
  int m_iFirstWarrant = -1, m_iLastWarrant = -1, m_iWarrantsPerLine = -1, m_iWarrantPageSize = -1;
  CMerch* m_pUnderlying = nullptr;
  int m_bAfterClose = 0;
  LOGFONT* m_pBoldFont = nullptr;
  int m_iTrackMarket = -1;  // the market whose stocks of the tracked broker are listed (-1: not chosen)
  int m_bVcmOn = 0;
  CRect m_rcVcm;
  std::unique_ptr<CFont> m_pPanelFont;
  int m_bCasOn = 0;
  CRect m_rcCas;
  CMerch* m_pAShare = nullptr;
  CMerch* m_pRate = nullptr;
  std::map<CString, COLORREF> m_mapFavColors;
  BYTE m_bFirstFill = 0;
  // the throttles
  bool m_bRedrawPending = false;
  DWORD m_dwRedrawTime = 0;
  bool m_bBrokerPending = false;
  CMerch* m_pBrokerMerch = nullptr;
  DWORD m_dwBrokerTime = 0;
  // merchs whose pushes the realtime throttle dropped; each is replayed
  CArray<CMerch*> m_aDroppedMerchs;
  // a new VCM window hides the limits until the fresh quote arrives
  bool m_bVcmLimitsHidden = false;
  int m_iGridWidth = 0, m_iGridHeight = 0;
  // the codes of the tracking cells, apart from their texts with counts
  std::vector<CString> m_aBuyTrackCodes, m_aSellTrackCodes;
  int m_iTrackRequests = 0;
  int m_iQuoteFills = 0;
  int m_iBrokerFills = 0;
};
