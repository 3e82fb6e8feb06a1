/*
 * Draws a dialog's caption, borders and caption buttons itself, in skin colours, in place of the
 * standard window frame. CalcNcSize turns the window and client rectangles into part rectangles in
 * window coordinates; hit testing, mouse handling and painting all read those, so it has to run
 * again after a change of size or style. The mouse handlers record hover and press in
 * m_iButtonState and repaint, and DrawSCButtons picks glyph and colour from that state. Once
 * WM_SETTEXT has been handled, the title lives in m_StrCaption and the text message handlers
 * answer from there.
 */
#include "DialogEx.h"

#include "ColorStep.h"
#include "ImageHelper.h"
#include "SkinManager.h"
#include "ControlPictures.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDialogEx, CDialog)

BEGIN_MESSAGE_MAP(CDialogEx, CDialog)
ON_WM_TIMER()
ON_WM_NCPAINT()
ON_WM_PAINT()
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_NCACTIVATE()
ON_WM_NCMOUSEMOVE()
ON_WM_NCLBUTTONDOWN()
ON_WM_NCLBUTTONUP()
ON_WM_CTLCOLOR()
ON_WM_NCHITTEST()
ON_WM_NCCALCSIZE()
ON_WM_GETMINMAXINFO()
ON_WM_NCMOUSELEAVE()
ON_MESSAGE(WM_SETTEXT, OnSetWindowText)
ON_MESSAGE(WM_GETTEXT, OnGetWindowText)
ON_MESSAGE(WM_GETTEXTLENGTH, OnGetWindowTextLength)
END_MESSAGE_MAP()

namespace {

// Leaves clr as it was when the skin has no such colour, so the caller's starting value acts as
// the default.
void SkinColor(int iId, COLORREF& clr) {
  unsigned long v = clr;
  if (CSkinManager::Ins().GetOneColor(iId, v)) clr = v;
}

// The face name may have at most 31 characters, because the copy takes the terminator along into
// the 32 elements of lfFaceName.
LOGFONTW MakeFont(const char16_t* pszFace, LONG lHeight, BYTE cCharSet, BYTE cOutPrecision) {
  LOGFONTW lf{};
  lf.lfHeight = lHeight;
  lf.lfWeight = 400;
  lf.lfCharSet = cCharSet;
  lf.lfOutPrecision = cOutPrecision;
  std::char_traits<char16_t>::copy(lf.lfFaceName, pszFace, std::char_traits<char16_t>::length(pszFace) + 1);
  return lf;
}

}  // namespace

CDialogEx::CDialogEx(UINT nIDTemplate, CWnd* pParentWnd, unsigned long dwSkin) : CDialog(nIDTemplate, pParentWnd) {
  Construct(dwSkin);
}

CDialogEx::CDialogEx(unsigned long dwSkin) { Construct(dwSkin); }

CDialogEx::~CDialogEx() { ReleaseImages(); }

// The pointers are nulled after the delete because this runs again for each skin change and once
// more in the destructor.
void CDialogEx::ReleaseImages() {
  delete m_pBtnImage;
  delete m_pImage2;
  delete m_pImage3;
  m_pBtnImage = m_pImage2 = m_pImage3 = nullptr;
}

// Shared by the constructors and ResetSkin, so it must work both before a window exists and on a
// live dialog. It resets flags and rectangles as well as colours, and a caller that wants to keep
// such state has to save it first.
void CDialogEx::Construct(unsigned long dwSkin) {
  // Has to come before GetBackColor below, which reads m_dwSkin.
  m_dwSkin = dwSkin;
  SkinColor(2, m_clrCaptionTop);
  SkinColor(3, m_clrCaptionBottom);
  SkinColor(4, m_clrCaptionText);
  SkinColor(5, m_clrGlyph);
  m_clrCaptionBk = 0;
  SkinColor(10, m_clrFrame);
  m_clrCaption = 0xFFFFFF;
  m_clrBackground = GetBackColor();
  m_bNeedChangeColor = 0;
  m_bNeedDrawSpliter = 0;
  m_bTextHeld = 0;
  m_rcMin = m_rcMax = m_rcClose = m_rcCaption = CRect();
  m_rcLeft = m_rcRight = m_rcBottom = m_rcTop = CRect();
  ReleaseImages();
  RegisterSkinPictures();
  ImageFromIDResource(AfxFindResourceHandle(MAKEINTRESOURCEW(kButtonImageId), u"PNG"), kButtonImageId, u"PNG",
                      m_pBtnImage);
  // On a skin change the brushes already hold handles, and these must go before CreateSolidBrush
  // can attach new ones.
  m_brBackground.DeleteObject();
  m_brWhite.DeleteObject();
  m_brBackground.CreateSolidBrush(m_clrBackground);
  m_brWhite.CreateSolidBrush(RGB(255, 255, 255));
  m_bToolWindow = 0;
  m_bBlueStaticText = 1;
  m_bButtonTracking = 0;
  m_iBorderWidth = 4;
  m_bNoBoxes = 1;
  m_iButtonState = 0;
}

