// Lines, shapes, pixels and region fills through the DC's painter, with GDI's
// pixel rules (a line leaves out its last pixel, Rectangle's pen lies inside
// the rectangle) and its binary raster operations.
#include "GdiInternal.h"

#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace qtui {
// Defined in GdiBlit.cpp; both signatures have to stay the same for the two to link.
QImage HatchTileFor(int hatch, QRgb fore, QRgb back);
}

using namespace qtui;

namespace {
// R2_COPYPEN takes the default, as would R2_NOP; the drawing functions return before they get here
// when the mode is R2_NOP.
QPainter::CompositionMode CompFor(int rop2) {
  switch (rop2) {
    case R2_BLACK: return QPainter::RasterOp_ClearDestination;
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT: return QPainter::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    case R2_WHITE: return QPainter::RasterOp_SetDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

// Sets the painter's mode just when it differs from the last one applied. Code that changes the
// mode directly has to reset appliedComp, as DoBlt does.
void ApplyComp(DcObj& dc, QPainter& p) {
  int want = dc.a.rop2;
  if (dc.appliedComp != want) {
    p.setCompositionMode(CompFor(want));
    dc.appliedComp = want;
  }
}

bool PenIsNull(const DcObj& dc) { return !dc.a.pen || dc.a.pen->Base() == PS_NULL; }
bool BrushIsNull(const DcObj& dc) { return !dc.a.brush || dc.a.brush->style == BS_NULL; }

// Needs a pen in the DC; callers test PenIsNull first. A DC pen takes the colour currently set in
// the DC.
QColor PenColor(DcObj& dc) {
  PenObj& pen = *dc.a.pen;
  return QColor(ToQRgb(dc.Map(pen.dcPen ? dc.a.dcPen : pen.color)));
}

// Translates the DC's pen. With styled false the dash pattern is left out, which gives
// StrokeWithGaps a solid pen of the same width for the gaps.
QPen MakeQPen(DcObj& dc, bool styled = true) {
  PenObj& pen = *dc.a.pen;
  QColor c = PenColor(dc);
  // Pens made without the extended style become geometric just by being wider than one.
  bool geometric = (pen.style & PS_TYPE_MASK) == PS_GEOMETRIC || (!pen.ext && pen.width > 1);
  QPen q(c);
  if (!geometric || pen.width <= 1) {
    // A cosmetic pen of width 0 draws one device pixel whatever the transform.
    q.setWidth(0);
    q.setCosmetic(true);
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
  } else {
    q.setWidth(pen.width);
    DWORD cap = pen.style & PS_ENDCAP_MASK, join = pen.style & PS_JOIN_MASK;
    // Round caps and joins are what remains when the style names neither of the other two.
    q.setCapStyle(cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : cap == PS_ENDCAP_FLAT ? Qt::FlatCap : Qt::RoundCap);
    q.setJoinStyle(join == PS_JOIN_BEVEL ? Qt::BevelJoin : join == PS_JOIN_MITER ? Qt::MiterJoin : Qt::RoundJoin);
  }
  if (!styled) return q;
  QList<qreal> dash;
  switch (pen.Base()) {
    case PS_DASH: dash = {18, 6}; break;
    case PS_DOT: dash = {3, 3}; break;
    case PS_DASHDOT: dash = {9, 6, 3, 6}; break;
    case PS_DASHDOTDOT: dash = {9, 3, 3, 3, 3, 3}; break;
    case PS_ALTERNATE: dash = {1, 1}; break;
    case PS_USERSTYLE: {
      // Qt measures dashes in pen widths while the user style has lengths, so they are divided by
      // the width: an entry of 8 with a pen of 4 becomes 2.
      double unit = geometric && pen.width > 1 ? pen.width : 1.0;
      // The lower limit keeps an entry of 0 from becoming a dash of no length.
      for (DWORD v : pen.user) dash.push_back(std::max(0.01, v / unit));
      // Qt wants an even number of entries, dashes and gaps in turn, so the last one is doubled:
      // 5, 3, 2 becomes 5, 3, 2, 2.
      if (dash.size() % 2) dash.push_back(dash.back());
      break;
    }
    default: break;
  }
  if (!dash.isEmpty()) q.setDashPattern(dash);
  return q;
}

bool IsStyled(const DcObj& dc) {
  int b = dc.a.pen ? dc.a.pen->Base() : PS_SOLID;
  return b == PS_DASH || b == PS_DOT || b == PS_DASHDOT || b == PS_DASHDOTDOT || b == PS_ALTERNATE ||
         b == PS_USERSTYLE;
}

// Translates the DC's brush for painter fills. Monochrome patterns are coloured by MakePattern,
// the same way as for the fills that bypass the painter.
QBrush MakeQBrush(DcObj& dc) {
  BrushObj* b = dc.a.brush.get();
  if (!b || b->style == BS_NULL) return Qt::NoBrush;
  if (b->style == BS_SOLID) return QBrush(QColor(ToQRgb(dc.Map(b->dcBrush ? dc.a.dcBrush : b->color))));
  QImage tile;
  if (b->style == BS_HATCHED) {
    // In transparent mode the gaps get alpha 0, so what lies under the hatch shows through.
    QRgb back = dc.a.bkMode == OPAQUE ? ToQRgb(dc.Map(dc.a.bk)) : 0;
    tile = HatchTileFor(b->hatch, ToQRgb(dc.Map(b->color)), back);
  } else {
    tile = MakePattern(dc, b).tile;
  }
  // MakePattern reports a missing pattern image as solid black with no tile, and this keeps the
  // same result.
  if (tile.isNull()) return QBrush(Qt::black);
  return QBrush(tile);
}

// Prepares the painter for outlines; false when nothing is to be drawn.
QPainter* LinePainter(DcObj& dc) {
  // Callers take the null result as success with nothing to draw.
  if (!dc.surface || dc.info || dc.a.rop2 == R2_NOP || PenIsNull(dc)) return nullptr;
  QPainter& p = dc.P();
  ApplyComp(dc, p);
  // The pen is rebuilt just when the DC's style counter has moved on since it was last set, so a
  // run of lines with one pen sets it once.
  if (dc.appliedPen != dc.style) {
    p.setPen(MakeQPen(dc));
    dc.appliedPen = dc.style;
  }
  return &p;
}

// Styled lines fill their gaps with the back colour in OPAQUE mode.
template <class Draw>
void StrokeWithGaps(DcObj& dc, QPainter& p, Draw draw) {
  // A dashed pen in OPAQUE mode is drawn twice, first solid in the back colour and then dashed on
  // top. Modes other than R2_COPYPEN are left out, since there the second pass would combine with
  // the first.
  if (IsStyled(dc) && dc.a.bkMode == OPAQUE && dc.a.rop2 == R2_COPYPEN) {
    QPen back = MakeQPen(dc, false);
    back.setColor(QColor(ToQRgb(dc.Map(dc.a.bk))));
    p.setPen(back);
    draw();
    // The painter has to end with the DC's real pen, because appliedPen already says it is set and
    // later drawing would not set it again.
    p.setPen(MakeQPen(dc));
  }
  draw();
}

void SetFillBrush(DcObj& dc, QPainter& p) {
  if (dc.appliedBrush != dc.style) {
    p.setBrush(MakeQBrush(dc));
    if (dc.derived != dc.serial) dc.Derive();
    // The brush origin is kept in surface coordinates while the painter expects logical ones,
    // hence the inverse transform. It is renewed together with the brush, so a moved origin takes
    // effect here just when dc.style has changed too.
    QPointF org = dc.xf.inverted().map(QPointF(dc.a.brushOrg.x + dc.origin.x(), dc.a.brushOrg.y + dc.origin.y()));
    p.setBrushOrigin(org);
    dc.appliedBrush = dc.style;
  }
}

// Surface bounding box of logical points, widened by the pen.
QRect BoundsOf(DcObj& dc, const QRectF& logical) {
  if (dc.derived != dc.serial) dc.Derive();
  int w = dc.a.pen ? std::max(1, dc.a.pen->width) : 1;
  // The margin covers the pen's spread, rounding and the far pixel. A pen of 3 adds 4 pixels to
  // the left and top and 5 to the right and bottom, so even a flat line has an area.
  return dc.xf.mapRect(logical).toAlignedRect().adjusted(-w - 1, -w - 1, w + 2, w + 2);
}

// A horizontal or vertical run gives a rectangle of no height or width; BoundsOf widens it
// afterwards.
QRectF BoundsOfPoints(const POINT* pts, int n) {
  if (n <= 0) return QRectF();
  LONG x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (int i = 1; i < n; ++i) {
    x0 = std::min(x0, pts[i].x);
    x1 = std::max(x1, pts[i].x);
    y0 = std::min(y0, pts[i].y);
    y1 = std::max(y1, pts[i].y);
  }
  return QRectF(x0, y0, x1 - x0, y1 - y0);
}

QPolygon PolyOf(const POINT* pts, int n) {
  QPolygon poly(n);
  for (int i = 0; i < n; ++i) poly[i] = QPoint(pts[i].x, pts[i].y);
  return poly;
}

// 0 means there is no outline and 1 covers thin pens of any nominal width below 2. Rectangle and
// ShapeRect depend on this distinction.
int PenWidth(const DcObj& dc) {
  if (PenIsNull(dc)) return 0;
  return std::max(1, dc.a.pen->width);
}

bool InsideFrame(const DcObj& dc) { return dc.a.pen && dc.a.pen->Base() == PS_INSIDEFRAME; }

// Fills a path with the brush and strokes it with the pen.
void FillAndStroke(DcObj& dc, const QPainterPath& path, const QRectF& logicalBounds, bool fill = true,
                   bool stroke = true) {
  // Common end of the curves and closed shapes: fills first, then strokes, so that the outline
  // lies on top of the fill.
  if (!dc.surface || dc.info || dc.a.rop2 == R2_NOP) return;
  bool doFill = fill && !BrushIsNull(dc);
  bool doStroke = stroke && !PenIsNull(dc);
  if (!doFill && !doStroke) return;
  QPainter& p = dc.P();
  ApplyComp(dc, p);
  // One access spans both the fill and the stroke, over bounds that include the pen.
  SurfaceAccess acc(dc, BoundsOf(dc, logicalBounds));
  if (doFill) {
    SetFillBrush(dc, p);
    p.fillPath(path, p.brush());
  }
  if (doStroke) {
    if (dc.appliedPen != dc.style) {
      p.setPen(MakeQPen(dc));
      dc.appliedPen = dc.style;
    }
    StrokeWithGaps(dc, p, [&] { p.strokePath(path, p.pen()); });
  }
}

// The bounding rectangle GDI's Ellipse and friends draw in, for the pen.
QRectF ShapeRect(const DcObj& dc, int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  int w = PenWidth(dc);
  if (w > 1) {
    double h = w / 2.0;
    // The path is moved in by half the pen so the stroke's outer edge meets the bounds: 0 to 100
    // with a pen of 4 gives a path from 2 to 98.
    if (InsideFrame(dc)) return QRectF(l + h, t + h, r - l - w, b - t - w);
    // Other wide pens are centred on the outline, through the middle of the border pixels.
    return QRectF(l + 0.5, t + 0.5, r - l - 1, b - t - 1);
  }
  // GDI leaves out the right and bottom edges, so bounds from 0 to 10 put the thin outline on
  // pixels 0 to 9.
  return QRectF(l, t, r - l - 1, b - t - 1);
}

// Degrees from 0 up to 360, counterclockwise from the right as Qt counts them. y is negated
// because it grows downwards: a point straight above the centre gives 90.
double AngleOf(double cx, double cy, double x, double y) {
  double a = std::atan2(-(y - cy), x - cx) * 180.0 / M_PI;
  return a < 0 ? a + 360.0 : a;
}

// Start angle and sweep of an arc from its two radial points.
void ArcAngles(const DcObj& dc, const QRectF& r, int x1, int y1, int x2, int y2, double& start, double& sweep) {
  QPointF c = r.center();
  double a1 = AngleOf(c.x(), c.y(), x1, y1), a2 = AngleOf(c.x(), c.y(), x2, y2);
  start = a1;
  if (dc.a.arcDir == AD_COUNTERCLOCKWISE) {
    sweep = a2 - a1;
    // Keeps the sweep positive across the zero angle: from 300 to 30 degrees the difference is
    // -270, which becomes 90. Equal angles give the full 360.
    if (sweep <= 0) sweep += 360.0;
  } else {
    sweep = a2 - a1;
    // Clockwise sweeps are negative in Qt, and equal angles again give a full turn.
    if (sweep >= 0) sweep -= 360.0;
  }
}
}  // namespace

// ---- lines ---------------------------------------------------------------------------------------
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return FALSE;
  // Handed out before the position is replaced.
  if (old) *old = dc->a.cur;
  dc->a.cur = POINT{x, y};
  return TRUE;
}

// Draws from the current position and moves it. The position changes even if the pen is null or
// the DC has no surface, so a following call still starts from the right point.
BOOL LineTo(HDC hdc, int x, int y) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return FALSE;
  POINT from = dc->a.cur;
  dc->a.cur = POINT{x, y};
  QPainter* p = LinePainter(*dc);
  if (!p) return TRUE;
  if (from.x == x && from.y == y) return TRUE;  // an empty line draws nothing
  QLine line(from.x, from.y, x, y);
  // The bounds are worked out just when the selected bitmap reports that it needs syncing; other
  // lines go straight to the painter.
  if (dc->a.bitmap && dc->a.bitmap->NeedsSync()) {
    SurfaceAccess acc(*dc, BoundsOf(*dc, QRectF(QPointF(from.x, from.y), QPointF(x, y)).normalized()));
    StrokeWithGaps(*dc, *p, [&] { p->drawLine(line); });
  } else {
    StrokeWithGaps(*dc, *p, [&] { p->drawLine(line); });
  }
  return TRUE;
}

