// The hot-sector report in the running terminal over the loopback quote
// server's exchange layout (with its region and style collections): tabs,
// statistics of the data centre's block objects, server and local sorting,
// the redraw rule, and the page element.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <functional>
#include <memory>

#include "BlockConfig.h"
#include "CalchubHarness.h"
#include "FaceScheme.h"
#include "IoViewBlockReport.h"
#include "IoViewManager.h"
#include "IoViewMarketData.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "LoggedInFrameTestSupport.h"
#include "Merch.h"
#include "MmiRespPlugIn.h"
#include "NewMenu.h"
#include "QintorApp.h"
#include "QintorView.h"
#include "QuoteServer.h"
#include "StringHelper.h"
#include "WindowPaint.h"
#include "WindowPicture.h"
#include "tinyxml.h"

namespace blockreport {

using H = CBlockDataPseudo;

// The default block has neither id nor values set and must come below even -1.25; ranked as a
// plain 0 it would stand between the falling and the rising block.
TEST(BlockReportSort, BlocksWithoutStatisticsSortBelowNegativeValues) {
  CBlockLikeMarket none, falling, rising;
  falling.m_logicBlock.m_iBlockId = 1;
  falling.m_logicBlock.m_afBlockValues[0] = -1.25f;
  rising.m_logicBlock.m_iBlockId = 2;
  rising.m_logicBlock.m_afBlockValues[0] = 0.5f;
  EXPECT_LT(CIoViewBlockReport::SortValue(&none, H::EHRise), CIoViewBlockReport::SortValue(&falling, H::EHRise));
  EXPECT_LT(CIoViewBlockReport::SortValue(&falling, H::EHRise), CIoViewBlockReport::SortValue(&rising, H::EHRise));
  // the rising/falling ratio: no falling member counts 10000 a rising one
  rising.m_logicBlock.m_iBlockCount1 = 3;
  EXPECT_FLOAT_EQ(CIoViewBlockReport::SortValue(&rising, H::EHUpShare), 30000.f);
}

// Runs the report against a quote server with the Exchange layout, whose collections the tabs are
// checked against. Open gives each test a report of known size, and AllValid tells when every
// listed block has its statistics.
class BlockReport : public mftest::LoggedInFrameTest {
 protected:
  void SetUp() override {
    LoggedInFrameTest::SetUp();
    // The server is replaced before the frame is started, so the layout and the market's time are
    // in place when the terminal logs in.
    m_pQuotes = std::make_unique<peers::QuoteServer>(peers::QuoteMarket::kDefaultSeed,
                                                     peers::QuoteMarket::Layout::Exchange);
    m_pQuotes->Market().RunTo(peers::QuoteMarket::kToday + 34200 + 3600);
    ASSERT_NO_FATAL_FAILURE(StartLoggedInFrame());
    // Collection 5 is the sign that the blocks have arrived. The tests use FindBlock results
    // without a null test and depend on this wait.
    ASSERT_TRUE(PumpUntil([] { return CBlockConfig::Instance()->GetBlockCollectionById(5) != nullptr; }))
        << "the logic blocks were not loaded";
  }
  void TearDown() override {
    LoggedInFrameTest::TearDown();
    // The configuration is one instance shared by the whole process. Without the Clear, what a
    // test adds, such as collection 900, would still be there for the next one.
    CBlockConfig::Instance()->Clear();
  }
  // Sends the command and returns the first report found in the page's pane, as the current tab;
  // null if there is no page or no such view.
  CIoViewBlockReport* Open() {
    CMPIChildFrame* page = OpenPage(1);
    if (!page) return nullptr;
    m_pFrame->SendMessage(WM_COMMAND, 33367, 0);
    mftest::Pump();
    CIoViewManager& m = PaneOf(page)->GetManager();
    for (int i = 0; i < m.GetViewCount(); ++i)
      if (auto* v = dynamic_cast<CIoViewBlockReport*>(m.GetView(i))) {
        m.SetCurTab(i);
        // The fixed size makes the number of visible rows independent of the frame's; the redraw
        // test needs at least 21.
        v->MoveWindow(0, 0, 1100, 960);
        mftest::Pump();
        return v;
      }
    return nullptr;
  }
  static int TabOf(CIoViewBlockReport* v, long id) {
    for (int i = 0; i < v->GetTabCount(); ++i) {
      CIoViewBlockReport::T_BlockReportTab t;
      if (v->GetTab(i, t) && t.m_iClassId == id) return i;
    }
    return -1;
  }
  // An empty list counts as not valid, so waiting on this cannot succeed before there are rows to
  // check.
  static bool AllValid(CIoViewBlockReport* v) {
    for (INT_PTR i = 0; i < v->GetBlockIds().GetSize(); ++i) {
      const CBlockLikeMarket* b = CBlockConfig::Instance()->FindBlock(static_cast<int>(v->GetBlockIds()[i]));
      if (!b || !b->IsValidLogicBlockData()) return false;
    }
    return !v->GetBlockIds().IsEmpty();
  }
  std::filesystem::path Shot(const std::string& name) {
    const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
    std::filesystem::create_directories(dir);
    // The process id in the name keeps test processes that run side by side from overwriting each
    // other's pictures.
    return dir / (name + "_" + std::to_string(::getpid()) + ".png");
  }
};

TEST_F(BlockReport, TabsRowsAndTheStatisticsOfTheServer) {
  ASSERT_EQ(FindIoViewTypeInfoById(33367)->m_pRuntimeClass, RUNTIME_CLASS(CIoViewBlockReport));
  CIoViewBlockReport* v = Open();
  ASSERT_NE(v, nullptr) << "command 33367 made no report";
  // 全部, the industry and concept collections, then style (5) before region (4), the big-order
  // collection (76); no market classes
  std::vector<long> ids;
  for (int i = 0; i < v->GetTabCount(); ++i) {
    CIoViewBlockReport::T_BlockReportTab t;
    v->GetTab(i, t);
    ids.push_back(t.m_iClassId);
  }
  EXPECT_EQ(ids, (std::vector<long>{-2, 801, 802, 5, 4, 76}));
  // the market's blocks of a collection (ids 76xx of 76, 81xx of 801)
  auto served = [&](int prefix) {
    // Dividing by 100 leaves the prefix: 8103 / 100 is 81. The comparison adds 1 or 0, and since
    // the expected count comes from the server's own list, no fixed number has to be kept in step
    // with it.
    INT_PTR n = 0;
    for (const auto& block : m_pQuotes->LogicBlocks()) n += block.id / 100 == prefix;
    return n;
  };
  // the default class 76 first
  ASSERT_EQ(v->GetClassId(), 76);
  EXPECT_EQ(v->GetBlockIds().GetSize(), served(76));
  EXPECT_GT(served(76), 2);

  v->SelectCollection(801, -1, 0);
  ASSERT_EQ(v->GetClassId(), 801);
  ASSERT_EQ(v->GetBlockIds().GetSize(), served(81));
  ASSERT_GE(served(81), 3);
  // The rows are there as soon as the collection is selected, but the statistics come from the
  // server, so cell texts can be compared only after this wait.
  ASSERT_TRUE(PumpUntil([&] { return AllValid(v); })) << "no statistics arrived";
  // the rising count over the members, the rise coloured by its sign
  const int share = v->GetColumnOf(H::EHUpShare), rise = v->GetColumnOf(H::EHRise);
  ASSERT_GE(share, 0);
  // Grid row 0 holds the titles, so row 1 shows the block at index 0.
  for (int row = 1; row <= 3; ++row) {
    const CBlockLikeMarket* b = CBlockConfig::Instance()->FindBlock(static_cast<int>(v->GetBlockIds()[row - 1]));
    CString expect;
    expect.Format(u"%d/%d", b->m_logicBlock.m_iBlockCount1, static_cast<int>(b->m_blockInfo.m_aSubMerchs.GetSize()));
    EXPECT_EQ(v->CellText(row, share), expect) << row;
    COLORREF c = 0;
    const CString r = v->CellText(row, rise, &c);
    const float value = b->m_logicBlock.m_afBlockValues[0];
    // The expected colour is taken from the block's value and not from the text, where a small
    // value could be rounded to zero.
    EXPECT_EQ(c, v->GetIoViewColor(value > 0 ? ESCRise : value < 0 ? ESCFall : ESCKeep)) << qtstr::ToUtf8(r);
    EXPECT_NE(r.Left(1), CString(u"+"));
  }
  v->m_bShowTitle = 1;
  // The title flag is set directly on the member, so the layout is recalculated by hand before the
  // redraw.
  v->RecalcLayout();
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  mftest::Pump();
  ASSERT_TRUE(QtSaveWindowImage(v->m_hWnd, Shot("block_report").u16string().c_str()));
  EXPECT_GE(v->GetTitleText().Find(u"热门板块分析 -- 行业板块"), 0);
}

TEST_F(BlockReport, ThreeClicksSortOnTheServerDescendingAscendingThenNatural) {
  CIoViewBlockReport* v = Open();
  ASSERT_NE(v, nullptr);
  v->SelectCollection(801, -1, 0);
  ASSERT_TRUE(PumpUntil([&] { return AllValid(v); }));
  // The order before the first click is kept for two uses: the third click has to restore it, and
  // it decides between equal values in the expected order.
  CArray<long, long> natural;
  natural.Copy(v->GetBlockIds());
  const int col = v->GetColumnOf(H::EHRise);
  auto sortedBy = [&](bool desc) {
    std::vector<std::pair<float, long>> k;
    for (INT_PTR i = 0; i < natural.GetSize(); ++i)
      k.emplace_back(CBlockConfig::Instance()->FindBlock(static_cast<int>(natural[i]))->m_logicBlock.m_afBlockValues[0],
                     natural[i]);
    // The sort is stable, so blocks with equal values keep their natural order in both directions;
    // simply reversing one direction would swap them.
    std::stable_sort(k.begin(), k.end(), [&](auto& a, auto& b) { return desc ? a.first > b.first : a.first < b.first; });
    std::vector<long> out;
    for (auto& p : k) out.push_back(p.second);
    return out;
  };
  auto shown = [&] {
    return std::vector<long>(v->GetBlockIds().GetData(), v->GetBlockIds().GetData() + v->GetBlockIds().GetSize());
  };
  v->OnHeaderClick(CCellID(0, col), 0);
  EXPECT_TRUE(v->IsServerSort());
  EXPECT_TRUE(v->GetSortRequest().m_bDescending);
  // The expected order is built anew on each try, because the statistics may change while the
  // server's answer is on its way.
  EXPECT_TRUE(PumpUntil([&] { return shown() == sortedBy(true); }));
  v->OnHeaderClick(CCellID(0, col), 0);
  EXPECT_FALSE(v->GetSortRequest().m_bDescending);
  EXPECT_TRUE(PumpUntil([&] { return shown() == sortedBy(false); }));
  v->OnHeaderClick(CCellID(0, col), 0);
  EXPECT_FALSE(v->IsServerSort());
  EXPECT_EQ(v->GetSortCol(), -1);
  // Compared at once, without pumping: the natural order has to come back without waiting for an
  // answer.
  EXPECT_EQ(shown(), std::vector<long>(natural.GetData(), natural.GetData() + natural.GetSize()));

  // the page element: GridDbclick and GridClick are written, a saved ascending sort is applied
  v->OnHeaderClick(CCellID(0, col), 0);
  // The second click leaves the column ascending, which is the state the element must write as
  // SORTHEADER_DESC -1 and bring back after loading.
  v->OnHeaderClick(CCellID(0, col), 0);
  v->m_bGridClick = 0;
  const CString xml = v->ToXml();
  EXPECT_GE(xml.Find(u"SORTHEADER_DESC=\"-1\""), 0);
  EXPECT_GE(xml.Find(u"GridClick=\"0\""), 0);
  TiXmlDocument d;
  d.Parse(qtstr::ToUtf8(xml).c_str());
  ASSERT_NE(d.RootElement(), nullptr);
  CIoViewBlockReport* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->FromXml(d.RootElement()));
  EXPECT_EQ(w->m_bGridClick, 0);
  // The loaded sort takes effect only after messages have been pumped, so the direction is checked
  // once the column and the server sort are in place.
  ASSERT_TRUE(PumpUntil([&] { return w->GetSortCol() == col && w->IsServerSort(); }));
  EXPECT_FALSE(w->GetSortRequest().m_bDescending) << "the saved ascending direction";
  TiXmlDocument other;
  // An element that names another view type has to be refused.
  other.Parse("<IoView IoViewType=\"IoViewReport\"/>");
  EXPECT_FALSE(w->FromXml(other.RootElement()));
}

