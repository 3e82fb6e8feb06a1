// GDI+ over the DC's painter (or a painter over the image), antialiased when
// asked; images through QImageReader with all frames and their delays.
#include "GdiPlus.h"

#include "GdiInternal.h"
#include "ImageCodec.h"
#include "ObjBase.h"
#include "Resources.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>
#include <cstring>
#include <optional>

namespace Gdiplus {

// GDI+ programs pass these ids to name the list of frames they mean. An image here answers to one
// of them: Time when Decode saw a GIF, Page otherwise. The values have to equal GDI+'s own, since
// SameGuid compares them byte by byte.
const GUID FrameDimensionTime = {0x6aedbd6d, 0x3fb5, 0x418a, {0x83, 0xa6, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72}};
const GUID FrameDimensionPage = {0x7462dc86, 0x6180, 0x4c7e, {0x8e, 0x3f, 0xee, 0x73, 0x33, 0xa7, 0xa4, 0x83}};
const GUID FrameDimensionResolution = {0x84236f7b, 0x3bd3, 0x428f, {0x8d, 0xab, 0x4e, 0xa1, 0x43, 0x9c, 0xa3, 0x15}};

namespace {
// A null pointer counts as a mismatch, so callers can pass the caller's dimension pointer straight
// in.
bool SameGuid(const GUID* a, const GUID& b) { return a && std::memcmp(a, &b, sizeof(GUID)) == 0; }
// Color packs its value as 0xAARRGGBB, the same layout as QRgb. fromRgba keeps the alpha byte,
// which fromRgb would replace with 255.
QColor Q(const Color& c) { return QColor::fromRgba(c.GetValue()); }
QRectF Q(const RectF& r) { return QRectF(r.X, r.Y, r.Width, r.Height); }
QPointF Q(const PointF& p) { return QPointF(p.X, p.Y); }
// A negative n means the text is zero-terminated and gets measured here. With n zero or more the
// length is taken as given and no terminator is looked for.
QString Str(const WCHAR* s, INT n) {
  if (!s) return QString();
  if (n < 0) {
    n = 0;
    while (s[n]) ++n;
  }
  return QString::fromUtf16(s, n);
}
}  // namespace

// Shared state behind Image and Bitmap. An image that failed to load still has one of these with
// no frames, so methods test frames.empty() before they call Frame(), which indexes without a
// check.
struct ImageData {
  std::vector<QImage> frames;    // ARGB32_Premultiplied unless over a caller's buffer
  // Kept in step with frames: code that pushes a frame also pushes a delay, 0 for a still picture,
  // because GetPropertyItem hands this array out as the per-frame list.
  std::vector<LONG> delays;      // hundredths of a second, per frame
  bool timeDimension = false;    // GIF: frames along the time dimension
  // Index into frames. SelectActiveFrame checks it against the frame count before storing it.
  size_t active = 0;
  // The format reported to callers. It can differ from how the pixels are held: a JPEG reports 24
  // bits but its frame is stored as 32-bit premultiplied.
  PixelFormat format = PixelFormat32bppARGB;
  // LockBits in progress
  bool locked = false;
  // Area of the frame that lockBuf was copied from, in frame pixels. UnlockBits uses its top left
  // corner to put the rows back.
  QRect lockRect;
  UINT lockFlags = 0;
  // Private copy of the locked area in the format the caller asked for. Without a caller's buffer,
  // Scan0 points into it, so it has to live until UnlockBits.
  QImage lockBuf;
  // Non-null when the caller supplied the pixel buffer. UnlockBits then has to fetch the rows from
  // there before it writes back.
  BitmapData* lockUser = nullptr;
  QImage& Frame() { return frames[active]; }
};

// One record for the brush kinds; kind says which of the other fields count. Pens take a copy of
// it, so a pen keeps its look when the brush it came from changes later.
struct BrushData {
  enum Kind { Solid, Linear, Hatch } kind = Solid;
  QColor color;
  QLinearGradient grad;
  // Colour of the gaps in a hatch. Make() cannot express it, because a patterned QBrush leaves the
  // gaps unpainted, so FillWith paints it as a separate layer first.
  QColor back;
  Qt::BrushStyle pattern = Qt::SolidPattern;
  QBrush Make() const {
    if (kind == Linear) return QBrush(grad);
    if (kind == Hatch) return QBrush(color, pattern);
    return QBrush(color);
  }
};

// The path plus one flag that QPainterPath has no equivalent for: whether the next segment
// continues the current figure or begins a new one.
struct PathData {
  QPainterPath path;
  bool open = false;  // a figure is in progress
};

// A region is either an outline or the whole plane. Code that needs an outline calls Path(), which
// also covers the infinite case; code that reads path directly has to look at infinite first.
struct RegionData {
  QPainterPath path;
  bool infinite = false;
  QPainterPath Path() const {
    if (!infinite) return path;
    QPainterPath p;
    // A square from -4194304 to 4194304 on both axes stands for the whole plane, so that path
    // operations have an actual outline to cut from. Combine uses the same square for "no clip".
    p.addRect(QRectF(-4194304, -4194304, 8388608, 8388608));
    return p;
  }
};

// Both variants are built once in Font::Init. Drawing and measuring choose between them by the
// text rendering hint, so the two must use the same test or measured and drawn widths could
// differ.
struct FontData {
  QFont aliased, smooth;
};

// Settings of one Graphics. They are only recorded here by the setters; Scope applies them to a
// painter at the start of each drawing call, so a change takes effect from the next call on.
struct GraphicsData {
  HDC hdc = nullptr;
  // Borrowed, like hdc: it is not deleted with the Graphics, so the image must outlive it.
  Image* image = nullptr;
  SmoothingMode smoothing = SmoothingModeNone;
  TextRenderingHint text = TextRenderingHintSystemDefault;
  InterpolationMode interp = InterpolationModeBilinear;
  CompositingMode comp = CompositingModeSourceOver;
  Unit pageUnit = UnitDisplay;
  // The Graphics' own transform, without the DC's. Scope and DeviceOf multiply the DC's part in at
  // the time of use.
  QTransform world;
  // No value means no clipping, which differs from an empty path, where nothing can be drawn.
  // Because it is in device coordinates, a later change of the world transform does not move it.
  std::optional<QPainterPath> clip;  // in the target's device coordinates
  // Snapshot taken by Save and put back by Restore: the transform, the clip and three of the
  // drawing modes.
  struct Saved {
    QTransform world;
    std::optional<QPainterPath> clip;
    SmoothingMode smoothing;
    TextRenderingHint text;
    InterpolationMode interp;
  };
  std::vector<Saved> saved;
};

// ---- startup -------------------------------------------------------------------------------
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput*, GdiplusStartupOutput* out) {
  qtui::EnsureGuiApp();
  if (token) *token = 1;
  if (out) *out = GdiplusStartupOutput{};
  return Ok;
}
void GdiplusShutdown(ULONG_PTR) {}

// ---- geometry --------------------------------------------------------------------------------
BOOL Rect::Intersect(Rect& c, const Rect& a, const Rect& b) {
  INT l = std::max(a.X, b.X), t = std::max(a.Y, b.Y), r = std::min(a.GetRight(), b.GetRight()),
      bt = std::min(a.GetBottom(), b.GetBottom());
  c = Rect(l, t, r - l, bt - t);
  return !c.IsEmptyArea();
}
// Gives the smallest rectangle around both. The two inputs are not tested for being empty, so an
// empty one still contributes its corner.
BOOL Rect::Union(Rect& c, const Rect& a, const Rect& b) {
  INT l = std::min(a.X, b.X), t = std::min(a.Y, b.Y), r = std::max(a.GetRight(), b.GetRight()),
      bt = std::max(a.GetBottom(), b.GetBottom());
  c = Rect(l, t, r - l, bt - t);
  return !c.IsEmptyArea();
}
BOOL RectF::Intersect(RectF& c, const RectF& a, const RectF& b) {
  REAL l = std::max(a.X, b.X), t = std::max(a.Y, b.Y), r = std::min(a.GetRight(), b.GetRight()),
       bt = std::min(a.GetBottom(), b.GetBottom());
  c = RectF(l, t, r - l, bt - t);
  return !c.IsEmptyArea();
}
BOOL RectF::Union(RectF& c, const RectF& a, const RectF& b) {
  REAL l = std::min(a.X, b.X), t = std::min(a.Y, b.Y), r = std::max(a.GetRight(), b.GetRight()),
       bt = std::max(a.GetBottom(), b.GetBottom());
  c = RectF(l, t, r - l, bt - t);
  return !c.IsEmptyArea();
}

