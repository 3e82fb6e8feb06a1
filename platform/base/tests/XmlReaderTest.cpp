// The one bounded XML reader: its nesting walk agrees with what TinyXML
// builds, texts past the bounds are refused before parsing, and the parser
// never reads past a text cut inside a character.
#include "XmlReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempInstall.h"

namespace {

// The deepest element of what TinyXML built (it keeps what it read before an
// error); the text must be within the nesting bound.
size_t BuiltDepth(const std::string& text, TiXmlEncoding encoding) {
  std::string padded = text.substr(0, text.find('\0'));
  padded.append(8, '\0');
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

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(XmlReader, TheWalkFollowsTheParser) {
  // texts whose markup hides in places a plain scan reads differently
  const std::string cases[] = {
      "<a><b><c/></b></a>",
      "<?x >" + Repeat("<a>", 20) + "?>",
      "<?xml version='1.0 >' ?>" + Repeat("<a>", 7),
      "<!DOCTYPE d [<!ENTITY e '<b>'>]>" + Repeat("<a>", 5),
      Repeat("<a b=\"/>\">", 12),
      Repeat("<a b='>'>", 9),
      Repeat("<a b=x/>", 6) + Repeat("<a>", 3),
      "<a>" + Repeat("<!-- <b> --><![CDATA[<b>]]><b>&#60;b>", 10),
      "<a>&#x;<b><c>",
      "<a>\xE4<b><c></c></b></a>",
      "<a b='\xE4'><c><d/></c></a>",
      "<a b=\"1\" b=\"2\"><c></c></a>",
      "<a><b></a><c>",
      "<a></ab><c>",
      "<A><b></B></a>",
      "\xEF\xBB\xBF<a><b/></a>",
      "<a><?xml encoding='x'?><b><c></c></b></a>",
      "<a>text<b>more</b  ><c>",
      "<_a><a-b.c:d><e></e></a-b.c:d></_a>",
      "<a>\r\n<b>\r<c/></b></a>",
      std::string("<a><b>\0<c><d>", 14),
      "<a><1><b></b></a>",
  };
  for (const std::string& text : cases)
    for (TiXmlEncoding e : {TIXML_DEFAULT_ENCODING, TIXML_ENCODING_UTF8, TIXML_ENCODING_LEGACY}) {
      SCOPED_TRACE(text + " / " + std::to_string(e));
      const size_t walk = XmlNestingDepth(text.data(), text.size(), kMaxXmlNesting, e);
      const size_t built = BuiltDepth(text, e);
      // an empty element is one deeper than the levels that have content
      EXPECT_TRUE(built == walk || built == walk + 1) << "walk " << walk << ", built " << built;
    }
}

TEST(XmlReader, DeepTextsAreRefusedWhereverTheMarkupHides) {
  // each over the bound only as TinyXML reads it; none may reach the parser
  const std::string cases[] = {
      "<?x >" + Repeat("<a>", 40000) + "?>", Repeat("<a b=\"/>\">", 40000), "<!x>" + Repeat("<a>", 40000),
      "<r>" + Repeat("<a>/></a><a>", 20000), Repeat("<a b='x/>'>", 40000),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 24));
    EXPECT_EQ(XmlNestingDepth(text.data(), text.size()), kMaxXmlNesting + 1);
    TiXmlDocument doc;
    EXPECT_EQ(ReadXmlText(doc, text), XmlReadResult::TooDeep);
    EXPECT_EQ(doc.FirstChild(), nullptr);
  }
  // just at the bound: the root and 255 levels below it
  const std::string atBound = Repeat("<a>", kMaxXmlNesting) + Repeat("</a>", kMaxXmlNesting);
  TiXmlDocument doc;
  EXPECT_EQ(ReadXmlText(doc, atBound), XmlReadResult::Ok);
  EXPECT_EQ(ReadXmlText(doc, "<b>" + atBound + "</b>"), XmlReadResult::TooDeep);
}

TEST(XmlReader, BoundsAndCutTexts) {
  TiXmlDocument doc;
  XmlReadBounds small;
  small.maxBytes = 16;
  EXPECT_EQ(ReadXmlText(doc, "<a>0123456789abc</a>", TIXML_DEFAULT_ENCODING, small), XmlReadResult::TooLarge);
  XmlReadBounds utf8;
  utf8.utf8Only = true;
  EXPECT_EQ(ReadXmlText(doc, "<a>\xB5</a>", TIXML_ENCODING_UTF8, utf8), XmlReadResult::NotUtf8);
  EXPECT_EQ(ReadXmlText(doc, std::string("<a>\0</a>", 8), TIXML_ENCODING_UTF8, utf8), XmlReadResult::NotUtf8);
  EXPECT_EQ(ReadXmlText(doc, "<a><b></a>"), XmlReadResult::Malformed);
  EXPECT_EQ(doc.FirstChild(), nullptr);
  // a text ending inside a character, in a buffer of exactly its size (ASan
  // sees a read past it)
  for (const char* cut : {"<a b=\"\xE4", "<a>\xF0\x9F", "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>\xE4\xB8"}) {
    const std::string text(cut);
    std::vector<char> exact(text.begin(), text.end());
    EXPECT_NE(ReadXmlText(doc, std::string_view(exact.data(), exact.size()), TIXML_ENCODING_UTF8), XmlReadResult::Ok);
  }
  // line ends read as the file reader reads them
  ASSERT_EQ(ReadXmlText(doc, "<a v=\"x\r\ny\rz\"/>"), XmlReadResult::Ok);
  EXPECT_STREQ(doc.RootElement()->Attribute("v"), "x\ny\nz");

  qtest::TempDir dir;
  EXPECT_EQ(ReadXmlFile(doc, qtstr::FromUtf8((dir / "none.xml").string())), XmlReadResult::Missing);
  ASSERT_TRUE(qtest::WriteFile(dir / "big.xml", "<a>" + std::string(64, 'x') + "</a>"));
  EXPECT_EQ(ReadXmlFile(doc, qtstr::FromUtf8((dir / "big.xml").string()), TIXML_DEFAULT_ENCODING, small),
            XmlReadResult::TooLarge);
  EXPECT_EQ(ReadXmlFile(doc, qtstr::FromUtf8((dir / "big.xml").string())), XmlReadResult::Ok);
}

}  // namespace
