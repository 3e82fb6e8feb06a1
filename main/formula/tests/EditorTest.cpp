// The formula editor and its function picker, opened modeless on the
// library of the fixture and driven through their controls.
#include <filesystem>
#include <memory>

#include "DialogEDITZBGSHS.h"
#include "FormulaFunctions.h"
#include "FormulaTestSupport.h"
#include "GoldenImage.h"
#include "TaiKlineDlgEditScreenStock.h"
#include "TempInstall.h"
#include "WindowPaint.h"

namespace {

using formulatest::FormulaTest;
using formulatest::MakeFormula;

// Drives one editor at a time through its parameter table, formula text, tab and buttons, then
// reads back the error code, message, focus, stored formula or pictures. A case calls Open first,
// because SetCell and SetText reach straight into m_dlg. The dialog works on a pointer to
// m_content, so that member has to stay alive as long as the window does. Cases that open several
// editors destroy each window before the next Open replaces its object. Where a call runs a modal
// window, its steps are set up beforehand, since the call returns only once that window is closed.
class EditorTest : public FormulaTest {
 protected:
  // An editor on a copy of the formula, its window made.
  CTaiKlineDlgEditScreenStock& Open(const CFormularContent& c) {
    // Filled before the dialog is constructed, which takes the address of this member and not of
    // the caller's formula.
    m_content = c;
    m_dlg = std::make_unique<CTaiKlineDlgEditScreenStock>(&Lib(), &m_content, nullptr);
    EXPECT_TRUE(m_dlg->Create(CTaiKlineDlgEditScreenStock::IDD, nullptr));
    mftest::Pump(50);
    return *m_dlg;
  }
  void TearDown() override {
    // The window goes before its object, and both before the fixture's own TearDown. The handle
    // test covers cases that have already destroyed the window.
    if (m_dlg && m_dlg->m_hWnd) m_dlg->DestroyWindow();
    m_dlg.reset();
    FormulaTest::TearDown();
  }
  // Table row r (0-15), column c, through the pages.
  void SetCell(int r, int c, const CString& s) {
    // The array holds all 16 rows, the edits only the four of the current page. Row 5 belongs to
    // page 5 / 4 = 1 and edit row 5 % 4 = 1, so its edit is written only while page 1 is shown;
    // otherwise the array alone carries the value.
    m_dlg->m_aStrParams[r][c] = s;
    if (r / 4 == m_dlg->m_iCurPage) m_dlg->SetParamEditText(r % 4, c, s);
  }
  void SetText(const CString& s) { m_dlg->m_RichEdit.SetWindowText(s); }
  CFormularContent m_content;
  std::unique_ptr<CTaiKlineDlgEditScreenStock> m_dlg;
};

CFormularContent Blank(E_FormularType t) {
  // The type is set after InitNew so that the caller's choice stands. The name stays empty, which
  // the refusal case relies on to see that nothing was saved.
  CFormularContent c;
  c.InitNew();
  c.m_eFormularType = t;
  return c;
}

TEST_F(EditorTest, TheParameterTableReportsItsErrorsByCellCode) {
  struct Case {
    const char* what;
    // Row index, then name, maximum, minimum and default, in the order of table columns 0 to 3.
    std::vector<std::tuple<int, const char16_t*, const char16_t*, const char16_t*, const char16_t*>> rows;
    // For name and value errors the code is 2011 + 10 * row + column, both from 0. The empty
    // minimum in row index 4 gives 2011 + 40 + 2 = 2053, the missing name in row index 1 gives
    // 2021.
    int code;
    const char16_t* text;
  };
  // clang-format off
  const Case cases[] = {
    {"value errors in rows 2 and 5: the later one stays",
     {{0, u"a", u"10", u"1", u"5"}, {1, u"b", u"x", u"1", u"5"}, {2, u"c", u"10", u"1", u"5"},
      {3, u"d", u"10", u"1", u"5"}, {4, u"e", u"10", u"", u"5"}}, 2011 + 40 + 2, u"输入值不能空."},
    {"a missing name stops the scan",
     {{0, u"a", u"10", u"1", u"5"}, {1, u"", u"10", u"1", u"5"}, {4, u"e", u"x", u"1", u"5"}}, 2021,
     u"参数名不能空."},
    {"a digit first", {{0, u"1a", u"10", u"1", u"5"}}, 2011, u"参数名必须以字母开头"},
    {"an underscore first", {{0, u"_a", u"10", u"1", u"5"}}, 2011, u"参数名必须以字母开头"},
    {"a dash inside", {{0, u"a-b", u"10", u"1", u"5"}}, 2011, u"参数名组成非法"},
    {"a default out of range", {{0, u"a", u"10", u"1", u"50"}}, 2014, u"缺省值不在合法的范围."},
    {"a keyword as a parameter", {{0, u"close", u"10", u"1", u"5"}}, 2011, u"参数名重复或是系统关键字."},
  };
  // clang-format on
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Open(Blank(EFTNormal));
    SetText(u"A:CLOSE;");
    for (const auto& [r, n, mx, mn, df] : k.rows) {
      SetCell(r, 0, n), SetCell(r, 1, mx), SetCell(r, 2, mn), SetCell(r, 3, df);
    }
    EXPECT_FALSE(m_dlg->TestFormula(FALSE));
    // A bad value lets the scan go on, so a later error overwrites an earlier one. A missing name
    // ends it, so the "x" in row index 4 of the second case is never reported.
    EXPECT_EQ(m_dlg->m_iErrorPos, k.code);
    EXPECT_EQ(m_dlg->m_StrError, k.text);
    m_dlg->DestroyWindow();
  }
}

