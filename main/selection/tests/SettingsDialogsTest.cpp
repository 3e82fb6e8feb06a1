// The settings dialogs and the recent merchs: the report column schemes
// against the data centre's report scheme, the status bar's ticker settings,
// the frame's recent list with its window, and the Excel synchronisation's
// choice.
#include "DlgAddGroupName.h"
#include "DlgChooseStockVar.h"
#include "DlgDownLoad.h"
#include "DlgRecentMerch.h"
#include "DlgSetMerch.h"
#include "DlgStatusSetting.h"
#include "DlgSyncExcel.h"
#include "Merch.h"
#include "RealtimePrice.h"
#include "TextCoding.h"
#include "ReportScheme.h"
#include "SelectionHooks.h"
#include "SelectionInstall.h"
#include "StatusBarEx.h"
#include "SelectionTestSupport.h"
#include "UtilTool.h"

using seltest::Click;
using seltest::FindDialog;

namespace {

// Fixture for the settings dialogs. Beyond the login and message boxes of its base it undoes two
// things that outlive a test: the installed merch chooser and the changed report scheme.
class SettingsDialogs : public seltest::SelectionTest {
 protected:
  void TearDown() override {
    // The chooser lambdas capture test locals by reference, so the chooser is removed before the
    // base closes the frame.
    SetChooseMerchsByDialog(nullptr);
    CReportScheme::Instance()->ResetToDefaults();
    SelectionTest::TearDown();
  }
  // A null list box gives no rows, so a missing control shows up as a failed size check and not as
  // a crash here.
  static std::vector<CString> Rows(CListBox* p) {
    std::vector<CString> out;
    for (int i = 0; p && i < p->GetCount(); ++i) {
      CString s;
      p->GetText(i, s);
      out.push_back(s);
    }
    return out;
  }
  seltest::CModalDriver m_driver;
};

// The dialog is created modeless and its handlers are called directly, so each result can be
// checked on the next line. Both the list boxes and the dialog's own copy of the heads are
// compared.
TEST_F(SettingsDialogs, TheColumnSettingsKeepOneColumnAndMakeNewHeads) {
  CDlgSetMerch dlg(nullptr);
  ASSERT_TRUE(dlg.Create(CDlgSetMerch::IDD, nullptr));
  auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(CDlgSetMerch::kIdHeads));
  auto* shown = static_cast<CListBox*>(dlg.GetDlgItem(CDlgSetMerch::kIdShown));
  auto* others = static_cast<CListBox*>(dlg.GetDlgItem(CDlgSetMerch::kIdOthers));
  ASSERT_GT(combo->GetCount(), 1);
  EXPECT_EQ(dlg.GetCurrentHead(), CString(u"香港股票")) << "without a preset head the Hong Kong stocks' head comes first";
  for (int i = 0; i < combo->GetCount(); ++i) {
    CString s;
    combo->GetLBText(i, s);
    EXPECT_NE(s, CString(u"空"));
  }
  EXPECT_FALSE(dlg.GetDlgItem(CDlgSetMerch::kIdDeleteHead)->IsWindowEnabled()) << "a protected head";
  const std::vector<CString> before = Rows(shown);
  // Three rows at least, so that selecting two of them below is still not selecting all, which
  // would be a different case.
  ASSERT_GT(before.size(), 2u);
  // every column selected: refused with its message
  shown->SelItemRange(TRUE, 0, shown->GetCount() - 1);
  dlg.OnRemove();
  EXPECT_EQ(Rows(shown), before);
  ASSERT_EQ(s_said.size(), 1u);
  EXPECT_EQ(s_said[0], seltest::Said(u"不允许全部删除!"));
  // two rows selected: neither move acts
  shown->SetSel(-1, FALSE);
  shown->SetSel(0, TRUE);
  shown->SetSel(1, TRUE);
  // With rows 0 and 1 selected a move down would have room, so the unchanged order shows that it
  // is the double selection that stops it.
  dlg.OnUp();
  dlg.OnDown();
  EXPECT_EQ(Rows(shown), before);
  // one column moved back to the others and the copy follows
  shown->SetSel(-1, FALSE);
  shown->SetSel(1, TRUE);
  const int othersBefore = others->GetCount();
  dlg.OnRemove();
  EXPECT_EQ(shown->GetCount(), static_cast<int>(before.size()) - 1);
  EXPECT_EQ(others->GetCount(), othersBefore + 1);
  // The dialog's copy must shrink together with the list box: with n columns before, both now hold
  // n - 1.
  EXPECT_EQ(dlg.GetHeads().at(u"香港股票").m_aHeadInfos.GetSize(), static_cast<INT_PTR>(before.size()) - 1);

