/*
 * Shows two advertisement windows: a board at the lower right of its parent with a picture or a
 * web page, which closes itself by timer, and an analyst pop-up placed over a K-line chart. For
 * the pop-up, news titles holding the configured marker reach SetNews, which draws the headline on
 * the picture and asks the chart to show it; Place then positions it once news, chart and picture
 * are ready. A click requests the news text, and OnNewsContent opens the answer as a page. The
 * last shown news id is kept in the system configuration.
 */
#include "DlgAdvertise.h"

#include "AbsCenterManager.h"
#include "IoViewChart.h"
#include "MainFrm.h"
#include "MmiNewsBase.h"
#include "MessageBoxFront.h"
#include "PathFactory.h"
#include "QintorApp.h"
#include "QintorDoc.h"
#include "SysConfig.h"
#include "WebDialogs.h"
#include "WebLink.h"

namespace {
bool IsWebText(const CString& s) { return s.Left(4).CompareNoCase(u"www.") == 0 || s.Left(4).CompareNoCase(u"http") == 0; }
}  // namespace

// ---- the home board ----

BEGIN_MESSAGE_MAP(CDlgAdversitingBoard, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CDlgAdversitingBoard::CDlgAdversitingBoard(CWnd* pParent) : CDialog(IDD, pParent) {
  m_pCloseImage = Gdiplus::Image::FromFile(u"image//table_close.png");
  // FromFile can return an object for a file it could not read, so the status decides. The pointer
  // is null from then on, and OnSize tests for that.
  if (m_pCloseImage && m_pCloseImage->GetLastStatus() != Gdiplus::Ok) {
    delete m_pCloseImage;
    m_pCloseImage = nullptr;
  }
}

// Both images are raw pointers owned by the board; either may be null, which delete accepts.
CDlgAdversitingBoard::~CDlgAdversitingBoard() {
  m_pCef.reset();
  delete m_pImage;
  delete m_pCloseImage;
}

BOOL CDlgAdversitingBoard::OnInitDialog() {
  CDialog::OnInitDialog();
  // Without caption and edges the client area equals the window. GetInnerRect works on the client
  // area and Reposition on the window's size, so their margins agree only because of this.
  ModifyStyle(WS_CAPTION | DS_MODALFRAME, 0);
  ModifyStyleEx(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE, 0);
  CRect none(0, 0, 0, 0);
  // Created with an empty rectangle; OnSize puts the button in its place once the window has a
  // width.
  m_btnClose.CreateButton(u"", &none, this, m_pCloseImage, 3, kCloseId);
  return TRUE;
}

// m_rcInner is not a rectangle here but four margins, taken off the sides of the client area.
CRect CDlgAdversitingBoard::GetInnerRect() const {
  CRect rc;
  if (m_hWnd) GetClientRect(&rc);
  rc.DeflateRect(m_rcInner.left, m_rcInner.top, m_rcInner.right, m_rcInner.bottom);
  return rc;
}

// An unreadable file does not replace a picture loaded earlier; the board is hidden only when it
// has none at all.
void CDlgAdversitingBoard::ShowPicture(const CString& StrPath, const CString& StrLink) {
  m_iMode = 1;
  auto* image = Gdiplus::Image::FromFile(StrPath.GetString());
  if (image && image->GetLastStatus() == Gdiplus::Ok) {
    delete m_pImage;
    m_pImage = image;
    m_iContentWidth = static_cast<int>(image->GetWidth());
    m_iContentHeight = static_cast<int>(image->GetHeight());
  } else {
    delete image;
  }
  // a picture not there (not downloaded yet, or unreadable): nothing to show,
  // not an empty box over the frame
  if (!m_pImage) {
    ShowWindow(SW_HIDE);
    return;
  }
  m_StrLink = StrLink;
  // The order matters: Reposition does nothing while the window is hidden, and DrawLayered makes
  // its bitmap in the size Reposition has set.
  ShowWindow(SW_SHOWNORMAL);
  Reposition();
  // Setting a running timer again restarts it, so each new picture gets the full time.
  SetTimer(kCloseTimerId, kCloseAfter, nullptr);
  DrawLayered();
}

void CDlgAdversitingBoard::ShowPage(const CString& StrUrl, int iWidth, int iHeight) {
  m_iMode = 2;
  m_iContentWidth = iWidth;
  m_iContentHeight = iHeight;
  m_StrLink = StrUrl;
  ShowWindow(SW_SHOWNORMAL);
  Reposition();
  // An existing browser window is reused for the next address; only a missing or destroyed one is
  // made anew.
  if (m_pCef && m_pCef->m_hWnd) {
    m_pCef->LoadUrl(StrUrl);
  } else {
    m_pCef = std::make_unique<CWndCef>();
    m_pCef->CreateCefWnd(kBrowserId, this,
                         CRect(CPoint(m_rcInner.left, m_rcInner.top), CSize(m_iContentWidth, m_iContentHeight)),
                         StrUrl);
  }
  SetTimer(kCloseTimerId, kCloseAfter, nullptr);
}

// Works back from the parent's lower right corner. With that corner at 1000, 800, outer margins 10
// and 20, inner margins of 5 on each side and content of 200 x 100, right is 990 and bottom 780,
// left 990 - 5 - 5 - 200 = 780 and top 670. The window is then 210 x 110 and leaves exactly 200 x
// 100 inside. With a hidden or minimized parent it stays where it was.
void CDlgAdversitingBoard::Reposition() {
  if (!m_hWnd) return;
  CWnd* parent = GetParent();
  if (!parent || !parent->m_hWnd || !parent->IsWindowVisible() || parent->IsIconic()) return;
  if (!IsWindowVisible() || IsIconic()) return;
  CRect rc;
  parent->GetWindowRect(&rc);
  const int right = rc.right - m_rcOuter.right, bottom = rc.bottom - m_rcOuter.bottom;
  const int left = right - m_rcInner.left - m_rcInner.right - m_iContentWidth;
  const int top = bottom - m_rcInner.top - m_rcInner.bottom - m_iContentHeight;
  SetWindowPos(nullptr, left, top, right - left, bottom - top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgAdversitingBoard::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  if (cx <= 0 || !m_pCloseImage) return;
  // The button takes a third of the image's height. An image of 16 x 48 on a board 210 wide gives
  // the rectangle 194..210 by 0..16.
  const int w = static_cast<int>(m_pCloseImage->GetWidth()), h = static_cast<int>(m_pCloseImage->GetHeight()) / 3;
  CRect r(cx - w, 0, cx, h);
  m_btnClose.SetRect(&r);
}

// Builds the whole window as a 32-bit bitmap with alpha and hands it to the system, so a change in
// what the board shows appears only after another call.
void CDlgAdversitingBoard::DrawLayered() {
  if (!m_hWnd || m_iMode != 1) return;
  if (!(GetExStyle() & WS_EX_LAYERED)) ModifyStyleEx(0, WS_EX_LAYERED);
  CRect rc;
  GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = rc.Width();
  // A negative height makes the bitmap top-down, so row y begins at y * width in the fill below.
  bi.bmiHeader.biHeight = -rc.Height();
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  CClientDC screen(this);
  HBITMAP dib = ::CreateDIBSection(screen.GetSafeHdc(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib || !bits) return;
  auto* px = static_cast<uint32_t*>(bits);
  const CRect inner = GetInnerRect();
  for (int y = 0; y < rc.Height(); ++y)
    for (int x = 0; x < rc.Width(); ++x) px[y * rc.Width() + x] = inner.PtInRect(CPoint(x, y)) ? 0xFF000000u : 0u;
  CDC mem;
  mem.CreateCompatibleDC(&screen);
  HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), dib);
  {
    // The Graphics object lives only in this block, so its drawing is finished before the bitmap
    // is handed over and deselected.
    Gdiplus::Graphics g(mem.GetSafeHdc());
    m_btnClose.DrawButton(&g);
    if (m_pImage) g.DrawImage(m_pImage, Gdiplus::Rect(inner.left, inner.top, inner.Width(), inner.Height()));
  }
  CRect wr;
  GetWindowRect(&wr);
  POINT dst{wr.left, wr.top}, src{0, 0};
  SIZE size{rc.Width(), rc.Height()};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ::UpdateLayeredWindow(m_hWnd, screen.GetSafeHdc(), &dst, &size, mem.GetSafeHdc(), &src, 0, &blend, ULW_ALPHA);
  ::SelectObject(mem.GetSafeHdc(), old);
  ::DeleteObject(dib);
}

void CDlgAdversitingBoard::OnPaint() {
  // Constructed in both modes, since it validates the window; otherwise WM_PAINT would keep coming
  // back.
  CPaintDC dc(this);
  if (m_iMode == 1) {
    DrawLayered();
    return;
  }
  Gdiplus::Graphics g(dc.GetSafeHdc());
  m_btnClose.DrawButton(&g);
}

void CDlgAdversitingBoard::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kCloseTimerId) {
    // Windows timers repeat, so this one is stopped before the close.
    KillTimer(kCloseTimerId);
    SendMessage(WM_CLOSE);
    return;
  }
  CDialog::OnTimer(nIDEvent);
}

