// Controls that watch another window's messages (a tip its tools, an up-down
// control its buddy) subclass it: one procedure per watched window hands each
// message to its watchers, then to the procedure it replaced.
#include "ControlsInternal.h"

#include <map>
#include <mutex>

namespace qtui::ctl {

namespace {

struct Watched {
  WNDPROC old = nullptr;
  std::vector<std::pair<HWND, Watcher>> by;
};
std::mutex g_mutex;
std::map<HWND, Watched>& Table() {
  static std::map<HWND, Watched> m;
  return m;
}

LRESULT CALLBACK WatchProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC old = nullptr;
  std::vector<std::pair<HWND, Watcher>> by;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = Table().find(w);
    if (it == Table().end()) return DefWindowProcW(w, msg, wParam, lParam);
    old = it->second.old;
    by = it->second.by;
    if (msg == WM_NCDESTROY) {
      Table().erase(it);
      if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC)) == WatchProc)
        SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    }
  }
  for (auto& [owner, fn] : by) {
    LRESULT r = 0;
    if (IsWindow(owner) && fn(owner, w, msg, wParam, lParam, &r)) return r;
  }
  return CallWindowProcW(old, w, msg, wParam, lParam);
}

}  // namespace

void Watch(HWND w, HWND owner, Watcher fn) {
  if (!IsWindow(w) || !fn) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = Table().find(w);
  if (it == Table().end()) {
    Watched s;
    s.old = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC));
    s.by.emplace_back(owner, fn);
    Table()[w] = s;
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchProc));
    return;
  }
  for (auto& e : it->second.by)
    if (e.first == owner) {
      e.second = fn;
      return;
    }
  it->second.by.emplace_back(owner, fn);
}

void Unwatch(HWND w, HWND owner) {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (auto it = Table().begin(); it != Table().end();) {
    if (w && it->first != w) {
      ++it;
      continue;
    }
    auto& by = it->second.by;
    by.erase(std::remove_if(by.begin(), by.end(), [&](const auto& e) { return e.first == owner; }), by.end());
    // a subclass nobody has replaced since goes again
    if (by.empty() && IsWindow(it->first) &&
        reinterpret_cast<WNDPROC>(GetWindowLongPtrW(it->first, GWLP_WNDPROC)) == WatchProc) {
      SetWindowLongPtrW(it->first, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.old));
      it = Table().erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace qtui::ctl
