// The rich-text label: fonts, elements, paragraphs, insertion, layout and
// drawing.
#include "NewTextLable.h"

#include "TextCoding.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Class name and schema number go into the archive, so renaming a class makes stored objects
// unreadable.
IMPLEMENT_SERIAL(CGraphTextFont, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CGraphTextChar, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CGraphTextCharLineFlag, CGraphTextChar, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CGraphTextLine, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CNewTextLable, CObject, VERSIONABLE_SCHEMA | 1)

static_assert(sizeof(LOGFONTW) == 92, "the font record stores the LOGFONTW as it lies in memory");

namespace {

const char16_t kSongTi[] = u"宋体";

// A negative height asks for a character height, a positive one for a cell height. The font passed
// in must not hold a GDI object yet.
void MakeFont(CFont& font, int height) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(lf.lfFaceName, kSongTi, LF_FACESIZE);
  font.CreateFontIndirect(&lf);
}

int ScreenPixelsPerInchY() {
  HDC hdc = ::GetDC(nullptr);
  int n = hdc ? ::GetDeviceCaps(hdc, LOGPIXELSY) : 96;
  if (hdc) ::ReleaseDC(nullptr, hdc);
  // A value above zero is guaranteed, because GetFontptHeight divides by it.
  return n > 0 ? n : 96;
}

int Round(float v) { return static_cast<int>(v + 0.5f); }

CGraphTextChar* CharAt(POSITION pos, CObList& list) { return static_cast<CGraphTextChar*>(list.GetAt(pos)); }

}  // namespace

// ---- CGraphTextFont ------------------------------------------------------------------------

CGraphTextFont::CGraphTextFont() {
  // Fields not set below must be zero, since Compare looks at them and Serialize writes the whole
  // structure.
  std::memset(&m_lf, 0, sizeof m_lf);
  m_lf.lfHeight = 16;
  m_lf.lfWeight = FW_NORMAL;
  m_lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(m_lf.lfFaceName, kSongTi, LF_FACESIZE);
}

void CGraphTextFont::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<DWORD>(m_clr) << static_cast<DWORD>(m_nCharNum);
    ar.Write(&m_lf, sizeof m_lf);
    return;
  }
  DWORD clr = 0, num = 0;
  ar >> clr >> num;
  LOGFONTW lf;
  // CArchive::Read returns a short count at the end of the data instead of throwing, so the length
  // has to be checked here.
  if (ar.Read(&lf, sizeof lf) != sizeof lf) AfxThrowArchiveException(CArchiveException::endOfFile);
  // The name comes from the archive and may lack its terminator, which lstrcmpW in Compare needs.
  lf.lfFaceName[LF_FACESIZE - 1] = 0;
  // Members are set after the last read, so an exception leaves the font as it was.
  m_clr = clr;
  m_nCharNum = static_cast<int>(num);
  m_lf = lf;
}

// Returns 1 for equal and 0 for different or null, unlike strcmp.
int CGraphTextFont::Compare(CGraphTextFont* p) {
  if (!p) return 0;
  const LOGFONTW& a = m_lf;
  const LOGFONTW& b = p->m_lf;
  if (m_clr != p->m_clr || m_nCharNum != p->m_nCharNum) return 0;
  if (a.lfHeight != b.lfHeight || a.lfWidth != b.lfWidth || a.lfEscapement != b.lfEscapement ||
      a.lfOrientation != b.lfOrientation || a.lfWeight != b.lfWeight || a.lfItalic != b.lfItalic ||
      a.lfUnderline != b.lfUnderline || a.lfStrikeOut != b.lfStrikeOut || a.lfCharSet != b.lfCharSet ||
      a.lfOutPrecision != b.lfOutPrecision || a.lfClipPrecision != b.lfClipPrecision ||
      a.lfQuality != b.lfQuality || a.lfPitchAndFamily != b.lfPitchAndFamily)
    return 0;
  return lstrcmpW(a.lfFaceName, b.lfFaceName) == 0 ? 1 : 0;
}

void CGraphTextFont::CopyFrom(CGraphTextFont* p) {
  if (!p) return;
  m_lf = p->m_lf;
  m_clr = p->m_clr;
  m_nCharNum = p->m_nCharNum;
}

void CGraphTextFont::CopyTo(CGraphTextFont* p) {
  if (p) p->CopyFrom(this);
}

// At 96 pixels per inch, 12 points give -16, the negative form that LOGFONT uses for character
// height.
int CGraphTextFont::GetFontlfHeight(int nPoints) { return -MulDiv(nPoints, ScreenPixelsPerInchY(), 72); }

// The inverse of GetFontlfHeight: at 96 pixels per inch, -16 gives 12.
int CGraphTextFont::GetFontptHeight(int nHeight) { return -MulDiv(nHeight, 72, ScreenPixelsPerInchY()); }

// ---- CGraphTextChar ------------------------------------------------------------------------

void CGraphTextChar::Serialize(CArchive& ar) {
  // The order of this table is the stored format, with show-y before show-x. Reordering it would
  // load old data into the wrong fields.
  int* fields[] = {&m_nCaretId, &m_nCharX,  &m_nCharY,     &m_nWidth,      &m_nHeight,
                   &m_nShowY,   &m_nShowX,  &m_nLine,      &m_nList,       &m_nFontIndex,
                   &m_nFontHeight, &m_nFontWidth, &m_nBaseLine};
  if (ar.IsStoring()) {
    for (int* f : fields) ar << static_cast<LONG>(*f);
    ar << m_strText;
  } else {
    for (int* f : fields) {
      LONG v = 0;
      ar >> v;
      *f = v;
    }
    ar >> m_strText;
  }
}

CSize CGraphTextChar::GetTextExtent(CDC* pDC) {
  if (!pDC) return CSize(0, 0);
  // A break has no visible width, so it is measured as "a"; this gives even an empty paragraph a
  // row height.
  if (IsEnterFlag()) return pDC->GetTextExtent(CString(u"a"));
  return pDC->GetTextExtent(m_strText);
}

