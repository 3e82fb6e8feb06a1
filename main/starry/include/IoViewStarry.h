// The starry view ("星空图"): every merch of one block is a small star placed
// by two chosen attributes (price against float capital, rise against
// turnover...). Beside the chart an information panel of three grids, below
// it a block tab bar and an attribute-pair tab bar. The user zooms into a
// rectangle, sizes the stars, switches between linear and logarithmic
// coordinates, lets user-block stars blink and exports the plotted merchs
// into a user block. Quotes are fetched in batches of at most 20 attended
// merchs, refreshed every five minutes while the market trades.
//
// Threads: UI thread only.
#pragma once

#include <list>
#include <map>
#include <set>
#include <vector>

#include "BlockConfig.h"
#include "GridCtrlSys.h"
#include "GuiTabWnd.h"
#include "IoViewBase.h"
#include "RealtimePrice.h"
#include "XScrollBar.h"

// Forward declarations are enough for classes this header uses merely by reference. Code that
// calls into them needs their own headers.
class CFinanceDataNew;
class CMmiCommBase;
class CNewMenu;

// An attribute pair: the ids of the horizontal and vertical attribute and a caption.
struct T_XYAxisType {
  // The default pair already involves finance data: 77 lies in the range that IsFinanceAxis tests,
  // so UsesFinanceAxis is true for a new view.
  int m_iXAxis = 77;
  int m_iYAxis = 6;
  CString m_StrName = u"价盘";
  T_XYAxisType() = default;
  T_XYAxisType(int x, int y, const CString& name) : m_iXAxis(x), m_iYAxis(y), m_StrName(name) {}
  // The caption takes no part in the comparison. A pair of 77 and 6 with another name equals the
  // default pair, while 6 and 77 does not, as the order counts.
  bool operator==(const T_XYAxisType& o) const { return m_iXAxis == o.m_iXAxis && m_iYAxis == o.m_iYAxis; }
  bool operator!=(const T_XYAxisType& o) const { return !(*this == o); }
};

// CIoViewBase has to stay the first base, because MFC's message maps and runtime classes expect
// the CWnd part at the start of the object. The other two bases are callback interfaces through
// which the tab bars and the block configuration reach the view.
class CIoViewStarry : public CIoViewBase, public CGuiTabWndCB, public CBlockConfigListener {
  // Creation by runtime class needs the default constructor below and a matching
  // IMPLEMENT_DYNCREATE in the source file.
  DECLARE_DYNCREATE(CIoViewStarry)

 public:
  static constexpr UINT kBlockTabId = 39320, kPairTabId = 39321;
  static constexpr UINT kInfoGridId = 0x20205, kSelGridId = 0x20206, kListGridId = 0x20207, kScrollId = 0x20208;
  // These values lie in the range from WM_USER (0x400) up to 0x7FFF, which is private to a window
  // class, so they have a meaning just for windows that agree on them.
  static constexpr UINT kMsgDataReady = 0x50C, kMsgRecalcBounds = 0x50D, kMsgKeySpirit = 0x600;
  // The ids must stay distinct: setting a timer with an id already running on the same window
  // replaces that timer, and OnTimer gets nothing but the id to tell them apart.
  static constexpr UINT_PTR kTimerRefresh = 100005, kTimerBounds = 100006, kTimerPlace = 100007,
                            kTimerBlink = 100008, kTimerNextBatch = 100009, kTimerQuietMinute = 100010,
                            kTimerRefreshBatch = 100011, kTimerCurrent = 100012;
  // With batches of 20, a queue of 45 merchs takes at least three requests: 20, 20 and 5.
  static constexpr int kBatchSize = 20, kSidePanelWidth = 160, kGridCell = 80;
  // Separate bits, so that one attended entry can hold both, as 8 | 1 = 9, and lose one of them
  // while the other stays.
  static constexpr DWORD kAttendPrice = 8, kAttendFinance = 1;
  // The largest finite float, held as a double so that it can be compared with double values
  // without a conversion.
  static constexpr double kFloatMax = 3.4028234663852886e38;
  // The plottable attributes, in menu order.
  static const int kAxisIds[23];

