/*
 * Paints quote-table cells whose content goes beyond one plain string: signed prices, paired
 * labels, ratio bars, percentages and tags. Signed cells pass through ShownText, which picks a
 * colour and may drop the sign, and swap the shortened text in only while the base class draws.
 * Most other cells call PaintBase first for background and borders, then put their own content on
 * top between SaveDC and RestoreDC. CGridCellNormalSys joins both ways: it treats the sign first
 * and then lets a display style decide what is drawn over the blank cell. The grid pointer and
 * font come from the base cell, and geometry is worked out again at each paint.
 */
#include "GridQuoteCells.h"

#include "GridCtrl.h"
#include "GridViewLook.h"

#include <cmath>
#include <cstdlib>

// The grid makes cells with CreateObject and checks them with IsDerivedFrom, so a cell class needs
// an entry here, and the second argument has to be its direct base or that check follows the wrong
// chain.
IMPLEMENT_DYNCREATE(CGridCellSymbol, CGridCellSys)
IMPLEMENT_DYNCREATE(CGridCellSymbolColor, CGridCellSymbol)
IMPLEMENT_DYNCREATE(CGridCellLevel2, CGridCellSys)
IMPLEMENT_DYNCREATE(CGridCellSelBuy, CGridCellSys)
IMPLEMENT_DYNCREATE(CGridCellIndex, CGridCellSys)
IMPLEMENT_DYNCREATE(CGridCellIndexScale, CGridCellSys)
IMPLEMENT_DYNCREATE(CGridCellTick, CGridCellSys)
IMPLEMENT_DYNCREATE(CGridCellPercent, CGridCellSys)
IMPLEMENT_DYNCREATE(CGridCellComplex, CGridCellSys)
IMPLEMENT_DYNCREATE(CGridCellNormal, CGridCell)
IMPLEMENT_DYNCREATE(CGridCellNormalSys, CGridCellSymbol)

namespace {
// The format must consume exactly one double; a literal percent sign is written as %%.
CString Pct(LPCTSTR fmt, double v) {
  CString s;
  s.Format(fmt, v);
  return s;
}
}  // namespace

// ---- signed numbers ----

CString CGridCellSymbol::ShownText(const CString& text, DWORD flags, int* pColourIndex) {
  // The first character decides both the colour index and whether it is cut. "+1.25" with flags 0
  // gives index 6 and "1.25"; with bit 0x1 set the plus stays. A minus gives index 8 and is kept
  // by bit 0x4, a leading space keeps index 7 and is kept by bit 0x2. Empty or unsigned text comes
  // back unchanged with index 7.
  int colour = 7;
  bool cut = false;
  if (!text.IsEmpty() && text[0] == u'+') {
    colour = 6;
    cut = !(flags & 0x1);
  } else if (!text.IsEmpty() && text[0] == u'-') {
    colour = 8;
    cut = !(flags & 0x4);
  } else if (!text.IsEmpty() && text[0] == u' ') {
    cut = !(flags & 0x2);
  }
  // Callers that only want the text may pass null.
  if (pColourIndex) *pColourIndex = colour;
  return cut ? text.Mid(1) : text;
}

// The sign survives only in m_strText, so the full text is saved, replaced by the shortened one
// for the base draw and then put back.
bool CGridCellSymbol::DrawSigned(CDC* pDC, int nRow, int nCol, CRect rect, bool bErase, COLORREF rise, COLORREF flat,
                                 COLORREF fall) {
  int index = 7;
  const CString full = m_strText;
  const CString shown = ShownText(full, m_dwSignFlags, &index);
  const COLORREF colour = index == 6 ? rise : index == 8 ? fall : flat;
  // With m_bKeepTextColour set the sign still controls the cutting, but no longer the colour.
  if (!m_bKeepTextColour) SetTextClr(colour);
  m_strText = shown;
  const bool result = CGridCellSys::Draw(pDC, nRow, nCol, rect, bErase);
  // Without this the next paint would find no sign and fall back to the flat colour.
  m_strText = full;
  return result;
}

