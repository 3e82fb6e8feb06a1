// The item-record menu: records, class-wide settings, building, editing and
// searching.
#include "BCMenu.h"

#include "NewMenu.h"
#include "TextCoding.h"
#include "MenuSystem.h"

#include <algorithm>
#include <cstring>

namespace {

std::u16string Wide(const char* text) { return _MultiChar2Unicode(text, 0); }

bool SameText(LPCWSTR a, LPCWSTR b) {
  // A missing text matches nothing, not even another missing text, so records without text are
  // never found by name.
  if (!a || !b) return false;
  // The terminator is compared too, so \"Open\" does not match \"Open file\".
  return std::char_traits<char16_t>::compare(a, b, std::char_traits<char16_t>::length(a) + 1) == 0;
}

}  // namespace

// ---- the record ---------------------------------------------------------------------------------------

BCMenuData::~BCMenuData() {
  // The record owns both its private image list and its text.
  delete m_pImageList;
  delete[] m_pszText;
}

void BCMenuData::SetWideString(LPCWSTR szWideString) {
  // The old text is freed before the new one is read, so the argument must not point into this
  // record's own text.
  delete[] m_pszText;
  m_pszText = nullptr;
  if (!szWideString) return;
  const size_t n = std::char_traits<char16_t>::length(szWideString);
  m_pszText = new WCHAR[n + 1];
  std::memcpy(m_pszText, szWideString, (n + 1) * sizeof(WCHAR));
}

void BCMenuData::SetAnsiString(const char* szAnsiString) {
  if (!szAnsiString) {
    SetWideString(nullptr);
    return;
  }
  SetWideString(Wide(szAnsiString).c_str());
}

CString BCMenuData::GetString() const { return m_pszText ? CString(m_pszText) : CString(); }

// ---- class-wide data ----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(BCMenu, CMenu)

UINT BCMenu::original_drawmode = 0;
// Each setting exists twice, for the Luna look and for the original one; the getters below pick
// one of the pair at every call.
UINT BCMenu::xp_drawmode = 1;
BOOL BCMenu::original_select_disabled = TRUE;
BOOL BCMenu::xp_select_disabled = FALSE;
BOOL BCMenu::xp_draw_3D_bitmaps = TRUE;
CImageList BCMenu::m_AllImages;
CArray<int, int&> BCMenu::m_AllImagesID;
// Handles of the popups attached through any BCMenu; IsMenu searches this list.
CArray<HMENU, HMENU> BCMenu::m_AllSubMenus;

BCMenu::BCMenu() = default;

BCMenu::~BCMenu() { DestroyMenu(); }

BOOL BCMenu::IsWindowsClassicTheme() {
  // Worked out once per process: a theme change while the program runs is not noticed.
  static const BOOL classic = [] {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Microsoft\\Plus!\\Themes\\Current", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
      return FALSE;
    BYTE data[260] = {};
    // One character less than the buffer is offered, so the zeroed end terminates the string even
    // if the stored value has no terminator.
    DWORD size = sizeof data - sizeof(WCHAR);
    DWORD type = 0;
    const LSTATUS r = ::RegQueryValueExW(key, nullptr, nullptr, &type, data, &size);
    ::RegCloseKey(key);
    if (r != ERROR_SUCCESS) return FALSE;
    CString value(reinterpret_cast<LPCWSTR>(data));
    const CString tail(u"windows classic.theme");
    // The value is compared by its ending and without regard to case, so the folder in front of
    // the theme's file name does not matter.
    value.MakeLower();
    return BOOL(value.GetLength() >= tail.GetLength() && value.Right(tail.GetLength()) == tail);
  }();
  return classic;
}

// An exact match on WinXP: for every other shell value GetMenuDrawMode returns the original mode.
BOOL BCMenu::IsWinXPLuna() { return g_Shell == WinXP && !IsWindowsClassicTheme(); }

BOOL BCMenu::IsNewShell() { return g_Shell >= Win95; }

