/*
 * Scans for the lists kept by installed stock software on a worker thread and imports the ticked
 * ones into the user block named at construction. OnInitDialog starts the worker, which fills
 * m_Searcher and posts kMsgSearchDone; the dialog's thread then joins it, maps the entries to
 * merchs and fills the list. Each list row carries a record index, through which both the details
 * window and the import reach the searcher's records. Closing is refused while m_bSearching is
 * set, because the worker uses the dialog's members.
 */
#include "DlgImportUserBlockBySoft.h"

#include <algorithm>

#include "AbsCenterManager.h"
#include "BlockManager.h"
#include "ExcelExchange.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "Merch.h"
#include "MerchManager.h"
#include "ShareThread.h"

// ---- the details window ----

BOOL CDlgImpUserBlockDetails::OnInitDialog() {
  CDialog::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"804");
  m_List.SubclassDlgItem(kIdList, this);
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_LABELTIP | LVS_EX_GRIDLINES);
  m_List.InsertColumn(0, LgConvertTS(u"商品代码"), LVCFMT_LEFT, 140);
  m_List.InsertColumn(1, LgConvertTS(u"商品名称"), LVCFMT_LEFT, 140);
  FillMerchList();
  return TRUE;
}

// Keeps the pointer, not a copy, so the record must stay alive and in place while the details
// window shows it. A null leaves the previous record on display.
void CDlgImpUserBlockDetails::SetSoftBlock(const T_SoftUserBlock* pBlock) {
  if (!pBlock) return;
  m_pBlock = pBlock;
  FillMerchList();
}

// Reached from both OnInitDialog and SetSoftBlock, whichever comes first. Without a list window it
// does nothing, and OnInitDialog fills the list later from the stored m_pBlock.
void CDlgImpUserBlockDetails::FillMerchList() {
  if (!m_List.m_hWnd) return;
  m_List.DeleteAllItems();
  if (!m_pBlock) return;
  SetDlgItemText(kIdSoft, m_pBlock->m_StrSoftName);
  CString count;
  count.Format(u"个股数：%d", static_cast<int>(m_pBlock->m_aMerchs.size()));
  SetDlgItemText(kIdCount, count);
  for (size_t i = 0; i < m_pBlock->m_aMerchs.size(); ++i) {
    const int row = m_List.InsertItem(static_cast<int>(i), m_pBlock->m_aMerchs[i].m_StrCode);
    m_List.SetItemText(row, 1, m_pBlock->m_aMerchs[i].m_StrName);
  }
}

// ---- the import ----

// clang-format off
BEGIN_MESSAGE_MAP(CDlgImportUserBlockBySoft, CDialog)
  ON_BN_CLICKED(CDlgImportUserBlockBySoft::kIdImport, OnImport)
  ON_BN_CLICKED(CDlgImportUserBlockBySoft::kIdQuit, OnQuit)
  ON_BN_CLICKED(CDlgImportUserBlockBySoft::kIdExcel, OnExcelImport)
  ON_MESSAGE(CDlgImportUserBlockBySoft::kMsgSearchDone, OnSearchDone)
  ON_WM_CLOSE()
  ON_WM_MOVE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()
// clang-format on

CDlgImportUserBlockBySoft::CDlgImportUserBlockBySoft(const CString& StrBlockName, CWnd* pParent)
    : CDialog(IDD, pParent), m_StrBlockName(StrBlockName) {}

// Destroying a std::thread that is still joinable terminates the program, so the join is repeated
// here for the case where OnDestroy did not do it.
CDlgImportUserBlockBySoft::~CDlgImportUserBlockBySoft() {
  if (m_Worker.joinable()) m_Worker.join();
}

