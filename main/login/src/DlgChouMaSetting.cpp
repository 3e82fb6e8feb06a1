#include "DlgChouMaSetting.h"

#include <cstdio>

#include "Language.h"
#include "MessageBoxFront.h"
#include "WinApp.h"

namespace {
T_ChouMaParam& Param() {
  static T_ChouMaParam s_param;
  return s_param;
}

// One float read with "%f" from the whole text; false when none was read.
bool ReadFloat(const CString& StrText, float& fValue) {
  return std::sscanf(qtstr::ToUtf8(StrText).c_str(), "%f", &fValue) == 1;
}
}  // namespace

static T_ChouMaParamHooks& Hooks() {
  static T_ChouMaParamHooks s_hooks;
  return s_hooks;
}
static bool s_bParamRead = false;

const T_ChouMaParam& GetChouMaParam() {
  if (!s_bParamRead && Hooks().pfnLoad) {
    s_bParamRead = true;
    Hooks().pfnLoad(Param());
  }
  return Param();
}
void SetChouMaParam(const T_ChouMaParam& p) {
  Param() = p;
  if (Hooks().pfnChanged) Hooks().pfnChanged(Param());
}
void SetChouMaParamHooks(const T_ChouMaParamHooks& h) { Hooks() = h; }

void InsertChouMaPeriod(std::vector<int32_t>& aPeriods, int32_t iPeriod) {
  for (auto it = aPeriods.begin(); it != aPeriods.end(); ++it) {
    if (*it == iPeriod) return;
    if (*it > iPeriod) {
      aPeriods.insert(it, iPeriod);
      return;
    }
  }
  aPeriods.push_back(iPeriod);
}

BEGIN_MESSAGE_MAP(CDlgChouMaSetting, CDialogEx)
ON_BN_CLICKED(1104, OnAdd)
ON_BN_CLICKED(1029, OnDelete)
ON_NOTIFY(TCN_SELCHANGE, 1000, OnSelchangeTab)
END_MESSAGE_MAP()

CDlgChouMaSetting::CDlgChouMaSetting(CWnd* pParent) : CDialogEx(IDD_CHOUMA_SETTING, pParent) {}

BOOL CDlgChouMaSetting::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"516");
  m_ListPeriods.SubclassDlgItem(1048, this);
  m_TabCtrl.SubclassDlgItem(1000, this);
  m_Param = GetChouMaParam();
  CheckRadioButton(1349, 1350, m_Param.iAlgorithm == 0 ? 1349 : 1350);
  CString text;
  text.Format(u"%f", m_Param.fDecay);
  SetDlgItemText(1351, text);
  text.Format(u"%f", m_Param.fDefaultTurnover * 100);
  SetDlgItemText(1352, text);
  SetDlgItemText(1353, u"40");
  m_TabCtrl.InsertItem(0, LgTranslateText(u"DlgChouMaSetting_68_0", u"远期成本分布"));
  m_TabCtrl.InsertItem(1, LgTranslateText(u"DlgChouMaSetting_69_0", u"近期成本分布"));
  SelectTab(0);
  return TRUE;
}

void CDlgChouMaSetting::SelectTab(int iTab) {
  m_TabCtrl.SetCurSel(iTab);
  FillList();
}

void CDlgChouMaSetting::OnSelchangeTab(NMHDR*, LRESULT* pResult) {
  FillList();
  if (pResult) *pResult = 0;
}

void CDlgChouMaSetting::FillList() {
  m_ListPeriods.ResetContent();
  const bool near = m_TabCtrl.GetCurSel() == 1;
  const CString format = near ? LgTranslateText(u"DlgChouMaSetting_146_0", u"%d日内成本")
                              : LgTranslateText(u"DlgChouMaSetting_153_0", u"%d日前成本");
  for (int32_t days : CurrentPeriods()) {
    CString item;
    item.Format(format, days);
    const int i = m_ListPeriods.AddString(item);
    m_ListPeriods.SetItemData(i, static_cast<DWORD_PTR>(days));
  }
}

void CDlgChouMaSetting::Refuse(UINT nEdit, const CString& StrText) {
  LgPromptBox(StrText, MB_ICONEXCLAMATION);
  if (CWnd* edit = GetDlgItem(nEdit)) {
    edit->SetFocus();
    edit->SendMessage(EM_SETSEL, 0, -1);
  }
}

void CDlgChouMaSetting::OnAdd() {
  CString text;
  GetDlgItemText(1353, text);
  const int period = _wtoi(text);
  if (period < kMinPeriod || period > kMaxPeriod) {
    CString prompt;
    prompt.Format(LgTranslateText(u"DlgChouMaSetting_229_0", u"周期必须填入 %d--%d 之内的值"), kMinPeriod, kMaxPeriod);
    Refuse(1353, prompt);
    return;
  }
  InsertChouMaPeriod(CurrentPeriods(), period);
  FillList();
}

void CDlgChouMaSetting::OnDelete() {
  const int sel = m_ListPeriods.GetCurSel();
  if (sel < 0) return;
  const auto days = static_cast<int32_t>(m_ListPeriods.GetItemData(sel));
  auto& list = CurrentPeriods();
  for (auto it = list.begin(); it != list.end(); ++it)
    if (*it == days) {
      list.erase(it);
      break;
    }
  FillList();
}

void CDlgChouMaSetting::OnOK() {
  CString text;
  float decay = 0;
  GetDlgItemText(1351, text);
  if (!ReadFloat(text, decay) || decay < 0.1f || decay > 10.0f) {
    CString prompt;
    prompt.Format(LgTranslateText(u"DlgChouMaSetting_249_0", u"历史衰减系数必须填入 %0.1f--%0.1f 之内的值"), 0.1, 10.0);
    Refuse(1351, prompt);
    return;
  }
  float turnover = 0;
  GetDlgItemText(1352, text);
  if (!ReadFloat(text, turnover) || turnover < 0.0f || turnover > 99.9f) {
    CString prompt;
    prompt.Format(LgTranslateText(u"DlgChouMaSetting_271_0", u"默认换手率必须填入 %0.1f--%0.1f%% 之内的值"), 0.0, 99.9);
    Refuse(1352, prompt);
    return;
  }
  m_Param.fDecay = decay;
  m_Param.fDefaultTurnover = turnover / 100;
  m_Param.iAlgorithm = IsDlgButtonChecked(1349) ? 0 : 1;
  CDialogEx::OnOK();
}

int RunChouMaSetting() {
  CDlgChouMaSetting dlg(AfxGetMainWnd());
  if (dlg.DoModal() != IDOK) return 0;
  SetChouMaParam(dlg.GetParam());
  return 1;
}
