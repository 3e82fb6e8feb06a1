// CNewMenu: finding commands in the menu tree, appending, inserting,
// changing and removing owner-drawn items, and binding tool-bar images.
#include "NewMenu.h"
#include "MenuSystem.h"

#include <algorithm>

namespace {

// The id of a position: a pop-up's is its sub-menu handle.
UINT ItemId(HMENU h, int pos) {
  if (HMENU sub = ::GetSubMenu(h, pos)) return UINT(reinterpret_cast<UINT_PTR>(sub));
  return ::GetMenuItemID(h, pos);
}

int Count(HMENU h) { return std::max(::GetMenuItemCount(h), 0); }

CString SystemText(HMENU h, UINT pos) {
  CString s;
  WCHAR buf[512] = {};
  if (::GetMenuStringW(h, pos, buf, 512, MF_BYPOSITION) > 0) s = buf;
  return s;
}

// True when an item of the menu is drawn by its owner already (its records
// belong to some other object).
bool HasOwnerDrawnItems(HMENU h) {
  for (int i = 0; i < Count(h); ++i) {
    MENUITEMINFO mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE;
    if (::GetMenuItemInfoW(h, UINT(i), TRUE, &mii) && (mii.fType & MFT_OWNERDRAW)) return true;
  }
  return false;
}

void GrowIconSize(CNewMenu* menu, CNewMenuIcons* icons) {
  const CSize sz = icons->GetIconSize();
  menu->m_nIconX = std::max(menu->m_nIconX, int(sz.cx));
  menu->m_nIconY = std::max(menu->m_nIconY, int(sz.cy));
}

// Holds one reference on an icon list for the length of a call.
struct IconHold {
  CNewMenuIcons* p;
  explicit IconHold(CNewMenuIcons* icons) : p(icons) {
    if (p) p->AddRef();
  }
  ~IconHold() {
    if (p) p->Release();
  }
  IconHold(const IconHold&) = delete;
  IconHold& operator=(const IconHold&) = delete;
};

}  // namespace

// ---- search -------------------------------------------------------------------------------------------

CNewMenu* CNewMenu::FindMenuOption(int nId, int& nLoc) {
  return FindAnotherMenuOption(nId, nLoc, nullptr, nullptr);
}

CNewMenu* CNewMenu::FindAnotherMenuOption(int nId, int& nLoc, CArray<CNewMenu*, CNewMenu*>& newSubs,
                                          CArray<int, int&>& newLocs) {
  return FindAnotherMenuOption(nId, nLoc, &newSubs, &newLocs);
}

CNewMenu* CNewMenu::FindAnotherMenuOption(int nId, int& nLoc, CArray<CNewMenu*, CNewMenu*>* pSubs,
                                          CArray<int, int&>* pLocs) {
  nLoc = -1;
  if (!::IsMenu(m_hMenu)) return nullptr;
  const int n = Count(m_hMenu);
  for (int i = 0; i < n; ++i) {
    if (CNewMenu* sub = NewMenuOf(::GetSubMenu(m_hMenu, i))) {
      if (sub != this) {
        int loc = -1;
        if (CNewMenu* found = sub->FindAnotherMenuOption(nId, loc, pSubs, pLocs)) {
          nLoc = loc;
          return found;
        }
      }
      continue;
    }
    if (ItemId(m_hMenu, i) != UINT(nId)) continue;
    bool seen = false;
    if (pSubs && pLocs)
      for (INT_PTR k = 0; k < pSubs->GetSize() && k < pLocs->GetSize(); ++k)
        if ((*pSubs)[k] == this && (*pLocs)[k] == i) seen = true;
    if (seen) continue;
    nLoc = i;
    return this;
  }
  return nullptr;
}

CNewMenu* CNewMenu::FindMenuOption(LPCTSTR lpstrText, int& nLoc) {
  nLoc = -1;
  if (!lpstrText) return nullptr;
  for (INT_PTR i = 0; i < m_ItemDataList.GetSize(); ++i)
    if (m_ItemDataList[i]->m_strText == lpstrText) {
      nLoc = int(i);
      return this;
    }
  const int n = Count(m_hMenu);
  for (int i = 0; i < n; ++i)
    if (CNewMenu* sub = NewMenuOf(::GetSubMenu(m_hMenu, i)))
      if (sub != this)
        if (CNewMenu* found = sub->FindMenuOption(lpstrText, nLoc)) return found;
  return nullptr;
}

CNewMenuItemData* CNewMenu::FindMenuItem(UINT nId) {
  for (CNewMenuItemData* d : m_ItemDataList)
    if (d->m_nCommandId == nId) return d;
  int loc = -1;
  CNewMenu* holder = FindMenuOption(int(nId), loc);
  if (!holder || holder == this) return nullptr;
  return holder->FindMenuItem(nId);
}

