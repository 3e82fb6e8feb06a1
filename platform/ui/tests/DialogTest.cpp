// Dialogs from templates: layout in dialog units, the keyboard navigation of
// the dialog manager, the modal loop with its owner, and creation failures.
#include "AfxWin.h"
#include "DialogTestSupport.h"
#include "Gdi.h"
#include "Menu.h"
#include "TestResourceIds.h"

#include <gtest/gtest.h>

using dlgtest::DlgKey;
using dlgtest::Log;
using dlgtest::Pump;

namespace {

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dlgtest::RegisterControls();
    Log::Get() = Log{};
    owner = guard(wintest::MakeTop(100, 80, 500, 400));
  }
  HWND Order(bool show = true) {
    HWND d = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(IDD_ORDER), owner, dlgtest::RecordingDlgProc, 0);
    if (d) guard(d);
    if (d && show) {
      ShowWindow(d, SW_SHOW);
      Pump(d);
    }
    return d;
  }
  int FocusId() { return GetDlgCtrlID(GetFocus()); }
  wintest::WindowGuard guard;
  HWND owner = nullptr;
};

RECT RectIn(HWND dlg, int id) {
  RECT r;
  GetWindowRect(GetDlgItem(dlg, id), &r);
  MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace

TEST_F(DialogTest, TemplateIsLaidOutInDialogUnitsOfTheFont) {
  HWND d = Order(false);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(6, 12));
  RECT c;
  GetClientRect(d, &c);
  EXPECT_EQ(c.right, 300);  // 200 x 6 / 4
  EXPECT_EQ(c.bottom, 180);  // 120 x 12 / 8
  // the window stands at (10, 20) units from the owner's client origin
  RECT w;
  GetWindowRect(d, &w);
  POINT o{0, 0};
  ClientToScreen(owner, &o);
  EXPECT_EQ(w.left, o.x + 15);
  EXPECT_EQ(w.top, o.y + 30);

  struct Case {
    int id;
    RECT px;
  } cases[] = {
      {IDC_LABEL, {11, 14, 56, 29}},  // 7, 9, 30, 10: 10.5 and 13.5 round up
      {IDC_NAME, {60, 11, 210, 32}},
      {IDC_QTY, {60, 38, 150, 59}},
      {IDC_BUY, {11, 68, 71, 83}},
      {IDCANCEL, {215, 149, 290, 170}},
  };
  for (const Case& k : cases) {
    RECT r = RectIn(d, k.id);
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
              (std::vector<LONG>{k.px.left, k.px.top, k.px.right, k.px.bottom}))
        << "control " << k.id;
  }
  RECT u{4, 8, 8, 16};
  ASSERT_TRUE(MapDialogRect(d, &u));
  EXPECT_EQ((std::vector<LONG>{u.left, u.top, u.right, u.bottom}), (std::vector<LONG>{6, 12, 12, 24}));

  // the template's font, handed to every control
  HFONT f = reinterpret_cast<HFONT>(SendMessageW(d, WM_GETFONT, 0, 0));
  ASSERT_NE(f, nullptr);
  LOGFONTW lf{};
  ASSERT_GT(GetObjectW(f, sizeof lf, &lf), 0);
  EXPECT_EQ(lf.lfHeight, -12);
  EXPECT_EQ(std::u16string(lf.lfFaceName), u"宋体");
  WCHAR cls[32];
  GetClassNameW(d, cls, 32);
  EXPECT_EQ(std::u16string(cls), u"#32770");
}

