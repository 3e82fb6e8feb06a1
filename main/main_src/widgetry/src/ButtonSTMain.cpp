#include "ButtonSTMain.h"

#include "ButtonFace.h"
#include "NewMenu.h"
#include "WebLink.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CButtonSTMain, CButton)
ON_WM_SETCURSOR()
ON_WM_KILLFOCUS()
ON_WM_MOUSEMOVE()
ON_WM_SYSCOLORCHANGE()
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
ON_WM_ACTIVATE()
ON_WM_ENABLE()
ON_WM_CANCELMODE()
ON_WM_GETDLGCODE()
ON_WM_CTLCOLOR_REFLECT()
ON_WM_MENUCHAR()
ON_WM_MEASUREITEM()
ON_WM_MOUSELEAVE()
ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
ON_MESSAGE(BM_SETCHECK, OnSetCheck)
ON_MESSAGE(BM_GETCHECK, OnGetCheck)
END_MESSAGE_MAP()

CButtonSTMain::CButtonSTMain() { SetDefaultColors(FALSE); }

CButtonSTMain::~CButtonSTMain() {
  if (m_dcBk.GetSafeHdc() && m_pbmpOldBk) m_dcBk.SelectObject(m_pbmpOldBk);
  FreeResources();
  if (m_hBkBitmap4) ::DeleteObject(m_hBkBitmap4);
  if (m_hBkBitmap2) ::DeleteObject(m_hBkBitmap2);
  if (m_hCursor && m_bOwnCursor) ::DestroyCursor(m_hCursor);
  if (m_pMenu) {
    m_pMenu->DestroyMenu();
    delete m_pMenu;
  }
}

LRESULT CButtonSTMain::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // a quick second click is a second press
  if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
  return CButton::WindowProc(message, wParam, lParam);
}

void CButtonSTMain::PreSubclassWindow() {
  const UINT style = GetButtonStyle();
  m_bIsCheckBox = (style & 0x2) != 0;
  m_bIsDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  ModifyStyle(0x1F, BS_OWNERDRAW, SWP_FRAMECHANGED);
  CButton::PreSubclassWindow();
}

BOOL CButtonSTMain::PreTranslateMessage(MSG* pMsg) {
  if (::IsWindow(m_ToolTip.m_hWnd)) m_ToolTip.RelayEvent(pMsg);
  return CButton::PreTranslateMessage(pMsg);
}

LRESULT CButtonSTMain::OnSetStyle(WPARAM wParam, LPARAM lParam) {
  const UINT type = static_cast<UINT>(wParam) & BS_TYPEMASK;
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) m_bIsDefault = type == BS_DEFPUSHBUTTON;
  return DefWindowProc(BM_SETSTYLE, (wParam & ~static_cast<WPARAM>(0x14)) | 0x0B, lParam);
}

LRESULT CButtonSTMain::OnSetCheck(WPARAM wParam, LPARAM) {
  if (!m_bIsCheckBox) return 0;
  m_nCheck = wParam == BST_CHECKED || wParam == BST_INDETERMINATE ? 1 : 0;
  Redraw();
  return 0;
}

LRESULT CButtonSTMain::OnGetCheck(WPARAM, LPARAM) { return m_nCheck; }

void CButtonSTMain::SetCheck(int nCheck, BOOL bRepaint) {
  if (!m_bIsCheckBox) return;
  m_nCheck = nCheck ? 1 : 0;
  if (bRepaint) Redraw();
}

// ---- settings -----------------------------------------------------------------------------------

void CButtonSTMain::FreeResources(BOOL) {
  for (T_Icon& icon : m_csIcons) {
    if (icon.hIcon) ::DestroyIcon(icon.hIcon);
    icon = T_Icon{};
  }
  for (T_Bitmap& bm : m_csBitmaps) {
    if (bm.hBitmap) ::DeleteObject(bm.hBitmap);
    if (bm.hMask) ::DeleteObject(bm.hMask);
    bm = T_Bitmap{};
  }
}

