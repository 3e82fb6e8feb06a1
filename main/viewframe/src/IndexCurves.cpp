#include "IndexCurves.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

namespace {

// What every line of one build shares.
struct T_LineContext {
  const CArray<CKLine>* pBars = nullptr;
  // with bars left out of the formula: each bar's place in its input (-1 before the first kept),
  // and whether it was left out
  const std::vector<int>* pInput = nullptr;
  const std::vector<bool>* pLeftOut = nullptr;
  int iStart = 0, iEnd = 0, iBars = 0;
  int iDecimals = 2;
  bool bHK = false, bVolume = false, bTickColours = false, bSkipHold = false;
};

// The node of bar k of a line, as the build makes it.
CNodeData MakeNode(const T_LineContext& c, const T_IndexOut& out, int k) {
  const CKLine& bar = (*c.pBars)[k];
  CNodeData n;
  KLine2NodeData(bar, n);
  const int at = c.pInput ? (*c.pInput)[size_t(k)] : k;
  const float v = at >= 0 ? out.pPoint[at] : 0.f;
  if (c.bTickColours) {
    n.m_iClrMode = 1;
    n.m_clrNode = bar.m_usExtra2 == 1 ? 0xFF000003u : bar.m_usExtra2 == 2 ? 0xFF000001u : 0xFF000002u;
  }
  SetNodeValues(n, out, std::max(at, 0), v);
  if (!BeValidFloat(v) || at < 0 || (c.pLeftOut && (*c.pLeftOut)[size_t(k)])) n.m_iFlag |= CHART_NODE_INVALID;
  if (v == kFloatEpsilon) n.m_iFlag |= CHART_NODE_EPSILON;
  return n;
}

// The bars a line shows: [first, end) of the node's bars.
void ShownBars(const T_LineContext& c, const T_IndexOut& out, int& first, int& end) {
  first = std::max(0, c.iStart);
  int points = out.iPointNum;
  if (c.pInput && points > 0) {
    // the bars whose input place the line reaches
    const std::vector<int>& in = *c.pInput;
    points = int(std::upper_bound(in.begin(), in.end(), points - 1) - in.begin());
  }
  end = out.iPointNum > 0 && out.pPoint ? std::min({points, c.iBars, c.iEnd}) : first;
  end = std::max(first, end);
}

bool HasValue(const CNodeData& n) { return !IsTooSmall(n.m_fClose) && !IsTooBig(n.m_fClose); }

// A figure of a line as its title writes it.
CString FigureOf(bool bHK, bool bVolume, int iDecimals, float fValue) {
  const float a = std::fabs(fValue);
  if (bHK && (a >= 1000.f || bVolume)) {
    // a Hong Kong merch's big figures in K/M/B; below 1000 with its price decimals, as any merch's
    CViewFrameHost* h = CViewFrameHost::Get();
    return Float2MorvaneString(h ? h->GetDocNumberStyle() : 0, fValue, 0, 1);
  }
  // volumes and other big figures as the sub-region's axis shows them:
  // whole below 10^5, in 万 above; a smaller figure keeps two decimals at least (the MACD of a
  // future priced in whole units is -2.29, not -2)
  return Float2String(fValue, a >= 1e5f ? 2 : a >= 1000.f || bVolume ? 0 : std::max(iDecimals, 2), 1, 1, 0);
}

// The figure after a line's name: its last shown value.
CString PostfixOf(const T_LineContext& c, float fLast) { return u":" + FigureOf(c.bHK, c.bVolume, c.iDecimals, fLast); }

bool SkipsLine(const T_LineContext& c, const T_IndexOut& out) {
  if (!c.bSkipHold) return false;
  CString StrUpper = out.StrName;
  StrUpper.MakeUpper();
  return StrUpper.Left(4) == u"HOLD";
}

// A push that moved only the newest bar: its node of each line and the
// lines' figures written in place. False (nothing written) when the curves
// are not those the last build made over the same range.
bool UpdateNewestInPlace(const T_LineContext& c, const T_IndexOutArray& result, const T_IndexParam::T_CurvesBuilt& built,
                         T_IndexParam& index, const CArray<CChartCurve*>& aCurves, CChartRegion* pRegion) {
  if (built.iBars != c.iBars || built.iStart != c.iStart || built.iEnd != c.iEnd || built.pRegion != pRegion)
    return false;
  const int iCount = std::clamp(static_cast<int>(result.iIndexNum), 0, KMaxIndexOut);
  const INT_PTR lines = index.aIndexLines.GetSize();
  if (aCurves.GetSize() != lines) return false;
  // first every line checked, then written: a refusal leaves the curves whole
  INT_PTR j = 0;
  for (int i = 0; i < iCount; ++i) {
    const T_IndexOut& out = result.index[i];
    if (SkipsLine(c, out)) continue;
    if (j >= lines) return false;
    const CIndexNodeList* e = index.aIndexLines[j];
    CChartCurve* curve = aCurves[j++];
    if (!e || !e->m_pNodes || !curve || curve->GetNodes() != e->m_pNodes || &curve->GetChartRegion() != pRegion)
      return false;
    int first = 0, end = 0;
    ShownBars(c, out, first, end);
    if (e->m_pNodes->GetSize() != end - first) return false;
  }
  if (j != lines) return false;
  const int newest = c.iBars - 1;
  j = 0;
  for (int i = 0; i < iCount; ++i) {
    const T_IndexOut& out = result.index[i];
    if (SkipsLine(c, out)) continue;
    CNodeSequence* pNodes = index.aIndexLines[j++]->m_pNodes;
    int first = 0, end = 0;
    ShownBars(c, out, first, end);
    if (newest < first || newest >= end) continue;  // the newest bar is not shown: nothing shown moved
    CArray<CNodeData>& shown = pNodes->GetNodesFrom(newest - first);  // only the newest node written
    const auto lastValue = [&shown] {
      for (INT_PTR k = shown.GetSize() - 1; k >= 0; --k)
        if (HasValue(shown[k])) return shown[k].m_fClose;
      return 0.f;
    };
    const float fWas = lastValue();
    shown[newest - first] = MakeNode(c, out, newest);
    if (out.eIndexDrawType == EIDSNoTitle) continue;
    // the figure is written from the last value alone: the same bits, the same text (written when
    // the title reads it, in the figure text the build set, which is PostfixOf's)
    const float fLast = lastValue();
    if (std::memcmp(&fWas, &fLast, sizeof fLast) != 0) pNodes->SetNamePostfixFigure(u":", fLast);
  }
  return true;
}

}  // namespace