// Neither reads nor moves the current position; PolylineTo does both.
BOOL Polyline(HDC hdc, const POINT* apt, int n) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !apt || n < 2) return FALSE;
  QPainter* p = LinePainter(*dc);
  if (!p) return TRUE;
  QPolygon poly = PolyOf(apt, n);
  SurfaceAccess acc(*dc, BoundsOf(*dc, BoundsOfPoints(apt, n)));
  StrokeWithGaps(*dc, *p, [&] { p->drawPolyline(poly); });
  return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* apt, DWORD n) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !apt || n == 0) return FALSE;
  std::vector<POINT> pts;
  pts.reserve(n + 1);
  pts.push_back(dc->a.cur);
  pts.insert(pts.end(), apt, apt + n);
  // Comes after the old position has been stored as the first point, and before the painter test,
  // so that it moves even when nothing is drawn.
  dc->a.cur = apt[n - 1];
  QPainter* p = LinePainter(*dc);
  if (!p) return TRUE;
  QPolygon poly = PolyOf(pts.data(), int(pts.size()));
  SurfaceAccess acc(*dc, BoundsOf(*dc, BoundsOfPoints(pts.data(), int(pts.size()))));
  StrokeWithGaps(*dc, *p, [&] { p->drawPolyline(poly); });
  return TRUE;
}

