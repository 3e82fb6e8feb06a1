/*
 * Edits the user's blocks in a tree and the instruments of the selected block in a list. Each
 * change goes to CUserBlockManager first; the controls follow when it agrees, and are filled again
 * from the manager when it refuses an edit, a deletion or a move. Selecting a tree item leads
 * through OnBlockSelChanged to FillMerchList. Instruments are added through a separate key spirit
 * window, which posts its choice back as a message and is watched by a timer while it is open.
 */
#include "DlgUserBlockManager.h"

#include <algorithm>

#include "BlockManager.h"
#include "DlgBlockSet.h"
#include "HotKey.h"
#include "Language.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "SelectionCommon.h"
#include "UtilTool.h"

using selection::AppName;

namespace {

// A closed spirit is noticed at the next tick, so its pause outlives it by roughly this long.
constexpr UINT kSpiritWatchMs = 250;

CString UbmText(const char16_t* pszKey, const char16_t* pszDefault) {
  return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

void Say(const CString& StrText, const CString& StrCaption, UINT uType = MB_OK) {
  LgMessageBox(StrText, StrCaption, uType);
}

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CDlgUserBlockManager, CDialogEx)
  ON_BN_CLICKED(CDlgUserBlockManager::kIdAddBlock, OnAddBlock)
  ON_BN_CLICKED(CDlgUserBlockManager::kIdDeleteBlock, OnDeleteBlock)
  ON_BN_CLICKED(CDlgUserBlockManager::kIdEditBlock, OnEditBlock)
  ON_NOTIFY(TVN_SELCHANGEDW, CDlgUserBlockManager::kIdTree, OnBlockSelChanged)
  ON_MESSAGE(CDlgUserBlockManager::kMsgKeySpiritResult, OnKeySpiritResult)
  ON_BN_CLICKED(CDlgUserBlockManager::kIdAddMerch, OnAddMerch)
  ON_BN_CLICKED(CDlgUserBlockManager::kIdUp, OnMoveMerchUp)
  ON_BN_CLICKED(CDlgUserBlockManager::kIdDown, OnMoveMerchDown)
  ON_BN_CLICKED(CDlgUserBlockManager::kIdDeleteMerch, OnDeleteMerch)
  ON_BN_CLICKED(CDlgUserBlockManager::kIdClose, OnCloseButton)
  ON_WM_DESTROY()
  ON_WM_TIMER()
END_MESSAGE_MAP()
// clang-format on

CDlgUserBlockManager::CDlgUserBlockManager(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgUserBlockManager::~CDlgUserBlockManager() = default;

void CDlgUserBlockManager::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, kIdList, m_List);
  DDX_Control(pDX, kIdTree, m_Tree);
}

BOOL CDlgUserBlockManager::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"173");
  if (CMainFrame* frame = selection::Frame()) frame->SetKeySpiritTarget(this, 6);
  if (selection::MakeBlockImages(m_Images)) {
    m_Tree.SetImageList(&m_Images, TVSIL_NORMAL);
    m_List.SetImageList(&m_Images, LVSIL_SMALL);
  }
  m_List.InsertColumn(0, UbmText(u"UserBlockManager_195_0", u"商品"), LVCFMT_LEFT, 40);
  FillBlockTree();
  return TRUE;
}

// The tree shows converted text, which need not equal the stored name, so the item data holds an
// index into m_aStoredNames. The third name added gets index 2. Lookups in the block manager must
// use the stored name, not the item text.
HTREEITEM CDlgUserBlockManager::AddBlockItem(const CString& StrStored) {
  HTREEITEM item = m_Tree.InsertItem(LgConvertTS(StrStored), selection::kFolderImage, selection::kFolderImage);
  if (item) {
    m_Tree.SetItemData(item, static_cast<DWORD_PTR>(m_aStoredNames.size()));
    m_aStoredNames.push_back(StrStored);
  }
  return item;
}

// Gives an empty string for a null item, a tree without a window or an index past the end; callers
// treat that as no block selected.
CString CDlgUserBlockManager::StoredNameOf(HTREEITEM hItem) const {
  if (!hItem || !m_Tree.m_hWnd) return CString();
  const DWORD_PTR index = m_Tree.GetItemData(hItem);
  return index < m_aStoredNames.size() ? m_aStoredNames[index] : CString();
}

CString CDlgUserBlockManager::GetSelectedBlockName() const { return StoredNameOf(m_Tree.GetSelectedItem()); }

// Selecting the item raises the change notification that fills the list. With an empty tree no
// such notification follows, so the list is cleared by hand.
void CDlgUserBlockManager::SelectFirstBlock() {
  if (HTREEITEM first = m_Tree.GetFirstVisibleItem())
    m_Tree.SelectItem(first);
  else
    m_List.DeleteAllItems();
}

