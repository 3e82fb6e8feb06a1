#include "FeatureNameTable.h"

#include "EtcXmlConfig.h"

CFeatureNameTable& CFeatureNameTable::Instance() {
  static CFeatureNameTable table;
  return table;
}

CString CFeatureNameTable::GetString(const char16_t* pszDefault) {
  if (pszDefault == nullptr) return CString();
  CString value;
  if (!CEtcXmlConfig::Instance().ReadEtcConfig(u"VorIrazString", pszDefault, pszDefault, value) || value.IsEmpty())
    value = pszDefault;
  return value;
}
