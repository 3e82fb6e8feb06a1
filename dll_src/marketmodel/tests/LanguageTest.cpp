/*
 * Takes the process-wide language object from its setup file through to translated strings,
 * dialogs and menus. The fixture writes a traditional and a simplified language file, and each
 * test writes the setup file that picks one before calling Initialize. Lookups then go to the
 * loaded table and fall back to fixed phrases or to the caller's default. List numbers the
 * languages as menu commands, and Set switches by such a command or by language identifier. Since
 * all tests share one object, SetUp puts its state back by hand.
 */
#include "Language.h"

#include "CodePage.h"
#include "Menu.h"
#include "TempInstall.h"
#include "UtilTool.h"
#include "WindowManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Language files go to "language" beside the test program, under names of
// this process; the setup file to the temporary installation.
class LanguageTest : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    qtest::TempInstallTest::SetUp();
    const CString run = CUtilTool::GetInistance().GetCurrentRunPath();
    folder = fs::path(qtsys::WideToUtf8(std::u16string_view(run.GetString(), (size_t)run.GetLength()))) / "language";
    fs::create_directories(folder);
    // The language folder is shared by every process started from this directory; the process id
    // keeps parallel runs from overwriting or deleting each other's files. The tag must be set
    // before the file names below are built.
    tag = std::to_string(getpid());
    Write(folder / ("t" + tag + ".xml"), Traditional());
    Write(folder / ("s" + tag + ".xml"), Simplified());
    // the process-wide object as on a new one: each test starts from no language
    CLanguage& l = CLanguage::GetInistance();
    // Clear is followed by resetting the public members one by one, so that menu numbering, the
    // checked command and the language list of an earlier test do not leak into this one.
    l.Clear();
    l.m_xmlSetup.Clear();
    l.m_iLanguageId = -1;
    l.m_uiCheckedMenuId = l.m_uiLastMenuId = CLanguage::KFirstLanguageMenuId;
    l.m_uiDefaultLanguageId = 0;
    l.m_StrLanguageFile.Empty();
    l.m_aMenuEntry.clear();
    l.m_aLanguageList.clear();
  }
  void TearDown() override {
    // Removes just this process's files and leaves the folder, which another run may be using.
    fs::remove(folder / ("t" + tag + ".xml"));
    fs::remove(folder / ("s" + tag + ".xml"));
    qtest::TempInstallTest::TearDown();
  }
  // A failed ASSERT_TRUE records the failure and returns from this helper only; the calling test
  // goes on.
  static void Write(const fs::path& p, const std::string& text) { ASSERT_TRUE(qtest::WriteFile(p, text)); }
  // The default is always 2052; tSelected is the mark on the traditional item, and extra appends
  // further items after the two fixed ones. Call it before Initialize.
  void WriteSetup(const std::string& tSelected, const std::string& extra = "") {
    Write("CONFIG/LanguageSetup.xml",
          "<?xml version=\"1.0\" encoding=\"utf-8\"?><XMLDATA app=\"qintor\"><Language Default=\"2052\">"
          "<LanguageItem Id=\"2052\" Name=\"s" + tag + ".xml\" DescriptionCH=\"简体中文\" DescriptionZH=\"簡體中文\" Selected=\"0\"/>"
          "<LanguageItem Id=\"3076\" Name=\"t" + tag + ".xml\" DescriptionCH=\"繁体中文\" DescriptionZH=\"繁體中文\" Selected=\"" +
              tSelected + "\"/>" + extra + "</Language></XMLDATA>");
  }
  // The entries cover the awkward cases: a repeated key, line breaks written as backslash
  // sequences, and a string nested in another. Dialog item 0 is the caption. A menu key such as
  // 128|0|0 is a path of pop-up positions under menu 128, while a plain number like 32771 is a
  // command.
  static std::string Traditional() {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><XMLDATA><Language LanguageID=\"3076\" FontName=\"新宋体\" FontSize=\"9\">"
           "<Resource>"
           "<DialogGroup><Dialog ResID=\"103\"><DialogItem ResID=\"0\" Content=\"登入\"/>"
           "<DialogItem ResID=\"1001\" Content=\"帳號\"/></Dialog></DialogGroup>"
           "<MenuGroup><Menu ResID=\"128\"><MenuItem ResID=\"128|0\" Content=\"檔案\"/>"
           "<MenuItem ResID=\"128|0|0\" Content=\"最近檔案\"/><MenuItem ResID=\"128|1\" Content=\"說明\"/>"
           "<MenuItem ResID=\"32771\" Content=\"開啟\"/></Menu></MenuGroup>"
           "<StringGroup><String ResID=\"MainFrm_1_0\" Content=\"主選單\"/>"
           "<String ResID=\"MainFrm_1_0\" Content=\"第二\"/>"
           "<String ResID=\"Lines_2_0\" Content=\"甲\\n乙\"/><String ResID=\"Lines_3_0\" Content=\"丙\\r\\n丁\"/>"
           "<String ResID=\"与(AND)\" Content=\"且\"><String ResID=\"Nested_4_0\" Content=\"內層\"/></String>"
           "</StringGroup></Resource></Language></XMLDATA>";
  }
  // Holds a single string, enough to show that a switch replaced the loaded table.
  static std::string Simplified() {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><XMLDATA><Language LanguageID=\"2052\"><Resource>"
           "<StringGroup><String ResID=\"MainFrm_1_0\" Content=\"主菜单\"/></StringGroup></Resource></Language></XMLDATA>";
  }
  std::string SetupText() { return qtest::ReadFile("CONFIG/LanguageSetup.xml"); }
  fs::path folder;
  std::string tag;
};

