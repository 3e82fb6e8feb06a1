#include "ChartDrawer.h"

#include "ChartCurve.h"
#include "ChartRegion.h"
#include "ChartRegionData.h"
#include "CurveGeometry.h"
#include "IIoViewBase.h"
#include "IndexParam.h"
#include "MerchNodeUserData.h"
#include "NodeSequence.h"
#include "RegionViewParam.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// ---- geometry ----

bool CCurveGeometry::Set(const CChartCurve& Curve, int iNodeCount) {
  const CChartRegion& region = Curve.GetChartRegion();
  m_Rect = region.GetRectCurves();
  m_iTop = region.GetRectRegion().top;
  m_pAxis = nullptr;
  m_iCount = 0;
  if (iNodeCount <= 0 || m_Rect.IsRectEmpty() || !Curve.GetAxisYCalcObject(m_Obj)) return false;
  m_iCount = iNodeCount;
  const CArray<CAxisNode>& axis = region.GetAxisNodes();
  if (axis.GetSize() >= iNodeCount) {
    m_pAxis = axis.GetData();
    return true;
  }
  m_fColumn = double(m_Rect.Width()) / iNodeCount;
  m_iWidth = std::max(1, int(m_fColumn * 0.7));
  if (m_iWidth > 2 && m_iWidth % 2 == 0) --m_iWidth;
  return true;
}

int CCurveGeometry::ColumnEnd(int i) const {
  const int x = X(i);
  // first where the column before ended (columns hold about as many nodes
  // as their neighbours), then widening steps past nodes on the column, then
  // halving back: a few reads of the axis a column
  int in = i, out = m_iCount;
  const int guess = i + m_iColumnNodes;
  if (guess < m_iCount && X(guess) != x) {
    out = guess;
    if (X(guess - 1) == x) in = guess - 1;
  } else {
    if (guess < m_iCount) in = guess;
    for (int step = 1; in + step < m_iCount; step *= 2) {
      if (X(in + step) != x) {
        out = in + step;
        break;
      }
      in += step;
    }
  }
  while (out - in > 1) {
    const int mid = in + (out - in) / 2;
    (X(mid) == x ? in : out) = mid;
  }
  m_iColumnNodes = std::max(1, out - i);
  return out;
}

namespace {

bool Drawable(float v) { return std::isfinite(v) && v != KIndexValueEmpty && v != KIndexValueNone; }

bool IsColorCode(uint32_t c) { return c == CHART_CLR_FALL || c == CHART_CLR_KEEP || c == CHART_CLR_RISE; }

// Pens and brushes made once per drawing pass.
class CToolBox {
 public:
  explicit CToolBox(CDC* pDC) : m_pDC(pDC) {
    m_pOldPen = pDC->SelectStockObject(BLACK_PEN);
    m_pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
  }
  ~CToolBox() {
    m_pDC->SelectObject(m_pOldPen);
    m_pDC->SelectObject(m_pOldBrush);
  }
  void Pen(COLORREF clr, int iWidth = 1, bool bDot = false) {
    const int style = bDot ? (iWidth > 1 ? PS_DASH : PS_DOT) : PS_SOLID;
    for (auto& p : m_aPens)
      if (p.clr == clr && p.width == iWidth && p.style == style) return Select(p.pen.get());
    m_aPens.push_back({clr, iWidth, style, std::make_unique<CPen>(style, iWidth, clr)});
    Select(m_aPens.back().pen.get());
  }
  void Brush(COLORREF clr) {
    for (auto& b : m_aBrushes)
      if (b.clr == clr) return SelectBrush(b.brush.get());
    m_aBrushes.push_back({clr, std::make_unique<CBrush>(clr)});
    SelectBrush(m_aBrushes.back().brush.get());
  }
  void NoBrush() {
    m_pDC->SelectStockObject(NULL_BRUSH);
    m_pBrush = nullptr;
  }

 private:
  void Select(CPen* p) {
    if (p != m_pPen) m_pDC->SelectObject(p);
    m_pPen = p;
  }
  void SelectBrush(CBrush* b) {
    if (b != m_pBrush) m_pDC->SelectObject(b);
    m_pBrush = b;
  }
  struct T_Pen {
    COLORREF clr;
    int width;
    int style;
    std::unique_ptr<CPen> pen;
  };
  struct T_Brush {
    COLORREF clr;
    std::unique_ptr<CBrush> brush;
  };
  CDC* m_pDC;
  CGdiObject* m_pOldPen;
  CGdiObject* m_pOldBrush;
  CPen* m_pPen = nullptr;
  CBrush* m_pBrush = nullptr;
  std::vector<T_Pen> m_aPens;
  std::vector<T_Brush> m_aBrushes;
};

// Where the column walkers draw: the DC, and with a record the calls made,
// to be made again by a repaint that would make the same ones.
class CInk {
 public:
  CInk(CDC* pDC, CToolBox& tools, T_ChartInk* pRecord = nullptr) : m_pDC(pDC), m_tools(tools), m_pRecord(pRecord) {}
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF c) {
    Note(T_ChartInk::EOFill, x, y, cx, cy, c);
    m_pDC->FillSolidRect(x, y, cx, cy, c);
  }
  void Pen(COLORREF clr, int iWidth = 1, bool bDot = false) {
    Note(T_ChartInk::EOPen, iWidth, bDot ? 1 : 0, 0, 0, clr);
    m_tools.Pen(clr, iWidth, bDot);
  }
  void Polyline(const POINT* pts, int n) {
    if (m_pRecord) {
      Note(T_ChartInk::EOPoly, int(m_pRecord->pts.size()), n, 0, 0, 0);
      m_pRecord->pts.insert(m_pRecord->pts.end(), pts, pts + n);
    }
    m_pDC->Polyline(pts, n);
  }
  void PolyPolyline(const POINT* pts, const DWORD* runs, int n) {
    if (m_pRecord) {
      DWORD total = 0;
      for (int i = 0; i < n; ++i) total += runs[i];
      Note(T_ChartInk::EOPolyPoly, int(m_pRecord->pts.size()), int(m_pRecord->runs.size()), n, 0, 0);
      m_pRecord->pts.insert(m_pRecord->pts.end(), pts, pts + total);
      m_pRecord->runs.insert(m_pRecord->runs.end(), runs, runs + n);
    }
    m_pDC->PolyPolyline(pts, runs, n);
  }
  void MoveTo(POINT pt) {
    Note(T_ChartInk::EOMove, int(pt.x), int(pt.y), 0, 0, 0);
    m_pDC->MoveTo(pt);
  }
  void LineTo(int x, int y) {
    Note(T_ChartInk::EOLine, x, y, 0, 0, 0);
    m_pDC->LineTo(x, y);
  }
  int GetROP2() const { return m_pDC->GetROP2(); }
  // The walk is to note where it reaches node iAt (-1: nowhere), to be taken over from there.
  void MarkAt(int iAt) { m_iMarkAt = iAt; }
  // True once, at the first column start i at or past the mark: the calls so far noted
  // (the walker then keeps its state in the record).
  bool Mark(int i) {
    if (!m_pRecord || m_iMarkAt < 0 || i < m_iMarkAt || m_pRecord->resume.iNode >= 0) return false;
    T_ChartInk::T_Resume& r = m_pRecord->resume;
    r.iNode = i, r.nOps = m_pRecord->ops.size(), r.nPts = m_pRecord->pts.size(), r.nRuns = m_pRecord->runs.size();
    return true;
  }
  void KeepState(std::shared_ptr<const void> pState) { m_pRecord->resume.pState = std::move(pState); }

