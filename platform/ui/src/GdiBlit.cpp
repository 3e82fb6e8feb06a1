// Block transfers with ternary raster operations, pattern fills, colour-keyed
// and alpha-blended transfers, and gradient fills, computed per pixel on the
// surfaces.
#include "GdiInternal.h"

#include <cmath>
#include <cstring>

namespace qtui {

namespace {
// Bitwise value of a ternary raster operation (the high word's low byte of a
// ROP code) for pattern P, source S and destination D.
inline uint32_t Rop3(uint8_t code, uint32_t P, uint32_t S, uint32_t D) {
  // The listed codes are shortcuts; each gives the same result as the general case at the bottom,
  // so a new shortcut must agree with the bits of its code.
  switch (code) {
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFFFFu;
    case 0xCC: return S;
    case 0x33: return ~S;
    case 0x88: return S & D;
    case 0xEE: return S | D;
    case 0x66: return S ^ D;
    case 0x44: return S & ~D;
    case 0x11: return ~(S | D);
    case 0xBB: return ~S | D;
    case 0xC0: return P & S;
    case 0xF0: return P;
    case 0x0F: return ~P;
    case 0x5A: return P ^ D;
    case 0x55: return ~D;
    case 0xAA: return D;
    case 0xFB: return P | ~S | D;
    case 0xB8: return (P & ~S) | (S & D);  // paint P where S is 0, keep D where S is 1
    case 0xE2: return (D & ~S) | (P & S);
    case 0x22: return D & ~S;
    case 0xA0: return P & D;
    case 0xFA: return P | D;
    case 0x0A: return ~P & D;
    default: {
      // Bit i of the code is the result for one combination of inputs: P is bit 2 of i, S bit 1
      // and D bit 0. For 0xB8 the set bits are 3, 4, 5 and 7, so a bit comes out as 1 for P=0 S=1
      // D=1, for P=1 S=0 with either D, and for all three set.
      uint32_t r = 0;
      for (int i = 0; i < 8; ++i) {
        if (!(code & (1 << i))) continue;
        // Inputs whose index bit is 0 are inverted, so p & s & d has ones just at the positions
        // where this combination occurs, and the terms can be ORed without overlapping.
        uint32_t p = (i & 4) ? P : ~P, s = (i & 2) ? S : ~S, d = (i & 1) ? D : ~D;
        r |= p & s & d;
      }
      return r;
    }
  }
}
// An input matters when flipping it changes some result bit. The shift lines up the four entries
// with S=1 over the four with S=0: 0xCC gives 0x33 against 0x00 and needs a source, 0xF0 gives
// 0x30 against 0x30 and does not.
inline bool UsesSource(uint8_t c) { return ((c >> 2) & 0x33) != (c & 0x33); }
// The same test with the entries for P=1 in the high four bits: 0xF0 compares 0x0F with 0x00 and
// needs the brush, 0xCC compares 0x0C with 0x0C and does not.
inline bool UsesPattern(uint8_t c) { return ((c >> 4) & 0x0F) != (c & 0x0F); }
// The same test for D, whose entries alternate: 0x55 compares 0x00 with 0x55 and reads the
// destination, 0xF0 compares 0x50 with 0x50 and does not.
inline bool UsesDest(uint8_t c) { return ((c >> 1) & 0x55) != (c & 0x55); }

// One period of the hatch, which tiles without a seam because every line is repeated after 8
// pixels. Straight lines lie in the last row or column of the tile. An unknown hatch number leaves
// the tile filled with back, and a back of 0 leaves the gaps transparent.
QImage HatchTile(int hatch, QRgb fore, QRgb back) {
  QImage t(8, 8, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      bool on = false;
      switch (hatch) {
        case HS_HORIZONTAL: on = y == 7; break;
        case HS_VERTICAL: on = x == 7; break;
        case HS_FDIAGONAL: on = x == y; break;
        case HS_BDIAGONAL: on = x + y == 7; break;
        case HS_CROSS: on = x == 7 || y == 7; break;
        case HS_DIAGCROSS: on = x == y || x + y == 7; break;
      }
      t.setPixel(x, y, on ? fore : back);
    }
  return t;
}
}  // namespace

// Gives GdiDraw.cpp access to HatchTile, which has internal linkage here.
QImage HatchTileFor(int hatch, QRgb fore, QRgb back) { return HatchTile(hatch, fore, back); }

// Turns a brush into what the pixel loops sample: either one colour or a tile, with the origin in
// surface coordinates. Colours are resolved against the DC at the time of the call, so the result
// must not be kept across a change of the DC's colours.
Pattern MakePattern(DcObj& dc, BrushObj* b) {
  Pattern p;
  // The derived values belong to an older state of the DC while the two counters differ, so they
  // are renewed before the origin is read.
  if (dc.derived != dc.serial) dc.Derive();
  p.ox = dc.a.brushOrg.x + dc.origin.x();
  p.oy = dc.a.brushOrg.y + dc.origin.y();
  // Without a brush just the origin is filled in and the rest keeps Pattern's defaults, which is
  // enough for codes that do not read P, such as the inversion InvertRgn asks for.
  if (!b) return p;
  switch (b->style) {
    case BS_SOLID:
      // A DC brush has no colour of its own and takes the one currently set in the DC.
      p.color = ToQRgb(dc.Map(b->dcBrush ? dc.a.dcBrush : b->color));
      break;
    case BS_HATCHED:
      p.solid = false;
      // The gaps take the back colour whatever the background mode is; MakeQBrush, used for
      // shapes, does look at the mode.
      p.tile = HatchTile(b->hatch, ToQRgb(dc.Map(b->color)), ToQRgb(dc.Map(dc.a.bk)));
      break;
    case BS_PATTERN:
    case BS_DIBPATTERN:
      p.solid = false;
      if (b->monoPattern) {
        // The brush's own tile stays black and white, so that a later fill can colour it again
        // with other text and back colours.
        p.tile = b->pattern.copy();
        QRgb fg = ToQRgb(dc.Map(dc.a.text)), bg = ToQRgb(dc.Map(dc.a.bk));
        for (int y = 0; y < p.tile.height(); ++y) {
          QRgb* row = reinterpret_cast<QRgb*>(p.tile.scanLine(y));
          // Black pixels of a monochrome pattern become the text colour and others the back
          // colour. The mask leaves the alpha byte out of the test, since opaque black is not zero
          // as a whole.
          for (int x = 0; x < p.tile.width(); ++x) row[x] = (row[x] & 0xFFFFFF) ? bg : fg;
        }
      } else {
        p.tile = b->pattern;
      }
      // A pattern brush without an image falls back to solid opaque black, so At is not asked to
      // sample an empty tile.
      if (p.tile.isNull()) {
        p.solid = true;
        p.color = 0xFF000000;
      }
      break;
    default:
      p.color = 0xFF000000;
      break;
  }
  return p;
}

// Fills a surface rectangle with a brush and a source-free raster operation. PatBlt, the
// source-free codes of DoBlt, the region fills and the flood fill all end here, so clipping and
// the alpha rule are kept in this one place. The rectangle must already be in surface coordinates.
void FillSurface(DcObj& dc, const QRect& r, BrushObj* brush, DWORD rop) {
  if (!dc.surface || dc.info) return;
  if (dc.derived != dc.serial) dc.Derive();
  // The ternary code sits in bits 16 to 23 of the operation: PATCOPY, 0x00F00021, gives 0xF0.
  uint8_t code = uint8_t((rop >> 16) & 0xFF);
  // 0xAA yields D itself, so no pixel would change.
  if (code == 0xAA) return;
  // A null brush draws nothing when the code reads the pattern; codes that ignore it, such as an
  // inversion, still go ahead.
  if (brush && brush->style == BS_NULL && UsesPattern(code)) return;
  QRegion area = dc.clipSurf.intersected(r);
  if (area.isEmpty()) return;
  // A code that does not read D covers what was there, so texts recorded under the area no longer
  // show. With a code that reads D they are left in the record.
  if (TextRecording() && !UsesDest(code)) ClearTextsUnder(dc, area);
  if (dc.painting) {
    // the painter writes straight into the image; nothing to flush
  }
  // Declared before the pixels are touched and alive until the function returns, so it spans all
  // the writes below.
  SurfaceAccess acc(dc, area.boundingRect());
  Pattern pat = MakePattern(dc, brush);
  const bool opaqueDst = dc.surface->format() == QImage::Format_RGB32;
  // Format_RGB32 expects 0xFF in the top byte, and a raster operation can clear it: BLACKNESS
  // gives 0, which has to be stored as 0xFF000000. Surfaces with an alpha channel get the result
  // unchanged.
  const uint32_t keep = opaqueDst ? 0xFF000000u : 0;
  // rows through one detached pointer (scanLine checks sharing on each call)
  uchar* const bits = dc.surface.Draw()->bits();
  // Rows are reached by the stride, which need not equal width times four.
  const qsizetype bpl = dc.surface->bytesPerLine();
  for (const QRect& q : area) {
    // Code 0xF0 with one colour needs no reading of the destination. The colour is written as it
    // stands in both solid branches, without keep.
    if (code == 0xF0 && pat.solid && q.width() <= 2) {
      // a narrow solid column (a chart's sticks and wicks): a row a pixel or two apart, the
      // rows ahead fetched early (each is a page of its own)
      const QRgb c = pat.color;
      const int w = q.width();
      uchar* at = bits + q.top() * bpl + q.left() * 4;
      constexpr int kAhead = 8;
      for (int y = q.top(), last = q.bottom(); y <= last; ++y, at += bpl) {
        // The bound keeps the prefetched address within the rows of this rectangle, and so within
        // the image.
        if (y + kAhead <= last) __builtin_prefetch(at + kAhead * bpl, 1);
        QRgb* p = reinterpret_cast<QRgb*>(at);
        p[0] = c;
        if (w == 2) p[1] = c;
      }
      continue;
    }
    for (int y = q.top(); y <= q.bottom(); ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(bits + y * bpl);
      if (code == 0xF0 && pat.solid) {
        // a solid row four pixels a step
        const QRgb c = pat.color;
        // Two equal pixels in one 64-bit word, so the byte order of the machine makes no
        // difference.
        const uint64_t two = static_cast<uint64_t>(c) << 32 | c;
        QRgb* p = row + q.left();
        const int n = q.width();
        int x = 0;
        for (; x + 4 <= n; x += 4) {
          // memcpy puts no alignment demand on the address, which may begin at any pixel of the
          // row.
          std::memcpy(p + x, &two, sizeof two);
          std::memcpy(p + x + 2, &two, sizeof two);
        }
        // The up to three pixels left over: a width of 7 takes one step of four and three single
        // writes.
        for (; x < n; ++x) p[x] = c;
        continue;
      }
      for (int x = q.left(); x <= q.right(); ++x) {
        // The pattern is looked up by surface position, so neighbouring fills with the same origin
        // join without a seam. S is passed as 0 because callers bring codes that do not use it.
        uint32_t P = pat.At(x, y);
        row[x] = Rop3(code, P, 0, row[x]) | keep;
      }
    }
  }
}

}  // namespace qtui

