// The log-in window's face: an 800 x 424 borderless window with a caption
// strip, a banner, flat edits and drawn buttons of three stacked states.
#include <algorithm>

#include "DlgNewLogin.h"
#include "GdiPlus.h"
#include "Language.h"
#include "PathFactory.h"
#include "SysConfig.h"
#include "TextCoding.h"

namespace {

// Face sizes in pixels, used unscaled by layout and drawing alike. The body under the caption
// strip is 424 - 34 = 390 high.
constexpr int kFaceWidth = 800, kFaceHeight = 424, kFaceCaption = 34;

// One drawn button: its command id, its key in m_mapImages, and the size of a single state for
// when that key was not loaded.
struct T_Picture {
  UINT id;
  const char* key;
  int w, h;  // the area when the picture is missing
};

// clang-format off
const T_Picture kButtons[] = {
    {10001, "close", 20, 20},   {10000, "settings", 20, 20}, {10002, "login", 176, 40},
    {10004, "check", 16, 16},   {10005, "check", 16, 16},    {10008, "register", 100, 40},
    {10006, "qq", 40, 40},      {10007, "wechat", 40, 40},
};
// clang-format on

CString PicturePath(const std::string& key) {
  // An unknown key falls through to an empty string, which LoadPictures skips. The banner depends
  // on the language at the moment of loading, so a language change shows there only after the
  // pictures are loaded again.
  if (key == "caption") return CPathFactory::GetImageLoginCaptionPath();
  if (key == "logo") return u"image//loginLogo.png";
  if (key == "banner")
    return CLanguage::GetInistance().IsChinese() ? CPathFactory::GetImageLoginTopPathSimple()
                                                 : CPathFactory::GetImageLoginTopPathTraditional();
  if (key == "close") return CPathFactory::GetImageLoginClosePath();
  if (key == "settings") return CPathFactory::GetImageLoginSettingPath();
  if (key == "login") return CPathFactory::GetImageLoginConnectPath();
  if (key == "check") return CPathFactory::GetImageLoginCheckPath();
  if (key == "uncheck") return CPathFactory::GetImageLoginUnCheckPath();
  if (key == "register") return u"./image/Registered_btn.png";
  if (key == "qq") return u"./image/Login_QQ.png";
  if (key == "wechat") return u"./image/Login_Wechat.png";
  return CString();
}

// COLORREF keeps red in the low byte, so bare literals read backwards: 0xEE703E is the same blue
// as RGB(0x3E, 0x70, 0xEE). Alpha is fixed at opaque.
Gdiplus::Color Argb(COLORREF c) { return Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)); }

// A check box where the installation has no check pictures: a framed white square, ticked when on.
void DrawCheckBox(Gdiplus::Graphics& g, const CRect& r, bool bOn) {
  // The margin keeps the frame inside the area, as DrawRectangle covers one pixel more than the
  // given side. A 16 x 16 area gives side 13 and a frame 14 pixels wide.
  const int side = std::min(r.Width(), r.Height()) - 3;
  if (side < 6) return;
  const int l = r.left + 1, t = r.top + (r.Height() - side) / 2;
  Gdiplus::SolidBrush white(Argb(RGB(255, 255, 255)));
  g.FillRectangle(&white, l, t, side, side);
  Gdiplus::Pen frame(Argb(bOn ? RGB(0x3E, 0x70, 0xEE) : RGB(0x8C, 0x8C, 0x8C)), 1.0f);
  g.DrawRectangle(&frame, l, t, side, side);
  if (!bOn) return;
  Gdiplus::Pen tick(Argb(RGB(0x3E, 0x70, 0xEE)), 2.0f);
  // Fractions of the side, so the tick scales with the box. Side 13 gives the offsets (2, 6), (5,
  // 9) and (10, 3).
  const Gdiplus::Point pts[] = {
      {l + side / 5, t + side / 2}, {l + side * 2 / 5, t + side * 3 / 4}, {l + side * 4 / 5, t + side / 4}};
  g.DrawLines(&tick, pts, 3);
}

}  // namespace

