// The frame's own non-client area: the border, the 37-pixel caption bar with
// its menu, user, guest and online-service buttons, the clock and the
// system buttons; the non-client messages around them, the size limits, the
// floating companions that follow the frame, and the frame's own copy of
// its title text. UI thread only.
#include <algorithm>
#include <cstring>

#include "AbsCenterManager.h"
#include "FaceScheme.h"
#include "FontFactory.h"
#include "GdiPlus.h"
#include "Language.h"
#include "LoginUserInfo.h"
#include "MainFrm.h"
#include "QintorDoc.h"
#include "SkinManager.h"
#include "SysConfig.h"
#include "MainFrmTimerIds.h"

namespace {

// WM_NCHITTEST answers with this over the drawn system buttons instead of a standard button code,
// so default handling does not take them for its own.
constexpr int kHitPrivate = 30;

// The caption pictures by skin image number (3..12).
Gdiplus::Image* Picture(const std::vector<Gdiplus::Image*>& images, int iNumber) {
  // Number 3 maps to index 0 and number 12 to index 9; numbers outside the loaded list give null.
  const int i = iNumber - 3;
  if (i < 0 || i >= static_cast<int>(images.size())) return nullptr;
  Gdiplus::Image* p = images[static_cast<size_t>(i)];
  // A picture that failed to load or has no width counts as missing, so callers need only the null
  // test before they draw or divide its size.
  return p && p->GetLastStatus() == Gdiplus::Ok && p->GetWidth() > 0 ? p : nullptr;
}

int Width(Gdiplus::Image* p, int iDefault) { return p ? static_cast<int>(p->GetWidth()) : iDefault; }
int Height(Gdiplus::Image* p, int iDefault) { return p ? static_cast<int>(p->GetHeight()) : iDefault; }

// When this is false CreateCaptionButtons makes no button 49007 and GetCaptionUserName returns an
// empty name, so both sides agree that there is no user button.
bool UserButtonWanted() {
  CSysConfig* c = CSysConfig::Instance();
  return c && c->m_bMember != 0 && c->m_iUserInfoShowType != 3;
}

CString NoticeText() {
  CSysConfig* c = CSysConfig::Instance();
  return c ? c->m_StrAppSubName : CString();
}

struct T_ButtonRow {
  UINT id;
  const char16_t* simple;
  const char16_t* traditional;
  // The skin image number as Picture takes it, not an index into the list.
  int image;
};

// clang-format off
const T_ButtonRow kMenuButtons[] = {
  {2001, u"行情", u"行情", 6}, {2002, u"特色功能", u"特色功能", 7}, {2004, u"资讯", u"資訊", 6},
  {2005, u"系统设置", u"系統設置", 7}, {2006, u"帮助", u"幫助", 6},
};
// clang-format on

}  // namespace

// ---- the buttons ----

CNCButton* CMainFrame::CreateCaptionButton(const CRect& rc, int iImage, int, UINT nId, const CString& StrText,
                                           const CString& StrText2) {
  // The button is built as a local, then copied into the map. The returned pointer refers to the
  // map's copy and holds until CreateCaptionButtons clears the map.
  CNCButton b;
  CRect r = rc;
  Gdiplus::Image* image = Picture(m_menuImages, iImage);
  b.CreateButton(StrText.GetString(), &r, this, image, image ? 3 : 0, nId);
  b.SetCaption(StrText2, FALSE, FALSE);
  b.SetNeedDBuffering(FALSE);
  unsigned long c1 = 0xFFFFFF, c2 = 0xFFFFFF, c3 = 0xFFFFFF;
  CSkinManager::Ins().GetThreeColor(7, c1, c2, c3);
  b.SetTextColor(c1, c2, c3);
  // If the font lookup finds nothing, the font's Chinese name is used instead.
  const char16_t* font = gFontFactory.GetExistFontName(u"SimSun");
  b.SetFont(font ? font : u"宋体", 8.7f);
  // The notice button has its own colours and a larger font. Its 14 points must stay equal to the
  // size PlaceConfigNotice measures with, or the text no longer fits its rectangle.
  if (nId == 49011) {
    b.SetTextColor(0x965030, 0x965030, 0xF07030);
    unsigned long c = 0;
    CSkinManager::Ins().GetOneColor(51, c);
    b.SetTextFrameColor(c, c, c);
    b.SetTextBkgColor(c, c, c);
    b.SetTextOffPos(CPoint(0, 2));
    b.SetFont(font ? font : u"宋体", 14.0f);
  }
  // The button starts as not created: it has no place yet, and hit tests and painting skip it
  // until a placing step of DrawCaption sets its rectangle and calls SetCreate.
  b.SetNotCreate();
  m_mapCaptionButtons[nId] = b;
  return &m_mapCaptionButtons[nId];
}

CNCButton* CMainFrame::CreateSystemButton(const CRect& rc, int iImage, int, UINT nId) {
  CNCButton b;
  CRect r = rc;
  Gdiplus::Image* image = Picture(m_menuImages, iImage);
  b.CreateButton(u"", &r, this, image, image ? 2 : 0, nId);
  b.SetNeedDBuffering(FALSE);
  // System buttons are not marked as not created, and SystemButtonFromPoint does not ask; their
  // rectangle alone decides whether they are hit.
  m_mapSystemButtons[nId] = b;
  return &m_mapSystemButtons[nId];
}

