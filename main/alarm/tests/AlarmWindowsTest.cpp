// The alarm windows in the logged-in frame: the pop-up reached from the
// status bar, its rows from the document's alarm centre, the settings panel's
// merch, prompt and formula pages, and the condition editor of the views'
// command "设置条件预警".
#include <filesystem>
#include <fstream>

#include "AlarmCenterNew.h"
#include "Arbitrage.h"
#include "BlockManager.h"
#include "DlgAlarmModify.h"
#include "DlgAlarmNew.h"
#include "DlgAlarmSettingNew.h"
#include "Merch.h"
#include "PathFactory.h"
#include "TextCoding.h"
#include "MmiReqQuote.h"
#include "QintorDoc.h"
#include "RealtimePrice.h"
#include "SelectionTestSupport.h"
#include "StatusBarEx.h"
#include "FloatFormat.h"
#include "GoldenImage.h"

using mftest::CTestView;
using mftest::Pump;

namespace {

// The limit handed to PumpUntil throughout these tests; a wait ends earlier as soon as its
// condition holds.
constexpr int kWait = 30000;

// Each test gets a logged-in frame from the base class, with the alarm centre already made. Tests
// act through the document, the pop-up or its settings panel and read the result back from the
// grid, the lists or the centre.
class AlarmWindows : public seltest::SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    m_pFrame->SendMessage(0x62B, 0, 0);  // the markets are synchronised: the alarm centre is made
    // Cached once per test. A test that releases the centre has to go through
    // m_pDoc->m_pAlarmCenter afterwards, because this pointer does not follow the new object.
    alarms = m_pDoc->m_pAlarmCenter;
    ASSERT_NE(alarms, nullptr);
  }
  // The runners are static and hold lambdas that capture a test's locals by reference, so they are
  // dropped here before another test could call into a finished stack frame. The arbitrage
  // manager's instance goes last, after the base teardown, so that models added by one test do not
  // reach the next.
  void TearDown() override {
    CDlgAlarmSettingNew::SetRunners({});
    CDlgAlarmModify::s_fnRunner = nullptr;
    SelectionTest::TearDown();
    CArbitrageManage::DelInstance();
  }
  // Prices of the first merchs from the quote server, through the data centre.
  void AskPrices(int iCount) {
    // One request covers all the merchs: Merch(0) is its main subject and the others are attached.
    // Merch(0) is therefore asked for even when iCount is 0.
    CMmiReqRealtimePrice req;
    req.m_iMarketId = Merch(0)->m_iMarketId;
    req.m_StrMerchCode = Merch(0)->m_StrMerchCode;
    for (int i = 1; i < iCount; ++i) req.m_aAttachMerchs.Add(CMerchKey(Merch(i)->m_iMarketId, Merch(i)->m_StrMerchCode));
    CAbsCenterManager* center = m_pDoc->m_pAbsCenterManager;
    center->RequestData(&req);
    center->CommitRequests();
    // A failed ASSERT leaves just this helper, not the test that called it.
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          // The condition is that a price object is held, not that a new answer came, so merchs
          // which already have a price end the wait at once.
          for (int i = 0; i < iCount; ++i)
            if (!Merch(i)->m_pRealtimePrice) return false;
          return true;
        },
        kWait));
  }
  // Toggling makes the pop-up if there is none, while GetFramePopup(false) just looks it up. The
  // window is handed back hidden, so that a test which later finds it visible knows that its own
  // step showed it. The check is an EXPECT because ASSERT cannot be used in a function that
  // returns a value; callers may get null.
  CDlgAlarmNew* Popup() {
    CDlgAlarmNew::ToggleFramePopup();
    CDlgAlarmNew* dlg = CDlgAlarmNew::GetFramePopup(false);
    EXPECT_NE(dlg, nullptr);
    if (dlg) dlg->ShowWindow(SW_HIDE);
    return dlg;
  }
  CAlarmCenterNew* alarms = nullptr;
};

