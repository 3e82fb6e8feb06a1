/*
 * Turns floats into display text: plain, signed against a reference, limited to a length, or
 * shortened with K, M and B; comparison and rounding helpers follow. The formatters turn away
 * values that Invalid rejects, giving an empty string, then handle the zero dash, bring the
 * decimals into range, and scale and print the number. The unit characters depend on one flag
 * shared by the whole process, so SetLanguageType has to run before text with units is built.
 */
#include "FloatFormat.h"

#include "CodePage.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool g_bSimplified = false;

constexpr float kInvalidAbove = 1.7014117e38f;  // 2^127

const char16_t* UnitYi() { return g_bSimplified ? u"亿" : u"億"; }
const char16_t* UnitWan() { return g_bSimplified ? u"万" : u"萬"; }

// Zero itself is valid; a nonzero value closer to zero than 1e-10 is not.
bool Invalid(float v) { return v > kInvalidAbove || (v != 0.0f && std::fabs(v) < 1e-10f); }

// Out of range means no decimals rather than the nearest bound: 6 becomes 0, not 5.
LONG ClampDecimals(LONG d) { return (d < 0 || d > 5) ? 0 : d; }

// Float to 64-bit integer as the x86 conversion gives it: out of range or NaN
// gives the "indefinite" value INT64_MIN.
int64_t ToInt64(double v) {
  // The range test is negated so that NaN, which fails every comparison, also returns here;
  // casting such a value would be undefined.
  if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0)) return INT64_MIN;
  return static_cast<int64_t>(v);
}

LONG ToLong(double v) {
  // The open bounds lie one past the LONG range because the cast drops the fraction: 2147483647.9
  // still fits as 2147483647.
  if (!(v > -2147483649.0 && v < 2147483648.0)) return static_cast<LONG>(INT32_MIN);
  return static_cast<LONG>(v);
}

// printf into a small buffer, appended to out as ASCII.
template <class... A>
void AppendF(std::u16string& out, const char* fmt, A... args) {
  char buf[512];
  int n = std::snprintf(buf, sizeof buf, fmt, args...);
  if (n < 0) return;
  // snprintf returns the length the full text would need, so a cut text must be limited to what
  // the buffer holds, less the terminator.
  if (n >= static_cast<int>(sizeof buf)) n = sizeof buf - 1;
  for (int i = 0; i < n; ++i) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(buf[i])));
}

void AppendFixed(std::u16string& out, double v, LONG decimals) { AppendF(out, "%.*f", static_cast<int>(decimals), v); }

bool OnlyZerosAndDots(const std::u16string& s) {
  if (s.empty()) return false;
  for (char16_t c : s)
    if (c != u'0' && c != u'.') return false;
  return true;
}

double ReadNumber(const std::u16string& s) {
  std::string a(s.begin(), s.end());
  return std::atof(a.c_str());
}

// The integer part of "%0.*f" (cut before its ".") and the fraction from "%.*f".
void SplitFixed(double v, LONG decimals, std::u16string& intPart, std::u16string& frac) {
  std::u16string full;
  AppendFixed(full, v, decimals);
  size_t dot = full.find(u'.');
  intPart = dot == std::u16string::npos ? full : full.substr(0, dot);
  frac.clear();
  if (decimals > 0 && dot != std::u16string::npos) frac = full.substr(dot);
}

}  // namespace

namespace {

// The two spellings differ in two things only: where 万 starts, and whether
// a whole number is rounded or cut.
struct PlainRule {
  double wanFrom;
  bool round;
};
// With units on and no decimals, 45,678 stays 45678 under this rule, while kPlainCn writes 5 and
// the 万 unit. Without units, 2.7 becomes 3 here and 2 there.
constexpr PlainRule kPlain{1e5, true};
constexpr PlainRule kPlainCn{1e4, false};

CString PlainFloat(const PlainRule& rule, float fValue, LONG iDecimals, DWORD bUseUnits, DWORD bZeroAsDash,
                   DWORD bPercent) {
  if (Invalid(fValue)) return CString();
  // Only an exact zero becomes a dash here; 0.001 at two decimals prints 0.00.
  if (fValue == 0.0f && bZeroAsDash) return CString(u"-");
  iDecimals = ClampDecimals(iDecimals);
  std::u16string s;
  double v = fValue;
  if (bUseUnits && std::fabs(v) >= 1e8) {
    AppendF(s, "%.2f", v / 1e8);
    s += UnitYi();
  } else if (bUseUnits && std::fabs(v) >= rule.wanFrom) {
    // With this unit iDecimals only chooses between two decimals and none: 123,456 prints as 12.35
    // or 12 before the unit.
    AppendF(s, iDecimals > 0 ? "%.2f" : "%.0f", v / 1e4);
    s += UnitWan();
  } else if (iDecimals > 0) {
    AppendFixed(s, v, iDecimals);
  } else {
    AppendF(s, "%lld", static_cast<long long>(ToInt64(rule.round ? v + 0.5 : v)));
  }
  if (bPercent) s += u'%';
  return CString(std::move(s));
}

}  // namespace

