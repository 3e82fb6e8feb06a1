/*
 * Keeps a bitmap as a GDI DIB section, so that GDI calls and direct byte access work on the same
 * memory. LoadBuffer, Create and Copy share SetBitmapExt, which makes the section from the header
 * and colours in m_DIBinfo and then m_Palette from the section. Rows lie bottom-up, so y in the
 * pixel methods counts from the lowest line. Colours exist twice: m_DIBinfo.arColors serves pixel
 * lookups and Save, the section's own table serves GDI. Drawing selects the section into m_MemDC
 * between GetMemoryDC and ReleaseMemoryDC. The static drawing helpers at the end work on their
 * arguments alone.
 */
#include "DIBSectionLite.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CDIBSectionLite, CObject)

namespace {

constexpr int kMaxPixels = 1 << 28;  // what a section can hold

// RGBQUAD stores blue first, so the r, g, b arguments are turned round here.
RGBQUAD Quad(BYTE r, BYTE g, BYTE b) { return RGBQUAD{b, g, r, 0}; }

// Ten fixed colours at each end, a colour cube on the levels 0, 44, 86, 135,
// 192, 255 (without black and white) and a grey ramp between them.
struct StdColorsInit {
  // t needs room for 256 entries: 10 + (216 - 2) + 22 + 10 = 256. CreateHalftonePalette relies on
  // this order, taking black at 0, white at 255 and eight entries from either end.
  explicit StdColorsInit(RGBQUAD* t) {
    // clang-format off
    const BYTE first[10][3] = {{0, 0, 0}, {0, 0, 128}, {0, 128, 0}, {0, 128, 128}, {128, 0, 0}, {128, 0, 128},
                               {128, 128, 0}, {192, 192, 192}, {192, 220, 192}, {240, 202, 166}};
    const BYTE last[10][3] = {{240, 251, 255}, {164, 160, 160}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0},
                              {0, 255, 255}, {255, 0, 0}, {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
    const BYTE greys[22] = {17, 24, 30, 37, 44, 52, 60, 68, 77, 86, 95, 105, 114, 125, 146, 157, 168, 180, 204, 216,
                            229, 242};
    // clang-format on
    const BYTE levels[6] = {0, 44, 86, 135, 192, 255};
    int n = 0;
    for (auto& c : first) t[n++] = Quad(c[0], c[1], c[2]);
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) {
          if ((r == 0 && g == 0 && b == 0) || (r == 5 && g == 5 && b == 5)) continue;
          t[n++] = Quad(levels[r], levels[g], levels[b]);
        }
    for (BYTE v : greys) t[n++] = Quad(v, v, v);
    for (auto& c : last) t[n++] = Quad(c[0], c[1], c[2]);
  }
};

// The weights add up to 100, so white stays 255 and the result fits a BYTE. The division
// truncates: pure red gives 7650 / 100 = 76.
int Grey(int r, int g, int b) { return (r * 30 + g * 59 + b * 11) / 100; }

// Zero marks the depths that do not keep blue, green and red in separate bytes; CompoundDIB tests
// for it before it does byte arithmetic.
int BytesPerPixel(int bits) { return bits == 32 ? 4 : bits == 24 ? 3 : 0; }

}  // namespace

RGBQUAD CDIBSectionLite::ms_StdColors[256];
// Must stay below the definition of ms_StdColors. Objects in one source file are initialised in
// order, so the table is filled during static initialisation, before main runs.
static const StdColorsInit s_stdColorsInit(CDIBSectionLite::ms_StdColors);

// DeleteObject reads the open flag of the memory DC and the bitmap handle, so both need their
// starting values before this body runs.
CDIBSectionLite::CDIBSectionLite() { DeleteObject(); }

CDIBSectionLite::~CDIBSectionLite() {
  DeleteObject();
  m_Palette.DeleteObject();
  m_MemDC.DeleteDC();
}

// Brings the object back to its empty state; the creating methods call it first, so a failed
// creation leaves no old image behind. Calling it twice does no harm, because handles are cleared
// once freed.
void CDIBSectionLite::DeleteObject() {
  // GDI does not delete a bitmap that is still selected into a DC, so m_MemDC has to let go of it
  // first.
  ReleaseMemoryDC(TRUE);
  if (m_hBitmap) ::DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
  m_ppvBits = nullptr;
  m_Palette.DeleteObject();
  std::memset(&m_DIBinfo, 0, sizeof(m_DIBinfo));
  m_iColorDataType = DIB_RGB_COLORS;
  m_iColorTableSize = 0;
}

// Number of RGBQUAD entries that follow the header. For the direct-colour depths with BI_BITFIELDS
// these are the three channel masks, not colours.
int CDIBSectionLite::NumColorEntries(int nBitsPerPixel, int nCompression, DWORD biClrUsed) {
  int n = 0;
  switch (nBitsPerPixel) {
    case 1: n = 2; break;
    case 4: n = 16; break;
    case 8: n = 256; break;
    case 16:
    case 24:
    case 32: n = nCompression == BI_BITFIELDS ? 3 : 0; break;
  }
  // A smaller count in the header wins, a larger one is ignored: at 8 bits, 16 gives 16 entries
  // and 300 gives 256. Callers with 256-entry tables depend on this upper bound.
  if (biClrUsed != 0 && biClrUsed <= static_cast<DWORD>(n)) n = static_cast<int>(biClrUsed);
  return n;
}

// Rounds a row up to a multiple of four bytes, as DIBs require. Ten pixels at 24 bits need 30
// bytes: (240 + 31) >> 5 is 8 words, so 32 bytes.
int CDIBSectionLite::BytesPerLine(int nWidth, int nBitsPerPixel) { return ((nWidth * nBitsPerPixel + 31) >> 5) << 2; }

int CDIBSectionLite::UsesPalette(CDC* pDC) { return pDC && (pDC->GetDeviceCaps(RASTERCAPS) & RC_PALETTE) ? 1 : 0; }

// Does no range check, so callers test InImage or keep y between 0 and the height. Row 0 is the
// bottom line of the picture.
BYTE* CDIBSectionLite::Row(int y) const {
  return m_ppvBits + static_cast<size_t>(y) * static_cast<size_t>(BytesPerLine(GetWidth(), GetBitCount()));
}

bool CDIBSectionLite::InImage(int x, int y) const {
  return m_ppvBits && x >= 0 && y >= 0 && x < GetWidth() && y < GetHeight();
}

// ---- creating ----------------------------------------------------------------------------------

BOOL CDIBSectionLite::SetBitmap(UINT nIDResource) { return SetBitmap(MAKEINTRESOURCEW(nIDResource)); }

