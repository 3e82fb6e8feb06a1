// The cycle dialogs, the indicator help, the strategy signals and the
// offline-data dialogs.
#include <algorithm>
#include <filesystem>
#include <memory>

#include "DlgIndexHelp.h"
#include "DlgOffLineData.h"
#include "DlgStrategyInfomation.h"
#include "DlgUserCycle.h"
#include "FormulaTestSupport.h"
#include "GdiPlus.h"
#include "GoldenImage.h"
#include "IoViewDetail.h"
#include "IoViewKLine.h"
#include "Breed.h"
#include "Market.h"
#include "Merch.h"
#include "TextCoding.h"

namespace {

using formulatest::FormulaTest;
using formulatest::ModalSteps;
using formulatest::TextOf;
using formulatest::WaitFor;

using SmallDialogsTest = FormulaTest;

// Runs the small dialogs and checks what each one stores, shows or hands to its owner. Modal ones
// get their steps queued before they open, since the call returns only when a step has closed
// them; the others are created modeless and driven through their handlers and members. The
// picker's stored value is static and outlives each dialog, so the test that uses it sets it at
// the start and puts it back to 0 at the end.
TEST_F(SmallDialogsTest, TheUserCycleValueIsClampedAndGoesToAKLineOwner) {
  struct Case {
    int kind;
    const char16_t* typed;
    unsigned stored;
  };
  // Kind 7 counts days and stays within 1 to 365, kind 6 counts minutes and stops at 720: 0
  // becomes 1, 400 becomes 365, 1000 becomes 720, and 15 passes unchanged.
  const Case cases[] = {{7, u"0", 1}, {7, u"400", 365}, {6, u"1000", 720}, {6, u"15", 15}};
  for (const Case& k : cases) {
    CIoViewKLine owner;
    CDlgMenuUserCycleSet dlg;
    dlg.SetOwner(&owner, k.kind, 5);
    CString caption, shown;
    // The room starts below the width, so the comparison fails if the step never measured
    // anything.
    int rangeWidth = 0, rangeRoom = -1;
    ModalSteps steps({WaitFor(u"自定义周期设置", [&](HWND h) {
      caption = TextOf(::GetDlgItem(h, CDlgMenuUserCycleSet::kIdCaption));
      shown = TextOf(::GetDlgItem(h, CDlgMenuUserCycleSet::kIdEdit));
      // the range label on one line, whole, in the dialog
      CWnd* range = CWnd::FromHandle(::GetDlgItem(h, CDlgMenuUserCycleSet::kIdRange));
      CClientDC dc(range);
      // The text is measured in the label's own font, as the device context's default font would
      // give another width. The old font goes back before the context is released.
      CFont* old = dc.SelectObject(range->GetFont());
      rangeWidth = dc.GetTextExtent(TextOf(range->m_hWnd)).cx;
      dc.SelectObject(old);
      CRect rc, client;
      range->GetWindowRect(&rc);
      ::GetClientRect(h, &client);
      // The label's rectangle is in screen coordinates and has to be in the dialog's before it can
      // be set against the client edge.
      CWnd::FromHandle(h)->ScreenToClient(&rc);
      // The room is the label's width or the distance to the dialog's right edge, whichever is
      // less: a label 100 wide that starts 70 before the edge has room for 70.
      rangeRoom = std::min(rc.Width(), static_cast<int>(client.right - rc.left));
      ::SetDlgItemTextW(h, CDlgMenuUserCycleSet::kIdEdit, k.typed);
      ::PostMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgMenuUserCycleSet::kIdOk, BN_CLICKED), 0);
    })});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(caption, k.kind == 7 ? u"多日线:" : u"多分钟:");
    EXPECT_LE(rangeWidth, rangeRoom) << "the range label wraps or is cut";
    EXPECT_EQ(shown, u"5");
    EXPECT_EQ(dlg.m_uiValue, k.stored);
  }
  // the indicator detail view takes the value for its current slot
  {
    CBreed breed;
    CMarket market(breed);
    CMerch merch(market);
    CIoViewDetail detail;
    // The merch lives on the stack and the view only points at it; the pointer is cleared again
    // before the view is destroyed.
    detail.m_pMerchXml = &merch;
    CDlgMenuUserCycleSet dlg;
    dlg.SetOwner(&detail, 7, 10);
    ModalSteps steps({WaitFor(u"自定义周期设置", [&](HWND h) {
      ::SetDlgItemTextW(h, CDlgMenuUserCycleSet::kIdEdit, u"20");
      ::PostMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgMenuUserCycleSet::kIdOk, BN_CLICKED), 0);
    })});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(detail.m_aSlots[0].m_iUserDays, 20);
    detail.m_pMerchXml = nullptr;
  }
  // another owner keeps the dialog open; the same value again closes it
  CWnd other;
  CDlgMenuUserCycleSet dlg;
  dlg.SetOwner(&other, 7, 5);
  bool open = false;
  // Both steps wait for the same title. The first sends its OK and so has it handled in full
  // before it ends; the second then finds the dialog still open and presses OK with the 9
  // unchanged.
  ModalSteps steps({WaitFor(u"自定义周期设置",
                            [](HWND h) {
                              ::SetDlgItemTextW(h, CDlgMenuUserCycleSet::kIdEdit, u"9");
                              ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgMenuUserCycleSet::kIdOk, BN_CLICKED), 0);
                            }),
                    WaitFor(u"自定义周期设置", [&](HWND h) {
                      // Reached only if the dialog outlived the first OK.
                      open = true;
                      ::PostMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgMenuUserCycleSet::kIdOk, BN_CLICKED), 0);
                    })});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(open);
  EXPECT_EQ(dlg.m_uiValue, 9u);
}

