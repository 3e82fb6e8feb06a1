// CNewMenu: loading a menu tree, the language keys, keeping the records in
// step with the system menu, titles, mnemonics and the pop-up life.
#include "Language.h"
#include "NewMenu.h"
#include "MenuSystem.h"

#include <algorithm>

namespace {

// GetMenuItemCount returns -1 for a bad handle; clamped to 0, such a menu gives loops no rounds
// and compares with a record list as an empty one.
int Count(HMENU h) { return std::max(::GetMenuItemCount(h), 0); }

// The zeroed buffer makes a failed call return an empty string, and text beyond 260 characters is
// cut off. The flags decide whether item is a position or a command id.
CString SystemText(HMENU h, UINT item, UINT flags) {
  WCHAR buf[261] = {};
  ::GetMenuStringW(h, item, buf, 261, flags);
  return CString(buf);
}

CString Translate(const CString& key, const CString& text) {
  return CLanguage::GetInistance().TranslateMenuString(key, text);
}

CString CommandKey(UINT id) {
  CString key;
  key.Format(u"%d", int(id));
  return key;
}

}  // namespace

// The text key wins over the numeric id; with neither set the result is empty.
CString CNewMenu::GetMenuKey() const {
  if (!m_strMenuKey.IsEmpty()) return m_strMenuKey;
  CString key;
  if (m_nMenuId != -1) key.Format(u"%d", m_nMenuId);
  return key;
}

// The order differs from GetMenuKey: here the numeric id comes first. Id 128 with ordinal 2 gives
// "128|2"; a nested menu without an id extends its own path, so "128|2" with ordinal 0 gives
// "128|2|0".
CString CNewMenu::PopupKey(UINT nOrdinal) const {
  CString key;
  if (m_nMenuId != -1)
    key.Format(u"%d|%u", m_nMenuId, nOrdinal);
  else
    key.Format(u"%s|%u", LPCTSTR(GetMenuKey()), nOrdinal);
  return key;
}

// ---- loading ------------------------------------------------------------------------------------------

BOOL CNewMenu::LoadMenu(HMENU hMenu) {
  // On FALSE nothing has been attached, so the handle stays with the caller; the resource overload
  // relies on this when it destroys it.
  if (!::IsMenu(hMenu) || !Attach(hMenu)) return FALSE;
  m_bIsPopup = FALSE;
  // Counts positions that open a submenu, not positions in general. With File, a plain command and
  // Edit, the Edit pop-up has ordinal 1, so adding plain items does not shift the keys.
  UINT ordinal = 0;
  const int n = Count(m_hMenu);
  for (int i = 0; i < n; ++i) {
    HMENU sub = ::GetSubMenu(m_hMenu, i);
    if (!sub) continue;
    auto* menu = new CNewMenu(m_hMenu);
    // The key must be set before the recursive load, because that load builds the keys of the next
    // level from it.
    menu->m_strMenuKey = PopupKey(ordinal++);
    m_SubMenuList.Add(sub);
    menu->LoadMenu(sub);
    // The recursive call has just set this flag to FALSE, so it can be set here but not before the
    // call.
    menu->m_bIsPopup = TRUE;
  }
  SynchronizeMenu();
  return TRUE;
}

BOOL CNewMenu::LoadMenu(int nResource) { return LoadMenu(MAKEINTRESOURCEW(nResource)); }

// MAKEINTRESOURCE carries the id in the low word, so resource 128 gets the key "128". The key is
// stored first because LoadMenu(HMENU) derives the pop-up keys from it.
BOOL CNewMenu::LoadMenu(LPCTSTR lpszResourceName) {
  m_strMenuKey.Format(u"%u", UINT(reinterpret_cast<ULONG_PTR>(lpszResourceName) & 0xFFFF));
  HINSTANCE inst = AfxFindResourceHandle(lpszResourceName, RT_MENU);
  HMENU h = ::LoadMenuW(inst, lpszResourceName);
  if (!h) return FALSE;
  if (LoadMenu(h)) return TRUE;
  ::DestroyMenu(h);
  return FALSE;
}

// ---- synchronisation ------------------------------------------------------------------------------------

