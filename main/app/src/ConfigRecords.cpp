#include "ConfigRecords.h"

#include <tinyxml.h>

#include <cstring>

#include "TextCoding.h"

namespace {
void ReadText(const TiXmlElement* e, const char* name, CString& out) {
  if (const char* v = e->Attribute(name)) out = _A2W(v);
}
void ReadUnits(const TiXmlElement* e, const char* name, char16_t* out) {
  const char* v = e->Attribute(name);
  if (!v) return;
  CString text = _A2W(v);
  int n = std::min(text.GetLength(), static_cast<int>(CButtonConfig::KTextUnits) - 1);
  std::memcpy(out, text.GetString(), n * sizeof(char16_t));
  out[n] = 0;
}
}  // namespace

int CMenuConfig::FromXml(const TiXmlElement* pElement) {
  if (!pElement) return 0;
  ReadText(pElement, "Name", m_StrName);
  ReadText(pElement, "ResId", m_StrResId);
  ReadText(pElement, "Url", m_StrUrl);
  return 1;
}

CButtonConfig::CButtonConfig() {
  std::memset(m_szName, 0, sizeof m_szName);
  std::memset(m_szPic, 0, sizeof m_szPic);
  std::memset(m_szPic2, 0, sizeof m_szPic2);
  std::memset(m_szPic3, 0, sizeof m_szPic3);
}

int CButtonConfig::FromXml(const TiXmlElement* pElement) {
  if (!pElement) return 0;
  std::memset(m_szName, 0, sizeof m_szName);
  std::memset(m_szPic, 0, sizeof m_szPic);
  ReadUnits(pElement, "Name", m_szName);
  ReadUnits(pElement, "Pic", m_szPic);
  ReadUnits(pElement, "Pic2", m_szPic2);
  ReadUnits(pElement, "Pic3", m_szPic3);
  return 1;
}

int CButtonWebConfig::FromXml(const TiXmlElement* pElement) {
  if (!pElement) return 0;
  CButtonConfig::FromXml(pElement);
  const char* url = pElement->Attribute("Url");
  if (!url) return 0;
  m_StrUrl = _A2W(url);
  ReadText(pElement, "PageName", m_StrPageName);
  return 1;
}