TEST_F(EditorTest, ARangeErrorFocusesTheDefaultOfItsOwnRowOnItsPage) {
  Open(Blank(EFTNormal));
  SetText(u"A:CLOSE;");
  for (int r = 0; r < 6; ++r) {
    SetCell(r, 0, CString(u"p") + CString(static_cast<char16_t>(u'a' + r)));
    // Only row index 5 is wrong, with a default of 20 above its maximum of 10. It lies on the
    // second page, which is not shown when the test starts.
    SetCell(r, 1, u"10"), SetCell(r, 2, u"1"), SetCell(r, 3, r == 5 ? u"20" : u"5");
  }
  EXPECT_FALSE(m_dlg->TestFormula(FALSE));
  // A range error has the code 2014 here too, although the row index is 5. The row is told by the
  // page and the focus, not by the code.
  EXPECT_EQ(m_dlg->m_iErrorPos, 2014);
  EXPECT_EQ(m_dlg->m_iCurPage, 1);
  EXPECT_EQ(m_dlg->m_Tab.GetCurSel(), 1);
  // Row index 5 is edit row 1 of page 1, and column 3 is the default.
  EXPECT_EQ(::GetFocus(), m_dlg->GetDlgItem(CTaiKlineDlgEditScreenStock::kRowIds[1][3])->m_hWnd);
  EXPECT_EQ(m_dlg->GetParamEditText(1, 0), u"pf");
}

TEST_F(EditorTest, ARowWithoutValuesEndsTheListAndClearsTheRest) {
  Open(Blank(EFTNormal));
  SetText(u"A:CLOSE*N;");
  SetCell(0, 0, u"n"), SetCell(0, 1, u"10"), SetCell(0, 2, u"1"), SetCell(0, 3, u"5");
  // A name without maximum, minimum and default ends the list. The row after it is complete but is
  // dropped all the same.
  SetCell(1, 0, u"m"), SetCell(1, 4, u"说明");
  SetCell(2, 0, u"k"), SetCell(2, 1, u"3"), SetCell(2, 2, u"1"), SetCell(2, 3, u"2");
  EXPECT_TRUE(m_dlg->TestFormula(FALSE));
  EXPECT_EQ(m_dlg->GetParamEditText(1, 0), u"");
  EXPECT_EQ(m_dlg->GetParamEditText(2, 0), u"");
  EXPECT_EQ(m_dlg->GetParamEditText(2, 3), u"");
  // Clearing leaves column 4 alone, so this text survives although its row was dropped.
  EXPECT_EQ(m_dlg->GetParamEditText(1, 4), u"说明");
}

