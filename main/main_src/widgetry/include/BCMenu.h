// The item-record menu: a CMenu whose items are all owner-drawn, each with a
// BCMenuData record (text, flags, command, picture). It draws itself in a
// classic or an XP look and takes its small pictures from tool-bar strips,
// bitmaps or image lists; a class-wide list files one picture (three in
// the XP look: normal, faded, shadow) per command.
#pragma once

#include "AfxWin.h"
#include "Containers.h"
#include "ImageList.h"
#include "ToolBar.h"

// Copying is deleted because a member-wise copy would leave two records with the same raw text
// buffer. The menu therefore keeps pointers to records, and a record's address does not change
// when the menu's array grows.
class BCMenuData {
 public:
  BCMenuData() = default;
  ~BCMenuData();
  BCMenuData(const BCMenuData&) = delete;
  BCMenuData& operator=(const BCMenuData&) = delete;

  void SetAnsiString(const char* szAnsiString);
  void SetWideString(LPCWSTR szWideString);
  CString GetString() const;
  // Hands out the record's own buffer, which is null until a text has been set. Do not keep the
  // pointer beyond a change of the text or the life of the record; GetString returns a separate
  // string.
  LPCWSTR GetWideString() const { return m_pszText; }

  // The value -1 stands for "no picture" in these indexes, since 0 is already a valid image
  // position.
  int m_nImageIndex = -1;
  int m_nGlobalImageIndex = -1;
  int m_nIconId = -1;
  UINT m_nItemFlags = 0;
  // The type is as wide as a pointer because Windows passes the handle of a pop-up in the place of
  // the command id; a plain UINT would cut it off on 64-bit systems.
  UINT_PTR m_nCommandId = 0;
  int m_bSynced = 0;
  CImageList* m_pImageList = nullptr;

 private:
  WCHAR* m_pszText = nullptr;
};

// Separator options of removing by text.
enum BC_Seperator { BCSEP_NONE = 0, BCSEP_HEAD = 1, BCSEP_TAIL = 2, BCSEP_BOTH = 3 };

// Reads tool-bar resources for the menu (the button ids and picture size).
class BCMenuToolBar : public CToolBar {
 public:
  BCMenuToolBar() = default;
  ~BCMenuToolBar() override = default;
  // These overloads hide the ones of CToolBar. The numeric form packs the id into a resource name,
  // so both forms end in this one function.
  BOOL LoadToolBar(LPCWSTR lpszResourceName);
  BOOL LoadToolBar(UINT nIDResource) { return LoadToolBar(MAKEINTRESOURCEW(nIDResource)); }
  BOOL LoadBitmapW(LPCWSTR lpszResourceName);
  // Gives 0 by 0 as long as no picture size has been stored, so load first and ask afterwards.
  void GetIconSize(int& cx, int& cy) const {
    cx = m_iconWidth;
    cy = m_iconHeight;
  }

 protected:
  int m_iconWidth = 0;
  int m_iconHeight = 0;
};

class BCMenu : public CMenu {
  // The run-time class information lets code that holds a plain CMenu pointer test whether it
  // really points to a BCMenu before casting it.
  DECLARE_DYNAMIC(BCMenu)

 public:
  BCMenu();
  ~BCMenu() override;

  // ---- owner draw, loading (virtual) ---------------------------------------------------------
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  // Windows asks for an owner-drawn item's size separately from drawing it and reserves the space
  // from that answer, so the measure and draw code must agree on text, picture size and margins.
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
  virtual BOOL LoadMenuW(int nResource) { return LoadMenuW(MAKEINTRESOURCEW(nResource)); }
  virtual BOOL LoadMenuW(LPCWSTR lpszResourceName);
  // In MFC neither loading nor destroying is virtual in CMenu, so a call through a plain CMenu
  // pointer reaches the base version and passes by the item records kept here.
  virtual BOOL DestroyMenu();

