// Wide and narrow C string functions of the Windows runtime.
#include "WideString.h"

#include "CodePage.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <locale.h>

// ---- searches and changes -----------------------------------------------------------
const char16_t* wcsstr(const char16_t* s, const char16_t* sub) {
  // An empty sub matches at the start of s, as the C standard asks. The loop could not report that
  // for an empty s, because it would never run.
  if (!*sub) return s;
  for (; *s; ++s) {
    if (*s != *sub) continue;
    const char16_t* a = s;
    // a and b run ahead while s stays on the candidate, so a failed match resumes one unit further
    // on: looking for "aab" in "aaab" fails at 0 and succeeds at 1.
    const char16_t* b = sub;
    while (*b && *a == *b) ++a, ++b;
    if (!*b) return s;
  }
  return nullptr;
}

// Cuts tokens out of s in place by writing a terminator over the delimiter that ends each one, and
// leaves the rest in *context for the next call, which passes a null s. Runs of delimiters count
// as one: "a,,b" with "," gives "a", then "b", with no empty token between.
char16_t* wcstok(char16_t* s, const char16_t* delim, char16_t** context) {
  if (!s) s = context ? *context : nullptr;
  if (!s) return nullptr;
  s += wcsspn(s, delim);
  // Nothing but delimiters was left. Parking the context on the terminator makes a further call
  // return null again.
  if (!*s) {
    *context = s;
    return nullptr;
  }
  char16_t* end = s + wcscspn(s, delim);
  // The last token ends at the string's own terminator. end must then stay there, since one step
  // more would put the context outside the string.
  if (*end) *end++ = 0;
  *context = end;
  return s;
}

char16_t* wcstok(char16_t* s, const char16_t* delim) {
  // One saved position per thread: two strings tokenised in turns on the same thread would
  // overwrite each other's place, which the three-argument form avoids.
  thread_local char16_t* context = nullptr;
  return wcstok(s, delim, &context);
}

char16_t* _wcsrev(char16_t* s) {
  std::reverse(s, s + wcslen(s));
  return s;
}

// The copy comes from malloc, terminator included, and belongs to the caller, who releases it with
// free. Null means a null input or a failed allocation.
char16_t* _wcsdup(const char16_t* s) {
  if (!s) return nullptr;
  size_t n = wcslen(s) + 1;
  auto* d = static_cast<char16_t*>(malloc(n * sizeof(char16_t)));
  if (d) std::copy(s, s + n, d);
  return d;
}

