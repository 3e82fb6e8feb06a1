// The themed tool bar.
#include "NewToolBar.h"

#include "GuiDrawLayer.h"
#include "MenuColors.h"
#include "MenuTheme.h"
#include "NewMenu.h"
#include "MenuSystem.h"

#include <vector>

namespace {

enum class Look { Plain, XP, Icy, Office2003 };

Look ActiveLook() {
  const DWORD mode = CNewMenu::m_pActMenuDrawing ? CNewMenu::m_pActMenuDrawing->m_nDrawMode : 0;
  if (mode == 2 || mode == 3) return Look::XP;
  if (mode == 6 || mode == 7) return Look::Icy;
  if (mode == 8 || mode == 9) return Look::Office2003;
  return Look::Plain;
}

COLORREF First2003() {
  COLORREF first, second;
  CNewMenu::GetMenuBarColor2003(first, second, TRUE);
  return first;
}

COLORREF DarkenColor(long amount, COLORREF c) { return GuiDrawLayer::DarkenColor(amount, c); }

void Gradient(CDC* pDC, int left, int top, int right, int bottom, COLORREF from, COLORREF to, BOOL horizontal) {
  if (right <= left || bottom <= top) return;
  CRect r(left, top, right, bottom);
  DrawGradient(pDC, r, from, to, horizontal, FALSE);
}

}  // namespace

IMPLEMENT_DYNAMIC(CNewToolBar, CToolBar)

BEGIN_MESSAGE_MAP(CNewToolBar, CToolBar)
ON_WM_ERASEBKGND()
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnNMCustomdraw)
ON_WM_CREATE()
ON_WM_PAINT()
END_MESSAGE_MAP()

CNewToolBar::CNewToolBar() = default;
CNewToolBar::~CNewToolBar() = default;

// ---- creation and styles --------------------------------------------------------------------------

int CNewToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CToolBar::OnCreate(lpCreateStruct) == -1) return -1;
  const Look look = ActiveLook();
  if (look == Look::XP || look == Look::Office2003) {
    if (look == Look::Office2003) SetBorders(3, 1, 3, 1);
    COLORSCHEME scheme{sizeof(COLORSCHEME), 0xFF000000,
                       DarkenColorXP(look == Look::XP ? CNewMenu::GetMenuBarColorXP() : First2003())};
    SendMessage(CCM_SETCOLORSCHEME, 0, reinterpret_cast<LPARAM>(&scheme));
  }
  return 0;
}

void CNewToolBar::OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle) {
  const Look look = ActiveLook();
  if (look == Look::Icy || look == Look::Office2003) {
    if (dwNewStyle & CBRS_FLOATING)
      SetBorders(0, 0, 0, 0);
    else
      SetBorders(3, 1, 3, 1);
  }
  CToolBar::OnBarStyleChange(dwOldStyle, dwNewStyle);
}

void CNewToolBar::DrawBorders(CDC* pDC, CRect& rect) {
  if (ActiveLook() == Look::Plain) CToolBar::DrawBorders(pDC, rect);
}

// ---- non-client area and gripper ------------------------------------------------------------------

void CNewToolBar::EraseNonClientFace(CDC* pDC, CRect& rcWindow, CPoint ptOrigin) {
  CRect whole = rcWindow;
  DrawBorders(pDC, whole);
  pDC->IntersectClipRect(&whole);
  const bool floating = (m_dwStyle & CBRS_FLOATING) != 0;
  const CPoint old = pDC->SetWindowOrg(floating ? 0 : ptOrigin.x, ptOrigin.y);
  SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(pDC->GetSafeHdc()));
  pDC->SetWindowOrg(old.x, old.y);
}

void CNewToolBar::PaintCorner(CDC* pDC, const RECT* pRect, COLORREF color) {
  CMenuTheme::PaintCorner(pDC, pRect, color);
}

