// The printf engine with Windows' conversion rules, shared by CString::Format,
// the swprintf family and the narrow _s forms. Integers and strings are
// formatted here; each floating-point conversion goes to the C library.
#include "WideString.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace qtfmt {
namespace {

// One bit per flag character, so they combine in any order and a repeated one changes nothing.
enum Flag : unsigned { kLeft = 1, kPlus = 2, kSpace = 4, kAlt = 8, kZero = 16 };
enum class Len { None, HH, H, L, LL, W, I, I32, I64, BigL };

// Callers work out n as an unsigned difference, so they must check that the width is the larger
// value first.
template <class C>
void Pad(std::basic_string<C>& out, size_t n, C ch) {
  out.append(n, ch);
}

// Appends body (already in the output type) padded to width.
template <class C>
void Emit(std::basic_string<C>& out, const C* body, size_t len, int width, unsigned flags) {
  size_t w = width > 0 ? static_cast<size_t>(width) : 0;
  // Width is a minimum: longer text is written whole, never cut. The test also keeps w - len below
  // from wrapping.
  if (len >= w) {
    out.append(body, len);
    return;
  }
  // Left alignment wins over the zero flag, since zeros on the right would change how a number
  // reads.
  if (flags & kLeft) {
    out.append(body, len);
    Pad(out, w - len, C(' '));
  } else {
    // The Windows runtime pads strings and characters with '0' too.
    Pad(out, w - len, (flags & kZero) ? C('0') : C(' '));
    out.append(body, len);
  }
}

// Expects ASCII, which can be widened one unit at a time without a code page. Text of up to 128
// characters avoids a heap string.
template <class C>
void EmitAscii(std::basic_string<C>& out, const char* body, size_t len, int width, unsigned flags) {
  if constexpr (sizeof(C) == 1) {
    Emit(out, body, len, width, flags);
  } else {
    C tmp[128];
    if (len <= 128) {
      for (size_t i = 0; i < len; ++i) tmp[i] = static_cast<unsigned char>(body[i]);
      Emit(out, tmp, len, width, flags);
    } else {
      std::basic_string<C> t(body, body + len);
      Emit(out, t.data(), t.size(), width, flags);
    }
  }
}

// Integer conversion: digits, precision, sign/prefix and padding.
template <class C>
void EmitInt(std::basic_string<C>& out, uint64_t mag, bool neg, bool isSigned, unsigned base, bool upper,
             unsigned flags, int width, int prec) {
  char digits[72];
  size_t nd = 0;
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char rev[72];
  if (mag == 0) {
    // Zero with an explicit precision of 0 prints no digits, so "%.0d" of 0 leaves just the
    // padding and any sign.
    if (prec != 0) rev[nd++] = '0';
  } else {
    while (mag) {
      rev[nd++] = set[mag % base];
      mag /= base;
    }
  }
  for (size_t i = 0; i < nd; ++i) digits[i] = rev[nd - 1 - i];
  // The octal "#" form needs a leading zero, added as a digit so that it counts towards the
  // precision: "%#.3o" of 8 gives "010", not "0010".
  if (base == 8 && (flags & kAlt) && (nd == 0 || digits[0] != '0')) {
    // Shifts from the end backwards so that no digit is overwritten before it is moved.
    for (size_t i = nd; i > 0; --i) digits[i] = digits[i - 1];
    digits[0] = '0';
    ++nd;
  }
  char prefix[3];
  size_t np = 0;
  if (isSigned) {
    if (neg)
      prefix[np++] = '-';
    else if (flags & kPlus)
      prefix[np++] = '+';
    else if (flags & kSpace)
      prefix[np++] = ' ';
  }
  // Zero takes no "0x", whichever precision it was printed with.
  if (base == 16 && (flags & kAlt) && nd > 0 && !(nd == 1 && digits[0] == '0')) {
    prefix[np++] = '0';
    prefix[np++] = upper ? 'X' : 'x';
  }
  size_t zeros = (prec > 0 && static_cast<size_t>(prec) > nd) ? static_cast<size_t>(prec) - nd : 0;
  size_t total = np + zeros + nd;
  size_t w = width > 0 ? static_cast<size_t>(width) : 0;
  size_t pad = w > total ? w - total : 0;
  // An explicit precision switches the zero flag off. "%06d" of -42 gives "-00042", but "%6.4d"
  // gives " -0042": two zeros from the precision and one space from the width.
  bool zeroPad = (flags & kZero) && !(flags & kLeft) && prec < 0;
  if (pad && !(flags & kLeft) && !zeroPad) Pad(out, pad, C(' '));
  for (size_t i = 0; i < np; ++i) out.push_back(C(prefix[i]));
  // The padding becomes zeros after the sign or prefix has been written; padding in front would
  // give "000-42".
  if (zeroPad) zeros += pad;
  Pad(out, zeros, C('0'));
  for (size_t i = 0; i < nd; ++i) out.push_back(C(digits[i]));
  if (pad && (flags & kLeft)) Pad(out, pad, C(' '));
}

// Strings of the other width are converted through the ANSI code page.
template <class C>
void EmitNarrowString(std::basic_string<C>& out, const char* s, int prec, int width, unsigned flags) {
  if (!s) s = "(null)";
  // With a precision, strnlen reads no further than that many bytes, so the argument need not be
  // terminated within them.
  size_t len = prec >= 0 ? strnlen(s, static_cast<size_t>(prec)) : strlen(s);
  if constexpr (sizeof(C) == 1) {
    Emit(out, s, len, width, flags);
  } else {
    // The precision has been applied to the source bytes already, while the width is applied to
    // the converted text, whose length can differ.
    std::u16string w = qtstr::AnsiToWide(s, len);
    Emit(out, w.data(), w.size(), width, flags);
  }
}

template <class C>
void EmitWideString(std::basic_string<C>& out, const char16_t* s, int prec, int width, unsigned flags) {
  if (!s) s = u"(null)";
  size_t len = prec >= 0 ? wcsnlen(s, static_cast<size_t>(prec)) : wcslen(s);
  if constexpr (sizeof(C) == 2) {
    Emit(out, s, len, width, flags);
  } else {
    std::string a = qtstr::WideToAnsi(s, len);
    Emit(out, a.data(), a.size(), width, flags);
  }
}

template <class C>
void EmitFloat(std::basic_string<C>& out, double v, C conv, unsigned flags, int width, int prec) {
  // Infinities and NaNs are spelled here because C libraries differ on them.
  if (std::isnan(v) || std::isinf(v)) {
    // the Windows runtime's spellings: inf, nan, and -nan(ind) for the
    // indeterminate (negative) NaN; upper case for %E %F %G %A
    bool upper = conv == C('E') || conv == C('F') || conv == C('G') || conv == C('A');
    std::string t;
    if (std::signbit(v))
      t = "-";
    else if (flags & kPlus)
      t = "+";
    else if (flags & kSpace)
      t = " ";
    t += std::isinf(v) ? "inf" : (std::signbit(v) ? "nan(ind)" : "nan");
    if (upper)
      for (char& ch : t) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    // The zero flag is dropped so that the padding is spaces: "%06f" of infinity gives "   inf".
    EmitAscii(out, t.data(), t.size(), width, flags & ~kZero);
    return;
  }
  // Rebuilds the directive for snprintf with both numbers as "*", so the spec has a bounded
  // length: at most ten characters and a terminator. This is why prec must arrive with its default
  // already filled in.
  char spec[40];
  char* p = spec;
  *p++ = '%';
  if (flags & kLeft) *p++ = '-';
  if (flags & kPlus) *p++ = '+';
  if (flags & kSpace) *p++ = ' ';
  if (flags & kAlt) *p++ = '#';
  if (flags & kZero) *p++ = '0';
  *p++ = '*';
  *p++ = '.';
  *p++ = '*';
  *p++ = static_cast<char>(conv);
  *p = 0;
  char buf[512];
  int n = snprintf(buf, sizeof buf, spec, width > 0 ? width : 0, prec, v);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof buf) {
    // snprintf has applied width and flags, so both are passed as 0 to keep the text from being
    // padded twice.
    EmitAscii(out, buf, static_cast<size_t>(n), 0, 0);
  } else {
    // n excludes the terminator, hence the extra byte. Large values in "%f" or a large width or
    // precision lead here.
    std::string big(static_cast<size_t>(n) + 1, '\0');
    snprintf(big.data(), big.size(), spec, width > 0 ? width : 0, prec, v);
    EmitAscii(out, big.data(), static_cast<size_t>(n), 0, 0);
  }
}

