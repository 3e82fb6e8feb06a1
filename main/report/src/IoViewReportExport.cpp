// The export of a user block to a workbook: one row per merch, one column
// per column of the block's report type, the texts the custom grid writes.
#include <algorithm>
#include <memory>

#include "DlgTimeWait.h"
#include "ExcelExchange.h"
#include "FaceScheme.h"
#include "GridCtrl.h"
#include "IoViewReport.h"
#include "IoViewSyncExcel.h"
#include "Language.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "ReportRowInputs.h"
#include "UtilTool.h"

namespace {

// Stays null until SetExportWaitWatch stores a callback. It is shared by all report views, and
// ShowProgress tests it before calling it with the wait window.
CIoViewReport::PFN_ExportWaitWatch g_pfnExportWaitWatch = nullptr;

// Hands the block's merchs to the workbook one row at a time.
class CUserBlockRows : public CExcelRowSource {
 public:
  // aHeads is kept by reference, so the caller's array must outlive this object.
  // ExportUserBlockToExcel declares its array before the row source for that reason. iColumns must
  // not exceed the array's size, because GetRow indexes it without a check.
  CUserBlockRows(CIoViewReport& Report, const CString& StrBlock, const CHeadInfoArray& aHeads, int iColumns)
      : m_Report(Report), m_StrBlock(StrBlock), m_aHeads(aHeads), m_iColumns(iColumns) {
    m_clrRise = Report.GetIoViewColor(ESCRise);
    m_clrFall = Report.GetIoViewColor(ESCFall);
  }

  // An unknown block name fails, while a block that exists but is empty succeeds with a count of
  // 0.
  bool GetRowCount(int& iCount) override {
    T_Block* block = CUserBlockManager::Instance()->GetBlock(m_StrBlock);
    if (!block) return false;
    iCount = static_cast<int>(block->m_aMerchs.GetSize());
    return true;
  }

  bool GetRow(int i, CArray<CString, const CString&>& aTexts, CArray<COLORREF, COLORREF>& aColours) override {
    // the block is looked up again: a row may change what the data centre holds
    T_Block* block = CUserBlockManager::Instance()->GetBlock(m_StrBlock);
    if (!block || i >= block->m_aMerchs.GetSize()) return false;
    CMerch* merch = block->m_aMerchs[i];
    if (!merch) return false;
    // Progress is set before the cells are built, so the window names the merch being worked on
    // rather than the one just finished.
    ShowProgress(i, static_cast<int>(block->m_aMerchs.GetSize()), merch);
    CReportScheme* scheme = CReportScheme::Instance();
    for (int k = 0; k < m_iColumns; ++k) {
      const int kind = m_aHeads[k].m_eReportHeader;
      COLORREF clr = 0;
      // The colour has to come out of the same call that strips the sign, since afterwards the
      // text no longer tells a rise from a fall. Texts and colours are added in pairs, so both
      // arrays keep the same length.
      aTexts.Add(CIoViewReport::ApplyExportSign(m_Report.GetExportCellText(kind, merch, i),
                                                scheme->IsExportNeedNegativeSign(static_cast<E_ReportHeader>(kind)),
                                                m_clrRise, m_clrFall, clr));
      aColours.Add(clr);
    }
    return true;
  }

  // The wait window: shown once the file is chosen, closed at every ending.
  void OnFillStart() override {
    const CString title = LgConvertTS(u"导出自选股");
    m_pWait = std::make_unique<CDlgTimeWait>(AfxGetMainWnd());
    // A non-zero result drops the window. The export then runs without one, because ShowProgress
    // and OnFillEnd both test the pointer first.
    if (m_pWait->DoModelessWait(false, 0, true, title, title) != 0) m_pWait.reset();
  }
  void OnFillEnd() override {
    if (m_pWait) m_pWait->CloseWait(IDOK);
    m_pWait.reset();
  }

 private:
  // i counts from 0 but people count from 1: row 0 of 12 is shown as "1/12".
  void ShowProgress(int i, int iCount, CMerch* pMerch) {
    if (!m_pWait) return;
    CString suffix, prompt;
    suffix.Format(u"%d/%d", i + 1, iCount);
    prompt.Format(u"导出自选股：%s", CUtilTool::GetInistance().GetMerchNameUseLanguage(*pMerch).GetString());
    m_pWait->SetTitleSuffix(LgConvertTS(suffix));
    m_pWait->SetPromptText(LgConvertTS(prompt));
    m_pWait->SetProgress(i + 1, iCount);
    if (g_pfnExportWaitWatch) g_pfnExportWaitWatch(m_pWait.get());
  }

