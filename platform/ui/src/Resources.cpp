// The resource registry and the Win32 resource lookups, with the system
// cursors and icons drawn by the layer.
#include "Resources.h"

#include "AfxString.h"

#include "GdiInternal.h"
#include "ImageCodec.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainterPath>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>

namespace qtui {

namespace {
// A name or type: an integer id or a case-insensitive string.
struct Key {
  // Tells which of the other two fields counts: id when true, text when false.
  bool isInt = true;
  WORD id = 0;
  std::u16string text;
  // A small integer in the pointer becomes an id, so null gives id 0. MAKEINTRESOURCE(5) and "#5"
  // make equal keys, and so do "toolbar" and "TOOLBAR".
  static Key Of(LPCWSTR p) {
    Key k;
    if (IS_INTRESOURCE(p)) {
      k.id = WORD(reinterpret_cast<ULONG_PTR>(p));
    } else {
      k.isInt = false;
      std::u16string s;
      if (p && p[0] == u'#') {
        // "#123" names the integer id 123.
        int v = 0;
        // At least one digit is required: "#" alone and "#12a" stay text keys.
        bool digits = p[1] != 0;
        for (const WCHAR* q = p + 1; *q; ++q) {
          if (*q < u'0' || *q > u'9') {
            digits = false;
            break;
          }
          v = v * 10 + (*q - u'0');
        }
        if (digits) {
          k.isInt = true;
          // Only the low 16 bits are kept, so "#65541" names id 5.
          k.id = WORD(v);
          return k;
        }
      }
      // Only a to z are folded; other letters keep their case and still have to match exactly.
      for (const WCHAR* q = p; q && *q; ++q) s.push_back(*q >= u'a' && *q <= u'z' ? char16_t(*q - 32) : *q);
      k.text = s;
    }
    return k;
  }
  // Puts integer keys before text keys and compares within one kind, giving the maps a consistent
  // order.
  bool operator<(const Key& o) const {
    if (isInt != o.isInt) return isInt;
    return isInt ? id < o.id : text < o.text;
  }
};

// The address of an Entry serves as its HRSRC and the address of its bytes as the HGLOBAL, so it
// is held through a pointer and never copied about.
struct Entry {
  std::vector<BYTE> data;
};

// Everything in here is read and changed under lock. The mutex is not recursive, so code holding
// it must not call Find or another function that locks.
struct Registry {
  std::mutex lock;
  // module -> type -> name -> entry (entries never move: HRSRC points at them)
  std::map<HINSTANCE, std::map<Key, std::map<Key, std::unique_ptr<Entry>>>> modules;
  // Modules in the order they first registered something; searches over all modules follow it.
  std::vector<HINSTANCE> order;
  // Keyed by module and the low 16 bits of the string id.
  std::map<std::pair<HINSTANCE, UINT>, std::u16string> strings;
  // entries taken out of the registry; kept so that handles given out stay valid
  std::vector<std::unique_ptr<Entry>> removed;
};
Registry& Reg() {
  // Never deleted, so static objects can still use the registry while the process starts up or
  // shuts down.
  static Registry* r = new Registry;
  return *r;
}

HINSTANCE g_resourceHandle = nullptr;

// A null module stands for the program itself.
HINSTANCE Module(HINSTANCE m) { return m ? m : AfxGetInstanceHandle(); }

// Takes the type before the name, the other way round from FindResourceW. The lock is released on
// return, yet the pointer stays good because unregistered entries are kept.
Entry* Find(HINSTANCE module, LPCWSTR type, LPCWSTR name) {
  Registry& r = Reg();
  std::lock_guard<std::mutex> g(r.lock);
  auto m = r.modules.find(Module(module));
  if (m == r.modules.end()) return nullptr;
  auto t = m->second.find(Key::Of(type));
  if (t == m->second.end()) return nullptr;
  auto n = t->second.find(Key::Of(name));
  return n == t->second.end() ? nullptr : n->second.get();
}
}  // namespace

// ---- images from bytes ---------------------------------------------------------------------
HBITMAP BitmapFromPackedDib(const BYTE* p, size_t size, size_t bitsOffset, bool dibSection) {
  // Builds a bitmap from a header, colour table and pixels in memory. Every size is checked
  // against the byte count before anything is copied, and null is returned when one does not fit.
  // A bitsOffset of 0 means that the pixels directly follow the colour table.
  if (!p || size < sizeof(BITMAPINFOHEADER)) return nullptr;
  BITMAPINFOHEADER h;
  std::memcpy(&h, p, sizeof h);
  const int bc = h.biBitCount;
  // A negative height marks a top-down picture and is allowed. The limit on the width keeps the
  // row-size arithmetic below within an int.
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > size || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biWidth > 32768 || h.biHeight > 32768 || h.biHeight < -32768 ||
      (bc != 1 && bc != 4 && bc != 8 && bc != 16 && bc != 24 && bc != 32))
    return nullptr;
  size_t ncol = 0;
  // A colour count of 0 means a full table: 16 entries at 4 bits, 256 at 8. Larger counts are
  // capped at 256, the room provided in info.
  if (bc <= 8) ncol = h.biClrUsed ? std::min<size_t>(h.biClrUsed, 256) : (size_t(1) << bc);
  // With the plain 40-byte header, three 4-byte colour masks stand between the header and the
  // table; longer headers contain them.
  size_t masks = (h.biCompression == BI_BITFIELDS && h.biSize == sizeof(BITMAPINFOHEADER)) ? 12 : 0;
  size_t tableAt = h.biSize + masks;
  if (tableAt + ncol * 4 > size) return nullptr;
  // Rows are padded to 4 bytes: 3 pixels at 24 bits are 72 bits, which takes 12 bytes.
  size_t stride = size_t(((h.biWidth * bc + 31) >> 5) * 4);
  size_t need = stride * size_t(std::abs(h.biHeight));
  size_t bitsAt = bitsOffset ? bitsOffset : tableAt + ncol * 4;
  // The first test must come first, since the unsigned subtraction would wrap if bitsAt were past
  // the end.
  if (bitsAt > size || size - bitsAt < need) return nullptr;  // truncated data
  // Zero-filled with room for 256 colours, so table entries the data does not supply are black.
  // Longer headers are reduced to the basic one here.
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * 4, 0);
  BITMAPINFOHEADER hh = h;
  hh.biSize = sizeof(BITMAPINFOHEADER);
  if (hh.biCompression == BI_BITFIELDS) hh.biCompression = BI_RGB;
  std::memcpy(info.data(), &hh, sizeof hh);
  std::memcpy(info.data() + sizeof hh, p + tableAt, ncol * 4);
  void* bits = nullptr;
  HBITMAP hb = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!hb) return nullptr;
  std::memcpy(bits, p + bitsAt, need);
  // The pixels were written through the raw pointer; PullBits follows because the code below works
  // from bm->img.
  BitmapPtr bm = BitmapOf(hb);
  bm->PullBits(bm->img.rect());
  if (dibSection) return hb;
  // A device bitmap: the picture at the display's depth (alpha kept when it has one).
  bool alpha = false;
  // One non-zero fourth byte is enough to treat the whole picture as having alpha.
  if (bc == 32)
    for (size_t i = 3; i < need && !alpha; i += 4) alpha = p[bitsAt + i] != 0;
  auto ddb = std::make_shared<BitmapObj>();
  if (alpha) {
    ddb->img = bm->img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Overwrites the converted pixels with the unconverted ones, so the source bytes are taken as
    // already premultiplied.
    std::memcpy(ddb->img.bits(), bm->img.constBits(), size_t(ddb->img.sizeInBytes()));
  } else {
    // 32-bit pixels without alpha (written so from opaque pictures) are
    // opaque, not premultiplied black
    ddb->img = bm->img.copy();
    if (bc == 32) {
      ddb->img.reinterpretAsFormat(QImage::Format_RGB32);
      for (int y = 0; y < ddb->img.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(ddb->img.scanLine(y));
        for (int x = 0; x < ddb->img.width(); ++x) row[x] |= 0xFF000000u;
      }
    }
    ddb->img = ddb->img.convertToFormat(QImage::Format_RGB32);
  }
  // The DIB section was only a step on the way; the caller gets and owns the new device bitmap.
  DeleteObject(hb);
  return static_cast<HBITMAP>(Register(ddb));
}