void CNewToolBar::DrawGripper(CDC* pDC, const CRect& rect) {
  if ((m_dwStyle & (CBRS_GRIPPER | CBRS_FLOATING)) != CBRS_GRIPPER) return;
  const Look look = ActiveLook();
  if (look == Look::Plain) {
    CToolBar::DrawGripper(pDC, rect);
    return;
  }
  const int L = m_cxLeftBorder, R = m_cxRightBorder, T = m_cyTopBorder, B = m_cyBottomBorder;
  const bool horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
  if (look == Look::XP) {
    CPen pen(PS_SOLID, 1, DarkenColorXP(CNewMenu::GetMenuBarColorXP()));
    CPen* old = pDC->SelectObject(&pen);
    if (horz) {
      for (int y = rect.top + T + 4; y < rect.bottom - B - rect.top - T - 8; y += 2) {
        pDC->MoveTo(rect.left + 4, y);
        pDC->LineTo(rect.left + 7, y);
      }
    } else {
      for (int x = rect.left + L + 4; x < rect.right - R - rect.left - L - 4; x += 2) {
        pDC->MoveTo(x, rect.top + 4);
        pDC->LineTo(x, rect.top + 7);
      }
    }
    pDC->SelectObject(old);
    return;
  }
  const bool icy = look == Look::Icy;
  const COLORREF dot = icy ? DarkenColor(100, CNewMenu::GetMenuColor(nullptr)) : DarkenColor(10, Sys(COLOR_ACTIVECAPTION));
  auto put = [&](int x, int y) {
    if (!icy) pDC->FillSolidRect(x + 1, y + 1, 2, 2, RGB(255, 255, 255));
    pDC->FillSolidRect(x, y, 2, 2, dot);
  };
  if (horz)
    for (int off = rect.top + T + 4; off < rect.bottom - B - rect.top - T - 8; off += 4) put(rect.left + L + 4, off + 1);
  else
    for (int off = rect.top + L + 4; off < rect.right - R - rect.left - 4; off += 4) put(off, rect.top + L + 4);
  const COLORREF corner = icy ? Sys(COLOR_3DLIGHT) : First2003();
  const CRect c = horz ? CRect(rect.left + L, rect.top + 2, rect.right - R - 1, rect.bottom - R)
                       : CRect(rect.left + L - 1, rect.top + 3, rect.right - R, rect.bottom - R - 1);
  PaintCorner(pDC, &c, corner);
}

// ---- background -----------------------------------------------------------------------------------

void CNewToolBar::PaintToolBarBackGnd(CDC* pDC) {
  if (m_dwStyle & CBRS_FLOATING) return;
  const Look look = ActiveLook();
  if (look == Look::Plain) return;
  CWnd* frame = GetParent() ? GetParent()->GetParent() : nullptr;
  HBRUSH brush = nullptr;
  if (HMENU menu = frame ? ::GetMenu(frame->m_hWnd) : nullptr) {
    MENUINFO mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIM_BACKGROUND;
    if (::GetMenuInfo(menu, &mi)) brush = mi.hbrBack;
  }
  CBrush own;
  if (!brush) {
    own.CreateSolidBrush(look == Look::XP           ? CNewMenu::GetMenuBarColorXP()
                         : look == Look::Office2003 ? CNewMenu::GetMenuBarColor2003()
                                                    : Sys(COLOR_3DLIGHT));
    brush = HBRUSH(own.GetSafeHandle());
  }
  CRect bar;
  GetWindowRect(&bar);
  CPoint frameLeft(bar.left, 0);
  if (frame) {
    CRect f;
    frame->GetWindowRect(&f);
    frameLeft.x = f.left;
  }
  ScreenToClient(&bar);
  ScreenToClient(&frameLeft);
  // the pattern continues that of the frame's menu bar
  const CPoint old = pDC->SetBrushOrg(frameLeft.x, 0);
  ::FillRect(pDC->GetSafeHdc(), &bar, brush);
  pDC->SetBrushOrg(old.x, old.y);
}

