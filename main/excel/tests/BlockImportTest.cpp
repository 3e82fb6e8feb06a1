// The user block import from workbooks the export wrote, and the lookups.
#include "ExcelTestSupport.h"
#include "Merch.h"

using namespace exceltest;
using gtest_grid::Hosted;

namespace {

class BlockImportTest : public ExcelTest {
 protected:
  // A report export with these columns and code rows.
  std::filesystem::path ExportReport(const char* file, std::vector<const char16_t*> header,
                                     std::vector<const char16_t*> codes) {
    Hosted<CGridCtrl> h(static_cast<int>(codes.size()) + 1, static_cast<int>(header.size()), 1, 0,
                        CRect(0, 0, 400, 400));
    for (size_t c = 0; c < header.size(); ++c) h.grid.SetItemText(0, static_cast<int>(c), header[c]);
    for (size_t r = 0; r < codes.size(); ++r) {
      h.grid.SetItemText(static_cast<int>(r) + 1, 0, codes[r]);
      if (header.size() > 1) h.grid.SetItemText(static_cast<int>(r) + 1, 1, u"某名称");
    }
    const auto path = Dir() / file;
    Answer(QtCommonDialogKind::Save, path);
    ExportGridToExcel(&h.grid, nullptr, u"", u"报价表", u"", u"", 1, 0);
    Boxes().clear();
    return path;
  }
  std::vector<CMerch*> Block() {
    CArray<CMerch*, CMerch*> merchs;
    CUserBlockManager::Instance()->GetMerchsInBlock(CUserBlockManager::GetDefaultUserOptionsBlockName(), merchs);
    return std::vector<CMerch*>(merchs.begin(), merchs.end());
  }
};

TEST_F(BlockImportTest, AnExportImportsWithItsDuplicatesAndIsLeftAsItWas) {
  const auto path = ExportReport("report.xlsx", {u"代码", u"名称"}, {u"000001", u"600123", u"000001", u"888888"});
  const std::string before = qtest::ReadFile(path);
  CArray<CMerch*, CMerch*> merchs;
  CString error;
  ASSERT_EQ(BlockImportResult::Ok, ReadUserBlockMerchs(W(path).c_str(), merchs, error));
  ASSERT_EQ(3, merchs.GetSize()) << "the unknown code is skipped";
  EXPECT_EQ(Merch(1, u"000001"), merchs[0]) << "leading zeros survived";
  EXPECT_EQ(Merch(1, u"600123"), merchs[1]);
  EXPECT_EQ(merchs[0], merchs[2]) << "a code twice is passed twice";

  const size_t had = Block().size();
  Answer(QtCommonDialogKind::Open, path);
  ImportUserBlockFromExcel(CUserBlockManager::GetDefaultUserOptionsBlockName());
  EXPECT_EQ("导入EXCEL成功.\n加入2个商品.", LastText());
  EXPECT_EQ(had + 2, Block().size());
  EXPECT_EQ(before, qtest::ReadFile(path)) << "the workbook read is not saved back";
}

TEST_F(BlockImportTest, DataIsReadFromRow3OfTheUsedRangeAndOnlyTexts) {
  // headers in row 1, codes from row 2, one typed as a number
  excel::_Application app;
  ASSERT_TRUE(app.CreateDispatch(u"Excel.Application"));
  excel::_Workbook book = app.GetWorkbooks().Add();
  excel::Range cells = book.GetActiveSheet().GetCells();
  cells.SetItem(COleVariant(1L), COleVariant(2L), COleVariant(u"名称"));
  cells.SetItem(COleVariant(1L), COleVariant(3L), COleVariant(u"代码"));
  cells.SetItem(COleVariant(2L), COleVariant(3L), COleVariant(u"000001"));
  cells.SetItem(COleVariant(3L), COleVariant(3L), COleVariant(u"600123"));
  cells.SetItem(COleVariant(4L), COleVariant(3L), COleVariant(600000.0));
  const auto path = Dir() / "typed.xlsx";
  book.Close(OleBool(true), COleVariant(CString(W(path).c_str())));
  app.Quit();
  CArray<CMerch*, CMerch*> merchs;
  CString error;
  ASSERT_EQ(BlockImportResult::Ok, ReadUserBlockMerchs(W(path).c_str(), merchs, error));
  ASSERT_EQ(1, merchs.GetSize());
  EXPECT_EQ(Merch(1, u"600123"), merchs[0]);
}

TEST_F(BlockImportTest, MissingHeadersUnknownCodesAndCancelFailCleanly) {
  const auto noName = ExportReport("noname.xlsx", {u"代码", u"价格"}, {u"000001"});
  const auto unknown = ExportReport("unknown.xlsx", {u"代码", u"名称"}, {u"777777"});
  const auto garbage = Dir() / "garbage.xlsx";
  ASSERT_TRUE(qtest::WriteFile(garbage, "not a workbook"));
  const size_t had = Block().size();
  for (const auto& p : {noName, unknown}) {
    Boxes().clear();
    Answer(QtCommonDialogKind::Open, p);
    ImportUserBlockFromExcel(CUserBlockManager::GetDefaultUserOptionsBlockName());
    EXPECT_EQ(std::vector<std::u16string>{u"导入自选股失败"}, Texts()) << p;
  }
  Boxes().clear();
  Answer(QtCommonDialogKind::Open, garbage);
  ImportUserBlockFromExcel(CUserBlockManager::GetDefaultUserOptionsBlockName());
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ(UINT(MB_OK | MB_ICONERROR), Boxes()[0].type);
  EXPECT_NE(std::string::npos, LastText().find("garbage.xlsx")) << LastText();

  Boxes().clear();
  Answer(QtCommonDialogKind::Open, noName, false);
  ImportUserBlockFromExcel(CUserBlockManager::GetDefaultUserOptionsBlockName());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(had, Block().size());

  QtSetExcelAvailable(false);
  ImportUserBlockFromExcel(CUserBlockManager::GetDefaultUserOptionsBlockName());
  EXPECT_EQ("Error!Creat Excel Application Server Faile!", LastText());
  EXPECT_EQ(u"", Boxes().back().caption);
}

TEST_F(BlockImportTest, AWorkbookLargerThanTheImportCanUseIsRefusedAndChangesNothing) {
  excel::_Application app;
  ASSERT_TRUE(app.CreateDispatch(u"Excel.Application"));
  excel::_Workbook book = app.GetWorkbooks().Add();
  excel::Range cells = book.GetActiveSheet().GetCells();
  cells.SetItem(COleVariant(1L), COleVariant(1L), COleVariant(u"代码"));
  cells.SetItem(COleVariant(1L), COleVariant(2L), COleVariant(u"名称"));
  for (long r = 3; r <= 30000; ++r)
    for (long c = 1; c <= 10; ++c) cells.SetItem(COleVariant(r), COleVariant(c), COleVariant(c == 1 ? u"000001" : u"x"));
  const auto path = Dir() / "huge.xlsx";
  book.Close(OleBool(true), COleVariant(CString(W(path).c_str())));
  app.Quit();
  const size_t had = Block().size();
  Boxes().clear();
  Answer(QtCommonDialogKind::Open, path);
  ImportUserBlockFromExcel(CUserBlockManager::GetDefaultUserOptionsBlockName());
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ(UINT(MB_OK | MB_ICONERROR), Boxes()[0].type);
  EXPECT_NE(std::string::npos, LastText().find("too many cells")) << LastText();
  EXPECT_EQ(had, Block().size());
}

TEST_F(BlockImportTest, LookupsFollowTheBreedsMarketOrder) {
  CMerch* found = reinterpret_cast<CMerch*>(1);
  EXPECT_EQ(1u, FindMerchInBreed(u"沪深股票", u"600000", found));
  EXPECT_EQ(Merch(1, u"600000"), found) << "the first market of the breed";
  EXPECT_EQ(1u, FindMerchInBreed(u"沪深股票", u"300001", found));
  EXPECT_EQ(Merch(2, u"300001"), found);
  EXPECT_EQ(0u, FindMerchInBreed(u"期货", u"600000", found));
  EXPECT_EQ(nullptr, found);
  EXPECT_EQ(0u, FindMerchInBreed(u"没有的品种", u"600000", found));
  EXPECT_EQ(1u, FindMerchByCode(u"IFX1", found));
  EXPECT_EQ(Merch(2005, u"IFX1"), found);
  EXPECT_EQ(0u, FindMerchByCode(u"999999", found));
  EXPECT_EQ(nullptr, found);
  SetExcelCenterManager(nullptr);
  found = reinterpret_cast<CMerch*>(1);
  EXPECT_EQ(0u, FindMerchByCode(u"IFX1", found));
  EXPECT_EQ(nullptr, found);
}

}  // namespace
