// The menu-window hook, the replaced menu-window procedure, the per-thread
// hook, the dialog handler and the scoped hook flags.
#include "NewMenuHook.h"

#include "MenuTheme.h"
#include "MenuSystem.h"

#include <algorithm>

namespace {

const char16_t kOldMenuProc[] = u"OldMenuProc";
const char16_t kTempHandler[] = u"CNewMenuTempHandler";
constexpr UINT_PTR kAlphaTimer = 0x1234;

bool ClassIs(HWND hWnd, const char16_t* name) {
  WCHAR cls[16] = {};
  ::GetClassNameW(hWnd, cls, 16);
  return std::u16string(cls) == name;
}

BOOL BorderFor(HMENU h) { return CNewMenu::GetNewMenuBorderAllMenu() || NewMenuOf(h) != nullptr; }

}  // namespace

DWORD g_dwMenuHookFlags = 0;

HHOOK CNewMenuHook::HookOldMenuCbtFilter = nullptr;
std::map<HWND, CNewMenuHook::CMenuHookData*> CNewMenuHook::m_MenuHookData;
UINT_PTR CNewMenuHook::m_dwMsgPos = 0;
BOOL CNewMenuHook::m_bHighContrast = FALSE;

// The library's hook object.
static CNewMenuHook g_NewMenuHook;

CNewMenuHook::CMenuHookData::CMenuHookData(HWND hWnd, BOOL bSpecialWnd)
    : m_dwOldStyle(DWORD(::GetWindowLongW(hWnd, GWL_STYLE))),
      m_dwOldExStyle(DWORD(::GetWindowLongW(hWnd, GWL_EXSTYLE))),
      m_dwFlags(bSpecialWnd ? 1 : 0),
      m_hShownMenu(CNewMenu::m_hInitPopupMenu),
      m_bDrawBorder(BorderFor(CNewMenu::m_hInitPopupMenu)) {}

CNewMenuHook::CMenuHookData::~CMenuHookData() {
  if (m_hSavedRgn != reinterpret_cast<HRGN>(1) && m_hSavedRgn) ::DeleteObject(m_hSavedRgn);
}

CNewMenuHook::CNewMenuHook() {
  bRemoteSession = g_Shell > WinNT4 && ::GetSystemMetrics(SM_REMOTESESSION);
  HMODULE kernel = ::GetModuleHandleW(u"kernel32.dll");
  CNewMenu::SetEmulator(kernel && ::GetProcAddress(kernel, "wine_get_unix_file_name") != nullptr);
  HIGHCONTRASTW hc{};
  hc.cbSize = 12;
  if (::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0)) m_bHighContrast = (hc.dwFlags & 1) != 0;
  CreateMenuThemes();
  if (!HookOldMenuCbtFilter)
    HookOldMenuCbtFilter = ::SetWindowsHookExW(WH_CALLWNDPROC, NewMenuHook, nullptr, ::GetCurrentThreadId());
}

CNewMenuHook::~CNewMenuHook() {
  if (HookOldMenuCbtFilter) ::UnhookWindowsHookEx(HookOldMenuCbtFilter);
  HookOldMenuCbtFilter = nullptr;
  DestroyMenuThemes();
  delete CNewMenu::m_pSharedMenuIcons;
  CNewMenu::m_pSharedMenuIcons = nullptr;
}

CNewMenuHook::CMenuHookData* CNewMenuHook::GetMenuHookData(HWND hWnd) {
  auto it = m_MenuHookData.find(hWnd);
  return it == m_MenuHookData.end() ? nullptr : it->second;
}

BOOL CNewMenuHook::CheckSubclassing(HWND hWnd, BOOL bSpecialWnd) {
  if (!ClassIs(hWnd, u"#32768")) return FALSE;
  BOOL taken = FALSE;
  CMenuHookData* data = GetMenuHookData(hWnd);
  if (!data) {
    HMENU menu = CNewMenu::m_hInitPopupMenu;
    if (!menu) {
      menu = reinterpret_cast<HMENU>(::SendMessageW(hWnd, MN_GETHMENU, 0, 0));
      CNewMenu::m_hInitPopupMenu = menu;
    }
    if (!NewMenuOf(menu)) return FALSE;
    auto proc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC));
    const auto procHandle = reinterpret_cast<HANDLE>(reinterpret_cast<LONG_PTR>(proc));
    if (proc && !::GetPropW(hWnd, kOldMenuProc)) ::SetPropW(hWnd, kOldMenuProc, procHandle);
    if (!proc || ::GetPropW(hWnd, kOldMenuProc) != procHandle) return FALSE;
    data = new CMenuHookData(hWnd, bSpecialWnd);
    CNewMenu::m_hInitPopupMenu = nullptr;
    m_MenuHookData[hWnd] = data;
    ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubClassMenu));
    if (CMenuTheme* theme = CNewMenu::GetActualMenuTheme()) theme->OnInitWnd(hWnd);
    taken = TRUE;
  }
  if (CNewMenu::m_hInitPopupMenu && data) {
    data->m_hShownMenu = CNewMenu::m_hInitPopupMenu;
    data->m_bDrawBorder = BorderFor(data->m_hShownMenu);
    CNewMenu::m_hInitPopupMenu = nullptr;
    if (CMenuTheme* theme = CNewMenu::GetActualMenuTheme()) theme->OnInitWnd(hWnd);
  }
  return taken;
}