// Fills m_mapImages, which owns the images through raw pointers. Run ReleasePictures before
// loading again, because assigning to a key does not delete the image it held. GDI+ must already
// be started.
void CDlgNewLogin::LoadPictures() {
  for (const char* key :
       {"caption", "logo", "banner", "close", "settings", "login", "check", "uncheck", "register", "qq", "wechat"}) {
    const CString path = PicturePath(key);
    // A missing file leaves its key out of the map. LayoutFace and DrawFace take an absent key as
    // the sign to use fallback sizes and drawing.
    if (path.IsEmpty() || GetFileAttributesW(path.GetString()) == INVALID_FILE_ATTRIBUTES) continue;
    auto* image = new Gdiplus::Image(path.GetString());
    // The GDI+ constructor reports a bad file through its status, not by an exception, so an
    // unreadable picture is dropped here and treated like a missing one.
    if (image->GetLastStatus() != Gdiplus::Ok) {
      delete image;
      continue;
    }
    m_mapImages[key] = image;
  }
}

void CDlgNewLogin::ReleasePictures() {
  for (auto& [key, image] : m_mapImages) delete image;
  m_mapImages.clear();
  // The buttons were handed these same pointers by LayoutFace and must let go of them before the
  // next draw. Another LayoutFace call hands out the newly loaded ones.
  for (auto& [id, button] : m_mapButtons) button.SetImage(nullptr, FALSE);
}

