#include "ChartRegion.h"

#include "NodeSequence.h"
#include "RegionViewParam.h"

#include <algorithm>

CChartRegion::CChartRegion(CRegionViewParam* pViewParam, CChartRegion** pOwnerSlot, const CString& StrName,
                           uint32_t uiFlag)
    : CRegion(pViewParam, StrName, uiFlag) {
  if (pOwnerSlot) *pOwnerSlot = this;
}

CChartRegion::~CChartRegion() { Destruct(); }

void CChartRegion::Destruct() {
  for (CChartCurve* c : m_aCurves) delete c;
  m_aCurves.clear();
  m_aYDependents.clear();
  m_pDataSource = nullptr;
  CRegion::Destruct();
}

CChartRegionViewParam* CChartRegion::GetChartViewParam() const {
  return dynamic_cast<CChartRegionViewParam*>(GetViewParam());
}

CChartCurve* CChartRegion::CreateCurve(uint32_t uiFlag) {
  auto* c = new CChartCurve(*this, uiFlag);
  m_aCurves.push_back(c);
  return c;
}

CChartCurve* CChartRegion::GetCurve(int i) const {
  return i >= 0 && i < GetCurveNum() ? m_aCurves[size_t(i)] : nullptr;
}

bool CChartRegion::RemoveCurve(CChartCurve* pCurve) {
  auto it = std::find(m_aCurves.begin(), m_aCurves.end(), pCurve);
  if (it == m_aCurves.end()) return false;
  m_aCurves.erase(it);
  delete pCurve;
  return true;
}

CChartCurve* CChartRegion::GetDependentCurve() const {
  if (m_pDataSource && m_pDataSource != this) return m_pDataSource->GetDependentCurve();
  for (CChartCurve* c : m_aCurves)
    if (c->CheckFlag(CHART_CURVE_AXIS)) return c;
  return m_aCurves.empty() ? nullptr : m_aCurves.front();
}

void CChartRegion::AddYDependentRegion(CChartRegion* pRegion) {
  if (!pRegion || pRegion == this) return;
  if (std::find(m_aYDependents.begin(), m_aYDependents.end(), pRegion) == m_aYDependents.end())
    m_aYDependents.push_back(pRegion);
}

void CChartRegion::RemoveYDependentRegion(CChartRegion* pRegion) {
  m_aYDependents.erase(std::remove(m_aYDependents.begin(), m_aYDependents.end(), pRegion), m_aYDependents.end());
}

CChartRegion* CChartRegion::GetYDependentRegion(int i) const {
  return i >= 0 && i < GetYDependentRegionNum() ? m_aYDependents[size_t(i)] : nullptr;
}

bool CChartRegion::CalcYRange() {
  bool any = false;
  float lo = 0.f, hi = 0.f;
  for (CChartCurve* c : m_aCurves) {
    float cmin = 0.f, cmax = 0.f;
    if (!c->CalcY(cmin, cmax)) {
      c->SetYMinMax(0.f, 0.f, false);
      continue;
    }
    if (c->CheckFlag(CHART_CURVE_NORANGE)) {
      c->SetYMinMax(cmin, cmax);
      continue;
    }
    lo = any ? std::min(lo, cmin) : cmin;
    hi = any ? std::max(hi, cmax) : cmax;
    any = true;
  }
  if (!any) return false;
  for (CChartCurve* c : m_aCurves)
    if (!c->CheckFlag(CHART_CURVE_NORANGE)) c->SetYMinMax(lo, hi);
  return true;
}

void CChartRegion::SetAxisX(const CArray<CAxisNode>& aNodes, const CArray<CAxisDivide>& aDivides) {
  m_aAxisNodes.Copy(aNodes);
  m_aAxisXDivides.Copy(aDivides);
  m_bOwnAxisX = true;
}

const CArray<CAxisNode>& CChartRegion::GetAxisNodes() const {
  if (!m_bOwnAxisX && m_pDataSource && m_pDataSource != this) return m_pDataSource->GetAxisNodes();
  return m_aAxisNodes;
}

const CArray<CAxisDivide>& CChartRegion::GetAxisXDivides() const {
  if (!m_bOwnAxisX && m_pDataSource && m_pDataSource != this) return m_pDataSource->GetAxisXDivides();
  return m_aAxisXDivides;
}

bool CChartRegion::NodePosToRegionX(int iPos, int& iRegionX) const {
  const CArray<CAxisNode>& nodes = GetAxisNodes();
  if (iPos < 0 || iPos >= nodes.GetSize()) return false;
  iRegionX = ClientXToRegion(nodes[iPos].m_iCenterPixel);
  return true;
}

bool CChartRegion::RegionXToNodePos(int iRegionX, int& iPos) const {
  const CArray<CAxisNode>& nodes = GetAxisNodes();
  const INT_PTR n = nodes.GetSize();
  if (n == 0) return false;
  // nodes lie left to right: the first whose end is at or past x
  const CAxisNode* first = nodes.GetData();
  const int x = RegionXToClient(iRegionX);
  const CAxisNode* it = std::lower_bound(first, first + n, x,
                                         [](const CAxisNode& a, int x) { return a.m_iEndPixel < x; });
  iPos = it == first + n ? int(n - 1) : int(it - first);
  return true;
}

void CChartRegion::ActiveCross(bool bActive) {
  m_bActiveCross = bActive;
  if (!bActive) m_PtCross = CPoint(-1, -1);
}

bool CChartRegion::FlyCross(CPoint pt, bool bNotify) {
  if (!m_bActiveCross) return false;
  const CRect c = GetRectCurves();
  if (!c.PtInRect(pt)) return false;
  m_PtCross = pt;
  if (bNotify) {
    if (CChartRegionViewParam* vp = GetChartViewParam()) {
      CChartCurve* dep = GetDependentCurve();
      int pos = -1;
      float value = 0.f;
      CNodeData node;
      CNodeData* pNode = nullptr;
      if (dep) {
        dep->RegionYToAxisY(ClientYToRegion(pt.y), value);
        if (dep->RegionXToNodePos(ClientXToRegion(pt.x), pos) && dep->GetNodes() &&
            dep->GetNodes()->GetAt(pos, node))
          pNode = &node;
      }
      vp->OnCrossCursorMove(this, pos, pNode, value, true);
    }
  }
  return true;
}

void CChartRegion::DrawCross(CDC* pDC) {}

void CChartRegion::SetSelfDrawType(int iType, IChartRegionData* pData) {
  m_iSelfDrawType = (iType >= 0 && iType < CHART_SELFDRAW_NONE - 1) ? iType : CHART_SELFDRAW_NONE;
  m_pSelfDrawData = m_iSelfDrawType == CHART_SELFDRAW_NONE ? nullptr : pData;
}

void CChartRegion::Draw(CDC* pDC) {
  for (CChartCurve* c : m_aCurves) c->Draw(pDC);
}