TEST_F(SmallDialogsTest, ThePickerShowsTheStoredChoiceAndKeepsDaysApartFromMinutes) {
  CDlgUserCycleSet::SetStoredValue(7);  // no button value
  {
    CDlgUserCycleSet dlg;
    ASSERT_TRUE(dlg.Create(CDlgUserCycleSet::IDD, nullptr));
    for (auto& [id, b] : dlg.m_mapButtons) EXPECT_FALSE(b.GetCheck()) << id;
    dlg.OnCycleButton(5011);  // 周线
    EXPECT_FALSE(dlg.m_Edit.IsWindowVisible());
    EXPECT_EQ(TextOf(dlg.GetDlgItem(CDlgUserCycleSet::kIdLabel)->m_hWnd), u"本周");
    // A week in minutes: 7 * 1440 = 10080.
    EXPECT_EQ(dlg.m_uiValue, 10080u);
    dlg.DestroyWindow();
  }
  // five user days are kept as their minutes: the picker shows no "5分钟" for them
  CWnd owner;
  CDlgUserCycleSet dlg;
  dlg.m_pOwner = &owner;
  dlg.SetCycleKind(7);
  ASSERT_TRUE(dlg.Create(CDlgUserCycleSet::IDD, nullptr));
  // Kind and value are set directly in place of a typed entry, then OnOK stores them.
  dlg.m_iKind = 7;
  dlg.m_uiValue = 5;
  dlg.OnOK();
  // Five days are stored as 7200 minutes, which cannot be mistaken for the 5 of the five-minute
  // button.
  EXPECT_EQ(CDlgUserCycleSet::GetStoredValue(), 5 * 1440);
  dlg.DestroyWindow();
  CDlgUserCycleSet again;
  ASSERT_TRUE(again.Create(CDlgUserCycleSet::IDD, nullptr));
  EXPECT_FALSE(again.m_mapButtons[5002].GetCheck());
  again.DestroyWindow();
  // The stored value is shared by all pickers, so it is cleared for the tests that follow.
  CDlgUserCycleSet::SetStoredValue(0);
}

