// The K-line view's own attributes of its workspace element (the colour
// formula, the picked sub-region, the line colour; the draw style read
// back), the candle draw style, the colours of a colour formula and the
// picked sub-region.
#include <string>

#include <tinyxml.h>

#include "ChartCurve.h"
#include "ChartDrawer.h"
#include "ChartRegion.h"
#include "EtcXmlConfig.h"
#include "FormulaLib.h"
#include "IndexParam.h"
#include "IoViewKLine.h"
#include "NodeSequence.h"
#include "StringHelper.h"

namespace {

// Shared by all views and set by BroadcastKlineDrawStyle. It holds the setting's number, not the
// drawer constant that MapKlineDrawStyle makes of it.
int g_iDefaultDrawStyle = 0;

// One attribute of the opening tag, its value escaped (a formula name is
// the user's text).
CString Attribute(const char* name, const std::string& value) {
  // Without escaping, a quote in a name would end the attribute early; A&B is written as A&amp;B.
  // The spaces on both sides let the results be joined directly.
  std::string escaped;
  TiXmlBase::EncodeString(value, &escaped);
  return qtstr::FromUtf8((std::string(" ") + name + "=\"" + escaped + "\" ").c_str());
}

}  // namespace

CString CIoViewKLine::GetXmlExtraAttributes() {
  CString out;
  if (m_pColorFormula) out += Attribute("COLOR_FOMULAR", qtstr::ToUtf8(m_pColorFormula->m_StrName));
  if (m_iPickSubRegion >= 0 && m_iPickSubRegion < GetSubRegionCount())
    out += Attribute("PickSubRegion", std::to_string(m_iPickSubRegion));
  // Written as a signed number because FromXmlExtra reads an int: 0xFFFFFFFF goes out as -1, and
  // the cast there restores it.
  out += Attribute("KlineDrawLineColor", std::to_string(static_cast<int32_t>(m_clrDrawLine)));
  return out;
}

// An attribute that is missing or not a number leaves its member as it was, and a null element
// counts as success.
bool CIoViewKLine::FromXmlExtra(TiXmlElement* pElement) {
  if (!pElement) return true;
  int v = 0;
  if (pElement->QueryIntAttribute("KlineDrawStyle", &v) == TIXML_SUCCESS) m_iDrawStyle = (v > 5 || v < 0) ? 0 : v;
  if (pElement->QueryIntAttribute("KlineDrawLineColor", &v) == TIXML_SUCCESS) m_clrDrawLine = static_cast<uint32_t>(v);
  // Only the name is kept here; m_pColorFormula is not touched.
  if (const char* s = pElement->Attribute("COLOR_FOMULAR")) m_StrPendingColorFormula = qtstr::FromUtf8(s);
  // Stored without a range check, so users of the index test it against the sub-region count
  // first, as CycleSubRegionIndex does.
  if (pElement->QueryIntAttribute("PickSubRegion", &v) == TIXML_SUCCESS) m_iPickSubRegion = v;
  return true;
}

// ---- draw style ----

std::set<CIoViewKLine*>& CIoViewKLine::LiveKLineViews() {
  // Created on first use. The set holds plain pointers that BroadcastKlineDrawStyle follows, so a
  // view must be out of it before it is destroyed.
  static std::set<CIoViewKLine*> s;
  return s;
}

int CIoViewKLine::MapKlineDrawStyle(int iStyle) {
  switch (iStyle) {
    case 1: return CChartDrawer::EKDSFillRect;
    case 2: return CChartDrawer::EKDSPillar;
    case 3: return CChartDrawer::EKDSAmerican;
    case 4: return CChartDrawer::EKDSClose;
    default: return CChartDrawer::EKDSNormal;
  }
}

int CIoViewKLine::GetDefaultKlineDrawStyle() { return g_iDefaultDrawStyle; }

// The comparison must come before the broadcast, which overwrites m_iDrawStyle. The broadcast runs
// even if this view already has the style, since other views may differ.
void CIoViewKLine::SetKlineDrawStyle(int iStyle) {
  if (iStyle > 4 || iStyle < 0) iStyle = 0;
  if (iStyle != m_iDrawStyle)
    CEtcXmlConfig::Instance().WriteEtcConfig(GetXmlTypeName().GetString(), u"KlineDrawStyle",
                                            CString(std::to_string(iStyle).c_str()).GetString());
  BroadcastKlineDrawStyle(iStyle);
}

// This view is set outside the loop, so it changes even without a centre manager. The result is
// the number of registered views, or 0 without a manager.
int CIoViewKLine::BroadcastKlineDrawStyle(int iStyle) {
  g_iDefaultDrawStyle = iStyle;
  ApplyKlineDrawStyle(iStyle);
  int n = 0;
  if (m_pCenterManager)
    for (CIoViewKLine* k : LiveKLineViews()) {
      ++n;
      if (k != this) k->ApplyKlineDrawStyle(iStyle);
    }
  return n;
}

// The style is remembered even while there is no main region. Curves are matched by their nodes
// and flags, so index curves in the same region keep their own style.
void CIoViewKLine::ApplyKlineDrawStyle(int iStyle) {
  if (iStyle == m_iDrawStyle) return;
  m_iDrawStyle = iStyle;
  if (!m_pRegionMain) return;
  for (INT_PTR n = 0; n < m_MerchParamArray.GetSize(); ++n) {
    T_MerchNodeUserData* p = m_MerchParamArray[n];
    if (!p || !p->m_pKLinesShow) continue;
    for (int i = 0; i < m_pRegionMain->GetCurveNum(); ++i) {
      CChartCurve* c = m_pRegionMain->GetCurve(i);
      if (c->GetNodes() == p->m_pKLinesShow && (c->CheckFlag(0x100) || c->CheckFlag(CHART_CURVE_PRICE)) &&
          c->GetDrawer())
        c->GetDrawer()->SetDrawStyle(MapKlineDrawStyle(iStyle));
    }
  }
  m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) Invalidate();
}

