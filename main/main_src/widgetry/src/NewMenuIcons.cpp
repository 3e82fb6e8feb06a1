// The shared icon lists of the owner-drawn menus (three images per command)
// and the menu's icon sources: image-list entries, bitmap resources, bitmap
// objects and tool-bar resources; check-mark bitmaps.
#include "GuiDrawLayer.h"
#include "MenuSystem.h"
#include "NewMenu.h"
#include "ToolBarResource.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// The colour count stored in a bitmap resource's header.
int ResourceColors(LPCWSTR name, HINSTANCE hInst) {
  HINSTANCE h = hInst ? hInst : AfxFindResourceHandle(name, RT_BITMAP);
  HRSRC r = ::FindResourceW(h, name, RT_BITMAP);
  if (!r) return 0;
  auto* head = static_cast<const BITMAPINFOHEADER*>(::LockResource(::LoadResource(h, r)));
  return head && ::SizeofResource(h, r) >= sizeof(BITMAPINFOHEADER) ? NumBitmapColors(head) : 0;
}

HBITMAP LoadBitmapResource(LPCWSTR name, HINSTANCE hInst) {
  HBITMAP b = hInst ? ::LoadBitmapW(hInst, name) : nullptr;
  if (!b) b = ::LoadBitmapW(AfxFindResourceHandle(name, RT_BITMAP), name);
  return b;
}

CSize BitmapSize(HBITMAP b) {
  BITMAP bm{};
  if (!b || !::GetObjectW(b, sizeof bm, &bm)) return CSize(0, 0);
  return CSize(bm.bmWidth, bm.bmHeight);
}

// The menu-bar colour the gray images are blended towards.
COLORREF GrayBase() {
  const UINT mode = CNewMenu::GetMenuDrawMode();
  COLORREF x;
  if (mode == 2 || mode == 3) {
    x = CNewMenu::GetMenuBarColorXP();
  } else if (mode >= 8 && mode <= 11) {
    COLORREF c2;
    CNewMenu::GetMenuBarColor2003(x, c2, TRUE);
  } else {
    x = CNewMenu::GetMenuBarColor(nullptr);
  }
  return LightenColor(115, x);
}

// A copy of the icon whose colour bitmap went through f; the mask is kept.
template <class F>
HICON TransformIcon(HICON hIcon, F f) {
  ICONINFO ii{};
  if (!hIcon || !::GetIconInfo(hIcon, &ii)) return nullptr;
  HICON out = nullptr;
  if (ii.hbmColor && f(ii.hbmColor)) out = ::CreateIconIndirect(&ii);
  if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
  if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
  return out;
}

HBITMAP CopyBitmap(HBITMAP src) {
  const CSize sz = BitmapSize(src);
  if (!sz.cx || !sz.cy) return nullptr;
  HDC screen = ::GetDC(nullptr);
  HBITMAP copy = ::CreateCompatibleBitmap(screen, sz.cx, sz.cy);
  ::ReleaseDC(nullptr, screen);
  HDC from = ::CreateCompatibleDC(nullptr), to = ::CreateCompatibleDC(nullptr);
  HGDIOBJ a = ::SelectObject(from, src), b = ::SelectObject(to, copy);
  ::BitBlt(to, 0, 0, sz.cx, sz.cy, from, 0, 0, SRCCOPY);
  ::SelectObject(from, a);
  ::SelectObject(to, b);
  ::DeleteDC(from);
  ::DeleteDC(to);
  return copy;
}

int PutIcon(CImageList& list, HICON hIcon, int nIndex) {
  if (!hIcon) return -1;
  const int r = list.Replace(nIndex, hIcon);
  ::DestroyIcon(hIcon);
  return r;
}

}  // namespace

// ---- CNewMenuIcons ---------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CNewMenuIcons, CObject)
IMPLEMENT_DYNCREATE(CNewMenuBitmaps, CNewMenuIcons)

CNewMenuIcons::CNewMenuIcons() = default;

CNewMenuIcons::~CNewMenuIcons() = default;

int CNewMenuIcons::AddRef() { return ++m_nRefCount; }

int CNewMenuIcons::Release() {
  const int n = --m_nRefCount;
  if (n <= 0) {
    if (auto* shared = CNewMenu::m_pSharedMenuIcons) shared->erase(std::remove(shared->begin(), shared->end(), this), shared->end());
    delete this;
  }
  return n;
}

