// The resource compiler: the test script (TestResources.rc, compiled into
// this program) gives the Win32 layouts the loaders read, and bad scripts
// fail the compiler with the file and line.
#include "Dialog.h"
#include "Resources.h"
#include "TestResourceIds.h"

#include "TempInstall.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sys/wait.h>

namespace {

std::vector<BYTE> Bytes(LPCWSTR type, int id) {
  HRSRC r = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type);
  if (!r) return {};
  const BYTE* p = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, r)));
  return std::vector<BYTE>(p, p + SizeofResource(nullptr, r));
}

WORD W(const std::vector<BYTE>& b, size_t at) { return WORD(b[at] | (b[at + 1] << 8)); }
DWORD D(const std::vector<BYTE>& b, size_t at) { return DWORD(W(b, at)) | (DWORD(W(b, at + 2)) << 16); }
std::u16string S(const std::vector<BYTE>& b, size_t at, size_t* end = nullptr) {
  std::u16string s;
  while (W(b, at)) {
    s.push_back(char16_t(W(b, at)));
    at += 2;
  }
  if (end) *end = at + 2;
  return s;
}

}  // namespace

TEST(ResourceScript, DialogTemplateKeepsEveryFieldOfTheScript) {
  std::vector<BYTE> b = Bytes(RT_DIALOG, IDD_ORDER);
  ASSERT_FALSE(b.empty());
  QtDialogTemplate t;
  std::u16string why;
  ASSERT_TRUE(QtParseDialogTemplate(b.data(), b.size(), &t, &why)) << std::string(why.begin(), why.end());
  EXPECT_TRUE(t.extended);
  EXPECT_EQ(t.style, DWORD(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT));
  EXPECT_EQ(t.caption, u"下单 Order");
  EXPECT_EQ(t.face, u"宋体");
  EXPECT_EQ(t.pointSize, 9);
  EXPECT_EQ((std::vector<short>{t.x, t.y, t.cx, t.cy}), (std::vector<short>{10, 20, 200, 120}));
  ASSERT_EQ(t.items.size(), 10u);
  const QtDialogItem& name = t.items[1];
  EXPECT_EQ(name.id, DWORD(IDC_NAME));
  EXPECT_EQ(name.className, u"QtDlgEdit");
  EXPECT_EQ(name.style, DWORD(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP));  // CONTROL adds WS_CHILD | WS_VISIBLE
  EXPECT_EQ((std::vector<short>{name.x, name.y, name.cx, name.cy}), (std::vector<short>{40, 7, 100, 14}));
  EXPECT_EQ(t.items[0].text, u"&Name:");
  EXPECT_EQ(t.items[5].style & WS_DISABLED, DWORD(WS_DISABLED));
  EXPECT_EQ(t.items[8].id, DWORD(IDOK));

  // a parsed template builds back into the same bytes
  EXPECT_EQ(QtBuildDialogTemplate(t), b);
}

TEST(ResourceScript, MenuIsAnExtendedMenuTemplate) {
  std::vector<BYTE> b = Bytes(RT_MENU, IDR_TEST_MENU);
  ASSERT_GE(b.size(), 8u);
  EXPECT_EQ(W(b, 0), 1);  // version
  EXPECT_EQ(W(b, 2), 4);  // offset of the first item after this field
  size_t at = 8;
  // POPUP "&File": type, state, id, resinfo 0x01 (popup, not last)
  EXPECT_EQ(D(b, at), 0u);
  EXPECT_EQ(D(b, at + 8), 0u);
  EXPECT_EQ(W(b, at + 12), 0x01);
  size_t end;
  EXPECT_EQ(S(b, at + 14, &end), u"&File");
  at = (end + 3) & ~size_t(3);
  at += 4;  // the pop-up's help id
  struct Item {
    DWORD type, state, id;
    WORD res;
    std::u16string text;
  };
  std::vector<Item> want = {{0, 0, ID_FILE_OPEN, 0, u"&Open...\tCtrl+O"},
                            {0, 3, ID_FILE_SAVE, 0, u"&Save"},
                            {0x800, 0, 0, 0, u""},
                            {0, 0, ID_APP_EXIT, 0x80, u"E&xit"}};
  for (const Item& w : want) {
    EXPECT_EQ(D(b, at), w.type) << std::string(w.text.begin(), w.text.end());
    EXPECT_EQ(D(b, at + 4), w.state);
    EXPECT_EQ(D(b, at + 8), w.id);
    EXPECT_EQ(W(b, at + 12), w.res);
    EXPECT_EQ(S(b, at + 14, &end), w.text);
    at = (end + 3) & ~size_t(3);
  }
  // POPUP "&View", 77: the last top item, a pop-up with its id
  EXPECT_EQ(D(b, at + 8), 77u);
  EXPECT_EQ(W(b, at + 12), 0x81);
  EXPECT_EQ(S(b, at + 14, &end), u"&View");
  at = ((end + 3) & ~size_t(3)) + 4;
  EXPECT_EQ(D(b, at), 0x200u);  // MFT_RADIOCHECK
  EXPECT_EQ(D(b, at + 4), 0x8u);  // MFS_CHECKED
  EXPECT_EQ(W(b, at + 12), 0x80);
}