// Places the window, its child controls and the drawn buttons. Run it after LoadPictures, since
// button sizes and images come from m_mapImages. It may run again: button entries and the label
// font are kept and reused.
void CDlgNewLogin::LayoutFace() {
  if (!m_hWnd) return;
  const bool traditional = !CLanguage::GetInistance().IsChinese();
  // Centred on the primary screen, 1920 x 1080 giving (560, 328). On a smaller screen the position
  // stops at 0, so the top left corner stays visible.
  const int sx = (GetSystemMetrics(SM_CXSCREEN) - kFaceWidth) / 2, sy = (GetSystemMetrics(SM_CYSCREEN) - kFaceHeight) / 2;
  SetWindowPos(nullptr, sx > 0 ? sx : 0, sy > 0 ? sy : 0, kFaceWidth, kFaceHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  const bool external = CSysConfig::Instance()->m_bThirdPartyLogin != 0;
  // The fields start higher when the 10006 and 10007 row is needed. With fallback sizes the user
  // field is then at 88, the log-in button ends at 276 and that row spans 379 to 419, inside the
  // 424 height.
  m_iExtraTop = external ? 54 : 100;
  auto size = [this](const T_Picture& p) {
    auto it = m_mapImages.find(p.key);
    if (it == m_mapImages.end()) return CSize(p.w, p.h);
    // The three states are stacked vertically, so one state is a third of the picture's height:
    // 120 becomes 40.
    return CSize(static_cast<int>(it->second->GetWidth()), static_cast<int>(it->second->GetHeight() / 3));
  };
  std::map<UINT, CRect> rects;
  std::map<UINT, CSize> sizes;
  for (const T_Picture& p : kButtons) sizes[p.id] = size(p);
  CSize s = sizes[10001];
  // The strip is laid out from the right edge inwards. A 20 x 20 picture gives x 775 to 795 and y
  // 7 to 27, and the settings button then ends 5 pixels further left.
  rects[10001] = CRect(kFaceWidth - 5 - s.cx, (kFaceCaption - s.cy) / 2, kFaceWidth - 5, (kFaceCaption - s.cy) / 2 + s.cy);
  s = sizes[10000];
  rects[10000] = CRect(rects[10001].left - 5 - s.cx, rects[10001].top, rects[10001].left - 5, rects[10001].top + s.cy);
  const CRect user(496, kFaceCaption + m_iExtraTop, 774, kFaceCaption + m_iExtraTop + 36);
  const CRect pwd(496, user.bottom + 16, 774, user.bottom + 52);
  s = sizes[10004];
  rects[10004] = CRect(496, pwd.bottom + 16, 496 + s.cx, pwd.bottom + 16 + s.cy);
  const CRect remember(rects[10004].right + 5, rects[10004].top + 1, rects[10004].right + 75, rects[10004].bottom);
  const CRect autoLabel(637, rects[10004].top + 1, 707, rects[10004].bottom);
  s = sizes[10005];
  // Aligned by its right edge, so a wider picture grows to the left and keeps its 5 pixel gap to
  // the label at 637.
  rects[10005] = CRect(632 - s.cx, rects[10004].top, 632, rects[10004].top + s.cy);
  s = sizes[10002];
  const int loginTop = rects[10004].bottom + 28;
  // Only the height follows the picture; the width stays 176 so that the button beside it can
  // start at 676.
  rects[10002] = CRect(496, loginTop, 672, loginTop + s.cy);
  s = sizes[10008];
  rects[10008] = CRect(676, loginTop, 776, loginTop + s.cy);
  const CRect radioT(496, rects[10002].bottom + 12, 566, rects[10002].bottom + 30);
  const CRect radioS(609, radioT.top, 679, radioT.bottom);
  const CRect guest(727, radioT.top, 787, radioT.bottom);  // the text needs the radio's height
  if (external) {
    s = sizes[10006];
    rects[10006] = CRect(592, rects[10008].bottom + 103, 592 + s.cx, rects[10008].bottom + 103 + s.cy);
    s = sizes[10007];
    rects[10007] =
        CRect(rects[10006].right + 18, rects[10006].top, rects[10006].right + 18 + s.cx, rects[10006].top + s.cy);
  }
  auto place = [this](UINT id, const CRect& r) {
    if (CWnd* w = GetDlgItem(id)) w->MoveWindow(&r, FALSE);
  };
  place(1546, user);
  place(1547, pwd);
  // typing limits only: a remembered or configured text goes whole
  if (CWnd* e = GetDlgItem(1546)) e->SendMessage(EM_LIMITTEXT, kUserNameLimit);
  if (CWnd* e = GetDlgItem(1547)) e->SendMessage(EM_LIMITTEXT, kPasswordLimit);
  place(1558, remember);
  place(1559, autoLabel);
  place(1681, radioT);
  place(1680, radioS);
  place(1557, guest);
  place(1164, CRect(464, 374, 800, 394));
  place(1169, CRect(464, 394, 800, 414));
  // An empty rectangle shrinks this control to nothing without changing its visible flag, unlike
  // the controls hidden below.
  place(1554, CRect());
  for (UINT id : {1556u, 1129u, 1560u, 1165u})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  // Created once and kept as a member, because the controls only store the font handle and the
  // font must outlive their use of it. The size is in tenths of a point, so 105 is 10.5.
  if (!m_fontLabels.GetSafeHandle()) m_fontLabels.CreatePointFont(105, u"微软雅黑");
  for (UINT id : {1546u, 1547u, 1558u, 1559u, 1680u, 1681u, 1557u, 1164u, 1169u})
    if (CWnd* w = GetDlgItem(id)) w->SetFont(&m_fontLabels, FALSE);
  CheckRadioButton(1680, 1681, traditional ? 1681 : 1680);

  // Runs parallel to kButtons: entry n belongs to button n, so a change of order or length must be
  // made in both.
  const char* pictures[] = {"close", "settings", "login", "check", "check", "register", "qq", "wechat"};
  int n = 0;
  for (const T_Picture& p : kButtons) {
    // The index advances before the skip below; otherwise the later buttons would get the wrong
    // key.
    const char* key = pictures[n++];
    if ((p.id == 10006 || p.id == 10007) && !external) continue;
    auto [it, fresh] = m_mapButtons.try_emplace(p.id);
    CNCButton& b = it->second;
    // Both check buttons start with the "uncheck" picture, although their size was taken from
    // "check".
    auto img = m_mapImages.find(p.id == 10004 || p.id == 10005 ? "uncheck" : key);
    CRect r = rects[p.id];
    b.CreateButton(u"", &r, this, img == m_mapImages.end() ? nullptr : img->second, 3, p.id);
    b.SetBtnBkgColor(RGB(255, 255, 255));
    if (p.id == 10002) {
      b.SetCaption(LgConvertTS(traditional ? u"登 錄" : u"登 录"), FALSE);
      b.SetFont(u"宋体", 12.0f, Gdiplus::FontStyleBold);
      b.SetTextColor(RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255));
      b.SetTextBkgColor(RGB(0x3E, 0x70, 0xEE), RGB(0x2F, 0x60, 0xE0), RGB(0x25, 0x50, 0xC8));
    } else if (p.id == 10008) {
      b.SetCaption(traditional ? u"申請賬號" : u"申请账号", FALSE);
      b.SetFont(u"宋体", 10.5f);
      b.SetTextColor(0xEE703E, 0xEE703E, 0xEE703E);
      b.SetTextBkgColor(RGB(255, 255, 255), RGB(245, 248, 255), RGB(235, 240, 255));
    } else if (p.id == 10004 || p.id == 10005) {
      b.SetTextBkgColor(RGB(255, 255, 255), RGB(235, 240, 255), RGB(0x3E, 0x70, 0xEE));
    } else {
      // the caption-strip buttons: a glyph on the strip's colour when there is no picture
      if (p.id == 10001 || p.id == 10000) {
        b.SetCaption(p.id == 10001 ? u"×" : u"≡", FALSE);
        b.SetFont(u"微软雅黑", 11.0f, Gdiplus::FontStyleBold);
        b.SetTextColor(RGB(255, 255, 255), RGB(255, 255, 255), RGB(230, 230, 230));
      }
      b.SetTextFrameColor(RGB(0x3E, 0x70, 0xEE), RGB(0x7A, 0x9E, 0xF5), RGB(0x25, 0x50, 0xC8));
      b.SetTextBkgColor(RGB(0x3E, 0x70, 0xEE), RGB(0x5A, 0x88, 0xF2), RGB(0x25, 0x50, 0xC8));
    }
    // Only a newly added entry is set to unchecked here, so a repeated layout does not clear a
    // user's choice at this step.
    if (fresh) b.SetCheckStatus(FALSE, FALSE);
  }
}

