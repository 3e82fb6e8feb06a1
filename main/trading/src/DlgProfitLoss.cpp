/*
 * Keeps a user's book of transactions in three grids: the transactions, the holdings that follow
 * from them, and a hidden one for profit and loss. OnInitDialog loads the book before it makes the
 * grids, and replays the records when the file has the older layout. The commands change the
 * transaction grid and carry the change into the holdings, then refresh the totals in the status
 * bar. While m_bApplying is set a price notice doesn't refresh the holdings' rows, and m_bModified
 * decides whether SaveBook writes when the window is destroyed.
 */
#include "DlgProfitLoss.h"

#include "AbsCenterManager.h"
#include "DlgProfitLossAdd.h"
#include "FileSystem.h"
#include "FolderOps.h"
#include "Language.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "MmiReqQuote.h"
#include "PathFactory.h"
#include "QintorDoc.h"
#include "Shell.h"
#include "WebUrl.h"

namespace {

CAbsCenterManager* BookCenter() {
  CQintorDoc* doc = GetAppDocument();
  return doc ? doc->m_pAbsCenterManager : nullptr;
}

// separators renamed 100-102 below: the panes need no string resources
const UINT kIndicators[] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR};

}  // namespace

CDlgProfitLoss::CDlgProfitLoss(CWnd* pParent) : CDialogClr(IDD, pParent) {}

// s_fnEntry, when set, takes the place of the dialog. A new record is filled only after OK; for an
// edit the dialog is given the record itself, so a caller that needs the old values must copy them
// first.
bool CDlgProfitLoss::RunEntry(CModleTransaction& Record, bool bNew) {
  if (s_fnEntry) return s_fnEntry(Record, bNew);
  CDlgProfitLossAdd dlg;
  dlg.SetTransaction(bNew ? nullptr : &Record);
  if (dlg.DoModal() != IDOK) return false;
  if (bNew) dlg.FillTransaction(&Record);
  return true;
}

CDlgProfitLoss::~CDlgProfitLoss() = default;

// The path depends on the user name; it is empty without a center, and then nothing is loaded or
// saved.
CString CDlgProfitLoss::BookPath() {
  CAbsCenterManager* center = BookCenter();
  return center ? CPathFactory::GetProfitLossFilePath(center->GetUserName()) : CString();
}

BOOL CDlgProfitLoss::OnInitDialog() {
  CDialogClr::OnInitDialog();
  if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS,
                             CRect(4, 4, 0, 0)) ||
      !m_wndToolBar.LoadToolBar(749))
    return FALSE;
  m_wndToolBar.ShowWindow(SW_SHOW);
  RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
  CRect client;
  GetClientRect(&client);
  if (m_wndStatusBar.Create(this)) {
    m_wndStatusBar.SetIndicators(kIndicators, 3);
    m_wndStatusBar.SetPaneInfo(0, 100, SBPS_NORMAL, client.Width() - 400);
    m_wndStatusBar.SetPaneInfo(1, 101, SBPS_STRETCH, 200);
    m_wndStatusBar.SetPaneInfo(2, 102, SBPS_STRETCH, 200);
    m_wndStatusBar.SendMessage(CCM_SETBKCOLOR, 0, RGB(180, 180, 180));
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 102);
  }
  // The tables must be loaded before the grids below are filled from them.
  LoadBook();
  AttachHoldingMerchs();
  struct Area {
    CGridCtrlProfitLossBase* grid;
    UINT id;
    CRect units;
    bool shown;
  } areas[] = {{&m_GridTransaction, 842, CRect(7, 24, 7 + 454, 24 + 127), true},
               {&m_GridHoldings, 843, CRect(7, 155, 7 + 454, 155 + 122), true},
               {&m_GridProfitLoss, 844, CRect(8, 286, 8 + 457, 286 + 6), false}};
  // The areas are in dialog units, which MapDialogRect turns into pixels for the dialog's font.
  // The hidden grid is created and filled like the others, as the replay and the edits update it
  // too.
  for (Area& a : areas) {
    CRect rc = a.units;
    MapDialogRect(&rc);
    a.grid->Create(rc, this, a.id, WS_CHILD | WS_BORDER | WS_TABSTOP | (a.shown ? WS_VISIBLE : 0));
    a.grid->InitGridStyle();
    a.grid->InitHeader();
    a.grid->FillAllRows();
  }
  m_GridHoldings.SetTransactionTable(m_GridTransaction.GetTable());
  // Only after the grids are filled: the replay walks the rows of the transaction grid, not its
  // table.
  if (m_bReplay) ReplayTransactions();
  // AttachHoldingMerchs has already asked for prices, so a notice could come before the grids
  // exist; until this flag is set such notices are ignored.
  m_bSetUp = true;
  if (HMENU menu = ::GetMenu(m_hWnd)) CLanguage::GetInistance().TranslateMenu(menu, u"750");
  SetWindowText(LgTranslateText(u"dlgProfitLoss_810_0", u"盈亏试算表"));
  OnRealtimePriceUpdate(nullptr);
  return TRUE;
}

