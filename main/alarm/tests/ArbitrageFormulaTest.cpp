// The leg-formula dialog over the logged-in data centre's merch tree: names
// resolved ignoring case, the formula merchs in name order, an inserted merch
// replacing the selection.
#include <algorithm>

#include "Arbitrage.h"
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
  // by code, and by name as an alias
  f.SetFormula(text + u"+" + others[0]->GetMerchCodeVarName() + u"*2-" + others[1]->GetMerchVarName());
  CDlgArbiFormular dlg;
  dlg.InitFormula(leg, &f, {});
  dlg.CopyFormulaTo(f);
  EXPECT_EQ(CDlgArbiFormular::FindMerchByVarName(text), leg);
  EXPECT_EQ(CDlgArbiFormular::FindMerchByVarName(u"无此市场_000000"), nullptr);
  ASSERT_TRUE(dlg.CheckFormula()) << CStringA(f.GetLastErrorText()).GetString();
  std::vector<CMerch*> got;
  dlg.GetFormulaMerchs(got);
  // in the order of the names as written
  std::vector<std::pair<CString, CMerch*>> written = {{others[0]->GetMerchCodeVarName(), others[0]},
                                                      {others[1]->GetMerchVarName(), others[1]}};
  std::sort(written.begin(), written.end());
  EXPECT_EQ(got, (std::vector<CMerch*>{written[0].second, written[1].second}));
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
    const CString start = leg->GetMerchCodeVarName();
    EXPECT_EQ(EditText(d, 1476), start);
    // the caret after the text: the merch is appended
    seltest::Click(d.m_hWnd, 1478);
    EXPECT_EQ(EditText(d, 1476), start + u"(" + inserted->GetMerchCodeVarName() + u")");
    // a selection is replaced
    d.SetDlgItemText(1476, u"2*x+1");
    d.GetDlgItem(1476)->SendMessage(EM_SETSEL, 2, 3);
    seltest::Click(d.m_hWnd, 1478);
    EXPECT_EQ(EditText(d, 1476), u"2*(" + inserted->GetMerchCodeVarName() + u")+1");
    d.PostMessage(WM_COMMAND, IDOK, 0);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  std::vector<CMerch*> got;
  dlg.GetFormulaMerchs(got);
  EXPECT_EQ(got, std::vector<CMerch*>{inserted});
}

// A merch whose name holds an operator ("*ST…") is a leg by its code.
class ArbitrageOperatorName : public ArbitrageFormula {
 protected:
  void SetUp() override {
    m_server.Market().RenameMerch(m_server.Market().MerchsOf(1)[1]->index, "*ST青木");  // as the merch lists are served
    ArbitrageFormula::SetUp();
  }
};

TEST_F(ArbitrageOperatorName, ALegWhoseNameHoldsAStarIsNamedByItsCode) {
  CMerch* leg = Merch(0);
  CMerch* star = Merch(1);
  ASSERT_EQ(star->m_StrMerchName, CString(u"*ST青木"));
  const CString byCode = star->GetMerchCodeVarName();
  EXPECT_EQ(byCode.Find(u"*"), -1);
  EXPECT_EQ(CDlgArbiFormular::FindMerchByVarName(byCode), star);
  // the dialog's check and the model's value
  CArbitrageFormula f;
  f.SetFormula(leg->GetMerchCodeVarName() + u"-(" + byCode + u")*2");
  CDlgArbiFormular dlg;
  dlg.InitFormula(leg, &f, {});
  dlg.CopyFormulaTo(f);
  ASSERT_TRUE(dlg.CheckFormula()) << CStringA(f.GetLastErrorText()).GetString();
  std::vector<CMerch*> got;
  dlg.GetFormulaMerchs(got);
  EXPECT_EQ(got, std::vector<CMerch*>{star});
  CArbitrage arb;
  arb.m_MerchA.m_pMerch = leg;
  arb.m_MerchA.m_aOtherMerch = {star};
  arb.m_MerchA.m_pFormula = new CArbitrageFormula(f);
  arb.m_MerchB.m_pMerch = Merch(2);
  float value = 0.f;
  ASSERT_TRUE(arb.CalcLegValue(
      0, [&](CMerch* m, float& out) { return out = (m == leg    ? 10.f
                                                    : m == star ? 3.f
                                                                : 0.f),
                                             out != 0.f; }, value));
  EXPECT_FLOAT_EQ(value, 4.f);
  // the name with its star still does not read as one name
  CArbitrageFormula byName;
  byName.SetFormula(leg->GetMerchCodeVarName() + u"-" + star->GetMerchVarName());
  CArbitrageFormula::VariableMap vars;
  byName.GetUnInitializedVariables(vars);
  EXPECT_EQ(vars.count(star->GetMerchVarName()), 0u);
}

}  // namespace
