// The arbitrage views, the model dialog and the phase-sort view as the frame
// reaches them, and the model and leg-formula dialogs run for real.
#include "Arbitrage.h"
#include "Breed.h"
#include "DlgArbitrage.h"
#include "DlgDownLoad.h"
#include "Market.h"
#include "MainFrameTestSupport.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "PhaseSortParam.h"
#include "IoViewObject.h"
#include "FaceScheme.h"
#include "Language.h"
#include "UtilTool.h"

namespace mftest {
// Five plain views that differ by runtime class alone. The rows in SetUp tie a command id to each
// class, so a view can be added by hand or created through its CRuntimeClass, and then be found by
// that id.
class CTestKLineArbitrage : public CTestView {
  DECLARE_DYNCREATE(CTestKLineArbitrage)
};
IMPLEMENT_DYNCREATE(CTestKLineArbitrage, CTestView)
class CTestTrendArbitrage : public CTestView {
  DECLARE_DYNCREATE(CTestTrendArbitrage)
};
IMPLEMENT_DYNCREATE(CTestTrendArbitrage, CTestView)
class CTestReportArbitrage : public CTestView {
  DECLARE_DYNCREATE(CTestReportArbitrage)
};
IMPLEMENT_DYNCREATE(CTestReportArbitrage, CTestView)
class CTestPhaseSort : public CTestView {
  DECLARE_DYNCREATE(CTestPhaseSort)
};
IMPLEMENT_DYNCREATE(CTestPhaseSort, CTestView)
class CTestBlockReport : public CTestView {
  DECLARE_DYNCREATE(CTestBlockReport)
};
IMPLEMENT_DYNCREATE(CTestBlockReport, CTestView)
}  // namespace mftest

using namespace mftest;

