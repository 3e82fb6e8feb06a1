// Painting of windows: update regions, invalidation and validation,
// RedrawWindow with its RDW_ flags, WM_PAINT with BeginPaint/EndPaint,
// WM_ERASEBKGND, WM_NCPAINT, WM_SETREDRAW, the window, client and paint
// device contexts, WM_PRINT/WM_PRINTCLIENT, scrolling of window contents.
//
// A top-level window paints itself and all its children into one surface
// (an image of the window's size) that a frameless Qt window shows. Child
// windows draw into their top-level window's surface, clipped to the part of
// them that is visible (their ancestors' client areas, siblings above them
// when they have WS_CLIPSIBLINGS, their children when they have
// WS_CLIPCHILDREN).
//
// Invalidations accumulate in the window's update region; WM_PAINT comes
// when the thread's queue has nothing else to give, for one window at a time,
// parents before their children. Invalidating a window without
// WS_CLIPCHILDREN also invalidates the children under the region (RDW_ALLCHILDREN
// always, RDW_NOCHILDREN never). A window whose redraw is off (WM_SETREDRAW
// FALSE), or that is not visible, gathers no update region and is not drawn.
#pragma once

#include "WindowManager.h"

typedef struct tagPAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
} PAINTSTRUCT, *PPAINTSTRUCT, *LPPAINTSTRUCT;

#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

#define SW_SCROLLCHILDREN 0x0001
#define SW_INVALIDATE 0x0002
#define SW_ERASE 0x0004
#define SW_SMOOTHSCROLL 0x0010

#define PW_CLIENTONLY 0x00000001

// ---- invalidation --------------------------------------------------------------------------------
// Rectangles and regions are in client coordinates; NULL means the whole
// client area (and with RDW_FRAME the whole window).
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
BOOL ValidateRgn(HWND hWnd, HRGN hRgn);
BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);
// Sends WM_PAINT (and WM_NCPAINT/WM_ERASEBKGND through BeginPaint) to the
// window and its children that have something to paint, before returning.
BOOL UpdateWindow(HWND hWnd);
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
int GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
// One window at a time (NULL unlocks): its drawing is suppressed until then.
BOOL LockWindowUpdate(HWND hWndLock);

// ---- painting ------------------------------------------------------------------------------------
// Sends WM_NCPAINT when the frame needs it and WM_ERASEBKGND when the update
// region was invalidated with erasing (fErase is TRUE when that message was
// not handled); the DC is clipped to the update region, which is validated.
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);

// ---- device contexts --------------------------------------------------------------------------------
// GetDC: the client area; GetWindowDC: the whole window; NULL: the screen.
// Both clip children and siblings as the window's styles say; GetDCEx only as
// its flags say: DCX_WINDOW, DCX_CLIPCHILDREN, DCX_CLIPSIBLINGS, DCX_PARENTCLIP,
// DCX_EXCLUDERGN and DCX_INTERSECTRGN (hrgnClip in screen coordinates, owned
// by the DC afterwards) are honoured.
HDC GetDC(HWND hWnd);
HDC GetWindowDC(HWND hWnd);
HDC GetDCEx(HWND hWnd, HRGN hrgnClip, DWORD flags);
int ReleaseDC(HWND hWnd, HDC hDC);
// The window a window, client or paint DC belongs to; NULL for others.
HWND WindowFromDC(HDC hDC);
// Copies what the window shows (PW_CLIENTONLY: its client area) into a DC.
BOOL PrintWindow(HWND hwnd, HDC hdcBlt, UINT nFlags);

// ---- scrolling --------------------------------------------------------------------------------------
// Moves the pixels of the client area (or of lprcScroll) by dx, dy and
// invalidates what was uncovered (SW_INVALIDATE / ScrollWindow always);
// SW_SCROLLCHILDREN moves the child windows too.
BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect);
int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip, HRGN hrgnUpdate,
                   LPRECT prcUpdate, UINT flags);
BOOL ScrollDC(HDC hDC, int dx, int dy, const RECT* lprcScroll, const RECT* lprcClip, HRGN hrgnUpdate,
              LPRECT lprcUpdate);

// ---- the layer's surface functions (tests and tools) -------------------------------------------------
// Saves what a window shows (its part of its top-level window's surface) as
// a PNG file. FALSE when the window has no surface yet (never shown).
BOOL QtSaveWindowImage(HWND hWnd, LPCWSTR lpszPngFile);
// A pixel of what the window shows, in window coordinates; CLR_INVALID
// outside or without a surface.
COLORREF QtGetWindowPixel(HWND hWnd, int x, int y);
// A pixel of what the screen shows of the window (what was last presented),
// in window coordinates; CLR_INVALID outside or before the first present.
COLORREF QtGetShownPixel(HWND hWnd, int x, int y);
// Number of presents of the window's top-level surface that copied pixels
// to the screen.
UINT QtGetPresentCount(HWND hWnd);
// Number of WM_PAINT messages the layer has handed out for the window (for
// tests of coalescing).
UINT QtGetPaintCount(HWND hWnd);
