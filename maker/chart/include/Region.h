// A region of a chart: a rectangle in a nest of splits. The first region of a
// nest (its root) holds the whole drawing area; every region split off it
// takes a strip of its parent's remaining area from one side, in the order of
// the splits, and may be split further itself.
//
// Layout: NestSizeAll lays the nest out inside the root's nest rectangle,
// giving each split-off region the size it has now along its split axis (its
// preferred size while it has none), and the parent what remains. ReSizeAll
// does the same after the root's nest rectangle changed size, spreading the
// change over the root and the regions flagged CHART_REGION_PROPORTIONAL in
// proportion to their sizes.
#pragma once

#include "AfxWin.h"
#include "Containers.h"

#include <cstdint>
#include <vector>

class CRegion;
class CRegionViewParam;

// Notification kinds of a region's drawing.
#define CHART_DRAW_NOTIFY_BEFORE 1
#define CHART_DRAW_NOTIFY_AFTER 2
#define CHART_DRAW_NOTIFY_OVERLAY 4

// Draw flags: which parts of a region need drawing.
#define CHART_DRAW_CURVES 0x10000000u
#define CHART_DRAW_AXES 0x20000000u
#define CHART_DRAW_OVERLAY 0x40000000u
#define CHART_DRAW_ALL 0x70000000u

// Region flags (the rest of the word is kept for the views).
#define CHART_REGION_AXIS 0x00000004u          // an axis region
#define CHART_REGION_PROPORTIONAL 0x00000040u  // shares a resize in proportion
#define CHART_REGION_CROSS 0x00000001u         // can show the cross cursor
#define CHART_REGION_CURVES 0x00000010u        // holds curves
#define CHART_REGION_TITLE 0x00000020u         // draws a title line
#define CHART_REGION_KLINE 0x00008000u         // a K-line chart region
#define CHART_REGION_YDEPENDENT 0x00010000u    // follows another region's Y axis

class CRegionDrawNotify {
 public:
  virtual ~CRegionDrawNotify() = default;
  // kind: CHART_DRAW_NOTIFY_BEFORE, _AFTER or _OVERLAY.
  virtual void OnRegionDraw(CDC* pDC, CRegion* pRegion, int iKind) = 0;
};

class CRegion {
 public:
  enum E_Direction { EDLeft = 0, EDRight = 1, EDTop = 2, EDBottom = 3 };

  CRegion(CRegionViewParam* pViewParam, const CString& StrName, uint32_t uiFlag);
  virtual ~CRegion();
  CRegion(const CRegion&) = delete;
  CRegion& operator=(const CRegion&) = delete;

  // ---- the nest ----
  // Splits pChild off this region's remaining area on side iDirection, with
  // its preferred width and height; the nest owns the child from here on.
  // False for a null child, an unknown side, a child already in a nest, this
  // region itself or one of its ancestors.
  bool SplitRegion(CRegion* pChild, int iDirection, int iPreferWidth, int iPreferHeight);
  bool SplitRegion(CRegion* pChild, int iDirection, CSize PreferSize) {
    return SplitRegion(pChild, iDirection, PreferSize.cx, PreferSize.cy);
  }
  void NestSizeAll();
  void ReSizeAll();
  // Every region split off this one, at any depth, is destroyed and deleted;
  // this one is emptied (its owner deletes it).
  void FreeAll();
  // Releases what the region holds (curves, notifies); it stays in the nest.
  virtual void Destruct();
  // Takes the region out of its nest: what was split off it goes to its parent
  // in its place (or is detached when it is a root). The caller deletes it.
  void Delete();

  CRegion* GetParent() const { return m_pParent; }
  CRegion* GetRoot();
  int GetChildNum() const { return static_cast<int>(m_aSplits.size()); }
  CRegion* GetChild(int i) const;
  int GetSplitDirection() const { return m_iSplitDirection; }
  // Every region of the nest below this one, depth first, this one first.
  void GetAllRegions(CArray<CRegion*>& aRegions);

  // ---- geometry (client coordinates of the view) ----
  const CRect& GetRectRegion() const { return m_Rect; }
  void SetRectRegion(const CRect& Rect) {
    m_Rect = Rect;
    m_bHasSize = true;
  }
  // The area of the region with everything split off it.
  const CRect& GetRectNest() const { return m_RectNest; }
  void SetRectNest(const CRect& Rect);
  int GetPreferWidth() const { return m_iPreferWidth; }
  int GetPreferHeight() const { return m_iPreferHeight; }
  void SetPreferWidth(int iWidth) { m_iPreferWidth = iWidth; }
  void SetPreferHeight(int iHeight) { m_iPreferHeight = iHeight; }
  // Edges moved in place (the next NestSizeAll honours the new sizes).
  void MoveTop(int iDelta) { m_Rect.top += iDelta; }
  void MoveBottom(int iDelta) { m_Rect.bottom += iDelta; }
  void MoveLeft(int iDelta) { m_Rect.left += iDelta; }
  void MoveRight(int iDelta) { m_Rect.right += iDelta; }

