#include "NodeSequence.h"

#include "ChartCurve.h"
#include "KLine.h"

#include <algorithm>
#include <cmath>

void KLine2NodeData(const CKLine& kline, CNodeData& node) {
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

bool CNodeSequence::LowHigh(float& fLow, float& fHigh) const {
  if (m_LowHigh.uAt != m_uChanges) {
    T_LowHigh r;
    r.uAt = m_uChanges;
    for (const CNodeData& n : m_aNodes) {
      if (!n.IsValid()) continue;
      const float l = std::min(n.m_fLow, n.m_fHigh), h = std::max(n.m_fLow, n.m_fHigh);
      if (!std::isfinite(l) || !std::isfinite(h)) continue;
      r.fLow = r.bAny ? std::min(r.fLow, l) : l;
      r.fHigh = r.bAny ? std::max(r.fHigh, h) : h;
      r.bAny = true;
    }
    m_LowHigh = r;
  }
  fLow = m_LowHigh.fLow;
  fHigh = m_LowHigh.fHigh;
  return m_LowHigh.bAny;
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
  const CNodeData* it =
      std::lower_bound(first, last, iID, [](const CNodeData& n, uint32_t id) { return n.m_iID < id; });
  if (it != last && it->m_iID == iID) return static_cast<int>(it - first);
  if (!bNearest || it == first) return -1;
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
  CArray<CChartCurve*> curves;
  curves.Copy(m_aCurves);
  m_aCurves.RemoveAll();
  for (CChartCurve* c : curves) c->OnNodesGone(this);
}
