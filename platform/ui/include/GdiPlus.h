// The GDI+ subset the terminal uses, in its namespace and with its names:
// Graphics over a DC or an image (antialiased on request), images and
// bitmaps (PNG, BMP, JPEG, ICO, animated GIF with frame delays), pens,
// solid and linear-gradient brushes, paths, fonts, string formats, image
// attributes (colour key, colour matrix) and regions.
#pragma once

#include "Gdi.h"

#include <memory>
#include <string>
#include <vector>

#ifndef VOID
// Defined only when no earlier header has done so, because the declarations below use this
// spelling.
#define VOID void
#endif
// The same type as GUID, so encoder identifiers and format identifiers can be copied and compared
// in the same way.
typedef GUID CLSID;
struct IStream;

namespace Gdiplus {

// Single precision holds integers exactly up to 16777216; an INT coordinate of 16777217 passed to
// an overload that converts to REAL arrives as 16777216.
typedef float REAL;
typedef DWORD ARGB;
// An integer rather than an enumeration, because the values are built by combining an index, a bit
// depth and flags.
typedef INT PixelFormat;
typedef ULONG PROPID;

// Ok is zero, so a Status used as a condition is true on failure. Constructors cannot return one,
// which is why the classes below offer GetLastStatus.
enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20
};

// The unit in which a size or source rectangle is given. The Font constructors taking a size
// default to UnitPoint, so pixel sizes must be asked for with UnitPixel.
enum Unit { UnitWorld, UnitDisplay, UnitPixel, UnitPoint, UnitInch, UnitDocument, UnitMillimeter };
// SmoothingModeAntiAlias and SmoothingModeAntiAlias8x4 are both 4, so a switch cannot have a case
// for each of them.
enum SmoothingMode {
  SmoothingModeInvalid = -1,
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
  SmoothingModeAntiAlias8x4 = 4,
  SmoothingModeAntiAlias8x8 = 5
};
enum TextRenderingHint {
  TextRenderingHintSystemDefault = 0,
  TextRenderingHintSingleBitPerPixelGridFit,
  TextRenderingHintSingleBitPerPixel,
  TextRenderingHintAntiAliasGridFit,
  TextRenderingHintAntiAlias,
  TextRenderingHintClearTypeGridFit
};
// Values after Default are numbered by position: NearestNeighbor is 5 and HighQualityBicubic is 7.
// Inserting an entry in the middle would renumber those after it.
enum InterpolationMode {
  InterpolationModeInvalid = -1,
  InterpolationModeDefault = 0,
  InterpolationModeLowQuality,
  InterpolationModeHighQuality,
  InterpolationModeBilinear,
  InterpolationModeBicubic,
  InterpolationModeNearestNeighbor,
  InterpolationModeHighQualityBilinear,
  InterpolationModeHighQualityBicubic
};
// Counting resumes from -1, so Default is 0 and Half is 4.
enum PixelOffsetMode {
  PixelOffsetModeInvalid = -1,
  PixelOffsetModeDefault,
  PixelOffsetModeHighSpeed,
  PixelOffsetModeHighQuality,
  PixelOffsetModeNone,
  PixelOffsetModeHalf
};
// SourceOver blends a colour with what lies beneath according to its alpha; SourceCopy overwrites
// the destination, alpha included.
enum CompositingMode { CompositingModeSourceOver, CompositingModeSourceCopy };
enum CompositingQuality {
  CompositingQualityInvalid = -1,
  CompositingQualityDefault,
  CompositingQualityHighSpeed,
  CompositingQualityHighQuality,
  CompositingQualityGammaCorrected,
  CompositingQualityAssumeLinear
};
// Bits to be combined: bold 1 with italic 2 gives BoldItalic 3. Bold with underline gives 5, which
// has no enumerator, so fonts take and store the style as an INT.
enum FontStyle {
  FontStyleRegular = 0,
  FontStyleBold = 1,
  FontStyleItalic = 2,
  FontStyleBoldItalic = 3,
  FontStyleUnderline = 4,
  FontStyleStrikeout = 8
};
// Near and Far follow the reading direction: Near is the left edge for left-to-right text and the
// right edge for right-to-left text.
enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };
enum StringTrimming {
  StringTrimmingNone = 0,
  StringTrimmingCharacter = 1,
  StringTrimmingWord = 2,
  StringTrimmingEllipsisCharacter = 3,
  StringTrimmingEllipsisWord = 4,
  StringTrimmingEllipsisPath = 5
};
// Separate bits, passed as an INT: NoWrap with NoClip is 0x5000. A test for one of them needs a
// mask, not an equality check.
enum StringFormatFlags {
  StringFormatFlagsDirectionRightToLeft = 0x0001,
  StringFormatFlagsDirectionVertical = 0x0002,
  StringFormatFlagsNoFitBlackBox = 0x0004,
  StringFormatFlagsDisplayFormatControl = 0x0020,
  StringFormatFlagsNoFontFallback = 0x0400,
  StringFormatFlagsMeasureTrailingSpaces = 0x0800,
  StringFormatFlagsNoWrap = 0x1000,
  StringFormatFlagsLineLimit = 0x2000,
  StringFormatFlagsNoClip = 0x4000
};
// Show underlines the character after an ampersand, Hide removes the ampersand without
// underlining, and None draws the ampersand as ordinary text.
enum HotkeyPrefix { HotkeyPrefixNone = 0, HotkeyPrefixShow = 1, HotkeyPrefixHide = 2 };
enum LinearGradientMode {
  LinearGradientModeHorizontal,
  LinearGradientModeVertical,
  LinearGradientModeForwardDiagonal,
  LinearGradientModeBackwardDiagonal
};
enum WrapMode { WrapModeTile, WrapModeTileFlipX, WrapModeTileFlipY, WrapModeTileFlipXY, WrapModeClamp };
enum FillMode { FillModeAlternate, FillModeWinding };
enum DashStyle { DashStyleSolid, DashStyleDash, DashStyleDot, DashStyleDashDot, DashStyleDashDotDot, DashStyleCustom };
// Plain caps are below 0x10 and anchors start there. A cap shapes the end of the stroke itself,
// while an anchor is a figure placed on the end.
enum LineCap {
  LineCapFlat = 0,
  LineCapSquare = 1,
  LineCapRound = 2,
  LineCapTriangle = 3,
  LineCapNoAnchor = 0x10,
  LineCapSquareAnchor = 0x11,
  LineCapRoundAnchor = 0x12,
  LineCapDiamondAnchor = 0x13,
  LineCapArrowAnchor = 0x14
};
enum LineJoin { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };
enum PenAlignment { PenAlignmentCenter = 0, PenAlignmentInset = 1 };
// The order of operands matters for the last two: Exclude keeps the old area minus the new one,
// Complement keeps the new area minus the old one.
enum CombineMode {
  CombineModeReplace,
  CombineModeIntersect,
  CombineModeUnion,
  CombineModeXor,
  CombineModeExclude,
  CombineModeComplement
};
enum ColorAdjustType {
  ColorAdjustTypeDefault,
  ColorAdjustTypeBitmap,
  ColorAdjustTypeBrush,
  ColorAdjustTypePen,
  ColorAdjustTypeText
};
enum ColorMatrixFlags { ColorMatrixFlagsDefault = 0, ColorMatrixFlagsSkipGrays = 1, ColorMatrixFlagsAltGray = 2 };
enum ImageType { ImageTypeUnknown, ImageTypeBitmap, ImageTypeMetafile };
// Bits for the UINT flags of LockBits. Reading and writing together is 3, which has no name here.
// UserInputBuf means that the caller has already pointed Scan0 at its own buffer.
enum ImageLockMode { ImageLockModeRead = 1, ImageLockModeWrite = 2, ImageLockModeUserInputBuf = 4 };
enum RotateFlipType { RotateNoneFlipNone = 0, Rotate90FlipNone = 1, Rotate180FlipNone = 2, Rotate270FlipNone = 3 };

