// The item-record menu's pictures: the class-wide list filed by command
// (normal, faded and shadow images in the XP look), bitmap resources,
// image-list copies, coloured rectangles and tool-bar strips.
#include "BCMenu.h"

#include "MenuSystem.h"
#include "NewMenu.h"
#include "ToolBarResource.h"

#include <algorithm>

namespace {

CWnd* DrawingWindow() {
  CWnd* wnd = AfxGetMainWnd();
  return wnd ? wnd : CWnd::GetDesktopWindow();
}

CSize BitmapSize(CBitmap& bmp) {
  BITMAP bm{};
  if (!bmp.GetSafeHandle() || !bmp.GetBitmap(&bm)) return CSize(0, 0);
  return CSize(bm.bmWidth, bm.bmHeight);
}

// What a button-face fill reads back as on a bitmap like this one.
COLORREF FaceReadBack() {
  HDC screen = ::GetDC(nullptr);
  CBitmap probe;
  probe.Attach(::CreateCompatibleBitmap(screen, 2, 2));
  ::ReleaseDC(nullptr, screen);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&probe);
  dc.FillSolidRect(0, 0, 2, 2, ::GetSysColor(COLOR_BTNFACE));
  const COLORREF c = dc.GetPixel(1, 1);
  dc.SelectObject(old);
  return c;
}

// Every pixel that differs from the face colour becomes f(pixel).
template <class F>
void MapPixels(CBitmap& bmp, F f) {
  const CSize sz = BitmapSize(bmp);
  if (!sz.cx || !sz.cy) return;
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  const COLORREF background = FaceReadBack();
  CBitmap* old = mem.SelectObject(&bmp);
  for (int y = 0; y < sz.cy; ++y)
    for (int x = 0; x < sz.cx; ++x) {
      const COLORREF c = mem.GetPixel(x, y);
      if (c != background) mem.SetPixel(x, y, f(c));
    }
  mem.SelectObject(old);
}

}  // namespace

int BCMenu::GlobalImageListOffset(int nID) {
  for (INT_PTR i = 0; i < m_AllImagesID.GetSize(); ++i)
    if (m_AllImagesID[i] == nID) return int(i);
  return -1;
}

BOOL BCMenu::CanDraw3DImageList(int offset) {
  if (offset < 0 || offset + 2 >= m_AllImagesID.GetSize()) return FALSE;
  return m_AllImagesID[offset] == m_AllImagesID[offset + 1] && m_AllImagesID[offset] == m_AllImagesID[offset + 2];
}

BOOL BCMenu::GetBitmapFromImageList(CDC* pDC, CImageList* imglist, int nIndex, CBitmap& bmp) {
  HICON icon = imglist ? imglist->ExtractIcon(nIndex) : nullptr;
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  bmp.DeleteObject();
  bmp.CreateCompatibleBitmap(pDC, m_nIconX, m_nIconY);
  CBitmap* old = mem.SelectObject(&bmp);
  mem.FillSolidRect(0, 0, m_nIconX, m_nIconY, ::GetSysColor(COLOR_BTNFACE));
  if (icon) ::DrawIconEx(mem.GetSafeHdc(), 0, 0, icon, m_nIconX, m_nIconY, 0, nullptr, DI_NORMAL);
  mem.SelectObject(old);
  if (icon) ::DestroyIcon(icon);
  return TRUE;
}

void BCMenu::GetFadedBitmap(CBitmap& bmp) {
  MapPixels(bmp, [](COLORREF c) { return LightenColor(c, 0.3); });
}

void BCMenu::GetShadowBitmap(CBitmap& bmp) {
  COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
  if (!IsWinXPLuna()) shadow = LightenColor(shadow, 0.49);
  MapPixels(bmp, [shadow](COLORREF) { return shadow; });
}

void BCMenu::ColorBitmap(CDC* pDC, CBitmap& bmp, CSize bitmap_size, CSize icon_size, COLORREF fill, COLORREF border,
                         int hatchstyle) {
  // bitmap_size is the rectangle's, icon_size the bitmap's
  if (!pDC) return;
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  bmp.DeleteObject();
  bmp.CreateCompatibleBitmap(pDC, icon_size.cx, icon_size.cy);
  CBitmap* oldBmp = mem.SelectObject(&bmp);
  CPoint at(0, 0);
  if (bitmap_size != icon_size) {
    mem.FillSolidRect(0, 0, icon_size.cx, icon_size.cy, ::GetSysColor(IsWinXPLuna() ? COLOR_BTNFACE : COLOR_MENU));
    at = CPoint((icon_size.cx - bitmap_size.cx) / 2, (icon_size.cy - bitmap_size.cy) / 2);
  }
  FramedRect(mem, at.x, at.y, at.x + bitmap_size.cx, at.y + bitmap_size.cy, fill, border, hatchstyle);
  mem.SelectObject(oldBmp);
}

