// CSplitterWnd: the grid of panes, its layout, drawing and the bar drag.
#include "SplitterWnd.h"

#include "View.h"
#include "WindowDC.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
  ON_WM_SETCURSOR()
  ON_WM_MOUSEMOVE()
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_CANCELMODE()
  ON_WM_CAPTURECHANGED()
  ON_WM_KEYDOWN()
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr int kMaxPanes = 16;

bool IsRowBar(int ht) { return ht >= AFX_SPLIT_ROWBAR && ht < AFX_SPLIT_ROWBAR + kMaxPanes - 1; }
bool IsColBar(int ht) { return ht >= AFX_SPLIT_COLBAR && ht < AFX_SPLIT_COLBAR + kMaxPanes - 1; }
bool IsCrossing(int ht) { return ht >= AFX_SPLIT_CROSSING && ht < AFX_SPLIT_CROSSING + (kMaxPanes - 1) * 15; }

}  // namespace

CSplitterWnd::CSplitterWnd() = default;

CSplitterWnd::~CSplitterWnd() {
  *m_alive = false;
  FreeInfo();
}

void CSplitterWnd::FreeInfo() {
  delete[] m_pRowInfo;
  delete[] m_pColInfo;
  m_pRowInfo = m_pColInfo = nullptr;
}

// ---- creation -------------------------------------------------------------------------------------------------

BOOL CSplitterWnd::Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                          DWORD dwStyle, UINT nID) {
  if (m_hWnd || !pParentWnd || !pContext || !pContext->m_pNewViewClass) return FALSE;
  if (nMaxRows < 1 || nMaxRows > 2 || nMaxCols < 1 || nMaxCols > 2) return FALSE;
  m_pDynamicViewClass = pContext->m_pNewViewClass;
  m_nMaxRows = nMaxRows;
  m_nMaxCols = nMaxCols;
  m_nRows = m_nCols = 1;
  if (!CreateCommon(pParentWnd, sizeMin, dwStyle | SPLS_DYNAMIC_SPLIT, nID)) return FALSE;
  if (!CreateView(0, 0, m_pDynamicViewClass, sizeMin, pContext)) {
    DestroyWindow();
    return FALSE;
  }
  m_pRowInfo[0].nIdealSize = m_pColInfo[0].nIdealSize = 0;
  SetActivePane(0, 0);
  return TRUE;
}

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
  if (m_hWnd || !pParentWnd || nRows < 1 || nRows > kMaxPanes || nCols < 1 || nCols > kMaxPanes) return FALSE;
  m_nRows = m_nMaxRows = nRows;
  m_nCols = m_nMaxCols = nCols;
  return CreateCommon(pParentWnd, CSize(0, 0), dwStyle & ~SPLS_DYNAMIC_SPLIT, nID);
}

BOOL CSplitterWnd::CreateCommon(CWnd* pParentWnd, SIZE sizeMin, DWORD dwStyle, UINT nID) {
  FreeInfo();
  m_pRowInfo = new CRowColInfo[m_nMaxRows];
  m_pColInfo = new CRowColInfo[m_nMaxCols];
  for (int i = 0; i < m_nMaxRows; ++i) m_pRowInfo[i].nMinSize = sizeMin.cy;
  for (int i = 0; i < m_nMaxCols; ++i) m_pColInfo[i].nMinSize = sizeMin.cx;
  static LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_3DFACE + 1)));
  // the splitter draws the panes' borders instead of the parent's edge
  if (pParentWnd->GetExStyle() & WS_EX_CLIENTEDGE) pParentWnd->ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
  // empty until its parent places it, so the first size lays the panes out
  if (!CreateEx(0, cls, nullptr, dwStyle | WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParentWnd, nID)) {
    FreeInfo();
    m_nRows = m_nCols = m_nMaxRows = m_nMaxCols = 0;
    return FALSE;
  }
  return TRUE;
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext) {
  if (!m_hWnd || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) return FALSE;
  if (GetPane(row, col)) return FALSE;
  if (!pViewClass || !pViewClass->IsDerivedFrom(RUNTIME_CLASS(CWnd))) return FALSE;
  m_pColInfo[col].nIdealSize = sizeInit.cx;
  m_pRowInfo[row].nIdealSize = sizeInit.cy;
  CCreateContext context;
  if (!pContext) {
    // a new pane shows the document of the others
    if (auto* first = dynamic_cast<CView*>(GetActivePane()); first || (first = dynamic_cast<CView*>(GetPane(0, 0)))) {
      context.m_pCurrentDoc = first->GetDocument();
      context.m_pLastView = first;
    }
    context.m_pCurrentFrame = GetParentFrame();
    context.m_pNewViewClass = pViewClass;
    pContext = &context;
  }
  CObject* obj = pViewClass->CreateObject();
  if (!obj) return FALSE;
  auto* wnd = static_cast<CWnd*>(obj);
  // a failed creation deletes a view (its PostNcDestroy) but not a plain window
  const bool selfDeleting = pViewClass->IsDerivedFrom(RUNTIME_CLASS(CView));
  if (!wnd->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW & ~WS_BORDER, CRect(0, 0, 0, 0), this,
                   static_cast<UINT>(IdFromRowCol(row, col)), pContext)) {
    if (!selfDeleting) delete wnd;
    return FALSE;
  }
  return TRUE;
}