TEST_F(DialogTest, TabCyclesTabStopsAndArrowsStayInTheirGroup) {
  HWND d = Order();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(FocusId(), IDC_NAME);  // the first tab stop
  const int forward[] = {IDC_QTY, IDC_BUY, IDC_APPLY, IDOK, IDCANCEL, IDC_NAME};
  for (int want : forward) {
    DlgKey(GetFocus(), VK_TAB);
    Pump(d);
    EXPECT_EQ(FocusId(), want);
  }
  DlgKey(GetFocus(), VK_TAB, {VK_SHIFT});
  Pump(d);
  EXPECT_EQ(FocusId(), IDCANCEL);
  // tabbing into an edit selects its text
  LONG_PTR selections = GetWindowLongPtrW(GetDlgItem(d, IDC_QTY), GWLP_USERDATA);
  SendMessageW(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, IDC_NAME)), TRUE);
  DlgKey(GetFocus(), VK_TAB);
  Pump(d);
  EXPECT_EQ(GetWindowLongPtrW(GetDlgItem(d, IDC_QTY), GWLP_USERDATA), selections + 1);

  // the radio group: the disabled one is passed over, the ends wrap, each
  // step checks the radio it lands on
  SendMessageW(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, IDC_BUY)), TRUE);
  struct Step {
    UINT vk;
    int focus;
  } steps[] = {{VK_RIGHT, IDC_SELL}, {VK_DOWN, IDC_NOTE}, {VK_RIGHT, IDC_BUY}, {VK_LEFT, IDC_NOTE}, {VK_UP, IDC_SELL}};
  for (const Step& s : steps) {
    DlgKey(GetFocus(), s.vk);
    Pump(d);
    EXPECT_EQ(FocusId(), s.focus);
    EXPECT_EQ(IsDlgButtonChecked(d, s.focus), UINT(BST_CHECKED));
  }
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_BUY), UINT(BST_UNCHECKED));
  // an edit keeps its arrows
  SendMessageW(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, IDC_NAME)), TRUE);
  DlgKey(GetFocus(), VK_DOWN);
  Pump(d);
  EXPECT_EQ(FocusId(), IDC_NAME);
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
  HWND d = Order();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(SendMessageW(d, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
  auto isDefault = [&](int id) {
    return (GetWindowLongW(GetDlgItem(d, id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  };
  struct Case {
    int focus;  // 0: leave it
    int defId;  // 0: leave it
    UINT vk;
    int command;
  } cases[] = {
      {IDC_NAME, 0, VK_RETURN, IDOK},        // the template's default button
      {IDC_APPLY, 0, VK_RETURN, IDC_APPLY},  // a focused push button is the default
      {IDC_NAME, IDC_APPLY, VK_RETURN, IDC_APPLY},
      {IDC_QTY, 0, VK_ESCAPE, IDCANCEL},
  };
  for (const Case& c : cases) {
    Log::Get().commands.clear();
    if (c.defId) SendMessageW(d, DM_SETDEFID, c.defId, 0);
    SendMessageW(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, c.focus)), TRUE);
    DlgKey(GetFocus(), c.vk);
    Pump(d);
    EXPECT_EQ(Log::Get().commands, std::vector<int>{c.command}) << "focus " << c.focus;
  }
  // the default look follows the focus and goes back to the default id
  SendMessageW(d, DM_SETDEFID, IDOK, 0);
  SendMessageW(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, IDC_APPLY)), TRUE);
  EXPECT_TRUE(isDefault(IDC_APPLY));
  EXPECT_FALSE(isDefault(IDOK));
  SendMessageW(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, IDC_NAME)), TRUE);
  EXPECT_FALSE(isDefault(IDC_APPLY));
  EXPECT_TRUE(isDefault(IDOK));
  // a disabled default button is not pressed
  EnableWindow(GetDlgItem(d, IDOK), FALSE);
  Log::Get().commands.clear();
  DlgKey(GetFocus(), VK_RETURN);
  Pump(d);
  EXPECT_TRUE(Log::Get().commands.empty());
}

