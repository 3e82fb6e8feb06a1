// FillRect and friends, 3-D edges, frame controls, the "Marlett" caption
// glyphs, DrawState, icons, and the fixed Windows-classic system colours and
// metrics.
#include "GdiInternal.h"

#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <cstring>

namespace qtui {

// Draws one glyph by its letter code, with shapes given as fractions of a square. The square is
// the largest that fits the cell, centred in it, so a 30 by 20 cell uses a 20 pixel square
// starting 5 pixels in. Cells under 2 pixels and unknown codes draw nothing. The painter is saved
// and restored, so callers keep their pen, brush and font.
void PaintMarlett(QPainter& p, char16_t g, const QRectF& cell, QColor color) {
  double s = std::min(cell.width(), cell.height());
  if (s < 2) return;
  QPointF o(cell.left() + (cell.width() - s) / 2.0, cell.top() + (cell.height() - s) / 2.0);
  // Snaps a fractional box to whole pixels and keeps each side at least 1 pixel, so thin parts
  // survive at small sizes.
  auto R = [&](double x, double y, double w, double h) {
    return QRectF(o.x() + std::floor(x * s), o.y() + std::floor(y * s), std::max(1.0, std::floor(w * s)),
                  std::max(1.0, std::floor(h * s)));
  };
  // Points are not rounded, unlike the boxes from R; the painter decides which pixels the lines
  // and polygons cover.
  auto P = [&](double x, double y) { return QPointF(o.x() + x * s, o.y() + y * s); };
  // With s = 13 this gives 1 pixel, with s = 18 it gives 2. The shapes below scale their strokes
  // from it.
  double t = std::max(1.0, std::floor(s / 9.0));  // stroke thickness
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  // A hollow window outline: the top bar has its own thickness to stand for a caption, while the
  // other three sides stay 1 pixel.
  auto box = [&](QRectF r, double top) {
    p.fillRect(QRectF(r.left(), r.top(), r.width(), top), color);
    p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), color);
    p.fillRect(QRectF(r.left(), r.top(), 1, r.height()), color);
    p.fillRect(QRectF(r.right() - 1, r.top(), 1, r.height()), color);
  };
  auto tri = [&](QPointF a, QPointF b, QPointF c) { p.drawPolygon(QPolygonF({a, b, c})); };
  // arrows too small for a polygon: rows of 1, 3, 5... pixels
  if (s < 12 && (g == u'3' || g == u'4' || g == u'5' || g == u'6' || g == u'8' || g == u'u')) {
    // With s = 10, n is 4 and the rows are 1, 3, 5 and 7 pixels wide. Up and down arrows stack
    // rows, left and right arrows stack columns, and n stays at least 2 so that a direction can
    // still be seen.
    int n = std::max(2, static_cast<int>(s * 0.45));
    int cx = static_cast<int>(o.x() + s / 2), cy = static_cast<int>(o.y() + s / 2);
    for (int k = 0; k < n; ++k) {
      // Up and left arrows start at their point, so the width grows with k. The other directions
      // end at their point, so the count runs backwards.
      int at = (g == u'5' || g == u'3') ? k : n - 1 - k;  // distance from the point
      if (g == u'5' || g == u'6' || g == u'u')
        p.fillRect(QRectF(cx - at, cy - n / 2 + k, 2 * at + 1, 1), color);
      else
        p.fillRect(QRectF(cx - n / 2 + k, cy - at, 1, 2 * at + 1), color);
    }
    // This path leaves before the switch, so it has to balance the save itself.
    p.restore();
    return;
  }
  switch (g) {
    case u'0':  // minimise
      p.fillRect(R(0.22, 0.70, 0.48, 0), color);
      p.fillRect(QRectF(R(0.22, 0.70, 0.48, 0).left(), R(0.22, 0.70, 0.48, 0).top(), std::floor(0.48 * s), 2 * t),
                 color);
      break;
    case u'1':  // maximise
      box(R(0.16, 0.16, 0.68, 0.66), 2 * t);
      break;
    case u'2': {  // restore
      box(R(0.34, 0.12, 0.52, 0.46), 2 * t);
      QRectF front = R(0.14, 0.38, 0.52, 0.46);
      p.fillRect(front, Qt::transparent);
      box(front, 2 * t);
      break;
    }
    case u'r': {  // close
      QPen pen(color, std::max(1.5, t * 1.6), Qt::SolidLine, Qt::SquareCap);
      p.setPen(pen);
      p.drawLine(P(0.25, 0.25), P(0.70, 0.70));
      p.drawLine(P(0.70, 0.25), P(0.25, 0.70));
      break;
    }
    case u'3':  // left
      tri(P(0.30, 0.50), P(0.62, 0.18), P(0.62, 0.82));
      break;
    case u'4':  // right
    case u'8':
      tri(P(0.70, 0.50), P(0.38, 0.18), P(0.38, 0.82));
      break;
    case u'5':  // up
      tri(P(0.50, 0.30), P(0.18, 0.62), P(0.82, 0.62));
      break;
    case u'6':  // down
    case u'u':
      tri(P(0.50, 0.70), P(0.18, 0.38), P(0.82, 0.38));
      break;
    case u'a':
    case u'b': {  // check mark
      QPen pen(color, std::max(1.0, t * 1.5));
      p.setPen(pen);
      QPolygonF m({P(0.22, 0.50), P(0.40, 0.68), P(0.76, 0.30)});
      p.drawPolyline(m);
      break;
    }
    case u'h':
    case u'i':  // bullets
      p.drawEllipse(R(0.36, 0.36, 0.28, 0.28));
      break;
    case u'n':
    case u'l':
    case u'm':  // radio rings
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(color, 1));
      p.drawEllipse(R(0.15, 0.15, 0.70, 0.70));
      break;
    case u'o':
    case u'p': {  // size grip strokes
      QPen pen(color, 1);
      p.setPen(pen);
      // Three parallel diagonals, at k = 0.3, 0.55 and 0.8, each shorter and nearer the bottom
      // right corner than the one before.
      for (double k = 0.3; k < 0.95; k += 0.25) p.drawLine(P(k, 0.95), P(0.95, k));
      break;
    }
    case u's': {  // help
      QFont f(QStringLiteral("Arial"));
      // Qt needs a pixel size above zero, and s * 0.8 truncates to 1 for the smallest cell that
      // gets this far.
      f.setPixelSize(std::max(1, int(s * 0.8)));
      f.setBold(true);
      p.setFont(f);
      p.setPen(color);
      p.drawText(cell, Qt::AlignCenter, QStringLiteral("?"));
      break;
    }
    default:
      break;
  }
  p.restore();
}

}  // namespace qtui