void CMainFrame::CreateCaptionButtons(bool bChinese) {
  // Clearing the maps ends the life of every button pointer handed out before, so callers look
  // buttons up by id each time.
  m_mapCaptionButtons.clear();
  m_mapSystemButtons.clear();
  const CRect empty(0, 0, 0, 0);
  // This button and the notice exist only under their conditions, so a null from FindCaptionButton
  // is a normal result for them.
  if (UserButtonWanted()) CreateCaptionButton(empty, 11, 1, 49007, CString(), CString());
  if (const CString notice = NoticeText(); !notice.IsEmpty())
    CreateCaptionButton(empty, 0, 1, 49011, notice, CLanguage::GetInistance().ConvertTS(notice, false));
  for (const T_ButtonRow& r : kMenuButtons) CreateCaptionButton(empty, r.image, 3, r.id, r.simple, r.traditional);
  CreateCaptionButton(empty, 9, 3, 49008, u"登录", u"登錄");
  CreateCaptionButton(empty, 9, 3, 49009, u"注册", u"註冊");
  CreateCaptionButton(empty, 8, 3, 49093, CString(), CString());
  // All rectangles are empty at this point; PlaceSystemButtons fills them in at each paint.
  for (UINT id : {kCloseButtonId, kMaxButtonId, kMinButtonId}) CreateSystemButton(empty, 10, 2, id);
  (void)bChinese;  // both captions are kept; the language flag of the buttons chooses
}

CNCButton* CMainFrame::FindCaptionButton(UINT nId) {
  // A lookup with find adds nothing to the map, whereas operator[] would insert a blank button for
  // an unknown id.
  auto it = m_mapCaptionButtons.find(nId);
  return it == m_mapCaptionButtons.end() ? nullptr : &it->second;
}

CNCButton* CMainFrame::FindSystemButton(UINT nId) {
  auto it = m_mapSystemButtons.find(nId);
  return it == m_mapSystemButtons.end() ? nullptr : &it->second;
}

int CMainFrame::CaptionButtonFromPoint(CPoint pt) {
  // The point is in window coordinates, as are the rectangles of the buttons. Buttons that the
  // last paint left unplaced are passed over, though they may still hold an old rectangle.
  for (auto& [id, b] : m_mapCaptionButtons)
    if (b.GetCreate() && b.PtInButton(pt)) return static_cast<int>(id);
  return -1;
}

int CMainFrame::SystemButtonFromPoint(CPoint pt) {
  for (auto& [id, b] : m_mapSystemButtons)
    if (b.PtInButton(pt)) return static_cast<int>(id);
  return -1;
}

bool CMainFrame::PressCaptionButtonAt(CPoint pt, bool bCaptionFirst) {
  const int s = SystemButtonFromPoint(pt), c = CaptionButtonFromPoint(pt);
  // If both kinds are hit, bCaptionFirst decides: a single press passes false and takes the system
  // button, a double click passes true and takes the caption button.
  const bool caption = c != -1 && (bCaptionFirst || s == -1);
  if (!caption && s == -1) return false;
  if (caption)
    m_mapCaptionButtons[static_cast<UINT>(c)].LButtonDown(FALSE);
  else
    m_mapSystemButtons[static_cast<UINT>(s)].LButtonDown(FALSE);
  DrawCaption();
  return true;
}

// ---- the user's name ----

CString CMainFrame::CutCaptionUserName(const CString& StrName) {
  // Six characters fit unchanged; a seventh cuts the name, so "ABCDEFG" becomes "ABCDEF...".
  if (StrName.GetLength() <= 6) return StrName;
  return StrName.Left(6) + u"...";
}

CString CMainFrame::GetCaptionUserName() {
  if (!UserButtonWanted()) return CString();
  CAbsCenterManager* c = GetCenterManager();
  const T_LoginUser* u = c ? c->GetLoginUserInfo() : nullptr;
  if (!u) return CString();
  CString name(u->m_Info.nickName.c_str());
  // The mobile number stands in for a missing nickname. If both are empty the result is empty, and
  // PlaceUserArea then shows no name.
  if (name.IsEmpty()) name = CString(u->m_Info.mobile.c_str());
  return CutCaptionUserName(name);
}

// ---- hit tests ----

CRect CMainFrame::GetSystemButtonRect(int iHitCode) const {
  // 20, 9 and 8 are the codes CaptionHitTest gives for close, maximise and minimise; any other
  // code yields an empty rectangle.
  return iHitCode == 20 ? m_rcCloseBtn : iHitCode == 9 ? m_rcMaxBtn : iHitCode == 8 ? m_rcMinBtn : CRect(0, 0, 0, 0);
}

int CMainFrame::CaptionHitTest(CPoint ptScreen) {
  CRect wr;
  GetWindowRect(&wr);
  // The stored rectangles count from the window's top left corner, so the screen point is shifted
  // first. They come from the last DrawCaption and are as current as that paint.
  const CPoint p(ptScreen.x - wr.left, ptScreen.y - wr.top);
  if (m_rcCloseBtn.PtInRect(p)) return 20;
  if (m_rcMaxBtn.PtInRect(p)) return 9;
  if (m_rcMinBtn.PtInRect(p)) return 8;
  // The caption is tested last because its rectangle spans the bar the buttons lie in; tested
  // first, it would hide them.
  if (m_rcCaption.PtInRect(p)) return 2;
  return 0;
}

int CMainFrame::CaptionToolHitTest(CPoint ptScreen, CString& StrText, CRect& rcTool) {
  CRect wr;
  GetWindowRect(&wr);
  // The text and rectangle are written only on a hit; with -1 the caller's values stay as they
  // were. The rectangle is in window coordinates, not screen coordinates.
  const CPoint p(ptScreen.x - wr.left, ptScreen.y - wr.top);
  if (m_rcMinBtn.PtInRect(p)) {
    StrText = IsIconic() ? u"向上还原" : u"最小化";
    rcTool = m_rcMinBtn;
    return 8;
  }
  if (m_rcMaxBtn.PtInRect(p)) {
    StrText = IsZoomed() ? u"向下还原" : u"最大化";
    rcTool = m_rcMaxBtn;
    return 9;
  }
  if (m_rcCloseBtn.PtInRect(p)) {
    StrText = u"退出程序";
    rcTool = m_rcCloseBtn;
    return 20;
  }
  return -1;
}

