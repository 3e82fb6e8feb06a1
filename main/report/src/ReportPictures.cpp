#include "ReportPictures.h"

#include <mutex>
#include <vector>

#include "DrawnPicture.h"

namespace {

using Gdiplus::Color;
using Gdiplus::PointF;

Color Rgb(int r, int g, int b) { return Color(BYTE(255), BYTE(r), BYTE(g), BYTE(b)); }

void Polygon(Gdiplus::Graphics& g, const Color& c, std::vector<PointF> points) {
  Gdiplus::SolidBrush brush(c);
  g.FillPolygon(&brush, points.data(), static_cast<INT>(points.size()));
}

void Disc(Gdiplus::Graphics& g, const Color& c, float x, float y, float d) {
  Gdiplus::SolidBrush brush(c);
  g.FillEllipse(&brush, x, y, d, d);
}

// An arrow filling the cell: up for a buy, down for a sell.
void Arrow(Gdiplus::Graphics& g, const Color& c, bool bUp) {
  if (bUp)
    Polygon(g, c, {{8, 1}, {15, 8}, {11, 8}, {11, 15}, {5, 15}, {5, 8}, {1, 8}});
  else
    Polygon(g, c, {{8, 15}, {15, 8}, {11, 8}, {11, 1}, {5, 1}, {5, 8}, {1, 8}});
}

// A square button with a "+" (add) in the colours of one state, at the top y.
void PlusButton(Gdiplus::Graphics& g, float y, const Color& face, const Color& edge, const Color& mark) {
  Gdiplus::SolidBrush fill(face);
  g.FillRectangle(&fill, 1.f, y + 1, 14.f, 14.f);
  Gdiplus::Pen border(edge, 1);
  g.DrawRectangle(&border, 1.5f, y + 1.5f, 13.f, 13.f);
  Gdiplus::SolidBrush plus(mark);
  g.FillRectangle(&plus, 4.f, y + 7, 8.f, 2.f);
  g.FillRectangle(&plus, 7.f, y + 4, 2.f, 8.f);
}

}  // namespace

void RegisterReportPictures() {
  static std::once_flag s_once;
  std::call_once(s_once, [] {
    // hold: an amber disc with a level bar
    RegisterDrawnPicture(726, 16, 16, [](Gdiplus::Graphics& g) {
      Disc(g, Rgb(232, 160, 32), 1, 1, 14);
      Gdiplus::SolidBrush bar(Rgb(255, 255, 255));
      g.FillRectangle(&bar, 4.f, 7.f, 8.f, 2.f);
    });
    RegisterDrawnPicture(727, 16, 16, [](Gdiplus::Graphics& g) { Arrow(g, Rgb(230, 40, 40), true); });
    RegisterDrawnPicture(728, 16, 16, [](Gdiplus::Graphics& g) { Arrow(g, Rgb(32, 176, 64), false); });
    // wait: a grey ring
    RegisterDrawnPicture(729, 16, 16, [](Gdiplus::Graphics& g) {
      Gdiplus::Pen ring(Rgb(150, 150, 156), 2);
      g.DrawEllipse(&ring, 2.f, 2.f, 12.f, 12.f);
      Disc(g, Rgb(150, 150, 156), 6, 6, 4);
    });
    // in a user block: a blue square with a white tick
    RegisterDrawnPicture(730, 16, 16, [](Gdiplus::Graphics& g) {
      Gdiplus::SolidBrush fill(Rgb(40, 110, 210));
      g.FillRectangle(&fill, 1.f, 1.f, 14.f, 14.f);
      Gdiplus::Pen tick(Rgb(255, 255, 255), 2);
      const PointF points[] = {{4, 8}, {7, 11}, {12, 5}};
      g.DrawLines(&tick, points, 3);
    });
    RegisterDrawnPicture(731, 16, 48, [](Gdiplus::Graphics& g) {
      PlusButton(g, 0, Rgb(56, 60, 68), Rgb(120, 126, 136), Rgb(220, 220, 220));
      PlusButton(g, 16, Rgb(72, 110, 170), Rgb(140, 180, 230), Rgb(255, 255, 255));
      PlusButton(g, 32, Rgb(40, 80, 140), Rgb(100, 140, 200), Rgb(230, 230, 230));
    });
  });
}
