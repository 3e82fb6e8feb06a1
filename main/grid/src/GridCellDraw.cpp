// The plain cell's drawing on the screen and on a printer page.
#include "GridCellBase.h"

#include "GridCtrl.h"
#include "GridViewLook.h"

#include <algorithm>

namespace {

// The raised triangle of the sorted column's header: it narrows the text's
// room (Rect) and may add an ellipsis to its format.
void DrawHeaderSortArrow(CDC* pDC, CGridCtrl& Grid, const LOGFONTW* lf, UINT nFormat, bool bSideArrow, CRect& Rect,
                         UINT& Format) {
  int s = pDC->GetTextExtent(CString(u"M")).cy - 4;
  if (s >= Rect.Height()) s = Rect.Height() - 4;
  if (Rect.left + s < Rect.right && s > 0) {
    const bool vertical = lf && lf->lfEscapement == 900;
    const int top = Rect.bottom - 2 - s;
    // the side arrow stands left of right-aligned or centred text, right of left-aligned text
    const bool arrowRight = bSideArrow && !(nFormat & (DT_RIGHT | DT_CENTER));
    const int x = vertical ? (Rect.left + Rect.right - s) / 2 : arrowRight ? Rect.right - s : Rect.left;
    auto triangle = [&](int dx, COLORREF clr) {
      CPen pen(PS_SOLID, 1, clr);
      CPen* old = pDC->SelectObject(&pen);
      if (Grid.GetSortAscending()) {
        pDC->MoveTo(x + s / 2 + dx, top + dx);
        pDC->LineTo(x + s + dx, top + s + dx);
        pDC->LineTo(x + dx, top + s + dx);
        pDC->LineTo(x + s / 2 + dx, top + dx);
      } else {
        pDC->MoveTo(x + dx, top + dx);
        pDC->LineTo(x + s + dx, top + dx);
        pDC->LineTo(x + s / 2 + dx, top + s + dx);
        pDC->LineTo(x + dx, top + dx);
      }
      pDC->SelectObject(old);
    };
    triangle(1, ::GetSysColor(COLOR_3DHIGHLIGHT));
    triangle(0, ::GetSysColor(COLOR_3DSHADOW));
    if (!vertical) {
      if (bSideArrow && !arrowRight)
        Rect.left += s;
      else
        Rect.right -= s;
    }
    if (bSideArrow) Format |= DT_WORD_ELLIPSIS;
  }
}

// What a cell's drawing changes in the DC, each noted as it first changes and
// given back when the cell is done: the background mode, the text and back
// colours (a fill sets the back colour), the font and the current position
// (the header edges move it). A cell that draws an image or the sort arrow
// keeps the whole DC state instead.
class CCellDcKeeper {
 public:
  CCellDcKeeper(CDC* dc, bool whole) : m_dc(dc), m_hdc(dc->GetSafeHdc()) {
    if (whole) m_saved = ::SaveDC(m_hdc);
  }
  ~CCellDcKeeper() {
    if (m_saved) {
      ::RestoreDC(m_hdc, m_saved);
      return;
    }
    if (m_has & kText) ::SetTextColor(m_hdc, m_text);
    if (m_has & kBack) ::SetBkColor(m_hdc, m_back);
    if (m_has & kMode) ::SetBkMode(m_hdc, m_mode);
    if (m_has & kFont) ::SelectObject(m_hdc, m_font);
    if (m_has & kPos) ::MoveToEx(m_hdc, m_pos.x, m_pos.y, nullptr);
  }
  CCellDcKeeper(const CCellDcKeeper&) = delete;
  CCellDcKeeper& operator=(const CCellDcKeeper&) = delete;

  void Mode(int mode) { Note(kMode, m_mode, ::SetBkMode(m_hdc, mode)); }
  void Text(COLORREF clr) { Note(kText, m_text, ::SetTextColor(m_hdc, clr)); }
  // the font the DC holds already (a page of cells in one font) is not selected again
  void Font(HGDIOBJ font) {
    if (::GetCurrentObject(m_hdc, OBJ_FONT) != font) Note(kFont, m_font, ::SelectObject(m_hdc, font));
  }
  void Fill(const CRect& rect, COLORREF clr) {
    if (!m_saved && !(m_has & kBack)) {
      m_back = ::GetBkColor(m_hdc);
      m_has |= kBack;
    }
    m_dc->FillSolidRect(&rect, clr);
  }
  // before drawing that moves the current position
  void Position() {
    if (m_saved || (m_has & kPos)) return;
    ::GetCurrentPositionEx(m_hdc, &m_pos);
    m_has |= kPos;
  }

