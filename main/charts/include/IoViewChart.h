// The chart view base: what every chart view of the terminal shares (the
// K-line, minute-trend, tick, index trend and arbitrage chart views derive
// from it). It owns the merch nodes whose data the chart shows, the fixed
// regions of the chart library (main chart, X axis, Y axes, the corners) and
// up to six sub-regions below the main chart, the floating data window, the
// button bars, the K-line outline strip, the redraw timers and the dispatch of
// mouse, wheel and keys into the chart library's regions.
//
// A derived view's constructor sets the chart kind, the attend kinds and the
// two pointers to its own view-parameter and draw-notify sub-objects, and its
// CreateRegions makes the region objects (CreateStandardRegions does the
// usual set); the base lays them out, keeps the nodes and indicators and
// turns the many redraw requests into few paints (DelayRedraw).
//
// Threads: UI thread only. Data-centre callbacks, timers, window messages and
// commands all arrive there; nothing is locked. A data callback never paints:
// it restarts the 3 ms redraw timer.
#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "ChartRegionData.h"
#include "GridCtrlCB.h"
#include "GridCtrlSys.h"
#include "IndexCurves.h"
#include "IoViewBase.h"
#include "KLineBParam.h"
#include "KeyRepeatLimiter.h"
#include "KlineOutline.h"
#include "MerchNodeUserData.h"
#include "NCButton.h"
#include "PolygonButton.h"
#include "SelfDrawCurve.h"
#include "XTipWnd.h"

class CChartCurve;
class CIoViewManager;
class CChartRegion;
class CDlgPullDown;
class CFormulaLib;
class CFormularContent;
class CMemDCEx;
class CNewMenu;
class CNodeSequence;
class CRegion;
class TiXmlElement;
struct T_IndexParam;
struct T_KeySpiritCommand;

namespace Gdiplus {
class Image;
}

// The kind of a chart view, fixed by the derived constructor.
enum E_ChartKind {
  ECKTrend = 0,
  ECKKLine = 1,
  ECKTick = 2,
  ECKExpTrend = 3,
  ECKKLineArbitrage = 4,
  ECKTrendArbitrage = 5,
};

// A special-merch button of the top bar's merch-list group.
struct T_SpecialMerchBtn {
  CString m_StrCaption;
  CString m_StrMerchCode;
  int32_t m_iMarketId = -1;
};

// A merch of the browse list handed over from a report.
struct T_LimitMerch {
  CString m_StrName;
  CString m_StrMerchCode;
  int32_t m_iMarketId = -1;
};

// A bottom-bar button with a look of its own (the colour texts as read:
// one leading character, then the hexadecimal colour value).
struct T_IndexBtnStyle {
  CString m_StrName;
  int32_t m_iOpenPgf = 0;
  int32_t m_iWidth = 60;
  CString m_StrFont = u"Arial";
  bool m_bBold = false;
  float m_fTextSize = 9.f;
  CString m_StrDefName;
  CString m_StrNormalBk, m_StrHotBk, m_StrPressBk, m_StrNormalText, m_StrHotText, m_StrPressText;
};

class CIoViewChart;

// The chart's road to the main frame, installed by the charts library with a
// body that goes through the view framework's host and the frame's chart side
// (ChartFrameSide.h); tests install their own.
class CChartFrameLink {
 public:
  virtual ~CChartFrameLink() = default;
  static CChartFrameLink* Get() { return s_pLink; }
  static void Set(CChartFrameLink* p) { s_pLink = p; }