namespace {

// The record an owner-drawn position shows, null for others.
ULONG_PTR ShownData(HMENU hMenu, int pos) {
  MENUITEMINFO mii{};
  mii.cbSize = sizeof mii;
  mii.fMask = MIIM_DATA | MIIM_FTYPE;
  // Item data counts as a record pointer only on an owner-drawn item; on other items it could be
  // an unrelated value.
  if (!::GetMenuItemInfoW(hMenu, UINT(pos), TRUE, &mii) || !(mii.fType & MFT_OWNERDRAW)) return 0;
  return mii.dwItemData;
}

}  // namespace

// Claims the first free record with this id. Setting the mark gives two items of the same command
// different records, and spares the record in DeleteMenuList.
CNewMenuItemData* CNewMenu::FindMenuList(UINT_PTR nID) {
  for (CNewMenuItemData* d : m_ItemDataList)
    if (d->m_nCommandId == nID && d->m_nSyncMark == 0) {
      d->m_nSyncMark = 1;
      return d;
    }
  return nullptr;
}

void CNewMenu::InitializeMenuList(int value) {
  for (CNewMenuItemData* d : m_ItemDataList) d->m_nSyncMark = value;
}

// Frees the records that no position claimed. Claimed ones survive because the list being built
// holds the same pointers; this list is emptied in either case.
void CNewMenu::DeleteMenuList() {
  for (CNewMenuItemData* d : m_ItemDataList)
    if (d->m_nSyncMark == 0) delete d;
  m_ItemDataList.RemoveAll();
}

