// The MDI frame with three children on real windows: activation order with
// both windows, Ctrl+F6 cycling, maximising into the frame's menu bar and
// back, the window menu, closing the active child, the frame destroyed
// while its menu is open.
#include "AfxWin.h"
#include "FrameTestIds.h"
#include "FrameTestSupport.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace frametest;

namespace {

std::vector<std::string> g_log;

class CDeskMDI : public CMDIFrameWnd {
  DECLARE_DYNCREATE(CDeskMDI)
};
IMPLEMENT_DYNCREATE(CDeskMDI, CMDIFrameWnd)

class CPageChild : public CMDIChildWnd {
  DECLARE_DYNCREATE(CPageChild)

 public:
  static std::string Title(CWnd* w) {
    if (!w) return "null";
    CString t;
    w->GetWindowText(t);
    std::string s;
    for (int i = 0; i < t.GetLength(); ++i) s += static_cast<char>(t[i]);
    return s;
  }
  void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) override {
    g_log.push_back(Title(this) + (bActivate ? ":on(" : ":off(") + Title(pActivateWnd) + "," + Title(pDeactivateWnd) +
                    ")");
    CMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
  }
};
IMPLEMENT_DYNCREATE(CPageChild, CMDIChildWnd)

struct Desk {
  CFrameApp app;
  CDeskMDI* frame = nullptr;
  CPageChild* child[3] = {};
  Desk() {
    frame = new CDeskMDI;
    if (!frame->LoadFrame(IDR_DESK)) {
      frame = nullptr;
      return;
    }
    app.m_pMainWnd = frame;
    frame->SetWindowPos(nullptr, 20, 20, 720, 480, SWP_NOZORDER);
    frame->ShowWindow(SW_SHOW);
    const char16_t* names[] = {u"Alpha", u"Beta", u"Gamma"};
    for (int i = 0; i < 3; ++i) {
      child[i] = new CPageChild;
      if (!child[i]->Create(nullptr, names[i], WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                            frame))
        child[i] = nullptr;
    }
    PumpWithPreTranslate();
  }
  ~Desk() {
    app.m_pMainWnd = nullptr;
    if (frame && ::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
  }
  std::string Active() { return CPageChild::Title(frame->MDIGetActive()); }
};

std::vector<std::string> MenuTexts(HMENU m) {
  std::vector<std::string> out;
  for (int i = 0; i < ::GetMenuItemCount(m); ++i) {
    WCHAR buf[64] = {0};
    ::GetMenuStringW(m, static_cast<UINT>(i), buf, 64, MF_BYPOSITION);
    std::string s;
    for (WCHAR* p = buf; *p; ++p) s += static_cast<char>(*p);
    if (::GetMenuState(m, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) s += "*";
    out.push_back(s);
  }
  return out;
}

}  // namespace

TEST(MDIFrame, ActivationTellsBothChildrenWithBothWindowsInOrder) {
  Desk d;
  ASSERT_NE(d.frame, nullptr);
  for (auto* c : d.child) ASSERT_NE(c, nullptr);
  EXPECT_EQ(d.Active(), "Gamma");
  g_log.clear();
  d.frame->MDIActivate(d.child[0]);
  EXPECT_EQ(g_log, (std::vector<std::string>{"Gamma:off(Alpha,Gamma)", "Alpha:on(Alpha,Gamma)"}));
  EXPECT_EQ(d.Active(), "Alpha");
  EXPECT_EQ(d.child[0]->GetDlgCtrlID(), AFX_IDM_FIRST_MDICHILD);
  EXPECT_EQ(d.child[2]->GetDlgCtrlID(), AFX_IDM_FIRST_MDICHILD + 2);
}

TEST(MDIFrame, CtrlF6CyclesThroughEveryChild) {
  Desk d;
  ASSERT_NE(d.frame, nullptr);
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    PressKey(d.frame->m_hWnd, VK_F6, {VK_CONTROL});
    PumpWithPreTranslate();
    seen.push_back(d.Active());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Beta", "Alpha", "Gamma"}));
  // Ctrl+F4 closes the active one and the next becomes active
  HWND gamma = d.child[2]->m_hWnd;
  PressKey(d.frame->m_hWnd, VK_F4, {VK_CONTROL});
  PumpWithPreTranslate();
  EXPECT_FALSE(::IsWindow(gamma));
  EXPECT_EQ(d.Active(), "Beta");
}

TEST(MDIFrame, MaximisePutsTheChildsButtonsInTheFrameMenuAndRestoreTakesThemBack) {
  Desk d;
  ASSERT_NE(d.frame, nullptr);
  HMENU bar = ::GetMenu(d.frame->m_hWnd);
  int plain = ::GetMenuItemCount(bar);
  d.frame->MDIMaximize(d.child[1]);
  PumpWithPreTranslate();
  EXPECT_EQ(d.Active(), "Beta");
  EXPECT_TRUE(d.child[1]->IsZoomed());
  ASSERT_EQ(::GetMenuItemCount(bar), plain + 4);
  EXPECT_EQ(::GetSubMenu(bar, 0), ::GetSystemMenu(d.child[1]->m_hWnd, FALSE));
  EXPECT_EQ(::GetMenuItemID(bar, plain + 1), static_cast<UINT>(SC_MINIMIZE));
  EXPECT_EQ(::GetMenuItemID(bar, plain + 2), static_cast<UINT>(SC_RESTORE));
  EXPECT_EQ(::GetMenuItemID(bar, plain + 3), static_cast<UINT>(SC_CLOSE));
  // the child's client area is the whole client window
  CRect client, inner;
  ::GetClientRect(d.frame->m_hWndMDIClient, &client);
  d.child[1]->GetClientRect(&inner);
  EXPECT_EQ(inner.Width(), client.Width());
  EXPECT_EQ(inner.Height(), client.Height());
  // another child activated takes the maximised state and the buttons
  d.frame->MDIActivate(d.child[0]);
  EXPECT_TRUE(d.child[0]->IsZoomed());
  EXPECT_FALSE(d.child[1]->IsZoomed());
  EXPECT_EQ(::GetSubMenu(bar, 0), ::GetSystemMenu(d.child[0]->m_hWnd, FALSE));
  EXPECT_EQ(::GetMenuItemCount(bar), plain + 4);
  // the restore button of the bar is a command to the frame
  d.frame->SendMessage(WM_COMMAND, SC_RESTORE);
  PumpWithPreTranslate();
  EXPECT_FALSE(d.child[0]->IsZoomed());
  EXPECT_EQ(::GetMenuItemCount(bar), plain);
}

// Children each shown maximised (pages laid one over another): the one activated after the
// frame changed its size fills the client as it is then, larger or smaller.
TEST(MDIFrame, AMaximisedChildActivatedAfterAResizeFillsTheClient) {
  Desk d;
  ASSERT_NE(d.frame, nullptr);
  for (auto* c : d.child) ASSERT_NE(c, nullptr);
  for (auto* c : d.child) c->ShowWindow(SW_SHOWMAXIMIZED);
  PumpWithPreTranslate();
  const auto fills = [&](CWnd* c) {
    CRect client, inner;
    ::GetClientRect(d.frame->m_hWndMDIClient, &client);
    c->GetClientRect(&inner);
    c->MapWindowPoints(CWnd::FromHandle(d.frame->m_hWndMDIClient), reinterpret_cast<POINT*>(&inner), 2);
    return inner == client;
  };
  for (const CSize size : {CSize(860, 600), CSize(640, 420)}) {
    SCOPED_TRACE(size.cx);
    d.frame->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
    PumpWithPreTranslate();
    for (auto* c : d.child) {
      d.frame->MDIActivate(c);
      PumpWithPreTranslate();
      ASSERT_TRUE(c->IsZoomed());
      EXPECT_TRUE(fills(c)) << CPageChild::Title(c);
    }
  }
}

TEST(MDIFrame, TheMaximisedChildsIconAndButtonsAreDrawnInTheFrameMenuBar) {
  Desk d;
  ASSERT_NE(d.frame, nullptr);
  HWND f = d.frame->m_hWnd;
  HMENU bar = ::GetMenu(f);
  d.frame->MDIMaximize(d.child[1]);
  d.frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PumpWithPreTranslate();
  const int n = ::GetMenuItemCount(bar);
  ASSERT_GE(n, 4);
  MENUBARINFO mbi{};
  mbi.cbSize = sizeof(mbi);
  ASSERT_TRUE(::GetMenuBarInfo(f, OBJID_MENU, 0, &mbi));
  CRect window;
  ::GetWindowRect(f, &window);
  auto itemRect = [&](int pos) {
    CRect r;
    ::GetMenuItemRect(f, bar, static_cast<UINT>(pos), &r);
    r.OffsetRect(-window.left, -window.top);  // to window coordinates
    return r;
  };
  CRect barRect(mbi.rcBar);
  barRect.OffsetRect(-window.left, -window.top);
  // the icon first, the three buttons at the right end, each as wide as a caption button
  CRect icon = itemRect(0), minimise = itemRect(n - 3), restore = itemRect(n - 2), close = itemRect(n - 1);
  EXPECT_EQ(icon.left, barRect.left);
  EXPECT_GE(icon.Width(), ::GetSystemMetrics(SM_CXSMICON));
  EXPECT_EQ(close.right, barRect.right);
  EXPECT_EQ(restore.right, close.left);
  EXPECT_EQ(minimise.right, restore.left);
  for (const CRect& b : {minimise, restore, close}) EXPECT_GE(b.Width(), ::GetSystemMetrics(SM_CXMENUSIZE));
  // each button is drawn: a raised edge and a dark glyph of its own
  const COLORREF dark = ::GetSysColor(COLOR_BTNTEXT), light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  auto glyph = [&](const CRect& r) {
    std::vector<bool> ink;
    int lights = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.right - ::GetSystemMetrics(SM_CXMENUSIZE); x < r.right; ++x) {
        COLORREF c = QtGetWindowPixel(f, x, y);
        ink.push_back(c == dark);
        lights += c == light;
      }
    EXPECT_GT(lights, 10);
    EXPECT_GT(std::count(ink.begin(), ink.end(), true), 5);
    return ink;
  };
  auto gMin = glyph(minimise), gRestore = glyph(restore), gClose = glyph(close);
  EXPECT_NE(gMin, gRestore);
  EXPECT_NE(gRestore, gClose);
  EXPECT_NE(gMin, gClose);
  // the child's icon: something other than the bar's colour
  int painted = 0;
  for (int y = icon.top; y < icon.bottom; ++y)
    for (int x = icon.left; x < icon.right; ++x) painted += QtGetWindowPixel(f, x, y) != ::GetSysColor(COLOR_MENU);
  EXPECT_GT(painted, 20);
  EXPECT_TRUE(QtSaveWindowImage(f, u"mdi_maximised.png"));
  // a click on the restore button restores the child and takes the buttons back
  CPoint at = restore.CenterPoint();
  at.Offset(window.left, window.top);
  QtInjectMouse(f, WM_MOUSEMOVE, at);
  QtInjectMouse(f, WM_LBUTTONDOWN, at);
  QtInjectMouse(f, WM_LBUTTONUP, at);
  PumpWithPreTranslate();
  EXPECT_FALSE(d.child[1]->IsZoomed());
  EXPECT_EQ(::GetMenuItemCount(bar), n - 4);
  d.frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  PumpWithPreTranslate();
  int left = 0;
  for (int y = close.top + 2; y < close.bottom - 2; ++y)
    for (int x = close.left + 2; x < close.right - 2; ++x) left += QtGetWindowPixel(f, x, y) == dark;
  EXPECT_EQ(left, 0);
}

