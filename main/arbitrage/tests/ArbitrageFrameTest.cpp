// The arbitrage views in the running frame: the program's view registry, the
// data centre logged in to the loopback quote server, the report opened by
// its view command, F5 into the arbitrage K-line whose spread the legs'
// bars fill, F8 and Esc through the frame's key path.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "Arbitrage.h"
#include "CalchubHarness.h"
#include "ChartRegion.h"
#include "DlgArbitrage.h"
#include "DlgDownLoad.h"
#include "FaceScheme.h"
#include "FloatFormat.h"
#include "GridQuoteCells.h"
#include "FormulaLib.h"
#include "IndexParam.h"
#include "IoViewKLineArbitrage.h"
#include "IoViewReportArbitrage.h"
#include "IoViewTrendArbitrage.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MPIChildFrame.h"
#include "MainFrameTestSupport.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "NewMenu.h"
#include "NodeSequence.h"
#include "PathFactory.h"
#include "QuoteServer.h"
#include "StringHelper.h"
#include "WinApp.h"
#include "WindowPaint.h"
#include "WindowInput.h"
#include "WindowPicture.h"
#include "GoldenImage.h"
#include "QintorApp.h"

namespace arbframe {

std::vector<CString> g_boxes;
int g_answer = IDNO;
int RecordBox(const CString& StrText, const CString&, UINT, int) {
  g_boxes.push_back(StrText);
  return g_answer;
}

// The paints a window is sent at once (not those the queue brings when idle).
HWND g_painted = nullptr;
int g_paintsSent = 0;
LRESULT CALLBACK CountPaints(int code, WPARAM wParam, LPARAM lParam) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code >= 0 && m && m->hwnd == g_painted && m->message == WM_PAINT) ++g_paintsSent;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

class ArbitrageFrame : public mftest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
    SetWeightMode(2);
    CFormulaLib::DelInstance();
    CFormulaLib::instance();
    m_pQuotes = std::make_unique<peers::QuoteServer>();
    m_pQuotes->Market().RunTo(peers::QuoteMarket::kToday + MarketSecond());
    ASSERT_TRUE(m_pQuotes->Start());
    ASSERT_TRUE(CreateLoggedInFrame(*m_pQuotes));
    g_boxes.clear();
    SetMessageBoxFront(RecordBox);
  }
  // the market's moment in its day: the morning traded until 11:00, the legs have minute bars of the day
  virtual uint32_t MarketSecond() const { return 34200 + 5400; }
  void TearDown() override {
    SetMessageBoxFront(nullptr);
    MainFrameTest::TearDown();
    m_pQuotes.reset();
    CArbitrageManage::DelInstance();
    CFormulaLib::DelInstance();
  }
  CMerch* Merch(const char16_t* code) {
    CMerch* m = nullptr;
    m_pHarness->Center().GetMerchManager().FindMerch(code, 1, m);  // the A shares
    return m;
  }
  CArbitrage Model(const char16_t* a, const char16_t* b) {
    CArbitrage arb;
    arb.m_MerchA.m_pMerch = Merch(a);
    arb.m_MerchB.m_pMerch = Merch(b);
    arb.m_eArbPrice = EAPDiff;
    arb.m_iSaveDec = 2;
    return arb;
  }
  void Key(CWnd* w, UINT key) {
    MSG m{};
    m.hwnd = w->m_hWnd;
    m.message = WM_KEYDOWN;
    m.wParam = key;
    AfxPreTranslateMessage(&m);
    mftest::Pump();
  }
  // F5 in `report`: the arbitrage K-line it opens, once the legs' bars have
  // filled its spread (null, with the step that failed, otherwise).
  CIoViewKLineArbitrage* KLineByF5In(CIoViewReportArbitrage* report) {
    report->ActivateIoView(CString());
    Key(&report->GetGrid(), VK_F5);
    auto* k = dynamic_cast<CIoViewKLineArbitrage*>(m_pFrame->FindIoViewByCmd(33377, nullptr, false, false, -1));
    if (!k) {
      ADD_FAILURE() << "F5 opened no arbitrage K-line";
      return nullptr;
    }
    const bool filled = calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          mftest::Pump(5);
          return !k->IsUpdatePending() && k->GetArbitrageNode(false) &&
                 k->GetArbitrageNode(false)->m_aKLinesCompare.GetSize() > 0;
        },
        20000);
    if (!filled) ADD_FAILURE() << "the arbitrage K-line got no spread bars";
    return filled ? k : nullptr;
  }
  // The model's K-line and trend as the frame shows them, once both have their
  // nodes and regions (false, with the step that failed, otherwise).
  bool ShowKLineAndTrend(const CArbitrage& model, CIoViewKLineArbitrage** k, CIoViewTrendArbitrage** t) {
    m_pFrame->ShowArbitrageView(33377, model, nullptr);
    mftest::Pump();
    *k = dynamic_cast<CIoViewKLineArbitrage*>(m_pFrame->FindIoViewByCmd(33377, nullptr, false, false, -1));
    m_pFrame->ShowArbitrageView(33400, model, nullptr);
    mftest::Pump();
    *t = dynamic_cast<CIoViewTrendArbitrage*>(m_pFrame->FindIoViewByCmd(33400, nullptr, false, false, -1));
    if (!*k || !*t) {
      ADD_FAILURE() << "the frame showed no arbitrage K-line or trend";
      return false;
    }
    const bool ready = calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          mftest::Pump(5);
          return (*k)->GetArbitrageNode(false) && (*t)->GetSpreadNode(false) && (*k)->IsRegionsInited() &&
                 (*t)->IsRegionsInited();
        },
        20000);
    if (!ready) ADD_FAILURE() << "the arbitrage K-line or trend got no nodes or regions";
    return ready;
  }
  std::filesystem::path Shot(const char* name) {
    const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
    std::filesystem::create_directories(dir);
    return dir / name;
  }
  std::unique_ptr<peers::QuoteServer> m_pQuotes;
};