using namespace qtui;

namespace {
// Lets callers pass either a real handle or a small number. Values 1 to 31 map to colour indexes 0
// to 30, so COLOR_WINDOW + 1 = 6 yields the brush for index 5. Null is outside that range and
// passes through unchanged.
HBRUSH ResolveBrush(HBRUSH hbr) {
  // (HBRUSH)(COLOR_xxx + 1) names a system colour, as in window classes.
  uintptr_t v = reinterpret_cast<uintptr_t>(hbr);
  if (v >= 1 && v <= 31) return SysColorBrush(int(v - 1));
  return hbr;
}

// Fills a rectangle given in logical units, with right and bottom excluded. Empty or inverted
// rectangles are dropped here, which lets the callers pass strips that may have collapsed to
// nothing. The brush may be null when the raster operation does not use one, as in InvertRect.
void FillLogical(DcObj& dc, int l, int t, int r, int b, BrushObj* brush, DWORD rop = PATCOPY) {
  if (r <= l || b <= t) return;
  FillSurface(dc, ToSurface(dc, l, t, r, b), brush, rop);
}

// Uses a brush object on the stack, so a one-off colour needs no handle to register and delete.
void FillColor(DcObj& dc, int l, int t, int r, int b, COLORREF c) {
  BrushObj br;
  br.color = c;
  FillLogical(dc, l, t, r, b, &br);
}
}  // namespace

int FillRect(HDC hdc, const RECT* rc, HBRUSH hbr) {
  DcPtr dc = DcOf(hdc);
  // The returned pointer is held until the fill is done. An empty rectangle still counts as
  // success; a bad DC, rectangle or brush returns 0.
  auto b = BrushOf(ResolveBrush(hbr));
  if (!dc || !rc || !b) return 0;
  FillLogical(*dc, rc->left, rc->top, rc->right, rc->bottom, b.get());
  return 1;
}

// Paints a 1 pixel frame just inside the rectangle from four fills. For 0,0,10,5 these are rows 0
// and 4 at full width, then columns 0 and 9 for rows 1 to 3.
int FrameRect(HDC hdc, const RECT* rc, HBRUSH hbr) {
  DcPtr dc = DcOf(hdc);
  auto b = BrushOf(ResolveBrush(hbr));
  if (!dc || !rc || !b) return 0;
  int l = rc->left, t = rc->top, r = rc->right, bt = rc->bottom;
  if (r <= l || bt <= t) return 1;
  FillLogical(*dc, l, t, r, t + 1, b.get());
  FillLogical(*dc, l, bt - 1, r, bt, b.get());
  // The side strips leave out the corner rows already painted. In a frame 1 or 2 pixels high they
  // are empty and FillLogical skips them.
  FillLogical(*dc, l, t + 1, l + 1, bt - 1, b.get());
  FillLogical(*dc, r - 1, t + 1, r, bt - 1, b.get());
  return 1;
}

// Inverts the destination with no brush, so a second call on the same rectangle restores the
// pixels.
BOOL InvertRect(HDC hdc, const RECT* rc) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !rc) return FALSE;
  FillLogical(*dc, rc->left, rc->top, rc->right, rc->bottom, nullptr, DSTINVERT);
  return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rc) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !rc || !dc->surface) return FALSE;
  QRect r = ToSurface(*dc, *rc);
  if (r.width() <= 0 || r.height() <= 0) return TRUE;
  // The clip region is read directly in flip below, so the DC's derived state has to match its
  // current serial first.
  if (dc->derived != dc->serial) dc->Derive();
  SurfaceAccess acc(*dc, r);
  QImage& img = *dc->surface.Draw();
  // Every other pixel of the frame inverted: drawing it again removes it.
  auto flip = [&](int x, int y) {
    // The dot pattern depends on surface coordinates, not on the rectangle's corner, so the same
    // rectangle picks the same pixels each time. Pixels outside the image or the clip are skipped,
    // since this code writes to memory without going through the painter.
    if (((x + y) & 1) || !img.rect().contains(x, y) || !dc->clipSurf.contains(QPoint(x, y))) return;
    QRgb& px = reinterpret_cast<QRgb*>(img.scanLine(y))[x];
    // Flips the three colour bytes and leaves alpha as it was.
    px ^= 0x00FFFFFFu;
  };
  for (int x = r.left(); x <= r.right(); ++x) {
    flip(x, r.top());
    // In a rectangle one row high, top and bottom are the same row. Flipping it twice would cancel
    // the frame out.
    if (r.bottom() != r.top()) flip(x, r.bottom());
  }
  // The corners belong to the horizontal pass, so this one starts a row lower and stops a row
  // earlier. QRect's right and bottom are the last pixels inside, not one past them.
  for (int y = r.top() + 1; y < r.bottom(); ++y) {
    flip(r.left(), y);
    if (r.right() != r.left()) flip(r.right(), y);
  }
  return TRUE;
}

// ---- edges -------------------------------------------------------------------------------------------
namespace {
// Draws one ring of an edge and shrinks r by 1 on each side that was drawn, so the next call lands
// inside it. With BF_RECT, 0,0,10,10 becomes 1,1,9,9. An empty rectangle is left untouched.
void Border(DcObj& dc, RECT& r, UINT flags, COLORREF tl, COLORREF br) {
  int l = r.left, t = r.top, rr = r.right, b = r.bottom;
  if (rr <= l || b <= t) return;
  if (flags & BF_LEFT) FillColor(dc, l, t, l + 1, b, tl);
  if (flags & BF_TOP) FillColor(dc, l, t, rr, t + 1, tl);
  // Right and bottom come after left and top, so the top right and bottom left corners end up in
  // the br colour.
  if (flags & BF_RIGHT) FillColor(dc, rr - 1, t, rr, b, br);
  if (flags & BF_BOTTOM) FillColor(dc, l, b - 1, rr, b, br);
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_RIGHT) --r.right;
  if (flags & BF_BOTTOM) --r.bottom;
}
}  // namespace

