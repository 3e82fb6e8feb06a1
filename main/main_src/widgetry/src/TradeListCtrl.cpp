#include "TradeListCtrl.h"

#include <algorithm>
#include <vector>

BEGIN_MESSAGE_MAP(CTradeListCtrl, CListCtrl)
ON_WM_CREATE()
ON_NOTIFY_REFLECT_EX(LVN_DELETEALLITEMS, OnDeleteAllItems)
END_MESSAGE_MAP()

BOOL CTradeListCtrl::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= LVS_OWNERDRAWFIXED;
  return CListCtrl::PreCreateWindow(cs);
}

void CTradeListCtrl::SubclassHeader(HWND hHeader) {
  if (!m_HeaderCtrl.m_hWnd && ::IsWindow(hHeader)) m_HeaderCtrl.SubclassWindow(hHeader);
}

int CTradeListCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CListCtrl::OnCreate(lpCreateStruct) == -1) return -1;
  SubclassHeader(reinterpret_cast<HWND>(CWnd::DefWindowProc(LVM_GETHEADER, 0, 0)));
  return 0;
}

LRESULT CTradeListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == LVM_GETHEADER) {
    const LRESULT header = CListCtrl::WindowProc(message, wParam, lParam);
    SubclassHeader(reinterpret_cast<HWND>(header));
    return header;
  }
  return CListCtrl::WindowProc(message, wParam, lParam);
}

void CTradeListCtrl::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  if (lpMIS && m_nRowHeight) lpMIS->itemHeight = m_nRowHeight;
}

BOOL CTradeListCtrl::OnDeleteAllItems(NMHDR*, LRESULT* pResult) {
  m_mapBk.clear();
  m_mapText.clear();
  m_mapUnion.clear();
  *pResult = 0;
  return FALSE;  // the parent hears of it too
}

COLORREF CTradeListCtrl::GetGradiantColor(COLORREF clr) {
  auto shift = [](int c) { return c >= 35 ? c - 35 : c + 35; };
  return RGB(shift(GetRValue(clr)), shift(GetGValue(clr)), shift(GetBValue(clr)));
}

COLORREF CTradeListCtrl::Cell(const std::map<DWORD, T_RowColor>& table, DWORD dwData, int nCol) {
  auto row = table.find(dwData);
  if (row == table.end()) return kNoColor;
  if (nCol < 0) return row->second.clrRow;
  auto cell = row->second.cells.find(nCol);
  return cell == row->second.cells.end() ? kNoColor : cell->second;
}

COLORREF CTradeListCtrl::GetRowDataBkColor(DWORD dwData, int nRow) const {
  const COLORREF own = Cell(m_mapBk, dwData, -1);
  if (own != kNoColor) return own;
  const COLORREF bk = ::IsWindow(m_hWnd) ? GetBkColor() : ::GetSysColor(COLOR_WINDOW);
  return m_bAlterBkColor && nRow % 2 == 1 ? GetGradiantColor(bk) : bk;
}

COLORREF CTradeListCtrl::GetRowDataTextColor(DWORD dwData, int) const {
  const COLORREF own = Cell(m_mapText, dwData, -1);
  if (own != kNoColor) return own;
  return ::IsWindow(m_hWnd) ? GetTextColor() : ::GetSysColor(COLOR_WINDOWTEXT);
}

COLORREF CTradeListCtrl::GetRowDataColBkColor(DWORD dwData, int nCol, int nRow) const {
  const COLORREF own = Cell(m_mapBk, dwData, nCol);
  return own != kNoColor ? own : GetRowDataBkColor(dwData, nRow);
}

COLORREF CTradeListCtrl::GetRowDataColTextColor(DWORD dwData, int nCol, int nRow) const {
  const COLORREF own = Cell(m_mapText, dwData, nCol);
  return own != kNoColor ? own : GetRowDataTextColor(dwData, nRow);
}

int CTradeListCtrl::UnionColumn(DWORD dwData, int nFirstCol, int nSpan) {
  if (nSpan <= 1) {
    UnUnionColumn(dwData, nFirstCol);
    return 1;
  }
  m_mapUnion[dwData][nFirstCol] = nSpan;
  return 1;
}

int CTradeListCtrl::UnUnionColumn(DWORD dwData, int nCol) {
  auto row = m_mapUnion.find(dwData);
  if (row == m_mapUnion.end() || !row->second.erase(nCol)) return 0;
  if (row->second.empty()) m_mapUnion.erase(row);
  return 1;
}

int CTradeListCtrl::UnUnionColumn(DWORD dwData) {
  m_mapUnion.erase(dwData);
  return 1;
}

