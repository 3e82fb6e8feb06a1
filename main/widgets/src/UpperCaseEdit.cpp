#include "UpperCaseEdit.h"

#include <cctype>

WNDPROC g_pfnOldUpperCaseEditProc = nullptr;

LRESULT CALLBACK UpperCaseEditProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // letters of the low 8 bits become capitals; wider characters (Chinese) pass whole
  if (uMsg == WM_CHAR && wParam <= 0xFF)
    wParam = static_cast<WPARAM>(std::toupper(static_cast<unsigned char>(wParam)) & 0xFF);
  return CallWindowProcW(g_pfnOldUpperCaseEditProc, hWnd, uMsg, wParam, lParam);
}

void InstallUpperCaseEditProc(HWND hEdit) {
  g_pfnOldUpperCaseEditProc =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(UpperCaseEditProc)));
}
