// An empty view that makes a window that is not a view of the child frame
// count as one: the view container puts each of its data views into one.
#pragma once

#include "AfxWin.h"

class CWrapView : public CView {
  DECLARE_DYNCREATE(CWrapView)

 public:
  void OnDraw(CDC*) override {}
  // The data view it hosts (its first child), null when none.
  CWnd* GetHostedWnd() { return GetWindow(GW_CHILD); }

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()
};