CNewMenuItemData* CNewMenu::CheckMenuItemData(ULONG_PTR nItemData) const {
  for (CNewMenuItemData* d : m_ItemDataList)
    if (reinterpret_cast<ULONG_PTR>(d) == nItemData) return d;
  return nullptr;
}

int CNewMenu::GetMenuPosition(LPCTSTR pText) {
  if (!pText) return -1;
  const int n = Count(m_hMenu);
  bool allPopups = n > 0;
  for (int i = 0; i < n; ++i)
    if (!::GetSubMenu(m_hMenu, i)) allPopups = false;
  if (allPopups) return -1;
  for (INT_PTR i = 0; i < m_ItemDataList.GetSize(); ++i)
    if (m_ItemDataList[i]->m_strText == pText) return int(i);
  return -1;
}

CMenu* CNewMenu::GetSubMenu(LPCTSTR lpszSubMenuName) const {
  if (!lpszSubMenuName) return nullptr;
  const int n = Count(m_hMenu);
  for (int i = 0; i < n; ++i) {
    MENUITEMINFO mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_DATA;
    ::GetMenuItemInfoW(m_hMenu, UINT(i), TRUE, &mii);
    CString text;
    if (CNewMenuItemData* d = CheckMenuItemData(mii.dwItemData))
      text = d->GetString(nullptr);
    else
      text = SystemText(m_hMenu, UINT(i));
    if (text == lpszSubMenuName) return CMenu::FromHandle(::GetSubMenu(m_hMenu, i));
  }
  return nullptr;
}

int CNewMenu::GetSubItemPosFromCommand(int nId) const {
  const int n = Count(m_hMenu);
  for (int i = 0; i < n; ++i)
    if (ItemId(m_hMenu, i) == UINT(nId)) return i;
  return -1;
}

CMenu* CNewMenu::GetSubMenuFromCommand(int nId) const {
  const int pos = GetSubItemPosFromCommand(nId);
  return pos < 0 ? nullptr : CMenu::FromHandle(::GetSubMenu(m_hMenu, pos));
}

BOOL CNewMenu::GetMenuText(UINT id, CString& string, UINT nFlags) {
  if (!(nFlags & MF_BYPOSITION)) {
    int loc = -1;
    CNewMenu* holder = FindMenuOption(int(id), loc);
    return holder ? holder->GetMenuText(UINT(loc), string, MF_BYPOSITION) : FALSE;
  }
  if (INT_PTR(id) >= m_ItemDataList.GetSize()) return FALSE;
  string = m_ItemDataList[INT_PTR(id)]->GetString(m_bDrawAccelerators ? m_hAccelerator : nullptr);
  return TRUE;
}

// ---- sub-menus ---------------------------------------------------------------------------------------

void CNewMenu::LinkPopup(UINT nFlags, UINT_PTR nID) {
  if (!(nFlags & MF_POPUP)) return;
  if (CNewMenu* sub = NewMenuOf(reinterpret_cast<HMENU>(nID))) sub->m_hParentMenu = m_hMenu;
}

void CNewMenu::AdoptPopup(HMENU hSub) {
  if (CNewMenu* sub = NewMenuOf(hSub)) {
    sub->m_hParentMenu = m_hMenu;
    // the plain sub-menus built into it are drawn as it is too (所有指标's groups)
    for (int i = 0; i < ::GetMenuItemCount(hSub); ++i)
      if (HMENU inner = ::GetSubMenu(hSub, i); inner && inner != hSub && inner != m_hMenu) sub->AdoptPopup(inner);
    return;
  }
  // a plain sub-menu no object keeps: drawn as this menu is, owned by it
  if (!hSub || hSub == m_hMenu || !::IsMenu(hSub) || CMenu::FromHandlePermanent(hSub) || HasOwnerDrawnItems(hSub))
    return;
  auto* sub = new CNewMenu(m_hMenu);
  if (!sub->Attach(hSub)) {
    delete sub;
    return;
  }
  sub->m_nCheckmarkSelectedBmp = m_nCheckmarkSelectedBmp;
  sub->m_nCheckmarkNormalBmp = m_nCheckmarkNormalBmp;
  sub->m_pCheckmarkImages = m_pCheckmarkImages;
  sub->m_bCheckmarkImagesShared = TRUE;
  m_SubMenuList.Add(hSub);
  // its items (and its own sub-menus) become records, their texts as given
  sub->SynchronizeMenu(false);
}

// ---- adding items -----------------------------------------------------------------------------------

namespace {

CNewMenuItemData* NewRecord(CNewMenu* menu, LPCTSTR text, UINT nFlags, UINT_PTR nID, CNewMenuIcons* pIcons,
                            int nIndex) {
  auto* d = new CNewMenuItemData;
  if (text) d->m_strText = text;
  d->m_nItemFlags = nFlags;
  d->m_nCommandId = nID;
  if (pIcons && nIndex >= 0) {
    d->SetIcons(pIcons);
    d->m_nImageIndex = nIndex;
    GrowIconSize(menu, pIcons);
  } else {
    d->SetIcons(pIcons);
  }
  return d;
}

}  // namespace

