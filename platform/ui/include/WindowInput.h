// Input: virtual-key codes, the keyboard state, TranslateMessage, focus,
// activation, mouse capture, mouse tracking (WM_MOUSELEAVE, WM_MOUSEHOVER),
// the cursor; and the layer's functions that inject input on a window's
// surface for tests.
//
// Qt's input events on a surface become Win32 messages of the thread that
// owns the window. Each thread takes its input one event at a time, when it
// has nothing else in its queue (in GetMessage, WaitMessage and
// MsgWaitForMultipleObjects, or through QtFeedInput): the event is then
// routed as Windows routes it at that moment - to the capture window, or to
// the window under the point after WM_NCHITTEST (HTTRANSPARENT passes it on),
// with WM_SETCURSOR, WM_MOUSEACTIVATE for a window that is not the active
// one, double clicks for classes with CS_DBLCLKS (GetDoubleClickTime and
// SM_CXDOUBLECLK/SM_CYDOUBLECLK), WM_NCxxx messages outside the client area -
// and keys go to the focus window (to the active window as WM_SYSKEYxxx when
// no window has the focus). Key messages carry the real lParam fields: repeat
// count 1, scan code, extended-key bit, context bit (Alt), previous state and
// transition. Alt (without Ctrl) or F10 gives WM_SYSKEYDOWN/WM_SYSKEYUP.
#pragma once

#include "WindowManager.h"

// ---- virtual-key codes ----------------------------------------------------------------------
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_XBUTTON1 0x05
#define VK_XBUTTON2 0x06
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_KANA 0x15
#define VK_HANGUL 0x15
#define VK_JUNJA 0x17
#define VK_FINAL 0x18
#define VK_HANJA 0x19
#define VK_KANJI 0x19
#define VK_ESCAPE 0x1B
#define VK_CONVERT 0x1C
#define VK_NONCONVERT 0x1D
#define VK_ACCEPT 0x1E
#define VK_MODECHANGE 0x1F
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
// '0'..'9' are 0x30..0x39, 'A'..'Z' are 0x41..0x5A
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
#define VK_SLEEP 0x5F
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_F13 0x7C
#define VK_F14 0x7D
#define VK_F15 0x7E
#define VK_F16 0x7F
#define VK_F17 0x80
#define VK_F18 0x81
#define VK_F19 0x82
#define VK_F20 0x83
#define VK_F21 0x84
#define VK_F22 0x85
#define VK_F23 0x86
#define VK_F24 0x87
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_BROWSER_BACK 0xA6
#define VK_BROWSER_FORWARD 0xA7
#define VK_VOLUME_MUTE 0xAD
#define VK_VOLUME_DOWN 0xAE
#define VK_VOLUME_UP 0xAF
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE
#define VK_OEM_8 0xDF
#define VK_OEM_102 0xE2
#define VK_PROCESSKEY 0xE5
#define VK_PACKET 0xE7
#define VK_ATTN 0xF6
#define VK_PLAY 0xFA
#define VK_ZOOM 0xFB

// ---- keyboard --------------------------------------------------------------------------------
// GetKeyState: the state as of the input message the thread took last
// (high bit: down; low bit: toggled). GetAsyncKeyState: the state now (high
// bit: down; low bit: pressed since the last call).
SHORT GetKeyState(int nVirtKey);
SHORT GetAsyncKeyState(int vKey);
BOOL GetKeyboardState(PBYTE lpKeyState);
BOOL SetKeyboardState(PBYTE lpKeyState);
// US layout. MAPVK_VK_TO_VSC 0, MAPVK_VSC_TO_VK 1, MAPVK_VK_TO_CHAR 2.
#define MAPVK_VK_TO_VSC 0
#define MAPVK_VSC_TO_VK 1
#define MAPVK_VK_TO_CHAR 2
#define MAPVK_VSC_TO_VK_EX 3
UINT MapVirtualKeyW(UINT uCode, UINT uMapType);
#define MapVirtualKey MapVirtualKeyW
int ToUnicode(UINT wVirtKey, UINT wScanCode, const BYTE* lpKeyState, LPWSTR pwszBuff, int cchBuff, UINT wFlags);
SHORT VkKeyScanW(WCHAR ch);
#define VkKeyScan VkKeyScanW
int GetKeyNameTextW(LONG lParam, LPWSTR lpString, int cchSize);
#define GetKeyNameText GetKeyNameTextW

