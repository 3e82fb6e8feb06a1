// The keyboard spirit's short cuts and indicators in the running terminal:
// the real frame with the program's view libraries, the shipped pages and
// formulas, the data centre logged in to the loopback quote server. Each case
// types its text on the frame, presses Enter and finds what the entry names.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "BarsTestSupport.h"
#include "BlockManager.h"
#include "DlgNotePad.h"
#include "DlgWebF10.h"
#include "DlgReportRank.h"
#include "FaceScheme.h"
#include "FormulaLib.h"
#include "FrameBars.h"
#include "IoViewHKFuturesReport.h"
#include "IoViewKLine.h"
#include "IoViewNews.h"
#include "IoViewPrice.h"
#include "IoViewReport.h"
#include "IoViewTypes.h"
#include "Installation.h"
#include "IoViewUserBlockManager.h"
#include "KeyBoardDlg.h"
#include "KeySpiritLink.h"
#include "MPIChildFrame.h"
#include "NewTBWnd.h"
#include "Market.h"
#include "PathFactory.h"
#include "PgfManager.h"
#include "QuoteServer.h"
#include "ScreenTextWindow.h"
#include "StringHelper.h"
#include "Truth.h"
#include "WebUrl.h"

using namespace barstest;
using mftest::Pump;

namespace {

class SpiritRoads : public BarsFrameTest {
 protected:
  void SetUp() override {
    BarsFrameTest::SetUp();
    // the program's own view registry, where the view libraries put their views
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
    CFormulaLib::DelInstance();
    CFormulaLib::instance();
    CPgfManager::DestroyInstance();
    // the exchange market the running terminal's servers serve
    m_pQuotes = std::make_unique<peers::QuoteServer>(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange);
    // 10:30 of the market's day when the clock is earlier (the rankings need the day's trades)
    m_pQuotes->Market().RunTo(m_pQuotes->Market().Today() + 34200 + 3600);
    ASSERT_TRUE(m_pQuotes->Start());
    ASSERT_TRUE(CreateLoggedInFrame(*m_pQuotes));
    // the signed-in user's pages, as the program's start opens them
    ASSERT_NE(m_pFrame->StartUserPages(m_pFrame->GetCenterManager()->GetUserName()), nullptr);
    Pump();
    m_pFrame->BuildKeySpiritEntries();
    m_pFrame->SetFocus();
  }
  void TearDown() override {
    BarsFrameTest::TearDown();
    CPgfManager::DestroyInstance();
    CFormulaLib::DelInstance();
  }
  // Types the text on the frame as key presses; the spirit opens on the first.
  CKeyBoardDlg* Type(const CString& StrText) {
    for (int i = 0; i < StrText.GetLength(); ++i) Key(static_cast<UINT>(StrText[i]));
    return dynamic_cast<CKeyBoardDlg*>(m_pFrame->GetKeySpiritDlg());
  }
  void Key(UINT k) {
    HWND to = ::GetFocus() ? ::GetFocus() : m_pFrame->m_hWnd;
    if (CWnd* dlg = m_pFrame->GetKeySpiritDlg()) to = static_cast<CKeyBoardDlg*>(dlg)->GetEdit().m_hWnd;
    ::PostMessageW(to, WM_KEYDOWN, k, 1);
    Pump();
  }
  // Types the text, checks the entry with that key comes first, presses Enter.
  void Choose(const CString& StrText) {
    CKeyBoardDlg* dlg = Type(StrText);
    ASSERT_NE(dlg, nullptr);
    ASSERT_GT(dlg->GetShownEntries().GetSize(), 0);
    EXPECT_EQ(dlg->GetShownEntries()[0].m_StrKey, StrText) << U8(dlg->GetShownEntries()[0].m_StrName);
    Key(VK_RETURN);
    Pump();
  }
  CString ActivePage() {
    CMPIChildFrame* f = m_pFrame->GetActiveChildFrame();
    return f ? f->GetPgfName() : CString();
  }
  // A shown window of the class: a top-level one or one inside a top-level window (a docked bar's).
  template <class T>
  static T* ShownWindow(HWND hParent = nullptr) {
    for (HWND h = ::GetWindow(hParent ? hParent : ::GetDesktopWindow(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
      if (!::IsWindowVisible(h)) continue;
      if (auto* w = dynamic_cast<T*>(CWnd::FromHandlePermanent(h))) return w;
      if (T* inner = ShownWindow<T>(h)) return inner;
    }
    return nullptr;
  }
  bool WaitFor(const std::function<bool()>& f) {
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          Pump(5);
          return f();
        },
        30000);
  }
  template <class T>
  T* ViewOnActivePage() {
    CMPIChildFrame* f = m_pFrame->GetActiveChildFrame();
    const CArray<CIoViewBase*>& views = m_pFrame->GetIoViews();
    for (INT_PTR i = 0; f && i < views.GetSize(); ++i)
      if (auto* v = dynamic_cast<T*>(views[i]); v && v->GetParentChildFrame() == f) return v;
    return nullptr;
  }
};

TEST_F(SpiritRoads, ZeroSixOpensTheWatchListPage) {
  Choose(u"06");
  EXPECT_EQ(ActivePage(), CString(u"自选股"));
  EXPECT_NE(ViewOnActivePage<CIoViewUserBlockManager>(), nullptr);
}

TEST_F(SpiritRoads, SixtyOneShowsTheShanghaiAShareMarketInTheReport) {
  Choose(u"61");
  auto* report = ViewOnActivePage<CIoViewReport>();
  ASSERT_NE(report, nullptr) << U8(ActivePage());
  T_BlockDesc* block = report->GetCurrentTabBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->m_eType, T_BlockDesc::EBTMarket);
  EXPECT_EQ(block->m_iMarketId, 1);
  ASSERT_NE(block->m_pMarket, nullptr);
  EXPECT_GT(block->m_pMarket->m_MerchsPtr.GetSize(), 0);
}