TEST_F(ArbitrageFrame, TheReportListsTheModelsAndF5OpensTheKLineThatTheLegsBarsFill) {
  ASSERT_EQ(FindIoViewTypeInfoById(33377)->m_pRuntimeClass, RUNTIME_CLASS(CIoViewKLineArbitrage));
  ASSERT_EQ(FindIoViewTypeInfoById(33399)->m_pRuntimeClass, RUNTIME_CLASS(CIoViewReportArbitrage));
  const CArbitrage model = Model(u"600010", u"600012");
  ASSERT_TRUE(model.m_MerchA.m_pMerch && model.m_MerchB.m_pMerch);
  ASSERT_TRUE(CArbitrageManage::Instance()->AddArbitrage(model));
  CArbitrage fly = Model(u"600011", u"600013");
  fly.m_eArbitrage = EABThreeMerch;
  fly.m_MerchC.m_pMerch = Merch(u"600014");
  ASSERT_TRUE(CArbitrageManage::Instance()->AddArbitrage(fly));

  m_pFrame->SendMessage(WM_COMMAND, 33399, 0);
  mftest::Pump();
  auto* report = dynamic_cast<CIoViewReportArbitrage*>(m_pFrame->FindIoViewByCmd(33399, nullptr, false, false, -1));
  ASSERT_NE(report, nullptr) << "command 33399 made no arbitrage report";
  CGridCtrlSys& g = report->GetGrid();
  ASSERT_EQ(g.GetRowCount(), 3);
  EXPECT_EQ(g.GetItemText(1, 0), model.GetShowName());
  EXPECT_EQ(g.GetItemText(0, 4), CString(u"价差涨跌"));
  ASSERT_NE(report->GetSelectedArbitrage(), nullptr) << "the first row is selected after a reload";
  EXPECT_TRUE(*report->GetSelectedArbitrage() == model);
  // the legs' quotes come: every value column is signed against the previous-close spread, the change against 0
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        mftest::Pump(5);
        return model.GetPrice(EAHLatestSpread) != KArbitragePriceNone &&
               model.GetPrice(EAHPreCloseSpread) != KArbitragePriceNone && g.GetItemText(1, 3) != CString(u"-");
      },
      20000));
  report->OnVDataRealtimePriceUpdate(model.m_MerchA.m_pMerch);
  const float refer = model.GetPrice(EAHPreCloseSpread);
  for (int c : {3, 4, 5}) {
    const float v = model.GetPrice(c);
    ASSERT_NE(v, KArbitragePriceNone) << c;
    const float r = c == 4 ? 0.f : refer;
    int colour = 0;
    const CString shown = CGridCellSymbol::ShownText(g.GetItemText(1, c), 0, &colour);
    EXPECT_EQ(shown, Float2String(v, 2, 0, 0, 0)) << c;  // a negative spread keeps its minus
    EXPECT_EQ(colour, v > r ? 6 : v < r ? 8 : 7) << c;
  }
  // a burst of the legs' pushes (a busy market): the rows take each at once, the grid is drawn when the
  // queue is idle, not once a push (a slow terminal drew all the time and took no more input)
  g_painted = g.GetSafeHwnd();
  g_paintsSent = 0;
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountPaints, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  for (int i = 0; i < 40; ++i) report->OnVDataRealtimePriceUpdate(i % 2 ? model.m_MerchB.m_pMerch : model.m_MerchA.m_pMerch);
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(g_paintsSent, 0) << "the grid was drawn for each of 40 pushes";
  RECT due{};
  EXPECT_TRUE(g.GetUpdateRect(&due)) << "the pushes' rows are not due to be drawn";
  report->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  mftest::Pump();
  ASSERT_TRUE(QtSaveWindowImage(m_pFrame->m_hWnd, Shot("arbitrage_report_frame.png").u16string().c_str()));

  // F5 in the report: the model in the arbitrage K-line
  report->ActivateIoView(CString());
  Key(&g, VK_F5);
  auto* k = dynamic_cast<CIoViewKLineArbitrage*>(m_pFrame->FindIoViewByCmd(33377, nullptr, false, false, -1));
  ASSERT_NE(k, nullptr) << "F5 opened no arbitrage K-line";
  EXPECT_TRUE(k->GetArbitrage() == model);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        mftest::Pump(5);
        T_MerchNodeUserData* p = k->GetArbitrageNode(false);
        return p && p->m_aKLinesCompare.GetSize() > 0 && p->m_pKLinesShow && p->m_pKLinesShow->GetSize() > 0 &&
               !k->IsUpdatePending();
      },
      20000));
  T_MerchNodeUserData* p = k->GetArbitrageNode(false);
  ASSERT_EQ(k->m_MerchParamArray.GetSize(), 3);
  // the first sub-region shows MACD of the spread
  ASSERT_EQ(k->GetSubRegionCount(), 1);
  EXPECT_EQ(p->aIndexs.GetSize(), 1) << k->m_iPendingIndexMark;
  for (INT_PTR i = 0; i < p->m_aKLinesCompare.GetSize(); ++i) {
    const CKLine& b = p->m_aKLinesCompare[i];
    ASSERT_EQ(b.m_fPriceHigh, std::max({b.m_fPriceOpen, b.m_fPriceClose, b.m_fPriceAvg})) << i;
    ASSERT_EQ(b.m_fPriceLow, std::min({b.m_fPriceOpen, b.m_fPriceClose, b.m_fPriceAvg})) << i;
  }
  for (const auto& [merch, count] : k->m_aLegRequests) {
    EXPECT_GE(count, 300);
    EXPECT_LE(count, 10000);
  }
  EXPECT_EQ(k->m_pRegionMain->GetTitle().Find(u"两腿套利 "), 0) << qtstr::ToUtf8(k->m_pRegionMain->GetTitle());
  k->SetShowType(CIoViewKLineArbitrage::ESTKLine);
  k->UpdateArbitrageKLine();
  k->RedrawAll();
  k->UpdateWindow();
  mftest::Pump();
  ASSERT_TRUE(QtSaveWindowImage(m_pFrame->m_hWnd, Shot("arbitrage_kline_frame.png").u16string().c_str()));

  // the region menu: the show types with the current one checked, the period checked, no merch entries
  {
    k->m_pRegionPick = k->m_pRegionMain;
    CNewMenu menu;
    ASSERT_TRUE(k->BuildArbitrageMenu(menu));
    for (UINT id = 46789; id <= 46792; ++id)
      EXPECT_EQ((menu.GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0, id == 46789 + UINT(k->GetShowType())) << id;
    EXPECT_NE(menu.GetMenuState(32790 + UINT(k->GetKLineInterval()), MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(menu.GetMenuState(34807, MF_BYCOMMAND), UINT(-1)) << "no price adjustment for a spread";
    EXPECT_NE(menu.GetMenuState(34012, MF_BYCOMMAND), UINT(-1));
    menu.DestroyMenu();
  }
  // on a page whose layout is locked the layout commands go
  {
    CMPIChildFrame* page = k->GetParentChildFrame();
    ASSERT_NE(page, nullptr);
    page->SetLockSplit(TRUE);
    CNewMenu menu;
    ASSERT_TRUE(k->BuildArbitrageMenu(menu));
    for (UINT id : {32779u, 34012u, 34013u, 34008u}) EXPECT_EQ(menu.GetMenuState(id, MF_BYCOMMAND), UINT(-1)) << id;
    EXPECT_NE(menu.GetMenuState(46803, MF_BYCOMMAND), UINT(-1)) << "the view's own commands stay";
    menu.DestroyMenu();
    page->SetLockSplit(FALSE);
  }
  // a show type from the frame's command; the same one again changes nothing
  k->ActivateIoView(CString());
  m_pFrame->SendMessage(WM_COMMAND, 46789, 0);
  mftest::Pump();
  EXPECT_EQ(k->GetShowType(), CIoViewKLineArbitrage::ESTClose);
  const int rebuilds = k->m_iArbitrageRebuilds;
  m_pFrame->SendMessage(WM_COMMAND, 46789, 0);
  mftest::Pump();
  EXPECT_EQ(k->m_iArbitrageRebuilds, rebuilds);

  // zooming out needs the wider range in every leg's base bars
  const INT_PTR legBars = std::min(k->m_MerchParamArray[1]->m_aKLinesFull.GetSize(), k->m_MerchParamArray[2]->m_aKLinesFull.GetSize());
  const int tooWide = static_cast<int>((legBars + 100) / 2 + 10);
  k->m_iNodeCountPerScreen = tooWide;
  k->OnKeyDown();
  EXPECT_EQ(k->m_iNodeCountPerScreen, tooWide) << legBars;
  k->m_iNodeCountPerScreen = 100;
  k->OnKeyDown();
  EXPECT_EQ(k->m_iNodeCountPerScreen, 133);

  // F8 through the frame's key path: day -> multi-minute -> 1 minute
  Key(k, VK_F8);
  EXPECT_EQ(static_cast<int>(k->GetKLineInterval()), 6);
  Key(k, VK_F8);
  EXPECT_EQ(k->GetKLineInterval(), ENTIMinute);
  // the week chart from the frame's period command; F8 goes on to the month
  k->ActivateIoView(CString());
  mftest::Pump();
  ASSERT_EQ(m_pFrame->GetActiveIoView(), k);
  ASSERT_NE(k->m_pRegionMain->GetDependentCurve(), nullptr);
  m_pFrame->SendMessage(WM_COMMAND, 32798, 0);
  mftest::Pump();
  EXPECT_EQ(k->GetKLineInterval(), ENTIWeek);
  Key(k, VK_F8);
  EXPECT_EQ(k->GetKLineInterval(), ENTIMonth);

  // Esc brings the report back with the model selected
  k->ActivateIoView(CString());
  EXPECT_FALSE(k->AllowEscapeAction());
  mftest::Pump();
  auto* shown = dynamic_cast<CIoViewReportArbitrage*>(m_pFrame->GetActiveIoView());
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(shown->GetSelectedArbitrage(), nullptr);
  EXPECT_TRUE(*shown->GetSelectedArbitrage() == model);
}

TEST_F(ArbitrageFrame, TheReportKeepsItsGridLinesRefusesAnotherTypeAndAsksBeforeDeleting) {
  m_pFrame->SendMessage(WM_COMMAND, 33399, 0);
  mftest::Pump();
  auto* report = dynamic_cast<CIoViewReportArbitrage*>(m_pFrame->FindIoViewByCmd(33399, nullptr, false, false, -1));
  ASSERT_NE(report, nullptr);
  // no model: only the header, nothing selected, modify and delete grayed, F5 still consumed
  EXPECT_EQ(report->GetGrid().GetRowCount(), 1);
  EXPECT_EQ(report->GetSelectedArbitrage(), nullptr);
  {
    CMenu menu;
    ASSERT_TRUE(report->BuildContextMenu(menu));
    EXPECT_NE(menu.GetMenuState(46797, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_NE(menu.GetMenuState(46798, MF_BYCOMMAND) & MF_GRAYED, 0u);
  }
  MSG f5{};
  f5.hwnd = report->GetGrid().m_hWnd;
  f5.message = WM_KEYDOWN;
  f5.wParam = VK_F5;
  EXPECT_TRUE(report->PreTranslateMessage(&f5));
  EXPECT_EQ(m_pFrame->FindIoViewByCmd(33377, nullptr, false, false, -1), nullptr);

  // the grid lines through the frame's command, into the element and back
  report->ActivateIoView(CString());
  m_pFrame->SendMessage(WM_COMMAND, 46800, 0);
  mftest::Pump();
  EXPECT_EQ(report->IsShowGridLine(), 1);
  const std::string xml = qtstr::ToUtf8(report->ToXml());
  EXPECT_NE(xml.find("ShowGridLine=\"1\""), std::string::npos) << xml;
  {
    CMenu menu;
    ASSERT_TRUE(report->BuildContextMenu(menu));
    CString text;
    menu.GetMenuString(46800, text, MF_BYCOMMAND);
    EXPECT_EQ(text, LgConvertTS(u"隐藏网格线"));
  }
  m_pFrame->SendMessage(WM_COMMAND, 46800, 0);
  mftest::Pump();
  EXPECT_EQ(report->IsShowGridLine(), 0);
  struct T_Case {
    const char* xml;
    bool ok;
    int lines;
  };
  const T_Case cases[] = {
      {"<IoView IoViewType=\"IoViewReportArbitrage\" ShowGridLine=\"1\" />", true, 1},
      {"<IoView IoViewType=\"IoViewReportArbitrage\" ShowGridLine=\"0\" />", true, 0},
      {"<IoView IoViewType=\"IoViewReport\" ShowGridLine=\"1\" />", false, 0},
      {"<IoView ShowGridLine=\"1\" />", false, 0},
      {"<Page IoViewType=\"IoViewReportArbitrage\" ShowGridLine=\"1\" />", false, 0},
  };
  for (const T_Case& c : cases) {
    TiXmlDocument d;
    d.Parse(c.xml);
    EXPECT_EQ(report->FromXml(d.RootElement()), c.ok) << c.xml;
    EXPECT_EQ(report->IsShowGridLine(), c.lines) << c.xml;
  }

  // "增加套利" runs the model dialog in its new mode, through the frame
  std::vector<bool> runs;
  CMainFrame::SetDialogRunner([&](CDialog& d) -> INT_PTR {
    if (auto* dlg = dynamic_cast<CDlgArbitrage*>(&d)) runs.push_back(dlg->IsNewMode());
    return IDCANCEL;
  });
  report->ActivateIoView(CString());
  m_pFrame->SendMessage(WM_COMMAND, 46796, 0);
  mftest::Pump();
  m_pFrame->SendMessage(WM_COMMAND, 46797, 0);  // no model selected: no dialog
  mftest::Pump();
  CMainFrame::SetDialogRunner(nullptr);
  EXPECT_EQ(runs, std::vector<bool>{true});

  // deleting asks first: No keeps the model, Yes removes its row
  const CArbitrage model = Model(u"600010", u"600012");
  ASSERT_TRUE(CArbitrageManage::Instance()->AddArbitrage(model));
  ASSERT_EQ(report->GetGrid().GetRowCount(), 2);
  g_answer = IDNO;
  m_pFrame->SendMessage(WM_COMMAND, 46798, 0);
  mftest::Pump();
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], LgConvertTS(u"确认删除?"));
  EXPECT_EQ(report->GetGrid().GetRowCount(), 2);
  g_answer = IDYES;
  m_pFrame->SendMessage(WM_COMMAND, 46798, 0);
  mftest::Pump();
  EXPECT_EQ(report->GetGrid().GetRowCount(), 1);
  std::vector<CArbitrage> held;
  CArbitrageManage::Instance()->GetArbitrageDatas(held);
  EXPECT_TRUE(held.empty());
}

TEST_F(ArbitrageFrame, F5InTheKLineOpensTheTrendWhoseSpreadFollowsTheCommonMinutes) {
  ASSERT_EQ(FindIoViewTypeInfoById(33400)->m_pRuntimeClass, RUNTIME_CLASS(CIoViewTrendArbitrage));
  const CArbitrage model = Model(u"600010", u"600012");
  ASSERT_TRUE(CArbitrageManage::Instance()->AddArbitrage(model));
  m_pFrame->ShowArbitrageView(33377, model, nullptr);
  mftest::Pump();
  auto* k = dynamic_cast<CIoViewKLineArbitrage*>(m_pFrame->FindIoViewByCmd(33377, nullptr, false, false, -1));
  ASSERT_NE(k, nullptr);
  k->ActivateIoView(CString());
  Key(k, VK_F5);
  auto* t = dynamic_cast<CIoViewTrendArbitrage*>(m_pFrame->FindIoViewByCmd(33400, nullptr, false, false, -1));
  ASSERT_NE(t, nullptr) << "F5 in the K-line opened no arbitrage trend";
  EXPECT_TRUE(t->GetArbitrage() == model);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        mftest::Pump(5);
        T_MerchNodeUserData* p = t->GetSpreadNode(false);
        return p && p->m_aKLinesCompare.GetSize() > 0 && !t->IsUpdatePending();
      },
      20000))
      << "nodes " << t->m_MerchParamArray.GetSize() << " day "
      << (t->GetSpreadNode(false) && t->GetSpreadNode(false)->m_TrendTradingDayInfo.IsInit()) << " legs "
      << (t->m_MerchParamArray.GetSize() > 1 ? t->m_MerchParamArray[1]->m_aKLinesFull.GetSize() : -1) << "/"
      << (t->m_MerchParamArray.GetSize() > 1 ? t->m_MerchParamArray[1]->m_aKLinesCompare.GetSize() : -1) << " legday "
      << (t->m_MerchParamArray.GetSize() > 1 && t->m_MerchParamArray[1]->m_TrendTradingDayInfo.IsInit()) << " refer "
      << (t->m_MerchParamArray.GetSize() > 1 ? t->GetLegReferPrice(t->m_MerchParamArray[1]) : -1.f) << " rebuilds "
      << t->m_iSpreadRebuilds;
  T_MerchNodeUserData* p = t->GetSpreadNode(false);
  ASSERT_TRUE(p->m_TrendTradingDayInfo.IsInit());
  const CMarketIOCTimeInfo& day = p->m_TrendTradingDayInfo.m_MarketIOCTime;
  const int64_t now = m_pHarness->Center().GetServerTime().GetTime();
  for (INT_PTR i = 0; i < p->m_aKLinesCompare.GetSize(); ++i) {
    const CKLine& b = p->m_aKLinesCompare[i];
    ASSERT_LE(b.m_TimeCurrent.GetTime(), now) << i;
    ASSERT_GE(b.m_TimeCurrent.GetTime(), day.m_TimeOpen.m_time.GetTime()) << i;
    ASSERT_LE(b.m_TimeCurrent.GetTime(), day.m_TimeClose.m_time.GetTime()) << i;
    if (i > 0) { ASSERT_EQ(b.m_TimeCurrent.GetTime() - p->m_aKLinesCompare[i - 1].m_TimeCurrent.GetTime() >= 60, true) << i; }
  }
  EXPECT_EQ(p->m_pKLinesShow->GetName(), CString(u"收盘价差"));
  EXPECT_EQ(t->m_pRegionMain->GetTitle(), CString(u"两腿套利 ") + model.GetShowName());
  ASSERT_EQ(t->GetSubRegionCount(), 1);
  EXPECT_EQ(p->aIndexs.GetSize(), 1) << "MACD in the first sub-region";
  // End and Home step the first sub-region's indicator through the allowed names and back
  t->OnKeyEnd();
  ASSERT_EQ(p->aIndexs.GetSize(), 1);
  const CString next = p->aIndexs[0]->GetName();
  EXPECT_NE(next, CString(u"MACD"));
  t->OnKeyHome();
  ASSERT_EQ(p->aIndexs.GetSize(), 1);
  EXPECT_EQ(p->aIndexs[0]->GetName(), CString(u"MACD"));
  // a link group's merch changes nothing that is drawn
  const INT_PTR shown = p->m_aKLinesCompare.GetSize();
  t->OnVDataMerchChanged(1, u"600020", Merch(u"600020"));
  EXPECT_EQ(t->GetLinkMerch(), Merch(u"600020"));
  EXPECT_TRUE(t->GetArbitrage() == model);
  EXPECT_EQ(p->m_aKLinesCompare.GetSize(), shown);
  t->RedrawAll();
  t->UpdateWindow();
  mftest::Pump();
  ASSERT_TRUE(QtSaveWindowImage(m_pFrame->m_hWnd, Shot("arbitrage_trend_frame.png").u16string().c_str()));

  // the page element keeps the model
  {
    const std::string xml = qtstr::ToUtf8(t->ToXml());
    TiXmlDocument d;
    d.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    CIoViewTrendArbitrage read;
    read.SetCenterManager(&m_pHarness->Center());
    ASSERT_TRUE(read.FromXml(d.RootElement())) << xml;
    EXPECT_TRUE(read.GetArbitrage() == model) << xml;
  }

  // F5 back to the K-line, Esc to the report
  t->ActivateIoView(CString());
  Key(t, VK_F5);
  EXPECT_EQ(m_pFrame->GetActiveIoView(), k);
  // the menus' content switch (46803) goes through the frame the same way
  m_pFrame->SendMessage(WM_COMMAND, 46803, 0);
  mftest::Pump();
  EXPECT_EQ(m_pFrame->GetActiveIoView(), t);
  t->ActivateIoView(CString());
  EXPECT_FALSE(t->AllowEscapeAction());
  mftest::Pump();
  EXPECT_NE(dynamic_cast<CIoViewReportArbitrage*>(m_pFrame->GetActiveIoView()), nullptr);
}