TEST_F(BlockReport, UpToTwentyShownBlocksRedrawTheirRowsMoreTheWholeGrid) {
  CBlockConfig* config = CBlockConfig::Instance();
  ASSERT_TRUE(config->AddCollection(900, u"测试板块"));
  CMerch* m = nullptr;
  m_pHarness->Center().GetMerchManager().FindMerch(u"600000", 1, m);
  ASSERT_NE(m, nullptr);
  CArray<CMerch*, CMerch*> members;
  members.Add(m);
  // Blocks 9001 to 9025 share one member; what matters here is their number, which is above the
  // limit of 20.
  for (int i = 0; i < 25; ++i) ASSERT_TRUE(config->AddBlock(900, 9001 + i, u"测试", CBlockInfo::EBTNormal, members));
  CIoViewBlockReport* v = Open();
  ASSERT_NE(v, nullptr);
  v->SelectCollection(900, -1, 0);
  ASSERT_EQ(v->GetBlockIds().GetSize(), 25);
  mftest::Pump();
  const CCellRange visible = v->GetGrid().GetVisibleNonFixedCellRange();
  // The limit concerns shown blocks. With fewer than 21 visible rows, the push of 21 would not go
  // past it and the check would fail for a reason outside the rule.
  ASSERT_GE(visible.GetMaxRow() - visible.GetMinRow() + 1, 21) << "the grid shows too few rows";
  // Builds a response for the first n blocks and hands it straight to the view's handler, so the
  // counters can be read right after the call.
  auto push = [&](int n) {
    CMmiRespLogicBlock r;
    for (int i = 0; i < n; ++i) {
      T_LogicBlock b;
      b.m_iBlockId = 9001 + i;
      b.m_afBlockValues[0] = 0.1f * i;
      r.m_aLogicBlocks.Add(b);
    }
    v->OnLogicBlockResp(r);
  };
  // Opening the view and choosing the collection may have drawn already, so the counters are
  // compared as differences from here.
  const int rows = v->GetRowRedraws(), grids = v->GetGridRefreshes();
  push(20);
  EXPECT_EQ(v->GetRowRedraws() - rows, 20);
  EXPECT_EQ(v->GetGridRefreshes(), grids);
  // One block more switches to a single refresh of the grid; the row counter stays at the 20 of
  // the first push, so the two ways are not mixed.
  push(21);
  EXPECT_EQ(v->GetGridRefreshes() - grids, 1);
  EXPECT_EQ(v->GetRowRedraws() - rows, 20);
  // a report gone: a new configuration reaches no destroyed view
  v->GetOwnerManager()->GetTabCount();
  v->DestroyWindow();
  mftest::Pump();
  config->Done();
}