// 61 typed on another page brings the report's page back with every view of it live: the futures
// report inserted beside the report (插入内容 > 国际期货) follows its contracts' trades again, their
// volumes those the market trades on (its rows stood still until Escape).
TEST_F(SpiritRoads, SixtyOneFromAnotherPageBringsTheReportsPageBackLive) {
  const CString start = ActivePage();
  auto* k = ViewOnActivePage<CIoViewKLine>();
  ASSERT_NE(k, nullptr) << U8(start);
  k->ActivateIoView(CString());
  m_pFrame->SendMessage(WM_COMMAND, 33364, 0);  // 插入内容 > 国际期货 in the K-line's pane
  Pump();
  auto* futures = ViewOnActivePage<CIoViewHKFuturesReport>();
  ASSERT_NE(futures, nullptr);
  const auto& s = futures->GetSelection();
  // the contracts' volumes shown on the screen and the market's, summed
  qtest::TextRecording recording;
  auto shownTotal = [&] {
    futures->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const std::optional<qtest::T_ScreenGrid> g = qtest::ReadScreenText(futures->m_hWnd).Grid({"代码", "总量"});
    if (!g || g->rows.size() < 4) return -1.0;
    double sum = 0;
    for (const std::string& cell : g->Column("总量")) {
      const std::optional<double> f = qtest::ParseFigure(cell);
      if (!cell.empty() && !f) return -1.0;
      sum += f ? *f : 0;
    }
    return sum;
  };
  auto marketTotal = [&] {
    double sum = 0;
    for (CMerch* c : s.m_aContracts) {
      const peers::SimMerch* sim = m_pQuotes->Market().Find(c->m_iMarketId, qtstr::ToUtf8(c->m_StrMerchCode));
      if (!sim) return -1.0;
      sum += m_pQuotes->Market().Quote(sim->index).volumeTotal;
    }
    return s.m_aContracts.empty() ? -1.0 : sum;
  };
  ASSERT_TRUE(WaitFor([&] { return s.m_aContracts.size() == 4 && shownTotal() > 0 && shownTotal() == marketTotal(); }))
      << shownTotal() << " vs " << marketTotal() << "\n"
      << qtest::ReadScreenText(futures->m_hWnd).Dump();
  m_pFrame->SendMessage(WM_COMMAND, 2315, 0);  // 特色功能 > 港股成交统计
  Pump();
  ASSERT_NE(ActivePage(), start);
  Choose(u"61");
  ASSERT_EQ(ActivePage(), start);
  ASSERT_TRUE(futures->IsWindowVisible());
  // the market trades on: the view shows the new total
  const double before = marketTotal();
  ASSERT_TRUE(WaitFor([&] {
    m_pQuotes->StepMarket();
    Pump(20);
    return marketTotal() > before;
  }));
  EXPECT_TRUE(WaitFor([&] { return shownTotal() == marketTotal(); }))
      << "shown " << shownTotal() << ", the market's " << marketTotal() << " (" << before << " before the steps)";
}

