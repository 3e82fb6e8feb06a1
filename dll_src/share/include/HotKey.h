// One entry of the keyboard spirit (the type-ahead search) and its matching.
#pragma once

#include "AfxString.h"
#include "WinDef.h"

#include <cstdint>

enum E_HotKeyType : int32_t {
  EHKTMerch = 0,        // a merch: key is its code, pinyin its initials
  EHKTShortCut = 1,     // a shortcut command
  EHKTBlock = 2,        // a block by name
  EHKTIndex = 3,        // an indicator
  EHKTLogicBlock = 4,   // a block by id
  EHKTReserved = 5,
  EHKTCount = 6,        // a new entry; as a filter, every kind
};

class CHotKey {
 public:
  CHotKey() = default;
  CHotKey(const CHotKey&) = default;
  CHotKey& operator=(const CHotKey&) = default;

  // -1 when this key is shorter, 1 when longer, else the keys compared
  // without regard to case.
  LONG CompareNoCase(const CHotKey& other) const;
  // 1 when the typed text matches the key (merchs: also the pinyin initials,
  // and a code typed without its leading zeros); bExact = 1 on an exact match (else left alone).
  DWORD IsMatch(const CString& StrTyped, DWORD& bExact) const;
  // IsMatch, or the typed text found in the name (case-sensitive).
  DWORD IsMatchEx(const CString& StrTyped, DWORD& bExact) const;

  CString m_StrKey;
  CString m_StrName;
  E_HotKeyType m_eHotKeyType = EHKTCount;
  CString m_StrParam1;
  CString m_StrPinyin;
  int32_t m_iParam1 = 1;
  int32_t m_iParam2 = 0;
  CString m_StrParam2;
  int32_t m_iParam3 = -1;
  int32_t m_iShowId = 1;
};

// Sorting puts higher show ids first.
bool CompShowId(const CHotKey& a, const CHotKey& b);

// A number, new at each call and never 0, that names the contents of a hot-key
// list until it is changed (the lists' owners give one to their readers).
uint64_t NewHotKeysRevision();
