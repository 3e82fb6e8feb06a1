// The merch chooser over a real tree and block configuration: markets and
// block groups as sources, the merchs of the selected source, the choice on
// OK (never empty), the keyboard spirit's entry, single and multi modes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "BlockConfig.h"
#include "Breed.h"
#include "DlgChooseStockVar.h"
#include "GoldenImage.h"
#include "HotKey.h"
#include "Language.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "TempInstall.h"
#include "WindowPaint.h"

namespace {

// Two markets of invented merchs; a system block group and an industry group.
class ChooseStock : public ::testing::Test {
 protected:
  // The order matters: markets are filled and the breed added to m_tree before the blocks are
  // built, because Find looks the merchs up in that tree. A failed ASSERT here also keeps the test
  // body from running.
  void SetUp() override {
    auto* breed = new CBreed();
    breed->m_iBreedId = 4;
    struct {
      int id;
      const char16_t* name;
      std::vector<std::pair<const char16_t*, const char16_t*>> merchs;
    } markets[] = {
        {5100, u"北辰主板", {{u"510001", u"北辰航运"}, {u"510002", u"青岚电气"}, {u"510003", u"白桦纺织"}}},
        {5200, u"南汐创业板", {{u"520001", u"南汐芯片"}, {u"520002", u"云栖医药"}}},
    };
    for (auto& m : markets) {
      auto* market = new CMarket(*breed);
      market->m_MarketInfo.m_iMarketId = m.id;
      market->m_MarketInfo.m_StrCnName = m.name;
      for (auto& [code, name] : m.merchs) {
        CMerchInfo info;
        info.m_iMarketId = m.id;
        info.m_StrMerchCode = code;
        // The trade code gets a prefix so that it differs from the merch code; a mix-up of the
        // columns would show, as 510002 becomes T510002.
        info.m_StrTradeCode = CString(u"T") + code;
        info.m_StrMerchName = name;
        market->AddMerch(info);
      }
      breed->AddMarket(market);
    }
    m_tree.AddBreed(breed);
    CBlockConfig* blocks = CBlockConfig::Instance();
    blocks->Clear();
    // Both blocks hold the same two merchs, from different markets and with the higher code first.
    // A list sorted by code or market would start with 510001, the block's own order starts with
    // 520002.
    CArray<CMerch*, CMerch*> some;
    some.Add(Find(u"520002", 5200));
    some.Add(Find(u"510001", 5100));
    // Each collection is added before its block, which refers to it by id. The two collections
    // become tabs 1 and 2, after the markets on tab 0.
    ASSERT_TRUE(blocks->AddCollection(8001, blocks->GetSysDefineBlockGroupName()));
    ASSERT_TRUE(blocks->AddBlock(8001, 8101, u"沪深300", CBlockInfo::EBTNormal, some));
    ASSERT_TRUE(blocks->AddCollection(8002, u"行业板块"));
    ASSERT_TRUE(blocks->AddBlock(8002, 8201, u"航运港口", CBlockInfo::EBTNormal, some));
    blocks->Done();
  }
  // The configuration is one shared instance that outlives the fixture, while its blocks were
  // built from merchs of m_tree. TearDown runs before the members are destroyed, so the blocks go
  // first and the next test starts empty.
  void TearDown() override { CBlockConfig::Instance()->Clear(); }

