// What the menu and bar code shares: the system's colours and menu
// settings, and the class-library menu behind a menu handle.
#pragma once

#include "BCMenu.h"
#include "NewMenu.h"

// A rectangle framed in the border colour and filled solid, or hatched when
// hatchstyle is not -1, in the fill colour.
inline void FramedRect(CDC& dc, int left, int top, int right, int bottom, COLORREF fill, COLORREF border,
                       int hatchstyle) {
  CPen pen(PS_SOLID, 1, border);
  CBrush brush;
  if (hatchstyle == -1)
    brush.CreateSolidBrush(fill);
  else
    brush.CreateHatchBrush(hatchstyle, fill);
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  dc.Rectangle(left, top, right, bottom);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

// A menu's check-mark images (unselected, selected) in a list of its own: a
// list shared with the parent menu stays the parent's; none when either
// image does not load. add puts one bitmap resource into the list.
template <class Add>
void LoadCheckmarkList(CImageList*& pList, BOOL& bShared, int cx, int cy, UINT unselect, UINT select, Add&& add) {
  if (pList && !bShared) {
    pList->DeleteImageList();
  } else {
    pList = new CImageList;
    bShared = FALSE;
  }
  pList->Create(cx, cy, ILC_MASK, 2, 1);
  const BOOL a = add(pList, unselect);
  const BOOL b = add(pList, select);
  if (!a || !b) {
    delete pList;
    pList = nullptr;
  }
}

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