int CGraphTextChar::Compare(CGraphTextChar* p) {
  if (!p) return 1;
  return m_nCaretId == p->m_nCaretId && m_nCharX == p->m_nCharX && m_nCharY == p->m_nCharY &&
                 m_nWidth == p->m_nWidth && m_nHeight == p->m_nHeight && m_nShowY == p->m_nShowY &&
                 m_nShowX == p->m_nShowX && m_nLine == p->m_nLine && m_nList == p->m_nList &&
                 m_nFontIndex == p->m_nFontIndex && m_nFontHeight == p->m_nFontHeight &&
                 m_nFontWidth == p->m_nFontWidth && m_nBaseLine == p->m_nBaseLine && m_strText == p->m_strText
             ? 1
             : 0;
}

void CGraphTextChar::CopyFrom(CGraphTextChar* p) {
  if (!p || p == this) return;
  m_nCaretId = p->m_nCaretId;
  m_nCharX = p->m_nCharX;
  m_nCharY = p->m_nCharY;
  m_nWidth = p->m_nWidth;
  m_nHeight = p->m_nHeight;
  m_nShowY = p->m_nShowY;
  m_nShowX = p->m_nShowX;
  m_nLine = p->m_nLine;
  m_nList = p->m_nList;
  m_nFontIndex = p->m_nFontIndex;
  m_nFontHeight = p->m_nFontHeight;
  m_nFontWidth = p->m_nFontWidth;
  m_nBaseLine = p->m_nBaseLine;
  m_strText = p->m_strText;
}

void CGraphTextChar::CopyTo(CGraphTextChar* p) {
  if (p) p->CopyFrom(this);
}

void CGraphTextChar::DrawScale(CDC* pDC, int x, int y, float sx, float sy, int) {
  if (!pDC) return;
  int saved = pDC->SaveDC();
  if (m_strText != u"\n")
    pDC->TextOut(x + static_cast<int>(m_nShowX * sx), y + static_cast<int>(m_nShowY * sy), m_strText);
  pDC->RestoreDC(saved);
}

// Mode 3 extends to the left: x 100 with width 20 gives a right edge of 80. Such a rectangle is
// inverted, and callers must normalize it before testing it.
CRect CGraphTextChar::GetTureRect(int nMode) {
  int right = nMode == 3 ? m_nCharX - m_nWidth : m_nCharX + m_nWidth;
  return CRect(m_nCharX, m_nCharY, right, m_nCharY + m_nHeight);
}

CRect CGraphTextChar::GetScaleRect(float sx, float sy, int nMode) {
  int left = static_cast<int>(m_nCharX * sx);
  int top = static_cast<int>(m_nCharY * sy);
  int w = static_cast<int>(m_nWidth * sx);
  return CRect(left, top, nMode == 3 ? left - w : left + w, top + static_cast<int>(m_nHeight * sy));
}

CRect CGraphTextChar::GetNormalRect(CPoint origin, float sx, float sy, int nMode) {
  CRect r = GetScaleRect(sx, sy, nMode);
  r.OffsetRect(origin);
  return r;
}

BOOL CGraphTextChar::IsShow(CRect rcVisible, CPoint origin, float sx, float sy, int nMode) {
  CRect r = GetNormalRect(origin, sx, sy, nMode);
  // An inverted rectangle from mode 3 would count as empty in IntersectRect.
  r.NormalizeRect();
  CRect x;
  return x.IntersectRect(&r, &rcVisible);
}

BOOL CGraphTextChar::IsMouseInRect(CPoint point, CPoint origin, float sx, float sy, int nMode) {
  CRect r = GetNormalRect(origin, sx, sy, nMode);
  r.NormalizeRect();
  return r.PtInRect(point);
}

// ---- CGraphTextCharLineFlag -----------------------------------------------------------------

CGraphTextCharLineFlag::CGraphTextCharLineFlag() { m_strText = u"\n"; }

CGraphTextCharLineFlag& CGraphTextCharLineFlag::operator=(const CGraphTextCharLineFlag& other) {
  if (this != &other) {
    // The cast is needed because CopyFrom takes a non-const pointer; it does not write to its
    // source.
    CopyFrom(const_cast<CGraphTextCharLineFlag*>(&other));
    m_nDrawModel = other.m_nDrawModel;
    m_nLineW = other.m_nLineW;
  }
  return *this;
}

void CGraphTextCharLineFlag::Serialize(CArchive& ar) {
  // The base fields come first in the archive, in reading as in writing.
  CGraphTextChar::Serialize(ar);
  if (ar.IsStoring()) {
    ar << static_cast<LONG>(m_nDrawModel);
  } else {
    LONG v = 0;
    ar >> v;
    m_nDrawModel = v;
  }
}

void CGraphTextCharLineFlag::DrawScale(CDC* pDC, int x, int y, float sx, float sy, int) {
  if (!pDC || !IsEnterFlag()) return;
  int saved = pDC->SaveDC();
  CPen pen(PS_SOLID, 1, pDC->GetTextColor());
  pDC->SelectObject(&pen);
  int x0 = x + static_cast<int>(m_nShowX * sx);
  int y0 = y + static_cast<int>(m_nShowY * sy);
  // The draw model sets the height of the rule: from y0 100 and an element height of 30, model 0
  // draws at 103, model 1 at 115 and other values at 127.
  if (m_nDrawModel == 0)
    y0 += 3;
  else if (m_nDrawModel == 1)
    y0 += m_nHeight / 2;
  else
    y0 += m_nHeight - 3;
  pDC->MoveTo(x0, y0);
  pDC->LineTo(m_nLineW, y0);
  // RestoreDC puts the old pen back before the local pen is destroyed; a pen still selected cannot
  // be deleted.
  pDC->RestoreDC(saved);
}

void CGraphTextCharLineFlag::DrawScale(CDC* pDC, int x, int y, int, int, float sx, float sy, int) {
  if (!pDC || !IsEnterFlag()) return;
  int saved = pDC->SaveDC();
  CPen pen(PS_SOLID, 1, pDC->GetTextColor());
  pDC->SelectObject(&pen);
  int x0 = x + static_cast<int>(m_nShowX * sx);
  int y0 = y + static_cast<int>(m_nShowY * sy);
  pDC->MoveTo(x0, y0);
  pDC->LineTo(x0 + 100, y0);
  pDC->RestoreDC(saved);
}

// ---- CGraphTextLine ------------------------------------------------------------------------

CGraphTextLine::CGraphTextLine() = default;