// ---- rows, columns, panes -----------------------------------------------------------------------------------

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const {
  cyCur = cyMin = 0;
  if (row < 0 || row >= m_nMaxRows || !m_pRowInfo) return;
  cyCur = m_pRowInfo[row].nCurSize;
  cyMin = m_pRowInfo[row].nMinSize;
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin) {
  if (row < 0 || row >= m_nMaxRows || !m_pRowInfo || cyIdeal < 0 || cyMin < 0) return;
  m_pRowInfo[row].nIdealSize = cyIdeal;
  m_pRowInfo[row].nMinSize = cyMin;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const {
  cxCur = cxMin = 0;
  if (col < 0 || col >= m_nMaxCols || !m_pColInfo) return;
  cxCur = m_pColInfo[col].nCurSize;
  cxMin = m_pColInfo[col].nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) {
  if (col < 0 || col >= m_nMaxCols || !m_pColInfo || cxIdeal < 0 || cxMin < 0) return;
  m_pColInfo[col].nIdealSize = cxIdeal;
  m_pColInfo[col].nMinSize = cxMin;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
  if (!m_hWnd || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) return nullptr;
  return GetDlgItem(IdFromRowCol(row, col));
}

BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol) {
  if (!pWnd || !m_hWnd || ::GetParent(pWnd->m_hWnd) != m_hWnd) return FALSE;
  int id = pWnd->GetDlgCtrlID() - AFX_IDW_PANE_FIRST;
  if (id < 0) return FALSE;
  int row = id / 16, col = id % 16;
  if (row >= m_nRows || col >= m_nCols) return FALSE;
  if (pRow) *pRow = row;
  if (pCol) *pCol = col;
  return TRUE;
}

// ---- layout ---------------------------------------------------------------------------------------------------

void CSplitterWnd::GetInsideRect(CRect& rect) const {
  GetClientRect(&rect);
  rect.DeflateRect(m_cxBorder, m_cyBorder);
  // the split boxes take a strip at the top and at the left
  if (m_hWnd && (GetStyle() & SPLS_DYNAMIC_SPLIT)) {
    if (m_nRows < m_nMaxRows) rect.top += m_cySplitter;
    if (m_nCols < m_nMaxCols) rect.left += m_cxSplitter;
  }
  if (rect.right < rect.left) rect.right = rect.left;
  if (rect.bottom < rect.top) rect.bottom = rect.top;
}

void CSplitterWnd::LayoutAxis(CRowColInfo* info, int count, int extent, int gap) {
  int pos = 0;
  for (int i = 0; i < count; ++i) {
    int left = std::max(0, extent - pos);
    int size;
    if (i == count - 1) {
      size = left;
    } else {
      size = info[i].nIdealSize < info[i].nMinSize ? 0 : std::min(info[i].nIdealSize, left);
    }
    info[i].nCurSize = size;
    pos += size + gap;
  }
}

int CSplitterWnd::RowTop(int row) const {
  CRect inside;
  GetInsideRect(inside);
  int y = inside.top;
  for (int i = 0; i < row && i < m_nRows; ++i) y += m_pRowInfo[i].nCurSize + m_cySplitterGap;
  return y;
}

int CSplitterWnd::ColumnLeft(int col) const {
  CRect inside;
  GetInsideRect(inside);
  int x = inside.left;
  for (int i = 0; i < col && i < m_nCols; ++i) x += m_pColInfo[i].nCurSize + m_cxSplitterGap;
  return x;
}

