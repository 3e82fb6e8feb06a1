// The owner-drawn menu: a CMenu whose items are owner-drawn, each carrying a
// CNewMenuItemData record (text, flags, command, image) whose address is the
// item's owner-draw data. Images live in shared, reference-counted icon
// lists (three images per command: normal, gloom, gray). The look of every
// menu is one process-wide draw mode (a CMenuTheme).
#pragma once

#include "AfxWin.h"
#include "Containers.h"
#include "ImageList.h"
#include "MenuColors.h"

#include <vector>

class CMenuTheme;
class CNewMenu;

// The operating-system family.
enum Win32Type {
  Win32s = 0,
  WinNT3 = 1,
  Win95 = 2,
  Win98 = 3,
  WinME = 4,
  WinNT4 = 5,
  Win2000 = 6,
  WinXP = 7,
};
// The family of a GetVersion value (9x when the top bit is set).
Win32Type ShellTypeFromVersion(DWORD dwVersion);
Win32Type IsShellType();
extern Win32Type g_Shell;
extern BOOL bRemoteSession;
BOOL IsMenuThemeActive();

// One list of equally sized icons: entry i of m_IdList owns the images 3i
// (normal), 3i+1 (gloom) and 3i+2 (gray).
class CNewMenuIcons : public CObject {
  DECLARE_DYNCREATE(CNewMenuIcons)

 public:
  CNewMenuIcons();
  ~CNewMenuIcons() override;

  virtual int FindIndex(UINT nID) const;
  virtual void OnSysColorChange();
  virtual BOOL LoadToolBar(HBITMAP hBitmap, CSize size, UINT* pID, COLORREF clrMask = COLORREF(-1));
  virtual BOOL LoadToolBar(WORD* pToolInfo, COLORREF clrMask = COLORREF(-1));
  virtual BOOL LoadToolBar(LPCTSTR lpszResourceName, HINSTANCE hInst);
  virtual BOOL DoMatch(HBITMAP hBitmap, CSize size, UINT* pID);
  virtual BOOL DoMatch(WORD* pToolInfo, COLORREF clrMask = COLORREF(-1));
  virtual BOOL DoMatch(LPCTSTR lpszResourceName, HINSTANCE hInst);
  virtual BOOL LoadBitmap(int nWidth, int nHeight, LPCTSTR lpszResourceName, HINSTANCE hInst = nullptr);
  virtual int AddGloomIcon(HICON hIcon, int nIndex = -1);
  virtual int AddGrayIcon(HICON hIcon, int nIndex = -1);
  virtual BOOL MakeImages();

  int AddRef();
  int Release();
  BOOL GetIconSize(int* cx, int* cy) const;
  CSize GetIconSize() const;
  void SetResourceName(LPCTSTR lpszResourceName);

  CString m_strResourceName;   // a text name
  UINT m_nResourceId = 0;      // a numeric id (below 0x10000), 0 for a text name
  HINSTANCE m_hResourceInstance = nullptr;
  HBITMAP m_hSourceBitmap = nullptr;
  int m_nColors = 0;
  COLORREF m_clrMask = COLORREF(-1);
  CImageList m_IconList;
  CArray<UINT, UINT> m_IdList;
  int m_nRefCount = 0;

 protected:
  BOOL SameResource(LPCTSTR lpszResourceName, HINSTANCE hInst) const;
  BOOL CreateList(int cx, int cy);
};

// A list filled one bitmap or icon at a time.
class CNewMenuBitmaps : public CNewMenuIcons {
  DECLARE_DYNCREATE(CNewMenuBitmaps)

 public:
  int Add(UINT nID, COLORREF clrTransparent = COLORREF(-1));
  int Add(HICON hIcon, UINT nID = 0);
  int Add(CBitmap* pBitmap, COLORREF clrTransparent = COLORREF(-1));
  void OnSysColorChange() override;

