// A cheap bound on element nesting before a text goes to the recursive
// TinyXML parser, so a hostile file cannot exhaust the stack.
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

}  // namespace calchub