// ---- images ------------------------------------------------------------------------------------
namespace {
// Reads encoded bytes into d, one entry in frames and delays per picture. The loaders for files,
// memory, resources and streams end up here. It appends, so d is expected to be fresh.
Status Decode(ImageData& d, const QByteArray& bytes) {
  // Image plugins are found through the Qt application, and a program may load a picture before it
  // has called GdiplusStartup.
  qtui::EnsureGuiApp();
  QByteArray copy = bytes;
  QBuffer buf(&copy);
  buf.open(QIODevice::ReadOnly);
  QImageReader reader(&buf);
  // Asked before the first read, while the buffer still stands at the file header. An empty answer
  // means that no installed reader recognised the data.
  QByteArray fmt = reader.format();
  if (fmt.isEmpty()) return UnknownImageFormat;
  d.timeDimension = fmt == "gif";
  // The loop normally ends at the first null image, which is how the reader signals the end or
  // damaged data. The bound of 10000 stops a source that keeps delivering frames.
  for (int guard = 0; guard < 10000; ++guard) {
    QImage img = reader.read();
    if (img.isNull()) break;
    // One common storage format spares the drawing code from handling each file format's own
    // layout, and premultiplied ARGB is what QPainter blends fastest.
    d.frames.push_back(img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // Qt reports milliseconds and GDI+ wants hundredths of a second: 100 becomes 10, 45 becomes 4.
    // A negative delay, reported for pictures without animation, becomes 0.
    d.delays.push_back(LONG(std::max(0, reader.nextImageDelay()) / 10));
    // For a still format one picture is enough. Asking again could return the same picture until
    // the bound is reached.
    if (!reader.supportsAnimation() && fmt != "gif") break;
  }
  // Data cut off after some good frames still counts as loaded; it fails here when not even one
  // frame could be read.
  if (d.frames.empty()) return UnknownImageFormat;
  d.format = fmt == "jpeg" || fmt == "jpg" ? PixelFormat24bppRGB : PixelFormat32bppARGB;
  return Ok;
}

Status LoadFile(ImageData& d, const WCHAR* name) {
  if (!name) return InvalidParameter;
  // Windows paths use backslashes, which are ordinary file name characters on other systems, so
  // they become slashes before QFile sees them.
  QFile f(Str(name, -1).replace(QLatin1Char('\\'), QLatin1Char('/')));
  if (!f.open(QIODevice::ReadOnly)) return FileNotFound;
  return Decode(d, f.readAll());
}

// Maps the layouts callers can ask for to Qt's. GDI+ stores 24-bit pixels as blue, green, red in
// memory, hence BGR888 and not RGB888. Anything not listed is treated as plain ARGB.
QImage::Format QtFormat(PixelFormat f) {
  if (f == PixelFormat32bppPARGB) return QImage::Format_ARGB32_Premultiplied;
  if (f == PixelFormat32bppRGB) return QImage::Format_RGB32;
  if (f == PixelFormat24bppRGB) return QImage::Format_BGR888;
  return QImage::Format_ARGB32;
}
}  // namespace

Image::Image() : d_(std::make_shared<ImageData>()) {}
Image::Image(const WCHAR* file, BOOL) : Image() { lastResult_ = LoadFile(*d_, file); }
Image::~Image() = default;

// Records failures only: a later success does not wipe out an earlier error. That stays until
// GetLastStatus collects it.
Status Image::SetStatus(Status s) const {
  if (s != Ok) lastResult_ = s;
  return s;
}
// Reading clears the status, so a second call in a row returns Ok. Callers that need the value
// twice must keep it.
Status Image::GetLastStatus() const {
  Status s = lastResult_;
  lastResult_ = Ok;
  return s;
}

Image* Image::FromFile(const WCHAR* file, BOOL icm) { return new Image(file, icm); }
// Returns an object even when decoding fails; the caller owns it and learns about the failure from
// GetLastStatus, not from a null pointer.
Image* Image::FromMemory(const void* data, size_t size) {
  auto* img = new Image();
  img->lastResult_ = data ? Decode(*img->d_, QByteArray(static_cast<const char*>(data), qsizetype(size))) : InvalidParameter;
  return img;
}
Image* Image::FromResourceData(HINSTANCE module, const WCHAR* name, const WCHAR* type) {
  HRSRC r = FindResourceW(module, name, type);
  if (!r) {
    // As with the other factories, failure is reported through the status of a real object, so the
    // caller still has something to delete.
    auto* img = new Image();
    img->lastResult_ = InvalidParameter;
    return img;
  }
  return FromMemory(LockResource(LoadResource(module, r)), SizeofResource(module, r));
}
Image* Image::Clone() {
  auto* img = new Image();
  *img->d_ = *d_;
  // QImage copies share pixels, and a frame may lie over memory that belongs to a caller. copy()
  // gives the clone pixels of its own, so it outlives that memory and does not follow later
  // changes.
  for (auto& f : img->d_->frames) f = f.copy();
  // A lock belongs to the image it was taken on; the clone has to start unlocked or its own
  // LockBits would return WrongState.
  img->d_->locked = false;
  return img;
}
// Writes the active frame alone. Without an encoder the format stays null, and Qt then picks it
// from the file name's extension.
Status Image::Save(const WCHAR* file, const CLSID* encoder, const void*) {
  if (!file || d_->frames.empty()) return SetStatus(InvalidParameter);
  const char* format = nullptr;
  if (encoder && !(format = qtui::EncoderFormat(*encoder))) return SetStatus(UnknownImageFormat);
  QString path = Str(file, -1).replace(QLatin1Char('\\'), QLatin1Char('/'));
  return d_->Frame().save(path, format) ? Ok : SetStatus(Win32Error);
}
Status Image::Save(IStream* stream, const CLSID* encoder, const void*) {
  if (!stream || !encoder || d_->frames.empty()) return SetStatus(InvalidParameter);
  const char* format = qtui::EncoderFormat(*encoder);
  if (!format) return SetStatus(UnknownImageFormat);
  const std::vector<BYTE> bytes = qtui::EncodeImage(d_->Frame(), format);
  // The size must fit the ULONG that IStream::Write takes; the limit is 2 GB less one byte. An
  // empty result means that encoding failed.
  if (bytes.empty() || bytes.size() > 0x7FFFFFFF) return SetStatus(Win32Error);
  ULONG written = 0;
  // A stream may accept fewer bytes than offered and still report success, so the written count is
  // checked too. A partly written picture counts as a failure.
  if (stream->Write(bytes.data(), ULONG(bytes.size()), &written) != S_OK || written != bytes.size())
    return SetStatus(Win32Error);
  return Ok;
}
namespace {
// What is left of a stream from its position.
std::optional<QByteArray> Rest(IStream* stream) {
  if (!stream) return std::nullopt;
  QByteArray all;
  char chunk[65536];
  for (;;) {
    // Set to zero before each read, so a stream that leaves it alone at its end counts as having
    // delivered nothing.
    ULONG got = 0;
    const HRESULT hr = stream->Read(chunk, sizeof chunk, &got);
    // S_FALSE is a normal answer for a read that came up short, so it must not be taken for an
    // error.
    if (hr != S_OK && hr != S_FALSE) return std::nullopt;
    all.append(chunk, qsizetype(got));
    // A chunk that is not full marks the end. For 100000 bytes the reads give 65536 and then
    // 34464, and the second one ends the loop. A length that is an exact multiple of the chunk
    // takes one more read of 0 bytes.
    if (got < sizeof chunk) return all;
  }
}
}  // namespace
Image* Image::FromStream(IStream* stream, BOOL) {
  auto* img = new Image();
  const auto bytes = Rest(stream);
  img->lastResult_ = bytes ? Decode(*img->d_, *bytes) : InvalidParameter;
  return img;
}
// The size comes from the first frame whichever frame is active, so it does not change while an
// animation runs. An image that failed to load reports 0.
UINT Image::GetWidth() { return d_->frames.empty() ? 0 : UINT(d_->frames[0].width()); }
UINT Image::GetHeight() { return d_->frames.empty() ? 0 : UINT(d_->frames[0].height()); }
Status Image::GetPhysicalDimension(SizeF* s) {
  if (!s) return InvalidParameter;
  *s = SizeF(REAL(GetWidth()), REAL(GetHeight()));
  return Ok;
}
Status Image::GetBounds(RectF* r, Unit* u) {
  if (!r) return InvalidParameter;
  *r = RectF(0, 0, REAL(GetWidth()), REAL(GetHeight()));
  if (u) *u = UnitPixel;
  return Ok;
}
ImageType Image::GetType() const { return d_->frames.empty() ? ImageTypeUnknown : ImageTypeBitmap; }
PixelFormat Image::GetPixelFormat() { return d_->format; }
UINT Image::GetFrameDimensionsCount() { return d_->frames.empty() ? 0 : 1; }
// An image has a single dimension here, matching GetFrameDimensionsCount, so one slot gets filled
// however large count is.
Status Image::GetFrameDimensionsList(GUID* ids, UINT count) {
  if (!ids || count < 1 || d_->frames.empty()) return SetStatus(InvalidParameter);
  ids[0] = d_->timeDimension ? FrameDimensionTime : FrameDimensionPage;
  return Ok;
}
// Asking with the id of the other dimension gives 0 and not an error: a GIF queried with
// FrameDimensionPage has no pages.
UINT Image::GetFrameCount(const GUID* dim) {
  if (d_->frames.empty()) return 0;
  const GUID& mine = d_->timeDimension ? FrameDimensionTime : FrameDimensionPage;
  return SameGuid(dim, mine) ? UINT(d_->frames.size()) : 0;
}
// Later drawing, saving, cloning of an area and pixel access work on the chosen frame. An index at
// or past the frame count is refused and the old frame stays active.
Status Image::SelectActiveFrame(const GUID* dim, UINT i) {
  const GUID& mine = d_->timeDimension ? FrameDimensionTime : FrameDimensionPage;
  if (!SameGuid(dim, mine) || i >= d_->frames.size()) return SetStatus(InvalidParameter);
  d_->active = i;
  return Ok;
}
UINT Image::GetPropertyCount() { return d_->timeDimension ? 1 : 0; }
// Header and data travel in one block: the PropertyItem followed by one LONG per frame. The caller
// allocates this many bytes and passes them to GetPropertyItem.
UINT Image::GetPropertyItemSize(PROPID id) {
  if (id != PropertyTagFrameDelay || !d_->timeDimension) {
    SetStatus(PropertyNotFound);
    return 0;
  }
  return UINT(sizeof(PropertyItem) + d_->delays.size() * sizeof(LONG));
}
Status Image::GetPropertyItem(PROPID id, UINT size, PropertyItem* item) {
  if (id != PropertyTagFrameDelay || !d_->timeDimension) return SetStatus(PropertyNotFound);
  UINT need = GetPropertyItemSize(id);
  if (!item || size < need) return SetStatus(InvalidParameter);
  item->id = id;
  item->length = ULONG(d_->delays.size() * sizeof(LONG));
  item->type = PropertyTagTypeLong;
  // value points just behind the header inside the caller's own block. There is nothing extra to
  // free, but the pointer goes stale if the block is moved or copied elsewhere.
  item->value = reinterpret_cast<BYTE*>(item) + sizeof(PropertyItem);
  if (item->length) std::memcpy(item->value, d_->delays.data(), item->length);
  return Ok;
}
Status Image::RotateFlip(RotateFlipType t) {
  for (auto& f : d_->frames) {
    QTransform r;
    r.rotate(90.0 * int(t));
    f = f.transformed(r);
  }
  return Ok;
}

// ---- bitmaps -------------------------------------------------------------------------------------
Bitmap::Bitmap(const WCHAR* file, BOOL icm) { lastResult_ = LoadFile(*d_, file); }
Bitmap::Bitmap(INT w, INT h, PixelFormat f) {
  // The product is formed in 64 bits, since 65536 by 65536 would overflow an INT. The limit of
  // 2^28 pixels is 1 GB at four bytes each.
  if (w <= 0 || h <= 0 || int64_t(w) * h > (int64_t(1) << 28)) {
    lastResult_ = InvalidParameter;
    return;
  }
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  // QImage leaves new memory uninitialised. Formats without alpha start as opaque black, those
  // with alpha as fully transparent.
  img.fill(f == PixelFormat24bppRGB || f == PixelFormat32bppRGB ? 0xFF000000u : 0u);
  d_->frames.push_back(img);
  d_->delays.push_back(0);
  d_->format = f;
}
Bitmap::Bitmap(INT w, INT h, INT stride, PixelFormat f, BYTE* scan0) {
  if (w <= 0 || h <= 0) {
    lastResult_ = InvalidParameter;
    return;
  }
  // Without a buffer this is the plain constructor: the bitmap owns its pixels and stride plays no
  // part.
  if (!scan0) {
    *this->d_ = *Bitmap(w, h, f).d_;
    return;
  }
  // Over the caller's memory, as GDI+ does.
  d_->frames.push_back(QImage(scan0, w, h, stride, QtFormat(f)));
  // The frame before this uses the caller's pixels in place, so that memory must stay valid for as
  // long as the bitmap, and drawing into the bitmap shows up there.
  d_->delays.push_back(0);
  d_->format = f;
}
Bitmap::Bitmap(HBITMAP hbm, HPALETTE) {
  QImage img = qtui::ImageOfBitmap(hbm);
  if (img.isNull()) {
    lastResult_ = InvalidParameter;
    return;
  }
  // A bitmap handle's alpha byte is not used: the picture is opaque.
  d_->frames.push_back(img.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32_Premultiplied));
  d_->delays.push_back(0);
  d_->format = PixelFormat32bppRGB;
}
Bitmap::Bitmap(HICON hicon) {
  auto o = qtui::IconOf(hicon);
  if (!o) {
    lastResult_ = InvalidParameter;
    return;
  }
  // The icon keeps its own image; a copy lets the bitmap be drawn on or outlive the handle. The
  // format stays at its default, 32-bit ARGB, as icons carry transparency.
  d_->frames.push_back(o->image.copy());
  d_->delays.push_back(0);
}
Bitmap::Bitmap(HINSTANCE inst, const WCHAR* name) {
  HBITMAP hb = LoadBitmapW(inst, name);
  if (!hb) {
    lastResult_ = InvalidParameter;
    return;
  }
  d_->frames.push_back(qtui::ImageOfBitmap(hb).convertToFormat(QImage::Format_ARGB32_Premultiplied));
  d_->delays.push_back(0);
  // The handle was loaded for this constructor alone and the frame now holds the picture, so it is
  // released here.
  DeleteObject(hb);
}
Bitmap* Bitmap::FromFile(const WCHAR* file, BOOL icm) { return new Bitmap(file, icm); }
Bitmap* Bitmap::FromHBITMAP(HBITMAP hbm, HPALETTE pal) { return new Bitmap(hbm, pal); }
Bitmap* Bitmap::FromHICON(HICON h) { return new Bitmap(h); }
Bitmap* Bitmap::FromResource(HINSTANCE inst, const WCHAR* name) { return new Bitmap(inst, name); }
Bitmap* Bitmap::FromMemory(const void* data, size_t size) {
  auto* b = new Bitmap();
  b->lastResult_ = data ? Decode(*b->d_, QByteArray(static_cast<const char*>(data), qsizetype(size))) : InvalidParameter;
  return b;
}
// Reads from the stream's current position to its end. The stream is not kept, so the caller may
// release it afterwards.
Bitmap::Bitmap(IStream* stream, BOOL) {
  const auto bytes = Rest(stream);
  lastResult_ = bytes ? Decode(*d_, *bytes) : InvalidParameter;
}
Bitmap* Bitmap::FromStream(IStream* stream, BOOL icm) { return new Bitmap(stream, icm); }
Bitmap* Bitmap::Clone(const Rect& r, PixelFormat f) { return Clone(r.X, r.Y, r.Width, r.Height, f); }
Bitmap* Bitmap::Clone(INT x, INT y, INT w, INT h, PixelFormat f) {
  auto* b = new Bitmap();
  if (d_->frames.empty() || w <= 0 || h <= 0) {
    b->lastResult_ = InvalidParameter;
    return b;
  }
  // QImage::copy gives the requested size even where the area reaches beyond the frame; pixels
  // from outside come out as 0, that is transparent.
  b->d_->frames.push_back(d_->Frame().copy(x, y, w, h).convertToFormat(QImage::Format_ARGB32_Premultiplied));
  b->d_->delays.push_back(0);
  // Recorded as the reported format. The pixels stay 32-bit premultiplied whatever f asks for.
  b->d_->format = f;
  return b;
}
// Coordinates outside the active frame are refused. pixelColor undoes the premultiplication, so
// the caller gets straight colour values.
Status Bitmap::GetPixel(INT x, INT y, Color* c) {
  if (!c || d_->frames.empty() || !d_->Frame().rect().contains(x, y)) return SetStatus(InvalidParameter);
  *c = Color(ARGB(d_->Frame().pixelColor(x, y).rgba()));
  return Ok;
}
Status Bitmap::SetPixel(INT x, INT y, const Color& c) {
  if (d_->frames.empty() || !d_->Frame().rect().contains(x, y)) return SetStatus(InvalidParameter);
  d_->Frame().setPixelColor(x, y, Q(c));
  return Ok;
}
// Hands out a copy of an area, not the frame itself: the pixels are converted into lockBuf, and
// UnlockBits converts them back if writing was asked for. One lock at a time per image, since
// there is one lockBuf.
Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat f, BitmapData* out) {
  if (!out || d_->frames.empty()) return SetStatus(InvalidParameter);
  if (d_->locked) return SetStatus(WrongState);
  QImage& frame = d_->Frame();
  QRect r = rect ? QRect(rect->X, rect->Y, rect->Width, rect->Height) : frame.rect();
  // The area must lie wholly inside the frame. It is not clipped, because the caller computes
  // offsets from the size it asked for.
  if (r.isEmpty() || !frame.rect().contains(r)) return SetStatus(InvalidParameter);
  if (f != PixelFormat32bppARGB && f != PixelFormat32bppPARGB && f != PixelFormat32bppRGB && f != PixelFormat24bppRGB)
    return SetStatus(InvalidParameter);
  // Straight, premultiplied and 24-bit layouts differ from the stored one, so the conversion
  // happens here and the caller can work in the format it named.
  d_->lockBuf = frame.copy(r).convertToFormat(QtFormat(f));
  d_->locked = true;
  d_->lockRect = r;
  d_->lockFlags = flags;
  d_->lockUser = nullptr;
  if (flags & ImageLockModeUserInputBuf) {
    if (!out->Scan0) return SetStatus(InvalidParameter);
    // With a buffer of the caller's, rows go one at a time because its Stride may differ from that
    // of lockBuf, and may be negative for a bottom-up layout. Each row there must hold at least
    // lockBuf's bytesPerLine.
    for (int y = 0; y < r.height(); ++y)
      std::memcpy(static_cast<BYTE*>(out->Scan0) + ptrdiff_t(y) * out->Stride, d_->lockBuf.constScanLine(y),
                  size_t(d_->lockBuf.bytesPerLine()));
    d_->lockUser = out;
  } else {
    // The pointer stays valid until UnlockBits, which releases the buffer. Stride is Qt's row
    // length, padded to four bytes: 10 pixels at 24 bits take 32 bytes, not 30.
    out->Scan0 = d_->lockBuf.bits();
    out->Stride = INT(d_->lockBuf.bytesPerLine());
  }
  out->Width = UINT(r.width());
  out->Height = UINT(r.height());
  out->PixelFormat = f;
  out->Reserved = 0;
  return Ok;
}
// Ends the lock from LockBits. The rows go to the frame that is active now, so the active frame
// must not be changed while a lock is held.
Status Bitmap::UnlockBits(BitmapData* data) {
  if (!d_->locked || !data) return SetStatus(WrongState);
  // A lock taken for reading discards whatever was changed in the buffer; nothing flows back to
  // the frame.
  if (d_->lockFlags & ImageLockModeWrite) {
    if (d_->lockUser)
      for (int y = 0; y < d_->lockBuf.height(); ++y)
        std::memcpy(d_->lockBuf.scanLine(y), static_cast<BYTE*>(data->Scan0) + ptrdiff_t(y) * data->Stride,
                    size_t(d_->lockBuf.bytesPerLine()));
    QImage& frame = d_->Frame();
    // Brings the edited pixels to the frame's own format, after which whole rows can be copied as
    // bytes. The frame need not be 32-bit, as it may lie over a caller's 24-bit buffer.
    QImage back = d_->lockBuf.convertToFormat(frame.format());
    // Each row lands at the locked area's place. With left at 10 and a 32-bit frame, the row
    // starts 40 bytes in.
    for (int y = 0; y < back.height(); ++y)
      std::memcpy(frame.scanLine(d_->lockRect.top() + y) + d_->lockRect.left() * (frame.depth() / 8),
                  back.constScanLine(y), size_t(back.width()) * (frame.depth() / 8));
  }
  d_->locked = false;
  d_->lockBuf = QImage();
  return Ok;
}
Status Bitmap::GetHBITMAP(const Color& bk, HBITMAP* out) {
  if (!out || d_->frames.empty()) return SetStatus(InvalidParameter);
  QImage img = d_->Frame().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // A background with any alpha is painted first and the picture drawn over it, so transparent
  // parts take its colour. With alpha 0 the picture goes out with its transparency as it is.
  if (bk.GetAlpha() != 0) {
    QImage over(img.size(), QImage::Format_ARGB32_Premultiplied);
    over.fill(Q(bk));
    QPainter p(&over);
    p.drawImage(0, 0, img);
    // The painter must be finished before the image it draws on is used elsewhere.
    p.end();
    img = over;
  }
  *out = qtui::BitmapFromImage(img);
  return *out ? Ok : SetStatus(OutOfMemory);
}
Status Bitmap::GetHICON(HICON* out) {
  if (!out || d_->frames.empty()) return SetStatus(InvalidParameter);
  *out = qtui::IconFromImage(d_->Frame(), true, POINT{0, 0});
  return *out ? Ok : SetStatus(OutOfMemory);
}

