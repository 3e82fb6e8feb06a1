// Helpers of the widget tests: a pump, a registry store in a temporary
// folder, and steps run from a thread timer inside a modal loop.
#pragma once

#include "AfxWin.h"
#include "Clock.h"
#include "ModalSteps.h"
#include "TempInstall.h"
#include "UiPump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

namespace wgtest {

inline void Pump(int rounds = 200) { qtest::PumpMessages(rounds); }

inline bool PumpUntil(const std::function<bool()>& done, int rounds = 4000) {
  for (int i = 0; i < rounds; ++i) {
    if (done()) return true;
    Pump(5);
    qtclock::SleepMs(1);
  }
  return done();
}

// The registry store of the test in a temporary folder.
class RegistryScope {
 public:
  RegistryScope() { setenv("QTERM_REGISTRY_FILE", (m_dir / "registry").c_str(), 1); }
  ~RegistryScope() { unsetenv("QTERM_REGISTRY_FILE"); }

 private:
  qtest::TempDir m_dir;
};

// Runs step(box) from a thread timer until it returns true; the box is the
// active dialog of the thread (null while none is up).
using BoxSteps = qtest::ModalSteps;

// The push buttons of a box in display order: their control ids.
inline std::vector<int> ButtonIds(HWND box) {
  std::vector<int> ids;
  for (HWND c = ::GetWindow(box, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    WCHAR cls[32] = {};
    ::GetClassNameW(c, cls, 32);
    const DWORD type = static_cast<DWORD>(::GetWindowLongW(c, GWL_STYLE)) & BS_TYPEMASK;
    if (CString(cls).CompareNoCase(u"Button") == 0 && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON))
      ids.push_back(::GetDlgCtrlID(c));
  }
  return ids;
}

inline CString Text(HWND h) {
  WCHAR buf[512] = {};
  ::GetWindowTextW(h, buf, 512);
  return CString(buf);
}

inline void Key(HWND box, UINT vk) {
  HWND f = ::GetFocus();
  ::PostMessageW(f ? f : box, WM_KEYDOWN, vk, 1);
  ::PostMessageW(f ? f : box, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
}

inline void Click(HWND box, int id) {
  ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, id)));
}

inline LPCTSTR PlainClass() {
  return AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

// A top-level window that records the commands of its children.
class CHost : public CWnd {
 public:
  std::vector<std::pair<int, int>> commands;  // (id, code)
  BOOL Make(int w = 400, int h = 300) {
    const BOOL ok = CreateEx(0, PlainClass(), u"host", WS_POPUP | WS_VISIBLE, 20, 20, w, h, nullptr, nullptr);
    Pump();  // its first paint done before children draw
    return ok;
  }
  ~CHost() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return CWnd::OnCommand(wParam, lParam);
  }
};

}  // namespace wgtest