// Construct clears m_bTextHeld, and without it the text handlers would fall back to the window's
// own text, so title and flag are carried across the call. Construct also empties the part
// rectangles, which is why CalcNcSize must run before the repaint.
void CDialogEx::ResetSkin(unsigned long dwSkin) {
  const CString StrCaption = m_StrCaption;
  const int bHeld = m_bTextHeld;
  Construct(dwSkin);
  m_StrCaption = StrCaption;
  m_bTextHeld = bHeld;
  if (!::IsWindow(m_hWnd)) return;
  CalcNcSize();
  RepaintFrame();
}

// Skin 0 gives white without a lookup; other skins use colour 9, or white when it is missing.
COLORREF CDialogEx::GetBackColor() const {
  COLORREF clr = 0xFFFFFF;
  if (m_dwSkin != 0) SkinColor(9, clr);
  return clr;
}

void CDialogEx::SetWindowTextEx(const CString& StrText) {
  SetWindowText(StrText);
  SendMessage(WM_NCPAINT, 0, 0);
}

// The result is relative to the window's corner, not the client area's, to match the m_rc
// rectangles.
CPoint CDialogEx::ToWindow(CPoint ptScreen) const {
  CRect w;
  GetWindowRect(&w);
  return CPoint(ptScreen.x - w.left, ptScreen.y - w.top);
}

// A wParam of 1 stands for the whole frame, so ClipToNcPaintRegion sets no clipping and everything
// is redrawn before this returns.
void CDialogEx::RepaintFrame() {
  if (::IsWindow(m_hWnd)) SendMessage(WM_NCPAINT, 1, 0);
}

int CDialogEx::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
  m_iBorderWidth = 4;
  CRect w;
  GetWindowRect(&w);
  // Makes room for the drawn borders: a window at x 100 that is 300 by 200 moves to x 96 and
  // becomes 308 by 206.
  MoveWindow(w.left - 4, w.top, w.Width() + 8, w.Height() + 6, TRUE);
  // With WS_CAPTION gone, OnGetMinMaxInfo applies its work-area offset.
  ModifyStyle(WS_CAPTION | WS_SYSMENU | WS_BORDER, 0, 0);
  return 0;
}

// Takes the proposed window rectangle in rgrc[0] and leaves the client rectangle there. The base
// class is not called, so the system reserves no frame of its own. With a border of 4, a window
// 308 wide keeps a client area 300 wide. For a FALSE wParam the message carries just one RECT, so
// nothing past rgrc[0] may be touched.
void CDialogEx::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp) {
  if (!lpncsp) return;
  RECT& r = lpncsp->rgrc[0];
  r.top += kCaptionHeight;
  r.left += m_iBorderWidth;
  r.right -= m_iBorderWidth;
  r.bottom -= m_iBorderWidth;
}

