// CNewMenu's records, class-wide settings and life cycle.
#include "NewMenu.h"

#include "Accelerators.h"
#include "GuiDrawLayer.h"
#include "MenuTheme.h"

#include <algorithm>
#include <utility>

namespace {

// The face array includes its terminating zero, so the copy writes six units, the name and its
// end, into lfFaceName. The value seeds m_MenuTitleFont, which the title code copies before it
// sets the angle.
LOGFONT DefaultTitleFont() {
  LOGFONT lf{};
  lf.lfHeight = 16;
  lf.lfWeight = FW_BOLD;
  lf.lfCharSet = DEFAULT_CHARSET;
  const char16_t face[] = u"Arial";
  std::copy(std::begin(face), std::end(face), lf.lfFaceName);
  return lf;
}

}  // namespace

// The low byte of the low word is the major version, the next byte the minor, and the top bit
// marks the non-NT family. The constant 0x1DB10106 has the top bit clear, low byte 6 and next byte
// 1, so major 6 passes the NT tests and ends at WinXP, the answer for anything above 5.0.
Win32Type ShellTypeFromVersion(DWORD dwVersion) {
  const DWORD major = LOBYTE(LOWORD(dwVersion)), minor = HIBYTE(LOWORD(dwVersion));
  if (dwVersion & 0x80000000) {
    if (major < 4) return Win32s;
    if (major > 4) return Win95;
    if (minor == 10) return Win98;
    if (minor == 90) return WinME;
    return Win95;
  }
  if (major < 4) return WinNT3;
  if (major == 4) return WinNT4;
  if (major == 5 && minor == 0) return Win2000;
  return WinXP;
}

// The layer answers as an NT 6.1 system.
Win32Type IsShellType() { return ShellTypeFromVersion(0x1DB10106); }

Win32Type g_Shell = IsShellType();
BOOL bRemoteSession = FALSE;

// The layer has no visual styles.
BOOL IsMenuThemeActive() { return FALSE; }

// ---- class-wide settings -----------------------------------------------------------------------------

std::vector<CNewMenuIcons*>* CNewMenu::m_pSharedMenuIcons = nullptr;
std::vector<CMenuTheme*>* CNewMenu::m_pMenuThemes = nullptr;
// Null until SetMenuDrawMode finds a theme. While it is null, GetMenuDrawMode reports 0 and
// DrawItem, MeasureItem and DrawTitle return without doing anything.
CMenuTheme* CNewMenu::m_pActMenuDrawing = nullptr;
// TRUE lets a grayed item keep its selection. With FALSE, QuietMarker strips the selected state
// before a style sees it.
BOOL CNewMenu::m_bSelectDisable = TRUE;
BOOL CNewMenu::m_bEnableXpBlending = TRUE;
int CNewMenu::m_nGloomFactor = 50;
BOOL CNewMenu::m_bNewMenuBorderAllMenu = TRUE;
BOOL CNewMenu::m_bDrawAccelerators = TRUE;
BYTE CNewMenu::m_bAlpha = 255;
LOGFONT CNewMenu::m_MenuTitleFont = DefaultTitleFont();
// The colours from here down are read while the statics are initialised. The XP style paints with
// them, whereas the 2003 style asks for system colours on every draw.
COLORREF CNewMenu::m_clrMenuBk = ::GetSysColor(COLOR_WINDOW);
COLORREF CNewMenu::m_clrMenuBitmapBk = MixedColor(::GetSysColor(COLOR_MENUBAR), ::GetSysColor(COLOR_WINDOW));
COLORREF CNewMenu::m_clrMenuBorderBk = ::GetSysColor(COLOR_HIGHLIGHT);
COLORREF CNewMenu::m_clrMenuItemSelBk = MixedColor(::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_HIGHLIGHT));
COLORREF CNewMenu::m_clrMenuItemSelText = ::GetSysColor(COLOR_WINDOWTEXT);
COLORREF CNewMenu::m_clrMenuItemNorText = ::GetSysColor(COLOR_MENUTEXT);
COLORREF CNewMenu::m_clrMenuItemDisableText = ::GetSysColor(COLOR_GRAYTEXT);
DWORD CNewMenu::m_dwLastActiveItem = 0;
BOOL CNewMenu::m_bEmulator = FALSE;
HMENU CNewMenu::m_hInitPopupMenu = nullptr;

