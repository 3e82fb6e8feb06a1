/*
 * Checks the XML settings store and the file helpers under it: header building, escaping, the
 * nesting scan, loading, saving and ini reading. A store reads a public file shared by the
 * installation and a private one per user, and the private value wins. The tests go through the
 * store's interface and then look at the bytes on disk, so they fix the file format too. Files
 * that cannot be parsed are kept aside and noted in a process-wide list, which TakeRefusedFiles
 * hands out and empties.
 */
#include "EtcXmlConfig.h"

#include "FileSystem.h"
#include "Profile.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "RefusedFile.h"

namespace fs = std::filesystem;

namespace {

// A fresh settings store (the process-wide one picks its user once).
class Config : public CEtcXmlConfig {
 public:
  Config() = default;
};

std::string Attr(TiXmlElement* e, const char* name) {
  const char* v = e->Attribute(name);
  return v ? v : "<none>";
}

TEST(XmlHeaderTest, FrameDefaultsAndOrder) {
  TiXmlDocument doc;
  // Content from before the call: the builder has to clear the document first.
  doc.LinkEndChild(new TiXmlElement("old"));
  TiXmlElement* root = ConstructQintorAppXmlDocHeader(doc, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->Value(), GetXmlRootElement());
  std::string names;
  for (TiXmlAttribute* a = root->FirstAttribute(); a; a = a->Next()) names += std::string(a->Name()) + "=" + a->Value() + " ";
  // Compared as one string so that the order counts as well. codetype is absent here and shows up
  // below, where an encoding is passed.
  EXPECT_EQ(names, "version=1.0.0.1 app=qintor data=qintor readonly=0 ");
  TiXmlDeclaration* decl = doc.FirstChild()->ToDeclaration();
  ASSERT_NE(decl, nullptr);
  EXPECT_STREQ(decl->Encoding(), "utf-8");
  EXPECT_STREQ(decl->Standalone(), "yes");
  EXPECT_EQ(doc.FirstChildElement("old"), nullptr);

  // The document is rebuilt, so the earlier root pointer is dead and has to be replaced by the
  // result.
  root = ConstructQintorAppXmlDocHeader(doc, "EtcConfig", "2.0", "gbk", "1");
  EXPECT_EQ(Attr(root, "data"), "EtcConfig");
  EXPECT_EQ(Attr(root, "version"), "2.0");
  EXPECT_EQ(Attr(root, "codetype"), "gbk");
  EXPECT_EQ(Attr(root, "readonly"), "1");
}

TEST(XmlHeaderTest, EscapedTextParsesBackToTheSameText) {
  // Holds the five characters XML reserves, a control character, a whole surrogate pair and a lone
  // high surrogate. The literal is split after \x01 because the f behind it would be read as
  // another hex digit.
  const CString hostile = CString(u"a&b<c>\"d'e\x01" u"f 行") + CString(u"\xD83D\xDE00") + CString(u"\xD800x");
  CString escaped = XmlEscapeString(hostile);
  // The control character and the lone surrogate are dropped, since XML 1.0 allows neither; the
  // whole pair stays.
  EXPECT_EQ(escaped, CString(u"a&amp;b&lt;c&gt;&quot;d&apos;ef 行\xD83D\xDE00x"));
  // These three are the control characters XML 1.0 does allow, so they pass through.
  EXPECT_EQ(XmlEscapeString(u"\t\r\n"), CString(u"\t\r\n"));
  TiXmlDocument doc;
  std::string xml = "<r v=\"" + qtstr::ToUtf8(escaped) + "\">" + qtstr::ToUtf8(escaped) + "</r>";
  // The same text is used as attribute value and as element content, so the quotes matter as well
  // as the angle brackets.
  doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_FALSE(doc.Error());
  EXPECT_EQ(qtstr::FromUtf8(doc.RootElement()->GetText()), CString(u"a&b<c>\"d'ef 行\xD83D\xDE00x"));
}

class EtcConfigTest : public qtest::TempInstallTest {
 protected:
  // Returns void because ASSERT_TRUE leaves the function with a plain return.
  void WritePublic(const std::string& body) {
    ASSERT_TRUE(qtest::WriteFile("CONFIG/etcConfig.xml",
                                 "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n"
                                 "<XMLDATA version=\"1.0.0.1\" app=\"qintor\" data=\"EtcConfig\" readonly=\"0\">" +
                                     body + "</XMLDATA>\n"));
  }
  // Bound to user u1, the name the tests give to SetUserName.
  std::string Private() { return qtest::ReadFile("private/u1/CONFIG/etcConfig.xml"); }
};

TEST_F(EtcConfigTest, PrivateValueWinsAndEqualPublicValueIsDropped) {
  WritePublic("<Face><Font v=\"宋体\" /></Face><Other><K v=\"1\" /></Other>");
  Config cfg;
  CString v;
  // Fails although the public file holds the value: until a user is set the store answers nothing.
  EXPECT_EQ(cfg.ReadEtcConfig(u"Face", u"Font", nullptr, v), 0u);  // before SetUserName
  EXPECT_EQ(cfg.SetUserName(u"u1"), 1u);

  EXPECT_EQ(cfg.ReadEtcConfig(u"Face", u"Font", nullptr, v), 1u);
  EXPECT_EQ(v, CString(u"宋体"));

  EXPECT_EQ(cfg.WriteEtcConfig(u"Face", u"Font", u"黑体"), 1u);
  EXPECT_EQ(cfg.ReadEtcConfig(u"Face", u"Font", nullptr, v), 1u);
  EXPECT_EQ(v, CString(u"黑体"));
  EXPECT_NE(Private().find("黑体"), std::string::npos);
  // The private file is saved with CR LF line ends.
  EXPECT_NE(Private().find("\r\n"), std::string::npos);
  EXPECT_NE(qtest::ReadFile("CONFIG/etcConfig.xml").find("宋体"), std::string::npos);  // public untouched

  // Writing the public value again removes the private key and its empty section.
  EXPECT_EQ(cfg.WriteEtcConfig(u"Face", u"Font", u"宋体"), 1u);
  // With no private copy left, reads fall through to the public file again, so a later change
  // there reaches this user.
  EXPECT_EQ(Private().find("Font"), std::string::npos);
  EXPECT_EQ(Private().find("<Face"), std::string::npos);
  EXPECT_EQ(cfg.ReadEtcConfig(u"Face", u"Font", nullptr, v), 1u);
  EXPECT_EQ(v, CString(u"宋体"));

  // An empty value through the wide form removes the override as well.
  EXPECT_EQ(cfg.WriteEtcConfig(u"Other", u"K", u"2"), 1u);
  // An empty value is not stored as such; it means "back to the public value", which is 1.
  EXPECT_EQ(cfg.WriteEtcConfig(u"Other", u"K", u""), 1u);
  EXPECT_EQ(cfg.ReadEtcConfig(u"Other", u"K", nullptr, v), 1u);
  EXPECT_EQ(v, CString(u"1"));
  EXPECT_EQ(cfg.WriteEtcConfig(u"", u"K", u"3"), 0u);  // the wide form needs a section
  EXPECT_EQ(cfg.WriteEtcConfig(u"Other", nullptr, u"3"), 0u);

  // A later user name changes nothing.
  EXPECT_EQ(cfg.SetUserName(u"u2"), 1u);
  EXPECT_EQ(cfg.WriteEtcConfig(u"S", u"K", u"v"), 1u);
  EXPECT_TRUE(fs::exists("private/u1/CONFIG/etcConfig.xml"));
  EXPECT_FALSE(fs::exists("private/u2"));
}

TEST_F(EtcConfigTest, DefaultsNarrowFormAndUnknownContent) {
  // There is no public file here, so what is read comes from the private one. Keep is an element
  // the store knows nothing about.
  ASSERT_TRUE(qtest::WriteFile("private/u1/CONFIG/etcConfig.xml",
                               "<?xml version=\"1.0\" ?>\n<XMLDATA data=\"EtcConfig\"><Keep x=\"&lt;1&gt;\">t</Keep>"
                               "<EtcConfigDefault><A v=\"a\" /></EtcConfigDefault></XMLDATA>"));
  Config cfg;
  cfg.SetUserName(u"u1");
  std::string s = "untouched";
  // A null section stands for EtcConfigDefault; the write with an empty section below lands there
  // too.
  EXPECT_EQ(cfg.ReadEtcConfig(static_cast<const char*>(nullptr), "A", nullptr, s), 1u);
  EXPECT_EQ(s, "a");
  s = "untouched";
  // Without a default a missing key returns 0 and leaves the output alone. A default, even an
  // empty one, is copied out and counts as success.
  EXPECT_EQ(cfg.ReadEtcConfig("S", "missing", nullptr, s), 0u);
  EXPECT_EQ(s, "untouched");
  EXPECT_EQ(cfg.ReadEtcConfig("S", "missing", "", s), 1u);
  EXPECT_EQ(s, "");
  // An empty key fails even though a default is given.
  EXPECT_EQ(cfg.ReadEtcConfig("S", "", "d", s), 0u);

  EXPECT_EQ(cfg.WriteEtcConfig("", "B", "<b&\"'>"), 1u);
  EXPECT_EQ(cfg.ReadEtcConfig("EtcConfigDefault", "B", nullptr, s), 1u);
  EXPECT_EQ(s, "<b&\"'>");
  std::string file = Private();
  // The unknown element survives the rewrite with its attribute escaped again, so settings from
  // elsewhere are not lost.
  EXPECT_NE(file.find("&lt;1&gt;"), std::string::npos);  // carried along
  EXPECT_NE(file.find("&lt;b&amp;"), std::string::npos);

  // A null key removes the whole section.
  EXPECT_EQ(cfg.WriteEtcConfig("EtcConfigDefault", nullptr, nullptr), 1u);
  EXPECT_EQ(Private().find("EtcConfigDefault"), std::string::npos);
  // Removing a section that is not there counts as success: the wanted state already holds.
  EXPECT_EQ(cfg.WriteEtcConfig("NoSuch", nullptr, nullptr), 1u);
}

TEST_F(EtcConfigTest, FailedSaveIsReportedAndKeptInMemory) {
  fs::create_directories("private/u1/CONFIG");
  Config cfg;
  cfg.SetUserName(u"u1");
  ASSERT_EQ(cfg.WriteEtcConfig(u"S", u"K", u"1"), 1u);
  // A folder where the file should be: the save fails whoever runs the test.
  fs::remove("private/u1/CONFIG/etcConfig.xml");
  // The inner folder x makes the obstacle a folder that is not empty, which a file cannot replace.
  fs::create_directories("private/u1/CONFIG/etcConfig.xml/x");
  EXPECT_EQ(cfg.WriteEtcConfig(u"S", u"K", u"2"), 0u);
  EXPECT_TRUE(fs::is_directory("private/u1/CONFIG/etcConfig.xml"));
  CString v;
  // The new value is served from memory although the save failed, so the 0 returned by the write
  // is the one sign that it is not on disk.
  EXPECT_EQ(cfg.ReadEtcConfig(u"S", u"K", nullptr, v), 1u);
  EXPECT_EQ(v, CString(u"2"));
}

// Kept under a stamped name of its own: a file refused again keeps the first copy.
TEST_F(EtcConfigTest, BrokenPrivateFileIsKeptAside) {
  // Collects the contents, not the names, because the names carry a stamp. Sorted, since a
  // directory is listed in no fixed order.
  auto copies = [] {
    std::vector<std::string> kept;
    for (const auto& e : fs::directory_iterator("private/u1/CONFIG"))
      if (e.path().filename().string().rfind("etcConfig.xml.bad-", 0) == 0) kept.push_back(qtest::ReadFile(e.path()));
    std::sort(kept.begin(), kept.end());
    return kept;
  };
  const char* const broken[] = {"<XMLDATA><unclosed", "<XMLDATA><cut again"};
  for (const char* bytes : broken) {
    ASSERT_TRUE(qtest::WriteFile("private/u1/CONFIG/etcConfig.xml", bytes));
    // A new store in each round plays the part of a new start of the program.
    Config cfg;
    cfg.SetUserName(u"u1");
    EXPECT_EQ(cfg.WriteEtcConfig(u"S", u"K", u"v"), 1u);
    CString v;
    EXPECT_EQ(cfg.ReadEtcConfig(u"S", u"K", nullptr, v), 1u);
  }
  // Both copies exist, so the second refusal did not overwrite the first. "cut" sorts before
  // "unclosed".
  EXPECT_EQ(copies(), (std::vector<std::string>{"<XMLDATA><cut again", "<XMLDATA><unclosed"}));
  // and each is named to the user
  size_t named = 0;
  // The comparison adds 1 for a note that names this file and says where its copy went, else 0.
  for (const T_RefusedNote& n : TakeRefusedFiles()) named += n.m_File.filename() == "etcConfig.xml" && !n.m_Kept.empty();
  EXPECT_EQ(named, 2u);
}

// An unquoted value holding bytes that are not UTF-8 was taken, then written
// back so that the next start refused the file: every setting written since was
// lost. The file is refused at once, kept aside and named; what is written reads.
TEST_F(EtcConfigTest, APrivateFileWithBytesThatAreNotUtf8IsRefusedBeforeItIsWrittenUnreadable) {
  // The value has no quotes, and 0xFE cannot occur anywhere in UTF-8.
  const std::string bytes =
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA><Face><Size v=\xfe\xc6\xdd\xe2/></Face>"
      "<S><K v=\"1\" /></S></XMLDATA>\n";
  ASSERT_TRUE(qtest::WriteFile("private/u1/CONFIG/etcConfig.xml", bytes));
  // Empties the process-wide list, so that notes left by earlier tests do not add to the count
  // below.
  TakeRefusedFiles();
  {
    Config cfg;
    cfg.SetUserName(u"u1");
    ASSERT_EQ(cfg.WriteEtcConfig(u"S", u"Later", u"written"), 1u);
  }
  std::vector<std::string> kept;
  for (const auto& e : fs::directory_iterator("private/u1/CONFIG"))
    if (e.path().filename().string().rfind("etcConfig.xml.bad-", 0) == 0) kept.push_back(qtest::ReadFile(e.path()));
  // The copy must be the original byte for byte, bad value included.
  EXPECT_EQ(kept, std::vector<std::string>{bytes});
  size_t named = 0;
  for (const T_RefusedNote& n : TakeRefusedFiles())
    named += n.m_File.filename() == "etcConfig.xml" && !n.m_Kept.empty();
  EXPECT_EQ(named, 1u);
  // the next start reads what was written, and refuses nothing
  Config again;
  again.SetUserName(u"u1");
  CString v;
  EXPECT_EQ(again.ReadEtcConfig(u"S", u"Later", nullptr, v), 1u);
  EXPECT_EQ(v, CString(u"written"));
  // Empty shows two things: the file written after the refusal loads cleanly, and the call above
  // had emptied the list.
  EXPECT_TRUE(TakeRefusedFiles().empty());
}

// The depth is the largest number of elements open at once, and a self-closing one does not count:
// in the third case a and b are open around c, which gives 2. Marks inside quotes, comments, CDATA
// and processing instructions must not count either, or harmless files would be refused.
TEST(XmlNesting, TheScanCountsElementsOnly) {
  // clang-format off
  struct Case { const char* text; size_t depth; } cases[] = {
    {"", 0},
    {"<a/>", 0},
    {"<a><b><c/></b></a>", 2},
    {"<a x='/>' y=\"<b>\"><b/></a>", 1},
    {"<a>text /> more <b>x</b></a>", 2},
    {"<a><!-- <b><c><d> --><![CDATA[<b><c>]]><?pi <b>?></a>", 1},
    // the parser ends "<!...>" at its first '>' and stops at the text after it
    {"<!DOCTYPE a [<!ELEMENT a (b)> <!ENTITY e '<b>'>]><a><b></b></a>", 0},
    {"<a></a><b><c></c></b>", 2},
    {"<a><b", 1},  // "<b" never opens
    {"<?x ><a><b></b></a>?>", 2},  // "<?" that is no declaration ends at its '>'
    {"<a b=\"/>\"><c/></a>", 1},
  };
  // clang-format on
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(XmlNestingDepth(k.text, std::strlen(k.text)), k.depth);
  }
  std::string deep;
  // The quoted "/>" would make each tag look self-closing to a scan that ignores quotes, and the
  // depth would come out too small.
  for (int i = 0; i < 1000; ++i) deep += "<e a=\"/>\">";
  // With a limit of 10 the scan stops at the first element beyond it and returns 11, enough to
  // refuse the text without reading the rest.
  EXPECT_EQ(XmlNestingDepth(deep.data(), deep.size(), 10), 11u);
  EXPECT_EQ(XmlNestingDepth(deep.data(), deep.size(), 5000), 1000u);
}

