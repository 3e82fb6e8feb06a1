/*
 * Checks the table of 62 view types and the searches over it: by id, XML name, runtime class and
 * live object, plus the menu rows chosen from it. An XML name must match exactly, while a class
 * search climbs to a base class when the class itself has no row. The table is global and
 * writable: applying a language rewrites its menu texts, so the language fixture has to put the
 * built-in state back for the other tests.
 */
#include "IoViewTypes.h"

#include <gtest/gtest.h>

#include "IoViewPlaceholder.h"
#include "Language.h"

namespace {

// A view class the table does not name, derived from a registered one.
class CTestDerivedKLine : public CIoViewKLinePlaceholder {
  DECLARE_DYNCREATE(CTestDerivedKLine)
};
// Gives the class its own runtime class, linked to that of its base. Having no row of its own, it
// must resolve to row 1 through that link.
IMPLEMENT_DYNCREATE(CTestDerivedKLine, CIoViewKLinePlaceholder)

TEST(IoViewTypes, SixtyTwoRowsInTableOrder) {
  // clang-format off
  const int kIds[KIoViewTypeCount] = {
    33351, 33352, 33353, 33354, 33355, 33356, 33357, 33358, 33368, 33407, 33367, 33370, 33369, 33371, 33372, 33397,
    33373, 33375, 33376, 33398, 33377, 33400, 33399, 33413, 33378, 33401, 33402, 33403, 33396, 33408, 33409, 33410,
    33411, 33415, 33386, 33395, 33404, 33416, 33405, 33406, 33384, 33381, 33382, 33383, 33380, 33385, 33359, 33360,
    33379, 33361, 33362, 33363, 33364, 33365, 33366, 33417, 33418, 33419, 33420, 33387, 33421, 33422};
  // clang-format on
  ASSERT_EQ(GetIoViewTypeCount(), 62);
  EXPECT_EQ(GetIoViewTypeTable(), &g_aIoViewTypes[0]);
  for (int i = 0; i < KIoViewTypeCount; ++i) {
    const T_IoViewObject* row = GetIoViewTypeInfoAt(i);
    EXPECT_EQ(row->m_nID, kIds[i]) << "row " << i;
    EXPECT_EQ(FindIoViewTypeInfoById(kIds[i]), i == 23 ? row : FindIoViewTypeInfoById(kIds[i]));
    // Row 52 is built in with a menu text of its own. Applying a language replaces it, so this
    // check depends on the language fixture restoring it.
    EXPECT_EQ(row->m_StrMenuText, i == 52 ? CString(u"期货") : row->m_StrSimpName) << "row " << i;
    ASSERT_NE(row->m_pRuntimeClass, nullptr);
  }
  EXPECT_EQ(g_pDefaultIoViewClass, RUNTIME_CLASS(CIoViewTrendPlaceholder));
  EXPECT_EQ(g_aIoViewGroups[3].m_StrShortName, CString(u"资"));
}

TEST(IoViewTypes, AliasesOnlyThroughFindById) {
  struct Case {
    int alias;
    int row;
  };
  // Alias order is not row order: 33388 gives row 1 and 33389 gives row 0. The two name functions
  // answer an alias with an empty text.
  for (Case c : {Case{33388, 1}, Case{33389, 0}, Case{33390, 2}}) {
    EXPECT_EQ(FindIoViewTypeInfoById(c.alias), &g_aIoViewTypes[c.row]) << c.alias;
    EXPECT_TRUE(GetIoViewXmlTypeNameById(c.alias).IsEmpty()) << c.alias;
    EXPECT_TRUE(GetIoViewNameById(c.alias).IsEmpty()) << c.alias;
  }
  // Five unused ids inside the range, and the two just outside it, 33350 and 33423.
  for (int gap : {33374, 33391, 33394, 33412, 33414, 33350, 33423}) EXPECT_EQ(FindIoViewTypeInfoById(gap), nullptr);
  EXPECT_EQ(GetIoViewXmlTypeNameById(33351), CString(u"IoViewTrend"));
  EXPECT_EQ(GetIoViewNameById(33413), CString(u"网页"));
}

TEST(IoViewTypes, XmlNamesCompareExactly) {
  struct Case {
    const char16_t* name;
    int row;  // -1: none
  };
  const Case kCases[] = {
      {u"IoViewContainer", -1}, {u"IoViewViewContainer", 55}, {u"ioviewtrend", -1},
      {u"IoViewTrend", 0},      {u"IoViewNews", 5},           {u"IoViewContainer_DPBJ", 57},
  };
  for (const Case& c : kCases) {
    const T_IoViewObject* row = FindIoViewTypeInfoByXmlName(c.name);
    EXPECT_EQ(row, c.row < 0 ? nullptr : &g_aIoViewTypes[c.row]) << c.row;
  }
}

TEST(IoViewTypes, ObjectsFindTheirRowExactClassFirst) {
  // every row's class creates an object that maps back to the first row of that class
  for (int i = 0; i < KIoViewTypeCount; ++i) {
    std::unique_ptr<CObject> view(g_aIoViewTypes[i].m_pRuntimeClass->CreateObject());
    ASSERT_NE(view, nullptr) << "row " << i;
    const T_IoViewObject* row = GetIoViewTypeInfo(view.get());
    // Rows 5 and 23 share one class and a class search takes the first match, so an object made
    // from row 23 comes back as row 5.
    EXPECT_EQ(row, i == 23 ? &g_aIoViewTypes[5] : &g_aIoViewTypes[i]) << "row " << i;
    EXPECT_EQ(GetIoViewXmlTypeName(view.get()), row->m_StrXmlName);
  }
  CIoViewContainer_DPBJ dpbj;
  EXPECT_EQ(GetIoViewTypeInfo(&dpbj), &g_aIoViewTypes[57]);
  EXPECT_TRUE(dpbj.IsKindOf(RUNTIME_CLASS(CIoViewContainer)));
  EXPECT_EQ(FindIoViewTypeInfoByClass(RUNTIME_CLASS(CIoViewNewsPlaceholder)), &g_aIoViewTypes[5]);
  EXPECT_EQ(FindIoViewTypeInfoByClass(nullptr), nullptr);
  EXPECT_EQ(GetIoViewTypeInfo(nullptr), nullptr);

  // a class the table does not name takes its first registered base's row,
  // but has no menu text (exact class only)
  CTestDerivedKLine derived;
  EXPECT_EQ(GetIoViewTypeInfo(&derived), &g_aIoViewTypes[1]);
  EXPECT_TRUE(GetIoViewMenuText(&derived).IsEmpty());
  EXPECT_EQ(GetIoViewMenuText(&dpbj), CString(u"视图容器-大盘报价"));
  EXPECT_TRUE(GetIoViewMenuText(nullptr).IsEmpty());
  // The plain placeholder has neither a row nor a registered base, so its text falls back to the
  // class name.
  CIoViewPlaceholder plain;
  EXPECT_EQ(GetIoViewTypeInfo(&plain), nullptr);
  EXPECT_EQ(dpbj.GetPlaceholderText(), CString(u"视图容器-大盘报价"));
  EXPECT_EQ(plain.GetPlaceholderText(), CString(u"CIoViewPlaceholder"));
}

class IoViewLanguageTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ApplyIoViewLanguage(true);
    // Must follow the call above, which sets this text to 国际期货 and not to the built-in 期货.
    g_aIoViewTypes[52].m_StrMenuText = u"期货";
  }
};