  // a new head: no columns, width 70, fixed 3, a report type past the scheme's
  seltest::CModalDriver driver;
  // Posted before OnNewHead because that call does not return until its name dialog closes; the
  // step runs inside that dialog's loop.
  driver.Post([&] {
    HWND h = FindDialog(u"栏目名称");
    if (!h) h = FindDialog(u"组合名称");  // the template's caption
    if (!h) return;
    ::SetDlgItemTextW(h, CDlgAddGroupName::kIdName, u"短线表头");
    Click(h, IDOK);
  });
  dlg.OnNewHead();
  EXPECT_EQ(dlg.GetCurrentHead(), CString(u"短线表头"));
  const T_HeadNode& fresh = dlg.GetHeads().at(u"短线表头");
  EXPECT_EQ(fresh.m_aHeadInfos.GetSize(), 0);
  EXPECT_EQ(fresh.m_iFixedCols, 3);
  EXPECT_EQ(fresh.m_iProtected, 0);
  EXPECT_GE(fresh.m_iReportType, 23);
  EXPECT_EQ(dlg.GetDlgItemInt(CDlgSetMerch::kIdWidth, nullptr, FALSE), 70u);
  EXPECT_TRUE(dlg.GetDlgItem(CDlgSetMerch::kIdDeleteHead)->IsWindowEnabled());
  dlg.SetDlgItemInt(CDlgSetMerch::kIdWidth, 90, FALSE);
  EXPECT_EQ(dlg.GetHeads().at(u"短线表头").m_aHeadInfos.GetSize(), 0) << "no column to widen";
  // The new head has no columns, so whatever row 0 of the others is, it becomes the head's column
  // 0.
  others->SetSel(0, TRUE);
  dlg.OnAdd();
  ASSERT_EQ(dlg.GetHeads().at(u"短线表头").m_aHeadInfos.GetSize(), 1);
  // ERHCount marks a header that was not recognised, so any other value means the added column was
  // matched to a real one.
  EXPECT_NE(dlg.GetHeads().at(u"短线表头").m_aHeadInfos[0].m_eReportHeader, ERHCount) << "found by its stored name";
  // deleting asks with OK and Cancel; Cancel keeps the head
  s_answers = {IDCANCEL};
  dlg.OnDeleteHead();
  // The low four bits of a message box style hold its button set; masking them keeps icon flags
  // out of the comparison.
  EXPECT_EQ(s_styles.back() & 0xF, static_cast<UINT>(MB_OKCANCEL));
  EXPECT_EQ(dlg.GetHeads().count(u"短线表头"), 1u);
  // The first deletion used up the Cancel, so the second needs its own answer in the queue.
  s_answers = {IDOK};
  dlg.OnDeleteHead();
  EXPECT_EQ(dlg.GetHeads().count(u"短线表头"), 0u);
  EXPECT_EQ(dlg.GetCurrentHead(), CString(u"香港股票")) << "the Hong Kong stocks' head again";
  dlg.DestroyWindow();
}

