// The edit's context menu: which commands it offers in each state, and a
// right-click and a keyboard session carrying out Cut, Paste, Undo, Delete
// and Select All through the layer's menu loop.
#include "Clipboard.h"
#include "Clock.h"
#include "ControlTestSupport.h"
#include "Menu.h"

#include <filesystem>
#include <functional>
#include <map>

using namespace ctltest;

namespace {

// The length excludes the terminator, so the buffer gets one more unit for it; the second resize
// cuts the string to what was really copied.
std::u16string Text(HWND h) {
  std::u16string s(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, u'\0');
  s.resize(static_cast<size_t>(GetWindowTextW(h, s.data(), static_cast<int>(s.size()))));
  return s;
}

// The two ends are fetched through pointers because the message's return value has just 16 bits
// for each.
std::pair<DWORD, DWORD> Sel(HWND h) {
  DWORD a = 0, b = 0;
  SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  return {a, b};
}

// A null s leaves the clipboard empty, which is how the cases without anything to paste are set
// up.
void SetClipboard(HWND owner, const std::u16string* s) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  if (s) {
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, (s->size() + 1) * 2);
    std::copy_n(s->c_str(), s->size() + 1, static_cast<char16_t*>(GlobalLock(g)));
    GlobalUnlock(g);
    // The clipboard owns the memory from here on, so it is not freed.
    SetClipboardData(CF_UNICODETEXT, g);
  }
  CloseClipboard();
}

std::u16string ClipboardText() {
  // A marker that no test expects, so a clipboard left open by someone is not mistaken for an
  // empty one.
  if (!OpenClipboard(nullptr)) return u"<busy>";
  std::u16string s;
  if (HGLOBAL g = GetClipboardData(CF_UNICODETEXT)) s = static_cast<const char16_t*>(GlobalLock(g));
  CloseClipboard();
  return s;
}

// The edit is subclassed, as the terminal's windows subclass theirs: it sees the menu
// loop's messages because the menu it opens is its own.
struct MenuWatch {
  WNDPROC old = nullptr;
  std::vector<std::function<void(HWND)>> steps;  // one per WM_ENTERIDLE
  size_t next = 0;
  std::map<UINT, bool> enabled;                  // by command, at WM_INITMENUPOPUP
  std::vector<std::u16string> texts;
  int popups = 0;
};
std::map<HWND, MenuWatch*> g_watch;

// Records the menu's contents when it is about to open, then feeds one step to the menu loop each
// time that loop goes idle. Other messages, and WM_INITMENUPOPUP after it is recorded, go on to
// the edit's own procedure.
LRESULT CALLBACK Watched(HWND h, UINT m, WPARAM w, LPARAM l) {
  MenuWatch* watch = g_watch[h];
  if (m == WM_INITMENUPOPUP) {
    ++watch->popups;
    HMENU menu = reinterpret_cast<HMENU>(w);
    watch->enabled.clear();
    watch->texts.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      const UINT id = GetMenuItemID(menu, i);
      WCHAR text[64] = {};
      GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
      watch->texts.push_back(text);
      // Separators have the id 0: they appear in texts as empty strings but get no entry in
      // enabled.
      if (id != 0) watch->enabled[id] = !(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED);
    }
  }
  // The menu loop does not return until the menu closes, so input has to be injected from inside
  // it. Once the steps are used up EndMenu closes the menu, or the test would hang. The lParam
  // handed to a step is the menu's window.
  if (m == WM_ENTERIDLE && w == MSGF_MENU) {
    if (watch->next < watch->steps.size())
      watch->steps[watch->next++](reinterpret_cast<HWND>(l));
    else
      EndMenu();
    return 0;
  }
  return CallWindowProcW(watch->old, h, m, w, l);
}

struct EditMenuFixture : ::testing::Test {
  WindowGuard guard;
  HWND top = nullptr;
  MenuWatch watch;
  void SetUp() override {
    qtclock::Advance(2000);
    top = guard(MakeTop(60, 60, 420, 300));
    Pump();
  }
  void TearDown() override {
    if (IsWindow(top)) DestroyWindow(top);  // while the subclass can still pass messages on
    // The map holds pointers to this fixture's watch, which dies with the fixture, so its entries
    // have to go now.
    for (auto it = g_watch.begin(); it != g_watch.end();) it = it->second == &watch ? g_watch.erase(it) : std::next(it);
  }
  HWND Make(DWORD style, LPCWSTR text) {
    HWND e = MakeControl(top, WC_EDIT, text, style, 10, 10, 10, 240, 24, WS_EX_CLIENTEDGE);
    // Registered before the procedure is replaced, because Watched looks the handle up on the
    // first message it gets.
    g_watch[e] = &watch;
    watch.old = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Watched)));
    SetFocus(e);
    Pump();
    return e;
  }
  // Returns after the menu has closed, so watch.steps must be filled in before the call.
  void RightClick(HWND e, int x, int y) {
    const POINT p = ScreenPoint(e, x, y);
    QtInjectMouse(e, WM_MOUSEMOVE, p);
    QtInjectMouse(e, WM_RBUTTONDOWN, p);
    QtInjectMouse(e, WM_RBUTTONUP, p);
    Pump();
  }
};

}  // namespace

