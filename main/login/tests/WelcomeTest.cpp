// The welcome picture and the disclaimer, with real pictures and RTF files in
// the installation folder.
#include <gtest/gtest.h>

#include "CalchubHarness.h"
#include "DlgWelcome.h"
#include "FileSystem.h"
#include "GoldenImage.h"
#include "Language.h"
#include "PathFactory.h"
#include "Shell.h"
#include "SysConfig.h"
#include "TempInstall.h"
#include "WinApp.h"
#include "WindowPaint.h"

using calchubtest::CCalchubHarness;

namespace {

std::string WelcomeU8(const CString& s) { return qtstr::ToUtf8(s); }

// Every test shares process-wide state (language id, window list, shell opener), so the fixture
// puts it back afterwards; a test that touches another global has to be matched in TearDown.
class Welcome : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    // Read before the base SetUp runs, so the saved pictures go to the directory the test program
    // was started in, whatever the temporary installation does.
    m_pictures = std::filesystem::current_path();
    qtest::TempInstallTest::SetUp();
    m_iLanguage = CLanguage::GetInistance().m_iLanguageId;
  }
  void TearDown() override {
    CLanguage::GetInistance().m_iLanguageId = m_iLanguage;
    CSysConfig::Instance()->m_aWndSizes.RemoveAll();
    // The openers the tests install capture local variables by reference; left in place, a later
    // call would write to variables that no longer exist.
    QtSetShellOpener({});
    qtest::TempInstallTest::TearDown();
  }
  // A picture in two colours: blue above, orange below.
  static void WritePicture(const CString& path, int w, int h) {
    qtest::RgbaImage img;
    img.width = w;
    img.height = h;
    // The size_t cast comes first so that the whole product is computed in size_t, four bytes to a
    // pixel.
    img.pixels.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = img.At(x, y);
        // With h = 52, rows 0 to 25 are blue and 26 to 51 orange. The first test tells the halves
        // apart by the blue value 200 and the red value 240.
        const bool top = y < h / 2;
        p[0] = top ? 30 : 240, p[1] = top ? 80 : 150, p[2] = top ? 200 : 40, p[3] = 255;
      }
    std::filesystem::create_directories(std::filesystem::path(WelcomeU8(path)).parent_path());
    ASSERT_TRUE(qtest::WritePng(WelcomeU8(path), img));
  }
  // Redraws at once and handles the waiting messages before saving, so the image shows the
  // finished window. Only the saving is checked here; a caller that cares about pixels reads the
  // file back.
  void Picture(CWnd& w, const char* name) {
    w.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    CCalchubHarness::PumpPending();
    const auto png = m_pictures / name;
    EXPECT_TRUE(QtSaveWindowImage(w.m_hWnd, png.u16string().c_str()));
  }
  std::filesystem::path m_pictures;
  int m_iLanguage = -1;
};

TEST_F(Welcome, ThePictureOfTheLanguageFillsTheWindowAndAClickClosesIt) {
  CWinApp app(u"看盘测试");
  WritePicture(CPathFactory::GetImageWelcomePathTraditional(), 74, 52);
  // Has to be set before Open, because the title and the picture checked below depend on the
  // language.
  CLanguage::GetInistance().m_iLanguageId = 1028;  // traditional
  CDlgWelcome* dlg = CDlgWelcome::Open(nullptr);
  ASSERT_NE(dlg, nullptr);
  // Kept apart from dlg: once the click has closed the window the object is gone, and only the
  // handle may still be asked about.
  const HWND h = dlg->m_hWnd;
  CString title;
  dlg->GetWindowText(title);
  EXPECT_EQ(title, CString(u"歡迎"));
  EXPECT_TRUE(dlg->HasPicture());
  CRect rc;
  dlg->GetWindowRect(&rc);
  EXPECT_EQ(rc.Width(), 740);  // no "欢迎" entry in the window list
  EXPECT_EQ(rc.Height(), 525);
  CRect work;
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // One pixel of tolerance, since halving an odd width or work area drops a half.
  EXPECT_LE(std::abs(rc.CenterPoint().x - work.CenterPoint().x), 1);
  Picture(*dlg, "welcome.png");
  qtest::RgbaImage shot;
  ASSERT_TRUE(qtest::ReadPng(m_pictures / "welcome.png", &shot));
  ASSERT_EQ(shot.width, 740);
  // The 525 rows split near row 262, so row 100 must be blue and row 500 orange; an unstretched
  // 52-row picture would reach neither.
  EXPECT_EQ(shot.At(370, 100)[2], 200);  // the picture, stretched over the whole window
  EXPECT_EQ(shot.At(370, 500)[0], 240);

  // the click goes down (the advert: none here) and up (closes; the window deletes itself)
  int opened = 0;
  QtSetShellOpener([&](const CString&, const CString&, const CString&, int) { return ++opened, true; });
  dlg->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
  MSG up{h, WM_LBUTTONUP, 0, MAKELPARAM(100, 100)};
  EXPECT_TRUE(static_cast<CWnd*>(dlg)->PreTranslateMessage(&up));
  EXPECT_FALSE(::IsWindow(h));
  EXPECT_EQ(opened, 0);
}