// ---- brushes and pens ------------------------------------------------------------------------------
Brush::~Brush() = default;

SolidBrush::SolidBrush(const Color& c) : color_(c) {
  d_ = std::make_shared<BrushData>();
  d_->color = Q(c);
}
// Changes the brush in place. Pens built from it earlier hold their own BrushData and keep the old
// colour.
Status SolidBrush::SetColor(const Color& c) {
  color_ = c;
  d_->color = Q(c);
  return Ok;
}

// Both colours sit at the ends of the line from a to b, and the blend runs along that line. Beyond
// the ends the end colours continue, until SetWrapMode chooses otherwise.
void LinearGradientBrush::Init(const PointF& a, const PointF& b, const Color& c1, const Color& c2) {
  d_ = std::make_shared<BrushData>();
  d_->kind = BrushData::Linear;
  d_->grad = QLinearGradient(Q(a), Q(b));
  d_->grad.setColorAt(0, Q(c1));
  d_->grad.setColorAt(1, Q(c2));
  d_->grad.setSpread(QGradient::PadSpread);
}
LinearGradientBrush::LinearGradientBrush(const PointF& a, const PointF& b, const Color& c1, const Color& c2) {
  Init(a, b, c1, c2);
}
LinearGradientBrush::LinearGradientBrush(const Point& a, const Point& b, const Color& c1, const Color& c2) {
  Init(PointF(a), PointF(b), c1, c2);
}
LinearGradientBrush::LinearGradientBrush(const RectF& r, const Color& c1, const Color& c2, LinearGradientMode m) {
  switch (m) {
    case LinearGradientModeHorizontal:
      Init(PointF(r.X, r.Y), PointF(r.GetRight(), r.Y), c1, c2);
      break;
    case LinearGradientModeVertical:
      Init(PointF(r.X, r.Y), PointF(r.X, r.GetBottom()), c1, c2);
      break;
    case LinearGradientModeForwardDiagonal:
      Init(PointF(r.X, r.Y), PointF(r.GetRight(), r.GetBottom()), c1, c2);
      break;
    // What is left is the backward diagonal, from the top right corner to the bottom left one.
    default:
      Init(PointF(r.GetRight(), r.Y), PointF(r.X, r.GetBottom()), c1, c2);
  }
}
LinearGradientBrush::LinearGradientBrush(const Rect& r, const Color& c1, const Color& c2, LinearGradientMode m)
    : LinearGradientBrush(RectF(r), c1, c2, m) {}
LinearGradientBrush::LinearGradientBrush(const RectF& r, const Color& c1, const Color& c2, REAL angle, BOOL) {
  double a = angle * M_PI / 180.0;
  double dx = std::cos(a), dy = std::sin(a);
  // Length of the rectangle's shadow on the gradient direction, so that the end colours fall on
  // its outermost corners. For 100 by 50 at 90 degrees it is 50, and the line runs from (50, 0) to
  // (50, 50); at 45 degrees it is about 106.
  double len = std::abs(r.Width * dx) + std::abs(r.Height * dy);
  QPointF c(r.X + r.Width / 2.0, r.Y + r.Height / 2.0);
  // The line is centred on the rectangle and reaches half its length to either side. Angles turn
  // clockwise, as y grows downwards.
  Init(PointF(REAL(c.x() - dx * len / 2), REAL(c.y() - dy * len / 2)),
       PointF(REAL(c.x() + dx * len / 2), REAL(c.y() + dy * len / 2)), c1, c2);
}
LinearGradientBrush::LinearGradientBrush(const Rect& r, const Color& c1, const Color& c2, REAL angle, BOOL s)
    : LinearGradientBrush(RectF(r), c1, c2, angle, s) {}
Brush* LinearGradientBrush::Clone() const {
  auto* b = new LinearGradientBrush();
  // d_ is a shared pointer. Copying the pointer alone would let SetLinearColors on the clone
  // recolour the original too, so the data itself is copied.
  b->d_ = std::make_shared<BrushData>(*d_);
  return b;
}
Status LinearGradientBrush::SetLinearColors(const Color& c1, const Color& c2) {
  d_->grad.setStops({{0.0, Q(c1)}, {1.0, Q(c2)}});
  return Ok;
}
Status LinearGradientBrush::GetLinearColors(Color* colors) const {
  if (!colors) return InvalidParameter;
  auto stops = d_->grad.stops();
  colors[0] = Color(ARGB(stops.front().second.rgba()));
  colors[1] = Color(ARGB(stops.back().second.rgba()));
  return Ok;
}
Status LinearGradientBrush::SetWrapMode(WrapMode m) {
  // Tile repeats the gradient and Clamp holds the end colours. The remaining modes mirror it,
  // which makes each repeat join the last without a jump in colour.
  d_->grad.setSpread(m == WrapModeTile ? QGradient::RepeatSpread
                     : m == WrapModeClamp ? QGradient::PadSpread
                                          : QGradient::ReflectSpread);
  return Ok;
}
Status LinearGradientBrush::SetBlendTriangularShape(REAL focus, REAL scale) {
  auto stops = d_->grad.stops();
  QColor a = stops.front().second, b = stops.back().second;
  // Straight interpolation per channel: t = 0 gives a, t = 1 gives b, and 0.5 the colour halfway
  // between.
  auto mix = [&](double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
  };
  // The gradient runs from a to a peak at focus and back to a; scale says how far the peak gets
  // towards b. Red to blue with focus 0.5 and scale 1 gives red, blue in the middle, red again.
  d_->grad.setStops({{0.0, a}, {std::clamp<double>(focus, 0, 1), mix(scale)}, {1.0, a}});
  return Ok;
}
Status LinearGradientBrush::SetBlendBellShape(REAL focus, REAL scale) { return SetBlendTriangularShape(focus, scale); }
Status LinearGradientBrush::SetInterpolationColors(const Color* colors, const REAL* pos, INT n) {
  if (!colors || !pos || n < 2) return InvalidParameter;
  QGradientStops stops;
  // Positions are held within 0 to 1, the range Qt accepts for a stop; it warns about others and
  // ignores them.
  for (INT i = 0; i < n; ++i) stops.push_back({std::clamp<double>(pos[i], 0, 1), Q(colors[i])});
  d_->grad.setStops(stops);
  return Ok;
}
Status LinearGradientBrush::GetRectangle(RectF* r) const {
  if (!r) return InvalidParameter;
  QRectF q = QRectF(d_->grad.start(), d_->grad.finalStop()).normalized();
  *r = RectF(REAL(q.x()), REAL(q.y()), REAL(q.width()), REAL(q.height()));
  return Ok;
}

