// The block configuration: collections, lookups by merch and name, hot keys
// and the loaded notice.
#include <gtest/gtest.h>

#include <functional>

#include "BlockConfig.h"
#include "CalchubHarness.h"
#include "Merch.h"

namespace {

class CReloadCount : public CBlockConfigListener {
 public:
  void OnConfigUpdate(int iKind) override { kinds.push_back(iKind); }
  std::vector<int> kinds;
};

class BlockConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    cfg = CBlockConfig::Instance();
    cfg->AddListener(&listener);
    a.merch.m_StrMerchName = u"甲乙科技";
    CArray<CMerch*, CMerch*> ab, b, none;
    ab.Add(&a.merch);
    ab.Add(&bm.merch);
    b.Add(&bm.merch);
    ASSERT_TRUE(cfg->AddCollection(10, u"行业板块"));
    ASSERT_TRUE(cfg->AddCollection(20, u"市场分类", false, true));
    ASSERT_TRUE(cfg->AddCollection(30, u"自选", true));
    EXPECT_FALSE(cfg->AddCollection(10, u"重复"));
    ASSERT_TRUE(cfg->AddBlock(10, 1001, u"软件服务", CBlockInfo::EBTLogic, ab));
    ASSERT_TRUE(cfg->AddBlock(10, 1002, u"电子元件", CBlockInfo::EBTLogic, b));
    ASSERT_TRUE(cfg->AddBlock(20, 2001, u"港股主板", CBlockInfo::EBTMarketClass, none));
    ASSERT_TRUE(cfg->AddBlock(30, 3001, u"观察", CBlockInfo::EBTUser, b));
    EXPECT_FALSE(cfg->AddBlock(10, 1001, u"重复", CBlockInfo::EBTLogic, b));
    EXPECT_FALSE(cfg->AddBlock(99, 9001, u"无组", CBlockInfo::EBTLogic, b));
    cfg->Done();
  }
  void TearDown() override { CBlockConfig::DeleteInstance(); }

  static std::vector<int> Ids(const CArray<CBlockLikeMarket*, CBlockLikeMarket*>& a) {
    std::vector<int> out;
    for (CBlockLikeMarket* p : a) out.push_back(p->m_blockInfo.m_iBlockId);
    return out;
  }

  CBlockConfig* cfg = nullptr;
  CReloadCount listener;
  calchubtest::T_LooseMerch a, bm;
};

TEST_F(BlockConfig, LookupsFollowTheCollections) {
  EXPECT_TRUE(cfg->IsInitialized());
  EXPECT_EQ(listener.kinds, std::vector<int>{1});
  CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
  struct Case {
    const char* what;
    std::function<void()> fill;
    std::vector<int> ids;
  } cases[] = {
      {"a merch in two logic blocks and a user block", [&] { cfg->GetBlocksByMerch(&bm.merch, blocks); },
       {1001, 1002, 3001}},
      {"a merch in one", [&] { cfg->GetBlocksByMerch(&a.merch, blocks); }, {1001}},
      {"no merch", [&] { cfg->GetBlocksByMerch(nullptr, blocks); }, {}},
      {"by name", [&] { cfg->GetBlocksByName(u"电子元件", blocks); }, {1002}},
      {"normal blocks", [&] { cfg->GetNormalBlocks(blocks); }, {1001, 1002}},
      {"market classes", [&] { cfg->GetMarketClassBlocks(blocks); }, {2001}},
      {"user blocks", [&] { cfg->GetUserBlocks(blocks); }, {3001}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.fill();
    EXPECT_EQ(Ids(blocks), c.ids);
  }
  CArray<int, int> ids;
  cfg->GetCollectionIdArray(ids);
  EXPECT_EQ(std::vector<int>(ids.begin(), ids.end()), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(cfg->GetCollectionName(10), CString(u"行业板块"));
  EXPECT_EQ(cfg->GetBlockName(1002), CString(u"电子元件"));
  EXPECT_TRUE(cfg->IsUserBlock(3001));
  EXPECT_FALSE(cfg->IsUserBlock(1001));
  EXPECT_TRUE(cfg->IsUserCollection(30));
  EXPECT_EQ(cfg->GetMarketClassCollectionId(), 20);
  EXPECT_EQ(cfg->GetDefaultMarketClassBlockId(), 2001);
  EXPECT_EQ(cfg->GetHKMarketClassBlock(), cfg->FindBlock(2001));
  EXPECT_EQ(cfg->FindBlock(1001)->m_pCollection, cfg->GetBlockCollectionById(10));
  EXPECT_EQ(cfg->FindBlock(1001)->m_blockInfo.FindMerchByCnName(u"甲乙科技"), &a.merch);
  EXPECT_EQ(cfg->FindBlock(4242), nullptr);
  EXPECT_EQ(cfg->FindBlock(CString(u"电子元件")), cfg->FindBlock(1002));
  EXPECT_EQ(cfg->FindBlock(CString(u"观察")), cfg->FindBlock(3001));
  EXPECT_EQ(cfg->FindBlock(CString(u"无此板块")), nullptr);
  EXPECT_EQ(cfg->FindBlock(CString()), nullptr);
  bool system = true;
  EXPECT_EQ(cfg->GetSysDefineBlockGroupName(u"行业板块", system), CString(u"行业板块"));
  EXPECT_FALSE(system);
  EXPECT_EQ(cfg->GetSysDefineBlockGroupName(cfg->GetSysDefineBlockGroupName(), system), CString(u"系统板块"));
  EXPECT_TRUE(system);
  T_Block record;
  cfg->FindBlock(1001)->m_blockInfo.FillBlock(record);
  EXPECT_EQ(record.m_aMerchs.GetSize(), 2);

  CArray<CHotKey, CHotKey&> keys;
  cfg->BuildHotKeyList(keys);
  ASSERT_EQ(keys.GetSize(), 3);  // the user collection is left to the user-block list
  EXPECT_EQ(keys[0].m_iParam1, 1001);
  EXPECT_EQ(keys[0].m_eHotKeyType, EHKTLogicBlock);
}

}  // namespace
