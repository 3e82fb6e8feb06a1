// Accelerator tables and TranslateAccelerator.
#include "Accelerators.h"

#include "Resources.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace {

struct Tables {
  std::mutex lock;
  std::map<HACCEL, std::vector<ACCEL>> tables;
  UINT_PTR next = 0x5000;
};
Tables& T() {
  static auto* t = new Tables;
  return *t;
}

HACCEL Add(std::vector<ACCEL> entries) {
  Tables& t = T();
  std::lock_guard<std::mutex> g(t.lock);
  HACCEL h = reinterpret_cast<HACCEL>(t.next);
  t.next += 4;
  t.tables[h] = std::move(entries);
  return h;
}

bool Entries(HACCEL h, std::vector<ACCEL>* out) {
  Tables& t = T();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.tables.find(h);
  if (it == t.tables.end()) return false;
  *out = it->second;
  return true;
}

bool Down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

HACCEL LoadAcceleratorsW(HINSTANCE hInstance, LPCWSTR lpTableName) {
  HINSTANCE mod = hInstance ? hInstance : AfxFindResourceHandle(lpTableName, RT_ACCELERATOR);
  HRSRC rs = FindResourceW(mod, lpTableName, RT_ACCELERATOR);
  if (!rs) {
    SetLastError(1814L);  // ERROR_RESOURCE_NAME_NOT_FOUND
    return nullptr;
  }
  const BYTE* p = static_cast<const BYTE*>(LockResource(LoadResource(mod, rs)));
  DWORD size = SizeofResource(mod, rs);
  std::vector<ACCEL> entries;
  // 8-byte entries: flags, key, command, padding; 0x80 marks the last
  for (DWORD at = 0; p && at + 8 <= size; at += 8) {
    WORD flags = WORD(p[at] | (p[at + 1] << 8));
    ACCEL a;
    a.fVirt = BYTE(flags & 0x7F);
    a.key = WORD(p[at + 2] | (p[at + 3] << 8));
    a.cmd = WORD(p[at + 4] | (p[at + 5] << 8));
    entries.push_back(a);
    if (flags & 0x80) break;
  }
  if (entries.empty()) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return Add(std::move(entries));
}

HACCEL CreateAcceleratorTableW(LPACCEL paccel, int cAccel) {
  if (!paccel || cAccel <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return Add(std::vector<ACCEL>(paccel, paccel + cAccel));
}

BOOL DestroyAcceleratorTable(HACCEL hAccel) {
  Tables& t = T();
  std::lock_guard<std::mutex> g(t.lock);
  return t.tables.erase(hAccel) ? TRUE : FALSE;
}

int CopyAcceleratorTableW(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries) {
  std::vector<ACCEL> e;
  if (!Entries(hAccelSrc, &e)) return 0;
  if (!lpAccelDst) return static_cast<int>(e.size());
  int n = std::min(cAccelEntries, static_cast<int>(e.size()));
  for (int i = 0; i < n; ++i) lpAccelDst[i] = e[static_cast<size_t>(i)];
  return n;
}

int TranslateAcceleratorW(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg) {
  if (!lpMsg || !hWnd) return 0;
  std::vector<ACCEL> e;
  if (!Entries(hAccTable, &e)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  UINT m = lpMsg->message;
  bool key = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
  bool chr = m == WM_CHAR || m == WM_SYSCHAR;
  if (!key && !chr) return 0;
  bool alt = (lpMsg->lParam & (1 << 29)) != 0 || Down(VK_MENU);
  for (const ACCEL& a : e) {
    if (key) {
      if (!(a.fVirt & FVIRTKEY) || a.key != lpMsg->wParam) continue;
      if (((a.fVirt & FSHIFT) != 0) != Down(VK_SHIFT)) continue;
      if (((a.fVirt & FCONTROL) != 0) != Down(VK_CONTROL)) continue;
      if (((a.fVirt & FALT) != 0) != alt) continue;
    } else {
      if ((a.fVirt & FVIRTKEY) || a.key != lpMsg->wParam) continue;
      if (((a.fVirt & FALT) != 0) != alt) continue;
    }
    if (!IsWindowEnabled(hWnd)) return 0;
    SendMessageW(hWnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
    return 1;
  }
  return 0;
}
