// What the menu and bar code shares: the system's colours and menu
// settings, and the class-library menu behind a menu handle.
#pragma once

#include "BCMenu.h"
#include "NewMenu.h"

inline COLORREF Sys(int index) { return ::GetSysColor(index); }

inline bool HighContrast() {
  HIGHCONTRASTW hc{};
  hc.cbSize = sizeof hc;
  return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON);
}

inline bool FlatMenus() {
  BOOL flat = FALSE;
  ::SystemParametersInfoW(SPI_GETFLATMENU, 0, &flat, 0);
  return flat != FALSE;
}

inline CNewMenu* NewMenuOf(HMENU h) {
  if (!h || !::IsMenu(h)) return nullptr;
  return DYNAMIC_DOWNCAST(CNewMenu, CMenu::FromHandlePermanent(h));
}

inline BCMenu* BCMenuOf(HMENU h) { return h ? DYNAMIC_DOWNCAST(BCMenu, CMenu::FromHandlePermanent(h)) : nullptr; }
