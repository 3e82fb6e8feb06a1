/*
 * Checks a formula library put together from three stores over XML files in a temporary folder.
 * The fixture writes a system file and a flag file, then has the shared instance load from seven
 * paths; the tests change stores through that instance and load again to see what reached the
 * disk. A name is looked up in the user store first, then the modified one, then the system one.
 * Tests that plant a broken file delete the instance before the next load. The nesting test at the
 * end uses stores of its own and no library.
 */
#include "FormulaLib.h"
#include "IndexContentXml.h"
#include "TempInstall.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace {

// The copies kept beside a refused file: "<name><suffix>-<stamp>" -> content.
std::map<std::string, std::string> KeptCopies(const std::filesystem::path& file, const std::string& suffix) {
  std::map<std::string, std::string> out;
  // For "user.xml" and ".broken" the prefix is "user.xml.broken-", which the file itself does not
  // start with. The rfind below starts at position 0 and so can match only at the start of a name.
  const std::string prefix = file.filename().string() + suffix + "-";
  for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
    if (e.path().filename().string().rfind(prefix, 0) == 0)
      out[e.path().filename().string()] = qtest::ReadFile(e.path());
  return out;
}

CString WidePath(const std::filesystem::path& p) { return qtstr::FromUtf8(p.string()); }

// Period bits, or-ed with the chart flags into m_dwFlag.
constexpr DWORD kDay = 0x100, kWeek = 0x200, kMin1 = 0x2;

CFormularContent MakeFormula(const char16_t* name, E_FormularType type, DWORD flag, BYTE stock = EISTAll) {
  CFormularContent c;
  c.m_StrName = name;
  c.m_StrDesc = u"示例";
  c.m_StrFormular = u"X1:MA(CLOSE,N);";
  c.m_eFormularType = type;
  c.m_dwFlag = flag;
  c.m_byteIndexStockType = stock;
  c.m_iParamNum = 1;
  c.m_aParams[0].m_StrName = u"n";
  c.m_aParams[0].m_fMin = 1;
  c.m_aParams[0].m_fMax = 100;
  c.m_aParams[0].m_fDefault = 5;
  c.InitDefaultValArray();
  return c;
}

// A library over files in a temporary folder: a small system store and the
// user's modified and user stores.
class FormulaLibTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // a user-kind store writes its file on every change
    CIndexContentXml sys(EISKUser);
    sys.SetFilePaths(Path("sys.xml"), CString());
    CFormularContent a = MakeFormula(u"ALPHA", EFTNormal, KFormularSubChart | kDay | kWeek);
    // ALPHA gets a text of its own, so a later lookup tells which store answered: A:CLOSE; is the
    // system's, A:OPEN; the modified copy's and A:HIGH; the user's.
    a.m_StrFormular = u"A:CLOSE;";
    sys.Add(u"技术指标", u"趋势型", &a);
    // The assignment yields a itself, so one variable serves all the remaining Add calls.
    sys.Add(u"技术指标", u"趋势型", &(a = MakeFormula(u"BETA", EFTNormal, KFormularMainChart | kDay)));
    // The only formula in this subgroup, and so the one name GetVolIndexNames is expected to give.
    sys.Add(u"技术指标", u"成交量型", &(a = MakeFormula(u"GAMMA", EFTNormal, KFormularSubChart | kMin1, EISTStock)));
    sys.Add(u"技术指标", u"趋势型", &(a = MakeFormula(u"DELTA", EFTNormal, KFormularSubChart | kDay, EISTIndex)));
    // Carries the same day and sub-chart flags as ALPHA; only the show="0" entry in flag.xml keeps
    // it out of the lists.
    sys.Add(u"技术指标", u"趋势型", &(a = MakeFormula(u"HIDDEN", EFTNormal, KFormularSubChart | kDay)));
    sys.Add(u"五彩K线", CString(), &(a = MakeFormula(u"RED", EFTClrKLine, kDay)));
    qtest::WriteFile(m_dir / "flag.xml",
                     "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA data=\"index\">"
                     "<index name=\"HIDDEN\" show=\"0\"/></XMLDATA>");
    Load();
  }
  // Runs before the fixture's members are destroyed, so the instance is gone before m_dir is.
  void TearDown() override { CFormulaLib::DelInstance(); }

  CString Path(const char* name) const { return WidePath(m_dir / name); }
  // Stands in for a restart in the middle of a test: what was not written to the files by then
  // does not come back.
  void Load() {
    CFormulaLib::instance()->LoadFrom(Path("sys.xml"), Path("sys_params.xml"), Path("modify.xml"),
                                      Path("modify_params.xml"), Path("user.xml"), Path("user_params.xml"),
                                      Path("flag.xml"));
  }
  // Asks for the instance at each use, because a test may have deleted the earlier one.
  CFormulaLib& Lib() { return *CFormulaLib::instance(); }

  qtest::TempDir m_dir;
};

