/*
 * Holds what the cell classes share: merge state, tip mark, cursor, second font, flashing,
 * measuring and some drawing helpers. Text, font, format and margin are reached through accessors,
 * so copying and measuring work on whatever the concrete cell answers. GetCellExtent builds on
 * GetTextExtent and GetMarkExtent and adds the image. Both of those borrow the grid's client
 * device context when the caller passes none.
 */
#include "GridCellBase.h"

#include "GridCtrl.h"

#include <cstring>
#include <string_view>

IMPLEMENT_DYNAMIC(CGridCellBase, CObject)

CGridCellBase::CGridCellBase() { CGridCellBase::Reset(); }

CGridCellBase::~CGridCellBase() {
  delete m_pSecondFont;
  if (m_hCursor) ::DestroyCursor(m_hCursor);
}

void CGridCellBase::Reset() {
  m_nState = 0;
  m_nFlashCount = 0;
  m_bHide = false;
  m_MarkShowInfo = T_MarkShowInfo();
  m_rcTextPadding.SetRectEmpty();
  if (m_hCursor) ::DestroyCursor(m_hCursor);
  m_hCursor = nullptr;
  m_MergeRange.Set();
  m_bMergeWithOthers = false;
  m_MergeCellID = CCellID();
  m_ptOffset = CPoint(-1, -1);
  delete m_pSecondFont;
  m_pSecondFont = nullptr;
}

// The cell owns the handle and destroys it on replacement, on Reset and in the destructor, so two
// cells must not hold the same one. Setting the current handle again returns early, or it would be
// destroyed while still in use.
void CGridCellBase::SetCursor(HCURSOR h) {
  if (m_hCursor == h) return;
  if (m_hCursor) ::DestroyCursor(m_hCursor);
  m_hCursor = h;
}

void CGridCellBase::SetSecondFont(const LOGFONTW* plf) {
  if (!plf) {
    delete m_pSecondFont;
    m_pSecondFont = nullptr;
    return;
  }
  if (!m_pSecondFont) m_pSecondFont = new LOGFONTW;
  *m_pSecondFont = *plf;
}

void CGridCellBase::ClearMerge() {
  m_bHide = false;
  m_MergeRange.Set();
  m_bMergeWithOthers = false;
  m_MergeCellID = CCellID();
}

// The grid picks the default cell by whether this cell lies in a fixed row or column; without a
// grid the answer is null, which callers have to check.
CGridDefaultCell* CGridCellBase::GetDefaultCell() const {
  CGridCtrl* grid = GetGrid();
  return grid ? grid->GetDefaultCell(IsFixedRow(), IsFixedCol()) : nullptr;
}

// The cursor is left out: each cell destroys its own handle, so a copied one would be destroyed
// twice.
void CGridCellBase::CopyFrom(const CGridCellBase& src) {
  if (&src == this) return;
  SetGrid(src.GetGrid());
  m_rcTextPadding = src.GetTextPadding();
  SetText(src.GetText());
  // Flash count and state follow the text because a text change through ChangeFlashingText sets
  // both, and the source's values must win.
  SetFlashCount(src.GetFlashCount());
  SetImage(src.GetImage());
  SetData(src.GetData());
  SetState(src.GetState());
  // For a plain cell without its own format the getter answers the default cell's, so the copy
  // receives the resolved value; the margin below works the same way.
  SetFormat(src.GetFormat());
  SetTextClr(src.GetTextClr());
  SetBackClr(src.GetBackClr());
  // A default font is passed as null, so a plain cell keeps falling back on its default cell
  // instead of storing a copy.
  SetFont(src.IsDefaultFont() ? nullptr : src.GetFont());
  SetMargin(src.GetMargin());
  SetMarkShowInfo(const_cast<CGridCellBase&>(src).m_MarkShowInfo);
  SetTipTitle(src.m_StrTipTitle);
  SetTipText(src.m_StrTipText);
  SetFlashTextClr(src.GetFlashTextClr());
  SetMergeOriginId(src.m_MergeCellID.row, src.m_MergeCellID.col);
  m_MergeRange = src.m_MergeRange;
  SetShown(src.IsShown());
}

bool CGridCellBase::GetTextRect(LPRECT pRect) {
  CGridCtrl* grid = GetGrid();
  const int image = GetImage();
  if (image >= 0 && grid && grid->GetImageList()) {
    IMAGEINFO info{};
    if (grid->GetImageList()->GetImageInfo(image, &info)) {
      const int w = info.rcImage.right - info.rcImage.left;
      // With an image 16 wide and a margin of 3, the text starts 20 further right.
      pRect->left += w + 1 + static_cast<int>(GetMargin());
    }
  }
  return true;
}

