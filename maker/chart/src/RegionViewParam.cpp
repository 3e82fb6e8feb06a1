/*
 * Gives regions their view rectangle and a pair of memory DCs, and links chart events to the
 * functions that handle them. UpdateGDIObject makes the main and overlay DC at the window's client
 * size, either both or neither. The chart class also writes times and values as text, and owns the
 * node lists it creates until RemoveNodes or its destructor deletes them.
 */
#include "RegionViewParam.h"

#include "ChartCurve.h"
#include "ChartRegion.h"
#include "MerchNodeUserData.h"
#include "NodeSequence.h"

#include "FloatFormat.h"

#include <algorithm>
#include <cmath>

CRegionViewParam::CRegionViewParam(CWnd* pParentWnd) : m_pParentWnd(pParentWnd) {}

CRegionViewParam::~CRegionViewParam() { ReleaseMemDC(); }

CRect CRegionViewParam::GetViewRegionRect() {
  CRect r(0, 0, 0, 0);
  if (m_pParentWnd && ::IsWindow(m_pParentWnd->GetSafeHwnd())) m_pParentWnd->GetClientRect(&r);
  // The limits keep the rectangle from turning inside out in a low window. A height of 100 with
  // both bars at 30 leaves 30 to 70.
  if (m_bShowTopToolBar) r.top = std::min(r.bottom, r.top + m_iViewToolBarHeight);
  if (m_bShowBottomToolBar) r.bottom = std::max(r.top, r.bottom - m_iViewToolBarHeight);
  return r;
}

void CRegionViewParam::FreeMemDC(CDC*& pDC, CBitmap*& pBitmap, CBitmap*& pOld) {
  if (pDC) {
    // The bitmap has to leave the DC before it is deleted. The pointers are references and end up
    // null, so a second call does nothing.
    if (pOld) pDC->SelectObject(pOld);
    pDC->DeleteDC();
    delete pDC;
  }
  delete pBitmap;
  pDC = nullptr;
  pBitmap = nullptr;
  pOld = nullptr;
}

void CRegionViewParam::ReleaseMemDC() {
  FreeMemDC(m_pMainDC, m_pMainBitmap, m_pMainOld);
  FreeMemDC(m_pOverlayDC, m_pOverlayBitmap, m_pOverlayOld);
  m_SizeMemDC = CSize(0, 0);
}

void CRegionViewParam::UpdateGDIObject() {
  CRect client(0, 0, 0, 0);
  if (m_pParentWnd && ::IsWindow(m_pParentWnd->GetSafeHwnd())) m_pParentWnd->GetClientRect(&client);
  // At least 1 x 1, so that an empty client area still asks for a real bitmap.
  const CSize size(std::max(1, client.Width()), std::max(1, client.Height()));
  // The same size keeps the DCs and their picture. A new size starts with bitmaps that lack the
  // old picture, so the regions must be drawn again.
  if (m_pMainDC && size == m_SizeMemDC) return;
  ReleaseMemDC();
  CClientDC screen(m_pParentWnd);
  auto make = [&](CDC*& pDC, CBitmap*& pBitmap, CBitmap*& pOld) {
    pDC = new CDC;
    pBitmap = new CBitmap;
    if (!pDC->CreateCompatibleDC(&screen) || !pBitmap->CreateCompatibleBitmap(&screen, size.cx, size.cy)) {
      FreeMemDC(pDC, pBitmap, pOld);
      return false;
    }
    pOld = pDC->SelectObject(pBitmap);
    return true;
  };
  // If the overlay fails after the main DC was made, ReleaseMemDC frees the main one too.
  // CRegion::ReDrawAll then draws straight to its pDC.
  if (make(m_pMainDC, m_pMainBitmap, m_pMainOld) && make(m_pOverlayDC, m_pOverlayBitmap, m_pOverlayOld))
    m_SizeMemDC = size;
  else
    ReleaseMemDC();
}

CChartRegionViewParam::CChartRegionViewParam(CWnd* pParentWnd) : CRegionViewParam(pParentWnd) {}