// Draws up to two nested rings, outer first, and then fills what remains. The work is done on a
// copy of the rectangle, and the caller's is written only with BF_ADJUST. A diagonal edge returns
// early, so neither the fill nor the adjustment applies to it.
BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT flags) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !qrc) return FALSE;
  RECT r = *qrc;
  UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
  if (flags & BF_DIAGONAL) {
    // Diagonal edges: one line from the start corner to the end corner.
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor((edge & BDR_SUNKEN) ? COLOR_3DSHADOW : COLOR_3DHILIGHT));
    HGDIOBJ old = SelectObject(hdc, pen);
    // The side flags choose the start corner and the line runs to the opposite one. BF_LEFT with
    // BF_TOP goes from top left to bottom right; BF_LEFT alone goes from bottom left to top right.
    int x0 = (flags & BF_LEFT) ? r.left : r.right - 1, y0 = (flags & BF_TOP) ? r.top : r.bottom - 1;
    MoveToEx(hdc, x0, y0, nullptr);
    LineTo(hdc, (flags & BF_LEFT) ? r.right - 1 : r.left, (flags & BF_TOP) ? r.bottom - 1 : r.top);
    // The old pen goes back first, so the pen being deleted is no longer selected in the DC.
    SelectObject(hdc, old);
    DeleteObject(pen);
    return TRUE;
  }
  // Mono wins over flat when both are set. In both styles a ring has one colour all round, so
  // raised and sunken look alike; only the presence of outer and inner bits matters.
  if (flags & BF_MONO) {
    if (outer) Border(*dc, r, flags, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
    if (inner) Border(*dc, r, flags, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW));
  } else if (flags & BF_FLAT) {
    if (outer) Border(*dc, r, flags, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DSHADOW));
    if (inner) Border(*dc, r, flags, GetSysColor(COLOR_3DFACE), GetSysColor(COLOR_3DFACE));
  } else {
    // The light colour goes to the top left for raised rings and to the bottom right for sunken
    // ones. Raised is tested first and wins if both bits of a pair are set.
    if (outer & BDR_RAISEDOUTER)
      Border(*dc, r, flags, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    else if (outer & BDR_SUNKENOUTER)
      Border(*dc, r, flags, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT));
    if (inner & BDR_RAISEDINNER)
      Border(*dc, r, flags, GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW));
    else if (inner & BDR_SUNKENINNER)
      Border(*dc, r, flags, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
  }
  // r has already shrunk past the rings. EDGE_RAISED with BF_RECT on 0,0,20,20 leaves 2,2,18,18 to
  // fill.
  if (flags & BF_MIDDLE)
    FillColor(*dc, r.left, r.top, r.right, r.bottom, GetSysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE));
  if (flags & BF_ADJUST) *qrc = r;
  return TRUE;
}

// ---- frame controls -------------------------------------------------------------------------------------
BOOL QtDrawMarlettGlyph(HDC hdc, WCHAR glyph, const RECT* rc, COLORREF color) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !rc || !dc->surface) return FALSE;
  // The surface rectangle is for SurfaceAccess, while the painter below is given the logical one.
  QRect r = ToSurface(*dc, *rc);
  SurfaceAccess acc(*dc, r);
  QPainter& p = dc->P();
  // An earlier raster operation may have left another composition mode on the painter. appliedComp
  // records the mode in force and has to change together with it.
  if (dc->appliedComp != R2_COPYPEN) {
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    dc->appliedComp = R2_COPYPEN;
  }
  PaintMarlett(p, glyph, QRectF(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top),
               QColor(ToQRgb(dc->Map(color))));
  // Clears the record of which pen and brush the painter holds, so later drawing does not rely on
  // it.
  dc->appliedPen = dc->appliedBrush = 0;
  return TRUE;
}

