// Edits for numbers: CNUM_EDIT undoes any keystroke that leaves an invalid
// decimal number; CNumberEditEx filters keystrokes by a number mode and can be
// filled with a number without telling its parent. UI thread only.
#pragma once

#include "AfxWin.h"

class CNUM_EDIT : public CEdit {
 public:
  static constexpr int kDefaultMaxLength = 20;
  static constexpr int kDefaultMaxDecimals = 3;

  double GetValue() const;
  // 1-based place of the character in the text, 0 when absent.
  static int FindChar(const CString& StrText, TCHAR ch);
  void SetMaxLength(int n) { m_iMaxLength = n; }
  void SetMaxDecimals(int n) { m_iMaxDecimals = n; }

 protected:
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()

  int m_iMaxLength = kDefaultMaxLength;
  int m_iMaxDecimals = kDefaultMaxDecimals;
};

class CNumberEditEx : public CEdit {
 public:
  enum { kSignedInt = 0, kSignedDecimal = 1, kUnsignedInt = 2, kUnsignedDecimal = 3 };

  void SetMode(int iMode) { m_iMode = iMode; }
  void SetMaxDecimals(unsigned n) { m_uiMaxDecimals = n; }
  void SetInt(int iValue);
  void SetFloat(float fValue);
  int GetInt() const;
  double GetDouble() const;
  // Trailing zeros after a point go, then a trailing point; "" becomes "0".
  static CString TrimZeros(const CString& StrText);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()

  void SetQuietText(const CString& StrText);

  int m_iMode = kSignedInt;
  unsigned char m_bNotify = 1;
  unsigned m_uiMaxDecimals = 3;
};
