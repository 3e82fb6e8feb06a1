// CBiSplitterWnd: a window of exactly two panes with a draggable gap between
// them, side by side (styles 0x01) or stacked (0x02). A pane holds a view or
// another CBiSplitterWnd, so splitters nest into any tree of splits. Dragging
// the gap to within 50 pixels of an outer edge marks that pane; releasing
// there closes its views (0x70A to the parent frame). A pane may carry a
// strip with one button that hides and shows the other pane. The ratio
// operations carry the F9 maximise toggle; ToXml writes "DualSplitWnd".
#pragma once

#include "AfxWin.h"
#include "GdiPlus.h"
#include "NCButton.h"
#include "UiNotifyCenter.h"

#include <tinyxml.h>

// Messages between the splitter, the frames and the views.
constexpr UINT UM_BSW_IDENTIFY = 0x707;   // parent frame: takes part in split locking
constexpr UINT UM_BSW_ISVIEW = 0x708;     // pane window: is a terminal view
constexpr UINT UM_BSW_CLOSEVIEW = 0x70A;  // parent frame: close the view (wParam)
constexpr UINT UM_BSW_VIEWXML = 0x70B;    // terminal view: its XML (new[] UTF-16, freed by the caller)
constexpr UINT UM_BSW_DELMARK = 0x70C;    // terminal view: drag-delete mark 1/0
constexpr UINT UM_BSW_SPLITLOCK = 0x70D;  // parent frame: the split is locked
constexpr UINT UM_BSW_F9 = 0x70E;         // parent frame: a pane was maximised (1) or restored (0)
constexpr UINT UM_BSW_F9STATE = 0x70F;    // parent frame: its F9 state
constexpr UINT UM_BSW_FACECOLOR = 0x711;  // main frame: a face colour by index

// One close or grip button: state 0 hot, 1 pressed, 2 normal.
class CBtn {
 public:
  virtual ~CBtn() = default;
  void MoveToX(int x) { m_rect.OffsetRect(x - m_rect.left, 0); }
  void MoveToY(int y) { m_rect.OffsetRect(0, y - m_rect.top); }

  CRect m_rect{0, 0, 0, 0};
  unsigned long m_dwReserved = 1;
  int m_iState = 2;
};

class CGap {
 public:
  void ShowGap(int bShow) { m_bShown = bShow; }
  void HideGap(int bShow) { m_bShown = bShow; }
  int IsVisible() const { return m_bShown; }
  // The gap and its grip buttons, moved so that the gap starts at x (y).
  void MoveGapToX(int x);
  void MoveGapToY(int y);
  void MoveToX(int x) { m_rect.OffsetRect(x - m_rect.left, 0); }
  void MoveToY(int y) { m_rect.OffsetRect(0, y - m_rect.top); }

  CRect m_rect{0, 0, 0, 0};
  int m_bShown = 1;
  CBtn m_aGrip[2];
};

class CPane {
 public:
  virtual ~CPane() = default;
  void ShowPane() { m_bShown = 1; }
  void HidePane() { m_bShown = 0; }
  void GripPane() { m_bCollapsed = 1; }
  void ExpandPane() { m_bCollapsed = 0; }
  int IsVisible() const { return m_bShown; }
  int IsGripped() const { return m_bCollapsed; }
  // Stores the delete mark and passes it down: both panes of a nested
  // splitter, 0x70C to a terminal view.
  void SetTrackDelFlag(unsigned long dwFlag);
  // The window, null once it has been destroyed (the pane does not own it).
  CWnd* GetWnd() const;
  void SetWnd(CWnd* pWnd) {
    m_pWnd = pWnd;
    m_hWndPane = pWnd ? pWnd->m_hWnd : nullptr;
  }

  UINT m_nStyle = 0;
  int m_bCollapsed = 0;
  int m_bShown = 1;
  CWnd* m_pWnd = nullptr;
  CString m_StrCaption;
  CRect m_rcPane{0, 0, 0, 0}, m_rcCaption{0, 0, 0, 0};
  CBtn m_CloseBtn;
  CRect m_rcView{0, 0, 0, 0}, m_rcRight{0, 0, 0, 0}, m_rcTop{0, 0, 0, 0};
  unsigned long m_dwDelFlag = 0;
  HWND m_hWndPane = nullptr;
};

class CBiSplitterWnd : public CWnd, public IUiNotifyMsg {
  DECLARE_DYNCREATE(CBiSplitterWnd)

 public:
  // splitter styles
  static constexpr UINT kVSplit = 0x01, kHSplit = 0x02, kResizeMask = 0x1C, kKeepSecond = 0x08, kKeepRatio = 0x10,
                        k3D = 0x20;
  // pane styles
  static constexpr UINT kPaneBorder = 0x0003, kCaptionBorder = 0x000C, kSmallCaption = 0x10, kLargeCaption = 0x20,
                        kCaptionMask = 0x30, kLookFlat = 0x40, kLook3D = 0x80, kLookSolid = 0x100, kCloseBtn = 0x200,
                        kGripLarge = 0x400, kGripSmall = 0x800, kGripMask = 0xC00, kRightStrip = 0x1000,
                        kTopStrip = 0x2000;
  static constexpr UINT kRightBtnId = 6600, kTopBtnId = 6601;
  static constexpr int kDelZone = 50;
  static constexpr double kF9Ratio = 0.99999999;

