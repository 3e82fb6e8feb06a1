// The terminal's pop-up tip: a tool window beside the mouse with an optional
// gradient title bar and up to eleven lines of text, kept clear of the work
// area's edges, gone at the first key press, click or mouse exit.
#pragma once

#include "AfxWin.h"

#include <vector>

enum E_ShowTitle { ESTShowIfAny = 0, ESTShowAlways = 1, ESTShowNever = 2 };

class CXTipWnd : public CWnd {
 public:
  static constexpr UINT_PTR kTipTimer = 11;
  static constexpr UINT kTipInterval = 100;
  static constexpr UINT_PTR kPlaceTimer = 10;
  static constexpr int kMaxLines = 11;

  CXTipWnd();
  ~CXTipWnd() override;

  BOOL Create(CWnd* pParent);
  // pt in the parent's client coordinates.
  void Show(CPoint pt, const char16_t* pszText, const char16_t* pszTitle = nullptr, E_ShowTitle eMode = ESTShowIfAny,
            bool bHideAtNextTick = false);
  void Hide();
  BOOL PreTranslateMessage(MSG* pMsg) override;

  const std::vector<CString>& GetLines() const { return m_aLines; }
  bool IsTitleShown() const { return m_bShowTitle; }
  int GetRowHeight() const { return m_iRowHeight; }

  COLORREF m_clrTitleBar = 0x804000;
  COLORREF m_clrBackground = 0xDEDFE2;
  COLORREF m_clrTitleText = 0xFFFFFF;
  COLORREF m_clrText = 0;

 protected:
  int CalcSize();
  void SetString(const CString& StrText);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

  CWnd* m_pParent = nullptr;
  CFont m_Font;
  CString m_StrTitle;
  bool m_bShowTitle = false;
  std::vector<CString> m_aLines;
  int m_iRowHeight = 0;
  int m_x = 0, m_y = 0, m_iWidth = 0, m_iHeight = 0;
  bool m_bHideAtNextTick = false;
  bool m_bPointInScreen = false;
};
