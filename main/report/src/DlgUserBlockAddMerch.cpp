/*
 * Edits the merchs of one user block through a list that mirrors what the block manager holds.
 * Adding, deleting and moving go to CUserBlockManager first, and the rows change only once it has
 * accepted; a refused delete or move refills the list from the manager. Each row carries its
 * CMerch pointer as item data, from which the handlers get the merch back. New merchs come from
 * the key spirit window, whose choice arrives as a kMsgKeySpiritResult message.
 */
#include "DlgUserBlockAddMerch.h"

#include "AbsCenterManager.h"
#include "BlockManager.h"
#include "HotKey.h"
#include "KeySpiritLink.h"
#include "Language.h"
#include "LoginPictures.h"
#include "Merch.h"
#include "MerchManager.h"
#include "QintorDoc.h"
#include "UtilTool.h"

namespace {

constexpr int kMerchImage = 4;

// Stands in when the constructor was given no manager. Gives null while there is no document or
// the document has no centre.
CMerchManager* DocumentMerchManager() {
  CQintorDoc* doc = GetAppDocument();
  return doc && doc->m_pAbsCenterManager ? &doc->m_pAbsCenterManager->GetMerchManager() : nullptr;
}

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CDlgUserBlockAddMerch, CDialogEx)
  ON_BN_CLICKED(CDlgUserBlockAddMerch::kIdAdd, OnAddMerch)
  ON_BN_CLICKED(CDlgUserBlockAddMerch::kIdDelete, OnDeleteMerch)
  ON_BN_CLICKED(CDlgUserBlockAddMerch::kIdUp, OnMoveMerchUp)
  ON_BN_CLICKED(CDlgUserBlockAddMerch::kIdDown, OnMoveMerchDown)
  ON_MESSAGE(CDlgUserBlockAddMerch::kMsgKeySpiritResult, OnKeySpiritResult)
  ON_WM_DESTROY()
END_MESSAGE_MAP()
// clang-format on

CDlgUserBlockAddMerch::CDlgUserBlockAddMerch(const CString& StrBlockName, CWnd* pParent, CMerchManager* pMerchs)
    : CDialogEx(IDD, pParent), m_StrBlockName(StrBlockName), m_pMerchs(pMerchs) {}

BOOL CDlgUserBlockAddMerch::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"806");
  // Makes this dialog the receiver of chosen entries; OnDestroy takes it back with the same
  // number.
  if (IKeySpiritHost* host = GetKeySpiritHost()) host->SetKeySpiritTarget(this, 6);
  m_List.SubclassDlgItem(kIdList, this);
  RegisterLoginPictures();
  if (m_Images.Create(287, 16, 1, RGB(255, 255, 255))) m_List.SetImageList(&m_Images, LVSIL_SMALL);
  m_List.InsertColumn(0, LgConvertTS(u"商品"), LVCFMT_LEFT, 40);
  FillMerchList();
  // FALSE tells the dialog manager not to set the focus to the first control.
  return FALSE;
}

// A block that does not exist or cannot be read leaves an empty list, a count of 0 and the window
// caption as it was.
void CDlgUserBlockAddMerch::FillMerchList() {
  m_List.DeleteAllItems();
  CUserBlockManager* ub = CUserBlockManager::Instance();
  CArray<CMerch*, CMerch*> merchs;
  if (ub->GetBlock(m_StrBlockName) && ub->GetMerchsInBlock(m_StrBlockName, merchs)) {
    m_List.SetTextColor(RGB(0, 0, 0));
    for (INT_PTR i = 0; i < merchs.GetSize(); ++i) {
      if (!merchs[i]) continue;
      const int row = m_List.InsertItem(m_List.GetItemCount(),
                                        CUtilTool::GetInistance().GetMerchNameUseLanguage(*merchs[i]), kMerchImage);
      m_List.SetItemData(row, reinterpret_cast<DWORD_PTR>(merchs[i]));
    }
    SetWindowText(LgConvertTS(m_StrBlockName));
  }
  ShowCount();
}

void CDlgUserBlockAddMerch::OnAddMerch() {
  IKeySpiritHost* host = GetKeySpiritHost();
  if (!host) return;
  // the spirit (merch entries only) sits at the client area's bottom-right corner and stays open
  CRect client;
  GetClientRect(&client);
  ClientToScreen(&client);
  // Both corners are the same, so the rectangle is a single point: a client area ending at 800,
  // 600 on the screen gives 799, 601.
  host->ShowKeySpirit(CRect(client.right - 1, client.bottom + 1, client.right - 1, client.bottom + 1), nullptr, this, 0);
  m_hSpirit = nullptr;
  if (IKeySpirit* spirit = host->GetOpenKeySpirit()) {
    spirit->SetCloseOnChoose(FALSE);
    // Remembered so that OnDestroy can tell this window from a spirit that was opened elsewhere.
    m_hSpirit = spirit->GetSpiritHwnd();
  }
  host->SetKeySpiritTarget(this, 6);
}