  CBiSplitterWnd();
  ~CBiSplitterWnd() override;

  // ---- creation
  void SetSplitterParam(unsigned long bRightRect, unsigned long bTopRect, unsigned long bCanDrag);
  void SetAutoDelete(int bAuto) { m_bAutoDelete = bAuto; }
  int IsAutoDelete() const { return m_bAutoDelete; }
  virtual int Create(CWnd* pParent, UINT nStyles, UINT nID);
  virtual int CreatePane(UINT nIndex, UINT nPaneStyle, const char16_t* pszCaption, CWnd* pWnd);
  virtual CWnd* CreateView(CRuntimeClass* pClass, UINT nID, CCreateContext* pContext);
  virtual CWnd* CreateView(CRuntimeClass* pClass, UINT nID);
  virtual CWnd* CreateView(CRuntimeClass* pClass, UINT nID, UINT nStyles);
  virtual void AssignViewToPane(UINT nChildId, UINT nPane);

  // ---- queries and small setters
  int GetSplitterGap() const { return m_iGap; }
  void SetSplitterGap(int iGap);
  int GetSplitterPos() const { return m_iPos; }
  void SetSplitterPos(int iPos);
  CWnd* GetPaneView(UINT nIndex) const { return nIndex > 1 ? nullptr : m_aPanes[nIndex].GetWnd(); }
  UINT GetPaneViewID(UINT nIndex) const;
  long GetViewPaneID(CWnd* pWnd) const;
  virtual CWnd* GetView(UINT nId) { return GetDlgItem(static_cast<int>(nId)); }
  CString GetPaneCaptionText(UINT nIndex) const { return m_aPanes[nIndex > 1 ? 0 : nIndex].m_StrCaption; }
  void SetPaneCaptionText(UINT nIndex, const CString& StrCaption);
  int TRightBtnHitTest(int x, int y) const;
  int TTopBtnHitTest(int x, int y) const;
  virtual UINT AcquireStyles() const { return m_nStyles; }
  virtual void ChangeStyles(UINT nRemove, UINT nAdd);
  virtual UINT AcquirePaneStyles(UINT nIndex) const { return m_aPanes[nIndex > 1 ? 0 : nIndex].m_nStyle; }
  virtual void ChangePaneStyles(UINT nIndex, UINT nRemove, UINT nAdd);
  virtual void SetActivePane(UINT nIndex);
  virtual int GetActivePane() const { return m_iActivePane; }
  virtual int IsPaneVisible(UINT nIndex) const;
  virtual int IsWndVisible(CWnd* pWnd) const { return pWnd && ::IsWindow(pWnd->m_hWnd) && pWnd->IsWindowVisible(); }
  bool BeVSplit() const { return (m_nStyles & 3) == kVSplit; }
  bool BeTracking() const { return m_iPressed == 1; }
  static int BorderWidth(UINT nStyle) { return static_cast<int>(nStyle & 3); }
  static int CaptionBorderWidth(UINT nStyle) { return static_cast<int>((nStyle / 4) & 3); }
  static int OtherPane(int i) { return i ^ 1; }
  const CPane& GetPane(UINT nIndex) const { return m_aPanes[nIndex > 1 ? 0 : nIndex]; }
  CPane& GetPane(UINT nIndex) { return m_aPanes[nIndex > 1 ? 0 : nIndex]; }
  const CGap& GetGap() const { return m_Gap; }
  double GetRatio() const { return m_dRatio; }
  double GetSavedRatio() const { return m_dSavedRatio; }
  CNCButton& GetRightButton() { return m_Right.m_Btn; }
  CNCButton& GetTopButton() { return m_Top.m_Btn; }
  int IsRightToggled() const { return m_Right.m_bToggled; }
  int IsTopToggled() const { return m_Top.m_bToggled; }

  // ---- showing, hiding, collapsing
  virtual void ShowPane(UINT nIndex);
  virtual void ShowPane(CWnd* pWnd);
  virtual void HidePane(UINT nIndex);
  virtual void HidePane(CWnd* pWnd);
  virtual void GripPane(UINT nIndex);
  void OnlyShowFirst();
  void TestMaxPane(int bFlag, UINT nPane);

  // ---- ratio and F9 maximise
  void SetRadio(double dRatio, unsigned long bF9);
  // A ratio read from a layout: anything but a share strictly between 0 and 1
  // (NaN, infinities, huge or negative values) becomes the even split.
  void SetRadioXml(double dRatio);
  void AdjustLayoutByRadioXml();
  void RecalcRatio();
  double GetF9Ratio(CWnd* pWnd) const;
  CWnd* GetF9MaxPane() const;
  void SetF9LockSplit(unsigned long bLock);
  unsigned long IsF9LockSplit();
  unsigned long IsLockedSplit();