void CDlgAdversitingBoard::OnLButtonUp(UINT nFlags, CPoint pt) {
  if (::GetFocus() != m_hWnd) return;  // a click while another window has the focus does nothing
  if (m_btnClose.PtInButton(pt)) {
    SendMessage(WM_CLOSE);
    return;
  }
  // Only the picture opens its link by a click here; in page mode the browser has its own mouse
  // input.
  if (m_iMode != 1 || !GetInnerRect().PtInRect(pt)) return;
  // 0 opens the link outside, through s_pfnOpen when set and else OpenWebAddress; 1 opens it in a
  // page of the frame. Any other value opens nothing, and the board closes in every case.
  const int mode = CSysConfig::Instance()->m_iAdvOpenMode;
  if (mode == 0) {
    (s_pfnOpen ? s_pfnOpen : &OpenWebAddress)(m_StrLink);
  } else if (mode == 1) {
    if (CMainFrame* frame = CMainFrame::GetInstance()) frame->ShowUrlInPage(u"广告", m_StrLink, true);
  }
  SendMessage(WM_CLOSE);
}

// ---- the analyst pop-up ----

BEGIN_MESSAGE_MAP(CDlgAdvertise, CDialogEx)
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_LBUTTONUP()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgAdvertise::CDlgAdvertise() : CDialogEx(IDD, nullptr) {}
CDlgAdvertise::~CDlgAdvertise() = default;

