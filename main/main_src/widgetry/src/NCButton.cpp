#include "NCButton.h"

#include "CodePage.h"
#include "FontFactory.h"

#include <cwchar>

int CNCButton::m_bChooseSimpled = 1;

CNCButton::CNCButton() { m_Font.m_StrName = gFontFactory.GetExistFontName(u"Arial"); }

CNCButton::CNCButton(const CNCButton& other) { *this = other; }

CNCButton& CNCButton::operator=(const CNCButton& other) {
  if (this == &other) return *this;
  // every setting member by member; the images stay the original's to free
  CWindowlessButton::operator=(other);
  m_rcAreaOffset = other.m_rcAreaOffset;
  m_bShowCaption = other.m_bShowCaption;
  m_pImage = other.m_pImage;
  m_pImgHot = other.m_pImgHot;
  m_pImgChange = other.m_pImgChange;
  m_pBackupImage = other.m_pBackupImage;
  m_nImageCount = other.m_nImageCount;
  m_StrCaption2 = other.m_StrCaption2;
  m_StrSubCaption = other.m_StrSubCaption;
  m_StrDescription = other.m_StrDescription;
  m_bCreate = other.m_bCreate;
  m_iSysIndex = other.m_iSysIndex;
  m_iUserData = other.m_iUserData;
  m_bClientDC = other.m_bClientDC;
  m_bNoWrap = other.m_bNoWrap;
  m_pChildMenu = other.m_pChildMenu;
  m_bNeedDBuffering = other.m_bNeedDBuffering;
  m_bTextVertical = other.m_bTextVertical;
  m_bChangeStatus = other.m_bChangeStatus;
  m_iSelStockKind = other.m_iSelStockKind;
  m_iSelStockValue = other.m_iSelStockValue;
  m_iGroupId = other.m_iGroupId;
  m_bAutoFreeImage = FALSE;
  m_dwSelStockFlags = other.m_dwSelStockFlags;
  m_dwHotFlags = other.m_dwHotFlags;
  m_dwDaPanState = other.m_dwDaPanState;
  m_bCustomFrameLine = other.m_bCustomFrameLine;
  m_bTopLine = other.m_bTopLine;
  m_bLeftLine = other.m_bLeftLine;
  m_bRightLine = other.m_bRightLine;
  m_bBottomLine = other.m_bBottomLine;
  m_bStretchImage = other.m_bStretchImage;
  return *this;
}

CNCButton::~CNCButton() {
  if (!m_bAutoFreeImage) return;
  delete m_pImage;
  if (m_pImgHot != m_pImage) delete m_pImgHot;
  if (m_pImgChange != m_pImage && m_pImgChange != m_pImgHot) delete m_pImgChange;
}

void CNCButton::CreateButton(const char16_t* pszCaption, LPRECT lpRect, CWnd* pParent, Gdiplus::Image* pImage,
                             UINT nCount, UINT nID, Gdiplus::Image* pImgHot, Gdiplus::Image* pImgChange,
                             const CString& StrSelStockFlag) {
  if (pszCaption) m_StrCaption = pszCaption;
  m_pParent = pParent;
  SetRect(lpRect);
  m_pImage = pImage;
  m_pImgHot = pImgHot;
  m_pImgChange = pImgChange;
  m_nImageCount = nCount;
  m_nControlId = nID;
  m_bCreate = TRUE;
  SpliterSelStockFlags(StrSelStockFlag);
}

void CNCButton::GetRect(CRect& rc) const { rc = (m_bDisable || !m_bVisible) ? CRect(0, 0, 0, 0) : m_rcRect; }

BOOL CNCButton::PtInButton(CPoint pt, BOOL bForce) const {
  if (!bForce && (!m_bVisible || m_bDisable)) return FALSE;
  const CRect r(m_rcRect.left + m_rcAreaOffset.left, m_rcRect.top + m_rcAreaOffset.top,
                m_rcRect.right - m_rcAreaOffset.right, m_rcRect.bottom - m_rcAreaOffset.bottom);
  return r.PtInRect(pt);
}

void CNCButton::DoCommandNoUI() {
  if (m_bDisable || !m_bVisible) return;
  Post(0);
}

void CNCButton::SetCheck(BOOL bCheck, BOOL bRefresh) {
  m_bCheck = bCheck;
  FocusParent();
  Post(0);
  if (bRefresh) Refresh();
}

