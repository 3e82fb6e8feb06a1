// Label editing and what the user selects with the mouse and the keyboard in the list view.
#include "ListViewInternal.h"

#include "AfxTime.h"
#include "ControlCommon.h"
#include "Resources.h"

namespace qtui::ctl::listview {

// ---- label editing ----------------------------------------------------------------------------------------------

LRESULT CALLBACK EditSubclass(HWND e, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The edit is a child of the list, so the list's state is reached through the parent. The saved
  // procedure is used only while d->edit still names this window; otherwise the message gets the
  // default handling.
  HWND h = GetParent(e);
  LvData* d = h ? Data<LvData>(h) : nullptr;
  WNDPROC old = d && d->edit == e ? d->editProc : nullptr;
  if (!old) return DefWindowProcW(e, msg, wParam, lParam);
  switch (msg) {
    // Claiming all keys keeps a dialog's keyboard handling from taking Return and Escape before
    // WM_KEYDOWN sees them.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | CallWindowProcW(old, e, msg, wParam, lParam);
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        // Return accepts and Escape cancels. CancelEdit destroys this window, so the message is
        // not passed on afterwards.
        CancelEdit(h, d, wParam == VK_RETURN);
        return 0;
      }
      break;
    case WM_CHAR:
      // The character that follows either key is swallowed, as a single-line edit would beep at
      // it.
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) return 0;
      break;
    case WM_KILLFOCUS: {
      LRESULT r = CallWindowProcW(old, e, msg, wParam, lParam);
      // The flag is set while CancelEdit runs. If the parent takes the focus while it answers
      // LVN_ENDLABELEDIT, say with a message box, editing must not be ended a second time.
      if (!d->editEnding) CancelEdit(h, d, true);
      return r;
    }
    default: break;
  }
  return CallWindowProcW(old, e, msg, wParam, lParam);
}

// Returns the edit window, or null when the item is invalid, the window can't be created or the
// parent refuses. An edit already open is accepted first.
HWND StartEdit(HWND h, LvData* d, int i) {
  if (d->edit) CancelEdit(h, d, true);
  if (!Valid(d, i)) return nullptr;
  if (GetFocus() != h) SetFocus(h);
  EnsureVisible(h, d, i, false);
  int indent = d->ownerData ? 0 : d->items[static_cast<size_t>(i)].indent;
  RECT s, ic, lb;
  LvParts(h, d, i, indent, &s, &ic, &lb);
  std::u16string text = LvCellText(h, d, i, 0);
  // Outside report view the edit may be wider than the label, to show the whole text: with left at
  // 40 and a text width of 90, right becomes at least 146.
  if (!Report(h)) {
    lb.right = std::max(static_cast<int>(lb.right), static_cast<int>(lb.left) + LvTextWidth(h, d, text) + 16);
  }
  // The window is created without WS_VISIBLE, so nothing appears before the parent has agreed to
  // the edit.
  HWND e = CreateWindowExW(0, WC_EDIT, text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, lb.left, lb.top,
                           std::max(20, static_cast<int>(lb.right - lb.left)), lb.bottom - lb.top, h, nullptr, nullptr,
                           nullptr);
  if (!e) return nullptr;
  SendMessageW(e, WM_SETFONT, reinterpret_cast<WPARAM>(d->font), FALSE);
  // Set before the procedure is replaced, because EditSubclass compares its window with d->edit to
  // find the old procedure.
  d->edit = e;
  d->editItem = i;
  d->editEnding = false;
  d->editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditSubclass)));
  NMLVDISPINFOW di{};
  di.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
  di.item.iItem = i;
  std::u16string buf = text;
  di.item.pszText = buf.data();
  di.item.cchTextMax = static_cast<int>(buf.size()) + 1;
  di.item.lParam = ParamOf(d, i);
  di.item.state = StateOf(h, d, i);
  // A nonzero answer refuses the edit. A handler may also end the edit itself, and d->edit then no
  // longer equals e, which counts as a refusal too.
  if (NotifyParent(h, &di.hdr, LVN_BEGINLABELEDITW) || d->edit != e) {
    // refused
    if (d->edit == e) {
      d->edit = nullptr;
      d->editItem = -1;
    }
    // the edit's own procedure sees it go, and frees its state
    if (IsWindow(e) && d->editProc) SetWindowLongPtrW(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(d->editProc));
    d->editProc = nullptr;
    if (IsWindow(e)) DestroyWindow(e);
    return nullptr;
  }
  ShowWindow(e, SW_SHOW);
  SendMessageW(e, EM_SETSEL, 0, -1);
  SetFocus(e);
  return e;
}

