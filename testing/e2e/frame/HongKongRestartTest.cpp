// The 大利市 page across a restart in the same home: the running terminal with
// the shipped pages, contents inserted into the page's pane and cycled
// through, the exit's saving, then a new frame over the same installation and
// user opening its pages again.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "Clock.h"
#include "FaceScheme.h"
#include "IoViewBigLucky.h"
#include "IoViewHKBuySellData.h"
#include "IoViewHKBuySellInfo.h"
#include "IoViewTypes.h"
#include "FrameTest.h"
#include "MainFrameTestSupport.h"
#include "MPIChildFrame.h"
#include "PgfManager.h"
#include "QintorView.h"
#include "QuoteServer.h"
#include "ScreenTextWindow.h"
#include "WindowPaint.h"

namespace {
namespace fs = std::filesystem;

class FrameHongKongRestart : public e2eframe::CFrameTest {
 protected:
  FrameHongKongRestart() : CFrameTest({.bShippedWorkspace = true}) {}
  CQintorView* BigLuckyPane() {
    CMPIChildFrame* page = m_pFrame->OpenPage(u"大利市");
    mftest::Pump();
    CQintorView* pane = page ? PaneOf(page) : nullptr;
    return pane && LastViewIn<CIoViewBigLucky>(pane) ? pane : nullptr;
  }
  // The 大利市 page with those contents inserted (the last one shown), left for 行情, closed with its
  // saving and opened again from its file by the menu's 大利市: its pane.
  void OpenAgainFromItsFile(std::initializer_list<UINT> contents, CQintorView** pane) {
    ASSERT_NE(BigLuckyPane(), nullptr);
    for (UINT cmd : contents) {
      m_pFrame->SendMessage(WM_COMMAND, cmd, 0);
      mftest::Pump();
    }
    ASSERT_NE(m_pFrame->OpenPage(u"行情"), nullptr);
    mftest::Pump();
    CPgfManager* pages = CPgfManager::Instance();
    ASSERT_EQ(pages->ClosePgfFrames(u"大利市", true), 1);
    mftest::Pump();
    m_pFrame->SendMessage(WM_COMMAND, 2311, 0);
    mftest::Pump();
    CMPIChildFrame* page = pages->FindChildFrameByPgfName(u"大利市");
    ASSERT_NE(page, nullptr);
    ASSERT_NE(*pane = PaneOf(page), nullptr);
  }
  std::vector<CString> Types(CQintorView* pane) {
    std::vector<CString> out;
    CIoViewManager& m = pane->GetManager();
    for (int i = 0; i < m.GetViewCount(); ++i) out.push_back(m.GetView(i)->GetXmlTypeName());
    return out;
  }
};

TEST_F(FrameHongKongRestart, TheBigLuckyPanesContentsAndTheQueuePanelsCaptionsComeBack) {
  CQintorView* pane = BigLuckyPane();
  ASSERT_NE(pane, nullptr) << "no 大利市 page";
  for (UINT cmd : {33418u, 33365u}) {
    m_pFrame->SendMessage(WM_COMMAND, cmd, 0);
    mftest::Pump();
  }
  CIoViewManager& m = pane->GetManager();
  ASSERT_EQ(m.GetViewCount(), 3);
  // cycled through, back to the page's own panel
  for (int i = 0; i < m.GetViewCount(); ++i) {
    m.SwitchTab((m.GetCurTab() + 1) % m.GetViewCount());
    mftest::Pump();
  }
  const std::vector<CString> before = Types(pane);
  // another page opened over it, then the exit
  ASSERT_NE(m_pFrame->OpenPage(u"行情"), nullptr);
  mftest::Pump();
  ASSERT_NO_FATAL_FAILURE(Restart());
  pane = BigLuckyPane();
  ASSERT_NE(pane, nullptr) << "no 大利市 page after the restart";
  EXPECT_EQ(Types(pane), before);
  auto* info = LastViewIn<CIoViewHKBuySellInfo>(pane);
  ASSERT_NE(info, nullptr) << "the broker queue panel is gone";
  CIoViewManager& back = pane->GetManager();
  back.SwitchTab(back.FindView(info));
  mftest::Pump();
  ASSERT_TRUE(WaitFor([&] { return info->IsWindowVisible() && info->GetBrokerGrid().GetItemText(0, 0) != u""; }))
      << "the panel shows no queue";
  qtest::TextRecording recording;
  info->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  const qtest::ScreenText shown = qtest::ReadScreenText(info->m_hWnd);
  for (const char* caption : {"买盘十档", "卖盘十档", "买盘经纪", "卖盘经纪"})
    EXPECT_NE(shown.Find(caption), nullptr) << caption << "\n" << shown.Dump();
  // the change marks of the last fill fade first
  for (int i = 0; i < 6; ++i) {
    qtclock::Advance(1000);
    mftest::Pump(20);
  }
  EXPECT_TRUE(SaveFramePicture("e2e_frame_big_lucky_restart.png"));
}

}  // namespace

