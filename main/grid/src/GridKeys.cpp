// The keyboard: the key map, typing that starts editing, going on after an
// edit ended with Tab or a navigation key; the auto-scroll and hover-tip
// timers.
#include "GridCtrl.h"

#include "TitleTip.h"
#include "XTipWnd.h"

#include <cstring>

namespace {
bool KeyDown(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }
// The application's switch that hands typed keys to the keyboard spirit.
bool g_keyboardSpiritOn = false;
}  // namespace

void GridSetKeyboardSpirit(bool on) { g_keyboardSpiritOn = on; }
bool GridKeyboardSpirit() { return g_keyboardSpiritOn; }

namespace {
CString DefaultNumberingHeader() { return CString(u"序号"); }
PFN_GridNumberingHeader g_pfnNumberingHeader = &DefaultNumberingHeader;
}  // namespace

void GridSetNumberingHeaderSource(PFN_GridNumberingHeader pfn) {
  g_pfnNumberingHeader = pfn ? pfn : &DefaultNumberingHeader;
}
CString GridNumberingHeader() { return g_pfnNumberingHeader(); }

void CGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (tipWnd && ::IsWindow(tipWnd->GetSafeHwnd())) tipWnd->Hide();
  if (!IsValidCell(focusCell)) focusCell = GetTopLeftNonFixedCell();
  if (!IsValidCell(focusCell)) {
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    return;
  }
  T_KeyMove m;
  m.nChar = nChar, m.nRepCnt = nRepCnt, m.nFlags = nFlags;
  m.next = focusCell;
  m.ctrl = KeyDown(VK_CONTROL), m.shift = KeyDown(VK_SHIFT);
  m.hBar = IsHScrollBarEnabled(), m.vBar = IsVScrollBarEnabled();
  OnClipboardKey(m);
  m.tab = nChar == VK_TAB;
  if (!MoveByKey(m)) return;
  if (!skipNextKeyMove && IsValidCell(m.next)) FocusKeyMove(m);
  if (skipNextKeyMove) skipNextKeyMove = 0;
}

void CGridCtrl::OnClipboardKey(const T_KeyMove& k) {
  if (k.ctrl) {
    switch (k.nChar) {
      case 'A': OnEditSelectAll(); break;
      case 'C':
      case VK_INSERT: OnEditCopy(); break;
      case 'V': OnEditPaste(); break;
      case 'X': OnEditCut(); break;
      case VK_ADD:
        AutoSizeColumns();
        Invalidate();
        break;
      default: break;
    }
  } else if (k.shift && k.nChar == VK_INSERT) {
    OnEditPaste();
  }
}

bool CGridCtrl::MoveByKey(T_KeyMove& m) {
  switch (m.nChar) {
    case VK_DELETE: EmptySelectedCells(); break;
    case VK_DOWN: KeyStepRow(m, 1); break;
    case VK_UP: KeyStepRow(m, -1); break;
    case VK_RIGHT:
    case VK_TAB:
      if (m.tab && m.shift)
        KeyStepLeft(m);
      else if (!KeyStepRight(m))
        return false;
      break;
    case VK_LEFT: KeyStepLeft(m); break;
    case VK_NEXT: KeyPageDown(m); break;
    case VK_PRIOR: KeyPageUp(m); break;
    case VK_HOME: KeyHome(m); break;
    case VK_END: KeyEnd(m); break;
    case VK_F2: OnEditCell(focusCell.row, focusCell.col, CPoint(-1, -1), VK_LBUTTON); break;
    default: CWnd::OnKeyDown(m.nChar, m.nRepCnt, m.nFlags); return false;
  }
  return true;
}

// One shown row down (nStep 1) or up (-1); at the edge the parent hears of it.
void CGridCtrl::KeyStepRow(T_KeyMove& m, int nStep) {
  CCellID& next = m.next;
  auto inside = [&](int r) { return nStep > 0 ? r < rowCount : r >= fixedRowCount; };
  int r = next.row + nStep;
  while (inside(r) && GetRowHeight(r) <= 0) r += nStep;
  if (inside(r)) {
    const CCellRange v = GetVisibleNonFixedCellRange();
    if (m.vBar || v.InRange(r, next.col) || IsCellVisible(r, next.col)) next.row = r;
  }
  if (next == focusCell) SendNotifyToParent(next.row, next.col, nStep > 0 ? GVN_DOWNEDGE : GVN_UPEDGE);
}

