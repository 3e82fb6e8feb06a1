/*
 * Exercises the shared updater helpers: checksums, version comparison, path and text handling, XML
 * reading, file access, process locks and the loader's message name. Tests that need files use a
 * fixture with a temporary installation folder, write into it through InstallDir and then open the
 * files by relative name. Others work on literals or on the running test program itself, which
 * must be built with a version record. Several cases fix edge behaviour that the update code
 * depends on, such as files without a version or with no content.
 */
#include "UpdateCommon.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <tinyxml.h>

#include <filesystem>
#include <functional>
#include <string>

#include "TempInstall.h"

namespace {

class UpdateFilesTest : public qtest::TempInstallTest {};

// The digits 1 to 9 are the customary check input for CRC algorithms; these are the published
// results for CRC-32 and CRC-16/X-25. A wrong polynomial, bit order or final inversion would
// change them.
TEST(UpdateCommonTexts, CrcCheckValues) {
  const char digits[] = "123456789";
  EXPECT_EQ(Crc32(digits, 9), 0xCBF43926u);
  EXPECT_EQ(Crc16X25(digits, 9), 0x906E);
  EXPECT_EQ(Crc32(digits, 0), 0u);
}

TEST(UpdateCommonTexts, CompareVersionTable) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int expected;
  };
  // clang-format off
  const Case cases[] = {
    {u"1.2.3.4", u"1.2.10.0", -1},
    {u"1,2,3,4", u"1.2.3.4", 0},
    {u"1.2", u"1.2.0.0", 0},
    {u" 1 . 2 .3.4", u"1.2.3.4", 0},
    {u"4.0.10.0", u"4.0.9.0", 1},
    {u"10.0.0.0", u"9.0.0.0", 1},
    {u"7", u"7.0.0.0", 0},
    {u"", u"0.0.0.1", -1},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(CompareVersion(c.a, c.b), c.expected) << CString(c.a) << " vs " << CString(c.b);
  // The array starts uninitialised, so the zero sum also shows that ParseVersion fills the parts
  // missing from the text.
  int n[4];
  ParseVersion(u"42", n);
  EXPECT_EQ(n[0], 42);
  EXPECT_EQ(n[1] + n[2] + n[3], 0);
}

TEST(UpdateCommonTexts, PathsAndTokens) {
  CString a = u"C:\\a";
  AppendSlash(a);
  EXPECT_EQ(a, u"C:\\a\\");
  // Either kind of slash counts as an ending, so no second one is added. Empty text stays empty
  // below, as a lone separator would turn it into a root path.
  CString b = u"C:\\a/";
  AppendSlash(b);
  EXPECT_EQ(b, u"C:\\a/");
  CString e;
  AppendSlash(e);
  EXPECT_TRUE(e.IsEmpty());
  CString folder, name, ext;
  // Only the last dot separates the extension, so b.tar stays together as the name, and neither
  // the slash nor the dot is returned.
  SplitPath(u"C:/a/b.tar.gz", &folder, &name, &ext);
  EXPECT_EQ(folder, u"C:/a");
  EXPECT_EQ(name, u"b.tar");
  EXPECT_EQ(ext, u"gz");
  // Without a separator the folder output is left as it was, so callers must initialise it. A null
  // pointer is accepted for an output that is not wanted.
  CString f2 = u"untouched", n2;
  SplitPath(u"bare", &f2, &n2, nullptr);
  EXPECT_EQ(f2, u"untouched");
  EXPECT_EQ(n2, u"bare");
  // A trailing separator adds no empty part, but two in a row produce one between them. Each call
  // replaces the previous contents of the vector.
  std::vector<CString> parts;
  SplitText(parts, u"a.b.", u'.');
  ASSERT_EQ(parts.size(), 2u);
  SplitText(parts, u"a..b", u'.');
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_TRUE(parts[1].IsEmpty());
  SplitText(parts, u"", u'.');
  EXPECT_TRUE(parts.empty());
  // Quotes group words with spaces into one token and are removed, along with blanks just inside
  // them. Index 0 is the program path, so arguments start at 1.
  const CString line = u"\"/opt/x y/patcher\" \" Loader=lo ader \" selfpatch";
  EXPECT_EQ(GetCommandLineToken(line, 0), u"/opt/x y/patcher");
  EXPECT_EQ(GetCommandLineToken(line, 1), u"Loader=lo ader");
  EXPECT_EQ(GetCommandLineToken(line, 2), u"selfpatch");
  // Five units hold four characters and the terminator, so selfpatch is cut to self and the call
  // still returns true. False is kept for a token that does not exist.
  char16_t buf[5];
  EXPECT_TRUE(GetCommandLineToken(line, 2, buf, 5));
  EXPECT_EQ(CString(buf), u"self");
  EXPECT_FALSE(GetCommandLineToken(line, 3, buf, 5));
  char16_t t[16] = u"\t x y \r\n";
  EXPECT_EQ(CString(TrimText(t, 16)), u"x y");
}