// Under the emulator an even mode below 12 is raised to the odd one after it: 8 becomes 9, while
// 12 stays. The result is the previous mode, or UINT(-1) with the active theme unchanged when no
// theme has the wanted mode.
UINT CNewMenu::SetMenuDrawMode(UINT mode) {
  if (m_bEmulator && mode < 12 && !(mode & 1)) ++mode;
  CreateMenuThemes();
  for (CMenuTheme* theme : *m_pMenuThemes) {
    if (theme->m_nDrawMode == mode) {
      // The old mode is read through m_pActMenuDrawing, so this must come before the pointer is
      // replaced.
      const UINT old = GetMenuDrawMode();
      m_pActMenuDrawing = theme;
      return old;
    }
  }
  return UINT(-1);
}

UINT CNewMenu::GetMenuDrawMode() { return m_pActMenuDrawing ? m_pActMenuDrawing->m_nDrawMode : 0; }

// Like the setters below, it returns the previous value, so a caller can put the setting back
// later.
BOOL CNewMenu::SetSelectDisableMode(BOOL b) { return std::exchange(m_bSelectDisable, b); }

BOOL CNewMenu::SetXpBlending(BOOL b) { return std::exchange(m_bEnableXpBlending, b); }

int CNewMenu::SetGloomFactor(int n) { return std::exchange(m_nGloomFactor, n); }

BOOL CNewMenu::SetNewMenuBorderAllMenu(BOOL b) { return std::exchange(m_bNewMenuBorderAllMenu, b); }

BOOL CNewMenu::SetAcceleratorsDraw(BOOL b) { return std::exchange(m_bDrawAccelerators, b); }

BYTE CNewMenu::SetAlpha(BYTE n) { return std::exchange(m_bAlpha, n); }

// The font's description is copied into the class-wide LOGFONT, so pFont need not outlive the
// call. A null font or one without a handle leaves the title font as it was.
void CNewMenu::SetMenuTitleFont(CFont* pFont) {
  if (pFont && pFont->GetSafeHandle()) pFont->GetLogFont(&m_MenuTitleFont);
}

void CNewMenu::SetMenuTitleFont(LOGFONT* pLogFont) {
  if (pLogFont) m_MenuTitleFont = *pLogFont;
}

void CNewMenu::OnSysColorChange() {
  static DWORD s_dwLast = 0;
  static bool s_bRan = false;
  const DWORD now = ::GetTickCount();
  // Calls within two seconds of the last accepted one are dropped. s_bRan lets the first call
  // through even when the tick count is still below 2000, and the unsigned difference survives the
  // counter's wrap: from 0xFFFFFF00 to 0x100 gives 512.
  if (s_bRan && now - s_dwLast < 2000) return;
  s_bRan = true;
  s_dwLast = now;
  if (!m_pSharedMenuIcons) return;
  for (CNewMenuIcons* icons : *m_pSharedMenuIcons) icons->OnSysColorChange();
}

// ---- the process-wide logo picture ---------------------------------------------------------------

namespace {
UINT g_nLogoId = 0;
}

void CNewMenu::SetBigLogoBitmap(const UINT& nID) { g_nLogoId = nID; }

// ---- life cycle --------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CNewMenu, CMenu)

CNewMenu::CNewMenu(HMENU hParent) : m_hParentMenu(hParent) { g_nLogoId = 0; }

CNewMenu::~CNewMenu() { DestroyMenu(); }