TEST_F(SpiritRoads, EightyOneShowsTheComprehensiveRankingOfTheShanghaiAShares) {
  Choose(u"81");
  CDlgReportRank* rank = ShownWindow<CDlgReportRank>();
  ASSERT_NE(rank, nullptr);
  EXPECT_EQ(rank->m_iBlockId, 2003);
}

TEST_F(SpiritRoads, EighteenShowsTheInvestmentDiary) {
  Choose(u"18");
  EXPECT_NE(ShownWindow<CDlgNotePad>(), nullptr);
}

// The indicator goes onto the K-line nearest the active view: the start page's own
// when it holds one, else the K-line page's.
TEST_F(SpiritRoads, AnIndicatorNameGoesOntoTheKLine) {
  const CString StrStart = ActivePage();
  const bool bStartHasKLine = m_pFrame->FindIoViewByCmd(33352, nullptr, false, false, -1) != nullptr;
  Choose(u"KDJ");
  auto* k = dynamic_cast<CIoViewKLine*>(m_pFrame->GetActiveIoView());
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(ActivePage(), bStartHasKLine ? StrStart : CString(u"K线分析"));
  EXPECT_TRUE(k->IsWindowVisible());
  EXPECT_TRUE(k->IsIndexShown(u"KDJ"));
}

// The spirit offers indicators by name as it offers codes, also when the formula library came
// after the spirit's entries were built (the markets synchronised during the log-in).
TEST_F(SpiritRoads, TheSpiritOffersIndicatorsByName) {
  // the entries as a build before the library left them: without indicators
  CArray<CHotKey, CHotKey&>& list = m_pFrame->GetHotKeys();
  for (INT_PTR i = list.GetSize() - 1; i >= 0; --i)
    if (list[i].m_eHotKeyType == EHKTIndex) list.RemoveAt(i);
  struct T_Case {
    const char16_t* typed;
    const char16_t* name;
  };
  // clang-format off
  const T_Case cases[] = {{u"CCI", u"顺势指标"}, {u"KDJ", u"随机指标"}, {u"MACD", u"平滑异同平均"}};
  // clang-format on
  for (const T_Case& c : cases) {
    SCOPED_TRACE(U8(CString(c.typed)));
    CKeyBoardDlg* dlg = Type(c.typed);
    ASSERT_NE(dlg, nullptr);
    ASSERT_GT(dlg->GetShownEntries().GetSize(), 0);
    const CHotKey& first = dlg->GetShownEntries()[0];
    EXPECT_EQ(first.m_eHotKeyType, EHKTIndex);
    EXPECT_EQ(first.m_StrKey, CString(c.typed));
    EXPECT_EQ(first.m_StrName, CString(c.name));
    EXPECT_GE(dlg->GetList().GetCount(), 1);
    Key(VK_ESCAPE);
    Pump();
  }
}

