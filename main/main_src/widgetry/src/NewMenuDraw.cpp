// CNewMenu: owner-draw dispatch through the active theme, the title item,
// item measuring, and the XP, 2003, classic, special and icy draw styles.
#include "GuiDrawLayer.h"
#include "MenuTheme.h"
#include "NewMenuHook.h"
#include "NewMenu.h"
#include "MenuSystem.h"

#include <algorithm>

namespace {

// The ground colour from which the title and the classic shades are derived; flat menus take the
// menu-bar colour.
COLORREF MenuBase() { return Sys(g_Shell == WinXP && FlatMenus() ? COLOR_MENUBAR : COLOR_MENU); }

LOGFONT MenuLogFont() {
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof ncm;
  ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);
  return ncm.lfMenuFont;
}

// The item font: bold for the default item, turned for a vertical bar.
struct ItemFont {
  // The font lives as long as this object, so users select their old font back before the ItemFont
  // goes out of scope. Angles are in tenths of a degree.
  CFont font;
  ItemFont(bool bold, bool vertical) {
    LOGFONT lf = MenuLogFont();
    if (bold) lf.lfWeight = FW_BOLD;
    if (vertical) lf.lfEscapement = lf.lfOrientation = -900;
    font.CreateFontIndirect(&lf);
  }
};

COLORREF Nearest(CDC* pDC, COLORREF c) { return pDC ? pDC->GetNearestColor(c) : c; }

bool IsSystemCommand(UINT id) {
  // Windows uses the low four bits of a system command internally, so 0xF063 is tested as 0xF060.
  const UINT c = id & 0xFFF0;
  return c >= 0xF000 && c <= 0xF150;
}

// The part before the first tab and the part after the last one.
void SplitTabs(const CString& text, CString& left, CString& right) {
  // Text between two tabs is dropped: "Open\tx\tCtrl+O" gives "Open" and "Ctrl+O". Without a tab
  // the right part is empty.
  const int first = text.Find(u'\t');
  if (first < 0) {
    left = text;
    right.Empty();
    return;
  }
  left = text.Left(first);
  right = text.Mid(text.ReverseFind(u'\t') + 1);
}

// Mnemonic underlines are hidden if the item carries ODS_NOACCEL and the system reports keyboard
// cues off. The 2003 style passes never as true and keeps them visible.
UINT PrefixFlag(UINT state, bool never) {
  if (never || !(state & ODS_NOACCEL)) return 0;
  BOOL cues = FALSE;
  if (g_Shell >= Win2000) ::SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &cues, 0);
  return cues ? 0 : DT_HIDEPREFIX;
}

// A pop-up item painted into a buffer of its rectangle, copied at the end.
struct ItemBuffer {
  // Callers paint through dc() in the target's own coordinates. The destructor does the copy, so
  // every return after the buffer is created still puts the item on screen.
  CDC* target;
  CRect rc;
  CDC mem;
  CBitmap bmp;
  CBitmap* old = nullptr;
  bool on = false;
  ItemBuffer(CDC* pDC, const CRect& r, bool use) : target(pDC), rc(r) {
    // With use false, an empty rectangle or a failed allocation, on stays false and dc() hands out
    // the target, so painting goes straight to the screen.
    if (!use || r.IsRectEmpty()) return;
    if (!mem.CreateCompatibleDC(pDC) || !bmp.CreateCompatibleBitmap(pDC, r.Width(), r.Height())) return;
    old = mem.SelectObject(&bmp);
    // Shifts the origin so that the item's corner lands on the bitmap's pixel (0, 0) and the
    // painting code needs no offsets.
    mem.SetViewportOrg(-r.left, -r.top);
    // A new memory DC starts with the system font, so the target's font is carried over.
    mem.SelectObject(pDC->GetCurrentFont());
    on = true;
  }
  CDC* dc() { return on ? &mem : target; }
  ~ItemBuffer() {
    if (!on) return;
    // Undoes the shift, because the copy below reads the bitmap from (0, 0).
    mem.SetViewportOrg(0, 0);
    target->BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
    // bmp is destroyed before mem, as members go in reverse order, so it must be out of the DC by
    // then.
    mem.SelectObject(old);
  }
};

void DrawIconMono(CDC* pDC, CNewMenuIcons* icons, int index, CPoint pt, COLORREF clr) {
  // The image list creates a new icon for this call, which has to be destroyed after drawing.
  HICON icon = ImageList_GetIcon(icons->m_IconList, index, ILD_NORMAL);
  if (!icon) return;
  CBrush brush(clr);
  const CSize sz = icons->GetIconSize();
  pDC->DrawState(pt, sz, icon, DSS_MONO, HBRUSH(brush.GetSafeHandle()));
  ::DestroyIcon(icon);
}

void DrawImage(CDC* pDC, CNewMenuIcons* icons, int index, CPoint pt) {
  // A missing list or a negative index draws nothing, so callers need not test for either.
  if (icons && index >= 0) icons->m_IconList.Draw(pDC, index, pt, ILD_TRANSPARENT);
}

// The item's check bitmaps (MIIM_CHECKMARKS).
void CheckBitmaps(HMENU hMenu, UINT id, HBITMAP& checked, HBITMAP& unchecked) {
  MENUITEMINFO mii{};
  mii.cbSize = sizeof mii;
  mii.fMask = MIIM_CHECKMARKS;
  // Both handles are cleared first, so a failed lookup reads as an item with no bitmaps of its
  // own.
  checked = unchecked = nullptr;
  if (::GetMenuItemInfoW(hMenu, id, FALSE, &mii)) {
    checked = mii.hbmpChecked;
    unchecked = mii.hbmpUnchecked;
  }
}

void DrawBitmapCentered(CDC* pDC, HBITMAP b, const CRect& r, bool disabled) {
  BITMAP bm{};
  if (!b || !::GetObjectW(b, sizeof bm, &bm)) return;
  // A bitmap larger than the rectangle gives negative margins and sticks out evenly on both sides.
  const CPoint pt(r.left + (r.Width() - bm.bmWidth) / 2, r.top + (r.Height() - bm.bmHeight) / 2);
  pDC->DrawState(pt, CSize(bm.bmWidth, bm.bmHeight), b, DST_BITMAP | DSS_MONO | (disabled ? DSS_DISABLED : 0));
}

// Draws the left and right text parts of a pop-up item.
void DrawItemTexts(CDC* pDC, const CString& text, CRect rcText, UINT format, bool rtl, bool rtlAllowed) {
  CString left, right;
  SplitTabs(text, left, right);
  // In a right-to-left item the key text moves to the left edge. Both parts are drawn into the
  // same rectangle, kept apart by alignment and by the width that measuring reserved.
  if (rtl && rtlAllowed) {
    pDC->DrawText(left, rcText, 0x20026 | format);
    if (!right.IsEmpty()) pDC->DrawText(right, rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | format);
  } else {
    pDC->DrawText(left, rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | format);
    if (!right.IsEmpty()) pDC->DrawText(right, rcText, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | format);
  }
}

}  // namespace

// ---- dispatch --------------------------------------------------------------------------------------------

void CNewMenu::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  // Entry point for painting: the active theme supplies the member function, so a change through
  // SetMenuDrawMode affects all menus at their next draw.
  if (!lpDIS || !m_pActMenuDrawing || !m_pActMenuDrawing->m_pDrawItem) return;
  const BOOL bar = !m_hParentMenu && !m_bIsPopup;
  // The remembered bar item is forgotten as soon as it is drawn without the hot state.
  if (bar && lpDIS->itemData == m_dwLastActiveItem && !(lpDIS->itemState & ODS_HOTLIGHT)) m_dwLastActiveItem = 0;
  const pItemDrawFkt draw = m_pActMenuDrawing->m_pDrawItem;
  (this->*draw)(lpDIS, bar);
}

void CNewMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  if (!lpMIS || !lpMIS->itemData || !m_pActMenuDrawing || !m_pActMenuDrawing->m_pMeasureItem) return;
  const BOOL bar = IsMenuBar(lpMIS->itemID);
  // An item that this menu does not hold is measured on the parent CNewMenu, so the parent's icon
  // size and accelerator table apply. With no such parent, this menu measures it.
  if (!bar && m_hParentMenu && !FindMenuItem(lpMIS->itemID))
    if (CNewMenu* parent = NewMenuOf(m_hParentMenu)) {
      const pItemMeasureFkt measure = m_pActMenuDrawing->m_pMeasureItem;
      (parent->*measure)(lpMIS, bar);
      return;
    }
  const pItemMeasureFkt measure = m_pActMenuDrawing->m_pMeasureItem;
  (this->*measure)(lpMIS, bar);
}