// m_aStoredNames is not cleared here: new items get indices after the older names, so an index
// already held by an item stays valid.
void CDlgUserBlockManager::FillBlockTree() {
  m_Tree.DeleteAllItems();
  m_List.DeleteAllItems();
  CArray<T_Block, T_Block&> blocks;
  CUserBlockManager::Instance()->GetBlocks(blocks);
  for (INT_PTR i = 0; i < blocks.GetSize(); ++i) AddBlockItem(blocks[i].m_StrName);
  SelectFirstBlock();
  UpdateDeleteButton(GetSelectedBlockName());
}

// Deleting is offered when more than one block is left and the selected one is not a server block.
// An empty or unknown name skips the server test.
void CDlgUserBlockManager::UpdateDeleteButton(const CString& StrBlock) {
  CWnd* button = GetDlgItem(kIdDeleteBlock);
  if (!button) return;
  bool enable = m_Tree.GetCount() > 1;
  if (enable && !StrBlock.IsEmpty()) {
    T_Block* block = CUserBlockManager::Instance()->GetBlock(StrBlock);
    if (block && CUserBlockManager::Instance()->IsServerBlock(*block)) enable = false;
  }
  button->EnableWindow(enable);
}

void CDlgUserBlockManager::OnBlockSelChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  if (CWnd* button = GetDlgItem(kIdDeleteBlock)) button->EnableWindow(m_Tree.GetCount() > 1);
  auto* nm = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
  // A selection that ends on no item has no block to show; the button state set above then stands.
  if (!nm || !nm->itemNew.hItem) return;
  m_List.DeleteAllItems();
  const CString name = StoredNameOf(nm->itemNew.hItem);
  UpdateDeleteButton(name);
  FillMerchList(name);
}

void CDlgUserBlockManager::FillMerchList(const CString& StrBlock) {
  m_List.DeleteAllItems();
  CUserBlockManager* blocks = CUserBlockManager::Instance();
  if (StrBlock.IsEmpty() || !blocks->GetBlock(StrBlock)) return;
  CArray<CMerch*, CMerch*> merchs;
  if (!blocks->GetMerchsInBlock(StrBlock, merchs)) return;
  m_List.SetTextColor(RGB(0, 0, 0));
  for (INT_PTR i = 0; i < merchs.GetSize(); ++i) {
    // Null entries get no row, so a row number may differ from the position in the block. Later
    // steps therefore take the instrument pointer from the item data.
    if (!merchs[i]) continue;
    const int row = m_List.InsertItem(
        m_List.GetItemCount(), CUtilTool::GetInistance().GetMerchNameUseLanguage(*merchs[i]), selection::kMerchImage);
    m_List.SetItemData(row, reinterpret_cast<DWORD_PTR>(merchs[i]));
  }
}

void CDlgUserBlockManager::OnAddBlock() {
  // Lives until the function returns, so it covers the modal dialog and the update after it.
  selection::CKeySpiritPause pause;
  CDlgBlockSet dlg(this);
  dlg.m_bModify = 0;
  if (dlg.DoModal() != IDOK) return;
  T_Block block;
  // The name is converted before it is stored, and converted again for display by AddBlockItem.
  block.m_StrName = CLanguage::GetInistance().ConvertTS(dlg.m_StrName, true);
  block.m_StrHotKey = dlg.m_StrHotKey;
  block.m_clrBlock = dlg.m_clrBlock;
  block.m_iHead = dlg.m_iHead;
  // the tree shows what the block services kept
  if (!CUserBlockManager::Instance()->ResetUserBolckHeader(block, true, true)) {
    FillBlockTree();
    return;
  }
  AddBlockItem(block.m_StrName);
  UpdateDeleteButton(GetSelectedBlockName());
}