// The short cuts that name an exchange say it as the market's servers name it (the Eastbay and
// Southshore markets here), the two indices of F3 and F4 by their own names.
TEST_F(SpiritRoads, TheShortCutsNameTheExchangesAsTheMarketDoes) {
  const auto market = [&](int id) {
    for (const peers::SimMarket& m : m_pQuotes->Market().Markets())
      if (m.id == id) return qtstr::FromUtf8(m.name);
    return CString();
  };
  const auto merch = [&](int id, const char* code) {
    const peers::SimMerch* m = m_pQuotes->Market().Find(id, code);
    return m ? qtstr::FromUtf8(m->name) : CString();
  };
  const CString east = market(1).Left(2), south = market(1001).Left(2);  // "东湾A股", "南岸A股"
  ASSERT_FALSE(east.IsEmpty());
  ASSERT_FALSE(south.IsEmpty());
  struct T_Case {
    const char16_t* typed;
    CString shown;
  };
  const T_Case cases[] = {{u"03", merch(0, "000001")},       {u"04", merch(1000, "399001")},
                          {u"1", east + u"Ａ股"},              {u"3", south + u"Ａ股"},
                          {u"61", east + u"A股涨幅排行"},      {u"63", south + u"A股涨幅排行"},
                          {u"66", south + u"债券涨幅排行"}};
  for (const T_Case& c : cases) {
    SCOPED_TRACE(U8(CString(c.typed)));
    ASSERT_FALSE(c.shown.IsEmpty());
    CKeyBoardDlg* dlg = Type(c.typed);
    ASSERT_NE(dlg, nullptr);
    ASSERT_GT(dlg->GetShownEntries().GetSize(), 0);
    EXPECT_EQ(dlg->GetShownEntries()[0].m_StrKey, CString(c.typed));
    EXPECT_EQ(dlg->GetShownEntries()[0].m_StrName, c.shown) << U8(dlg->GetShownEntries()[0].m_StrName);
    Key(VK_ESCAPE);
    Pump();
  }
}

// A code chosen in the spirit on the report + K-line page: every view of the page's group
// shows it, the quote panel beside the chart too.
TEST_F(SpiritRoads, ACodeChosenOnTheQuotePageReachesEveryViewOfItsGroup) {
  ASSERT_NE(m_pFrame->OpenPage(u"行情"), nullptr);
  Pump();
  auto* k = ViewOnActivePage<CIoViewKLine>();
  auto* panel = ViewOnActivePage<CIoViewPrice>();
  ASSERT_NE(k, nullptr);
  ASSERT_NE(panel, nullptr);
  k->ActivateIoView(CString());
  k->SetFocus();
  Pump();
  Choose(u"600015");
  EXPECT_EQ(ActivePage(), CString(u"行情"));
  auto code = [](CMerch* m) { return m ? m->m_StrMerchCode : CString(u"-"); };
  EXPECT_EQ(code(k->GetIoViewMerch()), CString(u"600015"));
  // the chart's bars (and its data box) are the chosen merch's
  T_MerchNodeUserData* node = k->GetMainNode();
  EXPECT_EQ(code(node ? node->m_pMerchNode : nullptr), CString(u"600015"));
  EXPECT_EQ(code(panel->GetIoViewMerch()), CString(u"600015"));
  // and the panel shows it: its name and its last price as the market has them
  const peers::SimMerch* sim = m_pQuotes->Market().Find(1, "600015");
  ASSERT_NE(sim, nullptr);
  const double last = truth::PanelOf(m_pQuotes->Market(), sim->index).last;
  qtest::TextRecording recording;
  qtest::ScreenText shown;
  EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        panel->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        shown = qtest::ReadScreenText(panel->m_hWnd);
        const std::optional<std::string> price = shown.RightOf("现价");
        return shown.FindContaining(sim->shortName) && price && qtest::FigureAgrees(*price, last);
      },
      20000))
      << sim->shortName << " " << last << "\n"
      << shown.Dump();
}

// An index chosen on the quote page: its panel counts the index's members above and below
// their previous close, as the market has them.
TEST_F(SpiritRoads, AnIndexsPanelCountsItsMembersRisingAndFalling) {
  ASSERT_NE(m_pFrame->OpenPage(u"行情"), nullptr);
  Pump();
  auto* k = ViewOnActivePage<CIoViewKLine>();
  auto* panel = ViewOnActivePage<CIoViewPrice>();
  ASSERT_NE(k, nullptr);
  ASSERT_NE(panel, nullptr);
  k->ActivateIoView(CString());
  k->SetFocus();
  Pump();
  Choose(u"000001");
  const peers::SimMerch* sim = m_pQuotes->Market().Find(0, "000001");
  ASSERT_NE(sim, nullptr);
  const truth::Panel truth = truth::PanelOf(m_pQuotes->Market(), sim->index);
  ASSERT_GT(truth.rise + truth.fall, 0);
  qtest::TextRecording recording;
  qtest::ScreenText shown;
  EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        panel->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        shown = qtest::ReadScreenText(panel->m_hWnd);
        const std::optional<std::string> rise = shown.RightOf("上涨家数"), fall = shown.RightOf("下跌家数");
        return rise && fall && qtest::FigureAgrees(*rise, truth.rise) && qtest::FigureAgrees(*fall, truth.fall);
      },
      20000))
      << truth.rise << " / " << truth.fall << "\n"
      << shown.Dump();
}

