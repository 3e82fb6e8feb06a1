// The menu-bar colours and brushes of each draw mode, menu texts with their
// mnemonics, pop-up placement beside tool-bar buttons and drawing one
// menu-bar item on demand.
#include "GuiDrawLayer.h"
#include "NewMenu.h"
#include "MenuSystem.h"

#include <algorithm>
#include <memory>

namespace {

// The colour of a menu's background brush.
bool BackgroundColor(HMENU hMenu, COLORREF& clr) {
  // On false the output colour is left unset, so callers must read it only after true.
  if (!hMenu || !::IsMenu(hMenu)) return false;
  MENUINFO mi{};
  mi.cbSize = sizeof mi;
  mi.fMask = MIM_BACKGROUND;
  if (!::GetMenuInfo(hMenu, &mi) || !mi.hbrBack) return false;
  LOGBRUSH lb{};
  if (!::GetObjectW(mi.hbrBack, sizeof lb, &lb)) return false;
  clr = lb.lbColor;
  return true;
}

COLORREF NearestScreen(COLORREF c) {
  HDC dc = ::GetDC(nullptr);
  const COLORREF r = dc ? ::GetNearestColor(dc, c) : c;
  if (dc) ::ReleaseDC(nullptr, dc);
  return r;
}

// Matches are exact on the 0x00BBGGRR value; a colour off by one in any channel passes through
// unchanged. That is why GetMenuBarColor2003 passes the colour through NearestScreen first.
COLORREF Remap(COLORREF c) {
  switch (c) {
    case 0x00F0C5AC: return 0x00F5C2A3;
    case 0x00E6E6E6: return 0x00E5D7D7;
    case 0x00CCDCD6: return 0x00AADADA;
    default: return c;
  }
}

// One cached brush with the three values that identify it. c2 belongs to the key even for a solid
// brush, which is painted with c1 alone.
struct CNewBrush {
  UINT kind;
  COLORREF c1, c2;
  CBrush brush;
};

// The list owns the brushes and this code only adds to it, so a handle given to SetMenuInfo stays
// valid while menus paint with it. Holding them by unique_ptr keeps each CNewBrush at its address
// when an insertion moves the vector's elements.
std::vector<std::unique_ptr<CNewBrush>>& BrushList() {
  static std::vector<std::unique_ptr<CNewBrush>> list;
  return list;
}
// The brush handed out last, tried before the list is searched. It is a plain pointer into an
// object owned by BrushList.
CNewBrush* g_pLastBrush = nullptr;

// Kind 2 gives a solid brush; other kinds give a 20-pixel-high pattern that runs from c1 to c2
// over at most 700 pixels and stays at c2 to the right of that.
CNewBrush* MakeBrush(UINT kind, COLORREF c1, COLORREF c2) {
  auto b = std::make_unique<CNewBrush>();
  b->kind = kind;
  b->c1 = c1;
  b->c2 = c2;
  if (g_Shell == WinNT4 || g_Shell == Win95 || kind == 2) {
    b->brush.CreateSolidBrush(c1);
  } else {
    // The width is a multiple of 8 that exceeds the screen, so the pattern does not repeat across
    // it: 1366 gives 1382, rounded down to 1376.
    const int w = (::GetSystemMetrics(SM_CXSCREEN) + 16) & ~7;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    // The bitmap is made from the screen's DC because a fresh memory DC would yield a monochrome
    // one. The DC is detached again so that ReleaseDC gives it back and the CDC destructor does
    // not delete it.
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    bmp.CreateCompatibleBitmap(&screen, w, 20);
    ::ReleaseDC(nullptr, screen.Detach());
    CBitmap* old = dc.SelectObject(&bmp);
    CRect grad(0, 0, std::min(w, 700), 20);
    DrawGradient(&dc, grad, c1, c2, TRUE, TRUE);
    if (w > 700) dc.FillSolidRect(700, 0, w - 700, 20, c2);
    // The bitmap has to leave the memory DC before the brush is made from it and before both
    // objects are destroyed.
    dc.SelectObject(old);
    b->brush.CreatePatternBrush(&bmp);
  }
  CNewBrush* p = b.get();
  BrushList().insert(BrushList().begin(), std::move(b));
  return p;
}

// Returns the brush for this kind and colour pair, making it on first demand. Kinds 8 and 10 with
// equal colours get separate entries because the kind is compared as well.
HBRUSH WantedBrush(UINT kind, COLORREF c1, COLORREF c2) {
  auto match = [&](const CNewBrush* b) { return b && b->kind == kind && b->c1 == c1 && b->c2 == c2; };
  if (!match(g_pLastBrush)) {
    g_pLastBrush = nullptr;
    for (auto& b : BrushList())
      if (match(b.get())) {
        g_pLastBrush = b.get();
        break;
      }
    if (!g_pLastBrush) g_pLastBrush = MakeBrush(kind, c1, c2);
  }
  return HBRUSH(g_pLastBrush->brush.GetSafeHandle());
}

}  // namespace