namespace {

// Texts of the message boxes in the order they came up, so a test can check both which checks
// fired and in what sequence.
std::vector<CString> g_arbBoxes;
// What the next box returns; a test may change it while a dialog is open. SetUp puts it back to
// IDOK.
int g_boxAnswer = IDOK;
// Takes the place of the real message box, which would block the test waiting for a click.
int RecordArbBox(const CString& StrText, const CString&, UINT, int) {
  g_arbBoxes.push_back(StrText);
  return g_boxAnswer;
}

// What the arbitrage views' library would answer: a model per view.
struct CModels : CMainFrame::IArbitrageViewPort {
  // The model each view answers with. Tests fill it directly, and SetArbitrage writes to it as
  // well.
  std::map<CIoViewBase*, CArbitrage> held;
  // Logs of the two kinds of call, with the model noted by its show name, so view and leg order
  // can be checked together.
  std::vector<std::pair<CIoViewBase*, CString>> given, selected;
  // A view without an entry answers false and leaves out untouched, which is how a plain view
  // tells the frame it has no model.
  bool GetArbitrage(CIoViewBase* v, CArbitrage& out) override {
    auto it = held.find(v);
    if (it == held.end()) return false;
    out = it->second;
    return true;
  }
  // Stores the model besides logging it, so a later GetArbitrage on the same view returns what the
  // frame gave it.
  void SetArbitrage(CIoViewBase* v, const CArbitrage& a) override {
    held[v] = a;
    given.emplace_back(v, a.GetShowName());
  }
  // Logs without touching held: a selection in the report does not by itself make the report
  // answer with that model.
  int SelectArbitrage(CIoViewBase* v, const CArbitrage& a) override {
    selected.emplace_back(v, a.GetShowName());
    return 0;
  }
};

struct CPhaseSorts : CMainFrame::IPhaseSortViewPort {
  // False plays a user who cancels the dialog.
  bool answer = true;
  // The parameters each dialog run started from, as opposed to those it handed back.
  std::vector<T_PhaseSortParam> asked;
  std::map<CIoViewBase*, T_PhaseSortParam> held;
  int tabs = 0;
  bool GetPhaseSortParam(CIoViewBase* v, T_PhaseSortParam& out) override {
    auto it = held.find(v);
    if (it == held.end()) return false;
    out = it->second;
    return true;
  }
  void SetPhaseSortParam(CIoViewBase* v, const T_PhaseSortParam& p, bool) override { held[v] = p; }
  void SelectBlockTab(CIoViewBase*) override { ++tabs; }
  // Fills out even when it answers false, so the cancel case also shows that the frame does not
  // use a refused result. Sort type 2 marks parameters that went through the dialog.
  bool EditPhaseSortParam(T_PhaseSortParam& out, const T_PhaseSortParam& in) override {
    asked.push_back(in);
    out = in;
    out.m_eSortType = 2;
    return answer;
  }
};

class ArbitrageViews : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    // clang-format off
    static const T_IoViewObject kRows[] = {
      T_IoViewObject(33377, 0, 0, u"套利K线图", u"套利K線圖", u"套利K线图", u"利", u"", u"IoViewKLineArbitrage", 4,
                     RUNTIME_CLASS(CTestKLineArbitrage), 0, -1),
      T_IoViewObject(33400, 0, 0, u"套利分时图", u"套利分時圖", u"套利分时图", u"利", u"", u"IoViewTrendArbitrage", 4,
                     RUNTIME_CLASS(CTestTrendArbitrage), 0, -1),
      T_IoViewObject(33399, 0, 1, u"套利报价表", u"套利報價表", u"套利报价表", u"利", u"", u"IoViewReportArbitrage", 4,
                     RUNTIME_CLASS(CTestReportArbitrage), 0, -1),
      T_IoViewObject(33376, 0, 0, u"阶段排行", u"階段排行", u"阶段排行", u"阶", u"", u"IoViewPhaseSort", 4,
                     RUNTIME_CLASS(CTestPhaseSort), 0, -1),
      T_IoViewObject(33367, 0, 1, u"板块列表", u"板塊列表", u"板块列表", u"板", u"", u"IoViewBlockReport", 4,
                     RUNTIME_CLASS(CTestBlockReport), 0, -1),
      T_IoViewObject(33352, 0, 0, u"Ｋ线分析", u"Ｋ線分析", u"Ｋ线分析", u"K", u"", u"IoViewKLine", 1,
                     RUNTIME_CLASS(CIoViewKLine), 0, -1),
    };
    // clang-format on
    CFaceScheme::SetIoViewObjects(static_cast<int>(std::size(kRows)), kRows);
    // The ports are static on CMainFrame and point into this fixture, so they are set before a
    // test creates its frame and cleared again in TearDown.
    CMainFrame::SetArbitrageViewPort(&m_models);
    CMainFrame::SetPhaseSortViewPort(&m_sorts);
    g_arbBoxes.clear();
    g_boxAnswer = IDOK;
    SetMessageBoxFront(RecordArbBox);
    for (CMerch* m : {&m_a, &m_b, &m_c}) m->m_pMarket = &m_market;
    // Three different names make the show name, such as "Halvor/Ormand", tell which merchs are in
    // a pair and in which order.
    m_a.m_StrMerchName = u"Halvor";
    m_b.m_StrMerchName = u"Ormand";
    m_c.m_StrMerchName = u"Quillby";
    m_a.m_StrMerchCode = u"710001";
    m_b.m_StrMerchCode = u"710002";
    m_c.m_StrMerchCode = u"710003";
  }
  // Undoes the static hooks, which would otherwise outlive the fixture and the lambdas' captured
  // locals. Deleting the manager's instance drops the models a test added, so the next test starts
  // from an empty list.
  void TearDown() override {
    CMainFrame::SetArbitrageViewPort(nullptr);
    CMainFrame::SetPhaseSortViewPort(nullptr);
    CMainFrame::SetDialogRunner(nullptr);
    CDlgArbitrage::SetFormulaRunner(nullptr);
    SetChooseMerchsByDialog(nullptr);
    SetMessageBoxFront(nullptr);
    MainFrameTest::TearDown();
    CArbitrageManage::DelInstance();
  }
  // Legs A and B alone are set; the rest keeps the defaults of CArbitrage, which the model dialog
  // test relies on when it compares with ==.
  CArbitrage Pair(CMerch* pA, CMerch* pB) {
    CArbitrage arb;
    arb.m_MerchA.m_pMerch = pA;
    arb.m_MerchB.m_pMerch = pB;
    return arb;
  }
  CModels m_models;
  CPhaseSorts m_sorts;
  // The order of these members matters: the market is built from the breed and the merchs from the
  // market, and destruction runs the other way round.
  CBreed m_breed;
  CMarket m_market{m_breed};
  CMerch m_a{m_market}, m_b{m_market}, m_c{m_market};
};