// Keys are handed to PreTranslateMessage directly, so no keyboard focus is needed. Whether the
// dialog is open is read between the two keys, since Escape then ends it with IDCANCEL.
TEST_F(SettingsDialogs, TheColumnSettingsNeverCloseOnEnterAndCloseOnEscapeWithoutSaving) {
  bool openAfterEnter = false;
  CDlgSetMerch dlg(nullptr);
  m_driver.Post([&] {
    // The handle is read when the step runs; at the time of posting DoModal has not yet created
    // the window.
    HWND h = seltest::ShowNow(dlg.m_hWnd);
    MSG enter{h, WM_KEYDOWN, VK_RETURN, 0};
    static_cast<CWnd*>(CWnd::FromHandlePermanent(h))->PreTranslateMessage(&enter);
    openAfterEnter = seltest::StillOpen(h);
    MSG escape{h, WM_KEYDOWN, VK_ESCAPE, 0};
    static_cast<CWnd*>(CWnd::FromHandlePermanent(h))->PreTranslateMessage(&escape);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(openAfterEnter);
}

// The 16 slots form four groups of four, and group index g holds slots 4g to 4g + 3. The test
// walks the dialog through a refused OK, a replaced slot and an accepted OK, then checks what it
// gives back.
TEST_F(SettingsDialogs, TheStatusSettingsNeedAGroupAndReplaceAndRestoreSlots) {
  using T_StatusMerch = CDlgStatusSetting::T_StatusMerch;
  T_StatusMerch current[16], defaults[16];
  for (int i = 0; i < 16; ++i) {
    current[i].m_StrName.Format(u"当前%d", i);
    defaults[i].m_StrName.Format(u"默认%d", i);
  }
  // Slot 5 is 4 * 1 + 1, the second of group index 1. This one hidden slot is enough for the whole
  // group to open unticked with its list disabled.
  current[5].m_iHide = 1;  // group 2 partly hidden
  CDlgStatusSetting dlg(nullptr);
  dlg.SetStatusMerchs(current, defaults, 20);
  EXPECT_EQ(dlg.m_iInterval, 1) << "outside 1 to 15";
  CMerch* picked = Merch(3);
  // Stands in for the merch choosing dialog: it hands back one merch at once, so no second modal
  // loop opens.
  SetChooseMerchsByDialog([&](std::vector<CMerch*>& out, int iMode, CMerch*, CWnd*) {
    EXPECT_EQ(iMode, 0);
    out = {picked};
    return true;
  });
  bool openWithoutGroup = false;
  int shownInterval = -1;
  CString field;
  m_driver.Post([&] {
    HWND h = seltest::ShowNow(dlg.m_hWnd);
    shownInterval =
        static_cast<int>(::SendMessageW(::GetDlgItem(h, CDlgStatusSetting::kIdInterval), CB_GETCURSEL, 0, 0));
    EXPECT_EQ(::IsDlgButtonChecked(h, CDlgStatusSetting::CheckId(1)), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, CDlgStatusSetting::ListId(1))));
    // Group index 1 is already unticked, so clearing the other three leaves no group for OK to
    // accept.
    for (int g : {0, 2, 3}) {
      ::CheckDlgButton(h, CDlgStatusSetting::CheckId(g), BST_UNCHECKED);
      Click(h, CDlgStatusSetting::CheckId(g));
    }
    Click(h, IDOK);
    openWithoutGroup = seltest::StillOpen(h);
    // group 2 ticked again; its second slot replaced, the first group's third restored
    ::CheckDlgButton(h, CDlgStatusSetting::CheckId(1), BST_CHECKED);
    Click(h, CDlgStatusSetting::CheckId(1));
    ::SendMessageW(::GetDlgItem(h, CDlgStatusSetting::ListId(1)), CB_SETCURSEL, 1, 0);
    // Acts on the selected entry: index 1 of group index 1 is slot 4 + 1 = 5, where the picked
    // merch is expected later.
    Click(h, CDlgStatusSetting::ModifyId(1));
    ::SendMessageW(::GetDlgItem(h, CDlgStatusSetting::ListId(1)), CB_SETCURSEL, 2, 0);
    ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgStatusSetting::ListId(1), CBN_SELCHANGE), 0);
    ::GetDlgItemTextW(h, CDlgStatusSetting::FieldId(1), field.GetBuffer(64), 64);
    // Needed after writing through GetBuffer so that the string takes the length of the text.
    // Entry 2 of the group is slot 6, hence the name expected below.
    field.ReleaseBuffer();
    ::SendMessageW(::GetDlgItem(h, CDlgStatusSetting::kIdInterval), CB_SETCURSEL, 6, 0);
    Click(h, IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(shownInterval, 0) << "1 second";
  EXPECT_TRUE(openWithoutGroup);
  EXPECT_EQ(s_said.at(0), seltest::Said(u"必须选择一组商品！"));
  EXPECT_EQ(field, CString(u"默认6"));
  T_StatusMerch out[16];
  int seconds = 0;
  dlg.GetStatusMerchs(out, seconds);
  // The interval list starts at 1 second, so the selected index 6 means 7 seconds, just as index 0
  // was 1 second.
  EXPECT_EQ(seconds, 7);
  EXPECT_EQ(out[5].m_pMerch, picked);
  EXPECT_EQ(out[5].m_StrCode, picked->m_StrMerchCode);
  // Only slots 4 to 7 come back shown. Slot 5 began hidden, so ticking its group has cleared the
  // flag for the whole group.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(out[i].m_iHide, i >= 4 && i < 8 ? 0 : 1) << i;
  // a cancelled or empty choice leaves the slot
  SetChooseMerchsByDialog([](std::vector<CMerch*>&, int, CMerch*, CWnd*) { return false; });
  CDlgStatusSetting again(nullptr);
  again.SetStatusMerchs(out, defaults, 7);
  ASSERT_TRUE(again.Create(CDlgStatusSetting::IDD, nullptr));
  // The list still stands on its first entry, so group index 1 means slot 4 for both this call and
  // RestoreSlot.
  again.ModifySlot(1);
  EXPECT_EQ(again.m_aCurrent[4].m_StrName, out[4].m_StrName);
  again.RestoreSlot(1);
  EXPECT_EQ(again.m_aCurrent[4].m_StrName, CString(u"默认4"));
  again.DestroyWindow();
}

TEST_F(SettingsDialogs, ARightClickOnTheTickersOpensTheirSettingsAndTheIntervalComesBack) {
  auto* bar = dynamic_cast<CStatusBarEx*>(&m_pFrame->GetStatusBar());
  ASSERT_NE(bar, nullptr);
  // The cell rectangles come from the layout, and the click below needs the centre of a filled
  // one.
  bar->RecalcLayout();
  const CRect cell = bar->GetCell(0).m_rect;
  ASSERT_FALSE(cell.IsRectEmpty());
  int runs = 0;
  // Takes the place of running the dialog: it changes the settings as a user would and returns
  // IDOK, on which the bar takes the values over. Any other dialog is cancelled.
  SetSelectionDialogRunner([&](CDialog& d) -> INT_PTR {
    auto* settings = dynamic_cast<CDlgStatusSetting*>(&d);
    if (!settings) return IDCANCEL;
    ++runs;
    EXPECT_EQ(settings->m_aCurrent[0].m_StrName, bar->GetTicker(0).m_StrName);
    settings->m_iInterval = 9;
    return IDOK;
  });
  bar->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(bar->GetRotateInterval(), 9);
}

// Each slot's default is the installation's own merch of that slot, whatever the
// user put there; "恢复默认" brings it back.
TEST_F(SettingsDialogs, EachTickerSlotRestoresItsOwnDefault) {
  auto* bar = dynamic_cast<CStatusBarEx*>(&m_pFrame->GetStatusBar());
  ASSERT_NE(bar, nullptr);
  CStatusBarEx::T_TickerMerch mine;
  mine.m_StrName = Merch(7)->m_StrMerchName;
  mine.m_iMarket = Merch(7)->m_iMarketId;
  mine.m_StrCode = Merch(7)->m_StrMerchCode;
  // Slot 5 gets a user's merch first, so its default and its current entry differ and a mix-up of
  // the two would show.
  bar->SetTickerEntry(5, mine);
  struct T_Slot {
    int slot;
    int market;
    const char16_t* code;
  };
  const T_Slot slots[] = {{0, 0, u"000001"}, {5, 1000, u"399006"}, {15, 1001, u"000004"}};
  SetSelectionDialogRunner([&](CDialog& d) -> INT_PTR {
    auto* settings = dynamic_cast<CDlgStatusSetting*>(&d);
    if (!settings) return IDCANCEL;
    for (const T_Slot& s : slots) {
      EXPECT_EQ(settings->m_aDefaults[s.slot].m_iMarket, s.market) << "slot " << s.slot;
      EXPECT_EQ(settings->m_aDefaults[s.slot].m_StrCode, CString(s.code)) << "slot " << s.slot;
      EXPECT_NE(settings->m_aDefaults[s.slot].m_pMerch, nullptr) << "slot " << s.slot;
    }
    EXPECT_EQ(settings->m_aCurrent[5].m_StrCode, mine.m_StrCode);
    // The runner replaces the modal run, so the window is created here to have controls to work
    // on.
    EXPECT_TRUE(settings->Create(CDlgStatusSetting::IDD, nullptr));
    auto* list = static_cast<CComboBox*>(settings->GetDlgItem(CDlgStatusSetting::ListId(1)));
    list->SetCurSel(1);  // the second group's second slot: slot 5
    // Selecting through SetCurSel sends the parent no notification, so CBN_SELCHANGE is sent by
    // hand to refresh the field.
    settings->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgStatusSetting::ListId(1), CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(list->m_hWnd));
    CString shown;
    settings->GetDlgItemText(CDlgStatusSetting::FieldId(1), shown);
    EXPECT_EQ(shown, settings->m_aDefaults[5].m_StrName);
    Click(settings->m_hWnd, CDlgStatusSetting::RestoreId(1));
    // Only the window goes; the dialog object still holds the restored slot, which the bar reads
    // after IDOK.
    settings->DestroyWindow();
    return IDOK;
  });
  bar->RecalcLayout();
  const CPoint at = bar->GetCell(0).m_rect.CenterPoint();
  bar->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
  EXPECT_EQ(bar->GetTicker(5).m_iMarket, 1000);
  EXPECT_EQ(bar->GetTicker(5).m_StrCode, CString(u"399006")) << "the slot's own default";
}

