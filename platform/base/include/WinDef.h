// Win32 base types, structures, macros and constants with their Win32 widths
// and values. Text is UTF-16: WCHAR and TCHAR are char16_t.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- integers --------------------------------------------------------------
typedef uint8_t BYTE;
typedef uint16_t WORD;
// A fixed 32-bit type and not unsigned long, which is 8 bytes on many 64-bit Unix systems and
// would change the layout of the structures below.
typedef uint32_t DWORD;
// Wider than C++ bool: any nonzero value counts as true, so test for nonzero and do not compare
// with TRUE.
typedef int32_t BOOL;
typedef uint8_t BOOLEAN;
typedef unsigned int UINT;
typedef int INT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef unsigned char UCHAR;
typedef char CHAR;
typedef float FLOAT;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef int64_t INT64;
typedef uint64_t UINT64;
typedef int32_t INT32;
typedef uint32_t UINT32;
typedef int16_t INT16;
typedef uint16_t UINT16;
typedef int8_t INT8;
typedef uint8_t UINT8;
typedef uint64_t DWORD64;
typedef uint64_t DWORDLONG;

static_assert(sizeof(DWORD) == 4 && sizeof(LONG) == 4 && sizeof(BOOL) == 4 && sizeof(UINT) == 4,
              "Win32 widths");

// pointer-sized
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef size_t SIZE_T;
typedef intptr_t SSIZE_T;
// Message parameters are pointer-sized, so a pointer can travel in either of them; WPARAM is
// unsigned and LPARAM signed, which matters when a 32-bit value is widened.
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

typedef BYTE* PBYTE;
typedef BYTE* LPBYTE;
typedef const BYTE* LPCBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef DWORD* PDWORD;
typedef LONG* LPLONG;
typedef LONG* PLONG;
typedef BOOL* LPBOOL;
typedef INT* LPINT;
typedef UINT* LPUINT;
typedef void* LPVOID;
typedef void* PVOID;
typedef const void* LPCVOID;

// ---- characters and strings --------------------------------------------------
typedef char16_t WCHAR;
// Text is wide in every build: a TCHAR takes 2 bytes, so byte counts are character counts times
// sizeof(TCHAR).
typedef WCHAR TCHAR;
typedef WCHAR* LPWSTR;
typedef WCHAR* PWSTR;
typedef const WCHAR* LPCWSTR;
typedef const WCHAR* PCWSTR;
typedef TCHAR* LPTSTR;
typedef const TCHAR* LPCTSTR;
typedef CHAR* LPSTR;
typedef CHAR* PSTR;
typedef const CHAR* LPCSTR;
typedef const CHAR* PCSTR;
typedef WCHAR OLECHAR;
typedef WCHAR* BSTR;

#define __QT_TEXT(x) u##x
// The extra step lets a macro argument expand before the u prefix is pasted on. With NAME defined
// as "abc", _T(NAME) gives u"abc"; pasting directly would give the identifier uNAME.
#define _T(x) __QT_TEXT(x)
#define _TEXT(x) __QT_TEXT(x)
#define TEXT(x) __QT_TEXT(x)

// ---- handles -----------------------------------------------------------------
typedef void* HANDLE;
typedef HANDLE* PHANDLE;
typedef HANDLE* LPHANDLE;
// Each handle becomes a pointer to its own dummy struct, so passing an HDC where an HWND is
// expected does not compile. All of them still convert implicitly to the void* HANDLE.
#define QT_DECLARE_HANDLE(name) \
  struct name##__ {             \
    int unused;                 \
  };                            \
  typedef struct name##__* name
QT_DECLARE_HANDLE(HWND);
QT_DECLARE_HANDLE(HINSTANCE);
QT_DECLARE_HANDLE(HMENU);
QT_DECLARE_HANDLE(HDC);
QT_DECLARE_HANDLE(HBITMAP);
QT_DECLARE_HANDLE(HBRUSH);
QT_DECLARE_HANDLE(HPEN);
QT_DECLARE_HANDLE(HFONT);
QT_DECLARE_HANDLE(HRGN);
QT_DECLARE_HANDLE(HICON);
QT_DECLARE_HANDLE(HPALETTE);
QT_DECLARE_HANDLE(HKEY);
QT_DECLARE_HANDLE(HRSRC);
QT_DECLARE_HANDLE(HACCEL);
QT_DECLARE_HANDLE(HIMAGELIST);
QT_DECLARE_HANDLE(HHOOK);
QT_DECLARE_HANDLE(HMONITOR);
QT_DECLARE_HANDLE(HGLRC);
// An alias, not a new type: overloads cannot tell a cursor from an icon.
typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;
// As void* it takes any of the typed handles without a cast; going back to HFONT or HPEN needs
// one.
typedef void* HGDIOBJ;
typedef void* HGLOBAL;
typedef void* HLOCAL;
typedef HKEY* PHKEY;
typedef LONG LSTATUS;
typedef DWORD COLORREF;
typedef DWORD* LPCOLORREF;
typedef WORD ATOM;
typedef DWORD LCID;
typedef WORD LANGID;

