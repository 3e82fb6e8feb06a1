// A splitter window of exactly two panes, side by side or one above the
// other, over the class library's splitter. It keeps the first pane's share
// as a ratio through resizes, drags its bar live, offers a temporary ratio
// for the F9 maximise, closes a pane dragged below 50 pixels (the other pane
// takes the splitter's place) and writes its layout as "DualSplitWnd".
#pragma once

#include "SplitterWnd.h"

class CView;

class CDualSplitWnd : public CSplitterWnd {
  DECLARE_DYNAMIC(CDualSplitWnd)

 public:
  static constexpr int kCollapse = 50;

  CDualSplitWnd();

  void SetRadio(double dRatio, bool bTemporary);
  double GetRatio() const { return m_dRatio; }
  double GetSavedRatio() const { return m_dSaved; }
  double GetF9Ratio(CWnd* pPane) const;
  void RecalcRatio();
  // The layout element; while a temporary ratio is in force the saved one is written.
  CString ToXml(CView* pActiveView);
  static void CloseAllViews(CDualSplitWnd* pNested);
  int GetCollapseKind() const { return m_iCollapseKind; }
  const CRect& GetCollapseRect() const { return m_rcCollapse; }
  bool IsColumns() const { return m_nCols == 2 && m_nRows == 1; }
  bool IsRows() const { return m_nRows == 2 && m_nCols == 1; }
  // The pane gives its place: its window goes and the other pane's window
  // takes the splitter's id and place under the splitter's parent, which
  // then goes too.
  void ClosePane(int iPane);

  void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) override;

 protected:
  int HitTest(CPoint pt) const override;
  void SetSplitCursor(int ht) override;
  void StartTracking(int ht) override;
  void StopTracking(BOOL bAccept) override;
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyRatio();

  int m_iLastExtent = -1;
  int m_iDragOffset = 0;
  CPoint m_ptDown{0, 0};
  bool m_bRatioDirty = false;
  double m_dRatio = 0.5;
  double m_dSaved = 0;
  CRect m_rcCollapse{0, 0, 0, 0};
  int m_iCollapseKind = 0;
};
