// CBiSplitterWnd: metrics, glyph bitmaps, strip images, painting of the gap,
// the panes, their captions and buttons, and skin changes.
#include "BiSplitterWnd.h"

#include "FaceScheme.h"
#include "SkinManager.h"
#include "TabSplitWnd.h"

#include <algorithm>
#include <vector>

namespace {

// The position is the glyph index: UpdateSysImages fills slot i from character i, DrawGripBtn
// picks 0 to 3 and DrawCloseBtn picks 4. A new order here has to be followed in both.
constexpr char16_t kGlyphChars[] = {u'3', u'4', u'6', u'5', u'r'};

void MakeFont(CFont& font, int height, const char16_t* face, int weight, BYTE charset, BYTE quality) {
  // The same CFont is filled again whenever UpdateSysMetrics runs, and CreateFontIndirect needs an
  // object with no handle attached, so the old font goes first.
  if (font.GetSafeHandle()) font.DeleteObject();
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = charset;
  lf.lfQuality = quality;
  const CString name(face);
  // At most 31 characters are copied; the zeroed LOGFONT supplies the terminator.
  std::copy(name.GetString(), name.GetString() + std::min(name.GetLength(), LF_FACESIZE - 1), lf.lfFaceName);
  font.CreateFontIndirect(&lf);
}

// The glyph of a symbol font as a 1-bit bitmap of its black box.
HBITMAP RenderGlyph(CFont& font, char16_t ch, int& cx, int& cy) {
  cx = cy = 0;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CFont* old = dc.SelectObject(&font);
  GLYPHMETRICS gm{};
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  // The first call only asks for the buffer size. A glyph without ink gives 0, and the result
  // stays null, which DrawBtn takes as nothing to draw.
  const DWORD size = dc.GetGlyphOutline(ch, GGO_BITMAP, &gm, 0, nullptr, &identity);
  HBITMAP result = nullptr;
  if (size != GDI_ERROR && size > 0) {
    std::vector<BYTE> bits(size);
    if (dc.GetGlyphOutline(ch, GGO_BITMAP, &gm, size, bits.data(), &identity) != GDI_ERROR) {
      cx = static_cast<int>(gm.gmBlackBoxX);
      cy = static_cast<int>(gm.gmBlackBoxY);
      struct {
        BITMAPINFOHEADER h;
        RGBQUAD colors[2];
      } bi{};
      bi.h.biSize = sizeof(BITMAPINFOHEADER);
      bi.h.biWidth = cx;
      // A negative height makes the rows run from top to bottom, as GetGlyphOutline delivers them.
      bi.h.biHeight = -cy;
      bi.h.biPlanes = 1;
      bi.h.biBitCount = 1;
      bi.colors[1] = RGBQUAD{255, 255, 255, 0};
      void* out = nullptr;
      result = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &out, nullptr, 0);
      if (result && out) {
        // Both sides pad a row to 4 bytes, so the bits can be copied in one block: a width of 9
        // gives 4 bytes a row, a width of 33 gives 8.
        const size_t stride = static_cast<size_t>(((cx + 31) / 32) * 4);
        std::copy(bits.begin(), bits.begin() + static_cast<std::ptrdiff_t>(std::min(bits.size(), stride * cy)),
                  static_cast<BYTE*>(out));
      }
    }
  }
  dc.SelectObject(old);
  return result;
}

}  // namespace

// ---- metrics, colours, glyphs, images --------------------------------------------------------------------