  void SetTopSkip(int i) { m_iTopSkip = i; }
  void SetBottomSkip(int i) { m_iBottomSkip = i; }
  void SetLeftSkip(int i) { m_iLeftSkip = i; }
  void SetRightSkip(int i) { m_iRightSkip = i; }
  int GetTopSkip() const { return m_iTopSkip; }
  int GetBottomSkip() const { return m_iBottomSkip; }
  int GetLeftSkip() const { return m_iLeftSkip; }
  int GetRightSkip() const { return m_iRightSkip; }
  // The rectangle without the skips (where curves are drawn).
  CRect GetRectSkipped() const;

  int RegionXToClient(int x) const { return x + m_Rect.left; }
  int ClientXToRegion(int x) const { return x - m_Rect.left; }
  int RegionYToClient(int y) const { return y + m_Rect.top; }
  int ClientYToRegion(int y) const { return y - m_Rect.top; }
  // The deepest region of the nest whose own rectangle holds the point.
  CRegion* RegionFromPoint(CPoint pt);

  // ---- identity and state ----
  const CString& GetName() const { return m_StrName; }
  void SetName(const CString& StrName) { m_StrName = StrName; }
  uint32_t GetFlag() const { return m_uiFlag; }
  void SetFlag(uint32_t uiFlag) { m_uiFlag = uiFlag; }
  void AddFlag(uint32_t uiFlag) { m_uiFlag |= uiFlag; }
  void RemoveFlag(uint32_t uiFlag) { m_uiFlag &= ~uiFlag; }
  bool CheckFlag(uint32_t uiFlag) const { return (m_uiFlag & uiFlag) == uiFlag; }
  void SetLevel(int iLevel) { m_iLevel = iLevel; }
  int GetLevel() const { return m_iLevel; }
  CRegionViewParam* GetViewParam() const { return m_pViewParam; }
  // The bottom edge can be dragged (to size the region below it).
  void SetBottomDragable(bool b) { m_bBottomDragable = b; }
  bool IsBottomDragable() const { return m_bBottomDragable; }

  // ---- drawing ----
  void SetDrawFlag(uint32_t uiFlag) { m_uiDrawFlag = uiFlag; }
  uint32_t GetDrawFlag() const { return m_uiDrawFlag; }
  void AddDrawFlag(uint32_t uiFlag) { m_uiDrawFlag |= uiFlag; }
  void RemoveDrawFlag(uint32_t uiFlag) { m_uiDrawFlag &= ~uiFlag; }
  // Kinds: a sum of CHART_DRAW_NOTIFY_ values.
  void AddDrawNotify(CRegionDrawNotify* pNotify, int iKinds);
  void RemoveDrawNotify(CRegionDrawNotify* pNotify);
  // Draws the nest into the view's memory picture and shows it on pDC (the
  // window's DC, or any target of the view's client coordinates):
  //  - regions with CHART_DRAW_CURVES or CHART_DRAW_AXES are drawn again into
  //    the view's main memory DC, each clipped to its rectangle, with the
  //    notifies told before and after; others keep their pixels;
  //  - the overlay (titles with values, buttons, cross cursors and the
  //    overlay notifies) is drawn on the overlay DC over a copy of the
  //    picture;
  //  - the overlay DC goes to pDC whole, or with the clip difference only
  //    where something was drawn or the overlay was or is now.
  // Without memory DCs the nest is drawn straight onto pDC. Draw flags are
  // cleared.
  void ReDrawAll(CDC* pDC);
  virtual void Draw(CDC* pDC);
  void Notify(CDC* pDC, int iKind);
  // Overlay drawing (cross cursor and tips) over the drawn picture:
  // EndOverlay shows the overlay again on pDC.
  virtual void BeginOverlay(CDC* pDC);
  virtual void EndOverlay(CDC* pDC);
  // What a region draws before its picture (value ranges are set by then).
  virtual void PrepareDraw(CDC* pDC) {}
  // The region's overlay: the rectangles this pass draws (client
  // coordinates), and of those the ones that move, which the next pass
  // restores from the picture.
  virtual void DrawOverlay(CDC* pDC) {}
  virtual void GetOverlayRects(std::vector<CRect>& aRects, std::vector<CRect>& aMoving) {}
  // The overlay DC lost what the region drew on it.
  virtual void InvalidateOverlay() {}
  // Rectangles shown on the target by the last ReDrawAll or EndOverlay.
  const std::vector<CRect>& GetLastShownRects() const { return m_aLastShown; }
  bool IsInOverlay() const { return m_bInOverlay; }

