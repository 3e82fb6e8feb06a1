// Information-landmine items of the news service.
#pragma once

#include "WinDef.h"
#include "AfxString.h"

class CLandMineContent {
 public:
  CLandMineContent() = default;
  void Clear();
  // Numbers equal and texts equal ignoring case.
  bool operator==(const CLandMineContent& other) const;
  bool operator!=(const CLandMineContent& other) const { return !(*this == other); }

  int32_t m_iInfoIndex = 0;
  int32_t m_iConLen = 0;
  CString m_StrContent;
  CString m_StrCRC32;
  CString m_StrUpdateTime;
};

class CLandMineTitle {
 public:
  CLandMineTitle() = default;
  void Clear();
  bool operator==(const CLandMineTitle& other) const;
  bool operator!=(const CLandMineTitle& other) const { return !(*this == other); }

  int32_t m_iInfoIndex = 0;
  int32_t m_iConLen = 0;
  CString m_StrContent;
  CString m_StrCRC32;
  CString m_StrUpdateTime;
  CLandMineContent m_Content;
};
