// Keys that name a merch: market id plus code. Codes compare without regard
// to letter case everywhere, so (1, "abc") and (1, "ABC") are one merch.
#pragma once

#include "afxbase.h"

// Case-insensitive ordering of two codes (<0, 0, >0).
int MmiCompareCodeNoCase(const CString& a, const CString& b);

class CMerchKey {
 public:
  CMerchKey() = default;
  CMerchKey(int32_t iMarketId, LPCTSTR pszMerchCode);
  CMerchKey(const CMerchKey& src) = default;
  CMerchKey& operator=(const CMerchKey& src) = default;
  ~CMerchKey() = default;

  // Market id first, then the code without regard to case.
  bool operator<(const CMerchKey& other) const;

  UINT IsSameMerch(int32_t iMarketId, LPCTSTR pszMerchCode) const;
  UINT IsSameMerch(const CMerchKey& other) const;

 public:
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
};

// A merch key with a period selector; the period takes no part in ordering
// or sameness.
class CPeriodMerchKey {
 public:
  CPeriodMerchKey() = default;
  CPeriodMerchKey(int32_t iMarketId, LPCTSTR pszMerchCode, uint8_t ucPeriod);
  CPeriodMerchKey(const CPeriodMerchKey& src) = default;
  CPeriodMerchKey& operator=(const CPeriodMerchKey& src) = default;
  ~CPeriodMerchKey() = default;

  bool operator<(const CPeriodMerchKey& other) const;

  UINT IsSameMerch(int32_t iMarketId, LPCTSTR pszMerchCode) const;
  UINT IsSameMerch(const CPeriodMerchKey& other) const;

 public:
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  uint8_t m_ucPeriod = 0;
};

// A merch with the realtime push kinds to cancel for it (bits 1, 2 and 4).
class CPushMerchKey {
 public:
  CPushMerchKey() = default;
  CPushMerchKey(const CPushMerchKey& src) = default;
  CPushMerchKey& operator=(const CPushMerchKey& src) = default;
  ~CPushMerchKey() = default;

 public:
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  uint32_t m_uiPushKinds = 0;
};

// One further market of a market-information request.
class CMarketKey {
 public:
  CMarketKey() = default;
  CMarketKey(const CMarketKey& src) = default;
  CMarketKey& operator=(const CMarketKey& src) = default;

 public:
  int32_t m_iKeyValue = 0;  // sent next to the market id
  int32_t m_iMarketId = 0;
};