CString Float2String(float fValue, LONG iDecimals, DWORD bUseUnits, DWORD bZeroAsDash, DWORD bPercent) {
  return PlainFloat(kPlain, fValue, iDecimals, bUseUnits, bZeroAsDash, bPercent);
}

CString Float2String_Cn(float fValue, LONG iDecimals, DWORD bUseUnits, DWORD bZeroAsDash, DWORD bPercent) {
  return PlainFloat(kPlainCn, fValue, iDecimals, bUseUnits, bZeroAsDash, bPercent);
}

// The leading sign tells how the value stands to fReference, not to zero: 12.5 against 13 reads
// "-12.5", and without bKeepSign -3 against -5 reads "+3". Equal values get a blank, so the column
// keeps its width.
CString Float2SymbolString(float fValue, float fReference, LONG iDecimals, DWORD bUseUnits, DWORD bZeroAsDash,
                           DWORD bPercent, DWORD bKeepSign) {
  if (Invalid(fValue)) return CString();
  if (fValue == 0.0f && bZeroAsDash) return CString(u" -");
  iDecimals = ClampDecimals(iDecimals);
  // The comparison needs the original fValue, so the sign is settled before the magnitude is
  // taken.
  std::u16string sign = fValue > fReference ? u"+" : (fValue < fReference ? u"-" : u" ");
  double v = fValue;
  if (!bKeepSign && v < 0) v = -v;
  std::u16string s;
  if (bUseUnits && std::fabs(v) >= 1e8) {
    AppendF(s, "%.2f", v / 1e8);
    s += UnitYi();
  } else if (bUseUnits && std::fabs(v) >= 1e5) {
    AppendF(s, "%.1f", v / 1e4);
    s += UnitWan();
  } else if (iDecimals > 0) {
    AppendFixed(s, v, iDecimals);
  } else {
    AppendF(s, "%lld", static_cast<long long>(ToInt64(v)));
  }
  // A number that prints its own minus drops the reference sign, otherwise -5 against 0 with
  // bKeepSign would read "--5".
  if (!s.empty() && s[0] == u'-') sign.clear();
  if (bPercent) s += u'%';
  // the zero test sees the percent sign: "0.00%" stays a value
  if (bZeroAsDash && OnlyZerosAndDots(s)) {
    sign = u" ";
    s = u"-";
  }
  return CString(sign + s);
}

// Writes the text to StrOut and returns 1 if it fits iMaxLength. The text is delivered even when
// the result is 0, except for an invalid value, which leaves StrOut empty. Only the fraction is
// ever shortened, and only with bAllowCut.
DWORD Float2StringLimitMaxLength(CString& StrOut, float fValue, LONG iDecimals, LONG iMaxLength, DWORD bAllowCut,
                                 DWORD bUseUnits, DWORD bZeroAsDash, DWORD bPercent) {
  StrOut.Empty();
  if (Invalid(fValue)) return 0;
  if (fValue == 0.0f && bZeroAsDash) {
    StrOut = u"-";
    return iMaxLength >= 1 ? 1 : 0;
  }
  iDecimals = ClampDecimals(iDecimals);
  std::u16string suffix = bPercent ? u"%" : u"";
  std::u16string unit;
  float divisor = 1.0f;
  if (bUseUnits) {
    if (fValue >= 1e8f || fValue <= -1e8f) {
      divisor = 1e8f;
      unit = UnitYi();
      iDecimals = 2;
      // A unit uses up two places, one here and one through unit.size() below. For 123,456,789 and
      // a limit of 5, the limit drops to 4, room is 4 - 1 - 1 = 2, and ".23" is cut to ".2",
      // giving 1.2 and the unit.
      iMaxLength -= 1;
    } else if (fValue >= 100000.0f || fValue <= -100000.0f) {
      divisor = 1e4f;
      unit = UnitWan();
      iMaxLength -= 1;
    }
  }
  float v = fValue / divisor;
  std::u16string intPart, frac;
  SplitFixed(v, iDecimals, intPart, frac);
  if (v < 0 && intPart.find(u'-') == std::u16string::npos) intPart.insert(intPart.begin(), u'-');
  LONG room = iMaxLength - static_cast<LONG>(suffix.size() + unit.size() + intPart.size());
  if (room < static_cast<LONG>(frac.size()) && bAllowCut) {
    // With room for one character only the bare point would remain, and a negative room must not
    // reach resize. Otherwise digits are cut, not rounded: 123.456 with a limit of 6 has room 3
    // and becomes 123.45.
    if (room < 2)
      frac.clear();
    else
      frac.resize(static_cast<size_t>(room));
  }
  std::u16string number = intPart + frac;
  // The number is tested without its suffix, so 0.00 with bPercent turns into a dash here, while
  // Float2SymbolString keeps "0.00%". The dash also replaces unit and suffix.
  std::u16string out = (bZeroAsDash && ReadNumber(number) == 0.0) ? std::u16string(u"-") : number + unit + suffix;
  StrOut = CString(out);
  return static_cast<LONG>(out.size()) <= iMaxLength ? 1 : 0;
}

