/*
 * Draws a grid cell from the scheme of the grid's parent window and runs its in-place editor. Draw
 * lays the background first, then frame, image, sort mark, text and borders, each step working in
 * the rectangle the earlier ones left. DrawBackground also chooses the text colour and notes a
 * changed flash background in m_crFlashBack, which the later text steps use to stay readable.
 * Colours and a font set on the cell win over the scheme's. Edit opens the edit window and
 * OnEndEdit forgets it, so m_pEditWnd and m_bEditing must change together.
 */
#include "GridCellSys.h"

#include "GridCtrl.h"
#include "GridViewLook.h"
#include "InPlaceEdit.h"

IMPLEMENT_DYNCREATE(CGridCellSys, CGridCellBase)

namespace {
// One object shared by the cells that have a font of their own; it is built on first use and lives
// until the program ends.
CFont& SharedSysFont() {
  static CFont font;
  return font;
}

void Fill(CDC* pDC, const CRect& r, COLORREF clr) { pDC->FillSolidRect(&r, clr); }
}  // namespace

// Works for horizontal and vertical lines in either direction and leaves out the end point, as
// LineTo does. Parity is taken from the coordinate itself, not from the start, so dots of
// neighbouring cells keep one rhythm: from x 3 to 8 the pixels 4 and 6 are set.
void DrawDottedLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clr) {
  if (y1 == y2) {
    const int step = x2 >= x1 ? 1 : -1;
    for (int x = x1; x != x2; x += step)
      if (x % 2 == 0) pDC->SetPixelV(x, y1, clr);
  } else {
    const int step = y2 >= y1 ? 1 : -1;
    for (int y = y1; y != y2; y += step)
      if (y % 2 == 0) pDC->SetPixelV(x1, y, clr);
  }
}

// Reset deletes m_plfFont, so that member must already be null from its declaration when the
// constructor body runs.
CGridCellSys::CGridCellSys() { CGridCellSys::Reset(); }

CGridCellSys::~CGridCellSys() {
  delete m_plfFont;
  if (m_pEditWnd && ::IsWindow(m_pEditWnd->GetSafeHwnd())) m_pEditWnd->DestroyWindow();
}

void CGridCellSys::Reset() {
  CGridCellBase::Reset();
  m_strText.Empty();
  m_nImage = -1;
  m_lParam = 0;
  m_bEditing = false;
  m_nMargin = 1;
  m_pEditWnd = nullptr;
  m_nFormat = 0x824;
  m_crFgClr = CLR_GRID_DEFAULT;
  m_crBkClr = CLR_GRID_DEFAULT;
  delete m_plfFont;
  // Null makes GetFont fall back to the scheme and keeps the destructor from deleting the font
  // twice.
  m_plfFont = nullptr;
  m_nTextColourIndex = 1;
  m_nBackColourIndex = 0;
  m_nNormalFontIndex = 0;
  m_nFixedFontIndex = 0;
}

bool CGridCellSys::SetTextIfChanged(LPCTSTR szText, bool bCompare) {
  return ChangeFlashingText(m_strText, szText, bCompare);
}

void CGridCellSys::SetFont(const LOGFONTW* plf) { KeepFontCopy(m_plfFont, plf); }

// Null without a grid; the scheme functions are then called with a null window.
CWnd* CGridCellSys::LookWindow() const { return m_pGrid ? m_pGrid->GetParent() : nullptr; }

COLORREF CGridCellSys::SchemeColor(int i) const { return GridSchemeColor(LookWindow(), i); }

LOGFONTW* CGridCellSys::GetFont() const {
  if (m_plfFont) return m_plfFont;
  return GridSchemeFont(LookWindow(), IsFixed() ? m_nFixedFontIndex : m_nNormalFontIndex);
}

// Tries the cell's own font, then the scheme's, then that of the grid's default cell. The result
// can still be null without a grid, which is why Draw tests it and otherwise keeps the font of the
// DC.
CFont* CGridCellSys::GetFontObject() const {
  if (m_plfFont) {
    return SharedFontOf(SharedSysFont(), *m_plfFont);
  }
  CFont* font = GridSchemeFontObject(LookWindow(), IsFixed() ? m_nFixedFontIndex : m_nNormalFontIndex);
  if (!font && m_pGrid) font = m_pGrid->GetDefaultCell(IsFixedRow(), IsFixedCol())->GetFontObject();
  return font;
}

