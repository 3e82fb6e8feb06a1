/*
 * Edits the explanation, minimum, maximum and default of a formula's parameters on four tab pages
 * of four rows. OnInitDialog copies the shown content into m_pData; the pages share one set of
 * controls, so SwitchPage saves the old page into that copy before it fills the next. Nothing
 * reaches a content until Apply, which checks the defaults and writes them. OK applies to the
 * shown content, while the set-default button applies to the library content and then updates one
 * of the formula stores. A handler registered at load time opens the dialog and passes on which of
 * the two was chosen.
 */
#include "IndexParamsDialog.h"

#include <cstdlib>

#include "ChartIndexDialogs.h"
#include "FormulaLib.h"
#include "IndexContentXml.h"
#include "Language.h"
#include "StringHelper.h"
#include "ViewFrameHost.h"

// clang-format off
const UINT CIndexParamsDialog::kControls[4][5] = {
  {1068, 1038, 1034, 1043, 1048},
  {1024, 1039, 1037, 1044, 1049},
  {1026, 1040, 1033, 1045, 1050},
  {1032, 1042, 1036, 1046, 1051},
};

BEGIN_MESSAGE_MAP(CIndexParamsDialog, CDialogEx)
  ON_BN_CLICKED(3, OnSetDefault)
  ON_NOTIFY(TCN_SELCHANGE, 1000, OnSelChangeTab)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()
// clang-format on

namespace {

// Returns 0 when cancelled, 1 after OK and 2 after set default. Both buttons end in
// CDialogEx::OnOK, so DoModal gives IDOK for either and GetResult tells them apart.
int ShowIndexParamsDialog(CFormularContent& LibContent, CFormularContent& OwnContent) {
  CWnd* parent = CViewFrameHost::Get() ? CViewFrameHost::Get()->GetMDIFrame() : nullptr;
  CIndexParamsDialog dlg(&LibContent, &OwnContent, parent);
  if (dlg.DoModal() != IDOK) return 0;
  return dlg.GetResult();
}

// The chart's indicator action opens this dialog in the running program.
const bool g_bParamsDialogInstalled = [] {
  CChartIndexDialogs::SetParamsHandler(&ShowIndexParamsDialog);
  return true;
}();

}  // namespace

CIndexParamsDialog::CIndexParamsDialog(CFormularContent* pLibContent, CFormularContent* pShownContent, CWnd* pParent)
    : CDialogEx(IDD_INDEX_PARAMS, pParent), m_pLibContent(pLibContent), m_pShownContent(pShownContent) {}

// Only the working copy belongs to the dialog; the two contents are the caller's and must outlive
// it.
CIndexParamsDialog::~CIndexParamsDialog() { delete m_pData; }

CString CIndexParamsDialog::ValueText(float fValue) {
  if (fValue == KFormularParamAbsent) return CString();
  CString s;
  s.Format(u"%.4f", double(fValue));
  s.TrimRight(u'0');
  s.TrimRight(u'.');
  return s;
}

// Brings the value into the range first, then replaces values too small to compute with. With a
// range of 0 to 100 a 0 becomes 1; for a name containing MA, a range of 1 to 250 turns 1 into 2.
float CIndexParamsDialog::ClampDefault(const CString& StrFormula, float fValue, float fMin, float fMax) {
  float v = fValue;
  if (v < fMin) v = fMin;
  if (v > fMax) v = fMax;
  CString upper = StrFormula;
  upper.MakeUpper();
  // A substring test on the upper-cased name, so "MACD" and "ema" take this branch too.
  if (upper.Find(u"MA") >= 0) {
    if (v <= 1) v = fMin > 1 ? fMin : 2;
  } else if (v <= 0) {
    v = fMin > 0 ? fMin : 1;
  }
  return v;
}

void CIndexParamsDialog::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, 1000, m_Tab);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c) DDX_Control(pDX, static_cast<int>(kControls[r][c]), m_aEdits[r][c]);
}

BOOL CIndexParamsDialog::OnInitDialog() {
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"283");
  CString title;
  title.Format(LgConvertTS(u"调整指标参数[%s]"), m_pShownContent ? m_pShownContent->m_StrName.GetString() : u"");
  m_pData = new T_ParamData;
  if (m_pShownContent) {
    m_pData->m_StrName = m_pShownContent->m_StrName;
    // Keeps the count within the fixed parameter arrays, whatever the content claims.
    m_pData->m_iCount = std::clamp(static_cast<int>(m_pShownContent->m_iParamNum), 0, KMaxFormularParams);
    for (int i = 0; i < m_pData->m_iCount; ++i) {
      const T_FormularParam& p = m_pShownContent->m_aParams[i];
      T_Param& d = m_pData->m_aParams[i];
      d.m_StrName = p.m_StrName;
      d.m_StrExplain = p.m_StrDesc;
      d.m_fMax = p.m_fMax;
      d.m_fMin = p.m_fMin;
      // the value the chart computes with, where it has one
      d.m_fDefault = i < m_pShownContent->m_aDefaultVals.GetSize() ? m_pShownContent->m_aDefaultVals[i] : p.m_fDefault;
    }
  }
  // The base call runs DoDataExchange, which binds m_Tab and the edits; the tab must not be used
  // before it.
  CDialogEx::OnInitDialog();
  SetWindowText(title);
  const char16_t* pages[] = {u"参数1-4", u"参数5-8", u"参数9-12", u"参数13-16"};
  for (int i = 0; i < 4; ++i) m_Tab.InsertItem(i, LgConvertTS(pages[i]));
  m_Tab.SetCurSel(0);
  // No page is shown yet; with 0 here SwitchPage(0) would take the page as already shown and leave
  // it unfilled.
  m_iPage = -1;
  SwitchPage(0);
  return TRUE;
}

