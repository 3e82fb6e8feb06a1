// The combo tree on a real window: items by path, check boxes that propagate,
// opening, accepting and cancelling with the standard notifications, the
// 500 ms grace after opening on the test clock, and the open list's picture.
#include "ComboTree.h"

#include "GoldenImage.h"
#include "WidgetsTestSupport.h"

namespace {

constexpr UINT kComboId = 1201;

class ComboTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Make(400, 300));
    ASSERT_TRUE(combo.Create(CRect(20, 20, 220, 42), 200, 160, &host, kComboId));
    wgtest::Pump();
    // Drops the notifications raised during creation, so each test sees only those it causes.
    host.commands.clear();
  }
  // Tests here move the test clock forward, and that must not leak into the next one.
  void TearDown() override { qtclock::Reset(); }
  // Picks the notification codes sent under the combo's id, in order, and leaves out commands of
  // other controls.
  std::vector<int> Codes() {
    std::vector<int> codes;
    for (auto& c : host.commands)
      if (c.first == static_cast<int>(kComboId)) codes.push_back(c.second);
    return codes;
  }
  wgtest::CHost host;
  ComboTree combo;
};

TEST_F(ComboTreeTest, AddFindAndSelectByPath) {
  ComboTreeDropList& list = combo.GetDropList();
  HTREEITEM a = combo.AddString(u"Energy");
  ASSERT_TRUE(a);
  // A path names its levels from the top, separated by line feeds. The new item goes under the
  // existing Energy, which the parent check confirms.
  HTREEITEM b = combo.AddString(u"Energy\nOilfield Partners");
  ASSERT_TRUE(b);
  EXPECT_EQ(a, list.GetParentItem(b));
  EXPECT_EQ(nullptr, combo.AddString(u"Energy\nOilfield Partners"));  // exists
  // Levels that do not exist yet are created on the way, here both Metals and Copper.
  HTREEITEM z = combo.AddString(u"Metals\nCopper\nRed Canyon Mining");
  ASSERT_TRUE(z);
  EXPECT_EQ(CString(u"Copper"), list.GetItemText(list.GetParentItem(z)));
  EXPECT_EQ(nullptr, combo.AddString(u""));
  EXPECT_EQ(nullptr, combo.FindString(u""));
  EXPECT_EQ(b, combo.FindString(u"Energy\nOilfield Partners\n"));  // a trailing delimiter is ignored
  EXPECT_EQ(nullptr, combo.FindString(u"Energy\nNobody"));
  EXPECT_EQ(CString(u"Metals\nCopper\nRed Canyon Mining"), combo.GetTreePath(z));
  // display order
  EXPECT_EQ(b, combo.GetNextItem(a));
  EXPECT_EQ(z, combo.GetLastItem(nullptr));
  // The item before Metals in display order is the last child of Energy, not Energy itself.
  EXPECT_EQ(b, combo.GetPrevItem(list.GetNextSiblingItem(a)));

  EXPECT_EQ(b, combo.SelectString(u"Energy\nOilfield Partners"));
  EXPECT_EQ(CString(u"Oilfield Partners"), combo.GetWindowText());
  EXPECT_EQ(CString(u"Energy\nOilfield Partners"), combo.GetCurSelText());
  // A failed search still clears the field and still sends CBN_SELCHANGE, which is why two notices
  // are expected below.
  EXPECT_EQ(nullptr, combo.SelectString(u"Nowhere"));
  EXPECT_EQ(CString(), combo.GetWindowText());
  EXPECT_EQ((std::vector<int>{CBN_SELCHANGE, CBN_SELCHANGE}), Codes());
  // deleting the selected item with nothing else selected empties the field without a notice
  combo.SelectString(u"Metals\nCopper\nRed Canyon Mining");
  host.commands.clear();
  EXPECT_EQ(0, combo.DeleteString(list.GetSelectedItem()));
  // Deleting the selected item may move the selection to a neighbour, so both no notice and one
  // change notice are accepted.
  EXPECT_TRUE(Codes().empty() || Codes() == std::vector<int>{CBN_SELCHANGE});
  EXPECT_EQ(CB_ERR, combo.DeleteString(nullptr));
  EXPECT_EQ(0, combo.SetItemData(a, 77));
  EXPECT_EQ(a, combo.FindChildItemData(77));
}