UINT BCMenu::GetMenuDrawMode() { return IsWinXPLuna() ? xp_drawmode : original_drawmode; }

BOOL BCMenu::GetSelectDisableMode() { return IsLunaMenuStyle() ? xp_select_disabled : original_select_disabled; }

BOOL BCMenu::EffectiveXP3D() { return IsLunaMenuStyle() && xp_draw_3D_bitmaps; }

BOOL BCMenu::IsMenu(HMENU submenu) {
  if (!submenu) return FALSE;
  for (INT_PTR i = 0; i < m_AllSubMenus.GetSize(); ++i)
    if (m_AllSubMenus[i] == submenu) return TRUE;
  return FALSE;
}

COLORREF BCMenu::LightenColor(COLORREF col, double factor) {
  if (factor <= 0.0 || factor > 1.0) return col;
  // Moves each channel towards 255 by the given share: 100 with factor 0.5 becomes 177. Factors
  // outside the range above 0 up to 1 return the colour unchanged.
  auto ch = [&](BYTE c) { return BYTE(factor * (255 - c) + c); };
  return RGB(ch(GetRValue(col)), ch(GetGValue(col)), ch(GetBValue(col)));
}

COLORREF BCMenu::DarkenColor(COLORREF col, double factor) {
  if (factor <= 0.0 || factor > 1.0) return col;
  // Moves each channel towards 0 by the given share: 200 with factor 0.25 becomes 150.
  auto ch = [&](BYTE c) { return BYTE(c - factor * c); };
  return RGB(ch(GetRValue(col)), ch(GetGValue(col)), ch(GetBValue(col)));
}

// ---- building -----------------------------------------------------------------------------------------

BCMenu* BCMenu::NewSubMenu() {
  auto* sub = new BCMenu;
  sub->CreatePopupMenu();
  sub->m_nCheckmarkNormalBmp = m_nCheckmarkNormalBmp;
  sub->m_nCheckmarkSelectedBmp = m_nCheckmarkSelectedBmp;
  // The submenu uses this menu's check-mark list instead of loading its own, and the flag below
  // records that the list is shared.
  sub->m_pCheckmarkImages = m_pCheckmarkImages;
  sub->m_bCheckmarkImagesShared = TRUE;
  return sub;
}

void BCMenu::FilePicture(BCMenuData* mdata, UINT_PTR nID, int nIconNormal) {
  // A negative icon id brings no new picture: the record gets whatever GlobalImageListOffset
  // returns for the command.
  if (nIconNormal < 0) {
    mdata->m_nGlobalImageIndex = GlobalImageListOffset(int(nID));
    return;
  }
  int xoffset = 0;
  // The call takes xoffset by reference, and that value then selects the picture within the
  // bitmap. The local list serves only to carry the bitmap to the class-wide store.
  LoadFromToolBar(UINT(nID), UINT(nIconNormal), xoffset);
  CImageList bitmap;
  bitmap.Create(m_nIconX, m_nIconY, ILC_COLORDDB | ILC_MASK, 1, 1);
  if (AddBitmapToImageList(&bitmap, UINT(nIconNormal)))
    mdata->m_nGlobalImageIndex = AddToGlobalImageList(&bitmap, xoffset, int(nID));
}

BCMenuData* BCMenu::NewAppendRecord(LPCWSTR lpstrText, UINT& nFlags, UINT_PTR nID) {
  // A command id of 0 means a separator, which keeps none of the caller's flags but MF_BYPOSITION.
  // The flags are passed by reference, so the caller files the corrected ones.
  if (!nID)
    nFlags = MF_SEPARATOR | MF_OWNERDRAW | (nFlags & MF_BYPOSITION);
  else
    nFlags |= MF_OWNERDRAW;
  // For a popup the id is really the submenu's handle. It goes into the class-wide list and into
  // this menu's own list.
  if (nFlags & MF_POPUP) {
    m_AllSubMenus.Add(reinterpret_cast<HMENU>(nID));
    m_SubMenuList.Add(reinterpret_cast<HMENU>(nID));
  }
  auto* mdata = new BCMenuData;
  // The record is added at the end, just as the system item will be. Searches by text and
  // EveryOccurrence rely on record i describing the item at position i.
  m_ItemDataList.Add(mdata);
  mdata->SetWideString(lpstrText);
  return mdata;
}

