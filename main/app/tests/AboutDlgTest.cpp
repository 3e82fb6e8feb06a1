// The About dialog as the program shows it: the drawn picture of the current
// language under the header band with the dialog's three texts.
#include <gtest/gtest.h>

#include <filesystem>

#include "AboutDlg.h"
#include "TempInstall.h"
#include "TextCoding.h"
#include "VersionText.h"
#include "WidgetTestSupport.h"
#include "WindowPaint.h"

namespace {

class AboutDialog : public qtest::TempInstallTest {};

COLORREF PixelAt(HWND h, int x, int y) {
  HDC dc = ::GetDC(h);
  const COLORREF c = ::GetPixel(dc, x, y);
  ::ReleaseDC(h, dc);
  return c;
}

TEST_F(AboutDialog, ShowsThePictureUnderTheHeaderAndItsTexts) {
  CAboutDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_ABOUTBOX, nullptr));
  dlg.ShowWindow(SW_SHOW);
  wtest::Pump();
  CString text;
  dlg.GetDlgItemText(IDC_ABOUT_TEXT1, text);
  EXPECT_FALSE(text.IsEmpty());
  // the program's version beside its name
  const CString version = GetFileVersionText(CString());
  ASSERT_FALSE(version.IsEmpty());
  EXPECT_GE(text.Find(version), 0) << qtstr::ToUtf8(text);
  CRect client;
  dlg.GetClientRect(&client);
  // the header band in its colour, the picture below it (not the dialog's face)
  EXPECT_EQ(PixelAt(dlg.m_hWnd, client.right - 4, 40), COLORREF(0x004D4137));
  const COLORREF inPicture = PixelAt(dlg.m_hWnd, 30, 80 + 200);
  EXPECT_NE(inPicture, COLORREF(0x004D4137));
  EXPECT_LT(GetRValue(inPicture) + GetGValue(inPicture) + GetBValue(inPicture), 3 * 90) << "no picture: the field is dark";
  const auto out = qtest::ProgramDir().parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  const auto file = out / "term_app_about.png";
  ASSERT_TRUE(QtSaveWindowImage(dlg.m_hWnd, file.u16string().c_str()));
  dlg.DestroyWindow();
}

}  // namespace