unsigned long CButtonSTMain::SetIcon(int nIconIn, int nIconOut) {
  HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCEW(nIconIn), RT_GROUP_ICON);
  HICON in = nIconIn ? static_cast<HICON>(::LoadImageW(inst, MAKEINTRESOURCEW(nIconIn), IMAGE_ICON, 0, 0, 0)) : nullptr;
  HICON out = nullptr;
  if (nIconOut == -2)
    out = reinterpret_cast<HICON>(static_cast<INT_PTR>(-2));
  else if (nIconOut)
    out = static_cast<HICON>(::LoadImageW(inst, MAKEINTRESOURCEW(nIconOut), IMAGE_ICON, 0, 0, 0));
  return SetIcon(in, out);
}

unsigned long CButtonSTMain::SetIcon(HICON hIconIn, HICON hIconOut) {
  FreeResources();
  if (hIconIn) {
    ICONINFO info{};
    if (!::GetIconInfo(hIconIn, &info)) {
      FreeResources();
      return BTNST_INVALIDRESOURCE;
    }
    m_csIcons[0] = {hIconIn, info.xHotspot * 2, info.yHotspot * 2};
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
    if (hIconOut == reinterpret_cast<HICON>(static_cast<INT_PTR>(-2))) hIconOut = CreateGrayscaleIcon(hIconIn);
    if (hIconOut) {
      ICONINFO outInfo{};
      if (!::GetIconInfo(hIconOut, &outInfo)) {
        FreeResources();
        return BTNST_INVALIDRESOURCE;
      }
      m_csIcons[1] = {hIconOut, outInfo.xHotspot * 2, outInfo.yHotspot * 2};
      if (outInfo.hbmColor) ::DeleteObject(outInfo.hbmColor);
      if (outInfo.hbmMask) ::DeleteObject(outInfo.hbmMask);
    }
  }
  Redraw();
  return BTNST_OK;
}

HICON CButtonSTMain::CreateGrayscaleIcon(HICON hIcon) {
  ICONINFO info{};
  if (!hIcon || !::GetIconInfo(hIcon, &info)) return nullptr;
  const int w = static_cast<int>(info.xHotspot * 2), h = static_cast<int>(info.yHotspot * 2);
  CDC src, dst;
  src.CreateCompatibleDC(nullptr);
  dst.CreateCompatibleDC(nullptr);
  CClientDC screen(nullptr);
  HBITMAP grey = ::CreateCompatibleBitmap(screen.GetSafeHdc(), w, h);
  HGDIOBJ o1 = ::SelectObject(src.GetSafeHdc(), info.hbmColor);
  HGDIOBJ o2 = ::SelectObject(dst.GetSafeHdc(), grey);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF c = src.GetPixel(x, y);
      if ((c & 0xFFFFFF) == 0) {
        dst.SetPixelV(x, y, 0);
        continue;
      }
      const int lum = static_cast<int>(0.299 * GetRValue(c) + 0.587 * GetGValue(c) + 0.114 * GetBValue(c));
      dst.SetPixelV(x, y, RGB(lum, lum, lum));
    }
  ::SelectObject(src.GetSafeHdc(), o1);
  ::SelectObject(dst.GetSafeHdc(), o2);
  ICONINFO out = info;
  out.hbmColor = grey;
  HICON result = ::CreateIconIndirect(&out);
  ::DeleteObject(grey);
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  return result;
}

HBITMAP CButtonSTMain::CreateBitmapMask(HBITMAP hSourceBitmap, DWORD dwWidth, DWORD dwHeight, COLORREF crTransColor) {
  HBITMAP mask = ::CreateBitmap(static_cast<int>(dwWidth), static_cast<int>(dwHeight), 1, 1, nullptr);
  if (!mask) return nullptr;
  CDC src, dst;
  src.CreateCompatibleDC(nullptr);
  dst.CreateCompatibleDC(nullptr);
  HGDIOBJ o1 = ::SelectObject(src.GetSafeHdc(), hSourceBitmap);
  HGDIOBJ o2 = ::SelectObject(dst.GetSafeHdc(), mask);
  for (int y = 0; y < static_cast<int>(dwHeight); ++y)
    for (int x = 0; x < static_cast<int>(dwWidth); ++x) {
      const bool transparent = (src.GetPixel(x, y) & 0xFFFFFF) == (crTransColor & 0xFFFFFF);
      dst.SetPixelV(x, y, transparent ? RGB(255, 255, 255) : RGB(0, 0, 0));
      if (transparent) src.SetPixelV(x, y, 0);
    }
  ::SelectObject(src.GetSafeHdc(), o1);
  ::SelectObject(dst.GetSafeHdc(), o2);
  return mask;
}

