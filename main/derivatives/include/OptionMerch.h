// The contract terms of a futures or option merch as the merch record holds
// them: class code, option-kind code, expiry date (yyyymmdd), strike and the
// underlying's code.
#pragma once

#include "Merch.h"

inline CString GetMerchClassCode(const CMerch& m) { return m.m_StrMerchText2; }
inline CString GetMerchOptionKind(const CMerch& m) { return m.m_StrMerchText5; }
inline int32_t GetMerchExpiryDate(const CMerch& m) { return m.m_iMerchParam1; }
inline float GetMerchStrike(const CMerch& m) { return m.m_fMerchParam4; }
inline CString GetMerchUnderlyingCode(const CMerch& m) { return m.m_StrMerchText1; }