// Signed counterpart of Float2StringLimitMaxLength: the sign, even a blank one, takes one place of
// the limit, and the zero text " -" needs two.
DWORD Float2SymbolStringLimitMaxLength(CString& StrOut, float fValue, float fReference, LONG iDecimals,
                                       LONG iMaxLength, DWORD bAllowCut, DWORD bUseUnits, DWORD bZeroAsDash,
                                       DWORD bPercent, DWORD bKeepSign) {
  StrOut.Empty();
  if (Invalid(fValue)) return 0;
  if (fValue == 0.0f && bZeroAsDash) {
    StrOut = u" -";
    return iMaxLength >= 2 ? 1 : 0;
  }
  iDecimals = ClampDecimals(iDecimals);
  // Compares at the decimals shown, so two values that look alike get a blank sign: 1.001 against
  // 1.002 at two decimals gives 0. Float2SymbolString compares the raw floats instead.
  LONG cmp = CompareFloat(fValue, fReference, iDecimals);
  std::u16string sign = cmp > 0 ? u"+" : (cmp < 0 ? u"-" : u" ");
  // Must follow the comparison, which needs the signed value.
  if (!bKeepSign && fValue < 0) fValue = -fValue;
  std::u16string suffix = bPercent ? u"%" : u"";
  std::u16string unit;
  float divisor = 1.0f;
  if (bUseUnits) {
    if (fValue >= 1e8f || fValue <= -1e8f) {
      divisor = 1e8f;
      unit = UnitYi();
      iMaxLength -= 1;
    } else if (fValue >= 100000.0f || fValue <= -100000.0f) {
      divisor = 1e4f;
      unit = UnitWan();
      iMaxLength -= 1;
    }
  }
  float v = fValue / divisor;
  std::u16string intPart, frac;
  SplitFixed(v, iDecimals, intPart, frac);
  LONG room = iMaxLength - static_cast<LONG>(sign.size() + suffix.size() + unit.size() + intPart.size());
  if (room < static_cast<LONG>(frac.size()) && bAllowCut) {
    if (room < 2)
      frac.clear();
    else
      frac.resize(static_cast<size_t>(room));
  }
  std::u16string number = intPart + frac;
  std::u16string out =
      (bZeroAsDash && ReadNumber(number) == 0.0) ? std::u16string(u" -") : sign + number + unit + suffix;
  StrOut = CString(out);
  return static_cast<LONG>(out.size()) <= iMaxLength ? 1 : 0;
}