TEST_F(DialogTest, MnemonicsReachTheirControlsAndShowTheCues) {
  HWND d = Order();
  ASSERT_NE(d, nullptr);
  HWND name = GetDlgItem(d, IDC_NAME);
  EXPECT_EQ(SendMessageW(name, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL, UISF_HIDEACCEL);
  SendMessageW(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, IDCANCEL)), TRUE);

  DlgKey(GetFocus(), 'S', {VK_MENU});  // Alt+S: the "&Sell" radio
  Pump(d);
  EXPECT_EQ(FocusId(), IDC_SELL);
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_SELL), UINT(BST_CHECKED));
  EXPECT_EQ(SendMessageW(name, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL, 0);

  DlgKey(GetFocus(), 'N', {VK_MENU});  // "&Name:" is a label: the edit after it
  Pump(d);
  EXPECT_EQ(FocusId(), IDC_NAME);

  DlgKey(GetFocus(), 'O', {VK_MENU});  // "N&ote"
  Pump(d);
  EXPECT_EQ(FocusId(), IDC_NOTE);

  // without Alt: a letter types into an edit, but presses "&Apply" from a button
  Log::Get().commands.clear();
  DlgKey(GetFocus(), 'A');
  Pump(d);
  EXPECT_EQ(Log::Get().commands, std::vector<int>{IDC_APPLY});
  SendMessageW(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(name), TRUE);
  Log::Get().commands.clear();
  DlgKey(GetFocus(), 'A');
  Pump(d);
  EXPECT_TRUE(Log::Get().commands.empty());
  WCHAR t[16];
  GetWindowTextW(name, t, 16);
  EXPECT_EQ(std::u16string(t), u"a");
}

namespace {

struct ModalProbe {
  HWND owner = nullptr;
  std::vector<bool> ownerEnabledWhileIdle;
  HWND nested = nullptr;
  INT_PTR nestedResult = 0;
  bool firstDisabledDuringNested = false;
  int idles = 0;
};
ModalProbe* g_probe = nullptr;

INT_PTR CALLBACK NestedProc(HWND h, UINT m, WPARAM, LPARAM) {
  if (m == WM_INITDIALOG) {
    g_probe->nested = h;
    return TRUE;
  }
  return FALSE;
}

// The outer dialog: its owner drives it from WM_ENTERIDLE; it opens the
// nested dialog and ends it from its own WM_ENTERIDLE.
INT_PTR CALLBACK OuterProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(w) == IDC_APPLY) {
        g_probe->nestedResult = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_NESTED), h, NestedProc, 0);
        EndDialog(h, 42);
      }
      return TRUE;
    case WM_ENTERIDLE:
      if (w == MSGF_DIALOGBOX && reinterpret_cast<HWND>(l) == g_probe->nested && g_probe->nested) {
        g_probe->firstDisabledDuringNested = !IsWindowEnabled(h) && !IsWindowEnabled(g_probe->owner);
        EndDialog(g_probe->nested, 7);
      }
      return TRUE;
  }
  return FALSE;
}

}  // namespace

TEST_F(DialogTest, ModalDialogsDisableTheirOwnersAndReturnEndDialogsCode) {
  ModalProbe probe;
  probe.owner = owner;
  g_probe = &probe;
  HWND outer = nullptr;
  wintest::Recorder::Get().handlers[owner] = [&](HWND, UINT m, WPARAM w, LPARAM l, LRESULT*) {
    if (m == WM_ENTERIDLE && w == MSGF_DIALOGBOX) {
      outer = reinterpret_cast<HWND>(l);
      probe.ownerEnabledWhileIdle.push_back(IsWindowEnabled(owner) != FALSE);
      if (++probe.idles == 1) PostMessageW(outer, WM_COMMAND, MAKEWPARAM(IDC_APPLY, BN_CLICKED), 0);
    }
    return false;
  };
  INT_PTR r = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_ORDER), owner, OuterProc, 0);
  g_probe = nullptr;
  EXPECT_EQ(r, 42);
  EXPECT_EQ(probe.nestedResult, 7);
  EXPECT_TRUE(probe.firstDisabledDuringNested);
  ASSERT_FALSE(probe.ownerEnabledWhileIdle.empty());
  EXPECT_FALSE(probe.ownerEnabledWhileIdle[0]);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_FALSE(IsWindow(outer));
  EXPECT_FALSE(IsWindow(probe.nested));
}

