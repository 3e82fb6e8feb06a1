// The C string functions of the Windows runtime for UTF-16 (char16_t) text, the
// TCHAR (_tcs*, _t*) names mapped onto them, the narrow functions Windows has and
// Linux lacks, and the printf family with Windows' conversion rules:
//   wide format:   %s wide string, %S narrow, %hs narrow, %ls/%ws wide,
//                  %c wide char, %C narrow char;
//   narrow format: %s narrow, %S wide, %hs narrow, %ls/%ws wide, %c/%C likewise;
//   %ld is 32-bit (Windows long), %I64d / %lld / %I64u 64-bit, %Id pointer-sized,
//   %Lf a double, %p 16 upper-case hex digits, a null %s gives "(null)", %n is
//   refused (consumes its argument, writes nothing).
// Narrow text is in the ANSI code page (CodePage.h) where it meets wide text.
#pragma once

#include "WinDef.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <type_traits>

// ---- formatting engine ------------------------------------------------------
namespace qtfmt {

// Appends the formatted text to out.
void VAppend(std::u16string& out, const char16_t* fmt, va_list ap);
void VAppend(std::string& out, const char* fmt, va_list ap);
void AppendV(std::u16string& out, const char16_t* fmt, ...);
void AppendV(std::string& out, const char* fmt, ...);

// How a bounded print treats a result that does not fit.
enum class Fit {
  Truncate,     // swprintf(buf, count): NUL-terminated prefix, returns -1
  NoTerminator, // _snprintf/_snwprintf: count chars without NUL, returns -1
  Empty,        // sprintf_s/swprintf_s: buf[0] = 0, returns -1
  Unbounded,    // legacy swprintf(buf, fmt) / wsprintf (1024 chars)
};
int VPrint(char16_t* buf, size_t count, Fit fit, const char16_t* fmt, va_list ap);
int VPrint(char* buf, size_t count, Fit fit, const char* fmt, va_list ap);
int PrintV(char16_t* buf, size_t count, Fit fit, const char16_t* fmt, ...);
int PrintV(char* buf, size_t count, Fit fit, const char* fmt, ...);
// _snprintf_s/_snwprintf_s: at most maxCount chars (or _TRUNCATE) into size.
int VPrintS(char16_t* buf, size_t size, size_t maxCount, const char16_t* fmt, va_list ap);
int VPrintS(char* buf, size_t size, size_t maxCount, const char* fmt, va_list ap);
int PrintSV(char16_t* buf, size_t size, size_t maxCount, const char16_t* fmt, ...);
int PrintSV(char* buf, size_t size, size_t maxCount, const char* fmt, ...);

// Maps an argument for C varargs: string classes (anything with GetString())
// pass their character pointer, as MFC's CString does; arrays decay.
template <class T>
inline auto Arg(const T& v) {
  if constexpr (requires { v.GetString(); })
    return v.GetString();
  else if constexpr (std::is_array_v<T>)
    return static_cast<const std::remove_extent_t<T>*>(v);
  else {
    static_assert(std::is_trivially_copyable_v<T>, "pass text as a character pointer (or CString) to a format");
    return v;
  }
}

}  // namespace qtfmt

