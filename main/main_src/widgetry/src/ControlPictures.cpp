#include "ControlPictures.h"

#include "AfxWin.h"
#include "DrawnPicture.h"
#include "GdiPlus.h"
#include "ImageHelper.h"
#include "ObjBase.h"
#include "WidgetryPictures.h"
#include "Resources.h"

#include <functional>
#include <mutex>
#include <vector>

namespace {

using Gdiplus::Color;
using Gdiplus::PointF;
using Gdiplus::RectF;

class CLibraryGdiplus {
 public:
  CLibraryGdiplus() {
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&m_token, &input, nullptr) != Gdiplus::Ok) AfxThrowNotSupportedException();
  }
  ~CLibraryGdiplus() { Gdiplus::GdiplusShutdown(m_token); }

 private:
  ULONG_PTR m_token = 0;
};

// GDI+ for the library's pictures, started once.
void EnsureGdiplus() { static CLibraryGdiplus gdiplus; }

Color PictureRgb(int r, int g, int b, int a = 255) { return Color(BYTE(a), BYTE(r), BYTE(g), BYTE(b)); }

// Encodes a w x h picture drawn on a transparent canvas as PNG and registers
// it under id, unless a PNG of that id exists already.
// The same for an image of another resource type and file format.
void RegisterDrawnImage(UINT id, LPCWSTR type, LPCWSTR mime, int w, int h,
                        const std::function<void(Gdiplus::Graphics&)>& draw) {
  if (FindResourceW(nullptr, MAKEINTRESOURCEW(id), type)) return;
  Gdiplus::Bitmap bitmap(w, h, Gdiplus::PixelFormat32bppARGB);
  {
    Gdiplus::Graphics g(&bitmap);
    g.Clear(PictureRgb(0, 0, 0, 0));
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    draw(g);
  }
  CLSID png;
  if (GetEncoderClsid(mime, &png) < 0) return;
  IStream* stream = nullptr;
  if (CreateStreamOnHGlobal(nullptr, TRUE, &stream) != S_OK) return;
  if (bitmap.Save(stream, &png) == Gdiplus::Ok) {
    STATSTG stat{};
    LARGE_INTEGER start{};
    if (stream->Stat(&stat, STATFLAG_NONAME) == S_OK && stream->Seek(start, STREAM_SEEK_SET, nullptr) == S_OK) {
      std::vector<BYTE> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
      ULONG got = 0;
      if (!bytes.empty() && stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got) == S_OK &&
          got == bytes.size())
        QtRegisterResource(nullptr, type, MAKEINTRESOURCEW(id), bytes.data(), got);
    }
  }
  stream->Release();
}

void RegisterDrawnPng(UINT id, int w, int h, const std::function<void(Gdiplus::Graphics&)>& draw) {
  RegisterDrawnImage(id, u"PNG", u"image/png", w, h, draw);
}

void Fill(Gdiplus::Graphics& g, const Color& c, std::vector<PointF> points) {
  Gdiplus::SolidBrush brush(c);
  g.FillPolygon(&brush, points.data(), static_cast<INT>(points.size()));
}

void Box(Gdiplus::Graphics& g, const Color& c, float x, float y, float w, float h) {
  Gdiplus::SolidBrush brush(c);
  g.FillRectangle(&brush, x, y, w, h);
}

void Line(Gdiplus::Graphics& g, const Color& c, float width, float x1, float y1, float x2, float y2) {
  Gdiplus::Pen pen(c, width);
  g.DrawLine(&pen, x1, y1, x2, y2);
}

// The tree's expand marks, 16 x 16: a right-pointing triangle while
// collapsed, a down-pointing one while expanded; blue for the selected item.
void RegisterTreeMarks() {
  const Color grey = PictureRgb(120, 120, 120), blue = PictureRgb(34, 124, 237);
  auto collapsed = [](const Color& c) {
    return [c](Gdiplus::Graphics& g) { Fill(g, c, {{5.5f, 3.5f}, {11.5f, 8.0f}, {5.5f, 12.5f}}); };
  };
  auto expanded = [](const Color& c) {
    return [c](Gdiplus::Graphics& g) { Fill(g, c, {{3.5f, 5.5f}, {12.5f, 5.5f}, {8.0f, 11.5f}}); };
  };
  RegisterDrawnPng(6001, 16, 16, collapsed(blue));
  RegisterDrawnPng(6002, 16, 16, expanded(blue));
  RegisterDrawnPng(6003, 16, 16, collapsed(grey));
  RegisterDrawnPng(6004, 16, 16, expanded(grey));
}