// A background brush set on the menu itself wins over the system colour.
COLORREF CNewMenu::GetMenuColor(HMENU hMenu) {
  COLORREF c;
  if (BackgroundColor(hMenu, c)) return c;
  if (g_Shell == WinXP && FlatMenus()) return Sys(COLOR_MENUBAR);
  return Sys(COLOR_MENU);
}

// With WinXP as the shell and neither flat menus nor a theme, the code falls through to the button
// face, as it does for Win2000.
COLORREF CNewMenu::GetMenuBarColor(HMENU hMenu) {
  COLORREF c;
  if (BackgroundColor(hMenu, c)) return c;
  if (g_Shell == WinXP) {
    if (FlatMenus() || IsMenuThemeActive()) return Sys(COLOR_MENUBAR);
  } else if (g_Shell == Win95 || g_Shell == WinNT4) {
    return Sys(COLOR_MENU);
  }
  return Sys(COLOR_BTNFACE);
}

COLORREF CNewMenu::GetMenuBarColorXP() {
  return Sys(g_Shell == Win95 || g_Shell == WinNT4 ? COLOR_MENU : COLOR_BTNFACE);
}

// Gives the two ends of the bar's gradient. Modes 10 and 11 derive them from the caption colour;
// the others, with no theme active, run from the button face to a blend of it with the window
// colour. bBackgroundColor matters only in the last branch.
void CNewMenu::GetMenuBarColor2003(COLORREF& color1, COLORREF& color2, BOOL bBackgroundColor) {
  if (g_Shell == Win95 || g_Shell == WinNT4) {
    color1 = color2 = Sys(COLOR_MENU);
    return;
  }
  const UINT mode = GetMenuDrawMode();
  const COLORREF light = GuiDrawLayer::DarkenColor(10, Sys(COLOR_WINDOW));
  if (mode == 10 || mode == 11) {
    color1 = Remap(NearestScreen(MidColor(light, Sys(COLOR_ACTIVECAPTION))));
    color2 = LightenColor(110, color1);
    return;
  }
  if (!IsMenuThemeActive()) {
    color1 = Sys(COLOR_BTNFACE);
    color2 = GetAlphaBlendColor(color1, Sys(COLOR_WINDOW), 220);
    return;
  }
  // visual styles: no theme data in the layer, so the caption colours decide
  color1 = Remap(NearestScreen(MidColor(light, Sys(COLOR_ACTIVECAPTION))));
  if (bBackgroundColor) {
    color2 = LightenColor(100, color1);
  } else {
    color2 = LightenColor(200, color1);
    color1 = GuiDrawLayer::DarkenColor(20, color1);
  }
}

COLORREF CNewMenu::GetMenuBarColor2003() {
  COLORREF c1, c2;
  GetMenuBarColor2003(c1, c2, TRUE);
  return c1;
}