// A conversion's flags, width, precision and length as the format gives them.
struct Directive {
  unsigned flags = 0;
  int width = 0;
  // -1 means that no precision was given, which differs from 0: it selects the defaults and leaves
  // the zero flag in force.
  int prec = -1;
  Len len = Len::None;
};

// Runs before the width is read, so the first 0 of "%05d" is taken as a flag and 5 remains as the
// width. p is left on the first character that is no flag.
template <class C>
unsigned ParseFlags(const C*& p) {
  unsigned flags = 0;
  for (;; ++p) {
    if (*p == C('-'))
      flags |= kLeft;
    else if (*p == C('+'))
      flags |= kPlus;
    else if (*p == C(' '))
      flags |= kSpace;
    else if (*p == C('#'))
      flags |= kAlt;
    else if (*p == C('0'))
      flags |= kZero;
    else
      return flags;
  }
}

// A run of digits, kept from growing past nine of them.
template <class C>
int ParseCount(const C*& p) {
  int v = 0;
  while (*p >= C('0') && *p <= C('9')) {
    // The limit keeps v within nine digits, which fit an int. Further digits are skipped but still
    // consumed, so "1234567890" gives 123456789 and the parse continues behind it. No digits at
    // all give 0, as in "%.f".
    if (v < 100000000) v = v * 10 + (*p - C('0'));
    ++p;
  }
  return v;
}