// The keyboard-spirit kinds and the workspace markers, 16 x 16, drawn light
// on the list's dark background.
void RegisterListPictures() {
  // a merch: two candles, red and green
  RegisterDrawnPng(6126, 16, 16, [](Gdiplus::Graphics& g) {
    Line(g, PictureRgb(240, 70, 60), 1.0f, 5.0f, 1.5f, 5.0f, 13.5f);
    Box(g, PictureRgb(240, 70, 60), 3.0f, 4.0f, 4.0f, 7.0f);
    Line(g, PictureRgb(60, 200, 100), 1.0f, 11.0f, 3.5f, 11.0f, 15.0f);
    Box(g, PictureRgb(60, 200, 100), 9.0f, 6.0f, 4.0f, 6.0f);
  });
  // a block: four tiles
  RegisterDrawnPng(6127, 16, 16, [](Gdiplus::Graphics& g) {
    const Color c[4] = {PictureRgb(80, 160, 240), PictureRgb(240, 180, 60), PictureRgb(240, 180, 60), PictureRgb(80, 160, 240)};
    for (int i = 0; i < 4; ++i) Box(g, c[i], 2.0f + 7.0f * float(i % 2), 2.0f + 7.0f * float(i / 2), 5.0f, 5.0f);
  });
  // an indicator: a rising line over an axis
  RegisterDrawnPng(6128, 16, 16, [](Gdiplus::Graphics& g) {
    Line(g, PictureRgb(150, 150, 160), 1.0f, 1.5f, 14.5f, 14.5f, 14.5f);
    Line(g, PictureRgb(150, 150, 160), 1.0f, 1.5f, 1.5f, 1.5f, 14.5f);
    const PointF pts[] = {{2.5f, 12.0f}, {6.0f, 7.0f}, {9.0f, 9.5f}, {14.0f, 3.0f}};
    Gdiplus::Pen pen(PictureRgb(240, 200, 60), 1.6f);
    g.DrawLines(&pen, pts, 4);
  });
  // a shortcut: a lightning bolt
  RegisterDrawnPng(6129, 16, 16, [](Gdiplus::Graphics& g) {
    Fill(g, PictureRgb(250, 210, 60), {{9.5f, 1.0f}, {3.5f, 9.0f}, {7.5f, 9.0f}, {5.5f, 15.0f}, {12.5f, 6.5f}, {8.5f, 6.5f}});
  });
  // marker 10: a page
  RegisterDrawnPng(6130, 16, 16, [](Gdiplus::Graphics& g) {
    Fill(g, PictureRgb(225, 228, 235), {{3.0f, 1.0f}, {10.0f, 1.0f}, {13.0f, 4.0f}, {13.0f, 15.0f}, {3.0f, 15.0f}});
    Fill(g, PictureRgb(150, 155, 165), {{10.0f, 1.0f}, {13.0f, 4.0f}, {10.0f, 4.0f}});
    for (int i = 0; i < 3; ++i)
      Line(g, PictureRgb(90, 120, 170), 1.0f, 5.0f, 7.5f + 2.5f * float(i), 11.0f, 7.5f + 2.5f * float(i));
  });
  // marker 11: a folder
  RegisterDrawnPng(6131, 16, 16, [](Gdiplus::Graphics& g) {
    Fill(g, PictureRgb(205, 150, 50),
         {{1.0f, 3.0f}, {6.0f, 3.0f}, {7.5f, 5.0f}, {15.0f, 5.0f}, {15.0f, 14.0f}, {1.0f, 14.0f}});
    Box(g, PictureRgb(245, 195, 80), 1.0f, 7.0f, 14.0f, 7.0f);
  });
  // marker 12: a star
  RegisterDrawnPng(6132, 16, 16, [](Gdiplus::Graphics& g) {
    Fill(g, PictureRgb(250, 200, 40),
         {{8.0f, 0.5f},
          {10.0f, 5.8f},
          {15.5f, 6.0f},
          {11.2f, 9.4f},
          {12.7f, 15.0f},
          {8.0f, 11.8f},
          {3.3f, 15.0f},
          {4.8f, 9.4f},
          {0.5f, 6.0f},
          {6.0f, 5.8f}});
  });
}

