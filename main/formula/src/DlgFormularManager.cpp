/*
 * Shows the formula library in four views and lets the user create, edit, delete, restore and mark
 * formulas. The views are two lists and two trees whose item data holds formula pointers, or small
 * markers on group nodes, and the button handlers read the current one through GetSelectedFormula
 * and AsFormula. A change goes into the user store or the store of modified system formulas, and
 * then RefreshAllViews rebuilds the views. The names in m_aStrRemember carry the selection across
 * such a rebuild, so they are set before it. In choose mode the dialog shrinks to one list and
 * hands back the picked formula.
 */
#include "DlgFormularManager.h"

#include <algorithm>

#include "BlockManager.h"
#include "FormulaDialogCommon.h"
#include "FormulaLib.h"
#include "IndexContentXml.h"
#include "Language.h"
#include "MainFrm.h"
#include "MessageBoxFront.h"
#include "NewMenu.h"
#include "QintorApp.h"
#include "TaiKlineDlgEditScreenStock.h"

using formuladlg::AppName;
using formuladlg::Tr;

namespace {

// Ties a formula type to its command in the new-formula menu and to its pictures. The icon numbers
// are cells of the strip drawn by MakeImageList, and -1 means the type has no subgroup picture.
struct T_TypeLook {
  E_FormularType m_eType;
  UINT m_nNewCommand;
  const char16_t* m_pszNewText;
  const char16_t* m_pszNewKey;
  int m_iGroupIcon, m_iSubIcon, m_iSysIcon, m_iUserIcon;
};

// clang-format off
// The types in the order every view lists them.
const T_TypeLook kTypes[] = {
  {EFTNormal, 123, u"指标公式", u"dlgformularmanager_847_0", 0, 1, 2, 3},
  {EFTCdtChose, 124, u"选股公式", u"dlgformularmanager_848_0", 11, 12, 13, 14},
  {EFTTradeChose, 125, u"交易公式", u"dlgformularmanager_849_0", 17, -1, 18, 19},
  {EFTClrKLine, 126, u"五彩Ｋ线", u"dlgformularmanager_850_0", 6, -1, 7, 8},
};
// clang-format on

CString CommonMark() { return Tr(u"dlgformularmanager_308_0", u"[常用]"); }
CString ModifiedMark() { return Tr(u"dlgformularmanager_310_0", u"[已修改]"); }

// The kinds the views hear: changed or restored, and about to go.
int ChangedKind(E_FormularType t) { return t == EFTClrKLine ? 4 : t == EFTCdtChose ? 6 : t == EFTTradeChose ? 8 : 2; }
// The deletion kind directly follows the change kind: 2 and 3 for EFTNormal, 4 and 5 for
// EFTClrKLine, 6 and 7 for EFTCdtChose, 8 and 9 for EFTTradeChose.
int DeletedKind(E_FormularType t) { return ChangedKind(t) + 1; }

// DisplayName appends the common mark last, so it is taken off first.
CString TrimMarks(const CString& s) {
  CString t = s;
  t.TrimRight(CommonMark());
  t.TrimRight(ModifiedMark());
  return t;
}

void ApplyEditorLook(CTaiKlineDlgEditScreenStock& dlg) {
  dlg.SetNeedChangeColor(1);
  dlg.SetCaptionBKColor(0xF6FAFA);
  dlg.SetFrameColor(0x666666);
  dlg.SetCaptionColor(0x04000A);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgFormularManager, CDialogEx)
ON_BN_CLICKED(CDlgFormularManager::kIdAll, OnViewAll)
ON_BN_CLICKED(CDlgFormularManager::kIdGrouped, OnViewGrouped)
ON_BN_CLICKED(CDlgFormularManager::kIdSystem, OnViewSystem)
ON_BN_CLICKED(CDlgFormularManager::kIdUser, OnViewUser)
ON_BN_CLICKED(CDlgFormularManager::kIdNew, OnBtnNew)
ON_COMMAND_RANGE(123, 126, OnNewCommand)
ON_BN_CLICKED(CDlgFormularManager::kIdModify, OnBtnModify)
ON_BN_CLICKED(CDlgFormularManager::kIdDelete, OnBtnDelete)
ON_BN_CLICKED(CDlgFormularManager::kIdCommon, OnBtnCommon)
ON_BN_CLICKED(CDlgFormularManager::kIdExport, OnBtnExport)
ON_BN_CLICKED(CDlgFormularManager::kIdImport, OnBtnImport)
ON_NOTIFY(TVN_SELCHANGED, CDlgFormularManager::kIdTreeGroup, OnTreeSelChanged)
ON_NOTIFY(TVN_SELCHANGED, CDlgFormularManager::kIdTreeSys, OnTreeSelChanged)
ON_NOTIFY(NM_CLICK, CDlgFormularManager::kIdListAll, OnListClick)
ON_NOTIFY(NM_CLICK, CDlgFormularManager::kIdListUser, OnListClick)
ON_NOTIFY(LVN_ITEMCHANGED, CDlgFormularManager::kIdListAll, OnListItemChanged)
ON_NOTIFY(NM_DBLCLK, CDlgFormularManager::kIdListAll, OnListDblClk)
ON_NOTIFY(NM_DBLCLK, CDlgFormularManager::kIdListUser, OnListDblClk)
ON_NOTIFY(NM_DBLCLK, CDlgFormularManager::kIdTreeGroup, OnTreeDblClk)
ON_NOTIFY(NM_DBLCLK, CDlgFormularManager::kIdTreeSys, OnTreeDblClk)
ON_NOTIFY(LVN_COLUMNCLICK, CDlgFormularManager::kIdListAll, OnColumnClick)
ON_NOTIFY(LVN_COLUMNCLICK, CDlgFormularManager::kIdListUser, OnColumnClick)
END_MESSAGE_MAP()

CDlgFormularManager::CDlgFormularManager(CWnd* pParent) : CDialogEx(IDD, pParent), m_pLib(CFormulaLib::instance()) {}

// Compares names without their marks, because a remembered name may come from the text of a row.
// With the default texts "MA[已修改][常用]" equals "MA".
bool CDlgFormularManager::IsSameFormulaName(const CString& StrA, const CString& StrB) {
  return TrimMarks(StrA) == TrimMarks(StrB);
}

// Draws the pictures into one strip and cuts it into an image list. Cell i starts at x = 16 * i,
// so icon 12 covers x from 192 to 207.
void CDlgFormularManager::MakeImageList() {
  // twenty 16 x 16 pictures: groups as folders, subgroups as open folders,
  // system formulas as blue pages and user formulas as green ones
  constexpr int kCount = 20;
  CClientDC screen(nullptr);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&screen, 16 * kCount, 16);
  CBitmap* old = dc.SelectObject(&bmp);
  // White is the mask colour given to Add below, so what stays white in the strip becomes
  // transparent.
  dc.FillSolidRect(0, 0, 16 * kCount, 16, 0xFFFFFF);
  for (const T_TypeLook& t : kTypes) {
    auto folder = [&](int i, COLORREF clr) {
      // Types without a subgroup picture pass -1, which has no cell in the strip.
      if (i < 0) return;
      const int x = i * 16;
      dc.FillSolidRect(x + 1, 4, 6, 2, clr);
      dc.FillSolidRect(x + 1, 5, 14, 9, clr);
      dc.FillSolidRect(x + 2, 7, 12, 6, 0x8CE6FF);
    };
    auto page = [&](int i, COLORREF clr) {
      const int x = i * 16;
      dc.FillSolidRect(x + 3, 1, 10, 14, 0x404040);
      // The paper is one shade off white, which keeps it from matching the mask colour and turning
      // transparent.
      dc.FillSolidRect(x + 4, 2, 8, 12, 0xFEFEFE);
      // Three text lines, at y = 4, 7 and 10.
      for (int y = 4; y <= 11; y += 3) dc.FillSolidRect(x + 5, y, 6, 1, clr);
      dc.FillSolidRect(x + 9, 10, 4, 5, clr);
    };
    folder(t.m_iGroupIcon, 0x2090D8);
    folder(t.m_iSubIcon, 0x40B0E8);
    page(t.m_iSysIcon, 0xB05010);
    page(t.m_iUserIcon, 0x209020);
  }
  // The bitmap has to be out of the device context before the image list can take it.
  dc.SelectObject(old);
  m_ImageList.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 1);
  m_ImageList.Add(&bmp, 0xFFFFFF);
}

