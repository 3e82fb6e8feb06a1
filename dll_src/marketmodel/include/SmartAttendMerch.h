// A merch that a view follows, and previous-price information.
#pragma once

#include "WinDef.h"

class CMerch;

class CSmartAttendMerch {
 public:
  bool operator==(const CSmartAttendMerch& o) const {
    return m_pMerch == o.m_pMerch && m_uiDataKinds == o.m_uiDataKinds && m_uiAttendParam == o.m_uiAttendParam;
  }
  bool operator!=(const CSmartAttendMerch& o) const { return !(*this == o); }

  CMerch* m_pMerch = nullptr;  // not owned
  DWORD m_uiDataKinds = 0;     // flag bits of the data kinds followed
  DWORD m_uiAttendParam = 0;
};

class CPrevPriceInfo {
 public:
  DWORD m_uiPrevValue = 0;
  float m_fPrevValue1 = 0.f;
  float m_fPrevValue2 = 0.f;
};
