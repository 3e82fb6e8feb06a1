// Device contexts: creation, selected objects, attributes, coordinate
// spaces, clipping, and the painter over the surface.
#include "GdiInternal.h"

#include <cmath>

namespace qtui {

// Keeps the state of each device context and turns it into a ready painter over a QImage.
// Attribute setters write into the DC's attributes and then call Touch, or TouchStyle when neither
// place nor clip changes. Derive later folds mapping mode, world transform, surface origin and
// clip into one transform and one clip region in surface pixels, redone when the derived stamp
// differs from serial. P() opens the painter on demand and applies whichever of the two is stale.
// Three spaces are in play: logical (caller's units), device (after mapping) and surface (device
// plus origin). The painter has to be ended before the surface under it is swapped.
HBITMAP DefaultBitmap();

DcObj::~DcObj() {
  // A painter still open on the image has to be ended before the DC's members go away.
  if (painting) painter.end();
}

COLORREF DcObj::Map(COLORREF c) const {
  c = PlainColor(c);
  if (!Mono()) return c;
  // The weights add up to 100, so the threshold 12800 is a brightness of 128. Pure green gives 59
  // * 255 = 15045 and maps to white; pure red gives 7650 and maps to black.
  int lum = GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11;
  return lum >= 12800 ? 0xFFFFFF : 0x000000;
}

void DcObj::Derive() {
  derived = serial;
  QTransform page;
  // In this mode one unit is one pixel, so the extents are not read at all.
  if (a.mapMode == MM_TEXT) {
    page = QTransform::fromTranslate(a.vpOrg.x - a.winOrg.x, a.vpOrg.y - a.winOrg.y);
  } else {
    // A zero window extent would divide by zero, so that axis falls back to a scale of 1.
    double sx = a.winExt.cx ? double(a.vpExt.cx) / a.winExt.cx : 1.0;
    double sy = a.winExt.cy ? double(a.vpExt.cy) / a.winExt.cy : 1.0;
    // QTransform products apply from left to right: subtract the window origin, scale, then add
    // the viewport origin. With extents 254 and 96, logical x 254 lands on 96 pixels past the
    // viewport origin.
    page = QTransform::fromTranslate(-a.winOrg.x, -a.winOrg.y) * QTransform::fromScale(sx, sy) *
           QTransform::fromTranslate(a.vpOrg.x, a.vpOrg.y);
  }
  // The world transform runs before the page mapping, and counts only in advanced mode.
  QTransform dev = a.graphicsMode == GM_ADVANCED ? a.world * page : page;
  // The surface origin goes in last, in whole pixels, which lets DevXf take it off again to get
  // device coordinates.
  xf = dev * QTransform::fromTranslate(origin.x(), origin.y());
  // True only for a shift by whole pixels. ToSurface then adds dx and dy in integers; in other
  // cases those two say nothing about scale or rotation and must not be used alone.
  simple = xf.type() <= QTransform::TxTranslate && xf.dx() == std::floor(xf.dx()) && xf.dy() == std::floor(xf.dy());
  dx = int(std::lround(xf.dx()));
  dy = int(std::lround(xf.dy()));
  // Without a surface the base is empty, so everything is clipped away.
  QRegion base(surface ? surface->rect() : QRect());
  if (vis) base &= *vis;
  // The visible region is already in surface pixels, but the selected clip is kept in device units
  // and needs the origin added.
  if (a.clip) base &= a.clip->translated(origin);
  clipSurf = base;
  mono = Mono();
}

QPainter& DcObj::P() {
  // Has to come first, because the steps below use clipSurf and xf.
  if (derived != serial) Derive();
  if (!painting) {
    painter.begin(surface.Draw());
    painting = true;
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A freshly begun painter carries none of the DC's state, so the stamps are cleared to have
    // all of it applied again.
    appliedXf = appliedClip = appliedPen = appliedBrush = 0;
    appliedComp = -1;
    appliedFont = 0;
  }
  if (appliedClip != serial) {
    // Qt reads a clip region through the painter's current transform. clipSurf is in surface
    // pixels, so it must be set under the identity, or a scaled DC would scale its clip too.
    painter.resetTransform();
    if (surface && clipSurf == QRegion(surface->rect()))
      painter.setClipping(false);
    else
      painter.setClipRegion(clipSurf);
    appliedClip = serial;
    // The reset above threw the transform away, so it is marked stale and set again below.
    appliedXf = 0;
  }
  if (appliedXf != serial) {
    painter.setTransform(xf);
    appliedXf = serial;
  }
  return painter;
}

// Closes the painter but leaves the DC usable: the next P() begins a new one on whatever surface
// is set by then.
void DcObj::EndPainting() {
  if (painting) {
    painter.end();
    painting = false;
  }
}

namespace {
// Takes no hold on the stock objects and sets no bitmap. Callers must run HoldAll on the result
// before they rely on it.
DcAttrs DefaultAttrs() {
  DcAttrs a;
  a.pen = PenOf(GetStockObject(BLACK_PEN));
  a.brush = BrushOf(GetStockObject(WHITE_BRUSH));
  a.font = FontOf(GetStockObject(SYSTEM_FONT));
  a.palette = PaletteOf(GetStockObject(DEFAULT_PALETTE));
  return a;
}
// Every copy of the attributes, current or saved, has its own selection on its objects. Each
// HoldAll therefore needs one ReleaseAll, or objects stay marked as selected.
void HoldAll(const DcAttrs& a) {
  SelectInto(a.pen);
  SelectInto(a.brush);
  SelectInto(a.font);
  SelectInto(a.bitmap);
  SelectInto(a.palette);
}
void ReleaseAll(const DcAttrs& a) {
  Deselect(a.pen);
  Deselect(a.brush);
  Deselect(a.font);
  Deselect(a.bitmap);
  Deselect(a.palette);
}
}  // namespace

// Back to default attributes with an empty save stack, but with the same bitmap, surface, origin
// and visible region.
void ResetDC(DcObj& dc) {
  dc.EndPainting();
  for (auto& s : dc.saved) ReleaseAll(s);
  dc.saved.clear();
  BitmapPtr bm = dc.a.bitmap;
  DcAttrs fresh = DefaultAttrs();
  fresh.bitmap = bm;
  // The new set is held before the old one is released, so an object in both, such as the bitmap,
  // stays selected throughout.
  HoldAll(fresh);
  ReleaseAll(dc.a);
  dc.a = std::move(fresh);
  dc.Touch();
}

// The image is borrowed, not owned, and must outlive the DC or be replaced through
// RetargetSurfaceDC. The visible region is in surface pixels, and onDelete is run once by
// DeleteDC.
HDC MakeSurfaceDC(QImage* surface, QPoint origin, std::optional<QRegion> visible,
                  std::function<void(DcObj&)> onDelete, void* owner) {
  EnsureGuiApp();  // text and images need the application's font database
  auto dc = std::make_shared<DcObj>();
  dc->surface = surface;
  dc->origin = origin;
  dc->vis = std::move(visible);
  dc->onDelete = std::move(onDelete);
  dc->owner = owner;
  dc->a = DefaultAttrs();
  HoldAll(dc->a);
  return static_cast<HDC>(Register(dc));
}

// Moves a live DC to another image and keeps its selected objects and attributes. An invalid
// handle is ignored.
void RetargetSurfaceDC(HDC hdc, QImage* surface, QPoint origin, std::optional<QRegion> visible) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return;
  // The painter is still open on the old image, so it is ended before the pointer changes.
  dc->EndPainting();
  dc->surface = surface;
  dc->origin = origin;
  dc->vis = std::move(visible);
  dc->Touch();
}

