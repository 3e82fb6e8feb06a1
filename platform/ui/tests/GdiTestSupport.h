// A memory DC over a 32-bit top-down DIB section whose pixels the tests
// read directly.
#pragma once

#include "Gdi.h"
#include "UserDraw.h"

#include <gtest/gtest.h>

#include <string>

namespace gditest {

// Owns the DC, the bitmap and, through the bitmap, the memory behind bits_. Copying is deleted
// because two owners would release the same handles.
class Canvas {
 public:
  Canvas(int w, int h, COLORREF fill = RGB(255, 255, 255)) : w_(w), h_(h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    // A negative height puts row 0 first in memory, and 32-bit rows need no padding, so pixel (x,
    // y) is simply bits_[y * w_ + x].
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bm_ = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, bm_);
    Fill(fill);
  }
  ~Canvas() {
    // The bitmap has to leave the DC before DeleteObject, which fails on a bitmap that is still
    // selected.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bm_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bm_; }
  int width() const { return w_; }
  int height() const { return h_; }
  // The pixel as a COLORREF (alpha ignored).
  COLORREF At(int x, int y) const {
    DWORD v = bits_[size_t(y) * size_t(w_) + size_t(x)];
    // The DIB stores 0x00RRGGBB and a COLORREF is 0x00BBGGRR: 0x00FF0000 in memory comes back as
    // RGB(255, 0, 0), which is 0x000000FF.
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  DWORD Raw(int x, int y) const { return bits_[size_t(y) * size_t(w_) + size_t(x)]; }
  void Fill(COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    RECT r{0, 0, w_, h_};
    FillRect(dc_, &r, b);
    DeleteObject(b);
  }
  int Count(COLORREF c, const RECT* area = nullptr) const {
    RECT r = area ? *area : RECT{0, 0, w_, h_};
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (At(x, y) == c) ++n;
    return n;
  }
  int CountNot(COLORREF c, const RECT* area = nullptr) const {
    RECT r = area ? *area : RECT{0, 0, w_, h_};
    return (r.right - r.left) * (r.bottom - r.top) - Count(c, &r);
  }
  // Bounding box of the pixels that differ from c.
  RECT InkBox(COLORREF c) const {
    // Starts inverted so that the first differing pixel sets all four sides; right and bottom are
    // exclusive, so one pixel at (3, 4) gives {3, 4, 4, 5}. With no such pixel the inverted box is
    // returned.
    RECT b{w_, h_, -1, -1};
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        if (At(x, y) != c) {
          b.left = std::min<LONG>(b.left, x);
          b.top = std::min<LONG>(b.top, y);
          b.right = std::max<LONG>(b.right, x + 1);
          b.bottom = std::max<LONG>(b.bottom, y + 1);
        }
    return b;
  }
  std::string Snapshot() const {
    return std::string(reinterpret_cast<const char*>(bits_), size_t(w_) * size_t(h_) * 4);
  }

 private:
  int w_, h_;
  HBITMAP bm_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
  DWORD* bits_ = nullptr;
};

}  // namespace gditest