  CIoViewStarry();
  ~CIoViewStarry() override;

  // ---- attributes and state ----
  double GetAxisValue(CMerch* pMerch, int iAxis);
  bool GetMerchXY(CMerch* pMerch, double* pX, double* pY);
  bool GetMerchPrice(CMerch* pMerch, CRealtimePrice& Price);
  bool GetMerchFinance(CMerch* pMerch, CFinanceDataNew& Finance);
  // Both ends belong to the range: 76 and 86 are finance attributes, 75 and 87 are not.
  static bool IsFinanceAxis(int iAxis) { return iAxis >= 76 && iAxis <= 86; }
  // One finance attribute is enough. With 77 across and 6 upwards the result is true although 6 is
  // outside the range.
  bool UsesFinanceAxis() const { return IsFinanceAxis(m_Axis.m_iXAxis) || IsFinanceAxis(m_Axis.m_iYAxis); }
  void SetAxes(int iX, int iY);
  void SetCoordinate(int iMode, bool bRedraw);
  void ChangeStarSize(bool bGrow);
  // The list is returned by reference and needs no view, so a caller must not keep its own changes
  // in it; a copy is needed for that.
  static const std::vector<T_XYAxisType>& GetPresets();
  const T_XYAxisType& GetAxis() const { return m_Axis; }
  const T_XYAxisType& GetUserAxis() const { return m_UserAxis; }
  // Hands out the member itself. A write through it changes the user's pair at once but leaves
  // m_Axis, the pair UsesFinanceAxis looks at, as it was.
  T_XYAxisType& UserAxis() { return m_UserAxis; }
  int GetRadius() const { return m_iRadius; }
  int GetCoordinate() const { return m_iCoordinate; }
  int GetBlockId() const { return m_iBlockId; }
  const T_Block& GetBlock() const { return m_Block; }
  bool IsReady() const { return m_bReady; }

  // ---- the view ----
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnGlobalRefresh(int) override {}
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  bool HandlesNavigationKeys() override { return true; }
  bool FilterKeyMessage(MSG*) override { return false; }
  void LockRedraw() override;
  void UnlockRedraw() override;
  void RequestViewData() override;
  void RedrawAll() override;
  bool OnUiUpdateMsg() override { return false; }
  void OnSkinUpdateMsg(int iKind) override;
  void OnVDataForceUpdate() override;
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;

  // ---- the tab bars ----
  void OnRButtonDown2(CPoint, long) override {}
  unsigned long OnLButtonDown2(CPoint point, long lTab) override;
  // The zero is a fixed answer to the tab bar, independent of the tab.
  unsigned long BlindLButtonBeforeRButtonDown(long) override { return 0; }
  void OnBlockConfigChanged(int iBlockId, int iChange) override;
  void OnBlockConfigReloaded(int iKind) override;
  // The tab bars are members of the view, so a reference kept by a caller is valid just as long as
  // the view object.
  CGuiTabWnd& GetBlockTabs() { return m_TabBlocks; }
  CGuiTabWnd& GetPairTabs() { return m_TabPairs; }
  const CArray<int, int>& GetCollectionIds() const { return m_aCollectionIds; }
  // The caption of a collection's tab ("行业板块" -> "行业").
  static CString CollectionTabName(const CString& StrName);
  // Whether a collection is offered as a tab at creation.
  static bool IsShownCollection(const CBlockCollection* pCollection);
  void FillBlockTabs(bool bFilter);
  void RebuildBlockTabs();
  void ShowBlock(const T_Block& Block, bool bRestartRequests);
  bool StartOnReportBlock();
  // Shows a block of the configuration (as a choice in the block menu does); false when there is none.
  bool SelectBlock(int iBlockId);
  // The pop-ups: built apart from their tracking so that a choice can be applied.
  bool BuildBlockMenu(int iTab, CMenu& Menu, CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks);
  bool BuildAxisMenu(CMenu& Menu, const T_XYAxisType& Pair);
  // 0 nothing, 1 the X attribute changed, 2 the Y attribute changed.
  static int ApplyAxisChoice(int iResult, T_XYAxisType& Pair);
  // Pair is passed by reference through the whole chain of menu, choice and result, so a caller
  // that wants to keep the former pair has to copy it first.
  int ShowAxisMenu(int x, int y, T_XYAxisType& Pair);
  bool ShowBlockMenu(int iTab, int& iBlockId, T_Block& Block, CPoint ptScreen);
  void SelectPairTab(int iTab);
  static void SplitMenuColumns(CMenu& Menu);
  void UpdateUserBlockMerchs();
  void ToggleBlink();
  bool IsBlinking() const { return m_bBlink; }
  void DrawBlinkStars();
  const std::vector<CMerch*>& GetUserBlockMerchs() const { return m_aUserBlockMerchs; }

