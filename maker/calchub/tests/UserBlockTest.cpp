// The user blocks: the default file, changes that round-trip through the
// file, synchronous notices, and a failed save that leaves the old file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

#include <filesystem>
#include <map>
#include <set>
#include <functional>

#include "Breed.h"
#include "BlockManager.h"
#include "FileSystem.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "PathFactory.h"
#include "TempInstall.h"

namespace {

// The copies kept beside a refused file: "<name><suffix>-<stamp>" -> content.
std::map<std::string, std::string> KeptCopies(const std::filesystem::path& file, const std::string& suffix) {
  // The map is keyed by the bare file name, so two copies count as two only when their names
  // differ, and iteration follows name order, which need not be the order of the refusals.
  std::map<std::string, std::string> out;
  // The closing dash is part of the match, and rfind with position 0 tests the start of the name
  // only, so the refused file itself is not picked up.
  const std::string prefix = file.filename().string() + suffix + "-";
  for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
    if (e.path().filename().string().rfind(prefix, 0) == 0)
      out[e.path().filename().string()] = qtest::ReadFile(e.path());
  return out;
}

using Kind = CSubjectUserBlock::E_UserBlockUpdate;

// A tree of one breed, one market (id 1001) and four merchs.
struct T_Tree {
  // The blocks hold raw CMerch pointers into this tree, so it has to live as long as a manager
  // built on it is in use.
  CMerchManager tree;
  CMerch* m[4] = {};
  // Builds from the top down: the breed goes into the tree first, then the market into the breed,
  // then the merchs into the market. Both ids are set before AddMarket, because FindMerch then
  // looks the merchs up by code and market 1001.
  T_Tree() {
    auto* breed = new CBreed();
    breed->m_iBreedId = 1;
    breed->m_StrBreedCnName = u"甲乙品种";
    tree.AddBreed(breed);
    auto* market = new CMarket(*breed);
    market->m_MarketInfo.m_iMarketId = 1001;
    market->m_MarketInfo.m_iShowId = 1001;
    breed->AddMarket(market);
    const char16_t* codes[] = {u"900001", u"900002", u"900003", u"900004"};
    for (int i = 0; i < 4; ++i) {
      CMerchInfo info;
      info.m_iMarketId = 1001;
      info.m_StrMerchCode = codes[i];
      market->AddMerch(info);
      // Fetches the tree's own object for the code, so tests can compare merchs by address: m[0]
      // is 900001 and m[3] is 900004.
      tree.FindMerch(codes[i], 1001, m[i]);
    }
  }
};

// Records each notice kind in order of arrival. It can also take another observer off the list
// from inside the callback, which changes the list while the manager is still walking it.
class CCountingObserver : public CObserverUserBlock {
 public:
  void OnUserBlockUpdate(Kind eKind) override {
    kinds.push_back(eKind);
    if (pRemoveOnCall) CUserBlockManager::Instance()->DelObserver(pRemoveOnCall);
  }
  std::vector<int> kinds;
  CObserverUserBlock* pRemoveOnCall = nullptr;
};

// Gives each test a temporary installation and the user block manager built for one user over a
// known tree. The manager is a shared instance that outlives the fixture, so whatever SetUp
// attaches to it must be taken off again in TearDown.
class UserBlocks : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    TempInstallTest::SetUp();
    mgr = CUserBlockManager::Instance();
    ASSERT_TRUE(mgr->Construct(u"zhangsan", &tree.tree));
    // Registered after Construct, so nothing the first load might send reaches the counter.
    mgr->AddObserver(&observer);
  }
  void TearDown() override {
    // The observer is a member of the fixture and the manager keeps its address, so it must be off
    // the list before the fixture is destroyed. Reset also comes while the tree still exists.
    mgr->DelObserver(&observer);
    mgr->Reset();
    TempInstallTest::TearDown();
  }
  std::string FileBytes() const {
    std::string bytes;
    qtsys::ReadWholeFile(qtsys::NativePath(mgr->GetFilePath().GetString()), &bytes);
    return bytes;
  }
  // The names and members as a fresh read of the file sees them.
  std::vector<std::string> Reread() {
    // The observer is off during the reload, so the kinds a test has collected come from its own
    // changes and not from this read.
    mgr->DelObserver(&observer);
    EXPECT_TRUE(mgr->Construct(u"zhangsan", &tree.tree));
    mgr->AddObserver(&observer);
    std::vector<std::string> out;
    CArray<T_Block, T_Block&> blocks;
    mgr->GetBlocks(blocks);
    for (const T_Block& b : blocks) {
      // One line per block: name|hotkey|colour|head: codes. The default block with two members
      // reads "我的自选|wdzx|11755318|20: 900001 900002". The space stands before each code, so an
      // empty block ends at the colon.
      std::string s = qtstr::ToUtf8(b.m_StrName) + "|" + qtstr::ToUtf8(b.m_StrHotKey) + "|" +
                      std::to_string(b.m_clrBlock) + "|" + std::to_string(b.m_iHead) + ":";
      for (CMerch* m : b.m_aMerchs) s += " " + qtstr::ToUtf8(m->m_StrMerchCode);
      out.push_back(s);
    }
    return out;
  }
  // Sets neither colour nor server mark. The tests expect 11755318 as the colour of a block added
  // from such a header.
  T_Block Header(const char16_t* name, const char16_t* key, int head) {
    T_Block b;
    b.m_StrName = name;
    b.m_StrHotKey = key;
    b.m_iHead = head;
    return b;
  }

  T_Tree tree;
  CUserBlockManager* mgr = nullptr;
  CCountingObserver observer;
};