TEST_F(Welcome, TheWindowListSetsTheSizeAndOnlyWebAddressesOpen) {
  CWinApp app(u"看盘测试");
  CLanguage::GetInistance().m_iLanguageId = 2052;
  CWndSize size;
  size.m_StrID = u"欢迎";
  size.m_StrTitle = u"Welcome aboard";
  size.m_iWidth = 500;
  size.m_iHeight = 300;
  CSysConfig::Instance()->m_aWndSizes.Add(size);
  CDlgWelcome* dlg = CDlgWelcome::Open(nullptr);
  ASSERT_NE(dlg, nullptr);
  CString title;
  dlg->GetWindowText(title);
  // The entry is found by its id and gives the size alone; its own title, "Welcome aboard", does
  // not appear.
  EXPECT_EQ(title, CString(u"欢迎"));
  EXPECT_FALSE(dlg->HasPicture());  // no Welcome.png: a blank window
  CRect rc;
  dlg->GetWindowRect(&rc);
  EXPECT_EQ(rc.Width(), 500);
  EXPECT_EQ(rc.Height(), 300);
  dlg->DestroyWindow();

  std::vector<CString> opened;
  QtSetShellOpener([&](const CString&, const CString& file, const CString&, int) {
    opened.push_back(file);
    return true;
  });
  // An empty link, a script, a local file and a mail address must be refused without reaching the
  // opener; the count of one below proves that as well.
  for (const char16_t* link : {u"", u"javascript:alert(1)", u"file:///etc/passwd", u"mailto:a@b.example"})
    EXPECT_FALSE(CDlgWelcome::OpenLink(nullptr, link)) << WelcomeU8(link);
  EXPECT_TRUE(CDlgWelcome::OpenLink(nullptr, u"https://welcome.example/spring"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], CString(u"https://welcome.example/spring"));
}

TEST_F(Welcome, TheDisclaimerReadsTheRtfOfTheLanguage) {
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 {\\b Terms of use}\\par "
      "Quotes shown are for reference; Brightwater Data accepts no liability.\\par}";
  // over the installation's own, where the layer finds it
  ASSERT_TRUE(qtest::WriteFile(qtsys::NativePath((CPathFactory::GetPublicConfigPath() + u"notifyclause-tw.rtf").GetString()), rtf));
  // Only the traditional file was overwritten, so the second round shows that the language chooses
  // the file and that nothing of the first text is carried over.
  for (int language : {1028, 2052}) {
    CLanguage::GetInistance().m_iLanguageId = language;
    CDlgResponsibility dlg;
    ASSERT_TRUE(dlg.Create(IDD_RESPONSIBILITY, nullptr));
    dlg.ShowWindow(SW_SHOW);
    CString text;
    dlg.Text().GetWindowText(text);
    if (language == 1028) {
      EXPECT_NE(text.Find(u"Terms of use"), -1) << WelcomeU8(text);
      EXPECT_NE(text.Find(u"Brightwater Data"), -1);
      EXPECT_EQ(text.Find(u"\\rtf"), -1);  // read as RTF, not as text
      CRect client, edit;
      dlg.GetClientRect(&client);
      dlg.Text().GetWindowRect(&edit);
      // GetWindowRect answers in screen coordinates; the margins can be compared only after
      // conversion to the dialog's client area.
      dlg.ScreenToClient(&edit);
      EXPECT_EQ(edit.left, client.left + 3);
      EXPECT_EQ(edit.right, client.right + 19);
      EXPECT_EQ(edit.bottom, client.bottom - 30);
      Picture(dlg, "disclaimer.png");
    } else {
      // the installation's simplified text, read as RTF
      EXPECT_NE(text.Find(u"quoteterm"), -1) << WelcomeU8(text);
      EXPECT_EQ(text.Find(u"Brightwater Data"), -1);
      EXPECT_EQ(text.Find(u"\\rtf"), -1);
    }
    dlg.DestroyWindow();
  }
}

}  // namespace