void BCMenu::AppendFadedAndShadow(CImageList* list) {
  CWnd* wnd = DrawingWindow();
  CDC* dc = wnd ? wnd->GetDC() : nullptr;
  if (!dc) return;
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  CBitmap faded, shadow;
  GetBitmapFromImageList(dc, list, 0, faded);
  GetFadedBitmap(faded);
  list->Add(&faded, face);
  GetBitmapFromImageList(dc, list, 0, shadow);
  GetShadowBitmap(shadow);
  list->Add(&shadow, face);
  wnd->ReleaseDC(dc);
}

int BCMenu::AddToGlobalImageList(CImageList* il, int xoffset, int nID) {
  if (!il) return -1;
  if (!m_AllImages.GetSafeHandle()) m_AllImages.Create(m_nIconX, m_nIconY, ILC_COLORDDB | ILC_MASK, 1, 1);
  HICON icon = il->ExtractIcon(xoffset);
  if (!icon) return -1;
  const bool variants = EffectiveXP3D() != FALSE;
  CBitmap faded, shadow;
  if (variants) {
    CWnd* wnd = DrawingWindow();
    if (CDC* dc = wnd ? wnd->GetDC() : nullptr) {
      GetBitmapFromImageList(dc, il, xoffset, faded);
      GetFadedBitmap(faded);
      GetBitmapFromImageList(dc, il, xoffset, shadow);
      GetShadowBitmap(shadow);
      wnd->ReleaseDC(dc);
    }
  }
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  int at = GlobalImageListOffset(nID);
  if (at < 0) {
    at = m_AllImages.GetImageCount();
    m_AllImages.Add(icon);
    m_AllImagesID.Add(nID);
    if (variants) {
      m_AllImages.Add(&faded, face);
      m_AllImagesID.Add(nID);
      m_AllImages.Add(&shadow, face);
      m_AllImagesID.Add(nID);
    }
  } else {
    m_AllImages.Replace(at, icon);
    if (variants && CanDraw3DImageList(at)) {
      CImageList temp;
      temp.Create(m_nIconX, m_nIconY, ILC_COLORDDB | ILC_MASK, 2, 1);
      temp.Add(&faded, face);
      temp.Add(&shadow, face);
      for (int k = 0; k < 2; ++k)
        if (HICON variant = temp.ExtractIcon(k)) {
          m_AllImages.Replace(at + 1 + k, variant);
          ::DestroyIcon(variant);
        }
    }
  }
  ::DestroyIcon(icon);
  return at;
}

HBITMAP BCMenu::LoadSysColorBitmap(int nResourceId) { return CNewMenu::LoadSysColorBitmap(nResourceId); }

BOOL BCMenu::AddBitmapToImageList(CImageList* list, UINT nResourceID) {
  if (!list) return FALSE;
  BOOL ok = FALSE;
  if (m_bIconsAsIcons) {
    ok = list->Add(reinterpret_cast<HICON>(static_cast<UINT_PTR>(nResourceID))) >= 0;
  } else {
    const COLORREF mask = m_bBitmapBackground ? m_clrBitmapBackground : ::GetSysColor(COLOR_BTNFACE);
    if (HBITMAP b = LoadSysColorBitmap(int(nResourceID))) {
      ok = ImageList_AddMasked(list->GetSafeHandle(), b, mask) >= 0;
      ::DeleteObject(b);
    }
    if (!ok) {
      LPCWSTR name = MAKEINTRESOURCEW(nResourceID);
      if (HBITMAP b = ::LoadBitmapW(AfxFindResourceHandle(name, RT_BITMAP), name)) {
        ok = ImageList_AddMasked(list->GetSafeHandle(), b, mask) >= 0;
        ::DeleteObject(b);
      }
    }
  }
  // the check-mark list holds two marks, never 3-D variants
  if (ok && EffectiveXP3D() && list != m_pCheckmarkImages) AppendFadedAndShadow(list);
  return ok;
}

