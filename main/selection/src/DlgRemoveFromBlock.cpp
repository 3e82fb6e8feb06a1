#include "DlgRemoveFromBlock.h"

#include "BlockManager.h"
#include "Language.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "SelectionCommon.h"
#include "UtilTool.h"

// clang-format off
BEGIN_MESSAGE_MAP(CDlgRemoveFromBlock, CDialogEx)
  ON_BN_CLICKED(CDlgRemoveFromBlock::kIdAll, OnAll)
  ON_BN_CLICKED(CDlgRemoveFromBlock::kIdNone, OnNone)
END_MESSAGE_MAP()
// clang-format on

CDlgRemoveFromBlock::CDlgRemoveFromBlock(CMerch* pMerch, CWnd* pParent) : CDialogEx(IDD, pParent), m_pMerch(pMerch) {}

BOOL CDlgRemoveFromBlock::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"511");
  if (!m_pMerch) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  m_List.SubclassDlgItem(kIdList, this);
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  m_List.InsertColumn(0, LgConvertTS(u"板块简称"), LVCFMT_LEFT, 60);
  m_List.InsertColumn(1, LgConvertTS(u"板块名称"), LVCFMT_LEFT, 120);
  FillBlockList();
  if (!m_List.GetItemCount()) return TRUE;
  CString title;
  GetWindowText(title);
  SetWindowText(title + u" [" + CUtilTool::GetInistance().GetMerchNameUseLanguage(*m_pMerch) + u"]");
  return TRUE;
}

void CDlgRemoveFromBlock::FillBlockList() {
  m_List.DeleteAllItems();
  m_aStored.RemoveAll();
  CArray<T_Block*, T_Block*> blocks;
  CUserBlockManager::Instance()->GetBlockByMerch(m_pMerch, blocks);
  for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
    if (!blocks[i]) continue;
    const int row = m_List.InsertItem(m_List.GetItemCount(), blocks[i]->m_StrHotKey);
    m_List.SetItemText(row, 1, LgConvertTS(blocks[i]->m_StrName));
    m_aStored.Add(blocks[i]->m_StrName);
  }
  m_List.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
  m_List.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
  if (m_List.GetItemCount() == 0) {
    LgMessageBox(LgConvertTS(u"该商品不属于任何自选板块！"), selection::AppName(), MB_OK | MB_ICONEXCLAMATION);
    EndDialog(IDCANCEL);
  }
}

void CDlgRemoveFromBlock::OnAll() {
  for (int i = 0; i < m_List.GetItemCount(); ++i) m_List.SetCheck(i, TRUE);
}

void CDlgRemoveFromBlock::OnNone() {
  for (int i = 0; i < m_List.GetItemCount(); ++i) m_List.SetCheck(i, FALSE);
}

void CDlgRemoveFromBlock::OnOK() {
  m_aResult.RemoveAll();
  m_aResultStored.RemoveAll();
  for (int i = 0; i < m_List.GetItemCount(); ++i)
    if (m_List.GetCheck(i)) {
      m_aResult.Add(m_List.GetItemText(i, 1));
      if (i < m_aStored.GetSize()) m_aResultStored.Add(m_aStored[i]);
    }
  if (m_aResult.GetSize() == 0) {
    LgMessageBox(LgConvertTS(u"您需要先选择要从哪些板块中移出！"), CString(), MB_OK);
    return;
  }
  CDialogEx::OnOK();
}

int ChooseBlocksToRemoveMerch(CMerch* pMerch, CArray<CString, const CString&>& aNames,
                              CArray<CString, const CString&>* pStored) {
  if (!pMerch) return 0;
  CDlgRemoveFromBlock dlg(pMerch, AfxGetMainWnd());
  if (dlg.DoModal() != IDOK) return 0;
  aNames.Copy(dlg.m_aResult);
  if (pStored) pStored->Copy(dlg.m_aResultStored);
  return 1;
}