// The paragraph starts as a single break numbered nCaret + 1, so caret 4 gives begin and end id 5.
// It takes ownership of pMark, or makes its own mark when that is null.
CGraphTextLine::CGraphTextLine(long nCaret, CGraphTextChar* pMark) {
  int id = static_cast<int>(nCaret) + 1;
  m_nBeginId = m_nEndId = id;
  m_nBeginLine = m_nEndLine = id;
  if (!pMark) pMark = new CGraphTextChar;
  pMark->SetCaretId(id);
  pMark->SetStrText(u"\n");
  m_charList.AddTail(pMark);
}

CGraphTextLine::~CGraphTextLine() { DeleteChars(); }

void CGraphTextLine::DeleteChars() {
  // GetNext moves the position on before the element is deleted. RemoveAll then frees the list
  // nodes, as the list does not own its objects.
  for (POSITION pos = m_charList.GetHeadPosition(); pos;) delete m_charList.GetNext(pos);
  m_charList.RemoveAll();
}

void CGraphTextLine::Serialize(CArchive& ar) {
  int* fields[] = {&m_nLineSpace, &m_nListSpace, &m_nBeginId, &m_nEndId, &m_bTitle, &m_nBeginLine, &m_nEndLine};
  if (ar.IsStoring()) {
    ar << static_cast<BYTE>(m_eMakeUp);
    for (int* f : fields) ar << static_cast<LONG>(*f);
    ar << m_strCaption;
    // The points are stored y first; the reading side below uses the same order.
    ar << static_cast<LONG>(m_ptLeftTop.y) << static_cast<LONG>(m_ptLeftTop.x) << static_cast<LONG>(m_ptRightBottom.y)
       << static_cast<LONG>(m_ptRightBottom.x);
    m_charList.Serialize(ar);
    return;
  }
  BYTE mk = 0;
  ar >> mk;
  // An unknown byte falls back to left alignment, so the member holds one of the three known
  // modes.
  m_eMakeUp = (mk == GrapText_MkRight || mk == GrapText_MkCenter) ? static_cast<GrapText_MkMode>(mk) : GrapText_MkLeft;
  for (int* f : fields) {
    LONG v = 0;
    ar >> v;
    *f = v;
  }
  ar >> m_strCaption;
  LONG top = 0, left = 0, bottom = 0, right = 0;
  ar >> top >> left >> bottom >> right;
  m_ptLeftTop = CPoint(left, top);
  m_ptRightBottom = CPoint(right, bottom);
  // the object-list form, each element new to the archive: the paragraph owns it
  DeleteChars();
  for (DWORD_PTR n = ar.ReadCount(); n > 0; --n)
    m_charList.AddTail(ar.ReadOwnedObject(RUNTIME_CLASS(CGraphTextChar)));
  // Forces a new layout of this paragraph the next time layout reaches it.
  m_bChanged = TRUE;
}

void CGraphTextLine::DrawScale(CDC* pDC, int, int, int, int, float, float, int) {
  if (!pDC || m_charList.IsEmpty()) return;
  CFont font;
  MakeFont(font, -12);
  CFont* old = pDC->SelectObject(&font);
  pDC->SelectObject(old);
}

// Takes ownership of pChar on TRUE. On FALSE, when no element has the id nCaret, nothing has
// changed and the caller still owns it.
BOOL CGraphTextLine::InsterChar(int nCaret, CGraphTextChar* pChar) {
  if (!pChar) return FALSE;
  POSITION found = nullptr;
  for (POSITION pos = m_charList.GetHeadPosition(); pos; m_charList.GetNext(pos))
    if (CharAt(pos, m_charList)->GetCaretId() == nCaret) {
      found = pos;
      break;
    }
  if (!found) return FALSE;
  ++m_nEndId;
  // The new element takes over the id of the one it goes before. With ids 3, 4, 5 and an insertion
  // at 4, the old 4 and 5 become 5 and 6.
  for (POSITION pos = m_charList.GetHeadPosition(); pos;) {
    auto* c = static_cast<CGraphTextChar*>(m_charList.GetNext(pos));
    if (c->GetCaretId() >= nCaret) c->SetCaretId(c->GetCaretId() + 1);
  }
  if (pChar->IsEnterFlag()) {
    // A break copies the geometry of the element it pushes aside, so it has a usable position
    // before the next layout.
    CGraphTextChar* f = CharAt(found, m_charList);
    pChar->SetCharX(f->GetCharX());
    pChar->SetCharY(f->GetCharY());
    pChar->SetWidth(f->GetWidth());
    pChar->SetHeight(f->GetHeight());
    pChar->SetCharShowX(f->GetCharShowX());
    pChar->SetCharShowY(f->GetCharShowY());
    pChar->SetFontHeight(f->FontHeight());
    pChar->SetFontWidth(f->GetFontWidth());
    pChar->SetCharLine(f->GetCharLine());
    pChar->SetCharList(f->GetCharList());
  }
  pChar->SetCaretId(nCaret);
  m_charList.InsertBefore(found, pChar);
  m_bChanged = TRUE;
  return TRUE;
}

// The range moves by nDelta as a whole, while elements move from nCaret on. For a paragraph behind
// the insertion these agree, since its ids all lie beyond nCaret.
void CGraphTextLine::MoveId(int nCaret, int nDelta) {
  m_nBeginId += nDelta;
  m_nEndId += nDelta;
  for (POSITION pos = m_charList.GetHeadPosition(); pos;) {
    auto* c = static_cast<CGraphTextChar*>(m_charList.GetNext(pos));
    if (c->GetCaretId() >= nCaret) c->SetCaretId(c->GetCaretId() + nDelta);
  }
}

int CGraphTextLine::DeleteChar(int nCaret) {
  int result;
  // The result is 2 when the sole element goes and the paragraph is left empty, 1 when the last of
  // several goes, and 0 otherwise. With 2 the end id is not lowered, so the range does not invert.
  if (m_nBeginId == m_nEndId && m_nBeginId == nCaret) {
    result = 2;
  } else {
    result = nCaret == m_nEndId ? 1 : 0;
    --m_nEndId;
  }
  for (POSITION pos = m_charList.GetHeadPosition(); pos;) {
    // GetNext has already moved on when RemoveAt needs the position of the current element.
    POSITION here = pos;
    auto* c = static_cast<CGraphTextChar*>(m_charList.GetNext(pos));
    if (c->GetCaretId() == nCaret) {
      delete c;
      m_charList.RemoveAt(here);
    } else if (c->GetCaretId() > nCaret) {
      // Later ids close up, so the numbering keeps no gap.
      c->SetCaretId(c->GetCaretId() - 1);
    }
  }
  m_bChanged = TRUE;
  return result;
}