 private:
  void Note(T_ChartInk::E_Op op, int a, int b, int c, int d, COLORREF clr) {
    if (m_pRecord) m_pRecord->ops.push_back({op, a, b, c, d, clr});
  }
  CDC* m_pDC;
  CToolBox& m_tools;
  T_ChartInk* m_pRecord;
  int m_iMarkAt = -1;
};

// The recorded calls made again.
void Replay(const T_ChartInk& ink, CDC* pDC, CToolBox& tools) {
  for (const T_ChartInk::T_Op& o : ink.ops) switch (o.op) {
      case T_ChartInk::EOFill: pDC->FillSolidRect(o.a, o.b, o.c, o.d, o.clr); break;
      case T_ChartInk::EOPen: tools.Pen(o.clr, o.a, o.b != 0); break;
      case T_ChartInk::EOPoly: pDC->Polyline(ink.pts.data() + o.a, o.b); break;
      case T_ChartInk::EOPolyPoly: pDC->PolyPolyline(ink.pts.data() + o.a, ink.runs.data() + o.b, o.c); break;
      case T_ChartInk::EOMove: pDC->MoveTo(POINT{o.a, o.b}); break;
      case T_ChartInk::EOLine: pDC->LineTo(o.a, o.b); break;
    }
}

// A drawing of the same but for the nodes from its resume point on: the key but for the
// series' count of changes and nodes the same (the count may differ where the axis places
// the nodes), and no node before that point changed since.
bool Resumable(const T_ChartInk& ink, const T_ChartInk::T_Key& key, const CNodeSequence& seq) {
  if (ink.resume.iNode < 0 || ink.resume.iNode > key.iCount) return false;
  T_ChartInk::T_Key a = ink.key, b = key;
  a.uChanges = b.uChanges = 0;
  a.iCount = b.iCount = 0;
  if (!(a == b) || (ink.key.iCount != key.iCount && !key.pAxis)) return false;
  return ink.resume.iNode <= seq.FirstChangedSince(ink.key.uChanges);
}

// The last drawing's calls up to its resume point made again, kept as the start of the new
// record; the node the walk goes on from.
int TakeOver(std::shared_ptr<T_ChartInk>& pLast, std::shared_ptr<T_ChartInk>& record, const T_ChartInk::T_Key& key,
             CDC* pDC, CToolBox& tools, std::shared_ptr<const void>& pState) {
  record = pLast.use_count() == 1 ? std::move(pLast) : std::make_shared<T_ChartInk>(*pLast);
  pLast.reset();
  T_ChartInk::T_Resume r = std::move(record->resume);
  record->resume = {};
  record->ops.resize(r.nOps);
  record->pts.resize(r.nPts);
  record->runs.resize(r.nRuns);
  record->key = key;
  Replay(*record, pDC, tools);
  pState = std::move(r.pState);
  return r.iNode;
}

template <class D>
void VLine(D* dc, int x, int y1, int y2, COLORREF c, int w = 1) {
  if (y1 > y2) std::swap(y1, y2);
  dc->FillSolidRect(x - (w - 1) / 2, y1, w, y2 - y1 + 1, c);
}

template <class D>
void HLine(D* dc, int x1, int x2, int y, COLORREF c) {
  if (x1 > x2) std::swap(x1, x2);
  dc->FillSolidRect(x1, y, x2 - x1 + 1, 1, c);
}

template <class D>
void Frame(D* dc, int l, int t, int r, int b, COLORREF c) {  // inclusive edges
  HLine(dc, l, r, t, c);
  HLine(dc, l, r, b, c);
  VLine(dc, l, t, b, c);
  VLine(dc, r, t, b, c);
}

enum E_CandleForm { ECFByDirection, ECFFilled, ECFHollow, ECFAmerican };

// A candle of open, high, low and close rows at column x, w wide.
template <class D>
void Candle(D* dc, int x, int w, int yo, int yh, int yl, int yc, COLORREF c, E_CandleForm form, bool bRise,
            bool bShadows = true) {
  const int top = std::min(yo, yc), bottom = std::max(yo, yc);
  if (form == ECFAmerican) {
    if (bShadows) VLine(dc, x, yh, yl, c);
    const int half = std::max(1, w / 2);
    HLine(dc, x - half, x, yo, c);
    HLine(dc, x, x + half, yc, c);
    return;
  }
  const bool hollow = form == ECFHollow || (form == ECFByDirection && bRise);
  if (w < 3) {
    if (bShadows)
      VLine(dc, x, std::min(yh, top), std::max(yl, bottom), c);
    else
      VLine(dc, x, top, bottom, c);
    return;
  }
  const int left = x - w / 2, right = left + w - 1;
  if (bShadows) {
    if (hollow) {
      if (yh < top) VLine(dc, x, yh, top, c);
      if (yl > bottom) VLine(dc, x, bottom, yl, c);
    } else {
      VLine(dc, x, std::min(yh, top), std::max(yl, bottom), c);
    }
  }
  if (top == bottom) {
    HLine(dc, left, right, top, c);
  } else if (hollow) {
    Frame(dc, left, top, right, bottom, c);
  } else {
    dc->FillSolidRect(left, top, w, bottom - top + 1, c);
  }
}

