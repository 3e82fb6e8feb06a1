// The minute-trend view in the running terminal: the main frame logged in to
// the loopback quote server opens the shipped trend page for a merch, the
// page's view is the real trend view with the day's minutes, Alt+3 reaches it
// through the message pump, and the frame keeps the economic-calendar poll
// when the page goes.
#include <filesystem>

#include "ChartFrameSide.h"
#include "ChartRegion.h"
#include "FormulaLib.h"
#include "PathFactory.h"
#include "IoViewChart.h"
#include "IoViewTick.h"
#include "IoViewTrend.h"
#include "IoViewTypes.h"
#include "MainFrameTestSupport.h"
#include "Merch.h"
#include "MerchManager.h"
#include "NodeSequence.h"
#include "PgfManager.h"
#include "QuoteServer.h"
#include "WindowPaint.h"

namespace {

class TrendFrame : public mftest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    CPgfManager::DestroyInstance();
    std::filesystem::create_directories(InstallDir() / "workspace");
    for (const char8_t* name : {u8"分时走势.pgf", u8"闪电图.pgf"})
      std::filesystem::copy_file(qtest::SourceDir() / "resources/workspace" / name,
                                 InstallDir() / "workspace" / name, std::filesystem::copy_options::overwrite_existing);
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);  // the program's own views
    // the installation's formulas (the volume indicator)
    CFormulaLib::DelInstance();
    CFormulaLib::instance();
    m_Quotes.Market().RunTo(peers::QuoteMarket::kToday + 34200 + 21600);  // 15:30, the day traded
    ASSERT_TRUE(m_Quotes.Start());
    ASSERT_TRUE(CreateLoggedInFrame(m_Quotes));
  }
  void TearDown() override {
    if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    mftest::Pump();
    m_pFrame = nullptr;
    CPgfManager::DestroyInstance();
    CFormulaLib::DelInstance();
    MainFrameTest::TearDown();
  }
  ::CIoViewTrend* FindTrend() {
    const CArray<CIoViewBase*>& views = m_pFrame->GetIoViews();
    for (INT_PTR i = 0; i < views.GetSize(); ++i)
      if (auto* t = dynamic_cast<::CIoViewTrend*>(views[i])) return t;
    return nullptr;
  }
  bool WaitFor(const std::function<bool()>& f) {
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          mftest::Pump(5);
          return f();
        },
        20000);
  }

  peers::QuoteServer m_Quotes;
};

TEST_F(TrendFrame, TheTrendPageShowsTheMerchsDayAndTakesAltThree) {
  const std::string code = m_Quotes.Market().MerchsOf(1)[1]->code;
  ASSERT_TRUE(m_pFrame->ShowMerchPage(33351, qtstr::FromUtf8(code), 1));
  ::CIoViewTrend* v = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (v = FindTrend()) != nullptr; }));
  ASSERT_TRUE(WaitFor([&] {
    v = FindTrend();
    T_MerchNodeUserData* p = v ? v->GetMainNode() : nullptr;
    return p && p->m_pMerchNode && p->m_pMerchNode->m_StrMerchCode == qtstr::FromUtf8(code) &&
           p->m_aKLinesCompare.GetSize() >= 240;
  }));
  EXPECT_TRUE(v->IsWindowVisible());
  EXPECT_EQ(v->GetXmlTypeName(), CString(u"IoViewTrend"));
  ASSERT_TRUE(WaitFor([&] { return v->FindIndexParamByName(u"VOLFS") != nullptr; }));  // volume sticks below
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  mftest::Pump();
  const auto file = std::filesystem::current_path() / "term_charts_trend_in_frame.png";
  ASSERT_TRUE(QtSaveWindowImage(m_pFrame->m_hWnd, file.u16string().c_str()));
  if (const char* dir = std::getenv("QTERM_PICTURE_DIR"))
    std::filesystem::copy_file(file, std::filesystem::path(dir) / file.filename(),
                               std::filesystem::copy_options::overwrite_existing);

  // Alt+3 through the thread's message pump: three days
  v->SetFocus();
  ::PostMessage(v->m_hWnd, WM_SYSCHAR, '3', 1 << 29);
  // (the program's pump: the view sees the key before it is dispatched)
  for (int i = 0; i < 50 && v->GetTrendDays() != 3; ++i) mftest::Pump();
  ASSERT_EQ(v->GetTrendDays(), 3);

  // the calendar poll was started by the first trend view and belongs to the frame
  CChartFrameSide* side = CChartFrameSide::Get();
  ASSERT_NE(side, nullptr);
  EXPECT_FALSE(side->StartEconomicCalendarPoll());
  CMPIChildFrame* page = v->GetParentChildFrame();
  ASSERT_NE(page, nullptr);
  page->DestroyWindow();
  mftest::Pump();
  EXPECT_EQ(FindTrend(), nullptr);
  EXPECT_TRUE(::KillTimer(m_pFrame->m_hWnd, 10027));  // the frame's timer outlived the view
}

