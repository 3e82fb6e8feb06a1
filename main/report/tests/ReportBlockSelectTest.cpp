// The block choice (a sheet of market, block and user-block trees) and the
// two tab commands that use it.
#include <filesystem>

#include "BlockSelect.h"
#include "Language.h"
#include "Market.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "ReportTestSupport.h"
#include "WindowPaint.h"

using namespace rtest;

namespace {

std::vector<CString> g_selectSaid;
int SelectFront(const CString& t, const CString&, UINT, int) {
  g_selectSaid.push_back(t);
  return IDOK;
}

T_BlockDesc g_choice;
bool g_chosen = true;
bool Choose(T_BlockDesc& d) {
  if (g_chosen) d = g_choice;
  return g_chosen;
}

class ReportBlockSelect : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    g_selectSaid.clear();
    SetMessageBoxFront(&SelectFront);
  }
  void TearDown() override {
    SetMessageBoxFront(nullptr);
    CIoViewReport::SetBlockChooser(nullptr);
    ReportTest::TearDown();
  }
  // Beside the server's collections, one "自设板块" with the block 4100 "新能源"
  // (the first A shares of the first exchange) and an empty collection "空集合";
  // one user block "我的自选".
  void MakeBlocks() {
    CMarket* m = Market(kShares);
    ASSERT_NE(m, nullptr);
    CArray<CMerch*, CMerch*> some;
    for (INT_PTR i = 0; i < 4; ++i) some.Add(m->m_MerchsPtr[i]);
    CBlockConfig* bc = CBlockConfig::Instance();
    ASSERT_TRUE(bc->AddCollection(93, u"自设板块"));
    ASSERT_TRUE(bc->AddBlock(93, 4100, u"新能源", CBlockInfo::EBTNormal, some));
    ASSERT_TRUE(bc->AddCollection(94, u"空集合"));
    const std::string body =
        "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='qintor' data='workspace'>"
        "<block name='我的自选' hotkey='wdzx' color='11755318' head='1' server='0'></block></XMLDATA>";
    ASSERT_TRUE(CUserBlockManager::Instance()->LoadFromBytes(body, &m_pHarness->Center().GetMerchManager()));
  }
  static HTREEITEM Find(CTreeCtrl& t, const CString& text) {
    for (HTREEITEM r = t.GetRootItem(); r; r = t.GetNextSiblingItem(r)) {
      if (t.GetItemText(r) == text) return r;
      for (HTREEITEM c = t.GetChildItem(r); c; c = t.GetNextSiblingItem(c))
        if (t.GetItemText(c) == text) return c;
    }
    return nullptr;
  }
};