int CreateIndexCurves(CIndexCurveHost* pView, CChartRegionViewParam* pViewParam, CChartRegion* pRegion,
                      T_MerchNodeUserData* pNode, T_IndexParam* pIndex, int iStart, int iEnd) {
  if (!pView || !pViewParam || !pRegion || !pNode || !pIndex) return 0;
  // first/count are places in the shown series (combined into the shown
  // period, price-adjusted): the indicator is computed over it
  const CArray<CKLine>& aBars = pNode->m_aKLinesCompare;
  if (pIndex->dwRight == 0 || iEnd < iStart || aBars.GetSize() == 0) return 0;

  CArray<CChartCurve*> old;
  pView->GetIndexCurves(pIndex, old);
  const T_IndexParam::T_CurvesBuilt built = pIndex->CurvesBuilt;
  pIndex->CurvesBuilt = T_IndexParam::T_CurvesBuilt{};
  // the old curves go, and the node sequences no curve draws any more
  auto dropOld = [&] {
    for (INT_PTR i = 0; i < old.GetSize(); ++i)
      if (CChartCurve* c = old[i]) c->GetChartRegion().RemoveCurve(c);
    old.RemoveAll();
    for (INT_PTR i = 0; i < pIndex->aIndexLines.GetSize(); ++i) {
      CIndexNodeList* e = pIndex->aIndexLines[i];
      if (e && e->m_pNodes && e->m_pNodes->GetAttatchedCurveNum() == 0) pViewParam->RemoveNodes(e->m_pNodes);
      delete e;
    }
    pIndex->aIndexLines.RemoveAll();
  };
  auto refuse = [&] {
    dropOld();
    return 0;
  };

  CMerch* pMerch = pNode->m_pMerchNode;
  if (!pMerch) return refuse();
  CFormularContent* pContent = pIndex->pContent;
  if (!pContent) return refuse();

  ClampMaParams(*pContent);
  CFormulaLib* lib = CFormulaLib::Existing();
  const bool bSpecial = lib && lib->BeSpecialSysIndex(pContent);

  CFormularContent* pLibFormula = GetFormulaByName(pIndex->GetName());
  if (!pLibFormula) return refuse();
  if (!CheckFlag(pLibFormula->m_dwFlag, NodeIntervalToFlag(static_cast<int>(pNode->m_eTimeIntervalFull))))
    return refuse();

  MerchExtraInfo extra;
  extra.lShowNum = pNode->m_iShowCountInFullList;
  extra.lShowFirst = pNode->m_iShowPosInFullList;
  extra.iPeriod = static_cast<int32_t>(pNode->m_eTimeIntervalFull);
  extra.lUserMinutes = pNode->m_iTimeUserMultipleMinutes;
  extra.lUserDays = pNode->m_iTimeUserMultipleDays;
  extra.pMerch = pMerch;
  if (CMerch* ref = GetReferenceIndexMerch(pMerch)) extra.StrRefIndexCode = ref->m_StrMerchCode;
  extra.pNode = nullptr;  // the builder's node is a merch node, not a chart node
  // bars the host leaves out: the formula runs over the others
  std::vector<int> aLeftOut;
  pView->GetIndexBarsLeftOut(pNode, aLeftOut);
  CArray<CKLine> aInput;
  std::vector<int> aInputAt;
  std::vector<bool> aIsLeftOut;
  if (!aLeftOut.empty()) {
    aInputAt.resize(size_t(aBars.GetSize()));
    aIsLeftOut.assign(size_t(aBars.GetSize()), false);
    for (int k : aLeftOut)
      if (k >= 0 && k < aBars.GetSize()) aIsLeftOut[size_t(k)] = true;
    aInput.SetSize(0, aBars.GetSize());
    for (INT_PTR k = 0; k < aBars.GetSize(); ++k) {
      if (!aIsLeftOut[size_t(k)]) aInput.Add(aBars[k]);
      aInputAt[size_t(k)] = int(aInput.GetSize()) - 1;
    }
  }
  const bool bLeavesOut = !aInputAt.empty();
  // kept computed: a push that moved only the newest bar computes that bar and
  // writes only its figures into the kept result
  CIndexComputation& computation = pIndex->Computation();
  const T_IndexOutArray* result = bLeavesOut ? computation.ComputeKept(pMerch, pContent, aInput, &extra)
                                             : computation.ComputeKept(pMerch, pContent, aBars, &extra,
                                                                       &pNode->m_CompareChanges);
  if (!result) return refuse();

  // "VOLFS" by name, or by name and parameters written together (only a name that begins it can be)
  const CString StrName = pIndex->GetName();
  const bool bVolfsName = StrName.CompareNoCase(u"VOLFS") == 0;
  const bool bVolfsPrefix = !StrName.IsEmpty() && StrName.GetLength() < 5 && CString(u"VOLFS").Left(StrName.GetLength()).CompareNoCase(StrName) == 0;
  IIoViewBase* pIoView = pView->GetIndexCurveView();
  T_LineContext ctx;
  ctx.pBars = &aBars;
  if (bLeavesOut) ctx.pInput = &aInputAt, ctx.pLeftOut = &aIsLeftOut;
  ctx.iStart = iStart;
  ctx.iEnd = iEnd;
  ctx.iBars = static_cast<int>(aBars.GetSize());
  ctx.iDecimals = pMerch->m_iSaveDec;
  ctx.bHK = CReportScheme::IsHKMerch(pMerch);
  const int iCount = std::clamp(static_cast<int>(result->iIndexNum), 0, KMaxIndexOut);
  // a volume indicator's figures (the sticks and their averages) are whole numbers
  for (int i = 0; i < iCount; ++i) ctx.bVolume = ctx.bVolume || result->index[i].eIndexDrawType == EIDSVolStick;

  // only the newest bar moved: its nodes written in place
  if (computation.LastKeptOnlyNewest() && pView->KeepsIndexNodesAsBuilt() && !bLeavesOut) {
    const bool bVolfs =
        bVolfsName || (bVolfsPrefix && (StrName + pContent->DefaultParamToString()).CompareNoCase(u"VOLFS") == 0);
    ctx.bSkipHold = bVolfs && !CReportScheme::IsFuture(pMerch);
    ctx.bTickColours = pIoView && pIoView->GetIoViewKind() == 2 && bVolfs;
    if (UpdateNewestInPlace(ctx, *result, built, *pIndex, old, pRegion)) {
      pIndex->CurvesBuilt = built;
      return 1;
    }
  }
  dropOld();

  const CString StrParams = pContent->DefaultParamToString();
  CString StrGroupTitle = pIndex->GetName() + StrParams;
  const bool bVolfs = bVolfsName || StrGroupTitle.CompareNoCase(u"VOLFS") == 0;
  ctx.bSkipHold = bVolfs && !CReportScheme::IsFuture(pMerch);
  ctx.bTickColours = pIoView && pIoView->GetIoViewKind() == 2 && bVolfs;
  if (bSpecial) StrGroupTitle = lib->GetSpecialSysIndexGroupName(pContent);

  pIndex->bScreenAccording = FALSE;
  int iMaCounter = 0;
  for (int i = 0; i < iCount; ++i) {
    const T_IndexOut& out = result->index[i];
    if (SkipsLine(ctx, out)) continue;
    CString StrUpper = out.StrName;
    StrUpper.MakeUpper();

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
    int first = 0, end = 0;
    ShownBars(ctx, out, first, end);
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
      for (int k = first; k < end; ++k) {
        const CNodeData n = MakeNode(ctx, out, k);
        shown.Add(n);
        if (HasValue(n)) fLast = n.m_fClose;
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
    pNodes->SetFigureText([bHK = ctx.bHK, bVolume = ctx.bVolume, iDecimals = ctx.iDecimals](float fValue) {
      return FigureOf(bHK, bVolume, iDecimals, fValue);
    });
    const CString StrPostfix = PostfixOf(ctx, fLast);
    pNodes->SetNamePostfix(StrPostfix);
    if (bSpecial && out.eIndexDrawType == EIDSLine) {
      if (iMaCounter < pContent->m_iParamNum) {
        CString StrName;
        StrName.Format(u"MA%.0f", ParamValue(*pContent, iMaCounter));
        StrName.MakeUpper();
        pNodes->SetName(StrName);
      }
      ++iMaCounter;
    }
  }
  pIndex->CurvesBuilt = T_IndexParam::T_CurvesBuilt{iStart, iEnd, ctx.iBars, pRegion};
  return 1;
}
