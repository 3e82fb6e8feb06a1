#include "AfxFile.h"

#include "CodePage.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using AfxFile = qtest::TempInstallTest;

// The pieces ReadString(buffer, nMax) gives for a text-mode file, by the
// byte-at-a-time reading it replaced: "\r\n" read as "\n", Ctrl-Z ends the file,
// a piece ends after its '\n' or at nMax - 1 characters, never inside a
// double-byte character.
std::string TextModeBytes(const std::string& file) {
  std::string text;
  for (size_t i = 0; i < file.size() && file[i] != 0x1A; ++i) {
    if (file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n') continue;
    text += file[i];
  }
  return text;
}

std::vector<std::u16string> PiecesByteByByte(const std::string& file, UINT nMax) {
  const std::string text = TextModeBytes(file);
  std::vector<std::u16string> pieces;
  size_t pos = 0;
  while (pos < text.size()) {
    std::string bytes;
    size_t chars = 0;
    bool trailDue = false;
    while (pos < text.size()) {
      auto c = static_cast<unsigned char>(text[pos++]);
      bytes += static_cast<char>(c);
      if (c == '\n') break;
      if (trailDue)
        trailDue = false, ++chars;
      else if (c >= 0x80 && IsDBCSLeadByte(c))
        trailDue = true;
      else
        ++chars;
      if (chars + 1 >= nMax && !trailDue) break;
    }
    std::u16string line = qtsys::MultiToWide(CP_ACP, bytes);
    if (line.size() + 1 > nMax) line.resize(nMax - 1);
    pieces.push_back(line.substr(0, line.find(u'\0')));  // as the caller sees the buffer
  }
  return pieces;
}

// The lines ReadString(CString&) gives: split at '\n' (a text-mode file's
// bytes after its line ends are folded, a UTF-16 file's units), each without a
// last '\r'; a last line without a line end counts when it holds anything.
std::vector<std::u16string> LinesOf(const std::string& file, bool wide) {
  std::u16string text;
  if (wide) {
    text.resize(file.size() / 2);
    std::memcpy(text.data(), file.data(), text.size() * 2);
  } else {
    text = qtsys::MultiToWide(CP_ACP, TextModeBytes(file));
  }
  std::vector<std::u16string> lines;
  for (size_t from = 0; from < text.size();) {
    size_t end = text.find(u'\n', from);
    std::u16string line = text.substr(from, end == std::u16string::npos ? std::u16string::npos : end - from);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    lines.push_back(line);
    from = end == std::u16string::npos ? text.size() : end + 1;
  }
  return lines;
}

// The pieces ReadString(buffer, nMax) gives for a UTF-16 file: each ends after
// its unit '\n' or at nMax - 1 units.
std::vector<std::u16string> WidePiecesOf(const std::string& file, UINT nMax) {
  std::u16string text(file.size() / 2, u'\0');
  std::memcpy(text.data(), file.data(), text.size() * 2);
  std::vector<std::u16string> pieces;
  for (size_t from = 0; from < text.size() && nMax > 1;) {
    size_t end = from;
    while (end < text.size() && end - from + 1 < nMax)
      if (text[end++] == u'\n') break;
    std::u16string piece = text.substr(from, end - from);
    pieces.push_back(piece.substr(0, piece.find(u'\0')));  // as the caller sees the buffer
    from = end;
  }
  return pieces;
}

std::string Utf16Bytes(const std::u16string& text) {
  std::string bytes(text.size() * 2, '\0');
  std::memcpy(bytes.data(), text.data(), bytes.size());
  return bytes;
}

}  // namespace