using namespace qtui;

namespace {
// Source pixels of a transfer as the destination sees them: monochrome
// sources take the destination's text and back colours, colour sources into
// monochrome destinations become white where they match the source's back
// colour.
struct Source {
  // Since p may point at this member, a Source must stay where it is once prepared: a copy of the
  // struct would still point into the old one.
  QImage img;      // a private copy when conversion or overlap needed it
  const QImage* p = nullptr;
  // Subtracted from a surface coordinate to index the image. With off at (100, 40), surface pixel
  // (103, 41) is pixel (3, 1) of img.
  QPoint off;      // surface position of img's (0, 0)
};

// Chooses between reading the source surface directly and reading a converted private copy. False
// means that no source pixel lies inside the surface, which the plain transfers treat as success
// with nothing to draw.
bool PrepareSource(DcObj& dst, DcObj& src, const QRect& srcRect, Source& out, bool forceCopy = false) {
  const QImage* s = SourceImage(src, srcRect);
  if (!s || s->isNull()) return false;
  QRect r = srcRect & s->rect();
  if (r.isEmpty()) return false;
  bool monoToColor = src.Mono() && !dst.Mono();
  bool colorToMono = !src.Mono() && dst.Mono();
  // With the same image on both sides, writing rows in order would overwrite pixels still to be
  // read, so the source is copied first. This holds even if the two rectangles do not touch.
  bool overlap = s == dst.surface;
  if (!monoToColor && !colorToMono && !overlap && !forceCopy) {
    out.p = s;
    out.off = QPoint(0, 0);
    return true;
  }
  // Just the part that will be read is copied, and off records where it came from, so the later
  // loops need not know which case applied.
  out.img = s->copy(r);
  out.off = r.topLeft();
  if (monoToColor) {
    QRgb fg = ToQRgb(dst.a.text), bg = ToQRgb(dst.a.bk);
    for (int y = 0; y < out.img.height(); ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(out.img.scanLine(y));
      for (int x = 0; x < out.img.width(); ++x) row[x] = (row[x] & 0xFFFFFF) ? bg : fg;
    }
  } else if (colorToMono) {
    // The key comes from the source DC's back colour, and alpha is masked off on both sides so
    // that just the colour is compared.
    QRgb key = ToQRgb(src.a.bk) & 0xFFFFFF;
    for (int y = 0; y < out.img.height(); ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(out.img.scanLine(y));
      for (int x = 0; x < out.img.width(); ++x) row[x] = (row[x] & 0xFFFFFF) == key ? 0xFFFFFFFFu : 0xFF000000u;
    }
  }
  out.p = &out.img;
  return true;
}

// Destination rectangle on the surface and mirroring for a transfer.
struct Mapping {
  // Already free of negative extents; mirroring is expressed by the signs of fx and fy alone.
  QRect dst;           // surface rectangle
  double sx0, sy0;     // source surface coordinate of dst's left/top edge
  double fx, fy;       // source pixels per destination pixel (signed)
};

// Reduces a transfer with signed extents in two logical coordinate systems to one surface
// rectangle and a linear rule for the source position. It returns false when there is nothing to
// draw, and its callers report that as success.
bool MapTransfer(DcObj& d, DcObj& s, int xd, int yd, int wd, int hd, int xs, int ys, int ws, int hs, Mapping& m) {
  if (wd == 0 || hd == 0 || ws == 0 || hs == 0) return false;
  // A negative extent runs back from (and includes) the given coordinate.
  auto span = [](int a, int n, int& lo, int& hi) {
    // Gives a half-open range. a=10 and n=4 give 10 to 14; a=10 and n=-4 give 7 to 11, which are
    // the pixels 7, 8, 9 and 10.
    if (n >= 0) {
      lo = a;
      hi = a + n;
    } else {
      lo = a + n + 1;
      hi = a + 1;
    }
  };
  int dl, dr0, dt, db, sl, sr0, st, sb;
  span(xd, wd, dl, dr0);
  span(yd, hd, dt, db);
  span(xs, ws, sl, sr0);
  span(ys, hs, st, sb);
  QRect dr = ToSurface(d, dl, dt, dr0, db);
  if (dr.isEmpty()) return false;
  if (s.derived != s.serial) s.Derive();
  QRectF sr = s.xf.mapRect(QRectF(sl, st, sr0 - sl, sb - st));
  // Mirroring needs opposite signs; two negative extents cancel out.
  bool flipX = (wd < 0) != (ws < 0);
  bool flipY = (hd < 0) != (hs < 0);
  m.dst = dr;
  // A source 200 pixels wide on a destination of 100 gives 2.0. The source rectangle keeps its
  // fractions, so the ratio is not rounded.
  m.fx = sr.width() / dr.width();
  m.fy = sr.height() / dr.height();
  // A mirrored axis starts at the far edge and walks back. For a source from 0 to 10 drawn one to
  // one, the first pixel reads floor(10 - 0.5) = 9 and the tenth floor(10 - 9.5) = 0.
  m.sx0 = flipX ? sr.right() : sr.left();
  m.sy0 = flipY ? sr.bottom() : sr.top();
  if (flipX) m.fx = -m.fx;
  if (flipY) m.fy = -m.fy;
  return true;
}

// Runs op(dstPixel&, srcPixel, x, y) over the clipped destination rectangle.
template <class Op>
bool Transfer(DcObj& d, const Source& src, const Mapping& m, bool nearestOnly, Op op) {
  // Shared loop of the scaled, keyed, blended and raster transfers. It picks the nearest source
  // pixel and leaves the combining to op; destination pixels without a source pixel are not
  // touched.
  QRegion area = d.clipSurf.intersected(m.dst);
  if (area.isEmpty()) return true;
  SurfaceAccess acc(d, area.boundingRect());
  const QImage& si = *src.p;
  const int sw = si.width(), sh = si.height();
  // The column lookup is the same in all rows of a rectangle, so it is worked out once per
  // rectangle and reused.
  std::vector<int> xmap;
  for (const QRect& q : area) {
    xmap.resize(size_t(q.width()));
    for (int x = q.left(); x <= q.right(); ++x) {
      // Half a pixel is added to sample at the centre: with fx = 2 and sx0 = 0, destination
      // columns 0 and 1 read source columns 1 and 3.
      double sx = m.sx0 + (x - m.dst.left() + 0.5) * m.fx;
      // floor rather than a plain cast, which rounds towards zero: -0.5 has to become -1 and be
      // skipped below, not 0 and repeat the first column.
      xmap[size_t(x - q.left())] = int(std::floor(sx)) - src.off.x();
    }
    for (int y = q.top(); y <= q.bottom(); ++y) {
      double syf = m.sy0 + (y - m.dst.top() + 0.5) * m.fy;
      int sy = int(std::floor(syf)) - src.off.y();
      if (sy < 0 || sy >= sh) continue;
      const QRgb* srow = reinterpret_cast<const QRgb*>(si.constScanLine(sy));
      QRgb* drow = reinterpret_cast<QRgb*>(d.surface.Draw()->scanLine(y));
      for (int x = q.left(); x <= q.right(); ++x) {
        int sx = xmap[size_t(x - q.left())];
        if (sx < 0 || sx >= sw) continue;
        op(drow[x], srow[sx], x, y);
      }
    }
  }
  (void)nearestOnly;
  return true;
}

// n pixels of a row with the bits of keep set (the source is never the
// destination's own row here: an overlapping transfer reads a private copy),
// four at a time.
void CopyRow(QRgb* dst, const QRgb* src, int n, uint32_t keep) {
  // No bits to force, so the row can be copied as bytes.
  if (keep == 0) {
    std::memcpy(dst, src, sizeof(QRgb) * static_cast<size_t>(n));
    return;
  }
  using Four = uint32_t __attribute__((vector_size(16)));
  const Four k = {keep, keep, keep, keep};
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    Four v;
    // Loading and storing through memcpy allows rows that are not aligned to 16 bytes, as happens
    // when a copy starts at an odd column.
    std::memcpy(&v, src + x, sizeof v);
    v |= k;
    std::memcpy(dst + x, &v, sizeof v);
  }
  for (; x < n; ++x) dst[x] = src[x] | keep;
}