// True only when a book was read. A missing path, an unreadable file and any other result of the
// read give false.
bool CDlgProfitLoss::LoadBook() {
  const CString path = BookPath();
  if (path.IsEmpty()) return false;
  E_BookLayout layout = E_BookLayout::Current;
  const E_BookRead read = ReadBookFile(
      path, {*m_GridTransaction.GetTable(), *m_GridHoldings.GetTable(), *m_GridProfitLoss.GetTable()}, layout);
  if (read == E_BookRead::Unreadable) {
    // kept aside, so a later save cannot overwrite what could not be read
    const CString aside = path + u".unreadable";
    ::MoveFileExW(path, aside, MOVEFILE_REPLACE_EXISTING);
    LgMessageBox(LgTranslateText(u"DlgProfitLoss_book_bad", u"盈亏试算表文件无法读取，已另存为：") + aside,
                 AfxGetAppName(), MB_ICONEXCLAMATION);
    return false;
  }
  m_bReplay = read == E_BookRead::Loaded && layout == E_BookLayout::Older;
  return read == E_BookRead::Loaded;
}

// False also when there is nothing to save. After a failed write m_bModified stays set, so another
// call would try again.
bool CDlgProfitLoss::SaveBook() {
  if (!m_bModified) return false;
  const CString path = BookPath();
  if (path.IsEmpty()) return false;
  _tcheck_if_mkdir(path);
  if (!WriteBookFile(path, {*m_GridTransaction.GetTable(), *m_GridHoldings.GetTable(), *m_GridProfitLoss.GetTable()})) {
    LgMessageBox(LgTranslateText(u"DlgProfitLoss_book_save", u"盈亏试算表保存失败，原文件保持不变。"), AfxGetAppName(),
                 MB_ICONEXCLAMATION);
    return false;
  }
  m_bModified = false;
  return true;
}

// Takes each record through the same steps as OnModifyRecord, with the record as loaded for its
// old state. Grid row 0 is the header, so row i shows record i - 1. The book then counts as
// modified and is saved on closing.
void CDlgProfitLoss::ReplayTransactions() {
  for (int i = 1; i < m_GridTransaction.GetRowCount(); ++i) {
    CModleTransaction* r = m_GridTransaction.GetTransaction(i - 1);
    if (!r) continue;
    const CModleTransaction before = *r;
    m_bApplying = true;
    m_GridTransaction.HasTable(r);
    m_GridTransaction.FillRows(i, i);
    m_GridHoldings.RederiveHolding(before, *r);
    m_GridProfitLoss.UpdateFromEditedSell(before, *r);
    m_bApplying = false;
    m_bModified = true;
  }
  m_bReplay = false;
}