  CArray<COLORREF, COLORREF> m_ColorList;

 private:
  BOOL FitsSize(int cx, int cy);
  int AddTriple(HICON hIcon, int nReplace);
};

class CNewMenuItemData : public CObject {
  DECLARE_DYNCREATE(CNewMenuItemData)

 public:
  CNewMenuItemData() { ++s_nLiveRecords; }
  ~CNewMenuItemData() override;
  // The item records that exist now (records are owned by their menus; a
  // count that only grows shows records nobody deletes).
  static long GetLiveCount() { return s_nLiveRecords; }

  // The display text: without a table the part before the tab, with one the
  // keys of the command appended after a tab.
  virtual CString GetString(HACCEL hAccel = nullptr);
  virtual void SetString(LPCTSTR szText) { m_strText = szText; }

  // Binds an image list (the new reference before the old is released).
  void SetIcons(CNewMenuIcons* pIcons);

  CString m_strText;
  UINT m_nTitleStyle = 0;
  UINT m_nItemFlags = 0;
  UINT_PTR m_nCommandId = 0;
  int m_nSyncMark = 0;
  int m_nSyncIndex = -1;
  CNewMenuIcons* m_pIcons = nullptr;
  int m_nImageIndex = -1;
  DWORD m_dwUserData = 0;

 private:
  static inline long s_nLiveRecords = 0;
};

class CNewMenuItemDataTitle : public CNewMenuItemData {
  DECLARE_DYNCREATE(CNewMenuItemDataTitle)

 public:
  COLORREF m_clrTitleText = 0xFF000000;
  COLORREF m_clrTitleFirst = 0xFF000000;
  COLORREF m_clrTitleSecond = 0xFF000000;
  CFont m_TitleFont;
};

// Title styles of the title item (m_nTitleStyle).
#define MFT_TITLE 0x0001
#define MFT_SIDE_TITLE 0x0002
#define MFT_GRADIENT 0x0004
#define MFT_SUNKEN 0x0008
#define MFT_LINE 0x0010
#define MFT_ROUND 0x0020
#define MFT_CENTER 0x0040

class CNewMenu : public CMenu {
  DECLARE_DYNCREATE(CNewMenu)
  friend class CMenuTheme;
  friend class CNewMenuHook;

 public:
  enum ESeperator { NONE = 0, HEAD = 1, TAIL = 2, BOTH = 3 };

  explicit CNewMenu(HMENU hParent = nullptr);
  ~CNewMenu() override;

  // ---- owner draw, loading and the pop-up life (virtual) --------------------------------
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
  virtual BOOL LoadMenu(int nResource);
  virtual BOOL LoadMenu(LPCTSTR lpszResourceName);
  virtual BOOL LoadMenu(HMENU hMenu);
  virtual BOOL DestroyMenu();
  virtual void DrawTitle(LPDRAWITEMSTRUCT lpDrawItemStruct, BOOL bIsMenuBar);
  virtual BOOL EraseBkgnd(HWND hWnd, HDC hDC);
  virtual BOOL OnInitMenuPopup();
  virtual BOOL OnUnInitPopupMenu();

  // Shows the pop-up with every item drawn as this menu's, also the items and
  // sub-menus put in through a plain CMenu, whatever its owner and flags.
  // (Showing through the owner's WM_INITMENUPOPUP does the same.)
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

  BOOL IsPopup() const { return m_bIsPopup; }
  BOOL IsMenuBar(UINT nItemID = UINT(-1)) const;
  void SetBmpBk(UINT clr) {
    m_bBmpBk = TRUE;
    m_clrBmpBk = clr;
  }
  static void SetBigLogoBitmap(const UINT& nID);
  static CMenu* FindPopupMenuFromID(CMenu* pMenu, UINT nID);
  static CMenu* FindPopupMenuFromID(HMENU hMenu, UINT nID);
  static CMenu* FindPopupMenuFromIDData(CMenu* pMenu, UINT nID, ULONG_PTR nData);
  static CMenu* FindPopupMenuFromIDData(HMENU hMenu, UINT nID, ULONG_PTR nData);

