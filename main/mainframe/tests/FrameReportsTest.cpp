// The frame's market and block reports through the reports' port (a port of
// the test's own over the test views named as reports), and the frame side
// the reports ask for their charts' index merch.
#include "BlockConfig.h"
#include "BlockDesc.h"
#include "Breed.h"
#include "MainFrameTestSupport.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MPIChildFrame.h"

using namespace mftest;

namespace {

struct T_Shown {
  CIoViewBase* view;
  int kind, id, sort;
  INT_PTR merchs;
};

class CPortStandIn : public CReportPort {
 public:
  std::vector<T_Shown> shown;
  bool IsReport(CIoViewBase* p) override { return p && p->IsKindOf(RUNTIME_CLASS(CIoViewReport)); }
  bool IsLocked(CIoViewBase*) override { return false; }
  bool ShowBlockEx(CIoViewBase* p, const T_BlockDesc& d, int iSort, int) override {
    shown.push_back({p, d.m_eType, d.m_iMarketId, iSort, d.m_aMerchs.GetSize()});
    return true;
  }
  bool SetBlock(CIoViewBase* p, const T_BlockDesc& d) override { return ShowBlockEx(p, d, -2, 0); }
  CIoViewBase* MakeFreshReport() override { return nullptr; }
};

class FrameReports : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    m_pBefore = CReportPort::Get();
    CReportPort::Set(&m_Port);
    ASSERT_TRUE(CreateFrame());
    // market 31 "北岸市场" of two merchs, the block 4200 "储能" of one
    CMerchManager& mm = m_pHarness->Center().GetMerchManager();
    auto* breed = new CBreed;
    breed->m_iBreedId = 1;
    mm.AddBreed(breed);
    m_pMarket = new CMarket(*breed);
    m_pMarket->m_MarketInfo.m_iMarketId = 31;
    m_pMarket->m_MarketInfo.m_StrCnName = u"北岸市场";
    breed->AddMarket(m_pMarket);
    for (const char16_t* code : {u"B0001", u"B0002"}) {
      CMerchInfo info;
      info.m_iMarketId = 31;
      info.m_StrMerchCode = code;
      m_pMarket->AddMerch(info);
    }
    mm.m_mapBreedIndex.clear();
    CArray<CMerch*, CMerch*> one;
    one.Add(m_pMarket->m_MerchsPtr[0]);
    CBlockConfig::Instance()->AddCollection(5, u"主题");
    CBlockConfig::Instance()->AddBlock(5, 4200, u"储能", CBlockInfo::EBTNormal, one);
  }
  void TearDown() override {
    CBlockConfig::Instance()->Clear();
    CReportPort::Set(m_pBefore);
    MainFrameTest::TearDown();
  }
  CPortStandIn m_Port;
  CReportPort* m_pBefore = nullptr;
  CMarket* m_pMarket = nullptr;
};

TEST_F(FrameReports, TheHotKeysReportsReuseAReportAndAnUnknownIdOpensNothing) {
  CMPIChildFrame* page = OpenPage(1);
  CTestView* report = AddView(PaneOf(page), RUNTIME_CLASS(CIoViewReport));
  m_pFrame->OpenBlockReport(4200, 0, 1);
  ASSERT_EQ(m_Port.shown.size(), 1u);
  EXPECT_EQ(m_Port.shown[0].view, report);
  EXPECT_EQ(m_Port.shown[0].kind, 4);
  EXPECT_EQ(m_Port.shown[0].id, 4200);
  EXPECT_EQ(m_Port.shown[0].merchs, 1);
  m_pFrame->OpenMarketReport(31, -1, 1);
  ASSERT_EQ(m_Port.shown.size(), 2u);
  EXPECT_EQ(m_Port.shown[1].kind, 0);
  EXPECT_EQ(m_Port.shown[1].id, 31);
  EXPECT_EQ(m_Port.shown[1].sort, -1);
  // neither a market nor a block
  m_pFrame->OpenBlockReport(9999, 0, 1);
  m_pFrame->OpenMarketReport(9999, 0, 1);
  EXPECT_EQ(m_pFrame->OpenMarketOrBlock(9999), nullptr);
  EXPECT_EQ(m_Port.shown.size(), 2u);
  // a tab's market through the frame's choice of report
  EXPECT_EQ(m_pFrame->OpenMarketOrBlock(31), report);
  ASSERT_EQ(m_Port.shown.size(), 3u);
  EXPECT_EQ(m_Port.shown[2].kind, 0);
}

TEST_F(FrameReports, AReportOnAnotherPageComesForward) {
  CMPIChildFrame* first = OpenPage(1);
  CTestView* report = AddView(PaneOf(first), RUNTIME_CLASS(CIoViewReport));
  CMPIChildFrame* second = OpenPage(2);
  AddView(PaneOf(second), RUNTIME_CLASS(CIoViewKLine));
  ASSERT_EQ(m_pFrame->GetActiveChildFrame(), second);
  m_pFrame->OpenMarketReport(31, 0, 1);
  Pump();
  ASSERT_EQ(m_Port.shown.size(), 1u);
  EXPECT_EQ(m_Port.shown[0].view, report);
  EXPECT_EQ(m_pFrame->GetActiveChildFrame(), first);
}

TEST_F(FrameReports, TheChartsFollowTheIndexOnlyWhenBothAreThere) {
  CMPIChildFrame* page = OpenPage(3);
  CQintorView* pane = PaneOf(page);
  CTestView* report = AddView(pane, RUNTIME_CLASS(CIoViewReport));
  CTestView* kline = AddView(pane, RUNTIME_CLASS(CIoViewKLine));
  CReportFrameSide* side = CReportFrameSide::Get();
  ASSERT_NE(side, nullptr);
  CMerch* index = m_pMarket->m_MerchsPtr[1];
  side->ShowIndexMerch(report, index);
  EXPECT_NE(m_pFrame->GetGroupMerch(kline->GetGroupId()), index);
  AddView(pane, RUNTIME_CLASS(CIoViewTrend));
  side->ShowIndexMerch(report, index);
  EXPECT_EQ(m_pFrame->GetGroupMerch(kline->GetGroupId()), index);
}

}  // namespace
