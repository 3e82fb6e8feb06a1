#include "GuiDrawLayer.h"

#include "Resources.h"
#include "ControlPictures.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

unsigned long GuiDrawLayer::m_SO = 0xFFFFFFFFul;
unsigned long GuiDrawLayer::m_Style = 0x8001;
int GuiDrawLayer::m_Theme = 0;

namespace {

constexpr unsigned long kStyleDefault = 0x8001;
constexpr unsigned long kStyleCaption = 0x8002;
constexpr char16_t kProbe = 0x6500;

BYTE Wrap(int v) { return BYTE(((v % 256) + 256) % 256); }

COLORREF AddEach(COLORREF c, int d) {
  return RGB(Wrap(GetRValue(c) + d), Wrap(GetGValue(c) + d), Wrap(GetBValue(c) + d));
}

// The screen colour nearest to the caption colour picks the theme table.
enum class Theme { None, Olive, Silver, Blue };
Theme NearestTheme() {
  HDC dc = ::GetWindowDC(nullptr);
  COLORREF c = GuiDrawLayer::GetRGBCaptionXP();
  if (dc) {
    c = ::GetNearestColor(dc, c);
    ::ReleaseDC(nullptr, dc);
  }
  if (c == 0x7AAA9D) return Theme::Olive;
  if (c == 0xC9BEBC) return Theme::Silver;
  if (c == 0xCF743B) return Theme::Blue;
  return Theme::None;
}

bool ThemeOn(unsigned long dwStyle) { return GuiDrawLayer::m_Theme != 0 && dwStyle != kStyleDefault; }

BYTE Scale(BYTE v, int f) { return BYTE(std::lround(double(v) * f / 255.0)); }

COLORREF ScalePixel(COLORREF c, int f) {
  return RGB(Scale(GetRValue(c), f), Scale(GetGValue(c), f), Scale(GetBValue(c), f));
}

}  // namespace

// ---- colours ----

COLORREF GuiDrawLayer::Lighten(COLORREF clrBase, int iShift, double dFactor) {
  const int r = GetRValue(clrBase) >> iShift, g = GetGValue(clrBase) >> iShift, b = GetBValue(clrBase) >> iShift;
  const int m = std::max({r, g, b});
  const int d = (255 - m) - int(std::floor(dFactor * (255 - m)));
  return RGB(Wrap(r + d), Wrap(g + d), Wrap(b + d));
}

COLORREF GuiDrawLayer::GetRGBColorXP() {
  const COLORREF f = ::GetSysColor(COLOR_BTNFACE);
  return RGB(Wrap(GetRValue(f) * 3 / 4 + 0x3D), Wrap(GetGValue(f) * 3 / 4 + 0x3D), Wrap(GetBValue(f) * 3 / 4 + 0x3D));
}

COLORREF GuiDrawLayer::GetRGBColorTabs() { return Lighten(GetRGBColorXP(), 0, 0.51); }
COLORREF GuiDrawLayer::GetRGBSkinMenu() { return Lighten(::GetSysColor(COLOR_BTNFACE), 2, 0.018); }
COLORREF GuiDrawLayer::GetRGBPressBXP() { return Lighten(::GetSysColor(COLOR_HIGHLIGHT), 2, 0.21); }
COLORREF GuiDrawLayer::GetRGBMenu() { return Lighten(::GetSysColor(COLOR_HIGHLIGHT), 3, 0.47); }
COLORREF GuiDrawLayer::GetRGBTitleMenu() { return Lighten(::GetSysColor(COLOR_BTNSHADOW), 2, 0.8); }
COLORREF GuiDrawLayer::GetRGBFondoXP() { return Lighten(::GetSysColor(COLOR_HIGHLIGHT), 2, 0.14); }
COLORREF GuiDrawLayer::GetRGBCaptionXP() { return AddEach(::GetSysColor(COLOR_HIGHLIGHT), 10); }
COLORREF GuiDrawLayer::GetRGBColorBTNHigh() { return ::GetSysColor(COLOR_BTNHIGHLIGHT); }

COLORREF GuiDrawLayer::GetRGBColorFace(unsigned long dwStyle) {
  if (ThemeOn(dwStyle)) {
    switch (NearestTheme()) {
      case Theme::Olive: return 0xB9DEDC;
      case Theme::Silver: return 0xF1E3E7;
      case Theme::Blue: return 0xF3C9AD;
      case Theme::None: break;
    }
  }
  return ::GetSysColor(COLOR_BTNFACE);
}