BOOL CDlgFormularManager::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"471");
  // The controls are attached first, since the images, columns and rows below need their windows;
  // AddFormulaRows and AddFormulaNodes return early without one.
  m_ListAll.SubclassDlgItem(kIdListAll, this);
  m_ListUser.SubclassDlgItem(kIdListUser, this);
  m_TreeGroup.SubclassDlgItem(kIdTreeGroup, this);
  m_TreeSys.SubclassDlgItem(kIdTreeSys, this);
  MakeImageList();
  m_TreeGroup.SetImageList(&m_ImageList, TVSIL_NORMAL);
  m_TreeSys.SetImageList(&m_ImageList, TVSIL_NORMAL);
  for (CListCtrl* list : {&m_ListAll, &m_ListUser}) {
    list->SetImageList(&m_ImageList, LVSIL_SMALL);
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    list->InsertColumn(0, Tr(u"dlgformularmanager_129_0", u"名称"), LVCFMT_LEFT, 135);
    list->InsertColumn(1, Tr(u"dlgformularmanager_130_0", u"描述"), LVCFMT_LEFT, 200);
  }
  AddFormulaRows(m_ListAll, 0);
  // Choose mode offers only the list of all formulas, so the other three views stay empty.
  if (!m_iChooseMode) {
    AddFormulaNodes(m_TreeGroup, 1);
    AddFormulaNodes(m_TreeSys, 2);
    AddFormulaRows(m_ListUser, 3);
  }
  m_iCurView = 0;
  ShowView();
  CheckRadioButton(kIdAll, kIdUser, kIdAll);
  if (m_iChooseMode) {
    for (int id :
         {kIdNew, kIdModify, kIdDelete, kIdCommon, kIdExport, kIdImport, kIdGrouped, kIdSystem, kIdUser, kIdAll, 1294})
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    CRect client, rc;
    GetClientRect(&client);
    m_ListAll.GetWindowRect(&rc);
    ScreenToClient(&rc);
    // Only top and bottom move: the list keeps its left edge and width and fills the height up to
    // a margin of 10 pixels.
    rc.top = client.top + 10;
    rc.bottom = client.bottom - 10;
    m_ListAll.MoveWindow(&rc);
    SetWindowTextEx(Tr(u"dlgformularmanager_855_0", u"请选择主图指标"));
  }
  return FALSE;  // the shown view has the focus
}