// A new user starts from the installation's blocks (its watch list with merchs,
// kept though this tree lacks them); without them, or with a broken file
// there, from the default block.
TEST_F(UserBlocks, AMissingFileStartsFromTheInstallationsBlocksElseTheDefault) {
  const std::string shipped = qtsys::NativePath(CPathFactory::GetUserBlocksPulbicFilePullName().GetString());
  // The flag tells a missing file from an empty one; without it two empty strings would compare
  // equal below and prove nothing.
  bool installed = false;
  const std::string bytes = qtest::ReadFile(shipped, &installed);
  ASSERT_TRUE(installed);
  // Byte equality shows that the installation's file is taken over as it is, which is how merchs
  // unknown to this tree stay in it.
  EXPECT_EQ(FileBytes(), bytes);
  EXPECT_EQ(mgr->GetFilePath(), CPathFactory::GetUserBlocksFileFullName(u"zhangsan"));
  ASSERT_EQ(mgr->GetBlockCount(), 1);
  const T_Block* b = mgr->GetUserOptionsBlock();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->m_StrName, CString(u"我的自选"));
  EXPECT_TRUE(mgr->IsServerBlock(*b));
  EXPECT_EQ(b->m_iHead, 20);

  const std::string own = qtsys::NativePath(mgr->GetFilePath().GetString());
  // The first round deletes the installation's file and the second replaces it with XML that
  // breaks off inside a tag. Both must end in the same default block.
  for (const char* installation : {"", "<XMLDATA><block name='x'"}) {
    SCOPED_TRACE(installation);
    // The user's own file has to go first, or Construct would find it and never turn to the
    // installation's.
    std::filesystem::remove(own);
    if (*installation)
      ASSERT_TRUE(qtest::WriteFile(shipped, installation));
    else
      std::filesystem::remove(shipped);
    mgr->DelObserver(&observer);
    ASSERT_TRUE(mgr->Construct(u"zhangsan", &tree.tree));
    mgr->AddObserver(&observer);
    EXPECT_EQ(FileBytes(),
              "<?xml version='1.0' encoding='utf-8' ?>\n"
              "<XMLDATA version='1.0' app='qintor' data='workspace'>\n"
              "<block name='我的自选' hotkey='wdzx' color='11755318' head='20' server='1'>\n"
              "</block>\n"
              "</XMLDATA>");
    // The bytes above show what was written; this shows that the same text also loads back into
    // the same block.
    EXPECT_EQ(Reread(), std::vector<std::string>{"我的自选|wdzx|11755318|20:"});
  }
}

