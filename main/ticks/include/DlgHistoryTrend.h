// The history trend dialog: one past trading day of one merch, the intraday
// trend on the left and the day's time-and-sales on the right with a splitter
// between them. PageUp and PageDown step to the previous and next day bar of
// the merch; a double click on the list hides or shows the trend.
//
// Threads: UI thread only.
#pragma once

#include "DialogEx.h"
#include "GmtTime.h"

class CAbsCenterManager;
class CIoViewBase;
class CIoViewTimeSale;
class CIoViewTrend;
class CMerch;

class CDlgHistoryTrend : public CDialogEx {
 public:
  static constexpr UINT kTemplateId = 476;
  static constexpr UINT kTrendId = 261, kTimeSaleId = 262;

  explicit CDlgHistoryTrend(CWnd* pParent = nullptr);
  ~CDlgHistoryTrend() override;

  // 2 without a view, a merch of the view or with a day of 1900 or before; else the modal result.
  static int ShowHistoryTrend(CIoViewBase* pView, const CGmtTime& Day);

  void SetMerch(CMerch* pMerch) { m_pMerch = pMerch; }
  void SetDay(const CGmtTime& Day) { m_TimeDay = Day; }
  // The data centre of the views (the document's when none is set).
  void SetCenterManager(CAbsCenterManager* pCenter) { m_pCenter = pCenter; }
  // PageUp and PageDown forwarded by another window.
  void OnDayKey(bool bKeyDown, UINT nVirtKey);
  void RecalcLayout();

  // ---- for tests ----
  const CGmtTime& GetDay() const { return m_TimeDay; }
  CIoViewTrend* GetTrendView() const { return m_pTrend; }
  CIoViewTimeSale* GetTimeSaleView() const { return m_pTimeSale; }
  int GetTimeSaleWidth() const { return m_iTimeSaleWidth; }
  const CRect& GetSplitRect() const { return m_RectSplit; }
  int IsDayChanged() const { return m_bDayChanged; }

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // One day bar back (-1) or forward (+1); false when the day did not move.
  bool StepDay(int iStep);
  void OnDayKeyUp();
  void DeleteViews();
  CRect SplitHitRect() const;
  void DrawTrackLine(int x);

  CMerch* m_pMerch = nullptr;
  CGmtTime m_TimeDay;
  CAbsCenterManager* m_pCenter = nullptr;
  CIoViewTrend* m_pTrend = nullptr;
  CIoViewTimeSale* m_pTimeSale = nullptr;
  int m_iTimeSaleWidth = 0;
  CRect m_RectSplit;
  CPoint m_ptDrag{-1, -1};
  int m_bDayChanged = 0;
};
