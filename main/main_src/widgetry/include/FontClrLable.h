// A label with its own font, text and background colours, text or
// background flashing, and a click that opens its text as a web address.
// Every setter returns the label, so settings can be chained.
#pragma once

#include "AfxWin.h"

class CFontClrLable : public CStatic {
  DECLARE_DYNAMIC(CFontClrLable)
 public:
  enum FlashType { None = 0, Text = 1, Background = 2 };
  static constexpr UINT kFlashTimer = 1;
  static constexpr UINT kFlashElapse = 500;

  CFontClrLable();
  ~CFontClrLable() override;

  CFontClrLable& SetText(const CString& strText);
  CFontClrLable& SetTextColor(COLORREF crText);
  CFontClrLable& SetBkColor(COLORREF crBkgnd);
  CFontClrLable& SetFontBold(BOOL bBold);
  CFontClrLable& SetFontItalic(BOOL bItalic);
  CFontClrLable& SetFontUnderline(BOOL bUnderline);
  CFontClrLable& SetFontSize(int nSize);
  CFontClrLable& SetFontName(const CString& strFont);
  CFontClrLable& SetSunken(BOOL bSet);
  CFontClrLable& SetBorder(BOOL bSet);
  CFontClrLable& SetLink(BOOL bLink);
  CFontClrLable& SetLinkCursor(HCURSOR hCursor);
  CFontClrLable& FlashText(BOOL bActivate);
  CFontClrLable& FlashBackground(BOOL bActivate);

  const LOGFONTW& GetLogFont() const { return m_lf; }
  int GetFlashType() const { return m_nFlashType; }

 protected:
  void ReconstructFont();
  void RedrawNow() {
    if (::IsWindow(m_hWnd)) RedrawWindow();
  }
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()

  COLORREF m_crText;
  HBRUSH m_hBrush = nullptr;
  HBRUSH m_hBackBrush = nullptr;
  LOGFONTW m_lf{};
  CFont m_font;
  int m_nFlashType = None;
  BOOL m_bTimer = FALSE;         // a flash was started at some time
  BOOL m_bTextFlashing = FALSE;  // the text flash is running now
  BOOL m_bState = FALSE;         // the flash phase
  CString m_strText;             // the text a text flash shows
  BOOL m_bLink = TRUE;
  HCURSOR m_hCursor = nullptr;
};