// Copies settings, id range and corners but not the elements. A paragraph deletes its own
// elements, so sharing the pointers would free them twice.
void CGraphTextLine::CopyFrom(CGraphTextLine* p) {
  if (!p || p == this) return;
  m_eMakeUp = p->m_eMakeUp;
  m_nLineSpace = p->m_nLineSpace;
  m_nListSpace = p->m_nListSpace;
  m_nBeginId = p->m_nBeginId;
  m_nEndId = p->m_nEndId;
  m_bTitle = p->m_bTitle;
  m_strCaption = p->m_strCaption;
  m_nBeginLine = p->m_nBeginLine;
  m_nEndLine = p->m_nEndLine;
  m_ptLeftTop = p->m_ptLeftTop;
  m_ptRightBottom = p->m_ptRightBottom;
}

BOOL CGraphTextLine::IsShow(CRect rcVisible, CPoint origin, float sx, float sy, int nMode) {
  CRect r = GetTextLineRect();
  r.NormalizeRect();
  r = CRect(static_cast<int>(r.left * sx), static_cast<int>(r.top * sy), static_cast<int>(r.right * sx),
            static_cast<int>(r.bottom * sy));
  r.OffsetRect(origin);
  // With an empty paragraph rectangle, the area spanning the first and last elements stands in for
  // it, at least 1 wide and 1 high so that it can intersect.
  if (r.IsRectEmpty() && !m_charList.IsEmpty()) {
    CRect a = static_cast<CGraphTextChar*>(m_charList.GetHead())->GetNormalRect(origin, sx, sy, nMode);
    CRect b = static_cast<CGraphTextChar*>(m_charList.GetTail())->GetNormalRect(origin, sx, sy, nMode);
    a.NormalizeRect();
    b.NormalizeRect();
    r.UnionRect(&a, &b);
    if (r.Width() < 1) r.right = r.left + 1;
    if (r.Height() < 1) r.bottom = r.top + 1;
  }
  CRect x;
  return x.IntersectRect(&r, &rcVisible);
}

// ---- CNewTextLable: text -----------------------------------------------------------------------

CNewTextLable::CNewTextLable() = default;

// The label owns its paragraphs and its fonts; the paragraphs delete their own elements.
CNewTextLable::~CNewTextLable() {
  for (POSITION pos = m_lineList.GetHeadPosition(); pos;) delete m_lineList.GetNext(pos);
  for (CObject* f : m_fontArray) delete f;
}

void CNewTextLable::Serialize(CArchive&) {}

void CNewTextLable::InitStatus(const CRect& rect, const CPoint& ptLeftTop, const CPoint& ptRightBottom) {
  m_rect = rect;
  m_ptLeftTop = ptLeftTop;
  m_ptRightBottom = ptRightBottom;
  if (m_fontArray.IsEmpty()) m_fontArray.Add(new CGraphTextFont);
  // The starting paragraph with its closing break is made once. Later calls change the rectangle
  // and corner points and leave existing text alone.
  if (m_lineList.IsEmpty()) {
    auto* line = new CGraphTextLine;
    auto* mark = new CGraphTextChar;
    mark->SetCaretId(0);
    mark->SetCharLine(1);
    mark->SetCharList(1);
    mark->SetStrText(u"\n");
    CGraphTextFont def;
    mark->SetFontIndex(GetFontIndex(&def));
    line->GetCharList()->AddTail(mark);
    m_lineList.AddTail(line);
  }
}

// Indexes are 1-based, so the first font gives 1; -1 means not found.
int CNewTextLable::IsNewFont(CGraphTextFont* pFont) {
  for (INT_PTR i = 0; i < m_fontArray.GetSize(); ++i)
    if (static_cast<CGraphTextFont*>(m_fontArray[i])->Compare(pFont)) return static_cast<int>(i + 1);
  return -1;
}

// Returns the index of an equal font or adds a copy, so the caller keeps its object. Elements
// store this index, so fonts must not be removed or reordered. Null stands for the default font.
int CNewTextLable::GetFontIndex(CGraphTextFont* pFont) {
  CGraphTextFont def;
  if (!pFont) pFont = &def;
  int n = IsNewFont(pFont);
  if (n > 0) return n;
  auto* copy = new CGraphTextFont;
  copy->CopyFrom(pFont);
  m_fontArray.Add(copy);
  return static_cast<int>(m_fontArray.GetSize());
}

void CNewTextLable::GetPfsFont(int nIndex, CGraphTextFont* pOut) {
  // A bad index leaves pOut as it was. Layout and drawing pass a default-constructed font and so
  // fall back to the default.
  if (!pOut || nIndex < 1 || nIndex > m_fontArray.GetSize()) return;
  pOut->CopyFrom(static_cast<CGraphTextFont*>(m_fontArray[nIndex - 1]));
}

void CNewTextLable::AddEnterFlag(CGraphTextChar* pChar) {
  if (!pChar || !pChar->IsEnterFlag()) return;
  CGraphTextFont def;
  pChar->SetFontIndex(GetFontIndex(&def));
}

CGraphTextLine* CNewTextLable::GetGraphTextLine(int nCaret, POSITION* pPos) {
  if (nCaret == -1) nCaret = 0;
  for (POSITION pos = m_lineList.GetHeadPosition(); pos;) {
    POSITION here = pos;
    auto* line = static_cast<CGraphTextLine*>(m_lineList.GetNext(pos));
    // Both ends of the range belong to the paragraph, the end id being that of its last element.
    if (line->GetBeiginId() <= nCaret && nCaret <= line->GetEndId()) {
      if (pPos) *pPos = here;
      return line;
    }
  }
  if (pPos) *pPos = nullptr;
  return nullptr;
}

