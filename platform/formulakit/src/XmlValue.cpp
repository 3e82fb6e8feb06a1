#include "XmlValue.h"

#include "CodePage.h"
#include "FileSystem.h"

#include <tinyxml.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// TinyXML parses nested elements recursively: refuse what could exhaust the
// stack. Follows the markup itself (comments, CDATA, declarations and
// processing instructions skipped, quoted attribute values read whole), so a
// "/>" or "<" inside a value or a text does not count.
constexpr int kMaxXmlDepth = 256;

bool NestingWithinLimit(const std::string& bytes) {
  int depth = 0;
  const size_t n = bytes.size();
  auto skipTo = [&](size_t from, const char* end) {
    const size_t at = bytes.find(end, from);
    return at == std::string::npos ? n : at + std::strlen(end);
  };
  size_t i = 0;
  while (i < n) {
    if (bytes[i] != '<') {
      ++i;
      continue;
    }
    if (bytes.compare(i, 4, "<!--") == 0) {
      i = skipTo(i + 4, "-->");
    } else if (bytes.compare(i, 9, "<![CDATA[") == 0) {
      i = skipTo(i + 9, "]]>");
    } else if (bytes.compare(i, 2, "<?") == 0) {
      i = skipTo(i + 2, "?>");
    } else if (bytes.compare(i, 2, "<!") == 0) {
      i = skipTo(i + 2, ">");
    } else if (bytes.compare(i, 2, "</") == 0) {
      --depth;
      i = skipTo(i + 2, ">");
    } else {
      // a start tag: up to its '>' outside quoted values
      char quote = 0, last = 0;
      size_t j = i + 1;
      for (; j < n; ++j) {
        const char c = bytes[j];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          break;
        } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
          last = c;
        }
      }
      if (j < n && last != '/' && ++depth > kMaxXmlDepth) return false;
      i = j < n ? j + 1 : n;
    }
  }
  return true;
}

}  // namespace

bool LoadXmlFile(TiXmlDocument& doc, const CString& StrPath, CString& StrError) {
  std::string bytes;
  if (StrPath.IsEmpty() || !qtsys::ReadWholeFile(qtsys::NativePath(StrPath.GetString()), &bytes)) {
    StrError = u"file not found";
    return false;
  }
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  if (bytes.find('\0') != std::string::npos || !qtsys::IsValidUtf8(bytes)) {
    StrError = u"not UTF-8 text";
    return false;
  }
  if (!NestingWithinLimit(bytes)) {
    StrError = u"elements nested too deep";
    return false;
  }
  doc.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_UTF8);
  if (doc.Error()) {
    StrError = qtstr::FromUtf8(doc.ErrorDesc());
    return false;
  }
  return true;
}

std::string FormatXmlFloat(float f) {
  char buf[48];
  // the shortest of %g forms that reads back to the same float
  for (int prec = 6; prec <= 9; ++prec) {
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
  if (end == v || *end || !std::isfinite(f)) return fDefault;
  return f;
}

int GetXmlInt(const TiXmlElement* p, const char* pszName, int iDefault) {
  const char* v = p->Attribute(pszName);
  if (!v || !*v) return iDefault;
  char* end = nullptr;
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
  unsigned long ul = std::strtoul(v, &end, 0);
  if (end == v || *end || errno || ul > 0xFFFFFFFFul) return dwDefault;
  return static_cast<DWORD>(ul);
}
