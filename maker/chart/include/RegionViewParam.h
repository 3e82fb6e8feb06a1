// What a chart's regions know of the view that shows them: its window, the
// memory DCs they draw into, and (CChartRegionViewParam) the callbacks through
// which the chart asks the view for texts, axes and tips and tells it of
// picks, menus and cursor moves.
//
// Where the trend and the K-line views name one callback differently, the
// trend's name is the slot and its default calls the K-line's name, so an
// override of either spelling is reached.
#pragma once

#include "AfxWin.h"
#include "AxisNode.h"
#include "Containers.h"

#include <utility>
#include <vector>

class CRegion;
class CChartRegion;
class CChartCurve;
class CNodeSequence;
class CNodeData;
class T_MerchNodeUserData;
class CSelfDrawCurve;
class IIoViewBase;
class IChartRegionData;

class CRegionViewParam {
 public:
  explicit CRegionViewParam(CWnd* pParentWnd = nullptr);
  virtual ~CRegionViewParam();
  CRegionViewParam(const CRegionViewParam&) = delete;
  CRegionViewParam& operator=(const CRegionViewParam&) = delete;

  void SetParentWnd(CWnd* pParentWnd) { m_pParentWnd = pParentWnd; }
  CWnd* GetParentWnd() const { return m_pParentWnd; }

  // The drawing area: the parent's client area below the view tool bar.
  virtual CRect GetViewRegionRect();

  // The two memory DCs (picture and overlay), the size of the parent's client
  // area; UpdateGDIObject makes them anew when that size changed.
  void UpdateGDIObject();
  void ReleaseMemDC();
  CDC* GetMainDC() { return m_pMainDC; }
  CDC* GetOverlayDC() { return m_pOverlayDC; }
  // Copies the overlay DC onto the window only where it differs from the
  // picture (cross cursors over a still chart).
  void EnableClipDiff(bool bEnable) { m_bClipDiff = bEnable; }
  bool IsClipDiffEnabled() const { return m_bClipDiff; }
  // A part of the window to be painted whole (the window system's paint
  // request: what was there may be gone): the next drawing copies the whole
  // picture there, with the clip difference too.
  void AddExposedRect(const CRect& rc) {
    if (!rc.IsRectEmpty()) m_aExposed.push_back(rc);
  }
  std::vector<CRect> TakeExposedRects() { return std::exchange(m_aExposed, {}); }

  void SetViewToolBarHeight(int iHeight) { m_iViewToolBarHeight = iHeight; }
  int GetViewToolBarHeight() const { return m_iViewToolBarHeight; }
  void BShowViewToolBar(bool bShowTop, bool bShowBottom = false) {
    m_bShowTopToolBar = bShowTop;
    m_bShowBottomToolBar = bShowBottom;
  }
  bool GetShowViewToolBar(bool bTop = true) const { return bTop ? m_bShowTopToolBar : m_bShowBottomToolBar; }

  // The view's state word; CHART_STATE_PLACING while a copied user drawing
  // follows the mouse until a click places it.
  uint32_t GetStateWord() const { return m_uiStateWord; }
  void SetStateWord(uint32_t uiWord) { m_uiStateWord = uiWord; }
  // The user drawing being placed and its region.
  void SetMovingSelfDraw(CSelfDrawCurve* pCurve, CChartRegion* pRegion) {
    m_pMovingSelfDraw = pCurve;
    m_pMovingRegion = pRegion;
  }
  CSelfDrawCurve* GetMovingSelfDraw() const { return m_pMovingSelfDraw; }
  CChartRegion* GetMovingRegion() const { return m_pMovingRegion; }

 protected:
  CWnd* m_pParentWnd;

 private:
  void FreeMemDC(CDC*& pDC, CBitmap*& pBitmap, CBitmap*& pOld);

  CDC* m_pMainDC = nullptr;
  CDC* m_pOverlayDC = nullptr;
  CBitmap* m_pMainBitmap = nullptr;
  CBitmap* m_pOverlayBitmap = nullptr;
  CBitmap* m_pMainOld = nullptr;
  CBitmap* m_pOverlayOld = nullptr;
  CSize m_SizeMemDC;
  bool m_bClipDiff = false;
  std::vector<CRect> m_aExposed;
  int m_iViewToolBarHeight = 0;
  bool m_bShowTopToolBar = false;
  bool m_bShowBottomToolBar = false;
  uint32_t m_uiStateWord = 0;
  CSelfDrawCurve* m_pMovingSelfDraw = nullptr;
  CChartRegion* m_pMovingRegion = nullptr;
};

#define CHART_STATE_PLACING 0x00100000u

// What GetChartBrige answers: the view window and its two chart interfaces.
struct _IChartBrige {
  CWnd* pWnd = nullptr;
  IIoViewBase* pIoViewBase = nullptr;
  IChartRegionData* pChartRegionData = nullptr;
};