// Flags occupy bits 16 and up. Below them, bits 8 to 15 hold the bits per pixel and bits 0 to 7 an
// index that tells formats of equal depth apart.
#define PixelFormatIndexed 0x00010000
#define PixelFormatGDI 0x00020000
#define PixelFormatAlpha 0x00040000
#define PixelFormatPAlpha 0x00080000
#define PixelFormatCanonical 0x00200000
// Index 8, depth 24 and the GDI flag give 0x00021808. Shifting right by 8 and masking with 0xFF
// gives the depth back: 0x18, which is 24.
const PixelFormat PixelFormat24bppRGB = (8 | (24 << 8) | PixelFormatGDI);
const PixelFormat PixelFormat32bppRGB = (9 | (32 << 8) | PixelFormatGDI);
const PixelFormat PixelFormat32bppARGB = (10 | (32 << 8) | PixelFormatAlpha | PixelFormatGDI | PixelFormatCanonical);
// In this format the colour channels are already multiplied by alpha: full red at alpha 128 is
// stored as red 128. Reading such pixels as plain ARGB makes translucent areas too dark.
const PixelFormat PixelFormat32bppPARGB = (11 | (32 << 8) | PixelFormatAlpha | PixelFormatPAlpha | PixelFormatGDI);

// The frame delay item holds one value per frame, in hundredths of a second, so a value of 10
// means 100 milliseconds.
#define PropertyTagFrameDelay 0x5100
#define PropertyTagLoopCount 0x5101
#define PropertyTagTypeShort 3
#define PropertyTagTypeLong 4

// Identifies the axis along which frames are counted: animation frames lie along the time
// dimension, the pages of a document along the page dimension.
extern const GUID FrameDimensionTime;
extern const GUID FrameDimensionPage;
extern const GUID FrameDimensionResolution;

// length counts bytes, not values: five frame delays of PropertyTagTypeLong, at 4 bytes each, give
// 20. type tells how to read what value points to.
struct PropertyItem {
  PROPID id;
  ULONG length;
  WORD type;
  VOID* value;
};

// Describes locked pixels. Row y starts at Scan0 + y * Stride bytes, and Stride can exceed the
// bytes used by a row or be negative for an image stored bottom-up. Code that steps by Width times
// pixel size instead goes wrong on padded rows: 5 pixels of 24 bits use 15 bytes, but the row
// takes 16.
struct BitmapData {
  UINT Width;
  UINT Height;
  INT Stride;
  // The field has the name of the type Gdiplus::PixelFormat, so it is declared with the underlying
  // INT; inside this struct the plain name means the field.
  INT PixelFormat;
  VOID* Scan0;
  UINT_PTR Reserved;
};

// A colour is treated as the row (r, g, b, a, 1) and multiplied by the matrix, with channels
// scaled to 0..1. The diagonal scales and the fifth row adds: an identity matrix with m[3][3] set
// to 0.5 halves the opacity.
struct ColorMatrix {
  REAL m[5][5];
};

// The defaults are a complete request for version 1, so a default-constructed object can be passed
// to GdiplusStartup as it is.
struct GdiplusStartupInput {
  UINT32 GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
struct GdiplusStartupOutput {
  void* NotificationHook = nullptr;
  void* NotificationUnhook = nullptr;
};
// Must succeed before other GDI+ calls are made. Keep the token for GdiplusShutdown, and destroy
// remaining GDI+ objects before that call, including those on the stack of the calling function.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

// ---- encoders ---------------------------------------------------------------------------------
#define ImageCodecFlagsEncoder 0x00000001
#define ImageCodecFlagsDecoder 0x00000002
#define ImageCodecFlagsSupportBitmap 0x00000004
#define ImageCodecFlagsBuiltin 0x00010000

extern const GUID ImageFormatBMP;
extern const GUID ImageFormatJPEG;
extern const GUID ImageFormatPNG;

// To pick an encoder, look for the wanted MimeType, such as image/png, and pass that record's
// Clsid to Image::Save. FormatID names the file format, not the encoder, and is not a substitute.
struct ImageCodecInfo {
  CLSID Clsid;
  GUID FormatID;
  const WCHAR* CodecName;
  const WCHAR* DllName;
  const WCHAR* FormatDescription;
  const WCHAR* FilenameExtension;
  const WCHAR* MimeType;
  DWORD Flags;
  DWORD Version;
  DWORD SigCount;
  DWORD SigSize;
  const BYTE* SigPattern;
  const BYTE* SigMask;
};

// Value points to NumberOfValues items of the kind given by Type; the record does not hold the
// data itself, so the data must stay alive during the call that uses it.
struct EncoderParameter {
  GUID Guid;
  ULONG NumberOfValues;
  ULONG Type;
  VOID* Value;
};
// Parameter is the start of an array of Count records. For more than one, allocate
// sizeof(EncoderParameters) plus (Count - 1) * sizeof(EncoderParameter) bytes.
struct EncoderParameters {
  UINT Count;
  EncoderParameter Parameter[1];
};

// The encoders this machine can write with: their number and the bytes one
// buffer needs for their records and texts.
Status GetImageEncodersSize(UINT* numEncoders, UINT* size);
// Fills the caller's buffer of that size; the texts live in the buffer.
Status GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders);

// ---- geometry -----------------------------------------------------------------------------
class Point {
 public:
  Point() : X(0), Y(0) {}
  Point(INT x, INT y) : X(x), Y(y) {}
  Point operator+(const Point& p) const { return Point(X + p.X, Y + p.Y); }
  Point operator-(const Point& p) const { return Point(X - p.X, Y - p.Y); }
  BOOL Equals(const Point& p) const { return X == p.X && Y == p.Y; }
  INT X, Y;
};

class PointF {
 public:
  PointF() : X(0), Y(0) {}
  PointF(REAL x, REAL y) : X(x), Y(y) {}
  // Not explicit, so a Point can be given where a PointF is expected, for example as the origin of
  // Graphics::DrawString.
  PointF(const Point& p) : X(REAL(p.X)), Y(REAL(p.Y)) {}
  PointF operator+(const PointF& p) const { return PointF(X + p.X, Y + p.Y); }
  PointF operator-(const PointF& p) const { return PointF(X - p.X, Y - p.Y); }
  // Exact floating-point comparison: two results that should be equal but were computed in
  // different ways can compare as different.
  BOOL Equals(const PointF& p) const { return X == p.X && Y == p.Y; }
  REAL X, Y;
};