// Also run by the destructor, so it may run twice: the lists are emptied and the pointers cleared,
// and a second pass finds nothing to delete. Deleting a sub-menu object runs the same steps one
// level down.
BOOL CNewMenu::DestroyMenu() {
  for (INT_PTR i = m_SubMenuList.GetSize() - 1; i >= 0; --i) {
    // The sub-menus are kept as handles and looked up again here, so an entry with no permanent
    // object, or with a plain CMenu, is passed over.
    CMenu* sub = CMenu::FromHandlePermanent(m_SubMenuList[i]);
    if (sub && sub->IsKindOf(RUNTIME_CLASS(CNewMenu))) delete sub;
  }
  m_SubMenuList.RemoveAll();
  for (INT_PTR i = m_ItemDataList.GetSize() - 1; i >= 0; --i) delete m_ItemDataList[i];
  m_ItemDataList.RemoveAll();
  // Shared check-mark images belong to someone else, so this menu just drops its pointer to them.
  if (!m_bCheckmarkImagesShared) delete m_pCheckmarkImages;
  m_pCheckmarkImages = nullptr;
  m_hAccelerator = nullptr;
  m_pMenuData = nullptr;
  m_hParentMenu = nullptr;
  m_hPopupWnd = nullptr;
  g_nLogoId = 0;
  return CMenu::DestroyMenu();
}

// If FindMenuOption places the item in this very menu, the menu's own flags decide. Otherwise a
// parentless menu that is no pop-up counts as a bar, and so does a menu whose CNewMenu parent is
// not a pop-up. MeasureItem picks its sizing rule from this answer.
BOOL CNewMenu::IsMenuBar(UINT nItemID) const {
  CNewMenu* self = const_cast<CNewMenu*>(this);
  int pos = -1;
  if (nItemID != UINT(-1) && self->FindMenuOption(int(nItemID), pos) == this)
    return !m_hParentMenu && !m_bIsPopup;
  if (!m_hParentMenu && !m_bIsPopup) return TRUE;
  CMenu* parent = CMenu::FromHandlePermanent(m_hParentMenu);
  if (parent && parent->IsKindOf(RUNTIME_CLASS(CNewMenu))) return !static_cast<CNewMenu*>(parent)->IsPopup();
  return FALSE;
}

namespace {

// The depth-first walk over the permanent sub-menus (a handle without object
// is walked through a temporary one).
CMenu* FindPopupFrom(HMENU hMenu, UINT nID, bool bData, ULONG_PTR nData) {
  // Ends the walk on a null or stale handle, so callers can pass the result of GetMenu without
  // testing it.
  if (!::IsMenu(hMenu)) return nullptr;
  const int n = ::GetMenuItemCount(hMenu);
  for (int i = 0; i < n; ++i) {
    if (HMENU sub = ::GetSubMenu(hMenu, i)) {
      if (CMenu* found = FindPopupFrom(sub, nID, bData, nData)) return found;
      // An entry that opens a sub-menu is searched but its own id is not compared, so a match is a
      // plain item.
      continue;
    }
    if (::GetMenuItemID(hMenu, i) != nID) continue;
    if (bData) {
      MENUITEMINFO mii{};
      mii.cbSize = sizeof mii;
      mii.fMask = MIIM_DATA;
      // Several items may share an id, so the item is read by position and its data must match
      // too; a mismatch lets the search go on.
      if (!::GetMenuItemInfoW(hMenu, UINT(i), TRUE, &mii) || mii.dwItemData != nData) continue;
    }
    return CMenu::FromHandle(hMenu);
  }
  return nullptr;
}

}  // namespace

