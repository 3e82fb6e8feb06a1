// Month letters and contract codes.
#include "ContractCode.h"

#include "OptionMerch.h"

namespace {
// Position is meaning here: index i holds the letter of month i + 1, and both conversions below
// rely on that order.
const char16_t kLetters[] = u"FGHJKMNQUVXZ";
}

bool T_ContractCode::IsValid() const { return m_StrRoot.GetLength() == 3 && FuturesCodeToMonth(m_cMonth) != 0; }

char16_t FuturesMonthToCode(int iMonth) { return iMonth >= 1 && iMonth <= 12 ? kLetters[iMonth - 1] : 0; }

int FuturesCodeToMonth(char16_t c) {
  if (c == 0) return 0;
  for (int i = 0; i < 12; ++i)
    if (kLetters[i] == c) return i + 1;
  return 0;
}

bool DigitValue(char16_t c, int& iValue) {
  // Cleared even when c is no digit, so a caller's sentinel does not survive a failed call.
  iValue = 0;
  if (c < u'0' || c > u'9') return false;
  iValue = c - u'0';
  return true;
}

bool ParseOptionKind(const CString& StrText, bool& bIsCall) {
  // Works on a trimmed copy, so padding is accepted; the match is on text, so "06" is neither
  // kind.
  CString t = StrText;
  t.Trim();
  if (t == u"6" || t == u"22") return bIsCall = true, true;
  if (t == u"7" || t == u"23") return bIsCall = false, true;
  return false;
}

void ParseContractCodeText(const CString& StrText, T_ContractCode& Code) {
  Code = T_ContractCode();
  CString s = StrText;
  // The dot must go before the root is cut: ".HSIZ4" then parses like "HSIZ4".
  if (!s.IsEmpty() && s[0] == u'.') s = s.Mid(1);
  if (s.GetLength() > 2) {
    Code.m_StrRoot = s.Left(3);
    s = s.Mid(3);
  }
  // Only the end of what follows the root is read: "Z4" gives month Z and year 4, "V" a month
  // alone; otherwise both stay 0.
  int digit = 0;
  if (s.GetLength() > 1) {
    const char16_t last = s[s.GetLength() - 1], prev = s[s.GetLength() - 2];
    if (DigitValue(last, digit) && FuturesCodeToMonth(prev)) Code.m_cYear = last, Code.m_cMonth = prev;
  } else if (s.GetLength() == 1 && FuturesCodeToMonth(s[0])) {
    Code.m_cMonth = s[0];
  }
}

void CompleteContractCodeText(CString& StrCode, int iCurrentMonth) {
  const int n = StrCode.GetLength();
  if (n < 3) return;
  // The length checks keep the three class characters from being taken for a month or year, so
  // "ABZ" still counts as having no month.
  const char16_t last = n >= 4 ? StrCode[n - 1] : 0, prev = n >= 5 ? StrCode[n - 2] : 0;
  int digit = 0;
  if (DigitValue(last, digit) && FuturesCodeToMonth(prev)) return;
  const char16_t now = FuturesMonthToCode(iCurrentMonth);
  if (FuturesCodeToMonth(prev)) {
    if (now) StrCode += now;
  } else if (FuturesCodeToMonth(last)) {
    return;
  } else if (now) {
    StrCode += now;
  }
}

CString StepContractMonthText(const CString& StrCode, bool bForward, int iCurrentMonth) {
  if (StrCode.IsEmpty()) return StrCode;
  CString code = StrCode;
  CompleteContractCodeText(code, iCurrentMonth);
  if (code.GetLength() <= 1) return code;
  int month = 0, cut = 0, year = -1;
  const char16_t last = code[code.GetLength() - 1];
  if (!DigitValue(last, year)) {
    // DigitValue has set year to 0; without this reset a code with no year digit would gain one.
    year = -1;
    month = FuturesCodeToMonth(last);
    cut = 1;
  } else {
    month = FuturesCodeToMonth(code[code.GetLength() - 2]);
    cut = 2;
  }
  if (month < 1) return code;  // nothing to step
  code = code.Left(code.GetLength() - cut);
  if (bForward) {
    if (++month > 12) month = 1, year = year < 0 ? -1 : (year + 1) % 10;
  } else {
    // Adding 9 modulo 10 steps back without going negative: "HSIF0" becomes "HSIZ9".
    if (--month < 1) month = 12, year = year < 0 ? -1 : (year + 9) % 10;
  }
  code += FuturesMonthToCode(month);
  if (year >= 0) code += static_cast<char16_t>(u'0' + year);
  return code;
}

CString MakeContractCode(const CMerch* pMerch) {
  if (!pMerch) return CString();
  CString code = GetMerchClassCode(*pMerch);
  const int32_t date = GetMerchExpiryDate(*pMerch);
  // 20241230 gives month 12 and digit 4, so "HSI" becomes "HSIZ4".
  if (date > 0) code.AppendFormat(u"%c%d", FuturesMonthToCode(date / 100 % 100), date / 10000 % 10);
  return code;
}