TEST_F(ArbitrageFrame, ThePageKeepsTheKLinesModelAndItsSettingsAndReadingItTwiceAddsTheModelOnce) {
  const CArbitrage model = Model(u"600031", u"600033");
  m_pFrame->ShowArbitrageView(33377, model, nullptr);
  mftest::Pump();
  auto* k = dynamic_cast<CIoViewKLineArbitrage*>(m_pFrame->FindIoViewByCmd(33377, nullptr, false, false, -1));
  ASSERT_NE(k, nullptr);
  T_MerchNodeUserData* main = k->GetArbitrageNode(false);
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        mftest::Pump(5);
        return !k->IsUpdatePending() && main->m_aKLinesCompare.GetSize() > 0;
      },
      20000));
  // the lower region draws its indicator of the spread
  ASSERT_EQ(k->GetSubRegionCount(), 1);
  EXPECT_EQ(main->aIndexs.GetSize(), 1);
  ASSERT_TRUE(k->SetShowType(CIoViewKLineArbitrage::ESTTwoLegs));
  k->UpdateArbitrageKLine();
  // the two-leg overlay: leg B's bars between the first and last shown times
  ASSERT_NE(k->GetLegBNodes(), nullptr);
  EXPECT_GT(k->GetLegBNodes()->GetSize(), 0);
  EXPECT_LE(k->GetLegBNodes()->GetSize(), main->m_aKLinesShow.GetSize());
  k->RedrawAll();
  k->UpdateWindow();
  mftest::Pump();
  ASSERT_TRUE(QtSaveWindowImage(m_pFrame->m_hWnd, Shot("arbitrage_kline_two_legs.png").u16string().c_str()));

  const std::string xml = qtstr::ToUtf8(k->ToXml());
  EXPECT_NE(xml.find("ArbShowType=\"3\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Arbitrage"), std::string::npos) << xml;
  CArbitrageManage* mgr = CArbitrageManage::Instance();
  std::vector<CArbitrage> held;
  mgr->GetArbitrageDatas(held);
  const size_t before = held.size();
  for (int round = 0; round < 2; ++round) {
    TiXmlDocument d;
    d.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    CIoViewKLineArbitrage read;
    read.SetCenterManager(&m_pHarness->Center());
    ASSERT_TRUE(read.FromXml(d.RootElement())) << round;
    EXPECT_TRUE(read.GetArbitrage() == model) << round;
    EXPECT_EQ(read.GetShowType(), 3) << round;
    mgr->GetArbitrageDatas(held);
    EXPECT_EQ(held.size(), before == 0 ? 1u : before) << round;
  }
}

