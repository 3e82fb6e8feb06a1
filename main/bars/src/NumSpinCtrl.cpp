/*
 * Gives the native spin button a range and step in doubles. The buddy window's text holds the real
 * value: GetPos parses it, SetPos writes it and then scales the value to an integer position, and
 * an arrow click adds the step to what the text says. Range and step may be set before the window
 * exists, because they are applied again on creation and on subclassing.
 */
#include "NumSpinCtrl.h"

#include <clocale>
#include <cmath>
#include <algorithm>
#include <cstdlib>

#include "TextCoding.h"

BEGIN_MESSAGE_MAP(CNumSpinCtrl, CSpinButtonCtrl)
ON_WM_CREATE()
ON_NOTIFY_REFLECT_EX(UDN_DELTAPOS, OnDeltaPos)
END_MESSAGE_MAP()

CNumSpinCtrl::CNumSpinCtrl() {
  const lconv* lc = std::localeconv();
  if (lc && lc->decimal_point && lc->decimal_point[0]) m_chDecimal = static_cast<TCHAR>(lc->decimal_point[0]);
}

void CNumSpinCtrl::SetRangeAndDelta(double dMin, double dMax, double dDelta) {
  m_dMin = dMin;
  m_dMax = dMax;
  m_dDelta = dDelta;
  if (m_dDelta == 0) return;
  const double count = std::fabs((m_dMax - m_dMin) / m_dDelta);
  // The cap is tested before the cast, as a tiny step can give a count beyond int. A range of 0 to
  // 10 with step 0.25 gives 40.
  m_iPositions = count >= kMaxPositions ? kMaxPositions : static_cast<int>(count);
  if (m_hWnd) {
    SendMessage(UDM_SETRANGE32, 0, m_iPositions);
    SetIntPos(GetPos());
  }
}

void CNumSpinCtrl::GetRangeAndDelta(double& dMin, double& dMax, double& dDelta) const {
  dMin = m_dMin;
  dMax = m_dMax;
  dDelta = m_dDelta;
}

double CNumSpinCtrl::GetPos() const {
  CWnd* buddy = m_hWnd ? GetBuddy() : nullptr;
  if (!buddy || !buddy->GetSafeHwnd()) return 0;
  CString text;
  buddy->GetWindowText(text);
  return std::strtod(_UnicodeToUtf8(text.GetString()).c_str(), nullptr);
}

void CNumSpinCtrl::SetPos(double dValue) {
  SetValueText(dValue);
  SetIntPos(dValue);
}

void CNumSpinCtrl::SetIntPos(double dValue) {
  // Equal limits would divide by zero below. With 40 positions over 0 to 10, 2.5 gives 10.5 after
  // the added half and is cut to 10.
  if (!m_hWnd || m_dMin == m_dMax) return;
  int pos;
  if (dValue < m_dMin)
    pos = 0;
  else if (dValue > m_dMax)
    pos = m_iPositions;
  else
    pos = static_cast<int>(m_iPositions * (dValue - m_dMin) / (m_dMax - m_dMin) + 0.5);
  SendMessage(UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(pos), 0));
}

CString CNumSpinCtrl::FormatValue(double dValue) const {
  CString text;
  if (!m_StrFormat.IsEmpty()) {
    text.Format(m_StrFormat, dValue);
    return text;
  }
  if (m_iDecimals < 0) {
    text.Format(u"%g", dValue);
    return text;
  }
  text.Format(u"%g", dValue);
  // The %g text picks the notation: 1234567 prints with an exponent, so with two decimals it
  // becomes 1.23e+06.
  const bool exponent = text.Find(u'e') >= 0;
  CString format;
  format.Format(exponent ? u"%%.%de" : u"%%.%df", m_iDecimals);
  text.Format(format, dValue);
  if (m_bTrim) {
    // Zeros are trimmed from the mantissa alone, since those of an exponent such as e+10 count:
    // 1.50e+06 becomes 1.5e+06.
    CString mantissa = text, rest;
    if (exponent) {
      const int e = text.Find(u'e');
      mantissa = text.Left(e);
      rest = text.Mid(e);
    }
    if (mantissa.Find(m_chDecimal) >= 0) {
      while (!mantissa.IsEmpty() && mantissa[mantissa.GetLength() - 1] == u'0')
        mantissa.Truncate(mantissa.GetLength() - 1);
      if (!mantissa.IsEmpty() && mantissa[mantissa.GetLength() - 1] == m_chDecimal)
        mantissa.Truncate(mantissa.GetLength() - 1);
    }
    text = mantissa + rest;
  }
  return text;
}

void CNumSpinCtrl::SetValueText(double dValue) {
  CWnd* buddy = m_hWnd ? GetBuddy() : nullptr;
  if (buddy && buddy->GetSafeHwnd()) buddy->SetWindowText(FormatValue(dValue));
}

BOOL CNumSpinCtrl::OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* ud = reinterpret_cast<NMUPDOWN*>(pNMHDR);
  double value = GetPos() + ud->iDelta * m_dDelta;
  const bool wrap = (GetStyle() & UDS_WRAP) != 0;
  if (ud->iDelta < 0) {
    // The tolerance, at least 1e-9, keeps a sum that misses the limit by rounding error from being
    // clamped or wrapped to the other end.
    const double tol = std::max(std::fabs(1e-9 * std::max(value, m_dMin)), 1e-9);
    if (m_dMin - value > tol) value = wrap ? m_dMax : m_dMin;
  } else {
    const double tol = std::max(std::fabs(1e-9 * std::max(value, m_dMax)), 1e-9);
    if (value - m_dMax > tol) value = wrap ? m_dMin : m_dMax;
  }
  SetValueText(value);
  *pResult = 0;
  return FALSE;  // the parent sees it too
}

int CNumSpinCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CSpinButtonCtrl::OnCreate(lpCreateStruct) == -1) return -1;
  SetRangeAndDelta(m_dMin, m_dMax, m_dDelta);
  return 0;
}

// A control attached to an existing dialog window gets no WM_CREATE here, so the stored range is
// sent from this place.
void CNumSpinCtrl::PreSubclassWindow() {
  CSpinButtonCtrl::PreSubclassWindow();
  SetRangeAndDelta(m_dMin, m_dMax, m_dDelta);
}
