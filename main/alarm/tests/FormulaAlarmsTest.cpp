// The formula page of the alarm settings and the formula alarm editor, over
// the formula library's condition formulas and the user's blocks.
#include <filesystem>
#include <fstream>

#include "AlarmCenterNew.h"
#include "Arbitrage.h"
#include "BlockManager.h"
#include "DlgAlarmFormularNew.h"
#include "DlgAlarmNew.h"
#include "DlgAlarmSettingNew.h"
#include "FormulaLib.h"
#include "FormularContent.h"
#include "Merch.h"
#include "NewMenu.h"
#include "QintorDoc.h"
#include "SelectionTestSupport.h"
#include "TextCoding.h"

using mftest::Pump;

namespace {

namespace fs = std::filesystem;

// A condition library of three formulas chosen for their parameter counts: one, six and none. Six
// is more than the editor's four boxes, so it needs a second group, and none leaves every box
// without a parameter. The parameter a runs from 10 to 50 so that a half-typed "1" lies below its
// minimum. The defaults 12, 2, 3, 4, 5, 6 are what a new alarm shows in its parameter cell.
constexpr const char* kFormulas =
    R"(<?xml version="1.0" encoding="utf-8" ?>
<XMLDATA version="1.0.0.1" app="qintor" data="index" readonly="0">
  <group1 name="条件选股" type="2">
    <group2 name="预警条件">
      <index name="收阳" desc="价在零上" type="2" flag="2127871" stock="0" often="0" rename="0" text="CLOSE&gt;N;" explain="">
        <para name="n" desc="下限" note="元" max="100000" min="0" default="0" v4="0" />
      </index>
      <index name="六参" desc="六个参数" type="2" flag="2127871" stock="0" often="0" rename="0" text="CLOSE&gt;A+B+C+D+E+F;" explain="">
        <para name="a" desc="甲" note="" max="50" min="10" default="12" v4="0" />
        <para name="b" desc="乙" note="" max="10" min="0" default="2" v4="0" />
        <para name="c" desc="丙" note="" max="10" min="0" default="3" v4="0" />
        <para name="d" desc="丁" note="" max="10" min="0" default="4" v4="0" />
        <para name="e" desc="戊" note="" max="10" min="0" default="5" v4="0" />
        <para name="f" desc="己" note="" max="10" min="0" default="6" v4="0" />
      </index>
      <index name="无参" desc="没有参数" type="2" flag="2127871" stock="0" often="0" rename="0" text="CLOSE&gt;0;" explain="">
      </index>
    </group2>
  </group1>
</XMLDATA>)";