TEST_F(AlarmWindows, TheStatusBarEntryTogglesOnePopupThatCloseOnlyHides) {
  auto* bar = dynamic_cast<CStatusBarEx*>(&m_pFrame->GetStatusBar());
  ASSERT_NE(bar, nullptr);
  // made hidden with the alarm centre
  CDlgAlarmNew* made = CDlgAlarmNew::GetFramePopup(false);
  // This pointer is the reference for the rest of the test: showing, hiding and closing must all
  // keep the same window object.
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->IsWindowVisible());
  // The argument does not decide the visibility: the same call with true hides the window further
  // down when it is already showing.
  bar->ShowAlarmDialog(true);
  CDlgAlarmNew* dlg = CDlgAlarmNew::GetFramePopup(false);
  ASSERT_EQ(dlg, made);
  ASSERT_TRUE(dlg->IsWindowVisible());
  CString caption;
  dlg->GetWindowText(caption);
  EXPECT_EQ(caption, CString(u"条件预警"));
  ASSERT_NE(dlg->GetSettingPanel(), nullptr);
  EXPECT_TRUE(dlg->GetSettingPanel()->IsWindowVisible());
  // The header counts as a row, so 1 means an empty list. The same holds for every row count of
  // this grid.
  EXPECT_EQ(dlg->GetGrid().GetRowCount(), 1);
  EXPECT_EQ(dlg->GetGrid().GetItemText(0, 5), CString(u"预警条件"));
  // the check boxes mirror the centre's switches
  alarms->SetAlarmFlag(1);
  // The message is sent again after the switch changed, with the centre already there, and the
  // check box is read after that.
  m_pFrame->SendMessage(0x62B, 0, 0);
  EXPECT_EQ(dlg->IsDlgButtonChecked(CDlgAlarmNew::kIdAlarmOn), BST_CHECKED);
  EXPECT_TRUE(qtest::MatchesGolden(seltest::SelectionTest::SavePicture(*dlg, "alarm-popup.png"), "term_alarm/alarm-popup",
                                   {16, 400}));

  bar->ShowAlarmDialog(true);
  EXPECT_FALSE(dlg->IsWindowVisible());
  bar->ShowAlarmDialog(true);
  EXPECT_TRUE(dlg->IsWindowVisible());
  dlg->SendMessage(WM_CLOSE);
  Pump(20);
  EXPECT_FALSE(dlg->IsWindowVisible());
  bar->ShowAlarmDialog(true);
  // Had closing destroyed the window, the entry would have had to make another one and this
  // pointer would no longer be the pop-up's.
  EXPECT_EQ(CDlgAlarmNew::GetFramePopup(false), dlg);
  EXPECT_TRUE(dlg->IsWindowVisible());
}

TEST_F(AlarmWindows, APopupMadeBeforeTheMarketsAreSynchronisedTakesUpTheCentreMadeThen) {
  CDlgAlarmNew::GetFramePopup(false)->DestroyWindow();  // the one made with the centre
  Pump(20);
  // From here on the fixture's alarms pointer is stale, which is why the rest of the test reads
  // the centre from the document.
  m_pDoc->ReleaseAlarmCenter();
  CDlgAlarmNew* dlg = Popup();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetAlarmCenter(), nullptr);
  // The pop-up exists before the centre this time, so the message has to hand the new centre both
  // to the pop-up and to the settings panel inside it.
  m_pFrame->SendMessage(0x62B, 0, 0);
  ASSERT_NE(m_pDoc->m_pAlarmCenter, nullptr);
  EXPECT_EQ(dlg->GetAlarmCenter(), m_pDoc->m_pAlarmCenter);
  EXPECT_EQ(dlg->GetSettingPanel()->GetAlarmCenter(), m_pDoc->m_pAlarmCenter);
  AskPrices(1);
  m_pDoc->m_pAlarmCenter->SetAlarmFlag(1);
  CAlarmConditions c;
  c.m_fPriceUp = 0.01f;
  ASSERT_TRUE(m_pDoc->m_pAlarmCenter->AddMerchAlarms(Merch(0), c));
  // The price came in before the alarm was added, so no further push is waited for and the check
  // is started by hand. With an upper break of 0.01 the held price meets the condition, giving the
  // header and one alarm row.
  m_pDoc->m_pAlarmCenter->OnMerchPriceUpdate(Merch(0));
  EXPECT_EQ(dlg->GetGrid().GetRowCount(), 2);
}