BOOL PolyPolyline(HDC hdc, const POINT* apt, const DWORD* asz, DWORD csz) {
  if (!apt || !asz) return FALSE;
  // a plain pen copying its colour: the runs in one pass of the painter
  DcPtr dc = DcOf(hdc);
  // The quick path needs runs of at least two points, since Polyline refuses shorter ones, and a
  // pen without gaps, since it does not go through StrokeWithGaps.
  if (dc && dc->a.rop2 == R2_COPYPEN && !IsStyled(*dc) && std::all_of(asz, asz + csz, [](DWORD c) { return c >= 2; })) {
    QPainter* p = LinePainter(*dc);
    if (!p) return TRUE;
    size_t total = 0;
    for (DWORD i = 0; i < csz; ++i) total += asz[i];
    SurfaceAccess acc(*dc, BoundsOf(*dc, BoundsOfPoints(apt, int(total))));
    QPolygon poly;
    const POINT* run = apt;
    // The step moves run past the current run and advances i in one expression, so the length used
    // is that of the run just drawn.
    for (DWORD i = 0; i < csz; run += asz[i++]) {
      poly.resize(int(asz[i]));
      for (DWORD j = 0; j < asz[i]; ++j) poly[int(j)] = QPoint(run[j].x, run[j].y);
      p->drawPolyline(poly);
    }
    return TRUE;
  }
  size_t k = 0;
  for (DWORD i = 0; i < csz; ++i) {
    // A run with fewer than two points ends the call with FALSE, and the runs before it stay
    // drawn.
    if (!Polyline(hdc, apt + k, int(asz[i]))) return FALSE;
    k += asz[i];
  }
  return TRUE;
}

