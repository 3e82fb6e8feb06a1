// The one way XML from outside (a file, a server's answer, a part of an
// office file) reaches TinyXML. The text is bounded in size; its element
// nesting is measured by a walk that reads the text exactly as TinyXML's
// parser does, with TinyXML's own readers, but keeps the open elements on a
// stack of its own (the parser recurses per level, so a deep document would
// exhaust the stack); the parser then reads the measured bytes themselves,
// followed by NULs (its UTF-8 reading can step up to three bytes past a text
// cut inside a character).
#pragma once

#include <tinyxml.h>

#include <cstddef>
#include <string_view>

#include "AfxString.h"

// The deepest element nesting any XML reader of the system accepts.
inline constexpr size_t kMaxXmlNesting = 256;
// The largest XML text a reader takes unless it says otherwise.
inline constexpr size_t kMaxXmlBytes = size_t(64) << 20;

enum class XmlReadResult { Ok, Missing, TooLarge, NotUtf8, TooDeep, Malformed };

struct XmlReadBounds {
  size_t maxBytes = kMaxXmlBytes;
  size_t maxDepth = kMaxXmlNesting;
  // refuse a text that is not well-formed UTF-8 (or holds a NUL byte)
  bool utf8Only = false;
};

// The deepest nesting of elements that have content ("<a/>" counts for
// nothing, "<a><b/></a>" for 1) that TinyXML's parser reaches in the text
// (up to its first NUL byte), reading with that encoding
// (TIXML_DEFAULT_ENCODING: as the text declares). The walk stops once the
// depth passes `limit` and then returns limit + 1.
size_t XmlNestingDepth(const char* text, size_t length, size_t limit = kMaxXmlNesting,
                       TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

// Parses the text into the document (cleared first). Line ends are read as
// TinyXML's file reading reads them, and the text ends at its first NUL.
// Anything but Ok leaves the document empty.
XmlReadResult ReadXmlText(TiXmlDocument& doc, std::string_view text, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING,
                          const XmlReadBounds& bounds = {});
// The same for a file: Missing when it cannot be read, TooLarge when it is
// larger than the bound (it is then not read).
XmlReadResult ReadXmlFile(TiXmlDocument& doc, const CString& StrPath, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING,
                          const XmlReadBounds& bounds = {});
// A short English text for a trace line ("nested deeper than 256 levels").
const char* XmlReadResultText(XmlReadResult result);
