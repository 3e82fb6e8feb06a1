// CMyDockContext: the drag and resize of the docking bars. A docked bar is
// dragged only when drag is enabled (a floating one always); a docked bar of
// dynamic size is resized at its top edge by a loop of its own that draws a
// dotted line on the screen where the edge would go.
#pragma once

#include "DockContext.h"

class CMyDockContext : public CDockContext {
 public:
  explicit CMyDockContext(CControlBar* pBar) : CDockContext(pBar) {}
  CMyDockContext(const CMyDockContext&) = default;
  CMyDockContext& operator=(const CMyDockContext&) = default;

  void StartDrag(CPoint pt) override;
  void StartResize(int nHitTest, CPoint pt) override;
  void ToggleDocking() override { CDockContext::ToggleDocking(); }
  ~CMyDockContext() override = default;

  void EnableDrag(bool bEnable) { m_bEnableDrag = bEnable; }
  bool IsEnableDrag() const { return m_bEnableDrag; }

  // ---- the resize loop of a docked bar
  void StretchDock(CPoint pt);
  BOOL TrackDock();
  void DrawResizeDockLine(BOOL bRemoveOnly);
  void CancelLoopDock();
  void EndResizeDock();

  bool m_bEnableDrag = false;
  // the feedback line drawn last (screen coordinates), empty for none
  CRect m_rcLastLine{0, 0, 0, 0};
};
