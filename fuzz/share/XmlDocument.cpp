// Every XML reader of the system goes through ReadXmlText: whatever the
// bytes, the nesting walk and the parse end without a crash; the walk agrees
// with what TinyXML itself builds from the same bytes (the deepest element is
// the walk's depth, or one more for an empty element), and a text the walk
// finds nested too deeply is never parsed.
#include "FuzzReach.h"
#include "XmlReader.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

size_t BuiltDepth(const std::string& padded, TiXmlEncoding encoding) {
  TiXmlDocument doc;
  doc.Parse(padded.c_str(), nullptr, encoding);
  size_t deepest = 0;
  std::vector<std::pair<const TiXmlNode*, size_t>> todo{{&doc, 0}};
  while (!todo.empty()) {
    auto [n, d] = todo.back();
    todo.pop_back();
    deepest = std::max(deepest, d);
    for (const TiXmlElement* c = n->FirstChildElement(); c; c = c->NextSiblingElement()) todo.push_back({c, d + 1});
  }
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 20)) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (TiXmlEncoding encoding : {TIXML_DEFAULT_ENCODING, TIXML_ENCODING_UTF8}) {
    const size_t depth = XmlNestingDepth(text.data(), text.size(), kMaxXmlNesting, encoding);
    if (depth > kMaxXmlNesting + 1) std::abort();  // the walk stops past the limit
    TiXmlDocument doc;
    const XmlReadResult r = ReadXmlText(doc, text, encoding);
    if ((r == XmlReadResult::TooDeep) != (depth > kMaxXmlNesting)) std::abort();
    if (r != XmlReadResult::Ok && doc.FirstChild()) std::abort();
    if (r == XmlReadResult::Ok) FuzzReached();
    if (depth > kMaxXmlNesting) continue;
    // line ends do not change the structure: the raw bytes up to the first NUL
    std::string padded(text.substr(0, text.find('\0')));
    padded.append(8, '\0');
    const size_t built = BuiltDepth(padded, encoding);
    if (built != depth && built != depth + 1) std::abort();
  }
  return 0;
}
