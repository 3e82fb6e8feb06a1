// The indicator curve builder of the chart views: runs a formula over a
// merch node's bars and makes one curve per output line in the indicator's
// region, with its drawer, its node sequence of the shown bars, its name and
// value text. UI thread only; it keeps no state.
#pragma once

#include <vector>

#include "AfxString.h"
#include "Containers.h"

class CChartCurve;
class CChartRegion;
class CChartRegionViewParam;
class CFormularContent;
class CMerch;
class IIoViewBase;
class T_MerchNodeUserData;
struct T_IndexParam;

// What the builder asks of the chart view it builds for.
class CIndexCurveHost {
 public:
  virtual ~CIndexCurveHost() = default;
  // Its kind (2 is the tick chart) and the interface its drawers use.
  virtual IIoViewBase* GetIndexCurveView() = 0;
  virtual CChartRegion* GetMainRegion() = 0;
  // The indicator's current curves: by default the curve of each output entry.
  virtual void GetIndexCurves(T_IndexParam* pIndex, CArray<CChartCurve*>& aCurves);
  // Whether nothing but the builder writes the indicator's node sequences
  // between its calls, so that a push that moved only the newest bar writes
  // that bar's nodes and texts in place of building the curves again.
  virtual bool KeepsIndexNodesAsBuilt() { return false; }
  // The node's bars that hold no trading minute of their own (a minute filled after a session's
  // close), in rising order: the formula runs without them, and their nodes repeat the figures of
  // the node before them, not drawn. None by default.
  virtual void GetIndexBarsLeftOut(T_MerchNodeUserData* pNode, std::vector<int>& aBars) { aBars.clear(); }
};

// 1 when the curves were built (also for a formula without output lines), 0
// otherwise; [iStart, iEnd) is the shown range of the node's bars.
int CreateIndexCurves(CIndexCurveHost* pView, CChartRegionViewParam* pViewParam, CChartRegion* pRegion,
                      T_MerchNodeUserData* pNode, T_IndexParam* pIndex, int iStart, int iEnd);
// The market index the formulas receive as a merch's reference; null for a
// null merch or without a data centre.
CMerch* GetReferenceIndexMerch(CMerch* pMerch);
// The library's formula of that name; null without a library or formula.
CFormularContent* GetFormulaByName(const CString& StrName);
