#include "ListEx.h"

#include "FontFactory.h"
#include "XScrollBar.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CListEx, CWnd)
ON_WM_CREATE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONDOWN()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_SIZE()
ON_WM_MOUSEWHEEL()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {

bool g_bInSize = false;

std::unique_ptr<CListEx::ListItem> NewRow(int nCols) {
  auto row = std::make_unique<CListEx::ListItem>();
  for (int c = 0; c < nCols; ++c) row->cols.push_back(std::make_unique<CListEx::ListCol>());
  return row;
}

std::unique_ptr<CFont> NewFont(const LOGFONTW& lf) {
  auto font = std::make_unique<CFont>();
  font->CreateFontIndirect(&lf);
  return font;
}

}  // namespace

BOOL CListEx::RegisterWindowClass() {
  WNDCLASSW wc{};
  HINSTANCE hInst = AfxGetInstanceHandle();
  if (::GetClassInfoW(hInst, kClassName, &wc)) return TRUE;
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = hInst;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = kClassName;
  return AfxRegisterClass(&wc);
}

CListEx::CListEx(int nRows, int nCols) : m_nRows(std::max(0, nRows)), m_nCols(std::max(1, nCols)) {
  if (!RegisterWindowClass()) AfxThrowResourceException();
  m_lfBase.lfHeight = -15;
  m_lfBase.lfWeight = FW_NORMAL;
  m_lfBase.lfPitchAndFamily = FF_SWISS;
  const char16_t* face = gFontFactory.GetExistFontName(u"Arial");
  for (int i = 0; i < LF_FACESIZE - 1 && face && face[i]; ++i) m_lfBase.lfFaceName[i] = face[i];
}

CListEx::~CListEx() {
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CListEx::Create(const RECT& rect, CWnd* pParent, UINT nID, DWORD dwStyle) {
  m_nID = nID;
  if (!CWnd::Create(kClassName, u"", dwStyle, rect, pParent, nID)) return 0;
  ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
  return 1;
}

int CListEx::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_fontBase.DeleteObject();
  m_fontBase.CreateFontIndirect(&m_lfBase);
  CRect rc;
  GetClientRect(&rc);
  const int w = rc.Width() / m_nCols;
  m_aRows.clear();
  m_aRowHeights.assign(m_nRows, m_nDefRowHeight);
  for (int r = 0; r < m_nRows; ++r) m_aRows.push_back(NewRow(m_nCols));
  m_aColWidths.assign(m_nCols, w);
  m_aColFonts.clear();
  for (int c = 0; c < m_nCols; ++c) m_aColFonts.push_back(NewFont(m_lfBase));
  m_idTopLeft = ListCellID(0, 0);
  return 0;
}

void CListEx::SetScrollBar(CXScrollBar* pHorz, CXScrollBar* pVert) {
  m_pHorz = pHorz;
  m_pVert = pVert;
  ResetScrollBars();
}

void CListEx::SetListBkColor(COLORREF clrBk, COLORREF clrSecond, COLORREF clrFirst, COLORREF clrHot) {
  m_clrBk = clrBk;
  m_clrSecondRow = clrSecond;
  m_clrFirstRow = clrFirst;
  m_clrHotRow = clrHot;
}

void CListEx::SetListTextColor(COLORREF clrText, COLORREF clrHotText) {
  m_clrText = clrText;
  m_clrHotText = clrHotText;
}

void CListEx::SetColsActive(int nCol) {
  if (nCol >= 0 && nCol < m_nCols) m_nActiveCol = nCol;
}

void CListEx::SetColsFont(int nCol, const LOGFONTW* pLogFont) {
  if (!pLogFont || nCol < 0 || nCol >= static_cast<int>(m_aColFonts.size())) return;
  m_aColFonts[nCol] = NewFont(*pLogFont);
}

int CListEx::SetColumnWidth(int nCol, int nWidth) {
  if (nCol < 0 || nCol >= static_cast<int>(m_aColWidths.size()) || nWidth < 0) return 0;
  m_aColWidths[nCol] = nWidth;
  ResetScrollBars();
  return 1;
}

int CListEx::SetRowHeight(int nHeight) {
  if (nHeight < 0) return 0;
  m_nDefRowHeight = nHeight;
  ResetScrollBars();
  return 1;
}