// The width and the precision, each from the format or from the arguments ('*').
template <class C>
void ParseWidthAndPrecision(const C*& p, va_list& ap, Directive& dir) {
  if (*p == C('*')) {
    dir.width = va_arg(ap, int);
    // A negative width argument means left alignment in its absolute value. INT_MIN has no
    // positive counterpart, so it becomes INT_MAX. The flags must have been stored in dir before
    // this call, or kLeft would be overwritten.
    if (dir.width < 0) {
      dir.flags |= kLeft;
      dir.width = dir.width == INT_MIN ? INT_MAX : -dir.width;
    }
    ++p;
  } else {
    dir.width = ParseCount(p);
  }
  if (*p != C('.')) return;
  ++p;
  if (*p == C('*')) {
    dir.prec = va_arg(ap, int);
    // A negative precision argument counts as none given.
    if (dir.prec < 0) dir.prec = -1;
    ++p;
  } else {
    dir.prec = ParseCount(p);
  }
}

template <class C>
Len ParseLength(const C*& p) {
  Len len = Len::None;
  if (*p == C('h')) {
    ++p;
    len = Len::H;
    if (*p == C('h')) ++p, len = Len::HH;
  } else if (*p == C('l')) {
    ++p;
    len = Len::L;
    if (*p == C('l')) ++p, len = Len::LL;
  } else if (*p == C('w')) {
    ++p, len = Len::W;
  } else if (*p == C('L')) {
    ++p, len = Len::BigL;
  } else if (*p == C('j') || *p == C('q')) {
    ++p, len = Len::LL;
  } else if (*p == C('z') || *p == C('t')) {
    ++p, len = Len::I;
  } else if (*p == C('I')) {
    // "I64" and "I32" are matched whole before the bare "I" of pointer size. The tests stop at the
    // first mismatch, so p[2] is not read past a terminator.
    if (p[1] == C('6') && p[2] == C('4'))
      p += 3, len = Len::I64;
    else if (p[1] == C('3') && p[2] == C('2'))
      p += 3, len = Len::I32;
    else
      ++p, len = Len::I;
  }
  return len;
}

// The lengths read as 64 bits. A single "l" is absent because long has 32 bits on Windows.
bool WideLength(Len len) { return len == Len::LL || len == Len::I64 || len == Len::I; }

// char and short arrive promoted to int, so the value is read as int and then narrowed: "%hhd" of
// 300 prints 44.
int64_t SignedArg(va_list& ap, Len len) {
  if (WideLength(len)) return va_arg(ap, long long);
  int x = va_arg(ap, int);
  if (len == Len::HH)
    x = static_cast<signed char>(x);
  else if (len == Len::H)
    x = static_cast<short>(x);
  return x;
}

// The narrowing drops the sign extension of a promoted argument: "%hx" of -1 prints "ffff", not
// "ffffffff".
uint64_t UnsignedArg(va_list& ap, Len len) {
  if (WideLength(len)) return va_arg(ap, unsigned long long);
  unsigned x = va_arg(ap, unsigned);
  if (len == Len::HH)
    x = static_cast<unsigned char>(x);
  else if (len == Len::H)
    x = static_cast<unsigned short>(x);
  return x;
}

