// Accelerator tables: LoadAccelerators (RT_ACCELERATOR resources),
// CreateAcceleratorTable, CopyAcceleratorTable, DestroyAcceleratorTable and
// TranslateAccelerator, which turns a matching key (FVIRTKEY with exactly the
// FSHIFT / FCONTROL / FALT modifiers held, or a character) into WM_COMMAND
// with HIWORD(wParam) 1 sent to the window.
#pragma once

#include "WindowInput.h"

#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

typedef struct tagACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
} ACCEL, *LPACCEL;

HACCEL LoadAcceleratorsW(HINSTANCE hInstance, LPCWSTR lpTableName);
HACCEL CreateAcceleratorTableW(LPACCEL paccel, int cAccel);
BOOL DestroyAcceleratorTable(HACCEL hAccel);
// The number of entries when lpAccelDst is NULL, else the number copied.
int CopyAcceleratorTableW(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries);
int TranslateAcceleratorW(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg);
#define LoadAccelerators LoadAcceleratorsW
#define CreateAcceleratorTable CreateAcceleratorTableW
#define CopyAcceleratorTable CopyAcceleratorTableW
#define TranslateAccelerator TranslateAcceleratorW
