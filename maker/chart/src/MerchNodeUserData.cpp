#include "MerchNodeUserData.h"

#include "NodeSequence.h"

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
  if (iFirst < 0 || iCount < 0 || iFirst > total || iCount > total - iFirst) return false;
  uint32_t oldFirst = 0, oldLast = 0;
  ShownTimes(*this, oldFirst, oldLast);

  m_aKLinesShow.SetSize(iCount);
  for (int i = 0; i < iCount; ++i) m_aKLinesShow[i] = m_aKLinesCompare[iFirst + i];
  m_iShowPosInFullList = iFirst;
  m_iShowCountInFullList = iCount;
  if (m_pKLinesShow) KLine2NodeData(m_aKLinesShow, m_pKLinesShow->GetNodes());

  if (m_pUpdateShowDataListener) {
    uint32_t newFirst = 0, newLast = 0;
    ShownTimes(*this, newFirst, newLast);
    if (newFirst != oldFirst || newLast != oldLast) m_pUpdateShowDataListener->OnUpdateShowDataChanged(this);
  }
  return true;
}

void T_MerchNodeUserData::ClearCompare() {
  m_aKLinesCompare.RemoveAll();
  m_CompareChanges.Changed(0);
}

void T_MerchNodeUserData::SetCompare(const CArray<CKLine>& aBars) {
  m_CompareChanges.Replaced(m_aKLinesCompare, aBars);
  m_aKLinesCompare.Copy(aBars);
}