// Whether %c/%s (own: the lower-case form) takes a wide argument: the format's
// own width for the lower case, the other for the upper, unless h or l says.
bool WideArgument(bool own, bool wideFmt, Len len) {
  if (len == Len::H || len == Len::HH) return false;
  if (len == Len::L || len == Len::W) return true;
  // In a wide format "%s" takes wide text and "%S" narrow; in a narrow format it is the reverse.
  // "%hs" and "%ls" mean the same in both.
  return own == wideFmt;
}

// The length is passed as 1 rather than measured, so a character of value 0 is written too and the
// result can hold a terminator in the middle.
template <class C>
void EmitCharArg(std::basic_string<C>& out, int v, bool wideArg, const Directive& dir) {
  if (wideArg) {
    char16_t ch = static_cast<char16_t>(v);
    if constexpr (sizeof(C) == 2) {
      Emit(out, &ch, 1, dir.width, dir.flags);
    } else {
      std::string a = qtstr::WideToAnsi(&ch, 1);
      Emit(out, a.data(), a.size(), dir.width, dir.flags);
    }
  } else {
    char ch = static_cast<char>(v);
    if constexpr (sizeof(C) == 1) {
      Emit(out, &ch, 1, dir.width, dir.flags);
    } else {
      std::u16string w = qtstr::AnsiToWide(&ch, 1);
      Emit(out, w.data(), w.size(), dir.width, dir.flags);
    }
  }
}

// Writes one conversion, taking its argument; false for a conversion it does not know.
template <class C>
bool Convert(std::basic_string<C>& out, C conv, const Directive& dir, va_list& ap) {
  const bool wideFmt = sizeof(C) == 2;
  const unsigned flags = dir.flags;
  const int width = dir.width, prec = dir.prec;
  switch (conv) {
    case C('%'):
      out.push_back(C('%'));
      return true;
    case C('d'):
    case C('i'): {
      int64_t v = SignedArg(ap, dir.len);
      // Negating as unsigned gives the right magnitude even for INT64_MIN, which has no positive
      // int64_t.
      uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
      EmitInt(out, mag, v < 0, true, 10, false, flags, width, prec);
      return true;
    }
    case C('u'):
    case C('x'):
    case C('X'):
    case C('o'): {
      uint64_t v = UnsignedArg(ap, dir.len);
      unsigned base = conv == C('u') ? 10 : conv == C('o') ? 8 : 16;
      EmitInt(out, v, false, false, base, conv == C('X'), flags, width, prec);
      return true;
    }
    case C('p'): {
      void* v = va_arg(ap, void*);
      // Pointers print as upper-case hex without a prefix, filled with zeros to two digits per
      // byte: with 8-byte pointers 0x1234 becomes "0000000000001234".
      EmitInt(out, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(v)), false, false, 16, true, flags & ~kAlt,
              width, prec < 0 ? static_cast<int>(2 * sizeof(void*)) : prec);
      return true;
    }
    case C('e'):
    case C('E'):
    case C('f'):
    case C('F'):
    case C('g'):
    case C('G'):
    case C('a'):
    case C('A'): {
      double v = va_arg(ap, double);
      int pr = prec;
      // EmitFloat needs an explicit precision. Thirteen hex digits hold the 52 fraction bits of a
      // double exactly; the other forms use the C default of 6.
      if (pr < 0) pr = (conv == C('a') || conv == C('A')) ? 13 : 6;
      EmitFloat(out, v, conv, flags, width, pr);
      return true;
    }
    case C('c'):
    case C('C'): {
      int v = va_arg(ap, int);
      EmitCharArg(out, v, WideArgument(conv == C('c'), wideFmt, dir.len), dir);
      return true;
    }
    case C('s'):
    case C('S'):
      if (WideArgument(conv == C('s'), wideFmt, dir.len))
        EmitWideString(out, va_arg(ap, const char16_t*), prec, width, flags);
      else
        EmitNarrowString(out, va_arg(ap, const char*), prec, width, flags);
      return true;
    // The pointer is still taken from the list, or the conversions after it would read the wrong
    // arguments.
    case C('n'):
      (void)va_arg(ap, void*);  // refused: nothing is stored
      return true;
    case C('Z'):
      (void)va_arg(ap, void*);  // counted strings of the kernel: not supported
      return true;
    default:
      return false;
  }
}

