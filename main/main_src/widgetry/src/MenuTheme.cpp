// The twelve menu themes: frames and backgrounds of taken-over menu
// windows, grippers and corners of docked bars, the bar gradient colours.
#include "MenuTheme.h"

#include "GuiDrawLayer.h"
#include "MenuSystem.h"

#include <algorithm>

namespace {

constexpr UINT_PTR kAlphaTimer = 0x1234;

void StartAlpha(HWND hWnd, CNewMenuHook::CMenuHookData* data, DWORD exStyle) {
  ::SetWindowLongW(hWnd, GWL_EXSTYLE, LONG(exStyle | WS_EX_LAYERED));
  ::SetLayeredWindowAttributes(hWnd, 0, CNewMenu::GetAlpha(), LWA_ALPHA);
  data->m_dwFlags |= 2 | 4;
  ::SetTimer(hWnd, kAlphaTimer, 50, nullptr);
}

}  // namespace

CMenuTheme::CMenuTheme() = default;

CMenuTheme::CMenuTheme(DWORD dwThemeId, pItemMeasureFkt pMeasureItem, pItemDrawFkt pDrawItem, pItemDrawFkt pDrawTitle,
                       DWORD dwFlags)
    : m_nDrawMode(dwThemeId),
      m_dwFlags(dwFlags),
      m_pMeasureItem(pMeasureItem),
      m_pDrawItem(pDrawItem),
      m_pDrawTitle(pDrawTitle) {
  UpdateSysColors();
  UpdateSysMetrics();
}

CMenuTheme::~CMenuTheme() = default;

BOOL CMenuTheme::DoDrawBorder() { return (m_dwFlags & M_THEME_BORDER) != 0; }

void CMenuTheme::UpdateSysColors() {
  m_clrBtnFace = Sys(COLOR_BTNFACE);
  m_clrBtnShadow = Sys(COLOR_BTNSHADOW);
  m_clrBtnHilight = Sys(COLOR_BTNHIGHLIGHT);
  m_clrBtnText = Sys(COLOR_BTNTEXT);
  m_clrWindowFrame = Sys(COLOR_WINDOWFRAME);
}

void CMenuTheme::UpdateSysMetrics() {
  m_szBorderLeftTop = CSize(2, 2);
  m_szBorderRightBottom = CSize(2, 2);
}

BOOL CMenuTheme::OnInitWnd(HWND hWnd) {
  CNewMenuHook::CMenuHookData* data = CNewMenuHook::GetMenuHookData(hWnd);
  if (!data || !data->m_bDrawBorder) return FALSE;
  const bool alpha = CNewMenu::GetAlpha() != 255;
  if (!DoDrawBorder()) {
    if (g_Shell > WinNT4 && alpha) StartAlpha(hWnd, data, data->m_dwOldExStyle);
    return FALSE;
  }
  data->m_dwFlags |= 2;
  ::SetWindowLongW(hWnd, GWL_STYLE, LONG(data->m_dwOldStyle & ~WS_BORDER));
  const DWORD ex = data->m_dwOldExStyle & ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE);
  if (g_Shell >= Win2000 && alpha)
    StartAlpha(hWnd, data, ex);
  else
    ::SetWindowLongW(hWnd, GWL_EXSTYLE, LONG(ex));
  return TRUE;
}

BOOL CMenuTheme::OnUnInitWnd(HWND hWnd) {
  CNewMenuHook::CMenuHookData* data = CNewMenuHook::GetMenuHookData(hWnd);
  if (!data) return TRUE;
  if (data->m_dwFlags & 4) {
    ::KillTimer(hWnd, kAlphaTimer);
    data->m_dwFlags &= ~4u;
  }
  if (CNewMenu* menu = NewMenuOf(data->m_hShownMenu)) menu->OnUnInitPopupMenu();
  if (data->m_dwFlags & 2) {
    const DWORD visible = (data->m_dwFlags & 1) ? WS_VISIBLE : 0;
    ::SetWindowLongW(hWnd, GWL_STYLE, LONG(data->m_dwOldStyle | visible));
    ::SetWindowLongW(hWnd, GWL_EXSTYLE, LONG(data->m_dwOldExStyle));
  }
  return TRUE;
}

