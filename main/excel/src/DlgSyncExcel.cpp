/*
 * Shows the chosen blocks and their merchs in a tree from which the user can remove entries, and
 * hands the list back only when it was confirmed and really changed. ChooseBlocks works on a copy
 * in m_aBlocks, from which OnInitDialog fills the tree. A right click leads to RemoveItem, which
 * edits the array and the tree together so that both keep showing the same choice.
 */
#include "DlgSyncExcel.h"

#include "Menu.h"
#include "Merch.h"
#include "NewMenu.h"

IMPLEMENT_DYNCREATE(CDlgSyncExcel, CDialog)

BEGIN_MESSAGE_MAP(CDlgSyncExcel, CDialog)
ON_NOTIFY(NM_RCLICK, CDlgSyncExcel::kIdTree, OnTreeRClick)
END_MESSAGE_MAP()

CDlgSyncExcel::CDlgSyncExcel(CWnd* pParent) : CDialog(IDD, pParent) {}

// Returns 1 with the new list in aNew, or 0 with aNew untouched when the dialog was cancelled or
// the choice is the same as before.
int CDlgSyncExcel::ChooseBlocks(const CArray<T_Block, T_Block&>& aPrevious, CArray<T_Block, T_Block&>& aNew) {
  m_aBlocks.Copy(aPrevious);
  if (DoModal() != IDOK || !IsChoiceChanged(m_aBlocks, aPrevious)) return 0;
  aNew.Copy(m_aBlocks);
  return 1;
}

// Two different objects count as the same merch when market and code agree, and two null pointers
// are equal as well.
bool CDlgSyncExcel::SameMerch(const CMerch* a, const CMerch* b) {
  return a == b || (a && b && a->m_iMarketId == b->m_iMarketId && a->m_StrMerchCode == b->m_StrMerchCode);
}

// Compares by membership in both directions, so order and repeats do not matter: A, A, B equals B,
// A.
bool CDlgSyncExcel::MerchListsDiffer(const CArray<CMerch*, CMerch*>& a, const CArray<CMerch*, CMerch*>& b) {
  auto allIn = [](const CArray<CMerch*, CMerch*>& from, const CArray<CMerch*, CMerch*>& in) {
    for (INT_PTR i = 0; i < from.GetSize(); ++i) {
      bool found = false;
      for (INT_PTR j = 0; j < in.GetSize() && !found; ++j) found = SameMerch(from[i], in[j]);
      if (!found) return false;
    }
    return true;
  };
  return !allIn(a, b) || !allIn(b, a);
}

bool CDlgSyncExcel::IsChoiceChanged(const CArray<T_Block, T_Block&>& aNew, const CArray<T_Block, T_Block&>& aPrevious) {
  if (aNew.GetSize() != aPrevious.GetSize()) return true;
  for (INT_PTR i = 0; i < aNew.GetSize(); ++i) {
    // Blocks are matched by name, so a mere change of their order is not a change.
    const T_Block* prev = nullptr;
    for (INT_PTR j = 0; j < aPrevious.GetSize() && !prev; ++j)
      if (aPrevious[j].m_StrName == aNew[i].m_StrName) prev = &aPrevious[j];
    if (!prev || MerchListsDiffer(aNew[i].m_aMerchs, prev->m_aMerchs)) return true;
  }
  return false;
}

BOOL CDlgSyncExcel::OnInitDialog() {
  CDialog::OnInitDialog();
  m_Tree.SubclassDlgItem(kIdTree, this);
  m_Tree.ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
  // The caption has to be read before UpdateTitle puts the counts behind it, since later titles
  // are built from this base.
  GetWindowText(m_StrBaseTitle);
  if (m_StrBaseTitle.IsEmpty()) m_StrBaseTitle = u"Excel同步商品";
  FillTree();
  UpdateTitle();
  // the lower right corner on the main frame's, the size kept
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd() && main != this) {
    CRect frame, own;
    main->GetWindowRect(&frame);
    GetWindowRect(&own);
    // For a frame ending at (1000, 800) and a dialog of 300 by 400, the dialog moves to (700,
    // 400).
    const CRect at(frame.right - own.Width(), frame.bottom - own.Height(), frame.right, frame.bottom);
    if (at.Width() > 0 && at.Height() > 0) MoveWindow(&at);
  }
  return TRUE;
}

