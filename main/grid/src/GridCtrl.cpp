// Construction, the window, its message map and the object-wide services:
// notifications to the parent, the column layout blob, system colours, font,
// cursor and moving the grid by its client area.
#include "GridCtrl.h"

#include "GridDropTarget.h"
#include "TitleTip.h"
#include "XTipWnd.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CGridCtrl, CWnd)

CGridCtrl* CGridCtrl::s_pSortingGrid = nullptr;
// Neither static pointer owns its grid. The destructor clears them when they point at the dying
// object, so they can't be left dangling. OnSetCursor compares this one with itself to decide
// whether the first column gets a hand cursor.
CGridCtrl* CGridCtrl::s_pCustomCursorGrid = nullptr;

// All the edit commands share OnUpdateEditCmd, so a change there alters the enabled state of
// select all, copy, cut and paste together. The two notify entries take messages sent by the child
// window with GRID_INPLACE_EDIT_ID, not by the grid's parent.
BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_SIZE()
ON_WM_MOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_NCHITTEST()
ON_WM_TIMER()
ON_WM_GETDLGCODE()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_DESTROY()
ON_WM_LBUTTONDBLCLK()
ON_WM_ERASEBKGND()
ON_WM_SYSKEYDOWN()
ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAllCmd)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateEditCmd)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_RBUTTONDOWN()
ON_WM_SETCURSOR()
ON_WM_RBUTTONUP()
ON_WM_SYSCOLORCHANGE()
ON_WM_CAPTURECHANGED()
ON_COMMAND(ID_EDIT_COPY, OnEditCopyCmd)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCmd)
ON_COMMAND(ID_EDIT_CUT, OnEditCutCmd)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCmd)
ON_COMMAND(ID_EDIT_PASTE, OnEditPasteCmd)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditCmd)
ON_WM_MOUSEWHEEL()
ON_MESSAGE(WM_SETFONT, OnSetFont)
ON_MESSAGE(WM_GETFONT, OnGetFont)
ON_MESSAGE(WM_IME_CHAR, OnImeChar)
ON_NOTIFY(LVN_ENDLABELEDITW, GRID_INPLACE_EDIT_ID, OnEndInPlaceEdit)
ON_NOTIFY(GVN_TIPTEXT, GRID_INPLACE_EDIT_ID, OnTipTextNotify)
END_MESSAGE_MAP()

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : defaultCellClass(RUNTIME_CLASS(CGridCell)),
      titleTip(std::make_unique<CTitleTip>()),
      tipWnd(std::make_unique<CXTipWnd>()),
      dropTarget(std::make_unique<CGridDropTarget>()) {
  RegisterWindowClass();
  sysTextColour = ::GetSysColor(COLOR_WINDOWTEXT);
  sysWindowColour = ::GetSysColor(COLOR_WINDOW);
  sysFaceColour = ::GetSysColor(COLOR_3DFACE);
  sysShadowColour = ::GetSysColor(COLOR_3DSHADOW);
  wheelScrollLines = GetWheelScrollLines();
  virtualCell = std::make_unique<CGridCell>();

  // The default cells start with plain system colours. OnSysColorChange depends on this: it knows
  // a colour nobody has changed by finding it equal to the stored system colour.
  CGridDefaultCell* cells[] = {&defaultCell, &defaultFixedRowCell, &defaultFixedColumnCell, &defaultFixedCell};
  for (CGridDefaultCell* c : cells) {
    c->SetGrid(this);
    c->SetTextClr(sysTextColour);
  }
  defaultCell.SetBackClr(sysWindowColour);
  defaultFixedRowCell.SetBackClr(sysFaceColour);
  defaultFixedColumnCell.SetBackClr(sysFaceColour);
  defaultFixedCell.SetBackClr(sysFaceColour);
  gridBkColour = sysShadowColour;

  // Totals go in before the fixed counts, because fixed rows and columns are the leading part of
  // the totals.
  SetRowCount(nRows);
  SetColumnCount(nCols);
  SetFixedRowCount(nFixedRows);
  SetFixedColumnCount(nFixedCols);
  selectedCells.clear();
  previousSelectedCells.clear();
  SetPrintMarginInfo(2, 2, 4, 4, 1, 1, 1);
  cursor = ::LoadCursorW(nullptr, IDC_HAND);
}