// ---- safe copies --------------------------------------------------------------------
namespace {

template <class C>
size_t Len(const C* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

// Reads at most max units, so s may lack a terminator if it holds that many. A result equal to max
// means none was found, which CatS uses as its test.
template <class C>
size_t LenN(const C* s, size_t max) {
  size_t n = 0;
  while (n < max && s[n]) ++n;
  return n;
}

// Copies at most count units of s and terminates the result. With size 4 and "abcdef", count 2
// stores "ab" and returns 0, count 5 empties d and returns ERANGE, and _TRUNCATE stores "abc" and
// returns STRUNCATE.
template <class C>
errno_t CopyS(C* d, size_t size, const C* s, size_t count) {
  if (!d || size == 0) return EINVAL;
  if (!s) {
    d[0] = 0;
    return EINVAL;
  }
  bool truncate = count == _TRUNCATE;
  size_t n = truncate ? Len(s) : LenN(s, count);
  // n leaves out the terminator, so n == size is already one unit too long.
  if (n >= size) {
    if (truncate) {
      std::copy(s, s + size - 1, d);
      d[size - 1] = 0;
      return STRUNCATE;
    }
    d[0] = 0;
    return ERANGE;
  }
  std::copy(s, s + n, d);
  d[n] = 0;
  return 0;
}

// Finds the end of the text in d and lets CopyS fill the remaining size - have units, terminator
// included. The bound on the search keeps it inside d, and have < size guarantees CopyS a room of
// at least one.
template <class C>
errno_t CatS(C* d, size_t size, const C* s, size_t count) {
  if (!d || size == 0) return EINVAL;
  size_t have = LenN(d, size);
  if (have == size) {  // destination not terminated
    d[0] = 0;
    return EINVAL;
  }
  if (!s) {
    d[0] = 0;
    return EINVAL;
  }
  errno_t r = CopyS(d + have, size - have, s, count);
  // CopyS empties just the tail it was given, which would leave the old text in d, so a failure is
  // carried to the front. STRUNCATE is left out because its shortened result is meant to be kept.
  if (r == ERANGE || r == EINVAL) d[0] = 0;
  return r;
}

}  // namespace

// SIZE_MAX - 1 stands for "no limit". SIZE_MAX itself would not do, as it is the value of
// _TRUNCATE and would turn an overflow into a silent cut.
errno_t wcscpy_s(char16_t* d, size_t size, const char16_t* s) { return CopyS(d, size, s, SIZE_MAX - 1); }
errno_t wcsncpy_s(char16_t* d, size_t size, const char16_t* s, size_t count) { return CopyS(d, size, s, count); }
errno_t wcscat_s(char16_t* d, size_t size, const char16_t* s) { return CatS(d, size, s, SIZE_MAX - 1); }
errno_t wcsncat_s(char16_t* d, size_t size, const char16_t* s, size_t count) { return CatS(d, size, s, count); }
errno_t strcpy_s(char* d, size_t size, const char* s) { return CopyS(d, size, s, SIZE_MAX - 1); }
errno_t strncpy_s(char* d, size_t size, const char* s, size_t count) { return CopyS(d, size, s, count); }
errno_t strcat_s(char* d, size_t size, const char* s) { return CatS(d, size, s, SIZE_MAX - 1); }
errno_t strncat_s(char* d, size_t size, const char* s, size_t count) { return CatS(d, size, s, count); }

errno_t memcpy_s(void* d, size_t size, const void* s, size_t count) {
  // A count of zero succeeds before the pointers are looked at, so null is accepted with it.
  if (count == 0) return 0;
  if (!d) return EINVAL;
  if (!s || size < count) {
    // A failed copy clears the whole destination, so no stale bytes pass for copied ones.
    // memmove_s differs: it leaves the destination as it was.
    memset(d, 0, size);
    return s ? ERANGE : EINVAL;
  }
  memcpy(d, s, count);
  return 0;
}

errno_t memmove_s(void* d, size_t size, const void* s, size_t count) {
  if (count == 0) return 0;
  if (!d || !s) return EINVAL;
  if (size < count) return ERANGE;
  memmove(d, s, count);
  return 0;
}

// ---- kernel32 -----------------------------------------------------------------------
namespace {
// n counts the terminator: "abcdef" with n = 4 gives "abc". With n = 0 nothing is written and d
// comes back; a negative n, or a null pointer with a positive n, gives null.
template <class C>
C* CopyN(C* d, const C* s, int n) {
  if (!d || !s || n <= 0) return n == 0 ? d : nullptr;
  int i = 0;
  for (; i < n - 1 && s[i]; ++i) d[i] = s[i];
  d[i] = 0;
  return d;
}
}  // namespace

LPWSTR lstrcpynW(LPWSTR d, LPCWSTR s, int n) { return CopyN(d, s, n); }
LPSTR lstrcpynA(LPSTR d, LPCSTR s, int n) { return CopyN(d, s, n); }

int lstrcmpW(LPCWSTR a, LPCWSTR b) {
  // Null sorts before any string, and two nulls are equal. The other three comparisons keep the
  // same rule.
  if (!a || !b) return (a != nullptr) - (b != nullptr);
  return wcscmp(a, b);
}
int lstrcmpiW(LPCWSTR a, LPCWSTR b) {
  if (!a || !b) return (a != nullptr) - (b != nullptr);
  return _wcsicmp(a, b);
}
int lstrcmpA(LPCSTR a, LPCSTR b) {
  if (!a || !b) return (a != nullptr) - (b != nullptr);
  int r = strcmp(a, b);
  // strcmp promises just the sign of its result, so it is reduced to -1, 0 or 1.
  return (r > 0) - (r < 0);
}
int lstrcmpiA(LPCSTR a, LPCSTR b) {
  if (!a || !b) return (a != nullptr) - (b != nullptr);
  return _stricmp(a, b);
}

// ---- narrow ---------------------------------------------------------------------------
namespace {
// Folds ASCII letters alone and passes bytes from 0x80 up unchanged, so the result does not depend
// on the locale. The callers cast to unsigned char first, which makes those bytes sort after
// ASCII.
inline int Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
}  // namespace

int _stricmp(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int x = Lower(static_cast<unsigned char>(*a)), y = Lower(static_cast<unsigned char>(*b));
    // Equal characters end the loop when they are the terminator. If one string is shorter, its 0
    // differs from the other's character and ends it too.
    if (x != y || !x) return x - y;
  }
}
int _strnicmp(const char* a, const char* b, size_t n) {
  for (; n; --n, ++a, ++b) {
    int x = Lower(static_cast<unsigned char>(*a)), y = Lower(static_cast<unsigned char>(*b));
    if (x != y) return x - y;
    if (!x) return 0;
  }
  return 0;
}
char* _strupr(char* s) {
  for (char* p = s; *p; ++p)
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 32);
  return s;
}
char* _strlwr(char* s) {
  for (char* p = s; *p; ++p)
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p + 32);
  return s;
}
char* _strrev(char* s) {
  std::reverse(s, s + strlen(s));
  return s;
}