CSize CGridCellBase::GetTextExtent(LPCTSTR szText, CDC* pDC) {
  CGridCtrl* grid = GetGrid();
  CGridDefaultCell* def = GetDefaultCell();
  std::unique_ptr<CClientDC> borrowed;
  if (!pDC && szText && grid && ::IsWindow(grid->GetSafeHwnd())) {
    borrowed = std::make_unique<CClientDC>(grid);
    pDC = borrowed.get();
  }
  if (!pDC || !szText) {
    // With nothing to measure with, or a null text, the default cell's size stands in.
    return def ? CSize(def->GetWidth(), def->GetHeight()) : CSize(0, 0);
  }
  CFont* font = GetFontObject();
  CFont* old = font ? pDC->SelectObject(font) : nullptr;
  CSize size;
  const DWORD format = GetFormat();
  CString text(szText);
  if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
    size = pDC->GetTextExtent(text);
  } else {
    int widest = 0, start = 0;
    // The bound includes the length, so an empty text still gets one pass. For "ab\nabcd" the
    // passes start at 0 and 3, and the next start, 8, ends the loop.
    while (start <= text.GetLength()) {
      int nl = text.Find(u'\n', start);
      if (nl < 0) nl = text.GetLength();
      widest = std::max<int>(widest, pDC->GetTextExtent(text.Mid(start, nl - start)).cx);
      start = nl + 1;
    }
    // The rectangle is as wide as the longest line, so DrawText breaks at the newlines and not
    // within a line.
    CRect r(0, 0, widest + 1, 0);
    pDC->DrawText(text, &r, format | DT_CALCRECT);
    size = CSize(r.Width(), r.Height());
  }
  if (old) pDC->SelectObject(old);
  const int margin = static_cast<int>(GetMargin());
  size += CSize(2 * margin, 2 * margin);
  if (LOGFONTW* lf = GetFont()) {
    // Escapement counts tenths of a degree, so these are texts turned upright and width and height
    // change places. With a margin of 3, a text of 50 x 12 becomes 56 x 18, then 18 x 56, and
    // finally 18 x 68.
    if (lf->lfEscapement == 900 || lf->lfEscapement == -900) {
      std::swap(size.cx, size.cy);
      size.cy += 4 * margin;
    }
  }
  return size;
}

CSize CGridCellBase::GetCellExtent(CDC* pDC) {
  CSize size = GetTextExtent(GetText(), pDC);
  size.cx += GetMarkExtent(pDC).cx;
  CSize image(0, 0);
  CGridCtrl* grid = GetGrid();
  const int margin = static_cast<int>(GetMargin());
  if (GetImage() >= 0 && grid && grid->GetImageList()) {
    IMAGEINFO info{};
    if (grid->GetImageList()->GetImageInfo(GetImage(), &info)) {
      image = CSize(info.rcImage.right - info.rcImage.left, info.rcImage.bottom - info.rcImage.top);
      // A cell with no text or mark is just two margins wide; only beyond that does the image need
      // a gap beside it.
      if (2 * margin < size.cx) image.cx += margin;
      image.cy += 2 * margin;
    }
  }
  // A text of 40 x 14 with a margin of 2 and a 16 x 16 image gives 40 + 18 + 1 = 59 by 20 + 1 =
  // 21, and 60 x 22 in a fixed cell.
  size.cx += image.cx + 1;
  size.cy = std::max(size.cy, image.cy) + 1;
  if (IsFixed()) size += CSize(1, 1);
  return size;
}

bool CGridCellBase::CreateMarkFont(CFont& font) {
  CFont* own = GetFontObject();
  if (!own || !own->GetSafeHandle()) return false;
  LOGFONTW lf{};
  own->GetLogFont(&lf);
  const CString face(u"Tahoma");
  std::memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
  std::memcpy(lf.lfFaceName, static_cast<LPCTSTR>(face), std::min(face.GetLength(), 31) * sizeof(TCHAR));
  lf.lfCharSet = DEFAULT_CHARSET;
  const int two3 = std::abs(static_cast<int>(lf.lfHeight)) * 2 / 3;
  // A negative height means character height. A font of -24 gives -16, while -15 would give 10 and
  // is raised to -12.
  lf.lfHeight = two3 < 12 ? -12 : -two3;
  lf.lfWidth = 0;
  font.DeleteObject();
  return font.CreateFontIndirect(&lf) != FALSE;
}

CFont* CGridCellBase::SharedFontOf(CFont& font, const LOGFONTW& lf) {
  auto face = [](const LOGFONTW& f) {
    // A face name may fill the whole array without a terminator, so the scan is bounded;
    // characters after a terminator don't count in the comparison.
    size_t n = 0;
    while (n < LF_FACESIZE && f.lfFaceName[n]) ++n;
    return std::u16string_view(f.lfFaceName, n);
  };
  LOGFONTW made{};
  if (font.GetSafeHandle() && font.GetLogFont(&made) && made.lfHeight == lf.lfHeight && made.lfWidth == lf.lfWidth &&
      made.lfWeight == lf.lfWeight && made.lfItalic == lf.lfItalic && made.lfUnderline == lf.lfUnderline &&
      made.lfStrikeOut == lf.lfStrikeOut && made.lfCharSet == lf.lfCharSet && made.lfQuality == lf.lfQuality &&
      face(made) == face(lf))
    return &font;
  font.DeleteObject();
  return font.CreateFontIndirect(&lf) ? &font : nullptr;
}

