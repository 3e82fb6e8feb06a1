// The item-record menu: loading templates, aligning shortcut texts,
// rebuilding the records from the items, the menu-character answer,
// reading texts and sub-menus, removing items and destroying the menu.
#include "BCMenu.h"

#include "TextCoding.h"
#include "MenuSystem.h"

#include <vector>

namespace {

CString MenuString(HMENU h, UINT pos) {
  WCHAR buf[1024] = {};
  ::GetMenuStringW(h, pos, buf, 1023, MF_BYPOSITION);
  return CString(buf);
}

void EraseHandle(CArray<HMENU, HMENU>& list, HMENU h, bool all) {
  for (INT_PTR i = list.GetSize() - 1; i >= 0; --i)
    if (list[i] == h) {
      list.RemoveAt(i);
      if (!all) return;
    }
}

// The system's menu font (as the non-client metrics give it).
struct MenuFontDC {
  CWnd* wnd;
  CDC* dc;
  CFont font;
  CFont* old = nullptr;
  MenuFontDC() {
    wnd = AfxGetMainWnd();
    if (!wnd) wnd = CWnd::GetDesktopWindow();
    dc = wnd ? wnd->GetDC() : nullptr;
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);
    font.CreateFontIndirect(&ncm.lfMenuFont);
    if (dc) old = dc->SelectObject(&font);
  }
  ~MenuFontDC() {
    if (!dc) return;
    dc->SelectObject(old);
    wnd->ReleaseDC(dc);
  }
  int Width(const CString& s) const { return dc ? dc->GetTextExtent(s).cx : s.GetLength(); }
};

}  // namespace

// ---- loading ------------------------------------------------------------------------------------------

BOOL BCMenu::LoadMenuW(LPCWSTR lpszResourceName) {
  if (!lpszResourceName) return FALSE;
  HINSTANCE inst = AfxFindResourceHandle(lpszResourceName, RT_MENU);
  HRSRC res = ::FindResourceW(inst, lpszResourceName, RT_MENU);
  if (!res) {
    inst = nullptr;
    res = ::FindResourceW(nullptr, lpszResourceName, RT_MENU);
  }
  if (!res) return FALSE;
  const DWORD size = ::SizeofResource(inst, res);
  const auto* bytes = static_cast<const BYTE*>(::LockResource(::LoadResource(inst, res)));
  if (!bytes || size < 4) return FALSE;
  // copy the words out: resources carry no alignment promise
  std::vector<WORD> words(size / 2);
  for (size_t i = 0; i < words.size(); ++i) words[i] = WORD(bytes[2 * i] | (bytes[2 * i + 1] << 8));

  DestroyMenu();
  if (!CreateMenu()) return FALSE;

  size_t at = (4 + words[1]) / 2;
  std::vector<BCMenu*> stack{this};
  std::vector<bool> ending{false};
  auto next = [&](WORD& w) {
    if (at >= words.size()) return false;
    w = words[at++];
    return true;
  };
  bool broken = false;
  while (!stack.empty()) {
    WORD flags = 0, id = 0;
    if (!next(flags) || (!(flags & MF_POPUP) && !next(id))) {
      broken = true;
      break;
    }
    std::u16string text;
    WORD c = 0;
    bool terminated = false;
    while (next(c)) {
      if (!c) {
        terminated = true;
        break;
      }
      text.push_back(char16_t(c));
    }
    if (!terminated) {
      broken = true;
      break;
    }
    const bool end = (flags & MF_END) != 0;
    const UINT itemFlags = UINT(flags) & ~UINT(MF_END);
    if (itemFlags & MF_POPUP) {
      if (end) ending.back() = true;
      BCMenu* sub = NewSubMenu();
      stack.back()->AppendODMenuWMain(text.c_str(), itemFlags, reinterpret_cast<UINT_PTR>(sub->m_hMenu), -1);
      stack.push_back(sub);
      ending.push_back(false);
    } else {
      stack.back()->AppendODMenuWMain(text.c_str(), itemFlags, id, -1);
      if (end) ending.back() = true;
      while (!stack.empty() && ending.back()) {
        stack.back()->InsertSpaces();
        stack.pop_back();
        ending.pop_back();
      }
    }
  }
  if (broken) {
    // a template that ends before its last end mark
    DestroyMenu();
    return FALSE;
  }
  const int count = int(GetMenuItemCount());
  for (int i = 0; i < count && i < m_ItemDataList.GetSize(); ++i) {
    BCMenuData* rec = m_ItemDataList[i];
    if (HMENU sub = ::GetSubMenu(m_hMenu, i)) {
      rec->m_nItemFlags = MF_BYPOSITION | MF_POPUP;
      ::ModifyMenuW(m_hMenu, UINT(i), MF_BYPOSITION | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub),
                    rec->GetWideString());
    } else {
      rec->m_nItemFlags = MF_BYPOSITION;
      ::ModifyMenuW(m_hMenu, UINT(i), MF_BYPOSITION | MF_STRING, ::GetMenuItemID(m_hMenu, i), rec->GetWideString());
    }
  }
  m_bTopLevelPlain = TRUE;
  return TRUE;
}