// Moves the elements behind nCaret into pNew. It takes them from the tail and adds them at the
// head, which keeps their order, and lowers the old end id by one for each.
void CNewTextLable::InsterTextLine(CGraphTextLine* pOld, CGraphTextLine* pNew, int nCaret) {
  CObList* from = pOld->GetCharList();
  CObList* to = pNew->GetCharList();
  while (!from->IsEmpty()) {
    auto* c = static_cast<CGraphTextChar*>(from->GetTail());
    if (c->GetCaretId() <= nCaret) {
      if (c->GetCaretId() == nCaret) {
        pNew->SetBeginLine(c->GetCharLine() + 1);
        pNew->SetEndLine(pOld->GetEndLine());
        pOld->SetEndLine(c->GetCharLine() + 1);
      }
      break;
    }
    to->AddHead(from->RemoveTail());
    pOld->SetEndId(pOld->GetEndId() - 1);
  }
  pOld->m_bChanged = TRUE;
}

// Takes ownership of pChar and deletes it where it cannot be placed, so the caller must not use
// the pointer afterwards.
void CNewTextLable::InsterChar(int nCaret, CGraphTextChar* pChar, BOOL bMarkFont) {
  if (!pChar) return;
  if (nCaret < 0) nCaret = 0;
  POSITION linePos = nullptr;
  CGraphTextLine* line = GetGraphTextLine(nCaret, &linePos);
  const bool mark = pChar->GetStrText() == u"\n";
  POSITION changed = nullptr;
  if (line && mark) {
    if (bMarkFont) AddEnterFlag(pChar);
    if (!line->InsterChar(nCaret, pChar)) {
      delete pChar;
      return;
    }
    auto* next = new CGraphTextLine;
    InsterTextLine(line, next, nCaret);
    // Take ids 0 to 5 with a break inserted at 2: the paragraph first grows to 0 to 6, then 3 to 6
    // move over. The new one begins at 3 and ends at 2 + 4 = 6, the old one ends at 2.
    next->SetBeiginId(nCaret + 1);
    next->SetEndId(nCaret + static_cast<int>(next->GetCharList()->GetCount()));
    next->SetLineSpace(line->GetLineSpace());
    next->SetListSpace(line->GetListSpace());
    changed = m_lineList.InsertAfter(linePos, next);
  } else if (line) {
    pChar->SetCaretId(nCaret);
    if (!line->InsterChar(nCaret, pChar)) {
      delete pChar;
      return;
    }
    changed = linePos;
  } else if (mark) {
    if (bMarkFont) AddEnterFlag(pChar);
    // With no paragraph at the caret, a break opens a new one at the end of the text.
    changed = m_lineList.AddTail(new CGraphTextLine(nCaret, pChar));
  } else {
    delete pChar;  // no paragraph holds the caret
    return;
  }
  // The paragraph in changed already has its new numbers, so the shift by one starts with the one
  // after it.
  POSITION pos = changed;
  m_lineList.GetNext(pos);
  while (pos) static_cast<CGraphTextLine*>(m_lineList.GetNext(pos))->MoveId(nCaret, 1);
}

void CNewTextLable::SetNewsText(const CString& strText, long nCaret, CGraphTextFont* pFont, GrapText_MkMode eMode) {
  CGraphTextFont font;
  if (pFont) font.CopyFrom(pFont);
  if (strText.IsEmpty()) return;
  int caret = nCaret < 0 ? 0 : static_cast<int>(nCaret);
  // The alignment and spacing apply to the whole paragraph around the caret, not just to the
  // inserted text.
  if (CGraphTextLine* line = GetGraphTextLine(caret)) {
    line->SetMakeUpType(eMode);
    line->SetLineSpace(15);
    line->SetListSpace(1);
  } else if (strText == u"\n") {
    auto* mark = new CGraphTextChar;
    mark->SetStrText(u"\n");
    CGraphTextFont def;
    mark->SetFontIndex(GetFontIndex(&def));
    InsterChar(caret, mark, TRUE);
    // The paragraph constructor numbers its break nCaret + 1, so the new paragraph is looked up
    // one further on.
    if (CGraphTextLine* opened = GetGraphTextLine(caret + 1)) {
      opened->SetMakeUpType(eMode);
      opened->SetLineSpace(15);
      opened->SetListSpace(1);
    }
    return;
  }
  // Looked up once, so the inserted elements share one font entry.
  const int index = GetFontIndex(&font);
  for (int i = 0; i < strText.GetLength(); ++i) {
    auto* c = new CGraphTextChar;
    c->SetStrText(CString(strText[i]));
    c->SetFontIndex(index);
    InsterOneChar(caret + i, c);
  }
}

void CNewTextLable::AddLineFlag(long nCaret, CGraphTextFont* pFont, int nDrawModel) {
  int caret = nCaret < 0 ? 0 : static_cast<int>(nCaret);
  if (CGraphTextLine* line = GetGraphTextLine(caret)) line->SetMakeUpType(GrapText_MkLeft);
  auto* rule = new CGraphTextCharLineFlag;
  rule->SetDrawModel(nDrawModel);
  rule->SetLineW(UsableWidth());
  rule->SetFontIndex(GetFontIndex(pFont));
  rule->SetStrText(u"\n");
  // The rule is itself a break and splits the paragraph at the caret. FALSE keeps the font set
  // above, which AddEnterFlag would replace with the default.
  InsterChar(caret, rule, FALSE);
}

// ---- CNewTextLable: layout ----------------------------------------------------------------------

BOOL CNewTextLable::IsTureFuhao(const CString& s) {
  // Marks that may stick out past the right edge, so that they do not begin the next row.
  static const char16_t* const marks[] = {u"，", u"。", u"；", u"？", u"！", u"、", u"\u201C", u"\"",
                                          u"》", u"）", u"：", u"〉", u"'",  u"］", u"｝", u",",
                                          u".",  u";",  u"?",  u"]",  u"}",  u">"};
  for (const char16_t* m : marks)
    if (s == m) return TRUE;
  return FALSE;
}

BOOL CNewTextLable::CheckFrontToken(const CString& s) {
  // Marks that should not end a row; CheckPositionHorFromeLeft moves them down when nothing more
  // would fit after them.
  static const char16_t* const marks[] = {u"（", u"\"", u"'", u"《", u"〈", u"［", u"\u201C", u"(", u"<", u"[", u"{"};
  for (const char16_t* m : marks)
    if (s == m) return TRUE;
  return FALSE;
}

