// The K-line view's navigation: the node count, zooming in and out, paging,
// the cross cursor moved by keys, the interval mark, rectangles, a time range
// brought into view, the outline's range and history, and the shown-range
// update every change of the main node's window goes through.
#include <algorithm>
#include <cmath>

#include "AbsCenterManager.h"
#include "ChartIndexDialogs.h"
#include "ChartCurve.h"
#include "ChartDrawer.h"
#include "ChartRegion.h"
#include "IoViewKLine.h"
#include "IoViewShare.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MmiNewsBase.h"
#include "MmiReqQuote.h"
#include "NodeSequence.h"

// Moves and resizes the window of bars shown from the main node's m_aKLinesCompare, expressed as a
// first index and a count. Zooming, paging and rectangle zooming compute such a window and pass it
// to ApplyShownRange, directly or through ApplyWindow. The wanted zoom is m_iNodeCountPerScreen;
// what is really shown is m_iShowPosInFullList and m_iShowCountInFullList, which can be fewer bars
// when the series is short. The shown time range has to be read before the window changes, because
// ApplyShownRange compares old with new. The outline bypasses this path and sets every merch's
// window itself.
void CIoViewKLine::InitNodeCount() {
  // A saved 116 becomes 120 before the range test. A sum outside the limits takes the default, not
  // the nearest limit.
  const int n = m_aSavedViewState[4] + 4;
  m_iNodeCountPerScreen = (n < kMinNodeCount || n > kMaxNodeCount) ? kDefaultNodeCount : n;
}

// The slots get their fallback values first, so that without a main node the interval and draw
// style stay -1 and the zoom slot stays 0.
void CIoViewKLine::UpdateSavedViewState() {
  m_aSavedViewState[0] = -1;
  m_aSavedViewState[3] = -1;
  m_aSavedViewState[4] = 0;
  m_aSavedViewState[1] = m_bDrawTrendIndex;
  m_aSavedViewState[2] = m_bShowSaneIndex ? 1 : 0;
  T_MerchNodeUserData* p = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
  if (!p) return;
  m_aSavedViewState[0] = p->m_eTimeIntervalCompare;
  // the zoom, not the bars the merch happened to have (a young minute chart's
  // 6 bars made every chart 10 bars wide after a restart); InitNodeCount adds
  // the 4 back
  m_aSavedViewState[4] = m_iNodeCountPerScreen - 4;
  if (CChartCurve* dep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr)
    if (CChartDrawer* d = dep->GetDrawer()) m_aSavedViewState[3] = d->GetDrawStyle();
}

// ---- the shown range ----

bool CIoViewKLine::ApplyWindow(T_MerchNodeUserData* pNode, int iFirst, int iCount, bool bAdjust) {
  // The old range is read here, before the window moves. ZoomIn and ZoomOut need it for their own
  // placing, so they read it themselves and call ApplyShownRange directly.
  CGmtTime t1, t2;
  const bool latest = GetShownTimeRange(t1, t2);
  return ApplyShownRange(pNode, iFirst, iCount, latest, t1, t2, bAdjust);
}

// Returns false, with the outline and curves untouched, when there is no node or UpdateShowData
// refuses the window. bWasLatest, OldFirst and OldLast must describe the window as it was before
// the call.
bool CIoViewKLine::ApplyShownRange(T_MerchNodeUserData* pNode, int iFirst, int iCount, bool bWasLatest,
                                   const CGmtTime& OldFirst, const CGmtTime& OldLast, bool) {
  if (!pNode || !pNode->UpdateShowData(iFirst, iCount)) return false;
  m_Outline.SetKLineData(pNode->m_aKLinesShow, pNode->m_aKLinesCompare);
  CGmtTime f, l;
  const bool latest = GetShownTimeRange(f, l);
  // Entering or leaving the newest bars rebuilds the whole main series instead, so the separate
  // refresh of index curves, sub merchs and layout below is skipped.
  if (latest != bWasLatest) {
    UpdateMainMerchKLine(pNode, true);
    return true;
  }
  for (INT_PTR k = 0; k < pNode->aIndexs.GetSize(); ++k)
    if (pNode->aIndexs[k]) RecreateIndexCurves(pNode->aIndexs[k], pNode);
  // The sub merchs are updated only when one end of the shown time range really moved.
  if (f != OldFirst || l != OldLast) UpdateSubMerchsNow();
  AdjustRegionLayout(true);
  return true;
}

