// The user-block bar's dialogs over the real data centre: the members of a
// user block (add through a keyboard-spirit entry, remove, move), and the
// import of other programs' watch lists found through the registry and their
// block files in a temporary folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Breed.h"
#include "DlgImportUserBlockBySoft.h"
#include "DlgInputShowName.h"
#include "DlgUserBlockAddMerch.h"
#include "ExcelExchange.h"
#include "HotKey.h"
#include "Language.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "Registry.h"
#include "WindowPaint.h"
#include "ReportTestSupport.h"

using namespace rtest;

namespace {

std::vector<CString> g_dialogSaid;
int DialogFront(const CString& t, const CString&, UINT, int) {
  g_dialogSaid.push_back(t);
  return IDOK;
}

class ReportBlockDialogs : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    g_dialogSaid.clear();
    SetMessageBoxFront(&DialogFront);
    setenv("QTERM_REGISTRY_FILE", (InstallDir() / "registry.store").string().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("QTERM_REGISTRY_FILE");
    SetExcelCenterManager(nullptr);
    SetMessageBoxFront(nullptr);
    ReportTest::TearDown();
  }
  void LoadOptionBlock(int n) {
    std::string body =
        "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='qintor' data='workspace'>"
        "<block name='我的自选' hotkey='wdzx' color='11755318' head='1' server='0'>";
    for (int i = 0; i < n; ++i)
      body += "<merch market='0' code='" + qtstr::ToUtf8(Market(0)->m_MerchsPtr[i]->m_StrMerchCode) + "'/>";
    body += "</block></XMLDATA>";
    ASSERT_TRUE(CUserBlockManager::Instance()->LoadFromBytes(body, &m_pHarness->Center().GetMerchManager()));
  }
  std::vector<CMerch*> Block() {
    CArray<CMerch*, CMerch*> a;
    CUserBlockManager::Instance()->GetMerchsInBlock(u"我的自选", a);
    return std::vector<CMerch*>(a.GetData(), a.GetData() + a.GetSize());
  }
  static int Selected(CListCtrl& l) { return l.GetNextItem(-1, LVNI_SELECTED); }
  // A picture of a dialog for a person to look at.
  static void SavePicture(CWnd& w, const char* pszName) {
    const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
    std::filesystem::create_directories(out);
    w.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump(20);
    EXPECT_TRUE(QtSaveWindowImage(w.m_hWnd, (out / pszName).u16string().c_str()));
  }
  static void Uninstall(const char16_t* pszKey, std::vector<std::pair<const char16_t*, CString>> values) {
    HKEY key = nullptr;
    CString path = CString(u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + pszKey;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.GetString(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    for (const auto& [name, value] : values)
      RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.GetString()),
                     static_cast<DWORD>((value.GetLength() + 1) * 2));
    RegCloseKey(key);
  }
  static void Write(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
};

TEST_F(ReportBlockDialogs, TheMembersDialogAddsRemovesAndMovesMerchsOfTheBlock) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  LogIn(server);
  LoadOptionBlock(3);
  MakeReport(400, 300);
  const std::vector<CMerch*> merchs(Market(0)->m_MerchsPtr.GetData(), Market(0)->m_MerchsPtr.GetData() + 5);
  CDlgUserBlockAddMerch dlg(u"我的自选", m_pHost.get(), &m_pHarness->Center().GetMerchManager());
  ASSERT_TRUE(dlg.Create(CDlgUserBlockAddMerch::IDD, m_pHost.get()));
  CListCtrl& list = dlg.GetList();
  ASSERT_EQ(list.GetItemCount(), 3);
  CString title, count;
  dlg.GetWindowText(title);
  EXPECT_EQ(title, LgConvertTS(u"我的自选"));
  auto countText = [&] {
    CString s;
    dlg.GetDlgItemText(CDlgUserBlockAddMerch::kIdCount, s);
    return s;
  };
  EXPECT_EQ(countText(), LgConvertTS(u"商品（3个）"));
  auto choose = [&](CMerch* m, E_HotKeyType kind) {
    auto* key = new CHotKey;
    key->m_eHotKeyType = kind;
    key->m_StrKey = m->m_StrMerchCode;
    key->m_iParam1 = m->m_iMarketId;
    key->m_StrName = m->m_StrMerchName;
    dlg.SendMessage(CDlgUserBlockAddMerch::kMsgKeySpiritResult, reinterpret_cast<WPARAM>(key), 0);
  };
  choose(merchs[3], EHKTMerch);
  EXPECT_EQ(Block(), (std::vector<CMerch*>{merchs[0], merchs[1], merchs[2], merchs[3]}));
  ASSERT_EQ(list.GetItemCount(), 4);
  EXPECT_EQ(Selected(list), 3);
  EXPECT_EQ(countText(), LgConvertTS(u"商品（4个）"));
  // a merch already held is selected, not listed twice; an entry of another kind does nothing
  choose(merchs[1], EHKTMerch);
  choose(merchs[4], EHKTCount);
  EXPECT_EQ(list.GetItemCount(), 4);
  EXPECT_EQ(Selected(list), 1);
  // moves: the first row stays at the top; another row moves with its merch
  list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.SetItemState(1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgUserBlockAddMerch::kIdUp, BN_CLICKED), 0);
  EXPECT_EQ(Block()[0], merchs[0]);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgUserBlockAddMerch::kIdDown, BN_CLICKED), 0);
  EXPECT_EQ(Block(), (std::vector<CMerch*>{merchs[1], merchs[0], merchs[2], merchs[3]}));
  EXPECT_EQ(reinterpret_cast<CMerch*>(list.GetItemData(1)), merchs[0]);
  EXPECT_EQ(Selected(list), 1);
  // removing the last row selects the new last row
  list.SetItemState(1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgUserBlockAddMerch::kIdDelete, BN_CLICKED), 0);
  EXPECT_EQ(Block(), (std::vector<CMerch*>{merchs[1], merchs[0], merchs[2]}));
  EXPECT_EQ(list.GetItemCount(), 3);
  EXPECT_EQ(Selected(list), 2);
  EXPECT_EQ(countText(), LgConvertTS(u"商品（3个）"));
  dlg.ShowWindow(SW_SHOW);
  SavePicture(dlg, "report_block_members.png");
  dlg.DestroyWindow();
  // a block nobody knows: an empty list under the template's title
  CDlgUserBlockAddMerch none(u"无名", m_pHost.get(), &m_pHarness->Center().GetMerchManager());
  ASSERT_TRUE(none.Create(CDlgUserBlockAddMerch::IDD, m_pHost.get()));
  EXPECT_EQ(none.GetList().GetItemCount(), 0);
  none.GetWindowText(title);
  EXPECT_EQ(title, CString(u"添加自选"));
  none.DestroyWindow();
}