// The loaded handle is only a source to copy from: the other SetBitmap makes its own section, so
// the handle is deleted here whether or not that worked.
BOOL CDIBSectionLite::SetBitmap(LPCTSTR lpszResourceName) {
  HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
  HBITMAP h = static_cast<HBITMAP>(::LoadImageW(hInst, lpszResourceName, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!h) {
    DeleteObject();
    return FALSE;
  }
  const BOOL ok = SetBitmap(h, nullptr);
  ::DeleteObject(h);
  return ok;
}

// Copies the picture into a new section and leaves hBitmap with the caller. If pPalette is given,
// its colours go into the new table and the blit matches the pixels to them.
BOOL CDIBSectionLite::SetBitmap(HBITMAP hBitmap, CPalette* pPalette) {
  DeleteObject();
  if (!hBitmap) return FALSE;
  DIBSECTION ds{};
  BITMAP bm{};
  // For a DIB section GetObject fills the whole DIBSECTION, for other bitmaps just the BITMAP
  // part, which comes first in it. Either way dsBm is usable.
  if (::GetObjectW(hBitmap, sizeof(ds), &ds) >= static_cast<int>(sizeof(BITMAP)))
    bm = ds.dsBm;
  else if (!::GetObjectW(hBitmap, sizeof(bm), &bm))
    return FALSE;
  BITMAPINFOHEADER& h = m_DIBinfo.bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = bm.bmWidth;
  // A positive height makes the new section bottom-up, the layout that Row and the pixel methods
  // count on.
  h.biHeight = std::abs(bm.bmHeight);
  h.biPlanes = 1;
  h.biBitCount = bm.bmBitsPixel;
  // BI_RGB at 16 bits means 5-5-5 words, so a source with another 16-bit layout is converted by
  // the blit below.
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(BytesPerLine(h.biWidth, h.biBitCount) * h.biHeight);
  m_iColorTableSize = h.biBitCount == 1 ? 2 : h.biBitCount == 4 ? 16 : h.biBitCount == 8 ? 256 : 0;

  CWindowDC screen(nullptr);
  // An indexed bitmap whose colour table cannot be read is refused, because its pixel values would
  // have no meaning.
  if (m_iColorTableSize && !GetColorTableEntries(screen.GetSafeHdc(), hBitmap)) {
    DeleteObject();
    return FALSE;
  }
  // Has to come before CreateDIBSection: it writes the colours into m_DIBinfo, and the section
  // takes its table from there.
  if (pPalette) SetPalette(pPalette);
  void* bits = nullptr;
  m_hBitmap = ::CreateDIBSection(screen.GetSafeHdc(), m_DIBinfo, m_iColorDataType, &bits, nullptr, 0);
  m_ppvBits = static_cast<BYTE*>(bits);
  if (!m_hBitmap || !m_ppvBits) {
    DeleteObject();
    return FALSE;
  }
  // Has to come after CreateDIBSection, since CreatePalette reads the colours back from the
  // finished section.
  if (!pPalette) CreatePalette();
  CDC src, dst;
  src.CreateCompatibleDC(&screen);
  dst.CreateCompatibleDC(&screen);
  // hBitmap must not be selected into another DC at this point, because GDI allows a bitmap in one
  // DC at a time.
  HGDIOBJ oldSrc = ::SelectObject(src, hBitmap);
  HGDIOBJ oldDst = ::SelectObject(dst, m_hBitmap);
  const BOOL ok = dst.BitBlt(0, 0, GetWidth(), GetHeight(), &src, 0, 0, SRCCOPY);
  ::SelectObject(src, oldSrc);
  ::SelectObject(dst, oldDst);
  ::GdiFlush();
  if (!ok) {
    DeleteObject();
    return FALSE;
  }
  return TRUE;
}

// GDI gives out a section's colours only through a DC that has it selected, hence the temporary
// DC. Returns the number of entries read, 0 on failure.
UINT CDIBSectionLite::GetColorTableEntries(HDC hdc, HBITMAP hBitmap) {
  if (!m_iColorTableSize) return 0;
  HDC mem = ::CreateCompatibleDC(hdc);
  HGDIOBJ old = ::SelectObject(mem, hBitmap);
  const UINT n = ::GetDIBColorTable(mem, 0, static_cast<UINT>(m_iColorTableSize), m_DIBinfo.arColors);
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
  return n;
}

// Makes the section from a header, its colours and optional pixel data. Neither pointer may lead
// into this object's own m_DIBinfo or bits, because DeleteObject wipes them first; Copy works from
// local copies for that reason.
BOOL CDIBSectionLite::SetBitmapExt(LPBITMAPINFO lpBitmapInfo, LPVOID lpBits) {
  DeleteObject();
  if (!lpBitmapInfo) return FALSE;
  const BITMAPINFOHEADER& in = lpBitmapInfo->bmiHeader;
  // Top-down images, which have a negative height, are refused along with empty ones. The product
  // is taken as long long so that it cannot overflow before the comparison.
  if (in.biWidth <= 0 || in.biHeight <= 0 || in.biPlanes != 1 ||
      static_cast<long long>(in.biWidth) * in.biHeight > kMaxPixels) {
    return FALSE;
  }
  m_iColorTableSize = NumColorEntries(in.biBitCount, static_cast<int>(in.biCompression), in.biClrUsed);
  m_DIBinfo.bmiHeader = in;
  m_DIBinfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // The caller has to supply as many entries after the header as NumColorEntries works out from
  // it.
  std::memcpy(m_DIBinfo.arColors, lpBitmapInfo->bmiColors, sizeof(RGBQUAD) * static_cast<size_t>(m_iColorTableSize));
  CWindowDC screen(nullptr);
  void* bits = nullptr;
  m_hBitmap = ::CreateDIBSection(screen.GetSafeHdc(), m_DIBinfo, m_iColorDataType, &bits, nullptr, 0);
  m_ppvBits = static_cast<BYTE*>(bits);
  if (!m_hBitmap || !m_ppvBits) {
    DeleteObject();
    return FALSE;
  }
  const DWORD total = static_cast<DWORD>(BytesPerLine(GetWidth(), GetBitCount())) * static_cast<DWORD>(GetHeight());
  // A size of 0 is allowed for BI_RGB and means that the caller gave none, so lpBits must then
  // hold the full image.
  if (m_DIBinfo.bmiHeader.biSizeImage == 0) m_DIBinfo.bmiHeader.biSizeImage = total;
  if (lpBits) {
    // never past the section's own memory, whatever the header says
    std::memcpy(m_ppvBits, lpBits, std::min(m_DIBinfo.bmiHeader.biSizeImage, total));
    ::GdiFlush();
  }
  if (!CreatePalette()) {
    DeleteObject();
    return FALSE;
  }
  return TRUE;
}

// Makes an image without pixel data. Sizes are not tested here but in SetBitmapExt, and the fourth
// argument is ignored.
BOOL CDIBSectionLite::Create(int nWidth, int nHeight, int nBitCount, int) {
  DeleteObject();
  // Rounds up to a depth in the list: 5 becomes 8, and 16 becomes 24. A 16-bit request therefore
  // yields an image with three bytes a pixel.
  const int bits = nBitCount <= 1    ? 1
                   : nBitCount == 2  ? 2
                   : nBitCount <= 4  ? 4
                   : nBitCount <= 8  ? 8
                   : nBitCount <= 24 ? 24
                                     : 32;
  DIBINFO info{};
  BITMAPINFOHEADER& h = info.bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = nWidth;
  h.biHeight = nHeight;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bits);
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(nHeight) * static_cast<DWORD>(BytesPerLine(nWidth, bits));
  h.biClrUsed = bits == 1 ? 2 : bits == 2 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
  h.biClrImportant = bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
  SetBitmapExt(info);
  return TRUE;
}