TEST(ComboTreeChecks, ChecksPropagateUpAndDown) {
  wgtest::CHost host;
  ASSERT_TRUE(host.Make());
  ComboTree combo;
  // Has to come before Create, as the refused call after it shows.
  ASSERT_TRUE(combo.SetHasCheckboxes(TRUE));
  ASSERT_TRUE(combo.Create(CRect(10, 10, 200, 32), 200, 160, &host, kComboId));
  EXPECT_FALSE(combo.SetHasCheckboxes(FALSE));  // fixed once the list exists
  ComboTreeDropList& list = combo.GetDropList();
  HTREEITEM funds = combo.AddString(u"Funds");
  HTREEITEM f1 = combo.AddString(u"Funds\nBlue Heron Income");
  HTREEITEM f2 = combo.AddString(u"Funds\nSilver Birch Growth");
  HTREEITEM other = combo.AddString(u"Other");
  HTREEITEM o1 = combo.AddString(u"Other\nQuiet Bay Bonds");
  // The check index is 1 for unchecked, 2 for checked and 3 for partly checked.
  EXPECT_EQ(1, list.GetCheckIndex(f1));
  host.commands.clear();

  combo.SetCheck(funds, TRUE);
  EXPECT_TRUE(combo.IsItemChecked(f1));
  EXPECT_TRUE(combo.IsItemChecked(f2));
  combo.SetCheck(f2, FALSE);
  // One of the two children is still checked, so the parent turns partly checked; checking the
  // other again makes it full.
  EXPECT_EQ(3, list.GetCheckIndex(funds));
  combo.SetCheck(f2, TRUE);
  EXPECT_EQ(2, list.GetCheckIndex(funds));
  combo.SetCheck(f2, FALSE);
  EXPECT_TRUE(list.SetCheckState(funds, 2));  // toggling a partly checked item unchecks its branch
  EXPECT_EQ(1, list.GetCheckIndex(funds));
  EXPECT_EQ(1, list.GetCheckIndex(f1));
  int notices = 0;
  for (auto& c : host.commands) notices += c.second == COMBOTREE_CHECKCHANGE;
  // Four SetCheck calls and one SetCheckState give five notices: one for each call, however many
  // items change with it.
  EXPECT_EQ(5, notices);

  // This is the only child of Other, so its parent becomes fully checked too and appears in the
  // walk below.
  combo.SetCheck(o1, TRUE);
  combo.SetCheck(f2, TRUE);
  // Funds is only partly checked and its first child unchecked, so the walk passes over both.
  EXPECT_EQ(f2, combo.GetFirstCheckedItem());
  EXPECT_EQ(other, combo.GetNextCheckedItem(f2));  // the checked parent before its child
  EXPECT_EQ(o1, combo.GetNextCheckedItem(other));
  EXPECT_EQ(nullptr, combo.GetNextCheckedItem(o1));
  EXPECT_EQ(other, combo.GetPrevCheckedItem(o1));
  // Space toggles the selected item
  list.SelectItem(f1);
  list.SendMessage(WM_KEYDOWN, VK_SPACE, 1);
  EXPECT_TRUE(combo.IsItemChecked(f1));
  // With both children checked again the parent is full, so the key spreads upwards just as
  // SetCheck does.
  EXPECT_EQ(2, list.GetCheckIndex(funds));
}

