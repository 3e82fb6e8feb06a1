// What the main frame gives the chart views beyond the view framework's host:
// link-group merch changes, formula-change broadcasts, the removal of a group
// overlay, its loading mark and the broadcast of a message to its windows.
// The main frame implements it and installs itself (header only: the frame
// does not link the charts library); without it the chart link falls back on
// the view framework's host and on the view itself.
#pragma once

#include "AfxWin.h"

class CIoViewBase;
class CMerch;

class CChartFrameSide {
 public:
  virtual ~CChartFrameSide() = default;
  static CChartFrameSide* Get() { return s_pSide; }
  static void Set(CChartFrameSide* p) { s_pSide = p; }

  virtual void OnGroupMerchChanged(int iGroupId, CMerch* pMerch, CIoViewBase* pSource) = 0;
  virtual void NotifyFormulaChanged(int iKind, const CString& StrName) = 0;
  // The overlay goes from the view (group outside 1..16) or from every view of its group.
  virtual void RemoveGroupOverlayMerch(CIoViewBase* pView, CMerch* pMerch) = 0;
  virtual bool IsFrameLoading() = 0;
  // Sends the message (both parameters 0) to every window under the frame.
  virtual void SendToDescendants(UINT uiMsg) = 0;
  // Starts the frame's own economic-calendar poll once; true when started now.
  virtual bool StartEconomicCalendarPoll() { return false; }
  // The day the poll asks for ("y-m-d"): the market's, whatever the machine's zone.
  virtual CString EconomicCalendarDay() { return CString(); }
  // Hides the drawing-line bar when it is shown; false when it was not.
  virtual bool HideDrawLineBar() { return false; }

 private:
  static inline CChartFrameSide* s_pSide = nullptr;
};