// The block members dialog and the one-line input wear the program's own frame:
// no system caption, a drawn caption band with its close glyph.
TEST_F(ReportBlockDialogs, TheMembersAndInputDialogsDrawTheProgramsFrame) {
  CDlgUserBlockAddMerch members(u"我的自选", m_pHost.get(), &m_pHarness->Center().GetMerchManager());
  ASSERT_TRUE(members.Create(CDlgUserBlockAddMerch::IDD, m_pHost.get()));
  CDlgInputShowName input;
  ASSERT_TRUE(input.Create(CDlgInputShowName::IDD, nullptr));
  for (CDialogEx* dlg : std::initializer_list<CDialogEx*>{&members, &input}) {
    dlg->ShowWindow(SW_SHOW);
    dlg->SendMessage(WM_NCPAINT, 1, 0);
    CRect w;
    dlg->GetWindowRect(&w);
    EXPECT_EQ(dlg->GetStyle() & WS_CAPTION, 0u) << dlg->GetRuntimeClass()->m_lpszClassName;
    EXPECT_EQ(dlg->GetCaptionRect(), CRect(0, 0, w.Width(), CDialogEx::kCaptionHeight));
    EXPECT_FALSE(dlg->GetCloseRect().IsRectEmpty());
  }
  SavePicture(members, "report_block_members.png");
  input.DestroyWindow();
  members.DestroyWindow();
}