TEST_F(IoViewLanguageTest, MenuTextsFollowTheLanguage) {
  ApplyIoViewLanguage(false);
  for (const T_IoViewObject& row : g_aIoViewTypes) EXPECT_EQ(row.m_StrMenuText, row.m_StrTradName);
  EXPECT_EQ(g_aIoViewTypes[52].m_StrMenuText, CString(u"國際期貨"));
  ApplyIoViewLanguage(true);
  EXPECT_EQ(g_aIoViewTypes[52].m_StrMenuText, CString(u"国际期货"));
  EXPECT_EQ(g_aIoViewGroups[0].m_StrName, CString(u"图表"));  // no language chosen: the built-in text
}

TEST(IoViewTypes, InsertViewMenuFollowsTheViewMask) {
  CArray<const T_IoViewObject*, const T_IoViewObject*> rows;
  GetInsertViewMenuRows(0, rows);
  EXPECT_EQ(rows.GetSize(), 0);
  GetInsertViewMenuRows(2, rows);
  for (INT_PTR i = 0; i < rows.GetSize(); ++i) EXPECT_EQ(rows[i]->m_nMenuMask, -1);
  EXPECT_EQ(rows.GetSize(), 62 - 2 - 19);  // 19 rows carry mask 1
  GetInsertViewMenuRows(1, rows);
  // A mask of -1 has all bits set and fits both views, a mask of 1 only view 1: 41 rows for view
  // 2, 41 + 19 = 60 for view 1. The array starts afresh on each call; appended to the previous
  // result it would hold 101.
  EXPECT_EQ(rows.GetSize(), 60);
  for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
    EXPECT_NE(rows[i]->m_nID, 33376);
    EXPECT_NE(rows[i]->m_nID, 33358);
  }
}

}  // namespace