TEST(ResourceScript, AcceleratorsStringsAndVersionRecord) {
  std::vector<BYTE> a = Bytes(RT_ACCELERATOR, IDR_TEST_ACCEL);
  ASSERT_EQ(a.size(), 4u * 8u);
  struct Acc {
    WORD flags, key, id;
  };
  std::vector<Acc> want = {{0x01 | 0x08, 'O', ID_FILE_OPEN},
                           {0x01 | 0x08 | 0x04, 'S', ID_FILE_SAVE},
                           {0x01, 0x74, ID_VIEW_REFRESH},
                           {0x80, 3, ID_EDIT_COPY}};
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(W(a, i * 8), want[i].flags) << i;
    EXPECT_EQ(W(a, i * 8 + 2), want[i].key) << i;
    EXPECT_EQ(W(a, i * 8 + 4), want[i].id) << i;
  }

  WCHAR buf[64];
  ASSERT_GT(LoadStringW(nullptr, IDS_GREETING, buf, 64), 0);
  EXPECT_EQ(std::u16string(buf), u"欢迎 \"Welcome\"\tto the terminal");
  ASSERT_GT(LoadStringW(nullptr, IDS_PROMPT, buf, 64), 0);
  EXPECT_EQ(std::u16string(buf), u"Line one\nline two");

  std::vector<BYTE> v = Bytes(RT_VERSION, 1);
  ASSERT_GT(v.size(), 92u);
  EXPECT_EQ(W(v, 0), v.size());
  EXPECT_EQ(W(v, 2), 52);
  EXPECT_EQ(S(v, 6), u"VS_VERSION_INFO");
  EXPECT_EQ(D(v, 40), 0xFEEF04BDu);
  EXPECT_EQ(D(v, 48), (2u << 16) | 1u);  // file version 2.1
  EXPECT_EQ(D(v, 52), (0u << 16) | 7u);  // .0.7
  std::u16string all;
  for (size_t i = 0; i + 1 < v.size(); i += 2) all.push_back(char16_t(W(v, i)));
  EXPECT_NE(all.find(u"行情终端"), std::u16string::npos);
  EXPECT_NE(all.find(u"080404b0"), std::u16string::npos);
}

TEST(ResourceScript, ToolBarIdsAndTheirPictureStrip) {
  // the button ids in order (0 for a separator) after version and sizes
  std::vector<BYTE> t = Bytes(MAKEINTRESOURCEW(241), 320);
  ASSERT_EQ(t.size(), 8u + 7 * 2);
  EXPECT_EQ(W(t, 0), 1);
  EXPECT_EQ(W(t, 2), 16);
  EXPECT_EQ(W(t, 4), 15);
  EXPECT_EQ(W(t, 6), 7);
  EXPECT_EQ(W(t, 8), 5101);
  EXPECT_EQ(W(t, 14), 0);
  EXPECT_EQ(W(t, 20), 5106);
  // the strip is the file's packed DIB: six 16x15 pictures
  HBITMAP bmp = LoadBitmapW(nullptr, MAKEINTRESOURCEW(320));
  ASSERT_NE(bmp, nullptr);
  BITMAP bm{};
  GetObjectW(bmp, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 96);
  EXPECT_EQ(bm.bmHeight, 15);
  DeleteObject(bmp);
}

