// The dialogs with the standard controls: a sample dialog and a message box
// saved as pictures ("sample_dialog.png", "message_box.png" in the test's
// working folder) for a person to look at, and message boxes operated from
// the keyboard as on Windows.
#include "AfxWin.h"
#include "Controls.h"
#include "TestResourceIds.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

int Count(HWND parent, LPCWSTR cls) {
  int n = 0;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    WCHAR name[32];
    GetClassNameW(c, name, 32);
    if (std::u16string(name) == cls) ++n;
  }
  return n;
}

void KeyPress(HWND h, UINT vk) {
  QtInjectKey(h, vk, TRUE);
  QtInjectKey(h, vk, FALSE);
}

}  // namespace

TEST(SampleDialog, TemplateWithStandardControlsSavedAsPng) {
  wintest::WindowGuard guard;
  HWND owner = guard(wintest::MakeTop(40, 40, 600, 420));
  HWND d = guard(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(IDD_SAMPLE), owner, nullptr, 0));
  ASSERT_NE(d, nullptr) << std::string(QtLastDialogError().begin(), QtLastDialogError().end());
  EXPECT_EQ(Count(d, u"Button"), 6);
  EXPECT_EQ(Count(d, u"Static"), 2);
  EXPECT_EQ(Count(d, u"Edit"), 2);
  EXPECT_EQ(Count(d, u"ListBox"), 1);
  CheckRadioButton(d, IDC_RADIO_A, IDC_RADIO_C, IDC_RADIO_B);
  HWND list = GetDlgItem(d, IDC_LIST);
  ASSERT_NE(list, nullptr);
  for (const char16_t* s : {u"云栖银行", u"示例科技", u"样本电力", u"演示钢铁"})
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  ShowWindow(d, SW_SHOW);
  wintest::Pump();
  // the first tab stop has the focus; Down moves in the radio group and checks
  HWND first = GetNextDlgTabItem(d, nullptr, FALSE);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetFocus(), first);
  SendMessageW(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, IDC_RADIO_A)), TRUE);
  QtInjectKey(d, VK_DOWN, TRUE);
  QtInjectKey(d, VK_DOWN, FALSE);
  MSG m;
  for (int i = 0; i < 200; ++i) {
    QtProcessPendingEvents();
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
      if (!IsDialogMessageW(d, &m)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
      }
    if (!QtFeedInput() && !PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) break;
  }
  EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_RADIO_B));
  // the default button and the check state as the controls answer them
  EXPECT_EQ(SendMessageW(d, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_RADIO_B), UINT(BST_CHECKED));
  RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  wintest::Pump();
  auto file = std::filesystem::current_path() / "sample_dialog.png";
  EXPECT_TRUE(QtSaveWindowImage(d, file.u16string().c_str()));
  // the face colour fills the dialog away from its controls
  RECT wr;
  GetWindowRect(d, &wr);
  POINT p{5, 140};
  ClientToScreen(d, &p);
  EXPECT_EQ(QtGetWindowPixel(d, p.x - wr.left, p.y - wr.top), GetSysColor(COLOR_3DFACE));
}

TEST(MessageBoxKeys, ButtonsDefaultAndKeysAsOnWindows) {
  QtClearMessageBoxScript();
  wintest::WindowGuard guard;
  HWND owner = guard(wintest::MakeTop(40, 40, 600, 420));
  struct Case {
    UINT type;
    std::vector<UINT> keys;  // pressed at the first idle moment of the box
    int result;
    int buttons;
  } cases[] = {
      {MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION, {VK_RETURN}, IDNO, 3},
      {MB_YESNOCANCEL, {VK_TAB, VK_TAB, VK_RETURN}, IDCANCEL, 3},
      {MB_YESNO | MB_ICONEXCLAMATION, {VK_ESCAPE, 'N'}, IDNO, 2},  // Escape does nothing without Cancel
      {MB_OK | MB_ICONINFORMATION, {VK_ESCAPE}, IDOK, 1},
      {MB_OKCANCEL | MB_ICONHAND, {VK_ESCAPE}, IDCANCEL, 2},
      {MB_RETRYCANCEL, {VK_RIGHT, VK_SPACE}, IDCANCEL, 2},
  };
  bool saved = false;
  for (const Case& c : cases) {
    int buttons = 0;
    bool ownerDisabled = false;
    bool pressed = false;
    wintest::Recorder::Get().handlers[owner] = [&](HWND, UINT m, WPARAM w, LPARAM l, LRESULT*) {
      if (m == WM_ENTERIDLE && !pressed) {
        pressed = true;
        HWND box = reinterpret_cast<HWND>(l);
        buttons = Count(box, u"Button");
        ownerDisabled = !IsWindowEnabled(owner);
        if (!saved) {
          UpdateWindow(box);
          auto file = std::filesystem::current_path() / "message_box.png";
          saved = QtSaveWindowImage(box, file.u16string().c_str()) != FALSE;
        }
        for (UINT k : c.keys) KeyPress(box, k);
      }
      return false;
    };
    int r = MessageBoxW(owner, u"确定要删除自选股“示例科技”吗？删除后不能恢复，所选股票的预警设置也会一起删除。",
                        u"行情终端", c.type);
    EXPECT_EQ(r, c.result) << c.type;
    EXPECT_EQ(buttons, c.buttons) << c.type;
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
  }
  EXPECT_TRUE(saved);
  auto log = QtMessageBoxLog();
  ASSERT_GE(log.size(), 6u);
  EXPECT_FALSE(log.back().scripted);
}