// Works as mark and sweep: clear the marks, walk the positions claiming or creating a record for
// each, then delete what is left over. If the middle one of three items was removed, the outer two
// keep their records and the middle record is freed.
void CNewMenu::SynchronizeMenu(bool bTranslate) {
  CArray<CNewMenuItemData*, CNewMenuItemData*> fresh;
  InitializeMenuList(0);
  UINT popups = 0;
  // a position keeps the record it shows; a position without one (a plain
  // item of the same command put before it) must not take that record away
  std::vector<ULONG_PTR> shown;
  // Taken before the main loop, since that loop writes record pointers into the items and would
  // change the answer.
  for (int p = 0; p < Count(m_hMenu); ++p) shown.push_back(ShownData(m_hMenu, p));
  // The first pass looks for the record this position shows, the second for a free one with the
  // same id that no position showed. The item data is compared as a number and not dereferenced,
  // so a foreign value just fails to match.
  auto claim = [&](int p, UINT_PTR id) -> CNewMenuItemData* {
    const ULONG_PTR mine = ShownData(m_hMenu, p);
    for (CNewMenuItemData* d : m_ItemDataList)
      if (reinterpret_cast<ULONG_PTR>(d) == mine && d->m_nCommandId == id && d->m_nSyncMark == 0) {
        d->m_nSyncMark = 1;
        return d;
      }
    for (CNewMenuItemData* d : m_ItemDataList)
      if (d->m_nCommandId == id && d->m_nSyncMark == 0 &&
          std::find(shown.begin(), shown.end(), reinterpret_cast<ULONG_PTR>(d)) == shown.end()) {
        d->m_nSyncMark = 1;
        return d;
      }
    return nullptr;
  };
  for (int p = 0; p < Count(m_hMenu); ++p) {
    const UINT state = ::GetMenuState(m_hMenu, UINT(p), MF_BYPOSITION);
    // The failure value has all bits set and would pass the MF_BITMAP test below, so it has to be
    // caught first.
    if (state == UINT(-1)) break;
    CNewMenuItemData* d = nullptr;
    // A bitmap item is not turned into an owner-drawn one; it gets a record so that list index and
    // menu position stay equal.
    if (state & MF_BITMAP) {
      const UINT id = ::GetMenuItemID(m_hMenu, p);
      d = FindMenuList(id);
      if (!d) {
        d = new CNewMenuItemData;
        d->m_nItemFlags = state;
        d->m_nCommandId = id;
      }
    } else if (state & MF_POPUP) {
      // For a pop-up, GetMenuState puts the number of its items in the high byte. Eight items give
      // 0x800, which is also MF_SEPARATOR, so the pop-up test must come before the separator test.
      HMENU sub = ::GetSubMenu(m_hMenu, p);
      const UINT_PTR id = reinterpret_cast<UINT_PTR>(sub);
      d = claim(p, id);
      // A known pop-up keeps the ordinal it first got. One recorded with 1 still uses "128|1"
      // after another pop-up is inserted before it.
      const UINT ordinal = d && d->m_nSyncIndex >= 0 ? UINT(d->m_nSyncIndex) : popups;
      const CString shown = SystemText(m_hMenu, UINT(p), MF_BYPOSITION);
      const CString text = bTranslate ? Translate(PopupKey(ordinal), shown) : shown;
      if (!d) {
        // The mask 0xFF drops the item count from the high byte, which would otherwise be taken
        // for flags.
        const UINT flags = (state & 0xFF & ~(MF_SEPARATOR | MF_USECHECKBITMAPS)) | MF_BYPOSITION | MF_OWNERDRAW | MF_POPUP;
        d = NewODMenu(UINT(p), flags, id, text);
        d->m_nSyncIndex = int(popups);
      } else if (!text.IsEmpty()) {
        d->m_strText = text;
      }
      ++popups;
      AdoptPopup(sub);
    } else if (state & MF_SEPARATOR) {
      const UINT flags = state | MF_BYPOSITION | MF_OWNERDRAW;
      // Separators share command id 0, so the id cannot tell them apart; the pointer match in
      // claim gives an owner-drawn one its own record back.
      d = claim(p, 0);
      if (!d) {
        d = NewODMenu(UINT(p), flags, 0, u"");
      } else {
        d->m_nItemFlags = flags;
        // With MF_OWNERDRAW the last argument is stored as item data, not read as text. ShownData
        // finds the record there on the next run.
        CMenu::ModifyMenu(UINT(p), flags, 0, reinterpret_cast<LPCTSTR>(d));
      }
    } else {
      const UINT id = ::GetMenuItemID(m_hMenu, p);
      d = claim(p, id);
      const CString shown = SystemText(m_hMenu, UINT(p), MF_BYPOSITION);
      const CString text = bTranslate ? Translate(CommandKey(id), shown) : shown;
      const UINT flags = state | MF_BYPOSITION | MF_OWNERDRAW;
      if (!d) {
        d = NewODMenu(UINT(p), flags, id, text);
      } else {
        d->m_nItemFlags = flags;
        // An owner-drawn item may have no string to report, so an empty result must not wipe the
        // text held in the record.
        if (!text.IsEmpty()) d->m_strText = text;
        CMenu::ModifyMenu(UINT(p), flags, id, reinterpret_cast<LPCTSTR>(d));
      }
    }
    // One record is added per position, in order. The title methods depend on m_ItemDataList[i]
    // belonging to position i.
    fresh.Add(d);
  }
  // The sweep has to run on the old list; after the move it would go over the records just
  // gathered.
  DeleteMenuList();
  m_ItemDataList = std::move(fresh);
}

// ---- language ---------------------------------------------------------------------------------------------

