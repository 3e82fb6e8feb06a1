// A static styled as a link: it takes mouse input, shows the hand cursor and
// draws its text underlined in the link colour.
#pragma once

#include "AfxWin.h"

class CMyStatic : public CStatic {
  DECLARE_DYNAMIC(CMyStatic)
 public:
  static COLORREF t_unvclr;  // the link colour of every such static

  CMyStatic() = default;

  void SetLinkObject(const CString& strLink) { m_strLink = strLink; }
  const CString& GetLinkObject() const { return m_strLink; }
  // Remakes the member font from the window font with this underline flag
  // and makes it the window font.
  void SetUnderline(BOOL bUnderline);

 protected:
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

  CString m_strLink;
  CFont m_font;
};