TEST(MDIFrame, TheWindowMenuListsTheChildrenAndClosingTheActiveActivatesTheNext) {
  Desk d;
  ASSERT_NE(d.frame, nullptr);
  HMENU window = d.frame->GetWindowMenuPopup(::GetMenu(d.frame->m_hWnd));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(MenuTexts(window), (std::vector<std::string>{"&Cascade", "&Tile", "", "&1 Alpha", "&2 Beta", "&3 Gamma*"}));
  // choosing an entry activates that child
  d.frame->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD);
  EXPECT_EQ(d.Active(), "Alpha");
  HWND alpha = d.child[0]->m_hWnd;
  d.child[0]->SendMessage(WM_CLOSE);
  PumpWithPreTranslate();
  EXPECT_FALSE(::IsWindow(alpha));
  EXPECT_EQ(d.Active(), "Gamma") << "the next in z-order";
  EXPECT_EQ(MenuTexts(window), (std::vector<std::string>{"&Cascade", "&Tile", "", "&1 Beta", "&2 Gamma*"}));
  EXPECT_EQ(d.child[1]->GetDlgCtrlID(), AFX_IDM_FIRST_MDICHILD) << "the ids close up";
}

namespace {

// A frame that destroys itself (or ends the menu) at the first idle moment
// of a menu loop it owns.
class CClosingMDI : public CMDIFrameWnd {
  DECLARE_DYNCREATE(CClosingMDI)