bool CGridCellSymbol::Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bErase) {
  return DrawSigned(pDC, nRow, nCol, rect, bErase, SchemeColor(6), SchemeColor(7), SchemeColor(8));
}

bool CGridCellSymbolColor::Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bErase) {
  return DrawSigned(pDC, nRow, nCol, rect, bErase, m_clrRise, m_clrFlat, m_clrFall);
}

// Modes 0 and 1 put the number or the name into the cell text. Any other mode leaves text and
// colour as they were, but the tip is still rebuilt from both values.
void CGridCellLevel2::SetBroker(const CString& number, const CString& name, int mode) {
  m_StrBrokerNumber = number;
  m_StrBrokerName = name;
  m_nShowMode = mode;
  if (mode == 0 || mode == 1) {
    SetText(mode == 0 ? number : name);
    SetTextColourIndex(1);
  }
  m_StrBrokerTip.Format(u"号: %s\n 名: %s\n", static_cast<LPCTSTR>(number), static_cast<LPCTSTR>(name));
}

// ---- painted cells ----

CSize CGridCellPainted::MeasureText(const CString& text, CDC* pDC) { return MeasureInFont(text, pDC, GetFontObject()); }

// With no DC given, one is borrowed from the grid's window; if there is no window either, the
// result is 0 by 0. A null font means measuring in whatever font the DC already holds.
CSize CGridCellPainted::MeasureInFont(const CString& text, CDC* pDC, CFont* font) {
  // Declared at function level because pDC may point into it until the return.
  std::unique_ptr<CClientDC> borrowed;
  if (!pDC && m_pGrid && ::IsWindow(m_pGrid->GetSafeHwnd())) {
    borrowed = std::make_unique<CClientDC>(m_pGrid);
    pDC = borrowed.get();
  }
  if (!pDC) return CSize(0, 0);
  CFont* old = font ? pDC->SelectObject(font) : nullptr;
  const CSize size = pDC->GetTextExtent(text);
  // The font may be a local of the caller, as in CGridCellSelBuy::MeasureText, so it must be out
  // of the DC before that object is destroyed.
  if (old) pDC->SelectObject(old);
  return size;
}

// Returns whether the caller should go on to paint its content, not whether the base draw
// succeeded. When it returns false, the caller's Draw returns *pResult at once. rect is passed by
// reference so that the caller then works with the merged size.
bool CGridCellPainted::PaintBase(CDC* pDC, int nRow, int nCol, CRect& rect, bool bErase, bool blankText,
                                 bool* pResult) {
  // A hidden cell outside a merged area counts as drawn, though nothing is painted.
  if (!IsShown() && !IsMerged()) {
    *pResult = true;
    return false;
  }
  if (!m_pGrid || !pDC) {
    *pResult = false;
    return false;
  }
  // A single space makes the base class paint the cell without visible text. It is not put back
  // here, so cells that ask for it keep their real content in other fields.
  if (blankText) m_strText = u" ";
  const int mh = m_pGrid->GetMergedHeight(nRow, nCol), mw = m_pGrid->GetMergedWidth(nRow, nCol);
  // The rectangle only grows: with top 100, height 20 and merged height 40 the bottom becomes 139.
  if (mh > rect.Height()) rect.bottom = rect.top + mh - 1;
  if (mw > rect.Width()) rect.right = rect.left + mw - 1;
  *pResult = CGridCellSys::Draw(pDC, nRow, nCol, rect, bErase);
  return true;
}

COLORREF CGridCellPainted::ContentTextColour() const {
  // no colour of its own: the scheme's text colour, as the system-style text has
  return ReadableOnFlash(m_crFgClr != CLR_GRID_DEFAULT ? m_crFgClr : SchemeColor(m_nTextColourIndex));
}