// The items of a menu by id (popups by their caption).
std::vector<std::u16string> MenuTexts(CNewMenu& menu) {
  std::vector<std::u16string> out;
  for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i) {
    CString text;
    menu.GetMenuText(static_cast<UINT>(i), text, MF_BYPOSITION);
    out.emplace_back(text.GetString());
  }
  return out;
}
bool HasId(CMenu& menu, UINT id) {
  for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i)
    if (menu.GetMenuItemID(i) == id) return true;
  return false;
}

TEST_F(ArbitrageFrame, TheTrendsIndicatorMenusSubRegionsAndLegBurstsOnTheRunningFrame) {
  CArbitrage model = Model(u"600010", u"600012");
  model.m_eArbitrage = EABThreeMerch;
  model.m_MerchC.m_pMerch = Merch(u"600014");
  ASSERT_NE(model.m_MerchC.m_pMerch, nullptr);
  ASSERT_TRUE(CArbitrageManage::Instance()->AddArbitrage(model));
  m_pFrame->ShowArbitrageView(33400, model, nullptr);
  mftest::Pump();
  auto* t = dynamic_cast<CIoViewTrendArbitrage*>(m_pFrame->FindIoViewByCmd(33400, nullptr, false, false, -1));
  ASSERT_NE(t, nullptr) << "the frame opened no arbitrage trend for 33400";
  auto filled = [&] {
    mftest::Pump(5);
    T_MerchNodeUserData* p = t->GetSpreadNode(false);
    return p && p->m_aKLinesCompare.GetSize() > 0 && !t->IsUpdatePending();
  };
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(filled, 20000));
  ASSERT_EQ(t->m_MerchParamArray.GetSize(), 4) << "the spread and three legs";
  T_MerchNodeUserData* spread = t->GetSpreadNode(false);
  EXPECT_EQ(t->m_pRegionMain->GetTitle(), CString(u"蝶式套利 ") + model.GetShowName());

  // a burst of leg updates gives one rebuild after the last one (once the legs' answers have all come)
  for (int quiet = 0, last = -1; quiet < 3 && last < 1000;) {
    const int was = t->m_iSpreadRebuilds;
    calchubtest::CCalchubHarness::PumpUntil([] { return false; }, 300);
    quiet = t->m_iSpreadRebuilds == was && !t->IsUpdatePending() ? quiet + 1 : 0;
    ++last;
  }
  const int rebuilds = t->m_iSpreadRebuilds;
  for (int round = 0; round < 4; ++round)
    for (INT_PTR i = 1; i < t->m_MerchParamArray.GetSize(); ++i) t->UpdateSubMerchKLine(t->m_MerchParamArray[i], true);
  EXPECT_TRUE(t->IsUpdatePending());
  EXPECT_EQ(t->m_iSpreadRebuilds, rebuilds);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(filled, 20000));
  EXPECT_EQ(t->m_iSpreadRebuilds, rebuilds + 1);

  // the butterfly's third leg without bars: an empty chart, not a two-leg spread
  T_MerchNodeUserData* legC = t->GetLegNode(model.m_MerchC.m_pMerch, false);
  ASSERT_NE(legC, nullptr);
  ASSERT_TRUE(t->ResetLegNode(legC));
  t->RebuildSpreadSeries();
  EXPECT_EQ(spread->m_aKLinesCompare.GetSize(), 0);
  t->UpdateSubMerchKLine(legC, true);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(filled, 20000));

  // "增加副图": MACD is shown already, so KDJ, then the first allowed one not shown
  ASSERT_EQ(t->GetSubRegionCount(), 1);
  auto indexIn = [&](int sub) {
    CRegion* r = t->m_SubRegions[sub].m_pSubRegionMain;
    for (INT_PTR i = 0; i < spread->aIndexs.GetSize(); ++i)
      if (spread->aIndexs[i] && spread->aIndexs[i]->pRegion == r) return spread->aIndexs[i]->GetName();
    return CString();
  };
  EXPECT_EQ(indexIn(0), CString(u"MACD"));
  t->SendMessage(WM_COMMAND, 32782, 0);
  mftest::Pump();
  ASSERT_EQ(t->GetSubRegionCount(), 2);
  EXPECT_EQ(indexIn(1), CString(u"KDJ"));
  CStringArray allowed;
  t->GetAllowIndexNames(t->m_SubRegions[1].m_pSubRegionMain, allowed, false);
  CString third;
  for (INT_PTR i = 0; i < allowed.GetSize() && third.IsEmpty(); ++i)
    if (allowed[i] != u"MACD" && allowed[i] != u"KDJ") third = allowed[i];
  ASSERT_FALSE(third.IsEmpty());
  t->SendMessage(WM_COMMAND, 32782, 0);
  mftest::Pump();
  ASSERT_EQ(t->GetSubRegionCount(), 3);
  EXPECT_EQ(indexIn(2), third);

  // the first sub-region's indicator has the short indicator menu; the main region menu 151
  auto* first = dynamic_cast<CChartRegion*>(t->m_SubRegions[0].m_pSubRegionMain);
  ASSERT_NE(t->FirstSubRegionIndexCurve(), nullptr);
  t->m_pRegionPick = first;
  CNewMenu shortMenu;
  ASSERT_TRUE(t->BuildIndexShortMenu(shortMenu));
  const std::vector<std::u16string> texts = MenuTexts(shortMenu);
  EXPECT_EQ(texts.front(), LgConvertTS(u"所有分时指标").GetString());
  EXPECT_TRUE(HasId(shortMenu, 32813) && HasId(shortMenu, 32814) && HasId(shortMenu, 32786));
  EXPECT_FALSE(HasId(shortMenu, 46803));
  EXPECT_GT(t->GetAllIndexNames().GetSize(), 0);
  EXPECT_LE(t->GetAllIndexNames().GetSize(), 200);
  EXPECT_LE(t->GetCommonIndexNames().GetSize(), 200);
  shortMenu.DestroyMenu();
  t->m_pRegionPick = t->m_pRegionMain;
  CNewMenu menu151;
  ASSERT_TRUE(t->BuildArbitrageMenu(menu151));
  const std::vector<std::u16string> items = MenuTexts(menu151);
  EXPECT_EQ(items[0], LgConvertTS(u"返回").GetString());
  EXPECT_NE(std::find(items.begin(), items.end(), LgConvertTS(u"插入内容").GetString()), items.end());
  EXPECT_TRUE(HasId(menu151, 46803) && HasId(menu151, 46079) && HasId(menu151, 32779));
  menu151.DestroyMenu();
  // a chosen indicator of "所有分时指标" goes to the picked region
  t->m_pRegionPick = first;
  CNewMenu again;
  ASSERT_TRUE(t->BuildIndexShortMenu(again));
  again.DestroyMenu();
  const INT_PTR kdj = std::find(t->GetAllIndexNames().GetData(),
                                t->GetAllIndexNames().GetData() + t->GetAllIndexNames().GetSize(), CString(u"KDJ")) -
                      t->GetAllIndexNames().GetData();
  ASSERT_LT(kdj, t->GetAllIndexNames().GetSize());
  t->SendMessage(WM_COMMAND, static_cast<WPARAM>(34020 + kdj), 0);
  mftest::Pump();
  EXPECT_EQ(indexIn(0), CString(u"KDJ"));

  // the title bar's indicator button without any allowed indicator says so (the library goes once
  // the view has no rebuild pending: its indicators are the library's)
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(filled, 20000));
  t->RedrawAll();
  t->UpdateWindow();
  mftest::Pump();
  ASSERT_TRUE(QtSaveWindowImage(m_pFrame->m_hWnd, Shot("arbitrage_trend_butterfly.png").u16string().c_str()));
  // last, with no pumping after: the view's indicators still point into the gone library, and
  // its next timed rebuild would read them
  CFormulaLib::DelInstance();
  t->SendMessage(CIoViewChart::kMsgTitleButton, 1, 0);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], LgConvertTS(u"当前无可用指标,请在指标公式中设置!"));
}

}  // namespace arbframe