TEST_F(LanguageTest, TranslationsOfTheChosenLanguage) {
  CLanguage& l = CLanguage::GetInistance();
  EXPECT_EQ(l.TranslateText(u"MainFrm_1_0", u"默认"), CString(u"默认"));  // before Initialize
  WriteSetup("TRUE");
  EXPECT_EQ(l.Initialize(nullptr), 0);
  ASSERT_TRUE(l.isHKChinese());
  EXPECT_NE(l.GetLanguageFont(), nullptr);
  struct Case {
    const char16_t* key;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"MainFrm_1_0", u"主選單"},        // the first entry of a key wins
      {u"mainfrm_1_0", u"默认"},          // keys are case-sensitive
      {u"Lines_2_0", u"甲\n乙"},
      {u"Lines_3_0", u"丙\r\n丁"},
      {u"Nested_4_0", u"內層"},
      {u"与(AND)", u"且"},                // a table entry wins over the fixed phrases
      {u"总成交量/额(万)", u"總成交量/額"},  // a fixed phrase, without the rest of the key
      {u"Missing_9_9", u"默认"},
  };
  for (const Case& c : cases) EXPECT_EQ(l.TranslateText(c.key, u"默认"), CString(c.expected)) << (const char*)c.key;
  EXPECT_EQ(LgTranslateTextDef(u"买价/卖价"), CString(u"買價/賣價"));
  // The control comes first and the dialog second. Swapped, as in the next line, the pair matches
  // no entry and gives an empty string, not a default.
  EXPECT_EQ(l.TranslateDiadlgString(1001, 103), CString(u"帳號"));
  EXPECT_EQ(l.TranslateDiadlgString(103, 1001), CString());

  // traditional in force: texts go to traditional characters
  EXPECT_EQ(LgConvertTS(u"总成交量"), CString(u"總成交量"));
  // The flag asks for simplified characters whatever language is in force; without it the
  // direction follows the current language.
  EXPECT_EQ(l.ConvertTS(u"總成交量", true), CString(u"总成交量"));
  EXPECT_EQ(LgConvertTS(u""), CString(u""));
  EXPECT_EQ(LgConvertTS(u"IF2403 abc"), CString(u"IF2403 abc"));

  // switching to simplified by identifier
  l.Set(2052u);
  EXPECT_TRUE(l.IsChinese());
  EXPECT_EQ(l.TranslateText(u"MainFrm_1_0", u"默认"), CString(u"主菜单"));
  EXPECT_EQ(LgConvertTS(u"總成交量"), CString(u"总成交量"));
  // the default language leaves no item marked
  EXPECT_EQ(SetupText().find("Selected=\"1\""), std::string::npos);
}

