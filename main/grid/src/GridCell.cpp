/*
 * Implements the plain cell, which keeps its own text, colours, format, margin and font, and the
 * default cell it falls back on. A format or margin of -1 and a null font mean "not set here": the
 * getters then ask the grid's default cell, and answer 0 or null when there is none. Editing runs
 * through an in-place window that the cell points to from Edit until OnEndEdit clears the pointer.
 */
#include "GridCell.h"

#include "GridCtrl.h"
#include "InPlaceEdit.h"

IMPLEMENT_DYNCREATE(CGridCell, CGridCellBase)
IMPLEMENT_DYNCREATE(CGridDefaultCell, CGridCell)

namespace {
// The one font object of plain cells that have a font of their own, rebuilt
// on every request.
CFont& SharedCellFont() {
  static CFont font;
  return font;
}
}  // namespace

CGridCell::CGridCell() { CGridCell::Reset(); }

CGridCell::~CGridCell() {
  delete m_plfFont;
  if (m_pEditWnd && ::IsWindow(m_pEditWnd->GetSafeHwnd())) m_pEditWnd->DestroyWindow();
}

void CGridCell::Reset() {
  CGridCellBase::Reset();
  m_nState = GVIS_READONLY;
  m_strText.Empty();
  m_nImage = -1;
  m_lParam = 0;
  m_pGrid = nullptr;
  m_bEditing = false;
  m_pEditWnd = nullptr;
  m_nFormat = static_cast<DWORD>(-1);
  m_crFgClr = CLR_GRID_DEFAULT;
  m_crBkClr = CLR_GRID_DEFAULT;
  m_nMargin = static_cast<UINT>(-1);
  delete m_plfFont;
  m_plfFont = nullptr;
}

bool CGridCell::SetTextIfChanged(LPCTSTR szText, bool bCompare) {
  return ChangeFlashingText(m_strText, szText, bCompare);
}

void CGridCell::SetFont(const LOGFONTW* plf) { KeepFontCopy(m_plfFont, plf); }

DWORD CGridCell::GetFormat() const {
  if (m_nFormat != static_cast<DWORD>(-1)) return m_nFormat;
  CGridDefaultCell* def = GetDefaultCell();
  return def ? def->GetFormat() : 0;
}

UINT CGridCell::GetMargin() const {
  if (m_nMargin != static_cast<UINT>(-1)) return m_nMargin;
  CGridDefaultCell* def = GetDefaultCell();
  return def ? def->GetMargin() : 0;
}

LOGFONTW* CGridCell::GetFont() const {
  if (m_plfFont) return m_plfFont;
  CGridDefaultCell* def = GetDefaultCell();
  return def ? def->GetFont() : nullptr;
}

CFont* CGridCell::GetFontObject() const {
  if (m_plfFont) {
    // The shared object may be rebuilt for the next cell that has a different font of its own, so
    // use the returned pointer at once and don't keep it.
    return SharedFontOf(SharedCellFont(), *m_plfFont);
  }
  CGridDefaultCell* def = GetDefaultCell();
  return def ? def->GetFontObject() : nullptr;
}

CWnd* CGridCell::GetEditWnd() const { return m_pEditWnd; }

bool CGridCell::Edit(int nRow, int nCol, CRect rect, CPoint, UINT nID, UINT nChar) {
  if (m_bEditing) {
    // An edit is already open, so the typed character goes to its window instead of a second
    // window being made.
    if (m_pEditWnd && ::IsWindow(m_pEditWnd->GetSafeHwnd())) m_pEditWnd->SendMessage(WM_CHAR, nChar);
    return true;
  }
  const DWORD format = GetFormat();
  // DT_LEFT is 0 and can't be tested for, so left alignment is what remains after right and
  // centre.
  const DWORD style = (format & DT_RIGHT) ? ES_RIGHT : (format & DT_CENTER) ? ES_CENTER : ES_LEFT;
  m_bEditing = true;
  m_pEditWnd = new CInPlaceEdit(m_pGrid, rect, style, nID, nRow, nCol, GetText(), nChar);
  return true;
}

void CGridCell::EndEdit() {
  // This only asks the window to finish; the editing flag and the pointer are cleared in
  // OnEndEdit.
  if (m_pEditWnd && ::IsWindow(m_pEditWnd->GetSafeHwnd())) m_pEditWnd->EndEdit();
}

void CGridCell::OnEndEdit() {
  m_bEditing = false;
  m_pEditWnd = nullptr;
}

CGridDefaultCell::CGridDefaultCell() {
  // Real values instead of -1, because the getters of other cells end here.
  m_nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  m_crFgClr = CLR_GRID_DEFAULT;
  m_crBkClr = CLR_GRID_DEFAULT;
  m_Size = CSize(30, 10);
  m_nMargin = 1;
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof(ncm);
  if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
    CGridDefaultCell::SetFont(&ncm.lfMessageFont);
}

CGridDefaultCell::~CGridDefaultCell() { m_Font.DeleteObject(); }

void CGridDefaultCell::SetFont(const LOGFONTW* plf) {
  // A null font is ignored here, whereas in a plain cell it drops the cell's own font.
  if (!plf) return;
  CGridCell::SetFont(plf);
  m_Font.DeleteObject();
  m_Font.CreateFontIndirect(plf);
  HDC screen = ::GetDC(nullptr);
  if (!screen) {
    m_nMargin = 1;
    m_Size = CSize(40, 16);
    return;
  }
  CDC* dc = CDC::FromHandle(screen);
  CFont* old = dc->SelectObject(&m_Font);
  // The margin is the width of one space in the new font, so changing the font replaces any margin
  // set before.
  m_nMargin = static_cast<UINT>(dc->GetTextExtent(CString(u" ")).cx);
  m_Size = dc->GetTextExtent(CString(u" XXXXXXXXXX高度 "));
  m_Size.cy += 10;
  dc->SelectObject(old);
  ::ReleaseDC(nullptr, screen);
}