// The radio button's strip: seven 18 x 18 cells side by side: checked,
// unchecked, hovered checked, hovered unchecked, pressed, disabled, and the
// dot that a disabled checked button draws over the disabled cell.
void RegisterRadioStrip() {
  RegisterDrawnPng(6138, 7 * 18, 18, [](Gdiplus::Graphics& g) {
    struct T_Cell {
      Color ring, face;
      bool dot;
    };
    const Color blue = PictureRgb(34, 124, 237);
    const T_Cell cells[6] = {{blue, PictureRgb(255, 255, 255), true},
                             {PictureRgb(140, 140, 140), PictureRgb(255, 255, 255), false},
                             {PictureRgb(20, 100, 210), PictureRgb(232, 242, 255), true},
                             {blue, PictureRgb(232, 242, 255), false},
                             {PictureRgb(20, 90, 190), PictureRgb(205, 222, 245), false},
                             {PictureRgb(190, 190, 190), PictureRgb(236, 236, 236), false}};
    for (int i = 0; i < 6; ++i) {
      const float x = 18.0f * float(i);
      Gdiplus::SolidBrush face(cells[i].face);
      g.FillEllipse(&face, x + 2.0f, 2.0f, 14.0f, 14.0f);
      Gdiplus::Pen ring(cells[i].ring, 1.4f);
      g.DrawEllipse(&ring, x + 2.0f, 2.0f, 14.0f, 14.0f);
      if (cells[i].dot) {
        Gdiplus::SolidBrush dot(cells[i].ring);
        g.FillEllipse(&dot, x + 5.5f, 5.5f, 7.0f, 7.0f);
      }
    }
    Gdiplus::SolidBrush dot(PictureRgb(170, 170, 170));
    g.FillEllipse(&dot, 6 * 18.0f + 5.5f, 5.5f, 7.0f, 7.0f);
  });
}

// The caption buttons of the skinned dialogs and property sheets (6116; 6117
// and 6119 are the sheet's spare copies): 157 x 13, twelve frames side by
// side: minimise, maximise, restore, close; then the four hot, then pressed.
void RegisterCaptionButtons() {
  for (UINT id : {6116u, 6117u, 6119u}) {
    RegisterDrawnPng(id, 157, 13, [](Gdiplus::Graphics& g) {
      const Color ink[3] = {PictureRgb(90, 90, 90), PictureRgb(255, 255, 255), PictureRgb(255, 255, 255)};
      const Color face[3] = {PictureRgb(0, 0, 0, 0), PictureRgb(90, 150, 230), PictureRgb(40, 90, 170)};
      for (int f = 0; f < 12; ++f) {
        const int state = f / 4, glyph = f % 4;
        const float x = 157.0f * float(f) / 12.0f, w = 157.0f / 12.0f;
        if (state) Box(g, glyph == 3 ? PictureRgb(state == 1 ? 232 : 180, 60, 50) : face[state], x, 0.0f, w, 13.0f);
        const float l = x + 3.0f, r = x + w - 3.0f;
        switch (glyph) {
          case 0: Line(g, ink[state], 2.0f, l, 9.5f, r, 9.5f); break;
          case 1:
            Line(g, ink[state], 2.0f, l, 3.5f, r, 3.5f);
            Line(g, ink[state], 1.0f, l, 3.0f, l, 10.0f);
            Line(g, ink[state], 1.0f, r, 3.0f, r, 10.0f);
            Line(g, ink[state], 1.0f, l, 10.0f, r, 10.0f);
            break;
          case 2:
            Line(g, ink[state], 1.5f, l + 2.0f, 2.5f, r, 2.5f);
            Line(g, ink[state], 1.0f, r, 2.5f, r, 7.5f);
            Line(g, ink[state], 1.5f, l, 5.5f, r - 2.0f, 5.5f);
            Line(g, ink[state], 1.0f, l, 5.5f, l, 10.5f);
            Line(g, ink[state], 1.0f, r - 2.0f, 5.5f, r - 2.0f, 10.5f);
            Line(g, ink[state], 1.0f, l, 10.5f, r - 2.0f, 10.5f);
            break;
          default:
            Line(g, ink[state], 1.5f, l, 3.0f, r, 10.0f);
            Line(g, ink[state], 1.5f, r, 3.0f, l, 10.0f);
            break;
        }
      }
    });
  }
}

