// CGuiTabWnd: the terminal's self-drawn tab bar. A row (or column) of tabs,
// each with a simplified and a traditional title, a short title, a tip, a
// value and an optional icon and menu, laid out by one of three styles and
// drawn flat, with a gradient, or from a bitmap or PNG strip. It tells its
// notification window of selection changes (WM_NOTIFY, code -551) and its
// owner of clicks through CGuiTabWndCB.
#pragma once

#include "AfxWin.h"
#include "GdiPlus.h"
#include "GuiDrawLayer.h"
#include "XTipWnd.h"

// The notification codes the tab bar sends.
constexpr int kGuiTabSelChange = -551;
constexpr int kGuiTabDeleted = 6024;

class CGuiTab {
 public:
  CGuiTab(const CString& StrTitle, const CString& StrTitleTrad, const CString& StrShort, const CString& StrTip,
          const CString& StrValue)
      : m_StrTitle(StrTitle), m_StrTitleTrad(StrTitleTrad), m_StrShort(StrShort), m_StrTip(StrTip),
        m_StrValue(StrValue) {}
  void AddMenu(UINT nMenuId) { m_nMenuId = nMenuId; }
  void SetIcon(int iIcon) { m_iIcon = iIcon; }

  UINT m_nMenuId = 0;
  CString m_StrTitle;
  CString m_StrTitleTrad;
  CString m_StrShort;
  CString m_StrTip;
  CString m_StrValue;
  int m_iIcon = -1;
  CRect m_rect;
};

// The owner of a tab bar.
class CGuiTabWndCB {
 public:
  virtual ~CGuiTabWndCB() = default;
  // A right click at the point on the tab (-1 for none).
  virtual void OnRButtonDown2(CPoint point, long lTab) = 0;
  // Non-zero: the owner took the left click and the selection stays.
  virtual unsigned long OnLButtonDown2(CPoint point, long lTab) { return 0; }
  // Non-zero: a right click does not select the tab first.
  virtual unsigned long BlindLButtonBeforeRButtonDown(long lTab) { return 0; }
  // A click in the close zone of an image tab. Non-zero: the owner deleted
  // the tab (with what it keeps for it); zero: the bar deletes it itself.
  virtual unsigned long OnCloseTab2(long lTab) { return 0; }
};

class CGuiTabWnd : public CWnd {
 public:
  enum AlingTab { ALN_TOP = 0, ALN_BOTTOM = 1, ALN_LEFT = 2, ALN_RIGHT = 3 };
  enum E_LayoutStyle { ELSEqual = 0, ELSImage = 1, ELSEqualMax = 2 };
  enum E_GrapicStyle { EGSBitmap = 0, EGSPng = 1 };
  enum Style { S3D = 0, SFLAT = 1 };

  CGuiTabWnd();
  ~CGuiTabWnd() override;

  // ---- creation and setup
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  void SetUserCB(CGuiTabWndCB* pCB) { m_pCB = pCB; }
  CGuiTabWndCB* GetUserCB() const { return m_pCB; }
  void SetALingTabs(AlingTab eAlign);
  AlingTab GetALingTabs() const { return m_eAlign; }
  void SetLayoutStyle(E_LayoutStyle e) { m_eLayoutStyle = e; }
  void SetGraphicStyle(E_GrapicStyle e) { m_eGraphicStyle = e; }
  void SetStyle(Style e) { m_eStyle = e; }
  virtual void StyleDispl(DWORD dwDsp = 0x8001);
  unsigned long GetStyleDispl() const { return m_dwStyleDispl; }
  void SetImageList(UINT nBitmapId, int cx, int nGrow, COLORREF crMask);
  void SetBkGround(BOOL bUseImages, COLORREF clrBk, UINT nStripId, UINT nSecondId, int iDivisor, UINT nBackId);
  void SetPngBkGround(Gdiplus::Image* pImage, Gdiplus::Image* pSecond, int iDivisor, UINT nBackId);
  void SetTabBkColor(COLORREF clrNormal, COLORREF clrSelected) {
    m_clrTabBk = clrNormal;
    m_clrTabBkSel = clrSelected;
  }
  void GetTabBkColor(COLORREF& clrNormal, COLORREF& clrSelected) const {
    clrNormal = m_clrTabBk;
    clrSelected = m_clrTabBkSel;
  }
  void SetTabTextColor(COLORREF clrNormal, COLORREF clrSelected) {
    m_clrText = clrNormal;
    m_clrTextSel = clrSelected;
  }
  void GetTabTextColor(COLORREF& clrNormal, COLORREF& clrSelected) const {
    clrNormal = m_clrText;
    clrSelected = m_clrTextSel;
  }
  void SetTabFrameColor(COLORREF clr) { m_clrFrame = clr; }
  COLORREF GetTabFrameColor() const { return m_clrFrame; }
  // The old spacing.
  int SetTabSpace(int iSpace);
  void SetTabLength(int iLength) { m_iTabLength = iLength; }
  void SetVSpliterLineWidth(int iWidth) { m_iSpliterWidth = iWidth; }
  bool SetFontHeight(int iHeight);
  bool SetFontByLF(const LOGFONTW& lf);
  bool SetFontByName(const CString& StrFace, BYTE bCharset);
  void SetTipTitle(const CString& StrTitle) { m_StrTipTitle = StrTitle; }
  void SetShowBeginIndex(long lBegin, long lEnd);

