/*
 * Keeps a yes-or-no mark as a property on the window itself, so setting and testing it need only
 * the handle.
 */
#include "OwnKeysWindow.h"

#include "WindowManager.h"

namespace {
constexpr char16_t kOwnKeysProp[] = u"QtOwnKeys";
}

void QtSetOwnKeysWindow(HWND hWnd, BOOL bOwn) {
  if (!::IsWindow(hWnd)) return;
  if (bOwn)
    ::SetPropW(hWnd, kOwnKeysProp, reinterpret_cast<HANDLE>(1));
  else
    ::RemovePropW(hWnd, kOwnKeysProp);
}

BOOL QtIsOwnKeysWindow(HWND hWnd) { return hWnd && ::GetPropW(hWnd, kOwnKeysProp) != nullptr; }
