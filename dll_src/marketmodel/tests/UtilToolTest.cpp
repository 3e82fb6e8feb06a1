/*
 * Drives the CUtilTool singleton through its time text, language-dependent names, text and string
 * files, and list column headings. The TZ variable and the language id belong to the whole process
 * and outlive a test, so a test that changes one puts the earlier value back. The file tests run
 * under the TempInstallTest fixture and use relative names.
 */
#include "UtilTool.h"

#include "AfxWin.h"
#include "Breed.h"
#include "HeaderCtrl.h"
#include "Language.h"
#include "ListView.h"
#include "MerchInfo.h"
#include "MmiRespHongKong.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Sets TZ for the enclosing scope and restores it on exit. Each change needs a tzset before local
// time conversions can be relied on to follow it. The flag tells an unset variable from an empty
// one, so an unset one is unset again.
struct Zone {
  explicit Zone(const char* tz) {
    const char* old = getenv("TZ");
    had = old != nullptr;
    // Copied at once, as setenv may invalidate the storage getenv pointed to.
    if (had) previous = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~Zone() {
    if (had)
      setenv("TZ", previous.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  bool had;
  std::string previous;
};

// The text is local time and reads back as the same instant in any zone.
TEST(UtilToolTest, TimeTextRoundTripsInEveryZone) {
  CUtilTool& u = CUtilTool::GetInistance();
  // POSIX offsets count westwards: CST-8 is eight hours ahead of UTC, EST5 five hours behind.
  for (const char* tz : {"UTC0", "CST-8", "EST5"}) {
    Zone zone(tz);
    const CTime t(2024, 3, 5, 7, 8, 9);
    CString text;
    u.TimeToChar(t, text);
    EXPECT_EQ(text, CString(u"2024-03-05 07:08:09")) << tz;
    CTime back(12345);
    u.CharToTime(text, back);
    EXPECT_EQ(back.GetTime(), t.GetTime()) << tz;
    // 12345 is a marker: an empty text and a month 13 must both leave the caller's time as it was.
    CTime kept(12345);
    u.CharToTime(u"", kept);
    u.CharToTime(u"2024-13-05 07:08:09", kept);
    EXPECT_EQ(kept.GetTime(), 12345) << tz;
  }
  Zone zone("UTC0");
  CString text;
  // Seconds since 1970 for this year no longer fit in 32 bits, even unsigned.
  u.TimeToChar(CTime(2123, 1, 1, 0, 0, 0), text);
  EXPECT_EQ(text, CString(u"2123-01-01 00:00:00"));
}

TEST(UtilToolTest, MerchAndBrokerNamesByLanguage) {
  CUtilTool& u = CUtilTool::GetInistance();
  CLanguage& lang = CLanguage::GetInistance();
  // The checks below are EXPECT, not ASSERT, so a failing one still reaches the restore at the
  // end.
  const int saved = lang.m_iLanguageId;
  CMerchInfo m;
  m.m_StrMerchName = u"华晨科技";
  m.m_StrMerchNameEn = u"Huachen Tech";
  lang.m_iLanguageId = 1033;
  EXPECT_EQ(u.GetMerchNameUseLanguage(m, EGMMDispFirst), CString(u"Huachen Tech"));
  // No display name is set, and this mode does not fall back on the English name as the one above
  // does.
  EXPECT_EQ(u.GetMerchNameUseLanguage(m, EGMMDispOnly), CString());
  m.m_StrMerchNameEn.Empty();
  EXPECT_EQ(u.GetMerchNameUseLanguage(m, EGMMDispFirst), CString(u"华晨科技"));
  // A mode outside the enumerators gives an empty name.
  EXPECT_EQ(u.GetMerchNameUseLanguage(m, (E_GETMINFNANE_MODE)7), CString());
  m.m_StrMerchDispNameTc = u"華晨";
  lang.m_iLanguageId = 3076;
  // The traditional name was never set, so the traditional display name stands in.
  EXPECT_EQ(u.GetMerchNameUseLanguage(m, EGMMNameFirst), CString(u"華晨"));

  CBrokerInfo b;
  b.m_StrName1Tc = u"遠景證券";
  lang.m_iLanguageId = 2052;
  EXPECT_EQ(u.GetBrokerName(b), CString(u"遠景證券"));
  lang.m_iLanguageId = saved;
}

class UtilToolFileTest : public qtest::TempInstallTest {};

TEST_F(UtilToolFileTest, TextFilesByTheirMark) {
  CUtilTool& u = CUtilTool::GetInistance();
  struct Case {
    const char* name;
    std::string bytes;
    CUtilTool::FileType type;
    const char16_t* text;
  };
  // Explicit lengths keep the zero byte that would end a C string, and the split literals stop a
  // hex escape from swallowing the letter after it.
  const Case cases[] = {
      {"utf16", std::string("\xFF\xFE\x2D\x4E\x41\x00", 6), CUtilTool::FileTypeUnicode, u"中A"},
      {"mark-only", std::string("\xFF\xFE", 2), CUtilTool::FileTypeUnicode, u""},
      {"utf8", "\xEF\xBB\xBF\xE4\xB8\xAD" "b", CUtilTool::FileTypeUtf8, u"中b"},
      {"ansi", "\xD6\xD0" "c", CUtilTool::FileTypeAnsi, u"中c"},
      {"empty", "", CUtilTool::FileTypeAnsi, u""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(qtest::WriteFile(c.name, c.bytes));
    EXPECT_EQ(u.GetTextFileType(c.name), c.type) << c.name;
    EXPECT_EQ(u.GetTextDocument(c.name), CString(c.text)) << c.name;
  }
  EXPECT_EQ(u.GetTextDocument("missing"), CString());
  ASSERT_TRUE(u.SaveTextDocument("saved", u"中d"));
  // Saving writes the ANSI form with no mark: two bytes for the Chinese character, one for the
  // letter.
  EXPECT_EQ(qtest::ReadFile("saved"), std::string("\xD6\xD0" "d"));
  EXPECT_FALSE(u.SaveTextDocument("no/such/folder/x", u"x"));
}

TEST_F(UtilToolFileTest, StoredStringsRoundTripAndRefuseShortFiles) {
  CUtilTool& u = CUtilTool::GetInistance();
  const std::string scrambled = u.Encrypt("abcde", 0x1234);
  // Each byte becomes two capital letters, so 5 characters give 10; with 9 letters the unpaired
  // last one is dropped and 4 characters come back.
  EXPECT_EQ(scrambled.size(), 10u);
  for (char c : scrambled) EXPECT_TRUE(c >= 'A' && c <= 'Z');
  EXPECT_EQ(u.Decrypt(scrambled, 0x1234), "abcde");
  EXPECT_EQ(u.Decrypt(scrambled.substr(0, 9), 0x1234).size(), 4u);
  EXPECT_NE(u.Decrypt(scrambled, 0x1235), "abcde");

  {
    CFile f(u"./frames", CFile::modeCreate | CFile::modeWrite);
    u.SaveStringToFile(f, u"远景用户");
    u.SaveStringToFile(f, u"");
  }
  CFile f(u"./frames", CFile::modeRead);
  CString a, b(u"x");
  EXPECT_TRUE(u.ReadStringFromFile(f, a));
  // An empty string is stored as a frame of its own: this read succeeds and replaces the "x".
  EXPECT_TRUE(u.ReadStringFromFile(f, b));
  EXPECT_EQ(a, CString(u"远景用户"));
  EXPECT_EQ(b, CString());
  // a count larger than what is left
  ASSERT_TRUE(qtest::WriteFile("short", std::string("\x10\x00\x00\x00" "ABAB", 8)));
  CFile s(u"./short", CFile::modeRead);
  CString c(u"kept");
  // The count says 16 but four bytes follow, so the read fails and the caller's string stays.
  EXPECT_FALSE(u.ReadStringFromFile(s, c));
  EXPECT_EQ(c, CString(u"kept"));
}

}  // namespace

namespace {

// Asks the header control itself, not the list. The buffer is longer than 259 characters, so a cut
// seen in the tests comes from the setter.
CString HeadText(CListCtrl& list, int column, int* format = nullptr) {
  WCHAR text[300] = {};
  HDITEM item = {};
  item.mask = HDI_TEXT | HDI_FORMAT;
  item.pszText = text;
  item.cchTextMax = 300;
  list.GetHeaderCtrl()->GetItem(column, &item);
  if (format) *format = item.fmt;
  return CString(text);
}

}  // namespace

TEST(UtilToolTest, AColumnHeadingTakesTheTextAndKeepsItsFormat) {
  LPCTSTR cls = AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1), nullptr);
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, cls, u"Board", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400, 200, nullptr, nullptr));
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 380, 160), &frame, 12));
  // Three different alignments, so a heading reset to a default format would show.
  list.InsertColumn(0, u"代码", LVCFMT_LEFT, 80);
  list.InsertColumn(1, u"最新", LVCFMT_RIGHT, 80);
  list.InsertColumn(2, u"涨幅", LVCFMT_CENTER, 80);
  CUtilTool& u = CUtilTool::GetInistance();

  u.SetListCtrlHeadText(list, 1, u"现价");
  int format = 0;
  EXPECT_EQ(HeadText(list, 1, &format), CString(u"现价"));
  EXPECT_EQ(format & HDF_JUSTIFYMASK, HDF_RIGHT);
  LVCOLUMN column = {};
  WCHAR text[64] = {};
  column.mask = LVCF_TEXT;
  column.pszText = text;
  column.cchTextMax = 64;
  ASSERT_TRUE(list.GetColumn(1, &column));
  EXPECT_EQ(CString(text), CString(u"现价")) << "the list reports the new heading too";

  // Columns the header lacks change nothing.
  for (int bad : {-1, 3, 100}) u.SetListCtrlHeadText(list, bad, u"错误");
  EXPECT_EQ(HeadText(list, 0), CString(u"代码"));
  EXPECT_EQ(HeadText(list, 2, &format), CString(u"涨幅"));
  EXPECT_EQ(format & HDF_JUSTIFYMASK, HDF_CENTER);

  // An over-long text is cut to 259 characters.
  CString longText;
  // Narrow and wide characters alternate, so a cut counted in ANSI bytes would not end at 259
  // characters.
  for (int i = 0; i < 300; ++i) longText += (i % 2) ? u'甲' : u'x';
  u.SetListCtrlHeadText(list, 2, longText);
  EXPECT_EQ(HeadText(list, 2), longText.Left(259));
  frame.DestroyWindow();
}