// Measures in a temporary font 1.4 times as high. If that font can't be created, the DC's current
// font is used.
CSize CGridCellSelBuy::MeasureText(const CString& text, CDC* pDC) {
  const LOGFONTW* base = GetFont();
  if (!base) return MeasureInFont(text, pDC, nullptr);
  LOGFONTW lf = *base;
  // The factor keeps the sign of lfHeight, and the cast drops the fraction: -12 gives -16.8,
  // stored as -16.
  lf.lfHeight = static_cast<LONG>(lf.lfHeight * 1.4);
  lf.lfWeight = 600;
  CFont font;
  return MeasureInFont(text, pDC, font.CreateFontIndirect(&lf) ? &font : nullptr);
}

// The base class still draws the cell's own text here, since blankText is false; the upper and
// lower strings are added over it.
bool CGridCellSelBuy::Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bErase) {
  bool result;
  if (!PaintBase(pDC, nRow, nCol, rect, bErase, false, &result)) return result;
  const LOGFONTW* base = GetFont();
  if (!base) return false;
  LOGFONTW lf = *base;
  lf.lfHeight = static_cast<LONG>(lf.lfHeight * 1.3);
  lf.lfWeight = 800;
  CFont font;
  if (!font.CreateFontIndirect(&lf)) return false;
  // RestoreDC brings back mode, colour and font. It also takes the local font out of the DC before
  // its destructor deletes it, so it must run before the function ends. The early returns all lie
  // before this line, so saves and restores stay paired.
  const int saved = pDC->SaveDC();
  pDC->SetBkMode(TRANSPARENT);
  pDC->SelectObject(&font);
  pDC->SetTextColor(ContentTextColour());
  // The lower half starts where the upper ends and takes the odd pixel: a merged height of 41
  // gives 20 above and the rest below.
  const int half = m_pGrid->GetMergedHeight(nRow, nCol) / 2;
  CRect upper(rect.left, rect.top, rect.right, rect.top + half),
      lower(rect.left, rect.top + half, rect.right, rect.bottom);
  pDC->DrawText(m_StrUpper, &upper, m_nFormat);
  pDC->DrawText(m_StrLower, &lower, m_nFormat);
  pDC->RestoreDC(saved);
  return result;
}

bool CGridCellIndex::Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bErase) {
  bool result;
  if (!PaintBase(pDC, nRow, nCol, rect, bErase, true, &result)) return result;
  const LOGFONTW* base = GetFont();
  if (!base) return false;
  LOGFONTW lf = *base;
  lf.lfHeight = static_cast<LONG>(lf.lfHeight * 0.9);
  CFont font;
  if (!font.CreateFontIndirect(&lf)) return false;
  const int saved = pDC->SaveDC();
  pDC->SetBkMode(TRANSPARENT);
  pDC->SelectObject(&font);
  pDC->SetTextColor(ContentTextColour());
  CString left, right;
  left.Format(u"%s %s  %s", static_cast<LPCTSTR>(m_aTexts[0]), static_cast<LPCTSTR>(m_aTexts[1]),
              static_cast<LPCTSTR>(m_aTexts[2]));
  right.Format(u"%s %s  %s", static_cast<LPCTSTR>(m_aTexts[3]), static_cast<LPCTSTR>(m_aTexts[4]),
               static_cast<LPCTSTR>(m_aTexts[5]));
  // Both halves use the same centre x, so they meet without a gap or overlap.
  CRect l(rect.left, rect.top, rect.CenterPoint().x, rect.bottom),
      r(rect.CenterPoint().x, rect.top, rect.right, rect.bottom);
  pDC->DrawText(left, &l, 37);
  pDC->DrawText(right, &r, 37);
  pDC->RestoreDC(saved);
  return result;
}