CChartRegionViewParam::~CChartRegionViewParam() {
  // Deleting a list calls OnNodesGone on its attached curves, so these must still exist or have
  // been detached by now.
  for (CNodeSequence* p : m_aNodes) delete p;
}

void CChartRegionViewParam::OnGetNodeTips(CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, CPoint pt) {
  ShowNodeTips(pCurve ? &pCurve->GetChartRegion() : nullptr, pCurve, pNodes, pNode);
}

void CChartRegionViewParam::OnCurveDropped(CChartCurve* pCurve, CChartRegion* pTarget) {
  OnCurveRemovedOrMoved(pCurve ? &pCurve->GetChartRegion() : nullptr, pCurve, pTarget);
}

void CChartRegionViewParam::OnCrossCursorMove(CChartRegion* pRegion, int iNodeIndex, CNodeData* pNode, float fValue,
                                              bool bShow) {
  // the previous node's close, when the region's nodes have one
  float prevClose = 0.f;
  // Index 0 has no node before it, so prevClose stays 0.
  if (pRegion && iNodeIndex > 0) {
    CChartCurve* dep = pRegion->GetDependentCurve();
    CNodeData prev;
    if (dep && dep->GetNodes() && dep->GetNodes()->GetAt(iNodeIndex - 1, prev)) prevClose = prev.m_fClose;
  }
  OnCrossNotify(pRegion, pNode, prevClose, fValue, bShow);
}

void CChartRegionViewParam::OnCrossCursorText(const CString& StrText, bool bShow) {
  SetDataWindowTitle(StrText, bShow);
}

CString CChartRegionViewParam::OnGetTimeText(uint32_t iTimeId) {
  CString s;
  GetNodeTimeText(s, iTimeId);
  return s;
}

bool CChartRegionViewParam::GetNodeTimeText(CString& StrText, uint32_t iTimeId) {
  CGmtTime t(static_cast<int64_t>(iTimeId));
  StrText.Format(u"%04d/%02d/%02d %02d:%02d", t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute());
  return true;
}

CString CChartRegionViewParam::OnGetValueText(float fValue, int iDecimals, int iWidth) {
  return GetValueText(fValue, iDecimals, iWidth);
}

CString CChartRegionViewParam::GetValueText(float fValue, int iDecimals, int iWidth) {
  // large values (volumes, amounts) with the 万 and 亿 units
  if (std::fabs(fValue) >= 1e5f) return Float2String(fValue, 2, 1);
  CString s;
  // The limit of 0 to 8 keeps a negative or huge count of places out of the format.
  s.Format(u"%.*f", std::clamp(iDecimals, 0, 8), double(fValue));
  // a value that rounds to zero is written without a sign ("-0.00" -> "0.00")
  if (s.Left(1) == u"-" && s.SpanIncluding(u"-0.") == s) s.Delete(0);
  return s;
}

void CChartRegionViewParam::OnCalcXAxis(CChartRegion* pRegion, CArray<CAxisNode>& aNodes,
                                        CArray<CAxisDivide>& aDivides) {
  GetXAxisDivide(pRegion, aNodes, aDivides);
}

void CChartRegionViewParam::OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide>& aDivides) {
  GetYAxisDivide(pRegion, pDC, aDivides);
}

CNodeSequence* CChartRegionViewParam::CreateNodes() {
  auto* p = new CNodeSequence;
  m_aNodes.push_back(p);
  return p;
}

CNodeSequence* CChartRegionViewParam::ShownNodesOf(T_MerchNodeUserData* pNode) {
  // Made on first use; later calls return the same list. m_aNodes owns it, and the user data only
  // points to it.
  if (!pNode->m_pKLinesShow) {
    pNode->m_pKLinesShow = CreateNodes();
    pNode->m_pKLinesShow->SetUserData(pNode);
  }
  return pNode->m_pKLinesShow;
}

bool CChartRegionViewParam::RemoveNodes(CNodeSequence* pNodes) {
  auto it = std::find(m_aNodes.begin(), m_aNodes.end(), pNodes);
  // Only a list made by CreateNodes and still held is deleted; for others the result is false and
  // nothing is freed.
  if (it == m_aNodes.end()) return false;
  m_aNodes.erase(it);
  delete pNodes;
  return true;
}