CWnd* CGridCellSys::GetEditWnd() const { return m_pEditWnd; }

// Takes the image's width, one pixel and the margin off the right side: a 16-pixel image with
// margin 1 costs 18 pixels. DrawImage relies on this, since it uses the strip cut off here as the
// image's place.
bool CGridCellSys::GetTextRect(LPRECT pRect) {
  if (m_nImage >= 0 && m_pGrid && m_pGrid->GetImageList()) {
    IMAGEINFO info{};
    if (m_pGrid->GetImageList()->GetImageInfo(m_nImage, &info))
      pRect->right -= (info.rcImage.right - info.rcImage.left) + 1 + static_cast<int>(GetMargin());
  }
  return true;
}

CSize CGridCellSys::GetTextExtent(LPCTSTR str, CDC* pDC) {
  // With neither a DC nor a grid window there is nothing to measure with, so the size is zero.
  if (!pDC && !(m_pGrid && ::IsWindow(m_pGrid->GetSafeHwnd()))) return CSize(0, 0);
  return CGridCellBase::GetTextExtent(str, pDC);
}

CSize CGridCellSys::GetCellExtent(CDC* pDC) {
  if (m_aSegments.empty()) return CGridCellBase::GetCellExtent(pDC);
  CString all;
  for (const CString& s : m_aSegments) all += s;
  const CString keep = m_strText;
  // The base class measures the cell's own text, so the joined segments stand in for it during the
  // call and the real text is put back afterwards.
  m_strText = all;
  const CSize size = CGridCellBase::GetCellExtent(pDC);
  m_strText = keep;
  return size;
}

bool CGridCellSys::Edit(int nRow, int nCol, CRect rect, CPoint, UINT nID, UINT nChar) {
  GridSetKeyboardSpirit(false);
  if (m_bEditing) {
    // A key that arrives while the cell is being edited goes to the open edit window; a second one
    // is not made.
    if (m_pEditWnd && ::IsWindow(m_pEditWnd->GetSafeHwnd())) m_pEditWnd->SendMessage(WM_CHAR, nChar);
    return true;
  }
  const DWORD style = (m_nFormat & DT_RIGHT) ? ES_RIGHT : (m_nFormat & DT_CENTER) ? ES_CENTER : ES_LEFT;
  // Set before the window is made, so a nested call during its creation takes the branch above.
  m_bEditing = true;
  m_pEditWnd = new CInPlaceEdit(m_pGrid, rect, style, nID, nRow, nCol, GetText(), nChar);
  return true;
}

void CGridCellSys::EndEdit() {
  // The pointer is not used after this call, because ending the edit may lead to OnEndEdit, which
  // clears it.
  if (m_pEditWnd && ::IsWindow(m_pEditWnd->GetSafeHwnd())) m_pEditWnd->EndEdit();
  GridSetKeyboardSpirit(true);
}

void CGridCellSys::OnEndEdit() {
  // Edit switched this off; it is put back here as well, for an edit that ends without a call of
  // EndEdit.
  if (!GridKeyboardSpirit()) GridSetKeyboardSpirit(true);
  m_bEditing = false;
  m_pEditWnd = nullptr;
}

void CGridCellSys::DrawFocusRowMarkers(CDC* pDC, const CRect& rect, int nRow, int nCol) {
  // The markers appear only in grids without fixed rows and only on the focus row. In a grid with
  // one column the same cell draws both.
  if (!m_pGrid || !m_pGrid->GetShowArrowButtons() || m_pGrid->GetFixedRowCount() > 0) return;
  const CCellID focus = m_pGrid->GetFocusCell();
  if (!focus.IsValid() || focus.row != nRow) return;
  const COLORREF clr = RGB(234, 23, 23);
  if (nCol == 0) DrawArrowButton(pDC, 0, 0, rect.right, rect.bottom, TRUE, clr, clr);
  if (nCol == m_pGrid->GetColumnCount() - 1) {
    CRect client;
    m_pGrid->GetClientRect(&client);
    DrawArrowButton(pDC, rect.left, 0, client.right, rect.bottom, FALSE, clr, clr);
  }
}

