/*
 * Two dialogs edit the marks that CMerchMarkManager holds: one sets or removes the text of a
 * single merch, the other lists merchs by mark kind and works on the ticked rows. Neither keeps
 * marks of its own; a change goes to the store first and the row is then filled from what the
 * store returns. Each row carries its merch as a pointer in the item data. For text marks the
 * second dialog runs the first once per ticked merch and, after IDOK, asks HasTextMark whether to
 * update or delete the row.
 */
#include "DlgMarkText.h"

#include "BlockManager.h"
#include "DlgAddToBlock.h"
#include "Language.h"
#include "Merch.h"
#include "MerchMarkManager.h"
#include "MessageBoxFront.h"
#include "NewMenu.h"
#include "SelectionCommon.h"
#include "SelectionInstall.h"
#include "UtilTool.h"

namespace {

// Type 0 shows one fixed word instead of the user's own text, types 1 to 6 show their m_StrTip,
// and other types leave the cell empty.
CString MarkColumn(const T_MarkData& Mark) {
  if (Mark.m_iMarkType == 0) return LgConvertTS(u"文字");
  return Mark.m_iMarkType >= 1 && Mark.m_iMarkType <= 6 ? Mark.m_StrTip : CString();
}

}  // namespace

// ---- the text mark ----

// clang-format off
BEGIN_MESSAGE_MAP(CDlgMarkText, CDialogEx)
  ON_BN_CLICKED(CDlgMarkText::kIdRemove, OnRemove)
END_MESSAGE_MAP()
// clang-format on

CDlgMarkText::CDlgMarkText(CWnd* pParent) : CDialogEx(IDD, pParent) {}

// SetMerch has to come before the dialog runs, else it closes at once with IDCANCEL. The edit is
// filled only from a mark of type 0, so a merch with a numbered mark does not get that mark's tip
// offered as its text.
BOOL CDlgMarkText::OnInitDialog() {
  CDialogEx::OnInitDialog();
  if (!m_pMerch) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"528");
  selection::ConvertChildTexts(this);
  CString caption;
  GetWindowText(caption);
  CString title;
  title.Format(u"%s - %s[%s]", LgConvertTS(caption).GetString(),
               CUtilTool::GetInistance().GetMerchNameUseLanguage(*m_pMerch).GetString(),
               m_pMerch->m_StrMerchCode.GetString());
  SetWindowTextEx(title);
  T_MarkData mark;
  if (CMerchMarkManager::Instance().QueryMark(m_pMerch, mark) && mark.m_iMarkType == 0)
    SetDlgItemText(kIdText, mark.m_StrTip);
  return TRUE;
}

void CDlgMarkText::FocusText() {
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(kIdText))) {
    edit->SetFocus();
    edit->SetSel(0, -1);
  }
}

// An empty or overlong text keeps the dialog open with the whole edit selected, ready to be
// overtyped. A text of exactly kMaxText units still passes.
void CDlgMarkText::OnOK() {
  CString text;
  GetDlgItemText(kIdText, text);
  if (text.IsEmpty()) {
    FocusText();
    return;
  }
  if (text.GetLength() > kMaxText) {
    LgPromptBox(LgConvertTS(u"文字标记内容不能超出2048个字符！"), MB_ICONEXCLAMATION);
    FocusText();
    return;
  }
  T_MarkData mark(0);
  mark.m_StrTip = text;
  m_bHasText = CMerchMarkManager::Instance().SetMark(m_pMerch, mark) ? TRUE : FALSE;
  CDialogEx::OnOK();
}

// Ends with IDOK although nothing was entered, because ChangeTicked looks at HasTextMark only
// after IDOK. With IDCANCEL the row of the removed mark would stay in the list.
void CDlgMarkText::OnRemove() {
  CMerchMarkManager::Instance().RemoveMark(m_pMerch);
  m_bHasText = FALSE;
  EndDialog(IDOK);
}