// Runs at set-up and again after an insert, which can bring in a product not held before. Holdings
// whose code is empty or not found are skipped, and when none is found the earlier attachment is
// left alone.
void CDlgProfitLoss::AttachHoldingMerchs() {
  CAbsCenterManager* center = BookCenter();
  if (!center) return;
  CArray<CMerch*, CMerch*> merchs;
  CTableHoldings& t = *m_GridHoldings.GetTable();
  for (int i = 0; i < t.GetModleCount(); ++i) {
    const CString code = ProductCodePart(t.GetAt(i)->ProductCode, true);
    CMerch* merch = nullptr;
    if (!code.IsEmpty()) center->GetMerchManager().FindMerch(code, merch);
    if (!merch) continue;
    merchs.Add(merch);
    // the holding's price comes through the frame's realtime notices
    CMmiReqRealtimePrice req;
    req.m_iMarketId = merch->m_iMarketId;
    req.m_StrMerchCode = merch->m_StrMerchCode;
    center->RequestData(&req, -1, 0);
  }
  if (merchs.GetSize()) SetAttachMerchs(merchs);
}

// A row counts as selected when at least one of its cells is. The set holds each row once and in
// ascending order, which OnDeleteRecord relies on; the header row is left out.
std::set<int> CDlgProfitLoss::SelectedRows() const {
  std::set<int> rows;
  for (int r = 1; r < m_GridTransaction.GetRowCount(); ++r)
    for (int c = 0; c < m_GridTransaction.GetColumnCount(); ++c)
      if (m_GridTransaction.IsCellSelected(r, c)) rows.insert(r);
  return rows;
}

void CDlgProfitLoss::OnInsertRecord() {
  auto record = std::make_unique<CModleTransaction>();
  if (!RunEntry(*record, true)) return;
  m_bApplying = true;
  // From here the grid has the record. A cancelled entry returns above, and the unique_ptr frees
  // it.
  CModleTransaction* r = record.release();
  m_GridTransaction.AddTransaction(r);
  m_GridHoldings.ApplyTransaction(*r);
  m_bModified = true;
  m_bApplying = false;
  AttachHoldingMerchs();
}

