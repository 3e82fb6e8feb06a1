// The blocks a log-in makes: the server's logic blocks in the block
// configuration, the user's and the system's block files loaded for the user,
// and the reader of the logic-block file on its own.
#include <gtest/gtest.h>

#include <vector>

#include "BlockConfig.h"
#include "BlockManager.h"
#include "CalchubHarness.h"
#include "Merch.h"
#include "PathFactory.h"
#include "QuoteServer.h"
#include "TempInstall.h"
#include "TextCoding.h"

using calchubtest::CCalchubHarness;
using calchubtest::CFrameStandIn;

namespace {

class CLogicReloadCount : public CBlockConfigListener {
 public:
  void OnConfigUpdate(int iKind) override { kinds.push_back(iKind); }
  std::vector<int> kinds;
};

std::vector<CString> Names(const CArray<CBlockLikeMarket*, CBlockLikeMarket*>& a) {
  std::vector<CString> out;
  for (CBlockLikeMarket* p : a) out.push_back(p->m_blockInfo.m_StrBlockName);
  return out;
}

class LogicBlocks : public qtest::TempInstallTest {
 protected:
  void TearDown() override {
    CBlockConfig::DeleteInstance();
    CUserBlockManager::Instance()->Reset();
    CSysBlockManager::Instance()->Reset();
    qtest::TempInstallTest::TearDown();
  }
  static CMerch* Find(CAbsCenterManager& c, int market, const char16_t* code) {
    CMerch* m = nullptr;
    return c.GetMerchManager().FindMerch(code, market, m) ? m : nullptr;
  }
};

TEST_F(LogicBlocks, ALogInFillsTheConfigurationAndLoadsTheUsersBlocks) {
  peers::QuoteServer server{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small};
  ASSERT_TRUE(server.Start());
  CCalchubHarness h;
  CAbsCenterManager& c = h.Center();
  CFrameStandIn frame(c);
  CLogicReloadCount listener;
  CBlockConfig::Instance()->AddListener(&listener);
  ASSERT_TRUE(calchubtest::LogInToQuoteServers(c, {&server}, frame));
  CBlockConfig* cfg = CBlockConfig::Instance();
  EXPECT_TRUE(cfg->IsInitialized());
  EXPECT_EQ(listener.kinds, std::vector<int>{1});

  // a merch in two logic blocks (and the big-order block of the first forty)
  CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
  cfg->GetBlocksByMerch(Find(c, 0, u"600001"), blocks);
  EXPECT_EQ(Names(blocks), (std::vector<CString>{u"金融", u"制造", u"沪市精选"}));
  ASSERT_NE(cfg->FindBlock(8101), nullptr);
  EXPECT_EQ(cfg->FindBlock(8101)->m_blockInfo.m_aSubMerchs.GetSize(), 3);
  EXPECT_EQ(cfg->FindBlock(8101)->m_blockInfo.m_eType, CBlockInfo::EBTLogic);
  EXPECT_EQ(cfg->FindBlock(8102)->m_blockInfo.m_aSubMerchs.GetSize(), 2);  // the unknown code is left out
  EXPECT_EQ(cfg->GetCollectionName(801), CString(u"行业板块"));
  cfg->GetBlocksByName(u"新材料", blocks);
  ASSERT_EQ(blocks.GetSize(), 1);
  EXPECT_EQ(blocks[0]->m_blockInfo.m_iCollectionId, 802);
  EXPECT_EQ(blocks[0]->m_blockInfo.m_aSubMerchs.GetSize(), 2);

  // the user's block file was made with its default blocks
  CUserBlockManager* user = CUserBlockManager::Instance();
  EXPECT_EQ(user->GetFilePath(), CPathFactory::GetUserBlocksFileFullName(c.GetUserName()));
  ASSERT_GT(user->GetBlockCount(), 0);
  EXPECT_EQ(user->GetBlock(0)->m_StrName, CString(u"我的自选"));
  cfg->RemoveListener(&listener);
}

TEST_F(LogicBlocks, TheCentresEndTakesTheBlocksThatHoldItsMerchs) {
  peers::QuoteServer server{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small};
  ASSERT_TRUE(server.Start());
  {
    CCalchubHarness h;
    CFrameStandIn frame(h.Center());
    ASSERT_TRUE(calchubtest::LogInToQuoteServers(h.Center(), {&server}, frame));
    ASSERT_NE(CBlockConfig::Instance()->FindBlock(8101), nullptr);
    ASSERT_GT(CUserBlockManager::Instance()->GetBlockCount(), 0);
  }
  EXPECT_EQ(CBlockConfig::PureInstance(), nullptr);
  EXPECT_EQ(CUserBlockManager::Instance()->GetBlockCount(), 0);
  EXPECT_EQ(CSysBlockManager::Instance()->GetBlockCount(), 0);
}

TEST_F(LogicBlocks, TheReaderKeepsOtherCollectionsAndRefusesAFilePastItsBounds) {
  CMerchManager tree;  // an empty tree: every code is unknown
  CBlockConfig* cfg = CBlockConfig::Instance();
  ASSERT_TRUE(cfg->AddCollection(30, u"自选", true));
  std::string gbk;
  ASSERT_TRUE(UnicodeToGbk32(u"[甲|801]\n乙|8101=1\n丙=2\n[丁]\n戊|x=3\n己|8101=4\n无组外\n", gbk));
  // 乙 and 丙 in 801; 戊's id is not a number; 己's id is taken and gets a new one
  EXPECT_EQ(cfg->LoadLogicBlocks(gbk, tree), 3);
  EXPECT_NE(cfg->GetBlockCollectionById(30), nullptr);
  ASSERT_NE(cfg->FindBlock(8101), nullptr);
  EXPECT_EQ(cfg->FindBlock(8101)->m_blockInfo.m_StrBlockName, CString(u"乙"));
  CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
  cfg->GetBlocksByName(u"己", blocks);
  ASSERT_EQ(blocks.GetSize(), 1);
  EXPECT_NE(blocks[0]->m_blockInfo.m_iBlockId, 8101);

  // read again: the earlier logic blocks go, the user collection stays
  ASSERT_TRUE(UnicodeToGbk32(u"[庚]\n辛=1\n", gbk));
  EXPECT_EQ(cfg->LoadLogicBlocks(gbk, tree), 1);
  EXPECT_EQ(cfg->FindBlock(8101), nullptr);
  EXPECT_NE(cfg->GetBlockCollectionById(30), nullptr);
  // past the bounds: nothing changes
  EXPECT_EQ(cfg->LoadLogicBlocks(std::string(9u << 20, 'a'), tree), -1);
  cfg->GetBlocksByName(u"辛", blocks);
  EXPECT_EQ(blocks.GetSize(), 1);
}

}  // namespace
