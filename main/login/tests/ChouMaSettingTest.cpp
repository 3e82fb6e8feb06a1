// The chip-distribution settings: the sorted insert of a period, and the
// dialog's limits on a real window (periods 1-600, decay 0.1-10, turnover
// 0-99.9 %), with the refused edit focused and nothing stored.
#include <gtest/gtest.h>

#include <vector>

#include "DlgChouMaSetting.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "TempInstall.h"
#include "WinApp.h"
#include "WindowPaint.h"

namespace {

// The message box replacement captures nothing, so it records its texts here. The variable
// outlives each test and is cleared in SetUp.
std::vector<CString> s_prompts;

TEST(ChouMaPeriods, InsertKeepsTheListSortedAndWithoutRepeats) {
  // clang-format off
  struct { std::vector<int32_t> before; int32_t add; std::vector<int32_t> after; } cases[] = {
      {{0, 5, 10, 20}, 15, {0, 5, 10, 15, 20}},
      {{0, 5, 10, 20}, 10, {0, 5, 10, 20}},
      {{0, 5, 10, 20}, 45, {0, 5, 10, 20, 45}},
      {{5, 10}, 1, {1, 5, 10}},
      {{}, 7, {7}},
  };
  // clang-format on
  for (auto& c : cases) {
    // The list is changed in place, so before holds the result. The cases cover the middle, a
    // repeat (10 stays single), the end, the front and an empty list.
    InsertChouMaPeriod(c.before, c.add);
    EXPECT_EQ(c.before, c.after) << c.add;
  }
}

class ChouMaDialog : public qtest::TempInstallTest {
 protected:
  // The current directory is read before the base SetUp, so the picture's path does not depend on
  // what that does to it.
  void SetUp() override {
    m_pictures = std::filesystem::current_path();
    qtest::TempInstallTest::SetUp();
    SetChouMaParam(T_ChouMaParam{});
    s_prompts.clear();
    // Answering IDOK at once keeps a refusal from waiting for a user in a real message box.
    SetMessageBoxFront([](const CString& text, const CString&, UINT, int) {
      s_prompts.push_back(text);
      return IDOK;
    });
  }
  // The replacement and the parameters are global, so both are put back for later tests before the
  // base cleans up.
  void TearDown() override {
    SetMessageBoxFront(nullptr);
    SetChouMaParam(T_ChouMaParam{});
    qtest::TempInstallTest::TearDown();
  }
  std::filesystem::path m_pictures;
};

TEST_F(ChouMaDialog, PeriodsAndLimits) {
  CDlgChouMaSetting dlg;
  ASSERT_TRUE(dlg.Create(IDD_CHOUMA_SETTING, nullptr));
  dlg.ShowWindow(SW_SHOW);
  EXPECT_TRUE(dlg.IsDlgButtonChecked(1349));
  ASSERT_EQ(dlg.m_ListPeriods.GetCount(), 7);
  CString item;
  dlg.m_ListPeriods.GetText(1, item);
  // Mid(2) cuts the leading %d from the translated format and the 5 takes its place; this holds
  // only while the translation begins with %d.
  EXPECT_EQ(item, LgTranslateText(u"DlgChouMaSetting_153_0", u"%d日前成本").Left(0) + u"5" +
                      LgTranslateText(u"DlgChouMaSetting_153_0", u"%d日前成本").Mid(2));

  // 700 and 0 are refused with the period prompt; 15 goes between 10 and 20
  for (const char16_t* bad : {u"700", u"0"}) {
    dlg.SetDlgItemText(1353, bad);
    dlg.OnAdd();
  }
  ASSERT_EQ(s_prompts.size(), 2u);
  EXPECT_EQ(s_prompts[0], LgConvertTS(u"周期必须填入 1--600 之内的值"));
  EXPECT_EQ(::GetFocus(), dlg.GetDlgItem(1353)->m_hWnd);
  dlg.SetDlgItemText(1353, u"15");
  dlg.OnAdd();
  dlg.OnAdd();  // a second time changes nothing
  EXPECT_EQ(dlg.GetParam().aFarPeriods, (std::vector<int32_t>{0, 5, 10, 15, 20, 30, 60, 100}));
  // the near tab keeps its own list; delete its selected period
  dlg.SelectTab(1);
  dlg.m_ListPeriods.GetText(0, item);
  EXPECT_EQ(item, u"0" + LgTranslateText(u"DlgChouMaSetting_146_0", u"%d日内成本").Mid(2));
  // Index 2 of 0, 5, 10, 20 is the 10. The 15 added on the far tab does not appear here, which
  // shows the lists are separate.
  dlg.m_ListPeriods.SetCurSel(2);
  dlg.OnDelete();
  EXPECT_EQ(dlg.GetParam().aNearPeriods, (std::vector<int32_t>{0, 5, 20, 30, 60, 100}));
  dlg.m_ListPeriods.SetCurSel(-1);
  dlg.OnDelete();  // no selection: nothing
  EXPECT_EQ(dlg.GetParam().aNearPeriods.size(), 6u);
  EXPECT_TRUE(QtSaveWindowImage(dlg.m_hWnd, (m_pictures / "chouma_settings.png").u16string().c_str()));

  // decay and turnover limits: each refusal leaves the dialog open and stores nothing
  struct {
    const char16_t *decay, *turnover;
    bool ok;
  } cases[] = {{u"0.09", u"1", false},
               {u"abc", u"1", false},
               {u"10", u"100", false},
               {u"0.1", u"-1", false},
               {u"10", u"99.9", true}};
  for (auto& c : cases) {
    // Cleared for each case, so an empty list means this very pair was accepted. The accepted pair
    // stands last because a successful OK may end the dialog.
    s_prompts.clear();
    dlg.SetDlgItemText(1351, c.decay);
    dlg.SetDlgItemText(1352, c.turnover);
    dlg.CheckRadioButton(1349, 1350, 1350);
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(s_prompts.empty(), c.ok) << qtstr::ToUtf8(CString(c.decay)) << " " << qtstr::ToUtf8(CString(c.turnover));
    // Still 1.0 even after the accepted 10: the caller has to take GetParam and store it with
    // SetChouMaParam.
    EXPECT_EQ(GetChouMaParam().fDecay, 1.0f);  // the dialog stores nothing itself
  }
  EXPECT_EQ(dlg.GetParam().fDecay, 10.0f);
  // The edit takes a percentage and the parameter holds a fraction: 99.9 becomes 0.999, compared
  // with a tolerance for float rounding.
  EXPECT_FLOAT_EQ(dlg.GetParam().fDefaultTurnover, 0.999f);
  EXPECT_EQ(dlg.GetParam().iAlgorithm, 1);
  EXPECT_EQ(dlg.GetParam().iFourth, 600);
  // The accepted OK may already have destroyed the window.
  if (::IsWindow(dlg.m_hWnd)) dlg.DestroyWindow();
}

TEST_F(ChouMaDialog, TheRefusalTextsOfDecayAndTurnover) {
  CDlgChouMaSetting dlg;
  ASSERT_TRUE(dlg.Create(IDD_CHOUMA_SETTING, nullptr));
  dlg.SetDlgItemText(1351, u"11");
  dlg.SendMessage(WM_COMMAND, IDOK, 0);
  // The decay is made valid first, so that the second OK gets as far as the turnover. 99.95 lies
  // between the limit of 99.9 and 100, so a limit of 100 would let it pass.
  dlg.SetDlgItemText(1351, u"1");
  dlg.SetDlgItemText(1352, u"99.95");
  dlg.SendMessage(WM_COMMAND, IDOK, 0);
  // Two prompts for two presses of OK: each refusal shows just one.
  ASSERT_EQ(s_prompts.size(), 2u);
  EXPECT_EQ(s_prompts[0], LgConvertTS(u"历史衰减系数必须填入 0.1--10.0 之内的值"));
  EXPECT_EQ(s_prompts[1], LgConvertTS(u"默认换手率必须填入 0.0--99.9% 之内的值"));
  EXPECT_EQ(::GetFocus(), dlg.GetDlgItem(1352)->m_hWnd);
  dlg.DestroyWindow();
}

}  // namespace
