// A region that holds curves: the main chart, a sub-chart, an axis. Its Y
// range is shared by its curves; axis regions take their curves from a data
// source region, and Y-dependent regions follow its Y axis.
#pragma once

#include "AxisNode.h"
#include "ChartCurve.h"
#include "Region.h"

#include <vector>

class IChartRegionData;
class CSelfDrawCurve;
class CChartRegionViewParam;

#define CHART_SELFDRAW_NONE 28

class CChartRegion : public CRegion {
 public:
  // pOwnerSlot (may be null) receives the new region's address.
  CChartRegion(CRegionViewParam* pViewParam, CChartRegion** pOwnerSlot, const CString& StrName, uint32_t uiFlag);
  ~CChartRegion() override;
  void Destruct() override;

  CChartRegionViewParam* GetChartViewParam() const;

  // ---- curves ----
  CChartCurve* CreateCurve(uint32_t uiFlag);
  int GetCurveNum() const { return static_cast<int>(m_aCurves.size()); }
  CChartCurve* GetCurve(int i) const;
  // Deletes the curve; false when it is not one of this region's.
  bool RemoveCurve(CChartCurve* pCurve);
  // The curve that gives the region's Y axis: the first one flagged
  // CHART_CURVE_AXIS (the first curve when none is), of the data source
  // region when this region has one.
  CChartCurve* GetDependentCurve() const;
  // The curves' rectangle: the region without its skips (client coordinates).
  CRect GetRectCurves() const { return GetRectSkipped(); }

  void SetDataSourceRegion(CChartRegion* pRegion) { m_pDataSource = pRegion; }
  CChartRegion* GetDataSourceRegion() const { return m_pDataSource; }
  void AddYDependentRegion(CChartRegion* pRegion);
  void RemoveYDependentRegion(CChartRegion* pRegion);
  int GetYDependentRegionNum() const { return static_cast<int>(m_aYDependents.size()); }
  CChartRegion* GetYDependentRegion(int i) const;

  // The common range of the curves that take part in it (all but those
  // flagged CHART_CURVE_NORANGE, which keep their own), set on each; false
  // when no curve has a range.
  bool CalcYRange();

  // ---- X axis ----
  // Axis nodes (one per shown node) and divisions, as the view computed them;
  // a region without its own takes those of its data source.
  void SetAxisX(const CArray<CAxisNode>& aNodes, const CArray<CAxisDivide>& aDivides);
  const CArray<CAxisNode>& GetAxisNodes() const;
  const CArray<CAxisDivide>& GetAxisXDivides() const;
  void SetAxisYDivides(const CArray<CAxisDivide>& aDivides) { m_aAxisYDivides.Copy(aDivides); }
  const CArray<CAxisDivide>& GetAxisYDivides() const { return m_aAxisYDivides; }
  // Column of node i's centre (region coordinates); false outside the nodes.
  bool NodePosToRegionX(int iPos, int& iRegionX) const;
  // The node whose column holds x (nearest at the ends); false without nodes.
  bool RegionXToNodePos(int iRegionX, int& iPos) const;

  // ---- title ----
  void SetTitle(const CString& StrTitle) { m_StrTitle = StrTitle; }
  const CString& GetTitle() const { return m_StrTitle; }

  // ---- cross cursor ----
  void ActiveCross(bool bActive);
  bool IsActiveCross() const { return m_bActiveCross; }
  // Moves the cross to a client point; false when refused (inactive cross, or
  // the point outside the curves' rectangle).
  bool FlyCross(CPoint pt, bool bNotify = true);
  void DrawCross(CDC* pDC);
  CPoint GetPtCross() const { return m_PtCross; }
  void SetCrossColor(COLORREF clr) { m_clrCross = clr; }
  COLORREF GetCrossColor() const { return m_clrCross; }

  // ---- user drawings ----
  void SetSelfDrawType(int iType, IChartRegionData* pData);
  int GetSelfDrawValue() const { return m_iSelfDrawType; }
  IChartRegionData* GetSelfDrawData() const { return m_pSelfDrawData; }

  void Draw(CDC* pDC) override;

 private:
  std::vector<CChartCurve*> m_aCurves;
  CChartRegion* m_pDataSource = nullptr;
  std::vector<CChartRegion*> m_aYDependents;
  CArray<CAxisNode> m_aAxisNodes;
  CArray<CAxisDivide> m_aAxisXDivides;
  CArray<CAxisDivide> m_aAxisYDivides;
  bool m_bOwnAxisX = false;
  CString m_StrTitle;
  bool m_bActiveCross = false;
  CPoint m_PtCross{-1, -1};
  COLORREF m_clrCross = RGB(255, 255, 255);
  int m_iSelfDrawType = CHART_SELFDRAW_NONE;
  IChartRegionData* m_pSelfDrawData = nullptr;
};
