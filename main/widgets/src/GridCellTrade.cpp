/*
 * Draws and measures a grid cell that can flash, carry a sort arrow, be underlined and have border
 * lines. Draw settles the colours first, in the order default, own, selected, flashing, and fills
 * the background; fixed cells are then painted over with their default colours. Image, arrow,
 * lines and text follow, each working on the rectangle the earlier steps left. GetTextExtent
 * supplies the text width that DrawSortArrow uses to place the arrow beside the text.
 */
#include "GridCellTrade.h"

#include "GridCtrl.h"
#include "GridViewLook.h"
#include "SkinManager.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CGridCellTrade, CGridCell)

CGridCellTrade::CGridCellTrade() = default;
CGridCellTrade::~CGridCellTrade() = default;

namespace {
COLORREF SkinColour(int id) {
  // Starts at black in case the lookup writes nothing.
  unsigned long c = 0;
  CSkinManager::Ins().GetOneColor(id, c);
  return static_cast<COLORREF>(c);
}
}  // namespace

bool CGridCellTrade::Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBkgnd) {
  CGridCtrl* grid = GetGrid();
  CGridDefaultCell* def = GetDefaultCell();
  // These checks come before SaveDC, so no early return can leave a saved state behind.
  if (!grid || !pDC || rect.Width() <= 0 || rect.Height() <= 0 || !def) return false;
  const int saved = pDC->SaveDC();
  pDC->SetBkMode(TRANSPARENT);
  BOOL erase = bEraseBkgnd;
  COLORREF text = GetTextClr() == CLR_GRID_DEFAULT ? def->GetTextClr() : GetTextClr();
  COLORREF back;
  if (GetBackClr() == CLR_GRID_DEFAULT) {
    back = def->GetBackClr();
  } else {
    back = GetBackClr();
    // A cell with its own colour must be filled even if the caller did not ask for it.
    erase = TRUE;
  }
  // The state flag alone is not enough; the counter must be above zero too.
  const bool flashing = (GetState() & GVIS_FLASHING) && m_nFlashCount > 0;
  auto flashColour = [&](COLORREF base) {
    const COLORREF skin = SkinColour(kFlashSkinColor);
    // A cell already in the flash colour would show no change, so grey stands in for its own
    // colour: it alternates between the flash colour at count 2 and grey at other counts.
    if (base == skin) base = RGB(127, 127, 127);
    return m_nFlashCount == 2 ? skin : base;
  };
  // a flash in another colour than the cell's keeps its text readable
  auto flashed = [&](COLORREF base) {
    const COLORREF f = flashColour(base);
    if (f != base) text = GridReadableTextColor(text, f);
    return f;
  };
  if (flashing) erase = TRUE;
  if (IsFocused() || IsDropHighlighted()) {
    // A cell with focus but no selection keeps its own background.
    if (IsSelected()) {
      back = m_clrSelected;
      erase = TRUE;
    }
    if (flashing) back = flashed(back);
    rect.right++;
    rect.bottom++;
    if (erase) pDC->FillSolidRect(rect, back);
    // The rectangle was enlarged by one for the fill and must shrink back exactly once. With grid
    // lines on that happens before the frame, keeping it off the line; otherwise it happens
    // afterwards.
    if (grid->GetGridLines()) {
      rect.right--;
      rect.bottom--;
    }
    if (grid->GetFocusFrame()) {
      CBrush b(text);
      pDC->FrameRect(rect, &b);
    }
    pDC->SetTextColor(text);
    if (!grid->GetGridLines()) {
      rect.right--;
      rect.bottom--;
    }
  } else if (IsSelected()) {
    // The flash starts from the cell's own background here, so between flash colours a selected
    // cell shows that and not the selection colour.
    back = flashing ? flashed(back) : m_clrSelected;
    rect.right++;
    rect.bottom++;
    pDC->FillSolidRect(rect, back);
    rect.right--;
    rect.bottom--;
    pDC->SetTextColor(text);
  } else {
    if (flashing) back = flashed(back);
    if (erase) {
      rect.right++;
      rect.bottom++;
      pDC->FillSolidRect(rect, back);
      rect.right--;
      rect.bottom--;
    }
    pDC->SetTextColor(text);
  }
  if (IsFixed()) {
    CGridDefaultCell* fd = IsFixedRow()   ? grid->GetDefaultCell(TRUE, FALSE)
                           : IsFixedCol() ? grid->GetDefaultCell(FALSE, TRUE)
                                          : grid->GetDefaultCell(TRUE, TRUE);
    if (fd) {
      CRect r = rect;
      r.right++;
      r.bottom++;
      pDC->FillSolidRect(r, fd->GetBackClr());
      pDC->SetTextColor(fd->GetTextClr());
    }
  }
  if (!pDC->IsPrinting())
    if (CFont* f = GetFontObject()) pDC->SelectObject(f);
  const int margin = static_cast<int>(GetMargin());
  rect.DeflateRect(margin, margin);
  rect.right++;
  rect.bottom++;
  if (CImageList* list = grid->GetImageList(); list && GetImage() >= 0) {
    IMAGEINFO info{};
    if (list->GetImageInfo(GetImage(), &info)) {
      const int w = info.rcImage.right - info.rcImage.left, h = info.rcImage.bottom - info.rcImage.top;
      // An image that does not fit whole is left out rather than clipped.
      if (rect.left + w <= rect.right && rect.top + h <= rect.bottom)
        list->Draw(pDC, GetImage(), rect.TopLeft(), ILD_NORMAL);
    }
  }
  bool arrow = false;
  if (nRow == 0 && grid->GetSortColumn() == nCol) {
    // Space kept for the arrow: a letter height of 16 gives 12 pixels, reduced if the cell is too
    // low.
    int s = pDC->GetTextExtent(u"M").cy - 4;
    if (s >= rect.Height()) s = rect.Height() - 4;
    const LOGFONTW* lf = GetFont();
    const bool vertical = lf && lf->lfEscapement == 900;
    if (s + rect.left < rect.right) {
      const bool leftSide = (GetFormat() & (DT_RIGHT | DT_CENTER)) != 0;
      // The arrow is placed from the full rectangle, so it must be drawn before the space is cut
      // off. Right-aligned and centred text has its arrow on the left, so the space comes off that
      // side.
      DrawSortArrow(pDC, grid->GetSortAscending(), rect);
      if (!vertical) {
        if (leftSide)
          rect.left += s;
        else
          rect.right -= s;
      }
      arrow = true;
    }
  }
  GetTextRect(rect);
  rect.right++;
  rect.bottom++;
  DWORD format = GetFormat() | DT_NOPREFIX;
  if (arrow) format |= DT_WORD_ELLIPSIS;
  CFont* before = nullptr;
  if (m_bUnderLine) {
    // The underlined font is made on first use and kept for later draws.
    if (!m_fontUnderLine.GetSafeHandle()) {
      LOGFONTW u = *GetFont();
      u.lfUnderline = TRUE;
      m_fontUnderLine.CreateFontIndirect(&u);
    }
    before = pDC->SelectObject(&m_fontUnderLine);
  }
  if (m_bDrawRightLine || m_bDrawBottomLine) {
    CPen pen(PS_SOLID, 1, kLineColor);
    CPen* old = pDC->SelectObject(&pen);
    if (m_bDrawRightLine) {
      pDC->MoveTo(rect.right - 2, rect.top - 2);
      pDC->LineTo(rect.right - 2, rect.bottom);
    }
    if (m_bDrawBottomLine) {
      pDC->MoveTo(rect.left, rect.bottom);
      pDC->LineTo(rect.right, rect.bottom);
    }
    pDC->SelectObject(old);
  }
  rect.DeflateRect(5, 0);
  pDC->DrawText(GetText(), -1, rect, format);
  if (before) pDC->SelectObject(before);
  pDC->RestoreDC(saved);
  return true;
}