// The current image survives if the file cannot be opened or read, because only LoadBuffer clears
// it.
BOOL CDIBSectionLite::Load(LPCTSTR lpszFileName) {
  if (!lpszFileName) return FALSE;
  std::vector<BYTE> data;
  try {
    CFile f;
    // Other programs may not write while the file is open, so the length taken next still holds
    // for the read.
    if (!f.Open(lpszFileName, CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
    const ULONGLONG size = f.GetLength();
    // The two headers take 14 + 40 = 54 bytes. The upper limit keeps the size within the UINT that
    // Read takes.
    if (size < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) || size > (ULONGLONG(1) << 31)) return FALSE;
    data.resize(static_cast<size_t>(size));
    if (f.Read(data.data(), static_cast<UINT>(size)) != size) return FALSE;
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  return LoadBuffer(data.data(), data.size());
}

// Takes a complete BMP file in memory. The old image is dropped at once, so on failure the object
// is empty. The data is copied and need not outlive the call.
BOOL CDIBSectionLite::LoadBuffer(const void* pData, size_t nSize) {
  DeleteObject();
  const BYTE* p = static_cast<const BYTE*>(pData);
  if (!p || nSize < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return FALSE;
  BITMAPFILEHEADER fh;
  // Headers are copied out rather than read in place: the first is 14 bytes long, so the second is
  // not aligned in the buffer.
  std::memcpy(&fh, p, sizeof(fh));
  // The letters BM, read as a little-endian word.
  if (fh.bfType != 0x4D42) return FALSE;
  DIBINFO info{};
  std::memcpy(&info.bmiHeader, p + sizeof(fh), sizeof(BITMAPINFOHEADER));
  const BITMAPINFOHEADER& h = info.bmiHeader;
  if (h.biSize != sizeof(BITMAPINFOHEADER)) return FALSE;
  // a header the section and the pixel operations can take: bottom-up rows,
  // known depths, no run-length compression, a size that fits
  if (h.biWidth <= 0 || h.biHeight <= 0 || h.biPlanes != 1) return FALSE;
  if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 16 && h.biBitCount != 24 &&
      h.biBitCount != 32)
    return FALSE;
  // Bit masks make sense only for direct colours; for indexed images NumColorEntries would count a
  // plain colour table instead.
  if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && h.biBitCount >= 16)) return FALSE;
  if (static_cast<long long>(h.biWidth) * h.biHeight > kMaxPixels) return FALSE;
  const int colors = NumColorEntries(h.biBitCount, static_cast<int>(h.biCompression), h.biClrUsed);
  // An 8-bit file with the full table gives 14 + 40 + 1024 = 1078, and a shorter buffer is refused
  // before the table is copied.
  const size_t tableEnd = sizeof(fh) + sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * static_cast<size_t>(colors);
  if (tableEnd > nSize) return FALSE;
  std::memcpy(info.arColors, p + sizeof(fh) + sizeof(BITMAPINFOHEADER), sizeof(RGBQUAD) * static_cast<size_t>(colors));
  if (fh.bfOffBits > nSize || fh.bfOffBits < sizeof(fh) + sizeof(BITMAPINFOHEADER)) return FALSE;
  // Computed in 64 bits so that the size can be compared with the rest of the buffer without
  // wrapping.
  const unsigned long long want = static_cast<unsigned long long>(BytesPerLine(h.biWidth, h.biBitCount)) *
                                  static_cast<unsigned long long>(h.biHeight);
  const unsigned long long have = nSize - fh.bfOffBits;
  // A file that ends early still loads with the rows it has. If 3000 bytes are needed and 2000 are
  // left, 2000 are copied.
  const DWORD bytes = static_cast<DWORD>(std::min(want, have));
  // Zero must not go further, because SetBitmapExt takes a biSizeImage of 0 as not given and would
  // copy a full image from a buffer that has no pixels left.
  if (bytes == 0) return FALSE;
  // This replaces the value from the file and limits how much SetBitmapExt reads from the buffer.
  info.bmiHeader.biSizeImage = bytes;
  return SetBitmapExt(info, const_cast<BYTE*>(p + fh.bfOffBits));
}

// Writes file header, info header, colour table and pixels, in the order LoadBuffer expects. An
// empty object gives a file of just the two headers.
BOOL CDIBSectionLite::Save(LPCTSTR lpszFileName) {
  if (!lpszFileName) return FALSE;
  // This constructor truncates an existing file and throws a CFileException if it cannot open it.
  // Failed writes throw as well, so callers have to catch.
  CFile f(lpszFileName, CFile::modeCreate | CFile::modeWrite);
  const DWORD total =
      m_ppvBits ? static_cast<DWORD>(BytesPerLine(GetWidth(), GetBitCount())) * static_cast<DWORD>(GetHeight()) : 0;
  // biSizeImage may come from a caller's header and be larger than the section, so the section's
  // real size limits what is read.
  const DWORD image = std::min(m_DIBinfo.bmiHeader.biSizeImage, total);
  const DWORD table = static_cast<DWORD>(sizeof(RGBQUAD)) * static_cast<DWORD>(m_iColorTableSize);
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  fh.bfOffBits = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) + table;
  fh.bfSize = fh.bfOffBits + image;
  // The size is adjusted in a copy so that saving leaves m_DIBinfo unchanged.
  BITMAPINFOHEADER h = m_DIBinfo.bmiHeader;
  h.biSizeImage = image;
  f.Write(&fh, sizeof(fh));
  f.Write(&h, sizeof(h));
  if (table) f.Write(m_DIBinfo.arColors, table);
  if (image) {
    ::GdiFlush();
    f.Write(m_ppvBits, image);
  }
  f.Close();
  return TRUE;
}