void BCMenu::InsertSpaces() {
  MenuFontDC measure;
  int widest = 0;
  for (INT_PTR i = 0; i < m_ItemDataList.GetSize(); ++i) {
    const CString text = m_ItemDataList[i]->GetString();
    const int tab = text.Find(u'\t');
    CString label = tab >= 0 ? text.Left(tab) : text;
    label += u' ';
    widest = std::max(widest, measure.Width(label));
  }
  for (INT_PTR i = 0; i < m_ItemDataList.GetSize(); ++i) {
    const CString text = m_ItemDataList[i]->GetString();
    const int tab = text.Find(u'\t');
    if (tab < 0) continue;
    CString label = text.Left(tab);
    for (int guard = 0; measure.Width(label) < widest && guard < 1024; ++guard) label += u' ';
    label += text.Mid(tab);
    m_ItemDataList[i]->SetWideString(label);
  }
}

int BCMenu::GetMenuStart() {
  if (!m_bTopLevelPlain) return 0;
  const int count = int(GetMenuItemCount());
  for (int i = 0; i < count; ++i) {
    const CString name = MenuString(m_hMenu, UINT(i));
    for (INT_PTR j = 0; j < m_ItemDataList.GetSize(); ++j)
      if (!name.IsEmpty() && name == m_ItemDataList[j]->GetString()) return std::max(0, i - int(j));
  }
  return 0;
}

void BCMenu::RemoveTopLevelOwnerDraw() {
  const int start = GetMenuStart();
  const int count = int(GetMenuItemCount());
  for (INT_PTR j = 0; j < m_ItemDataList.GetSize() && start + j < count; ++j) {
    const UINT pos = UINT(start + j);
    HMENU sub = ::GetSubMenu(m_hMenu, int(pos));
    if (!sub) continue;
    BCMenuData* rec = m_ItemDataList[j];
    rec->m_nItemFlags = MF_BYPOSITION | MF_POPUP;
    ::ModifyMenuW(m_hMenu, pos, MF_BYPOSITION | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub),
                  rec->GetWideString());
  }
}

// ---- synchronising ------------------------------------------------------------------------------------

void BCMenu::UpdateMenu(CMenu* pMenu) {
  if (BCMenu* m = pMenu ? BCMenuOf(pMenu->m_hMenu) : nullptr) m->SynchronizeMenu();
}

void BCMenu::InitializeMenuList(int value) {
  for (INT_PTR i = 0; i < m_ItemDataList.GetSize(); ++i) m_ItemDataList[i]->m_bSynced = value;
}

BCMenuData* BCMenu::FindMenuList(UINT_PTR nID) {
  for (INT_PTR i = 0; i < m_ItemDataList.GetSize(); ++i) {
    BCMenuData* rec = m_ItemDataList[i];
    if (rec->m_nCommandId == nID && !rec->m_bSynced) {
      rec->m_bSynced = 1;
      return rec;
    }
  }
  return nullptr;
}

