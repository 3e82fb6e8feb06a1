// The time-and-sales view ("分笔成交"): the trades of one merch for one trading
// day, in a list of the last 50 ticks (newest at the bottom) or, when wide
// enough, in pages of column groups that the user moves with the arrow keys,
// Home, End and the wheel. Futures show the holding change and the nature of
// each trade. A history day set by a host keeps the view on that day.
//
// Threads: UI thread only (window messages, timer 6005, listener calls).
#pragma once

#include "GmtTime.h"
#include "GridCtrlNormal.h"
#include "IoViewBase.h"
#include "MmiReqQuote.h"
#include "Tick.h"
#include "TimeSaleRow.h"
#include "TrendTradingDayInfo.h"
#include "XScrollBar.h"

class CIoViewTimeSale : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewTimeSale)

 public:
  static constexpr UINT kVScrollId = 10203, kHScrollId = 10204, kListGridId = 20205, kPageGridId = 20206;
  static constexpr UINT_PTR kRefreshTimerId = 6005;
  static constexpr UINT kRefreshDelay = 300;
  static constexpr int kListTicks = 50;
  // PageTo's absolute places: a request for the current page, the first page, the newest page.
  static constexpr int kPageRequest = 0x7FFFFFFE, kPageNewest = 0x7FFFFFFF;
  static constexpr int kPageFirst = static_cast<int>(0x80000000u);
  static constexpr UINT kExportCommand = 46858;

  CIoViewTimeSale();
  ~CIoViewTimeSale() override;

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void RequestViewData() override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void LockRedraw() override;
  void UnlockRedraw() override;
  BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // ---- the data centre ----
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) override;
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch, int iPushed) override;
  void OnVDataForceUpdate() override;
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;

  // ---- its own operations ----
  void SetHistoryDay(const CGmtTime& Day);
  bool SetMerchDirect(CMerch* pMerch);
  void SetDetailWindowMode(int bFlag) { m_bDetailWindow = bFlag; }
  bool GetGroupWidth(int& iWidth) const;
  void PageTo(int iWhere);
  void BuildHeaders(int iMode);
  // Writes one row into the grid of the current form; nothing at an invalid place.
  void SetRowData(const T_TimeSaleRow& Row, int iRow, int iGroup, COLORREF clrRise, COLORREF clrFall, COLORREF clrKeep,
                  COLORREF clrVolumn2);
  void FillTable();
  void RecalcLayout();
  void SetMultiColumn(int bMulti);
  // The volume column is left out of the page form for an index unless NEWVOL IsShow is set.
  bool IsVolumeHidden();
  // The ticks that fill the grid of the current form (0 without a text height).
  int CalcVisibleTickCount();

  // ---- state, for hosts and tests ----
  int GetMode() const { return m_iMode; }
  int IsMultiColumn() const { return m_bMultiColumn; }
  int IsFollowNewest() const { return m_bFollowNewest; }
  int IsHistory() const { return m_bHistory; }
  int GetFirstShown() const { return m_iFirstShown; }
  int GetLastShown() const { return m_iLastShown; }
  int GetPageCapacity() const { return m_iPageCapacity; }
  int GetGroupCount() const { return m_iGroupCount; }
  int GetRowCount() const { return m_iRowCount; }
  const CArray<CTick>& GetTicks() const { return m_aTicks; }
  const CTrendTradingDayInfo& GetTradingDayInfo() const { return m_TradingDayInfo; }
  CGridCtrlNormalSys& GetListGrid() { return m_GridList; }
  CGridCtrlNormalSys& GetPageGrid() { return m_GridPage; }
  int IsRefreshPending() const { return m_bRefreshPending; }

  // What a double click (the detail-information window) and command 46858 (the
  // tick-export dialog) open; the windows that answer them install these.
  using MerchHook = void (*)(CIoViewTimeSale* pView, CMerch* pMerch);
  static void SetDetailWindowOpener(MerchHook f) { s_pDetailOpener = f; }
  static MerchHook GetDetailWindowOpener() { return s_pDetailOpener; }
  static void SetTickExporter(MerchHook f) { s_pTickExporter = f; }
  static MerchHook GetTickExporter() { return s_pTickExporter; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint pt);
  afx_msg void OnExportData();
  DECLARE_MESSAGE_MAP()

 private:
  void ClearTable();
  void ChangeMode(int iMode);
  void SetRowHeights();
  void MarkActiveCell();
  int MeasureText(int* pHeight);
  bool SetTradingDay(CMerch* pMerch);
  void SendTickRequest(E_ReqTimeType eKind, int iCount);
  bool IsTradingDayKnown() const;
  // A key or wheel message reaches the view twice inside a view manager: the
  // second delivery of the same message is dropped.
  bool IsRepeatOfActed(UINT message, WPARAM wParam);
  void NoteActed(UINT message, WPARAM wParam);

  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CGridCtrlNormalSys m_GridList;
  int m_iSaveDec = 2;
  CTrendTradingDayInfo m_TradingDayInfo;
  int m_bHistory = 0;
  CGmtTime m_TimeHistory;
  int m_bDetailWindow = 0;
  CArray<CTick> m_aTicks;
  int m_iMode = 2;
  int m_bMultiColumn = 0;
  int m_bFollowNewest = 1;
  CGridCtrlNormalSys m_GridPage;
  int m_iGroupWidth = 0;
  int m_iRowCount = 0;
  int m_iColumnCount = 0;
  int m_iGroupCount = 0;
  int m_iPageCapacity = 0;
  int m_iFirstShown = -1, m_iLastShown = -1;
  int m_bRefreshPending = 0;
  int m_bForceRefresh = 0;
  CGmtTime m_TimeLastRefresh;
  struct T_ActedMsg {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    bool valid = false;
  } m_LastActed;
  static inline MerchHook s_pDetailOpener = nullptr;
  static inline MerchHook s_pTickExporter = nullptr;
};
