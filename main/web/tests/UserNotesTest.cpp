// The note store on real files in a temporary installation: the head file's
// bytes, the title and content limits, damaged head files, ordering, and the
// removal of a merch's folder with its last note.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Language.h"
#include "MessageBoxFront.h"
#include "TempInstall.h"
#include "UserNoteMap.h"

namespace {

// Drives the one shared note store against files in a temporary installation and compares what it
// writes with bytes built here by hand. The store outlives each test, so the fixture points it at
// a fixed user, clears it before and after, and routes message boxes into a list that tests can
// inspect. Most tests add notes, call RemoveAll to drop what is held in memory, and query again so
// that the answer has to come from disk. The damaged-file test goes the other way: it writes head
// files itself and lets the store read them.
std::vector<CString> g_noteBoxes;
// Answers IDOK at once, so a store call that reports something returns without a window waiting
// for a user.
int RecordNoteBox(const CString& text, const CString&, UINT, int) {
  g_noteBoxes.push_back(text);
  return IDOK;
}
// Folder() spells the same name in its path, so the two must change together.
CString NoteTaker() { return u"notetaker"; }

// Little-endian whatever the host's byte order: 140 becomes 8C 00 00 00.
std::string U32(uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}
// Low byte first, with neither a byte order mark nor a terminator: u"ab" becomes 61 00 62 00.
std::string Utf16(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}
// One head-file record: three 4-byte numbers, then the title padded with zeros to the record size.
// At 140 bytes the title field has 128 bytes, or 64 UTF-16 units, which leaves 63 characters and a
// terminating zero. A larger size only adds zeros at the end.
std::string Record(uint32_t id, uint32_t time, uint32_t weather, const std::u16string& title, size_t size = 140) {
  std::string r = U32(id) + U32(time) + U32(weather) + Utf16(title);
  r.resize(size, '\0');
  return r;
}

class UserNotes : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    qtest::TempInstallTest::SetUp();
    CUserNoteStore::SetUserNameSource(&NoteTaker);
    // Clears memory only. Files of an earlier test do not matter, since the base class has already
    // set up this test's installation.
    CUserNoteStore::Instance().RemoveAll();
    g_noteBoxes.clear();
    SetMessageBoxFront(&RecordNoteBox);
  }
  void TearDown() override {
    SetMessageBoxFront(nullptr);
    CUserNoteStore::Instance().RemoveAll();
    CUserNoteStore::SetUserNameSource(nullptr);
    qtest::TempInstallTest::TearDown();
  }
  static CUserNoteStore& Store() { return CUserNoteStore::Instance(); }
  std::filesystem::path Folder(const std::string& market, const std::string& code) const {
    return InstallDir() / "private" / "notetaker" / "note" / market / code;
  }
  T_UserNoteInfo Note(const CMerchKey& key, int64_t time, const CString& title, const CString& content = {},
                      int weather = 0) {
    T_UserNoteInfo n;
    // Must come before the assignments below, since it resets the fields they fill.
    n.ResetUserNote();
    n.m_MerchKey = key;
    n.m_Time = CGmtTime(time);
    n.m_StrTitle = title;
    n.m_StrContent = content;
    n.m_iWeather = weather;
    return n;
  }
};

TEST_F(UserNotes, HeadAndContentFilesByteForByte) {
  const CMerchKey key(1000, u"600777");
  std::vector<T_UserNoteInfo> list;
  Store().QueryNotes(key, list);
  EXPECT_TRUE(list.empty());
  // The later note is added first, so the file's order below can only come from the times.
  T_UserNoteInfo later = Note(key, 1700000100, u"看多", u"量能放大", 2);
  T_UserNoteInfo earlier = Note(key, 1700000000, u"观察", u"ab", 3);
  ASSERT_TRUE(Store().AddNote(later));
  ASSERT_TRUE(Store().AddNote(earlier));
  // AddNote writes the new id into its argument, so the expected bytes can be put together only
  // after both adds.
  EXPECT_NE(later.m_uiId, earlier.m_uiId);

  // A 12-byte header (tag, record count, record size) and two records of 140 bytes: 292 bytes in
  // all.
  const std::string expected = std::string("note") + U32(2) + U32(140) + Record(earlier.m_uiId, 1700000000, 3, u"观察") +
                               Record(later.m_uiId, 1700000100, 2, u"看多");
  const auto folder = Folder("1000", "600777");
  EXPECT_EQ(qtest::ReadFile(folder / "600777.nhd"), expected);
  EXPECT_EQ(qtest::ReadFile(folder / (std::to_string(later.m_uiId) + ".nct")), Utf16(u"量能放大"));

  EXPECT_EQ(Store().GetNoteHeadFile(key), CString(qtstr::FromUtf8((folder / "600777.nhd").string())));
  // read back from disk: order kept, contents left for later
  Store().RemoveAll();
  Store().QueryNotes(key, list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].m_uiId, earlier.m_uiId);
  EXPECT_EQ(list[0].m_StrTitle, CString(u"观察"));
  EXPECT_EQ(list[0].m_iWeather, 3);
  // A query fills in the head data only; the text arrives with LoadNoteContent.
  EXPECT_TRUE(list[1].m_StrContent.IsEmpty());
  ASSERT_TRUE(Store().LoadNoteContent(list[1]));
  EXPECT_EQ(list[1].m_StrContent, CString(u"量能放大"));
}

