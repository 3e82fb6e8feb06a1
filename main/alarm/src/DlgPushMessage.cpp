/*
 * Shows a pushed message in a small topmost window that slides up, hides itself after a delay and
 * opens the message's target on a click. Make creates the window hidden, SetMessage stores the
 * record, and ShowPopup slides it in and starts the hide timer. Painting and the slide animation
 * share Draw, whose DrawTexts also records the content rectangle that later clicks are tested
 * against. Clicks are posted as WM_COMMAND ids, so the view button, the content and the close box
 * meet in OnCommand, which opens the target if asked and hides the window.
 */
#include "DlgPushMessage.h"

#include <json/json.h>

#include <algorithm>
#include <vector>

#include "ColorStep.h"
#include "Digests.h"
#include "FaceScheme.h"
#include "FontFactory.h"
#include "GdiPlus.h"
#include "NativeCallDispatcher.h"
#include "PathFactory.h"
#include "QintorDoc.h"
#include "SelectionHooks.h"
#include "SkinManager.h"

namespace {

constexpr int kWidth = 300, kHeight = 200, kBand = 32;
constexpr COLORREF kColorKey = RGB(255, 0, 255);

COLORREF FaceColor(int i) {
  CQintorDoc* doc = GetAppDocument();
  return doc ? static_cast<COLORREF>(doc->m_FaceScheme.GetSysColor(static_cast<E_SysColor>(i))) : RGB(0, 0, 0);
}

// c starts at 0, so a lookup that leaves it untouched gives black.
COLORREF SkinOne(int i) {
  unsigned long c = 0;
  CSkinManager::Ins().GetOneColor(static_cast<E_SkinOneColor>(i), c);
  return static_cast<COLORREF>(c);
}

// COLORREF and Gdiplus::Color keep red and blue in opposite byte order, so the channels are passed
// one by one instead of casting the value.
Gdiplus::Color Plus(COLORREF c) { return Gdiplus::Color(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CDlgPushMessage, CDialog)
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()
// clang-format on

CDlgPushMessage::CDlgPushMessage(CWnd* pParent) : CDialog(IDD, pParent) {}

CDlgPushMessage::~CDlgPushMessage() { delete m_pLogo; }

// Returns null when the window cannot be created; otherwise the dialog stays hidden until
// ShowPopup.
CMainFrame::IPushPopup* CDlgPushMessage::Make(CMainFrame* pFrame) {
  auto* dlg = new CDlgPushMessage(pFrame);
  if (!dlg->Create(IDD, pFrame)) {
    delete dlg;
    return nullptr;
  }
  dlg->ShowWindow(SW_HIDE);
  return dlg;
}

BOOL CDlgPushMessage::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  InitLayout();
  // The layered style has to be on before SetLayeredWindowAttributes, which fails on a window
  // without it. With LWA_COLORKEY alone the 255 has no effect: pixels of exactly kColorKey are
  // transparent and the rest are opaque.
  ModifyStyleEx(WS_EX_APPWINDOW, WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
  ::SetLayeredWindowAttributes(m_hWnd, kColorKey, 255, LWA_COLORKEY);
  return TRUE;
}

// Frees the old logo first, so a second call does not leak it. FromFile can return an object even
// for a file it could not load, hence the status check; a null logo makes DrawTexts start the
// source text further left.
void CDlgPushMessage::InitLayout() {
  delete m_pLogo;
  m_pLogo = Gdiplus::Image::FromFile((CPathFactory::GetImagePath() + u"push_message_logo.png").GetString());
  if (m_pLogo && m_pLogo->GetLastStatus() != Gdiplus::Ok) {
    delete m_pLogo;
    m_pLogo = nullptr;
  }
  m_rcClose.SetRect(268, 2, 298, 32);
  CNCButton button;
  CRect rc(228, 168, 298, 198);
  button.CreateButton(u"立即查看>", &rc, this, nullptr, 4, kIdView);
  button.SetCaption(u"立即查看", FALSE, FALSE);
  button.SetNotCreate();
  // The map holds its own copy, so the local button must be fully set up before this line, and the
  // colours are applied after it because they go to the map's entries.
  m_mapButtons[kIdView] = button;
  ApplyButtonColors();
}

// Frame and background take the colour Draw fills the body with, so the button shows as plain text
// on it. ShowPopup calls this again so that a skin changed since the last pop-up is picked up.
void CDlgPushMessage::ApplyButtonColors() {
  const COLORREF back = FaceColor(0);
  unsigned long a = 0, b = 0, c = 0;
  CSkinManager::Ins().GetThreeColor(static_cast<E_SkinThreeColor>(1), a, b, c);
  for (auto& [id, button] : m_mapButtons) {
    button.SetTextFrameColor(back, back, back);
    button.SetTextBkgColor(back, back, back);
    button.SetTextColor(static_cast<COLORREF>(a), static_cast<COLORREF>(b), static_cast<COLORREF>(c));
  }
}

bool CDlgPushMessage::IsViewButtonShown() const {
  auto it = m_mapButtons.find(kIdView);
  return it != m_mapButtons.end() && it->second.GetCreate();
}

// A button without a link is marked as not created, which both hides it in Draw and makes ButtonAt
// skip it. Nothing is repainted here; ReplaceMessage does that for a window that may already be
// showing.
void CDlgPushMessage::SetMessage(const T_PushMessageRecord& Message) {
  m_Message = Message;
  for (auto& [id, button] : m_mapButtons) {
    if (m_Message.m_StrLink.IsEmpty())
      button.SetNotCreate();
    else
      button.SetCreate();
  }
}

void CDlgPushMessage::ReplaceMessage(const T_PushMessageRecord& Message) {
  SetMessage(Message);
  if (GetSafeHwnd()) Invalidate();
}

// AnimateWindow returns only when the 1500 ms slide is over, so kHideAfter counts from the moment
// the window is fully shown. The colours must be set before it, as the animation draws the window.
void CDlgPushMessage::ShowPopup() {
  if (!GetSafeHwnd()) return;
  ApplyButtonColors();
  ::AnimateWindow(m_hWnd, 1500, AW_SLIDE | AW_ACTIVATE | AW_VER_NEGATIVE);
  SetTimer(kHideTimer, kHideAfter, nullptr);
}

void CDlgPushMessage::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kHideTimer) return CDialog::OnTimer(nIDEvent);
  ::AnimateWindow(m_hWnd, 1500, AW_SLIDE | AW_HIDE | AW_VER_POSITIVE);
  // Timers repeat, so without this the hiding would run again after each interval.
  KillTimer(kHideTimer);
}