// An unscaled, unmirrored SRCCOPY: the pixels Transfer would pick (with one
// source pixel per destination pixel floor(s0 + n + 0.5) = floor(s0 + 0.5) + n),
// a row at a time.
void CopyRows(DcObj& d, const Source& src, const Mapping& m, uint32_t keep) {
  QRegion area = d.clipSurf.intersected(m.dst);
  if (area.isEmpty()) return;
  SurfaceAccess acc(d, area.boundingRect());
  const QImage& si = *src.p;
  const int sw = si.width(), sh = si.height();
  // Constant shift from a destination column to a source column. With sx0 = 5, dst.left = 20 and
  // off 0 it is -15, so column 20 reads column 5.
  const int dx = int(std::floor(m.sx0 + 0.5)) - m.dst.left() - src.off.x();
  const int dy = int(std::floor(m.sy0 + 0.5)) - m.dst.top() - src.off.y();
  uchar* const bits = d.surface.Draw()->bits();
  const qsizetype bpl = d.surface->bytesPerLine();
  const uchar* const sbits = si.constBits();
  const qsizetype sbpl = si.bytesPerLine();
  for (const QRect& q : area) {
    // Limits x so that x + dx stays within 0 to sw - 1. With dx = -15 and a source 10 wide, just
    // columns 15 to 24 are copied, and the loop needs no test per pixel.
    const int xl = std::max(q.left(), -dx), xr = std::min(q.right(), sw - 1 - dx);
    if (xl > xr) continue;
    for (int y = q.top(); y <= q.bottom(); ++y) {
      const int sy = y + dy;
      if (sy < 0 || sy >= sh) continue;
      // The row pointer is shifted by dx up front, so the same index xl serves source and
      // destination.
      const QRgb* srow = reinterpret_cast<const QRgb*>(sbits + sy * sbpl) + dx;
      QRgb* drow = reinterpret_cast<QRgb*>(bits + y * bpl);
      CopyRow(drow + xl, srow + xl, xr - xl + 1, keep);
    }
  }
}