// ---- painting ----

// What the steps of one caption paint pass on: the off-screen bitmap, the
// frame's size and the places the earlier steps found.
struct T_CaptionPaint {
  // DrawCaption creates and deletes this context; the steps only draw into it.
  HDC mem = nullptr;
  int W = 0, H = 0, bw = 0;
  int titleLeft = 0, titleW = 0;
  int top = 0, menuH = 0;
  // Stays empty when button 2006 was not placed, which DrawDelayedQuoteNotice tests before it uses
  // the right edge.
  CRect rc2006{0, 0, 0, 0};
  int sysTop = 0, sysH = 0;
  // The right limit from which the user area is laid out leftwards; PlaceSystemButtons sets it.
  int anchor = 0;
  // The left edge of what has been placed so far. PlaceUserArea moves it left with each part, and
  // the online button is placed from it.
  int areaLeft = 0;
  // Null when no user button exists. It is looked up in PlaceUserArea and used again by
  // PlaceConfigNotice, so that order must stay.
  CNCButton* user = nullptr;
};

namespace {

void DrawFrameBorder(HDC mem, int W, int H, int bw) {
  // The pen is centred on the window's edge, so only half of it falls inside the bitmap: a border
  // of 8 takes a pen of 16 and shows 8 pixels.
  HPEN pen = ::CreatePen(
      PS_SOLID, 2 * bw,
      CFaceScheme::Instance() ? CFaceScheme::Instance()->GetSysColor(static_cast<E_SysColor>(15)) : RGB(40, 40, 48));
  HGDIOBJ oldPen = ::SelectObject(mem, pen);
  auto line = [&](int x1, int y1, int x2, int y2) {
    ::MoveToEx(mem, x1, y1, nullptr);
    ::LineTo(mem, x2, y2);
  };
  line(0, 0, W, 0);
  line(0, H, W, H);
  line(0, 0, 0, 45);
  line(0, 45, 0, H);
  line(W, 0, W, 45);
  line(W, 45, W, H);
  ::SelectObject(mem, oldPen);
  ::DeleteObject(pen);
}

// Text in an Arial font of the height (and weight), drawn with the flags.
void DrawArialText(HDC mem, const CString& StrText, RECT rc, LONG lHeight, LONG lWeight, COLORREF clr, UINT uFlags) {
  LOGFONTW lf{};
  lf.lfHeight = lHeight;
  lf.lfWeight = lWeight;
  // Six characters are the five letters and the terminating zero.
  std::memcpy(lf.lfFaceName, u"Arial", 6 * sizeof(char16_t));
  HFONT font = ::CreateFontIndirectW(&lf);
  HGDIOBJ oldFont = ::SelectObject(mem, font);
  ::SetTextColor(mem, clr);
  ::DrawTextW(mem, StrText.GetString(), StrText.GetLength(), &rc, uFlags);
  ::SelectObject(mem, oldFont);
  ::DeleteObject(font);
}

// A point of a non-client mouse message in window coordinates.
CPoint WindowPoint(CWnd* pWnd, LPARAM lParam) {
  CRect wr;
  pWnd->GetWindowRect(&wr);
  // The macros keep the sign, which matters on a monitor left of or above the main one. With the
  // window's left edge at 100, a screen x of 130 becomes 30.
  return CPoint(GET_X_LPARAM(lParam) - wr.left, GET_Y_LPARAM(lParam) - wr.top);
}

// A plain mark for a system button when the skin has no picture of them.
void DrawPlainSystemMark(Gdiplus::Graphics& g, CNCButton& b, UINT id) {
  const CRect r = b.GetRect();
  // The coloured ground appears only while the button is hovered or pressed; the mark itself is
  // drawn in each state.
  if (!b.IsNormal()) {
    Gdiplus::SolidBrush hot(id == CMainFrame::kCloseButtonId ? Gdiplus::Color(255, 200, 48, 48)
                                                             : Gdiplus::Color(255, 70, 80, 110));
    g.FillRectangle(&hot, r.left, r.top, r.Width(), r.Height());
  }
  Gdiplus::Pen ink(Gdiplus::Color(255, 208, 208, 208), 1.4f);
  // The marks are built around the centre, 10 pixels wide, so they keep their size whatever the
  // rectangle's size is.
  const float cx = r.left + r.Width() / 2.f, cy = r.top + r.Height() / 2.f;
  if (id == CMainFrame::kCloseButtonId) {
    g.DrawLine(&ink, cx - 5, cy - 5, cx + 5, cy + 5);
    g.DrawLine(&ink, cx - 5, cy + 5, cx + 5, cy - 5);
  } else if (id == CMainFrame::kMaxButtonId) {
    g.DrawRectangle(&ink, Gdiplus::RectF(cx - 5, cy - 5, 10, 10));
  } else {
    g.DrawLine(&ink, cx - 5, cy + 4, cx + 5, cy + 4);
  }
}

}  // namespace