TEST_F(AlarmWindows, AnAnsweredPriceListsTheAlarmAndTheListKeepsTheNewest299) {
  CDlgAlarmNew* dlg = Popup();
  ASSERT_NE(dlg, nullptr);
  alarms->SetAlarmFlag(1);
  alarms->SetPromptFlag(0);
  alarms->SetAlarmType(EATSystemSound | EATDialog);
  CAlarmConditions met;
  met.m_fPriceUp = 0.01f;
  // Added before the prices are asked for, so that the arriving answer itself sets off the alarm.
  ASSERT_TRUE(alarms->AddMerchAlarms(Merch(0), met));
  AskPrices(2);
  // AskPrices returns once the prices are held, which does not prove that the row is listed, so
  // the grid gets a wait of its own.
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return dlg->GetGrid().GetRowCount() == 2; }, kWait));
  CGridCtrl& grid = dlg->GetGrid();
  EXPECT_EQ(grid.GetItemText(1, 2), Merch(0)->m_StrMerchCode);
  EXPECT_NE(grid.GetItemText(1, 5).Find(u"上破"), -1);
  EXPECT_TRUE(dlg->IsWindowVisible());  // brought forward: alarms on, prompting, the pop-up bit

  // 300 rows with the header at most; the newest in row 1
  for (int i = 0; i < 300; ++i) {
    // New rows go in at row 1 and push the others down. After the loop row r holds alarm 300 - r:
    // row 1 has alarm 299 and row 299, the last one, has alarm 1. Alarm 0 and the row of the
    // answered price have dropped off the end.
    CString text;
    text.Format(u"alarm %d", i);
    dlg->OnMerchAlarm(Merch(1), text);
  }
  EXPECT_EQ(grid.GetRowCount(), CDlgAlarmNew::kMaxRows);
  EXPECT_EQ(grid.GetItemText(1, 5), CString(u"alarm 299"));
  EXPECT_EQ(grid.GetItemText(299, 5), CString(u"alarm 1"));
  seltest::SelectionTest::SavePicture(*dlg, "alarm-popup-rows.png");
}

TEST_F(AlarmWindows, PromptingSettingsDecideWhetherTheAlarmComesForward) {
  CDlgAlarmNew* dlg = Popup();
  ASSERT_NE(dlg, nullptr);
  AskPrices(1);
  struct Case {
    // noPrompt goes to SetPromptFlag as it is, so 1 there keeps the window back and 0 lets it come
    // forward.
    int on, noPrompt, type;
    bool forward;
  };
  // Coming forward needs three things together: alarms on, prompting not suppressed and the
  // EATDialog bit. The first case has all three and each of the others lacks exactly one.
  const Case cases[] = {{1, 0, EATDialog, true},
                        {1, 1, EATDialog | EATStatusBar, false},
                        {1, 0, EATStatusBar | EATSystemSound, false},
                        {0, 0, EATDialog, false}};
  for (const Case& c : cases) {
    // Hidden again for each case, since the one before may have left the window showing.
    dlg->ShowWindow(SW_HIDE);
    alarms->SetAlarmFlag(c.on);
    alarms->SetPromptFlag(c.noPrompt);
    alarms->SetAlarmType(c.type);
    // Rows pile up over the cases, so the count is compared with the one just before the call.
    const int before = dlg->GetGrid().GetRowCount();
    dlg->OnMerchAlarm(Merch(0), u"上破 1.00");
    EXPECT_EQ(dlg->GetGrid().GetRowCount(), before + 1) << c.type;  // listed all the same
    EXPECT_EQ(dlg->IsWindowVisible() != FALSE, c.forward) << c.on << c.noPrompt << c.type;
  }
}

TEST_F(AlarmWindows, TheTimeColumnShowsServerAndMonitorTimesAsTheMarketStampsThem) {
  // The seconds are shown as a time of day without any time zone shift: 18 * 3600 + 30 * 60 =
  // 66600 reads 18:30. Zero and negative values give an empty cell, not 00:00.
  const struct {
    int64_t seconds;
    const char16_t* shown;
  } cases[] = {{18 * 3600 + 30 * 60, u"18:30"}, {9 * 3600 + 38 * 60, u"09:38"}, {0, u""}, {-5, u""}};
  for (const auto& c : cases) EXPECT_EQ(CDlgAlarmNew::TimeText(CGmtTime(c.seconds)), CString(c.shown));
  CDlgAlarmNew* dlg = Popup();
  AskPrices(1);
  const float price = 12.5f, volume = 300;
  dlg->AddMonitorAlarm(Merch(0), CGmtTime(18 * 3600 + 30 * 60), &price, &volume, u"主力买入");
  EXPECT_EQ(dlg->GetGrid().GetItemText(1, 0), CString(u"18:30"));
  EXPECT_EQ(dlg->GetGrid().GetItemText(1, 5), CString(u"主力买入"));
}