namespace arbframe {

// The arbitrage views' menus, opened as a user opens them (a right click on the
// report's grid, on the K-line's and the trend's main regions and the K-line's
// left axis where it has one), and a sub-menu of each: every open window has
// the skin's menu ground, not the system's light grey.
TEST_F(ArbitrageFrame, EachMenuOfTheArbitrageViewsDrawsInTheSkinsColours) {
  const CArbitrage model = Model(u"600010", u"600012");
  ASSERT_TRUE(CArbitrageManage::Instance()->AddArbitrage(model));
  ApplySkinMenuColors();
  m_pFrame->SendMessage(WM_COMMAND, 33399, 0);
  mftest::Pump();
  auto* report = dynamic_cast<CIoViewReportArbitrage*>(m_pFrame->FindIoViewByCmd(33399, nullptr, false, false, -1));
  ASSERT_NE(report, nullptr);
  CIoViewKLineArbitrage* k = nullptr;
  CIoViewTrendArbitrage* t = nullptr;
  ASSERT_TRUE(ShowKLineAndTrend(model, &k, &t));
  auto rightClickGrid = [&] {
    report->ActivateIoView(CString());
    mftest::Pump();
    CGridCtrlSys& g = report->GetGrid();
    CRect rc;
    g.GetWindowRect(&rc);
    const POINT at{rc.left + 60, rc.top + 30};
    QtInjectMouse(g.m_hWnd, WM_MOUSEMOVE, at);
    QtInjectMouse(g.m_hWnd, WM_RBUTTONDOWN, at);
    QtInjectMouse(g.m_hWnd, WM_RBUTTONUP, at);
    mftest::Pump(20);
  };
  // the report's first pop-up item (插入内容, offered once)
  int insertAt = -1, inserts = 0;
  {
    CMenu menu;
    ASSERT_TRUE(report->BuildContextMenu(menu));
    CString insert;
    for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i) {
      if (!::GetSubMenu(menu.m_hMenu, i)) continue;
      CString text;
      menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
      if (insertAt < 0) {
        insertAt = i;
        insert = text;
      }
      inserts += text == insert;
    }
    menu.DestroyMenu();
  }
  ASSERT_GE(insertAt, 0);
  EXPECT_EQ(inserts, 1);
  struct Case {
    const char* name;
    std::function<void()> open;
    int subItem;  // the position of a pop-up item to open as well
  };
  std::vector<Case> cases = {
      {"arbitrage-report-menu", rightClickGrid, -1},
      {"arbitrage-report-menu-insert", rightClickGrid, insertAt},
      {"arbitrage-kline-menu", [&] { k->OnRegionMenu(k->m_pRegionMain, nullptr, 0.f, nullptr, 60, 60); }, -1},
      {"arbitrage-kline-menu-types", [&] { k->OnRegionMenu(k->m_pRegionMain, nullptr, 0.f, nullptr, 60, 60); }, 4},
      {"arbitrage-trend-menu", [&] { t->OnRegionMenu(t->m_pRegionMain, nullptr, 0.f, nullptr, 60, 60); }, -1},
      {"arbitrage-trend-menu-all", [&] { t->OnRegionMenu(t->m_pRegionMain, nullptr, 0.f, nullptr, 60, 60); }, 5},
  };
  if (k->m_pRegionYLeft)
    cases.push_back(
        {"arbitrage-kline-menu-yleft", [&] { k->OnRegionMenu(k->m_pRegionYLeft, nullptr, 0.f, nullptr, 10, 60); }, -1});
  for (const Case& c : cases) {
    const auto files = qtest::SaveOpenMenuPictures(c.open, c.name, c.subItem);
    ASSERT_EQ(files.size(), c.subItem >= 0 ? 2u : 1u) << c.name;
    for (const auto& f : files) {
      qtest::RgbaImage img;
      ASSERT_TRUE(qtest::ReadPng(f, &img)) << f;
      EXPECT_TRUE(qtest::ColoursNear(qtest::MostCommonColour(img), CNewMenu::m_clrMenuBk, 3)) << f;
    }
  }
}