BOOL BCMenu::AppendODMenuWMain(LPCWSTR lpstrText, UINT nFlags, UINT_PTR nID, int nIconNormal) {
  BCMenuData* mdata = NewAppendRecord(lpstrText, nFlags, nID);
  FilePicture(mdata, nID, nIconNormal);
  mdata->m_nItemFlags = nFlags;
  mdata->m_nCommandId = nID;
  // For an owner-drawn item Windows stores this pointer as item data and does not read it as text,
  // so the record has to live as long as the item.
  const BOOL r = CMenu::AppendMenu(nFlags, nID, reinterpret_cast<LPCTSTR>(mdata));
  if (m_bTopLevelPlain) RemoveTopLevelOwnerDraw();
  return r;
}

BOOL BCMenu::AppendODMenuAMain(const char* lpstrText, UINT nFlags, UINT_PTR nID, int nIconNormal) {
  if (!lpstrText) return AppendODMenuWMain(nullptr, nFlags, nID, nIconNormal);
  return AppendODMenuWMain(Wide(lpstrText).c_str(), nFlags, nID, nIconNormal);
}

BOOL BCMenu::AppendODMenuWMain(LPCWSTR lpstrText, UINT nFlags, UINT_PTR nID, CImageList* il, int xoffset) {
  BCMenuData* mdata = NewAppendRecord(lpstrText, nFlags, nID);
  if (il) {
    // Here the picture goes into a list that the record owns, as its image 0, and not into the
    // class-wide store as in the overload with an icon id.
    mdata->m_nIconId = 0;
    mdata->m_nImageIndex = 0;
    mdata->m_pImageList = new CImageList;
    if (!ImageListDuplicate(il, xoffset, mdata->m_pImageList)) {
      // A failed copy leaves the item without a picture, but the item itself is still appended.
      delete mdata->m_pImageList;
      mdata->m_pImageList = nullptr;
      mdata->m_nIconId = mdata->m_nImageIndex = -1;
    }
  }
  mdata->m_nItemFlags = nFlags;
  mdata->m_nCommandId = nID;
  return CMenu::AppendMenu(nFlags, nID, reinterpret_cast<LPCTSTR>(mdata));
}

BOOL BCMenu::AppendODMenuAMain(const char* lpstrText, UINT nFlags, UINT_PTR nID, CImageList* il, int xoffset) {
  if (!lpstrText) return AppendODMenuWMain(nullptr, nFlags, nID, il, xoffset);
  return AppendODMenuWMain(Wide(lpstrText).c_str(), nFlags, nID, il, xoffset);
}

namespace {

// A picture list of one bitmap, masked with the menu's transparent colour.
struct BitmapList {
  CImageList list;
  BitmapList(CBitmap* bmp, int cx, int cy, COLORREF mask) {
    list.Create(cx, cy, ILC_COLORDDB | ILC_MASK, 1, 1);
    list.Add(bmp, mask);
  }
};

}  // namespace

BOOL BCMenu::AppendMenuWMain(UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszNewItem, CBitmap* bmp) {
  // Without a bitmap the image-list overload is called with a null list, so the item gets no
  // picture.
  if (!bmp) return AppendODMenuWMain(lpszNewItem, nFlags, nIDNewItem, nullptr, 0);
  // Pixels in the chosen background colour, or in the button face colour if none was chosen,
  // become transparent. The list exists only for the duration of this call.
  BitmapList temp(bmp, m_nIconX, m_nIconY,
                  m_bBitmapBackground ? m_clrBitmapBackground : ::GetSysColor(COLOR_BTNFACE));
  return AppendODMenuWMain(lpszNewItem, nFlags, nIDNewItem, &temp.list, 0);
}