TEST_F(AlarmWindows, RemovalNoticesDeleteTheSubjectsRowsByKind) {
  CDlgAlarmNew* dlg = Popup();
  AskPrices(2);
  CArbitrage arb;
  arb.m_MerchA.m_pMerch = Merch(0);
  arb.m_MerchB.m_pMerch = Merch(1);
  // Builds the same four rows for each case. The newest is on top, so from row 1 down they are d,
  // c, b and a: two rows of Merch(0), one of Merch(1) and one of the model, whose legs are those
  // same two merchs.
  auto fill = [&] {
    dlg->OnClear();
    dlg->OnMerchAlarm(Merch(0), u"a");
    dlg->OnMerchAlarm(Merch(1), u"b");
    dlg->OnArbitrageAlarm(&arb, u"c");
    dlg->OnMerchAlarm(Merch(0), u"d");
  };
  struct Case {
    // The subject travels as the object's address in a long, so long has to be as wide as a
    // pointer here.
    long subject;
    int kind;
    int rowsLeft;
  };
  // The first case removes a and d and leaves b and c: the model's row stays although Merch(0) is
  // one of its legs. The third removes b, as the address picks the row even under the arbitrage
  // kind. A zero subject matches no row unless the kind is EASKAllCleared, which empties the list,
  // and the kinds 16 and 20 remove nothing even for a listed merch.
  const Case cases[] = {{reinterpret_cast<long>(Merch(0)), EASKMerchRemoved, 2},
                        {reinterpret_cast<long>(&arb), EASKArbitrageRemoved, 3},
                        {reinterpret_cast<long>(Merch(1)), EASKArbitrageRemoved, 3},  // whatever its kind
                        {0, EASKMerchRemoved, 4},
                        {0, EASKAllCleared, 0},
                        {reinterpret_cast<long>(Merch(0)), 16, 4},
                        {reinterpret_cast<long>(Merch(0)), 20, 4}};
  for (const Case& c : cases) {
    fill();
    dlg->OnAlarmStateChanged(c.subject, c.kind);
    // The header row is taken off, so that 0 stands for an empty list.
    EXPECT_EQ(dlg->GetGrid().GetRowCount() - 1, c.rowsLeft) << c.kind;
  }
}

TEST_F(AlarmWindows, ADoubleClickOpensARowByItsOwnKindAndNeverAGoneModel) {
  CDlgAlarmNew* dlg = Popup();
  AskPrices(2);
  CArbitrage arb;
  arb.m_MerchA.m_pMerch = Merch(0);
  arb.m_MerchB.m_pMerch = Merch(1);
  // The manager has to know the model, so that deleting it later is a real removal while its row
  // is still listed.
  ASSERT_TRUE(CArbitrageManage::Instance()->AddArbitrage(arb));
  // Listed first, so the merch alarm that follows pushes it down to row 2.
  dlg->OnArbitrageAlarm(&arb, u"价差上破");
  // a merch row whose name reads as a model's show name is still a merch row
  dlg->OnMerchAlarm(Merch(0), u"上破");
  // The name cell now reads like the model's, so a kind worked out from the text would come out
  // wrong; the row has to carry its kind itself.
  dlg->GetGrid().SetItemText(1, 1, arb.GetShowName());
  EXPECT_EQ(dlg->GetRowKind(1), CDlgAlarmNew::ERKMerch);
  EXPECT_EQ(dlg->GetRowKind(2), CDlgAlarmNew::ERKArbitrage);
  // Just the header and two alarms are listed, so row 5 does not exist and has to answer ERKNone.
  EXPECT_EQ(dlg->GetRowKind(0 + 5), CDlgAlarmNew::ERKNone);
  // the merch row opens the merch's trend page
  dlg->OnGridDblClick(1);
  Pump(50);
  CIoViewBase* shown = m_pFrame->GetActiveIoView();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetIoViewMerch(), Merch(0));
  // the model goes: its row no longer opens anything (and reads nothing gone)
  ASSERT_TRUE(CArbitrageManage::Instance()->DelArbitrage(arb));
  // Row 2 still shows the deleted model and row 0 is the header. Both clicks must leave the active
  // view as it was, which the last check compares by pointer.
  dlg->OnGridDblClick(2);
  dlg->OnGridDblClick(0);
  Pump(50);
  EXPECT_EQ(m_pFrame->GetActiveIoView(), shown);
}