BOOL BCMenu::ImageListDuplicate(CImageList* il, int xoffset, CImageList* newlist) {
  if (!il || !newlist || xoffset < 0) return FALSE;
  HICON icon = il->ExtractIcon(xoffset);
  if (!icon) return FALSE;
  int cx = 0, cy = 0;
  ImageList_GetIconSize(il->GetSafeHandle(), &cx, &cy);
  newlist->DeleteImageList();
  newlist->Create(cx, cy, ILC_COLORDDB | ILC_MASK, 1, 1);
  const BOOL ok = newlist->Add(icon) >= 0;
  ::DestroyIcon(icon);
  if (ok && EffectiveXP3D()) AppendFadedAndShadow(newlist);
  return ok;
}

// ---- tool bars ----------------------------------------------------------------------------------------

BOOL BCMenu::LoadFromToolBar(UINT nID, UINT nToolBar, int& xoffset) { return ToolBarImageOfCommand(nID, nToolBar, xoffset); }

BOOL BCMenu::LoadToolbar(UINT nToolBar) {
  ToolBarData head{};
  std::vector<WORD> ids;
  if (!ReadToolBar(MAKEINTRESOURCEW(nToolBar), nullptr, &head, &ids)) return FALSE;
  m_nIconX = std::max<int>(m_nIconX, head.wWidth);
  m_nIconY = std::max<int>(m_nIconY, head.wHeight);
  CImageList strip;
  strip.Create(m_nIconX, m_nIconY, ILC_COLORDDB | ILC_MASK, 1, 1);
  if (!AddBitmapToImageList(&strip, nToolBar)) return FALSE;
  int image = 0;
  for (WORD id : ids) {
    if (!id) continue;
    const int picture = image++;
    int loc = -1;
    if (!FindMenuOption(int(id), loc)) continue;
    ModifyODMenuAMain(static_cast<const char*>(nullptr), id, &strip, picture);
  }
  return TRUE;
}

BOOL BCMenu::LoadToolbars(const UINT* arID, int n) {
  if (!arID) return FALSE;
  BOOL all = TRUE;
  for (int i = 0; i < n; ++i)
    if (!LoadToolbar(arID[i])) all = FALSE;
  return all;
}

void BCMenu::AddFromToolBar(CToolBar* pToolBar, int nResourceID) {
  if (!pToolBar || !pToolBar->GetSafeHwnd()) return;
  const int count = pToolBar->GetToolBarCtrl().GetButtonCount();
  for (int i = 0; i < count; ++i) {
    UINT id = 0, style = 0;
    int image = 0;
    pToolBar->GetButtonInfo(i, id, style, image);
    if (!id || (style & TBBS_SEPARATOR)) continue;
    int loc = -1;
    BCMenu* holder = FindMenuOption(int(id), loc);
    if (!holder) continue;
    BCMenuData* mdata = nullptr;
    if (loc >= 0 && loc < holder->m_ItemDataList.GetSize()) {
      mdata = holder->m_ItemDataList[loc];
    } else {
      mdata = new BCMenuData;
      m_ItemDataList.Add(mdata);
    }
    mdata->m_nIconId = nResourceID;
    mdata->m_nCommandId = id;
    mdata->m_nItemFlags = MF_OWNERDRAW;
    mdata->m_nImageIndex = image;
    delete mdata->m_pImageList;
    mdata->m_pImageList = new CImageList;
    mdata->m_pImageList->Create(m_nIconX, m_nIconY, ILC_COLORDDB | ILC_MASK, 1, 1);
    if (!AddBitmapToImageList(mdata->m_pImageList, UINT(nResourceID))) {
      delete mdata->m_pImageList;
      mdata->m_pImageList = nullptr;
      mdata->m_nIconId = mdata->m_nImageIndex = -1;
    }
    holder->CMenu::ModifyMenu(id, mdata->m_nItemFlags, id, reinterpret_cast<LPCTSTR>(mdata));
  }
}

BOOL BCMenuToolBar::LoadToolBar(LPCWSTR lpszResourceName) {
  if (!lpszResourceName || !m_hWnd) return FALSE;
  ToolBarData head{};
  std::vector<WORD> ids;
  if (!ReadToolBar(lpszResourceName, nullptr, &head, &ids)) return FALSE;
  std::vector<UINT> buttons(ids.begin(), ids.end());
  if (!SetButtons(buttons.data(), int(buttons.size()))) return FALSE;
  SetSizes(CSize(head.wWidth + 7, head.wHeight + 7), CSize(head.wWidth, head.wHeight));
  m_iconWidth = head.wWidth;
  m_iconHeight = head.wHeight;
  return LoadBitmapW(lpszResourceName);
}

BOOL BCMenuToolBar::LoadBitmapW(LPCWSTR lpszResourceName) {
  if (!lpszResourceName) return FALSE;
  return CToolBar::LoadBitmapW(lpszResourceName);
}
