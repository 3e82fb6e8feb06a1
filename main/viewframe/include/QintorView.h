// A leaf pane of a page: an MDI view that hosts one view manager, draws a
// one-pixel border and, when empty, a hint, and turns the user's layout
// commands into layout operations of its child frame. Its "QintorView"
// element is the leaf of the page layout.
#pragma once

#include <tinyxml.h>

#include "AfxWin.h"
#include "IoViewManager.h"

class CMPIChildFrame;

constexpr UINT UM_QV_ISVIEW = 0x708;
constexpr UINT UM_QV_SPLIT = 0x709;
constexpr UINT UM_QV_XML = 0x70B;
constexpr UINT UM_QV_SIZING = 0x70C;

class CQintorView : public CView {
  DECLARE_DYNCREATE(CQintorView)

 public:
  CQintorView();
  ~CQintorView() override;

  int SplitView(int iType, double dRatio);
  CString ToXml(CView* pActiveView);
  int FromXml(CWnd* pParent, TiXmlElement* pElement);
  static CString MakeNewViewXml(int iGroupId, int iFlag, CIoViewBase* pReport);
  BOOL IsF9MaxView();
  BOOL IsBorderDragging() const { return m_iSizingEdge != 0; }
  BOOL IsEmpty();
  BOOL IsLayoutLocked();
  void PaintFrame(CDC* pDC);
  void SetSizingFlag(BOOL bOn);
  CIoViewManager& GetManager() { return m_IoViewManager; }
  CMPIChildFrame* GetChildFrame();
  BOOL CanF9() const { return m_bCanF7; }
  // A merch dragged from another pane of the page: an empty pane gets a
  // K-line view, a pane with views gives the merch to every view. A source
  // without a merch changes nothing.
  int DropMerch(CQintorView* pSource);
  bool CanStartMerchDrag(CPoint ptScreen);
  static void ResetMerchDrag();
  static bool IsMerchDragMoved() { return s_bDragMoved; }
  void EndSizing();

  void OnDraw(CDC*) override {}
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Enter: a chart view of the frame's active view goes on to the next chart
  // page for its merch (the frame decides).
  void OnEnterKey();
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnSplitCommand(UINT nID);
  afx_msg void OnCloseView();
  afx_msg void OnLayoutDialog();
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  // a right click on the empty pane's manager comes up as its context menu
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
  afx_msg void OnLockChildSize();
  afx_msg void OnUpdateLockChildSize(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 public:
  // The fixed-size setting and its track sizes (command 46001).
  BOOL IsFixedSize() const { return m_bMinMax; }
  const MINMAXINFO& GetTrackSizes() const { return m_mmi; }
  // The empty pane's menu ("空白视图"): insert content, split, close, layout.
  static void BuildEmptyPaneMenu(CMenu& Menu, CMenu& Insert, CMenu& Split, bool bSplitLocked);

 protected:
  // The empty pane's menu at the cursor, when the pane is empty and its layout
  // open; false when not shown.
  bool ShowEmptyPaneMenu();
  CIoViewManager m_IoViewManager;
  BOOL m_bEmpty = FALSE;
  BOOL m_bSizing = FALSE;
  BOOL m_bActive = FALSE;
  BOOL m_bMinMax = FALSE;
  BOOL m_bCanF7 = TRUE;
  MINMAXINFO m_mmi{};
  // The border drag: an edge of the page dragged into the pane splits it.
  int m_iSizingEdge = 0;  // 0 none, 1 right, 2 left, 3 bottom, 4 top
  BOOL m_bNearEdge = FALSE, m_bTracking = FALSE, m_bSplitAllowed = FALSE;
  CPoint m_ptDrag{0, 0};
  CRect PageRect();  // the page's client area in screen coordinates
  BOOL OnBorderMessage(MSG* pMsg);
  void DrawTrackLine();

  static inline bool s_bDragArmed = false, s_bDragMoved = false;
  static inline CQintorView* s_pDragSource = nullptr;
};