TEST_F(FormulaLibTest, UserHidesModifiedWhichHidesSystemAcrossReloads) {
  ASSERT_NE(Lib().GetFomular(u"ALPHA"), nullptr);
  EXPECT_EQ(Lib().GetFomular(u"ALPHA")->m_StrFormular, u"A:CLOSE;");
  EXPECT_TRUE(Lib().GetFomular(u"ALPHA")->m_bSystem);

  CString StrGroup, StrSub;
  // The copy must go under the group and subgroup of the original, so both are looked up in the
  // system index first.
  ASSERT_TRUE(Lib().GetSysIndex()->GetGroup(u"ALPHA", StrGroup, StrSub));
  CFormularContent modified(*Lib().GetFomular(u"ALPHA"));
  modified.m_StrFormular = u"A:OPEN;";
  ASSERT_NE(Lib().GetModifyIndex()->Add(StrGroup, StrSub, &modified), nullptr);
  EXPECT_EQ(Lib().GetFomular(u"ALPHA")->m_StrFormular, u"A:OPEN;");
  EXPECT_TRUE(Lib().GetFomular(u"ALPHA")->m_bModify);
  // the lists show the copy in place of the original
  ASSERT_FALSE(Lib().GetSysIndexGroups().empty());
  // ALPHA was the first formula added to the first group, so its place is index 0 in both lists.
  EXPECT_EQ(Lib().GetSysIndexGroups()[0].m_aFormulars[0]->m_StrFormular, u"A:OPEN;");

  CFormularContent user = MakeFormula(u"ALPHA", EFTNormal, KFormularSubChart | kDay);
  user.m_StrFormular = u"A:HIGH;";
  CIndexGroup* pUserGroup = Lib().GetUserIndex()->GetIndexGroup();
  ASSERT_NE(pUserGroup, nullptr);
  ASSERT_NE(Lib().GetUserIndex()->Add(pUserGroup, pUserGroup->GetFirstSubGroup()->m_StrName, &user), nullptr);
  EXPECT_EQ(Lib().GetFomular(u"ALPHA")->m_StrFormular, u"A:HIGH;");

  Load();  // every change was written at once
  EXPECT_EQ(Lib().GetFomular(u"ALPHA")->m_StrFormular, u"A:HIGH;");
  // Removal uncovers the layers one at a time: A:HIGH; gives way to A:OPEN;, and without the
  // modified copy A:CLOSE; is back.
  ASSERT_TRUE(Lib().GetUserIndex()->Del(u"ALPHA"));
  EXPECT_EQ(Lib().GetFomular(u"ALPHA")->m_StrFormular, u"A:OPEN;");
  ASSERT_TRUE(Lib().GetModifyIndex()->Del(u"ALPHA"));  // restore
  Load();
  EXPECT_EQ(Lib().GetFomular(u"ALPHA")->m_StrFormular, u"A:CLOSE;");
  EXPECT_FALSE(Lib().GetFomular(u"ALPHA")->m_bModify);
}

TEST_F(FormulaLibTest, AddRefusesANameTheStoreHolds) {
  CIndexContentXml& user = *Lib().GetUserIndex();
  CFormularContent a = MakeFormula(u"MINE", EFTNormal, KFormularSubChart);
  CString StrSub = user.GetIndexGroup()->GetFirstSubGroup()->m_StrName;
  ASSERT_NE(user.Add(user.GetIndexGroup(), StrSub, &a), nullptr);
  // Changes only the local object. The store still answers with the old text after the refused
  // Add, so it holds a copy, and Modify is the way to replace it.
  a.m_StrFormular = u"OTHER:1;";
  EXPECT_EQ(user.Add(user.GetIndexGroup(), StrSub, &a), nullptr);
  EXPECT_EQ(user.Get(u"MINE")->m_pContent->m_StrFormular, u"X1:MA(CLOSE,N);");
  EXPECT_TRUE(user.Modify(&a));
  EXPECT_EQ(user.Get(u"MINE")->m_pContent->m_StrFormular, u"OTHER:1;");
}