void CNewMenu::DrawPic(CDC* pDC, CRect rect, CBitmap* pBmp) {
  if (!pDC || !pBmp || !pBmp->GetSafeHandle()) return;
  BITMAP bm{};
  pBmp->GetBitmap(&bm);
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap* old = mem.SelectObject(pBmp);
  pDC->StretchBlt(rect.left, rect.top, rect.Width(), rect.Height(), &mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
  mem.SelectObject(old);
}

// Modes outside 2, 3 and 8 to 11 yield null, which tells UpdateMenuBarColor to leave the menus
// alone. Below 256 colours or in high contrast a solid brush replaces the gradient.
HBRUSH GetMenuBarBrush() {
  const UINT mode = CNewMenu::GetMenuDrawMode();
  const bool rich = NumScreenColors() >= 256 && !HighContrast();
  COLORREF c1, c2;
  if (mode == 8 || mode == 9) {
    CNewMenu::GetMenuBarColor2003(c1, c2, TRUE);
    if (rich) return WantedBrush(8, c1, c2);
    return WantedBrush(2, Sys(COLOR_BTNFACE), Sys(COLOR_BTNFACE));
  }
  if (mode == 2 || mode == 3) return WantedBrush(2, Sys(COLOR_BTNFACE), Sys(COLOR_BTNFACE));
  if (mode == 10 || mode == 11) {
    CNewMenu::GetMenuBarColor2003(c1, c2, TRUE);
    return WantedBrush(rich ? 10 : 2, c1, c2);
  }
  return nullptr;
}

void UpdateMenuBarColor(HMENU hMenu) {
  HBRUSH brush = GetMenuBarBrush();
  if (!brush) return;
  MENUINFO mi{};
  mi.cbSize = sizeof mi;
  mi.fMask = MIM_BACKGROUND;
  mi.hbrBack = brush;
  // Restricts the change to handles with a permanent CNewMenu object, so plain menus keep their
  // background.
  auto owned = [](HMENU h) { return h && ::IsMenu(h) && DYNAMIC_DOWNCAST(CNewMenu, CMenu::FromHandlePermanent(h)); };
  if (owned(hMenu)) ::SetMenuInfo(hMenu, &mi);
  // the shared menus of the multi-document templates
  CWinApp* app = AfxGetApp();
  if (!app) return;
  for (POSITION pos = app->GetFirstDocTemplatePosition(); pos;) {
    auto* tpl = DYNAMIC_DOWNCAST(CMultiDocTemplate, app->GetNextDocTemplate(pos));
    if (tpl && owned(tpl->m_hMenuShared)) ::SetMenuInfo(tpl->m_hMenuShared, &mi);
  }
}

// ---- texts ------------------------------------------------------------------------------------------

void MenuDrawText(HDC hDC, LPCTSTR lpString, int nCount, LPRECT lpRect, UINT uFormat) {
  if (!hDC || !lpString || !lpRect) return;
  CString text = nCount < 0 ? CString(lpString) : CString(lpString, nCount);
  CDC* pDC = CDC::FromHandle(hDC);
  LOGFONT lf{};
  CFont* current = pDC->GetCurrentFont();
  if (current) current->GetLogFont(&lf);
  TEXTMETRIC tm{};
  pDC->GetTextMetrics(&tm);
  CFont substitute;
  CFont* oldFont = nullptr;
  // A raster font cannot be turned, so a rotated one is replaced by Arial of the same size and
  // angle. The metrics are read again because the placement below depends on them.
  if (!(tm.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR)) && (lf.lfEscapement || lf.lfOrientation)) {
    LOGFONT sub = lf;
    const char16_t face[] = u"Arial";
    std::copy(std::begin(face), std::end(face), sub.lfFaceName);
    sub.lfOutPrecision = 7;
    substitute.CreateFontIndirect(&sub);
    oldFont = pDC->SelectObject(&substitute);
    pDC->GetTextMetrics(&tm);
  }
  // the visible text and the characters to underline
  CString shown;
  std::vector<int> underline;
  // Strips the mnemonic marks and notes where underlines go: "&File" shows "File" with index 0
  // underlined, "A&&B" shows "A&B" with none, and a lone "&" at the end is dropped.
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] == u'&' && i + 1 < text.GetLength()) {
      ++i;
      if (text[i] != u'&') underline.push_back(shown.GetLength());
    } else if (text[i] == u'&') {
      continue;
    }
    shown += text[i];
  }
  const CRect rc(lpRect);
  // Brings the angle into 0 to 3599, so the -900 that ItemFont sets for a vertical bar arrives
  // here as 2700. Angles other than the three quarter turns are laid out as horizontal.
  int orientation = ((lf.lfOrientation % 3600) + 3600) % 3600;
  CPoint start(rc.left, rc.top);
  // The start point is where the text's top left corner falls after turning: 4 pixels in from the
  // end where reading begins, and centred across the line. A 20-pixel-high rectangle at top 0 with
  // 16-pixel text starts at y = 2.
  if (uFormat & DT_VCENTER) {
    switch (orientation) {
      case 900: start = CPoint((rc.left + rc.right - tm.tmHeight) / 2, rc.bottom - 4); break;
      case 1800: start = CPoint(rc.right - 4, (rc.top + rc.bottom + tm.tmHeight) / 2); break;
      case 2700: start = CPoint((rc.left + rc.right + tm.tmHeight) / 2, rc.top + 4); break;
      default: orientation = 0; start = CPoint(rc.left + 4, (rc.top + rc.bottom - tm.tmHeight) / 2); break;
    }
  } else if (orientation != 900 && orientation != 1800 && orientation != 2700) {
    orientation = 0;
  }
  // The start point was worked out for top-left alignment, so whatever the DC had is replaced here
  // and put back at the end.
  const UINT oldAlign = pDC->SetTextAlign(TA_LEFT | TA_TOP);
  pDC->ExtTextOut(start.x, start.y, ETO_CLIPPED, &rc, shown, nullptr);
  if (!(uFormat & DT_HIDEPREFIX)) {
    for (int at : underline) {
      // ExtTextOut knows nothing of mnemonics, so each underline is a one-pixel bar just below the
      // baseline, turned with the text. With start (4, 2), ascent 13 and an 8-pixel first letter,
      // the bar spans x 4 to 12 at y 16.
      const int before = at ? pDC->GetTextExtent(shown.Left(at)).cx : 0;
      const int width = pDC->GetTextExtent(shown.Mid(at, 1)).cx - tm.tmOverhang / 2;
      CRect line;
      const int off = tm.tmAscent + 1;
      switch (orientation) {
        case 900: line = CRect(start.x + off, start.y - before - width, start.x + off + 1, start.y - before); break;
        case 1800: line = CRect(start.x - before - width, start.y - off - 1, start.x - before, start.y - off); break;
        case 2700: line = CRect(start.x - off - 1, start.y + before, start.x - off, start.y + before + width); break;
        default: line = CRect(start.x + before, start.y + off, start.x + before + width, start.y + off + 1); break;
      }
      // The fill is not covered by the text call's clipping, so the bar is cut to the rectangle by
      // hand.
      line.IntersectRect(line, rc);
      pDC->FillSolidRect(&line, pDC->GetTextColor());
    }
  }
  pDC->SetTextAlign(oldAlign);
  // The substitute must leave the DC before its destructor deletes it at the end of the function.
  if (oldFont) pDC->SelectObject(oldFont);
}