BOOL CNewTextLable::IsChinese(const CString& s) {
  std::string out;
  // Any character whose first converted byte is 0x80 or more counts, not just Chinese ones. Empty
  // text or a failed conversion gives FALSE.
  if (!Unicode2MultiChar(0, s.GetString(), out) || out.empty()) return FALSE;
  return static_cast<unsigned char>(out[0]) >= 0x80;
}

void CNewTextLable::MakeUpText() {
  HDC hdc = ::GetDC(nullptr);
  if (!hdc) return;
  CDC* dc = CDC::FromHandle(hdc);
  // Starts at the first paragraph without force, so later paragraphs that are unchanged and in
  // place are not measured again.
  if (!m_lineList.IsEmpty()) MakeUpTextHorFromLeft(dc, 0, 0);
  ::ReleaseDC(nullptr, hdc);
}

void CNewTextLable::MakeUpText(CDC* pDC, int nCaret, int nForce) {
  if (!m_lineList.IsEmpty()) MakeUpTextHorFromLeft(pDC, nCaret, nForce);
}

void CNewTextLable::MakeUpTextPositon(CDC* pDC, POSITION pos) {
  if (!pDC || !pos) return;
  auto* line = static_cast<CGraphTextLine*>(m_lineList.GetAt(pos));
  if (line->GetCharList()->IsEmpty()) return;
  // Any id in the paragraph would do, since layout works on whole paragraphs.
  MakeUpTextHorFromLeft(pDC, static_cast<CGraphTextChar*>(line->GetCharList()->GetHead())->GetCaretId(), 0);
}

// Lays out the paragraph that holds nCaret and then those after it. Earlier paragraphs are taken
// as already laid out, because the starting point comes from the last element of the one before.
void CNewTextLable::MakeUpTextHorFromLeft(CDC* pDC, int nCaret, int nForce) {
  if (!pDC || m_lineList.IsEmpty()) return;
  if (nCaret < 0) nCaret = 0;
  m_ptRowStart = CPoint(m_ptLeftTop.x, m_ptLeftTop.y);
  m_nCurList = 0;
  m_nCurLine = 0;
  POSITION pos = nullptr;
  CGraphTextLine* line = GetGraphTextLine(nCaret, &pos);
  if (!line) return;
  CPoint pen = m_ptRowStart;
  POSITION prev = pos;
  m_lineList.GetPrev(prev);
  CGraphTextLine* before = prev ? static_cast<CGraphTextLine*>(m_lineList.GetAt(prev)) : nullptr;
  if (before && !before->GetCharList()->IsEmpty()) {
    auto* last = static_cast<CGraphTextChar*>(before->GetCharList()->GetTail());
    pen = CPoint(m_ptLeftTop.x, last->GetCharY() + last->GetHeight());
    m_nCurLine = last->GetCharLine() + 1;
  } else {
    m_nCurLine = 1;
  }
  // The pen is passed by reference and comes back at the start of the row below the paragraph,
  // where the next one begins.
  MakeUpPageHorFromeLeft(pDC, nCaret, line, pen);
  m_lineList.GetNext(pos);
  while (pos) {
    auto* next = static_cast<CGraphTextLine*>(m_lineList.GetNext(pos));
    CObList* chars = next->GetCharList();
    if (chars->IsEmpty()) break;
    auto* first = static_cast<CGraphTextChar*>(chars->GetHead());
    // unchanged and already where it belongs: its layout stands, the pen moves past it
    if (!nForce && !next->m_bChanged && first->GetCharX() == pen.x && first->GetCharY() == pen.y) {
      auto* last = static_cast<CGraphTextChar*>(chars->GetTail());
      // The same point a full layout would have left in the pen. A centred or right-aligned first
      // row normally does not start at pen.x, so such a paragraph fails the test above and is laid
      // out again.
      pen = CPoint(m_ptRowStart.x, last->GetCharY() + last->GetHeight());
      m_nCurLine = last->GetCharLine() + 1;
      continue;
    }
    MakeUpPageHorFromeLeft(pDC, first->GetCaretId(), next, pen);
  }
}

int CNewTextLable::CheckPositionHorFromeLeft(const CRect& rcCell, const CRect&, CPoint& pen, const CString& text,
                                             int w, int, BOOL bForced) {
  // Returns 0 when the element fits, 1 when it starts a new row, with the pen already moved there,
  // and 2 for a break, which stays on its row with the pen adjusted.
  const int R = RightEdge();
  const bool overflow = rcCell.right > R && !IsTureFuhao(text);
  // An opening mark needs room for one more element of its width. With the edge at 100 and a mark
  // of width 16 at 80, 96 + 16 is 112, so it wraps although it would fit itself.
  const bool opening = rcCell.right + w > R && CheckFrontToken(text);
  if (!overflow && !opening && !bForced) return 0;
  if (text == u"\n" || text == u"\r") {
    if (overflow)
      pen.x = rcCell.left + 1;
    else if (bForced)
      pen.x = R + 2 - w;
    return 2;
  }
  pen = CPoint(m_ptRowStart.x, rcCell.bottom);
  return 1;
}

// Places the row from right to left. With the edge at 300, a gap of 1 and widths 10 and 20, the
// last element goes to 279 and the one before it to 268.
void CNewTextLable::MakeUpPageHorFromeLeftTextLineRight(CGraphTextLine* pLine, POSITION first, POSITION last) {
  CObList& list = *pLine->GetCharList();
  const int c = pLine->GetListSpace();
  int edge = RightEdge();
  for (POSITION pos = last; pos;) {
    POSITION here = pos;
    CGraphTextChar* e = CharAt(pos, list);
    list.GetPrev(pos);
    edge -= e->GetWidth() + c;
    e->SetCharX(edge);
    e->SetCharShowX(edge);
    // Both ends belong to the row, so the test comes after the element has been placed.
    if (here == first) break;
  }
}

