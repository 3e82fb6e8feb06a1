#include "DlgAddToBlock.h"

#include "BlockManager.h"
#include "Language.h"
#include "SelectionCommon.h"

// clang-format off
BEGIN_MESSAGE_MAP(CDlgAddToBlock, CDialogEx)
  ON_LBN_DBLCLK(CDlgAddToBlock::kIdBlocks, OnDblClickBlocks)
END_MESSAGE_MAP()
// clang-format on

CDlgAddToBlock::CDlgAddToBlock(CWnd* pParent) : CDialogEx(IDD, pParent) {}

int CDlgAddToBlock::ChooseBlock(T_Block& Block, CWnd* pParent) {
  CDlgAddToBlock dlg(pParent ? pParent : AfxGetMainWnd());
  if (dlg.DoModal() != IDOK) return 0;
  const T_Block* chosen = CUserBlockManager::Instance()->GetBlock(dlg.m_StrChosen);
  if (!chosen) return 0;
  Block = *chosen;
  return 1;
}

BOOL CDlgAddToBlock::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"172");
  auto* list = static_cast<CListBox*>(GetDlgItem(kIdBlocks));
  selection::ListUserBlocks(list, m_aNames);
  return TRUE;
}

void CDlgAddToBlock::OnOK() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kIdBlocks));
  const int sel = list ? list->GetCurSel() : -1;
  if (sel < 0 || sel >= m_aNames.GetSize()) return;
  m_StrChosen = m_aNames[sel];
  CDialogEx::OnOK();
}

void CDlgAddToBlock::OnDblClickBlocks() { OnOK(); }
