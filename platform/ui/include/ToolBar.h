// CToolBar: a control bar over the tool-bar control, its buttons from a
// tool-bar resource and its bitmap (LoadToolBar), laid out in one row when
// docked at the top or bottom, in a column at the left or right, and
// wrapped to a width when floating; its buttons are enabled and checked
// from the frame's command handlers at idle time. With CBRS_TOOLTIPS its
// buttons have tool tips (the frame gives their texts); with CBRS_FLYBY the
// frame's message bar shows the command's prompt while its tip is shown.
#pragma once

#include "ControlBar.h"
#include "ToolBarCtrl.h"

#include <vector>

// The button styles of SetButtonStyle: the low word is the TBSTYLE_ part,
// the high word the TBSTATE_ part (with the enabled bit turned round).
#define TBBS_BUTTON MAKELONG(TBSTYLE_BUTTON, 0)
#define TBBS_SEPARATOR MAKELONG(TBSTYLE_SEP, 0)
#define TBBS_CHECKBOX MAKELONG(TBSTYLE_CHECK, 0)
#define TBBS_GROUP MAKELONG(TBSTYLE_GROUP, 0)
#define TBBS_CHECKGROUP MAKELONG(TBSTYLE_CHECKGROUP, 0)
#define TBBS_DROPDOWN MAKELONG(TBSTYLE_DROPDOWN, 0)
#define TBBS_AUTOSIZE MAKELONG(TBSTYLE_AUTOSIZE, 0)
#define TBBS_NOPREFIX MAKELONG(TBSTYLE_NOPREFIX, 0)
#define TBBS_CHECKED MAKELONG(0, TBSTATE_CHECKED)
#define TBBS_PRESSED MAKELONG(0, TBSTATE_PRESSED)
#define TBBS_DISABLED MAKELONG(0, TBSTATE_ENABLED)
#define TBBS_INDETERMINATE MAKELONG(0, TBSTATE_INDETERMINATE)
#define TBBS_HIDDEN MAKELONG(0, TBSTATE_HIDDEN)
#define TBBS_WRAPPED MAKELONG(0, TBSTATE_WRAP)
#define TBBS_ELLIPSES MAKELONG(0, TBSTATE_ELLIPSES)
#define TBBS_MARKED MAKELONG(0, TBSTATE_MARKED)

// The tool-bar resource type.
#define RT_TOOLBAR MAKEINTRESOURCEW(241)

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)

 public:
  CToolBar();
  ~CToolBar() override;

  virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
  virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                        UINT nID = AFX_IDW_TOOLBAR);

  void SetSizes(SIZE sizeButton, SIZE sizeImage);
  void SetHeight(int cyHeight);
  // The buttons of a tool-bar resource and the pictures of the bitmap of
  // the same id; FALSE when either is missing or malformed.
  BOOL LoadToolBar(LPCTSTR lpszResourceName);
  BOOL LoadToolBar(UINT nIDResource) { return LoadToolBar(MAKEINTRESOURCEW(nIDResource)); }
  BOOL LoadBitmap(LPCTSTR lpszResourceName);
  BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCEW(nIDResource)); }
  // The pictures from a strip of m_sizeImage pictures (silver transparent).
  BOOL SetBitmap(HBITMAP hbmImageWell);
  // One button per id, pictures in order; ID_SEPARATOR is a separator. A
  // null array makes nIDCount empty separators to fill with SetButtonInfo.
  BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  virtual void GetItemRect(int nIndex, LPRECT lpRect) const;
  UINT GetButtonStyle(int nIndex) const;
  void SetButtonStyle(int nIndex, UINT nStyle);
  void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
  void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
  BOOL SetButtonText(int nIndex, LPCTSTR lpszText);
  CString GetButtonText(int nIndex) const;
  // The control's interface on the bar's window.
  CToolBarCtrl& GetToolBarCtrl() const {
    m_wndCtrl.m_hWnd = m_hWnd;
    return m_wndCtrl;
  }
  void SetOwner(CWnd* pOwnerWnd);

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
  INT_PTR OnToolHitTest(CPoint point, void* pTI) const override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

  CSize m_sizeImage{16, 15};
  CSize m_sizeButton{23, 22};
  CImageList m_imageList;  // the pictures of LoadBitmap

 protected:
  mutable CToolBarCtrl m_wndCtrl;  // not the window's object: it only sends messages
  // The size for a layout mode; the button wraps it needs are applied to
  // the control when bApply is set, else only measured.
  CSize CalcLayout(DWORD dwMode, int nLength = -1);
  CSize SizeWithWraps(const std::vector<bool>& wraps, bool bApply);
  std::vector<bool> WrapToWidth(int nWidth);

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  // TTN_SHOW and TTN_POP of the buttons' tip (passed on to the owner too).
  afx_msg BOOL OnTipShow(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg BOOL OnTipPop(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
  CFrameWnd* MessageFrame() const;
  DECLARE_MESSAGE_MAP()
};