void CDlgUserBlockManager::OnEditBlock() {
  HTREEITEM item = m_Tree.GetSelectedItem();
  if (!item) {
    Say(UbmText(u"UserBlockManager_259_0", u"请您先选中板块"), AppName());
    return;
  }
  const CString old = StoredNameOf(item);
  T_Block* found = CUserBlockManager::Instance()->GetBlock(old);
  if (!found) {
    Say(UbmText(u"UserBlockManager_307_0", u"板块信息错误"), AppName());
    return;
  }
  CDlgBlockSet dlg(this);
  dlg.m_bModify = 1;
  dlg.m_StrName = LgConvertTS(found->m_StrName);
  dlg.m_StrHotKey = found->m_StrHotKey;
  dlg.m_clrBlock = found->m_clrBlock;
  dlg.m_iHead = found->m_iHead;
  INT_PTR result;
  {
    // The inner scope ends the pause as soon as the dialog closes, before the change is handed to
    // the manager.
    selection::CKeySpiritPause pause;
    result = dlg.DoModal();
  }
  if (result != IDOK || dlg.m_StrName.IsEmpty()) return;
  T_Block block;
  block.m_StrName = CLanguage::GetInistance().ConvertTS(dlg.m_StrName, true);
  block.m_StrHotKey = dlg.m_StrHotKey;
  block.m_clrBlock = dlg.m_clrBlock;
  block.m_iHead = dlg.m_iHead;
  if (!CUserBlockManager::Instance()->ModifyUserBlock(old, block, true, true)) {
    FillBlockTree();
    return;
  }
  m_Tree.SetItemText(item, dlg.m_StrName);
  // The renamed item gets a fresh index for its new stored name; without it the next lookup would
  // still ask for the old one.
  m_Tree.SetItemData(item, static_cast<DWORD_PTR>(m_aStoredNames.size()));
  m_aStoredNames.push_back(block.m_StrName);
  m_List.SetTextColor(block.m_clrBlock);
  m_List.Invalidate();
}

void CDlgUserBlockManager::OnDeleteBlock() {
  HTREEITEM item = m_Tree.GetSelectedItem();
  const CString name = StoredNameOf(item);
  CUserBlockManager* blocks = CUserBlockManager::Instance();
  const CString caption = UbmText(u"UserBlockManager_253_1", u"删除板块");
  // Without a selection the name is empty and block stays null, so the server test is passed over
  // and the test for a missing item below gives the message.
  T_Block* block = name.IsEmpty() ? nullptr : blocks->GetBlock(name);
  if (block && blocks->IsServerBlock(*block)) {
    Say(UbmText(u"UserBlockManager_253_0", u"无法删除服务器同步板块！"), caption);
    return;
  }
  if (!item) {
    Say(UbmText(u"UserBlockManager_259_0", u"请您先选中板块"), AppName());
    return;
  }
  if (LgMessageBox(UbmText(u"UserBlockManager_263_0", u"确定要删除吗?"), caption, MB_YESNO) != IDYES) return;
  if (!blocks->DelUserBlock(name, 1, true, true)) {
    FillBlockTree();
    return;
  }
  // The item goes only after the manager has deleted the block, so a refusal cannot leave the tree
  // without a block that still exists.
  m_Tree.DeleteItem(item);
  SelectFirstBlock();
  UpdateDeleteButton(GetSelectedBlockName());
}

void CDlgUserBlockManager::OnAddMerch() {
  if (!m_Tree.GetSelectedItem()) {
    Say(UbmText(u"UserBlockManager_418_0", u"请您先选中板块"), AppName());
    return;
  }
  // Ends the watch and the pause of an earlier spirit before new ones start, so two pauses are not
  // held at once.
  ForgetSpirit();
  // Taken before the spirit opens and kept in a member, since it has to outlast this function; if
  // opening fails it is given back right away.
  m_pSpiritPause = std::make_unique<selection::CKeySpiritPause>();
  m_pSpirit = selection::OpenMerchSpirit(this, true, 3);
  if (!m_pSpirit) {
    m_pSpiritPause.reset();
    return;
  }
  // the count comes back when that spirit goes
  SetTimer(kSpiritWatchTimer, kSpiritWatchMs, nullptr);
}

// Drops the pointer without closing the window; closing is done by CloseMerchSpirit in OnDestroy.
void CDlgUserBlockManager::ForgetSpirit() {
  KillTimer(kSpiritWatchTimer);
  m_pSpirit = nullptr;
  m_pSpiritPause.reset();
}

void CDlgUserBlockManager::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kSpiritWatchTimer) {
    CDialogEx::OnTimer(nIDEvent);
    return;
  }
  CMainFrame* frame = selection::Frame();
  // The order matters: m_pSpirit is read through only after it equals the dialog the frame still
  // reports, so the pointer of a spirit that has gone is compared but not followed.
  const bool alive = frame && m_pSpirit && frame->GetKeySpiritDlg() == m_pSpirit && ::IsWindow(m_pSpirit->m_hWnd);
  if (!alive) ForgetSpirit();
}