unsigned long CButtonSTMain::SetBitmaps(int nBitmapIn, COLORREF crTransColorIn, int nBitmapOut,
                                        COLORREF crTransColorOut) {
  HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCEW(nBitmapIn), RT_BITMAP);
  HBITMAP in = nBitmapIn ? ::LoadBitmapW(inst, MAKEINTRESOURCEW(nBitmapIn)) : nullptr;
  HBITMAP out = nBitmapOut ? ::LoadBitmapW(inst, MAKEINTRESOURCEW(nBitmapOut)) : nullptr;
  if ((nBitmapIn && !in) || (nBitmapOut && !out)) {
    if (in) ::DeleteObject(in);
    if (out) ::DeleteObject(out);
    FreeResources();
    return BTNST_INVALIDRESOURCE;
  }
  return SetBitmaps(in, crTransColorIn, out, crTransColorOut);
}

unsigned long CButtonSTMain::SetBitmaps(HBITMAP hBitmapIn, COLORREF crTransColorIn, HBITMAP hBitmapOut,
                                        COLORREF crTransColorOut) {
  FreeResources();
  HBITMAP in[2] = {hBitmapIn, hBitmapOut};
  const COLORREF trans[2] = {crTransColorIn, crTransColorOut};
  for (int i = 0; i < 2; ++i) {
    if (!in[i]) continue;
    BITMAP bm{};
    if (!::GetObjectW(in[i], sizeof(bm), &bm)) {
      FreeResources();
      return BTNST_INVALIDRESOURCE;
    }
    T_Bitmap& slot = m_csBitmaps[i];
    slot.hBitmap = in[i];
    slot.dwWidth = static_cast<DWORD>(bm.bmWidth);
    slot.dwHeight = static_cast<DWORD>(bm.bmHeight);
    slot.crTransparent = trans[i];
    slot.hMask = CreateBitmapMask(in[i], slot.dwWidth, slot.dwHeight, trans[i]);
    if (!slot.hMask) {
      FreeResources();
      return BTNST_FAILEDMASK;
    }
  }
  Redraw();
  return BTNST_OK;
}

BOOL CButtonSTMain::SetBkBitmap(UINT nBitmapId, int nFrames) {
  if (nFrames != 4 && nFrames != 2) return 0;
  HBITMAP bmp = ::LoadBitmapW(AfxFindResourceHandle(MAKEINTRESOURCEW(nBitmapId), RT_BITMAP), MAKEINTRESOURCEW(nBitmapId));
  if (!bmp) return 0;
  BITMAP bm{};
  ::GetObjectW(bmp, sizeof(bm), &bm);
  HBITMAP& slot = nFrames == 4 ? m_hBkBitmap4 : m_hBkBitmap2;
  if (slot) ::DeleteObject(slot);
  slot = bmp;
  (nFrames == 4 ? m_sizeBk4 : m_sizeBk2) = CSize(bm.bmWidth, bm.bmHeight);
  m_nBkFrames = nFrames;
  Redraw();
  return 1;
}

void CButtonSTMain::SetFlat(BOOL bFlat, BOOL bRepaint) {
  m_bIsFlat = bFlat;
  if (bRepaint) Redraw();
}

unsigned long CButtonSTMain::SetAlign(int nAlign, BOOL bRepaint) {
  if (nAlign < 0 || nAlign > ST_ALIGN_HORIZ_RIGHT) return BTNST_INVALIDALIGN;
  m_byAlign = nAlign;
  if (bRepaint) Redraw();
  return BTNST_OK;
}

