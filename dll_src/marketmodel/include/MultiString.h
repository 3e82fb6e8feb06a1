// Three texts of which the first two are the identity.
#pragma once

#include "WinDef.h"
#include "AfxString.h"

class CMultiString {
 public:
  CMultiString() = default;
  CMultiString(const CString& first, const CString& second, const CString& third)
      : m_StrFirst(first), m_StrSecond(second), m_StrThird(third) {}
  CMultiString(const CMultiString& other) = default;
  CMultiString& operator=(const CMultiString& other) {
    if (this != &other) {
      m_StrFirst = other.m_StrFirst;
      m_StrSecond = other.m_StrSecond;
      m_StrThird = other.m_StrThird;
    }
    return *this;
  }
  virtual ~CMultiString() = default;

  bool operator==(const CMultiString& o) const {
    return m_StrFirst.Compare(o.m_StrFirst) == 0 && m_StrSecond.Compare(o.m_StrSecond) == 0;
  }
  bool operator!=(const CMultiString& o) const { return !(*this == o); }
  bool operator<(const CMultiString& o) const {
    const int c = m_StrFirst.Compare(o.m_StrFirst);
    if (c != 0) return c < 0;
    return m_StrSecond.Compare(o.m_StrSecond) < 0;
  }

  CString m_StrFirst;
  CString m_StrSecond;
  CString m_StrThird;
};