// iCount goes in as the wanted width and comes back as the width that fits; iFirst is output only.
// With centre 50, count 20 and 100 bars, the count becomes 21 and the window is 40 to 60.
void CIoViewKLine::PlaceWindowAroundIndex(int iCenter, int iBars, int& iCount, int& iFirst, bool bZoomIn) {
  // an odd count keeps the cross bar in the middle
  if (iCount % 2 == 0) ++iCount;
  int start = iCenter - iCount / 2, end = iCenter + iCount / 2;
  if (bZoomIn) {
    // The right end is tested after the left one is corrected, so a list shorter than the window
    // starts at 0 and shows all its bars. With 100 bars and a count of 21, centre 3 gives 0 to 20
    // and centre 95 gives 79 to 99.
    if (start < 0) start = 0, end = iCount - 1;
    if (end >= iBars) end = iBars - 1, start = std::max(0, iBars - iCount);
    iFirst = start;
    iCount = std::min(iCount, iBars - start);
    return;
  }
  // Three cases: the window fits, it runs over the right end and is pushed back to the last bars,
  // or it touches the left end and starts at 0. In the last two the count is cut to the bars there
  // are.
  if (start > 0 && end < iBars) {
    iFirst = start;
  } else if (start > 0) {
    iFirst = std::max(0, iBars - iCount);
    iCount = std::min(iCount, iBars);
  } else {
    iFirst = 0;
    iCount = std::min(iCount, iBars);
  }
}

// Steps from the zoom setting, not from the bars shown, so the zoom can go on growing past a short
// series. Returns false once the limit is reached, which ends ShowTimeRange's loop.
bool CIoViewKLine::ZoomOut() {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p) return false;
  const int old = m_iNodeCountPerScreen;
  // A zoom of 90 gives 120. The growth is capped at 500 a step: 1800 would give 2400 but stops at
  // 2300, or at kMaxNodeCount if that is lower.
  int N = int(std::floor(old / 0.75 + 0.5));
  N = std::min({N, old + 500, int(kMaxNodeCount)});
  if (N == old) return false;
  m_iNodeCountPerScreen = N;
  CGmtTime t1, t2;
  const bool E = GetShownTimeRange(t1, t2);
  const int S = static_cast<int>(p->m_aKLinesCompare.GetSize());
  int first = 0, count = N;
  bool right = E;
  // The cross serves as the centre only while the window is away from the newest bars; otherwise
  // the right edge stays on the newest bar.
  if (!E && m_pRegionMain && m_pRegionMain->IsActiveCross()) {
    const long c =
        CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(p->m_aKLinesCompare, m_KLineCross.m_TimeCurrent);
    if (c < 0) {
      right = true;
    } else {
      PlaceWindowAroundIndex(static_cast<int>(c), S, count, first, false);
    }
  } else if (!E) {
    const long d = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(p->m_aKLinesCompare, t1);
    // The left bar is kept while more bars than N follow from it. With 1000 bars and the left one
    // at 800, N of 120 keeps 800, while N of 200 goes to the right-aligned case.
    if (d >= 0 && d < S && N < S - d)
      first = static_cast<int>(d);
    else
      right = true;
  }
  if (right) {
    // Right-aligned: 1000 bars with N of 120 start at 880, and 80 bars start at 0 and are all
    // shown. An empty series keeps the new zoom and has no window to apply.
    count = std::max(N, 1);
    if (S == 0) return true;
    if (count < S)
      first = S - count;
    else
      first = 0, count = S;
  }
  if (!ApplyShownRange(p, first, count, E, t1, t2, true)) return false;
  SetDrawFlagAll(kDrawAll);
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  RequestViewData();
  UpdateMainMerchKLine(p, false);
  return true;
}