// The spin button's halves, one vertical strip of three 12-pixel states
// (normal, pressed, disabled) per half and skin: up 6120 (black) and 6141
// (white), down 6122 and 6142.
void RegisterSpinPictures() {
  struct T_Spin {
    UINT id;
    bool up, white;
  };
  for (const T_Spin& sp :
       {T_Spin{6120, true, false}, T_Spin{6141, true, true}, T_Spin{6122, false, false}, T_Spin{6142, false, true}}) {
    RegisterDrawnPng(sp.id, 16, 36, [sp](Gdiplus::Graphics& g) {
      const Color back[3] = {sp.white ? PictureRgb(242, 242, 242) : PictureRgb(50, 42, 42),
                             sp.white ? PictureRgb(200, 200, 200) : PictureRgb(30, 24, 24),
                             sp.white ? PictureRgb(230, 230, 230) : PictureRgb(60, 56, 56)};
      const Color ink[3] = {sp.white ? PictureRgb(90, 90, 90) : PictureRgb(200, 200, 200),
                            sp.white ? PictureRgb(40, 40, 40) : PictureRgb(255, 255, 255), PictureRgb(150, 150, 150)};
      for (int st = 0; st < 3; ++st) {
        const float y = 12.0f * float(st);
        Box(g, back[st], 0.0f, y, 16.0f, 12.0f);
        Line(g, sp.white ? PictureRgb(200, 200, 200) : PictureRgb(80, 72, 72), 1.0f, 0.5f, y + 0.5f, 15.5f, y + 0.5f);
        if (sp.up)
          Fill(g, ink[st], {PointF(4.0f, y + 8.0f), PointF(12.0f, y + 8.0f), PointF(8.0f, y + 4.0f)});
        else
          Fill(g, ink[st], {PointF(4.0f, y + 4.0f), PointF(12.0f, y + 4.0f), PointF(8.0f, y + 8.0f)});
      }
    });
  }
}

// The market-profile combo's icon (image 14: 6140 black, 6139 white), read
// as a "BMP" resource: three bars of a price profile, 16 x 16.
void RegisterProfileIcons() {
  for (UINT id : {6139u, 6140u}) {
    const bool white = id == 6139;
    RegisterDrawnImage(id, u"BMP", u"image/bmp", 16, 16, [white](Gdiplus::Graphics& g) {
      Box(g, white ? PictureRgb(242, 242, 242) : PictureRgb(30, 24, 24), 0.0f, 0.0f, 16.0f, 16.0f);
      const Color bar = white ? PictureRgb(248, 155, 76) : PictureRgb(81, 124, 213);
      Box(g, bar, 2.0f, 3.0f, 6.0f, 2.0f);
      Box(g, bar, 2.0f, 7.0f, 12.0f, 2.0f);
      Box(g, bar, 2.0f, 11.0f, 8.0f, 2.0f);
    });
  }
}

}  // namespace

void RegisterSkinPictures() {
  EnsureGdiplus();
  RegisterCaptionButtons();
  RegisterSpinPictures();
  RegisterProfileIcons();
  // the image buttons' faces of both skins (images 10 and 11) and the drawing
  // layer's strip, bitmaps
  struct T_Face {
    UINT id;
    COLORREF top, bottom, edge;
  };
  // clang-format off
  const T_Face faces[] = {
      {656, RGB(70, 62, 62), RGB(40, 34, 34), RGB(90, 84, 84)},     {657, RGB(250, 250, 250), RGB(226, 226, 226), RGB(200, 200, 200)},
      {654, RGB(90, 80, 80), RGB(56, 48, 48), RGB(120, 110, 110)},  {655, RGB(255, 246, 236), RGB(248, 220, 190), RGB(248, 155, 76)},
  };
  // clang-format on
  for (const T_Face& f : faces) {
    if (FindResourceW(nullptr, MAKEINTRESOURCEW(f.id), RT_BITMAP)) continue;
    RegisterDrawnBitmap(f.id, 60, 22, [f](CDC& dc) {
      for (int y = 0; y < 22; ++y) {
        const auto mix = [&](int a, int b) { return a + (b - a) * y / 21; };
        dc.FillSolidRect(0, y, 60, 1,
                         RGB(mix(GetRValue(f.top), GetRValue(f.bottom)), mix(GetGValue(f.top), GetGValue(f.bottom)),
                             mix(GetBValue(f.top), GetBValue(f.bottom))));
      }
      dc.Draw3dRect(0, 0, 60, 22, f.edge, f.edge);
    });
  }
  if (!FindResourceW(nullptr, MAKEINTRESOURCEW(6134), RT_BITMAP))
    RegisterDrawnBitmap(6134, 16, 16, [](CDC& dc) { dc.FillSolidRect(0, 0, 16, 16, RGB(192, 192, 192)); });
}

void RegisterControlPictures() {
  EnsureGdiplus();
  // each picture is drawn when the program has none of that id (also again
  // after one of the program's was taken away)
  RegisterTreeMarks();
  RegisterListPictures();
  RegisterRadioStrip();
}

void RegisterDrawnPicture(UINT id, int w, int h, const std::function<void(Gdiplus::Graphics&)>& draw) {
  EnsureGdiplus();
  RegisterDrawnPng(id, w, h, draw);
}
