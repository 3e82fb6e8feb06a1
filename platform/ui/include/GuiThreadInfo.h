// GetGUIThreadInfo: what another thread has focused, active and captured.
#pragma once

#include "WindowInput.h"

// Another thread's focus, active and capture windows (menu, move-size and
// caret fields stay empty, the flags 0).
#define GUI_CARETBLINKING 0x00000001
#define GUI_INMOVESIZE 0x00000002
#define GUI_INMENUMODE 0x00000004
#define GUI_SYSTEMMENUMODE 0x00000008
#define GUI_POPUPMENUMODE 0x00000010
typedef struct tagGUITHREADINFO {
  DWORD cbSize;
  DWORD flags;
  HWND hwndActive;
  HWND hwndFocus;
  HWND hwndCapture;
  HWND hwndMenuOwner;
  HWND hwndMoveSize;
  HWND hwndCaret;
  RECT rcCaret;
} GUITHREADINFO, *PGUITHREADINFO, *LPGUITHREADINFO;
// idThread 0: the foreground thread (the calling thread here). FALSE for a
// record of the wrong size.
BOOL GetGUIThreadInfo(DWORD idThread, PGUITHREADINFO pgui);