TEST_F(ReportBlockDialogs, TheImportFindsTheOtherProgramsListsAndAddsTheTickedOnes) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  LogIn(server);
  LoadOptionBlock(0);
  SetExcelCenterManager(&m_pHarness->Center());
  MakeReport(400, 300);
  // the quote server's two stock markets stand for the breeds the lists name
  CMerchManager& tree = m_pHarness->Center().GetMerchManager();
  for (auto [breedId, name] : {std::pair{0, u"上海证券"}, std::pair{1, u"深圳证券"}}) {
    CBreed* breed = nullptr;
    long index = 0;
    ASSERT_TRUE(tree.FindBreed(breedId, index, breed));
    breed->m_StrBreedCnName = name;
  }
  CMarket* east = Market(0);
  CMarket* south = Market(1000);
  const CString e0 = east->m_MerchsPtr[0]->m_StrMerchCode, e1 = east->m_MerchsPtr[1]->m_StrMerchCode;
  const CString s0 = south->m_MerchsPtr[0]->m_StrMerchCode;
  const std::filesystem::path tdx = InstallDir() / "soft" / "tdx", dzh = InstallDir() / "soft" / "dzh";
  // a code both breeds hold: the list's breed decides which merch is meant
  CMerch* shared = nullptr;
  for (CMarket* m : {Market(1001), Market(1002), Market(1004)})
    for (INT_PTR i = 0; m && !shared && i < m->m_MerchsPtr.GetSize(); ++i) {
      CMerch* other = nullptr;
      if (tree.FindMerch(m->m_MerchsPtr[i]->m_StrMerchCode, 0, other) && other) shared = m->m_MerchsPtr[i];
    }
  ASSERT_NE(shared, nullptr) << "the market holds a code in both breeds";
  // the text list: "1" + code for the first breed, "0" + code for the second, an unknown market digit and
  // a code nobody has are dropped
  Write(tdx / "T0002" / "blocknew" / "ZXG.blk",
        "1" + qtstr::ToUtf8(e1) + "\r\n1" + qtstr::ToUtf8(e0) + "\r\n0" + qtstr::ToUtf8(s0) + "\r\n0" +
            qtstr::ToUtf8(shared->m_StrMerchCode) + "\r\n5123456\r\n1999999\r\n");
  // the binary list; one under "backup" is not read
  std::string bin("\xA6\x00\x51\xFF\x01", 5);
  for (const CString& c : {e0, s0}) {
    std::string rec = (c == e0 ? "SH" : "SZ") + qtstr::ToUtf8(c);
    rec.resize(14, '\0');
    rec += "\x07\x00";
    bin += std::string(rec.data(), 16);
  }
  Write(dzh / "USERDATA" / "自选股1.blk", bin);
  Write(dzh / "backup" / "自选股2.blk", bin);
  Uninstall(u"Tdx", {{u"AppExePath", CString(u"C:\\Tdx\\Tdxw.exe")},
                     {u"InstallLocation", qtstr::FromUtf8(tdx.string())},
                     {u"DisplayName", CString(u"甲乙行情")}});
  Uninstall(u"Dzh", {{u"DisplayIcon", CString(u"C:\\Dzh\\dzhtool.exe")},
                     {u"Inno Setup: App Path", qtstr::FromUtf8(dzh.string())},
                     {u"DisplayName", CString(u"丙丁行情")}});
  Uninstall(u"Other", {{u"DisplayIcon", CString(u"C:\\x.exe")}, {u"DisplayName", CString(u"别的")}});

  CDlgImportUserBlockBySoft dlg(u"我的自选", m_pHost.get());
  ASSERT_TRUE(dlg.Create(CDlgImportUserBlockBySoft::IDD, m_pHost.get()));
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return !dlg.IsSearching(); }, 30000));
  CListCtrl& list = dlg.GetList();
  ASSERT_EQ(list.GetItemCount(), 2);
  const auto& records = dlg.GetSearcher().Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].m_StrSoftName, CString(u"甲乙行情"));
  EXPECT_EQ(records[0].m_StrUserName, CString(u"T0002"));
  EXPECT_EQ(list.GetItemText(0, 2), CString(u"4"));
  EXPECT_EQ(records[1].m_StrUserName, CString(u"USERDATA"));
  // both registry views list the same installations here: each list is read once
  ASSERT_EQ(records[1].m_aMerchs.size(), 2u);
  EXPECT_EQ(records[1].m_aMerchs[0].m_StrCode, e0);
  EXPECT_EQ(records[1].m_aMerchs[1].m_StrCode, s0);
  // nothing ticked
  dlg.OnImport();
  ASSERT_EQ(g_dialogSaid.size(), 1u);
  EXPECT_EQ(g_dialogSaid[0], LgConvertTS(u"未选择导入内容"));
  list.SetCheck(0, TRUE);
  dlg.ShowWindow(SW_SHOW);
  SavePicture(dlg, "report_block_import.png");
  dlg.OnImport();
  ASSERT_EQ(g_dialogSaid.size(), 2u);
  CString expected;
  expected.Format(LgConvertTS(u"导入自选股数目：%d"), 4);
  EXPECT_EQ(g_dialogSaid[1], expected);
  EXPECT_EQ(Block().size(), 4u);
  const std::vector<CMerch*> taken = Block();
  EXPECT_NE(std::find(taken.begin(), taken.end(), shared), taken.end()) << "the merch of the list's own market";
  // a second import finds the same merchs, but the block takes none of them again
  dlg.OnImport();
  ASSERT_EQ(g_dialogSaid.size(), 3u);
  expected.Format(LgConvertTS(u"导入自选股数目：%d"), 0);
  EXPECT_EQ(g_dialogSaid[2], expected);
  EXPECT_EQ(Block().size(), 4u);
  // the details window shows a list's merchs
  dlg.GetDetails().SetSoftBlock(&records[1]);
  EXPECT_EQ(dlg.GetDetails().GetList().GetItemCount(), 2);
  dlg.DestroyWindow();
}

}  // namespace