BOOL PolyBezier(HDC hdc, const POINT* apt, DWORD n) {
  DcPtr dc = DcOf(hdc);
  // One start point plus three points for each curve, so 4, 7 or 10 points are accepted and 5 is
  // not.
  if (!dc || !apt || n < 4 || (n - 1) % 3) return FALSE;
  QPainterPath path(QPointF(apt[0].x, apt[0].y));
  for (DWORD i = 1; i + 2 < n; i += 3)
    path.cubicTo(apt[i].x, apt[i].y, apt[i + 1].x, apt[i + 1].y, apt[i + 2].x, apt[i + 2].y);
  FillAndStroke(*dc, path, BoundsOfPoints(apt, int(n)), false, true);
  return TRUE;
}

BOOL PolyBezierTo(HDC hdc, const POINT* apt, DWORD n) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !apt || n < 3 || n % 3) return FALSE;
  // The current position serves as the start point, which turns the 3k points given into the 3k +
  // 1 that PolyBezier asks for.
  std::vector<POINT> pts{dc->a.cur};
  pts.insert(pts.end(), apt, apt + n);
  dc->a.cur = apt[n - 1];
  return PolyBezier(hdc, pts.data(), DWORD(pts.size()));
}

// ---- shapes ------------------------------------------------------------------------------------------
BOOL Polygon(HDC hdc, const POINT* apt, int n) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !apt || n < 2) return FALSE;
  QPainterPath path;
  path.setFillRule(dc->a.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  path.addPolygon(QPolygonF(PolyOf(apt, n)));
  // Joins the last point to the first, so the outline is closed even if the caller did not repeat
  // the first point.
  path.closeSubpath();
  FillAndStroke(*dc, path, BoundsOfPoints(apt, n));
  return TRUE;
}