// A code typed on the watch list opens its chart; back on the list, F10 shows the merch of
// the active view: the list's highlighted row, not the stock charted before.
TEST_F(SpiritRoads, OnTheWatchListACodeOpensItsChartAndFTenTheHighlightedRow) {
  Key(VK_F6);
  ASSERT_EQ(ActivePage(), CString(u"自选股"));
  // the code typed on the watch list opens its chart
  Choose(u"600005");
  EXPECT_EQ(ActivePage(), CString(u"K线分析"));
  auto* k = ViewOnActivePage<CIoViewKLine>();
  ASSERT_NE(k, nullptr);
  ASSERT_NE(k->GetIoViewMerch(), nullptr);
  EXPECT_EQ(k->GetIoViewMerch()->m_StrMerchCode, CString(u"600005"));
  Key(VK_F6);
  ASSERT_EQ(ActivePage(), CString(u"自选股"));
  auto* list = ViewOnActivePage<CIoViewUserBlockManager>();
  ASSERT_NE(list, nullptr);
  CMerch* row = list->GetReport().GetSelectedMerch();
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->m_StrMerchCode, CString(u"600005"));
  Key(VK_F10);
  CDlgWebF10* f10 = CDlgWebF10::GetShared();
  ASSERT_NE(f10, nullptr);
  EXPECT_TRUE(f10->IsWindowVisible());
  ASSERT_NE(f10->GetMerch(), nullptr);
  EXPECT_EQ(f10->GetMerch()->m_StrMerchCode, row->m_StrMerchCode);
  CDlgWebF10::DestroyShared();
}

