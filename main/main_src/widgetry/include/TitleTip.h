// A borderless pop-up that shows the whole text of a cell too narrow for it,
// over the cell, and passes the mouse and the keyboard on to the window
// below as soon as they leave it.
#pragma once

#include "AfxWin.h"

#include <vector>

class CTitleTip : public CWnd {
 public:
  static constexpr const char16_t* kClassName = u"ZTitleTip";
  static constexpr COLORREF kNoColor = 0xFF000000;

  CTitleTip();
  ~CTitleTip() override;

  virtual BOOL Create(CWnd* pParentWnd);
  BOOL DestroyWindow() override;
  // rectTitle and lpHoverRect in the parent's client coordinates; a colour
  // of kNoColor is left as it is.
  void Show(CRect rectTitle, LPCTSTR lpszTitleText, int xoffset = 0, LPRECT lpHoverRect = nullptr,
            const LOGFONTW* lpLogFont = nullptr, COLORREF crTextClr = kNoColor, COLORREF crBackClr = kNoColor);
  void Hide();
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void SetParentWnd(CWnd* pParentWnd) { m_pParentWnd = pParentWnd; }
  CWnd* GetParentWnd() const { return m_pParentWnd; }
  const CRect& GetHoverRect() const { return m_rectHover; }
  const std::vector<CString>& GetLines() const { return m_aLines; }

 protected:
  void PaintText(CDC& dc);
  void PassOn(UINT message, WPARAM wParam, CPoint ptScreen);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  CWnd* m_pParentWnd = nullptr;
  CRect m_rectHover;
  BOOL m_bCreated = FALSE;
  DWORD m_dwLastLButtonDown = static_cast<DWORD>(-1);
  DWORD m_dwDblClickMsecs;
  std::vector<CString> m_aLines;
  int m_nLineHeight = 0;
  CFont m_font;
  HFONT m_hFont = nullptr;
  COLORREF m_crText = kNoColor;
  COLORREF m_crBack = kNoColor;
};