void CBiSplitterWnd::UpdateSysMetrics() {
  // Has to run before UpdateSysImages, which draws with the two glyph fonts made here. If the
  // system call fails, the zeroed structure sends both caption heights to GetSystemMetrics
  // instead.
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof ncm;
  ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);
  m_iSmCaptionHeight = ncm.iSmCaptionHeight > 0 ? ncm.iSmCaptionHeight : ::GetSystemMetrics(SM_CYSMCAPTION);
  m_iCaptionHeight = ncm.iCaptionHeight > 0 ? ncm.iCaptionHeight : ::GetSystemMetrics(SM_CYCAPTION);
  MakeFont(m_SmCaptionFont, m_iSmCaptionHeight - 2, u"Tahoma", FW_NORMAL, DEFAULT_CHARSET, ANTIALIASED_QUALITY);
  MakeFont(m_CaptionFont, m_iSmCaptionHeight - 2, u"Tahoma", FW_NORMAL, DEFAULT_CHARSET, ANTIALIASED_QUALITY);
  MakeFont(m_GlyphFontLarge, m_iCaptionHeight - 4, u"Marlett", 100, SYMBOL_CHARSET, DEFAULT_QUALITY);
  MakeFont(m_GlyphFontSmall, m_iSmCaptionHeight - 4, u"Marlett", 100, SYMBOL_CHARSET, DEFAULT_QUALITY);
  m_hCurWE = ::LoadCursorW(nullptr, IDC_SIZEWE);
  m_hCurNS = ::LoadCursorW(nullptr, IDC_SIZENS);
  m_hCurArrow = ::LoadCursorW(nullptr, IDC_ARROW);
  m_cxSmBtn = ::GetSystemMetrics(SM_CXSMSIZE);
  m_cySmBtn = ::GetSystemMetrics(SM_CYSMSIZE);
  m_cxBtn = ::GetSystemMetrics(SM_CXSIZE);
  m_cyBtn = ::GetSystemMetrics(SM_CYSIZE);
}

void CBiSplitterWnd::UpdateSysColors() {
  m_clrBtnShadow = ::GetSysColor(COLOR_BTNSHADOW);
  m_clrBtnHilight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  m_clrWndFrame = ::GetSysColor(COLOR_WINDOWFRAME);
  m_clrBtnFace = ::GetSysColor(COLOR_BTNFACE);
  m_clrBtnText = ::GetSysColor(COLOR_BTNTEXT);
}

// Leaves each slot blank, so it may run repeatedly: UpdateSysImages calls it before filling the
// slots, and the destructor calls it last.
void CBiSplitterWnd::FreeGlyphs() {
  for (T_Glyph* set : {m_aGlyphLarge, m_aGlyphSmall})
    for (int i = 0; i < kGlyphCount; ++i) {
      if (set[i].hBitmap) ::DeleteObject(set[i].hBitmap);
      set[i] = T_Glyph{};
    }
}

void CBiSplitterWnd::UpdateSysImages() {
  FreeGlyphs();
  for (int i = 0; i < kGlyphCount; ++i) {
    m_aGlyphLarge[i].hBitmap = RenderGlyph(m_GlyphFontLarge, kGlyphChars[i], m_aGlyphLarge[i].cx, m_aGlyphLarge[i].cy);
    m_aGlyphSmall[i].hBitmap = RenderGlyph(m_GlyphFontSmall, kGlyphChars[i], m_aGlyphSmall[i].cx, m_aGlyphSmall[i].cy);
  }
}

// Swaps both pictures of a strip, which then owns the new ones. A path that is not found, a file
// that does not load or a picture of zero width gives null; if only the toggled picture fails, the
// button shows the normal one in both states.
void CBiSplitterWnd::InitImageRes(T_Strip& strip, int iNormalPath, int iToggledPath) {
  auto load = [](int id) -> Gdiplus::Image* {
    CString path;
    if (!CSkinManager::Ins().GetImagePath(id, path, CString())) return nullptr;
    auto* img = Gdiplus::Image::FromFile(path.GetString());
    if (img && (img->GetLastStatus() != Gdiplus::Ok || img->GetWidth() == 0)) {
      delete img;
      img = nullptr;
    }
    return img;
  };
  // the button takes its new image before the old ones go
  Gdiplus::Image* normal = load(iNormalPath);
  Gdiplus::Image* toggled = load(iToggledPath);
  // The backup image may be one of the pictures deleted below, as OnCommand and OnlyShowFirst
  // store the button's current image there.
  strip.m_Btn.SetBackupImage(nullptr);
  strip.m_Btn.SetImage(strip.m_bToggled && toggled ? toggled : normal, FALSE);
  delete strip.m_pNormal;
  delete strip.m_pToggled;
  strip.m_pNormal = normal;
  strip.m_pToggled = toggled;
}