BOOL CNewMenu::AppendODMenu(LPCTSTR lpstrText, UINT nFlags, UINT_PTR nID, CNewMenuIcons* pIcons, int nIndex) {
  if (!nID)
    nFlags = (nFlags & MF_BYPOSITION) | MF_SEPARATOR | MF_OWNERDRAW;
  else
    nFlags |= MF_OWNERDRAW;
  LinkPopup(nFlags, nID);
  CNewMenuItemData* d = NewRecord(this, lpstrText, nFlags, nID, pIcons, nIndex);
  m_ItemDataList.Add(d);
  if (!CMenu::AppendMenu(nFlags & ~MF_OWNERDRAW, nID, lpstrText)) return FALSE;
  return CMenu::ModifyMenu(UINT(Count(m_hMenu) - 1), nFlags | MF_BYPOSITION, nID, reinterpret_cast<LPCTSTR>(d));
}

BOOL CNewMenu::AppendODMenu(LPCTSTR lpstrText, UINT nFlags, UINT_PTR nID, CImageList* pil, int xoffset) {
  int index = -1;
  IconHold hold(GetMenuIcon(index, UINT(nID), pil, xoffset));
  return AppendODMenu(lpstrText, nFlags, nID, hold.p, index);
}

BOOL CNewMenu::AppendODMenu(LPCTSTR lpstrText, UINT nFlags, UINT_PTR nID, CBitmap* pBmp) {
  int index = -1;
  IconHold hold(GetMenuIcon(index, pBmp));
  return AppendODMenu(lpstrText, nFlags, nID, hold.p, index);
}

BOOL CNewMenu::AppendODMenu(LPCTSTR lpstrText, UINT nFlags, UINT_PTR nID, int) {
  return AppendODMenu(lpstrText, nFlags, nID, static_cast<CImageList*>(nullptr), -1);
}

BOOL CNewMenu::InsertODMenu(UINT nPosition, LPCTSTR lpstrText, UINT nFlags, UINT_PTR nID, CNewMenuIcons* pIcons,
                            int nIndex) {
  if (!(nFlags & MF_BYPOSITION)) {
    int loc = -1;
    CNewMenu* holder = FindMenuOption(int(nPosition), loc);
    if (!holder) return FALSE;
    return holder->InsertODMenu(UINT(loc), lpstrText, nFlags | MF_BYPOSITION, nID, pIcons, nIndex);
  }
  if (!nID)
    nFlags = MF_SEPARATOR | MF_BYPOSITION | MF_OWNERDRAW;
  else
    nFlags |= MF_OWNERDRAW;
  LinkPopup(nFlags, nID);
  if (nPosition == UINT(-1)) nPosition = UINT(Count(m_hMenu));
  CNewMenuItemData* d = NewRecord(this, lpstrText, nFlags, nID, pIcons, nIndex);
  m_ItemDataList.InsertAt(std::min<INT_PTR>(INT_PTR(nPosition), m_ItemDataList.GetSize()), d);
  if (!CMenu::InsertMenu(nPosition, nFlags & ~MF_OWNERDRAW, nID, lpstrText)) return FALSE;
  return CMenu::ModifyMenu(nPosition, nFlags, nID, reinterpret_cast<LPCTSTR>(d));
}

BOOL CNewMenu::InsertODMenu(UINT nPosition, LPCTSTR lpstrText, UINT nFlags, UINT_PTR nID, int nIconNormal) {
  if (nIconNormal < 0) return InsertODMenu(nPosition, lpstrText, nFlags, nID, static_cast<CNewMenuIcons*>(nullptr), -1);
  int xoffset = 0;
  if (LoadFromToolBar(UINT(nID), UINT(nIconNormal), xoffset)) {
    IconHold hold(GetToolbarIcons(UINT(nIconNormal)));
    const int index = hold.p ? hold.p->FindIndex(UINT(nID)) : -1;
    return InsertODMenu(nPosition, lpstrText, nFlags, nID, hold.p, index);
  }
  int index = -1;
  IconHold hold(GetMenuIcon(index, nIconNormal));
  return InsertODMenu(nPosition, lpstrText, nFlags, nID, hold.p, index);
}

BOOL CNewMenu::InsertODMenu(UINT nPosition, LPCTSTR lpstrText, UINT nFlags, UINT_PTR nID, CImageList* pil,
                            int xoffset) {
  int index = -1;
  IconHold hold(GetMenuIcon(index, UINT(nID), pil, xoffset));
  return InsertODMenu(nPosition, lpstrText, nFlags, nID, hold.p, index);
}

BOOL CNewMenu::InsertODMenu(UINT nPosition, LPCTSTR lpstrText, UINT nFlags, UINT_PTR nID, CBitmap* pBmp) {
  int index = -1;
  IconHold hold(GetMenuIcon(index, pBmp));
  return InsertODMenu(nPosition, lpstrText, nFlags, nID, hold.p, index);
}

