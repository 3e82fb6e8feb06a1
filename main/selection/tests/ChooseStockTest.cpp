// Condition screening over the real data centre logged in to the loopback
// quote server, with day bars the server sent kept in the offline store: the
// validation order, the pending parameter values, runs combined by AND and
// OR, a stop that still offers its results, the schemes' file, and the
// frame's commands that open the dialog.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "GoldenImage.h"
#include "AbsDataManager.h"
#include "BlockManager.h"
#include "DialogLabels.h"
#include "DlgAddToBlock.h"
#include "DlgChooseStock.h"
#include "DlgDownLoad.h"
#include "FormulaLib.h"
#include "FormularContent.h"
#include "GoldenImage.h"
#include "KLine.h"
#include "Language.h"
#include "Merch.h"
#include "MmiReqQuote.h"
#include "OfflineBars.h"
#include "PathFactory.h"
#include "SelStockScheme.h"
#include "SelectionInstall.h"
#include "SelectionTestSupport.h"
#include "TextCoding.h"
#include "WindowInput.h"

namespace {

namespace fs = std::filesystem;

// Conditions whose outcome does not depend on the market: always, never, and one with four parameters.
constexpr const char* kFormulas =
    R"(<?xml version="1.0" encoding="utf-8" ?>
<XMLDATA version="1.0.0.1" app="qintor" data="index" readonly="0">
  <group1 name="条件选股" type="2">
    <group2 name="测试条件">
      <index name="收阳" desc="价在零上" type="2" flag="2127871" stock="0" often="0" rename="0" text="CLOSE&gt;N;" explain="收盘价高于N。">
        <para name="n" desc="下限" note="元" max="100000" min="0" default="0" v4="0" />
      </index>
      <index name="负价" desc="价在零下" type="2" flag="2127871" stock="0" often="0" rename="0" text="CLOSE&lt;N;" explain="">
        <para name="n" desc="上限" note="" max="100000" min="0" default="0" v4="0" />
      </index>
      <index name="四参" desc="四个参数" type="2" flag="2127871" stock="0" often="0" rename="0" text="CLOSE&gt;A+B+C+D;" explain="">
        <para name="a" desc="甲" note="" max="10" min="0" default="1" v4="0" />
        <para name="b" desc="乙" note="" max="10" min="0" default="2" v4="0" />
        <para name="c" desc="丙" note="" max="10" min="0" default="3" v4="0" />
        <para name="d" desc="丁" note="" max="10" min="0" default="4" v4="0" />
      </index>
    </group2>
  </group1>
</XMLDATA>)";