TEST_F(FormulaLibTest, AllowNamesFilterByPeriodChartAndMerchKind) {
  // A formula is listed when it has the period bit, the chart kind and a fitting stock kind. Asked
  // for stocks, the day sub-chart list loses DELTA, which is for indexes, and keeps ALPHA, which
  // is for all. No formula carries 0x4000, so that list is empty.
  struct Case {
    DWORD flag;
    int stock;
    std::vector<CString> names;
  } cases[] = {
      {kDay | KFormularSubChart, EISTAll, {u"ALPHA", u"DELTA"}},
      {kDay | KFormularSubChart, EISTStock, {u"ALPHA"}},
      {kDay | KFormularSubChart, EISTIndex, {u"ALPHA", u"DELTA"}},
      {kDay | KFormularMainChart, EISTAll, {u"BETA"}},
      {kWeek | KFormularSubChart, EISTAll, {u"ALPHA"}},
      {kMin1 | KFormularSubChart, EISTStock, {u"GAMMA"}},
      {kMin1 | KFormularSubChart, EISTIndex, {}},
      {0x4000 | KFormularSubChart, EISTAll, {}},
  };
  for (const Case& c : cases) {
    CStringArray names;
    Lib().GetAllowNames(c.flag, names, c.stock);
    // Copied into a vector so that one comparison covers count, names and order.
    std::vector<CString> got;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) got.push_back(names[i]);
    EXPECT_EQ(got, c.names) << std::hex << c.flag << " stock " << c.stock;
  }
  EXPECT_FALSE(Lib().BeIndexShow(u"HIDDEN"));
  CStringArray vol;
  Lib().GetVolIndexNames(vol);
  ASSERT_EQ(vol.GetSize(), 1);
  EXPECT_EQ(vol[0], u"GAMMA");
}

TEST_F(FormulaLibTest, CommonMarkOfASystemFormulaSurvivesInTheParamsTwin) {
  CFormularContent* p = Lib().GetFomular(u"BETA");
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->m_bOften);
  // Load follows directly with no save call between, so the mark has to be on disk when AddOften
  // returns.
  p->AddOften();
  Load();
  EXPECT_TRUE(Lib().GetFomular(u"BETA")->m_bOften);
  Lib().GetFomular(u"BETA")->ReMoveOften();
  Load();
  EXPECT_FALSE(Lib().GetFomular(u"BETA")->m_bOften);
}

TEST_F(FormulaLibTest, ABrokenUserFileIsKeptAsideNotOverwritten) {
  const std::string broken = "<XMLDATA><group1 name=\"x\" type=\"0\"><group2";
  CFormulaLib::DelInstance();
  ASSERT_TRUE(qtest::WriteFile(m_dir / "user.xml", broken));
  Load();
  ASSERT_EQ(KeptCopies(m_dir / "user.xml", ".broken").size(), 1u);
  EXPECT_EQ(KeptCopies(m_dir / "user.xml", ".broken").begin()->second, broken);
  CIndexContentXml& user = *Lib().GetUserIndex();
  // the store names the copy it kept (once)
  EXPECT_EQ(std::filesystem::path(user.TakeKeptCopy()).filename().string(),
            KeptCopies(m_dir / "user.xml", ".broken").begin()->first);
  EXPECT_EQ(user.TakeKeptCopy(), "");
  CFormularContent a = MakeFormula(u"NEWONE", EFTNormal, KFormularSubChart);
  // The store stays usable after refusing its file: the Add writes a readable user.xml, which the
  // next Load takes without keeping another copy.
  ASSERT_NE(user.Add(user.GetIndexGroup(), user.GetIndexGroup()->GetFirstSubGroup()->m_StrName, &a), nullptr);
  Load();
  EXPECT_NE(Lib().GetFomular(u"NEWONE"), nullptr);
  ASSERT_EQ(KeptCopies(m_dir / "user.xml", ".broken").size(), 1u);
  EXPECT_EQ(KeptCopies(m_dir / "user.xml", ".broken").begin()->second, broken);
  // refused a second time: the first copy is not replaced
  const std::string second = "<XMLDATA><group1 name=\"y\"";
  CFormulaLib::DelInstance();
  ASSERT_TRUE(qtest::WriteFile(m_dir / "user.xml", second));
  Load();
  // Compares contents, not names, because the stamps in the names are not known beforehand.
  std::set<std::string> texts;
  for (const auto& [name, text] : KeptCopies(m_dir / "user.xml", ".broken")) texts.insert(text);
  EXPECT_EQ(texts, (std::set<std::string>{broken, second}));
}

