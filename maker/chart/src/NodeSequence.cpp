/*
 * Keeps a list of chart nodes with the curves attached to it, and turns price bars into nodes. The
 * ring m_aFirsts holds the first changed index for recent change counts; FirstChangedSince takes
 * the lowest of them, and LowHigh uses that to avoid a pass over all nodes. Curves are told when
 * the list goes away.
 */
#include "NodeSequence.h"

#include "ChartCurve.h"
#include "KLine.h"

#include <algorithm>
#include <cmath>

void KLine2NodeData(const CKLine& kline, CNodeData& node) {
  // Clears what an earlier bar left in a reused node, flags included.
  node = CNodeData();
  node.m_iID = static_cast<uint32_t>(kline.m_TimeCurrent.GetTime());
  node.m_fOpen = kline.m_fPriceOpen;
  node.m_fClose = kline.m_fPriceClose;
  node.m_fHigh = kline.m_fPriceHigh;
  node.m_fLow = kline.m_fPriceLow;
  node.m_fAvg = kline.m_fPriceAvg;
  node.m_fVolume = kline.m_fVolume;
  node.m_fAmount = kline.m_fAmount;
  node.m_fHold = kline.m_fHold;
  if (kline.m_fPriceClose > kline.m_fPriceOpen)
    node.m_clrNode = CHART_CLR_RISE;
  else if (kline.m_fPriceClose < kline.m_fPriceOpen)
    node.m_clrNode = CHART_CLR_FALL;
  else
    node.m_clrNode = CHART_CLR_KEEP;
}

void KLine2NodeData(const CArray<CKLine>& klines, CArray<CNodeData>& nodes) {
  nodes.SetSize(klines.GetSize());
  for (INT_PTR i = 0; i < klines.GetSize(); ++i) KLine2NodeData(klines[i], nodes[i]);
}

int CNodeSequence::FirstChangedSince(uint64_t uSince) const {
  // With kNotes or more changes since uSince the ring no longer serves, and a count ahead of the
  // present one can't be matched, so everything counts as changed.
  if (uSince > m_uChanges || m_uChanges - uSince >= kNotes) return 0;
  int first = GetSize();
  for (uint64_t u = uSince + 1; u <= m_uChanges; ++u) first = std::min(first, m_aFirsts[u % kNotes]);
  return first;
}

bool CNodeSequence::LowHigh(float& fLow, float& fHigh) const {
  if (m_LowHigh.uAt != m_uChanges) {
    // in node order from the fold kept over the nodes before the newest, when none of those
    // changed: the same floats as a pass over all
    const int n = GetSize();
    T_LowHigh r;
    r.uAt = m_uChanges;
    int from = 0;
    // The kept head serves only if no node below iHead changed and the list still reaches that
    // far. With 100 nodes and only node 99 changed, from is 99 and just that node is folded again.
    if (m_LowHigh.uAt != 0 && m_LowHigh.iHead <= FirstChangedSince(m_LowHigh.uAt) && m_LowHigh.iHead <= n)
      r.head = m_LowHigh.head, from = m_LowHigh.iHead;
    // The newest node stays out of the head, since it is the one that changes on a live update. An
    // empty list gives 0, and after a removal at the end from may equal n, so that the head
    // already covers all.
    r.iHead = std::max(from, n - 1);
    const CNodeData* all = m_aNodes.GetData();
    auto fold = [all](T_Fold& f, int a, int b) {
      for (int i = a; i < b; ++i) {
        const CNodeData& d = all[i];
        if (!d.IsValid()) continue;
        const float l = std::min(d.m_fLow, d.m_fHigh), h = std::max(d.m_fLow, d.m_fHigh);
        if (!std::isfinite(l) || !std::isfinite(h)) continue;
        f.fLow = f.bAny ? std::min(f.fLow, l) : l;
        f.fHigh = f.bAny ? std::max(f.fHigh, h) : h;
        f.bAny = true;
      }
    };
    fold(r.head, from, r.iHead);
    r.all = r.head;
    fold(r.all, r.iHead, n);
    m_LowHigh = r;
  }
  fLow = m_LowHigh.all.fLow;
  fHigh = m_LowHigh.all.fHigh;
  return m_LowHigh.all.bAny;
}

CNodeSequence::~CNodeSequence() { DumpAttatchedCurves(); }

bool CNodeSequence::GetAt(int i, CNodeData& node) const {
  if (i < 0 || i >= GetSize()) return false;
  node = m_aNodes[i];
  return true;
}

int CNodeSequence::LookupEx(uint32_t iID, bool bNearest) const {
  const CNodeData* first = m_aNodes.GetData();
  const CNodeData* last = first + m_aNodes.GetSize();
  // The binary search needs the nodes in rising order of m_iID.
  const CNodeData* it =
      std::lower_bound(first, last, iID, [](const CNodeData& n, uint32_t id) { return n.m_iID < id; });
  if (it != last && it->m_iID == iID) return static_cast<int>(it - first);
  if (!bNearest || it == first) return -1;
  // The nearest is the last node before iID, never a later one: IDs 10, 20, 30 give index 1 for
  // 25, and -1 for 5.
  return static_cast<int>(it - first) - 1;
}

void CNodeSequence::AttatchCurve(CChartCurve* pCurve) {
  if (!pCurve) return;
  for (CChartCurve* c : m_aCurves)
    if (c == pCurve) return;
  m_aCurves.Add(pCurve);
}

void CNodeSequence::DetachCurve(CChartCurve* pCurve) {
  for (INT_PTR i = m_aCurves.GetSize() - 1; i >= 0; --i)
    if (m_aCurves[i] == pCurve) m_aCurves.RemoveAt(i);
}

void CNodeSequence::DumpAttatchedCurves() {
  // Copied and cleared first, so a curve that calls DetachCurve from OnNodesGone doesn't disturb
  // the loop.
  CArray<CChartCurve*> curves;
  curves.Copy(m_aCurves);
  m_aCurves.RemoveAll();
  for (CChartCurve* c : curves) c->OnNodesGone(this);
}