TEST_F(ComboTreeTest, OpenAcceptCancelAndTheGraceAfterOpening) {
  combo.AddString(u"Banks\nNorthgate Savings");
  combo.AddString(u"Banks\nElm Street Credit");
  combo.AddString(u"Retail");
  combo.SelectString(u"Retail");
  host.commands.clear();

  combo.ShowDropDown(TRUE);
  wgtest::Pump();
  ASSERT_TRUE(combo.GetDroppedState());
  EXPECT_TRUE(combo.GetDropList().IsWindowVisible());
  CRect cr, lr;
  combo.GetWindowRect(&cr);
  combo.GetDropList().GetWindowRect(&lr);
  // The list opens directly under the combo, with its left edge in line.
  EXPECT_EQ(cr.bottom, lr.top);
  EXPECT_EQ(cr.left, lr.left);
  EXPECT_EQ((std::vector<int>{CBN_DROPDOWN}), Codes());

  // Escape at once: noticed, but the list stays open
  MSG esc{combo.GetDropList().GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 1, 0, {0, 0}};
  combo.PreTranslateMessage(&esc);
  EXPECT_TRUE(combo.GetDroppedState());
  // 600 ms are more than the 500 ms grace, so the next Escape really closes the list.
  qtclock::Advance(600);

  // move the selection, cancel: the selection at opening comes back, the field keeps its text
  combo.GetDropList().SelectString(u"Banks\nElm Street Credit");
  combo.PreTranslateMessage(&esc);
  EXPECT_FALSE(combo.GetDroppedState());
  EXPECT_FALSE(combo.GetDropList().IsWindowVisible());
  // The selection moved to Elm Street Credit while the list was open, and cancelling brings Retail
  // back.
  EXPECT_EQ(CString(u"Retail"), combo.GetCurSelText());
  EXPECT_EQ(CString(u"Retail"), combo.GetWindowText());

  // open with the button, choose, Enter accepts
  host.commands.clear();
  combo.SendMessage(WM_COMMAND, MAKEWPARAM(COMBOTREE_BUTTON_ID, BN_CLICKED), 0);
  ASSERT_TRUE(combo.GetDroppedState());
  qtclock::Advance(600);
  combo.GetDropList().SelectString(u"Banks\nNorthgate Savings");
  MSG enter{combo.GetDropList().GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
  combo.PreTranslateMessage(&enter);
  EXPECT_FALSE(combo.GetDroppedState());
  EXPECT_EQ(CString(u"Northgate Savings"), combo.GetWindowText());
  // Moving the selection inside the open list sends no CBN_SELCHANGE; the parent hears of the
  // choice through CBN_SELENDOK.
  EXPECT_EQ((std::vector<int>{CBN_DROPDOWN, CBN_SELENDOK}), Codes());

  // a command of another control to the dialog closes the open list; the combo's own does not
  combo.ShowDropDown(TRUE);
  qtclock::Advance(600);
  host.commands.clear();
  // Sent under the combo's own id and handle, so it must not count as a command from elsewhere.
  host.SendMessage(WM_COMMAND, MAKEWPARAM(kComboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.m_hWnd));
  EXPECT_TRUE(combo.GetDroppedState());
  host.SendMessage(WM_COMMAND, MAKEWPARAM(999, BN_CLICKED), reinterpret_cast<LPARAM>(host.m_hWnd));
  EXPECT_FALSE(combo.GetDroppedState());
  const auto codes = Codes();
  // Guards the index two from the end. Only the last two codes matter: losing the focus comes
  // first, then the cancel.
  ASSERT_GE(codes.size(), 3u);
  EXPECT_EQ(CBN_KILLFOCUS, codes[codes.size() - 2]);
  EXPECT_EQ(CBN_SELENDCANCEL, codes.back());
}

// A dialog whose command handler destroys the combo while the list is open.
class CDestroyingHost : public wgtest::CHost {
 public:
  ComboTree* combo = nullptr;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == 998) {
      // The combo is deleted while the dialog is still handling a command, a message that an open
      // combo also watches for.
      delete combo;
      // Lets the test see that the handler ran, and keeps a second such command from deleting
      // twice.
      combo = nullptr;
      return TRUE;
    }
    return CHost::OnCommand(wParam, lParam);
  }
};

TEST(ComboTreeHooks, TheDialogMayDestroyTheComboWhileTheListIsOpen) {
  CDestroyingHost host;
  ASSERT_TRUE(host.Make());
  // Created with new because the dialog's handler deletes it.
  host.combo = new ComboTree;
  ASSERT_TRUE(host.combo->Create(CRect(10, 10, 200, 32), 200, 160, &host, kComboId));
  host.combo->AddString(u"Pine Ridge");
  host.combo->ShowDropDown(TRUE);
  ASSERT_TRUE(host.combo->GetDroppedState());
  host.SendMessage(WM_COMMAND, MAKEWPARAM(998, BN_CLICKED), 0);
  EXPECT_EQ(nullptr, host.combo);
  // A command of this kind closes an open list in the test above; here the combo is gone, and the
  // dialog must handle it without reaching for it.
  host.SendMessage(WM_COMMAND, MAKEWPARAM(999, BN_CLICKED), 0);  // the dialog's own procedure is back
  wgtest::Pump();
}

TEST_F(ComboTreeTest, PictureOfAnOpenTree) {
  combo.AddString(u"沪深板块\n银行\n北港储蓄");
  combo.AddString(u"沪深板块\n银行\n榆树信用");
  combo.AddString(u"沪深板块\n零售");
  combo.AddString(u"自选股");
  combo.SelectString(u"沪深板块\n银行\n北港储蓄");
  // Opens the top branch before the drop-down, so the picture shows items on more than one level.
  combo.ExpandBranch(combo.FindString(u"沪深板块"));
  combo.ShowDropDown(TRUE);
  wgtest::Pump();
  // Painting has to be finished before the window is saved as a picture.
  combo.GetDropList().RedrawWindow();
  wgtest::Pump();
  const auto file = std::filesystem::current_path() / "combotree_open.png";
  ASSERT_TRUE(QtSaveWindowImage(combo.GetDropList().GetSafeHwnd(), file.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(file, "term_widgets/combotree_open", {8, 40}));
  // Moves past the grace after opening before the list is closed.
  qtclock::Advance(600);
  combo.ShowDropDown(FALSE);
}

}  // namespace