// The watch list's report takes the user's blocks: one chosen there (its hot key in the spirit,
// an entry of the tool bar's 我的板块) shows in the list; a short cut's market chosen there (61)
// opens on a report page, where it took the list's place and F6 (its page already active) never
// showed the list again.
TEST_F(SpiritRoads, TheWatchListShowsTheUsersBlocksAndAShortCutsMarketElsewhere) {
  // a second block of the user's, as 自定义板块 makes it
  CUserBlockManager* users = CUserBlockManager::Instance();
  T_Block watch;
  watch.m_StrName = u"观察组合";
  watch.m_StrHotKey = u"gczh";
  ASSERT_TRUE(users->ResetUserBolckHeader(watch));
  ASSERT_GT(users->AddMerchToUserBlock(FindMerch(1, u"600005"), watch.m_StrName), 0);
  m_pFrame->BuildKeySpiritEntries();
  CNewTBWnd* bar = CFrameBars::Get().GetMainToolBar();
  ASSERT_NE(bar, nullptr);

  Key(VK_F6);
  ASSERT_EQ(ActivePage(), CString(u"自选股"));
  auto* list = ViewOnActivePage<CIoViewUserBlockManager>();
  ASSERT_NE(list, nullptr);
  auto listShows = [&](const CString& StrBlock) {
    const T_BlockDesc* d = list->GetReport().GetCurrentTabBlock();
    return d && d->m_eType == T_BlockDesc::EBTUser && d->m_StrBlockName == StrBlock;
  };
  const CString first = CUserBlockManager::GetDefaultUserOptionsBlockName();
  ASSERT_TRUE(listShows(first));
  // the block's hot key typed (the keys' codes are the capitals), its entry first
  auto chooseWatch = [&] {
    CKeyBoardDlg* dlg = Type(u"GCZH");
    ASSERT_NE(dlg, nullptr);
    ASSERT_GT(dlg->GetShownEntries().GetSize(), 0);
    EXPECT_EQ(dlg->GetShownEntries()[0].m_StrName, watch.m_StrName);
    Key(VK_RETURN);
    Pump();
  };
  // the user's other block by its hot key, then the first by the tool bar: both in the list
  chooseWatch();
  EXPECT_EQ(ActivePage(), CString(u"自选股"));
  EXPECT_TRUE(listShows(watch.m_StrName));
  bar->SendMessage(WM_COMMAND, 12400, 0);
  Pump();
  EXPECT_EQ(ActivePage(), CString(u"自选股"));
  EXPECT_TRUE(listShows(first));
  chooseWatch();
  ASSERT_TRUE(listShows(watch.m_StrName));

  // a block of the market's chosen there (its name typed through an input method: the entry
  // posted to the frame as the spirit posts it) opens on a report page; the spirit's block
  // entries did nothing (their id read from the wrong field)
  const CHotKey* logic = nullptr;
  for (const CHotKey& k : m_pFrame->GetHotKeys())
    if (!logic && k.m_eHotKeyType == EHKTLogicBlock) logic = &k;
  ASSERT_NE(logic, nullptr);
  ::PostMessageW(m_pFrame->m_hWnd, WM_KEYSPIRIT_CHOSEN, reinterpret_cast<WPARAM>(new CHotKey(*logic)), 0);
  Pump();
  EXPECT_TRUE(listShows(watch.m_StrName));
  auto* blockReport = dynamic_cast<CIoViewReport*>(m_pFrame->GetActiveIoView());
  ASSERT_NE(blockReport, nullptr) << U8(ActivePage());
  EXPECT_NE(ActivePage(), CString(u"自选股"));
  EXPECT_NE(blockReport, &list->GetReport());
  ASSERT_NE(blockReport->GetCurrentTabBlock(), nullptr);
  EXPECT_EQ(blockReport->GetCurrentTabBlock()->m_StrBlockName, logic->m_StrName);
  EXPECT_GT(blockReport->GetCurrentTabBlock()->m_aMerchs.GetSize(), 0);
  Key(VK_F6);
  ASSERT_EQ(ActivePage(), CString(u"自选股"));

  // 61 opens elsewhere; F6 shows the list as it was
  Choose(u"61");
  EXPECT_NE(ActivePage(), CString(u"自选股"));
  auto* report = dynamic_cast<CIoViewReport*>(m_pFrame->GetActiveIoView());
  ASSERT_NE(report, nullptr);
  ASSERT_NE(report, &list->GetReport());
  ASSERT_NE(report->GetCurrentTabBlock(), nullptr);
  EXPECT_EQ(report->GetCurrentTabBlock()->m_iMarketId, 1);
  Key(VK_F6);
  ASSERT_EQ(ActivePage(), CString(u"自选股"));
  EXPECT_TRUE(listShows(watch.m_StrName));
}