BOOL CMenuTheme::OnEraseBkgnd(HWND hWnd, HDC hDC) {
  CRect r;
  ::GetClientRect(hWnd, &r);
  r.left -= 2;
  if (DoDrawBorder()) r.right -= 1;
  CDC::FromHandle(hDC)->FillSolidRect(&r, CNewMenu::m_clrMenuBk);
  return TRUE;
}

BOOL CMenuThemeXP::OnEraseBkgnd(HWND hWnd, HDC hDC) {
  if (!CNewMenuHook::GetMenuHookData(hWnd)) return CMenuTheme::OnEraseBkgnd(hWnd, hDC);
  return CMenuTheme::OnEraseBkgnd(hWnd, hDC);
}

BOOL CMenuTheme::OnWindowPosChanging(HWND, LPWINDOWPOS pPos) {
  if (!DoDrawBorder() || !pPos) return FALSE;
  pPos->cx -= 2;
  pPos->cy -= 2;
  pPos->y -= 1;
  return TRUE;
}

BOOL CMenuTheme::OnNcCalcSize(HWND, NCCALCSIZE_PARAMS* pCalc) {
  if (DoDrawBorder() && pCalc) {
    RECT& r = pCalc->rgrc[0];
    r.top += m_szBorderLeftTop.cy;
    r.left += m_szBorderLeftTop.cx;
    r.bottom += 2;
    r.right += 1;
  }
  return FALSE;
}

BOOL CMenuTheme::OnCalcFrameRect(HWND hWnd, LPRECT pRect) {
  if (!pRect || !::GetWindowRect(hWnd, pRect)) return FALSE;
  if (DoDrawBorder()) {
    pRect->left += 2;
    pRect->top += 2;
    pRect->right -= 3;
    pRect->bottom -= 3;
  }
  return TRUE;
}

CNewMenuHook::CMenuHookData* CMenuTheme::SetScreenBitmap(HWND hWnd, HDC) {
  CNewMenuHook::CMenuHookData* data = CNewMenuHook::GetMenuHookData(hWnd);
  if (!data || data->m_ScreenBitmap.GetSafeHandle()) return data;
  CRect wr;
  ::GetWindowRect(hWnd, &wr);
  HDC screen = ::GetDC(nullptr);
  CDC mem;
  mem.CreateCompatibleDC(CDC::FromHandle(screen));
  data->m_ScreenBitmap.CreateCompatibleBitmap(CDC::FromHandle(screen), wr.Width() + 10, wr.Height() + 10);
  CBitmap* old = mem.SelectObject(&data->m_ScreenBitmap);
  ::BitBlt(mem.GetSafeHdc(), 0, 0, wr.Width() + 10, wr.Height() + 10, screen, data->m_ptScreen.x, data->m_ptScreen.y,
           SRCCOPY);
  mem.SelectObject(old);
  ::ReleaseDC(nullptr, screen);
  return data;
}

namespace {

// The window size and its client rectangle in window coordinates.
void WindowRects(HWND hWnd, CRect& window, CRect& client) {
  CRect wr;
  ::GetWindowRect(hWnd, &wr);
  window.SetRect(0, 0, wr.Width(), wr.Height());
  ::GetClientRect(hWnd, &client);
  ::ClientToScreen(hWnd, reinterpret_cast<POINT*>(&client.left));
  ::ClientToScreen(hWnd, reinterpret_cast<POINT*>(&client.right));
  client.OffsetRect(-wr.left, -wr.top);
}

void FrameRect1(CDC* pDC, const CRect& r, COLORREF clr) {
  CBrush b(clr);
  pDC->FrameRect(&r, &b);
}

}  // namespace

BOOL CMenuTheme::OnDrawBorder(HWND hWnd, HDC hDC, BOOL bOnlyBorder) {
  CNewMenuHook::CMenuHookData* data = SetScreenBitmap(hWnd, hDC);
  if (!DoDrawBorder() || !data) return FALSE;
  CDC* pDC = CDC::FromHandle(hDC);
  CRect window, client;
  WindowRects(hWnd, window, client);
  if (!bOnlyBorder) DrawFrame(pDC, CRect(1, 1, window.right - 1, window.bottom - 1), client, CNewMenu::GetMenuColor(nullptr));
  FrameRect1(pDC, window, HighContrast() ? Sys(COLOR_BTNTEXT) : Sys(COLOR_HIGHLIGHT));
  return TRUE;
}

