#include "DialogSDSetting.h"

#include <algorithm>

#include "IoViewShare.h"
#include "Language.h"
#include "MerchNodeUserData.h"
#include "NodeSequence.h"
#include "SelfDrawCurve.h"

namespace {

constexpr UINT kComboStart = 1047, kComboEnd = 1048, kComboExtra = 1049;
constexpr UINT kEditStart = 1209, kEditEnd = 1210, kEditExtra = 1211;

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CDialogSDSetting, CDialogEx)
  ON_CBN_SELCHANGE(kComboStart, OnSelChangeStart)
  ON_CBN_SELCHANGE(kComboEnd, OnSelChangeEnd)
  ON_CBN_SELCHANGE(kComboExtra, OnSelChangeExtra)
END_MESSAGE_MAP()
// clang-format on

CDialogSDSetting::CDialogSDSetting(CSelfDrawNode* pNode, T_MerchNodeUserData* pData, double fLowest, double fHighest,
                                   CWnd* pParent)
    : CDialogEx(IDD_SELFDRAW_SETTING, pParent),
      m_pNode(pNode),
      m_pData(pData),
      m_fLowest(fLowest),
      m_fHighest(fHighest) {}

int CDialogSDSetting::AnchorCount(int iKind) {
  switch (iKind) {
    case 13:
    case 20:
    case 21:
    case 22: return 1;
    case 2:
    case 3:
    case 16:
    case 17:
    case 18:
    case 19: return 3;
    default: return iKind > 22 ? 3 : 2;
  }
}

void CDialogSDSetting::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, kComboStart, m_ComboStart);
  DDX_Control(pDX, kComboEnd, m_ComboEnd);
  DDX_Control(pDX, kComboExtra, m_ComboExtra);
  DDX_Text(pDX, kEditStart, m_fStart);
  DDX_Text(pDX, kEditEnd, m_fEnd);
  DDX_Text(pDX, kEditExtra, m_fExtra);
}

int CDialogSDSetting::NodeCount() const {
  return m_pData && m_pData->m_pKLinesShow ? m_pData->m_pKLinesShow->GetSize() : 0;
}

uint32_t CDialogSDSetting::NodeTime(int iIndex) const { return m_pData->m_pKLinesShow->GetNodes()[iIndex].m_iID; }

int CDialogSDSetting::FillTimes(CComboBox& Combo, uint32_t uiTime) {
  Combo.ResetContent();
  int selected = -1;
  const int period = m_pData ? static_cast<int>(m_pData->m_eTimeIntervalCompare) : 0;
  for (int i = 0; i < NodeCount(); ++i) {
    const uint32_t t = NodeTime(i);
    Combo.AddString(FormatKLineTimeText(CGmtTime(static_cast<int64_t>(t)), period, TRUE, TRUE));
    if (t == uiTime && selected < 0) selected = i;
  }
  if (selected < 0) selected = 0;
  Combo.SetCurSel(NodeCount() > 0 ? selected : -1);
  return selected;
}

BOOL CDialogSDSetting::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"313");
  if (!m_pNode) return TRUE;
  const int anchors = AnchorCount(m_pNode->m_eType);
  m_bEndEnabled = anchors >= 2;
  m_bExtraEnabled = anchors >= 3;
  m_iStart = FillTimes(m_ComboStart, m_pNode->m_iTime1);
  m_fStart = m_pNode->m_fPrice1;
  if (m_bEndEnabled) {
    m_iEnd = FillTimes(m_ComboEnd, m_pNode->m_iTime2);
    m_fEnd = m_pNode->m_fPrice2;
  }
  if (m_bExtraEnabled) {
    m_iExtra = FillTimes(m_ComboExtra, m_pNode->m_iTime3);
    m_fExtra = m_pNode->m_fPrice3;
  }
  m_ComboEnd.EnableWindow(m_bEndEnabled);
  GetDlgItem(kEditEnd)->EnableWindow(m_bEndEnabled);
  m_ComboExtra.EnableWindow(m_bExtraEnabled);
  GetDlgItem(kEditExtra)->EnableWindow(m_bExtraEnabled);
  UpdateData(FALSE);
  return TRUE;
}

void CDialogSDSetting::OnSelChangeStart() { m_iStart = m_ComboStart.GetCurSel(); }
void CDialogSDSetting::OnSelChangeEnd() { m_iEnd = m_ComboEnd.GetCurSel(); }
void CDialogSDSetting::OnSelChangeExtra() { m_iExtra = m_ComboExtra.GetCurSel(); }

float CDialogSDSetting::Clamped(float fValue) const {
  // the upper bound wins when the opener gives an empty range
  double v = std::max(static_cast<double>(fValue), m_fLowest);
  v = std::min(v, m_fHighest);
  return static_cast<float>(v);
}

void CDialogSDSetting::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (!m_pNode) {
    CDialogEx::OnOK();
    return;
  }
  m_fStart = Clamped(m_fStart);
  m_fEnd = Clamped(m_fEnd);
  m_fExtra = Clamped(m_fExtra);
  const int count = NodeCount();
  auto inside = [count](int i) { return i >= 0 && i < count; };
  m_pNode->m_fPrice1 = m_fStart;
  if (inside(m_iStart)) m_pNode->m_iTime1 = NodeTime(m_iStart);
  if (m_bEndEnabled) {
    m_pNode->m_fPrice2 = m_fEnd;
    if (inside(m_iEnd)) m_pNode->m_iTime2 = NodeTime(m_iEnd);
  }
  if (m_bExtraEnabled) {
    m_pNode->m_fPrice3 = m_fExtra;
    if (inside(m_iExtra)) m_pNode->m_iTime3 = NodeTime(m_iExtra);
  }
  m_pNode->m_bChanged = 1;
  CDialogEx::OnOK();
}