BOOL CNewMenuIcons::GetIconSize(int* cx, int* cy) const { return ImageList_GetIconSize(m_IconList.GetSafeHandle(), cx, cy); }

CSize CNewMenuIcons::GetIconSize() const {
  int cx = 0, cy = 0;
  if (!GetIconSize(&cx, &cy)) return CSize(0, 0);
  return CSize(cx, cy);
}

void CNewMenuIcons::SetResourceName(LPCTSTR name) {
  m_strResourceName.Empty();
  m_nResourceId = 0;
  if (IS_INTRESOURCE(name))
    m_nResourceId = UINT(reinterpret_cast<ULONG_PTR>(name));
  else if (name)
    m_strResourceName = name;
}

BOOL CNewMenuIcons::SameResource(LPCTSTR name, HINSTANCE hInst) const {
  if (hInst != m_hResourceInstance) return FALSE;
  if (IS_INTRESOURCE(name)) return m_strResourceName.IsEmpty() && m_nResourceId == UINT(reinterpret_cast<ULONG_PTR>(name));
  return name && m_nResourceId == 0 && m_strResourceName == name;
}

int CNewMenuIcons::FindIndex(UINT nID) const {
  for (INT_PTR i = m_IdList.GetSize() - 1; i >= 0; --i)
    if (m_IdList[i] == nID) return int(i) * 3;
  return -1;
}

BOOL CNewMenuIcons::CreateList(int cx, int cy) {
  m_IconList.DeleteImageList();
  return m_IconList.Create(cx, cy, ILC_COLORDDB | ILC_MASK, 0, 10);
}

BOOL CNewMenuIcons::LoadBitmap(int nWidth, int nHeight, LPCTSTR name, HINSTANCE hInst) {
  HBITMAP b = LoadBitmapResource(name, hInst);
  if (!b) return FALSE;
  m_nColors = ResourceColors(name, hInst);
  BOOL ok = CreateList(nWidth, nHeight) && ImageList_AddMasked(m_IconList, b, m_clrMask) >= 0;
  ::DeleteObject(b);
  return ok;
}

BOOL CNewMenuIcons::LoadToolBar(LPCTSTR name, HINSTANCE hInst) {
  SetResourceName(name);
  m_hResourceInstance = hInst;
  ToolBarData head{};
  std::vector<WORD> ids;
  if (!ReadToolBar(name, hInst, &head, &ids)) return FALSE;
  if (!LoadBitmap(head.wWidth, head.wHeight, name, hInst)) return FALSE;
  m_IdList.RemoveAll();
  for (WORD id : ids)
    if (id) m_IdList.Add(id);
  MakeImages();
  return m_IdList.GetSize() > 0;
}

BOOL CNewMenuIcons::LoadToolBar(WORD* pToolInfo, COLORREF clrMask) {
  if (!pToolInfo) return FALSE;
  m_clrMask = clrMask;
  if (!LoadBitmap(pToolInfo[1], pToolInfo[2], MAKEINTRESOURCEW(pToolInfo[0]), m_hResourceInstance)) return FALSE;
  SetResourceName(MAKEINTRESOURCEW(pToolInfo[0]));
  m_IdList.RemoveAll();
  for (WORD* p = pToolInfo + 3; *p; ++p) m_IdList.Add(*p);
  MakeImages();
  return m_IdList.GetSize() > 0;
}

BOOL CNewMenuIcons::LoadToolBar(HBITMAP hBitmap, CSize size, UINT* pID, COLORREF clrMask) {
  if (!hBitmap || !pID || !*pID) return FALSE;
  m_clrMask = clrMask;
  m_hSourceBitmap = hBitmap;
  HBITMAP copy = CopyBitmap(hBitmap);
  BOOL ok = copy && CreateList(size.cx, size.cy) && ImageList_AddMasked(m_IconList, copy, clrMask) >= 0;
  if (copy) ::DeleteObject(copy);
  if (!ok) return FALSE;
  m_IdList.RemoveAll();
  for (UINT* p = pID; *p; ++p) m_IdList.Add(*p);
  MakeImages();
  return TRUE;
}

BOOL CNewMenuIcons::DoMatch(LPCTSTR name, HINSTANCE hInst) { return SameResource(name, hInst); }

