// The menu with tool-bar pictures and a side banner.
#include "MenuEx.h"

#include <vector>

namespace {

const COLORREF kGray = RGB(0x7F, 0x7F, 0x7F);
const COLORREF kWhite = RGB(255, 255, 255);
const UINT kTextFormat = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS;

CSize BitmapSize(HBITMAP h) {
  BITMAP bm{};
  if (!h || !::GetObjectW(h, sizeof bm, &bm)) return CSize(0, 0);
  return CSize(bm.bmWidth, bm.bmHeight);
}

}  // namespace

CMenuEx::CMenuEx()
    : m_clrBack(::GetSysColor(COLOR_MENU)),
      m_clrHighlightText(::GetSysColor(COLOR_HIGHLIGHTTEXT)),
      m_clrText(::GetSysColor(COLOR_MENUTEXT)) {}

CMenuEx::~CMenuEx() {
  m_ImageList.DeleteImageList();
  while (!m_ItemList.IsEmpty()) delete m_ItemList.RemoveHead();
  if (m_bBanner) m_bmpBanner.DeleteObject();
}

int CMenuEx::GetImageFromToolBar(UINT uToolBar, CToolBar* pToolBar, COLORREF crMask) {
  if (!pToolBar || !pToolBar->GetSafeHwnd()) return 0;
  LPCWSTR name = MAKEINTRESOURCEW(uToolBar);
  HBITMAP h = ::LoadBitmapW(AfxFindResourceHandle(name, RT_BITMAP), name);
  const CSize size = BitmapSize(h);
  if (h) ::DeleteObject(h);
  int commands = 0;
  const int n = pToolBar->GetToolBarCtrl().GetButtonCount();
  for (int i = 0; i < n; ++i)
    if (pToolBar->GetItemID(i) != 0) ++commands;
  m_nImageWidth = commands ? size.cx / commands : 0;
  m_nImageHeight = size.cy;
  m_ImageList.DeleteImageList();
  if (m_nImageWidth > 0 && m_nImageHeight > 0) m_ImageList.Create(uToolBar, m_nImageWidth, m_nImageHeight, crMask);
  return commands;
}

void CMenuEx::ChangeStyle(CMenu* pMenu, CToolBar* pToolBar, BOOL bIsMainMenu) {
  if (!pMenu || !::IsMenu(pMenu->m_hMenu)) return;
  const bool toolBar = pToolBar && pToolBar->GetSafeHwnd();
  int running = 0;
  for (int i = int(pMenu->GetMenuItemCount()) - 1; i >= 0; --i) {
    auto* item = new tagMENUITEM;
    item->m_nCommandId = pMenu->GetMenuItemID(i);
    item->m_nBannerOffset = bIsMainMenu ? running : -1;
    HMENU sub = ::GetSubMenu(pMenu->m_hMenu, i);
    if (item->m_nCommandId != 0) {
      pMenu->GetMenuString(UINT(i), item->m_strText, MF_BYPOSITION);
      if (toolBar) {
        const int n = pToolBar->GetToolBarCtrl().GetButtonCount();
        for (int b = 0; b < n; ++b) {
          UINT id = 0, style = 0;
          int image = -1;
          pToolBar->GetButtonInfo(b, id, style, image);
          if (id && id == item->m_nCommandId) {
            item->m_nImageIndex = image;
            break;
          }
        }
      }
      if (bIsMainMenu) running += m_nImageHeight + 4;
      if (sub) ChangeStyle(CMenu::FromHandle(sub), pToolBar, FALSE);
    } else if (bIsMainMenu) {
      running += m_nSeparatorHeight;
    }
    // a pop-up item keeps its sub-menu, every item its check and gray state
    const UINT keep = ::GetMenuState(pMenu->m_hMenu, UINT(i), MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
    if (sub)
      pMenu->ModifyMenu(UINT(i), MF_BYPOSITION | MF_OWNERDRAW | MF_POPUP | keep, reinterpret_cast<UINT_PTR>(sub),
                        reinterpret_cast<LPCTSTR>(item));
    else
      pMenu->ModifyMenu(UINT(i), MF_BYPOSITION | MF_OWNERDRAW | keep, item->m_nCommandId, reinterpret_cast<LPCTSTR>(item));
    m_ItemList.AddTail(item);
  }
}

void CMenuEx::InitMenu(CMenu* pMenu, UINT uToolBar, CToolBar* pToolBar) {
  if (m_bInitialised || !pMenu) return;
  GetImageFromToolBar(uToolBar, pToolBar, RGB(192, 192, 192));
  const int n = int(pMenu->GetMenuItemCount());
  for (int i = 0; i < n; ++i)
    if (HMENU sub = ::GetSubMenu(pMenu->m_hMenu, i)) ChangeStyle(CMenu::FromHandle(sub), pToolBar, TRUE);
  m_bInitialised = TRUE;
}

void CMenuEx::InitPopupMenu(CMenu* pPopupMenu, UINT uToolBar, CToolBar* pToolBar) {
  if (m_bInitialised || !pPopupMenu) return;
  GetImageFromToolBar(uToolBar, pToolBar, RGB(192, 192, 192));
  ChangeStyle(pPopupMenu, pToolBar, FALSE);
  m_bInitialised = TRUE;
}

void CMenuEx::SetImageLeft(UINT idBmpLeft) {
  LPCWSTR name = MAKEINTRESOURCEW(idBmpLeft);
  HBITMAP h = ::LoadBitmapW(AfxFindResourceHandle(name, RT_BITMAP), name);
  if (!h) return;
  if (m_bBanner) m_bmpBanner.DeleteObject();
  m_bmpBanner.Attach(h);
  const CSize size = BitmapSize(h);
  m_nBannerWidth = size.cx;
  m_nBannerHeight = size.cy;
  m_bBanner = TRUE;
}

void CMenuEx::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  if (!lpMIS || !lpMIS->itemData) return;
  auto* item = reinterpret_cast<tagMENUITEM*>(lpMIS->itemData);
  if (item->m_nCommandId == 0) {
    lpMIS->itemWidth = 0;
    lpMIS->itemHeight = UINT(m_nSeparatorHeight);
    return;
  }
  CWnd* wnd = AfxGetMainWnd();
  if (!wnd) wnd = CWnd::GetDesktopWindow();
  CSize text(0, 0);
  if (CDC* dc = wnd ? wnd->GetDC() : nullptr) {
    text = dc->GetTextExtent(item->m_strText);
    wnd->ReleaseDC(dc);
  }
  lpMIS->itemWidth = UINT(m_nImageWidth + text.cx + 4);
  lpMIS->itemHeight = UINT(m_nImageHeight + 4);
}