TEST_F(SettingsDialogs, TheRecentListDropsTheOldestAndItsWindowFollowsIt) {
  // Eleven merchs go into a list of ten, newest first: 10 ends up at index 0, 1 at index 9, and 0
  // drops out.
  for (int i = 0; i < 11; ++i) m_pFrame->AddRecentMerch(Merch(i));
  CArray<T_RecentMerch> recent;
  m_pFrame->GetRecentMerchs(recent);
  ASSERT_EQ(recent.GetSize(), 10);
  EXPECT_EQ(recent[0].m_pMerch, Merch(10));
  EXPECT_EQ(recent[9].m_pMerch, Merch(1)) << "the first viewed is gone";
  // Merch 5 is already listed, so it comes to the front and the size stays 10.
  m_pFrame->AddRecentMerch(Merch(5));
  m_pFrame->GetRecentMerchs(recent);
  EXPECT_EQ(recent.GetSize(), 10);
  EXPECT_EQ(recent[0].m_pMerch, Merch(5));
  // the frame's command opens the window once
  m_pFrame->SendMessage(WM_COMMAND, kCmdShowRecentMerch, 0);
  HWND shown = FindDialog(u"最新关注商品:");
  ASSERT_NE(shown, nullptr);
  auto* dlg = dynamic_cast<CDlgRecentMerch*>(CWnd::FromHandlePermanent(shown));
  ASSERT_NE(dlg, nullptr);
  m_pFrame->SendMessage(WM_COMMAND, kCmdShowRecentMerch, 0);
  EXPECT_EQ(FindDialog(u"最新关注商品:"), shown);
  CGridCtrlSys& grid = dlg->GetGrid();
  EXPECT_EQ(grid.GetItemText(0, 0), CString(u"名称"));
  // Row 0 holds the headings, so recent entry i stands in grid row i + 1.
  EXPECT_EQ(grid.GetItemText(1, 0), CUtilTool::GetInistance().GetMerchNameUseLanguage(*Merch(5)));
  m_pFrame->AddRecentMerch(Merch(2));
  // Read with no message pumped in between: the window is refilled within AddRecentMerch itself.
  EXPECT_EQ(grid.GetItemText(1, 0), CUtilTool::GetInistance().GetMerchNameUseLanguage(*Merch(2))) << "refilled";
  // the prices asked for arrive and the frame refreshes their rows
  EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return grid.GetItemText(1, 2) != CString(u"-"); }, 30000))
      << "price " << (Merch(2)->m_pRealtimePrice ? Merch(2)->m_pRealtimePrice->m_fPricePrevClose : -1.0f) << " row "
      << qtstr::ToUtf8(grid.GetItemText(1, 1)) << "/" << qtstr::ToUtf8(grid.GetItemText(1, 2));
  SavePicture(*dlg, "recent-merchs.png");
  dlg->SendMessage(WM_CLOSE);
  mftest::Pump();
  EXPECT_EQ(FindDialog(u"最新关注商品:"), nullptr);
  m_pFrame->SendMessage(WM_COMMAND, kCmdShowRecentMerch, 0);
  HWND again = FindDialog(u"最新关注商品:");
  EXPECT_NE(again, nullptr) << "the frame's slot was cleared";
  if (again) ::SendMessageW(again, WM_CLOSE, 0, 0);
  mftest::Pump();
}

