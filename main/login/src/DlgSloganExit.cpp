/*
 * A self-painted box that asks whether to log in again, exit or stay. Pictures are loaded first,
 * the window is sized from the slogan, and the button rectangles are then computed from the final
 * client area. Mouse messages are matched to those rectangles by hand, and button commands end the
 * dialog. IDCANCEL means stay, while IDOK means leave, with m_bReLogin telling a new login from an
 * exit.
 */
#include "DlgSloganExit.h"

#include "GdiPlus.h"
#include "Language.h"
#include "PathFactory.h"

BEGIN_MESSAGE_MAP(CDlgSloganExit, CDialog)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

namespace {

constexpr int kBand = 32;    // title band
constexpr int kBottom = 60;  // button band
constexpr COLORREF kBandColor = RGB(0x2C, 0x34, 0x3E);

// Returns a picture the caller owns, or null when the file cannot be loaded or has no width. GDI+
// reports a bad file through the status, not through a null pointer, hence the check.
Gdiplus::Image* LoadPicture(const CString& StrName) {
  auto* image = new Gdiplus::Image((CPathFactory::GetImagePath() + StrName).GetString());
  if (image->GetLastStatus() == Gdiplus::Ok && image->GetWidth() > 0) return image;
  delete image;
  return nullptr;
}

}  // namespace

CDlgSloganExit::CDlgSloganExit(CWnd* pParent) : CDialog(IDD, pParent) {}

CDlgSloganExit::~CDlgSloganExit() {
  delete m_pLogo;
  delete m_pSlogan;
  delete m_pClose;
}

// Pictures already present are kept, so a repeated call neither leaks nor reloads. A missing one
// stays null and the drawing code works around it.
void CDlgSloganExit::LoadImages() {
  if (!m_pLogo) m_pLogo = LoadPicture(u"loginLogo.png");
  const bool simplified = CLanguage::GetInistance().IsChinese() != 0;
  if (!m_pSlogan) m_pSlogan = LoadPicture(simplified ? u"Slogan.png" : u"SloganTraditional.png");
  if (!m_pClose) m_pClose = LoadPicture(u"exit.png");
}