BOOL BCMenu::AppendMenuAMain(UINT nFlags, UINT_PTR nIDNewItem, const char* lpszNewItem, CBitmap* bmp) {
  if (!lpszNewItem) return AppendMenuWMain(nFlags, nIDNewItem, nullptr, bmp);
  return AppendMenuWMain(nFlags, nIDNewItem, Wide(lpszNewItem).c_str(), bmp);
}

BOOL BCMenu::InsertODMenuWMain(UINT nPosition, LPCWSTR lpstrText, UINT nFlags, UINT_PTR nID, int nIconNormal) {
  // Without MF_BYPOSITION the position is a command id. The menu that holds it may be a submenu,
  // so the call is repeated there with the position found. An unknown command returns FALSE before
  // any record is made.
  if (!(nFlags & MF_BYPOSITION)) {
    int loc = -1;
    BCMenu* holder = FindMenuOption(int(nPosition), loc);
    if (!holder || loc < 0) return FALSE;
    return holder->InsertODMenuWMain(UINT(loc), lpstrText, nFlags | MF_BYPOSITION, nID, nIconNormal);
  }
  if (!nID)
    nFlags = MF_SEPARATOR | MF_BYPOSITION | MF_OWNERDRAW;
  else
    nFlags |= MF_OWNERDRAW;
  const int count = int(GetMenuItemCount());
  // A position of -1 or past the end appends: 9 in a menu of 5 items becomes 5. The lower bound
  // covers a count of -1, which Windows gives for an invalid menu.
  if (nPosition == UINT(-1) || int(nPosition) > count) nPosition = UINT(std::max(count, 0));
  int menustart = 0;
  if (nFlags & MF_POPUP) {
    if (m_bTopLevelPlain) {
      menustart = GetMenuStart();
      // A popup placed in front of the menu start needs no shift of its record index.
      if (int(nPosition) < menustart) menustart = 0;
    }
    m_AllSubMenus.Add(reinterpret_cast<HMENU>(nID));
    // This list holds submenus only and is usually shorter than the menu: position 4 with two
    // submenus known inserts at 2.
    m_SubMenuList.InsertAt(std::min<INT_PTR>(INT_PTR(nPosition), m_SubMenuList.GetSize()),
                           reinterpret_cast<HMENU>(nID));
  }
  auto* mdata = new BCMenuData;
  // The record index leaves out the items before the menu start: with a start of 1, position 3
  // goes to record 2. The clamp keeps the index within the list.
  const INT_PTR at = std::clamp<INT_PTR>(INT_PTR(nPosition) - menustart, 0, m_ItemDataList.GetSize());
  m_ItemDataList.InsertAt(at, mdata);
  mdata->SetWideString(lpstrText);
  FilePicture(mdata, nID, nIconNormal);
  mdata->m_nItemFlags = nFlags;
  mdata->m_nCommandId = nID;
  const BOOL r = CMenu::InsertMenu(nPosition, nFlags, nID, reinterpret_cast<LPCTSTR>(mdata));
  if (m_bTopLevelPlain) RemoveTopLevelOwnerDraw();
  return r;
}

BOOL BCMenu::InsertODMenuAMain(UINT nPosition, const char* lpstrText, UINT nFlags, UINT_PTR nID, int nIconNormal) {
  if (!lpstrText) return InsertODMenuWMain(nPosition, nullptr, nFlags, nID, nIconNormal);
  return InsertODMenuWMain(nPosition, Wide(lpstrText).c_str(), nFlags, nID, nIconNormal);
}