// Both views sit on one page, so the frame has to pick the partner of the view it is called with.
// The model travels through the port: read from the source view, set on the other.
TEST_F(ArbitrageViews, TheContentSwitchGoesFromTheKLineToTheTrendOfItsGroupAndBack) {
  ASSERT_TRUE(CreateFrame());
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  CTestView* kline = AddView(PaneOf(page), RUNTIME_CLASS(CTestKLineArbitrage));
  CTestView* trend = AddView(PaneOf(page), RUNTIME_CLASS(CTestTrendArbitrage));
  ASSERT_TRUE(kline && trend);
  m_models.held[kline] = Pair(&m_a, &m_b);

  // The empty model makes the frame ask the source view for its own.
  m_pFrame->SwitchArbitrageView(CArbitrage(), kline);
  ASSERT_EQ(m_models.given.size(), 1u);
  EXPECT_EQ(m_models.given[0].first, trend);
  EXPECT_EQ(m_models.given[0].second, CString(u"Halvor/Ormand"));
  // and back: the trend's model goes to the K-line view
  m_models.held[trend] = Pair(&m_b, &m_c);
  m_pFrame->SwitchArbitrageView(CArbitrage(), trend);
  ASSERT_EQ(m_models.given.size(), 2u);
  EXPECT_EQ(m_models.given[1].first, kline);
  EXPECT_EQ(m_models.given[1].second, CString(u"Ormand/Quillby"));

  // another command counts as the K-line view; a given model wins over the view's
  m_pFrame->ShowArbitrageView(12345, Pair(&m_c, &m_a), trend);
  ASSERT_EQ(m_models.given.size(), 3u);
  EXPECT_EQ(m_models.given[2].first, kline);
  EXPECT_EQ(m_models.given[2].second, CString(u"Quillby/Halvor"));
}

// The page starts with a K-line view alone; the report the test then finds was opened by the frame
// for the call.
TEST_F(ArbitrageViews, TheReportSelectsTheModelAndAMissingViewComesWithItsPage) {
  ASSERT_TRUE(CreateFrame());
  CMPIChildFrame* page = OpenPage(1);
  CTestView* kline = AddView(PaneOf(page), RUNTIME_CLASS(CTestKLineArbitrage));
  ASSERT_NE(kline, nullptr);
  EXPECT_TRUE(m_pFrame->ShowArbitrageReport(Pair(&m_a, &m_b), kline));
  // 33399 is the command id of the report row in SetUp, so a non-null result means that a report
  // view now exists.
  CIoViewBase* report = m_pFrame->FindIoViewByCmd(33399, nullptr, false, false, -1);
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(m_models.selected.size(), 1u);
  EXPECT_EQ(m_models.selected[0].first, report);
  // an empty model selects nothing, and the report gets no model as a target
  EXPECT_TRUE(m_pFrame->ShowArbitrageReport(CArbitrage(), report));
  EXPECT_EQ(m_models.selected.size(), 1u);
  // The report is the target here, and given stays empty: models reach it through SelectArbitrage,
  // not SetArbitrage.
  m_pFrame->ShowArbitrageView(33399, Pair(&m_a, &m_b), report);
  EXPECT_TRUE(m_models.given.empty());
}