// A session that made a model and opened the report and, by F5, the K-line,
// ended as the user ends it: the frame closed, then the program's document.
TEST_F(ArbitrageFrame, ClosingTheFrameAfterTheReportAndTheKLineLeavesNothingBehind) {
  const CArbitrage model = Model(u"600010", u"600012");
  ASSERT_TRUE(CArbitrageManage::Instance()->AddArbitrage(model));
  // 特色功能 > 套利: the model dialog, confirmed, opens the report
  CMainFrame::SetDialogRunner([](CDialog&) -> INT_PTR { return IDOK; });
  m_pFrame->SendMessage(WM_COMMAND, 2302, 0);
  CMainFrame::SetDialogRunner(nullptr);
  mftest::Pump();
  auto* report = dynamic_cast<CIoViewReportArbitrage*>(m_pFrame->FindIoViewByCmd(33399, nullptr, false, false, -1));
  ASSERT_NE(report, nullptr);
  ASSERT_NE(KLineByF5In(report), nullptr);
  m_pFrame->SetExitQuestion([] { return 1; });
  m_pFrame->SetOfflineOffer([] { return false; });
  m_pFrame->PrepareExit();
  m_pFrame->DestroyWindow();
  mftest::Pump();
  m_pFrame = nullptr;
  // the quotes and bars still coming find no view of the gone frame
  for (int i = 0; i < 5; ++i) m_pQuotes->StepMarket();
  mftest::Pump();
  CArbitrageManage* manage = CArbitrageManage::Existing();
  ASSERT_NE(manage, nullptr);
  std::vector<CArbitrage> held;
  manage->GetArbitrageDatas(held);
  EXPECT_EQ(held.size(), 1u);
  CArbitrageManage::DelInstance();
}

}  // namespace arbframe

