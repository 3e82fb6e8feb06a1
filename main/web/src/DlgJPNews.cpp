/*
 * Shows web pages in a tabbed window with a self-drawn caption, one child window per address.
 * OpenPage adds or selects a tab; a selection notice reaches OnTabChanged through OnNotify, which
 * makes the page when first needed and hides the others. The address is both the tab's value and
 * the key in m_pages, and OnTabDeleted uses it to find pages whose tab is gone. LayoutFrame sets
 * the rectangles that drawing and hit testing of the caption buttons share. GetShared and
 * DestroyShared manage a single shared dialog, which closing merely hides.
 */
#include "DlgJPNews.h"

#include <algorithm>

#include "PathFactory.h"
#include "SkinManager.h"

// ---- the page window ----

BEGIN_MESSAGE_MAP(CWndJPNews, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CWndJPNews::Make(CWnd* pParent, const CRect& rc, UINT nId) {
  // A null class name makes MFC use its default window class. WS_CLIPCHILDREN keeps this window
  // from painting over the browser inside it.
  return Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc, pParent, nId);
}

int CWndJPNews::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  CRect rc;
  GetClientRect(&rc);
  m_wndCef.SetBackColor(Gdiplus::Color(static_cast<Gdiplus::ARGB>(RGB(40, 34, 35))));
  // a host window of the registry: bridge replies find the page
  m_wndCef.CreateCefWnd(1, this, rc, m_StrUrl);
  return 0;
}

void CWndJPNews::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // The check covers a size message that arrives while there is no browser window.
  if (m_wndCef.m_hWnd) m_wndCef.MoveWindow(0, 0, cx, cy);
}

// ---- the dialog ----

BEGIN_MESSAGE_MAP(CDlgJPNews, CDialog)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_CLOSE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_NCHITTEST()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

namespace {
// FromFile can return an object even when loading failed, so the status decides. A failed picture
// becomes null, which the drawing and layout code takes as missing. The caller owns the result.
Gdiplus::Image* LoadPicture(const CString& StrPath) {
  Gdiplus::Image* p = Gdiplus::Image::FromFile(StrPath.GetString());
  if (p && p->GetLastStatus() != Gdiplus::Ok) {
    delete p;
    p = nullptr;
  }
  return p;
}
// A missing picture counts as zero wide, so layout sums work without it.
int WidthOf(Gdiplus::Image* p) { return p ? static_cast<int>(p->GetWidth()) : 0; }
int HeightOf(Gdiplus::Image* p) { return p ? static_cast<int>(p->GetHeight()) : 0; }
constexpr int kCaptionHeight = 28;
}  // namespace

CDlgJPNews::CDlgJPNews(CWnd* pParent) : CDialog(IDD, pParent) {}

CDlgJPNews::~CDlgJPNews() {
  // Page windows still alive are destroyed before the map frees their objects. After DestroyShared
  // the handles are already null, since the children went with the dialog, and the check skips
  // them.
  for (auto& [url, page] : m_pages)
    if (page && page->m_hWnd) page->DestroyWindow();
  m_pages.clear();
  for (Gdiplus::Image* p : {m_pTitleBk, m_pSysMenu, m_pLogo, m_pTabOut, m_pLeft, m_pRight}) delete p;
  if (m_pTab && m_pTab->m_hWnd) m_pTab->DestroyWindow();
}

// Keeps up to seven characters, so "Headlines" becomes "Headlin...". OpenPage hands the full title
// to the tab as well.
CString CDlgJPNews::TabTitle(const CString& StrTitle) { return StrTitle.Left(7) + u"..."; }