BOOL CNewMenuIcons::DoMatch(WORD* pToolInfo, COLORREF clrMask) {
  if (!pToolInfo || clrMask != m_clrMask || !m_strResourceName.IsEmpty() || m_nResourceId != pToolInfo[0])
    return FALSE;
  INT_PTR i = 0;
  for (WORD* p = pToolInfo + 3; *p; ++p, ++i)
    if (i >= m_IdList.GetSize() || m_IdList[i] != *p) return FALSE;
  return i == m_IdList.GetSize();
}

BOOL CNewMenuIcons::DoMatch(HBITMAP hBitmap, CSize size, UINT* pID) {
  if (!pID || hBitmap != m_hSourceBitmap || GetIconSize() != size) return FALSE;
  INT_PTR i = 0;
  for (UINT* p = pID; *p; ++p, ++i)
    if (i >= m_IdList.GetSize() || m_IdList[i] != *p) return FALSE;
  return i == m_IdList.GetSize();
}

int CNewMenuIcons::AddGloomIcon(HICON hIcon, int nIndex) {
  const int factor = CNewMenu::GetGloomFactor();
  return PutIcon(m_IconList, TransformIcon(hIcon, [&](HBITMAP b) { return DarkenBitmap(b, factor); }), nIndex);
}

int CNewMenuIcons::AddGrayIcon(HICON hIcon, int nIndex) {
  const COLORREF base = GrayBase();
  return PutIcon(m_IconList, TransformIcon(hIcon, [&](HBITMAP b) {
                   CBitmap bmp;
                   bmp.Attach(b);
                   MakeGrayAlphablend(&bmp, 110, base);
                   bmp.Detach();
                   return TRUE;
                 }),
                 nIndex);
}

BOOL CNewMenuIcons::MakeImages() {
  const int n = m_IconList.GetImageCount();
  if (n <= 0) return FALSE;
  int cx = 0, cy = 0;
  GetIconSize(&cx, &cy);
  CImageList old;
  old.Attach(m_IconList.Detach());
  CreateList(cx, cy);
  for (int i = 0; i < n; ++i) {
    HICON icon = old.ExtractIcon(i);
    m_IconList.Add(icon);
    AddGloomIcon(icon);
    AddGrayIcon(icon);
    ::DestroyIcon(icon);
  }
  return TRUE;
}

void CNewMenuIcons::OnSysColorChange() {
  if (m_strResourceName.IsEmpty() && m_nResourceId == 0) return;
  int cx = 0, cy = 0;
  if (!GetIconSize(&cx, &cy)) return;
  LPCWSTR name = m_nResourceId ? MAKEINTRESOURCEW(m_nResourceId) : LPCWSTR(m_strResourceName);
  if (LoadBitmap(cx, cy, name, m_hResourceInstance)) MakeImages();
}

// ---- CNewMenuBitmaps ---------------------------------------------------------------------------------

BOOL CNewMenuBitmaps::FitsSize(int cx, int cy) {
  if (!m_IconList.GetSafeHandle()) return CreateList(cx, cy);
  return GetIconSize() == CSize(cx, cy);
}

int CNewMenuBitmaps::AddTriple(HICON hIcon, int nReplace) {
  const int index = nReplace >= 0 ? nReplace : m_IconList.GetImageCount();
  if (m_IconList.Replace(nReplace, hIcon) < 0) return -1;
  AddGloomIcon(hIcon, nReplace >= 0 ? nReplace + 1 : -1);
  AddGrayIcon(hIcon, nReplace >= 0 ? nReplace + 2 : -1);
  return index;
}

int CNewMenuBitmaps::Add(UINT nID, COLORREF clrTransparent) {
  const int found = FindIndex(nID);
  if (found >= 0) return found;
  HBITMAP b = LoadBitmapResource(MAKEINTRESOURCEW(nID), nullptr);
  if (!b) return -1;
  const CSize sz = BitmapSize(b);
  int index = -1;
  if (FitsSize(sz.cx, sz.cy)) {
    const int first = m_IconList.GetImageCount();
    if (ImageList_AddMasked(m_IconList, b, clrTransparent) >= 0) {
      HICON icon = m_IconList.ExtractIcon(first);
      AddGloomIcon(icon);
      AddGrayIcon(icon);
      ::DestroyIcon(icon);
      m_ColorList.Add(clrTransparent);
      m_IdList.Add(nID);
      index = first;
    }
  }
  ::DeleteObject(b);
  return index;
}

