/*
 * Shows the formulas of one type in a single-column list, the system group first and the user
 * group after it, and keeps the one picked for the caller. The mode given to the constructor is
 * cast directly to the formula type and also selects the row pictures. Fill stores a formula's
 * pointer in its row's item data, and SelectedItem turns the selected row back into that pointer
 * for the explanation text and for OnOK. The dialog frees none of these formulas, so the rows and
 * m_pSelected are borrowed pointers.
 */
#include "DlgColorKLine.h"

#include "FormulaLib.h"
#include "LoginPictures.h"

namespace {

constexpr UINT kList = 1091, kExplain = 1164;

// The pictures of the two groups of a mode: system, user.
struct T_ModeImages {
  int iSystem, iUser;
};
T_ModeImages ImagesOf(int iMode) { return iMode == 3 ? T_ModeImages{18, 19} : T_ModeImages{7, 8}; }

// A group's formulas in the store's order (subgroups one after another).
std::vector<CFormularContent*> GroupFormulas(const CIndexContentXml* pStore, E_FormularType eType) {
  // A null store or a type without a group gives an empty vector, so Fill can loop over the result
  // without checks.
  std::vector<CFormularContent*> out;
  const CIndexGroup* group = pStore ? pStore->GetGroupByType(eType) : nullptr;
  if (!group) return out;
  // With subgroups, the formulas held directly by the group are not added.
  if (group->HasSubGroups())
    for (const auto& sub : group->m_aSubGroups)
      out.insert(out.end(), sub->m_aFormulars.begin(), sub->m_aFormulars.end());
  else
    out = group->m_aFormulars;
  return out;
}

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CDlgColorKLine, CDialogEx)
  ON_NOTIFY(NM_CLICK, kList, OnClickList)
  ON_NOTIFY(NM_DBLCLK, kList, OnDblClickList)
END_MESSAGE_MAP()
// clang-format on

CDlgColorKLine::CDlgColorKLine(int iMode, CWnd* pParent)
    : CDialogEx(IDD_COLOR_KLINE, pParent), m_pLib(CFormulaLib::instance()), m_iMode(iMode) {}

void CDlgColorKLine::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, kList, m_List);
}

BOOL CDlgColorKLine::OnInitDialog() {
  CDialogEx::OnInitDialog();
  RegisterLoginPictures();
  // The bitmap is cut into pictures 16 pixels wide with white as the transparent colour. The
  // picture indexes from ImagesOf count within this strip.
  m_Images.Create(472, 16, 1, RGB(255, 255, 255));
  m_List.SetImageList(&m_Images, LVSIL_SMALL);
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  CRect rc;
  m_List.GetClientRect(&rc);
  m_List.InsertColumn(0, u"", LVCFMT_LEFT, rc.Width());
  Fill();
  // With the first row selected from the start, OK returns a formula even if the user never clicks
  // the list.
  if (m_List.GetItemCount() > 0) {
    m_List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_List.SetSelectionMark(0);
  }
  m_List.SetFocus();
  return FALSE;  // the list has the focus
}

void CDlgColorKLine::Append(CFormularContent* pFormula, int iImage) {
  if (!pFormula) return;
  const int row = m_List.InsertItem(m_List.GetItemCount(), pFormula->m_StrName, iImage);
  // InsertItem returns the row really used, or -1 on failure, so the pointer is attached to that
  // row and not to the count passed in.
  if (row >= 0) m_List.SetItemData(row, reinterpret_cast<DWORD_PTR>(pFormula));
}

void CDlgColorKLine::Fill() {
  m_List.DeleteAllItems();
  if (!m_pLib) return;
  const auto type = static_cast<E_FormularType>(m_iMode);
  const T_ModeImages images = ImagesOf(m_iMode);
  for (CFormularContent* p : GroupFormulas(m_pLib->GetSysIndex(), type)) {
    // a system formula the user modified shows as modified
    T_IndexMapPtr* modified = m_pLib->GetModifyIndex() ? m_pLib->GetModifyIndex()->Get(p->m_StrName) : nullptr;
    // The modified formula's own pointer goes into the row, so explanation and result come from
    // it, while the picture stays that of the system group.
    Append(modified && modified->m_pContent ? modified->m_pContent : p, images.iSystem);
  }
  for (CFormularContent* p : GroupFormulas(m_pLib->GetUserIndex(), type)) Append(p, images.iUser);
}

CFormularContent* CDlgColorKLine::SelectedItem() const {
  const int row = m_List.GetNextItem(-1, LVNI_SELECTED);
  return row < 0 ? nullptr : reinterpret_cast<CFormularContent*>(m_List.GetItemData(row));
}

void CDlgColorKLine::OnClickList(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  if (CFormularContent* p = SelectedItem()) SetDlgItemText(kExplain, p->m_StrExplain);
}

void CDlgColorKLine::OnDblClickList(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  OnOK();
}

void CDlgColorKLine::OnOK() {
  // Kept in a member because the list can no longer be asked once DoModal has returned. It is null
  // when no row is selected.
  m_pSelected = SelectedItem();
  CDialogEx::OnOK();
}
