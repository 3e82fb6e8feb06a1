// The detail window of the running frame and the value dialog.
#include <filesystem>

#include "DlgShowDetailInfo.h"
#include "IoViewBase.h"
#include "Language.h"
#include "MessageBox.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MonitorFrameTest.h"
#include "UtilTool.h"
#include "WindowPaint.h"

namespace {

using monitortest::MonitorFrameTest;

class DetailInfo : public MonitorFrameTest {
 protected:
  void SetUp() override {
    MonitorFrameTest::SetUp();
    ASSERT_TRUE(StartFrame());
  }
};

TEST_F(DetailInfo, TheFrameKeepsOneWindowThatShowsTheViewOfTheMode) {
  auto* dlg = dynamic_cast<CDlgShowDetailInfo*>(m_pFrame->GetDetailInfoDlg());
  ASSERT_NE(dlg, nullptr);
  // The second call must return the same pointer, not a new window.
  EXPECT_EQ(m_pFrame->GetDetailInfoDlg(), dlg) << "made once";
  CMerch* m = Share(10);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(dlg->ShowMerchDetail(2, m));
  dlg->ShowWindow(SW_SHOW);
  EXPECT_EQ(dlg->GetDetailOption(0), 1);
  CString title;
  dlg->GetWindowText(title);
  // The title is the mode's text, then in brackets the code, three spaces and the merch's name in
  // the current language.
  EXPECT_EQ(title, CDlgShowDetailInfo::ModeText(2) + u"(" + m->m_StrMerchCode + u"   " + CUtilTool::GetInistance().GetMerchNameUseLanguage(*m) + u")");
  // The close must leave the window alive, since the same dlg is shown again in mode 0 below; it
  // also sets the detail options back to 0.
  dlg->SendMessage(WM_CLOSE);
  EXPECT_FALSE(dlg->IsWindowVisible()) << "closing hides";
  EXPECT_EQ(dlg->GetDetailOption(0), 0);
  EXPECT_EQ(dlg->GetDetailOption(1), 0);
  ASSERT_TRUE(dlg->ShowMerchDetail(0, m));
  dlg->ShowWindow(SW_SHOW);
  CRect client, tick;
  dlg->GetClientRect(&client);
  dlg->GetView(0)->GetWindowRect(&tick);
  // Only sizes are compared: GetClientRect gives client coordinates and GetWindowRect screen
  // coordinates, so the corners would differ even when the view fills the client area.
  EXPECT_EQ(tick.Size(), client.Size());
  EXPECT_TRUE(dlg->GetView(0)->IsWindowVisible());
  EXPECT_FALSE(dlg->GetView(1)->IsWindowVisible());
  EXPECT_FALSE(dlg->GetView(2)->IsWindowVisible());
  EXPECT_EQ(dlg->GetView(0)->GetIoViewMerch(), m);
  dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(dlg->m_hWnd, (out / "detail_info_ticks.png").u16string().c_str()));
  // a null merch changes only the mode
  EXPECT_FALSE(dlg->ShowMerchDetail(1, nullptr));
  EXPECT_EQ(dlg->GetMerch(), m);
  EXPECT_TRUE(dlg->GetView(1)->IsWindowVisible());
}

TEST_F(DetailInfo, TheValueDialogHoldsItsBoundWhetherOrNotTheValueIsEnabled) {
  struct Case {
    int lower;
    float bound, value;
    const char16_t* message;
  };
  // The bound itself is allowed in both directions: 100 passes an upper bound of 100 and 2.5 a
  // lower bound of 2.5. 100.0001f is still a distinct float above 100, so it is refused, while the
  // message prints the bound with three decimals.
  const Case cases[] = {
      {0, 100.f, 100.f, u""},
      {0, 100.f, 100.0001f, u"请输入小于等于100.000的值"},
      {1, 2.5f, 2.5f, u""},
      {1, 2.5f, 2.4f, u"请输入大于等于2.500的值"},
  };
  for (const Case& c : cases) {
    CDlgSetValue d;
    d.m_bLowerBound = c.lower;
    d.m_fBound = c.bound;
    EXPECT_EQ(d.CheckValue(c.value), CString(c.message)) << c.value;
  }
  CDlgSetValue d(m_pFrame);
  d.m_StrTitle = u"价格坐标";
  d.m_fBound = 100.f;
  // 150 lies above the bound of 100, so OK has to be refused later although nothing is typed into
  // the field.
  d.m_fValue = 150.f;
  ASSERT_TRUE(d.Create(CDlgSetValue::IDD, m_pFrame));
  EXPECT_FALSE(d.GetDlgItem(CDlgSetValue::kIdValue)->IsWindowEnabled());
  d.CheckDlgButton(CDlgSetValue::kIdEnabled, BST_CHECKED);
  // CheckDlgButton changes the tick without sending BN_CLICKED, so the notification is sent by
  // hand to make the dialog enable or disable its value field.
  d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSetValue::kIdEnabled, BN_CLICKED), 0);
  EXPECT_TRUE(d.GetDlgItem(CDlgSetValue::kIdValue)->IsWindowEnabled());
  d.CheckDlgButton(CDlgSetValue::kIdEnabled, BST_UNCHECKED);
  d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSetValue::kIdEnabled, BN_CLICKED), 0);
  QtClearMessageBoxLog();
  // The answer is set before OK is sent, because SendMessage returns only once the handler, with
  // its message box, is done.
  QtScriptMessageBox(IDOK);
  d.SendMessage(WM_COMMAND, IDOK, 0);
  const auto log = QtMessageBoxLog();
  // Stops here unless there is exactly one box, which keeps log[0] valid.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].text, std::u16string(u"请输入小于等于100.000的值"));
  EXPECT_TRUE(::IsWindow(d.m_hWnd)) << "the dialog stays open";
  d.DestroyWindow();
}

}  // namespace
