// A user block filled from a workbook's "代码" column, and the lookups of a
// code read from a file. The workbook is read on a worker, within bounds of
// what the import can use.
#include "AbsCenterManager.h"
#include "BlockManager.h"
#include "Breed.h"
#include "CodePage.h"
#include "ExcelCommon.h"
#include "ExcelExchange.h"
#include "FileSystem.h"
#include "Language.h"
#include "Market.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "XlsxBook.h"

#include <string>
#include <thread>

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

// What the import can use: the codes of one sheet, as many as a user block
// could hold; a larger workbook is refused before it is unpacked or parsed.
xlsx::ReadBounds ImportBounds() {
  xlsx::ReadBounds b;
  b.partBytes = 16u << 20;
  b.unpackedBytes = 48u << 20;
  b.cells = 1u << 18;
  b.strings = 1u << 18;
  return b;
}

// A second import started from a window while the first one reads is refused.
bool g_importReading = false;

// Reads the workbook on a worker; the calling thread answers its messages
// (painting, input) until the worker is done.
xlsx::ReadResult ReadOnWorker(const CString& StrPath, xlsx::Book* pBook, std::string* pError) {
  const std::string native = qtsys::NativePath(std::u16string_view(StrPath.GetString(), StrPath.GetLength()));
  HANDLE done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  xlsx::ReadResult result = xlsx::ReadResult::NotAWorkbook;
  std::thread worker([&] {
    result = xlsx::ReadXlsxFile(native, pBook, pError, ImportBounds());
    ::SetEvent(done);
  });
  bool quit = false;
  while (!quit) {
    const DWORD r = ::MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, QS_ALLINPUT);
    if (r != WAIT_OBJECT_0 + 1) break;
    MSG msg;
    while (!quit && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop that ends the program
        quit = true;
        break;
      }
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  worker.join();
  ::CloseHandle(done);
  return result;
}

// The merchs of the active sheet's code column: headers "名称" and "代码"
// searched in the used range's rows but its last, codes from its third row.
BlockImportResult MerchsOfSheet(const xlsx::Sheet& sheet, CArray<CMerch*, CMerch*>& aMerchs) {
  long r1 = 0, c1 = 0, r2 = 0, c2 = 0;
  if (!sheet.UsedRange(&r1, &c1, &r2, &c2)) return BlockImportResult::NoHeaders;
  const long rows = r2 - r1 + 1;
  const CString nameHeader = LgConvertTS(u"名称"), codeHeader = LgConvertTS(u"代码");
  long nameColumn = 0, codeColumn = 0, row = 0;
  for (const auto& [at, cell] : sheet.cells) {
    const long i = at.first - r1 + 1, j = at.second - c1 + 1;
    if (i != row && nameColumn && codeColumn) break;  // both found by the end of a row
    row = i;
    if (i >= rows) break;
    if (i < 1 || j < 1 || at.second > c2 || cell.kind != xlsx::Cell::Kind::Text) continue;
    const CString text = LgConvertTS(CString(cell.text.c_str()));
    if (text.CompareNoCase(nameHeader) == 0)
      nameColumn = j;
    else if (text.CompareNoCase(codeHeader) == 0)
      codeColumn = j;
  }
  if (!nameColumn || !codeColumn) return BlockImportResult::NoHeaders;
  for (long k = 3; k <= rows; ++k) {
    const xlsx::Cell* cell = sheet.Find(r1 + k - 1, c1 + codeColumn - 1);
    CMerch* merch = nullptr;
    if (cell && cell->kind == xlsx::Cell::Kind::Text && FindMerchByCode(CString(cell->text.c_str()), merch))
      aMerchs.Add(merch);
  }
  return aMerchs.IsEmpty() ? BlockImportResult::NoMerch : BlockImportResult::Ok;
}

// Reads the workbook (on a worker, within what the import can use) while its
// instance runs; the instance ends before this returns.
BlockImportResult ReadMerchs(excel::_Application& app, const CString& StrPath, CArray<CMerch*, CMerch*>& aMerchs,
                             CString& StrError) {
  aMerchs.RemoveAll();
  BlockImportResult result = BlockImportResult::CannotOpen;
  if (g_importReading) {
    StrError = u"导入自选股失败";
  } else {
    g_importReading = true;
    xlsx::Book book;
    std::string error;
    const xlsx::ReadResult read = StrPath.IsEmpty() ? xlsx::ReadResult::NotAWorkbook : ReadOnWorker(StrPath, &book, &error);
    g_importReading = false;
    if (read == xlsx::ReadResult::Ok && book.active < book.sheets.size()) {
      result = MerchsOfSheet(book.sheets[book.active], aMerchs);
    } else {
      StrError.Format(u"无法打开文件“%s”：%s", StrPath.GetString(),
                      CString(qtsys::Utf8ToWide(error.empty() ? "no file name" : error).c_str()).GetString());
      if (StrError.GetLength() > 1023) StrError = StrError.Left(1023);
    }
  }
  if (result != BlockImportResult::Ok) aMerchs.RemoveAll();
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
