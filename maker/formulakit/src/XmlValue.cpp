/*
 * Loads a document under bounds that turn a failure into a short reason, and moves texts, floats
 * and integers through element attributes. The setters write what the getters read back: finite
 * floats keep their exact value, while a missing, partly numeric or out-of-range number gives the
 * caller's default.
 */
#include "XmlValue.h"

#include "CodePage.h"
#include "FileSystem.h"
#include "XmlReader.h"

#include <tinyxml.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool LoadXmlFile(TiXmlDocument& doc, const CString& StrPath, CString& StrError) {
  std::string bytes;
  if (StrPath.IsEmpty() || !qtsys::ReadWholeFile(qtsys::NativePath(StrPath.GetString()), &bytes)) {
    StrError = u"file not found";
    return false;
  }
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  XmlReadBounds bounds;
  bounds.utf8Only = true;
  switch (ReadXmlText(doc, bytes, TIXML_ENCODING_UTF8, bounds)) {
    case XmlReadResult::Ok: return true;
    case XmlReadResult::NotUtf8: StrError = u"not UTF-8 text"; return false;
    case XmlReadResult::TooDeep: StrError = u"elements nested too deep"; return false;
    case XmlReadResult::TooLarge: StrError = u"file too large"; return false;
    default: StrError = qtstr::FromUtf8(doc.ErrorDesc()); return false;
  }
}

std::string FormatXmlFloat(float f) {
  char buf[48];
  // the shortest of %g forms that reads back to the same float
  for (int prec = 6; prec <= 9; ++prec) {
    // Nine digits are enough for any float. 0.1f stops at the first try as 0.1; NaN never equals
    // itself, so it has a check of its own.
    std::snprintf(buf, sizeof buf, "%.*g", prec, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f || std::isnan(f)) break;
  }
  return buf;
}

void SetXmlText(TiXmlElement* p, const char* pszName, const CString& StrValue) {
  p->SetAttribute(pszName, qtstr::ToUtf8(StrValue));
}

void SetXmlFloat(TiXmlElement* p, const char* pszName, float f) { p->SetAttribute(pszName, FormatXmlFloat(f)); }

void SetXmlDword(TiXmlElement* p, const char* pszName, DWORD dw) { p->SetAttribute(pszName, std::to_string(dw)); }

CString GetXmlText(const TiXmlElement* p, const char* pszName) {
  const char* v = p->Attribute(pszName);
  return v ? qtstr::FromUtf8(v) : CString();
}

float GetXmlFloat(const TiXmlElement* p, const char* pszName, float fDefault) {
  const char* v = p->Attribute(pszName);
  if (!v || !*v) return fDefault;
  char* end = nullptr;
  float f = std::strtof(v, &end);
  // The whole text must be a finite number: 3.5 passes, while 3.5x, inf and nan give the default.
  if (end == v || *end || !std::isfinite(f)) return fDefault;
  return f;
}

int GetXmlInt(const TiXmlElement* p, const char* pszName, int iDefault) {
  const char* v = p->Attribute(pszName);
  if (!v || !*v) return iDefault;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it, so an old value would look like a
  // failure.
  errno = 0;
  long l = std::strtol(v, &end, 10);
  if (end == v || *end || errno || l < INT32_MIN || l > INT32_MAX) return iDefault;
  return static_cast<int>(l);
}

DWORD GetXmlDword(const TiXmlElement* p, const char* pszName, DWORD dwDefault) {
  const char* v = p->Attribute(pszName);
  if (!v || !*v) return dwDefault;
  char* end = nullptr;
  errno = 0;
  // Base 0 reads 0x10 as 16 and 010 as 8, unlike GetXmlInt, which is decimal.
  unsigned long ul = std::strtoul(v, &end, 0);
  if (end == v || *end || errno || ul > 0xFFFFFFFFul) return dwDefault;
  return static_cast<DWORD>(ul);
}