// The feature menu's 套利: the models held show in their report with the
// first chosen (F5 there goes to its K-line); with none, the dialog makes the first.
TEST_F(ArbitrageViews, TheMenusArbitrageShowsTheModelsReportOrMakesTheFirst) {
  ASSERT_TRUE(CreateFrame());
  CMPIChildFrame* page = OpenPage(1);
  CTestView* plain = AddView(PaneOf(page), RUNTIME_CLASS(CTestView));
  ASSERT_NE(plain, nullptr);
  int dialogs = 0;
  // Counts the model dialog alone but cancels whatever dialog comes up, so nothing waits for
  // input.
  CMainFrame::SetDialogRunner([&](CDialog& d) -> INT_PTR {
    if (dynamic_cast<CDlgArbitrage*>(&d)) ++dialogs;
    return IDCANCEL;
  });
  // Makes the plain view the active one before the command is sent; it holds no model that the
  // command could start from.
  plain->ActivateIoView(CString());
  m_pFrame->SendMessage(WM_COMMAND, 2302, 0);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(m_pFrame->FindIoViewByCmd(33399, nullptr, false, false, -1), nullptr);  // cancelled: no report

  // Two models are needed to show that the first is the one selected; the expected name below is
  // that of the pair added first.
  ASSERT_TRUE(CArbitrageManage::Instance()->AddArbitrage(Pair(&m_a, &m_b)));
  ASSERT_TRUE(CArbitrageManage::Instance()->AddArbitrage(Pair(&m_b, &m_c)));
  plain->ActivateIoView(CString());
  m_pFrame->SendMessage(WM_COMMAND, 2302, 0);
  // Still one: with models in the manager the command goes straight to the report.
  EXPECT_EQ(dialogs, 1);
  CIoViewBase* report = m_pFrame->FindIoViewByCmd(33399, nullptr, false, false, -1);
  ASSERT_NE(report, nullptr);
  // Guards the back() calls below, which are undefined on an empty vector.
  ASSERT_FALSE(m_models.selected.empty());
  EXPECT_EQ(m_models.selected.back().first, report);
  EXPECT_EQ(m_models.selected.back().second, CString(u"Halvor/Ormand"));

  // F5 on the report: the chosen model's K-line
  m_models.held[report] = Pair(&m_a, &m_b);
  // No K-line view was added by the test, so the switch has to bring one up before it can pass the
  // model on.
  EXPECT_TRUE(m_pFrame->SwitchChartPage(report));
  ASSERT_FALSE(m_models.given.empty());
  CIoViewBase* kline = m_pFrame->FindIoViewByCmd(33377, nullptr, false, false, -1);
  ASSERT_NE(kline, nullptr);
  EXPECT_EQ(m_models.given.back().first, kline);
  EXPECT_EQ(m_models.given.back().second, CString(u"Halvor/Ormand"));
}

// The same dialog serves two cases, told apart by the active view: without a model it opens in new
// mode and OK leads to the report, with one it opens in edit mode and the open views stay as they
// are.
TEST_F(ArbitrageViews, TheModelDialogEditsTheActiveViewsModelOrMakesANewOneAndShowsTheReport) {
  ASSERT_TRUE(CreateFrame());
  CMPIChildFrame* page = OpenPage(1);
  CTestView* plain = AddView(PaneOf(page), RUNTIME_CLASS(CTestView));
  ASSERT_NE(plain, nullptr);
  // One entry per dialog run: whether it was in new mode, and the show name of the model it
  // started with.
  std::vector<std::pair<bool, CString>> runs;
  INT_PTR answer = IDOK;
  CMainFrame::SetDialogRunner([&](CDialog& d) -> INT_PTR {
    auto* dlg = dynamic_cast<CDlgArbitrage*>(&d);
    if (!dlg) return IDCANCEL;
    // Noted before the answer is returned, while the dialog object still exists.
    runs.emplace_back(dlg->IsNewMode(), dlg->GetEditedArbitrage().GetShowName());
    return answer;
  });
  plain->ActivateIoView(CString());
  m_pFrame->SendMessage(WM_COMMAND, 46079, 0);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].first);  // no arbitrage view: a new model
  EXPECT_NE(m_pFrame->FindIoViewByCmd(33399, nullptr, false, false, -1), nullptr);  // OK showed the report

  CMPIChildFrame* second = OpenPage(2);
  CTestView* kline = AddView(PaneOf(second), RUNTIME_CLASS(CTestKLineArbitrage));
  ASSERT_NE(kline, nullptr);
  m_models.held[kline] = Pair(&m_a, &m_c);
  // Activation decides the mode: from here on the active view has a model in the port.
  kline->ActivateIoView(CString());
  // The first half has already opened a report, so the count before the edit is the measure, not
  // zero.
  const int reports = [&] {
    CArray<CIoViewBase*> all;
    m_pFrame->FindIoViewsByCmd(all, 33399, nullptr, false, -1);
    return static_cast<int>(all.GetSize());
  }();
  m_pFrame->SendMessage(WM_COMMAND, 46894, 0);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_FALSE(runs[1].first);  // edit mode with the view's model
  EXPECT_EQ(runs[1].second, CString(u"Halvor/Quillby"));
  CArray<CIoViewBase*> after;
  m_pFrame->FindIoViewsByCmd(after, 33399, nullptr, false, -1);
  EXPECT_EQ(after.GetSize(), reports);  // editing opens no report
}