// Takes two passes over the row, since the start depends on its total width: the first measures,
// the second places the elements one after another.
void CNewTextLable::MakeUpPageHorFromeLeftTextLineCenter(CGraphTextLine* pLine, POSITION first, POSITION last) {
  CObList& list = *pLine->GetCharList();
  const int c = pLine->GetListSpace();
  int sum = 0;
  for (POSITION pos = first; pos;) {
    POSITION here = pos;
    sum += CharAt(pos, list)->GetWidth() + c;
    list.GetNext(pos);
    if (here == last) break;
  }
  sum += CharAt(last, list)->GetWidth() + c;
  int x = m_ptLeftTop.x + (UsableWidth() - sum) / 2;
  for (POSITION pos = first; pos;) {
    POSITION here = pos;
    CGraphTextChar* e = CharAt(pos, list);
    list.GetNext(pos);
    e->SetCharX(x);
    e->SetCharShowX(x);
    x += e->GetWidth() + c;
    if (here == last) break;
  }
}

// Places the elements one at a time: measure, check against the right edge, then store position,
// size, row and column. A finished row is aligned before the next one starts. When a word crosses
// the edge, the loop goes back to its first letter and places it again on the next row.
void CNewTextLable::MakeUpPageHorFromeLeft(CDC* pDC, int, CGraphTextLine* pLine, CPoint& pen) {
  if (!pDC || !pLine) return;
  CFont start;
  MakeFont(start, -16);
  CFont* oldFont = pDC->SelectObject(&start);
  CFont current;
  const GrapText_MkMode type = pLine->GetMakeUpType();
  const int s = pLine->GetLineSpace();
  const int c = pLine->GetListSpace();
  pLine->SetBeginLine(m_nCurLine);
  pLine->SetLeftTop(CPoint(m_ptLeftTop.x, pen.y));

  CObList& list = *pLine->GetCharList();
  std::vector<POSITION> at;
  // The positions are copied into a vector so that the loop can step back by index; the list must
  // not change while this runs.
  for (POSITION pos = list.GetHeadPosition(); pos; list.GetNext(pos)) at.push_back(pos);
  const int n = static_cast<int>(at.size());
  auto el = [&](int i) { return CharAt(at[static_cast<size_t>(i)], list); };
  auto align = [&](int first, int last) {
    if (first < 0 || last < first) return;
    if (type == GrapText_MkRight)
      MakeUpPageHorFromeLeftTextLineRight(pLine, at[static_cast<size_t>(first)], at[static_cast<size_t>(last)]);
    else if (type == GrapText_MkCenter)
      MakeUpPageHorFromeLeftTextLineCenter(pLine, at[static_cast<size_t>(first)], at[static_cast<size_t>(last)]);
  };

  // Height of the tallest font on the current row so far, 0 before the first element.
  int h = 0;
  int rowStart = -1, lastPlaced = -1;
  bool forced = false;
  int fontIndex = -1;
  // Counts the steps back to a word start. Capping them at n keeps the loop finite.
  int jumps = 0;
  for (int i = 0; i < n;) {
    CGraphTextChar* e = el(i);
    if (rowStart < 0) rowStart = lastPlaced = i;
    if (e->GetFontIndex() != fontIndex) {
      fontIndex = e->GetFontIndex();
      CGraphTextFont entry;
      GetPfsFont(fontIndex, &entry);
      // The old font must be out of the device context before it is deleted, so the start font
      // takes its place for a moment.
      pDC->SelectObject(&start);
      current.DeleteObject();
      current.CreateFontIndirect(entry.GetLogFont());
      pDC->SelectObject(&current);
    }
    CSize ext = e->GetTextExtent(pDC);
    const int w = ext.cx, g = ext.cy;
    const int m = std::max(h, g);
    // The cell is as high as the taller of row and element plus the line space: 16 and 20 with a
    // space of 15 give 35. Its bottom becomes the top of the next row on a wrap.
    CRect cell(pen.x, pen.y, pen.x + w, pen.y + m + s);
    CRect next(pen.x + w + c, pen.y, pen.x + 2 * w + c, pen.y + m + s);
    const int result = CheckPositionHorFromeLeft(cell, next, pen, e->GetStrText(), w, c, forced);
    forced = false;
    int height = m + s;

    if (result == 1 && !IsChinese(e->GetStrText()) && jumps < n) {
      // back to the start of the word, so it moves to the next row whole
      int wordStart = -1, noteX = 0, noteY = 0, noteW = 0, rowY = 0;
      bool noted = false;
      // Walks back to a space, a Chinese character or another row. In "ab cde" with 'e' crossing
      // the edge, it stops at the space with wordStart on 'c', and "cde" moves down together.
      for (int j = i - 1; j >= 0; --j) {
        CGraphTextChar* b = el(j);
        if (b->GetStrText() == u" ") break;
        noteX = b->GetCharX();
        noteY = b->GetCharY();
        noteW = b->GetWidth();
        if (!noted) rowY = noteY;
        noted = true;
        if (IsChinese(b->GetStrText())) break;
        wordStart = j;
        if (b->GetCharY() != rowY || j == 0) break;
      }
      // The word must begin well inside the row and lie on one row. A word that fills the row from
      // its start is broken where it overflows, since moving it down would gain nothing.
      if (wordStart >= 0 && noteX > m_ptRowStart.x + noteW + c && noteY == rowY) {
        pen = CPoint(noteX, noteY);
        // Makes the next check wrap the first letter although it fits at this point. That wrap
        // replaces pen.x, while pen.y still gives the row to move down from.
        forced = true;
        // the row being finished ends before the word
        lastPlaced = wordStart - 1 >= rowStart ? wordStart - 1 : rowStart;
        i = wordStart;
        ++jumps;
        continue;
      }
    }
    if (result == 1) {
      // The finished row must be aligned before rowStart moves on to the element that begins the
      // new one.
      align(rowStart, lastPlaced);
      ++m_nCurLine;
      rowStart = i;
      // The new row starts with the height of this element alone; the old row's height must not
      // carry over.
      h = g;
      height = g + s;
      m_nCurList = 0;
    } else if (g > h) {
      if (h > 0) {
        // A taller font lowers the baseline of the row, so the elements already on it are moved
        // down. With heights 16 and 24, the earlier ones are drawn 8 lower and stand on the same
        // baseline.
        for (int j = i - 1; j >= 0 && el(j)->GetCharY() == pen.y; --j) {
          CGraphTextChar* b = el(j);
          b->SetCharY(pen.y);
          b->SetCharShowY(pen.y + g - b->FontHeight());
          b->SetBaseLineHeight(pen.y + g);
          b->SetHeight(m + s);
        }
      }
      h = g;
    }
    ++m_nCurList;
    e->SetCharX(pen.x);
    e->SetCharY(pen.y);
    e->SetCharShowX(pen.x);
    // Smaller text sits on the row's baseline: height 16 on a row of 24 starts 8 below the top.
    e->SetCharShowY(pen.y + h - g);
    e->SetBaseLineHeight(pen.y + h);
    e->SetCharLine(m_nCurLine);
    e->SetCharList(m_nCurList);
    // The font height leaves out the line space, while the element height set below includes it.
    e->SetFontHeight(g);
    e->SetWidth(w);
    e->SetFontWidth(w);
    e->SetHeight(height);
    pen.x += w + c;
    if (e->GetStrText() == u"\n") {
      // A break is part of its row, so it is included in the alignment.
      align(rowStart, i);
      ++m_nCurLine;
      m_nCurList = 0;
      pen.y += e->GetHeight();
      pen.x = m_ptRowStart.x;
      rowStart = -1;
      h = g;
    }
    lastPlaced = i;
    ++i;
  }
  pLine->SetRightBottom(CPoint(UsableWidth(), pen.y));
  // The counter moved on at the closing break, so this is one past the last row, as in
  // InsterTextLine.
  pLine->SetEndLine(m_nCurLine);
  // Cleared after placing, so that the next run can skip this paragraph if it has not moved.
  pLine->m_bChanged = FALSE;
  // The caller's font must be back in place before the local fonts are destroyed.
  pDC->SelectObject(oldFont);
}

