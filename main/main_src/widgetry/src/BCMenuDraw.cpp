// The item-record menu: measuring and drawing in the classic and XP looks,
// check marks and embossed disabled pictures.
#include "BCMenu.h"

#include "MenuMemDC.h"
#include "NewMenu.h"
#include "MenuSystem.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

LOGFONTW MenuLogFont() {
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof ncm;
  ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);
  return ncm.lfMenuFont;
}

// Half of a non-negative value, rounded half up; never negative.
int HalfUp(int v) { return v <= 0 ? 0 : (v + 1) / 2; }

// The picture an item shows: a list and index, and its 3-D variants.
struct Picture {
  CImageList* list = nullptr;
  int index = -1;
  int iconId = -1;  // negative: no picture of its own (a drawn mark when checked)
  bool checkBitmap = false;
  int checkImage = 0;
  bool variants = false;
  int faded = -1;
  int shadow = -1;
  bool Has() const { return list && iconId != -1; }
};

// The label (up to the first tab) and the shortcut (after the last tab).
void SplitText(const CString& text, CString& label, CString& shortcut) {
  const int first = text.Find(u'\t');
  if (first < 0) {
    label = text;
    shortcut.Empty();
    return;
  }
  label = text.Left(first);
  const int last = text.ReverseFind(u'\t');
  shortcut = text.Mid(last + 1);
}

void DrawTexts(CDC* pDC, const CRect& rect, const CString& label, const CString& shortcut, int shortcutInset) {
  CRect r = rect;
  pDC->DrawText(label, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  if (shortcut.IsEmpty()) return;
  r = rect;
  r.right -= shortcutInset;
  pDC->DrawText(shortcut, &r, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
}

HBITMAP CheckedBitmapOf(HMENU menu, UINT id) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_CHECKMARKS;
  ::GetMenuItemInfoW(menu, id, FALSE, &info);
  return info.hbmpChecked;
}

// The pixels of a bitmap that make its shape.
template <class Pred>
std::vector<POINT> Shape(CBitmap& bmp, int sx, int sy, int w, int h, Pred inShape) {
  std::vector<POINT> pts;
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  CBitmap* old = mem.SelectObject(&bmp);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (inShape(mem.GetPixel(sx + x, sy + y))) pts.push_back(POINT{x, y});
  mem.SelectObject(old);
  return pts;
}

// The embossed look: the shape in the highlight colour one pixel right and
// down, then in the shadow colour in place, on the background.
void Emboss(HDC hdc, int x, int y, int w, int h, const std::vector<POINT>& pts, COLORREF bg) {
  CDC* dc = CDC::FromHandle(hdc);
  dc->FillSolidRect(x, y, w, h, bg);
  const COLORREF light = Sys(COLOR_BTNHIGHLIGHT), dark = Sys(COLOR_BTNSHADOW);
  for (const POINT& p : pts) dc->SetPixel(x + p.x + 1, y + p.y + 1, light);
  for (const POINT& p : pts) dc->SetPixel(x + p.x, y + p.y, dark);
}

}  // namespace

// ---- measuring ----------------------------------------------------------------------------------------

void BCMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  if (!lpMIS) return;
  auto* mdata = reinterpret_cast<BCMenuData*>(lpMIS->itemData);
  if (!mdata) return;
  const int gap = (IsLunaMenuStyle() && xp_draw_3D_bitmaps) ? 7 : 4;
  if (mdata->m_nItemFlags & MF_SEPARATOR) {
    lpMIS->itemWidth = 0;
    lpMIS->itemHeight = UINT(std::max(::GetSystemMetrics(SM_CYMENU) / 2, (m_nIconY + gap) / 2));
    return;
  }
  const LOGFONTW lf = MenuLogFont();
  CFont font;
  font.CreateFontIndirect(&lf);
  CSize text(0, 0);
  CWnd* wnd = AfxGetMainWnd();
  if (!wnd) wnd = CWnd::GetDesktopWindow();
  if (CDC* dc = wnd ? wnd->GetDC() : nullptr) {
    CFont* old = g_Shell > Win32s + 1 ? dc->SelectObject(&font) : nullptr;
    if (g_Shell != Win32s) {
      // a tab measures as a picture's width between label and shortcut
      CString whole = mdata->GetString();
      const int tabs = whole.Replace(u"\t", u"");
      text = dc->GetTextExtent(whole);
      if (tabs) text.cx += m_nIconX;
    }
    if (old) dc->SelectObject(old);
    wnd->ReleaseDC(dc);
  }
  int extra = IsLunaMenuStyle() ? m_nIconX + gap + 8 : 2 * m_nIconX + 1;
  // the shortcut ends a picture's width from the right edge
  if (IsLunaMenuStyle() && mdata->GetString().Find(u'\t') >= 0) extra += m_nIconX;
  lpMIS->itemWidth = UINT(text.cx + extra);
  lpMIS->itemHeight = UINT(std::max(::GetSystemMetrics(SM_CYMENU), m_nIconY + gap));
}

