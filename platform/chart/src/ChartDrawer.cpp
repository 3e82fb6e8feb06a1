#include "ChartDrawer.h"

int CChartDrawer::KLineStyleToDrawStyle(int iKLineStyle) {
  static const int kStyles[] = {EKDSNormal, EKDSFillRect, EKDSPillar, EKDSAmerican, EKDSClose};
  return iKLineStyle >= 0 && iKLineStyle < 5 ? kStyles[iKLineStyle] : EKDSNormal;
}

CChartDrawer::CChartDrawer(IIoViewBase* pIoView, int iDrawStyle) : m_pIoView(pIoView), m_iDrawStyle(iDrawStyle) {}

void CChartDrawer::DrawNodes(CDC* pDC, CChartCurve& Curve) {}

CIndexDrawer::CIndexDrawer(IIoViewBase* pIoView, int iDrawStyle, int iDrawStyleEx, long lColor, long lThick,
                           int iBarStyle)
    : CChartDrawer(pIoView, iDrawStyle),
      m_iDrawStyleEx(iDrawStyleEx),
      m_lColor(lColor),
      m_lThick(lThick),
      m_iBarStyle(iBarStyle) {}
