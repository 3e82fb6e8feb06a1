// The formula manager over the fixture's library: its views, buttons,
// changes and notices, and the export and import files.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "CommonDialogs.h"
#include "DlgFormularManager.h"
#include "FormulaTestSupport.h"
#include "GoldenImage.h"
#include "IoViewKLine.h"
#include "TaiKlineDlgEditScreenStock.h"
#include "TextCoding.h"

namespace {

using formulatest::FormulaTest;
using formulatest::ModalSteps;
using formulatest::TextOf;
using formulatest::WaitFor;

// Drives the formula manager through window messages over the fixture's library, then checks the
// list rows, the library's indexes and the notices that were recorded. The helpers work on the
// dialog that Open puts in m_dlg, so a test calls Open before it selects a row or clicks a button.
// Answers to message boxes, file dialogs and editors are queued before the click that raises them,
// because the click is sent synchronously and returns only when they have closed.
class ManagerTest : public FormulaTest {
 protected:
  CDlgFormularManager& Open(bool bChoose = false) {
    m_dlg = std::make_unique<CDlgFormularManager>(nullptr);
    // The mode is set before the window exists; the caption, the list and the hidden button are
    // checked straight after Open returns.
    if (bChoose) m_dlg->SetChooseMainIndexMode();
    EXPECT_TRUE(m_dlg->Create(CDlgFormularManager::IDD, nullptr));
    mftest::Pump(50);
    return *m_dlg;
  }
  // The window goes before its C++ object, and both go before the fixture takes down what the
  // dialog works on. A test that never called Open arrives here with m_dlg null.
  void TearDown() override {
    if (m_dlg && m_dlg->m_hWnd) m_dlg->DestroyWindow();
    m_dlg.reset();
    FormulaTest::TearDown();
  }
  // Matches the whole text of the first column, marks included: "VOLX" does not find the row
  // "VOLX[已修改]". Gives -1 when no row matches.
  int RowOf(CListCtrl& list, const CString& text) {
    for (int i = 0; i < list.GetItemCount(); ++i)
      if (list.GetItemText(i, 0) == text) return i;
    return -1;
  }
  // Leaves exactly one row selected and then sends the click notice by hand, since setting the
  // state from code is not a mouse click. The button checks in the tests come after this notice.
  void SelectRow(CListCtrl& list, int row) {
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    NMHDR hdr{list.m_hWnd, static_cast<UINT_PTR>(list.GetDlgCtrlID()), static_cast<UINT>(NM_CLICK)};
    m_dlg->SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
  }
  void Click(int id) { m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  CString ButtonText(int id) { return TextOf(m_dlg->GetDlgItem(id)->m_hWnd); }
  bool Enabled(int id) { return m_dlg->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  std::unique_ptr<CDlgFormularManager> m_dlg;
};

TEST_F(ManagerTest, AModifiedCopyIsListedOnceAndRestoredOnAYes) {
  CDlgFormularManager& d = Open();
  EXPECT_EQ(TextOf(d.m_hWnd), u"  公式管理");
  int copies = 0;
  // Counts by prefix, so a plain VOLX row standing beside "VOLX[已修改]" would make two.
  for (int i = 0; i < d.m_ListAll.GetItemCount(); ++i) copies += d.m_ListAll.GetItemText(i, 0).Find(u"VOLX") == 0;
  EXPECT_EQ(copies, 1);
  const int row = RowOf(d.m_ListAll, u"VOLX[已修改]");
  ASSERT_GE(row, 0);
  d.ShowWindow(SW_SHOW);
  mftest::Pump(50);
  ASSERT_TRUE(SavePicture(d.m_hWnd, "manager"));
  EXPECT_TRUE(qtest::MatchesGolden(m_shots / "manager.png", "term_formula/manager", {8, 300}));
  SelectRow(d.m_ListAll, row);
  // One button serves both purposes: on a modified copy the delete button reads 恢复, and pressing
  // it drops the copy.
  EXPECT_EQ(ButtonText(CDlgFormularManager::kIdDelete), u"恢复");
  // a system formula without a copy: nothing to delete, but it can be modified
  SelectRow(d.m_ListAll, RowOf(d.m_ListAll, u"BOLL"));
  EXPECT_FALSE(Enabled(CDlgFormularManager::kIdDelete));
  EXPECT_TRUE(Enabled(CDlgFormularManager::kIdModify));
  EXPECT_FALSE(Enabled(CDlgFormularManager::kIdExport));
  // The checks on BOLL moved the selection away, so the copy is selected again before the button
  // is pressed.
  SelectRow(d.m_ListAll, RowOf(d.m_ListAll, u"VOLX[已修改]"));
  QtScriptMessageBox(IDNO, u"确认恢复?");
  Click(CDlgFormularManager::kIdDelete);
  // A No leaves the copy alone, which shows as no notice; the same click is then repeated with a
  // Yes.
  EXPECT_TRUE(Notices().empty());
  QtScriptMessageBox(IDYES, u"确认恢复?");
  Click(CDlgFormularManager::kIdDelete);
  // The notice carries the bare name, without the mark that the list adds to it.
  EXPECT_EQ(Notices(), (std::vector<std::pair<int, CString>>{{2, u"VOLX"}}));
  EXPECT_GE(RowOf(d.m_ListAll, u"VOLX"), 0);
  EXPECT_EQ(Lib().GetModifyIndex()->Get(u"VOLX"), nullptr);
}

TEST_F(ManagerTest, DeleteTellsTheViewsWhileTheFormulaIsStillThere) {
  CDlgFormularManager& d = Open();
  // The sink below captures nothing, so the flag it sets has to be static.
  static bool s_stillThere = false;
  // This sink records into Notices() itself, which the check of the notices further down relies
  // on. It also looks the formula up at the moment of the notice, which tells whether the notice
  // comes before the removal.
  SetFormulaNoticeSink([](int iKind, const CString& StrName) {
    Notices().emplace_back(iKind, StrName);
    s_stillThere = CFormulaLib::instance()->GetUserIndex()->Get(StrName) != nullptr;
  });
  d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgFormularManager::kIdUser, BN_CLICKED), 0);
  EXPECT_EQ(d.m_ListUser.GetItemText(0, 0), u"星辰线");
  // No row was clicked after the change of view, yet export is already enabled and the delete
  // below acts on 星辰线: the view comes up with its formula selected.
  EXPECT_TRUE(Enabled(CDlgFormularManager::kIdExport));
  QtScriptMessageBox(IDYES, u"确认删除?");
  Click(CDlgFormularManager::kIdDelete);
  EXPECT_EQ(Notices(), (std::vector<std::pair<int, CString>>{{3, u"星辰线"}}));
  EXPECT_TRUE(s_stillThere);
  EXPECT_EQ(Lib().GetUserIndex()->Get(u"星辰线"), nullptr);
  EXPECT_EQ(d.m_ListUser.GetItemCount(), 0);
}

TEST_F(ManagerTest, TheCommonMarkTogglesForIndexFormulasAndKeepsTheSelection) {
  CDlgFormularManager& d = Open();
  SelectRow(d.m_ListAll, RowOf(d.m_ListAll, u"突破"));
  // 突破 is not an index formula, so it cannot carry the common mark.
  EXPECT_FALSE(Enabled(CDlgFormularManager::kIdCommon));
  SelectRow(d.m_ListAll, RowOf(d.m_ListAll, u"BOLL"));
  ASSERT_TRUE(Enabled(CDlgFormularManager::kIdCommon));
  Click(CDlgFormularManager::kIdCommon);
  // The mark changes the row's text, so the row has to be looked up again under its new text
  // before its selection is checked.
  const int row = RowOf(d.m_ListAll, u"BOLL[常用]");
  ASSERT_GE(row, 0);
  EXPECT_EQ(d.m_ListAll.GetItemState(row, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
  EXPECT_TRUE(Notices().empty());
  EXPECT_TRUE(CDlgFormularManager::IsSameFormulaName(u"常用[常用]", u"常"));
}

TEST_F(ManagerTest, TheFirstNameClickSortsDescendingTheSecondAscending) {
  CDlgFormularManager& d = Open();
  // Sends what the list control reports when a column header is clicked; iItem is -1 because no
  // row is involved.
  auto click = [&](int column) {
    NMLISTVIEW lv{};
    lv.hdr = {d.m_ListAll.m_hWnd, static_cast<UINT_PTR>(CDlgFormularManager::kIdListAll),
              static_cast<UINT>(LVN_COLUMNCLICK)};
    lv.iItem = -1;
    lv.iSubItem = column;
    d.SendMessage(WM_NOTIFY, lv.hdr.idFrom, reinterpret_cast<LPARAM>(&lv));
  };
  // Compares each row with the one before it. Equal neighbours pass in both directions, so only a
  // pair in the wrong order fails.
  auto firstIsLargest = [&](bool largest) {
    const int n = d.m_ListAll.GetItemCount();
    for (int i = 1; i < n; ++i) {
      const int c = d.m_ListAll.GetItemText(i - 1, 0).Compare(d.m_ListAll.GetItemText(i, 0));
      if (largest ? c < 0 : c > 0) return false;
    }
    // With fewer than three rows the order would prove little, and an empty list would pass
    // without a single comparison.
    return n > 2;
  };
  click(0);
  EXPECT_TRUE(firstIsLargest(true));
  click(0);
  EXPECT_TRUE(firstIsLargest(false));
  click(1);
  EXPECT_EQ(d.m_iSortDirection, 0);
}

TEST_F(ManagerTest, ChooseModeListsMainChartFormulasOnlyAndReturnsTheSelection) {
  CDlgFormularManager& d = Open(true);
  EXPECT_EQ(TextOf(d.m_hWnd), u"请选择主图指标");
  EXPECT_EQ(RowOf(d.m_ListAll, u"MACD"), -1);
  EXPECT_FALSE(d.GetDlgItem(CDlgFormularManager::kIdNew)->IsWindowVisible());
  // OK with no row selected chooses nothing. The list stays usable, so the same dialog can be
  // given a selection and a second OK.
  d.OnOK();
  EXPECT_EQ(d.GetChosenFormula(), nullptr);
  const int row = RowOf(d.m_ListAll, u"BOLL");
  ASSERT_GE(row, 0);
  SelectRow(d.m_ListAll, row);
  d.OnOK();
  ASSERT_NE(d.GetChosenFormula(), nullptr);
  EXPECT_EQ(d.GetChosenFormula()->m_StrName, u"BOLL");
}

// The K-line's chooser (Ctrl+K, Ctrl+E, "叠加主图指标") is the manager in
// choose mode, installed with the library: the library's formula chosen, or
// nothing when it is not of the kind asked.
TEST_F(ManagerTest, TheKLinesFormulaChooserIsTheManagerInChooseMode) {
  ASSERT_NE(CIoViewKLine::s_pfnChooseFormula, nullptr);
  // With -1 the chosen formula comes back whatever its kind; with 1 the same choice of BOLL is
  // turned down.
  for (int kind : {-1, 1}) {
    // The step is queued first because the chooser runs a modal loop and returns only after the
    // step has posted OK.
    ModalSteps steps({WaitFor(u"请选择主图指标", [&](HWND h) {
      // FromHandlePermanent gives the object that created the window, never a temporary wrapper,
      // so the cast reaches the real dialog and its list.
      auto* d = dynamic_cast<CDlgFormularManager*>(CWnd::FromHandlePermanent(h));
      ASSERT_NE(d, nullptr);
      // The dialog belongs to the chooser and m_dlg is null here, so the rows are set directly and
      // not through SelectRow.
      CListCtrl& list = d->m_ListAll;
      for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemState(i, list.GetItemText(i, 0) == u"BOLL" ? LVIS_SELECTED | LVIS_FOCUSED : 0,
                          LVIS_SELECTED | LVIS_FOCUSED);
      ::PostMessageW(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    })});
    CFormularContent* f = CIoViewKLine::s_pfnChooseFormula(nullptr, kind);
    if (kind < 0) {
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->m_StrName, u"BOLL");
    } else {
      EXPECT_EQ(f, nullptr);  // BOLL is no colour formula
    }
  }
}

TEST_F(ManagerTest, ANewFormulaThroughTheMenuAndTheEditorLandsInTheUserGroup) {
  CDlgFormularManager& d = Open();
  ModalSteps steps({WaitFor(u"新建技术指标公式", [](HWND h) {
    ::SetDlgItemTextW(h, CTaiKlineDlgEditScreenStock::kIdName, u"晨星");
    ::SetDlgItemTextW(h, CTaiKlineDlgEditScreenStock::kIdText, u"M:MA(CLOSE,5);");
    ::PostMessageW(h, WM_COMMAND, IDOK, 0);
  })});
  // The menu's command is sent directly, without opening the menu; the call returns once the step
  // has filled in and closed the editor.
  d.SendMessage(WM_COMMAND, 123, 0);
  EXPECT_TRUE(steps.Done());
  T_IndexMapPtr* e = Lib().GetUserIndex()->Get(u"晨星");
  ASSERT_NE(e, nullptr);
  // A new formula starts out with the common flag set, and unlike an edit or a delete it sends no
  // notice.
  EXPECT_TRUE(e->m_pContent->m_bOften);
  CString group, sub;
  EXPECT_TRUE(Lib().GetUserIndex()->GetGroup(u"晨星", group, sub));
  EXPECT_EQ(sub, u"用户指标");
  EXPECT_TRUE(Notices().empty());
}

TEST_F(ManagerTest, EditingASystemFormulaMakesAModifiedCopyInItsGroup) {
  CDlgFormularManager& d = Open();
  SelectRow(d.m_ListAll, RowOf(d.m_ListAll, u"MACD"));
  ModalSteps steps({WaitFor(u"技术指标公式[MACD]", [](HWND h) {
    ::SetDlgItemTextW(h, CTaiKlineDlgEditScreenStock::kIdText, u"DIF:EMA(CLOSE,10)-EMA(CLOSE,20);");
    ::PostMessageW(h, WM_COMMAND, IDOK, 0);
  })});
  Click(CDlgFormularManager::kIdModify);
  EXPECT_TRUE(steps.Done());
  CString group, sub;
  ASSERT_TRUE(Lib().GetModifyIndex()->GetGroup(u"MACD", group, sub));
  // The copy takes the subgroup of its system formula, not the user's group.
  EXPECT_EQ(sub, u"趋势型");
  // The system formula keeps its own text; the edit lives only in the modify index, which is what
  // makes a restore possible.
  EXPECT_EQ(Lib().GetSysIndex()->Get(u"MACD")->m_pContent->m_StrFormular, u"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);");
  EXPECT_EQ(Notices(), (std::vector<std::pair<int, CString>>{{2, u"MACD"}}));
  EXPECT_GE(RowOf(d.m_ListAll, u"MACD[已修改]"), 0);
}

// Reads in binary so that no line ending is translated before the byte comparison. A file that
// cannot be opened gives an empty string.
std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(ManagerTest, AnExportIsByteExactAndItsImportLandsInTheFirstSubgroup) {
  CDlgFormularManager& d = Open();
  d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgFormularManager::kIdUser, BN_CLICKED), 0);
  const std::filesystem::path file = InstallDir() / "导出.xml";
  QtCommonDialogAnswer answer;
  answer.names = {qtstr::FromUtf8(file.string()).GetString()};
  QtScriptCommonDialog(QtCommonDialogKind::Save, answer);
  Click(CDlgFormularManager::kIdExport);
  T_IndexMapPtr* e = Lib().GetUserIndex()->Get(u"星辰线");
  // The formula's own element is printed from the library, so the expected text spells out only
  // the frame around it, down to its blanks and line breaks.
  TiXmlPrinter printer;
  e->m_pElement->Accept(&printer);
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"qintor\" data=\"index\" "
      "codetype=\"0\">\n<group1 name=\"技术指标\" type=\"0\"> \n<group2 name=\"用户指标\"> \n " +
      std::string(printer.CStr()) + " </group2> \n</group1>\n</XMLDATA>";
  EXPECT_EQ(Slurp(file), expected);
  const auto log = QtCommonDialogLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().defaultExt, u"xml");
  EXPECT_EQ(log.back().fileName, u"星辰线");