BOOL BCMenu::InsertODMenuWMain(UINT nPosition, LPCWSTR lpstrText, UINT nFlags, UINT_PTR nID, CImageList* il,
                               int xoffset) {
  if (!(nFlags & MF_BYPOSITION)) {
    int loc = -1;
    BCMenu* holder = FindMenuOption(int(nPosition), loc);
    if (!holder || loc < 0) return FALSE;
    return holder->InsertODMenuWMain(UINT(loc), lpstrText, nFlags | MF_BYPOSITION, nID, il, xoffset);
  }
  if (!nID)
    nFlags = MF_SEPARATOR | MF_BYPOSITION | MF_OWNERDRAW;
  else
    nFlags |= MF_OWNERDRAW;
  const int count = int(GetMenuItemCount());
  if (nPosition == UINT(-1) || int(nPosition) > count) nPosition = UINT(std::max(count, 0));
  if (nFlags & MF_POPUP) {
    m_AllSubMenus.Add(reinterpret_cast<HMENU>(nID));
    m_SubMenuList.InsertAt(std::min<INT_PTR>(INT_PTR(nPosition), m_SubMenuList.GetSize()),
                           reinterpret_cast<HMENU>(nID));
  }
  auto* mdata = new BCMenuData;
  m_ItemDataList.InsertAt(std::min<INT_PTR>(INT_PTR(nPosition), m_ItemDataList.GetSize()), mdata);
  mdata->SetWideString(lpstrText);
  // Unlike the append overload, this one files the picture in the class-wide store, under the
  // command id.
  if (il) mdata->m_nGlobalImageIndex = AddToGlobalImageList(il, xoffset, int(nID));
  mdata->m_nItemFlags = nFlags;
  mdata->m_nCommandId = nID;
  return CMenu::InsertMenu(nPosition, nFlags, nID, reinterpret_cast<LPCTSTR>(mdata));
}

BOOL BCMenu::InsertODMenuAMain(UINT nPosition, const char* lpstrText, UINT nFlags, UINT_PTR nID, CImageList* il,
                               int xoffset) {
  if (!lpstrText) return InsertODMenuWMain(nPosition, nullptr, nFlags, nID, il, xoffset);
  return InsertODMenuWMain(nPosition, Wide(lpstrText).c_str(), nFlags, nID, il, xoffset);
}

BOOL BCMenu::InsertMenuWMain(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszNewItem, CBitmap* bmp) {
  if (!bmp) return InsertODMenuWMain(nPosition, lpszNewItem, nFlags, nIDNewItem, nullptr, 0);
  BitmapList temp(bmp, m_nIconX, m_nIconY,
                  m_bBitmapBackground ? m_clrBitmapBackground : ::GetSysColor(COLOR_BTNFACE));
  return InsertODMenuWMain(nPosition, lpszNewItem, nFlags, nIDNewItem, &temp.list, 0);
}

BCMenu* BCMenu::AppendODPopupMenuWMain(LPCWSTR lpstrText) {
  BCMenu* sub = NewSubMenu();
  // The submenu is attached while still empty; the caller fills it through the returned pointer.
  AppendODMenuWMain(lpstrText, MF_POPUP, reinterpret_cast<UINT_PTR>(sub->m_hMenu), -1);
  return sub;
}

BCMenu* BCMenu::AppendODPopupMenuAMain(const char* lpstrText) {
  if (!lpstrText) return AppendODPopupMenuWMain(nullptr);
  return AppendODPopupMenuWMain(Wide(lpstrText).c_str());
}

// ---- modifying ----------------------------------------------------------------------------------------

