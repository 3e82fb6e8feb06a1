// Two scope objects of the views. CNoRedrawScope switches a window's
// redrawing off for its lifetime; CNodeRangeWatch remembers the first and last
// counted node time of a chart merch node and tells a listener at the end of
// the scope when either changed. Both work in their destructors, on every way
// out of the operation. UI thread only.
#pragma once

#include "GmtTime.h"
#include "MerchNodeUserData.h"

class CWnd;

class CNoRedrawScope {
 public:
  explicit CNoRedrawScope(CWnd* pWnd);
  ~CNoRedrawScope();
  CNoRedrawScope(const CNoRedrawScope&) = delete;
  CNoRedrawScope& operator=(const CNoRedrawScope&) = delete;

 private:
  CWnd* m_pWnd = nullptr;
};

class CNodeRangeWatch {
 public:
  CNodeRangeWatch(CUpdateShowDataChangeListener* pListener, T_MerchNodeUserData* pNode);
  ~CNodeRangeWatch();
  CNodeRangeWatch(const CNodeRangeWatch&) = delete;
  CNodeRangeWatch& operator=(const CNodeRangeWatch&) = delete;

  // The first and last counted node times of a merch node (0 and 0 when none;
  // a node flagged 0x4 does not count).
  static void GetRange(T_MerchNodeUserData* pNode, CGmtTime& First, CGmtTime& Last);

 private:
  CUpdateShowDataChangeListener* m_pListener = nullptr;
  T_MerchNodeUserData* m_pNode = nullptr;
  CGmtTime m_TimeFirst;
  CGmtTime m_TimeLast;
};
