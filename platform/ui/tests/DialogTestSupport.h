// Small control classes for the dialog tests ("QtDlgEdit", "QtDlgButton",
// "QtDlgLabel") that answer WM_GETDLGCODE and the button messages the way
// the standard controls do, a dialog procedure that records commands, and a
// pump that passes messages through IsDialogMessage.
#pragma once

#include "Dialog.h"
#include "MessageMap.h"
#include "WindowTestSupport.h"

#include <vector>

namespace dlgtest {

// The button's kind lives in its style bits and its check state in GWLP_USERDATA. The kind is read
// afresh for each message, so a BM_SETSTYLE shows in the next WM_GETDLGCODE answer.
inline LRESULT CALLBACK ButtonProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  DWORD type = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)) & BS_TYPEMASK;
  auto click = [&] {
    if (type == BS_AUTORADIOBUTTON) {
      // check this one, clear the others of its group
      HWND parent = GetParent(h);
      HWND first = h;
      // Walks back to the sibling that opens the group. With no WS_GROUP before it, the group
      // starts at the parent's first child.
      while (!(GetWindowLongW(first, GWL_STYLE) & WS_GROUP)) {
        HWND prev = GetWindow(first, GW_HWNDPREV);
        if (!prev) break;
        first = prev;
      }
      for (HWND c = first; c; c = GetWindow(c, GW_HWNDNEXT)) {
        // The first member usually carries WS_GROUP itself; without the exception for it the loop
        // would stop before checking anything.
        if (c != first && (GetWindowLongW(c, GWL_STYLE) & WS_GROUP)) break;
        if ((static_cast<DWORD>(GetWindowLongW(c, GWL_STYLE)) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
          SetWindowLongPtrW(c, GWLP_USERDATA, c == h ? BST_CHECKED : BST_UNCHECKED);
      }
      (void)parent;
    } else if (type == BS_AUTOCHECKBOX) {
      SetWindowLongPtrW(h, GWLP_USERDATA, GetWindowLongPtrW(h, GWLP_USERDATA) ? 0 : 1);
    }
    // Sent after the state has changed, so a parent that asks for the check while handling the
    // command gets the new one.
    SendMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), BN_CLICKED), reinterpret_cast<LPARAM>(h));
  };
  switch (m) {
    case WM_GETDLGCODE:
      if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      return DLGC_BUTTON;
    case BM_SETSTYLE: {
      LONG s = GetWindowLongW(h, GWL_STYLE);
      // Swaps only the type bits, so WS_TABSTOP, WS_GROUP and the other styles survive when the
      // default look moves between buttons.
      SetWindowLongW(h, GWL_STYLE, static_cast<LONG>((s & ~BS_TYPEMASK) | (w & BS_TYPEMASK)));
      return 0;
    }
    case BM_CLICK:
      click();
      return 0;
    case BM_SETCHECK:
      SetWindowLongPtrW(h, GWLP_USERDATA, static_cast<LONG_PTR>(w));
      return 0;
    case BM_GETCHECK:
      return GetWindowLongPtrW(h, GWLP_USERDATA);
    case WM_LBUTTONUP:
      click();
      return 0;
  }
  return DefWindowProcW(h, m, w, l);
}

// The dialog code claims arrows and characters, so the dialog manager leaves them to the edit, and
// DLGC_HASSETSEL brings an EM_SETSEL on tabbing in.
inline LRESULT CALLBACK EditProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_CHAR: {
      if (w < 0x20) return 0;
      int n = GetWindowTextLengthW(h);
      // One extra place for the terminator, cut off again before appending. With "ab" typed, n is
      // 2, the buffer holds 3, and adding 'c' gives "abc"; a kept terminator would end the text at
      // "ab".
      std::u16string s(static_cast<size_t>(n) + 1, u'\0');
      GetWindowTextW(h, s.data(), n + 1);
      s.resize(static_cast<size_t>(n));
      s.push_back(static_cast<char16_t>(w));
      SetWindowTextW(h, s.c_str());
      return 0;
    }
    case EM_SETSEL:
      SetWindowLongPtrW(h, GWLP_USERDATA, GetWindowLongPtrW(h, GWLP_USERDATA) + 1);  // counts the selections
      return 0;
  }
  return DefWindowProcW(h, m, w, l);
}

inline LRESULT CALLBACK LabelProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_GETDLGCODE) return DLGC_STATIC;
  return DefWindowProcW(h, m, w, l);
}

inline void RegisterControls() {
  // The static initialiser runs once per process, so the fixture can call this before each test
  // without registering a class name twice.
  static const bool done = [] {
    struct C {
      LPCWSTR name;
      WNDPROC proc;
    } cs[] = {{u"QtDlgButton", ButtonProc}, {u"QtDlgEdit", EditProc}, {u"QtDlgLabel", LabelProc}};
    for (const C& c : cs) {
      WNDCLASSW wc{};
      wc.lpfnWndProc = c.proc;
      wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
      wc.lpszClassName = c.name;
      RegisterClassW(&wc);
    }
    return true;
  }();
  (void)done;
}

// What the dialog procedure saw; EndDialog on IDOK and IDCANCEL when asked.
struct Log {
  std::vector<int> commands;
  bool endOnOkCancel = false;
  static Log& Get() {
    // One log per thread, kept until someone resets it, so a test must read it on the thread that
    // runs the dialog.
    thread_local Log l;
    return l;
  }
};

inline INT_PTR CALLBACK RecordingDlgProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  Log& log = Log::Get();
  switch (m) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      log.commands.push_back(LOWORD(w));
      // The command id becomes the result of the modal call: Escape yields IDCANCEL there.
      if (log.endOnOkCancel && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) EndDialog(h, LOWORD(w));
      return TRUE;
  }
  return FALSE;
}

inline void Pump(HWND dlg, int rounds = 200) {
  MSG m;
  for (int i = 0; i < rounds; ++i) {
    QtProcessPendingEvents();
    bool any = false;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      any = true;
      if (m.message == WM_QUIT) return;
      // A true IsDialogMessageW has already dispatched the message, and dispatching again would
      // deliver it twice. A handler may destroy the dialog midway, hence the IsWindow test each
      // time.
      if (!IsWindow(dlg) || !IsDialogMessageW(dlg, &m)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
      }
    }
    // More input is fed only after a round that found the queue empty.
    if (!any && !QtFeedInput()) {
      QtProcessPendingEvents();
      // Processing events may have posted something new; PM_NOREMOVE leaves it for the next round.
      if (!PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE) && !QtFeedInput()) return;
    }
  }
}

// Presses and releases a key, with modifiers held around it.
inline void DlgKey(HWND h, UINT vk, std::initializer_list<UINT> mods = {}) {
  for (UINT mod : mods) QtInjectKey(h, mod, TRUE);
  QtInjectKey(h, vk, TRUE);
  QtInjectKey(h, vk, FALSE);
  // Modifiers come up in reverse order: {VK_SHIFT, VK_MENU} releases Alt first, then Shift.
  for (auto it = std::rbegin(mods); it != std::rend(mods); ++it) QtInjectKey(h, *it, FALSE);
}

}  // namespace dlgtest