// ---- drawing ------------------------------------------------------------------------------------------

void BCMenu::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (!lpDIS || !lpDIS->itemData) return;
  const bool palette = (::GetDeviceCaps(lpDIS->hDC, RASTERCAPS) & RC_PALETTE) != 0;
  if (palette || !IsLunaMenuStyle())
    DrawItem_Win9xNT2000(lpDIS);
  else
    DrawItem_WinXP(lpDIS);
}

void BCMenu::DrawCheckMark(CDC* pDC, int x, int y, COLORREF color) {
  CPen pen(PS_SOLID, 1, color);
  CPen* old = pDC->SelectObject(&pen);
  const int starts[7] = {2, 3, 4, 3, 2, 1, 0};
  for (int i = 0; i < 7; ++i) {
    pDC->MoveTo(x + i, y + starts[i]);
    pDC->LineTo(x + i, y + starts[i] + 3);
  }
  pDC->SelectObject(old);
}

void BCMenu::DrawRadioDot(CDC* pDC, int x, int y, COLORREF color) {
  CBrush brush(color);
  CPen pen(PS_SOLID, 1, color);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  CPen* oldPen = pDC->SelectObject(&pen);
  pDC->Ellipse(x, y, x + 6, y + 6);
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
}

BOOL BCMenu::Draw3DCheckmark(CDC* dc, const CRect& rc, BOOL bSelected, HBITMAP hbmCheck) {
  COLORREF fill = Sys(IsWinXPLuna() ? COLOR_BTNFACE : COLOR_MENU);
  if (!bSelected) fill = LightenColor(fill, 0.6);
  dc->FillSolidRect(&rc, fill);
  if (g_Shell > Win32s + 1) {
    CRect edge = rc;
    dc->DrawEdge(&edge, BDR_SUNKENOUTER, BF_RECT);
  }
  if (hbmCheck)
    DrawRadioDot(dc, rc.left + 5, rc.top + 4, Sys(COLOR_MENUTEXT));
  else
    DrawCheckMark(dc, rc.left + 4, rc.top + 4, Sys(COLOR_MENUTEXT));
  return TRUE;
}

BOOL BCMenu::DrawXPCheckmark(CDC* dc, const CRect& rc, HBITMAP hbmCheck, COLORREF& colorout) {
  dc->FillSolidRect(&rc, LightenColor(Sys(COLOR_HIGHLIGHT), 0.85));
  CBrush frame(colorout);
  dc->FrameRect(&rc, &frame);
  if (hbmCheck)
    DrawRadioDot(dc, rc.left + 5, rc.top + 4, Sys(COLOR_MENUTEXT));
  else
    DrawCheckMark(dc, rc.left + 5, rc.top + 4, Sys(COLOR_MENUTEXT));
  return TRUE;
}

void BCMenu::DitherBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HBITMAP hbm, int nXSrc, int nYSrc,
                       COLORREF bgcolor) {
  CBitmap* bmp = CBitmap::FromHandle(hbm);
  if (!bmp) return;
  // black-and-white: every pixel that is not white is the shape
  const auto pts = Shape(*bmp, nXSrc, nYSrc, nWidth, nHeight, [](COLORREF c) { return (c & 0xFFFFFF) != 0xFFFFFF; });
  Emboss(hdcDest, nXDest, nYDest, nWidth, nHeight, pts, bgcolor);
}

void BCMenu::DitherBlt2(CDC* drawdc, int nXDest, int nYDest, int nWidth, int nHeight, CBitmap& bmp, int nXSrc,
                        int nYSrc, COLORREF bgcolor) {
  const COLORREF face = Sys(COLOR_BTNFACE), light = Sys(COLOR_BTNHIGHLIGHT);
  const auto pts = Shape(bmp, nXSrc, nYSrc, nWidth, nHeight, [&](COLORREF c) { return c != face && c != light; });
  Emboss(drawdc->GetSafeHdc(), nXDest, nYDest, nWidth, nHeight, pts, bgcolor);
}