void CDlgProfitLoss::OnDeleteRecord() {
  const std::set<int> rows = SelectedRows();
  CString text;
  text.Format(u"%s%d%s", (LPCTSTR)LgTranslateText(u"DlgProfitLoss_334_0", u"确定要删除这"), (int)rows.size(),
              (LPCTSTR)LgTranslateText(u"DlgProfitLoss_335_0", u"笔交易记录吗？"));
  if (LgMessageBox(text, AfxGetAppName(), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  m_bApplying = true;
  // From the last row up, so a deletion doesn't shift the rows still to come. With rows 2 and 5
  // selected, record 4 goes first and then record 1; the other way round, row 5 would by then show
  // the record that was in row 6.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    CModleTransaction* r = m_GridTransaction.GetTransaction(*it - 1);
    if (!r) continue;
    // Before the deletion, since the holdings still need to read the record.
    m_GridHoldings.RemoveTransaction(*r);
    m_GridTransaction.DeleteTransaction(*it - 1);
    m_GridTransaction.DeleteRow(*it);
    m_GridTransaction.FillRows(-1, -1);
  }
  Invalidate();
  m_bApplying = false;
  // Keeps the flag from earlier changes when no row was selected.
  m_bModified = !rows.empty() || m_bModified;
}

// Works on the row with the focus, not on the selection; the header or no focus at all does
// nothing. The copy is taken because the entry edits the record in place, and the holdings need
// both the old and the new values.
void CDlgProfitLoss::OnModifyRecord() {
  const CCellID focus = m_GridTransaction.GetFocusCell();
  CModleTransaction* r = focus.row > 0 ? m_GridTransaction.GetTransaction(focus.row - 1) : nullptr;
  if (!r) return;
  const CModleTransaction before = *r;
  if (!RunEntry(*r, false)) return;
  m_bApplying = true;
  m_GridTransaction.HasTable(r);
  m_GridTransaction.FillRows(focus.row, focus.row);
  m_GridHoldings.RederiveHolding(before, *r);
  m_GridProfitLoss.UpdateFromEditedSell(before, *r);
  m_bApplying = false;
  m_bModified = true;
}

void CDlgProfitLoss::OnTidyRecords() {
  if (LgMessageBox(
          LgTranslateText(u"DlgProfitLoss_419_0", u"确定要重新整理交易记录吗？\r\n系统将删除已平倉的交易记录。"),
          AfxGetAppName(), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  m_bApplying = true;
  // The transaction rows are dropped and filled again from the table only when Tidy reports
  // success; otherwise the book stays unmodified.
  if (m_GridHoldings.Tidy()) {
    m_GridTransaction.DeleteNonFixedRows();
    m_GridTransaction.FillAllRows();
    m_bModified = true;
  }
  m_bApplying = false;
}

void CDlgProfitLoss::OnHelpCommand() {
  const CString url = CWebUrl(u"alias://PLHelp").GetUrl();
  if (!url.IsEmpty() && url != u"about:blank") ::ShellExecuteW(nullptr, u"open", url, nullptr, nullptr, SW_SHOWNORMAL);
}

// The argument is not used: any notice refreshes all holdings and totals, so the dialog itself
// calls this with null. During an edit the row prices are left alone but the totals are still
// worked out.
bool CDlgProfitLoss::OnRealtimePriceUpdate(CMerch*) {
  if (!m_bSetUp) return true;
  // the rows take the price first: the totals are of the rows as shown
  if (!m_bApplying) m_GridHoldings.RefreshPrices();
  double market = 0, realised = 0, unrealised = 0;
  m_GridHoldings.GetTotals(&market, &realised, &unrealised);
  struct {
    const char16_t* key;
    const char16_t* text;
    double v;
  } panes[] = {{u"DlgProfitLoss_243_0", u"未平仓总市值：%.2f", market},
               {u"DlgProfitLoss_246_0", u"已实现盈亏总和：%.2f", realised},
               {u"DlgProfitLoss_249_0", u"未实现盈亏总和：%.2f", unrealised}};
  for (int i = 0; i < 3 && ::IsWindow(m_wndStatusBar.m_hWnd); ++i) {
    CString s;
    // The translated text serves as the format, so every translation must keep exactly one
    // placeholder for a double.
    s.Format(LgTranslateText(panes[i].key, panes[i].text), panes[i].v);
    m_wndStatusBar.SetPaneText(i, s);
  }
  UpdateToolBarButtons();
  return true;
}

// Closing and inserting are always possible; the other buttons need a selected cell.
void CDlgProfitLoss::UpdateToolBarButtons() {
  if (!::IsWindow(m_wndToolBar.m_hWnd)) return;
  const bool selected = m_GridTransaction.GetSelectedCount() > 0;
  CToolBarCtrl& bar = m_wndToolBar.GetToolBarCtrl();
  for (UINT id : {63017u, 63011u, 63012u, 63013u, 63014u}) bar.EnableButton(id, id == 63017 || id == 63011 || selected);
}

// Tidying depends on there being records, not on a selection: one row is just the header, so it is
// enabled from two rows on.
void CDlgProfitLoss::UpdateMenu(HMENU hMenu) {
  const bool selected = m_GridTransaction.GetSelectedCount() > 0;
  auto set = [&](UINT id, bool on) { ::EnableMenuItem(hMenu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
  set(63012, selected);
  set(63013, selected);
  set(63014, m_GridTransaction.GetRowCount() > 1);
}

BOOL CDlgProfitLoss::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case 63011: OnInsertRecord(); break;
    case 63012: OnDeleteRecord(); break;
    case 63013: OnModifyRecord(); break;
    case 63014: OnTidyRecords(); break;
    case 63016: OnHelpCommand(); break;
    case 63017: EndDialog(IDOK); break;
    default: return CDialogClr::OnCommand(wParam, lParam);
  }
  // Brings totals and buttons up to date after each handled command without waiting for a price.
  // This also runs after EndDialog, which only marks the dialog to end and leaves its window in
  // place for now.
  OnRealtimePriceUpdate(nullptr);
  return TRUE;
}

LRESULT CDlgProfitLoss::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITMENUPOPUP) UpdateMenu((HMENU)wParam);
  // However the dialog is closed, it passes here. The parent gets WM_DESTROY before its children
  // are destroyed, so the grids are still whole when the book is written.
  if (message == WM_DESTROY) SaveBook();
  return CDialogClr::WindowProc(message, wParam, lParam);
}