// The menus of the block report and of the market statistics view, opened by
// a right click on their grids in a page of the running frame, and a sub-menu
// of each: every open window draws on the skin's menu ground with its texts.
TEST_F(BlockReport, TheMenusOfTheBlockReportAndTheMarketStatisticsDrawInTheSkinsColours) {
  CIoViewBlockReport* v = Open();
  ASSERT_NE(v, nullptr) << "command 33367 made no report";
  ASSERT_TRUE(PumpUntil([&] { return v->GetGrid().GetRowCount() > 2; }));
  ApplySkinMenuColors();
  // The returned closure holds the grid by reference, so the view that owns the grid must stay
  // open until the cases have run.
  auto rightClickGrid = [](CWnd& grid) {
    return [&grid] {
      CRect rc;
      grid.GetWindowRect(&rc);
      qtest::RightClickAt(grid.m_hWnd, {rc.left + 60, rc.top + 40});
    };
  };
  CIoViewMarketData* data = nullptr;
  // Two cases use this as their preparation, but the view is made only once. The lambdas capture
  // the pointer by reference, so the click sees the view although it is null when the table below
  // is built.
  auto openData = [&] {
    if (data) return;
    m_pFrame->SendMessage(WM_COMMAND, 33385, 0);
    mftest::Pump();
    ASSERT_NE(v->GetOwnerManager(), nullptr);
    CIoViewManager& m = *v->GetOwnerManager();  // the page's pane, where the command puts the view
    for (int i = 0; i < m.GetViewCount(); ++i)
      if (auto* x = dynamic_cast<CIoViewMarketData*>(m.GetView(i))) data = x, m.SetCurTab(i);
    ASSERT_NE(data, nullptr) << "command 33385 made no view";
    mftest::Pump();
  };
  auto rightClickData = [&] {
    // An ASSERT inside a lambda leaves only that lambda. If openData failed, the loop goes on to
    // this step, and the test here stops it from using a null view.
    ASSERT_NE(data, nullptr);
    rightClickGrid(data->GetGrid())();
  };
  struct Case {
    const char* name;
    std::function<void()> before;
    std::function<void()> open;
    UINT sub;  // a command of the pop-up opened as well (0: none)
    int rows;  // rows of pixels with text in the last window, at least
  };
  // The order matters: openData makes the market data view the current tab, so the cases that
  // click on the block report come first.
  const Case cases[] = {
      {"block-report-menu", [] {}, rightClickGrid(v->GetGrid()), 0, 120},
      {"block-report-menu-split", [] {}, rightClickGrid(v->GetGrid()), 34008, 40},
      {"market-data-menu", openData, rightClickData, 0, 80},
      {"market-data-menu-mode", openData, rightClickData, CIoViewMarketData::kCmdTable, 16},
  };
  for (const Case& c : cases) {
    c.before();
    const auto files = c.sub ? qtest::SaveOpenMenuPictures(c.open, c.name, qtest::MenuHolding{c.sub})
                             : qtest::SaveOpenMenuPictures(c.open, c.name);
    // A case with a sub-menu gives two pictures, the menu and the pop-up opened from it; the
    // others give one.
    ASSERT_EQ(files.size(), c.sub ? 2u : 1u) << c.name;
    for (const auto& f : files) EXPECT_TRUE(qtest::MenuPictureOnGround(f, CNewMenu::m_clrMenuBk)) << c.name;
    // The last picture is the innermost window. It must also have at least c.rows pixel rows with
    // text, so a menu that draws its ground but no items fails.
    EXPECT_TRUE(qtest::MenuPictureOnGround(files.back(), CNewMenu::m_clrMenuBk, c.rows)) << c.name;
  }
}

}  // namespace blockreport