class Size {
 public:
  Size() : Width(0), Height(0) {}
  Size(INT w, INT h) : Width(w), Height(h) {}
  INT Width, Height;
};

class SizeF {
 public:
  SizeF() : Width(0), Height(0) {}
  SizeF(REAL w, REAL h) : Width(w), Height(h) {}
  REAL Width, Height;
};

// Stored as a corner and a size, unlike a Win32 RECT with its two corners. Copying right and
// bottom into Width and Height gives the correct result only when the corner is at 0,0.
class Rect {
 public:
  Rect() : X(0), Y(0), Width(0), Height(0) {}
  Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
  Rect(const Point& p, const Size& s) : X(p.X), Y(p.Y), Width(s.Width), Height(s.Height) {}
  // Allocated with new; the caller deletes the copy.
  Rect* Clone() const { return new Rect(*this); }
  void GetLocation(Point* p) const { *p = Point(X, Y); }
  void GetSize(Size* s) const { *s = Size(Width, Height); }
  void GetBounds(Rect* r) const { *r = *this; }
  INT GetLeft() const { return X; }
  INT GetTop() const { return Y; }
  INT GetRight() const { return X + Width; }
  INT GetBottom() const { return Y + Height; }
  // A negative size counts as empty too, which covers rectangles that Inflate has shrunk past
  // zero.
  BOOL IsEmptyArea() const { return Width <= 0 || Height <= 0; }
  BOOL Equals(const Rect& r) const { return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height; }
  // The left and top edges belong to the rectangle, the right and bottom edges do not: with X = 10
  // and Width = 5, x = 14 is inside and x = 15 is outside. Neighbouring rectangles therefore never
  // both claim a point on their common edge.
  BOOL Contains(INT x, INT y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
  BOOL Contains(const Point& p) const { return Contains(p.X, p.Y); }
  // The size grows by twice the distance so that the centre stays in place: (10, 10, 20, 20)
  // inflated by 3 becomes (7, 7, 26, 26). Negative distances shrink without a lower limit: a width
  // of 4 with dx = -3 becomes -2.
  void Inflate(INT dx, INT dy) {
    X -= dx;
    Y -= dy;
    Width += 2 * dx;
    Height += 2 * dy;
  }
  void Offset(INT dx, INT dy) {
    X += dx;
    Y += dy;
  }
  void Offset(const Point& p) { Offset(p.X, p.Y); }
  // This object is both the output and the first operand, so the static version must finish
  // reading a before it writes to c.
  BOOL Intersect(const Rect& r) { return Intersect(*this, *this, r); }
  static BOOL Intersect(Rect& c, const Rect& a, const Rect& b);
  // Strict comparisons, so rectangles that merely touch do not intersect: (0, 0, 10, 10) and (10,
  // 0, 5, 5) give false because 10 > 10 fails.
  BOOL IntersectsWith(const Rect& r) const {
    return GetLeft() < r.GetRight() && GetTop() < r.GetBottom() && GetRight() > r.GetLeft() && GetBottom() > r.GetTop();
  }
  // Produces the smallest rectangle enclosing both operands, which can cover area that belongs to
  // neither.
  static BOOL Union(Rect& c, const Rect& a, const Rect& b);
  INT X, Y, Width, Height;
};

class RectF {
 public:
  RectF() : X(0), Y(0), Width(0), Height(0) {}
  RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
  RectF(const PointF& p, const SizeF& s) : X(p.X), Y(p.Y), Width(s.Width), Height(s.Height) {}
  // This implicit conversion lets the Rect overloads of the classes below forward to a single
  // RectF implementation.
  RectF(const Rect& r) : X(REAL(r.X)), Y(REAL(r.Y)), Width(REAL(r.Width)), Height(REAL(r.Height)) {}
  RectF* Clone() const { return new RectF(*this); }
  void GetLocation(PointF* p) const { *p = PointF(X, Y); }
  void GetSize(SizeF* s) const { *s = SizeF(Width, Height); }
  void GetBounds(RectF* r) const { *r = *this; }
  REAL GetLeft() const { return X; }
  REAL GetTop() const { return Y; }
  REAL GetRight() const { return X + Width; }
  REAL GetBottom() const { return Y + Height; }
  BOOL IsEmptyArea() const { return Width <= 0 || Height <= 0; }
  BOOL Equals(const RectF& r) const { return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height; }
  // Half-open like Rect::Contains. Since X + Width is rounded to single precision, the far edge
  // can shift slightly at large coordinates.
  BOOL Contains(REAL x, REAL y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
  BOOL Contains(const PointF& p) const { return Contains(p.X, p.Y); }
  void Inflate(REAL dx, REAL dy) {
    X -= dx;
    Y -= dy;
    Width += 2 * dx;
    Height += 2 * dy;
  }
  void Offset(REAL dx, REAL dy) {
    X += dx;
    Y += dy;
  }
  void Offset(const PointF& p) { Offset(p.X, p.Y); }
  // As with Rect, the output and the first operand are the same object.
  BOOL Intersect(const RectF& r) { return Intersect(*this, *this, r); }
  static BOOL Intersect(RectF& c, const RectF& a, const RectF& b);
  static BOOL Union(RectF& c, const RectF& a, const RectF& b);
  REAL X, Y, Width, Height;
};

// ---- colours ------------------------------------------------------------------------------------
class Color {
 public:
  // The default is opaque black, not transparent. This also applies where Color() serves as a
  // default argument, as in HatchBrush.
  Color() : Argb(0xFF000000) {}
  Color(BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(255, r, g, b)) {}
  // Alpha comes first: Color(128, 255, 0, 0) is half-transparent red. The form with three values
  // is fully opaque.
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(a, r, g, b)) {}
  // Accepts any 32-bit value as ARGB, including the constants below. A COLORREF compiles here too
  // but means something else: its top byte is normally 0, so the colour is fully transparent, and
  // red and blue are swapped. Use SetFromCOLORREF for those.
  Color(ARGB argb) : Argb(argb) {}
  BYTE GetAlpha() const { return BYTE(Argb >> 24); }
  BYTE GetA() const { return GetAlpha(); }
  // The cast to BYTE drops the channels above: for 0x80FF4020 the shift gives 0x80FF and the cast
  // leaves 0xFF.
  BYTE GetRed() const { return BYTE(Argb >> 16); }
  BYTE GetR() const { return GetRed(); }
  BYTE GetGreen() const { return BYTE(Argb >> 8); }
  BYTE GetG() const { return GetGreen(); }
  BYTE GetBlue() const { return BYTE(Argb); }
  BYTE GetB() const { return GetBlue(); }
  ARGB GetValue() const { return Argb; }
  void SetValue(ARGB argb) { Argb = argb; }
  // Rearranges the channels and makes the colour opaque: red as a COLORREF, 0x000000FF, becomes
  // 0xFFFF0000.
  void SetFromCOLORREF(COLORREF c) { Argb = MakeARGB(255, GetRValue(c), GetGValue(c), GetBValue(c)); }
  // Alpha is lost, so converting a translucent colour to COLORREF and back makes it opaque.
  COLORREF ToCOLORREF() const { return RGB(GetRed(), GetGreen(), GetBlue()); }
  // The channels are widened to ARGB before shifting. A BYTE would otherwise be promoted to signed
  // int, where 255 << 24 does not fit.
  static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
  }
  // The fixed underlying type keeps values above 0x7FFFFFFF unsigned. Green is the half-intensity
  // 0x80 and Lime the full 0xFF. Transparent is white with alpha 0, so dropping its alpha leaves
  // white.
  enum : ARGB {
    Black = 0xFF000000,
    White = 0xFFFFFFFF,
    Red = 0xFFFF0000,
    Green = 0xFF008000,
    Lime = 0xFF00FF00,
    Blue = 0xFF0000FF,
    Yellow = 0xFFFFFF00,
    Gray = 0xFF808080,
    DarkGray = 0xFFA9A9A9,
    LightGray = 0xFFD3D3D3,
    Transparent = 0x00FFFFFF,
    Orange = 0xFFFFA500,
    Silver = 0xFFC0C0C0
  };