void BCMenu::DeleteMenuList() {
  for (INT_PTR i = 0; i < m_ItemDataList.GetSize(); ++i)
    if (!m_ItemDataList[i]->m_bSynced) delete m_ItemDataList[i];
}

BCMenuData* BCMenu::NewODMenu(UINT pos, UINT nFlags, UINT_PTR nID, CString string) {
  auto* mdata = new BCMenuData;
  mdata->SetWideString(string);
  mdata->m_nItemFlags = nFlags;
  mdata->m_nCommandId = nID;
  if (nFlags & MF_OWNERDRAW)
    ::ModifyMenuW(m_hMenu, pos, nFlags, nID, reinterpret_cast<LPCWSTR>(mdata));
  else
    ::ModifyMenuW(m_hMenu, pos, nFlags, nID, mdata->GetWideString());
  return mdata;
}

void BCMenu::SynchronizeMenu() {
  CArray<BCMenuData*, BCMenuData*> kept;
  InitializeMenuList(0);
  const int count = int(GetMenuItemCount());
  for (int j = 0; j < count; ++j) {
    const UINT state = ::GetMenuState(m_hMenu, UINT(j), MF_BYPOSITION);
    BCMenuData* mdata = nullptr;
    if (HMENU sub = ::GetSubMenu(m_hMenu, j)) {
      // a pop-up's high byte is its item count, not flags
      const UINT flags = (state & 0xFF & ~UINT(MF_POPUP)) | MF_BYPOSITION | MF_POPUP | MF_OWNERDRAW;
      const CString string = MenuString(m_hMenu, UINT(j));
      mdata = FindMenuList(reinterpret_cast<UINT_PTR>(sub));
      if (!mdata)
        mdata = NewODMenu(UINT(j), flags, reinterpret_cast<UINT_PTR>(sub), string);
      else if (!string.IsEmpty())
        mdata->SetWideString(string);
    } else if (state & MF_SEPARATOR) {
      mdata = FindMenuList(0);
      if (!mdata)
        mdata = NewODMenu(UINT(j), state | MF_BYPOSITION | MF_SEPARATOR | MF_OWNERDRAW, 0, CString());
      else
        ::ModifyMenuW(m_hMenu, UINT(j), mdata->m_nItemFlags | MF_BYPOSITION, 0, reinterpret_cast<LPCWSTR>(mdata));
    } else {
      const UINT id = ::GetMenuItemID(m_hMenu, j);
      const CString string = MenuString(m_hMenu, UINT(j));
      mdata = FindMenuList(id);
      if (!mdata) {
        mdata = NewODMenu(UINT(j), state | MF_BYPOSITION | MF_OWNERDRAW, id, string);
      } else {
        mdata->m_nItemFlags = state | MF_BYPOSITION | MF_OWNERDRAW;
        if (!string.IsEmpty()) mdata->SetWideString(string);
        ::ModifyMenuW(m_hMenu, UINT(j), mdata->m_nItemFlags, id, reinterpret_cast<LPCWSTR>(mdata));
      }
    }
    if (mdata) kept.Add(mdata);
  }
  DeleteMenuList();
  m_ItemDataList.RemoveAll();
  m_ItemDataList.Append(kept);
}

LRESULT BCMenu::FindKeyboardShortcut(UINT nChar, UINT nFlags, CMenu* pMenu) {
  BCMenu* menu = pMenu ? BCMenuOf(pMenu->m_hMenu) : nullptr;
  if (!menu || !(nFlags & MF_POPUP)) return 0;
  CString key(u'&');
  key += WCHAR(nChar);
  key.MakeLower();
  const int count = int(menu->GetMenuItemCount());
  if (count != menu->m_ItemDataList.GetSize()) menu->SynchronizeMenu();
  for (int i = 0; i < count; ++i) {
    CString text;
    if (!menu->GetMenuText(UINT(i), text, MF_BYPOSITION)) continue;
    text.MakeLower();
    if (text.Find(key) >= 0) return MAKELRESULT(i, MNC_EXECUTE);
  }
  return 0;
}