TEST_F(UserBlocks, ANewHeaderForTheDefaultBlockKeepsItsServerMark) {
  // The name already exists, so the call replaces that block's header and adds no second block, as
  // the single line from Reread shows.
  ASSERT_TRUE(mgr->ResetUserBolckHeader(Header(u"我的自选", u"zx", 7)));  // a fresh record: no mark of its own
  const T_Block* b = mgr->GetUserOptionsBlock();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->m_StrHotKey, CString(u"zx"));
  EXPECT_EQ(b->m_iHead, 7);
  EXPECT_TRUE(mgr->IsServerBlock(*b));
  EXPECT_TRUE(mgr->IsServerBlock(u"我的自选"));
  EXPECT_EQ(Reread(), std::vector<std::string>{"我的自选|zx|11755318|7:"});  // and so it is written
  EXPECT_TRUE(mgr->IsServerBlock(u"我的自选"));
}

TEST_F(UserBlocks, ChangesRoundTripThroughTheFileAndNotifyAtOnce) {
  // One change and what it must lead to. The kind is 1 for a change of members, 2 for a change of
  // the blocks or their headers, and negative when no notice may come. The state in after is read
  // back from the file.
  struct Step {
    const char* what;
    std::function<bool()> change;
    int kind;
    std::vector<std::string> after;
  };
  // The steps capture this string and m by reference, so both must outlive the vector. After the
  // rename step the name no longer exists and the later steps use the new one.
  CString mine = CUserBlockManager::GetDefaultUserOptionsBlockName();
  CMerch** m = tree.m;
  // The steps run in order and each starts from the state the previous one left, so moving one
  // changes the expected text of those after it. In "drop onto the first", the list 900001 900003
  // 900002 has m[1] dropped before m[0] and becomes 900002 900001 900003.
  std::vector<Step> steps = {
      {"add a block",
       [&] { return mgr->ResetUserBolckHeader(Header(u"短线观察", u"dxgc", 3)); },
       2,
       {"我的自选|wdzx|11755318|20:", "短线观察|dxgc|11755318|3:"}},
      {"append merchs",
       [&] {
         // Three merchs go in but the step expects a single notice: the two later calls pass false
         // as their last argument. The && keeps the calls in order and stops at the first that
         // does not add exactly one.
         return mgr->AddMerchToUserBlock(m[0], mine) == 1 &&
                mgr->AddMerchToUserBlock(m[1], mine, 1, true, false) == 1 &&
                mgr->AddMerchToUserBlock(m[2], mine, 1, true, false) == 1;
       },
       1,
       {"我的自选|wdzx|11755318|20: 900001 900002 900003", "短线观察|dxgc|11755318|3:"}},
      {"a merch already there is not added",
       [&] { return mgr->AddMerchToUserBlock(m[0], mine) == 0; },
       -1,
       {"我的自选|wdzx|11755318|20: 900001 900002 900003", "短线观察|dxgc|11755318|3:"}},
      {"move up",
       [&] { return mgr->ChangeOwnMerchPosition(true, mine, m[2]); },
       1,
       {"我的自选|wdzx|11755318|20: 900001 900003 900002", "短线观察|dxgc|11755318|3:"}},
      {"drop onto the first",
       [&] { return mgr->ChangeOwnMerchPosition(mine, true, m[1], m[0]); },
       1,
       {"我的自选|wdzx|11755318|20: 900002 900001 900003", "短线观察|dxgc|11755318|3:"}},
      {"remove one",
       [&] { return mgr->DelMerchFromUserBlock(m[0], mine); },
       1,
       {"我的自选|wdzx|11755318|20: 900002 900003", "短线观察|dxgc|11755318|3:"}},
      {"rename keeps merchs",
       [&] { return mgr->ModifyUserBlock(mine, Header(u"长线持有", u"cxcy", 5)); },
       2,
       {"长线持有|cxcy|11755318|5: 900002 900003", "短线观察|dxgc|11755318|3:"}},
      {"rename onto another block's name is refused",
       [&] { return !mgr->ModifyUserBlock(u"长线持有", Header(u"短线观察", u"x", 0)); },
       -1,
       {"长线持有|cxcy|11755318|5: 900002 900003", "短线观察|dxgc|11755318|3:"}},
      {"reorder blocks",
       [&] { return mgr->MoveUserBlock(1, 0); },
       2,
       {"短线观察|dxgc|11755318|3:", "长线持有|cxcy|11755318|5: 900002 900003"}},
      {"replace members",
       [&] {
         // The array's order is the block's new order: m[3] then m[0] gives 900004 900001.
         CArray<CMerch*, CMerch*> a;
         a.Add(m[3]);
         a.Add(m[0]);
         return mgr->ReplaceUserBlockMerchs(a, u"短线观察");
       },
       1,
       {"短线观察|dxgc|11755318|3: 900004 900001", "长线持有|cxcy|11755318|5: 900002 900003"}},
      {"delete a block",
       [&] { return mgr->DelUserBlock(u"长线持有"); },
       2,
       {"短线观察|dxgc|11755318|3: 900004 900001"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    observer.kinds.clear();
    // An assertion rather than an expectation, since every later step would fail as well once one
    // change has not happened.
    ASSERT_TRUE(s.change());
    // Checked right after the call with no event loop run in between, so a notice posted for later
    // would be missed. The whole list is compared, so a second notice fails too.
    EXPECT_EQ(observer.kinds, s.kind < 0 ? std::vector<int>{} : std::vector<int>{s.kind});
    EXPECT_EQ(Reread(), s.after);
  }
  // The last Reread rebuilt the blocks from the file, so this lookup works on loaded blocks and
  // not on those the steps edited.
  CArray<T_Block*, T_Block*> holding;
  mgr->GetBlockByMerch(m[3], holding);
  ASSERT_EQ(holding.GetSize(), 1);
  EXPECT_EQ(holding[0]->m_StrName, CString(u"短线观察"));
}

TEST_F(UserBlocks, ObserverRemovedDuringANoticeIsNotCalled) {
  CCountingObserver first, second;
  // The order matters: first must be called before second, or second would already have its notice
  // when it is removed.
  mgr->AddObserver(&first);
  mgr->AddObserver(&second);
  first.pRemoveOnCall = &second;
  mgr->Notify(CSubjectUserBlock::EUBUMerch);
  EXPECT_EQ(first.kinds, std::vector<int>{1});
  EXPECT_TRUE(second.kinds.empty());
  // Both observers are locals, so neither may stay registered past this test. The callback has
  // already removed second.
  mgr->DelObserver(&first);
}

TEST_F(UserBlocks, MembersTheTreeLacksAreKeptAndACrashMidSaveLeavesTheOldFile) {
  const std::string path = qtsys::NativePath(mgr->GetFilePath().GetString());
  ASSERT_TRUE(qtest::WriteFile(path,
                               "<?xml version='1.0' encoding='utf-8' ?>\n"
                               "<XMLDATA version='1.0' app='qintor' data='workspace'>\n"
                               "<block name='观察' hotkey='gc' color='255' head='1' server='0'>"
                               "<merch market='1001' code='900002'/><merch market='7777' code='ABC'/></block>\n"
                               "</XMLDATA>"));
  // The file was written behind the manager's back, so it must be built again before it knows the
  // block 观察.
  ASSERT_TRUE(mgr->Construct(u"zhangsan", &tree.tree));
  ASSERT_TRUE(mgr->AddMerchToUserBlock(tree.m[0], u"观察"));
  const std::string saved = FileBytes();
  // The text written above uses single quotes and this one double quotes, so a match also proves
  // that the file was rewritten by the save and not merely left alone.
  EXPECT_NE(saved.find("market=\"7777\" code=\"ABC\""), std::string::npos) << saved;
  // ABC of market 7777 does not appear here because the tree has no merch for it; it lives on in
  // the file only.
  EXPECT_EQ(Reread(), std::vector<std::string>{"观察|gc|255|1: 900002 900001"});

  // A save that dies half-way (the file-size limit kills the writer) leaves the old file whole. The writer
  // is forked ("fast"): a new run of the test would write in a folder of its own, never this file.
  GTEST_FLAG_SET(death_test_style, "fast");
  // Runs in the forked child, so neither the limit nor the added merch reaches the test process.
  auto dieWhileSaving = [&] {
    rlimit limit{};
    // 64 bytes is less than the XML declaration and the root tag together, so any save of this
    // file crosses the limit.
    limit.rlim_cur = limit.rlim_max = 64;
    setrlimit(RLIMIT_FSIZE, &limit);
    mgr->AddMerchToUserBlock(tree.m[3], u"观察");
    // Reached only if the save survives. The child then exits normally, which the signal check
    // below counts as a failure.
    std::_Exit(0);
  };
  EXPECT_EXIT(dieWhileSaving(), testing::KilledBySignal(SIGXFSZ), "");
  EXPECT_EQ(FileBytes(), saved);
}

TEST_F(UserBlocks, BrokenFileIsKeptAsideAndTheInstallationsBlocksUsed) {
  const std::string path = qtsys::NativePath(mgr->GetFilePath().GetString());
  ASSERT_TRUE(qtest::WriteFile(path, "<XMLDATA><block name='x'"));
  ASSERT_TRUE(mgr->Construct(u"zhangsan", &tree.tree));
  auto kept = KeptCopies(path, ".bad");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept.begin()->second, "<XMLDATA><block name='x'");
  // the copy named to the user is that one
  EXPECT_EQ(std::filesystem::path(qtsys::NativePath(mgr->TakeRefusedCopy().GetString())).filename().string(),
            kept.begin()->first);
  // The refused text is gone from the user's path and the installation's bytes stand there
  // instead, so the next start reads a good file.
  EXPECT_EQ(FileBytes(), qtest::ReadFile(qtsys::NativePath(CPathFactory::GetUserBlocksPulbicFilePullName().GetString())));
  EXPECT_EQ(mgr->GetUserOptionsBlockName(), CString(u"我的自选"));
  // refused again: the first copy stays beside the second
  ASSERT_TRUE(qtest::WriteFile(path, "<XMLDATA><block name='y'"));
  ASSERT_TRUE(mgr->Construct(u"zhangsan", &tree.tree));
  kept = KeptCopies(path, ".bad");
  ASSERT_EQ(kept.size(), 2u);
  // Compared as a set because the copies' names decide their order in the map, and the test does
  // not depend on it.
  std::set<std::string> texts;
  for (const auto& [name, text] : kept) texts.insert(text);
  EXPECT_EQ(texts, (std::set<std::string>{"<XMLDATA><block name='x'", "<XMLDATA><block name='y'"}));
}

TEST_F(UserBlocks, DeeplyNestedTextsAreRefusedWhereverTheMarkupHides) {
  // deep only as the parser reads them: a "/>" in a value, a "<?" ending at its '>'
  std::string slashes = "<XMLDATA>", pi = "<XMLDATA><?x >";
  for (int i = 0; i < 40000; ++i) slashes += "<a b=\"/>\">", pi += "<a>";
  pi += "?></XMLDATA>";
  const int before = mgr->GetBlockCount();
  for (const std::string* text : {&slashes, &pi}) {
    EXPECT_FALSE(mgr->LoadFromBytes(*text, &tree.tree));
    EXPECT_EQ(mgr->GetBlockCount(), before);  // a refused text changes nothing
    EXPECT_FALSE(CCustomBlockManager::Instance()->LoadFromBytes(*text, &tree.tree));
  }
}

TEST_F(UserBlocks, SystemBlocksComeFromTheirFileAndTheirNamesAreNotTaken) {
  ASSERT_TRUE(qtest::WriteFile(qtsys::NativePath(CPathFactory::GetSysBlocksFileFullName().GetString()),
                               "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='qintor' "
                               "data='workspace'>\n<block name='新材料' hotkey='xcl'><merch market='1001' "
                               "code='900003'/></block>\n</XMLDATA>"));
  // Another shared instance, which the fixture's TearDown does not reset; this test does so itself
  // further down.
  CSysBlockManager* sys = CSysBlockManager::Instance();
  ASSERT_TRUE(sys->Construct(&tree.tree));
  CArray<CMerch*, CMerch*> merchs;
  ASSERT_TRUE(sys->GetMerchsInBlock(u"新材料", merchs));
  ASSERT_EQ(merchs.GetSize(), 1);
  // Compares addresses: the block holds the tree's own object for 900003, not a copy.
  EXPECT_EQ(merchs[0], tree.m[2]);
  // The name is refused only while the system blocks are loaded. After Reset the same call
  // succeeds, so the check looks at the current blocks and not at a fixed list.
  EXPECT_FALSE(mgr->ResetUserBolckHeader(Header(u"新材料", u"xcl", 0)));
  sys->Reset();
  EXPECT_TRUE(mgr->ResetUserBolckHeader(Header(u"新材料", u"xcl", 0)));
}

TEST_F(UserBlocks, HotKeysOfferEachBlock) {
  ASSERT_TRUE(mgr->ResetUserBolckHeader(Header(u"短线观察", u"dxgc", 3)));
  CArray<CHotKey, CHotKey&> keys;
  mgr->BuildUserBlockHotKeyList(keys);
  // One key per block in block order: the default block first, then the one just added.
  ASSERT_EQ(keys.GetSize(), 2);
  EXPECT_EQ(keys[0].m_StrKey, CString(u"wdzx"));
  EXPECT_EQ(keys[1].m_StrName, CString(u"短线观察"));
  EXPECT_EQ(keys[1].m_eHotKeyType, EHKTBlock);
}

}  // namespace

