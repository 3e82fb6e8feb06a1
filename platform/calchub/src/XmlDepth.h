// Checks before an outside text goes to TinyXML: a bound on element nesting
// (the parser recurses) and well-formed UTF-8.
#pragma once

#include <string>

namespace calchub {

// False when elements nest deeper than maxDepth (an over-estimate: tags in
// comments or attribute values count too).
inline bool XmlNestingWithin(const std::string& bytes, int maxDepth = 64) {
  int depth = 0;
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == '<') {
      const char c = bytes[i + 1];
      if (c == '/') {
        if (depth > 0) --depth;
      } else if (c != '?' && c != '!') {
        if (++depth > maxDepth) return false;
      }
    } else if (bytes[i] == '/' && bytes[i + 1] == '>' && depth > 0) {
      --depth;
    }
  }
  return true;
}

// Well-formed UTF-8 without NUL bytes: the parser reads past the end of a
// text that ends inside a multi-byte sequence.
inline bool XmlIsUtf8(const std::string& bytes) {
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (c == 0 || len == 0 || (len > 1 && c < 0xC2) || i + len > n) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

// What the block and scheme readers hand to the parser.
inline bool XmlTextSafe(const std::string& bytes) { return XmlIsUtf8(bytes) && XmlNestingWithin(bytes); }

}  // namespace calchub