BOOL CNewToolBar::OnEraseBkgnd(CDC* pDC) {
  const bool floating = (m_dwStyle & CBRS_FLOATING) != 0;
  CRect area;
  if (floating) {
    GetClientRect(&area);
  } else {
    GetWindowRect(&area);
    ScreenToClient(&area);
  }
  const Look look = ActiveLook();
  if (look == Look::Plain) {
    pDC->FillSolidRect(&area, Sys(COLOR_3DLIGHT));
    return TRUE;
  }
  if (look == Look::XP) {
    pDC->FillSolidRect(&area, MixedColor(CNewMenu::GetMenuBarColorXP(), Sys(COLOR_WINDOW)));
    return TRUE;
  }
  COLORREF light, middle, dark, line;
  const bool icy = look == Look::Icy;
  if (icy) {
    middle = CNewMenu::GetMenuColor(nullptr);
    light = LightenColor(60, middle);
    dark = DarkenColor(60, middle);
    line = DarkenColor(150, middle);
  } else {
    BarPalette2003(First2003(), light, middle, dark, line);
  }
  PaintToolBarBackGnd(pDC);
  const int L = m_cxLeftBorder, R = m_cxRightBorder, T = m_cyTopBorder;
  const RECT& a = area;
  if (m_dwStyle & CBRS_ORIENT_HORZ) {
    if (floating) {
      const int n = GetToolBarCtrl().GetButtonCount();
      int lastRowTop = INT_MIN, prevBottom = a.top;
      for (int i = 0; i < n; ++i) {
        TBBUTTON b{};
        GetToolBarCtrl().GetButton(i, &b);
        if (b.fsState & TBSTATE_HIDDEN) continue;
        CRect r;
        GetItemRect(i, &r);
        if (r.top == lastRowTop) continue;
        if ((b.fsStyle & TBSTYLE_SEP) && (b.fsState & TBSTATE_WRAP) && lastRowTop != INT_MIN) {
          Gradient(pDC, a.left, prevBottom, a.right, r.bottom, dark, light, FALSE);
        } else {
          const int mid = (r.top + r.bottom) / 2;
          Gradient(pDC, a.left, r.top, a.right, mid, light, middle, FALSE);
          Gradient(pDC, a.left, mid, a.right, r.bottom, middle, dark, FALSE);
        }
        lastRowTop = r.top;
        prevBottom = r.bottom;
      }
    } else {
      Gradient(pDC, a.left + L, a.top + 2, a.right - R, a.bottom / 2, light, middle, FALSE);
      Gradient(pDC, a.left + L, a.bottom / 2, a.right - R, a.bottom - 2, middle, dark, FALSE);
      if (icy) pDC->FillSolidRect(a.left + L, a.top + T + 1, a.right - R - a.left - L, 1, LightenColor(125, middle));
      pDC->FillSolidRect(a.left + L, a.bottom - 3, a.right - R - a.left - L, 1, line);
    }
  } else {
    const int from = icy ? a.left + L : a.left + L - 1;
    if (!floating) {
      if (icy) pDC->FillSolidRect(a.left + L - 1, a.top + R, 1, a.bottom - R - a.top - R, LightenColor(125, middle));
      pDC->FillSolidRect(a.right - R, a.top + R, 1, a.bottom - R - a.top - R, line);
    }
    Gradient(pDC, from, a.top + L, a.right / 2, a.bottom - R, light, middle, TRUE);
    Gradient(pDC, a.right / 2, a.top + L, a.right - R, a.bottom - R, middle, dark, TRUE);
  }
  return TRUE;
}

// ---- pictures ---------------------------------------------------------------------------------------

COLORREF CNewToolBar::MakeGrayAlphablend(CBitmap* pBitmap, int nAlpha, COLORREF clrBase) {
  return ::MakeGrayAlphablend(pBitmap, nAlpha, clrBase);
}

BOOL CNewToolBar::LoadToolBar(LPCTSTR lpszResourceName) {
  const BOOL r = CToolBar::LoadToolBar(lpszResourceName);
  LoadHiColor(lpszResourceName, 0xFF000000);
  return r;
}

