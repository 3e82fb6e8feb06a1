#include "WndRectButton.h"

#include "ColorStep.h"
#include "ImageHelper.h"

#include <algorithm>

namespace {

const char16_t* const kStateSuffix[4] = {u"(Normal)", u"(Focus)", u"(Press/Selected)", u"(Disable)"};

}  // namespace

// ---- CWndRectButton --------------------------------------------------------------------------

CWndRectButton::CWndRectButton(CRectButtonWndInterface* pOwner) : m_pOwner(pOwner) {
  Init();
  if (m_pOwner) m_pOwner->OnNewBtn(this);
}

CWndRectButton::CWndRectButton(CRectButtonWndInterface* pOwner, CWnd* pWndNotify, WORD nId, LPCTSTR lpszText,
                               LPCTSTR lpszTip)
    : m_pOwner(pOwner), m_hWndNotify(pWndNotify ? pWndNotify->GetSafeHwnd() : nullptr), m_nId(nId),
      m_StrText(lpszText), m_StrTip(lpszTip) {
  Init();
  if (m_pOwner) m_pOwner->OnNewBtn(this);
}

CWndRectButton::CWndRectButton(CRectButtonWndInterface* pOwner, CWnd* pWndNotify, WORD nId,
                               Gdiplus::Image* pImageNormal, Gdiplus::Image* pImagePress, Gdiplus::Image* pImageFocus,
                               Gdiplus::Image* pImageDisable, LPCTSTR lpszTip)
    : CWndRectButton(pOwner, pWndNotify, nId, u"", pImageNormal, pImagePress, pImageFocus, pImageDisable, lpszTip) {}

CWndRectButton::CWndRectButton(CRectButtonWndInterface* pOwner, CWnd* pWndNotify, WORD nId, LPCTSTR lpszText,
                               Gdiplus::Image* pImageNormal, Gdiplus::Image* pImagePress, Gdiplus::Image* pImageFocus,
                               Gdiplus::Image* pImageDisable, LPCTSTR lpszTip)
    : m_pOwner(pOwner), m_hWndNotify(pWndNotify ? pWndNotify->GetSafeHwnd() : nullptr), m_nId(nId),
      m_StrText(lpszText), m_StrTip(lpszTip) {
  Init();
  m_pImages[0] = pImageNormal;
  m_pImages[1] = pImagePress;
  m_pImages[2] = pImageFocus;
  m_pImages[3] = pImageDisable;
  if (m_pOwner) m_pOwner->OnNewBtn(this);
}

CWndRectButton::CWndRectButton(CRectButtonWndInterface* pOwner, CWnd* pWndNotify, WORD nId, E_MarlettChar eGlyph,
                               LPCTSTR lpszTip)
    : m_pOwner(pOwner), m_hWndNotify(pWndNotify ? pWndNotify->GetSafeHwnd() : nullptr), m_nId(nId),
      m_StrTip(lpszTip) {
  Init();
  m_StrText = CString(static_cast<TCHAR>(eGlyph), 1);
  m_bMarlett = true;
}

CWndRectButton::~CWndRectButton() {
  if (m_pGroup) m_pGroup->RemoveRadioBtn(this);
  if (m_pOwner && m_pOwner->GetCaptureBtn() == this) m_pOwner->ReleaseMouseCapture(this);
  Gdiplus::Image *n = m_pImages[0], *p = m_pImages[1], *f = m_pImages[2], *d = m_pImages[3];
  if (d && d != n && d != p && d != f) delete d;
  if (n && n == p && p == f) delete n;
}

void CWndRectButton::Init() {
  LOGFONTW lf{};
  lf.lfHeight = 12;
  const char16_t face[] = u"新宋体";
  std::copy(std::begin(face), std::end(face), lf.lfFaceName);
  m_font.CreateFontIndirect(&lf);
  AddDefaultColors();
}