CNewMenu* CNewMenu::AppendODPopupMenu(LPCTSTR lpstrText) {
  auto* sub = new CNewMenu(m_hMenu);
  sub->m_nCheckmarkSelectedBmp = m_nCheckmarkSelectedBmp;
  sub->m_nCheckmarkNormalBmp = m_nCheckmarkNormalBmp;
  sub->m_pCheckmarkImages = m_pCheckmarkImages;
  sub->m_bCheckmarkImagesShared = TRUE;
  if (sub->CMenu::CreatePopupMenu() &&
      AppendODMenu(lpstrText, MF_POPUP, reinterpret_cast<UINT_PTR>(sub->m_hMenu), static_cast<CNewMenuIcons*>(nullptr), -1)) {
    m_SubMenuList.Add(sub->m_hMenu);
    return sub;
  }
  delete sub;
  return nullptr;
}

CNewMenuItemData* CNewMenu::NewODMenu(UINT pos, UINT nFlags, UINT_PTR nID, LPCTSTR string) {
  auto* d = new CNewMenuItemData;
  d->m_nItemFlags = nFlags;
  d->m_nCommandId = nID;
  if (!(nFlags & MF_BITMAP) && string) d->m_strText = string;
  LinkPopup(nFlags, nID);
  if (nFlags & MF_OWNERDRAW) {
    CMenu::ModifyMenu(pos, nFlags, nID, reinterpret_cast<LPCTSTR>(d));
  } else if (nFlags & MF_BITMAP) {
    CMenu::ModifyMenu(pos, nFlags, nID, string);
  } else if (nFlags & MF_SEPARATOR) {
    CMenu::ModifyMenu(pos, nFlags, nID, static_cast<LPCTSTR>(nullptr));
  } else {
    const CString text = d->GetString(m_bDrawAccelerators ? m_hAccelerator : nullptr);
    CMenu::ModifyMenu(pos, nFlags, nID, text);
  }
  return d;
}

// ---- changing items ---------------------------------------------------------------------------------

BOOL CNewMenu::ModifyODMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
  if (!(nFlags & MF_BYPOSITION)) {
    int loc = -1;
    CNewMenu* holder = FindMenuOption(int(nPosition), loc);
    return holder ? holder->ModifyODMenu(UINT(loc), nFlags | MF_BYPOSITION, nIDNewItem, lpszNewItem) : FALSE;
  }
  CNewMenuItemData* d = FindMenuItem(ItemId(m_hMenu, int(nPosition)));
  const BOOL ok = CMenu::ModifyMenu(nPosition, nFlags, nIDNewItem, lpszNewItem);
  if (d) {
    d->m_nCommandId = nIDNewItem;
    d->m_strText = SystemText(m_hMenu, nPosition);
    CMenu::ModifyMenu(nPosition, nFlags | MF_OWNERDRAW | MF_BYPOSITION, nIDNewItem, reinterpret_cast<LPCTSTR>(d));
  }
  if (ok) LinkPopup(nFlags, nIDNewItem);
  return ok;
}

BOOL CNewMenu::ModifyODMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp) {
  if (!(nFlags & MF_BYPOSITION)) {
    int loc = -1;
    CNewMenu* holder = FindMenuOption(int(nPosition), loc);
    return holder ? holder->ModifyODMenu(UINT(loc), nFlags | MF_BYPOSITION, nIDNewItem, pBmp) : FALSE;
  }
  CNewMenuItemData* d = FindMenuItem(ItemId(m_hMenu, int(nPosition)));
  const BOOL ok = CMenu::ModifyMenu(nPosition, nFlags | MF_BITMAP, nIDNewItem,
                                    reinterpret_cast<LPCTSTR>(pBmp ? pBmp->GetSafeHandle() : nullptr));
  if (d) {
    d->m_nCommandId = nIDNewItem;
    d->m_strText.Empty();
  }
  if (ok) LinkPopup(nFlags, nIDNewItem);
  return ok;
}