BOOL CMenuThemeXP::OnDrawBorder(HWND hWnd, HDC hDC, BOOL bOnlyBorder) {
  CNewMenuHook::CMenuHookData* data = SetScreenBitmap(hWnd, hDC);
  if (!DoDrawBorder() || !data) return FALSE;
  CDC* pDC = CDC::FromHandle(hDC);
  CRect window, client;
  WindowRects(hWnd, window, client);
  COLORREF face = NumScreenColors() <= 256 ? Sys(COLOR_BTNFACE) : CNewMenu::m_clrMenuBk;
  COLORREF frame;
  if (pDC->GetNearestColor(CNewMenu::m_clrMenuBorderBk) == pDC->GetNearestColor(face)) {
    frame = face = CNewMenu::m_clrMenuBk;
  } else {
    frame = CNewMenu::m_clrMenuBorderBk;
  }
  const CRect inner(1, 1, window.right - 1, window.bottom - 1);
  if (!bOnlyBorder) DrawFrame(pDC, inner, client, frame);
  if (HighContrast()) {
    FrameRect1(pDC, window, Sys(COLOR_BTNTEXT));
  } else {
    FrameRect1(pDC, inner, frame);
    const UINT mode = m_nDrawMode;
    pDC->FillSolidRect(1, 2, 1, window.bottom - 4, mode == 8 || mode == 9 ? CNewMenu::m_clrMenuBk : face);
    FrameRect1(pDC, window, CNewMenu::m_clrMenuBorderBk);
  }
  DrawSmalBorder(hWnd, hDC);
  return TRUE;
}

void CMenuTheme::DrawFrame(CDC* pDC, CRect outer, CRect inner, COLORREF crBorder) {
  pDC->FillSolidRect(outer.left, outer.top, outer.Width(), inner.top - outer.top, crBorder);
  pDC->FillSolidRect(outer.left, inner.bottom, outer.Width(), outer.bottom - inner.bottom, crBorder);
  pDC->FillSolidRect(outer.left, outer.top, inner.left - outer.left, outer.Height(), crBorder);
  pDC->FillSolidRect(inner.right - 1, outer.top, outer.right - inner.right + 1, outer.Height(), crBorder);
}

void CMenuTheme::DrawSmalBorder(HWND hWnd, HDC hDC) {
  CNewMenuHook::CMenuHookData* data = CNewMenuHook::GetMenuHookData(hWnd);
  if (!data || !data->m_hShownMenu) return;
  CNewMenu* menu = NewMenuOf(data->m_hShownMenu);
  if (!menu) return;
  CNewMenu* parent = NewMenuOf(menu->m_hParentMenu);
  if (!parent || parent->IsPopup()) return;
  CRect wr;
  ::GetWindowRect(hWnd, &wr);
  wr.OffsetRect(data->m_ptScreen.x - wr.left, data->m_ptScreen.y - wr.top);
  CRect cut;
  if (!cut.IntersectRect(wr, parent->m_rcLastMenu)) return;
  if (cut.Width() > cut.Height())
    cut.DeflateRect(1, 0);
  else
    cut.DeflateRect(0, 1);
  cut.OffsetRect(-wr.left, -wr.top);
  const COLORREF c =
      NumScreenColors() <= 256 ? Sys(COLOR_BTNFACE) : MixedColor(CNewMenu::GetMenuBarColor(nullptr), Sys(COLOR_WINDOW));
  CDC::FromHandle(hDC)->FillSolidRect(&cut, c);
}

void BarPalette2003(COLORREF first, COLORREF& light, COLORREF& middle, COLORREF& dark, COLORREF& line) {
  struct Set {
    COLORREF base, light, medium, dark, line;
  };
  static const Set sets[] = {{0xAADADA, 0xDEF7F4, 0xACDED1, 0x91C6B7, 0x588060},
                             {0xE5D7D7, 0xFAF4F3, 0xECE2E1, 0xB59799, 0x947C7C},
                             {0xF5C2A3, 0xFEECDD, 0xF9DBC4, 0xE2A981, 0x9C613B}};
  for (const Set& s : sets)
    if (s.base == first) {
      light = s.light;
      middle = s.medium;
      dark = s.dark;
      line = s.line;
      return;
    }
  light = LightenColor(140, first);
  middle = LightenColor(115, first);
  dark = GuiDrawLayer::DarkenColor(40, first);
  line = GuiDrawLayer::DarkenColor(110, first);
}