// All bits set, so it is not null: a test for a null handle does not catch it.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

// ---- truth values and results -------------------------------------------------
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef NULL
#define NULL nullptr
#endif

// Signed on purpose of the tests below: the top bit marks failure, so 0x80004005 is negative while
// S_FALSE (1) counts as success.
typedef LONG HRESULT;
#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_NOTIMPL ((HRESULT)0x80004001L)
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#define E_POINTER ((HRESULT)0x80004003L)
#define E_ABORT ((HRESULT)0x80004004L)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_UNEXPECTED ((HRESULT)0x8000FFFFL)
#define E_ACCESSDENIED ((HRESULT)0x80070005L)
#define E_HANDLE ((HRESULT)0x80070006L)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
// Zero and values that are already negative pass through unchanged; a positive code keeps its low
// 16 bits and gains the failure bit and 7 in the upper half. ERROR_ACCESS_DENIED (5) becomes
// 0x80070005, which is E_ACCESSDENIED. The argument is evaluated more than once, so it must have
// no side effects.
#define HRESULT_FROM_WIN32(x) \
  ((HRESULT)(x) <= 0 ? ((HRESULT)(x)) : ((HRESULT)(((x)&0x0000FFFF) | (7 << 16) | 0x80000000)))

// ---- Win32 error codes (GetLastError) ------------------------------------------
#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_DATA 13L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_FAULT 29L
#define ERROR_READ_FAULT 30L
#define ERROR_GEN_FAILURE 31L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_LOCK_VIOLATION 33L
#define ERROR_HANDLE_EOF 38L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_BROKEN_PIPE 109L
#define ERROR_DISK_FULL 112L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_ENVVAR_NOT_FOUND 203L
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_DIRECTORY 267L
#define ERROR_NOT_OWNER 288L
#define ERROR_ARITHMETIC_OVERFLOW 534L
#define ERROR_NOACCESS 998L
#define ERROR_CANTOPEN 1011L
#define ERROR_CANTREAD 1012L
#define ERROR_CANTWRITE 1013L
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_INVALID_THREAD_ID 1444L
#define ERROR_TIMEOUT 1460L
#define ERROR_INVALID_FLAGS 1004L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_NOT_FOUND 1168L

// ---- waits ------------------------------------------------------------------------
#define INFINITE 0xFFFFFFFF
#define STATUS_WAIT_0 ((DWORD)0x00000000L)
#define WAIT_OBJECT_0 ((DWORD)0x00000000L)
#define WAIT_ABANDONED ((DWORD)0x00000080L)
// Results for up to 64 objects run from 0 to 63 and from 0x80 to 0xBF, so the two ranges do not
// overlap each other or WAIT_IO_COMPLETION at 0xC0.
#define WAIT_ABANDONED_0 ((DWORD)0x00000080L)
#define WAIT_IO_COMPLETION ((DWORD)0x000000C0L)
#define WAIT_TIMEOUT ((DWORD)258L)
#define WAIT_FAILED ((DWORD)0xFFFFFFFF)
#define MAXIMUM_WAIT_OBJECTS 64

// Counts the terminating NUL, which leaves 259 characters for the path itself.
#define MAX_PATH 260

// ---- word and byte packing ----------------------------------------------------------
#define MAKEWORD(a, b) ((WORD)(((BYTE)(((DWORD_PTR)(a)) & 0xff)) | ((WORD)((BYTE)(((DWORD_PTR)(b)) & 0xff))) << 8))
// The first argument is the low half: MAKELONG(0x1234, 0xABCD) has the bits 0xABCD1234. The masks
// keep a negative argument from spilling into the other half.
#define MAKELONG(a, b) ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
// The DWORD step stops sign extension on 64-bit targets: MAKELONG(0, 0x8000) is negative, and
// widening it directly would set the upper 32 bits.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
// The cast to short restores the sign of coordinates left of or above the origin: a low word of
// 0xFFF6 gives -10, where LOWORD alone gives 65526.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

