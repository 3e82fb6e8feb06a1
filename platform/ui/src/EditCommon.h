// What the edit and the rich edit answer alike: the dialog code, the ends of
// the selection, a style bit, the format rectangle, text and lines copied out
// to a caller's buffer, the packed answers of the position messages and the
// wheel's lines. Private to platform/ui.
#pragma once

#include "ControlsInternal.h"

#include <algorithm>
#include <string>

namespace qtui::ctl {

// WM_GETDLGCODE: characters, arrows and EM_SETSEL; a multi-line control wants
// every key but Escape, and Return without ES_WANTRETURN (the dialog's).
inline UINT EditDialogCode(HWND h, LPARAM lParam) {
  UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (StyleOf(h) & ES_MULTILINE) {
    code |= DLGC_WANTALLKEYS;
    auto* m = reinterpret_cast<MSG*>(lParam);
    if (m && m->message == WM_KEYDOWN &&
        (m->wParam == VK_ESCAPE || (m->wParam == VK_RETURN && !(StyleOf(h) & ES_WANTRETURN))))
      code &= ~static_cast<UINT>(DLGC_WANTALLKEYS);
  }
  return code;
}

// EM_GETSEL: the ends through wParam and lParam where given, and packed in the
// answer (each at most 0xFFFF).
inline LRESULT AnswerGetSel(int lo, int hi, WPARAM wParam, LPARAM lParam) {
  if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(lo);
  if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(hi);
  return MAKELRESULT(std::min(lo, 0xFFFF), std::min(hi, 0xFFFF));
}

// Sets or clears one bit of the window's style (ES_READONLY, ES_PASSWORD).
inline void SetStyleBit(HWND h, DWORD bit, bool on) {
  DWORD s = StyleOf(h);
  SetWindowLongW(h, GWL_STYLE, static_cast<LONG>(on ? (s | bit) : (s & ~bit)));
}

// EM_SETRECT/EM_SETRECTNP: the rectangle lParam gives, or without one the
// control's own again (computeDefault()). d has fmt and fmtSet.
template <class Data, class Compute>
void SetFormatRect(Data* d, LPARAM lParam, Compute computeDefault) {
  if (!lParam) {
    d->fmtSet = false;
    computeDefault();
  } else {
    d->fmt = *reinterpret_cast<const RECT*>(lParam);
    d->fmtSet = true;
  }
}

// Text into a caller's buffer of room characters, cut to fit and terminated;
// the characters copied.
inline LRESULT CopyOut(const std::u16string& s, LPWSTR buf, size_t room) {
  if (!buf || room == 0) return 0;
  size_t n = std::min(s.size(), room - 1);
  std::copy_n(s.data(), n, reinterpret_cast<char16_t*>(buf));
  buf[n] = 0;
  return static_cast<LRESULT>(n);
}

// EM_GETLINE: as many of the line's len characters as the buffer's first WORD
// allows, terminated where there is room; the characters copied.
inline int CopyLineOut(const char16_t* line, int len, LPARAM lParam) {
  auto* buf = reinterpret_cast<char16_t*>(lParam);
  int max = static_cast<WORD>(buf[0]);
  int n = std::min(max, len);
  std::copy_n(line, n, buf);
  if (n < max) buf[n] = 0;
  return n;
}

// EM_LINEINDEX: where line wParam starts (negative: the caret's line,
// caretLine()), -1 past the last line. The lines have start.
template <class Lines, class CaretLine>
LRESULT LineStart(const Lines& lines, WPARAM wParam, CaretLine caretLine) {
  int line = static_cast<int>(wParam);
  if (line < 0) line = caretLine();
  if (line >= static_cast<int>(lines.size())) return -1;
  return lines[static_cast<size_t>(line)].start;
}

// EM_POSFROMCHAR's packed answer: the point.
inline LRESULT PackPoint(POINT pt) { return MAKELRESULT(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)); }
// EM_CHARFROMPOS's: the character (at most 0xFFFF) and its line.
inline LRESULT PackCharAndLine(int pos, int line) {
  return MAKELRESULT(static_cast<WORD>(std::min(pos, 0xFFFF)), static_cast<WORD>(line));
}

// The lines a WM_MOUSEWHEEL scrolls, three a notch: negative up, positive down.
inline int WheelLines(WPARAM wParam) { return -GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3; }

}  // namespace qtui::ctl