// ---- views ----

void CDlgFormularManager::ShowView() {
  // The positions are the view numbers used throughout the class: 0 all formulas, 1 grouped tree,
  // 2 system tree, 3 user formulas. m_aStrRemember is indexed the same way.
  CWnd* views[4] = {&m_ListAll, &m_TreeGroup, &m_TreeSys, &m_ListUser};
  if (m_iCurView >= 0 && m_iCurView < 4) {
    for (int i = 0; i < 4; ++i)
      if (views[i]->m_hWnd) views[i]->ShowWindow(i == m_iCurView ? SW_SHOW : SW_HIDE);
    if (views[m_iCurView]->m_hWnd) views[m_iCurView]->SetFocus();
  }
  UpdateData(FALSE);
}

void CDlgFormularManager::OnViewAll() {
  m_iCurView = 0;
  ShowView();
  // The buttons are shared by the views, so they have to follow the row selected in the list now
  // shown. No selection gives -1, which disables them.
  UpdateButtonsForRow(m_ListAll, FirstSelectedRow(m_ListAll));
}
void CDlgFormularManager::OnViewGrouped() {
  m_iCurView = 1;
  ShowView();
}
void CDlgFormularManager::OnViewSystem() {
  m_iCurView = 2;
  ShowView();
}
void CDlgFormularManager::OnViewUser() {
  m_iCurView = 3;
  ShowView();
  UpdateButtonsForRow(m_ListUser, FirstSelectedRow(m_ListUser));
}

int CDlgFormularManager::FirstSelectedRow(CListCtrl& List) {
  POSITION pos = List.GetFirstSelectedItemPosition();
  return pos ? List.GetNextSelectedItem(pos) : -1;
}

// Returns raw item data, not yet a formula: 0 when nothing is selected, and 1 or 2 for a group or
// subgroup node. Callers pass the result through AsFormula before using it as a pointer.
DWORD_PTR CDlgFormularManager::GetSelectedFormula() {
  switch (m_iCurView) {
    case 0:
    case 3: {
      CListCtrl& list = m_iCurView == 0 ? m_ListAll : m_ListUser;
      const int row = FirstSelectedRow(list);
      return row >= 0 ? list.GetItemData(row) : 0;
    }
    case 1:
    case 2: {
      CTreeCtrl& tree = m_iCurView == 1 ? m_TreeGroup : m_TreeSys;
      HTREEITEM item = tree.GetSelectedItem();
      return item ? tree.GetItemData(item) : 0;
    }
    default: return 0;
  }
}

// Stores the name to be selected at the next rebuild. An empty name keeps the earlier one, and
// view -1 stands for the view being shown.
void CDlgFormularManager::RememberName(const CString& StrName, int iView) {
  if (StrName.IsEmpty()) return;
  if (iView == -1) iView = m_iCurView;
  if (iView >= 0 && iView < 4) m_aStrRemember[iView] = StrName;
}