// Composes the whole face in a memory bitmap and copies it in one step, which avoids flicker. With
// bCaptionOnly the body is left out and only the strip is copied, so the blank body never reaches
// the window.
void CDlgNewLogin::DrawFace(CDC* pDC, bool bCaptionOnly) {
  CRect client;
  GetClientRect(&client);
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap bm;
  bm.CreateCompatibleBitmap(pDC, client.Width(), client.Height());
  CBitmap* old = mem.SelectObject(&bm);
  mem.FillSolidRect(&client, RGB(255, 255, 255));
  {
    // The inner block ends the Graphics object before BitBlt reads the bitmap, so all its drawing
    // has been flushed by then.
    Gdiplus::Graphics g(mem.GetSafeHdc());
    // the caption strip
    if (auto it = m_mapImages.find("caption"); it != m_mapImages.end())
      g.DrawImage(it->second, Gdiplus::Rect(0, 0, kFaceWidth, kFaceCaption), 0, 0, kFaceWidth, kFaceCaption, Gdiplus::UnitPixel);
    else {
      Gdiplus::SolidBrush strip(Argb(RGB(0x3E, 0x70, 0xEE)));
      g.FillRectangle(&strip, 0, 0, kFaceWidth, kFaceCaption);
    }
    if (auto it = m_mapImages.find("logo"); it != m_mapImages.end()) {
      const int h = static_cast<int>(it->second->GetHeight());
      // A logo taller than the strip is left out. One 24 high is drawn at y = (34 - 24) / 2 - 2 =
      // 3.
      if (h <= kFaceCaption) g.DrawImage(it->second, 10, (kFaceCaption - h) / 2 - 2);
    }
    CString title = CSysConfig::Instance()->m_StrLoginTitleText;
    if (title.IsEmpty()) GetWindowText(title);
    title = LgTranslateTextDef(title);
    Gdiplus::Font font(u"微软雅黑", 11.0f, Gdiplus::FontStyleBold);
    Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
    Gdiplus::StringFormat fmt;
    fmt.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    g.DrawString(title.GetString(), -1, &font, Gdiplus::RectF(35, 0, 400, kFaceCaption), &fmt, &white);
    if (!bCaptionOnly) {
      // the banner over the body
      if (auto it = m_mapImages.find("banner"); it != m_mapImages.end())
        g.DrawImage(it->second, Gdiplus::Rect(0, kFaceCaption, kFaceWidth, kFaceHeight - kFaceCaption));
      else {
        Gdiplus::LinearGradientBrush band(Gdiplus::Point(0, kFaceCaption), Gdiplus::Point(0, kFaceHeight),
                                          Argb(RGB(0xE8, 0xF0, 0xFF)), Argb(RGB(0xFF, 0xFF, 0xFF)));
        g.FillRectangle(&band, 0, kFaceCaption, 460, kFaceHeight - kFaceCaption);
      }
      // the flat edits' frames (active one in the accent colour)
      const HWND focus = ::GetFocus();
      for (UINT id : {1546u, 1547u}) {
        CWnd* e = GetDlgItem(id);
        if (!e) continue;
        CRect r;
        e->GetWindowRect(&r);
        ScreenToClient(&r);
        // In COLORREF order 0x3738FF is a red (FF, 38, 37), not the blue used for the buttons.
        Gdiplus::Pen frame(Argb(e->m_hWnd == focus ? 0x3738FF : 0xB1B1B1), 1.0f);
        // The lines fall on the first pixels outside the edit, where its own painting does not
        // cover them.
        g.DrawRectangle(&frame, r.left - 1, r.top - 1, r.Width() + 1, r.Height() + 1);
      }
      if (CWnd* user = GetDlgItem(1546)) {
        CRect r;
        user->GetWindowRect(&r);
        ScreenToClient(&r);
        Gdiplus::Font big(u"微软雅黑", 16.3f);
        Gdiplus::SolidBrush dark(Argb(0x333333));
        // Placed relative to the edit, so the heading follows m_iExtraTop: an edit at 88 puts it
        // at 38, one at 134 at 84.
        g.DrawString(LgTranslateText(u"登录", u"登录").GetString(), -1, &big,
                     Gdiplus::RectF(496, static_cast<float>(r.top - 50), 80, 30), &fmt, &dark);
      }
    }
    // Both pictures are required. With just one of them, the on and off states would come from
    // different styles, so both boxes are drawn by hand.
    const bool pictured = m_mapImages.count("check") && m_mapImages.count("uncheck");
    for (auto& [id, button] : m_mapButtons) {
      if (bCaptionOnly && id != 10000 && id != 10001) continue;
      // Hand-drawn boxes take their state from the dialog's flags and not from the button, so a
      // flag must be updated before the redraw.
      if ((id == 10004 || id == 10005) && !pictured)
        DrawCheckBox(g, button.GetRect(), (id == 10004 ? m_bSavePwd : m_bAutoLogin) != 0);
      else
        button.DrawButton(&g);
    }
  }
  const CRect area = bCaptionOnly ? CRect(0, 0, kFaceWidth, kFaceCaption) : client;
  pDC->BitBlt(area.left, area.top, area.Width(), area.Height(), &mem, area.left, area.top, SRCCOPY);
  // The bitmap must be out of the DC before its destructor runs, since GDI does not delete a
  // selected bitmap.
  mem.SelectObject(old);
}