namespace {
// Returns the largest centred square; odd remainders round down. A 20 by 15 rectangle at the
// origin gives 2,0,17,15.
RECT Square(const RECT& r) {
  int s = std::min(r.right - r.left, r.bottom - r.top);
  int x = r.left + (r.right - r.left - s) / 2, y = r.top + (r.bottom - r.top - s) / 2;
  return RECT{x, y, x + s, y + s};
}

// Draws a button face with a glyph centred on it, leaving the caller's rectangle as it was. A 16
// by 16 raised button has 12 pixels inside its edge and a padding of 1, so the glyph gets 10,
// which is small enough for the pixel-row arrows in PaintMarlett.
void GlyphButton(HDC hdc, LPRECT rc, UINT state, WCHAR glyph) {
  RECT r = *rc;
  if (!(state & DFCS_TRANSPARENT)) {
    UINT edge = (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED;
    // BF_ADJUST acts on the local copy, so the glyph is measured from the inside of the edge. With
    // DFCS_TRANSPARENT there is no edge and the glyph uses the full rectangle.
    DrawEdge(hdc, &r, edge, BF_RECT | BF_MIDDLE | BF_ADJUST | ((state & DFCS_FLAT) ? BF_FLAT : 0));
  }
  RECT g = Square(r);
  int pad = std::max<LONG>(1, (g.right - g.left) / 8);
  g.left += pad;
  g.top += pad;
  g.right -= pad;
  g.bottom -= pad;
  // The whole glyph moves one pixel right and down to follow the pressed face; its size does not
  // change.
  if (state & DFCS_PUSHED) {
    g.left += 1;
    g.right += 1;
    g.top += 1;
    g.bottom += 1;
  }
  if (state & DFCS_INACTIVE) {
    RECT h{g.left + 1, g.top + 1, g.right + 1, g.bottom + 1};
    // The embossed look depends on this order: the light copy, one pixel down and right, goes
    // first and the grey one covers most of it.
    QtDrawMarlettGlyph(hdc, glyph, &h, GetSysColor(COLOR_3DHILIGHT));
    QtDrawMarlettGlyph(hdc, glyph, &g, GetSysColor(COLOR_3DSHADOW));
  } else {
    QtDrawMarlettGlyph(hdc, glyph, &g, GetSysColor(COLOR_BTNTEXT));
  }
}
}  // namespace

BOOL DrawFrameControl(HDC hdc, LPRECT rc, UINT type, UINT state) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !rc) return FALSE;
  // The low byte selects the variant within a type. The higher bits hold states such as pushed,
  // checked or flat.
  UINT kind = state & 0xFF;
  switch (type) {
    case DFC_BUTTON: {
      if (kind & DFCS_BUTTONPUSH) {
        RECT r = *rc;
        UINT edge = (state & (DFCS_PUSHED | DFCS_CHECKED)) ? EDGE_SUNKEN : EDGE_RAISED;
        DrawEdge(hdc, &r, edge, BF_RECT | BF_MIDDLE | BF_SOFT | ((state & DFCS_FLAT) ? BF_FLAT : 0) |
                                   ((state & DFCS_ADJUSTRECT) ? BF_ADJUST : 0));
        // The checkered face marks a button that is latched but not being pressed. While it is
        // pushed it keeps the plain face from DrawEdge.
        if ((state & DFCS_CHECKED) && !(state & DFCS_PUSHED)) {
          // a button held down by its state: a checkered light face inside the sunken edge
          RECT in{rc->left + 2, rc->top + 2, rc->right - 2, rc->bottom - 2};
          QRect q = ToSurface(*dc, in);
          if (q.width() > 0 && q.height() > 0) {
            SurfaceAccess acc(*dc, q);
            QPainter& p = dc->P();
            if (dc->appliedComp != R2_COPYPEN) {
              p.setCompositionMode(QPainter::CompositionMode_SourceOver);
              dc->appliedComp = R2_COPYPEN;
            }
            QRectF f(in.left, in.top, in.right - in.left, in.bottom - in.top);
            p.fillRect(f, QColor(ToQRgb(GetSysColor(COLOR_3DFACE))));
            // Fixes the pattern's starting point, so it does not depend on a brush origin set by
            // earlier drawing.
            p.setBrushOrigin(0, 0);
            p.fillRect(f, QBrush(QColor(ToQRgb(GetSysColor(COLOR_3DHILIGHT))), Qt::Dense4Pattern));
            dc->appliedPen = dc->appliedBrush = 0;
          }
        }
        // Written back last, since the checkered fill above still needs the original rectangle.
        if (state & DFCS_ADJUSTRECT) *rc = r;
        return TRUE;
      }
      RECT box = Square(*rc);
      // The box is at most 13 pixels and is centred in the square. In a 20 pixel square it starts
      // (20 - 13) / 2 = 3 pixels in.
      int s = std::min<LONG>(13, box.right - box.left);
      box.left += (box.right - box.left - s) / 2;
      box.top += (box.bottom - box.top - s) / 2;
      box.right = box.left + s;
      box.bottom = box.top + s;
      // an indeterminate box: a grey check on a grey face
      bool third = kind == DFCS_BUTTON3STATE && (state & DFCS_CHECKED);
      bool gray = (state & (DFCS_PUSHED | DFCS_INACTIVE)) != 0 || third;
      // Inactive takes priority over the third state, which takes priority over the normal text
      // colour.
      COLORREF ink = GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : third ? COLOR_3DSHADOW : COLOR_WINDOWTEXT);
      // The three radio variants share one drawing, outline and fill included; no separate mask is
      // produced.
      if (kind & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) {
        QRect q = ToSurface(*dc, box);
        SurfaceAccess acc(*dc, q);
        QPainter& p = dc->P();
        if (dc->appliedComp != R2_COPYPEN) {
          p.setCompositionMode(QPainter::CompositionMode_SourceOver);
          dc->appliedComp = R2_COPYPEN;
        }
        // A 1 pixel outline adds a pixel to the ellipse's extent, so the size is s - 1 to stay
        // within the box.
        QRectF c(box.left, box.top, s - 1, s - 1);
        p.setPen(QColor(ToQRgb(GetSysColor(COLOR_3DSHADOW))));
        p.setBrush(QColor(ToQRgb(GetSysColor(gray ? COLOR_3DFACE : COLOR_WINDOW))));
        p.drawEllipse(c);
        if (state & DFCS_CHECKED) {
          p.setPen(Qt::NoPen);
          p.setBrush(QColor(ToQRgb(ink)));
          // The dot is the circle inset by a third of s on each side. With s = 13 the 12 pixel
          // circle is inset by 4.33, leaving a dot about 3.3 across.
          p.drawEllipse(c.adjusted(s / 3.0, s / 3.0, -s / 3.0, -s / 3.0));
        }
        // The pen and brush were set straight on the painter, so the DC's record of them no longer
        // holds.
        dc->appliedPen = dc->appliedBrush = 0;
        return TRUE;
      }
      // check box
      RECT r = box;
      // BF_ADJUST moves r inside the edge for the fill and the check mark. A normal 13 pixel box
      // leaves 9 pixels, a flat one with its single ring leaves 11.
      DrawEdge(hdc, &r, (state & DFCS_FLAT) ? BDR_SUNKENOUTER : EDGE_SUNKEN,
               BF_RECT | BF_ADJUST | ((state & DFCS_FLAT) ? BF_FLAT : 0) | ((state & DFCS_MONO) ? BF_MONO : 0));
      FillColor(*dc, r.left, r.top, r.right, r.bottom, GetSysColor(gray ? COLOR_3DFACE : COLOR_WINDOW));
      if (state & DFCS_CHECKED) QtDrawMarlettGlyph(hdc, u'a', &r, ink);
      return TRUE;
    }
    case DFC_CAPTION: {
      // Any variant not named here falls to the close glyph.
      WCHAR g = kind == DFCS_CAPTIONMIN ? u'0' : kind == DFCS_CAPTIONMAX ? u'1' : kind == DFCS_CAPTIONRESTORE ? u'2'
                                                                      : kind == DFCS_CAPTIONHELP ? u's'
                                                                                                  : u'r';
      GlyphButton(hdc, rc, state, g);
      return TRUE;
    }
    case DFC_SCROLL: {
      // The grip has no button edge, only a face-coloured background with the strokes over it.
      // Left and right grips are drawn alike.
      if (kind & (DFCS_SCROLLSIZEGRIP | DFCS_SCROLLSIZEGRIPRIGHT)) {
        FillColor(*dc, rc->left, rc->top, rc->right, rc->bottom, GetSysColor(COLOR_3DFACE));
        RECT g = *rc;
        QtDrawMarlettGlyph(hdc, u'o', &g, GetSysColor(COLOR_3DSHADOW));
        return TRUE;
      }
      // Down is the fallback, so a combo box button gets the down arrow too.
      WCHAR g = kind == DFCS_SCROLLUP ? u'5' : kind == DFCS_SCROLLLEFT ? u'3' : kind == DFCS_SCROLLRIGHT ? u'4' : u'6';
      GlyphButton(hdc, rc, state, g);
      return TRUE;
    }
    case DFC_MENU:
    case DFC_POPUPMENU: {
      // Menu glyphs are black on white, for use as masks.
      FillColor(*dc, rc->left, rc->top, rc->right, rc->bottom, 0xFFFFFF);
      // Variants other than check and bullet get the right-pointing arrow.
      WCHAR g = kind == DFCS_MENUCHECK ? u'a' : kind == DFCS_MENUBULLET ? u'h' : u'8';
      QtDrawMarlettGlyph(hdc, g, rc, 0x000000);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// ---- icons ----------------------------------------------------------------------------------------------
namespace qtui {
// Wraps an image as a registered icon or cursor in premultiplied ARGB, the form the drawing code
// expects. The hotspot passed in counts only for cursors; an icon gets its centre, for example
// 16,16 for 32 by 32. A null image gives a null handle.
HICON IconFromImage(const QImage& img, bool isIcon, POINT hotspot) {
  if (img.isNull()) return nullptr;
  auto o = std::make_shared<IconObj>();
  o->image = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  o->isIcon = isIcon;
  o->hotspot = isIcon ? POINT{img.width() / 2, img.height() / 2} : hotspot;
  return static_cast<HICON>(Register(o));
}
}  // namespace qtui

// Builds one ARGB image from the two bitmaps. A mask is required even when the colour bitmap
// carries its own alpha. Without a colour bitmap, both masks are taken from the upper and lower
// halves of the mask bitmap.
HICON CreateIconIndirect(PICONINFO ii) {
  if (!ii || !ii->hbmMask) return nullptr;
  QImage mask = ImageOfBitmap(ii->hbmMask);
  if (mask.isNull()) return nullptr;
  QImage out;
  if (ii->hbmColor) {
    BitmapPtr cb = BitmapOf(ii->hbmColor);
    if (!cb) return nullptr;
    QImage color = ImageOfBitmap(ii->hbmColor);
    // Alpha is believed only if at least one pixel of a 32-bit DIB has it. A bitmap with all alpha
    // bytes zero would otherwise turn into an invisible icon, so it uses the mask instead.
    bool hasAlpha = false;
    if (cb->dib && cb->bpp == 32)
      for (int y = 0; y < color.height() && !hasAlpha; ++y)
        for (int x = 0; x < color.width(); ++x)
          if (qAlpha(color.pixel(x, y)) != 0) {
            hasAlpha = true;
            break;
          }
    out = QImage(color.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < color.height(); ++y)
      for (int x = 0; x < color.width(); ++x) {
        QRgb c = reinterpret_cast<const QRgb*>(color.constScanLine(y))[x];
        // White in the mask means transparent. Pixels beyond the mask's size count as opaque, so a
        // mask smaller than the colour bitmap does not cut the icon off.
        bool transparent = y < mask.height() && x < mask.width() && (mask.pixel(x, y) & 0xFFFFFF) != 0;
        QRgb v;
        if (hasAlpha)
          v = c;
        else
          v = transparent ? 0u : (c | 0xFF000000u);
        reinterpret_cast<QRgb*>(out.scanLine(y))[x] = v;
      }
  } else {
    // Monochrome: AND mask above, XOR mask below.
    int h = mask.height() / 2;
    out = QImage(mask.width(), h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < mask.width(); ++x) {
        // For a mask 64 rows high the icon has 32, and icon row 5 combines mask rows 5 and 37.
        bool andBit = (mask.pixel(x, y) & 0xFFFFFF) != 0, xorBit = (mask.pixel(x, y + h) & 0xFFFFFF) != 0;
        // Both bits set means "invert the screen", which an ARGB pixel cannot express, so it
        // becomes opaque black. AND alone is transparent, XOR alone is white, and neither is
        // black.
        QRgb v = andBit ? (xorBit ? 0xFF000000u : 0u) : (xorBit ? 0xFFFFFFFFu : 0xFF000000u);
        out.setPixel(x, y, v);
      }
  }
  return IconFromImage(out, ii->fIcon != 0, POINT{LONG(ii->xHotspot), LONG(ii->yHotspot)});
}

HICON CopyIcon(HICON h) {
  auto i = IconOf(h);
  if (!i) return nullptr;
  auto o = std::make_shared<IconObj>(*i);
  // The copy starts with fresh bookkeeping. If it stayed marked as shared, DestroyIcon would never
  // unregister it.
  o->shared = false;
  o->selectCount = 0;
  o->deletePending = false;
  return static_cast<HICON>(Register(o));
}

BOOL DestroyIcon(HICON h) {
  auto i = IconOf(h);
  if (!i) return FALSE;
  // Destroying a shared icon reports success but keeps it registered, so its other users still
  // have a valid handle.
  if (!i->shared) Unregister(h);
  return TRUE;
}

BOOL DestroyCursor(HCURSOR h) { return DestroyIcon(h); }

// Hands back two newly made bitmaps, which the caller must delete. The colour bitmap is filled in
// even for an icon that was built from a monochrome mask.
BOOL GetIconInfo(HICON h, PICONINFO ii) {
  auto i = IconOf(h);
  if (!i || !ii) return FALSE;
  ii->fIcon = i->isIcon;
  ii->xHotspot = DWORD(i->hotspot.x);
  ii->yHotspot = DWORD(i->hotspot.y);
  ii->hbmColor = BitmapFromImage(i->image);
  // Black for any pixel with some alpha and white for fully transparent ones, the same convention
  // CreateIconIndirect reads.
  QImage mask(i->image.size(), QImage::Format_RGB32);
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < mask.width(); ++x) mask.setPixel(x, y, qAlpha(i->image.pixel(x, y)) ? 0xFF000000u : 0xFFFFFFFFu);
  ii->hbmMask = CreateBitmap(mask.width(), mask.height(), 1, 1, nullptr);
  BitmapPtr mb = BitmapOf(ii->hbmMask);
  // The bitmap is created as 1 bit per pixel, and its pixels are then supplied by replacing its
  // image.
  if (mb) mb->img = mask;
  return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON hIcon, int cx, int cy, UINT, HBRUSH flicker, UINT flags) {
  DcPtr dc = DcOf(hdc);
  auto icon = IconOf(hIcon);
  if (!dc || !icon || !dc->surface) return FALSE;
  // A zero size means the system size with DI_DEFAULTSIZE, or else the image's own size. Width and
  // height are decided separately.
  if (cx == 0) cx = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(icon->isIcon ? SM_CXICON : SM_CXCURSOR) : icon->image.width();
  if (cy == 0) cy = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(icon->isIcon ? SM_CYICON : SM_CYCURSOR) : icon->image.height();
  // The background goes straight onto the destination before the icon is blended over it. FillRect
  // resolves the brush, so a system colour number works here as well.
  if (flicker) {
    RECT r{x, y, x + cx, y + cy};
    FillRect(hdc, &r, flicker);
  }
  QRect target = ToSurface(*dc, x, y, x + cx, y + cy);
  SurfaceAccess acc(*dc, target);
  QPainter& p = dc->P();
  QImage img = icon->image;
  if ((flags & DI_NORMAL) == DI_MASK) {
    // the mask alone: black where the icon is opaque
    QImage m(img.size(), QImage::Format_ARGB32_Premultiplied);
    for (int yy = 0; yy < img.height(); ++yy)
      for (int xx = 0; xx < img.width(); ++xx) m.setPixel(xx, yy, qAlpha(img.pixel(xx, yy)) ? 0xFF000000u : 0u);
    img = m;
  }
  bool copy = (flags & DI_NORMAL) == DI_IMAGE;
  p.setCompositionMode(copy ? QPainter::CompositionMode_Source : QPainter::CompositionMode_SourceOver);
  // Minus one matches no raster operation code, so the next drawing call sees a mismatch and sets
  // its own mode. Image-only drawing replaces the destination, transparent pixels included, and
  // that mode must not linger.
  dc->appliedComp = copy ? -1 : R2_COPYPEN;
  // At natural size the pixels go through without resampling; other sizes are smoothed.
  if (cx == img.width() && cy == img.height())
    p.drawImage(QPoint(x, y), img);
  else
    p.drawImage(QRectF(x, y, cx, cy), img.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  return TRUE;
}

// Zero sizes with DI_DEFAULTSIZE make the icon 32 by 32 through GetSystemMetrics, whatever the
// size of its image.
BOOL DrawIcon(HDC hdc, int x, int y, HICON h) { return DrawIconEx(hdc, x, y, h, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE); }

// ---- DrawState -----------------------------------------------------------------------------------------
BOOL DrawStateW(HDC hdc, HBRUSH hbrFore, DRAWSTATEPROC proc, LPARAM lData, WPARAM wData, int x, int y, int cx,
                int cy, UINT flags) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return FALSE;
  UINT type = flags & 0x000F;
  // Size of the item when not given.
  if (cx == 0 || cy == 0) {
    SIZE s{0, 0};
    if (type == DST_TEXT || type == DST_PREFIXTEXT) {
      LPCWSTR t = reinterpret_cast<LPCWSTR>(lData);
      int n = int(wData);
      // A zero length means the text ends at its terminator, so it is counted here and again
      // before drawing.
      if (n == 0 && t)
        while (t[n]) ++n;
      RECT r{0, 0, 0, 0};
      DrawTextW(hdc, t, n, &r, DT_CALCRECT | DT_SINGLELINE | (type == DST_TEXT ? DT_NOPREFIX : 0));
      s = SIZE{r.right, r.bottom};
    } else if (type == DST_ICON) {
      if (auto i = IconOf(reinterpret_cast<HICON>(lData))) s = SIZE{i->image.width(), i->image.height()};
    } else if (type == DST_BITMAP) {
      BITMAP bm{};
      if (GetObjectW(reinterpret_cast<HBITMAP>(lData), sizeof bm, &bm)) s = SIZE{bm.bmWidth, bm.bmHeight};
    }
    if (cx == 0) cx = s.cx;
    if (cy == 0) cy = s.cy;
  }
  // An item with no size is not an error. This includes a DST_COMPLEX item without explicit
  // dimensions, since there is nothing to measure it by.
  if (cx <= 0 || cy <= 0) return TRUE;
  // Render the item into a scratch bitmap over white.
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = cx;
  // A negative height makes the bitmap top-down, so row 0 is the top row.
  bi.bmiHeader.biHeight = -cy;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP hb = CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC mdc = CreateCompatibleDC(hdc);
  HGDIOBJ oldBm = SelectObject(mdc, hb);
  RECT all{0, 0, cx, cy};
  // Mask output keeps only dark pixels, so text is drawn black in these modes; a light text colour
  // would otherwise vanish.
  bool mono = (flags & (DSS_DISABLED | DSS_MONO)) != 0;
  FillRect(mdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  if (type == DST_TEXT || type == DST_PREFIXTEXT) {
    // The scratch DC does not share the caller's font, so it is selected here to match the size
    // measured above.
    SelectObject(mdc, dc->a.font ? dc->a.font->handle : GetStockObject(SYSTEM_FONT));
    SetBkMode(mdc, TRANSPARENT);
    SetTextColor(mdc, mono ? 0x000000 : dc->a.text);
    LPCWSTR t = reinterpret_cast<LPCWSTR>(lData);
    int n = int(wData);
    if (n == 0 && t)
      while (t[n]) ++n;
    UINT fmt = DT_SINGLELINE | DT_NOCLIP | (type == DST_TEXT ? DT_NOPREFIX : 0) |
               ((flags & DSS_HIDEPREFIX) ? DT_HIDEPREFIX : 0) | ((flags & DSS_PREFIXONLY) ? DT_PREFIXONLY : 0);
    DrawTextW(mdc, t, n, &all, fmt);
  } else if (type == DST_ICON) {
    DrawIconEx(mdc, 0, 0, reinterpret_cast<HICON>(lData), cx, cy, 0, nullptr, DI_NORMAL);
  } else if (type == DST_BITMAP) {
    HDC bdc = CreateCompatibleDC(hdc);
    HGDIOBJ ob = SelectObject(bdc, reinterpret_cast<HBITMAP>(lData));
    BitBlt(mdc, 0, 0, cx, cy, bdc, 0, 0, SRCCOPY);
    // The caller's bitmap is released from the temporary DC before that DC is deleted.
    SelectObject(bdc, ob);
    DeleteDC(bdc);
  } else if (type == DST_COMPLEX && proc) {
    proc(mdc, lData, wData, cx, cy);
  }
  // The scratch bitmap has to leave its DC before it is read and deleted.
  SelectObject(mdc, oldBm);
  DeleteDC(mdc);
  QImage item = ImageOfBitmap(hb);
  DeleteObject(hb);
  // One pixel larger each way, to leave room for the offset highlight of a disabled item.
  QRect target = ToSurface(*dc, x, y, x + cx + 1, y + cy + 1);
  SurfaceAccess acc(*dc, target);
  auto paintMask = [&](int ox, int oy, COLORREF c) {
    QImage m(item.size(), QImage::Format_ARGB32_Premultiplied);
    QRgb ink = ToQRgb(dc->Map(c));
    for (int yy = 0; yy < item.height(); ++yy)
      for (int xx = 0; xx < item.width(); ++xx) {
        QRgb v = item.pixel(xx, yy);
        // Dark pixels become ink and light ones transparent. A grey of 128 is kept and one of 192
        // is dropped, which also removes the white background.
        m.setPixel(xx, yy, qGray(v) < 160 ? ink : 0u);
      }
    QPainter& p = dc->P();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    dc->appliedComp = R2_COPYPEN;
    p.drawImage(QPoint(ox, oy), m);
  };
  if (flags & DSS_DISABLED) {
    // The highlight goes first, so the shadow copy lies on top and the light shows only along its
    // lower right.
    paintMask(x + 1, y + 1, GetSysColor(COLOR_3DHILIGHT));
    paintMask(x, y, GetSysColor(COLOR_3DSHADOW));
  } else if (flags & DSS_MONO) {
    auto b = BrushOf(ResolveBrush(hbrFore));
    // Without a usable brush the DC's text colour is used.
    paintMask(x, y, b ? b->color : dc->a.text);
  } else {
    // Normal: everything but the white background.
    QImage m = item.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int yy = 0; yy < m.height(); ++yy) {
      QRgb* row = reinterpret_cast<QRgb*>(m.scanLine(yy));
      for (int xx = 0; xx < m.width(); ++xx)
        if ((row[xx] & 0xFFFFFF) == 0xFFFFFF && type != DST_BITMAP) row[xx] = 0;
        else row[xx] |= 0xFF000000u;
    }
    // Replaces alternate pixels with the highlight colour. Starting each row at its parity makes a
    // checkerboard instead of stripes, and transparent pixels stay transparent.
    if (flags & DSS_UNION)
      for (int yy = 0; yy < m.height(); ++yy)
        for (int xx = (yy & 1); xx < m.width(); xx += 2)
          if (qAlpha(m.pixel(xx, yy))) m.setPixel(xx, yy, ToQRgb(GetSysColor(COLOR_HIGHLIGHT)));
    QPainter& p = dc->P();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    dc->appliedComp = R2_COPYPEN;
    p.drawImage(QPoint(x, y), m);
  }
  return TRUE;
}