// Text that does not start with a number, an empty field included, reads as 0.
float CIndexParamsDialog::FieldValue(UINT nId) {
  CString s;
  GetDlgItemText(static_cast<int>(nId), s);
  return static_cast<float>(std::atof(qtstr::ToUtf8(s).c_str()));
}

void CIndexParamsDialog::SavePage(int iPage) {
  if (!m_pData || iPage < 0) return;
  for (int r = 0; r < 4; ++r) {
    // Row r of page p holds parameter 4p + r: the third row of the second page is 4 * 1 + 2 = 6,
    // the seventh parameter.
    const int i = 4 * iPage + r;
    if (i >= m_pData->m_iCount) break;
    T_Param& p = m_pData->m_aParams[i];
    CString s;
    GetDlgItemText(static_cast<int>(kControls[r][ECName]), p.m_StrName);
    GetDlgItemText(static_cast<int>(kControls[r][ECExplain]), p.m_StrExplain);
    p.m_fMin = FieldValue(kControls[r][ECMin]);
    p.m_fMax = FieldValue(kControls[r][ECMax]);
    p.m_fDefault = FieldValue(kControls[r][ECDefault]);
  }
}

void CIndexParamsDialog::FillPage(int iPage) {
  for (int r = 0; r < 4; ++r) {
    const int i = 4 * iPage + r;
    if (m_pData && i < m_pData->m_iCount) {
      const T_Param& p = m_pData->m_aParams[i];
      SetDlgItemText(static_cast<int>(kControls[r][ECName]), p.m_StrName);
      if (!p.m_StrExplain.IsEmpty()) SetDlgItemText(static_cast<int>(kControls[r][ECExplain]), p.m_StrExplain);
      SetDlgItemText(static_cast<int>(kControls[r][ECMin]), ValueText(p.m_fMin));
      SetDlgItemText(static_cast<int>(kControls[r][ECMax]), ValueText(p.m_fMax));
      SetDlgItemText(static_cast<int>(kControls[r][ECDefault]), ValueText(p.m_fDefault));
    } else {
      // Rows past the last parameter are blanked, or they would still show the page before.
      for (int c = 0; c < 5; ++c) SetDlgItemText(static_cast<int>(kControls[r][c]), u"");
    }
  }
}

void CIndexParamsDialog::SwitchPage(int iPage) {
  if (iPage == m_iPage || !m_pData) return;
  // On the first switch the controls hold nothing yet, so there is no page to save.
  if (m_bFirstSwitch)
    m_bFirstSwitch = 0;
  else
    SavePage(m_iPage);
  FillPage(iPage);
  m_iPage = iPage;
}

void CIndexParamsDialog::OnSelChangeTab(NMHDR*, LRESULT* pResult) {
  SwitchPage(m_Tab.GetCurSel());
  if (pResult) *pResult = 0;
}

// Writes the working copy into the target. The loop ends at the smaller of the two parameter
// counts, since the library content may have fewer than the shown one. An edited name stays in the
// working copy and is not written.
void CIndexParamsDialog::Apply(CFormularContent* pTarget) {
  if (!pTarget || !m_pData) return;
  UpdateData(TRUE);
  // The shown page has not been saved by a tab change, so its latest typing is fetched here.
  SavePage(m_Tab.GetCurSel());
  // every parameter is checked, not only the page shown
  for (int i = 0; i < m_pData->m_iCount && i < pTarget->m_iParamNum; ++i) {
    T_Param& p = m_pData->m_aParams[i];
    p.m_fDefault = ClampDefault(pTarget->m_StrName, p.m_fDefault, p.m_fMin, p.m_fMax);
    T_FormularParam& t = pTarget->m_aParams[i];
    t.m_StrDesc = p.m_StrExplain;
    t.m_fMin = p.m_fMin;
    t.m_fMax = p.m_fMax;
    t.m_fDefault = p.m_fDefault;
  }
  // Comes last, once the new defaults stand in m_aParams.
  pTarget->InitDefaultValArray();
}

void CIndexParamsDialog::OnOK() {
  m_iResult = 1;
  Apply(m_pShownContent);
  CDialogEx::OnOK();
}

// Changes the library content and leaves the shown one alone. The stores are tried in order: a
// formula in the user store is changed there, else one in the modify store, and a system formula
// found in neither is added to the modify store. The next time, that entry is found and changed in
// place.
void CIndexParamsDialog::OnSetDefault() {
  m_iResult = 2;
  Apply(m_pLibContent);
  if (CFormularContent* t = m_pLibContent)
    if (CFormulaLib* lib = CFormulaLib::instance()) {
      CIndexContentXml* user = lib->GetUserIndex();
      CIndexContentXml* modify = lib->GetModifyIndex();
      CIndexContentXml* sys = lib->GetSysIndex();
      CString group, sub;
      if (user && user->Get(t->m_StrName))
        user->Modify(t);
      else if (modify && modify->Get(t->m_StrName))
        modify->Modify(t);
      else if (sys && modify && sys->GetGroup(t->m_StrName, group, sub)) {
        // The copy carries the modified mark, so the library content itself stays unmarked.
        CFormularContent copy(*t);
        copy.m_bModify = TRUE;
        modify->Add(group, sub, &copy);
      }
    }
  CDialogEx::OnOK();
}

HBRUSH CIndexParamsDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH h = CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
  if (nCtlColor == CTLCOLOR_BTN) {
    // Created at the first request and then reused; the member owns the brush, which must stay
    // valid after the handler returns it.
    if (!m_BrushButton.GetSafeHandle()) m_BrushButton.CreateSolidBrush(GetBackColor());
    return static_cast<HBRUSH>(m_BrushButton.GetSafeHandle());
  }
  return h;
}