void CNewMenuHook::UnsubClassMenu(HWND hWnd) {
  if (HANDLE old = ::GetPropW(hWnd, kOldMenuProc)) {
    ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    ::RemovePropW(hWnd, kOldMenuProc);
  }
  auto it = m_MenuHookData.find(hWnd);
  if (it == m_MenuHookData.end()) return;
  if (CMenuTheme* theme = CNewMenu::GetActualMenuTheme()) theme->OnUnInitWnd(hWnd);
  CMenuHookData* data = it->second;
  m_MenuHookData.erase(it);
  delete data;
}

LRESULT CALLBACK CNewMenuHook::NewMenuHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    auto* cwp = reinterpret_cast<CWPSTRUCT*>(lParam);
    if (cwp && (cwp->message == WM_CREATE || cwp->message == MN_SIZEWINDOW)) {
      const BOOL taken = CheckSubclassing(cwp->hwnd, cwp->message == MN_SIZEWINDOW);
      if (!taken && (g_dwMenuHookFlags & NEW_MENU_DIALOG_SUBCLASS) && cwp->message == WM_CREATE &&
          ClassIs(cwp->hwnd, u"#32770") && !::GetPropW(cwp->hwnd, kTempHandler))
        new CNewMenuTempHandler(cwp->hwnd);
    }
  }
  return ::CallNextHookEx(HookOldMenuCbtFilter, code, wParam, lParam);
}