// Runs of consecutive drawable points, drawn as polylines. Points that fall
// on one column keep their first, lowest, highest and last rows only: the same
// span in each column, as many points as the chart is wide. The two extremes
// go in the order that retraces the fewest rows (the column lights the same
// pixels either way). With a solid pen of one pixel in the pen's colour
// (clrFill) a column of more than one row is filled over its whole span
// instead (every row its points cover: a polyline leaves out a pixel where it
// turns back). Its joins to the columns beside it are fills too: the rows the
// polyline's join would light on the column it leaves (the column left of it
// is then filled as well; where the line turns a pixel may differ from the
// rasteriser's). Other joins are the polyline's. The columns cost a fill
// each, not the rasteriser's work for every pixel.
class CPolyline {
 public:
  explicit CPolyline(CInk* pDC, COLORREF clrFill = CLR_INVALID)
      : m_pDC(pDC), m_clrFill(clrFill), m_bFill(clrFill != CLR_INVALID && pDC->GetROP2() == R2_COPYPEN) {}
  ~CPolyline() { Flush(); }
  void Add(int x, int y) {
    if (m_bColumn && x == m_Col.x) {
      m_Col.lo = std::min(m_Col.lo, y), m_Col.hi = std::max(m_Col.hi, y), m_Col.last = y;
      return;
    }
    EndColumn();
    m_bColumn = true;
    m_Col = T_Column{x, y, y, y, y, false};
  }
  void Break() { Flush(); }

 private:
  // A column's first and last rows and its span (lo the top row).
  struct T_Column {
    int x, first, last, lo, hi;
    bool joinedLeft;  // filled towards the column before
  };
  // What the line holds between two columns, for a walk taken over there.
  struct T_State {
    std::vector<POINT> pts;
    std::vector<DWORD> runs;
    size_t iRun;
    bool bColumn, bPending;
    T_Column col, pending;
  };

 public:
  std::shared_ptr<const void> Keep() const {
    return std::make_shared<const T_State>(T_State{m_aPts, m_aRuns, m_iRun, m_bColumn, m_bPending, m_Col, m_Pending});
  }
  void Restore(const void* p) {
    const T_State& t = *static_cast<const T_State*>(p);
    m_aPts = t.pts, m_aRuns = t.runs, m_iRun = t.iRun;
    m_bColumn = t.bColumn, m_bPending = t.bPending, m_Col = t.col, m_Pending = t.pending;
  }

 private:
  void Point(int x, int y) {
    if (m_aPts.size() == m_iRun || m_aPts.back().x != x || m_aPts.back().y != y) m_aPts.push_back(POINT{x, y});
  }
  // The points since the last run's end are a run; a single point is let go
  // (its column is filled).
  void EndRun() {
    if (m_aPts.size() - m_iRun >= 2) {
      m_aRuns.push_back(DWORD(m_aPts.size() - m_iRun));
      m_iRun = m_aPts.size();
    } else {
      m_aPts.resize(m_iRun);
    }
  }
  void EndColumn() {
    if (!m_bColumn) return;
    m_bColumn = false;
    const T_Column& c = m_Col;
    if (!m_bFill) {
      const bool lowFirst =
          std::abs(c.first - c.lo) + std::abs(c.hi - c.last) <= std::abs(c.first - c.hi) + std::abs(c.lo - c.last);
      const int a = lowFirst ? c.lo : c.hi, b = lowFirst ? c.hi : c.lo;
      for (int y : {c.first, a, b, c.last}) Point(c.x, y);
      return;
    }
    if (m_bPending) Settle(&m_Col);
    m_Pending = m_Col;
    m_bPending = true;
  }
  // Draws the pending column, joined to the next one (none: the run ends).
  void Settle(T_Column* pNext) {
    m_bPending = false;
    T_Column& c = m_Pending;
    // beside a column of more than a row the join is a fill
    const bool joinRight = pNext && pNext->x == c.x + 1 && (c.lo < c.hi || pNext->lo < pNext->hi);
    if (joinRight) {
      // a join one column wide lights its rows on the column it leaves, but
      // for the last (the next column's first row)
      const int to = pNext->first;
      if (to != c.last) {
        const int before = to > c.last ? to - 1 : to + 1;
        c.lo = std::min(c.lo, before), c.hi = std::max(c.hi, before);
      }
      pNext->joinedLeft = true;
    }
    const bool filled = joinRight || c.lo < c.hi;
    if (!c.joinedLeft) Point(c.x, c.first);
    if (filled) {
      EndRun();
      m_pDC->FillSolidRect(c.x, c.lo, 1, c.hi - c.lo + 1, m_clrFill);
    }
    if (!joinRight && (filled || c.joinedLeft)) Point(c.x, c.last);
  }
  void Flush() {
    EndColumn();
    if (m_bPending) Settle(nullptr);
    if (!m_aPts.empty()) {
      const POINT end = m_aPts.back();
      EndRun();
      if (m_aRuns.size() == 1)
        m_pDC->Polyline(m_aPts.data(), int(m_aRuns[0]));
      else if (!m_aRuns.empty())
        m_pDC->PolyPolyline(m_aPts.data(), m_aRuns.data(), int(m_aRuns.size()));
      // the last pixel, which a polyline leaves out
      m_pDC->MoveTo(end);
      m_pDC->LineTo(end.x + 1, end.y);
    }
    m_aPts.clear();
    m_aRuns.clear();
    m_iRun = 0;
  }
  CInk* m_pDC;
  COLORREF m_clrFill;
  bool m_bFill;  // dense columns and their joins are filled
  std::vector<POINT> m_aPts;
  std::vector<DWORD> m_aRuns;  // the points of each run
  size_t m_iRun = 0;           // where the run being gathered starts
  bool m_bColumn = false;      // a column is being gathered
  T_Column m_Col{};
  bool m_bPending = false;  // a column waits for the next (their join)
  T_Column m_Pending{};
};

// Feeds a polyline nodes [0, n), column by column. Of the points a column
// holds the polyline keeps the first, the highest, the lowest and the last;
// on an ordered axis these are the rows of the first, the highest, the lowest
// and the last value, so only those four are mapped (the same rows as
// mapping every point, at the cost of the chart's width). value(i, v) gives
// node i's value (false: none, or not finite); a node without one breaks the
// line (bBreak) or is passed over. With pState the walk takes over at node
// iFrom with the line as it was kept there; with pInk it keeps the line's state
// where the ink's mark falls.
template <class Value>
void LinePoints(CPolyline& line, const CCurveGeometry& g, int n, const Value& value, bool bBreak,
                CInk* pInk = nullptr, int iFrom = 0, const void* pState = nullptr) {
  if (pState) line.Restore(pState);
  const bool ordered = g.Ordered();
  auto one = [&](int i) {
    float v = 0.f;
    int y = 0;
    if (value(i, v) && g.Y(v, y))
      line.Add(g.X(i), y);
    else if (bBreak)
      line.Break();
  };
  for (int i = iFrom; i < n;) {
    if (pInk && pInk->Mark(i)) pInk->KeepState(line.Keep());
    float first = 0.f;
    if (!ordered || !value(i, first)) {
      one(i++);
      continue;
    }
    const int x = g.X(i);
    float last = first, lo = first, hi = first;
    const int end = g.ColumnEnd(i);
    int j = i + 1;
    for (; j < end; ++j) {
      float v = 0.f;
      if (!value(j, v)) {
        if (bBreak) break;
        continue;
      }
      last = v, lo = std::min(lo, v), hi = std::max(hi, v);
    }
    int yFirst = 0, yHigh = 0, yLow = 0, yLast = 0;
    if (g.Y(hi, yHigh) && g.Y(lo, yLow) && g.Y(first, yFirst) && g.Y(last, yLast)) {
      for (int y : {yFirst, yHigh, yLow, yLast}) line.Add(x, y);
    } else {
      for (int k = i; k < j; ++k) one(k);  // some value has no row: point by point
    }
    i = j;
  }
}