BOOL PolyPolygon(HDC hdc, const POINT* apt, const INT* asz, int csz) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !apt || !asz || csz <= 0) return FALSE;
  QPainterPath path;
  // All rings share one path, so the rule works across them: with the alternating rule, a ring
  // inside another cuts a hole.
  path.setFillRule(dc->a.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  int k = 0;
  for (int i = 0; i < csz; ++i) {
    // Tested while the path is still being built, so a short ring fails the call before anything
    // is drawn.
    if (asz[i] < 2) return FALSE;
    path.addPolygon(QPolygonF(PolyOf(apt + k, asz[i])));
    path.closeSubpath();
    k += asz[i];
  }
  FillAndStroke(*dc, path, BoundsOfPoints(apt, k));
  return TRUE;
}

// Thin pens are drawn pixel by pixel with rectangles and a polyline; wide ones go through a path
// like the other shapes.
BOOL Rectangle(HDC hdc, int l, int t, int r, int b) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return FALSE;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (!dc->surface || dc->info || dc->a.rop2 == R2_NOP) return TRUE;
  int w = PenWidth(*dc);
  QRectF bounds(l, t, r - l, b - t);
  if (w <= 1) {
    QPainter& p = dc->P();
    ApplyComp(*dc, p);
    SurfaceAccess acc(*dc, BoundsOf(*dc, bounds));
    // With a pen the brush fills inside the outline; without one the
    // rectangle is a pixel smaller to the right and below.
    if (!BrushIsNull(*dc)) {
      SetFillBrush(*dc, p);
      // For 0 to 10 with a pen, the outline takes pixels 0 and 9 and the fill 1 to 8. With a null
      // pen the fill covers 0 to 8.
      QRect fill = w == 0 ? QRect(l, t, r - l - 1, b - t - 1) : QRect(l + 1, t + 1, r - l - 2, b - t - 2);
      if (fill.width() > 0 && fill.height() > 0) p.fillRect(fill, p.brush());
    }
    if (w == 1 && r - l >= 1 && b - t >= 1) {
      if (dc->appliedPen != dc->style) {
        p.setPen(MakeQPen(*dc));
        dc->appliedPen = dc->style;
      }
      // One pixel wide or high, the outline would run back over itself, so the strip is filled
      // with the pen's colour instead.
      if (r - l == 1 || b - t == 1) {
        QRect line(l, t, r - l, b - t);
        QPen old = p.pen();
        p.fillRect(line, old.color());
      } else {
        QPolygon outline;
        // The corners use r - 1 and b - 1 because the right and bottom edges are exclusive. The
        // start point is repeated to close the outline, as a polyline does not close itself.
        outline << QPoint(l, t) << QPoint(r - 1, t) << QPoint(r - 1, b - 1) << QPoint(l, b - 1) << QPoint(l, t);
        StrokeWithGaps(*dc, p, [&] { p.drawPolyline(outline); });
      }
    }
    return TRUE;
  }
  QPainterPath path;
  path.addRect(ShapeRect(*dc, l, t, r, b));
  QPainter& p = dc->P();
  p.setRenderHint(QPainter::Antialiasing, false);
  FillAndStroke(*dc, path, bounds);
  return TRUE;
}

BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int w, int h) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return FALSE;
  QRectF rect = ShapeRect(*dc, l, t, r, b);
  QPainterPath path;
  // w and h are the full size of the corner ellipse, so the radii are half of them, limited to the
  // shape: a w of 200 on a rectangle 100 wide gives a radius of 50.
  path.addRoundedRect(rect, std::min<double>(w, rect.width()) / 2.0, std::min<double>(h, rect.height()) / 2.0);
  // ShapeRect puts the corners in order for itself alone, so the bounds have to be normalized
  // separately.
  FillAndStroke(*dc, path, QRectF(l, t, r - l, b - t).normalized());
  return TRUE;
}

BOOL Ellipse(HDC hdc, int l, int t, int r, int b) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return FALSE;
  QPainterPath path;
  path.addEllipse(ShapeRect(*dc, l, t, r, b));
  FillAndStroke(*dc, path, QRectF(l, t, r - l, b - t).normalized());
  return TRUE;
}

namespace {
// The outlines an arc of the ellipse in l, t, r, b makes, from the radial through
// (x1, y1) to the one through (x2, y2): open, from the current position, or closed
// through the centre (a pie) or straight across (a chord).
enum class ArcShape { Open, FromCurrent, Pie, Chord };
// The four shapes differ in where the path begins and whether it is closed. arcTo adds a straight
// line from the path's position to the start of the arc, which provides the first side of a pie
// and the link from the current position.
QPainterPath ArcPath(DcObj& dc, ArcShape shape, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  QRectF rect = ShapeRect(dc, l, t, r, b);
  double start, sweep;
  ArcAngles(dc, rect, x1, y1, x2, y2, start, sweep);
  QPainterPath path = shape == ArcShape::FromCurrent ? QPainterPath(QPointF(dc.a.cur.x, dc.a.cur.y))
                      : shape == ArcShape::Pie       ? QPainterPath(rect.center())
                                                     : QPainterPath();
  // Moves to the start of the arc first; otherwise arcTo would draw a line to it from the origin
  // of the empty path.
  if (shape == ArcShape::Open || shape == ArcShape::Chord) path.arcMoveTo(rect, start);
  path.arcTo(rect, start, sweep);
  if (shape == ArcShape::Pie || shape == ArcShape::Chord) path.closeSubpath();
  return path;
}
}  // namespace

BOOL Arc(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return FALSE;
  QPainterPath path = ArcPath(*dc, ArcShape::Open, l, t, r, b, x1, y1, x2, y2);
  FillAndStroke(*dc, path, QRectF(l, t, r - l, b - t).normalized(), false, true);
  return TRUE;
}