// The colour comes from the main frame by a synchronous message, so painting waits for its answer;
// without that window the system button colour serves.
COLORREF CBiSplitterWnd::SpliterColor() const {
  CWnd* main = CTabSplitWnd::m_pMainFram;
  if (main && ::IsWindow(main->GetSafeHwnd()))
    return static_cast<COLORREF>(main->SendMessage(UM_BSW_FACECOLOR, ESCSpliter, 0));
  return m_clrBtnFace;
}

// Kind 1 only recolours the right button; kind 2 also reloads the pictures of the strips in use
// and repaints. Other kinds do nothing.
void CBiSplitterWnd::SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) {
  if (eKind == 1) {
    if (m_Right.m_Btn.GetCreate()) m_Right.m_Btn.SetBtnBkgColor(SpliterColor());
  } else if (eKind == 2) {
    if (m_bRightRect) InitImageRes(m_Right, 0x4C, 0x4B);
    if (m_bTopRect) InitImageRes(m_Top, 0x4D, 0x4E);
    if (m_Right.m_Btn.GetCreate()) m_Right.m_Btn.SetBtnBkgColor(SpliterColor());
    if (m_hWnd) Invalidate(TRUE);
  }
}

// ---- painting ----------------------------------------------------------------------------------------------

BOOL CBiSplitterWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CBiSplitterWnd::OnPaint() {
  CPaintDC dc(this);
  DrawSplitterGap(&dc);
  DrawPane(&dc, 0);
  DrawPane(&dc, 1);
}

void CBiSplitterWnd::DrawSplitterGap(CDC* pDC) {
  if (!m_Gap.IsVisible() || m_Gap.m_rect.IsRectEmpty()) return;
  unsigned long outer = m_clrBtnShadow;
  CSkinManager::Ins().GetOneColor(24, outer);
  pDC->FillSolidRect(&m_Gap.m_rect, static_cast<COLORREF>(outer));
  CRect inner = m_Gap.m_rect;
  // One pixel of the outer colour stays around the gap: a gap 4 wide keeps 2 pixels of inner
  // colour, one of 1 or 2 has none.
  inner.DeflateRect(1, 1);
  if (!inner.IsRectEmpty()) pDC->FillSolidRect(&inner, SpliterColor());
  for (int i = 0; i < 2; ++i)
    if (m_aPanes[i].m_nStyle & kGripMask) DrawGripBtn(pDC, i);
}

void CBiSplitterWnd::DrawPane(CDC* pDC, int i) {
  CPane& p = m_aPanes[i];
  if (!p.IsVisible() || p.IsGripped()) return;
  CRect r = p.m_rcPane;
  const int b = BorderWidth(p.m_nStyle);
  // The frame grows inwards: a width of 1 is a single line, and 2 adds a second line one pixel
  // further in. Other widths draw no frame, though RecalcPane still leaves room for them.
  if (b == 1 || b == 2) {
    if (m_nStyles & k3D) {
      pDC->Draw3dRect(&r, m_clrBtnShadow, m_clrBtnHilight);
      if (b == 2) {
        r.DeflateRect(1, 1);
        pDC->Draw3dRect(&r, m_clrWndFrame, m_clrBtnFace);
      }
    } else {
      CBrush frame(m_clrFlatFrame);
      pDC->FrameRect(&r, &frame);
      if (b == 2) {
        r.DeflateRect(1, 1);
        pDC->FrameRect(&r, &frame);
      }
    }
  }
  DrawCaption(pDC, i);
  DrawRightRect(pDC, i);
  DrawTopRect(pDC, i);
}