TEST_F(LanguageTest, ListNumbersTheLanguagesAndSetSwitches) {
  // Two incomplete items join the fixed ones: 1033 has an empty simplified name, and 1041 lacks
  // the traditional name altogether.
  WriteSetup("1", "<LanguageItem Id=\"1033\" Name=\"\" DescriptionCH=\"\" DescriptionZH=\"English\"/>"
                  "<LanguageItem Id=\"1041\" Name=\"x.xml\" DescriptionCH=\"日文\"/>");
  CLanguage& l = CLanguage::GetInistance();
  l.Initialize(nullptr);
  l.InitLanguageList();
  EXPECT_EQ(l.GetLanguageListCount(), 4);
  EXPECT_EQ(l.GetLangeNameFromList(1), CString(u"繁體中文"));  // traditional in force
  // Positions count from 0, so the four items are 0 to 3; -1 and 4 below are just outside and give
  // empty strings.
  EXPECT_EQ(l.GetLangeIdFromList(3), CString(u"1041"));
  EXPECT_EQ(l.GetLangeNameFromList(-1), CString());
  EXPECT_EQ(l.GetLangeIdFromList(4), CString());

  // traditional names: all four have one
  EXPECT_EQ(l.List(nullptr), 2521u);
  ASSERT_EQ(l.m_aMenuEntry.size(), 3u);  // the fourth has no DescriptionZH
  // In an entry the first string is the command number, the second the selected mark and the third
  // the language identifier.
  EXPECT_EQ(l.m_aMenuEntry[0].m_StrFirst, CString(u"2520"));
  EXPECT_EQ(l.m_aMenuEntry[1].m_StrSecond, CString(u"1"));
  EXPECT_EQ(l.m_aMenuEntry[2].m_StrThird, CString(u"1033"));
  // a second List goes on numbering
  l.List(nullptr);
  // The first call used 2520 to 2522 for its three entries, so this one starts at 2523. Command
  // numbers must be taken from the latest List.
  EXPECT_EQ(l.m_aMenuEntry[0].m_StrFirst, CString(u"2523"));

  // the command of the first entry switches to simplified Chinese
  l.Set(nullptr, 2523);
  EXPECT_TRUE(l.IsChinese());
  EXPECT_EQ(l.m_uiCheckedMenuId, 2523u);
  // The mark moves within the entries already built, without another List, and the choice is also
  // written to the setup file, as checked next.
  EXPECT_EQ(l.m_aMenuEntry[0].m_StrSecond, CString(u"1"));
  EXPECT_EQ(l.m_aMenuEntry[1].m_StrSecond, CString(u"0"));
  const std::string setup = SetupText();
  EXPECT_NE(setup.find("Id=\"2052\" Name=\"s" + tag + ".xml\" DescriptionCH=\"简体中文\" DescriptionZH=\"簡體中文\" Selected=\"1\""),
            std::string::npos);

  // a command outside the range means the default language
  l.Set(nullptr, 2519);
  EXPECT_EQ(l.m_uiCheckedMenuId, 2519u);
  EXPECT_TRUE(l.IsChinese());
  EXPECT_EQ(SetupText().find("Selected=\"1\""), std::string::npos);
}

// Passing everything to DefWindowProcW is enough here, as the default handling stores and returns
// window text.
LRESULT CALLBACK Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

