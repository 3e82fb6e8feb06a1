// GDI objects: the handle table, stock objects, pens, brushes, bitmaps and
// DIB sections, regions and palettes.
#include "GdiInternal.h"

#include <QPainterPath>
#include <QPolygon>

#include <cstring>

namespace qtui {

// ---- handle table ------------------------------------------------------------------------------
// A handle is ((slot + 1) << 12) | (generation << 4) | kind: it fits in 32
// bits like a Windows handle, and a stale handle (slot reused) is refused.
namespace {
// One entry of the handle table. gen is raised on each Register into the slot and compared on
// lookup, so an old handle to a reused slot no longer matches. An empty obj marks a free slot.
struct Slot {
  ObjPtr obj;
  uint8_t gen = 0;
};
// The process-wide table behind the handles. lock also guards the selectCount and deletePending
// fields of the objects, not just the table. live leaves out stock objects.
struct Table {
  std::mutex lock;
  std::vector<Slot> entries;
  std::vector<uint32_t> freeList;
  size_t live = 0;
};
Table& Tab() {
  static Table* t = new Table;  // never destroyed: objects may be released at exit
  return *t;
}
// Splits a handle into slot and generation; the four kind bits are not checked. Values under
// 0x1000 are refused because slot + 1 is at least 1, and the subtraction would wrap for them.
inline bool Decode(HGDIOBJ h, uint32_t& slot, uint8_t& gen) {
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  if (v < 0x1000 || v > 0xFFFFFFFFu) return false;
  slot = uint32_t(v >> 12) - 1;
  gen = uint8_t((v >> 4) & 0xFF);
  return true;
}
}  // namespace

// Enters an object in the table, which then holds a reference to it, and writes the new handle
// into the object. The first object in a fresh table gets slot 0 and generation 1, so its handle
// is 0x1010 plus its kind; once that slot is freed and reused, the next is 0x1020 plus kind. kind
// has to fit in four bits.
HGDIOBJ Register(ObjPtr obj) {
  Table& t = Tab();
  std::lock_guard<std::mutex> g(t.lock);
  uint32_t slot;
  if (!t.freeList.empty()) {
    slot = t.freeList.back();
    t.freeList.pop_back();
  } else {
    if (t.entries.size() >= 0xFFFFE) return nullptr;
    slot = uint32_t(t.entries.size());
    t.entries.emplace_back();
  }
  Slot& s = t.entries[slot];
  s.gen = uint8_t(s.gen + 1);
  uintptr_t v = (uintptr_t(slot + 1) << 12) | (uintptr_t(s.gen) << 4) | uintptr_t(obj->kind);
  obj->handle = reinterpret_cast<HGDIOBJ>(v);
  s.obj = std::move(obj);
  if (!s.obj->stock) ++t.live;
  return reinterpret_cast<HGDIOBJ>(v);
}

// Turns a handle into a shared reference, or null for a malformed, freed or stale one. The
// reference is copied under the lock, so the object outlives a concurrent Unregister for as long
// as the caller keeps it.
ObjPtr Lookup(HGDIOBJ h) {
  uint32_t slot;
  uint8_t gen;
  if (!Decode(h, slot, gen)) return nullptr;
  Table& t = Tab();
  std::lock_guard<std::mutex> g(t.lock);
  if (slot >= t.entries.size()) return nullptr;
  Slot& s = t.entries[slot];
  if (s.gen != gen || !s.obj) return nullptr;
  return s.obj;
}

// Drops the table's reference and frees the slot for reuse. The object itself lives on while other
// references exist.
void Unregister(HGDIOBJ h) {
  uint32_t slot;
  uint8_t gen;
  if (!Decode(h, slot, gen)) return;
  ObjPtr dying;  // released outside the lock
  Table& t = Tab();
  {
    std::lock_guard<std::mutex> g(t.lock);
    if (slot >= t.entries.size()) return;
    Slot& s = t.entries[slot];
    if (s.gen != gen || !s.obj) return;
    if (!s.obj->stock) --t.live;
    dying = std::move(s.obj);
    t.freeList.push_back(slot);
  }
}

size_t LiveObjectCount() {
  Table& t = Tab();
  std::lock_guard<std::mutex> g(t.lock);
  return t.live;
}

// Counts one selection of the object, which makes DeleteObject postpone its removal. Each call
// needs a matching Deselect.
void SelectInto(const ObjPtr& o) {
  if (!o) return;
  std::lock_guard<std::mutex> g(Tab().lock);
  ++o->selectCount;
}

// Undoes one SelectInto and, once the count reaches zero, carries out a deletion that DeleteObject
// postponed. With two selections and then a delete, the first Deselect leaves 1 and keeps the
// handle; the second reaches 0 and removes it.
void Deselect(const ObjPtr& o) {
  if (!o) return;
  // The decision is taken under the lock but carried out after it, because Unregister locks the
  // same mutex.
  bool remove = false;
  {
    std::lock_guard<std::mutex> g(Tab().lock);
    if (--o->selectCount <= 0 && o->deletePending) remove = true;
  }
  if (remove) Unregister(o->handle);
}

// ---- stock objects ----------------------------------------------------------------------------
namespace {
// The stock flag must be set before registering: Register reads it to keep the object out of the
// live count.
template <class T>
std::shared_ptr<T> Stock(std::shared_ptr<T> o) {
  o->stock = true;
  Register(o);
  return o;
}
struct Stocks {
  HGDIOBJ obj[20] = {};
  HBITMAP defaultBitmap = nullptr;
  HBRUSH sys[31] = {};
};
std::shared_ptr<BrushObj> SolidBrushObj(COLORREF c) {
  auto b = std::make_shared<BrushObj>();
  b->color = PlainColor(c);
  return b;
}
std::shared_ptr<PenObj> SolidPenObj(int style, COLORREF c) {
  auto p = std::make_shared<PenObj>();
  p->style = DWORD(style);
  p->color = PlainColor(c);
  return p;
}
// Builds the stock set on first use; the initialiser of a function-local static runs once even
// with several threads calling. The set is not freed.
Stocks& S() {
  static Stocks* s = [] {
    auto* st = new Stocks;
    const COLORREF brushColors[5] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
    for (int i = 0; i < 5; ++i) st->obj[i] = Stock(SolidBrushObj(brushColors[i]))->handle;
    auto nb = std::make_shared<BrushObj>();
    nb->style = BS_NULL;
    st->obj[NULL_BRUSH] = Stock(nb)->handle;
    st->obj[WHITE_PEN] = Stock(SolidPenObj(PS_SOLID, 0xFFFFFF))->handle;
    st->obj[BLACK_PEN] = Stock(SolidPenObj(PS_SOLID, 0x000000))->handle;
    st->obj[NULL_PEN] = Stock(SolidPenObj(PS_NULL, 0))->handle;
    auto dcb = SolidBrushObj(0xFFFFFF);
    dcb->dcBrush = true;
    st->obj[DC_BRUSH] = Stock(dcb)->handle;
    auto dcp = SolidPenObj(PS_SOLID, 0);
    dcp->dcPen = true;
    st->obj[DC_PEN] = Stock(dcp)->handle;
    auto pal = std::make_shared<PaletteObj>();
    const BYTE sys20[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
                               {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
                               {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
                               {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    for (auto& e : sys20) pal->entries.push_back(PALETTEENTRY{e[0], e[1], e[2], 0});
    st->obj[DEFAULT_PALETTE] = Stock(pal)->handle;
    auto bm = std::make_shared<BitmapObj>();
    // The default bitmap is one black pixel, kept as a 32-bit image but flagged mono, so a bitmap
    // made compatible with a DC that holds it comes out monochrome too.
    bm->img = QImage(1, 1, QImage::Format_RGB32);
    bm->img.fill(0xFF000000);
    bm->mono = true;
    bm->bpp = 1;
    st->defaultBitmap = static_cast<HBITMAP>(Stock(bm)->handle);
    return st;
  }();
  return *s;
}
}  // namespace

HBITMAP DefaultBitmap() { return S().defaultBitmap; }

// The 31 brushes are made together on the first call with a valid index and then shared. They are
// stock, so deleting one returns TRUE and the brush remains.
HBRUSH SysColorBrush(int index) {
  if (index < 0 || index > 30) return nullptr;
  Stocks& s = S();
  static std::once_flag once;
  std::call_once(once, [&] {
    for (int i = 0; i <= 30; ++i) s.sys[i] = static_cast<HBRUSH>(Stock(SolidBrushObj(GetSysColor(i)))->handle);
  });
  return s.sys[index];
}

// Fonts are made in GdiText.cpp; the stock ones are created there on demand.
HGDIOBJ StockFont(int i);

}  // namespace qtui

using namespace qtui;

// DEFAULT_PALETTE lies in the middle of the font indices, so it has to be excluded from that range
// to reach the table in S(). An index within the limits that has no object yields null.
HGDIOBJ GetStockObject(int i) {
  if (i < 0 || i > DC_PEN) return nullptr;
  if (i >= OEM_FIXED_FONT && i <= DEFAULT_GUI_FONT && i != DEFAULT_PALETTE) return StockFont(i);
  return S().obj[i];
}

// The final cast needs the Kind values to equal the OBJ_ codes, so a new kind must be numbered
// accordingly. DCs and pens have two codes each and are told apart by a flag; icons have no code
// and give 0.
DWORD GetObjectType(HGDIOBJ h) {
  ObjPtr o = Lookup(h);
  if (!o) return 0;
  if (o->kind == Kind::DC) return static_cast<DcObj*>(o.get())->memory ? OBJ_MEMDC : OBJ_DC;
  if (o->kind == Kind::Pen && static_cast<PenObj*>(o.get())->ext) return OBJ_EXTPEN;
  if (o->kind == Kind::Icon) return 0;
  return DWORD(o->kind);
}

// Removes an object, or just marks it while a DC has it selected. DCs and icons are refused here,
// and stock objects report success without being touched.
BOOL DeleteObject(HGDIOBJ ho) {
  ObjPtr o = Lookup(ho);
  if (!o || o->kind == Kind::DC || o->kind == Kind::Icon) return FALSE;
  if (o->stock) return TRUE;
  {
    // The count is tested and the mark set under one lock, so a Deselect on another thread cannot
    // slip in between. The block closes before Unregister, which takes the lock itself.
    std::lock_guard<std::mutex> g(Tab().lock);
    if (o->selectCount > 0) {
      // Still selected: the handle stays valid until the DC lets go of it.
      o->deletePending = true;
      return TRUE;
    }
  }
  Unregister(ho);
  return TRUE;
}

// ---- pens -----------------------------------------------------------------------------------
HPEN CreatePen(int iStyle, int cWidth, COLORREF color) {
  auto p = std::make_shared<PenObj>();
  int base = iStyle & PS_STYLE_MASK;
  if (base > PS_INSIDEFRAME) base = PS_SOLID;
  p->style = DWORD(base);
  // A negative width becomes 0. The width also decides the style below: PS_DASH stays dashed at
  // width 1 and turns solid at width 3.
  p->width = cWidth < 0 ? 0 : cWidth;
  // Styled lines exist only one pixel wide; wider pens draw them solid.
  if (p->width > 1 && base >= PS_DASH && base <= PS_DASHDOTDOT) p->style = PS_SOLID;
  p->color = PlainColor(color);
  p->brush = LOGBRUSH{BS_SOLID, p->color, 0};
  return static_cast<HPEN>(Register(p));
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
  if (!lp) return nullptr;
  return CreatePen(int(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}

// Refuses bad combinations before making an extended pen: PS_ALTERNATE needs a cosmetic pen,
// PS_USERSTYLE needs 1 to 16 lengths, and other styles must pass a count of 0. The lengths are
// copied, so pstyle need not outlive the call.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* lb, DWORD cStyle, const DWORD* pstyle) {
  if (!lb) return nullptr;
  int base = int(style & PS_STYLE_MASK);
  bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
  if (!geometric && width != 1) return nullptr;  // cosmetic pens are one pixel wide
  if (base == PS_ALTERNATE && geometric) return nullptr;
  if (base == PS_USERSTYLE && (cStyle == 0 || cStyle > 16 || !pstyle)) return nullptr;
  if (base != PS_USERSTYLE && cStyle != 0) return nullptr;
  auto p = std::make_shared<PenObj>();
  p->ext = true;
  p->style = style;
  p->width = geometric ? int(width) : 1;
  p->brush = *lb;
  // Solid and hatched brushes carry a colour in lbColor; for other styles the field can mean
  // something else, so the pen colour is set to 0.
  p->color = lb->lbStyle == BS_SOLID || lb->lbStyle == BS_HATCHED ? PlainColor(lb->lbColor) : 0;
  if (lb->lbStyle == BS_NULL) p->style = (style & ~PS_STYLE_MASK) | PS_NULL;
  if (base == PS_USERSTYLE) p->user.assign(pstyle, pstyle + cStyle);
  return static_cast<HPEN>(Register(p));
}

// ---- brushes --------------------------------------------------------------------------------
HBRUSH CreateSolidBrush(COLORREF color) { return static_cast<HBRUSH>(Register(SolidBrushObj(color))); }

HBRUSH CreateHatchBrush(int iHatch, COLORREF color) {
  if (iHatch < HS_HORIZONTAL || iHatch > HS_DIAGCROSS) return nullptr;
  auto b = SolidBrushObj(color);
  b->style = BS_HATCHED;
  b->hatch = iHatch;
  return static_cast<HBRUSH>(Register(b));
}

HBRUSH CreatePatternBrush(HBITMAP hbm) {
  BitmapPtr bm = BitmapOf(hbm);
  if (!bm || bm->Width() == 0) return nullptr;
  // A program may have written straight into the section's memory, so the image is refreshed from
  // it before it is copied.
  if (bm->NeedsSync()) bm->PullBits(bm->img.rect());
  auto b = std::make_shared<BrushObj>();
  b->style = BS_PATTERN;
  b->pattern = bm->img.convertToFormat(QImage::Format_RGB32);  // the brush keeps its own copy
  b->monoPattern = bm->mono || (bm->dib && bm->bpp == 1);
  return static_cast<HBRUSH>(Register(b));
}

// Reads a packed DIB: header, then colour table or masks, then the rows. They are unpacked into a
// temporary DIB section; CreatePatternBrush copies from it, so the section can be deleted at the
// end.
HBRUSH CreateDIBPatternBrushPt(const void* packed, UINT usage) {
  if (!packed) return nullptr;
  auto* bi = static_cast<const BITMAPINFO*>(packed);
  void* bits = nullptr;
  HBITMAP hb = CreateDIBSection(nullptr, bi, usage, &bits, nullptr, 0);
  if (!hb) return nullptr;
  BitmapPtr bm = BitmapOf(hb);
  // Counts the 4-byte entries between header and pixels. An 8-bit DIB with biClrUsed 0 has 1 << 8
  // = 256 of them, so its pixels start 1024 bytes after the header; a 24-bit BI_RGB one has none.
  int ncol = bi->bmiHeader.biBitCount <= 8
                 ? (bi->bmiHeader.biClrUsed ? int(bi->bmiHeader.biClrUsed) : 1 << bi->bmiHeader.biBitCount)
                 : (bi->bmiHeader.biCompression == BI_BITFIELDS ? 3 : 0);
  const BYTE* src = reinterpret_cast<const BYTE*>(packed) + bi->bmiHeader.biSize + ncol * 4;
  std::memcpy(bits, src, size_t(bm->stride) * size_t(bm->Height()));
  HBRUSH br = CreatePatternBrush(hb);
  if (br) {
    auto b = BrushOf(br);
    b->style = BS_DIBPATTERN;
    b->monoPattern = false;
  }
  DeleteObject(hb);
  return br;
}

// lbHatch changes meaning with the style: a hatch index, a bitmap handle or a pointer to a packed
// DIB, whose usage sits in the low word of lbColor. BS_NULL returns the shared stock brush instead
// of a new one.
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return nullptr;
  switch (lb->lbStyle) {
    case BS_SOLID:
      return CreateSolidBrush(lb->lbColor);
    case BS_NULL:
      return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED:
      return CreateHatchBrush(int(lb->lbHatch), lb->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8:
      return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    case BS_DIBPATTERNPT:
    case BS_DIBPATTERN8X8:
      return CreateDIBPatternBrushPt(reinterpret_cast<const void*>(lb->lbHatch), lb->lbColor & 0xFFFF);
    default:
      return nullptr;
  }
}

// ---- bitmaps ----------------------------------------------------------------------------------
namespace {
// Bytes per DIB row, rounded up to a multiple of 4. Five pixels at 24 bits are 120 bits: (120 +
// 31) >> 5 = 4, times 4 gives 16 bytes.
int StrideFor(int w, int bpp) { return ((w * bpp + 31) >> 5) * 4; }

// Makes a device-dependent bitmap, black at first. Its pixels are held as RGB32 whatever the
// nominal depth; mono and bpp record what it claims to be. An empty size becomes 1x1 monochrome;
// negative sizes and failed allocations give null.
HBITMAP NewDdb(int w, int h, bool mono) {
  if (w < 0 || h < 0) return nullptr;
  if (w == 0 || h == 0) {
    w = h = 1;
    mono = true;
  }
  if (int64_t(w) * h > (int64_t(1) << 28)) return nullptr;  // refuse absurd sizes (1 GiB)
  auto bm = std::make_shared<BitmapObj>();
  bm->img = QImage(w, h, QImage::Format_RGB32);
  if (bm->img.isNull()) return nullptr;
  bm->img.fill(0xFF000000);
  bm->mono = mono;
  bm->bpp = mono ? 1 : 32;
  return static_cast<HBITMAP>(Register(bm));
}
}  // namespace

BitmapObj::~BitmapObj() {
  if (TextRecording()) ForgetTexts(this);
  img = QImage();  // before the memory it may be over
  if (ownBits) std::free(bits);
}

// DIB memory -> working image for the rows and columns of r.
void BitmapObj::PullBits(const QRect& rr) {
  // Clipping makes an oversized rectangle acceptable. Nothing needs copying for a shared section,
  // where image and DIB memory are the same bytes.
  QRect r = rr & img.rect();
  if (!dib || shared || r.isEmpty() || !bits) return;
  const int bc = bih.biBitCount;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    // Bottom-up DIBs store the last picture row first: with height 10, picture row 0 is stored row
    // 9.
    int sy = topDown ? y : img.height() - 1 - y;
    const BYTE* src = static_cast<const BYTE*>(bits) + size_t(sy) * size_t(stride);
    QRgb* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) {
      QRgb v;
      switch (bc) {
        case 32:
          std::memcpy(&v, src + x * 4, 4);
          if (img.format() == QImage::Format_RGB32) v |= 0xFF000000u;
          break;
        case 24: {
          const BYTE* p = src + x * 3;
          v = 0xFF000000u | (QRgb(p[2]) << 16) | (QRgb(p[1]) << 8) | p[0];
          break;
        }
        case 16: {
          WORD w;
          std::memcpy(&w, src + x * 2, 2);
          // Five-bit channels are widened by repeating their top bits, so that 31 becomes 255 and
          // not 248; 16 becomes 128 | 4 = 132.
          int rr5 = (w >> 10) & 31, gg5 = (w >> 5) & 31, bb5 = w & 31;
          v = qRgb((rr5 << 3) | (rr5 >> 2), (gg5 << 3) | (gg5 >> 2), (bb5 << 3) | (bb5 >> 2));
          break;
        }
        default: {
          // Fetches a palette index, leftmost pixel in the highest bits. At 1 bit, x = 10 reads
          // byte 1 and shifts right by 7 - 2 = 5; at 4 bits, an odd x takes the low half of the
          // byte.
          int idx;
          if (bc == 8)
            idx = src[x];
          else if (bc == 4)
            idx = (x & 1) ? (src[x / 2] & 15) : (src[x / 2] >> 4);
          else
            idx = (src[x / 8] >> (7 - (x & 7))) & 1;
          RGBQUAD q = idx < int(colors.size()) ? colors[size_t(idx)] : RGBQUAD{0, 0, 0, 0};
          v = qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
        }
      }
      dst[x] = v;
    }
  }
}

namespace {
// Linear search for the smallest squared RGB distance. On a tie the lower index wins, and an empty
// table gives 0.
int NearestIndex(const std::vector<RGBQUAD>& colors, QRgb c) {
  int best = 0;
  long bestD = -1;
  for (size_t i = 0; i < colors.size(); ++i) {
    long dr = long(colors[i].rgbRed) - qRed(c), dg = long(colors[i].rgbGreen) - qGreen(c),
         db = long(colors[i].rgbBlue) - qBlue(c);
    long d = dr * dr + dg * dg + db * db;
    if (bestD < 0 || d < bestD) {
      bestD = d;
      best = int(i);
      if (d == 0) break;
    }
  }
  return best;
}
}  // namespace

// Writes the image back into the DIB memory, the reverse of PullBits, with the same clipping and
// early exits. Colours the format cannot hold are reduced: 16-bit keeps the top five bits of each
// channel, palette formats take the nearest entry.
void BitmapObj::PushBits(const QRect& rr) {
  QRect r = rr & img.rect();
  if (!dib || shared || r.isEmpty() || !bits) return;
  const int bc = bih.biBitCount;
  // Remembers the last colour looked up, so a run of equal pixels searches the colour table once.
  QRgb lastC = 0;
  int lastI = -1;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    int sy = topDown ? y : img.height() - 1 - y;
    BYTE* dst = static_cast<BYTE*>(bits) + size_t(sy) * size_t(stride);
    const QRgb* src = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) {
      QRgb v = src[x];
      switch (bc) {
        case 32:
          std::memcpy(dst + x * 4, &v, 4);
          break;
        case 24:
          dst[x * 3] = BYTE(qBlue(v));
          dst[x * 3 + 1] = BYTE(qGreen(v));
          dst[x * 3 + 2] = BYTE(qRed(v));
          break;
        case 16: {
          WORD w = WORD(((qRed(v) >> 3) << 10) | ((qGreen(v) >> 3) << 5) | (qBlue(v) >> 3));
          std::memcpy(dst + x * 2, &w, 2);
          break;
        }
        default: {
          QRgb c = v | 0xFF000000u;
          if (lastI < 0 || c != lastC) {
            lastC = c;
            lastI = NearestIndex(colors, c);
          }
          if (bc == 8)
            dst[x] = BYTE(lastI);
          else if (bc == 4) {
            // Two pixels share this byte, so the other half has to be preserved; otherwise a
            // partial rectangle would damage its neighbours.
            BYTE& b = dst[x / 2];
            b = (x & 1) ? BYTE((b & 0xF0) | (lastI & 15)) : BYTE((b & 0x0F) | ((lastI & 15) << 4));
          } else {
            BYTE& b = dst[x / 8];
            BYTE m = BYTE(0x80 >> (x & 7));
            b = (lastI & 1) ? BYTE(b | m) : BYTE(b & ~m);
          }
        }
      }
    }
  }
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return nullptr;
  // A memory DC gives bitmaps like the one selected in it (monochrome for a
  // fresh one), as on Windows.
  bool mono = dc->memory && dc->a.bitmap && dc->a.bitmap->mono;
  if (cx == 0 || cy == 0) {
    // Windows answers a 1x1 monochrome bitmap for an empty size.
    return NewDdb(1, 1, true);
  }
  return NewDdb(cx, cy, mono);
}

HBITMAP CreateDiscardableBitmap(HDC hdc, int cx, int cy) { return CreateCompatibleBitmap(hdc, cx, cy); }

// Makes a bitmap of one plane and refuses other plane counts. The image is 32-bit in any case; bpp
// stores the requested depth, capped at 32, which SetBitmapBits and GetObjectW consult later.
HBITMAP CreateBitmap(int w, int h, UINT planes, UINT bitCount, const void* lpBits) {
  if (planes != 1 || w < 0 || h < 0) return nullptr;
  if (w == 0 || h == 0) return NewDdb(1, 1, true);
  bool mono = bitCount == 1;
  HBITMAP hb = NewDdb(w, h, mono);
  if (!hb) return nullptr;
  BitmapPtr bm = BitmapOf(hb);
  if (!mono) bm->bpp = int(bitCount <= 32 ? bitCount : 32);
  if (lpBits) SetBitmapBits(hb, DWORD(((w * int(bitCount) + 15) / 16) * 2 * h), lpBits);
  return hb;
}

HBITMAP CreateBitmapIndirect(const BITMAP* pbm) {
  if (!pbm) return nullptr;
  return CreateBitmap(pbm->bmWidth, pbm->bmHeight, pbm->bmPlanes, pbm->bmBitsPixel, pbm->bmBits);
}

// Fills a bitmap from packed rows, top row first, using only whole rows that fit in cb. Three
// pixels at 24 bits take (72 + 15) / 16 * 2 = 10 bytes a row, so cb = 25 loads two rows and
// returns 20.
LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pv) {
  BitmapPtr bm = BitmapOf(hbm);
  if (!bm || !pv) return 0;
  int w = bm->Width(), h = bm->Height();
  int bpp = bm->mono ? 1 : bm->bpp;
  if (bpp != 1 && bpp != 24 && bpp != 32) bpp = 32;
  int stride = ((w * bpp + 15) / 16) * 2;  // device-dependent rows are word aligned
  const BYTE* src = static_cast<const BYTE*>(pv);
  LONG done = 0;
  for (int y = 0; y < h && DWORD((y + 1) * stride) <= cb; ++y) {
    const BYTE* row = src + size_t(y) * stride;
    QRgb* dst = reinterpret_cast<QRgb*>(bm->img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      if (bpp == 1)
        dst[x] = ((row[x / 8] >> (7 - (x & 7))) & 1) ? 0xFFFFFFFFu : 0xFF000000u;
      else if (bpp == 24)
        dst[x] = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
      else {
        QRgb v;
        std::memcpy(&v, row + x * 4, 4);
        dst[x] = v | 0xFF000000u;
      }
    }
    done += stride;
  }
  if (bm->NeedsSync()) bm->PushBits(bm->img.rect());
  return done;
}