void CBiSplitterWnd::DrawCaption(CDC* pDC, int i) {
  CPane& p = m_aPanes[i];
  if (p.m_rcCaption.IsRectEmpty()) return;
  CRect r = p.m_rcCaption;
  pDC->FillSolidRect(&r, m_clrBtnFace);
  const int c = CaptionBorderWidth(p.m_nStyle);
  if (c >= 1) pDC->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, m_clrBtnShadow);
  if (c >= 2) pDC->FillSolidRect(r.left, r.bottom - 2, r.Width(), 1, m_clrBtnHilight);
  CRect text = r;
  text.left += 2;
  // The text ends one pixel before the close button, and DT_END_ELLIPSIS shortens what does not
  // fit.
  if (!p.m_CloseBtn.m_rect.IsRectEmpty()) text.right = p.m_CloseBtn.m_rect.left - 1;
  CFont* old = pDC->SelectObject((p.m_nStyle & kCaptionMask) == kSmallCaption ? &m_SmCaptionFont : &m_CaptionFont);
  const int mode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF colour = pDC->SetTextColor(m_clrBtnText);
  pDC->DrawText(p.m_StrCaption, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  pDC->SetTextColor(colour);
  pDC->SetBkMode(mode);
  pDC->SelectObject(old);
  DrawCloseBtn(pDC, i);
}

void CBiSplitterWnd::DrawCloseBtn(CDC* pDC, int i) {
  const CPane& p = m_aPanes[i];
  DrawBtn(pDC, p.m_CloseBtn, p.m_nStyle & 0x1C0, 4, (p.m_nStyle & kCaptionMask) == kSmallCaption);
}

void CBiSplitterWnd::DrawGripBtn(CDC* pDC, int i) {
  const CPane& p = m_aPanes[i];
  // With a vertical split, pane 0 shows glyph 0 while open and glyph 1 once collapsed; pane 1 uses
  // the same two the other way round.
  const bool v = BeVSplit(), collapsed = p.IsGripped() != 0;
  // '3' '4' '6' '5' are glyphs 0..3
  int glyph;
  if (i == 0)
    glyph = v ? (collapsed ? 1 : 0) : (collapsed ? 3 : 2);
  else
    glyph = v ? (collapsed ? 0 : 1) : (collapsed ? 2 : 3);
  DrawBtn(pDC, m_Gap.m_aGrip[i], p.m_nStyle & 0x1C0, glyph, (p.m_nStyle & kGripMask) == kGripSmall);
}