// Ends label editing: LVN_ENDLABELEDIT with the new text (none when
// cancelled); the text is kept when the parent answers TRUE.
void CancelEdit(HWND h, LvData* d, bool accept) {
  // A nested call, for instance from WM_KILLFOCUS during the notification, stops here.
  if (!d->edit || d->editEnding) return;
  d->editEnding = true;
  HWND e = d->edit;
  int i = d->editItem;
  // The text is read before the parent is notified, since the handler may destroy the edit.
  std::u16string text = WindowText(e);
  NMLVDISPINFOW di{};
  di.item.mask = LVIF_PARAM;
  di.item.iItem = i;
  di.item.lParam = ParamOf(d, i);
  if (accept) {
    // Without LVIF_TEXT pszText stays null, and that is how the parent tells a cancelled edit from
    // an accepted one.
    di.item.mask |= LVIF_TEXT;
    di.item.pszText = text.data();
    di.item.cchTextMax = static_cast<int>(text.size()) + 1;
  }
  bool hadFocus = GetFocus() == e;
  LRESULT keep = NotifyParent(h, &di.hdr, LVN_ENDLABELEDITW);
  // Only a text the list stores itself is written back. With owner data or a callback cell the
  // text belongs to the parent, which has already received it in the notification.
  if (accept && keep && Valid(d, i) && !d->ownerData && !d->items[static_cast<size_t>(i)].cells.empty() &&
      !d->items[static_cast<size_t>(i)].cells[0].callback) {
    LVITEMW it{};
    it.mask = LVIF_TEXT;
    it.iItem = i;
    it.pszText = text.data();
    SetItem(h, d, &it);
  }
  d->edit = nullptr;
  d->editItem = -1;
  if (IsWindow(e)) {
    SetWindowLongPtrW(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(d->editProc));
    // The focus goes back to the list only if the edit still had it. When the edit ended because
    // another window took the focus, it stays there.
    if (hadFocus) SetFocus(h);
    DestroyWindow(e);
  }
  d->editProc = nullptr;
  d->editEnding = false;
  InvalidateItem(h, d, i);
}

// ---- user selection -------------------------------------------------------------------------------------------