COLORREF GuiDrawLayer::GetRGBColorShadow(unsigned long dwStyle) {
  if (dwStyle == kStyleCaption) {
    if (NearestTheme() == Theme::Silver) return 0x8D787C;
    if (m_Theme) return GetRGBCaptionXP();
  }
  return ::GetSysColor(COLOR_BTNSHADOW);
}

bool GuiDrawLayer::IsGrayed() {
  const COLORREF f = ::GetSysColor(COLOR_BTNFACE);
  const int r = GetRValue(f), g = GetGValue(f), b = GetBValue(f);
  return (r == g && g == b && (r == 191 || r == 192)) || b == 216;
}

void GuiDrawLayer::GetNextColor(int n, COLORREF& clrFirst, COLORREF& clrSecond) {
  clrFirst = 0xFFFFFF;
  const int k = n <= 10 ? n : n % 10;
  switch (k) {
    case 1: clrSecond = 0xE6AE93; break;
    case 2: clrSecond = 0x85DFFF; break;
    case 3: clrSecond = 0xBDDDD2; break;
    case 4:
    case 10: clrSecond = 0xBDBDF4; break;
    case 5: clrSecond = 0xEBC6D2; break;
    case 6: clrSecond = 0xCCD3BA; break;
    case 8: clrSecond = 0xC5B1DB; break;
    case 9: clrSecond = 0xEDC7B4; break;
    default: clrSecond = 0xA5CAF7; break;
  }
}

void GuiDrawLayer::GetSmoothColor(COLORREF clrFrom, COLORREF clrTo, int iStep, int iSteps, COLORREF& clrOut) {
  if (!(iSteps > 2 && iStep > 0 && iSteps >= iStep && iStep != 1)) {
    clrOut = clrFrom;
    return;
  }
  if (iStep == iSteps) {
    clrOut = clrTo;
    return;
  }
  auto channel = [&](int from, int to) { return Wrap(from + ((to - from) / (iSteps - 1)) * (iStep - 1)); };
  clrOut = RGB(channel(GetRValue(clrFrom), GetRValue(clrTo)), channel(GetGValue(clrFrom), GetGValue(clrTo)),
               channel(GetBValue(clrFrom), GetBValue(clrTo)));
}

unsigned long GuiDrawLayer::verSO() {
  // The layer reports an NT system of version 6 or later: outside the table.
  return m_SO != 0xFFFFFFFFul ? m_SO : 0xFFFFFFFFul;
}

// ---- icons and marks ----

GuiDrawLayer::GuiDrawLayer() {
  RegisterSkinPictures();
  m_ImageList.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 4);
  if (HBITMAP bm = static_cast<HBITMAP>(::LoadImageW(AfxFindResourceHandle(MAKEINTRESOURCEW(6134), RT_BITMAP),
                                                     MAKEINTRESOURCEW(6134), IMAGE_BITMAP, 0, 0, 0))) {
    BITMAP info{};
    ::GetObjectW(bm, sizeof info, &info);
    m_iBitmapWidth = info.bmWidth;
    m_iBitmapHeight = info.bmHeight;
    ::DeleteObject(bm);
  }
  m_iThumbWidth = ::GetSystemMetrics(SM_CXHTHUMB);
}

GuiDrawLayer::~GuiDrawLayer() = default;

HICON GuiDrawLayer::LoadIconW(UINT nID) {
  if (nID == UINT(-1)) return nullptr;
  return static_cast<HICON>(::LoadImageW(AfxFindResourceHandle(MAKEINTRESOURCEW(nID), RT_GROUP_ICON),
                                         MAKEINTRESOURCEW(nID), IMAGE_ICON, 16, 16, LR_LOADMAP3DCOLORS));
}

