// The drawers of curves: price styles (trend line, average, candles, ticks)
// and indicator styles, one per drawing function of the formula language.
// A drawer paints its curve's nodes into the curve rectangle of the curve's
// region, through the window layer's DC only.
#pragma once

#include "Containers.h"
#include "Gdi.h"
#include "IndexOutArray.h"

#include <cstdint>
#include <memory>
#include <vector>

class IIoViewBase;
class CChartCurve;
class CDC;
class CNodeData;

// The calls a drawer's last drawing of its curve made, and what they were made
// from (ChartDrawer.cpp): a repaint from the same makes them again, with no
// pass over the nodes.
struct T_ChartInk {
  struct T_Key {
    const void* pNodes = nullptr;  // the series, its count of changes and nodes
    uint64_t uChanges = 0;
    int iCount = 0;
    const void* pRegion = nullptr;  // the region, its X axis and the axis' count of changes
    const void* pAxis = nullptr;
    int64_t iAxis = 0;
    uint64_t uAxisChanges = 0;
    int aRect[4] = {};  // the curve rectangle, the region's top, the Y mapping
    int iTop = 0;
    int iAxisType = 0, iAxisTop = 0, iAxisBottom = 0;
    float fBase = 0.f, fAxisMin = 0.f, fAxisMax = 0.f;
    bool bAxisValid = false;
    int iStyle = 0, iThick = 0, iRop = 0, iY0 = 0;  // the style, pen, raster operation, sticks' base
    bool bDot = false;
    uint32_t aColors[4] = {};
    bool operator==(const T_Key&) const = default;
  };
  enum E_Op : uint8_t { EOFill, EOPen, EOPoly, EOPolyPoly, EOMove, EOLine };
  struct T_Op {
    E_Op op;
    int a, b, c, d;
    uint32_t clr;
  };
  T_Key key;
  // Where a drawing from the same but for the nodes from iNode on takes over:
  // the calls made before the walk came to node iNode, and the walker's state there.
  struct T_Resume {
    int iNode = -1;  // none
    size_t nOps = 0, nPts = 0, nRuns = 0;
    std::shared_ptr<const void> pState;
  } resume;
  std::vector<T_Op> ops;
  std::vector<POINT> pts;
  std::vector<DWORD> runs;
};

class CChartDrawer {
 public:
  // Price styles.
  enum E_ChartDrawStyle {
    EKDSTrendPrice = 0,
    EKDSAvgPrice = 1,
    EKDSNormal = 2,    // candles: hollow rising, filled falling
    EKDSFillRect = 3,  // filled candles
    EKDSAmerican = 4,  // bars with open and close ticks
    EKDSPillar = 5,    // hollow candles
    EKDSTick = 6,      // one dot per tick, coloured by its direction
    EKDSClose = 7,     // close line
  };
  // The chart's K-line styles 0-4 as draw styles.
  static int KLineStyleToDrawStyle(int iKLineStyle);

  CChartDrawer(IIoViewBase* pIoView, int iDrawStyle);
  virtual ~CChartDrawer() = default;

  int GetDrawStyle() const { return m_iDrawStyle; }
  void SetDrawStyle(int iStyle) { m_iDrawStyle = iStyle; }
  IIoViewBase* GetIoView() const { return m_pIoView; }
  // With the flag set, bar i takes colour i of SetColors (colour K-lines).
  void SetColorFlag(bool bSet) { m_bColorFlag = bSet; }
  bool GetColorFlag() const { return m_bColorFlag; }
  void SetColors(const CArray<COLORREF>& aColors) { m_aColors.Copy(aColors); }
  const CArray<COLORREF>& GetColors() const { return m_aColors; }
  // The view colour a price or average line is drawn and named in (-1: its style's own).
  void SetLineColor(int iViewColor) { m_iLineColor = iViewColor; }
  int GetLineColor() const { return m_iLineColor; }

  // Draws the curve's nodes; the caller has clipped to the curve rectangle.
  virtual void DrawNodes(CDC* pDC, CChartCurve& Curve);
  // The colour the curve is named with in its region's title line.
  virtual COLORREF GetTitleColor(CChartCurve& Curve);

  // The view's colour of a number (a dark scheme without a view).
  COLORREF ViewColor(int iIndex) const;
  // Rising, falling or keeping colour of a bar: a node's own colour word
  // (a colour code or, with a colour mode, a colour), the colour list, else
  // its open and close.
  COLORREF BarColor(const CNodeData& Node, int iIndex, bool bKLine) const;

 protected:
  // the last drawing's calls (none: drawn from the nodes)
  std::shared_ptr<T_ChartInk> m_pInk;

 private:
  IIoViewBase* m_pIoView;
  int m_iDrawStyle;
  int m_iLineColor = -1;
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

  // lParam1 and lParam2 as an output line carries them (see E_IndexDrawStyle).
  CIndexDrawer(IIoViewBase* pIoView, int iDrawStyle, int iDrawStyleEx, long lParam1, long lParam2, int iBarStyle);
  // A line of a colour (0xFF000000: the view's colour for its place).
  CIndexDrawer(IIoViewBase* pIoView, int iDrawStyle, COLORREF clr)
      : CIndexDrawer(pIoView, iDrawStyle, 0, -1, long(clr), 0) {}

  int GetDrawStyleEx() const { return m_iDrawStyleEx; }
  long GetParam1() const { return m_lParam1; }
  long GetParam2() const { return m_lParam2; }
  int GetBarStyle() const { return m_iBarStyle; }
  // Line width in pixels (LINETHICK, at least 1) and the dotted form.
  int GetLineThick() const;
  bool IsDotLine() const;
  // Texts of the text styles; without them the drawer asks the view's chart
  // data for the indicator output that holds the curve.
  void SetTexts(const CStringArray& aTexts) { m_aTexts.Copy(aTexts); }

  void DrawNodes(CDC* pDC, CChartCurve& Curve) override;
  COLORREF GetTitleColor(CChartCurve& Curve) override;

 private:
  COLORREF LineColor(CChartCurve& Curve);
  bool FindTexts(CChartCurve& Curve, CStringArray& aTexts);

  int m_iDrawStyleEx;
  long m_lParam1;
  long m_lParam2;
  int m_iBarStyle;
  CStringArray m_aTexts;
};
