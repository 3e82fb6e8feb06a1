// The common dialogs through their test hook: scripted choices go through
// the dialogs' own checks (default extension, files that must exist, the
// overwrite prompt answered by the message-box hook, small buffers), and
// every call is recorded.
#include "CommonDialogs.h"

#include "TempInstall.h"

#include <gtest/gtest.h>

namespace {

class CommonDialogsTest : public ::testing::Test {
 protected:
  // Scripts and logs are shared by the whole process, so leftovers from an earlier test would be
  // used or counted here. The files made below are the ones that count as existing in the tests.
  void SetUp() override {
    QtClearCommonDialogLog();
    QtClearCommonDialogScript();
    QtClearMessageBoxLog();
    QtClearMessageBoxScript();
    ASSERT_TRUE(qtest::WriteFile(dir / "报表" / "一月.xls", "a"));
    ASSERT_TRUE(qtest::WriteFile(dir / "报表" / "二月.xls", "b"));
    ASSERT_TRUE(qtest::WriteFile(dir / "notes.txt", "c"));
  }
  void TearDown() override {
    QtClearCommonDialogScript();
    QtClearMessageBoxScript();
  }
  // An answer that accepts the dialog with these typed names; a cancel is made by setting ok to
  // false instead.
  static QtCommonDialogAnswer Names(std::vector<std::u16string> names) {
    QtCommonDialogAnswer a;
    a.names = std::move(names);
    return a;
  }
  std::u16string Dir(const std::string& rel = "") const {
    return qtsys::Utf8ToWide((rel.empty() ? dir.path() : dir / rel).string());
  }
  qtest::TempDir dir;
};

}  // namespace

TEST_F(CommonDialogsTest, SaveAddsTheExtensionAndAsksBeforeReplacing) {
  struct Case {
    std::u16string typed;
    int overwriteAnswer;  // 0: no question expected
    bool ok;
    std::string want;     // relative to the folder
  } cases[] = {
      {u"三月", 0, true, "报表/三月.xls"},
      {u"一月", IDYES, true, "报表/一月.xls"},
      {u"一月.xls", IDNO, false, ""},
      {u"../notes.txt", IDYES, true, "notes.txt"},  // a name with its own extension keeps it
      {u"missing/四月", 0, false, ""},              // the path must exist
  };
  for (const Case& c : cases) {
    QtClearMessageBoxLog();
    QtClearMessageBoxScript();
    if (c.overwriteAnswer) QtScriptMessageBox(c.overwriteAnswer, u"要替换它吗");
    // Scripted in every round, though it is the missing folder that calls for it. The clearing at
    // the top of the loop drops an answer that was not used.
    QtScriptMessageBox(IDOK, u"路径不存在");
    QtScriptCommonDialog(QtCommonDialogKind::Save, Names({c.typed}));
    CFileDialog dlg(FALSE, u"xls", u"同步到Excel数据.xls", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    u"Microsoft Office Excel工作簿(*.xls)|*.xls||");
    // The dialog keeps only the pointer, so this string has to live until DoModal returns.
    std::u16string folder = Dir("报表");
    dlg.m_ofn.lpstrInitialDir = folder.c_str();
    std::string label(c.typed.begin(), c.typed.end());
    ASSERT_EQ(dlg.DoModal(), c.ok ? IDOK : IDCANCEL) << label;
    if (c.ok) {
      EXPECT_EQ(std::u16string(dlg.GetPathName()), Dir(c.want));
      EXPECT_EQ(dlg.GetFileExt(), CString(c.want.substr(c.want.size() - 3) == "xls" ? u"xls" : u"txt"));
    }
    auto boxes = QtMessageBoxLog();
    // Looks for the overwrite question by its text, since a round may log another box, such as the
    // one about the missing path.
    bool asked = std::any_of(boxes.begin(), boxes.end(),
                             [](const QtMessageBoxRecord& r) { return r.text.find(u"要替换它吗") != std::u16string::npos; });
    EXPECT_EQ(asked, c.overwriteAnswer != 0) << label;
  }
  auto log = QtCommonDialogLog();
  // The two refused saves are logged as well, so five cases give five records, oldest first. The
  // filter passed with "||" at its end is recorded with a single "|".
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0].kind, QtCommonDialogKind::Save);
  EXPECT_TRUE(log[0].scripted);
  EXPECT_EQ(log[0].defaultExt, u"xls");
  EXPECT_EQ(log[0].filter, u"Microsoft Office Excel工作簿(*.xls)|*.xls|");
  EXPECT_EQ(log[0].initialFolder, Dir("报表"));
  EXPECT_EQ(log[0].fileName, u"同步到Excel数据.xls");
}