// Sticks of one pixel from the base row y0, one a node. Where several share
// a column only the rows no later stick covers are drawn, from the last
// stick back: the picture of drawing them all in turn, at the cost of the
// chart's width (on an ordered axis a value inside those the later sticks
// reach is not even mapped). stick(i, v, c) gives node i's value and colour
// (false: none).
template <class D, class Stick>
void ColumnSticks(D* dc, const CCurveGeometry& g, int n, int y0, const Stick& stick, int iFrom = 0) {
  const bool ordered = g.Ordered();
  // on a linear axis, the values whose row is surely one (within a thousand spans of the axis);
  // none on another axis
  const float span = g.AxisMax() - g.AxisMin();
  const bool near = g.Linear() && span >= 0.f;
  const float nearLo = near ? g.AxisMin() - 1000.f * span : 1.f, nearHi = near ? g.AxisMax() + 1000.f * span : 0.f;
  for (int i = iFrom; i < n;) {
    if constexpr (std::is_same_v<D, CInk>) dc->Mark(i);
    const int x = g.X(i);
    const int j = g.ColumnEnd(i);
    int top = 0, bottom = -1;  // the rows drawn in the column, none yet
    float lo = 0.f, hi = 0.f;  // the values they come from
    // the pieces added above and below, held while the next piece on that side
    // has their colour (it joins them): one fill a colour, not one a stick
    struct Piece {
      int a = 0, b = -1;
      COLORREF c = 0;
    } up, down;
    auto add = [&](Piece& p, int a, int b, COLORREF c) {
      if (p.a <= p.b && p.c == c) {
        p.a = std::min(p.a, a), p.b = std::max(p.b, b);
        return;
      }
      if (p.a <= p.b) VLine(dc, x, p.a, p.b, p.c);
      p = Piece{a, b, c};
    };
    // On an ordered axis the sticks reaching past the drawn rows on one side in
    // one colour, one after the other, draw what the farthest of them draws
    // (their pieces join): it alone is mapped, when a stick of another colour
    // comes on that side or the column ends. A value far outside the axis is
    // mapped at once (its row may be none).
    struct Farthest {
      bool on = false;
      float v = 0.f;
      COLORREF c = 0;
    } higher, lower;
    auto extend = [&](int y, COLORREF c) {
      const int a = std::min(y0, y), b = std::max(y0, y);
      if (a < top) add(up, a, top - 1, c);
      if (b > bottom) add(down, bottom + 1, b, c);
      top = std::min(top, a), bottom = std::max(bottom, b);
    };
    auto settle = [&](Farthest& f) {
      int y = 0;
      if (f.on && g.Y(f.v, y)) extend(y, f.c);
      f.on = false;
    };
    for (int k = j - 1; k >= i; --k) {
      float v = 0.f;
      COLORREF c = 0;
      if (!stick(k, v, c) || (ordered && top <= bottom && v >= lo && v <= hi)) continue;
      if (ordered && top <= bottom && v >= nearLo && v <= nearHi) {
        Farthest& f = v > hi ? higher : lower;
        if (f.on && f.c != c) settle(f);
        f = Farthest{true, v, c};
        lo = std::min(lo, v), hi = std::max(hi, v);
        continue;
      }
      settle(higher);
      settle(lower);
      int y = 0;
      if (!g.Y(v, y)) continue;
      if (top > bottom) {
        up = Piece{std::min(y0, y), std::max(y0, y), c};
        top = up.a, bottom = up.b, lo = hi = v;
        continue;
      }
      extend(y, c);
      lo = std::min(lo, v), hi = std::max(hi, v);
    }
    settle(higher);
    settle(lower);
    if (up.a <= up.b) VLine(dc, x, up.a, up.b, up.c);
    if (down.a <= down.b) VLine(dc, x, down.a, down.b, down.c);
    i = j;
  }
}

void Triangle(CDC* dc, CToolBox& tools, int x, int yTip, int iSize, bool bUp, COLORREF c) {
  const int base = bUp ? yTip + iSize : yTip - iSize;
  POINT pts[3] = {{x, yTip}, {x - iSize, base}, {x + iSize, base}};
  tools.Pen(c);
  tools.Brush(c);
  dc->Polygon(pts, 3);
}

}  // namespace

// ---- CChartDrawer ----

int CChartDrawer::KLineStyleToDrawStyle(int iKLineStyle) {
  static const int kStyles[] = {EKDSNormal, EKDSFillRect, EKDSPillar, EKDSAmerican, EKDSClose};
  return iKLineStyle >= 0 && iKLineStyle < 5 ? kStyles[iKLineStyle] : EKDSNormal;
}

CChartDrawer::CChartDrawer(IIoViewBase* pIoView, int iDrawStyle) : m_pIoView(pIoView), m_iDrawStyle(iDrawStyle) {}

COLORREF CChartDrawer::ViewColor(int iIndex) const {
  return m_pIoView ? m_pIoView->GetIoViewColor(iIndex) : ChartDefaultColor(iIndex);
}

COLORREF CChartDrawer::BarColor(const CNodeData& Node, int iIndex, bool bKLine) const {
  if (m_bColorFlag && iIndex >= 0 && iIndex < m_aColors.GetSize()) return m_aColors[iIndex];
  int dir = 0;
  if (Node.m_iClrMode != 0) {
    if (!IsColorCode(Node.m_clrNode)) return Node.m_clrNode & 0x00FFFFFFu;
    dir = Node.m_clrNode == CHART_CLR_RISE ? 1 : Node.m_clrNode == CHART_CLR_FALL ? -1 : 0;
  } else {
    dir = Node.m_fClose > Node.m_fOpen ? 1 : Node.m_fClose < Node.m_fOpen ? -1 : 0;
  }
  if (bKLine) return ViewColor(dir > 0 ? ECCKLineRise : dir < 0 ? ECCKLineFall : ECCKLineKeep);
  return ViewColor(dir > 0 ? ECCRise : dir < 0 ? ECCFall : ECCKeep);
}

