// The interface through which the chart asks a chart view for data and hands
// back events, and the holder of the view's region data that the chart reads:
// its merch nodes, its fixed regions and sub-regions, and the selection.
#pragma once

#include "AfxWin.h"
#include "Containers.h"
#include "GmtTime.h"

class CRegion;
class CChartRegion;
class CChartCurve;
class CNodeSequence;
class CNodeData;
class CSelfDrawCurve;
class CRegionViewParam;
class CRegionDrawNotify;
class T_MerchNodeUserData;
struct T_IndexParam;

// A sub-chart with its two Y axes.
struct T_SubRegion {
  CChartRegion* m_pSubRegionMain = nullptr;
  CChartRegion* m_pSubRegionYLeft = nullptr;
  CChartRegion* m_pSubRegionYRight = nullptr;
};

#define CHART_MAX_SUBREGIONS 6

// What the library's rectangle statistics found over a range of shown nodes.
struct T_RectStatistics {
  bool m_bValid = false;
  int m_iBegin = 0;          // first and last node (display bar indices)
  int m_iEnd = 0;
  int m_iCount = 0;
  float m_fOpen = 0.f;       // open of the first node, close of the last
  float m_fClose = 0.f;
  float m_fHigh = 0.f;
  float m_fLow = 0.f;
  float m_fVolume = 0.f;     // sums
  float m_fAmount = 0.f;
};

class IChartRegionData {
 public:
  IChartRegionData() = default;
  virtual ~IChartRegionData() = default;

  // ---- operations, in slot order; the bodies are the chart's defaults ----
  // A rectangle drawn over display bars [iNodeBegin, iNodeEnd] of the main
  // merch node: the default keeps their statistics (m_RectStatistics), which
  // the main region shows until the next press.
  virtual void OnRectIntervalStatistics(int iNodeBegin, int iNodeEnd);
  // The default shows exactly those bars (UpdateShowData of the main node).
  virtual void OnRectZoomOut(int iNodeBegin, int iNodeEnd);
  virtual bool GetShowSaneIndexFlag() { return m_bShowSaneIndex; }
  virtual void SetShowSaneIndexFlag(bool bShow) { m_bShowSaneIndex = bShow; }
  // Shown node range of the main merch node; false without one.
  virtual bool GetMainNodeRange(int& iBegin, int& iEnd);
  virtual void SetSelectedDrawing(CSelfDrawCurve* pCurve) { m_pSelectedSelfDraw = pCurve; }
  virtual CSelfDrawCurve* GetSelectedDrawing() { return m_pSelectedSelfDraw; }
  virtual T_IndexParam* FindIndexParamOfCurve(CChartCurve* pCurve, T_MerchNodeUserData** ppNode = nullptr) {
    return nullptr;
  }
  virtual void GetIndexCurves(T_IndexParam* pParam, CArray<CChartCurve*>& aCurves) { aCurves.RemoveAll(); }
  virtual bool IsShowRiseFallMax() { return false; }
  virtual bool IsShowAvgPrice() { return true; }
  virtual bool CalcRiseFallMaxPrice(float& fRiseMax, float& fFallMax) { return false; }
  virtual CString GetSubRegionTitle() { return CString(); }
  // Sets the curves' value ranges before drawing (bMainOnly: the main region
  // only); the default lets each region join its curves' ranges.
  virtual bool CalcYRange(bool bMainOnly);
  virtual void ApplyAxisYType(int iValue) {}
  virtual bool GetXAxisCursorText(CString& StrText, const CString& StrCursor) {
    StrText = StrCursor;
    return true;
  }
  virtual int GetRiseFlag() { return m_iRiseFlag; }
  virtual bool GetSaneIndexNode(int iPos, CNodeData& Node) { return false; }
  virtual bool IsTopBarShown() { return true; }
  virtual bool BeSysClrKLine() { return false; }
  virtual CString GetClrKLineName() { return CString(); }
  virtual bool IsZoomChanged() { return m_bZoomChanged; }
  virtual bool GetShowClrKLineFlag() { return false; }
  // Stores a new drawing cursor and answers the previous one.
  virtual HCURSOR ExchangeDrawCursor(HCURSOR hCursor) {
    HCURSOR hOld = m_hDrawCursor;
    m_hDrawCursor = hCursor;
    return hOld;
  }
  // The shown window iNodeOffset bars back (older; negative: forward); the
  // default moves the main merch node's window, false when nothing moved.
  virtual bool DragMoveKLine(int iNodeOffset);
  virtual int GetRegionDataWord() { return m_iRegionDataWord; }
  virtual void SetRegionDataWord(int iWord) { m_iRegionDataWord = iWord; }

  // ---- the region data ----
  CArray<T_MerchNodeUserData*> m_MerchParamArray;  // node 0 is the main merch
  CChartRegion* m_pRegionMain = nullptr;
  CRegion* m_pRegionSeparator = nullptr;
  CChartRegion* m_pRegionXBottom = nullptr;
  CChartRegion* m_pRegionYLeft = nullptr;
  CChartRegion* m_pRegionYRight = nullptr;
  CChartRegion* m_pRegionLeftBottom = nullptr;
  CChartRegion* m_pRegionRightBottom = nullptr;
  CArray<T_SubRegion> m_SubRegions;
  CRegion* m_pRegionPick = nullptr;          // the current region
  CChartCurve* m_pCurvePick = nullptr;       // the selected curve
  CNodeSequence* m_pExportNodes = nullptr;
  int m_iAxisYType = 0;                      // 0 normal, 1 percentage, 2 logarithmic
  uint32_t m_uiChartFlag = 0;
  int m_eChartKind = 0;
  CRegionViewParam* m_pRegionViewData = nullptr;
  CRegionDrawNotify* m_pRegionDrawNotify = nullptr;
  int m_iRiseFlag = 0;
  bool m_bZoomChanged = false;
  bool m_bShowSaneIndex = false;
  CSelfDrawCurve* m_pSelectedSelfDraw = nullptr;
  HCURSOR m_hDrawCursor = nullptr;
  int m_iRegionDataWord = 0;
  CGmtTime m_TimeIntervalBegin{-1};
  CGmtTime m_TimeIntervalEnd{-1};
  T_RectStatistics m_RectStatistics;
};