BOOL CNewMenu::OnMeasureItem(const MSG* pMsg) {
  if (!pMsg || pMsg->message != WM_MEASUREITEM) return FALSE;
  auto* lpMIS = reinterpret_cast<LPMEASUREITEMSTRUCT>(pMsg->lParam);
  if (!lpMIS || lpMIS->CtlType != ODT_MENU) return FALSE;
  CMenu* menu = nullptr;
  // For an entry that opens a pop-up, the item id can be the sub-menu's handle, so that reading is
  // tried first. Then the tracked menu, the window's menu and its system menu are searched by id
  // and data, in that order.
  HMENU asMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(lpMIS->itemID));
  if (::IsMenu(asMenu)) menu = CMenu::FromHandlePermanent(asMenu);
  if (!menu)
    if (HMENU tracked = ::QtTrackingMenu(pMsg->hwnd))
      menu = FindPopupMenuFromIDData(tracked, lpMIS->itemID, lpMIS->itemData);
  if (!menu) menu = FindPopupMenuFromIDData(::GetMenu(pMsg->hwnd), lpMIS->itemID, lpMIS->itemData);
  if (!menu) menu = FindPopupMenuFromIDData(::GetSystemMenu(pMsg->hwnd, FALSE), lpMIS->itemID, lpMIS->itemData);
  // The search may return a temporary CMenu, so the handle is looked up again for the permanent
  // CNewMenu. Without one the result is FALSE and the message is left to the caller.
  auto* newMenu = DYNAMIC_DOWNCAST(CNewMenu, menu ? CMenu::FromHandlePermanent(menu->GetSafeHmenu()) : nullptr);
  if (!newMenu) return FALSE;
  newMenu->MeasureItem(lpMIS);
  return TRUE;
}

void CNewMenu::DrawTitle(LPDRAWITEMSTRUCT lpDIS, BOOL bIsMenuBar) {
  if (!m_pActMenuDrawing || !m_pActMenuDrawing->m_pDrawTitle) return;
  const pItemDrawFkt title = m_pActMenuDrawing->m_pDrawTitle;
  (this->*title)(lpDIS, bIsMenuBar);
}

BOOL CNewMenu::EraseBkgnd(HWND hWnd, HDC hDC) {
  CRect r;
  ::GetClientRect(hWnd, &r);
  CDC::FromHandle(hDC)->FillSolidRect(&r, MenuBase());
  return TRUE;
}

void CNewMenu::SetLastMenuRect(HDC hDC, LPRECT pRect) {
  if (m_bIsPopup || !pRect) return;
  // Turns the item's rectangle from window into screen coordinates: in a window at (100, 50), a
  // left top corner of (8, 30) is stored as (108, 80). If the DC has no window the offset is zero.
  // Pop-ups are ignored.
  HWND wnd = ::WindowFromDC(hDC);
  CRect wr(0, 0, 0, 0);
  if (wnd) ::GetWindowRect(wnd, &wr);
  m_rcLastMenu = *pRect;
  m_rcLastMenu.OffsetRect(wr.left, wr.top);
}

namespace {

// The grayed-and-selected rule: the selection is removed unless disabled
// items may be selected; true asks for the quiet marker (mouse not moved).
bool QuietMarker(UINT& state, UINT_PTR& lastPos) {
  // Acts on a grayed and selected item while selecting disabled items is off. The selected bit is
  // removed, and the result is true when the message position equals that of the previous such
  // draw: the first draw at a new position gives false, a repeat there gives true.
  if (!(state & ODS_GRAYED) || !(state & ODS_SELECTED) || CNewMenu::GetSelectDisableMode()) return false;
  state &= ~ODS_SELECTED;
  const UINT_PTR pos = ::GetMessagePos();
  const bool same = pos == lastPos;
  lastPos = pos;
  return same;
}

// The menu-bar state fix-up of every style.
void BarState(UINT& state, UINT itemID, int popupOpen) {
  // An entry that opens a pop-up has the sub-menu's handle as its id, so this tells a plain bar
  // command from one with a menu.
  const bool isMenu = ::IsMenu(reinterpret_cast<HMENU>(static_cast<UINT_PTR>(itemID)));
  // A plain command with bit 0x800 is shown as hot, not opened: 0x801 becomes 0x40. Without that
  // bit, a selected item turns hot as long as no pop-up is open.
  if (!isMenu && (state & 0x800)) {
    state = (state & ~(0x800u | ODS_SELECTED)) | ODS_HOTLIGHT;
  } else if (!(state & 0x800) && !popupOpen && (state & ODS_SELECTED)) {
    state = (state & ~ODS_SELECTED) | ODS_HOTLIGHT;
  }
}

}  // namespace

// ---- the title -------------------------------------------------------------------------------------------

void CNewMenu::DrawMenuTitle(LPDRAWITEMSTRUCT lpDIS, BOOL) {
  auto* d = reinterpret_cast<CNewMenuItemData*>(lpDIS->itemData);
  if (!d) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  COLORREF clrFirst = MixedColor(Sys(COLOR_WINDOW), MenuBase());
  COLORREF clrSecond = Sys(COLOR_ACTIVECAPTION);
  COLORREF clrText = Sys(COLOR_CAPTIONTEXT);
  if (auto* t = DYNAMIC_DOWNCAST(CNewMenuItemDataTitle, d)) {
    // 0xFF000000 marks a colour that was not set. An RGB value has a zero top byte, so it cannot
    // collide with a real one.
    if (t->m_clrTitleFirst != 0xFF000000) clrFirst = t->m_clrTitleFirst;
    if (t->m_clrTitleSecond != 0xFF000000) clrSecond = t->m_clrTitleSecond;
    if (t->m_clrTitleText != 0xFF000000) clrText = t->m_clrTitleText;
  }
  CSize icon(0, 0);
  if (d->m_pIcons && d->m_nImageIndex >= 0) {
    icon = d->m_pIcons->GetIconSize();
    if (icon.cx && icon.cy) icon += CSize(4, 4);
  }
  const bool vertical = (d->m_nTitleStyle & MFT_SIDE_TITLE) != 0;
  LOGFONT lf = m_MenuTitleFont;
  // 900 tenths of a degree makes a side title read upwards. The extent measured below is still
  // that of the unturned text, so cx is its length and cy its thickness in both cases.
  lf.lfEscapement = lf.lfOrientation = vertical ? 900 : 0;
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* oldFont = pDC->SelectObject(&font);
  const CSize text = pDC->GetTextExtent(d->m_strText);
  CRect rc(lpDIS->rcItem);
  int x, y;
  if (vertical) {
    // MeasureTitle reports height 0 for a side title, so the item's own rectangle is no guide and
    // the band takes the full client height.
    HWND wnd = ::WindowFromDC(lpDIS->hDC);
    CRect client;
    if (wnd)
      ::GetClientRect(wnd, &client);
    else
      pDC->GetClipBox(&client);
    rc.top = client.top;
    rc.bottom = client.bottom;
    // Gives back the check-mark width that MeasureTitle takes off a side title's width.
    rc.right += ::GetSystemMetrics(SM_CXMENUCHECK);
    x = rc.left + 2;
    // Text starts near the bottom and runs up, leaving room beneath it for the icon.
    y = rc.bottom - icon.cy - 4;
  } else {
    x = rc.left + icon.cx + 2;
    y = rc.top;
  }
  CRect band = rc;
  // The gradient flag wins over the round one; with neither, the band is a flat fill of the second
  // colour.
  if (d->m_nTitleStyle & MFT_GRADIENT) {
    if (vertical)
      DrawGradient(pDC, band, clrFirst, clrSecond, FALSE, TRUE);
    else
      DrawGradient(pDC, band, clrSecond, clrFirst, TRUE, TRUE);
  } else if (d->m_nTitleStyle & MFT_ROUND) {
    if (vertical) {
      band.right = band.left + text.cy + 4;
      y -= 2;
    } else {
      // Moves the text in from the rounded corner, by 10 pixels at most: a width of 120, text 80
      // and icon 20 give exactly 10.
      x += std::min(10, (rc.Width() - text.cx - icon.cx) / 2);
    }
    CBrush brush(clrSecond);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CPen* oldPen = static_cast<CPen*>(pDC->SelectStockObject(WHITE_PEN));
    pDC->RoundRect(band, CPoint(10, 10));
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
  } else {
    pDC->FillSolidRect(&band, clrSecond);
  }
  if (d->m_nTitleStyle & MFT_SUNKEN) pDC->Draw3dRect(&band, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT));
  if (d->m_nTitleStyle & MFT_CENTER) {
    // The text's starting end is its lower one: with top 0, bottom 200, length 100 and no icon, y
    // is 150 and the text ends at 50.
    if (vertical)
      y = rc.bottom - (rc.bottom - text.cx - icon.cy - rc.top) / 2 - icon.cy;
    else
      x = rc.left + icon.cx + (rc.right - text.cx - icon.cx - rc.left) / 2;
  }
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = pDC->SetTextColor(clrText);
  pDC->TextOut(x, y, d->m_strText);
  pDC->SetTextColor(oldColor);
  pDC->SetBkMode(oldMode);
  if (icon.cx) {
    const CPoint at = vertical ? CPoint(x, y + 2) : CPoint(x - icon.cx, y + 2);
    DrawImage(pDC, d->m_pIcons, d->m_nImageIndex, at);
  }
  if (d->m_nTitleStyle & MFT_LINE) {
    if (vertical) {
      CRect l1(rc.left + 20, rc.top + 5, rc.left + 22, rc.bottom - 5);
      pDC->Draw3dRect(&l1, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT));
      CRect l2(l1.left + 3, l1.top + 10, l1.right + 3, l1.bottom - 10);
      pDC->Draw3dRect(&l2, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT));
    } else {
      // The two etched lines take the lowest 7 pixels, within the 8 that MeasureTitle adds for
      // MFT_LINE.
      CRect l1(rc.left + 2, rc.bottom - 7, rc.right - 2, rc.bottom - 5);
      pDC->Draw3dRect(&l1, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNSHADOW));
      CRect l2(l1.left + 10, l1.top + 3, l1.right - 10, l1.bottom + 3);
      pDC->Draw3dRect(&l2, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT));
    }
  }
  pDC->SelectObject(oldFont);
}