BOOL CDlgImportUserBlockBySoft::OnInitDialog() {
  CDialog::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"805");
  m_List.SubclassDlgItem(kIdList, this);
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  m_List.InsertColumn(0, LgConvertTS(u"软件"), LVCFMT_LEFT, 150);
  m_List.InsertColumn(1, LgConvertTS(u"用户名"), LVCFMT_LEFT, 100);
  m_List.InsertColumn(2, LgConvertTS(u"个股数"), LVCFMT_LEFT, 100);
  m_List.InsertColumn(3, LgConvertTS(u"详情"), LVCFMT_LEFT, 100);
  // Created once and reused for every record the user looks at.
  m_Details.Create(CDlgImpUserBlockDetails::IDD, nullptr);
  m_Progress.SubclassDlgItem(kIdProgress, this);
  m_Progress.SetRange(0, 100);
  m_Progress.ShowWindow(SW_HIDE);
  m_BtnExcel.SubclassDlgItem(kIdExcel, this);
  m_BtnExcel.SetTextColor(RGB(0, 0, 255));  // 0xFF0000 as a COLORREF
  m_Status.SubclassDlgItem(kIdStatus, this);
  m_Status.SetTitleText1(LgConvertTS(u" 正在扫描已安装股票软件的自选股，请稍后..."));
  m_Status.SetTitleColor1(RGB(0, 0, 0));
  m_Status.SetBkColor(16314606);
  m_Status.ShowWindow(SW_HIDE);
  // Set before the thread starts, so that a close is refused from the first moment of the search.
  m_bSearching = true;
  m_Status.ShowWindow(SW_SHOW);
  m_Progress.ShowWindow(SW_SHOW);
  // Started last: the worker uses m_Progress and m_Searcher at once, so the controls must already
  // be set up.
  m_Worker = std::thread([this] { SearchUserBlockFileThread(); });
  return TRUE;
}

// The progress positions are fixed marks between the search steps, not a measure of the work done.
void CDlgImportUserBlockBySoft::SearchUserBlockFileThread() {
  SetThreadName(static_cast<DWORD>(-1), "SearchUserBlockFile");
  // An exception leaving a thread function would end the program. Catching it also lets the
  // message below be posted in every case; without it m_bSearching would stay set and the dialog
  // could not be closed.
  try {
    m_Progress.SetPos(15);
    m_Searcher.SearchTdx();
    m_Progress.SetPos(45);
    m_Searcher.SearchDzh();
    m_Progress.SetPos(75);
    m_Progress.SetPos(100);
  } catch (...) {
  }
  ::PostMessageW(m_hWnd, kMsgSearchDone, 0, 0);
}

// Posting the message is the worker's last act, so the join is short. After it the records belong
// to this thread alone and can be read without a lock.
LRESULT CDlgImportUserBlockBySoft::OnSearchDone(WPARAM, LPARAM) {
  if (m_Worker.joinable()) m_Worker.join();
  // the market tree is read here, on its own thread
  m_Searcher.MapEntries([](const CString& StrBreed, const CString& StrCode) {
    CMerch* merch = nullptr;
    return FindMerchInBreed(StrBreed, StrCode, merch) && merch ? merch : nullptr;
  });
  FillSoftList();
  m_Status.ShowWindow(SW_HIDE);
  m_Progress.ShowWindow(SW_HIDE);
  m_bSearching = false;
  return 0;
}

void CDlgImportUserBlockBySoft::FillSoftList() {
  m_List.DeleteAllItems();
  const auto& records = m_Searcher.Records();
  for (size_t i = 0; i < records.size(); ++i) {
    const int row = m_List.InsertItem(static_cast<int>(i), records[i].m_StrSoftName);
    m_List.SetItemText(row, 1, records[i].m_StrUserName);
    CString n;
    n.Format(u"%d", static_cast<int>(records[i].m_aMerchs.size()));
    m_List.SetItemText(row, 2, n);
    m_List.SetItemText(row, 3, LgConvertTS(u"查看"));
    // The handlers go from row to record through this index and do not assume that the two are
    // equal.
    m_List.SetItemData(row, static_cast<DWORD_PTR>(i));
  }
}

