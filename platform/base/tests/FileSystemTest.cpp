/*
 * Checks the Windows-style file calls on a file system that tells upper from lower case, where
 * names must still be found in any case and with either slash. Most tests write files under exact
 * native names, reach them through other spellings, and then compare the result with what is on
 * disk. Paths are relative to the temporary install folder, which is the current directory.
 * Failures are checked by code as well as by return value, since callers tell a missing file from
 * a missing folder that way.
 */
#include "FileSystem.h"

#include "CodePage.h"
#include "LastError.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using FileSystem = qtest::TempInstallTest;

std::string FileBytes(const char* rel) { return qtest::ReadFile(rel); }

// Runs a whole search and returns the names in the order they came, so the expected lists check
// the order too. The error is written only when the search cannot start; otherwise the caller's
// value is left alone.
std::vector<std::u16string> Find(const std::u16string& pattern, DWORD* error = nullptr) {
  std::vector<std::u16string> names;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(pattern.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) {
    if (error) *error = GetLastError();
    return names;
  }
  // FindFirstFileW has already filled in the first match, so it is stored before the next one is
  // asked for.
  do names.emplace_back(fd.cFileName);
  while (FindNextFileW(h, &fd));
  // The loop ends on any failure; this tells a finished search from one that broke off.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(h));
  return names;
}

}  // namespace