// ---- measuring ----------------------------------------------------------------------------------------

namespace {

// Picks the padding and gap rules in MeasureOne; the flow of measuring is the same for the three.
enum class MeasureStyle { Old, Icy, XP };

void MeasureAny(CNewMenu* menu, LPMEASUREITEMSTRUCT lpMIS, BOOL bIsMenuBar, MeasureStyle style);

// Width and height of an item by the style's table.
SIZE MeasureOne(CNewMenu* menu, CNewMenuItemData* d, UINT id, BOOL bIsMenuBar, MeasureStyle style) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  // The default item is drawn in bold, so it must be measured in bold or its text would not fit.
  const bool bold = ::GetMenuDefaultItem(menu->m_hMenu, FALSE, 0) == id && id != 0;
  ItemFont f(bold, false);
  CFont* old = dc.SelectObject(&f.font);
  CString text = d->GetString(CNewMenu::GetAcceleratorsDraw() ? menu->m_hAccelerator : nullptr);
  // The tab becomes three letters to reserve a gap between caption and key text; the old style
  // leaves the tab in.
  text.Replace(u"\t", style == MeasureStyle::Old ? u"\t" : u"nnn");
  // a bar caption is measured as it stands, its "&" taken off by the rule
  // below; a pop-up item's without the mnemonic marks
  CString shown = text;
  if (!bIsMenuBar) {
    // A doubled mark is parked as \x01 so that the removal of single ones spares it: "R&&D &x" is
    // measured as "R&D x".
    shown.Replace(u"&&", u"\x01");
    shown.Remove(u'&');
    shown.Replace(u"\x01", u"&");
  }
  const CSize ext = dc.GetTextExtent(shown);
  dc.SelectObject(old);
  const int cyMenu = ::GetSystemMetrics(SM_CYMENU);
  const bool amp = text.Find(u'&') >= 0;
  SIZE sz{0, 0};
  if (bIsMenuBar) {
    sz.cx = ext.cx;
    if (amp) sz.cx -= style == MeasureStyle::XP ? 6 : ::GetSystemMetrics(SM_CXMENUCHECK) / 2;
    if (style == MeasureStyle::XP)
      sz.cy = std::max(menu->m_nIconY + 2, cyMenu);
    else
      sz.cy = std::max(menu->m_nIconY + (style == MeasureStyle::Icy ? 6 : 4), cyMenu);
  } else {
    if (style == MeasureStyle::XP) {
      // Beside the text there is room for the icon column and a margin, twice as wide for a
      // sub-menu entry with its arrow. With text 80, icon 16 and a menu height of 20, that is 122
      // against 112.
      sz.cx = ext.cx + menu->m_nIconX + 6 + ((d->m_nItemFlags & MF_POPUP) ? cyMenu : cyMenu / 2);
      // With 16-pixel icons a menu height of 25 is kept, while one of 20 gives 23.
      sz.cy = cyMenu > menu->m_nIconY + 8 ? cyMenu : menu->m_nIconY + 7;
    } else {
      sz.cx = ext.cx + 2 * menu->m_nIconX + 2;
      sz.cy = std::max(menu->m_nIconY + (style == MeasureStyle::Icy ? 6 : 4), cyMenu);
    }
  }
  // A large menu font can be higher than the figures above, so the text height is the lower limit.
  sz.cy = std::max<LONG>(sz.cy, ext.cy);
  return sz;
}

void MeasureTitle(CNewMenu* menu, CNewMenuItemData* d, LPMEASUREITEMSTRUCT lpMIS) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  LOGFONT lf = CNewMenu::GetMenuTitleFont();
  // Measured unturned: a horizontal title needs the text's length as its width, a side title needs
  // its height.
  lf.lfEscapement = lf.lfOrientation = 0;
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* old = dc.SelectObject(&font);
  const CSize text = dc.GetTextExtent(d->m_strText);
  dc.SelectObject(old);
  CSize icon(0, 0);
  if (d->m_pIcons && d->m_nImageIndex >= 0) {
    icon = d->m_pIcons->GetIconSize();
    if (icon.cx && icon.cy) icon += CSize(4, 4);
  }
  if (d->m_nTitleStyle & MFT_SIDE_TITLE) {
    int w = std::max<int>(icon.cx, text.cy);
    // Outside the emulator the check-mark width is taken off here and added again in
    // DrawMenuTitle. With 16-pixel text, a check mark of 15 and MFT_LINE, the width is 16 - 15 + 8
    // = 9.
    if (!CNewMenu::IsEmulator()) w -= ::GetSystemMetrics(SM_CXMENUCHECK);
    if (d->m_nTitleStyle & MFT_LINE)
      w += 8;
    else if (d->m_nTitleStyle & MFT_ROUND)
      w += 4;
    lpMIS->itemWidth = UINT(std::max(w, 0));
    lpMIS->itemHeight = 0;
  } else {
    lpMIS->itemWidth = UINT(icon.cx + text.cx);
    lpMIS->itemHeight = UINT(std::max<int>(icon.cy, text.cy) + ((d->m_nTitleStyle & MFT_LINE) ? 8 : 0));
  }
  (void)menu;
}

void MeasureAny(CNewMenu* menu, LPMEASUREITEMSTRUCT lpMIS, BOOL bIsMenuBar, MeasureStyle style) {
  auto* d = reinterpret_cast<CNewMenuItemData*>(lpMIS->itemData);
  if (!d) return;
  if (d->m_nItemFlags & MF_SEPARATOR) {
    // Titles are stored as separators with the MFT_TITLE style, so this test has to come before
    // the plain 3 by 3 separator.
    if (d->m_nTitleStyle & MFT_TITLE) {
      MeasureTitle(menu, d, lpMIS);
    } else {
      lpMIS->itemWidth = 3;
      lpMIS->itemHeight = 3;
    }
    return;
  }
  SIZE sz = MeasureOne(menu, d, lpMIS->itemID, bIsMenuBar, style);
  if (IsSystemCommand(lpMIS->itemID)) {
    sz.cy = ::GetSystemMetrics(SM_CYMENU);
    // as wide as the first later item with a command
    const int n = ::GetMenuItemCount(menu->m_hMenu);
    bool after = false;
    // Walks the records until it passes d, then takes the first one with a non-zero command. The
    // loop is bounded by both the native count and the record list, which may differ in length.
    for (int i = 0; i < n && i < menu->m_ItemDataList.GetSize(); ++i) {
      CNewMenuItemData* other = menu->m_ItemDataList[i];
      if (other == d) {
        after = true;
        continue;
      }
      if (after && other->m_nCommandId) {
        sz.cx = std::max(sz.cx, MeasureOne(menu, other, UINT(other->m_nCommandId), bIsMenuBar, style).cx);
        break;
      }
    }
  }
  // The mnemonic allowance can push a short bar caption below zero, and a negative value cast to
  // UINT would become a huge width.
  lpMIS->itemWidth = UINT(std::max<LONG>(sz.cx, 0));
  lpMIS->itemHeight = UINT(std::max<LONG>(sz.cy, 0));
}

}  // namespace

