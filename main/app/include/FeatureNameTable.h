// Display names of the featured functions, renamed per installation in the
// "VorIrazString" section of etcConfig.xml, and the menu's shown names.
#pragma once

#include <map>

#include "AfxString.h"

class CFeatureNameTable {
 public:
  static CFeatureNameTable& Instance();
  // The section's value for the default text as key; the text itself when none.
  CString GetString(const char16_t* pszDefault);
  void GetMenuNames(std::map<UINT, CString>& mapOut) const { mapOut = m_mapMenuNames; }
  void SetMenuNames(const std::map<UINT, CString>& mapNames) {
    if (&mapNames != &m_mapMenuNames) m_mapMenuNames = mapNames;
  }

 private:
  std::map<UINT, CString> m_mapMenuNames;
};