// ---- reading ------------------------------------------------------------------------------------------

BOOL BCMenu::GetMenuText(UINT id, CString& string, UINT nFlags) {
  if (nFlags & MF_BYPOSITION) {
    if (id >= UINT(m_ItemDataList.GetSize())) return FALSE;
    string = m_ItemDataList[id]->GetString();
    return TRUE;
  }
  int loc = -1;
  BCMenu* holder = FindMenuOption(int(id), loc);
  return holder && loc >= 0 ? holder->GetMenuText(UINT(loc), string, MF_BYPOSITION) : FALSE;
}

BOOL BCMenu::SetMenuText(UINT id, CString string, UINT nFlags) {
  if (nFlags & MF_BYPOSITION) {
    if (id >= UINT(m_ItemDataList.GetSize())) return FALSE;
    m_ItemDataList[id]->SetWideString(string);
    return TRUE;
  }
  int loc = -1;
  BCMenu* holder = FindMenuOption(int(id), loc);
  return holder && loc >= 0 ? holder->SetMenuText(UINT(loc), string, MF_BYPOSITION) : FALSE;
}

CMenu* BCMenu::GetSubMenu(LPCWSTR lpszSubMenuName) const {
  if (!lpszSubMenuName) return nullptr;
  const int count = int(GetMenuItemCount());
  for (int i = 0; i < count; ++i)
    if (MenuString(m_hMenu, UINT(i)) == lpszSubMenuName) return CMenu::GetSubMenu(i);
  return nullptr;
}

BCMenu* BCMenu::GetSubBCMenu(LPCWSTR lpszSubMenuName) {
  BCMenuData* mdata = FindMenuOption(lpszSubMenuName);
  if (!mdata) return nullptr;
  HMENU h = reinterpret_cast<HMENU>(mdata->m_nCommandId);
  return ::IsMenu(h) ? BCMenuOf(h) : nullptr;
}

BCMenu* BCMenu::GetSubBCMenu(const char* lpszSubMenuName) {
  return lpszSubMenuName ? GetSubBCMenu(_MultiChar2Unicode(lpszSubMenuName, 0).c_str()) : nullptr;
}

int BCMenu::GetMenuPosition(LPCWSTR pText) {
  if (!pText) return -1;
  const int count = int(GetMenuItemCount());
  for (int i = 0; i < count && i < m_ItemDataList.GetSize(); ++i) {
    if (::GetSubMenu(m_hMenu, i)) continue;
    if (m_ItemDataList[i]->GetString() == pText) return i;
  }
  return -1;
}

int BCMenu::GetMenuPosition(const char* pText) {
  return pText ? GetMenuPosition(_MultiChar2Unicode(pText, 0).c_str()) : -1;
}

// ---- removing -----------------------------------------------------------------------------------------

BOOL BCMenu::RemoveAt(UINT pos, bool bDelete) {
  if (pos >= GetMenuItemCount()) return FALSE;
  const UINT state = ::GetMenuState(m_hMenu, pos, MF_BYPOSITION);
  HMENU sub = ::GetSubMenu(m_hMenu, int(pos));
  BCMenu* subMenu = nullptr;
  if (sub) {
    EraseHandle(m_SubMenuList, sub, false);
    EraseHandle(m_AllSubMenus, sub, true);
    subMenu = BCMenuOf(sub);
    if (subMenu)
      for (int i = int(subMenu->GetMenuItemCount()) - 1; i >= 0; --i) subMenu->RemoveAt(UINT(i), bDelete);
    for (INT_PTR i = 0; i < m_ItemDataList.GetSize(); ++i)
      if (m_ItemDataList[i]->m_nCommandId == reinterpret_cast<UINT_PTR>(sub)) {
        delete m_ItemDataList[i];
        m_ItemDataList.RemoveAt(i);
        break;
      }
  } else if (!(state & MF_SEPARATOR)) {
    const UINT id = ::GetMenuItemID(m_hMenu, int(pos));
    for (INT_PTR i = 0; i < m_ItemDataList.GetSize(); ++i)
      if (m_ItemDataList[i]->m_nCommandId == id) {
        delete m_ItemDataList[i];
        m_ItemDataList.RemoveAt(i);
        break;
      }
  } else if (pos < UINT(m_ItemDataList.GetSize())) {
    BCMenuData* rec = m_ItemDataList[pos];
    if (!bDelete || rec->GetString().IsEmpty()) {
      delete rec;
      m_ItemDataList.RemoveAt(pos);
    }
  }
  // the item goes before its sub-menu object, which destroys the handle
  const BOOL r = bDelete ? ::DeleteMenu(m_hMenu, pos, MF_BYPOSITION) : ::RemoveMenu(m_hMenu, pos, MF_BYPOSITION);
  delete subMenu;
  return r;
}