CSize CGridCellBase::GetMarkExtent(CDC* pDC) {
  if (m_MarkShowInfo.m_eMarkType == 0 || m_MarkShowInfo.m_StrTip.IsEmpty()) return CSize(0, 0);
  CGridCtrl* grid = GetGrid();
  std::unique_ptr<CClientDC> borrowed;
  if (!pDC && grid && ::IsWindow(grid->GetSafeHwnd())) {
    borrowed = std::make_unique<CClientDC>(grid);
    pDC = borrowed.get();
  }
  if (!pDC) return CSize(0, 0);
  CFont font;
  if (!CreateMarkFont(font)) return CSize(0, 0);
  CFont* old = pDC->SelectObject(&font);
  CSize size = pDC->GetTextExtent(m_MarkShowInfo.m_StrTip);
  // The font has to leave the device context before its destructor runs, since GDI can't delete a
  // selected font.
  pDC->SelectObject(old);
  return size;
}

bool CGridCellBase::OnSetCursor() {
  if (m_hCursor) {
    ::SetCursor(m_hCursor);
    return true;
  }
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  return false;
}

void CGridCellBase::DrawLineFrame(CDC* pDC, int l, int t, int r, int b, COLORREF clr) {
  CPen pen(PS_SOLID, 1, clr);
  CPen* old = pDC->SelectObject(&pen);
  pDC->MoveTo(l, t);
  pDC->LineTo(l, b);
  // LineTo leaves out its end point, which the next line then draws, so the corners close and the
  // frame includes column r and row b.
  pDC->LineTo(r, b);
  pDC->LineTo(r, t);
  pDC->LineTo(l, t);
  pDC->SelectObject(old);
}

bool CGridCellBase::ChangeFlashingText(CString& StrOwn, LPCTSTR szText, bool bCompare) {
  const CString text(szText ? szText : u"");
  // An equal text leaves the flashing untouched; without bCompare even the same text starts it
  // again. A null text counts as empty.
  if (bCompare && text == StrOwn) return false;
  m_nState |= GVIS_FLASHING;
  m_nFlashCount = 2;
  StrOwn = text;
  return true;
}

void CGridCellBase::KeepFontCopy(LOGFONTW*& pOwn, const LOGFONTW* plf) {
  if (!plf) {
    delete pOwn;
    pOwn = nullptr;
    return;
  }
  // The cell owns this copy, so the caller's structure may go away afterwards; an existing
  // allocation is reused.
  if (!pOwn) pOwn = new LOGFONTW;
  *pOwn = *plf;
}

void CGridCellBase::DrawRaisedEdge(CDC* pDC, const CRect& rect) {
  const COLORREF lightColour = ::GetSysColor(COLOR_3DHIGHLIGHT), darkColour = ::GetSysColor(COLOR_3DDKSHADOW);
  // Only in MM_TEXT is one logical unit one pixel, which the one-unit fills rely on; an empty
  // rectangle or another mapping mode takes the pen path.
  if (rect.right > rect.left && rect.bottom > rect.top && pDC->GetMapMode() == MM_TEXT) {
    // on the screen: the pixels of the four one-pixel lines below, as fills (much cheaper than lines)
    const COLORREF back = pDC->GetBkColor();
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    pDC->FillSolidRect(rect.left, rect.top, w, 1, lightColour);
    pDC->FillSolidRect(rect.left, rect.top, 1, h, lightColour);
    // The dark lines lie on rect.right and rect.bottom themselves, just outside the area a fill of
    // the rectangle would cover.
    pDC->FillSolidRect(rect.right, rect.top, 1, h, darkColour);
    pDC->FillSolidRect(rect.left, rect.bottom, w, 1, darkColour);
    // FillSolidRect changes the background colour, so the caller's is put back.
    pDC->SetBkColor(back);
    // Leaves the current position where the pen path ends.
    pDC->MoveTo(rect.left, rect.bottom);
    return;
  }
  CPen light(PS_SOLID, 1, lightColour);
  CPen dark(PS_SOLID, 1, darkColour);
  CPen* old = pDC->SelectObject(&light);
  pDC->MoveTo(rect.right, rect.top);
  pDC->LineTo(rect.left, rect.top);
  pDC->LineTo(rect.left, rect.bottom);
  pDC->SelectObject(&dark);
  pDC->MoveTo(rect.right, rect.top);
  pDC->LineTo(rect.right, rect.bottom);
  pDC->LineTo(rect.left, rect.bottom);
  pDC->SelectObject(old);
}
