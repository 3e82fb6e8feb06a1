// A static showing two texts side by side, each in its own colour, on a
// background colour of its own.
#pragma once

#include "AfxWin.h"

class CStaticEx : public CStatic {
  DECLARE_DYNAMIC(CStaticEx)
 public:
  static constexpr UINT kTextFormat = DT_SINGLELINE | DT_VCENTER;

  CStaticEx();

  void SetTitleText1(const CString& strText);
  void GetTitleText1(CString& strText) const { strText = m_strText1; }
  void SetTitleColor1(COLORREF clr) { m_clrText1 = clr; }
  COLORREF GetTitleColor1() const { return m_clrText1; }
  void SetTitleText2(const CString& strText);
  void GetTitleText2(CString& strText) const { strText = m_strText2; }
  void SetTitleColor2(COLORREF clr) { m_clrText2 = clr; }
  void SetBkColor(COLORREF clr) { m_clrBk = clr; }

 protected:
  void InvalidateText() {
    if (::IsWindow(m_hWnd)) Invalidate();
  }
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  CFont m_font;
  CString m_strText1, m_strText2;
  COLORREF m_clrText1 = 0x646464;
  COLORREF m_clrText2 = 0x646464;
  COLORREF m_clrBk = 0xEBF0F2;
};