COLORREF CChartDrawer::GetTitleColor(CChartCurve& Curve) {
  if (m_iLineColor >= 0 &&
      (m_iDrawStyle == EKDSTrendPrice || m_iDrawStyle == EKDSAvgPrice || m_iDrawStyle == EKDSClose))
    return ViewColor(m_iLineColor);
  switch (m_iDrawStyle) {
    case EKDSTrendPrice: return ViewColor(ECCGuideLine1);
    case EKDSAvgPrice: return ViewColor(ECCAveragePrice);
    default: return ViewColor(ECCText);
  }
}

void CChartDrawer::DrawNodes(CDC* pDC, CChartCurve& Curve) {
  CNodeSequence* seq = Curve.GetNodes();
  if (!pDC || !seq) return;
  const CArray<CNodeData>& nodes = std::as_const(*seq).GetNodes();
  const int n = int(nodes.GetSize());
  CCurveGeometry g;
  if (!g.Set(Curve, n)) return;
  CToolBox tools(pDC);
  const bool avg = m_iDrawStyle == EKDSAvgPrice;
  const bool isLine = m_iDrawStyle == EKDSTrendPrice || avg || m_iDrawStyle == EKDSClose;
  const COLORREF clr = !isLine                      ? CLR_INVALID
                       : m_iLineColor >= 0        ? ViewColor(m_iLineColor)
                       : avg                      ? ViewColor(ECCAveragePrice)
                       : m_iDrawStyle == EKDSClose ? ViewColor(ECCKLineKeep)
                                                   : ViewColor(ECCGuideLine1);
  // lines and candles: the last drawing's calls made again when they come from the same,
  // those before the newest nodes' column when only those nodes changed
  std::shared_ptr<T_ChartInk> record;
  int from = 0;
  bool resumed = false;
  std::shared_ptr<const void> state;
  if (m_iDrawStyle != EKDSTick && !m_bColorFlag) {
    T_ChartInk::T_Key key;
    g.Key(key);
    const CChartRegion& region = Curve.GetChartRegion();
    key.pNodes = seq, key.uChanges = seq->GetChanges();
    key.pRegion = &region, key.iAxis = region.GetAxisNodes().GetSize(), key.uAxisChanges = region.GetAxisXChanges();
    key.iStyle = m_iDrawStyle, key.iRop = pDC->GetROP2();
    if (isLine)
      key.aColors[0] = clr;
    else
      key.aColors[0] = ViewColor(ECCKLineRise), key.aColors[1] = ViewColor(ECCKLineFall), key.aColors[2] = ViewColor(ECCKLineKeep);
    if (m_pInk && m_pInk->key == key) return Replay(*m_pInk, pDC, tools);
    resumed = m_pInk && Resumable(*m_pInk, key, *seq);
    if (resumed)
      from = TakeOver(m_pInk, record, key, pDC, tools, state);
    else
      record = std::make_shared<T_ChartInk>(), record->key = key;
  }
  m_pInk.reset();
  {
  CInk ink(pDC, tools, record.get());
  ink.MarkAt(g.ColumnStart(n - 1));
  switch (m_iDrawStyle) {
    case EKDSTrendPrice:
    case EKDSAvgPrice:
    case EKDSClose: {
      if (!resumed) ink.Pen(clr);
      CPolyline line(&ink, clr);
      const CNodeData* all = nodes.GetData();
      LinePoints(
          line, g, n,
          [&](int i, float& v) {
            v = avg ? all[i].m_fAvg : all[i].m_fClose;
            return all[i].IsValid() && std::isfinite(v);
          },
          true, &ink, from, state.get());
      break;
    }
    case EKDSTick:
      for (int i = 0; i < n; ++i) {
        const CNodeData& nd = nodes[i];
        int y = 0;
        if (!nd.IsValid() || !g.Y(nd.m_fClose, y)) continue;
        pDC->FillSolidRect(g.X(i) - 1, y - 1, 3, 3, BarColor(nd, i, false));
      }
      break;
    default: {
      const E_CandleForm form = m_iDrawStyle == EKDSFillRect   ? ECFFilled
                                : m_iDrawStyle == EKDSPillar   ? ECFHollow
                                : m_iDrawStyle == EKDSAmerican ? ECFAmerican
                                                               : ECFByDirection;
      for (int i = from; i < n; ++i) {
        ink.Mark(i);
        const CNodeData& nd = nodes[i];
        if (!nd.IsValid()) continue;
        // candles narrower than a pixel that fall on one column are drawn as
        // one: the first open, the last close, the highest high, the lowest
        // low (the repaint costs the chart's width, not the candles shown)
        CNodeData one = nd;
        int last = i;
        const int x = g.X(i);
        if (g.Width(i) < 3) {
          const CNodeData* all = nodes.GetData();
          float high = nd.m_fHigh, low = nd.m_fLow;
          const int j = g.ColumnEnd(i);
          for (int k = i + 1; k < j; ++k) {
            if (!all[k].IsValid()) continue;
            high = std::max(high, all[k].m_fHigh), low = std::min(low, all[k].m_fLow);
            last = k;
          }
          if (last != i) {
            one = all[last];
            one.m_fOpen = nd.m_fOpen, one.m_fHigh = high, one.m_fLow = low;
          }
          last = j - 1;
        }
        int yo, yh, yl, yc;
        const bool drawable =
            g.Y(one.m_fOpen, yo) && g.Y(one.m_fHigh, yh) && g.Y(one.m_fLow, yl) && g.Y(one.m_fClose, yc);
        if (drawable)
          Candle(&ink, x, g.Width(i), yo, yh, yl, yc, BarColor(one, last, true), form, one.m_fClose > one.m_fOpen);
        i = last;
      }
      break;
    }
  }
  }
  m_pInk = std::move(record);
}

// ---- CIndexDrawer ----

CIndexDrawer::CIndexDrawer(IIoViewBase* pIoView, int iDrawStyle, int iDrawStyleEx, long lParam1, long lParam2,
                           int iBarStyle)
    : CChartDrawer(pIoView, iDrawStyle),
      m_iDrawStyleEx(iDrawStyleEx),
      m_lParam1(lParam1),
      m_lParam2(lParam2),
      m_iBarStyle(iBarStyle) {}

int CIndexDrawer::GetLineThick() const { return std::max(1, m_iDrawStyleEx & EIDSEThickMask); }

bool CIndexDrawer::IsDotLine() const { return (m_iDrawStyleEx & EIDSEDotLine) || GetDrawStyle() == EIDSDotLine; }

