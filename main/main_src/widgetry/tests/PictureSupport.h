// Pictures for the control tests: solid or two-tone PNG pictures and strips
// of equal solid-coloured states, registered as "PNG" resources of the
// program as the library's own would be; solid icons; check-box state images.
#pragma once

#include "ImageList.h"
#include "AfxWin.h"
#include "GdiPlus.h"
#include "TempInstall.h"

#include <string>
#include <vector>

namespace wtest {

// The PNG ids the running test registered through RegisterPicture: taken
// away when the test ends (PictureSupport.cpp), so the next test finds the
// library's own pictures again.
std::vector<UINT>& TestPngIds();

// The picture saved as a PNG and registered under id for the running test;
// false when saving or registering failed.
inline bool RegisterPicture(UINT id, Gdiplus::Bitmap& bm) {
  qtest::TempDir dir;
  const auto file = dir / "picture.png";
  if (bm.Save(file.u16string().c_str()) != Gdiplus::Ok) return false;
  const std::string bytes = qtest::ReadFile(file);
  if (bytes.empty() ||
      !QtRegisterResource(nullptr, u"PNG", MAKEINTRESOURCEW(id), bytes.data(), static_cast<DWORD>(bytes.size())))
    return false;
  TestPngIds().push_back(id);
  return true;
}

// A w x h PNG of colour c (the right half in c2 when c2 is given), registered
// under id.
inline bool RegisterPng(UINT id, COLORREF c, int w = 16, int h = 16, COLORREF c2 = CLR_INVALID) {
  Gdiplus::Bitmap bm(w, h);
  Gdiplus::Graphics g(&bm);
  Gdiplus::SolidBrush left(Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)));
  g.FillRectangle(&left, 0, 0, w, h);
  if (c2 != CLR_INVALID) {
    Gdiplus::SolidBrush right(Gdiplus::Color(255, GetRValue(c2), GetGValue(c2), GetBValue(c2)));
    g.FillRectangle(&right, w / 2, 0, w - w / 2, h);
  }
  return RegisterPicture(id, bm);
}

// A strip of states of w x h each, side by side (or one above the other),
// registered under id.
inline bool RegisterStrip(UINT id, int w, int h, const std::vector<COLORREF>& states, bool vertical = false) {
  const int n = static_cast<int>(states.size());
  Gdiplus::Bitmap bm(vertical ? w : n * w, vertical ? n * h : h);
  Gdiplus::Graphics g(&bm);
  for (int i = 0; i < n; ++i) {
    const COLORREF c = states[static_cast<size_t>(i)];
    Gdiplus::SolidBrush br(Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)));
    g.FillRectangle(&br, vertical ? 0 : i * w, vertical ? i * h : 0, w, h);
  }
  return RegisterPicture(id, bm);
}

// Check boxes of 13 x 13 for state images: unused, cleared, partly checked
// (a blue square), checked (a green tick).
inline void CheckStateImages(CImageList& images) {
  images.Create(13, 13, ILC_COLOR24, 4, 0);
  CClientDC screen(nullptr);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap strip;
  strip.CreateCompatibleBitmap(&screen, 52, 13);
  CBitmap* old = dc.SelectObject(&strip);
  dc.FillSolidRect(0, 0, 52, 13, RGB(255, 255, 255));
  for (int i = 1; i < 4; ++i) {
    dc.FillSolidRect(i * 13 + 1, 1, 11, 11, RGB(90, 90, 90));
    dc.FillSolidRect(i * 13 + 2, 2, 9, 9, RGB(255, 255, 255));
    if (i == 2) dc.FillSolidRect(i * 13 + 4, 4, 5, 5, RGB(40, 110, 200));
    if (i == 3) {
      const int ys[7] = {6, 7, 8, 7, 6, 5, 4};
      for (int k = 0; k < 7; ++k) dc.FillSolidRect(i * 13 + 3 + k, ys[k], 1, 2, RGB(0, 130, 0));
    }
  }
  dc.SelectObject(old);
  images.Add(&strip, RGB(1, 2, 3));
}

// A picture of the program's registered for a test's scope: the library's
// own of the same id is found again afterwards.
struct ProgramPng {
  UINT id;
  bool ok;
  ProgramPng(UINT nId, COLORREF c, int w = 16, int h = 16, COLORREF c2 = CLR_INVALID)
      : id(nId), ok(RegisterPng(nId, c, w, h, c2)) {}
  ~ProgramPng() { QtUnregisterResource(nullptr, u"PNG", MAKEINTRESOURCEW(id)); }
  ProgramPng(const ProgramPng&) = delete;
  ProgramPng& operator=(const ProgramPng&) = delete;
};

// Takes away, when it goes, the PNGs of the program's that a test registered
// by other means, for the next test to find the library's own again.
struct ProgramPngIds {
  std::vector<UINT> ids;
  ~ProgramPngIds() {
    for (UINT id : ids) QtUnregisterResource(nullptr, u"PNG", MAKEINTRESOURCEW(id));
  }
};

// A size x size icon of colour c, opaque all over.
inline HICON SolidIcon(COLORREF c, int size = 16) {
  CClientDC screen(nullptr);
  CBitmap colour, mask;
  colour.CreateCompatibleBitmap(&screen, size, size);
  mask.CreateBitmap(size, size, 1, 1, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap* old = dc.SelectObject(&colour);
  dc.FillSolidRect(0, 0, size, size, c);
  dc.SelectObject(&mask);
  dc.FillSolidRect(0, 0, size, size, RGB(0, 0, 0));
  dc.SelectObject(old);
  ICONINFO info{};
  info.fIcon = TRUE;
  info.xHotspot = static_cast<DWORD>(size / 2);
  info.yHotspot = static_cast<DWORD>(size / 2);
  info.hbmColor = static_cast<HBITMAP>(colour.GetSafeHandle());
  info.hbmMask = static_cast<HBITMAP>(mask.GetSafeHandle());
  return ::CreateIconIndirect(&info);
}

}  // namespace wtest