void CListEx::IsSetFocus(int bFocus) {
  if (bFocus && ::IsWindow(m_hWnd)) SetFocus();
}

int CListEx::InsertRow(int nIndex) {
  if (nIndex < 0 || nIndex > m_nRows) return -1;
  ++m_nRows;
  if (::IsWindow(m_hWnd)) {
    m_aRows.insert(m_aRows.begin() + nIndex, NewRow(m_nCols));
    m_aRowHeights.insert(m_aRowHeights.begin() + nIndex, m_nDefRowHeight);
    if (m_nHotRow >= nIndex) m_nHotRow = -1;
  }
  ResetScrollBars();
  return nIndex;
}

int CListEx::InsertColumn(int nIndex) {
  if (nIndex < 0 || nIndex > m_nCols) return -1;
  ++m_nCols;
  if (::IsWindow(m_hWnd)) {
    for (auto& row : m_aRows) row->cols.insert(row->cols.begin() + nIndex, std::make_unique<ListCol>());
    CRect rc;
    GetClientRect(&rc);
    m_aColWidths.insert(m_aColWidths.begin() + nIndex, rc.Width() / m_nCols);
    m_aColFonts.insert(m_aColFonts.begin() + nIndex, NewFont(m_lfBase));
  }
  ResetScrollBars();
  return nIndex;
}

int CListEx::DeleteRow(int nIndex) {
  if (nIndex < 0 || nIndex >= m_nRows) return 0;
  --m_nRows;
  if (nIndex < static_cast<int>(m_aRows.size())) {
    m_aRows.erase(m_aRows.begin() + nIndex);
    m_aRowHeights.erase(m_aRowHeights.begin() + nIndex);
  }
  if (m_nHotRow >= nIndex) m_nHotRow = -1;
  ResetScrollBars();
  return 1;
}

int CListEx::DeleteColumn(int nIndex) {
  if (nIndex < 0 || nIndex >= m_nCols || m_nCols == 1) return 0;
  --m_nCols;
  for (auto& row : m_aRows)
    if (nIndex < static_cast<int>(row->cols.size())) row->cols.erase(row->cols.begin() + nIndex);
  if (nIndex < static_cast<int>(m_aColWidths.size())) m_aColWidths.erase(m_aColWidths.begin() + nIndex);
  if (nIndex < static_cast<int>(m_aColFonts.size())) m_aColFonts.erase(m_aColFonts.begin() + nIndex);
  // the link column stays the same column, or the nearest one left
  if (nIndex < m_nActiveCol) --m_nActiveCol;
  m_nActiveCol = std::clamp(m_nActiveCol, 0, m_nCols - 1);
  ResetScrollBars();
  return 1;
}

int CListEx::DeleteAllItems() {
  m_aRows.clear();
  m_aRowHeights.clear();
  m_nRows = 0;
  m_nHotRow = -1;
  ResetScrollBars();
  return 1;
}

void CListEx::SetItemValue(int nRow, int nCol, const CString& StrText, int nData) {
  if (nRow < 0 || nRow >= static_cast<int>(m_aRows.size())) return;
  auto& cols = m_aRows[nRow]->cols;
  if (nCol < 0 || nCol >= static_cast<int>(cols.size())) return;
  cols[nCol]->StrShow = StrText;
  cols[nCol]->StrText = StrText;
  cols[nCol]->nData = nData;
}

CString CListEx::GetItemText(int nRow, int nCol) const {
  if (nRow < 0 || nRow >= static_cast<int>(m_aRows.size())) return CString();
  const auto& cols = m_aRows[nRow]->cols;
  if (nCol < 0 || nCol >= static_cast<int>(cols.size())) return CString();
  return cols[nCol]->StrText;
}

CString CListEx::GetItemShowText(int nRow, int nCol) const {
  if (nRow < 0 || nRow >= static_cast<int>(m_aRows.size())) return CString();
  const auto& cols = m_aRows[nRow]->cols;
  if (nCol < 0 || nCol >= static_cast<int>(cols.size())) return CString();
  return cols[nCol]->StrShow;
}

int CListEx::GetData(int nRow, int nCol) const {
  if (nRow < 0 || nRow >= static_cast<int>(m_aRows.size())) return 0;
  const auto& cols = m_aRows[nRow]->cols;
  if (nCol < 0 || nCol >= static_cast<int>(cols.size())) return 0;
  return cols[nCol]->nData;
}