  // Merch change for a link group (0 or 1..16), the view excluded.
  virtual void OnGroupMerchChanged(int iGroupId, CMerch* pMerch, CIoViewBase* pSource) {}
  // Sets the merch on the view or on every view of its group.
  virtual void ChangeGroupMerch(CIoViewBase* pView, CMerch* pMerch) {}
  virtual void NotifyViewMerchChanged(CIoViewBase* pView, CMerch* pMerch) {}
  // Tells every view that a formula changed (kinds 0-2) or went (3).
  virtual void NotifyFormulaChanged(int iKind, const CString& StrName) {}
  // Drops an overlaid merch from the view, or from its link group's views.
  virtual void RemoveGroupOverlayMerch(CIoViewBase* pView, CMerch* pMerch) {}
  // The frame is applying its placement or building a child frame from XML.
  virtual bool IsFrameLoading() { return false; }
  // The frame's options window (command 32779); null when there is none.
  virtual HWND GetOptionsWindow() { return nullptr; }
  // Message 1606 to every window under the main frame.
  virtual void BroadcastToFrame(UINT uiMsg) {}
  // The data export of a node sequence (file name, workbook); false when not done.
  virtual bool ExportNodeData(T_MerchNodeUserData* pNode, CNodeSequence* pNodes, int iChartKind) { return false; }
  // The main frame's advertisement pop-up: its owner chart and its show and
  // hide, carried out by the pop-up's side when one is installed.
  struct IAdvertisePopup {
    virtual ~IAdvertisePopup() = default;
    virtual void SetChart(CIoViewChart* pChart) = 0;
    virtual void SetFont(const LOGFONT& lf) = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;
  };
  static void SetAdvertisePopup(IAdvertisePopup* p) { s_pAdvertisePopup = p; }
  virtual void* GetAdvertiseOwner() { return m_pAdvertiseOwner; }
  virtual void SetAdvertiseOwner(void* pChart) {
    m_pAdvertiseOwner = pChart;
    if (s_pAdvertisePopup) s_pAdvertisePopup->SetChart(static_cast<CIoViewChart*>(pChart));
  }
  virtual void SetAdvertiseFont(const LOGFONT& lf) {
    if (s_pAdvertisePopup) s_pAdvertisePopup->SetFont(lf);
  }
  virtual void HideAdvertise() {
    if (s_pAdvertisePopup) s_pAdvertisePopup->Hide();
  }
  virtual void ShowAdvertise() {
    if (s_pAdvertisePopup) s_pAdvertisePopup->Show();
  }
  // The economic-calendar poll of the main frame: asked by every trend view
  // that is made; the frame starts it once and keeps it running whatever
  // views come and go. True when this call started it.
  virtual bool StartEconomicCalendarPoll() { return false; }
  // A feature right of the signed-on user (code such as "HX"); true when
  // there is no rights table. bPrompt tells the user when it is missing.
  virtual bool HasFuncRight(const CString& StrCode, bool bPrompt) { return true; }
  // The drawing-line tool bar of the frame, shown or hidden.
  virtual void ToggleDrawLineBar() {}
  // Hides the drawing-line bar when it is shown; false when it was not.
  virtual bool HideDrawLineBar() { return false; }
  // The F9 maximisation of the active pane; whether a pane is maximised now.
  virtual void ToggleF9MaxView() {}
  virtual bool IsF9Maximized() { return false; }
  // The frame shows the merch in the view (or its link group).
  virtual void ShowMerch(CMerch* pMerch, CIoViewBase* pView) {}
  virtual void OpenPage(const CString& StrName) {}
  // A view of a command id made in a view manager (null when none).
  virtual CIoViewBase* CreateIoView(int iCommandId, CIoViewManager* pManager) { return nullptr; }
  // The window menus of the frame's commands go to (null when none).
  virtual CWnd* GetMainFrameWnd() { return nullptr; }

 private:
  void* m_pAdvertiseOwner = nullptr;
  static inline CChartFrameLink* s_pLink = nullptr;
  static inline IAdvertisePopup* s_pAdvertisePopup = nullptr;
};

// The running program's link (the one installed when the library loads).
CChartFrameLink* GetChartHostLink();