// Steps from the nodes really shown, unlike ZoomOut, so the first step is visible even when the
// zoom setting is wider than the series. 100 nodes become 75, and kMinNodeCount is the floor.
bool CIoViewKLine::ZoomIn() {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p) return false;
  const int nodes = p->m_pKLinesShow ? p->m_pKLinesShow->GetSize() : 0;
  int N = std::max(int(kMinNodeCount), int(std::floor(nodes * 0.75 + 0.5)));
  if (N == nodes) return false;
  m_iNodeCountPerScreen = N;
  CGmtTime t1, t2;
  const bool E = GetShownTimeRange(t1, t2);
  const int S = static_cast<int>(p->m_aKLinesCompare.GetSize());
  int first = 0, count = N;
  if (m_pRegionMain && m_pRegionMain->IsActiveCross()) {
    const long c =
        CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(p->m_aKLinesCompare, m_KLineCross.m_TimeCurrent);
    // The cross is the centre even at the newest bars, unlike in ZoomOut. A cross time later than
    // every bar centres on the last one.
    PlaceWindowAroundIndex(c >= 0 ? static_cast<int>(c) : S - 1, S, count, first, true);
  } else {
    const long d = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(p->m_aKLinesCompare, t1);
    // Without the cross the left bar is held if the window fits from there; at the newest bars, or
    // when it does not fit, the window ends at the last bar.
    if (!E && d >= 0 && d < S && N < S - d) {
      first = static_cast<int>(d);
    } else {
      count = std::min(N, S);
      first = S - count;
    }
  }
  if (S == 0) return true;
  if (!ApplyShownRange(p, first, count, E, t1, t2, true)) return false;
  m_bZoomChanged = true;
  SetDrawFlagAll(kDrawAll);
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  UpdateMainMerchKLine(p, false);
  return true;
}

void CIoViewKLine::OnKeyUp() {
  if (ZoomIn()) SetDrawFlagAll(kDrawAll);
}

void CIoViewKLine::OnKeyDown() {
  if (ZoomOut()) SetDrawFlagAll(kDrawAll);
}

// Turns a key repeat count into bars. 2000 nodes on 500 pixels are 0.25 pixel each, so a repeat of
// 3 moves 12 bars; at 200 nodes it moves 3. Without a usable width the repeat count is returned as
// it is.
int CIoViewKLine::PageStep(int iRepeat) {
  // nodes narrower than a pixel page by as many nodes as share one
  const int k = std::max(1, iRepeat);
  const int width = m_pRegionMain ? static_cast<int>(m_pRegionMain->GetRectCurves().Width()) - 2 : 0;
  if (width <= 0) return k;
  const double nodeWidth = double(width) / std::max(1, m_iNodeCountPerScreen);
  const int per = nodeWidth > 0.0 ? static_cast<int>(std::floor(1.0 / nodeWidth)) : 1;
  return per > 1 ? k * per : k;
}

void CIoViewKLine::OnKeyCtrlLeft(int iRepeat) {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || p->m_aKLinesCompare.GetSize() == 0) return;
  const int step = PageStep(iRepeat);
  const int first = p->m_iShowPosInFullList, count = p->m_iShowCountInFullList;
  if (first <= 0) return;
  // The count stays the same and the start stops at 0, so paging never changes the zoom.
  if (ApplyWindow(p, std::max(first - step, 0), count, true)) {
    SetDrawFlagAll(kDrawAll);
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
}

bool CIoViewKLine::OnKeyCtrlRight(int iRepeat) {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || p->m_aKLinesCompare.GetSize() == 0) return false;
  const int S = static_cast<int>(p->m_aKLinesCompare.GetSize());
  const int first = p->m_iShowPosInFullList, count = p->m_iShowCountInFullList;
  if (first + count >= S) return false;
  // The start is limited so that the window ends at the newest bar at the latest: with 1000 bars
  // and 120 shown it goes no further than 880.
  const int to = std::min(first + PageStep(iRepeat), S - count);
  if (!ApplyWindow(p, to, count, true)) return false;
  SetDrawFlagAll(kDrawAll);
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  return true;
}

