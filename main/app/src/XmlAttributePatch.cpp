#include "XmlAttributePatch.h"

#include <cstring>

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsNameChar(char c) { return !IsSpace(c) && c != '=' && c != '>' && c != '/' && c != '"' && c != '\'' && c; }

struct Tag {
  size_t begin = std::string::npos;  // '<'
  size_t nameEnd = 0;
  size_t end = 0;  // the '>'
};

// The start tag of the first root child of that name.
bool FindTag(const std::string& xml, const char* element, Tag& found) {
  int depth = 0;
  size_t pos = 0;
  const size_t n = xml.size();
  while ((pos = xml.find('<', pos)) != std::string::npos) {
    auto skipTo = [&](const char* close) {
      size_t e = xml.find(close, pos);
      pos = e == std::string::npos ? n : e + std::strlen(close);
    };
    if (xml.compare(pos, 4, "<!--") == 0) {
      skipTo("-->");
    } else if (xml.compare(pos, 9, "<![CDATA[") == 0) {
      skipTo("]]>");
    } else if (xml.compare(pos, 2, "<?") == 0) {
      skipTo("?>");
    } else if (xml.compare(pos, 2, "<!") == 0) {
      skipTo(">");
    } else if (xml.compare(pos, 2, "</") == 0) {
      --depth;
      skipTo(">");
    } else {
      Tag t;
      t.begin = pos;
      size_t p = pos + 1;
      while (p < n && IsNameChar(xml[p])) ++p;
      t.nameEnd = p;
      char quote = 0;
      for (; p < n; ++p) {
        if (quote) {
          if (xml[p] == quote) quote = 0;
        } else if (xml[p] == '"' || xml[p] == '\'') {
          quote = xml[p];
        } else if (xml[p] == '>') {
          break;
        }
      }
      if (p >= n) return false;
      t.end = p;
      bool selfClosing = xml[p - 1] == '/';
      std::string name = xml.substr(t.begin + 1, t.nameEnd - t.begin - 1);
      if (depth == 1 && name == element) {
        found = t;
        return true;
      }
      if (!selfClosing) ++depth;
      pos = p + 1;
    }
  }
  return false;
}
}  // namespace

bool HasTopLevelElement(const std::string& xml, const char* element) {
  Tag t;
  return FindTag(xml, element, t);
}

bool PatchTopLevelAttribute(std::string& xml, const char* element, const char* attribute, const std::string& value) {
  Tag t;
  if (!FindTag(xml, element, t)) return false;
  size_t p = t.nameEnd;
  size_t lastEnd = t.nameEnd;  // after the last attribute
  while (p < t.end) {
    while (p < t.end && IsSpace(xml[p])) ++p;
    if (p >= t.end || xml[p] == '/') break;
    size_t nameBegin = p;
    while (p < t.end && IsNameChar(xml[p])) ++p;
    std::string name = xml.substr(nameBegin, p - nameBegin);
    while (p < t.end && IsSpace(xml[p])) ++p;
    if (p >= t.end || xml[p] != '=') break;
    ++p;
    while (p < t.end && IsSpace(xml[p])) ++p;
    if (p >= t.end || (xml[p] != '"' && xml[p] != '\'')) break;
    char quote = xml[p];
    size_t valueBegin = p + 1;
    size_t valueEnd = xml.find(quote, valueBegin);
    if (valueEnd == std::string::npos || valueEnd > t.end) break;
    if (name == attribute) {
      xml.replace(valueBegin, valueEnd - valueBegin, value);
      return true;
    }
    p = valueEnd + 1;
    lastEnd = p;
  }
  xml.insert(lastEnd, std::string(" ") + attribute + "=\"" + value + "\"");
  return true;
}