TEST_F(CommonDialogsTest, OpenChecksExistenceAndReturnsSeveralFiles) {
  std::u16string folder = Dir("报表");
  WCHAR buf[512] = {0};
  OPENFILENAMEW o{};
  o.lStructSize = sizeof o;
  o.lpstrFile = buf;
  o.nMaxFile = 512;
  o.lpstrInitialDir = folder.c_str();
  o.lpstrFilter = u"Excel (*.xls)\0*.xls\0All (*.*)\0*.*\0\0";
  o.Flags = OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_EXPLORER;

  QtScriptMessageBox(IDOK, u"找不到文件");
  QtScriptCommonDialog(QtCommonDialogKind::Open, Names({u"五月.xls"}));
  // The name fails OFN_FILEMUSTEXIST: the message box is answered from the script and the call
  // returns false.
  EXPECT_FALSE(GetOpenFileNameW(&o));
  EXPECT_EQ(CommDlgExtendedError(), 0u);  // a refusal, not an error

  QtScriptCommonDialog(QtCommonDialogKind::Open, Names({u"一月.xls", u"二月.xls"}));
  ASSERT_TRUE(GetOpenFileNameW(&o));
  // With several names the buffer holds the folder and then each name, all ended by a null, so
  // reading it as one string gives the folder alone. "一月.xls" takes 6 characters and a null, so
  // the second name starts 7 after the first.
  EXPECT_EQ(std::u16string(buf), folder);
  EXPECT_EQ(std::u16string(buf + o.nFileOffset), u"一月.xls");
  EXPECT_EQ(std::u16string(buf + o.nFileOffset + 7), u"二月.xls");

  QtScriptCommonDialog(QtCommonDialogKind::Open, Names({u"一月.xls"}));
  ASSERT_TRUE(GetOpenFileNameW(&o));
  // With a single name the buffer holds one full path, and the offsets point into it.
  EXPECT_EQ(std::u16string(buf), folder + u"/一月.xls");
  EXPECT_EQ(std::u16string(buf + o.nFileOffset), u"一月.xls");
  EXPECT_EQ(std::u16string(buf + o.nFileExtension), u"xls");

  // a buffer too small is an error that says the size it needs
  WCHAR tiny[4];
  o.lpstrFile = tiny;
  o.nMaxFile = 4;
  QtScriptCommonDialog(QtCommonDialogKind::Open, Names({u"一月.xls"}));
  EXPECT_FALSE(GetOpenFileNameW(&o));
  EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
  // The needed size is written into the first character of the buffer: the folder, 1 for the
  // slash, 6 for the name and 1 for the null, hence size + 8.
  EXPECT_EQ(tiny[0], WCHAR(folder.size() + 8));

  // a cancel
  QtCommonDialogAnswer cancel;
  cancel.ok = false;
  QtScriptCommonDialog(QtCommonDialogKind::Open, cancel);
  // Puts the large buffer back, so that this failure comes from the cancel and not from the size.
  o.lpstrFile = buf;
  o.nMaxFile = 512;
  EXPECT_FALSE(GetOpenFileNameW(&o));
  // One record for each call: the refused name, the two files, the single file, the small buffer
  // and the cancel.
  EXPECT_EQ(QtCommonDialogLog().size(), 5u);
}

TEST_F(CommonDialogsTest, ColourAndFontAnswersReachTheCaller) {
  QtCommonDialogAnswer a;
  a.color = RGB(12, 34, 56);
  QtScriptCommonDialog(QtCommonDialogKind::Color, a);
  CColorDialog cd(RGB(255, 0, 0));
  EXPECT_EQ(cd.DoModal(), IDOK);
  EXPECT_EQ(cd.GetColor(), RGB(12, 34, 56));
  auto log = QtCommonDialogLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].kind, QtCommonDialogKind::Color);
  // The log holds the chosen colour, not the red the dialog started with.
  EXPECT_EQ(log[0].color, RGB(12, 34, 56));

  QtCommonDialogAnswer f;
  std::u16string face = u"微软雅黑";
  std::copy(face.begin(), face.end(), f.font.lfFaceName);
  f.font.lfHeight = -16;
  f.font.lfWeight = FW_BOLD;
  QtScriptCommonDialog(QtCommonDialogKind::Font, f);
  LOGFONTW init{};
  init.lfHeight = -12;
  CFontDialog fd(&init);
  EXPECT_EQ(fd.DoModal(), IDOK);
  EXPECT_EQ(fd.GetFaceName(), CString(u"微软雅黑"));
  // GetSize counts in tenths of a point: 16 pixels at 96 per inch are 12 points, so 120. The
  // starting font of 12 pixels would have given 90.
  EXPECT_EQ(fd.GetSize(), 120);  // 16 px is 12 pt
  EXPECT_TRUE(fd.IsBold());
}
