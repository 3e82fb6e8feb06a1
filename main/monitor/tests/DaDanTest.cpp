// The big-order view in the running frame: its view command opens it with
// the statistics shown; restoring tab 1 shows the ranking alone.
#include <filesystem>

#include "IoViewDaDanPaiHang.h"
#include "MonitorFrameTest.h"
#include "WindowPaint.h"

namespace {

using monitortest::MonitorFrameTest;

class DaDan : public MonitorFrameTest {
 protected:
  // The base SetUp comes first because StartFrame needs what it prepares; a frame that fails to
  // start ends the test here, before its body uses m_pFrame.
  void SetUp() override {
    MonitorFrameTest::SetUp();
    ASSERT_TRUE(StartFrame());
  }
};

TEST_F(DaDan, TheCommandOpensTheStatisticsAndASavedTabShowsTheRankingAlone) {
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  m_pFrame->SendMessage(WM_COMMAND, 33371, 0);
  mftest::Pump();
  CIoViewDaDanPaiHang* v = nullptr;
  CIoViewManager& m = PaneOf(page)->GetManager();
  // The loop runs through all views without a break, so v ends as the last match, or stays null
  // when the command added none.
  for (int i = 0; i < m.GetViewCount(); ++i)
    if (auto* d = dynamic_cast<CIoViewDaDanPaiHang*>(m.GetView(i))) v = d;
  ASSERT_NE(v, nullptr) << "command 33371 made no big-order view";
  EXPECT_EQ(v->GetCurTab(), 0);
  EXPECT_EQ(v->CurrentView(), v->GetStatisticView());
  EXPECT_FALSE(v->GetRankView().IsWindowVisible());

  struct Case {
    const char* select;
    int tab;
  };
  // The order matters: "-3" and "9" are out of range and must give tab 0. "-3" follows tab 1, so
  // its 0 is a real change and not a leftover. The closing "1" leaves the ranking shown for the
  // checks after the loop.
  const Case cases[] = {{"1", 1}, {"-3", 0}, {"9", 0}, {"1", 1}};
  for (const Case& c : cases) {
    CString xml;
    // %S in this wide format takes the narrow select string.
    xml.Format(u"<IoView IoViewType=\"IoViewDaDanPaiHang\" select=\"%S\"/>", c.select);
    TiXmlDocument doc;
    doc.Parse(qtstr::ToUtf8(xml).c_str());
    ASSERT_TRUE(v->FromXml(doc.RootElement()));
    EXPECT_EQ(v->GetCurTab(), c.tab) << c.select;
  }
  EXPECT_TRUE(v->GetRankView().IsWindowVisible());
  EXPECT_FALSE(v->GetStatisticView()->IsWindowVisible());
  EXPECT_FALSE(v->GetStatisticBar().IsWindowVisible());
  EXPECT_GE(v->ToXml().Find(u"select=\"1\""), 0);

  // narrower than the tab bar wishes: the bar takes the whole width
  v->MoveWindow(0, 0, 60, 300);
  CRect tabs;
  v->GetTabs().GetWindowRect(&tabs);
  EXPECT_EQ(tabs.Width(), 60);
  v->MoveWindow(0, 0, 1000, 600);
  // RDW_UPDATENOW paints the view and its children before the call returns, so the picture holds
  // the 1000 x 600 layout and not the 60 wide one.
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(v->m_hWnd, (out / "dadan_ranking.png").u16string().c_str()));
}

}  // namespace
