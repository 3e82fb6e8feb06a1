#include "XmlReader.h"

#include <sys/stat.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "CodePage.h"
#include "FileSystem.h"

namespace {

// NULs after the text: TinyXML's character reading returns up to three bytes
// past a NUL that cuts a multi-byte character.
constexpr size_t kReadPadding = 8;

// TinyXML's parser, walked without recursion. Every step uses the parser's
// own readers (the protected ones of TiXmlBase, the public Parse of the
// nodes that hold no elements), so the walk ends each node where the parser
// does; only the descent into elements is done here, on a stack.
class CXmlNestingWalk : public TiXmlBase {
 public:
  static size_t Deepest(const char* p, TiXmlEncoding encoding, size_t limit);

 private:
  enum class EKind { None, Declaration, Comment, CData, Unknown, Element };
  static EKind Identify(const char* p, TiXmlEncoding encoding);
  // A node that holds no elements; null on error.
  static const char* ParseLeaf(EKind kind, const char* p, TiXmlEncoding& encoding, bool bTop);
  enum class EStart { Error, Empty, Opened };
  // A start tag: its attributes read, "/>" or ">" found.
  static EStart ParseStartTag(const char*& p, TiXmlEncoding encoding, std::string& StrEndTag);
};

CXmlNestingWalk::EKind CXmlNestingWalk::Identify(const char* p, TiXmlEncoding encoding) {
  p = SkipWhiteSpace(p, encoding);
  if (!p || !*p || *p != '<') return EKind::None;
  if (StringEqual(p, "<?xml", true, encoding)) return EKind::Declaration;
  if (StringEqual(p, "<!--", false, encoding)) return EKind::Comment;
  if (StringEqual(p, "<![CDATA[", false, encoding)) return EKind::CData;
  if (StringEqual(p, "<!", false, encoding)) return EKind::Unknown;
  if (IsAlpha(static_cast<unsigned char>(p[1]), encoding) || p[1] == '_') return EKind::Element;
  return EKind::Unknown;
}

const char* CXmlNestingWalk::ParseLeaf(EKind kind, const char* p, TiXmlEncoding& encoding, bool bTop) {
  switch (kind) {
    case EKind::Declaration: {
      TiXmlDeclaration d;
      p = d.Parse(p, nullptr, encoding);
      // the document learns its encoding from a declaration at its top
      if (bTop && encoding == TIXML_ENCODING_UNKNOWN) {
        const char* e = d.Encoding();
        encoding = !e || !*e || StringEqual(e, "UTF-8", true, TIXML_ENCODING_UNKNOWN) ||
                           StringEqual(e, "UTF8", true, TIXML_ENCODING_UNKNOWN)
                       ? TIXML_ENCODING_UTF8
                       : TIXML_ENCODING_LEGACY;
      }
      return p;
    }
    case EKind::Comment: {
      TiXmlComment c;
      return c.Parse(p, nullptr, encoding);
    }
    case EKind::CData: {
      TiXmlText t("");
      t.SetCDATA(true);
      return t.Parse(p, nullptr, encoding);
    }
    case EKind::Unknown: {
      TiXmlUnknown u;
      return u.Parse(p, nullptr, encoding);
    }
    default: return nullptr;
  }
}

CXmlNestingWalk::EStart CXmlNestingWalk::ParseStartTag(const char*& p, TiXmlEncoding encoding, std::string& StrEndTag) {
  p = SkipWhiteSpace(p, encoding);
  if (!p || !*p || *p != '<') return EStart::Error;
  p = SkipWhiteSpace(p + 1, encoding);
  std::string name;
  p = ReadName(p, &name, encoding);
  if (!p || !*p) return EStart::Error;
  std::unordered_set<std::string> names;
  while (p && *p) {
    p = SkipWhiteSpace(p, encoding);
    if (!p || !*p) return EStart::Error;
    if (*p == '/') {
      ++p;
      if (*p != '>') return EStart::Error;
      ++p;
      return EStart::Empty;
    }
    if (*p == '>') {
      ++p;
      StrEndTag = "</" + name;
      return EStart::Opened;
    }
    TiXmlAttribute a;
    p = a.Parse(p, nullptr, encoding);
    if (!p || !*p) return EStart::Error;
    // the parser refuses an attribute given twice
    if (!names.insert(a.NameTStr()).second) return EStart::Error;
  }
  return EStart::Error;
}

size_t CXmlNestingWalk::Deepest(const char* p, TiXmlEncoding encoding, size_t limit) {
  if (!p || !*p) return 0;
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  if (encoding == TIXML_ENCODING_UNKNOWN && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF)
    encoding = TIXML_ENCODING_UTF8;
  std::vector<std::string> open;  // the end tags of the open elements
  size_t deepest = 0;
  p = SkipWhiteSpace(p, encoding);
  while (p && *p) {
    // the document's own level
    const EKind top = Identify(p, encoding);
    if (top == EKind::None) break;
    if (top != EKind::Element) {
      p = ParseLeaf(top, p, encoding, true);
      p = SkipWhiteSpace(p, encoding);
      continue;
    }
    std::string end;
    const EStart first = ParseStartTag(p, encoding, end);
    if (first == EStart::Error) return deepest;
    if (first == EStart::Opened) {
      open.push_back(std::move(end));
      deepest = std::max(deepest, open.size());
      if (deepest > limit) return limit + 1;
    }
    // the content of the open elements, as the parser reads an element's value
    const char* pWhite = p;
    if (!open.empty()) p = SkipWhiteSpace(p, encoding);
    while (!open.empty()) {
      if (!p || !*p) return deepest;  // ended inside an element
      if (*p != '<') {
        TiXmlText t("");
        p = t.Parse(IsWhiteSpaceCondensed() ? p : pWhite, nullptr, encoding);
      } else if (StringEqual(p, "</", false, encoding)) {
        if (!StringEqual(p, open.back().c_str(), false, encoding)) return deepest;
        p = SkipWhiteSpace(p + open.back().size(), encoding);
        if (!p || *p != '>') return deepest;
        ++p;
        open.pop_back();
      } else {
        const EKind kind = Identify(p, encoding);
        if (kind == EKind::None) return deepest;
        if (kind == EKind::Element) {
          const EStart s = ParseStartTag(p, encoding, end);
          if (s == EStart::Error) return deepest;
          if (s == EStart::Opened) {
            open.push_back(std::move(end));
            deepest = std::max(deepest, open.size());
            if (deepest > limit) return limit + 1;
          }
        } else {
          p = ParseLeaf(kind, p, encoding, false);
        }
      }
      pWhite = p;
      p = SkipWhiteSpace(p, encoding);
    }
  }
  return deepest;
}

// Line ends as TinyXML's file reading gives them (CR LF and CR become LF),
// up to the first NUL, with the padding after.
std::string Normalised(std::string_view text) {
  std::string out;
  out.reserve(text.size() + kReadPadding);
  for (size_t i = 0; i < text.size() && text[i]; ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  const size_t length = out.size();
  out.append(kReadPadding, '\0');
  out.resize(length + kReadPadding);
  return out;
}

}  // namespace

size_t XmlNestingDepth(const char* text, size_t length, size_t limit, TiXmlEncoding encoding) {
  if (!text || !length) return 0;
  const std::string padded = Normalised(std::string_view(text, length));
  return CXmlNestingWalk::Deepest(padded.c_str(), encoding, limit);
}

XmlReadResult ReadXmlText(TiXmlDocument& doc, std::string_view text, TiXmlEncoding encoding,
                          const XmlReadBounds& bounds) {
  doc.Clear();
  if (text.size() > bounds.maxBytes) return XmlReadResult::TooLarge;
  if (bounds.utf8Only && (text.find('\0') != std::string_view::npos || !qtsys::IsValidUtf8(text)))
    return XmlReadResult::NotUtf8;
  const std::string padded = Normalised(text);
  if (CXmlNestingWalk::Deepest(padded.c_str(), encoding, bounds.maxDepth) > bounds.maxDepth)
    return XmlReadResult::TooDeep;
  doc.Parse(padded.c_str(), nullptr, encoding);
  if (doc.Error() || !doc.FirstChild()) {
    doc.Clear();
    return XmlReadResult::Malformed;
  }
  return XmlReadResult::Ok;
}

XmlReadResult ReadXmlFile(TiXmlDocument& doc, const CString& StrPath, TiXmlEncoding encoding,
                          const XmlReadBounds& bounds) {
  doc.Clear();
  if (StrPath.IsEmpty()) return XmlReadResult::Missing;
  const std::string path = qtsys::NativePath(StrPath.GetString());
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return XmlReadResult::Missing;
  if (static_cast<uint64_t>(st.st_size) > bounds.maxBytes) return XmlReadResult::TooLarge;
  std::string bytes;
  if (!qtsys::ReadWholeFile(path, &bytes)) return XmlReadResult::Missing;
  return ReadXmlText(doc, bytes, encoding, bounds);
}

const char* XmlReadResultText(XmlReadResult result) {
  switch (result) {
    case XmlReadResult::Ok: return "read";
    case XmlReadResult::Missing: return "missing or unreadable";
    case XmlReadResult::TooLarge: return "larger than its bound";
    case XmlReadResult::NotUtf8: return "not UTF-8 text";
    case XmlReadResult::TooDeep: return "nested too deeply";
    case XmlReadResult::Malformed: return "not well-formed";
  }
  return "";
}