void CMainFrame::DrawCaption() {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return;
  // Each paint lays out the whole caption again. The button rectangles that the hit tests read are
  // a result of painting, so a change in size, user or notice takes effect for the mouse only
  // after this has run.
  CRect wr;
  GetWindowRect(&wr);
  T_CaptionPaint p;
  p.W = wr.Width(), p.H = wr.Height();
  p.bw = m_iBorderWidth;
  m_rcCaption = CRect(p.bw, m_iBorderHeight, p.W - p.bw, m_iBorderHeight + kCaptionHeight);
  if (p.W <= 0 || p.H <= 0) return;
  // without the sign-on client the frame and its buttons are painted all the same

  HDC wdc = ::GetWindowDC(m_hWnd);
  if (!wdc) return;
  CRect client;
  GetClientRect(&client);
  // Moves the client rectangle into window coordinates with the same offsets WM_NCCALCSIZE
  // applied. It is then cut out of the clip region, so the final copy of the full-size bitmap does
  // not overwrite the client area.
  client.OffsetRect(p.bw, kCaptionHeight + p.bw);
  ::ExcludeClipRect(wdc, client.left, client.top, client.right, client.bottom);
  // Everything is drawn off screen and copied once, which keeps the frequent repaints from
  // flickering.
  p.mem = ::CreateCompatibleDC(wdc);
  HBITMAP bmp = ::CreateCompatibleBitmap(wdc, p.W, p.H);
  HGDIOBJ oldBmp = ::SelectObject(p.mem, bmp);
  ::SetBkMode(p.mem, TRANSPARENT);
  DrawFrameBorder(p.mem, p.W, p.H, p.bw);
  Gdiplus::Graphics g(p.mem);
  // The order of the steps is fixed by what they pass on: the title's place leads to the menu row,
  // its top to the system buttons, their left edge to the user area, and that area's left edge to
  // the online button and clock. Buttons are drawn after all of them have been placed.
  DrawCaptionBrand(g, p);
  PlaceMenuButtons(p);
  PlaceSystemButtons(p);
  PlaceUserArea(g, p);
  PlaceOnlineButtonAndClock(p);
  PlaceConfigNotice(g, p);
  // The window's context is passed along for its clip box; the drawing itself goes to the
  // off-screen bitmap.
  DrawCaptionButtons(g, wdc);
  DrawDelayedQuoteNotice(p);
  DrawSystemButtons(g);
  ::BitBlt(wdc, 0, 0, p.W, p.H, p.mem, 0, 0, SRCCOPY);
  ::SelectClipRgn(wdc, nullptr);
  ::SelectObject(p.mem, oldBmp);
  ::DeleteObject(bmp);
  ::DeleteDC(p.mem);
  ::ReleaseDC(m_hWnd, wdc);
}

// The caption's background, the logo and the title picture.
void CMainFrame::DrawCaptionBrand(Gdiplus::Graphics& g, T_CaptionPaint& p) {
  Gdiplus::Image* bk = Picture(m_menuImages, 3);
  Gdiplus::Image* logo = Picture(m_menuImages, 4);
  Gdiplus::Image* title = Picture(m_menuImages, 5);
  if (bk) {
    // The background is stretched over the whole bar, whatever its own size is.
    g.DrawImage(bk, Gdiplus::Rect(m_rcCaption.left, m_rcCaption.top, m_rcCaption.Width(), m_rcCaption.Height()), 0, 0,
                static_cast<INT>(bk->GetWidth()), static_cast<INT>(bk->GetHeight()), Gdiplus::UnitPixel);
  }
  const int logoW = Width(logo, 0), logoH = Height(logo, 0);
  if (logo) g.DrawImage(logo, p.bw + 10, m_rcCaption.top + (kCaptionHeight - logoH) / 2, logoW, logoH);
  // A missing title counts as 1 pixel wide, so the menu row moves left to fill its place.
  p.titleW = Width(title, 1);
  const int titleH = Height(title, 14);
  // With a border of 8 and a logo 100 wide the title starts at 128; without a logo it starts at
  // 28.
  p.titleLeft = p.bw + logoW + 20;
  if (title) g.DrawImage(title, p.titleLeft, p.bw + (kCaptionHeight - titleH) / 2 + 1, p.titleW, titleH);
}

// The menu buttons in a row after the title.
void CMainFrame::PlaceMenuButtons(T_CaptionPaint& p) {
  Gdiplus::Image* menu6 = Picture(m_menuImages, 6);
  // A button picture holds three states one above the other, so a picture 87 high gives a button
  // 29 high, the same as the default.
  p.menuH = menu6 ? Height(menu6, 87) / 3 : 29;
  // With a border of 8, a bar of 37 and a button height of 29 this is 8 + 4 - 1 = 11.
  p.top = p.bw + (kCaptionHeight - p.menuH) / 2 - 1;
  int x = p.titleLeft + p.titleW + 10;
  for (const T_ButtonRow& r : kMenuButtons) {
    CNCButton* b = FindCaptionButton(r.id);
    // A missing button takes no room: x does not advance, so the next one closes the gap.
    if (!b) continue;
    Gdiplus::Image* img = b->GetImage();
    const int w = img ? static_cast<int>(img->GetWidth()) : 64;
    const int h = img ? static_cast<int>(img->GetHeight()) / 3 : 29;
    CRect rc(x, p.top, x + w, p.top + h);
    b->SetRect(&rc);
    b->SetCreate();
    x += w;
    // The notices to the right of the menu are placed from this rectangle.
    if (r.id == 2006) p.rc2006 = rc;
  }
}

// Close, maximise and minimise from the right edge.
void CMainFrame::PlaceSystemButtons(T_CaptionPaint& p) {
  Gdiplus::Image* sys = Picture(m_menuImages, 10);
  // The system picture is a grid of four marks across and two states down, hence the division by 4
  // and by 2.
  const int sysW = sys ? static_cast<int>(sys->GetWidth()) / 4 : 29;
  p.sysH = sys ? static_cast<int>(sys->GetHeight()) / 2 : 29;
  p.sysTop = p.top + (kCaptionHeight - p.sysH) / 2;
  // With a window 1366 wide, a border of 8 and buttons of 29, close starts at 1323, maximise at
  // 1294 and minimise at 1265.
  const int closeLeft = p.W - p.bw - sysW - 6;
  m_rcCloseBtn = CRect(closeLeft, p.sysTop, closeLeft + sysW, p.sysTop + p.sysH);
  m_rcMaxBtn = CRect(closeLeft - sysW, p.sysTop, closeLeft, p.sysTop + p.sysH);
  m_rcMinBtn = CRect(closeLeft - 2 * sysW, p.sysTop, closeLeft - sysW, p.sysTop + p.sysH);
  // The members serve CaptionHitTest and the tool tips, the buttons' own rectangles serve drawing
  // and clicks; both must be set together or they drift apart.
  if (CNCButton* b = FindSystemButton(kCloseButtonId)) b->SetRect(&m_rcCloseBtn);
  if (CNCButton* b = FindSystemButton(kMaxButtonId)) b->SetRect(&m_rcMaxBtn);
  if (CNCButton* b = FindSystemButton(kMinButtonId)) b->SetRect(&m_rcMinBtn);
  p.anchor = m_rcMinBtn.left - p.titleW - 3;
}

