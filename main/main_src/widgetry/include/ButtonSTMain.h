// A push button (or check box) turned owner-drawn: icons or transparent
// bitmaps with the caption, colours that change under the mouse, a flat look
// with a border on hover, a pop-up menu or a web link on click, a copy of
// the parent's background behind it, a tooltip and a cursor of its own.
#pragma once

#include "AfxWin.h"

class CNewMenu;

class CButtonSTMain : public CButton {
 public:
  enum : unsigned long {
    BTNST_OK = 0,
    BTNST_INVALIDRESOURCE = 1,
    BTNST_FAILEDMASK = 2,
    BTNST_INVALIDINDEX = 3,
    BTNST_INVALIDALIGN = 4,
    BTNST_BADPARAM = 5,
  };
  enum { BTNST_COLOR_BK_IN = 0, BTNST_COLOR_FG_IN, BTNST_COLOR_BK_OUT, BTNST_COLOR_FG_OUT, BTNST_COLOR_BK_FOCUS,
         BTNST_COLOR_FG_FOCUS, BTNST_MAX_COLORS };
  enum { ST_ALIGN_HORIZ = 0, ST_ALIGN_VERT = 1, ST_ALIGN_HORIZ_RIGHT = 2 };
  static constexpr int kUrlSize = 260;

  CButtonSTMain();
  ~CButtonSTMain() override;