BOOL BCMenu::RemoveMenu(UINT uiId, UINT nFlags) {
  if (nFlags & MF_BYPOSITION) return RemoveAt(uiId, false);
  int loc = -1;
  BCMenu* holder = FindMenuOption(int(uiId), loc);
  if (holder && loc >= 0) return holder->RemoveAt(UINT(loc), false);
  return CMenu::RemoveMenu(uiId, nFlags);
}

BOOL BCMenu::DeleteMenu(UINT uiId, UINT nFlags) {
  if (nFlags & MF_BYPOSITION) return RemoveAt(uiId, true);
  int loc = -1;
  BCMenu* holder = FindMenuOption(int(uiId), loc);
  if (holder && loc >= 0) return holder->RemoveAt(UINT(loc), true);
  return CMenu::DeleteMenu(uiId, nFlags);
}

int BCMenu::RemoveByText(LPCWSTR pText, BC_Seperator sPos, bool bDelete) {
  const int p = GetMenuPosition(pText);
  if (p == -1) return -1;
  RemoveAt(UINT(p), bDelete);
  // only separators go with the item: a neighbour that is an item stays
  auto separatorAt = [&](int at) {
    return at >= 0 && at < int(GetMenuItemCount()) &&
           (::GetMenuState(m_hMenu, UINT(at), MF_BYPOSITION) & MF_SEPARATOR) && !::GetSubMenu(m_hMenu, at);
  };
  if ((sPos == BCSEP_TAIL || sPos == BCSEP_BOTH) && separatorAt(p)) RemoveAt(UINT(p), bDelete);
  if ((sPos == BCSEP_HEAD || sPos == BCSEP_BOTH) && separatorAt(p - 1)) RemoveAt(UINT(p - 1), bDelete);
  return p;
}

int BCMenu::RemoveMenu(LPCWSTR pText, BC_Seperator sPos) { return RemoveByText(pText, sPos, false); }

int BCMenu::RemoveMenu(const char* pText, BC_Seperator sPos) {
  return pText ? RemoveByText(_MultiChar2Unicode(pText, 0).c_str(), sPos, false) : -1;
}

int BCMenu::DeleteMenu(LPCWSTR pText, BC_Seperator sPos) { return RemoveByText(pText, sPos, true); }

int BCMenu::DeleteMenu(const char* pText, BC_Seperator sPos) {
  return pText ? RemoveByText(_MultiChar2Unicode(pText, 0).c_str(), sPos, true) : -1;
}

BOOL BCMenu::DestroyMenu() {
  EraseHandle(m_AllSubMenus, m_hMenu, true);
  for (INT_PTR i = m_SubMenuList.GetSize() - 1; i >= 0; --i) {
    HMENU sub = m_SubMenuList[i];
    EraseHandle(m_AllSubMenus, sub, true);
    delete BCMenuOf(sub);
  }
  m_SubMenuList.RemoveAll();
  for (INT_PTR i = 0; i < m_ItemDataList.GetSize(); ++i) delete m_ItemDataList[i];
  m_ItemDataList.RemoveAll();
  if (!m_bCheckmarkImagesShared) delete m_pCheckmarkImages;
  m_pCheckmarkImages = nullptr;
  m_bCheckmarkImagesShared = FALSE;
  m_bTopLevelPlain = FALSE;
  return CMenu::DestroyMenu();
}