// ---- focus and activation ----------------------------------------------------------------------
// Per thread. SetFocus sends WM_KILLFOCUS to the old focus window and
// WM_SETFOCUS to the new one (activating its top-level window first).
HWND SetFocus(HWND hWnd);
HWND GetFocus();
// Deactivation sends WM_NCACTIVATE(FALSE) and WM_ACTIVATE(WA_INACTIVE) to
// the old window, activation WM_NCACTIVATE(TRUE) and WM_ACTIVATE(WA_ACTIVE)
// to the new one (whose default processing gives it the focus).
HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hWnd);
HWND GetForegroundWindow();
// The foreground is one for the process, so nothing is shared through an
// attachment; it is recorded and answered as Windows answers: FALSE for a
// thread attached to itself or to thread 0, and for a detach never attached.
BOOL AttachThreadInput(DWORD idAttach, DWORD idAttachTo, BOOL fAttach);

// ---- capture ------------------------------------------------------------------------------------
// Per thread; the old capture window gets WM_CAPTURECHANGED (lParam: the new one).
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();

// ---- mouse tracking -----------------------------------------------------------------------------
#define TME_HOVER 0x00000001
#define TME_LEAVE 0x00000002
#define TME_NONCLIENT 0x00000010
#define TME_QUERY 0x40000000
#define TME_CANCEL 0x80000000
#define HOVER_DEFAULT 0xFFFFFFFF

typedef struct tagTRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
} TRACKMOUSEEVENT, *LPTRACKMOUSEEVENT;

// TME_LEAVE posts WM_MOUSELEAVE (WM_NCMOUSELEAVE with TME_NONCLIENT) once
// the pointer leaves the window's client (non-client) area - at once when it
// is not there; TME_HOVER posts WM_MOUSEHOVER after the pointer rests there
// for dwHoverTime (HOVER_DEFAULT: 400 ms) within SM_CXDOUBLECLK/SM_CYDOUBLECLK.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack);
#define _TrackMouseEvent TrackMouseEvent
UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT);
BOOL SwapMouseButton(BOOL fSwap);

// ---- cursor ---------------------------------------------------------------------------------------
BOOL GetCursorPos(LPPOINT lpPoint);
BOOL SetCursorPos(int X, int Y);
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
int ShowCursor(BOOL bShow);
BOOL ClipCursor(const RECT* lpRect);
BOOL GetClipCursor(LPRECT lpRect);
BOOL DragDetect(HWND hwnd, POINT pt);

// ---- caret ----------------------------------------------------------------------------------------------
// One per thread, in a window of the thread; hidden after CreateCaret until
// ShowCaret (ShowCaret and HideCaret nest). It blinks every
// GetCaretBlinkTime() ms on the layer's clock by inverting its rectangle.
BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hWnd);
BOOL HideCaret(HWND hWnd);
BOOL SetCaretPos(int X, int Y);
BOOL GetCaretPos(LPPOINT lpPoint);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT uMSeconds);
// The layer's own: whether the caret shows on the screen at this moment.
BOOL QtCaretShown();

// ---- injecting input (the layer's functions, for tests) -------------------------------------------
// Each builds a Qt event and delivers it to the surface of hWnd's top-level
// window (which must have been shown), so it takes the real path: the event
// becomes Win32 messages when the owning thread takes its input. Points are in
// screen coordinates. FALSE when the window has no surface.
//
// Mouse: message is WM_MOUSEMOVE, WM_LBUTTONDOWN/UP, WM_RBUTTONDOWN/UP,
// WM_MBUTTONDOWN/UP (the button states follow the presses and releases).
BOOL QtInjectMouse(HWND hWnd, UINT message, POINT ptScreen);
BOOL QtInjectMouseWheel(HWND hWnd, POINT ptScreen, int delta, BOOL horizontal);
// The pointer leaves the surface.
BOOL QtInjectMouseLeave(HWND hWnd);
// A key press or release by virtual-key code; the modifier keys are keys of
// their own (press VK_MENU before 'A' for Alt+A). text: the characters the
// key types (NULL: those of the US layout for the current shift state).
BOOL QtInjectKey(HWND hWnd, UINT vk, BOOL down, LPCWSTR text = nullptr, BOOL autoRepeat = FALSE);
// Text committed by an input method (becomes WM_IME_CHAR, then WM_CHAR).
BOOL QtInjectInputMethodText(HWND hWnd, LPCWSTR text);

// Moves the calling thread's next pending input event into its queue (as
// the thread would when it waits); FALSE when there is none. For loops that
// only peek.
BOOL QtFeedInput();
// Processes pending Qt events (on the thread that runs Qt) and feeds one
// input event; for loops that never wait.
void QtProcessPendingEvents();