namespace {

Picture PictureOf(BCMenu* menu, const BCMenuData* mdata, UINT itemState, bool xp) {
  Picture p;
  p.list = mdata->m_pImageList;
  p.index = mdata->m_nImageIndex;
  p.iconId = mdata->m_nIconId;
  if (p.iconId < 0 && mdata->m_nGlobalImageIndex >= 0) {
    p.list = &BCMenu::m_AllImages;
    p.index = mdata->m_nGlobalImageIndex;
    p.iconId = 0;
  }
  if (!p.Has()) p.list = nullptr;
  const bool selected = (itemState & ODS_SELECTED) != 0;
  if ((itemState & ODS_CHECKED) && p.iconId < 0 && menu->m_pCheckmarkImages) {
    if (selected ? menu->m_nCheckmarkSelectedBmp > 0 : menu->m_nCheckmarkNormalBmp > 0) {
      p.checkBitmap = true;
      p.checkImage = selected ? 1 : 0;
    }
  }
  if (xp && p.Has() && BCMenu::xp_draw_3D_bitmaps) {
    if (p.list == &BCMenu::m_AllImages) {
      if (mdata->m_nIconId < 0 && mdata->m_nImageIndex < 0 && menu->CanDraw3DImageList(p.index)) {
        p.variants = true;
        p.faded = p.index + 1;
        p.shadow = p.index + 2;
      }
    } else if (p.index == 0 && p.list->GetImageCount() > 2) {
      p.variants = true;
      p.faded = 1;
      p.shadow = 2;
    }
  }
  return p;
}

void DrawPicture(CDC* pDC, CImageList* list, int index, CPoint at) { list->Draw(pDC, index, at, ILD_TRANSPARENT); }

}  // namespace