// ---- numbers from text ------------------------------------------------------------------
namespace {

bool IsSpaceA(unsigned c) { return c == ' ' || (c >= 9 && c <= 13); }

// The leading ASCII run of s (numbers never hold other chars), for the C parsers.
struct AsciiPrefix {
  // Holds prefixes of up to 95 characters and their terminator without an allocation; longer ones
  // go to big, which terminates itself.
  char small[96];
  std::string big;
  // Points into this object's own small or big, so the object must not be copied or moved: the
  // copy's p would still refer to the first one.
  const char* p;
  AsciiPrefix(const char16_t* s) {
    size_t n = 0;
    while (s[n] && s[n] < 0x80) ++n;
    char* d = small;
    if (n >= sizeof small) {
      big.resize(n);
      d = big.data();
    }
    for (size_t i = 0; i < n; ++i) d[i] = static_cast<char>(s[i]);
    if (n < sizeof small) small[n] = 0;
    p = d;
  }
};

// Parses [ws][sign]digits in base; returns the magnitude saturated at limit+1,
// the sign, and the end. base 0 detects 0x / 0 prefixes.
template <class C>
const C* ParseUnsigned(const C* s, int base, uint64_t& mag, bool& neg, bool& overflow, bool& any) {
  mag = 0;
  neg = false;
  overflow = false;
  any = false;
  const C* p = s;
  while (IsSpaceA(static_cast<unsigned>(*p)) || (sizeof(C) == 2 && qt_iswspace16(static_cast<char16_t>(*p)))) ++p;
  if (*p == C('-'))
    neg = true, ++p;
  else if (*p == C('+'))
    ++p;
  // An unusable base counts as "no digits": any stays false and the end is s, so the callers
  // return 0.
  if (base < 0 || base == 1 || base > 36) return s;
  // The prefix is skipped just when a hex digit follows. "0x1F" gives 31, while "0xg" gives 0 with
  // the end on the "x". The tests run left to right, so none of them reads past the terminator.
  if ((base == 0 || base == 16) && p[0] == C('0') && (p[1] == C('x') || p[1] == C('X'))) {
    auto d = p[2];
    bool hex = (d >= C('0') && d <= C('9')) || (d >= C('a') && d <= C('f')) || (d >= C('A') && d <= C('F'));
    if (hex) {
      p += 2;
      base = 16;
    } else if (base == 0) {
      base = 8;
    }
  } else if (base == 0) {
    base = (p[0] == C('0')) ? 8 : 10;
  }
  for (;; ++p) {
    unsigned c = static_cast<unsigned>(*p);
    int v;
    if (c >= '0' && c <= '9')
      v = static_cast<int>(c - '0');
    else if (c >= 'a' && c <= 'z')
      v = static_cast<int>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'Z')
      v = static_cast<int>(c - 'A' + 10);
    else
      break;
    if (v >= base) break;
    any = true;
    // Tests before multiplying, since unsigned arithmetic would wrap unnoticed. In base 10,
    // 1844674407370955161 can still take a 5, which makes UINT64_MAX, but not a 6. After an
    // overflow mag means nothing, so callers look at the flag first; the loop goes on so that the
    // end lies behind the whole number.
    if (mag > (UINT64_MAX - static_cast<unsigned>(v)) / static_cast<unsigned>(base))
      overflow = true;
    else
      mag = mag * static_cast<unsigned>(base) + static_cast<unsigned>(v);
  }
  // Without a digit the end is the original s, before any blanks or sign that were skipped.
  return any ? p : s;
}