// Rebuilds the hidden views too, because their items hold pointers to contents that a change may
// have replaced or removed.
void CDlgFormularManager::RefreshAllViews() {
  AddFormulaRows(m_ListAll, 0);
  AddFormulaNodes(m_TreeGroup, 1);
  AddFormulaNodes(m_TreeSys, 2);
  AddFormulaRows(m_ListUser, 3);
  CWnd* views[4] = {&m_ListAll, &m_TreeGroup, &m_TreeSys, &m_ListUser};
  if (m_iCurView >= 0 && m_iCurView < 4 && views[m_iCurView]->m_hWnd) views[m_iCurView]->SetFocus();
}

// The marks are added in a fixed order, modified before common, which TrimMarks relies on.
CString CDlgFormularManager::DisplayName(const CFormularContent* pShown, bool bModified) const {
  CString s = pShown->m_StrName;
  if (bModified) s += ModifiedMark();
  if (pShown->m_bOften) s += CommonMark();
  return LgConvertTS(s);
}

// Fills a list type by type in the order of kTypes. View 0 takes system formulas followed by user
// formulas, and view 3 takes user formulas only. Without a library the list is just emptied.
void CDlgFormularManager::AddFormulaRows(CListCtrl& List, int iView) {
  if (!List.m_hWnd) return;
  List.DeleteAllItems();
  int found = -1;
  for (const T_TypeLook& t : kTypes) {
    if (!m_pLib) continue;
    auto addRow = [&](CFormularContent* pShown, bool bModified, int iIcon) {
      const int row = List.InsertItem(List.GetItemCount(), DisplayName(pShown, bModified), iIcon);
      List.SetItemText(row, 1, LgConvertTS(pShown->m_StrDesc));
      List.SetItemData(row, reinterpret_cast<DWORD_PTR>(pShown));
      // A later match overwrites an earlier one, so of two rows with the same name the lower one
      // gets selected.
      if (IsSameFormulaName(pShown->m_StrName, m_aStrRemember[iView])) found = row;
    };
    // Choose mode leaves out formulas flagged KFormularSubChart; formulas that BeIndexShow turns
    // down are left out in both modes.
    auto wanted = [&](const CFormularContent* c) {
      return c && c->m_eFormularType == t.m_eType && !(m_iChooseMode && (c->m_dwFlag & KFormularSubChart)) &&
             m_pLib->BeIndexShow(c->m_StrName);
    };
    if (iView == 0)
      if (CIndexContentXml* sys = m_pLib->GetSysIndex())
        for (const auto& [name, entry] : sys->GetNameMap()) {
          CFormularContent* shown = entry.m_pContent;
          // The filter looks at the system original, before a modified copy may take its place.
          if (!wanted(shown)) continue;
          bool modified = false;
          if (CIndexContentXml* mod = m_pLib->GetModifyIndex())
            if (T_IndexMapPtr* copy = mod->Get(name); copy && copy->m_pContent) {
              // The edited copy stands in for the original, so the row's item data points into the
              // store of modified formulas and later commands act on the copy.
              shown = copy->m_pContent;
              modified = true;
            }
          addRow(shown, modified, t.m_iSysIcon);
        }
    if (CIndexContentXml* user = m_pLib->GetUserIndex())
      for (const auto& [name, entry] : user->GetNameMap())
        if (wanted(entry.m_pContent)) addRow(entry.m_pContent, false, t.m_iUserIcon);
  }
  // The user list falls back to its first row when the remembered name is gone. The row text kept
  // here may carry marks, which IsSameFormulaName ignores.
  if (iView == 3 && found < 0 && List.GetItemCount() > 0) {
    found = 0;
    m_aStrRemember[3] = List.GetItemText(0, 0);
  }
  if (found >= 0) {
    List.SetItemState(found, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    List.EnsureVisible(found, FALSE);
    // Filling a hidden view must not set the buttons for a row the user cannot see.
    if (m_iCurView == iView) UpdateButtonsForRow(List, found);
  }
}

// Builds one root per type and store, with formulas below it or below its subgroups. View 1 puts
// the user's group after the system group of the same type, while view 2 shows system groups only.
void CDlgFormularManager::AddFormulaNodes(CTreeCtrl& Tree, int iView) {
  if (!Tree.m_hWnd) return;
  Tree.DeleteAllItems();
  HTREEITEM found = nullptr;
  const CString& remembered = m_aStrRemember[iView];
  for (const T_TypeLook& t : kTypes) {
    if (!m_pLib) continue;
    auto addFormula = [&](CFormularContent* c, HTREEITEM parent, bool bSystem) {
      if (!c || !m_pLib->BeIndexShow(c->m_StrName)) return;
      CFormularContent* shown = c;
      bool modified = false;
      // Only system formulas can have an edited copy, which then replaces the original in the
      // node, as in the lists.
      if (bSystem)
        if (CIndexContentXml* mod = m_pLib->GetModifyIndex())
          if (T_IndexMapPtr* copy = mod->Get(c->m_StrName); copy && copy->m_pContent) {
            shown = copy->m_pContent;
            modified = true;
          }
      const int icon = bSystem ? t.m_iSysIcon : t.m_iUserIcon;
      HTREEITEM item = Tree.InsertItem(DisplayName(shown, modified), icon, icon, parent);
      Tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(shown));
      if (IsSameFormulaName(shown->m_StrName, remembered)) found = item;
    };
    auto addGroup = [&](CIndexContentXml* store, bool bSystem) {
      CIndexGroup* g = store ? store->GetGroupByType(t.m_eType) : nullptr;
      if (!g) return;
      HTREEITEM root = Tree.InsertItem(LgConvertTS(g->m_StrName), t.m_iGroupIcon, t.m_iGroupIcon, TVI_ROOT, TVI_LAST);
      // Group nodes carry 1 and subgroup nodes 2 in place of a pointer. Code that reads item data
      // must not dereference these values.
      Tree.SetItemData(root, 1);
      if (IsSameFormulaName(g->m_StrName, remembered)) found = root;
      // A group with subgroups shows only the formulas inside them; a flat group hangs its
      // formulas directly on the root.
      if (g->HasSubGroups()) {
        for (const auto& sub : g->m_aSubGroups) {
          HTREEITEM node = Tree.InsertItem(LgConvertTS(sub->m_StrName), t.m_iSubIcon, t.m_iSubIcon, root);
          Tree.SetItemData(node, 2);
          if (IsSameFormulaName(sub->m_StrName, remembered)) found = node;
          for (CFormularContent* c : sub->m_aFormulars) addFormula(c, node, bSystem);
        }
      } else {
        for (CFormularContent* c : g->m_aFormulars) addFormula(c, root, bSystem);
      }
    };
    addGroup(m_pLib->GetSysIndex(), true);
    if (iView == 1) addGroup(m_pLib->GetUserIndex(), false);
  }
  if (found) {
    Tree.SelectItem(found);
    if (m_iCurView == iView) UpdateButtonsForNode(Tree, found);
  }
}