// With a null buffer it returns the size of all rows, so callers can allocate first. Otherwise it
// copies the whole rows that fit in cb and returns the bytes written. A monochrome bitmap gets a
// set bit just for pure white.
LONG GetBitmapBits(HBITMAP hbm, LONG cb, LPVOID pv) {
  BitmapPtr bm = BitmapOf(hbm);
  if (!bm) return 0;
  int w = bm->Width(), h = bm->Height();
  int bpp = bm->mono ? 1 : (bm->bpp == 24 ? 24 : 32);
  int stride = ((w * bpp + 15) / 16) * 2;
  if (!pv) return LONG(stride * h);
  if (bm->NeedsSync()) bm->PullBits(bm->img.rect());
  BYTE* out = static_cast<BYTE*>(pv);
  LONG done = 0;
  for (int y = 0; y < h && (y + 1) * stride <= cb; ++y) {
    BYTE* row = out + size_t(y) * stride;
    std::memset(row, 0, size_t(stride));
    const QRgb* src = reinterpret_cast<const QRgb*>(bm->img.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      if (bpp == 1) {
        if ((src[x] & 0xFFFFFF) == 0xFFFFFF) row[x / 8] |= BYTE(0x80 >> (x & 7));
      } else if (bpp == 24) {
        row[x * 3] = BYTE(qBlue(src[x]));
        row[x * 3 + 1] = BYTE(qGreen(src[x]));
        row[x * 3 + 2] = BYTE(qRed(src[x]));
      } else {
        std::memcpy(row + x * 4, &src[x], 4);
      }
    }
    done += stride;
  }
  return done;
}