TEST_F(EditMenuFixture, TheMenuOffersWhatTheStateAllows) {
  const std::u16string some = u"东方示例";
  // A selTo of -1 with selFrom 0 selects the whole text. The typed flag adds a character at the
  // end, index 6, so that there is something to undo.
  struct Case {
    const char* what;
    DWORD style;
    int selFrom, selTo;
    bool clipboard, typed;
    bool undo, cut, copy, paste, clear, all;
  } cases[] = {
      {"selection", 0, 0, 3, true, false, false, true, true, true, true, true},
      {"caret only", 0, 2, 2, true, false, false, false, false, true, false, true},
      {"all selected, undo pending", 0, 0, -1, false, true, true, true, true, false, true, false},
      {"read-only", ES_READONLY, 0, 3, true, false, false, false, true, false, false, true},
      {"password", ES_PASSWORD, 0, 3, true, false, false, false, false, true, true, true},
  };
  // Undo needs a change, Paste needs clipboard text and an edit that can be written to, Cut and
  // Delete need a selection in such an edit, and Copy needs just a selection. A password edit
  // refuses Cut and Copy but allows Delete. Select All is off when everything is selected already.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND e = Make(c.style | ES_AUTOHSCROLL, u"示例公司股份");
    SetClipboard(top, c.clipboard ? &some : nullptr);
    if (c.typed) {
      SendMessageW(e, EM_SETSEL, 6, 6);
      Type(e, u"a");
      Pump();
    }
    SendMessageW(e, EM_SETSEL, static_cast<WPARAM>(c.selFrom), c.selTo);
    // Keeps the original procedure and resets the rest. With no steps the menu closes at its first
    // idle, having been recorded.
    watch = MenuWatch{watch.old};
    RightClick(e, 30, 10);
    ASSERT_EQ(watch.popups, 1) << "a right click opens the edit's own menu";
    EXPECT_EQ(watch.texts, (std::vector<std::u16string>{u"撤消(&U)", u"", u"剪切(&T)", u"复制(&C)", u"粘贴(&P)",
                                                          u"删除(&D)", u"", u"全选(&A)"}));
    EXPECT_EQ(watch.enabled[WM_UNDO], c.undo);
    EXPECT_EQ(watch.enabled[WM_CUT], c.cut);
    EXPECT_EQ(watch.enabled[WM_COPY], c.copy);
    EXPECT_EQ(watch.enabled[WM_PASTE], c.paste);
    EXPECT_EQ(watch.enabled[WM_CLEAR], c.clear);
    // The commands' ids are the edit messages themselves, and Select All goes by EM_SETSEL.
    EXPECT_EQ(watch.enabled[EM_SETSEL], c.all);
    // The map entry is erased after the window is gone, since messages during destruction still
    // pass through Watched.
    DestroyWindow(e);
    g_watch.erase(e);
    Pump();
  }
}

TEST_F(EditMenuFixture, CommandsChosenFromTheMenuActOnTheText) {
  HWND e = Make(ES_AUTOHSCROLL, u"示例 Alpha 公司");
  SetClipboard(top, nullptr);
  SendMessageW(e, EM_SETSEL, 3, 8);  // "Alpha"
  const std::filesystem::path png = std::filesystem::current_path() / "edit_context_menu.png";

  // Right click, Cut by its mnemonic.
  watch.steps = {[&](HWND popup) {
    EXPECT_TRUE(QtSaveWindowImage(popup, png.u16string().c_str()));
    QtInjectKey(e, 'T', TRUE, u"t");
    QtInjectKey(e, 'T', FALSE, u"t");
  }};
  RightClick(e, 40, 10);
  EXPECT_EQ(Text(e), u"示例  公司");
  EXPECT_EQ(ClipboardText(), u"Alpha");
  EXPECT_TRUE(std::filesystem::exists(png));

  // Paste at the end, then Undo takes it back: both from the menu.
  SendMessageW(e, EM_SETSEL, 6, 6);
  // The index goes back to 0 with each new list; otherwise the new step would be taken as already
  // done.
  watch.next = 0;
  watch.steps = {[&](HWND) { Key(e, 'P'); }};
  RightClick(e, 40, 10);
  EXPECT_EQ(Text(e), u"示例  公司Alpha");
  watch.next = 0;
  watch.steps = {[&](HWND) { Key(e, 'U'); }};
  RightClick(e, 40, 10);
  EXPECT_EQ(Text(e), u"示例  公司");

  // From the keyboard (the menu key): Select All, then Delete with arrows and Enter.
  watch.next = 0;
  watch.steps = {[&](HWND) { Key(e, 'A'); }};
  Key(e, VK_APPS);
  Pump();
  EXPECT_EQ(Sel(e), std::make_pair(DWORD(0), DWORD(6)));
  watch.next = 0;
  watch.steps = {[&](HWND) {
    for (int i = 0; i < 5; ++i) Key(e, VK_DOWN);  // Undo, Cut, Copy, Paste, Delete: separators are skipped
    Key(e, VK_RETURN);
  }};
  Key(e, VK_APPS);
  Pump();
  // Delete worked on the selection that Select All left behind, so the two menu sessions depend on
  // each other.
  EXPECT_EQ(Text(e), u"");

  // Escape closes the menu and changes nothing.
  SetWindowTextW(e, u"不变");
  watch.next = 0;
  watch.steps = {[&](HWND) { Key(e, VK_ESCAPE); }};
  RightClick(e, 10, 10);
  EXPECT_EQ(Text(e), u"不变");
}