  // ---- class-wide settings --------------------------------------------------------------------
  static void SetMenuDrawMode(UINT mode) { original_drawmode = xp_drawmode = mode; }
  // The setter writes both the original and the XP mode, so after it the two hold the same value.
  // Mode 1 is the one that IsLunaMenuStyle tests for.
  static UINT GetMenuDrawMode();
  static void SetSelectDisableMode(BOOL mode) { original_select_disabled = xp_select_disabled = mode; }
  static BOOL GetSelectDisableMode();
  static void SetXPBitmap3D(BOOL val) { xp_draw_3D_bitmaps = val; }
  static BOOL GetXPBitmap3D() { return xp_draw_3D_bitmaps; }
  static BOOL IsMenu(HMENU submenu);
  // A null menu gives FALSE before its handle is read.
  static BOOL IsMenu(CMenu* submenu) { return submenu && IsMenu(submenu->m_hMenu); }
  static void UpdateMenu(CMenu* pMenu);
  // Takes the same arguments as MFC's OnMenuChar, so a window can pass them straight on. It is
  // needed because Windows does not find the mnemonics of owner-drawn items by itself.
  static LRESULT FindKeyboardShortcut(UINT nChar, UINT nFlags, CMenu* pMenu);
  static BOOL IsNewShell();
  static BOOL IsWinXPLuna();
  static BOOL IsLunaMenuStyle() { return GetMenuDrawMode() == 1; }
  static BOOL IsWindowsClassicTheme();
  // Each channel moves the fraction f (0 < f <= 1) towards white / black.
  static COLORREF LightenColor(COLORREF col, double factor);
  // Darkening a channel of 200 by 0.25 gives 150; lightening it by 0.2 adds a fifth of the 55 left
  // to white and gives 211.
  static COLORREF DarkenColor(COLORREF col, double factor);

  // ---- building ---------------------------------------------------------------------------------
  BOOL AppendODMenuWMain(LPCWSTR lpstrText, UINT nFlags = MF_OWNERDRAW, UINT_PTR nID = 0, int nIconNormal = -1);
  BOOL AppendODMenuAMain(const char* lpstrText, UINT nFlags = MF_OWNERDRAW, UINT_PTR nID = 0, int nIconNormal = -1);
  BOOL AppendODMenuWMain(LPCWSTR lpstrText, UINT nFlags, UINT_PTR nID, CImageList* il, int xoffset);
  BOOL AppendODMenuAMain(const char* lpstrText, UINT nFlags, UINT_PTR nID, CImageList* il, int xoffset);
  BOOL InsertODMenuWMain(UINT nPosition, LPCWSTR lpstrText, UINT nFlags = MF_OWNERDRAW, UINT_PTR nID = 0,
                         int nIconNormal = -1);
  BOOL InsertODMenuAMain(UINT nPosition, const char* lpstrText, UINT nFlags = MF_OWNERDRAW, UINT_PTR nID = 0,
                         int nIconNormal = -1);
  BOOL InsertODMenuWMain(UINT nPosition, LPCWSTR lpstrText, UINT nFlags, UINT_PTR nID, CImageList* il, int xoffset);
  BOOL InsertODMenuAMain(UINT nPosition, const char* lpstrText, UINT nFlags, UINT_PTR nID, CImageList* il,
                         int xoffset);
  // Takes flags, id and text in the order of the Win32 AppendMenu, while the OD form it calls
  // wants text, flags and id. Both numbers convert silently, so take care when changing one form
  // into the other.
  BOOL AppendMenuWMain(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCWSTR lpszNewItem = nullptr, int nIconNormal = -1) {
    return AppendODMenuWMain(lpszNewItem, nFlags, nIDNewItem, nIconNormal);
  }
  BOOL AppendMenuWMain(UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszNewItem, CImageList* il, int xoffset) {
    return AppendODMenuWMain(lpszNewItem, nFlags, nIDNewItem, il, xoffset);
  }
  // A literal 0 as the last argument selects the icon-id overload, because int is the exact match;
  // nullptr selects this one.
  BOOL AppendMenuWMain(UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszNewItem, CBitmap* bmp);
  BOOL AppendMenuAMain(UINT nFlags, UINT_PTR nIDNewItem = 0, const char* lpszNewItem = nullptr, int nIconNormal = -1) {
    return AppendODMenuAMain(lpszNewItem, nFlags, nIDNewItem, nIconNormal);
  }
  BOOL AppendMenuAMain(UINT nFlags, UINT_PTR nIDNewItem, const char* lpszNewItem, CImageList* il, int xoffset) {
    return AppendODMenuAMain(lpszNewItem, nFlags, nIDNewItem, il, xoffset);
  }
  BOOL AppendMenuAMain(UINT nFlags, UINT_PTR nIDNewItem, const char* lpszNewItem, CBitmap* bmp);
  // (inserting: the ANSI forms take the position first)
  BOOL AppendMenuAMain(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const char* lpszNewItem, int nIconNormal) {
    // Despite its name this form inserts at a position. With five arguments, the types of the
    // third and fourth separate it from the image-list form: id and text here, text and list
    // there.
    return InsertODMenuAMain(nPosition, lpszNewItem, nFlags, nIDNewItem, nIconNormal);
  }
  BOOL InsertMenuWMain(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCWSTR lpszNewItem = nullptr,
                       int nIconNormal = -1) {
    return InsertODMenuWMain(nPosition, lpszNewItem, nFlags, nIDNewItem, nIconNormal);
  }
  BOOL InsertMenuWMain(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszNewItem, CImageList* il,
                       int xoffset) {
    return InsertODMenuWMain(nPosition, lpszNewItem, nFlags, nIDNewItem, il, xoffset);
  }
  BOOL InsertMenuWMain(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszNewItem, CBitmap* bmp);
  // Returns the new pop-up so that the caller can fill it with items.
  BCMenu* AppendODPopupMenuWMain(LPCWSTR lpstrText);
  BCMenu* AppendODPopupMenuAMain(const char* lpstrText);