TEST_F(AfxFile, OpenReadWriteSeekAndErrors) {
  CFile f;
  CFileException e;
  ASSERT_TRUE(f.Open(u"data.bin", CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary, &e));
  f.Write("abcdef", 6);
  EXPECT_EQ(f.GetLength(), 6u);
  EXPECT_EQ(f.GetPosition(), 6u);
  f.SeekToBegin();
  char buf[8] = {};
  EXPECT_EQ(f.Read(buf, 4), 4u);
  EXPECT_EQ(std::string(buf, 4), "abcd");
  EXPECT_EQ(f.Seek(-1, CFile::end), 5u);
  f.SetLength(3);
  EXPECT_EQ(f.GetLength(), 3u);
  EXPECT_EQ(f.SeekToEnd(), 3u);
  EXPECT_EQ(f.GetFileName(), CString(u"data.bin"));
  EXPECT_EQ(f.GetFileTitle(), CString(u"data"));
  EXPECT_EQ(f.GetFilePath(), qtstr::FromUtf8((InstallDir() / "data.bin").string()));
  f.Close();
  EXPECT_EQ(f.m_hFile, CFile::hFileNull);

  // modeNoTruncate keeps the content
  ASSERT_TRUE(f.Open(u"DATA.BIN", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
  EXPECT_EQ(f.GetLength(), 3u);
  f.Close();

  // Open reports through its argument; the opening constructor throws
  EXPECT_FALSE(f.Open(u"nodir/x.bin", CFile::modeRead, &e));
  EXPECT_EQ(e.m_cause, CFileException::badPath);
  EXPECT_FALSE(f.Open(u"missing.bin", CFile::modeRead, &e));
  EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
  EXPECT_EQ(e.m_lOsError, ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(f.Open(u"missing.bin", CFile::modeRead));
  int cause = -1;
  try {
    CFile g(u"missing.bin", CFile::modeRead);
  } catch (CFileException* ex) {
    cause = ex->m_cause;
    WCHAR msg[128];
    EXPECT_TRUE(ex->GetErrorMessage(msg, 128));
    EXPECT_NE(std::u16string(msg).find(u"missing.bin"), std::u16string::npos);
    ex->Delete();
  }
  EXPECT_EQ(cause, CFileException::fileNotFound);

  // writing through a read-only open throws
  ASSERT_TRUE(f.Open(u"data.bin", CFile::modeRead));
  cause = -1;
  try {
    f.Write("x", 1);
  } catch (CFileException* ex) {
    cause = ex->m_cause;
    ex->Delete();
  }
  EXPECT_EQ(cause, CFileException::accessDenied);
  f.Close();
}

TEST_F(AfxFile, StaticsAndStatus) {
  ASSERT_TRUE(qtest::WriteFile("s.txt", "12345"));
  CFileStatus st;
  ASSERT_TRUE(CFile::GetStatus(u"S.TXT", st));
  EXPECT_EQ(st.m_size, 5u);
  EXPECT_TRUE(st.m_attribute & CFile::archive);
  EXPECT_GT(st.m_mtime.GetTime(), 0);
  EXPECT_FALSE(CFile::GetStatus(u"none.txt", st));
  CFile::Rename(u"s.txt", u"t.txt");
  EXPECT_EQ(qtest::ReadFile("t.txt"), "12345");
  CFile::Remove(u"T.txt");
  int cause = -1;
  try {
    CFile::Remove(u"t.txt");
  } catch (CFileException* e) {
    cause = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(cause, CFileException::fileNotFound);
}

TEST_F(AfxFile, StdioFileReadsLinesInTheAnsiCodePage) {
  ASSERT_TRUE(qtest::WriteFile("lines.txt", "first\r\n\xCD\xF2\nlast"));
  CStdioFile f;
  ASSERT_TRUE(f.Open(u"lines.txt", CFile::modeRead | CFile::typeText));
  CString line;
  std::vector<std::u16string> lines;
  while (f.ReadString(line)) lines.push_back(line.Str());
  EXPECT_EQ(lines, (std::vector<std::u16string>{u"first", u"万", u"last"}));
  f.Close();

  ASSERT_TRUE(f.Open(u"out.txt", CFile::modeCreate | CFile::modeWrite | CFile::typeText));
  f.WriteString(u"a万\nb\n");
  f.Close();
  EXPECT_EQ(qtest::ReadFile("out.txt"), "a\xCD\xF2\r\nb\r\n");
  // modeWrite without modeCreate appends
  ASSERT_TRUE(f.Open(u"out.txt", CFile::modeWrite));
  f.WriteString(u"c");
  f.Close();
  EXPECT_EQ(qtest::ReadFile("out.txt"), "a\xCD\xF2\r\nb\r\nc");

  // into a buffer: a long line comes in pieces, never splitting a double-byte character
  ASSERT_TRUE(qtest::WriteFile("long.txt", "a\xCD\xF2" + std::string(40000, 'b') + "\n\xCD\xF2\xCD\xF2\n"));
  ASSERT_TRUE(f.Open(u"long.txt", CFile::modeRead));
  WCHAR piece[4];
  std::u16string all;
  std::vector<std::u16string> pieces;
  while (f.ReadString(piece, 4)) pieces.push_back(piece);
  for (const auto& p : pieces) all += p;
  EXPECT_EQ(all, u"a万" + std::u16string(40000, u'b') + u"\n万万\n");
  EXPECT_EQ(pieces[0], u"a万b");
  for (const auto& p : pieces) EXPECT_LE(p.size(), 3u);
  f.Close();

  CFileException e;
  EXPECT_FALSE(f.Open(u"missing.txt", CFile::modeWrite, &e));
  EXPECT_EQ(e.m_cause, CFileException::fileNotFound);

  // binary mode speaks UTF-16
  ASSERT_TRUE(f.Open(u"u16.txt", CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary));
  f.WriteString(u"x\r\ny\n");
  f.SeekToBegin();
  EXPECT_TRUE(f.ReadString(line));
  EXPECT_EQ(line, CString(u"x"));
  WCHAR buf[8];
  EXPECT_NE(f.ReadString(buf, 8), nullptr);
  EXPECT_EQ(std::u16string(buf), u"y\n");
  EXPECT_FALSE(f.ReadString(line));
  f.Close();
}

TEST_F(AfxFile, StdioFileBufferPiecesMatchByteByByteReading) {
  // lead bytes where the reads' runs end (1024, 3072, 7168 bytes), a line
  // longer than the text stream's 4 K buffer, "\r" at that buffer's end
  std::string longLine(9000, 'x');
  for (size_t at : {1023u, 3071u, 3072u, 7167u, 8999u - 1}) longLine[at] = '\xCD', longLine[at + 1] = '\xF2';
  std::string crAtBufferEnd = std::string(4095, 'y') + "\r\n" + std::string(4094, 'z') + "\r\r\nq\r";
  const std::vector<std::string> files = {
      "first\r\n\xCD\xF2\nlast",
      longLine + "\n" + longLine,
      crAtBufferEnd,
      std::string("a\0b\r\nc\0\n\0", 9),            // bytes 0 in lines
      "\xCD\xF2\xCD\nx\xCD",                           // a lead byte before '\n', one at the end
      "one\r\ntwo\x1Athree\n",                           // Ctrl-Z ends the file
      "\xCD\xF2\xCD\xF2\xCD\xF2\xCD\xF2" "abc\xCD\xF2\n",  // double-byte characters at every limit
      "",
  };
  for (UINT cp : {936u, 950u}) {
    ASSERT_TRUE(qtsys::SetAnsiCodePage(cp));
    for (size_t k = 0; k < files.size(); ++k) {
      ASSERT_TRUE(qtest::WriteFile("pieces.txt", files[k]));
      for (UINT nMax : {1u, 2u, 3u, 4u, 5u, 100u, 1024u, 1025u, 2047u, 3000u, 9001u, 20000u}) {
        SCOPED_TRACE("code page " + std::to_string(cp) + ", file " + std::to_string(k) + ", nMax " +
                     std::to_string(nMax));
        CStdioFile f;
        ASSERT_TRUE(f.Open(u"pieces.txt", CFile::modeRead));
        std::vector<WCHAR> buf(nMax);
        std::vector<std::u16string> pieces;
        while (f.ReadString(buf.data(), nMax) != nullptr && pieces.size() < 100000) pieces.push_back(buf.data());
        f.Close();
        EXPECT_EQ(pieces, PiecesByteByByte(files[k], nMax));
      }
    }
  }
  ASSERT_TRUE(qtsys::SetAnsiCodePage(936));
}

TEST_F(AfxFile, StdioFileLinesAreTheSameAtEveryBlockEdge) {
  // a line end, a double-byte character or a lone '\r' laid across the edges
  // of the stream's reads (1 K to 64 K), in lines longer than a read and short
  // ones, the last line with no line end
  std::vector<std::pair<std::string, bool>> files;  // bytes, UTF-16
  for (size_t edge : {1024u, 4096u, 8192u, 65536u}) {
    for (int shift : {-2, -1, 0, 1}) {
      for (const char* special : {"\r\n", "\xCD\xF2", "\r\r\n", "\r", "\n\xCD\xF2\r\n"}) {
        const std::string s = special;
        std::string f = std::string(edge + static_cast<size_t>(shift) - 1, 'a') + s + "b\r\n";
        f += std::string(edge - f.size() % edge - 1, 'c') + s + "\xCD\xF2\r\n\r\nend";
        files.emplace_back(f, false);
      }
      // UTF-16: a unit u'\n', and units holding a byte 0x0A or 0x0D that end nothing
      for (const std::u16string& special :
           {std::u16string(u"\r\n"), std::u16string(u"\u0A0A\u4E0A\u0A41\u4E00\u0D0A")}) {
        std::u16string u = std::u16string(edge / 2 + static_cast<size_t>(shift) - 1, u'x') + special + u"y\n";
        u += std::u16string(edge / 2 - u.size() % (edge / 2) - 1, u'z') + special + u"万\r\nend";
        files.emplace_back(Utf16Bytes(u), true);
      }
    }
  }
  files.emplace_back(std::string(8191, 'q') + "\xCD", false);                 // a lead byte last, at an edge
  files.emplace_back(Utf16Bytes(std::u16string(4095, u'q')) + "\x0A", true);  // half a unit last
  for (UINT cp : {936u, 950u}) {
    ASSERT_TRUE(qtsys::SetAnsiCodePage(cp));
    for (size_t k = 0; k < files.size(); ++k) {
      const auto& [bytes, wide] = files[k];
      SCOPED_TRACE("code page " + std::to_string(cp) + ", file " + std::to_string(k));
      ASSERT_TRUE(qtest::WriteFile("edges.txt", bytes));
      CStdioFile f;
      ASSERT_TRUE(f.Open(u"edges.txt", CFile::modeRead | (wide ? CFile::typeUnicode : CFile::typeText)));
      std::vector<std::u16string> lines;
      CString line;
      while (f.ReadString(line) && lines.size() < 1000) lines.push_back(line.Str());
      f.Close();
      EXPECT_EQ(lines, LinesOf(bytes, wide));
      for (UINT nMax : {3u, 4096u}) {
        ASSERT_TRUE(f.Open(u"edges.txt", CFile::modeRead | (wide ? CFile::typeUnicode : CFile::typeText)));
        std::vector<WCHAR> buf(nMax);
        std::vector<std::u16string> pieces;
        while (f.ReadString(buf.data(), nMax) != nullptr && pieces.size() < 100000) pieces.push_back(buf.data());
        f.Close();
        EXPECT_EQ(pieces, wide ? WidePiecesOf(bytes, nMax) : PiecesByteByByte(bytes, nMax)) << "nMax " << nMax;
      }
    }
  }
  ASSERT_TRUE(qtsys::SetAnsiCodePage(936));
}

TEST(AfxMemFile, GrowsAttachesAndDetaches) {
  CMemFile m(16);
  std::string big(40, 'z');
  m.Write(big.data(), 40);
  EXPECT_EQ(m.GetLength(), 40u);
  m.Seek(45, CFile::begin);
  m.Write("!", 1);  // past the end: the gap reads as zeros
  EXPECT_EQ(m.GetLength(), 46u);
  m.SeekToBegin();
  std::string back(46, '\0');
  EXPECT_EQ(m.Read(back.data(), 100), 46u);
  EXPECT_EQ(back.substr(38, 8), std::string("zz\0\0\0\0\0!", 8));
  BYTE* owned = m.Detach();
  EXPECT_EQ(m.GetLength(), 0u);
  std::free(owned);

  BYTE fixed[4] = {1, 2, 3, 4};
  CMemFile a(fixed, 4);  // fixed: the whole buffer is content
  EXPECT_EQ(a.GetLength(), 4u);
  BYTE b = 0;
  a.Seek(2, CFile::begin);
  a.Read(&b, 1);
  EXPECT_EQ(b, 3);
  bool threw = false;
  try {
    a.Seek(0, CFile::end);
    a.Write("x", 1);
  } catch (CMemoryException* e) {
    threw = true;
    e->Delete();
  }
  EXPECT_TRUE(threw);
  EXPECT_EQ(a.Detach(), fixed);
}

TEST_F(AfxFile, FileFindWalksAFolder) {
  ASSERT_TRUE(qtest::WriteFile("cfg/a.xml", "1"));
  ASSERT_TRUE(qtest::WriteFile("cfg/b.XML", "22"));
  ASSERT_TRUE(qtest::WriteFile("cfg/sub/c.txt", "333"));
  CFileFind finder;
  std::vector<std::u16string> names, dirs;
  ULONGLONG total = 0;
  BOOL more = finder.FindFile(u"CFG\\*.*");
  ASSERT_TRUE(more);
  while (more) {
    more = finder.FindNextFile();
    if (finder.IsDots()) continue;
    if (finder.IsDirectory())
      dirs.push_back(finder.GetFileName().Str());
    else
      names.push_back(finder.GetFileName().Str());
    total += finder.GetLength();
  }
  EXPECT_EQ(names, (std::vector<std::u16string>{u"a.xml", u"b.XML"}));
  EXPECT_EQ(dirs, (std::vector<std::u16string>{u"sub"}));
  EXPECT_EQ(total, 3u);

  ASSERT_TRUE(finder.FindFile(u"cfg/B.xml"));
  EXPECT_FALSE(finder.FindNextFile());  // the only one
  EXPECT_EQ(finder.GetFileTitle(), CString(u"b"));
  EXPECT_EQ(finder.GetFilePath(), qtstr::FromUtf8((InstallDir() / "cfg").string()) + u"/b.XML");
  CTime t;
  EXPECT_TRUE(finder.GetLastWriteTime(t));
  EXPECT_GT(t.GetTime(), 0);
  EXPECT_FALSE(finder.FindFile(u"cfg/*.none"));
}
