// The file dialog operated as a user would: names typed into it and Enter,
// a folder entered by typing its name, the list walked with the arrow keys,
// and the dialog saved as a picture ("file_dialog.png" in the test's working
// folder) for a person to look at.
#include "CommonDialogs.h"
#include "ControlTestSupport.h"
#include "MessageBox.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using ctltest::Chord;
using ctltest::Key;

constexpr int kFolderLabel = 1120;  // the dialog's own control ids
constexpr int kList = 1122;
constexpr int kName = 1123;

std::u16string ItemText(HWND d, int id) {
  WCHAR buf[512] = {0};
  GetDlgItemTextW(d, id, buf, 512);
  return buf;
}

std::vector<std::u16string> ListItems(HWND d) {
  std::vector<std::u16string> out;
  HWND list = GetDlgItem(d, kList);
  LRESULT n = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    WCHAR buf[256] = {0};
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    out.emplace_back(buf);
  }
  return out;
}

class FileDialogInput : public ::testing::Test {
 protected:
  void SetUp() override {
    QtClearCommonDialogLog();
    QtClearCommonDialogScript();
    QtClearMessageBoxLog();
    QtClearMessageBoxScript();
    ASSERT_TRUE(qtest::WriteFile(dir / "报表" / "一月.xls", "a"));
    ASSERT_TRUE(qtest::WriteFile(dir / "报表" / "二月.xls", "b"));
    ASSERT_TRUE(qtest::WriteFile(dir / "报表" / "说明.txt", "c"));
    ASSERT_TRUE(qtest::WriteFile(dir / "notes.txt", "d"));
    owner = guard(wintest::MakeTop(60, 40, 640, 480));
    // each idle moment of the dialog runs the next step, with the dialog
    wintest::Recorder::Get().handlers[owner] = [this](HWND, UINT m, WPARAM w, LPARAM l, LRESULT*) {
      if (m == WM_ENTERIDLE && w == MSGF_DIALOGBOX && next < steps.size()) {
        ownerDisabled = ownerDisabled && !IsWindowEnabled(owner);
        steps[next++](reinterpret_cast<HWND>(l));
      }
      return false;
    };
  }
  void TearDown() override {
    wintest::Recorder::Get().handlers.erase(owner);
    QtClearMessageBoxScript();
  }
  std::u16string Dir(const std::string& rel = "") const {
    return qtsys::Utf8ToWide((rel.empty() ? dir.path() : dir / rel).string());
  }
  qtest::TempDir dir;
  wintest::WindowGuard guard;
  HWND owner = nullptr;
  std::vector<std::function<void(HWND)>> steps;
  size_t next = 0;
  bool ownerDisabled = true;
};

}  // namespace

TEST_F(FileDialogInput, SaveByTypingAFolderThenANameAndEnter) {
  std::u16string typedOver, shownFolder, afterFolder, nameAfterRefusal;
  std::vector<std::u16string> inFolder;
  HWND dialog = nullptr;
  // the typed name replaces the selected default name; a folder's name and
  // Enter opens the folder
  steps.push_back([&](HWND d) {
    dialog = d;
    typedOver = ItemText(d, kName);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, kName));
    QtInjectInputMethodText(d, u"报表");
    Key(d, VK_RETURN);
  });
  // an existing name: the overwrite question (answered No) keeps the dialog
  steps.push_back([&](HWND d) {
    shownFolder = ItemText(d, kFolderLabel);
    afterFolder = ItemText(d, kName);
    inFolder = ListItems(d);
    UpdateWindow(d);
    auto file = std::filesystem::current_path() / "file_dialog.png";
    EXPECT_TRUE(QtSaveWindowImage(d, file.u16string().c_str()));
    QtInjectInputMethodText(d, u"一月");
    Key(d, VK_RETURN);
  });
  // a new name typed over the old one: accepted with the default extension
  steps.push_back([&](HWND d) {
    nameAfterRefusal = ItemText(d, kName);
    Chord(d, VK_CONTROL, 'A');
    QtInjectInputMethodText(d, u"三月");
    Key(d, VK_RETURN);
  });
  QtScriptMessageBox(IDNO, u"要替换它吗");
  CFileDialog dlg(FALSE, u"xls", u"同步到Excel数据.xls", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  u"Microsoft Office Excel工作簿(*.xls)|*.xls|所有文件(*.*)|*.*||", CWnd::FromHandle(owner));
  std::u16string folder = Dir();
  dlg.m_ofn.lpstrInitialDir = folder.c_str();
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(next, steps.size());
  EXPECT_EQ(typedOver, u"同步到Excel数据.xls");
  EXPECT_EQ(shownFolder, Dir("报表"));
  EXPECT_EQ(afterFolder, u"");
  // the filter shows the workbooks only
  EXPECT_EQ(inFolder, (std::vector<std::u16string>{u"一月.xls", u"二月.xls"}));
  EXPECT_EQ(nameAfterRefusal, u"一月");
  EXPECT_EQ(std::u16string(dlg.GetPathName()), Dir("报表/三月.xls"));
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_FALSE(IsWindow(dialog));
  auto boxes = QtMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find(u"一月.xls"), std::u16string::npos);
  auto log = QtCommonDialogLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_FALSE(log[0].scripted);
  EXPECT_TRUE(log[0].result);
  ASSERT_EQ(log[0].chosen.size(), 1u);
  EXPECT_EQ(log[0].chosen[0], Dir("报表/三月.xls"));
}

TEST_F(FileDialogInput, OpenByArrowKeysInTheListAndEnterAndEscapeCancels) {
  std::u16string nameAfterArrows;
  // Shift+Tab from the name reaches the list; the arrows select and fill the name
  steps.push_back([&](HWND d) {
    Chord(d, VK_SHIFT, VK_TAB);
    Key(d, VK_DOWN);
    Key(d, VK_DOWN);
  });
  steps.push_back([&](HWND d) {
    EXPECT_EQ(GetFocus(), GetDlgItem(d, kList));
    nameAfterArrows = ItemText(d, kName);
    Key(d, VK_RETURN);
  });
  std::u16string folder = Dir("报表");
  WCHAR buf[512] = {0};
  OPENFILENAMEW o{};
  o.lStructSize = sizeof o;
  o.hwndOwner = owner;
  o.lpstrFile = buf;
  o.nMaxFile = 512;
  o.lpstrInitialDir = folder.c_str();
  o.lpstrFilter = u"Excel (*.xls)\0*.xls\0All (*.*)\0*.*\0\0";
  o.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  ASSERT_TRUE(GetOpenFileNameW(&o));
  EXPECT_EQ(nameAfterArrows, u"二月.xls");
  EXPECT_EQ(std::u16string(buf), folder + u"/二月.xls");

  // a name that does not exist is refused with a message; Escape then cancels
  steps.clear();
  next = 0;
  steps.push_back([&](HWND d) {
    QtInjectInputMethodText(d, u"五月.xls");
    Key(d, VK_RETURN);
  });
  steps.push_back([&](HWND d) { Key(d, VK_ESCAPE); });
  QtScriptMessageBox(IDOK, u"找不到文件");
  buf[0] = 0;
  EXPECT_FALSE(GetOpenFileNameW(&o));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(next, steps.size());
  auto boxes = QtMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].scripted);
  EXPECT_TRUE(IsWindowEnabled(owner));
}