HatchBrush::HatchBrush(INT style, const Color& fore, const Color& back) : style_(style), fore_(fore), back_(back) {
  d_ = std::make_shared<BrushData>();
  d_->kind = BrushData::Hatch;
  d_->color = Q(fore);
  d_->back = Q(back);
  static const Qt::BrushStyle styles[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                          Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  // The six line styles numbered 0 to 5 have a Qt counterpart and are looked up by number. Any
  // other style is drawn as a medium dot pattern.
  d_->pattern = style >= 0 && style < 6 ? styles[style] : Qt::Dense4Pattern;
}
Brush* HatchBrush::Clone() const { return new HatchBrush(style_, fore_, back_); }

Pen::Pen(const Color& c, REAL w) : color_(c), width_(w) {}
// A pen from a null or empty brush keeps the class's default colour. Otherwise the brush is
// copied, so the pen does not depend on the brush object living on.
Pen::Pen(const Brush* b, REAL w) : width_(w) {
  if (b && b->d_) {
    brush_ = std::make_shared<BrushData>(*b->d_);
    color_ = Color(ARGB(b->d_->color.rgba()));
  }
}
Pen::~Pen() = default;
Pen* Pen::Clone() const { return new Pen(*this); }
Status Pen::SetWidth(REAL w) {
  width_ = w;
  return Ok;
}
Status Pen::SetColor(const Color& c) {
  color_ = c;
  // MakePen prefers brush_ over color_, so a plain colour takes effect only once the brush is
  // gone.
  brush_.reset();
  return Ok;
}
Status Pen::SetBrush(const Brush* b) {
  if (!b || !b->d_) return InvalidParameter;
  brush_ = std::make_shared<BrushData>(*b->d_);
  return Ok;
}
Status Pen::SetDashStyle(DashStyle s) {
  dash_ = s;
  return Ok;
}
Status Pen::SetDashPattern(const REAL* p, INT n) {
  if (!p || n <= 0) return InvalidParameter;
  // The pattern gets a new vector instead of being changed in place, as SetBrush does with brush_.
  // A pen that shares the old one therefore keeps its dashes.
  pattern_ = std::make_shared<std::vector<REAL>>(p, p + n);
  dash_ = DashStyleCustom;
  return Ok;
}
Status Pen::SetStartCap(LineCap c) {
  startCap_ = c;
  return Ok;
}
Status Pen::SetEndCap(LineCap c) {
  endCap_ = c;
  return Ok;
}
Status Pen::SetLineCap(LineCap s, LineCap e, INT) {
  startCap_ = s;
  endCap_ = e;
  return Ok;
}
Status Pen::SetLineJoin(LineJoin j) {
  join_ = j;
  return Ok;
}
Status Pen::SetAlignment(PenAlignment a) {
  align_ = a;
  return Ok;
}

namespace {
// Translates the stored settings into a QPen for one drawing call. The line functions, rectangles,
// ellipses and DrawPath get their pen from here.
QPen MakePen(const Pen* p) {
  QPen q(p->brush_ ? p->brush_->Make() : QBrush(Q(p->color_)), std::max<double>(p->width_, 0.0));
  // A width of zero or less means the thinnest line. A cosmetic pen stays one pixel wide however
  // the Graphics is scaled.
  if (p->width_ <= 0) q.setCosmetic(true);
  // A QPen has one cap style for both ends, so the start cap decides. Caps other than round and
  // square are drawn flat.
  q.setCapStyle(p->startCap_ == LineCapRound ? Qt::RoundCap : p->startCap_ == LineCapSquare ? Qt::SquareCap : Qt::FlatCap);
  q.setJoinStyle(p->join_ == LineJoinRound ? Qt::RoundJoin : p->join_ == LineJoinBevel ? Qt::BevelJoin : Qt::MiterJoin);
  switch (p->dash_) {
    // Qt counts dash lengths in pen widths, as GDI+ does: {3, 1} on a pen 2 wide gives dashes of 6
    // and gaps of 2.
    case DashStyleDash: q.setDashPattern({3, 1}); break;
    case DashStyleDot: q.setDashPattern({1, 1}); break;
    case DashStyleDashDot: q.setDashPattern({3, 1, 1, 1}); break;
    case DashStyleDashDotDot: q.setDashPattern({3, 1, 1, 1, 1, 1}); break;
    case DashStyleCustom:
      if (p->pattern_) {
        QList<qreal> d;
        for (REAL v : *p->pattern_) d.push_back(v);
        // Qt needs pairs of dash and gap. An odd pattern has its last entry repeated: {2, 1, 3}
        // becomes {2, 1, 3, 3}.
        if (d.size() % 2) d.push_back(d.back());
        q.setDashPattern(d);
      }
      break;
    default: break;
  }
  return q;
}
}  // namespace

// ---- paths -------------------------------------------------------------------------------------
GraphicsPath::GraphicsPath(FillMode m) : d_(std::make_unique<PathData>()) {
  d_->path.setFillRule(m == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
}
GraphicsPath::~GraphicsPath() = default;
GraphicsPath* GraphicsPath::Clone() const {
  auto* p = new GraphicsPath();
  *p->d_ = *d_;
  return p;
}
Status GraphicsPath::Reset() {
  Qt::FillRule r = d_->path.fillRule();
  d_->path = QPainterPath();
  // A new QPainterPath starts with the odd-even rule, so the old rule is put back; resetting drops
  // the shape but not the fill mode.
  d_->path.setFillRule(r);
  d_->open = false;
  return Ok;
}
Status GraphicsPath::SetFillMode(FillMode m) {
  d_->path.setFillRule(m == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
  return Ok;
}
FillMode GraphicsPath::GetFillMode() const {
  return d_->path.fillRule() == Qt::WindingFill ? FillModeWinding : FillModeAlternate;
}
// Nothing is added to the path yet. Clearing the flag makes the next line, arc or curve begin with
// a move instead of joining the last point.
Status GraphicsPath::StartFigure() {
  d_->open = false;
  return Ok;
}
Status GraphicsPath::CloseFigure() {
  // Closing applies to a figure in progress. Shapes such as rectangles and polygons have already
  // cleared open, so a call after them adds nothing.
  if (d_->open) d_->path.closeSubpath();
  d_->open = false;
  return Ok;
}
Status GraphicsPath::CloseAllFigures() { return CloseFigure(); }
Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2) {
  // Lines of one figure join up.
  if (d_->open)
    d_->path.lineTo(x1, y1);
  else
    d_->path.moveTo(x1, y1);
  // The branch before this either draws a connecting line to the start point or moves there,
  // depending on whether a figure is open.
  d_->path.lineTo(x2, y2);
  d_->open = true;
  return Ok;
}
Status GraphicsPath::AddLines(const PointF* pts, INT n) {
  if (!pts || n < 2) return InvalidParameter;
  // The first segment joins whatever figure is open; the ones after it start where the last ended,
  // so the points form one line.
  for (INT i = 1; i < n; ++i) AddLine(pts[i - 1], pts[i]);
  return Ok;
}
Status GraphicsPath::AddLines(const Point* pts, INT n) {
  if (!pts || n < 2) return InvalidParameter;
  for (INT i = 1; i < n; ++i) AddLine(pts[i - 1], pts[i]);
  return Ok;
}
Status GraphicsPath::AddArc(const RectF& r, REAL start, REAL sweep) {
  // GDI+ angles run clockwise (y down); Qt's counter-clockwise.
  QRectF q = Q(r);
  // Moves to the arc's start when no figure is open. Otherwise arcTo itself draws a line from the
  // last point to that start. Start 0 and sweep 90 become 0 and -90 in Qt, which runs from the
  // right edge to the bottom in both systems.
  if (!d_->open) d_->path.arcMoveTo(q, -start);
  d_->path.arcTo(q, -start, -sweep);
  d_->open = true;
  return Ok;
}
Status GraphicsPath::AddBezier(const PointF& a, const PointF& b, const PointF& c, const PointF& e) {
  if (d_->open)
    d_->path.lineTo(Q(a));
  else
    d_->path.moveTo(Q(a));
  d_->path.cubicTo(Q(b), Q(c), Q(e));
  d_->open = true;
  return Ok;
}
Status GraphicsPath::AddRectangle(const RectF& r) {
  d_->path.addRect(Q(r));
  // A closed shape is a figure of its own, so what follows must not be joined to it.
  d_->open = false;
  return Ok;
}
Status GraphicsPath::AddEllipse(const RectF& r) {
  d_->path.addEllipse(Q(r));
  d_->open = false;
  return Ok;
}
Status GraphicsPath::AddPie(const RectF& r, REAL start, REAL sweep) {
  QRectF q = Q(r);
  d_->path.moveTo(q.center());
  // Coming from the centre, arcTo draws the first straight side by itself; closing the subpath
  // adds the second one.
  d_->path.arcTo(q, -start, -sweep);
  d_->path.closeSubpath();
  d_->open = false;
  return Ok;
}
Status GraphicsPath::AddPolygon(const PointF* pts, INT n) {
  if (!pts || n < 3) return InvalidParameter;
  QPolygonF poly;
  for (INT i = 0; i < n; ++i) poly << Q(pts[i]);
  d_->path.addPolygon(poly);
  // addPolygon leaves the outline open. Without closing it, a stroked polygon would lack the side
  // from the last point to the first.
  d_->path.closeSubpath();
  d_->open = false;
  return Ok;
}
Status GraphicsPath::AddPolygon(const Point* pts, INT n) {
  if (!pts || n < 3) return InvalidParameter;
  std::vector<PointF> f(pts, pts + n);
  return AddPolygon(f.data(), n);
}
Status GraphicsPath::AddPath(const GraphicsPath* p, BOOL connect) {
  if (!p) return InvalidParameter;
  // connectPath draws a line from the end of this path to the start of the other; addPath keeps
  // them apart. With no open figure there is nothing to connect to.
  if (connect && d_->open)
    d_->path.connectPath(p->d_->path);
  else
    d_->path.addPath(p->d_->path);
  // The figure in progress is now the one the added path ended with, so its flag carries over.
  d_->open = p->d_->open;
  return Ok;
}
Status GraphicsPath::GetBounds(RectF* b, const void*, const Pen* pen) const {
  if (!b) return InvalidParameter;
  QRectF r = d_->path.boundingRect();
  // A stroke reaches half the pen's width to each side: a pen 4 wide grows the box by 2 all round.
  // Mitred corners, which can stick out further, are not counted.
  if (pen) r.adjust(-pen->width_ / 2, -pen->width_ / 2, pen->width_ / 2, pen->width_ / 2);
  *b = RectF(REAL(r.x()), REAL(r.y()), REAL(r.width()), REAL(r.height()));
  return Ok;
}
Status GraphicsPath::GetBounds(Rect* b, const void* m, const Pen* pen) const {
  if (!b) return InvalidParameter;
  RectF f;
  GetBounds(&f, m, pen);
  // Rounds outwards, so the whole-number box covers the exact one: 1.2 to 3.7 becomes 1 to 4.
  QRect r = QRectF(f.X, f.Y, f.Width, f.Height).toAlignedRect();
  *b = Rect(r.x(), r.y(), r.width(), r.height());
  return Ok;
}
Status GraphicsPath::GetLastPoint(PointF* p) const {
  if (!p) return InvalidParameter;
  QPointF c = d_->path.currentPosition();
  *p = PointF(REAL(c.x()), REAL(c.y()));
  return Ok;
}
INT GraphicsPath::GetPointCount() const { return INT(d_->path.elementCount()); }
BOOL GraphicsPath::IsVisible(REAL x, REAL y, const Graphics*) const { return d_->path.contains(QPointF(x, y)); }

// ---- regions -----------------------------------------------------------------------------------
Region::Region() : d_(std::make_unique<RegionData>()) { d_->infinite = true; }
Region::Region(const RectF& r) : d_(std::make_unique<RegionData>()) { d_->path.addRect(Q(r)); }
Region::Region(const Rect& r) : Region(RectF(r)) {}
// A null path gives an empty region, because infinite stays false here.
Region::Region(const GraphicsPath* p) : d_(std::make_unique<RegionData>()) {
  if (p) d_->path = p->d_->path;
}
Region::~Region() = default;
// Null when the handle is not a region, unlike the image factories, which report failure through a
// status. The caller owns the result.
Region* Region::FromHRGN(HRGN h) {
  auto r = qtui::RegionOf(h);
  if (!r) return nullptr;
  // Built from a rectangle to get a region that is not infinite; its path is then replaced by the
  // region's rectangles.
  auto* g = new Region(RectF());
  g->d_->path = QPainterPath();
  g->d_->path.addRegion(r->rgn);
  return g;
}
Region* Region::Clone() const {
  auto* r = new Region();
  *r->d_ = *d_;
  return r;
}
Status Region::MakeInfinite() {
  d_->infinite = true;
  d_->path = QPainterPath();
  return Ok;
}
Status Region::MakeEmpty() {
  d_->infinite = false;
  d_->path = QPainterPath();
  return Ok;
}
namespace {
QPainterPath RectPath(const RectF& r) {
  QPainterPath p;
  p.addRect(Q(r));
  return p;
}
}  // namespace
// Writes the rectangle and the region overload of one set operation. The current outline is read
// through Path() before path is assigned, so an infinite region takes part as the big square. The
// result is a plain outline, so infinite is cleared.
#define QT_REGION_OP(Name, op)                                \
  Status Region::Name(const RectF& r) {                       \
    QPainterPath cur = d_->Path();                            \
    d_->path = cur.op(RectPath(r));                           \
    d_->infinite = false;                                     \
    return Ok;                                                \
  }                                                           \
  Status Region::Name(const Region* g) {                      \
    if (!g) return InvalidParameter;                          \
    QPainterPath cur = d_->Path();                            \
    d_->path = cur.op(g->d_->Path());                         \
    d_->infinite = false;                                     \
    return Ok;                                                \
  }
QT_REGION_OP(Intersect, intersected)
QT_REGION_OP(Union, united)
QT_REGION_OP(Exclude, subtracted)
#undef QT_REGION_OP
Status Region::Intersect(const GraphicsPath* p) {
  if (!p) return InvalidParameter;
  d_->path = d_->Path().intersected(p->d_->path);
  d_->infinite = false;
  return Ok;
}
Status Region::Union(const GraphicsPath* p) {
  if (!p) return InvalidParameter;
  d_->path = d_->Path().united(p->d_->path);
  d_->infinite = false;
  return Ok;
}
Status Region::Exclude(const GraphicsPath* p) {
  if (!p) return InvalidParameter;
  d_->path = d_->Path().subtracted(p->d_->path);
  d_->infinite = false;
  return Ok;
}
Status Region::Xor(const RectF& r) {
  QPainterPath a = d_->Path(), b = RectPath(r);
  // Xor is built as the union less the overlap. For spans 0..10 and 5..15 that leaves 0..5 and
  // 10..15.
  d_->path = a.united(b).subtracted(a.intersected(b));
  d_->infinite = false;
  return Ok;
}
Status Region::Xor(const Region* g) {
  if (!g) return InvalidParameter;
  QPainterPath a = d_->Path(), b = g->d_->Path();
  d_->path = a.united(b).subtracted(a.intersected(b));
  d_->infinite = false;
  return Ok;
}
Status Region::GetBounds(RectF* r, const Graphics*) const {
  if (!r) return InvalidParameter;
  QRectF b = d_->Path().boundingRect();
  *r = RectF(REAL(b.x()), REAL(b.y()), REAL(b.width()), REAL(b.height()));
  return Ok;
}
Status Region::GetBounds(Rect* r, const Graphics*) const {
  if (!r) return InvalidParameter;
  QRect b = d_->Path().boundingRect().toAlignedRect();
  *r = Rect(b.x(), b.y(), b.width(), b.height());
  return Ok;
}
HRGN Region::GetHRGN(const Graphics*) const {
  HRGN h = CreateRectRgn(0, 0, 0, 0);
  if (auto r = qtui::RegionOf(h)) r->rgn = QRegion(d_->Path().toFillPolygon().toPolygon(), Qt::WindingFill);
  return h;
}
// An infinite region also has an empty path, as MakeInfinite clears it, so the flag has to be
// checked first.
BOOL Region::IsEmpty(const Graphics*) const { return !d_->infinite && d_->path.isEmpty(); }
BOOL Region::IsInfinite(const Graphics*) const { return d_->infinite; }
BOOL Region::IsVisible(REAL x, REAL y, const Graphics*) const { return d_->infinite || d_->path.contains(QPointF(x, y)); }

// ---- fonts -------------------------------------------------------------------------------------
FontFamily::FontFamily() { status_ = InvalidParameter; }
FontFamily::FontFamily(const WCHAR* name, const FontCollection*) {
  if (!name) {
    status_ = InvalidParameter;
    return;
  }
  name_ = name;
  // The name is kept even if no such face exists: a Font made from it can still draw with a
  // substitute from ResolveFamily, while the status tells the caller.
  status_ = qtui::FaceExists(QString::fromStdU16String(name_)) ? Ok : FontFamilyNotFound;
}
const FontFamily* FontFamily::GenericSansSerif() {
  // Created at the first call and shared from then on, so the pointer stays valid and must not be
  // deleted.
  static FontFamily f(u"Arial");
  return &f;
}
const FontFamily* FontFamily::GenericSerif() {
  static FontFamily f(u"Times New Roman");
  return &f;
}
const FontFamily* FontFamily::GenericMonospace() {
  static FontFamily f(u"Courier New");
  return &f;
}
Status FontFamily::GetFamilyName(WCHAR name[LF_FACESIZE], LANGID) const {
  if (!name) return InvalidParameter;
  // Leaves room for the terminator in the caller's LF_FACESIZE array; longer names are cut. The
  // copy counts bytes, two per character.
  size_t n = std::min<size_t>(name_.size(), LF_FACESIZE - 1);
  std::memcpy(name, name_.data(), n * 2);
  name[n] = 0;
  return Ok;
}
namespace {
QFontMetricsF FamilyMetrics(const std::u16string& name) {
  QFont f(qtui::ResolveFamily(QString::fromStdU16String(name)));
  // Set to the em height that GetEmHeight reports. The metrics then come out directly in design
  // units, and a caller can scale them with size / 2048.
  f.setPixelSize(2048);
  return QFontMetricsF(f);
}
}  // namespace
UINT16 FontFamily::GetEmHeight(INT) const { return 2048; }
UINT16 FontFamily::GetCellAscent(INT) const { return UINT16(std::lround(FamilyMetrics(name_).ascent())); }
UINT16 FontFamily::GetCellDescent(INT) const { return UINT16(std::lround(FamilyMetrics(name_).descent())); }
UINT16 FontFamily::GetLineSpacing(INT) const { return UINT16(std::lround(FamilyMetrics(name_).lineSpacing())); }

// Needs family_, size_, style_ and unit_ set beforehand. Constructors also call it when they
// report an error, so d_ exists on a font with a bad status and drawing with it does not hit a
// null pointer.
void Font::Init() {
  qtui::EnsureGuiApp();
  d_ = std::make_shared<FontData>();
  QString fam = qtui::ResolveFamily(QString::fromStdU16String(family_));
  QFont f(fam);
  // Qt refuses a pixel size of zero or less, so tiny or invalid sizes become 1. A size of 10
  // points is 13.33 pixels and is rounded to 13.
  f.setPixelSize(std::max(1, int(std::lround(PixelSize()))));
  f.setBold(style_ & FontStyleBold);
  f.setItalic(style_ & FontStyleItalic);
  f.setUnderline(style_ & FontStyleUnderline);
  f.setStrikeOut(style_ & FontStyleStrikeout);
  // Kerning is off so that letters keep their plain advance widths.
  f.setKerning(false);
  d_->aliased = f;
  d_->aliased.setStyleStrategy(QFont::NoAntialias);
  d_->smooth = f;
  d_->smooth.setStyleStrategy(QFont::PreferAntialias);
}
Font::Font(const FontFamily* family, REAL size, INT style, Unit unit)
    : size_(size), style_(style), unit_(unit) {
  if (!family || family->GetLastStatus() != Ok || size <= 0) status_ = family ? family->GetLastStatus() : InvalidParameter;
  if (family) family_ = family->name_;
  // The check before this takes over the family's status, which is Ok when just the size is bad.
  // This turns that case into an error.
  if (status_ == Ok && size <= 0) status_ = InvalidParameter;
  Init();
}
Font::Font(const WCHAR* name, REAL size, INT style, Unit unit, const FontCollection*)
    : size_(size), style_(style), unit_(unit) {
  FontFamily fam(name);
  family_ = fam.name_;
  status_ = fam.GetLastStatus();
  if (status_ == Ok && size <= 0) status_ = InvalidParameter;
  Init();
}
// Uses whichever font is currently selected into the DC.
Font::Font(HDC hdc) : Font(hdc, static_cast<HFONT>(GetCurrentObject(hdc, OBJ_FONT))) {}
Font::Font(HDC hdc, const LOGFONTW* lf) {
  if (!lf) {
    status_ = InvalidParameter;
    family_ = u"Arial";
    Init();
    return;
  }
  // The font is created for a moment to learn the pixel size that lfHeight leads to, since that
  // field can hold a cell height as well as a character height. It is deleted again before Init.
  HFONT h = CreateFontIndirectW(lf);
  auto f = qtui::FontOf(h);
  family_ = lf->lfFaceName;
  unit_ = UnitPixel;
  size_ = f ? REAL(f->qfont.pixelSize()) : 12;
  // LOGFONT has a weight scale where GDI+ has one bold flag, so FW_BOLD and heavier count as bold
  // and anything lighter as regular.
  style_ = (lf->lfWeight >= FW_BOLD ? FontStyleBold : 0) | (lf->lfItalic ? FontStyleItalic : 0) |
           (lf->lfUnderline ? FontStyleUnderline : 0) | (lf->lfStrikeOut ? FontStyleStrikeout : 0);
  DeleteObject(h);
  Init();
}
Font::Font(HDC hdc, const HFONT hfont) {
  LOGFONTW lf{};
  // A null handle, or one GetObjectW cannot describe, still yields a usable font, in Arial and
  // with a bad status.
  if (!hfont || !GetObjectW(hfont, sizeof lf, &lf)) {
    status_ = InvalidParameter;
    family_ = u"Arial";
    Init();
    return;
  }
  auto f = qtui::FontOf(hfont);
  family_ = lf.lfFaceName;
  // A LOGFONT may leave the face name empty. A name is needed to resolve a family, so a fixed one
  // is filled in.
  if (family_.empty()) family_ = u"宋体";
  unit_ = UnitPixel;
  size_ = f ? REAL(f->qfont.pixelSize()) : 12;
  style_ = (lf.lfWeight >= FW_BOLD ? FontStyleBold : 0) | (lf.lfItalic ? FontStyleItalic : 0) |
           (lf.lfUnderline ? FontStyleUnderline : 0) | (lf.lfStrikeOut ? FontStyleStrikeout : 0);
  Init();
}
Font::~Font() = default;
Font* Font::Clone() const {
  FontFamily fam(family_.c_str());
  auto* f = new Font(&fam, size_, style_, unit_);
  // The new font worked out its own status from the family and size; the original's is copied over
  // it so both report the same.
  f->status_ = status_;
  return f;
}
// Converts to pixels at a fixed 96 per inch, whatever the target device: 12 points are 12 * 96 /
// 72 = 16 pixels. Units not listed are taken as pixels already.
REAL Font::PixelSize() const {
  switch (unit_) {
    case UnitPoint: return size_ * 96.0f / 72.0f;
    case UnitInch: return size_ * 96.0f;
    case UnitMillimeter: return size_ * 96.0f / 25.4f;
    case UnitDocument: return size_ * 96.0f / 300.0f;
    default: return size_;
  }
}
Status Font::GetFamily(FontFamily* f) const {
  if (!f) return InvalidParameter;
  *f = FontFamily(family_.c_str());
  return Ok;
}
REAL Font::GetHeight(const Graphics*) const { return REAL(QFontMetricsF(d_->smooth).lineSpacing()); }
// Scales from the fixed 96 per inch: a height of 20 becomes 40 at 192 dpi.
REAL Font::GetHeight(REAL dpi) const { return GetHeight(static_cast<const Graphics*>(nullptr)) * dpi / 96.0f; }
Status Font::GetLogFontW(const Graphics*, LOGFONTW* lf) const {
  if (!lf) return InvalidParameter;
  *lf = LOGFONTW{};
  // A negative height asks GDI for the character size without internal leading, which is what
  // PixelSize describes. A positive one would mean the whole cell and give smaller letters.
  lf->lfHeight = -LONG(std::lround(PixelSize()));
  lf->lfWeight = (style_ & FontStyleBold) ? FW_BOLD : FW_NORMAL;
  lf->lfItalic = (style_ & FontStyleItalic) ? 1 : 0;
  lf->lfUnderline = (style_ & FontStyleUnderline) ? 1 : 0;
  lf->lfStrikeOut = (style_ & FontStyleStrikeout) ? 1 : 0;
  lf->lfCharSet = DEFAULT_CHARSET;
  lf->lfQuality = ANTIALIASED_QUALITY;
  size_t n = std::min<size_t>(family_.size(), LF_FACESIZE - 1);
  // The terminator is there already, because the structure was zeroed and at most LF_FACESIZE - 1
  // characters are copied.
  std::memcpy(lf->lfFaceName, family_.data(), n * 2);
  return Ok;
}

const StringFormat* StringFormat::GenericDefault() {
  static StringFormat f;
  return &f;
}
// Marks the format as typographic, which makes Lay and DrawString leave out the side padding. The
// object is shared and lives until the program ends.
const StringFormat* StringFormat::GenericTypographic() {
  static StringFormat f = [] {
    StringFormat s(StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit | StringFormatFlagsNoClip);
    s.trimming_ = StringTrimmingNone;
    s.typographic_ = true;
    return s;
  }();
  return &f;
}

// Both ends of the range belong to it. Attributed tests red, green and blue against them
// separately and does not look at alpha.
Status ImageAttributes::SetColorKey(const Color& low, const Color& high, ColorAdjustType) {
  hasKey_ = true;
  keyLow_ = low;
  keyHigh_ = high;
  return Ok;
}
Status ImageAttributes::ClearColorKey(ColorAdjustType) {
  hasKey_ = false;
  return Ok;
}
Status ImageAttributes::SetColorMatrix(const ColorMatrix* m, ColorMatrixFlags, ColorAdjustType) {
  if (!m) return InvalidParameter;
  hasMatrix_ = true;
  matrix_ = *m;
  return Ok;
}
Status ImageAttributes::ClearColorMatrix(ColorAdjustType) {
  hasMatrix_ = false;
  return Ok;
}

// ---- graphics ---------------------------------------------------------------------------------
namespace {
// A painter positioned for one drawing call of a Graphics.
class Scope {
 public:
  // Picks the target, takes over its painter and applies the settings of the Graphics. If there is
  // no usable target the painter stays null, so callers test the Scope before drawing. One Scope
  // serves one drawing call.
  Scope(GraphicsData& g) : g_(g) {
    if (g.hdc) {
      dc_ = qtui::DcOf(g.hdc);
      // A DC without a surface, or one marked info, cannot be drawn on.
      if (!dc_ || !dc_->surface || dc_->info) return;
      // Access to the surface is taken before its painter is requested and held until the Scope
      // ends.
      acc_.emplace(*dc_, dc_->surface->rect());
      p_ = &dc_->P();
      base_ = dc_->xf;
    } else if (g.image && !g.image->d_->frames.empty()) {
      // An image has no standing painter, so one is made for this call. Its destructor ends the
      // painting, after which the image can be read or painted again.
      own_ = std::make_unique<QPainter>(&g.image->d_->Frame());
      p_ = own_.get();
    }
    if (!p_) return;
    p_->setCompositionMode(g.comp == CompositingModeSourceCopy ? QPainter::CompositionMode_Source
                                                              : QPainter::CompositionMode_SourceOver);
    bool aa = g.smoothing == SmoothingModeAntiAlias || g.smoothing == SmoothingModeHighQuality ||
              g.smoothing == SmoothingModeAntiAlias8x8;
    p_->setRenderHint(QPainter::Antialiasing, aa);
    p_->setRenderHint(QPainter::SmoothPixmapTransform,
                      g.interp != InterpolationModeNearestNeighbor && g.interp != InterpolationModeLowQuality);
    p_->setRenderHint(QPainter::TextAntialiasing, SmoothText());
    if (g.clip) {
      // The stored clip is in device coordinates, so it is set under an identity transform.
      // Setting it after the world transform would move it a second time.
      p_->setTransform(QTransform());
      // A clip the DC already has is narrowed, not replaced, so drawing cannot get outside what
      // the DC allows.
      p_->setClipPath(*g.clip, p_->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    // Qt applies the left factor first: points go through the Graphics' transform and then the
    // DC's.
    p_->setTransform(g.world * base_);
  }
  ~Scope() {
    // The DC's painter is shared with plain GDI drawing, so the modes changed here are set back. A
    // painter made for an image simply goes away.
    if (dc_ && p_) {
      p_->setRenderHint(QPainter::Antialiasing, false);
      p_->setRenderHint(QPainter::SmoothPixmapTransform, false);
      p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
      // The painter now holds a transform, clip, pen, brush and font from this Graphics. Clearing
      // the markers stops the DC from believing that its own are still in force.
      dc_->appliedXf = dc_->appliedClip = dc_->appliedPen = dc_->appliedBrush = 0;
      dc_->appliedComp = -1;
      dc_->appliedFont = 0;
    }
  }
  QPainter* operator->() { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // Just the two single-bit hints turn smoothing off; the system default counts as smooth.
  // MeasureString repeats this test and has to agree with it.
  bool SmoothText() const {
    return g_.text != TextRenderingHintSingleBitPerPixel && g_.text != TextRenderingHintSingleBitPerPixelGridFit;
  }
  // The target's device transform without the Graphics' own.
  const QTransform& Base() const { return base_; }
  qtui::DcObj* Dc() const { return dc_.get(); }

 private:
  GraphicsData& g_;
  qtui::DcPtr dc_;
  std::optional<qtui::SurfaceAccess> acc_;
  std::unique_ptr<QPainter> own_;
  QPainter* p_ = nullptr;
  QTransform base_;
};

// Common end of the fill functions. The hatch background goes down first and the pattern over it;
// a fully transparent background is skipped.
void FillWith(Scope& s, const QPainterPath& path, const Brush* b) {
  if (b->d_->kind == BrushData::Hatch && b->d_->back.alpha()) s->fillPath(path, b->d_->back);
  s->fillPath(path, b->d_->Make());
}

// Maps world to device coordinates without opening a painter, for the clip functions. It has to
// give the same product as Scope, or clips would not line up with what is drawn.
QTransform DeviceOf(GraphicsData& g) {
  QTransform base;
  if (g.hdc)
    if (auto dc = qtui::DcOf(g.hdc)) {
      // Differing counters mean the DC's derived values are out of date; they are refreshed before
      // one of them is read.
      if (dc->derived != dc->serial) dc->Derive();
      base = dc->xf;
    }
  return g.world * base;
}
}  // namespace

// Creating it draws nothing and does not fail outright: a bad DC is recorded as the last status,
// and drawing calls then return InvalidParameter.
Graphics::Graphics(HDC hdc) : d_(std::make_unique<GraphicsData>()) {
  d_->hdc = hdc;
  if (!qtui::DcOf(hdc)) lastResult_ = InvalidParameter;
  qtui::EnsureGuiApp();
}
Graphics::Graphics(Image* image) : d_(std::make_unique<GraphicsData>()) {
  d_->image = image;
  if (!image || image->d_->frames.empty()) lastResult_ = InvalidParameter;
  qtui::EnsureGuiApp();
}
Graphics::~Graphics() = default;
Graphics* Graphics::FromHDC(HDC hdc) { return new Graphics(hdc); }
Graphics* Graphics::FromImage(Image* image) { return new Graphics(image); }
// Keeps the most recent failure until GetLastStatus reads it, the same rule as for images.
Status Graphics::SetStatus(Status s) const {
  if (s != Ok) lastResult_ = s;
  return s;
}
Status Graphics::GetLastStatus() const {
  Status s = lastResult_;
  lastResult_ = Ok;
  return s;
}

Status Graphics::SetSmoothingMode(SmoothingMode m) {
  // Default and HighSpeed are stored as None, so GetSmoothingMode can return something other than
  // what was set.
  d_->smoothing = m == SmoothingModeDefault || m == SmoothingModeHighSpeed ? SmoothingModeNone : m;
  return Ok;
}
SmoothingMode Graphics::GetSmoothingMode() const { return d_->smoothing; }
Status Graphics::SetTextRenderingHint(TextRenderingHint h) {
  d_->text = h;
  return Ok;
}
TextRenderingHint Graphics::GetTextRenderingHint() const { return d_->text; }
Status Graphics::SetInterpolationMode(InterpolationMode m) {
  d_->interp = m;
  return Ok;
}
InterpolationMode Graphics::GetInterpolationMode() const { return d_->interp; }
Status Graphics::SetPixelOffsetMode(PixelOffsetMode) { return Ok; }
Status Graphics::SetCompositingMode(CompositingMode m) {
  d_->comp = m;
  return Ok;
}
Status Graphics::SetCompositingQuality(CompositingQuality) { return Ok; }
Status Graphics::SetPageUnit(Unit u) {
  d_->pageUnit = u;
  return Ok;
}
// Returns the handle the Graphics was built on, which is null for one over an image. Nothing is
// created, so ReleaseHDC has nothing to undo.
HDC Graphics::GetHDC() { return d_->hdc; }
void Graphics::ReleaseHDC(HDC) {}

Status Graphics::Clear(const Color& c) {
  Scope s(*d_);
  if (!s) return SetStatus(InvalidParameter);
  s->save();
  // Source mode replaces pixels instead of blending, so clearing with a transparent colour really
  // makes the area transparent.
  s->setCompositionMode(QPainter::CompositionMode_Source);
  // With the transform reset, the large rectangle covers the target in device pixels however the
  // Graphics is scaled or turned. The clip stays in force, so only the clipped area is cleared.
  s->resetTransform();
  s->fillRect(QRectF(-100000, -100000, 200000, 200000), Q(c));
  s->restore();
  return Ok;
}

// Returns from the method that uses it and records the error. With a Scope it tests whether a
// painter was found.
#define QT_NEEDS(x) \
  if (!(x)) return SetStatus(InvalidParameter)

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  QT_NEEDS(pen);
  Scope s(*d_);
  QT_NEEDS(s);
  s->setPen(MakePen(pen));
  s->drawLine(QPointF(x1, y1), QPointF(x2, y2));
  return Ok;
}
Status Graphics::DrawLines(const Pen* pen, const PointF* pts, INT n) {
  QT_NEEDS(pen && pts && n >= 2);
  Scope s(*d_);
  QT_NEEDS(s);
  QPolygonF poly;
  for (INT i = 0; i < n; ++i) poly << Q(pts[i]);
  s->setPen(MakePen(pen));
  s->drawPolyline(poly);
  return Ok;
}
Status Graphics::DrawLines(const Pen* pen, const Point* pts, INT n) {
  QT_NEEDS(pts && n >= 2);
  std::vector<PointF> f(pts, pts + n);
  return DrawLines(pen, f.data(), n);
}
Status Graphics::DrawRectangle(const Pen* pen, const RectF& r) {
  QT_NEEDS(pen);
  Scope s(*d_);
  QT_NEEDS(s);
  s->setPen(MakePen(pen));
  // A brush left on the DC's shared painter would otherwise fill the rectangle as well as outline
  // it.
  s->setBrush(Qt::NoBrush);
  s->drawRect(Q(r));
  return Ok;
}
Status Graphics::FillRectangle(const Brush* b, const RectF& r) {
  QT_NEEDS(b && b->d_);
  Scope s(*d_);
  QT_NEEDS(s);
  QPainterPath p;
  p.addRect(Q(r));
  FillWith(s, p, b);
  return Ok;
}
Status Graphics::DrawEllipse(const Pen* pen, const RectF& r) {
  QT_NEEDS(pen);
  Scope s(*d_);
  QT_NEEDS(s);
  s->setPen(MakePen(pen));
  s->setBrush(Qt::NoBrush);
  s->drawEllipse(Q(r));
  return Ok;
}
Status Graphics::FillEllipse(const Brush* b, const RectF& r) {
  QT_NEEDS(b && b->d_);
  Scope s(*d_);
  QT_NEEDS(s);
  QPainterPath p;
  p.addEllipse(Q(r));
  FillWith(s, p, b);
  return Ok;
}
Status Graphics::DrawArc(const Pen* pen, const RectF& r, REAL a, REAL sw) {
  // Arcs and pies go through GraphicsPath, which holds the turn from GDI+ to Qt angles in one
  // place. Checking the pen is left to DrawPath.
  GraphicsPath p;
  p.AddArc(r, a, sw);
  return DrawPath(pen, &p);
}
Status Graphics::DrawPie(const Pen* pen, const RectF& r, REAL a, REAL sw) {
  GraphicsPath p;
  p.AddPie(r, a, sw);
  return DrawPath(pen, &p);
}
Status Graphics::FillPie(const Brush* b, const RectF& r, REAL a, REAL sw) {
  GraphicsPath p;
  p.AddPie(r, a, sw);
  return FillPath(b, &p);
}
Status Graphics::DrawPolygon(const Pen* pen, const PointF* pts, INT n) {
  GraphicsPath p;
  // AddPolygon refuses null or fewer than three points. Its status is passed on through SetStatus
  // so that GetLastStatus sees it too.
  if (p.AddPolygon(pts, n) != Ok) return SetStatus(InvalidParameter);
  return DrawPath(pen, &p);
}
Status Graphics::DrawPolygon(const Pen* pen, const Point* pts, INT n) {
  GraphicsPath p;
  if (p.AddPolygon(pts, n) != Ok) return SetStatus(InvalidParameter);
  return DrawPath(pen, &p);
}
Status Graphics::FillPolygon(const Brush* b, const PointF* pts, INT n, FillMode m) {
  GraphicsPath p(m);
  if (p.AddPolygon(pts, n) != Ok) return SetStatus(InvalidParameter);
  return FillPath(b, &p);
}
Status Graphics::FillPolygon(const Brush* b, const Point* pts, INT n, FillMode m) {
  GraphicsPath p(m);
  if (p.AddPolygon(pts, n) != Ok) return SetStatus(InvalidParameter);
  return FillPath(b, &p);
}
Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path) {
  QT_NEEDS(pen && path);
  Scope s(*d_);
  QT_NEEDS(s);
  s->strokePath(path->d_->path, MakePen(pen));
  return Ok;
}
Status Graphics::FillPath(const Brush* b, const GraphicsPath* path) {
  QT_NEEDS(b && b->d_ && path);
  Scope s(*d_);
  QT_NEEDS(s);
  FillWith(s, path->d_->path, b);
  return Ok;
}
Status Graphics::FillRegion(const Brush* b, const Region* r) {
  QT_NEEDS(b && b->d_ && r);
  Scope s(*d_);
  QT_NEEDS(s);
  FillWith(s, r->d_->Path(), b);
  return Ok;
}

// ---- images ----------------------------------------------------------------------------------------
namespace {
// Applies the colour key and the matrix to a copy of the picture, pixel by pixel; without either,
// the source comes back as it is.
QImage Attributed(const QImage& src, const ImageAttributes* a) {
  if (!a || (!a->hasKey_ && !a->hasMatrix_)) return src;
  // Key and matrix work on straight colours. On premultiplied data a half transparent red of 255
  // would read as about 128 and miss its key.
  QImage img = src.convertToFormat(QImage::Format_ARGB32);
  const Color lo = a->keyLow_, hi = a->keyHigh_;
  for (int y = 0; y < img.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      QRgb v = row[x];
      int r = qRed(v), g = qGreen(v), b = qBlue(v), al = qAlpha(v);
      if (a->hasKey_ && r >= lo.GetR() && r <= hi.GetR() && g >= lo.GetG() && g <= hi.GetG() && b >= lo.GetB() &&
          b <= hi.GetB()) {
        // A keyed pixel becomes fully transparent and skips the matrix, which could otherwise make
        // it visible again.
        row[x] = 0;
        continue;
      }
      if (a->hasMatrix_) {
        const REAL(*m)[5] = a->matrix_.m;
        double in[4] = {r / 255.0, g / 255.0, b / 255.0, al / 255.0};
        double out[4];
        // Each output channel is a column of the matrix weighted by the input channels, plus the
        // offset in the fifth row. An identity matrix with 0.5 at m[3][3] halves the alpha: 255
        // becomes 128.
        for (int k = 0; k < 4; ++k)
          out[k] = in[0] * m[0][k] + in[1] * m[1][k] + in[2] * m[2][k] + in[3] * m[3][k] + m[4][k];
        // Matrix results can leave the range 0 to 1; they are rounded and held within a byte.
        auto c8 = [](double v) { return std::clamp(int(std::lround(v * 255.0)), 0, 255); };
        row[x] = qRgba(c8(out[0]), c8(out[1]), c8(out[2]), c8(out[3]));
      }
    }
  }
  return img;
}
}  // namespace

// The other overloads lead here. The source part is stretched to dest, from the image's active
// frame, and smoothed or not according to the interpolation mode that Scope has set.
Status Graphics::DrawImage(Image* image, const RectF& dest, REAL sx, REAL sy, REAL sw, REAL sh, Unit,
                           const ImageAttributes* attrs, DrawImageAbort, VOID*) {
  QT_NEEDS(image && !image->d_->frames.empty());
  Scope s(*d_);
  QT_NEEDS(s);
  const QImage& frame = image->d_->Frame();
  QRectF src(sx, sy, sw, sh);
  if (attrs && (attrs->hasKey_ || attrs->hasMatrix_)) {
    // Only the needed part is converted, which matters for small pieces cut from a large sheet. It
    // is widened to whole pixels so that a fractional source still has its edge pixels.
    QRect part = src.toAlignedRect() & frame.rect();
    QImage img = Attributed(frame.copy(part), attrs);
    // The copy starts at part's corner, so the source moves by the same amount: source x 100.5
    // with part starting at 100 becomes 0.5.
    s->drawImage(Q(dest), img, src.translated(-part.topLeft()));
  } else {
    s->drawImage(Q(dest), frame, src);
  }
  return Ok;
}
Status Graphics::DrawImage(Image* image, const Rect& dest, INT sx, INT sy, INT sw, INT sh, Unit u,
                           const ImageAttributes* a, DrawImageAbort cb, VOID* data) {
  return DrawImage(image, RectF(dest), REAL(sx), REAL(sy), REAL(sw), REAL(sh), u, a, cb, data);
}
Status Graphics::DrawImage(Image* image, INT x, INT y) { return DrawImage(image, REAL(x), REAL(y)); }
Status Graphics::DrawImage(Image* image, REAL x, REAL y) {
  QT_NEEDS(image);
  return DrawImage(image, RectF(x, y, REAL(image->GetWidth()), REAL(image->GetHeight())));
}
Status Graphics::DrawImage(Image* image, const RectF& r) {
  QT_NEEDS(image);
  // Takes the whole picture at its pixel size as the source and stretches it to r.
  return DrawImage(image, r, 0, 0, REAL(image->GetWidth()), REAL(image->GetHeight()), UnitPixel);
}
Status Graphics::DrawImage(Image* image, INT x, INT y, INT sx, INT sy, INT sw, INT sh, Unit u) {
  return DrawImage(image, RectF(Rect(x, y, sw, sh)), REAL(sx), REAL(sy), REAL(sw), REAL(sh), u);
}
Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL sx, REAL sy, REAL sw, REAL sh, Unit u) {
  return DrawImage(image, RectF(x, y, sw, sh), sx, sy, sw, sh, u);
}

// ---- text ----------------------------------------------------------------------------------------------
namespace {
struct TextLayout {
  std::vector<QString> lines;
  std::vector<int> underline;  // per line: index of the hot-key character or -1
  double lineH = 0, width = 0, height = 0;
  int fitted = 0;
};

// Tells whether a line may break between a and b: after a space, or next to a character from
// 0x2E80 up, where East Asian text can break without spaces.
bool Breakable(QChar a, QChar b) {
  auto cjk = [](QChar c) { return c.unicode() >= 0x2E80; };
  return a == QLatin1Char(' ') || cjk(a) || cjk(b);
}

// Splits text into the lines that drawing and measuring both use, so that they agree. It handles
// hot keys, hard breaks, wrapping, dropping lines and ellipses, in that order. With pointLayout
// there is no box and just the hard breaks count.
TextLayout Lay(const QString& raw, const QFont& font, const QRectF& box, const StringFormat* fmt, bool pointLayout) {
  TextLayout t;
  QFontMetricsF fm(font);
  t.lineH = fm.height();
  INT flags = fmt ? fmt->flags_ : 0;
  bool vertical = flags & StringFormatFlagsDirectionVertical;
  double pad = fmt && fmt->typographic_ ? 0 : fm.height() / 6.0 * 0.5;
  double avail = (vertical ? box.height() : box.width()) - 2 * pad;
  double availH = vertical ? box.width() : box.height();
  bool wrap = !pointLayout && !(flags & StringFormatFlagsNoWrap) && avail > 0;
  // hot-key prefixes
  QString text;
  std::vector<int> hot;  // positions in text
  HotkeyPrefix hp = fmt ? fmt->prefix_ : HotkeyPrefixNone;
  for (int i = 0; i < raw.size(); ++i) {
    // A doubled & gives one & in the text. A single one is dropped, and its position noted when
    // the prefix is to be shown. An & at the very end has nothing to mark and is kept.
    if (hp != HotkeyPrefixNone && raw[i] == QLatin1Char('&') && i + 1 < raw.size()) {
      if (raw[i + 1] == QLatin1Char('&')) {
        text += QLatin1Char('&');
        ++i;
      } else if (hp == HotkeyPrefixShow) {
        hot.push_back(int(text.size()));
      }
      continue;
    }
    text += raw[i];
  }
  QStringList hard = text.split(QLatin1Char('\n'));
  int offset = 0;
  for (QString h : hard) {
    if (h.endsWith(QLatin1Char('\r'))) h.chop(1);
    if (!wrap || fm.horizontalAdvance(h) <= avail) {
      t.lines.push_back(h);
    } else {
      int start = 0;
      // With room for five equal letters, "ab cdef gh" becomes "ab", "cdef" and "gh". Each round
      // adds letters until one is too many, then goes back to the last place where a break is
      // allowed.
      while (start < h.size()) {
        int last = -1, i = start;
        for (; i < h.size(); ++i) {
          // The first character of a line is accepted even if it is wider than the box. Otherwise
          // start would not advance and the loop would not end.
          if (fm.horizontalAdvance(h.mid(start, i - start + 1)) > avail && i > start) break;
          if (i + 1 < h.size() && Breakable(h[i], h[i + 1])) last = i + 1;
        }
        // The rest of the text fits if i reached the end. If not, the last break point is used,
        // and a word without one is cut where the room ends.
        int end = (i < h.size() && last > start) ? last : i;
        QString line = h.mid(start, end - start);
        while (line.endsWith(QLatin1Char(' ')) && end < h.size()) line.chop(1);
        t.lines.push_back(line);
        // Spaces around the break belong to neither line: they were cut from the end of this one
        // and are skipped before the next.
        start = end;
        while (start < h.size() && h[start] == QLatin1Char(' ')) ++start;
      }
    }
    offset += int(h.size()) + 1;
  }
  (void)offset;
  // Lines that do not fit below are dropped (LineLimit) or cut off by the clip.
  if (!pointLayout && availH > 0) {
    // How many lines to keep, at least one. A box 50 high with lines of 20 has room for 2.5: with
    // LineLimit 2 remain, otherwise 3, the last of them partly visible.
    int fit = std::max(1, int(availH / t.lineH + ((flags & StringFormatFlagsLineLimit) ? 0 : 0.999)));
    if (int(t.lines.size()) > fit) {
      t.lines.resize(size_t(fit));
      StringTrimming tr = fmt ? fmt->trimming_ : StringTrimmingCharacter;
      // The ellipsis tells the reader that lines were dropped. If it makes the line too wide, the
      // trimming that follows shortens it again.
      if (tr >= StringTrimmingEllipsisCharacter) t.lines.back() += QChar(0x2026);
    }
  }
  StringTrimming tr = fmt ? fmt->trimming_ : StringTrimmingCharacter;
  if (!pointLayout && avail > 0 && tr >= StringTrimmingEllipsisCharacter) {
    // A path is shortened in the middle so that its beginning and the file name stay readable;
    // other text loses its end.
    Qt::TextElideMode mode = tr == StringTrimmingEllipsisPath ? Qt::ElideMiddle : Qt::ElideRight;
    for (QString& l : t.lines)
      if (fm.horizontalAdvance(l) > avail) l = fm.elidedText(l, mode, avail);
  }
  t.underline.assign(t.lines.size(), -1);
  // Hot-key positions count from the start of the text, and the first line starts there too, so
  // its index needs no conversion. One mark, on the first line, is kept.
  if (!hot.empty() && !t.lines.empty() && hot[0] < t.lines[0].size()) t.underline[0] = hot[0];
  for (const QString& l : t.lines) {
    t.width = std::max(t.width, fm.horizontalAdvance(l));
    t.fitted += int(l.size());
  }
  t.width += 2 * pad;
  t.height = t.lines.size() * t.lineH;
  return t;
}

// Finds the rectangle of the whole text block. In a box the block is aligned inside it; at a
// point, the point is the anchor. Text 40 wide and centred starts at 80 for a point at x = 100,
// and 80 into a box 200 wide.
QRectF Place(const TextLayout& t, const QRectF& box, const StringFormat* fmt, bool pointLayout) {
  StringAlignment ha = fmt ? fmt->align_ : StringAlignmentNear, va = fmt ? fmt->lineAlign_ : StringAlignmentNear;
  double x = box.x(), y = box.y();
  if (pointLayout) {
    if (ha == StringAlignmentCenter) x -= t.width / 2;
    if (ha == StringAlignmentFar) x -= t.width;
    if (va == StringAlignmentCenter) y -= t.height / 2;
    if (va == StringAlignmentFar) y -= t.height;
  } else {
    if (ha == StringAlignmentCenter) x += (box.width() - t.width) / 2;
    if (ha == StringAlignmentFar) x += box.width() - t.width;
    if (va == StringAlignmentCenter) y += (box.height() - t.height) / 2;
    if (va == StringAlignmentFar) y += box.height() - t.height;
  }
  return QRectF(x, y, t.width, t.height);
}
}  // namespace

Status Graphics::DrawString(const WCHAR* str, INT len, const Font* font, const RectF& layout,
                            const StringFormat* fmt, const Brush* brush) {
  QT_NEEDS(str && font && brush && brush->d_);
  Scope s(*d_);
  QT_NEEDS(s);
  QFont qf = s.SmoothText() ? font->d_->smooth : font->d_->aliased;
  // A layout without width and height means a bare point: no wrapping, no trimming and no clip.
  // The PointF overloads pass exactly that.
  bool pointLayout = layout.Width <= 0 && layout.Height <= 0;
  INT flags = fmt ? fmt->flags_ : 0;
  bool vertical = flags & StringFormatFlagsDirectionVertical;
  QRectF box = Q(layout);
  if (vertical) {
    // Lines run top to bottom: lay out in a box turned by 90 degrees.
    s->translate(box.right(), box.top());
    // After the move to the box's top right corner and the quarter turn, layout x runs down the
    // page and y runs to the left. The first line is therefore the rightmost one.
    s->rotate(90);
    box = QRectF(0, 0, box.height(), box.width());
  }
  TextLayout t = Lay(Str(str, len), qf, box, fmt, pointLayout);
  QRectF at = Place(t, box, fmt, pointLayout);
  QFontMetricsF fm(qf);
  double pad = fmt && fmt->typographic_ ? 0 : fm.height() / 6.0 * 0.5;
  // Set after the turn, in the same coordinates as box, and intersected so that it cannot widen
  // the clip of the Graphics.
  if (!pointLayout && !(flags & StringFormatFlagsNoClip)) s->setClipRect(box, Qt::IntersectClip);
  s->setFont(qf);
  // Qt draws text with the pen, so the brush becomes the pen's filling. That lets gradient brushes
  // colour text as well.
  s->setPen(QPen(brush->d_->Make(), 1));
  StringAlignment ha = fmt ? fmt->align_ : StringAlignmentNear;
  for (size_t i = 0; i < t.lines.size(); ++i) {
    double lw = fm.horizontalAdvance(t.lines[i]);
    double x = at.x() + pad;
    // Place has aligned the block as a whole; here each line is aligned within it by its own
    // width.
    if (ha == StringAlignmentCenter) x = at.x() + (at.width() - lw) / 2;
    if (ha == StringAlignmentFar) x = at.right() - pad - lw;
    double y = at.y() + i * t.lineH;
    // drawText wants the baseline, while y is the top of the line, hence the ascent.
    s->drawText(QPointF(x, y + fm.ascent()), t.lines[i]);
    if (qtui::TextRecording() && s.Dc() && !t.lines[i].isEmpty()) {
      // The recorder wants the cell as it lands on the device, so the current transform, turn
      // included, is applied to it.
      QRect cell = s->transform().mapRect(QRectF(x, y, lw, t.lineH)).toAlignedRect();
      const std::u16string line = t.lines[i].toStdU16String();
      qtui::RecordText(*s.Dc(), cell, line.data(), int(line.size()), int(std::lround(t.lineH)),
                       RGB(brush->d_->Make().color().red(), brush->d_->Make().color().green(), brush->d_->Make().color().blue()));
    }
    if (t.underline[i] >= 0) {
      // The mark is a bar one unit high just below the baseline, as wide as the marked character
      // and starting after the text before it.
      double ux = x + fm.horizontalAdvance(t.lines[i].left(t.underline[i]));
      double uw = fm.horizontalAdvance(t.lines[i].mid(t.underline[i], 1));
      s->fillRect(QRectF(ux, y + fm.ascent() + 1, uw, 1), brush->d_->Make());
    }
  }
  return Ok;
}
Status Graphics::DrawString(const WCHAR* str, INT len, const Font* font, const PointF& o, const Brush* b) {
  return DrawString(str, len, font, RectF(o.X, o.Y, 0, 0), nullptr, b);
}
Status Graphics::DrawString(const WCHAR* str, INT len, const Font* font, const PointF& o, const StringFormat* f,
                            const Brush* b) {
  return DrawString(str, len, font, RectF(o.X, o.Y, 0, 0), f, b);
}
// Runs the same Lay and Place as DrawString, without a painter. A change to how one of them picks
// its font, box or flags has to be made in the other too.
Status Graphics::MeasureString(const WCHAR* str, INT len, const Font* font, const RectF& layout,
                               const StringFormat* fmt, RectF* box, INT* fitted, INT* lines) const {
  if (!str || !font || !box) return SetStatus(InvalidParameter);
  // Without this, the padding and the height of one empty line would make empty text appear to
  // take up room.
  if (len == 0 || (len < 0 && str[0] == 0)) {
    // no text: an empty box at the layout's origin, without padding
    *box = RectF(layout.X, layout.Y, 0, 0);
    if (fitted) *fitted = 0;
    if (lines) *lines = 0;
    return Ok;
  }
  QFont qf = d_->text == TextRenderingHintSingleBitPerPixel || d_->text == TextRenderingHintSingleBitPerPixelGridFit
                 ? font->d_->aliased
                 : font->d_->smooth;
  bool pointLayout = layout.Width <= 0 && layout.Height <= 0;
  QRectF lbox = Q(layout);
  bool vertical = fmt && (fmt->flags_ & StringFormatFlagsDirectionVertical);
  // Vertical text is laid out in a box with width and height swapped, and the resulting size is
  // swapped back for the caller.
  if (vertical) lbox = QRectF(0, 0, lbox.height(), lbox.width());
  TextLayout t = Lay(Str(str, len), qf, lbox, fmt, pointLayout);
  QRectF at = Place(t, lbox, fmt, pointLayout);
  if (vertical)
    *box = RectF(layout.X, layout.Y, REAL(at.height()), REAL(at.width()));
  else
    *box = RectF(REAL(at.x()), REAL(at.y()), REAL(at.width()), REAL(at.height()));
  if (fitted) *fitted = t.fitted;
  if (lines) *lines = INT(t.lines.size());
  return Ok;
}
Status Graphics::MeasureString(const WCHAR* str, INT len, const Font* font, const PointF& o, const StringFormat* f,
                               RectF* box) const {
  return MeasureString(str, len, font, RectF(o.X, o.Y, 0, 0), f, box);
}
Status Graphics::MeasureString(const WCHAR* str, INT len, const Font* font, const PointF& o, RectF* box) const {
  return MeasureString(str, len, font, RectF(o.X, o.Y, 0, 0), nullptr, box);
}
Status Graphics::MeasureString(const WCHAR* str, INT len, const Font* font, const RectF& l, RectF* box) const {
  return MeasureString(str, len, font, l, nullptr, box);
}

// ---- clipping and transforms ------------------------------------------------------------------------
namespace {
// Merges a new shape into the stored clip; both are in device coordinates. No clip yet counts as
// the big square, so excluding a shape from it leaves everything around that shape.
void Combine(std::optional<QPainterPath>& clip, const QPainterPath& dev, CombineMode m) {
  QPainterPath all;
  all.addRect(QRectF(-4194304, -4194304, 8388608, 8388608));
  QPainterPath cur = clip ? *clip : all;
  switch (m) {
    case CombineModeReplace: clip = dev; break;
    case CombineModeIntersect: clip = cur.intersected(dev); break;
    case CombineModeUnion: clip = cur.united(dev); break;
    case CombineModeXor: clip = cur.united(dev).subtracted(cur.intersected(dev)); break;
    case CombineModeExclude: clip = cur.subtracted(dev); break;
    case CombineModeComplement: clip = dev.subtracted(cur); break;
  }
}
}  // namespace

Status Graphics::SetClip(const RectF& r, CombineMode m) {
  QPainterPath p;
  p.addRect(Q(r));
  // The shape is mapped to the device with the transform in force now. Later transform calls leave
  // the clip where it is.
  Combine(d_->clip, DeviceOf(*d_).map(p), m);
  return Ok;
}
Status Graphics::SetClip(const GraphicsPath* path, CombineMode m) {
  QT_NEEDS(path);
  Combine(d_->clip, DeviceOf(*d_).map(path->d_->path), m);
  return Ok;
}
Status Graphics::SetClip(const Region* r, CombineMode m) {
  QT_NEEDS(r);
  // Replacing with an infinite region means no clip at all. Dropping the value keeps Scope from
  // setting a needless clip path and lets GetClip report an infinite region again.
  if (r->d_->infinite && m == CombineModeReplace) {
    d_->clip.reset();
    return Ok;
  }
  Combine(d_->clip, DeviceOf(*d_).map(r->d_->Path()), m);
  return Ok;
}
Status Graphics::SetClip(const Graphics* g, CombineMode m) {
  QT_NEEDS(g);
  if (!g->d_->clip) {
    if (m == CombineModeReplace) d_->clip.reset();
    return Ok;
  }
  // The other clip is in device coordinates already, so neither transform is applied to it.
  Combine(d_->clip, *g->d_->clip, m);
  return Ok;
}
Status Graphics::SetClip(HRGN h, CombineMode m) {
  auto r = qtui::RegionOf(h);
  QT_NEEDS(r);
  QPainterPath p;
  p.addRegion(r->rgn);
  QTransform dev;
  if (d_->hdc)
    if (auto dc = qtui::DcOf(d_->hdc)) dev = QTransform::fromTranslate(dc->origin.x(), dc->origin.y());
  Combine(d_->clip, dev.map(p), m);
  return Ok;
}
Status Graphics::GetClip(Region* r) const {
  QT_NEEDS(r);
  if (!d_->clip) return r->MakeInfinite();
  r->d_->infinite = false;
  // Mapped back to world coordinates, so that passing the region to SetClip under the same
  // transform gives the same clip.
  r->d_->path = DeviceOf(*d_).inverted().map(*d_->clip);
  return Ok;
}
Status Graphics::GetClipBounds(RectF* r) const {
  QT_NEEDS(r);
  QRectF b;
  // Tried in order: the own clip, mapped back to world coordinates, then the size of the image,
  // then the DC's clip box. With none of them the result is an empty rectangle at the origin.
  if (d_->clip)
    b = DeviceOf(*d_).inverted().map(*d_->clip).boundingRect();
  else if (d_->image && !d_->image->d_->frames.empty())
    b = QRectF(d_->image->d_->Frame().rect());
  else if (auto dc = qtui::DcOf(d_->hdc)) {
    RECT box{};
    GetClipBox(d_->hdc, &box);
    b = QRectF(box.left, box.top, box.right - box.left, box.bottom - box.top);
    (void)dc;
  }
  *r = RectF(REAL(b.x()), REAL(b.y()), REAL(b.width()), REAL(b.height()));
  return Ok;
}
Status Graphics::GetClipBounds(Rect* r) const {
  QT_NEEDS(r);
  RectF f;
  GetClipBounds(&f);
  QRect q = QRectF(f.X, f.Y, f.Width, f.Height).toAlignedRect();
  *r = Rect(q.x(), q.y(), q.width(), q.height());
  return Ok;
}
Status Graphics::ResetClip() {
  d_->clip.reset();
  return Ok;
}
// No clip set means everything is visible, so that is not empty.
BOOL Graphics::IsClipEmpty() const { return d_->clip && d_->clip->isEmpty(); }
Status Graphics::TranslateTransform(REAL dx, REAL dy, int order) {
  QTransform t = QTransform::fromTranslate(dx, dy);
  // The left factor acts on points first, so order 0 puts the new step before the existing ones.
  // After a move by 10, scaling by 2 takes x = 1 to 12 with order 0, and to 22 otherwise.
  d_->world = order ? d_->world * t : t * d_->world;
  return Ok;
}
Status Graphics::ScaleTransform(REAL sx, REAL sy, int order) {
  QTransform t = QTransform::fromScale(sx, sy);
  d_->world = order ? d_->world * t : t * d_->world;
  return Ok;
}
Status Graphics::RotateTransform(REAL a, int order) {
  QTransform t;
  t.rotate(a);
  d_->world = order ? d_->world * t : t * d_->world;
  return Ok;
}
Status Graphics::ResetTransform() {
  d_->world = QTransform();
  return Ok;
}
// The returned state is the depth of the stack after the push. It starts at 1, which leaves 0 free
// as an invalid value.
GraphicsState Graphics::Save() {
  d_->saved.push_back({d_->world, d_->clip, d_->smoothing, d_->text, d_->interp});
  return GraphicsState(d_->saved.size());
}
Status Graphics::Restore(GraphicsState s) {
  if (s == 0 || s > d_->saved.size()) return SetStatus(InvalidParameter);
  // Copied out first, because the next line destroys the entry.
  auto st = d_->saved[s - 1];
  // Goes back to the given state and drops those saved after it: with three saved, Restore(2)
  // leaves one. The same state cannot be restored twice.
  d_->saved.resize(s - 1);
  d_->world = st.world;
  d_->clip = st.clip;
  d_->smoothing = st.smoothing;
  d_->text = st.text;
  d_->interp = st.interp;
  return Ok;
}

}  // namespace Gdiplus