 public:
  static inline int s_alive = 0;
  bool m_destroy = true;
  int* m_idles = nullptr;
  CClosingMDI() { ++s_alive; }
  ~CClosingMDI() override { --s_alive; }

 protected:
  afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho) {
    if (nWhy == MSGF_MENU && m_idles && (*m_idles)++ == 0) {
      if (m_destroy) {
        DestroyWindow();  // deletes this
        return;
      }
      ::EndMenu();
    }
    CMDIFrameWnd::OnEnterIdle(nWhy, pWho);
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CClosingMDI, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(CClosingMDI, CMDIFrameWnd)
  ON_WM_ENTERIDLE()
END_MESSAGE_MAP()

}  // namespace

TEST(MDIFrame, DestroyingTheFrameWhileItsMenuIsOpenEndsTheLoop) {
  CFrameApp app;
  int alive = CClosingMDI::s_alive;
  for (bool destroy : {true, false}) {
    SCOPED_TRACE(destroy ? "destroyed" : "ended");
    auto* frame = new CClosingMDI;
    ASSERT_TRUE(frame->LoadFrame(IDR_DESK));
    HWND h = frame->m_hWnd;
    FrameCloser closer(frame);
    frame->SetWindowPos(nullptr, 30, 30, 600, 400, SWP_NOZORDER);
    frame->ShowWindow(SW_SHOW);
    auto* child = new CPageChild;
    ASSERT_TRUE(child->Create(nullptr, u"Delta", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                              frame));
    frame->MDIMaximize(child);
    PumpWithPreTranslate();
    int idles = 0;
    frame->m_destroy = destroy;
    frame->m_idles = &idles;
    // a click on the first menu of the bar (after the child's icon)
    HMENU bar = ::GetMenu(h);
    CRect item;
    ASSERT_TRUE(::GetMenuItemRect(h, bar, 1, &item));
    QtInjectMouse(h, WM_MOUSEMOVE, item.CenterPoint());
    QtInjectMouse(h, WM_LBUTTONDOWN, item.CenterPoint());
    QtInjectMouse(h, WM_LBUTTONUP, item.CenterPoint());
    PumpWithPreTranslate();
    EXPECT_GE(idles, 1);
    EXPECT_EQ(::IsWindow(h), !destroy);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(CClosingMDI::s_alive, alive + (destroy ? 0 : 1));
    if (!destroy) frame->DestroyWindow();
    PumpWithPreTranslate();
  }
  EXPECT_EQ(CClosingMDI::s_alive, alive);
  // the thread can run a menu again
  wintest::WindowGuard guard;
  HWND owner = guard(wintest::MakeTop(50, 50, 200, 150));
  HMENU menu = ::CreatePopupMenu();
  ::AppendMenuW(menu, MF_STRING, 1, u"One");
  bool ran = false;
  wintest::Recorder::Get().handlers[owner] = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT* r) {
    if (m != WM_ENTERIDLE || w != MSGF_MENU) return false;
    ran = true;
    ::EndMenu();
    *r = 0;
    return true;
  };
  ::SetLastError(0);
  ::TrackPopupMenu(menu, TPM_RETURNCMD, 60, 60, 0, owner, nullptr);
  EXPECT_NE(::GetLastError(), static_cast<DWORD>(ERROR_POPUP_ALREADY_ACTIVE));
  EXPECT_TRUE(ran);
  ::DestroyMenu(menu);
}
