// CMyDockContext: the drag and resize of the docking bars. A docked bar is
// dragged only when drag is enabled (a floating one always); a docked bar of
// dynamic size is resized at its top edge in the layer's loop, with a dotted
// line on the screen where the edge would go instead of the outline.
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

  // ---- the loop's resize steps, the top-edge line while a docked bar resizes
  void Stretch(CPoint pt) override;
  void EndResize() override;
  void CancelLoop() override;
  void DrawResizeDockLine(BOOL bRemoveOnly);

  bool m_bEnableDrag = false;
  // a docked bar is being resized: the loop draws the line
  bool m_bResizeDock = false;
  // the feedback line drawn last (screen coordinates), empty for none
  CRect m_rcLastLine{0, 0, 0, 0};
};