// The right part: the guest's log-in and register buttons, or the user's
// name button and picture.
void CMainFrame::PlaceUserArea(Gdiplus::Graphics& g, T_CaptionPaint& p) {
  Gdiplus::Image* guest = Picture(m_menuImages, 9);
  Gdiplus::Image* guestSep = Picture(m_menuImages, 12);
  // This value stands when neither the guest buttons nor a name is shown, so the online button
  // still has an edge to start from.
  p.areaLeft = p.anchor - 50;
  CNCButton* login = FindCaptionButton(49008);
  CNCButton* reg = FindCaptionButton(49009);
  p.user = FindCaptionButton(49007);
  const bool guestLogin = IsGuestLogin();
  // All three are hidden first, so a button from the previous paint does not stay clickable after
  // the user logs in or out.
  if (login) login->SetNotCreate();
  if (reg) reg->SetNotCreate();
  if (p.user) p.user->SetNotCreate();
  if (guestLogin && login && reg) {
    const int gw = Width(guest, 72);
    // With an anchor of 1162 and a width of 72, log-in covers 1042 to 1114; without a separator
    // picture, register covers 970 to 1042.
    CRect rcLogin(p.anchor - 48 - gw, p.sysTop, p.anchor - 48, p.sysTop + p.sysH);
    login->SetRect(&rcLogin);
    login->SetCreate();
    const int sepW = Width(guestSep, 0);
    if (guestSep) g.DrawImage(guestSep, rcLogin.left - sepW, p.top + 3, sepW, Height(guestSep, 0));
    CRect rcReg(rcLogin.left - sepW - gw, p.sysTop, rcLogin.left - sepW, p.sysTop + p.sysH);
    reg->SetRect(&rcReg);
    reg->SetCreate();
    p.areaLeft = rcReg.left;
    return;
  }
  const CString name = GetCaptionUserName();
  if (name.IsEmpty()) return;
  Gdiplus::Font font(gFontFactory.GetExistFontName(u"SimSun"), 8.7f);
  Gdiplus::RectF measured;
  // Measured at 8.7 points, the size CreateCaptionButton gives the button, so the rectangle fits
  // the name as drawn.
  g.MeasureString(name.GetString(), name.GetLength(), &font, Gdiplus::PointF(0, 0), &measured);
  const int nameW = static_cast<int>(measured.Width);
  // The name gets 20 pixels of slack and ends 10 before the anchor: 60 wide at an anchor of 1162
  // gives 1072 to 1152.
  CRect rcUser(p.anchor - nameW - 20 - 10, p.top + 2, p.anchor - 10, p.top + p.menuH + 2);
  if (p.user) {
    p.user->SetRect(&rcUser);
    p.user->SetCreate();
  }
  p.areaLeft = rcUser.left;
  if (!m_pUserPhoto || m_pUserPhoto->GetWidth() == 0) return;
  // The photo is a circle of 20 pixels that ends 2 pixels before the name: a name at 1072 puts it
  // at 1050.
  const Gdiplus::Rect circle(p.areaLeft - 2 - 20, p.top + (p.menuH - 20) / 2, 20, 20);
  Gdiplus::GraphicsPath path;
  path.AddEllipse(circle);
  // The clip makes the square photo round. It has to be reset, because the same graphics object
  // draws the later steps.
  g.SetClip(&path);
  g.DrawImage(m_pUserPhoto, circle);
  g.ResetClip();
  // Clipping leaves a jagged edge, and the smoothed white ring drawn over it hides that. Smoothing
  // is switched back afterwards for the steps that follow.
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  Gdiplus::Pen white(Gdiplus::Color(255, 255, 255, 255), 1.f);
  g.DrawEllipse(&white, circle);
  g.SetSmoothingMode(Gdiplus::SmoothingModeDefault);
  p.areaLeft = circle.X;
}

// The online-service button left of the user area, and the clock before it.
void CMainFrame::PlaceOnlineButtonAndClock(T_CaptionPaint& p) {
  CNCButton* b = FindCaptionButton(49093);
  if (!b) return;
  b->SetNotCreate();
  Gdiplus::Image* online = Picture(m_menuImages, 8);
  // Without the picture the button stays hidden and the clock is not painted either, since its
  // place is derived from the button's.
  if (!online) return;
  const int ow = static_cast<int>(online->GetWidth()), oh = static_cast<int>(online->GetHeight()) / 3;
  const int otop = p.bw + (kCaptionHeight - oh) / 2;
  CRect rc(p.areaLeft - 20 - ow, otop, p.areaLeft - 20, otop + oh);
  b->SetRect(&rc);
  b->SetCaption(CString(), FALSE);
  b->SetCreate();
  unsigned long c1 = 0xFFFFFF, c2 = 0, c3 = 0;
  CSkinManager::Ins().GetThreeColor(7, c1, c2, c3);
  // 15 points, bold
  m_rcClock = CRect(rc.left - 170, m_rcCaption.top, rc.left - 20, m_rcCaption.bottom);
  // The clock's box is 150 wide and ends 20 before the online button: a button at 900 gives 730 to
  // 880.
  DrawArialText(p.mem, m_strClock, m_rcClock, -20, 800, c1, 0x26);
}