namespace {

// The page closed with its saving and opened again from its file by the menu's 大利市, the queue
// view it showed is the pane's content from the start: it draws its captions in the paint the
// terminal gives it, without a redraw asked for (the pane's own paint, pending, came after it and
// covered them).
TEST_F(FrameHongKongRestart, AQueueViewShownFromThePagesFileDrawsItsCaptions) {
  struct T_Case {
    UINT shown, other;
    std::vector<const char*> captions;
  };
  const T_Case cases[] = {{33418, 33365, {"买盘经纪", "卖盘经纪"}}, {33365, 33418, {"买盘十档", "卖盘十档", "买盘经纪", "卖盘经纪"}}};
  for (const T_Case& c : cases) {
    SCOPED_TRACE(c.shown);
    qtest::TextRecording recording;
    CQintorView* pane = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenAgainFromItsFile({c.other, c.shown}, &pane));
    CIoViewBase* view = pane ? pane->GetManager().GetView(pane->GetManager().GetCurTab()) : nullptr;
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->GetXmlTypeName() == CString(c.shown == 33418 ? u"IoViewHKBuySellData" : u"IoViewHKBuySellInfo"))
        << qtstr::ToUtf8(view->GetXmlTypeName());
    ASSERT_TRUE(WaitFor([&] {
      mftest::Pump(5);
      return view->IsWindowVisible() && view->GetCurrentMerch() != nullptr;
    }));
    for (int i = 0; i < 3; ++i) {
      qtclock::Advance(1000);
      mftest::Pump(20);
    }
    const qtest::ScreenText shown = qtest::ReadScreenText(view->m_hWnd);
    for (const char* caption : c.captions) EXPECT_NE(shown.Find(caption), nullptr) << caption << "\n" << shown.Dump();
  }
}

}  // namespace

namespace {

// The page opened again from its file by the menu's 大利市, the keys go to its pane: Tab there goes
// round the pane's contents, each once, as it does from inside a content (the pane let it pass).
TEST_F(FrameHongKongRestart, TabOnAPageOpenedFromItsFileGoesRoundThePanesContents) {
  CQintorView* pane = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenAgainFromItsFile({33365, 33418}, &pane));
  CIoViewManager& m = pane->GetManager();
  ASSERT_EQ(m.GetViewCount(), 3);
  std::set<int> seen;
  const int first = m.GetCurTab();
  for (int k = 0; k < m.GetViewCount(); ++k) {
    MSG key{};
    key.hwnd = ::GetFocus();
    key.message = WM_KEYDOWN;
    key.wParam = VK_TAB;
    EXPECT_TRUE(AfxPreTranslateMessage(&key)) << "Tab " << k << " not taken";
    mftest::Pump();
    seen.insert(m.GetCurTab());
  }
  EXPECT_EQ(seen.size(), 3u) << "Tab went round " << seen.size() << " of the pane's contents";
  EXPECT_EQ(m.GetCurTab(), first);
}

}  // namespace