// Three runs in turn: without a port, with a cancelled dialog and with an accepted one. The order
// matters, because the second expects that no phase-sort view is open yet.
TEST_F(ArbitrageViews, ThePhaseSortStartsFromTheDefaultsOrTheOpenViewAndACancelChangesNothing) {
  ASSERT_TRUE(CreateFrame());
  CMainFrame::SetPhaseSortViewPort(nullptr);
  EXPECT_FALSE(m_pFrame->ShowPhaseSort(nullptr));  // no dialog: nothing runs
  CMainFrame::SetPhaseSortViewPort(&m_sorts);

  m_sorts.answer = false;
  EXPECT_FALSE(m_pFrame->ShowPhaseSort(nullptr));
  ASSERT_EQ(m_sorts.asked.size(), 1u);
  // A default-constructed parameter set gives the expected block id. The dates are checked as a
  // span of at least 30 days instead, so the test does not depend on the day it runs.
  const T_PhaseSortParam defaults;
  EXPECT_EQ(m_sorts.asked[0].m_iBlockId, defaults.m_iBlockId);
  EXPECT_EQ((m_sorts.asked[0].m_TimeEnd - m_sorts.asked[0].m_TimeStart).GetDays() >= 30, true);
  EXPECT_EQ(m_pFrame->FindIoViewByCmd(33376, nullptr, false, false, -1), nullptr);  // cancelled: no view

  m_sorts.answer = true;
  EXPECT_TRUE(m_pFrame->ShowPhaseSort(nullptr));
  CIoViewBase* view = m_pFrame->FindIoViewByCmd(33376, nullptr, false, false, -1);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(m_sorts.held.count(view), 1u);
  // Type 2 is set by the port's dialog alone, so finding it here shows that the edited parameters,
  // not the starting ones, reached the new view.
  EXPECT_EQ(m_sorts.held[view].m_eSortType, 2);
  // One accepted run selects the block tab once; the cancelled run added nothing to the count.
  EXPECT_EQ(m_sorts.tabs, 1);
}

TEST_F(ArbitrageViews, HotBlocksSortTheBlockReportAndTheKLineHotKeyCyclesThePeriod) {
  // One object implements both ports, so sorts and cycles are counted side by side. The indicator
  // methods are there to satisfy the interface and do nothing.
  struct CPorts : CMainFrame::IBlockReportPort, CMainFrame::IKLineIndicatorPort {
    std::vector<std::pair<int, int>> sorts;
    int cycles = 0;
    void SortByDefaultColumn(CIoViewBase*, int iColumn, int iDirection) override {
      sorts.emplace_back(iColumn, iDirection);
    }
    std::vector<CString> GetIndicatorNames(CIoViewBase*) override { return {}; }
    void ChangeIndex(CIoViewBase*, const CString&, const CString&) override {}
    void AddIndicator(CIoViewBase*, const CString&) override {}
    void CycleKLinePeriod(CIoViewBase*) override { ++cycles; }
  } ports;
  CMainFrame::SetBlockReportPort(&ports);
  CMainFrame::SetKLineIndicatorPort(&ports);
  ASSERT_TRUE(CreateFrame());
  CMPIChildFrame* page = OpenPage(1);
  CTestView* blocks = AddView(PaneOf(page), RUNTIME_CLASS(CTestBlockReport));
  CTestView* kline = AddView(PaneOf(page), RUNTIME_CLASS(CIoViewKLine));
  ASSERT_TRUE(blocks && kline);
  m_pFrame->ShowHotBlocks();
  // Exactly one sort, by column 2 with direction 1.
  EXPECT_EQ(ports.sorts, (std::vector<std::pair<int, int>>{{2, 1}}));
  // A command of -1 means the period change: it goes through the port and leaves the view's own
  // command list empty.
  m_pFrame->SendKLineCommand(-1);
  EXPECT_EQ(ports.cycles, 1);
  EXPECT_TRUE(kline->commands.empty());
  m_pFrame->SendKLineCommand(46055);
  // Lets queued messages be handled before the view's list is checked.
  Pump(20);
  EXPECT_EQ(kline->commands, std::vector<UINT>{46055});
  EXPECT_EQ(ports.cycles, 1);
  // The ports object is a local and TearDown does not reset these two pointers, so they are
  // cleared here before it goes out of scope.
  CMainFrame::SetBlockReportPort(nullptr);
  CMainFrame::SetKLineIndicatorPort(nullptr);
}