// The configuration notice sits after the delayed-quote notice.
void CMainFrame::PlaceConfigNotice(Gdiplus::Graphics& g, T_CaptionPaint& p) {
  CNCButton* b = FindCaptionButton(49011);
  if (!b) return;
  b->SetNotCreate();
  const CString notice = NoticeText();
  // The test of p.user asks only whether the user button exists, not whether it is shown, so a
  // guest can see the notice too.
  if (!p.user || notice.IsEmpty()) return;
  Gdiplus::Font font(gFontFactory.GetExistFontName(u"SimSun"), 14.f);
  Gdiplus::RectF measured;
  g.MeasureString(notice.GetString(), notice.GetLength(), &font, Gdiplus::PointF(0, 0), &measured);
  // Skips the 250 pixels reserved for the delayed-quote text: with the help button ending at 500,
  // that text takes 520 to 770 and this notice starts at 770.
  const int left = p.rc2006.right + 20 + 250;
  CRect rc(left, m_rcCaption.top, left + static_cast<int>(measured.Width) + 10, m_rcCaption.bottom - 2);
  b->SetRect(&rc);
  b->SetCreate();
}

// Every created caption button that meets the clip box draws itself.
void CMainFrame::DrawCaptionButtons(Gdiplus::Graphics& g, HDC wdc) {
  RECT clip{};
  // An empty clip box counts as no limit, so all created buttons are then drawn.
  const bool anyClip = ::GetClipBox(wdc, &clip) != NULLREGION && !::IsRectEmpty(&clip);
  for (auto& [id, b] : m_mapCaptionButtons) {
    if (!b.GetCreate()) continue;
    RECT br = b.GetRect(), out{};
    if (!anyClip || ::IntersectRect(&out, &br, &clip)) b.DrawButton(&g);
  }
}

// The delayed-quote notice after the help button, for a delayed service.
void CMainFrame::DrawDelayedQuoteNotice(T_CaptionPaint& p) {
  CAbsCenterManager* c = GetCenterManager();
  if (!c) return;
  const T_LoginUser* u = c->GetLoginUserInfo();
  // The text needs the place of button 2006, so nothing is drawn if PlaceMenuButtons did not place
  // it.
  if (!u || u->m_iServiceType != 2 || p.rc2006.right <= 0) return;
  const CString text = CLanguage::GetInistance().TranslateText(u"MainFrm_10901_0", u"您正在使用延时行情服务...");
  // 9.2 points
  DrawArialText(p.mem, text, RECT{p.rc2006.right + 20, p.rc2006.top + 10, p.rc2006.right + 270, p.rc2006.bottom + 10},
                -12, 0, RGB(255, 0, 0), 0x24);
}

// The system buttons with their state; plain marks without the skin's picture.
void CMainFrame::DrawSystemButtons(Gdiplus::Graphics& g) {
  const bool plain = Picture(m_menuImages, 10) == nullptr;
  for (auto& [id, b] : m_mapSystemButtons) {
    if (id == kCloseButtonId) {
      b.SetSysIndex(4);
      b.DrawSysButton(&g, 4);
    } else if (id == kMaxButtonId) {
      // Mark 3 is for a maximised window and mark 2 for a normal one, so the picture follows the
      // window's state at each paint.
      const int state = IsZoomed() ? 3 : 2;
      b.SetSysIndex(state);
      b.DrawSysButton(&g, state);
    } else if (id == kMinButtonId) {
      b.SetSysIndex(1);
      b.DrawSysButton(&g, 1);
    } else {
      b.DrawButton(&g);
    }
    // The plain mark goes on after the button has drawn itself, so it lies on top.
    if (plain) DrawPlainSystemMark(g, b, id);
  }
}

// ---- the companions ----

void CMainFrame::PlaceCompanions(bool bSize) {
  // This dialog is centred again only when the size changes; while the frame is being moved it
  // stays where it is.
  if (bSize && m_pRecentMerchDlg && ::IsWindow(m_pRecentMerchDlg->m_hWnd)) m_pRecentMerchDlg->CenterWindow(this);
  if (GetCenterManager() && m_pF10Wnd && ::IsWindow(m_pF10Wnd->m_hWnd) && m_pF10Wnd->IsWindowVisible()) {
    CRect rc;
    GetWindowRect(&rc);
    // The window covers the frame below the caption bar: a frame of 1366 by 768 at the origin
    // gives it 1366 by 731 at y 37. The flags keep its stacking order and leave the focus alone.
    m_pF10Wnd->SetWindowPos(nullptr, rc.left, rc.top + kCaptionHeight, rc.Width(), rc.Height() - kCaptionHeight,
                            SWP_NOZORDER | SWP_NOACTIVATE);
  }
  PlaceShownPushMessageWindow();
}

// ---- the non-client messages ----

bool CMainFrame::HandleFrameChrome(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  // True means the message is answered and lResult holds the answer; false means it still needs
  // its ordinary handling, even if some work was done here.
  switch (message) {
    case WM_NCCREATE:
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
    case WM_NCACTIVATE:
    case WM_NCHITTEST: return HandleNcArea(message, wParam, lParam, lResult);
    case WM_NCMOUSEMOVE:
    case WM_NCMOUSELEAVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK: return HandleNcMouse(message, wParam, lParam, lResult);
    case WM_SIZE:
    case WM_MOVING:
    case WM_MOVE:
    case WM_GETMINMAXINFO: return HandleFramePlacement(message, wParam, lParam, lResult);
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: return HandleTitleText(message, wParam, lParam, lResult);
    case WM_UNINITMENUPOPUP:
    case 0x63A:
    case WM_TIMER: return HandleCaptionRepaint(message, wParam, lParam, lResult);
    default: return false;
  }
}