 protected:
  ARGB Argb;
};

// ---- the objects ----------------------------------------------------------------------------------
class GdiplusBase {};

// These stay incomplete here, which keeps the drawing backend out of the header. A unique_ptr to
// such a type can be destroyed only where the type is complete, so GraphicsPath, Region and
// Graphics declare their destructors here without a body; defaulting them in the class would break
// code that includes just this header.
struct ImageData;
struct PathData;
struct RegionData;
struct FontData;
struct BrushData;

// The base of Bitmap and the type the loaders return. A constructor cannot report a file that
// fails to load, so check GetLastStatus before using the object.
class Image : public GdiplusBase {
 public:
  Image(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  // Virtual, because a Bitmap may be deleted through an Image pointer.
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  static Image* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  // Layer extensions: an image from encoded bytes, or from a resource of the
  // given type (for example "PNG") of a module.
  static Image* FromMemory(const void* data, size_t size);
  static Image* FromResourceData(HINSTANCE module, const WCHAR* name, const WCHAR* type);
  Image* Clone();
  // Without an encoder the file name's extension picks the format.
  Status Save(const WCHAR* filename, const CLSID* clsidEncoder = nullptr, const void* params = nullptr);
  // Writes the encoded image at the stream's position.
  Status Save(IStream* stream, const CLSID* clsidEncoder, const void* params = nullptr);
  // Decodes from the stream's position to its end.
  static Image* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
  UINT GetWidth();
  UINT GetHeight();
  Status GetPhysicalDimension(SizeF* size);
  Status GetBounds(RectF* rect, Unit* unit);
  ImageType GetType() const;
  PixelFormat GetPixelFormat();
  UINT GetFrameDimensionsCount();
  // The caller supplies an array with room for count identifiers; ask GetFrameDimensionsCount
  // first.
  Status GetFrameDimensionsList(GUID* dimensionIDs, UINT count);
  UINT GetFrameCount(const GUID* dimensionID);
  // frameIndex counts from 0 and must be below GetFrameCount for the same dimension. To play an
  // animation, select a frame, draw the image, wait for that frame's delay and go on to the next,
  // starting again at 0 after the last.
  Status SelectActiveFrame(const GUID* dimensionID, UINT frameIndex);
  UINT GetPropertyCount();
  // Ask for this size first, allocate that many bytes and pass the same number to GetPropertyItem.
  // It is larger than sizeof(PropertyItem) because the data behind the value pointer go into the
  // same buffer.
  UINT GetPropertyItemSize(PROPID propId);
  Status GetPropertyItem(PROPID propId, UINT propSize, PropertyItem* buffer);
  // Changes the image itself. The 90 and 270 degree turns, which run clockwise, exchange width and
  // height, so sizes read earlier are out of date.
  Status RotateFlip(RotateFlipType type);
  Status GetLastStatus() const;

  // internal
  std::shared_ptr<ImageData> d_;

 protected:
  Image();
  // Const, and lastResult_ is mutable, so that const methods can record their outcome as well.
  Status SetStatus(Status s) const;
  mutable Status lastResult_ = Ok;
  friend class Graphics;
};

class Bitmap : public Image {
 public:
  Bitmap(const WCHAR* filename, BOOL useIcm = FALSE);
  Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
  // stride is the distance in bytes between rows, not the width in pixels: 3 pixels of 24 bits
  // take 9 bytes, rounded up to 12 because rows start on 4-byte boundaries.
  Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0);
  Bitmap(HBITMAP hbm, HPALETTE hpal);
  Bitmap(HICON hicon);
  Bitmap(HINSTANCE hInstance, const WCHAR* bitmapName);
  // The static loaders repeat the names from Image so that callers receive a Bitmap pointer
  // without a cast.
  static Bitmap* FromFile(const WCHAR* filename, BOOL useIcm = FALSE);
  static Bitmap* FromHBITMAP(HBITMAP hbm, HPALETTE hpal);
  static Bitmap* FromHICON(HICON hicon);
  static Bitmap* FromResource(HINSTANCE hInstance, const WCHAR* bitmapName);
  static Bitmap* FromMemory(const void* data, size_t size);
  Bitmap(IStream* stream, BOOL useIcm = FALSE);
  static Bitmap* FromStream(IStream* stream, BOOL useIcm = FALSE);
  // Declaring Clone here hides Image::Clone, so a call without arguments on a Bitmap does not
  // compile; make it through an Image reference or pointer.
  Bitmap* Clone(const Rect& rect, PixelFormat format);
  Bitmap* Clone(INT x, INT y, INT width, INT height, PixelFormat format);
  Status GetPixel(INT x, INT y, Color* color);
  Status SetPixel(INT x, INT y, const Color& color);
  // Each successful lock is ended by UnlockBits with the same BitmapData. Scan0 is valid between
  // the two calls, and changes made under a write lock are sure to be in the bitmap only after the
  // unlock.
  Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* lockedBitmapData);
  Status UnlockBits(BitmapData* lockedBitmapData);
  // The new handle belongs to the caller, who frees it with DeleteObject. Translucent pixels are
  // combined with colorBackground.
  Status GetHBITMAP(const Color& colorBackground, HBITMAP* hbmReturn);
  // The caller owns the icon and frees it with DestroyIcon.
  Status GetHICON(HICON* hicon);
  // Both values are ignored, and the bitmap is unchanged.
  Status SetResolution(REAL, REAL) { return Ok; }

 protected:
  Bitmap() = default;
};