  // ---- messages and input ----
  // Sends a message to every region of the nest; the number of regions that
  // took it.
  int MessageAll(int iMessage, void* pData);
  virtual bool OnMessage(int iMessage, void* pData) { return false; }
  // Input in client coordinates: a bottom edge that can be dragged is tracked
  // here; anything else goes to the region under the point. True when taken.
  bool LButtonDown(UINT nFlags, CPoint pt);
  bool LButtonUp(UINT nFlags, CPoint pt);
  bool LButtonDblClk(UINT nFlags, CPoint pt);
  bool RButtonDown(UINT nFlags, CPoint pt);
  bool RButtonUp(UINT nFlags, CPoint pt);
  bool MouseMove(UINT nFlags, CPoint pt);
  bool TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  bool Timer(UINT_PTR nIDEvent);
  // The region whose bottom edge is being dragged (null when none).
  CRegion* GetTrackingRegion() const { return m_pTracking; }
  // While a region holds the input capture (kept on the root), mouse moves
  // and the left button's release go to it wherever the mouse is.
  void SetInputCapture(CRegion* pRegion) { GetRoot()->m_pCapture = pRegion; }
  CRegion* GetInputCapture() { return GetRoot()->m_pCapture; }
  // Within this many pixels of a draggable bottom edge a press starts a drag.
  static constexpr int kDragMargin = 3;
  // A region keeps at least this height while an edge is dragged.
  static constexpr int kDragMinHeight = 6;

 protected:
  virtual bool OnLButtonDown(UINT nFlags, CPoint pt) { return false; }
  virtual bool OnLButtonUp(UINT nFlags, CPoint pt) { return false; }
  virtual bool OnLButtonDblClk(UINT nFlags, CPoint pt) { return false; }
  virtual bool OnRButtonDown(UINT nFlags, CPoint pt) { return false; }
  virtual bool OnRButtonUp(UINT nFlags, CPoint pt) { return false; }
  virtual bool OnMouseMove(UINT nFlags, CPoint pt) { return false; }
  // The mouse moved to a point outside every region (the view sends (-1, -1)
  // when it leaves the window).
  virtual void OnMouseOut() {}
  virtual bool OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { return false; }
  virtual bool OnTimer(UINT_PTR nIDEvent) { return false; }

 private:
  struct T_DrawNotify {
    CRegionDrawNotify* pNotify;
    int iKinds;
  };

  static bool IsVertical(int iDirection) { return iDirection == EDTop || iDirection == EDBottom; }
  // Size along the split axis of the region with everything split off it.
  int ExtentAlong(bool bVertical) const;
  void LayoutInside(const CRect& Outer);
  void CollectProportional(bool bVertical, std::vector<CRegion*>& aOut);
  CRegion* FindDragEdge(CPoint pt);
  // The overlay pass of the root: refreshes the overlay DC where the picture
  // changed or the overlay was or is, draws the overlay, shows it on pDC.
  void RefreshOverlay(CDC* pDC, CDC* pMain, CDC* pOverlay, std::vector<CRect> aDirty);
  CRegion* RegionBelow(CRegion* pRegion);

  CRegionViewParam* m_pViewParam;
  CString m_StrName;
  uint32_t m_uiFlag;
  uint32_t m_uiDrawFlag = CHART_DRAW_ALL;
  int m_iLevel = 0;
  CRegion* m_pParent = nullptr;
  int m_iSplitDirection = -1;
  std::vector<CRegion*> m_aSplits;
  CRect m_Rect;
  CRect m_RectNest;
  bool m_bHasSize = false;  // has its place (else its preferred size counts)
  int m_iPreferWidth = 0;
  int m_iPreferHeight = 0;
  int m_iTopSkip = 0;
  int m_iBottomSkip = 0;
  int m_iLeftSkip = 0;
  int m_iRightSkip = 0;
  bool m_bBottomDragable = false;
  bool m_bInOverlay = false;
  std::vector<T_DrawNotify> m_aNotifies;
  // splitter tracking (kept on the root)
  CRegion* m_pTracking = nullptr;
  CRegion* m_pCapture = nullptr;
  int m_iTrackOffset = 0;
  // overlay rectangles of the last pass and what it showed (kept on the root)
  std::vector<CRect> m_aPrevOverlay;
  std::vector<CRect> m_aLastShown;
  bool m_bOverlayStale = false;  // the overlay DC lags the picture outside its rectangles
};