  BOOL ModifyODMenuWMain(LPCWSTR lpstrText, UINT_PTR nID = 0, int nIconNormal = -1);
  BOOL ModifyODMenuAMain(const char* lpstrText, UINT_PTR nID = 0, int nIconNormal = -1);
  BOOL ModifyODMenuWMain(LPCWSTR lpstrText, UINT_PTR nID, CImageList* il, int xoffset);
  BOOL ModifyODMenuAMain(const char* lpstrText, UINT_PTR nID, CImageList* il, int xoffset);
  BOOL ModifyODMenuWMain(LPCWSTR lpstrText, UINT_PTR nID, CBitmap* bmp);
  BOOL ModifyODMenuAMain(const char* lpstrText, UINT_PTR nID, CBitmap* bmp);
  // The default hatch style -1 lies outside the Windows hatch styles, which start at 0. The size
  // is optional and null by default.
  BOOL ModifyODMenuWMain(LPCWSTR lpstrText, UINT_PTR nID, COLORREF fill, COLORREF border, int hatchstyle = -1,
                         CSize* pSize = nullptr);
  BOOL ModifyODMenuAMain(const char* lpstrText, UINT_PTR nID, COLORREF fill, COLORREF border, int hatchstyle = -1,
                         CSize* pSize = nullptr);
  // With a literal 0 as second argument the call is ambiguous, since 0 converts equally well to
  // this text pointer and to the id of the icon overload; cast it to the type that is meant.
  BOOL ModifyODMenuWMain(LPCWSTR lpstrText, LPCWSTR OptionText, int nIconNormal);
  BOOL ModifyODMenuAMain(const char* lpstrText, const char* OptionText, int nIconNormal);

  // Stores the numbers and nothing more: picture lists already built are not resized and no new
  // measuring is requested, so set the size before adding pictures.
  void SetIconSize(int width, int height) {
    m_nIconX = width;
    m_nIconY = height;
  }
  void SetBitmapBackground(COLORREF color) {
    m_clrBitmapBackground = color;
    m_bBitmapBackground = TRUE;
  }
  // Clears the flag alone; the colour stays stored but needs SetBitmapBackground to switch it on
  // again.
  void UnSetBitmapBackground() { m_bBitmapBackground = FALSE; }
  void SetDisableOldStyle() { m_bDisableOldStyle = TRUE; }
  void UnSetDisableOldStyle() { m_bDisableOldStyle = FALSE; }
  BOOL GetDisableOldStyle() const { return m_bDisableOldStyle; }
  // The unselected picture comes first. Both arguments are ints, so the compiler does not notice
  // when they are swapped.
  void LoadCheckmarkBitmap(int unselect, int select);