// An abstract base whose drawing data sit in BrushData. Pen has a shared pointer of the same type,
// so it can hold a brush's data without holding the Brush object.
class Brush : public GdiplusBase {
 public:
  virtual ~Brush();
  virtual Brush* Clone() const = 0;
  Status GetLastStatus() const { return Ok; }
  std::shared_ptr<BrushData> d_;
};

class SolidBrush : public Brush {
 public:
  SolidBrush(const Color& color);
  // Builds the clone from color_ instead of copying d_. GetColor reads color_ too, so SetColor has
  // to update that field along with the drawing data.
  Brush* Clone() const override { return new SolidBrush(color_); }
  Status GetColor(Color* color) const {
    *color = color_;
    return Ok;
  }
  Status SetColor(const Color& color);

 private:
  Color color_;
};

class LinearGradientBrush : public Brush {
 public:
  LinearGradientBrush(const PointF& p1, const PointF& p2, const Color& c1, const Color& c2);
  LinearGradientBrush(const Point& p1, const Point& p2, const Color& c1, const Color& c2);
  // The mode sets the direction across the rectangle; the forward diagonal runs from top left to
  // bottom right, the backward one from top right to bottom left.
  LinearGradientBrush(const RectF& rect, const Color& c1, const Color& c2, LinearGradientMode mode);
  LinearGradientBrush(const Rect& rect, const Color& c1, const Color& c2, LinearGradientMode mode);
  // The angle is in degrees, clockwise from the x axis: 0 runs left to right and 90 runs top to
  // bottom.
  LinearGradientBrush(const RectF& rect, const Color& c1, const Color& c2, REAL angle, BOOL isAngleScalable = FALSE);
  LinearGradientBrush(const Rect& rect, const Color& c1, const Color& c2, REAL angle, BOOL isAngleScalable = FALSE);
  Brush* Clone() const override;
  Status SetLinearColors(const Color& c1, const Color& c2);
  // colors must have room for two entries, the start and the end colour.
  Status GetLinearColors(Color* colors) const;
  Status SetWrapMode(WrapMode mode);
  Status SetGammaCorrection(BOOL) { return Ok; }
  Status SetBlendBellShape(REAL focus, REAL scale = 1.0f);
  Status SetBlendTriangularShape(REAL focus, REAL scale = 1.0f);
  // colors and positions both have count entries. Positions rise from 0 at the start of the
  // gradient to 1 at its end, and both ends must be present.
  Status SetInterpolationColors(const Color* colors, const REAL* positions, INT count);
  Status GetRectangle(RectF* rect) const;

 private:
  LinearGradientBrush() = default;
  // Works from two points with their colours, so a rectangle with a mode or an angle must first be
  // reduced to such a line.
  void Init(const PointF& a, const PointF& b, const Color& c1, const Color& c2);
};

class HatchBrush : public Brush {
 public:
  // If back is omitted, the space between the hatch lines is opaque black. Pass a colour with
  // alpha 0 to let the background show through.
  HatchBrush(INT hatchStyle, const Color& fore, const Color& back = Color());
  Brush* Clone() const override;

 private:
  INT style_;
  Color fore_, back_;
};

class Pen : public GdiplusBase {
 public:
  Pen(const Color& color, REAL width = 1.0f);
  Pen(const Brush* brush, REAL width = 1.0f);
  ~Pen();
  Pen* Clone() const;
  Status SetWidth(REAL width);
  REAL GetWidth() const { return width_; }
  Status SetColor(const Color& color);
  Status GetColor(Color* color) const {
    *color = color_;
    return Ok;
  }
  Status SetBrush(const Brush* brush);
  Status SetDashStyle(DashStyle style);
  DashStyle GetDashStyle() const { return dash_; }
  // Lengths alternate between dash and gap and are multiples of the pen width: {3, 1} with a width
  // of 2 draws dashes of 6 and gaps of 2.
  Status SetDashPattern(const REAL* pattern, INT count);
  Status SetStartCap(LineCap cap);
  Status SetEndCap(LineCap cap);
  // dashCap is a plain INT, as no enumeration for dash caps is declared here.
  Status SetLineCap(LineCap start, LineCap end, INT dashCap);
  Status SetLineJoin(LineJoin join);
  Status SetAlignment(PenAlignment a);
  Status GetLastStatus() const { return Ok; }

  // internal
  Color color_;
  REAL width_;
  DashStyle dash_ = DashStyleSolid;
  std::shared_ptr<BrushData> brush_;
  LineCap startCap_ = LineCapFlat, endCap_ = LineCapFlat;
  LineJoin join_ = LineJoinMiter;
  PenAlignment align_ = PenAlignmentCenter;
  // Null until a pattern is set. Copying a Pen member by member shares the vector, so a change of
  // pattern should install a new vector; editing this one in place would alter the copies too.
  std::shared_ptr<std::vector<REAL>> pattern_;
};