void CWndRectButton::AddDefaultColors() {
  struct T_Default {
    E_BtnColorType type;
    int index;
    const char16_t* name;
    COLORREF clr[4];
  };
  const T_Default defaults[] = {
      {EBCT_Background, 0, u"背景边沿", {RGB(250, 250, 250), RGB(250, 250, 250), RGB(140, 140, 140), RGB(250, 250, 250)}},
      {EBCT_Background, 1, u"背景中间", {RGB(190, 190, 190), RGB(190, 190, 190), RGB(190, 190, 190), RGB(190, 190, 190)}},
      {EBCT_Border, 0, u"边框", {RGB(110, 110, 110), RGB(205, 104, 65), RGB(110, 110, 110), RGB(110, 110, 110)}},
      {EBCT_Text, 0, u"文字", {RGB(0, 0, 0), RGB(205, 104, 65), RGB(255, 0, 0), ::GetSysColor(COLOR_GRAYTEXT)}},
  };
  for (const T_Default& d : defaults)
    for (int s = 0; s < 4; ++s)
      SetColor(d.type, static_cast<E_BtnDrawState>(s), d.index, d.clr[s], CString(d.name) + kStateSuffix[s], false);
}

CString CWndRectButton::DefaultName(DWORD dwKey) const {
  CString s;
  s.Format(u"颜色%x", dwKey);
  return s;
}

void CWndRectButton::SetColor(E_BtnColorType eType, E_BtnDrawState eState, int iIndex, COLORREF clr, LPCTSTR lpszName,
                              bool bRedraw) {
  const DWORD key = CombineBtnColorIndex(eType, eState, iIndex);
  auto it = m_mapColors.find(key);
  if (it == m_mapColors.end()) {
    const CString name = lpszName && *lpszName ? CString(lpszName) : DefaultName(key);
    m_mapColors.emplace(key, CWndRectButtonColorValue(this, name, clr));
    return;
  }
  if (it->second.m_clr == clr) return;
  it->second.m_clr = clr;
  if (bRedraw && eState == m_eState) RedrawAfterChange();
}

void CWndRectButton::SetColor(E_BtnColorType eType, int iIndex, COLORREF clr, LPCTSTR lpszName, bool bRedraw) {
  const CString base =
      lpszName && *lpszName ? CString(lpszName) : DefaultName(CombineBtnColorIndex(eType, EBDS_Normal, iIndex));
  for (int s = 0; s < 4; ++s)
    SetColor(eType, static_cast<E_BtnDrawState>(s), iIndex, clr, base + kStateSuffix[s], bRedraw);
}

bool CWndRectButton::GetColor(E_BtnColorType eType, E_BtnDrawState eState, int iIndex, COLORREF& clr) {
  DWORD key = CombineBtnColorIndex(eType, eState, iIndex);
  if (!m_mapColors.count(key)) key = CombineBtnColorIndex(eType, EBDS_Normal, iIndex);
  if (!m_mapColors.count(key)) key = CombineBtnColorIndex(eType, EBDS_Normal, 0);
  clr = m_mapColors[key].m_clr;
  return true;
}

void CWndRectButton::SetBtnColors(const CWndRectButtonColorMap& colors, bool bRedraw) {
  bool copied = false;
  for (auto& [key, value] : m_mapColors) {
    auto it = colors.find(key);
    if (it == colors.end()) continue;
    value = it->second;
    copied = true;
  }
  if (copied && bRedraw) RedrawAfterChange();
}

void CWndRectButton::SetBtnImages(Gdiplus::Image* pNormal, Gdiplus::Image* pPress, Gdiplus::Image* pFocus,
                                  Gdiplus::Image* pDisable) {
  m_pImages[0] = pNormal;
  m_pImages[1] = pPress;
  m_pImages[2] = pFocus;
  m_pImages[3] = pDisable;
}

void CWndRectButton::GetBtnImages(Gdiplus::Image** ppNormal, Gdiplus::Image** ppPress, Gdiplus::Image** ppFocus,
                                  Gdiplus::Image** ppDisable) const {
  Gdiplus::Image** out[4] = {ppNormal, ppPress, ppFocus, ppDisable};
  for (int i = 0; i < 4; ++i)
    if (out[i]) *out[i] = m_pImages[i];
}