// ---- buttons ----

void CDlgFormularManager::UpdateButtonsFor(CFormularContent* pContent) {
  CWnd* del = GetDlgItem(kIdDelete);
  CWnd* modify = GetDlgItem(kIdModify);
  CWnd* common = GetDlgItem(kIdCommon);
  CWnd* exp = GetDlgItem(kIdExport);
  if (!del || !modify || !common || !exp) return;
  // Reached with no selection and for group nodes, where none of the four commands has a formula
  // to work on.
  if (!pContent) {
    for (CWnd* w : {del, modify, common, exp}) w->EnableWindow(FALSE);
    return;
  }
  del->EnableWindow(TRUE);
  // The caption is reset on each pass, because the formula selected before may have turned it into
  // the restore caption.
  del->SetWindowText(Tr(u"dlgformularmanager_179_0", u"删除"));
  modify->EnableWindow(TRUE);
  // A system formula cannot be deleted. An edited one can be restored, so the same button stays
  // enabled with another caption; an unedited one disables it.
  if (pContent->m_bSystem) {
    if (pContent->m_bModify)
      del->SetWindowText(Tr(u"dlgformularmanager_186_0", u"恢复"));
    else
      del->EnableWindow(FALSE);
  }
  // Only EFTNormal formulas can be marked as common.
  common->EnableWindow(pContent->m_eFormularType == EFTNormal);
  UpdateExportButton(pContent);
  UpdateData(FALSE);
}

void CDlgFormularManager::UpdateButtonsForNode(CTreeCtrl& Tree, HTREEITEM hItem) {
  UpdateButtonsFor(hItem ? AsFormula(Tree.GetItemData(hItem)) : nullptr);
}

// Accepts rows out of range, such as the -1 of FirstSelectedRow, and treats them as no formula.
void CDlgFormularManager::UpdateButtonsForRow(CListCtrl& List, int iRow) {
  const bool inside = iRow >= 0 && iRow < List.GetItemCount();
  UpdateButtonsFor(inside ? AsFormula(List.GetItemData(iRow)) : nullptr);
}

void CDlgFormularManager::UpdateExportButton(CFormularContent* pContent) {
  if (!m_pLib) return;
  CIndexContentXml* user = m_pLib->GetUserIndex();
  // Export is open only to formulas found in the user store; system formulas and a null content
  // disable it.
  const bool mine = user && pContent && user->Find(pContent);
  if (CWnd* w = GetDlgItem(kIdExport)) w->EnableWindow(mine);
}