TEST_F(LanguageTest, ADialogIsTranslatedInPlace) {
  WriteSetup("1");
  CLanguage& l = CLanguage::GetInistance();
  l.Initialize(nullptr);
  WNDCLASSW wc = {};
  wc.lpfnWndProc = Plain;
  wc.lpszClassName = u"LanguageTestDialog";
  RegisterClassW(&wc);
  HWND dlg = CreateWindowExW(0, wc.lpszClassName, u"登录", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(dlg, nullptr);
  // For a child window the menu argument carries the control identifier, here 1001, which has an
  // entry under dialog 103. The next control, 1002, has none and must keep its text.
  HWND account = CreateWindowExW(0, wc.lpszClassName, u"账号", WS_CHILD, 0, 0, 50, 20, dlg, (HMENU)(UINT_PTR)1001, nullptr, nullptr);
  HWND other = CreateWindowExW(0, wc.lpszClassName, u"密码", WS_CHILD, 0, 30, 50, 20, dlg, (HMENU)(UINT_PTR)1002, nullptr, nullptr);
  // Without an identifier this control reports 0, the same number as the caption entry. It must
  // stay unchanged, so entry 0 applies to the dialog window alone.
  HWND noId = CreateWindowExW(0, wc.lpszClassName, u"无号", WS_CHILD, 0, 60, 50, 20, dlg, nullptr, nullptr, nullptr);
  l.TranslateDialog(dlg, MAKEINTRESOURCEW(103));
  auto text = [](HWND h) {
    WCHAR b[64] = {};
    GetWindowTextW(h, b, 64);
    return CString(b);
  };
  EXPECT_EQ(text(dlg), CString(u"登入"));
  EXPECT_EQ(text(account), CString(u"帳號"));
  EXPECT_EQ(text(other), CString(u"密码"));
  EXPECT_EQ(text(noId), CString(u"无号"));
  EXPECT_EQ(GetDlgCtrlID(account), 1001);
  // Destroying the parent also destroys its three child windows.
  DestroyWindow(dlg);
}

// The flags decide whether item is a position or a command identifier.
CString MenuText(HMENU m, UINT item, UINT flags) {
  WCHAR b[64] = {};
  GetMenuStringW(m, item, b, 64, flags);
  return CString(b);
}

TEST_F(LanguageTest, AMenuIsTranslatedInPlaceByCommandAndPopUpPath) {
  WriteSetup("1");
  CLanguage& l = CLanguage::GetInistance();
  l.Initialize(nullptr);
  ASSERT_TRUE(l.isHKChinese());
  HMENU bar = CreateMenu(), file = CreatePopupMenu(), recent = CreatePopupMenu(), help = CreatePopupMenu();
  AppendMenuW(recent, MF_STRING, 32772, u"清除");
  AppendMenuW(file, MF_STRING, 32771, u"打开");
  // The separator puts the pop-up that follows at position 2, yet its path is 128|0|0, because
  // only pop-ups are counted.
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_POPUP, (UINT_PTR)recent, u"最近文件");
  AppendMenuW(bar, MF_POPUP, (UINT_PTR)file, u"文件");
  AppendMenuW(bar, MF_SEPARATOR, 0, nullptr);  // not counted among the pop-ups
  // The same command as in the file menu, but grayed, to show that translating changes the text
  // and leaves state and identifier alone.
  AppendMenuW(bar, MF_STRING | MF_GRAYED, 32771, u"打开");
  AppendMenuW(bar, MF_POPUP, (UINT_PTR)help, u"帮助");
  l.TranslateMenu(bar, MAKEINTRESOURCEW(128));
  EXPECT_EQ(MenuText(bar, 0, MF_BYPOSITION), CString(u"檔案"));
  // Position 3 on the bar, after a separator and a command, is still only the second pop-up,
  // counted from 0.
  EXPECT_EQ(MenuText(bar, 3, MF_BYPOSITION), CString(u"說明"));    // the second pop-up: 128|1
  EXPECT_EQ(MenuText(file, 2, MF_BYPOSITION), CString(u"最近檔案"));  // 128|0|0
  EXPECT_EQ(MenuText(file, 0, MF_BYPOSITION), CString(u"開啟"));    // one entry serves the command everywhere
  EXPECT_EQ(MenuText(bar, 2, MF_BYPOSITION), CString(u"開啟"));
  EXPECT_EQ(MenuText(recent, 32772, MF_BYCOMMAND), CString(u"清除"));  // no entry: unchanged
  EXPECT_EQ(GetMenuItemID(bar, 2), 32771u);
  EXPECT_TRUE(GetMenuState(bar, 2, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR);
  // The submenu must be the same handle as before; a rebuilt item could lose it.
  EXPECT_EQ(GetSubMenu(file, 2), recent);
  // Destroying the bar destroys its attached pop-ups too, so they are not freed separately.
  DestroyMenu(bar);
}

TEST_F(LanguageTest, ListFillsTheLanguageMenuAndSetMovesItsRadioMark) {
  WriteSetup("1");
  CLanguage& l = CLanguage::GetInistance();
  l.Initialize(nullptr);
  l.m_uiLastMenuId = CLanguage::KFirstLanguageMenuId;  // as on a new object
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 100, u"Other");
  EXPECT_EQ(l.List(menu), 2521u);
  // One item was there already; List adds a separator and the two languages, making four.
  ASSERT_EQ(GetMenuItemCount(menu), 4);
  EXPECT_TRUE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(MenuText(menu, 2520, MF_BYCOMMAND), CString(u"簡體中文"));
  EXPECT_TRUE(GetMenuState(menu, 2521, MF_BYCOMMAND) & MF_CHECKED);
  // the command form takes the display name from the menu
  l.Set(menu, 2520);
  EXPECT_TRUE(l.IsChinese());
  EXPECT_TRUE(GetMenuState(menu, 2520, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(GetMenuState(menu, 2521, MF_BYCOMMAND) & MF_CHECKED);
  // relabelled for the script now in force
  l.ListExt(menu);
  EXPECT_EQ(MenuText(menu, 2520, MF_BYCOMMAND), CString(u"简体中文"));
  EXPECT_EQ(MenuText(menu, 2521, MF_BYCOMMAND), CString(u"繁体中文"));
  DestroyMenu(menu);
}

}  // namespace
