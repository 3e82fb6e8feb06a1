// Window-procedure hooks that chain on one window: the first hook of a window
// installs the shared hook procedure and keeps the window's own; each hook
// passes what it does not want to the next, the last to the saved procedure.
// One process-wide map from window to its newest hook; UI thread only.
#pragma once

#include <map>

#include "AfxWin.h"

class CSubclassWnd : public CObject {
  DECLARE_DYNAMIC(CSubclassWnd)

 public:
  CSubclassWnd();
  ~CSubclassWnd() override;
  // Hooks the window (null: unhooks); always TRUE.
  BOOL HookWindow(HWND hwnd);
  BOOL IsHooked() const { return m_hWnd != nullptr; }
  HWND GetHwnd() const { return m_hWnd; }
  CSubclassWnd* GetNextHook() const { return m_pNext; }
  virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);

 protected:
  LRESULT Default();  // the message being handled, on to the next
  HWND m_hWnd = nullptr;
  WNDPROC m_pOldWndProc = nullptr;
  CSubclassWnd* m_pNext = nullptr;
  friend class CSubclassWndMap;
  friend LRESULT CALLBACK HookWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
};

// The window -> newest hook map.
class CSubclassWndMap {
 public:
  static CSubclassWndMap& GetHookMap();
  void Add(HWND hwnd, CSubclassWnd* pHook);
  void Remove(CSubclassWnd* pHook);
  void RemoveAll(HWND hwnd);
  CSubclassWnd* Lookup(HWND hwnd) const;

 private:
  std::map<HWND, CSubclassWnd*> m_map;
};

// The window procedure of every hooked window.
LRESULT CALLBACK HookWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// One line of text in a tip-like pop-up over another window, sized to the
// text, shown at once or after a delay, hidden when the cursor is over a
// third window (checked every 200 ms) or a button is pressed on it. It never
// takes the activation; the object outlives its window.
class CPopupText : public CWnd {
  DECLARE_DYNAMIC(CPopupText)

 public:
  enum { JUSTIFYLEFT = 0, JUSTIFYRIGHT = 1 };
  static constexpr UINT_PTR kShowTimer = 1;
  static constexpr UINT_PTR kMouseTimer = 2;
  static constexpr UINT kMouseCheckMs = 200;

  CPopupText();
  BOOL Create(CPoint pt, CWnd* pParentWnd, UINT nStyle = 0, UINT nID = 0);
  void SetText(const CString& StrText) { SetWindowText(StrText); }
  void ShowDelayed(int nMs);
  void ShowNow();
  void Cancel();
  BOOL IsCancelled() const { return m_bCancel; }

 protected:
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnSetTextMsg(WPARAM wParam, LPARAM lParam);
  void PostNcDestroy() override {}
  DECLARE_MESSAGE_MAP()

  CSize m_szMargins{4, 4};
  CFont m_font;
  UINT m_nStyle = 0;
  UINT_PTR m_idShowTimer = 0;
  UINT_PTR m_idMouseTimer = 0;
  BOOL m_bCancel = FALSE;
  HWND m_hOwner = nullptr;
};