COLORREF CIndexDrawer::LineColor(CChartCurve& Curve) {
  if (m_lParam2 != 0 && (uint32_t(m_lParam2) & 0xFF000000u) == 0) return COLORREF(m_lParam2);
  // the place of the curve among the region's indicator curves
  const CChartRegion& region = Curve.GetChartRegion();
  int place = 0;
  for (int i = 0; i < region.GetCurveNum(); ++i) {
    CChartCurve* c = region.GetCurve(i);
    if (c == &Curve) break;
    if (c && dynamic_cast<CIndexDrawer*>(c->GetDrawer())) ++place;
  }
  return ViewColor(ECCGuideLine1 + place % ECCGuideLineCount);
}

COLORREF CIndexDrawer::GetTitleColor(CChartCurve& Curve) { return LineColor(Curve); }

bool CIndexDrawer::FindTexts(CChartCurve& Curve, CStringArray& aTexts) {
  if (m_aTexts.GetSize() > 0) {
    aTexts.Copy(m_aTexts);
    return true;
  }
  CChartRegionViewParam* vp = Curve.GetChartRegion().GetChartViewParam();
  IChartRegionData* data = vp ? vp->GetChartBrige().pChartRegionData : nullptr;
  T_IndexParam* param = data ? data->FindIndexParamOfCurve(&Curve) : nullptr;
  if (!param) return false;
  for (INT_PTR i = 0; i < param->aIndexLines.GetSize(); ++i) {
    const CIndexNodeList* line = param->aIndexLines[i];
    if (line && line->m_pCurve == &Curve) {
      aTexts.Copy(line->m_aStrExtraData);
      return true;
    }
  }
  return false;
}

namespace {

// One indicator curve's drawing: the DC and its tools, the curve's geometry
// and nodes, its colour and line width, and the row its sticks grow from.
struct T_IndexPaint {
  CDC* dc;
  CToolBox& tools;
  CInk& ink;  // the DC for lines and sticks, recorded
  const CIndexDrawer& drawer;
  const CCurveGeometry& g;
  const CNodeData* all;
  int n;
  COLORREF clr;
  int thick;
  int y0;
  // the merch node's shown bars, for the direction of volume sticks and the
  // place of buy and sell marks
  const T_MerchNodeUserData* user;
  // a walk taken over at node from, with the state kept there
  int from = 0;
  bool resumed = false;
  const void* state = nullptr;