void CDlgFormularManager::OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  auto* tv = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
  // Both trees share this handler, so the sender's id picks the tree that owns the item.
  CTreeCtrl& tree = pNMHDR->idFrom == static_cast<UINT_PTR>(kIdTreeGroup) ? m_TreeGroup : m_TreeSys;
  UpdateButtonsForNode(tree, tv->itemNew.hItem);
}

void CDlgFormularManager::OnListClick(NMHDR* pNMHDR, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  CListCtrl& list = pNMHDR->idFrom == static_cast<UINT_PTR>(kIdListAll) ? m_ListAll : m_ListUser;
  // Reads the selection instead of the clicked row, so a click that clears the selection also
  // disables the buttons.
  UpdateButtonsForRow(list, FirstSelectedRow(list));
}

void CDlgFormularManager::OnListItemChanged(NMHDR*, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  UpdateButtonsForRow(m_ListAll, FirstSelectedRow(m_ListAll));
}

void CDlgFormularManager::OnListDblClk(NMHDR*, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  ModifyFormula();
}

void CDlgFormularManager::OnTreeDblClk(NMHDR*, LRESULT* pResult) {
  // Result 0 on a group node lets the tree go on with its own double-click handling, expanding or
  // collapsing it. For a formula the result is 1, which suppresses that.
  if ((m_iCurView == 1 || m_iCurView == 2) && !AsFormula(GetSelectedFormula())) {
    if (pResult) *pResult = 0;
    return;
  }
  ModifyFormula();
  if (pResult) *pResult = 1;
}

// ---- sorting ----

void CDlgFormularManager::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  auto* lv = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  CListCtrl& list = pNMHDR->idFrom == static_cast<UINT_PTR>(kIdListAll) ? m_ListAll : m_ListUser;
  const int column = lv->iSubItem;
  m_iSortColumn = column;
  // Column and direction are kept as properties of the list window, so the two lists remember
  // their sorting separately.
  const auto read = [&](const char16_t* name) {
    return static_cast<int>(reinterpret_cast<intptr_t>(::GetPropW(list.m_hWnd, name)));
  };
  // A property not yet set reads as 0. A first click on column 1 therefore sorts ascending, while
  // one on column 0 counts as a repeated click and moves the direction from 0 to 1, descending.
  int direction = read(u"SORT_DIRECTION");
  // Only a repeated click on the same column flips the direction; another column takes over the
  // direction last used in this list.
  if (read(u"SORT_COLUMN") == column) {
    direction = (direction + 1) % 2;
    ::SetPropW(list.m_hWnd, u"SORT_DIRECTION", reinterpret_cast<HANDLE>(static_cast<intptr_t>(direction)));
  }
  ::SetPropW(list.m_hWnd, u"SORT_COLUMN", reinterpret_cast<HANDLE>(static_cast<intptr_t>(column)));
  // The comparison is a static callback that gets only this dialog, so it reads column and
  // direction from members, which must be set before SortItems.
  m_iSortDirection = direction;
  list.SortItems(&CDlgFormularManager::CompareRows, reinterpret_cast<DWORD_PTR>(this));
}

int CALLBACK CDlgFormularManager::CompareRows(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort) {
  auto* self = reinterpret_cast<CDlgFormularManager*>(lParamSort);
  // Views 1 and 2 are trees and have no rows to compare, so items count as equal there.
  if (!self || (self->m_iCurView != 0 && self->m_iCurView != 3)) return 0;
  CListCtrl& list = self->m_iCurView == 0 ? self->m_ListAll : self->m_ListUser;
  auto text = [&](LPARAM data) {
    LVFINDINFO find{};
    find.flags = LVFI_PARAM;
    find.lParam = data;
    const int row = list.FindItem(&find);
    return row >= 0 ? list.GetItemText(row, self->m_iSortColumn) : CString();
  };
  const int c = text(lParam1).Compare(text(lParam2));
  // Direction 0 is ascending; 1 negates the result for descending order.
  return self->m_iSortDirection == 0 ? c : -c;
}

// ---- changes ----

namespace {
// While set, it receives the notices in place of the main frame.
PFN_FormulaNotice g_pfnNotice = nullptr;
}

void SetFormulaNoticeSink(PFN_FormulaNotice pfn) { g_pfnNotice = pfn; }

// Sends a change to the sink if there is one, otherwise to the main frame. With neither, the
// notice is dropped.
void CDlgFormularManager::NotifyViews(int iKind, const CString& StrName) {
  if (g_pfnNotice)
    g_pfnNotice(iKind, StrName);
  else if (CMainFrame* frame = CMainFrame::GetInstance())
    frame->NotifyFormulaChanged(iKind, StrName);
}

