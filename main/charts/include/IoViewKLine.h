// The candlestick (K-line) chart view: the bars of one main merch in one
// period, merged from the base series the data centre stores, price-adjusted
// by the process-wide mode, with overlaid merchs following the main node's
// shown time range.
//
// Road of the data: RequestViewData asks the data centre for enough base bars
// (at least 300), the quote, the finance and ex-rights files and the land-mine
// news; the data centre answers through the listener callbacks, which rebuild
// the node's series (UpdateMainMerchKLine / UpdateSubMerchKLine) and ask for a
// delayed repaint. The chart library draws the regions and calls the view back
// through its view parameter (axes, texts, the cross cursor) and its draw
// notify.
//
// Threads: UI thread only. Data-centre callbacks, timers, window messages and
// commands all arrive there; nothing is locked. The cursor-link records posted
// to the view's own window are the view's until its handler or OnDestroy
// frees them; the handler takes only records this view made.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "ExpertTrade.h"
#include "IndexOutArray.h"
#include "NewMenu.h"
#include "IoViewChart.h"
#include "KLineStrategyRecords.h"
#include "LandMine.h"
#include "Region.h"
#include "RegionViewParam.h"
#include "SaneIndex.h"
#include "UserNoteInfo.h"

class CChartCurve;
class CNewMenu;
class CWeightData;
class CPriceToAxisYObject;

// The record of message 0x505 (the cursor link of the chip-distribution views).
struct T_KLineCursorLink {
  CIoViewBase* pView = nullptr;
  int iKind = 0;  // 0 active, 1 price scale changed, 2 cursor on a bar, 3 rebuilt, 4 cursor left
  float fPrice = 0.f;
  int iTime = 0;  // bar time, seconds
};

class CIoViewKLine : public CIoViewChart, public CChartRegionViewParam, public CRegionDrawNotify {
  DECLARE_DYNCREATE(CIoViewKLine)

 public:
  static constexpr UINT kMsgCursorLink = 0x505;
  static constexpr int kDefaultNodeCount = 200;
  static constexpr int kMinNodeCount = 10;
  static constexpr int kMaxNodeCount = 10000;
  static constexpr int kMinRequestBars = 300;
  // The ex-rights file of a merch: the local file read once into the merch
  // (when bReadFile), then asked of the server with the checksum known.
  static void RequestMerchWeight(CIoViewBase& View, CMerch* pMerch, std::map<CMerch*, DWORD>& mapRead,
                                 bool bReadFile);
  static constexpr int kFullWindowBars = 10000;
  // Most marks a price axis gets from a step (the rest is left out).
  static constexpr int kMaxAxisMarks = 200;

  CIoViewKLine();
  ~CIoViewKLine() override;

  // ---- IIoViewBase ----
  bool IsKindOfIoViewKLine() override { return true; }

  // ---- view base and chart base operations ----
  BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnFormulaChanged(int iKind, const CString& StrName) override;
  bool AddCompareMerch(CMerch*) override { return true; }
  void UpdateFrameTitle() override {}
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void OnPeriodCommand(UINT nCommand) override;
  void CyclePeriod() override { StepPeriod(); }
  void RequestViewData() override;
  void OnStyleChanged() override;
  void CreateRegions() override;
  void InitRegions() override;
  void InitNodeCount() override;
  void RestoreRegionLayout() override;
  int GetShownPeriod() override { return static_cast<int>(GetKLineInterval()); }
  // its indicators' nodes are written by the builder alone (a push writes the newest bar's in place)
  bool KeepsIndexNodesAsBuilt() override { return true; }
  void UpdateSavedViewState() override;
  void UpdateMerchTitle(T_MerchNodeUserData* pNode) override;
  void ShowDataWindow(CGridCtrl* pGrid) override;
  void SetDataWindowValue(CGridCtrl* pGrid, float fValue, int iDecimals) override;
  void SetDataWindowClipRect(const CRect& rc) override;
  void OnKeyHome() override;
  void OnKeyEnd() override;
  void OnKeyUp() override;
  void OnKeyDown() override;
  void OnKeyLeft() override;
  void OnKeyRight() override;
  void OnKeyCtrlLeft(int iRepeat) override;
  void OnKeyCtrlLeftOnce() override { OnKeyCtrlLeft(1); }
  bool OnKeyCtrlRight(int iRepeat) override;
  bool OnKeyCtrlRightOnce() override { return OnKeyCtrlRight(1); }
  void OnKeySpace() override;
  int GetExtraItemCount() override { return 2; }
  const T_KeySpiritCommand* GetExtraItem(int iIndex) override;
  bool QueryViewFlag() override { return true; }
  void ClearMerchNodeData(bool bAll) override;
  // As ClearMerchNodeData, but pKeep's bars and index nodes are left as they are
  // (its caller writes the bars whole and tells the change stamp).
  void ClearMerchNodeDataKeeping(bool bAll, T_MerchNodeUserData* pKeep);
  void ShowTimeRange(CGmtTime* pBegin, CGmtTime* pEnd) override;
  bool GetPopupRect(int iWidth, int iHeight, CRect& rc) override;
  bool CanShowPopup() override;