 private:
  enum : unsigned { kText = 1, kBack = 2, kMode = 4, kFont = 8, kPos = 16 };
  template <typename T>
  void Note(unsigned what, T& slot, T old) {
    if (m_saved || (m_has & what)) return;
    slot = old;
    m_has |= what;
  }
  CDC* m_dc;
  HDC m_hdc;
  int m_saved = 0;
  unsigned m_has = 0;
  COLORREF m_text = 0, m_back = 0;
  int m_mode = 0;
  HGDIOBJ m_font = nullptr;
  POINT m_pos{0, 0};
};

}  // namespace

bool CGridCellBase::Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBkgnd) {
  return DrawWithRules(pDC, nRow, nCol, rect, bEraseBkgnd, T_DrawRules());
}

bool CGridCellBase::DrawWithRules(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBkgnd,
                                  const T_DrawRules& Rules) {
  if (!Rules.bDrawCovered && !IsShown() && !IsMerged()) return true;
  CGridCtrl* grid = GetGrid();
  if (!grid || !pDC || rect.Width() <= 0 || rect.Height() <= 0) return false;
  CImageList* images = grid->GetImageList();
  const bool sortHeader = nRow == 0 && nCol == grid->GetSortColumn();
  CCellDcKeeper keeper(pDC, sortHeader || (images && GetImage() >= 0));
  keeper.Mode(TRANSPARENT);
  CGridDefaultCell* def = GetDefaultCell();
  if (!def) return false;
  COLORREF textClr = GetTextClr() == CLR_GRID_DEFAULT ? def->GetTextClr() : GetTextClr();
  COLORREF backClr;
  if (GetBackClr() == CLR_GRID_DEFAULT) {
    backClr = def->GetBackClr();
  } else {
    backClr = GetBackClr();
    bEraseBkgnd = true;
  }
  const bool flashing = (GetState() & GVIS_FLASHING) && GetFlashCount() > 0;
  bool recoloured = false;
  auto flashRule = [&] {
    if (!flashing) return;
    if (Rules.bSkinFlash) {
      const COLORREF own = backClr;
      backClr = GetFlashCount() == 2 ? Rules.clrSkinFlash : (own == Rules.clrSkinFlash ? 0x7F7F7F : own);
      // the text stays readable on a flash in another colour
      if (backClr != own) {
        recoloured = true;
        textClr = GridReadableTextColor(textClr, backClr);
      }
    } else if (GetFlashCount() == 1 && GetFlashTextClr() != CLR_GRID_DEFAULT) {
      textClr = GetFlashTextClr();
    }
    bEraseBkgnd = true;
  };
  const int lines = grid->GetGridLines();
  if (IsFocused() || IsDropHighlighted()) {
    if (IsSelected()) {
      backClr = ::GetSysColor(COLOR_HIGHLIGHT);
      textClr = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
      bEraseBkgnd = true;
    }
    flashRule();
    rect.right++;
    rect.bottom++;
    if (bEraseBkgnd) keeper.Fill(rect, backClr);
    if (lines) {
      rect.right--;
      rect.bottom--;
    }
    if (grid->GetFocusFrame()) {
      CBrush frame(textClr);
      pDC->FrameRect(&rect, &frame);
    }
    keeper.Text(textClr);
    if (!lines) {
      rect.right--;
      rect.bottom--;
    }
  } else if (IsSelected()) {
    if (flashing)
      flashRule();
    else
      backClr = ::GetSysColor(COLOR_HIGHLIGHT);
    rect.right++;
    rect.bottom++;
    keeper.Fill(rect, backClr);
    rect.right--;
    rect.bottom--;
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    keeper.Text(recoloured ? GridReadableTextColor(highlight, backClr) : highlight);
  } else {
    flashRule();
    // a plain body cell on the colour the repaint has just laid needs no fill
    if (bEraseBkgnd && !IsFixed() && backClr == grid->GetBodyFillColour() && !flashing) bEraseBkgnd = false;
    if (bEraseBkgnd) {
      rect.right++;
      rect.bottom++;
      keeper.Fill(rect, backClr);
      rect.right--;
      rect.bottom--;
    }
    keeper.Text(textClr);
  }
  if (IsFixed()) {
    keeper.Position();
    const CCellID focus = grid->GetFocusCell();
    if (grid->GetHighlightFocusHeaders() && grid->IsValidCell(focus) && (focus.row == nRow || focus.col == nCol)) {
      rect.right++;
      rect.bottom++;
      pDC->DrawEdge(&rect, BDR_SUNKENINNER, BF_RECT);
      rect.DeflateRect(1, 1);
    } else {
      DrawRaisedEdge(pDC, rect);
      rect.DeflateRect(1, 1);
    }
  }
  // the font goes with the keeper
  CFont* font = GetFontObject();
  if (font) keeper.Font(font->GetSafeHandle());
  const int margin = static_cast<int>(GetMargin());
  // the vertical margin gives way before the text is clipped (a 12-px font
  // in a 22-px row keeps its strokes); glyphs may ink a pixel beyond the
  // font's line on either side
  const int line = grid->LineHeightOf(pDC, font);
  const int vMargin = std::clamp((rect.Height() + 1 - line - 2) / 2, 0, margin);
  rect.DeflateRect(margin, vMargin);
  rect.right++;
  rect.bottom++;
  if (images && GetImage() >= 0) {
    IMAGEINFO info{};
    if (images->GetImageInfo(GetImage(), &info)) {
      const int w = info.rcImage.right - info.rcImage.left, h = info.rcImage.bottom - info.rcImage.top;
      if (rect.left + w <= rect.right && rect.top + h <= rect.bottom)
        images->Draw(pDC, GetImage(), rect.TopLeft(), ILD_NORMAL);
    }
  }
  UINT format = GetFormat() | DT_NOPREFIX;
  if (sortHeader)
    DrawHeaderSortArrow(pDC, *grid, GetFont(), GetFormat(), Rules.bSideSortArrow, rect, format);
  GetTextRect(&rect);
  rect.right++;
  rect.bottom++;
  pDC->DrawText(GetText(), -1, &rect, format);
  return true;
}