// Capacity grows in whole steps of 1024: 1500 bytes need two steps, 2048, and 2100 need three,
// 3072. Bytes 1499 and 1500 sit on either side of the join and show that growing kept the old
// contents.
TEST(UpdateCommonTexts, ByteBufferGrowsByGranule) {
  CByteBuffer b(1024);
  EXPECT_FALSE(b.Append("", 0));
  EXPECT_TRUE(b.Append(std::string(1500, 'x')));
  EXPECT_EQ(b.GetCapacity(), 2048);
  EXPECT_TRUE(b.Append(std::string(600, 'y')));
  EXPECT_EQ(b.GetLength(), 2100);
  EXPECT_EQ(b.GetCapacity(), 3072);
  EXPECT_EQ(b.GetData()[1499], 'x');
  EXPECT_EQ(b.GetData()[1500], 'y');
}

TEST_F(UpdateFilesTest, LocalFileVersionTable) {
  qtest::WriteFile(InstallDir() / "a.ini", "[FileVersion]\nVersion=3.2.1.0\n");
  qtest::WriteFile(InstallDir() / "none.ini", "[Other]\nx=1\n");
  qtest::WriteFile(InstallDir() / "page.xml", "<XMLDATA version=\"2.0.0.1\"/>");
  qtest::WriteFile(InstallDir() / "bare.xml", "<XMLDATA/>");
  qtest::WriteFile(InstallDir() / "notes.txt", "FileVersion=2.1.0.3 and more words\n");
  qtest::WriteFile(InstallDir() / "short.dat", "FileVersion=1.0");
  qtest::WriteFile(InstallDir() / "plain.dat", "no version here");
  qtest::WriteFile(InstallDir() / "fake.exe", "MZ not an elf");
  struct Case {
    const char16_t* path;
    bool ok;
    const char16_t* text;
  };
  // clang-format off
  const Case cases[] = {
    {u"a.ini", true, u"3.2.1.0"},
    {u"none.ini", true, u"0.0.0.0"},
    {u"missing.ini", true, u"0.0.0.0"},
    {u"page.xml", true, u"2.0.0.1"},
    {u"bare.xml", false, u""},
    {u"missing.xml", false, u""},
    {u"notes.txt", true, u"2.1.0.3"},
    {u"short.dat", true, u"1.0"},
    {u"plain.dat", false, u""},
    {u"fake.exe", false, u""},
  };
  // clang-format on
  for (const Case& c : cases) {
    CString v;
    EXPECT_EQ(GetLocalFileVersion(c.path, &v), c.ok) << CString(c.path);
    if (c.ok) {
      EXPECT_EQ(v, c.text) << CString(c.path);
    }
  }
}

// The update chain's XML readers refuse a document of 40,000 nested elements
// (TinyXML's parser recursed per level and overflowed the stack).
TEST_F(UpdateFilesTest, EveryXmlReaderRefusesADeeplyNestedDocument) {
  std::string deep = "<XMLDATA version=\"2.0.0.1\">";
  // Opening and closing tags balance, so the document is well formed and only its depth can be the
  // reason for refusal. The root also carries a valid version, so a reader that accepted it would
  // return true.
  for (int i = 0; i < 40000; ++i) deep += "<a>";
  for (int i = 0; i < 40000; ++i) deep += "</a>";
  deep += "</XMLDATA>";
  qtest::WriteFile(InstallDir() / "UpdateAddr.xml", deep);
  qtest::WriteFile(InstallDir() / "deep.pgf", deep);
  struct Reader {
    const char* name;
    std::function<bool()> read;
  };
  const Reader readers[] = {
      {"LoadXmlFile",
       [] {
         TiXmlDocument d;
         return LoadXmlFile(d, u"UpdateAddr.xml");
       }},
      {"ParseXmlBuffer",
       [&] {
         TiXmlDocument d;
         return ParseXmlBuffer(d, deep.c_str());
       }},
      {"GetLocalFileVersion",
       [] {
         CString v;
         return GetLocalFileVersion(u"deep.pgf", &v);
       }},
  };
  for (const Reader& r : readers) EXPECT_FALSE(r.read()) << r.name;
}

