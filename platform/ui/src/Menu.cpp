// Menu objects and their items, menu templates, LoadMenu, CMenu with its
// handle map, and the command-update walk of pop-ups.
#include "MenuInternal.h"

#include "LastError.h"
#include "Resources.h"
#include "Wnd.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace qtmenu {

// Allocated once and never freed, so menus torn down by static destructors still find a live
// mutex.
std::recursive_mutex& MenuLock() {
  static auto* m = new std::recursive_mutex;
  return *m;
}

// Turns a handle into a shared pointer, which keeps the object alive even if another thread closes
// the handle meanwhile. A handle to some other kind of object fails the cast and counts as
// invalid.
MenuPtr Get(HMENU h) {
  if (!h) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return nullptr;
  }
  DWORD saved = GetLastError();
  auto obj = std::dynamic_pointer_cast<MenuObj>(qtbase::ObjectFromHandle(reinterpret_cast<HANDLE>(h)));
  if (!obj) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return nullptr;
  }
  // A successful lookup must not disturb the caller's last error.
  SetLastError(saved);
  return obj;
}

// Looks in this one menu and returns -1 if nothing fits; Locate is the version that also descends
// into sub-menus.
int Find(const MenuObj& m, UINT item, UINT flags) {
  if (flags & MF_BYPOSITION) return item < m.items.size() ? static_cast<int>(item) : -1;
  for (size_t i = 0; i < m.items.size(); ++i)
    if (m.items[i].id == item) return static_cast<int>(i);
  return -1;
}

namespace {

// Depth-first search in item order. A pop-up's contents are searched before its own id is
// compared, so a command inside wins over a pop-up item with the same id.
bool LocateIn(const MenuPtr& m, UINT id, int depth, MenuPtr* holder, int* pos) {
  // Bounds the recursion; anything deeper counts as not found.
  if (depth > 64) return false;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const Item& it = m->items[i];
    if (it.sub) {
      // A sub-menu may have been destroyed on its own. Its dead handle is passed over without
      // leaving an error behind.
      DWORD e = GetLastError();
      MenuPtr s = Get(it.sub);
      SetLastError(e);
      if (s && LocateIn(s, id, depth + 1, holder, pos)) return true;
    }
    if (it.id == id) {
      *holder = m;
      *pos = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

}  // namespace

// By position, only the given menu counts; by command, the whole tree is searched, so holder may
// be a sub-menu of h. The lock is let go on return, which is why callers that change items check
// the position again.
bool Locate(HMENU h, UINT item, UINT flags, MenuPtr* holder, int* pos) {
  MenuPtr m = Get(h);
  if (!m) return false;
  QTMENU_LOCK;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) {
      SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
      return false;
    }
    *holder = m;
    *pos = static_cast<int>(item);
    return true;
  }
  if (LocateIn(m, item, 0, holder, pos)) return true;
  SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
  return false;
}

// Splits at the first tab, or at a backspace if there is no tab: "Open\tCtrl+O" gives "Open" and
// "Ctrl+O". With neither, the label is the whole text and the shortcut is empty.
void SplitText(const std::u16string& text, std::u16string* label, std::u16string* shortcut) {
  size_t tab = text.find(u'\t');
  if (tab == std::u16string::npos) tab = text.find(u'\b');  // right-aligned part
  *label = text.substr(0, tab);
  *shortcut = tab == std::u16string::npos ? std::u16string() : text.substr(tab + 1);
}

// Returns the character after the first single ampersand, with A to Z in lower case: "Save &As"
// gives 'a'. A doubled ampersand is a literal one, so "A && B" gives 0, as does an ampersand at
// the very end.
char16_t Mnemonic(const std::u16string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    char16_t c = text[i + 1];
    if (c == u'\t') return 0;
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
  }
  return 0;
}

bool IsSeparator(const Item& it) { return (it.type & MFT_SEPARATOR) != 0; }
bool IsDisabled(const Item& it) { return (it.state & (MF_GRAYED | MF_DISABLED)) != 0; }

}  // namespace qtmenu

using namespace qtmenu;

