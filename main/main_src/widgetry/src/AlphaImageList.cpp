/*
 * Turns one bitmap resource into three parallel image lists (the picture as loaded, a darkened
 * copy and a grey one) and draws any of them by look number. Create has to succeed first:
 * AddBitmap and Draw test m_nWidth, which Create sets only at its end. In colour mode 1 AddBitmap
 * reads the pixels out, computes the two copies and adds one bitmap to each list. At depth 4 only
 * the normal list is filled, and Draw produces the disabled look on the fly.
 */
#include "AlphaImageList.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The common-controls library's major version; 0 when it cannot be asked.
DWORD CommonControlsMajor() {
  HMODULE lib = ::LoadLibraryW(u"comctl32.dll");
  if (!lib) return 0;
  DWORD major = 0;
  if (auto get = reinterpret_cast<DLLGETVERSIONPROC>(::GetProcAddress(lib, "DllGetVersion"))) {
    DLLVERSIONINFO info{};
    // DllGetVersion reads cbSize to learn which structure it was handed, so it is set before the
    // call.
    info.cbSize = sizeof info;
    if (get(&info) == S_OK) major = info.dwMajorVersion;
  }
  ::FreeLibrary(lib);
  return major;
}

// The weighted brightness goes through a square root, which lifts the middle tones: a grey of 64
// gives 255 * sqrt(64 / 255), stored as 127.
BYTE Grey(BYTE r, BYTE g, BYTE b) {
  return static_cast<BYTE>(255 * std::sqrt((0.299 * r + 0.587 * g + 0.114 * b) / 255));
}
// The power 1.4 lowers the middle tones and leaves the ends alone: 128 becomes 97, while 0 and 255
// stay.
BYTE Darker(BYTE c) { return static_cast<BYTE>(255 * std::pow(c / 255.0, 1.4)); }

// A bottom-up 32-bit section of 24-bit rows: opaque, the mask colour clear
// (the lists draw by alpha; the mask colour still marks what is not drawn).
HBITMAP MakeOpaqueSection(int w, int h, const std::vector<BYTE>& rows) {
  // Rows of a DIB are padded to four bytes: 5 pixels take 15 bytes but a stride of 16. AddBitmap
  // lays out the rows with the same formula, and the two must agree.
  const int stride = ((w * 24 + 31) / 32) * 4;
  std::vector<BYTE> out(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const BYTE* in = &rows[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3];
      BYTE* px = &out[(static_cast<size_t>(y) * w + x) * 4];
      px[0] = in[0], px[1] = in[1], px[2] = in[2];
      // The bytes lie in the order blue, green, red while RGB takes red first, hence the reversed
      // indices.
      px[3] = RGB(in[2], in[1], in[0]) == CAlphaImageList::kMaskColor ? 0 : 255;
    }
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  // A positive height means bottom-up, the order in which the rows arrive, so they can be copied
  // without flipping.
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* dst = nullptr;
  HBITMAP section = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &dst, nullptr, 0);
  if (section && dst) std::memcpy(dst, out.data(), out.size());
  return section;
}

// A bottom-up section of the format holding the rows.
HBITMAP MakeSection(int w, int h, int bits, const std::vector<BYTE>& rows) {
  if (bits == 24) return MakeOpaqueSection(w, h, rows);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = static_cast<WORD>(bits);
  bi.bmiHeader.biCompression = BI_RGB;
  void* dst = nullptr;
  HBITMAP section = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &dst, nullptr, 0);
  if (section && dst) std::memcpy(dst, rows.data(), rows.size());
  return section;
}

}  // namespace

CAlphaImageList::CAlphaImageList() = default;

CAlphaImageList::~CAlphaImageList() {
  m_ImageNormal.DeleteImageList();
  m_ImageDarkened.DeleteImageList();
  m_ImageDisabled.DeleteImageList();
}