  // Node i's value (false: none, or not drawable) and its row.
  bool Close(int i, float& v) const {
    v = all[i].m_fClose;
    return all[i].IsValid() && Drawable(v);
  }
  bool Row(int i, int& y) const {
    float v = 0.f;
    return Close(i, v) && g.Y(v, y);
  }
  const CKLine* Bar(int i) const {
    return user && i < user->m_aKLinesShow.GetSize() ? &user->m_aKLinesShow[i] : nullptr;
  }
};

void IndexLine(const T_IndexPaint& p, bool bBreak, bool bDotted) {
  if (!p.resumed) p.ink.Pen(p.clr, p.thick, bDotted);
  CPolyline line(&p.ink, p.thick == 1 && !bDotted ? p.clr : CLR_INVALID);
  auto close = [&p](int i, float& v) { return p.Close(i, v); };
  LinePoints(line, p.g, p.n, close, bBreak, &p.ink, p.from, p.state);
}

void IndexSticks(const T_IndexPaint& p, int style) {
  if (style == EIDSColorStick || p.thick == 1) {
    const COLORREF rise = p.drawer.ViewColor(ECCRise), fall = p.drawer.ViewColor(ECCFall);
    ColumnSticks(
        &p.ink, p.g, p.n, p.y0,
        [&](int i, float& v, COLORREF& c) {
          c = style != EIDSColorStick ? p.clr : p.all[i].m_fClose >= 0.f ? rise : fall;
          return p.Close(i, v);
        },
        p.from);
    return;
  }
  for (int i = 0; i < p.n; ++i) {
    int y = 0;
    if (p.Row(i, y)) VLine(&p.ink, p.g.X(i), p.y0, y, p.clr, p.thick);
  }
}

void VolumeSticks(const T_IndexPaint& p) {
  auto direction = [&](int i) {
    const CNodeData& nd = p.all[i];
    if (const CKLine* k = p.Bar(i))
      return k->m_fPriceClose > k->m_fPriceOpen ? 1 : k->m_fPriceClose < k->m_fPriceOpen ? -1 : 0;
    if (nd.m_iClrMode != 0 && IsColorCode(nd.m_clrNode))
      return nd.m_clrNode == CHART_CLR_RISE ? 1 : nd.m_clrNode == CHART_CLR_FALL ? -1 : 0;
    return 0;
  };
  const COLORREF colours[3] = {p.drawer.ViewColor(ECCKLineFall), p.drawer.ViewColor(ECCKLineKeep),
                               p.drawer.ViewColor(ECCKLineRise)};
  // sticks narrower than three pixels are one pixel wide, candles of one row else
  bool narrow = true;
  for (int i = 0; i < p.n && narrow; ++i) narrow = p.g.Width(i) < 3;
  if (narrow) {
    ColumnSticks(p.dc, p.g, p.n, p.y0, [&](int i, float& v, COLORREF& c) {
      if (!p.Close(i, v)) return false;
      c = colours[direction(i) + 1];
      return true;
    });
    return;
  }
  for (int i = 0; i < p.n; ++i) {
    int y = 0;
    if (!p.Row(i, y)) continue;
    const int dir = direction(i);
    Candle(p.dc, p.g.X(i), p.g.Width(i), p.y0, y, p.y0, y, colours[dir + 1], ECFByDirection, dir >= 0, false);
  }
}

void PointDots(const T_IndexPaint& p) {
  for (int i = 0; i < p.n; ++i) {
    int y = 0;
    if (p.Row(i, y)) p.dc->FillSolidRect(p.g.X(i) - p.thick / 2, y - p.thick / 2, std::max(2, p.thick), 2, p.clr);
  }
}

void CrossOrCircleDots(const T_IndexPaint& p, bool bCircle) {
  p.tools.Pen(p.clr, 1);
  p.tools.NoBrush();
  for (int i = 0; i < p.n; ++i) {
    int y = 0;
    if (!p.Row(i, y)) continue;
    const int x = p.g.X(i);
    if (bCircle) {
      p.dc->Ellipse(x - 2, y - 2, x + 3, y + 3);
    } else {
      p.dc->MoveTo(x - 2, y - 2);
      p.dc->LineTo(x + 3, y + 3);
      p.dc->MoveTo(x + 2, y - 2);
      p.dc->LineTo(x - 3, y + 3);
    }
  }
}

void TradeMarks(const T_IndexPaint& p, CChartCurve& Curve, bool bBuy) {
  // marks sit at the bars, on the region's price axis
  CCurveGeometry priceAxis;
  CChartCurve* dep = Curve.GetChartRegion().GetDependentCurve();
  const bool onPrices = dep && dep != &Curve && priceAxis.Set(*dep, p.n);
  for (int i = 0; i < p.n; ++i) {
    const CNodeData& nd = p.all[i];
    if (!nd.IsValid() || !Drawable(nd.m_fClose) || nd.m_fClose == 0.f) continue;
    int y = 0;
    const CKLine* k = p.Bar(i);
    const float at = k ? (bBuy ? k->m_fPriceLow : k->m_fPriceHigh) : nd.m_fClose;
    if (!(onPrices && k ? priceAxis.Y(at, y) : p.g.Y(at, y))) continue;
    const int size = std::clamp(p.g.Width(i) / 2 + 1, 3, 6);
    if (bBuy)
      Triangle(p.dc, p.tools, p.g.X(i), y + 3, size, true, p.drawer.ViewColor(ECCKLineRise));
    else
      Triangle(p.dc, p.tools, p.g.X(i), y - 3, size, false, p.drawer.ViewColor(ECCKLineFall));
  }
}

// STICKLINE between open and close on the curve's axis; RSTICKLINE on a
// scale of 0-100 of the rectangle's height, from its bottom.
void StickLines(const T_IndexPaint& p, bool bRelative) {
  const long param = p.drawer.GetParam1();
  const int widthParam = param < 0 ? 0 : int(param & 0xFFFF);
  const bool hollow = param > 0 && (param & 0x10000) != 0;
  const CRect& rc = p.g.Rect();
  auto row = [&](float v, int& y) {
    if (!bRelative) return p.g.Y(v, y);
    y = int(rc.bottom) - 1 - int(std::lround(double(v) * (rc.Height() - 1) / 100.0));
    return true;
  };
  for (int i = 0; i < p.n; ++i) {
    const CNodeData& nd = p.all[i];
    int y1 = 0, y2 = 0;
    if (!nd.IsValid() || !Drawable(nd.m_fOpen) || !Drawable(nd.m_fClose) || !row(nd.m_fOpen, y1) ||
        !row(nd.m_fClose, y2))
      continue;
    COLORREF c = p.clr;
    if (nd.m_clrNode != 0 && (nd.m_clrNode & 0xFF000000u) == 0)
      c = nd.m_clrNode;
    else if (nd.m_iClrMode != 0)
      c = p.drawer.BarColor(nd, i, true);
    int w = widthParam > 0 ? std::min(widthParam, p.g.Width(i)) : p.g.Width(i);
    if (w > 2 && w % 2 == 0) --w;
    Candle(p.dc, p.g.X(i), std::max(1, w), y1, y1, y2, y2, c, hollow ? ECFHollow : ECFFilled, false, false);
  }
}

// DRAWKLINE in the drawer's bar style; DRAWKLINE2 as plain candles of open
// and close only.
void IndexCandles(const T_IndexPaint& p, bool bOpenCloseOnly) {
  const int barStyle = bOpenCloseOnly ? EIKDSNormal : p.drawer.GetBarStyle();
  if (barStyle == EIKDSClose) {
    IndexLine(p, true, false);
    return;
  }
  const E_CandleForm form = barStyle == EIKDSFill       ? ECFFilled
                            : barStyle == EIKDSEmpty    ? ECFHollow
                            : barStyle == EIKDSAmerican ? ECFAmerican
                                                        : ECFByDirection;
  for (int i = 0; i < p.n; ++i) {
    const CNodeData& nd = p.all[i];
    int yo, yh, yl, yc;
    if (!nd.IsValid() || !Drawable(nd.m_fOpen) || !Drawable(nd.m_fClose) || !p.g.Y(nd.m_fOpen, yo) ||
        !p.g.Y(nd.m_fClose, yc))
      continue;
    if (bOpenCloseOnly || !p.g.Y(nd.m_fHigh, yh) || !p.g.Y(nd.m_fLow, yl)) {
      yh = std::min(yo, yc);
      yl = std::max(yo, yc);
    }
    Candle(p.dc, p.g.X(i), p.g.Width(i), yo, yh, yl, yc, p.drawer.BarColor(nd, i, true), form, nd.m_fClose > nd.m_fOpen,
           !bOpenCloseOnly);
  }
}

// DRAWTEXT (one text for every bar unless there is one per bar), DRAWTEXTEX
// (one per bar) and DRAWNUMBER (the value itself).
void IndexTexts(const T_IndexPaint& p, int style, const CStringArray& texts) {
  CDC* pDC = p.dc;
  CFont* font = p.drawer.GetIoView() ? p.drawer.GetIoView()->GetIoViewFontObject(1) : nullptr;
  CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(p.clr);
  const bool perBar = style == EIDSDrawTextEx || texts.GetSize() >= p.n;
  for (int i = 0; i < p.n; ++i) {
    int y = 0;
    if (!p.Row(i, y)) continue;
    CString text;
    if (style == EIDSDrawNumber)
      text.Format(u"%.2f", double(p.all[i].m_fClose));
    else if (perBar)
      text = i < texts.GetSize() ? texts[i] : CString();
    else
      text = texts.GetSize() > 0 ? texts[0] : CString();
    if (text.IsEmpty()) continue;
    // kept inside the curve rectangle: a text at the first or last bar
    // would be cut by the clip otherwise
    const CSize size = pDC->GetTextExtent(text);
    const CRect& r = p.g.Rect();
    const int tx = std::max(int(r.left), std::min(int(p.g.X(i) - size.cx / 2), int(r.right - size.cx)));
    const int ty = std::max(int(r.top), std::min(int(y - size.cy), int(r.bottom - size.cy)));
    pDC->TextOut(tx, ty, text);
  }
  if (oldFont) pDC->SelectObject(oldFont);
}

// A face of DRAWICON at x, y: 3 a smiling yellow one, 4 a sad blue one.
void FaceIcon(const T_IndexPaint& p, int x, int y, bool bSmile) {
  CDC* pDC = p.dc;
  const COLORREF c = bSmile ? RGB(255, 220, 0) : RGB(120, 160, 255);
  p.tools.Pen(c);
  p.tools.Brush(c);
  pDC->Ellipse(x - 5, y - 5, x + 6, y + 6);
  pDC->FillSolidRect(x - 2, y - 2, 1, 2, RGB(0, 0, 0));
  pDC->FillSolidRect(x + 2, y - 2, 1, 2, RGB(0, 0, 0));
  HLine(pDC, x - 2, x + 2, bSmile ? y + 3 : y + 2, RGB(0, 0, 0));
  if (bSmile) {
    pDC->SetPixelV(x - 3, y + 2, RGB(0, 0, 0));
    pDC->SetPixelV(x + 3, y + 2, RGB(0, 0, 0));
  } else {
    pDC->SetPixelV(x - 3, y + 3, RGB(0, 0, 0));
    pDC->SetPixelV(x + 3, y + 3, RGB(0, 0, 0));
  }
}

// DRAWICON: the icon lParam1 names at every bar with a value.
void Icons(const T_IndexPaint& p) {
  const long icon = p.drawer.GetParam1();
  for (int i = 0; i < p.n; ++i) {
    int y = 0;
    if (!p.Row(i, y)) continue;
    const int x = p.g.X(i);
    switch (icon) {
      case 1:  // up arrow
        Triangle(p.dc, p.tools, x, y, 4, true, p.drawer.ViewColor(ECCKLineRise));
        VLine(p.dc, x, y + 4, y + 9, p.drawer.ViewColor(ECCKLineRise), 2);
        break;
      case 2:  // down arrow
        Triangle(p.dc, p.tools, x, y, 4, false, p.drawer.ViewColor(ECCKLineFall));
        VLine(p.dc, x, y - 9, y - 4, p.drawer.ViewColor(ECCKLineFall), 2);
        break;
      case 3:
      case 4: FaceIcon(p, x, y, icon == 3); break;
      case 5:
      case 6: {  // flags
        const COLORREF c = p.drawer.ViewColor(icon == 5 ? ECCKLineRise : ECCKLineFall);
        VLine(p.dc, x, y - 10, y, c);
        p.dc->FillSolidRect(x + 1, y - 10, 6, 5, c);
        break;
      }
      default: p.dc->FillSolidRect(x - 2, y - 2, 5, 5, p.clr); break;
    }
  }
}

}  // namespace