CGridCtrl::~CGridCtrl() {
  if (tipWnd && ::IsWindow(tipWnd->GetSafeHwnd())) tipWnd->Hide();
  // The flag goes up before the cells are deleted, so code reached from DeleteAllItems can tell
  // that the grid is on its way out.
  destroying = 1;
  DeleteAllItems();
  if (titleTip && ::IsWindow(titleTip->GetSafeHwnd())) titleTip->DestroyWindow();
  // The window has to go while this class's members still exist, since DestroyWindow runs
  // OnDestroy, which ends editing and uses tipWnd.
  if (::IsWindow(m_hWnd)) DestroyWindow();
  if (s_pCustomCursorGrid == this) s_pCustomCursorGrid = nullptr;
  if (s_pSortingGrid == this) s_pSortingGrid = nullptr;
}

// Runs in each constructor but registers once per module: a class that GetClassInfoW already finds
// counts as success. CS_DBLCLKS is needed, as Windows sends no double-click messages to a window
// whose class lacks it.
BOOL CGridCtrl::RegisterWindowClass() {
  WNDCLASSW wc{};
  HINSTANCE inst = AfxGetInstanceHandle();
  if (::GetClassInfoW(inst, kClassName, &wc)) return TRUE;
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = inst;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DSHADOW + 1);
  wc.lpszClassName = kClassName;
  return AfxRegisterClass(&wc);
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle) {
  if (!CWnd::Create(kClassName, nullptr, dwStyle | 0x100, rect, pParentWnd, nID)) return FALSE;
  ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
  // Row and column counts can be set before there is a window. The size arrays are brought into
  // step with them here and filled with the default cell's size, which overwrites sizes set
  // earlier.
  rowHeights.resize(rowCount);
  columnWidths.resize(columnCount);
  rowHeights.SetAll(defaultCell.GetHeight());
  for (auto& w : columnWidths) w = defaultCell.GetWidth();
  return TRUE;
}

int CGridCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // Timer 2 belongs to OnFlashTick, which stops it when flashing is off and otherwise sets it
  // again after each pass.
  SetTimer(2, 1000);
  SetTimer(4, 50);
  return 0;
}

void CGridCtrl::OnMove(int x, int y) {
  if (callback) callback->OnGridMoved(x, y);
  CWnd::OnMove(x, y);
}

// Both corners must lie inside the grid and the minimum must not exceed the maximum. In a grid of
// 10 rows, row 9 is the last that passes.
BOOL CGridCtrl::IsValidRange(const CCellRange& r) const {
  return r.GetMinRow() >= 0 && r.GetMinCol() >= 0 && r.GetMaxRow() >= 0 && r.GetMaxCol() >= 0 &&
         r.GetMaxRow() < rowCount && r.GetMaxCol() < columnCount && r.GetMinRow() <= r.GetMaxRow() &&
         r.GetMinCol() <= r.GetMaxCol();
}

// ---- notifications ----