// Brackets direct pixel work: the constructor pulls the bits of a bitmap that needs syncing, the
// destructor pushes them back. The rectangle is in surface pixels and is cut to the image. The
// bitmap is held by plain pointer, so it must stay alive for the whole scope.
SurfaceAccess::SurfaceAccess(DcObj& dc, const QRect& r) {
  if (dc.a.bitmap && dc.a.bitmap->NeedsSync()) {
    bm_ = dc.a.bitmap.get();
    r_ = r & bm_->img.rect();
    bm_->PullBits(r_);
  }
}

SurfaceAccess::~SurfaceAccess() {
  if (bm_) bm_->PushBits(r_);
}

// For reading only: the bits are pulled but nothing pushes them back, unlike SurfaceAccess.
const QImage* SourceImage(DcObj& dc, const QRect& r) {
  if (dc.a.bitmap && dc.a.bitmap->NeedsSync()) dc.a.bitmap->PullBits(r);
  return dc.surface.get();
}

// Maps a logical rectangle to surface pixels, with right and bottom exclusive and corners accepted
// in either order. With dx 10 and dy 20, the corners (5,5) and (2,2) give a 3 by 3 rectangle at
// (12,22).
QRect ToSurface(DcObj& dc, int l, int t, int r, int b) {
  if (dc.derived != dc.serial) dc.Derive();
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (dc.simple) return QRect(l + dc.dx, t + dc.dy, r - l, b - t);
  QRectF f = dc.xf.mapRect(QRectF(l, t, r - l, b - t));
  // The edges are rounded, not the size, so neighbours keep meeting. At scale 1.5, 0..1 becomes
  // 0..2 and 1..2 becomes 2..3, with no gap or overlap.
  int x0 = int(std::lround(f.left())), y0 = int(std::lround(f.top()));
  int x1 = int(std::lround(f.right())), y1 = int(std::lround(f.bottom()));
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

QRect ToSurface(DcObj& dc, const RECT& r) { return ToSurface(dc, r.left, r.top, r.right, r.bottom); }

}  // namespace qtui