// Every occurrence of nID: the text, and the image the caller chose
// (nIconSource >= 0: a tool bar or bitmap resource; else pIcons/nIndex).
BOOL CNewMenu::ModifyEveryOccurrence(LPCTSTR lpstrText, UINT_PTR nID, CNewMenuIcons* pIcons, int nIndex,
                                     int nIconSource, bool bKeepImage) {
  CArray<CNewMenu*, CNewMenu*> subs;
  CArray<int, int&> locs;
  BOOL success = TRUE;
  int loc = -1;
  CNewMenu* holder = FindAnotherMenuOption(int(nID), loc, subs, locs);
  CNewMenuItemData* last = nullptr;
  auto apply = [&](CNewMenu* menu, CNewMenuItemData* d) {
    bool textChanged = false;
    if (lpstrText && d->m_strText != lpstrText) {
      d->m_strText = lpstrText;
      textChanged = true;
    }
    if (nIconSource != -2) {
      if (!bKeepImage) d->m_nImageIndex = -1;
      CNewMenuIcons* icons = pIcons;
      int index = nIndex;
      IconHold hold(nullptr);
      if (nIconSource >= 0) {
        int xoffset = 0;
        if (LoadFromToolBar(UINT(nID), UINT(nIconSource), xoffset)) {
          icons = menu->GetToolbarIcons(UINT(nIconSource));
          index = icons ? icons->FindIndex(UINT(nID)) : -1;
        } else {
          icons = menu->GetMenuIcon(index, nIconSource);
        }
        hold.p = icons;
        if (icons) icons->AddRef();
      }
      if (icons && index >= 0) {
        d->SetIcons(icons);
        d->m_nImageIndex = index;
        if (nIconSource >= 0)
          GrowIconSize(menu, icons);
        else
          menu->SetIconSize(icons->GetIconSize().cx, icons->GetIconSize().cy);
      } else if (nIconSource == -1 && !pIcons) {
        d->m_nImageIndex = -1;
      }
    }
    d->m_nItemFlags = (d->m_nItemFlags & ~MF_BYPOSITION) | MF_OWNERDRAW;
    d->m_nCommandId = nID;
    return textChanged;
  };
  CNewMenu* lastHolder = nullptr;
  int lastLoc = -1;
  if (!holder) {
    auto* d = new CNewMenuItemData;
    m_ItemDataList.Add(d);
    apply(this, d);
  }
  while (holder) {
    if (loc >= 0 && loc < holder->m_ItemDataList.GetSize()) {
      CNewMenuItemData* d = holder->m_ItemDataList[loc];
      if (apply(holder, d)) {
        if (!holder->CMenu::ModifyMenu(UINT(loc), (d->m_nItemFlags & ~MF_OWNERDRAW) | MF_BYPOSITION, nID, d->m_strText))
          success = FALSE;
        if (!holder->CMenu::ModifyMenu(UINT(loc), d->m_nItemFlags | MF_BYPOSITION, nID, reinterpret_cast<LPCTSTR>(d)))
          success = FALSE;
      }
      last = d;
      lastHolder = holder;
      lastLoc = loc;
    }
    subs.Add(holder);
    locs.Add(loc);
    holder = FindAnotherMenuOption(int(nID), loc, subs, locs);
  }
  // the last record goes back to its own position (by command it would land
  // on the first occurrence and take that position's record away)
  const BOOL final = last && lastHolder->CMenu::ModifyMenu(UINT(lastLoc), last->m_nItemFlags | MF_BYPOSITION, nID,
                                                           reinterpret_cast<LPCTSTR>(last));
  return final && success;
}

BOOL CNewMenu::ModifyODMenu(LPCTSTR lpstrText, UINT_PTR nID, int nIconNormal) {
  return ModifyEveryOccurrence(lpstrText, nID, nullptr, -1, nIconNormal < 0 ? -1 : nIconNormal, false);
}

BOOL CNewMenu::ModifyODMenu(LPCTSTR lpstrText, UINT_PTR nID, CNewMenuIcons* pIcons, int nIndex) {
  return ModifyEveryOccurrence(lpstrText, nID, pIcons, nIndex, -1, true);
}

BOOL CNewMenu::ModifyODMenu(LPCTSTR lpstrText, UINT_PTR nID, CImageList* pil, int xoffset) {
  int index = -1;
  IconHold hold(GetMenuIcon(index, UINT(nID), pil, xoffset));
  return ModifyODMenu(lpstrText, nID, hold.p, index);
}

BOOL CNewMenu::ModifyODMenu(LPCTSTR lpstrText, UINT_PTR nID, CBitmap* bmp) {
  if (!bmp) return ModifyODMenu(lpstrText, nID, static_cast<CImageList*>(nullptr), 0);
  CImageList list;
  list.Create(m_nIconX, m_nIconY, ILC_COLORDDB | ILC_MASK, 1, 1);
  list.Add(bmp, GetBitmapBackground());
  return ModifyODMenu(lpstrText, nID, &list, 0);
}

BOOL CNewMenu::ModifyODMenu(LPCTSTR lpstrText, UINT_PTR nID, COLORREF fill, COLORREF border, int hatchstyle) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bmp;
  ColorBitmap(&dc, bmp, CSize(m_nIconX, m_nIconY), fill, border, hatchstyle);
  return ModifyODMenu(lpstrText, nID, &bmp);
}