// Expects lo to be -hi - 1. Out-of-range text gives the nearer limit and sets errno to ERANGE;
// errno is not touched otherwise.
template <class C>
int64_t ToSigned(const C* s, C** end, int base, int64_t lo, int64_t hi) {
  uint64_t mag;
  bool neg, over, any;
  const C* e = ParseUnsigned(s, base, mag, neg, over, any);
  if (end) *end = const_cast<C*>(e);
  if (!any) return 0;
  if (neg) {
    if (over || mag > static_cast<uint64_t>(hi) + 1) {
      errno = ERANGE;
      return lo;
    }
    // Negating as unsigned avoids signed overflow at the lowest value: for a 32-bit range
    // "-2147483648" has mag equal to hi + 1, which passes the test and comes out as lo.
    return static_cast<int64_t>(0 - mag);
  }
  if (over || mag > static_cast<uint64_t>(hi)) {
    errno = ERANGE;
    return hi;
  }
  return static_cast<int64_t>(mag);
}

template <class C>
uint64_t ToUnsigned(const C* s, C** end, int base, uint64_t hi) {
  uint64_t mag;
  bool neg, over, any;
  const C* e = ParseUnsigned(s, base, mag, neg, over, any);
  if (end) *end = const_cast<C*>(e);
  if (!any) return 0;
  if (over || mag > hi) {
    errno = ERANGE;
    return hi;
  }
  // A minus sign wraps within the width instead of failing: "-1" with hi = UINT32_MAX gives
  // 4294967295. hi serves as a mask here, so it must be all ones.
  return neg ? (0 - mag) & hi : mag;
}

locale_t CLocale() {
  // Created on first use and kept for the life of the process. Parsing with it keeps "." as the
  // decimal point whatever setlocale has chosen.
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

}  // namespace

int _wtoi(const char16_t* s) { return s ? static_cast<int>(ToSigned<char16_t>(s, nullptr, 10, INT_MIN, INT_MAX)) : 0; }
LONG _wtol(const char16_t* s) { return _wtoi(s); }
int64_t _wtoi64(const char16_t* s) { return s ? ToSigned<char16_t>(s, nullptr, 10, INT64_MIN, INT64_MAX) : 0; }
int64_t _atoi64(const char* s) { return s ? ToSigned<char>(s, nullptr, 10, INT64_MIN, INT64_MAX) : 0; }

LONG wcstol(const char16_t* s, char16_t** end, int base) {
  return static_cast<LONG>(ToSigned(s, end, base, INT32_MIN, INT32_MAX));
}
ULONG wcstoul(const char16_t* s, char16_t** end, int base) {
  return static_cast<ULONG>(ToUnsigned(s, end, base, UINT32_MAX));
}
int64_t wcstoll(const char16_t* s, char16_t** end, int base) { return ToSigned(s, end, base, INT64_MIN, INT64_MAX); }
uint64_t wcstoull(const char16_t* s, char16_t** end, int base) { return ToUnsigned(s, end, base, UINT64_MAX); }
int64_t _strtoi64(const char* s, char** end, int base) { return ToSigned(s, end, base, INT64_MIN, INT64_MAX); }
uint64_t _strtoui64(const char* s, char** end, int base) { return ToUnsigned(s, end, base, UINT64_MAX); }