void CSplitterWnd::RecalcLayout() {
  if (!m_hWnd || !m_pRowInfo || !m_pColInfo) return;
  CRect inside;
  GetInsideRect(inside);
  LayoutAxis(m_pColInfo, m_nCols, inside.Width(), m_cxSplitterGap);
  LayoutAxis(m_pRowInfo, m_nRows, inside.Height(), m_cySplitterGap);
  int y = inside.top;
  for (int row = 0; row < m_nRows; ++row) {
    int x = inside.left;
    for (int col = 0; col < m_nCols; ++col) {
      if (CWnd* pane = GetPane(row, col)) {
        pane->SetWindowPos(nullptr, x, y, m_pColInfo[col].nCurSize, m_pRowInfo[row].nCurSize,
                           SWP_NOZORDER | SWP_NOACTIVATE);
      }
      x += m_pColInfo[col].nCurSize + m_cxSplitterGap;
    }
    y += m_pRowInfo[row].nCurSize + m_cySplitterGap;
  }
  DrawAllSplitBars(nullptr, inside.right, inside.bottom);
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) RecalcLayout();
}

// ---- hit testing ----------------------------------------------------------------------------------------------

void CSplitterWnd::GetHitRect(int ht, CRect& rect) {
  rect.SetRectEmpty();
  CRect client, inside;
  GetClientRect(&client);
  GetInsideRect(inside);
  const bool dynamic = IsDynamic();
  if (ht == AFX_SPLIT_VSPLITBOX && dynamic && m_nRows < m_nMaxRows) {
    rect = CRect(inside.left, inside.top - m_cySplitter, inside.right, inside.top);
  } else if (ht == AFX_SPLIT_HSPLITBOX && dynamic && m_nCols < m_nMaxCols) {
    rect = CRect(inside.left - m_cxSplitter, inside.top, inside.left, inside.bottom);
  } else if (IsRowBar(ht) && ht - AFX_SPLIT_ROWBAR < m_nRows - 1) {
    int row = ht - AFX_SPLIT_ROWBAR;
    int top = RowTop(row) + m_pRowInfo[row].nCurSize;
    rect = CRect(inside.left, top, inside.right, top + m_cySplitterGap);
  } else if (IsColBar(ht) && ht - AFX_SPLIT_COLBAR < m_nCols - 1) {
    int col = ht - AFX_SPLIT_COLBAR;
    int left = ColumnLeft(col) + m_pColInfo[col].nCurSize;
    rect = CRect(left, inside.top, left + m_cxSplitterGap, inside.bottom);
  } else if (IsCrossing(ht)) {
    int n = ht - AFX_SPLIT_CROSSING;
    CRect r, c;
    GetHitRect(AFX_SPLIT_ROWBAR + n / 15, r);
    GetHitRect(AFX_SPLIT_COLBAR + n % 15, c);
    rect.IntersectRect(&r, &c);
  }
}

int CSplitterWnd::HitTest(CPoint pt) const {
  if (!m_hWnd || !m_pRowInfo || !m_pColInfo) return AFX_SPLIT_NOHIT;
  CRect inside;
  GetInsideRect(inside);
  if (GetStyle() & SPLS_DYNAMIC_SPLIT) {
    if (m_nRows < m_nMaxRows && pt.y >= inside.top - m_cySplitter && pt.y < inside.top && pt.x >= inside.left &&
        pt.x < inside.right)
      return AFX_SPLIT_VSPLITBOX;
    if (m_nCols < m_nMaxCols && pt.x >= inside.left - m_cxSplitter && pt.x < inside.left && pt.y >= inside.top &&
        pt.y < inside.bottom)
      return AFX_SPLIT_HSPLITBOX;
  }
  if (!inside.PtInRect(pt)) return AFX_SPLIT_NOHIT;
  int row = -1, col = -1;
  int y = inside.top;
  for (int i = 0; i < m_nRows - 1; ++i) {
    y += m_pRowInfo[i].nCurSize;
    if (pt.y >= y && pt.y < y + m_cySplitterGap) row = i;
    y += m_cySplitterGap;
  }
  int x = inside.left;
  for (int i = 0; i < m_nCols - 1; ++i) {
    x += m_pColInfo[i].nCurSize;
    if (pt.x >= x && pt.x < x + m_cxSplitterGap) col = i;
    x += m_cxSplitterGap;
  }
  if (row >= 0 && col >= 0) return AFX_SPLIT_CROSSING + row * 15 + col;
  if (row >= 0) return AFX_SPLIT_ROWBAR + row;
  if (col >= 0) return AFX_SPLIT_COLBAR + col;
  return AFX_SPLIT_NOHIT;
}

