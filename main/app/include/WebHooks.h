// The embedded browser as the program and the frame's windows reach it:
// term_web installs the hooks when it loads. AppExit runs once at the
// program's exit, after the main window has gone; MakeBrowser puts a browser
// on the address into a window (a child filling the rectangle) and returns
// its handle, null when there is no browser; NewStockList takes a new-share
// list answer (the JSON text and the list flag) that reached the frame.
// UI thread only.
#pragma once

#include "AfxString.h"
#include "WinDef.h"

struct T_WebHooks {
  void (*pfnAppExit)() = nullptr;
  HWND (*pfnMakeBrowser)(HWND hParent, const RECT& rc, const CString& StrUrl) = nullptr;
  void (*pfnNewStockList)(const char* pszJson, bool bListed) = nullptr;
};
void SetWebHooks(const T_WebHooks& Hooks);
const T_WebHooks& GetWebHooks();