// A price's refresh is posted to the window; the list may move before it is
// handled, and the row refreshed is still the merch the price was for.
TEST_F(SettingsDialogs, ARecentPriceRefreshesItsMerchsRowAfterTheListMoves) {
  m_pFrame->AddRecentMerch(Merch(3));
  m_pFrame->AddRecentMerch(Merch(4));  // [4, 3]
  m_pFrame->SendMessage(WM_COMMAND, kCmdShowRecentMerch, 0);
  auto* dlg = dynamic_cast<CDlgRecentMerch*>(CWnd::FromHandlePermanent(FindDialog(u"最新关注商品:")));
  ASSERT_NE(dlg, nullptr);
  CGridCtrlSys& grid = dlg->GetGrid();
  // The refresh only waits in the queue here; nothing is pumped until the loop below, which leaves
  // time for the list to move.
  m_pFrame->OnRealtimePriceMsg(Merch(3), 0);  // posted for the second row
  m_pFrame->AddRecentMerch(Merch(3));         // [3, 4]: merch 3 is now first
  // Marks both rows after the list has moved, since the move refills the grid. A row that no
  // longer reads "?" has been refreshed since.
  for (int r = 1; r <= 2; ++r) grid.SetItemText(r, 0, u"?");
  MSG m;
  // The filter takes just the merch updates of this window, so no other message can rewrite the
  // marked rows.
  while (::PeekMessageW(&m, dlg->m_hWnd, CDlgRecentMerch::kMsgMerchUpdate, CDlgRecentMerch::kMsgMerchUpdate, PM_REMOVE))
    ::DispatchMessageW(&m);
  // Merch 3 was in row 2 when its price was posted and is in row 1 now. A row number fixed at
  // posting would have refreshed row 2.
  EXPECT_EQ(grid.GetItemText(1, 0), CUtilTool::GetInistance().GetMerchNameUseLanguage(*Merch(3)));
  EXPECT_EQ(grid.GetItemText(2, 0), CString(u"?")) << "the other merch's row is left alone";
  dlg->SendMessage(WM_CLOSE);
  mftest::Pump();
}