// ---- system colours, metrics and parameters ------------------------------------------------------------------
namespace {
// Indexed by the COLOR_xxx constants: entry 5 is COLOR_WINDOW and entry 15 is COLOR_3DFACE.
// SetSysColors changes it at run time, so colours should be fetched when drawing rather than
// cached.
COLORREF g_sysColors[31] = {
    RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(181, 181, 181), RGB(0, 0, 128),     RGB(166, 202, 240), RGB(192, 192, 192), RGB(10, 36, 106),
    RGB(212, 208, 200)};

// A negative height asks for that character height rather than the cell height.
LOGFONTW SysFont(LONG height, LONG weight) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = GB2312_CHARSET;
  const char16_t face[] = u"宋体";
  // sizeof counts the terminator, so the copied name is closed. The array's 16-bit units must
  // match those of lfFaceName.
  std::memcpy(lf.lfFaceName, face, sizeof face);
  return lf;
}
}  // namespace

// An index outside 0 to 30 gives 0, which cannot be told apart from real black.
DWORD GetSysColor(int i) { return i >= 0 && i <= 30 ? g_sysColors[i] : 0; }

HBRUSH GetSysColorBrush(int i) { return SysColorBrush(i); }

// Indexes out of range are skipped without failing the call.
BOOL SetSysColors(int n, const INT* idx, const COLORREF* vals) {
  if (!idx || !vals) return FALSE;
  for (int k = 0; k < n; ++k)
    if (idx[k] >= 0 && idx[k] <= 30) {
      g_sysColors[idx[k]] = PlainColor(vals[k]);
      // The brush is changed in place along with the table, so handles given out earlier paint in
      // the new colour.
      if (auto b = BrushOf(SysColorBrush(idx[k]))) b->color = PlainColor(vals[k]);
    }
  return TRUE;
}