void CButtonSTMain::DrawBorder(BOOL bDrawBorder, BOOL bRepaint) {
  m_bDrawBorder = bDrawBorder;
  if (bRepaint) Redraw();
}

void CButtonSTMain::DrawFlatFocus(BOOL bDrawFlatFocus, BOOL bRepaint) {
  m_bDrawFlatFocus = bDrawFlatFocus;
  if (bRepaint) Redraw();
}

void CButtonSTMain::SetShowText(BOOL bShow) {
  m_bShowText = bShow;
  Redraw();
}

void CButtonSTMain::DrawTransparent(BOOL bRepaint) {
  m_bDrawTransparent = TRUE;
  DropBkCopy();
  if (bRepaint) Redraw();
}

void CButtonSTMain::DropBkCopy() { DropParentBk(m_dcBk, m_bmpBk, m_pbmpOldBk); }

unsigned long CButtonSTMain::SetColor(BYTE byColorIndex, COLORREF crColor, BOOL bRepaint) {
  if (byColorIndex >= BTNST_MAX_COLORS) return BTNST_INVALIDINDEX;
  m_crColors[byColorIndex] = crColor;
  if (bRepaint) Redraw();
  return BTNST_OK;
}

unsigned long CButtonSTMain::GetColor(BYTE byColorIndex, COLORREF* crpColor) const {
  if (byColorIndex >= BTNST_MAX_COLORS) return BTNST_INVALIDINDEX;
  if (crpColor) *crpColor = m_crColors[byColorIndex];
  return BTNST_OK;
}

unsigned long CButtonSTMain::OffsetColor(BYTE byColorIndex, short shOffset, BOOL bRepaint) {
  if (byColorIndex >= BTNST_MAX_COLORS) return BTNST_INVALIDINDEX;
  if (shOffset < -255 || shOffset > 255) return BTNST_BADPARAM;
  const COLORREF c = m_crColors[byColorIndex];
  const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  int offset = shOffset;
  if (offset > 0) offset = std::min({offset, 255 - r, 255 - g, 255 - b});
  if (offset < 0) offset = std::max({offset, -r, -g, -b});
  m_crColors[byColorIndex] = RGB(r + offset, g + offset, b + offset);
  if (bRepaint) Redraw();
  return BTNST_OK;
}

unsigned long CButtonSTMain::SetDefaultColors(BOOL bRepaint) {
  for (int i = 0; i < BTNST_MAX_COLORS; ++i)
    m_crColors[i] = ::GetSysColor(i % 2 == 0 ? COLOR_BTNFACE : COLOR_BTNTEXT);
  if (bRepaint) Redraw();
  return BTNST_OK;
}

unsigned long CButtonSTMain::SetBtnCursor(int nCursorId, BOOL bRepaint) {
  if (m_hCursor && m_bOwnCursor) ::DestroyCursor(m_hCursor);
  m_hCursor = nullptr;
  m_bOwnCursor = false;
  if (nCursorId) {
    HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCEW(nCursorId), RT_GROUP_CURSOR);
    m_hCursor = static_cast<HCURSOR>(::LoadImageW(inst, MAKEINTRESOURCEW(nCursorId), IMAGE_CURSOR, 0, 0, 0));
    if (!m_hCursor) return BTNST_INVALIDRESOURCE;
    m_bOwnCursor = true;
  }
  if (bRepaint) Redraw();
  return BTNST_OK;
}

void CButtonSTMain::InitToolTip() {
  if (::IsWindow(m_ToolTip.m_hWnd)) return;
  m_ToolTip.Create(this);
  m_ToolTip.Activate(FALSE);
  m_ToolTip.SetMaxTipWidth(400);
}

void CButtonSTMain::SetTooltipText(int nText, BOOL bActivate) {
  WCHAR buffer[1024] = {};
  const UINT id = static_cast<UINT>(nText);
  HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCEW((id >> 4) + 1), RT_STRING);
  if (::LoadStringW(inst, id, buffer, 1024) <= 0) return;
  SetTooltipText(buffer, bActivate);
}