void CSplitterWnd::SetSplitCursor(int ht) {
  LPCTSTR id = IDC_ARROW;
  if (ht == AFX_SPLIT_VSPLITBOX || IsRowBar(ht)) id = IDC_SIZENS;
  else if (ht == AFX_SPLIT_HSPLITBOX || IsColBar(ht)) id = IDC_SIZEWE;
  else if (IsCrossing(ht)) id = IDC_SIZEALL;
  ::SetCursor(::LoadCursorW(nullptr, id));
}

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  // over its own client area the mouse moves set the cursor
  if (pWnd == this && nHitTest == HTCLIENT) return TRUE;
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

// ---- drawing --------------------------------------------------------------------------------------------------

void CSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) {
  if (rect.IsRectEmpty()) return;
  if (!pDC) {
    RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
    return;
  }
  const COLORREF face = ::GetSysColor(COLOR_3DFACE);
  CRect r = rect;
  switch (nType) {
    case splitBorder:
      // sunken: two nested edges
      pDC->Draw3dRect(&r, ::GetSysColor(COLOR_3DSHADOW), ::GetSysColor(COLOR_3DHILIGHT));
      r.DeflateRect(1, 1);
      pDC->Draw3dRect(&r, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_3DLIGHT));
      return;
    case splitBox:
      // raised
      pDC->Draw3dRect(&r, ::GetSysColor(COLOR_3DLIGHT), ::GetSysColor(COLOR_3DDKSHADOW));
      r.DeflateRect(1, 1);
      pDC->Draw3dRect(&r, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DSHADOW));
      r.DeflateRect(1, 1);
      break;
    default:
      break;
  }
  if (!r.IsRectEmpty()) pDC->FillSolidRect(&r, face);
}

void CSplitterWnd::DrawAllSplitBars(CDC* pDC, int cxInside, int cyInside) {
  if (!m_pRowInfo || !m_pColInfo) return;
  CRect inside;
  GetInsideRect(inside);
  CRect r;
  GetHitRect(AFX_SPLIT_VSPLITBOX, r);
  OnDrawSplitter(pDC, splitBox, r);
  GetHitRect(AFX_SPLIT_HSPLITBOX, r);
  OnDrawSplitter(pDC, splitBox, r);
  for (int row = 0; row < m_nRows - 1; ++row) {
    GetHitRect(AFX_SPLIT_ROWBAR + row, r);
    r.left = inside.left - m_cxBorder;
    r.right = cxInside + m_cxBorder;
    r.InflateRect(0, m_cyBorderShare);
    OnDrawSplitter(pDC, splitBar, r);
  }
  for (int col = 0; col < m_nCols - 1; ++col) {
    GetHitRect(AFX_SPLIT_COLBAR + col, r);
    r.top = inside.top - m_cyBorder;
    r.bottom = cyInside + m_cyBorder;
    r.InflateRect(m_cxBorderShare, 0);
    OnDrawSplitter(pDC, splitBar, r);
  }
  for (int row = 0; row < m_nRows - 1; ++row)
    for (int col = 0; col < m_nCols - 1; ++col) {
      GetHitRect(AFX_SPLIT_CROSSING + row * 15 + col, r);
      OnDrawSplitter(pDC, splitIntersection, r);
    }
  // the borders round every pane
  int y = inside.top;
  for (int row = 0; row < m_nRows; ++row) {
    int x = inside.left;
    for (int col = 0; col < m_nCols; ++col) {
      CRect pane(x, y, x + m_pColInfo[col].nCurSize, y + m_pRowInfo[row].nCurSize);
      if (m_cxBorder > 0 || m_cyBorder > 0) {
        pane.InflateRect(m_cxBorder, m_cyBorder);
        OnDrawSplitter(pDC, splitBorder, pane);
      }
      x += m_pColInfo[col].nCurSize + m_cxSplitterGap;
    }
    y += m_pRowInfo[row].nCurSize + m_cySplitterGap;
  }
}

void CSplitterWnd::OnPaint() {
  CPaintDC dc(this);
  CRect inside;
  GetInsideRect(inside);
  DrawAllSplitBars(&dc, inside.right, inside.bottom);
}

