// A flat edit with a bitmap at its left, a grey hint while empty and a frame
// that thickens with the focus.
#pragma once

#include "AfxWin.h"

// Adds its own painting to a standard edit, which still holds the typed text. Bitmap, margins and
// size feed the format rectangle, while the focus flag and two colours serve the frame. The inline
// setters only store values and invalidate nothing, so a visible window shows a change no sooner
// than its next paint.
class CEditFlat : public CEdit {
  DECLARE_DYNAMIC(CEditFlat)
 public:
  CEditFlat();
  ~CEditFlat() override;

  // 0: no bitmap. Returns 1.
  BOOL SetBitmaps(UINT nIDBitmap);
  void SetBitmapBeginPos(CSize pos) { m_szBitmapPos = pos; }
  // keepHeight 0: the height becomes the bitmap's height + 2.
  void SetEditArea(int left, int top, int right, int bottom, int width, int keepHeight);
  void SetButtonClickedMessageId(UINT nId) { m_nButtonMsgId = nId; }
  void SetButtonExistsAlways(BOOL b) { m_bButtonAlways = b; }
  void SetTipFont(const LOGFONTW& lf);
  void SetEditFont(const LOGFONTW& lf);
  void SetTipText(const CString& s) { m_strTip = s; }
  void SetTipTextColor(COLORREF c) { m_clrTip = c; }
  void SetActiveFrameColor(COLORREF c) { m_clrActiveFrame = c; }
  void SetNormalFrameColor(COLORREF c) { m_clrNormalFrame = c; }
  // Stored in this object only; the call does not send the edit control its own password
  // character.
  void SetPasswordCharEx(TCHAR ch) { m_chPassword = ch; }
  // Returns a reference to the member, so a caller that keeps it sees later changes and must not
  // outlive the control.
  const CRect& GetFormatRect() const { return m_rcFormat; }

 protected:
  void PreSubclassWindow() override;
  void ChangeEditSize();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

  CBitmap m_bmp;
  int m_nBmpWidth = 0;
  int m_nBmpHeight = 0;
  CSize m_szBitmapPos{1, 1};
  int m_nWidth = 200;
  int m_nHeight = 30;
  CRect m_rcMargin{1, 1, 1, 1};
  CRect m_rcFormat{10, 5, 200, 30};
  UINT m_nButtonMsgId = 4024;
  BOOL m_bButtonAlways = FALSE;
  BOOL m_bFocus = FALSE;
  CFont m_fontTip;
  CFont m_fontEdit;
  CString m_strTip;
  COLORREF m_clrTip = 0x7D7D7D;
  COLORREF m_clrActiveFrame = 0;
  COLORREF m_clrNormalFrame = 0;
  TCHAR m_chPassword = 0;
  COLORREF m_clrBk = 0xFFFFFF;
  // Held as a member because a brush returned from a colour message is used after the handler has
  // returned; a local one would already be deleted.
  CBrush m_brBk;
};