LRESULT CGridCtrl::SendNotifyToParent(int nRow, int nCol, int nCode, int a, int b) const {
  // Gives 0 when the grid or its parent has no live window, so a caller can't tell that case from
  // a parent that answered 0. The structure lives on this stack frame and SendMessage waits for
  // the handler, so a handler must copy what it wants to keep.
  CWnd* parent = GetParent();
  if (!::IsWindow(m_hWnd) || !parent || !::IsWindow(parent->GetSafeHwnd())) return 0;
  NM_GRIDVIEW nm{};
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = GetDlgCtrlID();
  nm.hdr.code = static_cast<UINT>(nCode);
  nm.iRow = nRow;
  nm.iColumn = nCol;
  nm.iA = a;
  nm.iB = b;
  return parent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// Asks the owner window for a cell's contents, falling back to the parent. The caller supplies the
// structure and only its header is filled here; the handler writes its answer into the same
// structure, which the caller reads after the return.
LRESULT CGridCtrl::RequestVirtualCellData(T_GridDispInfoEx* pDispInfo) const {
  CWnd* owner = GetOwner();
  if (!owner) owner = GetParent();
  if (!::IsWindow(m_hWnd) || !owner || !::IsWindow(owner->GetSafeHwnd())) return 0;
  pDispInfo->hdr.hwndFrom = m_hWnd;
  pDispInfo->hdr.idFrom = GetDlgCtrlID();
  pDispInfo->hdr.code = static_cast<UINT>(LVN_GETDISPINFOW);
  return owner->SendMessage(WM_NOTIFY, pDispInfo->hdr.idFrom, reinterpret_cast<LPARAM>(pDispInfo));
}

// Announces a range of cells to the parent. OnDraw calls it twice in virtual mode, with the
// visible range before the cells are drawn and with a default range afterwards.
LRESULT CGridCtrl::SendCacheHint(const CCellRange& range) const {
  CWnd* parent = GetParent();
  if (!::IsWindow(m_hWnd) || !parent || !::IsWindow(parent->GetSafeHwnd())) return 0;
  NM_GRIDCACHEHINT nm{};
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = GetDlgCtrlID();
  nm.hdr.code = static_cast<UINT>(LVN_ODCACHEHINT);
  nm.range = range;
  return parent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

UINT CGridCtrl::GetWheelScrollLines() {
  UINT lines = 3;
  if (!::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) lines = 3;
  return lines;
}

// ---- column layout ----

int CGridCtrl::SaveColumnLayout(int** ppBlob) const {
  // The blob is the magic, the column count, the display order and then the widths. Three columns
  // take 2 * 3 + 2 = 8 ints, with the order at 2 to 4 and the widths at 5 to 7. Widths are stored
  // by column number, not by display position. The array comes from new[], so the caller must
  // release it with delete[].
  const int n = columnCount;
  int* blob = new int[2 * n + 2];
  blob[0] = kLayoutMagic;
  blob[1] = n;
  for (int i = 0; i < n; ++i) {
    // Where columnOrder is shorter than the column count, the column's own number is written,
    // which keeps the saved order a full permutation.
    blob[2 + i] = i < static_cast<int>(columnOrder.size()) ? columnOrder[i] : i;
    blob[2 + n + i] = static_cast<int>(columnWidths[i]);
  }
  *ppBlob = blob;
  return 2 * n + 2;
}

BOOL CGridCtrl::RestoreColumnLayout(const int* pBlob, int nLength) {
  // The length test comes first so that the magic and the count can be read at all. A layout saved
  // with another number of columns is refused.
  if (!pBlob || nLength < 2 || pBlob[0] != kLayoutMagic || pBlob[1] != columnCount) return FALSE;
  const int n = columnCount;
  if (nLength != 2 * n + 2) return FALSE;
  // The order must name each column once. For three columns 2, 0, 1 passes, while 2, 0, 2 fails at
  // the second 2. Everything is checked before a member changes, so a refused blob leaves the
  // current layout as it was.
  std::vector<bool> seen(n, false);
  for (int i = 0; i < n; ++i) {
    const int c = pBlob[2 + i];
    if (c < 0 || c >= n || seen[c]) return FALSE;
    seen[c] = true;
    if (pBlob[2 + n + i] < 0) return FALSE;
  }
  columnOrder.assign(pBlob + 2, pBlob + 2 + n);
  for (int i = 0; i < n; ++i) columnWidths[i] = static_cast<UINT>(pBlob[2 + n + i]);
  // The scroll origin was a column in the old order, so it is marked as not valid. No repaint is
  // requested here.
  topLeftCell.col = -1;
  return TRUE;
}

// ---- window-wide handlers ----

BOOL CGridCtrl::PreTranslateMessage(MSG* pMsg) {
  // A visible tip window sees messages before the grid does, except a left button press, which
  // goes straight on to the grid.
  if (tipWnd && ::IsWindow(tipWnd->GetSafeHwnd()) && tipWnd->IsWindowVisible() && pMsg->message != WM_LBUTTONDOWN) {
    if (tipWnd->PreTranslateMessage(pMsg)) return TRUE;
  }
  if (movable) {
    if (pMsg->message == WM_LBUTTONDOWN && pMsg->hwnd == m_hWnd) {
      // A press in a movable grid is turned into a press on a caption, so Windows runs its own
      // move loop. Returning TRUE keeps the original message from reaching OnLButtonDown, which
      // means no cell is selected.
      SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, pMsg->lParam);
      return TRUE;
    }
    // Double clicks are swallowed as well, since a double click on a caption would otherwise
    // maximise or restore a window.
    if ((pMsg->message == WM_LBUTTONDBLCLK || pMsg->message == WM_NCLBUTTONDBLCLK) && pMsg->hwnd == m_hWnd) return TRUE;
  }
  // During a drag the move is handled here with the cursor's present position, not the one stored
  // in the message. Over the fixed rows, or above them, the message ends here; further down it is
  // also dispatched normally.
  if (pMsg->message == WM_MOUSEMOVE && leftButtonDown && pMsg->hwnd == m_hWnd) {
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    OnMouseMove(static_cast<UINT>(pMsg->wParam), pt);
    if (pt.y < GetFixedRowHeight()) return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

// Reporting the client area as caption is what lets the user drag a movable grid. The point
// arrives in screen coordinates and is converted on a copy, because the base class needs the
// original.
LRESULT CGridCtrl::OnNcHitTest(CPoint point) {
  if (movable) {
    CRect rc;
    GetClientRect(&rc);
    CPoint p = point;
    ScreenToClient(&p);
    if (rc.PtInRect(p)) return HTCAPTION;
  }
  return CWnd::OnNcHitTest(point);
}

UINT CGridCtrl::OnGetDlgCode() {
  // With Ctrl held the grid doesn't claim Tab even if handleTabKey is set, so the dialog keeps
  // that key combination.
  const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
  return (handleTabKey && !ctrl) ? (DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS)
                                 : (DLGC_WANTARROWS | DLGC_WANTCHARS);
}

// Only colours still equal to the old system colour are replaced, so a cell colour chosen by the
// program survives. The comparison needs the stored old values, which is why those members are
// updated last. gridBkColour gets no such test and is overwritten each time.
void CGridCtrl::OnSysColorChange() {
  CWnd::OnSysColorChange();
  const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT), window = ::GetSysColor(COLOR_WINDOW),
                 face = ::GetSysColor(COLOR_3DFACE), shadow = ::GetSysColor(COLOR_3DSHADOW);
  CGridDefaultCell* cells[] = {&defaultCell, &defaultFixedRowCell, &defaultFixedColumnCell, &defaultFixedCell};
  for (CGridDefaultCell* c : cells) {
    if (c->GetTextClr() == sysTextColour) c->SetTextClr(text);
    const COLORREF oldBack = (c == &defaultCell) ? sysWindowColour : sysFaceColour;
    if (c->GetBackClr() == oldBack) c->SetBackClr(c == &defaultCell ? window : face);
  }
  gridBkColour = shadow;
  sysTextColour = text;
  sysWindowColour = window;
  sysFaceColour = face;
  sysShadowColour = shadow;
}

// The font is passed on as a LOGFONTW, so the default cells don't depend on the caller's handle. A
// null or unreadable handle leaves the fonts alone.
LRESULT CGridCtrl::OnSetFont(WPARAM hFont, LPARAM) {
  LRESULT result = Default();
  LOGFONTW lf{};
  if (hFont && ::GetObjectW(reinterpret_cast<HANDLE>(hFont), sizeof(lf), &lf)) {
    defaultCell.SetFont(&lf);
    defaultFixedRowCell.SetFont(&lf);
    defaultFixedColumnCell.SetFont(&lf);
    defaultFixedCell.SetFont(&lf);
    Refresh();
  }
  return result;
}

LRESULT CGridCtrl::OnGetFont(WPARAM, LPARAM) {
  CFont* font = defaultCell.GetFontObject();
  return reinterpret_cast<LRESULT>(font ? font->GetSafeHandle() : nullptr);
}

BOOL CGridCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  // In the client area a sizing mode wins over the cell under the mouse. In virtual mode cells
  // aren't consulted and the arrow is shown.
  if (nHitTest == HTCLIENT) {
    if (mouseMode == 6) {
      ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
      return TRUE;
    }
    if (mouseMode == 8) {
      ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
      return TRUE;
    }
    if (mouseMode == 12) return CWnd::OnSetCursor(pWnd, nHitTest, message);
    if (!virtualMode) {
      // WM_SETCURSOR carries no position, so it is taken from the message being processed, in
      // screen coordinates.
      CPoint pt(::GetMessagePos());
      ScreenToClient(&pt);
      CCellID cell = GetCellFromPt(pt);
      if (IsValidCell(cell)) {
        if (CGridCellBase* c = GetCell(cell.row, cell.col)) {
          // the cell owns the handle it is given; only the custom-cursor grid gives one
          if (s_pCustomCursorGrid == this && cell.col == 0 && cell.row > 0 && cursor)
            c->SetCursor(::LoadCursorW(nullptr, IDC_HAND));
          else
            c->SetCursor(nullptr);
          c->OnSetCursor();
          return TRUE;
        }
      }
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    return TRUE;
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CGridCtrl::OnDestroy() {
  // Editing ends first, while the grid's window and its children still exist.
  EndEditing();
  KillTimer(2);
  if (tipWnd && ::IsWindow(tipWnd->GetSafeHwnd())) tipWnd->DestroyWindow();
  CWnd::OnDestroy();
}

void CGridCtrl::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  // The selection may look different with and without focus, so its cells are repainted unless
  // keepSelectionLook is set. An empty selection fails IsValidRange and nothing is invalidated.
  if (!keepSelectionLook) {
    CCellRange r = GetSelectedCellRange();
    if (IsValidRange(r)) InvalidateCellRange(r);
  }
}

void CGridCtrl::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  if (!keepSelectionLook) {
    CCellRange r = GetSelectedCellRange();
    if (IsValidRange(r)) InvalidateCellRange(r);
  }
}

void CGridCtrl::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { CWnd::OnSysKeyDown(nChar, nRepCnt, nFlags); }