// ---- lengths, copies, comparisons ---------------------------------------------
inline size_t wcslen(const char16_t* s) {
  const char16_t* p = s;
  while (*p) ++p;
  return static_cast<size_t>(p - s);
}
inline size_t wcsnlen(const char16_t* s, size_t n) {
  size_t i = 0;
  while (i < n && s[i]) ++i;
  return i;
}
inline char16_t* wcscpy(char16_t* d, const char16_t* s) {
  char16_t* r = d;
  while ((*d++ = *s++) != 0) {
  }
  return r;
}
// Copies at most n chars and pads with NULs; no NUL when s has n or more.
inline char16_t* wcsncpy(char16_t* d, const char16_t* s, size_t n) {
  size_t i = 0;
  for (; i < n && s[i]; ++i) d[i] = s[i];
  for (; i < n; ++i) d[i] = 0;
  return d;
}
inline char16_t* wcscat(char16_t* d, const char16_t* s) {
  wcscpy(d + wcslen(d), s);
  return d;
}
inline char16_t* wcsncat(char16_t* d, const char16_t* s, size_t n) {
  char16_t* p = d + wcslen(d);
  size_t i = 0;
  for (; i < n && s[i]; ++i) p[i] = s[i];
  p[i] = 0;
  return d;
}
inline int wcscmp(const char16_t* a, const char16_t* b) {
  while (*a && *a == *b) ++a, ++b;
  return (*a > *b) - (*a < *b);
}
inline int wcsncmp(const char16_t* a, const char16_t* b, size_t n) {
  for (; n; --n, ++a, ++b) {
    if (*a != *b) return (*a > *b) - (*a < *b);
    if (!*a) return 0;
  }
  return 0;
}
// Case folding of the "C" locale: A-Z only (as the Windows runtime).
inline char16_t qt_towlower16(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }
inline char16_t qt_towupper16(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }
inline int _wcsicmp(const char16_t* a, const char16_t* b) {
  for (;; ++a, ++b) {
    char16_t x = qt_towlower16(*a), y = qt_towlower16(*b);
    if (x != y || !x) return (x > y) - (x < y);
  }
}
inline int _wcsnicmp(const char16_t* a, const char16_t* b, size_t n) {
  for (; n; --n, ++a, ++b) {
    char16_t x = qt_towlower16(*a), y = qt_towlower16(*b);
    if (x != y) return (x > y) - (x < y);
    if (!x) return 0;
  }
  return 0;
}
inline int wcsicmp(const char16_t* a, const char16_t* b) { return _wcsicmp(a, b); }
inline int wcsnicmp(const char16_t* a, const char16_t* b, size_t n) { return _wcsnicmp(a, b, n); }
inline int wcscoll(const char16_t* a, const char16_t* b) { return wcscmp(a, b); }
inline int _wcsicoll(const char16_t* a, const char16_t* b) { return _wcsicmp(a, b); }

// ---- searches -------------------------------------------------------------------
inline const char16_t* wcschr(const char16_t* s, char16_t c) {
  for (;; ++s) {
    if (*s == c) return s;
    if (!*s) return nullptr;
  }
}
inline char16_t* wcschr(char16_t* s, char16_t c) { return const_cast<char16_t*>(wcschr(const_cast<const char16_t*>(s), c)); }
inline const char16_t* wcsrchr(const char16_t* s, char16_t c) {
  const char16_t* r = nullptr;
  for (;; ++s) {
    if (*s == c) r = s;
    if (!*s) return r;
  }
}
inline char16_t* wcsrchr(char16_t* s, char16_t c) { return const_cast<char16_t*>(wcsrchr(const_cast<const char16_t*>(s), c)); }
const char16_t* wcsstr(const char16_t* s, const char16_t* sub);
inline char16_t* wcsstr(char16_t* s, const char16_t* sub) { return const_cast<char16_t*>(wcsstr(const_cast<const char16_t*>(s), sub)); }
inline size_t wcsspn(const char16_t* s, const char16_t* set) {
  size_t i = 0;
  while (s[i] && wcschr(set, s[i])) ++i;
  return i;
}
inline size_t wcscspn(const char16_t* s, const char16_t* set) {
  size_t i = 0;
  while (s[i] && !wcschr(set, s[i])) ++i;
  return i;
}
inline const char16_t* wcspbrk(const char16_t* s, const char16_t* set) {
  s += wcscspn(s, set);
  return *s ? s : nullptr;
}
inline char16_t* wcspbrk(char16_t* s, const char16_t* set) { return const_cast<char16_t*>(wcspbrk(const_cast<const char16_t*>(s), set)); }
char16_t* wcstok(char16_t* s, const char16_t* delim, char16_t** context);
char16_t* wcstok(char16_t* s, const char16_t* delim);  // thread's own context
inline char16_t* wcstok_s(char16_t* s, const char16_t* delim, char16_t** context) { return wcstok(s, delim, context); }

// ---- in-place changes and copies ---------------------------------------------------
inline char16_t* _wcsupr(char16_t* s) {
  for (char16_t* p = s; *p; ++p) *p = qt_towupper16(*p);
  return s;
}
inline char16_t* _wcslwr(char16_t* s) {
  for (char16_t* p = s; *p; ++p) *p = qt_towlower16(*p);
  return s;
}
inline errno_t _wcsupr_s(char16_t* s, size_t) { return _wcsupr(s), 0; }
inline errno_t _wcslwr_s(char16_t* s, size_t) { return _wcslwr(s), 0; }
char16_t* _wcsrev(char16_t* s);
char16_t* _wcsdup(const char16_t* s);  // free() the result