TEST_F(EtcConfigTest, DocumentsNestedTooDeeplyAreRefusedBeforeParsing) {
  // The XMLDATA root adds one level, so nested(n) has a depth of n + 1.
  auto nested = [](size_t levels) {
    std::string open, close;
    for (size_t i = 0; i < levels; ++i) open += "<n>", close += "</n>";
    return "<XMLDATA>" + open + close + "</XMLDATA>";
  };
  // clang-format off
  struct Case { size_t levels; bool loads; } cases[] = {
    {kMaxXmlNesting - 1, true},  // with its root: just at the limit
    {kMaxXmlNesting, false},
    {40000, false},
  };
  // clang-format on
  for (const Case& k : cases) {
    SCOPED_TRACE(k.levels);
    ASSERT_TRUE(qtest::WriteFile("deep.xml", nested(k.levels)));
    TiXmlDocument doc;
    EXPECT_EQ(LoadTiXmlDoc(doc, u"deep.xml"), k.loads);
    // A refused document stays empty; callers do not get half a tree.
    EXPECT_EQ(doc.RootElement() != nullptr, k.loads);
  }
}

TEST_F(EtcConfigTest, FilesAndIni) {
  TiXmlDocument doc;
  ConstructQintorAppXmlDocHeader(doc, "t")->LinkEndChild(new TiXmlElement("名字"));
  // Saving does not create folders; the same save succeeds once the folder exists.
  ASSERT_TRUE(SaveTiXmlDoc(doc, u"out/a.xml") == false);  // the folder is missing
  fs::create_directories("out");
  // Written in the wrong case on purpose: the path must find the existing folder, as the load of
  // A.XML below must find the file.
  ASSERT_TRUE(SaveTiXmlDoc(doc, u"OUT/a.xml"));
  TiXmlDocument back;
  EXPECT_FALSE(LoadTiXmlDoc(back, u"out/missing.xml"));
  ASSERT_TRUE(LoadTiXmlDoc(back, u"out/A.XML", TIXML_ENCODING_UTF8));
  EXPECT_NE(back.FirstChildElement("XMLDATA")->FirstChildElement("名字"), nullptr);

  CString text;
  for (int i = 0; i < 3000; ++i) text += u"汉";
  EXPECT_TRUE(SaveXmlFile("out/b.xml", text));
  // 3000 characters of three UTF-8 bytes each: nothing is put before or after the text.
  EXPECT_EQ(qtest::ReadFile("out/b.xml").size(), 9000u);
  EXPECT_FALSE(SaveXmlFile(nullptr, text));
  // a file that cannot be replaced is reported and keeps what it held
  EXPECT_FALSE(SaveXmlFile("missing/b.xml", text));
  // The target is a folder with content, so it cannot be replaced and must still be there
  // afterwards.
  fs::create_directories("out/c.xml/inside");
  EXPECT_FALSE(SaveXmlFile("out/c.xml", text));
  EXPECT_TRUE(fs::is_directory("out/c.xml/inside"));
  EXPECT_TRUE(SaveXmlFile("out/b.xml", u"<a/>"));
  EXPECT_EQ(qtest::ReadFile("out/b.xml"), "<a/>");
  for (const auto& e : fs::directory_iterator("out"))  // no temporary file is left behind
    EXPECT_TRUE(e.path().filename() == "a.xml" || e.path().filename() == "b.xml" || e.path().filename() == "c.xml")
        << e.path();

  ASSERT_TRUE(qtest::WriteFile("config/info_address.ini", "[info_address]\nnews_url=http://n/\n"));
  CString v;
  // The return value is the length of the text found, here nine characters.
  EXPECT_EQ(GetPrivateProfileStringQintor(u"info_address", u"news_url", u"", v, GetInfoAddressFilePath()), 9u);
  EXPECT_EQ(v, CString(u"http://n/"));
  GetPrivateProfileStringQintor(u"info_address", u"f10_url", u"dflt", v, GetInfoAddressFilePath());
  EXPECT_EQ(v, CString(u"dflt"));
  // A missing file is treated like a missing key: the default comes back.
  GetPrivateProfileStringQintor(u"s", u"k", u"none", v, u"./config/missing.ini");
  EXPECT_EQ(v, CString(u"none"));

  // One character, three bytes in UTF-8 and two in code page 936. Both functions return new arrays
  // that the caller frees with delete[].
  WCHAR* w = CEtcXmlConfig::MultiToWide("\xE4\xB8\x87", CP_UTF8);
  char* n = CEtcXmlConfig::WideToMulti(w, 936);
  EXPECT_STREQ(n, "\xCD\xF2");
  delete[] w;
  delete[] n;
  EXPECT_EQ(CEtcXmlConfig::WideToMulti(nullptr, CP_UTF8), nullptr);
}

}  // namespace