// A smoothly scaled copy of the source area for HALFTONE stretching.
bool SmoothSource(DcObj& d, DcObj& s, Mapping& m, Source& src) {
  if (s.derived != s.serial) s.Derive();
  double w = std::abs(m.fx) * m.dst.width(), h = std::abs(m.fy) * m.dst.height();
  // For a mirrored axis sx0 is the right or bottom edge, so the extent is subtracted to find the
  // left or top one.
  double left = m.fx < 0 ? m.sx0 - w : m.sx0, top = m.fy < 0 ? m.sy0 - h : m.sy0;
  QRect sr = QRectF(left, top, w, h).toAlignedRect() & src.p->rect();
  QImage part = src.p->copy(sr.translated(-src.off));
  if (part.isNull()) return false;
  QImage scaled = part.scaled(m.dst.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .mirrored(m.fx < 0, m.fy < 0);
  // Scaling may hand back another pixel format, while the transfer loops read 32-bit pixels in the
  // format the source had.
  src.img = scaled.convertToFormat(src.p->format());
  src.p = &src.img;
  // Scale and mirroring are now part of the image. DoBlt tests these factors again afterwards, so
  // a smoothed SRCCOPY goes through CopyRows.
  m.fx = m.fy = 1.0;
  // destination pixel x reads scaled pixel x - dst.left
  src.off = QPoint(-m.dst.left(), -m.dst.top());
  m.sx0 = m.dst.left();
  m.sy0 = m.dst.top();
  return true;
}

// Common path of BitBlt and StretchBlt. It first sends away codes without a source and rotated
// destinations, then maps the rectangles, prepares the source, and picks the cheapest loop that
// can do the operation.
BOOL DoBlt(HDC hdcDest, int xd, int yd, int wd, int hd, HDC hdcSrc, int xs, int ys, int ws, int hs, DWORD rop) {
  DcPtr d = DcOf(hdcDest);
  if (!d || !d->surface) return FALSE;
  if (d->derived != d->serial) d->Derive();
  uint8_t code = uint8_t((rop >> 16) & 0xFF);
  // Codes such as PATCOPY or BLACKNESS need no source, so this comes before hdcSrc is looked up
  // and a null source handle is accepted for them.
  if (!UsesSource(code)) {
    QRect r = ToSurface(*d, xd, yd, xd + wd, yd + hd);
    FillSurface(*d, r, d->a.brush.get(), rop);
    return TRUE;
  }
  DcPtr s = DcOf(hdcSrc);
  if (!s || !s->surface) return FALSE;
  if (s->derived != s->serial) s->Derive();
  // A rotated or sheared destination (world transform): copy through the painter.
  if (!d->simple && d->xf.type() > QTransform::TxScale) {
    QRect sr = ToSurface(*s, xs, ys, xs + ws, ys + hs);
    Source src;
    if (!PrepareSource(*d, *s, sr, src, true)) return FALSE;
    // sr is in surface coordinates and the private copy begins at off, hence the translation.
    QImage part = src.p->copy(sr.translated(-src.off));
    QPainter& p = d->P();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // The painter's mode was changed behind the cache that ApplyComp keeps. -1 is no valid rop2,
    // so the next shape is bound to set its mode again.
    d->appliedComp = -1;
    // The transformed outline is not a plain rectangle, so access is taken for the whole surface.
    SurfaceAccess acc(*d, d->surface->rect());
    p.drawImage(QRectF(xd, yd, wd, hd), part);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
  }
  Mapping m;
  if (!MapTransfer(*d, *s, xd, yd, wd, hd, xs, ys, ws, hs, m)) return TRUE;
  // Bounding rectangle of the source pixels to be read. With sx0 = 10, fx = -1 and a width of 10
  // the mirrored run gives a left edge of 0 and a width of 10.
  QRectF srf(std::min(m.sx0, m.sx0 + m.fx * m.dst.width()), std::min(m.sy0, m.sy0 + m.fy * m.dst.height()),
             std::abs(m.fx * m.dst.width()), std::abs(m.fy * m.dst.height()));
  Source src;
  if (!PrepareSource(*d, *s, srf.toAlignedRect(), src)) return TRUE;
  bool stretched = m.fx != 1.0 || m.fy != 1.0;
  // Has to come before SmoothSource, which overwrites the factors and origin in m that say where
  // each text lands.
  if (TextRecording())
    CarryTexts(*d, *s, d->clipSurf.intersected(m.dst), m.dst.left(), m.dst.top(), m.sx0, m.sy0, m.fx, m.fy,
               !UsesDest(code));
  if (stretched && d->a.stretch == HALFTONE && !SmoothSource(*d, *s, m, src)) return FALSE;
  const uint32_t keep = d->surface->format() == QImage::Format_RGB32 ? 0xFF000000u : 0;
  // The factors are signed, so a mirrored copy of the same size has -1 and does not take this
  // path.
  if (code == 0xCC && m.fx == 1.0 && m.fy == 1.0) {
    CopyRows(*d, src, m, keep);
    return TRUE;
  }
  if (code == 0xCC) {
    Transfer(*d, src, m, true, [keep](QRgb& D, QRgb S, int, int) { D = S | keep; });
    return TRUE;
  }
  // Here a null brush stands for black as P, unlike in FillSurface, which then draws nothing.
  Pattern pat = MakePattern(*d, d->a.brush.get());
  if (d->a.brush && d->a.brush->style == BS_NULL) pat.color = 0xFF000000;
  Transfer(*d, src, m, true, [&](QRgb& D, QRgb S, int x, int y) {
    // P is looked up just for codes that read it; for the others its value cannot affect the
    // result.
    uint32_t P = UsesPattern(code) ? pat.At(x, y) : 0;
    D = Rop3(code, P, S, D) | keep;
  });
  return TRUE;
}
}  // namespace