// A positive offset moves to older bars, a negative one to newer bars. The cross is switched off
// first, and the result comes from comparing the start position before and after, since
// OnKeyCtrlLeft returns nothing.
bool CIoViewKLine::DragMoveKLine(int iNodeOffset) {
  if (!m_pRegionMain || !m_pRegionMain->GetDependentCurve()) return false;
  if (m_pRegionMain->IsActiveCross()) m_pRegionMain->ActiveCrossAll(false);
  bool moved = false;
  const long before = GetMainNode() ? GetMainNode()->m_iShowPosInFullList : 0;
  if (iNodeOffset > 0) OnKeyCtrlLeft(iNodeOffset);
  if (iNodeOffset < 0) OnKeyCtrlRight(-iNodeOffset);
  if (GetMainNode()) moved = GetMainNode()->m_iShowPosInFullList != before;
  return moved;
}

// ---- the cross cursor by keys ----

int CIoViewKLine::CurveNodeCount() {
  // Gives 0 when the region, its curve or the nodes are missing. The arrow key handlers rely on
  // this: their test for 0 also protects the later use of m_pRegionMain.
  CChartCurve* dep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
  return dep && dep->GetNodes() ? dep->GetNodes()->GetSize() : 0;
}

bool CIoViewKLine::EnsureCross() {
  if (!m_pRegionMain) return false;
  if (!m_pRegionMain->IsActiveCross()) m_pRegionMain->ActiveCrossAll(true);
  return true;
}