HBITMAP BitmapFromBmpFile(const BYTE* p, size_t size, bool dibSection) {
  if (!p || size < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return nullptr;
  BITMAPFILEHEADER fh;
  std::memcpy(&fh, p, sizeof fh);
  if (fh.bfType != 0x4D42) return nullptr;
  // The file counts this offset from its start, the packed form from after the file header: 54
  // becomes 40. A value too small to be real becomes 0, meaning directly after the table.
  size_t off = fh.bfOffBits >= sizeof fh ? fh.bfOffBits - sizeof fh : 0;
  return BitmapFromPackedDib(p + sizeof fh, size - sizeof fh, off, dibSection);
}

// Writes the picture as a 32-bit DIB that BitmapFromPackedDib can read back. The result is empty
// if the handle has no image.
std::vector<BYTE> PackedDibOf(HBITMAP hb) {
  QImage img = ImageOfBitmap(hb);
  std::vector<BYTE> out;
  if (img.isNull()) return out;
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = img.width();
  h.biHeight = img.height();  // bottom-up, as compiled resources are
  h.biPlanes = 1;
  h.biBitCount = 32;
  h.biSizeImage = DWORD(img.width() * 4 * img.height());
  out.resize(sizeof h + h.biSizeImage);
  std::memcpy(out.data(), &h, sizeof h);
  bool opaque = img.format() == QImage::Format_RGB32;
  for (int y = 0; y < img.height(); ++y) {
    // Rows are stored last first: in a picture 3 rows high, row 0 goes to position 2.
    BYTE* row = out.data() + sizeof h + size_t(img.height() - 1 - y) * size_t(img.width()) * 4;
    std::memcpy(row, img.constScanLine(y), size_t(img.width()) * 4);
    // Opaque pictures get a zero alpha byte, because BitmapFromPackedDib takes any non-zero one as
    // real transparency.
    if (opaque)
      for (int x = 0; x < img.width(); ++x) row[x * 4 + 3] = 0;
  }
  return out;
}

namespace {
// Of an icon or cursor directory (6-byte head, 16-byte entries), the entries
// whose image starts inside the bytes. The head's count may claim up to 65,535
// entries however few the bytes hold; Qt's reader would try each one.
std::vector<int> IconDirectoryImages(const BYTE* p, size_t size) {
  std::vector<int> images;
  constexpr size_t kHead = 6, kEntry = 16;
  if (size < kHead) return images;
  auto u32 = [p](size_t at) {
    return uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 | uint32_t(p[at + 3]) << 24;
  };
  const size_t claimed = size_t(p[4] | p[5] << 8);
  // Takes the smaller of the claimed count and what fits: 38 bytes hold (38 - 6) / 16 = 2 entries,
  // even if the head claims 65,535.
  const size_t held = std::min(claimed, (size - kHead) / kEntry);
  for (size_t i = 0; i < held; ++i) {
    const size_t entry = kHead + i * kEntry;
    // The image's offset is at byte 12 of its entry. The original index is kept, since the
    // reader's jumpToImage counts by it.
    if (u32(entry + 12) < size) images.push_back(int(i));
  }
  return images;
}
}  // namespace

// Decodes the image nearest to the wanted size, or the first readable one if want is invalid. A
// null image means that nothing could be read.
QImage DecodeImage(const void* data, size_t size, const char* format, QSize want) {
  EnsureGuiApp();
  QByteArray bytes(static_cast<const char*>(data), qsizetype(size));
  QBuffer buf(&bytes);
  buf.open(QIODevice::ReadOnly);
  QImageReader reader(&buf, format);
  std::vector<int> images;
  const QByteArray kind = reader.format();
  if (kind == "ico" || kind == "cur") {
    images = IconDirectoryImages(static_cast<const BYTE*>(data), size);
  } else {
    // The reader may report no count, so at least one read is tried.
    images.resize(size_t(std::max(1, reader.imageCount())));
    for (size_t i = 0; i < images.size(); ++i) images[i] = int(i);
  }
  QImage best;
  for (int i : images) {
    // The first image is read without a jump, which lets formats that cannot jump still work.
    if (i > 0 && !reader.jumpToImage(i)) break;
    QImage img = reader.read();
    if (img.isNull()) continue;
    if (best.isNull() || !want.isValid()) {
      best = img;
      if (!want.isValid()) break;
      continue;
    }
    // Distance is the sum of the differences in width and height. For 32x32, images of 16x16 and
    // 48x48 both score 32, and the tie goes to the one with more colour depth.
    auto d = [&](const QImage& q) { return std::abs(q.width() - want.width()) + std::abs(q.height() - want.height()); };
    if (d(img) < d(best) || (d(img) == d(best) && img.depth() > best.depth())) best = img;
  }
  return best;
}

std::vector<BYTE> EncodeImage(const QImage& img, const char* format) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  QImageWriter w(&buf, format);
  // An empty vector signals failure, and the callers test for it.
  if (!w.write(img)) return {};
  return std::vector<BYTE>(bytes.begin(), bytes.end());
}