namespace {

// The object also records its own handle, so code that reached it through Locate can pass that
// handle on.
HMENU NewMenu(bool popup) {
  auto m = std::make_shared<MenuObj>();
  m->popup = popup;
  HMENU h = reinterpret_cast<HMENU>(qtbase::NewHandle(m));
  m->handle = h;
  return h;
}

// Whether `inner` is `outer` or holds it somewhere below.
bool Contains(HMENU inner, HMENU outer, int depth = 0) {
  if (inner == outer) return true;
  // Too deep to tell is answered with yes, which makes AcceptSub refuse the nesting.
  if (depth > 64) return true;
  DWORD e = GetLastError();
  MenuPtr m = Get(inner);
  SetLastError(e);
  if (!m) return false;
  for (const Item& it : m->items)
    if (it.sub && Contains(it.sub, outer, depth + 1)) return true;
  return false;
}

// Guards against cycles: if File holds Recent, File cannot be put inside Recent. Recursive walks
// such as LocateIn and SetMenuInfo depend on the menus forming a tree.
bool AcceptSub(HMENU menu, HMENU sub) {
  if (!Get(sub)) return false;
  if (Contains(sub, menu)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

// The classic calls pack type, state and search flags into one word. These two masks split it, and
// bits in neither, such as MF_POPUP or MF_BYPOSITION, are not stored on the item.
constexpr UINT kTypeBits = MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_MENUBREAK | MF_MENUBARBREAK |
                           MF_RIGHTJUSTIFY | MFT_RADIOCHECK | MFT_RIGHTORDER;
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;

// An item from the flags of AppendMenu/InsertMenu/ModifyMenu.
bool ItemFromFlags(HMENU menu, UINT flags, UINT_PTR idNew, LPCWSTR newItem, Item* it) {
  // MF_USECHECKBITMAPS has the same bit as MFT_RADIOCHECK, so it must be stripped or the item
  // would turn into a radio item.
  it->type = flags & kTypeBits & ~MF_USECHECKBITMAPS;
  if (flags & MF_USECHECKBITMAPS) it->type &= ~MFT_RADIOCHECK;
  it->state = flags & kStateBits;
  it->sub = nullptr;
  if (flags & MF_POPUP) {
    HMENU sub = reinterpret_cast<HMENU>(idNew);
    // May return with the item half filled in. Callers therefore work on a local item and store it
    // only after success.
    if (!AcceptSub(menu, sub)) return false;
    it->sub = sub;
    // A pop-up item's id is the low 32 bits of its sub-menu's handle.
    it->id = static_cast<UINT>(idNew);
  } else {
    it->id = static_cast<UINT>(idNew);
  }
  it->hasText = false;
  it->text.clear();
  it->bitmap = nullptr;
  if (flags & MF_SEPARATOR) {
    // A plain separator loses whatever id was passed; only one that also opens a pop-up keeps it.
    it->id = (flags & MF_POPUP) ? it->id : 0;
    // an owner-drawn separator carries its data too
    if (flags & MF_OWNERDRAW) it->data = reinterpret_cast<ULONG_PTR>(newItem);
  } else if (flags & MF_BITMAP) {
    // The text pointer is really a bitmap handle here and must not be read as a string.
    it->bitmap = reinterpret_cast<HBITMAP>(const_cast<LPWSTR>(newItem));
  } else if (flags & MF_OWNERDRAW) {
    it->data = reinterpret_cast<ULONG_PTR>(newItem);
  } else if (newItem) {
    it->text = newItem;
    it->hasText = true;
  } else if (!(flags & MF_POPUP) && idNew == 0) {
    it->type |= MFT_SEPARATOR;  // an empty string item with no id is a separator
  }
  return true;
}

// The stored size no longer fits once items change. Zeroing it drops the old measurement.
void ChangedLayout(const MenuPtr& m) {
  QTMENU_LOCK;
  m->size = SIZE{0, 0};
}

// By position, anything past the end appends: position 10 in a menu of 3 becomes 3. By command,
// the new item goes before the one found, in whichever sub-menu that is.
BOOL InsertAt(HMENU hMenu, UINT pos, UINT flags, UINT_PTR id, LPCWSTR text) {
  MenuPtr m = Get(hMenu);
  if (!m) return FALSE;
  MenuPtr holder = m;
  int at = -1;
  if (flags & MF_BYPOSITION) {
    QTMENU_LOCK;
    at = pos >= m->items.size() ? static_cast<int>(m->items.size()) : static_cast<int>(pos);
  } else if (!Locate(hMenu, pos, flags, &holder, &at)) {
    return FALSE;
  }
  Item it;
  // The cycle check needs the menu that really receives the item, which may not be hMenu.
  if (!ItemFromFlags(holder->handle, flags, id, text, &it)) return FALSE;
  {
    QTMENU_LOCK;
    // The lock was released since the position was found, and the menu may have shrunk.
    at = std::min<int>(at, static_cast<int>(holder->items.size()));
    holder->items.insert(holder->items.begin() + at, std::move(it));
  }
  ChangedLayout(holder);
  return TRUE;
}

// Shared by RemoveMenu and DeleteMenu. With destroy false the sub-menu stays alive and becomes the
// caller's to destroy; otherwise it goes with the item.
BOOL RemoveOrDelete(HMENU hMenu, UINT pos, UINT flags, bool destroy) {
  MenuPtr holder;
  int at;
  if (!Locate(hMenu, pos, flags, &holder, &at)) return FALSE;
  HMENU sub = nullptr;
  {
    QTMENU_LOCK;
    if (at >= static_cast<int>(holder->items.size())) return FALSE;
    sub = holder->items[at].sub;
    holder->items.erase(holder->items.begin() + at);
  }
  ChangedLayout(holder);
  if (destroy && sub) {
    // The removal has succeeded by now, so a sub-menu that is already gone must not show up as an
    // error.
    DWORD e = GetLastError();
    if (Get(sub)) DestroyMenu(sub);
    SetLastError(e);
  }
  return TRUE;
}

// Without a buffer it returns the full length; with one it returns the characters copied, not
// counting the terminator. "Open" into a buffer of 3 gives "Op" and 2.
int CopyText(const std::u16string& s, LPWSTR out, int cch) {
  if (!out || cch <= 0) return static_cast<int>(s.size());
  int n = std::min<int>(static_cast<int>(s.size()), cch - 1);
  std::memcpy(out, s.data(), static_cast<size_t>(n) * sizeof(WCHAR));
  out[n] = 0;
  return n;
}

}  // namespace

// ---- objects ------------------------------------------------------------------------------------

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

// A menu owns its sub-menus, so the whole tree below goes too. Take a sub-menu out with RemoveMenu
// first if it has to survive.
BOOL DestroyMenu(HMENU hMenu) {
  MenuPtr m = Get(hMenu);
  if (!m) return FALSE;
  std::vector<HMENU> subs;
  {
    QTMENU_LOCK;
    for (const Item& it : m->items)
      if (it.sub) subs.push_back(it.sub);
    // Emptied before the handle closes, so anyone still holding the object sees no items rather
    // than dying sub-menus. The handles to destroy were copied out above.
    m->items.clear();
  }
  ::CloseHandle(reinterpret_cast<HANDLE>(hMenu));
  DWORD e = GetLastError();
  for (HMENU s : subs)
    if (Get(s)) DestroyMenu(s);
  SetLastError(e);
  return TRUE;
}

// A pure test: unlike Get, it leaves the last error as it was even when the answer is no.
BOOL IsMenu(HMENU hMenu) {
  DWORD e = GetLastError();
  BOOL ok = Get(hMenu) ? TRUE : FALSE;
  SetLastError(e);
  return ok;
}

// ---- items ----------------------------------------------------------------------------------------

BOOL AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
  // As an unsigned position -1 lies beyond any count, so the item lands at the end. Forcing
  // MF_BYPOSITION stops InsertAt from searching for a command with that id.
  return InsertAt(hMenu, static_cast<UINT>(-1), (uFlags | MF_BYPOSITION), uIDNewItem, lpNewItem);
}

BOOL InsertMenuW(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
  return InsertAt(hMenu, uPosition, uFlags, uIDNewItem, lpNewItem);
}

BOOL ModifyMenuW(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
  MenuPtr holder;
  int at;
  if (!Locate(hMnu, uPosition, uFlags, &holder, &at)) return FALSE;
  Item it;
  {
    QTMENU_LOCK;
    // Starts from the existing item, so things the flags do not express, such as the check mark
    // bitmaps, are kept.
    it = holder->items[at];
  }
  HMENU oldSub = it.sub;
  // A refused sub-menu leaves the menu as it was, since only the copy has been changed.
  if (!ItemFromFlags(holder->handle, uFlags, uIDNewItem, lpNewItem, &it)) return FALSE;
  {
    QTMENU_LOCK;
    if (at >= static_cast<int>(holder->items.size())) return FALSE;
    holder->items[at] = it;
  }
  ChangedLayout(holder);
  // the sub-menu an item no longer opens goes with it
  if (oldSub && oldSub != it.sub && IsMenu(oldSub)) DestroyMenu(oldSub);
  return TRUE;
}

BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) { return RemoveOrDelete(hMenu, uPosition, uFlags, false); }
BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) { return RemoveOrDelete(hMenu, uPosition, uFlags, true); }