// Measures the parts from where the client area really lies, then places the buttons from the
// right edge leftwards. In a window 308 wide with 18-pixel buttons, close spans 285 to 303,
// maximise 267 to 285 and minimise 249 to 267.
void CDialogEx::CalcNcSize() {
  if (!::IsWindow(m_hWnd)) return;
  m_bToolWindow = (GetExStyle() & WS_EX_TOOLWINDOW) ? 1 : 0;
  const DWORD style = GetStyle();
  m_bNoBoxes = (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) ? 0 : 1;
  CRect W, C;
  GetWindowRect(&W);
  GetClientRect(&C);
  ClientToScreen(&C);
  m_rcCaption = CRect(0, 0, W.Width(), C.top - W.top);
  // A minimised window is all caption, with no side or bottom borders to grab.
  if (IsIconic()) {
    m_rcCaption.bottom = W.Height();
    m_rcLeft = m_rcRight = m_rcBottom = CRect();
  } else {
    // The side borders start at the top of the window and so overlap the caption; hit testing and
    // painting depend on their order because of this.
    m_rcLeft = CRect(0, 0, C.left - W.left, C.bottom - W.top);
    m_rcRight = CRect(C.right - W.left, 0, W.Width(), C.bottom - W.top);
    m_rcBottom = CRect(0, C.bottom - W.top, W.Width(), W.Height());
    m_rcTop = CRect(0, 0, W.Width(), C.left - W.left);
  }
  const int s = m_bToolWindow ? 15 : 18;
  const int h = m_rcCaption.Height();
  // A low caption squeezes the button's height but not its width: with a caption of 10 and s of
  // 18, b is 10 and top is 0. A caption of 30 gives b 18 and top 6.
  int b = std::min(s, h);
  if (b < 0) b = 0;
  const int top = std::max((h - b) / 2, 0);
  m_rcClose = CRect(W.Width() - 5 - s, top, W.Width() - 5, top + b);
  // Empty rectangles contain no point, so hit tests on the two missing buttons fail without
  // further checks.
  if (m_bToolWindow || m_bNoBoxes) {
    m_rcMin = m_rcMax = CRect();
  } else {
    m_rcMax = m_rcClose;
    m_rcMax.OffsetRect(-s, 0);
    m_rcMin = m_rcMax;
    m_rcMin.OffsetRect(-s, 0);
  }
}

// The order of the tests matters because the parts overlap. Corners come before the edges they lie
// on, and the caption comes last because its rectangle also covers the buttons.
LRESULT CDialogEx::OnNcHitTest(CPoint point) {
  const CPoint p = ToWindow(point);
  // Corners are as large as the side border is wide. For a minimised window this is 0, which makes
  // all four corner tests fail.
  const int c = m_rcLeft.Width();
  auto in = [&](const CRect& r) { return !r.IsRectEmpty() && r.PtInRect(p); };
  if (in(CRect(m_rcLeft.left, m_rcLeft.top, m_rcLeft.left + c, m_rcLeft.top + c))) return HTTOPLEFT;
  if (in(CRect(m_rcRight.right - c, m_rcRight.top, m_rcRight.right, m_rcRight.top + c))) return HTTOPRIGHT;
  if (in(CRect(m_rcLeft.left, m_rcLeft.bottom - c, m_rcLeft.left + c, m_rcLeft.bottom + c))) return HTBOTTOMLEFT;
  if (in(CRect(m_rcBottom.right - c, m_rcBottom.top - c, m_rcBottom.right, m_rcBottom.bottom))) return HTBOTTOMRIGHT;
  if (in(m_rcTop)) return HTTOP;
  if (in(m_rcLeft)) return HTLEFT;
  if (in(m_rcRight)) return HTRIGHT;
  if (in(m_rcBottom)) return HTBOTTOM;
  if (in(m_rcClose)) return HTCLOSE;
  if (in(m_rcMax)) return HTMAXBUTTON;
  if (in(m_rcMin)) return HTMINBUTTON;
  if (in(m_rcCaption)) return HTCAPTION;
  const LRESULT r = CDialog::OnNcHitTest(point);
  // The drawn buttons were tested above, so a system button reported here is at a place where none
  // is drawn, and it counts as caption.
  if (r == HTSYSMENU || r == HTMINBUTTON || r == HTMAXBUTTON || r == HTCLOSE) return HTCAPTION;
  return r;
}

