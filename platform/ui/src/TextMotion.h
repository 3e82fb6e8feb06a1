// Caret motion over UTF-16 text, shared by the edit and the rich edit: one
// character back or on (a "\r\n" and a surrogate pair count as one), and
// word by word (a word is a run of non-blanks and the blanks after it);
// selecting with the mouse.
#pragma once

#include "WindowInput.h"
#include "WindowManager.h"

#include <string>

namespace qtui::ctl {

inline bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v'; }

inline int PrevPos(const std::u16string& t, int p) {
  if (p <= 0) return 0;
  --p;
  if (p > 0 && t[static_cast<size_t>(p)] == u'\n' && t[static_cast<size_t>(p - 1)] == u'\r') --p;
  else if (p > 0 && t[static_cast<size_t>(p)] >= 0xDC00 && t[static_cast<size_t>(p)] <= 0xDFFF) --p;
  return p;
}

inline int NextPos(const std::u16string& t, int p) {
  int n = static_cast<int>(t.size());
  if (p >= n) return n;
  if (t[static_cast<size_t>(p)] == u'\r' && p + 1 < n && t[static_cast<size_t>(p + 1)] == u'\n') return p + 2;
  if (t[static_cast<size_t>(p)] >= 0xD800 && t[static_cast<size_t>(p)] <= 0xDBFF && p + 1 < n) return p + 2;
  return p + 1;
}

inline int WordLeftPos(const std::u16string& t, int p) {
  while (p > 0 && IsBlank(t[static_cast<size_t>(p - 1)])) --p;
  while (p > 0 && !IsBlank(t[static_cast<size_t>(p - 1)])) --p;
  return p;
}

inline int WordRightPos(const std::u16string& t, int p) {
  int n = static_cast<int>(t.size());
  while (p < n && !IsBlank(t[static_cast<size_t>(p)])) ++p;
  while (p < n && IsBlank(t[static_cast<size_t>(p)])) ++p;
  return p;
}

// Where Left or Right (right) takes the caret: without Shift over a
// selection lo..hi to its edge, else a character or with Ctrl a word on.
inline int ArrowTarget(const std::u16string& t, int caret, int lo, int hi, bool right, bool shift, bool ctrl) {
  if (!shift && lo != hi) return right ? hi : lo;
  if (right) return ctrl ? WordRightPos(t, caret) : NextPos(t, caret);
  return ctrl ? WordLeftPos(t, caret) : PrevPos(t, caret);
}

// What Delete (forward) or Backspace removes: the selection, else it selects
// the character or the word (word) beside the caret. d has anchor and caret;
// false where there is nothing to remove.
template <class Data>
bool SelectForDelete(Data* d, const std::u16string& t, bool forward, bool word) {
  if (d->anchor != d->caret) return true;
  int to = forward ? (word ? WordRightPos(t, d->caret) : NextPos(t, d->caret))
                   : (word ? WordLeftPos(t, d->caret) : PrevPos(t, d->caret));
  if (to == d->caret) return false;
  if (forward) {
    d->anchor = d->caret;
    d->caret = to;
  } else {
    d->anchor = to;
  }
  return true;
}

// Ctrl+Insert copies, Shift+Insert pastes.
inline void InsertKey(HWND h, bool ctrl, bool shift) {
  if (ctrl)
    SendMessageW(h, WM_COPY, 0, 0);
  else if (shift)
    SendMessageW(h, WM_PASTE, 0, 0);
}

// The mouse side of the selection: a press puts the caret (Shift extends
// from the anchor) and captures, a drag extends, a release or a lost capture
// ends it. d has anchor, wantX and mouseDown; pos(pt) gives the character at
// a client point, select(anchor, caret) sets the selection. False for other
// messages.
template <class Data, class Pos, class Select>
bool SelectWithMouse(HWND h, Data* d, UINT msg, WPARAM wParam, LPARAM lParam, Pos pos, Select select) {
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    case WM_LBUTTONDOWN: {
      if (GetFocus() != h) SetFocus(h);
      const int p = pos(pt);
      d->wantX = -1;
      select((wParam & MK_SHIFT) ? d->anchor : p, p);
      d->mouseDown = true;
      SetCapture(h);
      return true;
    }
    case WM_MOUSEMOVE:
      if (d->mouseDown && GetCapture() == h) select(d->anchor, pos(pt));
      return true;
    case WM_LBUTTONUP:
      if (d->mouseDown) {
        d->mouseDown = false;
        if (GetCapture() == h) ReleaseCapture();
      }
      return true;
    case WM_CAPTURECHANGED:
      d->mouseDown = false;
      return true;
    default:
      return false;
  }
}

// A selection by the mouse ends with the focus: the button's release may go elsewhere.
template <class Data>
void EndMouseSelection(HWND h, Data* d) {
  if (d->mouseDown && GetCapture() == h) ReleaseCapture();
  d->mouseDown = false;
}

}  // namespace qtui::ctl