void CDlgFormularManager::OnBtnNew() {
  CNewMenu menu;
  if (!menu.CreatePopupMenu()) return;
  for (const T_TypeLook& t : kTypes) menu.AppendMenu(MF_STRING, t.m_nNewCommand, Tr(t.m_pszNewKey, t.m_pszNewText));
  // the items in command order: 123, 124, 125, 126 (index, condition, trade, coloured K-line)
  CNewMenu::SetMenuBkColor(0xF6FAFA);
  CNewMenu::SetMenuBitmapBkColor(0x9A9A9A);
  CNewMenu::SetMenuBorderColor(0xF6FAFA);
  CNewMenu::SetMenuItemSelColor(0x9A9A9A);
  CNewMenu::SetMenuItemSelTextColor(0x000000);
  CNewMenu::SetMenuItemNorTextColor(0x000000);
  CNewMenu::SetMenuItemDisableTextColor(0x000000);
  CRect rc;
  if (CWnd* button = GetDlgItem(kIdNew)) button->GetWindowRect(&rc);
  // The menu opens to the right of the button, level with its top. Its owner is this dialog, so
  // the choice arrives in OnNewCommand.
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL, rc.right, rc.top, this);
  menu.DestroyMenu();
  // The colours above are set on the CNewMenu class, not on this one menu, so the skin's colours
  // are applied again afterwards.
  if (AfxGetApp()) ApplySkinMenuColors();
}

void CDlgFormularManager::OnNewCommand(UINT nId) {
  for (const T_TypeLook& t : kTypes)
    if (t.m_nNewCommand == nId) NewFormula(t.m_eType);
}

// Puts a formula into the user group of the given type and returns the content held by the new
// entry. Null means it was not stored, and callers have to check for that.
CFormularContent* CDlgFormularManager::AddToUserStore(const CFormularContent& Content, E_FormularType eGroupType) {
  CIndexContentXml* user = m_pLib ? m_pLib->GetUserIndex() : nullptr;
  if (!user) return nullptr;
  CIndexGroup* group = nullptr;
  switch (eGroupType) {
    case EFTNormal: group = user->NewGroupIndex(); break;
    case EFTCdtChose: group = user->NewGroupCdtChose(); break;
    case EFTTradeChose: group = user->NewGroupTradeChose(); break;
    case EFTClrKLine: group = user->NewGroupClrKLine(); break;
    default: break;
  }
  if (!group) return nullptr;
  // The subgroup name stays empty for a flat group; otherwise the formula goes into the first
  // subgroup.
  CString sub;
  if (group->HasSubGroups()) {
    CIndexSubGroup* first = group->GetFirstSubGroup();
    if (!first) return nullptr;
    sub = first->m_StrName;
  }
  T_IndexMapPtr* entry = user->Add(group, sub, &Content);
  return entry ? entry->m_pContent : nullptr;
}

// The editor works on a local content, which reaches the user store only after OK. A cancelled
// dialog returns before anything is added.
void CDlgFormularManager::NewFormula(E_FormularType eType) {
  if (!m_pLib) return;
  CFormularContent content;
  content.InitNew();
  content.m_eFormularType = eType;
  // New EFTNormal formulas start out marked as common.
  content.m_bOften = eType == EFTNormal ? TRUE : FALSE;
  CTaiKlineDlgEditScreenStock dlg(m_pLib, &content, nullptr);
  ApplyEditorLook(dlg);
  if (dlg.DoModal() != IDOK) return;
  content.Assign(*dlg.GetFormularContent());
  // a store that refuses the formula (no group to be had, a name taken
  // meanwhile) is said so; nothing is announced then
  if (!AddToUserStore(content, eType)) {
    LgMessageBox(content.m_StrName + u": 公式未能保存.", AppName(), MB_ICONEXCLAMATION);
    return;
  }
  CUserBlockManager::Instance()->Notify(CSubjectUserBlock::EUBUFormula);
  // The name has to be remembered before the refresh, which selects it while rebuilding the rows.
  RememberName(content.m_StrName);
  RefreshAllViews();
}