TEST(ResourceScript, BadScriptsFailTheCompilerWithFileAndLine) {
  qtest::TempDir dir;
  std::filesystem::path rc = qtest::ProgramDir() / "qterm_rc";
  ASSERT_TRUE(std::filesystem::exists(rc));
  struct Case {
    std::string script;
    const char* message;
  };
  // a script reached again through another one
  ASSERT_TRUE(qtest::WriteFile(dir / "loop.rc", "INCLUDE \"bad.rc\"\n"));
  std::string menus = "MENU 3\nBEGIN\n";
  for (int i = 0; i < 100; ++i) menus += "POPUP \"p\"\nBEGIN\n";
  const Case cases[] = {
      {"INCLUDE \"bad.rc\"\n", "bad.rc:1: error: INCLUDE cycle"},
      {"DEFINE A 1\nINCLUDE \"loop.rc\"\n", "loop.rc:1: error: INCLUDE cycle"},
      {"DEFINE X " + std::string(30000, '(') + "1" + std::string(30000, ')') + "\n",
       "bad.rc:1: error: parentheses nested deeper than 256"},
      {"DEFINE X " + std::string(100000, '-') + "1\n", "bad.rc:1: error: signs nested deeper than 256"},
      {menus, "error: POPUP nested deeper than 64"},
      {"DIALOG 5 0, 0, 10, 10\nBEGIN\n  CONTROL \"x\", 1, \"NoSuchWidget\", 0, 1, 1, 5, 5\nEND\n",
       "bad.rc:3: error: unknown window class \"NoSuchWidget\""},
      {"DIALOG 5 0, 0, 10, 10\nBEGIN\n  CONTROL \"x\", IDC_MISSING, \"Button\", 0, 1, 1, 5, 5\nEND\n",
       "bad.rc:3: error: unknown name IDC_MISSING"},
      {"DIALOG 5 0, 0, 10, 10\nBEGIN\n  CONTROL \"x\", 1, \"Button\", 0, 1, 1, 5, 5\n", "END expected"},
      {"STRINGTABLE\nBEGIN\n  1 \"open\n  2 \"b\"\nEND\n", "bad.rc:3: error: string not closed"},
      {"STRINGTABLE\nBEGIN\n  1 \"a\"\n  1 \"b\"\nEND\n", "bad.rc:4: error: string 1 defined twice"},
      {"MENU 3\nBEGIN\n  MENUITEM \"a\", 1, SPARKLY\nEND\n", "bad.rc:3: error: unknown menu option SPARKLY"},
      {"ACCELERATORS 4\nBEGIN\n  \"ab\", 1, VIRTKEY\nEND\n", "bad.rc:3: error: an accelerator key is one character"},
      {"DIALOG 0 0, 0, 10, 10\nBEGIN\nEND\n", "bad.rc:1: error: resource id out of range"},
      {"DIALOG 5 0, 0, 99999, 10\nBEGIN\nEND\n", "bad.rc:1: error: value out of range: 99999"},
      {"BITMAPS 5\n", "bad.rc:1: error: unknown statement BITMAPS"},
      {"INCLUDE \"missing.h\"\n", "bad.rc:1: error: cannot find missing.h"},
      {"TOOLBAR 5 0, 15\nBEGIN\nEND\n", "bad.rc:1: error: button picture size out of range"},
      {"TOOLBAR 5 16, 15\nBEGIN\n  BUTTON 0\nEND\n", "bad.rc:3: error: command id out of range"},
      {"TOOLBAR 5 16, 15\nBEGIN\n  BUTTON 7\n", "END expected"},
      {"BITMAP 5 \"bad.rc\"\n", "is not a .bmp file"},
      {"BITMAP 5 \"none.bmp\"\n", "bad.rc:1: error: cannot find none.bmp"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(qtest::WriteFile(dir / "bad.rc", c.script));
    std::string cmd = "cd '" + dir.path().string() + "' && '" + rc.string() + "' bad.rc out.cpp F 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.script.substr(0, 80);
    EXPECT_NE(out.find(c.message), std::string::npos) << "got: " << out.substr(0, 400);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.cpp")) << c.script.substr(0, 80);
  }
}

TEST(ResourceScript, MalformedTemplatesAreRefusedNotOverrun) {
  std::vector<BYTE> b = Bytes(RT_DIALOG, IDD_ORDER);
  ASSERT_FALSE(b.empty());
  QtDialogTemplate t;
  for (size_t cut : {size_t(4), size_t(20), b.size() / 2, b.size() - 3}) {
    std::vector<BYTE> part(b.begin(), b.begin() + static_cast<long>(cut));
    EXPECT_FALSE(QtParseDialogTemplate(part.data(), part.size(), &t)) << cut;
  }
}