BOOL CNewMenu::ModifyODMenu(LPCTSTR lpstrText, LPCTSTR OptionText, int nIconNormal) {
  int loc = -1;
  CNewMenu* holder = FindMenuOption(OptionText, loc);
  if (!holder || loc < 0 || loc >= holder->m_ItemDataList.GetSize()) return FALSE;
  CNewMenuItemData* d = holder->m_ItemDataList[loc];
  const bool changed = lpstrText && d->m_strText != lpstrText;
  if (changed) d->m_strText = lpstrText;
  d->m_nImageIndex = nIconNormal;
  if (nIconNormal >= 0) {
    int index = -1;
    IconHold hold(holder->GetMenuIcon(index, nIconNormal));
    d->SetIcons(hold.p);
    d->m_nImageIndex = hold.p ? index : -1;
    if (hold.p && hold.p->IsKindOf(RUNTIME_CLASS(CNewMenuBitmaps)))
      holder->SetIconSize(hold.p->GetIconSize().cx, hold.p->GetIconSize().cy);
  }
  if (!changed) return TRUE;
  const BOOL a = holder->CMenu::ModifyMenu(UINT(loc), MF_BYPOSITION | MF_STRING, d->m_nCommandId, d->m_strText);
  const BOOL b = holder->CMenu::ModifyMenu(UINT(loc), d->m_nItemFlags | MF_BYPOSITION | MF_OWNERDRAW, d->m_nCommandId,
                                           reinterpret_cast<LPCTSTR>(d));
  return a && b;
}

// ---- removing items ---------------------------------------------------------------------------------

namespace {

void EraseRecord(CArray<CNewMenuItemData*, CNewMenuItemData*>& list, INT_PTR i) {
  delete list[i];
  list.RemoveAt(i);
}

}  // namespace

BOOL CNewMenu::RemoveMenu(UINT uiId, UINT nFlags) {
  if (!(nFlags & MF_BYPOSITION)) {
    int loc = -1;
    CNewMenu* holder = FindMenuOption(int(uiId), loc);
    if (!holder) return CMenu::RemoveMenu(uiId, nFlags);
    return holder->RemoveMenu(UINT(loc), MF_BYPOSITION);
  }
  const UINT state = ::GetMenuState(m_hMenu, uiId, MF_BYPOSITION);
  if (state == UINT(-1)) return CMenu::RemoveMenu(uiId, nFlags);
  if ((state & MF_SEPARATOR) && !(state & MF_POPUP)) {
    if (INT_PTR(uiId) < m_ItemDataList.GetSize()) EraseRecord(m_ItemDataList, INT_PTR(uiId));
  } else if (HMENU sub = ::GetSubMenu(m_hMenu, int(uiId))) {
    for (INT_PTR i = m_SubMenuList.GetSize() - 1; i >= 0; --i)
      if (m_SubMenuList[i] == sub) m_SubMenuList.RemoveAt(i);
    for (INT_PTR i = m_ItemDataList.GetSize() - 1; i >= 0; --i)
      if (m_ItemDataList[i]->m_nCommandId == reinterpret_cast<UINT_PTR>(sub)) {
        EraseRecord(m_ItemDataList, i);
        break;
      }
  } else {
    const UINT id = ::GetMenuItemID(m_hMenu, int(uiId));
    for (INT_PTR i = 0; i < m_ItemDataList.GetSize(); ++i)
      if (m_ItemDataList[i]->m_nCommandId == id) {
        EraseRecord(m_ItemDataList, i);
        break;
      }
  }
  return CMenu::RemoveMenu(uiId, MF_BYPOSITION);
}

BOOL CNewMenu::DeleteMenu(UINT uiId, UINT nFlags) {
  if (!(nFlags & MF_BYPOSITION)) {
    int loc = -1;
    CNewMenu* holder = FindMenuOption(int(uiId), loc);
    if (!holder) return CMenu::DeleteMenu(uiId, nFlags);
    return holder->DeleteMenu(UINT(loc), MF_BYPOSITION);
  }
  const UINT state = ::GetMenuState(m_hMenu, uiId, MF_BYPOSITION);
  if (state == UINT(-1)) return CMenu::DeleteMenu(uiId, nFlags);
  if ((state & MF_SEPARATOR) && !(state & MF_POPUP)) {
    if (INT_PTR(uiId) < m_ItemDataList.GetSize()) EraseRecord(m_ItemDataList, INT_PTR(uiId));
  } else if (HMENU sub = ::GetSubMenu(m_hMenu, int(uiId))) {
    for (INT_PTR i = m_ItemDataList.GetSize() - 1; i >= 0; --i)
      if (m_ItemDataList[i]->m_nCommandId == reinterpret_cast<UINT_PTR>(sub)) EraseRecord(m_ItemDataList, i);
    bool owned = false;
    for (INT_PTR i = m_SubMenuList.GetSize() - 1; i >= 0; --i)
      if (m_SubMenuList[i] == sub) {
        m_SubMenuList.RemoveAt(i);
        owned = true;
      }
    if (owned) {
      // the menu object destroys the sub-menu; the system item goes below
      CMenu::RemoveMenu(uiId, MF_BYPOSITION);
      delete NewMenuOf(sub);
      return TRUE;
    }
  } else {
    const UINT id = ::GetMenuItemID(m_hMenu, int(uiId));
    for (INT_PTR i = m_ItemDataList.GetSize() - 1; i >= 0; --i)
      if (m_ItemDataList[i]->m_nCommandId == id) EraseRecord(m_ItemDataList, i);
  }
  return CMenu::DeleteMenu(uiId, MF_BYPOSITION);
}