BOOL CDlgAdvertise::OnInitDialog() {
  CDialogEx::OnInitDialog();
  m_StrHeadline = u"分析师";
  // OnDestroy releases the picture, so a window created again loads it anew.
  if (!m_pImage) {
    m_StrPicture = CPathFactory::GetImageKLinePath();
    // Leaving here keeps m_bInit false and starts no timer; Place then refuses.
    if (::GetFileAttributesW(m_StrPicture.GetString()) == INVALID_FILE_ATTRIBUTES) return TRUE;  // never shown
    m_pImage = std::make_unique<ImageEx>(m_StrPicture.GetString(), FALSE);
    m_iPicWidth = static_cast<int>(m_pImage->GetWidth());
    m_iPicHeight = static_cast<int>(m_pImage->GetHeight());
    CRect at(30, 10, 0, 0);
    Gdiplus::Color black(255, 0, 0, 0);
    m_pImage->SetContentOnGif(CString(u"分析师"), at, black);
    m_pImage->InitAnimation(m_hWnd, CPoint(0, 0));
  }
  SetTimer(kWatchTimerId, 1000, nullptr);
  SetTimer(kReadyTimerId, 2000, nullptr);
  m_bInit = true;
  return TRUE;
}

// Without a picture the font is dropped, not kept for later.
void CDlgAdvertise::SetFont(const LOGFONT& lf) {
  LOGFONT copy = lf;
  if (m_pImage) m_pImage->SetFontEx(&copy);
}

void CDlgAdvertise::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  CRect rc;
  GetWindowRect(&rc);
  // The system owns the region after this call, so it must not be deleted here. It does not follow
  // the window's size and is therefore made again each time.
  SetWindowRgn(::CreateRoundRectRgn(0, 0, rc.Width(), rc.Height(), 11, 11), TRUE);
}

// The marker must have text before it: with marker "[X]", "A[X]BC" counts (found at 1) but "[X]BC"
// does not (found at 0). An empty marker matches nothing.
bool CDlgAdvertise::MarkerAfterFirst(const CString& StrTitle) const {
  const CString& marker = CSysConfig::Instance()->m_StrSpecialJiPing;
  return !marker.IsEmpty() && StrTitle.Find(marker) > 0;
}

void CDlgAdvertise::SetNews(const CString& StrTitle, int iId) {
  CSysConfig* config = CSysConfig::Instance();
  // News already shown last is not shown again.
  if (iId == config->m_iReadIndex) return;
  m_bHasNews = true;
  const int at = config->m_StrSpecialJiPing.IsEmpty() ? -1 : StrTitle.Find(config->m_StrSpecialJiPing);
  if (at < 0) return;
  // With marker "[X]" and title "A[X]BC" the marker is at 1 and 3 long, so the headline is the
  // text from 4 on, "BC".
  m_StrHeadline = StrTitle.Mid(at + config->m_StrSpecialJiPing.GetLength());
  m_StrCurrentTitle = StrTitle;
  m_iCurrentId = iId;
  if (m_pImage) {
    CRect box(22, 10, m_iPicWidth - 22, 30);
    Gdiplus::Color black(255, 0, 0, 0);
    // Only 18 characters are drawn; m_StrHeadline keeps the whole text.
    m_pImage->SetContentOnGif(m_StrHeadline.Left(18), box, black);
  }
  // Place refuses while this flag is set, so it is cleared before the chart is asked to show the
  // pop-up.
  m_bUserHidden = false;
  if (m_pChart) m_pChart->ShowAdvertiseDlg();
  config->m_iReadIndex = iId;
}