using namespace qtui;

namespace {
int RegionType(const QRegion& r) {
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
// The DC's logical -> device transform (without the surface origin).
QTransform DevXf(DcObj& dc) {
  if (dc.derived != dc.serial) dc.Derive();
  return dc.xf * QTransform::fromTranslate(-dc.origin.x(), -dc.origin.y());
}
// The surface's extent in device units. With an origin of (30,40) it starts at (-30,-40).
QRect DeviceArea(DcObj& dc) {
  if (!dc.surface) return QRect();
  return dc.surface->rect().translated(-dc.origin);
}
}  // namespace

// ---- creation --------------------------------------------------------------------------------
HDC CreateCompatibleDC(HDC) {
  // The DC passed in plays no part; the new one starts on the default bitmap.
  HBITMAP def = DefaultBitmap();
  BitmapPtr bm = BitmapOf(def);
  HDC h = MakeSurfaceDC(&bm->img, QPoint(0, 0), std::nullopt);
  DcPtr dc = DcOf(h);
  // This flag is what lets SelectObject put another bitmap into the DC.
  dc->memory = true;
  dc->a.bitmap = bm;
  // MakeSurfaceDC took its holds before the bitmap was assigned, so this one is taken by hand;
  // ReleaseAll gives it back later.
  SelectInto(bm);
  return h;
}

HDC CreateDCW(LPCWSTR driver, LPCWSTR, LPCWSTR, const void*) {
  // Only the display: a DC over the whole screen.
  (void)driver;
  return MakeSurfaceDC(&DesktopSurface(), QPoint(0, 0), std::nullopt);
}

// Selections are released and the attributes emptied before the callback, which therefore sees a
// DC without objects. Its handle is still registered at that point.
BOOL DeleteDC(HDC hdc) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return FALSE;
  dc->EndPainting();
  for (auto& s : dc->saved) ReleaseAll(s);
  dc->saved.clear();
  ReleaseAll(dc->a);
  dc->a = DcAttrs();
  if (dc->onDelete) {
    // Moved out and cleared before the call, so a callback that comes back into DeleteDC with this
    // handle is not run twice.
    auto f = std::move(dc->onDelete);
    dc->onDelete = nullptr;
    f(*dc);
  }
  Unregister(hdc);
  return TRUE;
}

BOOL CancelDC(HDC hdc) { return DcOf(hdc) ? TRUE : FALSE; }

int SaveDC(HDC hdc) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return 0;
  // The copy on the stack needs a hold of its own, besides the one the current attributes have.
  HoldAll(dc->a);
  dc->saved.push_back(dc->a);
  // The level is the new depth, so the first save returns 1 and 0 is left to mean failure.
  return int(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int n) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return FALSE;
  int depth = int(dc->saved.size());
  // Negative levels count back from the top. At depth 3, -1 becomes 3, -3 becomes 1, and -4
  // becomes 0 and is refused below.
  if (n < 0) n = depth + 1 + n;
  if (n < 1 || n > depth) return FALSE;
  // Levels above the wanted one are dropped for good and their holds released.
  while (int(dc->saved.size()) > n) {
    ReleaseAll(dc->saved.back());
    dc->saved.pop_back();
  }
  // The saved level's holds move along with it into the current attributes, so no new ones are
  // taken; only the replaced set is released.
  DcAttrs restored = std::move(dc->saved.back());
  dc->saved.pop_back();
  if (restored.bitmap != dc->a.bitmap) {
    // The painter is still open on the bitmap that is about to leave, so it ends before the
    // surface pointer moves.
    dc->EndPainting();
    if (restored.bitmap) dc->surface = &restored.bitmap->img;
  }
  // a restore that leaves the place and the clip as they are (a cell drawn
  // with its own colours and font) keeps the painter's clip and transform
  const DcAttrs& was = dc->a;
  // Compares the bitmap and each attribute that Derive reads, and must run before the current set
  // is overwritten. An attribute newly read by Derive has to be added here, or a restore would
  // keep a stale transform or clip.
  const bool samePlace = restored.bitmap == was.bitmap && restored.mapMode == was.mapMode &&
                         restored.graphicsMode == was.graphicsMode && restored.vpOrg.x == was.vpOrg.x &&
                         restored.vpOrg.y == was.vpOrg.y && restored.winOrg.x == was.winOrg.x &&
                         restored.winOrg.y == was.winOrg.y && restored.vpExt.cx == was.vpExt.cx &&
                         restored.vpExt.cy == was.vpExt.cy && restored.winExt.cx == was.winExt.cx &&
                         restored.winExt.cy == was.winExt.cy && restored.world == was.world &&
                         restored.clip == was.clip;
  ReleaseAll(dc->a);
  dc->a = std::move(restored);
  if (samePlace)
    dc->TouchStyle();
  else
    dc->Touch();
  return TRUE;
}