// The model dialog run modally and driven from inside.
class CDrivenArbitrage : public CDlgArbitrage {
 public:
  // The test's script. It runs inside DoModal, and the dialog passes itself in so that the script
  // can press its buttons.
  std::function<void(CDrivenArbitrage&)> m_OnOpen;

 protected:
  BOOL OnInitDialog() override {
    // The base class goes first: the script reads controls that have to be created and filled by
    // then.
    const BOOL r = CDlgArbitrage::OnInitDialog();
    if (m_OnOpen) m_OnOpen(*this);
    return r;
  }
};

CString Text(CWnd& d, UINT id) {
  CString s;
  d.GetDlgItemText(id, s);
  return s;
}

// Walks through the refusals one by one and ends with a valid model. Each refused OK leaves the
// dialog open for the next step, and the boxes recorded on the way give the order of the checks.
TEST_F(ArbitrageViews, ANewModelIsCheckedInOrderAndThenAdded) {
  // What the merch chooser returns next. The lambda holds it by reference, so the script changes
  // it between calls; an empty list counts as a cancelled choice.
  std::vector<CMerch*> next;
  SetChooseMerchsByDialog([&](std::vector<CMerch*>& out, int, CMerch*, CWnd*) {
    out = next;
    return !next.empty();
  });
  CDrivenArbitrage dlg;
  dlg.SetArbitrage(true, nullptr);
  dlg.m_OnOpen = [&](CDrivenArbitrage& d) {
    CWnd* model = d.GetDlgItem(1471);
    EXPECT_EQ(model->SendMessage(CB_GETCURSEL), 0);
    char16_t shown[64] = {};
    model->SendMessage(CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(shown));
    EXPECT_EQ(CString(shown), CString(u"两腿套利"));
    // The style bit is read because IsWindowVisible also asks the parent, and the dialog itself is
    // not shown yet while OnInitDialog runs.
    EXPECT_FALSE((d.GetDlgItem(1475)->GetStyle() & WS_VISIBLE) != 0);
    EXPECT_EQ(Text(d, 1479), CString(u"3"));
    // the decimals outside 1-4 turn into 2 at once
    for (const char16_t* typed : {u"0", u"5", u"9"}) {
      d.SetDlgItemText(1479, typed);
      EXPECT_EQ(Text(d, 1479), CString(u"2")) << CStringA(CString(typed)).GetString();
    }
    // The upper end of the range is kept as typed; this 4 is also the value expected in the saved
    // model.
    d.SetDlgItemText(1479, u"4");
    EXPECT_EQ(Text(d, 1479), CString(u"4"));
    // the butterfly shows leg C, two legs hide it again
    model->SendMessage(CB_SETCURSEL, 1);
    // CB_SETCURSEL does not send CBN_SELCHANGE, so the notice that a user's choice would cause is
    // sent by hand.
    d.SendMessage(WM_COMMAND, MAKEWPARAM(1471, CBN_SELCHANGE), reinterpret_cast<LPARAM>(model->m_hWnd));
    EXPECT_TRUE((d.GetDlgItem(1464)->GetStyle() & WS_VISIBLE) != 0);
    model->SendMessage(CB_SETCURSEL, 0);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(1471, CBN_SELCHANGE), reinterpret_cast<LPARAM>(model->m_hWnd));
    EXPECT_FALSE((d.GetDlgItem(1464)->GetStyle() & WS_VISIBLE) != 0);

    // Sent, not posted, so the check has run and its box is recorded before the next step.
    d.SendMessage(WM_COMMAND, IDOK, 0);  // no leg A
    d.EditLegFormula(0);                 // a formula needs a merch first
    next = {&m_a};
    d.ChooseLegMerch(0);
    next = {&m_a, &m_b};
    // Leg B stays empty, which the next OK proves by asking for it.
    d.ChooseLegMerch(1);  // two merchs: ignored
    d.SendMessage(WM_COMMAND, IDOK, 0);  // no leg B
    next = {&m_a};
    d.ChooseLegMerch(1);
    // Leg B now holds the merch of leg A, so this OK passes the two checks for missing legs and
    // stops at the one for duplicates.
    d.SendMessage(WM_COMMAND, IDOK, 0);  // the same merch twice
    next = {&m_b};
    d.ChooseLegMerch(1);
    // the leg keeps its role beside the merch's name
    const auto caption = [](const char16_t* role, CMerch& m) {
      return LgConvertTS(role) + u" " + CUtilTool::GetInistance().GetMerchNameUseLanguage(m, EGMMDispFirst);
    };
    EXPECT_EQ(Text(d, 1473), caption(u"A多", m_a));
    EXPECT_EQ(Text(d, 1474), caption(u"B空", m_b));
    // Posted, so that the final OK is handled by the modal loop after OnInitDialog has returned.
    d.PostMessage(WM_COMMAND, IDOK, 0);
  };
  ASSERT_EQ(dlg.DoModal(), IDOK);
  // the message box shows them in the script in force
  const std::vector<CString> want = {LgConvertTS(u"请选择商品(A多)"), LgConvertTS(u"请先选择商品"),
                                     LgConvertTS(u"请选择商品(B空)"), LgConvertTS(u"不能选择重复商品!")};
  // The whole list is compared, so an extra box, for instance for the ignored pair of merchs,
  // would fail the test as well.
  EXPECT_EQ(g_arbBoxes, want);
  std::vector<CArbitrage> held;
  CArbitrageManage::Instance()->GetArbitrageDatas(held);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_TRUE(held[0] == Pair(&m_a, &m_b));
  EXPECT_EQ(held[0].m_iSaveDec, 4);
}