// Replaces this image with a copy of Bitmap, its colour table and dither setting. The flush before
// it makes sure that pending GDI drawing has reached the source bits.
int CDIBSectionLite::Copy(CDIBSectionLite& Bitmap) {
  ::GdiFlush();
  // Everything needed is taken into locals before SetBitmapExt empties this object, so copying an
  // image onto itself works too.
  DIBINFO info = Bitmap.m_DIBinfo;
  const int tableSize = Bitmap.m_iColorTableSize;
  const BOOL dither = Bitmap.GetDither();
  std::vector<BYTE> bits;
  if (Bitmap.m_ppvBits) {
    const size_t n = static_cast<size_t>(BytesPerLine(Bitmap.GetWidth(), Bitmap.GetBitCount())) *
                     static_cast<size_t>(Bitmap.GetHeight());
    bits.assign(Bitmap.m_ppvBits, Bitmap.m_ppvBits + n);
  }
  if (!SetBitmapExt(info, bits.empty() ? nullptr : bits.data())) return FALSE;
  if (tableSize) SetColorTable(static_cast<UINT>(tableSize), info.arColors);
  // The palette is derived again from the copied colours; one that was set separately on Bitmap is
  // not carried over.
  CreatePalette();
  SetDither(dither);
  return TRUE;
}

// ---- palette and colour table --------------------------------------------------------------

BOOL CDIBSectionLite::CreateHalftonePalette(CPalette& palette, int nNumColors) {
  palette.DeleteObject();
  // Counts from 1 to 2 give 2 colours and 3 to 16 give 16; anything else, including 0 and negative
  // counts, gives 256.
  int n = 256;
  if (nNumColors >= 1 && nNumColors <= 2)
    n = 2;
  else if (nNumColors >= 3 && nNumColors <= 16)
    n = 16;
  // LOGPALETTE already holds one entry, so there is room for 257 and index 255 is well inside.
  std::vector<BYTE> buf(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * 256);
  LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = static_cast<WORD>(n);
  auto put = [&](int i, const RGBQUAD& q) { lp->palPalEntry[i] = PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, 0}; };
  if (n == 2) {
    put(0, ms_StdColors[0]);
    put(1, ms_StdColors[255]);
  } else if (n == 16) {
    for (int i = 0; i < 8; ++i) put(i, ms_StdColors[i]);
    // 240 + 8 = 248 up to 240 + 15 = 255: the last eight entries of the table, after the first
    // eight.
    for (int i = 8; i < 16; ++i) put(i, ms_StdColors[240 + i]);
  } else {
    for (int i = 0; i < 256; ++i) put(i, ms_StdColors[i]);
  }
  return palette.CreatePalette(lp);
}

// Rebuilds m_Palette from the section's own table, not from arColors, so the section must exist.
// When no colours can be read, a halftone palette takes their place.
BOOL CDIBSectionLite::CreatePalette() {
  m_Palette.DeleteObject();
  if (!m_hBitmap) return FALSE;
  // The depth is tested as well because a BI_BITFIELDS image has a table size of 3, and those
  // entries are masks, not colours.
  if (m_iColorTableSize == 0 || GetBitCount() > 8) return CreateHalftonePalette(m_Palette, 256);
  RGBQUAD table[256];
  HDC mem = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(mem, m_hBitmap);
  const UINT n = ::GetDIBColorTable(mem, 0, static_cast<UINT>(m_iColorTableSize), table);
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
  if (n == 0) return CreateHalftonePalette(m_Palette, m_iColorTableSize);
  std::vector<BYTE> buf(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * 256);
  LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = static_cast<WORD>(n);
  for (UINT i = 0; i < n; ++i)
    lp->palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
  if (!m_Palette.CreatePalette(lp)) return CreateHalftonePalette(m_Palette, m_iColorTableSize);
  return TRUE;
}

// pPalette must not be m_Palette itself, which is deleted before the entries are read. After a
// refused palette the object has none.
BOOL CDIBSectionLite::SetPalette(CPalette* pPalette) {
  m_Palette.DeleteObject();
  if (!pPalette || !pPalette->GetSafeHandle()) return FALSE;
  const int n = pPalette->GetEntryCount();
  if (n < 1 || n > 256) return FALSE;
  std::vector<BYTE> buf(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * 256);
  LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = static_cast<WORD>(n);
  pPalette->GetPaletteEntries(0, static_cast<UINT>(n), lp->palPalEntry);
  return SetLogPalette(lp);
}

// Sets m_Palette and, for indexed images, the colours in m_DIBinfo. SetBitmap gets here before its
// section exists, which is how a given palette reaches the new section.
BOOL CDIBSectionLite::SetLogPalette(LOGPALETTE* pLogPalette) {
  if (!pLogPalette || pLogPalette->palNumEntries < 1 || pLogPalette->palNumEntries > 256) {
    // Falls back to the image's own colours, so a bad argument does not leave an existing section
    // without a palette.
    CreatePalette();
    return FALSE;
  }
  m_Palette.DeleteObject();
  if (!m_Palette.CreatePalette(pLogPalette)) {
    CreatePalette();
    return FALSE;
  }
  // Direct-colour images have no table to update, so the palette alone counts as success.
  if (m_iColorTableSize == 0) return TRUE;
  RGBQUAD q[256];
  for (int i = 0; i < pLogPalette->palNumEntries; ++i) {
    const PALETTEENTRY& e = pLogPalette->palPalEntry[i];
    q[i] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
  }
  return FillDIBColorTable(pLogPalette->palNumEntries, q);
}

// Changes only m_DIBinfo.arColors; an existing section keeps its table until SetColorTable is
// called. Entries beyond the given count stay as they were.
BOOL CDIBSectionLite::FillDIBColorTable(UINT nNumColors, RGBQUAD* pRGB) {
  if (!pRGB || nNumColors == 0 || m_iColorTableSize == 0 || nNumColors > 256) return FALSE;
  // Without biClrUsed the depth decides: 4 bits give 1 << 4 = 16, so of 256 colours passed in only
  // the first 16 are copied.
  UINT limit = m_DIBinfo.bmiHeader.biClrUsed
                   ? m_DIBinfo.bmiHeader.biClrUsed
                   : 1u << std::min(8, m_DIBinfo.bmiHeader.biPlanes * m_DIBinfo.bmiHeader.biBitCount);
  limit = std::min(limit, 256u);
  std::memcpy(m_DIBinfo.arColors, pRGB, sizeof(RGBQUAD) * std::min(nNumColors, limit));
  return TRUE;
}

// Counterpart of FillDIBColorTable: changes the table inside the section, which GDI draws with,
// and leaves arColors alone. The section must not be selected into m_MemDC meanwhile, as it has to
// go into the temporary DC.
BOOL CDIBSectionLite::SetColorTable(UINT nNumColors, RGBQUAD* pColors) {
  if (!m_hBitmap || !pColors || nNumColors == 0 || m_iColorTableSize == 0 || nNumColors > 256) return FALSE;
  HDC mem = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(mem, m_hBitmap);
  const UINT n = ::SetDIBColorTable(mem, 0, nNumColors, pColors);
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
  return n != 0;
}