BOOL ArcTo(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return FALSE;
  QPainterPath path = ArcPath(*dc, ArcShape::FromCurrent, l, t, r, b, x1, y1, x2, y2);
  QPointF end = path.currentPosition();
  // The link from the current position can lie outside the ellipse's rectangle, so that point is
  // added to the bounds. The position is replaced just afterwards, because both the path and the
  // bounds use the old one.
  FillAndStroke(*dc, path, QRectF(l, t, r - l, b - t).normalized().united(QRectF(dc->a.cur.x, dc->a.cur.y, 1, 1)),
                false, true);
  dc->a.cur = POINT{LONG(std::lround(end.x())), LONG(std::lround(end.y()))};
  return TRUE;
}

BOOL AngleArc(HDC hdc, int x, int y, DWORD r, FLOAT startAngle, FLOAT sweepAngle) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return FALSE;
  QRectF rect(x - double(r), y - double(r), 2.0 * r, 2.0 * r);
  QPainterPath path(QPointF(dc->a.cur.x, dc->a.cur.y));
  // Draws the link from the current position and then the arc. The angles go to Qt directly, so
  // the DC's arc direction has no influence here.
  path.arcTo(rect, startAngle, sweepAngle);
  QPointF end = path.currentPosition();
  FillAndStroke(*dc, path, rect.united(QRectF(dc->a.cur.x, dc->a.cur.y, 1, 1)), false, true);
  dc->a.cur = POINT{LONG(std::lround(end.x())), LONG(std::lround(end.y()))};
  return TRUE;
}

BOOL Pie(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return FALSE;
  QPainterPath path = ArcPath(*dc, ArcShape::Pie, l, t, r, b, x1, y1, x2, y2);
  FillAndStroke(*dc, path, QRectF(l, t, r - l, b - t).normalized());
  return TRUE;
}

BOOL Chord(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return FALSE;
  QPainterPath path = ArcPath(*dc, ArcShape::Chord, l, t, r, b, x1, y1, x2, y2);
  FillAndStroke(*dc, path, QRectF(l, t, r - l, b - t).normalized());
  return TRUE;
}

// ---- pixels -------------------------------------------------------------------------------------------
namespace {
// Maps a logical point to the surface pixel containing it, and tells whether that pixel exists. It
// does not look at the clip region; its callers do that.
bool SurfacePoint(DcObj& dc, int x, int y, QPoint& out) {
  if (!dc.surface) return false;
  if (dc.derived != dc.serial) dc.Derive();
  if (dc.simple) {
    out = QPoint(x + dc.dx, y + dc.dy);
  } else {
    QPointF p = dc.xf.map(QPointF(x, y));
    // floor keeps points just left of or above the surface negative, where a cast would move them
    // onto its first column or row.
    out = QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
  }
  return dc.surface->rect().contains(out);
}
}  // namespace

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return CLR_INVALID;
  QPoint p;
  if (!SurfacePoint(*dc, x, y, p) || !dc->clipSurf.contains(p)) return CLR_INVALID;
  // The mapped colour is both stored and returned, so it may differ from the one asked for.
  COLORREF c = dc->Map(color);
  SurfaceAccess acc(*dc, QRect(p, QSize(1, 1)));
  // Written straight into the row, so the binary raster operation has no effect on single pixels.
  reinterpret_cast<QRgb*>(dc->surface.Draw()->scanLine(p.y()))[p.x()] = ToQRgb(c);
  return c;
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC hdc, int x, int y) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return CLR_INVALID;
  QPoint p;
  if (!SurfacePoint(*dc, x, y, p) || !dc->clipSurf.contains(p)) return CLR_INVALID;
  const QImage* img = SourceImage(*dc, QRect(p, QSize(1, 1)));
  return FromQRgb(reinterpret_cast<const QRgb*>(img->constScanLine(p.y()))[p.x()]);
}

