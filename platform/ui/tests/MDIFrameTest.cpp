// The MDI frame with three children on real windows: activation order with
// both windows, Ctrl+F6 cycling, maximising into the frame's menu bar and
// back, the window menu, closing the active child.
#include "AfxWin.h"
#include "FrameTestIds.h"
#include "FrameTestSupport.h"

#include <gtest/gtest.h>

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
    Pump();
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
  Pump();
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
  Pump();
  EXPECT_FALSE(d.child[0]->IsZoomed());
  EXPECT_EQ(::GetMenuItemCount(bar), plain);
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
  Pump();
  EXPECT_FALSE(::IsWindow(alpha));
  EXPECT_EQ(d.Active(), "Gamma") << "the next in z-order";
  EXPECT_EQ(MenuTexts(window), (std::vector<std::string>{"&Cascade", "&Tile", "", "&1 Beta", "&2 Gamma*"}));
  EXPECT_EQ(d.child[1]->GetDlgCtrlID(), AFX_IDM_FIRST_MDICHILD) << "the ids close up";
}