// ---- the system cursors and icons ---------------------------------------------------------------
namespace {
// Draws a 32x32 shape for a system cursor id and sets its hot spot, which is the centre unless a
// case changes it. An id without a case of its own gets a small box.
QImage DrawCursorShape(UINT id, POINT& hot) {
  QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
  img.fill(0);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  QPen black(Qt::black, 1), white(Qt::white, 3);
  hot = POINT{16, 16};
  auto outlined = [&](const QPainterPath& path) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(path);
  };
  // A wide white line under a thin black one keeps the shape visible on both dark and light
  // backgrounds.
  auto line2 = [&](QPointF a, QPointF b) {
    p.setPen(white);
    p.drawLine(a, b);
    p.setPen(black);
    p.drawLine(a, b);
  };
  switch (id) {
    // These three ids share the plain arrow, with the hot spot at its tip.
    case 32512:  // arrow
    case 32650:  // app starting
    case 32651: {  // help
      QPainterPath a;
      a.moveTo(0, 0);
      a.lineTo(0, 16);
      a.lineTo(4, 12);
      a.lineTo(7, 19);
      a.lineTo(9, 18);
      a.lineTo(6, 11);
      a.lineTo(11, 11);
      a.closeSubpath();
      outlined(a);
      hot = POINT{0, 0};
      break;
    }
    case 32649: {  // hand
      QPainterPath h;
      h.addRoundedRect(QRectF(5, 0, 4, 14), 2, 2);
      h.addRoundedRect(QRectF(3, 9, 14, 12), 3, 3);
      outlined(h.simplified());
      // The top of the pointing finger.
      hot = POINT{6, 0};
      break;
    }
    case 32513:  // I-beam
      line2(QPointF(16, 6), QPointF(16, 26));
      line2(QPointF(13, 6), QPointF(19, 6));
      line2(QPointF(13, 26), QPointF(19, 26));
      break;
    case 32515:  // cross
      line2(QPointF(16, 4), QPointF(16, 28));
      line2(QPointF(4, 16), QPointF(28, 16));
      break;
    case 32644:  // size west-east
      line2(QPointF(4, 16), QPointF(28, 16));
      line2(QPointF(4, 16), QPointF(8, 12));
      line2(QPointF(4, 16), QPointF(8, 20));
      line2(QPointF(28, 16), QPointF(24, 12));
      line2(QPointF(28, 16), QPointF(24, 20));
      break;
    case 32645:  // size north-south
      line2(QPointF(16, 4), QPointF(16, 28));
      line2(QPointF(16, 4), QPointF(12, 8));
      line2(QPointF(16, 4), QPointF(20, 8));
      line2(QPointF(16, 28), QPointF(12, 24));
      line2(QPointF(16, 28), QPointF(20, 24));
      break;
    // A diagonal from top left to bottom right; the next case is its mirror image.
    case 32642:
      line2(QPointF(6, 6), QPointF(26, 26));
      break;
    case 32643:
      line2(QPointF(26, 6), QPointF(6, 26));
      break;
    case 32646:
    case 32640:
      line2(QPointF(16, 4), QPointF(16, 28));
      line2(QPointF(4, 16), QPointF(28, 16));
      break;
    case 32514: {  // wait: an hourglass
      QPainterPath g;
      g.moveTo(9, 4);
      g.lineTo(23, 4);
      g.lineTo(16, 16);
      g.lineTo(23, 28);
      g.lineTo(9, 28);
      g.lineTo(16, 16);
      g.closeSubpath();
      outlined(g);
      break;
    }
    case 32648:  // no
      p.setPen(QPen(Qt::red, 3));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(6, 6, 20, 20));
      p.drawLine(QPointF(9, 9), QPointF(23, 23));
      break;
    default: {
      QPainterPath a;
      a.addRect(QRectF(12, 12, 8, 8));
      outlined(a);
    }
  }
  return img;
}