// Right, or Tab (past the last column to the next row); false when Tab leaves the grid.
bool CGridCtrl::KeyStepRight(T_KeyMove& m) {
  CCellID& next = m.next;
  if (m.tab && tabLeavesGrid) {
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_NEXTDLGCTL, 0, 0);
    return false;
  }
  const int old = next.col;
  int c = focusCell.col;
  while (c < columnCount && IsCellVisible(next.row, c)) ++c;
  next.col = c;
  if (m.tab) {
    if (next.col >= columnCount && next.row < rowCount - 1) {
      int r = next.row + 1;
      while (r < rowCount && GetRowHeight(r) <= 0) ++r;
      if (r < rowCount && (IsCellVisible(r, old) || m.vBar)) {
        next.row = r;
        next.col = fixedColumnCount;
        m.wrapped = true;
      }
    } else {
      CWnd::OnKeyDown(m.nChar, m.nRepCnt, m.nFlags);
    }
  }
  while (next.col < columnCount && GetColumnWidth(next.col) <= 0) ++next.col;
  if (next.col >= columnCount || (!m.hBar && !IsCellVisible(next.row, next.col))) next.col = old;
  return true;
}

// Left, or Shift+Tab (before the first column to the row above).
void CGridCtrl::KeyStepLeft(T_KeyMove& m) {
  CCellID& next = m.next;
  const int old = next.col;
  int c = focusCell.col;
  while (c >= 2 && IsCellVisible(next.row, c)) --c;
  if (c >= 2 || !IsCellVisible(next.row, c))
    next.col = c;
  else
    next.col = 1;
  if (m.tab) {
    if (next.col == fixedColumnCount - 1 && next.row > fixedRowCount) {
      int r = next.row - 1;
      while (r > fixedRowCount && GetRowHeight(r) <= 0) --r;
      if (IsCellVisible(r, old) || m.vBar) {
        next.row = r;
        next.col = columnCount - 1;
        m.wrapped = true;
      }
    } else {
      CWnd::OnKeyDown(m.nChar, m.nRepCnt, m.nFlags);
    }
  }
  while (next.col >= fixedColumnCount && GetColumnWidth(next.col) <= 0) --next.col;
  if (next.col < fixedColumnCount || (!m.hBar && !IsCellVisible(next.row, next.col))) next.col = old;
}

namespace {
// The last row that shows whole from the top-left cell down, or -1.
int LastWholeRow(CGridCtrl& Grid, int nRowCount) {
  CRect client;
  Grid.GetClientRect(&client);
  int y = Grid.GetFixedRowHeight(), last = -1;
  for (int r = Grid.GetTopLeftNonFixedCell().row; r < nRowCount; ++r) {
    y += Grid.GetRowHeight(r);
    if (y > client.bottom) break;
    if (Grid.GetRowHeight(r) > 0) last = r;
  }
  return last;
}
}  // namespace

void CGridCtrl::KeyPageDown(T_KeyMove& m) {
  CCellID& next = m.next;
  const CCellID before = GetTopLeftNonFixedCell();
  SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
  m.vSent = true;
  const int d = GetTopLeftNonFixedCell().row - before.row;
  if (d != 0) {
    next.row = std::min(rowCount - 1, next.row + d);
  } else if (IsCellVisible(rowCount - 1, next.col) || m.vBar) {
    next.row = rowCount - 1;
  } else {
    const int last = LastWholeRow(*this, rowCount);
    if (last > next.row) next.row = last;
  }
}

void CGridCtrl::KeyPageUp(T_KeyMove& m) {
  const CCellID before = GetTopLeftNonFixedCell();
  SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
  m.vSent = true;
  const int d = GetTopLeftNonFixedCell().row - before.row;
  m.next.row = d != 0 ? std::max(fixedRowCount, m.next.row + d) : fixedRowCount;
}

void CGridCtrl::KeyHome(T_KeyMove& m) {
  CCellID& next = m.next;
  if (m.ctrl) {
    SendMessage(WM_VSCROLL, SB_TOP, 0);
    SendMessage(WM_HSCROLL, SB_LEFT, 0);
    m.vSent = m.hSent = true;
    next = CCellID(fixedRowCount, fixedColumnCount);
  } else {
    SendMessage(WM_HSCROLL, SB_LEFT, 0);
    m.hSent = true;
    next.col = fixedColumnCount;
  }
  while (next.col < columnCount - 1 && GetColumnWidth(next.col) <= 0) ++next.col;
  while (next.row < rowCount - 1 && GetRowHeight(next.row) <= 0) ++next.row;
}