void BCMenu::DrawItem_Win9xNT2000(LPDRAWITEMSTRUCT lpDIS) {
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  auto* mdata = reinterpret_cast<BCMenuData*>(lpDIS->itemData);
  const CRect rect(lpDIS->rcItem);
  UINT itemState = lpDIS->itemState;
  const COLORREF clrBack = Sys(IsWinXPLuna() ? COLOR_BTNFACE : COLOR_MENU);
  if ((itemState & ODS_GRAYED) && (itemState & ODS_SELECTED) && !original_select_disabled) itemState &= ~UINT(ODS_SELECTED);
  CBrush back(clrBack);

  if (mdata->m_nItemFlags & MF_SEPARATOR) {
    pDC->FillSolidRect(&rect, clrBack);
    CRect line = rect;
    line.top += line.Height() / 2;
    pDC->DrawEdge(&line, EDGE_ETCHED, BF_TOP);
    return;
  }

  const bool selected = (itemState & ODS_SELECTED) != 0;
  const bool grayed = (itemState & ODS_GRAYED) != 0;
  const bool checked = (itemState & ODS_CHECKED) != 0;
  const Picture pic = PictureOf(this, mdata, itemState, false);
  const COLORREF oldText = pDC->SetTextColor(Sys(COLOR_MENUTEXT));
  if (!selected) {
    pDC->FillSolidRect(&rect, clrBack);
    pDC->FrameRect(&rect, &back);
  } else {
    CRect hl = rect;
    if (pic.Has() || pic.checkBitmap || checked) hl.left = rect.left + m_nIconX + 5;
    pDC->FillSolidRect(&hl, Sys(COLOR_HIGHLIGHT));
    pDC->SetTextColor(Sys(COLOR_HIGHLIGHTTEXT));
  }

  const int dy = std::max(0, (rect.Height() - m_nIconY - 4) / 2);
  const CRect box(rect.left + 1, rect.top + dy + 1, rect.left + m_nIconX + 3, rect.top + dy + m_nIconY + 3);
  const CRect large(rect.left, rect.top + dy, rect.left + m_nIconX + 4, rect.top + dy + m_nIconY + 4);
  const CPoint at(rect.left + 2, rect.top + dy + 2);
  const COLORREF light = Sys(COLOR_BTNHIGHLIGHT), shadow = Sys(COLOR_BTNSHADOW);
  if (pic.checkBitmap) {
    pDC->FillSolidRect(&box, clrBack);
    pDC->FrameRect(&large, &back);
    DrawPicture(pDC, m_pCheckmarkImages, pic.checkImage, at);
  } else if (pic.Has() && grayed) {
    CBitmap bmp;
    GetBitmapFromImageList(pDC, pic.list, pic.index, bmp);
    pDC->FrameRect(&large, &back);
    if (m_bDisableOldStyle)
      DitherBlt(lpDIS->hDC, at.x, at.y, m_nIconX, m_nIconY, HBITMAP(bmp.GetSafeHandle()), 0, 0, clrBack);
    else
      DitherBlt2(pDC, at.x, at.y, m_nIconX, m_nIconY, bmp, 0, 0, clrBack);
  } else if (pic.Has() && selected) {
    pDC->FillSolidRect(&box, clrBack);
    if (g_Shell > Win32s + 1) {
      if (checked)
        pDC->Draw3dRect(&large, shadow, light);
      else
        pDC->Draw3dRect(&large, light, shadow);
    }
    DrawPicture(pDC, pic.list, pic.index, at);
  } else if (pic.Has()) {
    if (checked) {
      pDC->FillSolidRect(&box, LightenColor(clrBack, 0.6));
      if (g_Shell > Win32s + 1) pDC->Draw3dRect(&large, shadow, light);
    } else {
      pDC->FillSolidRect(&box, clrBack);
      pDC->FrameRect(&large, &back);
    }
    DrawPicture(pDC, pic.list, pic.index, at);
  }
  if (checked && pic.iconId < 0 && !pic.checkBitmap) {
    const CRect mark(rect.left + 1, rect.top + dy + 2, rect.left + m_nIconX + 1, rect.top + dy + m_nIconY + 2);
    Draw3DCheckmark(pDC, mark, selected, CheckedBitmapOf(m_hMenu, lpDIS->itemID));
  }

  CString label, shortcut;
  SplitText(mdata->GetString(), label, shortcut);
  const CRect textRect(rect.left + m_nIconX + 9, rect.top - 1, rect.right, rect.bottom - 1);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  if (grayed && selected) {
    pDC->SetTextColor(clrBack);
    DrawTexts(pDC, textRect, label, shortcut, m_nIconX);
  } else if (grayed) {
    CRect moved = textRect;
    moved.OffsetRect(1, 1);
    pDC->SetTextColor(light);
    DrawTexts(pDC, moved, label, shortcut, m_nIconX);
    pDC->SetTextColor(Sys(COLOR_GRAYTEXT));
    DrawTexts(pDC, textRect, label, shortcut, m_nIconX);
  } else {
    DrawTexts(pDC, textRect, label, shortcut, m_nIconX);
  }
  pDC->SetBkMode(oldMode);
  pDC->SetTextColor(oldText);
}

