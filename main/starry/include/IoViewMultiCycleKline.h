// The multi-period K-line view ("多周期同列"): one merch in a grid of K-line
// sub-charts, each of its own period (four: 5 and 30 minutes, day, week; six:
// 1, 5, 15, 30 and 60 minutes and day). One sub-chart is active, a frame
// follows the mouse, the wheel steps all of them to the previous merch, and a
// double click opens the K-line page with the clicked sub-chart's period.
//
// Threads: UI thread only.
#pragma once

#include <vector>

#include "IoViewBase.h"

class CIoViewKLine;

class CIoViewMultiCycleKline : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewMultiCycleKline)

 public:
  static constexpr UINT kFirstChartId = 1280, kMsgKeySpirit = 0x600;
  static constexpr UINT_PTR kTimerIndexes = 3200;
  // Rows and columns read from an element are kept within this (ids 1280 + n
  // stay clear of the other controls' ids).
  static constexpr int kMaxRowsOrColumns = 4;

  CIoViewMultiCycleKline() = default;
  ~CIoViewMultiCycleKline() override;

  void BuildSubCharts();
  void DestroySubCharts();
  void LayoutSubCharts();
  // The cell rectangles of a client rectangle (row-major).
  static std::vector<CRect> CellRects(const CRect& rcClient, int iRows, int iCols);
  // The periods of a count of sub-charts: 4 and 6 have theirs, others none.
  static std::vector<int> PeriodsFor(int iCount);
  void SetActiveSubChart(int i);
  int GetActiveIndex() const { return m_iActive; }
  const std::vector<CIoViewKLine*>& GetSubCharts() const { return m_aCharts; }
  int GetRowCount() const { return m_iRows; }
  int GetColumnCount() const { return m_iCols; }
  CRect GetHoverRect() const { return m_rcHover; }
  // The period a sub-chart shows (-1 without a merch node).
  static int PeriodOf(CIoViewKLine* pChart);
  // Steps every sub-chart to the neighbouring merch (the wheel); false when there is none.
  bool StepMerch(bool bPrevious);
  void OpenActiveKLinePage();
  LRESULT OnKeySpiritResult(WPARAM wParam, LPARAM lParam);
  void AddDefaultIndexes();

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
  CIoViewBase* GetActiveSubView() override;
  bool FilterKeyMessage(MSG*) override { return false; }
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  bool OnUiUpdateMsg() override { return false; }
  void OnVDataForceUpdate() override;
  void RequestViewData() override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pt);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint pt);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnMouseLeaveMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnKeySpiritMsg(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  int SubChartAt(CPoint ptClient) const;
  void DrawFrame(const CRect& rc, COLORREF clr);
  void ForwardButton(UINT message, UINT nFlags, CPoint pt);
  void ApplyPeriods();

  std::vector<CIoViewKLine*> m_aCharts;
  int m_iRows = 0, m_iCols = 0;
  int m_iActive = 0;
  CRect m_rcHover{0, 0, 0, 0};
  int m_iTrackResult = 0;
};
