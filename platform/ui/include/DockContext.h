// CDockContext: how a control bar is dragged and resized. StartDrag runs a
// loop with the mouse captured that draws the bar's outline on the screen
// in exclusive-or mode: a thin outline where the bar would dock (in the
// orientation of that side), a thick dithered one where it would float;
// Ctrl keeps it from docking, Shift turns it; releasing the button docks or
// floats it, Escape or the right button cancels. StartResize sizes a
// floating bar from its frame's edges. ToggleDocking docks a floating bar
// where it was docked last, or floats a docked one where it floated last.
#pragma once

#include "ControlBar.h"

#include <memory>

class CDockContext {
 public:
  explicit CDockContext(CControlBar* pBar);
  CDockContext(const CDockContext&) = default;
  CDockContext& operator=(const CDockContext&) = default;

  virtual void StartDrag(CPoint pt);
  virtual void StartResize(int nHitTest, CPoint pt);
  virtual void ToggleDocking();
  virtual ~CDockContext();

  void Move(CPoint pt);
  void EndDrag();
  // The resize steps of Track's loop: a context with a resize of its own
  // overrides them (and CancelLoop, which every end of the loop goes through).
  virtual void Stretch(CPoint pt);
  // Stretch's sizing without its feedback: the requested, actual and frame
  // rectangles follow pt, for contexts that draw their own outline.
  void StretchRects(CPoint pt);
  virtual void EndResize();
  void OnKey(int nChar, BOOL bDown);
  // Ends the loop: removes the outline, releases the capture and the screen.
  virtual void CancelLoop();
  void InitLoop();
  BOOL Track();
  void DrawFocusRect(BOOL bRemoveRect = FALSE);
  void UpdateState(BOOL* pFlag, BOOL bNewValue);
  // The side (CBRS_ALIGN_ bits) the outline is over now, 0 for none.
  DWORD CanDock();
  CDockBar* GetDockBar(DWORD dwOverDockStyle);

  // ---- the drag
  CPoint m_ptLast;
  CRect m_rectLast;
  CSize m_sizeLast;
  BOOL m_bDitherLast = FALSE;
  CRect m_rectDragHorz, m_rectDragVert;
  CRect m_rectFrameDragHorz, m_rectFrameDragVert;
  CControlBar* m_pBar;
  CFrameWnd* m_pDockSite;
  DWORD m_dwDockStyle = 0;
  DWORD m_dwOverDockStyle = 0;
  DWORD m_dwStyle = 0;
  BOOL m_bFlip = FALSE;
  BOOL m_bForceFrame = FALSE;
  CDC* m_pDC = nullptr;
  BOOL m_bDragging = FALSE;
  BOOL m_bTracking = FALSE;
  int m_nHitTest = 0;

  // ---- where the bar was docked and floated last
  UINT m_uMRUDockID = 0;
  CRect m_rectMRUDockPos;
  DWORD m_dwMRUFloatStyle = 0;
  CPoint m_ptMRUFloatPos{-1, -1};

  // ---- resizing
  CRect m_rectRequestedSize, m_rectActualSize, m_rectActualFrameSize, m_rectFrameBorders;
  CPoint m_ptStart;

 protected:
  // Cleared when the context goes, so a loop running in it can stop
  // without touching it.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