void CButtonSTMain::SetTooltipText(LPCTSTR lpszText, BOOL bActivate) {
  if (!lpszText || !::IsWindow(m_hWnd)) return;
  InitToolTip();
  if (m_ToolTip.GetToolCount() == 0) {
    CRect rc;
    GetClientRect(&rc);
    m_ToolTip.AddTool(this, lpszText, &rc, 1);
  }
  m_ToolTip.UpdateTipText(lpszText, this, 1);
  m_ToolTip.Activate(bActivate);
}

void CButtonSTMain::ActivateTooltip(BOOL bEnable) {
  if (::IsWindow(m_ToolTip.m_hWnd) && m_ToolTip.GetToolCount() > 0) m_ToolTip.Activate(bEnable);
}

unsigned long CButtonSTMain::SetURL(LPCTSTR lpszURL) {
  std::fill(std::begin(m_szURL), std::end(m_szURL), u'\0');
  if (lpszURL)
    for (int i = 0; i < kUrlSize - 1 && lpszURL[i]; ++i) m_szURL[i] = lpszURL[i];
  return BTNST_OK;
}

unsigned long CButtonSTMain::SetMenu(UINT nMenu, HWND hParentWnd, BOOL bXPStyle, UINT nToolbarID, CSize sizeToolbarIcon,
                                     COLORREF crToolbarBk, BOOL bRepaint) {
  if (m_pMenu) {
    m_pMenu->DestroyMenu();
    delete m_pMenu;
    m_pMenu = nullptr;
  }
  m_hParentWndMenu = nullptr;
  if (nMenu) {
    CNewMenu::SetMenuDrawMode(static_cast<UINT>(bXPStyle));
    m_pMenu = new CNewMenu;
    if (!m_pMenu->LoadMenu(static_cast<int>(nMenu))) {
      delete m_pMenu;
      m_pMenu = nullptr;
      return BTNST_INVALIDRESOURCE;
    }
    if (nToolbarID) {
      m_pMenu->SetIconSize(sizeToolbarIcon.cx, sizeToolbarIcon.cy);
      m_pMenu->SetBitmapBackground(crToolbarBk);
    }
    if (nToolbarID && !m_pMenu->LoadToolBar(nToolbarID)) {
      m_pMenu->DestroyMenu();
      delete m_pMenu;
      m_pMenu = nullptr;
      return BTNST_INVALIDRESOURCE;
    }
    m_hParentWndMenu = hParentWnd;
  }
  if (bRepaint) Redraw();
  return BTNST_OK;
}

void CButtonSTMain::SetEnable(BOOL bEnable) {
  m_bIsDisabled = !bEnable;
  EnableWindow(bEnable);
  Redraw();
}

// ---- messages -------------------------------------------------------------------------------------

BOOL CButtonSTMain::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (m_hCursor) {
    ::SetCursor(m_hCursor);
    return TRUE;
  }
  return CButton::OnSetCursor(pWnd, nHitTest, message);
}

void CButtonSTMain::CancelHover() {
  if (m_bIsFlat && m_bMouseOnButton) {
    m_bMouseOnButton = FALSE;
    if (::IsWindow(m_hWnd)) Invalidate(TRUE);
  }
}

void CButtonSTMain::OnKillFocus(CWnd* pNewWnd) {
  CButton::OnKillFocus(pNewWnd);
  CancelHover();
}

void CButtonSTMain::OnMouseMove(UINT nFlags, CPoint point) {
  CButton::OnMouseMove(nFlags, point);
  if (!m_bIsFlat || ((nFlags & MK_LBUTTON) && !m_bMouseOnButton)) return;
  CPoint screen = point;
  ClientToScreen(&screen);
  const HWND under = ::WindowFromPoint(screen);
  if (under == m_hWnd && (m_bAlwaysTrack || ::GetActiveWindow())) {
    if (!m_bMouseOnButton) {
      m_bMouseOnButton = TRUE;
      Invalidate();
      TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
      ::TrackMouseEvent(&tme);
    }
  } else {
    CancelHover();
  }
}