BOOL CNewToolBar::LoadHiColor(LPCTSTR lpszBitmapName, COLORREF clrTransparent) {
  if (!lpszBitmapName) return FALSE;
  HBITMAP h = ::LoadBitmapW(AfxFindResourceHandle(lpszBitmapName, RT_BITMAP), lpszBitmapName);
  if (!h) return FALSE;
  CBitmap bmp;
  bmp.Attach(h);
  if (clrTransparent == 0xFF000000) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bmp);
    clrTransparent = dc.GetPixel(0, 0);
    dc.SelectObject(old);
  }
  m_ImageList.DeleteImageList();
  m_ImageList.Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR32 | ILC_MASK, 0, 10);
  m_ImageList.Add(&bmp, clrTransparent);
  SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_ImageList.GetSafeHandle()));
  COLORREF base;
  if (ActiveLook() == Look::Office2003) {
    base = LightenColor(115, First2003());
  } else {
    const Win32Type shell = IsShellType();
    base = LightenColor(115, (shell == Win95 || shell == WinNT4) ? CNewMenu::GetMenuColor(nullptr) : Sys(COLOR_BTNFACE));
  }
  const COLORREF grayMask = MakeGrayAlphablend(&bmp, 110, base);
  m_ImageListDisabled.DeleteImageList();
  m_ImageListDisabled.Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR32 | ILC_MASK, 0, 10);
  m_ImageListDisabled.Add(&bmp, grayMask);
  Invalidate();
  return TRUE;
}

// ---- painting -----------------------------------------------------------------------------------------

bool CNewToolBar::IsActive() const {
  CFrameWnd* dock = GetDockingFrame();
  CWnd* top = dock ? static_cast<CWnd*>(dock->GetTopLevelFrame()) : nullptr;
  if (!top) top = GetTopLevelParent();
  HWND focus = ::GetFocus();
  return top && focus && ::IsChild(top->m_hWnd, focus);
}

void CNewToolBar::OnPaint() {
  CPaintDC dc(this);
  CWnd* parent = GetParent();
  if (!parent) return;
  const int id = GetDlgCtrlID();
  auto send = [&](DWORD stage, const RECT& rc, DWORD_PTR item, UINT state, LPARAM data) {
    NMTBCUSTOMDRAW cd{};
    cd.nmcd.hdr.hwndFrom = m_hWnd;
    cd.nmcd.hdr.idFrom = UINT_PTR(id);
    cd.nmcd.hdr.code = UINT(NM_CUSTOMDRAW);
    cd.nmcd.dwDrawStage = stage;
    cd.nmcd.hdc = dc.GetSafeHdc();
    cd.nmcd.rc = rc;
    cd.nmcd.dwItemSpec = item;
    cd.nmcd.uItemState = state;
    cd.nmcd.lItemlParam = data;
    parent->SendMessage(WM_NOTIFY, WPARAM(id), reinterpret_cast<LPARAM>(&cd));
  };
  CRect client;
  GetClientRect(&client);
  const bool active = IsActive();
  send(CDDS_PREPAINT, client, 0, 0, 0);
  send(CDDS_PREERASE, client, 0, 0, 0);
  send(CDDS_POSTERASE, client, 0, 0, 0);

  const Look look = ActiveLook();
  COLORREF light = Sys(COLOR_3DLIGHT), dark = Sys(COLOR_3DDKSHADOW);
  if (look == Look::XP) {
    light = dark = DarkenColor(40, CNewMenu::GetMenuBarColorXP());
  } else if (look == Look::Icy) {
    light = LightenColor(150, dark);
  } else if (look == Look::Office2003) {
    light = LightenColor(140, First2003());
    dark = DarkenColor(40, First2003());
  }
  const int thick = light == dark ? 1 : 2;
  const bool floating = (m_dwStyle & CBRS_FLOATING) != 0;
  const bool horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
  CPoint cursor;
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  CRect previous(0, 0, 0, 0);
  const int n = GetToolBarCtrl().GetButtonCount();
  for (int i = 0; i < n; ++i) {
    TBBUTTON b{};
    if (!GetToolBarCtrl().GetButton(i, &b) || (b.fsState & TBSTATE_HIDDEN)) continue;
    CRect r;
    GetItemRect(i, &r);
    if (b.fsStyle & TBSTYLE_SEP) {
      if (floating && (b.fsState & TBSTATE_WRAP)) {
        const int y = (r.top + previous.bottom) / 2;
        dc.Draw3dRect(r.left + 4, y, client.right - 2 - (r.left + 4), thick, dark, light);
      } else if (horz) {
        const int x = (r.left + r.right) / 2;
        dc.Draw3dRect(x, r.top + 3, thick, r.Height() - 6, dark, light);
      } else {
        const int y = (r.top + previous.bottom) / 2;
        dc.Draw3dRect(r.left + 3, y, previous.right - 3 - (r.left + 3), thick, dark, light);
      }
    } else {
      UINT state = 0;
      if (b.fsState & TBSTATE_CHECKED) state |= CDIS_CHECKED;
      if (b.fsState & TBSTATE_INDETERMINATE) state |= CDIS_INDETERMINATE;
      if (!(b.fsState & TBSTATE_ENABLED)) state |= CDIS_DISABLED;
      const bool pressed = (b.fsState & TBSTATE_PRESSED) != 0;
      if (active && r.PtInRect(cursor)) {
        state |= CDIS_HOT;
        if (pressed) state |= CDIS_SELECTED;
      } else if (pressed) {
        state |= CDIS_HOT;
      }
      send(CDDS_ITEMPREPAINT, r, DWORD_PTR(b.idCommand), state, LPARAM(b.dwData));
      send(CDDS_ITEMPOSTPAINT, r, DWORD_PTR(b.idCommand), state, LPARAM(b.dwData));
    }
    previous = r;
  }
  send(CDDS_POSTPAINT, client, 0, 0, 0);
}