namespace {

// Every occurrence of the command in the tree; edit changes each record,
// and each position gets its own record as item data (a modify by command
// would give the last record to the first occurrence only).
template <class F>
BOOL EveryOccurrence(BCMenu* self, UINT_PTR nID, F edit) {
  // Pairs of menu and position already edited. The search skips them, which is what lets the loop
  // below move on and come to an end.
  CArray<BCMenu*, BCMenu*> subs;
  CArray<int, int&> locs;
  int loc = -1;
  BCMenu* holder = self->FindMenuOption(int(nID), loc);
  // No menu in the tree reports the command. A fresh record is made, and the result is what
  // Windows answers to a change by command id.
  if (!holder) {
    auto* mdata = new BCMenuData;
    self->m_ItemDataList.Add(mdata);
    edit(mdata);
    mdata->m_nItemFlags = (mdata->m_nItemFlags & ~UINT(MF_BYPOSITION)) | MF_OWNERDRAW;
    mdata->m_nCommandId = nID;
    return self->CMenu::ModifyMenu(UINT(nID), mdata->m_nItemFlags, nID, reinterpret_cast<LPCTSTR>(mdata));
  }
  BOOL result = TRUE;
  while (holder) {
    BCMenuData* mdata = nullptr;
    // A position without a record gets a new one, added at the end of the holder's list.
    if (loc >= 0 && loc < holder->m_ItemDataList.GetSize()) {
      mdata = holder->m_ItemDataList[loc];
    } else {
      mdata = new BCMenuData;
      holder->m_ItemDataList.Add(mdata);
    }
    edit(mdata);
    // MF_BYPOSITION belongs to the call and not to the item, so it is kept out of the stored flags
    // and added only for ModifyMenuW.
    mdata->m_nItemFlags = (mdata->m_nItemFlags & ~UINT(MF_BYPOSITION)) | MF_OWNERDRAW;
    mdata->m_nCommandId = nID;
    // One failed change makes the result FALSE, but the remaining occurrences are still edited.
    if (!::ModifyMenuW(holder->m_hMenu, UINT(loc), mdata->m_nItemFlags | MF_BYPOSITION, nID,
                       reinterpret_cast<LPCWSTR>(mdata)))
      result = FALSE;
    subs.Add(holder);
    locs.Add(loc);
    holder = self->FindAnotherMenuOption(int(nID), loc, subs, locs);
  }
  return result;
}

}  // namespace

BOOL BCMenu::ModifyODMenuWMain(LPCWSTR lpstrText, UINT_PTR nID, int nIconNormal) {
  return EveryOccurrence(this, nID, [&](BCMenuData* mdata) {
    // A null text means that the present text stays, so a picture can be changed alone.
    if (lpstrText) mdata->SetWideString(lpstrText);
    mdata->m_nIconId = -1;
    mdata->m_nImageIndex = -1;
    if (nIconNormal < 0) {
      mdata->m_nGlobalImageIndex = GlobalImageListOffset(int(nID));
      return;
    }
    // The private list goes first, since FilePicture puts the new picture into the class-wide
    // store.
    delete mdata->m_pImageList;
    mdata->m_pImageList = nullptr;
    FilePicture(mdata, nID, nIconNormal);
  });
}

BOOL BCMenu::ModifyODMenuAMain(const char* lpstrText, UINT_PTR nID, int nIconNormal) {
  if (!lpstrText) return ModifyODMenuWMain(nullptr, nID, nIconNormal);
  return ModifyODMenuWMain(Wide(lpstrText).c_str(), nID, nIconNormal);
}

BOOL BCMenu::ModifyODMenuWMain(LPCWSTR lpstrText, UINT_PTR nID, CImageList* il, int xoffset) {
  // the picture is filed once; every record points at it
  int global = -1;
  if (il) global = AddToGlobalImageList(il, xoffset, int(nID));
  return EveryOccurrence(this, nID, [&](BCMenuData* mdata) {
    if (lpstrText) mdata->SetWideString(lpstrText);
    mdata->m_nIconId = -1;
    mdata->m_nImageIndex = -1;
    if (il) {
      delete mdata->m_pImageList;
      mdata->m_pImageList = nullptr;
      mdata->m_nGlobalImageIndex = global;
    } else {
      // Without a new picture the index is looked up again by command id, and a private list stays
      // in place.
      mdata->m_nGlobalImageIndex = GlobalImageListOffset(int(nID));
    }
  });
}

BOOL BCMenu::ModifyODMenuAMain(const char* lpstrText, UINT_PTR nID, CImageList* il, int xoffset) {
  if (!lpstrText) return ModifyODMenuWMain(nullptr, nID, il, xoffset);
  return ModifyODMenuWMain(Wide(lpstrText).c_str(), nID, il, xoffset);
}