void CNewMenu::UpdateMenuFromLanguage(HMENU hMenu, CString StrKey, bool bRecursive) {
  // A null handle stands for this menu and an empty key for its own key; the recursion passes both
  // explicitly.
  if (!hMenu) hMenu = m_hMenu;
  if (StrKey.IsEmpty()) StrKey = GetMenuKey();
  CNewMenu* menu = NewMenuOf(hMenu);
  if (!menu) return;
  UINT popups = 0;
  const int n = Count(hMenu);
  for (int p = 0; p < n; ++p) {
    HMENU sub = ::GetSubMenu(hMenu, p);
    const UINT id = sub ? UINT(reinterpret_cast<UINT_PTR>(sub)) : ::GetMenuItemID(hMenu, p);
    // Separators have id 0 and are skipped; a pop-up gets past this because its id comes from its
    // handle.
    if (id == 0) continue;
    MENUITEMINFO mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_DATA;
    ::GetMenuItemInfoW(hMenu, UINT(p), TRUE, &mii);
    CNewMenuItemData* d = menu->CheckMenuItemData(mii.dwItemData);
    CString key;
    if (sub)
      key.Format(u"%s|%u", LPCTSTR(StrKey), popups++);
    else
      key.Format(u"%u", id);
    CString def = d ? d->GetString(nullptr) : CString();
    if (def.IsEmpty()) def = SystemText(hMenu, sub ? UINT(p) : id, sub ? MF_BYPOSITION : MF_BYCOMMAND);
    const CString translated = Translate(key, def);
    // The comparison ignores case, so a translation that differs from the present text in case
    // alone is not applied.
    if (!translated.IsEmpty() && translated.CompareNoCase(def) != 0) {
      const UINT state = ::GetMenuState(hMenu, UINT(p), MF_BYPOSITION);
      const UINT keep = (state & 0xFF) & ~(MF_OWNERDRAW | MF_SEPARATOR | MF_BITMAP | MF_POPUP);
      const UINT_PTR cmd = sub ? reinterpret_cast<UINT_PTR>(sub) : id;
      ::ModifyMenuW(hMenu, UINT(p), keep | MF_BYPOSITION | MF_STRING | (sub ? MF_POPUP : 0), cmd, translated);
      if (d) {
        // The ModifyMenuW call above made this a plain string item, so a recorded item must be
        // made owner-drawn again with its record as item data.
        d->m_strText = translated;
        ::ModifyMenuW(hMenu, UINT(p), d->m_nItemFlags | MF_BYPOSITION | MF_OWNERDRAW, cmd,
                      reinterpret_cast<LPCTSTR>(d));
      }
    }
    if (sub && bRecursive) UpdateMenuFromLanguage(sub, key, true);
  }
}

// ---- pop-ups ------------------------------------------------------------------------------------------------