// ---- placing a pop-up beside a tool-bar button -----------------------------------------------------------

UINT TrackPopupMenuSpecial(CMenu* pMenu, UINT uFlags, CRect rc, CWnd* pWndCommand, BOOL bOnSide) {
  if (!pMenu) return 0;
  const CRect area = GetScreenRectFromRect(&rc);
  // In a mirrored window left and right alignment change places, so the flags below are swapped
  // for it.
  const bool mirrored = pWndCommand && (::GetWindowLongW(pWndCommand->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
  HWND wnd = pWndCommand ? pWndCommand->GetSafeHwnd() : nullptr;
  if (bOnSide) {
    // A button whose right edge lies past the middle opens its menu to the left, otherwise to the
    // right. In an area 0 to 1920, a button from 1000 to 1030 puts the menu's right edge at 999.
    // The clamps keep the anchor within the area.
    if (rc.right > (area.left + area.right) / 2) {
      if (rc.left <= area.left) rc.left = area.left + 1;
      if (rc.top < area.top) rc.top = area.top;
      const UINT align = mirrored ? TPM_LEFTALIGN : TPM_RIGHTALIGN;
      return ::TrackPopupMenuEx(*pMenu, uFlags | align, rc.left - 1, rc.top + 1, wnd, nullptr);
    }
    if (rc.right <= area.left) rc.right = area.left + 1;
    if (rc.top < area.top) rc.top = area.top;
    return ::TrackPopupMenuEx(*pMenu, uFlags, rc.right - 1, rc.top + 1, wnd, nullptr);
  }
  // A rough height, icon height times item count; -1 means unknown, as for a plain CMenu.
  int height = -1;
  if (auto* menu = DYNAMIC_DOWNCAST(CNewMenu, pMenu)) height = menu->m_nIconY * int(menu->GetMenuItemCount());
  TPMPARAMS tpm{};
  tpm.cbSize = sizeof tpm;
  // Taken before the clamps below move rc, so the area to keep uncovered is the button as passed
  // in.
  tpm.rcExclude = rc;
  // Opens upwards if the button is in the lower half and the menu's height is unknown or does not
  // fit below. In an area 0 to 1080 with the button at 700 to 730 and 16-pixel icons, 10 items end
  // at 890 and open down; 25 would reach 1130 and open up.
  if (rc.top > (area.top + area.bottom) / 2 && (height < 0 || rc.bottom + height >= area.bottom)) {
    if (rc.left < area.left) rc.left = area.left;
    if (rc.top > area.bottom) rc.top = area.bottom;
    const UINT align = TPM_BOTTOMALIGN | (mirrored ? TPM_RIGHTALIGN : 0);
    return ::TrackPopupMenuEx(*pMenu, uFlags | align, rc.left, rc.top, wnd, &tpm);
  }
  if (rc.left < area.left) rc.left = area.left;
  if (rc.bottom < area.top) rc.bottom = area.top;
  return ::TrackPopupMenuEx(*pMenu, uFlags | (mirrored ? TPM_RIGHTALIGN : 0), rc.left, rc.bottom, wnd, &tpm);
}

// ---- one menu-bar item now -------------------------------------------------------------------------------

BOOL DrawMenubarItem(CWnd* pWnd, CMenu* pMenu, UINT nItemIndex, UINT nState) {
  if (nItemIndex == UINT(-1) || !pWnd || !pMenu) return FALSE;
  HWND hWnd = pWnd->GetSafeHwnd();
  CRect rc;
  if (!::GetMenuItemRect(hWnd, *pMenu, nItemIndex, &rc)) return FALSE;
  MENUITEMINFO mii{};
  mii.cbSize = sizeof mii;
  mii.fMask = MIIM_TYPE | MIIM_ID | MIIM_DATA;
  // Just owner-drawn items can be painted this way, since the work is done by sending the window a
  // WM_DRAWITEM for the item.
  if (!::GetMenuItemInfoW(*pMenu, nItemIndex, TRUE, &mii) || !(mii.fType & MFT_OWNERDRAW)) return FALSE;
  HDC dc = ::GetWindowDC(hWnd);
  if (!dc) return FALSE;
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof ncm;
  ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);
  HFONT font = ::CreateFontIndirectW(&ncm.lfMenuFont);
  HGDIOBJ oldFont = ::SelectObject(dc, font);
  CRect wr;
  ::GetWindowRect(hWnd, &wr);
  // GetMenuItemRect answers in screen coordinates, while the window DC counts from the window's
  // corner.
  rc.OffsetRect(-wr.left, -wr.top);
  if (CNewMenu::IsEmulator()) {
    const bool sizing = (::GetWindowLongW(hWnd, GWL_STYLE) & WS_THICKFRAME) != 0;
    const int cx = ::GetSystemMetrics(sizing ? SM_CXFRAME : SM_CXDLGFRAME);
    const int cy = ::GetSystemMetrics(sizing ? SM_CYFRAME : SM_CYDLGFRAME);
    rc.OffsetRect(-cx, -(::GetSystemMetrics(SM_CYMENU) + ::GetSystemMetrics(SM_CYCAPTION) + cy + 1));
  }
  // Set before the message is sent: DrawItem clears it again if the item is drawn without
  // ODS_HOTLIGHT.
  CNewMenu::m_dwLastActiveItem = DWORD(mii.dwItemData);
  POINT oldOrg;
  ::SetViewportOrgEx(dc, 0, 0, &oldOrg);
  // For a menu, hwndItem carries the menu handle. SendMessage returns after the item is painted,
  // so the structure can live on the stack and the DC can be restored right after.
  DRAWITEMSTRUCT dis{ODT_MENU, 0, mii.wID, ODA_DRAWENTIRE, nState, reinterpret_cast<HWND>(pMenu->GetSafeHmenu()), dc,
                     rc, mii.dwItemData};
  ::SendMessageW(hWnd, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
  ::SetViewportOrgEx(dc, oldOrg.x, oldOrg.y, nullptr);
  ::SelectObject(dc, oldFont);
  ::DeleteObject(font);
  ::ReleaseDC(hWnd, dc);
  return TRUE;
}
