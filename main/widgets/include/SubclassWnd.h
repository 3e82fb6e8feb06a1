// Window-procedure hooks that chain on one window: the first hook of a window
// installs the shared hook procedure and keeps the window's own; each hook
// passes what it does not want to the next, the last to the saved procedure.
// One process-wide map from window to its first hook; UI thread only.
#pragma once

#include "AfxWin.h"

class CSubclassWnd : public CObject {
 public:
  CSubclassWnd();
  ~CSubclassWnd() override;
  // Hooks the window (null: unhooks); always TRUE.
  BOOL HookWindow(HWND hwnd);
  BOOL IsHooked() const { return m_hWnd != nullptr; }
  HWND GetHwnd() const { return m_hWnd; }
  virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);

 protected:
  LRESULT Default();  // the current message on to the next
  HWND m_hWnd = nullptr;
  WNDPROC m_pOldWndProc = nullptr;
  CSubclassWnd* m_pNext = nullptr;
  friend class CSubclassWndMap;
};

// The shown text of one line on the info-tip colours, shown after a delay and
// hidden when the cursor leaves it and its parent.
class CPopupText : public CWnd {
 public:
  BOOL Create(CPoint pt, CWnd* pParentWnd, UINT nStyle = 0, UINT nID = 0);
  void SetText(const CString& StrText);
  void ShowDelayed(int nMs);
  void Cancel();
  BOOL IsCancelled() const { return m_bCancel; }

 protected:
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg LRESULT OnSetTextMsg(WPARAM wParam, LPARAM lParam);
  void PostNcDestroy() override {}
  DECLARE_MESSAGE_MAP()

  CFont m_font;
  BOOL m_bCancel = FALSE;
};
