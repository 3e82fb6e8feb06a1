// A curve of a chart region: a node sequence drawn by a drawer, with its value
// range and the conversions between prices, axis values and pixel rows.
#pragma once

#include "AfxString.h"
#include "Containers.h"
#include "NodeData.h"
#include "PriceToAxisYObject.h"

#include <cfloat>

class CChartRegion;
class CChartDrawer;
class CNodeSequence;
class CDC;

// Flag bits of a curve.
#define CHART_CURVE_AXIS 0x00000001u       // gives its region's Y axis (the dependent curve)
#define CHART_CURVE_NORANGE 0x00000010u    // keeps out of the region's common range
#define CHART_CURVE_PRICE 0x00000200u      // a merch's price curve
#define CHART_CURVE_OWNBASE 0x00001000u    // has a price base of its own
#define CHART_CURVE_TITLE 0x00002000u      // shows a title

class CChartCurve {
 public:
  CChartCurve(CChartRegion& region, uint32_t uiFlag);
  virtual ~CChartCurve();
  CChartCurve(const CChartCurve&) = delete;
  CChartCurve& operator=(const CChartCurve&) = delete;

  CChartRegion& GetChartRegion() const { return m_ChartRegion; }

  uint32_t GetFlag() const { return m_uiFlag; }
  void SetFlag(uint32_t uiFlag) { m_uiFlag = uiFlag; }
  void AddFlag(uint32_t uiFlag) { m_uiFlag |= uiFlag; }
  void RemoveFlag(uint32_t uiFlag) { m_uiFlag &= ~uiFlag; }
  bool CheckFlag(uint32_t uiFlag) const { return (m_uiFlag & uiFlag) == uiFlag; }

  // The drawer is owned by the curve from here on (a previous one is deleted).
  void AttatchDrawer(CChartDrawer* pDrawer);
  CChartDrawer* GetDrawer() const { return m_pDrawer; }
  // The nodes stay their owner's; a sequence that goes detaches itself.
  void AttatchNodes(CNodeSequence* pNodes);
  CNodeSequence* GetNodes() const { return m_pNodes; }

  void SetTitle(const CString& StrTitle) { m_StrTitle = StrTitle; }
  const CString& GetTitle() const { return m_StrTitle; }
  void SetGroupTitle(const CString& StrTitle) { m_StrGroupTitle = StrTitle; }
  const CString& GetGroupTitle() const { return m_StrGroupTitle; }

  void SetNoDraw(bool bNoDraw) { m_bNoDraw = bNoDraw; }
  bool BeNoDraw() const { return m_bNoDraw; }

  // ---- axis type and price base ----
  // 0 normal, 1 percentage from the base; other types are refused.
  bool SetAxisYType(int iAxisYType);
  int GetAxisYType() const { return m_iAxisYType; }
  static float GetInvalidPriceBaseYValue() { return -FLT_MAX; }
  // The curve's own base price (also the line its bars grow from).
  void SetPriceBaseY(float fPriceBaseY, bool bValid = true);
  bool GetPriceBaseY(float& fPriceBaseY) const;
  // The base price in force: the curve's own, else that of its region's
  // dependent curve; false (and the invalid value) when there is none.
  bool GetEffectivePriceBaseY(float& fPriceBaseY) const;
  // The axis value of the base in force (0 on a percentage axis).
  bool GetAxisBaseY(float& fAxisBaseY) const;

  // ---- value range (axis values) ----
  // Bounds the range must reach; -FLT_MAX leaves a side open.
  void SetUserPriceMinMaxBaseValue(float fMinPrice, float fMaxPrice);
  void GetUserPriceMinMaxBaseValue(float& fMinPrice, float& fMaxPrice) const;
  // The curve's own range over its valid nodes and user bounds; false when it
  // has neither.
  bool CalcY(float& fMinAxisY, float& fMaxAxisY) const;
  // The range the curve is drawn with (set by the region or by the view).
  void SetYMinMax(float fMinAxisY, float fMaxAxisY, bool bValid = true);
  bool GetYMinMax(float& fMinAxisY, float& fMaxAxisY) const;

  // ---- conversions; region rows count from the region's top ----
  bool PriceYToAxisY(float fPriceY, float& fAxisY) const;
  bool AxisYToPriceY(float fAxisY, float& fPriceY) const;
  bool AxisYToRegionY(float fAxisY, int& iRegionY) const;
  bool RegionYToAxisY(int iRegionY, float& fAxisY) const;
  // bClip keeps the row inside the curve rectangle.
  bool PriceYToRegionY(float fPriceY, int& iRegionY, bool bClip = false) const;
  bool RegionYToPriceY(int iRegionY, float& fPriceY) const;
  // The row of an axis value of this curve's range.
  bool ValueRegionY(float fAxisY, int& iRegionY) const { return AxisYToRegionY(fAxisY, iRegionY); }
  // The arithmetic object of this curve, for the curve rectangle's rows.
  bool GetAxisYCalcObject(CPriceToAxisYObject& Obj) const;

  // ---- nodes ----
  // The valid node iSkip places from the front (or back); false when none.
  bool GetValidFrontNode(int iSkip, CNodeData& Node) const;
  bool GetValidBackNode(int iSkip, CNodeData& Node) const;
  // Node index <-> region column through the region's X-axis nodes.
  bool NodePosToRegionX(int iPos, int& iRegionX) const;
  bool RegionXToNodePos(int iRegionX, int& iPos) const;

  // Drawing comes with the drawers; the entry point draws nothing yet.
  virtual void Draw(CDC* pDC);

  // Called by a sequence that goes away.
  void OnNodesGone(CNodeSequence* pNodes);

 private:
  CChartRegion& m_ChartRegion;
  uint32_t m_uiFlag;
  CChartDrawer* m_pDrawer = nullptr;
  CNodeSequence* m_pNodes = nullptr;
  CString m_StrTitle;
  CString m_StrGroupTitle;
  bool m_bNoDraw = false;
  int m_iAxisYType = EAYTNormal;
  float m_fPriceBaseY = -FLT_MAX;
  bool m_bPriceBaseValid = false;
  float m_fUserMinPrice = -FLT_MAX;
  float m_fUserMaxPrice = -FLT_MAX;
  float m_fMinAxisY = 0.f;
  float m_fMaxAxisY = 0.f;
  bool m_bRangeValid = false;
};