int CNewMenuBitmaps::Add(HICON hIcon, UINT nID) {
  ICONINFO ii{};
  if (!hIcon || !::GetIconInfo(hIcon, &ii)) return -1;
  const CSize sz = BitmapSize(ii.hbmColor ? ii.hbmColor : ii.hbmMask);
  if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
  if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
  if (nID) {
    const int found = FindIndex(nID);
    if (found >= 0) return GetIconSize() == sz ? AddTriple(hIcon, found) : -1;
  }
  if (!FitsSize(sz.cx, sz.cy)) return -1;
  const int index = AddTriple(hIcon, -1);
  if (index < 0) return -1;
  m_ColorList.Add(COLORREF(-1));
  m_IdList.Add(nID);
  return index;
}

int CNewMenuBitmaps::Add(CBitmap* pBitmap, COLORREF clrTransparent) {
  if (!pBitmap || !pBitmap->GetSafeHandle()) return -1;
  const CSize sz = BitmapSize(HBITMAP(pBitmap->GetSafeHandle()));
  if (!FitsSize(sz.cx, sz.cy)) return -1;
  const int first = m_IconList.GetImageCount();
  if (m_IconList.Add(pBitmap, clrTransparent) < 0) return -1;
  HICON icon = m_IconList.ExtractIcon(first);
  AddGloomIcon(icon);
  AddGrayIcon(icon);
  ::DestroyIcon(icon);
  m_ColorList.Add(clrTransparent);
  m_IdList.Add(0);
  return first;
}

void CNewMenuBitmaps::OnSysColorChange() {
  for (INT_PTR i = 0; i < m_IdList.GetSize(); ++i) {
    HICON icon = m_IconList.ExtractIcon(int(i) * 3);
    AddGloomIcon(icon, int(i) * 3 + 1);
    AddGrayIcon(icon, int(i) * 3 + 2);
    ::DestroyIcon(icon);
  }
}

// ---- the menu's icon sources ------------------------------------------------------------------------

namespace {

std::vector<CNewMenuIcons*>& Shared() {
  if (!CNewMenu::m_pSharedMenuIcons) CNewMenu::m_pSharedMenuIcons = new std::vector<CNewMenuIcons*>;
  return *CNewMenu::m_pSharedMenuIcons;
}

// Offers the image to every bitmap list of the shared list, then to a new one.
template <class F>
CNewMenuIcons* FindOrAdd(int& nIndex, COLORREF clrMask, F add, F addNew) {
  for (CNewMenuIcons* icons : Shared()) {
    auto* bitmaps = DYNAMIC_DOWNCAST(CNewMenuBitmaps, icons);
    if (!bitmaps) continue;
    nIndex = add(bitmaps);
    if (nIndex >= 0) return bitmaps;
  }
  auto* fresh = new CNewMenuBitmaps;
  fresh->m_clrMask = clrMask;
  nIndex = addNew(fresh);
  if (nIndex < 0) {
    delete fresh;
    return nullptr;
  }
  Shared().push_back(fresh);
  return fresh;
}

}  // namespace

COLORREF CNewMenu::SetBitmapBackground(COLORREF newColor) {
  const COLORREF old = GetBitmapBackground();
  m_clrBitmapBackground = newColor;
  return old;
}

COLORREF CNewMenu::GetBitmapBackground() const {
  return m_clrBitmapBackground == 0xFF000000 ? ::GetSysColor(COLOR_BTNFACE) : m_clrBitmapBackground;
}

CNewMenuIcons* CNewMenu::GetMenuIcon(int& nIndex, UINT nID, CImageList* pil, int xoffset) {
  nIndex = -1;
  if (!pil || xoffset < 0) return nullptr;
  HICON icon = pil->ExtractIcon(xoffset);
  if (!icon) return nullptr;
  auto add = [&](CNewMenuBitmaps* b) { return b->Add(icon, nID); };
  CNewMenuIcons* r = FindOrAdd<std::function<int(CNewMenuBitmaps*)>>(nIndex, GetBitmapBackground(), add, add);
  ::DestroyIcon(icon);
  return r;
}

CNewMenuIcons* CNewMenu::GetMenuIcon(int& nIndex, int nID) {
  nIndex = -1;
  const COLORREF clr = GetBitmapBackground();
  auto byId = [&](CNewMenuBitmaps* b) { return b->Add(UINT(nID), clr); };
  auto add = [&](CNewMenuBitmaps* b) {
    return m_bIconsAsIcons ? b->Add(reinterpret_cast<HICON>(static_cast<INT_PTR>(nID)), 0) : byId(b);
  };
  return FindOrAdd<std::function<int(CNewMenuBitmaps*)>>(nIndex, clr, add, byId);
}