// State 0 is a hovered button, 1 a pressed one and 2 an idle one, as OnMouseMove sets them. An
// idle button gets no edge. The flat and 3D looks swap their light and dark edges when pressed, so
// the button seems to sink.
void CBiSplitterWnd::DrawBtn(CDC* pDC, const CBtn& btn, UINT nLook, int iGlyph, bool bSmall) {
  if (btn.m_rect.IsRectEmpty()) return;
  CRect r = btn.m_rect;
  auto edge = [&](CRect& rc, COLORREF topLeft, COLORREF bottomRight) {
    pDC->Draw3dRect(&rc, topLeft, bottomRight);
    rc.DeflateRect(1, 1);
  };
  const int state = btn.m_iState;
  COLORREF fill = m_clrBtnFace;
  if (nLook == kLookFlat) {
    if (state == 0)
      edge(r, m_clrBtnHilight, m_clrBtnShadow);
    else if (state == 1)
      edge(r, m_clrBtnShadow, m_clrBtnHilight);
  } else if (nLook == kLook3D) {
    if (state == 0) {
      edge(r, m_clrBtnHilight, m_clrWndFrame);
      edge(r, m_clrBtnFace, m_clrBtnShadow);
    } else if (state == 1) {
      edge(r, m_clrWndFrame, m_clrBtnHilight);
      edge(r, m_clrBtnShadow, m_clrBtnFace);
    }
  } else if (nLook == kLookSolid) {
    if (state == 0) {
      edge(r, m_clrSolidBtn, m_clrSolidBtn);
      fill = m_clrGlyphBack;
    } else if (state == 1) {
      edge(r, m_clrFlatFrame, m_clrFlatFrame);
    }
  }
  pDC->FillSolidRect(&r, fill);
  const int index = iGlyph < 0 ? 0 : (iGlyph >= kGlyphCount ? kGlyphCount - 1 : iGlyph);
  const T_Glyph& g = (bSmall ? m_aGlyphSmall : m_aGlyphLarge)[index];
  if (!g.hBitmap || g.cx <= 0 || g.cy <= 0) return;
  // the glyph's background in the glyph colour, its ink black
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  // SetDIBColorTable works on the bitmap selected in the DC, so the selection comes first. It is
  // undone at the end, since a bitmap still selected could not be deleted or selected into another
  // DC.
  HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), g.hBitmap);
  RGBQUAD colors[2] = {{0xB6, 0xBD, 0xD2, 0}, {0, 0, 0, 0}};
  ::SetDIBColorTable(mem.GetSafeHdc(), 0, 2, colors);
  const int x = btn.m_rect.left + (btn.m_rect.Width() - g.cx) / 2;
  const int y = btn.m_rect.top + (btn.m_rect.Height() - g.cy) / 2;
  pDC->BitBlt(x, y, g.cx, g.cy, &mem, 0, 0, SRCCOPY);
  ::SelectObject(mem.GetSafeHdc(), old);
}

void CBiSplitterWnd::DrawRightRect(CDC* pDC, int i) {
  CPane& p = m_aPanes[i];
  if (p.m_rcRight.IsRectEmpty()) return;
  // The intersection keeps the strip inside a pane that is narrower than the strip.
  CRect strip = p.m_rcRight & p.m_rcPane;
  const COLORREF face = SpliterColor();
  pDC->FillSolidRect(&strip, face);
  CNCButton& btn = m_Right.m_Btn;
  Gdiplus::Image* img = m_Right.m_bToggled && m_Right.m_pToggled ? m_Right.m_pToggled : m_Right.m_pNormal;
  if (!img || !btn.GetCreate() || !btn.IsVisiable()) return;
  if (btn.GetImage() != img) btn.SetImage(img, FALSE);
  // The picture stacks three states, so one is a third of its height. With a picture 90 high and a
  // strip from 0 to 200, the button is 30 high and starts at 85.
  const int h = static_cast<int>(img->GetHeight()) / 3;
  const int top = strip.top + (strip.Height() - h) / 2;
  CRect rc(strip.left, top, strip.right, top + h);
  btn.SetRect(&rc);
  btn.SetBtnBkgColor(face);
  Gdiplus::Graphics g(pDC->GetSafeHdc());
  btn.DrawButton(&g);
}

void CBiSplitterWnd::DrawTopRect(CDC* pDC, int i) {
  CPane& p = m_aPanes[i];
  if (p.m_rcTop.IsRectEmpty()) return;
  CRect strip = p.m_rcTop & p.m_rcPane;
  pDC->FillSolidRect(&strip, SpliterColor());
  CNCButton& btn = m_Top.m_Btn;
  Gdiplus::Image* img = m_Top.m_bToggled && m_Top.m_pToggled ? m_Top.m_pToggled : m_Top.m_pNormal;
  if (!img || !btn.GetCreate() || !btn.IsVisiable()) return;
  if (btn.GetImage() != img) btn.SetImage(img, FALSE);
  // Here the button is as wide as the picture and as high as the strip, whose size CreatePane took
  // as a third of the picture height.
  const int w = static_cast<int>(img->GetWidth());
  const int left = strip.left + (strip.Width() - w) / 2;
  CRect rc(left, strip.top, left + w, strip.bottom);
  btn.SetRect(&rc);
  Gdiplus::Graphics g(pDC->GetSafeHdc());
  btn.DrawButton(&g);
}