int CAlphaImageList::Create(int nWidth, int nHeight, int nColorMode, int nInitial) {
  // The size is invalid until everything below has worked, so after a failed Create the other
  // methods refuse to run.
  m_nWidth = m_nHeight = -1;
  m_ImageNormal.DeleteImageList();
  m_ImageDarkened.DeleteImageList();
  m_ImageDisabled.DeleteImageList();
  if (nColorMode == 1)
    m_nColorDepth = CommonControlsMajor() > 5 ? 32 : 24;
  else
    m_nColorDepth = 4;
  const UINT flags = (m_nColorDepth == 32 ? ILC_COLOR32 : m_nColorDepth == 24 ? ILC_COLOR24 : ILC_COLOR4) | ILC_MASK;
  if (!m_ImageNormal.Create(nWidth, nHeight, flags, nInitial, 1)) return 0;
  // Depth 4 needs no second and third list, because Draw uses only the normal one there.
  if (nColorMode == 1 && (!m_ImageDarkened.Create(nWidth, nHeight, flags, nInitial, 1) ||
                          !m_ImageDisabled.Create(nWidth, nHeight, flags, nInitial, 1)))
    return 0;
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  return 1;
}

int CAlphaImageList::AddBitmap(UINT nResourceId) {
  if (m_nWidth <= 0) return 0;
  LPCWSTR name = MAKEINTRESOURCEW(nResourceId);
  auto loaded = static_cast<HBITMAP>(
      ::LoadImageW(AfxFindResourceHandle(name, RT_BITMAP), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!loaded) return 0;
  CBitmap source;
  source.Attach(loaded);
  // At depth 4 the mask colour alone gives transparency, and no copies are computed.
  if (m_nColorDepth == 4) return m_ImageNormal.Add(&source, kMaskColor) >= 0 ? 1 : 0;

  BITMAP bm{};
  if (!source.GetBitmap(&bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return 0;
  // the depth the resource was stored with (the loaded section may be wider)
  HINSTANCE module = AfxFindResourceHandle(name, RT_BITMAP);
  HRSRC res = ::FindResourceW(module, name, RT_BITMAP);
  // A bitmap resource starts directly with its info header, without a file header, so the stored
  // depth can be read from its first bytes.
  const auto* head = res ? static_cast<const BITMAPINFOHEADER*>(::LockResource(::LoadResource(module, res))) : nullptr;
  const int stored =
      head && ::SizeofResource(module, res) >= sizeof(BITMAPINFOHEADER) ? head->biBitCount : bm.bmBitsPixel;
  // Alpha is used only if both the lists and the resource have 32 bits. An 8-bit resource in
  // 32-bit lists takes the 24-bit path with the mask colour.
  const int bits = m_nColorDepth == 32 && stored == 32 ? 32 : 24;
  const int w = bm.bmWidth, h = bm.bmHeight;
  const int stride = ((w * bits + 31) / 32) * 4;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = static_cast<WORD>(bits);
  bi.bmiHeader.biCompression = BI_RGB;
  std::vector<BYTE> rows(static_cast<size_t>(stride) * h);
  CClientDC screen(nullptr);
  // GetDIBits converts to the depth asked for and returns the number of rows copied; fewer than h
  // counts as failure.
  if (::GetDIBits(screen.GetSafeHdc(), loaded, 0, static_cast<UINT>(h), rows.data(), &bi, DIB_RGB_COLORS) != h)
    return 0;

  // the grey and darkened copies; in 24 bits the mask colour stays as it is
  std::vector<BYTE> grey = rows, dark = rows;
  const int step = bits / 8;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t at = static_cast<size_t>(y) * stride + static_cast<size_t>(x) * step;
      const BYTE b = rows[at], g = rows[at + 1], r = rows[at + 2];
      // A greyed or darkened mask pixel would no longer equal the mask colour and would show up as
      // a visible spot.
      if (bits == 24 && RGB(r, g, b) == kMaskColor) continue;
      grey[at] = grey[at + 1] = grey[at + 2] = Grey(r, g, b);
      for (int c = 0; c < 3; ++c) dark[at + c] = Darker(rows[at + c]);
    }
  }
  CBitmap normal, greyed, darkened;
  normal.Attach(MakeSection(w, h, bits, rows));
  greyed.Attach(MakeSection(w, h, bits, grey));
  darkened.Attach(MakeSection(w, h, bits, dark));
  if (!normal.GetSafeHandle() || !greyed.GetSafeHandle() || !darkened.GetSafeHandle()) return 0;
  bool ok;
  if (bits == 32) {
    // No mask bitmap is needed, as the alpha bytes carry the transparency; the cast picks the
    // overload that takes one.
    ok = m_ImageNormal.Add(&normal, static_cast<CBitmap*>(nullptr)) >= 0;
    // With ok placed last, the add runs even after an earlier one failed, and the failure is still
    // remembered.
    ok = m_ImageDisabled.Add(&greyed, static_cast<CBitmap*>(nullptr)) >= 0 && ok;
    ok = m_ImageDarkened.Add(&darkened, static_cast<CBitmap*>(nullptr)) >= 0 && ok;
  } else {
    ok = m_ImageNormal.Add(&normal, kMaskColor) >= 0;
    ok = m_ImageDisabled.Add(&greyed, kMaskColor) >= 0 && ok;
    ok = m_ImageDarkened.Add(&darkened, kMaskColor) >= 0 && ok;
  }
  return ok ? 1 : 0;
}

int CAlphaImageList::Draw(CDC* pDC, CPoint pt, int nLook, int nImage) {
  if (m_nWidth <= 0 || !pDC) return 0;
  if (m_nColorDepth != 4) {
    CImageList* list = nLook == 0   ? &m_ImageNormal
                       : nLook == 1 ? &m_ImageDarkened
                       : nLook == 2 ? &m_ImageDisabled
                                    : nullptr;
    return list && list->Draw(pDC, nImage, pt, ILD_NORMAL) ? 1 : 0;
  }
  if (nLook < 0 || nLook > 2) return 0;
  // Depth 4 has no darkened list, so look 1 is drawn like look 0.
  if (nLook < 2) return m_ImageNormal.Draw(pDC, nImage, pt, ILD_NORMAL) ? 1 : 0;
  // the disabled look: the image's shape embossed in the highlight and shadow colours
  struct {
    BITMAPINFOHEADER head;
    // A 1-bit DIB expects its two colours right behind the header, so both sit in one structure.
    // Entry 0 stays black from the zero initialisation.
    RGBQUAD colors[2];
  } mono{};
  mono.head.biSize = sizeof(BITMAPINFOHEADER);
  mono.head.biWidth = m_nWidth;
  mono.head.biHeight = m_nHeight;
  mono.head.biPlanes = 1;
  mono.head.biBitCount = 1;
  mono.colors[1] = RGBQUAD{255, 255, 255, 0};
  void* bits = nullptr;
  CBitmap shape;
  if (!shape.Attach(
          ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&mono), DIB_RGB_COLORS, &bits, nullptr, 0)))
    return 0;
  CDC mem;
  if (!mem.CreateCompatibleDC(pDC)) return 0;
  CBitmap* old = mem.SelectObject(&shape);
  // On white, the transparent parts of the image turn into white bits and only its dark parts stay
  // black. The old colour is put back because later draws use the same list.
  const COLORREF back = m_ImageNormal.SetBkColor(RGB(255, 255, 255));
  const BOOL drawn = m_ImageNormal.Draw(&mem, nImage, CPoint(0, 0), ILD_NORMAL);
  m_ImageNormal.SetBkColor(back);
  if (drawn) {
    // paint the brush where the shape is black, keep the rest
    constexpr DWORD kPaintWhereBlack = 0xB8074A;
    CBrush light(::GetSysColor(COLOR_3DHILIGHT)), shadow(::GetSysColor(COLOR_3DSHADOW));
    CBrush* oldBrush = pDC->SelectObject(&light);
    // The highlight goes first, one pixel down and right; the shadow then covers it except along
    // the edges, which gives the engraved look.
    pDC->BitBlt(pt.x + 1, pt.y + 1, m_nWidth, m_nHeight, &mem, 0, 0, kPaintWhereBlack);
    pDC->SelectObject(&shadow);
    pDC->BitBlt(pt.x, pt.y, m_nWidth, m_nHeight, &mem, 0, 0, kPaintWhereBlack);
    // Both brushes are destroyed at the end of this block, so neither may still be selected in the
    // caller's DC.
    pDC->SelectObject(oldBrush);
  }
  mem.SelectObject(old);
  return drawn ? 1 : 0;
}

// The handles still belong to this object and end with it or with the next Create.
HIMAGELIST CAlphaImageList::GetImageList(int nLook) {
  switch (nLook) {
    case 0: return m_ImageNormal.GetSafeHandle();
    case 1: return m_ImageDarkened.GetSafeHandle();
    case 2: return m_ImageDisabled.GetSafeHandle();
    default: return nullptr;
  }
}