  // ---- tabs
  void Addtab(const CString& StrTitle, const CString& StrTitleTrad, const CString& StrShort, const CString& StrTip,
              const CString& StrValue);
  void DeleteTab(int iTab);
  void DeleteAll();
  void SetTabsTitle(int iTab, const CString& StrTitle, const CString& StrTitleTrad);
  CString GetTabsTitle(int iTab) const;
  CString GetTabsValue(int iTab) const;
  void SetTabsValue(int iTab, const CString& StrValue);
  void SetTabMenu(int iTab, UINT nMenuId);
  void SetTabIcon(int iTab, UINT nIcon);
  void SetCurtab(int iTab, bool bSilent = false);
  int GetCurtab() const { return m_iCurTab; }
  int GetCount() const { return m_iNumTabs; }
  int IsValid() const { return m_iCurTab >= 0 && m_iCurTab < m_iNumTabs; }
  int GetHotTab() const { return m_iHotTab; }

  // ---- geometry
  void RecalLayout();
  // RecalLayout, the paint (and the layout) left to the next paint unless bPaintNow.
  void LayOutTabs(bool bPaintNow);
  virtual void AjustTabs(CRect rcArea);
  int GetTabRect(CRect& rc, long lTab) const;
  CPoint GetLeftTopPoint(long lTab) const;
  int GetFitHorW();
  int GetFitFontW();
  CSize GetWindowWishSize();
  void FillWithBitmap(CDC* pDC, UINT nBitmapId, const CRect& rc);

  static void SetLanguageStatus(long lSimplified) { m_bChooseSimpled = lSimplified ? 1 : 0; }
  static bool GetLanguageStatus() { return m_bChooseSimpled != 0; }
  static inline unsigned long m_bChooseSimpled = 1;

 protected:
  virtual void Drawtabs(CDC* pDC);
  void DrawTab(CDC* pDC, int iTab);
  void DrawImageTab(CDC* pDC, int iTab);
  CString ShownTitle(const CGuiTab& tab) const;
  CString GetSuitableDisplayShortName(CDC* pDC, const CRect& rc, const CString& StrText) const;
  CSize GetTabWishSize(long lTab);
  bool Horizontal() const { return m_eAlign == ALN_TOP || m_eAlign == ALN_BOTTOM; }
  int TabAt(CPoint pt) const;
  // Lays the tabs out when tabs were added since the last layout.
  void SettleLayout() const;
  void Notify(int iCode);
  // Selects the tab as a click does.
  void SelectByClick(int iTab);
  bool MakeFont(const LOGFONTW& lf);

  unsigned long m_dwStyleDispl = 0x8001;
  CArray<CGuiTab*> m_pArray;
  int m_iIconWidth = 1, m_iIconHeight = 1;
  int m_iNumTabs = 0;
  int m_iCurTab = 0;
  CRect m_rectClient, m_rectTab;
  // a layout without a paint waits for its first use: a load of many tabs lays
  // the bar out once
  mutable bool m_bLayoutDue = false;
  bool m_bPaintDue = false;  // invalidated for a later paint, not painted since
  int m_iTextHeight = -1;  // the font's line, measured once per font
  CImageList m_Image;
  Style m_eStyle = SFLAT;
  GuiDrawLayer m_DrawLayer;
  CWnd* m_pNotifyWnd = nullptr;
  AlingTab m_eAlign = ALN_RIGHT;
  E_LayoutStyle m_eLayoutStyle = ELSEqual;
  E_GrapicStyle m_eGraphicStyle = EGSBitmap;
  int m_bSelByClick = 0;
  CXTipWnd m_TipWnd;
  CString m_StrTipTitle;
  int m_iLastX = -1, m_iLastY = -1;
  CFont m_Font;
  CFont m_FontBold;
  int m_iBkMode = 0;
  COLORREF m_clrBk = 0x000000;
  UINT m_nStripId = 0, m_nSecondId = 0, m_nBackId = 0;
  Gdiplus::Image* m_pPngStrip = nullptr;
  Gdiplus::Image* m_pPngSecond = nullptr;
  // A bitmap resource loaded once and kept while its id stays the same
  // (every paint draws it once per tab).
  struct CachedBitmap {
    UINT nId = 0;
    CBitmap bitmap;
    BITMAP info{};
    CBitmap* Get(UINT nBitmapId);
  };
  CachedBitmap m_StripBitmap, m_BackBitmap;
  COLORREF m_clrTabBk = 0x463E3A, m_clrTabBkSel = 0x342E2A;
  COLORREF m_clrText = 0xB9B7B6, m_clrTextSel = 0xE6E5E4;
  COLORREF m_clrFrame = 0x1E1C1A;
  int m_iTabSpace = 0;
  int m_iImageTabWidth = 0, m_iImageTabHeight = 0;
  int m_iSpliterWidth = 0, m_iTabLength = 0;
  int m_iHotTab = 0;
  int m_iBeginShow = 0, m_iEndShow = 0;
  CGuiTabWndCB* m_pCB = nullptr;
  bool m_bTrackingLeave = false;

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  // the owner-drawn tab menus' messages go through the menu class
  afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  afx_msg LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()
};
