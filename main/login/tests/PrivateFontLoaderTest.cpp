// The private fonts: font.xml in the installation's CONFIG folder lists files
// of its font folder; the readable ones are added, the top-level windows hear
// one WM_FONTCHANGE, and removing takes back exactly those.
#include <gtest/gtest.h>

#include <filesystem>

#include "AfxDialog.h"
#include "PrivateFontLoader.h"
#include "PrivateFonts.h"
#include "TempInstall.h"

namespace {

class CFontListener : public CDialog {
 public:
  CFontListener() : CDialog(7133, nullptr) {}
  int m_changes = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_FONTCHANGE) ++m_changes;
    return CDialog::WindowProc(message, wParam, lParam);
  }
};

class PrivateFonts : public qtest::TempInstallTest {
 protected:
  // the program's loader is made once per start: each test starts afresh
  void TearDown() override {
    CPrivateFontLoader::DestroyInstance();
    qtest::TempInstallTest::TearDown();
  }
  void CopyFont(const char* source, const std::string& name) {
    std::filesystem::create_directories(InstallDir() / "font");
    std::filesystem::copy_file(std::string("/usr/share/fonts/truetype/dejavu/") + source, InstallDir() / "font" / name);
  }
  void WriteList(const std::string& root, const std::string& body) {
    ASSERT_TRUE(qtest::WriteFile(
        InstallDir() / "config/font.xml",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root + " version=\"1.0\">" + body + "</" + root + ">\n"));
  }
};

TEST_F(PrivateFonts, AddsOnlyTheReadableFilesAndTellsTheWindowsOnce) {
  CopyFont("DejaVuSansMono.ttf", "ledger_mono.ttf");
  CopyFont("DejaVuSerif.ttf", "北方宋体.ttf");
  WriteList("XMLDATA",
            "<font file=\"ledger_mono.ttf\" name=\"Ledger\"/><font file=\"\"/><font name=\"no file\"/>"
            "<other file=\"ledger_mono.ttf\"/><font file=\"missing.ttf\"/><font file=\"北方宋体.ttf\"/>");
  CFontListener a, b;
  ASSERT_TRUE(a.Create(7133, nullptr));
  ASSERT_TRUE(b.Create(7133, nullptr));

  CPrivateFontLoader loader;
  ASSERT_TRUE(loader.ReadFontList(u"./CONFIG/font.xml"));
  ASSERT_EQ(loader.GetFileNames().GetSize(), 3);
  EXPECT_EQ(loader.GetFileNames()[1], CString(u"missing.ttf"));
  EXPECT_EQ(loader.AddFonts(u"./font/"), 2);
  EXPECT_TRUE(loader.GetFileNames().IsEmpty());
  ASSERT_EQ(loader.GetAddedPaths().GetSize(), 2);
  EXPECT_EQ(loader.GetAddedPaths()[0], CString(u"./font/ledger_mono.ttf"));
  EXPECT_EQ(loader.GetAddedPaths()[1], CString(u"./font/北方宋体.ttf"));
  EXPECT_EQ(a.m_changes, 1);
  EXPECT_EQ(b.m_changes, 1);

  loader.RemoveFonts();
  EXPECT_TRUE(loader.GetAddedPaths().IsEmpty());
  EXPECT_EQ(a.m_changes, 2);
  // each was removed: a second removal finds nothing
  EXPECT_FALSE(RemoveFontResourceW(u"./font/ledger_mono.ttf"));
  EXPECT_FALSE(RemoveFontResourceW(u"./font/北方宋体.ttf"));
  loader.RemoveFonts();  // nothing left: no broadcast
  EXPECT_EQ(a.m_changes, 2);
  a.DestroyWindow();
  b.DestroyWindow();
}

TEST_F(PrivateFonts, AnotherRootOrNoFileAddsNothingAndSaysNothing) {
  CopyFont("DejaVuSansMono.ttf", "ledger_mono.ttf");
  CFontListener w;
  ASSERT_TRUE(w.Create(7133, nullptr));
  CPrivateFontLoader loader;
  EXPECT_FALSE(loader.ReadFontList(u"./CONFIG/font.xml"));  // no file yet
  WriteList("FONTS", "<font file=\"ledger_mono.ttf\"/>");
  EXPECT_FALSE(loader.ReadFontList(u"./CONFIG/font.xml"));
  EXPECT_TRUE(loader.GetFileNames().IsEmpty());
  ASSERT_TRUE(qtest::WriteFile(InstallDir() / "config/font.xml", "<XMLDATA><font file=\"ledger_mono.ttf\""));
  EXPECT_FALSE(loader.ReadFontList(u"./CONFIG/font.xml"));
  EXPECT_EQ(loader.AddFonts(u"./font/"), 0);
  EXPECT_EQ(w.m_changes, 0);
  w.DestroyWindow();
}

TEST_F(PrivateFonts, TheStartUpMakesTheLoaderOnceAndItsExitStepRemovesTheFonts) {
  CopyFont("DejaVuSansMono.ttf", "ledger_mono.ttf");
  WriteList("XMLDATA", "<font file=\"ledger_mono.ttf\"/>");
  StartPrivateFonts();
  CPrivateFontLoader* loader = CPrivateFontLoader::GetInstance();
  ASSERT_EQ(loader->GetAddedPaths().GetSize(), 1);
  StartPrivateFonts();  // a second call adds nothing again
  EXPECT_EQ(CPrivateFontLoader::GetInstance(), loader);
  EXPECT_EQ(loader->GetAddedPaths().GetSize(), 1);
  StopPrivateFonts();
  EXPECT_TRUE(loader->GetAddedPaths().IsEmpty());
  EXPECT_FALSE(RemoveFontResourceW(u"./font/ledger_mono.ttf"));
}

}  // namespace