void CNCButton::SetCaption(const CString& StrCaption, BOOL bRefresh, BOOL bFirst) {
  (bFirst ? m_StrCaption : m_StrCaption2) = StrCaption;
  if (bRefresh) Refresh();
}

void CNCButton::SetSubCaption(const CString& StrSub, BOOL bRefresh) {
  m_StrSubCaption = StrSub;
  if (bRefresh) Refresh();
}

void CNCButton::SetShowCaption(BOOL bShow, BOOL bRefresh) {
  m_bShowCaption = bShow;
  if (bRefresh) Refresh();
}

void CNCButton::SetImage(Gdiplus::Image* pImage, BOOL bRefresh) {
  if (!pImage) return;
  if (m_pImage) m_pBackupImage = m_pImage;
  m_pImage = pImage;
  if (bRefresh) Refresh();
}

void CNCButton::ChangeImage(Gdiplus::Image* pImage, BOOL bRefresh) {
  if (!pImage) return;
  if (m_pImage != pImage) delete m_pImage;
  m_pImage = pImage;
  if (bRefresh) Refresh();
}

void CNCButton::SetImageCount(UINT nCount, BOOL bRefresh) {
  m_nImageCount = nCount;
  if (bRefresh) Refresh();
}

// ---- selection rule ------------------------------------------------------------------------------

void CNCButton::SpliterSelStockFlags(const CString& StrFlag) {
  const int open = StrFlag.Find(u'('), close = StrFlag.Find(u')'), colon = StrFlag.Find(u':');
  if (open < 0 || close < 0 || colon < 0) return;
  CString kind = StrFlag.Left(open);
  kind.MakeLower();
  const CString number = colon < close ? StrFlag.Mid(colon + 1, close - colon - 1) : CString();
  if (kind == u"indexselect" || kind == u"dynamicselect")
    m_iSelStockKind = 1;
  else if (kind == u"hotselect")
    m_iSelStockKind = 2;
  // a decimal number as atoi reads it
  long v = 0;
  int i = 0;
  const char16_t* p = number.GetString();
  while (p[i] == u' ' || p[i] == u'\t') ++i;
  bool neg = false;
  if (p[i] == u'-' || p[i] == u'+') neg = p[i++] == u'-';
  while (p[i] >= u'0' && p[i] <= u'9' && v < 100000000000L) v = v * 10 + (p[i++] - u'0');
  m_iSelStockValue = static_cast<int>(neg ? -v : v);
}

void CNCButton::UpdateSelStockStatus() {
  const unsigned long value = static_cast<unsigned long>(m_iSelStockValue);
  if (m_iSelStockKind == 1) {
    m_bChangeStatus = (value & m_dwSelStockFlags) != 0;
    int need = -1;
    switch (m_iSelStockValue) {
      case 24: need = 0; break;
      case 40: need = 3; break;
      case 72: need = 2; break;
      case 136: need = 1; break;
      case 264: need = 4; break;
    }
    if (need >= 0) m_bDisable = m_dwDaPanState != static_cast<unsigned long>(need);
  } else if (m_iSelStockKind == 2) {
    m_bChangeStatus = (m_dwHotFlags & value) != 0;
  }
}

// ---- drawing ----------------------------------------------------------------------------------------

int CNCButton::ChooseFrame(bool bExtended) const {
  UINT n = m_nImageCount;
  if (bExtended && n == 0) n = 1;
  const bool pressed = bExtended ? (m_bPressed || m_bCheck) : (m_bPressed || m_bCheck);
  if (m_bDisable && n >= 4) return 3;
  if (pressed && n >= 3) return 2;
  if (m_bHovering && n >= 2) return 1;
  return 0;
}

void CNCButton::Refresh() {
  if (!m_bVisible || !m_pParent || !::IsWindow(m_pParent->GetSafeHwnd())) return;
  CDC* pDC = m_bClientDC ? m_pParent->GetDC() : m_pParent->GetWindowDC();
  if (!pDC) return;
  const auto draw = [&](Gdiplus::Graphics* g) {
    if (m_iSysIndex > 0)
      DrawSysButton(g, m_iSysIndex);
    else
      DrawButton(g);
  };
  if (m_bNeedDBuffering) {
    const CRect saved = m_rcRect;
    const int w = saved.Width(), h = saved.Height();
    if (w > 0 && h > 0) {
      CDC mem;
      mem.CreateCompatibleDC(pDC);
      CBitmap bm;
      bm.CreateCompatibleBitmap(pDC, w, h);
      CBitmap* old = mem.SelectObject(&bm);
      mem.FillSolidRect(0, 0, w, h, m_clrBkg);
      mem.SetBkMode(TRANSPARENT);
      m_rcRect = CRect(0, 0, w, h);
      {
        Gdiplus::Graphics g(mem.GetSafeHdc());
        draw(&g);
      }
      pDC->BitBlt(saved.left, saved.top, w, h, &mem, 0, 0, SRCCOPY);
      pDC->SelectClipRgn(nullptr);
      m_rcRect = saved;
      mem.SelectObject(old);
    }
  } else {
    Gdiplus::Graphics g(pDC->GetSafeHdc());
    draw(&g);
  }
  m_pParent->ReleaseDC(pDC);
}

