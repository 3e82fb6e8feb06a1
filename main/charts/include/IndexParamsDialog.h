// The parameters of one indicator shown on a chart: name, minimum, maximum,
// default and explanation of up to 16 parameters, four to a tab page.
// "修改" writes the values into the chart's own copy of the formula, "设为缺省"
// into the library's formula and its store, so that new charts use them.
// Every parameter is range-checked when applied, whichever page it is on.
// UI thread; one modal run.
#pragma once

#include "AfxCtrl.h"
#include "DialogEx.h"
#include "FloatEdit.h"
#include "FormularContent.h"
#include "TabCtrl.h"

enum : UINT { IDD_INDEX_PARAMS = 283 };

class CIndexParamsDialog : public CDialogEx {
 public:
  CIndexParamsDialog(CFormularContent* pLibContent, CFormularContent* pShownContent, CWnd* pParent = nullptr);
  ~CIndexParamsDialog() override;

  // 0 cancelled, 1 parameters modified, 2 set as default.
  int GetResult() const { return m_iResult; }

  // One parameter as the dialog edits it.
  struct T_Param {
    CString m_StrName;
    CString m_StrExplain;
    float m_fMax = KFormularParamAbsent;
    float m_fMin = KFormularParamAbsent;
    float m_fDefault = KFormularParamAbsent;
  };
  struct T_ParamData {
    CString m_StrName;
    int m_iCount = 0;
    T_Param m_aParams[KMaxFormularParams];
  };
  // The control ids of a page: 4 rows of name, minimum, maximum, default
  // and explanation.
  static const UINT kControls[4][5];
  enum E_Column { ECName = 0, ECMin, ECMax, ECDefault, ECExplain };

  // The text a value shows: empty for an absent value, else up to four
  // decimals without trailing zeros.
  static CString ValueText(float fValue);
  // A value as applied: within the range, and a default that no formula can
  // compute with (1 or less for "MA" names, 0 or less for others) raised.
  static float ClampDefault(const CString& StrFormula, float fValue, float fMin, float fMax);

  const T_ParamData* GetParamData() const { return m_pData; }
  int GetCurrentPage() const { return m_iPage; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnSetDefault();
  afx_msg void OnSelChangeTab(NMHDR* pNotify, LRESULT* pResult);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 private:
  void SwitchPage(int iPage);
  void SavePage(int iPage);
  void FillPage(int iPage);
  float FieldValue(UINT nId);
  // Applies every parameter (range-checked) to the formula.
  void Apply(CFormularContent* pTarget);

  CFormularContent* m_pLibContent;
  CFormularContent* m_pShownContent;
  T_ParamData* m_pData = nullptr;
  CTabCtrl m_Tab;
  CFloatEdit m_aEdits[4][5];
  int m_iPage = -1;
  int m_bFirstSwitch = 1;
  int m_iResult = 0;
  CBrush m_BrushButton;
};