// ---- drawing -----------------------------------------------------------------------------------

CDC* CDIBSectionLite::GetMemoryDC(CDC* pDC, BOOL bSelectPalette) {
  // Ends an earlier session, so a pointer from a previous call is no longer usable. The returned
  // DC belongs to this object, and callers hand it back with ReleaseMemoryDC instead of deleting
  // it.
  ReleaseMemoryDC(TRUE);
  if (!m_MemDC.CreateCompatibleDC(pDC)) return nullptr;
  // Set before anything is selected, so that ReleaseMemoryDC cleans up from here on.
  m_bMemDCOpen = true;
  m_hOldBitmap = static_cast<HBITMAP>(::SelectObject(m_MemDC, m_hBitmap));
  if (bSelectPalette && UsesPalette(&m_MemDC)) {
    if (!m_Palette.GetSafeHandle()) CreatePalette();
    m_hOldPal = ::SelectPalette(m_MemDC, m_Palette, FALSE);
    ::RealizePalette(m_MemDC);
  }
  ::GdiFlush();
  return &m_MemDC;
}

// Does nothing when no DC is open, so it can be called at any time. The argument is ignored.
BOOL CDIBSectionLite::ReleaseMemoryDC(BOOL) {
  if (!m_bMemDCOpen) return TRUE;
  ::GdiFlush();
  // The old objects go back in before DeleteDC, which frees the section for other DCs and for
  // deletion.
  if (m_hOldBitmap) ::SelectObject(m_MemDC, m_hOldBitmap);
  if (m_hOldPal) ::SelectPalette(m_MemDC, m_hOldPal, FALSE);
  m_hOldBitmap = nullptr;
  m_hOldPal = nullptr;
  m_MemDC.DeleteDC();
  m_bMemDCOpen = false;
  return TRUE;
}

BOOL CDIBSectionLite::Draw(CDC* pDC, CPoint ptDest, BOOL bForceBackground) {
  return Stretch(pDC, ptDest, GetSize(), bForceBackground);
}

// Opens and closes m_MemDC itself, which also ends a session that the caller had started with
// GetMemoryDC.
BOOL CDIBSectionLite::Stretch(CDC* pDC, CPoint ptDest, CSize size, BOOL bForceBackground) {
  if (!m_hBitmap || !pDC) return FALSE;
  // No palette for the memory DC: it is the target DC that needs one, and it gets it below if the
  // device uses palettes.
  CDC* mem = GetMemoryDC(pDC, FALSE);
  if (!mem) return FALSE;
  CPalette* pOldPal = nullptr;
  if (m_Palette.GetSafeHandle() && UsesPalette(pDC)) {
    pOldPal = pDC->SelectPalette(&m_Palette, bForceBackground);
    pDC->RealizePalette();
  }
  BOOL ok;
  if (size == GetSize()) {
    ok = pDC->BitBlt(ptDest.x, ptDest.y, size.cx, size.cy, mem, 0, 0, SRCCOPY);
  } else {
    // Drops surplus pixels instead of combining them. The mode belongs to the caller's DC and is
    // put back afterwards.
    const int oldMode = pDC->SetStretchBltMode(COLORONCOLOR);
    ok = pDC->StretchBlt(ptDest.x, ptDest.y, size.cx, size.cy, mem, 0, 0, GetWidth(), GetHeight(), SRCCOPY);
    pDC->SetStretchBltMode(oldMode);
  }
  if (pOldPal) pDC->SelectPalette(pOldPal, FALSE);
  ReleaseMemoryDC();
  return ok;
}

BOOL CDIBSectionLite::SetDither(BOOL bDither) {
  m_bDither = bDither;
  return TRUE;
}

// ---- pixels ------------------------------------------------------------------------------------

BYTE CDIBSectionLite::GetPixelIndex(int x, int y) const {
  // Outside the image the result is 0, which is also a valid index, so callers that need to tell
  // them apart test the position first.
  if (!InImage(x, y)) return 0;
  const BYTE* row = Row(y);
  switch (GetBitCount()) {
    case 8: return row[x];
    // Two pixels share a byte, the left one in the high half: x = 5 is the low half of byte 2.
    case 4: return (x % 2 == 0) ? static_cast<BYTE>(row[x / 2] >> 4) : static_cast<BYTE>(row[x / 2] & 0x0F);
    // The leftmost pixel is the top bit: x = 10 is bit 7 - 2 = 5 of byte 1.
    case 1: return static_cast<BYTE>((row[x / 8] >> (7 - x % 8)) & 1);
  }
  return 0;
}

// Writes straight into the section's bits and does not flush GDI. Too large an index is cut to the
// bits the depth has, and positions outside are ignored.
void CDIBSectionLite::SetPixelIndex(int x, int y, BYTE i) {
  if (!InImage(x, y)) return;
  BYTE* row = Row(y);
  switch (GetBitCount()) {
    case 8: row[x] = i; break;
    case 4:
      if (x % 2 == 0)
        row[x / 2] = static_cast<BYTE>((row[x / 2] & 0x0F) | ((i & 0x0F) << 4));
      else
        row[x / 2] = static_cast<BYTE>((row[x / 2] & 0xF0) | (i & 0x0F));
      break;
    case 1: {
      // At x = 10 the mask is 1 << 5 = 0x20, so the other seven pixels in the byte keep their
      // values.
      const BYTE mask = static_cast<BYTE>(1 << (7 - x % 8));
      row[x / 8] = static_cast<BYTE>((i & 1) ? (row[x / 8] | mask) : (row[x / 8] & ~mask));
      break;
    }
  }
}

RGBQUAD CDIBSectionLite::GetPaletteColor(BYTE idx) const {
  if (m_ppvBits && m_iColorTableSize && GetBitCount() <= 8 && idx < m_iColorTableSize) return m_DIBinfo.arColors[idx];
  return RGBQUAD{0, 0, 0, 0};
}

// Five-bit channels are only shifted up, so full intensity at 16 bits reads as 31 << 3 = 248
// rather than 255. The fourth byte of a 32-bit pixel is not passed on.
RGBQUAD CDIBSectionLite::GetPixelColor(int x, int y) const {
  if (!InImage(x, y)) return RGBQUAD{0, 0, 0, 0};
  if (GetBitCount() <= 8) return GetPaletteColor(GetPixelIndex(x, y));
  const BYTE* row = Row(y);
  const BYTE* px = GetBitCount() == 32 ? row + x * 4 : row + x * 3;
  if (GetBitCount() == 16) {
    // three-byte units would run past a 16-bit row; read its 5-5-5 word
    const WORD w = static_cast<WORD>(row[x * 2] | (row[x * 2 + 1] << 8));
    return RGBQUAD{static_cast<BYTE>((w & 0x1F) << 3), static_cast<BYTE>(((w >> 5) & 0x1F) << 3),
                   static_cast<BYTE>(((w >> 10) & 0x1F) << 3), 0};
  }
  return RGBQUAD{px[0], px[1], px[2], 0};
}