void CGridCellTrade::DrawSortArrow(CDC* pDC, BOOL bAscending, const CRect& rect) {
  if (!pDC) return;
  // This width includes the cell margins on both sides. For right-aligned text 40 wide in a cell
  // ending at 100, the shaft stands at x 57.
  const int w = GetTextExtent(GetText(), pDC).cx;
  const DWORD format = GetFormat();
  int x;
  if (format & DT_CENTER)
    x = rect.CenterPoint().x - w / 2 - 2;
  else if (format & DT_RIGHT)
    x = rect.right - w - 3;
  else
    x = rect.left + w + 3;
  const int top = rect.top + (rect.Height() - 14) / 2;
  const int bottom = std::min<int>(rect.bottom - 1, top + 14);
  CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* old = pDC->SelectObject(&pen);
  pDC->MoveTo(x, top);
  pDC->LineTo(x, bottom);
  pDC->MoveTo(x + 1, top);
  pDC->LineTo(x + 1, bottom);
  // The two-pixel-wide shaft is the same for both directions; the head sits at the top for
  // ascending order and at the bottom for descending.
  const int y = bAscending ? top : bottom;
  const int d = bAscending ? 2 : -2;
  pDC->MoveTo(x, y);
  pDC->LineTo(x - 2, y + d);
  pDC->LineTo(x + 3, y + d);
  pDC->LineTo(x + 1, y);
  pDC->LineTo(x, y);
  pDC->SelectObject(old);
}