// Collects figures made of lines and curves. Each added segment continues the open figure, joined
// by a straight line if it starts elsewhere. Copying is disabled because d_ has a single owner;
// use Clone, whose result the caller deletes.
class GraphicsPath : public GdiplusBase {
 public:
  GraphicsPath(FillMode fillMode = FillModeAlternate);
  ~GraphicsPath();
  GraphicsPath(const GraphicsPath&) = delete;
  GraphicsPath& operator=(const GraphicsPath&) = delete;
  GraphicsPath* Clone() const;
  Status Reset();
  Status SetFillMode(FillMode mode);
  FillMode GetFillMode() const;
  // Begins a new figure and leaves the previous one open, whereas CloseFigure first joins the last
  // point to the figure's start. Without either call, separate shapes become linked by a line.
  Status StartFigure();
  Status CloseFigure();
  Status CloseAllFigures();
  Status AddLine(const PointF& a, const PointF& b) { return AddLine(a.X, a.Y, b.X, b.Y); }
  Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
  Status AddLine(const Point& a, const Point& b) { return AddLine(REAL(a.X), REAL(a.Y), REAL(b.X), REAL(b.Y)); }
  // INT and REAL arguments must not be mixed in one call: neither overload is then the better
  // match and the call is ambiguous. Literals such as 1.5 are doubles and cause the same error;
  // write 1.5f.
  Status AddLine(INT x1, INT y1, INT x2, INT y2) { return AddLine(REAL(x1), REAL(y1), REAL(x2), REAL(y2)); }
  Status AddLines(const PointF* points, INT count);
  Status AddLines(const Point* points, INT count);
  // rect bounds the whole ellipse of which the arc is a part. Angles are in degrees, clockwise
  // from the x axis, so a start of 180 and a sweep of 90 trace the upper left quarter, as in a
  // rounded corner.
  Status AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle);
  Status AddArc(const Rect& rect, REAL startAngle, REAL sweepAngle) { return AddArc(RectF(rect), startAngle, sweepAngle); }
  Status AddArc(REAL x, REAL y, REAL w, REAL h, REAL startAngle, REAL sweepAngle) {
    return AddArc(RectF(x, y, w, h), startAngle, sweepAngle);
  }
  Status AddArc(INT x, INT y, INT w, INT h, REAL startAngle, REAL sweepAngle) {
    return AddArc(RectF(REAL(x), REAL(y), REAL(w), REAL(h)), startAngle, sweepAngle);
  }
  Status AddBezier(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4);
  Status AddBezier(const Point& p1, const Point& p2, const Point& p3, const Point& p4) {
    return AddBezier(PointF(p1), PointF(p2), PointF(p3), PointF(p4));
  }
  Status AddRectangle(const RectF& rect);
  Status AddRectangle(const Rect& rect) { return AddRectangle(RectF(rect)); }
  Status AddEllipse(const RectF& rect);
  Status AddEllipse(const Rect& rect) { return AddEllipse(RectF(rect)); }
  Status AddEllipse(REAL x, REAL y, REAL w, REAL h) { return AddEllipse(RectF(x, y, w, h)); }
  Status AddEllipse(INT x, INT y, INT w, INT h) { return AddEllipse(RectF(REAL(x), REAL(y), REAL(w), REAL(h))); }
  Status AddPie(const RectF& rect, REAL startAngle, REAL sweepAngle);
  Status AddPie(const Rect& rect, REAL startAngle, REAL sweepAngle) { return AddPie(RectF(rect), startAngle, sweepAngle); }
  Status AddPolygon(const PointF* points, INT count);
  Status AddPolygon(const Point* points, INT count);
  Status AddPath(const GraphicsPath* path, BOOL connect);
  Status GetBounds(RectF* bounds, const void* matrix = nullptr, const Pen* pen = nullptr) const;
  Status GetBounds(Rect* bounds, const void* matrix = nullptr, const Pen* pen = nullptr) const;
  Status GetLastPoint(PointF* lastPoint) const;
  INT GetPointCount() const;
  // Graphics is defined further down; writing class in the parameter declares the name in this
  // namespace.
  BOOL IsVisible(REAL x, REAL y, const class Graphics* g = nullptr) const;
  BOOL IsVisible(INT x, INT y, const class Graphics* g = nullptr) const { return IsVisible(REAL(x), REAL(y), g); }
  BOOL IsVisible(const PointF& p, const class Graphics* g = nullptr) const { return IsVisible(p.X, p.Y, g); }
  BOOL IsVisible(const Point& p, const class Graphics* g = nullptr) const { return IsVisible(REAL(p.X), REAL(p.Y), g); }
  Status GetLastStatus() const { return Ok; }
  std::unique_ptr<PathData> d_;
};

class Region : public GdiplusBase {
 public:
  // A new region is infinite, not empty. Call MakeEmpty before collecting areas with Union, or the
  // result stays infinite.
  Region();
  Region(const RectF& rect);
  Region(const Rect& rect);
  Region(const GraphicsPath* path);
  ~Region();
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;
  static Region* FromHRGN(HRGN hrgn);
  Region* Clone() const;
  Status MakeInfinite();
  Status MakeEmpty();
  Status Intersect(const RectF& rect);
  Status Intersect(const Rect& rect) { return Intersect(RectF(rect)); }
  Status Intersect(const GraphicsPath* path);
  Status Intersect(const Region* region);
  Status Union(const RectF& rect);
  Status Union(const Rect& rect) { return Union(RectF(rect)); }
  Status Union(const GraphicsPath* path);
  Status Union(const Region* region);
  Status Exclude(const RectF& rect);
  Status Exclude(const Rect& rect) { return Exclude(RectF(rect)); }
  Status Exclude(const GraphicsPath* path);
  Status Exclude(const Region* region);
  Status Xor(const RectF& rect);
  Status Xor(const Region* region);
  Status GetBounds(RectF* rect, const class Graphics* g) const;
  Status GetBounds(Rect* rect, const class Graphics* g) const;
  // Returns a new GDI region in device coordinates, for which the Graphics supplies the
  // transformation. The caller frees it with DeleteObject.
  HRGN GetHRGN(const class Graphics* g) const;
  BOOL IsEmpty(const class Graphics* g) const;
  BOOL IsInfinite(const class Graphics* g) const;
  BOOL IsVisible(REAL x, REAL y, const class Graphics* g = nullptr) const;
  BOOL IsVisible(INT x, INT y, const class Graphics* g = nullptr) const { return IsVisible(REAL(x), REAL(y), g); }
  BOOL IsVisible(const Point& p, const class Graphics* g = nullptr) const { return IsVisible(REAL(p.X), REAL(p.Y), g); }
  BOOL IsVisible(const PointF& p, const class Graphics* g = nullptr) const { return IsVisible(p.X, p.Y, g); }
  Status GetLastStatus() const { return Ok; }
  std::unique_ptr<RegionData> d_;
};

class FontCollection : public GdiplusBase {};

class FontFamily : public GdiplusBase {
 public:
  FontFamily();
  FontFamily(const WCHAR* name, const FontCollection* fontCollection = nullptr);
  FontFamily(const FontFamily& o) = default;
  FontFamily& operator=(const FontFamily& o) = default;
  // Points to a shared object that the caller must not delete; the same goes for the two functions
  // below.
  static const FontFamily* GenericSansSerif();
  static const FontFamily* GenericSerif();
  static const FontFamily* GenericMonospace();
  FontFamily* Clone() const { return new FontFamily(*this); }
  // The array parameter is really a pointer, so the compiler does not check its length. The buffer
  // must hold LF_FACESIZE characters, including the terminating zero.
  Status GetFamilyName(WCHAR name[LF_FACESIZE], LANGID language = 0) const;
  BOOL IsAvailable() const { return status_ == Ok; }
  // The style is ignored: an available family reports each style as available.
  BOOL IsStyleAvailable(INT) const { return IsAvailable(); }
  // This and the three metrics below are in the font's design units. Multiply by the pixel size
  // and divide by the em height: an ascent of 1854 with an em height of 2048 at 16 pixels is about
  // 14.5 pixels.
  UINT16 GetEmHeight(INT style) const;
  UINT16 GetCellAscent(INT style) const;
  UINT16 GetCellDescent(INT style) const;
  UINT16 GetLineSpacing(INT style) const;
  Status GetLastStatus() const { return status_; }

  std::u16string name_;
  Status status_ = Ok;
};

class Font : public GdiplusBase {
 public:
  // emSize is measured in unit, which is points unless stated: 9 points are 12 pixels at 96 dpi,
  // while 9 with UnitPixel stays 9 pixels.
  Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
  Font(const WCHAR* familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint,
       const FontCollection* fontCollection = nullptr);
  Font(HDC hdc);
  Font(HDC hdc, const LOGFONTW* logfont);
  Font(HDC hdc, const HFONT hfont);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  Font* Clone() const;
  Status GetFamily(FontFamily* family) const;
  REAL GetSize() const { return size_; }
  INT GetStyle() const { return style_; }
  Unit GetUnit() const { return unit_; }
  REAL GetHeight(const class Graphics* graphics) const;
  REAL GetHeight(REAL dpi) const;
  Status GetLogFontW(const class Graphics* g, LOGFONTW* logfont) const;
  BOOL IsAvailable() const { return status_ == Ok; }
  Status GetLastStatus() const { return status_; }

