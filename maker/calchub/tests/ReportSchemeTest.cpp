// The report column catalogue, per-type defaults and grid_head.xml.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "FileSystem.h"
#include "PathFactory.h"
#include "ReportScheme.h"
#include "TempInstall.h"

namespace {

// The copies kept beside a refused file: "<name><suffix>-<stamp>" -> content.
std::map<std::string, std::string> SchemeKeptCopies(const std::filesystem::path& file, const std::string& suffix) {
  // The map sorts the copies by file name, so copies of one file iterate in stamp order. The
  // broken-file test reads its oldest copy through begin() and depends on that, as directory
  // iteration promises no order.
  std::map<std::string, std::string> out;
  const std::string prefix = file.filename().string() + suffix + "-";
  // This form of the iterator throws when the directory is missing, so the file's parent directory
  // must exist before the call. A name counts only when the prefix stands at position 0.
  for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
    if (e.path().filename().string().rfind(prefix, 0) == 0)
      out[e.path().filename().string()] = qtest::ReadFile(e.path());
  return out;
}

// Counts the change notices. A test registers a local one by its address, so it has to call
// DelNotify before that local goes out of scope.
class CCountingNotify : public CReportSchemeNotify {
 public:
  void OnReportSchemeChanged() override { ++calls; }
  int calls = 0;
};

// The tests work on the one scheme that Instance() hands out, so the teardown puts the defaults
// back. Otherwise the columns and widths set by one test would still be there in the next.
class ReportSchemes : public qtest::TempInstallTest {
 protected:
  void TearDown() override {
    scheme->ResetToDefaults();
    TempInstallTest::TearDown();
  }
  CReportScheme* scheme = CReportScheme::Instance();
};

// Walks each kind to its name and back again. A second kind with the same name makes the set's
// insert report false. ERHCount is both the number of kinds and the answer for an unknown name,
// and as a kind it has an empty name.
TEST_F(ReportSchemes, NamesAndKindsAreABijection) {
  std::set<CString> names;
  for (int k = 0; k < ERHCount; ++k) {
    const CString name = scheme->GetReportHeaderCnName(static_cast<E_ReportHeader>(k));
    ASSERT_FALSE(name.IsEmpty()) << k;
    EXPECT_TRUE(names.insert(name).second) << "repeated name for kind " << k;
    EXPECT_EQ(scheme->GetReportHeaderEType(name), k);
    EXPECT_GT(scheme->GetReportColDefaultWidth(static_cast<E_ReportHeader>(k)), 0);
  }
  EXPECT_EQ(scheme->GetReportHeaderEType(u"没有这一列"), ERHCount);
  EXPECT_TRUE(scheme->GetReportHeaderCnName(ERHCount).IsEmpty());
  CArray<CString, const CString&> none, all;
  scheme->GetHead(none, all);  // no column shown: every column offered
  EXPECT_EQ(all.GetSize(), ERHCount);
}

TEST_F(ReportSchemes, TheColumnSettingsRoadKeepsFixedCountsAndTheUsersOwnHeads) {
  ASSERT_TRUE(scheme->Construct(u"wangwu"));
  CArray<CString, const CString&> names;
  scheme->GetAllHeadNames(names);
  ASSERT_EQ(names.GetSize(), CReportScheme::kReportTypeCount);
  EXPECT_EQ(names[1], scheme->GetReportTypeCnName(1));
  std::map<CString, T_HeadNode> heads;
  scheme->GetAllReportHeadData(heads, 0);
  ASSERT_EQ(heads.size(), static_cast<size_t>(CReportScheme::kReportTypeCount));
  // A reference into the map, so the edits below change the entry that is handed back to the
  // scheme. Inserting another head into a std::map leaves it valid.
  T_HeadNode& stocks = heads[scheme->GetReportTypeCnName(1)];
  EXPECT_EQ(stocks.m_iReportType, 1);
  EXPECT_EQ(stocks.m_iProtected, 1);
  EXPECT_EQ(stocks.m_iFixedCols, 3);
  // the column settings open on the Hong Kong stocks' head
  ASSERT_EQ(heads.count(u"香港股票"), 1u);
  EXPECT_TRUE(CReportScheme::IsHKMerch(heads[u"香港股票"].m_iReportType));
  // Removes all but five columns starting at index 3, which keeps the first three and the last
  // two. With 20 columns it would remove 15, at indexes 3 to 17. The head needs more than five
  // columns for this to remove anything.
  stocks.m_aHeadInfos.RemoveAt(3, stocks.m_aHeadInfos.GetSize() - 5);  // five columns left
  stocks.m_iFixedCols = 1;
  T_HeadNode mine;
  mine.m_StrHeadName = u"短线表头";
  mine.m_iReportType = CReportScheme::kReportTypeCount + 1;
  mine.m_iProtected = 0;
  mine.m_iFixedCols = 3;  // more than its columns
  // Only the name and the width are filled in. The kind read back further down therefore comes
  // from looking up the name.
  for (int k : {1, 2}) {
    T_HeadInfo h;
    h.m_StrHeadName = scheme->GetReportHeaderCnName(static_cast<E_ReportHeader>(k));
    h.m_iHeadWidth = 77;
    mine.m_aHeadInfos.Add(h);
  }
  heads[mine.m_StrHeadName] = mine;
  scheme->ReSetAllReportHeadData(heads);

  // as a fresh read of the file sees it
  scheme->ResetToDefaults();
  ASSERT_TRUE(scheme->Construct(u"wangwu"));
  CHeadInfoArray columns;
  // Starts at a value no head uses, so a call that leaves it untouched fails the check.
  int fixed = -1;
  scheme->GetReportHeadInfoList(1, columns, fixed);
  EXPECT_EQ(columns.GetSize(), 5);
  EXPECT_EQ(fixed, 1);
  scheme->GetReportHeadInfoList(mine.m_iReportType, columns, fixed);
  ASSERT_EQ(columns.GetSize(), 2);
  EXPECT_EQ(columns[1].m_eReportHeader, ERHMerchName);
  EXPECT_EQ(columns[1].m_iHeadWidth, 77);
  // Three fixed columns were set on a head of two, and the count comes back limited to the two
  // that exist.
  EXPECT_EQ(fixed, 2);
  scheme->GetAllReportHeadData(heads, 0);
  ASSERT_EQ(heads.count(u"短线表头"), 1u);
  EXPECT_EQ(heads[u"短线表头"].m_iProtected, 0);

  // a user's head left out is deleted; the report types' heads stay
  heads.erase(u"短线表头");
  heads.erase(scheme->GetReportTypeCnName(2));
  scheme->ReSetAllReportHeadData(heads);
  scheme->GetAllHeadNames(names);
  // The array still held the names from the first call, so this size also shows that the call
  // replaces the contents and does not append.
  EXPECT_EQ(names.GetSize(), CReportScheme::kReportTypeCount);
  scheme->GetReportHeadInfoList(2, columns, fixed);
  EXPECT_FALSE(columns.IsEmpty());
}

TEST_F(ReportSchemes, EachReportTypeHasItsDefaultColumns) {
  struct Case {
    int type;
    std::vector<int> first;  // the leading kinds
    bool future, hk;
  };
  // Types 1, 4, 8 and 11 lead with 15 before 14, the others with 14 before 15. Type 9 has columns
  // 28 and 29 like the futures types 0, 2 and 5 yet is not one of them, so the flag cannot be
  // derived from the columns.
  const Case cases[] = {
      {0, {0, 1, 2, 6, 14, 15, 28, 29}, true, false},  {1, {0, 1, 2, 6, 15, 14, 11, 12}, false, false},
      {2, {0, 1, 2, 6, 14, 15, 28, 29}, true, false},  {3, {0, 1, 2, 6, 14, 15, 11, 12}, false, false},
      {4, {0, 1, 2, 6, 15, 14, 11, 12}, false, false}, {5, {0, 1, 2, 6, 14, 15, 28, 29}, true, false},
      {6, {0, 1, 2, 6, 14, 15, 11, 12}, false, true},  {7, {0, 1, 2, 6, 14, 15, 11, 12}, false, true},
      {8, {0, 1, 2, 6, 15, 14, 11, 12}, false, false}, {9, {0, 1, 2, 6, 14, 15, 28, 29}, false, false},
      {10, {0, 1, 2, 6, 14, 15, 11, 12}, false, false}, {11, {0, 1, 2, 6, 15, 14, 11, 12}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CHeadInfoArray heads;
    int fixed = -1;
    scheme->GetReportHeadInfoList(c.type, heads, fixed);
    EXPECT_EQ(fixed, 3);
    // A head may have more columns than the case lists. Too few ends the test here, before the
    // loop would index past the end.
    ASSERT_GE(heads.GetSize(), static_cast<INT_PTR>(c.first.size()));
    for (size_t i = 0; i < c.first.size(); ++i) {
      EXPECT_EQ(heads[i].m_eReportHeader, c.first[i]);
      EXPECT_EQ(scheme->GetReportHeaderEType(heads[i].m_StrHeadName), c.first[i]);
      EXPECT_EQ(heads[i].m_iHeadWidth, scheme->GetReportColDefaultWidth(heads[i].m_eReportHeader));
    }
    EXPECT_EQ(CReportScheme::IsFuture(c.type), c.future);
    EXPECT_EQ(CReportScheme::IsHKMerch(c.type), c.hk);
    EXPECT_FALSE(scheme->GetReportTypeCnName(c.type).IsEmpty());
  }
  // The default user block's head type is one the scheme names.
  EXPECT_GT(scheme->GetValiateReportHeads(), 20);
}

TEST_F(ReportSchemes, GridHeadFileKeepsWidthsAndColumns) {
  CCountingNotify notify;
  scheme->AddNotify(&notify);
  ASSERT_TRUE(scheme->Construct(u"lisi"));
  EXPECT_EQ(notify.calls, 1);
  scheme->SaveColumnWidth(1, 3, 123);
  std::map<int, CHeadInfoArray> all;
  // Read after the width was saved, so the map already carries the 123. A map read earlier would
  // hand the old width back in the reset below.
  scheme->GetAllReportHeadData(all);
  CHeadInfoArray mine;
  // Kind 125 sits out of numeric order at index 3, and each width is 40 plus its kind (40, 41, 42,
  // 165, 46), so a reordered or mixed-up column shows in the checks.
  for (int k : {0, 1, 2, 125, 6}) {
    T_HeadInfo h;
    h.m_StrHeadName = scheme->GetReportHeaderCnName(static_cast<E_ReportHeader>(k));
    h.m_iHeadWidth = 40 + k;
    mine.Add(h);
  }
  T_HeadInfo bogus;
  bogus.m_StrHeadName = u"没有这一列";
  mine.Add(bogus);
  all[20].Copy(mine);
  scheme->ReSetAllReportHeadData(all);
  // Construct gave the first notice. Saving the width and resetting the heads add just one more
  // between them.
  EXPECT_EQ(notify.calls, 2);
  scheme->DelNotify(&notify);

  scheme->ResetToDefaults();
  ASSERT_TRUE(scheme->Construct(u"lisi"));
  // The listener was removed before this second load, so its count stays at 2.
  EXPECT_EQ(notify.calls, 2);
  CHeadInfoArray heads;
  int fixed = 0;
  scheme->GetReportHeadInfoList(1, heads, fixed);
  EXPECT_EQ(heads[3].m_iHeadWidth, 123);
  scheme->GetReportHeadInfoList(20, heads, fixed);
  // Six columns went in. The one whose name matches no kind is dropped, and the five others keep
  // their order.
  ASSERT_EQ(heads.GetSize(), 5);
  EXPECT_EQ(heads[3].m_eReportHeader, ERHIndustry);
  EXPECT_EQ(heads[3].m_iHeadWidth, 40 + 125);
  EXPECT_EQ(fixed, 3);
}

// The "/>" sits inside a quoted attribute value, so each tag opens an element and none closes:
// 40000 levels below the root. A scan that ignored quotes would take them for self-closed tags.
// The load has to return false without exhausting the stack.
TEST_F(ReportSchemes, DeeplyNestedTextsAreRefused) {
  std::string slashes = "<XMLDATA>";
  for (int i = 0; i < 40000; ++i) slashes += "<report b=\"/>\">";
  EXPECT_FALSE(scheme->LoadFromBytes(slashes));
}

TEST_F(ReportSchemes, BrokenGridHeadFileGivesTheDefaults) {
  const std::string path = qtsys::NativePath(CPathFactory::GetGridHeadFilePath(u"lisi").GetString());
  ASSERT_TRUE(qtest::WriteFile(path, "<XMLDATA><report type='1'>"));
  EXPECT_FALSE(scheme->Construct(u"lisi"));
  auto kept = SchemeKeptCopies(path, ".bad");
  // Stops the test if there is no copy, since begin() of an empty map must not be dereferenced.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept.begin()->second, "<XMLDATA><report type='1'>");
  CHeadInfoArray heads, defaults;
  int fixed = 0;
  // Although Construct returned false, the scheme stays usable and answers with as many columns as
  // the defaults have.
  scheme->GetReportHeadInfoList(1, heads, fixed);
  CReportScheme::GetDefaultHeads(1, defaults);
  EXPECT_EQ(heads.GetSize(), defaults.GetSize());
  // refused again: the first copy stays
  ASSERT_TRUE(qtest::WriteFile(path, "<XMLDATA><report type='2'>"));
  EXPECT_FALSE(scheme->Construct(u"lisi"));
  kept = SchemeKeptCopies(path, ".bad");
  // The two refusals need different stamps, or the second copy would take the first one's name.
  // The differing type numbers in the texts tell which copy is which.
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept.begin()->second, "<XMLDATA><report type='1'>");  // the older stamp sorts first
}

}  // namespace
