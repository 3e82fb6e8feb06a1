#include "FormulaLib.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

namespace {

class ShippedFormulaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const CString sys = qtstr::FromUtf8((qtest::SourceDir() / "maker/formulakit/data/sys_index.xml").string());
    CFormulaLib::instance()->LoadFrom(sys, CString(), CString(), CString(), CString(), CString(), CString());
  }
  void TearDown() override { CFormulaLib::DelInstance(); }
};

TEST_F(ShippedFormulaTest, TheIndicatorsCallersNameAreThereWithTheirDefaults) {
  CFormulaLib& lib = *CFormulaLib::instance();
  struct Case {
    const char16_t* name;
    std::vector<float> defaults;
    DWORD chart;
  } cases[] = {
      {u"MA", {5, 10, 20, 60}, KFormularMainChart},  {u"BOLL", {20, 2}, KFormularMainChart},
      {u"VOL", {5, 10}, KFormularSubChart},          {u"MACD", {12, 26, 9}, KFormularSubChart},
      {u"KDJ", {9, 3, 3}, KFormularSubChart},        {u"RSI", {6, 12, 24}, KFormularSubChart},
      {u"BIAS", {6, 12, 24}, KFormularSubChart},     {u"CCI", {14}, KFormularSubChart},
      {u"DMI", {14, 6}, KFormularSubChart},          {u"CR", {26}, KFormularSubChart},
      {u"PSY", {12, 6}, KFormularSubChart},          {u"KD", {9, 3, 3}, KFormularSubChart},
      {u"DMA", {10, 50, 10}, KFormularSubChart},     {u"TRIX", {12, 9}, KFormularSubChart},
      {u"VOLFS", {5, 10}, KFormularSubChart},        {u"ZLMM", {}, KFormularSubChart},
      {u"建议仓位", {20}, KFormularSubChart},        {u"短线操盘", {5, 10}, KFormularMainChart},
      {u"中线操盘", {20, 60}, KFormularMainChart},   {u"大势研判", {20, 60}, KFormularSubChart},
  };
  for (const Case& c : cases) {
    const CFormularContent* p = lib.GetFomular(c.name);
    ASSERT_NE(p, nullptr) << CString(c.name);
    EXPECT_EQ(p->m_eFormularType, EFTNormal);
    EXPECT_EQ(p->m_dwFlag & (KFormularMainChart | KFormularSubChart), c.chart) << p->m_StrName;
    EXPECT_EQ(p->m_dwFlag & KFormularPeriodMask, KFormularPeriodMask) << p->m_StrName;
    ASSERT_EQ(p->m_iParamNum, static_cast<int>(c.defaults.size())) << p->m_StrName;
    for (int i = 0; i < p->m_iParamNum; ++i) EXPECT_EQ(p->m_aParams[i].m_fDefault, c.defaults[i]) << p->m_StrName;
  }
  EXPECT_TRUE(lib.GetFomular(u"DMI")->m_StrFormular.Find(u"ADX:") >= 0);
}

TEST_F(ShippedFormulaTest, SpecialGroupSamplesAndNameLists) {
  CFormulaLib& lib = *CFormulaLib::instance();
  CString StrGroup, StrSub;
  for (const char16_t* name : {u"狙击手", u"三线出击", u"主力吸筹", u"主力出货"}) {
    ASSERT_NE(lib.GetFomular(name, StrGroup, StrSub), nullptr) << CString(name);
    EXPECT_EQ(StrSub, u"特色型");
    EXPECT_TRUE(lib.BeSpecialSysIndex(lib.GetFomular(name)));
  }
  ASSERT_NE(lib.GetFomular(u"MACD", StrGroup, StrSub), nullptr);
  EXPECT_NE(StrSub, u"特色型");
  EXPECT_FALSE(lib.BeSpecialSysIndex(lib.GetFomular(u"MACD")));

  CFormularGroupMap map;
  for (E_FormularType t : {EFTClrKLine, EFTCdtChose, EFTTradeChose}) {
    lib.GetFomulars(t, 1, map);
    size_t n = 0;
    for (auto& [group, list] : map)
      for (CFormularContent* p : list) {
        EXPECT_EQ(p->m_eFormularType, t);
        ++n;
      }
    EXPECT_GE(n, 2u) << t;
  }
  CStringArray names;
  lib.GetVolIndexNames(names);
  ASSERT_EQ(names.GetSize(), 2);
  EXPECT_EQ(names[0], u"VOL");
  lib.GetKestrumSpecialIndexNames(names);
  ASSERT_EQ(names.GetSize(), 3);
  EXPECT_EQ(names[0], u"三线出击");
  EXPECT_EQ(names[2], u"中线操盘");
  // the trend view's list: sub-chart indicators for the minute period
  lib.GetAllowNames(0x200001, names, EISTStock);
  EXPECT_GE(names.GetSize(), 14);
}

}  // namespace