void CIoViewKLine::CrossTo(int iPos) {
  // If the cross can't be put on that node, the indicator values and the picture are left as they
  // are.
  if (!m_pRegionMain || !m_pRegionMain->FlyCrossToNode(iPos)) return;
  UpdateIndexValuesAtCursor();
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CIoViewKLine::OnKeyLeft() {
  const int n = CurveNodeCount();
  if (n == 0) return;
  const int step = ::GetKeyState(VK_CONTROL) < 0 ? 10 : 1;
  const int pos = m_pRegionMain->IsActiveCross() ? m_pRegionMain->GetCrossNodePos() : -1;
  // The first press only makes the cross appear, on the newest node shown; OnKeyRight starts at
  // the oldest one instead.
  if (pos < 0) {
    EnsureCross();
    CrossTo(n - 1);
    return;
  }
  int to = pos - step;
  // A position beyond the current nodes is brought back to the last one.
  if (to >= n - 1) to = n - 1;
  // Past the left edge the window pages and the cross stays on its first node. With Ctrl at node 4
  // the target is -6, so the window goes back by a step of 10, or as far as there are bars.
  if (to < 0) {
    OnKeyCtrlLeft(step);
    CrossTo(0);
    return;
  }
  CrossTo(to);
}

void CIoViewKLine::OnKeyRight() {
  const int n = CurveNodeCount();
  if (n == 0) return;
  const int step = ::GetKeyState(VK_CONTROL) < 0 ? 10 : 1;
  const int pos = m_pRegionMain->IsActiveCross() ? m_pRegionMain->GetCrossNodePos() : -1;
  if (pos < 0) {
    EnsureCross();
    CrossTo(0);
    return;
  }
  const int to = pos + step;
  if (to >= n) {
    OnKeyCtrlRight(step);
    // The count is read again because paging may have changed the curve's nodes since n was taken.
    CrossTo(CurveNodeCount() - 1);
    return;
  }
  CrossTo(to);
}

void CIoViewKLine::OnKeyHome() {
  const bool cross = m_pRegionMain && m_pRegionMain->IsActiveCross();
  // without Ctrl and the cross: the picked sub-region takes its previous indicator
  if (::GetKeyState(VK_CONTROL) >= 0 && !cross) {
    CycleSubRegionIndex(true);
    return;
  }
  // Home stays within the window shown and goes to its first node, whereas End may move the
  // window.
  if (CurveNodeCount() == 0) return;
  EnsureCross();
  CrossTo(0);
}

void CIoViewKLine::OnKeyEnd() {
  const bool cross = m_pRegionMain && m_pRegionMain->IsActiveCross();
  if (::GetKeyState(VK_CONTROL) >= 0 && !cross) {
    CycleSubRegionIndex(false);
    return;
  }
  // a window in the past moves to the newest bars first
  if (T_MerchNodeUserData* p = GetMainNode()) {
    const int all = static_cast<int>(p->m_aKLinesCompare.GetSize());
    const int count = static_cast<int>(p->m_iShowCountInFullList);
    if (count > 0 && p->m_iShowPosInFullList + count < all) {
      ApplyWindow(p, all - count, count, false);
      SetDrawFlagAll(kDrawAll);
    }
  }
  // The nodes are counted after the window has moved, so that the cross lands on the new last
  // node.
  const int n = CurveNodeCount();
  if (n == 0) return;
  EnsureCross();
  CrossTo(n - 1);
}

// ---- the interval and rectangles ----

void CIoViewKLine::OnKeySpace() {
  CIoViewChart::OnKeySpace();
  T_MerchNodeUserData* p = GetMainNode();
  // The two marks are read after the base class has handled the key; a time of -1 means that end
  // is not set.
  const bool begin = m_TimeIntervalBegin.GetTime() != -1, end = m_TimeIntervalEnd.GetTime() != -1;
  if (p && begin && end) {
    int b = FindKLineIndexByTime(p->m_aKLinesCompare, m_TimeIntervalBegin.GetTime());
    int e = FindKLineIndexByTime(p->m_aKLinesCompare, m_TimeIntervalEnd.GetTime());
    m_aIntervalBars.RemoveAll();
    // Both marks must match a bar and stand in order, or the interval is dropped.
    if (b < 0 || e < 0 || b >= e) {
      ClearIntervalMark();
      return;
    }
    // Only the shown part counts: marks at 100 and 300 in a window of 150 to 269 give 150 to 269.
    // If both lie left of the window, the end falls below the begin and the check for two bars
    // clears the mark.
    b = std::max<int>(b, p->m_iShowPosInFullList);
    e = std::min<int>(e, p->m_iShowPosInFullList + p->m_iShowCountInFullList - 1);
    if (b >= p->m_aKLinesCompare.GetSize()) {
      ClearIntervalMark();
      return;
    }
    if (e >= p->m_aKLinesCompare.GetSize()) e = static_cast<int>(p->m_aKLinesCompare.GetSize()) - 1;
    if (e - b + 1 < 2) {
      ClearIntervalMark();
      return;
    }
    for (int i = b; i <= e; ++i) m_aIntervalBars.Add(p->m_aKLinesCompare[i]);
    // The close before the interval is the base for its change; an interval starting at bar 0 has
    // none and uses that bar's own close.
    m_fIntervalPrevClose = p->m_aKLinesCompare[b > 0 ? b - 1 : 0].m_fPriceClose;
    m_iIntervalFirst = b;
    DelayRedraw();
    ++m_iIntervalDialogs;
    CChartIndexDialogs::OpenRangeDialog(this, 1);
  }
  // With only one end marked there is nothing to open yet, just the mark to draw.
  if (begin || end) DelayRedraw();
}

// Makes the selected bars the whole window. The arguments are positions in the full list, not in
// the window, since they are clipped against m_iShowPosInFullList.
void CIoViewKLine::OnRectZoomOut(int iNodeBegin, int iNodeEnd) {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || iNodeBegin >= iNodeEnd) return;
  int a = std::max<int>(iNodeBegin, p->m_iShowPosInFullList);
  int b = std::min<int>(iNodeEnd, p->m_iShowPosInFullList + p->m_iShowCountInFullList - 1);
  if (a < 0 || a >= p->m_aKLinesCompare.GetSize()) return;
  if (b >= p->m_aKLinesCompare.GetSize()) b = static_cast<int>(p->m_aKLinesCompare.GetSize()) - 1;
  const int count = b - a + 1;
  // 100 to 110 is 11 bars and is accepted; 100 to 109 is 10 and is ignored.
  if (count <= 10) return;
  // The zoom setting follows the selection, so that the next ZoomOut starts from it.
  m_iNodeCountPerScreen = count;
  ApplyWindow(p, a, count, false);
  SetDrawFlagAll(kDrawAll);
  DelayRedraw();
}

