/*
 * Copies a window of the full bar list into the shown bars and their chart nodes, rewriting only
 * from the first bar that may differ. ClearCompare and SetCompare log what they change in
 * m_CompareChanges. UpdateShowData checks that log, and the node list's own change count, against
 * the state it kept in m_Shown.
 */
#include "MerchNodeUserData.h"

#include "NodeSequence.h"

#include <algorithm>
#include <utility>

namespace {

// Times of the first and last counted node (0 and 0 when none).
void ShownTimes(const T_MerchNodeUserData& d, uint32_t& first, uint32_t& last) {
  first = last = 0;
  if (!d.m_pKLinesShow) return;
  const CArray<CNodeData>& nodes = std::as_const(*d.m_pKLinesShow).GetNodes();
  for (const CNodeData& n : nodes)
    if (!(n.m_iFlag & CHART_NODE_NOCOUNT)) {
      first = n.m_iID;
      break;
    }
  for (INT_PTR i = nodes.GetSize() - 1; i >= 0; --i)
    if (!(nodes[i].m_iFlag & CHART_NODE_NOCOUNT)) {
      last = nodes[i].m_iID;
      break;
    }
}

}  // namespace

bool T_MerchNodeUserData::UpdateShowData(int iFirst, int iCount) {
  const INT_PTR total = m_aKLinesCompare.GetSize();
  // Comparing iCount with total - iFirst avoids the overflow that iFirst + iCount could have.
  if (iFirst < 0 || iCount < 0 || iFirst > total || iCount > total - iFirst) return false;
  uint32_t oldFirst = 0, oldLast = 0;
  ShownTimes(*this, oldFirst, oldLast);

  const int from = FirstShownToWrite(iFirst, iCount);
  m_aKLinesShow.SetSize(iCount);
  for (int i = from; i < iCount; ++i) m_aKLinesShow[i] = m_aKLinesCompare[iFirst + i];
  m_iShowPosInFullList = iFirst;
  m_iShowCountInFullList = iCount;
  if (m_pKLinesShow && (from < iCount || m_pKLinesShow->GetSize() != iCount)) {
    CArray<CNodeData>& nodes = m_pKLinesShow->GetNodesFrom(from);
    nodes.SetSize(iCount);
    for (int i = from; i < iCount; ++i) KLine2NodeData(m_aKLinesShow[i], nodes[i]);
  }
  // Stored after the nodes are written, so the change count is the one this call left. A different
  // count later means something else wrote the nodes, and all are copied again.
  m_Shown = T_Shown{true, m_CompareChanges.Revision(), iFirst, iCount, m_pKLinesShow,
                    m_pKLinesShow ? m_pKLinesShow->GetChanges() : 0};

  if (m_pUpdateShowDataListener) {
    uint32_t newFirst = 0, newLast = 0;
    ShownTimes(*this, newFirst, newLast);
    if (newFirst != oldFirst || newLast != oldLast) m_pUpdateShowDataListener->OnUpdateShowDataChanged(this);
  }
  return true;
}

int T_MerchNodeUserData::FirstShownToWrite(int iFirst, int iCount) const {
  const T_Shown& s = m_Shown;
  // the shown bars and nodes as the last show left them, over the same window's start
  if (!s.bAny || s.iFirst != iFirst || m_aKLinesShow.GetSize() != s.iCount || s.pNodes != m_pKLinesShow ||
      (m_pKLinesShow && (m_pKLinesShow->GetChanges() != s.uNodeChanges || m_pKLinesShow->GetSize() != s.iCount)))
    return 0;
  INT_PTR changed = 0;
  if (!m_CompareChanges.FirstChangedSince(s.uRevision, changed)) return 0;
  // Window at 100, 50 bars before and 51 now, changed from bar 149 on: min(50, 51, 49) = 49, so
  // indexes 49 and 50 are written. A change before the window gives a negative number, raised to 0
  // below.
  const INT_PTR kept = std::min<INT_PTR>(std::min(s.iCount, iCount), changed - iFirst);
  return int(std::max<INT_PTR>(0, kept));
}

void T_MerchNodeUserData::ClearCompare() {
  m_aKLinesCompare.RemoveAll();
  m_CompareChanges.Changed(0);
}

void T_MerchNodeUserData::SetCompare(const CArray<CKLine>& aBars) {
  // Must come before Copy, as it compares the old bars with the new.
  m_CompareChanges.Replaced(m_aKLinesCompare, aBars);
  m_aKLinesCompare.Copy(aBars);
}