TEST_F(ReportBlockSelect, TheSheetHandsBackAMarketABlockOrAUserBlock) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  LogIn(server);
  MakeBlocks();
  CMarket* market = Market(kShares);
  T_BlockDesc initial;
  CBlockSelect sheet(initial, CString(), nullptr, 0, &m_pHarness->Center());
  ASSERT_TRUE(sheet.Create(nullptr));
  Pump(20);
  CDlgBlockSelect* markets = sheet.GetKindPage(0);
  ASSERT_EQ(sheet.GetActivePage(), markets);
  CWnd* ok = sheet.GetDlgItem(IDOK);
  ASSERT_NE(ok, nullptr);
  // nothing chosen yet
  EXPECT_FALSE(sheet.TakeChoice());
  ASSERT_EQ(g_selectSaid.size(), 1u);
  EXPECT_EQ(g_selectSaid[0], LgConvertTS(u"请您先选中板块"));
  // a breed is a heading; its market is a choice
  CTreeCtrl& mt = markets->GetTree();
  // the tree draws its items with the strip of folders, books and a page
  ASSERT_NE(mt.GetImageList(TVSIL_NORMAL), nullptr);
  EXPECT_EQ(mt.GetImageList(TVSIL_NORMAL)->GetImageCount(), 5);
  HTREEITEM breed = mt.GetRootItem();
  ASSERT_NE(breed, nullptr);
  mt.SelectItem(breed);
  EXPECT_FALSE(ok->IsWindowEnabled());
  HTREEITEM item = Find(mt, market->m_MarketInfo.m_StrCnName);
  ASSERT_NE(item, nullptr);
  mt.SelectItem(item);
  EXPECT_TRUE(ok->IsWindowEnabled());
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  sheet.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump(20);
  EXPECT_TRUE(QtSaveWindowImage(sheet.m_hWnd, (out / "report_block_select.png").u16string().c_str()));
  ASSERT_TRUE(sheet.TakeChoice());
  EXPECT_EQ(sheet.m_BlockDesc.m_eType, 0);
  EXPECT_EQ(sheet.m_BlockDesc.m_iMarketId, market->m_MarketInfo.m_iMarketId);
  EXPECT_EQ(sheet.m_BlockDesc.m_pMarket, market);
  // a configured block brings its merchs; an empty collection is no block
  ASSERT_TRUE(sheet.SetActivePage(sheet.GetKindPage(4)));
  Pump(20);
  CTreeCtrl& bt = sheet.GetKindPage(4)->GetTree();
  bt.SelectItem(Find(bt, u"空集合"));
  EXPECT_TRUE(ok->IsWindowEnabled());
  g_selectSaid.clear();
  EXPECT_FALSE(sheet.TakeChoice());
  ASSERT_EQ(g_selectSaid.size(), 1u);
  EXPECT_EQ(g_selectSaid[0], LgConvertTS(u"请您选择正确板块"));
  bt.SelectItem(Find(bt, u"新能源"));
  ASSERT_TRUE(sheet.TakeChoice());
  EXPECT_EQ(sheet.m_BlockDesc.m_eType, 4);
  EXPECT_EQ(sheet.m_BlockDesc.m_iMarketId, 4100);
  EXPECT_EQ(sheet.m_BlockDesc.m_aMerchs.GetSize(), 4);
  // a user block goes back by name
  ASSERT_TRUE(sheet.SetActivePage(sheet.GetKindPage(1)));
  Pump(20);
  CTreeCtrl& ut = sheet.GetKindPage(1)->GetTree();
  ut.SelectItem(Find(ut, u"我的自选"));
  ASSERT_TRUE(sheet.TakeChoice());
  EXPECT_EQ(sheet.m_BlockDesc.m_eType, 1);
  EXPECT_EQ(sheet.m_BlockDesc.m_iMarketId, -1);
  EXPECT_EQ(sheet.m_BlockDesc.m_StrBlockName, CString(u"我的自选"));
  sheet.DestroyWindow();
}

TEST_F(ReportBlockSelect, TheTabCommandsReplaceTheCurrentSetOrAddOne) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  LogIn(server);
  MakeBlocks();
  CIoViewReport* r = MakeReport(900, 600);
  ASSERT_NE(r, nullptr);
  ASSERT_TRUE(ShowMarket(r, kShares));
  const int tab = r->m_iCurTab;
  CIoViewReport::SetBlockChooser(&Choose);
  // 32910: the current tab takes the chosen block, from its first row
  g_choice = T_BlockDesc();
  g_choice.m_eType = T_BlockDesc::EBTBlockLogic;
  g_choice.m_iMarketId = 4100;
  g_choice.m_StrBlockName = u"新能源";
  r->SendMessage(WM_COMMAND, 32910, 0);
  EXPECT_EQ(r->m_iCurTab, tab);
  ASSERT_NE(r->GetCurrentTabBlock(), nullptr);
  EXPECT_EQ(r->GetCurrentTabBlock()->m_StrBlockName, CString(u"新能源"));
  EXPECT_EQ(r->m_aTabInfos[tab].m_iFirstRow, 0);
  // a cancelled choice changes nothing
  g_chosen = false;
  r->SendMessage(WM_COMMAND, 32911, 0);
  EXPECT_EQ(r->GetCurrentTabBlock()->m_StrBlockName, CString(u"新能源"));
  g_chosen = true;
  // 32911: the chosen user block is shown in a tab of its own
  g_choice = T_BlockDesc();
  g_choice.m_eType = T_BlockDesc::EBTUser;
  g_choice.m_StrBlockName = u"我的自选";
  r->SendMessage(WM_COMMAND, 32911, 0);
  ASSERT_NE(r->GetCurrentTabBlock(), nullptr);
  EXPECT_EQ(r->GetCurrentTabBlock()->m_eType, T_BlockDesc::EBTUser);
  // 32910 with a set another tab shows selects that tab
  g_choice = T_BlockDesc();
  g_choice.m_eType = T_BlockDesc::EBTBlockLogic;
  g_choice.m_iMarketId = 4100;
  g_choice.m_StrBlockName = u"新能源";
  r->SendMessage(WM_COMMAND, 32910, 0);
  EXPECT_EQ(r->m_iCurTab, tab);
}

}  // namespace
