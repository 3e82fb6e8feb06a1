// The clipboard over the window system's: CF_UNICODETEXT, CF_TEXT in the
// ANSI code page (936), and registered formats carried as bytes; and the
// movable memory blocks (GlobalAlloc and friends) that clipboard data
// travels in.
//
// OpenClipboard takes the clipboard for the calling thread's window (one
// opener at a time in the process); EmptyClipboard makes it its owner;
// SetClipboardData hands a block to the clipboard, which frees it; what
// GetClipboardData answers belongs to the clipboard and stays valid until
// the clipboard is closed. CF_TEXT and CF_UNICODETEXT stand for each other:
// either one set can be read as both.
#pragma once

#include "WinDef.h"

// ---- memory blocks -----------------------------------------------------------------------------------
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags);
// NULL for a handle that is not a block.
LPVOID GlobalLock(HGLOBAL hMem);
BOOL GlobalUnlock(HGLOBAL hMem);
SIZE_T GlobalSize(HGLOBAL hMem);
// NULL when freed.
HGLOBAL GlobalFree(HGLOBAL hMem);

// ---- formats ---------------------------------------------------------------------------------------------
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_UNICODETEXT 13
#define CF_HDROP 15
#define CF_LOCALE 16

// ---- the clipboard -----------------------------------------------------------------------------------------
BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
HANDLE GetClipboardData(UINT uFormat);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
UINT EnumClipboardFormats(UINT format);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
// Formats 0xC000 and up; the same name (any case) gives the same number.
UINT RegisterClipboardFormatW(LPCWSTR lpszFormat);
#define RegisterClipboardFormat RegisterClipboardFormatW
int GetClipboardFormatNameW(UINT format, LPWSTR lpszFormatName, int cchMaxCount);
#define GetClipboardFormatName GetClipboardFormatNameW