// ---- selection -------------------------------------------------------------------------------
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  DcPtr dc = DcOf(hdc);
  ObjPtr o = Lookup(h);
  if (!dc || !o) return nullptr;
  // Shared by the object kinds below. Selecting what is already there changes no holds and returns
  // the same handle. The old object is kept in a local, so it is still there for its handle and
  // for Deselect after the slot is overwritten.
  auto swap = [&](auto& slot, auto obj) -> HGDIOBJ {
    auto old = slot;
    if (old == obj) return h;
    SelectInto(obj);
    slot = obj;
    dc->TouchStyle();
    HGDIOBJ oldHandle = old ? old->handle : nullptr;
    Deselect(old);
    return oldHandle;
  };
  switch (o->kind) {
    case Kind::Pen:
      return swap(dc->a.pen, std::static_pointer_cast<PenObj>(o));
    case Kind::Brush:
      return swap(dc->a.brush, std::static_pointer_cast<BrushObj>(o));
    case Kind::Font:
      return swap(dc->a.font, std::static_pointer_cast<FontObj>(o));
    case Kind::Bitmap: {
      // Other DCs draw on a surface they were given, so a bitmap cannot replace it.
      if (!dc->memory) return nullptr;
      auto bm = std::static_pointer_cast<BitmapObj>(o);
      // Tested before the count below, since a bitmap selected here would otherwise be refused as
      // in use.
      if (bm == dc->a.bitmap) return h;
      if (bm->selectCount > 0 && !bm->stock) return nullptr;  // selected in another DC
      dc->EndPainting();
      dc->surface = &bm->img;
      dc->Touch();
      return swap(dc->a.bitmap, bm);
    }
    // A region is copied into the clip and not held, so the result is the region type cast to a
    // handle, not a previous object.
    case Kind::Region: {
      int t = SelectClipRgn(hdc, static_cast<HRGN>(h));
      return reinterpret_cast<HGDIOBJ>(intptr_t(t));
    }
    default:
      return nullptr;
  }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
      return dc->a.pen ? dc->a.pen->handle : nullptr;
    case OBJ_BRUSH:
      return dc->a.brush ? dc->a.brush->handle : nullptr;
    case OBJ_FONT:
      return dc->a.font ? dc->a.font->handle : nullptr;
    case OBJ_BITMAP:
      return dc->a.bitmap ? dc->a.bitmap->handle : nullptr;
    case OBJ_PAL:
      return dc->a.palette ? dc->a.palette->handle : nullptr;
    default:
      return nullptr;
  }
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL) {
  DcPtr dc = DcOf(hdc);
  auto p = PaletteOf(hPal);
  if (!dc || !p) return nullptr;
  auto old = dc->a.palette;
  // Selecting before deselecting keeps the hold intact when the same palette is chosen again.
  SelectInto(p);
  dc->a.palette = p;
  HGDIOBJ oh = old ? old->handle : nullptr;
  Deselect(old);
  return static_cast<HPALETTE>(oh);
}

// A valid DC reports 0, meaning no palette entries were remapped.
UINT RealizePalette(HDC hdc) { return DcOf(hdc) ? 0 : GDI_ERROR; }

COLORREF GetNearestColor(HDC hdc, COLORREF c) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return CLR_INVALID;
  // On a monochrome DC this is black or white; otherwise it is the plain form of the colour.
  return dc->Map(c);
}