// A page whose web view shows no merch (the news page, a web page the tool bar opened): a code
// typed there opens the keyboard spirit and Return its chart, as on the watch list. Each page is
// opened once, its browser coming up after the page's host window is made.
class SpiritOnWebPages : public SpiritRoads {
 protected:
  enum class E_Moment {
    ThePageShownAndClickedInto,  // the page had the keys and no spirit opened
    TheBrowserComingUpBetweenKeys,  // its first navigation took the focus and the spirit closed: 00007 chosen
  };
  void TypeACodeOnEachPage(E_Moment eMoment) {
    struct T_Page {
      const char* what;
      std::function<void()> open;  // starts opening the page; the caller pumps
    };
    const T_Page pages[] = {
        {"the news page (F11)",
         [&] { ::PostMessageW(::GetFocus() ? ::GetFocus() : m_pFrame->m_hWnd, WM_KEYDOWN, VK_F11, 1); }},
        {"a web page of its own (AB盘分析)",
         [&] { m_pFrame->ShowUrlInPage(u"AB盘分析", CWebUrl(u"alias://abMarketAnalysis").GetUrl(), true); }},
    };
    // the address table scripts/run writes for its web site
    const std::filesystem::path config =
        qtsys::NativePath(std::u16string_view(CPathFactory::GetPublicConfigPath().GetString()));
    std::filesystem::create_directories(config);
    std::ofstream(config / "urlconfig.xml") << qinstall::UrlConfigXml("http://127.0.0.1:9");
    CUrlAliasConfig::Instance().Reset();
    ASSERT_TRUE(CUrlAliasConfig::Instance().Load());
    const auto browser = [](CIoViewNews* news) -> CefRefPtr<CefBrowser> {
      CefRefPtr<ClientHandler> client = news ? news->GetHost().GetClient() : nullptr;
      return client ? client->GetMainBrowser() : nullptr;
    };
    // the site refuses: its first loads over, the browser shows the terminal's error page
    const auto shown = [&](CIoViewNews* news) {
      CefRefPtr<CefBrowser> b = browser(news);
      return b && b->GetHost()->GetWindowHandle() && !b->IsLoading() &&
             b->GetMainFrame()->GetURL() == ClientHandler::ErrorPageUrl();
    };
    for (const T_Page& page : pages) {
      SCOPED_TRACE(page.what);
      ASSERT_TRUE(m_pFrame->OpenDefaultPage());
      Pump();
      ASSERT_EQ(m_pFrame->GetKeySpiritDlg(), nullptr);
      page.open();
      // round by round until the page's view has its host window
      CIoViewNews* news = ViewOnActivePage<CIoViewNews>();
      for (int round = 0; round < 100000 && !(news && news->GetHost().m_hWnd); ++round) {
        Pump(1);
        news = ViewOnActivePage<CIoViewNews>();
      }
      ASSERT_NE(news, nullptr) << U8(ActivePage());
      ASSERT_NE(news->GetHost().m_hWnd, nullptr);
      ASSERT_EQ(browser(news), nullptr);
      const CString web = ActivePage();
      if (eMoment == E_Moment::ThePageShownAndClickedInto) {
        ASSERT_TRUE(WaitFor([&] { return shown(news); }));
        // a click on the page (off its text) gives it the focus
        const HWND h = browser(news)->GetHost()->GetWindowHandle();
        POINT at{8, 8};
        ::ClientToScreen(h, &at);
        QtInjectMouse(h, WM_MOUSEMOVE, at);
        QtInjectMouse(h, WM_LBUTTONDOWN, at);
        QtInjectMouse(h, WM_LBUTTONUP, at);
        ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == h && ::GetCapture() != h; }));
        Choose(u"600007");
      } else {
        CKeyBoardDlg* dlg = Type(u"6");
        ASSERT_NE(dlg, nullptr);
        // the browser comes up and shows its page while the spirit holds the first key
        ASSERT_TRUE(WaitFor([&] { return shown(news); }));
        ASSERT_EQ(m_pFrame->GetKeySpiritDlg(), dlg);
        Type(u"00007");
        ASSERT_GT(dlg->GetShownEntries().GetSize(), 0);
        EXPECT_EQ(dlg->GetShownEntries()[0].m_StrKey, CString(u"600007")) << U8(dlg->GetShownEntries()[0].m_StrName);
        Key(VK_RETURN);
        Pump();
      }
      EXPECT_EQ(ActivePage(), CString(u"K线分析")) << "from " << U8(web);
      auto* k = ViewOnActivePage<CIoViewKLine>();
      ASSERT_NE(k, nullptr);
      ASSERT_NE(k->GetIoViewMerch(), nullptr);
      EXPECT_EQ(k->GetIoViewMerch()->m_StrMerchCode, CString(u"600007"));
    }
    CUrlAliasConfig::Instance().Reset();
  }
};

TEST_F(SpiritOnWebPages, ACodeTypedOnAShownPageClickedIntoOpensItsChart) {
  TypeACodeOnEachPage(E_Moment::ThePageShownAndClickedInto);
}

TEST_F(SpiritOnWebPages, ACodeTypedAsThePagesBrowserComesUpOpensItsChart) {
  TypeACodeOnEachPage(E_Moment::TheBrowserComingUpBetweenKeys);
}