// Passing the same extents twice also means a negative width or height has the same sign on both
// sides, so BitBlt does not mirror.
BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  return DoBlt(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop) {
  return DoBlt(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, rop);
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  DcPtr d = DcOf(hdc);
  if (!d) return FALSE;
  uint8_t code = uint8_t((rop >> 16) & 0xFF);
  // There is no source to read, so a code such as SRCCOPY fails instead of using zeros for it.
  if (UsesSource(code)) return FALSE;
  FillSurface(*d, ToSurface(*d, x, y, x + w, y + h), d->a.brush.get(), rop);
  return TRUE;
}

// Works out the full result of both raster operations in two temporary bitmaps, chooses between
// them per pixel by the mask, and copies the mixture to the destination in one step.
BOOL MaskBlt(HDC hdcDest, int xd, int yd, int w, int h, HDC hdcSrc, int xs, int ys, HBITMAP hbmMask, int xm, int ym,
             DWORD rop) {
  if (!hbmMask) return BitBlt(hdcDest, xd, yd, w, h, hdcSrc, xs, ys, rop & 0x00FFFFFF);
  DcPtr d = DcOf(hdcDest);
  BitmapPtr mask = BitmapOf(hbmMask);
  if (!d || !mask) return FALSE;
  // Foreground ROP where the mask is 1, background ROP where it is 0.
  DWORD fore = rop & 0x00FFFFFF;
  // Moves the background code from the top byte to where DoBlt reads it: 0xAACC0020 gives
  // 0x00AAAA29, so the code is 0xAA. The low word is not looked at by DoBlt.
  DWORD back = ((rop >> 8) & 0x00FF0000) | 0x0000AA29;
  HDC tmp = CreateCompatibleDC(hdcDest);
  HBITMAP fb = CreateBitmap(w, h, 1, 32, nullptr), bb = CreateBitmap(w, h, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(tmp, fb);
  // The temporary bitmap starts as a copy of the destination, so operations that read D find the
  // right pixels.
  BitBlt(tmp, 0, 0, w, h, hdcDest, xd, yd, SRCCOPY);
  {
    // DoBlt takes P from the brush of the DC it draws to, so the destination's brush has to be
    // selected into the temporary DC.
    HGDIOBJ oldBrush = SelectObject(tmp, d->a.brush ? d->a.brush->handle : GetStockObject(BLACK_BRUSH));
    BitBlt(tmp, 0, 0, w, h, hdcSrc, xs, ys, fore);
    SelectObject(tmp, oldBrush);
  }
  SelectObject(tmp, bb);
  // The second bitmap needs its own untouched copy of the destination, since the foreground pass
  // has already changed the first.
  BitBlt(tmp, 0, 0, w, h, hdcDest, xd, yd, SRCCOPY);
  {
    HGDIOBJ oldBrush = SelectObject(tmp, d->a.brush ? d->a.brush->handle : GetStockObject(BLACK_BRUSH));
    BitBlt(tmp, 0, 0, w, h, hdcSrc, xs, ys, back);
    SelectObject(tmp, oldBrush);
  }
  SelectObject(tmp, old);
  QImage f = ImageOfBitmap(fb), b = ImageOfBitmap(bb);
  // Brings the mask's image up to date before its pixels are read directly.
  if (mask->NeedsSync()) mask->PullBits(mask->img.rect());
  QImage result = f.copy();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int mx = xm + x, my = ym + y;
      // Positions outside the mask bitmap count as 0 and so take the background result.
      bool on = mx >= 0 && my >= 0 && mx < mask->Width() && my < mask->Height() &&
                (mask->img.pixel(mx, my) & 0xFFFFFF) != 0;
      if (!on) result.setPixel(x, y, b.pixel(x, y));
    }
  HBITMAP rb = BitmapFromImage(result);
  SelectObject(tmp, rb);
  BitBlt(hdcDest, xd, yd, w, h, tmp, 0, 0, SRCCOPY);
  // The bitmap is taken out of the DC before it is deleted, because GDI does not delete a bitmap
  // that is still selected.
  SelectObject(tmp, old);
  DeleteObject(rb);
  DeleteObject(fb);
  DeleteObject(bb);
  DeleteDC(tmp);
  return TRUE;
}