  // ---- scale and layout ----
  void LayoutChildren();
  void RecalcBounds();
  bool ExtendBounds(CMerch* pMerch, bool bSchedule);
  void SetBounds(double fMinX, double fMaxX, double fMinY, double fMaxY, bool bRedraw);
  bool ValueToPoint(double x, double y, CPoint& pt);
  bool PointToValue(int px, int py, double& x, double& y);
  bool PointToShownValue(int px, int py, double& x, double& y);
  static CString GetUnitText(double fDivisor);
  // Takes the largest value and gives a divisor, and GetUnitText takes a divisor. Both are static,
  // so the labels can be worked out without a view.
  static double UnitDivisor(double fMax);
  int CalcGridCells(int& iCellW, int& iCellH, int& iRows, int& iCols);
  CRect GetPlotRect() const { return m_rcPlot; }
  CRect GetXAxisRect() const { return m_rcXAxis; }
  CRect GetYAxisRect() const { return m_rcYAxis; }
  CRect GetSidePanelRect() const { return m_rcSide; }
  // The order is minimum X, maximum X, minimum Y, maximum Y, the same as the parameters of
  // SetBounds. It is not the left, top, right, bottom order of a rectangle, and swapped arguments
  // would still compile.
  void GetBounds(double& x0, double& x1, double& y0, double& y1) const { x0 = m_fMinX, x1 = m_fMaxX, y0 = m_fMinY, y1 = m_fMaxY; }
  double GetXDivisor() const { return m_fDivX; }
  double GetYDivisor() const { return m_fDivY; }
  CString AxisLabel(bool bX);

  // ---- stars and the panel ----
  bool UpdateStarRect(CMerch* pMerch);
  int UpdateStarRects(const std::vector<CMerch*>& aMerchs);
  CMerch* HitTestStar(CPoint pt);
  // A reference to the live map: entries can appear or vanish when the stars are laid out again,
  // so iterators should not be kept across calls that change it.
  const std::map<CMerch*, CRect>& GetStarRects() const { return m_mapStarRects; }
  void SetCurrentStar(CMerch* pMerch, bool bRedraw);
  CMerch* GetCurrentStar() const { return m_pCurrentStar; }
  void UpdateHoverInfo(int x, int y);
  void UpdateInfoGrid();
  void FillSelectionList();
  int LocateMerchInList(CMerch* pMerch);
  void UpdateListRow(CMerch* pMerch);
  void DrawCrossCursor(int x, int y);
  void DrawCrossCursorTo(int x, int y, CDC* pTarget);
  CGridCtrlSys& GetInfoGrid() { return m_GridInfo; }
  CGridCtrlSys& GetSelGrid() { return m_GridSel; }
  CGridCtrlSys& GetListGrid() { return m_GridList; }
  const std::vector<CMerch*>& GetSelectionList() const { return m_aSelection; }