// The rise rankings open ranked by 涨幅%, highest first, the header marked: the rows the
// report shows are in the order the market's own rises give.
TEST_F(SpiritRoads, TheRiseRankingsOpenRankedByTheRise) {
  struct T_Case {
    const char16_t* code;
    uint16_t market;  // 0: a block over markets (its rows' own figures are compared)
  };
  for (const T_Case& k : {T_Case{u"61", 1}, T_Case{u"63", 1001}, T_Case{u"60", 0}}) {
    SCOPED_TRACE(U8(k.code));
    Choose(k.code);
    auto* report = ViewOnActivePage<CIoViewReport>();
    ASSERT_NE(report, nullptr);
    CGridCtrlSys& grid = report->GetGrid();
    int rise = -1;
    for (int c = 0; c < grid.GetColumnCount() && rise < 0; ++c)
      if (CGridCellBase* head = grid.GetCell(0, c); head && head->GetData() == 0) rise = c;
    ASSERT_GE(rise, 0);
    const std::string riseHeader = U8(grid.GetCell(0, rise)->GetText());
    qtest::TextRecording recording;
    std::optional<qtest::T_ScreenGrid> rows;
    // the mark and the order come with the server's ranked page
    EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          Pump(5);
          if (grid.GetSortColumn() != rise) return false;
          report->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
          rows = qtest::ReadScreenText(report->m_hWnd).Grid({"代码", riseHeader});
          if (!rows || rows->rows.size() <= 5) return false;
          // every row judged below has its figure (a row's quote can come after the ranked page)
          for (size_t r = 0; r < rows->rows.size() && r < 10; ++r) {
            const std::string code = rows->Cell(r, "代码");
            if (!code.empty() && code[0] >= '0' && code[0] <= '9' && !qtest::ParseFigure(rows->Cell(r, riseHeader)))
              return false;
          }
          return true;
        },
        30000))
        << "sorted by column " << grid.GetSortColumn() << ", rise at " << rise;
    EXPECT_FALSE(grid.GetSortAscending());
    if (!rows) continue;
    // the rows' codes (the tab bar under them is no row)
    std::vector<std::string> codes = rows->Column("代码");
    const auto notCode = [](const std::string& c) { return c.empty() || c[0] < '0' || c[0] > '9'; };
    codes.erase(std::find_if(codes.begin(), codes.end(), notCode), codes.end());
    if (codes.size() > 10) codes.resize(10);
    ASSERT_GT(codes.size(), 5u);
    if (k.market) {
      EXPECT_EQ(truth::CheckOrder(m_pQuotes->Market(), k.market, codes, truth::Key::ChangePercent, true), "");
    } else {
      const std::vector<std::string> rises = rows->Column(riseHeader);
      for (size_t r = 1; r < codes.size() && r < rises.size(); ++r)
        EXPECT_GE(qtest::ParseFigure(rises[r - 1]).value_or(-1e9), qtest::ParseFigure(rises[r]).value_or(-1e9))
            << "row " << r << " " << codes[r] << " after " << codes[r - 1] << " " << rises[r - 1];
    }
  }
}

// What the views inserted into a page (the T-quote, 券商进出) cannot take from the spirit goes
// where it goes from any view: a merch without options to its chart, a short cut to its board.
TEST_F(SpiritRoads, WhatAnInsertedViewCannotTakeGoesTheFramesRoad) {
  struct T_Case {
    int command;
    const char16_t* typed;
    const char16_t* code;  // the merch then shown (none: the market 1 board)
  };
  for (const T_Case& k : {T_Case{33382, u"00001", u"00001"}, T_Case{33381, u"61", nullptr}}) {
    SCOPED_TRACE(k.command);
    ASSERT_TRUE(m_pFrame->OpenDefaultPage());
    Pump();
    CIoViewBase* inserted = m_pFrame->CreateIoView(k.command, true, nullptr);
    ASSERT_NE(inserted, nullptr);
    inserted->ActivateIoView(CString());
    inserted->SetFocus();
    Pump();
    ASSERT_EQ(m_pFrame->GetActiveIoView(), inserted);
    Choose(k.typed);
    CIoViewBase* shown = m_pFrame->GetActiveIoView();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown, inserted);
    if (k.code) {
      EXPECT_EQ(ActivePage(), CString(u"港股K线"));
      ASSERT_NE(shown->GetIoViewMerch(), nullptr);
      EXPECT_EQ(shown->GetIoViewMerch()->m_StrMerchCode, CString(k.code));
    } else {
      auto* report = dynamic_cast<CIoViewReport*>(shown);
      ASSERT_NE(report, nullptr);
      ASSERT_NE(report->GetCurrentTabBlock(), nullptr);
      EXPECT_EQ(report->GetCurrentTabBlock()->m_iMarketId, 1);
    }
  }
}

}  // namespace
