#include "WidgetryPictures.h"

#include "AfxWin.h"

#include <mutex>

namespace {

struct T_ScrollColors {
  COLORREF track, edge, glyph, plain, thumb, grip;
};

// clang-format off
const T_ScrollColors kBlack = {RGB(30, 24, 24), RGB(60, 52, 52), RGB(170, 170, 170), RGB(88, 80, 80), RGB(40, 110, 200), RGB(140, 130, 130)};
const T_ScrollColors kWhite = {RGB(240, 240, 240), RGB(215, 215, 215), RGB(96, 96, 96), RGB(200, 200, 200), RGB(90, 150, 230), RGB(150, 150, 150)};
// clang-format on

enum class Part { LeftArrow, RightArrow, Channel, Thumb, PlainThumb };

// A horizontal part: arrows 12 x 12, channel 1 x 12, thumbs 100 x 12.
void DrawPart(CDC& dc, Part part, int w, int h, const T_ScrollColors& c) {
  dc.FillSolidRect(0, 0, w, h, c.track);
  switch (part) {
    case Part::LeftArrow:
    case Part::RightArrow: {
      dc.FillSolidRect(0, 0, w, h, c.edge);
      dc.FillSolidRect(1, 1, w - 2, h - 2, c.track);
      const bool left = part == Part::LeftArrow;
      for (int i = 0; i < 4; ++i) {
        const int x = left ? 4 + i : 7 - i;
        dc.FillSolidRect(x, 6 - i, 1, 2 * i, c.glyph);
      }
      break;
    }
    case Part::Channel:
      dc.FillSolidRect(0, 0, w, 1, c.edge);
      dc.FillSolidRect(0, h - 1, w, 1, c.edge);
      break;
    case Part::Thumb:
    case Part::PlainThumb: {
      const COLORREF fill = part == Part::Thumb ? c.thumb : c.plain;
      dc.FillSolidRect(1, 2, w - 2, h - 4, fill);
      dc.FillSolidRect(2, 1, w - 4, h - 2, fill);
      for (int i = -1; i <= 1; ++i) dc.FillSolidRect(w / 2 + 3 * i, 4, 1, h - 8, c.grip);
      break;
    }
  }
}

HBITMAP MakeBitmap(Part part, int w, int h, bool vertical, const T_ScrollColors& c) {
  // vertical parts are the horizontal ones mirrored over the diagonal
  const int hw = vertical ? h : w, hh = vertical ? w : h;
  void* bits = nullptr;
  HBITMAP hbm = Create24BitDib(nullptr, hw, hh, &bits);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, hbm);
  DrawPart(dc, part, hw, hh, c);
  ::SelectObject(dc, old);
  if (!vertical) return hbm;
  HBITMAP out = Create24BitDib(nullptr, w, h, &bits);
  CDC src, dst;
  src.CreateCompatibleDC(nullptr);
  dst.CreateCompatibleDC(nullptr);
  HGDIOBJ o1 = ::SelectObject(src, hbm), o2 = ::SelectObject(dst, out);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dst.SetPixelV(x, y, src.GetPixel(y, x));
  ::SelectObject(src, o1);
  ::SelectObject(dst, o2);
  ::DeleteObject(hbm);
  return out;
}

void Register(UINT id, Part part, int w, int h, bool vertical, const T_ScrollColors& c) {
  HBITMAP hbm = MakeBitmap(part, w, h, vertical, c);
  QtRegisterBitmapResource(nullptr, MAKEINTRESOURCEW(id), hbm);
  ::DeleteObject(hbm);
}

}  // namespace

void RegisterDrawnBitmap(UINT id, int w, int h, const std::function<void(CDC&)>& draw) {
  void* bits = nullptr;
  HBITMAP hbm = Create24BitDib(nullptr, w, h, &bits);
  if (!hbm) return;
  {
    // the drawing reaches the bitmap when the DC goes
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, hbm);
    draw(dc);
    ::SelectObject(dc, old);
  }
  QtRegisterBitmapResource(nullptr, MAKEINTRESOURCEW(id), hbm);
  ::DeleteObject(hbm);
}

HBITMAP Create24BitDib(HDC hdc, int w, int h, void** bits) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  return ::CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
}

void RegisterWidgetryPictures() {
  static std::once_flag once;
  std::call_once(once, [] {
    // the skin manager's ids: first the black skin's, then the white skin's
    // (whose plain horizontal thumb it names 606)
    struct T_Id {
      UINT black, white;
      Part part;
      int w, h;
      bool vertical;
    };
    // clang-format off
    const T_Id ids[] = {
        {6007, 6008, Part::LeftArrow, 12, 12, false}, {6009, 6010, Part::RightArrow, 12, 12, false},
        {6011, 6012, Part::Channel, 1, 12, false},    {6013, 6014, Part::Thumb, 100, 12, false},
        {6015, 606, Part::PlainThumb, 100, 12, false},
        {6017, 6018, Part::RightArrow, 12, 12, true}, {6019, 6020, Part::LeftArrow, 12, 12, true},
        {6021, 6022, Part::Channel, 12, 1, true},     {6023, 6024, Part::Thumb, 12, 40, true},
        {6025, 6026, Part::PlainThumb, 12, 40, true},
    };
    // clang-format on
    for (const T_Id& i : ids) {
      Register(i.black, i.part, i.w, i.h, i.vertical, kBlack);
      Register(i.white, i.part, i.w, i.h, i.vertical, kWhite);
    }
  });
}
