/*
 * Edits the chosen formula's parameters in place, so other holders of the same formula see each
 * committed value at once. The combo box selection decides which formula is edited, and the group
 * number which four of its parameters the edits stand for. Values go from formula to controls in
 * ShowParamGroup and back through CommitParam, which depends on both still being those the edits
 * were filled from. A flat list of the starting values, taken when the formulas are set, serves
 * Cancel.
 */
#include "DlgAlarmFormularNew.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "FormularContent.h"
#include "Language.h"

// clang-format off
BEGIN_MESSAGE_MAP(CDlgAlarmFormularNew, CDialogEx)
END_MESSAGE_MAP()
// clang-format on

CDlgAlarmFormularNew::CDlgAlarmFormularNew(CWnd* pParent) : CDialogEx(IDD, pParent) {}

// Values are stored back to back without formula names: with 3 and 2 parameters, the second
// formula's lie at 3 and 4. OnCancel must walk with the same order and bounds.
void CDlgAlarmFormularNew::SaveValues() {
  m_aSavedValues.clear();
  for (CFormularContent* f : m_aFormulars)
    for (int p = 0; f && p < f->m_iParamNum && p < KMaxFormularParams; ++p) m_aSavedValues.push_back(f->m_aParams[p].m_fDefault);
}

void CDlgAlarmFormularNew::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  for (int s = 0; s < 4; ++s) {
    DDX_Text(pDX, static_cast<int>(kIdCaption[s]), m_aStrCaption[s]);
    DDX_Text(pDX, static_cast<int>(kIdHint[s]), m_aStrHint[s]);
    DDX_Text(pDX, static_cast<int>(kIdValue[s]), m_afValue[s]);
  }
}

BOOL CDlgAlarmFormularNew::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"580");
  FillFormulaBox();
  if (CWnd* box = GetDlgItem(kIdFormulas)) {
    box->SendMessage(CB_SETCURSEL, 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the first formula's parameters are loaded by hand.
    OnFormulaChanged();
    box->SetFocus();
  }
  return TRUE;
}

void CDlgAlarmFormularNew::FillFormulaBox() {
  CWnd* box = GetDlgItem(kIdFormulas);
  if (!box) return;
  box->SendMessage(CB_RESETCONTENT);
  for (CFormularContent* f : m_aFormulars) {
    if (!f) continue;
    CString text;
    text.Format(u"%s - %s", f->m_StrName.GetString(), f->m_StrDesc.GetString());
    // A sorted box may insert anywhere, so the pointer is attached at the returned index; Selected
    // relies on it rather than on the position in m_aFormulars.
    const LRESULT at = box->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    box->SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(f));
  }
  if (box->SendMessage(CB_GETCOUNT) > 0) box->SendMessage(CB_SETCURSEL, 0);
}

CFormularContent* CDlgAlarmFormularNew::Selected() const {
  CWnd* box = GetDlgItem(kIdFormulas);
  const LRESULT at = box ? box->SendMessage(CB_GETCURSEL) : CB_ERR;
  if (at == CB_ERR) return nullptr;
  return reinterpret_cast<CFormularContent*>(box->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(at)));
}

void CDlgAlarmFormularNew::OnFormulaChanged() {
  if (!Selected()) return;
  ShowParamGroup(0);
  CheckRadioButton(kIdGroup0, kIdGroup0 + 3, kIdGroup0);
}

void CDlgAlarmFormularNew::ShowParamGroup(int iGroup) {
  CFormularContent* f = Selected();
  if (iGroup < 0 || iGroup > 3 || !f) return;
  // Slots past the last parameter stay blank, zero and disabled: with 5 parameters, group 1 fills
  // only slot 0.
  for (int s = 0; s < 4; ++s) {
    m_aStrCaption[s].Empty();
    m_aStrHint[s].Empty();
    m_afValue[s] = 0;
    if (CWnd* e = GetDlgItem(kIdValue[s])) e->EnableWindow(FALSE);
  }
  if (f->m_iParamNum <= 0) {
    UpdateData(FALSE);
    return;
  }
  for (int s = 0; s < 4; ++s) {
    const int p = 4 * iGroup + s;
    if (p >= f->m_iParamNum || p >= KMaxFormularParams) break;
    m_aStrCaption[s] = f->m_aParams[p].m_StrName;
    m_aStrHint[s] = f->m_aParams[p].m_StrDesc;
    m_afValue[s] = f->m_aParams[p].m_fDefault;
    if (CWnd* e = GetDlgItem(kIdValue[s])) e->EnableWindow(TRUE);
  }
  m_iParamGroup = iGroup;
  UpdateData(FALSE);
}

void CDlgAlarmFormularNew::CommitParam(int iSlot) {
  CFormularContent* f = Selected();
  if (iSlot < 0 || iSlot > 3 || m_iParamGroup < 0 || m_iParamGroup > 3 || !f) return;
  CString text;
  GetDlgItemText(kIdValue[iSlot], text);
  const std::u16string typedText(text.GetString());
  const std::string narrow(typedText.begin(), typedText.end());
  char* e = nullptr;
  const float typed = narrow.empty() ? 0.f : std::strtof(narrow.c_str(), &e);
  const int p = 4 * m_iParamGroup + iSlot;
  if (p >= f->m_iParamNum || p >= KMaxFormularParams) return;
  // Empty text leaves e null, and trailing characters as in "12x" leave it before the end; both
  // keep the last value.
  float v = e && *e == 0 ? typed : m_afValue[iSlot];  // not a number: the last value stays
  const T_FormularParam& param = f->m_aParams[p];
  // The minimum is applied last, so it wins if the bounds cross. With a maximum of 100, a typed
  // 250 is stored and shown as 100.
  if (param.m_fMax != KFormularParamAbsent) v = std::min(v, param.m_fMax);
  if (param.m_fMin != KFormularParamAbsent) v = std::max(v, param.m_fMin);
  f->m_aParams[p].m_fDefault = v;
  m_afValue[iSlot] = v;
  CString shown;
  shown.Format(u"%g", static_cast<double>(v));
  if (shown != text) SetDlgItemText(kIdValue[iSlot], shown);
}

BOOL CDlgAlarmFormularNew::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (code == BN_CLICKED && id >= kIdGroup0 && id <= kIdGroup0 + 3) {
    // Must precede ShowParamGroup, which overwrites the edits and the group number: slot 2 of
    // group 1 is parameter 6.
    for (int s = 0; s < 4; ++s) CommitParam(s);
    ShowParamGroup(static_cast<int>(id - kIdGroup0));
    return TRUE;
  }
  if (id == kIdFormulas && code == CBN_SELCHANGE) {
    // The box already selects the new formula here, so committing now would write the old edits
    // into it.
    OnFormulaChanged();
    return TRUE;
  }
  if (code == EN_KILLFOCUS)
    for (int s = 0; s < 4; ++s)
      if (id == kIdValue[s]) {
        CommitParam(s);
        return TRUE;
      }
  return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgAlarmFormularNew::OnOK() {
  // Enter can confirm while an edit still has focus, before any EN_KILLFOCUS.
  for (int s = 0; s < 4; ++s) CommitParam(s);
  EndDialog(IDOK);
}

void CDlgAlarmFormularNew::OnCancel() {
  size_t i = 0;
  for (CFormularContent* f : m_aFormulars)
    for (int p = 0; f && p < f->m_iParamNum && p < KMaxFormularParams && i < m_aSavedValues.size(); ++p)
      f->m_aParams[p].m_fDefault = m_aSavedValues[i++];
  EndDialog(IDCANCEL);
}