// Only the first title with the marker counts; if that one was already shown, later ones are not
// tried.
void CDlgAdvertise::OnNewsList(const CArray<T_NewsInfo, const T_NewsInfo&>& aNews) {
  for (INT_PTR i = 0; i < aNews.GetSize(); ++i)
    if (MarkerAfterFirst(aNews[i].m_StrTitle)) {
      SetNews(aNews[i].m_StrTitle, aNews[i].m_iIndexId);
      return;
    }
}

void CDlgAdvertise::OnNewsPush(const T_NewsInfo& News) {
  if (MarkerAfterFirst(News.m_StrTitle)) SetNews(News.m_StrTitle, News.m_iIndexId);
}

// False leaves the window unmoved. The conditions come about in no fixed order, so each event that
// fulfils one asks again.
bool CDlgAdvertise::Place() {
  if (!m_pChart || !m_bHasNews || !m_bChartReady) return false;
  if (m_bUserHidden || !m_bInit) return false;
  CRect rc;
  if (!m_pChart->GetAdvertiseRect(m_iPicWidth, m_iPicHeight, rc)) return false;
  MoveWindow(&rc);
  // Shortens the check from OnInitDialog's one second to 100 ms, and starts it again after OnTimer
  // has stopped it.
  SetTimer(kWatchTimerId, 100, nullptr);
  return true;
}

void CDlgAdvertise::RestartReadyCheck() {
  if (m_hWnd) SetTimer(kReadyTimerId, 2000, nullptr);
}

void CDlgAdvertise::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kWatchTimerId) {
    if (!m_pChart) return;
    CMainFrame* frame = CMainFrame::GetInstance();
    CWnd* chartFrame = m_pChart->m_hWnd ? m_pChart->GetParentFrame() : nullptr;
    // The pop-up is created without a parent and so does not vanish with its chart; it is hidden
    // here as soon as the chart's frame is not the active MDI child.
    const bool shown = m_pChart->m_hWnd && m_pChart->IsWindowVisible() && frame && chartFrame &&
                       frame->MDIGetActive() == chartFrame;
    if (!shown) {
      m_pChart->HideAdvertiseDlg();
      KillTimer(kWatchTimerId);
    }
    return;
  }
  if (nIDEvent == kReadyTimerId) {
    if (m_pChart && m_pChart->IsAdvertiseReady()) {
      // Set before the chart is asked to show the pop-up, because Place requires it.
      m_bChartReady = true;
      m_pChart->ShowAdvertiseDlg();
      KillTimer(kReadyTimerId);
    }
    return;
  }
  CDialogEx::OnTimer(nIDEvent);
}

void CDlgAdvertise::OnClicked() {
  // The default text from OnInitDialog means no news has arrived, so there is nothing to open.
  if (m_StrHeadline != u"分析师") {
    // Set before the request goes out, so that an answer arriving during the call is already
    // accepted.
    m_bOpenPending = true;
    CQintorDoc* doc = GetAppDocument();
    CAbsCenterManager* center = doc ? doc->m_pAbsCenterManager : nullptr;
    if (!center) {
      m_bOpenPending = false;
    } else if (m_iCurrentId >= 0) {
      CMmiNewsReqNewsContent req;
      req.m_iInfoIndex = m_iCurrentId;
      center->RequestNews(&req, -1);
    }
    // Keeps Place from bringing the window back until SetNews takes another item.
    m_bUserHidden = true;
    ShowWindow(SW_HIDE);
  }
  CSysConfig::Instance()->Save();
}

void CDlgAdvertise::OnLButtonUp(UINT nFlags, CPoint pt) {
  OnClicked();
  CDialogEx::OnLButtonUp(nFlags, pt);
}

void CDlgAdvertise::OnNewsContent(int iNewsId, const CString& StrContent) {
  // Answers nobody clicked for, and those to an earlier item, are ignored.
  if (!m_bOpenPending || iNewsId != m_iCurrentId) return;
  if (StrContent.IsEmpty()) {
    LgPromptBox(u"抱歉，您访问的页面已经失效。", MB_OK);
    m_bOpenPending = false;
    return;
  }
  if (!IsWebText(StrContent)) return;
  // Cleared before DoModal, whose message loop could deliver the same answer again and open a
  // second dialog.
  m_bOpenPending = false;
  CDlgTodayCommentIE dlg;
  dlg.SetTexts(u"实时解盘", StrContent);
  dlg.SetModalBackColor(Gdiplus::Color(static_cast<Gdiplus::ARGB>(0x28241E)));
  dlg.DoModal();
}

void CDlgAdvertise::OnDestroy() {
  KillTimer(kWatchTimerId);
  KillTimer(kReadyTimerId);
  // The animation was given this window's handle, so the picture goes while the window still
  // exists.
  m_pImage.reset();
  // Writes out the configuration, with the read id that SetNews changed only in memory.
  CSysConfig::Instance()->Save();
  CDialogEx::OnDestroy();
}