int GetSystemMetrics(int i) {
  // Read on each call, so the screen-based values follow the current screen and work area.
  QSize s = ScreenSize();
  QRect wa = WorkArea();
  switch (i) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
    case SM_CXFULLSCREEN:
      return s.width();
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
      return s.height();
    case SM_CYFULLSCREEN:
      // The work area less the caption height returned below: 740 rows leave 721.
      return wa.height() - 19;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL:
    case SM_CYVTHUMB: case SM_CXHTHUMB:
      return 16;
    case SM_CYCAPTION:
    case SM_CYMENU:
      return 19;
    case SM_CXBORDER: case SM_CYBORDER: case SM_CXFOCUSBORDER: case SM_CYFOCUSBORDER:
      return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME:
      return 3;
    case SM_CXFRAME: case SM_CYFRAME:
      return 4;
    case SM_CXEDGE: case SM_CYEDGE:
      return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR:
      return 32;
    case SM_CXSMICON: case SM_CYSMICON:
      return 16;
    case SM_CXSIZE: case SM_CYSIZE: case SM_CXMENUSIZE: case SM_CYMENUSIZE:
      return 18;
    case SM_CXSMSIZE:
      return 12;
    case SM_CYSMSIZE:
      return 15;
    case SM_CYSMCAPTION:
      return 16;
    case SM_CXMIN: case SM_CXMINTRACK:
      return 112;
    case SM_CYMIN: case SM_CYMINTRACK:
      return 27;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: case SM_CXDRAG: case SM_CYDRAG:
      return 4;
    case SM_CXICONSPACING: case SM_CYICONSPACING:
      return 75;
    case SM_CXMINIMIZED: case SM_CXMINSPACING:
      return 160;
    case SM_CYMINIMIZED: case SM_CYMINSPACING:
      return 24;
    case SM_CXMAXTRACK:
      return s.width() + 12;
    case SM_CYMAXTRACK:
      return s.height() + 12;
    case SM_CXMAXIMIZED:
      // Larger than the work area itself: one 1024 pixels wide gives 1032.
      return wa.width() + 8;
    case SM_CYMAXIMIZED:
      return wa.height() + 8;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK:
      return 13;
    case SM_MOUSEPRESENT: case SM_MOUSEWHEELPRESENT: case SM_DBCSENABLED: case SM_CMONITORS:
    case SM_SAMEDISPLAYFORMAT:
      return 1;
    case SM_CMOUSEBUTTONS:
      return 3;
    case SM_NETWORK:
      return 3;
    case SM_ARRANGE:
      return 8;
    // Unknown metrics return 0, as a metric whose value really is zero would.
    default:
      return 0;
  }
}

