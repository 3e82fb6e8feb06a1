// Keys the frame sees first: the keyboard spirit, Escape, the hot-key table,
// and the spirit's results.
#include "Language.h"
#include "MainFrameTestSupport.h"
#include "MessageBoxFront.h"
#include "WindowInput.h"

using namespace mftest;

namespace {

std::vector<std::u16string> g_keyPrompts;
int RecordKeyPrompt(const CString& text, const CString&, UINT, int) {
  g_keyPrompts.emplace_back(text.GetString());
  return IDOK;
}

struct T_Opened {
  int window = -1, kind = -1;
  CWnd* target = nullptr;
  WPARAM key = 0;
};
std::vector<T_Opened> g_opened;

// A stand-in spirit window: a hidden pop-up that notes how it was opened.
CWnd* MakeSpirit(int iWindow, CWnd* pTarget, int iKind, const MSG* pMsg, const CRect&) {
  g_opened.push_back({iWindow, iKind, pTarget, pMsg ? pMsg->wParam : 0});
  auto* w = new CWnd;
  w->CreateEx(0, u"STATIC", u"spirit", WS_POPUP, CRect(0, 0, 40, 20), nullptr, 0);
  return w;
}

class FrameKeys : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    GetKeyboardState(m_savedKeys);  // the toggles (caps, num, scroll) are the next test's too
    g_keyPrompts.clear();
    g_opened.clear();
    SetMessageBoxFront(RecordKeyPrompt);
    CMainFrame::SetKeySpiritMaker(MakeSpirit);
    ASSERT_TRUE(CreateFrame());
  }
  void TearDown() override {
    CMainFrame::SetKeySpiritMaker({});
    SetKeyboardState(m_savedKeys);
    MainFrameTest::TearDown();
  }
  BYTE m_savedKeys[256] = {};
  BOOL Key(int vk) {
    MSG m{};
    m.hwnd = m_pFrame->m_hWnd;
    m.message = WM_KEYDOWN;
    m.wParam = static_cast<WPARAM>(vk);
    return m_pFrame->PreTranslateMessage(&m);
  }
  static void SetKeys(bool ctrl) {
    BYTE state[256] = {0};
    if (ctrl) state[VK_CONTROL] = 0x80;
    SetKeyboardState(state);
  }
};

TEST_F(FrameKeys, TypingOpensOneSpiritWindow) {
  Key('6');
  ASSERT_EQ(g_opened.size(), 1u);
  EXPECT_EQ(g_opened[0].key, static_cast<WPARAM>('6'));
  EXPECT_EQ(g_opened[0].kind, 6);
  EXPECT_EQ(g_opened[0].target, m_pFrame);
  ASSERT_NE(m_pFrame->GetKeySpiritDlg(), nullptr);
  Key('7');  // one is open: no second
  EXPECT_EQ(g_opened.size(), 1u);
  // Escape only closes it
  EXPECT_TRUE(Key(VK_ESCAPE));
  Pump();
  EXPECT_TRUE(g_keyPrompts.empty());
  m_pFrame->CloseKeySpirit();
  EXPECT_EQ(m_pFrame->GetKeySpiritDlg(), nullptr);
  // keys of the excluded table and Ctrl with a digit open nothing
  Key(VK_F12);
  Key(VK_SPACE);
  SetKeys(true);
  Key('6');
  SetKeys(false);
  EXPECT_EQ(g_opened.size(), 1u);
}

TEST_F(FrameKeys, EscapeWithoutSpiritGoesBack) {
  EXPECT_TRUE(Key(VK_ESCAPE));
  Pump();
  // back closes the active page; there is none
  ASSERT_EQ(g_keyPrompts.size(), 1u);
  EXPECT_EQ(g_keyPrompts[0], LgConvertTS(u"当前无可关闭窗口").GetString());
}

TEST_F(FrameKeys, HotKeyTableRunsAndNeverOpensTheSpirit) {
  EXPECT_TRUE(Key(VK_F5));
  EXPECT_TRUE(g_opened.empty());
  EXPECT_FALSE(m_pFrame->RunHotKeyAction('Q'));
}

