// The "ComboBox" class: a selection field over a list of the "ComboLBox"
// class, which is the list box with the combo box's ways. A simple combo box
// shows an edit and its list all the time; a drop-down one has an edit and a
// button that drops the list down; a drop-down list shows the selected item
// in the field instead of an edit. The dropped list is a top-level pop-up
// that never takes the activation: it follows the pointer, and a click on an
// item (or Enter) chooses it, while a click anywhere else (or Escape) closes
// it without a choice. F4 and Alt+Down drop it down. CB_ messages map to the
// list's LB_ ones; owner-drawn items are measured, drawn, compared and
// deleted through the combo box's parent with the combo box's id and handle.
#include "ControlCommon.h"
#include "ControlsInternal.h"

namespace qtui::ctl {

namespace {

constexpr int kListId = 1000;
constexpr int kEditId = 1001;
constexpr int kEdge = 2;  // the sunken frame of the field

// The state of one combo box, attached in WM_NCCREATE and detached in WM_NCDESTROY. The window
// procedures of the edit and the list fetch it through the combo box's handle, so the three
// windows share it.
struct ComboData {
  // A drop-down list has no edit, and many branches test edit to tell the kinds apart. The list is
  // null before WM_CREATE and after WM_DESTROY.
  HWND edit = nullptr, list = nullptr;
  HFONT font = nullptr;
  bool dropped = false;
  bool focus = false;
  bool fromDown = false;       // dropped by a press on the combo box: its release is not a choice
  bool pressedInList = false;  // a press began on the dropped list
  bool ownCapture = false;     // the combo box moves the list's capture itself
  bool settingText = false;    // the combo box writes the edit: no CBN_EDITCHANGE
  bool extendedUI = false;
  // The list's selection when it was dropped, -1 for none. Escape goes back to it, and
  // CBN_SELCHANGE is sent only if the choice differs from it.
  int selAtDrop = -1;
  int fieldItemHeight = 0;  // the height of the item in the field
  // Covers the list alone, without the field above it.
  int droppedHeight = 0;    // the list's height when dropped
  // A minimum: the dropped list is never narrower than the combo box, so 0 means the same width.
  int droppedWidth = 0;
  // Set while the combo box resizes itself, so WM_WINDOWPOSCHANGING does not take the new size for
  // a wish about the dropped height.
  bool sizing = false;
};

// The kind sits in the two low style bits: 1 simple, 2 drop-down, 3 drop-down list.
UINT Kind(HWND h) { return StyleOf(h) & 3; }
bool Simple(HWND h) { return Kind(h) == CBS_SIMPLE; }
bool DropList(HWND h) { return Kind(h) == CBS_DROPDOWNLIST; }
bool OwnerDraw(HWND h) { return (StyleOf(h) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
// An owner-drawn list without CBS_HASSTRINGS holds only item data, so there is no text to show or
// search.
bool HasStrings(HWND h) { return !OwnerDraw(h) || (StyleOf(h) & CBS_HASSTRINGS); }

// LB_ERR and CB_ERR are both -1, so a result of the list can be returned as the combo box's own.
// Without a list, Cur and Count give -1.
LRESULT L(ComboData* d, UINT msg, WPARAM w = 0, LPARAM l = 0) { return d->list ? SendMessageW(d->list, msg, w, l) : LB_ERR; }
int Cur(ComboData* d) { return static_cast<int>(L(d, LB_GETCURSEL)); }
int Count(ComboData* d) { return static_cast<int>(L(d, LB_GETCOUNT)); }

// An item of 16 gives 16 + 4 + 2 = 22. ItemRect takes kEdge + 1 = 3 off the top and the bottom
// again, which leaves the 16; the two must change together.
int FieldHeight(ComboData* d) { return d->fieldItemHeight + 2 * kEdge + 2; }
int ButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

std::u16string ItemText(ComboData* d, int i) {
  int n = static_cast<int>(L(d, LB_GETTEXTLEN, static_cast<WPARAM>(i)));
  // Covers both an empty item and the -1 for a bad index.
  if (n <= 0) return {};
  // One more unit than the length, as LB_GETTEXT writes a NUL, which the resize below cuts off.
  std::u16string s(static_cast<size_t>(n) + 1, u'\0');
  n = static_cast<int>(L(d, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data())));
  s.resize(static_cast<size_t>(std::max(0, n)));
  return s;
}

RECT ButtonRect(HWND h) {
  RECT rc;
  GetClientRect(h, &rc);
  // A simple combo box has no button. The empty rectangle at the right edge contains no point.
  if (Simple(h)) return RECT{rc.right, 0, rc.right, 0};
  return RECT{rc.right - kEdge - ButtonWidth(), kEdge, rc.right - kEdge, rc.bottom - kEdge};
}

// The field where the selected item (or the edit) goes.
RECT ItemRect(HWND h, ComboData* d) {
  RECT rc;
  GetClientRect(h, &rc);
  if (Simple(h)) return RECT{0, 0, rc.right, FieldHeight(d)};
  RECT b = ButtonRect(h);
  return RECT{kEdge + 1, kEdge + 1, b.left - 1, rc.bottom - kEdge - 1};
}

// Places the parts that are child windows. The dropped list is a top-level window, so Drop gives
// it its place on the screen.
void Layout(HWND h, ComboData* d) {
  RECT rc;
  GetClientRect(h, &rc);
  if (Simple(h)) {
    int fh = FieldHeight(d);
    if (d->edit) MoveWindow(d->edit, 0, 0, rc.right, fh, TRUE);
    // A combo box lower than its field would give the list a negative height.
    if (d->list) MoveWindow(d->list, 0, fh, rc.right, std::max<int>(0, rc.bottom - fh), TRUE);
    return;
  }
  if (d->edit) {
    RECT r = ItemRect(h, d);
    MoveWindow(d->edit, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  }
}

void InvalidateField(HWND h) { InvalidateRect(h, nullptr, FALSE); }

// The edit, or the field, shows the selected item.
void ShowSelection(HWND h, ComboData* d) {
  if (d->edit) {
    int i = Cur(d);
    // No selection, or items without strings, empties the edit.
    std::u16string text = i >= 0 && HasStrings(h) ? ItemText(d, i) : std::u16string();
    // Setting the text makes the edit send EN_UPDATE and EN_CHANGE during the call. The flag keeps
    // them from reaching the parent as typing by the user.
    d->settingText = true;
    SetWindowTextW(d->edit, text.c_str());
    d->settingText = false;
    // The text is selected only while the user is in the edit, so the next character typed
    // replaces it.
    if (GetFocus() == d->edit) SendMessageW(d->edit, EM_SETSEL, 0, -1);
  }
  InvalidateField(h);
}

void Notify(HWND h, int code) { NotifyParent(h, code); }

RECT ScreenRectOf(HWND w) {
  RECT r{0, 0, 0, 0};
  GetWindowRect(w, &r);
  return r;
}

// The list's height when dropped: whole items up to the dropped height, at least one.
int ListHeight(HWND h, ComboData* d) {
  int n = Count(d);
  RECT wr = ScreenRectOf(d->list), cr;
  GetClientRect(d->list, &cr);
  // What the border takes, the difference between the window's height and the client area's.
  int frame = (wr.bottom - wr.top) - cr.bottom;
  int limit = std::max(d->droppedHeight, 0);
  int total = 0, shown = 0;
  for (int i = 0; i < n; ++i) {
    int ih = static_cast<int>(L(d, LB_GETITEMHEIGHT, static_cast<WPARAM>(i)));
    // A list that gives no usable height falls back to the field's item height, so the loop still
    // makes progress.
    if (ih <= 0) ih = d->fieldItemHeight;
    // With a limit of 100, a frame of 2 and items of 16, six items make 98 and a seventh would
    // make 114, so the height is 98. The first item is taken even when it alone exceeds the limit.
    if (shown > 0 && total + ih + frame > limit && !(StyleOf(h) & CBS_NOINTEGRALHEIGHT)) break;
    total += ih;
    ++shown;
    if (total + frame >= limit) break;
  }
  // An empty list still opens one row high.
  if (shown == 0) total = std::max<int>(static_cast<int>(L(d, LB_GETITEMHEIGHT, 0)), d->fieldItemHeight);
  if (StyleOf(h) & CBS_NOINTEGRALHEIGHT) total = std::max(total, std::min(limit - frame, total));
  return total + frame;
}

void Drop(HWND h, ComboData* d, bool byPress) {
  // A simple combo box never drops its list, as it is always in view.
  if (d->dropped || Simple(h) || !d->list || !IsWindowEnabled(h)) return;
  if (GetFocus() != h && GetFocus() != d->edit) SetFocus(h);
  // Sent before the items are counted and measured, so the parent can fill the list in its
  // handler.
  Notify(h, CBN_DROPDOWN);
  // The handler may have destroyed the window or dropped the list itself. IsWindow has to come
  // first, because d may only be read while the window exists.
  if (!IsWindow(h) || d->dropped) return;
  // Taken before the search below moves the selection, so that a cancel returns to the real one.
  d->selAtDrop = Cur(d);
  if (d->edit && HasStrings(h)) {
    // the list opens on the item the edit names
    std::u16string text = WindowText(d->edit);
    // The start index -1 searches from the top. An exact match is preferred; only without one does
    // the first item beginning with the text count.
    int i = text.empty() ? -1 : static_cast<int>(L(d, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())));
    if (i < 0 && !text.empty())
      i = static_cast<int>(L(d, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())));
    if (i >= 0) L(d, LB_SETCURSEL, static_cast<WPARAM>(i));
  }
  RECT cr = ScreenRectOf(h);
  int w = std::max<int>(cr.right - cr.left, d->droppedWidth);
  int ht = ListHeight(h, d);
  RECT work{0, 0, 0, 0};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  int y = cr.bottom;
  // Opens upwards only if the list does not fit below and does fit above. With a work area to
  // 1000, a combo box from 900 to 922 and a list of 150, the bottom would be 1072, so y becomes
  // 750. If neither side fits it stays below.
  if (work.bottom > work.top && y + ht > work.bottom && cr.top - ht >= work.top) y = cr.top - ht;
  int x = cr.left;
  // Moved left to end at the right edge of the work area, but not past its left edge.
  if (work.right > work.left && x + w > work.right) x = std::max<int>(work.left, work.right - w);
  SetWindowPos(d->list, HWND_TOPMOST, x, y, w, ht, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (Cur(d) >= 0) L(d, LB_SETCURSEL, static_cast<WPARAM>(Cur(d)));  // in view
  d->dropped = true;
  d->fromDown = byPress;
  d->pressedInList = false;
  // The capture sends clicks anywhere to ComboLBoxProc, which is how a click outside closes the
  // list. ownCapture keeps WM_CAPTURECHANGED from being read as a loss of the pointer.
  d->ownCapture = true;
  SetCapture(d->list);
  d->ownCapture = false;
  InvalidateField(h);
}

// Closes the dropped list; with choose the highlighted item becomes the
// selection, else the selection goes back to what it was.
void CloseUp(HWND h, ComboData* d, bool choose) {
  if (!d->dropped) return;
  // Cleared before anything is sent: a handler below may move the focus or the capture, which
  // calls CloseUp again, and that call must return at once.
  d->dropped = false;
  // Read before the parent is notified, so a handler that changes the selection does not affect
  // the comparison at the end.
  int sel = Cur(d);
  if (choose) {
    Notify(h, CBN_SELENDOK);
  } else {
    Notify(h, CBN_SELENDCANCEL);
    if (!IsWindow(h)) return;
    // If the selection did not move the field is left alone, so text typed into the edit survives
    // a cancel.
    if (Cur(d) != d->selAtDrop) {
      L(d, LB_SETCURSEL, static_cast<WPARAM>(d->selAtDrop));
      ShowSelection(h, d);
    }
  }
  // Each notification can end in the parent destroying the combo box, so the window is tested
  // again before d is used.
  if (!IsWindow(h)) return;
  if (GetCapture() == d->list) {
    d->ownCapture = true;
    ReleaseCapture();
    d->ownCapture = false;
  }
  ShowWindow(d->list, SW_HIDE);
  InvalidateField(h);
  Notify(h, CBN_CLOSEUP);
  if (!IsWindow(h)) return;
  if (choose) {
    // For a choice the parent gets CBN_SELENDOK, CBN_CLOSEUP and then CBN_SELCHANGE, by which time
    // the edit already shows the new text.
    ShowSelection(h, d);
    // Moving from item 2 to 5 and back to 2 before Enter sends no CBN_SELCHANGE.
    if (sel != d->selAtDrop) Notify(h, CBN_SELCHANGE);
  }
}

// A new selection by the user in the closed combo box.
void UserSelect(HWND h, ComboData* d, int i) {
  // Picking the current item again is no change, so nothing is sent.
  if (i < 0 || i >= Count(d) || i == Cur(d)) return;
  L(d, LB_SETCURSEL, static_cast<WPARAM>(i));
  ShowSelection(h, d);
  Notify(h, CBN_SELCHANGE);
}

// The highlight in the dropped list moves; the field follows.
void Highlight(HWND h, ComboData* d, int i) {
  if (i < 0 || i >= Count(d) || i == Cur(d)) return;
  // Unlike UserSelect this sends no CBN_SELCHANGE: while the list is open the choice is not final,
  // and CloseUp reports it.
  L(d, LB_SETCURSEL, static_cast<WPARAM>(i));
  ShowSelection(h, d);
}

int PageOf(HWND h, ComboData* d) {
  // At least 1, as it is divided by below and the list may answer -1.
  int ih = std::max(1, static_cast<int>(L(d, LB_GETITEMHEIGHT, 0)));
  int ht = d->dropped ? static_cast<int>(ScreenRectOf(d->list).bottom - ScreenRectOf(d->list).top) : d->droppedHeight;
  (void)h;
  // One row less than fits, so a row stays in view as a reference: 160 high with rows of 16 moves
  // by 9. At least 1, so the key always moves.
  return std::max(1, ht / ih - 1);
}

// Keys of the combo box (or of its edit); true when the combo box took the key.
bool Key(HWND h, ComboData* d, UINT vk, bool alt) {
  // These keys open the list and also close it, in which case the highlighted item is accepted.
  // The extended interface gives up plain F4 and uses the down arrow instead.
  if ((vk == VK_F4 && !d->extendedUI && !alt) || (alt && (vk == VK_DOWN || vk == VK_UP))) {
    if (Simple(h)) return false;
    if (d->dropped) CloseUp(h, d, true);
    else Drop(h, d, false);
    return true;
  }
  // Other Alt combinations are left for the menus and the system.
  if (alt) return false;
  // Enter and Escape belong to the combo box only while the list is open; otherwise they fall
  // through and are reported as not taken.
  if (d->dropped) {
    if (vk == VK_RETURN) {
      CloseUp(h, d, true);
      return true;
    }
    if (vk == VK_ESCAPE) {
      CloseUp(h, d, false);
      return true;
    }
  } else if (d->extendedUI && vk == VK_DOWN && !Simple(h)) {
    Drop(h, d, false);
    return true;
  }
  int n = Count(d);
  int cur = Cur(d);
  int to;
  bool listKeys = DropList(h) || d->dropped;
  switch (vk) {
    // With nothing selected, an arrow key goes to the first item.
    case VK_UP: to = cur < 0 ? 0 : cur - 1; break;
    case VK_DOWN: to = cur < 0 ? 0 : cur + 1; break;
    // With an edit, left and right move its caret and are left to it. So are Home and End below.
    case VK_LEFT: if (!DropList(h)) return false; to = cur < 0 ? 0 : cur - 1; break;
    case VK_RIGHT: if (!DropList(h)) return false; to = cur < 0 ? 0 : cur + 1; break;
    // May go out of range, as in 3 - 9 = -6; the clamp below turns that into 0.
    case VK_PRIOR: to = cur - PageOf(h, d); break;
    case VK_NEXT: to = cur + PageOf(h, d); break;
    case VK_HOME: if (!listKeys || !DropList(h)) return false; to = 0; break;
    case VK_END: if (!listKeys || !DropList(h)) return false; to = n - 1; break;
    default: return false;
  }
  // The key still counts as taken, and the clamp below needs at least one item.
  if (n == 0) return true;
  to = std::clamp(to, 0, n - 1);
  if (d->dropped) Highlight(h, d, to);
  else if (Simple(h)) {
    // A simple combo box has no closing step that would report the choice, so both notices are
    // sent at once.
    if (to != Cur(d)) {
      L(d, LB_SETCURSEL, static_cast<WPARAM>(to));
      ShowSelection(h, d);
      Notify(h, CBN_SELENDOK);
      Notify(h, CBN_SELCHANGE);
    }
  } else {
    UserSelect(h, d, to);
  }
  return true;
}

// A typed character picks the next item that starts with it (drop-down lists).
void CharSelect(HWND h, ComboData* d, char16_t c) {
  // Leaves out control characters such as Tab, Enter and Escape, which also arrive as WM_CHAR.
  if (c < 0x20 || !HasStrings(h)) return;
  std::u16string key(1, c);
  // Searching from the current item lets a repeated letter step through the items that start with
  // it.
  int i = static_cast<int>(L(d, LB_FINDSTRING, static_cast<WPARAM>(Cur(d)), reinterpret_cast<LPARAM>(key.c_str())));
  if (i < 0) return;
  if (d->dropped) Highlight(h, d, i);
  else UserSelect(h, d, i);
}

void PaintCombo(HWND h, HDC dc, ComboData* d) {
  RECT rc;
  GetClientRect(h, &rc);
  int saved = SaveDC(dc);
  SelectObject(dc, PaintFont(d->font));
  bool enabled = IsWindowEnabled(h) != FALSE;
  // The edit and the list cover a simple combo box, so only the background around them is filled.
  if (Simple(h)) {
    HBRUSH br = CtlColor(h, WM_CTLCOLORLISTBOX, dc);
    if (br) FillRect(dc, &rc, br);
    RestoreDC(dc, saved);
    return;
  }
  RECT frame = rc;
  // BF_ADJUST shrinks frame to the inside of the edge, which then bounds the field.
  DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  // The parent may choose the colours, asked with the edit's message or the list's. A disabled
  // field takes the dialog's face colour.
  HBRUSH br = enabled ? CtlColor(h, d->edit ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX, dc) : GetSysColorBrush(COLOR_3DFACE);
  RECT b = ButtonRect(h);
  RECT field{frame.left, frame.top, b.left, frame.bottom};
  if (br) FillRect(dc, &field, br);
  UINT state = DFCS_SCROLLCOMBOBOX | (d->dropped ? DFCS_PUSHED | DFCS_FLAT : 0) | (enabled ? 0 : DFCS_INACTIVE);
  DrawFrameControl(dc, &b, DFC_SCROLL, state);
  // An edit paints the field itself.
  if (!d->edit) {
    RECT item = ItemRect(h, d);
    int i = Cur(d);
    // While the list is open the highlight is in the list, so the field does not show one as well.
    bool selected = d->focus && !d->dropped && enabled;
    if (OwnerDraw(h)) {
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_COMBOBOX;
      dis.CtlID = static_cast<UINT>(IdOf(h));
      // With nothing selected this is -1 as an unsigned number. The parent is still asked to draw,
      // so its handler has to check for it before using the index.
      dis.itemID = static_cast<UINT>(i);
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = ODS_COMBOBOXEDIT | (selected ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
      dis.hwndItem = h;
      dis.hDC = dc;
      dis.rcItem = item;
      dis.itemData = i >= 0 ? static_cast<ULONG_PTR>(L(d, LB_GETITEMDATA, static_cast<WPARAM>(i))) : 0;
      // Whatever the parent selects into the device context is undone before painting goes on.
      int s2 = SaveDC(dc);
      if (HWND p = GetParent(h)) SendMessageW(p, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
      RestoreDC(dc, s2);
    } else {
      SetBkMode(dc, TRANSPARENT);
      if (selected) {
        FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      }
      if (i >= 0) {
        RECT tr = item;
        tr.left += 2;
        DrawCtlText(dc, ItemText(d, i), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS, enabled);
      }
      if (selected) DrawFocusRect(dc, &item);
    }
  }
  RestoreDC(dc, saved);
}

// What the list sends its combo box for owner-drawn items goes to the combo
// box's parent as the combo box's own.
LRESULT ForwardItemMessage(HWND h, UINT msg, LPARAM lParam) {
  // The structure is changed in place and passed on, so what the parent writes into it, such as
  // the item height, gets back to the list. The parent's result is returned too, which the
  // comparison of items needs.
  UINT id = static_cast<UINT>(IdOf(h));
  switch (msg) {
    case WM_DRAWITEM: {
      auto* p = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      p->CtlID = id;
      p->hwndItem = h;
      break;
    }
    case WM_MEASUREITEM:
      // This structure has no window handle, so only the id is replaced.
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlID = id;
      break;
    case WM_COMPAREITEM: {
      auto* p = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
      p->CtlID = id;
      p->hwndItem = h;
      break;
    }
    case WM_DELETEITEM: {
      auto* p = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
      p->CtlID = id;
      p->hwndItem = h;
      break;
    }
    default: break;
  }
  HWND p = GetParent(h);
  return p ? SendMessageW(p, msg, id, lParam) : 0;
}

LRESULT CALLBACK ComboEditProc(HWND e, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND h = GetParent(e);
  auto* d = h ? Data<ComboData>(h) : nullptr;
  if (d) {
    switch (msg) {
      case WM_KEYDOWN:
        // The combo box gets each key before the edit. What Key does not take goes on to EditProc
        // as usual.
        if (Key(h, d, static_cast<UINT>(wParam), false)) return 0;
        break;
      case WM_SYSKEYDOWN:
        if (Key(h, d, static_cast<UINT>(wParam), true)) return 0;
        break;
      case WM_CHAR:
        if (wParam == u'\r' || wParam == 0x1B) {
          if (d->dropped) return 0;
          if (wParam == u'\r') return 0;  // a single-line field: no new line
        }
        break;
      case WM_GETDLGCODE:
        // With the list open the dialog must not use Enter and Escape for its default buttons, so
        // all keys are claimed.
        return EditProc(e, msg, wParam, lParam) | (d->dropped ? DLGC_WANTALLKEYS : 0);
      default:
        break;
    }
  }
  return EditProc(e, msg, wParam, lParam);
}

// Tests the whole window with its scroll bar, unlike the tests against the client area.
bool InList(HWND list, POINT screen) {
  RECT r = ScreenRectOf(list);
  return PtInRect(&r, screen) != FALSE;
}

}  // namespace

// The list box procedure with the combo box's behaviour in front. Keys and focus go to the combo
// box for both sorts of list. The mouse is handled here only for the pop-up; the list of a simple
// combo box works as an ordinary list box and reports through WM_COMMAND.
LRESULT CALLBACK ComboLBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    // made by a combo box, which it reports to from the start
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    // The combo box passes its own handle as the creation parameter in WM_CREATE.
    if (cs->lpCreateParams) SetComboOfList(h, static_cast<HWND>(cs->lpCreateParams));
    return ListBoxProc(h, msg, wParam, lParam);
  }
  HWND combo = ComboOfList(h);
  auto* cd = combo ? Data<ComboData>(combo) : nullptr;
  bool popup = !(StyleOf(h) & WS_CHILD);
  switch (msg) {
    case WM_MOUSEACTIVATE:
      // A click must not activate the pop-up, or the window with the combo box would lose its
      // activation.
      return MA_NOACTIVATE;
    case WM_SETFOCUS:
      // the list never keeps the focus: it belongs to the combo box
      if (combo && IsWindow(combo)) SetFocus(cd && cd->edit ? cd->edit : combo);
      return 0;
    case WM_KEYDOWN:
    case WM_CHAR:
      // Sent to whichever window handles the keys: the edit if there is one, else the combo box.
      if (combo) return SendMessageW(cd && cd->edit ? cd->edit : combo, msg, wParam, lParam);
      return 0;
    default:
      break;
  }
  if (popup && cd && combo) {
    switch (msg) {
      case WM_MOUSEMOVE: {
        if (!cd->dropped) return 0;
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT rc;
        GetClientRect(h, &rc);
        // With the capture held, moves outside the list arrive here too, with coordinates that can
        // be negative. They leave the highlight where it is.
        if (!PtInRect(&rc, pt)) return 0;
        LRESULT r = SendMessageW(h, LB_ITEMFROMPOINT, 0, lParam);
        // A high word other than 0 means that the point is not on an item.
        if (!HIWORD(r)) Highlight(combo, cd, LOWORD(r));
        return 0;
      }
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN: {
        if (!cd->dropped) return 0;
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        POINT sp = pt;
        ClientToScreen(h, &sp);
        RECT rc;
        GetClientRect(h, &rc);
        if (PtInRect(&rc, pt)) {
          // The press only arms the choice, which is made on release, so the user can still drag
          // to another item.
          cd->pressedInList = true;
          return 0;
        }
        // Inside the window but outside the client area: the press is on the frame or the scroll
        // bar.
        if (InList(h, sp) && msg != WM_RBUTTONDOWN) {
          // the list's own scroll bar: let it scroll, then take the pointer back
          LRESULT hit = SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(sp.x, sp.y));
          // The capture has to be given up for the scroll bar to track the pointer. Without the
          // flag, losing it would close the list.
          cd->ownCapture = true;
          ReleaseCapture();
          ListBoxProc(h, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), MAKELPARAM(sp.x, sp.y));
          // The list may have been closed in the meantime, and a hidden list must not hold the
          // capture.
          if (cd->dropped) SetCapture(h);
          cd->ownCapture = false;
          return 0;
        }
        // anywhere else, the combo box itself too: closed without a choice
        CloseUp(combo, cd, false);
        return 0;
      }
      case WM_LBUTTONUP: {
        if (!cd->dropped) return 0;
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT rc;
        GetClientRect(h, &rc);
        // The press that opened the list ends with a release too. If that is over the combo box
        // nothing happens, but dragging into the list and releasing there chooses the item. The
        // flag serves for one release only; later ones need a press inside the list.
        bool fromDown = cd->fromDown;
        cd->fromDown = false;
        if (PtInRect(&rc, pt) && (cd->pressedInList || fromDown)) {
          LRESULT r = SendMessageW(h, LB_ITEMFROMPOINT, 0, lParam);
          if (!HIWORD(r)) {
            Highlight(combo, cd, LOWORD(r));
            CloseUp(combo, cd, true);
          }
        }
        cd->pressedInList = false;
        return 0;
      }
      case WM_RBUTTONUP:
      case WM_MBUTTONUP:
        return 0;
      case WM_CAPTURECHANGED:
        // lParam names the window that gets the capture. If another takes it, clicks outside would
        // no longer arrive here, so the list closes without a choice.
        if (cd->dropped && !cd->ownCapture && reinterpret_cast<HWND>(lParam) != h) CloseUp(combo, cd, false);
        return 0;
      default:
        break;
    }
  }
  return ListBoxProc(h, msg, wParam, lParam);
}