// The condition editor driven inside its modal loop.
struct T_Typed {
  // The texts put into the two break fields.
  const char16_t *upper, *lower;
  bool accepted;
  // Defaults to checked, so just the row that tests the unchecked box has to give it.
  bool cross = true;
};

TEST_F(AlarmWindows, TheViewsCommandEditsTheMerchsConditionsAndRefusesCrossedBreaks) {
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  CTestView* view = AddView(PaneOf(page), RUNTIME_CLASS(CTestView));
  ASSERT_NE(view, nullptr);
  // The command works on the merch of the view it is given, so the view needs one before the
  // command is sent.
  view->OnVDataMerchChanged(Merch(0)->m_iMarketId, Merch(0)->m_StrMerchCode, Merch(0));
  // a new alarm and a held one follow the same rule
  const T_Typed typed[] = {{u"0", u"0", true}, {u"0", u"5", true}, {u"5", u"5", false},
                           {u"6", u"5", true}, {u"4", u"5", false}, {u"7", u"0", true, false}};
  seltest::CModalDriver driver;
  for (const T_Typed& t : typed) {
    s_said.clear();
    bool refusedOnce = false;
    // Takes the place of the command's own DoModal call. The typing is posted first and runs once
    // the modal loop is pumping, since DoModal does not return until the dialog is closed.
    CDlgAlarmModify::s_fnRunner = [&](CDlgAlarmModify& d) {
      driver.Post([&] {
        HWND h = seltest::FindDialog(u"预警条件");
        ASSERT_NE(h, nullptr);
        ::SetDlgItemTextW(h, CDlgAlarmModify::kIdUpper, t.upper);
        ::SetDlgItemTextW(h, CDlgAlarmModify::kIdLower, t.lower);
        ::CheckDlgButton(h, CDlgAlarmModify::kIdCross, t.cross ? BST_CHECKED : BST_UNCHECKED);
        // The address tells which case is running; the picture is taken in the fourth one, before
        // OK closes the dialog.
        if (&t == &typed[3]) seltest::SelectionTest::SavePicture(*CWnd::FromHandle(h), "alarm-condition-editor.png");
        seltest::Click(h, IDOK);
        // An accepted OK closes the dialog and a refused one leaves it open. It then has to be
        // cancelled here, or DoModal would not return and the test would hang.
        refusedOnce = seltest::StillOpen(h);
        if (refusedOnce) seltest::Click(h, IDCANCEL);
      });
      return d.DoModal();
    };
    // Each case starts without alarms and with the switch off, so an alarm found afterwards, and
    // the switch being on, both come from this command.
    alarms->DelAllMerchAlarms();
    alarms->SetAlarmFlag(0);
    // what the views' command map does with 46075 (the test view records commands instead)
    m_pFrame->OnViewMerchCommand(view, 46075);
    CAlarmConditions held;
    EXPECT_EQ(alarms->GetMerchFixAlarms(Merch(0), held), t.accepted) << CStringA(CString(t.upper)).GetString();
    EXPECT_EQ(refusedOnce, !t.accepted);
    if (t.accepted) {
      // The check box is kept as a float, 1 for checked and 0 for unchecked.
      EXPECT_EQ(held.m_fTrendCross, t.cross ? 1.0f : 0.0f);
      EXPECT_EQ(alarms->GetAlarmFlag(), 1);
    } else {
      ASSERT_EQ(s_said.size(), 1u);
      EXPECT_EQ(s_said[0], seltest::Said(u"上破价必须大于下破价"));
    }
  }
}