// On indexed images the colour becomes the nearest table entry, which costs a table search for
// each pixel. At 32 bits the fourth byte keeps its value.
void CDIBSectionLite::SetPixelColor(int x, int y, RGBQUAD c) {
  if (!InImage(x, y)) return;
  if (GetBitCount() <= 8) {
    SetPixelIndex(x, y, GetNearestIndex(c));
    return;
  }
  BYTE* row = Row(y);
  if (GetBitCount() == 16) {
    const WORD w = static_cast<WORD>((c.rgbBlue >> 3) | ((c.rgbGreen >> 3) << 5) | ((c.rgbRed >> 3) << 10));
    row[x * 2] = static_cast<BYTE>(w & 0xFF);
    row[x * 2 + 1] = static_cast<BYTE>(w >> 8);
    return;
  }
  BYTE* px = GetBitCount() == 32 ? row + x * 4 : row + x * 3;
  px[0] = c.rgbBlue;
  px[1] = c.rgbGreen;
  px[2] = c.rgbRed;
}

void CDIBSectionLite::SetPixelColor(int x, int y, COLORREF c) { SetPixelColor(x, y, RGBtoRGBQUAD(c)); }

// Smallest sum of squared channel differences over arColors. On a tie the lower index wins,
// because only a smaller distance replaces the best so far.
BYTE CDIBSectionLite::GetNearestIndex(RGBQUAD c) const {
  if (!m_ppvBits || GetBitCount() > 8 || m_iColorTableSize == 0) return 0;
  // Real distances start at 0, so -1 stands for nothing found yet.
  long best = -1;
  BYTE at = 0;
  for (int i = 0; i < m_iColorTableSize; ++i) {
    const RGBQUAD& e = m_DIBinfo.arColors[i];
    const long dr = e.rgbRed - c.rgbRed, dg = e.rgbGreen - c.rgbGreen, db = e.rgbBlue - c.rgbBlue;
    const long d = dr * dr + dg * dg + db * db;
    if (best < 0 || d < best) {
      best = d;
      at = static_cast<BYTE>(i);
      if (d == 0) break;
    }
  }
  return at;
}

RGBQUAD CDIBSectionLite::RGBtoRGBQUAD(COLORREF cr) { return RGBQUAD{GetBValue(cr), GetGValue(cr), GetRValue(cr), 0}; }

COLORREF CDIBSectionLite::RGBQUADtoRGB(RGBQUAD c) { return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue); }

// ---- whole-image operations ----------------------------------------------------------------

int CDIBSectionLite::MarkColor(COLORREF& clr) {
  if (!m_ppvBits) return 0;
  // clr is taken by reference but not changed. On an indexed image the fill uses the entry nearest
  // to it.
  const RGBQUAD q = RGBtoRGBQUAD(clr);
  for (int y = 0; y < GetHeight(); ++y)
    for (int x = 0; x < GetWidth(); ++x) SetPixelColor(x, y, q);
  ::GdiFlush();
  return 1;
}

// Mixes a into b, with iAlpha from 0 (b stays) to 255 (b becomes a). With a = 200, b = 100 and
// 128: (127 * 100 + 200 * 128) / 255 = 150. Both are treated as single numbers, not as packed
// colours.
void CDIBSectionLite::GetMarkColor(unsigned long a, unsigned long& b, int iAlpha) {
  b = ((255u - static_cast<unsigned long>(iAlpha)) * b + a * static_cast<unsigned long>(iAlpha)) / 255u;
}

// Draws this image over pTarget at x, y counted from the top left. iAlpha has to lie between 0 and
// 255, or the result would not fit a byte; 255 replaces the target and 0 keeps it.
int CDIBSectionLite::CompoundDIB(int x, int y, CDIBSectionLite* pTarget, int iAlpha) {
  if (!m_ppvBits || !pTarget || !pTarget->m_ppvBits) return 0;
  // The target has to be at least as large as this image, even though the loops clip whatever a
  // shifted position pushes over its edge.
  if (pTarget->GetWidth() < GetWidth() || pTarget->GetHeight() < GetHeight()) return 0;
  const int bs = BytesPerPixel(GetBitCount()), bt = BytesPerPixel(pTarget->GetBitCount());
  // Other depths count as done, with the target unchanged.
  if (!bs || !bt) return 1;
  for (int k = 0; k < GetHeight(); ++k) {
    const int ty = y + k;
    if (ty < 0 || ty >= pTarget->GetHeight()) continue;  // rows outside the target
    // k counts down from the top while Row counts up from the bottom. With a height of 10, k = 0
    // is Row(9).
    const BYTE* src = Row(GetHeight() - 1 - k);
    BYTE* dst = pTarget->Row(pTarget->GetHeight() - 1 - ty);
    for (int i = 0; i < GetWidth(); ++i) {
      const int tx = x + i;
      if (tx < 0 || tx >= pTarget->GetWidth()) continue;
      // Both depths store blue, green and red first, so 24-bit and 32-bit images can be mixed. A
      // fourth byte in the target is left alone.
      for (int c = 0; c < 3; ++c) {
        BYTE& t = dst[tx * bt + c];
        t = static_cast<BYTE>((iAlpha * src[i * bs + c] + (255 - iAlpha) * t) / 255);
      }
    }
  }
  ::GdiFlush();
  return 1;
}