void CSplitterWnd::OnInvertTracker(const CRect& rect) {
  if (rect.IsRectEmpty() || !m_hWnd) return;
  // drawn over the panes, not clipped by them
  CDC* dc = GetDCEx(nullptr, DCX_CACHE);
  if (!dc) return;
  CBrush* old = dc->SelectObject(CDC::GetHalftoneBrush());
  dc->PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
  dc->SelectObject(old);
  ReleaseDC(dc);
}

// ---- tracking -------------------------------------------------------------------------------------------------

void CSplitterWnd::StartTracking(int ht) {
  if (ht == AFX_SPLIT_NOHIT || m_bTracking || !m_pRowInfo || !m_pColInfo) return;
  CRect inside;
  GetInsideRect(inside);
  CRect hit;
  GetHitRect(ht, hit);
  if (hit.IsRectEmpty() && !IsCrossing(ht)) return;
  CWnd* active = GetActivePane();
  m_hWndPrevActive = active ? active->m_hWnd : nullptr;
  m_htTrack = ht;
  m_bTracking2 = FALSE;
  m_rectLimit = inside;
  // a horizontal tracker for a row bar, a vertical one for a column bar
  auto rowTracker = [&](int row, CRect& tracker) {
    CRect bar;
    GetHitRect(AFX_SPLIT_ROWBAR + row, bar);
    int top = bar.top + (bar.Height() - m_cySplitter) / 2;
    tracker = CRect(inside.left, top, inside.right, top + m_cySplitter);
    m_rectLimit.top = RowTop(row);
    m_rectLimit.bottom = RowTop(row + 1) + m_pRowInfo[row + 1].nCurSize;
  };
  auto colTracker = [&](int col, CRect& tracker) {
    CRect bar;
    GetHitRect(AFX_SPLIT_COLBAR + col, bar);
    int left = bar.left + (bar.Width() - m_cxSplitter) / 2;
    tracker = CRect(left, inside.top, left + m_cxSplitter, inside.bottom);
    m_rectLimit.left = ColumnLeft(col);
    m_rectLimit.right = ColumnLeft(col + 1) + m_pColInfo[col + 1].nCurSize;
  };
  if (ht == AFX_SPLIT_VSPLITBOX) {
    m_rectTracker = CRect(inside.left, hit.top, inside.right, hit.top + m_cySplitter);
    m_rectLimit.top = hit.top;
  } else if (ht == AFX_SPLIT_HSPLITBOX) {
    m_rectTracker = CRect(hit.left, inside.top, hit.left + m_cxSplitter, inside.bottom);
    m_rectLimit.left = hit.left;
  } else if (IsRowBar(ht)) {
    rowTracker(ht - AFX_SPLIT_ROWBAR, m_rectTracker);
  } else if (IsColBar(ht)) {
    colTracker(ht - AFX_SPLIT_COLBAR, m_rectTracker);
  } else {
    int n = ht - AFX_SPLIT_CROSSING;
    if (n / 15 >= m_nRows - 1 || n % 15 >= m_nCols - 1) return;
    rowTracker(n / 15, m_rectTracker);
    colTracker(n % 15, m_rectTracker2);
    m_bTracking2 = TRUE;
  }
  DWORD pos = ::GetMessagePos();
  CPoint pt(GET_X_LPARAM(pos), GET_Y_LPARAM(pos));
  ScreenToClient(&pt);
  m_ptTrackOffset = pt - (m_bTracking2 ? CPoint(m_rectTracker2.left, m_rectTracker.top) : m_rectTracker.TopLeft());
  SetCapture();
  SetFocus();
  m_bTracking = TRUE;
  OnInvertTracker(m_rectTracker);
  if (m_bTracking2) OnInvertTracker(m_rectTracker2);
  SetSplitCursor(ht);
  RunTrackLoop();
}

