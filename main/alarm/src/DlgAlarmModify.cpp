#include "DlgAlarmModify.h"

#include "DlgAlarmNew.h"
#include "Language.h"
#include "MainFrm.h"
#include "MessageBoxFront.h"
#include "QintorDoc.h"

// clang-format off
BEGIN_MESSAGE_MAP(CDlgAlarmModify, CDialogEx)
  ON_BN_CLICKED(CDlgAlarmModify::kIdAllSettings, OnAllSettings)
END_MESSAGE_MAP()
// clang-format on

CDlgAlarmModify::CDlgAlarmModify() : CDialogEx(IDD, nullptr) {}

void CDlgAlarmModify::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, kIdUpper, m_fUpperBreak);
  DDX_Text(pDX, kIdLower, m_fLowerBreak);
  DDX_Text(pDX, kIdRise, m_fRisePercent);
  DDX_Text(pDX, kIdTurnover, m_fTurnoverPercent);
  DDX_Check(pDX, kIdCross, m_iCrossAlarm);
}

BOOL CDlgAlarmModify::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"536");
  m_fUpperBreak = m_Conditions.m_fPriceUp;
  m_fLowerBreak = m_Conditions.m_fPriceDown;
  m_fRisePercent = m_Conditions.m_fRiseRate;
  m_fTurnoverPercent = m_Conditions.m_fChangeHand;
  m_iCrossAlarm = m_Conditions.m_fTrendCross == 1.f ? 1 : 0;
  for (UINT id : {kIdRise, kIdTurnover})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(TRUE);
  UpdateData(FALSE);
  return TRUE;
}

// The rule reads the numbers as edited: a new alarm with the lower break
// above the upper one is refused as a changed one is. A 0 leaves its break
// off, so a lower break alone (or an upper one alone) is taken.
CString CDlgAlarmModify::Validate() {
  if (m_fUpperBreak == 0.f || m_fLowerBreak == 0.f) return CString();
  if (m_fLowerBreak < m_fUpperBreak) return CString();
  return u"上破价必须大于下破价";
}

void CDlgAlarmModify::OnOK() {
  if (!UpdateData(TRUE)) return;
  const CString refused = Validate();
  if (!refused.IsEmpty()) {
    CWinApp* app = AfxGetApp();
    LgMessageBox(refused, app && app->m_pszAppName ? CString(app->m_pszAppName) : CString(), MB_ICONEXCLAMATION);
    return;
  }
  m_Conditions.m_fPriceUp = m_fUpperBreak;
  m_Conditions.m_fPriceDown = m_fLowerBreak;
  m_Conditions.m_fRiseRate = m_fRisePercent;
  m_Conditions.m_fChangeHand = m_fTurnoverPercent;
  m_Conditions.m_fTrendCross = m_iCrossAlarm ? 1.f : 0.f;
  EndDialog(IDOK);
}

void CDlgAlarmModify::OnAllSettings() {
  CDlgAlarmNew* popup = CDlgAlarmNew::GetFramePopup(false);
  if (!popup || !popup->GetSafeHwnd()) return;
  popup->ShowWindow(popup->IsWindowVisible() ? SW_HIDE : SW_SHOW);
  PostMessage(WM_CLOSE);
}

bool CDlgAlarmModify::EditMerchAlarm(CMerch* pMerch) {
  CQintorDoc* doc = GetAppDocument();
  CAlarmCenterNew* alarms = doc ? doc->m_pAlarmCenter : nullptr;
  if (!pMerch || !alarms) return false;
  CDlgAlarmModify dlg;
  CAlarmConditions held;
  const bool had = alarms->GetMerchFixAlarms(pMerch, held);
  if (had) dlg.SetConditions(held);
  if ((s_fnRunner ? s_fnRunner(dlg) : dlg.DoModal()) != IDOK) return false;
  CAlarmConditions edited;
  dlg.GetConditions(edited);
  edited.m_fFallRate = held.m_fFallRate;  // the editor has no fall field
  const bool stored = had ? alarms->ModifyMerchAlarms(pMerch, edited) : alarms->AddMerchAlarms(pMerch, edited);
  alarms->SetAlarmFlag(1);  // before the save: the switch is part of the file
  alarms->ToXml();
  return stored;
}