// Draws two ids as a small window and returns early; the rest are a coloured shape with a mark.
// 32513 is a red disc with X, 32515 a yellow triangle with an exclamation mark, 32514 a blue disc
// with a question mark, and any other a blue disc with i.
QImage DrawSystemIcon(UINT id) {
  QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
  img.fill(0);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  QColor fill = id == 32513 ? QColor(200, 0, 0) : id == 32515 ? QColor(240, 200, 0) : QColor(0, 80, 200);
  if (id == 32512 || id == 32517) {
    p.fillRect(QRectF(2, 4, 28, 24), QColor(255, 255, 255));
    p.fillRect(QRectF(2, 4, 28, 6), QColor(10, 36, 106));
    p.setPen(Qt::black);
    p.drawRect(QRectF(2, 4, 27, 23));
    return img;
  }
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  if (id == 32515) {
    p.drawPolygon(QPolygonF({QPointF(16, 2), QPointF(30, 29), QPointF(2, 29)}));
  } else {
    p.drawEllipse(QRectF(2, 2, 28, 28));
  }
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(20);
  f.setBold(true);
  p.setFont(f);
  p.setPen(id == 32515 ? Qt::black : Qt::white);
  const char* mark = id == 32513 ? "X" : id == 32514 ? "?" : id == 32515 ? "!" : "i";
  p.drawText(QRectF(0, 4, 32, 28), Qt::AlignCenter, QString::fromLatin1(mark));
  return img;
}