namespace {
bool Above(HWND upper, HWND lower) {
  for (HWND h = GetWindow(upper, GW_HWNDNEXT); h; h = GetWindow(h, GW_HWNDNEXT))
    if (h == lower) return true;
  return false;
}
}  // namespace

// A box asked while no window is active is owned by, and comes up above, the
// window that asked: the one it names, else the one of the group active last.
TEST(MessageBoxOwner, ABoxAskedWhileNothingIsActiveComesUpAboveTheWindowThatAsked) {
  QtClearMessageBoxScript();
  wintest::WindowGuard guard;
  HWND main = guard(wintest::MakeTop(40, 40, 600, 420));
  HWND tool = guard(CreateWindowExW(0, wintest::TestClass(), u"modeless", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100,
                                    300, 200, main, nullptr, nullptr, nullptr));
  ASSERT_NE(tool, nullptr);
  enum { kNamed, kSafeOwner, kAppBox };
  for (int kind : {kNamed, kSafeOwner, kAppBox}) {
    const bool named = kind == kNamed;
    SCOPED_TRACE(named ? "named" : kind == kSafeOwner ? "the main window's box" : "the application's box");
    SetActiveWindow(main);
    SetActiveWindow(tool);
    wintest::Pump();
    SetActiveWindow(nullptr);
    wintest::Pump();
    ASSERT_EQ(GetActiveWindow(), nullptr);
    bool seen = false, above = false;
    HWND owner = nullptr;
    // the box's owner hears its idle moments: both are listened to, so a wrong owner fails and never hangs
    auto answer = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
      if (m == WM_ENTERIDLE && !seen) {
        seen = true;
        HWND box = reinterpret_cast<HWND>(l);
        above = Above(box, tool) && Above(box, main);
        owner = GetWindow(box, GW_OWNER);
        KeyPress(box, VK_RETURN);
      }
      return false;
    };
    wintest::Recorder::Get().handlers[tool] = answer;
    wintest::Recorder::Get().handlers[main] = answer;
    // a box asked for the main window is owned as the class library owns it
    CWnd* safe = CWnd::GetSafeOwner(CWnd::FromHandle(main));
    int r = 0;
    if (kind == kAppBox) {
      // the application's box: its main window's last active one
      CWinApp app(u"行情终端");
      CWnd frame;
      frame.Attach(main);
      app.m_pMainWnd = &frame;
      r = AfxMessageBox(u"方案不能删除", MB_OK);
      app.m_pMainWnd = nullptr;
      frame.Detach();
    } else {
      r = MessageBoxW(named ? tool : safe->GetSafeHwnd(), u"方案不能删除", u"行情终端", MB_OK);
    }
    wintest::Recorder::Get().handlers.erase(tool);
    wintest::Recorder::Get().handlers.erase(main);
    EXPECT_EQ(r, IDOK);
    EXPECT_TRUE(seen);
    EXPECT_EQ(owner, tool);
    EXPECT_TRUE(above);
  }
}

// A control that wants every key and hands a key to the windows around it first, from its own
// handling (as the embedded page does with Escape): the dialog's IsDialogMessage does not dispatch
// that key into it again (it recursed until the stack ran out), and the key goes on to them.
TEST(SampleDialog, AKeyHandedOnFromItsOwnHandlingIsNotDispatchedToItAgain) {
  wintest::WindowGuard guard;
  HWND owner = guard(wintest::MakeTop(40, 40, 600, 420));
  HWND d = guard(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(IDD_SAMPLE), owner, nullptr, 0));
  ASSERT_NE(d, nullptr);
  int depth = 0, deepest = 0;
  BOOL handled = -1;
  wintest::Recorder::Get().next = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* res) {
    if (m == WM_GETDLGCODE) {
      *res = DLGC_WANTALLKEYS;
      return true;
    }
    if (m != WM_KEYDOWN || w != VK_ESCAPE) return false;
    ++depth;
    deepest = std::max(deepest, depth);
    if (depth < 4) {
      MSG again{h, m, w, l, 0, {}};
      handled = IsDialogMessageW(d, &again);
    }
    --depth;
    *res = 0;
    return true;
  };
  HWND page = wintest::MakeChild(d, 4242, 4, 4, 80, 40, WS_CHILD | WS_VISIBLE);
  ASSERT_NE(page, nullptr);
  MSG key{page, WM_KEYDOWN, VK_ESCAPE, 0x00010001, 0, {}};
  DispatchMessageW(&key);
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(handled, FALSE);  // not the dialog's: the windows around it take it
  // a key dispatched by the dialog itself still reaches the control
  deepest = 0;
  MSG fresh{page, WM_KEYDOWN, VK_ESCAPE, 0x00010001, 0, {}};
  EXPECT_TRUE(IsDialogMessageW(d, &fresh));
  EXPECT_EQ(deepest, 1);
}