TEST_F(AlarmWindows, AllSettingsTogglesThePopupAndClosesTheEditorOnlyWhenThereIsOne) {
  seltest::CModalDriver driver;
  bool stayed = false;
  // Opens the editor, presses the all-settings button from inside the modal loop and notes whether
  // the dialog survived it. Both ways of ending return IDCANCEL, so stayed is what tells them
  // apart.
  auto run = [&] {
    CDlgAlarmModify dlg;
    driver.Post([&] {
      HWND h = seltest::FindDialog(u"预警条件");
      ASSERT_NE(h, nullptr);
      seltest::Click(h, CDlgAlarmModify::kIdAllSettings);
      Pump(20);
      stayed = seltest::StillOpen(h);
      if (stayed) seltest::Click(h, IDCANCEL);
    });
    return dlg.DoModal();
  };
  // the pop-up is made with the alarm centre; without one the button does nothing
  ASSERT_NE(CDlgAlarmNew::GetFramePopup(false), nullptr);
  // Destroyed, not hidden: a hidden pop-up would still be found and the button would have
  // something to toggle.
  CDlgAlarmNew::GetFramePopup(false)->DestroyWindow();
  Pump(20);
  ASSERT_EQ(CDlgAlarmNew::GetFramePopup(false), nullptr);
  EXPECT_EQ(run(), IDCANCEL);
  EXPECT_TRUE(stayed) << "no pop-up: the button does nothing";
  CDlgAlarmNew* popup = Popup();
  ASSERT_NE(popup, nullptr);
  // The pop-up has to start hidden, because the button toggles it and a visible one would be
  // hidden instead.
  ASSERT_FALSE(popup->IsWindowVisible());
  EXPECT_EQ(run(), IDCANCEL);
  EXPECT_FALSE(stayed);
  EXPECT_TRUE(popup->IsWindowVisible());
}

// ---- the settings panel ----

CString Cell(CListCtrl& l, int r, int c) { return l.GetItemText(r, c); }