void CIoViewKLine::OnRectIntervalStatistics(int iNodeBegin, int iNodeEnd) {
  // Emptied before the checks, so a rejected selection leaves no bars of an earlier one behind.
  m_aIntervalBars.RemoveAll();
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || iNodeBegin >= iNodeEnd) return;
  int a = std::max<int>(iNodeBegin, p->m_iShowPosInFullList);
  int b = std::min<int>(iNodeEnd, p->m_iShowPosInFullList + p->m_iShowCountInFullList - 1);
  if (a < 0 || a >= p->m_aKLinesCompare.GetSize()) return;
  if (b >= p->m_aKLinesCompare.GetSize()) b = static_cast<int>(p->m_aKLinesCompare.GetSize()) - 1;
  // Two bars are enough here, unlike the more than ten that OnRectZoomOut asks for.
  if (b - a + 1 <= 1) return;
  for (int i = a; i <= b; ++i) m_aIntervalBars.Add(p->m_aKLinesCompare[i]);
  m_fIntervalPrevClose = p->m_aKLinesCompare[a > 0 ? a - 1 : 0].m_fPriceClose;
  m_iIntervalFirst = a;
  ++m_iIntervalDialogs;
  DelayRedraw();
  CChartIndexDialogs::OpenRangeDialog(this, 1);
}

void CIoViewKLine::ShowInterval(const CKLine& First, const CKLine& Last) {
  SetInterval(First.m_TimeCurrent, Last.m_TimeCurrent);
  DelayRedraw();
}

void CIoViewKLine::ShowTimeRange(CGmtTime* pBegin, CGmtTime* pEnd) {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || !pBegin || !pEnd) return;
  const int a = FindKLineIndexByTime(p->m_aKLinesCompare, pBegin->GetTime());
  const int b = FindKLineIndexByTime(p->m_aKLinesCompare, pEnd->GetTime());
  // Both times must be found among the loaded bars, otherwise neither the zoom nor the interval
  // changes.
  if (a < 0 || b < 0) return;
  // zoom out until the range shows; a step that changes nothing ends it
  RunBoundedSteps(
      [&] {
        T_MerchNodeUserData* q = GetMainNode();
        // The main node is fetched anew for each test, and its absence counts as done, so the loop
        // can't run on without one.
        return !q || (a >= q->m_iShowPosInFullList && b <= q->m_iShowPosInFullList + q->m_iShowCountInFullList - 1);
      },
      [&] { return ZoomOut(); }, 64);
  SetIntervalBegin(*pBegin);
  SetIntervalEnd(*pEnd);
  DelayRedraw();
}

// ---- the outline ----