// Gives each test the alarm pop-up open on its formula page, with the library above and two blocks
// loaded. Tests act through the panel's cell clicks and check the list, the alarm centre's map and
// the recorded menu texts.
class FormulaAlarms : public seltest::SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    const fs::path sys = InstallDir() / "alarm-sys.xml";
    std::ofstream(sys, std::ios::binary) << kFormulas;
    // The library is a singleton, so an instance left from earlier is dropped before loading;
    // otherwise its formulas could mix with these three.
    CFormulaLib::DelInstance();
    CFormulaLib::instance()->LoadFrom(qtstr::FromUtf8(sys.string()), CString(), CString(), CString(), CString(),
                                      CString(), CString());
    // The first block holds one merch and the second is empty, so alarms can be tried on both
    // kinds.
    LoadBlocks("<block name='青松观察' hotkey='qsgc' color='11755318' head='20' server='0'><merch market='" +
               std::to_string(Merch(0)->m_iMarketId) + "' code='" + qtstr::ToUtf8(Merch(0)->m_StrMerchCode) +
               "'/></block><block name='远帆组合' hotkey='yfzh' color='11755318' head='3' server='0'></block>");
    m_pFrame->SendMessage(0x62B, 0, 0);
    alarms = m_pDoc->m_pAlarmCenter;
    ASSERT_NE(alarms, nullptr);
    // The toggle makes the pop-up; GetFramePopup(false) below then has to find it, which the
    // assertion checks.
    CDlgAlarmNew::ToggleFramePopup();
    CDlgAlarmNew* dlg = CDlgAlarmNew::GetFramePopup(false);
    ASSERT_NE(dlg, nullptr);
    panel = dlg->GetSettingPanel();
    ASSERT_NE(panel, nullptr);
    panel->CheckRadioButton(CDlgAlarmSettingNew::kIdMerchPage, CDlgAlarmSettingNew::kIdPromptPage,
                          CDlgAlarmSettingNew::kIdFormulaPage);
    seltest::Click(panel->m_hWnd, CDlgAlarmSettingNew::kIdFormulaPage);
    // Every test clicks in the formula list, so a panel still on another page stops the test here.
    // TearDown runs even then.
    ASSERT_EQ(panel->GetPage(), 1);
  }
  void TearDown() override {
    // The runners are static and outlive the test, while the one set by ClickChoosing refers to
    // this fixture. They are cleared first so that no later menu calls into a fixture that is
    // gone.
    CDlgAlarmSettingNew::SetRunners({});
    SelectionTest::TearDown();
    CFormulaLib::DelInstance();
    CArbitrageManage::DelInstance();
  }
  // Clicks a cell; the menu it opens answers with the item of that text.
  void ClickChoosing(int iRow, int iColumn, const CString& StrItem) {
    // Only the fourth runner, which stands for showing a menu, is filled in. It returns the
    // command of the entry whose text equals StrItem, or 0 when none matches, as a menu closed
    // without a choice does.
    CDlgAlarmSettingNew::SetRunners({{}, {}, {}, [&](CMenu& Menu) -> UINT {
                                       // Cleared when a menu opens, not when a cell is clicked: a
                                       // click that opens no menu leaves the previous menu's texts
                                       // in place.
                                       menuTexts.clear();
                                       UINT found = 0;
                                       // the program's owner-drawn menus, sub-menus included
                                       std::function<void(CMenu&)> walk = [&](CMenu& m) {
                                         // The cast gives null for a menu of another class; the
                                         // expectation then fails and the loop below does not run,
                                         // so drawn is never used as null.
                                         auto* drawn = dynamic_cast<CNewMenu*>(&m);
                                         EXPECT_NE(drawn, nullptr) << "a menu in the program's face";
                                         for (int i = 0; drawn && i < static_cast<int>(m.GetMenuItemCount()); ++i) {
                                           EXPECT_TRUE(m.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_OWNERDRAW);
                                           CString text;
                                           drawn->GetMenuText(static_cast<UINT>(i), text, MF_BYPOSITION);
                                           // A sub-menu's own heading is neither recorded nor
                                           // matched. Its entries are added in its place, so
                                           // menuTexts is one flat list in the order shown.
                                           if (CMenu* sub = m.GetSubMenu(i)) {
                                             walk(*sub);
                                             continue;
                                           }
                                           menuTexts.push_back(text);
                                           if (StrItem == text) found = m.GetMenuItemID(i);
                                         }
                                       };
                                       walk(Menu);
                                       return found;
                                     }});
    panel->OnClickFormulaList(iRow, iColumn);
  }
  CListCtrl& List() { return panel->GetFormulaList(); }
  // The last row is the "+" row that takes a new block. With no alarms it is row 0, and with one
  // alarm or pending block it is row 1.
  int Last() { return List().GetItemCount() - 1; }
  CString Cell(int r, int c) { return List().GetItemText(r, c); }

  // Both pointers are borrowed, from the document and from the pop-up; the fixture deletes
  // neither.
  CAlarmCenterNew* alarms = nullptr;
  CDlgAlarmSettingNew* panel = nullptr;
  std::vector<CString> menuTexts;
};

