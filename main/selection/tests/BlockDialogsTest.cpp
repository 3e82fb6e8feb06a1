// The user-block dialogs over the real data centre logged in to the loopback
// quote server: the manager and the block settings (through the frame's
// command and on their own), the block choice for a screening result, the
// block choice of the views and the removal from blocks.
#include <memory>

#include "BlockManager.h"
#include "Breed.h"
#include "Market.h"
#include "MerchManager.h"
#include "FileSystem.h"
#include "PathFactory.h"
#include "TempInstall.h"
#include "DlgAddToBlock.h"
#include "DlgBlockSet.h"
#include "DlgChooseStockBlock.h"
#include "DlgRemoveFromBlock.h"
#include "DlgUserBlockAddMerch.h"
#include "DlgUserBlockManager.h"
#include "HotKey.h"
#include "Language.h"
#include "Merch.h"
#include "SelectionHooks.h"
#include "SelectionInstall.h"
#include "GoldenImage.h"
#include "SelectionTestSupport.h"
#include "StatusBarEx.h"
#include "UtilTool.h"

using seltest::Click;
using seltest::FindDialog;

namespace {

// The tests share the CUserBlockManager singleton, which the dialogs edit in place. Results are
// checked from three sides: Members reads the blocks in memory, SavedBlocks reads them back from
// the user's file, and s_said holds the message texts shown so far. A test that expects a question
// puts its reply into s_answers before it triggers the question. Dialogs made with Create are
// driven by direct calls; those run with DoModal need their steps posted to a CModalDriver first,
// because DoModal does not return until they close.
class BlockDialogs : public seltest::SelectionTest {
 protected:
  static std::string MerchXml(CMerch* m) {
    return "<merch market='" + std::to_string(m->m_iMarketId) + "' code='" + qtstr::ToUtf8(m->m_StrMerchCode) + "'/>";
  }
  // "我的自选" kept with the server and holding the first three merchs, and "短线观察" of the user's.
  void TwoBlocks() {
    // Order and attributes both matter to the tests. The server block comes first, so it is row 0
    // in the dialogs and entry 0 of SavedBlocks, and server='1' keeps it from being deleted. The
    // second block is empty and may be deleted.
    LoadBlocks("<block name='我的自选' hotkey='wdzx' color='11755318' head='20' server='1'>" + MerchXml(Merch(0)) +
               MerchXml(Merch(1)) + MerchXml(Merch(2)) +
               "</block><block name='短线观察' hotkey='dxgc' color='11755318' head='3' server='0'></block>");
  }
  // Copies the array into a vector so that a whole block, order included, compares in one
  // expression. For an empty block both iterators are equal and the vector is empty.
  static std::vector<CMerch*> Members(const char16_t* pszBlock) {
    CArray<CMerch*, CMerch*> a;
    CUserBlockManager::Instance()->GetMerchsInBlock(pszBlock, a);
    return std::vector<CMerch*>(a.GetData(), a.GetData() + a.GetSize());
  }
  // With the default kind the dialogs take the entry's merch. Passing EHKTBlock gives an entry
  // that carries a merch but must be ignored.
  static CHotKey* Entry(CMerch* m, E_HotKeyType eKind = EHKTMerch) { return seltest::Entry(m, eKind); }
  // The search starts at -1 so that row 0 is looked at too; the result is -1 when no row is
  // selected.
  static int Selected(CListCtrl& l) { return l.GetNextItem(-1, LVNI_SELECTED); }
  // This counter belongs to the application, not to a dialog, so tests compare it with the value
  // they read at their start and not with zero.
  int SpiritCount() const { return m_pApp->m_iKeySpiritDialogs; }
};

TEST_F(BlockDialogs, TheFreshUserFileIsTheInstallationsAndAFreshBlockHasItsColour) {
  const std::string want =
      "<?xml version='1.0' encoding='utf-8' ?>\n"
      "<XMLDATA version='1.0' app='qintor' data='workspace'>\n"
      "<block name='我的自选' hotkey='wdzx' color='11755318' head='20' server='1'>\n"
      "</block>\n"
      "</XMLDATA>";
  EXPECT_EQ(CUserBlockManager::DefaultFileBytes(), want);
  // a new user's file is the installation's blocks (a watch list with merchs), the default without them
  bool shipped = false;
  const std::string installed = qtest::ReadFile(
      qtsys::NativePath(CPathFactory::GetUserBlocksPulbicFilePullName().GetString()), &shipped);
  // Checked before the contents are used, so that a file that could not be read is not compared as
  // if it were an empty one.
  ASSERT_TRUE(shipped);
  // The default bytes above hold no merch. A merch in the installed file therefore tells the two
  // apart, and the next comparison cannot pass with the default file.
  EXPECT_NE(installed.find("<merch "), std::string::npos);
  EXPECT_EQ(BlockFileBytes(), installed) << "the log-in writes the installation's blocks for a new user";
  const T_Block fresh;
  EXPECT_EQ(fresh.m_clrBlock, 11755318u);
  EXPECT_TRUE(fresh.m_StrName.IsEmpty());
  EXPECT_EQ(fresh.m_iHead, 0);
}

// Two modal dialogs are nested here. The outer step runs inside the manager's loop and the inner
// step inside the loop of the settings it opens, so each must be queued before the call that
// starts its loop.
TEST_F(BlockDialogs, TheFrameCommandOpensTheManagerWhoseNewBlockIsSaved) {
  seltest::CModalDriver driver;
  bool managerSeen = false, settingsSeen = false;
  driver.Post([&] {
    HWND manager = FindDialog(u"自定义板块设置");
    managerSeen = manager != nullptr;
    if (!manager) return;
    // Queued before the click on the add button, since that click does not come back until the
    // settings dialog has closed. Only then does the click on the close button run.
    driver.Post([&] {
      HWND settings = FindDialog(u"板块设置");
      settingsSeen = settings != nullptr;
      if (!settings) return;
      ::SetDlgItemTextW(settings, CDlgBlockSet::kIdName, u"短线观察");
      Click(settings, IDOK);
    });
    Click(manager, CDlgUserBlockManager::kIdAddBlock);
    Click(manager, CDlgUserBlockManager::kIdClose);
  });
  // Returns after the manager has closed, so the flags the steps set through references are final
  // from here on.
  m_pFrame->SendMessage(WM_COMMAND, 32901, 0);
  EXPECT_TRUE(managerSeen);
  EXPECT_TRUE(settingsSeen);
  const std::vector<std::string> saved = SavedBlocks();
  ASSERT_EQ(saved.size(), 2u);
  // A prefix test: rfind with position 0 can match only at the start. The merchs after the colon
  // come from the installation's file and are left out of the comparison.
  EXPECT_EQ(saved[0].rfind("我的自选|wdzx|11755318|20:", 0), 0u) << saved[0];
  // Only the name was typed. The hot key dxgc was proposed by the settings dialog from the name's
  // initials, and nothing follows the colon because a new block has no merchs.
  EXPECT_EQ(saved[1], "短线观察|dxgc|11755318|13:");
  EXPECT_EQ(FindDialog(u"自定义板块设置"), nullptr);
}

// The dialog is created modeless, so its handlers can be called directly. The steps build on each
// other: the rows, the selection and the file are carried from one to the next.
TEST_F(BlockDialogs, TheManagerKeepsServerBlocksAndMovesAndRemovesMerchs) {
  TwoBlocks();
  CDlgUserBlockManager dlg(m_pFrame);
  ASSERT_TRUE(dlg.Create(CDlgUserBlockManager::IDD, m_pFrame));
  CListCtrl& list = dlg.GetList();
  EXPECT_EQ(dlg.GetSelectedBlockName(), CString(u"我的自选"));
  ASSERT_EQ(list.GetItemCount(), 3);
  EXPECT_FALSE(dlg.GetDlgItem(CDlgUserBlockManager::kIdDeleteBlock)->IsWindowEnabled()) << "a server block";
  // Called directly although the button is disabled, which shows that the handler refuses a server
  // block by itself and does not rely on the button's state.
  dlg.OnDeleteBlock();
  ASSERT_EQ(s_said.size(), 1u);
  EXPECT_EQ(s_said[0], seltest::Said(u"无法删除服务器同步板块！"));
  EXPECT_EQ(CUserBlockManager::Instance()->GetBlockCount(), 2);

  // up on the first row does nothing; down moves it and the file follows
  list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  dlg.OnMoveMerchUp();
  EXPECT_EQ(Members(u"我的自选"), (std::vector<CMerch*>{Merch(0), Merch(1), Merch(2)}));
  EXPECT_EQ(Selected(list), 0);
  dlg.OnMoveMerchDown();
  // Moving row 0 down swaps it with row 1: 0,1,2 becomes 1,0,2. The selection goes along to row 1,
  // so pressing the button again would move the same merch further.
  EXPECT_EQ(Members(u"我的自选"), (std::vector<CMerch*>{Merch(1), Merch(0), Merch(2)}));
  EXPECT_EQ(Selected(list), 1);
  // The row's item data must move with its text, because it is what ties the row to its merch.
  EXPECT_EQ(reinterpret_cast<CMerch*>(list.GetItemData(1)), Merch(0));
  // Row 1 is deselected first. Were both rows selected, a search from the top would find row 1
  // before row 2.
  list.SetItemState(1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  dlg.OnMoveMerchDown();
  EXPECT_EQ(Members(u"我的自选")[2], Merch(2)) << "the last row stays";

  // the last row removed: the new last row is selected, and the file lost it
  dlg.OnDeleteMerch();
  // The order was 1,0,2 and the selected row 2 held Merch(2), so 1,0 is left. The selection drops
  // back to row 1, the new last row.
  EXPECT_EQ(Members(u"我的自选"), (std::vector<CMerch*>{Merch(1), Merch(0)}));
  EXPECT_EQ(Selected(list), 1);
  // In the saved line each code follows the colon with a space before it, in the block's order and
  // not in the order the merchs were loaded.
  EXPECT_EQ(SavedBlocks()[0], "我的自选|wdzx|11755318|20: " + qtstr::ToUtf8(Merch(1)->m_StrMerchCode) + " " +
                                  qtstr::ToUtf8(Merch(0)->m_StrMerchCode));

  // a merch from the spirit lands in the block; one already held is refused and adds no row
  dlg.SendMessage(CDlgUserBlockManager::kMsgKeySpiritResult, reinterpret_cast<WPARAM>(Entry(Merch(3))), 0);
  EXPECT_EQ(list.GetItemCount(), 3);
  dlg.SendMessage(CDlgUserBlockManager::kMsgKeySpiritResult, reinterpret_cast<WPARAM>(Entry(Merch(3))), 0);
  // Merch(4) is not in the block, so only the entry's kind can be the reason that no row is added.
  dlg.SendMessage(CDlgUserBlockManager::kMsgKeySpiritResult, reinterpret_cast<WPARAM>(Entry(Merch(4), EHKTBlock)), 0);
  EXPECT_EQ(list.GetItemCount(), 3);
  // The one message is still the refused deletion of the server block from the start of the test.
  EXPECT_TRUE(s_said.size() == 1u) << "a refusal shows nothing";
  EXPECT_TRUE(
      qtest::MatchesGolden(SavePicture(dlg, "user-block-manager.png"), "term_selection/user-block-manager", {16, 400}));
  // Destroyed while dlg is still a complete object. If that were left to the base class
  // destructor, the handlers of the derived class would no longer run.
  dlg.DestroyWindow();
}

TEST_F(BlockDialogs, DeletingABlockAsksAndSelectsTheFirstBlock) {
  TwoBlocks();
  CDlgUserBlockManager dlg(m_pFrame);
  ASSERT_TRUE(dlg.Create(CDlgUserBlockManager::IDD, m_pFrame));
  CTreeCtrl& tree = dlg.GetTree();
  // The blocks are root items of the tree, so the second block is the next sibling of the first
  // and not a child.
  HTREEITEM second = tree.GetNextSiblingItem(tree.GetRootItem());
  ASSERT_NE(second, nullptr);
  tree.SelectItem(second);
  EXPECT_EQ(dlg.GetSelectedBlockName(), CString(u"短线观察"));
  EXPECT_TRUE(dlg.GetDlgItem(CDlgUserBlockManager::kIdDeleteBlock)->IsWindowEnabled());
  // The question is asked inside OnDeleteBlock, so the answer has to be in place before the call.
  s_answers = {IDNO};
  dlg.OnDeleteBlock();
  EXPECT_EQ(CUserBlockManager::Instance()->GetBlockCount(), 2) << "No keeps it";
  s_answers = {IDYES};
  dlg.OnDeleteBlock();
  EXPECT_EQ(s_said.back(), seltest::Said(u"确定要删除吗?"));
  EXPECT_EQ(SavedBlocks().size(), 1u);
  EXPECT_EQ(dlg.GetSelectedBlockName(), CString(u"我的自选"));
  EXPECT_EQ(dlg.GetList().GetItemCount(), 3) << "its merchs are listed";
  // The block left over is also the server block, and the manager disables the button for such a
  // block even when there are two.
  EXPECT_FALSE(dlg.GetDlgItem(CDlgUserBlockManager::kIdDeleteBlock)->IsWindowEnabled()) << "one block left";
  dlg.DestroyWindow();
}

// Traces the counter through the dialog's life: one up on Create, back down when the spirit opens,
// up again once its closing is noticed, and level with the start after the dialog is gone. A step
// missed or done twice would leave the counter shifted for later windows.
TEST_F(BlockDialogs, TheManagersSpiritGivesTheCountBackWhenItGoesAndGoesWithTheDialog) {
  TwoBlocks();
  const int before = SpiritCount();
  // Held by pointer so that the object can be destroyed before the last check of the count.
  auto dlg = std::make_unique<CDlgUserBlockManager>(m_pFrame);
  ASSERT_TRUE(dlg->Create(CDlgUserBlockManager::IDD, m_pFrame));
  EXPECT_EQ(SpiritCount(), before + 1) << "the dialog wants the spirit";
  EXPECT_EQ(m_pFrame->GetKeySpiritTargetWnd(), dlg.get());
  dlg->OnAddMerch();
  CWnd* spirit = dlg->GetOpenSpirit();
  ASSERT_NE(spirit, nullptr);
  EXPECT_EQ(m_pFrame->GetKeySpiritDlg(), spirit);
  EXPECT_EQ(SpiritCount(), before) << "no second spirit while this one is open";
  // closing the spirit gives the count back at the next look
  m_pFrame->CloseKeySpirit();
  // The timer message is sent by hand, so the test does not wait for the real interval. The dialog
  // learns here that its spirit has gone.
  dlg->SendMessage(WM_TIMER, CDlgUserBlockManager::kSpiritWatchTimer, 0);
  EXPECT_EQ(SpiritCount(), before + 1);
  // a spirit still open when the dialog goes goes with it
  dlg->OnAddMerch();
  ASSERT_NE(m_pFrame->GetKeySpiritDlg(), nullptr);
  // The spirit is still open at this point, so the dialog must close it and hand the target back
  // to the frame; otherwise the frame would keep a target whose window no longer exists.
  dlg->DestroyWindow();
  mftest::Pump();
  EXPECT_EQ(m_pFrame->GetKeySpiritDlg(), nullptr);
  EXPECT_EQ(m_pFrame->GetKeySpiritTargetWnd(), m_pFrame);
  dlg.reset();
  EXPECT_EQ(SpiritCount(), before);
}

TEST_F(BlockDialogs, TheBlockSettingsCheckTheNameAndProposeItsInitials) {
  TwoBlocks();
  CDlgBlockSet dlg(m_pFrame);
  ASSERT_TRUE(dlg.Create(CDlgBlockSet::IDD, m_pFrame));
  // Setting the text makes the edit control notify its parent at once, so the proposed hot key can
  // be read on the next line without pumping messages.
  dlg.SetDlgItemText(CDlgBlockSet::kIdName, u"我的自选");
  CString hotKey;
  dlg.GetDlgItemText(CDlgBlockSet::kIdHotKey, hotKey);
  EXPECT_EQ(hotKey, CString(u"wdzx"));
  // An empty refusal means the pair is accepted. The two long names mark the limit: 21 characters
  // are refused and 20 pass.
  struct Case {
    const char16_t* name;
    const char16_t* hotKey;
    const char16_t* refusal;
  };
  // clang-format off
  const Case cases[] = {
    {u"", u"ab", u"名称或快捷键不能为空."},
    {u"长线", u"", u"名称或快捷键不能为空."},
    {u"一二三四五六七八九十一二三四五六七八九十一", u"a", u"名称过长"},
    {u"一二三四五六七八九十一二三四五六七八九十", u"a", u""},
    {u"短线观察", u"dxgc", u"与已有板块名称重复."},
    {u"长线观察", u"cxgc", u""},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(dlg.CheckName(c.name, c.hotKey), CString(c.refusal)) << qtstr::ToUtf8(c.name);
  // a market's name in another letter case clashes, with its breed in the message
  CMarket* market = Merch(0)->m_pMarket;
  ASSERT_NE(market, nullptr);
  // The suffixes supply letters whose case can differ. The market is renamed to end in "ab" and
  // the name tested ends in "AB", so a comparison that minds case would miss the clash.
  CString lower = market->m_MarketInfo.m_StrCnName + u"ab", upper = market->m_MarketInfo.m_StrCnName + u"AB";
  market->m_MarketInfo.m_StrCnName = lower;
  CBreed* breed = nullptr;
  CMerchManager& mm = m_pHarness->Center().GetMerchManager();
  // Looks for the breed that owns this very market object, comparing pointers and not names.
  for (INT_PTR b = 0; b < mm.m_BreedListPtr.GetSize(); ++b)
    for (INT_PTR m = 0; m < mm.m_BreedListPtr[b]->m_MarketListPtr.GetSize(); ++m)
      if (mm.m_BreedListPtr[b]->m_MarketListPtr[m] == market) breed = mm.m_BreedListPtr[b];
  ASSERT_NE(breed, nullptr);
  // The message quotes the name as typed, ending in "AB", and not the market's own spelling.
  EXPECT_EQ(dlg.CheckName(upper, u"a"),
            CString(u"与 [") + LgConvertTS(breed->m_StrBreedCnName) + u"] [" + upper + u"] 重复,不能添加.");
  // Cuts the two added letters off again, because the market belongs to the data centre and not to
  // this dialog.
  market->m_MarketInfo.m_StrCnName = lower.Left(lower.GetLength() - 2);
  dlg.DestroyWindow();
  CDlgBlockSet edit(m_pFrame);
  // The mode and the current name are set before Create. The same name and hot key were refused
  // above by a dialog without them.
  edit.m_bModify = 1;
  edit.m_StrName = u"短线观察";
  ASSERT_TRUE(edit.Create(CDlgBlockSet::IDD, m_pFrame));
  EXPECT_EQ(edit.CheckName(u"短线观察", u"dxgc"), CString()) << "its own name does not clash";
  edit.DestroyWindow();
}

TEST_F(BlockDialogs, TheBlockChoiceKeepsASingleOrProtectedBlockAndChoosesOnlyASelectedOne) {
  LoadBlocks("<block name='我的自选' hotkey='wdzx' color='11755318' head='20' server='0'></block>");
  // A block can be deleted when it is neither the only one nor protected. The rows cover the
  // single block, two blocks with the first protected, and two with the first free.
  const struct {
    std::string blocks;
    bool protectFirst;
    bool deletable;
  } cases[] = {
      {"", false, false},  // the only block
      {"<block name='短线观察' hotkey='dxgc' color='11755318' head='3' server='0'></block>", true, false},
      {"<block name='短线观察' hotkey='dxgc' color='11755318' head='3' server='0'></block>", false, true},
  };
  for (const auto& c : cases) {
    LoadBlocks("<block name='我的自选' hotkey='wdzx' color='11755318' head='20' server='0'></block>" + c.blocks);
    // Set in memory after loading and before Create, because the delete button's state is checked
    // as soon as the dialog opens with row 0 selected.
    CUserBlockManager::Instance()->GetBlock(u"我的自选")->m_iReserved = c.protectFirst ? 1 : 0;
    CDlgAddToBlock dlg(m_pFrame);
    ASSERT_TRUE(dlg.Create(CDlgAddToBlock::IDD, m_pFrame));
    EXPECT_EQ(Selected(dlg.GetList()), 0);
    EXPECT_EQ(dlg.GetDlgItem(CDlgAddToBlock::kIdDeleteBlock)->IsWindowEnabled() != FALSE, c.deletable) << c.blocks;
    if (c.deletable) {
      // a deletion asks, and the first row is chosen afterwards
      s_answers = {IDYES};
      // The selection moves to the second row, so that the question has to name that block and the
      // return to row 0 afterwards can be seen.
      dlg.GetList().SetItemState(0, 0, LVIS_SELECTED | LVIS_FOCUSED);
      dlg.GetList().SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      dlg.OnDeleteBlock();
      EXPECT_EQ(s_said.back(), seltest::Said(u"您确认删除板块[短线观察]？"));
      EXPECT_EQ(CUserBlockManager::Instance()->GetBlockCount(), 1);
      EXPECT_EQ(Selected(dlg.GetList()), 0);
      SavePicture(dlg, "add-to-block.png");
    }
    // no row selected: OK does nothing
    dlg.GetList().SetItemState(0, 0, LVIS_SELECTED | LVIS_FOCUSED);
    dlg.SendMessage(WM_COMMAND, IDOK);
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
    EXPECT_TRUE(dlg.m_StrChosen.IsEmpty());
    dlg.DestroyWindow();
  }
  CUserBlockManager::Instance()->GetBlock(u"我的自选")->m_iReserved = 0;
}

TEST_F(BlockDialogs, TheScreeningBlockChoiceNeedsAChoiceAndKeepsServerBlocks) {
  TwoBlocks();
  CDlgChooseStockBlock dlg(m_pFrame);
  seltest::CModalDriver driver;
  bool serverDisabled = false, userEnabled = false, openWithoutChoice = false;
  int rowsAfterNo = 0;
  // The step walks through one open dialog: button states, a deletion answered with No, OK without
  // a row, and OK with one. The last click ends DoModal.
  driver.Post([&] {
    HWND h = FindDialog(u"选择加入板块");
    if (!h) return;
    HWND list = ::GetDlgItem(h, CDlgChooseStockBlock::kIdBlocks);
    HWND del = ::GetDlgItem(h, CDlgChooseStockBlock::kIdDeleteBlock);
    // Row 0 is the server block. LB_SETCURSEL sends no LBN_SELCHANGE, so the next lines send that
    // notification by hand to let the dialog update its button.
    serverDisabled = !::IsWindowEnabled(del);
    ::SendMessageW(list, LB_SETCURSEL, 1, 0);
    ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgChooseStockBlock::kIdBlocks, LBN_SELCHANGE), (LPARAM)list);
    userEnabled = ::IsWindowEnabled(del);
    s_answers = {IDNO};
    Click(h, CDlgChooseStockBlock::kIdDeleteBlock);
    rowsAfterNo = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // Setting the selection to -1 has just cleared it, so OK must find no row and leave the dialog
    // open.
    Click(h, IDOK);
    openWithoutChoice = seltest::StillOpen(h);
    ::SendMessageW(list, LB_SETCURSEL, 1, 0);
    Click(h, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(serverDisabled) << "a server block";
  EXPECT_TRUE(userEnabled);
  EXPECT_EQ(rowsAfterNo, 2) << "No keeps it";
  EXPECT_EQ(s_said.back(), seltest::Said(u"确定删除板块?"));
  EXPECT_TRUE(openWithoutChoice) << "OK without a row stays open";
  EXPECT_EQ(dlg.m_BlockDesc.m_StrBlockName, CString(u"短线观察"));
  EXPECT_EQ(dlg.m_BlockDesc.m_eType, 1);
}

TEST_F(BlockDialogs, TheViewsBlockCommandsChooseTheBlocks) {
  TwoBlocks();
  const T_SelectionHooks& hooks = GetSelectionHooks();
  ASSERT_NE(hooks.pfnMerchsCommand, nullptr);
  seltest::CModalDriver driver;
  int runs = 0;
  bool openWithoutTick = false;
  int listed = 0;
  // The runner receives each dialog before it is shown, queues the steps that fit its type and
  // only then calls DoModal, which blocks. It holds references to locals of this test and is
  // therefore reset to nullptr further down.
  SetSelectionDialogRunner([&](CDialog& d) -> INT_PTR {
    ++runs;
    if (dynamic_cast<CDlgAddToBlock*>(&d)) {
      driver.Post([&] {
        HWND h = FindDialog(u"加入自选/板块");
        auto* choice = dynamic_cast<CDlgAddToBlock*>(CWnd::FromHandlePermanent(h));
        if (!choice) return;
        CListCtrl& list = choice->GetList();
        list.SetItemState(0, 0, LVIS_SELECTED | LVIS_FOCUSED);
        list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        Click(h, IDOK);
      });
    } else if (auto* remove = dynamic_cast<CDlgRemoveFromBlock*>(&d)) {
      // The pointer is captured by value, since the variable's scope has ended by the time the
      // step runs. The window handle is read inside the step, because DoModal creates the window.
      driver.Post([&, remove] {
        HWND h = seltest::ShowNow(remove->m_hWnd);
        Click(h, IDOK);
        openWithoutTick = seltest::StillOpen(h);
        CListCtrl& list = remove->GetList();
        listed = list.GetItemCount();
        // Row 1 is the block that the first command added the merch to. Row 0 stays unticked, so
        // the merch must remain in that block.
        list.SetCheck(1, TRUE);
        Click(h, IDOK);
      });
    }
    return d.DoModal();
  });
  CArray<CMerch*, CMerch*> merchs;
  merchs.Add(Merch(0));
  EXPECT_TRUE(hooks.pfnMerchsCommand(35149, merchs, m_pFrame));
  EXPECT_EQ(Members(u"短线观察"), (std::vector<CMerch*>{Merch(0)}));
  EXPECT_TRUE(hooks.pfnMerchsCommand(35148, merchs, m_pFrame));
  EXPECT_TRUE(openWithoutTick) << "OK without a tick stays open";
  // Merch(0) was loaded into the first block and has just been added to the second, so both are
  // offered.
  EXPECT_EQ(listed, 2);
  EXPECT_TRUE(Members(u"短线观察").empty());
  EXPECT_EQ(Members(u"我的自选").size(), 3u);
  EXPECT_EQ(runs, 2);
  // a merch of no user block: the removal says so and ends with nothing
  SetSelectionDialogRunner(nullptr);
  CArray<CString, const CString&> names;
  // Only merchs 0 to 2 were loaded into a block, so Merch(5) has nothing to be removed from.
  EXPECT_EQ(ChooseBlocksToRemoveMerch(Merch(5), names), 0);
  EXPECT_EQ(s_said.back(), seltest::Said(u"该商品不属于任何自选板块！"));
  EXPECT_EQ(names.GetSize(), 0);
}

// Alt+Z and its removal tell their outcome on the status bar with the merch's name; a refusal keeps its box.
TEST_F(BlockDialogs, AddingToTheOwnBlockIsToldOnTheStatusBarUntilTheTickersComeBack) {
  TwoBlocks();
  auto* bar = dynamic_cast<CStatusBarEx*>(&m_pFrame->GetStatusBar());
  ASSERT_NE(bar, nullptr);
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  using mftest::CTestView;
  CTestView* view = AddView(PaneOf(page), RUNTIME_CLASS(CTestView));
  ASSERT_NE(view, nullptr);
  CMerch* m = Merch(5);
  view->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  const CString name = CUtilTool::GetInistance().GetMerchNameUseLanguage(*m);
  // Cleared so that the counts below cover only the add and remove commands.
  s_said.clear();
  m_pFrame->OnViewMerchCommand(view, 35146);
  EXPECT_EQ(Members(u"我的自选").back(), m);
  EXPECT_EQ(bar->GetNotice(), LgConvertTS(u"已将[") + name + LgConvertTS(u"]加入到自选."));
  EXPECT_TRUE(s_said.empty());
  // Paints the bar at once, so that the picture shows the new line.
  bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  SavePicture(*bar, "status-bar-added-to-own-block.png");
  // a second Alt+Z adds nothing: the box says so and the line stays as it was
  m_pFrame->OnViewMerchCommand(view, 35146);
  ASSERT_EQ(s_said.size(), 1u);
  EXPECT_EQ(s_said[0], LgConvertTS(u"添加自选[") + name + LgConvertTS(u"]失败."));
  // the removal finds the block under either script
  m_pFrame->OnViewMerchCommand(view, 35147);
  // Still the one box from the refused second add: a successful removal speaks only on the status
  // bar.
  EXPECT_EQ(s_said.size(), 1u);
  EXPECT_EQ(Members(u"我的自选").size(), 3u);
  EXPECT_EQ(bar->GetNotice(), LgConvertTS(u"已将[") + name + LgConvertTS(u"]从自选删除."));
  // the tickers wait under the line for one rotation and come back at the next
  bar->SetCurrentGroup(0);
  // The first rotation keeps both the notice and group 0; the second clears the notice. The line
  // thus stays for at least one full interval, even when it was set just before a rotation.
  bar->Rotate();
  EXPECT_FALSE(bar->GetNotice().IsEmpty());
  EXPECT_EQ(bar->GetCurrentGroup(), 0);
  bar->Rotate();
  EXPECT_TRUE(bar->GetNotice().IsEmpty());
}

TEST_F(BlockDialogs, TheMembersDialogsSpiritGoesWithTheDialog) {
  TwoBlocks();
  CDlgUserBlockAddMerch dlg(u"我的自选", m_pFrame);
  ASSERT_TRUE(dlg.Create(CDlgUserBlockAddMerch::IDD, m_pFrame));
  Click(dlg.m_hWnd, CDlgUserBlockAddMerch::kIdAdd);
  // Kept as a plain handle, so that IsWindow can still be asked about it after the dialog is gone.
  HWND spirit = dlg.GetOpenedSpirit();
  ASSERT_NE(spirit, nullptr);
  EXPECT_TRUE(::IsWindow(spirit));
  dlg.DestroyWindow();
  mftest::Pump();
  EXPECT_FALSE(::IsWindow(spirit));
  EXPECT_EQ(m_pFrame->GetKeySpiritDlg(), nullptr);
}

}  // namespace