namespace {

// Writes only the fields named in fMask. The sub-menu is checked before anything is written, so a
// refusal leaves the item as it came.
bool ApplyInfo(HMENU menu, Item* it, const MENUITEMINFOW* mi) {
  if (mi->fMask & MIIM_SUBMENU) {
    if (mi->hSubMenu && !AcceptSub(menu, mi->hSubMenu)) return false;
  }
  if (mi->fMask & MIIM_FTYPE) it->type = (it->type & 0) | (mi->fType & kTypeBits);
  if (mi->fMask & MIIM_TYPE) {
    // The older MIIM_TYPE sets type and content together, so earlier content is cleared first.
    // MIIM_STRING and MIIM_BITMAP are handled after it and win if they are also given.
    it->type = mi->fType & kTypeBits;
    it->bitmap = nullptr;
    it->hasText = false;
    it->text.clear();
    if (mi->fType & MFT_BITMAP) {
      // What dwTypeData means depends on the type: here it is a bitmap handle, below it is text.
      it->bitmap = reinterpret_cast<HBITMAP>(mi->dwTypeData);
    } else if (!(mi->fType & (MFT_SEPARATOR | MFT_OWNERDRAW)) && mi->dwTypeData) {
      it->text = mi->dwTypeData;
      it->hasText = true;
    }
  }
  if (mi->fMask & MIIM_STRING) {
    // A null pointer takes the text away, whereas an empty string leaves the item with an empty
    // one.
    it->hasText = mi->dwTypeData != nullptr;
    it->text = mi->dwTypeData ? std::u16string(mi->dwTypeData) : std::u16string();
  }
  if (mi->fMask & MIIM_BITMAP) it->bitmap = mi->hbmpItem;
  if (mi->fMask & MIIM_STATE) it->state = mi->fState & kStateBits;
  if (mi->fMask & MIIM_ID) it->id = mi->wID;
  if (mi->fMask & MIIM_SUBMENU) it->sub = mi->hSubMenu;
  if (mi->fMask & MIIM_CHECKMARKS) {
    it->checked = mi->hbmpChecked;
    it->unchecked = mi->hbmpUnchecked;
  }
  if (mi->fMask & MIIM_DATA) it->data = mi->dwItemData;
  return true;
}

// Accepts the older structure that ends before hbmpItem, and a somewhat larger one. Smaller or
// wildly different sizes are taken for an uninitialised structure.
bool GoodInfoSize(UINT cb) { return cb >= offsetof(MENUITEMINFOW, hbmpItem) && cb <= sizeof(MENUITEMINFOW) + 64; }

}  // namespace