TEST_F(SmallDialogsTest, TheUsableCyclesKeepHiddenBitsAndDropBit0x800) {
  {
    CDlgSelectZQ dlg;
    dlg.m_dwMask = 0x10000;  // the trend only
    ASSERT_TRUE(dlg.Create(CDlgSelectZQ::IDD, nullptr));
    for (int i = 0; i < CDlgSelectZQ::kVisibleBoxCount; ++i)
      EXPECT_EQ(dlg.IsDlgButtonChecked(CDlgSelectZQ::Boxes()[i].m_iId), 0u);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSelectZQ::kIdNone, BN_CLICKED), 0);
    // No visible box is checked, yet OK is accepted without a message, because the bit that has no
    // box still counts as a choice.
    dlg.OnOK();
    EXPECT_EQ(dlg.m_dwMask, 0x10000u);
    dlg.DestroyWindow();
  }
  CDlgSelectZQ dlg;
  // The mask is 0x902 on the way in and 0x102 after OK: 0x800 is dropped even though nothing was
  // clicked.
  dlg.m_dwMask = 0x800 | 0x2 | 0x100;
  ASSERT_TRUE(dlg.Create(CDlgSelectZQ::IDD, nullptr));
  EXPECT_EQ(dlg.IsDlgButtonChecked(1012), static_cast<UINT>(BST_CHECKED));
  dlg.OnOK();
  EXPECT_EQ(dlg.m_dwMask, 0x2u | 0x100u);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSelectZQ::kIdNone, BN_CLICKED), 0);
  // This mask has no hidden bit, so clearing the boxes leaves nothing chosen. OK then raises the
  // message and the mask keeps its last accepted value.
  QtScriptMessageBox(IDOK, u"您必须至少选择一个周期.");
  dlg.OnOK();
  EXPECT_EQ(dlg.m_dwMask, 0x2u | 0x100u);
  EXPECT_EQ(QtMessageBoxLog().size(), 1u);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSelectZQ::kIdAll, BN_CLICKED), 0);
  dlg.OnOK();
  EXPECT_EQ(dlg.m_dwMask, static_cast<unsigned long>(KFormularPeriodMask));
  dlg.DestroyWindow();
}

TEST_F(SmallDialogsTest, TheHelpDialogTakesThePictureSizeAndFreesItselfOnce) {
  const std::filesystem::path png = InstallDir() / "help.png";
  {
    // The inner block destroys the bitmap and its graphics before the dialog opens the saved file.
    Gdiplus::Bitmap bmp(400, 300);
    Gdiplus::Graphics g(&bmp);
    g.Clear(Gdiplus::Color(255, 250, 240, 200));
    Gdiplus::SolidBrush red(Gdiplus::Color(255, 220, 30, 30));
    g.FillRectangle(&red, 20, 20, 120, 80);
    ASSERT_EQ(bmp.Save(qtstr::FromUtf8(png.string()).GetString()), Gdiplus::Ok);
  }
  // Taken as a baseline, so the later check holds whatever number of help dialogs was alive
  // before.
  const int live = CDlgIndexHelp::GetLiveCount();
  CRect window;
  ModalSteps steps({WaitFor(u"轻松学习 快乐投资", [&](HWND h) {
    ::GetWindowRect(h, &window);
    SavePicture(h, "index-help");
    ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
  })});
  EXPECT_TRUE(ShowIndexHelpPicture(qtstr::FromUtf8(png.string()), nullptr));
  EXPECT_TRUE(steps.Done());
  // The window is the picture plus its frame: 400 + 6 wide and 300 + 33 high.
  EXPECT_EQ(window.Width(), 406);
  EXPECT_EQ(window.Height(), 333);
  EXPECT_EQ(CDlgIndexHelp::GetLiveCount(), live);
  // A missing picture is refused with false. No step is queued to close a dialog here, so none may
  // open.
  EXPECT_FALSE(ShowIndexHelpPicture(qtstr::FromUtf8((InstallDir() / "none.png").string()), nullptr));
}