namespace {
// Common setter for the viewport, window and brush origins, picked by member pointer. The old
// value is written out before the change. Offsetting (10,10) by (5,-3) gives (15,7).
BOOL SetPt(HDC hdc, POINT DcAttrs::*field, int x, int y, LPPOINT old, bool offset) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return FALSE;
  POINT& p = dc->a.*field;
  if (old) *old = p;
  if (offset)
    p = POINT{p.x + x, p.y + y};
  else
    p = POINT{x, y};
  dc->Touch();
  return TRUE;
}
// A point or a size of the attributes into out.
template <class T>
BOOL GetAttr(HDC hdc, T DcAttrs::*field, T* out) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->a.*field;
  return TRUE;
}
BOOL SetExt(HDC hdc, SIZE DcAttrs::*field, int x, int y, LPSIZE old) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->a.*field;
  // The other modes have fixed scales, so the call succeeds, reports the old extent and changes
  // nothing.
  if (dc->a.mapMode != MM_ISOTROPIC && dc->a.mapMode != MM_ANISOTROPIC) return TRUE;
  // A zero extent would leave an axis without a usable scale. Negative values are accepted and
  // flip the axis. The old extent has already been written out by now.
  if (x == 0 || y == 0) return FALSE;
  dc->a.*field = SIZE{x, y};
  dc->Touch();
  return TRUE;
}
COLORREF SetColor(HDC hdc, COLORREF DcAttrs::*field, COLORREF c) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF old = dc->a.*field;
  // Stored in plain form, so the getters and the returned old value give that form, not the value
  // first passed in.
  dc->a.*field = PlainColor(c);
  dc->TouchStyle();
  return old;
}
COLORREF GetColor(HDC hdc, COLORREF DcAttrs::*field) {
  DcPtr dc = DcOf(hdc);
  return dc ? dc->a.*field : CLR_INVALID;
}
}  // namespace

// ---- attributes -----------------------------------------------------------------------------
#define QT_DC_ATTR(Name, Type, field, Check)      \
  Type Set##Name(HDC hdc, Type v) {               \
    DcPtr dc = DcOf(hdc);                         \
    if (!dc || !(Check)) return 0;                \
    Type old = Type(dc->a.field);                 \
    dc->a.field = decltype(dc->a.field)(v);       \
    dc->TouchStyle();                             \
    return old;                                   \
  }                                               \
  Type Get##Name(HDC hdc) {                       \
    DcPtr dc = DcOf(hdc);                         \
    return dc ? Type(dc->a.field) : Type(0);      \
  }

// Each line makes a setter and a getter. The check sees the new value as v; if it fails, or the
// handle is bad, the setter returns 0 and changes nothing. For text alignment and extra spacing, 0
// can also be a genuine old value.
QT_DC_ATTR(BkMode, int, bkMode, (v == TRANSPARENT || v == OPAQUE))
QT_DC_ATTR(ROP2, int, rop2, (v >= R2_BLACK && v <= R2_WHITE))
QT_DC_ATTR(PolyFillMode, int, polyFill, (v == ALTERNATE || v == WINDING))
QT_DC_ATTR(StretchBltMode, int, stretch, (v >= BLACKONWHITE && v <= HALFTONE))
QT_DC_ATTR(TextAlign, UINT, align, true)
QT_DC_ATTR(TextCharacterExtra, int, charExtra, true)
QT_DC_ATTR(ArcDirection, int, arcDir, (v == AD_CLOCKWISE || v == AD_COUNTERCLOCKWISE))
#undef QT_DC_ATTR

COLORREF SetTextColor(HDC hdc, COLORREF c) { return SetColor(hdc, &DcAttrs::text, c); }
COLORREF GetTextColor(HDC hdc) { return GetColor(hdc, &DcAttrs::text); }
COLORREF SetBkColor(HDC hdc, COLORREF c) { return SetColor(hdc, &DcAttrs::bk, c); }
COLORREF GetBkColor(HDC hdc) { return GetColor(hdc, &DcAttrs::bk); }
COLORREF SetDCBrushColor(HDC hdc, COLORREF c) { return SetColor(hdc, &DcAttrs::dcBrush, c); }
COLORREF GetDCBrushColor(HDC hdc) { return GetColor(hdc, &DcAttrs::dcBrush); }
COLORREF SetDCPenColor(HDC hdc, COLORREF c) { return SetColor(hdc, &DcAttrs::dcPen, c); }
COLORREF GetDCPenColor(HDC hdc) { return GetColor(hdc, &DcAttrs::dcPen); }

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) { return SetPt(hdc, &DcAttrs::brushOrg, x, y, old, false); }
BOOL GetBrushOrgEx(HDC hdc, LPPOINT p) { return GetAttr(hdc, &DcAttrs::brushOrg, p); }

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT p) { return GetAttr(hdc, &DcAttrs::cur, p); }