void CButtonSTMain::OnMouseLeave() { CancelHover(); }

void CButtonSTMain::OnSysColorChange() {
  CButton::OnSysColorChange();
  DropBkCopy();
}

BOOL CButtonSTMain::OnClicked() {
  SetFocus();
  if (m_bIsCheckBox) {
    m_nCheck = !m_nCheck;
    Invalidate();
  } else if (m_pMenu) {
    CMenu* popup = m_pMenu->GetSubMenu(0);
    if (popup) {
      m_bMenuDisplayed = TRUE;
      Invalidate();
      UpdateWindow();
      CRect rc;
      GetWindowRect(&rc);
      const UINT cmd = static_cast<UINT>(popup->TrackPopupMenu(
          TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD, rc.left, rc.bottom, this));
      m_bMenuDisplayed = FALSE;
      Invalidate();
      if (cmd && ::IsWindow(m_hParentWndMenu)) ::PostMessageW(m_hParentWndMenu, WM_COMMAND, MAKEWPARAM(cmd, 0), 0);
    }
  } else if (m_szURL[0]) {
    OpenWebLink(m_szURL, SW_SHOWMAXIMIZED, true);
  }
  return FALSE;  // the parent hears of the click too
}

void CButtonSTMain::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CButton::OnActivate(nState, pWndOther, bMinimized);
  if (nState == WA_INACTIVE) CancelHover();
}

void CButtonSTMain::OnEnable(BOOL bEnable) {
  CButton::OnEnable(bEnable);
  if (!bEnable) {
    if (HWND parent = ::GetParent(m_hWnd)) {
      HWND next = ::GetNextDlgTabItem(parent, m_hWnd, FALSE);
      ::SetFocus(next ? next : parent);
    }
    CancelHover();
  }
}

void CButtonSTMain::OnCancelMode() {
  CButton::OnCancelMode();
  CancelHover();
}

UINT CButtonSTMain::OnGetDlgCode() {
  UINT code = CButton::OnGetDlgCode();
  code |= m_bIsDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON;
  return code;
}

HBRUSH CButtonSTMain::CtlColor(CDC*, UINT) { return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)); }

LRESULT CButtonSTMain::OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu) {
  if (pMenu && m_pMenu)
    return CNewMenu::FindKeyboardShortcut(nChar, nFlags, pMenu);
  return CButton::OnMenuChar(nChar, nFlags, pMenu);
}

void CButtonSTMain::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMIS) {
  if (lpMIS && lpMIS->CtlType == ODT_MENU && m_pMenu) {
    m_pMenu->MeasureItem(lpMIS);
    return;
  }
  CButton::OnMeasureItem(nIDCtl, lpMIS);
}

// ---- drawing ----------------------------------------------------------------------------------

void CButtonSTMain::PaintBk(CDC* pDC) { PaintParentBk(this, pDC, m_dcBk, m_bmpBk, m_pbmpOldBk); }

unsigned long CButtonSTMain::OnDrawBackground(CDC* pDC, CRect* pRect) {
  COLORREF c = m_crColors[BTNST_COLOR_BK_OUT];
  if (m_bMouseOnButton || m_bIsPressed)
    c = m_crColors[BTNST_COLOR_BK_IN];
  else if (m_bIsFocused)
    c = m_crColors[BTNST_COLOR_BK_FOCUS];
  pDC->FillSolidRect(pRect, c);
  return BTNST_OK;
}

unsigned long CButtonSTMain::OnDrawBorder(CDC* pDC, CRect* pRect) {
  if (m_bIsPressed)
    pDC->Draw3dRect(pRect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHILIGHT));
  else
    pDC->Draw3dRect(pRect, ::GetSysColor(COLOR_BTNHILIGHT), ::GetSysColor(COLOR_BTNSHADOW));
  return BTNST_OK;
}