// Sets the hover state: 0 none, 1 maximise, 2 minimise, 3 close. The pressed states are the same
// plus 3, so 6 is a pressed close button. The state is worked out afresh on each move, and a
// repaint follows only when it differs from the last one.
void CDialogEx::OnNcMouseMove(UINT nHitTest, CPoint point) {
  const CPoint p = ToWindow(point);
  const int old = m_iButtonState;
  m_iButtonState = 0;
  m_bButtonTracking = 0;
  // Leave tracking ends once it has fired, so it is requested again on each move; without it the
  // hover look would stay after the pointer has gone.
  TRACKMOUSEEVENT t{sizeof(t), TME_NONCLIENT | TME_LEAVE, m_hWnd, 0};
  ::TrackMouseEvent(&t);
  const DWORD style = GetStyle();
  if (m_rcClose.PtInRect(p)) {
    m_iButtonState = 3;
    m_bButtonTracking = 1;
  } else if (m_rcMax.PtInRect(p) && !m_bToolWindow && (style & WS_MAXIMIZEBOX)) {
    m_iButtonState = 1;
    m_bButtonTracking = 1;
  } else if (m_rcMin.PtInRect(p) && !m_bToolWindow && (style & WS_MINIMIZEBOX)) {
    m_iButtonState = 2;
    m_bButtonTracking = 1;
  }
  if (old != m_iButtonState) {
    // the button strip only, in client coordinates
    const int left = (m_rcMin.IsRectEmpty() ? m_rcClose.left : m_rcMin.left) - 5;
    CRgn strip;
    // RedrawWindow takes client coordinates, where the caption lies above 0 and x is shifted by
    // the border. With a border of 4 and the minimise button at 249, left is 244 and the strip
    // starts at 240.
    strip.CreateRectRgn(left - m_iBorderWidth, -m_rcCaption.Height(), m_rcCaption.right - m_iBorderWidth, 0);
    RedrawWindow(nullptr, &strip, RDW_INVALIDATE | RDW_NOINTERNALPAINT | RDW_UPDATENOW | RDW_FRAME);
  }
  CDialog::OnNcMouseMove(nHitTest, point);
}

// Clears a pressed state too, so a button does not stay drawn as pressed once the pointer has left
// the frame.
void CDialogEx::OnNcMouseLeave() {
  if (m_bButtonTracking || m_iButtonState) {
    m_bButtonTracking = 0;
    m_iButtonState = 0;
    RepaintFrame();
  }
  CDialog::OnNcMouseLeave();
}

// A press on a drawn button is kept from the base class, whose default handling would start its
// own button tracking and swallow the release. The command itself is issued in OnNcLButtonUp.
void CDialogEx::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  if (!::IsWindow(m_hWnd)) return;
  const CPoint p = ToWindow(point);
  const int old = m_iButtonState;
  const DWORD style = GetStyle();
  m_bButtonTracking = 1;
  if (m_rcClose.PtInRect(p)) {
    m_iButtonState = 6;
  } else if (m_rcMax.PtInRect(p) && !m_bToolWindow) {
    if (style & WS_MAXIMIZEBOX) m_iButtonState = 4;
  } else if (m_rcMin.PtInRect(p) && !m_bToolWindow) {
    if (style & WS_MINIMIZEBOX) m_iButtonState = 5;
  } else {
    m_bButtonTracking = 0;
  }
  if (old != m_iButtonState) RepaintFrame();
  if (m_iButtonState == 0) CDialog::OnNcLButtonDown(nHitTest, point);
}

// The place of release decides the command. It is posted, not sent, so this handler has returned
// before the window is resized or closed.
void CDialogEx::OnNcLButtonUp(UINT nHitTest, CPoint point) {
  if (!::IsWindow(m_hWnd)) return;
  const CPoint p = ToWindow(point);
  const DWORD style = GetStyle();
  m_bButtonTracking = 0;
  if (m_rcMax.PtInRect(p) && !m_bToolWindow && (style & WS_MAXIMIZEBOX)) {
    PostMessage(WM_SYSCOMMAND, IsZoomed() ? SC_RESTORE : SC_MAXIMIZE, 0);
  } else if (m_rcMin.PtInRect(p) && !m_bToolWindow && (style & WS_MINIMIZEBOX)) {
    PostMessage(WM_SYSCOMMAND, IsIconic() ? SC_RESTORE : SC_MINIMIZE, 0);
  } else if (m_rcClose.PtInRect(p)) {
    PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
  } else {
    CDialog::OnNcLButtonUp(nHitTest, point);
  }
}

// Default handling would paint the standard caption over the drawn one. Returning TRUE lets the
// change of activation go ahead, and the frame looks the same in both states.
BOOL CDialogEx::OnNcActivate(BOOL) {
  m_bButtonTracking = 0;
  return TRUE;
}

