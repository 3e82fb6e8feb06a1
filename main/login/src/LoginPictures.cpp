#include "LoginPictures.h"

#include <mutex>

#include "AfxWin.h"
#include "Resources.h"

namespace {

constexpr int kCell = 16;
constexpr COLORREF kMask = RGB(255, 255, 255);

void Line(CDC& dc, int x1, int y1, int x2, int y2, COLORREF clr) {
  CPen pen(PS_SOLID, 1, clr);
  CPen* old = dc.SelectObject(&pen);
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
  dc.SelectObject(old);
}

void Frame(CDC& dc, int x, int y, int w, int h, COLORREF clr) {
  dc.FillSolidRect(x, y, w, 1, clr);
  dc.FillSolidRect(x, y + h - 1, w, 1, clr);
  dc.FillSolidRect(x, y, 1, h, clr);
  dc.FillSolidRect(x + w - 1, y, 1, h, clr);
}

// A folder: tab, body and edge; open folders show a lighter front flap.
void Folder(CDC& dc, int x, bool open) {
  const COLORREF edge = RGB(176, 128, 32), body = RGB(248, 208, 96), flap = RGB(252, 228, 150);
  dc.FillSolidRect(x + 1, 3, 6, 2, body);
  Frame(dc, x + 1, 3, 6, 3, edge);
  dc.FillSolidRect(x + 1, 5, 14, 9, body);
  Frame(dc, x + 1, 5, 14, 9, edge);
  if (open) {
    dc.FillSolidRect(x + 3, 8, 12, 6, flap);
    Line(dc, x + 3, 8, x + 15, 8, edge);
  }
}

// A padlock.
void Lock(CDC& dc, int x) {
  const COLORREF metal = RGB(120, 120, 128), body = RGB(216, 168, 40);
  Frame(dc, x + 5, 2, 6, 6, metal);
  dc.FillSolidRect(x + 3, 7, 10, 8, body);
  Frame(dc, x + 3, 7, 10, 8, RGB(150, 110, 20));
  dc.FillSolidRect(x + 7, 10, 2, 3, RGB(60, 40, 0));
}

// A granted right: a green disc with a white tick.
void Granted(CDC& dc, int x) {
  const COLORREF green = RGB(40, 160, 72);
  CBrush brush(green);
  CPen pen(PS_SOLID, 1, RGB(24, 112, 48));
  CBrush* ob = dc.SelectObject(&brush);
  CPen* op = dc.SelectObject(&pen);
  dc.Ellipse(x + 1, 1, x + 15, 15);
  dc.SelectObject(ob);
  dc.SelectObject(op);
  for (int d = 0; d < 2; ++d) {
    Line(dc, x + 4, 7 + d, x + 7, 10 + d, RGB(250, 250, 250));
    Line(dc, x + 7, 10 + d, x + 12, 5 + d, RGB(250, 250, 250));
  }
}

// A sheet with a coloured title band: a formula. bCandles marks the
// coloured K-line formulas, else a curve is drawn on the sheet.
void Sheet(CDC& dc, int x, COLORREF band, bool bCandles) {
  dc.FillSolidRect(x + 2, 1, 12, 14, RGB(252, 252, 248));
  Frame(dc, x + 2, 1, 12, 14, RGB(110, 110, 120));
  dc.FillSolidRect(x + 3, 2, 10, 3, band);
  if (bCandles) {
    dc.FillSolidRect(x + 5, 7, 2, 5, RGB(220, 40, 40));
    Line(dc, x + 5, 6, x + 5, 13, RGB(220, 40, 40));
    dc.FillSolidRect(x + 9, 8, 2, 4, RGB(20, 150, 60));
    Line(dc, x + 9, 7, x + 9, 13, RGB(20, 150, 60));
  } else {
    Line(dc, x + 4, 12, x + 7, 8, RGB(30, 80, 200));
    Line(dc, x + 7, 8, x + 9, 10, RGB(30, 80, 200));
    Line(dc, x + 9, 10, x + 12, 6, RGB(30, 80, 200));
  }
}

// A small bar chart: one merch.
void Merch(CDC& dc, int x) {
  Frame(dc, x + 1, 1, 14, 14, RGB(96, 104, 128));
  dc.FillSolidRect(x + 2, 2, 12, 12, RGB(236, 242, 252));
  dc.FillSolidRect(x + 4, 8, 2, 5, RGB(220, 40, 40));
  dc.FillSolidRect(x + 7, 5, 2, 8, RGB(220, 40, 40));
  dc.FillSolidRect(x + 10, 9, 2, 4, RGB(20, 150, 60));
}

// A stack of three sheets: a market or a block of merchs.
void Block(CDC& dc, int x) {
  for (int i = 2; i >= 0; --i) {
    dc.FillSolidRect(x + 1 + 2 * i, 1 + 2 * i, 10, 10, i ? RGB(200, 214, 236) : RGB(70, 120, 200));
    Frame(dc, x + 1 + 2 * i, 1 + 2 * i, 10, 10, RGB(40, 70, 130));
  }
}

void Strip(UINT id, int count, void (*draw)(CDC&, int index, int x)) {
  CBitmap bitmap;
  if (!bitmap.CreateBitmap(count * kCell, kCell, 1, 32, nullptr)) return;
  {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, count * kCell, kCell, kMask);
    for (int i = 0; i < count; ++i) draw(dc, i, i * kCell);
    dc.SelectObject(old);
  }
  QtRegisterBitmapResource(nullptr, MAKEINTRESOURCEW(id), static_cast<HBITMAP>(bitmap.GetSafeHandle()));
}

}  // namespace

void RegisterLoginPictures() {
  static std::once_flag once;
  std::call_once(once, [] {
    // the rights tree: 0 a group, 1 an open group, 2 a held-back right, 3 a granted right
    Strip(764, 4, [](CDC& dc, int i, int x) {
      if (i < 2) Folder(dc, x, i == 1);
      if (i == 2) Lock(dc, x);
      if (i == 3) Granted(dc, x);
    });
    // the formula chooser: 7/8 system and user coloured K-line
    // formulas, 18/19 system and user trade systems; the rest plain sheets
    Strip(472, 20, [](CDC& dc, int i, int x) {
      const bool user = i == 8 || i == 19;
      const COLORREF band =
          i == 7 || i == 8 || i == 18 || i == 19 ? (user ? RGB(232, 132, 32) : RGB(40, 90, 190)) : RGB(150, 150, 160);
      Sheet(dc, x, band, i < 10);
    });
    // the merch chooser: 2 a market or block, 4 a merch
    Strip(287, 5, [](CDC& dc, int i, int x) {
      if (i == 2) Block(dc, x);
      if (i == 4) Merch(dc, x);
      if (i == 0 || i == 1 || i == 3) Folder(dc, x, i == 1);
    });
  });
}
