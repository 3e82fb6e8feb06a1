/*
 * Lets the user pick, create or delete a user block and hands the choice back in m_BlockDesc. The
 * list box shows converted names while m_aNames holds the stored ones, row for row, so additions
 * and deletions must touch both. Block changes go through CUserBlockManager first, and the list
 * follows only when they succeed.
 */
#include "DlgChooseStockBlock.h"

#include "BlockManager.h"
#include "DlgBlockSet.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "SelectionCommon.h"

// clang-format off
BEGIN_MESSAGE_MAP(CDlgChooseStockBlock, CDialogEx)
  ON_WM_CLOSE()
  ON_BN_CLICKED(CDlgChooseStockBlock::kIdNewBlock, OnNewBlock)
  ON_BN_CLICKED(CDlgChooseStockBlock::kIdDeleteBlock, OnDeleteBlock)
  ON_LBN_SELCHANGE(CDlgChooseStockBlock::kIdBlocks, OnSelChange)
END_MESSAGE_MAP()
// clang-format on

CDlgChooseStockBlock::CDlgChooseStockBlock(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CListBox* CDlgChooseStockBlock::Blocks() { return static_cast<CListBox*>(GetDlgItem(kIdBlocks)); }

// Translates a row to the name the block services know. A row out of range, such as -1 for no
// selection, gives an empty name.
CString CDlgChooseStockBlock::StoredName(int iRow) const {
  return iRow >= 0 && iRow < m_aNames.GetSize() ? m_aNames[iRow] : CString();
}

BOOL CDlgChooseStockBlock::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"333");
  CListBox* list = Blocks();
  selection::ListUserBlocks(list, m_aNames);
  UpdateDeleteButton();
  return TRUE;
}

// Deleting is possible while more than one block is listed and the selected one is not a server
// block. Selecting from code sends no notice, so this is called after each such change.
void CDlgChooseStockBlock::UpdateDeleteButton() {
  CListBox* list = Blocks();
  CWnd* button = GetDlgItem(kIdDeleteBlock);
  if (!list || !button) return;
  bool enable = list->GetCount() > 1;
  const int sel = list->GetCurSel();
  if (enable && sel >= 0) {
    CUserBlockManager* ub = CUserBlockManager::Instance();
    T_Block* block = ub->GetBlock(StoredName(sel));
    if (block && ub->IsServerBlock(*block)) enable = false;
  }
  button->EnableWindow(enable);
}

void CDlgChooseStockBlock::OnSelChange() { UpdateDeleteButton(); }

void CDlgChooseStockBlock::OnNewBlock() {
  CListBox* list = Blocks();
  {
    selection::CKeySpiritPause pause;
    CDlgBlockSet dlg(this);
    if (dlg.DoModal() == IDOK && !dlg.m_StrName.IsEmpty()) {
      T_Block block;
      block.m_StrName = CLanguage::GetInistance().ConvertTS(dlg.m_StrName, true);
      block.m_StrHotKey = dlg.m_StrHotKey;
      block.m_clrBlock = dlg.m_clrBlock;
      block.m_iHead = dlg.m_iHead;
      // listed only when the block services made it
      if (CUserBlockManager::Instance()->ResetUserBolckHeader(block, true, true) &&
          CUserBlockManager::Instance()->GetBlock(block.m_StrName) && list) {
        // Name and row are appended together, which keeps StoredName in step with the list.
        m_aNames.Add(block.m_StrName);
        list->AddString(LgConvertTS(block.m_StrName));
      }
      UpdateDeleteButton();
    }
  }
  // Selects the last row, which is the new block if one was added; a cancelled dialog ends here
  // too.
  if (list && list->GetCount() > 0) list->SetCurSel(list->GetCount() - 1);
  UpdateDeleteButton();
}

void CDlgChooseStockBlock::OnDeleteBlock() {
  CListBox* list = Blocks();
  if (!list) return;
  const int sel = list->GetCurSel();
  if (sel < 0) return;
  // The last remaining block cannot be deleted.
  if (list->GetCount() <= 1) {
    if (CWnd* button = GetDlgItem(kIdDeleteBlock)) button->EnableWindow(FALSE);
    return;
  }
  CLanguage& lang = CLanguage::GetInistance();
  CUserBlockManager* ub = CUserBlockManager::Instance();
  const CString name = StoredName(sel);
  T_Block* block = ub->GetBlock(name);
  if (block && ub->IsServerBlock(*block)) {
    LgMessageBox(lang.TranslateText(u"dlgchoosestockblock_179_0", u"无法删除服务器同步板块！"),
                 lang.TranslateText(u"dlgchoosestockblock_179_1", u"删除板块"), 0);
    return;
  }
  if (LgMessageBox(lang.TranslateText(u"dlgchoosestockblock_183_0", u"确定删除板块?"),
                   lang.TranslateText(u"dlgchoosestockblock_183_1", u"删除板块"), 52) != IDYES)
    return;
  // a block the services know and do not delete stays listed
  if (block && !ub->DelUserBlock(name, 1, true, true)) return;
  // Also reached for a name the services do not know, whose row is then simply removed. Both lists
  // lose the same index.
  list->DeleteString(sel);
  m_aNames.RemoveAt(sel);
  if (list->GetCount() > 0) list->SetCurSel(list->GetCount() - 1);
  UpdateDeleteButton();
}

// Fills in only the name and the type of the result; the caller has to fetch the block's contents
// by that name.
void CDlgChooseStockBlock::OnOK() {
  CListBox* list = Blocks();
  const int sel = list ? list->GetCurSel() : -1;
  // a choice is needed: an OK without one would hand back an empty name
  if (sel < 0 || StoredName(sel).IsEmpty()) return;
  m_BlockDesc.m_StrBlockName = StoredName(sel);
  m_BlockDesc.m_eType = T_BlockDesc::EBTUser;
  CDialogEx::OnOK();
}

// The default handling of WM_CLOSE in a dialog amounts to Cancel, so m_BlockDesc is not filled.
void CDlgChooseStockBlock::OnClose() { Default(); }