void CMenuEx::DrawImageLeft(CDC* pDC, CRect& rect, tagMENUITEM* lpItem) {
  if (!m_bBanner || lpItem->m_nBannerOffset == -1) return;
  int row = m_nBannerHeight - rect.Height() - lpItem->m_nBannerOffset;
  if (m_nBannerHeight < lpItem->m_nBannerOffset + rect.Height()) row = 0;
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap* old = mem.SelectObject(&m_bmpBanner);
  pDC->BitBlt(rect.left, rect.top, m_nBannerWidth, rect.Height(), &mem, 0, row, SRCCOPY);
  mem.SelectObject(old);
  rect.left += m_nBannerWidth + 1;
}

void CMenuEx::GrayStringW(CDC* pDC, const CString& str, CRect rect) {
  const COLORREF old = pDC->SetTextColor(kWhite);
  CRect moved = rect;
  moved.OffsetRect(1, 1);
  pDC->DrawText(str, &moved, kTextFormat);
  pDC->SetTextColor(kGray);
  pDC->DrawText(str, &rect, kTextFormat);
  pDC->SetTextColor(old);
}

void CMenuEx::DrawMenuItemImage(CDC* pDC, CRect& rect, BOOL bSelected, BOOL bChecked, BOOL bGrayed, BOOL bHasImage,
                                tagMENUITEM* lpItem) {
  CRect box(rect.left, rect.top, rect.left + m_nImageWidth + 4, rect.top + m_nImageHeight + 4);
  if (bChecked) {
    if (bGrayed) {
      GrayStringW(pDC, u"√", box);
    } else {
      if (bSelected) pDC->Draw3dRect(&box, kWhite, kGray);
      box.DeflateRect(2, 2);
      const COLORREF old = pDC->SetTextColor(m_clrText);
      pDC->DrawText(u"√", &box, kTextFormat);
      pDC->SetTextColor(old);
    }
    rect.left += m_nImageWidth + 6;
  } else if (bHasImage) {
    if (bSelected && !bGrayed) pDC->Draw3dRect(&box, kWhite, kGray);
    const CPoint at(rect.left + 2, rect.top + 2);
    if (bGrayed)
      ImageList_DrawEx(m_ImageList.GetSafeHandle(), lpItem->m_nImageIndex, pDC->GetSafeHdc(), at.x, at.y, 0, 0,
                       CLR_NONE, ::GetSysColor(COLOR_HIGHLIGHT), ILD_TRANSPARENT | ILD_BLEND50);
    else
      m_ImageList.Draw(pDC, lpItem->m_nImageIndex, at, ILD_TRANSPARENT);
    rect.left += m_nImageWidth + 6;
  }
}

void CMenuEx::TextMenu(CDC* pDC, CRect& rect, CRect rcText, BOOL bSelected, BOOL bGrayed, tagMENUITEM* lpItem) {
  if (bSelected) pDC->Draw3dRect(&rect, kGray, kWhite);
  if (bGrayed)
    GrayStringW(pDC, lpItem->m_strText, rcText);
  else
    pDC->DrawText(lpItem->m_strText, &rcText, kTextFormat);
}

void CMenuEx::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (!lpDIS || !lpDIS->itemData) return;
  auto* item = reinterpret_cast<tagMENUITEM*>(lpDIS->itemData);
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CRect rect(lpDIS->rcItem);
  const BOOL selected = (lpDIS->itemState & ODS_SELECTED) != 0;
  const BOOL checked = (lpDIS->itemState & ODS_CHECKED) != 0;
  const BOOL grayed = (lpDIS->itemState & ODS_GRAYED) != 0;
  const COLORREF oldText = pDC->SetTextColor(selected ? m_clrHighlightText : m_clrText);
  pDC->FillSolidRect(&rect, m_clrBack);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  DrawImageLeft(pDC, rect, item);
  if (item->m_nCommandId == 0) {
    const int mid = (rect.top + rect.bottom) / 2;
    pDC->Draw3dRect(rect.left + 2, mid - 1, rect.Width() - 4, 2, RGB(0x40, 0x00, 0x80), kWhite);
  } else {
    CRect text(rect.left + m_nImageWidth + 6, rect.top, rect.right, rect.bottom);
    text.DeflateRect(2, 2);
    const BOOL hasImage = item->m_nImageIndex >= 0 && m_ImageList.GetSafeHandle() != nullptr;
    DrawMenuItemImage(pDC, rect, selected, checked, grayed, hasImage, item);
    TextMenu(pDC, rect, text, selected, grayed, item);
  }
  pDC->SetBkMode(oldMode);
  pDC->SetTextColor(oldText);
}