BOOL InsertMenuItemW(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOW lpmi) {
  if (!lpmi || !GoodInfoSize(lpmi->cbSize)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuPtr m = Get(hmenu);
  if (!m) return FALSE;
  MenuPtr holder = m;
  int at;
  if (fByPosition) {
    QTMENU_LOCK;
    at = item >= m->items.size() ? static_cast<int>(m->items.size()) : static_cast<int>(item);
  } else if (!Locate(hmenu, item, MF_BYCOMMAND, &holder, &at)) {
    return FALSE;
  }
  Item it;
  // Checked against the holder, which a search by command may have found further down than hmenu.
  if (!ApplyInfo(holder->handle, &it, lpmi)) return FALSE;
  {
    QTMENU_LOCK;
    at = std::min<int>(at, static_cast<int>(holder->items.size()));
    holder->items.insert(holder->items.begin() + at, std::move(it));
  }
  ChangedLayout(holder);
  return TRUE;
}

namespace {
// A copy of the item a MENUITEMINFOW call names (info: its structure, checked
// for its size), with the menu that holds it and its place; false where the
// structure is bad (ERROR_INVALID_PARAMETER) or there is no such item.
template <class Info>
bool CopyOfItem(HMENU hmenu, UINT item, BOOL fByPosition, Info* info, MenuPtr* holder, int* at, Item* it) {
  if (!info || !GoodInfoSize(info->cbSize)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (!Locate(hmenu, item, fByPosition ? MF_BYPOSITION : MF_BYCOMMAND, holder, at)) return false;
  // Locate has released the lock, so it is taken again for the copy.
  QTMENU_LOCK;
  *it = (*holder)->items[*at];
  return true;
}
}  // namespace

BOOL SetMenuItemInfoW(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOW lpmii) {
  MenuPtr holder;
  int at;
  Item it;
  if (!CopyOfItem(hmenu, item, fByPosition, lpmii, &holder, &at, &it)) return FALSE;
  // Edits the copy, then stores it in one step under the lock, so other threads never see a
  // half-changed item.
  if (!ApplyInfo(holder->handle, &it, lpmii)) return FALSE;
  {
    QTMENU_LOCK;
    if (at >= static_cast<int>(holder->items.size())) return FALSE;
    holder->items[at] = std::move(it);
  }
  ChangedLayout(holder);
  return TRUE;
}

BOOL GetMenuItemInfoW(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFOW mi) {
  MenuPtr holder;
  int at;
  Item it;
  if (!CopyOfItem(hmenu, item, fByPosition, mi, &holder, &at, &it)) return FALSE;
  if (mi->fMask & (MIIM_FTYPE | MIIM_TYPE)) mi->fType = it.type;
  if (mi->fMask & MIIM_TYPE) {
    if (it.type & MFT_BITMAP) {
      mi->dwTypeData = reinterpret_cast<LPWSTR>(it.bitmap);
    } else if (!(it.type & (MFT_SEPARATOR | MFT_OWNERDRAW))) {
      // cch is the buffer size going in and the character count coming out. With no buffer it
      // returns the full length, so callers can ask for the size first.
      mi->cch = static_cast<UINT>(CopyText(it.text, mi->dwTypeData, static_cast<int>(mi->cch)));
    }
  }
  if (mi->fMask & MIIM_STRING) {
    if (!mi->dwTypeData) mi->cch = static_cast<UINT>(it.text.size());
    else mi->cch = static_cast<UINT>(CopyText(it.text, mi->dwTypeData, static_cast<int>(mi->cch)));
  }
  if (mi->fMask & MIIM_BITMAP) mi->hbmpItem = it.bitmap;
  if (mi->fMask & MIIM_STATE) mi->fState = it.state;
  if (mi->fMask & MIIM_ID) mi->wID = it.id;
  if (mi->fMask & MIIM_SUBMENU) mi->hSubMenu = it.sub;
  if (mi->fMask & MIIM_CHECKMARKS) {
    mi->hbmpChecked = it.checked;
    mi->hbmpUnchecked = it.unchecked;
  }
  if (mi->fMask & MIIM_DATA) mi->dwItemData = it.data;
  return TRUE;
}

// An invalid menu gives -1, which keeps it apart from an empty one with 0.
int GetMenuItemCount(HMENU hMenu) {
  MenuPtr m = Get(hMenu);
  if (!m) return -1;
  QTMENU_LOCK;
  return static_cast<int>(m->items.size());
}

// Two results are not ids: -1 for a pop-up item, a bad position or a bad menu, and 0 for a
// separator. AfxUpdateMenuPopupUI relies on both to sort items.
UINT GetMenuItemID(HMENU hMenu, int nPos) {
  MenuPtr m = Get(hMenu);
  if (!m || nPos < 0) return static_cast<UINT>(-1);
  QTMENU_LOCK;
  if (static_cast<size_t>(nPos) >= m->items.size()) return static_cast<UINT>(-1);
  const Item& it = m->items[static_cast<size_t>(nPos)];
  if (it.sub) return static_cast<UINT>(-1);
  return IsSeparator(it) ? 0 : it.id;
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
  MenuPtr m = Get(hMenu);
  if (!m || nPos < 0) return nullptr;
  HMENU sub;
  {
    QTMENU_LOCK;
    if (static_cast<size_t>(nPos) >= m->items.size()) return nullptr;
    sub = m->items[static_cast<size_t>(nPos)].sub;
  }
  // The stored handle may outlive its menu; a dead one is reported as no sub-menu.
  return IsMenu(sub) ? sub : nullptr;
}

int GetMenuStringW(HMENU hMenu, UINT uIDItem, LPWSTR lpString, int cchMax, UINT flags) {
  // Terminated up front, so the caller has a valid empty string even if no item is found.
  if (lpString && cchMax > 0) lpString[0] = 0;
  MenuPtr holder;
  int at;
  if (!Locate(hMenu, uIDItem, flags, &holder, &at)) return 0;
  std::u16string text;
  {
    QTMENU_LOCK;
    text = holder->items[at].text;
  }
  return CopyText(text, lpString, cchMax);
}

// An ordinary item returns its type and state bits. A pop-up packs its item count into the second
// byte: three items give 0x0300 plus the low flags and MF_POPUP. No such item gives -1.
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
  MenuPtr holder;
  int at;
  if (!Locate(hMenu, uId, uFlags, &holder, &at)) return static_cast<UINT>(-1);
  Item it;
  {
    QTMENU_LOCK;
    it = holder->items[at];
  }
  UINT bits = it.type | it.state;
  if (it.sub) {
    // The count is -1 if the sub-menu has been destroyed, so it is raised to 0 before the shift.
    int n = GetMenuItemCount(it.sub);
    return (static_cast<UINT>(std::max(n, 0)) << 8) | (bits & 0xFF) | MF_POPUP;
  }
  return bits;
}

// Returns the earlier grey and disabled bits, or -1 if there is no such item. MF_ENABLED is zero,
// so enabling amounts to clearing both bits.
BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
  MenuPtr holder;
  int at;
  if (!Locate(hMenu, uIDEnableItem, uEnable, &holder, &at)) return -1;
  UINT old;
  HWND bar;
  {
    QTMENU_LOCK;
    Item& it = holder->items[at];
    old = it.state & (MF_GRAYED | MF_DISABLED);
    it.state = (it.state & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    // Only a bar is permanently on screen and needs redrawing at once. The drawing waits until the
    // lock is released.
    bar = holder->popup ? nullptr : holder->wnd;
  }
  if (bar && IsWindow(bar)) DrawMenuBar(bar);
  return static_cast<BOOL>(old);
}

DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
  MenuPtr holder;
  int at;
  if (!Locate(hMenu, uIDCheckItem, uCheck, &holder, &at)) return static_cast<DWORD>(-1);
  QTMENU_LOCK;
  Item& it = holder->items[at];
  DWORD old = it.state & MF_CHECKED;
  it.state = (it.state & ~MF_CHECKED) | (uCheck & MF_CHECKED);
  return old;
}