void CWndRectButton::SetFont(CFont* pFont) {
  LOGFONTW lf{};
  if (!pFont || !pFont->GetLogFont(&lf)) return;
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
}

void CWndRectButton::SetBtnTextWithDraw(LPCTSTR lpszText) {
  if (m_StrText == lpszText) return;
  m_StrText = lpszText;
  DrawNude();
}

void CWndRectButton::SetBtnBehavior(E_BtnBehavior eBehavior, CWndRectRadioBtnGroup* pGroup) {
  if (m_eBehavior == EBB_RadioButton && m_pGroup) {
    m_pGroup->RemoveRadioBtn(this);
    m_pGroup = nullptr;
  }
  m_eBehavior = eBehavior;
  if (eBehavior == EBB_RadioButton && pGroup) {
    m_pGroup = pGroup;
    m_iCheck = 0;
    pGroup->AddRadioBtn(this);
  }
}

void CWndRectButton::SetCheck(int iCheck) {
  if (m_eBehavior != EBB_RadioButton && m_eBehavior != EBB_CheckButton) return;
  iCheck = iCheck ? 1 : 0;
  if (iCheck == m_iCheck) return;
  m_iCheck = iCheck;
  RedrawAfterChange();
  if (iCheck && m_eBehavior == EBB_RadioButton && m_pGroup) m_pGroup->IamCheckBtn(this);
}

void CWndRectButton::SetBtnState(E_BtnDrawState eState, bool bForce) {
  if (m_eState == EBDS_Pressed && eState == EBDS_Focus && !bForce) return;
  if (m_eState == eState) return;
  m_eState = eState;
  RedrawAfterChange();
}

void CWndRectButton::EnableBtn(bool bEnable) {
  if (m_pOwner && m_pOwner->GetCaptureBtn() == this) m_pOwner->ReleaseMouseCapture(this);
  if (!bEnable) {
    if (m_eState != EBDS_Disable && !IsSeparator()) {
      m_eState = EBDS_Disable;
      RedrawAfterChange();
    }
  } else if (m_eState == EBDS_Disable) {
    m_eState = EBDS_Normal;
    RedrawAfterChange();
  }
}

void CWndRectButton::MoveBtn(const CRect& rc, bool bRedraw) {
  CRect r = rc;
  r.NormalizeRect();
  if (r.Width() > kMaxWidth || r.Height() > kMaxWidth) r.SetRectEmpty();
  m_rcBtn = r;
  if (bRedraw) DrawNude();
}

CSize CWndRectButton::GetBtnTextExtend(CDC* pDC) {
  CWnd* wnd = m_pOwner ? m_pOwner->GetWnd() : nullptr;
  CDC* dc = pDC;
  if (!dc && wnd && ::IsWindow(wnd->m_hWnd)) dc = wnd->GetDC();
  CSize size(0, 0);
  if (dc) {
    CFont* old = dc->SelectObject(&m_font);
    size = dc->GetTextExtent(m_StrText.IsEmpty() ? CString(u"高度测试") : m_StrText);
    dc->SelectObject(old);
  }
  if (!pDC && dc) wnd->ReleaseDC(dc);
  if (m_StrText.IsEmpty()) size.cx = 4;
  if (IsSeparator()) size.cx = 2;
  size.cy += 4;
  return size;
}

CSize CWndRectButton::MeasureBtnRect(CDC* pDC, bool* pbHasPicture) {
  if (pbHasPicture) *pbHasPicture = false;
  if (m_pImages[0]) {
    if (pbHasPicture) *pbHasPicture = true;
    const int w = static_cast<int>(m_pImages[0]->GetWidth()), h = static_cast<int>(m_pImages[0]->GetHeight());
    return CSize(w + 2, h >= 18 ? h + 2 : 20);
  }
  CWnd* wnd = m_pOwner ? m_pOwner->GetWnd() : nullptr;
  CDC* dc = pDC;
  if (!dc && wnd && ::IsWindow(wnd->m_hWnd)) dc = wnd->GetDC();
  CSize size(0, 0);
  if (dc) {
    CFont* old = dc->SelectObject(&m_font);
    if (IsSeparator())
      size = CSize(2, dc->GetTextExtent(CString(u"测试H")).cy + 6);
    else
      size = dc->GetTextExtent(m_StrText) + CSize(14, 6);
    dc->SelectObject(old);
  }
  if (!pDC && dc) wnd->ReleaseDC(dc);
  return size;
}