namespace {

// One-decimal range: "%dX" when the first decimal is 0, else one decimal of
// the value rounded to two decimals through text.
void AppendOneDecimal(std::u16string& s, double k, char unit) {
  // Tests the first decimal by cutting, not rounding: 1.05 gives 10 and prints as 1K.
  if (ToInt64(k * 10) % 10 == 0) {
    AppendF(s, "%d%c", static_cast<int>(ToLong(k)), unit);
    return;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", k);
  std::string t(buf);
  size_t dot = t.find('.');
  // Keeps the point and one digit of the two-decimal text: 1.25 gives 1.2, while 1.299 has already
  // become 1.30 and gives 1.3.
  if (dot != std::string::npos && dot + 2 < t.size()) t.resize(dot + 2);
  AppendF(s, "%.1f%c", std::atof(t.c_str()), unit);
}

}  // namespace

// The compact form shows one decimal for the first decade of K, M and B and whole numbers, cut,
// above it: 1250 gives 1.2K and 12,900 gives 12K. iDecimals matters only below 10.
CString Float2MorvaneString(DWORD bCompact, float fValue, LONG iDecimals, DWORD bZeroAsDash) {
  if (!bCompact) return Float2String(fValue, iDecimals, 0, bZeroAsDash, 0);
  if (Invalid(fValue)) return CString();
  if (fValue == 0.0f) return CString(bZeroAsDash ? u"-" : u"0");
  static const double kEndK = 10000.0;
  static const double kEndM = 10000000.0;
  static const double kEndB = 1e10;
  iDecimals = ClampDecimals(iDecimals);
  bool negative = fValue < 0;
  // Ranges are chosen on the magnitude and the minus is put back at the end, so negative values
  // shorten just like positive ones.
  double m = std::fabs(static_cast<double>(fValue));
  std::u16string s;
  if (m < 10)
    AppendFixed(s, m, iDecimals);
  else if (m < 1000)
    AppendF(s, "%d", static_cast<int>(ToLong(m)));
  else if (m < kEndK)
    AppendOneDecimal(s, m / 1000, 'K');
  else if (m < 1000000)
    AppendF(s, "%dK", static_cast<int>(ToLong(m / 1000)));
  else if (m < kEndM)
    AppendOneDecimal(s, m / 1e6, 'M');
  else if (m < 1e9)
    AppendF(s, "%dM", static_cast<int>(ToLong(m / 1e6)));
  else if (m < kEndB)
    AppendOneDecimal(s, m / 1e9, 'B');
  else
    AppendF(s, "%dB", static_cast<int>(ToLong(m / 1e9)));
  if (negative) s.insert(s.begin(), u'-');
  return CString(std::move(s));
}

CString Float2MorvaneString2(DWORD bCompact, float fValue, LONG iDecimals, DWORD bZeroAsDash, DWORD) {
  return Float2MorvaneString(bCompact, fValue, iDecimals, bZeroAsDash);
}

// Places commas from the right, so earlier insertions never shift the positions still to come:
// 1234567 becomes 1234,567 and then 1,234,567. Every character is counted as a digit, so the input
// has to be a bare digit string.
CString GetAmountString(const CString& StrAmount) {
  std::u16string s = StrAmount.Str();
  if (s.size() <= 3) return StrAmount;
  for (ptrdiff_t pos = static_cast<ptrdiff_t>(s.size()) - 3; pos > 0; pos -= 3)
    s.insert(static_cast<size_t>(pos), 1, u',');
  return CString(std::move(s));
}

LONG CompareFloat(float a, float b, LONG iDecimals) {
  LONG scale = 1;
  for (LONG i = 0; i < iDecimals && i < 9; ++i) scale *= 10;
  float sa = a * static_cast<float>(scale), sb = b * static_cast<float>(scale);
  return ToLong(sa + 0.5) - ToLong(sb + 0.5);
}

bool FloatEqual0(float f) { return f > -0.000001f && f < 0.000001f; }
// Allows 0.0001 of slack, so 1.00005 still counts as less than or equal to 1; FloatBigEqual does
// the same the other way.
bool FloatSmallEqual(float a, float b) { return a <= b || std::fabs(a - b) <= 0.0001f; }
bool FloatBigEqual(float a, float b) { return a >= b || std::fabs(a - b) <= 0.0001f; }
bool IsTooSmall(float f) { return f != 0.0f && std::fabs(f) < 1e-10f; }
bool IsTooSmall(double f) { return f != 0.0 && std::fabs(f) < 1e-10; }
bool IsTooBig(float f) { return f > kInvalidAbove; }
// The FLT_MAX test comes first because narrowing a larger double to float is undefined.
bool IsTooBig(double f) { return f > FLT_MAX || static_cast<float>(f) > kInvalidAbove; }
bool BeValidFloat(float f) { return !Invalid(f); }

// Halves go up, toward positive infinity: 2.5 gives 3 and -2.5 gives -2.
LONG roundf_(float f) {
  double fl = std::floor(static_cast<double>(f));
  return ToLong(f - fl >= 0.5 ? fl + 1 : fl);
}

double reversef_(double x, LONG iDecimals) {
  double scale = 1;
  for (LONG i = 0; i < iDecimals && i < 15; ++i) scale *= 10;
  double i = std::trunc(x);
  double d = scale * (x - i);
  // The last digit goes up once the remainder passes 0.4, not 0.5. At one decimal 1.26 leaves 2.6
  // and gives 1.3; 1.23 leaves 2.3 and gives 1.2.
  if (d - std::trunc(d) > 0.4) d += 1;
  return i + std::trunc(d) / scale;
}

void SetLanguageType(bool bSimplified) { g_bSimplified = bSimplified; }
// Reads the system code page only; g_bSimplified is not changed by this or by IsTraditionalSys.
bool IsSimpleSys() { return GetACP() == 936; }
bool IsTraditionalSys() { return GetACP() == 950; }