CNewMenuIcons* CNewMenu::GetMenuIcon(int& nIndex, CBitmap* pBmp) {
  nIndex = -1;
  if (!pBmp || !pBmp->GetSafeHandle()) return nullptr;
  const COLORREF clr = GetBitmapBackground();
  auto add = [&](CNewMenuBitmaps* b) { return b->Add(pBmp, clr); };
  return FindOrAdd<std::function<int(CNewMenuBitmaps*)>>(nIndex, clr, add, add);
}

CNewMenuIcons* CNewMenu::GetToolbarIcons(UINT nToolBar, HMODULE hInst) {
  LPCWSTR name = MAKEINTRESOURCEW(nToolBar);
  for (CNewMenuIcons* icons : Shared())
    if (icons->DoMatch(name, hInst)) return icons;
  auto* icons = new CNewMenuIcons;
  icons->m_clrMask = GetBitmapBackground();
  if (!icons->LoadToolBar(name, hInst)) {
    delete icons;
    return nullptr;
  }
  Shared().push_back(icons);
  return icons;
}

BOOL CNewMenu::LoadFromToolBar(UINT nID, UINT nToolBar, int& xoffset) {
  return ToolBarImageOfCommand(nID, nToolBar, xoffset);
}

HBITMAP CNewMenu::LoadSysColorBitmap(int nResourceId) {
  LPCWSTR name = MAKEINTRESOURCEW(nResourceId);
  if (ResourceColors(name, nullptr) != 16) return nullptr;
  HBITMAP b = LoadBitmapResource(name, nullptr);
  if (!b) return nullptr;
  // the class library's system colours of 16-colour button pictures
  const struct {
    COLORREF from;
    int to;
  } map[] = {{RGB(0, 0, 0), COLOR_BTNTEXT},
             {RGB(128, 128, 128), COLOR_BTNSHADOW},
             {RGB(192, 192, 192), COLOR_BTNFACE},
             {RGB(255, 255, 255), COLOR_BTNHIGHLIGHT}};
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, b);
  const CSize sz = BitmapSize(b);
  for (int y = 0; y < sz.cy; ++y)
    for (int x = 0; x < sz.cx; ++x) {
      const COLORREF c = dc.GetPixel(x, y);
      for (const auto& m : map)
        if (c == m.from) {
          dc.SetPixel(x, y, ::GetSysColor(m.to));
          break;
        }
    }
  ::SelectObject(dc, old);
  return b;
}

BOOL CNewMenu::AddBitmapToImageList(CImageList* pList, UINT nResourceID) {
  if (!pList) return FALSE;
  if (m_bIconsAsIcons) {
    pList->Add(reinterpret_cast<HICON>(static_cast<ULONG_PTR>(nResourceID)));
    return TRUE;
  }
  HBITMAP b = LoadSysColorBitmap(int(nResourceID));
  if (!b) b = LoadBitmapResource(MAKEINTRESOURCEW(nResourceID), nullptr);
  if (!b) return FALSE;
  const BOOL ok = ImageList_AddMasked(*pList, b, GetBitmapBackground()) >= 0;
  ::DeleteObject(b);
  return ok;
}

void CNewMenu::LoadCheckmarkBitmap(int unselect, int select) {
  if (unselect <= 0 || select <= 0) return;
  m_nCheckmarkSelectedBmp = select;
  m_nCheckmarkNormalBmp = unselect;
  LoadCheckmarkList(m_pCheckmarkImages, m_bCheckmarkImagesShared, m_nIconX, m_nIconY, UINT(unselect), UINT(select),
                    [this](CImageList* pList, UINT nId) { return AddBitmapToImageList(pList, nId); });
}

void CNewMenu::ColorBitmap(CDC* pDC, CBitmap& bmp, CSize size, COLORREF fill, COLORREF border, int hatchstyle) {
  if (!pDC) return;
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  bmp.DeleteObject();
  bmp.CreateCompatibleBitmap(pDC, size.cx, size.cy);
  CBitmap* oldBmp = mem.SelectObject(&bmp);
  FramedRect(mem, 0, 0, size.cx, size.cy, fill, border, hatchstyle);
  mem.SelectObject(oldBmp);
}