// The arguments are read through a reference to one list, so that every step takes the next.
template <class C>
void Engine(std::basic_string<C>& out, const C* fmt, va_list args) {
  if (!fmt) return;
  va_list ap;
  // The copy leaves the caller's list where it was. It is also needed for the reference
  // parameters: where va_list is an array type, the parameter args is really a pointer and could
  // not bind to va_list&.
  va_copy(ap, args);
  const C* p = fmt;
  while (*p) {
    if (*p != C('%')) {
      // Plain text is appended in whole runs up to the next "%", not unit by unit.
      const C* q = p;
      while (*q && *q != C('%')) ++q;
      out.append(p, static_cast<size_t>(q - p));
      p = q;
      continue;
    }
    const C* specStart = p++;
    Directive dir;
    dir.flags = ParseFlags(p);
    // This order matters: "*" arguments precede the value in the list, the width before the
    // precision.
    ParseWidthAndPrecision(p, ap, dir);
    dir.len = ParseLength(p);
    C conv = *p;
    // For "100%" this writes the lone "%" and stops, as stepping past the terminator would leave
    // the format.
    if (!conv) {  // a cut-off conversion is written as it stands
      out.append(specStart, static_cast<size_t>(p - specStart));
      break;
    }
    ++p;
    // an unknown conversion is written as it stands, no argument taken
    if (!Convert(out, conv, dir, ap)) out.append(specStart, static_cast<size_t>(p - specStart));
  }
  va_end(ap);
}

// One string per thread and character type, reused to save allocations. It keeps the previous
// result, so callers clear it first, and its text lasts until the next print on that thread.
template <class C>
std::basic_string<C>& Scratch() {
  thread_local std::basic_string<C> s;
  return s;
}

// Copies a finished result into the caller's buffer as fit demands. For "abcd" with a count of 4,
// Truncate stores "abc" and returns -1, NoTerminator stores all four units unterminated and
// returns 4, and Empty stores "" and sets ERANGE. With a count of 5 each of them stores the whole
// text and returns 4.
template <class C>
int Store(C* buf, size_t count, Fit fit, const std::basic_string<C>& s) {
  size_t n = s.size();
  // Unbounded ignores count, so the caller must guarantee that buf is large enough.
  if (fit == Fit::Unbounded) {
    if (!buf) return -1;
  } else if (!buf || count == 0) {
    if (buf == nullptr && count == 0 && fit == Fit::NoTerminator) return static_cast<int>(n);  // size query
    return -1;
  }
  if (fit == Fit::Unbounded || n < count) {  // it fits with its terminator
    std::copy(s.begin(), s.end(), buf);
    buf[n] = 0;
    return static_cast<int>(n);
  }
  switch (fit) {
    case Fit::Truncate:
      std::copy(s.begin(), s.begin() + static_cast<ptrdiff_t>(count - 1), buf);
      buf[count - 1] = 0;
      return -1;
    case Fit::NoTerminator:
      std::copy(s.begin(), s.begin() + static_cast<ptrdiff_t>(count), buf);
      return n == count ? static_cast<int>(n) : -1;
    case Fit::Empty:
    default:
      buf[0] = 0;
      errno = ERANGE;
      return -1;
  }
}

// The whole text is built before buf is written, so an argument may point into buf itself.
template <class C>
int DoPrint(C* buf, size_t count, Fit fit, const C* fmt, va_list ap) {
  std::basic_string<C>& s = Scratch<C>();
  s.clear();
  Engine(s, fmt, ap);
  return Store(buf, count, fit, s);
}

