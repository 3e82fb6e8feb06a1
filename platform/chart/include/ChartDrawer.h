// The drawers of curves: price styles (trend line, average, candles, ticks)
// and indicator styles. Drawing comes later; these keep the view, the style
// and the colours a curve is drawn with.
#pragma once

#include "Containers.h"
#include "Gdi.h"
#include "IndexOutArray.h"

class IIoViewBase;
class CChartCurve;
class CDC;

class CChartDrawer {
 public:
  // Price styles.
  enum E_ChartDrawStyle {
    EKDSTrendPrice = 0,
    EKDSAvgPrice = 1,
    EKDSNormal = 2,      // candles
    EKDSFillRect = 3,    // filled candles
    EKDSAmerican = 4,    // bars
    EKDSPillar = 5,      // hollow candles
    EKDSTick = 6,
    EKDSClose = 7,       // close line
  };
  // The chart's K-line styles 0-4 as draw styles.
  static int KLineStyleToDrawStyle(int iKLineStyle);

  CChartDrawer(IIoViewBase* pIoView, int iDrawStyle);
  virtual ~CChartDrawer() = default;

  int GetDrawStyle() const { return m_iDrawStyle; }
  void SetDrawStyle(int iStyle) { m_iDrawStyle = iStyle; }
  IIoViewBase* GetIoView() const { return m_pIoView; }
  void SetColorFlag(bool bSet) { m_bColorFlag = bSet; }
  bool GetColorFlag() const { return m_bColorFlag; }
  // One colour per bar (empty: the view's colours).
  void SetColors(const CArray<COLORREF>& aColors) { m_aColors.Copy(aColors); }
  const CArray<COLORREF>& GetColors() const { return m_aColors; }

  virtual void DrawNodes(CDC* pDC, CChartCurve& Curve);

 private:
  IIoViewBase* m_pIoView;
  int m_iDrawStyle;
  bool m_bColorFlag = false;
  CArray<COLORREF> m_aColors;
};

class CIndexDrawer : public CChartDrawer {
 public:
  // The formula library's styles, named here as the chart views name them.
  using E_IndexDrawStyle = ::E_IndexDrawStyle;
  using E_IndexDrawStyleEx = ::E_IndexDrawStyleEx;
  using E_IndexKlineDrawStyle = ::E_IndexKlineDrawStyle;
  using enum ::E_IndexDrawStyle;
  using enum ::E_IndexDrawStyleEx;
  using enum ::E_IndexKlineDrawStyle;

  CIndexDrawer(IIoViewBase* pIoView, int iDrawStyle, int iDrawStyleEx, long lColor, long lThick, int iBarStyle);

  int GetDrawStyleEx() const { return m_iDrawStyleEx; }
  long GetColor() const { return m_lColor; }
  long GetThick() const { return m_lThick; }
  int GetBarStyle() const { return m_iBarStyle; }

 private:
  int m_iDrawStyleEx;
  long m_lColor;
  long m_lThick;
  int m_iBarStyle;
};