TEST_F(UserNotes, TitleAndContentLimits) {
  const CMerchKey key(0, u"000888");
  std::vector<T_UserNoteInfo> list;
  Store().QueryNotes(key, list);
  const CString title63(std::u16string(63, u'题'));
  const CString title64(std::u16string(64, u'题'));
  const CString content8191(std::u16string(8191, u'文'));
  // The one character over the limit differs from the rest, so a cut at the wrong end would show
  // in the comparison with content8191.
  const CString content8192(std::u16string(8191, u'文') + u"尾");
  T_UserNoteInfo a = Note(key, 100, title63, content8191);
  T_UserNoteInfo b = Note(key, 200, title64, content8192);
  ASSERT_TRUE(Store().AddNote(a));
  EXPECT_TRUE(g_noteBoxes.empty());
  ASSERT_TRUE(Store().AddNote(b));
  // Both the title and the content of b are too long, yet there is one box: the title is shortened
  // without a message.
  ASSERT_EQ(g_noteBoxes.size(), 1u);
  EXPECT_EQ(g_noteBoxes[0], LgConvertTS(u"投资日记内容过长：8192/8191, 被截断\r\n"));

  Store().RemoveAll();
  Store().QueryNotes(key, list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].m_StrTitle, title63);
  EXPECT_EQ(list[1].m_StrTitle, CString(std::u16string(63, u'题')));
  ASSERT_TRUE(Store().LoadNoteContent(list[0]));
  ASSERT_TRUE(Store().LoadNoteContent(list[1]));
  EXPECT_EQ(list[0].m_StrContent, content8191);
  EXPECT_EQ(list[1].m_StrContent, content8191);

  // an emptied content deletes its file
  list[0].m_StrContent.Empty();
  ASSERT_TRUE(Store().ModifyNote(list[0]));
  EXPECT_FALSE(std::filesystem::exists(Folder("0", "000888") / (std::to_string(list[0].m_uiId) + ".nct")));
  T_UserNoteInfo reread = list[0];
  // With the content file gone, loading reports false and leaves the text empty.
  EXPECT_FALSE(Store().LoadNoteContent(reread));
  EXPECT_TRUE(reread.m_StrContent.IsEmpty());
}

TEST_F(UserNotes, DamagedHeadFilesReadAsFarAsTheyGo) {
  struct Case {
    const char* code;
    std::string bytes;
    size_t notes;
  };
  // 280 bytes; the 200 kept for A5 hold the first record and 60 bytes of the second.
  const std::string two = Record(7, 50, 1, u"甲") + Record(8, 60, 2, u"乙");
  // clang-format off
  const std::vector<Case> cases = {
    {"A1", std::string("nota") + U32(2) + U32(140) + two, 0},
    {"A2", std::string("note") + U32(2) + U32(139) + two, 0},
    {"A3", std::string("note") + U32(2) + U32(0xFFFFFFF0u) + two, 0},   // absurd record size
    {"A4", std::string("note") + U32(2), 0},                            // header cut
    {"A5", std::string("note") + U32(2) + U32(140) + two.substr(0, 200), 1},  // cut inside the second
    {"A6", std::string("note") + U32(2) + U32(150) + Record(7, 50, 1, u"甲", 150) + Record(8, 60, 2, u"乙", 150), 2},
    {"A7", std::string("note") + U32(0xFFFFFFFFu) + U32(140) + two, 2},  // count beyond the records
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Each case has its own code, so notes cached by one case cannot answer for another.
    const CMerchKey key(3, qtstr::FromUtf8(c.code));
    ASSERT_TRUE(qtest::WriteFile(Folder("3", c.code) / (std::string(c.code) + ".nhd"), c.bytes));
    std::vector<T_UserNoteInfo> list;
    Store().QueryNotes(key, list);
    ASSERT_EQ(list.size(), c.notes);
    // In A6 this title is found only if the reader steps by the header's 150 bytes, not by a fixed
    // 140.
    if (c.notes == 2) { EXPECT_EQ(list[1].m_StrTitle, CString(u"乙")); }
    // an unreadable header leaves nothing cached, records read are cached
    EXPECT_EQ(Store().PLookup(key) != nullptr, c.notes > 0);
  }
  // a merch without a head file is read again at every query
  const CMerchKey later(3, u"B1");
  std::vector<T_UserNoteInfo> list;
  Store().QueryNotes(later, list);
  EXPECT_TRUE(list.empty());
  ASSERT_TRUE(qtest::WriteFile(Folder("3", "B1") / "B1.nhd", std::string("note") + U32(1) + U32(140) + Record(9, 1, 0, u"丙")));
  Store().QueryNotes(later, list);
  EXPECT_EQ(list.size(), 1u);
}