class ChooseStock : public seltest::SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    // the installation's default language (simplified script)
    m_language = CLanguage::GetInistance().m_iLanguageId;
    CLanguage::GetInistance().m_iLanguageId = 2052;
    const fs::path sys = InstallDir() / "screen-sys.xml";
    std::ofstream(sys, std::ios::binary) << kFormulas;
    CFormulaLib::DelInstance();
    CFormulaLib::instance()->LoadFrom(qtstr::FromUtf8(sys.string()), CString(), CString(), CString(), CString(),
                                      CString(), CString());
    LoadBlocks("<block name='我的自选' hotkey='wdzx' color='11755318' head='20' server='0'>" + MerchXml(Merch(0)) +
               MerchXml(Merch(1)) + "</block><block name='短线观察' hotkey='dxgc' color='11755318' head='3' server='0'></block>");
  }
  void TearDown() override {
    for (auto& d : m_dialogs)
      if (d->m_hWnd) d->DestroyWindow();
    m_dialogs.clear();
    CFormulaLib::DelInstance();
    CLanguage::GetInistance().m_iLanguageId = m_language;
    SelectionTest::TearDown();
  }
  int m_language = -1;
  static std::string MerchXml(CMerch* m) {
    return "<merch market='" + std::to_string(m->m_iMarketId) + "' code='" + qtstr::ToUtf8(m->m_StrMerchCode) + "'/>";
  }
  CDlgChooseStock& Open() {
    m_dialogs.push_back(std::make_unique<CDlgChooseStock>(nullptr));
    CDlgChooseStock& d = *m_dialogs.back();
    EXPECT_TRUE(d.Create(CDlgChooseStock::IDD, m_pFrame));
    return d;
  }
  // The formula of that name chosen in the list, as a click chooses it.
  static void Pick(CDlgChooseStock& d, const char16_t* pszName) {
    auto* list = static_cast<CComboBox*>(d.GetDlgItem(CDlgChooseStock::kIdFormulas));
    for (int r = 0; r < list->GetCount(); ++r)
      if (static_cast<CFormularContent*>(list->GetItemDataPtr(r))->m_StrName == pszName) list->SetCurSel(r);
    d.OnFormulaChanged();
  }
  static void Type(CDlgChooseStock& d, UINT nId, const char16_t* pszText) { d.SetDlgItemText(nId, pszText); }
  static CArray<CMerch*, CMerch*> Both(CMerch* a, CMerch* b) {
    CArray<CMerch*, CMerch*> m;
    m.Add(a);
    m.Add(b);
    return m;
  }
  static T_Block Block(const char16_t* pszName) { return *CUserBlockManager::Instance()->GetBlock(pszName); }
  // Day bars of a merch asked from the server until the offline store holds them.
  bool StoredBars(CMerch* m) {
    CAbsCenterManager& c = m_pHarness->Center();
    CMmiReqMerchKLine req;
    req.m_iMarketId = m->m_iMarketId;
    req.m_StrMerchCode = m->m_StrMerchCode;
    req.m_eKLineType = EKTBDay;
    req.m_eReqTimeType = ERTYCountBefore;
    req.m_TimeSpecify = c.GetServerTime();
    req.m_iCount = 30;
    c.RequestData(&req);
    c.CommitRequests();
    CArray<CKLine> bars;
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          mftest::Pump(2);
          return ReadOfflineBars(*c.GetDataManager(), m->m_iMarketId, m->m_StrMerchCode, EKTBDay, 0, -1, bars) &&
                 bars.GetSize() >= 10;
        },
        60000);
  }
  // The last message shown, empty for none.
  static CString LastSaid() { return s_said.empty() ? CString() : s_said.back(); }
  // Runs and answers the download question (when asked) with No.
  void Run(CDlgChooseStock& d) {
    const size_t before = s_said.size();
    s_answers = {IDNO};
    d.OnRun();
    const bool asked = s_said.size() > before && s_said[before].Find(seltest::Said(u"是否下载")) >= 0;
    if (!asked) s_answers.clear();
  }
  bool WaitIdle(CDlgChooseStock& d) {
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          mftest::Pump(2);
          return !d.IsRunning();
        },
        60000);
  }
  std::string SchemeFileBytes() {
    const char* path = CPathFactory::GetSelectStockPath(m_pHarness->Center().GetUserName());
    std::ifstream in(path ? path : "", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::vector<std::unique_ptr<CDlgChooseStock>> m_dialogs;
};

TEST_F(ChooseStock, TheEarliestRefusalReportsAndPendingValuesAreChecked) {
  CDlgChooseStock& d = Open();
  ASSERT_EQ(d.GetPeriodIndex(), 0) << "reading the schemes resets the period index";
  auto* periods = static_cast<CComboBox*>(d.GetDlgItem(CDlgChooseStock::kIdPeriod));
  EXPECT_EQ(periods->GetCurSel(), 1) << "a period index 0 selects the day line";

  // a value outside its range at index 3 is reported as the 4th; a typed 0 changes nothing
  Pick(d, u"四参");
  Type(d, 1223, u"0");
  Type(d, 1260, u"11");
  d.OnAddCondition();
  EXPECT_EQ(LastSaid(), seltest::Said(u"第4 个参数非法"));
  EXPECT_TRUE(d.GetConditions().empty());
  Type(d, 1260, u"7");
  d.OnAddCondition();
  ASSERT_EQ(d.GetConditions().size(), 1u);
  EXPECT_EQ(d.GetConditions()[0]->m_aParams[0].m_fDefault, 1.f);
  EXPECT_EQ(d.GetConditions()[0]->m_aParams[3].m_fDefault, 7.f);
  EXPECT_EQ(CFormulaLib::instance()->GetFomular(u"四参")->m_aParams[3].m_fDefault, 4.f) << "only the copy changes";

  // the validation order: conditions, range, dates, N, target block
  d.OnDeleteCondition();
  auto* list = static_cast<CListBox*>(d.GetDlgItem(CDlgChooseStock::kIdConditions));
  list->SetCurSel(0);
  d.OnDeleteCondition();
  ASSERT_TRUE(d.GetConditions().empty());
  d.CheckDlgButton(CDlgChooseStock::kIdAdvanced, BST_CHECKED);
  d.OnAdvanced();
  d.OnDateMode();
  const CTime later(2031, 5, 20, 12, 0, 0), earlier(2031, 5, 10, 12, 0, 0);
  static_cast<CDateTimeCtrl*>(d.GetDlgItem(CDlgChooseStock::kIdBegin))->SetTime(&later);
  static_cast<CDateTimeCtrl*>(d.GetDlgItem(CDlgChooseStock::kIdEnd))->SetTime(&earlier);
  Type(d, CDlgChooseStock::kIdSignalCount, u"0");
  const struct {
    std::function<void()> step;
    const char16_t* refusal;
  } steps[] = {
      {[] {}, u"请设置选股条件."},
      {[&] {
         Pick(d, u"收阳");
         d.OnAddCondition();
       },
       u"请设置选股商品."},
      {[&] { d.SetRange(u"我的自选", -2, Both(Merch(0), Merch(1))); }, u"请设置正确的时间."},
      {[&] { static_cast<CDateTimeCtrl*>(d.GetDlgItem(CDlgChooseStock::kIdEnd))->SetTime(&later); },
       u"最近发出信号K 线根数非法"},
      {[&] { Type(d, CDlgChooseStock::kIdSignalCount, u"5"); }, u"请设置选股入板块!"},
  };
  // the block choice, offered before the last refusal, is cancelled
  int offered = 0;
  SetSelectionDialogRunner([&](CDialog& dlg) -> INT_PTR {
    if (dynamic_cast<CDlgAddToBlock*>(&dlg)) ++offered;
    return IDCANCEL;
  });
  for (const auto& s : steps) {
    s.step();
    Run(d);
    EXPECT_EQ(LastSaid(), seltest::Said(s.refusal));
    EXPECT_FALSE(d.IsRunning());
  }
  EXPECT_EQ(offered, 1) << "only a run lacking nothing but its block offers the choice";
  // chosen there, the run starts into that block
  SetSelectionDialogRunner([&](CDialog& dlg) -> INT_PTR {
    auto* choice = dynamic_cast<CDlgAddToBlock*>(&dlg);
    if (!choice) return IDCANCEL;
    choice->m_Result = Block(u"短线观察");
    return IDOK;
  });
  Run(d);
  EXPECT_TRUE(d.IsRunning());
  EXPECT_TRUE(WaitIdle(d));
  SetSelectionDialogRunner(nullptr);
}

TEST_F(ChooseStock, RunsCombineByAndOrOrAndOfferTheirResults) {
  ASSERT_TRUE(StoredBars(Merch(0)));
  ASSERT_TRUE(StoredBars(Merch(1)));
  const struct {
    int bAnd;
    int iSelected;
  } cases[] = {{1, 0}, {0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bAnd ? "AND" : "OR");
    CDlgChooseStock& d = Open();
    Pick(d, u"收阳");
    d.OnAddCondition();
    Pick(d, u"负价");
    d.OnAddCondition();
    d.CheckRadioButton(CDlgChooseStock::kIdAnd, CDlgChooseStock::kIdOr,
                       c.bAnd ? CDlgChooseStock::kIdAnd : CDlgChooseStock::kIdOr);
    c.bAnd ? d.OnAnd() : d.OnOr();
    d.SetRange(u"我的自选", -2, Both(Merch(0), Merch(1)));
    d.SetTarget(Block(u"短线观察"));
    const size_t said = s_said.size();
    Run(d);
    EXPECT_TRUE(d.IsRunning());
    EXPECT_FALSE(d.GetDlgItem(CDlgChooseStock::kIdDeleteCondition)->IsWindowEnabled())
        << "the worker reads the conditions";
    EXPECT_FALSE(d.GetDlgItem(CDlgChooseStock::kIdLoadScheme)->IsWindowEnabled());
    EXPECT_TRUE(d.GetDlgItem(CDlgChooseStock::kIdSaveSchemeAs)->IsWindowEnabled());
    s_answers = {IDYES};
    ASSERT_TRUE(WaitIdle(d));
    EXPECT_EQ(d.GetSelectedCount(), c.iSelected);
    EXPECT_TRUE(d.GetDlgItem(CDlgChooseStock::kIdDeleteCondition)->IsWindowEnabled());
    std::vector<CString> asked(s_said.begin() + static_cast<long>(said), s_said.end());
    if (c.iSelected == 0) {
      for (const CString& a : asked) EXPECT_EQ(a.Find(seltest::Said(u"本次筛选结果数")), -1) << "nothing is offered";
      SavePicture(d, "choose-stock-run.png");
    } else {
      // the question, then (this test's frame has only test views) the watch-list page's box
      ASSERT_FALSE(asked.empty());
      EXPECT_NE(std::find(asked.begin(), asked.end(), seltest::Said(u"本次筛选结果数2个商品，是否收入到板块【短线观察】中?")),
                asked.end());
      CArray<CMerch*, CMerch*> members;
      CUserBlockManager::Instance()->GetMerchsInBlock(u"短线观察", members);
      EXPECT_EQ(members.GetSize(), 2);
    }
  }
}

// Counts the user blocks' notices of changed merchs.
struct MerchNotices : CObserverUserBlock {
  int merchs = 0;
  void OnUserBlockUpdate(CSubjectUserBlock::E_UserBlockUpdate eKind) override {
    if (eKind == CSubjectUserBlock::EUBUMerch) ++merchs;
  }
};

TEST_F(ChooseStock, ResultsTakenIntoTheBlockAreAnnouncedAndStillThereAfterARestart) {
  ASSERT_TRUE(StoredBars(Merch(0)));
  ASSERT_TRUE(StoredBars(Merch(1)));
  MerchNotices notices;
  CUserBlockManager::Instance()->AddObserver(&notices);
  CDlgChooseStock& d = Open();
  EXPECT_EQ(d.GetProgress().GetShownText(), CString()) << "an idle bar shows no count";
  Pick(d, u"收阳");
  d.OnAddCondition();
  d.SetRange(u"我的自选", -2, Both(Merch(0), Merch(1)));
  d.SetTarget(Block(u"短线观察"));
  Run(d);
  s_answers = {IDYES};
  ASSERT_TRUE(WaitIdle(d));
  CUserBlockManager::Instance()->DelObserver(&notices);
  ASSERT_EQ(d.GetSelectedCount(), 2);
  EXPECT_EQ(d.GetProgress().GetShownText(), seltest::Said(u"选股完成"));
  // the finished run as the user sees it: both merchs selected, the progress line says the run is done
  EXPECT_TRUE(qtest::MatchesGolden(SavePicture(d, "choose-stock-result.png"), "term_selection/choose-stock-result",
                                   {16, 400}));
  for (const std::string& fault : qtest::LabelsThatDoNotFit(d.m_hWnd)) ADD_FAILURE() << fault;  // its texts of the run
  EXPECT_GE(notices.merchs, 1) << "the views showing the block learn of its new merchs";

  // the next run reads the user's file
  const CString path = CUserBlockManager::Instance()->GetFilePath();
  ASSERT_FALSE(path.IsEmpty());
  CUserBlockManager::Instance()->Reset();
  ASSERT_TRUE(CUserBlockManager::Instance()->Construct(m_pHarness->Center().GetUserName(),
                                                       &m_pHarness->Center().GetMerchManager()));
  EXPECT_EQ(CUserBlockManager::Instance()->GetFilePath(), path);
  CArray<CMerch*, CMerch*> members;
  ASSERT_TRUE(CUserBlockManager::Instance()->GetMerchsInBlock(u"短线观察", members));
  ASSERT_EQ(members.GetSize(), 2);
  EXPECT_TRUE(CUserBlockManager::Instance()->BeMerchInBlock(Merch(0), u"短线观察"));
  EXPECT_TRUE(CUserBlockManager::Instance()->BeMerchInBlock(Merch(1), u"短线观察"));
}

TEST_F(ChooseStock, AStoppedRunStillEndsWithItsOfferAndTheDialogStaysOpen) {
  CDlgChooseStock& d = Open();
  Pick(d, u"收阳");
  d.OnAddCondition();
  d.SetRange(u"我的自选", -2, Both(Merch(0), Merch(1)));
  d.SetTarget(Block(u"短线观察"));
  Run(d);
  ASSERT_TRUE(d.IsRunning());
  // close during the run, answering Yes: the worker stops, the dialog waits for the completion
  s_answers = {IDYES};
  d.SendMessage(WM_CLOSE);
  EXPECT_TRUE(::IsWindow(d.m_hWnd));
  ASSERT_TRUE(WaitIdle(d));
  CString run;
  d.GetDlgItemText(CDlgChooseStock::kIdRun, run);
  EXPECT_EQ(run, seltest::Said(u"执行选股"));
  EXPECT_TRUE(::IsWindow(d.m_hWnd));
}

// Escape (and Return) with a drop-down list open closes the list only: the
// window keeps its conditions; with no list open Escape closes the window.
TEST_F(ChooseStock, EscapeWithAListOpenClosesTheListOnly) {
  seltest::CModalDriver driver;
  bool seen = false, closedLast = false;
  std::vector<std::string> faults;
  driver.Post([&] {
    HWND h = seltest::ShowNow(seltest::FindDialog(u"条件选股"));
    seen = h != nullptr;
    if (!h) return;
    HWND formulas = ::GetDlgItem(h, CDlgChooseStock::kIdFormulas);
    auto press = [&](UINT key) {
      QtInjectKey(formulas, key, TRUE);
      QtInjectKey(formulas, key, FALSE);
      mftest::Pump(5);
    };
    for (UINT key : {VK_ESCAPE, VK_RETURN}) {
      ::SetFocus(formulas);
      press(VK_F4);
      if (!::SendMessageW(formulas, CB_GETDROPPEDSTATE, 0, 0)) faults.push_back("F4 opened no list");
      press(key);
      if (::SendMessageW(formulas, CB_GETDROPPEDSTATE, 0, 0)) faults.push_back("the list stayed open");
      if (!seltest::StillOpen(h)) {
        faults.push_back("key " + std::to_string(key) + " closed the window");
        return;
      }
    }
    press(VK_ESCAPE);  // no list open: the window closes
    closedLast = !seltest::StillOpen(h);
    if (!closedLast) ::SendMessageW(h, WM_CLOSE, 0, 0);
  });
  m_pFrame->SendMessage(WM_COMMAND, 33539u, 0);
  ASSERT_TRUE(seen);
  EXPECT_TRUE(faults.empty()) << faults.front();
  EXPECT_TRUE(closedLast) << "Escape without a list open closes the window";
}

TEST_F(ChooseStock, TheSchemeFileIsWrittenExactlyAndReadBack) {
  // the file form, byte for byte, with the escapes and a time past 2038
  CSelStockSchemeMap map;
  T_SelStockScheme& s = map[u"甲&<乙>\"'"];
  s.m_StrFormulaName = u"收阳";
  s.m_iPeriodRow = 1;
  s.m_iAnd = 1;
  s.m_Target.m_StrName = u"短线观察";
  s.m_StrRangeName = u"我的自选";
  s.m_Begin = CGmtTime(int64_t{2208988800});
  s.m_End = CGmtTime(int64_t{2209075200});
  s.m_iSignalCount = 5;
  CFormularContent* f = CFormulaLib::instance()->GetFomular(u"收阳")->Clone();
  f->m_aParams[0].m_fDefault = 12.5f;
  s.m_aConditions.push_back(f);
  const std::string want =
      "<?xml version =\"1.0\" encoding=\"utf-8\" ?> \n"
      "<XMLDATA version=\"1.0.1.0\" app = \"qintor\" data = \"selstock\" >\n"
      "<project prjname = \"甲&amp;&lt;乙&gt;&quot;&apos;\" prjsel = \"1\" >\n"
      "<flags fomularnow = \"收阳\" selCyc = \"1\" selCondition = \"1\" blockname = \"短线观察\" blocksrcname = "
      "\"我的自选\" advance = \"0\" timeCondition = \"0\" begintime = \"2208988800\" endtime = \"2209075200\" "
      "signalnums = \"5\"/>\n"
      "<selstockcondition>\n"
      "<formulars name = \"收阳\">\n"
      "<Params name = \"n\" value = \"12.5\"/>\n"
      "</formulars>\n"
      "</selstockcondition>\n"
      "</project>\n"
      "</XMLDATA>";
  EXPECT_EQ(qtstr::ToUtf8(selstock::WriteSchemes(map, u"甲&<乙>\"'")), want);
  CSelStockSchemeMap back;
  ASSERT_TRUE(selstock::ReadSchemes(want, back, CFormulaLib::instance(), &m_pHarness->Center().GetMerchManager()));
  ASSERT_EQ(back.count(u"甲&<乙>\"'"), 1u);
  const T_SelStockScheme& r = back[u"甲&<乙>\"'"];
  EXPECT_EQ(r.m_Begin.GetTime(), 2208988800);
  EXPECT_EQ(r.m_setRange, (std::set<CMerch*>{Merch(0), Merch(1)}));
  ASSERT_EQ(r.m_aConditions.size(), 1u);
  EXPECT_EQ(r.m_aConditions[0]->m_aParams[0].m_fDefault, 12.5f);
  selstock::FreeSchemes(map);
  selstock::FreeSchemes(back);

  // times of an older file kept in 32 bits read back the same moment
  const struct {
    const char* text;
    int64_t seconds;
  } times[] = {{"100", 100}, {"-2085978496", 2208988800}, {"2208988800", 2208988800}, {"", 0}};
  for (const auto& t : times) EXPECT_EQ(selstock::ParseTime(t.text), t.seconds) << t.text;

  // one dialog saves (twice under one name), the next reads and applies it
  {
    CDlgChooseStock& d = Open();
    Pick(d, u"四参");
    Type(d, 1254, u"9");
    d.OnAddCondition();
    d.SetRange(u"我的自选", -2, Both(Merch(0), Merch(1)));
    d.SetTarget(Block(u"短线观察"));
    d.OnOr();
    d.SaveSchemeUnder(u"早盘<试>");
    Type(d, CDlgChooseStock::kIdSignalCount, u"8");
    d.SaveSchemeUnder(u"早盘<试>");
    d.SaveSchemeUnder(u"");
    EXPECT_EQ(LastSaid(), seltest::Said(u"方案名称不能为空"));
    EXPECT_EQ(d.GetSchemes().size(), 1u);
    EXPECT_NE(SchemeFileBytes().find("prjname = \"早盘&lt;试&gt;\""), std::string::npos);
  }
  CDlgChooseStock& next = Open();
  ASSERT_EQ(next.GetSchemes().size(), 1u);
  next.ApplyScheme(u"早盘<试>");
  EXPECT_EQ(next.GetCurrentScheme(), CString(u"早盘<试>"));
  ASSERT_EQ(next.GetConditions().size(), 1u);
  EXPECT_EQ(next.GetConditions()[0]->m_aParams[1].m_fDefault, 9.f);
  EXPECT_EQ(next.GetSignalCount(), 8);
  EXPECT_EQ(next.GetAndFlag(), 0);
  EXPECT_EQ(next.GetRange().size(), 2u);
  EXPECT_EQ(next.GetTargetName(), CString(u"短线观察"));
  EXPECT_FALSE(next.DeleteScheme(u"早盘<试>"));
  EXPECT_EQ(LastSaid(), seltest::Said(u"不能删除当前方案"));
  SavePicture(next, "choose-stock-scheme.png");
}

// A scheme file whose names differ only by characters XML cannot hold (control
// bytes) reads as the file its save writes:
// saved and read again, the same schemes under the same names, written again
// to the same text (two names the writer made one lost a scheme at the next read).
TEST_F(ChooseStock, SchemeNamesReadAsTheirSaveGivesThemBack) {
  const std::string file =
      "<?xml version =\"1.0\" encoding=\"utf-8\" ?> \n"
      "<XMLDATA version=\"1.0.1.0\" app = \"qintor\" data = \"selstock\" >\n"
      "<project prjname = \"早盘\" prjsel = \"1\" >\n<flags signalnums = \"3\"/>\n</project>\n"
      "<project prjname = \"早盘\x0f\" prjsel = \"0\" >\n<flags signalnums = \"4\"/>\n</project>\n"
      "<project prjname = \"尾盘\" prjsel = \"0\" >\n<flags signalnums = \"5\"/>\n</project>\n"
      "<project prjname = \"\x01尾盘\x1f\" prjsel = \"0\" >\n<flags signalnums = \"6\"/>\n</project>\n"
      "</XMLDATA>";
  CMerchManager& merchs = m_pHarness->Center().GetMerchManager();
  CSelStockSchemeMap read, back;
  ASSERT_TRUE(selstock::ReadSchemes(file, read, CFormulaLib::instance(), &merchs));
  const std::string saved = qtstr::ToUtf8(selstock::WriteSchemes(read, u"早盘"));
  ASSERT_TRUE(selstock::ReadSchemes(saved, back, CFormulaLib::instance(), &merchs));
  ASSERT_EQ(back.size(), read.size());
  for (auto r = read.begin(), b = back.begin(); r != read.end(); ++r, ++b) {
    EXPECT_EQ(b->first, r->first) << qtstr::ToUtf8(r->first);
    EXPECT_EQ(b->second.m_iSignalCount, r->second.m_iSignalCount) << qtstr::ToUtf8(r->first);
  }
  EXPECT_EQ(qtstr::ToUtf8(selstock::WriteSchemes(back, u"早盘")), saved);
  // the later of two such names is the one kept, as for two equal names
  ASSERT_EQ(read.count(u"早盘"), 1u);
  EXPECT_EQ(read[u"早盘"].m_iSignalCount, 4);
  selstock::FreeSchemes(read);
  selstock::FreeSchemes(back);
}

TEST_F(ChooseStock, TheFramesCommandsOpenTheDialog) {
  for (UINT command : {33539u, 2306u}) {
    SCOPED_TRACE(command);
    seltest::CModalDriver driver;
    bool seen = false;
    driver.Post([&] {
      HWND h = seltest::FindDialog(u"条件选股");
      seen = h != nullptr;
      if (!h) return;
      if (command == 33539u) SavePicture(*CWnd::FromHandle(h), "choose-stock.png");
      ::SendMessageW(h, WM_CLOSE, 0, 0);
    });
    m_pFrame->SendMessage(WM_COMMAND, command, 0);
    EXPECT_TRUE(seen);
  }
}

// A run over a range whose local bars may be incomplete, answered Yes to the download question:
// the download dialog opens with the range's merchs as its list, not the Hong Kong stocks.
TEST_F(ChooseStock, TheDownloadOfferedBeforeARunListsTheRangesMerchs) {
  CDlgChooseStock& d = Open();
  Pick(d, u"收阳");
  d.OnAddCondition();
  d.SetRange(u"我的自选", -2, Both(Merch(0), Merch(1)));
  int offered = 0;
  bool hongKong = true;
  std::vector<CMerch*> listed;
  SetSelectionDialogRunner([&](CDialog& dlg) -> INT_PTR {
    auto* download = dynamic_cast<CDlgDownLoad*>(&dlg);
    if (!download) return IDCANCEL;
    ++offered;
    seltest::CModalDriver driver;
    driver.Post([&] {
      hongKong = download->IsDlgButtonChecked(1342) != 0;
      for (int i = 0; i < download->UserList().GetItemCount(); ++i)
        listed.push_back(reinterpret_cast<CMerch*>(download->UserList().GetItemData(i)));
      download->PostMessage(WM_COMMAND, IDCANCEL, 0);
    });
    return download->DoModal();
  });
  s_answers = {IDYES};
  d.OnRun();
  SetSelectionDialogRunner(nullptr);
  s_answers.clear();
  ASSERT_EQ(offered, 1) << "no download offered; said: " << qtstr::ToUtf8(LastSaid());
  EXPECT_FALSE(hongKong);
  std::sort(listed.begin(), listed.end());
  std::vector<CMerch*> range{Merch(0), Merch(1)};
  std::sort(range.begin(), range.end());
  EXPECT_EQ(listed, range);

  // without a range (or a condition) a run asks nothing of a download: its refusal comes first
  // (the download offered for no merchs listed the Hong Kong stocks again)
  CDlgChooseStock& bare = Open();
  for (bool condition : {false, true}) {
    SCOPED_TRACE(condition ? "a condition, no range" : "nothing set");
    if (condition) {
      Pick(bare, u"收阳");
      bare.OnAddCondition();
    }
    offered = 0;
    SetSelectionDialogRunner([&](CDialog& dlg) -> INT_PTR {
      offered += dynamic_cast<CDlgDownLoad*>(&dlg) != nullptr;
      return IDCANCEL;
    });
    const size_t before = s_said.size();
    s_answers = {IDYES};
    bare.OnRun();
    SetSelectionDialogRunner(nullptr);
    s_answers.clear();
    EXPECT_EQ(offered, 0);
    ASSERT_EQ(s_said.size(), before + 1);
    EXPECT_EQ(s_said[before], seltest::Said(condition ? u"请设置选股商品." : u"请设置选股条件."));
    EXPECT_FALSE(bare.IsRunning());
  }
}

}  // namespace
