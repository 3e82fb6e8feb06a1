// The Hong Kong market statistics, "港股成交统计": for every trading day of a
// month, the rising, falling and unchanged counts and the fund inflow,
// outflow and net value of four Hong Kong blocks, from the daily market-data
// store (CMarketData), as a table or as a chart of one block. The store's
// notices come on its download thread and only post 4003 to the view; the
// month they compare with is read atomically and nothing is allocated for a
// post. A day or a month without records shows "-" (or an empty chart), never
// an earlier day's figures.
//
// Threads: UI thread, apart from the CMarketDataNotify calls.
#pragma once

#include <atomic>
#include <cfloat>

#include "GmtTime.h"
#include "GridCtrlSys.h"
#include "IoViewBase.h"
#include "MarketData.h"
#include "XScrollBar.h"

class CDlgMarketDataDownLoad;

// One day column of the chart.
struct CRectDrawData {
  CRect m_Rect;
  int m_bHasData = 0;
  int m_iRise = 0, m_iFall = 0, m_iFlat = 0;
  float m_fInflow = 0.f, m_fOutflow = 0.f, m_fNet = 0.f;
  int m_iDate = 0;
  CPoint m_ptRise, m_ptFall, m_ptFlat, m_ptNet;
  CString m_StrLabel;
};

class CIoViewMarketData : public CIoViewBase, public CMarketDataNotify {
  DECLARE_DYNCREATE(CIoViewMarketData)

 public:
  static constexpr int kCommandId = 33385;
  enum : UINT { kMsgDownload = 4003, kGridId = 291, kVScrollId = 10203, kHScrollId = 10204 };
  enum : UINT { kCmdTable = 63040, kCmdChart = 63041, kFirstMonthCmd = 1111, kFirstBlockCmd = 100 };
  static constexpr int kBlocks[4] = {7634, 7700, 7702, 7701};
  static constexpr int kFirstRows[4] = {1, 7, 13, 19};

  CIoViewMarketData();
  ~CIoViewMarketData() override;

  void UpdateShowData();
  void RecalcLayout();
  void SetShowMonth(const CGmtTime& Time);
  void SwitchShowType();
  void GetMonthList(std::map<int, std::set<int>>& mapYears);
  void InitGridHeader();
  void CalcChartData();
  void DrawChart(CDC* pDC);
  static int ValueToPixelY(float fValue, float fHigh, float fLow, const CRect& Rect);
  // The texts of a day column for a block's record, or "-" without one.
  static void DayTexts(const T_BlockDayStat* pRecord, bool bCompact, CString aTexts[6]);

  // ---- the store's notices (download thread) ----
  void OnTodayDataUpdated() override;
  void OnMonthDownloadBegin(long lDayTime, int iCount) override;
  void OnMonthDownloadProgress(long lDayTime, int iCount, int iIndex) override;
  void OnMonthDownloadEnd(long lDayTime) override;

  // ---- the view ----
  BOOL PreTranslateMessage(MSG* pMsg) override;
  bool FromXml(TiXmlElement*) override { return true; }
  CString ToXml() override;
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
  void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
  void OnVDataForceUpdate() override {}
  void SetStyleIndex(int iIndex) override;
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;
  void ShowMenu(CPoint ptScreen);
  void OnMenuCommand(UINT nCmd);

  // ---- for tests ----
  int GetShowMode() const { return m_iShowMode; }
  CGridCtrlSys& GetGrid() { return m_Grid; }
  CDlgMarketDataDownLoad* GetProgressWindow() const { return m_pDlgDownload; }
  const CString& GetProgressText() const { return m_StrProgress; }
  const CArray<CRectDrawData, CRectDrawData&>& GetColumns() const { return m_aColumns; }
  int GetChosenBlock() const { return m_iChosenBlock; }
  void SetChosenBlock(int iBlock) { m_iChosenBlock = iBlock; }
  int GetHoverColumn() const { return m_iHover; }
  const CRect& GetAxisRect() const { return m_RectAxis; }
  const std::map<UINT, CGmtTime>& GetMonthCommands() const { return m_mapMonthCmds; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnDownloadMsg(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  bool IsShownMonth(long lDayTime) const;
  void SetMonthKey(const CGmtTime& t);
  void OpenProgress(int iCount);
  void CloseProgress();

  CGmtTime m_TimeShown;
  std::atomic<int> m_iShownMonthKey{0};  // year * 100 + month, read by the store's thread
  CGridCtrlSys m_Grid;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  int m_iShowMode = 0;
  int m_bFollow = 1;
  int m_iChosenBlock = 7634;
  int m_iLabelWidth = 0;
  int m_iRightMargin = 0;
  CRect m_RectTitle, m_RectCountLabel, m_RectFundLabel, m_RectTimeLabel;
  CRect m_RectCount, m_RectFund, m_RectAxis, m_RectRight, m_RectCountPlot, m_RectFundPlot;
  int m_iHighest = -999999, m_iLowest = 999999;
  float m_fLargestNet = FLT_MIN;
  int m_iHover = -1;
  CArray<CRectDrawData, CRectDrawData&> m_aColumns;
  int m_iDownloadCount = 0;
  CDlgMarketDataDownLoad* m_pDlgDownload = nullptr;
  CString m_StrProgress;
  int m_bCompact = 1;
  std::map<UINT, CGmtTime> m_mapMonthCmds;
};