namespace {

// The same setup for the custom block manager, except that each test calls Construct itself,
// because the installation's file must be in place before the first load.
class CustomBlocks : public qtest::TempInstallTest {
 protected:
  void TearDown() override {
    CCustomBlockManager::Instance()->Reset();
    TempInstallTest::TearDown();
  }
  static std::string Native(const CString& path) { return qtsys::NativePath(path.GetString()); }
  // Lists what the manager holds in memory. To see what the file holds, call Construct first.
  static std::vector<std::string> Blocks() {
    std::vector<std::string> out;
    CArray<T_Block, T_Block&> blocks;
    CCustomBlockManager::Instance()->GetBlocks(blocks);
    for (const T_Block& b : blocks) {
      std::string s = qtstr::ToUtf8(b.m_StrName) + ":";
      for (CMerch* m : b.m_aMerchs) s += " " + qtstr::ToUtf8(m->m_StrMerchCode);
      out.push_back(s);
    }
    return out;
  }
  T_Tree tree;
};

TEST_F(CustomBlocks, TheInstallationsBlocksUntilTheUsersOwnChangesRoundTripAndABrokenFileIsKeptAside) {
  CCustomBlockManager* mgr = CCustomBlockManager::Instance();
  const std::string shipped = Native(CPathFactory::GetCustomBlocksPulbicFilePullName());
  std::filesystem::create_directories(std::filesystem::path(shipped).parent_path());
  ASSERT_TRUE(qtsys::WriteFileAtomically(
      shipped,
      "<?xml version='1.0' encoding='utf-8' ?><XMLDATA version='1.0' app='qintor' data='workspace'>"
      "<block name='\xE7\xB2\xBE\xE9\x80\x89' hotkey='jx' color='255' head='1' server='0'>"
      "<merch market='1001' code='900002'/><merch market='1001' code='900001'/><merch market='7' code='X1'/>"
      "</block></XMLDATA>"));
  ASSERT_TRUE(mgr->Construct(u"lisi", &tree.tree));
  // The order is the file's, not that of the codes, and X1 is left out because the tree has no
  // market 7.
  EXPECT_EQ(Blocks(), std::vector<std::string>{"精选: 900002 900001"});
  const std::string own = Native(mgr->GetFilePath());
  EXPECT_FALSE(std::filesystem::exists(own));  // nothing written before a change

  T_Block b;
  // The name carries characters that XML reserves, quotes of both kinds included, so it comes back
  // whole only if the writer escapes them.
  b.m_StrName = u"观察 <&'\">";
  b.m_aMerchs.Add(tree.m[3]);
  // Added twice on purpose: after the reload the block lists 900004 once.
  b.m_aMerchs.Add(tree.m[3]);
  ASSERT_TRUE(mgr->AddCustomBlock(b));
  EXPECT_FALSE(mgr->AddCustomBlock(b));  // the name is taken
  CArray<CMerch*, CMerch*> two;
  two.Add(tree.m[2]);
  two.Add(tree.m[0]);
  ASSERT_TRUE(mgr->ReplaceCustomBlockMerchs(u"精选", two));
  ASSERT_TRUE(std::filesystem::exists(own));
  ASSERT_TRUE(mgr->Construct(u"lisi", &tree.tree));
  // The replaced block keeps its place and the added one follows it. Both come from the user's own
  // file, which now takes precedence over the installation's.
  EXPECT_EQ(Blocks(), (std::vector<std::string>{"精选: 900003 900001", "观察 <&'\">: 900004"}));
  ASSERT_TRUE(mgr->DelCustomBlock(u"精选"));
  ASSERT_TRUE(mgr->Construct(u"lisi", &tree.tree));
  EXPECT_EQ(Blocks(), std::vector<std::string>{"观察 <&'\">: 900004"});

  // a member the tree lacks survives a save
  ASSERT_TRUE(qtsys::WriteFileAtomically(
      own, "<?xml version='1.0' ?><XMLDATA><block name='A'><merch market='7' code='X1'/></block></XMLDATA>"));
  ASSERT_TRUE(mgr->Construct(u"lisi", &tree.tree));
  ASSERT_TRUE(mgr->ReplaceCustomBlockMerchs(u"A", two));
  ASSERT_TRUE(mgr->AddCustomBlock(b));
  std::string bytes;
  ASSERT_TRUE(qtsys::ReadWholeFile(own, &bytes));
  EXPECT_NE(bytes.find("900003"), std::string::npos);

  // broken: kept aside, no blocks
  ASSERT_TRUE(qtsys::WriteFileAtomically(own, "<XMLDATA><block name='A'>"));
  // Unlike the user blocks, a broken file here makes Construct return false and leaves the manager
  // empty, with no fall back to the installation's blocks.
  EXPECT_FALSE(mgr->Construct(u"lisi", &tree.tree));
  EXPECT_TRUE(Blocks().empty());
  EXPECT_EQ(KeptCopies(own, ".bad").size(), 1u);
  // refused again: both copies kept
  ASSERT_TRUE(qtsys::WriteFileAtomically(own, "<XMLDATA><block name='B'>"));
  EXPECT_FALSE(mgr->Construct(u"lisi", &tree.tree));
  EXPECT_EQ(KeptCopies(own, ".bad").size(), 2u);
}

}  // namespace