void CMenuTheme::GetBarColor(COLORREF& clrUpperColor, COLORREF& clrMediumColor, COLORREF& clrBottomColor,
                             COLORREF& clrDarkLine) {
  if (IsMenuThemeActive()) {
    COLORREF c, c2;
    CNewMenu::GetMenuBarColor2003(c, c2, TRUE);
    BarPalette2003(c, clrUpperColor, clrMediumColor, clrBottomColor, clrDarkLine);
    return;
  }
  COLORREF first, second;
  CNewMenu::GetMenuBarColor2003(first, second, FALSE);
  clrUpperColor = second;
  clrBottomColor = first;
  clrMediumColor = GetAlphaBlendColor(first, second, 100);
  clrDarkLine = GuiDrawLayer::DarkenColor(50, first);
}

void CMenuTheme::DrawGripper(CDC* pDC, const CRect& rect, DWORD dwStyle, int cxLeft, int cxRight, int cyTop,
                             int cyBottom) {
  if (!(dwStyle & 0x400000) || (dwStyle & 1)) return;
  const bool horz = (dwStyle & 0xA000) != 0;
  const int w = rect.Width(), h = rect.Height();
  const int x0 = rect.left, y0 = rect.top;
  switch (m_nDrawMode) {
    case 2:
    case 3: {
      CPen pen(PS_SOLID, 1, DarkenColorXP(CNewMenu::GetMenuBarColorXP()));
      CPen* old = pDC->SelectObject(&pen);
      if (horz) {
        for (int y = cyTop + 4; y < h - cyTop - cyBottom - 8; y += 2) {
          pDC->MoveTo(x0 + 4, y0 + y);
          pDC->LineTo(x0 + 7, y0 + y);
        }
      } else {
        for (int x = cxLeft + 4; x < w - cxLeft - cxRight - 4; x += 2) {
          pDC->MoveTo(x0 + x, y0 + 4);
          pDC->LineTo(x0 + x, y0 + 7);
        }
      }
      pDC->SelectObject(old);
      break;
    }
    case 6:
    case 7: {
      const COLORREF c = GuiDrawLayer::DarkenColor(100, CNewMenu::GetMenuColor(nullptr));
      if (horz)
        for (int y = cyTop + 4; y < h - cyTop - cyBottom - 8; y += 4) pDC->FillSolidRect(x0 + cxLeft + 4, y0 + y + 1, 2, 2, c);
      else
        for (int x = cxLeft + 4; x < w - cxRight - 4; x += 4) pDC->FillSolidRect(x0 + x, y0 + cxLeft + 4, 2, 2, c);
      break;
    }
    case 8:
    case 9:
    case 10:
    case 11: {
      COLORREF up, mid, bottom, line;
      GetBarColor(up, mid, bottom, line);
      if (horz) {
        for (int y = cyTop + 4; y < h - cyTop - cyBottom - 8; y += 4) {
          pDC->FillSolidRect(x0 + cxLeft + 5, y0 + y + 2, 2, 2, Sys(COLOR_WINDOW));
          pDC->FillSolidRect(x0 + cxLeft + 4, y0 + y + 1, 2, 2, line);
        }
      } else {
        for (int x = cxLeft + 4; x < w - cxRight - 4; x += 4) {
          pDC->FillSolidRect(x0 + x + 1, y0 + cxLeft + 5, 2, 2, Sys(COLOR_WINDOW));
          pDC->FillSolidRect(x0 + x, y0 + cxLeft + 4, 2, 2, line);
        }
      }
      break;
    }
    default:
      m_clrBtnShadow = Sys(COLOR_BTNSHADOW);
      m_clrBtnHilight = Sys(COLOR_BTNHIGHLIGHT);
      if (horz)
        pDC->Draw3dRect(x0 + cxLeft + 2, y0 + cyTop, 3, h - cyTop - cyBottom, m_clrBtnHilight, m_clrBtnShadow);
      else
        pDC->Draw3dRect(x0 + cyTop, y0 + 2, w - cyTop - cyBottom, 3, m_clrBtnHilight, m_clrBtnShadow);
      break;
  }
}