// Returns one handle per system cursor or icon for the whole process, drawn on first request. The
// application object must exist before anything is drawn.
HICON SharedSystem(UINT id, bool cursor) {
  EnsureGuiApp();
  static std::mutex m;
  // The kind is part of the key because the same number means different things: 32513 is the
  // I-beam as a cursor and the red disc as an icon.
  static std::map<std::pair<bool, UINT>, HICON> cache;
  // Held while drawing too, so two threads asking at once cannot register two handles for one id.
  std::lock_guard<std::mutex> g(m);
  auto it = cache.find({cursor, id});
  if (it != cache.end()) return it->second;
  POINT hot{16, 16};
  QImage img = cursor ? DrawCursorShape(id, hot) : DrawSystemIcon(id);
  auto o = std::make_shared<IconObj>();
  o->image = img;
  o->isIcon = !cursor;
  o->hotspot = hot;
  o->shared = true;
  o->stock = true;
  // Lets QtStandardCursorId recognize the handle later; icons keep 0.
  o->standardCursor = cursor ? int(id) : 0;
  HICON h = static_cast<HICON>(Register(o));
  cache[{cursor, id}] = h;
  return h;
}
}  // namespace

HICON IconFromBytes(const void* data, size_t size, bool cursor, int cx, int cy) {
  // Both measures must be positive to ask for a size; otherwise the picture keeps its own.
  QSize want = cx > 0 && cy > 0 ? QSize(cx, cy) : QSize();
  QImage img = DecodeImage(data, size, cursor ? "cur" : nullptr, want);
  // Cursor data that does not decode as a cursor gets a second try as an icon.
  if (img.isNull() && cursor) img = DecodeImage(data, size, "ico", want);
  if (img.isNull()) return nullptr;
  // DecodeImage returns only the nearest size, so the rest is made up by scaling, without keeping
  // proportions.
  if (want.isValid() && img.size() != want) img = img.scaled(want, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  POINT hot{0, 0};
  // 22 bytes are the head and one entry, enough for the hot spot's last byte at offset 13. Both
  // numbers are 16-bit with the low byte first.
  if (cursor && size >= 6 + 16) {
    // .cur directory entries keep the hot spot where icons keep planes and depth
    const BYTE* p = static_cast<const BYTE*>(data);
    hot = POINT{LONG(p[6 + 4] | (p[6 + 5] << 8)), LONG(p[6 + 6] | (p[6 + 7] << 8))};
  }
  return IconFromImage(img, !cursor, hot);
}

}  // namespace qtui

using namespace qtui;

// ---- registration -------------------------------------------------------------------------------
BOOL QtRegisterResource(HINSTANCE module, LPCWSTR type, LPCWSTR name, const void* data, DWORD size) {
  // Null data is accepted only together with size 0, which registers an empty resource.
  if (!type || !name || (!data && size)) return FALSE;
  Registry& r = Reg();
  std::lock_guard<std::mutex> g(r.lock);
  HINSTANCE m = Module(module);
  // Has to run before the next line, because indexing modules creates the module and it would then
  // no longer look new.
  if (!r.modules.count(m)) r.order.push_back(m);
  auto& slot = r.modules[m][Key::Of(type)][Key::Of(name)];
  // Registering the same name again keeps its Entry and replaces the bytes, so an HRSRC already
  // given out refers to the new data. Pointers to the bytes must then be fetched again.
  if (!slot) slot = std::make_unique<Entry>();
  const BYTE* p = static_cast<const BYTE*>(data);
  // The bytes are copied; the caller may free its own at once.
  slot->data.assign(p, p + size);
  return TRUE;
}

BOOL QtUnregisterResource(HINSTANCE module, LPCWSTR type, LPCWSTR name) {
  if (!type || !name) return FALSE;
  Registry& r = Reg();
  std::lock_guard<std::mutex> g(r.lock);
  auto m = r.modules.find(Module(module));
  if (m == r.modules.end()) return FALSE;
  auto t = m->second.find(Key::Of(type));
  if (t == m->second.end()) return FALSE;
  auto n = t->second.find(Key::Of(name));
  if (n == t->second.end()) return FALSE;
  // Moved aside instead of destroyed, since an HRSRC is the entry's address and a caller may still
  // hold it.
  r.removed.push_back(std::move(n->second));
  t->second.erase(n);
  return TRUE;
}

