// Pictures for the control tests: solid or two-tone PNG pictures registered
// as "PNG" resources of the program, as the library's own would be, and
// solid icons.
#pragma once

#include "AfxWin.h"
#include "GdiPlus.h"
#include "TempInstall.h"

#include <string>

namespace wtest {

// A w x h PNG of colour c (the right half in c2 when c2 is given), registered
// under id; false when saving or registering failed.
inline bool RegisterPng(UINT id, COLORREF c, int w = 16, int h = 16, COLORREF c2 = CLR_INVALID) {
  qtest::TempDir dir;
  const auto file = dir / "picture.png";
  {
    Gdiplus::Bitmap bm(w, h);
    Gdiplus::Graphics g(&bm);
    Gdiplus::SolidBrush left(Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)));
    g.FillRectangle(&left, 0, 0, w, h);
    if (c2 != CLR_INVALID) {
      Gdiplus::SolidBrush right(Gdiplus::Color(255, GetRValue(c2), GetGValue(c2), GetBValue(c2)));
      g.FillRectangle(&right, w / 2, 0, w - w / 2, h);
    }
    if (bm.Save(file.u16string().c_str()) != Gdiplus::Ok) return false;
  }
  const std::string bytes = qtest::ReadFile(file);
  return !bytes.empty() &&
         QtRegisterResource(nullptr, u"PNG", MAKEINTRESOURCEW(id), bytes.data(), static_cast<DWORD>(bytes.size()));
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
