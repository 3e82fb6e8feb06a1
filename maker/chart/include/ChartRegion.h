// A region that holds curves: the main chart, a sub-chart, an axis. Its Y
// range is shared by its curves; axis regions take their curves from a data
// source region, and Y-dependent regions follow its Y axis.
#pragma once

#include "AxisNode.h"
#include "ChartCurve.h"
#include "Region.h"
#include "SelfDrawCurve.h"

#include <map>
#include <utility>
#include <vector>

class CMerch;
class IChartRegionData;
class IIoViewBase;
class CSelfDrawCurve;
class CChartRegionViewParam;

#define CHART_SELFDRAW_NONE 28

// Ids of the buttons in a region's title line, handed to the view's
// OnRegionIndexButton.
#define CHART_BTN_INDEX_HELP 8888    // usage note of the indicator
#define CHART_BTN_INDEX_PARAM 8889   // parameters of the indicator
#define CHART_BTN_STRATEGY_LOW 8890  // first extra indicator button
#define CHART_BTN_STRATEGY_HIGH 8891
#define CHART_BTN_OVERLAY_FIRST 8893  // overlay-merch buttons 8893-8896
#define CHART_BTN_OVERLAY_LAST 8896

// A button that overlays a fixed merch.
struct T_ExOverlayMerch {
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CString m_StrCaption;
};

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
  // Counts the changes of the X axis GetAxisNodes gives (the same count, the same nodes).
  uint64_t GetAxisXChanges() const;
  // The time of the region's own axis node i written in place: the places stay, so it is
  // not counted as a change (false: no such node of its own).
  bool SetAxisNodeTime(int i, uint32_t iTimeId);
  const CArray<CAxisDivide>& GetAxisXDivides() const;
  void SetAxisYDivides(const CArray<CAxisDivide>& aDivides) { m_aAxisYDivides.Copy(aDivides); }
  const CArray<CAxisDivide>& GetAxisYDivides() const { return m_aAxisYDivides; }
  // Column of node i's centre (region coordinates); false outside the nodes.
  bool NodePosToRegionX(int iPos, int& iRegionX) const;
  // The node whose column holds x (nearest at the ends); false without nodes.
  bool RegionXToNodePos(int iRegionX, int& iPos) const;

  // ---- title ----
  void SetTitle(const CString& StrTitle) {
    m_StrTitle = StrTitle;
    m_bTitleValid = false;
  }
  const CString& GetTitle() const { return m_StrTitle; }

  // ---- cross cursor ----
  void ActiveCross(bool bActive);
  bool IsActiveCross() const { return m_bActiveCross; }
  // Moves the cross to a client point; false when refused (inactive cross, or
  // the point outside the curves' rectangle). The titles of every region of
  // the nest follow to the node under the point; the other regions' crosses
  // keep only their vertical line there.
  bool FlyCross(CPoint pt, bool bNotify = true);
  // Every region of the nest that can show a cross (CHART_REGION_CROSS) is
  // activated or released; a release tells the view (OnCrossCursorMove with
  // bShow false) and gives the titles the last nodes again.
  void ActiveCrossAll(bool bActive);
  // The cross on shown node iPos at the dependent curve's close (the crosses
  // of the nest activated when needed); false without such a node.
  bool FlyCrossToNode(int iPos, bool bNotify = true);
  // The node under the cross (-1 when the cross is not on a node).
  int GetCrossNodePos() const;
  // The cross iStep nodes on (negative: left); past either end the shown
  // window pages through the chart data (DragMoveKLine) when the view allows
  // it (OnCanPanLeft/Right) and the cross stays on the end node. A first move
  // puts it on the last node (left) or the first (right).
  bool MoveCross(int iStep);
  void DrawCross(CDC* pDC);
  // The views' form: the cross to client column x (iMode 2: the column only,
  // on the cross's row, or on the close of the node there when the cross has
  // no row in this region; other modes: to (x, y)), without telling the view.
  // The overlay shows it with the next EndOverlay or ReDrawAll (pDC is not
  // drawn on). False when refused as FlyCross refuses.
  bool DrawCross(CDC* pDC, int x, int y, int iMode);
  CPoint GetPtCross() const { return m_PtCross; }
  void SetCrossColor(COLORREF clr) { m_clrCross = clr; }
  COLORREF GetCrossColor() const { return m_clrCross; }

  // ---- user drawings ----
  void SetSelfDrawType(int iType, IChartRegionData* pData);
  int GetSelfDrawValue() const { return m_iSelfDrawType; }
  IChartRegionData* GetSelfDrawData() const { return m_pSelfDrawData; }

  // ---- titles and buttons ----
  // The title line shows the values of the node under x (bReset: under the
  // active cross, else of the last node); drawn with the next overlay.
  void DrawIndexValueByMouseMove(int x, int y, bool bReset);
  // The node whose values the title line shows (-1: each curve's last).
  int GetTitleNodePos() const { return m_iTitlePos; }
  // The texts of the title line as last drawn, left to right (buttons aside).
  const std::vector<CString>& GetTitleTexts() const { return m_aTitleTexts; }
  // Indicator buttons: "?" and "参" after each indicator's group title and
  // the extra indicator buttons (GetExIndexInfo: id -> "caption?indicator").
  void InitIndexBtn();
  void InitIndexBtn(const std::map<int, CString>& aExIndex);
  const std::map<int, CString>& GetExIndexInfo() const { return m_aExIndex; }
  // Overlay-merch buttons (GetExOverlayMerchInfo: id -> market and code).
  void InitOverlayMerchBtn();
  void InitOverlayMerchBtn(const std::map<int, T_ExOverlayMerch>& aMerchs);
  const std::map<int, T_ExOverlayMerch>& GetExOverlayMerchInfo() const { return m_aExOverlay; }
  // Checks or clears a button by id, or the overlay button of a merch.
  bool CheckParticularBtnState(int iBtnId, bool bChecked);
  bool CheckParticularBtnState(const CMerch* pMerch, bool bChecked);
  bool IsBtnChecked(int iBtnId) const;
  void ResetOverMerchBtnState();
  // The button under a client point (0: none) and its rectangle.
  int BtnFromPoint(CPoint pt, CChartCurve** ppCurve = nullptr) const;
  bool GetBtnRect(int iBtnId, CRect& Rect) const;
  // The skin or face changed: the nest is drawn again with the new colours
  // and fonts.
  void SkinNotifyUpdate();

  // ---- user drawings ----
  // The region owns them from here on.
  void AddSelfDrawCurve(CSelfDrawCurve* pCurve);
  bool RemoveSelfDrawCurve(CSelfDrawCurve* pCurve);
  int GetSelfDrawCurveNum() const { return static_cast<int>(m_aSelfDraws.size()); }
  CSelfDrawCurve* GetSelfDrawCurve(int i) const;
  // The drawings as XML elements, each with the market id and code of the
  // region's merch.
  CString GetSelfDrawXmlString() const;
  // Adds the drawings of such a text (read through the shared bounded
  // reader); the number added, -1 when the text is refused (pStrError says
  // why, and how many drawings were left out).
  int AddSelfDrawXmlString(const CString& StrXml, CString* pStrError = nullptr);
  // A copy of a drawing, added to this region.
  CSelfDrawCurve* CopySelfDrawCurve(const CSelfDrawCurve* pCurve);
  // A drawing belongs to the merch it was drawn on: it is drawn and picked
  // only while the region shows that merch (one of no merch, or a region of
  // no merch, always).
  bool ShowsSelfDraw(const CSelfDrawCurve* pCurve) const;
  // Keeps the mouse inside the curves' rectangle (false: frees it).
  bool ClipSelfDrawCursor(bool bClip = true);

  // ---- picking and interaction ----
  // The curve drawn nearest a client point within iTolerance pixels (lines by
  // their segments, sticks and bars by their extent), with its node under the
  // point; null when none is that near.
  static constexpr int kPickTolerance = 4;
  CChartCurve* PickCurve(CPoint pt, int* pNodePos = nullptr, int iTolerance = kPickTolerance) const;
  // The user drawing under a client point (the last drawn first) and where it
  // was hit (CSelfDrawCurve::E_HitTest).
  CSelfDrawCurve* PickSelfDraw(CPoint pt, int* pHit = nullptr) const;
  // What a press in the curves' rectangle started.
  enum E_DragMode {
    EDMNone = 0,
    EDMClick,         // no move yet: a click toggles the cross
    EDMPan,           // the shown window follows the mouse
    EDMRect,          // a rectangle (Ctrl: zoom to it, Shift: its statistics)
    EDMCurve,         // an indicator curve carried to another region
    EDMSelfDrawNew,   // a new user drawing
    EDMSelfDrawMove,  // a user drawing moved by its body or a handle
  };
  int GetDragMode() const { return m_eDrag; }
  // The rectangle being drawn (client coordinates, normalised).
  CRect GetDragRect() const;
  // The tip shown on the overlay (false when none).
  bool GetTip(CString& StrTitle, CString& StrBody, CPoint& pt) const;
  void HideTip();
  // The chart data of the view (the brige's, else the one given with the
  // drawing tool).
  IChartRegionData* GetChartData() const;

  // ---- drawing ----
  void PrepareDraw(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  void DrawOverlay(CDC* pDC) override;
  void GetOverlayRects(std::vector<CRect>& aRects, std::vector<CRect>& aMoving) override;
  void InvalidateOverlay() override { m_bTitleValid = false; }
  // Evenly stepped Y divisions over the dependent curve's range: prices on
  // the left text, and on the right the change from the base in percent.
  bool CalcDefaultAxisY(CArray<CAxisDivide>& aDivides) const;
  // The rectangle of the title line (empty without a top skip).
  CRect GetRectTitle() const;
  // The view draws the background, the grid and (of an axis) the texts in
  // its before-notify; the region then draws only its frame and curves.
  void SetViewDrawsGrid(bool bOn) { m_bViewDrawsGrid = bOn; }
  bool IsViewDrawsGrid() const { return m_bViewDrawsGrid; }

 protected:
  bool OnLButtonDown(UINT nFlags, CPoint pt) override;
  bool OnLButtonUp(UINT nFlags, CPoint pt) override;
  bool OnLButtonDblClk(UINT nFlags, CPoint pt) override;
  bool OnRButtonDown(UINT nFlags, CPoint pt) override;
  bool OnRButtonUp(UINT nFlags, CPoint pt) override;
  bool OnMouseMove(UINT nFlags, CPoint pt) override;
  bool OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnMouseOut() override;

 private:
  struct T_Btn {
    int iId;
    CRect rect;
    CChartCurve* pCurve;
    CString StrText;
  };
  bool IsAxisRegion() const;
  CChartRegion* AxisSource() const;
  // The chart regions of the nest that hold curves (no axes).
  void GetCurveRegions(std::vector<CChartRegion*>& aOut) const;
  // Rectangles of the cross's value and time labels on the axes.
  void CrossLabelRects(std::vector<std::pair<CChartRegion*, CRect>>& aOut) const;
  void DrawCrossLabels(CDC* pDC);
  void DrawDragAndTip(CDC* pDC);
  void HoverTips(CPoint pt);
  bool PanBy(int iBars);
  void EndDrag();
  void RedrawNest();
  CChartRegion* DropTarget(CPoint pt) const;
  void DrawAxisTexts(CDC* pDC);
  void DrawTitle(CDC* pDC);
  // The client point of the node the title shows (the right end for the last).
  CPoint TitlePoint() const;
  IIoViewBase* ViewBase() const;
  COLORREF Color(int iIndex) const;

  std::map<int, CString> m_aExIndex;
  std::map<int, T_ExOverlayMerch> m_aExOverlay;
  bool m_bIndexBtn = false;
  std::vector<int> m_aChecked;
  std::vector<T_Btn> m_aBtns;  // laid out by the last title drawing
  std::vector<CString> m_aTitleTexts;
  int m_iTitlePos = -1;
  // the title as the overlay DC holds it
  bool m_bTitleValid = false;
  bool m_bTitleDue = false;  // drawn by this overlay pass
  int m_iTitleShownPos = -2;
  bool NeedTitle() const { return !m_bTitleValid || m_iTitleShownPos != m_iTitlePos; }
  std::vector<CSelfDrawCurve*> m_aSelfDraws;
  // interaction
  E_DragMode m_eDrag = EDMNone;
  CPoint m_PtDown{-1, -1};
  CPoint m_PtDrag{-1, -1};
  UINT m_nDownFlags = 0;
  int m_iPanned = 0;         // nodes paged by this pan so far
  CChartCurve* m_pDragCurve = nullptr;
  CSelfDrawCurve* m_pDragSelfDraw = nullptr;
  int m_iDragHit = 0;
  CSelfDrawNode m_DragStartNode;
  bool m_bTip = false;
  CPoint m_PtTip{-1, -1};
  CString m_StrTipTitle, m_StrTipBody;
  CChartCurve* m_pHoverCurve = nullptr;
  int m_iHoverPos = -1;
  int m_iCrossAfterDraw = -1;  // node the cross goes to once the axis is laid out

 private:
  std::vector<CChartCurve*> m_aCurves;
  CChartRegion* m_pDataSource = nullptr;
  std::vector<CChartRegion*> m_aYDependents;
  CArray<CAxisNode> m_aAxisNodes;
  CArray<CAxisDivide> m_aAxisXDivides;
  CArray<CAxisDivide> m_aAxisYDivides;
  bool m_bOwnAxisX = false;
  uint64_t m_uAxisXChanges = 0;
  CString m_StrTitle;
  bool m_bActiveCross = false;
  CPoint m_PtCross{-1, -1};
  COLORREF m_clrCross = RGB(255, 255, 255);
  int m_iSelfDrawType = CHART_SELFDRAW_NONE;
  IChartRegionData* m_pSelfDrawData = nullptr;
  bool m_bViewDrawsGrid = false;
};
