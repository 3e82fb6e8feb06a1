// Smart stock picking as a new user meets it in the running frame: the view
// command opens the two selection reports, the default condition of a user
// holding the selection right is asked of the quote server, and its answer
// fills both reports.
#include <filesystem>

#include "CalchubHarness.h"
#include "IoViewReportSelect.h"
#include "IoViewSmartChooseStock.h"
#include "IoViewTypes.h"
#include "MainFrameTestSupport.h"
#include "Merch.h"
#include "QuoteServer.h"
#include "StockSelectManager.h"
#include "WindowPaint.h"

namespace {

using calchubtest::CCalchubHarness;

class SmartChooseStockFrame : public mftest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    CStockSelectManager::Instance().Reset();
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
    ASSERT_TRUE(m_server.Start());
    ASSERT_TRUE(CreateLoggedInFrame(m_server));
  }
  void TearDown() override {
    MainFrameTest::TearDown();
    CStockSelectManager::Instance().Reset();
  }
  static std::vector<CMerch*> Shown(CIoViewReportSelect& r) {
    int tab = -1;
    bool current = false;
    std::vector<CMerch*> out;
    if (!r.FindSelectTab(tab, current)) return out;
    const auto& a = r.m_aTabInfos[tab].m_BlockDesc.m_aMerchs;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) out.push_back(a[i]);
    return out;
  }
  peers::QuoteServer m_server;
};

TEST_F(SmartChooseStockFrame, ANewUsersDefaultConditionIsAskedAndItsPicksFillBothReports) {
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  m_pFrame->SendMessage(WM_COMMAND, 33404, 0);
  mftest::Pump();
  CIoViewSmartChooseStock* v = nullptr;
  CIoViewManager& m = PaneOf(page)->GetManager();
  for (int i = 0; i < m.GetViewCount(); ++i)
    if (auto* s = dynamic_cast<CIoViewSmartChooseStock*>(m.GetView(i))) v = s;
  ASSERT_NE(v, nullptr) << "command 33404 made no smart stock-picking view";
  // the user holds the selection right: the default condition 0x2000, asked as the mask 0x40000
  EXPECT_EQ(CStockSelectManager::Instance().GetConditionTypes(), 0x2000u);
  v->MoveWindow(0, 0, 900, 500);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] {
    return !Shown(v->GetUpper()).empty() && !Shown(v->GetLower()).empty();
  }, 30000)) << "asked " << m_server.RequestCount(1044) << " times; the reports stayed empty";
  // the server's picks of that condition, in its order
  const std::vector<const peers::SimMerch*> shares = m_server.Market().MerchsOf(1);
  const std::vector<CMerch*> shown = Shown(v->GetUpper());
  ASSERT_GE(shown.size(), 3u);
  for (size_t i = 0; i < shown.size() && i < 5; ++i) {
    const peers::SimMerch* pick = shares.at(0x40000 % 7 + 7 * i);
    EXPECT_EQ(shown[i]->m_StrMerchCode, qtstr::FromUtf8(pick->code)) << i;
    EXPECT_EQ(shown[i]->m_iMarketId, pick->market) << i;
  }
  EXPECT_EQ(Shown(v->GetLower()), shown);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return v->GetUpper().GetGrid().GetRowCount() > 3; }, 30000));
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(v->m_hWnd, (out / "smart_choose_stock.png").u16string().c_str()));
}

}  // namespace