// Marks one item and clears the rest of the range. With ids 100 to 103 and check 102, item 102
// gets the mark and 100, 101 and 103 lose theirs. Only the menu holding the checked item is
// touched, not its sub-menus.
BOOL CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags) {
  MenuPtr holder;
  int at;
  if (!Locate(hmenu, check, flags, &holder, &at)) return FALSE;
  QTMENU_LOCK;
  for (size_t i = 0; i < holder->items.size(); ++i) {
    Item& it = holder->items[i];
    bool inRange = (flags & MF_BYPOSITION) ? (i >= first && i <= last) : (it.id >= first && it.id <= last);
    // Separators and pop-ups can lie within the range but take no mark.
    if (!inRange || IsSeparator(it) || it.sub) continue;
    if (static_cast<int>(i) == at) {
      it.state |= MF_CHECKED;
      it.type |= MFT_RADIOCHECK;
    } else {
      it.state &= ~MF_CHECKED;
    }
  }
  return TRUE;
}

// Keeps at most one default per menu by clearing the bit on all other items. Uses Find, so an id
// inside a sub-menu does not count; -1 matches nothing and just removes the default.
BOOL SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos) {
  MenuPtr m = Get(hMenu);
  if (!m) return FALSE;
  QTMENU_LOCK;
  int at = -1;
  if (uItem != static_cast<UINT>(-1)) {
    at = Find(*m, uItem, fByPos ? MF_BYPOSITION : MF_BYCOMMAND);
    if (at < 0) {
      SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
      return FALSE;
    }
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    if (static_cast<int>(i) == at) m->items[i].state |= MFS_DEFAULT;
    else m->items[i].state &= ~MFS_DEFAULT;
  }
  m->size = SIZE{0, 0};
  return TRUE;
}

// Returns the default's position or id, or -1 if there is none. A disabled default counts as none
// unless GMDI_USEDISABLED is given.
UINT GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT gmdiFlags) {
  MenuPtr m = Get(hMenu);
  if (!m) return static_cast<UINT>(-1);
  HMENU sub = nullptr;
  UINT result = static_cast<UINT>(-1);
  {
    QTMENU_LOCK;
    for (size_t i = 0; i < m->items.size(); ++i) {
      const Item& it = m->items[i];
      if (!(it.state & MFS_DEFAULT)) continue;
      if (IsDisabled(it) && !(gmdiFlags & GMDI_USEDISABLED)) return static_cast<UINT>(-1);
      if (it.sub && (gmdiFlags & GMDI_GOINTOPOPUPS)) sub = it.sub;
      result = fByPos ? static_cast<UINT>(i) : it.id;
      break;
    }
  }
  if (sub) {
    // Called without the lock. If the sub-menu has no usable default, the pop-up item itself
    // remains the answer.
    UINT inner = GetMenuDefaultItem(sub, fByPos, gmdiFlags);
    if (inner != static_cast<UINT>(-1)) return inner;
  }
  return result;
}