void CDialogEx::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  CDialog::OnGetMinMaxInfo(lpMMI);
  if (!lpMMI) return;
  RECT work;
  // Without a caption style the maximised position is moved by the work area's origin, so a
  // taskbar 60 pixels wide on the left adds 60 to x.
  if (::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) && !(GetStyle() & WS_CAPTION)) {
    lpMMI->ptMaxPosition.x += work.left;
    lpMMI->ptMaxPosition.y += work.top;
  }
  lpMMI->ptMaxSize.y = ::GetSystemMetrics(SM_CYMAXIMIZED) + m_iBorderWidth + ::GetSystemMetrics(SM_CXBORDER) -
                       ::GetSystemMetrics(SM_CXFRAME) - 3;
}

void CDialogEx::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  // Must come before the repaints, which draw from the rectangles it computes.
  CalcNcSize();
  RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_NOERASE);
  RepaintFrame();
}

// Limits painting to the update region that came with WM_NCPAINT. That region is in screen
// coordinates while a window DC starts at the window's corner: for a window at (100, 50), a region
// starting at (110, 60) is moved to (10, 10).
void CDialogEx::ClipToNcPaintRegion(CWnd* pWnd, CDC& dc) {
  const MSG* cur = AfxGetCurrentMessage();
  // 0 and 1 are not region handles but requests for the whole frame, as sent by SetWindowTextEx
  // and RepaintFrame.
  if (!cur || cur->message != WM_NCPAINT || cur->wParam == 0 || cur->wParam == 1) return;
  CRgn clip;
  clip.CreateRectRgn(0, 0, 0, 0);
  // Works on a copy, because the region in the message belongs to the system and must not be
  // shifted.
  if (clip.CopyRgn(CRgn::FromHandle(reinterpret_cast<HRGN>(cur->wParam))) == ERROR) return;
  CRect w;
  pWnd->GetWindowRect(&w);
  clip.OffsetRgn(-w.left, -w.top);
  dc.SelectClipRgn(&clip);
}

// The base class is left out on purpose of drawing: its handler would paint the standard frame.
void CDialogEx::OnNcPaint() {
  if (!::IsWindow(m_hWnd)) return;
  CWindowDC dc(this);
  const int oldMode = dc.SetStretchBltMode(COLORONCOLOR);
  CDialogEx::ClipToNcPaintRegion(this, dc);
  DrawMyNcPaint(dc);
  dc.SetStretchBltMode(oldMode);
}

// Later steps paint over earlier ones: gradient, borders, buttons, outline and then the title.
// Coordinates are relative to the window's corner.
void CDialogEx::DrawMyNcPaint(CWindowDC& dc) {
  const int h = m_rcCaption.Height();
  const int w = m_iBorderWidth;
  const int width = m_rcCaption.Width();
  // Before CalcNcSize has run the height is 0, and the gradient still gets one step.
  CColorStep A(m_clrCaptionTop, m_clrCaptionBottom, h > 0 ? h : 1, true);
  if (h > 0) dc.FillSolidRect(0, 0, width, 1, A.GetColor(0));
  // Row r takes step r - 1, so rows 0 and 1 share the first colour and row 29 of a caption of 30
  // takes step 28.
  for (int r = 1; r < h; ++r) dc.FillSolidRect(1, r, width - 1, 1, A.GetColor(r - 1));
  if (m_bNeedDrawSpliter) {
    dc.FillSolidRect(w, h - 1, width - 2 * w, 1, m_clrFrame);
    dc.FillSolidRect(width - 25, 0, 1, h, m_clrFrame);
  }
  dc.FillSolidRect(&m_rcLeft, m_clrFrame);
  dc.FillSolidRect(&m_rcRight, m_clrFrame);
  dc.FillSolidRect(0, -1, width, 2, m_clrFrame);
  dc.FillSolidRect(&m_rcBottom, m_clrFrame);
  dc.FillSolidRect(&m_rcTop, m_clrFrame);
  DrawSCButtons(dc, nullptr);
  CRgn rgn;
  rgn.CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn copies into an existing region, hence the empty one above. It returns ERROR for a
  // window without a region, so the white outline appears on shaped windows alone.
  const int kind = GetWindowRgn(static_cast<HRGN>(rgn.GetSafeHandle()));
  if (kind != ERROR && kind != NULLREGION) dc.FrameRgn(&rgn, &m_brWhite, 1, 1);

  CString StrTitle;
  GetWindowText(StrTitle);
  // The title ends 5 pixels before the leftmost button. An empty m_rcMin has left 0, and then the
  // close button sets the limit.
  CRect rc(5, m_rcClose.top + 2, m_rcMin.left > 0 ? m_rcMin.left - 5 : m_rcClose.left - 5, h);
  CFont font;
  const LOGFONTW lf = MakeFont(u"宋体", m_bToolWindow ? -12 : -14, 0, 3);
  font.CreateFontIndirect(&lf);
  CFont* pOld = dc.SelectObject(&font);
  const int oldBk = dc.SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc.SetTextColor(m_clrCaptionText);
  dc.DrawText(StrTitle, &rc, DT_LEFT | DT_TOP | DT_WORD_ELLIPSIS);
  dc.SetTextColor(oldText);
  dc.SetBkMode(oldBk);
  // The local font must be out of the DC before it is destroyed at the end of the function.
  dc.SelectObject(pOld);
}