// Starts from a butterfly with formulas on legs A and C, and turns it into a two-leg model without
// formulas. The manager must end up with that one changed model, not with a second beside it.
TEST_F(ArbitrageViews, EditingKeepsOrDropsALegFormulaAndModifiesTheHeldModel) {
  CArbitrage before = Pair(&m_a, &m_b);
  before.m_eArbitrage = EABThreeMerch;
  before.m_MerchC.m_pMerch = &m_c;
  before.m_MerchA.m_pFormula = new CArbitrageFormula;
  before.m_MerchA.m_pFormula->SetFormula(u"2*x");
  // The other merchs a formula refers to are kept beside its text, so both have to go when the
  // formula is dropped.
  before.m_MerchA.m_aOtherMerch = {&m_b};
  before.m_MerchC.m_pFormula = new CArbitrageFormula;
  before.m_MerchC.m_pFormula->SetFormula(u"3*y");
  ASSERT_TRUE(CArbitrageManage::Instance()->AddArbitrage(before));
  std::vector<CMerch*> next;
  SetChooseMerchsByDialog([&](std::vector<CMerch*>& out, int, CMerch*, CWnd*) {
    out = next;
    return true;
  });
  // the leg-formula dialog answers with a new text for leg B
  CDlgArbitrage::SetFormulaRunner([](CDlgArbiFormular& f) {
    CArbitrageFormula made;
    made.SetFormula(u"(1+1)");
    f.InitFormula(nullptr, &made, {});
    return f.GetFormulaText().IsEmpty() ? IDCANCEL : IDOK;
  });
  CDrivenArbitrage dlg;
  // False means edit mode: the dialog starts from this model, which the manager already holds.
  dlg.SetArbitrage(false, &before);
  dlg.m_OnOpen = [&](CDrivenArbitrage& d) {
    // Entry 1 is the three-leg model, and leg C's controls are shown from the start.
    EXPECT_EQ(d.GetDlgItem(1471)->SendMessage(CB_GETCURSEL), 1);
    EXPECT_TRUE((d.GetDlgItem(1475)->GetStyle() & WS_VISIBLE) != 0);
    EXPECT_EQ(Text(d, 1465), CString(u"2*x"));
    EXPECT_EQ(Text(d, 1467), CString(u"3*y"));
    next = {&m_a};
    d.ChooseLegMerch(0);  // the same merch keeps the formula
    EXPECT_EQ(Text(d, 1465), CString(u"2*x"));
    next = {&m_c};
    d.ChooseLegMerch(0);  // another merch drops it, and the merchs it named
    EXPECT_TRUE(Text(d, 1465).IsEmpty());
    EXPECT_TRUE(d.GetEditedArbitrage().m_MerchA.m_aOtherMerch.empty());
    // Going back to the first merch does not bring the old formula back; the saved leg A is
    // expected to have none.
    next = {&m_a};
    d.ChooseLegMerch(0);
    // back to two legs: leg C goes at OK
    d.GetDlgItem(1471)->SendMessage(CB_SETCURSEL, 0);
    d.PostMessage(WM_COMMAND, IDOK, 0);
  };
  ASSERT_EQ(dlg.DoModal(), IDOK);
  std::vector<CArbitrage> held;
  CArbitrageManage::Instance()->GetArbitrageDatas(held);
  // One entry means that the held model was changed in place.
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].m_eArbitrage, EABTwoMerch);
  EXPECT_EQ(held[0].m_MerchC.m_pMerch, nullptr);
  EXPECT_EQ(held[0].m_MerchC.m_pFormula, nullptr);
  EXPECT_EQ(held[0].m_MerchA.m_pFormula, nullptr);
  EXPECT_TRUE(g_arbBoxes.empty());
}

