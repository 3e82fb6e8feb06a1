// The GDI+ encoder list: the formats Qt can write, under their GDI+ names.
#include "GdiPlus.h"

#include "GdiInternal.h"
#include "ImageCodec.h"
#include "ObjBase.h"

#include <QImageWriter>

#include <cstring>

namespace Gdiplus {

const GUID ImageFormatBMP = {0xb96b3cab, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatJPEG = {0xb96b3cae, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatPNG = {0xb96b3caf, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

namespace {

// One row ties a GDI+ class id to the format name Qt's writer takes. Its pointers refer to
// constants and literals that live as long as the program, so they can be handed out without
// copying.
struct Encoder {
  CLSID clsid;
  const GUID* format;
  const char* qtFormat;
  const char16_t* name;
  const char16_t* description;
  const char16_t* extensions;
  const char16_t* mime;
};

const Encoder kEncoders[] = {
    {{0x557cf400, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}}, &ImageFormatBMP, "bmp",
     u"Built-in BMP Codec", u"BMP", u"*.BMP;*.DIB;*.RLE", u"image/bmp"},
    {{0x557cf401, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}}, &ImageFormatJPEG, "jpeg",
     u"Built-in JPEG Codec", u"JPEG", u"*.JPG;*.JPEG;*.JPE;*.JFIF", u"image/jpeg"},
    {{0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}}, &ImageFormatPNG, "png",
     u"Built-in PNG Codec", u"PNG", u"*.PNG", u"image/png"},
};

// The comma expression runs EnsureGuiApp() before Qt is asked for its formats. The list is read
// once, on the first call, so the size query and the fill that follows it filter the table alike.
bool CanWrite(const Encoder& e) {
  static const QList<QByteArray> writable = (qtui::EnsureGuiApp(), QImageWriter::supportedImageFormats());
  return writable.contains(QByteArray(e.qtFormat));
}

size_t TextBytes(const char16_t* s) { return (std::char_traits<char16_t>::length(s) + 1) * sizeof(char16_t); }

// Must add up the same five strings that GetImageEncoders() packs, the empty DLL name included:
// that one costs 2 bytes for its terminator, while "PNG" costs 8.
size_t TextsOf(const Encoder& e) {
  return TextBytes(e.name) + TextBytes(u"") + TextBytes(e.description) + TextBytes(e.extensions) + TextBytes(e.mime);
}

}  // namespace

Status GetImageEncodersSize(UINT* num, UINT* size) {
  if (!num || !size) return InvalidParameter;
  UINT n = 0;
  size_t bytes = 0;
  for (const Encoder& e : kEncoders)
    if (CanWrite(e)) {
      ++n;
      bytes += sizeof(ImageCodecInfo) + TextsOf(e);
    }
  *num = n;
  *size = UINT(bytes);
  return Ok;
}

// The buffer holds num structs followed by one pool of text that their pointers refer to, so it
// must outlive their use. The count has to equal the one GetImageEncodersSize() gives; the size
// may be larger.
Status GetImageEncoders(UINT num, UINT size, ImageCodecInfo* out) {
  UINT wantNum = 0, wantSize = 0;
  GetImageEncodersSize(&wantNum, &wantSize);
  if (!out || num != wantNum || size < wantSize) return InvalidParameter;
  auto* text = reinterpret_cast<char16_t*>(reinterpret_cast<BYTE*>(out) + sizeof(ImageCodecInfo) * num);
  auto put = [&text](const char16_t* s) {
    const size_t n = std::char_traits<char16_t>::length(s) + 1;
    std::memcpy(text, s, n * sizeof(char16_t));
    const char16_t* at = text;
    text += n;
    return at;
  };
  UINT i = 0;
  for (const Encoder& e : kEncoders) {
    if (!CanWrite(e)) continue;
    // The index moves on only for formats that can be written, so skipped rows leave no gap in the
    // array.
    ImageCodecInfo& c = out[i++];
    c = ImageCodecInfo{};
    c.Clsid = e.clsid;
    c.FormatID = *e.format;
    c.CodecName = put(e.name);
    c.DllName = put(u"");
    c.FormatDescription = put(e.description);
    c.FilenameExtension = put(e.extensions);
    c.MimeType = put(e.mime);
    c.Flags = ImageCodecFlagsEncoder | ImageCodecFlagsSupportBitmap | ImageCodecFlagsBuiltin;
    c.Version = 1;
  }
  return Ok;
}

}  // namespace Gdiplus

// The string belongs to the table and is not to be freed. nullptr means an unknown class id, or a
// known one whose format Qt cannot write here.
const char* qtui::EncoderFormat(const GUID& clsid) {
  for (const auto& e : Gdiplus::kEncoders)
    if (IsEqualGUID(e.clsid, clsid)) return Gdiplus::CanWrite(e) ? e.qtFormat : nullptr;
  return nullptr;
}