  // back in under a new name: the first subgroup of the user's index group
  std::string text = Slurp(file);
  // Renames every occurrence in the file. The loop ends because the new name does not contain the
  // old one.
  for (size_t at; (at = text.find("星辰线")) != std::string::npos;) text.replace(at, strlen("星辰线"), "彗星线");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the import reads it.
  std::ofstream(InstallDir() / "in.xml", std::ios::binary) << text;
  // the copy it reads through goes to a temporary folder of the test's own
  const std::filesystem::path temp = InstallDir() / "temp";
  std::filesystem::create_directories(temp);
  const char* oldTmp = std::getenv("TMPDIR");
  // The old value is copied because the pointer from getenv may not survive the setenv below.
  const std::string keptTmp = oldTmp ? oldTmp : "";
  setenv("TMPDIR", temp.c_str(), 1);
  answer.names = {qtstr::FromUtf8((InstallDir() / "in.xml").string()).GetString()};
  QtScriptCommonDialog(QtCommonDialogKind::Open, answer);
  Click(CDlgFormularManager::kIdImport);
  CString group, sub;
  EXPECT_TRUE(Lib().GetUserIndex()->GetGroup(u"彗星线", group, sub));
  EXPECT_EQ(sub, u"用户指标");
  // The import also selects the new row in the user's list.
  EXPECT_EQ(d.m_ListUser.GetItemText(d.m_ListUser.GetNextItem(-1, LVNI_SELECTED), 0), u"彗星线");
  EXPECT_TRUE(Notices().empty());
  // the copy it read through is gone
  EXPECT_TRUE(std::filesystem::is_empty(temp));
  // Only EXPECT checks stand between the change and this point, so a failed check cannot skip the
  // restore. A variable that was unset is unset again, not left empty.
  if (oldTmp)
    setenv("TMPDIR", keptTmp.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

TEST_F(ManagerTest, AnImportOfATakenNameAsksBeforeReplacing) {
  CDlgFormularManager& d = Open();
  d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgFormularManager::kIdUser, BN_CLICKED), 0);
  const std::filesystem::path file = InstallDir() / "same.xml";
  QtCommonDialogAnswer answer;
  answer.names = {qtstr::FromUtf8(file.string()).GetString()};
  QtScriptCommonDialog(QtCommonDialogKind::Save, answer);
  Click(CDlgFormularManager::kIdExport);
  // Changed after the export, so the library and the file now differ and the description tells
  // which one won.
  Lib().GetUserIndex()->Get(u"星辰线")->m_pContent->m_StrDesc = u"改过的说明";
  Lib().GetUserIndex()->Modify(Lib().GetUserIndex()->Get(u"星辰线")->m_pContent);
  // No comes first: after a Yes the library would match the file, and a refusal could no longer be
  // told from a replacement.
  for (int answerBox : {IDNO, IDYES}) {
    QtScriptMessageBox(answerBox, u"已存在");
    QtScriptCommonDialog(QtCommonDialogKind::Open, answer);
    Click(CDlgFormularManager::kIdImport);
    ASSERT_NE(Lib().GetUserIndex()->Get(u"星辰线"), nullptr);
    EXPECT_EQ(Lib().GetUserIndex()->Get(u"星辰线")->m_pContent->m_StrDesc,
              answerBox == IDNO ? u"改过的说明" : u"星辰线说明");
  }
  // a file that is no formula file changes nothing
  std::ofstream(InstallDir() / "bad.xml") << "<XMLDATA><group1";
  answer.names = {qtstr::FromUtf8((InstallDir() / "bad.xml").string()).GetString()};
  QtScriptCommonDialog(QtCommonDialogKind::Open, answer);
  Click(CDlgFormularManager::kIdImport);
  // The broken file neither added a formula nor removed 星辰线, so the map still holds its one name.
  EXPECT_EQ(Lib().GetUserIndex()->GetNameMap().size(), 1u);
}

}  // namespace
