// Pictures for the control tests: solid or two-tone PNG pictures registered
// as "PNG" resources of the program, as the library's own would be.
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

}  // namespace wtest