TEST(UpdateCommonVersions, ProgramFilesCarryTheirVersionRecord) {
  // this test program is built with the record, as every program of the chain
  CString v;
  // The name with .exe must lead to the same program file as the bare name tested below, since
  // both have to report the same version.
  ASSERT_TRUE(GetLocalFileVersion(GetProgramPath() + u".exe", &v)) << GetProgramPath();
  int n[4];
  ParseVersion(v, n);
  EXPECT_GE(n[0] + n[1] + n[2] + n[3], 1);
  CString bare;
  ASSERT_TRUE(GetLocalFileVersion(GetProgramPath(), &bare));  // Linux programs have no extension
  EXPECT_EQ(bare, v);
  CModuleVersion mv;
  ASSERT_TRUE(mv.LoadVersionInfo(GetProgramPath()));
  // This constant is the signature of the Windows VS_FIXEDFILEINFO structure. The first version
  // part sits in the high word of the MS field and the fourth in the low word of the LS field.
  EXPECT_EQ(mv.dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(HIWORD(mv.dwFileVersionMS), n[0]);
  EXPECT_EQ(LOWORD(mv.dwFileVersionLS), n[3]);
}

TEST_F(UpdateFilesTest, ProgramWithoutRecordHasNoVersion) {
  // an ELF file of another maker: no record, so the list's CRC decides
  std::filesystem::copy_file("/bin/sleep", InstallDir() / "tool");
  CString v;
  EXPECT_FALSE(GetLocalFileVersion(u"tool", &v));
  EXPECT_FALSE(GetLocalFileVersion(u"tool.exe", &v));
  uint32_t crc = 0;
  EXPECT_TRUE(FileCrc32(u"tool", &crc));
}

// Backslashes, forward slashes and a different letter case must all reach the same file. The
// second write appends, which gives six bytes.
TEST_F(UpdateFilesTest, WholeFilesAndFolders) {
  const char data[] = "abc";
  EXPECT_TRUE(WriteWholeFile(u"deep\\er\\f.bin", data, 3, false));
  EXPECT_TRUE(WriteWholeFile(u"deep/er/f.bin", data, 3, true));
  int len = 0;
  BYTE* block = ReadWholeFile(u"DEEP\\ER\\F.BIN", &len);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(len, 6);
  // Building the string without a length relies on a zero byte after the block's contents, so this
  // also checks that ReadWholeFile adds one beyond the reported length.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block)), "abcabc");
  delete[] block;
  // An empty file exists but reads as null and has no CRC, so callers cannot tell it from a
  // missing one without FileExists.
  WriteWholeFile(u"empty.bin", data, 0, false);
  EXPECT_EQ(ReadWholeFile(u"empty.bin", &len), nullptr);
  uint32_t crc = 0;
  EXPECT_FALSE(FileCrc32(u"empty.bin", &crc));
  EXPECT_TRUE(FileExists(u"empty.bin"));
  EXPECT_FALSE(FileExists(u"deep"));
  EXPECT_TRUE(PathExists(u"deep"));
  CDirEnumerator en;
  en.EnumerateTree(u"deep", true, false, true);
  ASSERT_EQ(en.m_entries.size(), 1u);
  EXPECT_EQ(en.m_entries[0].m_StrPath, u"deep\\er\\f.bin");
  en.Enumerate(u"deep", true, CDirEnumerator::kFolders | CDirEnumerator::kFiles, true);
  ASSERT_EQ(en.m_entries.size(), 2u);
  EXPECT_TRUE(en.m_entries[0].m_bFolder);
}

TEST_F(UpdateFilesTest, LockFileHoldsAgainstAnotherProcess) {
  ASSERT_TRUE(LockSingleInstance("SomeSer.lock"));
  const pid_t pid = fork();
  // The child leaves through _exit so that it does not run the test framework's cleanup a second
  // time. Exit code 0 means the lock was refused, as it should be while the parent holds it.
  if (pid == 0) _exit(LockSingleInstance("SomeSer.lock") ? 1 : 0);
  int status = -1;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a second process got the lock";
}

// The argument tells whether the run succeeded in clearing the marker: false creates it and true
// removes it. Creating it twice is harmless, and one removal is enough.
TEST_F(UpdateFilesTest, RunFailMarker) {
  EXPECT_FALSE(RunFailMarkerExists());
  SetRunFailMarker(false);
  EXPECT_TRUE(RunFailMarkerExists());
  SetRunFailMarker(false);
  SetRunFailMarker(true);
  EXPECT_FALSE(RunFailMarkerExists());
}

TEST_F(UpdateFilesTest, CountsProcessesThatRunAFile) {
  // this process runs its own program file
  EXPECT_GE(CountProcessesUsing(GetProgramPath()), 1);
  CString upper = GetProgramPath();
  EXPECT_GE(CountProcessesUsing(GetProgramPath() + u".exe"), 1);
  qtest::WriteFile(InstallDir() / "idle.bin", "x");
  // A file that merely exists must not count; only processes running it do.
  EXPECT_EQ(CountProcessesUsing(qtstr::FromUtf8((InstallDir() / "idle.bin").string())), 0);
}

// The name is eight hex digits of a CRC-32 followed by LOADER, 14 characters in all. The CRC
// covers the folder path plus loader.wait, so installations in different folders normally get
// different names.
TEST(UpdateCommonIdentity, LoaderMessageNameFromTheFolder) {
  const CString name = LoaderMessageName();
  EXPECT_EQ(name.GetLength(), 14);
  EXPECT_EQ(name.Right(6), u"LOADER");
  const CString text = GetProgramFolder() + u"loader.wait";
  std::string bytes;
  // Rebuilds the UTF-16 bytes with the low byte first, the order the checksum is taken over;
  // swapping them would give another name.
  for (char16_t c : text.Str()) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  CString want;
  want.Format(u"%08XLOADER", Crc32(bytes.data(), bytes.size()));
  EXPECT_EQ(name, want);
  EXPECT_EQ(LoaderMessageId(), LoaderMessageId());
  // Windows hands out registered message numbers from 0xC000 upwards, and registering the same
  // name again returns the same number.
  EXPECT_GE(LoaderMessageId(), 0xC000u);
}

}  // namespace