BOOL BCMenu::ModifyODMenuWMain(LPCWSTR lpstrText, UINT_PTR nID, CBitmap* bmp) {
  if (!bmp) return ModifyODMenuWMain(lpstrText, nID, static_cast<CImageList*>(nullptr), 0);
  BitmapList temp(bmp, m_nIconX, m_nIconY,
                  m_bBitmapBackground ? m_clrBitmapBackground : ::GetSysColor(COLOR_BTNFACE));
  return ModifyODMenuWMain(lpstrText, nID, &temp.list, 0);
}

BOOL BCMenu::ModifyODMenuAMain(const char* lpstrText, UINT_PTR nID, CBitmap* bmp) {
  if (!lpstrText) return ModifyODMenuWMain(nullptr, nID, bmp);
  return ModifyODMenuWMain(Wide(lpstrText).c_str(), nID, bmp);
}

BOOL BCMenu::ModifyODMenuWMain(LPCWSTR lpstrText, UINT_PTR nID, COLORREF fill, COLORREF border, int hatchstyle,
                               CSize* pSize) {
  CWnd* wnd = AfxGetMainWnd();
  // The window only supplies a DC for making the bitmap, so the desktop will do before there is a
  // main window.
  if (!wnd) wnd = CWnd::GetDesktopWindow();
  CDC* pDC = wnd ? wnd->GetDC() : nullptr;
  if (!pDC) return FALSE;
  const CSize icon(m_nIconX, m_nIconY);
  CBitmap bmp;
  // Without a size of its own the colour patch fills the whole icon.
  ColorBitmap(pDC, bmp, pSize ? *pSize : icon, icon, fill, border, hatchstyle);
  wnd->ReleaseDC(pDC);
  return ModifyODMenuWMain(lpstrText, nID, &bmp);
}

BOOL BCMenu::ModifyODMenuAMain(const char* lpstrText, UINT_PTR nID, COLORREF fill, COLORREF border, int hatchstyle,
                               CSize* pSize) {
  if (!lpstrText) return ModifyODMenuWMain(nullptr, nID, fill, border, hatchstyle, pSize);
  return ModifyODMenuWMain(Wide(lpstrText).c_str(), nID, fill, border, hatchstyle, pSize);
}

BOOL BCMenu::ModifyODMenuWMain(LPCWSTR lpstrText, LPCWSTR OptionText, int nIconNormal) {
  // Only the first item with this text is changed, unlike the overloads by command id. Windows
  // already holds the record's pointer, so no call to modify the menu is needed.
  BCMenuData* mdata = FindMenuOption(OptionText);
  if (!mdata) return FALSE;
  if (lpstrText) mdata->SetWideString(lpstrText);
  mdata->m_nIconId = nIconNormal;
  mdata->m_nImageIndex = -1;
  if (nIconNormal >= 0) {
    mdata->m_nImageIndex = 0;
    // An existing list object is emptied and created anew, so that it takes the present icon size
    // and holds only the new picture.
    if (mdata->m_pImageList)
      mdata->m_pImageList->DeleteImageList();
    else
      mdata->m_pImageList = new CImageList;
    mdata->m_pImageList->Create(m_nIconX, m_nIconY, ILC_COLORDDB | ILC_MASK, 1, 1);
    // If the bitmap cannot be added the item loses its picture, yet the result is still TRUE
    // because the item was found.
    if (!AddBitmapToImageList(mdata->m_pImageList, UINT(nIconNormal))) {
      delete mdata->m_pImageList;
      mdata->m_pImageList = nullptr;
      mdata->m_nIconId = mdata->m_nImageIndex = -1;
    }
  }
  return TRUE;
}

BOOL BCMenu::ModifyODMenuAMain(const char* lpstrText, const char* OptionText, int nIconNormal) {
  if (!OptionText) return FALSE;
  // Kept in a local so that its characters stay valid throughout the call below.
  const std::u16string option = Wide(OptionText);
  if (!lpstrText) return ModifyODMenuWMain(nullptr, option.c_str(), nIconNormal);
  return ModifyODMenuWMain(Wide(lpstrText).c_str(), option.c_str(), nIconNormal);
}