void CDlgSyncExcel::FillTree() {
  m_Tree.DeleteAllItems();
  for (INT_PTR i = 0; i < m_aBlocks.GetSize(); ++i) {
    const T_Block& block = m_aBlocks[i];
    HTREEITEM root = m_Tree.InsertItem(block.m_StrName);
    if (!root) continue;
    m_Tree.SetItemData(root, 0);
    for (CMerch* merch : block.m_aMerchs) {
      if (!merch) continue;
      if (HTREEITEM item = m_Tree.InsertItem(merch->m_StrMerchName, root))
        m_Tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(merch));
    }
  }
}

void CDlgSyncExcel::UpdateTitle() {
  int merchs = 0;
  for (INT_PTR i = 0; i < m_aBlocks.GetSize(); ++i) merchs += static_cast<int>(m_aBlocks[i].m_aMerchs.GetSize());
  CString title;
  // Two blocks with three and four merchs give (2-7) after the base title.
  title.Format(u"%s(%d-%d)", m_StrBaseTitle.GetString(), static_cast<int>(m_aBlocks.GetSize()), merchs);
  SetWindowText(title);
}

void CDlgSyncExcel::OnTreeRClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  // The position is taken before the menu opens, because the pointer moves on to the menu item and
  // the hit test needs the place of the click.
  CPoint pt;
  ::GetCursorPos(&pt);
  CNewMenu menu;
  if (!menu.CreatePopupMenu()) return;
  menu.AppendMenu(MF_STRING, kIdDelete, u"删除选中商品或板块");
  // With TPM_RETURNCMD the choice comes back as the return value, so no command handler is needed;
  // 0 means the menu was dismissed.
  const UINT cmd = menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD, pt.x, pt.y, this);
  if (cmd != kIdDelete) return;
  CPoint inTree = pt;
  m_Tree.ScreenToClient(&inTree);
  if (HTREEITEM hItem = m_Tree.HitTest(inTree)) RemoveItem(hItem);
}

void CDlgSyncExcel::RemoveItem(HTREEITEM hItem) {
  const HTREEITEM parent = m_Tree.GetParentItem(hItem);
  // For a merch the block name is its parent's text, for a block its own. A block's item data is
  // 0, so the parent, not the data, tells the two apart.
  const CString name = m_Tree.GetItemText(parent ? parent : hItem);
  const auto* merch = reinterpret_cast<const CMerch*>(m_Tree.GetItemData(hItem));
  bool emptied = false;
  for (INT_PTR i = 0; i < m_aBlocks.GetSize(); ++i) {
    T_Block& block = m_aBlocks[i];
    if (block.m_StrName != name) continue;
    if (parent) {
      for (INT_PTR j = 0; j < block.m_aMerchs.GetSize(); ++j) {
        if (!SameMerch(block.m_aMerchs[j], merch)) continue;
        block.m_aMerchs.RemoveAt(j);
        break;
      }
      // This must be read before the block is removed, since the reference no longer stands for
      // this block afterwards. The break below also relies on the array not being walked further
      // once it has shrunk.
      emptied = block.m_aMerchs.IsEmpty();
      if (emptied) m_aBlocks.RemoveAt(i);
    } else {
      m_aBlocks.RemoveAt(i);
    }
    break;
  }
  m_Tree.DeleteItem(hItem);
  // A block that lost its last merch goes too, in the array above and in the tree here.
  if (parent && emptied) m_Tree.DeleteItem(parent);
  UpdateTitle();
}