namespace {
// Two labels at the ends and a bar between them, 6 px shorter at both ends.
void LabelsAndBar(CDC* pDC, const CRect& rect, const CString& a, const CString& b, COLORREF ca, COLORREF cb,
                  CRect* pBar) {
  // Widths depend on the font selected in the DC, so the caller selects it first. With a cell from
  // 0 to 200 and texts 40 wide, the labels take 0 to 60 and 140 to 200, and the bar gets 60 to
  // 140. In a narrow cell the labels can cross and the bar's width drops to zero or below, which
  // is why callers test it before filling.
  const int wa = pDC->GetTextExtent(a).cx + 20, wb = pDC->GetTextExtent(b).cx + 20;
  CRect left(rect.left, rect.top, rect.left + wa, rect.bottom),
      right(rect.right - wb, rect.top, rect.right, rect.bottom);
  pDC->SetTextColor(ca);
  pDC->DrawText(a, &left, 37);
  pDC->SetTextColor(cb);
  pDC->DrawText(b, &right, 37);
  *pBar = CRect(left.right, rect.top + 6, right.left, rect.bottom - 6);
}
}  // namespace

// Splits the bar by the left value's share of the sum, and the second percentage is simply the
// remainder.
bool CGridCellIndexScale::Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bErase) {
  bool result;
  if (!PaintBase(pDC, nRow, nCol, rect, bErase, true, &result)) return result;
  const int saved = pDC->SaveDC();
  pDC->SetBkMode(TRANSPARENT);
  if (CFont* f = GetFontObject()) pDC->SelectObject(f);
  const float total = m_fLeft + m_fRight;
  // Left 30 and right 10 give 0.75, shown as 75.00% and 25.00%. A total that isn't positive gives
  // 0 instead of a division by zero.
  const float ratio = total > 0 ? m_fLeft / total : 0;
  const CString lt = Pct(u"%0.2f%%", ratio * 100.0), rt = Pct(u"%0.2f%%", (1 - ratio) * 100.0);
  // In this mode neither the percentages nor the bar is drawn.
  if (m_bShowLabelOnly) {
    pDC->SetTextColor(ContentTextColour());
    pDC->DrawText(CString(u"委比"), &rect, 37);
  } else {
    CRect bar;
    LabelsAndBar(pDC, rect, lt, rt, m_clrLeft, m_clrRight, &bar);
    if (bar.Width() > 0) {
      // Both fills share this edge, so rounding can't open a gap: a bar from 60 to 140 at 0.75
      // splits at 120.
      const int split = bar.left + static_cast<int>(bar.Width() * ratio);
      pDC->FillSolidRect(CRect(bar.left, bar.top, split, bar.bottom), m_clrLeft);
      pDC->FillSolidRect(CRect(split, bar.top, bar.right, bar.bottom), m_clrRight);
    }
  }
  pDC->RestoreDC(saved);
  return result;
}

// Unlike CGridCellIndexScale, the two shares are each taken from m_fTotal and need not add up to
// 1; what remains shows as m_clrBar.
bool CGridCellPercent::Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bErase) {
  bool result;
  if (!PaintBase(pDC, nRow, nCol, rect, bErase, true, &result)) return result;
  const int saved = pDC->SaveDC();
  pDC->SetBkMode(TRANSPARENT);
  if (CFont* f = GetFontObject()) pDC->SelectObject(f);
  const float a = m_fTotal > 0 ? m_fPartA / m_fTotal : 0, b = m_fTotal > 0 ? m_fPartB / m_fTotal : 0;
  CRect bar;
  LabelsAndBar(pDC, rect, Pct(u"%0.2f%%", a * 100.0), Pct(u"%0.2f%%", b * 100.0), m_clrA, m_clrB, &bar);
  if (bar.Width() > 0) {
    // With total 200, A 100 and B 50, an 80 px bar gets 40 px from the left and 20 px from the
    // right, leaving 20 px of this colour between them. B is painted last and covers A where they
    // meet.
    pDC->FillSolidRect(&bar, m_clrBar);
    pDC->FillSolidRect(CRect(bar.left, bar.top, bar.left + static_cast<int>(bar.Width() * a), bar.bottom), m_clrA);
    pDC->FillSolidRect(CRect(bar.right - static_cast<int>(bar.Width() * b), bar.top, bar.right, bar.bottom), m_clrB);
  }
  pDC->RestoreDC(saved);
  return result;
}