// Creates a bitmap whose pixels the program can also reach through *ppv, which is null on failure
// and otherwise valid as long as the bitmap lives. DIB memory and QImage are two copies kept in
// step by PullBits and PushBits, save for 32-bit top-down sections, where they are one.
HBITMAP CreateDIBSection(HDC, const BITMAPINFO* bi, UINT usage, void** ppv, HANDLE, DWORD) {
  if (ppv) *ppv = nullptr;
  if (!bi) return nullptr;
  const BITMAPINFOHEADER& h = bi->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1) return nullptr;
  int bc = h.biBitCount;
  if (bc != 1 && bc != 4 && bc != 8 && bc != 16 && bc != 24 && bc != 32) return nullptr;
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return nullptr;
  int w = h.biWidth, ht = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  if (int64_t(w) * ht > (int64_t(1) << 28)) return nullptr;
  auto bm = std::make_shared<BitmapObj>();
  bm->dib = true;
  bm->bpp = bc;
  bm->bih = h;
  bm->bih.biSize = sizeof(BITMAPINFOHEADER);
  bm->topDown = h.biHeight < 0;
  bm->stride = StrideFor(w, bc);
  bm->bih.biSizeImage = DWORD(bm->stride) * DWORD(ht);
  size_t bytes = size_t(bm->stride) * size_t(ht);
  bm->bits = std::calloc(bytes, 1);
  if (!bm->bits) return nullptr;
  // Set right after the allocation, so that the destructor frees bits on the failure return below.
  bm->ownBits = true;
  if (bc <= 8) {
    int n = h.biClrUsed && h.biClrUsed <= (1u << bc) ? int(h.biClrUsed) : 1 << bc;
    const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(bi) + h.biSize);
    // Full size even for a shorter table, so each index a pixel can hold has an entry; the rest
    // stay black.
    bm->colors.resize(size_t(1) << bc, RGBQUAD{0, 0, 0, 0});
    if (usage == DIB_RGB_COLORS)
      for (int i = 0; i < n; ++i) bm->colors[size_t(i)] = table[i];
  }
  if (bc == 32 && bm->topDown) {
    // The image is the section's own memory.
    bm->shared = true;
    bm->img = QImage(static_cast<uchar*>(bm->bits), w, ht, bm->stride, QImage::Format_ARGB32_Premultiplied);
  } else {
    bm->img = QImage(w, ht, bc == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (bm->img.isNull()) return nullptr;
    // The memory is zeroed, so for palette depths this paints the image with entry 0 of the table,
    // which need not be black.
    bm->PullBits(bm->img.rect());
  }
  HBITMAP hb = static_cast<HBITMAP>(Register(bm));
  if (ppv) *ppv = bm->bits;
  return hb;
}

