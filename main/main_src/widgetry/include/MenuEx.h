// A small owner-drawn menu over the items of an existing menu: each item
// shows the picture of the matching tool-bar button, checked items a check
// glyph, disabled items an embossed gray text, and the first-level
// drop-down menus a banner bitmap along their left edge. The window that
// owns the menu forwards WM_MEASUREITEM and WM_DRAWITEM to it.
#pragma once

#include "AfxWin.h"
#include "Containers.h"
#include "ImageList.h"
#include "ToolBar.h"

struct tagMENUITEM {
  CString m_strText;
  UINT m_nCommandId = 0;    // 0: a separator
  int m_nImageIndex = -1;   // -1: no picture
  int m_nBannerOffset = -1; // pixels from the item's bottom to the menu's bottom; -1: no banner
};

class CMenuEx : public CMenu {
 public:
  CMenuEx();
  ~CMenuEx() override;

  // Converts the drop-down menus of a bar (with banner) once.
  void InitMenu(CMenu* pMenu, UINT uToolBar, CToolBar* pToolBar);
  // Converts one pop-up and its sub-menus (without banner) once.
  void InitPopupMenu(CMenu* pPopupMenu, UINT uToolBar, CToolBar* pToolBar);
  void ChangeStyle(CMenu* pMenu, CToolBar* pToolBar, BOOL bIsMainMenu = FALSE);
  void SetImageLeft(UINT idBmpLeft);
  void SetBackColor(COLORREF clr) { m_clrBack = clr; }
  void SetHighLightColor(COLORREF clr) { m_clrHighlightText = clr; }
  void SetTextColor(COLORREF clr) { m_clrText = clr; }

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;

  int m_nSeparatorHeight = 10;
  int m_nBannerWidth = 0;
  int m_nBannerHeight = 0;
  CBitmap m_bmpBanner;
  BOOL m_bBanner = FALSE;
  BOOL m_bInitialised = FALSE;
  CList<tagMENUITEM*, tagMENUITEM*> m_ItemList;
  COLORREF m_clrBack;
  COLORREF m_clrHighlightText;
  CImageList m_ImageList;
  COLORREF m_clrText;
  int m_nImageWidth = 16;
  int m_nImageHeight = 15;

 protected:
  int GetImageFromToolBar(UINT uToolBar, CToolBar* pToolBar, COLORREF crMask = RGB(192, 192, 192));
  void DrawImageLeft(CDC* pDC, CRect& rect, tagMENUITEM* lpItem);
  void DrawMenuItemImage(CDC* pDC, CRect& rect, BOOL bSelected, BOOL bChecked, BOOL bGrayed, BOOL bHasImage,
                         tagMENUITEM* lpItem);
  void TextMenu(CDC* pDC, CRect& rect, CRect rcText, BOOL bSelected, BOOL bGrayed, tagMENUITEM* lpItem);
  void GrayStringW(CDC* pDC, const CString& str, CRect rect);
};