// The using-declaration makes RemoveItem public, so a step can call it without going through the
// tree's user interface.
struct CSyncProbe : CDlgSyncExcel {
  using CDlgSyncExcel::RemoveItem;
};

// ChooseBlocks runs the dialog modally, so each step is posted before it. The same previous list
// serves both runs: OK alone gives 0 and an empty out, OK after a removal gives 1 and the new
// blocks.
TEST_F(SettingsDialogs, TheExcelChoiceReturnsOneOnlyOnAChange) {
  CArray<T_Block, T_Block&> previous, out;
  T_Block a;
  a.m_StrName = u"甲组";
  a.m_aMerchs.Add(Merch(0));
  a.m_aMerchs.Add(Merch(1));
  previous.Add(a);
  CSyncProbe unchanged;
  m_driver.Post([&] { Click(seltest::ShowNow(unchanged.m_hWnd), IDOK); });
  EXPECT_EQ(unchanged.ChooseBlocks(previous, out), 0);
  EXPECT_EQ(out.GetSize(), 0);
  CSyncProbe changed;
  m_driver.Post([&] {
    CTreeCtrl& tree = changed.GetTree();
    // The root item is the block and its first child the block's first merch, so Merch(0) goes and
    // Merch(1) is the one left.
    changed.RemoveItem(tree.GetChildItem(tree.GetRootItem()));
    Click(changed.m_hWnd, IDOK);
  });
  EXPECT_EQ(changed.ChooseBlocks(previous, out), 1);
  ASSERT_EQ(out.GetSize(), 1);
  ASSERT_EQ(out[0].m_aMerchs.GetSize(), 1);
  EXPECT_EQ(out[0].m_aMerchs[0], Merch(1));
}

}  // namespace