// The border and caption as the window system asks for them: made, sized, painted, hit.
bool CMainFrame::HandleNcArea(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  switch (message) {
    case WM_NCCREATE: {
      lResult = CNewMDIFrameWnd::WindowProc(message, wParam, lParam);
      // A zero from the base class is passed on unchanged, which makes the window system give up
      // creating the window.
      if (!lResult) return true;
      // The border sizes are read here because WM_NCCREATE comes before the first WM_NCCALCSIZE,
      // which already needs them.
      m_iBorderWidth = ::GetSystemMetrics(SM_CXFRAME);
      m_iBorderHeight = ::GetSystemMetrics(SM_CYFRAME);
      CreateCaptionButtons(CLanguage::GetInistance().IsChinese() != 0);
      lResult = TRUE;
      return true;
    }
    case WM_NCCALCSIZE: {
      // the client area is also laid out when the window is first made
      RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
      if (r) {
        // With a border of 8, a window of 1366 by 768 keeps a client area of 1350 by 715.
        // DrawCaption uses the same offsets, so the two must change together.
        r->left += m_iBorderWidth;
        r->right -= m_iBorderWidth;
        r->bottom -= m_iBorderWidth;
        r->top += m_iBorderWidth + kCaptionHeight;
      }
      lResult = 0;
      return true;
    }
    case WM_NCPAINT: {
      lResult = 0;
      // While a workspace loads, the message is answered without painting.
      if (m_bLoadingWorkspace) return true;
      CRect wr;
      GetWindowRect(&wr);
      // A window region counts from the window's own corner, so the rectangle is moved to the
      // origin. With a border of 8 it then shrinks by 5 on each side, leaving 3 visible. The
      // window system owns the region once it is set, so it is not deleted here.
      wr.OffsetRect(-wr.left, -wr.top);
      const int shrink = m_iBorderWidth - 3;
      if (shrink > 0) wr.DeflateRect(shrink, shrink);
      ::SetWindowRgn(m_hWnd, ::CreateRectRgn(wr.left, wr.top, wr.right, wr.bottom), FALSE);
      DrawCaption();
      return true;
    }
    // The base class is not called, as default handling would paint the standard caption over the
    // drawn one. TRUE lets the change of activation go ahead.
    case WM_NCACTIVATE: lResult = TRUE; return true;
    case WM_NCHITTEST: {
      const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      const int hit = CaptionHitTest(pt);
      if (hit == 2) {
        lResult = HTCAPTION;
      } else if (hit != 0) {
        lResult = kHitPrivate;
      } else {
        lResult = CNewMDIFrameWnd::WindowProc(message, wParam, lParam);
        // Default handling can still report its own buttons at places where none are drawn; as
        // caption, those places drag the frame.
        if (lResult == HTSYSMENU || lResult == HTMINBUTTON || lResult == HTMAXBUTTON || lResult == HTCLOSE)
          lResult = HTCAPTION;
      }
      return true;
    }
    default: return false;
  }
}

// The mouse over the caption: hover, press and release of its buttons, a double click.
bool CMainFrame::HandleNcMouse(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  switch (message) {
    case WM_NCMOUSEMOVE: {
      // A request for the leave message is used up once it fires, so each move renews it.
      TRACKMOUSEEVENT t{sizeof(TRACKMOUSEEVENT), TME_NONCLIENT | TME_LEAVE, m_hWnd, 0};
      ::TrackMouseEvent(&t);
      // Only moves over the sizing border reach the base class.
      if (wParam >= HTLEFT && wParam <= HTBOTTOMRIGHT) CNewMDIFrameWnd::WindowProc(message, wParam, lParam);
      const CPoint pt = WindowPoint(this, lParam);
      // Repaints only when the hovered button changes, not at each mouse move. The ids are looked
      // up with find because the stored one may no longer be in the map.
      auto track = [&](std::map<UINT, CNCButton>& buttons, int& hovered, int now) {
        if (now == hovered) return;
        if (hovered != -1)
          if (auto it = buttons.find(static_cast<UINT>(hovered)); it != buttons.end()) it->second.MouseLeave(FALSE);
        if (now != -1)
          if (auto it = buttons.find(static_cast<UINT>(now)); it != buttons.end()) it->second.MouseHover(FALSE);
        hovered = now;
        DrawCaption();
      };
      track(m_mapSystemButtons, m_iHoverSystem, SystemButtonFromPoint(pt));
      track(m_mapCaptionButtons, m_iHoverCaption, CaptionButtonFromPoint(pt));
      lResult = 0;
      return true;
    }
    case WM_NCMOUSELEAVE: {
      bool changed = false;
      for (auto* buttons : {&m_mapSystemButtons, &m_mapCaptionButtons})
        for (auto& [id, b] : *buttons)
          if (!b.IsNormal()) {
            b.MouseLeave(FALSE);
            changed = true;
          }
      // Forgetting the hovered ids makes the next move count as an entry; otherwise coming back to
      // the same button would compare equal and not light it up.
      m_iHoverCaption = m_iHoverSystem = -1;
      if (changed) DrawCaption();
      lResult = CNewMDIFrameWnd::WindowProc(message, wParam, lParam);
      return true;
    }
    case WM_NCLBUTTONDOWN: {
      const CPoint pt = WindowPoint(this, lParam);
      lResult = 0;
      const bool systemHit = wParam == HTSYSMENU || wParam == HTMINBUTTON || wParam == HTMAXBUTTON || wParam == HTCLOSE;
      // A press on a drawn button, or with a system button code, stops here, so the window system
      // does not start its own button tracking. Other presses go on to the base class, which drags
      // or sizes the frame.
      if (!PressCaptionButtonAt(pt, false) && !systemHit)
        lResult = CNewMDIFrameWnd::WindowProc(message, wParam, lParam);
      return true;
    }
    case WM_NCLBUTTONUP: {
      const CPoint pt = WindowPoint(this, lParam);
      lResult = 0;
      // The action is chosen by where the button is released, and system buttons are tested before
      // caption buttons.
      const int s = SystemButtonFromPoint(pt);
      if (s == static_cast<int>(kCloseButtonId)) {
        SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
      } else if (s == static_cast<int>(kMaxButtonId)) {
        // The highlight is removed and painted before the size changes, because the button then
        // moves away from under the mouse.
        m_mapSystemButtons[kMaxButtonId].MouseLeave(FALSE);
        DrawCaption();
        SendMessage(WM_SYSCOMMAND, IsZoomed() ? SC_RESTORE : SC_MAXIMIZE, 0);
      } else if (s == static_cast<int>(kMinButtonId)) {
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        if (CNCButton* b = FindSystemButton(kMinButtonId)) b->MouseLeave(FALSE);
      } else if (s != -1) {
        m_mapSystemButtons[static_cast<UINT>(s)].LButtonUp(FALSE);
      } else if (const int c = CaptionButtonFromPoint(pt); c != -1) {
        m_mapCaptionButtons[static_cast<UINT>(c)].LButtonUp(FALSE);
        DrawCaption();
      } else {
        lResult = CNewMDIFrameWnd::WindowProc(message, wParam, lParam);
      }
      return true;
    }
    case WM_NCLBUTTONDBLCLK: {
      const CPoint pt = WindowPoint(this, lParam);
      lResult = 0;
      // Only the bar and the border above it react: with a border of 8, y from 0 to 44. A double
      // click elsewhere on the border is swallowed.
      if (pt.y < 0 || pt.y >= m_iBorderHeight + kCaptionHeight) return true;
      // On a button a double click counts as a press. Elsewhere it toggles maximised, and the
      // command is posted so that it runs after this message is finished.
      if (!PressCaptionButtonAt(pt, true)) PostMessage(WM_SYSCOMMAND, IsZoomed() ? SC_RESTORE : SC_MAXIMIZE, 0);
      return true;
    }
    default: return false;
  }
}

