// CMyControlBar: a control bar as wide as its frame when docked at the top or
// bottom, whose height the user drags at its top edge; it can be maximised
// inside an MDI frame, hidden, restored and toggled between docked and
// floating. CMyContainerBar holds several windows and shows one at a time.
#pragma once

#include "AfxExt.h"
#include "MyDockContext.h"

class CMDIFrameWnd;

class CMyControlBar : public CControlBar {
  DECLARE_DYNAMIC(CMyControlBar)

 public:
  CMyControlBar();
  ~CMyControlBar() override;

  virtual BOOL Create(LPCTSTR lpszTitle, DWORD dwStyle, CWnd* pParentWnd, UINT nID);

  void SetSizeDefault(CSize size) { m_szDefault = size; }
  CSize GetSizeDefault() const { return m_szDefault; }
  CSize GetCurrentSize() const;
  void SetNewSize(CSize size);
  void SetFixedHeight(bool bFixed, int iHeight) {
    m_bFixedHeight = bFixed;
    m_iFixedHeight = iHeight;
  }
  CMDIFrameWnd* GetParentMDIFrame() const;
  BOOL Maximize();
  BOOL IsMaximized() const;
  BOOL RestoreSize();
  BOOL Minimize();
  BOOL IsMinimized() const;
  void ToggleMyDock();
  CMyDockContext* GetMyDockContext() const { return dynamic_cast<CMyDockContext*>(m_pDockContext); }

  BOOL PreTranslateMessage(MSG* pMsg) override;
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

  // ---- members
  int m_iFloatWidth = -1, m_iFloatHeight = -1;
  int m_iCommitWidth = -1, m_iCommitHeight = -1;
  int m_iDockWidth = -1, m_iDockHeight = -1;
  HCURSOR m_hPrevCursor = nullptr;
  CRect m_rcSizeHint{0, 0, 0, 0};
  CSize m_szDefault{700, 80};
  CSize m_szSaved{-1, -1};
  int m_iFixedHeight = 0;
  bool m_bFixedHeight = false;

 protected:
  // On the one-pixel separator line of a docked bar of dynamic size
  // (window coordinates).
  bool PtInResizeSep(CPoint ptWindow) const;
  bool MaximizedInMDI() const { return !IsFloating() && IsMaximized(); }
  void MakeDockContext();

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()
};

class CMyContainerBar : public CMyControlBar {
  DECLARE_DYNAMIC(CMyContainerBar)

 public:
  CMyContainerBar();
  ~CMyContainerBar() override;

  void AddWin(CWnd* pWnd);
  void RemoveWin(CWnd* pWnd);
  // Shows a held window (its index) and hides the one before; null hides
  // every window (-1); a window not held changes nothing (-1).
  int SetCurWin(CWnd* pWnd);
  CWnd* GetCurWin() const;
  void GetSubWndPtrs(CArray<CWnd*>& aWnds) const;

 protected:
  void PlaceWindow(CWnd* pWnd);

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  CArray<CWnd*> m_aWnds;
  int m_iCurWin = -1;
};
