// The dialog manager: keyboard navigation in dialogs (IsDialogMessage), the
// tab and group order, mnemonics, the default push button, keyboard cues,
// and the button helpers.
#include "Dialog.h"

#include "DialogInternal.h"
#include "MessageMap.h"

#include <algorithm>

namespace qtui {

namespace {

// Turns keyboard messages into dialog navigation. IsDialogMessageW asks the target control through
// WM_GETDLGCODE which keys it wants for itself, then moves the focus, sends a command or presses a
// button, and dispatches what it did not consume. Tab, arrow and mnemonic searches all work on the
// flat control list that Controls rebuilds for each call, so no order is cached. Focus moves made
// here go through DlgSetFocus, which keeps the DialogInfo focus and default-button look in step.
// Keyboard cues are a separate state, stored as a property on each window.
UINT DlgCode(HWND h, WPARAM vk = 0, const MSG* m = nullptr) {
  return static_cast<UINT>(SendMessageW(h, WM_GETDLGCODE, vk, reinterpret_cast<LPARAM>(m)));
}

bool Usable(HWND h) { return IsWindowVisible(h) && IsWindowEnabled(h); }

// The dialog's controls in tab order: the children in z-order, with the
// controls of a WS_EX_CONTROLPARENT child in its place.
void Collect(HWND parent, std::vector<HWND>* out) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    LONG ex = GetWindowLongW(c, GWL_EXSTYLE);
    // A container with children is never listed itself, only its controls are. If it is hidden or
    // disabled, its whole subtree drops out of navigation. One without children counts as an
    // ordinary control.
    if ((ex & WS_EX_CONTROLPARENT) && GetWindow(c, GW_CHILD)) {
      if (Usable(c)) Collect(c, out);
      continue;
    }
    out->push_back(c);
  }
}

std::vector<HWND> Controls(HWND hDlg) {
  std::vector<HWND> v;
  Collect(hDlg, &v);
  return v;
}

// The mnemonic of a control text ("&Save" -> 'S'), 0 for none.
char16_t Mnemonic(const std::u16string& t) {
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i] != u'&') continue;
    // A doubled ampersand is a literal one, so both characters are skipped: "A && B &Save" gives
    // 'S'. The loop bound ignores a lone ampersand at the end.
    if (t[i + 1] == u'&') {
      ++i;
      continue;
    }
    return t[i + 1];
  }
  return 0;
}

// Folds ASCII letters only; other characters must match exactly.
char16_t Fold(char16_t c) {
  if (c >= u'a' && c <= u'z') return char16_t(c - 32);
  return c;
}

std::u16string TextOf(HWND h) {
  int n = GetWindowTextLengthW(h);
  // The extra element is room for the terminator; the string is then cut to the length really
  // copied, which may differ from the length asked for.
  std::u16string s(static_cast<size_t>(std::max(n, 0)) + 1, u'\0');
  int got = GetWindowTextW(h, s.data(), n + 1);
  s.resize(static_cast<size_t>(std::max(got, 0)));
  return s;
}

bool IsPushButton(UINT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

void ShowCues(HWND hDlg, WORD flags) {
  HWND top = GetAncestor(hDlg, GA_ROOT);
  if (!top) top = hDlg;
  LRESULT state = SendMessageW(top, WM_QUERYUISTATE, 0, 0);
  // The state bits mean "hidden", so the change is sent only while at least one of the requested
  // cues is still hidden.
  if (state & flags) SendMessageW(top, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, flags), 0);
}

void PressButton(HWND hDlg, HWND c, UINT code) {
  // A push button is clicked without taking the focus through this code; check boxes and radio
  // buttons get the focus first.
  if (IsPushButton(code)) {
    SendMessageW(c, BM_CLICK, 0, 0);
    return;
  }
  DlgSetFocus(hDlg, c);
  SendMessageW(c, BM_CLICK, 0, 0);
}