namespace {
// Reads rows given as a DIB (any of the supported depths) into an image.
bool DibToImage(const BITMAPINFO* bi, const void* bits, UINT start, UINT lines, QImage& out, int* outLines) {
  const BITMAPINFOHEADER& h = bi->bmiHeader;
  void* mem = nullptr;
  BITMAPINFO tmp[1 + 64];  // room for a 256-colour table
  std::memset(tmp, 0, sizeof(tmp));
  size_t ncol = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount)) : 0;
  if (ncol > 256) ncol = 256;
  std::memcpy(tmp, bi, sizeof(BITMAPINFOHEADER) + ncol * 4);
  tmp[0].bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  if (tmp[0].bmiHeader.biCompression == BI_BITFIELDS) tmp[0].bmiHeader.biCompression = BI_RGB;
  HBITMAP hb = CreateDIBSection(nullptr, tmp, DIB_RGB_COLORS, &mem, nullptr, 0);
  if (!hb) return false;
  BitmapPtr bm = BitmapOf(hb);
  int ht = bm->Height();
  int stride = bm->stride;
  // Clips the rows to the picture: a start past the end gives none, and start 8 with 5 lines of a
  // 10-row picture gives 2.
  UINT n = lines;
  if (start >= UINT(ht)) n = 0;
  if (start + n > UINT(ht)) n = UINT(ht) - start;
  // Scan lines count from the bottom for bottom-up DIBs (from the top for
  // top-down ones).
  for (UINT i = 0; i < n; ++i) {
    UINT row = start + i;  // stored row index
    // The caller's bits begin at row start, not at row 0, hence i for the source and row for the
    // target.
    std::memcpy(static_cast<BYTE*>(mem) + size_t(row) * stride, static_cast<const BYTE*>(bits) + size_t(i) * stride,
                size_t(stride));
  }
  bm->PullBits(bm->img.rect());
  // a deep copy: a 32-bit top-down section's image is its memory, freed below
  out = bm->bpp == 32 ? bm->img.copy().convertToFormat(QImage::Format_ARGB32_Premultiplied)
                      : bm->img.convertToFormat(QImage::Format_RGB32);
  DeleteObject(hb);
  if (outLines) *outLines = int(n);
  return true;
}
}  // namespace