TEST_F(AlarmWindows, TheMerchPageKeepsTheAddRowLastAndDeletesEveryKindOfRow) {
  CDlgAlarmNew* dlg = Popup();
  CDlgAlarmSettingNew* panel = dlg->GetSettingPanel();
  ASSERT_NE(panel, nullptr);
  CListCtrl& list = panel->GetMerchList();
  // Three prices, because the model's legs are Merch(1) and Merch(2) and the row added later shows
  // the previous close of Merch(0).
  AskPrices(3);
  CArbitrage arb;
  arb.m_MerchA.m_pMerch = Merch(1);
  arb.m_MerchB.m_pMerch = Merch(2);
  CAlarmConditions spread;
  spread.m_fPriceUp = 1.5f;
  ASSERT_TRUE(alarms->AddArbitrageAlarms(arb, spread));
  panel->RefreshAlarmLists();
  // The arbitrage alarm's row and the add row.
  ASSERT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(Cell(list, 1, 0), CString(u"+"));
  EXPECT_EQ(Cell(list, 0, 1), arb.GetShowName());

  // the add row takes a code; a code listed already selects its row
  CMerch* next = Merch(0);
  std::vector<std::pair<int, CString>> fields;
  float entered = 0;
  // Stands in for the input dialog: it answers with the current values of next and entered, both
  // captured by reference, so later steps change the answer just by assigning them. Returning true
  // means the input was confirmed.
  CDlgAlarmSettingNew::SetRunners({[&](int iMode, const CString& StrLabel, float& fValue, CMerch*& pMerch) {
                                     fields.push_back({iMode, StrLabel});
                                     pMerch = next;
                                     fValue = entered;
                                     return true;
                                   },
                                   {}, {}, {}});
  panel->OnClickMerchList(list.GetItemCount() - 1, 0);
  // The new merch goes to row 0, which moves the arbitrage row to 1 and the add row to 2.
  ASSERT_EQ(list.GetItemCount(), 3);
  EXPECT_EQ(Cell(list, 0, 0), Merch(0)->m_StrMerchCode);
  EXPECT_EQ(Cell(list, 0, 2), Float2String(Merch(0)->m_pRealtimePrice->m_fPricePrevClose, Merch(0)->m_iSaveDec, 0, 1, 0));
  // No alarm is held for the merch yet, so its condition cells are empty; the row exists in the
  // panel alone until a first value is entered.
  EXPECT_TRUE(Cell(list, 0, 3).IsEmpty() && Cell(list, 0, 6).IsEmpty());
  EXPECT_EQ(Cell(list, 0, 7), CString(u"-"));
  EXPECT_EQ(Cell(list, 2, 0), CString(u"+"));
  panel->OnClickMerchList(list.GetItemCount() - 1, 0);
  EXPECT_EQ(list.GetItemCount(), 3);
  EXPECT_EQ(list.GetItemState(0, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));

  // 0 as the first value still makes the alarm, saved at once; the fall column is its own
  entered = 0;
  panel->OnClickMerchList(0, 4);
  CAlarmConditions held;
  ASSERT_TRUE(alarms->GetMerchFixAlarms(Merch(0), held));
  // Once the centre holds the alarm, the merch is no longer pending in the panel.
  EXPECT_TRUE(panel->GetPendingMerchs().empty());
  entered = 3.5f;
  panel->OnClickMerchList(0, 6);
  ASSERT_TRUE(alarms->GetMerchFixAlarms(Merch(0), held));
  EXPECT_EQ(held.m_fFallRate, 3.5f);
  // Entering a value in the fall column must leave the rise rate at the 0 it had.
  EXPECT_EQ(held.m_fRiseRate, 0.f);
  EXPECT_EQ(Cell(list, 0, 6), CString(u"3.50%"));
  // A second centre reads the stored file, which proves that the edits were written without any
  // save step in this test.
  CAlarmCenterNew reread(m_pDoc->m_pAbsCenterManager);
  ASSERT_TRUE(reread.FromXml());
  ASSERT_TRUE(reread.GetMerchFixAlarms(Merch(0), held));
  EXPECT_EQ(held.m_fFallRate, 3.5f);
  seltest::SelectionTest::SavePicture(*dlg, "alarm-settings-merchs.png");

  // the arbitrage row's delete cell removes its alarm
  s_answers = {IDYES};
  panel->OnClickMerchList(1, 7);
  EXPECT_TRUE(alarms->GetArbitrageMap().empty());
  ASSERT_EQ(list.GetItemCount(), 2);
  // the add row's delete cell does nothing; deleting the row above it leaves the add row selected
  panel->OnClickMerchList(1, 7);
  EXPECT_EQ(list.GetItemCount(), 2);
  s_answers = {IDYES};
  panel->OnClickMerchList(0, 7);
  EXPECT_TRUE(alarms->GetAlarmMap().empty());
  // Just the add row is left. It moved up to row 0 when the merch's row went, and the selection is
  // checked there.
  ASSERT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(list.GetItemState(0, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
}

TEST_F(AlarmWindows, APricePushFillsAMissingPreviousCloseOnly) {
  CDlgAlarmSettingNew* panel = Popup()->GetSettingPanel();
  CListCtrl& list = panel->GetMerchList();
  CMerch* late = Merch(5);
  // The test depends on a merch without a price; with one already held, the previous close would
  // be filled when the row is added.
  ASSERT_EQ(late->m_pRealtimePrice, nullptr);
  CDlgAlarmSettingNew::SetRunners({[&](int, const CString&, float&, CMerch*& pMerch) {
                                     pMerch = late;
                                     return true;
                                   },
                                   {}, {}, {}});
  panel->OnClickMerchList(list.GetItemCount() - 1, 0);
  ASSERT_EQ(Cell(list, 0, 0), late->m_StrMerchCode);
  EXPECT_EQ(Cell(list, 0, 2), CString(u"-"));
  CMmiReqRealtimePrice req;
  req.m_iMarketId = late->m_iMarketId;
  req.m_StrMerchCode = late->m_StrMerchCode;
  m_pDoc->m_pAbsCenterManager->RequestData(&req);
  m_pDoc->m_pAbsCenterManager->CommitRequests();
  // Waits for the cell itself, not for the price object, because the panel's reaction to the push
  // is what is tested.
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return Cell(list, 0, 2) != u"-"; }, kWait));
  EXPECT_EQ(Cell(list, 0, 2), Float2String(late->m_pRealtimePrice->m_fPricePrevClose, late->m_iSaveDec, 0, 1, 0));
  // a known previous close stays as it is
  list.SetItemText(0, 2, u"1.23");
  panel->OnRealtimePrice(*late->m_pRealtimePrice, 0, 0, false);
  EXPECT_EQ(Cell(list, 0, 2), CString(u"1.23"));
}