int CNewMenu::RemoveMenu(LPCTSTR pText, ESeperator sPos) {
  const int pos = GetMenuPosition(pText);
  if (pos == -1) return -1;
  switch (sPos) {
    case NONE:
      RemoveMenu(UINT(pos), MF_BYPOSITION);
      break;
    case HEAD:
      if (pos > 0) RemoveMenu(UINT(pos - 1), MF_BYPOSITION);
      break;
    case TAIL:
      RemoveMenu(UINT(pos + 1), MF_BYPOSITION);
      break;
    case BOTH:
      RemoveMenu(UINT(pos + 1), MF_BYPOSITION);
      if (pos > 0) RemoveMenu(UINT(pos - 1), MF_BYPOSITION);
      break;
  }
  return pos;
}

// ---- other operations ---------------------------------------------------------------------------------

BOOL CNewMenu::SetMenuText(UINT id, CString string, UINT nFlags) {
  if (!(nFlags & MF_BYPOSITION)) {
    int loc = -1;
    CNewMenu* holder = FindMenuOption(int(id), loc);
    return holder ? holder->SetMenuText(UINT(loc), string, MF_BYPOSITION) : FALSE;
  }
  if (INT_PTR(id) >= m_ItemDataList.GetSize()) return FALSE;
  const UINT state = ::GetMenuState(m_hMenu, id, MF_BYPOSITION);
  const UINT keep = (state == UINT(-1) ? 0 : state & 0xFF) & ~(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR);
  CNewMenuItemData* d = m_ItemDataList[INT_PTR(id)];
  d->SetString(string);
  const UINT_PTR cmd = ItemId(m_hMenu, int(id));
  const UINT popup = ::GetSubMenu(m_hMenu, int(id)) ? MF_POPUP : 0;
  if (!CMenu::ModifyMenu(id, keep | popup | MF_BYPOSITION | MF_STRING, cmd, string)) return FALSE;
  return CMenu::ModifyMenu(id, keep | popup | MF_BYPOSITION | MF_OWNERDRAW, cmd, reinterpret_cast<LPCTSTR>(d));
}

BOOL CNewMenu::Replace(UINT nID, UINT nNewID) {
  int loc = -1;
  CNewMenu* holder = FindMenuOption(int(nID), loc);
  if (!holder || loc < 0 || loc >= holder->m_ItemDataList.GetSize()) return FALSE;
  CNewMenuItemData* d = holder->m_ItemDataList[loc];
  d->m_nCommandId = nNewID;
  return holder->CMenu::ModifyMenu(UINT(loc), d->m_nItemFlags | MF_BYPOSITION | MF_OWNERDRAW, nNewID,
                                   reinterpret_cast<LPCTSTR>(d));
}

namespace {

ULONG_PTR OwnerData(HMENU h, UINT item, BOOL fByPos) {
  MENUITEMINFO mii{};
  mii.cbSize = sizeof mii;
  mii.fMask = MIIM_DATA;
  return ::GetMenuItemInfoW(h, item, fByPos, &mii) ? mii.dwItemData : 0;
}

}  // namespace

BOOL CNewMenu::SetItemData(UINT uiId, DWORD dwItemData, BOOL fByPos) {
  CNewMenuItemData* d = CheckMenuItemData(OwnerData(m_hMenu, uiId, fByPos));
  if (!d) return FALSE;
  d->m_dwUserData = dwItemData;
  return TRUE;
}

BOOL CNewMenu::SetItemDataPtr(UINT uiId, void* pItemData, BOOL fByPos) {
  return SetItemData(uiId, DWORD(reinterpret_cast<ULONG_PTR>(pItemData)), fByPos);
}

DWORD CNewMenu::GetItemData(UINT uiId, BOOL fByPos) const {
  CNewMenuItemData* d = CheckMenuItemData(OwnerData(m_hMenu, uiId, fByPos));
  return d ? d->m_dwUserData : 0xFFFFFFFF;
}

void* CNewMenu::GetItemDataPtr(UINT uiId, BOOL fByPos) const {
  return reinterpret_cast<void*>(static_cast<ULONG_PTR>(GetItemData(uiId, fByPos)));
}

BOOL CNewMenu::SetMenuData(DWORD dwMenuData) {
  m_pMenuData = reinterpret_cast<void*>(static_cast<ULONG_PTR>(dwMenuData));
  return TRUE;
}

