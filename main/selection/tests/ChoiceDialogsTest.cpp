// The choice and input dialogs other windows open, run modally over the real
// data centre: the merch choice, the plate choice, the name inputs, the alarm
// field and the column-scheme name.
#include "BlockManager.h"
#include "DlgAddGroupName.h"
#include "DlgAlarmField.h"
#include "DlgChooseStockVar.h"
#include "DlgInputShowName.h"
#include "DlgName.h"
#include "DlgSelectPlate.h"
#include "HotKey.h"
#include "Merch.h"
#include "SelectionTestSupport.h"
#include "WindowPaint.h"

using seltest::Click;
using seltest::FindDialog;

namespace {

// Most dialogs here run modally, so each test posts its steps to m_driver before the call that
// opens the dialog. The steps run inside the dialog's own message loop and write what they see
// into locals, which are checked after the call has returned. A step has to end with something
// that closes the dialog, or the call would not come back.
class ChoiceDialogs : public seltest::SelectionTest {
 protected:
  static CHotKey* Entry(CMerch* m, E_HotKeyType eKind = EHKTMerch) { return seltest::Entry(m, eKind); }
  // The market-0 row of the source list selected.
  static void ChooseFirstMarket(HWND hDlg) {
    auto* dlg = static_cast<CDlgChooseStockVar*>(CWnd::FromHandlePermanent(hDlg));
    if (!dlg) return;
    // The tab comes first, because the row is chosen in the list that this tab shows. Selecting
    // the row fills the merch list at once, and the caller counts its rows right away.
    dlg->SelectTab(0);
    dlg->m_ListSource.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  seltest::CModalDriver m_driver;
};

TEST_F(ChoiceDialogs, TheMerchChoiceNeedsARowTakesTheSpiritsMerchAndPaintsRowZeroInTheEvenColour) {
  CArray<CMerch*, CMerch*> result;
  bool openWithoutRow = false, allShown = false;
  int merchRows = 0;
  COLORREF row0 = CLR_INVALID, row1 = CLR_INVALID;
  m_driver.Post([&] {
    HWND h = FindDialog(u"选择品种");
    if (!h) return;
    auto* dlg = static_cast<CDlgChooseStockVar*>(CWnd::FromHandlePermanent(h));
    // Control 3 is the select-all button, expected to be visible when several merchs may be
    // chosen.
    allShown = ::IsWindowVisible(::GetDlgItem(h, 3));
    // No row is selected yet, so OK must leave the dialog open.
    Click(h, IDOK);
    openWithoutRow = seltest::StillOpen(h);
    ChooseFirstMarket(h);
    merchRows = dlg->m_ListMerchs.GetItemCount();
    // The colours are read from the painted window, so the list is repainted and the messages
    // pumped before any pixel is taken.
    dlg->m_ListMerchs.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    mftest::Pump(20);
    CRect r0, r1;
    dlg->m_ListMerchs.GetItemRect(0, &r0, LVIR_BOUNDS);
    dlg->m_ListMerchs.GetItemRect(1, &r1, LVIR_BOUNDS);
    // beyond the code's text in the first column
    row0 = QtGetWindowPixel(dlg->m_ListMerchs.m_hWnd, r0.left + 95, r0.top + 3);
    row1 = QtGetWindowPixel(dlg->m_ListMerchs.m_hWnd, r1.left + 95, r1.top + 3);
    SavePicture(*dlg, "merch-choice.png");
    // some rows selected, and then the spirit's merch: the dialog ends with that one only
    dlg->SelectAll();
    // This entry carries Merch(4) as well, so only its kind can be the reason for ignoring it. The
    // next message sends the same merch with the right kind and ends the dialog.
    dlg->SendMessage(CDlgChooseStockVar::kMsgKeySpiritResult, reinterpret_cast<WPARAM>(Entry(Merch(4), EHKTBlock)), 0);
    EXPECT_TRUE(seltest::StillOpen(h)) << "an entry of another kind is ignored";
    dlg->SendMessage(CDlgChooseStockVar::kMsgKeySpiritResult, reinterpret_cast<WPARAM>(Entry(Merch(4))), 0);
  });
  EXPECT_EQ(CDlgChooseStockVar::ChooseMerchsByDialog(result, 1, nullptr, m_pFrame), 1);
  EXPECT_TRUE(allShown) << "multi mode shows 全选";
  EXPECT_TRUE(openWithoutRow);
  // Rows 0 and 1 must exist for the two colour samples to mean anything.
  EXPECT_GT(merchRows, 2);
  EXPECT_EQ(row0, RGB(244, 232, 223));
  EXPECT_EQ(row1, RGB(246, 242, 238));
  // SelectAll had selected the rows of the list, yet the result holds one merch: the spirit's
  // merch replaces the selection and is not added to it.
  ASSERT_EQ(result.GetSize(), 1);
  EXPECT_EQ(result[0], Merch(4));
  // Cancel: 0 and nothing
  m_driver.Post([&] {
    if (HWND h = FindDialog(u"选择品种")) Click(h, IDCANCEL);
  });
  EXPECT_EQ(CDlgChooseStockVar::ChooseMerchsByDialog(result, 0, nullptr, m_pFrame), 0);
  // The array still held Merch(4) from the first run, so this shows that cancelling empties it.
  EXPECT_EQ(result.GetSize(), 0);
}

TEST_F(ChoiceDialogs, TypingACodeOpensTheListSpiritAboveTheFieldAndEscapeClosesOnlyIt) {
  CArray<CMerch*, CMerch*> result;
  bool opened = false, above = false, closedAlone = false;
  m_driver.Post([&] {
    HWND h = FindDialog(u"选择品种");
    if (!h) return;
    auto* dlg = static_cast<CDlgChooseStockVar*>(CWnd::FromHandlePermanent(h));
    ::SetDlgItemTextW(h, 845, Merch(3)->m_StrMerchCode.GetString());
    // Setting the code above notifies the dialog at once, so the list spirit is expected to be
    // open already.
    CWnd* spirit = m_pFrame->GetOldKeySpiritDlg();
    opened = spirit && ::IsWindow(spirit->m_hWnd);
    if (opened) {
      CRect rs, re;
      spirit->GetWindowRect(&rs);
      dlg->GetDlgItem(845)->GetWindowRect(&re);
      // One pixel of overlap is allowed: with the field's top at 300, a spirit whose bottom is at
      // 301 still counts as above.
      above = rs.bottom <= re.top + 1;
    }
    // The key is handed straight to PreTranslateMessage, where the dialog sees keys before its
    // controls do. The call is virtual, so the dialog's own version runs despite the cast.
    MSG escape{h, WM_KEYDOWN, VK_ESCAPE, 0};
    static_cast<CWnd*>(dlg)->PreTranslateMessage(&escape);
    mftest::Pump(20);
    // Both halves matter: the spirit has to be gone and the dialog still there, so Escape must not
    // reach the dialog's own cancel.
    closedAlone = m_pFrame->GetOldKeySpiritDlg() == nullptr && seltest::StillOpen(h);
    dlg->SendMessage(CDlgChooseStockVar::kMsgKeySpiritResult, reinterpret_cast<WPARAM>(Entry(Merch(3))), 0);
  });
  EXPECT_EQ(CDlgChooseStockVar::ChooseMerchsByDialog(result, 0, nullptr, m_pFrame), 1);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(above);
  EXPECT_TRUE(closedAlone);
  ASSERT_EQ(result.GetSize(), 1);
  EXPECT_EQ(result[0], Merch(3));
  EXPECT_EQ(m_pFrame->GetKeySpiritTargetWnd(), m_pFrame) << "the frame is the target again";
}

TEST_F(ChoiceDialogs, ThePlateChoiceNeedsARowIgnoresEnterAndFindsUserBlocksByTheirStoredNames) {
  LoadBlocks(
      "<block name='我的自选' hotkey='wdzx' color='11755318' head='20' server='1'></block>"
      "<block name='长线观察' hotkey='cxgc' color='11755318' head='3' server='0'><merch market='1' code='" +
      qtstr::ToUtf8(Merch(1)->m_StrMerchCode) + "'/></block>");
  CDlgSelectPlate dlg(nullptr, &m_pHarness->Center().GetMerchManager());
  // The results start with values that no choice here would give, so a field that OK failed to
  // write would show up below.
  dlg.m_iResultId = 77;
  dlg.m_StrResultName = u"原来";
  bool openAfterKeys = false, openWithoutRow = false;
  int tabs = 0;
  m_driver.Post([&] {
    HWND h = seltest::ShowNow(dlg.m_hWnd);
    tabs = dlg.m_Tabs.GetItemCount();
    // Neither key may end the dialog: Enter would be an unintended OK, and Escape an unintended
    // Cancel.
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
      MSG msg{h, WM_KEYDOWN, key, 0};
      static_cast<CWnd&>(dlg).PreTranslateMessage(&msg);
    }
    openAfterKeys = seltest::StillOpen(h);
    Click(h, IDOK);
    openWithoutRow = seltest::StillOpen(h);
    // Tab 1 lists the user blocks in their stored order, so row 1 is the second block loaded
    // above, the one with a merch in it.
    dlg.SelectTab(1);
    dlg.m_List.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    Click(h, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_GE(tabs, 2);
  EXPECT_TRUE(openAfterKeys) << "Enter and Escape do not close it";
  EXPECT_TRUE(openWithoutRow);
  ASSERT_FALSE(s_said.empty());
  EXPECT_EQ(s_said[0], seltest::Said(u"请选择一个物理板块或者市场!"));
  EXPECT_EQ(dlg.m_iResultTab, 1);
  // User blocks share one id, so it is the name that tells which of them was chosen.
  EXPECT_EQ(dlg.m_iResultId, CDlgSelectPlate::kUserBlockId);
  EXPECT_EQ(dlg.m_StrResultName, CString(u"长线观察"));
  ASSERT_EQ(dlg.m_aResultMerchs.GetSize(), 1);
  EXPECT_EQ(dlg.m_aResultMerchs[0], Merch(1));
}

TEST_F(ChoiceDialogs, TheNameInputsNeedATextAndTakeItAsTyped) {
  struct Case {
    const char16_t* typed;
    bool closes;
  };
  // Two spaces are accepted and come back unchanged: the text is tested for being empty and is not
  // trimmed first.
  for (const Case& c : {Case{u"", false}, Case{u"  ", true}, Case{u"方案甲", true}}) {
    CDlgName dlg(nullptr);
    dlg.SetTitle(u"请输入文件名");
    bool open = false;
    m_driver.Post([&] {
      HWND h = seltest::ShowNow(dlg.m_hWnd);
      ::SetDlgItemTextW(h, CDlgName::kIdName, c.typed);
      Click(h, IDOK);
      open = seltest::StillOpen(h);
      // A refused text leaves the dialog open, and without this Cancel DoModal would never return.
      if (open) Click(h, IDCANCEL);
    });
    const INT_PTR r = dlg.DoModal();
    EXPECT_EQ(open, !c.closes) << qtstr::ToUtf8(c.typed);
    EXPECT_EQ(r, c.closes ? IDOK : IDCANCEL);
    if (c.closes) {
      EXPECT_EQ(dlg.m_StrName, CString(c.typed));
    }
  }
  // the display-name input: an empty text is refused with its message, Cancel keeps the caller's value
  CString value = u"恒生";
  // The empty text is refused with a message and the dialog stays, so the following Cancel is what
  // ends it. The caller's value must then be the one it passed in.
  m_driver.Post([&] {
    HWND h = FindDialog(u"状态栏商品名称");
    if (!h) return;
    ::SetDlgItemTextW(h, CDlgInputShowName::kIdValue, u"");
    Click(h, IDOK);
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(CDlgInputShowName::InputShowName(value, u"请输入商品显示名称", u"状态栏商品名称"), IDCANCEL);
  EXPECT_EQ(value, CString(u"恒生"));
  ASSERT_FALSE(s_said.empty());
  EXPECT_EQ(s_said.back(), seltest::Said(u"您不能输入空的字串！"));
}

TEST_F(ChoiceDialogs, TheAlarmFieldTakesANumberOrTheSpiritsMerch) {
  CDlgAlarmField number(nullptr);
  number.SetInput(CDlgAlarmField::kModeNumber, u"上破价:");
  number.SetValue(12.5f);
  CString label, shown;
  m_driver.Post([&] {
    HWND h = seltest::ShowNow(number.m_hWnd);
    // Starts with the member's text and is replaced by what the label control shows, if the
    // control exists.
    label = CString(number.m_StrLabel);
    CWnd* w = number.GetDlgItem(CDlgAlarmField::kIdLabel);
    if (w) w->GetWindowText(label);
    number.GetDlgItemText(CDlgAlarmField::kIdValue, shown);
    ::SetDlgItemTextW(h, CDlgAlarmField::kIdValue, u"13.25");
    Click(h, IDOK);
  });
  EXPECT_EQ(number.DoModal(), IDOK);
  EXPECT_EQ(label, CString(u"上破价:"));
  // Only the first four characters are compared, so digits the field may show after 12.5 do not
  // matter.
  EXPECT_EQ(shown.Left(4), CString(u"12.5"));
  EXPECT_FLOAT_EQ(number.m_fValue, 13.25f);

  CDlgAlarmField merch(nullptr);
  merch.SetInput(CDlgAlarmField::kModeMerch, u"商品:");
  bool openAfterOther = false;
  m_driver.Post([&] {
    HWND h = seltest::ShowNow(merch.m_hWnd);
    // An entry of another kind must leave the dialog open. The same merch with the merch kind then
    // closes it as OK, with no click on a button.
    merch.SendMessage(CDlgAlarmField::kMsgKeySpiritResult, reinterpret_cast<WPARAM>(Entry(Merch(2), EHKTBlock)), 0);
    openAfterOther = seltest::StillOpen(h);
    merch.SendMessage(CDlgAlarmField::kMsgKeySpiritResult, reinterpret_cast<WPARAM>(Entry(Merch(2))), 0);
  });
  EXPECT_EQ(merch.DoModal(), IDOK);
  EXPECT_TRUE(openAfterOther);
  EXPECT_EQ(merch.GetMerch(), Merch(2));
}

TEST_F(ChoiceDialogs, TheSchemeNameRefusesANameInUseByItsExactText) {
  CArray<CString, const CString&> names;
  names.Add(u"Alpha");
  names.Add(u"自选排序");
  // The first text equals an existing name and is refused. The second differs from "Alpha" only in
  // the case of one letter and is accepted, so the comparison minds case.
  for (const char16_t* typed : {u"自选排序", u"alpha"}) {
    CDlgAddGroupName dlg(nullptr);
    dlg.SetExistingNames(names);
    bool open = false;
    CString title;
    m_driver.Post([&] {
      HWND h = seltest::ShowNow(dlg.m_hWnd);
      dlg.GetWindowText(title);
      ::SetDlgItemTextW(h, CDlgAddGroupName::kIdName, typed);
      Click(h, IDOK);
      open = seltest::StillOpen(h);
      if (open) Click(h, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(title, CString(u"栏目名称"));
    const bool taken = CString(typed) == u"自选排序";
    EXPECT_EQ(open, taken) << qtstr::ToUtf8(typed);
    if (!taken) {
      EXPECT_EQ(dlg.GetName(), CString(u"alpha"));
    }
  }
  // One message for both rounds: the accepted name must not add another.
  ASSERT_EQ(s_said.size(), 1u);
  EXPECT_EQ(s_said[0], seltest::Said(u"名称已存在, 请输入其他名称."));
}

}  // namespace