// ---- the marks by kind ----

const UINT CDlgMarkManager::kKindBoxes[7] = {1434, 1114, 1115, 1116, 1438, 1439, 1441};

// clang-format off
BEGIN_MESSAGE_MAP(CDlgMarkManager, CDialogEx)
  ON_BN_CLICKED(CDlgMarkManager::kIdAddToBlock, OnAddToBlock)
  ON_BN_CLICKED(CDlgMarkManager::kIdChangeMark, OnChangeMark)
  ON_BN_CLICKED(CDlgMarkManager::kIdTickAll, OnTickAll)
  ON_BN_CLICKED(CDlgMarkManager::kIdTickNone, OnTickNone)
END_MESSAGE_MAP()
// clang-format on

CDlgMarkManager::CDlgMarkManager(CWnd* pParent) : CDialogEx(IDD, pParent) {}

BOOL CDlgMarkManager::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"529");
  selection::ConvertChildTexts(this);
  m_List.SubclassDlgItem(kIdList, this);
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
  m_List.InsertColumn(0, LgConvertTS(u"商品代码"), LVCFMT_LEFT, 80);
  m_List.InsertColumn(1, LgConvertTS(u"商品名称"), LVCFMT_LEFT, 80);
  m_List.InsertColumn(2, LgConvertTS(u"标记"), LVCFMT_LEFT, 60);
  return TRUE;
}

// The kind boxes have no entries in the message map, so their clicks are matched against
// kKindBoxes here. Everything else must reach the base class, which serves the mapped buttons.
BOOL CDlgMarkManager::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED)
    for (UINT box : kKindBoxes)
      if (box == id) {
        OnKindBox(id);
        return TRUE;
      }
  return CDialogEx::OnCommand(wParam, lParam);
}

int CDlgMarkManager::RowOf(CMerch* pMerch) const {
  for (int r = 0; r < m_List.GetItemCount(); ++r)
    if (reinterpret_cast<CMerch*>(m_List.GetItemData(r)) == pMerch) return r;
  return -1;
}

// Adds the row if the merch has none yet and otherwise rewrites it in place, so a merch never gets
// a second row here. A merch without a mark in the store changes nothing; removing its row is left
// to DeleteRow.
void CDlgMarkManager::UpdateRow(CMerch* pMerch) {
  T_MarkData mark;
  if (!pMerch || !CMerchMarkManager::Instance().QueryMark(pMerch, mark)) return;
  int row = RowOf(pMerch);
  if (row < 0) {
    row = m_List.InsertItem(m_List.GetItemCount(), pMerch->m_StrMerchCode);
    m_List.SetItemData(row, reinterpret_cast<DWORD_PTR>(pMerch));
  }
  m_List.SetItemText(row, 0, pMerch->m_StrMerchCode);
  m_List.SetItemText(row, 1, CUtilTool::GetInistance().GetMerchNameUseLanguage(*pMerch));
  m_List.SetItemText(row, 2, MarkColumn(mark));
}

void CDlgMarkManager::DeleteRow(CMerch* pMerch) {
  const int row = RowOf(pMerch);
  if (row >= 0) m_List.DeleteItem(row);
}

// The position of a box in kKindBoxes is the mark type it stands for, so the order of that table
// matters: box 1115 is at index 2 and shows or hides the merchs with m_iMarkType 2. Rows of other
// kinds keep their place and ticks.
void CDlgMarkManager::OnKindBox(UINT nId) {
  int kind = -1;
  for (int k = 0; k < 7; ++k)
    if (kKindBoxes[k] == nId) kind = k;
  if (kind < 0) return;
  const bool on = IsDlgButtonChecked(nId) == BST_CHECKED;
  for (const auto& [merch, mark] : CMerchMarkManager::Instance().GetMerchMarks()) {
    if (mark.m_iMarkType != kind) continue;
    if (on)
      UpdateRow(merch);
    else
      DeleteRow(merch);
  }
}