TEST_F(DialogTest, EscapeEndsAModalDialogDrivenByKeys) {
  Log::Get().endOnOkCancel = true;
  bool typed = false;
  wintest::Recorder::Get().handlers[owner] = [&](HWND, UINT m, WPARAM w, LPARAM l, LRESULT*) {
    if (m == WM_ENTERIDLE && !typed) {
      typed = true;
      DlgKey(reinterpret_cast<HWND>(l), VK_ESCAPE);
    }
    return false;
  };
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_ORDER), owner, dlgtest::RecordingDlgProc, 0), IDCANCEL);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogTest, UnknownClassOrTemplateFailsWithAClearError) {
  size_t before = qtbase::ThreadWindows(GetCurrentThreadId()).size();
  EXPECT_EQ(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(IDD_BADCLASS), owner, dlgtest::RecordingDlgProc, 0), nullptr);
  EXPECT_NE(QtLastDialogError().find(u"cannot create control 1001 of class \"QtDlgNoSuchClass\""), std::u16string::npos);
  EXPECT_EQ(qtbase::ThreadWindows(GetCurrentThreadId()).size(), before);  // nothing left behind

  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(999), owner, dlgtest::RecordingDlgProc, 0), -1);
  EXPECT_EQ(QtLastDialogError(), u"no dialog template 999");
  EXPECT_TRUE(IsWindowEnabled(owner));

  // DS_NOFAILCREATE keeps the dialog without the control
  QtDialogTemplate t;
  t.style = WS_POPUP | DS_NOFAILCREATE;
  t.cx = 50;
  t.cy = 20;
  QtDialogItem it;
  it.className = u"QtDlgNoSuchClass";
  it.id = 5;
  it.style = WS_CHILD | WS_VISIBLE;
  t.items.push_back(it);
  it.className = u"QtDlgButton";
  it.id = IDOK;
  t.items.push_back(it);
  std::vector<BYTE> bytes = QtBuildDialogTemplate(t);
  HWND d = guard(CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner,
                                            dlgtest::RecordingDlgProc, 0));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(GetDlgItem(d, 5), nullptr);
  EXPECT_NE(GetDlgItem(d, IDOK), nullptr);
}

TEST_F(DialogTest, TemplateMenuBecomesTheMenuBarAboveTheClientArea) {
  HWND d = guard(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(IDD_WITHMENU), owner, dlgtest::RecordingDlgProc, 0));
  ASSERT_NE(d, nullptr) << std::string(QtLastDialogError().begin(), QtLastDialogError().end());
  HMENU m = GetMenu(d);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GetMenuItemCount(m), 2);
  RECT c;
  GetClientRect(d, &c);
  EXPECT_EQ(c.right, 180);
  EXPECT_EQ(c.bottom, 90);  // the menu bar does not take from the template's height
}

namespace {

// Keys the dialog procedure was handed, and the focus it lost.
thread_local std::vector<WPARAM> t_dialogKeys;
thread_local int t_dialogKillFocus = 0;

INT_PTR CALLBACK KeyRecordingDlgProc(HWND, UINT m, WPARAM w, LPARAM) {
  if (m == WM_INITDIALOG) return TRUE;
  if (m == WM_KEYDOWN) t_dialogKeys.push_back(w);
  if (m == WM_KILLFOCUS) ++t_dialogKillFocus;
  return FALSE;
}

// A dialog whose one child is a view that takes no tab stop.
class CViewOnlyDlg : public CDialog {
 public:
  std::vector<UINT> m_keys;