CMenu* CNewMenu::FindPopupMenuFromID(CMenu* pMenu, UINT nID) {
  return pMenu ? FindPopupFrom(pMenu->GetSafeHmenu(), nID, false, 0) : nullptr;
}
CMenu* CNewMenu::FindPopupMenuFromID(HMENU hMenu, UINT nID) { return FindPopupFrom(hMenu, nID, false, 0); }
CMenu* CNewMenu::FindPopupMenuFromIDData(CMenu* pMenu, UINT nID, ULONG_PTR nData) {
  return pMenu ? FindPopupFrom(pMenu->GetSafeHmenu(), nID, true, nData) : nullptr;
}
CMenu* CNewMenu::FindPopupMenuFromIDData(HMENU hMenu, UINT nID, ULONG_PTR nData) {
  return FindPopupFrom(hMenu, nID, true, nData);
}

// ---- the item record -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CNewMenuItemData, CObject)
IMPLEMENT_DYNCREATE(CNewMenuItemDataTitle, CNewMenuItemData)

CNewMenuItemData::~CNewMenuItemData() {
  --s_nLiveRecords;
  if (m_pIcons) m_pIcons->Release();
}

// A record holds one reference on its icon list, given back here on a change or in the destructor.
// Null detaches the list, and setting the same list again changes no count.
void CNewMenuItemData::SetIcons(CNewMenuIcons* pIcons) {
  if (pIcons == m_pIcons) return;
  if (pIcons) pIcons->AddRef();
  if (m_pIcons) m_pIcons->Release();
  m_pIcons = pIcons;
}

namespace {

// The default accelerator table of the thread's main window when that is a
// frame window; null otherwise.
HACCEL MainFrameAccelerator() {
  CWinThread* thread = AfxGetThread();
  auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, thread ? thread->m_pMainWnd : nullptr);
  return frame ? frame->GetDefaultAccelerator() : nullptr;
}

CString KeyText(const ACCEL& a) {
  CString s;
  if (a.fVirt & FALT) s += u"Alt+";
  if (a.fVirt & FCONTROL) s += u"Ctrl+";
  if (a.fVirt & FSHIFT) s += u"Shift+";
  if (a.fVirt & FVIRTKEY) {
    WCHAR name[64] = {};
    // GetKeyNameText expects the scan code in bits 16 to 23, hence the shift below. The name
    // buffer starts zeroed, so a failed lookup adds nothing after the modifiers.
    const UINT scan = ::MapVirtualKeyW(a.key, 0);
    ::GetKeyNameTextW(LONG(scan << 16), name, 64);
    s += name;
  } else {
    s += WCHAR(a.key);
  }
  return s;
}

}  // namespace

// A null table gives the text cut at its tab, and pop-up entries are treated that way too. With a
// table, key text already in the caption wins; otherwise the matching keys are appended, so
// "&Save" bound to Ctrl+S gives "&Save\tCtrl+S". The handle value -1 stands for the main frame's
// default table.
CString CNewMenuItemData::GetString(HACCEL hAccel) {
  if (m_nItemFlags & MF_POPUP) hAccel = nullptr;
  const int tab = m_strText.Find(u'\t');
  if (!hAccel) return tab >= 0 ? m_strText.Left(tab) : m_strText;
  if (tab >= 0) return m_strText;
  if (hAccel == reinterpret_cast<HACCEL>(-1)) {
    hAccel = MainFrameAccelerator();
    if (!hAccel) return m_strText;
  }
  // The first call, without a buffer, returns the number of entries; the second fills the table.
  const int n = ::CopyAcceleratorTableW(hAccel, nullptr, 0);
  if (n <= 0) return m_strText;
  std::vector<ACCEL> table(static_cast<size_t>(n));
  ::CopyAcceleratorTableW(hAccel, table.data(), n);
  CString keys;
  for (const ACCEL& a : table) {
    // An accelerator entry stores its command in 16 bits, so the item's id is cut to its low word
    // before comparing.
    if (a.cmd != WORD(m_nCommandId & 0xFFFF)) continue;
    if (!keys.IsEmpty()) keys += u", ";
    keys += KeyText(a);
  }
  if (keys.IsEmpty()) return m_strText;
  return m_strText + u"\t" + keys;
}