// The message passes ownership of a CHotKey in wParam. The unique_ptr deletes it on each return
// path, so the sender must have made it with new and must not use it afterwards.
LRESULT CDlgUserBlockManager::OnKeySpiritResult(WPARAM wParam, LPARAM) {
  std::unique_ptr<CHotKey> entry(reinterpret_cast<CHotKey*>(wParam));
  const CString name = GetSelectedBlockName();
  if (name.IsEmpty()) {
    Say(UbmText(u"UserBlockManager_418_0", u"请您先选中板块"), AppName());
    return 0;
  }
  if (!entry || entry->m_eHotKeyType != EHKTMerch) return 0;
  CMerchManager* merchs = selection::DocumentMerchs();
  CMerch* merch = nullptr;
  if (!merchs || !merchs->FindMerch(entry->m_StrKey, entry->m_iParam1, merch) || !merch) return 0;
  // A result of zero or less means nothing was added, so no row appears for it.
  if (CUserBlockManager::Instance()->AddMerchToUserBlock(merch, name, 1, true, true) <= 0) return 0;
  const int row = m_List.InsertItem(m_List.GetItemCount(), LgConvertTS(entry->m_StrName), selection::kMerchImage);
  m_List.SetItemData(row, reinterpret_cast<DWORD_PTR>(merch));
  return 0;
}

void CDlgUserBlockManager::OnDeleteMerch() {
  const CString name = GetSelectedBlockName();
  if (name.IsEmpty()) {
    Say(UbmText(u"UserBlockManager_511_0", u"请选中板块"), AppName(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CArray<CMerch*, CMerch*> merchs;
  std::vector<int> rows;
  // The search walks downwards from the top, so rows is in ascending order and its last element is
  // the lowest selected row on screen.
  for (int i = m_List.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_List.GetNextItem(i, LVNI_SELECTED)) {
    rows.push_back(i);
    if (auto* m = reinterpret_cast<CMerch*>(m_List.GetItemData(i))) merchs.Add(m);
  }
  if (rows.empty()) return;
  const int last = rows.back();
  if (merchs.GetSize() > 0 && !CUserBlockManager::Instance()->DelMerchFromUserBlock(merchs, name, 0, true, true)) {
    // refused: the list shows the block as it stays
    FillMerchList(name);
    return;
  }
  // Deleting from the highest row keeps the remaining numbers right: with rows 2 and 5, removing 2
  // first would shift 5 to 4.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) m_List.DeleteItem(*it);
  // Selects the row that moved into the gap, or the new last one. Deleting rows 2 and 5 of 7
  // leaves rows 0 to 4, so min(5, 4) selects row 4.
  if (m_List.GetItemCount() > 0) selection::SelectOnlyRow(m_List, std::min(last, m_List.GetItemCount() - 1));
}

void CDlgUserBlockManager::OnMoveMerchUp() { Move(true); }
void CDlgUserBlockManager::OnMoveMerchDown() { Move(false); }

// Works on the first selected row alone. At the top or bottom edge the manager is not called, and
// the row is just selected again.
void CDlgUserBlockManager::Move(bool bUp) {
  const CString name = GetSelectedBlockName();
  const int row = m_List.GetNextItem(-1, LVNI_SELECTED);
  if (name.IsEmpty() || row < 0) return;
  if ((bUp && row == 0) || (!bUp && row == m_List.GetItemCount() - 1)) {
    selection::SelectOnlyRow(m_List, row);
    return;
  }
  auto* merch = reinterpret_cast<CMerch*>(m_List.GetItemData(row));
  if (!CUserBlockManager::Instance()->ChangeOwnMerchPosition(bUp, name, merch, true, true, true)) {
    FillMerchList(name);
    return;
  }
  const CString text = m_List.GetItemText(row, 0);
  m_List.DeleteItem(row);
  // The index counts after the deletion. Moving row 3 down deletes it, its neighbour slides from 4
  // to 3, and inserting at 4 lands behind that neighbour; moving up inserts at 2.
  const int to = m_List.InsertItem(bUp ? row - 1 : row + 1, text, selection::kMerchImage);
  m_List.SetItemData(to, reinterpret_cast<DWORD_PTR>(merch));
  selection::SelectOnlyRow(m_List, to);
}

// A double click in the list deletes the selected instruments by the same path as the button,
// without a question.
BOOL CDlgUserBlockManager::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMHDR*>(lParam);
  if (nm && nm->idFrom == kIdList && nm->code == NM_DBLCLK) {
    OnDeleteMerch();
    *pResult = 0;
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

// Changes were applied as they were made, so leaving through cancel undoes none of them.
void CDlgUserBlockManager::OnCloseButton() { OnCancel(); }

void CDlgUserBlockManager::OnDestroy() {
  // the spirit opened here goes with the dialog
  selection::CloseMerchSpirit(m_pSpirit);
  // Must follow the close above, which needs m_pSpirit, and come before the base call, while the
  // window still exists for KillTimer.
  ForgetSpirit();
  selection::ReleaseSpiritTarget(this);
  CDialogEx::OnDestroy();
}
