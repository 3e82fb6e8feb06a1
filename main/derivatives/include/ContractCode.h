// Contract codes of option chains: a three-character class code, a futures
// month letter and optionally the year's last digit ("HSIZ4", "HSIV").
// Pure text operations; the current month is the caller's (the data
// centre's server time).
#pragma once

#include "AfxString.h"

class CMerch;

struct T_ContractCode {
  CString m_StrRoot;
  char16_t m_cMonth = 0;  // month letter, 0 when absent
  char16_t m_cYear = 0;   // '0'..'9', 0 when absent
  // The root has three characters and the month is a month letter.
  bool IsValid() const;
};

// The letter of month 1..12 (F G H J K M N Q U V X Z), 0 for any other number.
char16_t FuturesMonthToCode(int iMonth);
// 1..12 for a month letter (upper case only), 0 otherwise.
int FuturesCodeToMonth(char16_t c);
bool DigitValue(char16_t c, int& iValue);
// 6 or 22 a call, 7 or 23 a put; false (isCall untouched) for anything else.
bool ParseOptionKind(const CString& StrText, bool& bIsCall);

// The parsed form of a code; the root keeps the input's case.
void ParseContractCodeText(const CString& StrText, T_ContractCode& Code);
// A code without a month gets the letter of the current month (1..12); the
// year digit is never added.
void CompleteContractCodeText(CString& StrCode, int iCurrentMonth);
// The code one month on (or back), completed first; a year digit steps with
// the year (9 wraps to 0). An empty code stays empty.
CString StepContractMonthText(const CString& StrCode, bool bForward, int iCurrentMonth);
// The merch's class code, then its expiry's month letter and year digit when it has an expiry.
CString MakeContractCode(const CMerch* pMerch);
