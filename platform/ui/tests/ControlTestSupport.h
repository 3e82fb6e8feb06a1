// Helpers for the control tests: a parent window of the recording class,
// controls made on it, the notifications it got, typing, and pixels of a
// window's client area.
#pragma once

#include "Controls.h"
#include "WindowTestSupport.h"

#include <string>
#include <utility>
#include <vector>

namespace ctltest {

using namespace wintest;

inline HWND MakeControl(HWND parent, LPCWSTR cls, LPCWSTR text, DWORD style, int id, int x, int y, int w, int h,
                        DWORD ex = 0) {
  return CreateWindowExW(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

// (control id, notification code) of each WM_COMMAND the parent got.
inline std::vector<std::pair<int, int>> Commands(HWND parent) {
  std::vector<std::pair<int, int>> out;
  for (const auto& m : Recorder::Get().Of(parent, WM_COMMAND))
    if (m.lParam) out.emplace_back(LOWORD(m.wParam), static_cast<short>(HIWORD(m.wParam)));
  return out;
}

inline std::vector<int> Codes(HWND parent, int id) {
  std::vector<int> out;
  for (auto& c : Commands(parent))
    if (c.first == id) out.push_back(c.second);
  return out;
}

inline void Key(HWND h, UINT vk) {
  QtInjectKey(h, vk, TRUE);
  QtInjectKey(h, vk, FALSE);
}

inline void Type(HWND h, const std::u16string& text) {
  for (char16_t c : text) {
    std::u16string one(1, c);
    UINT vk = (c >= u'a' && c <= u'z') ? static_cast<UINT>(c - u'a' + 'A')
              : (c >= u'0' && c <= u'9') ? static_cast<UINT>(c) : VK_SPACE;
    QtInjectKey(h, vk, TRUE, one.c_str());
    QtInjectKey(h, vk, FALSE, one.c_str());
  }
}

inline void Chord(HWND h, UINT mod, UINT vk) {
  QtInjectKey(h, mod, TRUE);
  QtInjectKey(h, vk, TRUE);
  QtInjectKey(h, vk, FALSE);
  QtInjectKey(h, mod, FALSE);
}

inline COLORREF ClientPixel(HWND h, int x, int y) {
  POINT p{x, y};
  ClientToScreen(h, &p);
  HWND top = GetAncestor(h, GA_ROOT);
  RECT wr;
  GetWindowRect(top, &wr);
  return QtGetWindowPixel(top, p.x - wr.left, p.y - wr.top);
}

// How many pixels of a client rectangle have the colour.
inline int CountColour(HWND h, RECT r, COLORREF c) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (ClientPixel(h, x, y) == c) ++n;
  return n;
}

}  // namespace ctltest