// Decodes the given rows through DibToImage and copies them in, cut to the narrower width. Both
// images use 32 bits a pixel, which makes the plain row copy valid. The result counts the rows
// decoded, including ones skipped for falling outside the bitmap.
int SetDIBits(HDC, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const BITMAPINFO* bi, UINT) {
  BitmapPtr bm = BitmapOf(hbm);
  if (!bm || !lpBits || !bi) return 0;
  QImage src;
  int n = 0;
  if (!DibToImage(bi, lpBits, start, cLines, src, &n)) return 0;
  bool topDown = bi->bmiHeader.biHeight < 0;
  int ht = src.height();
  int w = std::min(src.width(), bm->Width());
  for (int i = 0; i < n; ++i) {
    int s = int(start) + i;                   // scan line (stored row)
    int vy = topDown ? s : ht - 1 - s;        // its row in the source picture
    int dy = topDown ? s : bm->Height() - 1 - s;  // bottom-up lines count from the bottom
    if (dy < 0 || dy >= bm->Height()) continue;
    std::memcpy(bm->img.scanLine(dy), src.constScanLine(vy), size_t(w) * 4);
    if (bm->img.format() == QImage::Format_RGB32) {
      QRgb* p = reinterpret_cast<QRgb*>(bm->img.scanLine(dy));
      for (int x = 0; x < w; ++x) p[x] |= 0xFF000000u;
    }
  }
  if (bm->mono) {
    // A monochrome bitmap holds pure black and white, so grey 128 and up becomes white and the
    // rest black.
    for (int y = 0; y < bm->Height(); ++y) {
      QRgb* p = reinterpret_cast<QRgb*>(bm->img.scanLine(y));
      for (int x = 0; x < bm->Width(); ++x) p[x] = qGray(p[x]) >= 128 ? 0xFFFFFFFFu : 0xFF000000u;
    }
  }
  if (bm->NeedsSync()) bm->PushBits(bm->img.rect());
  return n;
}

