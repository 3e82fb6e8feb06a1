// CSpecialCEdit (the file is named after what it is, not after the class)
// An edit drawn over an image with a permanent caption; every left click
// posts its click message (default 1624) to the parent.
#pragma once

#include "AfxWin.h"
#include "GdiPlus.h"

class CSpecialCEdit : public CEdit {
  DECLARE_DYNAMIC(CSpecialCEdit)
 public:
  static constexpr UINT kDefaultClickMessage = 1624;

  CSpecialCEdit();
  ~CSpecialCEdit() override;

  void SetButtonClickedMessageId(UINT nId) { m_nClickMsgId = nId; }
  void SetEditArea(int left, int top, int right, int bottom, int width, int height);
  void SetTipFont(const LOGFONTW& lf);
  void SetEditFont(const LOGFONTW& lf);
  void SetTipText(const CString& s) { m_strTip = s; }
  CString GetTipText() const { return m_strTip; }
  void SetTipColor(COLORREF c) { m_clrTip = c; }
  void SetBkColorref(COLORREF c) { m_clrBk = c; }
  // Not owned; FALSE for null.
  BOOL SetImage(Gdiplus::Image* pImage);
  void SetEditMaxLength(int n) { m_nMaxLength = n; }
  void SetPasswordCharEx(TCHAR ch) { m_chPassword = ch; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PreSubclassWindow() override;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  UINT m_nClickMsgId = kDefaultClickMessage;
  int m_nWidth = 0;
  int m_nHeight = 0;
  const CRect m_rcFormat{10, 5, 240, 33};
  CRect m_rcTipMargin;
  CFont m_fontTip;
  CFont m_fontEdit;
  CString m_strTip;
  COLORREF m_clrTip = 0x7D7D7D;
  COLORREF m_clrBk = 0x312B28;
  Gdiplus::Image* m_pImage = nullptr;
  int m_nMaxLength = 0;
  TCHAR m_chPassword = 0;
};