  unsigned long SetIcon(int nIconIn, int nIconOut = 0);
  unsigned long SetIcon(HICON hIconIn, HICON hIconOut = nullptr);
  unsigned long SetBitmaps(int nBitmapIn, COLORREF crTransColorIn, int nBitmapOut = 0, COLORREF crTransColorOut = 0);
  unsigned long SetBitmaps(HBITMAP hBitmapIn, COLORREF crTransColorIn, HBITMAP hBitmapOut = nullptr,
                           COLORREF crTransColorOut = 0);
  BOOL SetBkBitmap(UINT nBitmapId, int nFrames);
  void SetFlat(BOOL bFlat = TRUE, BOOL bRepaint = TRUE);
  void SetAlwaysTrack(BOOL bAlwaysTrack = TRUE) { m_bAlwaysTrack = bAlwaysTrack; }
  unsigned long SetAlign(int nAlign, BOOL bRepaint = TRUE);
  void DrawBorder(BOOL bDrawBorder = TRUE, BOOL bRepaint = TRUE);
  void DrawFlatFocus(BOOL bDrawFlatFocus, BOOL bRepaint = TRUE);
  void SetShowText(BOOL bShow = TRUE);
  void DrawTransparent(BOOL bRepaint = FALSE);
  void SetCheck(int nCheck, BOOL bRepaint = TRUE);
  int GetCheck() const { return m_nCheck; }
  unsigned long SetColor(BYTE byColorIndex, COLORREF crColor, BOOL bRepaint = TRUE);
  unsigned long GetColor(BYTE byColorIndex, COLORREF* crpColor) const;
  unsigned long OffsetColor(BYTE byColorIndex, short shOffset, BOOL bRepaint = TRUE);
  unsigned long SetDefaultColors(BOOL bRepaint = TRUE);
  unsigned long SetBtnCursor(int nCursorId = 0, BOOL bRepaint = TRUE);
  void SetTooltipText(int nText, BOOL bActivate = TRUE);
  void SetTooltipText(LPCTSTR lpszText, BOOL bActivate = TRUE);
  void ActivateTooltip(BOOL bEnable = TRUE);
  unsigned long SetURL(LPCTSTR lpszURL = nullptr);
  const char16_t* GetURL() const { return m_szURL; }
  unsigned long SetMenu(UINT nMenu, HWND hParentWnd, BOOL bXPStyle = TRUE, UINT nToolbarID = 0,
                        CSize sizeToolbarIcon = CSize(16, 16), COLORREF crToolbarBk = RGB(255, 0, 255),
                        BOOL bRepaint = TRUE);
  void SetEnable(BOOL bEnable);
  BOOL GetDefault() const { return m_bIsDefault; }
  BOOL IsHover() const { return m_bMouseOnButton; }
  BOOL IsCheckBox() const { return m_bIsCheckBox; }
  BOOL IsFlat() const { return m_bIsFlat; }
  static short GetVersionI() { return 35; }
  static LPCTSTR GetVersionC() { return u"3.5"; }

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  virtual unsigned long OnDrawBackground(CDC* pDC, CRect* pRect);
  virtual unsigned long OnDrawBorder(CDC* pDC, CRect* pRect);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PreSubclassWindow() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void FreeResources(BOOL bCheckForNULL = TRUE);
  void CancelHover();
  void DropBkCopy();
  void PaintBk(CDC* pDC);
  void PrepareImageRect(BOOL bHasTitle, RECT* rpItem, CRect* rpTitle, BOOL bIsPressed, DWORD dwWidth,
                        DWORD dwHeight, CRect* rpImage) const;
  void DrawTheIcon(CDC* pDC, BOOL bHasTitle, RECT* rpItem, CRect* rpCaption, BOOL bIsPressed, BOOL bIsDisabled);
  void DrawTheBitmap(CDC* pDC, BOOL bHasTitle, RECT* rpItem, CRect* rpCaption, BOOL bIsPressed, BOOL bIsDisabled);
  void DrawBkBitmap(CDC* pDC, const CRect& rc, BOOL bIsPressed, BOOL bIsDisabled);
  HICON CreateGrayscaleIcon(HICON hIcon);
  HBITMAP CreateBitmapMask(HBITMAP hSourceBitmap, DWORD dwWidth, DWORD dwHeight, COLORREF crTransColor);
  void InitToolTip();
  void Redraw() {
    if (::IsWindow(m_hWnd)) Invalidate();
  }

  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnSysColorChange();
  afx_msg BOOL OnClicked();
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg void OnCancelMode();
  afx_msg UINT OnGetDlgCode();
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
  afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMIS);
  afx_msg void OnMouseLeave();
  afx_msg LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  struct T_Icon {
    HICON hIcon = nullptr;
    DWORD dwWidth = 0, dwHeight = 0;
  };
  struct T_Bitmap {
    HBITMAP hBitmap = nullptr;
    HBITMAP hMask = nullptr;
    DWORD dwWidth = 0, dwHeight = 0;
    COLORREF crTransparent = 0;
  };

  BOOL m_bIsFlat = TRUE;
  BOOL m_bMouseOnButton = FALSE;
  BOOL m_bIsPressed = FALSE;
  BOOL m_bIsFocused = FALSE;
  BOOL m_bIsDisabled = FALSE;
  BOOL m_bIsDefault = FALSE;
  BOOL m_bIsCheckBox = FALSE;
  int m_nCheck = 0;
  BOOL m_bAlwaysTrack = TRUE;
  int m_byAlign = ST_ALIGN_HORIZ;
  BOOL m_bDrawBorder = TRUE;
  BOOL m_bDrawFlatFocus = FALSE;
  BOOL m_bShowText = FALSE;
  BOOL m_bDrawTransparent = FALSE;
  BOOL m_bMenuDisplayed = FALSE;
  BOOL m_bPressedOffset = TRUE;
  BOOL m_bGrayDisabledBitmaps = TRUE;
  COLORREF m_crColors[BTNST_MAX_COLORS] = {};
  T_Icon m_csIcons[2];
  T_Bitmap m_csBitmaps[2];
  HBITMAP m_hBkBitmap4 = nullptr;
  HBITMAP m_hBkBitmap2 = nullptr;
  int m_nBkFrames = 0;
  CSize m_sizeBk4, m_sizeBk2;
  HCURSOR m_hCursor = nullptr;
  bool m_bOwnCursor = false;
  char16_t m_szURL[kUrlSize] = {};
  CNewMenu* m_pMenu = nullptr;
  HWND m_hParentWndMenu = nullptr;
  CToolTipCtrl m_ToolTip;
  CDC m_dcBk;
  CBitmap m_bmpBk;
  CBitmap* m_pbmpOldBk = nullptr;
};
