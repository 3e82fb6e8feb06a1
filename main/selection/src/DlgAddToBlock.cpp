/*
 * Lets the user pick a user block and hands a copy of it back through ChooseBlock, with buttons to
 * create, edit and delete blocks along the way. The list shows converted text, so m_mapRows keeps
 * each row's stored name, and SelectedBlock uses that name to ask the block service for the block
 * anew. Changes go to the service first; the rows are then refilled where needed and the buttons
 * set to suit the selection.
 */
#include "DlgAddToBlock.h"

#include "BlockManager.h"
#include "DlgBlockSet.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "SelectionCommon.h"
#include "SelectionInstall.h"

// clang-format off
BEGIN_MESSAGE_MAP(CDlgAddToBlock, CDialogEx)
  ON_BN_CLICKED(CDlgAddToBlock::kIdNewBlock, OnNewBlock)
  ON_BN_CLICKED(CDlgAddToBlock::kIdEditBlock, OnEditBlock)
  ON_BN_CLICKED(CDlgAddToBlock::kIdDeleteBlock, OnDeleteBlock)
END_MESSAGE_MAP()
// clang-format on

CDlgAddToBlock::CDlgAddToBlock(CWnd* pParent) : CDialogEx(IDD, pParent) {}

// Returns 1 with Block filled, or 0 on cancel with Block left as it was. The window argument is
// not used; the dialog runs without a parent.
int CDlgAddToBlock::ChooseBlock(T_Block& Block, CWnd*) {
  CDlgAddToBlock dlg(nullptr);
  if (RunSelectionDialog(dlg) != IDOK) return 0;
  Block = dlg.m_Result;
  return 1;
}

BOOL CDlgAddToBlock::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"510");
  selection::ConvertChildTexts(this);
  CString title;
  GetWindowText(title);
  SetWindowTextEx(LgConvertTS(title));
  m_List.SubclassDlgItem(kIdBlocks, this);
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  if (selection::MakeBlockImages(m_Images)) m_List.SetImageList(&m_Images, LVSIL_SMALL);
  CRect rc;
  m_List.GetClientRect(&rc);
  m_List.InsertColumn(0, u"", LVCFMT_LEFT, rc.Width() > 20 ? rc.Width() - 4 : 120);
  FillList();
  UpdateButtons();
  return TRUE;
}

// Gives -1 while the list is not yet attached or nothing is selected; -1 is no key of m_mapRows,
// so SelectedBlock then gives null.
int CDlgAddToBlock::SelectedRow() const { return m_List.m_hWnd ? m_List.GetNextItem(-1, LVNI_SELECTED) : -1; }

void CDlgAddToBlock::SelectRow(int iRow) {
  if (iRow < 0 || iRow >= m_List.GetItemCount()) return;
  selection::SelectOnlyRow(m_List, iRow);
}

// Keeps the choice over a refill: first by stored name, then by row number, else row 0. After "A"
// in row 2 is renamed to "B" the old name is not found, so row 2 is chosen again.
void CDlgAddToBlock::FillList() {
  const int before = SelectedRow();
  auto old = m_mapRows.find(before);
  const CString keep = old == m_mapRows.end() ? CString() : old->second;
  // Cleared before the rows go, so a notification that arrives while they are being deleted finds
  // no block instead of an old name.
  m_mapRows.clear();
  m_List.DeleteAllItems();
  CArray<T_Block, T_Block&> blocks;
  CUserBlockManager::Instance()->GetBlocks(blocks);
  int match = -1;
  for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
    const int row = m_List.InsertItem(static_cast<int>(i), LgConvertTS(blocks[i].m_StrName), selection::kFolderImage);
    m_mapRows[row] = blocks[i].m_StrName;
    if (match < 0 && !keep.IsEmpty() && blocks[i].m_StrName == keep) match = row;
  }
  if (match < 0) match = before >= 0 && before < m_List.GetItemCount() ? before : 0;
  SelectRow(match);
}

const T_Block* CDlgAddToBlock::SelectedBlock() const {
  auto it = m_mapRows.find(SelectedRow());
  return it == m_mapRows.end() ? nullptr : CUserBlockManager::Instance()->GetBlock(it->second);
}