// The frame moved or sized: the companions follow, the size limits.
bool CMainFrame::HandleFramePlacement(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  switch (message) {
    case WM_SIZE: {
      // The base class goes first, so the frame is laid out before the MDI icons and the
      // companions are placed by it.
      lResult = CNewMDIFrameWnd::WindowProc(message, wParam, lParam);
      if (m_hWndMDIClient) ::SendMessageW(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0);
      PlaceCompanions(true);
      GetWindowRect(&m_rcLastWindow);
      return true;
    }
    case WM_MOVING: {
      lResult = CNewMDIFrameWnd::WindowProc(message, wParam, lParam);
      PlaceCompanions(false);
      // lParam holds the screen rectangle the frame is about to take, so that is what is stored.
      if (lParam) m_rcLastWindow = *reinterpret_cast<RECT*>(lParam);
      return true;
    }
    case WM_MOVE:
      // a move the window system made (no move loop, so no WM_MOVING): the push window follows too
      PlaceShownPushMessageWindow();
      // The message goes on to its ordinary handling.
      return false;
    case WM_GETMINMAXINFO: {
      // The base class fills the structure first; the limits below then overwrite only the fields
      // the frame cares about.
      lResult = CNewMDIFrameWnd::WindowProc(message, wParam, lParam);
      auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
      if (mmi) {
        mmi->ptMinTrackSize.x = 1366;
        mmi->ptMinTrackSize.y = 768;
        mmi->ptMaxSize.y = ::GetSystemMetrics(SM_CYMAXIMIZED) - 3;
      }
      return true;
    }
    default: return false;
  }
}

// The frame's own copy of its title text.
bool CMainFrame::HandleTitleText(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  switch (message) {
    case WM_SETTEXT: {
      m_StrTitleCopy = lParam ? CString(reinterpret_cast<const char16_t*>(lParam)) : CString();
      // An empty title counts as set too; the flag, not the text, tells the two reading messages
      // whether to answer from the copy.
      m_bTitleSet = true;
      // The base class also gets the text, so the window's own title stays in step with the copy;
      // its result is replaced by TRUE.
      CNewMDIFrameWnd::WindowProc(message, wParam, lParam);
      lResult = TRUE;
      return true;
    }
    case WM_GETTEXT: {
      if (!m_bTitleSet) return false;
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      const int size = static_cast<int>(wParam);
      if (!buffer || size < 1) {
        lResult = 0;
        return true;
      }
      // The size includes the terminating zero: a buffer of 5 for "MainFrame" receives "Main" and
      // the answer is 4. A buffer of 1 gets just the zero.
      const int n = std::min(size - 1, m_StrTitleCopy.GetLength());
      std::memcpy(buffer, m_StrTitleCopy.GetString(), static_cast<size_t>(n) * sizeof(char16_t));
      buffer[n] = 0;
      lResult = n;
      return true;
    }
    case WM_GETTEXTLENGTH:
      if (!m_bTitleSet) return false;
      lResult = m_StrTitleCopy.GetLength();
      return true;
    default: return false;
  }
}

// What repaints the caption: a closed menu, message 0x63A, the clock.
bool CMainFrame::HandleCaptionRepaint(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  switch (message) {
    // Repaints the caption and still lets the message take its normal course.
    case WM_UNINITMENUPOPUP: DrawCaption(); return false;
    case 0x63A:
      DrawCaption();
      lResult = 0;
      return true;
    case WM_TIMER:
      // Other timers are left to their own handlers.
      if (wParam != kClockTimer) return false;
      // The tick runs before the repaint, so anything it changes in the caption's data shows at
      // once.
      OnTimerTick(kClockTimer);
      DrawCaption();
      lResult = 0;
      return true;
    default: return false;
  }
}