int CDlgJPNews::OnCreate(LPCREATESTRUCT lpcs) {
  if (CDialog::OnCreate(lpcs) == -1) return -1;
  const CString image = CPathFactory::GetImagePath();
  // The pictures are loaded before the tab control and the buttons, which are given these
  // pointers. The dialog keeps ownership and deletes them in its destructor.
  m_pTitleBk = LoadPicture(CPathFactory::GetImageTabTitleBKPath());
  m_pSysMenu = LoadPicture(u"image//Tab_SysMenu.png");
  m_pLogo = LoadPicture(CPathFactory::GetImageTabLogoPath());
  m_pTabOut = LoadPicture(CPathFactory::GetImageTabOutPath());
  m_pLeft = LoadPicture(u"image//LeftScroll.png");
  m_pRight = LoadPicture(u"image//RightScroll.png");
  m_pTab = std::make_unique<CGuiTabWnd>();
  // Returning -1 from here makes the creation of the whole dialog fail.
  if (!m_pTab->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kTabId)) return -1;
  m_pTab->SetTabBkColor(RGB(50, 50, 50), RGB(30, 30, 30));
  m_pTab->SetTabTextColor(RGB(188, 188, 188), RGB(244, 144, 0));
  if (m_pTabOut) {
    m_pTab->SetPngBkGround(m_pTabOut, nullptr, 3, 0);
    m_pTab->SetLayoutStyle(CGuiTabWnd::ELSImage);
    m_pTab->SetGraphicStyle(CGuiTabWnd::EGSPng);
  } else {
    m_pTab->SetLayoutStyle(CGuiTabWnd::ELSEqual);  // plain tabs while the picture is missing
  }
  CRect none(0, 0, 0, 0);
  const COLORREF back = RGB(44, 50, 55);
  for (UINT id : {UINT(kMinId), UINT(kMaxId), UINT(kCloseId)}) {
    // Indexing creates the map entry on first use. The key equals the button's command id, which
    // lets ButtonAt return it directly.
    CNCButton& b = m_buttons[id];
    b.CreateButton(u"", &none, this, m_pSysMenu, 3, id);
    b.SetBtnBkgColor(back);
  }
  m_buttons[kLeftId].CreateButton(u"", &none, this, m_pLeft, 3, kLeftId);
  m_buttons[kRightId].CreateButton(u"", &none, this, m_pRight, 3, kRightId);
  m_buttons[kLeftId].SetBtnBkgColor(back);
  m_buttons[kRightId].SetBtnBkgColor(back);
  return 0;
}