// ---- coordinate spaces -----------------------------------------------------------------------------
int SetMapMode(HDC hdc, int mode) {
  DcPtr dc = DcOf(hdc);
  if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  int old = dc->a.mapMode;
  dc->a.mapMode = mode;
  // Fixed scales of the metric modes at 96 pixels per inch.
  auto setExt = [&](int wx, int wy, int vx, int vy) {
    // Written even where Derive ignores them, because the extent getters report them and a later
    // switch to an isotropic or anisotropic mode starts from them.
    dc->a.winExt = SIZE{wx, wy};
    dc->a.vpExt = SIZE{vx, vy};
  };
  switch (mode) {
    case MM_TEXT:
      setExt(1, 1, 1, 1);
      break;
    case MM_LOMETRIC:
      // 254 tenths of a millimetre are one inch, hence 96 pixels. The negative viewport height
      // makes y grow upwards: logical y 254 maps to -96.
      setExt(254, 254, 96, -96);
      break;
    case MM_HIMETRIC:
      setExt(2540, 2540, 96, -96);
      break;
    case MM_LOENGLISH:
      setExt(100, 100, 96, -96);
      break;
    case MM_HIENGLISH:
      setExt(1000, 1000, 96, -96);
      break;
    case MM_TWIPS:
      // 1440 units to the inch make 15 units per pixel.
      setExt(1440, 1440, 96, -96);
      break;
    default:
      break;  // isotropic/anisotropic keep their extents
  }
  dc->Touch();
  return old;
}
int GetMapMode(HDC hdc) {
  DcPtr dc = DcOf(hdc);
  return dc ? dc->a.mapMode : 0;
}


BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) { return SetPt(hdc, &DcAttrs::vpOrg, x, y, old, false); }
BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) { return SetPt(hdc, &DcAttrs::vpOrg, x, y, old, true); }
BOOL GetViewportOrgEx(HDC hdc, LPPOINT p) { return GetAttr(hdc, &DcAttrs::vpOrg, p); }
// The window origin is subtracted in Derive while the viewport origin is added, so raising this
// one moves drawing left and up in text mode.
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) { return SetPt(hdc, &DcAttrs::winOrg, x, y, old, false); }
BOOL OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) { return SetPt(hdc, &DcAttrs::winOrg, x, y, old, true); }
BOOL GetWindowOrgEx(HDC hdc, LPPOINT p) { return GetAttr(hdc, &DcAttrs::winOrg, p); }
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old) { return SetExt(hdc, &DcAttrs::vpExt, x, y, old); }
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old) { return SetExt(hdc, &DcAttrs::winExt, x, y, old); }
BOOL GetViewportExtEx(HDC hdc, LPSIZE s) { return GetAttr(hdc, &DcAttrs::vpExt, s); }
BOOL GetWindowExtEx(HDC hdc, LPSIZE s) { return GetAttr(hdc, &DcAttrs::winExt, s); }

BOOL LPtoDP(HDC hdc, LPPOINT pts, int n) {
  DcPtr dc = DcOf(hdc);
  if (!dc || (!pts && n)) return FALSE;
  // Results are relative to the DC's origin, not to the surface, so a DC placed inside a larger
  // image still counts from its own corner.
  QTransform t = DevXf(*dc);
  for (int i = 0; i < n; ++i) {
    QPointF p = t.map(QPointF(pts[i].x, pts[i].y));
    pts[i] = POINT{LONG(std::lround(p.x())), LONG(std::lround(p.y()))};
  }
  return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT pts, int n) {
  DcPtr dc = DcOf(hdc);
  if (!dc || (!pts && n)) return FALSE;
  bool ok = true;
  // A transform that flattens the plane, such as a world matrix of zeros, has no inverse; the call
  // then fails and leaves the points untouched.
  QTransform t = DevXf(*dc).inverted(&ok);
  if (!ok) return FALSE;
  for (int i = 0; i < n; ++i) {
    QPointF p = t.map(QPointF(pts[i].x, pts[i].y));
    pts[i] = POINT{LONG(std::lround(p.x())), LONG(std::lround(p.y()))};
  }
  return TRUE;
}

int SetGraphicsMode(HDC hdc, int mode) {
  DcPtr dc = DcOf(hdc);
  if (!dc || (mode != GM_COMPATIBLE && mode != GM_ADVANCED)) return 0;
  int old = dc->a.graphicsMode;
  // Derive ignores the world transform in compatible mode, so a leftover one would silently stop
  // working.
  if (mode == GM_COMPATIBLE && !dc->a.world.isIdentity()) return 0;  // must reset the transform first
  dc->a.graphicsMode = mode;
  dc->Touch();
  return old;
}
int GetGraphicsMode(HDC hdc) {
  DcPtr dc = DcOf(hdc);
  return dc ? dc->a.graphicsMode : 0;
}