  // ---- listener ----
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) override;
  void OnVDataForceUpdate() override;
  void OnWeightModeChanged() override;

  // ---- IChartRegionData ----
  void OnRectIntervalStatistics(int iNodeBegin, int iNodeEnd) override;
  // Marks the range from the first to the last bar and redraws.
  void ShowInterval(const CKLine& First, const CKLine& Last);
  void OnRectZoomOut(int iNodeBegin, int iNodeEnd) override;
  bool GetShowSaneIndexFlag() override { return m_bShowSaneIndex; }
  void SetShowSaneIndexFlag(bool bShow) override { m_bShowSaneIndex = bShow; }
  bool GetXAxisCursorText(CString& StrText, const CString& StrCursor) override;
  bool DragMoveKLine(int iNodeOffset) override;
  void ApplyAxisYType(int iValue) override;
  // The region shows a volume indicator (VOL, VOLFS, AMO): its axis starts at 0.
  bool HostsVolumeIndex(CChartRegion* pRegion);
  bool CalcYRange(bool bMainOnly) override;

  // ---- CChartRegionViewParam ----
  CRect GetViewRegionRect() override;
  void ShowNodeTips(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode) override;
  void OnSelfDrawCurveMenu(CChartRegion* pRegion, CSelfDrawCurve* pCurve, int x, int y) override;
  void OnIndexCurveMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y) override;
  void OnRegionIndexButton(CChartRegion* pRegion, CChartCurve* pCurve, int iButtonId) override;
  void OnCrossNotify(CChartRegion* pRegion, CNodeData* pNode, float fPrevClose, float fValue, bool bShow) override;
  // The data window filled again from the bar now under the cross (a new merch, a moved bar).
  void RefreshCrossDataWindow();
  void SetDataWindowTitle(const CString& StrText, bool bShow) override;
  _IChartBrige GetChartBrige() override;
  bool GetNodeTimeText(CString& StrText, uint32_t iTimeId) override;
  CString GetValueText(float fValue, int iDecimals, int iWidth) override;
  void GetXAxisDivide(CChartRegion* pRegion, CArray<CAxisNode>& aNodes, CArray<CAxisDivide>& aDivides) override;
  void GetYAxisDivide(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide>& aDivides) override;
  bool GetRegionKey(CString& StrKey, CChartRegion* pRegion) override;
  bool OffsetNodeId(uint32_t& iTimeId, int iOffset) override;
  bool OnCanPanLeft(CChartRegion* pRegion, CNodeSequence* pNodes, uint32_t iTimeId, int iCount) override;
  bool OnCanPanRight(CChartRegion* pRegion, CNodeSequence* pNodes, uint32_t iTimeId, int iCount) override;

  // ---- CRegionDrawNotify ----
  void OnRegionDraw(CDC* pDC, CRegion* pRegion, int iKind) override;

  // ---- the outline ----
  void OnOutlineRangeChange(const CArray<CKLine>& aShown, int iFirst, int iEnd) override {
    OnOutlineRangeChanged(aShown, iFirst, iEnd);
  }
  void OnOutlineLoadMore() override { OnOutlineNeedsHistory(); }
  void OnOutlineRangeChanged(const CArray<CKLine>& aShown, int iFirst, int iEnd);
  void OnOutlineNeedsHistory();
  bool ApplyShownRange(T_MerchNodeUserData* pNode, int iFirst, int iCount, bool bWasLatest, const CGmtTime& OldFirst,
                       const CGmtTime& OldLast, bool bAdjust);

  // ---- periods ----
  E_NodeTimeInterval GetKLineInterval();
  bool GetIntervalInfo(int iPeriod, int& iBasePeriod, E_KLineTypeBase& eType, long& lMultiple);
  void SetMerchNodeInterval(T_MerchNodeUserData* pNode, int iPeriod);
  void ApplyMerchNodeInterval(T_MerchNodeUserData* pNode, int iPeriod, int iBasePeriod);
  // Virtual: the arbitrage K-line rebuilds its spread instead.
  virtual void SetUserCycle(int iType, int iValue);
  // Every merch node to the period (E_NodeTimeInterval), titles, data and drawing.
  void ChangeInterval(int iPeriod) { ChangePeriodOfAllNodes(iPeriod, false); }
  void SetAllNodesPeriod(int iPeriod);
  virtual void StepPeriod();
  static int NextPeriodOfF8(int iPeriod);
  // The main frame's period length in minutes of a period command (0: none).
  static int PeriodMinutes(int iPeriod);
  // The length in minutes of the last period chosen through a command (the
  // main frame's value; kept here until the frame holds it).
  static inline int s_iLastPeriodMinutes = 0;

  // ---- series ----
  // Virtual: the arbitrage K-line builds node 0 from its legs' nodes.
  virtual bool UpdateMainMerchKLine(T_MerchNodeUserData* pNode, bool bForce);
  virtual bool UpdateSubMerchKLine(T_MerchNodeUserData* pNode, bool bForce);
  bool GetShownTimeRange(CGmtTime& First, CGmtTime& Last);
  static int CompareKLineSeries(const CArray<CKLine>& aOld, const CArray<CKLine>& aNew);
  // Merges adjusted base bars into the node's period (false: no such period).
  bool MergeByPeriod(T_MerchNodeUserData* pNode, const CArray<CKLine>& aBars, CArray<CKLine>& aOut);
  // Whether MergeByPeriod makes other bars than it is given (else it copies them).
  static bool MergesBars(const T_MerchNodeUserData* pNode);
  void RequestWeightFiles();
  // The market's most recent trading day for the server time is known.
  virtual bool IsTradingDayKnown(CMerch* pMerch);
  void ResetSaneIndexState(bool bKeepMerchs);
  void UpdateIndexOverlay(CMerch* pNewMerch);

  // ---- price axis steps ----
  static float CalcNiceStep(float fRange);
  static bool CalcAlignedRange(float fMin, float fMax, float& fLow, float& fHigh);
  static bool CalcAxisMarks(float fMin, float fMax, CArray<float>& aValues);
  // Whole-number marks of an axis in three steps: the step B the half
  // magnitude of a third of the range, the first mark F the next multiple of
  // B's magnitude from fMin, then F + B, F + 2B and F + 3B (hi when above it).
  // False (no marks) for a negative bound or a range under three.
  static bool CalcWholeNumberMarks(float fMin, float fMax, CArray<float>& aValues);
  bool CalcFixedStepMarks(float fStart, float fUpper, CArray<float>& aValues);
  void CalcRegionYRange(CChartRegion* pRegion, bool bMain);

  // ---- navigation ----
  bool ZoomIn();
  bool ZoomOut();
  // The window [first, count] placed around the cross (bars S, count N).
  static void PlaceWindowAroundIndex(int iCenter, int iBars, int& iCount, int& iFirst, bool bZoomIn);

  // ---- the cross cursor and the data window ----
  void InitDataWindow(CGridCtrl* pGrid);
  // A language switch: the data window's captions, the main title and the chart base's texts.
  bool OnUiUpdateMsg() override;
  void SetDataWindowRows();
  struct T_DataWindowValues {
    CKLine Bar;
    float fPrevClose = 0.f;
    float fCursorValue = 0.f;
    CString StrDate, StrTime;
    int iDecimals = 2;
  };
  void FillDataWindow(const T_DataWindowValues& r);
  void GetCrossBar(CKLine& Bar) const;
  bool GetCirculatingShares(CMerch* pMerch, const CKLine& Bar, float& fShares);

  // ---- indicators: placement and the hints ----
  // True when an indicator or a hint was placed (false when refused, or when
  // the choice removed the one shown).
  bool AddIndex(const CString& StrName, bool bReplaceMain, bool bFollowMerch, int iPrompt) override;
  void ChangeIndex(const CString& StrOld, const CString& StrNew, bool bReplaceMain, bool bFollowMerch, bool bKeepKind);
  void ChangeMainChartIndex(const CString& StrName) override;
  void AddSubRegionIndex(const CString& StrName, bool bAllowDuplicate, int iSubRegion);
  void ReplaceRegionIndex(const CString& StrName, CRegion* pRegion);
  bool IsIndexShown(const CString& StrName);
  void DeleteIndexByName(const CString& StrName);
  int ClearRegionIndexes(CRegion* pRegion, bool bClearHints, bool bAll);
  void ClearCurrentRegion();
  void OverlayMainIndexByDialog();
  // Adds a main-chart overlay indicator (true) or removes the shown one.
  bool ToggleMainOverlayIndex(const CString& StrName);
  int AddSubRegionWithDefaultIndex();
  // A K-line made without a page element (the one the trend's period bar
  // opens) takes the shipped K-line page's indicators: MA over the candles,
  // VOL and MACD below. Nothing changes on a view that has indicators.
  void ShowDefaultIndicators();
  void ChooseColorFormula();
  void ChooseTradeSystem();
  void SetColorFormula(CFormularContent* pFormula);
  void SetColorFormulaByName(const CString& StrName);
  void SetTradeSystem(CFormularContent* pFormula);
  void ClearTradeSystem();
  void ClearColorFormula();
  void ClearAllHints();
  void ApplyPendingColorFormula();
  // A file "ZLMM" in the current folder and the node shows the indicator "ZLMM".
  bool HasMainForceWarning(T_MerchNodeUserData* pNode);
  // The bars where MMS falls below MMM into the main-force values; a crossing
  // at the newest bar shows the warning balloon, once for that bar.
  bool CalcMainForceWarnings(T_MerchNodeUserData* pNode);
  int m_iMainForceBalloons = 0;
  // Indicators of the main node named so (any name when empty) in the
  // region, or outside it with bOtherRegions (anywhere without a region).
  int CountIndexes(const CString& StrName, CRegion* pRegion, bool bOtherRegions);
  // The formula chooser (formula manager in its choose mode): kind -1 any
  // indicator, 1 colour formulas, 3 trading systems; null when cancelled.
  // The formula dialogs install it; without it the choices change nothing.
  using PFN_ChooseFormula = CFormularContent* (*)(CWnd* pOwner, int iKind);
  static inline PFN_ChooseFormula s_pfnChooseFormula = nullptr;

  // ---- indicator menus ----
  void GetAllowedIndexNames(CRegion* pRegion, CStringArray& aNames, bool bExcludeShown);
  int BuildCommonIndexMenu(CMenu* pMenu);
  int BuildKestrumIndexMenu(CMenu* pMenu);
  bool BuildAllIndexMenu(CNewMenu* pMenu);
  CString GetSaneIndexMenuText();

  // ---- overlaid merchs and the Y-axis settings ----
  bool AddSubMerch(CMerch* pMerch, bool bAsk, bool bRequestNow) override {
    return AddOverlayMerch(pMerch, bAsk, bRequestNow, 0);
  }
  virtual bool AddOverlayMerch(CMerch* pMerch, bool bAsk, bool bRequestNow, int iReserved);
  void RemoveSubMerch(CMerch* pMerch) override;
  void RemoveAllSubMerchs() override;
  void OnShowDataChanged(T_MerchNodeUserData* pNode) override;
  // The base price of a curve for the percentage and logarithmic axes.
  bool GetPercentBaseValue(CChartCurve* pCurve, float* pBase);
  // Entry 0: the main merch; entry n: the overlay in merch node n.
  struct T_OverlayEntry {
    float fBase = 0.f;
    bool bInUse = false;
    CChartCurve* pCurve = nullptr;
  };
  static constexpr int kOverlaySlots = 10;
  T_OverlayEntry m_aOverlays[kOverlaySlots];
  // What the value dialog of a Y-axis command shows and answers.
  struct T_AxisValueAsk {
    CString StrTitle, StrDescription, StrRange;
    float fBound = 0.f;
    bool bAtLeast = true;  // the value must be at least the bound (else at most)
    bool bChecked = false;
    float fValue = 0.f;
  };
  // The value dialog ("设置值"): true on OK with the value and the check box.
  // Its dialog installs it; without it the commands that ask change nothing.
  using PFN_AskAxisValue = bool (*)(CWnd* pOwner, T_AxisValueAsk& Ask);
  static inline PFN_AskAxisValue s_pfnAskAxisValue = nullptr;
  void StoreKLineParam();
  // The increment in use (the axis computes it; the commands reset it).
  float m_fWorkingClip = 0.f;

  // ---- strategy trades ----
  // The records of the answer older than five days (throws on a malformed one).
  CStrategyRecordMap GetFiveAgoStrategyRecords(const char* pszJson);
  void OnStrategyTradeRecords(const char* pszJson) override;
  void RequestStrategyRecords();
  // A click on a mark of several trades opens the strategy information.
  bool OpenStrategyMarkAt(CPoint pt);
  // The strategy information dialog (the formula dialogs install it).
  using PFN_ShowStrategyInfo = void (*)(int64_t iTime, const CStrategyRecordMap& Records);
  static inline PFN_ShowStrategyInfo s_pfnShowStrategyInfo = nullptr;
  CStrategyRecordMap m_mapStrategyRecords;
  std::map<int64_t, CRect> m_mapStrategyMarks;

  // ---- marks at single bars of the main chart ----
  enum E_MarkKind { EMKEnter = 0, EMKExit, EMKExpert, EMKBuy, EMKSell, EMKSeveral };
  struct T_ChartMark {
    CRect rc;  // client coordinates
    E_MarkKind eKind;
    CString StrText;
  };
  // Places the marks of the shown bars (false when the axis is not laid out
  // for them yet); DrawChartMarks draws what it placed.
  bool BuildChartMarks();
  void DrawChartMarks(CDC* pDC);
  static bool IsSameDay(int64_t a, int64_t b);
  bool GetBarRows(int iPos, int& x, int& yLow, int& yHigh);
  std::vector<T_ChartMark> m_aChartMarks;
  bool m_bMarksRebuilt = false;

  // ---- marks of other information, the latest-price line, the tips ----
  void DrawWeightMarks(CDC* pDC);
  void DrawInfoMineMarks(CDC* pDC);
  void DrawNoteMarks(CDC* pDC);
  // The investment diary's notes of the main merch, oldest first.
  bool QueryMerchNotes(std::vector<T_UserNoteInfo>& aNotes);
  // A double click on a note or an information-mine mark opens the note pad there.
  void OnChartDBClick(CPoint pt, int iBarIndex) override;
  void DrawLatestPriceLine(CDC* pDC);
  void DrawSaneEvents(CDC* pDC, CChartCurve* pCurve, long lFirst, int iCount);
  // The latest price's label on the price axis, when the last bar leaves no room for it in the chart.
  void DrawLatestPriceAxisLabel(CChartRegion* pAxis, CDC* pDC);
  void OnInfoMinesChanged(CMerch* pMerch) override;
  bool GetTips(CPoint pt, CString& StrBody, CString& StrTitle) override;
  static bool IsValidWeightRecord(const CWeightData& Weight);
  // A main node with its merch, axis nodes for every curve node.
  bool IsMarkAxisReady();
  CRect MarkCellOf(int iAxisNode);
  CArray<CRect> m_aWeightMarkRects;  // index: the merch's ex-rights record
  // The sane-index event marks drawn: rectangle and index of the sane node.
  struct T_SaneEventRect {
    CRect rc;
    int iNode = -1;
  };
  std::vector<T_SaneEventRect> m_aSaneEventRects;
  // The tip of a sane node; false without a merch or for an index outside the nodes.
  bool GetSaneIndexTip(CString& StrBody, int iNode);
  std::map<CString, CRect> m_mapMineMarks;
  std::map<uint32_t, CRect> m_mapNoteMarks;  // by note id

  // ---- the sane index and the bar-close signal ----
  void RebuildSaneIndex(T_MerchNodeUserData* pNode);
  bool GetSaneIndexNode(int iPos, CNodeData& Node) override;
  void ArmBarCloseTimer();
  void OnBarCloseTimer();
  void DrawSaneIndex(CDC* pDC);
  // The trading day of the merch's market ended a minute ago or more.
  bool IsAfterMarketClose(CMerch* pMerch);
  // The newest node at the time; true on a signal.
  bool ComputeLatestSaneNode(const CGmtTime& Now);
  std::unique_ptr<T_IndexOutArray> m_pSaneOutputs;
  CArray<T_SaneIndexNode> m_aSaneNodes;
  int m_iLatestSaneComputes = 0;

  // ---- workspace attributes, draw style, colour formula, picked sub-region ----
  CString GetXmlExtraAttributes() override;
  bool FromXmlExtra(TiXmlElement* pElement) override;
  static int MapKlineDrawStyle(int iStyle);
  static int GetDefaultKlineDrawStyle();
  void SetKlineDrawStyle(int iStyle);
  int BroadcastKlineDrawStyle(int iStyle);
  void ApplyKlineDrawStyle(int iStyle);
  int GetKlineDrawStyle() const { return m_iDrawStyle; }
  int GetChartDrawStyle() const { return MapKlineDrawStyle(m_iDrawStyle); }
  void ColorBarsByFormula(T_MerchNodeUserData* pNode, int iFirst, int iCount);
  bool GetShowClrKLineFlag() override;
  CString GetClrKLineName() override;
  bool BeSysClrKLine() override;
  CFormularContent* GetMainIndexContent() override { return m_pColorFormula; }
  void GetShownIndexNames(CStringArray& aNames);
  void OnPickChart(CChartRegion* pRegion, int x, int y, int iFlag) override;
  void CycleSubRegionIndex(bool bBackwards);
  // The K-line views alive in the process (the draw style goes to all).
  static std::set<CIoViewKLine*>& LiveKLineViews();

  // ---- commands ----
  void ToggleDisplayFlag();
  void OnStrategyButton(int iButtonId) override;
  void OnStrategyButtonEx(int iButtonId) override;
  void DeletePickedSubRegion();
  void DeleteSelectedIndex();
  void SyncPriceCurveStyles();

  // ---- the region context menu ----
  void OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, float fValue, CNodeData* pNode, int x,
                    int y) override;
  // The K-line menu for the current region (as OnRegionMenu shows it).
  bool BuildRegionMenu(CNewMenu& Menu);
  // The items of 选择周期 (id and text; id 0 a separator), in the region menu
  // and behind title button 0.
  static const std::vector<std::pair<UINT, const char16_t*>>& PeriodMenuItems();
  CChartCurve* FindPriceCurve(CChartRegion* pRegion);
  std::unique_ptr<CNewMenu> m_pRegionMenuAll;

  // ---- the cursor link ----
  void PostCursorLink(int iKind, float fPrice, int iTime);
  void SyncCursorLink();
  // Where the records go (the chip-distribution views); a test or their
  // library installs it. The record stays the caller's.
  using CursorLinkSink = std::function<void(const T_KLineCursorLink&)>;
  static void SetCursorLinkSink(CursorLinkSink sink);
  size_t GetPendingCursorLinks() const { return m_setCursorLinks.size(); }

  // ---- members ----
  int m_bShowVolumeProfile = 0;
  CKLine m_KLineCross;
  int m_iNodeCountPerScreen = kDefaultNodeCount;
  int m_bForceUpdate = 0;
  int m_bLatestLabelMoved = 0;
  int m_bDrawTrendIndex = 0;
  int m_bSaneRecompute = 0;
  float m_fAxisTop = 3.4028235e38f;
  float m_fAxisBottom = 1.1754944e-38f;
  int m_iPickSubRegion = 0;
  int m_iDrawStyle = 0;
  uint32_t m_clrDrawLine = 0xFF000000u;
  int m_bBarCloseTimer = 0;
  CGmtTime m_TimeCheck{int64_t(-1)};
  CArray<CMerch*> m_aAlertedMerchs;
  CArray<CKLine> m_aIntervalBars;
  float m_fIntervalPrevClose = 0.f;
  int m_iIntervalFirst = 0;  // index of m_aIntervalBars[0] in the main node's bars
  std::multimap<CString, CLandMineTitle> m_mapLandMine;
  std::map<CMerch*, CGmtTime> m_mapLandMineRequest;
  // (merch, base series) this view asked for its newest bars: the bars a series held before (another
  // view's, a time range of today) may end before now
  std::set<std::pair<CMerch*, int>> m_setNewestAsked;
  CString m_StrPendingColorFormula;
  CRect m_RectLastMainCurve;
  float m_aLastAxisParam[3] = {0.f, 0.f, 0.f};
  CGridCellBase* m_pCellRow7Caption = nullptr;
  int m_bDataWindowBuilt = 0;
  // the indicator lists of the menus (entry k: command 34221 + k)
  CStringArray m_aAllowNames;
  CFormularContent* m_pColorFormula = nullptr;
  std::unique_ptr<T_IndexOutArray> m_pColorResult;
  CFormularContent* m_pTradeFormula = nullptr;
  std::unique_ptr<T_IndexOutArray> m_pTradeResult;
  std::unique_ptr<CExpertTrade> m_pExpertTrade;
  CArray<unsigned long> m_aMainForceValues;
  // The merch and newest bar whose warning balloon was shown.
  CMerch* m_pMainForceMerch = nullptr;
  int64_t m_iMainForceBarTime = 0;
  // Merchs whose local ex-rights file was read and its check value.
  std::map<CMerch*, DWORD> m_mapWeightRead;
  // What the request passes handed to the data centre, newest last (at most
  // kSentLogSize entries): the kind, the merch, the bar count or file kind.
  enum E_SentKind { ESKBars = 0, ESKPrice, ESKFinance, ESKWeight, ESKLandMine, ESKHistoryMine };
  struct T_SentRequest {
    E_SentKind eKind;
    CMerch* pMerch;
    int iValue;
  };
  static constexpr size_t kSentLogSize = 256;
  std::vector<T_SentRequest> m_aSentLog;
  // Rebuilds that merged a series (the tests count them).
  int m_iFullRebuilds = 0;
  int m_iIntervalDialogs = 0;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
  afx_msg void OnKLineCommand(UINT nId);
  afx_msg void OnWeightCommand(UINT nId);
  afx_msg LRESULT OnCursorLink(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTitleButton(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSignalCommand(UINT nId);
  afx_msg void OnExpertTradeCommand(UINT nId);
  afx_msg void OnAllIndexMenuCommand(UINT nId);
  afx_msg void OnCommonIndexMenuCommand(UINT nId);
  afx_msg void OnYAxisCommand(UINT nId);
  // The Y-axis commands are always enabled.
  afx_msg void OnUpdateYAxisCommand(CCmdUI* pCmdUI) {
    if (pCmdUI) pCmdUI->Enable(TRUE);
  }
  // 9999: the interval statistics over every interval bar
  afx_msg void OnAllBarsStatistics();
  // The kept interval's bars taken again from the bars shown now (today's holding the latest
  // trade); false, the kept ones left, when the series no longer holds their first and last.
  bool RetakeIntervalBars();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  DECLARE_MESSAGE_MAP()

 private:
  void BuildXAxis(CChartRegion* pRegion, CArray<CAxisNode>& aNodes, CArray<CAxisDivide>& aDivides);
  // What the main region's X axis was last built from, and the arrays the region took: a repaint
  // that changes none of it leaves the regions their axes (a node a shown bar: no pass over the bars)
  struct T_XAxisBuilt {
    const void* pNode = nullptr;
    const CNodeSequence* pShown = nullptr;
    uint64_t uShownChanges = 0;
    uint32_t uNewest = 0;  // the newest shown bar's time
    int iShown = -1, iPeriod = -1, iCount = -1;
    CRect rcCurves, rcRegion;
    COLORREF clrText = 0;
    const void* hFont = nullptr;
    bool operator==(const T_XAxisBuilt&) const = default;
  };
  T_XAxisBuilt m_XAxisBuilt;
  uint64_t m_uXAxisBuilds = 0;
  // the region's axis arrays as it holds them, by region: (builds when taken, nodes, divisions)
  struct T_XAxisHeld {
    uint64_t uBuild = 0;
    const CAxisNode* pNodes = nullptr;
    const CAxisDivide* pDivides = nullptr;
    INT_PTR iNodes = -1, iDivides = -1;
  };
  std::map<const CChartRegion*, T_XAxisHeld> m_XAxisHeld;
  bool HoldsXAxis(const CChartRegion* pRegion) const;
  // How a period's X axis marks its bars (BuildXAxis).
  static int XAxisGroup(int iPeriod);
  // The shown bars grew by one after a newest that kept its time, into a slot of the built
  // axis, with no division of its own (iSince: the first shown node changed since the build).
  bool AddsOnlyATime(const T_XAxisBuilt& was, const T_XAxisBuilt& now, int iSince) const;
  void BuildMainYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide>& aDivides);
  void BuildSubYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide>& aDivides);
  void DrawVolumeProfile(CDC* pDC);
  bool ApplyWindow(T_MerchNodeUserData* pNode, int iFirst, int iCount, bool bAdjust);
  int PageStep(int iRepeat);
  // The K-line request of an overlaid or index merch (the overlay Part's).
  void RequestOverlayKLines(CMerch* pMerch);
  void CrossTo(int iPos);
  bool EnsureCross();
  int CurveNodeCount();
  CMerch* MainMerch();
  bool IsFutureMerch(CMerch* pMerch);
  void RebuildAllNodes(bool bForceSubs);
  void ChangePeriodOfAllNodes(int iPeriod, bool bFromCommand);
  void FreeCursorLinks();
  void LogSent(E_SentKind eKind, CMerch* pMerch, int iValue);
  int StockTypeOfView();
  bool FitsMerch(const CFormularContent* pFormula);
  void RemoveOneIndex(T_IndexParam* pParam);
  void RedrawAfterIndexChange(bool bFull);
  bool RefuseFourthMainIndex();
  bool OverlayMainIndex(const CString& StrName);
  void ShowSaneIndex();
 public:
  // A bottom tab of kind 2: the system configuration's indicator group into the regions.
  void ApplyIndexGroup(const CString& StrGroup) override;
  // A curve the user deleted (no target) or dragged into another region.
  void OnCurveRemovedOrMoved(CChartRegion* pSource, CChartCurve* pCurve, CChartRegion* pTarget) override;
  // 33525: the line style menu and its answer (63080 solid, 63081 dotted,
  // 63082-63084 thickness 1-3) for new lines and the selected one.
  void BuildLineStyleMenu(CMenu& Menu);
  void ApplyLineStyle(UINT nAnswer);
 private:
  void ShowIndexMenuAtCursor(CNewMenu& Menu);
  void RemoveOverlayNode(INT_PTR iNode);

  std::set<T_KLineCursorLink*> m_setCursorLinks;
};

class CAbsCenterManager;
// The check time of a bar: 10 seconds before its close (the close itself when
// exact); bClosesToday false when the bar of a week, month, quarter or year
// does not close on the bar's day; bPassed when the server time reached it.
bool CalcKLineCloseCheckTime(CMerch* pMerch, CAbsCenterManager* pCenter, const CGmtTime& Bar, int iPeriod,
                             long lUserMinutes, bool& bClosesToday, CGmtTime& Check, bool& bPassed, bool bExact);