// Works in three ways: biBitCount 0 fills in the header and returns the height; a null buffer adds
// the image size and colour table; otherwise up to cLines rows are converted to the requested
// depth. With DIB_RGB_COLORS the caller's bi needs room for the whole table, 256 entries at 8
// bits.
int GetDIBits(HDC, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO bi, UINT usage) {
  BitmapPtr bm = BitmapOf(hbm);
  if (!bm || !bi) return 0;
  BITMAPINFOHEADER& h = bi->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  int w = bm->Width(), ht = bm->Height();
  if (h.biBitCount == 0) {
    // Fill in the description only.
    h.biWidth = w;
    h.biHeight = ht;
    h.biPlanes = 1;
    h.biBitCount = WORD(bm->mono ? 1 : (bm->dib ? bm->bpp : 32));
    h.biCompression = BI_RGB;
    h.biSizeImage = DWORD(StrideFor(w, h.biBitCount) * ht);
    h.biXPelsPerMeter = h.biYPelsPerMeter = 0;
    h.biClrUsed = h.biClrImportant = 0;
    return ht;
  }
  int bc = h.biBitCount;
  if (bc != 1 && bc != 4 && bc != 8 && bc != 16 && bc != 24 && bc != 32) return 0;
  bool topDown = h.biHeight < 0;
  int stride = StrideFor(w, bc);
  if (bm->NeedsSync()) bm->PullBits(bm->img.rect());
  // Colour table for palette formats: the section's own, or a standard one.
  std::vector<RGBQUAD> table;
  if (bc <= 8) {
    if (bm->dib && bm->bpp == bc)
      table = bm->colors;
    else if (bc == 1)
      table = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
    else {
      for (int i = 0; i < (1 << bc); ++i) {
        // a 6x6x6 cube and greys for 8 bits, the VGA colours for 4 bits
        if (bc == 8) {
          if (i < 216)
            table.push_back(RGBQUAD{BYTE((i % 6) * 51), BYTE(((i / 6) % 6) * 51), BYTE((i / 36) * 51), 0});
          else {
            // Spreads the 40 entries after the cube evenly: 216 gives 0, 217 gives 6 and 255 gives
            // 255.
            BYTE g = BYTE((i - 216) * 255 / 39);
            table.push_back(RGBQUAD{g, g, g, 0});
          }
        } else {
          static const BYTE vga[16][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},
                                          {0, 0, 128},   {128, 0, 128}, {0, 128, 128},   {192, 192, 192},
                                          {128, 128, 128}, {255, 0, 0}, {0, 255, 0},     {255, 255, 0},
                                          {0, 0, 255},   {255, 0, 255}, {0, 255, 255},   {255, 255, 255}};
          table.push_back(RGBQUAD{vga[i][2], vga[i][1], vga[i][0], 0});
        }
      }
    }
    if (usage == DIB_RGB_COLORS)
      std::memcpy(bi->bmiColors, table.data(), table.size() * sizeof(RGBQUAD));
  }
  h.biWidth = w;
  h.biSizeImage = DWORD(stride * ht);
  if (!lpvBits) return ht;
  if (h.biWidth != w) return 0;
  UINT n = cLines;
  if (start >= UINT(ht)) return 0;
  if (start + n > UINT(ht)) n = UINT(ht) - start;
  BYTE* out = static_cast<BYTE*>(lpvBits);
  int lastI = -1;
  QRgb lastC = 0;
  for (UINT i = 0; i < n; ++i) {
    int srow = int(start + i);
    // The sign of the caller's height sets the row order. Bottom-up with ht = 10 and start = 2,
    // the first row written is picture row 7.
    int vy = topDown ? srow : ht - 1 - srow;
    const QRgb* src = reinterpret_cast<const QRgb*>(bm->img.constScanLine(vy));
    BYTE* row = out + size_t(i) * stride;
    // The 4-bit and 1-bit cases below set pixels with OR, so the row must start at zero; this also
    // clears the padding.
    std::memset(row, 0, size_t(stride));
    for (int x = 0; x < w; ++x) {
      QRgb v = src[x];
      switch (bc) {
        case 32:
          if (bm->img.format() == QImage::Format_RGB32) v &= 0x00FFFFFFu;  // device bitmaps have no alpha
          std::memcpy(row + x * 4, &v, 4);
          break;
        case 24:
          row[x * 3] = BYTE(qBlue(v));
          row[x * 3 + 1] = BYTE(qGreen(v));
          row[x * 3 + 2] = BYTE(qRed(v));
          break;
        case 16: {
          WORD wv = WORD(((qRed(v) >> 3) << 10) | ((qGreen(v) >> 3) << 5) | (qBlue(v) >> 3));
          std::memcpy(row + x * 2, &wv, 2);
          break;
        }
        default: {
          QRgb c = v | 0xFF000000u;
          if (lastI < 0 || c != lastC) {
            lastC = c;
            lastI = NearestIndex(table, c);
          }
          if (bc == 8)
            row[x] = BYTE(lastI);
          else if (bc == 4)
            row[x / 2] |= (x & 1) ? BYTE(lastI & 15) : BYTE((lastI & 15) << 4);
          else if (lastI & 1)
            row[x / 8] |= BYTE(0x80 >> (x & 7));
        }
      }
    }
  }
  return int(n);
}

// With a DC the result is compatible with it; without one it is 32-bit colour. Pixels are loaded
// only with CBM_INIT and both data pointers; otherwise the bitmap stays black.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits,
                       const BITMAPINFO* pbmi, UINT iUsage) {
  if (!pbmih) return nullptr;
  int w = pbmih->biWidth, h = pbmih->biHeight < 0 ? -pbmih->biHeight : pbmih->biHeight;
  HBITMAP hb = hdc ? CreateCompatibleBitmap(hdc, w, h) : CreateBitmap(w, h, 1, 32, nullptr);
  if (!hb) return nullptr;
  if ((flInit & CBM_INIT) && pjBits && pbmi) SetDIBits(hdc, hb, 0, UINT(h), pjBits, pbmi, iUsage);
  return hb;
}

// Reads from the bitmap selected in the DC. A bitmap without a colour table gives 0, and the copy
// stops at the table's end: start 250 and n = 10 on 256 entries returns 6.
UINT GetDIBColorTable(HDC hdc, UINT iStart, UINT n, RGBQUAD* out) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !dc->a.bitmap || !out) return 0;
  auto& c = dc->a.bitmap->colors;
  UINT k = 0;
  for (; k < n && iStart + k < c.size(); ++k) out[k] = c[iStart + k];
  return k;
}

UINT SetDIBColorTable(HDC hdc, UINT iStart, UINT n, const RGBQUAD* in) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !dc->a.bitmap || !in) return 0;
  BitmapObj& bm = *dc->a.bitmap;
  UINT k = 0;
  for (; k < n && iStart + k < bm.colors.size(); ++k) bm.colors[iStart + k] = in[k];
  // The pixels are stored as indices, so new colours change the picture without a change in the
  // DIB memory; the image has to be rebuilt from it.
  if (k) bm.PullBits(bm.img.rect());
  return k;
}

BOOL GetBitmapDimensionEx(HBITMAP hbit, LPSIZE lpsize) {
  BitmapPtr bm = BitmapOf(hbit);
  if (!bm || !lpsize) return FALSE;
  *lpsize = bm->dimension;
  return TRUE;
}

BOOL SetBitmapDimensionEx(HBITMAP hbm, int w, int h, LPSIZE old) {
  BitmapPtr bm = BitmapOf(hbm);
  if (!bm) return FALSE;
  if (old) *old = bm->dimension;
  bm->dimension = SIZE{w, h};
  return TRUE;
}

BOOL GdiFlush() { return TRUE; }