// What a click or a navigation key does to the selection.
void UserSelect(HWND h, LvData* d, int i, bool shift, bool ctrl, bool toggle) {
  if (!Valid(d, i)) return;
  bool single = (St(h) & LVS_SINGLESEL) != 0;
  // With LVS_SINGLESEL, Shift and Ctrl are ignored, and each selection is a plain one that also
  // moves the mark.
  if (single || (!shift && !ctrl)) {
    DeselectAll(h, d, i);
    SetState(h, d, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    d->mark = i;
  } else if (shift) {
    // The mark is the fixed end of a Shift range and stays put while Shift is used: with the mark
    // at 2, going to 5 and then to 3 passes 2 to 5, then 2 to 3. Without a valid mark the focused
    // item serves, or else i itself.
    if (!Valid(d, d->mark)) d->mark = FocusOf(d) >= 0 ? FocusOf(d) : i;
    SelectRange(h, d, d->mark, i, !ctrl);
    SetState(h, d, i, LVIS_FOCUSED, LVIS_FOCUSED);
  } else {
    if (toggle) {
      UINT s = StateOf(h, d, i);
      // The mask covers both bits, so the selected bit is flipped while the focused bit is set in
      // either case.
      SetState(h, d, i, ((s & LVIS_SELECTED) ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    } else {
      SetState(h, d, i, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    d->mark = i;
  }
  EnsureVisible(h, d, i, false);
}

int TypeAhead(HWND h, LvData* d, char16_t c) {
  DWORD now = GetTickCount();
  // The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFFB to 5 is 10 ms.
  if (d->search.empty() || now - d->searchTick > kSearchResetMs) d->search.clear();
  d->searchTick = now;
  // Tested before c is added, so it is true only if every earlier character equals c. After "b",
  // another "b" looks for "b" again, while "a" looks for "ba".
  bool same = !d->search.empty() && d->search.find_first_not_of(c) == std::u16string::npos;
  d->search.push_back(c);
  int from = FocusOf(d);
  LVFINDINFOW fi{};
  fi.flags = LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP;
  // the same letter again steps through the items that start with it
  std::u16string key = same ? std::u16string(1, c) : d->search;
  fi.psz = key.c_str();
  // A growing word starts one item further back, so that the focused item can go on matching. With
  // the focus at 7, "b" starts from 7 and a following "a" looks for "ba" from 6.
  int start = (d->search.size() == 1 || same) ? from : from - 1;
  return FindItem(h, d, start, &fi);
}

void KeyDown(HWND h, LvData* d, UINT vk) {
  NMLVKEYDOWN kd{};
  kd.wVKey = static_cast<WORD>(vk);
  NotifyParent(h, &kd.hdr, LVN_KEYDOWN);
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  int n = Count(d);
  int cur = FocusOf(d);
  int page = LinesPerPage(h, d);
  int per = Report(h) ? 1 : CellsOf(h, d).perLine;
  bool list = View(h) == LVS_LIST;
  int to = -1;
  // Where items are freely placed, an arrow key goes to the neighbour in that direction, or does
  // nothing if there is none. Setting vk to 0 skips the switch but keeps the shared selection code
  // at the end.
  if (Placed(h, d) && Valid(d, cur) && (vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT)) {
    to = Neighbour(h, d, cur, vk == VK_LEFT ? -1 : vk == VK_RIGHT ? 1 : 0, vk == VK_UP ? -1 : vk == VK_DOWN ? 1 : 0);
    if (to < 0) return;
    vk = 0;
  }
  switch (vk) {
    case 0: break;
    // In list view items run down the columns, so Up and Down step by one and Left and Right by a
    // whole column; in the icon views it is the other way round. With per at 10, Right in list
    // view goes from 3 to 13.
    case VK_UP: to = cur < 0 ? 0 : cur - (Report(h) || list ? 1 : per); break;
    case VK_DOWN: to = cur < 0 ? 0 : cur + (Report(h) || list ? 1 : per); break;
    case VK_LEFT:
      if (Report(h)) {
        SetScrollX(h, d, d->scrollX - 16);
        return;
      }
      to = cur < 0 ? 0 : cur - (list ? per : 1);
      break;
    case VK_RIGHT:
      if (Report(h)) {
        SetScrollX(h, d, d->scrollX + 16);
        return;
      }
      to = cur < 0 ? 0 : cur + (list ? per : 1);
      break;
    case VK_PRIOR:
      // The first press goes to the top visible row, the next one back by a page less one row:
      // with top 20 and page 10, row 25 goes to 20, then to 11. Page Down mirrors this, from 25 to
      // 29 and then to 38.
      if (Report(h))
        to = (cur <= d->top) ? cur - (page - 1) : d->top;
      else
        to = cur - page * per;
      break;
    case VK_NEXT:
      if (Report(h))
        to = (cur >= d->top + page - 1) ? cur + (page - 1) : d->top + page - 1;
      else
        to = cur + page * per;
      break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    case VK_SPACE:
      if (!Valid(d, cur)) return;
      if (ctrl && !(St(h) & LVS_SINGLESEL))
        UserSelect(h, d, cur, false, true, true);
      else if (d->ex & LVS_EX_CHECKBOXES)
        ToggleCheck(h, d, cur);
      else if (!(StateOf(h, d, cur) & LVIS_SELECTED))
        UserSelect(h, d, cur, shift, false, false);
      return;
    case VK_RETURN: {
      NMHDR nm{};
      NotifyParent(h, &nm, NM_RETURN);
      if (Valid(d, cur)) NotifyActivate(h, LVN_ITEMACTIVATE, cur, 0, POINT{0, 0}, d);
      return;
    }
    case VK_F2:
      if ((St(h) & LVS_EDITLABELS) && Valid(d, cur)) StartEdit(h, d, cur);
      return;
    default: return;
  }
  // An empty list must leave here, because std::clamp needs an upper bound that is not below the
  // lower one.
  if (n == 0) return;
  to = std::clamp(to, 0, n - 1);
  // Ctrl alone moves the focus and leaves the selection and the mark as they are; Ctrl+Space can
  // then toggle the focused item.
  if (ctrl && !shift && !(St(h) & LVS_SINGLESEL)) {
    SetState(h, d, to, LVIS_FOCUSED, LVIS_FOCUSED);
    EnsureVisible(h, d, to, false);
    return;
  }
  UserSelect(h, d, to, shift, ctrl, false);
}

void MouseDown(HWND h, LvData* d, POINT pt, WPARAM keys, bool right, bool dbl) {
  if (d->edit) CancelEdit(h, d, true);
  // A new press stops the timer set by the last release, so a double-click doesn't open the label
  // edit.
  KillTimer(h, kEditTimer);
  // Read before SetFocus, so that a click which merely brings the focus to the list can't start an
  // edit.
  bool hadFocus = GetFocus() == h;
  if (!hadFocus) SetFocus(h);
  UINT flags;
  int sub;
  int i = HitTest(h, d, pt, &flags, &sub);
  if (!(flags & LVHT_ONITEM)) i = -1;
  bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
  d->pendingEdit = -1;
  // This path leaves lDown and rDown unset, so MouseUp ignores the release that follows a
  // double-click.
  if (dbl) {
    if (i >= 0 && (flags & LVHT_ONITEMSTATEICON) && !right) ToggleCheck(h, d, i);
    NotifyActivate(h, right ? NM_RDBLCLK : NM_DBLCLK, i, sub, pt, d);
    if (i >= 0 && !right) NotifyActivate(h, LVN_ITEMACTIVATE, i, sub, pt, d);
    return;
  }
  if (i < 0) {
    if (!shift && !ctrl) DeselectAll(h, d, -1);
  } else if ((flags & LVHT_ONITEMSTATEICON) && !right && (d->ex & LVS_EX_CHECKBOXES)) {
    ToggleCheck(h, d, i);
  } else if (right) {
    // A right click on a selected item keeps the whole selection, so a context menu can apply to
    // all of it.
    if (!(StateOf(h, d, i) & LVIS_SELECTED))
      UserSelect(h, d, i, false, false, false);
    else
      SetState(h, d, i, LVIS_FOCUSED, LVIS_FOCUSED);
  } else {
    UINT s = StateOf(h, d, i);
    bool wasSoleFocused = hadFocus && (s & LVIS_SELECTED) && (s & LVIS_FOCUSED) && !shift && !ctrl;
    if (wasSoleFocused && (St(h) & LVS_EDITLABELS) && (flags & LVHT_ONITEMLABEL) && (Report(h) ? sub == 0 : true))
      d->pendingEdit = i;
    // a press on a selected item keeps the others for a drag; the release narrows it
    if (!(wasSoleFocused && Selected(d).size() > 1)) UserSelect(h, d, i, shift, ctrl, true);
  }
  d->downAt = pt;
  d->downItem = i;
  d->dragging = false;
  if (right)
    d->rDown = true;
  else
    d->lDown = true;
  // With the capture the release arrives even when the pointer has left the window.
  SetCapture(h);
}

void MouseUp(HWND h, LvData* d, POINT pt, bool right) {
  bool wasDown = right ? d->rDown : d->lDown;
  d->lDown = d->rDown = false;
  if (GetCapture() == h) ReleaseCapture();
  if (!wasDown) return;
  if (d->dragging) {
    d->dragging = false;
    return;
  }
  UINT flags;
  int sub;
  // The point of the press is tested, not that of the release, so a movement too small for a drag
  // still counts for the item pressed.
  int i = HitTest(h, d, d->downAt, &flags, &sub);
  if (!(flags & LVHT_ONITEM)) i = -1;
  if (!right && i >= 0 && Selected(d).size() > 1 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 &&
      !(flags & LVHT_ONITEMSTATEICON))
    UserSelect(h, d, i, false, false, false);
  NotifyActivate(h, right ? NM_RCLICK : NM_CLICK, i, sub, pt, d);
  // The edit waits for one double-click time, in which a second press can still stop it. The
  // parent may have destroyed the list while handling NM_CLICK, hence IsWindow.
  if (!right && d->pendingEdit >= 0 && d->pendingEdit == i && IsWindow(h))
    SetTimer(h, kEditTimer, GetDoubleClickTime(), nullptr);
  else
    d->pendingEdit = -1;
}

// A cell's tool rectangle and the one its text is drawn in (sub 0: the label).
void TipRects(HWND h, LvData* d, int i, int sub, RECT* tool, RECT* text) {
  int indent = d->ownerData ? 0 : d->items[static_cast<size_t>(i)].indent;
  RECT st, ic, lb;
  LvParts(h, d, i, indent, &st, &ic, &lb);
  *tool = lb;
  *text = RECT{lb.left + 2, lb.top, lb.right - 2, lb.bottom};
  if (Report(h) && sub > 0) {
    RECT b = LvBounds(h, d, i);
    int left = ColumnLeft(d, sub);
    *tool = RECT{left, b.top, left + std::max(0, d->cols[static_cast<size_t>(sub)].cx), b.bottom};
    *text = RECT{tool->left + 6, b.top, tool->right - 6, b.bottom};
  }
}

// The cell under a point that may show a tip.
bool TipCell(HWND h, LvData* d, POINT pt, int* item, int* sub, RECT* tool) {
  UINT flags = 0;
  int s = -1;
  int i = HitTest(h, d, pt, &flags, &s);
  if (!Valid(d, i)) return false;
  if (!Report(h)) s = 0;
  if (s < 0 || (Report(h) && s >= ColCount(d))) return false;
  // In the first column the pointer must be on the label, as the icons show no tip.
  if (s == 0 && !(flags & LVHT_ONITEMLABEL)) return false;
  RECT text;
  TipRects(h, d, i, s, tool, &text);
  if (!PtInRect(tool, pt)) return false;
  *item = i;
  *sub = s;
  return true;
}

void TipTrack(HWND h, LvData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (d->edit) return;
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  int i, s;
  RECT tool;
  if (!TipCell(h, d, pt, &i, &s, &tool)) {
    d->tips.Track(h, -1, RECT{}, msg, wParam, lParam);
    return;
  }
  // Item and column are packed into one key, which TipText takes apart again: item 3, column 2
  // gives 770, and 770 / 256 is 3 with 2 left over.
  d->tips.Track(h, static_cast<intptr_t>(i) * 256 + s, tool, msg, wParam, lParam);
}

// The tip's text: a text cut short in full, over itself; with
// LVS_EX_INFOTIP what the parent answers to LVN_GETINFOTIP.
void TipText(HWND h, LvData* d, NMHDR* nm) {
  intptr_t key = d->tips.Key();
  int i = static_cast<int>(key / 256), s = static_cast<int>(key % 256);
  std::u16string shown;
  RECT text{}, tool{};
  bool inPlace = false;
  // The key was stored at an earlier mouse message and the items may have changed since, so item
  // and column are checked again.
  if (key >= 0 && Valid(d, i) && (s == 0 || (Report(h) && s < ColCount(d)))) {
    std::u16string full = LvCellText(h, d, i, s);
    TipRects(h, d, i, s, &tool, &text);
    bool cut = View(h) != LVS_ICON && LvTextWidth(h, d, full) > text.right - text.left;
    if (d->ex & LVS_EX_INFOTIP) {
      std::vector<WCHAR> buf(1024, 0);
      // The cut text is filled in beforehand and is shown if the parent leaves the buffer alone.
      // At most 1023 characters are copied, so the terminating zero remains.
      if (cut) std::copy_n(full.data(), std::min<size_t>(full.size(), buf.size() - 1), buf.data());
      NMLVGETINFOTIPW it{};
      it.dwFlags = cut ? 0 : LVGIT_UNFOLDED;
      it.pszText = buf.data();
      it.cchTextMax = static_cast<int>(buf.size());
      it.iItem = i;
      it.iSubItem = s;
      it.lParam = ParamOf(d, i);
      NotifyParent(h, &it.hdr, LVN_GETINFOTIPW);
      // Ends the string even if the parent filled the whole buffer.
      buf.back() = 0;
      shown = buf.data();
    } else if (cut) {
      shown = full;
      inPlace = true;
    }
  }
  d->tips.Answer(nm, shown, inPlace ? &text : nullptr);
}

void MouseMove(HWND h, LvData* d, POINT pt) {
  if (!(d->lDown || d->rDown) || d->dragging) return;
  // Both distances must be within the limits to remain a click; with a limit of 4, a move of 5 on
  // one axis starts the drag.
  if (std::abs(pt.x - d->downAt.x) <= GetSystemMetrics(SM_CXDRAG) &&
      std::abs(pt.y - d->downAt.y) <= GetSystemMetrics(SM_CYDRAG))
    return;
  d->dragging = true;
  d->pendingEdit = -1;
  if (Valid(d, d->downItem)) {
    bool right = d->rDown;
    // Capture and button flags are given up before the parent is told, since its handler may run a
    // drag with a capture of its own.
    if (GetCapture() == h) ReleaseCapture();
    d->lDown = d->rDown = false;
    NotifyLv(h, right ? LVN_BEGINRDRAG : LVN_BEGINDRAG, d->downItem, 0, 0, 0, 0, ParamOf(d, d->downItem), d->downAt);
  }
}

void Scroll(HWND h, LvData* d, UINT code, bool vertical) {
  // List view scrolls sideways by whole columns and so shares d->top with vertical scrolling; the
  // other views scroll sideways by pixels.
  bool lines = vertical || View(h) == LVS_LIST;
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(h, vertical ? SB_VERT : SB_HORZ, &si);
  int pos = lines ? d->top : d->scrollX;
  RECT rc;
  GetClientRect(h, &rc);
  int page = lines ? LinesPerPage(h, d) : static_cast<int>(rc.right);
  int line = lines ? 1 : 16;
  std::optional<int> to = ScrollTarget(code, pos, line, page, 1 << 30, si.nTrackPos);
  if (!to) return;
  if (lines)
    SetTop(h, d, *to);
  else
    SetScrollX(h, d, *to);
}

void CreateHeader(HWND h, LvData* d) {
  DWORD hs = WS_CHILD | HDS_HORZ | HDS_FULLDRAG | ((St(h) & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS) |
             ((d->ex & LVS_EX_HEADERDRAGDROP) ? HDS_DRAGDROP : 0);
  d->header = CreateWindowExW(0, WC_HEADER, u"", hs, 0, 0, 0, 0, h, nullptr, nullptr, nullptr);
}

}  // namespace qtui::ctl::listview
