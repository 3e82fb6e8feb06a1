// The class library's splitter window, CSplitterWnd: a grid of panes (child
// windows with the ids AFX_IDW_PANE_FIRST + row * 16 + column) separated by
// bars the user drags. A static splitter has a fixed grid (CreateStatic);
// a dynamic one (Create) starts with one pane and splits it from its split
// boxes up to its maximum rows and columns, making the new panes from the
// context's view class. Dragging a bar runs a loop with the mouse captured
// that draws the tracker in exclusive-or mode; releasing the button applies
// it, Escape or losing the capture cancels it, and destroying the window
// ends the loop.
//
// Geometry: the panes lie in the inside rectangle (the client area less
// m_cxBorder / m_cyBorder on each side), m_cxSplitterGap / m_cySplitterGap
// apart; each pane's border takes m_cxBorder around it. A bar is drawn over
// the gap widened by m_cxBorderShare on each side; the tracker is
// m_cxSplitter / m_cySplitter thick.
#pragma once

#include "FrameWnd.h"

#include <memory>

// Hit codes of HitTest: the split boxes, a bar below a row (101 + row),
// a bar right of a column (201 + column), their crossing.
enum {
  AFX_SPLIT_NOHIT = 0,
  AFX_SPLIT_VSPLITBOX = 1,
  AFX_SPLIT_HSPLITBOX = 2,
  AFX_SPLIT_ROWBAR = 101,
  AFX_SPLIT_COLBAR = 201,
  AFX_SPLIT_CROSSING = 301,
};

// The dynamic splitter's style bit.
#define SPLS_DYNAMIC_SPLIT 0x0001L

class CSplitterWnd : public CWnd {
  DECLARE_DYNAMIC(CSplitterWnd)

 public:
  CSplitterWnd();
  ~CSplitterWnd() override;

  // ---- creation
  // A dynamic splitter of at most 2 x 2 panes, whose panes are made from
  // pContext's view class; its first pane is made at once.
  virtual BOOL Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                      DWORD dwStyle = WS_CHILD | WS_VISIBLE | SPLS_DYNAMIC_SPLIT, UINT nID = AFX_IDW_PANE_FIRST);
  // A static splitter of nRows x nCols (1 to 16 each); the panes are made by
  // CreateView or by the caller with the ids IdFromRowCol gives.
  virtual BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                            UINT nID = AFX_IDW_PANE_FIRST);
  // Makes the pane (row, col) from the class with the initial size (also
  // the ideal size of its row and column). A null context takes the
  // document of the first pane.
  virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);

  // ---- rows and columns
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  int GetMaxRowCount() const { return m_nMaxRows; }
  int GetMaxColumnCount() const { return m_nMaxCols; }
  // cyCur is the size laid out last, cyMin the minimum (below it a pane
  // is laid out at size 0).
  void GetRowInfo(int row, int& cyCur, int& cyMin) const;
  void SetRowInfo(int row, int cyIdeal, int cyMin);
  void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
  void SetColumnInfo(int col, int cxIdeal, int cxMin);

  // ---- panes
  CWnd* GetPane(int row, int col) const;
  BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol);
  BOOL IsChildPane(CWnd* pWnd, int& row, int& col) { return IsChildPane(pWnd, &row, &col); }
  int IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * 16 + col; }
  BOOL IsTracking() const { return m_bTracking; }

  // ---- layout and drawing
  virtual void RecalcLayout();
  enum ESplitType { splitBox, splitBar, splitIntersection, splitBorder };
  // Without a DC the rectangle is invalidated (the children keep theirs).
  virtual void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect);
  // Inverts the rectangle with the halftone brush over the panes.
  virtual void OnInvertTracker(const CRect& rect);

  // ---- splitting (dynamic splitters)
  virtual BOOL SplitRow(int cyBefore);
  virtual BOOL SplitColumn(int cxBefore);
  virtual void DeleteRow(int rowDelete);
  virtual void DeleteColumn(int colDelete);
  virtual void DeleteView(int row, int col);

  // ---- the active pane
  // The frame's active view when it is a pane of this splitter, else the
  // pane with the focus; null for none.
  virtual CWnd* GetActivePane(int* pRow = nullptr, int* pCol = nullptr);
  // Makes the pane (or pWnd) the frame's active view, or gives it the focus.
  virtual void SetActivePane(int row, int col, CWnd* pWnd = nullptr);
  virtual BOOL CanActivateNext(BOOL bPrev = FALSE);
  virtual void ActivateNext(BOOL bPrev = FALSE);

 protected:
  struct CRowColInfo {
    int nMinSize = 0;    // below it the row or column gets 0
    int nIdealSize = 0;  // what the user set
    int nCurSize = 0;    // what the layout gave
  };

  CRuntimeClass* m_pDynamicViewClass = nullptr;
  int m_nMaxRows = 0, m_nMaxCols = 0;
  int m_cxSplitter = 7, m_cySplitter = 7;
  int m_cxBorderShare = 1, m_cyBorderShare = 1;
  int m_cxSplitterGap = 7, m_cySplitterGap = 7;
  int m_cxBorder = 2, m_cyBorder = 2;
  int m_nRows = 0, m_nCols = 0;
  CRowColInfo* m_pColInfo = nullptr;
  CRowColInfo* m_pRowInfo = nullptr;

  // ---- tracking
  BOOL m_bTracking = FALSE, m_bTracking2 = FALSE;
  CPoint m_ptTrackOffset;
  CRect m_rectLimit;
  CRect m_rectTracker, m_rectTracker2;
  int m_htTrack = 0;

  BOOL CreateCommon(CWnd* pParentWnd, SIZE sizeMin, DWORD dwStyle, UINT nID);
  // The hit code of a client point (AFX_SPLIT_...).
  virtual int HitTest(CPoint pt) const;
  virtual void GetInsideRect(CRect& rect) const;
  // The rectangle of a hit code (a bar, a crossing, a box).
  virtual void GetHitRect(int ht, CRect& rect);
  // Sets the ideal size of the row (column) so that its bottom (right)
  // edge is at y (x).
  virtual void TrackRowSize(int y, int row);
  virtual void TrackColumnSize(int x, int col);
  // Draws the boxes, bars, crossings and pane borders (through
  // OnDrawSplitter; a null DC invalidates them).
  virtual void DrawAllSplitBars(CDC* pDC, int cxInside, int cyInside);
  virtual void SetSplitCursor(int ht);
  // Captures the mouse, draws the tracker and runs the loop until the drag
  // ends.
  virtual void StartTracking(int ht);
  virtual void StopTracking(BOOL bAccept);

  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint pt);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
  afx_msg void OnCancelMode();
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // The layout of one axis: sizes of the items laid into the extent.
  static void LayoutAxis(CRowColInfo* info, int count, int extent, int gap);
  // The leading edge of a row (column) in client coordinates.
  int RowTop(int row) const;
  int ColumnLeft(int col) const;
  void MoveTracker(CPoint pt);
  void RunTrackLoop();
  BOOL IsDynamic() const { return (GetStyle() & SPLS_DYNAMIC_SPLIT) != 0; }
  void FreeInfo();
  HWND m_hWndPrevActive = nullptr;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