// Follows one alarm through its life: a block makes a pending row, a formula turns it into an
// alarm, then its cycle, switch and formulas change, and at last it is deleted. Each step relies
// on the state left by the one before.
TEST_F(FormulaAlarms, ABlockThenAFormulaMakeANewAlarmOffOnFiveMinutes) {
  ASSERT_EQ(List().GetItemCount(), 1);
  EXPECT_EQ(Cell(0, 0), CString(u"+"));
  ClickChoosing(Last(), 0, u"青松观察");
  ClickChoosing(Last(), 0, u"青松观察");  // twice: one pending row
  ASSERT_EQ(List().GetItemCount(), 2);
  EXPECT_EQ(Cell(0, 0), CString(u"青松观察"));
  EXPECT_TRUE(Cell(0, 1).IsEmpty());
  // a pending row's cycle and parameter cells do nothing; its formula cell starts the alarm
  ClickChoosing(0, 3, u"1小时");
  ClickChoosing(0, 2, u"");
  EXPECT_TRUE(alarms->GetFormularMap().empty());
  // The menu entry reads "name - description" while the cell shows the name alone. The row count
  // stays at 2 because the pending row becomes the alarm's row.
  ClickChoosing(0, 1, u"六参 - 六个参数");
  ASSERT_EQ(alarms->GetFormularMap().size(), 1u);
  ASSERT_EQ(List().GetItemCount(), 2);
  EXPECT_EQ(Cell(0, 1), CString(u"六参"));
  EXPECT_EQ(Cell(0, 2), CString(u"12.00, 2.00, 3.00, 4.00, 5.00, 6.00"));
  EXPECT_EQ(Cell(0, 3), CString(u"5分钟"));
  EXPECT_EQ(Cell(0, 4), CString(u"停用"));
  EXPECT_EQ(Cell(0, 5), CString(u"-"));
  EXPECT_TRUE(panel->GetPendingBlocks().empty());

  // the cycle menu's order; the cycle kept as its number
  ClickChoosing(0, 3, u"1小时");
  const std::vector<CString> cycles = {u"1分钟", u"5分钟", u"15分钟", u"30分钟", u"1小时", u"日线"};
  EXPECT_EQ(menuTexts, cycles);
  // Counted from zero, 1小时 is entry 4 of the menu, yet the alarm keeps 5; the stored number is not
  // the entry's zero-based index.
  EXPECT_EQ(alarms->GetFormularMap().begin()->second.m_iCycle, 5);
  EXPECT_EQ(Cell(0, 3), CString(u"1小时"));
  // switched on, and kept at once
  panel->OnClickFormulaList(0, 4);
  EXPECT_EQ(Cell(0, 4), CString(u"启用"));
  // A second centre over the same manager sees only what was stored, so it shows that the click
  // itself saved the switch and the cycle.
  CAlarmCenterNew reread(m_pDoc->m_pAbsCenterManager);
  ASSERT_TRUE(reread.FromXml());
  ASSERT_EQ(reread.GetFormularMap().size(), 1u);
  EXPECT_EQ(reread.GetFormularMap().begin()->second.m_bOn, 1);
  EXPECT_EQ(reread.GetFormularMap().begin()->second.m_iCycle, 5);

  // a second formula joins; choosing the only one left is refused (no empty alarm)
  ClickChoosing(0, 1, u"收阳 - 价在零上");
  EXPECT_EQ(Cell(0, 1), CString(u"六参&收阳"));
  // Choosing a formula the alarm already has takes it out: 六参&收阳 becomes 收阳. Choosing 收阳 next
  // would leave none, so the cell stays as it is.
  ClickChoosing(0, 1, u"六参 - 六个参数");
  EXPECT_EQ(Cell(0, 1), CString(u"收阳"));
  ClickChoosing(0, 1, u"收阳 - 价在零上");
  EXPECT_EQ(Cell(0, 1), CString(u"收阳"));
  ASSERT_EQ(alarms->GetFormularMap().size(), 1u);
  ASSERT_EQ(List().GetItemCount(), 2);
  seltest::SelectionTest::SavePicture(*CDlgAlarmNew::GetFramePopup(false), "alarm-settings-formulas.png");

  // the delete cell removes the alarm and saves
  s_answers = {IDYES};
  panel->OnClickFormulaList(0, 5);
  EXPECT_TRUE(alarms->GetFormularMap().empty());
  CAlarmCenterNew again(m_pDoc->m_pAbsCenterManager);
  again.FromXml();
  EXPECT_TRUE(again.GetFormularMap().empty());
}