void CSplitterWnd::RunTrackLoop() {
  // the object may go with its window while messages are dispatched: after
  // that only the local copies are touched
  HWND self = m_hWnd;
  std::shared_ptr<bool> alive = m_alive;
  while (*alive && ::IsWindow(self) && m_bTracking) {
    if (::GetCapture() != self) {
      StopTracking(FALSE);
      break;
    }
    MSG msg;
    if (!::GetMessageW(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      if (*alive && ::IsWindow(self)) StopTracking(FALSE);
      break;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      StopTracking(FALSE);
      break;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

void CSplitterWnd::MoveTracker(CPoint pt) {
  CPoint at = pt - m_ptTrackOffset;
  const bool rows = m_htTrack == AFX_SPLIT_VSPLITBOX || IsRowBar(m_htTrack) || IsCrossing(m_htTrack);
  const bool cols = m_htTrack == AFX_SPLIT_HSPLITBOX || IsColBar(m_htTrack) || IsCrossing(m_htTrack);
  CRect horz = m_rectTracker, vert = m_bTracking2 ? m_rectTracker2 : m_rectTracker;
  if (rows) {
    int y = std::max<int>(m_rectLimit.top, std::min<int>(at.y, m_rectLimit.bottom - horz.Height()));
    horz.OffsetRect(0, y - horz.top);
  }
  if (cols) {
    int x = std::max<int>(m_rectLimit.left, std::min<int>(at.x, m_rectLimit.right - vert.Width()));
    vert.OffsetRect(x - vert.left, 0);
  }
  CRect& first = m_rectTracker;
  CRect newFirst = rows ? horz : vert;
  if (newFirst == first && (!m_bTracking2 || vert == m_rectTracker2)) return;
  OnInvertTracker(first);
  if (m_bTracking2) OnInvertTracker(m_rectTracker2);
  first = newFirst;
  if (m_bTracking2) m_rectTracker2 = vert;
  OnInvertTracker(first);
  if (m_bTracking2) OnInvertTracker(m_rectTracker2);
}

void CSplitterWnd::TrackRowSize(int y, int row) {
  if (row < 0 || row >= m_nRows) return;
  int size = y - RowTop(row);
  if (size < m_pRowInfo[row].nMinSize) size = 0;
  m_pRowInfo[row].nIdealSize = size;
}

void CSplitterWnd::TrackColumnSize(int x, int col) {
  if (col < 0 || col >= m_nCols) return;
  int size = x - ColumnLeft(col);
  if (size < m_pColInfo[col].nMinSize) size = 0;
  m_pColInfo[col].nIdealSize = size;
}

void CSplitterWnd::StopTracking(BOOL bAccept) {
  if (!m_bTracking) return;
  // cleared first: releasing the capture comes back as WM_CAPTURECHANGED
  m_bTracking = FALSE;
  const BOOL two = m_bTracking2;
  m_bTracking2 = FALSE;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  OnInvertTracker(m_rectTracker);
  if (two) OnInvertTracker(m_rectTracker2);
  if (m_hWndPrevActive && ::IsWindow(m_hWndPrevActive) && ::IsChild(m_hWnd, m_hWndPrevActive))
    SetActivePane(-1, -1, CWnd::FromHandle(m_hWndPrevActive));
  m_hWndPrevActive = nullptr;
  if (!bAccept) return;

  CRect inside;
  GetInsideRect(inside);
  // the bar's leading edge, from the tracker centred in it
  const int rowEdge = m_rectTracker.top - (m_cySplitterGap - m_cySplitter) / 2;
  const int colEdge = (two ? m_rectTracker2 : m_rectTracker).left - (m_cxSplitterGap - m_cxSplitter) / 2;
  const bool dynamic = IsDynamic();
  // a split from a box is measured from the panes' edge without the box
  if (m_htTrack == AFX_SPLIT_VSPLITBOX) {
    SplitRow(m_rectTracker.top - m_cyBorder);
    return;
  }
  if (m_htTrack == AFX_SPLIT_HSPLITBOX) {
    SplitColumn(m_rectTracker.left - m_cxBorder);
    return;
  }
  int row = -1, col = -1;
  if (IsRowBar(m_htTrack)) row = m_htTrack - AFX_SPLIT_ROWBAR;
  else if (IsColBar(m_htTrack)) col = m_htTrack - AFX_SPLIT_COLBAR;
  else if (IsCrossing(m_htTrack)) row = (m_htTrack - AFX_SPLIT_CROSSING) / 15, col = (m_htTrack - AFX_SPLIT_CROSSING) % 15;
  if (row >= 0 && row < m_nRows - 1) {
    // the far edge of the next row stays where it is
    int nextBottom = RowTop(row + 1) + m_pRowInfo[row + 1].nCurSize;
    int nextSize = nextBottom - (rowEdge + m_cySplitterGap);
    TrackRowSize(rowEdge, row);
    if (m_pRowInfo[row].nIdealSize == 0 && dynamic) {
      DeleteRow(row);
    } else if (row + 1 == m_nRows - 1 && nextSize < m_pRowInfo[row + 1].nMinSize) {
      // the last row dragged below its minimum: gone in a dynamic splitter,
      // laid out at size 0 in a static one
      if (dynamic) DeleteRow(row + 1);
      else m_pRowInfo[row].nIdealSize = std::max(0, nextBottom - m_cySplitterGap - RowTop(row));
    }
  }
  if (col >= 0 && col < m_nCols - 1) {
    int nextRight = ColumnLeft(col + 1) + m_pColInfo[col + 1].nCurSize;
    int nextSize = nextRight - (colEdge + m_cxSplitterGap);
    TrackColumnSize(colEdge, col);
    if (m_pColInfo[col].nIdealSize == 0 && dynamic) {
      DeleteColumn(col);
    } else if (col + 1 == m_nCols - 1 && nextSize < m_pColInfo[col + 1].nMinSize) {
      if (dynamic) DeleteColumn(col + 1);
      else m_pColInfo[col].nIdealSize = std::max(0, nextRight - m_cxSplitterGap - ColumnLeft(col));
    }
  }
  RecalcLayout();
}

void CSplitterWnd::OnMouseMove(UINT, CPoint pt) {
  if (m_bTracking) MoveTracker(pt);
  else SetSplitCursor(HitTest(pt));
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint pt) {
  if (m_bTracking) return;
  StartTracking(HitTest(pt));
}

void CSplitterWnd::OnLButtonDblClk(UINT, CPoint pt) {
  int ht = HitTest(pt);
  CRect inside;
  GetInsideRect(inside);
  // a double click on a split box splits in the middle; on a bar it is a
  // second press that drags again
  if (ht == AFX_SPLIT_VSPLITBOX) SplitRow(inside.Height() / 2);
  else if (ht == AFX_SPLIT_HSPLITBOX) SplitColumn(inside.Width() / 2);
  else if (!m_bTracking) StartTracking(ht);
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint) {
  if (m_bTracking) StopTracking(TRUE);
}

void CSplitterWnd::OnCancelMode() {
  StopTracking(FALSE);
  CWnd::OnCancelMode();
}

void CSplitterWnd::OnCaptureChanged(CWnd* pWnd) {
  if (m_bTracking && (!pWnd || pWnd->m_hWnd != m_hWnd)) StopTracking(FALSE);
}

void CSplitterWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (m_bTracking && nChar == VK_ESCAPE) StopTracking(FALSE);
  else if (m_bTracking && nChar == VK_RETURN) StopTracking(TRUE);
  else CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CSplitterWnd::OnDestroy() {
  if (m_bTracking) {
    m_bTracking = FALSE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  }
  CWnd::OnDestroy();
}

// ---- splitting ------------------------------------------------------------------------------------------------

BOOL CSplitterWnd::SplitRow(int cyBefore) {
  if (!IsDynamic() || m_nRows >= m_nMaxRows || !m_pDynamicViewClass) return FALSE;
  const int rows = m_nRows;
  CRect inside;
  GetInsideRect(inside);
  // the box's strip goes to the panes once the rows are all there
  int total = inside.Height() + (rows + 1 == m_nMaxRows ? m_cySplitter : 0);
  cyBefore = std::max(0, cyBefore);
  int cyNew = total - cyBefore - m_cySplitterGap;
  if (cyBefore < m_pRowInfo[0].nMinSize || cyNew < m_pRowInfo[0].nMinSize) return FALSE;
  m_pRowInfo[rows - 1].nIdealSize = cyBefore;
  ++m_nRows;
  for (int col = 0; col < m_nCols; ++col) {
    if (!CreateView(rows, col, m_pDynamicViewClass, CSize(m_pColInfo[col].nIdealSize, cyNew), nullptr)) {
      for (int c = 0; c < col; ++c)
        if (CWnd* w = GetPane(rows, c)) w->DestroyWindow();
      --m_nRows;
      RecalcLayout();
      return FALSE;
    }
  }
  RecalcLayout();
  return TRUE;
}

BOOL CSplitterWnd::SplitColumn(int cxBefore) {
  if (!IsDynamic() || m_nCols >= m_nMaxCols || !m_pDynamicViewClass) return FALSE;
  const int cols = m_nCols;
  CRect inside;
  GetInsideRect(inside);
  int total = inside.Width() + (cols + 1 == m_nMaxCols ? m_cxSplitter : 0);
  cxBefore = std::max(0, cxBefore);
  int cxNew = total - cxBefore - m_cxSplitterGap;
  if (cxBefore < m_pColInfo[0].nMinSize || cxNew < m_pColInfo[0].nMinSize) return FALSE;
  m_pColInfo[cols - 1].nIdealSize = cxBefore;
  ++m_nCols;
  for (int row = 0; row < m_nRows; ++row) {
    if (!CreateView(row, cols, m_pDynamicViewClass, CSize(cxNew, m_pRowInfo[row].nIdealSize), nullptr)) {
      for (int r = 0; r < row; ++r)
        if (CWnd* w = GetPane(r, cols)) w->DestroyWindow();
      --m_nCols;
      RecalcLayout();
      return FALSE;
    }
  }
  RecalcLayout();
  return TRUE;
}

void CSplitterWnd::DeleteView(int row, int col) {
  CWnd* pane = GetPane(row, col);
  if (!pane) return;
  // the frame's active view moves to another pane first
  if (GetActivePane() == pane) {
    for (int r = 0; r < m_nRows; ++r)
      for (int c = 0; c < m_nCols; ++c)
        if ((r != row || c != col) && GetPane(r, c)) {
          SetActivePane(r, c);
          r = m_nRows;
          break;
        }
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == pane) frame->SetActiveView(nullptr);
  }
  pane->DestroyWindow();
}

void CSplitterWnd::DeleteRow(int rowDelete) {
  if (!IsDynamic() || m_nRows <= 1 || rowDelete < 0 || rowDelete >= m_nRows) return;
  for (int col = 0; col < m_nCols; ++col) DeleteView(rowDelete, col);
  // the rows below move up, their panes taking the ids of their new places
  for (int row = rowDelete + 1; row < m_nRows; ++row) {
    for (int col = 0; col < m_nCols; ++col)
      if (CWnd* w = GetPane(row, col)) w->SetDlgCtrlID(IdFromRowCol(row - 1, col));
    m_pRowInfo[row - 1] = m_pRowInfo[row];
  }
  --m_nRows;
  RecalcLayout();
}

void CSplitterWnd::DeleteColumn(int colDelete) {
  if (!IsDynamic() || m_nCols <= 1 || colDelete < 0 || colDelete >= m_nCols) return;
  for (int row = 0; row < m_nRows; ++row) DeleteView(row, colDelete);
  for (int col = colDelete + 1; col < m_nCols; ++col) {
    for (int row = 0; row < m_nRows; ++row)
      if (CWnd* w = GetPane(row, col)) w->SetDlgCtrlID(IdFromRowCol(row, col - 1));
    m_pColInfo[col - 1] = m_pColInfo[col];
  }
  --m_nCols;
  RecalcLayout();
}

// ---- the active pane ------------------------------------------------------------------------------------------

CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol) {
  CWnd* pane = nullptr;
  if (CFrameWnd* frame = GetParentFrame()) pane = frame->GetActiveView();
  if (!pane || !IsChildPane(pane, pRow, pCol)) {
    pane = CWnd::GetFocus();
    if (pane && !IsChildPane(pane, pRow, pCol)) pane = nullptr;
  }
  return pane;
}

void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd) {
  CWnd* pane = pWnd ? pWnd : GetPane(row, col);
  if (!pane || !pane->m_hWnd) return;
  CFrameWnd* frame = GetParentFrame();
  if (auto* view = dynamic_cast<CView*>(pane); view && frame) frame->SetActiveView(view);
  else pane->SetFocus();
}

BOOL CSplitterWnd::CanActivateNext(BOOL) { return GetActivePane() != nullptr && m_nRows * m_nCols > 1; }

void CSplitterWnd::ActivateNext(BOOL bPrev) {
  int row = 0, col = 0;
  if (!GetActivePane(&row, &col)) return;
  const int count = m_nRows * m_nCols;
  int at = row * m_nCols + col;
  for (int i = 1; i < count; ++i) {
    int next = (at + (bPrev ? count - i : i)) % count;
    if (GetPane(next / m_nCols, next % m_nCols)) {
      SetActivePane(next / m_nCols, next % m_nCols);
      return;
    }
  }
}