BOOL CDlgNewLogin::OnEraseBkgnd(CDC* pDC) {
  // Drawing the full face here and returning TRUE prevents the default background erase, which
  // would flash before the paint.
  DrawFace(pDC, false);
  return TRUE;
}

void CDlgNewLogin::OnPaint() {
  // CPaintDC also validates the update region; without it Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  DrawFace(&dc, false);
}

// Returns the id of the enabled button under a client point, or -1. The mouse handlers pass that
// -1 on to GetDrawnButton and test its result for null.
int CDlgNewLogin::HitButton(CPoint pt) const {
  for (const auto& [id, button] : m_mapButtons)
    if (button.IsEnable() && button.GetRect().PtInRect(pt)) return static_cast<int>(id);
  return -1;
}

LRESULT CDlgNewLogin::OnNcHitTest(CPoint point) {
  CPoint pt = point;
  ScreenToClient(&pt);
  // Disabled buttons count here, unlike in HitButton, so pressing one does not drag the window.
  // Elsewhere on the face HTCAPTION lets the user move the borderless window, and those areas send
  // no client mouse messages.
  for (const auto& [id, button] : m_mapButtons)
    if (button.GetRect().PtInRect(pt)) return HTCLIENT;
  return HTCAPTION;
}

void CDlgNewLogin::OnMouseMove(UINT, CPoint point) {
  const int hit = HitButton(point);
  // Redraws only when the hovered button changes, not on every move.
  if (hit != m_iHoverButton) {
    if (CNCButton* b = GetDrawnButton(static_cast<UINT>(m_iHoverButton))) b->MouseLeave(FALSE);
    if (CNCButton* b = GetDrawnButton(static_cast<UINT>(hit))) b->MouseHover(FALSE);
    m_iHoverButton = hit;
    Invalidate(FALSE);
  }
  if (!m_bTracking) {
    // TME_LEAVE reports once and then ends, so OnMouseLeave clears the flag and the next move asks
    // again. Going from a button onto a HTCAPTION area also counts as leaving, which is how the
    // hover state gets cleared there.
    TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, m_hWnd, 0};
    m_bTracking = TrackMouseEvent(&t) != FALSE;
  }
}

