// The texts the trade grids show for the codes of the trade records. Where a
// text depends on the trade mode, the caller passes the mode of its log-in
// parameters (kTradeModeReal or kTradeModeSimulated). Comparisons of text
// codes are exact.
#pragma once

#include <cstdint>

#include "AfxString.h"

CString GetDirectionText(const CString& StrCode, int iMode);
CString GetAccountStatusText(const CString& StrCode);
CString GetCommodityStatusText(int16_t iStatus);
CString GetFeeAlgorithmText(int iValue, int iMode);
CString GetMarginAlgorithmText(int iValue, int iMode);
CString GetDeferralAlgorithmText(int iValue);
CString GetFeeCollectionText(int iValue, int iMode);