void CNewMenu::InvalidateLastMenuRect(HWND hWnd) const {
  if (m_rcLastMenu.IsRectEmpty() || !::IsWindow(hWnd)) return;
  // The stored rectangle is in screen coordinates. Growing and converting a copy leaves the
  // original fit for the next call.
  CRect r = m_rcLastMenu;
  r.right += 10;
  r.bottom += 10;
  ::ScreenToClient(hWnd, reinterpret_cast<POINT*>(&r.left));
  ::ScreenToClient(hWnd, reinterpret_cast<POINT*>(&r.right));
  ::RedrawWindow(hWnd, &r, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

BOOL CNewMenu::OnInitMenuPopup(HWND hWnd, CMenu* pPopupMenu, UINT, BOOL) {
  m_hInitPopupMenu = pPopupMenu ? pPopupMenu->GetSafeHmenu() : nullptr;
  if (!::IsMenu(m_hInitPopupMenu)) return FALSE;
  auto* popup = DYNAMIC_DOWNCAST(CNewMenu, pPopupMenu);
  if (!popup) return FALSE;
  popup->m_hPopupWnd = hWnd;
  popup->OnInitMenuPopup();
  CNewMenu* parent = NewMenuOf(popup->m_hParentMenu);
  if (!parent) return TRUE;
  // m_bPopupOpen is a counter despite its prefix. On a parent that is no pop-up itself, the step
  // from 0 to 1 redraws the last menu area; a second pop-up going from 1 to 2 does not.
  if (++parent->m_bPopupOpen == 1 && !parent->IsPopup()) parent->InvalidateLastMenuRect(hWnd);
  return TRUE;
}

BOOL CNewMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
  // the texts stay as the builder gave them
  if (::IsMenu(m_hMenu)) SynchronizeMenu(false);
  return CMenu::TrackPopupMenu(nFlags, x, y, pWnd, lpRect);
}

BOOL CNewMenu::OnInitMenuPopup() {
  m_bIsPopup = TRUE;
  SynchronizeMenu();
  // OnUnInitPopupMenu must undo these three changes. The system uses the low four bits of a system
  // command itself, so a handler that masks with 0xFFF0 still turns 0xF061 into SC_CLOSE, 0xF060.
  if (g_Shell == WinXP) {
    Replace(SC_RESTORE, SC_RESTORE + 1);
    Replace(SC_CLOSE, SC_CLOSE + 1);
    Replace(SC_MINIMIZE, SC_MINIMIZE + 1);
  }
  return TRUE;
}

BOOL CNewMenu::OnUnInitPopupMenu() {
  if (g_Shell == WinXP) {
    Replace(SC_MINIMIZE + 1, SC_MINIMIZE);
    Replace(SC_RESTORE + 1, SC_RESTORE);
    if (Replace(SC_CLOSE + 1, SC_CLOSE) && ::IsWindow(m_hPopupWnd))
      ::SetWindowPos(m_hPopupWnd, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  CNewMenu* parent = NewMenuOf(m_hParentMenu);
  if (!parent) return FALSE;
  --parent->m_bPopupOpen;
  if (parent->IsPopup()) return FALSE;
  // The count of a top-level parent is forced to zero, so an unmatched opening cannot carry over.
  parent->m_bPopupOpen = 0;
  if (parent->m_rcLastMenu.IsRectEmpty()) return TRUE;
  parent->InvalidateLastMenuRect(m_hPopupWnd);
  return TRUE;
}

LRESULT CNewMenu::FindKeyboardShortcut(UINT nChar, UINT, CMenu* pMenu) {
  auto* menu = DYNAMIC_DOWNCAST(CNewMenu, pMenu);
  if (!menu) return 0;
  CString pattern(u"&");
  pattern += WCHAR(nChar);
  pattern.MakeLower();
  const int n = Count(menu->m_hMenu);
  // GetMenuText needs the records of owner-drawn items, so a list out of step with the menu is
  // rebuilt first.
  if (n != menu->m_ItemDataList.GetSize()) menu->SynchronizeMenu();
  for (int i = 0; i < n; ++i) {
    CString text;
    if (!menu->GetMenuText(UINT(i), text, MF_BYPOSITION)) continue;
    text.MakeLower();
    // The first match wins. For 'S' the pattern is "&s"; "&Save" at position 2 returns 2 in the
    // low word and MNC_EXECUTE in the high word.
    if (text.Find(pattern) >= 0) return MAKELRESULT(i, MNC_EXECUTE);
  }
  return 0;
}

// ---- titles ---------------------------------------------------------------------------------------------------

BOOL CNewMenu::SetMenuTitle(LPCTSTR pTitle, UINT nTitleFlags, CNewMenuIcons* pIcons, int nIndex) {
  if (!::IsMenu(m_hMenu)) return FALSE;
  if (Count(m_hMenu) != m_ItemDataList.GetSize()) SynchronizeMenu();
  // A separator already at the top is reused as the title; otherwise a title goes in at index 0 of
  // both list and menu, which keeps the two aligned.
  if (m_ItemDataList.IsEmpty() || !(m_ItemDataList[0]->m_nItemFlags & MF_SEPARATOR)) {
    auto* title = new CNewMenuItemDataTitle;
    title->m_strText = pTitle;
    title->m_nItemFlags = MF_SEPARATOR | MF_BYPOSITION | MF_OWNERDRAW;
    m_ItemDataList.InsertAt(0, title);
    CMenu::InsertMenu(0, MF_SEPARATOR | MF_BYPOSITION, 0, pTitle);
    // The cast to the base class stores the same pointer value that ShownData and claim later
    // compare with the list entries.
    CMenu::ModifyMenu(0, title->m_nItemFlags, 0, reinterpret_cast<LPCTSTR>(static_cast<CNewMenuItemData*>(title)));
  }
  CNewMenuItemData* first = m_ItemDataList[0];
  first->SetIcons(pIcons);
  first->m_nImageIndex = pIcons && nIndex >= 0 ? nIndex : -1;
  first->m_strText = pTitle;
  first->m_nTitleStyle = nTitleFlags | MFT_TITLE;
  // The title is already in place here; FALSE reports that there is no second item to take the
  // column break.
  if (m_ItemDataList.GetSize() < 2) return FALSE;
  CNewMenuItemData* second = m_ItemDataList[1];
  // A break on the second item starts a new column, leaving a side title alone in the first.
  // Record and system item are both changed, because the record's flags are later handed back to
  // ModifyMenu.
  if (nTitleFlags & MFT_SIDE_TITLE)
    second->m_nItemFlags |= MF_MENUBREAK;
  else
    second->m_nItemFlags &= ~MF_MENUBREAK;
  MENUITEMINFO mii{};
  mii.cbSize = sizeof mii;
  mii.fMask = MIIM_FTYPE;
  ::GetMenuItemInfoW(m_hMenu, 1, TRUE, &mii);
  if (nTitleFlags & MFT_SIDE_TITLE)
    mii.fType |= MFT_MENUBREAK;
  else
    mii.fType &= ~MFT_MENUBREAK;
  ::SetMenuItemInfoW(m_hMenu, 1, TRUE, &mii);
  return TRUE;
}

BOOL CNewMenu::SetMenuTitle(LPCTSTR pTitle, UINT nTitleFlags, int nIconID) {
  int index = -1;
  CNewMenuIcons* icons = nIconID >= 0 ? GetMenuIcon(index, nIconID) : nullptr;
  // The extra reference holds the icons during the call and is given back right after it.
  if (icons) icons->AddRef();
  const BOOL r = SetMenuTitle(pTitle, nTitleFlags, icons, index);
  if (icons) icons->Release();
  return r;
}

BOOL CNewMenu::SetMenuTitle(LPCTSTR pTitle, UINT nTitleFlags, CBitmap* pBmp) {
  int index = -1;
  CNewMenuIcons* icons = GetMenuIcon(index, pBmp);
  if (icons) icons->AddRef();
  const BOOL r = SetMenuTitle(pTitle, nTitleFlags, icons, index);
  if (icons) icons->Release();
  return r;
}

BOOL CNewMenu::SetMenuTitle(LPCTSTR pTitle, UINT nTitleFlags, CImageList* pil, int xoffset) {
  int index = -1;
  CNewMenuIcons* icons = GetMenuIcon(index, 0, pil, xoffset);
  if (icons) icons->AddRef();
  const BOOL r = SetMenuTitle(pTitle, nTitleFlags, icons, index);
  if (icons) icons->Release();
  return r;
}

BOOL CNewMenu::RemoveMenuTitle() {
  if (m_ItemDataList.IsEmpty()) return FALSE;
  CNewMenuItemData* first = m_ItemDataList[0];
  // Both tests are needed: an ordinary separator at the top lacks MFT_TITLE and must stay.
  if (!(first->m_nItemFlags & MF_SEPARATOR) || !(first->m_nTitleStyle & MFT_TITLE)) return FALSE;
  // The column break is undone before the removal, while the item that carries it is still at
  // position 1.
  if (m_ItemDataList.GetSize() > 1 && (m_ItemDataList[1]->m_nItemFlags & MF_MENUBREAK)) {
    m_ItemDataList[1]->m_nItemFlags &= ~MF_MENUBREAK;
    MENUITEMINFO mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE;
    ::GetMenuItemInfoW(m_hMenu, 1, TRUE, &mii);
    mii.fType &= ~MFT_MENUBREAK;
    ::SetMenuItemInfoW(m_hMenu, 1, TRUE, &mii);
  }
  RemoveMenu(0, MF_BYPOSITION);
  return TRUE;
}

CNewMenuItemDataTitle* CNewMenu::GetMemuItemDataTitle() {
  if (!::IsMenu(m_hMenu)) return nullptr;
  if (Count(m_hMenu) != m_ItemDataList.GetSize()) SynchronizeMenu();
  if (m_ItemDataList.IsEmpty()) return nullptr;
  // Gives null when the first record is of the plain class, as with a separator that SetMenuTitle
  // reused, so SetMenuTitleColor returns FALSE for it.
  return DYNAMIC_DOWNCAST(CNewMenuItemDataTitle, m_ItemDataList[0]);
}

BOOL CNewMenu::SetMenuTitleColor(COLORREF clrText, COLORREF clrFirst, COLORREF clrSecond) {
  CNewMenuItemDataTitle* title = GetMemuItemDataTitle();
  if (!title) return FALSE;
  title->m_clrTitleText = clrText;
  title->m_clrTitleFirst = clrFirst;
  title->m_clrTitleSecond = clrSecond;
  return TRUE;
}