void CDlgNewLogin::OnMouseLeave() {
  m_bTracking = false;
  if (CNCButton* b = GetDrawnButton(static_cast<UINT>(m_iHoverButton))) b->MouseLeave(FALSE);
  m_iHoverButton = -1;
  Invalidate(FALSE);
}

void CDlgNewLogin::OnLButtonDown(UINT, CPoint point) {
  m_iPressedButton = HitButton(point);
  if (CNCButton* b = GetDrawnButton(static_cast<UINT>(m_iPressedButton))) {
    b->LButtonDown(FALSE);
    // Capture brings the button-up message here even if the mouse is released outside the button
    // or the window.
    SetCapture();
    Invalidate(FALSE);
  }
}

void CDlgNewLogin::OnLButtonUp(UINT, CPoint point) {
  // The press is copied and cleared first, so it is forgotten on every path, including the early
  // return.
  const int pressed = m_iPressedButton;
  m_iPressedButton = -1;
  if (GetCapture() == this) ReleaseCapture();
  CNCButton* b = GetDrawnButton(static_cast<UINT>(pressed));
  if (!b) return;
  b->SetPressed(FALSE);
  Invalidate(FALSE);
  // Sliding off before release cancels the click. The command is posted, not sent, so its handler
  // runs after this method has returned and may close the dialog.
  if (HitButton(point) == pressed) PostMessage(WM_COMMAND, MAKEWPARAM(pressed, BN_CLICKED), 0);
}

HBRUSH CDlgNewLogin::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  // Edits keep the default colours. Read-only or disabled edits ask with CTLCOLOR_STATIC and so
  // get the label colours below.
  if (nCtlColor == CTLCOLOR_EDIT) return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  pDC->SetTextColor(0x333333);
  pDC->SetBkMode(TRANSPARENT);
  // A stock brush belongs to the system, so handing it out on every call leaks nothing and needs
  // no cleanup.
  return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}