TEST_F(SmallDialogsTest, TheStrategyListShowsTheSignalsOfItsBarOnly) {
  // Two bars one day, 86400 seconds, apart.
  const CGmtTime bar(1700000000), other(1700086400);
  CStrategySignalMap signals;
  // Several signals go in under the same bar time, so the map has to keep entries with equal keys.
  auto add = [&](CGmtTime key, const char16_t* name, int dir, float price) {
    T_StrategySignal s;
    s.m_StrStrategyName = name;
    s.m_Time = key;
    s.m_iDirection = dir;
    s.m_fPrice = price;
    signals.emplace(key, s);
  };
  add(bar, u"星河突破", 1, 12.345f);
  add(other, u"远山均线", 1, 8.f);
  add(bar, u"远山均线", 0, 9.5f);
  add(bar, u"晨光反转", 1, 10.f);
  CDlgStrategyInfomation dlg(bar, &signals, nullptr);
  ASSERT_TRUE(dlg.Create(CDlgStrategyInfomation::IDD, nullptr));
  // The header row and the bar's three signals; the one added under the other time is left out.
  ASSERT_EQ(dlg.m_Grid.GetRowCount(), 4);
  EXPECT_EQ(dlg.m_Grid.GetItemText(0, 3), u"建议价格");
  EXPECT_EQ(dlg.m_Grid.GetItemText(1, 0), u"星河突破");
  EXPECT_EQ(dlg.m_Grid.GetItemText(2, 0), u"远山均线");
  EXPECT_EQ(dlg.m_Grid.GetItemText(2, 2), u"卖出");
  EXPECT_EQ(dlg.m_Grid.GetItemText(1, 2), u"买入");
  // The price is rounded to two decimals, 12.345 to 12.35, and the cell's text ends with a line
  // break.
  EXPECT_EQ(dlg.m_Grid.GetItemText(1, 3), u"12.35\n");
  EXPECT_EQ(dlg.m_Grid.GetItemText(3, 0), u"晨光反转");
  dlg.ShowWindow(SW_SHOW);
  mftest::Pump(50);
  SavePicture(dlg.m_hWnd, "strategy");
  dlg.DestroyWindow();
  // Without any signals the grid still has its header row.
  CDlgStrategyInfomation empty(nullptr);
  ASSERT_TRUE(empty.Create(CDlgStrategyInfomation::IDD, nullptr));
  EXPECT_EQ(empty.m_Grid.GetRowCount(), 1);
  empty.DestroyWindow();
}

TEST_F(SmallDialogsTest, TheOfflineChoiceAnswersFullDownloadUntouchedAndTheProgressTakesItsSteps) {
  CDlgOffLineDataTypeChoose choose;
  ModalSteps steps({WaitFor(u"脱机数据下载", [](HWND h) { ::PostMessageW(h, WM_COMMAND, IDOK, 0); })});
  EXPECT_EQ(choose.DoModal(), IDOK);
  EXPECT_EQ(choose.GetChoice(), 0);
  CDlgOffLineDataTypeChoose second;
  // Differs from both the default 0 and the button the step checks, so a cancel that stored the
  // new choice would show.
  second.m_iChoice = 2;
  ModalSteps cancel({WaitFor(u"脱机数据下载", [](HWND h) {
    ::CheckRadioButton(h, 1260, 1262, 1261);
    ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
  })});
  EXPECT_EQ(second.DoModal(), IDCANCEL);
  EXPECT_EQ(second.GetChoice(), 2);

  CDlgMarketDataDownLoad progress;
  ASSERT_TRUE(progress.Create(CDlgMarketDataDownLoad::IDD, nullptr));
  progress.StartProgress(10);
  progress.StepProgress(3, u"(3/10)");
  EXPECT_EQ(progress.m_Progress.GetPos(), 3);
  EXPECT_EQ(TextOf(progress.GetDlgItem(CDlgMarketDataDownLoad::kIdText)->m_hWnd), u"(3/10)");
  // The text is set on the label even while the label is not visible.
  EXPECT_FALSE(progress.GetDlgItem(CDlgMarketDataDownLoad::kIdText)->IsWindowVisible());
  progress.DestroyWindow();
}

}  // namespace