// Alt+letter, or a letter where the focus takes no characters.
bool DoMnemonic(HWND hDlg, char16_t ch) {
  char16_t want = Fold(ch);
  if (!want) return false;
  std::vector<HWND> all = Controls(hDlg);
  if (all.empty()) return false;
  HWND focus = GetFocus();
  size_t start = 0;
  auto at = std::find(all.begin(), all.end(), focus);
  // Starting after the focused control makes a repeated letter cycle through controls that share
  // it. The focused control comes last: with four controls and focus at 1, the order is 2, 3, 0,
  // 1.
  if (at != all.end()) start = static_cast<size_t>(at - all.begin()) + 1;
  for (size_t k = 0; k < all.size(); ++k) {
    size_t i = (start + k) % all.size();
    HWND c = all[i];
    if (!Usable(c)) continue;
    UINT code = DlgCode(c);
    // Such a label shows its ampersands as plain text, so they mark no mnemonic.
    if ((code & DLGC_STATIC) && (GetWindowLongW(c, GWL_STYLE) & SS_NOPREFIX)) continue;
    if (Fold(Mnemonic(TextOf(c))) != want) continue;
    ShowCues(hDlg, UISF_HIDEACCEL | UISF_HIDEFOCUS);
    if (code & DLGC_STATIC) {
      // a label moves the focus on to the control after it
      for (size_t j = 1; j < all.size(); ++j) {
        HWND n = all[(i + j) % all.size()];
        if (!Usable(n)) continue;
        if (DlgCode(n) & DLGC_STATIC) continue;
        DlgSetFocus(hDlg, n);
        return true;
      }
      return true;
    }
    if (code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON)) {
      PressButton(hDlg, c, code);
      return true;
    }
    DlgSetFocus(hDlg, c);
    return true;
  }
  return false;
}

void Dispatch(MSG* m) {
  TranslateMessage(m);
  DispatchMessageW(m);
}

}  // namespace

// Keeps the default look on one push button: the focused one, or else the button of defId. Moving
// from Cancel to an edit therefore hands the look back to the defId button. Without a DialogInfo
// nothing changes.
void UpdateDefaultLook(HWND hDlg, HWND focus) {
  auto info = DialogOf(hDlg);
  if (!info) return;
  HWND want = nullptr;
  if (focus && IsChild(hDlg, focus) && IsPushButton(DlgCode(focus))) want = focus;
  else if (info->defId) want = GetDlgItem(hDlg, info->defId);
  if (want && !IsPushButton(DlgCode(want))) want = nullptr;
  HWND had = info->defLook;
  // A destroyed button needs no restyling, and one that stays the default must not lose its look.
  if (had && (!IsWindow(had) || had == want)) had = nullptr;
  if (had && (DlgCode(had) & DLGC_DEFPUSHBUTTON)) SendMessageW(had, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  if (want && !(DlgCode(want) & DLGC_DEFPUSHBUTTON)) SendMessageW(want, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  // a button made the default by its template style loses the look too
  if (!had && want)
    for (HWND c : Controls(hDlg))
      if (c != want && (DlgCode(c) & DLGC_DEFPUSHBUTTON)) SendMessageW(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  info->defLook = want;
}

// The code is read first so that only controls reporting DLGC_HASSETSEL receive EM_SETSEL, where 0
// and -1 select the whole text. The default look is updated last, once the focus has moved.
void DlgSetFocus(HWND hDlg, HWND hCtl) {
  if (!hCtl) return;
  UINT code = DlgCode(hCtl);
  if (code & DLGC_HASSETSEL) SendMessageW(hCtl, EM_SETSEL, 0, -1);
  SetFocus(hCtl);
  if (auto info = DialogOf(hDlg)) info->focus = hCtl;
  UpdateDefaultLook(hDlg, hCtl);
}

LRESULT UiStateDefault(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  static const char16_t* const kProp = u"QtUiState";
  auto state = [&] { return static_cast<WORD>(reinterpret_cast<UINT_PTR>(GetPropW(h, kProp)) & 0xFFFF); };
  auto apply = [&](WORD s) {
    // LOWORD is the action and HIWORD the flags. With both cues hidden the state is 3; clearing
    // UISF_HIDEFOCUS (1) leaves 2, so only the accelerators stay hidden.
    WORD action = LOWORD(wParam), flags = HIWORD(wParam) & (UISF_HIDEFOCUS | UISF_HIDEACCEL | UISF_ACTIVE);
    if (action == UIS_SET) s |= flags;
    else if (action == UIS_CLEAR) s &= WORD(~flags);
    else if (action == UIS_INITIALIZE) s = flags;
    return s;
  };
  switch (msg) {
    case WM_QUERYUISTATE:
      return state();
    case WM_CHANGEUISTATE: {
      // A change request climbs to the topmost window first, and the update then travels down from
      // there, so the whole tree gets the same change.
      if ((GetWindowLongW(h, GWL_STYLE) & WS_CHILD) && GetParent(h)) return SendMessageW(GetParent(h), msg, wParam, lParam);
      if (apply(state()) != state()) SendMessageW(h, WM_UPDATEUISTATE, wParam, lParam);
      return 0;
    }
    case WM_UPDATEUISTATE: {
      SetPropW(h, kProp, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(apply(state()))));
      for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) SendMessageW(c, msg, wParam, lParam);
      return 0;
    }
  }
  return 0;
}

}  // namespace qtui