void CGridCtrl::KeyEnd(T_KeyMove& m) {
  CCellID& next = m.next;
  if (m.ctrl) {
    SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    SendMessage(WM_HSCROLL, SB_RIGHT, 0);
    m.vSent = m.hSent = true;
    next = CCellID(rowCount - 1, columnCount - 1);
  } else {
    SendMessage(WM_HSCROLL, SB_RIGHT, 0);
    m.hSent = true;
    next.col = columnCount - 1;
  }
  CRect client;
  GetClientRect(&client);
  if (IsHScrollBarEnabled()) {
    while (next.col > fixedColumnCount + 1 && GetColumnWidth(next.col) <= 0) --next.col;
  } else {
    int x = GetFixedColumnWidth(), last = -1;
    for (int c = GetTopLeftNonFixedCell().col; c < columnCount; ++c) {
      x += GetColumnWidth(c);
      if (x > client.right) break;
      if (GetColumnWidth(c) > 0) last = c;
    }
    next.col = last > focusCell.col ? last : focusCell.col;
  }
  if (IsVScrollBarEnabled()) {
    while (next.row > fixedRowCount + 1 && GetRowHeight(next.row) <= 0) --next.row;
  } else {
    const int last = LastWholeRow(*this, rowCount);
    next.row = last > focusCell.row ? last : focusCell.row;
  }
}

// Selects and focuses the cell the key moved to, scrolling it into view.
void CGridCtrl::FocusKeyMove(T_KeyMove& m) {
  const CCellID next = m.next;
  if (mouseMode == 0) {
    previousSelectedCells.clear();
    mouseMode = listMode ? 3 : 4;
    if (!m.shift || m.tab) selectionStartCell = next;
    SendNotifyToParent(next.row, next.col, LVN_ITEMCHANGING);
    OnSelecting(next);
    SendNotifyToParent(next.row, next.col, LVN_ITEMCHANGED);
    mouseMode = 0;
  }
  SetFocusCell(next);
  if (!IsCellVisible(next.row, next.col)) {
    switch (m.nChar) {
      case VK_RIGHT:
        SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
        m.hSent = true;
        break;
      case VK_LEFT:
        SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
        m.hSent = true;
        break;
      case VK_DOWN:
        SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        m.vSent = true;
        break;
      case VK_UP:
        SendMessage(WM_VSCROLL, SB_LINEUP, 0);
        m.vSent = true;
        break;
      case VK_TAB:
        if (m.shift && m.wrapped) {
          SendMessage(WM_VSCROLL, SB_LINEUP, 0);
          SetScrollPos32(SB_HORZ, hScrollMax);
          m.vSent = true;
        } else if (m.shift) {
          SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
          m.hSent = true;
        } else if (m.wrapped) {
          SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
          SetScrollPos32(SB_HORZ, 0);
          m.vSent = true;
        } else {
          SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
          m.hSent = true;
        }
        break;
      default: break;
    }
    EnsureVisible(next.row, next.col);
    Invalidate();
  }
  EnsureVisible(next.row, next.col);
  if (m.hSent) SendMessage(WM_HSCROLL, SB_ENDSCROLL, 0);
  if (m.vSent) SendMessage(WM_VSCROLL, SB_ENDSCROLL, 0);
}

void CGridCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!KeyDown(VK_CONTROL) && mouseMode == 0 && nChar != VK_ESCAPE && !g_keyboardSpiritOn &&
      !(nChar == VK_TAB && handleTabKey))
    OnEditCell(focusCell.row, focusCell.col, CPoint(-1, -1), nChar);
  CWnd::OnChar(nChar, nRepCnt, nFlags);
}

LRESULT CGridCtrl::OnImeChar(WPARAM wCharCode, LPARAM) {
  if (!KeyDown(VK_CONTROL) && mouseMode == 0 && wCharCode != VK_ESCAPE)
    OnEditCell(focusCell.row, focusCell.col, CPoint(-1, -1), static_cast<UINT>(wCharCode));
  return 0;
}