void CIoViewKLine::OnOutlineRangeChanged(const CArray<CKLine>& aShown, int iFirst, int iEnd) {
  // A range of fewer than three bars is ignored.
  if (m_MerchParamArray.GetSize() == 0 || aShown.GetSize() < 3) return;
  bool changed = false;
  bool haveRange = false;
  CGmtTime first, last;
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p) continue;
    if (i == 0) {
      // The first merch takes the window by index, with iEnd exclusive: 40 and 100 show 60 bars.
      // Its first and last times then become the range for the others, which is why it has to come
      // first in the loop.
      if (p->UpdateShowData(iFirst, iEnd - iFirst) && p->m_aKLinesShow.GetSize() > 0) {
        first = p->m_aKLinesShow[0].m_TimeCurrent;
        last = p->m_aKLinesShow[p->m_aKLinesShow.GetSize() - 1].m_TimeCurrent;
        haveRange = true;
        changed = true;
      }
      continue;
    }
    if (!haveRange) continue;
    // The other merchs are matched by time, because an index need not mean the same bar in their
    // lists. The range runs from the first bar at or after the start to the last one at or before
    // the end; l < s means the merch has no bar inside, and its window stays.
    const long s = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(p->m_aKLinesCompare, first);
    const long l = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(p->m_aKLinesCompare, last);
    if (s >= 0 && l >= s && l < p->m_aKLinesCompare.GetSize() &&
        p->UpdateShowData(static_cast<int>(s), static_cast<int>(l - s + 1)))
      changed = true;
  }
  if (changed) DelayRedraw();
}

void CIoViewKLine::OnOutlineNeedsHistory() {
  if (m_MerchParamArray.GetSize() == 0) return;
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p || !p->m_pMerchNode) continue;
    int base = 1;
    E_KLineTypeBase type = EKTBDay;
    long m = 1;
    if (!GetIntervalInfo(p->m_eTimeIntervalCompare, base, type, m)) return;
    if (base != p->m_eTimeIntervalFull) p->m_eTimeIntervalFull = static_cast<E_NodeTimeInterval>(base);
    CGmtTime time = m_pCenterManager ? m_pCenterManager->GetServerTime() : CGmtTime(int64_t(0));
    // The request counts back from the oldest bar loaded, or from the server time if none is
    // loaded.
    if (p->m_aKLinesFull.GetSize() > 0) time = p->m_aKLinesFull[0].m_TimeCurrent;
    // The count is in base bars, m of them to a shown bar: with m of 5 and 120 bars per screen it
    // is 600, unless kMinRequestBars times 5 is more.
    const long count = std::max(long(kMinRequestBars) * m, long(m_iNodeCountPerScreen) * m);
    CMmiReqMerchKLine req;
    req.m_iMarketId = p->m_pMerchNode->m_iMarketId;
    req.m_StrMerchCode = p->m_pMerchNode->m_StrMerchCode;
    req.m_eKLineType = type;
    req.m_eReqTimeType = ERTYCountBefore;
    req.m_TimeSpecify = time;
    req.m_iCount = static_cast<int32_t>(count);
    DoRequestViewData(&req, false, true);
    LogSent(ESKBars, p->m_pMerchNode, req.m_iCount);
    // The news request that follows is made just for the main node, and not for futures.
    if (!p->IsMainNode() || IsFutureMerch(p->m_pMerchNode) || !m_pCenterManager) continue;
    auto it = m_mapLandMineRequest.find(p->m_pMerchNode);
    const CGmtTime asked = it != m_mapLandMineRequest.end() ? it->second : time;
    // The map holds the day down to which news was already asked for. While the oldest bar is
    // later than that day the request is skipped; with no entry yet, the two times are equal and
    // it goes out.
    if (time.GetTime() > asked.GetTime()) continue;
    CMmiNewsReqLandMine mine;
    mine.m_iMarketId = p->m_pMerchNode->m_iMarketId;
    mine.m_StrMerchCode = p->m_pMerchNode->m_StrMerchCode;
    mine.m_iInfoIndex = 4;
    mine.m_iCount = static_cast<int32_t>(count);
    mine.m_iTimeType = 2;
    mine.m_StrTime1.Format(u"%04d-%02d-%02d 00:00:00", time.GetYear(), time.GetMonth(), time.GetDay());
    m_pCenterManager->RequestNews(&mine, -1);
    LogSent(ESKHistoryMine, p->m_pMerchNode, mine.m_iCount);
    CGmtTime day = time;
    SaveDay(day);
    // The count is taken as days here: 600 sets the next limit 600 days before this one.
    m_mapLandMineRequest[p->m_pMerchNode] = CGmtTime(day.GetTime() - count * 86400);
  }
}