class CIoViewChart : public CIoViewBase,
                     public CGridCtrlCB,
                     public CUpdateShowDataChangeListener,
                     public IChartRegionData,
                     public klineOutline::CKlineOutlineObs,
                     public CIndexCurveHost {
  DECLARE_DYNAMIC(CIoViewChart)

 public:
  // ---- state flags (m_uiChartFlag) ----
  static constexpr uint32_t kFlagRegionsCreated = 1;
  static constexpr uint32_t kFlagSplitDone = 2;
  static constexpr uint32_t kFlagRegionsInited = 8;
  static constexpr uint32_t kFlagKLinePending = 16;
  static constexpr uint32_t kFlagTickPending = 32;

  // ---- timers and ids ----
  static constexpr UINT_PTR kTimerResize = 101;
  static constexpr UINT kTimerResizePeriod = 100;
  static constexpr UINT_PTR kTimerDelayRedraw = 102;
  static constexpr UINT kTimerDelayRedrawPeriod = 3;
  static constexpr UINT_PTR kTimerLeave = 505;
  static constexpr UINT_PTR kTimerSubMerchs = 45535;
  static constexpr UINT_PTR kTimerAutoOverlay = 45536;
  static constexpr UINT_PTR kTimerKLine = 489667;
  static constexpr UINT kDataWindowId = 20219;
  static constexpr int kMaxSubRegions = 6;
  static constexpr uint32_t kDrawAll = 0x70000000u;
  static constexpr uint32_t kDrawCurvesAndLines = 0x60000000u;
  static constexpr uint32_t kDrawMerchChanged = 0x40000000u;
  static constexpr UINT kMsgTitleButton = 0x640;
  static constexpr UINT kMsgSetSelfDrawColor = 0x900;
  static constexpr UINT kMsgVolColorChanged = 0x646;

  CIoViewChart();
  ~CIoViewChart() override;

  // ---- view-base operations ----
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnFormulaChanged(int iKind, const CString& StrName) override;
  bool AddCompareMerch(CMerch* pMerch) override;
  void RemoveCompareMerch(CMerch* pMerch) override;
  void ClearCompareMerchs() override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override {}
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  bool FilterKeyMessage(MSG* pMsg) override;
  void RedrawAll() override;
  void SetStyleIndex(int iIndex) override;
  bool IsChartView() override { return true; }
  bool IsCrossCursorShown() override;
  // Escape closes the shown drawing-line bar before it leaves the chart.
  bool AllowEscapeAction() override;
  // Hides the frame's drawing-line bar when it is shown; false when it was not.
  static bool HideShownDrawLineBar();
  void GetTitleTexts(CStringArray& aTexts) override;

  // ---- IIoViewBase ----
  int GetIoViewKind() override { return m_eChartKind; }
  bool IsKindOfIoViewChart() override { return true; }
  E_ChartKind GetChartKind() const { return static_cast<E_ChartKind>(m_eChartKind); }

  // ---- CGridCtrlCB ----
  void OnFixedRowClick(CCellID*) override {}
  void OnFixedColumnClick(CCellID*) override {}
  void OnHScrolled() override {}
  void OnVScrolled() override {}
  void OnGridMoved(int32_t x, int32_t y) override { OnDataWindowMoved(x, y); }
  BOOL OnEndEditValidate(int, int, const CString*, CString*) override { return TRUE; }

  // ---- CUpdateShowDataChangeListener, the outline observer ----
  void OnShowDataChanged(T_MerchNodeUserData*) override {}
  void OnOutlineRangeChange(const CArray<CKLine>&, int, int) override {}
  void OnOutlineLoadMore() override {}

  // ---- IChartRegionData ----
  bool GetMainNodeRange(int& iBegin, int& iEnd) override;
  T_IndexParam* FindIndexParamOfCurve(CChartCurve* pCurve, T_MerchNodeUserData** ppNode = nullptr) override;
  void GetIndexCurves(T_IndexParam* pParam, CArray<CChartCurve*>& aCurves) override;
  bool GetXAxisCursorText(CString& StrText, const CString& StrCursor) override;
  bool IsTopBarShown() override { return m_bShowTopToolBar != 0; }
  HCURSOR ExchangeDrawCursor(HCURSOR hCursor) override;

  // ---- CIndexCurveHost ----
  IIoViewBase* GetIndexCurveView() override { return this; }
  CChartRegion* GetMainRegion() override { return m_pRegionMain; }

  // ---- the chart's own virtual operations (base bodies) ----
  virtual bool FromXmlExtra(TiXmlElement* pElement) { return true; }
  virtual CString GetXmlExtraAttributes() { return CString(); }
  virtual CString GetXmlExtraText() { return CString(); }
  virtual CString GetXmlExtraElements() { return CString(); }
  virtual void OnStyleChanged() {}
  virtual void PaintChart();
  virtual void CreateRegions() { m_uiChartFlag |= kFlagRegionsCreated; }
  virtual void InitRegions();
  virtual bool AddSubRegion(bool bRestoring, bool bWarn);
  virtual bool DeleteSubRegion(CRegion* pRegion, bool bUseCurrent);
  virtual T_IndexParam* AddIndexToRegion(CRegion* pRegion, const CString& StrName, long lMainIndex);
  virtual void AdjustRegionLayout(bool bDelayRedraw);
  virtual void RestoreRegionLayout();
  virtual void InitNodeCount() {}
  virtual void UpdateSavedViewState() {}
  virtual void UpdateMerchTitle(T_MerchNodeUserData*) {}
  virtual void ChangeMainChartIndex(const CString&) {}
  virtual void ShowDataWindow(CGridCtrl*) {}
  virtual void SetDataWindowValue(CGridCtrl*, float, int) {}
  virtual void FillDataWindow(CNodeData) {}
  virtual void SetDataWindowClipRect(const CRect&) {}
  virtual void OnSpareHook2(int) {}
  virtual void DrawIndexReferLines(CMemDCEx* pDC, CChartRegion* pRegion, CFormularContent* pContent);
  virtual void DrawMainRegionExtra(CDC*) {}
  virtual void OnKeyHome() {}
  virtual void OnKeyEnd() {}
  virtual void OnKeyUp() {}
  virtual void OnKeyDown() {}
  virtual void OnKeyLeft() {}
  virtual void OnKeyRight() {}
  virtual void OnKeyCtrlLeft(int iRepeat) { OnKeyCtrlLeftOnce(); }
  virtual void OnKeyCtrlLeftOnce() {}
  virtual bool OnKeyCtrlRight(int iRepeat) { return OnKeyCtrlRightOnce(); }
  virtual bool OnKeyCtrlRightOnce() { return false; }
  virtual void OnKeySpace();
  virtual void ApplyIndexGroup(const CString&) {}
  virtual void SetIndexGroupName(const CString& StrName) { m_StrIndexGroupName = StrName; }
  virtual int GetExtraItemCount() { return 0; }
  virtual const T_KeySpiritCommand* GetExtraItem(int) { return nullptr; }
  virtual int GetValueTextMaxLength(int iReduce) { return 7 - iReduce < 0 ? 0 : 7 - iReduce; }
  virtual bool AddSubMerch(CMerch*, bool, bool) { return false; }
  virtual void RemoveSubMerch(CMerch*) {}
  virtual void RemoveAllSubMerchs() {}
  virtual bool GetPopupRect(int, int, CRect&) { return false; }
  virtual bool CanShowPopup() { return false; }
  virtual void OnTrendCommand() {}
  virtual void SetTrendDays(int, bool, bool) {}
  virtual int GetTrendDays() { return 1; }
  virtual void RemoveRegionIndexes(CRegion*, bool) {}
  virtual bool AddIndex(const CString&, bool, bool, int) { return true; }
  virtual void OnXmlLoaded() {}
  virtual void OnStrategyButton(int) {}
  virtual void OnStrategyButtonEx(int) {}
  virtual bool QueryViewFlag() { return false; }
  virtual void ClearMerchNodeData(bool) {}
  virtual void ShowTimeRange(CGmtTime*, CGmtTime*) {}
  virtual CFormularContent* GetMainIndexContent() { return nullptr; }

  // ---- redraw ----
  void DelayRedraw();
  bool IsRegionsInited() const { return (m_uiChartFlag & kFlagRegionsInited) != 0; }
  void PlaceDataWindow();
  void ResizeDataWindow();
  // Round marks for a sub-region's axis: multiples of 1, 2, 2.5 or 5 times a
  // power of ten inside [fLow, fHigh], at most iMaxMarks of them; false (no
  // marks) for an empty or unusable range or fewer than two marks.
  static bool CalcRoundMarks(float fLow, float fHigh, int iMaxMarks, CArray<float>& aValues);
  // Widens the data window's caption column to its widest caption (never
  // narrower than it is); true when it changed.
  bool FitDataWindowCaptions();
  void OnDataWindowMoved(int x, int y);
  CGridCtrlSys& GetDataWindow() { return m_GridDataWindow; }
  // The top of the data window at its default place (client coordinates).
  int GetDataWindowDefaultTop() const;
  // Hides the data window and stops the clip of its place.
  void HideDataWindow();
  // Shows a hidden data window (its place clipped from the chart), then redraws it.
  void RevealDataWindow();
  // The cross cursor's text in the first row, the other values blank.
  void ShowDataWindowCursorText(const CString& StrText, bool bShow);
  // Rows 1 to 4 of the value column: price and average against the reference,
  // the change and the change in percent (dashes without a price).
  void SetDataWindowPriceRows(const CKLine& Bar, float fRefer, int iDec, int iWidth);

  // ---- layout helpers for derived views ----
  // The derived view's own region parameters and draw notify, with the
  // view as their window (in its constructor).
  void UseRegionView(CRegionViewParam* pParam, CRegionDrawNotify* pNotify);
  // Destroys the window and frees the region parameters' memory DC (in the
  // derived view's destructor).
  void CloseRegionView();
  // The usual region objects: main, separator, X axis with its corners, the
  // Y axes (the left ones in minute-trend charts only).
  void CreateStandardRegions(uint32_t uiMainFlags);
  // The seven regions of the trend and tick charts, each told to the view's
  // draw notify: main, X axis, separator, both Y axes and both corners.
  struct T_TrendRegionKinds {
    CString m_StrMainTitle{u"Trend"};
    uint32_t m_uiMainFlags = 0x8041;
    uint32_t m_uiXAxisFlags = 0x20002;
    uint32_t m_uiYLeftFlags = 0x11204;
    uint32_t m_uiYRightFlags = 0x10204;
    int m_iYAxisNotify = 1;  // CHART_DRAW_NOTIFY_BEFORE
    bool m_bMainLevelOne = true;
    // the view draws the backgrounds, grids and axis texts in its notifies
    bool m_bViewDrawsGrid = true;
  };
  void CreateTrendRegions(const T_TrendRegionKinds& Kinds);
  // A curve of the region with its title, drawn by a price drawer of the
  // style, over the nodes (none: attached later).
  CChartCurve* AddPriceCurve(CChartRegion* pRegion, uint32_t uiFlags, const CString& StrTitle, int iDrawStyle,
                             CNodeSequence* pNodes);
  // The joined value range of a region's curves; false when none has one.
  static bool JoinCurvesYRange(CChartRegion* pRegion, float& fMin, float& fMax);
  // Each sub-region's curves get the joined range of that region's curves.
  void SetSubRegionsYRange();
  // The height the X axis' texts need and the width a Y axis' texts need.
  virtual int GetXAxisTextHeight();
  virtual int GetYAxisTextWidth(CChartRegion* pAxis);
  // The view's client height, or its owner window's while that is empty.
  int GetClientHeightForLayout();
  int GetSubRegionCount() const { return static_cast<int>(m_SubRegions.GetSize()); }
  // The sub-region record of a region (-1 when none).
  int FindSubRegion(const CRegion* pRegion) const;
  // The indicator added to a region now (bNow), else kept waiting for the merch.
  void AddIndexNowOrLater(CRegion* pRegion, const CString& StrName, bool bNow);
  // Adds the waiting indicator, once.
  void AddPendingIndex();
  // Drops the waiting indicator when its region is pRegion.
  void ForgetPendingIndexRegion(const CRegion* pRegion);
  // Deletes the picked sub-region with its curves (DeleteSubRegion's
  // bUseCurrent); false when the pick is no sub-region.
  bool DeletePickedSubRegionNow(bool bUseCurrent);

  // ---- indicators ----
  void RecomputeIndex(const CString& StrName);
  void ReloadIndexContent(const CString& StrName);
  void RemoveIndexByName(const CString& StrName);
  void EditCurveFormula();
  void AdjustCurveIndexParams();
  void ShowIndexHelp();
  CString FormatValueText(float fValue, bool bDashForZero, bool bLimit);
  int AddMerchToUserBlock(const CString& StrBlockName);
  void AlignKLinesToMain(CArray<CKLine>& aSeries, bool bCopyOnly);
  T_IndexParam* FindIndexParamByName(const CString& StrName);
  bool RemoveIndexParam(T_IndexParam* pParam);
  void ClearIndexNodes(T_MerchNodeUserData* pNode);
  bool DeleteCurve(CChartCurve* pCurve);
  // Repeats DeleteCurve on the region's first curve while it has curves; a
  // refused curve is removed directly, and the loop never runs more times
  // than the region had curves (plus one).
  int DeleteRegionCurves(CChartRegion* pRegion);
  void MoveIndexToRegion(CChartCurve* pCurve, CChartRegion* pRegion);
  void DrawRegionReferLines(CMemDCEx* pDC, CChartRegion* pRegion);
  void UpdateIndexValuesAtCursor();
  bool GetRegionKey(CString& StrKey, CChartRegion* pRegion);
  void ShowIndexCurveMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y);
  // The items of the indicator curve menu (command, text), as the menu shows them.
  static void BuildIndexCurveMenu(CNewMenu& Menu);
  void OnRegionIndexButton(CChartRegion* pRegion, CChartCurve* pCurve, int iButtonId);
  void OnIndexCurvesChanged() {}
  void GetRegionIndexNames(CRegion* pRegion, CStringArray& aNames);
  static void ExcludeNames(CStringArray& aNames, const CStringArray& aDrop);
  static bool ContainsName(const CString& StrName, const CStringArray& aNames);
  static void MoveVolIndexesToEnd(CStringArray& aNames, int& iFirstVol);
  static void SortNames(CStringArray& aNames);

  // ---- merch nodes ----
  T_MerchNodeUserData* AddMerchNodeData(CMerch* pMerch, bool bMain, bool& bReused);
  bool RemoveMerchNode(int iIndex);
  bool RemoveOverlayCurve(CChartCurve* pCurve);
  int FindAttendMerchIndex(CMerch* pMerch);
  void UpdateLatestPrice(CMerch* pMerch);
  void ScheduleSubMerchUpdate();
  void UpdateSubMerchsNow();
  void ProcessSubMerchUpdates();
  int RemovePendingSubMerch(CMerch* pMerch);
  bool SetAutoOverlayIndex(bool bOn, bool bAsk);
  T_MerchNodeUserData* GetMainNode();
  const std::vector<CMerch*>& GetPendingSubMerchs() const { return m_aPendingOverlays; }

  // ---- input ----
  void BrowseMerchByWheel(short zDelta);
  int HideAllTips();

  // ---- interval marks, axis options, helpers ----
  void MarkIntervalNode(const CGmtTime& Time);
  void SetInterval(const CGmtTime& Begin, const CGmtTime& End);
  void SetIntervalBegin(const CGmtTime& Time);
  void SetIntervalEnd(const CGmtTime& Time);
  void ClearIntervalMark();
  void DrawIntervalMarks(CMemDCEx* pDC, CChartRegion* pRegion);
  void SetAxisYType(int iType);
  void SetEnableRightY(bool bOn);
  void DrawAxisFrames(CDC* pDC);
  // The rows of an axis label at y, h high, by its vertical alignment.
  static void PlaceAxisLabelRows(CRect& rc, int y, int h, UINT uiAlign);
  // The columns a time label at x, w wide, takes by its alignment, with a
  // margin of 5 pixels on each side.
  static std::pair<int, int> TimeLabelColumns(int x, int w, UINT uiAlign);
  // Takes [l, r] out of the first free span that holds it; the rests wider
  // than 10 pixels stay free. False where no span holds it.
  static bool TakeLabelSpan(std::vector<std::pair<int, int>>& aSpans, int l, int r);
  void DrawXAxisTopLine(CDC*) {}
  bool OffsetNodeId(uint32_t& iId, int iOffset);
  static bool IsShowVolBuySellColor();
  static void SetShowVolBuySellColor(bool bOn);
  static int CountDigits(int n);
  static int RoundToHalfMagnitude(int n);
  static int CeilToMagnitude(int v, int r);
  // The main merch node's own sequence goes to the exporter with its node
  // and the chart kind; false (and no export) without them.
  bool ExportDataToExcel();
  // The sequence ExportDataToExcel hands over (null when it cannot).
  CNodeSequence* GetExportSequence(T_MerchNodeUserData** ppNode = nullptr);
  void AttachAdvertiseDlg(CIoViewChart* pChart);
  // The pop-up's screen rectangle for its size; false when the chart has none.
  virtual bool GetAdvertiseRect(int iWidth, int iHeight, CRect& rc) { return false; }
  // Ready once its merch has a realtime price (charts that place the pop-up).
  virtual bool IsAdvertiseReady() { return false; }
  void SetAdvertiseDlgFont(const LOGFONT& lf);
  void HideAdvertiseDlg();
  void ShowAdvertiseDlg();
  void OnAdvertiseParentHidden();
  // Runs step until done holds, a step changes nothing (step answers false)
  // or maxSteps steps ran; the number of steps run. The derived views' repeat
  // loops (zoom out until a range shows, and the like) go through it.
  static int RunBoundedSteps(const std::function<bool()>& done, const std::function<bool()>& step, int maxSteps);

  // ---- the browse list (what the wheel needs of it) ----
  virtual bool CheckMerchInList(CMerch* pMerch);
  void SetBrowseList(const std::vector<T_LimitMerch>& aList) { m_aLimitMerchs = aList; }
  CMerch* BrowseListStep(CMerch* pFrom, bool bPrevious);

  // ---- the workspace element ----
  // Turns the pending stored user drawings into lines of their regions.
  void AttachLoadedSelfDraws();
  // The derived view's own child elements, appended to the element.
  virtual void AppendXmlExtraElements(TiXmlElement&) {}

  // ---- user drawings ----
  void ShowSelfDrawMenu(CChartRegion* pRegion, CSelfDrawCurve* pCurve, int x, int y);
  // The items of a drawing's menu, as ShowSelfDrawMenu shows them.
  static void BuildSelfDrawMenu(CNewMenu& Menu, CSelfDrawCurve* pCurve);
  void OnSelfDrawCommand(UINT nId);
  void OnGoldenExtendCommand(UINT nId);
  void OnSelfDrawStyleCommand(UINT nId);
  // The Y-axis fit of a golden section's extension (the selected line when
  // pCurve is null); true when the axis record changed.
  bool FitGoldenExtension(float fRatio, CSelfDrawCurve* pCurve, bool bForce);
  CSelfDrawCurve* GetSelectedDrawing() override;
  void ClearRegionSelfDraws(CChartRegion* pRegion);
  void ClearAllSelfDraws();
  // The menu title of a drawing type.
  static CString GetSelfDrawTitle(int iType);
  // The drawing-tool right, asked on every road that starts a drawing.
  bool HasDrawLineRight(bool bPrompt);
  CChartRegion* m_pSelfDrawMenuRegion = nullptr;
  CPoint m_PtSelfDrawMenu{-1, -1};
  // The golden level shown before a level command changed it (-1 outside one).
  int m_iGoldenLevelShown = -1;

  // ---- commands ----
  int ExecutePeriodCommand(UINT nId);
  void ToggleMorePeriodsPullDown();
  // Shows the page's minute-trend view; false when it cannot.
  bool SwitchToTrendView();
  void ToggleMainIndex();
  void OnFullScreenButton(int iId);
  void ShowWeightMenu();

  // ---- the top bar ----
  // Merch-list buttons have their own id range, so that no count of them
  // reaches the user-block button or the tabs.
  static constexpr int kMerchListFirstId = 4000;
  static constexpr int kMaxMerchListButtons = 100;
  // Tab i has id 26 + i; at most 74 tabs, below the scroll buttons' 100.
  static constexpr int kFirstTabId = 26;
  static constexpr int kMaxIndexTabs = 74;
  static constexpr int kUserBlockNotIn = 730;
  static constexpr int kUserBlockIn = 757;
  void CreateGeneralGroup();
  void CreateSecondGroup();
  void CreateKLineGroup();
  void CreateTrendGroup();
  void CreateMerchListGroup();
  void CreateMorePeriodItems();
  // A button of the general, K-line or trend group: framed, on the view's background.
  void AddFramedButton(std::map<int, CNCButton>& aGroup, LPRECT pRect, Gdiplus::Image* pImage, UINT nCount, UINT nId,
                       const char16_t* pszCaption, const char16_t* pszTradCaption);
  void AddSecondGroupButton(LPRECT pRect, Gdiplus::Image* pImage, UINT nCount, UINT nId, const char16_t* pszCaption,
                            const char16_t* pszTradCaption);
  void AddMerchListButton(LPRECT pRect, Gdiplus::Image* pImage, UINT nCount, UINT nId, const char16_t* pszCaption,
                          const char16_t* pszTradCaption);
  void LayoutKLineGroup();
  void LayoutTrendGroup();
  void LayoutSecondGroup();
  void LayoutMerchListGroup();
  int HitTestGeneralGroup(CPoint pt);
  int HitTestSecondGroup(CPoint pt);
  int HitTestKLineGroup(CPoint pt);
  int HitTestTrendGroup(CPoint pt);
  int HitTestMerchListGroup(CPoint pt);
  void UpdateTopBarStates(CWnd* pFrame);
  void CheckPeriodButton(int iPeriod, int iCount);
  void SetMerchNameButtonText(const CString& StrText);
  void ResetTopBar();
  // The user-block button's picture follows the merch's membership; the id
  // of the picture it shows after the call.
  int UpdateUserBlockButton();
  int m_iUserBlockImage = kUserBlockNotIn;
  int m_iRightGroupWidth = 0;
  // The period the K-line views show (code), -1 elsewhere.
  virtual int GetShownPeriod() { return -1; }
  // The minute-trend view's call-auction display.
  virtual bool IsAuctionShown() { return false; }

  // ---- the bottom indicator tabs ----
  void BuildIndexTabs();
  void AddIndexTab(LPRECT pRect, UINT nId, const CString& StrCaption, const CString& StrValue);
  void LayoutIndexTabs();
  bool UpdateScrollButtons();
  void ScrollTabsLeft();
  void ScrollTabsRight();
  void DrawIndexTabBar(CDC* pDC);
  int HitTestIndexTabBar(CPoint pt);
  void UpdateIndexTabStates();

  // ---- skin and language ----
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;
  void ApplyBarColors();
  void LoadBarImages();
  void UpdateCrossColor();
  static COLORREF CrossColorOf(COLORREF clrBackground);

  // ---- the indicator menu ----
  // Fills a pop-up (first item a placeholder) with one pop-up per formula
  // group; ids 34020 + k, at most kMaxIndexMenuItems items.
  bool BuildIndexMenu(CNewMenu* pMenu);
  static CString FormatMenuItemText(const CString& StrName, const CString& StrDescription, bool bPadAlways);
  static constexpr int kIndexMenuBase = 34020;
  static constexpr int kMaxIndexMenuItems = 200;

  // ---- the browse list ----
  void SetBrowseList(const CArray<CMerch*>& aMerchs);
  bool HasBrowseList() const { return !m_aLimitMerchs.empty(); }
  bool IsMerchInBrowseList(CMerch* pMerch) const;
  CMerch* NextBrowseMerch(bool bPrevious);

  // ---- region data kept beside the chart library's ----
  int m_iRegionBtnStyle = 0;
  BYTE m_bNoBars = 0;
  CXTipWnd m_TipWnd;
  CPoint m_PtDataWindow{1, 1};
  int m_iAttendKinds = 0;
  CStringArray m_aMenuTexts;
  float m_fPrevClose = 0.f;
  int m_iStoredSubRegionCount = 0;
  CStringArray m_aStoredIndexNames;
  CArray<long> m_aStoredIndexRegions;
  CArray<long> m_aStoredRegionHeights;
  CArray<double> m_aStoredRegionRatios;
  CArray<long> m_aStoredMainIndexFlags;
  std::vector<std::vector<CSelfDrawNode>> m_aPendingSelfDraws;
  int m_bShowTopToolBar = 1;
  int m_bShowIndexToolBar = 1;
  int m_iHelpButtons = 0;
  int m_bShowExpBtn = 0;
  int m_bShowTopMerchBar = 0;
  int m_bShowKlineOutline = 0;
  int m_iShowAvgNewPrice = 0;
  int m_aSavedViewState[7] = {-1, 0, 0, -1, 0, 3, 10};
  int m_bTrackingLeave = 0;
  int m_bDataWindowSetUp = 0;
  std::vector<CMerch*> m_aPendingOverlays;
  int m_bAutoAddExpCmp = 0;
  int m_bEnableRightY = 1;
  int m_bFirstLayoutPending = 1;
  CString m_StrPendingIndex;
  CRegion* m_pPendingIndexRegion = nullptr;
  int m_iPendingIndexMark = -1;
  int m_iKLineKeyWord = 0;
  int m_iCursorWord = 0;
  int m_bOwnAdvertise = 0, m_bViewShown = 1, m_bWantAdvertise = 0;
  std::map<int, CNCButton> m_mapBtnGeneral, m_mapBtnSecond, m_mapBtnKLine, m_mapBtnTrend, m_mapBtnMerchList;
  std::map<int, CPolygonButton> m_mapBottomBtn;
  // hovered ids: general, second, K-line, trend, bottom bar, merch list
  enum E_HoverGroup { EHGGeneral = 0, EHGSecond, EHGKLine, EHGTrend, EHGBottom, EHGMerchList, EHGCount };
  int m_aHoverIds[EHGCount] = {-1, -1, -1, -1, -1, -1};
  int m_iGeneralEnd = 0, m_iBarLayoutWord = 0;
  CStringArray m_aDefaultIndexNames;
  int m_iTrendDays = 1;
  CString m_StrMainIndexName;
  int m_iSignalCount1 = 0, m_iSignalCount2 = 0;
  float m_fSignalValue1 = 0.f, m_fSignalValue2 = 0.f, m_fSignalValue3 = 0.f;

  // ---- own members ----
  CStringArray m_aMenuNames;
  std::vector<T_SpecialMerchBtn> m_aSpecialMerchs;
  std::vector<T_LimitMerch> m_aLimitMerchs;
  CDlgPullDown* m_pDlgPullDown = nullptr;
  std::vector<CNCButton> m_aPullDownBtns, m_aMorePeriodItems;
  CKLineBParam m_KLineParam;
  int m_iTopBarOffset = 0, m_iTopBarHeight = 24, m_iOutlineHeight = 40, m_iBarValue1 = 0, m_iBarValue2 = 1,
      m_iBarValue3 = 0;
  klineOutline::CKlineOutline m_Outline;
  std::map<int, T_IndexBtnStyle> m_mapIndexBtnStyle;
  CPoint m_PtMenu{-1, -1};
  CGridCtrlSys m_GridDataWindow;
  int m_iDerivedWord1 = 0, m_iDerivedWord2 = 0;
  CKeyRepeatLimiter m_KeyLimiter;
  int m_iFirstTab = 0;
  CNCButton m_BtnTabLeft, m_BtnTabRight;
  Gdiplus::Image* m_apBarImages[5] = {};
  int m_iTabScrollRequest = 0;
  int m_bMerchReportType14 = 0;
  CString m_StrIndexGroupName;
  BYTE m_bDropBrowseList = 1;
  // The nearest two-pane splitter is dragged (told to the regions on paint).
  int m_iSplitterTracking = 0;
  // The last AdjustRegionLayout changed a height or width.
  bool m_bLayoutChanged = false;
  // Paints so far (PaintChart), for the tests of the redraw timers.
  int m_iPaintCount = 0;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint pt);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
  afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnRButtonDblClk(UINT nFlags, CPoint pt);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint pt);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint pt);
  afx_msg void OnMouseLeave();
  afx_msg LRESULT OnSetSelfDrawColor(WPARAM wParam, LPARAM lParam);
  afx_msg void OnShowOptions();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The chart's own commands after the bars' (export, the curve actions),
  // then the message map.
  BOOL OnChartCommand(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  // The skin values given to one region.
  void ApplySkinToRegion(CRegion* pRegion);
  // Bar hooks of the top and bottom bars; empty here.
  virtual void CreateTopBar();
  virtual void CreateBottomBar();
  virtual void LayoutBars();
  virtual void DrawTopBar(CDC* pDC);
  virtual void DrawBottomBar(CDC* pDC);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
  afx_msg LRESULT OnMsg907(WPARAM, LPARAM) { return 1; }
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  // The chart's regions and their axes: main, both Y axes, sub-regions with theirs.
  void ForEachChartRegion(const std::function<void(CChartRegion*)>& f);
  void SetDrawFlagAll(uint32_t uiFlag);
  // CreateIndexCurves' answer (0 without a region)
  int RecreateIndexCurves(T_IndexParam* pParam, T_MerchNodeUserData* pNode);

 private:
  // ---- the workspace element, by part ----
  void IndexLayoutToXml(TiXmlElement& e);
  void SelfDrawsToXml(TiXmlElement& e);
  void IndexToolBarToXml(TiXmlElement& e);
  // The browse list, the special-merch buttons and the overlaid merchs.
  void MerchListsToXml(TiXmlElement& e);
  // The merch a stored element names: by market and code, else the link
  // group's, else the first one known.
  CMerch* MerchOfXml(int iMarketId, const CString& StrCode);
  // The element's attributes: the saved view state, the axis and the bars.
  void SettingsFromXml(TiXmlElement* e);
  void IndexLayoutFromXml(TiXmlElement* c);
  void SelfDrawsFromXml(TiXmlElement* c);
  void LimitMerchsFromXml(TiXmlElement* c);
  void SpecialMerchsFromXml(TiXmlElement* c);
  void IndexToolBarFromXml(TiXmlElement* c, CFormulaLib* lib);
  // A stored tab's own font and colours (the default colour where one is not given).
  void ApplyIndexTabStyle(int iId, const T_IndexBtnStyle& st);

  bool DispatchBarsDown(CPoint pt);
  bool DispatchBarsUp(CPoint pt);
  void HoverBars(CPoint pt);
  // Paints now when the regions marked something to draw (a mouse action's
  // cross, drawing or rectangle).
  void PaintMarkedRegions();
  void LeaveBars();
  bool IsInertKLineId(int iId) const;
  CMerch* MerchListStep(CMerch* pFrom, bool bPrevious);
  CMerch* FindMerchByCodeAndMarket(int iMarketId, const CString& StrCode);
  bool ArmLeaveTracking();
  void FreeLooseSubAxes();
  bool IsActiveInManager();
};