// The safe forms: on a too-small destination the destination becomes empty and
// ERANGE (EINVAL for null arguments) is returned; _TRUNCATE truncates with STRUNCATE.
errno_t wcscpy_s(char16_t* d, size_t size, const char16_t* s);
errno_t wcsncpy_s(char16_t* d, size_t size, const char16_t* s, size_t count);
errno_t wcscat_s(char16_t* d, size_t size, const char16_t* s);
errno_t wcsncat_s(char16_t* d, size_t size, const char16_t* s, size_t count);
template <size_t N>
errno_t wcscpy_s(char16_t (&d)[N], const char16_t* s) { return wcscpy_s(d, N, s); }
template <size_t N>
errno_t wcsncpy_s(char16_t (&d)[N], const char16_t* s, size_t count) { return wcsncpy_s(d, N, s, count); }
template <size_t N>
errno_t wcscat_s(char16_t (&d)[N], const char16_t* s) { return wcscat_s(d, N, s); }

errno_t strcpy_s(char* d, size_t size, const char* s);
errno_t strncpy_s(char* d, size_t size, const char* s, size_t count);
errno_t strcat_s(char* d, size_t size, const char* s);
errno_t strncat_s(char* d, size_t size, const char* s, size_t count);
template <size_t N>
errno_t strcpy_s(char (&d)[N], const char* s) { return strcpy_s(d, N, s); }
template <size_t N>
errno_t strncpy_s(char (&d)[N], const char* s, size_t count) { return strncpy_s(d, N, s, count); }
template <size_t N>
errno_t strcat_s(char (&d)[N], const char* s) { return strcat_s(d, N, s); }
errno_t memcpy_s(void* d, size_t size, const void* s, size_t count);
errno_t memmove_s(void* d, size_t size, const void* s, size_t count);

// ---- kernel32 string functions (null pointers tolerated) ---------------------------
inline int lstrlenW(LPCWSTR s) { return s ? static_cast<int>(wcslen(s)) : 0; }
inline int lstrlenA(LPCSTR s) { return s ? static_cast<int>(strlen(s)) : 0; }
inline LPWSTR lstrcpyW(LPWSTR d, LPCWSTR s) { return (d && s) ? wcscpy(d, s) : nullptr; }
inline LPSTR lstrcpyA(LPSTR d, LPCSTR s) { return (d && s) ? strcpy(d, s) : nullptr; }
// Copies at most n-1 chars and always terminates.
LPWSTR lstrcpynW(LPWSTR d, LPCWSTR s, int n);
LPSTR lstrcpynA(LPSTR d, LPCSTR s, int n);
inline LPWSTR lstrcatW(LPWSTR d, LPCWSTR s) { return (d && s) ? wcscat(d, s) : nullptr; }
inline LPSTR lstrcatA(LPSTR d, LPCSTR s) { return (d && s) ? strcat(d, s) : nullptr; }
// Ordinal comparisons; a null pointer sorts before any string.
int lstrcmpW(LPCWSTR a, LPCWSTR b);
int lstrcmpiW(LPCWSTR a, LPCWSTR b);
int lstrcmpA(LPCSTR a, LPCSTR b);
int lstrcmpiA(LPCSTR a, LPCSTR b);
#define lstrlen lstrlenW
#define lstrcpy lstrcpyW
#define lstrcpyn lstrcpynW
#define lstrcat lstrcatW
#define lstrcmp lstrcmpW
#define lstrcmpi lstrcmpiW

// ---- narrow functions of the Windows runtime ------------------------------------
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t n);
inline int _strcmpi(const char* a, const char* b) { return _stricmp(a, b); }
char* _strupr(char* s);
char* _strlwr(char* s);
char* _strrev(char* s);
inline char* _strdup(const char* s) { return s ? strdup(s) : nullptr; }

// ---- numbers from text -----------------------------------------------------------
// atoi-like functions skip leading white space, take a sign and decimal digits,
// stop at the first other char and saturate on overflow (INT_MAX/INT_MIN), as
// the Windows runtime does. Floating point always uses '.' as decimal point.
int _wtoi(const char16_t* s);
LONG _wtol(const char16_t* s);
int64_t _wtoi64(const char16_t* s);
double _wtof(const char16_t* s);
int64_t _atoi64(const char* s);
// strtol-like; `long` is 32-bit as on Windows (LONG_MIN/LONG_MAX of 32 bits and
// ERANGE on overflow). end receives the first char not used.
LONG wcstol(const char16_t* s, char16_t** end, int base);
ULONG wcstoul(const char16_t* s, char16_t** end, int base);
int64_t wcstoll(const char16_t* s, char16_t** end, int base);
uint64_t wcstoull(const char16_t* s, char16_t** end, int base);
double wcstod(const char16_t* s, char16_t** end);
float wcstof(const char16_t* s, char16_t** end);
inline int64_t _wcstoi64(const char16_t* s, char16_t** end, int base) { return wcstoll(s, end, base); }
inline uint64_t _wcstoui64(const char16_t* s, char16_t** end, int base) { return wcstoull(s, end, base); }
int64_t _strtoi64(const char* s, char** end, int base);
uint64_t _strtoui64(const char* s, char** end, int base);

