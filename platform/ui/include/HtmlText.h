// Text in an HTML subset (the rich-text engine's: b, i, u, font color/size/
// face, br, p, div align, table, td width, a href, img) laid out to a width,
// drawn into a DC and hit-tested for links. An <img src="hicon:0x1A2B">
// draws that icon of the layer.
#pragma once

#include "AfxString.h"
#include "Gdi.h"

#include <memory>

class CHtmlText {
 public:
  CHtmlText();
  ~CHtmlText();
  CHtmlText(const CHtmlText&) = delete;
  CHtmlText& operator=(const CHtmlText&) = delete;

  // The text, with the font and colour it starts in (null font: the GUI font).
  void SetHtml(LPCWSTR lpszHtml, HFONT hFont = nullptr, COLORREF crText = 0);
  bool IsEmpty() const;
  // Lays the text out: wrapped at nWidth pixels, or at its natural width when
  // nWidth <= 0. The size the laid-out text takes (0 by 0 when empty).
  SIZE Layout(int nWidth = 0);
  // Draws the laid-out text with its top-left corner at the rectangle's,
  // clipped to it.
  void Draw(HDC hdc, const RECT& rc);
  // The link target under a point relative to the text's top-left corner,
  // empty when none.
  CString LinkAt(POINT pt) const;

 private:
  struct Data;
  std::unique_ptr<Data> d_;
};