int CListEx::GetRowHeight(int nRow) const {
  return nRow >= 0 && nRow < static_cast<int>(m_aRowHeights.size()) ? m_aRowHeights[nRow] : -1;
}

int CListEx::GetColumnWidth(int nCol) const {
  return nCol >= 0 && nCol < static_cast<int>(m_aColWidths.size()) ? m_aColWidths[nCol] : -1;
}

int CListEx::GetVirtualHeight() const {
  int h = 0;
  for (int v : m_aRowHeights) h += v;
  return h;
}

int CListEx::GetVirtualWidth() const {
  int w = 0;
  for (int v : m_aColWidths) w += v;
  return w;
}

void CListEx::GetCellRect(CRect& rect, int nRow, int nCol) const {
  int left = 0, top = 0;
  for (int c = 0; c < nCol && c < static_cast<int>(m_aColWidths.size()); ++c) left += m_aColWidths[c];
  for (int r = 0; r < nRow && r < static_cast<int>(m_aRowHeights.size()); ++r) top += m_aRowHeights[r];
  rect.SetRect(left, top, left + std::max(0, GetColumnWidth(nCol)), top + std::max(0, GetRowHeight(nRow)));
}

CRect CListEx::VisibleCellRect(int nRow, int nCol, const ListCellID& topLeft) const {
  int left = 0, top = 0;
  for (int c = topLeft.col; c < nCol && c < static_cast<int>(m_aColWidths.size()); ++c) left += m_aColWidths[c];
  for (int r = topLeft.row; r < nRow && r < static_cast<int>(m_aRowHeights.size()); ++r) top += m_aRowHeights[r];
  return CRect(left, top, left + std::max(0, GetColumnWidth(nCol)), top + std::max(0, GetRowHeight(nRow)));
}

ListCellID CListEx::GetTopleftNonFixedCell(int bForce) {
  if (!bForce && m_idTopLeft.IsValid()) return m_idTopLeft;
  const int vpos = GetScrollPos32(1), hpos = GetScrollPos32(0);
  int c = 0;
  if (hpos > 0) {
    int sum = 0;
    while (c < m_nCols - 1 && c < static_cast<int>(m_aColWidths.size())) {
      sum += m_aColWidths[c];
      ++c;
      if (sum >= hpos) break;
    }
  }
  int r = 0;
  if (vpos > 0) {
    int sum = 0;
    while (r < m_nRows - 1 && r < static_cast<int>(m_aRowHeights.size())) {
      sum += m_aRowHeights[r];
      ++r;
      if (sum >= vpos) break;
    }
  }
  m_idTopLeft = ListCellID(r, c);
  return m_idTopLeft;
}

ListCellID CListEx::GetVisibleNonFixedCellRange(LPRECT pRect, int bForce, int bPartial) {
  CRect rc;
  if (::IsWindow(m_hWnd)) GetClientRect(&rc);
  const ListCellID tl = GetTopleftNonFixedCell(bForce);
  const int nRows = std::min(m_nRows, static_cast<int>(m_aRowHeights.size()));
  const int nCols = std::min(m_nCols, static_cast<int>(m_aColWidths.size()));
  int y = rc.top, r = tl.row;
  for (; r < nRows; ++r) {
    y += m_aRowHeights[r];
    if (y >= rc.bottom) {
      if (bPartial || y == rc.bottom) {
        y = rc.bottom;
      } else {
        y -= m_aRowHeights[r];
        --r;
      }
      break;
    }
  }
  r = std::min(r, nRows - 1);
  int x = rc.left, k = tl.col;
  for (; k < nCols; ++k) {
    x += m_aColWidths[k];
    if (x >= rc.right) {
      x = rc.right;
      break;
    }
  }
  k = std::min(k, nCols - 1);
  if (pRect) ::SetRect(pRect, 0, 0, x, y);
  return ListCellID(r, k);
}

int CListEx::IsRowVisible(int nRow) {
  return GetVisibleNonFixedCellRange(nullptr, 0, 1).row == nRow && nRow >= 0 ? 1 : 0;
}

