// The repeated entries of sys_config.xml: help-centre menu entries, partner
// log-in buttons and web-window sizes.
#pragma once

#include "AfxString.h"

class TiXmlElement;

class CMenuConfig {
 public:
  CMenuConfig() = default;
  CMenuConfig(const CMenuConfig&) = default;
  CMenuConfig& operator=(const CMenuConfig&) = default;
  virtual ~CMenuConfig() = default;
  // "Name", "ResId", "Url", each only when present; false for no element.
  virtual int FromXml(const TiXmlElement* pElement);

  CString m_StrName;
  CString m_StrResId;
  CString m_StrUrl;
};

class CButtonConfig {
 public:
  enum { KTextUnits = 260 };
  CButtonConfig();
  CButtonConfig(const CButtonConfig&) = default;
  CButtonConfig& operator=(const CButtonConfig&) = default;
  virtual ~CButtonConfig() = default;
  // Empties the name and the first picture, then reads "Name", "Pic", "Pic2",
  // "Pic3" when present; texts longer than 259 units are cut there.
  virtual int FromXml(const TiXmlElement* pElement);

  char16_t m_szName[KTextUnits];
  char16_t m_szPic[KTextUnits];
  char16_t m_szPic2[KTextUnits];
  char16_t m_szPic3[KTextUnits];
};

class CButtonWebConfig : public CButtonConfig {
 public:
  CButtonWebConfig() = default;
  CButtonWebConfig(const CButtonWebConfig&) = default;
  CButtonWebConfig& operator=(const CButtonWebConfig&) = default;
  // false without "Url".
  int FromXml(const TiXmlElement* pElement) override;

  CString m_StrUrl;
  CString m_StrPageName;
};

struct CWndSize {
  CString m_StrID;
  CString m_StrTitle;
  int32_t m_iWidth = 0;
  int32_t m_iHeight = 0;
};
