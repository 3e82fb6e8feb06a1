// Two small self-drawn gauges: a pie of coloured pieces with a legend and
// percentage labels that turns when dragged, and a progress bar that writes
// its text in one colour over the bar and another over the rest.
#pragma once

#include "AfxWin.h"

#include <vector>

class CPieChartPiece : public CObject {
 public:
  COLORREF m_colorBack = 0;
  COLORREF m_colorText = 0;
  CBrush m_brushBack;
  float m_dValue = 0;  // the share of the whole: 0.25 for a quarter
  CString m_strInfo;
};

class CPieChartCtrl : public CWnd {
 public:
  static constexpr const char16_t* kClassName = u"PIE_CHART_CTRL";

  CPieChartCtrl();
  ~CPieChartCtrl() override;

  int AddPiece(COLORREF colorBack, COLORREF colorText, float fShare, const CString& StrInfo);
  void Reset();
  void SetTitle(const CString& StrTitle);
  // An index at or past the end is the last piece; a negative one, or an
  // empty chart, raises the invalid-argument exception.
  void GetItemColor(int i, COLORREF& color);
  void RecalcRect();
  // The point at an angle (0 at the top, clockwise) on the rim, or at 3/5 of
  // the radius when bInner.
  void CountPoint(int nAngle, CPoint& pt, int bInner = FALSE);
  static BOOL RegisterWndClass(HINSTANCE hInstance);

  const CRect& GetPieRect() const { return m_rectPie; }
  int GetStartAngle() const { return m_nStartAngle; }

 protected:
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  std::vector<CPieChartPiece*> m_chartPieces;
  CFont m_fontTitle, m_fontInfo;
  int m_nTitleHeight = 0;
  int m_nStartAngle = 0;
  COLORREF m_colorLine;
  COLORREF m_colorPie = 0;
  CRect m_rectPie;
  BOOL m_bCaptured = FALSE;
  CPoint m_ptLast;
  CString m_strTitle;
};

class CTextProgressCtrl : public CProgressCtrl {
 public:
  CTextProgressCtrl();
  ~CTextProgressCtrl() override;

  // The layer's progress class when it has one, else a plain window: the
  // control paints and keeps its state itself.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;

  void SetRange(int nLower, int nUpper) { SetRange32(nLower, nUpper); }
  void SetRange32(int nLower, int nUpper) {
    m_nMin = nLower;
    m_nMax = nUpper;
  }
  void GetRange32(int& nLower, int& nUpper) const {
    nLower = m_nMin;
    nUpper = m_nMax;
  }
  // -1 when the window does not exist; repaints only when the bar's width
  // changes.
  int SetPos(int nPos);
  int GetPos() const { return m_nPos; }
  int StepIt() { return SetPos(m_nPos + m_nStepSize); }
  int OffsetPos(int nPos) { return SetPos(m_nPos + nPos); }
  int SetStep(int nStep) {
    const int old = m_nStepSize;
    m_nStepSize = nStep;
    return old;
  }
  void SetText(const CString& StrText) { m_strText = StrText; }
  CString GetPosText() const;
  // The text drawn over the bar: its own, else the position; empty when no text is shown.
  CString GetShownText() const;
  void SetShowText(int bShow);
  void SetTextFont(CFont* pFont);
  void SetForeColour(COLORREF clr) { m_colFore = clr; }
  void SetBkColour(COLORREF clr) { m_colBk = clr; }
  void SetTextForeColour(COLORREF clr) { m_colTextFore = clr; }
  void SetTextBkColour(COLORREF clr) { m_colTextBk = clr; }
  COLORREF GetForeColour() const { return m_colFore; }
  COLORREF GetBkColour() const { return m_colBk; }
  COLORREF GetTextForeColour() const { return m_colTextFore; }
  COLORREF GetTextBkColour() const { return m_colTextBk; }

 protected:
  int BarWidth() const;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  int m_nPos = 0, m_nStepSize = 1, m_nMax = 0, m_nMin = 0;
  CString m_strText;
  int m_bShowText = 1;
  int m_nBarWidth = -1;
  COLORREF m_colFore, m_colBk, m_colTextFore, m_colTextBk;
  CFont* m_pFont = nullptr;
};