bool CGridCellTick::Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bErase) {
  bool result;
  if (!PaintBase(pDC, nRow, nCol, rect, bErase, true, &result)) return result;
  const int saved = pDC->SaveDC();
  pDC->SetBkMode(TRANSPARENT);
  if (CFont* f = GetFontObject()) pDC->SelectObject(f);
  pDC->SetTextColor(ContentTextColour());
  // m_rcTextPadding holds four insets, not corners. Both texts are drawn into this same padded
  // rectangle.
  CRect r(rect.left + m_rcTextPadding.left, rect.top + m_rcTextPadding.top, rect.right - m_rcTextPadding.right,
          rect.bottom - m_rcTextPadding.bottom);
  pDC->DrawText(m_StrLeft, &r, 36);
  pDC->DrawText(m_StrRight, &r, 38);
  pDC->RestoreDC(saved);
  return result;
}

// The cell owns a copy, so later changes to the caller's item have no effect here. Draw gives the
// copy its rectangle.
bool CGridCellComplex::AddItem(const CComplexItem& item) {
  m_items.push_back(std::make_unique<CComplexItem>(item));
  return true;
}

// False only says that there was nothing to delete.
bool CGridCellComplex::DeleteAllItems() {
  if (m_items.empty()) return false;
  m_items.clear();
  return true;
}

// Coordinates are relative to the cell's top left corner, because Draw stores the item rectangles
// that way, so hits depend on the last paint. The first item containing the point wins, and its id
// becomes the cell's data.
bool CGridCellComplex::OnClickItemAt(int x, int y) {
  for (const auto& item : m_items)
    if (item->GetRect().PtInRect(CPoint(x, y))) {
      SetData(item->GetId());
      return true;
    }
  return false;
}

// Spreads the items over the cell with equal gaps. The gap is computed from m_nItemSlots, not from
// the number of items, so the spacing stays the same while the list is only partly filled.
bool CGridCellComplex::Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bErase) {
  bool result;
  if (!PaintBase(pDC, nRow, nCol, rect, bErase, true, &result)) return result;
  if (m_items.empty() || m_nItemSlots <= 0) return result;
  const int saved = pDC->SaveDC();
  pDC->SetBkMode(TRANSPARENT);
  if (CFont* f = GetFontObject()) pDC->SelectObject(f);
  pDC->SetTextColor(ContentTextColour());
  // Stands in for the slot width while the first item has three characters or fewer.
  CString sample(u"12345");
  if (m_items.front()->GetText().GetLength() > 3) sample = m_items.front()->GetText();
  const int slots = pDC->GetTextExtent(sample).cx * m_nItemSlots;
  // With 4 slots, a 30 px sample and a 180 px cell, the gap is (180 - 120) / 3 = 20. A single slot
  // needs no gap, and the test avoids dividing by zero. In a cell narrower than its slots the gap
  // turns negative and items move closer together.
  const int gap = m_nItemSlots > 1 ? (rect.Width() - slots) / (m_nItemSlots - 1) : 0;
  int x = 0;
  for (const auto& item : m_items) {
    const int w = pDC->GetTextExtent(item->GetText()).cx;
    // The stored rectangle stays cell-relative for OnClickItemAt; only the copy used for drawing
    // is moved to the cell's place.
    item->SetRect(x, 0, x + w, rect.Height());
    CRect at = item->GetRect();
    at.OffsetRect(rect.TopLeft());
    pDC->DrawText(item->GetText(), &at, 36);
    x = item->GetRect().right + gap;
  }
  pDC->RestoreDC(saved);
  return result;
}