void CNCButton::DrawButton(Gdiplus::Graphics* pGraphics) {
  if (m_bDrawEx) {
    DrawButtonEx(pGraphics);
    return;
  }
  if (!m_bVisible || !pGraphics) return;
  m_bCreate = TRUE;
  UpdateSelStockStatus();
  Gdiplus::RectF layout = LayoutRect();
  Gdiplus::Image* picture = m_pImage;
  if (m_bChangeStatus && m_pImgChange && m_pImgChange->GetLastStatus() == Gdiplus::Ok && !m_bDisable)
    picture = m_pImgChange;
  if (picture) {
    const INT width = static_cast<INT>(picture->GetWidth());
    const INT frameH = m_nImageCount ? static_cast<INT>(picture->GetHeight() / m_nImageCount) : 0;
    const int frame = ChooseFrame(false);
    if (frameH > 0) {
      const Gdiplus::Rect dest = m_bStretchImage
                                     ? Gdiplus::Rect(m_rcRect.left, m_rcRect.top, m_rcRect.Width(), m_rcRect.Height())
                                     : Gdiplus::Rect(m_rcRect.left, m_rcRect.top, width, frameH);
      pGraphics->DrawImage(picture, dest, 0, frameH * frame, width, frameH, Gdiplus::UnitPixel);
    }
    ShowText(pGraphics, layout);
    if (m_pImgHot) {
      pGraphics->DrawImage(m_pImgHot, layout, 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(frameH),
                           Gdiplus::UnitPixel);
    }
    return;
  }
  Gdiplus::SolidBrush brush(NcColor(StateFill()));
  pGraphics->FillRectangle(&brush, m_rcRect.left, m_rcRect.top, m_rcRect.Width(), m_rcRect.Height());
  Gdiplus::Pen pen(NcColor(StateFrame()), 1.0f);
  const int l = m_rcRect.left, t = m_rcRect.top, r = m_rcRect.right - 1, b = m_rcRect.bottom - 1;
  if (m_bCustomFrameLine) {
    if (m_bTopLine) pGraphics->DrawLine(&pen, l, t, r, t);
    if (m_bLeftLine) pGraphics->DrawLine(&pen, l, t, l, b);
    if (m_bRightLine) pGraphics->DrawLine(&pen, r, t, r, b);
    if (m_bBottomLine) pGraphics->DrawLine(&pen, l, b, r, b);
  } else {
    pGraphics->DrawRectangle(&pen, l, t, m_rcRect.Width() - 1, m_rcRect.Height() - 1);
  }
  ShowText(pGraphics, layout);
}

void CNCButton::DrawButtonEx(Gdiplus::Graphics* pGraphics) {
  if (!m_bVisible || !pGraphics) return;
  Gdiplus::RectF layout = LayoutRect();
  if (m_pImage) {
    const UINT n = m_nImageCount ? m_nImageCount : 1;
    const INT width = static_cast<INT>(m_pImage->GetWidth());
    const INT frameH = static_cast<INT>(m_pImage->GetHeight() / n);
    const Gdiplus::Rect dest = m_bStretchImage
                                   ? Gdiplus::Rect(m_rcRect.left, m_rcRect.top, m_rcRect.Width(), m_rcRect.Height())
                                   : Gdiplus::Rect(m_rcRect.left, m_rcRect.top, width, frameH);
    if (frameH > 0)
      pGraphics->DrawImage(m_pImage, dest, 0, frameH * ChooseFrame(true), width, frameH, Gdiplus::UnitPixel);
  } else {
    FillExFace(pGraphics);
  }
  DrawExCheckLine(pGraphics);
  ShowText(pGraphics, layout);
}