void CButtonSTMain::PrepareImageRect(BOOL bHasTitle, RECT* rpItem, CRect* rpTitle, BOOL bIsPressed, DWORD dwWidth,
                                     DWORD dwHeight, CRect* rpImage) const {
  CRect client;
  GetClientRect(&client);
  *rpImage = PlaceButtonImage(m_byAlign, bHasTitle, CRect(*rpItem), client.right, static_cast<int>(dwWidth),
                              static_cast<int>(dwHeight), rpTitle);
  if (bIsPressed && !m_bIsCheckBox && m_bPressedOffset) rpImage->OffsetRect(1, 1);
}

void CButtonSTMain::DrawTheIcon(CDC* pDC, BOOL bHasTitle, RECT* rpItem, CRect* rpCaption, BOOL bIsPressed,
                                BOOL bIsDisabled) {
  int index = 0;
  if (((m_bIsCheckBox && !bIsPressed) || (!bIsPressed && !m_bMouseOnButton)) && m_csIcons[1].hIcon) index = 1;
  const T_Icon& icon = m_csIcons[index];
  CRect image;
  PrepareImageRect(bHasTitle, rpItem, rpCaption, bIsPressed, icon.dwWidth, icon.dwHeight, &image);
  pDC->DrawState(image.TopLeft(), image.Size(), icon.hIcon, DST_ICON | (bIsDisabled ? DSS_DISABLED : DSS_NORMAL),
                 static_cast<HBRUSH>(nullptr));
}

void CButtonSTMain::DrawTheBitmap(CDC* pDC, BOOL bHasTitle, RECT* rpItem, CRect* rpCaption, BOOL bIsPressed,
                                  BOOL bIsDisabled) {
  int index = 0;
  if (((m_bIsCheckBox && !bIsPressed) || (!bIsPressed && !m_bMouseOnButton)) && m_csBitmaps[1].hBitmap) index = 1;
  const T_Bitmap& bm = m_csBitmaps[index];
  CRect image;
  PrepareImageRect(bHasTitle, rpItem, rpCaption, bIsPressed, bm.dwWidth, bm.dwHeight, &image);
  CDC src;
  src.CreateCompatibleDC(pDC);
  HGDIOBJ old = ::SelectObject(src.GetSafeHdc(), bm.hMask);
  const int w = static_cast<int>(bm.dwWidth), h = static_cast<int>(bm.dwHeight);
  if (bIsDisabled && m_bGrayDisabledBitmaps) {
    CDC white;
    white.CreateCompatibleDC(pDC);
    CBitmap canvas;
    canvas.CreateCompatibleBitmap(pDC, w, h);
    CBitmap* oldCanvas = white.SelectObject(&canvas);
    white.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    white.BitBlt(0, 0, w, h, &src, 0, 0, SRCAND);
    ::SelectObject(src.GetSafeHdc(), bm.hBitmap);
    white.BitBlt(0, 0, w, h, &src, 0, 0, SRCPAINT);
    white.SelectObject(oldCanvas);
    pDC->DrawState(image.TopLeft(), image.Size(), &canvas, DST_BITMAP | DSS_DISABLED);
  } else {
    pDC->BitBlt(image.left, image.top, w, h, &src, 0, 0, SRCAND);
    ::SelectObject(src.GetSafeHdc(), bm.hBitmap);
    pDC->BitBlt(image.left, image.top, w, h, &src, 0, 0, SRCPAINT);
  }
  ::SelectObject(src.GetSafeHdc(), old);
}

