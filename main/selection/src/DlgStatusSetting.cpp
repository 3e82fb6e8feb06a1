/*
 * Lets the user pick instruments for status slots kept in groups of four, switch whole groups on
 * or off and choose an interval. Place k of group g sits at index 4 * g + k in both the current
 * and the default array. SetStatusMerchs has to run before the dialog opens, because OnInitDialog
 * fills the controls from those arrays. Changing or restoring a slot writes to the current array
 * at once, while hide flags and interval are taken over in OnOK; GetStatusMerchs then hands the
 * result back.
 */
#include "DlgStatusSetting.h"

#include <vector>

#include "DlgDownLoad.h"
#include "Language.h"
#include "Merch.h"
#include "MessageBoxFront.h"

CDlgStatusSetting::CDlgStatusSetting(CWnd* pParent) : CDialogEx(IDD, pParent) {}

// Both arrays must hold at least kCount entries. If either pointer is null nothing changes, the
// interval included.
void CDlgStatusSetting::SetStatusMerchs(const T_StatusMerch* pCurrent, const T_StatusMerch* pDefaults, int iInterval) {
  if (!pCurrent || !pDefaults) return;
  for (int i = 0; i < kCount; ++i) {
    m_aCurrent[i] = pCurrent[i];
    m_aDefaults[i] = pDefaults[i];
  }
  // An interval outside 1 to kMaxInterval becomes 1, so that m_iInterval - 1 is a valid combo row
  // in OnInitDialog.
  m_iInterval = iInterval >= 1 && iInterval <= kMaxInterval ? iInterval : 1;
}

void CDlgStatusSetting::GetStatusMerchs(T_StatusMerch* pOut, int& iInterval) const {
  if (!pOut) return;
  for (int i = 0; i < kCount; ++i) pOut[i] = m_aCurrent[i];
  iInterval = m_iInterval;
}

BOOL CDlgStatusSetting::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"745");
  for (int g = 0; g < kGroups; ++g) {
    bool hidden = false;
    // One hidden entry is enough to show the whole group as off; group 1 looks at entries 4 to 7.
    for (int k = 0; k < 4; ++k) hidden = hidden || m_aCurrent[4 * g + k].m_iHide != 0;
    m_aGroupOn[g] = hidden ? 0 : 1;
    CheckDlgButton(CheckId(g), m_aGroupOn[g] ? BST_CHECKED : BST_UNCHECKED);
    FillGroup(g, 0);
    EnableGroup(g);
  }
  if (auto* interval = static_cast<CComboBox*>(GetDlgItem(kIdInterval))) {
    for (int s = 1; s <= kMaxInterval; ++s) {
      CString text;
      text.Format(u"%d", s);
      interval->AddString(text);
    }
    interval->SetCurSel(m_iInterval - 1);
  }
  return TRUE;
}

void CDlgStatusSetting::FillGroup(int g, int iSelect) {
  CComboBox* list = GroupList(g);
  if (!list) return;
  list->ResetContent();
  for (int k = 0; k < 4; ++k) {
    CString text;
    text.Format(u"%s", m_aCurrent[4 * g + k].m_StrName.GetString());
    list->AddString(text);
  }
  list->SetCurSel(iSelect);
  ShowDefaultName(g);
}

void CDlgStatusSetting::ShowDefaultName(int g) {
  CComboBox* list = GroupList(g);
  const int sel = list ? list->GetCurSel() : -1;
  // GetCurSel gives -1 without a selection, which would otherwise index into the group before.
  if (sel < 0 || sel > 3) return;
  m_aDefaultName[g] = m_aDefaults[4 * g + sel].m_StrName;
  SetDlgItemText(FieldId(g), m_aDefaultName[g]);
}

void CDlgStatusSetting::EnableGroup(int g) {
  const BOOL on = m_aGroupOn[g] ? TRUE : FALSE;
  for (UINT id : {ListId(g), ModifyId(g), LabelId(g), FieldId(g), RestoreId(g)})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
}

void CDlgStatusSetting::ModifySlot(int iGroup) {
  std::vector<CMerch*> chosen;
  if (!ChooseMerchsByDialog(chosen, 0, nullptr, this) || chosen.size() != 1 || !chosen[0]) return;
  CComboBox* list = GroupList(iGroup);
  const int sel = list ? list->GetCurSel() : -1;
  if (sel < 0 || sel > 3) return;
  CMerch* merch = chosen[0];
  T_StatusMerch& entry = m_aCurrent[4 * iGroup + sel];
  entry.m_StrName = merch->m_StrMerchName;
  entry.m_iMarket = merch->m_iMarketId;
  entry.m_StrCode = merch->m_StrMerchCode;
  entry.m_pMerch = merch;
  // The combo holds copies of the names, so it is refilled; passing sel keeps the same slot
  // selected.
  FillGroup(iGroup, sel);
}

void CDlgStatusSetting::RestoreSlot(int iGroup) {
  CComboBox* list = GroupList(iGroup);
  const int sel = list ? list->GetCurSel() : -1;
  if (sel < 0 || sel > 3) return;
  m_aCurrent[4 * iGroup + sel] = m_aDefaults[4 * iGroup + sel];
  FillGroup(iGroup, sel);
}

void CDlgStatusSetting::ToggleGroup(int iGroup) {
  // Here the box has not changed yet, unlike on a click, so flag and box are both set.
  m_aGroupOn[iGroup] = m_aGroupOn[iGroup] ? 0 : 1;
  CheckDlgButton(CheckId(iGroup), m_aGroupOn[iGroup] ? BST_CHECKED : BST_UNCHECKED);
  EnableGroup(iGroup);
}

BOOL CDlgStatusSetting::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  for (int g = 0; g < kGroups; ++g) {
    if (id == ModifyId(g) && code == BN_CLICKED) return ModifySlot(g), TRUE;
    if (id == RestoreId(g) && code == BN_CLICKED) return RestoreSlot(g), TRUE;
    if (id == CheckId(g) && code == BN_CLICKED) {
      // the box ticks itself: the flag follows it
      m_aGroupOn[g] = IsDlgButtonChecked(CheckId(g)) == BST_CHECKED ? 1 : 0;
      EnableGroup(g);
      return TRUE;
    }
    if (id == ListId(g) && code == CBN_SELCHANGE) return ShowDefaultName(g), TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgStatusSetting::OnOK() {
  bool any = false;
  for (int g = 0; g < kGroups; ++g) any = any || m_aGroupOn[g];
  if (!any) {
    LgMessageBox(CLanguage::GetInistance().TranslateText(u"DlgStatusSetting_0_0", u"必须选择一组商品！"), CString(), 0);
    return;
  }
  auto* interval = static_cast<CComboBox*>(GetDlgItem(kIdInterval));
  // Row 4 means 5. Without a selection the sum is 0, and the next line turns that into 1.
  const int seconds = (interval ? interval->GetCurSel() : -1) + 1;
  m_iInterval = seconds >= 1 && seconds <= kMaxInterval ? seconds : 1;
  for (int g = 0; g < kGroups; ++g)
    for (int k = 0; k < 4; ++k) m_aCurrent[4 * g + k].m_iHide = m_aGroupOn[g] ? 0 : 1;
  CDialogEx::OnOK();
}
