/*
 * Draws two arrow strips in code and registers them as bitmap resources at most once per process,
 * whichever thread asks first, and builds the font the drop-downs share.
 */
#include "ComboPictures.h"

#include "FontFactory.h"
#include "WidgetryPictures.h"

#include <mutex>

namespace {

// A downward triangle 2 * half - 1 wide at its top, centred on cx.
void Arrow(CDC& dc, int cx, int top, int half, COLORREF c) {
  // With cx 5, top 4 and half 5 the rows are 9, 7, 5, 3 and 1 pixels wide, starting at x 1 and
  // ending at y 8.
  for (int i = 0; i < half; ++i) dc.FillSolidRect(cx - (half - 1 - i), top + i, 2 * (half - 1 - i) + 1, 1, c);
}

}  // namespace

void RegisterComboPictures() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterDrawnBitmap(6005, 12, 24, [](CDC& dc) {
      dc.FillSolidRect(0, 0, 12, 24, RGB(255, 255, 255));
      Arrow(dc, 5, 4, 5, RGB(110, 110, 110));
      dc.FillSolidRect(0, 12, 12, 12, RGB(229, 241, 251));
      Arrow(dc, 5, 16, 5, RGB(36, 124, 222));
    });
    RegisterDrawnBitmap(6135, 16, 25, [](CDC& dc) {
      dc.FillSolidRect(0, 0, 16, 25, RGB(0x27, 0x2C, 0x31));
      Arrow(dc, 7, 4, 5, RGB(0xA0, 0xA0, 0xA0));
      dc.FillSolidRect(0, 12, 16, 1, RGB(0x27, 0x2C, 0x31));
      Arrow(dc, 7, 17, 5, RGB(0xFF, 0xB0, 0x3C));
    });
  });
}

void CreateDropFont(CFont& font, int nCharHeight) {
  CFontFactory factory;
  LOGFONTW lf{};
  // Negative, so the value measures the characters without their internal leading.
  lf.lfHeight = -nCharHeight;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(lf.lfFaceName, factory.GetExistFontName(u"Arial"), LF_FACESIZE);
  font.CreateFontIndirect(&lf);
}
