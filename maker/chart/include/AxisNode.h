// X-axis records: one axis node per shown bar and the divisions (grid lines
// with their texts) of an X or Y axis; the period text of a chart.
#pragma once

#include "AfxString.h"
#include "Gdi.h"
#include "GmtTime.h"

// One bar's place on the X axis, in client pixels of the view.
class CAxisNode {
 public:
  int32_t m_iStartPixel = 0;
  int32_t m_iCenterPixel = 0;
  int32_t m_iEndPixel = 0;
  int32_t m_iWidth = 0;      // drawn width of the bar
  uint32_t m_iTimeId = 0;    // the bar's time (32-bit seconds)
};

// Levels of a division: the larger, the less important.
enum E_AxisDivideLevel { EADLOne = 1, EADLThree = 3, EADLSeven = 7, EADLFifteen = 15 };
// Line styles of a division.
enum E_AxisDivideLine { EADLineNone = 0, EADLineSolid = 1, EADLineDot = 2, EADLineDash = 3, EADLineDashDot = 4 };

class CAxisDivide {
 public:
  struct T_DivideText {
    CString m_StrText;
    UINT m_uiTextAlign = 0;   // DT_ flags
    COLORREF m_lTextColor = 0;
  };

  int32_t m_iPosPixel = 0;      // position along the axis, region pixels
  int32_t m_eLevelLine = EADLOne;
  int32_t m_eLineStyle = EADLineSolid;
  T_DivideText m_DivideText1;   // left (or upper) text
  T_DivideText m_DivideText2;   // right (or lower) text
  int32_t m_bShowText = 1;
};

// A division with one text on both sides (shown, as by default).
CAxisDivide MakeAxisDivide(int iPos, int iLevel, int iStyle, const CString& StrText, UINT uiAlign, COLORREF clr);
// The hour and minute of a time ("09:35"), as the time axes write them.
CString AxisHourMinuteText(int64_t tTime);

// The text of a chart period ("日线", "5分钟", "15日" ...); user periods take
// their minute or day count.
CString TimeInterval2String(E_NodeTimeInterval eInterval, long lUserMinutes = 0, long lUserDays = 0);
