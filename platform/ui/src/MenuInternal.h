// Internal side of the menus: the menu object behind an HMENU, its items
// and their layout, and what the menu sources share (the pop-up window, the
// menu loop, the menu bar). Private to platform/ui.
#pragma once

#include "KernelObject.h"
#include "Menu.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qtmenu {

struct Item {
  UINT type = MFT_STRING;  // MFT_ bits
  UINT state = 0;          // MFS_ bits
  UINT id = 0;
  HMENU sub = nullptr;
  HBITMAP checked = nullptr, unchecked = nullptr, bitmap = nullptr;
  ULONG_PTR data = 0;
  std::u16string text;
  bool hasText = false;
  RECT rc{0, 0, 0, 0};  // pop-up: client coordinates; bar: window coordinates
};

struct MenuObj : qtbase::KernelObject {
  const char* KindName() const override { return "menu"; }
  HMENU handle = nullptr;
  bool popup = false;
  std::vector<Item> items;
  DWORD style = 0;
  UINT cyMax = 0;
  HBRUSH back = nullptr;
  DWORD helpId = 0;
  ULONG_PTR menuData = 0;
  UINT defaultItem = static_cast<UINT>(-1);  // position
  HWND wnd = nullptr;  // the pop-up window showing it, or the window whose bar it is
  SIZE size{0, 0};     // pop-up: the client size of the last layout
};
using MenuPtr = std::shared_ptr<MenuObj>;

// Guards every menu's items; never held while a message is sent.
std::recursive_mutex& MenuLock();
#define QTMENU_LOCK std::lock_guard<std::recursive_mutex> qtmenuLock_(::qtmenu::MenuLock())

// The object of a live menu, else null with ERROR_INVALID_MENU_HANDLE.
MenuPtr Get(HMENU h);
// The item's position in m, -1 when none (by command: m itself only).
int Find(const MenuObj& m, UINT item, UINT flags);
// By command through the sub-menus too: the menu that holds the item and
// its position.
bool Locate(HMENU h, UINT item, UINT flags, MenuPtr* holder, int* pos);
// The text shown: the label before a tab, the shortcut after it.
void SplitText(const std::u16string& text, std::u16string* label, std::u16string* shortcut);
// The mnemonic character of a text (lower-cased), 0 for none.
char16_t Mnemonic(const std::u16string& text);
bool IsSeparator(const Item& it);
bool IsDisabled(const Item& it);

// ---- drawing and layout (MenuDraw.cpp) -----------------------------------------------------
// Measures the items of a pop-up (WM_MEASUREITEM to the owner for owner-drawn
// ones) and places them in columns; returns the client size.
SIZE LayoutPopup(HMENU menu, HWND owner);
// Paints one item (owner-drawn: WM_DRAWITEM to the owner) into dc.
// bar: a menu-bar item. keyboardCues: mnemonics underlined.
void DrawMenuItem(HMENU menu, int pos, HDC dc, HWND owner, bool bar, bool keyboardCues, UINT action);
// Paints the whole pop-up background and every item.
void PaintPopup(HMENU menu, HDC dc, HWND owner, bool keyboardCues);
HFONT MenuFont();
// The system's item pictures (HBMMENU_SYSTEM, the HBMMENU_MBAR_ buttons of a
// maximised MDI child, the HBMMENU_POPUP_ glyphs); not HBMMENU_CALLBACK.
bool IsSystemBitmap(HBITMAP b);
// The width such an item takes in a menu bar, 0 for other bitmaps.
int SystemBitmapWidth(HBITMAP b);

// ---- the menu loop (MenuLoop.cpp) ------------------------------------------------------------
// The window of the calling thread's open pop-up of a menu, null for none.
HWND OpenPopupWindow(HMENU menu);
// Runs the loop for a menu bar (keyboard: select the first item; key: a
// mnemonic to open; mouseItem >= 0: open that item by the mouse).
void TrackMenuBar(HWND wnd, HMENU bar, bool system, UINT key, int mouseItem, POINT pt);
bool InMenuLoop();
// The root menu of the calling thread's loop for an owner, null for none.
HMENU TrackingMenu(HWND owner);
// Ends the loop of the calling thread when it belongs to owner.
void CancelMenuOf(HWND owner);
void RegisterMenuClass();

// ---- menu bars (MenuBar.cpp) ------------------------------------------------------------------
// Lays out the bar of a window for the given width; returns its height.
int LayoutBar(HWND wnd, HMENU bar, int width);
void PaintBar(HWND wnd, HDC windowDc);
// The bar's rectangle in window coordinates (empty without one).
RECT BarRect(HWND wnd);
HMENU BarMenu(HWND wnd);
// The hot (selected) bar item the loop shows, -1 for none.
void SetBarHot(HWND wnd, int pos);
int BarItemFromPoint(HWND wnd, POINT screen);
// The system menu of a window: made on first use.
HMENU SystemMenuOf(HWND wnd, bool create);
void UpdateSystemMenu(HWND wnd, HMENU sysMenu);

}  // namespace qtmenu
