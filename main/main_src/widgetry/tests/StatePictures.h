// Pictures of control states for the tests: strips of equal solid-coloured
// states, side by side or one above the other, registered as "PNG"
// resources of the program as the library's own would be.
#pragma once

#include "AfxWin.h"
#include "GdiPlus.h"
#include "TempInstall.h"

#include <string>
#include <vector>

namespace wtest {

// Each state is w x h; false when saving or registering failed.
inline bool RegisterStrip(UINT id, int w, int h, const std::vector<COLORREF>& states, bool vertical = false) {
  qtest::TempDir dir;
  const auto file = dir / "strip.png";
  {
    const int n = static_cast<int>(states.size());
    Gdiplus::Bitmap bm(vertical ? w : n * w, vertical ? n * h : h);
    Gdiplus::Graphics g(&bm);
    for (int i = 0; i < n; ++i) {
      const COLORREF c = states[static_cast<size_t>(i)];
      Gdiplus::SolidBrush br(Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)));
      g.FillRectangle(&br, vertical ? 0 : i * w, vertical ? i * h : 0, w, h);
    }
    if (bm.Save(file.u16string().c_str()) != Gdiplus::Ok) return false;
  }
  const std::string bytes = qtest::ReadFile(file);
  return !bytes.empty() &&
         QtRegisterResource(nullptr, u"PNG", MAKEINTRESOURCEW(id), bytes.data(), static_cast<DWORD>(bytes.size()));
}

}  // namespace wtest