// Answers queries from fixed values, apart from the work area. Queries that write through pv fail
// if it is null, and unknown actions return FALSE. The pointer is cast according to the action, so
// the caller's variable must have the matching type.
BOOL SystemParametersInfoW(UINT action, UINT param, PVOID pv, UINT) {
  switch (action) {
    case SPI_GETWORKAREA: {
      if (!pv) return FALSE;
      // QRect's right and bottom are the last pixels inside, while a RECT excludes them, hence the
      // added 1. A work area 1024 wide at 0 has right() = 1023 and gives 1024.
      QRect wa = WorkArea();
      *static_cast<RECT*>(pv) = RECT{wa.left(), wa.top(), wa.right() + 1, wa.bottom() + 1};
      return TRUE;
    }
    case SPI_GETNONCLIENTMETRICS: {
      auto* m = static_cast<NONCLIENTMETRICSW*>(pv);
      if (!m) return FALSE;
      // The size comes from the structure or, if that is zero, from param. Two sizes are accepted:
      // the full structure and the one without the final iPaddedBorderWidth.
      UINT size = m->cbSize ? m->cbSize : param;
      if (size != sizeof(NONCLIENTMETRICSW) && size != sizeof(NONCLIENTMETRICSW) - sizeof(int)) return FALSE;
      // The scroll bar, caption and menu sizes repeat values from GetSystemMetrics, so a change to
      // one needs the same change in the other.
      NONCLIENTMETRICSW v{};
      v.cbSize = size;
      v.iBorderWidth = 1;
      v.iScrollWidth = v.iScrollHeight = 16;
      v.iCaptionWidth = v.iCaptionHeight = 18;
      v.lfCaptionFont = SysFont(-12, FW_BOLD);
      v.iSmCaptionWidth = 12;
      v.iSmCaptionHeight = 15;
      v.lfSmCaptionFont = SysFont(-12, FW_NORMAL);
      v.iMenuWidth = v.iMenuHeight = 18;
      v.lfMenuFont = SysFont(-12, FW_NORMAL);
      v.lfStatusFont = SysFont(-12, FW_NORMAL);
      v.lfMessageFont = SysFont(-12, FW_NORMAL);
      v.iPaddedBorderWidth = 0;
      // Copies only the size the caller declared. The shorter structure is not overrun, because
      // the field it lacks is the last one.
      std::memcpy(m, &v, size);
      return TRUE;
    }
    case SPI_GETICONTITLELOGFONT:
      if (!pv) return FALSE;
      *static_cast<LOGFONTW*>(pv) = SysFont(-12, FW_NORMAL);
      return TRUE;
    case SPI_GETHIGHCONTRAST: {
      auto* h = static_cast<HIGHCONTRASTW*>(pv);
      if (!h) return FALSE;
      // Zero flags report high contrast as off. The caller's cbSize is neither checked nor
      // changed.
      h->dwFlags = 0;
      h->lpszDefaultScheme = nullptr;
      return TRUE;
    }
    case SPI_GETFLATMENU:
    case SPI_GETKEYBOARDCUES:
    case SPI_GETMENUANIMATION:
    case SPI_GETCOMBOBOXANIMATION:
    case SPI_GETLISTBOXSMOOTHSCROLLING:
    case SPI_GETTOOLTIPANIMATION:
    case SPI_GETSELECTIONFADE:
    case SPI_GETMENUDROPALIGNMENT:
      if (!pv) return FALSE;
      *static_cast<BOOL*>(pv) = FALSE;
      return TRUE;
    case SPI_GETGRADIENTCAPTIONS:
    case SPI_GETDRAGFULLWINDOWS:
    case SPI_GETFONTSMOOTHING:
      if (!pv) return FALSE;
      *static_cast<BOOL*>(pv) = TRUE;
      return TRUE;
    case SPI_GETWHEELSCROLLLINES:
      if (!pv) return FALSE;
      *static_cast<UINT*>(pv) = 3;
      return TRUE;
    case SPI_GETMENUSHOWDELAY:
    case SPI_GETMOUSEHOVERTIME:
      if (!pv) return FALSE;
      *static_cast<UINT*>(pv) = 400;
      return TRUE;
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT:
      if (!pv) return FALSE;
      *static_cast<UINT*>(pv) = 4;
      return TRUE;
    case SPI_GETKEYBOARDDELAY:
      if (!pv) return FALSE;
      *static_cast<int*>(pv) = 1;
      return TRUE;
    case SPI_GETKEYBOARDSPEED:
      if (!pv) return FALSE;
      *static_cast<DWORD*>(pv) = 31;
      return TRUE;
    case SPI_GETBORDER:
    case SPI_GETCARETWIDTH:
    case SPI_GETFOCUSBORDERWIDTH:
    case SPI_GETFOCUSBORDERHEIGHT:
      if (!pv) return FALSE;
      *static_cast<UINT*>(pv) = 1;
      return TRUE;
    // Reports success without storing anything; the work area still comes from WorkArea().
    case SPI_SETWORKAREA:
      return TRUE;
    default:
      return FALSE;
  }
}