  // ---- search ------------------------------------------------------------------------------
  CNewMenu* FindMenuOption(int nId, int& nLoc);
  CNewMenu* FindMenuOption(LPCTSTR lpstrText, int& nLoc);
  CNewMenu* FindAnotherMenuOption(int nId, int& nLoc, CArray<CNewMenu*, CNewMenu*>& newSubs,
                                  CArray<int, int&>& newLocs);
  CNewMenuItemData* FindMenuItem(UINT nId);
  CNewMenuItemData* CheckMenuItemData(ULONG_PTR nItemData) const;
  int GetMenuPosition(LPCTSTR pText);
  CMenu* GetSubMenu(LPCTSTR lpszSubMenuName) const;
  CMenu* GetSubMenu(int nPos) const { return CMenu::GetSubMenu(nPos); }
  int GetSubItemPosFromCommand(int nId) const;
  CMenu* GetSubMenuFromCommand(int nId) const;
  BOOL GetMenuText(UINT id, CString& string, UINT nFlags = MF_BYPOSITION);

  // ---- adding items ------------------------------------------------------------------------
  BOOL AppendODMenu(LPCTSTR lpstrText, UINT nFlags, UINT_PTR nID, CNewMenuIcons* pIcons, int nIndex);
  BOOL AppendODMenu(LPCTSTR lpstrText, UINT nFlags, UINT_PTR nID, CImageList* pil, int xoffset);
  BOOL AppendODMenu(LPCTSTR lpstrText, UINT nFlags, UINT_PTR nID, CBitmap* pBmp);
  BOOL AppendODMenu(LPCTSTR lpstrText, UINT nFlags = MF_OWNERDRAW, UINT_PTR nID = 0, int nIconNormal = -1);
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr, int nIconNormal = -1) {
    return AppendODMenu(lpszNewItem, nFlags, nIDNewItem, nIconNormal);
  }
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem, CImageList* pil, int xoffset) {
    return AppendODMenu(lpszNewItem, nFlags, nIDNewItem, pil, xoffset);
  }
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem, CBitmap* pBmp) {
    return AppendODMenu(lpszNewItem, nFlags, nIDNewItem, pBmp);
  }
  BOOL InsertODMenu(UINT nPosition, LPCTSTR lpstrText, UINT nFlags, UINT_PTR nID, CNewMenuIcons* pIcons, int nIndex);
  BOOL InsertODMenu(UINT nPosition, LPCTSTR lpstrText, UINT nFlags = MF_OWNERDRAW, UINT_PTR nID = 0,
                    int nIconNormal = -1);
  BOOL InsertODMenu(UINT nPosition, LPCTSTR lpstrText, UINT nFlags, UINT_PTR nID, CImageList* pil, int xoffset);
  BOOL InsertODMenu(UINT nPosition, LPCTSTR lpstrText, UINT nFlags, UINT_PTR nID, CBitmap* pBmp);
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr,
                  int nIconNormal = -1) {
    return InsertODMenu(nPosition, lpszNewItem, nFlags, nIDNewItem, nIconNormal);
  }
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem, CImageList* pil,
                  int xoffset) {
    return InsertODMenu(nPosition, lpszNewItem, nFlags, nIDNewItem, pil, xoffset);
  }
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem, CBitmap* pBmp) {
    return InsertODMenu(nPosition, lpszNewItem, nFlags, nIDNewItem, pBmp);
  }
  CNewMenu* AppendODPopupMenu(LPCTSTR lpstrText);
  CNewMenuItemData* NewODMenu(UINT pos, UINT nFlags, UINT_PTR nID, LPCTSTR string);

  // ---- changing, removing ------------------------------------------------------------------
  BOOL ModifyODMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem);
  BOOL ModifyODMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp);
  BOOL ModifyODMenu(LPCTSTR lpstrText, UINT_PTR nID, int nIconNormal);
  BOOL ModifyODMenu(LPCTSTR lpstrText, UINT_PTR nID, CNewMenuIcons* pIcons, int nIndex);
  BOOL ModifyODMenu(LPCTSTR lpstrText, UINT_PTR nID, CImageList* pil, int xoffset);
  BOOL ModifyODMenu(LPCTSTR lpstrText, UINT_PTR nID, CBitmap* bmp);
  BOOL ModifyODMenu(LPCTSTR lpstrText, UINT_PTR nID, COLORREF fill, COLORREF border, int hatchstyle = -1);
  BOOL ModifyODMenu(LPCTSTR lpstrText, LPCTSTR OptionText, int nIconNormal);
  BOOL RemoveMenu(UINT uiId, UINT nFlags);
  BOOL DeleteMenu(UINT uiId, UINT nFlags);
  int RemoveMenu(LPCTSTR pText, ESeperator sPos = NONE);
  BOOL SetMenuText(UINT id, CString string, UINT nFlags = MF_BYPOSITION);
  BOOL Replace(UINT nID, UINT nNewID);

  BOOL SetItemData(UINT uiId, DWORD dwItemData, BOOL fByPos = FALSE);
  BOOL SetItemDataPtr(UINT uiId, void* pItemData, BOOL fByPos = FALSE);
  DWORD GetItemData(UINT uiId, BOOL fByPos = FALSE) const;
  void* GetItemDataPtr(UINT uiId, BOOL fByPos = FALSE) const;
  BOOL SetMenuData(DWORD dwMenuData);
  BOOL SetMenuDataPtr(void* pMenuData);
  DWORD GetMenuData() const;
  void* GetMenuDataPtr() const { return m_pMenuData; }
  HACCEL SetAccelerator(HACCEL hAccel);
  HACCEL GetAccelerator() const { return m_hAccelerator; }
  static BOOL SetAcceleratorsDraw(BOOL bDraw);
  static BOOL GetAcceleratorsDraw() { return m_bDrawAccelerators; }
  static BYTE SetAlpha(BYTE nAlpha);
  static BYTE GetAlpha() { return m_bAlpha; }
  CSize GetIconSize() const { return CSize(m_nIconX, m_nIconY); }
  void SetIconSize(int cx, int cy) {
    m_nIconX = cx;
    m_nIconY = cy;
  }

  // ---- icon sources --------------------------------------------------------------------------
  BOOL LoadToolBar(WORD* pToolInfo, COLORREF clrTransparent = COLORREF(-1));
  BOOL LoadToolBar(HBITMAP hBitmap, CSize size, UINT* pID, COLORREF clrTransparent = COLORREF(-1));
  BOOL LoadToolBar(UINT nToolBar, UINT nBitmapID, COLORREF clrTransparent = COLORREF(-1), HMODULE hInst = nullptr);
  BOOL LoadToolBar(UINT nToolBar, HMODULE hInst = nullptr);
  BOOL LoadToolBar(LPCTSTR lpszResourceName, HMODULE hInst = nullptr);
  BOOL LoadToolBars(const UINT* arID, int n, HMODULE hInst = nullptr);
  int SetMenuIcons(CNewMenuIcons* pMenuIcons);
  BOOL LoadFromToolBar(UINT nID, UINT nToolBar, int& xoffset);
  BOOL AddBitmapToImageList(CImageList* pList, UINT nResourceID);
  static HBITMAP LoadSysColorBitmap(int nResourceId);
  COLORREF SetBitmapBackground(COLORREF newColor);
  COLORREF GetBitmapBackground() const;
  void LoadCheckmarkBitmap(int unselect, int select);
  CRect GetLastActiveMenuRect() const { return m_rcLastMenu; }

  // ---- titles, keys, pop-ups -----------------------------------------------------------------
  BOOL SetMenuTitle(LPCTSTR pTitle, UINT nTitleFlags, CNewMenuIcons* pIcons, int nIndex);
  BOOL SetMenuTitle(LPCTSTR pTitle, UINT nTitleFlags = MFT_TITLE, int nIconID = -1);
  BOOL SetMenuTitle(LPCTSTR pTitle, UINT nTitleFlags, CBitmap* pBmp);
  BOOL SetMenuTitle(LPCTSTR pTitle, UINT nTitleFlags, CImageList* pil, int xoffset);
  BOOL RemoveMenuTitle();
  BOOL SetMenuTitleColor(COLORREF clrText = 0xFF000000, COLORREF clrFirst = 0xFF000000,
                         COLORREF clrSecond = 0xFF000000);
  void UpdateMenuFromLanguage(HMENU hMenu = nullptr, CString StrKey = CString(), bool bRecursive = true);
  static BOOL OnInitMenuPopup(HWND hWnd, CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  static LRESULT FindKeyboardShortcut(UINT nChar, UINT nFlags, CMenu* pMenu);
  static BOOL OnMeasureItem(const MSG* pMsg);
  // The menu's own language key ("%u" of its resource, else its id, else empty).
  CString GetMenuKey() const;
  void SetLastMenuRect(HDC hDC, LPRECT pRect);
  void SetLastMenuRect(LPRECT pRect) { m_rcLastMenu = *pRect; }

  // ---- class-wide settings -------------------------------------------------------------------
  static UINT SetMenuDrawMode(UINT mode);
  static UINT GetMenuDrawMode();
  static BOOL SetSelectDisableMode(BOOL bSelectDisable);
  static BOOL GetSelectDisableMode() { return m_bSelectDisable; }
  static BOOL SetXpBlending(BOOL bEnable = TRUE);
  static BOOL GetXpBlending() { return m_bEnableXpBlending; }
  static int SetGloomFactor(int nGloomFactor);
  static int GetGloomFactor() { return m_nGloomFactor; }
  static BOOL SetNewMenuBorderAllMenu(BOOL bEnable = TRUE);
  static BOOL GetNewMenuBorderAllMenu() { return m_bNewMenuBorderAllMenu; }
  static void SetMenuTitleFont(CFont* pFont);
  static void SetMenuTitleFont(LOGFONT* pLogFont);
  static LOGFONT GetMenuTitleFont() { return m_MenuTitleFont; }
  static void SetMenuBkColor(COLORREF clr) { m_clrMenuBk = clr; }
  static void SetMenuBitmapBkColor(COLORREF clr) { m_clrMenuBitmapBk = clr; }
  static void SetMenuBorderColor(COLORREF clr) { m_clrMenuBorderBk = clr; }
  static void SetMenuItemSelColor(COLORREF clr) { m_clrMenuItemSelBk = clr; }
  static void SetMenuItemSelTextColor(COLORREF clr) { m_clrMenuItemSelText = clr; }
  static void SetMenuItemNorTextColor(COLORREF clr) { m_clrMenuItemNorText = clr; }
  static void SetMenuItemDisableTextColor(COLORREF clr) { m_clrMenuItemDisableText = clr; }
  static void OnSysColorChange();
  // The emulator flag: menus draw no border of their own (odd modes).
  static void SetEmulator(BOOL bEmulator) { m_bEmulator = bEmulator; }
  static BOOL IsEmulator() { return m_bEmulator; }
  static CMenuTheme* GetActualMenuTheme() { return m_pActMenuDrawing; }

  // ---- menu bar colours (the draw mode and system decide) ----------------------------------
  static COLORREF GetMenuColor(HMENU hMenu = nullptr);
  static COLORREF GetMenuBarColor(HMENU hMenu = nullptr);
  static COLORREF GetMenuBarColorXP();
  static COLORREF GetMenuBarColor2003();
  static void GetMenuBarColor2003(COLORREF& color1, COLORREF& color2, BOOL bBackgroundColor = TRUE);
  static void DrawPic(CDC* pDC, CRect rect, CBitmap* pBmp);

  // The shared icon lists and the themes.
  static std::vector<CNewMenuIcons*>* m_pSharedMenuIcons;
  static std::vector<CMenuTheme*>* m_pMenuThemes;
  static CMenuTheme* m_pActMenuDrawing;
  static BOOL m_bSelectDisable;
  static BOOL m_bEnableXpBlending;
  static int m_nGloomFactor;
  static BOOL m_bNewMenuBorderAllMenu;
  static BOOL m_bDrawAccelerators;
  static BYTE m_bAlpha;
  static LOGFONT m_MenuTitleFont;
  static COLORREF m_clrMenuBk;
  static COLORREF m_clrMenuBitmapBk;
  static COLORREF m_clrMenuBorderBk;
  static COLORREF m_clrMenuItemSelBk;
  static COLORREF m_clrMenuItemSelText;
  static COLORREF m_clrMenuItemNorText;
  static COLORREF m_clrMenuItemDisableText;
  static DWORD m_dwLastActiveItem;
  static BOOL m_bEmulator;
  // The pop-up about to be shown (read by the menu-window hook).
  static HMENU m_hInitPopupMenu;

  // ---- fields (per menu) -------------------------------------------------------------------------
  CArray<CNewMenuItemData*, CNewMenuItemData*> m_ItemDataList;
  CArray<HMENU, HMENU> m_SubMenuList;
  int m_nIconX = 16;
  int m_nIconY = 15;
  HWND m_hPopupWnd = nullptr;
  COLORREF m_clrBitmapBackground = 0xFF000000;
  CImageList* m_pCheckmarkImages = nullptr;
  BOOL m_bCheckmarkImagesShared = FALSE;
  int m_nCheckmarkSelectedBmp = -1;
  int m_nCheckmarkNormalBmp = -1;
  BOOL m_bIconsAsIcons = FALSE;
  HMENU m_hParentMenu = nullptr;
  BOOL m_bIsPopup = TRUE;
  CRect m_rcLastMenu{0, 0, 0, 0};
  int m_bPopupOpen = 0;
  void* m_pMenuData = nullptr;
  HACCEL m_hAccelerator = reinterpret_cast<HACCEL>(-1);
  BOOL m_bBmpBk = FALSE;
  COLORREF m_clrBmpBk = COLORREF(-1);
  int m_nMenuId = -1;
  CString m_strMenuKey;

  // ---- drawing (through the theme) ------------------------------------------------------------
  void MeasureItem_OldStyle(LPMEASUREITEMSTRUCT lpMIS, BOOL bIsMenuBar);
  void MeasureItem_Icy(LPMEASUREITEMSTRUCT lpMIS, BOOL bIsMenuBar);
  void MeasureItem_WinXP(LPMEASUREITEMSTRUCT lpMIS, BOOL bIsMenuBar);
  void DrawMenuTitle(LPDRAWITEMSTRUCT lpDIS, BOOL bIsMenuBar);
  void DrawItem_OldStyle(LPDRAWITEMSTRUCT lpDIS, BOOL bIsMenuBar);
  void DrawItem_SpecialStyle(LPDRAWITEMSTRUCT lpDIS, BOOL bIsMenuBar);
  void DrawItem_Icy(LPDRAWITEMSTRUCT lpDIS, BOOL bIsMenuBar);
  void DrawItem_IcyNoText(LPDRAWITEMSTRUCT lpDIS, BOOL bIsMenuBar);
  void DrawItem_WinXP(LPDRAWITEMSTRUCT lpDIS, BOOL bIsMenuBar);
  void DrawItem_XP_2003(LPDRAWITEMSTRUCT lpDIS, BOOL bIsMenuBar);

  // Window-command glyphs and check marks.
  BOOL Draw3DCheckmark(CDC* pDC, const CRect& rect, HBITMAP hbmpChecked, HBITMAP hbmpUnchecked, DWORD nState);
  void DrawSpecial_OldStyle(CDC* pDC, LPCRECT pRect, UINT nID, DWORD nStyle);
  void DrawSpecial_WinXP(CDC* pDC, LPCRECT pRect, UINT nID, DWORD nStyle);
  void DrawSpecialCharStyle(CDC* pDC, LPCRECT pRect, WCHAR Sign, DWORD nStyle);
  void DrawSpecialChar(CDC* pDC, LPCRECT pRect, WCHAR Sign, BOOL bBold);
  void ColorBitmap(CDC* pDC, CBitmap& bmp, CSize size, COLORREF fill, COLORREF border, int hatchstyle = -1);

  // The icon list holding an image of the source, and its index (no reference taken).
  CNewMenuIcons* GetMenuIcon(int& nIndex, UINT nID, CImageList* pil, int xoffset);
  CNewMenuIcons* GetMenuIcon(int& nIndex, int nID);
  CNewMenuIcons* GetMenuIcon(int& nIndex, CBitmap* pBmp);
  CNewMenuIcons* GetToolbarIcons(UINT nToolBar, HMODULE hInst = nullptr);

 protected:
  void SetMenuResourceId(const CString& StrKey) { m_strMenuKey = StrKey; }
  void SetMenuResourceId(const int& nId) { m_nMenuId = nId; }
  // Every position gets its record (a plain item becomes owner-drawn); with
  // bTranslate the texts are taken from the language file where it has them.
  void SynchronizeMenu(bool bTranslate = true);
  CNewMenuItemData* FindMenuList(UINT_PTR nID);
  void InitializeMenuList(int value);
  void DeleteMenuList();
  CNewMenuItemDataTitle* GetMemuItemDataTitle();

 private:
  CNewMenu* FindAnotherMenuOption(int nId, int& nLoc, CArray<CNewMenu*, CNewMenu*>* pSubs,
                                  CArray<int, int&>* pLocs);
  BOOL ModifyEveryOccurrence(LPCTSTR lpstrText, UINT_PTR nID, CNewMenuIcons* pIcons, int nIndex, int nIconSource,
                             bool bKeepImage);
  CString PopupKey(UINT nOrdinal) const;
  void InvalidateLastMenuRect(HWND hWnd) const;
  // With MF_POPUP in nFlags, nID is a sub-menu: its menu object learns its parent.
  void LinkPopup(UINT nFlags, UINT_PTR nID);
  // A sub-menu of this one as it is shown: its menu object learns its parent and
  // takes over the plain sub-menus built into it; a plain sub-menu that no object
  // keeps is taken over and owned here, its items (and theirs) drawn as this menu's are.
  void AdoptPopup(HMENU hSub);

  friend struct NewMenuDrawing;
};

// ---- free helpers ---------------------------------------------------------------------------------
// The brush of the menu bar for the active draw mode, or null.
HBRUSH GetMenuBarBrush();
// Gives the bar brush to the menu (and to every MDI template's menu).
void UpdateMenuBarColor(HMENU hMenu = nullptr);
// Draws a menu text, turned with the DC's font, with its "&" mnemonic.
void MenuDrawText(HDC hDC, LPCTSTR lpString, int nCount, LPRECT lpRect, UINT uFormat);
// Opens the menu next to a tool-bar button (rc in screen coordinates).
UINT TrackPopupMenuSpecial(CMenu* pMenu, UINT uFlags, CRect rcTBItem, CWnd* pWndCommand, BOOL bOnSide);
// Draws one menu-bar item now; 1 when drawn.
BOOL DrawMenubarItem(CWnd* pWnd, CMenu* pMenu, UINT nItemIndex, UINT nState);
