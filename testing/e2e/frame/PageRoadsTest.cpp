// Pages opened again in one session: the main frame logged in to the loopback
// quote server with the shipped pages and the program's own views.
#include <filesystem>
#include <functional>

#include "FaceScheme.h"
#include "IoViewTimeSaleRank.h"
#include "IoViewTimeSaleStatistic.h"
#include "IoViewTypes.h"
#include "MainFrameTestSupport.h"
#include "PgfManager.h"
#include "QuoteServer.h"

namespace {
namespace fs = std::filesystem;

class FramePageRoads : public mftest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    CPgfManager::DestroyInstance();
    fs::create_directories(InstallDir() / "workspace");
    for (const auto& e : fs::directory_iterator(qtest::SourceDir() / "resources/workspace"))
      if (e.path().extension() == ".pgf")
        fs::copy_file(e.path(), InstallDir() / "workspace" / e.path().filename(), fs::copy_options::overwrite_existing);
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
    m_Quotes.Market().RunTo(peers::QuoteMarket::kToday + 34200 + 3600);  // 10:30
    ASSERT_TRUE(m_Quotes.Start());
    ASSERT_TRUE(CreateLoggedInFrame(m_Quotes));
    ASSERT_NE(m_pFrame->StartUserPages(m_pHarness->Center().GetUserName()), nullptr);
    mftest::Pump();
  }
  void TearDown() override {
    if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    mftest::Pump();
    m_pFrame = nullptr;
    CPgfManager::DestroyInstance();
    MainFrameTest::TearDown();
  }
  bool WaitFor(const std::function<bool()>& f) {
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          mftest::Pump(5);
          return f();
        },
        30000);
  }
  template <class T>
  T* OnActivePage() {
    const CArray<CIoViewBase*>& views = m_pFrame->GetIoViews();
    for (INT_PTR i = views.GetSize() - 1; i >= 0; --i)
      if (auto* v = dynamic_cast<T*>(views[i]); v && v->GetParentChildFrame() == m_pFrame->GetActiveChildFrame())
        return v;
    return nullptr;
  }

  peers::QuoteServer m_Quotes{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange};
};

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

}  // namespace