bool CGridCellSys::Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBkgnd) {
  // Cleared before anything is drawn, so the flash of an earlier draw does not recolour the text
  // of this one.
  m_crFlashBack = CLR_GRID_DEFAULT;
  if (!IsShown() && !IsMerged()) return true;
  if (!m_pGrid || !pDC || rect.Width() <= 0 || rect.Height() <= 0) return false;
  // This overwrites the cell's stored colour, so a background set on a fixed-row cell lasts only
  // until its next draw. It comes before both background paths, which then see an explicit colour.
  if (IsFixedRow()) m_crBkClr = SchemeColor(14);
  const COLORREF borderColour = m_clrBorder == static_cast<COLORREF>(-1) ? SchemeColor(2) : m_clrBorder;
  CRect client;
  m_pGrid->GetClientRect(&client);
  // Right and bottom are compared strictly because the background fill reaches one pixel past the
  // rectangle: in a client area 100 wide, a cell with right 99 is whole and one with right 100 is
  // partly shown.
  if (m_pGrid->GetWholeCellVisibility() && !(rect.left >= client.left && rect.top >= client.top &&
                                             rect.right < client.right && rect.bottom < client.bottom)) {
    DrawPartlyShown(pDC, rect, borderColour);
    return true;
  }

  const int saved = pDC->SaveDC();
  pDC->SetBkMode(TRANSPARENT);
  const COLORREF textColour = DrawBackground(pDC, rect, bEraseBkgnd);
  if (IsFixed()) {
    if (m_pGrid->GetGridLines()) DrawFixedFrame(pDC, rect, client);
    // Done with or without grid lines, so the text of a fixed cell does not shift when the lines
    // are switched.
    rect.DeflateRect(1, 1);
  }

  CFont* font = GetFontObject();
  CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
  const int margin = static_cast<int>(GetMargin());
  rect.DeflateRect(margin, margin);
  rect.right++;
  rect.bottom++;
  // Kept unchanged as the reference for image, sort mark and borders, while textRect goes on
  // shrinking.
  const CRect content = rect;
  CRect textRect = content;
  GetTextRect(&textRect);
  DrawImage(pDC, content, textRect);
  const CString text(GetText());
  const int tw = GetTextExtent(text, pDC).cx - 2 * margin;
  if (nRow == 0 && nCol == m_pGrid->GetSortColumn()) DrawSortMark(pDC, content, tw);
  textRect.right++;
  textRect.bottom++;
  pDC->SetTextColor(textColour);
  pDC->SetBkMode(TRANSPARENT);
  // Segments replace the plain text. If their number differs from that of the colours no text is
  // drawn, which keeps DrawSegments from indexing past the colours.
  if (m_aSegments.empty())
    DrawTextAndMark(pDC, textRect, text, tw, margin);
  else if (m_aSegments.size() == m_aSegmentColours.size())
    DrawSegments(pDC, textRect);
  if (m_dwBorderFlags) DrawBorderLines(pDC, content, borderColour);
  if (oldFont) pDC->SelectObject(oldFont);
  pDC->RestoreDC(saved);
  DrawFocusRowMarkers(pDC, CRect(content.left, content.top, content.right, content.bottom), nRow, nCol);
  return true;
}

// A cell the grid shows only in part: its background and borders, no text.
void CGridCellSys::DrawPartlyShown(CDC* pDC, const CRect& rect, COLORREF borderColour) {
  const int lines = m_pGrid->GetGridLines();
  const COLORREF back = m_crBkClr != CLR_GRID_DEFAULT ? m_crBkClr : SchemeColor(0);
  if (m_pGrid->GetPartialCellBorders()) {
    Fill(pDC, CRect(rect.left, rect.top, rect.right, rect.bottom + 1), back);
    CPen pen(PS_SOLID, 10, borderColour);
    CPen* old = pDC->SelectObject(&pen);
    // Each edge has one bit for a dotted and one for a solid line, the same bits that
    // DrawBorderLines tests.
    auto edge = [&](DWORD dotted, DWORD solid, int x1, int y1, int x2, int y2) {
      if (m_dwBorderFlags & dotted) DrawDottedLine(pDC, x1, y1, x2, y2, borderColour);
      if (m_dwBorderFlags & solid) {
        pDC->MoveTo(x1, y1);
        pDC->LineTo(x2, y2);
      }
    };
    edge(0x10, 0x20, rect.left, rect.top, rect.right, rect.top);
    edge(0x40, 0x80, rect.left, rect.bottom, rect.right, rect.bottom);
    edge(0x01, 0x02, rect.left, rect.top, rect.left, rect.bottom);
    edge(0x04, 0x08, rect.right, rect.top, rect.right, rect.bottom);
    pDC->SelectObject(old);
    return;
  }
  const int left = (lines == 2 || lines == 3) ? rect.left : rect.left - 1;
  Fill(pDC, CRect(left, rect.top, rect.right + 1, rect.bottom + 1), back);
  if (IsFixed() && lines) DrawLineFrame(pDC, rect.left, rect.top, rect.right, rect.bottom, SchemeColor(12));
}