// ---- the colour formula's colours ----

void CIoViewKLine::ColorBarsByFormula(T_MerchNodeUserData* pNode, int iFirst, int iCount) {
  if (!m_pColorFormula || !m_pColorResult || !pNode || iFirst < 0 || iCount <= 0) return;
  // Slot i belongs to bar iFirst + i. With iFirst 90, iCount 20 and 100 bars, slots 0 to 9 are
  // coloured and the other ten stay 0.
  const int end = std::min<int>(iFirst + iCount, static_cast<int>(pNode->m_aKLinesCompare.GetSize()));
  CArray<COLORREF> colours;
  colours.SetSize(iCount);
  for (int i = 0; i < iCount; ++i) colours[i] = 0;
  for (int j = iFirst; j < end; ++j) {
    COLORREF c = GetIoViewColor(ESCKLineFall);
    // Each non-zero output overwrites the colour, so the last one wins; a bar with none keeps the
    // falling colour. Outputs are indexed by the bar's place in m_aKLinesCompare, not in the shown
    // span.
    for (int k = 0; k < m_pColorResult->iIndexNum && k < KMaxIndexOut; ++k) {
      const T_IndexOut& o = m_pColorResult->index[k];
      if (!o.pPoint || j >= o.iPointNum || o.pPoint[j] == 0.f) continue;
      c = o.dwColor == 0xFFFFFFFFu ? GetIoViewColor(ESCKLineRise) : static_cast<COLORREF>(o.dwColor);
    }
    colours[j - iFirst] = c;
  }
  CChartCurve* dep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
  if (dep && dep->GetDrawer()) {
    dep->GetDrawer()->SetColorFlag(true);
    dep->GetDrawer()->SetColors(colours);
  }
}

bool CIoViewKLine::GetShowClrKLineFlag() { return m_pColorFormula && m_pColorResult; }

CString CIoViewKLine::GetClrKLineName() {
  return m_pColorFormula && m_pColorResult ? m_pColorFormula->m_StrName : CString();
}

bool CIoViewKLine::BeSysClrKLine() { return m_pColorFormula && m_pColorResult && m_pColorFormula->m_bSystem; }

// Each merch's indexes are listed from last to first, followed by the colour and trade formulas.
void CIoViewKLine::GetShownIndexNames(CStringArray& aNames) {
  aNames.RemoveAll();
  for (INT_PTR n = 0; n < m_MerchParamArray.GetSize(); ++n)
    if (T_MerchNodeUserData* p = m_MerchParamArray[n])
      for (INT_PTR i = p->aIndexs.GetSize() - 1; i >= 0; --i)
        if (p->aIndexs[i]) aNames.Add(p->aIndexs[i]->GetName());
  if (m_pColorFormula) aNames.Add(m_pColorFormula->m_StrName);
  if (m_pTradeFormula) aNames.Add(m_pTradeFormula->m_StrName);
}

// ---- the picked sub-region ----

void CIoViewKLine::OnPickChart(CChartRegion* pRegion, int, int, int) {
  for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
    // A click on the left axis picks its sub-region too. A region that matches none leaves the
    // pick unchanged.
    if (m_SubRegions[i].m_pSubRegionMain != pRegion && m_SubRegions[i].m_pSubRegionYLeft != pRegion) continue;
    const bool changed = m_iPickSubRegion != static_cast<int>(i);
    m_iPickSubRegion = static_cast<int>(i);
    if (changed && m_pRegionMain) {
      m_pRegionMain->SetDrawFlag(kDrawAll);
      if (m_hWnd) Invalidate();
    }
    return;
  }
}

void CIoViewKLine::CycleSubRegionIndex(bool bBackwards) {
  T_MerchNodeUserData* p = GetMainNode();
  if (GetSubRegionCount() == 0 || !p) return;
  if (m_iPickSubRegion < 0 || m_iPickSubRegion >= GetSubRegionCount()) m_iPickSubRegion = 0;
  CChartRegion* region = m_SubRegions[m_iPickSubRegion].m_pSubRegionMain;
  if (!region) return;
  CStringArray names;
  GetAllowedIndexNames(region, names, false);
  if (names.GetSize() == 0) return;
  int pos = -1;
  // The first index found in the region decides the position, and this must be known before
  // ClearRegionIndexes empties the region.
  for (INT_PTR i = 0; i < p->aIndexs.GetSize() && pos < 0; ++i)
    if (p->aIndexs[i] && p->aIndexs[i]->pRegion == region) {
      const CString current = p->aIndexs[i]->GetName();
      for (INT_PTR k = 0; k < names.GetSize(); ++k)
        if (names[k] == current) {
          pos = static_cast<int>(k);
          break;
        }
      break;
    }
  ClearRegionIndexes(region, false, false);
  const int n = static_cast<int>(names.GetSize());
  // With three names, going forward from 2 wraps to 0 and back from 0 wraps to 2. An unlisted
  // index starts at 0 in both directions.
  int next = pos < 0 ? 0 : (bBackwards ? pos - 1 : pos + 1);
  if (next < 0) next = n - 1;
  if (next >= n) next = 0;
  ReplaceRegionIndex(names[next], region);
}