namespace {

// Creation, destruction, placement and size.
LRESULT OnLifetime(HWND h, ComboData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE:
      // d is still null during this message, which is why ComboBoxProc lets it through without
      // data. Later messages find what is attached here.
      Attach<ComboData>(h);
      EnsureClassCursor(h, IDC_ARROW);
      // the combo box draws its own frame; its scroll bars are its list's
      SetWindowLongW(h, GWL_STYLE, static_cast<LONG>(StyleOf(h) & ~(WS_BORDER | WS_VSCROLL | WS_HSCROLL)));
      SetWindowLongW(h, GWL_EXSTYLE, GetWindowLongW(h, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
      // Measured with the default font; WM_SETFONT measures again.
      d->fieldItemHeight = FontHeight(nullptr) + 2;
      if (OwnerDraw(h)) {
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = ODT_COMBOBOX;
        mis.CtlID = static_cast<UINT>(IdOf(h));
        // The item number -1 asks for the height of the field rather than of a list item. The
        // answer is held between 1 and 255.
        mis.itemID = static_cast<UINT>(-1);
        mis.itemHeight = static_cast<UINT>(d->fieldItemHeight);
        if (HWND p = GetParent(h)) SendMessageW(p, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        d->fieldItemHeight = static_cast<int>(std::clamp(mis.itemHeight, 1u, 255u));
      }
      // The two owner-draw bits are passed on unchanged, because the CBS_ and LBS_ styles have the
      // same values for them. The other styles have to be translated one by one.
      DWORD ls = WS_VSCROLL | LBS_NOTIFY | LBS_COMBOBOX | LBS_NOINTEGRALHEIGHT |
                 (StyleOf(h) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) | ((StyleOf(h) & CBS_SORT) ? LBS_SORT : 0) |
                 ((StyleOf(h) & CBS_HASSTRINGS) ? LBS_HASSTRINGS : 0) |
                 ((StyleOf(h) & CBS_DISABLENOSCROLL) ? LBS_DISABLENOSCROLL : 0);
      int fh = FieldHeight(d);
      if (Simple(h)) {
        d->list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_COMBOLBOX, nullptr, WS_CHILD | WS_VISIBLE | ls, 0, fh, cs->cx,
                                  std::max(0, cs->cy - fh), h, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)),
                                  nullptr, h);
      } else {
        // The height given at creation covers the field and the dropped list: 200 with a field of
        // 22 leaves 178 for the list. The window itself shrinks to the field further down.
        d->droppedHeight = std::max(cs->cy - fh, 0);
        d->list = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, WC_COMBOLBOX, nullptr,
                                  WS_POPUP | WS_BORDER | ls, 0, 0, cs->cx, std::max(d->droppedHeight, 1), h, nullptr,
                                  nullptr, h);
      }
      // Returning -1 from WM_CREATE makes the creation of the combo box fail.
      if (!d->list) return -1;
      // For a pop-up the menu argument of CreateWindowExW is a menu and not an id, so the id is
      // set afterwards.
      SetWindowLongPtrW(d->list, GWLP_ID, kListId);
      if (!DropList(h)) {
        DWORD es = WS_CHILD | WS_VISIBLE | ((StyleOf(h) & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0) |
                   ((StyleOf(h) & CBS_UPPERCASE) ? ES_UPPERCASE : 0) | ((StyleOf(h) & CBS_LOWERCASE) ? ES_LOWERCASE : 0);
        d->edit = CreateWindowExW(Simple(h) ? WS_EX_CLIENTEDGE : 0, WC_EDIT, cs->lpszName ? cs->lpszName : u"", es, 0, 0,
                                  10, 10, h, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), nullptr, nullptr);
        if (!d->edit) return -1;
        // ComboEditProc calls EditProc by name, so the former procedure need not be saved.
        SetWindowLongPtrW(d->edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ComboEditProc));
        SendMessageW(d->edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(1, 1));
      }
      if (!Simple(h)) {
        d->sizing = true;
        SetWindowPos(h, nullptr, 0, 0, cs->cx, fh, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        d->sizing = false;
      }
      Layout(h, d);
      return 0;
    }
    case WM_DESTROY:
      if (d->list && IsWindow(d->list)) {
        if (GetCapture() == d->list) ReleaseCapture();
        d->dropped = false;
        // A pop-up is owned and not a child, so it is destroyed here explicitly.
        DestroyWindow(d->list);
      }
      // Messages can still arrive before WM_NCDESTROY; with the list null, L answers them with
      // LB_ERR.
      d->list = nullptr;
      return 0;
    case WM_NCDESTROY:
      Detach<ComboData>(h);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_WINDOWPOSCHANGING: {
      // a drop-down combo box keeps the field's height: the rest is the list's when dropped
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      if (!Simple(h) && !d->sizing && !(wp->flags & SWP_NOSIZE) && wp->cy != FieldHeight(d)) {
        // With a field of 22, a request for 150 sets the dropped height to 128 and the window
        // stays at 22. A height below the field's leaves the dropped height as it was.
        if (wp->cy > FieldHeight(d)) d->droppedHeight = wp->cy - FieldHeight(d);
        wp->cy = FieldHeight(d);
      }
      return 0;
    }
    case WM_SIZE:
      Layout(h, d);
      return 0;
    case WM_GETDLGCODE:
      // In a dialog the arrows and characters come to the combo box, and with the list open Enter
      // and Escape as well.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (d->dropped ? DLGC_WANTALLKEYS : 0);
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// Painting, the font, enabling and focus.
LRESULT OnPaintFontAndFocus(HWND h, ComboData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      // PaintCombo fills the background itself, so erasing first would only flicker.
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return Paint(h, msg, wParam, [&](HDC dc) { PaintCombo(h, dc, d); });
    case WM_SETFONT:
      d->font = reinterpret_cast<HFONT>(wParam);
      if (d->edit) SendMessageW(d->edit, WM_SETFONT, wParam, lParam);
      if (d->list) SendMessageW(d->list, WM_SETFONT, wParam, lParam);
      // Owner-drawn items keep the height the parent gave, whatever the font.
      if (!OwnerDraw(h)) {
        d->fieldItemHeight = FontHeight(d->font) + 2;
        if (d->list) SendMessageW(d->list, LB_SETITEMHEIGHT, 0, MAKELPARAM(FontHeight(d->font), 0));
        if (!Simple(h)) {
          RECT wr = ScreenRectOf(h);
          // The field follows the font at a fixed width; the flag lets this resize pass without
          // changing the dropped height.
          d->sizing = true;
          SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, FieldHeight(d), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
          d->sizing = false;
        }
        Layout(h, d);
      }
      if (LOWORD(lParam)) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_ENABLE:
      if (d->edit) EnableWindow(d->edit, wParam != 0);
      // A disabled combo box cannot keep its list open; the selection goes back as with Escape.
      if (!wParam) CloseUp(h, d, false);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_SETFOCUS:
      if (d->edit) {
        // The edit takes the focus instead, and its EN_SETFOCUS then sends CBN_SETFOCUS. Sending
        // it here too would notify the parent twice.
        SetFocus(d->edit);
        return 0;
      }
      d->focus = true;
      InvalidateField(h);
      Notify(h, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // This is the focus passing on to the edit, not the user leaving. Leaving is reported by
      // EN_KILLFOCUS.
      if (d->edit) return 0;
      CloseUp(h, d, false);
      if (!IsWindow(h)) return 0;
      d->focus = false;
      InvalidateField(h);
      Notify(h, CBN_KILLFOCUS);
      return 0;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The mouse and the keyboard.
LRESULT OnMouseAndKeys(HWND h, ComboData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (Simple(h)) return 0;
      SetFocus(d->edit ? d->edit : h);
      RECT b = ButtonRect(h);
      if (d->dropped) CloseUp(h, d, false);
      else if (DropList(h) || PtInRect(&b, pt)) Drop(h, d, true);
      return 0;
    }
    case WM_MOUSEWHEEL:
      if (d->dropped) return SendMessageW(d->list, msg, wParam, lParam);
      if (GetFocus() == h || GetFocus() == d->edit) {
        // One item for each wheel message, however large its delta.
        Key(h, d, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? VK_UP : VK_DOWN, false);
        return 0;
      }
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_KEYDOWN:
      if (Key(h, d, static_cast<UINT>(wParam), false)) return 0;
      return 0;
    case WM_SYSKEYDOWN:
      if (Key(h, d, static_cast<UINT>(wParam), true)) return 0;
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_CHAR:
      // Characters that reach the combo box itself are meant for its edit.
      if (d->edit) return SendMessageW(d->edit, msg, wParam, lParam);
      CharSelect(h, d, static_cast<char16_t>(wParam));
      return 0;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// Commands and owner-draw messages from the parts, their colours.
LRESULT OnNotifications(HWND h, ComboData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND: {
      HWND from = reinterpret_cast<HWND>(lParam);
      int code = HIWORD(wParam);
      if (from && from == d->edit) {
        switch (code) {
          case EN_SETFOCUS:
            d->focus = true;
            Notify(h, CBN_SETFOCUS);
            break;
          case EN_KILLFOCUS:
            // Leaving the edit closes the list without a choice, before the parent hears of the
            // lost focus.
            CloseUp(h, d, false);
            if (!IsWindow(h)) return 0;
            d->focus = false;
            Notify(h, CBN_KILLFOCUS);
            break;
          case EN_UPDATE:
            if (!d->settingText) Notify(h, CBN_EDITUPDATE);
            break;
          case EN_CHANGE:
            // The combo box is writing the text itself, so this is no change by the user.
            if (d->settingText) break;
            if (d->dropped && HasStrings(h)) {
              // the dropped list shows the first item that starts with the text
              std::u16string text = WindowText(d->edit);
              int i = text.empty() ? -1
                                   : static_cast<int>(L(d, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                        reinterpret_cast<LPARAM>(text.c_str())));
              // Only the list's selection moves. ShowSelection is not called, as it would
              // overwrite what the user is typing.
              if (i >= 0) L(d, LB_SETCURSEL, static_cast<WPARAM>(i));
            }
            Notify(h, CBN_EDITCHANGE);
            break;
          default:
            break;
        }
        return 0;
      }
      // Only for a simple combo box; the choices in a dropped list are reported by CloseUp.
      if (from && from == d->list && Simple(h)) {
        if (code == LBN_SELCHANGE) {
          ShowSelection(h, d);
          Notify(h, CBN_SELENDOK);
          Notify(h, CBN_SELCHANGE);
        } else if (code == LBN_DBLCLK) {
          Notify(h, CBN_DBLCLK);
        }
      }
      return 0;
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
      return ForwardItemMessage(h, msg, lParam);
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      HWND p = GetParent(h);
      // The parent may colour the parts as if they were its own controls. If it returns 0 the
      // default colours apply.
      LRESULT r = p ? SendMessageW(p, msg, wParam, lParam) : 0;
      return r ? r : DefWindowProcW(p ? p : h, msg, wParam, lParam);
    }
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The window text and the clipboard, through the edit.
LRESULT OnTextAndClipboard(HWND h, ComboData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETTEXT: {
      auto* text = reinterpret_cast<LPCWSTR>(lParam);
      if (d->edit) {
        d->settingText = true;
        SetWindowTextW(d->edit, text ? text : u"");
        d->settingText = false;
        return TRUE;
      }
      // Without an edit the text is the selected item, so setting it means selecting. Empty text
      // clears the selection, and text that matches no item changes nothing and returns CB_ERR.
      if (!text || !*text) {
        L(d, LB_SETCURSEL, static_cast<WPARAM>(-1));
        InvalidateField(h);
        return TRUE;
      }
      int i = static_cast<int>(L(d, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam));
      if (i < 0) return CB_ERR;
      L(d, LB_SETCURSEL, static_cast<WPARAM>(i));
      InvalidateField(h);
      return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      if (d->edit) return SendMessageW(d->edit, msg, wParam, lParam);
      std::u16string text = Cur(d) >= 0 && HasStrings(h) ? ItemText(d, Cur(d)) : std::u16string();
      if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
      if (!lParam || wParam == 0) return 0;
      // wParam counts the NUL: a buffer of 5 gets at most 4 characters.
      size_t n = std::min(text.size(), static_cast<size_t>(wParam) - 1);
      auto* buf = reinterpret_cast<LPWSTR>(lParam);
      std::copy_n(text.data(), n, buf);
      buf[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
      return d->edit ? SendMessageW(d->edit, msg, wParam, lParam) : 0;

    // ---- the CB_ messages -----------------------------------------------------------------------------
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The control's messages on the list's items.
LRESULT OnListMessages(HWND h, ComboData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case CB_ADDSTRING:
      return L(d, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING:
      return L(d, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
      // Read before the deletion, which can change the selection. Only removing the selected item
      // rewrites the edit, so typed text is otherwise kept.
      int was = Cur(d);
      LRESULT r = L(d, LB_DELETESTRING, wParam, lParam);
      if (r != CB_ERR && was == static_cast<int>(wParam)) ShowSelection(h, d);
      else InvalidateField(h);
      return r;
    }
    case CB_RESETCONTENT:
      L(d, LB_RESETCONTENT);
      if (d->edit) {
        // The parent emptied the list itself, so it gets no CBN_EDITCHANGE for the cleared edit.
        d->settingText = true;
        SetWindowTextW(d->edit, u"");
        d->settingText = false;
      }
      InvalidateField(h);
      return CB_OKAY;
    case CB_GETCOUNT:
      return L(d, LB_GETCOUNT);
    case CB_GETCURSEL:
      return L(d, LB_GETCURSEL);
    case CB_SETCURSEL: {
      int i = static_cast<int>(wParam);
      // -1 is allowed and clears the selection. The result is then CB_ERR although the call
      // worked, as in Windows. No CBN_SELCHANGE is sent for a selection made by the program.
      if (i != -1 && (i < 0 || i >= Count(d))) return CB_ERR;
      L(d, LB_SETCURSEL, wParam);
      ShowSelection(h, d);
      return i == -1 ? CB_ERR : i;
    }
    case CB_GETLBTEXT:
      return L(d, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
      return L(d, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING:
      return L(d, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
      return L(d, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
      // Matches the beginning of an item, so "ab" selects "abc". Without a match the selection
      // stays.
      int i = static_cast<int>(L(d, LB_FINDSTRING, wParam, lParam));
      if (i < 0) return CB_ERR;
      L(d, LB_SETCURSEL, static_cast<WPARAM>(i));
      ShowSelection(h, d);
      return i;
    }
    case CB_GETITEMDATA:
      return L(d, LB_GETITEMDATA, wParam);
    case CB_SETITEMDATA:
      return L(d, LB_SETITEMDATA, wParam, lParam);
    case CB_SETITEMHEIGHT: {
      int ht = LOWORD(lParam);
      // -1 means the field, any other number an item of the list. A field item of 20 makes the
      // combo box 20 + 4 + 2 = 26 high.
      if (static_cast<int>(wParam) == -1) {
        if (ht <= 0 || ht > 255) return CB_ERR;
        d->fieldItemHeight = ht;
        if (!Simple(h)) {
          RECT wr = ScreenRectOf(h);
          d->sizing = true;
          SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, FieldHeight(d), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
          d->sizing = false;
        }
        Layout(h, d);
        InvalidateRect(h, nullptr, FALSE);
        return 0;
      }
      return L(d, LB_SETITEMHEIGHT, wParam, lParam);
    }
    case CB_GETITEMHEIGHT:
      if (static_cast<int>(wParam) == -1) return d->fieldItemHeight;
      return L(d, LB_GETITEMHEIGHT, wParam);
    case CB_GETTOPINDEX:
      return L(d, LB_GETTOPINDEX);
    case CB_SETTOPINDEX:
      return L(d, LB_SETTOPINDEX, wParam);
    case CB_GETHORIZONTALEXTENT:
      return L(d, LB_GETHORIZONTALEXTENT);
    case CB_SETHORIZONTALEXTENT:
      return L(d, LB_SETHORIZONTALEXTENT, wParam);
    case CB_INITSTORAGE:
      return L(d, LB_INITSTORAGE, wParam, lParam);
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The control's messages on the drop-down, the edit and the rest.
LRESULT OnDropDownAndEdit(HWND h, ComboData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case CB_SHOWDROPDOWN:
      if (wParam) Drop(h, d, false);
      else if (d->dropped) {
        // closed by the program: what is highlighted stays, without a choice notice
        d->dropped = false;
        // dropped is already false at this point, and ownCapture marks the release as the combo
        // box's own doing.
        if (GetCapture() == d->list) {
          d->ownCapture = true;
          ReleaseCapture();
          d->ownCapture = false;
        }
        ShowWindow(d->list, SW_HIDE);
        InvalidateField(h);
        Notify(h, CBN_CLOSEUP);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return d->dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
      if (!lParam) return CB_ERR;
      RECT r = ScreenRectOf(h);
      if (!Simple(h)) {
        // The rectangle of the field and the list together, at the full dropped height: from top
        // 100 with a field of 22 and a list of 178 it ends at 300. The list on the screen can be
        // lower, as ListHeight fits it to its items.
        r.right = std::max<LONG>(r.right, r.left + d->droppedWidth);
        r.bottom = r.top + FieldHeight(d) + d->droppedHeight;
      }
      *reinterpret_cast<RECT*>(lParam) = r;
      return TRUE;
    }
    case CB_SETDROPPEDWIDTH: {
      if (static_cast<int>(wParam) < 0) return CB_ERR;
      d->droppedWidth = static_cast<int>(wParam);
      RECT r = ScreenRectOf(h);
      // Returns the width that takes effect: 50 asked for on a combo box of 120 gives 120.
      return std::max<LRESULT>(d->droppedWidth, r.right - r.left);
    }
    case CB_GETDROPPEDWIDTH: {
      RECT r = ScreenRectOf(h);
      return std::max<LRESULT>(d->droppedWidth, r.right - r.left);
    }
    case CB_LIMITTEXT:
      if (d->edit) SendMessageW(d->edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_GETEDITSEL: {
      if (!d->edit) return CB_ERR;
      DWORD s = 0, e = 0;
      SendMessageW(d->edit, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = s;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = e;
      // The packed result holds 16 bits for each position; the two DWORDs carry the full values
      // for longer text.
      return MAKELRESULT(static_cast<WORD>(s), static_cast<WORD>(e));
    }
    case CB_SETEDITSEL: {
      if (!d->edit) return CB_ERR;
      // Read as signed, so 0xFFFF becomes -1. As the end it goes on to the edit, where it means
      // the end of the text.
      int s = static_cast<short>(LOWORD(lParam)), e = static_cast<short>(HIWORD(lParam));
      if (s == -1) {  // no selection: the caret at the end
        s = e = GetWindowTextLengthW(d->edit);
      }
      SendMessageW(d->edit, EM_SETSEL, static_cast<WPARAM>(s), e);
      return TRUE;
    }
    case CB_SETEXTENDEDUI:
      d->extendedUI = wParam != 0;
      return CB_OKAY;
    case CB_GETEXTENDEDUI:
      return d->extendedUI ? TRUE : FALSE;
    case CB_SETLOCALE:
    case CB_GETLOCALE:
      return 0;
    case CB_GETCOMBOBOXINFO: {
      auto* ci = reinterpret_cast<COMBOBOXINFO*>(lParam);
      // The caller must fill in cbSize first; any other size is refused before anything is
      // written.
      if (!ci || ci->cbSize != sizeof(COMBOBOXINFO)) return FALSE;
      ci->rcItem = ItemRect(h, d);
      ci->rcButton = ButtonRect(h);
      ci->stateButton = Simple(h) ? STATE_SYSTEM_INVISIBLE : d->dropped ? STATE_SYSTEM_PRESSED : 0;
      ci->hwndCombo = h;
      // A drop-down list has no edit, so the combo box itself stands for the item.
      ci->hwndItem = d->edit ? d->edit : h;
      ci->hwndList = d->list;
      return TRUE;
    }
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

}  // namespace

// Sorts the messages by subject to the functions above. A new message has to be listed both here
// and in the switch of its function, otherwise it ends in DefWindowProcW.
LRESULT CALLBACK ComboBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = Data<ComboData>(h);
  // WM_NCCREATE attaches the data. Messages before it or after WM_NCDESTROY find none and get the
  // default handling.
  if (!d && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
    case WM_CREATE:
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_WINDOWPOSCHANGING:
    case WM_SIZE:
    case WM_GETDLGCODE:
      return OnLifetime(h, d, msg, wParam, lParam);
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_SETFONT:
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return OnPaintFontAndFocus(h, d, msg, wParam, lParam);
    case WM_GETFONT:
      return CommonControlMessage(h, msg, d->font);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
      return OnMouseAndKeys(h, d, msg, wParam, lParam);
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      return OnNotifications(h, d, msg, wParam, lParam);
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
      return OnTextAndClipboard(h, d, msg, wParam, lParam);
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_DELETESTRING:
    case CB_RESETCONTENT:
    case CB_GETCOUNT:
    case CB_GETCURSEL:
    case CB_SETCURSEL:
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN:
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING:
    case CB_GETITEMDATA:
    case CB_SETITEMDATA:
    case CB_SETITEMHEIGHT:
    case CB_GETITEMHEIGHT:
    case CB_GETTOPINDEX:
    case CB_SETTOPINDEX:
    case CB_GETHORIZONTALEXTENT:
    case CB_SETHORIZONTALEXTENT:
    case CB_INITSTORAGE:
      return OnListMessages(h, d, msg, wParam, lParam);
    case CB_SHOWDROPDOWN:
    case CB_GETDROPPEDSTATE:
    case CB_GETDROPPEDCONTROLRECT:
    case CB_SETDROPPEDWIDTH:
    case CB_GETDROPPEDWIDTH:
    case CB_LIMITTEXT:
    case CB_GETEDITSEL:
    case CB_SETEDITSEL:
    case CB_SETEXTENDEDUI:
    case CB_GETEXTENDEDUI:
    case CB_SETLOCALE:
    case CB_GETLOCALE:
    case CB_GETCOMBOBOXINFO:
      return OnDropDownAndEdit(h, d, msg, wParam, lParam);
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

}  // namespace qtui::ctl

// Goes through the window procedure, so cbSize must be set beforehand, as for the message itself.
BOOL GetComboBoxInfo(HWND hwndCombo, PCOMBOBOXINFO pcbi) {
  return static_cast<BOOL>(SendMessageW(hwndCombo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(pcbi)));
}