double wcstod(const char16_t* s, char16_t** end) {
  if (!s) return 0;
  const char16_t* p = s;
  while (qt_iswspace16(*p)) ++p;
  // Wide blanks have to be skipped before this, because the prefix stops at the first non-ASCII
  // character and U+3000 in front would leave it empty.
  AsciiPrefix a(p);
  char* e = nullptr;
  double v = strtod_l(a.p, &e, CLocale());
  // Each unit became one char, so an offset in the narrow copy is also valid in p. If nothing was
  // parsed, the end goes back to s, in front of the blanks.
  if (end) *end = const_cast<char16_t*>(e == a.p ? s : p + (e - a.p));
  return v;
}
float wcstof(const char16_t* s, char16_t** end) { return static_cast<float>(wcstod(s, end)); }
double _wtof(const char16_t* s) { return wcstod(s, nullptr); }

// ---- numbers to text --------------------------------------------------------------------
namespace {

// buf carries no size, so the caller must provide room for the longest result: 65 units for a
// 64-bit value in radix 2. A bad radix yields an empty string.
template <class C>
C* ToText(uint64_t mag, bool neg, C* buf, int radix) {
  if (!buf) return buf;
  if (radix < 2 || radix > 36) {
    buf[0] = 0;
    return buf;
  }
  char tmp[72];
  size_t n = 0;
  // Digits come out lowest first and are copied back in reverse. The test at the end of the loop
  // lets 0 produce its one digit.
  do {
    unsigned d = static_cast<unsigned>(mag % static_cast<unsigned>(radix));
    tmp[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    mag /= static_cast<unsigned>(radix);
  } while (mag);
  C* p = buf;
  if (neg) *p++ = C('-');
  while (n) *p++ = C(tmp[--n]);
  *p = 0;
  return buf;
}

// A minus sign is used in radix 10 alone; other radixes show the two's complement bits. widthMask
// removes the sign extension to 64 bits, so an int of -1 in radix 16 gives "ffffffff" and not
// sixteen digits.
template <class C>
C* SignedText(int64_t v, uint64_t widthMask, C* buf, int radix) {
  if (radix == 10 && v < 0) return ToText(0 - static_cast<uint64_t>(v), true, buf, radix);
  return ToText(static_cast<uint64_t>(v) & widthMask, false, buf, radix);
}

template <class C>
errno_t SafeText(uint64_t mag, bool neg, C* buf, size_t size, int radix) {
  if (!buf || size == 0) return EINVAL;
  if (radix < 2 || radix > 36) {
    buf[0] = 0;
    return EINVAL;
  }
  // Formatting into tmp first means the length is known before buf is touched. 72 units cover 64
  // binary digits and the terminator. 1234 needs a size of 5; with 4 the buffer is emptied and
  // ERANGE returned.
  C tmp[72];
  ToText(mag, neg, tmp, radix);
  size_t n = Len(tmp);
  if (n >= size) {
    buf[0] = 0;
    return ERANGE;
  }
  std::copy(tmp, tmp + n + 1, buf);
  return 0;
}

template <class C>
errno_t SafeSigned(int64_t v, uint64_t mask, C* buf, size_t size, int radix) {
  if (radix == 10 && v < 0) return SafeText(0 - static_cast<uint64_t>(v), true, buf, size, radix);
  return SafeText(static_cast<uint64_t>(v) & mask, false, buf, size, radix);
}

}  // namespace

char16_t* _itow(int value, char16_t* buf, int radix) { return SignedText(value, UINT32_MAX, buf, radix); }
char16_t* _ltow(LONG value, char16_t* buf, int radix) { return SignedText(value, UINT32_MAX, buf, radix); }
char16_t* _ultow(ULONG value, char16_t* buf, int radix) { return ToText<char16_t>(value, false, buf, radix); }
char16_t* _i64tow(int64_t value, char16_t* buf, int radix) { return SignedText(value, UINT64_MAX, buf, radix); }
char16_t* _ui64tow(uint64_t value, char16_t* buf, int radix) { return ToText<char16_t>(value, false, buf, radix); }
char* _itoa(int value, char* buf, int radix) { return SignedText(value, UINT32_MAX, buf, radix); }
char* _ltoa(LONG value, char* buf, int radix) { return SignedText(value, UINT32_MAX, buf, radix); }
char* _ultoa(ULONG value, char* buf, int radix) { return ToText<char>(value, false, buf, radix); }
char* _i64toa(int64_t value, char* buf, int radix) { return SignedText(value, UINT64_MAX, buf, radix); }
char* _ui64toa(uint64_t value, char* buf, int radix) { return ToText<char>(value, false, buf, radix); }

errno_t _itow_s(int value, char16_t* buf, size_t size, int radix) { return SafeSigned(value, UINT32_MAX, buf, size, radix); }
errno_t _ltow_s(LONG value, char16_t* buf, size_t size, int radix) { return SafeSigned(value, UINT32_MAX, buf, size, radix); }
errno_t _ultow_s(ULONG value, char16_t* buf, size_t size, int radix) { return SafeText<char16_t>(value, false, buf, size, radix); }
errno_t _i64tow_s(int64_t value, char16_t* buf, size_t size, int radix) { return SafeSigned(value, UINT64_MAX, buf, size, radix); }
errno_t _ui64tow_s(uint64_t value, char16_t* buf, size_t size, int radix) { return SafeText<char16_t>(value, false, buf, size, radix); }
errno_t _itoa_s(int value, char* buf, size_t size, int radix) { return SafeSigned(value, UINT32_MAX, buf, size, radix); }
errno_t _i64toa_s(int64_t value, char* buf, size_t size, int radix) { return SafeSigned(value, UINT64_MAX, buf, size, radix); }

// ---- character classes -------------------------------------------------------------------
bool qt_iswspace16(char16_t c) {
  // The range 9 to 13 is tab, line feed, vertical tab, form feed and carriage return.
  if (c < 0x80) return c == ' ' || (c >= 9 && c <= 13);
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

// Tests ranges of code points without a locale or table, so the answer is the same on every
// machine. The exceptions are signs inside letter ranges, such as the multiplication sign 0xD7 and
// the division sign 0xF7.
int _istalpha(unsigned c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
  if (c == 0xAA || c == 0xB5 || c == 0xBA) return 1;
  if (c >= 0x370 && c <= 0x52F) return c != 0x37E && c != 0x387;  // Greek, Cyrillic
  if (c >= 0x3041 && c <= 0x30FF) return c != 0x30A0 && c != 0x30FB;  // kana
  if (c >= 0x3400 && c <= 0x4DBF) return 1;
  if (c >= 0x4E00 && c <= 0x9FFF) return 1;
  if (c >= 0xAC00 && c <= 0xD7A3) return 1;
  if (c >= 0xF900 && c <= 0xFAFF) return 1;
  if ((c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A)) return 1;
  return 0;
}

// ---- conversions ----------------------------------------------------------------------------
namespace qtstr {

std::u16string AnsiToWide(const char* s, size_t len) {
  if (!s) return {};
  // Pure ASCII is widened unit by unit without the code page. One byte from 0x80 up sends the
  // whole string through the conversion, since it may belong to a multi-byte character.
  size_t i = 0;
  while (i < len && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  if (i == len) return std::u16string(s, s + len);
  return qtsys::MultiToWide(CP_ACP, std::string_view(s, len));
}

std::string WideToAnsi(const char16_t* s, size_t len) {
  if (!s) return {};
  size_t i = 0;
  while (i < len && s[i] < 0x80) ++i;
  if (i == len) return std::string(s, s + len);
  return qtsys::WideToMulti(CP_ACP, std::u16string_view(s, len));
}

}  // namespace qtstr

int qt_PutUtf8(const std::u16string& s) {
  std::string u = qtsys::WideToUtf8(s);
  fwrite(u.data(), 1, u.size(), stdout);
  // Counts UTF-16 units, not the bytes written: "é" puts out two bytes and returns 1.
  return static_cast<int>(s.size());
}