BOOL QtRegisterBitmapResource(HINSTANCE module, LPCWSTR name, HBITMAP bitmap) {
  std::vector<BYTE> dib = PackedDibOf(bitmap);
  if (dib.empty()) return FALSE;
  return QtRegisterResource(module, RT_BITMAP, name, dib.data(), DWORD(dib.size()));
}

BOOL QtRegisterBitmapFileResource(HINSTANCE module, LPCWSTR name, const void* bmp, DWORD size) {
  if (!bmp || size < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return FALSE;
  const BYTE* p = static_cast<const BYTE*>(bmp);
  if (p[0] != 'B' || p[1] != 'M') return FALSE;
  // A trial decode, so a broken file is refused at registration and not at the first load.
  HBITMAP check = BitmapFromBmpFile(p, size, true);
  if (!check) return FALSE;
  DeleteObject(check);
  // Stored without the file header, the packed form LoadBitmapW decodes.
  return QtRegisterResource(module, RT_BITMAP, name, p + sizeof(BITMAPFILEHEADER),
                            DWORD(size - sizeof(BITMAPFILEHEADER)));
}

BOOL QtRegisterIconResource(HINSTANCE module, LPCWSTR name, HICON icon) {
  auto o = IconOf(icon);
  if (!o) return FALSE;
  // The resource holds a complete icon file, directory and image together, which is what
  // IconFromBytes expects on loading.
  std::vector<BYTE> ico = EncodeImage(o->image, "ico");
  if (ico.empty()) return FALSE;
  return QtRegisterResource(module, RT_GROUP_ICON, name, ico.data(), DWORD(ico.size()));
}

BOOL QtRegisterCursorResource(HINSTANCE module, LPCWSTR name, HCURSOR cursor) {
  auto o = IconOf(cursor);
  if (!o) return FALSE;
  std::vector<BYTE> cur = EncodeImage(o->image, "ico");
  // The writes below reach offset 13, inside the first directory entry, which ends at byte 22.
  if (cur.size() < 22) return FALSE;
  // Turn the icon file into a cursor file: type 2 and the hot spot.
  cur[2] = 2;
  // Low byte first: a hot spot of 300 is stored as 44 and 1, and IconFromBytes reads it back the
  // same way.
  cur[6 + 4] = BYTE(o->hotspot.x);
  cur[6 + 5] = BYTE(o->hotspot.x >> 8);
  cur[6 + 6] = BYTE(o->hotspot.y);
  cur[6 + 7] = BYTE(o->hotspot.y >> 8);
  return QtRegisterResource(module, RT_GROUP_CURSOR, name, cur.data(), DWORD(cur.size()));
}

namespace {

// CString::LoadString's lookup: the resource module, the program, then every
// module with strings.
bool LoadAnyString(UINT id, std::u16string& out) {
  HINSTANCE first = AfxGetResourceHandle(), program = AfxGetInstanceHandle();
  Registry& r = Reg();
  std::lock_guard<std::mutex> g(r.lock);
  // The first two modules may turn up again in r.order; that costs a repeated lookup but does not
  // change which string wins.
  std::vector<HINSTANCE> order{first, program};
  order.insert(order.end(), r.order.begin(), r.order.end());
  for (HINSTANCE m : order) {
    auto it = r.strings.find({m, id & 0xFFFF});
    if (it != r.strings.end()) {
      out = it->second;
      return true;
    }
  }
  return false;
}

}  // namespace

BOOL QtRegisterStringResource(HINSTANCE module, UINT id, LPCWSTR text) {
  if (!text) return FALSE;
  // The static makes this run once, even with several threads. CString's lookup is therefore
  // connected to the registry from the first string registered with a text.
  static const bool loaderSet = [] {
    qtstr::SetStringLoader(LoadAnyString);
    return true;
  }();
  (void)loaderSet;
  Registry& r = Reg();
  std::lock_guard<std::mutex> g(r.lock);
  HINSTANCE m = Module(module);
  // A module with strings only is still listed, so LoadAnyString searches it when neither the
  // resource module nor the program has the id.
  if (!r.modules.count(m)) {
    r.modules[m];
    r.order.push_back(m);
  }
  // An id registered again takes the new text.
  r.strings[{m, id & 0xFFFF}] = text;
  return TRUE;
}

// Returns 0 for a handle that is no cursor or not one of the system's.
UINT QtStandardCursorId(HCURSOR cursor) {
  auto o = IconOf(cursor);
  return o ? UINT(o->standardCursor) : 0;
}

// ---- lookups ---------------------------------------------------------------------------------------
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
  // The two arguments change places here, because Find wants the type first.
  return reinterpret_cast<HRSRC>(Find(module, type, name));
}