int CTradeListCtrl::GetUnionSpan(DWORD dwData, int nCol) const {
  auto row = m_mapUnion.find(dwData);
  if (row == m_mapUnion.end()) return 1;
  auto it = row->second.find(nCol);
  return it == row->second.end() ? 1 : it->second;
}

void CTradeListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (!lpDIS) return;
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  const int nItem = static_cast<int>(lpDIS->itemID);
  const DWORD data = static_cast<DWORD>(GetItemData(nItem));
  const bool selected = (lpDIS->itemState & ODS_SELECTED) != 0;
  const bool focused = (GetItemState(nItem, LVIS_FOCUSED) & LVIS_FOCUSED) && ::GetFocus() == m_hWnd;
  const COLORREF bk = selected ? ::GetSysColor(COLOR_HIGHLIGHT) : GetRowDataBkColor(data, nItem);
  const COLORREF text = selected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : GetRowDataTextColor(data, nItem);
  CRect item = lpDIS->rcItem;
  const bool grid = (GetExtendedStyle() & LVS_EX_GRIDLINES) || m_bDrawGridLines;
  CRect clip = item;
  if (grid) {
    clip.right -= 1;
    clip.bottom -= 1;
  }
  dc->FillSolidRect(&item, bk);
  if (focused && !selected) dc->DrawFocusRect(&item);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(text);
  CPen pen(PS_SOLID, 0, RGB(192, 192, 192));
  CPen* oldPen = dc->SelectObject(&pen);
  CImageList* images = GetImageList(LVSIL_SMALL);
  const int nCols = GetHeaderCtrl() ? GetHeaderCtrl()->GetItemCount() : 0;
  std::vector<LVCOLUMNW> cols(static_cast<size_t>(std::max(0, nCols)));
  for (int i = 0; i < nCols; ++i) {
    cols[static_cast<size_t>(i)].mask = LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM | LVCF_ORDER;
    GetColumn(i, &cols[static_cast<size_t>(i)]);
  }
  int x = item.left;
  for (int i = 0; i < nCols; ++i) {
    const LVCOLUMNW& col = cols[static_cast<size_t>(i)];
    CRect cell(x, item.top, x + col.cx, item.bottom);
    const int span = GetUnionSpan(data, i);
    for (int k = 1; k < span && i + 1 < nCols; ++k) cell.right += cols[static_cast<size_t>(++i)].cx;
    x = cell.right;
    if (cell.left >= clip.right) continue;
    CRect box = cell;
    box.DeflateRect(2, 0);
    if (box.right > clip.right) box.right = clip.right;
    if (col.iSubItem == 0 && images && images->GetSafeHandle()) {
      LVITEMW lvi{};
      lvi.mask = LVIF_IMAGE;
      lvi.iItem = nItem;
      GetItem(&lvi);
      int cx = 0, cy = 0;
      ImageList_GetIconSize(images->GetSafeHandle(), &cx, &cy);
      if (lvi.iImage >= 0 && lvi.iImage < images->GetImageCount() && cx < box.Width()) {
        images->Draw(dc, lvi.iImage, CPoint(box.left, box.top), ILD_TRANSPARENT);
        box.left += cx + 1;
      }
    }
    if (box.Width() > 0) {
      const CString str = GetItemText(nItem, col.iSubItem);
      UINT format = DT_VCENTER | DT_SINGLELINE;
      const int justify = col.fmt & LVCFMT_JUSTIFYMASK;
      format |= justify == LVCFMT_RIGHT ? DT_RIGHT : justify == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
      if (m_bTextEllipsis)
        format |= DT_WORD_ELLIPSIS;
      else if (dc->GetTextExtent(str).cx > box.Width())
        format = (format & ~(DT_RIGHT | DT_CENTER)) | DT_LEFT;
      bool cellColour = false;
      if (!selected) {
        const COLORREF cellBk = Cell(m_mapBk, data, i), cellText = Cell(m_mapText, data, i);
        if (cellBk != kNoColor) {
          CRect fill = cell;
          fill.IntersectRect(&fill, &clip);
          dc->FillSolidRect(&fill, cellBk);
          cellColour = true;
        }
        if (cellText != kNoColor) {
          dc->SetTextColor(cellText);
          cellColour = true;
        }
      }
      dc->DrawText(str, &box, format);
      if (cellColour) dc->SetTextColor(text);
    }
    if (m_bDrawGridLines) {
      dc->MoveTo(cell.left, cell.bottom - 1);
      dc->LineTo(cell.right - 1, cell.bottom - 1);
      dc->LineTo(cell.right - 1, cell.top - 1);
    }
  }
  dc->SelectObject(oldPen);
}
