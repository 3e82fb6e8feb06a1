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
  CCellID next = focusCell;
  bool wrapped = false, hSent = false, vSent = false;
  const bool ctrl = KeyDown(VK_CONTROL), shift = KeyDown(VK_SHIFT);
  const bool hBar = IsHScrollBarEnabled(), vBar = IsVScrollBarEnabled();
  if (ctrl) {
    switch (nChar) {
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
  } else if (shift && nChar == VK_INSERT) {
    OnEditPaste();
  }
  const bool tab = nChar == VK_TAB;
  switch (nChar) {
    case VK_DELETE: EmptySelectedCells(); break;
    case VK_DOWN: {
      int r = next.row + 1;
      while (r < rowCount && GetRowHeight(r) <= 0) ++r;
      if (r < rowCount) {
        const CCellRange v = GetVisibleNonFixedCellRange();
        if (vBar || v.InRange(r, next.col) || IsCellVisible(r, next.col)) next.row = r;
      }
      if (next == focusCell) SendNotifyToParent(next.row, next.col, GVN_DOWNEDGE);
      break;
    }
    case VK_UP: {
      int r = next.row - 1;
      while (r >= fixedRowCount && GetRowHeight(r) <= 0) --r;
      if (r >= fixedRowCount) {
        const CCellRange v = GetVisibleNonFixedCellRange();
        if (vBar || v.InRange(r, next.col) || IsCellVisible(r, next.col)) next.row = r;
      }
      if (next == focusCell) SendNotifyToParent(next.row, next.col, GVN_UPEDGE);
      break;
    }
    case VK_RIGHT:
    case VK_TAB:
      if (tab && shift) goto left;
      if (tab && tabLeavesGrid) {
        if (CWnd* parent = GetParent()) parent->PostMessage(WM_NEXTDLGCTL, 0, 0);
        return;
      }
      {
        const int old = next.col;
        int c = focusCell.col;
        while (c < columnCount && IsCellVisible(next.row, c)) ++c;
        next.col = c;
        if (tab) {
          if (next.col >= columnCount && next.row < rowCount - 1) {
            int r = next.row + 1;
            while (r < rowCount && GetRowHeight(r) <= 0) ++r;
            if (r < rowCount && (IsCellVisible(r, old) || vBar)) {
              next.row = r;
              next.col = fixedColumnCount;
              wrapped = true;
            }
          } else {
            CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
          }
        }
        while (next.col < columnCount && GetColumnWidth(next.col) <= 0) ++next.col;
        if (next.col >= columnCount || (!hBar && !IsCellVisible(next.row, next.col))) next.col = old;
      }
      break;
    case VK_LEFT:
    left : {
      const int old = next.col;
      int c = focusCell.col;
      while (c >= 2 && IsCellVisible(next.row, c)) --c;
      if (c >= 2 || !IsCellVisible(next.row, c))
        next.col = c;
      else
        next.col = 1;
      if (tab) {
        if (next.col == fixedColumnCount - 1 && next.row > fixedRowCount) {
          int r = next.row - 1;
          while (r > fixedRowCount && GetRowHeight(r) <= 0) --r;
          if (IsCellVisible(r, old) || vBar) {
            next.row = r;
            next.col = columnCount - 1;
            wrapped = true;
          }
        } else {
          CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        }
      }
      while (next.col >= fixedColumnCount && GetColumnWidth(next.col) <= 0) --next.col;
      if (next.col < fixedColumnCount || (!hBar && !IsCellVisible(next.row, next.col))) next.col = old;
      break;
    }
    case VK_NEXT: {
      const CCellID before = GetTopLeftNonFixedCell();
      SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
      vSent = true;
      const int d = GetTopLeftNonFixedCell().row - before.row;
      if (d != 0) {
        next.row = std::min(rowCount - 1, next.row + d);
      } else if (IsCellVisible(rowCount - 1, next.col) || vBar) {
        next.row = rowCount - 1;
      } else {
        CRect client;
        GetClientRect(&client);
        int y = GetFixedRowHeight(), last = -1;
        for (int r = GetTopLeftNonFixedCell().row; r < rowCount; ++r) {
          y += GetRowHeight(r);
          if (y > client.bottom) break;
          if (GetRowHeight(r) > 0) last = r;
        }
        if (last > next.row) next.row = last;
      }
      break;
    }
    case VK_PRIOR: {
      const CCellID before = GetTopLeftNonFixedCell();
      SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
      vSent = true;
      const int d = GetTopLeftNonFixedCell().row - before.row;
      next.row = d != 0 ? std::max(fixedRowCount, next.row + d) : fixedRowCount;
      break;
    }
    case VK_HOME:
      if (ctrl) {
        SendMessage(WM_VSCROLL, SB_TOP, 0);
        SendMessage(WM_HSCROLL, SB_LEFT, 0);
        vSent = hSent = true;
        next = CCellID(fixedRowCount, fixedColumnCount);
      } else {
        SendMessage(WM_HSCROLL, SB_LEFT, 0);
        hSent = true;
        next.col = fixedColumnCount;
      }
      while (next.col < columnCount - 1 && GetColumnWidth(next.col) <= 0) ++next.col;
      while (next.row < rowCount - 1 && GetRowHeight(next.row) <= 0) ++next.row;
      break;
    case VK_END: {
      if (ctrl) {
        SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        SendMessage(WM_HSCROLL, SB_RIGHT, 0);
        vSent = hSent = true;
        next = CCellID(rowCount - 1, columnCount - 1);
      } else {
        SendMessage(WM_HSCROLL, SB_RIGHT, 0);
        hSent = true;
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
        int y = GetFixedRowHeight(), last = -1;
        for (int r = GetTopLeftNonFixedCell().row; r < rowCount; ++r) {
          y += GetRowHeight(r);
          if (y > client.bottom) break;
          if (GetRowHeight(r) > 0) last = r;
        }
        next.row = last > focusCell.row ? last : focusCell.row;
      }
      break;
    }
    case VK_F2: OnEditCell(focusCell.row, focusCell.col, CPoint(-1, -1), VK_LBUTTON); break;
    default: CWnd::OnKeyDown(nChar, nRepCnt, nFlags); return;
  }

  if (!skipNextKeyMove && IsValidCell(next)) {
    if (mouseMode == 0) {
      previousSelectedCells.clear();
      mouseMode = listMode ? 3 : 4;
      if (!shift || tab) selectionStartCell = next;
      SendNotifyToParent(next.row, next.col, LVN_ITEMCHANGING);
      OnSelecting(next);
      SendNotifyToParent(next.row, next.col, LVN_ITEMCHANGED);
      mouseMode = 0;
    }
    SetFocusCell(next);
    if (!IsCellVisible(next.row, next.col)) {
      switch (nChar) {
        case VK_RIGHT:
          SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
          hSent = true;
          break;
        case VK_LEFT:
          SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
          hSent = true;
          break;
        case VK_DOWN:
          SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
          vSent = true;
          break;
        case VK_UP:
          SendMessage(WM_VSCROLL, SB_LINEUP, 0);
          vSent = true;
          break;
        case VK_TAB:
          if (shift && wrapped) {
            SendMessage(WM_VSCROLL, SB_LINEUP, 0);
            SetScrollPos32(SB_HORZ, hScrollMax);
            vSent = true;
          } else if (shift) {
            SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
            hSent = true;
          } else if (wrapped) {
            SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
            SetScrollPos32(SB_HORZ, 0);
            vSent = true;
          } else {
            SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
            hSent = true;
          }
          break;
        default: break;
      }
      EnsureVisible(next.row, next.col);
      Invalidate();
    }
    EnsureVisible(next.row, next.col);
    if (hSent) SendMessage(WM_HSCROLL, SB_ENDSCROLL, 0);
    if (vSent) SendMessage(WM_VSCROLL, SB_ENDSCROLL, 0);
  }
  if (skipNextKeyMove) skipNextKeyMove = 0;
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
  if (pWnd && pWnd->GetSafeHwnd() != m_hWnd) {
    if (autoScrollTimerId) {
      KillTimer(autoScrollTimerId);
      autoScrollTimerId = 0;
    }
    if (mouseMode == 12) mouseMode = 0;
  }
  CWnd::OnCaptureChanged(pWnd);
}