TEST_F(FormulaAlarms, BlocksPastTheCentresLimitAreRefusedWithAWarning) {
  std::string blocks;
  // The loop runs to the limit inclusive and so makes one block more than allowed. With a limit of
  // N, 观察0 to 观察N-1 fill it and 观察N is the one refused.
  for (int i = 0; i <= CAlarmCenterNew::KMaxFormularAlarmBlocks; ++i)
    blocks += "<block name='观察" + std::to_string(i) + "' hotkey='gc" + std::to_string(i) +
              "' color='11755318' head='3' server='0'></block>";
  LoadBlocks(blocks);
  for (int i = 0; i < CAlarmCenterNew::KMaxFormularAlarmBlocks; ++i)
    ClickChoosing(Last(), 0, qtstr::FromUtf8("观察" + std::to_string(i)));
  EXPECT_EQ(panel->GetPendingBlocks().size(), static_cast<size_t>(CAlarmCenterNew::KMaxFormularAlarmBlocks));
  // Emptied so that the count below covers the refused choice alone.
  s_said.clear();
  ClickChoosing(Last(), 0, qtstr::FromUtf8("观察" + std::to_string(CAlarmCenterNew::KMaxFormularAlarmBlocks)));
  EXPECT_EQ(panel->GetPendingBlocks().size(), static_cast<size_t>(CAlarmCenterNew::KMaxFormularAlarmBlocks));
  ASSERT_EQ(s_said.size(), 1u);
  EXPECT_EQ(s_said[0], seltest::Said(u"已超过公示预警最大允许商品个数, 操作失败!"));
}

TEST_F(FormulaAlarms, MenuCommandsStayInTheirOwnRanges) {
  // a block index past the list and a formula number never handed out change nothing
  ClickChoosing(Last(), 0, u"青松观察");
  // Commands are passed in directly, without a menu, to reach numbers a menu would not offer: the
  // fixture has two blocks, so index 49 is past the end.
  panel->OnFormulaMenuCommand(CDlgAlarmSettingNew::kCmdBlock + 49);
  panel->OnFormulaMenuCommand(CDlgAlarmSettingNew::kCmdFormula + 249);
  panel->OnFormulaMenuCommand(CDlgAlarmSettingNew::kCmdFirst);
  EXPECT_EQ(panel->GetPendingBlocks().size(), 1u);
  EXPECT_TRUE(alarms->GetFormularMap().empty());
  // The last block command must lie below the first formula command, and the last formula command
  // below the first cycle command. If a maximum grows past its gap, one number would mean two
  // things.
  EXPECT_LT(CDlgAlarmSettingNew::kCmdBlock + CDlgAlarmSettingNew::kMaxMenuBlocks - 1,
            static_cast<UINT>(CDlgAlarmSettingNew::kCmdFormula));
  EXPECT_LT(CDlgAlarmSettingNew::kCmdFormula + CDlgAlarmSettingNew::kMaxMenuFormulas - 1,
            static_cast<UINT>(CDlgAlarmSettingNew::kCmdCycle));
}

// ---- the formula alarm editor, run modally and driven from inside ----