// Like the version with iAlpha, but with a weight for each pixel and the opposite sense: 255 in
// the mask keeps the target, 0 shows this image. The mask lies on this image, not on the target.
int CDIBSectionLite::CompoundDIB(int x, int y, CDIBSectionLite* pTarget, CDIBSectionLite* pMask) {
  if (!m_ppvBits || !pTarget || !pMask || !pTarget->m_ppvBits || !pMask->m_ppvBits) return 0;
  if (pTarget->GetWidth() < GetWidth() || pTarget->GetHeight() < GetHeight() || pMask->GetWidth() < GetWidth() ||
      pMask->GetHeight() < GetHeight())
    return 0;
  const int bs = BytesPerPixel(GetBitCount()), bt = BytesPerPixel(pTarget->GetBitCount());
  if (!bs || !bt) return 1;
  const int mb = pMask->GetBitCount();
  const int bm = mb == 8 ? 1 : mb == 24 ? 3 : mb == 32 ? 4 : 0;
  for (int k = 0; k < GetHeight(); ++k) {
    const int ty = y + k;
    if (ty < 0 || ty >= pTarget->GetHeight()) continue;
    const BYTE* src = Row(GetHeight() - 1 - k);
    const BYTE* mask = pMask->Row(pMask->GetHeight() - 1 - k);
    BYTE* dst = pTarget->Row(pTarget->GetHeight() - 1 - ty);
    for (int i = 0; i < GetWidth(); ++i) {
      const int tx = x + i;
      if (tx < 0 || tx >= pTarget->GetWidth()) continue;
      // An 8-bit mask is read as raw values, not through its colour table; deeper masks use their
      // first byte, blue. Any other depth gives 0, so this image covers the target fully.
      const int u = bm ? mask[i * bm] : 0;
      for (int c = 0; c < 3; ++c) {
        BYTE& t = dst[tx * bt + c];
        // With t = 100, source 200 and u = 64: (6400 + 38200) / 255 = 174.
        t = static_cast<BYTE>((t * u + src[i * bs + c] * (255 - u)) / 255);
      }
    }
  }
  ::GdiFlush();
  return 1;
}

int CDIBSectionLite::MakeGray(int) {
  if (!m_ppvBits) return 0;
  const int w = GetWidth(), h = GetHeight();
  switch (GetBitCount()) {
    case 4:
      // The pixels keep their indices; only the colours they refer to turn grey.
      for (int i = 0; i < 16; ++i) {
        RGBQUAD& q = m_DIBinfo.arColors[i];
        const BYTE g = static_cast<BYTE>(Grey(q.rgbRed, q.rgbGreen, q.rgbBlue));
        q = RGBQUAD{g, g, g, 0};
      }
      break;
    case 8:
      // Each index is replaced by the grey level of its colour. That needs the old colours, so the
      // ramp may be written only after the loop.
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const RGBQUAD& q = m_DIBinfo.arColors[GetPixelIndex(x, y)];
          SetPixelIndex(x, y, static_cast<BYTE>(Grey(q.rgbRed, q.rgbGreen, q.rgbBlue)));
        }
      for (int i = 0; i < 256; ++i) m_DIBinfo.arColors[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
      break;
    case 16:
      for (int y = 0; y < h; ++y) {
        BYTE* row = Row(y);
        for (int x = 0; x < w; ++x) {
          const WORD v = static_cast<WORD>(row[x * 2] | (row[x * 2 + 1] << 8));
          const int g5 = (((v >> 5) & 0x1F) * 59 + ((v >> 10) & 0x1F) * 30 + (v & 0x1F) * 11) / 100;
          // 1057 is 1024 + 32 + 1, so the product repeats the five-bit grey in all three fields:
          // 10 becomes 10240 + 320 + 10 = 10570.
          const WORD out = static_cast<WORD>(g5 * 1057);
          row[x * 2] = static_cast<BYTE>(out & 0xFF);
          row[x * 2 + 1] = static_cast<BYTE>(out >> 8);
        }
      }
      break;
    case 24:
    case 32: {
      const int bpp = BytesPerPixel(GetBitCount());
      for (int y = 0; y < h; ++y) {
        BYTE* row = Row(y);
        for (int x = 0; x < w; ++x) {
          BYTE* p = row + x * bpp;
          const BYTE g = static_cast<BYTE>(Grey(p[2], p[1], p[0]));
          p[0] = p[1] = p[2] = g;
        }
      }
      break;
    }
  }
  ::GdiFlush();
  return 1;
}

// Rotates pImage in place, clockwise for positive degrees, and enlarges it to hold all corners.
// The object it is called on is not used.
int CDIBSectionLite::Rotate(CDIBSectionLite* pImage, float fDegrees) {
  if (!pImage || !pImage->m_ppvBits) return 0;
  const double theta = -static_cast<double>(fDegrees) * 3.14159265358979323846 / 180.0;
  const double s = std::sin(theta), c = std::cos(theta);
  const int w = pImage->GetWidth(), h = pImage->GetHeight();
  // the corners at 0 and width / height
  const double xs[4] = {0, double(w), 0, double(w)}, ys[4] = {0, 0, double(h), double(h)};
  double minX = 1e18, maxX = -1e18, minY = 1e18, maxY = -1e18;
  for (int i = 0; i < 4; ++i) {
    const double X = c * xs[i] - s * ys[i], Y = s * xs[i] + c * ys[i];
    minX = std::min(minX, X);
    maxX = std::max(maxX, X);
    minY = std::min(minY, Y);
    maxY = std::max(maxY, Y);
  }
  // The small offset absorbs rounding errors, so that a width of 2.0000000000000004 after a
  // quarter turn gives 2 pixels and not 3.
  const int nw = std::max(1, static_cast<int>(std::ceil(maxX - minX - 1e-9)));
  const int nh = std::max(1, static_cast<int>(std::ceil(maxY - minY - 1e-9)));
  CDIBSectionLite out;
  // Create turns 16 bits into 24, which is why direct colours are moved with GetPixelColor and
  // SetPixelColor and not as raw bytes.
  out.Create(nw, nh, pImage->GetBitCount());
  // A size that SetBitmapExt refuses ends here, with pImage still unchanged.
  if (!out.IsValid()) return 0;
  const bool palette = pImage->GetBitCount() <= 8;
  if (palette) {
    // With the same colours in the same places, indices can be moved as they are, without a search
    // for the nearest colour.
    std::memcpy(out.m_DIBinfo.arColors, pImage->m_DIBinfo.arColors, sizeof(RGBQUAD) * 256);
    out.SetColorTable(static_cast<UINT>(out.m_iColorTableSize), out.m_DIBinfo.arColors);
  }
  // Goes through the target and looks up the source position for each pixel, so rotation leaves no
  // holes between neighbouring pixels.
  for (int Y = 0; Y < nh; ++Y)
    for (int X = 0; X < nw; ++X) {
      const double bx = X + minX, by = Y + minY;
      const int sx = static_cast<int>(s * by + c * bx - 0.5), sy = static_cast<int>(c * by - s * bx - 0.5);
      if (!pImage->InImage(sx, sy)) continue;  // stays 0
      if (palette)
        out.SetPixelIndex(X, Y, pImage->GetPixelIndex(sx, sy));
      else
        out.SetPixelColor(X, Y, pImage->GetPixelColor(sx, sy));
    }
  ::GdiFlush();
  pImage->Copy(out);
  return 1;
}

// ---- static helpers ----------------------------------------------------------------------------