// ---- the normal cells ----

bool CGridCellNormal::Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBkgnd) {
  // drawn even when covered by a merged area; the flash shows in the skin's
  // colour for the first second; the sort arrow stands away from the text
  T_DrawRules rules;
  rules.bDrawCovered = true;
  rules.bSkinFlash = true;
  rules.clrSkinFlash = GridSkinColor(40);
  rules.bSideSortArrow = true;
  const bool result = DrawWithRules(pDC, nRow, nCol, rect, bEraseBkgnd, rules);
  // The arrow buttons come after the cell itself so that they lie on top. They appear only in the
  // focused row of a grid without fixed rows, at the first and last column; a grid with one column
  // gets both.
  if (m_pGrid && m_pGrid->GetShowArrowButtons() && m_pGrid->GetFixedRowCount() == 0 &&
      m_pGrid->GetFocusCell().row == nRow) {
    if (nCol == 0) DrawArrowButton(pDC, 0, 0, rect.right, rect.bottom, TRUE, 0x1717EA, 0x1717EA);
    if (nCol == m_pGrid->GetColumnCount() - 1) {
      CRect client;
      m_pGrid->GetClientRect(&client);
      DrawArrowButton(pDC, rect.left, 0, client.right, rect.bottom, FALSE, 0x1717EA, 0x1717EA);
    }
  }
  return result;
}

// Reports at least the grid's default cell width, so an 18 px text with a default of 60 measures
// 60. Text turned a quarter circle is exempt: lfEscapement counts tenths of a degree, so 900 is 90
// degrees.
CSize CGridCellNormal::GetTextExtent(LPCTSTR str, CDC* pDC) {
  if (!str || !m_pGrid) return CGridCell::GetTextExtent(str, pDC);
  CSize size = CGridCell::GetTextExtent(str, pDC);
  const LOGFONTW* lf = GetFont();
  const bool turned = lf && (lf->lfEscapement == 900 || lf->lfEscapement == -900);
  if (!turned) size.cx = std::max<LONG>(size.cx, m_pGrid->GetDefCellWidth());
  return size;
}

// Only styles 4 and 6 write to the outputs. In style 4 a value of 0.05 gives "05" and "95", and 0
// gives " 0" and "100". Style 6 adds percent signs and spaces towards the bar, and gives 0.05 as
// "5% " and " 95%".
void CGridCellNormalSys::StyleTexts(int style, double v, CString* pFirst, CString* pSecond) {
  if (style == 4) {
    *pFirst = Pct(v == 0 ? u"%2.0f" : u"%02.0f", v * 100);
    *pSecond = Pct(1 - v == 0 ? u"%2.0f" : u"%02.0f", (1 - v) * 100);
  } else if (style == 6) {
    // The truncated value only selects the format, while the printed number is rounded: 0.096 uses
    // the one-digit format but prints 10.
    const int pct = static_cast<int>(v * 100);
    *pFirst = Pct(v == 0 ? u"%2.0f%% " : (pct >= 1 && pct <= 9) ? u"%1.0f%% " : u"%02.0f%% ", v * 100);
    const int rest = static_cast<int>((1 - v) * 100);
    *pSecond = Pct(1 - v == 0 ? u" %2.0f%%" : (rest >= 1 && rest <= 9) ? u"  %01.0f%%" : u" %02.0f%%", (1 - v) * 100);
  }
}

// Works like DrawSigned, but hands the shortened text to DrawBody, so the display styles also read
// their number from the text without a cut sign. The focus markers come last and lie over the
// content.
bool CGridCellNormalSys::Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bErase) {
  int index = 7;
  const CString full = m_strText;
  const CString shown = ShownText(full, m_dwSignFlags, &index);
  if (m_crFgClr == CLR_GRID_DEFAULT) m_crFgClr = SchemeColor(index);
  m_strText = shown;
  const bool result = DrawBody(pDC, nRow, nCol, rect, bErase);
  m_strText = full;
  DrawFocusRowMarkers(pDC, rect, nRow, nCol);
  return result;
}