int CListEx::GetCurrentRow() {
  CPoint pt;
  ::GetCursorPos(&pt);
  ScreenToClient(&pt);
  return TButtonHitTest(pt);
}

int CListEx::TButtonHitTest(CPoint point) {
  if (!::IsWindow(m_hWnd)) return -1;
  const ListCellID tl = GetTopleftNonFixedCell();
  const ListCellID br = GetVisibleNonFixedCellRange();
  if (br.row < tl.row || m_nActiveCol < tl.col) return -1;
  CClientDC dc(this);
  CFont* old = m_nActiveCol < static_cast<int>(m_aColFonts.size()) ? dc.SelectObject(m_aColFonts[m_nActiveCol].get())
                                                                    : nullptr;
  int hit = -1;
  for (int r = tl.row; r <= br.row && hit < 0; ++r) {
    CRect rect = VisibleCellRect(r, m_nActiveCol, tl);
    rect.right = rect.left + dc.GetTextExtent(GetItemShowText(r, m_nActiveCol)).cx;
    if (rect.PtInRect(point)) hit = r;
  }
  if (old) dc.SelectObject(old);
  return hit;
}

int CListEx::GetScrollPos32(int nBar, int) const {
  CXScrollBar* bar = Bar(nBar);
  return bar ? bar->GetScrollPos() : 0;
}

int CListEx::SetScrollPos32(int nBar, int nPos, int bRedraw) {
  m_idTopLeft = ListCellID();
  CXScrollBar* bar = Bar(nBar);
  if (!bar) return 0;
  bar->SetScrollPos(nPos, bRedraw);
  return 1;
}

void CListEx::EnableScrollBars(int nBar, int bEnable) {
  for (int b = 0; b < 2; ++b) {
    if (!(nBar == b || nBar == 3)) continue;
    const int bit = 1 << b;
    CXScrollBar* bar = Bar(b);
    if (bEnable) {
      if (!(m_nBarState & bit)) {
        m_nBarState |= bit;
        if (bar && ::IsWindow(bar->m_hWnd)) bar->EnableWindow(TRUE);
      }
      if (!bar || !::IsWindow(bar->m_hWnd)) m_nBarState &= ~bit;
    } else if (m_nBarState & bit) {
      m_nBarState &= ~bit;
      if (bar && ::IsWindow(bar->m_hWnd)) bar->EnableWindow(FALSE);
    }
  }
}

void CListEx::ResetScrollBars() {
  m_idTopLeft = ListCellID();
  if (!::IsWindow(m_hWnd)) return;
  CRect rc;
  GetClientRect(&rc);
  if (rc.Width() <= 0 || rc.Height() <= 0) return;
  const int vh = GetVirtualHeight(), vw = GetVirtualWidth();
  if (rc.Height() < vh) {
    EnableScrollBars(1, TRUE);
    m_nVScrollMax = vh - rc.Height() - 1;
  } else {
    EnableScrollBars(1, FALSE);
    m_nVScrollMax = 0;
  }
  EnableScrollBars(0, TRUE);
  m_nHScrollMax = std::max(0, vw - 1);
  if (m_pHorz && ::IsWindow(m_pHorz->m_hWnd)) {
    m_pHorz->SetScrollRange(0, m_nHScrollMax, TRUE);
    if (m_pHorz->GetScrollPos() > m_nHScrollMax) m_pHorz->SetScrollPos(m_nHScrollMax, TRUE);
  }
  if (m_pVert && ::IsWindow(m_pVert->m_hWnd)) {
    m_pVert->SetScrollRange(0, m_nVScrollMax, TRUE);
    if (m_pVert->GetScrollPos() >= m_nVScrollMax) SetScrollPos32(1, m_nVScrollMax, 1);
  }
  m_idTopLeft = ListCellID();
}

BOOL CListEx::OnEraseBkgnd(CDC*) { return TRUE; }