Gdiplus::Status CDIBSectionLite::DrawImageGp(CDC* pDC, Gdiplus::Image* pImage, const CRect& rc) {
  if (!pDC || !pImage || !pDC->GetSafeHdc()) return Gdiplus::InvalidParameter;
  // GDI+ must have been started beforehand. The Graphics object is temporary and finishes with the
  // DC when it goes out of scope.
  Gdiplus::Graphics g(pDC->GetSafeHdc());
  return g.DrawImage(pImage, Gdiplus::Rect(rc.left, rc.top, rc.Width(), rc.Height()));
}

Gdiplus::Status CDIBSectionLite::DrawImageGp(CDC* pDC, Gdiplus::Image* pImage, int x, int y, int xSrc, int ySrc,
                                             int cxSrc, int cySrc) {
  if (!pDC || !pImage || !pDC->GetSafeHdc()) return Gdiplus::InvalidParameter;
  Gdiplus::Graphics g(pDC->GetSafeHdc());
  return g.DrawImage(pImage, x, y, xSrc, ySrc, cxSrc, cySrc, Gdiplus::UnitPixel);
}

Gdiplus::Status CDIBSectionLite::DrawImageGp(CDC* pDC, Gdiplus::Image* pImage, const CRect& rcDest, int xSrc, int ySrc,
                                             int cxSrc, int cySrc) {
  if (!pDC || !pImage || !pDC->GetSafeHdc()) return Gdiplus::InvalidParameter;
  Gdiplus::Graphics g(pDC->GetSafeHdc());
  return g.DrawImage(pImage, Gdiplus::Rect(rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height()), xSrc, ySrc, cxSrc,
                     cySrc, Gdiplus::UnitPixel);
}

// Draws into pRect, but only where pPath and the existing clip overlap.
Gdiplus::Status CDIBSectionLite::DrawImageGp(Gdiplus::Graphics* pGraphics, Gdiplus::Image* pImage, Gdiplus::Rect* pRect,
                                             Gdiplus::GraphicsPath* pPath, Gdiplus::ImageAttributes* pAttributes) {
  if (!pGraphics || !pImage || !pRect || !pPath) return Gdiplus::InvalidParameter;
  Gdiplus::Region saved;
  pGraphics->GetClip(&saved);
  pGraphics->SetClip(pPath, Gdiplus::CombineModeIntersect);
  // The form of DrawImage that takes attributes also wants a source rectangle, so the whole image
  // is given.
  if (pAttributes)
    pGraphics->DrawImage(pImage, *pRect, 0, 0, static_cast<INT>(pImage->GetWidth()),
                         static_cast<INT>(pImage->GetHeight()), Gdiplus::UnitPixel, pAttributes);
  else
    pGraphics->DrawImage(pImage, *pRect);
  pGraphics->SetClip(&saved);
  // Reports the most recent failure, so a failed DrawImage still shows although the clip was
  // restored after it.
  return pGraphics->GetLastStatus();
}

// Copies a scaled piece of pSrcDC and leaves out pixels of colour clrTransparent. The mask first
// cuts a black hole into the target, then the picture is combined into it with OR.
void CDIBSectionLite::TransparentBlt(CDC* pDC, int x, int y, int cx, int cy, CDC* pSrcDC, int xSrc, int ySrc, int cxSrc,
                                     int cySrc, COLORREF clrTransparent) {
  if (!pDC || !pSrcDC || cx <= 0 || cy <= 0) return;
  CDC colour, mask;
  colour.CreateCompatibleDC(pDC);
  mask.CreateCompatibleDC(pDC);
  CBitmap bmColour, bmMask;
  // Made from pDC because a new memory DC holds a monochrome bitmap, and a bitmap compatible with
  // it would have no colours.
  bmColour.CreateCompatibleBitmap(pDC, cx, cy);
  bmMask.CreateBitmap(cx, cy, 1, 1, nullptr);
  CBitmap* oldColour = colour.SelectObject(&bmColour);
  CBitmap* oldMask = mask.SelectObject(&bmMask);
  // Averaging would blend the transparent colour with its neighbours at the edges, and those
  // pixels would no longer match it.
  colour.SetStretchBltMode(COLORONCOLOR);
  colour.StretchBlt(0, 0, cx, cy, pSrcDC, xSrc, ySrc, cxSrc, cySrc, SRCCOPY);
  // In a blit from colour to monochrome, pixels equal to the background colour become 1 and the
  // others 0, so this call decides what the mask marks.
  colour.SetBkColor(clrTransparent);
  mask.BitBlt(0, 0, cx, cy, &colour, 0, 0, SRCCOPY);
  // In the other direction 1 takes the background colour and 0 the text colour. The AND thus turns
  // transparent pixels black and keeps the rest.
  colour.SetBkColor(RGB(0, 0, 0));
  colour.SetTextColor(RGB(255, 255, 255));
  colour.BitBlt(0, 0, cx, cy, &mask, 0, 0, SRCAND);
  // Reversed colours for the target: transparent places get white and survive the AND, while the
  // others turn black and can take the picture.
  const COLORREF oldBk = pDC->SetBkColor(RGB(255, 255, 255));
  const COLORREF oldText = pDC->SetTextColor(RGB(0, 0, 0));
  pDC->BitBlt(x, y, cx, cy, &mask, 0, 0, SRCAND);
  pDC->BitBlt(x, y, cx, cy, &colour, 0, 0, SRCPAINT);
  pDC->SetBkColor(oldBk);
  pDC->SetTextColor(oldText);
  // The bitmaps are destroyed before the DCs, being declared later, so they have to be deselected
  // for GDI to delete them.
  colour.SelectObject(oldColour);
  mask.SelectObject(oldMask);
}

// pBitmap stays with the caller and must not be selected into another DC during the call.
void CDIBSectionLite::DrawBlt(CDC* pDC, int x, int y, int cx, int cy, int xSrc, int ySrc, DWORD dwRop,
                              CBitmap* pBitmap) {
  if (!pDC || !pBitmap) return;
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap* old = mem.SelectObject(pBitmap);
  pDC->BitBlt(x, y, cx, cy, &mem, xSrc, ySrc, dwRop);
  // Takes the caller's bitmap out again before mem is destroyed, so that it can be selected
  // elsewhere or deleted.
  mem.SelectObject(old);
}

// Same as DrawBlt with scaling; the stretch mode of the caller's DC is restored afterwards.
void CDIBSectionLite::DrawStretchDIB(CDC* pDC, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc,
                                     DWORD dwRop, CBitmap* pBitmap) {
  if (!pDC || !pBitmap) return;
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap* old = mem.SelectObject(pBitmap);
  const int oldMode = pDC->SetStretchBltMode(COLORONCOLOR);
  pDC->StretchBlt(x, y, cx, cy, &mem, xSrc, ySrc, cxSrc, cySrc, dwRop);
  pDC->SetStretchBltMode(oldMode);
  mem.SelectObject(old);
}