  // ---- pictures ---------------------------------------------------------------------------------
  BOOL LoadToolbar(UINT nToolBar);
  // The array must hold at least n ids, as its length cannot be checked from the pointer.
  BOOL LoadToolbars(const UINT* arID, int n);
  void AddFromToolBar(CToolBar* pToolBar, int nResourceID);
  // The offset is an output, given back through the reference beside the success result.
  BOOL LoadFromToolBar(UINT nID, UINT nToolBar, int& xoffset);
  BOOL AddBitmapToImageList(CImageList* list, UINT nResourceID);
  // Returns a bare handle, with no CBitmap around it whose destructor would delete the bitmap.
  static HBITMAP LoadSysColorBitmap(int nResourceId);
  BOOL GetBitmapFromImageList(CDC* pDC, CImageList* imglist, int nIndex, CBitmap& bmp);
  BOOL ImageListDuplicate(CImageList* il, int xoffset, CImageList* newlist);
  int GlobalImageListOffset(int nID);
  BOOL CanDraw3DImageList(int offset);
  int AddToGlobalImageList(CImageList* il, int xoffset, int nID);
  void GetFadedBitmap(CBitmap& bmp);
  void GetShadowBitmap(CBitmap& bmp);
  void ColorBitmap(CDC* pDC, CBitmap& bmp, CSize bitmap_size, CSize icon_size, COLORREF fill, COLORREF border,
                   int hatchstyle = -1);

  // ---- searching --------------------------------------------------------------------------------
  BCMenu* FindMenuOption(int nId, int& nLoc);
  // A command can occur more than once in the tree. The two arrays run in parallel, entry i of
  // both naming one menu and position already visited; a hit that is not entered before the next
  // call would be found again.
  BCMenu* FindAnotherMenuOption(int nId, int& nLoc, CArray<BCMenu*, BCMenu*>& bcsubs, CArray<int, int&>& bclocs);
  // By text the result is the item's record, whereas the overload by id returns the menu that
  // holds the item and its position.
  BCMenuData* FindMenuOption(LPCWSTR lpstrText);
  BCMenuData* FindMenuItem(UINT nId);

  // ---- reading, synchronising, removing ----------------------------------------------------------
  BOOL GetMenuText(UINT id, CString& string, UINT nFlags = MF_BYPOSITION);
  BOOL SetMenuText(UINT id, CString string, UINT nFlags = MF_BYPOSITION);
  // Declaring the overload by name hides the CMenu function, so the one by position is repeated
  // here and forwarded.
  CMenu* GetSubMenu(int nPos) const { return CMenu::GetSubMenu(nPos); }
  CMenu* GetSubMenu(LPCWSTR lpszSubMenuName) const;
  BCMenu* GetSubBCMenu(LPCWSTR lpszSubMenuName);
  BCMenu* GetSubBCMenu(const char* lpszSubMenuName);
  int GetMenuPosition(LPCWSTR pText);
  int GetMenuPosition(const char* pText);
  BOOL RemoveMenu(UINT uiId, UINT nFlags);
  // As in Win32, removing a pop-up item detaches it and leaves its menu alive, while deleting
  // destroys that menu too, after which pointers and handles to it are stale.
  BOOL DeleteMenu(UINT uiId, UINT nFlags);
  // Separator options combine as bits: BCSEP_BOTH is 3, which is BCSEP_HEAD (1) plus BCSEP_TAIL
  // (2), so each side can be tested with a mask.
  int RemoveMenu(LPCWSTR pText, BC_Seperator sPos = BCSEP_NONE);
  int RemoveMenu(const char* pText, BC_Seperator sPos = BCSEP_NONE);
  int DeleteMenu(LPCWSTR pText, BC_Seperator sPos = BCSEP_NONE);
  int DeleteMenu(const char* pText, BC_Seperator sPos = BCSEP_NONE);
  void SynchronizeMenu();
  void InitializeMenuList(int value);
  BCMenuData* FindMenuList(UINT_PTR nID);
  void DeleteMenuList();
  void InsertSpaces();
  int GetMenuStart();
  void RemoveTopLevelOwnerDraw();