void CNewToolBar::OnNMCustomdraw(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* cd = reinterpret_cast<LPNMCUSTOMDRAW>(pNMHDR);
  switch (cd->dwDrawStage) {
    case CDDS_PREPAINT:
      *pResult = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT | CDRF_SKIPDEFAULT;
      break;
    case CDDS_POSTPAINT:
    case CDDS_ITEMPOSTPAINT:
      *pResult = CDRF_NOTIFYITEMDRAW | CDRF_SKIPDEFAULT;
      break;
    case CDDS_ITEMPREPAINT:
      PaintHotButton(cd);
      PaintTBButton(cd);
      *pResult = CDRF_SKIPDEFAULT;
      break;
    default:
      *pResult = 0;
  }
}

void CNewToolBar::PaintOrangeState(CDC* pDC, CRect rect, bool bHot) {
  CPen pen(PS_INSIDEFRAME, 1, RGB(0x04, 0x02, 0x84));
  CPen* oldPen = pDC->SelectObject(&pen);
  CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
  pDC->Rectangle(&rect);
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
  rect.DeflateRect(1, 1);
  // 0xDBEFFA / 0x97D4FF when hot, 0x6B97F2 / 0xA3CAF9 when pressed (stored colour words)
  DrawGradient(pDC, rect, bHot ? COLORREF(0xDBEFFA) : COLORREF(0x6B97F2), bHot ? COLORREF(0x97D4FF) : COLORREF(0xA3CAF9),
               FALSE, FALSE);
}