BOOL CNewMenu::SetMenuDataPtr(void* pMenuData) {
  m_pMenuData = pMenuData;
  return TRUE;
}

DWORD CNewMenu::GetMenuData() const { return DWORD(reinterpret_cast<ULONG_PTR>(m_pMenuData)); }

HACCEL CNewMenu::SetAccelerator(HACCEL hAccel) {
  HACCEL old = m_hAccelerator;
  m_hAccelerator = hAccel;
  return old;
}

// ---- tool-bar images ----------------------------------------------------------------------------------

BOOL CNewMenu::LoadToolBar(WORD* pToolInfo, COLORREF clrTransparent) {
  if (!pToolInfo) return FALSE;
  if (clrTransparent == COLORREF(-1)) clrTransparent = GetBitmapBackground();
  CNewMenuIcons* icons = nullptr;
  if (m_pSharedMenuIcons)
    for (CNewMenuIcons* p : *m_pSharedMenuIcons)
      if (p->DoMatch(pToolInfo, clrTransparent)) icons = p;
  if (!icons) {
    icons = new CNewMenuIcons;
    if (!icons->LoadToolBar(pToolInfo, clrTransparent)) {
      delete icons;
      return FALSE;
    }
    if (!m_pSharedMenuIcons) m_pSharedMenuIcons = new std::vector<CNewMenuIcons*>;
    m_pSharedMenuIcons->push_back(icons);
  }
  IconHold hold(icons);
  SetMenuIcons(icons);
  return TRUE;
}

BOOL CNewMenu::LoadToolBar(HBITMAP hBitmap, CSize size, UINT* pID, COLORREF clrTransparent) {
  if (!hBitmap || !pID) return FALSE;
  if (clrTransparent == COLORREF(-1)) clrTransparent = GetBitmapBackground();
  CNewMenuIcons* icons = nullptr;
  if (m_pSharedMenuIcons)
    for (CNewMenuIcons* p : *m_pSharedMenuIcons)
      if (p->DoMatch(hBitmap, size, pID)) icons = p;
  if (!icons) {
    icons = new CNewMenuIcons;
    if (!icons->LoadToolBar(hBitmap, size, pID, clrTransparent)) {
      delete icons;
      return FALSE;
    }
    if (!m_pSharedMenuIcons) m_pSharedMenuIcons = new std::vector<CNewMenuIcons*>;
    m_pSharedMenuIcons->push_back(icons);
  }
  IconHold hold(icons);
  SetMenuIcons(icons);
  return TRUE;
}

BOOL CNewMenu::LoadToolBar(UINT nToolBar, UINT nBitmapID, COLORREF clrTransparent, HMODULE hInst) {
  LPCWSTR name = MAKEINTRESOURCEW(nToolBar);
  const LPCWSTR type = MAKEINTRESOURCEW(241);
  HINSTANCE h = hInst ? hInst : AfxFindResourceHandle(name, type);
  HRSRC r = ::FindResourceW(h, name, type);
  if (!r) {
    h = AfxGetResourceHandle();
    r = ::FindResourceW(h, name, type);
  }
  if (!r) return FALSE;
  auto* p = static_cast<const WORD*>(::LockResource(::LoadResource(h, r)));
  const DWORD size = ::SizeofResource(h, r);
  if (!p || size < 8 || size < 8 + p[3] * sizeof(WORD)) return FALSE;
  std::vector<WORD> info{WORD(nBitmapID), p[1], p[2]};
  for (WORD i = 0; i < p[3]; ++i)
    if (p[4 + i]) info.push_back(p[4 + i]);
  info.push_back(0);
  return LoadToolBar(info.data(), clrTransparent);
}

BOOL CNewMenu::LoadToolBar(UINT nToolBar, HMODULE hInst) {
  CNewMenuIcons* icons = GetToolbarIcons(nToolBar, hInst);
  if (!icons) return FALSE;
  IconHold hold(icons);
  SetMenuIcons(icons);
  return TRUE;
}

BOOL CNewMenu::LoadToolBar(LPCTSTR lpszResourceName, HMODULE hInst) {
  return LoadToolBar(UINT(reinterpret_cast<ULONG_PTR>(lpszResourceName) & 0xFFFF), hInst);
}

BOOL CNewMenu::LoadToolBars(const UINT* arID, int n, HMODULE hInst) {
  if (!arID) return FALSE;
  BOOL all = TRUE;
  for (int i = 0; i < n; ++i)
    if (!LoadToolBar(arID[i], hInst)) all = FALSE;
  return all;
}

int CNewMenu::SetMenuIcons(CNewMenuIcons* pMenuIcons) {
  if (!pMenuIcons) return 0;
  for (INT_PTR i = pMenuIcons->m_IdList.GetSize() - 1; i >= 0; --i)
    ModifyODMenu(nullptr, pMenuIcons->m_IdList[i], pMenuIcons, int(i) * 3);
  return pMenuIcons->m_nRefCount;
}