TEST_F(FileSystem, NamesAreFoundWhateverTheirCase) {
  ASSERT_TRUE(qtest::WriteFile("STORE/a.xml", "x"));
  // The spellings vary case, slashes and a leading dot folder; all four must lead to the one file
  // on disk.
  for (const char16_t* p : {u"STORE/a.xml", u"./store/A.XML", u".\\STORE\\a.xml", u"Store\\A.xml"}) {
    SCOPED_TRACE(qtsys::WideToUtf8(p));
    EXPECT_EQ(GetFileAttributesW(p), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(qtsys::NativePath(p), "STORE/a.xml");
  }
  // a new entry keeps its own case inside the existing folder
  FILE* f = _wfopen(u"./store/New.TXT", u"wb");
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_EQ(FileBytes("STORE/New.TXT"), "");
  EXPECT_TRUE(CreateDirectoryW(u"store\\Sub", nullptr));
  // The folder was made through "store" and is found through "STORE", so both reached the same
  // parent.
  EXPECT_EQ(GetFileAttributesW(u"STORE/SUB"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  // an exact spelling wins over another case
  ASSERT_TRUE(qtest::WriteFile("STORE/A.xml", "y"));
  // Both a.xml and A.xml now exist. The folder still has to be matched without regard to case,
  // while the file name is matched exactly, so each request gets its own file.
  EXPECT_EQ(qtsys::NativePath(u"store/A.xml"), "STORE/A.xml");
  EXPECT_EQ(qtsys::NativePath(u"store/a.xml"), "STORE/a.xml");
}

// Two folders whose names differ only in case (an empty "CONFIG" made beside "config"): a file
// is found in whichever holds it, the exact spelling first; a new file goes to the first
// spelling; no third spelling of the folder is ever made.
TEST_F(FileSystem, AFileIsFoundInWhicheverSpellingOfItsFolderHoldsIt) {
  ASSERT_TRUE(qtest::WriteFile("conf/a.xml", "lower"));
  ASSERT_TRUE(qtest::WriteFile("conf/deep/b.xml", "deep"));
  ASSERT_TRUE(qtest::WriteFile("CONF/both.xml", "upper"));
  ASSERT_TRUE(qtest::WriteFile("conf/both.xml", "lower"));
  // CONF/deep exists but holds nothing, so a lookup that settled on the first matching folder
  // would miss conf/deep/b.xml.
  ASSERT_EQ(::mkdir("CONF/deep", 0777), 0);  // an empty folder on the way too
  struct Case {
    const char16_t* path;
    const char* native;
  };
  // The lookup goes back to the other folder when the first lacks the file: CONF/a.xml ends in
  // conf. both.xml is in each, so an exact folder name decides; for Conf, which matches neither
  // exactly, CONF comes first.
  const Case cases[] = {
      {u"./CONF/a.xml", "conf/a.xml"}, {u"Conf\\A.XML", "conf/a.xml"}, {u"CONF/deep/b.xml", "conf/deep/b.xml"},
      {u"CONF/both.xml", "CONF/both.xml"},     {u"conf/both.xml", "conf/both.xml"}, {u"Conf/Both.xml", "CONF/both.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qtsys::WideToUtf8(c.path));
    const qtsys::PathLookup l = qtsys::LookupPath(c.path);
    EXPECT_TRUE(l.exists);
    // Both sides are normalised, so a leading "./" kept in the native path makes no difference.
    EXPECT_EQ(std::filesystem::path(l.native).lexically_normal(), std::filesystem::path(c.native).lexically_normal());
    EXPECT_EQ(GetFileAttributesW(c.path), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  }
  FILE* f = _wfopen(u"./CONF/a.xml", u"rb");
  ASSERT_NE(f, nullptr);
  char text[8] = {};
  // Five bytes are read into eight zeroed ones, which leaves the terminator the string comparison
  // below needs.
  EXPECT_EQ(fread(text, 1, sizeof text, f), 5u);
  fclose(f);
  EXPECT_STREQ(text, "lower");
  // a search lists both spellings' entries, a name of the first hiding the same of the second
  EXPECT_EQ(Find(u"./CONF/*.xml"), (std::vector<std::u16string>{u"a.xml", u"both.xml"}));
  // A pattern without wildcards searches both spellings as well.
  EXPECT_EQ(Find(u"conf\\a.xml"), (std::vector<std::u16string>{u"a.xml"}));
  // Both deep folders match, yet the dot entries are listed once.
  EXPECT_EQ(Find(u"CONF/deep/*"), (std::vector<std::u16string>{u".", u"..", u"b.xml"}));
  // still missing: named through the first spelling, its folder there
  const qtsys::PathLookup missing = qtsys::LookupPath(u"conf/DEEP/none.xml");
  EXPECT_FALSE(missing.exists);
  EXPECT_TRUE(missing.parentExists);
  // conf is spelled exactly and so comes first, and DEEP takes the spelling of the folder found in
  // it. With Conf below, the same request goes to CONF instead.
  EXPECT_EQ(missing.native, "conf/deep/none.xml");
  EXPECT_EQ(qtsys::LookupPath(u"Conf/Deep/none.xml").native, "CONF/deep/none.xml");
  EXPECT_EQ(GetFileAttributesW(u"CONF/none.xml"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // a folder of another case is that folder
  EXPECT_FALSE(CreateDirectoryW(u"Conf", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // Asked of the file system directly, where case counts, so this shows that no third folder was
  // made on disk.
  EXPECT_FALSE(std::filesystem::exists("Conf"));
}

TEST_F(FileSystem, MissingFileAndMissingFolderErrorsDiffer) {
  ASSERT_TRUE(qtest::WriteFile("STORE/a.xml", "x"));
  // A file used as if it were a folder counts as a missing path, just like a folder that does not
  // exist.
  struct Case {
    const char16_t* path;
    DWORD error;
  } cases[] = {
      {u"STORE/missing.xml", ERROR_FILE_NOT_FOUND},
      {u"nodir/x.xml", ERROR_PATH_NOT_FOUND},
      {u"STORE/a.xml/x", ERROR_PATH_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qtsys::WideToUtf8(c.path));
    // Cleared for each row, so an error left by the row before cannot pass for this one.
    SetLastError(0);
    EXPECT_EQ(GetFileAttributesW(c.path), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_FALSE(PathFileExistsW(c.path));
  }
  // Mode 0 asks only whether the file exists.
  EXPECT_EQ(_waccess(u"store/A.XML", 0), 0);
  EXPECT_EQ(_waccess(u"store/B.XML", 0), -1);
}

TEST_F(FileSystem, FindFirstFilePatterns) {
  // Each file holds five bytes, which the size check further down relies on.
  for (const char* f : {"d/a.xml", "d/B.XML", "d/abc", "d/aXc.txt", "d/.hidden", "d/Sub/x"})
    ASSERT_TRUE(qtest::WriteFile(f, "12345"));
  // Expected names are in order without regard to case, so abc and aXc.txt come before B.XML. A
  // pattern must cover the whole name: a?c takes abc but not aXc.txt. An ending of .* also accepts
  // a name with no dot, which is why *.* lists Sub and A?C.* lists abc.
  struct Case {
    const char16_t* pattern;
    std::vector<std::u16string> names;
  } cases[] = {
      {u"d\\*", {u".", u"..", u".hidden", u"a.xml", u"abc", u"aXc.txt", u"B.XML", u"Sub"}},
      {u"D/*.*", {u".", u"..", u".hidden", u"a.xml", u"abc", u"aXc.txt", u"B.XML", u"Sub"}},
      {u"d/*.XML", {u"a.xml", u"B.XML"}},
      {u"d/a?c", {u"abc"}},
      {u"d/A?C.*", {u"abc", u"aXc.txt"}},
      {u"d/ABC", {u"abc"}},
      {u"d/sub", {u"Sub"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qtsys::WideToUtf8(c.pattern));
    EXPECT_EQ(Find(c.pattern), c.names);
  }
  DWORD err = 0;
  // The folder is there but nothing matches, which is a missing file; below, the folder itself is
  // missing, which is a missing path.
  EXPECT_TRUE(Find(u"d/missing*", &err).empty());
  EXPECT_EQ(err, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(Find(u"nodir/*", &err).empty());
  EXPECT_EQ(err, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(u"d/a.xml", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(fd.nFileSizeLow, 5u);
  EXPECT_EQ(fd.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  FindClose(h);
  h = FindFirstFileW(u"d/.hidden", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // A leading dot in the name is reported as the hidden attribute.
  EXPECT_TRUE(fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN);
  FindClose(h);
  // A search handle is spent after its first close, so the second close is refused.
  EXPECT_FALSE(FindClose(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FileSystem, CopyMoveAndDelete) {
  ASSERT_TRUE(qtest::WriteFile("src.txt", "new"));
  ASSERT_TRUE(qtest::WriteFile("dst.txt", "old"));
  // TRUE forbids overwriting, and the source is found although its case differs.
  EXPECT_FALSE(CopyFileW(u"SRC.TXT", u"dst.txt", TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  // Both names lead to one file. Opening the target for writing first would have emptied the
  // source, so the copy must notice this and refuse.
  EXPECT_FALSE(CopyFileW(u"src.txt", u"SRC.txt", FALSE));  // onto itself: nothing is lost
  EXPECT_EQ(FileBytes("src.txt"), "new");
  EXPECT_TRUE(CopyFileW(u"src.txt", u"copy.txt", TRUE));
  EXPECT_EQ(FileBytes("copy.txt"), "new");

  EXPECT_FALSE(MoveFileW(u"copy.txt", u"DST.TXT"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // The replaced file keeps its own spelling on disk: it is read back as dst.txt, not DST.TXT.
  EXPECT_TRUE(MoveFileExW(u"copy.txt", u"DST.TXT", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(FileBytes("dst.txt"), "new");
  EXPECT_EQ(GetFileAttributesW(u"copy.txt"), INVALID_FILE_ATTRIBUTES);
  // The new name already leads to the source itself, so the check for an existing target must let
  // this case through.
  EXPECT_TRUE(MoveFileW(u"dst.txt", u"Dst.TXT"));  // a change of case only
  EXPECT_EQ(FileBytes("Dst.TXT"), "new");
  EXPECT_FALSE(MoveFileW(u"nothere.txt", u"x.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // read-only files are neither deleted nor replaced
  EXPECT_TRUE(SetFileAttributesW(u"src.txt", FILE_ATTRIBUTE_READONLY));
  // Only the read-only attribute was set; the archive attribute is reported beside it for a plain
  // file.
  EXPECT_EQ(GetFileAttributesW(u"src.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_FALSE(DeleteFileW(u"src.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // Overwriting is allowed by the argument, but the read-only target still refuses.
  EXPECT_FALSE(CopyFileW(u"Dst.txt", u"src.txt", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // Mode 2 asks for write permission.
  EXPECT_EQ(_waccess(u"src.txt", 2), -1);
  // Takes the read-only mark off again, without which the delete below would be refused.
  EXPECT_TRUE(SetFileAttributesW(u"src.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileW(u"SRC.txt"));
  EXPECT_FALSE(DeleteFileW(u"src.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileSystem, Folders) {
  EXPECT_TRUE(CreateDirectoryW(u"Top", nullptr));
  EXPECT_FALSE(CreateDirectoryW(u"top", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectoryW(u"none\\sub", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // The trailing backslash is accepted, and TOP finds the folder made as Top.
  EXPECT_TRUE(CreateDirectoryW(u"TOP\\sub\\", nullptr));
  // Folders are removed only when empty, so sub has to go before its parent can.
  EXPECT_FALSE(RemoveDirectoryW(u"top"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_TRUE(PathIsDirectoryW(u"top/SUB"));
  EXPECT_TRUE(RemoveDirectoryW(u"top/SUB"));
  EXPECT_TRUE(RemoveDirectoryW(u"top"));
  EXPECT_EQ(_wmkdir(u"m"), 0);
  // The C runtime calls report through errno, not through the last error.
  EXPECT_EQ(_wmkdir(u"M"), -1);
  EXPECT_EQ(errno, EEXIST);

  WCHAR buf[MAX_PATH];
  DWORD n = GetCurrentDirectoryW(MAX_PATH, buf);
  ASSERT_GT(n, 0u);
  std::u16string cwd(buf, n);
  EXPECT_EQ(qtsys::WideToUtf8(cwd), InstallDir().string());
  // On success the count leaves out the terminator, but a buffer that is too small gets the size
  // to allocate, terminator included; hence n + 1.
  EXPECT_EQ(GetCurrentDirectoryW(2, buf), n + 1);  // too small: the size needed
  EXPECT_TRUE(SetCurrentDirectoryW(u".\\M"));
  // M leads to the folder made as m, and "/m" adds two characters to the path.
  EXPECT_EQ(GetCurrentDirectoryW(MAX_PATH, buf), n + 2);
  EXPECT_TRUE(SetCurrentDirectoryW(u".."));
}

TEST_F(FileSystem, FullPathNameIsLexical) {
  WCHAR buf[MAX_PATH];
  LPWSTR part = nullptr;
  // The path is worked out as text: CONFIG need not exist, because the ".." after it cancels it.
  // Backslashes come out as slashes, and part points into buf at the last component.
  DWORD n = GetFullPathNameW(u".\\CONFIG\\..\\x/y.txt", MAX_PATH, buf, &part);
  std::u16string want = qtsys::Utf8ToWide(InstallDir().string()) + u"/x/y.txt";
  EXPECT_EQ(std::u16string(buf, n), want);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(std::u16string(part), u"y.txt");
  // The drive letter is dropped, which leaves the ten characters of /app/b.xml.
  EXPECT_EQ(GetFullPathNameW(u"C:\\app\\b.xml", MAX_PATH, buf, nullptr), 10u);
  EXPECT_EQ(std::u16string(buf), u"/app/b.xml");
  // /a/b has four characters, so three places are too few and the answer is five, with the
  // terminator.
  EXPECT_EQ(GetFullPathNameW(u"/a/b", 3, buf, nullptr), 5u);
}

// These helpers only edit strings, so no install folder is needed; the removing and appending ones
// change the caller's buffer in place.
TEST(FileSystemPaths, ShellHelpers) {
  WCHAR p[MAX_PATH] = u"C:\\dir\\file.txt";
  EXPECT_EQ(std::u16string(PathFindFileNameW(p)), u"file.txt");
  EXPECT_EQ(std::u16string(PathFindExtensionW(p)), u".txt");
  // The dot belongs to the folder a.b; only the last component is searched for an extension.
  EXPECT_EQ(std::u16string(PathFindExtensionW(u"a.b/noext")), u"");
  EXPECT_TRUE(PathRemoveFileSpecW(p));
  EXPECT_EQ(std::u16string(p), u"C:\\dir");
  // The leading backslash of the added part is not doubled.
  EXPECT_TRUE(PathAppendW(p, u"\\sub"));
  EXPECT_EQ(std::u16string(p), u"C:\\dir\\sub");
  WCHAR q[MAX_PATH] = u"/work/bin/prog";
  EXPECT_TRUE(PathRemoveFileSpecW(q));
  EXPECT_EQ(std::u16string(q), u"/work/bin");
  // The joining separator follows the path: a slash here, a backslash in the path above.
  EXPECT_TRUE(PathAppendW(q, u"x.dll"));
  EXPECT_EQ(std::u16string(q), u"/work/bin/x.dll");
  WCHAR root[MAX_PATH] = u"/";
  // A bare root has nothing to remove, so it is left as it was and FALSE is returned.
  EXPECT_FALSE(PathRemoveFileSpecW(root));
  EXPECT_EQ(std::u16string(root), u"/");
  EXPECT_TRUE(qtsys::MatchFilePattern(u"*.*", u"noext"));
  // A pattern ending in a dot matches only names without an extension.
  EXPECT_TRUE(qtsys::MatchFilePattern(u"*.", u"noext"));
  EXPECT_FALSE(qtsys::MatchFilePattern(u"*.", u"a.txt"));
}

TEST_F(FileSystem, TextModeStreamsTranslateLineEnds) {
  FILE* f = _wfopen(u"t.txt", u"w");  // text is the default
  ASSERT_NE(f, nullptr);
  fputs("a\nb\n", f);
  fclose(f);
  // Each line feed went to disk as a carriage return and a line feed.
  EXPECT_EQ(FileBytes("t.txt"), "a\r\nb\r\n");

  // Holds the three cases of reading text: a CR LF pair becomes one LF, a CR on its own stays, and
  // the 0x1A byte ends the text, so "ignored" is not read.
  ASSERT_TRUE(qtest::WriteFile("r.txt", "one\r\ntwo\rx\r\n\x1Aignored"));
  f = _wfopen(u"R.TXT", u"rt");
  ASSERT_NE(f, nullptr);
  std::string text;
  char buf[64];
  while (fgets(buf, sizeof buf, f)) text += buf;
  fclose(f);
  EXPECT_EQ(text, "one\ntwo\rx\n");

  f = _wfopen(u"r.txt", u"rb");
  ASSERT_NE(f, nullptr);
  // Binary mode hands over every byte, the 0x1A and what follows it included.
  size_t n = fread(buf, 1, sizeof buf, f);
  fclose(f);
  EXPECT_EQ(std::string(buf, n), "one\r\ntwo\rx\r\n\x1Aignored");

  EXPECT_EQ(_wfopen(u"missing.txt", u"r"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  // The file exists, so it is the encoding in the mode that is refused.
  EXPECT_EQ(_wfopen(u"t.txt", u"r, ccs=UTF-8"), nullptr);
  // R.txt leads to r.txt from above. The refused rename leaves t.txt in place for the next line.
  EXPECT_EQ(_wrename(u"t.txt", u"R.txt"), -1);  // the new name exists
  EXPECT_EQ(_wrename(u"t.txt", u"u.txt"), 0);
  EXPECT_EQ(_wremove(u"U.TXT"), 0);
}

TEST_F(FileSystem, TempFileNamesAreUniqueAndMade) {
  WCHAR dir[MAX_PATH];
  DWORD n = GetTempPathW(MAX_PATH, dir);
  ASSERT_GT(n, 0u);
  // The path ends in a slash, so a file name can be added directly; n does not count the
  // terminator.
  EXPECT_EQ(dir[n - 1], u'/');
  WCHAR a[MAX_PATH], b[MAX_PATH];
  // With 0 as the number the call picks one itself, makes the file so that the name is taken, and
  // returns the number; 0 means failure.
  UINT ua = GetTempFileNameW(u".", u"qtermtmp", 0, a);
  UINT ub = GetTempFileNameW(u".", u"qtermtmp", 0, b);
  ASSERT_NE(ua, 0u);
  ASSERT_NE(ub, 0u);
  EXPECT_NE(std::u16string(a), std::u16string(b));
  EXPECT_EQ(std::u16string(a).substr(0, 5), u".\\qte");  // three letters of the prefix
  EXPECT_NE(GetFileAttributesW(a), INVALID_FILE_ATTRIBUTES);  // made, empty
  EXPECT_EQ(GetTempFileNameW(u".", u"x", 0x1234, a), 0x1234u);  // a given number: named only
  // The number is written in hexadecimal after the prefix.
  EXPECT_EQ(std::u16string(a), u".\\x1234.tmp");
  EXPECT_EQ(GetFileAttributesW(a), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetTempFileNameW(u"nodir", u"x", 0, a), 0u);
}

namespace {

// Files written together: each replaced whole or left as it was, an existing
// file's permissions kept, and no temporary file left behind.
TEST_F(FileSystem, FilesWrittenTogether) {
  ASSERT_TRUE(qtest::WriteFile("old.bin", "old bytes"));
  // An unusual mode, so that the check at the end can tell kept permissions from those of a
  // freshly made file.
  ASSERT_EQ(::chmod("old.bin", 0600), 0);
  struct Case {
    const char* path;
    const char* bytes;
    bool ok;
  };
  const Case cases[] = {
      {"new.bin", "new bytes", true},
      {"old.bin", "replaced", true},
      {"missing/folder.bin", "lost", false},  // the folder does not exist: the others still go
      {"empty.bin", "", true},
  };
  // Holds views of the bytes, not copies; they point at the string literals in cases, which
  // outlive the call.
  std::vector<std::pair<std::string, std::string_view>> files;
  for (const Case& c : cases) files.emplace_back(c.path, c.bytes);
  const std::vector<bool> ok = qtsys::WriteFilesAtomically(files);
  // There is one result for each file, in the order given; the size is checked first because the
  // loop indexes cases by it.
  ASSERT_EQ(ok.size(), std::size(cases));
  for (size_t i = 0; i < ok.size(); ++i) {
    EXPECT_EQ(ok[i], cases[i].ok) << cases[i].path;
    if (cases[i].ok) {
      EXPECT_EQ(FileBytes(cases[i].path), cases[i].bytes) << cases[i].path;
    }
  }
  struct stat st;
  ASSERT_EQ(::stat("old.bin", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Looks for names with a six-character ending. Each ? must take a character, so the .bin files
  // do not match.
  EXPECT_EQ(Find(u"*.??????"), std::vector<std::u16string>{});  // no temporary left
  EXPECT_TRUE(qtsys::WriteFilesAtomically({}).empty());
}

}  // namespace