void CNewMenu::MeasureItem_OldStyle(LPMEASUREITEMSTRUCT lpMIS, BOOL bIsMenuBar) {
  MeasureAny(this, lpMIS, bIsMenuBar, MeasureStyle::Old);
}
void CNewMenu::MeasureItem_Icy(LPMEASUREITEMSTRUCT lpMIS, BOOL bIsMenuBar) {
  MeasureAny(this, lpMIS, bIsMenuBar, MeasureStyle::Icy);
}
void CNewMenu::MeasureItem_WinXP(LPMEASUREITEMSTRUCT lpMIS, BOOL bIsMenuBar) {
  MeasureAny(this, lpMIS, bIsMenuBar, MeasureStyle::XP);
}

// ---- the XP styles ------------------------------------------------------------------------------------------

namespace {

// The 4-pixel shadow strip beside an open menu-bar item.
void BarShadow(CDC* pDC, const CRect& hilite, bool vertical, COLORREF base) {
  // With few colours or in high contrast the soft shadow cannot be shown, so two plain lines take
  // its place.
  if (HighContrast() || NumScreenColors() <= 256) {
    CPen pen(PS_SOLID, 1, HighContrast() ? Sys(COLOR_BTNTEXT) : Sys(COLOR_BTNSHADOW));
    CPen* old = pDC->SelectObject(&pen);
    for (int m = 0; m < 2; ++m) {
      if (vertical) {
        pDC->MoveTo(hilite.left + 4, hilite.bottom + m);
        pDC->LineTo(hilite.right, hilite.bottom + m);
      } else {
        pDC->MoveTo(hilite.right + m, hilite.top + 4);
        pDC->LineTo(hilite.right + m, hilite.bottom);
      }
    }
    pDC->SelectObject(old);
    return;
  }
  for (int m = 1; m <= 4; ++m) {
    const int line = 4 - m;  // m = 1 is the outermost
    const int length = vertical ? hilite.Width() : hilite.Height();
    for (int i = 0; i < length; ++i) {
      COLORREF c = base;
      if (i >= 4 && i < 8)
        c = GuiDrawLayer::DarkenColor(6 * m * (i - 3), base);
      else if (i >= 8)
        c = GuiDrawLayer::DarkenColor(30 * m, base);
      if (vertical)
        pDC->SetPixel(hilite.left + i, hilite.bottom + line, c);
      else
        pDC->SetPixel(hilite.right + line, hilite.top + i, c);
    }
  }
}

// back is the ground of a pop-up item, column that of its icon strip. The two checkFrame colours
// fill the box behind a checked item's mark, the second one when the item is selected.
struct XpColors {
  COLORREF bar, back, column, sel, border, checkFrame, checkFrameSel;
};

}  // namespace

// One owner-drawn item of the XP and classic styles: the record, the target
// and the state after the grayed-selection and menu-bar rules that every style
// reads, and the steps of each style in painting order.
struct NewMenuDrawing {
  // Both XP styles; b2003 picks the colours and details of DrawItem_XP_2003.
  static void XP(CNewMenu* menu, LPDRAWITEMSTRUCT lpDIS, BOOL bIsMenuBar, bool b2003);
  // The classic, special, icy and icy-without-text styles.
  static void Classic(CNewMenu* menu, LPDRAWITEMSTRUCT lpDIS, BOOL bIsMenuBar, int style);

  // pData must not be null, since its flags are read at once; XP and Classic return before this
  // point if an item has no record.
  NewMenuDrawing(CNewMenu* pMenu, LPDRAWITEMSTRUCT pDIS, BOOL bBar, CNewMenuItemData* pData);

  // ---- XP and 2003 ----
  void XpColours();
  // Sets the rectangles that the later XP steps read, so it must run first among the painting
  // steps.
  void XpBackground();
  void XpSeparator();
  void XpSelection();
  COLORREF XpTextColour() const;
  void XpIconColumn();
  void XpText(COLORREF clrText);

  // ---- classic, special and icy ----
  void ClassicColours();
  void SpecialBarItem();
  void ClassicLayout();
  void ClassicSeparator();
  void ClassicBackground();
  void ClassicSelection();
  void ClassicIconBox();
  void ClassicText();

  CNewMenu* menu;
  LPDRAWITEMSTRUCT lpDIS;
  BOOL bIsMenuBar;
  CNewMenuItemData* d;
  CDC* target;
  CRect rcItem;
  // A working copy that the state rules change; lpDIS->itemState keeps what the system sent, and a
  // title drawn through lpDIS sees that.
  UINT state;
  bool quiet = false, hc = false, separator = false, vertical = false;
  // Stays null until XP or Classic has made the buffer, so SpecialBarItem, which runs before that,
  // paints on target.
  CDC* pDC = nullptr;  // the item's buffer, or the target
  bool rtl = false, selected = false, grayed = false;
  CRect rcText, rcColumn;
  // XP and 2003
  bool b2003 = false, few = false;
  XpColors c{};
  COLORREF light = 0, c1 = 0, c2 = 0;
  CRect rcSel;
  // Points at a pen that is local to XP and is valid during that call.
  CPen* borderPen = nullptr;
  // classic, special and icy
  int style = 0;
  bool icy = false, hot = false, hasImage = false, checked = false, checkImages = false;
  COLORREF back = 0, dark = 0, lightC = 0, disabled = 0, inactiveText = 0;
  CRect rcFrame;
};

NewMenuDrawing::NewMenuDrawing(CNewMenu* pMenu, LPDRAWITEMSTRUCT pDIS, BOOL bBar, CNewMenuItemData* pData)
    : menu(pMenu),
      lpDIS(pDIS),
      bIsMenuBar(bBar),
      d(pData),
      target(CDC::FromHandle(pDIS->hDC)),
      rcItem(pDIS->rcItem),
      state(pDIS->itemState) {
  // Must precede BarState and the later reads of state, because it can take away the selected bit.
  // The position it compares is shared by all menus.
  quiet = QuietMarker(state, CNewMenuHook::m_dwMsgPos);
  hc = HighContrast();
  separator = (d->m_nItemFlags & MF_SEPARATOR) != 0;
  vertical = (state & 0x8000) != 0;
  if (bIsMenuBar) BarState(state, lpDIS->itemID, menu->m_bPopupOpen);
}

// The order matters: colours first, since the pen and the selection colour come from them; then
// the buffer and the ground, which sets the rectangles; then selection, icon column and text on
// top of each other.
void NewMenuDrawing::XP(CNewMenu* menu, LPDRAWITEMSTRUCT lpDIS, BOOL bIsMenuBar, bool b2003) {
  auto* d = reinterpret_cast<CNewMenuItemData*>(lpDIS->itemData);
  if (!d) return;
  NewMenuDrawing item(menu, lpDIS, bIsMenuBar, d);
  item.b2003 = b2003;
  item.few = NumScreenColors() <= 256;
  item.rtl = b2003 && (d->m_nItemFlags & MFT_RIGHTORDER);
  item.XpColours();
  CPen borderPen(PS_SOLID, 0, item.c.border);
  item.borderPen = &borderPen;
  // In the XP style a bar item that is not hot takes the icon column's colour, so an opened item
  // looks different from one under the mouse.
  if (bIsMenuBar && !(item.state & ODS_HOTLIGHT) && !b2003) item.c.sel = item.c.column;
  // Hot and inactive items count as selected here; XpSelection tells them apart again by looking
  // at state.
  item.selected = (item.state & (ODS_SELECTED | ODS_HOTLIGHT | ODS_INACTIVE)) != 0;
  // Separators bypass the buffer because a title paints through lpDIS->hDC, and copying the buffer
  // afterwards would cover it.
  ItemBuffer buffer(item.target, item.rcItem, !bIsMenuBar && !item.separator);
  item.pDC = buffer.dc();
  item.XpBackground();
  if (item.separator) {
    item.XpSeparator();
    return;
  }
  item.grayed = (item.state & ODS_GRAYED) != 0;
  item.XpSelection();
  const COLORREF clrText = item.XpTextColour();
  if (!bIsMenuBar) item.XpIconColumn();
  item.XpText(clrText);
}

