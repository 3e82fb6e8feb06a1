// The alarm windows in the running terminal: every role library loaded, the
// main frame logged in to the loopback quote server with the shipped pages;
// the status bar's alarm entry opens the alarm pop-up, the report's command
// "设置条件预警" edits its merch's alarm, and pushed notices reach the
// push-message pop-up.
#include <filesystem>
#include <functional>

#include "AlarmCenterNew.h"
#include "Arbitrage.h"
#include "DlgAlarmModify.h"
#include "DlgAlarmNew.h"
#include "DlgPushMessage.h"
#include "FaceScheme.h"
#include "IoViewTypes.h"
#include "FrameTest.h"
#include "MainFrameTestSupport.h"
#include "PgfManager.h"
#include "QuoteServer.h"
#include "StatusBarEx.h"
#include "WindowPaint.h"

namespace {
namespace fs = std::filesystem;

// Each case starts from the base fixture's logged-in frame with the user's pages open, taken one
// step further by the message that reports all markets synchronised.
class FrameAlarms : public e2eframe::CFrameTest {
 protected:
  void SetUp() override {
    CFrameTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so without this check the
    // next line could use a frame that was never created.
    if (HasFatalFailure()) return;
    m_pFrame->SendMessage(0x62B, 0, 0);
    mftest::Pump();
  }
  void TearDown() override {
    // The runner is static and the report case's lambda captures locals by reference, so it must
    // be cleared before the frame is torn down and before another case runs.
    CDlgAlarmModify::s_fnRunner = nullptr;
    CFrameTest::TearDown();
    // Deleted only after the base has destroyed the frame and the data centre.
    CArbitrageManage::DelInstance();
  }
};

TEST_F(FrameAlarms, AClickOnTheStatusBarsAlarmEntryTogglesThePopup) {
  auto* bar = dynamic_cast<CStatusBarEx*>(&m_pFrame->GetStatusBar());
  ASSERT_NE(bar, nullptr);
  bar->OnStart();
  mftest::Pump();
  const CRect cell = bar->GetAlarmCell().m_rect;
  ASSERT_FALSE(cell.IsRectEmpty());
  const CPoint at = cell.CenterPoint();
  bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  mftest::Pump(20);
  auto* popup = dynamic_cast<CDlgAlarmNew*>(m_pFrame->GetAlarmDialog());
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsWindowVisible());
  EXPECT_EQ(popup->GetAlarmCenter(), m_pDoc->m_pAlarmCenter);
  popup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  mftest::Pump(10);
  EXPECT_TRUE(QtSaveWindowImage(popup->m_hWnd, Picture("e2e_frame_alarm_popup.png").u16string().c_str()));
  // Only the press is sent this time, so the pop-up has to hide without waiting for a release.
  bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  mftest::Pump(20);
  EXPECT_FALSE(popup->IsWindowVisible());
}

TEST_F(FrameAlarms, TheReportsCommandEditsTheAlarmOfItsMerch) {
  CIoViewBase* report = m_pFrame->FindReportView(true);
  ASSERT_NE(report, nullptr);
  // The report chooses its first merch only once its rows have come; the command below needs that
  // selection.
  ASSERT_TRUE(WaitFor([&] { return report->GetIoViewMerch() != nullptr; }));
  report->ActivateIoView(CString());
  mftest::Pump();
  CArray<CMerch*> selected;
  report->GetSelectMerchs(selected);
  ASSERT_EQ(selected.GetSize(), 1);
  int runs = 0;
  // Takes the place of the dialog's modal loop: it writes the condition into the dialog and
  // returns IDOK, as a user confirming would.
  CDlgAlarmModify::s_fnRunner = [&](CDlgAlarmModify& d) -> INT_PTR {
    ++runs;
    d.m_Conditions.m_fPriceUp = 99.f;
    return IDOK;
  };
  // SendMessage returns after the handler has finished, so the run count and the stored alarm can
  // be checked without pumping.
  report->SendMessage(WM_COMMAND, 46075, 0);
  EXPECT_EQ(runs, 1);
  CAlarmConditions held;
  ASSERT_TRUE(m_pDoc->m_pAlarmCenter->GetMerchFixAlarms(selected[0], held));
  EXPECT_EQ(held.m_fPriceUp, 99.f);
  EXPECT_EQ(m_pDoc->m_pAlarmCenter->GetAlarmFlag(), 1);
}

TEST_F(FrameAlarms, APushedNoticeShowsInThePushPopup) {
  m_pFrame->StartSession(m_pHarness->Center().GetUserName());
  mftest::Pump();
  auto* popup = dynamic_cast<CDlgPushMessage*>(m_pFrame->GetPushPopup());
  ASSERT_NE(popup, nullptr);
  m_pFrame->OnPushMessage(R"({"fc":"6","data":{"Infotypecode":3,"title":"收盘提示","content":"远帆科技发布公告"}})");
  mftest::Pump(20);
  EXPECT_TRUE(popup->IsWindowVisible());
  EXPECT_EQ(popup->GetMessage().m_StrContent, CString(u"远帆科技发布公告"));
  // Holds when the other push window was never created as well as when it exists but is hidden.
  EXPECT_FALSE(m_pFrame->GetPushMessageWnd() && m_pFrame->GetPushMessageWnd()->IsWindowVisible());
}

}  // namespace