  std::unique_ptr<CDlgTimeWait> m_pWait;
  CIoViewReport& m_Report;
  CString m_StrBlock;
  const CHeadInfoArray& m_aHeads;
  int m_iColumns;
  COLORREF m_clrRise = 0, m_clrFall = 0;
};

}  // namespace

void CIoViewReport::SetExportWaitWatch(PFN_ExportWaitWatch pfnWatch) { g_pfnExportWaitWatch = pfnWatch; }

// The bounds are inclusive. Kinds in the gaps, such as 19 to 23 or 72, are not exported, and
// GetExportCellText gives them its placeholder.
bool CIoViewReport::IsExportedHeader(int iKind) {
  return (iKind >= 0 && iKind <= 18) || (iKind >= 24 && iKind <= 33) || (iKind >= 65 && iKind <= 71) ||
         (iKind >= 73 && iKind <= 109) || iKind == 125 || iKind == 126 || iKind == 130 || iKind == 136 ||
         iKind == 142 || iKind == 148;
}

CString CIoViewReport::GetExportCellText(int iKind, CMerch* pMerch, int iEntry) {
  // The leading blank matters: ApplyExportSign looks at the first character, so the dash of this
  // placeholder is neither stripped nor coloured as a fall.
  if (!IsExportedHeader(iKind) || !pMerch) return u" -";
  // Kind 0 is the running number. It depends on the row's position alone, so the row's inputs are
  // not gathered for it.
  if (iKind == 0) {
    CString s;
    s.Format(u"%d", iEntry + 1);
    return s;
  }
  T_RowInputs in;
  TakeRowInputs(pMerch, in);
  // the custom grid's writer into a one-cell grid: its text without the cell's decorations
  CGridCtrl scratch;
  scratch.SetRowCount(1);
  scratch.SetColumnCount(1);
  WriteCell(scratch, 0, 0, iKind, pMerch, in, true, T_BlockDesc::EBTUser, false);
  return scratch.GetItemText(0, 0);
}

// Takes the colour from the first sign, then strips leading signs. With bKeepNegative "+1.25"
// becomes "1.25" in the rise colour and "-1.25" stays as it is in the fall colour; without it
// "-1.25" becomes "1.25", still in the fall colour. A text with no leading sign gets colour 0.
CString CIoViewReport::ApplyExportSign(CString StrText, bool bKeepNegative, COLORREF clrRise, COLORREF clrFall,
                                       COLORREF& clrText) {
  clrText = 0;
  if (StrText.Left(1) == u"-")
    clrText = clrFall;
  else if (StrText.Left(1) == u"+")
    clrText = clrRise;
  if (bKeepNegative) {
    while (StrText.Left(1) == u"+") StrText.Delete(0);
  } else {
    while (StrText.Left(1) == u"-" || StrText.Left(1) == u"+") StrText.Delete(0);
  }
  return StrText;
}

void CIoViewReport::ExportUserBlockToExcel(CString StrBlockName, CString StrNoteB, CString StrNoteC) {
  const CString name = LgConvertTS(StrBlockName);
  CHeadInfoArray heads;
  int columns = 0;
  if (T_Block* block = CUserBlockManager::Instance()->GetBlock(StrBlockName)) {
    int fixed = 0;
    // The columns follow the report type stored in the block itself, not the scheme the current
    // tab shows.
    CReportScheme::Instance()->GetReportHeadInfoList(block->m_iHead, heads, fixed);
    columns = std::min<int>(static_cast<int>(heads.GetSize()), kMaxExportColumns);
  }
  CArray<CString, const CString&> header;
  for (int k = 0; k < columns; ++k) header.Add(LgConvertTS(heads[k].m_StrHeadName));
  CUserBlockRows rows(*this, StrBlockName, heads, columns);
  ExportRowsToExcel(name, StrNoteB, StrNoteC, header, rows);
}

CString CIoViewReport::GetExcelSheetName() {
  T_BlockDesc* desc = GetCurrentTabBlock();
  return desc ? desc->m_StrBlockName : CString();
}