CSize CGridCellTrade::GetTextExtent(LPCTSTR str, CDC* pDC) {
  if (!str) return CGridCellBase::GetTextExtent(str, pDC);
  CGridCtrl* grid = GetGrid();
  bool release = false;
  // Without a DC the grid's own is borrowed, and it must be released before returning. If there is
  // no grid window, the base class does the measuring.
  if (!pDC) {
    if (!grid || !grid->GetSafeHwnd()) return CGridCellBase::GetTextExtent(str, pDC);
    pDC = grid->GetDC();
    if (!pDC) return CGridCellBase::GetTextExtent(str, pDC);
    release = true;
  }
  CFont* old = nullptr;
  if (CFont* f = GetFontObject()) old = pDC->SelectObject(f);
  const DWORD format = GetFormat();
  CSize size;
  const CString text(str);
  const int defWidth = grid ? grid->GetDefCellWidth() : 0;
  if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
    size = pDC->GetTextExtent(text);
  } else {
    // Finds the width for wrapping: the longest line between line breaks, so lines of 30 and 50
    // pixels give 50. Text without a break wraps at the default column width instead, if there is
    // one.
    int wrap = 0;
    int start = 0;
    while (true) {
      const int nl = text.Find(u'\n', start);
      const CString line = nl < 0 ? text.Mid(start) : text.Mid(start, nl - start);
      wrap = std::max<int>(wrap, pDC->GetTextExtent(line).cx);
      if (nl < 0) break;
      start = nl + 1;
    }
    if (text.Find(u'\n') < 0 && defWidth > 0) wrap = defWidth;
    CRect r(0, 0, wrap + 1, 0);
    pDC->DrawText(text, r, format | DT_CALCRECT);
    size = CSize(r.Width(), r.Height());
  }
  if (old) pDC->SelectObject(old);
  const int margin = static_cast<int>(GetMargin());
  size.cx += 2 * margin;
  size.cy += 2 * margin;
  const LOGFONTW* lf = GetFont();
  // Escapement counts tenths of a degree, so these fonts are turned by 90 degrees and width and
  // height change places: 50 by 14 becomes 14 by 50, plus four margins of height. Other text is
  // limited to the default column width.
  if (lf && (lf->lfEscapement == 900 || lf->lfEscapement == -900)) {
    std::swap(size.cx, size.cy);
    size.cy += 4 * margin;
  } else if (defWidth > 0) {
    size.cx = std::min<int>(size.cx, defWidth);
  }
  if (release) grid->ReleaseDC(pDC);
  return size;
}