void CDlgPushMessage::OnPaint() {
  m_iHoverButton = -1;
  CPaintDC dc(this);
  Draw(dc);
}

// AnimateWindow asks for the picture through WM_PRINTCLIENT rather than WM_PAINT, so the sliding
// window needs this handler to have its contents.
LRESULT CDlgPushMessage::OnPrintClient(WPARAM wParam, LPARAM) {
  if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) Draw(*dc);
  return 0;
}

// Everything is composed in a memory bitmap and copied in one BitBlt, which avoids flicker. GDI
// objects are selected out again before they are destroyed, since a selected object cannot be
// deleted properly.
void CDlgPushMessage::Draw(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
  CBitmap* old = mem.SelectObject(&bmp);
  // title band: a smooth gradient line by line
  CRect band(client.left + 1, client.top + 1, client.right - 1, client.top + kBand);
  // The band leaves out the border row: from 1 to 32 it is 31 lines, using steps 0 to 30. The
  // minimum of 1 guards against a client area with no height.
  CColorStep step(SkinOne(2), SkinOne(3), std::max(1, band.Height()), true);
  for (int y = band.top; y < band.bottom; ++y)
    mem.FillSolidRect(band.left, y, band.Width(), 1, static_cast<COLORREF>(step.GetColor(y - band.top)));
  // close glyph
  CPoint cursor;
  ::GetCursorPos(&cursor);
  // The hover state of the close box is not stored but read from the cursor at each draw; the
  // mouse handlers only invalidate m_rcClose.
  ScreenToClient(&cursor);
  // In the Marlett symbol font the letter r is drawn as the close cross.
  CFont marlett;
  marlett.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Marlett");
  CFont* oldFont = mem.SelectObject(&marlett);
  mem.SetBkMode(TRANSPARENT);
  mem.SetTextColor(m_rcClose.PtInRect(cursor) ? RGB(255, 70, 69) : SkinOne(5));
  CRect close = m_rcClose;
  mem.DrawText(u"r", 1, &close, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  mem.SelectObject(oldFont);
  // body
  mem.FillSolidRect(client.left + 1, client.top + kBand, client.Width() - 2, client.Height() - kBand - 1, FaceColor(0));
  {
    // The inner block destroys the GDI+ Graphics before plain GDI drawing goes on with the same
    // DC.
    Gdiplus::Graphics g(mem.GetSafeHdc());
    CRect clip;
    dc.GetClipBox(&clip);
    for (auto& [id, button] : m_mapButtons) {
      if (!button.GetCreate()) continue;
      CRect inter;
      // An empty clip box counts as a full draw. When only the close box (268,2)-(298,32) is
      // repainted, the button at (228,168)-(298,198) is skipped; the BitBlt is clipped to the same
      // area, so its pixels on the screen stay.
      if (clip.IsRectEmpty() || inter.IntersectRect(clip, button.GetRect())) button.DrawButton(&g);
    }
  }
  DrawTexts(mem);
  // border
  CPen pen(PS_SOLID, 1, FaceColor(15));
  CPen* oldPen = mem.SelectObject(&pen);
  // Without the null brush, Rectangle would fill the finished picture.
  CGdiObject* oldBrush = mem.SelectStockObject(NULL_BRUSH);
  mem.Rectangle(0, 0, client.Width(), client.Height());
  mem.SelectObject(oldPen);
  mem.SelectObject(oldBrush);
  dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

// Besides drawing, this sets m_rcContent, so the content reacts to clicks only after a draw.
void CDlgPushMessage::DrawTexts(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  Gdiplus::Graphics g(dc.GetSafeHdc());
  g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
  Gdiplus::StringFormat format;
  format.SetAlignment(Gdiplus::StringAlignmentNear);
  format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
  format.SetTrimming(Gdiplus::StringTrimmingEllipsisWord);
  const char16_t* face = gFontFactory.GetExistFontName(u"宋体");
  int sourceLeft = 8;
  if (m_pLogo) {
    const int w = static_cast<int>(m_pLogo->GetWidth()), h = static_cast<int>(m_pLogo->GetHeight());
    // Centres the logo in the band: a height of 20 gives (30 - 20) / 2 + 2 = 7 as its top, and a
    // width of 20 moves the source text to 5 + 20 + 3 = 28.
    g.DrawImage(m_pLogo, 5, (30 - h) / 2 + 2, w, h);
    sourceLeft = 5 + w + 3;
  }
  const CString source = m_Message.m_StrSource.IsEmpty() ? CString(u"消息提醒") : m_Message.m_StrSource;
  Gdiplus::Font bold(face, 10.f, Gdiplus::FontStyleBold, Gdiplus::UnitPoint);
  Gdiplus::SolidBrush sourceBrush(Plus(SkinOne(34)));
  Gdiplus::RectF sourceRect(static_cast<float>(sourceLeft), 4.f, static_cast<float>(client.right - sourceLeft), 30.f);
  g.DrawString(source.GetString(), source.GetLength(), &bold, sourceRect, &format, &sourceBrush);
  if (!m_Message.m_StrTitle.IsEmpty()) {
    Gdiplus::Font title(face, 10.5f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    Gdiplus::StringFormat centred;
    centred.SetAlignment(Gdiplus::StringAlignmentCenter);
    centred.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    centred.SetTrimming(Gdiplus::StringTrimmingEllipsisWord);
    Gdiplus::SolidBrush brush(Plus(FaceColor(45)));
    Gdiplus::RectF r(16.f, 35.f, static_cast<float>(client.Width() - 32), 32.f);
    g.DrawString(m_Message.m_StrTitle.GetString(), m_Message.m_StrTitle.GetLength(), &title, r, &centred, &brush);
  }
  // Emptied first so that a message without content keeps no click area from the one before.
  m_rcContent.SetRectEmpty();
  if (!m_Message.m_StrContent.IsEmpty()) {
    Gdiplus::Font content(face, 10.f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    Gdiplus::RectF measured;
    g.MeasureString(m_Message.m_StrContent.GetString(), m_Message.m_StrContent.GetLength(), &content,
                    Gdiplus::PointF(0, 0), &measured);
    const int line = std::max(1, client.Width() - 16);
    // Estimates the wrapped lines from the unwrapped width, rounding up. With a client width of
    // 300 a line is 284, so a text 600 wide gives (600 + 283) / 284 = 3 lines.
    const int lines = std::max(1, (static_cast<int>(measured.Width) + line - 1) / line);
    m_rcContent.SetRect(16, 70, client.Width(), 70 + lines * static_cast<int>(measured.Height + 0.5f));
    Gdiplus::StringFormat top;
    top.SetAlignment(Gdiplus::StringAlignmentCenter);
    top.SetLineAlignment(Gdiplus::StringAlignmentNear);
    Gdiplus::SolidBrush brush(Plus(FaceColor(1)));
    // The text area stops 32 above the bottom: in a client 200 high it runs from 70 to 168, where
    // the button row begins.
    Gdiplus::RectF r(static_cast<float>(client.left + 16), 70.f, static_cast<float>(client.Width() - 32),
                     static_cast<float>(client.bottom - 32 - 70));
    g.DrawString(m_Message.m_StrContent.GetString(), m_Message.m_StrContent.GetLength(), &content, r, &top, &brush);
  }
}

// Returns -1 when no shown button is under the point; callers must check that before indexing the
// map, as operator[] would insert an entry.
int CDlgPushMessage::ButtonAt(CPoint pt) const {
  for (const auto& [id, button] : m_mapButtons)
    if (button.GetCreate() && button.PtInButton(pt)) return id;
  return -1;
}

void CDlgPushMessage::OnMouseMove(UINT nFlags, CPoint point) {
  const int hit = ButtonAt(point);
  if (hit != m_iHoverButton) {
    if (m_iHoverButton != -1) m_mapButtons[m_iHoverButton].MouseLeave();
    if (hit != -1) m_mapButtons[hit].MouseHover();
    m_iHoverButton = hit;
  }
  InvalidateRect(&m_rcClose);
  // TrackMouseEvent reports a single leave and then has to be requested again, so OnMouseLeave
  // clears m_bTracking.
  if (!m_bTracking) {
    TRACKMOUSEEVENT t{};
    t.cbSize = sizeof(t);
    t.dwFlags = TME_LEAVE;
    t.hwndTrack = m_hWnd;
    m_bTracking = ::TrackMouseEvent(&t) != FALSE;
  }
  // Stopped only when tracking works, because WM_MOUSELEAVE is what starts the timer again;
  // otherwise the pop-up would never hide by itself.
  if (m_bTracking) KillTimer(kHideTimer);  // it stays while the mouse is on it
  CDialog::OnMouseMove(nFlags, point);
}

LRESULT CDlgPushMessage::OnMouseLeave(WPARAM, LPARAM) {
  m_bTracking = false;
  SetTimer(kHideTimer, kHideAfter, nullptr);
  if (m_iHoverButton != -1) m_mapButtons[m_iHoverButton].MouseLeave();
  m_iHoverButton = -1;
  InvalidateRect(&m_rcClose);
  return 0;
}

void CDlgPushMessage::OnLButtonDown(UINT nFlags, CPoint point) {
  const int hit = ButtonAt(point);
  if (hit != -1) m_mapButtons[hit].LButtonDown();
  // Posted, not sent, so the window is hidden after this handler has returned.
  if (m_rcClose.PtInRect(point)) PostMessage(WM_COMMAND, kIdClose, 0);
  CDialog::OnLButtonDown(nFlags, point);
}

void CDlgPushMessage::OnLButtonUp(UINT nFlags, CPoint point) {
  if (!m_rcContent.IsRectEmpty() && m_rcContent.PtInRect(point)) PostMessage(WM_COMMAND, kIdContent, 0);
  const int hit = ButtonAt(point);
  if (hit != -1) m_mapButtons[hit].LButtonUp();  // a pressed button posts its id
  CDialog::OnLButtonUp(nFlags, point);
}

// The extra data is Base64 of a JSON object whose member "c" is the code. Empty, undecodable or
// malformed input gives an empty string, which callers take as nothing to open.
CString CDlgPushMessage::TargetCode(const std::string& strExtra) {
  if (strExtra.empty()) return CString();
  // Base64 decodes to at most three quarters of its length, so the zero-filled buffer always keeps
  // a terminator for the std::string built from it: 8 characters give at most 6 bytes in a buffer
  // of 17.
  std::vector<unsigned char> decoded(strExtra.size() * 2 + 1, 0);
  if (Base64Decode(decoded.data(), strExtra.c_str(), static_cast<int>(strExtra.size())) < 0) return CString();
  try {
    const Json::Value root = JsonParseOrThrow(std::string(reinterpret_cast<const char*>(decoded.data())));
    return JsonGetWString(root, "c");
  } catch (const std::exception&) {
    return CString();  // malformed: nothing opens
  }
}

void CDlgPushMessage::OpenStockModelTarget() {
  const int t = m_Message.m_iTypeCode;
  if (t != 5 && t != 7 && t != 30) return;
  const CString code = TargetCode(m_Message.m_strExtra);
  if (code.IsEmpty() || !AfxGetMainWnd()) return;
  // Without a registered hook nothing opens.
  if (auto open = GetSelectionHooks().pfnStockModel) open(code);
}

void CDlgPushMessage::OpenStrategyTarget() {
  const int t = m_Message.m_iTypeCode;
  if (t != 4 && t != 6) return;
  const CString code = TargetCode(m_Message.m_strExtra);
  if (code.IsEmpty()) return;
  if (CMainFrame* frame = CMainFrame::GetInstance()) frame->OpenStrategyPage(code);
}

// The type code decides before the link does: a message of type 5 goes by the code in its extra
// data even if it has a link, and the link is used only for types not listed here.
void CDlgPushMessage::Open() {
  CWnd* main = AfxGetMainWnd();
  if (main && main->IsIconic()) {
    main->ShowWindow(SW_RESTORE);
    main->SetForegroundWindow();
  }
  switch (m_Message.m_iTypeCode) {
    case 5:
    case 7:
    case 30: OpenStockModelTarget(); break;
    case 4:
    case 6: OpenStrategyTarget(); break;
    default:
      // a pushed address opens only when it is a trusted one (the frame checks)
      if (!m_Message.m_StrLink.IsEmpty())
        if (CMainFrame* frame = CMainFrame::GetInstance()) frame->ShowWebDialog(m_Message.m_StrLink, 1000, 750);
      break;
  }
}

// Without a main window the command only goes on to the base class and the pop-up stays. Otherwise
// the timer is stopped with the hiding, so the slide-out does not run later on a hidden window,
// and the dialog is kept for the next message.
BOOL CDlgPushMessage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if ((id == kIdClose || id == kIdView || id == kIdContent) && AfxGetMainWnd()) {
    if (id != kIdClose) Open();
    KillTimer(kHideTimer);
    ShowWindow(SW_HIDE);
  }
  return CDialog::OnCommand(wParam, lParam);
}