void CDlgAddToBlock::UpdateButtons() {
  const T_Block* block = SelectedBlock();
  if (CWnd* w = GetDlgItem(kIdEditBlock)) w->EnableWindow(block != nullptr);
  if (CWnd* w = GetDlgItem(IDOK)) w->EnableWindow(block != nullptr);
  // A reserved block can't be deleted, nor the last one left; OnDeleteBlock checks the same two
  // conditions again.
  if (CWnd* w = GetDlgItem(kIdDeleteBlock))
    w->EnableWindow(block && block->m_iReserved == 0 && m_List.GetItemCount() >= 2);
}

BOOL CDlgAddToBlock::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->idFrom == kIdBlocks) {
    if (hdr->code == NM_DBLCLK) {
      OnOK();
      *pResult = 0;
      return TRUE;
    }
    if (hdr->code == LVN_ITEMCHANGED) UpdateButtons();
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

void CDlgAddToBlock::OnOK() {
  const T_Block* block = SelectedBlock();
  if (!block) return;
  m_Result = *block;
  m_StrChosen = block->m_StrName;
  CDialogEx::OnOK();
}

void CDlgAddToBlock::OnNewBlock() {
  CDlgBlockSet dlg(this);
  dlg.m_bModify = 0;
  dlg.m_clrBlock = CDlgBlockSet::kNoColor;
  dlg.m_iHead = 13;
  if (RunSelectionDialog(dlg) != IDOK) return;
  T_Block block;
  block.m_StrName = dlg.m_StrName;
  block.m_StrHotKey = dlg.m_StrHotKey;
  block.m_clrBlock = dlg.m_clrBlock;
  block.m_iHead = dlg.m_iHead;
  const bool made = CUserBlockManager::Instance()->ResetUserBolckHeader(block, true, true);
  // The refill brings back the earlier selection; the new block's row is chosen only if the
  // service reported success.
  FillList();
  if (made)
    for (const auto& [row, name] : m_mapRows)
      if (name == block.m_StrName) SelectRow(row);
  UpdateButtons();
}

void CDlgAddToBlock::OnEditBlock() {
  const T_Block* selected = SelectedBlock();
  if (!selected) return;
  const T_Block old = *selected;
  CDlgBlockSet dlg(this);
  dlg.m_bModify = 1;
  dlg.m_StrName = old.m_StrName;
  dlg.m_StrHotKey = old.m_StrHotKey;
  dlg.m_clrBlock = old.m_clrBlock;
  dlg.m_iHead = old.m_iHead;
  if (RunSelectionDialog(dlg) != IDOK) return;
  // Starting from the old block keeps the fields the dialog does not edit. After a rename the rows
  // must be refilled, or m_mapRows would go on looking for the old name.
  T_Block block = old;
  block.m_StrName = dlg.m_StrName;
  block.m_StrHotKey = dlg.m_StrHotKey;
  block.m_clrBlock = dlg.m_clrBlock;
  block.m_iHead = dlg.m_iHead;
  // the list follows what the block service did, not what was asked
  if (CUserBlockManager::Instance()->ModifyUserBlock(old.m_StrName, block, true, true) &&
      block.m_StrName != old.m_StrName)
    FillList();
  UpdateButtons();
}

void CDlgAddToBlock::OnDeleteBlock() {
  const T_Block* block = SelectedBlock();
  if (!block || block->m_iReserved != 0 || m_List.GetItemCount() < 2) return;
  // The name is copied first, since the question and the deletion both need it and the block it
  // comes from is about to go.
  const CString name = block->m_StrName;
  CString ask;
  ask.Format(CLanguage::GetInistance().TranslateText(u"DlgAddToBlock_209_0", u"您确认删除板块[%s]？").GetString(),
             LgConvertTS(name).GetString());
  if (LgMessageBox(LgConvertTS(ask), selection::AppName(), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  CUserBlockManager::Instance()->DelUserBlock(name, 1, true, true);
  // the deleted row leaves no selection to keep: row 0 is chosen
  m_List.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  FillList();
  UpdateButtons();
}