BOOL CDlgSloganExit::OnInitDialog() {
  CDialog::OnInitDialog();
  m_StrTitle = AfxGetAppName() ? CString(AfxGetAppName()) : CString();
  LoadImages();
  if (m_pSlogan) {
    // The extra 2 is the border on both sides; 94 is that border plus the title band and the
    // button band, 2 + 32 + 60. A slogan of 400 by 200 gives a window of 402 by 294.
    const int cx = static_cast<int>(m_pSlogan->GetWidth()) + 2, cy = static_cast<int>(m_pSlogan->GetHeight()) + 94;
    SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Must follow the resize, because the button positions come from the client rectangle.
  LayoutButtons();
  CenterWindow();
  // no control takes the keys: the box does (Escape stays), not the disabled frame's view
  SetFocus();
  // FALSE tells the dialog manager that the focus has been set here; TRUE would move it to the
  // first control.
  return FALSE;
}

void CDlgSloganExit::LayoutButtons() {
  CRect client;
  GetClientRect(&client);
  CRect frame = client;
  frame.DeflateRect(1, 1);
  // Starting empty lets the layout be run again without leftovers from an earlier size.
  m_mapButtons.clear();
  // the close button: a third of the picture high, 2 below the top, 5 in from the right
  {
    // Without the picture the button becomes a 16 by 16 box with a text cross.
    const int w = m_pClose ? static_cast<int>(m_pClose->GetWidth()) : 16;
    const int h = m_pClose ? static_cast<int>(m_pClose->GetHeight()) / 3 : 16;
    CRect r(client.right - 5 - w, client.top + 2, client.right - 5, client.top + 2 + h);
    CNCButton& b = m_mapButtons[IDC_CLOSE];
    b.CreateButton(m_pClose ? u"" : u"×", &r, this, m_pClose, 3, IDC_CLOSE);
    b.SetTextBkgColor(0xF5F5F5, 0xD8D8D8, 0xD8D8D8);
    b.SetTextFrameColor(0xD7D7D7, 0xD7D7D7, 0xD7D7D7);
  }
  // three text buttons centred in the bottom band
  struct T_Text {
    int id;
    const char16_t* text;
  };
  const T_Text texts[] = {{IDC_RELOGIN, u"重新登录"}, {IDC_EXIT, u"退出"}, {IDC_STAY, u"取消"}};
  // The row is 3 * 92 + 2 * 20 = 316 wide. In a client area of 402 by 294 the frame is 400 wide
  // and starts at 1, so the buttons begin at 43, 155 and 267, with their top at 293 - 60 + 14 =
  // 247.
  const int w = 92, h = 32, gap = 20, total = 3 * w + 2 * gap;
  const int top = frame.bottom - kBottom + (kBottom - h) / 2;
  int left = frame.left + (frame.Width() - total) / 2;
  for (const T_Text& t : texts) {
    CRect r(left, top, left + w, top + h);
    CNCButton& b = m_mapButtons[t.id];
    b.CreateButton(LgConvertTS(t.text), &r, this, nullptr, 3, static_cast<UINT>(t.id));
    b.SetTextBkgColor(0xF5F5F5, 0x0070FF, 0x0070FF);
    b.SetTextFrameColor(0xD7D7D7, 0x0070FF, 0x0070FF);
    b.SetTextColor(0x787878, 0xFFFFFF, 0xFFFFFF);
    left += w + gap;
  }
}

// Composes everything in a memory bitmap and copies it once, which avoids flicker. Later steps
// cover earlier ones, so the order matters: background, title band, slogan, bottom band, border,
// buttons.
void CDlgSloganExit::Draw(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  CRect frame = client;
  frame.DeflateRect(1, 1);
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap bm;
  bm.CreateCompatibleBitmap(pDC, client.Width(), client.Height());
  CBitmap* old = mem.SelectObject(&bm);
  mem.FillSolidRect(&client, RGB(255, 255, 255));
  const CRect band(frame.left, frame.top, frame.right, frame.top + kBand);
  mem.FillSolidRect(&band, kBandColor);
  {
    // Each Graphics lives in its own block, so GDI+ has let go of the device context before plain
    // GDI draws on it again.
    Gdiplus::Graphics g(mem.GetSafeHdc());
    // The logo is forced to 18 by 18 and sits (32 - 18) / 2 + 2 = 9 below the top of the band.
    if (m_pLogo) g.DrawImage(m_pLogo, band.left + 5, band.top + (kBand - 18) / 2 + 2, 18, 18);
    const int textLeft = band.left + (m_pLogo ? static_cast<int>(m_pLogo->GetWidth()) : 18) + 5;
    Gdiplus::Font font(u"宋体", 16.0f, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
    Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
    Gdiplus::StringFormat fmt;
    fmt.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    fmt.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
    g.DrawString(LgConvertTS(m_StrTitle).GetString(), -1, &font,
                 Gdiplus::RectF(static_cast<float>(textLeft), static_cast<float>(band.top - 2),
                                static_cast<float>(band.right - textLeft), static_cast<float>(kBand)),
                 &fmt, &white);
    if (m_pSlogan) g.DrawImage(m_pSlogan, band.left, band.bottom);
  }
  const CRect bottom(frame.left, frame.bottom - kBottom, frame.right, frame.bottom);
  // Painted after the slogan, so a picture taller than the space between the bands does not show
  // behind the buttons.
  mem.FillSolidRect(&bottom, RGB(255, 255, 255));
  // the 1-pixel border in the band's colour
  CBrush border(kBandColor);
  mem.FrameRect(&client, &border);
  {
    Gdiplus::Graphics g(mem.GetSafeHdc());
    CRect clip;
    pDC->GetClipBox(&clip);
    for (auto& [id, button] : m_mapButtons) {
      CRect r = button.GetRect(), meet;
      // An empty clip box counts as no restriction, and all buttons are drawn.
      if (clip.IsRectEmpty() || meet.IntersectRect(&r, &clip)) button.DrawButton(&g);
    }
  }
  pDC->BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  // The old bitmap goes back before bm is destroyed, since a bitmap still selected into a device
  // context cannot be deleted.
  mem.SelectObject(old);
}

// Draw fills the whole client area, so erasing first would only add flicker.
BOOL CDlgSloganExit::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgSloganExit::OnPaint() {
  CPaintDC dc(this);
  Draw(&dc);
}

// Returns the id of the button at the point or -1. Callers test for id >= 0, so button ids must
// not be negative.
int CDlgSloganExit::HitButton(CPoint pt) const {
  for (const auto& [id, button] : m_mapButtons)
    if (button.GetRect().PtInRect(pt)) return id;
  return -1;
}

void CDlgSloganExit::OnLButtonDown(UINT, CPoint point) {
  const int id = HitButton(point);
  // Buttons are tested first because the close button lies inside the title band, which otherwise
  // starts a window drag.
  if (id >= 0) {
    m_mapButtons[id].LButtonDown();
    return;
  }
  CRect client;
  GetClientRect(&client);
  // Reporting a press on the caption makes Windows run its own move loop, although the band is
  // only painted.
  if (point.y < client.top + kBand) PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

void CDlgSloganExit::OnLButtonUp(UINT, CPoint point) {
  const int id = HitButton(point);
  if (id >= 0) m_mapButtons[id].LButtonUp();
}

void CDlgSloganExit::OnMouseMove(UINT, CPoint point) {
  const int id = HitButton(point);
  // One request lasts until WM_MOUSELEAVE, which clears the flag. If the request fails, the flag
  // stays false and the next move tries again.
  if (!m_bTracking) {
    TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE, m_hWnd, 0};
    m_bTracking = ::TrackMouseEvent(&t) != FALSE;
  }
  // Hover calls are made only on a change, with the old button left before the new one is entered.
  if (id == m_iHover) return;
  if (m_iHover >= 0) m_mapButtons[m_iHover].MouseLeave();
  if (id >= 0) m_mapButtons[id].MouseHover();
  m_iHover = id;
}

void CDlgSloganExit::OnMouseLeave() {
  m_bTracking = false;
  if (m_iHover >= 0) m_mapButtons[m_iHover].MouseLeave();
  m_iHover = -1;
}

BOOL CDlgSloganExit::PreTranslateMessage(MSG* pMsg) {
  // Return neither leaves nor stays; Escape stays, as 取消
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

BOOL CDlgSloganExit::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_RELOGIN:
      // Set before the dialog ends, because both leaving choices return IDOK and the caller can
      // tell them apart by this flag alone.
      m_bReLogin = true;
      EndDialog(IDOK);
      return TRUE;
    case IDC_EXIT: EndDialog(IDOK); return TRUE;
    case IDC_STAY:
    case IDC_CLOSE: EndDialog(IDCANCEL); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}
