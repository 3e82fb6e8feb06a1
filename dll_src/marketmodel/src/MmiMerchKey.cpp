#include "MmiMerchKey.h"

int MmiCompareCodeNoCase(const CString& a, const CString& b) { return a.CompareNoCase(b.GetString()); }

namespace {

template <class K>
bool KeyLess(const K& a, const K& b) {
  if (a.m_iMarketId != b.m_iMarketId) return a.m_iMarketId < b.m_iMarketId;
  return MmiCompareCodeNoCase(a.m_StrMerchCode, b.m_StrMerchCode) < 0;
}

template <class K>
UINT KeySame(const K& k, int32_t iMarketId, LPCTSTR pszMerchCode) {
  if (k.m_iMarketId != iMarketId) return 0;
  return k.m_StrMerchCode.CompareNoCase(pszMerchCode ? pszMerchCode : _T("")) == 0 ? 1 : 0;
}

}  // namespace

CMerchKey::CMerchKey(int32_t iMarketId, LPCTSTR pszMerchCode) : m_iMarketId(iMarketId), m_StrMerchCode(pszMerchCode) {}

bool CMerchKey::operator<(const CMerchKey& other) const { return KeyLess(*this, other); }

UINT CMerchKey::IsSameMerch(int32_t iMarketId, LPCTSTR pszMerchCode) const {
  return KeySame(*this, iMarketId, pszMerchCode);
}

UINT CMerchKey::IsSameMerch(const CMerchKey& other) const {
  return IsSameMerch(other.m_iMarketId, other.m_StrMerchCode.GetString());
}

CPeriodMerchKey::CPeriodMerchKey(int32_t iMarketId, LPCTSTR pszMerchCode, uint8_t ucPeriod)
    : m_iMarketId(iMarketId), m_StrMerchCode(pszMerchCode), m_ucPeriod(ucPeriod) {}

bool CPeriodMerchKey::operator<(const CPeriodMerchKey& other) const { return KeyLess(*this, other); }

UINT CPeriodMerchKey::IsSameMerch(int32_t iMarketId, LPCTSTR pszMerchCode) const {
  return KeySame(*this, iMarketId, pszMerchCode);
}

UINT CPeriodMerchKey::IsSameMerch(const CPeriodMerchKey& other) const {
  return IsSameMerch(other.m_iMarketId, other.m_StrMerchCode.GetString());
}
