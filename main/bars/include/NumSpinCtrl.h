// A spin button that steps a floating-point value shown in its buddy edit:
// the button's integer range maps onto minimum..maximum in at most 32767
// positions. UI thread only.
#pragma once

#include "AfxWin.h"

class CNumSpinCtrl : public CSpinButtonCtrl {
 public:
  static constexpr int kMaxPositions = 0x7FFF;

  CNumSpinCtrl();

  void SetRangeAndDelta(double dMin, double dMax, double dDelta);
  void GetRangeAndDelta(double& dMin, double& dMax, double& dDelta) const;
  void SetPos(double dValue);
  double GetPos() const;
  void SetDecimalPlaces(int iCount) { m_iDecimals = iCount; }
  int GetDecimalPlaces() const { return m_iDecimals; }
  void SetFormatString(LPCTSTR lpszFormat) { m_StrFormat = lpszFormat ? CString(lpszFormat) : CString(); }
  void SetTrimTrailingZeros(BOOL bTrim) { m_bTrim = bTrim; }
  int GetPositionCount() const { return m_iPositions; }
  // The text the buddy shows for a value.
  CString FormatValue(double dValue) const;

 protected:
  void PreSubclassWindow() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  void SetIntPos(double dValue);
  void SetValueText(double dValue);

  double m_dMin = 0;
  double m_dMax = 100;
  double m_dDelta = 1;
  int m_iPositions = 100;
  int m_iDecimals = -1;
  CString m_StrFormat;
  BOOL m_bTrim = TRUE;
  TCHAR m_chDecimal = u'.';
};