TEST_F(FrameKeys, ADestroyedTargetFallsBackToTheFrame) {
  CQintorView* pane = PaneOf(OpenPage(1));
  CTestView* view = AddView(pane, RUNTIME_CLASS(CIoViewReport));
  m_pFrame->SetKeySpiritTarget(static_cast<CWnd*>(view), 2);
  EXPECT_EQ(m_pFrame->GetKeySpiritTargetWnd(), view);
  T_KeySpiritRequest r;
  r.m_pTarget = view;
  r.m_iKind = 2;
  m_pFrame->ShowKeySpiritEx(r);
  ASSERT_EQ(g_opened.size(), 1u);
  EXPECT_EQ(g_opened.back().kind, 2);
  // the view goes: the frame takes the results with every kind
  view->DestroyWindow();
  Pump();
  m_pFrame->ShowKeySpirit(nullptr, view, 2);
  ASSERT_EQ(g_opened.size(), 2u);
  EXPECT_EQ(g_opened.back().target, m_pFrame);
  EXPECT_EQ(g_opened.back().kind, 6);
  // opening twice leaves one window; the list-style one is apart
  m_pFrame->ShowKeySpirit(nullptr, nullptr, 6);
  m_pFrame->ShowOldKeySpirit(T_KeySpiritRequest{});
  EXPECT_NE(m_pFrame->GetKeySpiritDlg(), nullptr);
  EXPECT_NE(m_pFrame->GetOldKeySpiritDlg(), nullptr);
  EXPECT_EQ(g_opened.back().window, 1);
}

TEST_F(FrameKeys, SpiritResults) {
  EXPECT_EQ(::SendMessageW(m_pFrame->m_hWnd, 0x600, 0, 0), 0);
  auto* entry = new CHotKey;  // a hot-key command: freed, nothing else
  entry->m_eHotKeyType = static_cast<E_HotKeyType>(1);
  EXPECT_EQ(::SendMessageW(m_pFrame->m_hWnd, 0x600, reinterpret_cast<WPARAM>(entry), 0), 0);
  // a merch the tree does not hold shows nothing
  auto* merch = new CHotKey;
  merch->m_eHotKeyType = static_cast<E_HotKeyType>(0);
  merch->m_StrKey = u"999999";
  EXPECT_EQ(::SendMessageW(m_pFrame->m_hWnd, 0x600, reinterpret_cast<WPARAM>(merch), 0), 0);
  EXPECT_TRUE(m_pFrame->GetUserActions().empty());
}

}  // namespace

namespace {
// Answers the exit question as a person would: 取消 on the box that is up.
void CALLBACK CancelExitQuestion(HWND, UINT, UINT_PTR id, DWORD) {
  HWND box = ::GetActiveWindow();
  if (box && box != AfxGetMainWnd()->GetSafeHwnd()) {
    ::KillTimer(nullptr, id);
    ::PostMessageW(box, WM_COMMAND, 1026, 0);  // 取消
  }
}
}  // namespace

TEST_F(FrameKeys, KeysStillReachTheFrameAfterTheExitQuestionIsCancelled) {
  m_pFrame->SetExitQuestion({});
  m_pFrame->ShowWindow(SW_SHOW);
  m_pFrame->SetActiveWindow();
  m_pFrame->SetFocus();
  Pump();
  const HWND focusBefore = ::GetFocus();
  ::SetTimer(nullptr, 0, 20, CancelExitQuestion);
  m_pFrame->PostMessage(WM_CLOSE);
  Pump();
  ASSERT_TRUE(::IsWindow(m_pFrame->m_hWnd));
  // the frame is active again with the focus it had, so typing reaches it
  EXPECT_TRUE(::IsWindowEnabled(m_pFrame->m_hWnd));
  EXPECT_EQ(::GetActiveWindow(), m_pFrame->m_hWnd);
  ASSERT_NE(::GetFocus(), nullptr);
  EXPECT_EQ(::GetFocus(), focusBefore);
  ::PostMessageW(::GetFocus(), WM_KEYDOWN, '6', 0);
  Pump();
  EXPECT_EQ(g_opened.size(), 1u);
}