// Covers the value series behind a formula and then the formula dialog, which is run twice: once
// with an empty text and once with a text that does not parse.
TEST_F(ArbitrageViews, TheLegFormulaDialogStartsWithTheLegAndRefusesABadFormula) {
  // the series variable: grows to the last index, unset values read as none
  CArbitrageFormulaVariableVar var;
  float value = 0;
  EXPECT_FALSE(var.GetValueAt(0, value));
  // The last index is inclusive: 4 gives five places, 0 to 4.
  var.SetLastIndex(4);
  EXPECT_TRUE(var.SetValueAt(2, 1.5f));
  EXPECT_EQ(var.GetCount(), 5u);
  // Index 3 lies within the range but was never written, so it reads as no value rather than as 0.
  EXPECT_FALSE(var.GetValueAt(3, value));
  EXPECT_TRUE(var.GetValueAt(2, value));
  EXPECT_EQ(value, 1.5f);
  // Writing past the last index is refused; the series grows through SetLastIndex, not through a
  // write.
  EXPECT_FALSE(var.SetValueAt(5, 1.f));

  struct CDriven : CDlgArbiFormular {
    std::function<void(CDriven&)> m_OnOpen;
    BOOL OnInitDialog() override {
      const BOOL r = CDlgArbiFormular::OnInitDialog();
      if (m_OnOpen) m_OnOpen(*this);
      return r;
    }
  };
  {
    CDriven dlg;
    // A merch without an earlier formula: the edit box opens with the merch's variable name as the
    // start of the text.
    dlg.InitFormula(&m_a, nullptr, {});
    dlg.m_OnOpen = [&](CDriven& d) {
      EXPECT_EQ(Text(d, 1476), m_a.GetMerchCodeVarName());  // named by market and code
      DWORD from = 0, to = 0;
      // Start and end of the selection both equal the length of the name: nothing is selected and
      // the caret stands behind it, ready for typing on.
      d.GetDlgItem(1476)->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
      EXPECT_EQ(from, static_cast<DWORD>(m_a.GetMerchCodeVarName().GetLength()));
      EXPECT_EQ(to, from);
      d.SetDlgItemText(1476, u"");
      d.PostMessage(WM_COMMAND, IDOK, 0);  // empty: no check
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.GetFormulaText().IsEmpty());
    EXPECT_TRUE(g_arbBoxes.empty());
  }
  {
    CDriven dlg;
    dlg.InitFormula(&m_a, nullptr, {});
    // The box asks about the bad formula, and the answer decides: No returns to the dialog, Yes
    // closes it as cancelled.
    g_boxAnswer = IDNO;
    dlg.m_OnOpen = [&](CDriven& d) {
      // The right operand is missing, so the formula cannot be parsed.
      d.SetDlgItemText(1476, u"2 *");
      d.SendMessage(WM_COMMAND, IDOK, 0);  // No: the dialog stays
      EXPECT_TRUE(::IsWindow(d.m_hWnd));
      EXPECT_EQ(Text(d, 1476), CString(u"2 *"));
      // Changed while the dialog is open, so the same text gets the other answer at the second OK.
      g_boxAnswer = IDYES;
      d.PostMessage(WM_COMMAND, IDOK, 0);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // One box per OK: the text is checked again each time, and the bad formula never ends in IDOK.
    ASSERT_EQ(g_arbBoxes.size(), 2u);
    EXPECT_EQ(g_arbBoxes[0].Find(u"公式非法"), 0);
  }
}

}  // namespace
