#include "RichEditFormular.h"

#include "Language.h"

IMPLEMENT_DYNAMIC(CRichEditFormular, CAutoRichEditCtrl)

BEGIN_MESSAGE_MAP(CRichEditFormular, CAutoRichEditCtrl)
ON_WM_CREATE()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

const dataFunc* CRichEditFormular::m_pstritemsArr = nullptr;
int CRichEditFormular::m_nItemCountText = 0;

void CRichEditFormular::SetDataFunc(const dataFunc* pTable, int nCount) {
  m_pstritemsArr = pTable;
  m_nItemCountText = pTable && nCount > 0 ? nCount : 0;
}

namespace {
bool IsWordChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c > 126;
}
// A field that holds no NUL ends with it.
CString FieldText(const dataFunc& f) {
  int n = 0;
  while (n < static_cast<int>(std::size(f.szText)) && f.szText[n]) ++n;
  return CString(f.szText, n);
}
}  // namespace

CString CRichEditFormular::GetWordByOffset(int nOffset) {
  CString text;
  GetWindowText(text);
  if (nOffset < 0 || nOffset >= text.GetLength()) return CString();
  int start = nOffset, end = nOffset;
  while (start > 0 && IsWordChar(text[start - 1])) --start;
  while (end < text.GetLength() && IsWordChar(text[end])) ++end;
  CString word = text.Mid(start, end - start);
  CString lower = word;
  lower.MakeLower();
  for (const char16_t* call : {u"finance", u"dynainfo", u"askvol", u"askprice", u"bidvol", u"bidorice"}) {
    if (lower == call) {
      int close = text.Find(u')', end);
      end = close < 0 ? text.GetLength() : close + 1;
      break;
    }
  }
  CString out = text.Mid(start, end - start);
  out.Remove(u' ');
  return out;
}

BOOL CRichEditFormular::FindFuncHelp(const CString& StrWord, CString& StrTitle, CString& StrDescription) {
  if (StrWord.IsEmpty()) return FALSE;
  const int n = StrWord.GetLength();
  for (int i = 0; i < m_nItemCountText; ++i) {
    CString entry = FieldText(m_pstritemsArr[i]);
    if (entry.GetLength() <= n || entry.Left(n) != StrWord) continue;
    if (entry[n] != u'-' && entry[n] != u'(') continue;
    int split = entry.Find(u"---");
    if (split >= 0) {
      StrTitle = entry.Left(split);
      StrDescription = entry.Mid(split + 3);
    } else {
      StrTitle = StrWord;
      StrDescription = entry;
    }
    return TRUE;
  }
  return FALSE;
}

int CRichEditFormular::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CAutoRichEditCtrl::OnCreate(lpCreateStruct) == -1) return -1;
  m_TipWnd.Create(this);
  return 0;
}

void CRichEditFormular::OnMouseMove(UINT nFlags, CPoint point) {
  CAutoRichEditCtrl::OnMouseMove(nFlags, point);
  if (!::IsWindow(m_TipWnd.m_hWnd)) {
    m_TipWnd.Create(this);
    return;
  }
  int pos = GetCharFormPos(point);
  if (pos < 0 || pos >= GetTextLength()) {
    m_TipWnd.Hide();
    return;
  }
  CString word = GetWordByOffset(pos);
  word.TrimRight();
  if (word.IsEmpty()) {
    m_TipWnd.Hide();
    return;
  }
  word.MakeUpper();
  CString title, description;
  if (!FindFuncHelp(word, title, description)) {
    m_TipWnd.Hide();
    return;
  }
  CString tip = LgConvertTS(title + u"\n" + description + u"\n");
  m_TipWnd.Show(point, tip, nullptr, ESTShowIfAny, false);
}