// The background by focus, selection and flash; returns the text colour on it.
COLORREF CGridCellSys::DrawBackground(CDC* pDC, const CRect& rect, bool bEraseBkgnd) {
  const int selectionStyle = m_pGrid->GetSelectionLook();
  // Without the focus, and unless the grid keeps its selection look, a selected cell is painted
  // like an unselected one.
  const bool hasFocus = ::GetFocus() == m_pGrid->GetSafeHwnd() || m_pGrid->GetKeepSelectionLook();
  COLORREF textColour = m_crFgClr != CLR_GRID_DEFAULT ? m_crFgClr : SchemeColor(m_nTextColourIndex);
  COLORREF backColour;
  if (m_crBkClr != CLR_GRID_DEFAULT) {
    backColour = m_crBkClr;
    bEraseBkgnd = true;
  } else {
    backColour = SchemeColor(m_nBackColourIndex);
  }
  COLORREF selectionColour = backColour;
  if (hasFocus && IsSelected()) {
    selectionColour = SchemeColor(13);
    // In style 1 the cell keeps its own background, and fillSelected shows the selection as a line
    // near the bottom.
    if (selectionStyle != 1) backColour = selectionColour;
  }
  const bool flashing = (GetState() & GVIS_FLASHING) && m_nFlashCount > 0;
  auto flashBack = [&]() {
    const COLORREF flash = GridSkinColor(40);
    // A cell already in the flash colour alternates with grey, as the flash would otherwise be
    // invisible. Count 2 shows the flash colour, any other positive count the base.
    const COLORREF base = backColour == flash ? 0x7F7F7F : backColour;
    return m_nFlashCount == 2 ? flash : base;
  };
  // the texts of a flash that changes the background are kept readable on it
  if (flashing && flashBack() != backColour) m_crFlashBack = flashBack();
  // Must follow the assignment of m_crFlashBack, against which the colour is adjusted.
  textColour = ReadableOnFlash(textColour);
  const CRect grown(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
  auto fillSelected = [&](COLORREF back) {
    Fill(pDC, grown, back);
    if (selectionStyle == 1) {
      // One pixel row, just above the last row filled: with rect.bottom 40 the fill ends at 41 and
      // the line covers row 39. FillSolidRect leaves its colour as the DC's background colour, so
      // the next statement sets the cell's again.
      Fill(pDC, CRect(grown.left, grown.bottom - 2, grown.right, grown.bottom - 1), selectionColour);
      pDC->SetBkColor(back);
    }
  };
  if (hasFocus && (IsFocused() || IsDropHighlighted())) {
    if (IsSelected()) bEraseBkgnd = true;
    if (bEraseBkgnd)
      fillSelected(flashing ? flashBack() : backColour);
    else if (flashing)
      fillSelected(flashBack());
  } else if (hasFocus && IsSelected()) {
    fillSelected(flashing ? flashBack() : backColour);
  } else if (bEraseBkgnd || flashing) {
    const COLORREF back = flashing ? flashBack() : backColour;
    // Framed cells are filled twice: first whole in the scheme colour, then one pixel further in
    // with the cell's own, which leaves a ring around it.
    if (m_pGrid->GetFramedCells()) {
      Fill(pDC, grown, IsFixedRow() ? SchemeColor(14) : SchemeColor(0));
      CRect inner = grown;
      inner.DeflateRect(1, 1);
      Fill(pDC, inner, back);
    } else {
      Fill(pDC, grown, back);
    }
  }
  return textColour;
}

void CGridCellSys::DrawFixedFrame(CDC* pDC, const CRect& rect, const CRect& client) {
  int l = rect.left, t = rect.top;
  if (m_pGrid->GetGrowFixedFrame()) {
    // The frame moves one pixel left and up but not out of the client area: left 50 becomes 49,
    // while left 0 stays 0.
    l = std::max<int>(client.left, l - 1);
    t = std::max<int>(client.top, t - 1);
  }
  DrawLineFrame(pDC, l, t, rect.right, rect.bottom, SchemeColor(12));
}

// The grid's image of the cell: centred right of the text, or before it.
void CGridCellSys::DrawImage(CDC* pDC, const CRect& content, CRect& textRect) {
  if (m_nImage < 0 || !m_pGrid->GetImageList()) return;
  IMAGEINFO info{};
  if (!m_pGrid->GetImageList()->GetImageInfo(m_nImage, &info)) return;
  const int w = info.rcImage.right - info.rcImage.left, h = info.rcImage.bottom - info.rcImage.top;
  // The strip between the text's right edge and the content's, as cut by GetTextRect. With a
  // 16-pixel image and margin 1 it is 18 wide, so a centred image starts one pixel in.
  const CRect area(textRect.right, content.top, content.right, content.bottom);
  int x;
  if (m_nFormat & (DT_CENTER | DT_RIGHT)) {
    x = area.left + (area.Width() - w) / 2;
  } else {
    x = content.left + 1;
    textRect.left += w + 1;
  }
  const int y = area.top + (area.Height() - h) / 2;
  m_pGrid->GetImageList()->Draw(pDC, m_nImage, CPoint(x, y), ILD_NORMAL);
}

// The red arrow of the sorted column's header beside its text (tw wide).
void CGridCellSys::DrawSortMark(CDC* pDC, const CRect& content, int tw) {
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* old = pDC->SelectObject(&red);
  // With less than 6 pixels to spare beside the text, the arrow goes to a fixed spot at the left,
  // over the text if need be.
  const bool narrow = content.Width() - tw < 6;
  int x, y;
  if (narrow) {
    x = content.left + 3;
    y = content.top + 6;
  } else {
    // In a content from 0 to 100 with a text 40 wide, x is 28 for centred, 57 for right-aligned
    // and 43 for left-aligned text, so the arrow stays clear of the letters.
    if (m_nFormat & DT_CENTER)
      x = content.CenterPoint().x - tw / 2 - 2;
    else if (m_nFormat & DT_RIGHT)
      x = content.right - tw - 3;
    else
      x = content.left + tw + 3;
    y = content.top + (content.Height() - 14) / 2;
  }
  // a stem of two lines with the head at its tip: the top when ascending
  const bool ascending = m_pGrid->GetSortAscending();
  int e;
  CPoint lw, rw;
  if (ascending) {
    e = content.bottom;
    lw = narrow ? CPoint(content.left, content.top + 8) : CPoint(x - 2, y + 2);
    rw = narrow ? CPoint(content.left + 6, content.top + 8) : CPoint(x + 3, y + 2);
    if (e - y > 14) {
      e = y + 14;
      lw.y = rw.y = y + 2;
    }
  } else {
    e = content.bottom - 1;
    lw = CPoint(x - 2, content.bottom - 3);
    rw = CPoint(x + 3, content.bottom - 3);
    // The arrow is at most 14 high. In a content from 0 to 20, y is 3, the tip lies at 17 and the
    // head's corners at 15; in a lower row the tip follows the bottom edge instead.
    if (content.bottom - y - 1 > 14) {
      e = y + 14;
      lw.y = rw.y = y + 12;
    }
  }
  const int tip = ascending ? y : e;
  pDC->MoveTo(x, y);
  pDC->LineTo(x, e);
  pDC->MoveTo(x + 1, y);
  pDC->LineTo(x + 1, e);
  pDC->MoveTo(x, tip);
  pDC->LineTo(lw);
  pDC->LineTo(rw);
  pDC->LineTo(x + 1, tip);
  pDC->LineTo(x, tip);
  pDC->SelectObject(old);
}

// The text within its padding, and the user's mark after it.
void CGridCellSys::DrawTextAndMark(CDC* pDC, const CRect& textRect, const CString& text, int tw, int margin) {
  const int markWidth = GetMarkExtent(pDC).cx;
  CRect r = textRect;
  r.left += m_rcTextPadding.left;
  r.top += m_rcTextPadding.top;
  r.right -= m_rcTextPadding.right + markWidth;
  r.bottom -= m_rcTextPadding.bottom;
  // Right padding and mark room give way when they leave no width, or when left-aligned text no
  // longer fits: a text 45 wide in 50 pixels with a 12-pixel mark would get 38, so it takes the
  // full right edge back.
  if (r.right < r.left || (!(m_nFormat & (DT_RIGHT | DT_CENTER)) && r.Width() < tw)) r.right = textRect.right;
  if (text == u"●") {
    const CString two(u"○●");
    // The lone dot is drawn as a pair of dots in half the pair's width, set against the right edge
    // if there is room.
    const int half = pDC->GetTextExtent(two).cx / 2;
    if (half < r.Width()) r.left = r.right - half;
    pDC->DrawText(two, &r, m_nFormat | DT_NOPREFIX);
  } else {
    pDC->DrawText(text, &r, m_nFormat | DT_NOPREFIX);
  }
  if (m_MarkShowInfo.m_eMarkType == 0 || m_MarkShowInfo.m_StrTip.IsEmpty()) return;
  CRect mark(textRect.left, textRect.top - margin, textRect.right, textRect.bottom + margin);
  // For centred text the mark starts where the text ends: with r from 0 to 100 and a text 40 wide,
  // that is 70.
  if (m_nFormat & DT_CENTER)
    mark.left = r.right - (r.Width() - tw) / 2;
  else if (m_nFormat & DT_RIGHT)
    mark.left = r.right - markWidth;
  else
    mark.left = r.left + tw;
  CFont markFont;
  // If the font cannot be made, the cell keeps its text and goes without the mark.
  if (!CreateMarkFont(markFont)) return;
  CFont* oldMark = pDC->SelectObject(&markFont);
  const COLORREF oldClr = pDC->SetTextColor(
      ReadableOnFlash(m_MarkShowInfo.m_clrMark != CLR_GRID_DEFAULT ? m_MarkShowInfo.m_clrMark : SchemeColor(10)));
  pDC->DrawText(m_MarkShowInfo.m_StrTip, &mark, DT_SINGLELINE | (m_MarkShowInfo.m_eMarkType == 2 ? DT_BOTTOM : 0));
  pDC->SetTextColor(oldClr);
  // The mark font is local and must leave the DC before it is destroyed here.
  pDC->SelectObject(oldMark);
}

// Texts in their own colours, side by side from the left.
void CGridCellSys::DrawSegments(CDC* pDC, const CRect& textRect) {
  int x = textRect.left;
  for (size_t i = 0; i < m_aSegments.size(); ++i) {
    // The 2 extra pixels leave one on either side of the centred text: segments 30 and 20 wide
    // take 0 to 32 and 32 to 54.
    const int w = pDC->GetTextExtent(m_aSegments[i]).cx + 2;
    CRect seg(x, textRect.top, x + w, textRect.bottom);
    pDC->SetTextColor(ReadableOnFlash(m_aSegmentColours[i]));
    pDC->DrawText(m_aSegments[i], &seg, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    x = seg.right;
  }
}

// The border flags' lines around the content rectangle.
void CGridCellSys::DrawBorderLines(CDC* pDC, const CRect& content, COLORREF borderColour) {
  CPen pen(PS_SOLID, 1, borderColour);
  CPen* old = pDC->SelectObject(&pen);
  // The content lies inside the cell by its margin, so the offsets below lead back out. With
  // margin 1 in a cell that is not fixed, l - 1 and t - 1 are the cell's left and top, and r + 1
  // and b + 1 lie one past its right and bottom.
  const int l = content.left, t = content.top, r = content.right, b = content.bottom;
  auto solid = [&](int x1, int y1, int x2, int y2) {
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
  };
  if (m_dwBorderFlags & 0x10) DrawDottedLine(pDC, l - 3, t - 1, r + 3, t - 1, borderColour);
  if (m_dwBorderFlags & 0x20) solid(l - 3, t - 1, r + 3, t - 1);
  if (m_dwBorderFlags & 0x40) DrawDottedLine(pDC, l - 2, b + 1, r + 2, b + 1, borderColour);
  if (m_dwBorderFlags & 0x80) solid(l - 3, b + 1, r + 3, b + 1);
  if (m_dwBorderFlags & 0x01) DrawDottedLine(pDC, l - 1, t - 2, l - 1, b + 2, borderColour);
  if (m_dwBorderFlags & 0x02) solid(l - 1, t - 2, l - 1, b + 2);
  if (m_dwBorderFlags & 0x04) DrawDottedLine(pDC, r + 1, t - 2, r + 1, b + 2, borderColour);
  if (m_dwBorderFlags & 0x08) solid(r + 1, t - 3, r + 1, b + 2);
  pDC->SelectObject(old);
}
