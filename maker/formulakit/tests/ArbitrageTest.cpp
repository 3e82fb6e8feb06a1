// Arbitrage models: the leg formulas' grammar and variables, copies that own
// their formulas, and the manager's changes with their notices.
#include <gtest/gtest.h>

#include "Arbitrage.h"
#include "Breed.h"
#include "Market.h"
#include "Merch.h"

namespace {

TEST(ArbitrageFormula, TheGrammarIsNumbersNamesAndTheFourOperations) {
  struct Case {
    const char16_t* text;
    bool ok;
    int errorPos;
  };
  // clang-format off
  const Case cases[] = {
    {u"沪市_Halvor", true, -1},
    {u"(沪市_Halvor)*1.05 - 3", true, -1},
    {u"-(沪市_Halvor + 深市_Ormand) / 2", true, -1},
    {u"((1))", true, -1},
    {u"", false, 0},
    {u"   ", false, 0},
    {u"1 +", false, 3},
    {u"* 2", false, 0},
    {u"(1 + 2", false, 0},
    {u"1 + 2)", false, 5},
    {u"3abc", false, 0},
    {u"2 * .", false, 4},
  };
  // clang-format on
  for (const Case& c : cases) {
    CArbitrageFormula f;
    f.SetFormula(c.text);
    EXPECT_EQ(f.TestFormula(), c.ok) << CStringA(CString(c.text)).GetString();
    EXPECT_EQ(f.GetErrorPos(), c.errorPos) << CStringA(CString(c.text)).GetString();
    EXPECT_EQ(f.GetLastErrorText().IsEmpty(), c.ok);
  }
  // deep nesting is refused, not followed down the stack
  CString deep;
  for (int i = 0; i < 5000; ++i) deep += u"(";
  CArbitrageFormula f;
  f.SetFormula(deep + u"1");
  EXPECT_FALSE(f.TestFormula());
}

TEST(ArbitrageFormula, EveryNameMustBeBoundForTheEvaluationTest) {
  CArbitrageFormula f;
  f.SetFormula(u"(沪市_Halvor) - 深市_Ormand * 沪市_Halvor");
  CArbitrageFormula::VariableMap vars;
  ASSERT_TRUE(f.GetUnInitializedVariables(vars));
  ASSERT_EQ(vars.size(), 2u);
  EXPECT_EQ(vars.begin()->second, nullptr);
  EXPECT_FALSE(f.TestFormula(vars));
  EXPECT_EQ(f.GetErrorPos(), 1);  // the first unbound name

  struct CValue : CArbitrageFormulaVariableAbs {
    bool GetValueAt(int, float&) override { return false; }
    bool SetValueAt(int, float) override { return false; }
    bool IsSeriesVariable() override { return true; }
    int GetFirstIndex() override { return 0; }
    int GetLastIndex() override { return -1; }
    int SetFirstIndex(int) override { return 0; }
    int SetLastIndex(int) override { return 0; }
  } a, b;
  vars[u"沪市_Halvor"] = &a;
  EXPECT_FALSE(f.TestFormula(vars));
  EXPECT_EQ(f.GetErrorPos(), 14);
  vars[u"深市_Ormand"] = &b;
  EXPECT_TRUE(f.TestFormula(vars));
  EXPECT_EQ(f.GetErrorPos(), -1);
}

class ArbitrageModels : public ::testing::Test {
 protected:
  void SetUp() override {
    for (CMerch* m : {&m_a, &m_b, &m_c}) m->m_pMarket = &m_market;
    m_a.m_StrMerchName = u"Halvor";
    m_b.m_StrMerchName = u"Ormand";
    m_c.m_StrMerchName = u"Quillby";
  }
  void TearDown() override { CArbitrageManage::DelInstance(); }
  CArbitrage Pair(CMerch* pA, CMerch* pB) {
    CArbitrage arb;
    arb.m_MerchA.m_pMerch = pA;
    arb.m_MerchB.m_pMerch = pB;
    return arb;
  }
  CBreed m_breed;
  CMarket m_market{m_breed};
  CMerch m_a{m_market}, m_b{m_market}, m_c{m_market};
};

TEST_F(ArbitrageModels, CopiesOwnTheirFormulasAndCompareByLegsAndTexts) {
  CArbitrage arb = Pair(&m_a, &m_b);
  EXPECT_TRUE(CArbitrage().IsEmpty());
  EXPECT_FALSE(arb.IsEmpty());
  arb.m_MerchA.m_pFormula = new CArbitrageFormula;
  arb.m_MerchA.m_pFormula->SetFormula(u"2*x");
  arb.m_MerchA.m_aOtherMerch = {&m_c, &m_c};
  CArbitrage copy = arb;
  ASSERT_NE(copy.m_MerchA.m_pFormula, nullptr);
  EXPECT_NE(copy.m_MerchA.m_pFormula, arb.m_MerchA.m_pFormula);
  EXPECT_TRUE(copy == arb);
  copy.m_MerchA.m_pFormula->SetFormula(u"3*x");
  EXPECT_FALSE(copy == arb);
  copy = arb;
  EXPECT_TRUE(copy == arb);
  std::vector<CMerch*> others;
  arb.GetOtherMerchs(others);
  EXPECT_EQ(others, std::vector<CMerch*>{&m_c});
  // leg C counts only for a butterfly
  copy.m_MerchC.m_pMerch = &m_c;
  EXPECT_TRUE(copy == arb);
  copy.m_eArbitrage = EABThreeMerch;
  EXPECT_FALSE(copy == arb);
  EXPECT_EQ(arb.GetShowName(), CString(u"Halvor/Ormand"));
  copy.m_eArbPrice = EAPDiff;
  EXPECT_EQ(copy.GetShowName(), CString(u"Halvor-Ormand-Quillby"));
}

TEST_F(ArbitrageModels, TheManagerAddsModifiesAndDeletesAndTellsItsReceivers) {
  struct CRecorder : CArbitrageNotify {
    std::vector<std::string> seen;
    void OnArbitrageAdd(const CArbitrage& a) override { seen.push_back("add " + Name(a)); }
    void OnArbitrageDel(const CArbitrage& a) override { seen.push_back("del " + Name(a)); }
    void OnArbitrageModify(const CArbitrage& b, const CArbitrage& a) override {
      seen.push_back("modify " + Name(b) + " " + Name(a));
    }
    static std::string Name(const CArbitrage& a) { return CStringA(a.GetShowName()).GetString(); }
  } rec;
  CArbitrageManage* m = CArbitrageManage::Instance();
  m->AddNotify(&rec);
  m->AddNotify(&rec);
  EXPECT_TRUE(m->AddArbitrage(Pair(&m_a, &m_b)));
  EXPECT_FALSE(m->AddArbitrage(Pair(&m_a, &m_b)));  // held already
  EXPECT_FALSE(m->AddArbitrage(CArbitrage()));
  EXPECT_TRUE(m->AddArbitrage(Pair(&m_b, &m_c)));
  EXPECT_FALSE(m->ModifyArbitrage(Pair(&m_a, &m_b), Pair(&m_b, &m_c)));  // would hold it twice
  EXPECT_FALSE(m->ModifyArbitrage(Pair(&m_c, &m_a), Pair(&m_a, &m_c)));  // not held
  EXPECT_TRUE(m->ModifyArbitrage(Pair(&m_a, &m_b), Pair(&m_a, &m_c)));
  std::vector<CArbitrage> held;
  m->GetArbitrageDatas(held);
  ASSERT_EQ(held.size(), 2u);
  EXPECT_TRUE(held[0] == Pair(&m_a, &m_c));
  m->GetArbitrageDatasByMerch(&m_b, held);
  EXPECT_EQ(held.size(), 1u);
  std::vector<CMerch*> merchs;
  m->GetArbitrageMerchs(merchs);
  EXPECT_EQ(merchs.size(), 3u);
  EXPECT_TRUE(m->DelArbitrage(Pair(&m_b, &m_c)));
  EXPECT_FALSE(m->DelArbitrage(Pair(&m_b, &m_c)));
  m->DelNotify(&rec);
  EXPECT_TRUE(m->AddArbitrage(Pair(&m_b, &m_a)));
  const std::vector<std::string> want = {"add Halvor/Ormand", "add Ormand/Quillby",
                                         "modify Halvor/Ormand Halvor/Quillby", "del Ormand/Quillby"};
  EXPECT_EQ(rec.seen, want);
}

}  // namespace