void BCMenu::DrawItem_WinXP(LPDRAWITEMSTRUCT lpDIS) {
  auto* mdata = reinterpret_cast<BCMenuData*>(lpDIS->itemData);
  const CRect rect(lpDIS->rcItem);
  UINT itemState = lpDIS->itemState;
  const bool luna = IsWinXPLuna() != FALSE;
  const COLORREF clrBack = Sys(COLOR_WINDOW);
  const COLORREF column = luna ? Sys(COLOR_BTNFACE) : LightenColor(Sys(COLOR_BTNFACE), 0.25);
  const COLORREF hlBorder = Sys(COLOR_HIGHLIGHT);
  COLORREF hlFill = LightenColor(Sys(COLOR_HIGHLIGHT), luna ? 0.7 : 0.85);
  const int gap = xp_draw_3D_bitmaps ? 7 : 4;
  const int colWidth = m_nIconX + gap;

  // disabled items that are never highlighted paint off-screen in one step
  const bool offscreen = (itemState & ODS_GRAYED) && !xp_select_disabled;
  if (offscreen) itemState &= ~UINT(ODS_SELECTED);
  CDC* target = CDC::FromHandle(lpDIS->hDC);
  std::unique_ptr<BCMenuMemDC> mem;
  CFont menuFont;
  CFont* oldFont = nullptr;
  CDC* pDC = target;
  if (offscreen) {
    mem = std::make_unique<BCMenuMemDC>(target, &rect);
    const LOGFONTW lf = MenuLogFont();
    menuFont.CreateFontIndirect(&lf);
    oldFont = mem->SelectObject(&menuFont);
    pDC = mem.get();
  }

  const CRect col(rect.left, rect.top, rect.left + colWidth, rect.bottom);
  CBrush backBrush(clrBack), colBrush(column), hlBrush(hlBorder);
  if (mdata->m_nItemFlags & MF_SEPARATOR) {
    pDC->FillSolidRect(&rect, clrBack);
    pDC->FillSolidRect(&col, column);
    pDC->FrameRect(&col, &colBrush);
    CRect line = rect;
    line.left = col.right + gap;
    line.top += line.Height() / 2;
    pDC->DrawEdge(&line, EDGE_ETCHED, BF_TOP);
  } else {
    const bool selected = (itemState & ODS_SELECTED) != 0;
    const bool grayed = (itemState & ODS_GRAYED) != 0;
    const bool checked = (itemState & ODS_CHECKED) != 0;
    const Picture pic = PictureOf(this, mdata, itemState, true);
    if (!selected) {
      pDC->FillSolidRect(&rect, clrBack);
      pDC->FillSolidRect(&col, column);
      pDC->FrameRect(&rect, &backBrush);
      pDC->FrameRect(&col, &colBrush);
    } else {
      pDC->FillSolidRect(&rect, hlFill);
      pDC->FrameRect(&rect, &hlBrush);
    }
    const int dx = HalfUp(colWidth - m_nIconX), dy = HalfUp(rect.Height() - m_nIconY);
    const CRect box(rect.left + 1, rect.top + 1, rect.left + colWidth - 1, rect.bottom - 1);
    const CPoint at(rect.left + dx, rect.top + dy);
    const CPoint raised(at.x - 1, at.y - 1);
    if (pic.checkBitmap) {
      pDC->FillSolidRect(&box, column);
      DrawPicture(pDC, m_pCheckmarkImages, pic.checkImage, at);
    } else if (pic.Has() && grayed) {
      CBitmap bmp;
      GetBitmapFromImageList(pDC, pic.list, pic.index, bmp);
      const COLORREF under = selected ? hlFill : column;
      if (m_bDisableOldStyle)
        DitherBlt(pDC->GetSafeHdc(), at.x, at.y, m_nIconX, m_nIconY, HBITMAP(bmp.GetSafeHandle()), 0, 0, under);
      else
        DitherBlt2(pDC, at.x, at.y, m_nIconX, m_nIconY, bmp, 0, 0, under);
      if (selected) pDC->FrameRect(&rect, &hlBrush);
    } else if (pic.Has() && selected) {
      pDC->FillSolidRect(&box, hlFill);
      if (checked) {
        pDC->FrameRect(&box, &hlBrush);
        DrawPicture(pDC, pic.list, pic.index, raised);
      } else if (pic.variants) {
        DrawPicture(pDC, pic.list, pic.shadow, CPoint(at.x + 1, at.y + 1));
        DrawPicture(pDC, pic.list, pic.index, raised);
      } else {
        DrawPicture(pDC, pic.list, pic.index, at);
      }
    } else if (pic.Has() && checked) {
      pDC->FillSolidRect(&box, LightenColor(hlBorder, 0.85));
      pDC->FrameRect(&box, &hlBrush);
      DrawPicture(pDC, pic.list, pic.index, raised);
    } else if (pic.Has()) {
      pDC->FillSolidRect(&box, column);
      pDC->FrameRect(&box, &colBrush);
      DrawPicture(pDC, pic.list, pic.variants ? pic.faded : pic.index, at);
    }
    if (checked && pic.iconId < 0 && !pic.checkBitmap) {
      const int ox = HalfUp(colWidth - 16), oy = HalfUp(rect.Height() - 16);
      const CRect mark(rect.left + ox, rect.top + oy, rect.left + ox + 16, rect.top + oy + 16);
      COLORREF border = hlBorder;
      DrawXPCheckmark(pDC, mark, CheckedBitmapOf(m_hMenu, lpDIS->itemID), border);
    }
    CString label, shortcut;
    SplitText(mdata->GetString(), label, shortcut);
    const CRect textRect(rect.left + colWidth + 8, rect.top - 1, rect.right, rect.bottom - 1);
    COLORREF text = Sys(COLOR_MENUTEXT);
    if (grayed) {
      text = Sys(COLOR_GRAYTEXT);
      if (!selected && !luna) text = LightenColor(text, 0.4);
    }
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldText = pDC->SetTextColor(text);
    DrawTexts(pDC, textRect, label, shortcut, m_nIconX);
    pDC->SetTextColor(oldText);
    pDC->SetBkMode(oldMode);
  }
  if (mem) mem->SelectObject(oldFont);
}