bool CGridCellBase::PrintCell(CDC* pDC, int nRow, int nCol, CRect rect) {
  if (!IsShown() && !IsMerged()) return true;
  CGridCtrl* grid = GetGrid();
  if (!grid || !pDC) return false;
  if (rect.Width() < 1 || rect.Height() < 1) return false;
  const int saved = pDC->SaveDC();
  pDC->SetBkMode(TRANSPARENT);
  pDC->Rectangle(rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1);
  COLORREF textClr = RGB(0, 0, 0);
  if (grid->GetPrintColours()) {
    CGridDefaultCell* def = GetDefaultCell();
    if (!def) {
      pDC->RestoreDC(saved);
      return false;
    }
    COLORREF back = CLR_GRID_DEFAULT;
    if (IsFixed())
      back = GetBackClr() != CLR_GRID_DEFAULT ? GetBackClr() : def->GetBackClr();
    else if (GetBackClr() != CLR_GRID_DEFAULT && GetBackClr() != def->GetBackClr())
      back = GetBackClr();
    textClr = GetTextClr() != CLR_GRID_DEFAULT ? GetTextClr() : def->GetTextClr();
    if (pDC->GetDeviceCaps(NUMCOLORS) == 2 && back == CLR_GRID_DEFAULT)
      textClr = RGB(GetRValue(textClr) * 0.30, GetGValue(textClr) * 0.59, GetBValue(textClr) * 0.11);
    if (back != CLR_GRID_DEFAULT) pDC->FillSolidRect(CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), back);
  }
  pDC->SetTextColor(textClr);
  CFont* font = GetFontObject();
  CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
  if (grid->GetGridLines() && IsFixed()) {
    DrawRaisedEdge(pDC, rect);
    rect.DeflateRect(1, 1);
  }
  const int margin = static_cast<int>(GetMargin());
  rect.DeflateRect(margin, 0);
  if (CImageList* images = grid->GetImageList(); images && GetImage() >= 0) {
    IMAGEINFO info{};
    if (images->GetImageInfo(GetImage(), &info)) {
      images->Draw(pDC, GetImage(), rect.TopLeft(), ILD_NORMAL);
      rect.left += margin + (info.rcImage.right - info.rcImage.left);
    }
  }
  pDC->DrawText(CString(GetText()), &rect, GetFormat() | DT_NOPREFIX);
  if (oldFont) pDC->SelectObject(oldFont);
  pDC->RestoreDC(saved);
  return true;
}