TEST_F(TrendFrame, TheButtonRowUnderTheTrendPageTakesAClickOnTheAuctionButton) {
  const std::string code = m_Quotes.Market().MerchsOf(1)[3]->code;
  ASSERT_TRUE(m_pFrame->ShowMerchPage(33351, qtstr::FromUtf8(code), 1));
  ::CIoViewTrend* v = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    v = FindTrend();
    T_MerchNodeUserData* p = v ? v->GetMainNode() : nullptr;
    return p && p->m_pMerchNode && p->m_pMerchNode->m_StrMerchCode == qtstr::FromUtf8(code) &&
           p->m_aKLinesCompare.GetSize() >= 240;
  }));
  // the stock row is shown along the view's bottom
  ASSERT_EQ(v->m_aTrendBtns.size(), 6u);
  ASSERT_TRUE(v->IsTrendButtonRowShown());
  CRect client, button;
  v->GetClientRect(&client);
  v->m_aTrendBtns[4].btn.GetRect(button);
  ASSERT_EQ(button.bottom, client.bottom);
  // a click on 竞价图 through the message pump
  const CPoint at = button.CenterPoint();
  v->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  v->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  ASSERT_TRUE(WaitFor([&] { return v->GetTrendMode() == T_TrendBtn::ETAuction; }));
  EXPECT_EQ(v->m_pRegionMain->GetLeftSkip(), ::CIoViewTrend::kAuctionAreaWidth);
  CMerch* m = v->GetMainNode()->m_pMerchNode;
  ASSERT_TRUE(WaitFor([&] { return m->m_aMerchAuctions.GetSize() > 0 && v->m_pAuctionNodes &&
                                   v->m_pAuctionNodes->GetSize() > 0; }));
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  mftest::Pump();
  const auto file = std::filesystem::current_path() / "term_charts_trend_buttons_in_frame.png";
  ASSERT_TRUE(QtSaveWindowImage(m_pFrame->m_hWnd, file.u16string().c_str()));
  if (const char* dir = std::getenv("QTERM_PICTURE_DIR"))
    std::filesystem::copy_file(file, std::filesystem::path(dir) / file.filename(),
                               std::filesystem::copy_options::overwrite_existing);
}

TEST_F(TrendFrame, TheTickPageShowsTheMerchsTradesAndF8GoesBackToTheTrend) {
  const peers::SimMerch* sim = m_Quotes.Market().MerchsOf(1)[5];
  for (int i = 0; i < 200000 && m_Quotes.Market().Ticks(sim->index).size() < 300; ++i) m_Quotes.StepMarket();
  ASSERT_TRUE(m_pFrame->ShowMerchPage(33351, qtstr::FromUtf8(sim->code), 1));
  ::CIoViewTrend* v = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (v = FindTrend()) != nullptr && v->GetMainNode(); }));
  ASSERT_NE(v, nullptr);
  // the tick chart's page through the frame's view command
  ASSERT_TRUE(m_pFrame->ShowMerchPage(33353, qtstr::FromUtf8(sim->code), 1));
  CIoViewTick* t = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    const CArray<CIoViewBase*>& views = m_pFrame->GetIoViews();
    for (INT_PTR i = 0; i < views.GetSize() && !t; ++i) t = dynamic_cast<CIoViewTick*>(views[i]);
    return t && t->GetMainNode() && t->m_aTradeBars.GetSize() >= 300 && t->IsWindowVisible();
  })) << "tick " << (t != nullptr) << " node " << (t && t->GetMainNode()) << " bars "
      << (t ? t->m_aTradeBars.GetSize() : -1) << " visible " << (t && t->IsWindowVisible()) << " merch "
      << (t && t->m_pMerchXml ? qtstr::ToUtf8(t->m_pMerchXml->m_StrMerchCode) : std::string("-")) << " pages "
      << (t ? t->m_aSentPages.size() : 0) << " ticks "
      << m_Quotes.Market().Ticks(sim->index).size();
  EXPECT_EQ(t->GetMainNode()->m_pMerchNode->m_StrMerchCode, qtstr::FromUtf8(sim->code));
  t->RedrawAll();
  t->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  mftest::Pump();
  const auto file = std::filesystem::current_path() / "term_charts_tick_in_frame.png";
  ASSERT_TRUE(QtSaveWindowImage(m_pFrame->m_hWnd, file.u16string().c_str()));
  if (const char* dir = std::getenv("QTERM_PICTURE_DIR"))
    std::filesystem::copy_file(file, std::filesystem::path(dir) / file.filename(),
                               std::filesystem::copy_options::overwrite_existing);
  // F8 in the tick chart: the trend page of the merch
  t->SetFocus();
  ::PostMessage(t->m_hWnd, WM_KEYDOWN, VK_F8, 1);
  ASSERT_TRUE(WaitFor([&] {
    ::CIoViewTrend* back = FindTrend();
    return back && back->IsWindowVisible();
  }));
}

}  // namespace