namespace arbframe {

// The road of a new user: the model dialog (46894) with both legs chosen in it
// and confirmed, the report it opens, F5 into the K-line, then the frame closed
// by its close message with the exit answered; the quotes still coming find
// nothing of the gone views, and the model made is held.
TEST_F(ArbitrageFrame, AModelMadeInTheDialogThenItsViewsThenClosingTheFrameLeaveNothingBehind) {
  CMerch* a = Merch(u"600020");
  CMerch* b = Merch(u"600021");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  std::vector<CMerch*> next;
  SetChooseMerchsByDialog([&](std::vector<CMerch*>& out, int, CMerch*, CWnd*) {
    out = next;
    return !next.empty();
  });
  bool stored = false;
  CMainFrame::SetDialogRunner([&](CDialog& d) -> INT_PTR {
    auto* dlg = dynamic_cast<CDlgArbitrage*>(&d);
    if (!dlg || !dlg->Create(IDD_ARBITRAGE, m_pFrame)) return IDCANCEL;
    dlg->ShowWindow(SW_SHOW);
    next = {a};
    dlg->ChooseLegMerch(0);
    next = {b};
    dlg->ChooseLegMerch(1);
    stored = dlg->CheckInput();
    dlg->DestroyWindow();
    return stored ? IDOK : IDCANCEL;
  });
  m_pFrame->SendMessage(WM_COMMAND, 46894, 0);
  CMainFrame::SetDialogRunner(nullptr);
  SetChooseMerchsByDialog(nullptr);
  ASSERT_TRUE(stored);
  mftest::Pump();
  auto* report = dynamic_cast<CIoViewReportArbitrage*>(m_pFrame->FindIoViewByCmd(33399, nullptr, false, false, -1));
  ASSERT_NE(report, nullptr);
  ASSERT_NE(KLineByF5In(report), nullptr);
  m_pFrame->SetExitQuestion([] { return 1; });
  m_pFrame->SetOfflineOffer([] { return false; });
  HWND frame = m_pFrame->m_hWnd;
  m_pFrame->SendMessage(WM_CLOSE);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return !::IsWindow(frame); }, 20000));
  m_pFrame = nullptr;
  for (int i = 0; i < 5; ++i) m_pQuotes->StepMarket();
  mftest::Pump();
  std::vector<CArbitrage> held;
  ASSERT_NE(CArbitrageManage::Existing(), nullptr);
  CArbitrageManage::Existing()->GetArbitrageDatas(held);
  EXPECT_EQ(std::count_if(held.begin(), held.end(),
                          [&](const CArbitrage& m) { return m.m_MerchA.m_pMerch == a && m.m_MerchB.m_pMerch == b; }),
            1);
  CArbitrageManage::DelInstance();
}

}  // namespace arbframe

