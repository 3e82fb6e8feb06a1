// Program-wide objects built with fixed values before the application
// starts: the status bar's ticker slots, the HTML-help entry point and the
// program's own font factory.
#pragma once

#include "AfxWin.h"
#include "FontFactory.h"

struct T_StatusTickerSlot {
  CString m_StrName;  // "上证指数" (key "StatusBarEx_2728_0")
  int32_t m_iNumber;  // 2002
  CString m_StrCode;  // "00001"
  int32_t m_iOwned;   // the status bar's own
  int32_t m_iFlag;
};
enum { KStatusTickerSlotCount = 16 };
extern T_StatusTickerSlot g_aStatusTickerSlots[KStatusTickerSlotCount];

typedef HWND(WINAPI* PFN_HtmlHelpW)(HWND, LPCWSTR, UINT, DWORD_PTR);
// The HTML-help library names no file, so both stay empty unless one is set.
struct T_HtmlHelpEntry {
  CString m_StrLibrary;
  HMODULE m_hLibrary = nullptr;
  PFN_HtmlHelpW m_pfnHtmlHelp = nullptr;
  // Loads the library and looks up "HtmlHelpW"; both stay empty on failure.
  void Load();
};
extern T_HtmlHelpEntry g_HtmlHelp;

// The terminal's own face finder (the K-line statistics dialog's).
extern CFontFactory g_TermFontFactory;
