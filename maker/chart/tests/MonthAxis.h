// The X axis the chart tests lay out as a K-line view does: one column a bar
// across the region's curves, an odd body width, a dotted divide with the
// month at each month's first bar.
#pragma once

#include <algorithm>
#include <cstdint>

#include "ChartRegion.h"
#include "GmtTime.h"
#include "NodeSequence.h"

namespace charttest {

inline void MonthAxis(CChartRegion* pRegion, const CArray<CNodeData>& aSrc, COLORREF clrText,
                      CArray<CAxisNode>& aNodes, CArray<CAxisDivide>& aDivides) {
  const int n = static_cast<int>(aSrc.GetSize());
  const CRect c = pRegion->GetRectCurves();
  if (n == 0 || c.Width() <= 0) return;
  const double col = double(c.Width()) / n;
  int prevMonth = -1;
  for (int i = 0; i < n; ++i) {
    CAxisNode a;
    a.m_iStartPixel = c.left + int(i * col);
    a.m_iEndPixel = c.left + int((i + 1) * col) - 1;
    a.m_iCenterPixel = c.left + int((i + 0.5) * col);
    int w = std::max(1, int(col * 0.7));
    if (w > 2 && w % 2 == 0) --w;
    a.m_iWidth = w;
    a.m_iTimeId = aSrc[i].m_iID;
    aNodes.Add(a);
    CGmtTime t(int64_t(aSrc[i].m_iID));
    if (t.GetMonth() != prevMonth) {
      if (prevMonth >= 0) {
        CAxisDivide d;
        d.m_iPosPixel = pRegion->ClientXToRegion(a.m_iStartPixel);
        d.m_eLineStyle = EADLineDot;
        d.m_DivideText1.m_StrText.Format(u"%04d/%02d", t.GetYear(), t.GetMonth());
        d.m_DivideText1.m_lTextColor = clrText;
        aDivides.Add(d);
      }
      prevMonth = t.GetMonth();
    }
  }
}

}  // namespace charttest