// True means the id was taken, even when no tab is open and nothing is exported. Ids outside 33478
// to 33481 are left to the caller.
bool CIoViewReport::OnExcelCommand(UINT nId) {
  if (nId < 33478 || nId > 33481) return false;
  T_BlockDesc* desc = GetCurrentTabBlock();
  if (!desc) return true;
  if (nId == 33478) {
    // A user block tab goes through the row source above; other kinds of tab are exported from a
    // grid.
    if (OnExportUserBlockCommand()) return true;
    // the whole list, not the page on screen
    CGridCtrl whole;
    const bool filled = FillWholeTabGrid(whole);
    ExportGridToExcel(filled ? &whole : &m_GridCtrl, m_bShowCustomGrid ? &m_GridCtrlCustom : nullptr,
                      CLanguage::GetInistance().TranslateText(u"IoViewReport_6526_0", u"报价表"), desc->m_StrBlockName,
                      CString(), CString(), filled ? 0 : 1, 0);
  } else if (nId == 33479) {
    // the rows on screen kept in step in a sheet of the tab's name
    T_Block block;
    block.m_StrName = desc->m_StrBlockName;
    block.m_iHead = m_eReportType;
    // The rows come from the attended merchs, not from the tab's whole list. Null entries are
    // skipped, and if nothing remains no sheet is added.
    const auto& attended = GetAttendMerchs();
    for (INT_PTR i = 0; i < attended.GetSize(); ++i)
      if (attended[i].m_pMerch) block.m_aMerchs.Add(attended[i].m_pMerch);
    if (block.m_aMerchs.IsEmpty()) return true;
    if (CIoViewSyncExcel* sync = CIoViewSyncExcel::GetInstance()) sync->AddSyncBlock(block);
  }
  return true;
}

// False means there is no current tab, no column scheme or no market behind the tab.
// OnExcelCommand then exports the grid on screen instead.
bool CIoViewReport::FillWholeTabGrid(CGridCtrl& Out) {
  int tab = -1, kind = -1;
  if (!GetCurrentTab(tab, kind) || m_aHeadInfo.GetSize() == 0) return false;
  const T_TabInfo& t = m_aTabInfos[tab];
  const T_MerchSpan merchs = TabMerchs(t);
  if (!merchs) return false;
  const int columns = m_GridCtrl.GetColumnCount();
  Out.SetColumnCount(columns);
  Out.SetFixedRowCount(1);
  int rows = 0;
  // Nulls are left out of the count just as the fill loop below skips them, so the grid gets
  // exactly one row per merch under the header.
  for (INT_PTR j = 0; j < merchs.GetSize(); ++j) rows += merchs[j] != nullptr;
  Out.SetRowCount(1 + rows);
  for (int c = 0; c < columns; ++c) Out.SetItemText(0, c, m_GridCtrl.GetItemText(0, c));
  int row = 1;
  for (INT_PTR j = 0; j < merchs.GetSize(); ++j) {
    CMerch* merch = merchs[j];
    if (!merch) continue;
    Out.SetItemData(row, 0, reinterpret_cast<LPARAM>(merch));
    FillRow(Out, row++, merch, t, kind, false, false, nullptr);
  }
  // ranked by a header (its rows shown in that order): the list in that order, numbered again
  if (m_iSortHeader >= 0 && m_iSortHeader < columns && m_GridCtrl.GetSortColumn() == m_iSortHeader) {
    // Sorting moves whole rows, including their old running numbers, so columns of kind 0 are
    // written again from 1. Row 0 is the header, which makes r itself the number.
    Out.SortItems(m_iSortHeader, m_GridCtrl.GetSortAscending());
    for (int c = 0; c < columns; ++c) {
      if (KindOfColumn(c, t, columns) != 0) continue;
      for (int r = 1; r < Out.GetRowCount(); ++r) {
        CString s;
        s.Format(u"%d", r);
        Out.SetItemText(r, c, s);
      }
    }
  }
  return true;
}

// False tells OnExcelCommand that the tab is not a user block and must be exported another way.
bool CIoViewReport::OnExportUserBlockCommand() {
  T_BlockDesc* desc = GetCurrentTabBlock();
  if (!desc || desc->m_eType != T_BlockDesc::EBTUser) return false;
  ExportUserBlockToExcel(desc->m_StrBlockName, CString(), CString());
  return true;
}