// Searches outwards from the start pixel over its four neighbours and fills what it found with the
// DC's brush. FLOODFILLSURFACE spreads over pixels of the given colour; any other type spreads
// until it meets that colour.
BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return FALSE;
  QPoint start;
  if (!SurfacePoint(*dc, x, y, start) || !dc->clipSurf.contains(start)) return FALSE;
  // How far the fill reaches is not known yet, so access covers the whole surface.
  SurfaceAccess acc(*dc, dc->surface->rect());
  QImage& img = *dc->surface.Draw();
  QRgb ref = ToQRgb(dc->Map(color)) & 0xFFFFFF;
  auto inside = [&](int px, int py) {
    QRgb c = reinterpret_cast<const QRgb*>(img.constScanLine(py))[px] & 0xFFFFFF;
    return type == FLOODFILLSURFACE ? c == ref : c != ref;
  };
  if (!inside(start.x(), start.y())) return FALSE;
  // Mark the area first, then fill it with the brush.
  QRegion area;
  std::vector<uint8_t> seen(size_t(img.width()) * size_t(img.height()), 0);
  std::deque<QPoint> todo{start};
  while (!todo.empty()) {
    QPoint q = todo.front();
    todo.pop_front();
    // The range is tested before the index is built, as neighbours of border pixels are queued
    // unchecked.
    if (q.x() < 0 || q.y() < 0 || q.x() >= img.width() || q.y() >= img.height()) continue;
    size_t k = size_t(q.y()) * size_t(img.width()) + size_t(q.x());
    // A pixel can be queued by several neighbours, and seen lets just the first visit count, which
    // also makes the search end.
    if (seen[k] || !dc->clipSurf.contains(q) || !inside(q.x(), q.y())) continue;
    seen[k] = 1;
    area += QRect(q, QSize(1, 1));
    todo.push_back(q + QPoint(1, 0));
    todo.push_back(q - QPoint(1, 0));
    todo.push_back(q + QPoint(0, 1));
    todo.push_back(q - QPoint(0, 1));
  }
  for (const QRect& r : area) FillSurface(*dc, r, dc->a.brush.get());
  return TRUE;
}

BOOL FloodFill(HDC hdc, int x, int y, COLORREF color) { return ExtFloodFill(hdc, x, y, color, FLOODFILLBORDER); }

// ---- region fills ----------------------------------------------------------------------------------------
namespace {
// A simple DC needs just a shift; otherwise the region goes through the full transform.
QRegion RegionToSurface(DcObj& dc, const QRegion& r) {
  if (dc.derived != dc.serial) dc.Derive();
  if (dc.simple) return r.translated(dc.dx, dc.dy);
  return dc.xf.map(r);
}
}  // namespace

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
  DcPtr dc = DcOf(hdc);
  auto r = RegionOf(hrgn);
  auto b = BrushOf(hbr);
  if (!dc || !r || !b) return FALSE;
  // Clipping is left to FillSurface, which cuts each rectangle against the DC's clip region.
  for (const QRect& q : RegionToSurface(*dc, r->rgn)) FillSurface(*dc, q, b.get());
  return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN hrgn) {
  DcPtr dc = DcOf(hdc);
  auto r = RegionOf(hrgn);
  if (!dc || !r) return FALSE;
  for (const QRect& q : RegionToSurface(*dc, r->rgn)) FillSurface(*dc, q, dc->a.brush.get());
  return TRUE;
}

BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h) {
  DcPtr dc = DcOf(hdc);
  auto r = RegionOf(hrgn);
  auto b = BrushOf(hbr);
  if (!dc || !r || !b || w <= 0 || h <= 0) return FALSE;
  const QRegion& g = r->rgn;
  // A point is inner if it stays in the region when moved by w to either side and by h up or down.
  // For a square of pixels 0 to 9 and w = h = 2, pixels 2 to 7 are inner and a frame two pixels
  // wide remains.
  QRegion inner = g.intersected(g.translated(w, 0))
                      .intersected(g.translated(-w, 0))
                      .intersected(g.translated(0, h))
                      .intersected(g.translated(0, -h));
  // The frame is formed in logical units and mapped afterwards, so its width scales with the
  // transform.
  for (const QRect& q : RegionToSurface(*dc, g.subtracted(inner))) FillSurface(*dc, q, b.get());
  return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN hrgn) {
  DcPtr dc = DcOf(hdc);
  auto r = RegionOf(hrgn);
  if (!dc || !r) return FALSE;
  // DSTINVERT reads neither pattern nor source, so no brush is needed. The rectangles of a QRegion
  // do not overlap, so no pixel is inverted twice.
  for (const QRect& q : RegionToSurface(*dc, r->rgn)) FillSurface(*dc, q, nullptr, DSTINVERT);
  return TRUE;
}
