#include "TabPictures.h"

#include "AfxWin.h"
#include "WidgetryPictures.h"

#include <mutex>

void RegisterTabPictures() {
  static std::once_flag once;
  std::call_once(once, [] {
    // wide enough for the tabs of a page bar; each tab shows its left edge
    RegisterDrawnBitmap(6123, 200, 22, [](CDC& dc) {
      dc.FillSolidRect(0, 0, 200, 22, RGB(0x3A, 0x3E, 0x46));
      dc.FillSolidRect(0, 0, 200, 1, RGB(0x6A, 0x70, 0x7A));
      dc.FillSolidRect(0, 0, 1, 22, RGB(0x6A, 0x70, 0x7A));
      dc.FillSolidRect(0, 21, 200, 1, RGB(0x1A, 0x1C, 0x1E));
      dc.FillSolidRect(199, 0, 1, 22, RGB(0x1A, 0x1C, 0x1E));
    });
    RegisterDrawnBitmap(6125, 8, 22, [](CDC& dc) { dc.FillSolidRect(0, 0, 8, 22, RGB(0x2A, 0x2E, 0x34)); });
    RegisterDrawnBitmap(6124, 32, 16, [](CDC& dc) {
      dc.FillSolidRect(0, 0, 32, 16, RGB(0xFF, 0x00, 0x00));
      dc.FillSolidRect(3, 3, 10, 10, RGB(0xE0, 0xB0, 0x40));
      dc.FillSolidRect(19, 5, 10, 6, RGB(0x60, 0xB0, 0xE0));
    });
  });
}
