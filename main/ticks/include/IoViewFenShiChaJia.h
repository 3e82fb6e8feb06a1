// The price-check view ("分时查价"): every trade of one merch's trading day in
// column groups side by side, oldest top left, newest bottom right; a type,
// time, price and volume per trade (and the holding change and nature for
// futures). Home, End, the arrows and the wheel page through the day; a
// volume filter keeps the large trades only. The average prices of the
// trades held at the ask and at the bid stand under the grid (an index's the
// level its volume traded at; none for a contract, whose trades carry their
// nature), and trades that moved a run two price steps are marked.
//
// Threads: UI thread only.
#pragma once

#include <map>

#include "GridCtrlNormal.h"
#include "IoViewBase.h"
#include "TimeSaleRow.h"
#include "TrendTradingDayInfo.h"
#include "XScrollBar.h"

class CIoViewFenShiChaJia : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewFenShiChaJia)

 public:
  static constexpr UINT kGridId = 20206, kVScrollId = 10203, kHScrollId = 10204;
  static constexpr int kPageRequest = 0x7FFFFFFE, kPageNewest = 0x7FFFFFFF;
  static constexpr int kPageFirst = static_cast<int>(0x80000000u);
  static constexpr int kHongKongMain = 2002;
  static constexpr UINT kExportCommand = 46858;

  CIoViewFenShiChaJia();
  ~CIoViewFenShiChaJia() override;

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool AddCompareMerch(CMerch*) override { return false; }
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override {}
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  bool FilterKeyMessage(MSG*) override { return false; }
  void LockRedraw() override;
  void UnlockRedraw() override;
  void RequestViewData() override;
  void SetStyleIndex(int iIndex) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // ---- the data centre ----
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) override;
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch, int iPushed) override;
  void OnVDataSpreatTableUpdate(int iMarketId) override { UpdatePriceSteps(); }
  void OnVDataForceUpdate() override { RequestViewData(); }
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;

  // ---- its own ----
  int ShowMerch(CMerch* pMerch);
  void SetEmbedded(int bEmbedded) { m_bEmbedded = bEmbedded; }
  void ShowFilterDialog();
  // The grid's context menu ("分笔视图"); false (no menu) in the detail window.
  bool BuildContextMenu(CMenu& Menu);
  // The filter as the dialog sets it: negative counts as 0; back to the newest page.
  void SetFilterVolume(float fVolume);
  float GetFilterVolume() const { return m_fFilter; }
  void RecalcLayout();
  void BuildGridHeader(int iLayout);
  void RefillGrid();
  void ScrollTicks(int iCode);
  // Asks for the day's ticks back to the open, 5000 at a time; false when they reach it already.
  bool LoadDayFromStart();
  int IsLoading() const { return m_bLoading; }
  // Where a double click puts the merch detail window (screen), for a main window of that rectangle.
  static CRect DetailRectFor(const CRect& rcMain);
  void RebuildFilteredTicks();
  void CalcAveragePrices(bool bFull);
  void CalcPriceJumpMarks(bool bFull);
  void ResetAveragePrices();
  void ResetPriceJumpMarks(bool bSteps);
  void UpdatePriceSteps();

  // ---- for tests ----
  const CArray<CTick>& GetDayTicks() const { return m_aTicks; }
  const CArray<CTick>& GetListInUse() const { return m_fFilter > 0 ? m_aFiltered : m_aTicks; }
  int GetFirstShown() const { return m_iFirstShown; }
  int GetLastShown() const { return m_iLastShown; }
  int IsAtEnd() const { return m_bAtEnd; }
  int GetCapacity() const { return m_iCapacity; }
  int GetGroupCount() const { return m_iGroups; }
  int GetRowCount() const { return m_iRows; }
  int GetLayout() const { return m_iLayout; }
  float GetAskAverage() const { return m_fAskAverage; }
  float GetBidAverage() const { return m_fBidAverage; }
  float GetAskVolume() const { return m_fAskVolume; }
  float GetBidVolume() const { return m_fBidVolume; }
  int GetProcessedForAverages() const { return m_iAveraged; }
  // The mark of a day tick (0 none, 1 rise, 2 fall).
  int GetMark(int iDayTick) const;
  void SetPriceSteps(float fBid, float fAsk) { m_fBidStep = fBid, m_fAskStep = fAsk; }
  CGridCtrlNormalSys& GetGrid() { return m_Grid; }
  const CRect& GetAverageRect() const { return m_RectAverage; }
  bool IsShowTitle() const { return m_bShowTitle; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnExportData();
  afx_msg void OnGridRClick(NMHDR* pHdr, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  int LayoutOf(CMerch* pMerch) const;
  // Whether the average row stands under the grid: not for a contract, whose trades carry no side.
  static bool HasAverages(CMerch* pMerch);
  bool SetTradingDay(CMerch* pMerch);
  void ClearRows();
  void SendTicks(int iCount);
  void SendTicksBefore(const CGmtTime& Time, int iCount);
  void ShowFirstPage();
  void FillTickRow(const T_TimeSaleRow& Row, int iMark, int iRow, int iGroup, COLORREF clrRise, COLORREF clrFall,
                   COLORREF clrText, COLORREF clrVolume);
  T_TimeSaleRow RowOf(const CArray<CTick>& aList, int i) const;
  int DayIndexOf(const CArray<CTick>& aList, int i) const;
  int EstimateCapacity();
  bool IsRepeat(const MSG& Msg);

  CXScrollBar m_XSBVert, m_XSBHorz;
  CGridCtrlNormalSys m_Grid;
  int m_iSaveDec = 2;
  CTrendTradingDayInfo m_TradingDayInfo;
  int m_bEmbedded = 0;
  CArray<CTick> m_aTicks;
  CArray<CTick> m_aFiltered;
  std::vector<int> m_aFilteredIndex;  // the day-tick index of each filtered tick
  int m_iLayout = 2;
  int m_bSeveralGroups = 1;
  int m_bAtEnd = 1;
  int m_iRows = 0, m_iColumns = 0, m_iGroups = 0, m_iCapacity = 0;
  int m_iFirstShown = -1, m_iLastShown = -1;
  float m_fFilter = 0.f;
  static constexpr int kLoadCount = 5000, kMaxLoadRetries = 10;
  int m_bLoading = 0;
  int64_t m_LoadStart = -1;  // the open the fetch reaches back to (seconds), -1 when not loading
  int m_iLoadRetries = 0;
  float m_fBidStep = 0.f, m_fAskStep = 0.f;
  bool m_bMarksPending = false;
  float m_fAskBase = 0.f, m_fBidBase = 0.f, m_fLastAsk = 0.f, m_fLastBid = 0.f;
  // the marks by day-tick index (ticks of equal time keep marks of their own)
  std::map<int, int> m_mapMarks;
  int m_iMarked = 0;    // day ticks the marks have seen
  int m_iAveraged = 0;  // day ticks the sums hold
  CRect m_RectAverage;
  CSize m_SizeUnit;
  float m_fAskAmount = 0.f, m_fAskVolume = 0.f, m_fBidAmount = 0.f, m_fBidVolume = 0.f, m_fTotalAmount = 0.f;
  int m_iAskCount = 0, m_iBidCount = 0;
  float m_fAskAverage = 0.f, m_fBidAverage = 0.f;
  bool m_bShowTitle = false;
  CRect m_RectTitle;
  struct {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    bool valid = false;
  } m_LastWheel;
};