void CListEx::ShortenActiveTexts(CDC* pDC) {
  if (m_nCols <= 1 || m_nActiveCol >= static_cast<int>(m_aColFonts.size())) return;
  CFont* old = pDC->SelectObject(m_aColFonts[m_nActiveCol].get());
  const int cw = GetColumnWidth(m_nActiveCol);
  for (auto& row : m_aRows) {
    if (m_nActiveCol >= static_cast<int>(row->cols.size())) break;
    ListCol& cell = *row->cols[m_nActiveCol];
    if (cell.StrText.IsEmpty()) break;
    const int tw = pDC->GetTextExtent(cell.StrText).cx;
    if (tw > cw) {
      const int avg = tw / cell.StrText.GetLength();
      const int n = avg > 0 ? cw / avg - 3 : 0;
      cell.StrShow = (n > 0 ? cell.StrText.Left(n) : CString()) + u"...";
    } else {
      cell.StrShow = cell.StrText;
    }
  }
  pDC->SelectObject(old);
}

void CListEx::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  ShortenActiveTexts(&dc);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bm;
  bm.CreateCompatibleBitmap(&dc, std::max(1, rc.Width()), std::max(1, rc.Height()));
  CBitmap* oldBm = mem.SelectObject(&bm);
  mem.SetBkMode(TRANSPARENT);
  mem.FillSolidRect(&rc, m_clrBk);
  const ListCellID tl = GetTopleftNonFixedCell();
  const ListCellID br = GetVisibleNonFixedCellRange();
  CFont* oldFont = nullptr;
  for (int r = tl.row; r <= br.row && r < static_cast<int>(m_aRows.size()); ++r) {
    const int j = r - tl.row;
    const ListItem& row = *m_aRows[r];
    COLORREF band;
    if (m_bHotRowBk && row.hot)
      band = m_clrHotRow;
    else if (m_bCross)
      band = m_clrSecondRow;
    else
      band = j % 2 == 0 ? m_clrFirstRow : m_clrSecondRow;
    const CRect cell0 = VisibleCellRect(r, tl.col, tl);
    mem.FillSolidRect(0, cell0.top, rc.Width(), cell0.Height(), band);
    for (int i = tl.col; i <= br.col && i < static_cast<int>(row.cols.size()); ++i) {
      CFont* prev = mem.SelectObject(m_aColFonts[i].get());
      if (!oldFont) oldFont = prev;
      const ListCol& cell = *row.cols[i];
      mem.SetTextColor(m_bHotRowColor && cell.hot ? m_clrHotText : m_clrText);
      CRect rect = VisibleCellRect(r, i, tl);
      CRect calc = rect;
      mem.DrawText(cell.StrShow, &calc, DT_CALCRECT);
      const int dy = (rect.Height() - calc.Height()) / 2;
      rect.DeflateRect(i == 1 ? 0 : 8, dy);
      mem.DrawText(cell.StrShow, &rect, 0);
    }
  }
  if (oldFont) mem.SelectObject(oldFont);
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(oldBm);
}

CRect CListEx::HotBand(int nRow, const ListCellID& topLeft) const {
  CRect rc;
  GetClientRect(&rc);
  CRect cell = VisibleCellRect(nRow, std::max(m_nActiveCol, topLeft.col), topLeft);
  return CRect(rc.left, cell.top, m_bAllRowSel ? rc.right : cell.right, cell.bottom);
}

void CListEx::SetHot(int nRow, int bHot) {
  if (nRow < 0 || nRow >= static_cast<int>(m_aRows.size())) return;
  ListItem& row = *m_aRows[nRow];
  row.hot = bHot;
  for (int c = 0; c <= m_nActiveCol && c < static_cast<int>(row.cols.size()); ++c) row.cols[c]->hot = bHot;
  const CRect band = HotBand(nRow, GetTopleftNonFixedCell());
  InvalidateRect(&band, FALSE);
}

void CListEx::HandleMouseMove(CPoint point) {
  ::SendMessageW(::GetParent(m_hWnd), kMsgMouseMove, 0, static_cast<LPARAM>(m_nID));
  if (!::IsWindow(m_hWnd)) return;
  if (m_nHotRow >= m_nRows) m_nHotRow = -1;
  const int r = TButtonHitTest(point);
  if (r >= 0) ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
  if (r != m_nHotRow) {
    if (m_nHotRow >= 0) SetHot(m_nHotRow, 0);
    m_nHotRow = -1;
    if (r >= 0) {
      m_nHotRow = r;
      SetHot(r, 1);
    }
  }
  TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
  ::TrackMouseEvent(&tme);
}

void CListEx::OnMouseMove(UINT nFlags, CPoint point) {
  HandleMouseMove(point);
  CWnd::OnMouseMove(nFlags, point);
}

