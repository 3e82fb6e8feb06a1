// Pages opened again in one session: the main frame logged in to the loopback
// quote server with the shipped pages and the program's own views.
#include <filesystem>
#include <fstream>
#include <functional>

#include "FaceScheme.h"
#include "IoViewTick.h"
#include "IoViewTimeSaleRank.h"
#include "IoViewTimeSaleStatistic.h"
#include "Installation.h"
#include "IoViewTypes.h"
#include "FrameTest.h"
#include "MainFrameTestSupport.h"
#include "MessageBoxFront.h"
#include "NodeSequence.h"
#include "PathFactory.h"
#include "PgfManager.h"
#include "QuoteServer.h"
#include "Shell.h"
#include "WebUrl.h"

namespace {
namespace fs = std::filesystem;

std::vector<CString> g_boxes;
int NoteBox(const CString& StrText, const CString&, UINT, int) {
  g_boxes.push_back(StrText);
  return IDOK;
}

class FramePageRoads : public e2eframe::CFrameTest {};

// 资金排名 opened, closed (its page saved) and opened again shows its boards, filled, both times.
TEST_F(FramePageRoads, TheCapitalRankingFillsItsBoardsEachTimeItOpens) {
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    ASSERT_NE(m_pFrame->OpenPage(u"资金排名"), nullptr);
    mftest::Pump();
    auto* rank = OnActivePage<CIoViewTimeSaleRank>();
    ASSERT_NE(rank, nullptr);
    EXPECT_NE(OnActivePage<CIoViewTimeSaleStatistic>(), nullptr);
    EXPECT_TRUE(WaitFor([&] { return rank->GetTab(0).m_aMerchs.GetSize() > 0; }));
    m_pFrame->CloseActivePage();
    mftest::Pump();
  }
}

// An item whose page goes to the desktop's browser says so when no browser can start.
TEST_F(FramePageRoads, AnItemForTheBrowserSaysSoWhenNoBrowserStarts) {
  std::vector<CString> asked;
  QtSetShellOpener([&](const CString&, const CString& StrFile, const CString&, int) {
    asked.push_back(StrFile);
    return false;  // no browser on this desktop
  });
  SetMessageBoxFront(&NoteBox);
  g_boxes.clear();
  // the installation's page addresses, as it names them for a web site
  const fs::path config = qtsys::NativePath(std::u16string_view(CPathFactory::GetPublicConfigPath().GetString()));
  fs::create_directories(config);
  std::ofstream(config / "urlconfig.xml") << qinstall::UrlConfigXml("http://127.0.0.1:9");
  CUrlAliasConfig::Instance().Reset();
  ASSERT_TRUE(CUrlAliasConfig::Instance().Load());
  m_pFrame->SendMessage(WM_COMMAND, 2406, 0);  // 资讯 → Norlet TV's first item
  mftest::Pump();
  QtSetShellOpener(nullptr);
  SetMessageBoxFront(nullptr);
  CUrlAliasConfig::Instance().Reset();
  ASSERT_EQ(asked.size(), 1u);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].Find(asked[0]), -1) << qtstr::ToUtf8(g_boxes[0]);
}

}  // namespace

namespace {

// Every shipped page with the program's own views, saved as the user's copy and
// opened again, saves the same text: no view changes what it keeps across a save
// (the K-line's indicator tabs were written under their captions, which the read
// does not know in the traditional language, the trend's volume region lost
// a pixel at each opening, and the arbitrage trend took no saved region height).
TEST_F(FramePageRoads, EveryShippedPageSavedAndOpenedAgainSavesTheSameText) {
  CPgfManager* m = CPgfManager::Instance();
  const CString user = m_pHarness->Center().GetUserName();
  const fs::path own = InstallDir() / qtstr::ToUtf8(CPathFactory::GetPrivateWorkspacePath(user)).substr(2);
  int pages = 0;
  for (const auto& e : fs::directory_iterator(InstallDir() / "workspace")) {
    if (e.path().extension() != ".pgf") continue;
    SCOPED_TRACE(e.path().filename().string());
    T_PgfFileInfo info;
    ASSERT_TRUE(CPgfManager::ReadPgfFileInfo(qtstr::FromUtf8(e.path().string()), info, true));
    CMPIChildFrame* f = m->OpenPgf(info.strName, 0, 0, u"", 0);
    ASSERT_NE(f, nullptr);
    mftest::Pump();
    ASSERT_TRUE(m->SavePgf(info.strName, f));
    const std::string first = qtest::ReadFile(own / e.path().filename());
    ASSERT_FALSE(first.empty());
    CMPIChildFrame* g = m->OpenPgf(info.strName, 1, 0, u"", 0);
    ASSERT_NE(g, nullptr);
    mftest::Pump();
    ASSERT_TRUE(m->SavePgf(info.strName, g));
    EXPECT_EQ(qtest::ReadFile(own / e.path().filename()), first);
    ++pages;
  }
  EXPECT_GT(pages, 5);
}

}  // namespace

namespace {

// The tick chart's page saved, trades come, and the page opened again saves the
// same text: nothing it keeps follows the trades (it wrote its count of shown
// nodes as the page's sane-index flag).
TEST_F(FramePageRoads, TheTickChartsPageKeepsNothingThatMovesWithTheTrades) {
  CPgfManager* m = CPgfManager::Instance();
  const CString user = m_pHarness->Center().GetUserName();
  const fs::path saved = InstallDir() / qtstr::ToUtf8(CPathFactory::GetPrivateWorkspacePath(user)).substr(2) /
                         "港股闪电图.pgf";
  auto shownNodes = [&] {
    CIoViewTick* t = OnActivePage<CIoViewTick>();
    T_MerchNodeUserData* n = t ? t->GetMainNode() : nullptr;
    return n && n->m_pKLinesShow ? n->m_pKLinesShow->GetSize() : 0;
  };
  CMPIChildFrame* f = m->OpenPgf(u"港股闪电图", 0, 0, u"", 0);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(WaitFor([&] { return shownNodes() > 0; }));
  ASSERT_TRUE(m->SavePgf(u"港股闪电图", f));
  const std::string first = qtest::ReadFile(saved);
  ASSERT_FALSE(first.empty());
  // a few minutes of the market's trades reach the chart
  const int before = shownNodes();
  ASSERT_TRUE(WaitFor([&] {
    m_Quotes.StepMarket();
    return shownNodes() > before;
  }));
  CMPIChildFrame* g = m->OpenPgf(u"港股闪电图", 1, 0, u"", 0);
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(WaitFor([&] { return shownNodes() > before; }));
  ASSERT_TRUE(m->SavePgf(u"港股闪电图", g));
  EXPECT_EQ(qtest::ReadFile(saved), first);
}

}  // namespace
