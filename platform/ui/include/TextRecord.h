// Texts drawn into windows, recorded on request so that a test can read
// what a window shows as a user does. Every text-drawing call of the GDI
// layer (TextOut, ExtTextOut, DrawText, DrawTextEx, TabbedTextOut) and GDI+'s
// DrawString is noted with its string and its place on the surface it lands
// on. Text drawn into a memory DC travels with the pixels when they are
// copied into a window (BitBlt, StretchBlt, TransparentBlt, AlphaBlend);
// an opaque fill or copy over most of a text, or a WM_PAINT of its area,
// takes it away again, so the records follow what the screen shows.
//
// Off by default (one flag test per drawing call): QTERM_TEXT_RECORD=1 in
// the environment or QtRecordDrawnText(true) switches it on. Any thread.
#pragma once

#include "WindowManager.h"

#include <string>
#include <vector>

struct QtDrawnText {
  std::u16string text;
  HWND hwnd = nullptr;  // the window it was drawn into (through a DC of it)
  RECT client{};        // in the client coordinates of the window asked about
  RECT screen{};        // in screen coordinates
  int height = 0;       // the font's cell height
  COLORREF color = 0;   // the text colour
};

void QtRecordDrawnText(bool on);
bool QtDrawnTextRecording();
// The texts `hWnd` shows, in drawing order, with those of its visible
// descendants when `children`. Empty when recording is off.
std::vector<QtDrawnText> QtDrawnTexts(HWND hWnd, bool children = true);
// A text a DC shows by other means than the text calls (a picture of it
// copied in, as a web page's frame): recorded as if drawn at `rc` (logical
// coordinates of the DC, clipped by it) with a font of `height`.
void QtRecordShownText(HDC hdc, const RECT& rc, const char16_t* text, int n, int height, COLORREF color);