  // internal
  REAL PixelSize() const;
  std::u16string family_;
  REAL size_ = 12;
  INT style_ = FontStyleRegular;
  Unit unit_ = UnitPoint;
  Status status_ = Ok;
  std::shared_ptr<FontData> d_;

 private:
  void Init();
};

class StringFormat : public GdiplusBase {
 public:
  StringFormat(INT formatFlags = 0, LANGID language = 0) : flags_(formatFlags) {}
  // Copies the whole format, including typographic_. The pointer is dereferenced at once and must
  // not be null.
  StringFormat(const StringFormat* format) { *this = *format; }
  StringFormat(const StringFormat&) = default;
  StringFormat& operator=(const StringFormat&) = default;
  // The returned object is shared and const. Copy it or use Clone to get a format that can be
  // changed.
  static const StringFormat* GenericDefault();
  static const StringFormat* GenericTypographic();
  StringFormat* Clone() const { return new StringFormat(*this); }
  Status SetFormatFlags(INT flags) {
    flags_ = flags;
    return Ok;
  }
  INT GetFormatFlags() const { return flags_; }
  // Places text along the line, and SetLineAlignment places the lines within the layout rectangle.
  // Both must be Center to centre horizontal text in both directions.
  Status SetAlignment(StringAlignment a) {
    align_ = a;
    return Ok;
  }
  StringAlignment GetAlignment() const { return align_; }
  Status SetLineAlignment(StringAlignment a) {
    lineAlign_ = a;
    return Ok;
  }
  StringAlignment GetLineAlignment() const { return lineAlign_; }
  Status SetTrimming(StringTrimming t) {
    trimming_ = t;
    return Ok;
  }
  StringTrimming GetTrimming() const { return trimming_; }
  Status SetHotkeyPrefix(HotkeyPrefix p) {
    prefix_ = p;
    return Ok;
  }
  INT GetHotkeyPrefix() const { return prefix_; }
  Status GetLastStatus() const { return Ok; }

  INT flags_ = 0;
  StringAlignment align_ = StringAlignmentNear, lineAlign_ = StringAlignmentNear;
  StringTrimming trimming_ = StringTrimmingCharacter;
  HotkeyPrefix prefix_ = HotkeyPrefixNone;
  // Has no setter; copying and Clone carry it along with the other fields.
  bool typographic_ = false;
};

class ImageAttributes : public GdiplusBase {
 public:
  ImageAttributes() = default;
  ImageAttributes* Clone() const { return new ImageAttributes(*this); }
  // A pixel becomes transparent when each of its channels lies between those of low and high, ends
  // included. Passing the same colour twice keys out exactly that colour.
  Status SetColorKey(const Color& low, const Color& high, ColorAdjustType type = ColorAdjustTypeDefault);
  Status ClearColorKey(ColorAdjustType type = ColorAdjustTypeDefault);
  Status SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags flags = ColorMatrixFlagsDefault,
                        ColorAdjustType type = ColorAdjustTypeDefault);
  Status ClearColorMatrix(ColorAdjustType type = ColorAdjustTypeDefault);
  Status SetWrapMode(WrapMode, const Color& = Color(), BOOL = FALSE) { return Ok; }
  Status GetLastStatus() const { return Ok; }

  // A separate flag is needed because any colour is a valid key: keyLow_ and keyHigh_ start as
  // black, which would otherwise remove black pixels.
  bool hasKey_ = false;
  Color keyLow_, keyHigh_;
  bool hasMatrix_ = false;
  // Starts as all zeros, not as an identity matrix, and would turn each pixel into transparent
  // black. It is meaningful only while hasMatrix_ is set.
  ColorMatrix matrix_{};
};

typedef UINT GraphicsState;
typedef UINT GraphicsContainer;
typedef BOOL (*DrawImageAbort)(VOID*);

struct GraphicsData;

class Graphics : public GdiplusBase {
 public:
  Graphics(HDC hdc);
  // Drawing goes into the image, which must outlive this object.
  Graphics(Image* image);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;
  static Graphics* FromHDC(HDC hdc);
  static Graphics* FromImage(Image* image);

  Status SetSmoothingMode(SmoothingMode mode);
  SmoothingMode GetSmoothingMode() const;
  Status SetTextRenderingHint(TextRenderingHint hint);
  TextRenderingHint GetTextRenderingHint() const;
  Status SetInterpolationMode(InterpolationMode mode);
  InterpolationMode GetInterpolationMode() const;
  Status SetPixelOffsetMode(PixelOffsetMode mode);
  Status SetCompositingMode(CompositingMode mode);
  Status SetCompositingQuality(CompositingQuality q);
  Status SetPageUnit(Unit unit);
  Status SetTextContrast(UINT) { return Ok; }
  Status Flush(int = 0) { return Ok; }
  // Pair each call with ReleaseHDC, and release the device context before drawing through this
  // object again.
  HDC GetHDC();
  void ReleaseHDC(HDC hdc);