// ---- numbers to text -------------------------------------------------------------
// Radix 2..36; a negative value is written with '-' only in radix 10 (other radixes
// show the two's complement of the type's width). Lower-case letters.
char16_t* _itow(int value, char16_t* buf, int radix);
char16_t* _ltow(LONG value, char16_t* buf, int radix);
char16_t* _ultow(ULONG value, char16_t* buf, int radix);
char16_t* _i64tow(int64_t value, char16_t* buf, int radix);
char16_t* _ui64tow(uint64_t value, char16_t* buf, int radix);
char* _itoa(int value, char* buf, int radix);
char* _ltoa(LONG value, char* buf, int radix);
char* _ultoa(ULONG value, char* buf, int radix);
char* _i64toa(int64_t value, char* buf, int radix);
char* _ui64toa(uint64_t value, char* buf, int radix);
// Safe forms: EINVAL for a bad radix or null buffer, ERANGE when it does not fit
// (the buffer becomes empty).
errno_t _itow_s(int value, char16_t* buf, size_t size, int radix);
errno_t _ltow_s(LONG value, char16_t* buf, size_t size, int radix);
errno_t _ultow_s(ULONG value, char16_t* buf, size_t size, int radix);
errno_t _i64tow_s(int64_t value, char16_t* buf, size_t size, int radix);
errno_t _ui64tow_s(uint64_t value, char16_t* buf, size_t size, int radix);
errno_t _itoa_s(int value, char* buf, size_t size, int radix);
errno_t _i64toa_s(int64_t value, char* buf, size_t size, int radix);
template <size_t N>
errno_t _itow_s(int value, char16_t (&buf)[N], int radix) { return _itow_s(value, buf, N, radix); }
template <size_t N>
errno_t _itoa_s(int value, char (&buf)[N], int radix) { return _itoa_s(value, buf, N, radix); }

// ---- character classes (Windows answers for UTF-16 code units) -------------------
bool qt_iswspace16(char16_t c);
inline int _istdigit(unsigned c) { return c >= u'0' && c <= u'9'; }
inline int _istxdigit(unsigned c) { return _istdigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
inline int _istspace(unsigned c) { return c <= 0xFFFF && qt_iswspace16(static_cast<char16_t>(c)); }
inline int _istupper(unsigned c) { return c >= u'A' && c <= u'Z'; }
inline int _istlower(unsigned c) { return c >= u'a' && c <= u'z'; }
int _istalpha(unsigned c);  // letters of any script, CJK ideographs, kana, hangul
inline int _istalnum(unsigned c) { return _istalpha(c) || _istdigit(c); }
inline int _istpunct(unsigned c) {
  return (c > 0x20 && c < 0x7F && !_istalnum(c)) || (c >= 0x3000 && c <= 0x303F && c != 0x3000) ||
         (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20);
}
inline int _istprint(unsigned c) { return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0); }
inline int _istcntrl(unsigned c) { return c < 0x20 || c == 0x7F; }
inline int _istascii(unsigned c) { return c < 0x80; }
inline unsigned _totupper(unsigned c) { return (c >= u'a' && c <= u'z') ? c - 32 : c; }
inline unsigned _totlower(unsigned c) { return (c >= u'A' && c <= u'Z') ? c + 32 : c; }