TEST_F(UserNotes, OrderFollowsTimeAndModifyMovesOnlyOnANewTime) {
  const CMerchKey key(1, u"300500");
  std::vector<T_UserNoteInfo> list;
  Store().QueryNotes(key, list);
  T_UserNoteInfo a = Note(key, 500, u"a"), b = Note(key, 500, u"b"), c = Note(key, 100, u"c");
  ASSERT_TRUE(Store().AddNote(a));
  ASSERT_TRUE(Store().AddNote(b));  // same time: before a
  ASSERT_TRUE(Store().AddNote(c));
  auto titles = [&] {
    Store().QueryNotes(key, list);
    CString s;
    for (const T_UserNoteInfo& n : list) s += n.m_StrTitle;
    return s;
  };
  EXPECT_EQ(titles(), CString(u"cba"));
  c.m_StrTitle = u"C";
  ASSERT_TRUE(Store().ModifyNote(c));
  EXPECT_EQ(titles(), CString(u"Cba"));
  c.m_Time = CGmtTime(900);
  ASSERT_TRUE(Store().ModifyNote(c));
  EXPECT_EQ(titles(), CString(u"baC"));
  T_UserNoteInfo stranger = Note(key, 1, u"x");
  // An id the store never gave out: the merch has notes, but none matches, so nothing is modified.
  stranger.m_uiId = 12345;
  EXPECT_FALSE(Store().ModifyNote(stranger));
}

TEST_F(UserNotes, LastDeletedNoteRemovesOnlyItsMerchFolder) {
  const CMerchKey key(1, u"600100"), other(1, u"600200"), sly(1, u"../../..");
  std::vector<T_UserNoteInfo> list;
  T_UserNoteInfo one = Note(key, 10, u"一", u"正文"), two = Note(key, 20, u"二", u"正文");
  T_UserNoteInfo kept = Note(other, 10, u"留");
  T_UserNoteInfo odd = Note(sly, 10, u"怪", u"正文");
  // Pointers, not copies, so that the ids AddNote assigns reach one and two for the deletions
  // below.
  for (T_UserNoteInfo* n : {&one, &two, &kept, &odd}) {
    Store().QueryNotes(n->m_MerchKey, list);
    ASSERT_TRUE(Store().AddNote(*n));
  }
  // a code with separators stays one folder inside the note folder
  CString slyDir;
  ASSERT_TRUE(Store().GetNoteDir(sly, slyDir));
  EXPECT_EQ(slyDir.Left(Store().GetUserNoteRoot().GetLength()), Store().GetUserNoteRoot());
  // The separators are encoded. Left as they are, note/1/../../.. would climb from 1 through note
  // and notetaker to private, and deleting the folder would take all of that along.
  EXPECT_EQ(slyDir.Mid(Store().GetUserNoteRoot().GetLength()), CString(u"1/..%2F..%2F../"));

  Store().DeleteNote(one);
  EXPECT_TRUE(std::filesystem::exists(Folder("1", "600100") / "600100.nhd"));
  Store().DeleteNote(two);
  EXPECT_FALSE(std::filesystem::exists(Folder("1", "600100")));
  // The cached entry goes together with the folder.
  EXPECT_EQ(Store().PLookup(key), nullptr);
  EXPECT_TRUE(std::filesystem::exists(Folder("1", "600200") / "600200.nhd"));

  EXPECT_EQ(Store().DeleteMerchNotes(sly), 1);
  EXPECT_TRUE(std::filesystem::exists(Folder("1", "600200") / "600200.nhd"));
  EXPECT_TRUE(std::filesystem::exists(InstallDir() / "private" / "notetaker"));
  // An empty code names no merch folder, so nothing is deleted.
  EXPECT_EQ(Store().DeleteMerchNotes(CMerchKey(1, u"")), 0);
}

TEST_F(UserNotes, WeatherNamesAndEmptyCodes) {
  // clang-format off
  const std::vector<std::pair<int, const char16_t*>> names = {{0, u"晴"}, {1, u"阴"}, {2, u"雨"}, {3, u"雪"}, {4, u"晴"}, {-1, u"晴"}};
  // clang-format on
  for (const auto& [w, name] : names) EXPECT_EQ(GetNoteWeatherName(w), CString(name));
  T_UserNoteInfo n = Note(CMerchKey(1, u""), 1, u"x");
  // Without a code there is no head file path, so the note is refused.
  EXPECT_FALSE(Store().AddNote(n));
  EXPECT_TRUE(Store().GetNoteHeadFile(n.m_MerchKey).IsEmpty());
}

}  // namespace
