// The main frame as a person sees it: the menu bar, the tool bar in its
// rebar, the status bar and one empty page, checked against its reference.
#include <filesystem>

#include "GoldenImage.h"
#include "MainFrameTestSupport.h"

using namespace mftest;

namespace {

class FramePicture : public MainFrameTest {};

TEST_F(FramePicture, MenuToolBarStatusBarAndAnEmptyPage) {
  ASSERT_TRUE(CreateFrame());
  m_pFrame->KillTimer(1000190);  // the clock would change the picture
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

}  // namespace