void CNCButton::DrawSysButton(Gdiplus::Graphics* pGraphics, int iIndex) {
  if (!m_bVisible || !pGraphics) return;
  m_bCreate = TRUE;
  // maximise or restore as the parent is now
  if ((iIndex == 2 || iIndex == 3) && m_pParent && ::IsWindow(m_pParent->GetSafeHwnd()))
    iIndex = m_pParent->IsZoomed() ? 3 : 2;
  if (m_pImage && m_nImageCount > 0 && iIndex >= 1) {
    const INT col = static_cast<INT>(m_pImage->GetWidth() / 4);
    const INT frameH = static_cast<INT>(m_pImage->GetHeight() / m_nImageCount);
    int frame = 0;
    if (m_bDisable && m_nImageCount >= 4)
      frame = 3;
    else if (m_bPressed && m_nImageCount >= 3)
      frame = 2;
    else if (m_bHovering && m_nImageCount >= 2)
      frame = 1;
    pGraphics->DrawImage(m_pImage, Gdiplus::Rect(m_rcRect.left, m_rcRect.top, m_rcRect.Width(), m_rcRect.Height()),
                         col * (iIndex - 1), frameH * frame, col, frameH, Gdiplus::UnitPixel);
  }
  Gdiplus::RectF layout = LayoutRect();
  ShowText(pGraphics, layout);
}

void CNCButton::CheckCaptionLen(CString& StrText, const Gdiplus::RectF& rcLayout, const Gdiplus::RectF& rcMeasured) {
  if (StrText.IsEmpty()) return;
  const int n =
      ::WideCharToMultiByte(CP_ACP, 0, StrText.GetString(), StrText.GetLength(), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return;
  const int widthPerByte = static_cast<int>(rcMeasured.Width / static_cast<float>(n));
  int lines = rcMeasured.Height > 0 ? static_cast<int>(rcLayout.Height / rcMeasured.Height) : 1;
  if (lines < 1) lines = 1;
  const int room = static_cast<int>(rcLayout.Width * static_cast<float>(lines));
  if (static_cast<float>(room) >= rcMeasured.Width || widthPerByte == 0) return;
  const int keep = (room / widthPerByte - 2) / 2;
  if (keep <= 0) return;
  StrText = StrText.Left(keep) + u"...";
}

void CNCButton::ShowText(Gdiplus::Graphics* pGraphics, Gdiplus::RectF& rcLayout) {
  if (!m_bShowCaption) return;
  CString caption = (m_bChooseSimpled || m_StrCaption2.IsEmpty()) ? m_StrCaption : m_StrCaption2;
  CString sub = m_StrSubCaption;
  if (caption.IsEmpty() && sub.IsEmpty()) return;
  Gdiplus::StringFormat format;
  AlignText(format);
  if (m_bTextVertical) format.SetFormatFlags(Gdiplus::StringFormatFlagsDirectionVertical);
  if (m_bNoWrap) format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
  Gdiplus::SolidBrush brush(StateText());
  const Gdiplus::FontFamily family(m_Font.m_StrName.GetString());
  if (!sub.IsEmpty()) {
    Gdiplus::Font font(&family, m_Font.m_Size - 2.0f, m_Font.m_iStyle, Gdiplus::UnitPoint);
    rcLayout.Height /= 2;
    Gdiplus::RectF rc(rcLayout.X + static_cast<float>(m_ptSubTextOffset.x),
                      rcLayout.Y + rcLayout.Height + static_cast<float>(m_ptSubTextOffset.y), rcLayout.Width,
                      rcLayout.Height);
    Gdiplus::RectF measured;
    pGraphics->MeasureString(sub.GetString(), sub.GetLength(), &font, Gdiplus::PointF(rc.X, rc.Y), &format, &measured);
    CheckCaptionLen(sub, rc, measured);
    pGraphics->DrawString(sub.GetString(), sub.GetLength(), &font, rc, &format, &brush);
  }
  if (!caption.IsEmpty()) {
    Gdiplus::Font font(&family, m_Font.m_Size, m_Font.m_iStyle, Gdiplus::UnitPoint);
    rcLayout.X += static_cast<float>(m_ptTextOffset.x);
    rcLayout.Y += static_cast<float>(m_ptTextOffset.y);
    Gdiplus::RectF measured;
    pGraphics->MeasureString(caption.GetString(), caption.GetLength(), &font, Gdiplus::PointF(rcLayout.X, rcLayout.Y),
                             &format, &measured);
    CheckCaptionLen(caption, rcLayout, measured);
    pGraphics->DrawString(caption.GetString(), caption.GetLength(), &font, rcLayout, &format, &brush);
  }
}