// size is the room in buf with the terminator, maxCount the most characters wanted. With size 4
// and the text "abcdef", maxCount 2 stores "ab" and returns -1, while maxCount 5 still does not
// fit, so buf is emptied and errno becomes ERANGE.
template <class C>
int DoPrintS(C* buf, size_t size, size_t maxCount, const C* fmt, va_list ap) {
  if (!buf || size == 0) {
    errno = EINVAL;
    return -1;
  }
  std::basic_string<C>& s = Scratch<C>();
  s.clear();
  Engine(s, fmt, ap);
  // Has to come before the maxCount comparison, which would take _TRUNCATE for a huge limit and
  // report ERANGE instead of cutting.
  if (maxCount == _TRUNCATE) {
    if (s.size() < size) return Store(buf, size, Fit::Truncate, s);
    Store(buf, size, Fit::Truncate, s);
    errno = STRUNCATE;
    return -1;
  }
  bool cut = s.size() > maxCount;
  if (cut) s.resize(maxCount);
  if (s.size() >= size) {
    buf[0] = 0;
    errno = ERANGE;
    return -1;
  }
  // The text is known to fit here, so Store copies it whole, and the return value reports whether
  // maxCount shortened it.
  Store(buf, size, Fit::Truncate, s);
  return cut ? -1 : static_cast<int>(s.size());
}

// Adds to what out already holds. The string arguments must not point into out, because growing it
// can move its storage while they are being read.
template <class C>
void AppendArgs(std::basic_string<C>& out, const C* fmt, va_list ap) {
  va_list aq;
  va_copy(aq, ap);
  Engine(out, fmt, aq);
  va_end(aq);
}

// Works on a copy of ap, so a caller can pass the same list again, for instance to measure first
// and then print.
template <class C>
int PrintArgs(C* buf, size_t count, Fit fit, const C* fmt, va_list ap) {
  va_list aq;
  va_copy(aq, ap);
  int r = DoPrint(buf, count, fit, fmt, aq);
  va_end(aq);
  return r;
}

template <class C>
int PrintSArgs(C* buf, size_t size, size_t maxCount, const C* fmt, va_list ap) {
  va_list aq;
  va_copy(aq, ap);
  int r = DoPrintS(buf, size, maxCount, fmt, aq);
  va_end(aq);
  return r;
}

}  // namespace

void VAppend(std::u16string& out, const char16_t* fmt, va_list ap) { AppendArgs(out, fmt, ap); }
void VAppend(std::string& out, const char* fmt, va_list ap) { AppendArgs(out, fmt, ap); }
// The variadic forms end their own list after the call, while the va_list forms leave that to the
// caller.
void AppendV(std::u16string& out, const char16_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  AppendArgs(out, fmt, ap);
  va_end(ap);
}
void AppendV(std::string& out, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  AppendArgs(out, fmt, ap);
  va_end(ap);
}

int VPrint(char16_t* buf, size_t count, Fit fit, const char16_t* fmt, va_list ap) {
  return PrintArgs(buf, count, fit, fmt, ap);
}
int VPrint(char* buf, size_t count, Fit fit, const char* fmt, va_list ap) { return PrintArgs(buf, count, fit, fmt, ap); }
// The result is kept in r so that va_end can run before the return.
int PrintV(char16_t* buf, size_t count, Fit fit, const char16_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = PrintArgs(buf, count, fit, fmt, ap);
  va_end(ap);
  return r;
}
int PrintV(char* buf, size_t count, Fit fit, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = PrintArgs(buf, count, fit, fmt, ap);
  va_end(ap);
  return r;
}
int VPrintS(char16_t* buf, size_t size, size_t maxCount, const char16_t* fmt, va_list ap) {
  return PrintSArgs(buf, size, maxCount, fmt, ap);
}
int VPrintS(char* buf, size_t size, size_t maxCount, const char* fmt, va_list ap) {
  return PrintSArgs(buf, size, maxCount, fmt, ap);
}
int PrintSV(char16_t* buf, size_t size, size_t maxCount, const char16_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = PrintSArgs(buf, size, maxCount, fmt, ap);
  va_end(ap);
  return r;
}
int PrintSV(char* buf, size_t size, size_t maxCount, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = PrintSArgs(buf, size, maxCount, fmt, ap);
  va_end(ap);
  return r;
}

}  // namespace qtfmt

// Finds the length by formatting into a temporary string, so it costs as much as printing. The
// result excludes the terminator: a buffer for the text needs one unit more.
int _vscwprintf(const char16_t* fmt, va_list ap) {
  std::u16string s;
  qtfmt::VAppend(s, fmt, ap);
  return static_cast<int>(s.size());
}
// Counts bytes, so wide arguments are measured after their conversion to the ANSI code page.
int _vscprintf(const char* fmt, va_list ap) {
  std::string s;
  qtfmt::VAppend(s, fmt, ap);
  return static_cast<int>(s.size());
}