// ---- GetObject --------------------------------------------------------------------------------
int GetObjectW(HANDLE h, int c, LPVOID pv) {
  // For the kinds handled below, a null pv returns the size needed and a buffer that is too small
  // returns 0. Fonts differ and copy as many bytes as fit.
  ObjPtr o = Lookup(h);
  if (!o) return 0;
  switch (o->kind) {
    case Kind::Pen: {
      auto* p = static_cast<PenObj*>(o.get());
      if (p->ext) {
        // EXTLOGPEN already contains one style entry, so that one is subtracted before the real
        // ones are added. Three entries add 8 bytes to the structure; none still needs the full
        // structure.
        int need = int(sizeof(EXTLOGPEN) - sizeof(DWORD) + p->user.size() * sizeof(DWORD));
        if (need < int(sizeof(EXTLOGPEN))) need = int(sizeof(EXTLOGPEN));
        if (!pv) return need;
        if (c < need) return 0;
        auto* e = static_cast<EXTLOGPEN*>(pv);
        e->elpPenStyle = p->style;
        e->elpWidth = DWORD(p->width);
        e->elpBrushStyle = p->brush.lbStyle;
        e->elpColor = p->brush.lbColor;
        e->elpHatch = p->brush.lbHatch;
        e->elpNumEntries = DWORD(p->user.size());
        for (size_t i = 0; i < p->user.size(); ++i) e->elpStyleEntry[i] = p->user[i];
        return need;
      }
      if (!pv) return sizeof(LOGPEN);
      if (c < int(sizeof(LOGPEN))) return 0;
      LOGPEN lp{p->style, POINT{p->width, 0}, p->color};
      std::memcpy(pv, &lp, sizeof lp);
      return sizeof(LOGPEN);
    }
    case Kind::Brush: {
      auto* b = static_cast<BrushObj*>(o.get());
      if (!pv) return sizeof(LOGBRUSH);
      if (c < int(sizeof(LOGBRUSH))) return 0;
      LOGBRUSH lb{b->style, b->color, ULONG_PTR(b->hatch)};
      std::memcpy(pv, &lb, sizeof lb);
      return sizeof(LOGBRUSH);
    }
    case Kind::Font: {
      auto* f = static_cast<FontObj*>(o.get());
      if (!pv) return sizeof(LOGFONTW);
      int n = c < int(sizeof(LOGFONTW)) ? c : int(sizeof(LOGFONTW));
      std::memcpy(pv, &f->lf, size_t(n));
      return n;
    }
    case Kind::Bitmap: {
      auto* b = static_cast<BitmapObj*>(o.get());
      BITMAP bm{};
      bm.bmType = 0;
      bm.bmWidth = b->Width();
      bm.bmHeight = b->Height();
      bm.bmPlanes = 1;
      bm.bmBitsPixel = WORD(b->mono ? 1 : b->bpp);
      bm.bmWidthBytes = b->dib ? b->stride : ((bm.bmWidth * bm.bmBitsPixel + 15) / 16) * 2;
      bm.bmBits = b->dib ? b->bits : nullptr;
      if (!pv) return b->dib ? int(sizeof(DIBSECTION)) : int(sizeof(BITMAP));
      // A section answers with the fuller DIBSECTION when there is room; a caller that passes just
      // a BITMAP still gets the plain part.
      if (b->dib && c >= int(sizeof(DIBSECTION))) {
        DIBSECTION ds{};
        ds.dsBm = bm;
        ds.dsBmih = b->bih;
        std::memcpy(pv, &ds, sizeof ds);
        return sizeof(DIBSECTION);
      }
      if (c < int(sizeof(BITMAP))) return 0;
      std::memcpy(pv, &bm, sizeof bm);
      return sizeof(BITMAP);
    }
    case Kind::Palette: {
      auto* p = static_cast<PaletteObj*>(o.get());
      if (!pv) return sizeof(WORD);
      if (c < int(sizeof(WORD))) return 0;
      WORD n = WORD(p->entries.size());
      std::memcpy(pv, &n, sizeof n);
      return sizeof(WORD);
    }
    default:
      return 0;
  }
}

// ---- regions ------------------------------------------------------------------------------------
namespace {
HRGN NewRegion(QRegion r) {
  auto o = std::make_shared<RegionObj>();
  o->rgn = std::move(r);
  return static_cast<HRGN>(Register(o));
}
// Sorts the corners, so (10, 0, 4, 5) becomes left 4 and width 6. The right and bottom edges are
// exclusive, which is why the width is simply r - l.
QRect RectOf(int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  return QRect(l, t, r - l, b - t);
}
int TypeOf(const QRegion& r) {
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
}  // namespace

HRGN CreateRectRgn(int x1, int y1, int x2, int y2) { return NewRegion(QRegion(RectOf(x1, y1, x2, y2))); }

HRGN CreateRectRgnIndirect(const RECT* r) {
  if (!r) return nullptr;
  return CreateRectRgn(r->left, r->top, r->right, r->bottom);
}

HRGN CreateEllipticRgn(int x1, int y1, int x2, int y2) {
  QRect r = RectOf(x1, y1, x2, y2);
  // Too thin for an ellipse: the result is a valid handle to an empty region, not null.
  if (r.width() < 2 || r.height() < 2) return NewRegion(QRegion());
  QPainterPath p;
  p.addEllipse(QRectF(r).adjusted(0, 0, -0.0, -0.0));
  return NewRegion(QRegion(p.toFillPolygon().toPolygon()));
}

HRGN CreateEllipticRgnIndirect(const RECT* r) {
  if (!r) return nullptr;
  return CreateEllipticRgn(r->left, r->top, r->right, r->bottom);
}

HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h) {
  QRect r = RectOf(x1, y1, x2, y2);
  if (w <= 1 || h <= 1) return NewRegion(QRegion(r));
  QPainterPath p;
  // w and h are the full size of the corner ellipse, so half of each is the radius, limited to
  // half the rectangle: w = 20 gives 10.
  p.addRoundedRect(QRectF(r), std::min(w, r.width()) / 2.0, std::min(h, r.height()) / 2.0);
  return NewRegion(QRegion(p.toFillPolygon().toPolygon()));
}

