#include "StatusBarPictures.h"

#include <mutex>

#include "DrawnPicture.h"

namespace {

Gdiplus::Color SbpRgb(int r, int g, int b) { return Gdiplus::Color(BYTE(255), BYTE(r), BYTE(g), BYTE(b)); }

// A bell: body, rim and clapper; a cross line when the alarm is off.
void SbpBell(Gdiplus::Graphics& g, const Gdiplus::Color& c, bool bOff) {
  Gdiplus::SolidBrush brush(c);
  const Gdiplus::PointF body[] = {{8, 1.5f}, {12, 4}, {12.5f, 10}, {14.5f, 12.5f}, {1.5f, 12.5f}, {3.5f, 10}, {4, 4}};
  g.FillPolygon(&brush, body, 7);
  g.FillEllipse(&brush, 6.5f, 12.5f, 3.f, 3.f);
  if (bOff) {
    Gdiplus::Pen pen(SbpRgb(210, 60, 60), 1.6f);
    g.DrawLine(&pen, 2.f, 14.f, 14.f, 2.f);
  }
}

// Four rising bars, the first `lit` of them in the lit colour.
void SbpBars(Gdiplus::Graphics& g, int lit, const Gdiplus::Color& on, const Gdiplus::Color& off) {
  for (int i = 0; i < 4; ++i) {
    Gdiplus::SolidBrush b(i < lit ? on : off);
    const float h = 4.f + 4.f * static_cast<float>(i);
    g.FillRectangle(&b, 2.f + 5.f * static_cast<float>(i), 18.f - h, 3.f, h);
  }
}

void SbpClock(Gdiplus::Graphics& g, const Gdiplus::Color& c) {
  Gdiplus::Pen pen(c, 1.5f);
  g.DrawEllipse(&pen, 2.5f, 2.5f, 14.f, 14.f);
  g.DrawLine(&pen, 9.5f, 9.5f, 9.5f, 5.f);
  g.DrawLine(&pen, 9.5f, 9.5f, 13.f, 11.f);
}

}  // namespace

void RegisterStatusBarPictures() {
  static std::once_flag once;
  std::call_once(once, [] {
    // black skin, then white skin ids
    const UINT alarmOn[] = {355, 741}, alarmOff[] = {356, 740}, down[] = {358, 746}, recent[] = {420, 751};
    const UINT levels[4][2] = {{357, 747}, {402, 748}, {470, 749}, {471, 750}};
    for (int s = 0; s < 2; ++s) {
      const Gdiplus::Color on = s == 0 ? SbpRgb(235, 200, 60) : SbpRgb(210, 150, 20);
      const Gdiplus::Color dim = s == 0 ? SbpRgb(90, 90, 96) : SbpRgb(170, 170, 176);
      RegisterDrawnPicture(alarmOn[s], 16, 16, [on](Gdiplus::Graphics& g) { SbpBell(g, on, false); });
      RegisterDrawnPicture(alarmOff[s], 16, 16, [dim](Gdiplus::Graphics& g) { SbpBell(g, dim, true); });
      for (int l = 0; l < 4; ++l) {
        const Gdiplus::Color lit = SbpRgb(40, 200, 80);
        RegisterDrawnPicture(levels[l][s], 20, 18,
                             [l, lit, dim](Gdiplus::Graphics& g) { SbpBars(g, l + 1, lit, dim); });
      }
      RegisterDrawnPicture(down[s], 20, 18, [dim](Gdiplus::Graphics& g) {
        SbpBars(g, 0, dim, dim);
        Gdiplus::Pen pen(SbpRgb(220, 50, 50), 2.f);
        g.DrawLine(&pen, 3.f, 3.f, 17.f, 16.f);
        g.DrawLine(&pen, 17.f, 3.f, 3.f, 16.f);
      });
      const Gdiplus::Color face = s == 0 ? SbpRgb(200, 200, 206) : SbpRgb(80, 80, 90);
      RegisterDrawnPicture(recent[s], 19, 19, [face](Gdiplus::Graphics& g) { SbpClock(g, face); });
    }
  });
}