BOOL CDlgImportUserBlockBySoft::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMHDR*>(lParam);
  if (nm && nm->idFrom == kIdList && nm->code == NM_CLICK) {
    const auto* act = reinterpret_cast<const NMITEMACTIVATE*>(nm);
    const auto& records = m_Searcher.Records();
    // Column 3 holds the text that opens the details. A click on empty space comes with an item of
    // -1.
    if (act->iItem >= 0 && act->iItem < m_List.GetItemCount() && act->iSubItem == 3) {
      const size_t i = static_cast<size_t>(m_List.GetItemData(act->iItem));
      if (i < records.size()) {
        m_Details.SetSoftBlock(&records[i]);
        PlaceDetailsWindow();
        m_Details.ShowWindow(SW_SHOW);
      }
    }
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

// Puts the details window 3 pixels to the right of the dialog with their tops level: a right edge
// at 800 gives 803. It keeps its size and is not activated, so moving the dialog does not lose the
// focus.
void CDlgImportUserBlockBySoft::PlaceDetailsWindow() {
  if (!m_Details.m_hWnd) return;
  CRect mine, its;
  GetWindowRect(&mine);
  m_Details.GetWindowRect(&its);
  m_Details.SetWindowPos(nullptr, mine.right + 3, mine.top, its.Width(), its.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  m_Details.Invalidate();
}

// May arrive while the dialog is still being created, before the details window exists;
// PlaceDetailsWindow checks the handle for that reason.
void CDlgImportUserBlockBySoft::OnMove(int x, int y) {
  CDialog::OnMove(x, y);
  PlaceDetailsWindow();
}

namespace {

// The merch of the market the list named, by code alone where none is known.
CMerch* FindImported(const T_SoftMerch& Item) {
  CMerch* merch = nullptr;
  CAbsCenterManager* center = GetExcelCenterManager();
  // The same code can exist in several markets, so once the market is known a miss gives null and
  // the search by code alone is not tried.
  if (Item.m_iMarketId >= 0 && center)
    return center->GetMerchManager().FindMerch(Item.m_StrCode, Item.m_iMarketId, merch) ? merch : nullptr;
  return FindMerchByCode(Item.m_StrCode, merch) ? merch : nullptr;
}

}  // namespace

// Makes one service call per ticked record, and a negative answer adds nothing to the count.
// Ticked records of which nothing could be added still end with a report of 0; the
// nothing-selected message is for no ticks at all.
void CDlgImportUserBlockBySoft::OnImport() {
  bool ticked = false;
  int count = 0;
  const auto& records = m_Searcher.Records();
  for (int row = 0; row < m_List.GetItemCount(); ++row) {
    if (!m_List.GetCheck(row)) continue;
    ticked = true;
    const size_t i = static_cast<size_t>(m_List.GetItemData(row));
    if (i >= records.size()) continue;
    CArray<CMerch*, CMerch*> merchs;
    for (const T_SoftMerch& item : records[i].m_aMerchs) {
      if (CMerch* merch = FindImported(item)) merchs.Add(merch);
    }
    // the count is what the block service took, not what was found
    if (merchs.GetSize() > 0)
      count += std::max(0, CUserBlockManager::Instance()->AddMerchsToUserBlock(merchs, m_StrBlockName, true, true, true));
  }
  if (!ticked) {
    LgMessageBox(u"未选择导入内容", CString(), MB_OK);
    return;
  }
  CString text;
  text.Format(LgConvertTS(u"导入自选股数目：%d"), count);
  LgMessageBox(text, CString(), MB_OK);
}

void CDlgImportUserBlockBySoft::OnExcelImport() { ImportUserBlockFromExcel(m_StrBlockName); }

// Returns true when the caller must give up closing. Only OnSearchDone clears the flag.
bool CDlgImportUserBlockBySoft::RefuseCloseWhileSearching() {
  if (!m_bSearching) return false;
  LgPromptBox(u"文件正在搜索，请稍后退出！", MB_ICONQUESTION);
  return true;
}

// Goes through WM_CLOSE so that the button passes the same check as the title bar's close box.
void CDlgImportUserBlockBySoft::OnQuit() { PostMessage(WM_CLOSE); }

void CDlgImportUserBlockBySoft::OnClose() {
  if (RefuseCloseWhileSearching()) return;
  EndDialog(IDCANCEL);
}

// Esc arrives here and not as WM_CLOSE, so it needs a check of its own.
void CDlgImportUserBlockBySoft::OnCancel() {
  if (RefuseCloseWhileSearching()) return;
  CDialog::OnCancel();
}

void CDlgImportUserBlockBySoft::OnDestroy() {
  if (m_Worker.joinable()) m_Worker.join();
  // The details window was created without this dialog as parent, so it is destroyed explicitly.
  if (m_Details.m_hWnd) m_Details.DestroyWindow();
  CDialog::OnDestroy();
}