  Status Clear(const Color& color);
  Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
  Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2) {
    return DrawLine(pen, REAL(x1), REAL(y1), REAL(x2), REAL(y2));
  }
  Status DrawLine(const Pen* pen, const PointF& a, const PointF& b) { return DrawLine(pen, a.X, a.Y, b.X, b.Y); }
  Status DrawLine(const Pen* pen, const Point& a, const Point& b) { return DrawLine(pen, a.X, a.Y, b.X, b.Y); }
  Status DrawLines(const Pen* pen, const PointF* points, INT count);
  Status DrawLines(const Pen* pen, const Point* points, INT count);
  Status DrawRectangle(const Pen* pen, const RectF& rect);
  Status DrawRectangle(const Pen* pen, const Rect& rect) { return DrawRectangle(pen, RectF(rect)); }
  Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL w, REAL h) { return DrawRectangle(pen, RectF(x, y, w, h)); }
  // The outline runs along X + Width and Y + Height, so a one-pixel pen covers 11 columns for a
  // width of 10. To frame the area that FillRectangle covers, pass the width and height less 1.
  Status DrawRectangle(const Pen* pen, INT x, INT y, INT w, INT h) { return DrawRectangle(pen, Rect(x, y, w, h)); }
  Status FillRectangle(const Brush* brush, const RectF& rect);
  Status FillRectangle(const Brush* brush, const Rect& rect) { return FillRectangle(brush, RectF(rect)); }
  Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL w, REAL h) {
    return FillRectangle(brush, RectF(x, y, w, h));
  }
  Status FillRectangle(const Brush* brush, INT x, INT y, INT w, INT h) { return FillRectangle(brush, Rect(x, y, w, h)); }
  Status DrawEllipse(const Pen* pen, const RectF& rect);
  Status DrawEllipse(const Pen* pen, const Rect& rect) { return DrawEllipse(pen, RectF(rect)); }
  Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL w, REAL h) { return DrawEllipse(pen, RectF(x, y, w, h)); }
  Status DrawEllipse(const Pen* pen, INT x, INT y, INT w, INT h) { return DrawEllipse(pen, Rect(x, y, w, h)); }
  Status FillEllipse(const Brush* brush, const RectF& rect);
  Status FillEllipse(const Brush* brush, const Rect& rect) { return FillEllipse(brush, RectF(rect)); }
  Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL w, REAL h) { return FillEllipse(brush, RectF(x, y, w, h)); }
  Status FillEllipse(const Brush* brush, INT x, INT y, INT w, INT h) { return FillEllipse(brush, Rect(x, y, w, h)); }
  Status DrawArc(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle);
  Status DrawArc(const Pen* pen, const Rect& rect, REAL startAngle, REAL sweepAngle) {
    return DrawArc(pen, RectF(rect), startAngle, sweepAngle);
  }
  Status DrawPie(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle);
  Status FillPie(const Brush* brush, const RectF& rect, REAL startAngle, REAL sweepAngle);
  Status FillPie(const Brush* brush, const Rect& rect, REAL startAngle, REAL sweepAngle) {
    return FillPie(brush, RectF(rect), startAngle, sweepAngle);
  }
  Status DrawPolygon(const Pen* pen, const PointF* points, INT count);
  Status DrawPolygon(const Pen* pen, const Point* points, INT count);
  // The mode matters when outlines cross: Alternate leaves the centre of a five-pointed star
  // empty, Winding fills it.
  Status FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode mode = FillModeAlternate);
  Status FillPolygon(const Brush* brush, const Point* points, INT count, FillMode mode = FillModeAlternate);
  Status DrawPath(const Pen* pen, const GraphicsPath* path);
  Status FillPath(const Brush* brush, const GraphicsPath* path);
  Status FillRegion(const Brush* brush, const Region* region);

  Status DrawImage(Image* image, INT x, INT y);
  Status DrawImage(Image* image, REAL x, REAL y);
  Status DrawImage(Image* image, const Point& p) { return DrawImage(image, p.X, p.Y); }
  Status DrawImage(Image* image, const PointF& p) { return DrawImage(image, p.X, p.Y); }
  Status DrawImage(Image* image, const RectF& rect);
  Status DrawImage(Image* image, const Rect& rect) { return DrawImage(image, RectF(rect)); }
  Status DrawImage(Image* image, INT x, INT y, INT w, INT h) { return DrawImage(image, RectF(Rect(x, y, w, h))); }
  Status DrawImage(Image* image, REAL x, REAL y, REAL w, REAL h) { return DrawImage(image, RectF(x, y, w, h)); }
  Status DrawImage(Image* image, INT x, INT y, INT srcx, INT srcy, INT srcwidth, INT srcheight, Unit srcUnit);
  Status DrawImage(Image* image, REAL x, REAL y, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight, Unit srcUnit);
  // The source part is scaled to fill destRect: a 16 by 16 source in a 32 by 32 destination
  // doubles in size. Without imageAttributes no colour key or matrix applies.
  Status DrawImage(Image* image, const RectF& destRect, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight,
                   Unit srcUnit, const ImageAttributes* imageAttributes = nullptr, DrawImageAbort callback = nullptr,
                   VOID* callbackData = nullptr);
  Status DrawImage(Image* image, const Rect& destRect, INT srcx, INT srcy, INT srcwidth, INT srcheight, Unit srcUnit,
                   const ImageAttributes* imageAttributes = nullptr, DrawImageAbort callback = nullptr,
                   VOID* callbackData = nullptr);

  // length counts WCHAR units, or is -1 for a zero-terminated string. Text wraps at the width of
  // layoutRect unless the format has NoWrap.
  Status DrawString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                    const StringFormat* stringFormat, const Brush* brush);
  Status DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin, const Brush* brush);
  Status DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                    const StringFormat* stringFormat, const Brush* brush);
  // The last two results are optional. Measure with the same font, format and layout width as the
  // later DrawString call, since each of them can change the line breaks and so the box.
  Status MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                       const StringFormat* stringFormat, RectF* boundingBox, INT* codepointsFitted = nullptr,
                       INT* linesFilled = nullptr) const;
  Status MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                       const StringFormat* stringFormat, RectF* boundingBox) const;
  Status MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                       RectF* boundingBox) const;
  Status MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                       RectF* boundingBox) const;

  // The default mode discards the clip already in force. Code that draws inside a caller's clip
  // should use IntersectClip, which can only narrow it.
  Status SetClip(const RectF& rect, CombineMode mode = CombineModeReplace);
  Status SetClip(const Rect& rect, CombineMode mode = CombineModeReplace) { return SetClip(RectF(rect), mode); }
  Status SetClip(const GraphicsPath* path, CombineMode mode = CombineModeReplace);
  Status SetClip(const Region* region, CombineMode mode = CombineModeReplace);
  Status SetClip(const Graphics* g, CombineMode mode = CombineModeReplace);
  Status SetClip(HRGN hrgn, CombineMode mode = CombineModeReplace);
  // Fills a Region supplied by the caller, since regions cannot be copied.
  Status GetClip(Region* region) const;
  Status GetClipBounds(RectF* rect) const;
  Status GetClipBounds(Rect* rect) const;
  Status IntersectClip(const RectF& rect) { return SetClip(rect, CombineModeIntersect); }
  Status IntersectClip(const Rect& rect) { return SetClip(rect, CombineModeIntersect); }
  Status IntersectClip(const Region* region) { return SetClip(region, CombineModeIntersect); }
  Status ExcludeClip(const RectF& rect) { return SetClip(rect, CombineModeExclude); }
  Status ExcludeClip(const Rect& rect) { return SetClip(rect, CombineModeExclude); }
  Status ResetClip();
  BOOL IsClipEmpty() const;
  // Order 0 prepends, so the latest transform acts on the coordinates first. After
  // TranslateTransform(100, 0) and ScaleTransform(2, 2), x = 5 lands at 5 * 2 + 100 = 110; in the
  // opposite order it lands at (5 + 100) * 2 = 210.
  Status TranslateTransform(REAL dx, REAL dy, int order = 0);
  Status ScaleTransform(REAL sx, REAL sy, int order = 0);
  // Turns by degrees, clockwise, around the origin. To turn around another point, translate to it,
  // rotate, then translate back by the same amount.
  Status RotateTransform(REAL angle, int order = 0);
  Status ResetTransform();
  // Captures the clip, transform and quality settings. Hand the value to Restore on the same
  // object; nested saves are undone from the innermost outwards, and restoring an outer state
  // drops those saved after it.
  GraphicsState Save();
  Status Restore(GraphicsState state);
  // Fixed at 96 whatever the device, so a point is 96 / 72 pixels and 9 points make 12 pixels.
  REAL GetDpiX() const { return 96; }
  REAL GetDpiY() const { return 96; }
  Status GetLastStatus() const;

  std::unique_ptr<GraphicsData> d_;

 private:
  Status SetStatus(Status s) const;
  // Mutable so that const methods such as MeasureString can record their result.
  mutable Status lastResult_ = Ok;
};

}  // namespace Gdiplus
