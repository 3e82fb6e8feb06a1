// A user block filled from a workbook's "代码" column, and the lookups of a
// code read from a file.
#include "AbsCenterManager.h"
#include "BlockManager.h"
#include "Breed.h"
#include "ExcelCommon.h"
#include "ExcelExchange.h"
#include "Language.h"
#include "Market.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"

using excelx::V;

unsigned long FindMerchInBreed(CString StrBreedName, CString StrMerchCode, CMerch*& pMerch) {
  pMerch = nullptr;
  CAbsCenterManager* center = GetExcelCenterManager();
  if (!center) return 0;
  CMerchManager& merchs = center->GetMerchManager();
  CBreed* breed = nullptr;
  if (!merchs.FindBreed(StrBreedName, breed) || !breed) return 0;
  for (CMarket* market : breed->m_MarketListPtr) {
    if (!market) continue;
    if (merchs.FindMerch(StrMerchCode, market->m_MarketInfo.m_iMarketId, pMerch) && pMerch) return 1;
    pMerch = nullptr;
  }
  return 0;
}

unsigned long FindMerchByCode(const CString& StrMerchCode, CMerch*& pMerch) {
  pMerch = nullptr;
  CAbsCenterManager* center = GetExcelCenterManager();
  if (!center) return 0;
  if (center->GetMerchManager().FindMerch(StrMerchCode, pMerch) && pMerch) return 1;
  pMerch = nullptr;
  return 0;
}

namespace {

// Reads the workbook in its own instance, which ends before this returns.
BlockImportResult ReadMerchs(excel::_Application& app, const CString& StrPath, CArray<CMerch*, CMerch*>& aMerchs,
                             CString& StrError) {
  aMerchs.RemoveAll();
  BlockImportResult result = BlockImportResult::NoHeaders;
  try {
    excel::_Workbook book = app.GetWorkbooks().Open(StrPath);
    try {
      excel::Range used = book.GetActiveSheet().GetUsedRange();
      const long rows = used.GetRows().GetCount(), columns = used.GetColumns().GetCount();
      const CString nameHeader = LgConvertTS(u"名称"), codeHeader = LgConvertTS(u"代码");
      long nameColumn = 0, codeColumn = 0;
      for (long i = 1; i < rows && !(nameColumn && codeColumn); ++i)
        for (long j = 1; j <= columns; ++j) {
          const COleVariant v = used.GetItem(V(i), V(j)).GetValue2();
          if (!v.IsText()) continue;
          const CString text = LgConvertTS(v.strVal);
          if (text.CompareNoCase(nameHeader) == 0)
            nameColumn = j;
          else if (text.CompareNoCase(codeHeader) == 0)
            codeColumn = j;
        }
      if (nameColumn && codeColumn) {
        result = BlockImportResult::NoMerch;
        for (long k = 3; k <= rows; ++k) {
          const COleVariant v = used.GetItem(V(k), V(codeColumn)).GetValue2();
          CMerch* merch = nullptr;
          if (v.IsText() && FindMerchByCode(v.strVal, merch)) aMerchs.Add(merch);
        }
        if (!aMerchs.IsEmpty()) result = BlockImportResult::Ok;
      }
    } catch (COleDispatchException*) {
      if (book.IsOpen()) book.Close(OleBool(false));
      throw;
    }
    // read only: nothing is written back
    book.Close(OleBool(false));
  } catch (COleDispatchException* e) {
    aMerchs.RemoveAll();
    StrError = excelx::FailureText(e, 1023, u"导入自选股失败");
    result = BlockImportResult::CannotOpen;
  }
  excelx::EndExcel(app);
  return result;
}

}  // namespace

BlockImportResult ReadUserBlockMerchs(const CString& StrPath, CArray<CMerch*, CMerch*>& aMerchs, CString& StrError) {
  excel::_Application app;
  if (!app.CreateDispatch(u"Excel.Application")) {
    StrError = excelx::kStartFailed;
    return BlockImportResult::CannotOpen;
  }
  return ReadMerchs(app, StrPath, aMerchs, StrError);
}

void ImportUserBlockFromExcel(CString StrBlockName) {
  excel::_Application app;
  if (!app.CreateDispatch(u"Excel.Application")) {
    LgMessageBoxOwner(nullptr, u"Error!Creat Excel Application Server Faile!", CString(), MB_OK);
    return;
  }
  app.SetVisible(FALSE);
  CString path;
  if (!excelx::AskOpenPath(excelx::kWorkbookFilter, path)) {
    excelx::EndExcel(app);
    return;
  }
  CArray<CMerch*, CMerch*> merchs;
  CString error;
  const BlockImportResult read = ReadMerchs(app, path, merchs, error);
  if (read == BlockImportResult::CannotOpen) {
    LgPromptBox(error, MB_OK | MB_ICONERROR);
    return;
  }
  if (read != BlockImportResult::Ok) {
    excelx::ShowBox(u"导入自选股失败", MB_OK);
    return;
  }
  const int added = CUserBlockManager::Instance()->AddMerchsToUserBlock(merchs, StrBlockName, true, true, true);
  CString text;
  text.Format(u"导入EXCEL成功.\n加入%d个商品.", added);
  excelx::ShowBox(text, MB_OK);
}