void CButtonSTMain::DrawBkBitmap(CDC* pDC, const CRect& rc, BOOL bIsPressed, BOOL bIsDisabled) {
  HBITMAP bmp = m_nBkFrames == 4 ? m_hBkBitmap4 : m_nBkFrames == 2 ? m_hBkBitmap2 : nullptr;
  if (!bmp) return;
  const CSize size = m_nBkFrames == 4 ? m_sizeBk4 : m_sizeBk2;
  int frame = 0;
  if (m_nBkFrames == 4)
    frame = bIsDisabled ? 0 : (m_bMouseOnButton && bIsPressed) ? 2 : m_bMouseOnButton ? 3 : 1;
  else
    frame = m_bMouseOnButton ? 1 : 0;
  const int fh = size.cy / m_nBkFrames;
  CDC src;
  src.CreateCompatibleDC(pDC);
  HGDIOBJ old = ::SelectObject(src.GetSafeHdc(), bmp);
  pDC->StretchBlt(rc.left, rc.top, rc.Width(), rc.Height(), &src, 0, frame * fh, size.cx, fh, SRCCOPY);
  ::SelectObject(src.GetSafeHdc(), old);
}

void CButtonSTMain::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (!lpDIS) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  m_bIsPressed = (lpDIS->itemState & ODS_SELECTED) || (m_bIsCheckBox && m_nCheck) || m_bMenuDisplayed;
  m_bIsFocused = (lpDIS->itemState & ODS_FOCUS) != 0;
  m_bIsDisabled = (lpDIS->itemState & ODS_DISABLED) != 0;
  CRect item = lpDIS->rcItem;
  pDC->SetBkMode(TRANSPARENT);
  if (!m_bIsFlat && (m_bIsFocused || m_bIsDefault)) {
    CBrush black(RGB(0, 0, 0));
    pDC->FrameRect(&item, &black);
    item.DeflateRect(1, 1);
  }
  if (m_bDrawTransparent)
    PaintBk(pDC);
  else
    OnDrawBackground(pDC, &item);
  if (m_bIsPressed) {
    if (!m_bIsFlat) {
      CBrush shadow(::GetSysColor(COLOR_BTNSHADOW));
      pDC->FrameRect(&item, &shadow);
    } else if (m_bDrawBorder) {
      OnDrawBorder(pDC, &item);
    }
  } else if (!m_bIsFlat) {
    DrawRaisedEdge(pDC, item);
  } else if (m_bMouseOnButton && m_bDrawBorder) {
    OnDrawBorder(pDC, &item);
  }
  CString title;
  if (m_bShowText) GetWindowText(title);
  CRect caption = lpDIS->rcItem;
  if (m_csIcons[0].hIcon) DrawTheIcon(pDC, !title.IsEmpty(), &lpDIS->rcItem, &caption, m_bIsPressed, m_bIsDisabled);
  if (m_csBitmaps[0].hBitmap)
    DrawTheBitmap(pDC, !title.IsEmpty(), &lpDIS->rcItem, &caption, m_bIsPressed, m_bIsDisabled);
  DrawBkBitmap(pDC, CRect(lpDIS->rcItem), m_bIsPressed, m_bIsDisabled);
  if (!title.IsEmpty()) {
    if (m_bIsPressed && !m_bIsCheckBox && m_bPressedOffset) caption.OffsetRect(1, 1);
    CRect centre = caption;
    pDC->DrawText(title, &caption, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
    caption.OffsetRect((centre.Width() - caption.Width()) / 2, (centre.Height() - caption.Height()) / 2);
    if (m_bIsDisabled) {
      caption.OffsetRect(1, 1);
      pDC->SetTextColor(::GetSysColor(COLOR_3DHILIGHT));
      pDC->DrawText(title, &caption, DT_WORDBREAK | DT_CENTER);
      caption.OffsetRect(-1, -1);
      pDC->SetTextColor(::GetSysColor(COLOR_3DSHADOW));
      pDC->DrawText(title, &caption, DT_WORDBREAK | DT_CENTER);
    } else {
      pDC->SetTextColor(m_crColors[m_bMouseOnButton || m_bIsPressed ? BTNST_COLOR_FG_IN : BTNST_COLOR_FG_OUT]);
      pDC->DrawText(title, &caption, DT_WORDBREAK | DT_CENTER);
    }
  }
  if (m_bIsFocused && (!m_bIsFlat || m_bDrawFlatFocus)) {
    CRect focus = lpDIS->rcItem;
    focus.DeflateRect(3, 3);
    pDC->DrawFocusRect(&focus);
  }
}
