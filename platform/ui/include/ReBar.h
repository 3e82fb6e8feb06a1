// CReBar: a control bar over the rebar control; AddBar puts a window
// (usually a tool bar) in a band of its own, and the frame lays itself out
// again when the rebar's height changes.
#pragma once

#include "ControlBar.h"
#include "ReBarCtrl.h"

class CReBar : public CControlBar {
  DECLARE_DYNAMIC(CReBar)

 public:
  CReBar();
  virtual BOOL Create(CWnd* pParentWnd, DWORD dwCtrlStyle = RBS_BANDBORDERS,
                      DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                      UINT nID = AFX_IDW_REBAR);
  // The control's interface on the bar's window.
  CReBarCtrl& GetReBarCtrl() const {
    m_wndCtrl.m_hWnd = m_hWnd;
    return m_wndCtrl;
  }
  BOOL AddBar(CWnd* pBar, LPCTSTR pszText = nullptr, CBitmap* pbmp = nullptr,
              DWORD dwStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
  BOOL AddBar(CWnd* pBar, COLORREF clrFore, COLORREF clrBack, LPCTSTR pszText = nullptr,
              DWORD dwStyle = RBBS_GRIPPERALWAYS);

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

 protected:
  mutable CReBarCtrl m_wndCtrl;  // not the window's object: it only sends messages
  BOOL AddBandFor(CWnd* pBar, REBARBANDINFO& rbbi);
  afx_msg void OnHeightChange(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnRecalcParent(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