  // ---- class-wide data ---------------------------------------------------------------------------
  static UINT original_drawmode;
  static UINT xp_drawmode;
  static BOOL original_select_disabled;
  static BOOL xp_select_disabled;
  static BOOL xp_draw_3D_bitmaps;
  // Shared by every BCMenu in the process. The pictures and the command ids beside them belong
  // together; changing one without the other would file pictures under the wrong command.
  static CImageList m_AllImages;
  static CArray<int, int&> m_AllImagesID;
  static CArray<HMENU, HMENU> m_AllSubMenus;

  // ---- fields -------------------------------------------------------------------------------------
  CArray<BCMenuData*, BCMenuData*> m_ItemDataList;  // the item records, in menu order
  CArray<HMENU, HMENU> m_SubMenuList;              // the pop-ups this menu made or took
  // The usual size of a small Windows tool-bar picture, 16 by 15.
  int m_nIconX = 16;
  int m_nIconY = 15;
  COLORREF m_clrBitmapBackground = RGB(192, 192, 192);
  BOOL m_bBitmapBackground = FALSE;
  BOOL m_bDisableOldStyle = FALSE;
  // This list may belong to another menu, since a new sub-menu shares its parent's check marks.
  // The flag below records that; freeing the list without looking at it could delete it twice.
  CImageList* m_pCheckmarkImages = nullptr;
  BOOL m_bCheckmarkImagesShared = FALSE;
  int m_nCheckmarkSelectedBmp = -1;
  int m_nCheckmarkNormalBmp = -1;
  BOOL m_bIconsAsIcons = FALSE;
  BOOL m_bTopLevelPlain = FALSE;

 protected:
  BCMenuData* NewODMenu(UINT pos, UINT nFlags, UINT_PTR nID, CString string);
  void DrawItem_Win9xNT2000(LPDRAWITEMSTRUCT lpDIS);
  void DrawItem_WinXP(LPDRAWITEMSTRUCT lpDIS);
  BOOL Draw3DCheckmark(CDC* dc, const CRect& rc, BOOL bSelected, HBITMAP hbmCheck);
  // The colour comes back through colorout, so the caller must pass a variable.
  BOOL DrawXPCheckmark(CDC* dc, const CRect& rc, HBITMAP hbmCheck, COLORREF& colorout);
  void DitherBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HBITMAP hbm, int nXSrc, int nYSrc,
                 COLORREF bgcolor);
  void DitherBlt2(CDC* drawdc, int nXDest, int nYDest, int nWidth, int nHeight, CBitmap& bmp, int nXSrc, int nYSrc,
                  COLORREF bgcolor);
  static void DrawCheckMark(CDC* pDC, int x, int y, COLORREF color);
  static void DrawRadioDot(CDC* pDC, int x, int y, COLORREF color);

 private:
  // The menu and position of a command in this tree, skipping visited pairs.
  BCMenu* FindOption(int nId, int& nLoc, CArray<BCMenu*, BCMenu*>* subs, CArray<int, int&>* locs);
  // A new pop-up BCMenu sharing this menu's check marks.
  BCMenu* NewSubMenu();
  // The record of an item being appended: the flags made owner-drawn (a
  // separator without a command), a pop-up filed among the sub-menus.
  BCMenuData* NewAppendRecord(LPCWSTR lpstrText, UINT& nFlags, UINT_PTR nID);
  // The picture of an icon id filed for the command (as when appending).
  void FilePicture(BCMenuData* mdata, UINT_PTR nID, int nIconNormal);
  // Removes (bDelete: deletes) position p with its records.
  BOOL RemoveAt(UINT pos, bool bDelete);
  int RemoveByText(LPCWSTR pText, BC_Seperator sPos, bool bDelete);
  // The 3-D variants of picture 0 of the list appended to it.
  void AppendFadedAndShadow(CImageList* list);
  // Kept apart from GetXPBitmap3D, which returns the stored setting unchanged.
  static BOOL EffectiveXP3D();
};