 protected:
  afx_msg void OnKeyDown(UINT nChar, UINT, UINT) { m_keys.push_back(nChar); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CViewOnlyDlg, CDialog)
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

QtDialogItem Item(LPCWSTR cls, int id, DWORD style) {
  QtDialogItem it;
  it.className = cls;
  it.id = static_cast<DWORD>(id);
  it.style = WS_CHILD | WS_VISIBLE | style;
  it.x = 5;
  it.y = 5;
  it.cx = 60;
  it.cy = 14;
  return it;
}

}  // namespace

// A top-level window with no control that can take the focus takes it itself
// when activated, so the keys typed into it reach it rather than nowhere.
TEST_F(DialogTest, AWindowWithoutAFocusableControlTakesTheFocusAndItsKeysWhenActivated) {
  struct Case {
    const char* what;
    std::vector<QtDialogItem> items;
  } cases[] = {
      {"no control", {}},
      {"a label only", {Item(u"QtDlgLabel", IDC_LABEL, 0)}},
      {"a disabled tab stop", {Item(u"QtDlgEdit", IDC_NAME, WS_TABSTOP | WS_DISABLED)}},
      {"a hidden tab stop", {Item(u"QtDlgEdit", IDC_NAME, WS_TABSTOP)}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    QtDialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.cx = 120;
    t.cy = 60;
    t.items = c.items;
    std::vector<BYTE> bytes = QtBuildDialogTemplate(t);
    HWND d = guard(CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner,
                                              KeyRecordingDlgProc, 0));
    ASSERT_NE(d, nullptr);
    if (HWND e = GetDlgItem(d, IDC_NAME); e && IsWindowEnabled(e)) ShowWindow(e, SW_HIDE);
    SetActiveWindow(owner);
    ShowWindow(d, SW_SHOW);
    Pump(d);
    ASSERT_EQ(GetActiveWindow(), d);
    EXPECT_EQ(GetFocus(), d);
    t_dialogKeys.clear();
    DlgKey(d, 'K');
    Pump(d);
    EXPECT_EQ(t_dialogKeys, std::vector<WPARAM>{'K'});
    // away and back: the focus comes back to it
    SetActiveWindow(owner);
    EXPECT_EQ(GetFocus(), owner);
    SetActiveWindow(d);
    EXPECT_EQ(GetFocus(), d);
    // a minimised dialog takes no focus
    ShowWindow(d, SW_MINIMIZE);
    SetActiveWindow(owner);
    SetActiveWindow(d);
    EXPECT_EQ(GetFocus(), nullptr);
    DestroyWindow(d);
  }

  // activated by a SetFocus to a child that is no tab stop, it never holds the focus itself on the way (a
  // dialog that closes when it loses the focus closed as it opened)
  {
    QtDialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION;
    t.cx = 120;
    t.cy = 60;
    t.items = {Item(u"QtDlgEdit", IDC_NAME, 0)};
    std::vector<BYTE> bytes = QtBuildDialogTemplate(t);
    HWND d = guard(CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner,
                                              KeyRecordingDlgProc, 0));
    ASSERT_NE(d, nullptr);
    SetActiveWindow(owner);
    t_dialogKillFocus = 0;
    SetFocus(GetDlgItem(d, IDC_NAME));
    EXPECT_EQ(GetActiveWindow(), d);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_NAME));
    EXPECT_EQ(t_dialogKillFocus, 0);
    ShowWindow(d, SW_SHOW);
    Pump(d);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_NAME));
    DestroyWindow(d);
  }

  // a plain top-level window without children: the default procedure gives it the focus
  HWND plain = guard(wintest::MakeTop(200, 100, 160, 120));
  Pump(plain);
  ASSERT_EQ(GetActiveWindow(), plain);
  EXPECT_EQ(GetFocus(), plain);
  wintest::Recorder::Get().Clear();
  DlgKey(plain, 'J');
  Pump(plain);
  auto downs = wintest::Recorder::Get().Of(plain, WM_KEYDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].wParam, WPARAM('J'));
  DestroyWindow(plain);

  // a dialog that has a control for it still gives it the focus, and gets it back after a round away
  HWND order = Order();
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(FocusId(), IDC_NAME);
  SendMessageW(order, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(order, IDC_QTY)), TRUE);
  SetActiveWindow(owner);
  SetActiveWindow(order);
  EXPECT_EQ(FocusId(), IDC_QTY);

  // the same through a CDialog whose only child is a view without a tab stop: its message map has the keys
  QtDialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 150;
  t.cy = 80;
  std::vector<BYTE> bytes = QtBuildDialogTemplate(t);
  CViewOnlyDlg dlg;
  ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), CWnd::FromHandle(owner)));
  guard(dlg.m_hWnd);
  HWND view = wintest::MakeChild(dlg.m_hWnd, 7, 0, 0, 100, 60);
  ASSERT_NE(view, nullptr);
  SetActiveWindow(owner);
  dlg.ShowWindow(SW_SHOW);
  Pump(dlg.m_hWnd);
  EXPECT_EQ(GetFocus(), dlg.m_hWnd);
  DlgKey(dlg.m_hWnd, VK_F5);
  Pump(dlg.m_hWnd);
  EXPECT_EQ(dlg.m_keys, std::vector<UINT>{VK_F5});
  dlg.DestroyWindow();
}