  // ---- deleting views
  void DelPane(UINT nIndex);
  void DelAllChildQintorView(CBiSplitterWnd* pSplitter);

  // ---- layout XML
  CString ToXml(CView* pActiveView);
  unsigned long FromXml(TiXmlElement*) { return 1; }
  static const char* GetXmlElementValue() { return "DualSplitWnd"; }
  static const char* GetXmlElmAttrBiSplitIsH() { return "isH"; }
  static const char* GetXmlElmAttrBiSplitScale() { return "Scale"; }
  static const char* GetXmlElmAttrBiSplitRightRect() { return "RightRect"; }
  static const char* GetXmlElmAttrBiSplitTopRect() { return "TopRect"; }
  static const char* GetXmlElmAttrBiSplitCanDrag() { return "CanDrag"; }
  static const char* GetXmlElmAttrBiSplitShowFirst() { return "ShowFirst"; }

  virtual void RecalcLayout();

  // ---- IUiNotifyMsg
  bool UiNotifyUpdate() override { return false; }
  void SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) override;

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

  // The state of one strip and its button.
  struct T_Strip {
    CNCButton m_Btn;
    Gdiplus::Image* m_pNormal = nullptr;
    Gdiplus::Image* m_pToggled = nullptr;
    int m_bToggled = 0;
    int m_bShown = 1;
    int m_iLastHover = -1;
    int m_iSize = 4;
  };

  // ---- layout steps
  void RecalcPane(int i);
  void RecalcGap(const CRect& rcGap);
  void SetPaneEmpty(int i);
  void RclHideBothPanes();
  void RclExpandFirstPane(const CRect& rc, int bGapShown);
  void RclExpandSecondPane(const CRect& rc, int bGapShown);
  void RclPanesV(const CRect& rcClient);
  void RclPanesH(const CRect& rcClient);
  void RclPanes(const CRect& rcClient, bool bVert);
  void PlacePaneWindows();
  // ---- the drag
  int HitTest(int x, int y) const;
  void StartTracking();
  void TrackSplitter(CPoint pt);
  void StopTracking();
  void DrawTracker();
  void DrawTrackerDelPane();
  void MarkPane(int i, unsigned long dwFlag);
  void DrawDelPane(int i);
  // ---- painting
  void DrawSplitterGap(CDC* pDC);
  void DrawPane(CDC* pDC, int i);
  void DrawCaption(CDC* pDC, int i);
  void DrawCloseBtn(CDC* pDC, int i);
  void DrawGripBtn(CDC* pDC, int i);
  void DrawBtn(CDC* pDC, const CBtn& btn, UINT nLook, int iGlyph, bool bSmall);
  void DrawRightRect(CDC* pDC, int i);
  void DrawTopRect(CDC* pDC, int i);
  void UpdateSysColors();
  void UpdateSysMetrics();
  void UpdateSysImages();
  void FreeGlyphs();
  void InitImageRes(T_Strip& strip, int iNormalPath, int iToggledPath);
  void InitMinMaxInfo(MINMAXINFO& mmi) const;
  unsigned long GetPaneMinMaxInfo(UINT nIndex, MINMAXINFO& mmi) const;
  COLORREF SpliterColor() const;
  CFrameWnd* ParentFrame() const;
  void DriveStrips(UINT nMsg, CPoint pt);

  afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnCancelMode();
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg LRESULT OnDisplayChange(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  T_Strip m_Right, m_Top;
  CPane m_aPanes[2];
  int m_bAutoDelete = 0;
  UINT m_nStyles = 0;
  int m_iActivePane = -1;
  COLORREF m_clrBtnShadow = 0, m_clrBtnHilight = 0, m_clrWndFrame = 0, m_clrBtnFace = 0, m_clrBtnText = 0;
  COLORREF m_clrFlatFrame = 0x000000, m_clrGlyphBack = 0xD2BDB6, m_clrSolidBtn = 0x6A240A;
  int m_iGap = 3;
  CGap m_Gap;
  int m_iPos = 0, m_iBasePos = 0, m_iBaseExtent = 0;
  HCURSOR m_hCurWE = nullptr, m_hCurNS = nullptr, m_hCurArrow = nullptr;
  int m_iSmCaptionHeight = 0;
  CFont m_SmCaptionFont;
  int m_iCaptionHeight = 0;
  CFont m_CaptionFont;
  CFont m_GlyphFontLarge, m_GlyphFontSmall;
  int m_cxSmBtn = 0, m_cySmBtn = 0, m_cxBtn = 0, m_cyBtn = 0;
  int m_iPressed = 0;
  CRect m_rcTracker{0, 0, 0, 0};
  struct T_Glyph {
    HBITMAP hBitmap = nullptr;
    int cx = 0, cy = 0;
  };
  static constexpr int kGlyphCount = 5;
  T_Glyph m_aGlyphLarge[kGlyphCount], m_aGlyphSmall[kGlyphCount];
  int m_bTrackLeave = 0;
  double m_dRatio = 0, m_dSavedRatio = 0, m_dXmlRatio = 0;
  int m_bRightRect = 0, m_bTopRect = 0, m_bCanDrag = 1;
};