  // ---- zoom, keys, commands ----
  bool IsInPlot(CPoint pt) const;
  CPoint ClampToPlot(CPoint pt) const;
  bool GetZoomRect(CRect& rc) const;
  bool GetDragRect(CPoint pt, CRect& rc) const;
  void SetZoomEnd(int x, int y);
  void ApplyZoom();
  void CancelZoom();
  void ClearZoomSelection(int x, int y, bool bRedraw);
  bool IsZoomed() const { return m_bZoomed; }
  // The two zoom points are returned as stored, without sorting. A caller that builds a rectangle
  // from them has to allow for an end to the left of or above the start.
  CPoint GetZoomStart() const { return m_ptZoom1; }
  CPoint GetZoomEnd() const { return m_ptZoom2; }
  void UpdateSelectionInfo(int x, int y);
  void OpenMerch(CMerch* pMerch);
  void OnStarryCommand(UINT nId);
  void OnUpdateStarryCmdUI(CCmdUI* pCmdUI);
  void BuildContextMenu(CNewMenu& Menu);
  // Stores the plotted merchs into the user block of that name (its former
  // merchs replaced, after a question when it holds some); false when nothing was stored.
  bool ExportToUserBlock(const CString& StrBlockName);
  LRESULT OnKeySpiritResult(WPARAM wParam, LPARAM lParam);

