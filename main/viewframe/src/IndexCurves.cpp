#include "IndexCurves.h"

#include <cmath>
#include <memory>

#include "ChartCurve.h"
#include "ChartDrawer.h"
#include "ChartRegion.h"
#include "FloatFormat.h"
#include "FormulaLib.h"
#include "IIoViewBase.h"
#include "IndexOutArray.h"
#include "IndexParam.h"
#include "IoViewBase.h"
#include "IoViewShare.h"
#include "Merch.h"
#include "MerchNodeUserData.h"
#include "NodeSequence.h"
#include "RegionViewParam.h"
#include "ReportScheme.h"
#include "StringHelper.h"
#include "ViewFrameHost.h"

void CIndexCurveHost::GetIndexCurves(T_IndexParam* pIndex, CArray<CChartCurve*>& aCurves) {
  aCurves.RemoveAll();
  if (!pIndex) return;
  for (INT_PTR i = 0; i < pIndex->aIndexLines.GetSize(); ++i)
    if (CIndexNodeList* e = pIndex->aIndexLines[i]; e && e->m_pCurve) aCurves.Add(e->m_pCurve);
}

CMerch* GetReferenceIndexMerch(CMerch* pMerch) { return pMerch ? GetMarketIndexMerchOfMerch(pMerch) : nullptr; }

CFormularContent* GetFormulaByName(const CString& StrName) {
  CFormulaLib* lib = CFormulaLib::Existing();
  return lib ? lib->GetFomular(StrName) : nullptr;
}

namespace {

constexpr float kFloatEpsilon = 1.1920929e-7f;

float At(const float* p, int k, float fallback) { return p ? p[k] : fallback; }

// The node's values by the line's draw style.
void SetNodeValues(CNodeData& n, const T_IndexOut& out, int k, float v) {
  const float second = At(out.pPointExtra1, k, v), third = At(out.pPointExtra2, k, v),
              fourth = At(out.pPointExtra3, k, v);
  switch (out.eIndexDrawType) {
    case EIDSDrawKLine: n.m_fOpen = second, n.m_fClose = fourth, n.m_fHigh = v, n.m_fLow = third; break;
    case EIDSDrawKLine2: n.m_fOpen = second, n.m_fClose = v, n.m_fHigh = v, n.m_fLow = v; break;
    case EIDSStickLine:
    case EIDSRStickLine:
      n.m_fOpen = v, n.m_fClose = second, n.m_fHigh = std::max(v, second), n.m_fLow = std::min(v, second);
      break;
    default: n.m_fOpen = n.m_fClose = n.m_fHigh = n.m_fLow = v; break;
  }
  n.m_fAvg = n.m_fVolume = n.m_fAmount = n.m_fHold = v;
  if (out.eIndexDrawType == EIDSStickLine || out.eIndexDrawType == EIDSRStickLine)
    n.m_clrNode = static_cast<uint32_t>(out.lParam2);
}

// The "MA" formula computes only with periods strictly between 1 and 1000.
void ClampMaParams(CFormularContent& c) {
  if (c.m_StrName != u"MA") return;
  c.AddDefaultValToArray();
  for (INT_PTR i = 0; i < c.m_aDefaultVals.GetSize(); ++i)
    if (!(c.m_aDefaultVals[i] > 1 && c.m_aDefaultVals[i] < 1000)) c.m_aDefaultVals[i] = 2;
}

float ParamValue(const CFormularContent& c, int i) {
  return i < c.m_aDefaultVals.GetSize() ? c.m_aDefaultVals[i] : c.m_aParams[i].m_fDefault;
}

}  // namespace