void CNewToolBar::PaintHotButton(LPNMCUSTOMDRAW lpNMCustomDraw) {
  CDC* pDC = CDC::FromHandle(lpNMCustomDraw->hdc);
  CRect rc(lpNMCustomDraw->rc);
  const UINT state = lpNMCustomDraw->uItemState;
  const bool hot = state == CDIS_HOT, hotPressed = state == (CDIS_HOT | CDIS_SELECTED);
  const bool checked = (state & CDIS_CHECKED) != 0;
  const COLORREF h = Sys(COLOR_HIGHLIGHT);
  switch (ActiveLook()) {
    case Look::XP:
      if (state & (CDIS_HOT | CDIS_CHECKED)) {
        pDC->FillSolidRect(&rc, GetXpHighlightColor());
        CBrush frame(h);
        pDC->FrameRect(&rc, &frame);
      }
      break;
    case Look::Icy: {
      CBrush frame(DarkenColor(60, h));
      if (hot) {
        DrawGradient(pDC, rc, LightenColor(60, h), h, FALSE, FALSE);
        pDC->FrameRect(&rc, &frame);
      } else if (hotPressed) {
        DrawGradient(pDC, rc, h, DarkenColor(60, h), FALSE, FALSE);
        pDC->FrameRect(&rc, &frame);
      } else if (checked) {
        pDC->FillSolidRect(&rc, LightenColor(60, h));
        pDC->FrameRect(&rc, &frame);
      }
      break;
    }
    case Look::Office2003:
      if (hot) {
        PaintOrangeState(pDC, rc, true);
      } else if (hotPressed) {
        PaintOrangeState(pDC, rc, false);
      } else if (checked) {
        pDC->FillSolidRect(&rc, COLORREF(0xC2EEFF));
        CBrush frame(COLORREF(0x840204));
        pDC->FrameRect(&rc, &frame);
      }
      break;
    case Look::Plain:
      if (hot)
        pDC->Draw3dRect(&rc, Sys(COLOR_HIGHLIGHTTEXT), Sys(COLOR_BTNSHADOW));
      else if (hotPressed || checked)
        pDC->Draw3dRect(&rc, Sys(COLOR_BTNSHADOW), Sys(COLOR_HIGHLIGHTTEXT));
      break;
  }
}

void CNewToolBar::PaintTBButton(LPNMCUSTOMDRAW lpNMCustomDraw) {
  CDC* pDC = CDC::FromHandle(lpNMCustomDraw->hdc);
  const CRect rc(lpNMCustomDraw->rc);
  const UINT state = lpNMCustomDraw->uItemState;
  const bool disabled = (state & CDIS_DISABLED) != 0, selected = (state & CDIS_SELECTED) != 0;
  const bool hot = (state & CDIS_HOT) != 0;
  CImageList* list = disabled ? &m_ImageListDisabled : &m_ImageList;
  const int index = CommandToIndex(UINT(lpNMCustomDraw->dwItemSpec));
  if (index < 0 || !list->GetSafeHandle()) return;
  UINT id = 0, style = 0;
  int image = 0;
  GetButtonInfo(index, id, style, image);
  const CPoint at(rc.left + 3, rc.top + 3);
  const Look look = ActiveLook();
  if (look == Look::XP && hot && !selected) {
    if (HICON icon = list->ExtractIcon(image)) {
      CBrush shadow(Sys(COLOR_BTNSHADOW));
      pDC->DrawState(CPoint(rc.left + 4, rc.top + 4), m_sizeImage, icon, DSS_MONO, HBRUSH(shadow.GetSafeHandle()));
      ::DestroyIcon(icon);
    }
    list->Draw(pDC, image, CPoint(rc.left + 2, rc.top + 2), ILD_TRANSPARENT);
    return;
  }
  if ((look == Look::Plain || look == Look::Icy)) {
    const CPoint pt = selected ? CPoint(rc.left + 4, rc.top + 4) : at;
    if (m_ImageList.GetSafeHandle()) {
      if (HICON icon = m_ImageList.ExtractIcon(image)) {
        pDC->DrawState(pt, m_sizeImage, icon, disabled ? DSS_DISABLED : DSS_NORMAL, HBRUSH(nullptr));
        ::DestroyIcon(icon);
      }
    } else {
      list->Draw(pDC, image, pt, ILD_TRANSPARENT);
    }
    return;
  }
  list->Draw(pDC, image, at, ILD_TRANSPARENT);
}