  // Gives null when the tree has no such code in that market. The tests compare its result by
  // pointer, so the dialog has to return the tree's own merchs and not equal copies.
  CMerch* Find(const char16_t* code, int market) {
    CMerch* m = nullptr;
    return m_tree.FindMerch(code, market, m) ? m : nullptr;
  }
  // Passing the same bits as state and mask switches both on. The list control then notifies its
  // parent of the change, which is how the merch list gets filled without a mouse click.
  static void SelectSource(CDlgChooseStockVar& dlg, int row) {
    dlg.m_ListSource.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  static CString MerchText(CDlgChooseStockVar& dlg, int row, int column) {
    return dlg.m_ListMerchs.GetItemText(row, column);
  }

  // The dialogs get this tree's address and are locals of the test bodies, so they are gone before
  // the tree is.
  CMerchManager m_tree;
};

TEST_F(ChooseStock, MarketsThenBlockGroupsAndTheChoiceOfTheSelectedRows) {
  CDlgChooseStockVar dlg(nullptr, &m_tree);
  dlg.SetMulti(1);
  ASSERT_TRUE(dlg.Create(IDD_CHOOSE_STOCK, nullptr));
  dlg.ShowWindow(SW_SHOW);
  // One tab for the markets plus one for each of the two block groups. No source is selected at
  // opening, so the merch list starts empty.
  ASSERT_EQ(dlg.m_Tabs.GetItemCount(), 3);
  ASSERT_TRUE(dlg.SourceIsMarkets());
  ASSERT_EQ(dlg.m_ListSource.GetItemCount(), 2);
  EXPECT_EQ(dlg.m_ListSource.GetItemText(1, 0), LgConvertTS(u"南汐创业板"));
  EXPECT_EQ(dlg.m_ListMerchs.GetItemCount(), 0);
  EXPECT_TRUE(dlg.GetDlgItem(3)->IsWindowVisible());  // "全选" in multi mode

  SelectSource(dlg, 0);
  ASSERT_EQ(dlg.m_ListMerchs.GetItemCount(), 3);
  EXPECT_EQ(MerchText(dlg, 1, 0), CString(u"510002"));
  EXPECT_EQ(MerchText(dlg, 1, 1), CString(u"青岚电气"));
  EXPECT_EQ(MerchText(dlg, 1, 2), CString(u"T510002"));
  // row 0 takes the even rows' colour, row 1 the odd rows'
  for (int row : {0, 1}) {
    // Zeroing the structure means the background colour checked below can only come from the
    // dialog's handler. The notification is sent as the list would send it while painting a cell,
    // so no pixel has to be read.
    NMLVCUSTOMDRAW cd{};
    cd.nmcd.hdr = {dlg.m_ListMerchs.m_hWnd, 1348, static_cast<UINT>(NM_CUSTOMDRAW)};
    cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
    cd.nmcd.dwItemSpec = row;
    dlg.SendMessage(WM_NOTIFY, 1348, reinterpret_cast<LPARAM>(&cd));
    EXPECT_EQ(cd.clrTextBk, row ? RGB(246, 242, 238) : RGB(244, 232, 223)) << row;
  }
  // Row 2 is selected before row 0, so a choice kept in order of selection would give 510003
  // first.
  dlg.m_ListMerchs.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  dlg.m_ListMerchs.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  // RDW_UPDATENOW paints before the call returns; otherwise the saved picture could miss the
  // selection just made.
  dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const auto png = std::filesystem::current_path() / "merch_chooser.png";
  EXPECT_TRUE(QtSaveWindowImage(dlg.m_hWnd, png.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(png, "term_login/merch-chooser", {24, 300}));
  dlg.SendMessage(WM_COMMAND, IDOK, 0);
  ASSERT_EQ(dlg.GetChosen().GetSize(), 2);  // in row order
  EXPECT_EQ(dlg.GetChosen()[0], Find(u"510001", 5100));
  EXPECT_EQ(dlg.GetChosen()[1], Find(u"510003", 5100));

  // the system group's blocks; switching tabs empties the merchs until a block is selected
  dlg.SelectTab(1);
  EXPECT_FALSE(dlg.SourceIsMarkets());
  ASSERT_EQ(dlg.m_ListSource.GetItemCount(), 1);
  EXPECT_EQ(dlg.m_ListMerchs.GetItemCount(), 0);
  SelectSource(dlg, 0);
  ASSERT_EQ(dlg.m_ListMerchs.GetItemCount(), 2);  // the block's order
  EXPECT_EQ(MerchText(dlg, 0, 0), CString(u"520002"));
  // The second OK replaces the earlier choice: the size is 2, where appending to the two markets'
  // merchs would give 4.
  dlg.SelectAll();
  dlg.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(dlg.GetChosen().GetSize(), 2);
  dlg.SelectTab(2);
  EXPECT_EQ(dlg.m_ListSource.GetItemText(0, 0), LgConvertTS(u"航运港口"));
  dlg.DestroyWindow();
}

// Runs the dialog modally; the scene runs once it is open.
class CDrivenChooser : public CDlgChooseStockVar {
 public:
  using CDlgChooseStockVar::CDlgChooseStockVar;
  // DoModal blocks until the dialog ends, so whatever needs the open window has to run from here.
  // Set it before calling DoModal.
  std::function<void(CDlgChooseStockVar&)> m_Scene;

 protected:
  // The base runs first, so the lists and tabs exist when the scene uses them. The modal loop has
  // not started yet: messages the scene sends are handled at once, posted ones wait for the loop.
  BOOL OnInitDialog() override {
    const BOOL r = CDlgChooseStockVar::OnInitDialog();
    if (m_Scene) m_Scene(*this);
    return r;
  }
};

// The market goes in beside the code because the tree finds a merch only by both; an entry that is
// no merch passes 0.
CHotKey* Entry(E_HotKeyType type, const char16_t* key, int market) {
  auto* e = new CHotKey;
  e->m_eHotKeyType = type;
  e->m_StrKey = key;
  e->m_iParam1 = market;
  return e;
}

TEST_F(ChooseStock, OkWithNothingChosenKeepsItOpenAndADoubleClickChooses) {
  CDrivenChooser none(nullptr, &m_tree);
  none.SetMulti(1);
  none.m_Scene = [](CDlgChooseStockVar& d) {
    SelectSource(d, 1);
    // If this OK ended the dialog, DoModal would return IDOK and the posted cancel would come too
    // late, so the IDCANCEL result proves the refusal.
    d.SendMessage(WM_COMMAND, IDOK, 0);      // no merch row selected: stays
    d.PostMessage(WM_COMMAND, IDCANCEL, 0);  // so this one ends it
  };
  EXPECT_EQ(none.DoModal(), IDCANCEL);
  EXPECT_EQ(none.GetChosen().GetSize(), 0);

  CDrivenChooser twice(nullptr, &m_tree);
  twice.m_Scene = [](CDlgChooseStockVar& d) {
    SelectSource(d, 1);
    d.m_ListMerchs.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // SetMulti is not called here, so this covers the single mode. The double click is imitated by
    // the list's notification, with row 1 of the second market, 520002, already selected.
    NMHDR hdr{d.m_ListMerchs.m_hWnd, 1348, static_cast<UINT>(NM_DBLCLK)};
    d.SendMessage(WM_NOTIFY, 1348, reinterpret_cast<LPARAM>(&hdr));
    d.PostMessage(WM_COMMAND, IDCANCEL, 0);  // too late: the double click ended it
  };
  EXPECT_EQ(twice.DoModal(), IDOK);
  ASSERT_EQ(twice.GetChosen().GetSize(), 1);
  EXPECT_EQ(twice.GetChosen()[0], Find(u"520002", 5200));
}

TEST_F(ChooseStock, AKeyboardSpiritEntryOfAMerchEndsTheDialogWithThatMerchOnly) {
  CDrivenChooser dropped(nullptr, &m_tree);
  dropped.m_Scene = [](CDlgChooseStockVar& d) {
    // The style bit is read because IsWindowVisible also depends on the parent, which is not shown
    // yet during OnInitDialog.
    EXPECT_FALSE(d.GetDlgItem(3)->GetStyle() & WS_VISIBLE);  // single mode: no "全选"
    EXPECT_TRUE(d.m_ListMerchs.GetStyle() & LVS_SINGLESEL);
    // an entry that is no merch, and a merch the tree does not hold, change nothing
    d.SendMessage(CDlgChooseStockVar::kMsgKeySpiritResult, reinterpret_cast<WPARAM>(Entry(EHKTBlock, u"hygk", 0)), 0);
    // Market 5200 exists, so only the unknown code can make this lookup fail.
    d.SendMessage(CDlgChooseStockVar::kMsgKeySpiritResult, reinterpret_cast<WPARAM>(Entry(EHKTMerch, u"999999", 5200)),
                  0);
    d.PostMessage(WM_COMMAND, IDCANCEL, 0);
  };
  EXPECT_EQ(dropped.DoModal(), IDCANCEL);
  EXPECT_EQ(dropped.GetChosen().GetSize(), 0);

  CDrivenChooser chosen(nullptr, &m_tree);
  chosen.SetMulti(1);
  chosen.m_Scene = [](CDlgChooseStockVar& d) {
    SelectSource(d, 0);
    // This selects the three merchs of market 5100, while the entry names one of 5200. A single
    // result from the unlisted market can only come from the entry.
    d.SelectAll();  // other rows selected: the entry still wins
    d.SendMessage(CDlgChooseStockVar::kMsgKeySpiritResult, reinterpret_cast<WPARAM>(Entry(EHKTMerch, u"520001", 5200)),
                  0);
    // Should the entry fail to end the dialog, this cancel does, and the test fails on IDCANCEL
    // instead of hanging.
    d.PostMessage(WM_COMMAND, IDCANCEL, 0);
  };
  EXPECT_EQ(chosen.DoModal(), IDOK);
  ASSERT_EQ(chosen.GetChosen().GetSize(), 1);
  EXPECT_EQ(chosen.GetChosen()[0], Find(u"520001", 5200));
}

}  // namespace
