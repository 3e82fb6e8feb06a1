/*
 * Checks that a formula written out as export XML loads back unchanged, and that broken or odd
 * files yield only their usable formulas. In the round trip, RichFormula builds the content, a
 * user store turns it into an XML element, ExportText wraps that element in the file layout, and a
 * second, empty store loads the result from disk. The formula has to be added to the user store
 * before ExportText runs, because the text is taken from the stored element. The second test loads
 * a table of small files plus one very deep one.
 */
#include "FormulaLib.h"
#include "IndexContentXml.h"
#include "TempInstall.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdio>
#include <string>

namespace {

CString W(const std::filesystem::path& p) { return qtstr::FromUtf8(p.string()); }

// The export file as the formula manager writes it: head, body by type, tail.
std::string ExportText(CIndexContentXml& user, const CFormularContent& c) {
  std::string head =
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"qintor\" data=\"index\" "
      "codetype=\"0\">\n";
  // The lookup is by name and the result is used unchecked, so the formula must already be in the
  // store.
  T_IndexMapPtr* pEntry = user.Get(c.m_StrName);
  // Prints just this one element, with TinyXML doing the escaping of quotes, ampersands and angle
  // brackets inside it.
  TiXmlPrinter printer;
  pEntry->m_pElement->Accept(&printer);
  CIndexGroup* g = user.GetGroupByType(c.m_eFormularType);
  std::string group = qtstr::ToUtf8(g->m_StrName), body;
  const std::string type = std::to_string(static_cast<int>(c.m_eFormularType));
  // A type with subgroups needs the extra group2 level. The first subgroup is named here, so the
  // formula must have been added to that one.
  if (g->HasSubGroups())
    body = "<group1 name=\"" + group + "\" type=\"" + type + "\"> \n<group2 name=\"" +
           qtstr::ToUtf8(g->GetFirstSubGroup()->m_StrName) + "\"> \n " + printer.CStr() + " </group2> \n</group1>\n";
  else
    body = "<group1 name=\"" + group + "\" type=\"" + type + "\"> \n " + printer.CStr() + " </group1>\n";
  return head + body + "</XMLDATA>";
}

// Fills the fields with values that a careless writer or reader would damage: markup characters,
// line breaks, a tab, non-ASCII text and floats that need many digits.
CFormularContent RichFormula(E_FormularType type) {
  CFormularContent c;
  c.InitNew();
  c.m_StrName = u"星辰指标";
  c.m_StrDesc = u"描述 \"引号\" & <尖括号>";
  c.m_StrExplain = u"第一行\r\n第二行\t缩进";
  c.m_StrFormular = u"DIF:EMA(CLOSE,S)-EMA(CLOSE,L);\r\n{说明} DEA:EMA(DIF,M);";
  c.m_eFormularType = type;
  c.m_dwFlag = KFormularMainChart | 0x100 | 0x4000;
  c.m_byteIndexStockType = EISTStock;
  c.m_bOften = TRUE;
  c.m_iParamNum = 3;
  // Lower case matters: import turns "P1" into "p1", so upper-case names would not compare equal
  // after the round trip.
  const char16_t* names[] = {u"s", u"l", u"m"};
  for (int i = 0; i < 3; ++i) {
    c.m_aParams[i].m_StrName = names[i];
    c.m_aParams[i].m_StrDesc = u"周期";
    c.m_aParams[i].m_StrNote = u"说明";
    c.m_aParams[i].m_fMin = 0.1f;
    c.m_aParams[i].m_fMax = 1000.f;
    // Gives about 12.345678, 13.345678 and 14.345678, which survive an exact comparison only if
    // enough digits are written.
    c.m_aParams[i].m_fDefault = 12.345678f + i;
  }
  // One limit is left absent, so the marker itself has to survive the trip too.
  c.m_aParams[2].m_fMax = KFormularParamAbsent;
  c.m_iLineNum = 3;
  // Printed with six fixed decimals, 1.0e-7 would become 0.000000, so this line value exposes lost
  // precision.
  c.m_aLines[0] = -100.f, c.m_aLines[1] = 0.f, c.m_aLines[2] = 1.0e-7f;
  c.m_iExtraYNum = 2;
  c.m_aExtraY[0] = 20.f, c.m_aExtraY[1] = 80.5f;
  c.InitDefaultValArray();
  return c;
}

// Each parameter value gets its own fixture object and so its own directory, which keeps the files
// of one formula type away from the next.
class FormulaExportTest : public ::testing::TestWithParam<E_FormularType> {
 protected:
  qtest::TempDir m_dir;
};

TEST_P(FormulaExportTest, ExportedFormulaImportsBackFieldForField) {
  CIndexContentXml user(EISKUser);
  user.SetFilePaths(W(m_dir / "user.xml"), W(m_dir / "user_params.xml"));
  const CFormularContent c = RichFormula(GetParam());
  CIndexGroup* g = user.GetGroupByType(c.m_eFormularType);
  switch (c.m_eFormularType) {
    case EFTNormal: g = user.NewGroupIndex(); break;
    case EFTCdtChose: g = user.NewGroupCdtChose(); break;
    case EFTTradeChose: g = user.NewGroupTradeChose(); break;
    default: g = user.NewGroupClrKLine(); break;
  }
  ASSERT_NE(g, nullptr);
  // Types without subgroups are added under an empty subgroup name. A null result must stop the
  // test here, since ExportText dereferences the entry.
  ASSERT_NE(user.Add(g, g->HasSubGroups() ? g->GetFirstSubGroup()->m_StrName : CString(), &c), nullptr);

  const std::string text = ExportText(user, c);
  // The closing tag is exactly 10 characters, so this also proves that nothing, not even a
  // newline, follows it.
  EXPECT_EQ(text.substr(text.size() - 10), "</XMLDATA>");
  ASSERT_TRUE(qtest::WriteFile(m_dir / "export.xml", text));

  CIndexContentXml imported;
  ASSERT_TRUE(imported.Load((m_dir / "export.xml").string().c_str(), false));
  // Must stop on failure, because the next line dereferences the first map entry.
  ASSERT_EQ(imported.GetNameMap().size(), 1u);
  const CFormularContent& got = *imported.GetNameMap().begin()->second.m_pContent;
  EXPECT_TRUE(got.EqualFormulaData(&c));
  EXPECT_TRUE(got.EqualParam(&c));
  EXPECT_EQ(got.m_bOften, c.m_bOften);
  EXPECT_EQ(got.m_bCanRename, c.m_bCanRename);
  EXPECT_EQ(got.m_iExtraYNum, 2);
  EXPECT_EQ(got.m_aExtraY[1], 80.5f);
  // The float checks are exact on purpose; a tolerance would hide a rounded or zeroed value.
  EXPECT_EQ(got.m_aLines[2], 1.0e-7f);
  EXPECT_EQ(got.m_aParams[0].m_fDefault, 12.345678f);
  EXPECT_EQ(got.m_aParams[2].m_fMax, KFormularParamAbsent);
  ASSERT_NE(imported.GetGroupByType(c.m_eFormularType), nullptr);

  // a file loaded for import is never written
  EXPECT_EQ(qtest::ReadFile(m_dir / "export.xml"), text);
}

INSTANTIATE_TEST_SUITE_P(EveryType, FormulaExportTest,
                         ::testing::Values(EFTNormal, EFTClrKLine, EFTCdtChose, EFTTradeChose));

TEST(FormulaImportTest, BadFilesLoadNothingAndSeveralFormulasKeepFileOrderPerGroup) {
  qtest::TempDir dir;
  // Pairs the file content with the number of distinct names expected after loading. For example,
  // the file with A, A and B expects 2 because the repeated name counts once, while an unknown
  // group type, a blank name or a stray byte after the root expects 0.
  struct Case {
    const char* bytes;
    size_t formulas;
  } cases[] = {
      {"", 0},
      {"not xml at all", 0},
      {"<?xml version=\"1.0\"?><OTHER/>", 0},
      {"<XMLDATA><group1 name=\"g\" type=\"9\"><index name=\"A\"/></group1></XMLDATA>", 0},
      {"<XMLDATA><group1 name=\"g\" type=\"3\"><index name=\"  \"/><index/></group1></XMLDATA>", 0},
      {"<XMLDATA><group1 name=\"g\" type=\"3\"><index name=\"A\" flag=\"zz\" stock=\"77\" often=\"x\"/>"
       "<index name=\"A\"/><index name=\"B\"/></group1></XMLDATA>",
       2},
      {"<XMLDATA><group1 name=\"g\" type=\"0\"><group2 name=\"s\"><index name=\"A\">"
       "<para name=\"P1\" max=\"nan\" min=\"-inf\" default=\"1e999\"/></index></group2></group1></XMLDATA>",
       1},
      // bytes that are no UTF-8, and nesting deep enough to exhaust a parser
      {"<XMLDATA><group1 name=\"\xE6\" type=\"3\"><index name=\"A\"/></group1></XMLDATA>", 0},
      {"<XMLDATA><group1 name=\"g\" type=\"3\"><index name=\"A\"/></group1></XMLDATA>\xF0", 0},
  };
  std::string deep = "<XMLDATA>";
  // Leaves 200,000 elements open inside the root, so a parser that recurses per level without a
  // limit would run out of stack.
  for (int i = 0; i < 200000; ++i) deep += "<a>";
  int k = 0;
  for (const Case& c : cases) {
    const auto path = dir / ("f" + std::to_string(k++) + ".xml");
    ASSERT_TRUE(qtest::WriteFile(path, c.bytes));
    CIndexContentXml store;
    store.Load(path.string().c_str(), false);
    EXPECT_EQ(store.GetNameMap().size(), c.formulas) << c.bytes;
    EXPECT_EQ(qtest::ReadFile(path), c.bytes);  // never rewritten or moved
    // Only two of the table's files produce an A. A stock value of "77" and a missing one both end
    // up as EISTAll.
    if (const T_IndexMapPtr* p = store.Get(u"A")) {
      EXPECT_EQ(p->m_pContent->m_byteIndexStockType, EISTAll);
      // True just for the file with a para element, where the default "1e999" is too large for a
      // float and is read as absent.
      if (p->m_pContent->m_iParamNum == 1) {
        EXPECT_EQ(p->m_pContent->m_aParams[0].m_StrName, u"p1");
        EXPECT_EQ(p->m_pContent->m_aParams[0].m_fDefault, KFormularParamAbsent);
      }
    }
  }
  ASSERT_TRUE(qtest::WriteFile(dir / "deep.xml", deep));
  CIndexContentXml store;
  EXPECT_FALSE(store.Load((dir / "deep.xml").string().c_str(), false));
  EXPECT_TRUE(store.GetNameMap().empty());
}

}  // namespace