HRGN CreatePolygonRgn(const POINT* pts, int n, int mode) {
  if (!pts || n < 0) return nullptr;
  QPolygon poly;
  for (int i = 0; i < n; ++i) poly << QPoint(pts[i].x, pts[i].y);
  return NewRegion(n < 3 ? QRegion() : QRegion(poly, mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

HRGN CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int nPoly, int mode) {
  if (!pts || !counts || nPoly < 0) return nullptr;
  QRegion all;
  int k = 0;
  for (int i = 0; i < nPoly; ++i) {
    QPolygon poly;
    // k runs on through the shared point array from polygon to polygon, also past those with too
    // few points, so each one starts at its own first point.
    for (int j = 0; j < counts[i]; ++j, ++k) poly << QPoint(pts[k].x, pts[k].y);
    if (poly.size() >= 3) {
      QRegion r(poly, mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
      // In alternate mode overlaps cancel, so a small square inside a larger one leaves a hole; in
      // winding mode the polygons are united.
      all = mode == WINDING ? all.united(r) : all.xored(r);
    }
  }
  return NewRegion(all);
}

// Rebuilds a region from a rectangle list such as GetRegionData writes. The rectangles are united
// first and the transform, if given, is applied to the whole.
HRGN ExtCreateRegion(const XFORM* x, DWORD, const RGNDATA* data) {
  if (!data || data->rdh.iType != RDH_RECTANGLES) return nullptr;
  const RECT* rc = reinterpret_cast<const RECT*>(data->Buffer);
  QRegion r;
  for (DWORD i = 0; i < data->rdh.nCount; ++i) r += RectOf(rc[i].left, rc[i].top, rc[i].right, rc[i].bottom);
  if (x) r = QTransform(x->eM11, x->eM12, x->eM21, x->eM22, x->eDx, x->eDy).map(r);
  return NewRegion(r);
}

// dst may also be one of the sources, as the result is computed in full before it is assigned.
// RGN_COPY returns before s2 is looked up, so s2 may be null there. An unknown mode returns ERROR
// and leaves dst as it was.
int CombineRgn(HRGN dst, HRGN s1, HRGN s2, int mode) {
  auto d = RegionOf(dst);
  auto a = RegionOf(s1);
  if (!d || !a) return ERROR;
  if (mode == RGN_COPY) {
    d->rgn = a->rgn;
    return TypeOf(d->rgn);
  }
  auto b = RegionOf(s2);
  if (!b) return ERROR;
  switch (mode) {
    case RGN_AND:
      d->rgn = a->rgn.intersected(b->rgn);
      break;
    case RGN_OR:
      d->rgn = a->rgn.united(b->rgn);
      break;
    case RGN_XOR:
      d->rgn = a->rgn.xored(b->rgn);
      break;
    case RGN_DIFF:
      d->rgn = a->rgn.subtracted(b->rgn);
      break;
    default:
      return ERROR;
  }
  return TypeOf(d->rgn);
}

int OffsetRgn(HRGN h, int x, int y) {
  auto r = RegionOf(h);
  if (!r) return ERROR;
  r->rgn.translate(x, y);
  return TypeOf(r->rgn);
}

BOOL PtInRegion(HRGN h, int x, int y) {
  auto r = RegionOf(h);
  return r && r->rgn.contains(QPoint(x, y));
}

BOOL RectInRegion(HRGN h, const RECT* rc) {
  auto r = RegionOf(h);
  if (!r || !rc) return FALSE;
  return r->rgn.intersects(RectOf(rc->left, rc->top, rc->right, rc->bottom));
}

int GetRgnBox(HRGN h, LPRECT rc) {
  auto r = RegionOf(h);
  if (!r || !rc) return ERROR;
  // QRect's right() and bottom() name the last pixel inside, one less than the exclusive edges of
  // a RECT: x from 4 to 9 comes out as left 4, right 10.
  QRect b = r->rgn.boundingRect();
  if (r->rgn.isEmpty())
    *rc = RECT{0, 0, 0, 0};
  else
    *rc = RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
  return TypeOf(r->rgn);
}

BOOL EqualRgn(HRGN h1, HRGN h2) {
  auto a = RegionOf(h1), b = RegionOf(h2);
  if (!a || !b) return FALSE;
  return a->rgn == b->rgn;
}

BOOL SetRectRgn(HRGN h, int l, int t, int r, int b) {
  auto o = RegionOf(h);
  if (!o) return FALSE;
  o->rgn = QRegion(RectOf(l, t, r, b));
  return TRUE;
}

// Call with null data for the size, then again with a buffer that large. Three rectangles need the
// header plus 3 * 16 bytes; a smaller n returns 0 with nothing written.
DWORD GetRegionData(HRGN h, DWORD n, LPRGNDATA data) {
  auto r = RegionOf(h);
  if (!r) return 0;
  DWORD count = DWORD(r->rgn.rectCount());
  DWORD need = DWORD(sizeof(RGNDATAHEADER) + count * sizeof(RECT));
  if (!data) return need;
  if (n < need) return 0;
  data->rdh.dwSize = sizeof(RGNDATAHEADER);
  data->rdh.iType = RDH_RECTANGLES;
  data->rdh.nCount = count;
  data->rdh.nRgnSize = count * sizeof(RECT);
  QRect b = r->rgn.boundingRect();
  data->rdh.rcBound = r->rgn.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
  RECT* out = reinterpret_cast<RECT*>(data->Buffer);
  int i = 0;
  for (const QRect& q : r->rgn) out[i++] = RECT{q.left(), q.top(), q.right() + 1, q.bottom() + 1};
  return need;
}

// ---- palettes -----------------------------------------------------------------------------------
HPALETTE CreatePalette(const LOGPALETTE* lp) {
  if (!lp || lp->palNumEntries == 0) return nullptr;
  auto p = std::make_shared<PaletteObj>();
  p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
  return static_cast<HPALETTE>(Register(p));
}

// A 6x6x6 colour cube followed by 40 greys. Blue varies fastest: index 43 has 43 / 36 = 1, 7 % 6 =
// 1 and 43 % 6 = 1, so each channel is 51.
HPALETTE CreateHalftonePalette(HDC) {
  auto p = std::make_shared<PaletteObj>();
  for (int i = 0; i < 216; ++i)
    p->entries.push_back(PALETTEENTRY{BYTE((i / 36) * 51), BYTE(((i / 6) % 6) * 51), BYTE((i % 6) * 51), 0});
  for (int i = 216; i < 256; ++i) {
    BYTE g = BYTE((i - 216) * 255 / 39);
    p->entries.push_back(PALETTEENTRY{g, g, g, 0});
  }
  return static_cast<HPALETTE>(Register(p));
}

UINT GetPaletteEntries(HPALETTE h, UINT start, UINT n, LPPALETTEENTRY out) {
  auto p = PaletteOf(h);
  if (!p) return 0;
  if (!out) return UINT(p->entries.size());
  UINT k = 0;
  for (; k < n && start + k < p->entries.size(); ++k) out[k] = p->entries[start + k];
  return k;
}

// Changes existing entries only and stops at the palette's end; CPalette::ResizePalette makes a
// new palette to get more.
UINT SetPaletteEntries(HPALETTE h, UINT start, UINT n, const PALETTEENTRY* in) {
  auto p = PaletteOf(h);
  if (!p || !in) return 0;
  UINT k = 0;
  for (; k < n && start + k < p->entries.size(); ++k) p->entries[start + k] = in[k];
  return k;
}

// Picks the smallest squared distance over red, green and blue, the lower index winning a tie. A
// bad handle or a palette without entries gives CLR_INVALID.
UINT GetNearestPaletteIndex(HPALETTE h, COLORREF c) {
  auto p = PaletteOf(h);
  if (!p || p->entries.empty()) return CLR_INVALID;
  UINT best = 0;
  long bestD = -1;
  for (size_t i = 0; i < p->entries.size(); ++i) {
    long dr = long(p->entries[i].peRed) - long(GetRValue(c)), dg = long(p->entries[i].peGreen) - long(GetGValue(c)),
         db = long(p->entries[i].peBlue) - long(GetBValue(c));
    long d = dr * dr + dg * dg + db * db;
    if (bestD < 0 || d < bestD) {
      bestD = d;
      best = UINT(i);
    }
  }
  return best;
}

UINT GetSystemPaletteEntries(HDC, UINT, UINT, LPPALETTEENTRY) { return 0; }