TEST_F(FormulaLibTest, ABrokenSystemFileStaysWhereItIs) {
  const std::string broken = "<XMLDATA><group1 name=\"x\" type=\"0\">";
  CFormulaLib::DelInstance();
  ASSERT_TRUE(qtest::WriteFile(m_dir / "sys.xml", broken));
  Load();
  // Neither the modified nor the user store holds ALPHA, so nothing answers once the system file
  // is refused.
  EXPECT_EQ(Lib().GetFomular(u"ALPHA"), nullptr);
  EXPECT_EQ(qtest::ReadFile(m_dir / "sys.xml"), broken);
  EXPECT_TRUE(KeptCopies(m_dir / "sys.xml", ".broken").empty());
}

TEST_F(FormulaLibTest, AllocatedContentIsACopyUntilRemoved) {
  CFormularContent* p = Lib().AllocContent(0, u"ALPHA");
  ASSERT_NE(p, nullptr);
  // Another object with equal data, so a view can change its copy without touching the library's.
  EXPECT_NE(p, Lib().GetFomular(u"ALPHA"));
  EXPECT_TRUE(p->EqualFormulaData(Lib().GetFomular(u"ALPHA")));
  EXPECT_EQ(Lib().AllocContent(0, u"NOSUCH"), nullptr);
  // a view's copy outlives a reload of the library (a user's session reloads it under open charts)
  Load();
  // Many further allocations after the reload: if either moved or freed what p points to, the
  // reads below would show it.
  for (int k = 0; k < 64; ++k) Lib().AllocContent(1, u"BETA");
  EXPECT_EQ(p->m_StrName, u"ALPHA");
  EXPECT_EQ(p->m_StrFormular, u"A:CLOSE;");
  Lib().RemoveAlloc(0, p);
  CArray<CHotKey> keys;
  Lib().BuildHotKeyList(keys);
  std::vector<CString> got;
  for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
    EXPECT_EQ(keys[i].m_eHotKeyType, EHKTIndex);
    got.push_back(keys[i].m_StrKey);
  }
  // HIDDEN is switched off and RED is of the colour K-line type, so neither has a key. GAMMA was
  // added before DELTA but comes after it here.
  EXPECT_EQ(got, (std::vector<CString>{u"ALPHA", u"BETA", u"DELTA", u"GAMMA"}));
}

TEST(FormulaStoreNestingTest, MarkupInsideValuesAndTextsDoesNotHideTheDepth) {
  qtest::TempDir dir;
  struct Case {
    const char* level;  // one level of nesting, opened 300 times
    bool loads;
  } cases[] = {
      {"<a t=\"/>\">", false},                                // a "/>" inside a value closes nothing
      {"<a>/></a><a>", false},                                // nor inside a text
      {"<a t='x/>'>", false},    {"<a/><!-- <b> -->", true},  // empty elements and comments add no level
      {"<![CDATA[<c>]]>", true},
  };
  for (const Case& c : cases) {
    std::string body = "<XMLDATA>";
    // Nothing is closed at the end, XMLDATA included, so no body is well formed. The text case
    // opens two elements and closes one, a net level per copy.
    for (int i = 0; i < 300; ++i) body += c.level;
    const std::string path = (dir / "deep.xml").string();
    ASSERT_TRUE(qtest::WriteFile(dir / "deep.xml", body));
    // A new store for each case, so an error left by the one before cannot be read as this one's.
    CIndexContentXml store;
    store.Load(path.c_str(), false);
    // Looks only at the reason for a refusal: true in the table means no depth error, not that
    // Load succeeded.
    EXPECT_EQ(store.GetLastError() == u"elements nested too deep", !c.loads) << c.level;
  }
}

}  // namespace