// Copies the source pixels whose colour differs from the key. Negative extents are refused, so the
// factors are positive here and the source rectangle can be built without the sorting that DoBlt
// does.
BOOL TransparentBlt(HDC hdcDest, int xd, int yd, int wd, int hd, HDC hdcSrc, int xs, int ys, int ws, int hs,
                    UINT key) {
  DcPtr d = DcOf(hdcDest), s = DcOf(hdcSrc);
  if (!d || !s || !d->surface || !s->surface) return FALSE;
  if (wd < 0 || hd < 0 || ws < 0 || hs < 0) return FALSE;
  if (d->derived != d->serial) d->Derive();
  Mapping m;
  if (!MapTransfer(*d, *s, xd, yd, wd, hd, xs, ys, ws, hs, m)) return TRUE;
  QRectF srf(m.sx0, m.sy0, m.fx * m.dst.width(), m.fy * m.dst.height());
  Source src;
  // The key is compared with the source as the destination would show it.
  if (!PrepareSource(*d, *s, srf.toAlignedRect(), src)) return TRUE;
  // Two forms of the key: k is the colour as the destination DC maps it, kSrc the plain one.
  // Pixels that went through a monochrome conversion are compared with k, others with kSrc.
  const QRgb k = ToQRgb(d->Map(key)) & 0xFFFFFF;
  const QRgb kSrc = ToQRgb(PlainColor(key)) & 0xFFFFFF;
  // A private copy alone is not enough, since it may have been made just because source and
  // destination overlap.
  const bool converted = src.p == &src.img && s->Mono() != d->Mono();
  const uint32_t keep = d->surface->format() == QImage::Format_RGB32 ? 0xFF000000u : 0;
  if (TextRecording())
    CarryTexts(*d, *s, d->clipSurf.intersected(m.dst), m.dst.left(), m.dst.top(), m.sx0, m.sy0, m.fx, m.fy, false);
  Transfer(*d, src, m, true, [&](QRgb& D, QRgb S, int, int) {
    // Alpha is masked out, so the key matches by colour whatever the top byte holds.
    if ((S & 0xFFFFFF) == (converted ? k : kSrc)) return;
    D = S | keep;
  });
  return TRUE;
}

// Blends by a constant alpha and, if asked for, by the alpha of each source pixel, whose channels
// are then taken as premultiplied.
BOOL AlphaBlend(HDC hdcDest, int xd, int yd, int wd, int hd, HDC hdcSrc, int xs, int ys, int ws, int hs,
                BLENDFUNCTION bf) {
  DcPtr d = DcOf(hdcDest), s = DcOf(hdcSrc);
  if (!d || !s || !d->surface || !s->surface) return FALSE;
  if (bf.BlendOp != AC_SRC_OVER || wd < 0 || hd < 0 || ws < 0 || hs < 0) return FALSE;
  if (s->derived != s->serial) s->Derive();
  QRect sr = ToSurface(*s, xs, ys, xs + ws, ys + hs);
  // An empty rectangle passes this test and is left to MapTransfer, which reports nothing to draw.
  if (!s->surface->rect().contains(sr) && !sr.isEmpty()) return FALSE;  // source must lie inside its bitmap
  Mapping m;
  if (!MapTransfer(*d, *s, xd, yd, wd, hd, xs, ys, ws, hs, m)) return TRUE;
  Source src;
  if (!PrepareSource(*d, *s, sr, src)) return TRUE;
  const uint32_t sca = bf.SourceConstantAlpha;
  const bool perPixel = (bf.AlphaFormat & AC_SRC_ALPHA) != 0;
  const bool opaqueDst = d->surface->format() == QImage::Format_RGB32;
  const bool srcHasAlpha = src.p->format() != QImage::Format_RGB32;
  if (TextRecording())
    CarryTexts(*d, *s, d->clipSurf.intersected(m.dst), m.dst.left(), m.dst.top(), m.sx0, m.sy0, m.fx, m.fy,
               !perPixel && sca == 255);
  Transfer(*d, src, m, false, [&](QRgb& D, QRgb S, int, int) {
    // An RGB32 source has no meaningful alpha and counts as opaque even when per-pixel alpha is
    // asked for.
    uint32_t sa = perPixel && srcHasAlpha ? qAlpha(S) : 255;
    // source channels scaled by the constant alpha (premultiplied when per-pixel)
    uint32_t sr8 = qRed(S), sg8 = qGreen(S), sb8 = qBlue(S);
    uint32_t r, g, b, a;
    if (perPixel) {
      // Adding 127 rounds the division by 255. With sa = 128 and sca = 128 this gives 64 and inv
      // 191; a source channel of 100 over 200 becomes 50 + 150 = 200.
      uint32_t sa2 = (sa * sca + 127) / 255;
      uint32_t inv = 255 - sa2;
      r = (sr8 * sca + 127) / 255 + (qRed(D) * inv + 127) / 255;
      g = (sg8 * sca + 127) / 255 + (qGreen(D) * inv + 127) / 255;
      b = (sb8 * sca + 127) / 255 + (qBlue(D) * inv + 127) / 255;
      a = sa2 + (qAlpha(D) * inv + 127) / 255;
    } else {
      // Without per-pixel alpha the constant weighs both sides: 200 over 100 with sca = 128 gives
      // (25600 + 12700 + 127) / 255 = 150.
      uint32_t inv = 255 - sca;
      r = (sr8 * sca + qRed(D) * inv + 127) / 255;
      g = (sg8 * sca + qGreen(D) * inv + 127) / 255;
      b = (sb8 * sca + qBlue(D) * inv + 127) / 255;
      a = (255 * sca + qAlpha(D) * inv + 127) / 255;
    }
    // A source whose channels exceed its alpha can push a sum past 255, and the excess would spill
    // into the neighbouring channel when packed.
    if (r > 255) r = 255;
    if (g > 255) g = 255;
    if (b > 255) b = 255;
    if (a > 255) a = 255;
    if (opaqueDst) a = 255;
    D = (a << 24) | (r << 16) | (g << 8) | b;
  });
  return TRUE;
}

