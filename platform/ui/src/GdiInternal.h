// Internal side of the GDI stand-in: the object table behind the GDI
// handles, the objects themselves and the device context over a QImage.
// Private to platform/ui (the window half builds its window, client and paint
// DCs with MakeSurfaceDC).
#pragma once

#include "Gdi.h"
#include "UserDraw.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace qtui {

// Creates the process's QGuiApplication on first use when none exists (fonts
// and image plug-ins need one). Picks the offscreen platform when there is no
// display. Safe to call often.
void EnsureGuiApp();

// Windows' 0x00BBGGRR to Qt's 0xAARRGGBB (opaque) and back.
inline QRgb ToQRgb(COLORREF c) {
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline COLORREF FromQRgb(QRgb c) { return ((c >> 16) & 0xFFu) | (c & 0xFF00u) | ((c & 0xFFu) << 16); }
// Strips the palette flags of PALETTERGB/PALETTEINDEX colours.
inline COLORREF PlainColor(COLORREF c) { return c & 0x00FFFFFFu; }

enum class Kind : uint8_t { None = 0, Pen = 1, Brush = 2, DC = 3, Palette = 5, Font = 6, Bitmap = 7, Region = 8, Icon = 9, ExtPen = 11, ImageList = 12 };

struct GdiObject {
  explicit GdiObject(Kind k) : kind(k) {}
  virtual ~GdiObject() = default;
  Kind kind;
  bool stock = false;
  HGDIOBJ handle = nullptr;
  // DCs that have it selected; deletion waits until the last one lets go.
  int selectCount = 0;
  bool deletePending = false;
};
using ObjPtr = std::shared_ptr<GdiObject>;

struct PenObj : GdiObject {
  PenObj() : GdiObject(Kind::Pen) {}
  DWORD style = PS_SOLID;  // full style with the end-cap, join and type bits
  int width = 0;
  COLORREF color = 0;
  bool ext = false;
  LOGBRUSH brush{};
  std::vector<DWORD> user;
  bool dcPen = false;  // the DC_PEN stock pen: colour from the DC
  int Base() const { return int(style & PS_STYLE_MASK); }
};

struct BitmapObj;
struct BrushObj : GdiObject {
  BrushObj() : GdiObject(Kind::Brush) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  QImage pattern;        // BS_PATTERN / BS_DIBPATTERN: the tile (RGB32)
  bool monoPattern = false;  // tile from a 1-bit bitmap: 0 = text colour, 1 = back colour
  bool dcBrush = false;
};

struct FontObj : GdiObject {
  FontObj();
  // Unique for the process's life: a DC remembers the font its painter holds
  // by this, as a later font may be made at a deleted one's address.
  uint64_t serial;
  LOGFONTW lf{};
  QFont qfont;
  std::unique_ptr<QFontMetrics> fm;
  bool marlett = false;
  int ascent = 0, descent = 0, height = 0, internalLeading = 0, externalLeading = 0;
  int aveCharWidth = 0, maxCharWidth = 0;
  std::array<int16_t, 256> narrow{};  // advance cache for U+0000..U+00FF, -1 = unknown
  std::unordered_map<char16_t, int> wide;
  std::mutex cacheLock;
  int CharWidth(char16_t c);
  void Init();
};

// A bitmap: a device-dependent bitmap (img alone) or a DIB section (img plus
// the application-visible pixel memory). A 32-bit top-down section shares its
// memory with img; other sections keep img as a working copy that each
// drawing operation refreshes from and writes back to, for the area it
// touches.
struct BitmapObj : GdiObject {
  BitmapObj() : GdiObject(Kind::Bitmap) {}
  ~BitmapObj() override;
  QImage img;           // Format_RGB32 or Format_ARGB32_Premultiplied, top-down
  int bpp = 32;         // what GetObject reports
  bool mono = false;    // a 1-bit device-dependent bitmap (img holds black and white)
  bool dib = false;
  bool shared = false;  // img is over bits directly
  void* bits = nullptr; // the section's memory
  bool ownBits = false;
  BITMAPINFOHEADER bih{};
  std::vector<RGBQUAD> colors;
  int stride = 0;       // bytes per stored row of bits
  bool topDown = false;
  SIZE dimension{0, 0};
  int Width() const { return img.width(); }
  int Height() const { return img.height(); }
  bool NeedsSync() const { return dib && !shared; }
  void PullBits(const QRect& r);   // bits -> img
  void PushBits(const QRect& r);   // img -> bits
};
using BitmapPtr = std::shared_ptr<BitmapObj>;

struct RegionObj : GdiObject {
  RegionObj() : GdiObject(Kind::Region) {}
  QRegion rgn;
};

struct PaletteObj : GdiObject {
  PaletteObj() : GdiObject(Kind::Palette) {}
  std::vector<PALETTEENTRY> entries;
};

// Icons and cursors (HICON/HCURSOR).
struct IconObj : GdiObject {
  IconObj() : GdiObject(Kind::Icon) {}
  QImage image;  // ARGB32_Premultiplied
  bool isIcon = true;
  POINT hotspot{0, 0};
  int standardCursor = 0;  // IDC_* number for the system cursors, 0 otherwise
  bool shared = false;     // from LoadIcon/LoadCursor: DestroyIcon does nothing
};

// ---- the handle table ------------------------------------------------------------------
HGDIOBJ Register(ObjPtr obj);
ObjPtr Lookup(HGDIOBJ h);
template <class T>
std::shared_ptr<T> LookupAs(HGDIOBJ h, Kind k) {
  ObjPtr o = Lookup(h);
  if (!o || o->kind != k) return nullptr;
  return std::static_pointer_cast<T>(std::move(o));
}
inline std::shared_ptr<PenObj> PenOf(HGDIOBJ h) { return LookupAs<PenObj>(h, Kind::Pen); }
inline std::shared_ptr<BrushObj> BrushOf(HGDIOBJ h) { return LookupAs<BrushObj>(h, Kind::Brush); }
inline std::shared_ptr<FontObj> FontOf(HGDIOBJ h) { return LookupAs<FontObj>(h, Kind::Font); }
inline BitmapPtr BitmapOf(HGDIOBJ h) { return LookupAs<BitmapObj>(h, Kind::Bitmap); }
inline std::shared_ptr<RegionObj> RegionOf(HGDIOBJ h) { return LookupAs<RegionObj>(h, Kind::Region); }
inline std::shared_ptr<PaletteObj> PaletteOf(HGDIOBJ h) { return LookupAs<PaletteObj>(h, Kind::Palette); }
inline std::shared_ptr<IconObj> IconOf(HGDIOBJ h) { return LookupAs<IconObj>(h, Kind::Icon); }
// Removes the handle (the object lives on while someone holds it).
void Unregister(HGDIOBJ h);
// Number of live handles, stock objects excluded (for leak checks in tests).
size_t LiveObjectCount();
// Called when a DC lets go of a selected object.
void Deselect(const ObjPtr& o);
void SelectInto(const ObjPtr& o);

// Brushes for drawing in a system colour (one per COLOR_* index).
HBRUSH SysColorBrush(int index);

// ---- device contexts ------------------------------------------------------------------------
struct DcAttrs {
  std::shared_ptr<PenObj> pen;
  std::shared_ptr<BrushObj> brush;
  std::shared_ptr<FontObj> font;
  BitmapPtr bitmap;
  std::shared_ptr<PaletteObj> palette;
  COLORREF text = 0x000000, bk = 0xFFFFFF;
  COLORREF dcBrush = 0xFFFFFF, dcPen = 0x000000;
  int bkMode = OPAQUE, rop2 = R2_COPYPEN, polyFill = ALTERNATE, stretch = BLACKONWHITE;
  UINT align = TA_LEFT | TA_TOP;
  int charExtra = 0, mapMode = MM_TEXT, graphicsMode = GM_COMPATIBLE, arcDir = AD_COUNTERCLOCKWISE;
  POINT vpOrg{0, 0}, winOrg{0, 0}, brushOrg{0, 0}, cur{0, 0};
  SIZE vpExt{1, 1}, winExt{1, 1};
  QTransform world;
  std::optional<QRegion> clip;  // in device coordinates
};

// The pixels a DC draws into. Reading goes through it freely; writing asks
// for Draw(), which marks the DC as drawn on (a window DC released without a
// drawing leaves the screen as it is).
class DcSurface {
 public:
  DcSurface& operator=(QImage* img) {
    img_ = img;
    return *this;
  }
  explicit operator bool() const { return img_ != nullptr; }
  const QImage* operator->() const { return img_; }
  const QImage& operator*() const { return *img_; }
  const QImage* get() const { return img_; }
  QImage* Draw() {
    drawn_ = true;
    return img_;
  }
  bool Drawn() const { return drawn_; }
  friend bool operator==(const DcSurface& a, const QImage* b) { return a.img_ == b; }

 private:
  QImage* img_ = nullptr;
  bool drawn_ = false;
};

struct DcObj : GdiObject {
  DcObj() : GdiObject(Kind::DC) {}
  ~DcObj() override;
  DcAttrs a;
  std::vector<DcAttrs> saved;
  bool memory = false;
  bool info = false;          // an information context (no drawing)
  DcSurface surface;          // the pixels drawn into
  QPoint origin{0, 0};        // where device (0, 0) lies on the surface
  std::optional<QRegion> vis; // visible part of the surface (window DCs)
  std::function<void(DcObj&)> onDelete;  // window DCs: given back to the window
  std::shared_ptr<struct PrinterJob> printer;  // the layer's printer (PrinterDC.cpp)
  void* owner = nullptr;      // the window half's window for window DCs

  // Painter over the surface, begun on first use.
  QPainter painter;
  bool painting = false;
  uint64_t serial = 1;        // bumped on a change of transform, clip or surface
  uint64_t style = 1;         // bumped on a change of pen, brush, colours or modes
  uint64_t appliedXf = 0, appliedClip = 0, appliedPen = 0, appliedBrush = 0;
  int appliedComp = -1;
  uint64_t appliedFont = 0;  // FontObj::serial
  // Derived state, recomputed when `serial` changes.
  uint64_t derived = 0;
  QTransform xf;              // logical -> surface
  bool simple = true;         // xf is a whole-pixel translation
  int dx = 0, dy = 0;         // that translation
  QRegion clipSurf;           // effective clip on the surface
  bool mono = false;

  void Touch() {
    ++serial;
    ++style;
  }
  void TouchStyle() { ++style; }
  void Derive();
  QPainter& P();              // the painter, begun and positioned
  void EndPainting();
  bool Mono() const { return a.bitmap && a.bitmap->mono; }
  COLORREF Map(COLORREF c) const;  // colour as the surface can show it
};
using DcPtr = std::shared_ptr<DcObj>;
inline DcPtr DcOf(HDC h) { return LookupAs<DcObj>(h, Kind::DC); }

// Makes a DC over `surface`: device (0, 0) at `origin`, drawing limited to
// `visible` (surface coordinates; none = the whole surface). `onDelete` runs
// when the DC is released (ReleaseDC/EndPaint/DeleteDC). The window half
// makes window, client and paint DCs with it. The surface should be
// Format_RGB32 (raster operations leave its alpha alone).
// The printer's side (PrinterDC.cpp): texts drawn on a page, and its
// device capabilities (false: not a printer's index).
void NotePrintedText(DcObj& dc, const char16_t* text, int n);
bool PrinterCaps(DcObj& dc, int index, int* value);
HDC MakeSurfaceDC(QImage* surface, QPoint origin, std::optional<QRegion> visible,
                  std::function<void(DcObj&)> onDelete = {}, void* owner = nullptr);
// Points a DC at another surface/area (for a window whose surface was
// reallocated). Ends the painter first.
void RetargetSurfaceDC(HDC hdc, QImage* surface, QPoint origin, std::optional<QRegion> visible);
// Resets a DC's attributes to the defaults of a fresh DC (GetDC does this).
void ResetDC(DcObj& dc);

// The process's screen: an image of the screen size that the desktop DC
// (CreateDC "DISPLAY", GetDC(NULL)) draws into.
QImage& DesktopSurface();
QSize ScreenSize();
QRect WorkArea();

// Keeps a DIB section's working copy in step around a drawing operation that
// touches `r` (surface coordinates) of the DC's bitmap.
class SurfaceAccess {
 public:
  SurfaceAccess(DcObj& dc, const QRect& r);
  ~SurfaceAccess();
  SurfaceAccess(const SurfaceAccess&) = delete;
  SurfaceAccess& operator=(const SurfaceAccess&) = delete;

 private:
  BitmapObj* bm_ = nullptr;
  QRect r_;
};

// Source pixels of a blit: the DC's surface, refreshed from DIB memory.
const QImage* SourceImage(DcObj& dc, const QRect& r);

// Logical rectangle -> surface rectangle (normalised) for a simple DC.
QRect ToSurface(DcObj& dc, const RECT& r);
QRect ToSurface(DcObj& dc, int l, int t, int r, int b);

// Fills surface rectangles inside the DC's clip with a brush (PATCOPY), or a
// raster operation with the brush as pattern.
void FillSurface(DcObj& dc, const QRect& r, BrushObj* brush, DWORD rop = PATCOPY);
// The colour of a pattern at a surface pixel (solid brushes: constant).
struct Pattern {
  bool solid = true;
  QRgb color = 0xFF000000;
  QImage tile;  // RGB32
  int ox = 0, oy = 0;
  QRgb At(int x, int y) const {
    if (solid) return color;
    int w = tile.width(), h = tile.height();
    int tx = ((x - ox) % w + w) % w, ty = ((y - oy) % h + h) % h;
    return reinterpret_cast<const QRgb*>(tile.constScanLine(ty))[tx];
  }
};
Pattern MakePattern(DcObj& dc, BrushObj* brush);

// Drawn-text records (TextRecord.cpp; public side in TextRecord.h). The
// hooks cost one flag test while recording is off.
extern std::atomic<bool> g_textRecording;
inline bool TextRecording() { return g_textRecording.load(std::memory_order_relaxed); }
// A text run drawn at `cell` (surface coordinates), clipped by the DC.
void RecordText(DcObj& dc, const QRect& cell, const char16_t* s, int n, int height, COLORREF color);
// An opaque fill of `area` (surface coordinates, inside the DC's clip) takes
// away the texts it mostly covers.
void ClearTextsUnder(DcObj& dc, const QRegion& area);
// A copy of pixels: the destination's texts under `area` go, the source's
// texts whose centre maps into it come along. Source surface x of a
// destination column x is sx0 + (x - dstLeft) * fx (likewise y).
void CarryTexts(DcObj& dst, DcObj& src, const QRegion& area, int dstLeft, int dstTop, double sx0, double sy0, double fx,
                double fy, bool opaque);
// A bitmap or a top-level window's surface went away.
void ForgetTexts(const void* key);

// Text drawing shared by TextOut, ExtTextOut and DrawText.
int TextWidth(FontObj& f, const char16_t* s, int n, int extra = 0);
void DrawTextRun(DcObj& dc, int x, int y, const char16_t* s, int n, const INT* dx = nullptr);
std::shared_ptr<FontObj> DefaultFont();

// Draws one caption glyph of "Marlett" into r (see QtDrawMarlettGlyph).
void PaintMarlett(QPainter& p, char16_t glyph, const QRectF& r, QColor color);

// Resolves a requested face name to the family Qt draws it with.
QString ResolveFamily(const QString& face);
// Whether the layer answers for a face name (an alias or an installed family).
bool FaceExists(const QString& face);

// Builds an HBITMAP (32-bit DIB section, top-down) from an image.
HBITMAP BitmapFromImage(const QImage& img);
// The current pixels of a bitmap (refreshed from DIB memory).
QImage ImageOfBitmap(HBITMAP hbm);
// An icon from an image (ARGB).
HICON IconFromImage(const QImage& img, bool isIcon, POINT hotspot);

}  // namespace qtui