// ---- printf family ----------------------------------------------------------------
// swprintf(buf, count, ...): at most count chars with the NUL; -1 when cut.
template <class... A>
int swprintf(char16_t* buf, size_t count, const char16_t* fmt, const A&... a) {
  return qtfmt::PrintV(buf, count, qtfmt::Fit::Truncate, fmt, qtfmt::Arg(a)...);
}
// The legacy form without a size (the caller's buffer must be large enough).
template <class... A>
int _swprintf(char16_t* buf, const char16_t* fmt, const A&... a) {
  return qtfmt::PrintV(buf, 0, qtfmt::Fit::Unbounded, fmt, qtfmt::Arg(a)...);
}
template <class... A>
int swprintf_s(char16_t* buf, size_t size, const char16_t* fmt, const A&... a) {
  return qtfmt::PrintV(buf, size, qtfmt::Fit::Empty, fmt, qtfmt::Arg(a)...);
}
template <size_t N, class... A>
int swprintf_s(char16_t (&buf)[N], const char16_t* fmt, const A&... a) {
  return qtfmt::PrintV(buf, N, qtfmt::Fit::Empty, fmt, qtfmt::Arg(a)...);
}
template <class... A>
int _snwprintf(char16_t* buf, size_t count, const char16_t* fmt, const A&... a) {
  return qtfmt::PrintV(buf, count, qtfmt::Fit::NoTerminator, fmt, qtfmt::Arg(a)...);
}
template <class... A>
int _snwprintf_s(char16_t* buf, size_t size, size_t maxCount, const char16_t* fmt, const A&... a) {
  return qtfmt::PrintSV(buf, size, maxCount, fmt, qtfmt::Arg(a)...);
}
template <size_t N, class... A>
int _snwprintf_s(char16_t (&buf)[N], size_t maxCount, const char16_t* fmt, const A&... a) {
  return qtfmt::PrintSV(buf, N, maxCount, fmt, qtfmt::Arg(a)...);
}
// user32's wsprintf: at most 1024 chars (and the NUL).
template <class... A>
int wsprintfW(char16_t* buf, const char16_t* fmt, const A&... a) {
  int n = qtfmt::PrintV(buf, 1025, qtfmt::Fit::Truncate, fmt, qtfmt::Arg(a)...);
  return n < 0 ? 1024 : n;  // the number of chars stored
}
template <class... A>
int wsprintfA(char* buf, const char* fmt, const A&... a) {
  int n = qtfmt::PrintV(buf, 1025, qtfmt::Fit::Truncate, fmt, qtfmt::Arg(a)...);
  return n < 0 ? 1024 : n;
}
inline int vswprintf(char16_t* buf, size_t count, const char16_t* fmt, va_list ap) {
  return qtfmt::VPrint(buf, count, qtfmt::Fit::Truncate, fmt, ap);
}
inline int _vsnwprintf(char16_t* buf, size_t count, const char16_t* fmt, va_list ap) {
  return qtfmt::VPrint(buf, count, qtfmt::Fit::NoTerminator, fmt, ap);
}
inline int vswprintf_s(char16_t* buf, size_t size, const char16_t* fmt, va_list ap) {
  return qtfmt::VPrint(buf, size, qtfmt::Fit::Empty, fmt, ap);
}
inline int _vsnwprintf_s(char16_t* buf, size_t size, size_t maxCount, const char16_t* fmt, va_list ap) {
  return qtfmt::VPrintS(buf, size, maxCount, fmt, ap);
}
inline int wvsprintfW(char16_t* buf, const char16_t* fmt, va_list ap) {
  int n = qtfmt::VPrint(buf, 1025, qtfmt::Fit::Truncate, fmt, ap);
  return n < 0 ? 1024 : n;
}
int _vscwprintf(const char16_t* fmt, va_list ap);
int _vscprintf(const char* fmt, va_list ap);
template <class... A>
int _scwprintf(const char16_t* fmt, const A&... a) {
  std::u16string s;
  qtfmt::AppendV(s, fmt, qtfmt::Arg(a)...);
  return static_cast<int>(s.size());
}