std::vector<CMerch*> CDlgMarkManager::Ticked() const {
  std::vector<CMerch*> out;
  for (int r = 0; r < m_List.GetItemCount(); ++r)
    if (m_List.GetCheck(r)) out.push_back(reinterpret_cast<CMerch*>(m_List.GetItemData(r)));
  return out;
}

void CDlgMarkManager::OnAddToBlock() {
  const std::vector<CMerch*> ticked = Ticked();
  if (ticked.empty()) {
    LgPromptBox(LgConvertTS(u"请勾选要加入板块的商品！"), MB_ICONEXCLAMATION);
    return;
  }
  T_Block block;
  if (!CDlgAddToBlock::ChooseBlock(block)) return;
  // AddMerchsToUserBlock is given a CArray, so the ticked vector is copied over.
  CArray<CMerch*, CMerch*> merchs;
  for (CMerch* m : ticked) merchs.Add(m);
  CUserBlockManager::Instance()->AddMerchsToUserBlock(merchs, block.m_StrName, true, true, true);
}

void CDlgMarkManager::OnChangeMark() {
  if (Ticked().empty()) {
    LgPromptBox(LgConvertTS(u"请勾选需要改变标记的商品！"), MB_ICONEXCLAMATION);
    return;
  }
  CWnd* button = GetDlgItem(kIdChangeMark);
  CNewMenu menu;
  if (!button || !menu.CreatePopupMenu()) return;
  menu.AppendODMenu(LgConvertTS(u"取消标记"), MF_STRING, 46012);
  // The cast picks the text overload of AppendMenu; a bare nullptr would fit the bitmap overload
  // as well.
  menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCTSTR>(nullptr));
  menu.AppendODMenu(LgConvertTS(u"标记文字"), MF_STRING, 46013);
  static const char16_t* const kNames[6] = {u"标记①", u"标记②", u"标记③", u"标记④", u"标记⑤", u"标记⑥"};
  for (int i = 0; i < 6; ++i) menu.AppendODMenu(LgConvertTS(kNames[i]), MF_STRING, static_cast<UINT_PTR>(46014 + i));
  CRect rc;
  button->GetWindowRect(&rc);
  CWnd* owner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
  // TPM_RETURNCMD makes the call return the chosen id instead of sending a command, and 0 when the
  // menu is dismissed.
  const UINT chosen = static_cast<UINT>(
      menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, rc.left, rc.bottom + 1, owner));
  menu.DestroyMenu();
  if (chosen) ChangeTicked(chosen);
}

// Command ids must match those given out in OnChangeMark. Cancelling the text dialog leaves that
// merch as it was and goes on with the next one.
void CDlgMarkManager::ChangeTicked(UINT nCommand) {
  CMerchMarkManager& store = CMerchMarkManager::Instance();
  // Ticked returns its own vector, so deleting rows inside the loop does not disturb the walk.
  for (CMerch* m : Ticked()) {
    if (nCommand == 46012) {
      store.RemoveMark(m);
      DeleteRow(m);
    } else if (nCommand == 46013) {
      m_Text.SetMerch(m);
      if (RunSelectionDialog(m_Text) == IDOK) {
        if (m_Text.HasTextMark())
          UpdateRow(m);
        else
          DeleteRow(m);
      }
    } else if (nCommand >= 46014 && nCommand <= 46019) {
      // Ids 46014 to 46019 become types 1 to 6, for example 46016 - 46013 = 3.
      store.SetMarkType(m, static_cast<int>(nCommand - 46013));
      UpdateRow(m);
    }
  }
}

void CDlgMarkManager::OnTickAll() {
  for (int r = 0; r < m_List.GetItemCount(); ++r) m_List.SetCheck(r, TRUE);
}

void CDlgMarkManager::OnTickNone() {
  for (int r = 0; r < m_List.GetItemCount(); ++r) m_List.SetCheck(r, FALSE);
}