// Styles 1 to 7 replace the text by a bar, ratio, percentage or tag; anything else is drawn as
// plain text by the base class.
bool CGridCellNormalSys::DrawBody(CDC* pDC, int nRow, int nCol, CRect rect, bool bErase) {
  if (m_nDisplayStyle <= 0 || m_nDisplayStyle > 7) return CGridCellSys::Draw(pDC, nRow, nCol, rect, bErase);
  // background, frame and borders as the system-style cell, then the style's content
  const CString text = m_strText;
  m_strText = u" ";
  const bool result = CGridCellSys::Draw(pDC, nRow, nCol, rect, bErase);
  // Restored before the early return below, so a failed base draw doesn't lose the text.
  m_strText = text;
  if (!result || !m_pGrid) return result;
  // A cell rectangle of 0,0,100,20 leaves 2,2,99,19 for the content, or 3,3,98,18 in a fixed cell.
  CRect content = rect;
  if (IsFixed()) content.DeflateRect(1, 1);
  content.DeflateRect(2, 2);
  content.right++;
  content.bottom++;
  const int saved = pDC->SaveDC();
  pDC->SetBkMode(TRANSPARENT);
  if (CFont* f = GetFontObject()) pDC->SelectObject(f);
  const COLORREF textColour =
      ReadableOnFlash(m_crFgClr != CLR_GRID_DEFAULT ? m_crFgClr : SchemeColor(m_nTextColourIndex));
  pDC->SetTextColor(textColour);
  // atof needs narrow characters, so anything outside ASCII becomes a space. Text with no leading
  // number yields 0, and "12.5%" yields 12.5.
  const double raw = [&] {
    std::string s;
    for (int i = 0; i < text.GetLength(); ++i) s += static_cast<char>(text[i] < 128 ? text[i] : ' ');
    return std::atof(s.c_str());
  }();
  // Clamped so that bars stay inside the cell. Styles 3 and 4 print from raw instead, so 1.5 shows
  // as 150.0% in style 3 but 100.0% in style 5.
  const double v = std::clamp(raw, 0.0, 1.0);
  // The bar leaves a quarter of the height free above and below: 17 px of content gives a 9 px
  // bar.
  CRect bar(content.left, content.top + content.Height() / 4, content.right, content.bottom - content.Height() / 4);
  const bool right = (m_nFormat & DT_RIGHT) != 0, centre = (m_nFormat & DT_CENTER) != 0;
  switch (m_nDisplayStyle) {
    case 1:
      // std::min and std::max keep at least one pixel filled at the end of the range where the bar
      // would vanish.
      if (right)
        pDC->FillSolidRect(CRect(std::min<int>(bar.right - 1, bar.left + static_cast<int>(bar.Width() * v)), bar.top,
                                 bar.right, bar.bottom),
                           textColour);
      else
        pDC->FillSolidRect(CRect(bar.left, bar.top,
                                 std::max<int>(bar.left + 1, bar.left + static_cast<int>(bar.Width() * v)), bar.bottom),
                           textColour);
      break;
    case 2:
      // The whole bar is filled first, and the value's share is then painted over its left part.
      pDC->FillSolidRect(&bar, m_clrStyleB);
      pDC->FillSolidRect(CRect(bar.left, bar.top, bar.left + static_cast<int>(bar.Width() * v), bar.bottom),
                         m_clrStyleA);
      break;
    case 3: {
      CRect r = content;
      pDC->DrawText(Pct(u"%2.1f%%", raw * 100), &r, m_nFormat | DT_NOPREFIX);
      break;
    }
    case 4: {
      CString a, b;
      StyleTexts(4, raw, &a, &b);
      // Centred text goes out as one string in one colour. The other alignments draw three pieces,
      // because each side has its own colour: 0.3 gives "30:70".
      if (centre) {
        CRect r = content;
        pDC->DrawText(a + u":" + b, &r, m_nFormat | DT_NOPREFIX);
        break;
      }
      // All widths are needed before drawing, since right alignment has to know where the first
      // piece starts.
      const int wa = pDC->GetTextExtent(a).cx, wc = pDC->GetTextExtent(CString(u":")).cx, wb = pDC->GetTextExtent(b).cx;
      int x = right ? content.right - (wa + wc + wb) : content.left;
      // Each call moves x on by the piece's width, so the calls must follow the reading order.
      auto piece = [&](const CString& s, int w, COLORREF c) {
        CRect r(x, content.top, x + w, content.bottom);
        pDC->SetTextColor(c);
        pDC->DrawText(s, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        x += w;
      };
      piece(a, wa, ReadableOnFlash(m_clrStyleA));
      piece(CString(u":"), wc, textColour);
      piece(b, wb, ReadableOnFlash(m_clrStyleB));
      break;
    }
    case 5: {
      // Room for the widest label is set aside first. With 200 px of content and a 50 px label, a
      // left-aligned value of 0.4 fills 60 of the remaining 150 px, and its label starts right
      // after the bar.
      const int L = content.Width() - pDC->GetTextExtent(CString(u"100.00%")).cx;
      CRect b5 = bar;
      if (right)
        b5.left = std::min<int>(content.right - 1, content.right - static_cast<int>(L * (1 - v)));
      else
        b5.right = std::max<int>(content.left + 1, content.left + static_cast<int>(L * v));
      pDC->FillSolidRect(&b5, textColour);
      CRect t(b5.right, content.top, content.right, content.bottom);
      if (!t.IsRectEmpty()) pDC->DrawText(Pct(u" %2.1f%%", v * 100), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      break;
    }
    case 6: {
      CString a, b;
      StyleTexts(6, v, &a, &b);
      // Both labels get this same fixed width, so the bars in a column line up whatever the
      // percentages are.
      const int w = pDC->GetTextExtent(CString(u"100.0%")).cx;
      if (w > 0) {
        CRect l(content.left, content.top, content.left + w, content.bottom);
        CRect r(content.right - w, content.top, content.right, content.bottom);
        pDC->SetTextColor(ReadableOnFlash(m_clrStyleA));
        pDC->DrawText(a, &l, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
        pDC->SetTextColor(ReadableOnFlash(m_clrStyleB));
        pDC->DrawText(b, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
      }
      // With 200 px of content and 50 px labels, L is 100, and 0.25 gives 25 px of the first
      // colour and 75 of the second.
      const int L = content.Width() - 2 * w;
      const int aRight = content.left + w + static_cast<int>(L * v);
      pDC->FillSolidRect(CRect(content.left + w, bar.top, aRight, bar.bottom), m_clrStyleA);
      pDC->FillSolidRect(CRect(aRight, bar.top, aRight + static_cast<int>(L * (1 - v)), bar.bottom), m_clrStyleB);
      break;
    }
    case 7: {
      const CSize x = pDC->GetTextExtent(CString(u"X"));
      const CSize t = pDC->GetTextExtent(text);
      // Never narrower than an X plus 6 px, so even empty text shows a box; the height comes from
      // the X as well.
      CRect box(0, 0, std::max(t.cx, x.cx) + 6, x.cy);
      box.OffsetRect(content.CenterPoint().x - box.Width() / 2, content.CenterPoint().y - box.Height() / 2);
      pDC->FillSolidRect(&box, m_clrTagBox);
      pDC->SetTextColor(m_clrTagText);
      CRect r = content;
      pDC->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      break;
    }
    default: break;
  }
  pDC->RestoreDC(saved);
  return result;
}
