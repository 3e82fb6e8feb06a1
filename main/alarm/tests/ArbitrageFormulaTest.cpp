// The leg-formula dialog over the logged-in data centre's merch tree: names
// resolved ignoring case, the formula merchs in name order, an inserted merch
// replacing the selection.
#include <algorithm>

#include "DlgArbitrage.h"
#include "DlgDownLoad.h"
#include "Merch.h"
#include "SelectionTestSupport.h"

namespace {

class ArbitrageFormula : public seltest::SelectionTest {
 protected:
  void TearDown() override {
    SetChooseMerchsByDialog(nullptr);
    SelectionTest::TearDown();
  }
};

struct CDrivenLegFormula : CDlgArbiFormular {
  std::function<void(CDrivenLegFormula&)> m_OnOpen;
  BOOL OnInitDialog() override {
    const BOOL r = CDlgArbiFormular::OnInitDialog();
    if (m_OnOpen) m_OnOpen(*this);
    return r;
  }
};

CString EditText(CWnd& d, UINT id) {
  CString s;
  d.GetDlgItemText(id, s);
  return s;
}

TEST_F(ArbitrageFormula, NamesResolveIgnoringCaseAndTheFormulaMerchsComeInNameOrder) {
  CMerch* leg = Merch(0);
  std::vector<CMerch*> others = {Merch(2), Merch(1)};
  CArbitrageFormula f;
  CString text = leg->GetMerchVarName();
  text.MakeLower();  // another letter case still resolves
  f.SetFormula(text + u"+" + others[0]->GetMerchVarName() + u"*2-" + others[1]->GetMerchVarName());
  CDlgArbiFormular dlg;
  dlg.InitFormula(leg, &f, {});
  dlg.CopyFormulaTo(f);
  EXPECT_EQ(CDlgArbiFormular::FindMerchByVarName(text), leg);
  EXPECT_EQ(CDlgArbiFormular::FindMerchByVarName(u"无此市场_000000"), nullptr);
  ASSERT_TRUE(dlg.CheckFormula()) << CStringA(f.GetLastErrorText()).GetString();
  std::vector<CMerch*> got;
  dlg.GetFormulaMerchs(got);
  std::sort(others.begin(), others.end(),
            [](CMerch* a, CMerch* b) { return a->GetMerchVarName() < b->GetMerchVarName(); });
  EXPECT_EQ(got, others);
}

TEST_F(ArbitrageFormula, AnInsertedMerchReplacesTheSelectionInParentheses) {
  CMerch* leg = Merch(0);
  CMerch* inserted = Merch(3);
  SetChooseMerchsByDialog([&](std::vector<CMerch*>& out, int, CMerch*, CWnd*) {
    out = {inserted};
    return true;
  });
  CDrivenLegFormula dlg;
  dlg.InitFormula(leg, nullptr, {});
  dlg.m_OnOpen = [&](CDrivenLegFormula& d) {
    const CString start = leg->GetMerchVarName();
    EXPECT_EQ(EditText(d, 1476), start);
    // the caret after the text: the merch is appended
    seltest::Click(d.m_hWnd, 1478);
    EXPECT_EQ(EditText(d, 1476), start + u"(" + inserted->GetMerchVarName() + u")");
    // a selection is replaced
    d.SetDlgItemText(1476, u"2*x+1");
    d.GetDlgItem(1476)->SendMessage(EM_SETSEL, 2, 3);
    seltest::Click(d.m_hWnd, 1478);
    EXPECT_EQ(EditText(d, 1476), u"2*(" + inserted->GetMerchVarName() + u")+1");
    d.PostMessage(WM_COMMAND, IDOK, 0);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  std::vector<CMerch*> got;
  dlg.GetFormulaMerchs(got);
  EXPECT_EQ(got, std::vector<CMerch*>{inserted});
}

}  // namespace
