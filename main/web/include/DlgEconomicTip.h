// The economic-calendar tip of the trend chart: a borderless child window
// that stacks one panel per event of a mark (flag, importance, time, title,
// the previous, expected and actual values coloured by their sign, and the
// market-impact notes). UI thread only.
#pragma once

#include <vector>

#include "GdiPlus.h"
#include "IoViewTrend.h"
#include "StaticEx.h"

// Red for a value above zero, green for zero, below or none.
COLORREF EconomicValueColor(const CString& StrValue);

class CDlgEconomicData : public CDialog {
 public:
  enum { IDD = 719, kTimeId = 1661, kPrevId = 1665, kExpectId = 1666, kActualId = 1667 };
  enum { kPrevLabelId = 1671, kExpectLabelId = 1672, kActualLabelId = 1673 };
  static constexpr COLORREF kPanelColor = 0xF8F0EE;

  CDlgEconomicData();
  ~CDlgEconomicData() override;
  void SetEvent(const T_EconomicEvent& Event);
  void SetFlagImage(const CString& StrPath);
  void SetImportanceImage(const CString& StrPath);
  CStaticEx& GetStatic(UINT nId);
  // Where the notes were drawn last (empty when none).
  CRect m_rcBullishLabel, m_rcBearishLabel;
  bool IsTitleWrapped() const { return m_bTitleWrapped; }

 protected:
  BOOL OnInitDialog() override;
  void PostNcDestroy() override { delete this; }
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

  CStaticEx m_aStatics[7];
  Gdiplus::Image* m_pFlag = nullptr;
  Gdiplus::Image* m_pImportance = nullptr;
  BYTE m_bBoth = 0;
  CString m_StrBullishLabel, m_StrBullish, m_StrBearishLabel, m_StrBearish, m_StrOther, m_StrTitle;
  bool m_bTitleWrapped = false;
  CBrush m_brPanel;
};

class CDlgEconomicTip : public CDialog {
 public:
  enum { IDD = 718 };
  CDlgEconomicTip();
  ~CDlgEconomicTip() override;
  void ShowEvents(int iCount, const std::vector<T_EconomicEvent>& aEvents);
  void ClearEvents();
  const std::vector<CDlgEconomicData*>& GetPanels() const { return m_aPanels; }
  int GetNextTop() const { return m_iNextTop; }
  int IsHovering() const { return m_bHovering; }
  // The tip the trend chart makes (a child that deletes itself with its window).
  static void InstallTrendPort();
  // The object goes with its window (the chart's tip).
  void MarkOwnedByWindow() { m_bOwnedByWindow = true; }

 protected:
  void PostNcDestroy() override;
  afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
  afx_msg void OnMouseHover(UINT nFlags, CPoint pt);
  afx_msg void OnMouseLeave();
  DECLARE_MESSAGE_MAP()

  int m_bTracking = 0, m_bHovering = 0;
  std::map<CString, CString> m_mapFlags, m_mapImportance;
  std::vector<CDlgEconomicData*> m_aPanels;
  int m_iNextTop = 0;
  bool m_bOwnedByWindow = false;
};