BOOL GetMenuInfo(HMENU hMenu, LPMENUINFO mi) {
  // Unlike the item structure, this one must have exactly the current size.
  if (!mi || mi->cbSize != sizeof(MENUINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuPtr m = Get(hMenu);
  if (!m) return FALSE;
  QTMENU_LOCK;
  if (mi->fMask & MIM_STYLE) mi->dwStyle = m->style;
  if (mi->fMask & MIM_MAXHEIGHT) mi->cyMax = m->cyMax;
  if (mi->fMask & MIM_BACKGROUND) mi->hbrBack = m->back;
  if (mi->fMask & MIM_HELPID) mi->dwContextHelpID = m->helpId;
  if (mi->fMask & MIM_MENUDATA) mi->dwMenuData = m->menuData;
  return TRUE;
}

// With MIM_APPLYTOSUBMENUS the same structure is passed down, mask included, so the settings reach
// every level below.
BOOL SetMenuInfo(HMENU hMenu, LPCMENUINFO mi) {
  if (!mi || mi->cbSize != sizeof(MENUINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuPtr m = Get(hMenu);
  if (!m) return FALSE;
  // Handles are gathered under the lock and visited after it, so no lock is held across the
  // recursion.
  std::vector<HMENU> subs;
  {
    QTMENU_LOCK;
    if (mi->fMask & MIM_STYLE) m->style = mi->dwStyle;
    if (mi->fMask & MIM_MAXHEIGHT) m->cyMax = mi->cyMax;
    if (mi->fMask & MIM_BACKGROUND) m->back = mi->hbrBack;
    if (mi->fMask & MIM_HELPID) m->helpId = mi->dwContextHelpID;
    if (mi->fMask & MIM_MENUDATA) m->menuData = mi->dwMenuData;
    m->size = SIZE{0, 0};
    if (mi->fMask & MIM_APPLYTOSUBMENUS)
      for (const Item& it : m->items)
        if (it.sub) subs.push_back(it.sub);
  }
  for (HMENU s : subs)
    if (IsMenu(s) && s != hMenu) SetMenuInfo(s, mi);
  return TRUE;
}

BOOL SetMenuContextHelpId(HMENU hMenu, DWORD id) {
  MenuPtr m = Get(hMenu);
  if (!m) return FALSE;
  QTMENU_LOCK;
  m->helpId = id;
  return TRUE;
}

DWORD GetMenuContextHelpId(HMENU hMenu) {
  MenuPtr m = Get(hMenu);
  if (!m) return 0;
  QTMENU_LOCK;
  return m->helpId;
}

// The bitmaps are only referenced: nothing here copies or frees them, so the caller must keep them
// alive while the item uses them.
BOOL SetMenuItemBitmaps(HMENU hMenu, UINT uPosition, UINT uFlags, HBITMAP hBitmapUnchecked, HBITMAP hBitmapChecked) {
  MenuPtr holder;
  int at;
  if (!Locate(hMenu, uPosition, uFlags, &holder, &at)) return FALSE;
  QTMENU_LOCK;
  holder->items[at].unchecked = hBitmapUnchecked;
  holder->items[at].checked = hBitmapChecked;
  return TRUE;
}

// Width in the low word, height in the high word.
LONG GetMenuCheckMarkDimensions() {
  return MAKELONG(GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK));
}

// ---- templates --------------------------------------------------------------------------------------

namespace {

// A cursor over template bytes that cannot run past size. Once a read fails, ok stays false and
// that read gives 0, so callers may read several fields and test ok once.
struct Reader {
  const BYTE* base;
  size_t size;
  size_t pos = 0;
  bool ok = true;
  WORD Word() {
    if (pos + 2 > size) {
      ok = false;
      return 0;
    }
    // Put together from bytes, low one first, so the data needs no alignment: 0x34 0x12 gives
    // 0x1234.
    WORD v = static_cast<WORD>(base[pos] | (base[pos + 1] << 8));
    pos += 2;
    return v;
  }
  DWORD Dword() {
    // Two separate statements fix the order; within a single expression the two reads could happen
    // either way round.
    DWORD lo = Word();
    DWORD hi = Word();
    return lo | (hi << 16);
  }
  std::u16string Text() {
    std::u16string s;
    for (;;) {
      WORD c = Word();
      // Running out of data also ends the loop, so an unterminated string cannot go on for ever.
      if (!ok || c == 0) break;
      s.push_back(static_cast<char16_t>(c));
    }
    return s;
  }
  // Rounds up to a multiple of four counted from base: 5 becomes 8, and 8 stays.
  void Align4() { pos = (pos + 3) & ~static_cast<size_t>(3); }
};

// Bounds the recursion on malformed data. It stays below the 64 levels that LocateIn searches, so
// commands in any loaded menu can be found.
constexpr int kMaxDepth = 32;

// Reads one level of the older format up to the item marked MF_END. A pop-up's own items follow
// directly after its text, so recursion keeps the reader in step. On failure the items already
// added stay in menu for the caller to destroy.
bool ReadClassic(Reader& r, HMENU menu, int depth) {
  if (depth > kMaxDepth) return false;
  for (;;) {
    WORD option = r.Word();
    if (!r.ok) return false;
    WORD id = 0;
    // Pop-up entries have no id field; reading one would shift everything after it.
    if (!(option & MF_POPUP)) id = r.Word();
    std::u16string text = r.Text();
    if (!r.ok) return false;
    // MF_END shares its bit with MF_HILITE, so leaving it in would show the last item highlighted.
    UINT flags = (option & ~MF_END) | MF_BYPOSITION;
    if (option & MF_POPUP) {
      HMENU sub = CreatePopupMenu();
      if (!ReadClassic(r, sub, depth + 1) || !AppendMenuW(menu, flags, reinterpret_cast<UINT_PTR>(sub), text.c_str())) {
        // Not attached to a parent yet, so destroying the parent would not reach it.
        DestroyMenu(sub);
        return false;
      }
    } else if (option == 0 && id == 0 && text.empty()) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuW(menu, flags, id, text.c_str());
    }
    // Tested after the pop-up's contents, which carry an end mark of their own.
    if (option & MF_END) return true;
  }
}

// Reads one level of the extended format, in which entries start on four-byte boundaries and hold
// separate type, state and id fields. Bit 0x01 of res announces a sub-menu and 0x80 the last item
// of the level.
bool ReadExtended(Reader& r, HMENU menu, int depth) {
  if (depth > kMaxDepth) return false;
  for (;;) {
    r.Align4();
    DWORD type = r.Dword();
    DWORD state = r.Dword();
    DWORD id = r.Dword();
    WORD res = r.Word();
    std::u16string text = r.Text();
    if (!r.ok) return false;
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
    mi.fType = type;
    mi.fState = state;
    mi.wID = id;
    // A separator, bitmap or owner-drawn item without text gets no string at all; other items get
    // one even if it is empty.
    if (!(type & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)) || !text.empty()) {
      mi.fMask |= MIIM_STRING;
      mi.dwTypeData = text.data();
    }
    HMENU sub = nullptr;
    if (res & 0x01) {
      // The help id comes after the variable-length text and is aligned again. It belongs to the
      // sub-menu, not to the item.
      r.Align4();
      DWORD helpId = r.Dword();
      sub = CreatePopupMenu();
      SetMenuContextHelpId(sub, helpId);
      if (!r.ok || !ReadExtended(r, sub, depth + 1)) {
        DestroyMenu(sub);
        return false;
      }
      mi.fMask |= MIIM_SUBMENU;
      mi.hSubMenu = sub;
    }
    if (!InsertMenuItemW(menu, static_cast<UINT>(-1), TRUE, &mi)) {
      // Insertion failed, so nobody else owns the new sub-menu.
      if (sub) DestroyMenu(sub);
      return false;
    }
    if (res & 0x80) return true;
  }
}

}  // namespace

// The first word selects the format and the second says where the items start. Returns a new menu
// that the caller owns, or null with ERROR_INVALID_DATA; a partly read menu is never handed out.
HMENU QtLoadMenuTemplate(const void* data, DWORD size) {
  if (!data || size < 4) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  Reader r{static_cast<const BYTE*>(data), size};
  WORD version = r.Word();
  WORD offset = r.Word();
  HMENU menu = CreateMenu();
  bool ok;
  if (version == 0) {
    // Counted from the end of the four header bytes already read: offset 0 starts at 4.
    r.pos += offset;
    ok = r.pos < size && ReadClassic(r, menu, 0);
  } else if (version == 1) {
    DWORD helpId = r.Dword();
    SetMenuContextHelpId(menu, helpId);
    // Set outright rather than added, because reading the help id has moved pos on. An offset of 4
    // starts the items at 8.
    r.pos = 4 + static_cast<size_t>(offset);
    ok = r.ok && r.pos < size && ReadExtended(r, menu, 0);
  } else {
    ok = false;
  }
  if (!ok) {
    DestroyMenu(menu);
    // Set after DestroyMenu, which could change the last error itself.
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return menu;
}

HMENU LoadMenuIndirectW(const MENUTEMPLATEW* lpMenuTemplate) {
  // a template in memory carries no size: its end marks bound the walk
  return QtLoadMenuTemplate(lpMenuTemplate, 0x7FFFFFFF);
}

HMENU LoadMenuW(HINSTANCE hInstance, LPCWSTR lpMenuName) {
  HRSRC res = FindResourceW(hInstance, lpMenuName, RT_MENU);
  if (!res) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  HGLOBAL g = LoadResource(hInstance, res);
  const void* p = g ? LockResource(g) : nullptr;
  if (!p) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  // The resource's size limits the reader, so a damaged template ends in an error, not a read
  // beyond it.
  return QtLoadMenuTemplate(p, SizeofResource(hInstance, res));
}

// ---- CMenu ------------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

// Never freed, like the map below, because a global CMenu may be destroyed late at exit and still
// calls Detach.
std::mutex& PermanentLock() {
  static auto* m = new std::mutex;
  return *m;
}
std::unordered_map<HMENU, CMenu*>& Permanent() {
  static auto* m = new std::unordered_map<HMENU, CMenu*>;
  return *m;
}
// Wrappers made by FromHandle for menus that no CMenu owns, one set per thread. They are deleted
// when the thread ends, if DeleteTempMap has not done so already.
struct TempMenus {
  std::unordered_map<HMENU, CMenu*> map;
  ~TempMenus() {
    for (auto& [h, m] : map) {
      // Cleared first, because ~CMenu destroys the menu it holds, and this one is not the
      // wrapper's.
      m->m_hMenu = nullptr;
      delete m;
    }
  }
};
TempMenus& Temp() {
  thread_local TempMenus t;
  return t;
}

}  // namespace

HMENU CMenu::GetSafeHmenu() const {
  const CMenu* self = this;
  asm("" : "+r"(self));  // callers ask null objects too
  return self ? self->m_hMenu : nullptr;
}

// A CMenu takes its menu with it; call Detach first if the menu is to live on, for instance after
// it was added to another one.
CMenu::~CMenu() { DestroyMenu(); }

// Finds only objects tied to the handle by Attach; it never creates one.
CMenu* PASCAL CMenu::FromHandlePermanent(HMENU hMenu) {
  if (!hMenu) return nullptr;
  std::lock_guard<std::mutex> g(PermanentLock());
  auto it = Permanent().find(hMenu);
  return it == Permanent().end() ? nullptr : it->second;
}

// Prefers the attached object, then this thread's wrapper, and makes a new wrapper if there is
// neither. A wrapper is valid until DeleteTempMap runs, so keep the handle and not the pointer.
// The handle is not checked for being a menu.
CMenu* PASCAL CMenu::FromHandle(HMENU hMenu) {
  if (!hMenu) return nullptr;
  if (CMenu* p = FromHandlePermanent(hMenu)) return p;
  auto& t = Temp().map;
  auto it = t.find(hMenu);
  if (it != t.end()) return it->second;
  auto* m = new CMenu;
  m->m_hMenu = hMenu;
  t[hMenu] = m;
  return m;
}

void PASCAL CMenu::DeleteTempMap() {
  auto& t = Temp().map;
  for (auto& [h, m] : t) {
    m->m_hMenu = nullptr;
    delete m;
  }
  t.clear();
}

// Makes this object the owner. A null handle gives FALSE, so the result of a failed creation or
// load can be passed straight in. The object should hold no menu beforehand, since m_hMenu is
// simply overwritten.
BOOL CMenu::Attach(HMENU hMenu) {
  if (!hMenu || !::IsMenu(hMenu)) return FALSE;
  m_hMenu = hMenu;
  std::lock_guard<std::mutex> g(PermanentLock());
  Permanent()[hMenu] = this;
  return TRUE;
}

// Gives up ownership and returns the handle, which is now the caller's to destroy.
HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  if (h) {
    std::lock_guard<std::mutex> g(PermanentLock());
    auto it = Permanent().find(h);
    // Temporary wrappers are not in this map, and the handle may be registered to another object,
    // whose entry must stay.
    if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  }
  m_hMenu = nullptr;
  return h;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName) {
  HINSTANCE inst = AfxFindResourceHandle(lpszResourceName, RT_MENU);
  return Attach(::LoadMenuW(inst, lpszResourceName));
}

