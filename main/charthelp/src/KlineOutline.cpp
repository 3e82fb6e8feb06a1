/*
 * Shows a whole bar series as a small close-price area in a strip, with a window over the bars now
 * shown that the mouse can move. SetRect and SetKLineData feed CalcWindow and BuildOutline, which
 * keep the window rectangle and the polygon that Paint later draws. A click or drag goes through
 * HitTest and CenterWindowAt to SelectRange, which changes the shown bars; then the window is
 * recalculated and the observers are told. Call Init before these, since it recalculates nothing
 * itself.
 */
#include "KlineOutline.h"

#include "KLineChanges.h"
#include "Resources.h"
#include "WindowInput.h"

#include <algorithm>
#include <cfloat>

namespace klineOutline {

namespace {

// Packs 0xAARRGGBB, each part 0 to 255: Argb(255, 50, 161, 254) is 0xFF32A1FE.
constexpr uint32_t Argb(int a, int r, int g, int b) { return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// Right and bottom edges are outside, so a strip from 0 to 800 ends at x 799. An empty rectangle
// contains no point, which is how a missing window or button is never hit.
bool In(const CRect& r, int x, int y) { return !r.IsRectEmpty() && x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Points of the cardinal spline (tension 0.5) through the points, each
// segment as a cubic Bezier sampled in steps; closed joins the last to the
// first.
std::vector<Gdiplus::PointF> Cardinal(const std::vector<Gdiplus::PointF>& p, bool closed) {
  std::vector<Gdiplus::PointF> out;
  const int n = int(p.size());
  if (n < 2) return p;
  // A control point lies a sixth of the distance between the neighbours away: for x values 0, 4, 8
  // the one after 4 is at 4 + 8/6 = 5.33, a third into the segment.
  const float t = 0.5f / 3.f;
  // Segments ask for neighbours from -1 up to n + 1. Closed curves wrap, and the second modulo is
  // needed because -1 % 5 is -1 in C++; open curves repeat their end points.
  auto at = [&](int i) -> const Gdiplus::PointF& {
    if (closed) return p[size_t((i % n + n) % n)];
    return p[size_t(std::clamp(i, 0, n - 1))];
  };
  const int segments = closed ? n : n - 1;
  // The start point is added once and each segment adds four more, ending on its own last point:
  // five points give 17 open and 21 closed.
  out.push_back(p[0]);
  for (int i = 0; i < segments; ++i) {
    const Gdiplus::PointF &a = at(i), &b = at(i + 1);
    const Gdiplus::PointF c1(a.X + t * (b.X - at(i - 1).X), a.Y + t * (b.Y - at(i - 1).Y));
    const Gdiplus::PointF c2(b.X - t * (at(i + 2).X - a.X), b.Y - t * (at(i + 2).Y - a.Y));
    for (int k = 1; k <= 4; ++k) {
      const float u = k / 4.f, v = 1 - u;
      out.emplace_back(v * v * v * a.X + 3 * v * v * u * c1.X + 3 * v * u * u * c2.X + u * u * u * b.X,
                       v * v * v * a.Y + 3 * v * v * u * c1.Y + 3 * v * u * u * c2.Y + u * u * u * b.Y);
    }
  }
  return out;
}

}  // namespace

CKlineOutline::CKlineOutline() {
  // white skin, black skin
  const uint32_t white[12] = {Argb(255, 223, 237, 253), Argb(255, 223, 237, 253), Argb(128, 242, 242, 242),
                              Argb(128, 242, 242, 242), Argb(128, 242, 242, 242), Argb(128, 242, 242, 242),
                              Argb(255, 215, 215, 215), Argb(255, 215, 215, 215), Argb(255, 113, 143, 174),
                              Argb(255, 50, 161, 254),  Argb(128, 36, 49, 101),   Argb(32, 36, 49, 101)};
  const uint32_t black[12] = {Argb(255, 42, 42, 50),   Argb(255, 42, 42, 50), Argb(128, 51, 51, 57),
                              Argb(128, 24, 24, 30),   Argb(128, 51, 51, 57), Argb(128, 24, 24, 30),
                              Argb(255, 0, 0, 0),      Argb(255, 0, 0, 0),    Argb(255, 200, 200, 200),
                              Argb(255, 81, 124, 213), Argb(128, 48, 153, 253), Argb(32, 48, 153, 253)};
  // The index is the key Paint passes to GetColor: 0 background, 2 and 3 window, 4 and 5 button, 6
  // and 7 border, 8 and 9 signs, 10 price line, 11 area. In each pair the odd key is the
  // highlighted state. Skin 1 is white and skin 0 black.
  for (int k = 0; k < 12; ++k) {
    m_aColors[1][k] = white[k];
    m_aColors[0][k] = black[k];
  }
}

void CKlineOutline::Init(HWND hWnd, bool bShowButton, int iSkinType, int iMaxBars) {
  m_hWnd = hWnd;
  m_bShowButton = bShowButton;
  m_iSkinType = iSkinType;
}

// The pointer is not owned, so an observer must be removed before it is destroyed. One added twice
// is called twice, and RemoveObserver takes out a single entry.
int CKlineOutline::AddObserver(CKlineOutlineObs* pObs) {
  m_aObservers.push_back(pObs);
  return int(m_aObservers.size()) - 1;
}

void CKlineOutline::RemoveObserver(CKlineOutlineObs* pObs) {
  auto it = std::find(m_aObservers.begin(), m_aObservers.end(), pObs);
  if (it != m_aObservers.end()) m_aObservers.erase(it);
}

// An unknown skin or key gives opaque white instead of adding a table entry.
uint32_t CKlineOutline::GetColor(int iKey) const {
  if (m_iSkinType != 0 && m_iSkinType != 1) return Argb(255, 255, 255, 255);
  const auto& table = m_aColors[m_iSkinType];
  auto it = table.find(iKey);
  return it == table.end() ? Argb(255, 255, 255, 255) : it->second;
}

// A changed rectangle fails the comparison with m_RectArea in BuildOutline, so every point is laid
// out again.
void CKlineOutline::SetRect(int left, int top, int right, int bottom) {
  m_RectOutline = CRect(left, top, right, bottom);
  CalcWindow();
  BuildOutline();
}

void CKlineOutline::SetKLineData(const CArray<CKLine>& aShow, const CArray<CKLine>& aAll) {
  m_aShow.Copy(aShow);
  // the bars are written, and the area built, from the first that differs
  // from those last given (a push moves the newest)
  const INT_PTR first = CKLineChanges::FirstDifference(m_aAll, aAll);
  if (first <= 0) {
    m_aAll.Copy(aAll);
  } else {
    // SetSize keeps the bars before first and cuts the tail of a shorter series. With 120 bars of
    // which only the newest moved, first is 119 and the loop writes one bar.
    m_aAll.SetSize(aAll.GetSize());
    for (INT_PTR i = first; i < aAll.GetSize(); ++i) m_aAll[i] = aAll[i];
  }
  CalcWindow();
  BuildOutline(first);
}

// Leaves one pixel on each side for the border: (0, 400, 800, 440) becomes (1, 401, 799, 439).
CRect CKlineOutline::GetDrawRect() const {
  CRect r = m_RectOutline;
  r.DeflateRect(1, 1);
  return r;
}

// Binary search, so m_aAll must be in ascending time order. Only an exact time matches; otherwise
// the result is -1.
int CKlineOutline::FindKLineByTime(const CGmtTime& Time) const {
  int lo = 0, hi = int(m_aAll.GetSize()) - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const CGmtTime& t = m_aAll[mid].m_TimeCurrent;
    if (t == Time) return mid;
    if (t < Time)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return -1;
}

void CKlineOutline::CalcWindow() {
  // Cleared first, so that an early return leaves no stale window, and a zero bar width makes
  // PointToIndex answer -1.
  m_fBarWidth = 0.f;
  m_RectWindow.SetRectEmpty();
  if (m_aAll.IsEmpty() || m_aShow.IsEmpty()) return;
  m_fBarWidth = float(m_RectOutline.Width()) / float(m_aAll.GetSize());
  if (m_bShowButton) {
    const int top = m_RectOutline.top + (m_RectOutline.Height() - m_iButtonHeight) / 2;
    m_RectButton = CRect(m_RectOutline.left, top, m_RectOutline.left + 30, top + m_iButtonHeight);
  }
  // With 200 bars on 800 pixels a bar is 4 wide, so 50 shown bars from bar 100 span x 400 to 600.
  // If the first shown bar is not found the window stays empty, but the bar width is set and
  // clicks still work.
  const int b = FindKLineByTime(m_aShow[0].m_TimeCurrent);
  if (b < 0) return;
  const float left = float(m_RectOutline.left) + float(b) * m_fBarWidth;
  m_RectWindow = CRect(int(left), m_RectOutline.top, int(left + float(m_aShow.GetSize()) * m_fBarWidth),
                       m_RectOutline.bottom);
}

// m_aHighTo[i] and m_aLowTo[i] hold the highest high and lowest low of bars 0 to i. A change at
// iFrom can therefore resume from entry iFrom - 1: highs 10, 12, 11 are kept as 10, 12, 12, and a
// new third bar is compared with 12 alone.
void CKlineOutline::BuildOutline(INT_PTR iFrom) {
  const CRect d = GetDrawRect();
  const INT_PTR n = m_aAll.GetSize();
  if (n == 0) {
    m_aArea.clear();
    m_aHighTo.clear();
    m_aLowTo.clear();
    // No bar count equals -1, so the next build cannot take any point as kept.
    m_iAreaBars = -1;
    return;
  }
  // the range over all bars, from the kept range of the bars before iFrom
  iFrom = std::clamp<INT_PTR>(iFrom, 0, std::min<INT_PTR>(n, INT_PTR(m_aHighTo.size())));
  m_aHighTo.resize(size_t(n));
  m_aLowTo.resize(size_t(n));
  float hi = iFrom > 0 ? m_aHighTo[size_t(iFrom - 1)] : 0.f, lo = iFrom > 0 ? m_aLowTo[size_t(iFrom - 1)] : FLT_MAX;
  for (INT_PTR i = iFrom; i < n; ++i) {
    const CKLine& k = m_aAll[i];
    hi = std::max(hi, k.m_fPriceHigh);
    lo = std::min(lo, k.m_fPriceLow);
    m_aHighTo[size_t(i)] = hi;
    m_aLowTo[size_t(i)] = lo;
  }
  // A flat range would divide by zero in yScale, so there is no area. The kept highs and lows
  // remain valid for the next call.
  if (hi - lo == 0.f) {
    m_aArea.clear();
    m_iAreaBars = -1;
    return;
  }
  // points before iFrom stand when the rectangle, the bar count and the range do
  const bool kept = m_iAreaBars == n && m_RectArea == d && m_fAreaLow == lo && m_fAreaHigh == hi &&
                    m_aArea.size() == size_t(n) + 3;
  const INT_PTR from = kept ? iFrom : 0;
  // Also drops the three closing points of the last build, which are added again below.
  m_aArea.resize(size_t(n));
  // The lowest price falls on the bottom edge and the highest on the top. With 38 pixels for
  // prices 10 to 11, a close of 10.5 lies 19 pixels above the bottom.
  const float yScale = float(d.Height()) / (hi - lo), xStep = float(d.Width()) / float(n);
  for (INT_PTR i = from; i < n; ++i)
    m_aArea[size_t(i)] = Gdiplus::PointF(float(d.left) + float(i) * xStep,
                                         float(d.bottom) - (m_aAll[i].m_fPriceClose - lo) * yScale);
  // A copy, not a reference, because the appends below may move the vector's storage.
  const Gdiplus::PointF first = m_aArea.front();
  // Two bottom corners and the first point again close the polygon, so 200 bars give 203 points.
  // Paint and the kept test above both count on exactly three extra.
  m_aArea.emplace_back(m_aArea.back().X, float(d.bottom));
  m_aArea.emplace_back(float(d.left), float(d.bottom));
  m_aArea.push_back(first);
  // Records what the points were laid out for; the next call compares against it before reusing
  // any.
  m_RectArea = d;
  m_iAreaBars = n;
  m_fAreaLow = lo;
  m_fAreaHigh = hi;
}

// The flags add up, as the window may lie under the button; callers decide which comes first.
int CKlineOutline::HitTest(int x, int y) const {
  int hit = EHNone;
  if (In(m_RectOutline, x, y)) hit |= EHStrip;
  if (In(m_RectWindow, x, y)) hit |= EHWindow;
  if (m_bShowButton && In(m_RectButton, x, y)) hit |= EHButton;
  return hit;
}

// Only x counts, and it is held to the strip's bars: with bars 4 pixels wide x 200 is bar 50,
// anything left of the strip is bar 0, and anything right of it the last bar.
int CKlineOutline::PointToIndex(int x, int y) const {
  if (m_fBarWidth == 0.f || m_aAll.IsEmpty()) return -1;
  float f = float(x - m_RectOutline.left) / m_fBarWidth;
  const float n = float(m_aAll.GetSize());
  if (f < 0) f = 0;
  if (f >= n) f = n - 1;
  return int(f);
}

// The range is a up to but not including b. The unsigned casts turn negative values into huge
// ones, so one comparison refuses them too. b must stay below the bar count, so of 200 bars b may
// be 199 but not 200. Callers must run CalcWindow afterwards to move the rectangle.
bool CKlineOutline::SelectRange(int a, int b) {
  if (unsigned(a) >= unsigned(b) || unsigned(b) >= unsigned(m_aAll.GetSize())) return false;
  m_aShow.SetSize(b - a);
  for (int i = a; i < b; ++i) m_aShow[i - a] = m_aAll[i];
  m_iBegin = a;
  m_iEnd = b;
  return true;
}

void CKlineOutline::CenterWindowAt(int x, int y) {
  if (m_aShow.IsEmpty() || m_aAll.IsEmpty()) return;
  const int index = PointToIndex(x, y);
  if (index < 0) return;
  const int n = int(m_aShow.GetSize()), all = int(m_aAll.GetSize());
  // With 50 of 200 bars shown, a click on bar 50 gives 25 to 75.
  int begin = std::max(0, index - n / 2), end = begin + n;
  // Near the right end the window is pushed back at full width: bar 199 gives 174 to 224, which
  // becomes 149 to 199.
  if (end >= all) {
    end = all - 1;
    begin = end - n;
  }
  // A window as wide as all bars gets a negative begin here and stays put. An unchanged range is
  // dropped too, so small mouse moves within one bar do not call the observers again.
  if (begin < 0 || (begin == m_iBegin && end == m_iEnd)) return;
  if (SelectRange(begin, end)) {
    CalcWindow();
    NotifyRangeChange();
  }
}

void CKlineOutline::DragEdge(int iMode, CPoint ptStart, CPoint pt) {
  const int index = PointToIndex(pt.x, pt.y);
  if (index < 0 || m_aShow.IsEmpty()) return;
  int a = 0, b = 0;
  // Mode 2 moves the left edge and mode 3 the right, the other edge being looked up by time. An
  // edge pulled past the other gives a >= b, which SelectRange refuses.
  if (iMode == 2) {
    const int last = FindKLineByTime(m_aShow[m_aShow.GetSize() - 1].m_TimeCurrent);
    if (last < 0) return;
    a = index;
    // The end is exclusive, so one is added to keep the last shown bar.
    b = last + 1;
  } else if (iMode == 3) {
    const int first = FindKLineByTime(m_aShow[0].m_TimeCurrent);
    if (first < 0) return;
    a = first;
    b = index;
  } else {
    return;
  }
  if (a == m_iBegin && b == m_iEnd) return;
  if (SelectRange(a, b)) {
    CalcWindow();
    NotifyRangeChange();
  }
}

void CKlineOutline::NotifyRangeChange() {
  // Loops over a copy, so a callback may add or remove observers without breaking the loop. One
  // removed during the round is still called in it.
  const std::vector<CKlineOutlineObs*> obs = m_aObservers;
  for (CKlineOutlineObs* o : obs)
    if (o) o->OnOutlineRangeChange(m_aShow, m_iBegin, m_iEnd);
}

void CKlineOutline::NotifyLoadMore() {
  const std::vector<CKlineOutlineObs*> obs = m_aObservers;
  for (CKlineOutlineObs* o : obs)
    if (o) o->OnOutlineLoadMore();
}

void CKlineOutline::OnLButtonDown(int x, int y) {
  m_iDragMode = 0;
  const int hit = HitTest(x, y);
  if (!(hit & EHStrip)) return;
  // Tested before the window, so the button wins where the two overlap.
  if (hit & EHButton) {
    NotifyLoadMore();
  } else if (!(hit & EHWindow)) {
    CenterWindowAt(x, y);
  } else {
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    // Only a press inside the window starts a drag; a press beside it moves the window once.
    m_iDragMode = 1;
    m_PtDragStart = CPoint(x, y);
  }
}

void CKlineOutline::OnMouseMove(int x, int y) {
  const int hit = HitTest(x, y);
  if (!(hit & EHStrip)) {
    // Leaving the strip ends the drag, and coming back does not resume it.
    m_iDragMode = 0;
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    return;
  }
  if (m_iDragMode == 1) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    // The window is centred on the pointer, not held at the point where it was gripped.
    CenterWindowAt(x, y);
  } else if (m_iDragMode == 0) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  }
  if (HitTest(x, y) & EHButton) ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
  // Repainted on every move because Paint picks highlights from the cursor position. No erase is
  // needed, as Paint covers the whole strip.
  if (m_hWnd) ::InvalidateRect(m_hWnd, &m_RectOutline, FALSE);
}

void CKlineOutline::OnLButtonUp(int x, int y) { m_iDragMode = 0; }

void CKlineOutline::CancelDrag() {
  m_iDragMode = 0;
  if (m_hWnd) ::InvalidateRect(m_hWnd, &m_RectOutline, FALSE);
}

CPoint CKlineOutline::CursorPos() const {
  CPoint pt(-1, -1);
  // A point far from the strip, so nothing is highlighted when there is no window or no cursor
  // position.
  if (!m_hWnd || !::GetCursorPos(&pt)) return CPoint(-100000, -100000);
  ::ScreenToClient(m_hWnd, &pt);
  return pt;
}

void CKlineOutline::Paint(CDC* pTarget) {
  if (m_RectOutline.IsRectEmpty()) return;
  CClientDC* window = nullptr;
  if (!pTarget) {
    if (!m_hWnd) return;
    window = new CClientDC(CWnd::FromHandle(m_hWnd));
    pTarget = window;
  }
  const CRect& o = m_RectOutline;
  CDC mem;
  CBitmap bm;
  mem.CreateCompatibleDC(pTarget);
  // Made from pTarget, because a new memory DC holds a monochrome bitmap and would yield another.
  bm.CreateCompatibleBitmap(pTarget, o.Width(), o.Height());
  CBitmap* oldBm = mem.SelectObject(&bm);
  {
    // This block ends before BitBlt, so the Graphics object is destroyed and its drawing finished
    // before mem is copied.
    Gdiplus::Graphics g(mem.GetSafeHdc());
    // The bitmap starts at 0, 0; the shift lets the drawing below use the strip's own coordinates.
    g.TranslateTransform(Gdiplus::REAL(-o.left), Gdiplus::REAL(-o.top));
    const CPoint cur = CursorPos();
    const CRect d = GetDrawRect();
    // border and background
    Gdiplus::Pen border(Gdiplus::Color(GetColor(In(o, cur.x, cur.y) ? 7 : 6)), 1.0f);
    const Gdiplus::PointF frame[5] = {{float(o.left), float(o.top)}, {float(o.right - 1), float(o.top)},
                                      {float(o.right - 1), float(o.bottom - 1)}, {float(o.left), float(o.bottom - 1)},
                                      {float(o.left), float(o.top)}};
    g.DrawLines(&border, frame, 5);
    Gdiplus::SolidBrush back(Gdiplus::Color(GetColor(0)));
    g.FillRectangle(&back, Gdiplus::Rect(d.left, d.top, d.Width(), d.Height()));
    // the close-price area and its line
    if (m_aArea.size() > 3) {
      g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
      const std::vector<Gdiplus::PointF> area = Cardinal(m_aArea, true);
      Gdiplus::SolidBrush fill(Gdiplus::Color(GetColor(11)));
      g.FillPolygon(&fill, area.data(), INT(area.size()), Gdiplus::FillModeAlternate);
      // Leaves off the three closing points, so the line follows the prices and not the bottom
      // edge.
      const std::vector<Gdiplus::PointF> line(m_aArea.begin(), m_aArea.end() - 3);
      const std::vector<Gdiplus::PointF> curve = Cardinal(line, false);
      Gdiplus::Pen pen(Gdiplus::Color(GetColor(10)), 1.0f);
      g.DrawLines(&pen, curve.data(), INT(curve.size()));
      g.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    }
    Gdiplus::FontFamily family(u"宋体");
    Gdiplus::StringFormat centre;
    centre.SetAlignment(Gdiplus::StringAlignmentCenter);
    centre.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    if (!m_RectWindow.IsRectEmpty()) {
      CRect w = m_RectWindow;
      // Clipped to the inner rectangle to keep the border visible.
      w &= d;
      // A drag keeps the highlight even when the pointer runs ahead of the window.
      const bool hot = m_iDragMode != 0 || In(m_RectWindow, cur.x, cur.y);
      Gdiplus::SolidBrush wb(Gdiplus::Color(GetColor(hot ? 3 : 2)));
      g.FillRectangle(&wb, Gdiplus::Rect(w.left, w.top, w.Width(), w.Height()));
      Gdiplus::Font font(&family, 8, Gdiplus::FontStyleBold);
      Gdiplus::SolidBrush tb(Gdiplus::Color(GetColor(hot ? 9 : 8)));
      g.DrawString(u"<", 1, &font, Gdiplus::RectF(float(w.left), float(w.top), 20.f, float(w.Height())), &centre, &tb);
      g.DrawString(u">", 1, &font, Gdiplus::RectF(float(w.right - 20), float(w.top), 20.f, float(w.Height())), &centre,
                   &tb);
    }
    if (m_bShowButton && !m_RectButton.IsRectEmpty()) {
      CRect b = m_RectButton;
      b &= d;
      const bool hot = In(m_RectButton, cur.x, cur.y);
      Gdiplus::SolidBrush bb(Gdiplus::Color(GetColor(hot ? 5 : 4)));
      g.FillRectangle(&bb, Gdiplus::Rect(b.left, b.top, b.Width(), b.Height()));
      Gdiplus::Font font(&family, 5, Gdiplus::FontStyleBold);
      Gdiplus::SolidBrush tb(Gdiplus::Color(GetColor(hot ? 9 : 8)));
      g.DrawString(u"\u00B7\u00B7\u00B7", 3, &font, Gdiplus::RectF(float(b.left), float(b.top), float(b.Width()), float(b.Height())),
                   &centre, &tb);
    }
  }
  pTarget->BitBlt(o.left, o.top, o.Width(), o.Height(), &mem, 0, 0, SRCCOPY);
  // A bitmap must not be deleted while selected into a DC, so the old one goes back before bm is
  // destroyed.
  mem.SelectObject(oldBm);
  // Null when the caller supplied the DC, and deleting null does nothing.
  delete window;
}

}  // namespace klineOutline