// the bar, back, column, selection, border and check-frame colours
void NewMenuDrawing::XpColours() {
  light = GuiDrawLayer::DarkenColor(10, Sys(COLOR_WINDOW));
  if (b2003) {
    CNewMenu::GetMenuBarColor2003(c1, c2, TRUE);
    c.bar = bIsMenuBar ? CNewMenu::GetMenuBarColor(menu->m_hMenu) : CNewMenu::GetMenuColor(menu->m_hMenu);
    c.back = MixedColor(light, c.bar);
    c.border = hc ? Sys(COLOR_BTNTEXT) : Sys(COLOR_HIGHLIGHT);
    const UINT mode = CNewMenu::GetMenuDrawMode();
    if (IsMenuThemeActive() || mode == 10 || mode == 11) {
      c.sel = 0x00C2EEFF;
      c.checkFrame = 0x006FC0FF;
      c.checkFrameSel = 0x003E80FE;
    } else {
      c.sel = GetXpHighlightColor();
      c.checkFrame = c.checkFrameSel = MixedColor(c.sel, Sys(COLOR_HIGHLIGHT));
    }
    // Two different colours may look alike on a display with few of them, so their nearest shown
    // colours are compared. If they match, the ground is switched to keep the icon column visible.
    if (Nearest(target, c.back) == Nearest(target, c1)) c.back = light;
    c.column = c1;
  } else {
    c.bar = bIsMenuBar ? CNewMenu::GetMenuBarColor(menu->m_hMenu) : CNewMenu::m_clrMenuBk;
    c.back = MixedColor(CNewMenu::m_clrMenuBk, c.bar);
    c.column = few ? Sys(COLOR_BTNFACE) : CNewMenu::m_clrMenuBitmapBk;
    c.sel = CNewMenu::m_clrMenuItemSelBk;
    c.border = hc ? Sys(COLOR_BTNTEXT) : CNewMenu::m_clrMenuBorderBk;
    // The same check for the XP style: here the ground falls back to the menu colour and the
    // column to the bar colour.
    if (Nearest(target, c.back) == Nearest(target, c.column)) {
      c.back = CNewMenu::m_clrMenuBk;
      c.column = c.bar;
    }
    c.checkFrame = MixedColor(c.column, Sys(COLOR_HIGHLIGHT));
    c.checkFrameSel = few ? c.sel : MixedColor(c.sel, Sys(COLOR_HIGHLIGHT));
  }
}

// the bar item's or the pop-up item's ground and its icon column
void NewMenuDrawing::XpBackground() {
  rcSel = rcText = rcColumn = rcItem;
  if (bIsMenuBar) {
    // Leaves 4 pixels beside the bar item free for the strip that BarShadow paints.
    if (vertical)
      rcSel.bottom -= 4;
    else
      rcSel.right -= 4;
    if (b2003 && selected) {
      pDC->FillSolidRect(&rcItem, c1);
    } else if (b2003) {
      MENUINFO mi{};
      mi.cbSize = sizeof mi;
      mi.fMask = MIM_BACKGROUND;
      // A background brush set on the menu is used for an unselected item, so it blends with the
      // rest of the bar.
      if (::GetMenuInfo(menu->m_hMenu, &mi) && mi.hbrBack)
        ::FillRect(lpDIS->hDC, &rcItem, mi.hbrBack);
      else
        pDC->FillSolidRect(&rcItem, c.back);
    } else {
      pDC->FillSolidRect(&rcItem, c.bar);
    }
  } else {
    // The column is the icon width plus 8, so 24 pixels for 16-pixel icons. The text keeps 4
    // pixels from it and 15 from the far edge; right-to-left mirrors this.
    if (rtl) {
      rcColumn.left = rcItem.right - (menu->m_nIconX + 8);
      rcText.right = rcColumn.left;
      rcText.DeflateRect(15, 0, 4, 0);
    } else {
      rcColumn.right = rcItem.left + menu->m_nIconX + 8;
      rcText.left = rcColumn.right;
      rcText.DeflateRect(4, 0, 15, 0);
    }
    CRect rest = rcItem;
    if (rtl)
      rest.right = rcColumn.left;
    else
      rest.left = rcColumn.right;
    pDC->FillSolidRect(&rest, c.back);
    // The colours swap sides for right-to-left, which keeps c1 at the edge next to the text.
    if (b2003)
      DrawGradient(pDC, rcColumn, rtl ? c1 : c.back, rtl ? c.back : c1, TRUE, TRUE);
    else
      pDC->FillSolidRect(&rcColumn, c.column);
  }
}

void NewMenuDrawing::XpSeparator() {
  if (d->m_nTitleStyle & MFT_TITLE) {
    menu->DrawTitle(lpDIS, bIsMenuBar);
  } else {
    const int y = (rcItem.top + rcItem.bottom) / 2;
    // The line begins where the text does and leaves the icon column unbroken.
    const int from = rtl ? rcItem.left : rcText.left, to = rtl ? rcText.right : rcItem.right;
    pDC->FillSolidRect(from, y, to - from, 1, Sys(COLOR_GRAYTEXT));
  }
}

// the selected bar item with its shadow, or the selected (or quietly marked) pop-up item
void NewMenuDrawing::XpSelection() {
  if (bIsMenuBar) {
    // The rectangle of an open or hot bar item is remembered in screen coordinates; an inactive
    // window's item is not.
    if (selected && !(state & ODS_INACTIVE)) {
      CRect last = rcSel;
      menu->SetLastMenuRect(lpDIS->hDC, &last);
    }
    if (selected) {
      if (b2003) {
        if (few)
          pDC->FillSolidRect(&rcSel, light);
        else
          DrawGradient(pDC, rcSel, light, c.sel, FALSE, TRUE);
      } else {
        pDC->FillSolidRect(&rcSel, c.sel);
      }
      CPen* oldPen = pDC->SelectObject(borderPen);
      CGdiObject* oldBrush = pDC->SelectStockObject(HOLLOW_BRUSH);
      pDC->Rectangle(&rcSel);
      pDC->SelectObject(oldBrush);
      pDC->SelectObject(oldPen);
      // Only an opened item gets the shadow: hot and inactive ones also arrive here as selected
      // and are ruled out.
      if (!(state & ODS_HOTLIGHT) && !(state & ODS_INACTIVE)) {
        COLORREF base = c.bar;
        if (b2003) base = pDC->GetPixel(vertical ? CPoint(rcSel.left + 4, rcSel.bottom - 4) : CPoint(rcSel.right, rcSel.top));
        BarShadow(pDC, rcSel, vertical, base);
      }
    }
  } else if (selected || quiet) {
    // A quietly marked item gets the border around its normal ground. The rectangle covers the
    // icon column too, which is why that column is filled in afterwards.
    CBrush selBrush(quiet ? c.back : c.sel);
    CPen* oldPen = pDC->SelectObject(borderPen);
    CBrush* oldBrush = pDC->SelectObject(&selBrush);
    pDC->Rectangle(&rcItem);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
  }
}

// Reads grayed and selected, so XP must have set both before the call. Gray takes precedence over
// selection.
COLORREF NewMenuDrawing::XpTextColour() const {
  COLORREF clrText;
  if (b2003) {
    if (grayed || (bIsMenuBar && (state & ODS_INACTIVE)))
      clrText = few && bIsMenuBar ? light : Sys(COLOR_GRAYTEXT);
    else if (!bIsMenuBar && !selected && hc)
      clrText = Sys(COLOR_WINDOWTEXT);
    else
      clrText = Sys(COLOR_MENUTEXT);
  } else {
    if (grayed || (bIsMenuBar && (state & ODS_INACTIVE)))
      clrText = CNewMenu::m_clrMenuItemDisableText;
    else if (!bIsMenuBar && !selected && hc)
      clrText = CNewMenu::m_clrMenuItemSelText;
    else
      clrText = CNewMenu::m_clrMenuItemNorText;
  }
  return clrText;
}