using namespace qtui;

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  if (!IsWindow(hDlg)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  std::vector<HWND> all = Controls(hDlg);
  if (all.empty()) return nullptr;
  auto ok = [](HWND c) { return (GetWindowLongW(c, GWL_STYLE) & WS_TABSTOP) && Usable(c); };
  auto at = hCtl ? std::find(all.begin(), all.end(), hCtl) : all.end();
  const size_t n = all.size();
  // Without a known control the start is placed so that the first step lands on an end of the
  // list: n - 1 steps forward to 0, and 0 steps back to n - 1.
  size_t i = at == all.end() ? (bPrevious ? 0 : n - 1) : static_cast<size_t>(at - all.begin());
  for (size_t k = 1; k <= n; ++k) {
    // Adding n before subtracting keeps the unsigned index from wrapping below zero: with n = 5, i
    // = 0 and k = 1 backwards, j is 4. At k = n the search reaches the start again, so a sole tab
    // stop finds itself.
    size_t j = bPrevious ? (i + n - k % n) % n : (i + k) % n;
    if (ok(all[j])) return all[j];
  }
  return hCtl;
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  if (!IsWindow(hDlg)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  std::vector<HWND> all = Controls(hDlg);
  if (all.empty()) return nullptr;
  auto at = hCtl ? std::find(all.begin(), all.end(), hCtl) : all.end();
  size_t i = at == all.end() ? 0 : static_cast<size_t>(at - all.begin());
  auto group = [&](size_t k) { return (GetWindowLongW(all[k], GWL_STYLE) & WS_GROUP) != 0; };
  // The group runs from the nearest WS_GROUP control at or before i up to, but not including, the
  // next one. With WS_GROUP on 0 and 3, i = 2 gives first 0 and last 3.
  size_t first = i;
  while (first > 0 && !group(first)) --first;
  size_t last = i + 1;
  while (last < all.size() && !group(last)) ++last;  // one past the group
  const size_t n = last - first;
  for (size_t k = 1; k < n; ++k) {
    size_t off = i - first;
    // Wraps inside the group only: first = 3, n = 3 and i = 5 going forward gives 3 + (2 + 1) % 3
    // = 3.
    size_t j = first + (bPrevious ? (off + n - k) % n : (off + k) % n);
    if (Usable(all[j])) return all[j];
  }
  return hCtl ? hCtl : all[first];
}

// TRUE means the message is finished with, whether it was used for navigation or dispatched here,
// so the caller must not dispatch it again. FALSE leaves it to the caller.
BOOL IsDialogMessageW(HWND hDlg, LPMSG m) {
  if (!m || !hDlg || !IsWindow(hDlg)) return FALSE;
  if (m->hwnd != hDlg && !IsChild(hDlg, m->hwnd)) return FALSE;
  if (CallMsgFilterW(m, MSGF_DIALOGBOX)) return TRUE;
  HWND focus = GetFocus();
  if (!focus || (focus != hDlg && !IsChild(hDlg, focus))) focus = m->hwnd;
  switch (m->message) {
    case WM_KEYDOWN: {
      UINT code = DlgCode(m->hwnd, m->wParam, m);
      // Leaving the switch here sends the key on to the dispatch below, so the control receives it
      // as ordinary input.
      if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) break;
      switch (m->wParam) {
        case VK_TAB: {
          if (code & DLGC_WANTTAB) break;
          ShowCues(hDlg, UISF_HIDEFOCUS);
          BOOL back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
          HWND next = GetNextDlgTabItem(hDlg, focus == hDlg ? nullptr : focus, back);
          if (next) DlgSetFocus(hDlg, next);
          return TRUE;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (code & DLGC_WANTARROWS) break;
          ShowCues(hDlg, UISF_HIDEFOCUS);
          BOOL back = m->wParam == VK_LEFT || m->wParam == VK_UP;
          HWND next = GetNextDlgGroupItem(hDlg, focus == hDlg ? nullptr : focus, back);
          if (next && next != focus) {
            UINT nc = DlgCode(next);
            DlgSetFocus(hDlg, next);
            // Arrows check the radio button they reach; holding Ctrl moves the focus without
            // clicking.
            if ((nc & DLGC_RADIOBUTTON) && !(GetKeyState(VK_CONTROL) & 0x8000)) SendMessageW(next, BM_CLICK, 0, 0);
          }
          return TRUE;
        }
        case VK_RETURN: {
          HWND button = nullptr;
          int id;
          // A focused, enabled push button wins over the dialog's default. Otherwise DM_GETDEFID
          // supplies the id, with IDOK as fallback, and the command is sent even if no control has
          // that id.
          if (focus != hDlg && IsPushButton(DlgCode(focus)) && IsWindowEnabled(focus)) {
            button = focus;
            id = GetDlgCtrlID(focus);
          } else {
            DWORD d = static_cast<DWORD>(SendMessageW(hDlg, DM_GETDEFID, 0, 0));
            id = HIWORD(d) == DC_HASDEFID ? LOWORD(d) : IDOK;
            button = GetDlgItem(hDlg, id);
          }
          // A disabled default button blocks Enter: the key is swallowed with a beep and no
          // command is sent.
          if (button && !IsWindowEnabled(button)) {
            MessageBeep(0);
            return TRUE;
          }
          SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
          return TRUE;
        }
        case VK_ESCAPE: {
          HWND cancel = GetDlgItem(hDlg, IDCANCEL);
          if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return TRUE;
          }
          SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
          return TRUE;
        }
        default:
          break;
      }
      break;
    }
    case WM_SYSKEYDOWN:
      // Alt only reveals the cues; the message is still dispatched.
      if (m->wParam == VK_MENU) ShowCues(hDlg, UISF_HIDEACCEL | UISF_HIDEFOCUS);
      break;
    case WM_CHAR: {
      UINT code = DlgCode(m->hwnd, m->wParam, m);
      if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) break;
      char16_t ch = static_cast<char16_t>(m->wParam);
      if (ch == u'\t' && (code & DLGC_WANTTAB)) break;
      if (ch == u'\t' || ch == u'\r' || ch == 0x1B) return TRUE;  // their keys were handled
      if (ch > u' ' && DoMnemonic(hDlg, ch)) return TRUE;
      break;
    }
    case WM_SYSCHAR:
      if (DoMnemonic(hDlg, static_cast<char16_t>(m->wParam))) return TRUE;
      break;
    default:
      break;
  }
  // a message its own window is handling now (a page's key handed to the windows around it first)
  // is not the dialog's to dispatch again
  if (qtbase::IsBeingDispatched(*m)) return FALSE;
  Dispatch(m);
  return TRUE;
}

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  HWND b = GetDlgItem(hDlg, nIDButton);
  if (!b) return FALSE;
  SendMessageW(b, BM_SETCHECK, uCheck, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  HWND b = GetDlgItem(hDlg, nIDButton);
  return b ? static_cast<UINT>(SendMessageW(b, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  // Accepts the ends in either order. Ids in the range without a control are skipped, and a check
  // id outside the range leaves every button found unchecked.
  if (nIDFirstButton > nIDLastButton) std::swap(nIDFirstButton, nIDLastButton);
  bool any = false;
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
    HWND b = GetDlgItem(hDlg, id);
    if (!b) continue;
    any = true;
    SendMessageW(b, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return any ? TRUE : FALSE;
}