void BCMenu::LoadCheckmarkBitmap(int unselect, int select) {
  // Both pictures are needed; if either id is missing the present check marks remain.
  if (unselect <= 0 || select <= 0) return;
  m_nCheckmarkSelectedBmp = select;
  m_nCheckmarkNormalBmp = unselect;
  LoadCheckmarkList(m_pCheckmarkImages, m_bCheckmarkImagesShared, m_nIconX, m_nIconY, UINT(unselect), UINT(select),
                    [this](CImageList* pList, UINT nId) { return AddBitmapToImageList(pList, nId); });
}

// ---- searching ----------------------------------------------------------------------------------------

BCMenu* BCMenu::FindOption(int nId, int& nLoc, CArray<BCMenu*, BCMenu*>* subs, CArray<int, int&>* locs) {
  // Searches depth first in menu order, a submenu's items before whatever follows it. The location
  // stays -1 unless something is found, and it counts within the returned menu, not within this
  // one.
  nLoc = -1;
  if (!::IsMenu(m_hMenu)) return nullptr;
  const int n = ::GetMenuItemCount(m_hMenu);
  for (int i = 0; i < n; ++i) {
    if (BCMenu* sub = BCMenuOf(::GetSubMenu(m_hMenu, i))) {
      // A menu that contains itself would otherwise recurse without end.
      if (sub == this) continue;
      int loc = -1;
      if (BCMenu* found = sub->FindOption(nId, loc, subs, locs)) {
        nLoc = loc;
        return found;
      }
      // An item that opens a BCMenu is never a match itself; only the commands inside it are.
      continue;
    }
    if (int(::GetMenuItemID(m_hMenu, i)) != nId) continue;
    bool visited = false;
    // Menu and position are compared together, so the same command at positions 2 and 5 of one
    // menu counts as two occurrences.
    if (subs && locs)
      for (INT_PTR k = 0; k < subs->GetSize() && !visited; ++k) visited = (*subs)[k] == this && (*locs)[k] == i;
    if (visited) continue;
    nLoc = i;
    return this;
  }
  return nullptr;
}

BCMenu* BCMenu::FindMenuOption(int nId, int& nLoc) { return FindOption(nId, nLoc, nullptr, nullptr); }

BCMenu* BCMenu::FindAnotherMenuOption(int nId, int& nLoc, CArray<BCMenu*, BCMenu*>& bcsubs,
                                      CArray<int, int&>& bclocs) {
  return FindOption(nId, nLoc, &bcsubs, &bclocs);
}

BCMenuData* BCMenu::FindMenuOption(LPCWSTR lpstrText) {
  if (!lpstrText || !::IsMenu(m_hMenu)) return nullptr;
  const int n = ::GetMenuItemCount(m_hMenu);
  // Both limits are needed, because the system menu and the record list can differ in length.
  for (int i = 0; i < n && i < m_ItemDataList.GetSize(); ++i) {
    if (BCMenu* sub = BCMenuOf(::GetSubMenu(m_hMenu, i)); sub && sub != this) {
      // The submenu's contents are searched before its own caption, so an inner item with the same
      // text wins.
      if (BCMenuData* found = sub->FindMenuOption(lpstrText)) return found;
    }
    if (SameText(m_ItemDataList[i]->GetWideString(), lpstrText)) return m_ItemDataList[i];
  }
  return nullptr;
}

BCMenuData* BCMenu::FindMenuItem(UINT nId) {
  // This menu's records come first, compared by their stored id without asking Windows; the search
  // through the submenus follows only if none fits.
  for (INT_PTR i = 0; i < m_ItemDataList.GetSize(); ++i)
    if (m_ItemDataList[i]->m_nCommandId == nId) return m_ItemDataList[i];
  int loc = -1;
  BCMenu* holder = FindMenuOption(int(nId), loc);
  // The position comes from the system menu, so it is checked against the record list before use.
  // The record returned still belongs to that list.
  if (holder && loc >= 0 && loc < holder->m_ItemDataList.GetSize()) return holder->m_ItemDataList[loc];
  return nullptr;
}