int CreateIndexCurves(CIndexCurveHost* pView, CChartRegionViewParam* pViewParam, CChartRegion* pRegion,
                      T_MerchNodeUserData* pNode, T_IndexParam* pIndex, int iStart, int iEnd) {
  if (!pView || !pViewParam || !pRegion || !pNode || !pIndex) return 0;
  // first/count are places in the shown series (combined into the shown
  // period, price-adjusted): the indicator is computed over it
  const CArray<CKLine>& aBars = pNode->m_aKLinesCompare;
  if (pIndex->dwRight == 0 || iEnd < iStart || aBars.GetSize() == 0) return 0;

  // the old curves go first
  CArray<CChartCurve*> old;
  pView->GetIndexCurves(pIndex, old);
  for (INT_PTR i = 0; i < old.GetSize(); ++i)
    if (CChartCurve* c = old[i]) c->GetChartRegion().RemoveCurve(c);
  for (INT_PTR i = 0; i < pIndex->aIndexLines.GetSize(); ++i) delete pIndex->aIndexLines[i];
  pIndex->aIndexLines.RemoveAll();

  CMerch* pMerch = pNode->m_pMerchNode;
  if (!pMerch) return 0;
  const int iDecimals = pMerch->m_iSaveDec;
  const bool bHK = CReportScheme::IsHKMerch(pMerch);
  CFormularContent* pContent = pIndex->pContent;
  if (!pContent) return 0;

  ClampMaParams(*pContent);
  CFormulaLib* lib = CFormulaLib::Existing();
  const bool bSpecial = lib && lib->BeSpecialSysIndex(pContent);
  const CString StrParams = pContent->DefaultParamToString();

  CFormularContent* pLibFormula = GetFormulaByName(pIndex->GetName());
  if (!pLibFormula) return 0;
  if (!CheckFlag(pLibFormula->m_dwFlag, NodeIntervalToFlag(static_cast<int>(pNode->m_eTimeIntervalFull)))) return 0;

  MerchExtraInfo extra;
  extra.lShowNum = pNode->m_iShowCountInFullList;
  extra.lShowFirst = pNode->m_iShowPosInFullList;
  extra.iPeriod = static_cast<int32_t>(pNode->m_eTimeIntervalFull);
  extra.lUserMinutes = pNode->m_iTimeUserMultipleMinutes;
  extra.lUserDays = pNode->m_iTimeUserMultipleDays;
  extra.pMerch = pMerch;
  if (CMerch* ref = GetReferenceIndexMerch(pMerch)) extra.StrRefIndexCode = ref->m_StrMerchCode;
  extra.pNode = nullptr;  // the builder's node is a merch node, not a chart node
  // kept computed: a push that moved only the newest bar computes that bar and
  // writes only its figures into the kept result
  const T_IndexOutArray* result =
      pIndex->Computation().ComputeKept(pMerch, pContent, aBars, &extra, &pNode->m_CompareChanges);
  if (!result) return 0;

  CString StrGroupTitle = pIndex->GetName() + StrParams;
  const bool bVolfs = pIndex->GetName().CompareNoCase(u"VOLFS") == 0 || StrGroupTitle.CompareNoCase(u"VOLFS") == 0;
  const bool bSkipHold = bVolfs && !CReportScheme::IsFuture(pMerch);
  IIoViewBase* pIoView = pView->GetIndexCurveView();
  const bool bTickColours = pIoView && pIoView->GetIoViewKind() == 2 && bVolfs;
  if (bSpecial) StrGroupTitle = lib->GetSpecialSysIndexGroupName(pContent);

  pIndex->bScreenAccording = FALSE;
  int iMaCounter = 0;
  const int iBars = static_cast<int>(aBars.GetSize());
  const int iCount = std::clamp(static_cast<int>(result->iIndexNum), 0, KMaxIndexOut);
  // a volume indicator's figures (the sticks and their averages) are whole numbers
  bool bVolume = false;
  for (int i = 0; i < iCount; ++i) bVolume = bVolume || result->index[i].eIndexDrawType == EIDSVolStick;
  for (int i = 0; i < iCount; ++i) {
    const T_IndexOut& out = result->index[i];
    CString StrUpper = out.StrName;
    StrUpper.MakeUpper();
    if (bSkipHold && StrUpper.Left(4) == u"HOLD") continue;

    uint32_t flags = 0x20280;
    if (!pIndex->bMainIndex) flags |= 0x4000;
    if (i == 0) flags |= 0x2000;
    if (out.StrExtraData == u"SCREEN_ACCORDING" || pContent->BeNeedScreenKLineNum()) pIndex->bScreenAccording = TRUE;
    if (pRegion->GetCurveNum() == 0 ||
        (pRegion != pView->GetMainRegion() && pIndex->bMainIndex && (flags & 0x2000) != 0))
      flags |= 0x0001;

    CChartCurve* pCurve = pRegion->CreateCurve(flags);
    if (!pCurve) return 0;
    pCurve->SetGroupTitle(StrGroupTitle);
    pCurve->AttatchDrawer(
        new CIndexDrawer(pIoView, out.eIndexDrawType, out.iStyleEx, out.lParam1, out.lParam2, out.iKlineDrawType));
    CNodeSequence* pNodes = pViewParam->CreateNodes();
    pNodes->SetUserData(pNode);
    pCurve->AttatchNodes(pNodes);
    auto* pEntry = new CIndexNodeList;
    pEntry->m_pNodes = pNodes;
    pEntry->m_pCurve = pCurve;
    pIndex->aIndexLines.Add(pEntry);

    float fLast = 0.f;
    if (out.iPointNum > 0 && out.pPoint) {
      CArray<CNodeData>& shown = pNodes->GetNodes();
      shown.RemoveAll();
      shown.SetSize(0, std::max(0, iEnd - iStart));
      const bool bStick = out.eIndexDrawType == EIDSStickLine || out.eIndexDrawType == EIDSRStickLine ||
                          out.eIndexDrawType == EIDSDrawKLine || out.eIndexDrawType == EIDSDrawKLine2;
      if (bStick) {
        pCurve->RemoveFlag(0x20000);
        pCurve->AddFlag(0x10000);
      }
      for (int k = std::max(0, iStart); k < out.iPointNum && k < iBars && k < iEnd; ++k) {
        const CKLine& bar = aBars[k];
        CNodeData n;
        KLine2NodeData(bar, n);
        const float v = out.pPoint[k];
        if (bTickColours) {
          n.m_iClrMode = 1;
          n.m_clrNode = bar.m_usExtra2 == 1 ? 0xFF000003u : bar.m_usExtra2 == 2 ? 0xFF000001u : 0xFF000002u;
        }
        SetNodeValues(n, out, k, v);
        if (!BeValidFloat(v)) n.m_iFlag |= CHART_NODE_INVALID;
        if (v == kFloatEpsilon) n.m_iFlag |= CHART_NODE_EPSILON;
        shown.Add(n);
        if (!IsTooSmall(n.m_fClose) && !IsTooBig(n.m_fClose)) fLast = n.m_fClose;
      }
    }

    pEntry->m_StrExtraData = out.StrExtraData;
    if (out.eIndexDrawType == EIDSDrawText || out.eIndexDrawType == EIDSDrawTextEx)
      pEntry->m_aStrExtraData.Copy(out.aStrExtraData);

    if (out.eIndexDrawType == EIDSNoTitle) {
      pNodes->SetName(CString());
      pNodes->SetNamePostfix(CString());
      pNodes->SetNamePrefix(CString());
      continue;
    }
    pNodes->SetName(StrUpper);
    // the title's figures, after the newest bar and at the cross alike
    pNodes->SetFigureText([bHK, bVolume, iDecimals](float fValue) {
      const float a = std::fabs(fValue);
      if (bHK && (a >= 1000.f || bVolume)) {
        // a Hong Kong merch's big figures in K/M/B; below 1000 with its price decimals, as any merch's
        CViewFrameHost* h = CViewFrameHost::Get();
        return Float2MorvaneString(h ? h->GetDocNumberStyle() : 0, fValue, 0, 1);
      }
      // volumes and other big figures as the sub-region's axis shows them:
      // whole below 10^5, in 万 above
      return Float2String(fValue, a >= 1e5f ? 2 : a >= 1000.f || bVolume ? 0 : iDecimals, 1, 1, 0);
    });
    const CString StrValue = pNodes->GetFigureText()(fLast);
    pNodes->SetNamePostfix(u":" + StrValue);
    if (bSpecial && out.eIndexDrawType == EIDSLine) {
      if (iMaCounter < pContent->m_iParamNum) {
        CString StrName;
        StrName.Format(u"MA%.0f", ParamValue(*pContent, iMaCounter));
        StrName.MakeUpper();
        pNodes->SetName(StrName);
        pNodes->SetNamePostfix(u":" + StrValue);
      }
      ++iMaCounter;
    }
  }
  return 1;
}