HICON GuiDrawLayer::LoadIconLib(UINT nID) {
  return static_cast<HICON>(::LoadImageW(AfxFindResourceHandle(MAKEINTRESOURCEW(nID), RT_GROUP_ICON),
                                         MAKEINTRESOURCEW(nID), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
}

CSize GuiDrawLayer::GetSizeIcon(HICON hIcon) {
  ICONINFO info{};
  if (!hIcon || !::GetIconInfo(hIcon, &info)) return CSize(0, 0);
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  return CSize(BYTE(info.xHotspot * 2), BYTE(info.yHotspot * 2));
}

void GuiDrawLayer::DrawIcon(CDC* pDC, CPoint pt, CSize sz, HICON hIcon, BOOL bEnabled) {
  if (!pDC || !hIcon) return;
  pDC->DrawState(pt, sz, hIcon, DST_ICON | (bEnabled ? DSS_NORMAL : DSS_DISABLED), HBRUSH(nullptr));
}

HICON GuiDrawLayer::GetIcon(int i) { return m_ImageList.ExtractIcon(i); }

void GuiDrawLayer::DrawCheck(CDC* pDC, CRect rc) {
  if (!pDC) return;
  CPen pen(PS_SOLID, 1, GetRGBCaptionXP());
  CPen* old = pDC->SelectObject(&pen);
  const int m = rc.top + rc.Height() / 2;
  for (int j = 0; j < 3; ++j) {
    pDC->MoveTo(rc.left + 1, m + 1 - j);
    pDC->LineTo(rc.left + 3, rc.bottom - 2 - j);
    pDC->LineTo(rc.right - 1, rc.top + 2 - j);
  }
  pDC->SelectObject(old);
}

void GuiDrawLayer::DrawShade(CRect rc, CPoint pt, CDC* pDC) {
  if (!pDC) return;
  const int w = rc.Width(), h = rc.Height();
  HDC screen = ::GetWindowDC(nullptr);
  if (!screen) return;
  auto src = [&](int x, int y) { return ::GetPixel(screen, pt.x + x, pt.y + y); };
  auto put = [&](int x, int y, COLORREF c) { pDC->SetPixelV(x, y, c); };
  for (int k = 1; k <= 2; ++k) {
    const int x = w - k, base = k == 1 ? 240 : 225;
    for (int y = 0; y < h; ++y) {
      if (y < 2) {
        put(x, y, src(x, y));
      } else if (y < 4) {
        continue;
      } else if (y < 8) {
        put(x, y, ScalePixel(src(x, y), 255 - 3 * k * (y - 3)));
      } else if (y <= h - 5) {
        put(x, y, ScalePixel(src(x, y), base));
      } else {
        put(x, y, ScalePixel(src(x, y), 255 - 3 * k * (h - y)));
      }
    }
  }
  for (int pass = 0; pass < 2; ++pass) {
    const int y = h - 1 - pass, base = pass == 0 ? 240 : 225, s = pass == 0 ? 3 : 6;
    for (int x = 0; x < w - 4; ++x) {
      if (x < 3) {
        put(x, y, src(x, y));
      } else if (x == 3) {
        continue;
      } else if (x < 8) {
        put(x, y, ScalePixel(src(x, y), 255 - s * (x - 3)));
      } else {
        put(x, y, ScalePixel(src(x, y), base));
      }
    }
  }
  ::ReleaseDC(nullptr, screen);
}

// ---- text ----

int GuiDrawLayer::GetTextWidth(CDC* pDC, const CString& StrText, bool bUseText) {
  if (!pDC) return 0;
  if (bUseText) return pDC->GetTextExtent(StrText).cx;
  const char16_t probe[2] = {kProbe, 0};
  return pDC->GetTextExtent(probe, 1).cx;
}

int GuiDrawLayer::GetTextHeight(CDC* pDC, const CString& StrText, bool bUseText) {
  if (!pDC) return 0;
  TEXTMETRICW tm{};
  pDC->GetTextMetrics(&tm);
  return bUseText ? tm.tmHeight : StrText.GetLength() * tm.tmAscent;
}

void GuiDrawLayer::DrawTextW(CDC* pDC, const CString& StrText, CRect rc, UINT nFormat, bool bHorizontal) {
  rc.NormalizeRect();
  if (StrText.IsEmpty() || !pDC || rc.IsRectEmpty()) return;
  // the layer's own format bits, not DT_ values
  const bool right = nFormat & 0x02, centre = nFormat & 0x10, bottom = nFormat & 0x08, middle = nFormat & 0x20;
  if (bHorizontal) {
    UINT dt = DT_SINGLELINE;
    if (centre) dt |= DT_CENTER;
    if (right) dt |= DT_RIGHT;
    if (middle) dt |= DT_VCENTER;
    if (bottom) dt |= DT_BOTTOM;
    pDC->DrawText(StrText, &rc, dt);
    return;
  }
  TEXTMETRICW tm{};
  pDC->GetTextMetrics(&tm);
  const int probe = GetTextWidth(pDC, StrText, false);
  const int n = StrText.GetLength();
  int x = rc.left, y = rc.top;
  if (right)
    x = rc.right - probe;
  else if (centre)
    x = rc.left + (rc.Width() - probe) / 2;
  if (bottom)
    y = rc.bottom - n * tm.tmAscent;
  else if (middle)
    y = rc.top + (rc.Height() - n * tm.tmAscent) / 2;
  for (int i = 0; i < n; ++i, y += tm.tmAscent) pDC->TextOut(x, y, StrText.Mid(i, 1));
}

// ---- gradients ----

CGradient::CGradient() = default;
CGradient::CGradient(CSize size) : m_iWidth(size.cx), m_iHeight(size.cy) {}
CGradient::CGradient(const CGradient& other) : m_iWidth(other.m_iWidth), m_iHeight(other.m_iHeight) {}

CGradient& CGradient::operator=(const CGradient& other) {
  // each gradient owns its own picture: a copy starts without one
  if (this != &other) {
    m_iWidth = other.m_iWidth;
    m_iHeight = other.m_iHeight;
  }
  return *this;
}

CGradient::~CGradient() { Release(); }

void CGradient::Release() {
  if (m_pMemDC) {
    if (m_pOldBitmap) m_pMemDC->SelectObject(m_pOldBitmap);
    m_pMemDC->DeleteDC();
    delete m_pMemDC;
  }
  delete m_pBitmap;
  m_pMemDC = nullptr;
  m_pBitmap = nullptr;
  m_pOldBitmap = nullptr;
}

bool CGradient::NewMemDC(CDC* pDC) {
  Release();
  m_pMemDC = nullptr;
  m_pBitmap = nullptr;
  m_pOldBitmap = nullptr;
  if (!pDC || m_iWidth <= 0 || m_iHeight <= 0) return false;
  m_pMemDC = new CDC;
  m_pBitmap = new CBitmap;
  if (!m_pMemDC->CreateCompatibleDC(pDC) || !m_pBitmap->CreateCompatibleBitmap(pDC, m_iWidth, m_iHeight)) {
    delete m_pMemDC;
    delete m_pBitmap;
    m_pMemDC = nullptr;
    m_pBitmap = nullptr;
    return false;
  }
  m_pMemDC->SetMapMode(MM_TEXT);
  m_pOldBitmap = m_pMemDC->SelectObject(m_pBitmap);
  return true;
}

void CGradient::PrepareVertical(CDC* pDC, UINT r1, UINT g1, UINT b1, UINT r2, UINT g2, UINT b2) {
  if (!NewMemDC(pDC)) return;
  const int g = int(m_iHeight / 256);
  for (int k = 0; k < 256; ++k) {
    const COLORREF c =
        RGB(BYTE(r1 + (double(int(r2) - int(r1)) / 256) * k), BYTE(g1 + (double(int(g2) - int(g1)) / 256) * k),
            BYTE(b1 + (double(int(b2) - int(b1)) / 256) * k));
    if (g > 0) m_pMemDC->FillSolidRect(0, k * g, m_iWidth, g, c);
  }
}

void CGradient::PrepareHorizontal(CDC* pDC, UINT r1, UINT g1, UINT b1, UINT r2, UINT g2, UINT b2) {
  if (!NewMemDC(pDC)) return;
  const int w = int(m_iWidth / 256);
  for (int k = 0; k < 256; ++k) {
    const COLORREF c =
        RGB(BYTE(r2 + (double(int(r1) - int(r2)) / 256) * k), BYTE(g2 + (double(int(g1) - int(g2)) / 256) * k),
            BYTE(b2 + (double(int(b1) - int(b2)) / 256) * k));
    if (w > 0) m_pMemDC->FillSolidRect(k * w, 0, w, m_iHeight, c);
  }
}

namespace {

struct GradientPair {
  COLORREF from, to;
};

// The vertical theme pair (from, to) by theme; none without a theme.
std::optional<GradientPair> VerticalThemePair() {
  switch (NearestTheme()) {
    case Theme::Olive: return GradientPair{RGB(243, 251, 221), RGB(179, 194, 138)};
    case Theme::Silver: return GradientPair{RGB(248, 248, 250), RGB(165, 160, 184)};
    case Theme::Blue: return GradientPair{RGB(222, 234, 253), RGB(141, 178, 223)};
    case Theme::None: return std::nullopt;
  }
  return std::nullopt;
}

// The caption's pair: the theme's, or the caption base darkening by 30.
GradientPair CaptionPair(unsigned long dwStyle, bool bThemeReversed) {
  if (ThemeOn(dwStyle))
    return bThemeReversed ? GradientPair{RGB(249, 200, 102), RGB(248, 248, 205)}
                          : GradientPair{RGB(248, 248, 205), RGB(249, 200, 102)};
  const COLORREF base =
      dwStyle == kStyleCaption ? GuiDrawLayer::GetRGBPressBXP() : GuiDrawLayer::GetRGBColorShadow(kStyleDefault);
  return {base, AddEach(base, -30)};
}

// c = colour + 10: from c - 30 to c (bForward: from c to c - 30); under a theme
// the vertical theme pair, reversed unless bForward.
std::optional<GradientPair> ShadePair(unsigned long dwStyle, COLORREF clr, bool bForward) {
  if (ThemeOn(dwStyle)) {
    std::optional<GradientPair> p = VerticalThemePair();
    if (p && !bForward) std::swap(p->from, p->to);
    return p;
  }
  const COLORREF c = AddEach(clr, 10);
  return bForward ? GradientPair{c, AddEach(c, -30)} : GradientPair{AddEach(c, -30), c};
}

}  // namespace

void CGradient::Prepare(CDC* pDC, COLORREF clrFrom, COLORREF clrTo, bool bVertical) {
  if (bVertical)
    PrepareVertical(pDC, GetRValue(clrFrom), GetGValue(clrFrom), GetBValue(clrFrom), GetRValue(clrTo), GetGValue(clrTo),
                    GetBValue(clrTo));
  else
    PrepareHorizontal(pDC, GetRValue(clrFrom), GetGValue(clrFrom), GetBValue(clrFrom), GetRValue(clrTo),
                      GetGValue(clrTo), GetBValue(clrTo));
}

void CGradient::PrepareVertical(CDC* pDC, unsigned long dwStyle, COLORREF clr, int) {
  if (!ThemeOn(dwStyle)) {
    Prepare(pDC, RGB(250, 250, 249), AddEach(clr, -30), true);
  } else if (std::optional<GradientPair> p = VerticalThemePair()) {
    Prepare(pDC, p->from, p->to, true);
  }
}

void CGradient::PrepareCaption(CDC* pDC, unsigned long dwStyle) {
  const GradientPair p = CaptionPair(dwStyle, false);
  Prepare(pDC, p.from, p.to, true);
}

void CGradient::PrepareCaptionVert(CDC* pDC, unsigned long dwStyle) {
  const GradientPair p = CaptionPair(dwStyle, true);
  Prepare(pDC, p.from, p.to, false);
}

void CGradient::PrepareTabs(CDC* pDC, COLORREF clr1, COLORREF clr2) { Prepare(pDC, clr1, clr2, true); }

void CGradient::PrepareReverseColorTab(CDC* pDC, unsigned long, COLORREF clr1, COLORREF clr2) {
  PrepareTabs(pDC, clr1, clr2);
}

void CGradient::PrepareReverseVert(CDC* pDC, unsigned long dwStyle, COLORREF clr) {
  if (std::optional<GradientPair> p = ShadePair(dwStyle, clr, false)) Prepare(pDC, p->from, p->to, true);
}

void CGradient::PrepareReverseVertTab(CDC* pDC, unsigned long dwStyle, COLORREF clr) {
  if (!ThemeOn(dwStyle)) {
    PrepareReverseVert(pDC, dwStyle, clr);
    return;
  }
  switch (NearestTheme()) {
    case Theme::Olive: Prepare(pDC, RGB(233, 237, 220), 0xFFFFFF, true); break;
    case Theme::Silver: Prepare(pDC, RGB(234, 233, 239), 0xFFFFFF, true); break;
    case Theme::Blue: Prepare(pDC, RGB(216, 228, 243), 0xFFFFFF, true); break;
    case Theme::None: break;
  }
}

void CGradient::PrepareReverseHor(CDC* pDC, unsigned long dwStyle, COLORREF clr) {
  if (std::optional<GradientPair> p = ShadePair(dwStyle, clr, true)) Prepare(pDC, p->from, p->to, false);
}

void CGradient::PrepareHorizontal(CDC* pDC, unsigned long dwStyle, COLORREF clr) {
  if (std::optional<GradientPair> p = ShadePair(dwStyle, clr, false)) Prepare(pDC, p->from, p->to, false);
}

void CGradient::Draw(CDC* pDC, int x, int y, int xSrc, int ySrc, int cx, int cy, DWORD dwRop) {
  if (pDC && m_pMemDC) pDC->BitBlt(x, y, cx, cy, m_pMemDC, xSrc, ySrc, dwRop);
}