BOOL CMenu::LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCEW(nIDResource)); }

BOOL CMenu::LoadMenuIndirect(const void* lpMenuTemplate) {
  return Attach(::LoadMenuIndirectW(static_cast<const MENUTEMPLATEW*>(lpMenuTemplate)));
}

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // Unregistered before it is destroyed, so the map never leads from a dead handle to this object.
  HMENU h = Detach();
  return ::DestroyMenu(h);
}

// The bitmap's handle travels in the text argument; MF_BITMAP makes ItemFromFlags turn it back.
// The CBitmap must outlive its use in the menu.
BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp) {
  return ::AppendMenuW(m_hMenu, nFlags | MF_BITMAP, nIDNewItem,
                       reinterpret_cast<LPCWSTR>(pBmp ? pBmp->GetSafeHandle() : nullptr));
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp) {
  return ::InsertMenuW(m_hMenu, nPosition, nFlags | MF_BITMAP, nIDNewItem,
                       reinterpret_cast<LPCWSTR>(pBmp ? pBmp->GetSafeHandle() : nullptr));
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp) {
  return ::ModifyMenuW(m_hMenu, nPosition, nFlags | MF_BITMAP, nIDNewItem,
                       reinterpret_cast<LPCWSTR>(pBmp ? pBmp->GetSafeHandle() : nullptr));
}