BOOL CDlgJPNews::OnInitDialog() {
  CDialog::OnInitDialog();
  RECT wa{0, 0, 0, 0};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
  // With a work area 1920 wide the left edge is 360, which leaves 357 to the right of the 1203
  // wide window.
  const int left = (wa.right - wa.left) * 3 / 16;
  SetWindowPos(nullptr, left, 103, 1203, 741, SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

CNCButton* CDlgJPNews::GetButton(UINT nId) {
  auto it = m_buttons.find(nId);
  return it == m_buttons.end() ? nullptr : &it->second;
}

CRect CDlgJPNews::GetPageRect() const {
  CRect rc;
  if (m_hWnd) GetClientRect(&rc);
  // A client area of 1203 by 741 gives a page from (4, 28) to (1199, 737), clear of the caption
  // and the side and bottom borders.
  rc.DeflateRect(4, kCaptionHeight, 4, 4);
  return rc;
}

// The result is in client coordinates. It stays empty while there is no tab window, so no point is
// then taken as lying on the tabs.
CRect CDlgJPNews::GetTabBarRect() const {
  CRect rc;
  if (m_pTab && m_pTab->m_hWnd) {
    m_pTab->GetWindowRect(&rc);
    ScreenToClient(&rc);
  }
  return rc;
}

int CDlgJPNews::FindTab(const CString& StrUrl) const {
  if (!m_pTab) return -1;
  for (int i = 0; i < m_pTab->GetCount(); ++i)
    if (m_pTab->GetTabsValue(i) == StrUrl) return i;
  return -1;
}

CWndJPNews* CDlgJPNews::GetPage(const CString& StrUrl) const {
  auto it = m_pages.find(StrUrl);
  return it == m_pages.end() ? nullptr : it->second.get();
}

void CDlgJPNews::LayoutFrame(int cx, int cy) {
  // The caption grows with a title picture taller than 28 but never gets lower than that.
  const int capH = std::max(HeightOf(m_pTitleBk), kCaptionHeight);
  if (IsIconic()) {
    m_rcCaption.SetRect(0, 0, cx, cy);
    // An iconic window is all caption; DrawFrame skips the emptied borders.
    m_rcLeftBorder.SetRectEmpty();
    m_rcRightBorder.SetRectEmpty();
    m_rcBottomBorder.SetRectEmpty();
  } else {
    m_rcCaption.SetRect(0, 0, cx, capH);
    m_rcLeftBorder.SetRect(0, capH, 4, cy);
    m_rcRightBorder.SetRect(cx - 4, capH, cx, cy);
    m_rcBottomBorder.SetRect(0, cy - 4, cx, cy);
  }
  // The three buttons are 29 wide and sit against the right edge: at cx = 1203 close spans 1174 to
  // 1203, max 1145 to 1174 and min 1116 to 1145.
  CRect close(cx - 29, 0, cx, 26), max(cx - 58, 0, cx - 29, 26), min(cx - 87, 0, cx - 58, 26);
  m_buttons[kCloseId].SetRect(&close);
  m_buttons[kMaxId].SetRect(&max);
  m_buttons[kMinId].SetRect(&min);
  const int L = WidthOf(m_pLogo);
  // The arrows fill the 48 pixels after L + 24, and RecalcTabLayout starts the tabs at L + 72 when
  // they are in use.
  CRect left(L + 24, 2, L + 48, 26), right(L + 48, 2, L + 72, 26);
  m_buttons[kLeftId].SetRect(&left);
  m_buttons[kRightId].SetRect(&right);
}

void CDlgJPNews::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  // This must be up to date before RecalcTabLayout, which compares it with the tab count. The
  // division drops a tab that would fit just in part.
  m_iVisibleTabs = (cx - (WidthOf(m_pLogo) + 154)) / kTabWidth;
  RecalcTabLayout();
  LayoutFrame(cx, cy);
  const CRect page = GetPageRect();
  // Hidden pages are resized too, so OnTabChanged can show one later without moving it.
  for (auto& [url, w] : m_pages)
    if (w && w->m_hWnd) w->MoveWindow(&page);
  Invalidate(FALSE);
}

// Places the tab bar and chooses which tabs it shows. If all fit, the range covers them all;
// otherwise it starts at the current tab, but no later than the last full group. With V = 5 and 8
// tabs, shown is 4: current tab 2 gives the range (2, 6), and current tab 6 gives (4, 8). Call it
// after a change of the tab count, the current tab or the width.
void CDlgJPNews::RecalcTabLayout() {
  if (!m_pTab || !m_pTab->m_hWnd || !m_hWnd) return;
  const int count = m_pTab->GetCount(), cur = m_pTab->GetCurtab(), V = m_iVisibleTabs;
  CRect client;
  GetClientRect(&client);
  const int L = WidthOf(m_pLogo);
  int left = client.left + L + 24, shown = count;
  m_bScroll = V < count;
  if (m_bScroll) {
    shown = std::max(0, V - 1);
    left = client.left + L + 72;
    int first = std::max(0, count - shown);
    if (cur + shown <= count) first = std::max(0, cur);
    first = std::min(first, std::max(0, count - shown));
    m_pTab->SetShowBeginIndex(first, first + shown);
  } else {
    m_pTab->SetShowBeginIndex(0, count);
  }
  m_pTab->SetALingTabs(CGuiTabWnd::ALN_TOP);
  // The bar ends up 24 to 26 high, whatever height the control asks for.
  const int h = std::min(m_pTab->GetFitHorW(), kCaptionHeight - 2);
  m_pTab->MoveWindow(left, 2, kTabWidth * shown, std::max(h, 24));
  SetScrollButtons();
}

void CDlgJPNews::SetScrollButtons() {
  CNCButton& l = m_buttons[kLeftId];
  CNCButton& r = m_buttons[kRightId];
  // Without scrolling the arrows are neither drawn nor hit, so their state can stay as it is.
  if (!m_bScroll || !m_pTab) return;
  const int cur = m_pTab->GetCurtab(), count = m_pTab->GetCount();
  l.EnableButton(cur > 0, FALSE);
  r.EnableButton(cur < count - 1, FALSE);
}

void CDlgJPNews::OpenPage(const CString& StrTitle, const CString& StrUrl) {
  if (!m_pTab) return;
  // the address keys a tab: two items with the same title keep their own pages
  int i = FindTab(StrUrl);
  if (i < 0) {
    const CString title = TabTitle(StrTitle);
    m_pTab->Addtab(title, title, title, StrTitle, StrUrl);
    // Addtab puts the new tab last, which makes its index the count less one.
    i = m_pTab->GetCount() - 1;
  }
  m_pTab->SetCurtab(i);
  // Comes after SetCurtab, because the visible range depends on the current tab.
  RecalcTabLayout();
  ShowAndRestore(true);
}

void CDlgJPNews::ShowAndRestore(bool bRestore) {
  if (!m_hWnd) return;
  if (!bRestore) {
    ShowWindow(SW_HIDE);
    return;
  }
  // A maximized or minimized window returns to its normal size and place.
  ShowWindow(IsZoomed() || IsIconic() ? SW_RESTORE : SW_SHOWNORMAL);
}

BOOL CDlgJPNews::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->idFrom == kTabId) {
    if (static_cast<int>(hdr->code) == kGuiTabSelChange) {
      OnTabChanged();
      *pResult = 0;
      return TRUE;
    }
    if (static_cast<int>(hdr->code) == kGuiTabDeleted) {
      OnTabDeleted();
      *pResult = 0;
      return TRUE;
    }
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

void CDlgJPNews::OnTabChanged() {
  const int cur = m_pTab->GetCurtab();
  if (cur < 0 || cur >= m_pTab->GetCount()) return;
  const CString url = m_pTab->GetTabsValue(cur);
  // Indexing adds an empty entry for a new address, which the code below either fills or removes.
  auto& page = m_pages[url];
  if (!page) {
    page = std::make_unique<CWndJPNews>(url);
    if (!page->Make(this, GetPageRect(), 15000 + static_cast<UINT>(cur))) {
      // A null entry must not stay behind: the loop below and OnTabDeleted use each page without a
      // null check. The reference page is dead after this, hence the immediate return.
      m_pages.erase(url);
      return;
    }
  }
  for (auto& [u, w] : m_pages)
    if (w->m_hWnd) w->ShowWindow(u == url ? SW_SHOW : SW_HIDE);
  SetScrollButtons();
}

void CDlgJPNews::OnTabDeleted() {
  // a page goes with its tab
  for (auto it = m_pages.begin(); it != m_pages.end();) {
    if (FindTab(it->first) < 0) {
      if (it->second->m_hWnd) it->second->DestroyWindow();
      // erase returns the next iterator; going on with the erased one would be undefined.
      it = m_pages.erase(it);
    } else {
      ++it;
    }
  }
  if (m_pTab->GetCount() > 0) {
    RecalcTabLayout();
    // The current tab may now be a different one, so its page is created or shown here.
    OnTabChanged();
  } else {
    ShowWindow(SW_HIDE);
  }
}

BOOL CDlgJPNews::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if ((id == kLeftId || id == kRightId) && m_pTab) {
    const int cur = m_pTab->GetCurtab(), count = m_pTab->GetCount(), V = m_iVisibleTabs;
    if (id == kLeftId && cur > 0) {
      if (cur + V - 2 < count) m_pTab->SetShowBeginIndex(cur - 1, cur + V - 2);
      m_pTab->SetCurtab(cur - 1);
    } else if (id == kRightId && cur < count - 1) {
      if (cur - V + 3 > 0) m_pTab->SetShowBeginIndex(cur - V + 3, cur + 2);
      m_pTab->SetCurtab(cur + 1);
    }
    // The range is worked out again from the new current tab, and this result stands. With V = 5,
    // 8 tabs and tab 4 current, the right arrow first sets (2, 6), moves to tab 5 and ends with
    // (4, 8).
    RecalcTabLayout();
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Returns 0 for no button, so no button may have that id. The arrows keep their rectangles when
// scrolling is off and have to be skipped here.
UINT CDlgJPNews::ButtonAt(CPoint pt) {
  for (auto& [id, b] : m_buttons) {
    if ((id == kLeftId || id == kRightId) && !m_bScroll) continue;
    if (b.PtInButton(pt)) return id;
  }
  return 0;
}

void CDlgJPNews::ClickButton(UINT nId) {
  switch (nId) {
    case kCloseId: SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); break;
    case kMaxId: SendMessage(WM_SYSCOMMAND, IsZoomed() ? SC_RESTORE : SC_MAXIMIZE, 0); break;
    case kMinId: {
      CRect rc;
      GetWindowRect(&rc);
      // A window less than 100 high is taken as already minimized, and the button restores it.
      if (rc.Height() < 100) {
        SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
        break;
      }
      // kept at its size, at the bottom right of its parent's client area
      if (CWnd* parent = GetParent()) {
        CRect pc;
        parent->GetClientRect(&pc);
        parent->ClientToScreen(&pc);
        // For a parent client area ending at (1920, 1000) on screen, a 1203 by 741 window moves to
        // (717, 259).
        SetWindowPos(&wndTop, pc.right - rc.Width(), pc.bottom - rc.Height(), rc.Width(), rc.Height(), 0);
      }
      break;
    }
    case kLeftId:
    // Posted, so OnCommand changes the tab after the mouse message is done.
    case kRightId: PostMessage(WM_COMMAND, nId, 0); break;
    default: break;
  }
}

LRESULT CDlgJPNews::OnNcHitTest(CPoint pt) {
  CPoint c = pt;
  ScreenToClient(&c);
  // Buttons are tested before the caption they lie on. As HTCAPTION, a press there would start a
  // window drag and the client mouse handlers would not see it.
  if (ButtonAt(c)) return HTCLIENT;
  if (m_rcCaption.PtInRect(c) && !GetTabBarRect().PtInRect(c)) return HTCAPTION;
  return CDialog::OnNcHitTest(pt);
}

void CDlgJPNews::OnLButtonDown(UINT nFlags, CPoint pt) {
  if (const UINT id = ButtonAt(pt)) m_buttons[id].LButtonDown(FALSE);
  CDialog::OnLButtonDown(nFlags, pt);
}

void CDlgJPNews::OnLButtonUp(UINT nFlags, CPoint pt) {
  if (const UINT id = ButtonAt(pt)) {
    // The button's look is reset before the action, which may hide or resize the window.
    m_buttons[id].MouseLeave(FALSE);
    ClickButton(id);
    return;
  }
  CDialog::OnLButtonUp(nFlags, pt);
}

void CDlgJPNews::OnLButtonDblClk(UINT nFlags, CPoint pt) {
  if (pt.y < kCaptionHeight && !ButtonAt(pt)) SendMessage(WM_SYSCOMMAND, IsZoomed() ? SC_RESTORE : SC_MAXIMIZE, 0);
}

void CDlgJPNews::OnMouseMove(UINT nFlags, CPoint pt) {
  const int id = static_cast<int>(ButtonAt(pt));
  if (id != m_iHoverId) {
    // The old button loses its hover look before the new one gets it; an id of 0 or -1 stands for
    // no button.
    if (m_iHoverId > 0) m_buttons[static_cast<UINT>(m_iHoverId)].MouseLeave(FALSE);
    if (id > 0) m_buttons[static_cast<UINT>(id)].MouseHover(FALSE);
    m_iHoverId = id > 0 ? id : -1;
    InvalidateRect(&m_rcCaption, FALSE);
  }
  CDialog::OnMouseMove(nFlags, pt);
}

void CDlgJPNews::OnGetMinMaxInfo(MINMAXINFO* pMMI) {
  CDialog::OnGetMinMaxInfo(pMMI);
  const int frame = ::GetSystemMetrics(SM_CXFRAME), border = ::GetSystemMetrics(SM_CXBORDER);
  // Only the maximized height changes: 1048 with a frame of 4 and a border of 1 gives 1042.
  pMMI->ptMaxSize.y = ::GetSystemMetrics(SM_CYMAXIMIZED) - 2 * (frame - border);
}

// Hiding keeps the tabs and their pages for the next OpenPage.
void CDlgJPNews::OnClose() { ShowWindow(SW_HIDE); }

BOOL CDlgJPNews::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    // TRUE ends the handling here, so the base dialog does not also turn Escape into a cancel.
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CDlgJPNews::DrawFrame(CDC& dc) {
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&m_rcCaption, RGB(44, 50, 55));
  Gdiplus::Graphics g(dc.GetSafeHdc());
  if (m_pTitleBk) {
    const int w = WidthOf(m_pTitleBk), h = HeightOf(m_pTitleBk);
    // The source leaves out one pixel column at either side of the picture and is stretched to the
    // window's width. The lower limit of 1 keeps the source width positive for a very narrow
    // picture.
    g.DrawImage(m_pTitleBk, Gdiplus::Rect(0, 0, rc.Width(), h), 1, 0, std::max(1, w - 2), h, Gdiplus::UnitPixel);
  }
  if (m_pLogo) g.DrawImage(m_pLogo, Gdiplus::Rect(5, 0, WidthOf(m_pLogo), m_rcCaption.Height()));
  unsigned long line = RGB(60, 60, 60);
  CSkinManager::Ins().GetOneColor(10, line);
  for (const CRect* b : {&m_rcLeftBorder, &m_rcRightBorder, &m_rcBottomBorder})
    if (!b->IsRectEmpty()) dc.FillSolidRect(b, line);
  if (m_pSysMenu) {
    m_buttons[kMinId].DrawSysButton(&g, 1);
    m_buttons[kMaxId].DrawSysButton(&g, IsZoomed() ? 3 : 2);
    m_buttons[kCloseId].DrawSysButton(&g, 4);
  } else {
    // the caption glyphs while the button strip is missing
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(201, 208, 214));
    const std::pair<UINT, const char16_t*> glyphs[] = {{kMinId, u"\u2014"}, {kMaxId, u"\u25A1"}, {kCloseId, u"\u2715"}};
    for (const auto& [id, text] : glyphs) {
      CRect r = m_buttons[id].GetRect();
      dc.DrawText(text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  }
  if (m_bScroll) {
    m_buttons[kLeftId].DrawButton(&g);
    m_buttons[kRightId].DrawButton(&g);
  }
}

void CDlgJPNews::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  // The frame is built in a memory bitmap and copied in one step, so half-drawn stages never show
  // on screen.
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
  CBitmap* old = mem.SelectObject(&bmp);
  mem.FillSolidRect(&rc, RGB(40, 34, 35));
  DrawFrame(mem);
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  // The old bitmap goes back first, because GDI can't properly delete one that is still selected
  // into a device context.
  mem.SelectObject(old);
}

namespace {
std::unique_ptr<CDlgJPNews>& SharedJP() {
  static std::unique_ptr<CDlgJPNews> s;
  return s;
}
}  // namespace

CDlgJPNews* CDlgJPNews::GetShared(bool bCreate) {
  auto& s = SharedJP();
  // An object can outlive its window, for example when the parent is destroyed; it is dropped here
  // so that a new dialog can be made. The result is null if none exists and bCreate is false, or
  // if Create fails.
  if (s && !s->m_hWnd) s.reset();
  if (!s && bCreate) {
    s = std::make_unique<CDlgJPNews>(AfxGetMainWnd());
    if (!s->Create(IDD, AfxGetMainWnd())) s.reset();
  }
  return s.get();
}

void CDlgJPNews::DestroyShared() {
  auto& s = SharedJP();
  // The window is destroyed while the object is still whole, so its message handlers can run.
  if (s && s->m_hWnd) s->DestroyWindow();
  s.reset();
}