class CDrivenFormulas : public CDlgAlarmFormularNew {
 public:
  // Set before DoModal; it is run once, from inside the modal loop.
  std::function<void(CDrivenFormulas&)> m_OnOpen;

 protected:
  BOOL OnInitDialog() override {
    const BOOL r = CDlgAlarmFormularNew::OnInitDialog();
    if (m_OnOpen) m_fnPosted = m_OnOpen;
    // Posted, not called, so that the script starts after initialisation has returned and the
    // modal loop is running, where it can click controls and end the dialog.
    if (m_fnPosted) PostMessage(WM_APP + 5);
    return r;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP + 5 && m_fnPosted) {
      // Moved to a local before the call, which leaves nothing to run a second time if the message
      // comes again.
      auto f = std::move(m_fnPosted);
      f(*this);
      return 0;
    }
    return CDlgAlarmFormularNew::WindowProc(message, wParam, lParam);
  }
  std::function<void(CDrivenFormulas&)> m_fnPosted;
};

bool Enabled(CWnd& d, UINT id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
CString Text(CWnd& d, UINT id) {
  CString s;
  d.GetDlgItemText(id, s);
  return s;
}

TEST_F(FormulaAlarms, TheEditorShowsFourAtATimeClampsWhenConfirmedAndCancelRestores) {
  CFormulaLib* lib = CFormulaLib::instance();
  // The dialog works on these clones through plain pointers. They are declared before it and so
  // are destroyed after it, and the library's own formulas stay untouched.
  std::unique_ptr<CFormularContent> six(lib->GetFomular(u"六参")->Clone());
  std::unique_ptr<CFormularContent> none(lib->GetFomular(u"无参")->Clone());
  std::unique_ptr<CFormularContent> one(lib->GetFomular(u"收阳")->Clone());
  std::set<CFormularContent*> set = {six.get(), none.get(), one.get()};
  CDrivenFormulas dlg;
  dlg.SetFormulars(set);
  dlg.m_OnOpen = [&](CDrivenFormulas& d) {
    CWnd* box = d.GetDlgItem(CDlgAlarmFormularNew::kIdFormulas);
    // The entry is found by the pointer kept as its item data, so the box's order does not matter.
    // CB_SETCURSEL sends no change notification, hence the direct OnFormulaChanged call.
    for (int i = 0; i < 3; ++i)
      if (box->SendMessage(CB_GETITEMDATA, i) == reinterpret_cast<LRESULT>(six.get())) box->SendMessage(CB_SETCURSEL, i);
    d.OnFormulaChanged();
    EXPECT_EQ(Text(d, CDlgAlarmFormularNew::kIdCaption[0]), CString(u"a"));
    seltest::SelectionTest::SavePicture(d, "alarm-formula-editor.png");
    for (UINT id : CDlgAlarmFormularNew::kIdValue) EXPECT_TRUE(Enabled(d, id));
    // Group g starts at parameter 4g. Group 1 covers indexes 4 to 7, of which this formula has
    // only e and f, so the last two boxes are disabled; group 2 starts at 8 and has none.
    seltest::Click(d.m_hWnd, CDlgAlarmFormularNew::kIdGroup0 + 1);  // parameters 5-8
    EXPECT_EQ(Text(d, CDlgAlarmFormularNew::kIdCaption[0]), CString(u"e"));
    EXPECT_EQ(Text(d, CDlgAlarmFormularNew::kIdCaption[1]), CString(u"f"));
    EXPECT_TRUE(Enabled(d, CDlgAlarmFormularNew::kIdValue[1]));
    EXPECT_FALSE(Enabled(d, CDlgAlarmFormularNew::kIdValue[2]));
    EXPECT_FALSE(Enabled(d, CDlgAlarmFormularNew::kIdValue[3]));
    seltest::Click(d.m_hWnd, CDlgAlarmFormularNew::kIdGroup0 + 2);
    for (UINT id : CDlgAlarmFormularNew::kIdValue) EXPECT_FALSE(Enabled(d, id));
    // the first parameter lies in 10-50: "1" on the way to "15" stays as typed
    seltest::Click(d.m_hWnd, CDlgAlarmFormularNew::kIdGroup0);
    d.SetDlgItemText(CDlgAlarmFormularNew::kIdValue[0], u"1");
    EXPECT_EQ(Text(d, CDlgAlarmFormularNew::kIdValue[0]), CString(u"1"));
    d.SetDlgItemText(CDlgAlarmFormularNew::kIdValue[0], u"15");
    d.CommitParam(0);
    EXPECT_EQ(six->m_aParams[0].m_fDefault, 15.f);
    // Setting the text alone does not clamp; CommitParam does, writing the limit to both formula
    // and box. 80 becomes 50 here, and -3 below becomes 0, the minimum of b.
    d.SetDlgItemText(CDlgAlarmFormularNew::kIdValue[0], u"80");
    d.CommitParam(0);  // as the focus leaves: the maximum
    EXPECT_EQ(Text(d, CDlgAlarmFormularNew::kIdValue[0]), CString(u"50"));
    d.SetDlgItemText(CDlgAlarmFormularNew::kIdValue[1], u"-3");
    d.CommitParam(1);
    EXPECT_EQ(six->m_aParams[1].m_fDefault, 0.f);
    // a second formula edited too
    for (int i = 0; i < 3; ++i)
      if (box->SendMessage(CB_GETITEMDATA, i) == reinterpret_cast<LRESULT>(one.get())) box->SendMessage(CB_SETCURSEL, i);
    d.OnFormulaChanged();
    d.SetDlgItemText(CDlgAlarmFormularNew::kIdValue[0], u"7");
    d.CommitParam(0);
    EXPECT_EQ(one->m_aParams[0].m_fDefault, 7.f);
    // the formula without parameters: nothing to edit
    for (int i = 0; i < 3; ++i)
      if (box->SendMessage(CB_GETITEMDATA, i) == reinterpret_cast<LRESULT>(none.get())) box->SendMessage(CB_SETCURSEL, i);
    d.OnFormulaChanged();
    for (UINT id : CDlgAlarmFormularNew::kIdValue) EXPECT_FALSE(Enabled(d, id));
    d.SendMessage(WM_COMMAND, IDCANCEL, 0);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // Cancelling undoes committed edits in both formulas, though neither was selected at the end: 50
  // goes back to 12, 0 to 2, and 7 to 0.
  EXPECT_EQ(six->m_aParams[0].m_fDefault, 12.f);
  EXPECT_EQ(six->m_aParams[1].m_fDefault, 2.f);
  EXPECT_EQ(one->m_aParams[0].m_fDefault, 0.f);
}

TEST_F(FormulaAlarms, TheParameterCellEditsTheAlarmsOwnCopies) {
  ClickChoosing(Last(), 0, u"远帆组合");
  ClickChoosing(0, 1, u"六参 - 六个参数");
  ASSERT_EQ(Cell(0, 1), CString(u"六参"));
  // The second runner takes the editor's place: it changes the sixth parameter from 6 to 9 and
  // returns true, as a confirmed edit. The set holds the alarm's single formula, so its first
  // element is the one.
  CDlgAlarmSettingNew::SetRunners({{}, [](std::set<CFormularContent*, T_FormularNameLess>& f) {
                                     (*f.begin())->m_aParams[5].m_fDefault = 9.f;
                                     return true;
                                   },
                                   {}, {}});
  panel->OnClickFormulaList(0, 2);
  EXPECT_EQ(Cell(0, 2), CString(u"12.00, 2.00, 3.00, 4.00, 5.00, 9.00"));
  EXPECT_EQ(CFormulaLib::instance()->GetFomular(u"六参")->m_aParams[5].m_fDefault, 6.f) << "the library keeps its own";
}

}  // namespace