BOOL SetWorldTransform(HDC hdc, const XFORM* x) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !x || dc->a.graphicsMode != GM_ADVANCED) return FALSE;
  // Both types treat points as row vectors, so the six values carry over in order without
  // transposing.
  dc->a.world = QTransform(x->eM11, x->eM12, x->eM21, x->eM22, x->eDx, x->eDy);
  dc->Touch();
  return TRUE;
}

BOOL GetWorldTransform(HDC hdc, LPXFORM x) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !x) return FALSE;
  const QTransform& t = dc->a.world;
  *x = XFORM{FLOAT(t.m11()), FLOAT(t.m12()), FLOAT(t.m21()), FLOAT(t.m22()), FLOAT(t.dx()), FLOAT(t.dy())};
  return TRUE;
}

BOOL ModifyWorldTransform(HDC hdc, const XFORM* x, DWORD mode) {
  DcPtr dc = DcOf(hdc);
  if (!dc || dc->a.graphicsMode != GM_ADVANCED) return FALSE;
  // The matrix argument is not read in this mode and may be null.
  if (mode == MWT_IDENTITY) {
    dc->a.world = QTransform();
  } else {
    if (!x) return FALSE;
    QTransform m(x->eM11, x->eM12, x->eM21, x->eM22, x->eDx, x->eDy);
    // Left multiplication applies the new matrix first. With a world scale of 2 and a shift of 10,
    // x 0 goes to 20 that way, but to 10 when the shift is multiplied on the right.
    dc->a.world = mode == MWT_LEFTMULTIPLY ? m * dc->a.world : dc->a.world * m;
  }
  dc->Touch();
  return TRUE;
}

// ---- clipping -------------------------------------------------------------------------------------
namespace {
// Derives at once rather than on the next draw, because the returned type describes the effective
// clip: surface, visible region and selected clip together.
int ClipResult(DcObj& dc) {
  dc.Touch();
  dc.Derive();
  return RegionType(dc.clipSurf);
}
}  // namespace

namespace {
// The clipping region, or without one the whole device.
QRegion CurrentClip(DcObj& dc) { return dc.a.clip ? *dc.a.clip : QRegion(DeviceArea(dc)); }
}  // namespace

int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return ERROR;
  // A null region removes the clip, and is accepted only with the copy mode.
  if (!hrgn) {
    if (mode != RGN_COPY) return ERROR;
    dc->a.clip.reset();
    return ClipResult(*dc);
  }
  auto r = RegionOf(hrgn);
  if (!r) return ERROR;
  // Regions are taken in device units, without the logical transform. With no clip set, the
  // combining modes start from the whole device, so a difference leaves the device minus the
  // region.
  QRegion cur = CurrentClip(*dc);
  switch (mode) {
    case RGN_COPY:
      dc->a.clip = r->rgn;
      break;
    case RGN_AND:
      dc->a.clip = cur.intersected(r->rgn);
      break;
    case RGN_OR:
      dc->a.clip = cur.united(r->rgn);
      break;
    case RGN_XOR:
      dc->a.clip = cur.xored(r->rgn);
      break;
    case RGN_DIFF:
      dc->a.clip = cur.subtracted(r->rgn);
      break;
    default:
      return ERROR;
  }
  return ClipResult(*dc);
}

int SelectClipRgn(HDC hdc, HRGN hrgn) { return ExtSelectClipRgn(hdc, hrgn, RGN_COPY); }

namespace {
// The counterpart of ToSurface for clipping. It stops at device units, the space the clip is
// stored in, so later changes to the mapping do not move an existing clip.
QRect LogicalToDevice(DcObj& dc, int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  QRectF f = DevXf(dc).mapRect(QRectF(l, t, r - l, b - t));
  int x0 = int(std::lround(f.left())), y0 = int(std::lround(f.top()));
  int x1 = int(std::lround(f.right())), y1 = int(std::lround(f.bottom()));
  return QRect(x0, y0, x1 - x0, y1 - y0);
}
}  // namespace

int IntersectClipRect(HDC hdc, int l, int t, int r, int b) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return ERROR;
  QRect d = LogicalToDevice(*dc, l, t, r, b);
  QRegion cur = CurrentClip(*dc);
  dc->a.clip = cur.intersected(d);
  return ClipResult(*dc);
}

int ExcludeClipRect(HDC hdc, int l, int t, int r, int b) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return ERROR;
  QRect d = LogicalToDevice(*dc, l, t, r, b);
  QRegion cur = CurrentClip(*dc);
  dc->a.clip = cur.subtracted(d);
  return ClipResult(*dc);
}