  // ---- requests ----
  void RestartRequests();
  void BuildRequestQueue();
  void RequestNextBatch();
  bool NeedsRefresh(CMerch* pMerch);
  void AttendMerchs(const std::vector<CMerch*>& aMerchs, bool bRequestNow);
  void AttendMerch(CMerch* pMerch, bool bRequestNow);
  // The bits are those of the kAttend constants, so price and finance can be given up separately
  // or together.
  void UnattendMerch(CMerch* pMerch, DWORD uiBits);
  void ClearAttended();
  void RequestMerchData(const CArray<CSmartAttendMerch, CSmartAttendMerch&>& aEntries);
  const std::list<CMerch*>& GetRequestQueue() const { return m_lstQueue; }
  bool IsBatchingByTimer() const { return m_bBatchByTimer; }
  // Attended entries that hold the price bit.
  int CountPriceAttended() const;
  void RefreshTick();  // timer 100005
  // A second time for the same merch replaces the first, and a merch not yet in the map gets an
  // entry.
  void SetLastUpdate(CMerch* pMerch, int64_t tSeconds) { m_mapLastUpdate[pMerch] = tSeconds; }
  // Being const, this cannot look up with operator[], which would insert a missing merch. The bool
  // result leaves t free of a reserved value.
  bool GetLastUpdate(CMerch* pMerch, int64_t& t) const;
  const std::map<CMerch*, int64_t>& GetRequestTimes() const { return m_mapRequestTime; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
  afx_msg void OnMouseLeave();
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint pt);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pt);
  afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
  // ON_MESSAGE handlers must have exactly this signature, with both parameters and an LRESULT,
  // even where the parameters are unused.
  afx_msg LRESULT OnDataReady(WPARAM, LPARAM);
  afx_msg LRESULT OnRecalcMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnKeySpiritMsg(WPARAM wParam, LPARAM lParam);
  afx_msg void OnCommandRange(UINT nId);
  // Notification handlers return their answer to the control through pResult and not as a function
  // result.
  afx_msg void OnPairTabChange(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnListItemChanged(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnListDblClk(NMHDR* pNotify, LRESULT* pResult);
  // The macro leaves the access at protected, so the private label after it is needed.
  DECLARE_MESSAGE_MAP()

 private:
  void CreateGrids();
  void DrawChart(CDC* pDC, const CRect& rcClient);
  void DrawXAxis(CDC* pDC);
  void DrawYAxis(CDC* pDC);
  void DrawStars(CDC* pDC);
  void DrawStar(CMerch* pMerch, CDC* pDC, int iHalf, bool bBlink, COLORREF clr);
  void DrawZoomRect(CDC* pDC, int x, int y);
  void BlitToScreen(CDC* pDst, CDC* pSrc);
  bool EnsureChartDC(CDC* pRef);
  bool EnsureOverlayDC();
  void FreeMemoryDCs();
  double MapT(double v) const;
  COLORREF StarColour(CMerch* pMerch);
  void ApplyTabBackgrounds();
  void SetListRow(int iRow, CMerch* pMerch);

  // The id and the block are separate members with separate getters, so code that changes the one
  // must keep the other in step.
  int m_iBlockId = 7634;
  T_Block m_Block;
  // Merchs are keyed by address: a merch occurs once, and iteration follows the addresses, not the
  // order of the block.
  std::set<CMerch*> m_setBlockMerchs;
  T_XYAxisType m_Axis;
  T_XYAxisType m_UserAxis;
  int m_iRadius = 5;
  int m_iCoordinate = 0;
  // All four bounds start at 0, a range of no width. A division by maximum minus minimum needs
  // real bounds first.
  double m_fMinX = 0, m_fMaxX = 0, m_fMinY = 0, m_fMaxY = 0;
  // One flag for each axis, both false at the start, so one axis can have usable bounds while the
  // other has none.
  bool m_bXValid = false, m_bYValid = false;
  double m_fDivX = 1.0, m_fDivY = 1.0;
  // This map and the containers after it hold plain merch pointers. Clearing them frees no merch,
  // and a pointer left in one does not keep its merch alive.
  std::map<CMerch*, CRect> m_mapStarRects;
  std::map<CMerch*, CRealtimePrice> m_mapPrices;
  std::map<CMerch*, int64_t> m_mapLastUpdate;
  std::map<CMerch*, int64_t> m_mapRequestTime;
  // A list can drop entries from the middle without disturbing iterators to the others. It does
  // not refuse duplicates by itself.
  std::list<CMerch*> m_lstQueue;
  std::vector<CMerch*> m_aPendingRedraw;
  std::vector<CMerch*> m_aUserBlockMerchs;
  std::vector<CMerch*> m_aSelection;
  // Null stands for no star under the mouse, and the next member uses null in the same way for no
  // current star.
  CMerch* m_pHoverMerch = nullptr;
  CMerch* m_pCurrentStar = nullptr;
  // Client coordinates of a window start at 0, so (-1, -1) cannot be mistaken for a point inside
  // it.
  CPoint m_ptZoom1{-1, -1}, m_ptZoom2{-1, -1};
  bool m_bZoomed = false;
  CPoint m_ptLastMouse{-1, -1};
  CRect m_rcLastSelection{0, 0, 0, 0};
  bool m_bBlink = false, m_bBlinkPhase = false;
  bool m_bReady = false;
  bool m_bBatchByTimer = false;
  bool m_bRedrawLocked = false;
  // Windows ends a leave request once WM_MOUSELEAVE has been sent, so tracking has to be asked for
  // again when the mouse comes back.
  bool m_bTrackingLeave = false;
  CArray<int, int> m_aCollectionIds;
  CRect m_rcSide, m_rcYAxis, m_rcXAxis, m_rcPlot;
  CGuiTabWnd m_TabBlocks, m_TabPairs;
  CGridCtrlSys m_GridInfo, m_GridSel, m_GridList;
  CXScrollBar m_ScrollList;
  // Two pairs of memory DC and bitmap, held by plain pointers that start null. A bitmap must be
  // selected out of its DC before it is deleted, since GDI does not delete a selected one.
  CDC* m_pChartDC = nullptr;
  CBitmap* m_pChartBitmap = nullptr;
  CDC* m_pOverlayDC = nullptr;
  CBitmap* m_pOverlayBitmap = nullptr;
  // The view itself is the block configuration's listener, so a registration must end before the
  // object does.
  bool m_bListenerAdded = false;
};