void CGridCtrl::OnEndInPlaceEdit(NMHDR* pNMHDR, LRESULT* pResult) {
  if (!::IsWindow(m_hWnd)) return;
  auto* info = reinterpret_cast<T_GridDispInfo*>(pNMHDR);
  const T_GridItem& item = info->item;
  OnEndEditCell(item.row, item.col, item.strText);
  const UINT key = static_cast<UINT>(item.lParam);
  if (key == VK_TAB || (key >= VK_PRIOR && key <= VK_DOWN)) {
    OnKeyDown(key, 0, 0);
    OnEditCell(focusCell.row, focusCell.col, CPoint(-1, -1), key);
  }
  if (pResult) *pResult = 0;
}

void CGridCtrl::OnTipTextNotify(NMHDR* pNMHDR, LRESULT*) {
  auto* request = reinterpret_cast<T_GridTipRequest*>(pNMHDR);
  if (callback && request->buffer && request->capacity > 0)
    callback->OnGetCellTipText(request->row, request->col, request->buffer, request->capacity);
}

void CGridCtrl::OnTimer(UINT_PTR nIDEvent) {
  switch (nIDEvent) {
    case 1: {  // auto-scroll
      CPoint p;
      if (!::GetCursorPos(&p)) return;
      if (callback && callback->IsAutoScrollBlocked()) return;
      ScreenToClient(&p);
      CRect client;
      GetClientRect(&client);
      const int fh = GetFixedRowHeight(), fw = GetFixedColumnWidth();
      if (p.y > client.bottom) {
        SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        OnSelecting(GetCellFromPt(CPoint(std::clamp<int>(p.x, client.left, client.right), client.bottom)));
      } else if (p.y < fh) {
        SendMessage(WM_KEYDOWN, VK_UP, 0);
        OnSelecting(GetCellFromPt(CPoint(std::clamp<int>(p.x, client.left, client.right), fh + 1)));
      }
      if (p.x > client.right) {
        SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        OnSelecting(GetCellFromPt(CPoint(client.right, std::clamp<int>(p.y, client.top, client.bottom))));
      } else if (p.x < fw) {
        SendMessage(WM_KEYDOWN, VK_LEFT, 0);
        OnSelecting(GetCellFromPt(CPoint(fw + 1, std::clamp<int>(p.y, client.top, client.bottom))));
      }
      break;
    }
    case 2: OnFlashTick(); break;
    case 3: {  // hover tip
      KillTimer(3);
      const CCellID id = GetCellFromPt(lastMousePoint);
      CGridCellBase* cell = GetCell(id.row, id.col);
      titleTipsEnabled = TRUE;
      int mx = 10, my = 10;
      if (cell && rowCount > 0 && columnCount > 0) {
        mx = GetColumnWidth(0) / 50;
        my = GetRowHeight(0) / 50;
      }
      CRect client;
      GetClientRect(&client);
      client.DeflateRect(mx, my);
      if (!(lastMousePoint.x > client.left && lastMousePoint.x < client.right && lastMousePoint.y > client.top &&
            lastMousePoint.y < client.bottom)) {
        titleTipsEnabled = FALSE;
        if (tipWnd && ::IsWindow(tipWnd->GetSafeHwnd())) tipWnd->Hide();
        return;
      }
      if (!cell) return;
      if (!(cell->GetState() & GVIS_HASTIP)) {
        if (tipWnd && ::IsWindow(tipWnd->GetSafeHwnd())) tipWnd->Hide();
        return;
      }
      CRect rect;
      const CString tip(cell->GetTipText());
      if (tipsBlocked || tip.IsEmpty() || cell->IsEditing() || !GetCellRect(id.row, id.col, &rect) ||
          !cell->GetTipTextRect(&rect))
        return;
      if (tipWnd && !::IsWindow(tipWnd->GetSafeHwnd())) tipWnd->Create(this);
      if (tipWnd && ::IsWindow(tipWnd->GetSafeHwnd())) {
        CPoint at = lastMousePoint;
        ClientToScreen(&at);
        tipWnd->Show(at, tip, cell->GetTipTitle(), ESTShowIfAny, false);
      }
      break;
    }
    case 4: OnDirtyTick(); break;
    default: CWnd::OnTimer(nIDEvent); break;
  }
}

void CGridCtrl::OnCaptureChanged(CWnd* pWnd) {
  // (no window: the mouse taken away by a modal loop or the window system)
  if (!pWnd || pWnd->GetSafeHwnd() != m_hWnd) {
    if (autoScrollTimerId) {
      KillTimer(autoScrollTimerId);
      autoScrollTimerId = 0;
    }
    if (mouseMode == 12) mouseMode = 0;
  }
  CWnd::OnCaptureChanged(pWnd);
}