void CWndRectButton::DrawNude() {
  CWnd* wnd = m_pOwner ? m_pOwner->GetWnd() : nullptr;
  if (m_rcBtn.IsRectEmpty() || !wnd || !::IsWindow(wnd->m_hWnd)) return;
  CClientDC dc(wnd);
  Draw(dc);
}

void CWndRectButton::RedrawAfterChange() {
  DrawNude();
  CWnd* wnd = m_pOwner ? m_pOwner->GetWnd() : nullptr;
  if (!wnd || !::IsWindow(wnd->m_hWnd)) return;
  CRect r = m_rcBtn;
  r.InflateRect(2, 2);
  wnd->RedrawWindow(&r, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

// ---- pointer -----------------------------------------------------------------------------------

void CWndRectButton::OnMouseMove(UINT, CPoint point) {
  if (!IsEnable()) return;
  if (!m_rcBtn.PtInRect(point)) {
    if (m_eState == EBDS_Pressed) {
      const bool captured = m_pOwner && m_pOwner->GetCaptureBtn() == this;
      if (!captured && !m_bReleasing) SetBtnState(EBDS_Normal, true);
    } else if (m_eState != EBDS_Normal) {
      SetBtnState(EBDS_Normal, true);
    }
    return;
  }
  if (m_eState != EBDS_Pressed) SetBtnState(EBDS_Focus);
}

void CWndRectButton::OnLButtonDown(UINT, CPoint point) {
  if (!IsEnable() || !m_rcBtn.PtInRect(point)) return;
  SetBtnState(EBDS_Pressed, true);
  if (m_pOwner) m_pOwner->RequestMouseCapture(this);
}

void CWndRectButton::OnLButtonUp(UINT, CPoint point) {
  if (m_pOwner) m_pOwner->ReleaseMouseCapture(this);
  if (!IsEnable()) return;
  m_bReleasing = true;
  if (m_rcBtn.PtInRect(point)) {
    if (m_eBehavior == EBB_RadioButton && m_iCheck) {
      // a checked radio button does nothing more
    } else if (m_eState != EBDS_Pressed) {
      SetBtnState(EBDS_Normal, true);
    } else if (m_eClickStyle == ECDS_NotifyFirst || m_eBehavior == EBB_CheckButton) {
      DoClicked(point);
      SetBtnState(EBDS_Normal, true);
    } else {
      SetBtnState(EBDS_Normal, true);
      DoClicked(point);
    }
  } else {
    SetBtnState(EBDS_Normal, true);
  }
  m_bReleasing = false;
}

void CWndRectButton::OnRButtonUp(UINT, CPoint) { NotifyOwner(kRightClickCode, 0); }

int CWndRectButton::DoClicked(CPoint pt) {
  if (!m_rcBtn.PtInRect(pt)) return 0;
  if (m_eBehavior == EBB_CheckButton) {
    const LRESULT r = NotifyOwner(kClickCode, 0);
    if (r) SetCheck(m_iCheck ? 0 : 1);
    return static_cast<int>(r);
  }
  if (m_eBehavior == EBB_RadioButton) {
    if (m_iCheck) return 0;
    const LRESULT r = NotifyOwner(kClickCode, 0);
    if (r) SetCheck(1);
    return static_cast<int>(r);
  }
  return static_cast<int>(NotifyOwner(kClickCode, 0));
}

LRESULT CWndRectButton::NotifyOwner(int iCode, int iValue) {
  if (!::IsWindow(m_hWndNotify) || !IsEnable()) return 0;
  CWnd* wnd = m_pOwner ? m_pOwner->GetWnd() : nullptr;
  HWND hBtnWnd = wnd ? wnd->GetSafeHwnd() : nullptr;
  const UINT id = hBtnWnd ? static_cast<UINT>(::GetDlgCtrlID(hBtnWnd)) : 0;
  T_RectBtnNotify nm{};
  nm.hdr.hwndFrom = hBtnWnd;
  nm.hdr.idFrom = id;
  nm.hdr.code = static_cast<UINT>(iCode);
  nm.nBtnId = m_nId;
  nm.pBtn = this;
  nm.iValue = iValue;
  return ::SendMessageW(m_hWndNotify, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&nm));
}

// ---- drawing ---------------------------------------------------------------------------------

bool CWndRectButton::ValidRectForDrawing() const {
  return !m_rcBtn.IsRectEmpty() && m_rcBtn.Width() >= 0 && m_rcBtn.Width() <= kMaxWidth && m_rcBtn.Height() >= 0 &&
         m_rcBtn.Height() <= kMaxHeight;
}

void CWndRectButton::Draw(CDC& dc) {
  if (!ValidRectForDrawing()) return;
  const int saved = dc.SaveDC();
  if (m_eDrawStyle == EDS_Style2)
    DrawStyle2(dc);
  else
    DrawStyle1(dc);
  dc.RestoreDC(saved);
}

void CWndRectButton::DrawGradient(CDC& dc, const CRect& rc, COLORREF clrMiddle, COLORREF clrEdge, int iSteps) {
  CColorStep step(clrMiddle, clrEdge, std::max(iSteps, 1), true);
  for (int y = rc.top, i = 0; y < rc.bottom; ++y, ++i) dc.FillSolidRect(rc.left, y, rc.Width(), 1, step.GetColor(i));
}

void CWndRectButton::DrawSeparator(CDC& dc, CRect rc, int iDiv, int iRightStep) {
  COLORREF edge = 0, middle = 0;
  GetColor(EBCT_Background, m_eState, 0, edge);
  GetColor(EBCT_Background, m_eState, 1, middle);
  rc.DeflateRect(0, rc.Height() / iDiv);
  CColorStep light, dark;
  light.InitColorRange(middle, 50.0f, 50.0f, 50.0f, true);
  dark.InitColorRange(edge, -50.0f, -50.0f, -50.0f, true);
  const int half = rc.Width() / 2;
  dc.FillSolidRect(rc.left, rc.top, half, rc.Height(), light.GetColor(1));
  dc.FillSolidRect(rc.left + half, rc.top, rc.Width() - half, rc.Height(), dark.GetColor(iRightStep));
}

Gdiplus::Image* CWndRectButton::PictureByState(bool bCheckedRule, bool* pbPressed) {
  *pbPressed = false;
  Gdiplus::Image* picture = m_pImages[0];
  if (m_eState == EBDS_Focus && m_pImages[2]) picture = m_pImages[2];
  if (m_eState == EBDS_Pressed) {
    *pbPressed = true;
    if (m_pImages[1]) picture = m_pImages[1];
  }
  if (m_eState == EBDS_Disable && m_pImages[3]) picture = m_pImages[3];
  if (bCheckedRule && m_iCheck && m_eState != EBDS_Disable &&
      (m_eBehavior == EBB_RadioButton || m_eBehavior == EBB_CheckButton)) {
    *pbPressed = true;
    picture = m_pImages[1];
  }
  return picture;
}

void CWndRectButton::DrawCaption(CDC& dc, CRect rc, COLORREF clrText) {
  if (m_StrText.IsEmpty() || IsSeparator()) return;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(clrText);
  rc.DeflateRect(2, 0);
  if (m_bMarlett) {
    rc.DeflateRect(2, 2);
    LOGFONTW lf{};
    lf.lfHeight = rc.top - rc.bottom;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    const char16_t face[] = u"Marlett";
    std::copy(std::begin(face), std::end(face), lf.lfFaceName);
    CFont glyph;
    glyph.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&glyph);
    dc.DrawText(m_StrText.Left(1), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(old);
    return;
  }
  CFont* old = dc.SelectObject(&m_font);
  dc.DrawText(m_StrText, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  dc.SelectObject(old);
}

void CWndRectButton::DrawStyle1(CDC& dc) {
  CRect rc = m_rcBtn;
  if (IsSeparator()) {
    DrawSeparator(dc, rc, 8, 2);
    return;
  }
  bool pressed = false;
  Gdiplus::Image* picture = PictureByState(true, &pressed);
  const bool checked = m_iCheck && m_eState != EBDS_Disable &&
                       (m_eBehavior == EBB_RadioButton || m_eBehavior == EBB_CheckButton);
  const E_BtnDrawState colorState = checked ? EBDS_Pressed : m_eState;
  COLORREF edge = 0, middle = 0, border = 0, text = 0;
  GetColor(EBCT_Background, colorState, 0, edge);
  GetColor(EBCT_Background, colorState, 1, middle);
  GetColor(EBCT_Border, colorState, 0, border);
  GetColor(EBCT_Text, colorState, 0, text);
  if (!picture) {
    CRgn outer;
    outer.CreateRoundRectRgn(rc.left, rc.top, rc.right + 1, rc.bottom + 1, 3, 3);
    dc.SelectClipRgn(&outer);
    CBrush frame;
    frame.CreateSolidBrush(border);
    dc.FrameRgn(&outer, &frame, 1, 1);
    rc.DeflateRect(1, 1);
    CRgn inner;
    inner.CreateRoundRectRgn(rc.left, rc.top, rc.right + 1, rc.bottom + 1, 3, 3);
    dc.SelectClipRgn(&inner);
  }
  if (pressed) edge = middle;
  if (picture) {
    const int w = static_cast<int>(picture->GetWidth()), h = static_cast<int>(picture->GetHeight());
    {
      Gdiplus::Graphics g(dc.GetSafeHdc());
      g.DrawImage(picture, rc.left + (rc.Width() - w) / 2, rc.top + (rc.Height() - h) / 2, w, h);
    }
    if (m_eState == EBDS_Focus && !m_iCheck) dc.Draw3dRect(&rc, RGB(255, 255, 255), RGB(125, 125, 125));
    if (pressed) dc.Draw3dRect(&rc, RGB(125, 125, 125), RGB(255, 255, 255));
  } else {
    DrawGradient(dc, rc, middle, edge, rc.Height() / 3);
  }
  rc.DeflateRect(1, 1);
  if (!picture) DrawCaption(dc, rc, text);
}

void CWndRectButton::DrawStyle2(CDC& dc) {
  CRect rc = m_rcBtn;
  if (IsSeparator()) {
    DrawSeparator(dc, rc, 6, 1);
    return;
  }
  const bool checked = m_iCheck && m_eState != EBDS_Disable &&
                       (m_eBehavior == EBB_RadioButton || m_eBehavior == EBB_CheckButton);
  bool pressed = false;
  Gdiplus::Image* picture = PictureByState(true, &pressed);
  bool grey = false, shifted = false;
  if (m_eState == EBDS_Disable && !m_pImages[3] && m_pImages[0]) {
    picture = m_pImages[0];
    grey = true;
  }
  if ((m_eState == EBDS_Pressed || checked) && !m_pImages[1] && m_pImages[0]) {
    picture = m_pImages[0];
    shifted = true;
  }
  const bool raised = m_eState == EBDS_Focus && !checked;
  const bool sunken = m_eState == EBDS_Pressed || checked;
  const E_BtnDrawState colorState = checked ? EBDS_Pressed : m_eState;
  COLORREF edge = 0, middle = 0, text = 0;
  GetColor(EBCT_Background, colorState, 0, edge);
  GetColor(EBCT_Background, colorState, 1, middle);
  GetColor(EBCT_Text, colorState, 0, text);
  if (raised || sunken) {
    dc.DrawEdge(&rc, raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
    rc.DeflateRect(1, 1);
  }
  CRgn clip;
  clip.CreateRectRgnIndirect(&rc);
  dc.SelectClipRgn(&clip);
  DrawGradient(dc, rc, middle, edge, rc.Height() / 2);
  if (!raised && !sunken) rc.DeflateRect(1, 1);
  if (picture) {
    const int w = static_cast<int>(picture->GetWidth()), h = static_cast<int>(picture->GetHeight());
    CRect target = rc;
    if (w < target.Width()) {
      target.left += (target.Width() - w) / 2;
      target.right = target.left + w;
    }
    if (h < target.Height()) {
      target.top += (target.Height() - h) / 2;
      target.bottom = target.top + h;
    }
    if (shifted) target.OffsetRect(1, 1);
    Gdiplus::Graphics g(dc.GetSafeHdc());
    const Gdiplus::Rect dest(target.left, target.top, target.Width(), target.Height());
    if (grey) {
      // luminance in every channel, alpha kept
      Gdiplus::ColorMatrix m = {{{0.299f, 0.299f, 0.299f, 0, 0},
                                 {0.587f, 0.587f, 0.587f, 0, 0},
                                 {0.114f, 0.114f, 0.114f, 0, 0},
                                 {0, 0, 0, 1, 0},
                                 {0, 0, 0, 0, 1}}};
      Gdiplus::ImageAttributes attributes;
      attributes.SetColorMatrix(&m, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeBitmap);
      g.DrawImage(picture, dest, 0, 0, static_cast<INT>(picture->GetWidth()), static_cast<INT>(picture->GetHeight()),
                  Gdiplus::UnitPixel, &attributes);
    } else {
      DrawImage(g, picture, dest, 1, 0, 1);
    }
    return;
  }
  rc.DeflateRect(1, 1);
  DrawCaption(dc, rc, text);
}

// ---- CWndRectMenuButton --------------------------------------------------------------------------

CWndRectMenuButton::CWndRectMenuButton(CRectButtonWndInterface* pOwner, CWnd* pWndNotify, WORD nId, LPCTSTR lpszText,
                                       LPCTSTR lpszTip, int bSplit)
    : CWndRectButton(pOwner, pWndNotify, nId, lpszText, lpszTip), m_bSplit(bSplit) {
  SetColor(EBCT_Text, 1, RGB(127, 127, 127), u"文字右侧", false);
}

void CWndRectMenuButton::GetRightRect(CRect& rc) const {
  rc = m_rcBtn;
  if (rc.Width() > m_iArrowWidth) rc.left = rc.right - m_iArrowWidth;
}

CSize CWndRectMenuButton::GetBtnTextExtend(CDC* pDC) {
  CSize size = CWndRectButton::GetBtnTextExtend(pDC);
  if (size.cx > 0) size.cx += m_iArrowWidth + 1;
  return size;
}

void CWndRectMenuButton::Draw(CDC& dc) {
  if (!ValidRectForDrawing()) return;
  const int saved = dc.SaveDC();
  CRect rc = m_rcBtn;
  COLORREF edge = 0, middle = 0, border = 0, text = 0, arrow = 0;
  GetColor(EBCT_Background, m_eState, 0, edge);
  GetColor(EBCT_Background, m_eState, 1, middle);
  GetColor(EBCT_Border, m_eState, 0, border);
  GetColor(EBCT_Text, m_eState, 0, text);
  GetColor(EBCT_Text, m_eState, 1, arrow);
  CRgn outer;
  outer.CreateRoundRectRgn(rc.left, rc.top, rc.right + 1, rc.bottom + 1, 3, 3);
  dc.SelectClipRgn(&outer);
  DrawGradient(dc, rc, middle, edge, rc.Height() / 3);
  CBrush frame;
  frame.CreateSolidBrush(border);
  dc.FrameRgn(&outer, &frame, 1, 1);
  rc.DeflateRect(1, 1);
  CRect arrowPart = rc;
  if (arrowPart.Width() > m_iArrowWidth) arrowPart.left = arrowPart.right - m_iArrowWidth;
  CRect textArea = rc;
  textArea.right = arrowPart.left;
  auto boxOf = [](CRect part, int narrow) {
    part.DeflateRect(narrow, 0);
    const int lower = (part.Height() - part.Width() / 2) / 2;
    part.DeflateRect(0, lower);
    return part;
  };
  CRect box = boxOf(arrowPart, (arrowPart.Width() - arrowPart.Width() / 3) / 2);
  bool pressed = false;
  Gdiplus::Image* picture = PictureByState(false, &pressed);
  if (picture) {
    Gdiplus::Graphics g(dc.GetSafeHdc());
    g.DrawImage(picture, m_rcBtn.left, m_rcBtn.top, m_rcBtn.Width(), m_rcBtn.Height());
  } else if (m_eState == EBDS_Focus) {
    CRgn part;
    part.CreateRoundRectRgn(arrowPart.left, arrowPart.top, arrowPart.right + 1, arrowPart.bottom + 1, 3, 3);
    dc.FrameRgn(&part, &frame, 1, 1);
    CRect inner = arrowPart;
    inner.DeflateRect(1, 1);
    box = boxOf(inner, inner.Width() / 5);
  }
  if (box.Width() > 0 && box.Height() > 0) {
    CBrush fill;
    fill.CreateSolidBrush(arrow);
    CPen pen(PS_SOLID, 1, arrow);
    CBrush* oldBrush = dc.SelectObject(&fill);
    CPen* oldPen = dc.SelectObject(&pen);
    POINT pts[3] = {{box.left, box.top}, {box.right, box.top}, {box.left + box.Width() / 2, box.bottom}};
    dc.Polygon(pts, 3);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
  }
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(text);
  CFont* old = dc.SelectObject(&m_font);
  dc.DrawText(m_StrText, &textArea, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  dc.SelectObject(old);
  dc.RestoreDC(saved);
}

int CWndRectMenuButton::DoClicked(CPoint pt) {
  if (!m_rcBtn.PtInRect(pt)) return 0;
  m_ptLast = pt;
  CRect arrow;
  GetRightRect(arrow);
  if (arrow.PtInRect(pt)) {
    m_bMenuPart = true;
    return static_cast<int>(NotifyOwner(kClickCode, 1));
  }
  m_bMenuPart = false;
  return CWndRectButton::DoClicked(pt);
}

void CWndRectMenuButton::OnLButtonDown(UINT nFlags, CPoint point) {
  if (!IsEnable()) return;
  m_ptLast = point;
  CRect arrow;
  GetRightRect(arrow);
  if (arrow.PtInRect(point)) {
    SetBtnState(EBDS_Pressed, true);
    DoClicked(point);
    SetBtnState(EBDS_Normal, true);
    return;
  }
  if (m_bSplit) CWndRectButton::OnLButtonDown(nFlags, point);
}

void CWndRectMenuButton::OnMouseMove(UINT nFlags, CPoint point) {
  if (!IsEnable()) return;
  CRect arrow;
  GetRightRect(arrow);
  if (arrow.PtInRect(point) || (!m_bSplit && m_rcBtn.PtInRect(point))) {
    if (m_eState != EBDS_Pressed) SetBtnState(EBDS_Focus);
    return;
  }
  if (m_eState == EBDS_Pressed && arrow.PtInRect(m_ptLast)) return;
  CWndRectButton::OnMouseMove(nFlags, point);
}

void CWndRectMenuButton::OnLButtonUp(UINT nFlags, CPoint point) {
  m_ptLast = point;
  CRect arrow;
  GetRightRect(arrow);
  if (!arrow.PtInRect(point) && m_bSplit) CWndRectButton::OnLButtonUp(nFlags, point);
}

// ---- CWndRectRadioBtnGroup -----------------------------------------------------------------------

void CWndRectRadioBtnGroup::IamCheckBtn(CWndRectButton* pBtn) {
  if (!m_btns.count(pBtn)) return;
  const std::set<CWndRectButton*> others = m_btns;
  for (CWndRectButton* b : others)
    if (b != pBtn) b->SetCheck(0);
}

void CWndRectRadioBtnGroup::ResetCheckState() {
  const std::set<CWndRectButton*> all = m_btns;
  for (CWndRectButton* b : all) b->SetCheck(0);
}