TEST_F(EditorTest, OutputRulesByKind) {
  CString lines64, lines65;
  // L0 to L63 make the 64 lines that still pass; L64 goes only into the longer text.
  for (int i = 0; i < 65; ++i) {
    CString s;
    s.Format(u"L%d:CLOSE+%d;", i, i);
    if (i < 64) lines64 += s;
    lines65 += s;
  }
  struct Case {
    E_FormularType type;
    CString text;
    bool pass;
    // Null means that the wording is not compared, only that some message is present.
    const char16_t* error;
  };
  const Case cases[] = {
      {EFTNormal, lines64, true, u""},
      {EFTNormal, lines65, false, nullptr},  // the compiler refuses the 65th line itself
      {EFTNormal, u"X:=CLOSE;", false, u"公式必须至少画一条线."},
      {EFTCdtChose, u"A:CLOSE>OPEN;B:CLOSE<OPEN;", false, u"条件选股公式只能有一个输出条件."},
      {EFTCdtChose, u"CLOSE>OPEN;", true, u""},
      {EFTTradeChose, u"enterlong:CLOSE>OPEN;exitlong:CLOSE<OPEN;", true, u""},
      {EFTTradeChose, u"BUY:CLOSE>OPEN;", false, u"交易公式输出变量名错误."},
      {EFTNormal, u"   ", false, u"公式内容不能为空."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(qtstr::ToUtf8(k.text.Left(40)));
    Open(Blank(k.type));
    SetText(k.text);
    EXPECT_EQ(m_dlg->TestFormula(FALSE) != FALSE, k.pass);
    if (!k.pass && k.error) {
      EXPECT_EQ(m_dlg->m_StrError, k.error);
    }
    if (!k.pass) {
      EXPECT_FALSE(m_dlg->m_StrError.IsEmpty());
    }
    if (k.type == EFTCdtChose && !k.pass) {
      long start = -1, end = -1;
      m_dlg->m_RichEdit.GetSel(start, end);
      // Start and end are equal, so nothing is selected and the caret stands behind the last
      // character, at 26 for this formula.
      EXPECT_EQ(start, k.text.GetLength());
      EXPECT_EQ(end, k.text.GetLength());
    }
    m_dlg->DestroyWindow();
  }
}

TEST_F(EditorTest, SavingClampsDefaultsByTheNameRule) {
  struct Case {
    const char16_t* name;
    const char16_t *mx, *mn, *df;
    float stored;
  };
  // All three defaults lie within their own limits, so the change comes from the name and not from
  // the range check: 0.5 becomes 2 under MACD2, 0 becomes 1 under KDJ2, and TREND2 keeps its 0.5.
  const Case cases[] = {
      {u"MACD2", u"10", u"0", u"0.5", 2.f},
      {u"KDJ2", u"10", u"0", u"0", 1.f},
      {u"TREND2", u"10", u"0.2", u"0.5", 0.5f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(qtstr::ToUtf8(k.name));
    Open(Blank(EFTNormal));
    m_dlg->SetDlgItemText(CTaiKlineDlgEditScreenStock::kIdName, k.name);
    SetText(u"A:CLOSE*N;");
    SetCell(0, 0, u"N"), SetCell(0, 1, k.mx), SetCell(0, 2, k.mn), SetCell(0, 3, k.df);
    m_dlg->OnOK();
    const CFormularContent* w = m_dlg->GetFormularContent();
    ASSERT_EQ(w->m_iParamNum, 1);
    // The name was typed as a capital N and is stored in lower case.
    EXPECT_EQ(w->m_aParams[0].m_StrName, u"n");
    EXPECT_FLOAT_EQ(w->m_aParams[0].m_fDefault, k.stored);
    EXPECT_EQ(w->m_StrName, k.name);
    EXPECT_TRUE(m_dlg->m_iFormulaChanged);
    m_dlg->DestroyWindow();
  }
}

TEST_F(EditorTest, ReservedAndTakenNamesAreRefused) {
  Open(Blank(EFTNormal));
  SetText(u"A:CLOSE;");
  for (const char16_t* name : {u"STOCKFILTER", u" ", u"MACD"}) {
    // Each refusal puts up one box, so an answer is queued before each OnOK; the log of three
    // entries confirms the count.
    QtScriptMessageBox(IDOK);
    m_dlg->SetDlgItemText(CTaiKlineDlgEditScreenStock::kIdName, name);
    m_dlg->OnOK();
    EXPECT_EQ(m_dlg->GetFormularContent()->m_StrName, u"") << "not saved: " << qtstr::ToUtf8(name);
  }
  const auto log = QtMessageBoxLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NE(log[0].text.find(u"指标名为空或非法"), std::u16string::npos);
  EXPECT_NE(log[2].text.find(u"MACD名称已存在"), std::u16string::npos);
  // The reserved name is compared with its case, so the lower-case spelling is accepted and saved.
  m_dlg->SetDlgItemText(CTaiKlineDlgEditScreenStock::kIdName, u"stockfilter");
  m_dlg->OnOK();
  EXPECT_EQ(m_dlg->GetFormularContent()->m_StrName, u"stockfilter");
}

TEST_F(EditorTest, ASyntaxErrorSaysItsLineAndColumnAndTheBoxIsPictured) {
  Open(Blank(EFTNormal));
  SetText(u"A:CLOSE;\r\nB:MA(CLOSE,5)+;");
  QtClearMessageBoxLog();
  QtScriptMessageBox(IDOK, u"缺少表达式");
  m_dlg->ShowWindow(SW_SHOW);
  m_dlg->TestFormula(TRUE);
  const auto log = QtMessageBoxLog();
  ASSERT_EQ(log.size(), 1u);
  const CString text(log[0].text.c_str());
  EXPECT_EQ(text.Find(u"缺少表达式"), 0) << qtstr::ToUtf8(text);
  // Counted from 1, the 15th character of "B:MA(CLOSE,5)+;" is the semicolon, where the operand
  // after the plus is missing.
  EXPECT_GE(text.Find(u"(第2行, 第15列)"), 0) << qtstr::ToUtf8(text);  // where the compiler stopped
  m_dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  mftest::Pump(50);
  ASSERT_TRUE(SavePicture(m_dlg->m_hWnd, "editor-error"));
  EXPECT_TRUE(qtest::MatchesGolden(m_shots / "editor-error.png", "term_formula/editor-error", {8, 300}));
  // the box as it comes up over the editor
  int ticks = 0;
  bool pictured = false;
  formulatest::ModalSteps box({[&](HWND h) {
    // The editor itself is passed over, and ticks counts only looks that found another window, so
    // the picture is taken at the third such look.
    if (!h || h == m_dlg->m_hWnd || ++ticks < 3) return false;
    pictured = SavePicture(h, "editor-error-box");
    ::PostMessageW(h, WM_COMMAND, IDOK, 0);
    return true;
  }});
  // Returns once the step has posted IDOK to the box, so Done can be checked without waiting.
  m_dlg->TestFormula(TRUE);
  ASSERT_TRUE(box.Done());
  ASSERT_TRUE(pictured);
  EXPECT_TRUE(qtest::MatchesGolden(m_shots / "editor-error-box.png", "term_formula/editor-error-box", {8, 300}));
}

TEST_F(EditorTest, TheFirstCompileAfterAFailureColoursTheWholeText) {
  Open(Blank(EFTNormal));
  // typed a piece at a time: nothing compiles until the end
  for (const char16_t* typed : {u"M", u"M:MA(", u"M:MA(CLOSE,5", u"M:MA(CLOSE,5);"}) {
    SetText(typed);
    m_dlg->HighlightFormula();
  }
  auto colourAt = [&](int from, int to) {
    m_dlg->m_RichEdit.SetSel(from, to);
    CHARFORMAT cf{};
    // The rich edit control tells the structure's version by its size, so this is set before the
    // call.
    cf.cbSize = sizeof cf;
    m_dlg->m_RichEdit.GetSelectionCharFormat(cf);
    return cf.crTextColor;
  };
  // the function name and the variable coloured as the last piece is
  EXPECT_NE(colourAt(2, 4), 0u) << "MA";
  EXPECT_NE(colourAt(5, 10), 0u) << "CLOSE";
  EXPECT_NE(colourAt(2, 4), colourAt(11, 12)) << "a function and a number differ";
}

TEST_F(EditorTest, ANewTradeFormulaOpensWithItsOutputNamesAndTypedLettersBecomeCapitals) {
  Open(Blank(EFTTradeChose));
  CString text;
  m_dlg->m_RichEdit.GetWindowText(text);
  // The pair is replaced first; the other way round each line end would become two.
  text.Replace(u"\r\n", u"\n");
  text.Replace(u"\r", u"\n");
  EXPECT_EQ(text, u"ENTERLONG: ;\nEXITLONG: ;\nENTERSHORT: ;\nEXITSHORT: ;");
  EXPECT_FALSE(m_dlg->GetDlgItem(CTaiKlineDlgEditScreenStock::kIdMain)->IsWindowVisible());
  m_dlg->DestroyWindow();
  Open(Blank(EFTNormal));
  m_dlg->m_RichEdit.SetFocus();
  for (WPARAM ch : {'a', 'b', '1'}) m_dlg->m_RichEdit.SendMessage(WM_CHAR, ch, 1);
  m_dlg->m_RichEdit.GetWindowText(text);
  EXPECT_EQ(text, u"AB1");
}

TEST_F(EditorTest, APageAfterARowWithoutNameIsRefusedTheWayBackIsNot) {
  CFormularContent c = MakeFormula(u"星辰线", EFTNormal, KFormularSubChart);
  Open(c);
  m_dlg->m_Tab.SetCurSel(2);
  // TCB-style selection by SetCurSel sends no notification to the parent, so the test sends
  // TCN_SELCHANGE itself.
  NMHDR hdr{m_dlg->m_Tab.m_hWnd, CTaiKlineDlgEditScreenStock::kIdTab, static_cast<UINT>(TCN_SELCHANGE)};
  m_dlg->SendMessage(WM_NOTIFY, CTaiKlineDlgEditScreenStock::kIdTab, reinterpret_cast<LPARAM>(&hdr));
  EXPECT_EQ(m_dlg->m_iCurPage, 0);
  EXPECT_EQ(m_dlg->m_Tab.GetCurSel(), 0);
  // Page 2 starts at row 8, so rows 0 to 7 need names. The repeated "q" does no harm, as turning
  // the page does not look for duplicates.
  for (int r = 1; r < 8; ++r) SetCell(r, 0, u"q");
  m_dlg->m_Tab.SetCurSel(2);
  m_dlg->SendMessage(WM_NOTIFY, CTaiKlineDlgEditScreenStock::kIdTab, reinterpret_cast<LPARAM>(&hdr));
  EXPECT_EQ(m_dlg->m_iCurPage, 2);
  // Page 2 is shown, so this reaches only the array; the empty edit checked below shows that page
  // 0 is refilled from it.
  SetCell(0, 0, u"");
  m_dlg->m_Tab.SetCurSel(0);
  m_dlg->SendMessage(WM_NOTIFY, CTaiKlineDlgEditScreenStock::kIdTab, reinterpret_cast<LPARAM>(&hdr));
  EXPECT_EQ(m_dlg->m_iCurPage, 0);
  EXPECT_EQ(m_dlg->GetParamEditText(0, 0), u"");
  EXPECT_EQ(m_dlg->GetParamEditText(1, 0), u"q");
}

TEST_F(EditorTest, ThePickerListsEachFunctionTwiceAndInsertsItsSignature) {
  EXPECT_EQ(KFormulaFunctionEntries, 157);
  Open(MakeFormula(u"星辰线", EFTNormal, KFormularSubChart));
  m_dlg->ShowWindow(SW_SHOW);
  mftest::Pump(50);
  ASSERT_TRUE(SavePicture(m_dlg->m_hWnd, "editor"));
  EXPECT_TRUE(qtest::MatchesGolden(m_shots / "editor.png", "term_formula/editor", {8, 300}));
  m_dlg->m_RichEdit.SetWindowText(u"");
  formulatest::ModalSteps steps({[&](HWND h) {
    if (formulatest::TextOf(h) != u"函数") return false;
    auto* picker = static_cast<CDialogEDITZBGSHS*>(CWnd::FromHandlePermanent(h));
    if (!picker) return false;
    CTreeCtrl& tree = picker->m_Tree;
    std::map<CString, int> seen;
    int roots = 0;
    HTREEITEM all = tree.GetRootItem();
    for (HTREEITEM r = all; r; r = tree.GetNextSiblingItem(r)) {
      ++roots;
      CString previous;
      for (HTREEITEM f = tree.GetChildItem(r); f; f = tree.GetNextSiblingItem(f)) {
        const CString text = tree.GetItemText(f);
        ++seen[text];
        // Only the first root, which lists all functions, has to be sorted. The empty start value
        // lets its first item pass.
        if (r == all) {
          EXPECT_LE(previous.Compare(text), 0) << "sorted under the first root";
          previous = text;
        }
      }
    }
    EXPECT_EQ(roots, 14);
    EXPECT_EQ(tree.GetItemText(all), u"所有函数");
    EXPECT_EQ(seen.size(), 144u);
    // Once under the first root and once under its own heading.
    for (const auto& [text, n] : seen) EXPECT_EQ(n, 2) << qtstr::ToUtf8(text);
    // a heading: no OK, no help; a function: OK and its help
    tree.SelectItem(tree.GetNextSiblingItem(all));
    EXPECT_FALSE(picker->m_BtnOk.IsWindowEnabled());
    EXPECT_EQ(picker->m_StrHelp, u"");
    for (HTREEITEM f = tree.GetChildItem(all); f; f = tree.GetNextSiblingItem(f))
      if (tree.GetItemText(f) == u"MA(X,N)---计算X的N天移动平均值") tree.SelectItem(f);
    EXPECT_TRUE(picker->m_BtnOk.IsWindowEnabled());
    EXPECT_NE(picker->m_StrHelp.Find(u"例如：MA(CLOSE,10)"), -1);
    SavePicture(h, "picker");
    ::PostMessageW(tree.m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
    return true;
  }});
  // Blocks until the picker closes, which the posted Return brings about.
  m_dlg->SendMessage(WM_COMMAND, CTaiKlineDlgEditScreenStock::kIdInsert, 0);
  EXPECT_TRUE(steps.Done());
  CString text;
  m_dlg->m_RichEdit.GetWindowText(text);
  // Only the part of the tree item before the dashes is inserted.
  EXPECT_EQ(text, u"MA(X,N)");
}

}  // namespace