// the image, the check-mark image or the check mark in the icon column
void NewMenuDrawing::XpIconColumn() {
  const bool checked = (state & ODS_CHECKED) != 0;
  const bool hasImage = d->m_pIcons && d->m_nImageIndex >= 0;
  CRect frame = rcColumn;
  frame.DeflateRect(1, 1, 2, 1);
  auto checkFrame = [&](COLORREF fill) {
    CBrush brush(fill);
    CPen* oldPen = pDC->SelectObject(borderPen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->Rectangle(&frame);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
  };
  // Precedence is the item's own image, then the menu's check-mark images, then bitmaps or a drawn
  // mark. The check-mark images are used just when one exists for the current selection state.
  const bool useCheckImages = !hasImage && checked && menu->m_pCheckmarkImages &&
                              (selected ? menu->m_nCheckmarkSelectedBmp > 0 : menu->m_nCheckmarkNormalBmp > 0);
  if (useCheckImages) {
    menu->m_pCheckmarkImages->Draw(pDC, selected ? 1 : 0, CPoint(rcColumn.left + 3, rcItem.top + 4), ILD_TRANSPARENT);
  } else if (hasImage) {
    const CSize sz = d->m_pIcons->GetIconSize();
    // An icon narrower than the column's icon width is centred: 12 pixels in 16 sits 6 pixels in
    // for XP and, by the next line, 5 for 2003.
    int x = rcColumn.left + (sz.cx >= menu->m_nIconX ? 3 : (menu->m_nIconX - sz.cx) / 2 + 4);
    if (b2003) x = rcColumn.left + 3 + (sz.cx < menu->m_nIconX ? (menu->m_nIconX - sz.cx) / 2 : 0);
    const int y = rcItem.top + (rcItem.Height() - sz.cy) / 2;
    if (checked) checkFrame(selected ? c.checkFrameSel : c.checkFrame);
    const int normal = d->m_nImageIndex;
    if (state & (ODS_DISABLED | ODS_GRAYED)) {
      // An item's image index is the first of a run: index + 2 is drawn for a disabled item, index
      // + 1 for an unselected one with blending on, and the index itself otherwise.
      if (b2003 || CNewMenu::GetXpBlending())
        DrawImage(pDC, d->m_pIcons, normal + 2, CPoint(x, y));
      else
        DrawIconMono(pDC, d->m_pIcons, normal, CPoint(x, y), GuiDrawLayer::DarkenColor(70, c.column));
    } else if (selected && !b2003) {
      if (checked) {
        DrawImage(pDC, d->m_pIcons, normal, CPoint(x, y));
      } else {
        // Lifts the selected icon: a one-colour shadow one pixel down and right, then the icon one
        // pixel up and left. The shadow must be drawn first or it would cover the icon.
        DrawIconMono(pDC, d->m_pIcons, normal, CPoint(x + 1, y + 1), DarkenColorXP(c.sel));
        DrawImage(pDC, d->m_pIcons, normal, CPoint(x - 1, y - 1));
      }
    } else if (selected || !CNewMenu::GetXpBlending()) {
      DrawImage(pDC, d->m_pIcons, normal, CPoint(x, y));
    } else {
      DrawImage(pDC, d->m_pIcons, normal + 1, CPoint(x, y));
    }
  } else {
    HBITMAP bmChecked, bmUnchecked;
    CheckBitmaps(menu->m_hMenu, lpDIS->itemID, bmChecked, bmUnchecked);
    if (checked || bmUnchecked)
      checkFrame(selected ? c.checkFrameSel : (b2003 ? c.checkFrame : CNewMenu::m_clrMenuBitmapBk));
    CRect box = rcColumn;
    box.InflateRect(2, 0);
    // Centres a box of icon height in the item: with a height of 23 and 16-pixel icons it runs
    // from 3 to 19.
    box.top = rcItem.top + (rcItem.Height() - menu->m_nIconY) / 2;
    box.bottom = box.top + menu->m_nIconY;
    if (checked) {
      // The checked bitmap is used when the item has both bitmaps. With the checked one alone sign
      // 105 is drawn, with none of its own sign 98.
      if (bmChecked && bmUnchecked)
        DrawBitmapCentered(pDC, bmChecked, box, false);
      else
        menu->DrawSpecialCharStyle(pDC, &box, bmChecked ? 105 : 98, state);
    } else if (bmUnchecked) {
      DrawBitmapCentered(pDC, bmUnchecked, box, (state & ODS_DISABLED) != 0);
    } else if (IsSystemCommand(lpDIS->itemID)) {
      menu->DrawSpecial_WinXP(pDC, &rcColumn, lpDIS->itemID, state);
    }
  }
}

void NewMenuDrawing::XpText(COLORREF clrText) {
  ItemFont font((state & ODS_DEFAULT) != 0, vertical);
  CFont* oldFont = pDC->SelectObject(&font.font);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = pDC->SetTextColor(clrText);
  // With accelerators switched off the table is null, which makes GetString cut the key text.
  const CString text = d->GetString(CNewMenu::GetAcceleratorsDraw() ? menu->m_hAccelerator : nullptr);
  const UINT prefix = PrefixFlag(state, b2003);
  if (bIsMenuBar) {
    // Uses the rectangle without the shadow strip, so the caption is centred in the visible box.
    // MenuDrawText is needed for the bar because it can place turned text.
    CRect r = rcSel;
    MenuDrawText(pDC->GetSafeHdc(), text, -1, &r, 0x25 | prefix);
  } else {
    DrawItemTexts(pDC, text, rcText, prefix, rtl, b2003);
  }
  pDC->SetTextColor(oldColor);
  pDC->SetBkMode(oldMode);
  pDC->SelectObject(oldFont);
}

void CNewMenu::DrawItem_WinXP(LPDRAWITEMSTRUCT lpDIS, BOOL bIsMenuBar) { NewMenuDrawing::XP(this, lpDIS, bIsMenuBar, false); }
void CNewMenu::DrawItem_XP_2003(LPDRAWITEMSTRUCT lpDIS, BOOL bIsMenuBar) { NewMenuDrawing::XP(this, lpDIS, bIsMenuBar, true); }

// ---- classic, special and icy styles ---------------------------------------------------------------------

namespace {
enum { kOld = 0, kSpecial = 1, kIcy = 2, kIcyNoText = 3 };
}

// Unlike in the XP path, selected means the selected bit alone and hot is kept apart. The special
// style differs from the old one in its bar items; its pop-up items take the common route below.
void NewMenuDrawing::Classic(CNewMenu* menu, LPDRAWITEMSTRUCT lpDIS, BOOL bIsMenuBar, int style) {
  auto* d = reinterpret_cast<CNewMenuItemData*>(lpDIS->itemData);
  if (!d) return;
  NewMenuDrawing item(menu, lpDIS, bIsMenuBar, d);
  item.style = style;
  item.icy = style == kIcy || style == kIcyNoText;
  item.rtl = (d->m_nItemFlags & MFT_RIGHTORDER) != 0;
  item.ClassicColours();
  item.selected = (item.state & ODS_SELECTED) != 0;
  item.hot = (item.state & ODS_HOTLIGHT) != 0 && !(item.state & ODS_INACTIVE);
  item.grayed = (item.state & ODS_GRAYED) != 0;
  if (bIsMenuBar && style == kSpecial) {
    item.SpecialBarItem();
    return;
  }
  ItemBuffer buffer(item.target, item.rcItem, !bIsMenuBar && !item.separator);
  item.pDC = buffer.dc();
  item.ClassicLayout();
  if (item.separator) {
    item.ClassicSeparator();
    return;
  }
  item.ClassicBackground();
  item.ClassicSelection();
  // The buffer's destructor still copies the ground and highlight to the screen on this early
  // return.
  if (style == kIcyNoText) return;
  if (!bIsMenuBar) item.ClassicIconBox();
  item.ClassicText();
}

void NewMenuDrawing::ClassicColours() {
  const COLORREF base = MenuBase();
  back = bIsMenuBar ? CNewMenu::GetMenuBarColor(menu->m_hMenu) : (icy ? base : Sys(COLOR_MENU));
  // In high contrast both shades become the button text colour, so frames stay visible. disabled
  // is derived from dark and has to follow it.
  dark = hc ? Sys(COLOR_BTNTEXT) : GuiDrawLayer::DarkenColor(60, base);
  lightC = hc ? Sys(COLOR_BTNTEXT) : LightenColor(60, base);
  disabled = hc ? Sys(COLOR_BTNSHADOW) : GuiDrawLayer::DarkenColor(70, target->GetNearestColor(dark));
  inactiveText = GuiDrawLayer::DarkenColor(100, base);
}

// a menu-bar item of the special style: a flat rectangle
void NewMenuDrawing::SpecialBarItem() {
  const bool on = selected || hot;
  target->FillSolidRect(&rcItem, on ? Sys(COLOR_HIGHLIGHT) : CNewMenu::GetMenuBarColor(menu->m_hMenu));
  if (on) {
    CRect last = rcItem;
    menu->SetLastMenuRect(lpDIS->hDC, &last);
  }
  ItemFont font((state & ODS_DEFAULT) != 0, vertical);
  CFont* oldFont = target->SelectObject(&font.font);
  const int oldMode = target->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = target->SetTextColor(grayed ? Sys(COLOR_GRAYTEXT)
                                                 : on   ? Sys(COLOR_HIGHLIGHTTEXT)
                                                        : Sys(COLOR_MENUTEXT));
  CRect r = rcItem;
  MenuDrawText(target->GetSafeHdc(), d->GetString(CNewMenu::GetAcceleratorsDraw() ? menu->m_hAccelerator : nullptr), -1,
               &r, 0x25 | PrefixFlag(state, false));
  target->SetTextColor(oldColor);
  target->SetBkMode(oldMode);
  target->SelectObject(oldFont);
}

// the icon column, the text and the bar item's frame
void NewMenuDrawing::ClassicLayout() {
  // These rectangles feed the later classic steps. Left to right with 16-pixel icons, the column
  // runs from 1 to 25 and the text starts at 29.
  rcColumn = rcText = rcFrame = rcItem;
  if (bIsMenuBar) {
    rcText.right += 6;
    if (icy) {
      rcText.top += 2;
      rcFrame.DeflateRect(0, 0, 1, 1);
    } else {
      rcFrame.right -= 2;
      rcFrame.OffsetRect(1, -1);
    }
  } else if (rtl) {
    rcColumn.left = rcItem.right - (menu->m_nIconX + 8);
    rcText.right = rcColumn.left;
    rcText.DeflateRect(15, 0, 4, 0);
  } else {
    rcColumn.left = rcItem.left + 1;
    rcColumn.right = rcItem.left + menu->m_nIconX + 9;
    rcText.left = rcColumn.right;
    rcText.DeflateRect(4, 0, 15, 0);
  }
}

void NewMenuDrawing::ClassicSeparator() {
  if (d->m_nTitleStyle & MFT_TITLE) {
    menu->DrawTitle(lpDIS, bIsMenuBar);
    return;
  }
  CRect line = rcItem;
  if (style == kIcyNoText) {
    pDC->FillSolidRect(&rcItem, lightC);
    pDC->FillSolidRect(rcItem.left + 1, (rcItem.top + rcItem.bottom) / 2, rcItem.Width() - 2, 1, 0x008E9FA4);
    return;
  }
  if (icy) {
    pDC->FillSolidRect(&rcItem, lightC);
    line.DeflateRect(1, 0);
  } else {
    pDC->FillSolidRect(&rcItem, back);
    line.OffsetRect(1, 1);
  }
  // Only the top edge is drawn, which makes the etched rectangle a single line.
  pDC->DrawEdge(&line, EDGE_ETCHED, BF_TOP);
}

void NewMenuDrawing::ClassicBackground() {
  if (icy) {
    if (bIsMenuBar) {
      // In high contrast the gradients are dropped, both here and for pop-up items, and plain
      // colours are used.
      if ((selected || hot) && !(state & ODS_INACTIVE) && !hc) {
        const COLORREF m = CNewMenu::GetMenuColor(menu->m_hMenu);
        CRect r = rcItem;
        DrawGradient(pDC, r, LightenColor(30, m), GuiDrawLayer::DarkenColor(30, m), FALSE, TRUE);
      } else {
        MENUINFO mi{};
        mi.cbSize = sizeof mi;
        mi.fMask = MIM_BACKGROUND;
        if (::GetMenuInfo(menu->m_hMenu, &mi) && mi.hbrBack)
          ::FillRect(pDC->GetSafeHdc(), &rcItem, mi.hbrBack);
        else
          pDC->FillSolidRect(&rcItem, back);
      }
    } else if (hc) {
      pDC->FillSolidRect(&rcItem, back);
    } else {
      CRect r = rcItem;
      DrawGradient(pDC, r, LightenColor(30, back), GuiDrawLayer::DarkenColor(30, back), FALSE, TRUE);
    }
  } else {
    pDC->FillSolidRect(&rcItem, back);
  }
}

// the bar item's raised or sunken frame, the pop-up item's highlight and the quiet marker
void NewMenuDrawing::ClassicSelection() {
  // The three flags set here are read again by ClassicIconBox, so this step must run before it.
  hasImage = d->m_pIcons && d->m_nImageIndex >= 0;
  checked = (state & ODS_CHECKED) != 0;
  checkImages =
      menu->m_pCheckmarkImages && (selected ? menu->m_nCheckmarkSelectedBmp > 0 : menu->m_nCheckmarkNormalBmp > 0);
  const bool showsMark = hasImage || (checked && checkImages) || checked;
  if (bIsMenuBar) {
    if (selected || hot) {
      CRect last = rcFrame;
      menu->SetLastMenuRect(lpDIS->hDC, &last);
    }
    // Dark before light gives the sunken look of an opened item; the hot item swaps the two and
    // looks raised.
    if (selected)
      pDC->Draw3dRect(&rcFrame, icy ? dark : Sys(COLOR_BTNSHADOW), icy ? lightC : Sys(COLOR_BTNHIGHLIGHT));
    else if (hot)
      pDC->Draw3dRect(&rcFrame, icy ? lightC : Sys(COLOR_BTNHIGHLIGHT), icy ? dark : Sys(COLOR_BTNSHADOW));
  } else if (selected) {
    CRect hilite = rcItem;
    // With a mark in the icon column, the highlight starts at the column's right edge and leaves
    // the mark uncovered; the 4 undoes the text inset from ClassicLayout. A right-to-left item is
    // highlighted over its full width.
    if (showsMark) hilite.left = rtl ? rcItem.left : rcText.left - 4;
    if (icy) {
      if (hc)
        pDC->FillSolidRect(&hilite, Sys(COLOR_HIGHLIGHT));
      else
        DrawGradient(pDC, hilite, LightenColor(30, Sys(COLOR_HIGHLIGHT)),
                     GuiDrawLayer::DarkenColor(30, Sys(COLOR_HIGHLIGHT)), FALSE, TRUE);
      pDC->Draw3dRect(&hilite, dark, lightC);
    } else {
      pDC->FillSolidRect(&hilite, Sys(COLOR_HIGHLIGHT));
    }
  }
  if (quiet) pDC->DrawFocusRect(&rcItem);
}

// the image, the check-mark image, the system glyph or the 3D check mark
void NewMenuDrawing::ClassicIconBox() {
  // The icon area is centred in the column and widened by one pixel for its frame: a column from 1
  // to 25 with 16-pixel icons gives 5 to 21, then 4 to 22.
  CRect box(0, 0, menu->m_nIconX, menu->m_nIconY);
  box.OffsetRect(rcColumn.left + (rcColumn.Width() - box.Width()) / 2,
                 rcItem.top + (rcItem.Height() - box.Height()) / 2);
  box.InflateRect(1, 1);
  if (!hasImage && checked && checkImages) {
    menu->m_pCheckmarkImages->Draw(pDC, selected ? 1 : 0, box.TopLeft(), ILD_TRANSPARENT);
  } else if (hasImage) {
    if (g_Shell > WinNT3) {
      // A checked image looks pressed in, a selected one raised; a grayed selection gets no frame.
      if (checked)
        pDC->Draw3dRect(&box, icy ? dark : Sys(COLOR_BTNSHADOW), icy ? lightC : Sys(COLOR_BTNHIGHLIGHT));
      else if (selected && !grayed)
        pDC->Draw3dRect(&box, icy ? lightC : Sys(COLOR_BTNHIGHLIGHT), icy ? dark : Sys(COLOR_BTNSHADOW));
    }
    const CSize sz = d->m_pIcons->GetIconSize();
    const CPoint at(box.left + (box.Width() - sz.cx) / 2, box.top + (box.Height() - sz.cy) / 2);
    if (state & (ODS_DISABLED | ODS_GRAYED)) {
      // The icy styles paint a disabled icon in one colour over their gradient; the others use the
      // disabled picture two places after the normal one.
      if (icy)
        DrawIconMono(pDC, d->m_pIcons, d->m_nImageIndex, at, disabled);
      else
        DrawImage(pDC, d->m_pIcons, d->m_nImageIndex + 2, at);
    } else {
      DrawImage(pDC, d->m_pIcons, d->m_nImageIndex, at);
    }
  } else if (IsSystemCommand(lpDIS->itemID)) {
    menu->DrawSpecial_OldStyle(pDC, &box, lpDIS->itemID, state);
  } else {
    HBITMAP bmChecked, bmUnchecked;
    CheckBitmaps(menu->m_hMenu, lpDIS->itemID, bmChecked, bmUnchecked);
    menu->Draw3DCheckmark(pDC, box, bmChecked, bmUnchecked, state);
  }
}

void NewMenuDrawing::ClassicText() {
  COLORREF clrText = Sys(COLOR_MENUTEXT);
  if (bIsMenuBar && (state & ODS_INACTIVE)) clrText = icy ? inactiveText : Sys(COLOR_GRAYTEXT);
  if (!bIsMenuBar && selected) clrText = Sys(COLOR_HIGHLIGHTTEXT);
  ItemFont font((state & ODS_DEFAULT) != 0, vertical);
  CFont* oldFont = pDC->SelectObject(&font.font);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const CString text = d->GetString(CNewMenu::GetAcceleratorsDraw() ? menu->m_hAccelerator : nullptr);
  const UINT prefix = PrefixFlag(state, false);
  CRect tr = rcText;
  if (icy && !bIsMenuBar) {
    // The icy pop-up item replaces the left edge from ClassicLayout with its own, and gives up
    // space on the right if there is key text.
    tr.left = rcItem.left + menu->m_nIconX + 12;
    tr.OffsetRect(0, -1);
    if (text.Find(u'\t') >= 0) tr.right = rcItem.right - menu->m_nIconX;
  } else if (icy) {
    tr.left = rcItem.left + 6;
  }
  // The caption of an opened bar item moves by one pixel, which goes with its sunken frame.
  if (bIsMenuBar && selected) tr.OffsetRect(1, 1);
  auto draw = [&](COLORREF color, int dx, int dy) {
    pDC->SetTextColor(color);
    // Each call works on a copy, so the two passes of the embossed text do not add up their
    // offsets.
    CRect r = tr;
    r.OffsetRect(dx, dy);
    if (bIsMenuBar)
      MenuDrawText(pDC->GetSafeHdc(), text, -1, &r, (icy ? DT_SINGLELINE | DT_VCENTER : 0x25) | prefix);
    else
      DrawItemTexts(pDC, text, r, prefix, rtl, true);
  };
  if (grayed) {
    // Grayed text on a highlight takes the menu's ground colour, since gray could vanish there.
    if (selected && !bIsMenuBar) {
      draw(back, 0, 0);
    } else if (icy) {
      draw(disabled, 0, 0);
    } else {
      // The embossed look needs this order: the light copy one pixel down and right first, then
      // the gray text over it.
      draw(Sys(COLOR_BTNHIGHLIGHT), 1, 1);
      draw(Sys(COLOR_GRAYTEXT), 0, 0);
    }
  } else {
    draw(clrText, 0, 0);
  }
  pDC->SetBkMode(oldMode);
  pDC->SelectObject(oldFont);
}

void CNewMenu::DrawItem_OldStyle(LPDRAWITEMSTRUCT lpDIS, BOOL bIsMenuBar) {
  NewMenuDrawing::Classic(this, lpDIS, bIsMenuBar, kOld);
}
void CNewMenu::DrawItem_SpecialStyle(LPDRAWITEMSTRUCT lpDIS, BOOL bIsMenuBar) {
  NewMenuDrawing::Classic(this, lpDIS, bIsMenuBar, kSpecial);
}
void CNewMenu::DrawItem_Icy(LPDRAWITEMSTRUCT lpDIS, BOOL bIsMenuBar) {
  NewMenuDrawing::Classic(this, lpDIS, bIsMenuBar, kIcy);
}
void CNewMenu::DrawItem_IcyNoText(LPDRAWITEMSTRUCT lpDIS, BOOL bIsMenuBar) {
  NewMenuDrawing::Classic(this, lpDIS, bIsMenuBar, kIcyNoText);
}

// ---- glyphs and check marks ---------------------------------------------------------------------------

namespace {

// The low four bits are masked off as in IsSystemCommand. 0 means there is no glyph for the
// command, and the callers then draw nothing.
WCHAR GlyphOf(UINT nID) {
  switch (nID & 0xFFF0) {
    case SC_MINIMIZE: return 48;
    case SC_MAXIMIZE: return 49;
    case SC_RESTORE: return 50;
    case SC_CLOSE: return 114;
    default: return 0;
  }
}

}  // namespace

void CNewMenu::DrawSpecialChar(CDC* pDC, LPCRECT pRect, WCHAR Sign, BOOL bBold) {
  CRect r(pRect);
  r.DeflateRect(2, 2);
  LOGFONT lf{};
  // A negative height asks for the character height without the leading, so the glyph fills the
  // box: 18 pixels less 2 on each side gives -14. The text colour is whatever the caller has set
  // on the DC.
  lf.lfHeight = -r.Height();
  lf.lfWeight = bBold ? FW_BOLD : FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  const char16_t face[] = u"Marlett";
  std::copy(std::begin(face), std::end(face), lf.lfFaceName);
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* old = pDC->SelectObject(&font);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  WCHAR s[2] = {Sign, 0};
  pDC->DrawText(s, 1, &r, DT_CENTER | DT_SINGLELINE);
  pDC->SetBkMode(oldMode);
  pDC->SelectObject(old);
}

void CNewMenu::DrawSpecialCharStyle(CDC* pDC, LPCRECT pRect, WCHAR Sign, DWORD nStyle) {
  // The glyph is drawn with the DC's text colour, so that is set here and put back afterwards. Any
  // bit of 0x82 in the state makes it gray.
  const COLORREF old = pDC->SetTextColor(Sys((nStyle & 0x82) ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
  DrawSpecialChar(pDC, pRect, Sign, (nStyle & ODS_DEFAULT) != 0);
  pDC->SetTextColor(old);
}

void CNewMenu::DrawSpecial_OldStyle(CDC* pDC, LPCRECT pRect, UINT nID, DWORD nStyle) {
  const COLORREF old = pDC->SetTextColor(
      Sys((nStyle & 0x82) ? COLOR_GRAYTEXT : (nStyle & ODS_SELECTED) ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
  if (WCHAR g = GlyphOf(nID)) DrawSpecialChar(pDC, pRect, g, (nStyle & ODS_DEFAULT) != 0);
  pDC->SetTextColor(old);
}

void CNewMenu::DrawSpecial_WinXP(CDC* pDC, LPCRECT pRect, UINT nID, DWORD nStyle) {
  const WCHAR g = GlyphOf(nID);
  if (!g) return;
  CRect r(pRect);
  // Brings the box to about the icon height, shrinking it if the item is higher: for 23 against
  // 16, grow is -3 and the box ends 17 high.
  const int grow = (m_nIconY - r.Height()) / 2;
  r.InflateRect(0, grow);
  const BOOL bold = (nStyle & ODS_DEFAULT) != 0;
  COLORREF old;
  if (nStyle & 0x82) {
    old = pDC->SetTextColor(Sys(COLOR_GRAYTEXT));
    DrawSpecialChar(pDC, &r, g, bold);
  } else if (nStyle & ODS_SELECTED) {
    // Same lifted look as a selected icon: a dark copy down and right, then the glyph up and left.
    // The first SetTextColor saves the caller's colour; the second one's result is the shadow
    // colour and is ignored.
    old = pDC->SetTextColor(DarkenColorXP(GetXpHighlightColor()));
    CRect shadow = r;
    shadow.OffsetRect(1, 1);
    DrawSpecialChar(pDC, &shadow, g, bold);
    pDC->SetTextColor(Sys(COLOR_MENUTEXT));
    CRect raised = r;
    raised.OffsetRect(-1, -1);
    DrawSpecialChar(pDC, &raised, g, bold);
  } else {
    old = pDC->SetTextColor(Sys(COLOR_MENUTEXT));
    DrawSpecialChar(pDC, &r, g, bold);
  }
  pDC->SetTextColor(old);
}

BOOL CNewMenu::Draw3DCheckmark(CDC* pDC, const CRect& rect, HBITMAP hbmpChecked, HBITMAP hbmpUnchecked, DWORD nState) {
  const bool checked = (nState & ODS_CHECKED) != 0;
  // FALSE says that nothing was drawn. An unchecked item still gets its box if it has a bitmap for
  // that state.
  if (!checked && !hbmpUnchecked) return FALSE;
  CRect r = rect;
  r.DeflateRect(1, 1);
  if (g_Shell > WinNT3) pDC->DrawEdge(&r, BDR_SUNKENOUTER, BF_RECT);
  // The edge was drawn one pixel inside rect; growing by 2 makes the area for the mark one pixel
  // larger than rect on each side.
  r.InflateRect(2, 2);
  if (!checked) {
    DrawBitmapCentered(pDC, hbmpUnchecked, r, (nState & ODS_DISABLED) != 0);
    return TRUE;
  }
  // Sign 98 stands in when there is no checked bitmap and sign 105 when there is only that one;
  // the bitmap itself is drawn when both exist.
  if (!hbmpChecked) {
    r.OffsetRect(1, 2);
    DrawSpecialCharStyle(pDC, &r, 98, nState);
  } else if (hbmpUnchecked) {
    DrawBitmapCentered(pDC, hbmpChecked, r, false);
  } else {
    DrawSpecialCharStyle(pDC, &r, 105, nState);
  }
  return TRUE;
}
