// The menu-window hook: every "#32768" window whose menu is a CNewMenu is
// taken over (its procedure replaced, a record kept) and painted and sized
// by the active menu theme until it is hidden or destroyed. Dialogs created
// inside a CNewMenuHelper scope with flag 1 get a handler that makes their
// system menu and pop-ups owner-drawn.
#pragma once

#include "NewMenu.h"

#include <map>

// Dialogs get a handler (1); the handler owner-draws their system menu (2);
// CNewMenuHelper switches to the borderless draw mode (4).
#define NEW_MENU_DIALOG_SUBCLASS 1
#define NEW_MENU_DIALOG_SYSTEM_MENU 2
#define NEW_MENU_DEFAULT_BORDER 4

extern DWORD g_dwMenuHookFlags;

class CNewMenuHook {
 public:
  struct CMenuHookData {
    CMenuHookData(HWND hWnd, BOOL bSpecialWnd);
    ~CMenuHookData();
    DWORD m_dwOldStyle;
    DWORD m_dwOldExStyle;
    CPoint m_ptScreen{0, 0};
    DWORD m_dwFlags;  // 1 shown before, 2 styles changed, 4 opacity timer, 8 printing
    int m_bPainted = 0;
    HMENU m_hShownMenu;
    CBitmap m_ScreenBitmap;
    HRGN m_hSavedRgn = reinterpret_cast<HRGN>(1);
    BOOL m_bDrawBorder;
  };

  CNewMenuHook();
  ~CNewMenuHook();

  static CMenuHookData* GetMenuHookData(HWND hWnd);
  // Takes the window over when its menu is a CNewMenu; TRUE when this call did.
  static BOOL CheckSubclassing(HWND hWnd, BOOL bSpecialWnd);
  static void UnsubClassMenu(HWND hWnd);
  static LRESULT CALLBACK NewMenuHook(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK SubClassMenu(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  // The number of windows taken over now.
  static size_t TakenOverCount() { return m_MenuHookData.size(); }

  static HHOOK HookOldMenuCbtFilter;
  static std::map<HWND, CMenuHookData*> m_MenuHookData;
  // Where a key last reached a menu window or a grayed selected item was
  // last drawn: the same position asks for the quiet keyboard marker.
  static UINT_PTR m_dwMsgPos;
  static BOOL m_bHighContrast;
};

// Installs the hook for the calling thread for the object's life.
class CNewMenuThreadHook {
 public:
  CNewMenuThreadHook();
  ~CNewMenuThreadHook();
  CNewMenuThreadHook(const CNewMenuThreadHook&) = delete;
  CNewMenuThreadHook& operator=(const CNewMenuThreadHook&) = delete;

 private:
  HHOOK m_hHookOldMenuCbtFilter = nullptr;
};

// A dialog's handler: owner-draws its system menu and pop-ups.
class CNewMenuTempHandler : public CObject {
 public:
  explicit CNewMenuTempHandler(HWND hWnd);
  ~CNewMenuTempHandler() override;
  static LRESULT CALLBACK TempSubclass(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  CNewMenu m_SystemMenu;
  HWND m_hWnd;
  WNDPROC m_oldWndProc;
};

// Sets the hook flags (or a draw mode) for a scope.
class CNewMenuHelper {
 public:
  enum EDrawStyle { STYLE_ORIGINAL = 0 };
  explicit CNewMenuHelper(DWORD dwFlags);
  explicit CNewMenuHelper(EDrawStyle setTempStyle);
  ~CNewMenuHelper();
  CNewMenuHelper(const CNewMenuHelper&) = delete;
  CNewMenuHelper& operator=(const CNewMenuHelper&) = delete;

 private:
  DWORD m_dwOldFlags;
  UINT m_OldMenuDrawStyle;
};