void CListEx::OnMouseLeave() {
  if (m_nHotRow >= 0 && m_nHotRow < m_nRows) SetHot(m_nHotRow, 0);
  m_nHotRow = -1;
}

void CListEx::OnLButtonDown(UINT nFlags, CPoint point) {
  const int r = TButtonHitTest(point);
  if (r >= 0) ::SendMessageW(::GetParent(m_hWnd), kMsgRowPressed, static_cast<WPARAM>(r), static_cast<LPARAM>(m_nID));
  if (::IsWindow(m_hWnd)) CWnd::OnLButtonDown(nFlags, point);
}

void CListEx::Scroll(int nBar, UINT nSBCode) {
  CXScrollBar* bar = Bar(nBar);
  if (!bar) return;
  CRect rc;
  GetClientRect(&rc);
  const bool vert = nBar == 1;
  const std::vector<int>& sizes = vert ? m_aRowHeights : m_aColWidths;
  const int count = std::min(vert ? m_nRows : m_nCols, static_cast<int>(sizes.size()));
  const int pos = bar->GetScrollPos();
  const int max = vert ? m_nVScrollMax : m_nHScrollMax;
  const int page = vert ? rc.Height() : rc.Width();
  const ListCellID tl = GetTopleftNonFixedCell();
  const int first = vert ? tl.row : tl.col;
  auto set = [&](int p) {
    SetScrollPos32(nBar, p, 1);
    Invalidate(TRUE);
  };
  switch (nSBCode) {
    case SB_LINEUP: {
      if (pos <= 0) break;
      int step = 0;
      for (int i = std::min(first, count) - 1; i >= 0 && step <= 0; --i) step = sizes[i];
      if (step > 0) set(std::max(0, pos - step));
      break;
    }
    case SB_LINEDOWN: {
      if (pos >= max) break;
      int step = 0;
      for (int i = first; i < count && step <= 0; ++i) step = sizes[i];
      const int p = std::min(max, pos + step);
      if (p != pos) set(p);
      break;
    }
    case SB_PAGEUP:
      if (pos > 0) set(std::max(0, pos - page));
      break;
    case SB_PAGEDOWN:
      if (pos < max) set(std::min(max, pos + page));
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      SetScrollPos32(nBar, bar->GetScrollPos(), 1);
      if (GetTopleftNonFixedCell() != tl) Invalidate(TRUE);
      break;
    }
    case SB_TOP:
      if (pos > 0) set(0);
      break;
    case SB_BOTTOM:
      if (pos < max) set(max);
      break;
    default:
      break;
  }
}

void CListEx::OnHScroll(UINT nSBCode, UINT, CScrollBar*) { Scroll(0, nSBCode); }

void CListEx::OnVScroll(UINT nSBCode, UINT, CScrollBar*) { Scroll(1, nSBCode); }

void CListEx::OnSize(UINT nType, int cx, int cy) {
  if (g_bInSize) return;
  g_bInSize = true;
  CWnd::OnSize(nType, cx, cy);
  ResetScrollBars();
  g_bInSize = false;
}

void CListEx::Wheel(short zDelta, CPoint ptScreen) {
  CRect wr;
  GetWindowRect(&wr);
  CPoint pt(ptScreen.x - wr.left, ptScreen.y - wr.top);
  const int n = zDelta / 120;
  const int vpos = GetScrollPos32(1);
  if (n > 0) {
    for (int i = 0; i < n; ++i) PostMessage(WM_VSCROLL, SB_LINEUP, 0);
    if (vpos > 0) pt.y -= m_nDefRowHeight;
  } else {
    for (int i = 0; i < -n; ++i) PostMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    if (vpos < m_nVScrollMax) pt.y += m_nDefRowHeight;
  }
  HandleMouseMove(pt);
}

BOOL CListEx::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  Wheel(zDelta, pt);
  return CWnd::OnMouseWheel(nFlags, zDelta, pt);
}

void CListEx::OnKeyDown(UINT nChar, UINT, UINT) {
  if (nChar != VK_UP && nChar != VK_DOWN) return;
  CPoint pt;
  ::GetCursorPos(&pt);
  Wheel(nChar == VK_UP ? 120 : -120, pt);
}
