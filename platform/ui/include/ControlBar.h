// The class library's control bars: CControlBar, the base of tool bars,
// status bars, rebars, dialog bars and dock bars. A bar keeps its CBRS_
// style in m_dwStyle, answers the frame's layout (WM_SIZEPARENT) with the
// size CalcDynamicLayout gives for the mode bits below, updates its items
// from the frame's command handlers at idle time (WM_IDLEUPDATECMDUI ->
// OnUpdateCmdUI), paints its borders and gripper in its non-client area,
// sends its children's notifications on to its owner, and with docking
// enabled starts a drag on a press outside its items and toggles docking
// on a double click.
#pragma once

#include "FrameWnd.h"
#include "WindowDC.h"

class CDockBar;
class CDockContext;

// Layout mode bits of CalcDynamicLayout.
#define LM_STRETCH 0x01   // the bar fills the side it is on
#define LM_HORZ 0x02      // horizontal (else vertical)
#define LM_MRUWIDTH 0x04  // the most recent floating width
#define LM_HORZDOCK 0x08  // docked at the top or bottom
#define LM_VERTDOCK 0x10  // docked at the left or right
#define LM_LENGTHY 0x20   // nLength is the height (else the width)
#define LM_COMMIT 0x40    // keep the size as the floating size

// The process-wide metrics control bars take their borders from; a program
// may set the doubled border widths to 0 for bars without borders.
struct AUX_DATA {
  int cxBorder2 = 2;
  int cyBorder2 = 2;
};
extern AUX_DATA afxData;

// Sizes of the gripper of a docked bar (CBRS_GRIPPER).
#define AFX_CX_GRIPPER 3
#define AFX_CY_GRIPPER 3
#define AFX_CX_BORDER_GRIPPER 2
#define AFX_CY_BORDER_GRIPPER 2

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)

 public:
  CControlBar();
  ~CControlBar() override;

  // ---- attributes
  int GetCount() const { return m_nCount; }
  void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
  void SetBorders(LPCRECT lpRect) { SetBorders(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  CRect GetBorders() const { return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder); }
  void SetBarStyle(DWORD dwStyle);
  DWORD GetBarStyle() const { return m_dwStyle; }
  CFrameWnd* GetDockingFrame() const;
  BOOL IsFloating() const;
  virtual BOOL IsDockBar() const { return FALSE; }
  // Visible counting a pending ShowControlBar with bDelay.
  virtual BOOL IsVisible() const;
  // Lets the bar take part in docking on the sides of dwDockStyle
  // (CBRS_ALIGN_ bits); creates its dock context.
  void EnableDocking(DWORD dwDockStyle);

  // ---- the layout protocol
  // bStretch: the bar fills the side; bHorz: it lies horizontally.
  virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
  // nLength: the width (or, with LM_LENGTHY, the height) asked for, -1 for
  // none; dwMode: the LM_ bits.
  virtual CSize CalcDynamicLayout(int nLength, DWORD nMode);
  // The client rectangle less the borders and gripper.
  virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;
  virtual void DelayShow(BOOL bShow);
  // Applies a delayed show or hide within a layout; the style it leaves.
  virtual DWORD RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout);

  // ---- painting and updating
  virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
  virtual void DoPaint(CDC* pDC);
  virtual void DrawBorders(CDC* pDC, CRect& rect);
  virtual void DrawGripper(CDC* pDC, const CRect& rect);
  // The non-client area: its face (EraseNonClientFace), then the gripper.
  void EraseNonClient();
  // Paints the face of the non-client area into pDC, clipped to outside the
  // client area: rcWindow is the window at (0, 0), ptOrigin the window's
  // corner in client coordinates. The gripper goes into what it leaves of
  // rcWindow. Here: the button face and the borders.
  virtual void EraseNonClientFace(CDC* pDC, CRect& rcWindow, CPoint ptOrigin);
  virtual void OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle) {}
  // The item under a point (client coordinates), -1 for none: a press there
  // is the item's, elsewhere it starts a drag.
  virtual INT_PTR OnToolHitTest(CPoint point, void* pTI) const { return -1; }

  BOOL DestroyWindow() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

  // ---- members
  enum StateFlags { delayHide = 1, delayShow = 2, tempHide = 4, statusSet = 8 };
  int m_cxLeftBorder = 6, m_cxRightBorder = 6;
  int m_cyTopBorder = 1, m_cyBottomBorder = 1;
  int m_cxDefaultGap = 2;
  UINT m_nMRUWidth = 32767;  // the most recent floating width
  BOOL m_bAutoDelete = FALSE;
  UINT m_nStateFlags = 0;
  DWORD m_dwStyle = 0;      // CBRS_ bits
  DWORD m_dwDockStyle = 0;  // the sides it may dock at
  CFrameWnd* m_pDockSite = nullptr;
  CDockBar* m_pDockBar = nullptr;
  CDockContext* m_pDockContext = nullptr;
  void* m_pData = nullptr;
  int m_nCount = 0;
  BOOL m_bInReCalcLayout = FALSE;

 protected:
  // The window class of bars that are not controls ("AfxControlBar").
  static LPCTSTR BarClass();
  // Updates the child controls from the target's handlers (push buttons
  // without one are disabled when bDisableIfNoHndler is set).
  void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
  // The part of a style that goes to the window (without the CBRS_ bits).
  static DWORD WindowStyle(DWORD dwStyle) { return dwStyle & ~static_cast<DWORD>(CBRS_ALL); }

  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg void OnNcPaint();
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);

  DECLARE_MESSAGE_MAP()
};