void CIndexDrawer::DrawNodes(CDC* pDC, CChartCurve& Curve) {
  CNodeSequence* seq = Curve.GetNodes();
  const int style = GetDrawStyle();
  if (!pDC || !seq || style == EIDSNoDraw) return;
  const CArray<CNodeData>& nodes = std::as_const(*seq).GetNodes();
  const int n = int(nodes.GetSize());
  CCurveGeometry g;
  if (!g.Set(Curve, n)) return;
  const CRect& rc = g.Rect();
  CToolBox tools(pDC);
  // the row of zero, kept near the rectangle
  int y0 = rc.bottom - 1;
  if (g.Y(0.f, y0)) y0 = std::clamp(y0, int(rc.top) - 1, int(rc.bottom));
  // sticks of a curve with a base of its own grow from it
  float base = 0.f;
  if (Curve.GetPriceBaseY(base) && g.Y(base, y0)) y0 = std::clamp(y0, int(rc.top) - 1, int(rc.bottom));
  const COLORREF clr = LineColor(Curve);
  // lines and sticks: the last drawing's calls made again when they come from the same;
  // a line or sticks from one colour, those before the newest nodes' column when only
  // those nodes changed
  std::shared_ptr<T_ChartInk> record;
  const bool linePen = GetLineThick() == 1 || style == EIDSColorStick;
  const bool walksOnce = style == EIDSLine || style == EIDSNoTitle || style == EIDSDotLine || style == EIDSDrawLine ||
                         style == EIDSPolyLine || ((style == EIDSColorStick || style == EIDSStick) && linePen);
  int from = 0;
  bool resumed = false;
  std::shared_ptr<const void> state;
  switch (style) {
    case EIDSVolStick:
    case EIDSPointDot:
    case EIDSCrossDot:
    case EIDSCircleDot:
    case EIDSBuyCase:
    case EIDSSellCase:
    case EIDSStickLine:
    case EIDSRStickLine:
    case EIDSDrawKLine:
    case EIDSDrawKLine2:
    case EIDSDrawText:
    case EIDSDrawTextEx:
    case EIDSDrawNumber:
    case EIDSDrawIcon: break;
    default: {
      T_ChartInk::T_Key key;
      g.Key(key);
      const CChartRegion& region = Curve.GetChartRegion();
      key.pNodes = seq, key.uChanges = seq->GetChanges();
      key.pRegion = &region, key.iAxis = region.GetAxisNodes().GetSize(), key.uAxisChanges = region.GetAxisXChanges();
      key.iStyle = style, key.iThick = GetLineThick(), key.bDot = IsDotLine(), key.iRop = pDC->GetROP2(), key.iY0 = y0;
      key.aColors[0] = clr, key.aColors[1] = ViewColor(ECCRise), key.aColors[2] = ViewColor(ECCFall);
      if (m_pInk && m_pInk->key == key) return Replay(*m_pInk, pDC, tools);
      resumed = walksOnce && m_pInk && Resumable(*m_pInk, key, *seq);
      if (resumed)
        from = TakeOver(m_pInk, record, key, pDC, tools, state);
      else
        record = std::make_shared<T_ChartInk>(), record->key = key;
    }
  }
  m_pInk.reset();
  CInk ink(pDC, tools, record.get());
  if (walksOnce) ink.MarkAt(g.ColumnStart(n - 1));
  const T_IndexPaint p{pDC,  tools, ink, *this, g, nodes.GetData(), n, clr, GetLineThick(), y0, seq->GetUserData(),
                       from, resumed, state.get()};

  switch (style) {
    case EIDSColorStick:
    case EIDSStick:
    case EIDSLineStick:
      IndexSticks(p, style);
      if (style == EIDSLineStick) IndexLine(p, true, IsDotLine());
      break;
    case EIDSLine:
    case EIDSNoTitle:
    case EIDSDotLine:
    default: IndexLine(p, true, IsDotLine()); break;
    // straight segments between the bars that carry a value
    case EIDSDrawLine:
    case EIDSPolyLine: IndexLine(p, false, IsDotLine()); break;
    case EIDSVolStick: VolumeSticks(p); break;
    case EIDSPointDot: PointDots(p); break;
    case EIDSCrossDot:
    case EIDSCircleDot: CrossOrCircleDots(p, style == EIDSCircleDot); break;
    case EIDSBuyCase:
    case EIDSSellCase: TradeMarks(p, Curve, style == EIDSBuyCase); break;
    case EIDSStickLine:
    case EIDSRStickLine: StickLines(p, style == EIDSRStickLine); break;
    case EIDSDrawKLine:
    case EIDSDrawKLine2: IndexCandles(p, style == EIDSDrawKLine2); break;
    case EIDSDrawText:
    case EIDSDrawTextEx:
    case EIDSDrawNumber: {
      CStringArray texts;
      if (style != EIDSDrawNumber && !FindTexts(Curve, texts)) break;
      IndexTexts(p, style, texts);
      break;
    }
    case EIDSDrawIcon: Icons(p); break;
  }
  m_pInk = std::move(record);
}