namespace arbframe {

// The legs go by their full names in the program's language, alike in the
// model's name (the report's row, the K-line's and the trend's titles) and on
// the legs' own curves; a short name may stand for several merchs.
TEST_F(ArbitrageFrame, TheViewsNameTheLegsByTheirFullNamesInTheProgramsLanguage) {
  const CArbitrage model = Model(u"600010", u"600012");
  CMerch* a = model.m_MerchA.m_pMerch;
  CMerch* b = model.m_MerchB.m_pMerch;
  ASSERT_TRUE(a && b);
  ASSERT_FALSE(a->m_StrMerchNameEn.IsEmpty());
  ASSERT_NE(a->m_StrMerchDispName, a->m_StrMerchName) << "the market gives the merch a short name of its own";
  ASSERT_TRUE(CArbitrageManage::Instance()->AddArbitrage(model));
  CIoViewKLineArbitrage* k = nullptr;
  CIoViewTrendArbitrage* t = nullptr;
  ASSERT_TRUE(ShowKLineAndTrend(model, &k, &t));
  ASSERT_TRUE(k->m_pRegionMain && t->m_pRegionMain);
  ASSERT_EQ(k->m_MerchParamArray.GetSize(), 3);
  ASSERT_EQ(t->m_MerchParamArray.GetSize(), 3);
  CLanguage& language = CLanguage::GetInistance();
  const int was = language.m_iLanguageId;
  const struct {
    int language;
    CString a, b;
  } cases[] = {{2052, a->m_StrMerchName, b->m_StrMerchName}, {1033, a->m_StrMerchNameEn, b->m_StrMerchNameEn}};
  for (const auto& c : cases) {
    language.m_iLanguageId = c.language;
    const CString name = c.a + u"-" + c.b;
    EXPECT_EQ(model.GetShowName(), name) << c.language;
    for (CIoViewChart* view : {static_cast<CIoViewChart*>(k), static_cast<CIoViewChart*>(t)}) {
      for (INT_PTR i = 0; i < view->m_MerchParamArray.GetSize(); ++i) view->UpdateMerchTitle(view->m_MerchParamArray[i]);
      EXPECT_GE(view->m_pRegionMain->GetTitle().Find(name), 0)
          << c.language << " " << qtstr::ToUtf8(view->m_pRegionMain->GetTitle());
      for (INT_PTR i = 0; i < view->m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* n = view->m_MerchParamArray[i];
        if (n->IsMainNode() || !n->m_pKLinesShow) continue;
        const CString leg = n->m_pMerchNode == a ? c.a : c.b;
        EXPECT_EQ(n->m_pKLinesShow->GetName(), u"[" + leg + u"] ") << c.language;
      }
    }
  }
  language.m_iLanguageId = was;
}

}  // namespace arbframe
namespace arbframe {

// The trend at the lunch break and after the close: the spread's newest point is the session's
// closing minute, the legs' last trades, and the points are the time axis' own.
struct T_ArbitrageMoment {
  const char* name;
  int64_t second;   // the market's moment in its day
  int64_t closing;  // the newest point's minute
  int points;       // the spread's points (the time axis' at the day's end)
};

void PrintTo(const T_ArbitrageMoment& m, std::ostream* os) { *os << m.name; }

class ArbitrageTrendAtAMoment : public ArbitrageFrame, public ::testing::WithParamInterface<T_ArbitrageMoment> {
 protected:
  uint32_t MarketSecond() const override { return uint32_t(GetParam().second); }
};

TEST_P(ArbitrageTrendAtAMoment, TheNewestSpreadIsTheSessionsClosingMinuteOfTheLegsLastTrades) {
  const T_ArbitrageMoment& at = GetParam();
  const CArbitrage model = Model(u"600000", u"600004");
  ASSERT_TRUE(CArbitrageManage::Instance()->AddArbitrage(model));
  CIoViewKLineArbitrage* k = nullptr;
  CIoViewTrendArbitrage* t = nullptr;
  ASSERT_TRUE(ShowKLineAndTrend(model, &k, &t));
  const int64_t closing = int64_t(peers::QuoteMarket::kToday) + at.closing;
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        mftest::Pump(5);
        const T_MerchNodeUserData* p = t->GetSpreadNode(false);
        // (both legs' bars in: a leg without any leaves the spread empty; no trade comes at this moment)
        return p && !t->IsUpdatePending() && p->m_aKLinesCompare.GetSize() > 0;
      },
      20000));
  const CArray<CKLine>& spread = t->GetSpreadNode(false)->m_aKLinesCompare;
  const CKLine& newest = spread[spread.GetSize() - 1];
  EXPECT_EQ(newest.m_TimeCurrent.GetTime() - int64_t(peers::QuoteMarket::kToday), at.closing);
  EXPECT_EQ(spread.GetSize(), at.points);
  // the market's last trades of each leg, in its minute stamped with the session's close
  float last[2] = {};
  const char* codes[2] = {"600000", "600004"};
  for (int l = 0; l < 2; ++l) {
    const std::vector<peers::SimBar> bars = m_pQuotes->Market().TodayMinuteBars(m_pQuotes->Market().Find(1, codes[l])->index);
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(int64_t(bars.back().time), closing) << codes[l];
    last[l] = bars.back().close;
  }
  EXPECT_NEAR(newest.m_fPriceClose, last[0] - last[1], 1e-3);
  // drawn at its own minute of the time axis (a point takes the axis node of its place); after the
  // close the axis' last
  CArray<CAxisNode> axis;
  CArray<CAxisDivide> divides;
  ASSERT_TRUE(t->CalcTimeAxis(axis, divides));
  ASSERT_GE(axis.GetSize(), spread.GetSize());
  EXPECT_EQ(int64_t(axis[spread.GetSize() - 1].m_iTimeId), closing);
  if (at.closing == 15 * 3600) EXPECT_EQ(axis.GetSize(), spread.GetSize());
}

INSTANTIATE_TEST_SUITE_P(Moments, ArbitrageTrendAtAMoment,
                         ::testing::Values(T_ArbitrageMoment{"AtTheLunchBreak", 12 * 3600 + 30 * 60, 11 * 3600 + 30 * 60, 121},
                                           T_ArbitrageMoment{"AfterTheClose", 15 * 3600 + 58 * 60, 15 * 3600, 242}),
                         [](const ::testing::TestParamInfo<T_ArbitrageMoment>& info) { return std::string(info.param.name); });

}  // namespace arbframe