BOOL CMenu::SetMenuItemBitmaps(UINT nPosition, UINT nFlags, const CBitmap* pBmpUnchecked, const CBitmap* pBmpChecked) {
  return ::SetMenuItemBitmaps(m_hMenu, nPosition, nFlags,
                              static_cast<HBITMAP>(pBmpUnchecked ? pBmpUnchecked->GetSafeHandle() : nullptr),
                              static_cast<HBITMAP>(pBmpChecked ? pBmpChecked->GetSafeHandle() : nullptr));
}

// Asks for the length first, then fetches the text with one more place for the terminator. A
// missing item has length 0 and gives an empty string.
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  int n = ::GetMenuStringW(m_hMenu, nIDItem, nullptr, 0, nFlags);
  std::u16string buf(static_cast<size_t>(n) + 1, u'\0');
  n = ::GetMenuStringW(m_hMenu, nIDItem, buf.data(), n + 1, nFlags);
  buf.resize(static_cast<size_t>(n));
  rString = CString(buf.c_str());
  return n;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
  return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->GetSafeHwnd() : nullptr, lpRect);
}

BOOL CMenu::TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm) {
  return ::TrackPopupMenuEx(m_hMenu, fuFlags, x, y, pWnd ? pWnd->GetSafeHwnd() : nullptr, lptpm);
}

// Does nothing by default; a class with owner-drawn items overrides this and MeasureItem.
void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}

// ---- command update ----------------------------------------------------------------------------------

namespace {

// Like the three helpers below, it addresses the item by position, as several items may share one
// id. m_nIndex must therefore be current.
void MenuEnable(CCmdUI* ui, BOOL on) {
  ::EnableMenuItem(ui->m_pMenu->GetSafeHmenu(), ui->m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
}
void MenuCheck(CCmdUI* ui, int n) {
  ::CheckMenuItem(ui->m_pMenu->GetSafeHmenu(), ui->m_nIndex, MF_BYPOSITION | (n ? MF_CHECKED : MF_UNCHECKED));
}
void MenuRadio(CCmdUI* ui, BOOL on) {
  MENUITEMINFOW mi{};
  mi.cbSize = sizeof(mi);
  mi.fMask = MIIM_FTYPE | MIIM_STATE;
  HMENU h = ui->m_pMenu->GetSafeHmenu();
  // Type and state are read first because setting them replaces all their bits; otherwise the grey
  // state, for one, would be lost.
  if (!::GetMenuItemInfoW(h, ui->m_nIndex, TRUE, &mi)) return;
  mi.fType |= MFT_RADIOCHECK;
  mi.fState = on ? (mi.fState | MFS_CHECKED) : (mi.fState & ~MFS_CHECKED);
  ::SetMenuItemInfoW(h, ui->m_nIndex, TRUE, &mi);
}
void MenuText(CCmdUI* ui, LPCTSTR text) {
  MENUITEMINFOW mi{};
  mi.cbSize = sizeof(mi);
  mi.fMask = MIIM_STRING;
  // A local copy, since dwTypeData is not const. ApplyInfo copies the text into the item, so this
  // one may go at return.
  std::u16string t = text ? text : u"";
  mi.dwTypeData = t.data();
  ::SetMenuItemInfoW(ui->m_pMenu->GetSafeHmenu(), ui->m_nIndex, TRUE, &mi);
}

const AFX_CMDUI_MENU_OPS kMenuOps{&MenuEnable, &MenuCheck, &MenuRadio, &MenuText};

// The constructor of the global object registers the menu operations during static initialisation,
// so CCmdUI can act on menus without the command code depending on CMenu directly.
struct InstallMenuOps {
  InstallMenuOps() {
    AfxSetCmdUIMenuOps(&kMenuOps);
    AfxSetMenuFromHandle([](HMENU h) { return CMenu::FromHandle(h); });
  }
} g_installMenuOps;

}  // namespace

// Called for a pop-up about to be shown: each command in it is offered to pTarget, whose update
// handlers enable, check or rename the item through the operations above. System menus are left
// alone.
void AfxUpdateMenuPopupUI(CCmdTarget* pTarget, CMenu* pPopupMenu, BOOL bSysMenu, BOOL bAutoMenuEnable) {
  if (bSysMenu || !pTarget || !pPopupMenu) return;
  CCmdUI state;
  state.m_pMenu = pPopupMenu;
  state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
    state.m_nID = pPopupMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
    // Zero marks a separator, which has no command to update.
    if (state.m_nID == 0) continue;
    if (state.m_nID == static_cast<UINT>(-1)) {
      // a pop-up item follows its first command, and is never disabled for want of a handler
      state.m_pSubMenu = pPopupMenu->GetSubMenu(static_cast<int>(state.m_nIndex));
      if (!state.m_pSubMenu) continue;
      state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
      // The first entry is a separator or another pop-up, so there is no command to ask about.
      if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1)) continue;
      state.DoUpdate(pTarget, FALSE);
    } else {
      state.m_pSubMenu = nullptr;
      // Commands from 0xF000 up, the range that CMDIFrameWnd::OnCommand passes to the default
      // procedure, have no handler in a message map and would wrongly be greyed.
      state.DoUpdate(pTarget, bAutoMenuEnable && state.m_nID < 0xF000);
    }
    // an update handler may have added or removed items
    UINT count = pPopupMenu->GetMenuItemCount();
    if (count < state.m_nIndexMax) {
      // Steps back by the number of items lost: at index 3, with the count falling from 6 to 5, it
      // goes to 2. Items still carrying the id just updated are then passed over.
      state.m_nIndex -= (state.m_nIndexMax - count);
      while (state.m_nIndex < count && pPopupMenu->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
        state.m_nIndex++;
    }
    // Taken over after each step, so items added by a handler are visited too.
    state.m_nIndexMax = count;
  }
}