void CMenuTheme::DrawCorner(CDC* pDC, LPCRECT pRect, DWORD dwStyle) {
  if (!(dwStyle & 0x400000) || (dwStyle & 1)) return;
  if (m_nDrawMode == 6 || m_nDrawMode == 7)
    PaintCorner(pDC, pRect, Sys(COLOR_3DLIGHT));
  else if (m_nDrawMode >= 8 && m_nDrawMode <= 11)
    PaintCorner(pDC, pRect, CNewMenu::GetMenuBarColor2003());
}

// Three pixels at each corner: the corner and its neighbour along each edge.
void CMenuTheme::PaintCorner(CDC* pDC, LPCRECT pRect, COLORREF color) {
  if (!pDC || !pRect) return;
  const RECT& r = *pRect;
  const POINT corners[4][3] = {{{r.left, r.top}, {r.left + 1, r.top}, {r.left, r.top + 1}},
                               {{r.right - 1, r.top}, {r.right - 2, r.top}, {r.right - 1, r.top + 1}},
                               {{r.left, r.bottom - 1}, {r.left + 1, r.bottom - 1}, {r.left, r.bottom - 2}},
                               {{r.right - 1, r.bottom - 1}, {r.right - 2, r.bottom - 1}, {r.right - 1, r.bottom - 2}}};
  for (const auto& c : corners)
    for (const POINT& p : c) pDC->SetPixel(p.x, p.y, color);
}

// ---- the table --------------------------------------------------------------------------------------

void CreateMenuThemes() {
  if (CNewMenu::m_pMenuThemes) return;
  auto* table = new std::vector<CMenuTheme*>;
  CNewMenu::m_pMenuThemes = table;
  auto add = [&](CMenuTheme* t) {
    if (std::find(table->begin(), table->end(), t) == table->end()) table->push_back(t);
  };
  const pItemDrawFkt title = &CNewMenu::DrawMenuTitle;
  add(new CMenuTheme(6, &CNewMenu::MeasureItem_Icy, &CNewMenu::DrawItem_Icy, title, M_THEME_BORDER));
  add(new CMenuTheme(7, &CNewMenu::MeasureItem_Icy, &CNewMenu::DrawItem_Icy, title, 0));
  add(new CMenuTheme(0, &CNewMenu::MeasureItem_OldStyle, &CNewMenu::DrawItem_OldStyle, title, M_THEME_BORDER));
  add(new CMenuTheme(1, &CNewMenu::MeasureItem_OldStyle, &CNewMenu::DrawItem_OldStyle, title, 0));
  add(new CMenuThemeXP(2, &CNewMenu::MeasureItem_WinXP, &CNewMenu::DrawItem_WinXP, title, M_THEME_BORDER));
  add(new CMenuThemeXP(3, &CNewMenu::MeasureItem_WinXP, &CNewMenu::DrawItem_WinXP, title, 0));
  add(new CMenuTheme2003(8, &CNewMenu::MeasureItem_WinXP, &CNewMenu::DrawItem_XP_2003, title, M_THEME_BORDER));
  add(new CMenuTheme2003(9, &CNewMenu::MeasureItem_WinXP, &CNewMenu::DrawItem_XP_2003, title, 0));
  add(new CMenuThemeXP(10, &CNewMenu::MeasureItem_WinXP, &CNewMenu::DrawItem_XP_2003, title, M_THEME_BORDER));
  add(new CMenuThemeXP(11, &CNewMenu::MeasureItem_WinXP, &CNewMenu::DrawItem_XP_2003, title, 0));
  add(new CMenuTheme(4, &CNewMenu::MeasureItem_OldStyle, &CNewMenu::DrawItem_SpecialStyle, title, M_THEME_BORDER));
  add(new CMenuTheme(5, &CNewMenu::MeasureItem_OldStyle, &CNewMenu::DrawItem_SpecialStyle, title, 0));
  for (CMenuTheme* t : *table)
    if (t->m_nDrawMode == 2) {
      CNewMenu::m_pActMenuDrawing = t;
      break;
    }
}

void DestroyMenuThemes() {
  if (!CNewMenu::m_pMenuThemes) return;
  for (auto it = CNewMenu::m_pMenuThemes->rbegin(); it != CNewMenu::m_pMenuThemes->rend(); ++it) delete *it;
  delete CNewMenu::m_pMenuThemes;
  CNewMenu::m_pMenuThemes = nullptr;
  CNewMenu::m_pActMenuDrawing = nullptr;
}
