// Pictures from and to bytes: packed DIBs and .bmp files, and the formats
// Qt reads (PNG, JPEG, GIF, ICO).
#pragma once

#include "Gdi.h"

#include <QImage>
#include <QSize>

#include <vector>

namespace qtui {

// A bitmap from a packed DIB (header, colour table, bits); bitsOffset 0 means
// the bits follow the colour table. nullptr for malformed or truncated data.
HBITMAP BitmapFromPackedDib(const BYTE* p, size_t size, size_t bitsOffset, bool dibSection);
HBITMAP BitmapFromBmpFile(const BYTE* p, size_t size, bool dibSection);
// A 32-bit bottom-up packed DIB of a bitmap.
std::vector<BYTE> PackedDibOf(HBITMAP hb);
// Decodes bytes (format guessed when null); of several images (icons) the
// one nearest `want` in size.
QImage DecodeImage(const void* data, size_t size, const char* format = nullptr, QSize want = QSize());
std::vector<BYTE> EncodeImage(const QImage& img, const char* format);
// The Qt format name of a GDI+ encoder of the list, or null.
const char* EncoderFormat(const GUID& encoder);
HICON IconFromBytes(const void* data, size_t size, bool cursor, int cx, int cy);

}  // namespace qtui
