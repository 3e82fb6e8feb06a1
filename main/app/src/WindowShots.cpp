#include "WindowShots.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "MessageCore.h"
#include "WinApp.h"
#include "WindowInput.h"
#include "WindowPaint.h"

namespace {

std::filesystem::path g_folder;
int g_taken = 0;

// The main window once it is there, the log-in dialog or whatever is active before.
HWND WindowToShoot() {
  if (CWnd* main = AfxGetMainWnd(); main && ::IsWindowVisible(main->GetSafeHwnd())) return main->GetSafeHwnd();
  return ::GetActiveWindow();
}

void CALLBACK TakeShot(HWND, UINT, UINT_PTR, DWORD) {
  HWND wnd = WindowToShoot();
  if (!wnd) return;
  char name[32];
  std::snprintf(name, sizeof name, "shot-%04d.png", g_taken + 1);
  const std::filesystem::path file = g_folder / name, part = g_folder / ".shot-part.png";
  if (!QtSaveWindowImage(wnd, reinterpret_cast<LPCWSTR>(part.u16string().c_str()))) return;
  std::error_code ec;
  std::filesystem::rename(part, file, ec);
  if (!ec) ++g_taken;
}

}  // namespace

bool StartWindowShots() {
  const char* folder = std::getenv("QTERM_SHOTS");
  if (!folder || !*folder) return false;
  int seconds = 10;
  if (const char* s = std::getenv("QTERM_SHOT_SECONDS")) seconds = std::atoi(s);
  if (seconds < 1 || seconds > 3600) seconds = 10;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return false;
  g_folder = folder;
  return ::SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000, TakeShot) != 0;
}