TEST_F(AlarmWindows, ThePromptPageRoundTripsTheAlarmTypeBitsAndReportsAFailedSoundCopy) {
  CDlgAlarmNew* dlg = Popup();
  CDlgAlarmSettingNew* panel = dlg->GetSettingPanel();
  // This call just sets the radio mark; the click that follows is what makes the panel change its
  // page.
  panel->CheckRadioButton(CDlgAlarmSettingNew::kIdMerchPage, CDlgAlarmSettingNew::kIdPromptPage,
                          CDlgAlarmSettingNew::kIdPromptPage);
  seltest::Click(panel->m_hWnd, CDlgAlarmSettingNew::kIdPromptPage);
  ASSERT_EQ(panel->GetPage(), 2);
  seltest::SelectionTest::SavePicture(*dlg, "alarm-settings-prompt.png");
  struct Case {
    int type;
    int sound;
  };
  // The sound choice is 0 for none, 1 for the system sound, 2 for the custom sound and 3 when the
  // type has no sound bit at all. The last case checks that this fourth state survives and is not
  // turned into EATNoSound.
  const Case cases[] = {{EATNoSound | EATDialog, 0},
                        {EATSystemSound | EATStatusBar, 1},
                        {EATCustomSound | EATDialog | EATStatusBar, 2},
                        {EATDialog, 3}};
  for (const Case& c : cases) {
    // Put back to a known state, so that a case does not pass on what the one before left in the
    // controls.
    panel->CheckDlgButton(CDlgAlarmSettingNew::kIdPopup, BST_UNCHECKED);
    panel->CheckDlgButton(CDlgAlarmSettingNew::kIdStatusBar, BST_UNCHECKED);
    panel->m_iSoundChoice = 3;
    panel->SetControlsFromAlarmType(c.type);
    EXPECT_EQ(panel->m_iSoundChoice, c.sound) << c.type;
    // The way back: choice 1 with just the status bar box checked has to give EATSystemSound |
    // EATStatusBar again.
    EXPECT_EQ(panel->GetAlarmTypeFromControls(panel->m_iSoundChoice), c.type) << c.type;
  }
  // the sound file cannot be copied: said, and the type stays
  alarms->SetAlarmType(EATSystemSound | EATDialog);
  panel->SetControlsFromAlarmType(alarms->GetAlarmtType());
  // The third runner stands in for the file chooser. It confirms a path that does not exist, so
  // the copy has to fail.
  CDlgAlarmSettingNew::SetRunners({{}, {}, [](CString& StrPath) {
                                     StrPath = u"/nonexistent/folder/ring.wav";
                                     return true;
                                   },
                                   {}});
  s_said.clear();
  panel->OnChooseCustomSound();
  EXPECT_EQ(s_said.size(), 1u);
  EXPECT_EQ(alarms->GetAlarmtType(), EATSystemSound | EATDialog);
  // cancelled: the type from the controls goes to the centre
  CDlgAlarmSettingNew::SetRunners({{}, {}, [](CString&) { return false; }, {}});
  panel->CheckDlgButton(CDlgAlarmSettingNew::kIdStatusBar, BST_CHECKED);
  panel->OnChooseCustomSound();
  EXPECT_EQ(alarms->GetAlarmtType(), EATSystemSound | EATDialog | EATStatusBar);
  // the prompt page's changes are kept at once
  CAlarmCenterNew reread(m_pDoc->m_pAbsCenterManager);
  ASSERT_TRUE(reread.FromXml());
  EXPECT_EQ(reread.GetAlarmtType(), EATSystemSound | EATDialog | EATStatusBar);
  // a sound that is there goes to the user's folder and the custom sound is used
  const std::filesystem::path ring = InstallDir() / "ring.wav";
  // The stream is a temporary that is closed at the end of this statement, so the bytes are on
  // disk before the panel copies the file.
  std::ofstream(ring, std::ios::binary) << "RIFF-invented-ring";
  CDlgAlarmSettingNew::SetRunners({{}, {}, [&](CString& StrPath) {
                                     StrPath = qtstr::FromUtf8(ring.string());
                                     return true;
                                   },
                                   {}});
  // CheckDlgButton changes one button and does not clear the others of its group, so the system
  // sound is unchecked by hand.
  panel->CheckDlgButton(CDlgAlarmSettingNew::kIdSystemSound, BST_UNCHECKED);
  panel->CheckDlgButton(CDlgAlarmSettingNew::kIdCustomSound, BST_CHECKED);
  panel->OnChooseCustomSound();
  EXPECT_EQ(alarms->GetAlarmtType(), EATCustomSound | EATDialog | EATStatusBar);
  // The target path depends on the user name, so the copy belongs to the logged-in user. Comparing
  // the bytes shows that the content arrived and not just a file of that name.
  const std::string target = qtstr::ToUtf8(CPathFactory::GetCustomAlarmPath(m_pDoc->m_pAbsCenterManager->GetUserName()));
  std::ifstream in(target, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "RIFF-invented-ring");
}

}  // namespace