// narrow forms with Windows' rules (%S takes a wide string)
template <class... A>
int sprintf_s(char* buf, size_t size, const char* fmt, const A&... a) {
  return qtfmt::PrintV(buf, size, qtfmt::Fit::Empty, fmt, qtfmt::Arg(a)...);
}
template <size_t N, class... A>
int sprintf_s(char (&buf)[N], const char* fmt, const A&... a) {
  return qtfmt::PrintV(buf, N, qtfmt::Fit::Empty, fmt, qtfmt::Arg(a)...);
}
template <class... A>
int _snprintf(char* buf, size_t count, const char* fmt, const A&... a) {
  return qtfmt::PrintV(buf, count, qtfmt::Fit::NoTerminator, fmt, qtfmt::Arg(a)...);
}
template <class... A>
int _snprintf_s(char* buf, size_t size, size_t maxCount, const char* fmt, const A&... a) {
  return qtfmt::PrintSV(buf, size, maxCount, fmt, qtfmt::Arg(a)...);
}
template <size_t N, class... A>
int _snprintf_s(char (&buf)[N], size_t maxCount, const char* fmt, const A&... a) {
  return qtfmt::PrintSV(buf, N, maxCount, fmt, qtfmt::Arg(a)...);
}
inline int vsprintf_s(char* buf, size_t size, const char* fmt, va_list ap) {
  return qtfmt::VPrint(buf, size, qtfmt::Fit::Empty, fmt, ap);
}
inline int _vsnprintf(char* buf, size_t count, const char* fmt, va_list ap) {
  return qtfmt::VPrint(buf, count, qtfmt::Fit::NoTerminator, fmt, ap);
}
inline int _vsnprintf_s(char* buf, size_t size, size_t maxCount, const char* fmt, va_list ap) {
  return qtfmt::VPrintS(buf, size, maxCount, fmt, ap);
}
// Output to the console in UTF-8 (_tprintf).
int qt_PutUtf8(const std::u16string& s);
template <class... A>
int wprintf16(const char16_t* fmt, const A&... a) {
  std::u16string s;
  qtfmt::AppendV(s, fmt, qtfmt::Arg(a)...);
  return qt_PutUtf8(s);
}

#define wsprintf wsprintfW
#define wvsprintf wvsprintfW

// ---- TCHAR names (TCHAR is WCHAR) ------------------------------------------------
#define _tcslen wcslen
#define _tcsnlen wcsnlen
#define _tcscpy wcscpy
#define _tcsncpy wcsncpy
#define _tcscat wcscat
#define _tcsncat wcsncat
#define _tcscmp wcscmp
#define _tcsncmp wcsncmp
#define _tcsnccmp wcsncmp
#define _tcsicmp _wcsicmp
#define _tcsnicmp _wcsnicmp
#define _tcsncicmp _wcsnicmp
#define _tcscoll wcscoll
#define _tcsicoll _wcsicoll
#define _tcschr wcschr
#define _tcsrchr wcsrchr
#define _tcsstr wcsstr
#define _tcspbrk wcspbrk
#define _tcsspn wcsspn
#define _tcscspn wcscspn
#define _tcstok wcstok
#define _tcstok_s wcstok_s
#define _tcsupr _wcsupr
#define _tcslwr _wcslwr
#define _tcsupr_s _wcsupr_s
#define _tcslwr_s _wcslwr_s
#define _tcsrev _wcsrev
#define _tcsdup _wcsdup
#define _tcscpy_s wcscpy_s
#define _tcsncpy_s wcsncpy_s
#define _tcscat_s wcscat_s
#define _tcsncat_s wcsncat_s
#define _ttoi _wtoi
#define _tstoi _wtoi
#define _ttol _wtol
#define _tstol _wtol
#define _ttoi64 _wtoi64
#define _tstoi64 _wtoi64
#define _ttof _wtof
#define _tstof _wtof
#define _tcstol wcstol
#define _tcstoul wcstoul
#define _tcstod wcstod
#define _tcstoi64 _wcstoi64
#define _tcstoui64 _wcstoui64
#define _itot _itow
#define _ltot _ltow
#define _ultot _ultow
#define _i64tot _i64tow
#define _ui64tot _ui64tow
#define _itot_s _itow_s
#define _ltot_s _ltow_s
#define _i64tot_s _i64tow_s
#define _stprintf _swprintf
#define _stprintf_s swprintf_s
#define _sntprintf _snwprintf
#define _sntprintf_s _snwprintf_s
#define _vstprintf_s vswprintf_s
#define _vsntprintf _vsnwprintf
#define _vsntprintf_s _vsnwprintf_s
#define _vsctprintf _vscwprintf
#define _sctprintf _scwprintf
#define _tprintf wprintf16
#define _istlead(c) 0
#define _tcsinc(p) ((p) + 1)
#define _tcsdec(start, p) ((p) > (start) ? (p)-1 : nullptr)
#define _tcsnextc(p) ((unsigned)*(p))
#define _tcsclen wcslen

namespace qtstr {
// Narrow text of the ANSI code page <-> UTF-16 (ASCII takes a fast path).
std::u16string AnsiToWide(const char* s, size_t len);
std::string WideToAnsi(const char16_t* s, size_t len);
}  // namespace qtstr
