// The base of the terminal's self-drawn panels: a plain child window with a
// control id, a double-buffered paint handler that paints pure green (so a
// panel that does not paint stands out), and key hooks that see key messages
// before they are translated and dispatched, so a panel can react to keys and
// swallow them.
#pragma once

#include "AfxWin.h"

class CControlBase : public CStatic {
  DECLARE_DYNAMIC(CControlBase)

 public:
  CControlBase();
  ~CControlBase() override;

  // A static control with empty text and exactly this style, rectangle (in
  // the parent's client coordinates), parent and id.
  BOOL Create(DWORD dwStyle, CWnd* pParentWnd, const RECT* pRect, UINT nID);
  // Takes the place of a placeholder child of the parent (which is hidden);
  // FALSE when there is no parent or no such child.
  BOOL CreateFromStatic(DWORD dwStyle, CWnd* pParentWnd, UINT nPlaceholderID, UINT nNewID);

  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Non-zero for a key message that was handled: it is then swallowed.
  virtual BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual BOOL TestChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual BOOL TestKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);

  CWnd* m_pParent = nullptr;
  // Left to derived panels.
  int m_iReservedLeft = -1, m_iReservedTop = -1, m_iReservedRight = -1, m_iReservedBottom = -1;

 protected:
  using CWnd::Create;
  afx_msg void OnPaint();
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()
};
