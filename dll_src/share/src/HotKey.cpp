#include "HotKey.h"

#include <atomic>

LONG CHotKey::CompareNoCase(const CHotKey& other) const {
  if (m_StrKey.GetLength() < other.m_StrKey.GetLength()) return -1;
  if (m_StrKey.GetLength() > other.m_StrKey.GetLength()) return 1;
  return m_StrKey.CompareNoCase(other.m_StrKey);
}

DWORD CHotKey::IsMatch(const CString& StrTyped, DWORD& bExact) const {
  CString key = m_StrKey, typed = StrTyped;
  key.MakeUpper();
  typed.MakeUpper();
  if (key.Find(typed) < 0) {
    if (m_eHotKeyType != EHKTMerch) return 0;
    CString pinyin = m_StrPinyin;
    pinyin.MakeUpper();
    if (pinyin.Find(typed) < 0) return 0;
    if (pinyin == typed) bExact = 1;
    return 1;
  }
  if (key == typed) {
    bExact = 1;
    return 1;
  }
  if (m_eHotKeyType != EHKTMerch) return 1;
  if (key.GetLength() <= 6 && key.GetLength() > typed.GetLength() && key[0] == u'0') {
    CString padded = CString(u'0', key.GetLength() - typed.GetLength()) + typed;
    if (padded == key) bExact = 1;
  }
  return 1;
}

DWORD CHotKey::IsMatchEx(const CString& StrTyped, DWORD& bExact) const {
  if (IsMatch(StrTyped, bExact)) return 1;
  if (m_StrName.Find(StrTyped) < 0) return 0;
  if (m_StrName == StrTyped) bExact = 1;
  return 1;
}

bool CompShowId(const CHotKey& a, const CHotKey& b) { return a.m_iShowId > b.m_iShowId; }

uint64_t NewHotKeysRevision() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}
