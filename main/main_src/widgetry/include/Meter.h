// A circular dial gauge in a static control: an arc of tick marks with
// numbered main ticks, a needle at the current value, a shaded hub and the
// value below it. The face is drawn once into an off-screen bitmap; repaints
// copy it and draw needle, hub and value over it.
#pragma once

#include "AfxWin.h"

class CMeter : public CStatic {
  DECLARE_DYNAMIC(CMeter)

 public:
  CMeter();
  ~CMeter() override;

  void UpdateNeedle(double dValue);
  void SetNeedleColor(COLORREF clr);
  void SetRange(double dMin, double dMax);
  void SetScaleDecimals(int nDecimals);
  void SetUnits(const CString& StrUnits);
  void SetValueDecimals(int nDecimals);
  void SetColorTick(int bColorTick);
  void SetTicks(int nTicks);
  void SetSubTicks(int nSubTicks);
  void SetAngleRange(int nStart, int nEnd);
  void ReconstructControl();

  // The needle's angle in degrees (counter-clockwise from the positive x axis).
  double NeedleAngle() const;
  CPoint GetCenter() const { return CPoint(m_nCenterX, m_nCenterY); }
  int GetRadius() const { return m_nRadius; }

 protected:
  void DrawMeterBackground(CDC* pDC, CRect& rect);
  void DrawNeedle(CDC* pDC);
  void DrawNode(CDC* pDC);
  void DrawValue(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  double m_dCurrentValue = 50, m_dMaxValue = 100, m_dMinValue = 0;
  int m_nStartAngleDeg = 225, m_nEndAngleDeg = 315;
  int m_nTicks = 10, m_nSubTicks = 5;
  int m_nScaleDecimals = 0, m_nValueDecimals = 0;
  CString m_strUnits = u"Volts";
  COLORREF m_colorNeedle = 0x0000FF;
  int m_bColorTick = 0;
  COLORREF m_clrNeedleEdge2 = 0x0000FF, m_clrNeedleEdge1 = 0x0000FF;
  COLORREF m_clrValueText = 0x0000FF, m_clrValueBk = 0x000000, m_clrScaleText = 0xFFFFFF, m_clrInnerArc = 0x787846;
  COLORREF m_clrUnused[4] = {0x00FFFF, 0x00FF00, 0x22B7FF, 0x5D5CFF};

  CRect m_rectDial;
  int m_nRadius = 0, m_nCenterX = 0, m_nCenterY = 0, m_nHub = 0;
  CRect m_rectValue;
  CRgn m_rgnBoundary;
  CDC m_dcBackground;
  CBitmap m_bitmapBackground;
  CBitmap* m_pbitmapOldBackground = nullptr;
  bool m_bFace = false;
};