// The message hands over a heap object. It is copied and deleted at once, so none of the later
// returns has to free it.
LRESULT CDlgUserBlockAddMerch::OnKeySpiritResult(WPARAM wParam, LPARAM) {
  CHotKey* entry = reinterpret_cast<CHotKey*>(wParam);
  if (!entry) return 0;
  const CHotKey key = *entry;
  delete entry;
  if (key.m_eHotKeyType != EHKTMerch) return 0;
  CMerchManager* mm = m_pMerchs ? m_pMerchs : DocumentMerchManager();
  CMerch* merch = nullptr;
  if (mm && mm->FindMerch(key.m_StrKey, key.m_iParam1, merch) && merch &&
      CUserBlockManager::Instance()->AddMerchToUserBlock(merch, m_StrBlockName, 1, true, true) > 0) {
    const int row = m_List.InsertItem(m_List.GetItemCount(), LgConvertTS(key.m_StrName), kMerchImage);
    m_List.SetItemData(row, reinterpret_cast<DWORD_PTR>(merch));
    SelectRow(row);
    ShowCount();
    return 0;
  }
  // refused (already there, unknown): the row of that name is shown instead
  for (int i = 0; i < m_List.GetItemCount(); ++i) {
    auto* m = reinterpret_cast<CMerch*>(m_List.GetItemData(i));
    if (m && m->m_StrMerchName.CompareNoCase(key.m_StrName) == 0) {
      SelectRow(i);
      break;
    }
  }
  return 0;
}

// The selected rows are collected before anything is changed, since removing a row during the walk
// would shift the indexes of those after it.
void CDlgUserBlockAddMerch::OnDeleteMerch() {
  CArray<CMerch*, CMerch*> merchs;
  std::vector<int> rows;
  for (int i = m_List.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_List.GetNextItem(i, LVNI_SELECTED)) {
    rows.push_back(i);
    if (auto* m = reinterpret_cast<CMerch*>(m_List.GetItemData(i))) merchs.Add(m);
  }
  if (rows.empty()) return;
  // refused: the list shows the block as the block services keep it
  if (merchs.GetSize() > 0 &&
      !CUserBlockManager::Instance()->DelMerchFromUserBlock(merchs, m_StrBlockName, 1, true, true)) {
    FillMerchList();
    return;
  }
  const int last = rows.back();
  // Runs from the highest row down, so a removal does not shift rows still to be removed: with 1
  // and 3 selected, taking out 3 leaves 1 in place.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) m_List.DeleteItem(*it);
  // Keeps a selection near the old one. Deleting rows 4 and 5 of 6 leaves 4 rows, and the smaller
  // of 5 and 3 selects the last of them.
  if (m_List.GetItemCount() > 0) SelectRow(std::min(last, m_List.GetItemCount() - 1));
  ShowCount();
}

void CDlgUserBlockAddMerch::OnMoveMerchUp() { Move(true); }
void CDlgUserBlockAddMerch::OnMoveMerchDown() { Move(false); }

// Moves only the first selected row. At the end it cannot pass, the row is just selected again and
// the manager is not called.
void CDlgUserBlockAddMerch::Move(bool bUp) {
  const int row = m_List.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  if ((bUp && row == 0) || (!bUp && row == m_List.GetItemCount() - 1)) {
    SelectRow(row);
    return;
  }
  const CString text = m_List.GetItemText(row, 0);
  auto* merch = reinterpret_cast<CMerch*>(m_List.GetItemData(row));
  if (!CUserBlockManager::Instance()->ChangeOwnMerchPosition(bUp, m_StrBlockName, merch, true, true, true)) {
    FillMerchList();
    return;
  }
  m_List.DeleteItem(row);
  // The row is already out of the list, so the target counts in the shortened one. Row 2 moving
  // down goes in at 3, behind the row that has slid from 3 to 2.
  const int to = m_List.InsertItem(bUp ? row - 1 : row + 1, LgConvertTS(text), kMerchImage);
  m_List.SetItemData(to, reinterpret_cast<DWORD_PTR>(merch));
  SelectRow(to);
}

// Other rows are deselected by hand because setting one row's state does not clear the rest in a
// list with multiple selection. iRow must be a valid row.
void CDlgUserBlockAddMerch::SelectRow(int iRow) {
  for (int i = m_List.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_List.GetNextItem(i, LVNI_SELECTED))
    if (i != iRow) m_List.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
  m_List.SetItemState(iRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_List.EnsureVisible(iRow, FALSE);
}

void CDlgUserBlockAddMerch::ShowCount() {
  CString text;
  text.Format(LgConvertTS(u"商品（%d个）"), m_List.GetItemCount());
  SetDlgItemText(kIdCount, text);
}

BOOL CDlgUserBlockAddMerch::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMHDR*>(lParam);
  if (nm && nm->idFrom == kIdList && nm->code == LVN_ITEMCHANGED) ShowCount();
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

void CDlgUserBlockAddMerch::OnDestroy() {
  // the spirit "添加" opened goes with the dialog
  if (IKeySpiritHost* host = GetKeySpiritHost()) {
    IKeySpirit* spirit = host->GetOpenKeySpirit();
    if (m_hSpirit && spirit && spirit->GetSpiritHwnd() == m_hSpirit) ::SendMessageW(m_hSpirit, WM_CLOSE, 0, 0);
  }
  m_hSpirit = nullptr;
  // Clears the target so that a later choice is not directed at a window that is gone.
  if (IKeySpiritHost* host = GetKeySpiritHost()) host->SetKeySpiritTarget(nullptr, 6);
  CDialogEx::OnDestroy();
}