// Edits the selected formula and saves it where it belongs: in the user store, in an existing
// modified copy, or in a new copy when a system formula is edited for the first time.
void CDlgFormularManager::ModifyFormula() {
  CFormularContent* f = AsFormula(GetSelectedFormula());
  if (!f || !m_pLib) return;
  // Kept apart because f may be overwritten below, while the store lookups and notices still go by
  // this name.
  const CString name = f->m_StrName;
  f->m_bCanRename = FALSE;
  CTaiKlineDlgEditScreenStock dlg(m_pLib, f, nullptr);
  ApplyEditorLook(dlg);
  if (dlg.DoModal() != IDOK) return;
  CFormularContent* edited = dlg.GetFormularContent();
  CIndexContentXml* user = m_pLib->GetUserIndex();
  CIndexContentXml* mod = m_pLib->GetModifyIndex();
  CIndexContentXml* sys = m_pLib->GetSysIndex();
  const E_FormularType type = edited->m_eFormularType;
  bool stored = false;
  if (user && user->Get(name)) {
    f->Assign(*edited);
    stored = user->Modify(f);
  } else if (mod && mod->Get(name)) {
    f->Assign(*edited);
    stored = mod->Modify(f);
  } else if (sys && mod) {
    CString group, sub;
    // The copy is filed under the same group and subgroup names that the system store gives for
    // the original.
    if (sys->GetGroup(name, group, sub)) {
      CFormularContent copy(*edited);
      // These two flags together make the copy restorable: UpdateButtonsFor shows the restore
      // caption for them and DeleteOrRestore removes the copy.
      copy.m_bModify = TRUE;
      copy.m_bSystem = TRUE;
      stored = mod->Add(group, sub, &copy) != nullptr;
    }
  }
  if (!stored) {
    // the views keep drawing what the library still holds
    LgMessageBox(name + u": 公式未能保存.", AppName(), MB_ICONEXCLAMATION);
  } else if (type == EFTNormal) {
    // A change of the formula outranks one of the parameters: if both happened, only kind 2 is
    // sent and not kind 1.
    if (dlg.m_iFormulaChanged)
      NotifyViews(2, name);
    else if (dlg.m_iParamsChanged)
      NotifyViews(1, name);
  } else if (dlg.m_iFormulaChanged || dlg.m_iParamsChanged) {
    // The other types make no such distinction. An edited EFTCdtChose formula sends kind 6 in
    // either case.
    NotifyViews(ChangedKind(type), name);
  }
  RememberName(name);
  RefreshAllViews();
}

void CDlgFormularManager::DeleteOrRestore() {
  CFormularContent* f = AsFormula(GetSelectedFormula());
  if (!f || !m_pLib) return;
  // An unedited system formula has neither a copy to drop nor an entry in the user store.
  if (f->m_bSystem && !f->m_bModify) return;
  const bool restore = f->m_bSystem && f->m_bModify;
  const CString question =
      restore ? Tr(u"dlgformularmanager_766_0", u"确认恢复?") : Tr(u"dlgformularmanager_771_0", u"确认删除?");
  if (LgMessageBox(question, AppName(), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  const CString name = f->m_StrName;
  if (restore) {
    // The clone keeps the type readable for the notice after the modified copy has been removed
    // from its store.
    std::unique_ptr<CFormularContent> clone(f->Clone());
    if (CIndexContentXml* mod = m_pLib->GetModifyIndex()) mod->Del(name);
    // Sent after the removal, so listeners that look the name up no longer meet the edited copy.
    NotifyViews(ChangedKind(clone->m_eFormularType), name);
  } else {
    // Sent before the removal, while the user store still holds the formula.
    NotifyViews(DeletedKind(f->m_eFormularType), name);
    if (CIndexContentXml* user = m_pLib->GetUserIndex()) user->Del(name);
  }
  CUserBlockManager::Instance()->Notify(CSubjectUserBlock::EUBUFormula);
  RefreshAllViews();
}

void CDlgFormularManager::ToggleCommon() {
  CFormularContent* f = AsFormula(GetSelectedFormula());
  if (!f) return;
  if (f->m_bOften)
    f->ReMoveOften();
  else
    f->AddOften();
  // Keeps the toggled formula selected in the current view when the rows and nodes are rebuilt
  // with the new mark.
  RememberName(f->m_StrName);
  RefreshAllViews();
}

void CDlgFormularManager::OnOK() {
  // The choice is read while the list window still exists; it is gone once DoModal returns. With
  // no selection m_pChosen becomes null.
  if (m_iChooseMode) m_pChosen = AsFormula(GetSelectedFormula());
  EndDialog(IDOK);
}

// ---- openers ----

void RunFormulaManager() {
  CDlgFormularManager dlg(nullptr);
  dlg.DoModal();
}

// Returns null when the dialog is cancelled or nothing was selected. Otherwise the caller receives
// a clone that it owns and must delete, separate from the library's content.
CFormularContent* ChooseMainIndexFormula() {
  CDlgFormularManager dlg(nullptr);
  // The mode must be set before DoModal, because OnInitDialog decides from it which views to fill
  // and which buttons to hide.
  dlg.SetChooseMainIndexMode();
  if (dlg.DoModal() != IDOK || !dlg.GetChosenFormula()) return nullptr;
  return dlg.GetChosenFormula()->Clone();
}