// The language is ignored; one entry exists per module, type and name.
HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD) { return FindResourceW(module, name, type); }

// Hands out the registry's own bytes without a copy, so the result is not the caller's to free.
HGLOBAL LoadResource(HMODULE, HRSRC res) {
  auto* e = reinterpret_cast<Entry*>(res);
  return e ? static_cast<HGLOBAL>(e->data.data()) : nullptr;
}

// The handle already is the address of the data.
LPVOID LockResource(HGLOBAL h) { return h; }

DWORD SizeofResource(HMODULE, HRSRC res) {
  auto* e = reinterpret_cast<Entry*>(res);
  return e ? DWORD(e->data.size()) : 0;
}

// Nothing to release, since the registry keeps owning the bytes.
BOOL FreeResource(HGLOBAL) { return FALSE; }

HBITMAP LoadBitmapW(HINSTANCE inst, LPCWSTR name) {
  Entry* e = Find(inst, RT_BITMAP, name);
  if (!e) return nullptr;
  return BitmapFromPackedDib(e->data.data(), e->data.size(), 0, false);
}

// Loads bitmaps, icons and cursors from a file or from the registry. Any other type, or a null
// name, gives null.
HANDLE LoadImageW(HINSTANCE inst, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  if (!name) return nullptr;
  if (type == IMAGE_BITMAP) {
    HBITMAP hb = nullptr;
    bool dib = (flags & LR_CREATEDIBSECTION) != 0;
    if (flags & LR_LOADFROMFILE) {
      // Windows-style paths are accepted by turning backslashes into slashes.
      QFile f(QString::fromUtf16(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
      if (!f.open(QIODevice::ReadOnly)) return nullptr;
      QByteArray bytes = f.readAll();
      hb = BitmapFromBmpFile(reinterpret_cast<const BYTE*>(bytes.constData()), size_t(bytes.size()), dib);
    } else {
      Entry* e = Find(inst, RT_BITMAP, name);
      if (!e) return nullptr;
      hb = BitmapFromPackedDib(e->data.data(), e->data.size(), 0, dib);
    }
    if (hb && (cx > 0 || cy > 0)) {
      QImage img = ImageOfBitmap(hb);
      // A measure of 0 keeps the picture's own: a 20x10 bitmap loaded with cx 40 and cy 0 becomes
      // 40x10.
      QSize s(cx > 0 ? cx : img.width(), cy > 0 ? cy : img.height());
      if (s != img.size()) {
        DeleteObject(hb);
        hb = BitmapFromImage(img.scaled(s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
      }
    }
    return hb;
  }
  if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
    bool cursor = type == IMAGE_CURSOR;
    // The system's default size fills in only measures left at 0.
    if ((flags & LR_DEFAULTSIZE) && cx == 0) cx = GetSystemMetrics(cursor ? SM_CXCURSOR : SM_CXICON);
    if ((flags & LR_DEFAULTSIZE) && cy == 0) cy = GetSystemMetrics(cursor ? SM_CYCURSOR : SM_CYICON);
    if (flags & LR_LOADFROMFILE) {
      QFile f(QString::fromUtf16(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
      if (!f.open(QIODevice::ReadOnly)) return nullptr;
      QByteArray bytes = f.readAll();
      return IconFromBytes(bytes.constData(), size_t(bytes.size()), cursor, cx, cy);
    }
    // Without a module, a number means a system cursor or icon; icon ids below the system range
    // give null.
    if (!inst && IS_INTRESOURCE(name)) {
      UINT id = UINT(reinterpret_cast<ULONG_PTR>(name));
      return cursor ? LoadCursorW(nullptr, name) : (id >= 32512 ? LoadIconW(nullptr, name) : nullptr);
    }
    Entry* e = Find(inst, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON, name);
    if (!e) return nullptr;
    return IconFromBytes(e->data.data(), e->data.size(), cursor, cx, cy);
  }
  return nullptr;
}

HICON LoadIconW(HINSTANCE inst, LPCWSTR name) {
  if (!inst) {
    if (!IS_INTRESOURCE(name)) return nullptr;
    UINT id = UINT(reinterpret_cast<ULONG_PTR>(name));
    // Outside this range DrawSystemIcon would still draw its general disc, so other ids are turned
    // away here.
    if (id < 32512 || id > 32518) return nullptr;
    return SharedSystem(id, false);
  }
  Entry* e = Find(inst, RT_GROUP_ICON, name);
  if (!e) return nullptr;
  // Module icons are brought to 32x32 whatever sizes the resource holds; LoadImageW is the way to
  // another size.
  HICON h = IconFromBytes(e->data.data(), e->data.size(), false, 32, 32);
  if (auto o = IconOf(h)) o->shared = true;  // LoadIcon's icons are shared
  return h;
}

HCURSOR LoadCursorW(HINSTANCE inst, LPCWSTR name) {
  if (!inst) {
    if (!IS_INTRESOURCE(name)) return nullptr;
    UINT id = UINT(reinterpret_cast<ULONG_PTR>(name));
    // Only listed ids get a cursor. Without the list, any number would end up with the fallback
    // box of DrawCursorShape.
    static const UINT known[] = {32512, 32513, 32514, 32515, 32516, 32640, 32641, 32642,
                                 32643, 32644, 32645, 32646, 32648, 32649, 32650, 32651};
    if (std::find(std::begin(known), std::end(known), id) == std::end(known)) return nullptr;
    return SharedSystem(id, true);
  }
  Entry* e = Find(inst, RT_GROUP_CURSOR, name);
  if (!e) return nullptr;
  // With no size asked for, the first readable image is used as it is.
  HCURSOR h = IconFromBytes(e->data.data(), e->data.size(), true, 0, 0);
  if (auto o = IconOf(h)) o->shared = true;
  return h;
}

HCURSOR LoadCursorFromFileW(LPCWSTR file) {
  // Zero sizes without LR_DEFAULTSIZE keep the file's own picture size.
  return static_cast<HCURSOR>(LoadImageW(nullptr, file, IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE));
}

HICON CreateIconFromResourceEx(PBYTE bits, DWORD size, BOOL fIcon, DWORD, int cx, int cy, UINT) {
  if (!bits || size == 0) return nullptr;
  // IconFromBytes asks whether it is a cursor, hence the negation.
  return IconFromBytes(bits, size, !fIcon, cx, cy);
}

// Looks in the given module only, unlike LoadAnyString. Returns the number of characters without
// the terminator, and 0 with an emptied buffer if the id is unknown.
int LoadStringW(HINSTANCE inst, UINT id, LPWSTR buf, int cch) {
  if (!buf) return 0;
  Registry& r = Reg();
  std::lock_guard<std::mutex> g(r.lock);
  auto it = r.strings.find({Module(inst), id & 0xFFFF});
  if (it == r.strings.end()) {
    if (cch > 0) buf[0] = 0;
    return 0;
  }
  const std::u16string& s = it->second;
  // In this mode buf is really the address of a pointer. The string stays the registry's and may
  // move if the same id is registered again.
  if (cch == 0) {
    // The read-only string itself.
    *reinterpret_cast<const WCHAR**>(buf) = s.c_str();
    return int(s.size());
  }
  // Cut to leave room for the terminator: "Portfolio" with cch 5 becomes "Port" and returns 4.
  int n = std::min<int>(int(s.size()), cch - 1);
  std::memcpy(buf, s.data(), size_t(n) * 2);
  buf[n] = 0;
  return n;
}

HINSTANCE AfxGetInstanceHandle() { return reinterpret_cast<HINSTANCE>(GetModuleHandleW(nullptr)); }

// Until AfxSetResourceHandle sets a module, and again after it is given null, this is the program
// itself.
HINSTANCE AfxGetResourceHandle() { return g_resourceHandle ? g_resourceHandle : AfxGetInstanceHandle(); }

void AfxSetResourceHandle(HINSTANCE h) { g_resourceHandle = h; }

// Searches the resource module, then the program, then all modules in order of registration. If
// none has the resource, the resource module is returned, so the result alone does not prove that
// it exists.
HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type) {
  if (Find(AfxGetResourceHandle(), type, name)) return AfxGetResourceHandle();
  if (Find(AfxGetInstanceHandle(), type, name)) return AfxGetInstanceHandle();
  std::vector<HINSTANCE> order;
  {
    // The list is copied and the lock released before the loop, because Find takes the same lock
    // and would otherwise block forever.
    std::lock_guard<std::mutex> g(Reg().lock);
    order = Reg().order;
  }
  for (HINSTANCE m : order)
    if (Find(m, type, name)) return m;
  return AfxGetResourceHandle();
}