LRESULT CALLBACK CNewMenuHook::SubClassMenu(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto old = reinterpret_cast<WNDPROC>(reinterpret_cast<LONG_PTR>(::GetPropW(hWnd, kOldMenuProc)));
  auto callOld = [&](UINT m, WPARAM w, LPARAM l) {
    return old ? ::CallWindowProcW(old, hWnd, m, w, l) : ::DefWindowProcW(hWnd, m, w, l);
  };
  CMenuHookData* data = GetMenuHookData(hWnd);
  CMenuTheme* theme = CNewMenu::GetActualMenuTheme();
  if (!data || !theme) return callOld(uMsg, wParam, lParam);
  switch (uMsg) {
    case WM_ERASEBKGND:
      if (!data->m_bDrawBorder) break;
      if (theme->DoDrawBorder() && !(data->m_dwFlags & 8) && !data->m_bPainted) {
        data->m_bPainted = 1;
        ::SendMessageW(hWnd, WM_NCPAINT, 1, 0);
      }
      if (theme->OnEraseBkgnd(hWnd, reinterpret_cast<HDC>(wParam))) return 1;
      break;
    case WM_SHOWWINDOW:
      if (!wParam) {
        UnsubClassMenu(hWnd);
        return callOld(uMsg, wParam, lParam);
      }
      break;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      if (uMsg == WM_WINDOWPOSCHANGING) theme->OnWindowPosChanging(hWnd, pos);
      if (pos && !(pos->flags & SWP_NOMOVE)) {
        const CPoint at(pos->x, pos->y);
        if (data->m_ptScreen == CPoint(0, 0)) {
          data->m_ptScreen = at;
        } else if (data->m_ptScreen != at) {
          if (pos->flags & SWP_NOSIZE) {
            data->m_ptScreen = at;
            data->m_ScreenBitmap.DeleteObject();
          } else {
            UnsubClassMenu(hWnd);
          }
        }
      }
      break;
    }
    case WM_NCDESTROY:
      UnsubClassMenu(hWnd);
      return callOld(uMsg, wParam, lParam);
    case WM_NCCALCSIZE:
      if (data->m_bDrawBorder && theme->OnNcCalcSize(hWnd, reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam))) return 0;
      break;
    case WM_NCPAINT: {
      if (!data->m_bDrawBorder) break;
      if (!data->m_bPainted) {
        HRGN given = reinterpret_cast<HRGN>(wParam);
        if (given != data->m_hSavedRgn) {
          if (data->m_hSavedRgn != reinterpret_cast<HRGN>(1) && data->m_hSavedRgn) ::DeleteObject(data->m_hSavedRgn);
          data->m_hSavedRgn = reinterpret_cast<HRGN>(1);
          if (given && given != reinterpret_cast<HRGN>(1)) {
            data->m_hSavedRgn = ::CreateRectRgn(0, 0, 0, 0);
            ::CombineRgn(data->m_hSavedRgn, given, nullptr, RGN_COPY);
          }
        }
      }
      if (data->m_dwFlags & 8) return 0;
      if (data->m_bPainted && theme->DoDrawBorder()) {
        HDC dc = ::GetWindowDC(hWnd);
        CRect frame;
        if (dc && theme->OnDrawBorder(hWnd, dc, FALSE) && theme->OnCalcFrameRect(hWnd, &frame)) {
          frame.DeflateRect(1, 1);
          HRGN rgn = ::CreateRectRgnIndirect(&frame);
          const LRESULT r = callOld(WM_NCPAINT, reinterpret_cast<WPARAM>(rgn), lParam);
          ::DeleteObject(rgn);
          theme->OnDrawBorder(hWnd, dc, TRUE);
          ::ReleaseDC(hWnd, dc);
          return r;
        }
        if (dc) ::ReleaseDC(hWnd, dc);
      } else if (theme->DoDrawBorder()) {
        theme->SetScreenBitmap(hWnd, nullptr);
      }
      break;
    }
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) data->m_dwFlags |= 4;
      m_dwMsgPos = ::GetMessagePos();
      break;
    case WM_TIMER:
      if (wParam == kAlphaTimer && g_Shell > WinNT4) {
        const LONG ex = ::GetWindowLongW(hWnd, GWL_EXSTYLE);
        if (!(ex & WS_EX_LAYERED)) {
          ::SetWindowLongW(hWnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
          ::SetLayeredWindowAttributes(hWnd, 0, CNewMenu::GetAlpha(), LWA_ALPHA);
        }
        data->m_dwFlags &= ~4u;
        ::KillTimer(hWnd, kAlphaTimer);
      }
      break;
    case WM_PRINT: {
      if (!data->m_bDrawBorder || !theme->DoDrawBorder()) break;
      data->m_dwFlags |= 8;
      CDC* target = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
      CRect wr;
      ::GetWindowRect(hWnd, &wr);
      CDC mem;
      CBitmap bmp;
      if (!mem.CreateCompatibleDC(target) || !bmp.CreateCompatibleBitmap(target, wr.Width(), wr.Height())) {
        data->m_dwFlags &= ~8u;
        return 0;
      }
      CBitmap* oldBmp = mem.SelectObject(&bmp);
      theme->OnDrawBorder(hWnd, mem.GetSafeHdc(), FALSE);
      LRESULT result = 0;
      CRect frame;
      if (theme->OnCalcFrameRect(hWnd, &frame)) {
        frame.OffsetRect(-wr.left, -wr.top);
        frame.DeflateRect(1, 1);
        CRgn clip;
        clip.CreateRectRgnIndirect(&frame);
        mem.SelectClipRgn(&clip);
        result = callOld(WM_PRINT, reinterpret_cast<WPARAM>(mem.GetSafeHdc()), lParam & ~PRF_NONCLIENT);
        target->BitBlt(0, 0, wr.Width(), wr.Height(), &mem, 0, 0, SRCCOPY);
        CRect client;
        ::GetClientRect(hWnd, &client);
        CPoint origin(0, 0);
        ::ClientToScreen(hWnd, &origin);
        origin.Offset(-wr.left, -wr.top);
        client.OffsetRect(origin);
        CRgn clientClip;
        clientClip.CreateRectRgnIndirect(&client);
        mem.SelectClipRgn(&clientClip);
        const CPoint oldOrg = mem.SetViewportOrg(origin);
        ::SendMessageW(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem.GetSafeHdc()), 0);
        ::SendMessageW(hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem.GetSafeHdc()), PRF_CLIENT);
        mem.SetViewportOrg(oldOrg);
        target->BitBlt(client.left, client.top, client.Width(), client.Height(), &mem, client.left, client.top, SRCCOPY);
      }
      mem.SelectClipRgn(nullptr);
      mem.SelectObject(oldBmp);
      data->m_dwFlags &= ~8u;
      return result;
    }
    default:
      break;
  }
  return callOld(uMsg, wParam, lParam);
}

// ---- per-thread hook ---------------------------------------------------------------------------------------

CNewMenuThreadHook::CNewMenuThreadHook() {
  m_hHookOldMenuCbtFilter =
      ::SetWindowsHookExW(WH_CALLWNDPROC, CNewMenuHook::NewMenuHook, nullptr, ::GetCurrentThreadId());
}

CNewMenuThreadHook::~CNewMenuThreadHook() {
  if (m_hHookOldMenuCbtFilter) ::UnhookWindowsHookEx(m_hHookOldMenuCbtFilter);
}