// Draws Marlett glyphs when pGraphics is null, otherwise frames of the button image. Frames 0 to 3
// are minimise, maximise, restore and close; hover adds 4 and a press adds 8, so a pressed close
// button is 3 + 8 = 11.
void CDialogEx::DrawSCButtons(CWindowDC& dc, Gdiplus::Graphics* pGraphics) {
  CFont font;
  const LOGFONTW lf = MakeFont(u"Marlett", -m_rcClose.Height(), 1, 0);
  font.CreateFontIndirect(&lf);
  CFont* pOldFont = dc.SelectObject(&font);
  const int oldBk = dc.SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc.GetTextColor();
  const UINT kGlyph = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  auto drawFrame = [&](const CRect& r, int frame) {
    DrawImage(*pGraphics, m_pBtnImage, Gdiplus::Rect(r.left, r.top, r.Width(), r.Height()), kButtonImageFrames, frame,
              1);
  };
  auto drawGlyph = [&](CRect r, const char16_t* pszGlyph, COLORREF clr) {
    dc.SetTextColor(clr);
    dc.DrawText(pszGlyph, -1, &r, kGlyph);
  };
  const bool bChange = m_bNeedChangeColor != 0, bSplit = m_bNeedDrawSpliter != 0;
  if (m_bToolWindow || m_bNoBoxes) {
    CRect r = m_rcClose;
    COLORREF clr = m_clrGlyph;
    int frame = -1;
    if (m_iButtonState == 0) frame = 3;
    if (m_iButtonState == 3) {
      frame = 7;
      // A COLORREF holds blue, green, red from high to low byte, so 0x00007F is a dark red and
      // 0x4580FF an orange.
      clr = bChange && bSplit ? 0xFFFFFF : bChange ? 0x4580FF : 0x00007F;
    } else if (m_iButtonState == 6) {
      frame = 11;
      clr = bChange && bSplit ? 0xFFFFFF : bChange ? 0x4545FF : 0x00007F;
      // Moving just the left and top edges by 2 shifts the centred glyph by 1 pixel, while the
      // three-button branch shifts it by 2.
      r.left += 2;
      r.top += 2;
    }
    if (pGraphics) {
      if (frame >= 0) drawFrame(r, frame);
    } else {
      drawGlyph(r, u"r", clr);
    }
  } else {
    const DWORD style = GetStyle();
    COLORREF clrMin = m_clrGlyph, clrMax = m_clrGlyph, clrClose = m_clrGlyph;
    COLORREF clrHot = 0, clrDisabled = 0;
    SkinColor(6, clrHot);
    SkinColor(7, clrDisabled);
    if (!(style & WS_MAXIMIZEBOX)) clrMax = clrDisabled;
    if (!(style & WS_MINIMIZEBOX)) clrMin = clrDisabled;
    const bool bZoomed = IsZoomed() != FALSE, bIconic = IsIconic() != FALSE;
    int fMin = bIconic ? 2 : 0, fMax = bZoomed ? 2 : 1, fClose = 3;
    CRect rMin = m_rcMin, rMax = m_rcMax, rClose = m_rcClose;
    const COLORREF clrCloseHot = bChange && bSplit ? 0xFFFFFF : bChange ? 0x454550 : 0x00007F;
    switch (m_iButtonState) {
      case 1:
        fMax += 4;
        clrMax = clrHot;
        break;
      case 4:
        fMax += 8;
        rMax.OffsetRect(2, 2);
        clrMax = clrHot;
        break;
      case 2:
        fMin += 4;
        clrMin = clrHot;
        break;
      case 5:
        fMin += 8;
        rMin.OffsetRect(2, 2);
        clrMin = clrHot;
        break;
      case 3:
        fClose = 7;
        clrClose = clrCloseHot;
        break;
      case 6:
        fClose = 11;
        clrClose = clrCloseHot;
        rClose.OffsetRect(2, 2);
        break;
    }
    if (pGraphics) {
      drawFrame(rMin, fMin);
      drawFrame(rMax, fMax);
      drawFrame(rClose, fClose);
    } else {
      drawGlyph(rClose, u"r", clrClose);
      // In Marlett "1" is the maximise sign, "2" restore, "0" minimise and "r" close.
      drawGlyph(rMax, bZoomed ? u"2" : u"1", clrMax);
      drawGlyph(rMin, bIconic ? u"2" : u"0", clrMin);
    }
  }
  dc.SetTextColor(oldText);
  dc.SetBkMode(oldBk);
  dc.SelectObject(pOldFont);
}