class CChartRegionViewParam : public CRegionViewParam {
 public:
  explicit CChartRegionViewParam(CWnd* pParentWnd = nullptr);
  ~CChartRegionViewParam() override;

  // ---- callbacks, in slot order ----
  CRect GetViewRegionRect() override { return CRegionViewParam::GetViewRegionRect(); }
  virtual void OnChartNotify(CRegion* pRegion, int iKind, int iValue) {}
  virtual void OnPickChart(CChartRegion* pRegion, int x, int y, int iFlag) {}
  virtual void OnGetNodeTips(CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, CPoint pt);
  virtual void OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, float fValue, CNodeData* pNode, int x,
                            int y) {}
  virtual void OnSelfDrawCurveMenu(CChartRegion* pRegion, CSelfDrawCurve* pCurve, int x, int y) {}
  virtual void OnIndexCurveMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y) {}
  // pTarget null: the curve was deleted; else dragged into pTarget.
  virtual void OnCurveDropped(CChartCurve* pCurve, CChartRegion* pTarget);
  virtual void OnChartNotify2(CRegion* pRegion, int iKind) {}
  virtual void OnCrossCursorMove(CChartRegion* pRegion, int iNodeIndex, CNodeData* pNode, float fValue, bool bShow);
  virtual void OnCrossCursorText(const CString& StrText, bool bShow);
  virtual void OnChartDBClick(CPoint pt, int iBarIndex) {}
  virtual void OnRegionIndexButton(CChartRegion* pRegion, CChartCurve* pCurve, int iButtonId) {}
  virtual _IChartBrige GetChartBrige() { return _IChartBrige{}; }
  virtual bool OnCanPanLeft(CChartRegion* pRegion, CNodeSequence* pNodes, uint32_t iTimeId, int iCount) {
    return true;
  }
  virtual bool OnCanPanRight(CChartRegion* pRegion, CNodeSequence* pNodes, uint32_t iTimeId, int iCount) {
    return true;
  }
  virtual CString OnGetTimeText(uint32_t iTimeId);
  virtual CString OnGetValueText(float fValue, int iDecimals, int iWidth);
  virtual void OnCalcXAxis(CChartRegion* pRegion, CArray<CAxisNode>& aNodes, CArray<CAxisDivide>& aDivides);
  virtual void OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide>& aDivides);
  virtual bool GetRegionKey(CString& StrKey, CChartRegion* pRegion) {
    StrKey = u"null";
    return false;
  }
  virtual bool OffsetNodeId(uint32_t& iTimeId, int iOffset) { return false; }
  virtual CString OnGetCurveTitlePostfixString(CChartCurve* pCurve, CPoint pt, bool bHasData) { return CString(); }
  // Asked for every named curve when its region's title is drawn: pt is the
  // client point of the node the title shows, bLastNode set when it shows
  // the last nodes. True: StrText follows the curve's name instead of the
  // chart's value text. The default takes the text of the form above.
  virtual bool OnGetCurveTitlePostfixString(CChartCurve* pCurve, CPoint pt, bool bLastNode, CString& StrText) {
    StrText = OnGetCurveTitlePostfixString(pCurve, pt, bLastNode);
    return !StrText.IsEmpty();
  }
  virtual bool GetTips(CPoint pt, CString& StrBody, CString& StrTitle) { return false; }

  // ---- the K-line views' spellings of the same slots ----
  virtual void ShowNodeTips(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode) {}
  virtual void OnCurveRemovedOrMoved(CChartRegion* pSource, CChartCurve* pCurve, CChartRegion* pTarget) {}
  virtual void OnCrossNotify(CChartRegion* pRegion, CNodeData* pNode, float fPrevClose, float fValue, bool bShow) {}
  virtual void SetDataWindowTitle(const CString& StrText, bool bShow) {}
  virtual bool GetNodeTimeText(CString& StrText, uint32_t iTimeId);
  virtual CString GetValueText(float fValue, int iDecimals, int iWidth);
  virtual void GetXAxisDivide(CChartRegion* pRegion, CArray<CAxisNode>& aNodes, CArray<CAxisDivide>& aDivides) {}
  virtual void GetYAxisDivide(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide>& aDivides) {}

  // A node sequence kept (and deleted) by this view parameter.
  CNodeSequence* CreateNodes();
  // A merch node's shown sequence, made here (and tied to the node) while it
  // has none.
  CNodeSequence* ShownNodesOf(T_MerchNodeUserData* pNode);
  // Deletes a sequence made by CreateNodes; false when it is not one.
  bool RemoveNodes(CNodeSequence* pNodes);

 private:
  std::vector<CNodeSequence*> m_aNodes;
};