int OffsetClipRgn(HDC hdc, int x, int y) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return ERROR;
  if (dc->a.clip) {
    QTransform t = DevXf(*dc);
    // An offset is a distance, not a position, so only the linear part of the matrix is used and
    // the origins stay out. In MM_LOMETRIC, (254,254) moves the clip by (96,-96).
    int ddx = int(std::lround(t.m11() * x + t.m21() * y)), ddy = int(std::lround(t.m12() * x + t.m22() * y));
    dc->a.clip->translate(ddx, ddy);
  }
  return ClipResult(*dc);
}

int GetClipBox(HDC hdc, LPRECT rc) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !rc) return ERROR;
  if (dc->derived != dc->serial) dc->Derive();
  if (dc->clipSurf.isEmpty()) {
    *rc = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  // Goes back the way Derive came: first off the surface origin, then through the inverse to
  // logical units. A 100 by 100 surface with its viewport origin at (10,10) reports -10,-10,90,90.
  QRect b = dc->clipSurf.boundingRect().translated(-dc->origin);
  bool ok = true;
  QTransform inv = DevXf(*dc).inverted(&ok);
  QRectF f = inv.mapRect(QRectF(b));
  *rc = RECT{LONG(std::lround(f.left())), LONG(std::lround(f.top())), LONG(std::lround(f.right())),
             LONG(std::lround(f.bottom()))};
  return RegionType(dc->clipSurf);
}

// Returns -1 for a bad handle, 0 when no clip is selected, leaving the region as it was, and 1
// after copying. Only the selected clip is given, in device units, without the visible region.
int GetClipRgn(HDC hdc, HRGN hrgn) {
  DcPtr dc = DcOf(hdc);
  auto r = RegionOf(hrgn);
  if (!dc || !r) return -1;
  if (!dc->a.clip) return 0;
  r->rgn = *dc->a.clip;
  return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return FALSE;
  if (dc->derived != dc->serial) dc->Derive();
  QPointF p = dc->xf.map(QPointF(x, y));
  // Flooring finds the pixel that contains the point: 10.7 lies in pixel 10, where rounding would
  // test pixel 11.
  return dc->clipSurf.contains(QPoint(int(std::floor(p.x())), int(std::floor(p.y()))));
}

BOOL RectVisible(HDC hdc, const RECT* rc) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !rc) return FALSE;
  // ToSurface also refreshes a stale clipSurf, so it has to run before the test below.
  QRect r = ToSurface(*dc, *rc);
  return dc->clipSurf.intersects(r);
}

// ---- device capabilities --------------------------------------------------------------------------
int GetDeviceCaps(HDC hdc, int index) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return 0;
  // The printer hook is asked first; the screen values below apply only when it declines the
  // index.
  if (int v = 0; PrinterCaps(*dc, index, &v)) return v;
  QSize s = ScreenSize();
  bool mono = dc->Mono();
  switch (index) {
    case DRIVERVERSION:
      return 0x4000;
    case TECHNOLOGY:
      return DT_RASDISPLAY;
    case HORZSIZE:
      // Millimetres at 96 pixels per inch: a width of 1920 gives 508.
      return int(std::lround(s.width() * 25.4 / 96));
    case VERTSIZE:
      return int(std::lround(s.height() * 25.4 / 96));
    case HORZRES:
    case DESKTOPHORZRES:
      return s.width();
    case VERTRES:
    case DESKTOPVERTRES:
      return s.height();
    case BITSPIXEL:
      return mono ? 1 : 32;
    case PLANES:
      return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
      return mono ? 2 : -1;
    case NUMFONTS:
      return 0;
    case ASPECTX:
    case ASPECTY:
      // The diagonal below follows from these two: the root of 36² + 36² is about 51.
      return 36;
    case ASPECTXY:
      return 51;
    case LOGPIXELSX:
    case LOGPIXELSY:
      // Has to agree with the 96 in SetMapMode's fixed scales, or callers computing sizes from it
      // would not match the metric modes.
      return 96;
    case SIZEPALETTE:
    case NUMRESERVED:
      return 0;
    case COLORRES:
      return 24;
    case VREFRESH:
      return 60;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case SHADEBLENDCAPS:
      return 0x01 | 0x02 | 0x10 | 0x20;  // constant and pixel alpha, rectangle and triangle gradients
    case PHYSICALWIDTH:
    case PHYSICALHEIGHT:
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
      return 0;
    default:
      return 0;
  }
}