void CDialogEx::DrawNcClient(CWindowDC& dc) {
  const int saved = dc.SaveDC();
  CRect C;
  GetClientRect(&C);
  C.OffsetRect(m_iBorderWidth, m_rcCaption.Height());
  dc.ExcludeClipRect(&C);
  dc.RestoreDC(saved);
}

void CDialogEx::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, m_clrBackground);
}

// The returned brushes are members because the system uses them after the handler has returned. As
// a COLORREF, 0xFF0000 is blue.
HBRUSH CDialogEx::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  switch (nCtlColor) {
    case CTLCOLOR_STATIC:
      if (m_bBlueStaticText) pDC->SetTextColor(0xFF0000);
      pDC->SetBkMode(TRANSPARENT);
      return static_cast<HBRUSH>(m_brBackground.GetSafeHandle());
    case CTLCOLOR_EDIT: pDC->SetBkMode(TRANSPARENT); return static_cast<HBRUSH>(m_brWhite.GetSafeHandle());
    case CTLCOLOR_LISTBOX: return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    default: pDC->SetBkMode(TRANSPARENT); return static_cast<HBRUSH>(m_brBackground.GetSafeHandle());
  }
}

// Stores the title without default handling, which could draw the standard caption. A null pointer
// gives an empty title, which still counts as held.
LRESULT CDialogEx::OnSetWindowText(WPARAM, LPARAM lParam) {
  const char16_t* psz = reinterpret_cast<const char16_t*>(lParam);
  m_StrCaption = psz ? CString(psz) : CString();
  m_bTextHeld = 1;
  RepaintFrame();
  return TRUE;
}

// Until a title is held, the window's own text is returned. The buffer size includes the
// terminator: with room for 5, "Settings" is cut to "Sett" and 4 is returned.
LRESULT CDialogEx::OnGetWindowText(WPARAM wParam, LPARAM lParam) {
  if (!m_bTextHeld) return Default();
  char16_t* pBuf = reinterpret_cast<char16_t*>(lParam);
  const int n = static_cast<int>(wParam);
  if (!pBuf || n < 1) return 0;
  const int count = std::min(n - 1, m_StrCaption.GetLength());
  std::char_traits<char16_t>::copy(pBuf, m_StrCaption.GetString(), static_cast<size_t>(count));
  pBuf[count] = 0;
  return count;
}

LRESULT CDialogEx::OnGetWindowTextLength(WPARAM, LPARAM) {
  if (!m_bTextHeld) return Default();
  return m_StrCaption.GetLength();
}

void CDialogEx::OnClose() {
  // Runs before Default(), which passes WM_CLOSE on to the standard handling.
  OnClickClose();
  Default();
}

void CDialogEx::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kKillTimerId) KillTimer(nIDEvent);
}