CPoint CNewTextLable::GetTextMaxSize() {
  const int W = UsableWidth();
  if (m_lineList.IsEmpty()) return CPoint(W, 0);
  auto* line = static_cast<CGraphTextLine*>(m_lineList.GetTail());
  if (line->GetCharList()->IsEmpty()) return CPoint(W, 0);
  auto* e = static_cast<CGraphTextChar*>(line->GetCharList()->GetTail());
  // The height ends at the last element's text, without the line space below it. It is valid after
  // a layout.
  return CPoint(W, e->GetCharShowY() + e->FontHeight());
}

// ---- CNewTextLable: drawing ------------------------------------------------------------------------

void CNewTextLable::Draw(CDC* pDC, CRect rect, CPoint ptScroll, int nSelFirst, int nSelEnd, float sx, float sy,
                         int) {
  if (!pDC || m_lineList.IsEmpty()) return;
  // Paragraph positions do not include the scroll offset, so the visible area is moved by it
  // rather than each paragraph.
  CRect visible = rect;
  visible.OffsetRect(ptScroll);
  CPoint origin(rect.left + static_cast<int>(m_ptLeftTop.x * sx), rect.top);
  for (POSITION pos = m_lineList.GetHeadPosition(); pos;) {
    auto* line = static_cast<CGraphTextLine*>(m_lineList.GetNext(pos));
    if (line->IsShow(visible, origin, sx, sy, -1))
      DrawScaleHorFromLeft(pDC, line, origin, ptScroll, nSelFirst, nSelEnd, sx, sy);
  }
}

void CNewTextLable::DrawScaleHorFromLeft(CDC* pDC, CGraphTextLine* pLine, CPoint origin, CPoint scroll,
                                         int nSelFirst, int nSelEnd, float sx, float sy) {
  CObList& list = *pLine->GetCharList();
  if (list.IsEmpty()) return;
  pDC->SetBkMode(TRANSPARENT);
  CFont start;
  MakeFont(start, 16);
  CFont* oldFont = pDC->SelectObject(&start);
  CFont current;
  const int c = pLine->GetListSpace();
  const int ox = origin.x - scroll.x, oy = origin.y - scroll.y;
  int fontIndex = -1;
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    auto* e = static_cast<CGraphTextChar*>(list.GetNext(pos));
    if (e->GetFontIndex() != fontIndex) {
      fontIndex = e->GetFontIndex();
      CGraphTextFont entry;
      GetPfsFont(fontIndex, &entry);
      LOGFONTW lf = *entry.GetLogFont();
      // Scales a copy, leaving the stored font unchanged for other zoom levels.
      lf.lfHeight = static_cast<LONG>(lf.lfHeight * sy);
      pDC->SelectObject(&start);
      current.DeleteObject();
      current.CreateFontIndirect(&lf);
      pDC->SelectObject(&current);
      pDC->SetTextColor(entry.GetFontColor());
    }
    const int id = e->GetCaretId();
    // The end is exclusive: 3 to 5 selects the ids 3 and 4, and equal or reversed bounds select
    // nothing.
    const bool selected = nSelFirst < nSelEnd && nSelFirst <= id && id < nSelEnd;
    if (!selected) {
      e->DrawScale(pDC, ox, oy, sx, sy, 0);
      continue;
    }
    if (e->IsEnterFlag()) continue;
    const int x = Round(e->GetCharX() * sx), y = Round(e->GetCharY() * sy), w = Round(e->GetWidth() * sx);
    const int showY = Round(e->GetCharShowY() * sy), fh = Round(e->FontHeight() * sy);
    const int gap = static_cast<int>(c * sx);
    // The gap plus one on both sides closes the space between neighbouring selected characters, so
    // the bar looks unbroken.
    CRect fill(x - gap - 1, y, x + w + gap + 1, showY + fh);
    fill.OffsetRect(ox, oy);
    CBrush black(RGB(0, 0, 0));
    pDC->FillRect(&fill, &black);
    COLORREF oldBk = pDC->SetBkColor(RGB(0, 0, 0));
    // Black text would vanish on the black bar: 0 - 1 masked to 24 bits gives 0xFFFFFF, which is
    // white. Other colours change by one step at most in a channel unless the low byte is zero.
    COLORREF oldText = pDC->SetTextColor((pDC->GetTextColor() - 1) & 0xFFFFFF);
    e->DrawScale(pDC, ox, oy, sx, sy, 1);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetBkColor(oldBk);
    // The text colour is otherwise set on a font change alone, so without this the next unselected
    // character would keep the selection colour.
    pDC->SetTextColor(oldText);
  }
  pDC->SelectObject(oldFont);
}