// Paints rectangles or triangles whose vertex colours are interpolated in surface space. The mesh
// entries are indices into v and are checked as they are reached, so a bad index returns FALSE
// with the earlier shapes already painted.
BOOL GradientFill(HDC hdc, PTRIVERTEX v, ULONG nv, PVOID mesh, ULONG nm, ULONG mode) {
  DcPtr d = DcOf(hdc);
  if (!d || !d->surface || !v || !mesh) return FALSE;
  if (d->derived != d->serial) d->Derive();
  const bool opaqueDst = d->surface->format() == QImage::Format_RGB32;
  auto toSurf = [&](const TRIVERTEX& t) {
    QPointF p = d->xf.map(QPointF(t.x, t.y));
    return p;
  };
  auto pack = [&](double r, double g, double b, double a) -> QRgb {
    // Vertex colours have 16 bits per channel and the high byte is kept: 0x8000 becomes 128.
    auto c8 = [](double c) { return uint32_t(std::clamp(int(c) >> 8, 0, 255)); };
    uint32_t A = opaqueDst ? 255 : c8(a);
    return (A << 24) | (c8(r) << 16) | (c8(g) << 8) | c8(b);
  };
  ULONG op = mode & GRADIENT_FILL_OP_FLAG;
  if (op == GRADIENT_FILL_RECT_H || op == GRADIENT_FILL_RECT_V) {
    auto* rects = static_cast<GRADIENT_RECT*>(mesh);
    for (ULONG i = 0; i < nm; ++i) {
      if (rects[i].UpperLeft >= nv || rects[i].LowerRight >= nv) return FALSE;
      const TRIVERTEX& a = v[rects[i].UpperLeft];
      const TRIVERTEX& b = v[rects[i].LowerRight];
      QPointF pa = toSurf(a), pb = toSurf(b);
      int x0 = int(std::lround(pa.x())), y0 = int(std::lround(pa.y()));
      int x1 = int(std::lround(pb.x())), y1 = int(std::lround(pb.y()));
      const TRIVERTEX* c0 = &a;
      const TRIVERTEX* c1 = &b;
      // When the mapped corners are reversed along the gradient, the colours are exchanged with
      // the edges so that each stays at its own vertex. Across the gradient just the edges are put
      // in order.
      if (op == GRADIENT_FILL_RECT_H && x1 < x0) {
        std::swap(x0, x1);
        std::swap(c0, c1);
      }
      if (op == GRADIENT_FILL_RECT_V && y1 < y0) {
        std::swap(y0, y1);
        std::swap(c0, c1);
      }
      if (x1 < x0) std::swap(x0, x1);
      if (y1 < y0) std::swap(y0, y1);
      // The right and bottom edges are left out, so rectangles sharing an edge do not paint the
      // same pixels twice.
      QRect r(x0, y0, x1 - x0, y1 - y0);
      QRegion area = d->clipSurf.intersected(r);
      if (area.isEmpty()) continue;
      SurfaceAccess acc(*d, area.boundingRect());
      const int span = op == GRADIENT_FILL_RECT_H ? x1 - x0 : y1 - y0;
      for (const QRect& q : area)
        for (int y = q.top(); y <= q.bottom(); ++y) {
          QRgb* row = reinterpret_cast<QRgb*>(d->surface.Draw()->scanLine(y));
          for (int x = q.left(); x <= q.right(); ++x) {
            // Position along the gradient from 0 up to just below 1: with x0 = 0 and x1 = 100,
            // column 50 gives 0.5 and the last column, 99, gives 0.99.
            double t = span > 0 ? double(op == GRADIENT_FILL_RECT_H ? x - x0 : y - y0) / span : 0.0;
            row[x] = pack(c0->Red + (double(c1->Red) - c0->Red) * t, c0->Green + (double(c1->Green) - c0->Green) * t,
                          c0->Blue + (double(c1->Blue) - c0->Blue) * t,
                          c0->Alpha + (double(c1->Alpha) - c0->Alpha) * t);
          }
        }
    }
    return TRUE;
  }
  if (op != GRADIENT_FILL_TRIANGLE) return FALSE;
  auto* tris = static_cast<GRADIENT_TRIANGLE*>(mesh);
  for (ULONG i = 0; i < nm; ++i) {
    if (tris[i].Vertex1 >= nv || tris[i].Vertex2 >= nv || tris[i].Vertex3 >= nv) return FALSE;
    const TRIVERTEX* t[3] = {&v[tris[i].Vertex1], &v[tris[i].Vertex2], &v[tris[i].Vertex3]};
    QPointF p[3] = {toSurf(*t[0]), toSurf(*t[1]), toSurf(*t[2])};
    // Twice the signed area. Its sign follows the winding, and dividing by it makes the weights
    // positive inside for either winding.
    double area2 = (p[1].x() - p[0].x()) * (p[2].y() - p[0].y()) - (p[2].x() - p[0].x()) * (p[1].y() - p[0].y());
    // Corners on one line enclose nothing, and the weights would divide by zero.
    if (area2 == 0) continue;
    QRect box = QRectF(QPointF(std::min({p[0].x(), p[1].x(), p[2].x()}), std::min({p[0].y(), p[1].y(), p[2].y()})),
                       QPointF(std::max({p[0].x(), p[1].x(), p[2].x()}), std::max({p[0].y(), p[1].y(), p[2].y()})))
                    .toAlignedRect();
    QRegion area = d->clipSurf.intersected(box);
    if (area.isEmpty()) continue;
    SurfaceAccess acc(*d, area.boundingRect());
    for (const QRect& q : area)
      for (int y = q.top(); y <= q.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(d->surface.Draw()->scanLine(y));
        for (int x = q.left(); x <= q.right(); ++x) {
          double px = x + 0.5, py = y + 0.5;
          // Each weight is the share of the triangle opposite its vertex. For (0,0), (10,0),
          // (0,10) and pixel (2,2), sampled at 2.5, the weights are 0.5, 0.25 and 0.25.
          double w0 = ((p[1].x() - px) * (p[2].y() - py) - (p[2].x() - px) * (p[1].y() - py)) / area2;
          double w1 = ((p[2].x() - px) * (p[0].y() - py) - (p[0].x() - px) * (p[2].y() - py)) / area2;
          double w2 = 1.0 - w0 - w1;
          // A weight of exactly 0 lies on an edge and is painted, so triangles sharing that edge
          // leave no gap there.
          if (w0 < 0 || w1 < 0 || w2 < 0) continue;
          row[x] = pack(w0 * t[0]->Red + w1 * t[1]->Red + w2 * t[2]->Red,
                        w0 * t[0]->Green + w1 * t[1]->Green + w2 * t[2]->Green,
                        w0 * t[0]->Blue + w1 * t[1]->Blue + w2 * t[2]->Blue,
                        w0 * t[0]->Alpha + w1 * t[1]->Alpha + w2 * t[2]->Alpha);
        }
      }
  }
  return TRUE;
}

