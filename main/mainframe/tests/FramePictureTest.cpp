// The main frame as a person sees it: the menu bar, the tool bar in its
// rebar, the status bar and one empty page, checked against its reference.
#include <filesystem>

#include "GdiPlus.h"
#include "GoldenImage.h"
#include "ImageHelper.h"
#include "MDIClientEx.h"
#include "MainFrameTestSupport.h"

using namespace mftest;

namespace {

class FramePicture : public MainFrameTest {};

TEST_F(FramePicture, MenuToolBarStatusBarAndAnEmptyPage) {
  ASSERT_TRUE(CreateFrame());
  m_pFrame->KillTimer(1000190);  // the clock would change the picture
  m_pFrame->SetClockText(u"09:30:00");
  m_pFrame->SetWindowPos(nullptr, 0, 0, 900, 560, SWP_NOZORDER);
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  page->SetWindowText(u"空白页面");
  m_pFrame->RecalcLayout();
  Pump();
  m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  CRect bar, status, client;
  m_pFrame->GetTopToolBar().GetWindowRect(&bar);
  m_pFrame->GetStatusBar().GetWindowRect(&status);
  m_pFrame->GetClientRect(&client);
  EXPECT_GT(bar.Height(), 0);
  EXPECT_GT(status.Height(), 0);
  EXPECT_LT(bar.bottom, status.top);

  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  ASSERT_TRUE(QtSaveWindowImage(m_pFrame->m_hWnd, (out / "main_frame.png").u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(out / "main_frame.png", "term_mainframe/main-frame", {16, 200}));
  // the tool bar covers its rebar band: none of the band's own red shows at its ends
  CRect frame;
  m_pFrame->GetWindowRect(&frame);
  qtest::RgbaImage shot;
  ASSERT_TRUE(qtest::ReadPng(out / "main_frame.png", &shot));
  int red = 0;
  for (int y = bar.top - frame.top; y < bar.bottom - frame.top; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const uint8_t* p = shot.At(x, y);
      red += p[0] > 200 && p[1] < 60 && p[2] < 60;
    }
  EXPECT_EQ(red, 0);
}

// The running frame's MDI client is the subclassed one: with the installation's
// background picture it shows that picture where no page covers it.
TEST_F(FramePicture, TheMDIClientShowsTheBackgroundPicture) {
  std::filesystem::create_directories(InstallDir() / "image");
  Gdiplus::Bitmap picture(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) picture.SetPixel(x, y, Gdiplus::Color(255, 30, 140, 60));
  CLSID jpeg{};
  ASSERT_GE(GetEncoderClsid(u"image/jpeg", &jpeg), 0);
  const auto file = InstallDir() / "image" / "MainFrameBkGroud.jpg";
  ASSERT_EQ(picture.Save(reinterpret_cast<const WCHAR*>(file.u16string().c_str()), &jpeg), Gdiplus::Ok);
  ASSERT_TRUE(CreateFrame());
  auto* client = DYNAMIC_DOWNCAST(CMDIClientEx, CWnd::FromHandlePermanent(m_pFrame->m_hWndMDIClient));
  ASSERT_NE(client, nullptr);
  EXPECT_TRUE(client->HasPicture());
  CRect rc;
  client->GetClientRect(&rc);
  // no page yet: the picture fills the client
  m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  CPoint centre = rc.CenterPoint();
  ::MapWindowPoints(m_pFrame->m_hWndMDIClient, m_pFrame->m_hWnd, &centre, 1);
  CRect frame;
  m_pFrame->GetWindowRect(&frame);
  CPoint topLeft(0, 0);
  m_pFrame->ClientToScreen(&topLeft);
  const COLORREF c = QtGetWindowPixel(m_pFrame->m_hWnd, centre.x + topLeft.x - frame.left, centre.y + topLeft.y - frame.top);
  ASSERT_EQ(::GetWindow(m_pFrame->m_hWndMDIClient, GW_CHILD), nullptr);
  EXPECT_NEAR(GetGValue(c), 140, 30);
  EXPECT_NEAR(GetRValue(c), 30, 30);
}

}  // namespace