// ---- the dialog handler ----------------------------------------------------------------------------------------

CNewMenuTempHandler::CNewMenuTempHandler(HWND hWnd) : m_hWnd(hWnd) {
  ::SetPropW(hWnd, kTempHandler, reinterpret_cast<HANDLE>(this));
  m_oldWndProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TempSubclass)));
}

CNewMenuTempHandler::~CNewMenuTempHandler() {
  if (::IsWindow(m_hWnd)) {
    ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldWndProc));
    ::RemovePropW(m_hWnd, kTempHandler);
  }
  // the system menu belongs to the dialog; its item records are ours
  for (INT_PTR i = m_SystemMenu.m_ItemDataList.GetSize() - 1; i >= 0; --i) delete m_SystemMenu.m_ItemDataList[i];
  m_SystemMenu.m_ItemDataList.RemoveAll();
  for (INT_PTR i = m_SystemMenu.m_SubMenuList.GetSize() - 1; i >= 0; --i) {
    auto* sub = DYNAMIC_DOWNCAST(CNewMenu, CMenu::FromHandlePermanent(m_SystemMenu.m_SubMenuList[i]));
    if (!sub) continue;
    for (INT_PTR k = sub->m_ItemDataList.GetSize() - 1; k >= 0; --k) delete sub->m_ItemDataList[k];
    sub->m_ItemDataList.RemoveAll();
    sub->Detach();
    delete sub;
  }
  m_SystemMenu.m_SubMenuList.RemoveAll();
  m_SystemMenu.Detach();
}

LRESULT CALLBACK CNewMenuTempHandler::TempSubclass(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CNewMenuTempHandler*>(::GetPropW(hWnd, kTempHandler));
  if (!self) return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
  WNDPROC old = self->m_oldWndProc;
  switch (uMsg) {
    case WM_DESTROY: {
      const LRESULT r = ::CallWindowProcW(old, hWnd, uMsg, wParam, lParam);
      delete self;
      return r;
    }
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
      if (self->m_SystemMenu.m_hMenu && dis && dis->CtlType == ODT_MENU)
        if (CNewMenu* menu = NewMenuOf(reinterpret_cast<HMENU>(dis->hwndItem))) {
          menu->DrawItem(dis);
          return 1;
        }
      break;
    }
    case WM_MEASUREITEM: {
      MSG msg{hWnd, uMsg, wParam, lParam, 0, {0, 0}};
      if (CNewMenu::OnMeasureItem(&msg)) return 1;
      break;
    }
    case WM_INITDIALOG: {
      const LRESULT r = ::CallWindowProcW(old, hWnd, uMsg, wParam, lParam);
      if (g_dwMenuHookFlags & NEW_MENU_DIALOG_SYSTEM_MENU) {
        HMENU sys = ::GetSystemMenu(hWnd, FALSE);
        if (::IsMenu(sys) && !CMenu::FromHandlePermanent(sys)) self->m_SystemMenu.LoadMenu(sys);
      }
      return r;
    }
    case WM_INITMENUPOPUP: {
      const LRESULT r = ::CallWindowProcW(old, hWnd, uMsg, wParam, lParam);
      CNewMenu::OnInitMenuPopup(hWnd, CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam),
                                HIWORD(lParam));
      return r;
    }
    case WM_MENUCHAR: {
      CMenu* menu = CMenu::FromHandle(reinterpret_cast<HMENU>(lParam));
      if (DYNAMIC_DOWNCAST(CNewMenu, CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(lParam))))
        return CNewMenu::FindKeyboardShortcut(LOWORD(wParam), HIWORD(wParam), menu);
      break;
    }
    default:
      break;
  }
  return ::CallWindowProcW(old, hWnd, uMsg, wParam, lParam);
}

// ---- scoped flags -----------------------------------------------------------------------------------------------

CNewMenuHelper::CNewMenuHelper(DWORD dwFlags) : m_dwOldFlags(g_dwMenuHookFlags) {
  g_dwMenuHookFlags = dwFlags;
  m_OldMenuDrawStyle = CNewMenu::GetMenuDrawMode();
  if (dwFlags & NEW_MENU_DEFAULT_BORDER) CNewMenu::SetMenuDrawMode(m_OldMenuDrawStyle | 1);
}

CNewMenuHelper::CNewMenuHelper(EDrawStyle setTempStyle) : m_dwOldFlags(g_dwMenuHookFlags) {
  m_OldMenuDrawStyle = CNewMenu::SetMenuDrawMode(UINT(setTempStyle));
}

CNewMenuHelper::~CNewMenuHelper() {
  CNewMenu::SetMenuDrawMode(m_OldMenuDrawStyle);
  g_dwMenuHookFlags = m_dwOldFlags;
}