// ---- colours --------------------------------------------------------------------------
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
// Red is in the lowest byte and blue in the third: RGB(1, 2, 3) is 0x00030201.
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))
// RGB() leaves the top byte zero, so no colour it builds can equal this value or the two below.
#define CLR_INVALID 0xFFFFFFFF
#define CLR_NONE 0xFFFFFFFFL
#define CLR_DEFAULT 0xFF000000L

// ---- structures -----------------------------------------------------------------------
typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE, *PSIZE, *LPSIZE;

// By Win32 convention right and bottom lie just outside the rectangle, so the width is right -
// left with no 1 added.
typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagPOINTS {
  SHORT x;
  SHORT y;
} POINTS;

typedef struct _SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
} SYSTEMTIME, *PSYSTEMTIME, *LPSYSTEMTIME;

// 100-nanosecond intervals since 1601-01-01 UTC
typedef struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME, *PFILETIME, *LPFILETIME;

// Two views of the same 8 bytes. LowPart comes first, which matches QuadPart only on a
// little-endian machine; HighPart is signed because it carries the sign of the whole.
typedef union _LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
} LARGE_INTEGER, *PLARGE_INTEGER;

typedef union _ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  } u;
  ULONGLONG QuadPart;
} ULARGE_INTEGER, *PULARGE_INTEGER;

typedef struct _GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
} GUID;

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

static_assert(sizeof(SYSTEMTIME) == 16, "SYSTEMTIME layout");
static_assert(sizeof(FILETIME) == 8, "FILETIME layout");
static_assert(sizeof(RECT) == 16, "RECT layout");

#define CALLBACK
#define WINAPI
#define APIENTRY
#define STDMETHODCALLTYPE
#define __stdcall
#define __cdecl
#define IN
#define OUT
#define OPTIONAL
#define UNREFERENCED_PARAMETER(P) (void)(P)

// Works on real arrays only. On a pointer, which is what an array parameter is, it divides the
// pointer size by the element size: 8 / 2 = 4 for a WCHAR* on a 64-bit target.
#define _countof(a) (sizeof(a) / sizeof((a)[0]))
#define ARRAYSIZE(a) _countof(a)

// ---- MFC iteration positions and C runtime extras --------------------------------
struct __POSITION {};
// An opaque cursor into a collection. Null means there is no further element, which is what loops
// over a list test for.
typedef __POSITION* POSITION;
#define BEFORE_START_POSITION ((POSITION)-1L)

typedef int errno_t;
#ifndef _TRUNCATE
#define _TRUNCATE ((size_t)-1)
#endif
#ifndef STRUNCATE
#define STRUNCATE 80
#endif
typedef TCHAR _TCHAR;
typedef TCHAR _TXCHAR;
typedef WCHAR _TUCHAR;

// a * b / c in 64 bits, rounded half away from zero; -1 when c is 0 or the
// result does not fit an int.
inline int MulDiv(int nNumber, int nNumerator, int nDenominator) {
  if (nDenominator == 0) return -1;
  // The product of two 32-bit values is at most 2^62 in magnitude, so it cannot overflow here.
  long long p = static_cast<long long>(nNumber) * nNumerator;
  // With a zero product and a negative denominator this is true, but the quotient is 0 and
  // negating it changes nothing.
  const bool negative = (p < 0) != (nDenominator < 0);
  unsigned long long ap = p < 0 ? 0ull - static_cast<unsigned long long>(p) : static_cast<unsigned long long>(p);
  const unsigned long long ad = nDenominator < 0 ? 0ull - static_cast<unsigned long long>(nDenominator)
                                                 : static_cast<unsigned long long>(nDenominator);
  // Adding half the divisor to the magnitude does the rounding: 7 * 1 / 2 gives (7 + 1) / 2 = 4,
  // and -7 * 1 / 2 gives -4 because the sign is put back afterwards.
  const unsigned long long q = (ap + ad / 2) / ad;
  // The negative side reaches one further, so -2147483648 is returned while +2147483648 yields -1.
  // As -1 is also an ordinary result (-1 * 1 / 1), it does not prove failure.
  if (q > 0x7FFFFFFFull + (negative ? 1 : 0)) return -1;
  // Negated in 64 bits because a magnitude of 0x80000000 does not fit an int before the sign is
  // applied.
  return negative ? static_cast<int>(-static_cast<long long>(q)) : static_cast<int>(q);
}