// Wraps the caller's bits in a temporary bitmap and lets StretchBlt do the scaling and raster
// operation. The source row is converted first for bottom-up data: with a height of 100, ySrc 10
// and SrcHeight 20, the block starts at row 70 from the top.
int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc, int SrcWidth,
                  int SrcHeight, const void* bits, const BITMAPINFO* bi, UINT usage, DWORD rop) {
  if (!bits || !bi) return 0;
  void* mem = nullptr;
  HBITMAP hb = CreateDIBSection(hdc, bi, usage, &mem, nullptr, 0);
  if (!hb) return 0;
  BitmapPtr bm = BitmapOf(hb);
  // Copies stride times height bytes, so the caller's buffer must hold the whole picture described
  // by the header, even if a small part of it is drawn.
  std::memcpy(mem, bits, size_t(bm->stride) * size_t(bm->Height()));
  // The bits were written behind the bitmap's image, which has to take them over before StretchBlt
  // reads it.
  bm->PullBits(bm->img.rect());
  // For bottom-up pictures the source's y is counted from the bottom.
  int top = bm->topDown ? ySrc : bm->Height() - ySrc - SrcHeight;
  HDC mdc = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(mdc, hb);
  BOOL ok = StretchBlt(hdc, xDest, yDest, DestWidth, DestHeight, mdc, xSrc, top, SrcWidth, SrcHeight, rop);
  SelectObject(mdc, old);
  DeleteDC(mdc);
  DeleteObject(hb);
  return ok ? std::abs(SrcHeight) : 0;
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT StartScan,
                      UINT cLines, const void* bits, const BITMAPINFO* bi, UINT usage) {
  // Just complete pictures are accepted: a band starting at a later scan, or fewer lines than the
  // header's height, returns 0.
  if (!bits || !bi || StartScan != 0) return 0;
  int ht = std::abs(bi->bmiHeader.biHeight);
  if (cLines < UINT(ht)) return 0;
  return StretchDIBits(hdc, xDest, yDest, int(w), int(h), xSrc, ySrc, int(w), int(h), bits, bi, usage, SRCCOPY) ? int(cLines)
                                                                                                            : 0;
}

// ---- bitmaps from and to images (layer helpers) -------------------------------------------------
namespace qtui {

// Makes a new 32-bit bitmap with the image's pixels. The caller owns the handle and has to delete
// it, as MaskBlt does.
HBITMAP BitmapFromImage(const QImage& src) {
  if (src.isNull()) return nullptr;
  QImage img = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = img.width();
  // A negative height makes the bitmap top-down, so its rows are in the same order as the image's.
  bi.bmiHeader.biHeight = -img.height();
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP hb = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!hb) return nullptr;
  // Rows are copied one at a time because the image may have its own stride, while a 32-bit DIB
  // row is exactly width times four bytes.
  for (int y = 0; y < img.height(); ++y)
    std::memcpy(static_cast<uchar*>(bits) + size_t(y) * img.width() * 4, img.constScanLine(y), size_t(img.width()) * 4);
  return hb;
}

// Returns a deep copy, so the image stays valid after the bitmap is changed or deleted. An unknown
// handle gives a null image.
QImage ImageOfBitmap(HBITMAP hbm) {
  BitmapPtr bm = BitmapOf(hbm);
  if (!bm) return QImage();
  if (bm->NeedsSync()) bm->PullBits(bm->img.rect());
  return bm->img.copy();
}

}  // namespace qtui
