// The screening and block windows in the running terminal: the main frame
// logged in to the loopback quote server with the shipped pages and the
// program's own views; the frame's commands reach the condition screening
// dialog and the block membership window of the chosen merch; the column
// settings from both system menus change the running report's columns.
#include <algorithm>
#include <filesystem>
#include <functional>

#include "DlgBelongBlock.h"
#include "DlgChooseStock.h"
#include "DlgCustomSockPt.h"
#include "DlgIndexChooseStock.h"
#include "DlgMarketRadarList.h"
#include "DlgMarkText.h"
#include "DlgSetMerch.h"
#include "FaceScheme.h"
#include "FormulaLib.h"
#include "IoViewReport.h"
#include "IoViewTypes.h"
#include "FrameTest.h"
#include "MainFrameTestSupport.h"
#include "Merch.h"
#include "MerchManager.h"
#include "PathFactory.h"
#include "PgfManager.h"
#include "QuoteServer.h"
#include "ReportScheme.h"
#include "SelectionInstall.h"
#include "WindowPaint.h"

namespace {
namespace fs = std::filesystem;

// Runs each case against a live frame. The dialogs a command opens are handed to a runner the test
// installs through SetSelectionDialogRunner, so the test can create, inspect and end them without
// a user; windows that don't go through the runner are looked up among the top-level windows.
// TearDown removes the runner and the membership windows before the base class takes the frame
// down.
class FrameScreening : public e2eframe::CFrameTest {
 protected:
  FrameScreening() : CFrameTest({.bFreshFormulas = true}) {}
  void TearDown() override {
    // The runners capture locals of the test body by reference, and those are gone by now, so the
    // runner has to go before the messages below are handled.
    SetSelectionDialogRunner(nullptr);
    // Membership() returns a list of its own, so closing windows does not disturb the loop.
    for (CDlgBelongBlock* w : Membership()) w->SendMessage(WM_CLOSE);
    mftest::Pump(20);
    CFrameTest::TearDown();
  }
  // The scheme is one shared instance that outlives the frame, so columns removed by one test
  // would otherwise still be missing in the next.
  void OnFrameGone() override { CReportScheme::Instance()->ResetToDefaults(); }
  static std::vector<CDlgBelongBlock*> Membership() {
    std::vector<CDlgBelongBlock*> out;
    ::EnumWindows(
        [](HWND h, LPARAM p) -> BOOL {
          // FromHandlePermanent gives null for a window with no MFC object attached, and
          // dynamic_cast passes null through, so foreign windows are skipped.
          if (auto* d = dynamic_cast<CDlgBelongBlock*>(CWnd::FromHandlePermanent(h)))
            reinterpret_cast<std::vector<CDlgBelongBlock*>*>(p)->push_back(d);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&out));
    return out;
  }
};

TEST_F(FrameScreening, TheMenuCommandsOpenTheScreeningDialog) {
  for (UINT command : {33539u, 2306u}) {
    SCOPED_TRACE(command);
    bool opened = false;
    SetSelectionDialogRunner([&](CDialog& dlg) -> INT_PTR {
      auto* screening = dynamic_cast<CDlgChooseStock*>(&dlg);
      // Create makes the dialog modeless, so the runner keeps control and can draw and save it. A
      // dialog of another type is cancelled and leaves `opened` false.
      if (!screening || !screening->Create(CDlgChooseStock::IDD, nullptr)) return IDCANCEL;
      opened = true;
      screening->ShowWindow(SW_SHOW);
      screening->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
      mftest::Pump(10);
      // Both commands show the same dialog, so one picture is enough.
      if (command == 33539u) {
        EXPECT_TRUE(QtSaveWindowImage(screening->m_hWnd, Picture("e2e_frame_choose_stock.png").u16string().c_str()));
      }
      screening->DestroyWindow();
      return IDCANCEL;
    });
    m_pFrame->SendMessage(WM_COMMAND, command, 0);
    // SendMessage returns after the command is handled, so the flag can be read without waiting.
    EXPECT_TRUE(opened);
  }
}

TEST_F(FrameScreening, TheIndicatorSelectionRadarAndCustomScreeningOpenFromTheFrame) {
  m_pFrame->SendMessage(WM_COMMAND, 34811, 0);
  CDlgIndexChooseStock* indicator = nullptr;
  ::EnumWindows(
      [](HWND h, LPARAM p) -> BOOL {
        // With several such windows the last one enumerated is kept.
        if (auto* d = dynamic_cast<CDlgIndexChooseStock*>(CWnd::FromHandlePermanent(h)))
          *reinterpret_cast<CDlgIndexChooseStock**>(p) = d;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&indicator));
  ASSERT_NE(indicator, nullptr);
  // RDW_UPDATENOW paints before the call returns, so the picture does not catch a half-drawn
  // window.
  indicator->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  mftest::Pump(10);
  EXPECT_TRUE(QtSaveWindowImage(indicator->m_hWnd, Picture("e2e_frame_index_choose_stock.png").u16string().c_str()));
  indicator->SendMessage(WM_CLOSE);
  mftest::Pump(10);

  m_pFrame->SendMessage(WM_COMMAND, 46021, 0);
  CDlgMarketRadarList& radar = CDlgMarketRadarList::Object();
  EXPECT_TRUE(radar.m_hWnd && ::IsWindow(radar.m_hWnd));
  // TearDown closes membership windows only, so this one is destroyed here; the check covers the
  // case where the expectation above failed.
  if (radar.m_hWnd) radar.DestroyWindow();

  int custom = 0, marks = 0;
  SetSelectionDialogRunner([&](CDialog& dlg) -> INT_PTR {
    // Each comparison adds 0 or 1, so one runner counts both dialog types over the two commands
    // that follow.
    custom += dynamic_cast<CDlgCustomSockPt*>(&dlg) != nullptr;
    marks += dynamic_cast<CDlgMarkManager*>(&dlg) != nullptr;
    return IDCANCEL;
  });
  m_pFrame->SendMessage(WM_COMMAND, 2307, 0);
  EXPECT_EQ(custom, 1);
  // the mark manager from the active view's context command
  CIoViewBase* report = m_pFrame->FindReportView(true);
  ASSERT_NE(report, nullptr);
  report->ActivateIoView(CString());
  mftest::Pump();
  // Unlike the commands above, this one goes to the report's own window.
  report->SendMessage(WM_COMMAND, 46020, 0);
  EXPECT_EQ(marks, 1);
}

TEST_F(FrameScreening, TheMembershipWindowShowsTheActiveViewsMerch) {
  CIoViewBase* report = m_pFrame->FindReportView(true);
  ASSERT_NE(report, nullptr);
  ASSERT_TRUE(WaitFor([&] { return report->GetIoViewMerch() != nullptr; }));
  report->ActivateIoView(CString());
  mftest::Pump();
  CIoViewBase* active = m_pFrame->GetActiveIoView();
  ASSERT_NE(active, nullptr);
  m_pFrame->SendMessage(WM_COMMAND, 35141, 0);
  ASSERT_TRUE(WaitFor([&] { return Membership().size() == 1; }));
  CDlgBelongBlock* w = Membership()[0];
  // Both sides are read again on each look, so a merch that changes during the wait is still
  // compared with the current one.
  EXPECT_TRUE(WaitFor([&] { return w->GetShownMerch() == active->GetCurrentMerch(); }));
  // the server's sectors of the merch are listed (the seeded market puts the first stocks into "金融")
  EXPECT_TRUE(WaitFor([&] { return w->GetList().GetItemCount() > 0; }));
  w->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  mftest::Pump(10);
  EXPECT_TRUE(QtSaveWindowImage(w->m_hWnd, Picture("e2e_frame_belong_block.png").u16string().c_str()));
  m_pFrame->SendMessage(WM_COMMAND, 35141, 0);
  mftest::Pump(10);
  EXPECT_EQ(Membership().size(), 1u) << "a second command brings the same window up";
}

TEST_F(FrameScreening, TheColumnSettingsOfBothSystemMenusChangeTheRunningReport) {
  auto* report = dynamic_cast<CIoViewReport*>(m_pFrame->FindReportView(true));
  ASSERT_NE(report, nullptr);
  CGridCtrl& grid = report->GetGrid();
  // Reads the grid's first row afresh and returns copies, so `before` keeps the old heads after
  // the columns change.
  auto headers = [&] {
    std::vector<CString> out;
    for (int c = 0; c < grid.GetColumnCount(); ++c) out.push_back(grid.GetItemText(0, c));
    return out;
  };
  const CString code(u"代码");
  ASSERT_TRUE(WaitFor([&] { return grid.GetColumnCount() > 3; }));
  const std::vector<CString> before = headers();
  ASSERT_NE(std::find(before.begin(), before.end(), code), before.end());
  // More than one fixed column at the start makes the later count of 1 a visible change.
  ASSERT_GT(grid.GetFixedColumnCount(), 1);

  // every head loses its code column and keeps one fixed column, through the dialog's own controls
  int runs = 0;
  CString firstHead;
  auto edit = [&](CDlgSetMerch& dlg, const CString& StrColumn, UINT uFixed) {
    auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(CDlgSetMerch::kIdHeads));
    auto* shown = static_cast<CListBox*>(dlg.GetDlgItem(CDlgSetMerch::kIdShown));
    ASSERT_TRUE(combo && shown);
    combo->GetLBText(0, firstHead);
    for (int row = 0; row < combo->GetCount(); ++row) {
      combo->SetCurSel(row);
      // SetCurSel sends no CBN_SELCHANGE itself, so the notice is sent by hand to tell the dialog
      // that another head was chosen.
      dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSetMerch::kIdHeads, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(combo->m_hWnd));
      const int at = shown->FindStringExact(-1, StrColumn);
      // FindStringExact gives a negative result when the head lacks the column; a head's last
      // remaining column is not removed.
      if (at >= 0 && shown->GetCount() > 1) {
        // Index -1 clears the whole selection, so the remove button acts on the one column
        // selected next.
        shown->SetSel(-1, FALSE);
        shown->SetSel(at, TRUE);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSetMerch::kIdRemove, BN_CLICKED), 0);
      }
      dlg.SetDlgItemInt(CDlgSetMerch::kIdFixed, uFixed, FALSE);
    }
  };
  SetSelectionDialogRunner([&](CDialog& d) -> INT_PTR {
    auto* dlg = dynamic_cast<CDlgSetMerch*>(&d);
    if (!dlg || !dlg->Create(CDlgSetMerch::IDD, nullptr)) return IDCANCEL;
    ++runs;
    dlg->ShowWindow(SW_SHOW);
    INT_PTR result = IDCANCEL;
    // The first dialog is confirmed and later ones are cancelled, which lets one runner serve both
    // menu commands.
    if (runs == 1) {
      edit(*dlg, code, 1);
      dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
      mftest::Pump(10);
      EXPECT_TRUE(QtSaveWindowImage(dlg->m_hWnd, Picture("e2e_frame_column_settings.png").u16string().c_str()));
      dlg->SendMessage(WM_COMMAND, IDOK, 0);
      result = IDOK;
    } else {
      edit(*dlg, CString(u"名称"), 2);  // and then cancelled
      dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    }
    // Handling IDOK or IDCANCEL may already have destroyed the window.
    if (::IsWindow(dlg->m_hWnd)) dlg->DestroyWindow();
    return result;
  });
  m_pFrame->SendMessage(WM_COMMAND, 32881, 0);
  ASSERT_EQ(runs, 1);
  EXPECT_EQ(firstHead, CString(u"香港股票")) << "the dialog opens on the Hong Kong stocks' head";
  // One column fewer is expected: 12 heads before must become 11.
  ASSERT_TRUE(WaitFor([&] { return grid.GetColumnCount() == static_cast<int>(before.size()) - 1; }));
  const std::vector<CString> after = headers();
  EXPECT_EQ(std::find(after.begin(), after.end(), code), after.end());
  EXPECT_EQ(grid.GetFixedColumnCount(), 1);

  // the caption's system menu reaches the same dialog; a cancelled edit changes nothing
  m_pFrame->SendMessage(WM_COMMAND, 2518, 0);
  EXPECT_EQ(runs, 2);
  // An unchanged grid gives nothing to wait for, so pending messages get time to show an unwanted
  // change.
  mftest::Pump(20);
  // Compared with `after`, since the first edit stays in force; had the cancelled one been
  // applied, the fixed count below would be 2.
  EXPECT_EQ(headers(), after);
  EXPECT_EQ(grid.GetFixedColumnCount(), 1);
}

}  // namespace
