/*
 * Two edit controls that keep typed text numeric. CNUM_EDIT lets the base control apply the key,
 * checks the resulting text and restores the old one if a limit is broken, while CNumberEditEx
 * decides from the text, the caret and its mode before the key is applied. The setters of
 * CNumberEditEx hold back the change notice, so code that fills the field does not look like a
 * user's edit.
 */
#include "NumEdit.h"

#include <cstdlib>
#include <string>

#include "MessageBoxFront.h"
#include "TextCoding.h"

namespace {
double NeToDouble(const CString& s) { return std::strtod(_UnicodeToUtf8(s.GetString()).c_str(), nullptr); }
}  // namespace

BEGIN_MESSAGE_MAP(CNUM_EDIT, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

double CNUM_EDIT::GetValue() const {
  CString text;
  GetWindowText(text);
  return NeToDouble(text);
}

// The position counts from 1, and 0 means absent: the point in 12.5 gives 3.
int CNUM_EDIT::FindChar(const CString& StrText, TCHAR ch) { return StrText.Find(ch) + 1; }

void CNUM_EDIT::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const bool digit = nChar >= '0' && nChar <= '9';
  if (!digit && nChar != '+' && nChar != '-' && nChar != '.' && nChar != VK_BACK) return;
  CString before;
  GetWindowText(before);
  int start = 0, end = 0;
  GetSel(start, end);
  CEdit::OnChar(nChar, nRepCnt, nFlags);
  CString after;
  GetWindowText(after);
  bool undo = after.GetLength() > m_iMaxLength;
  const int point = after.Find(u'.');
  if (point >= 0 && after.GetLength() - point - 1 > m_iMaxDecimals) undo = true;
  if (!after.IsEmpty() && after[0] == u'.') undo = true;
  if (nChar == '.' && before.Find(u'.') >= 0) undo = true;
  // a sign only as the first character
  for (int i = 1; i < after.GetLength(); ++i)
    if (after[i] == u'+' || after[i] == u'-') undo = true;
  if (undo) {
    // SetWindowText moves the caret, so the selection from before the key is put back as well.
    SetWindowText(before);
    SetSel(start, end, TRUE);
  }
}

BEGIN_MESSAGE_MAP(CNumberEditEx, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

CString CNumberEditEx::TrimZeros(const CString& StrText) {
  // Whole numbers leave at once, or 100 would shrink to 1. With a point, 2.500 becomes 2.5 and
  // 3.000 becomes 3.
  if (StrText.Find(u'.') < 0) return StrText;
  CString s = StrText;
  while (!s.IsEmpty() && s[s.GetLength() - 1] == u'0') s.Truncate(s.GetLength() - 1);
  if (!s.IsEmpty() && s[s.GetLength() - 1] == u'.') s.Truncate(s.GetLength() - 1);
  return s.IsEmpty() ? CString(u"0") : s;
}

void CNumberEditEx::SetQuietText(const CString& StrText) {
  // SetWindowText raises EN_CHANGE before it returns, so the flag is down just for this call.
  m_bNotify = 0;
  SetWindowText(StrText);
  m_bNotify = 1;
}

void CNumberEditEx::SetInt(int iValue) {
  CString s;
  s.Format(u"%d", iValue);
  SetQuietText(TrimZeros(s));
}

void CNumberEditEx::SetFloat(float fValue) {
  CString s;
  s.Format(u"%.3f", static_cast<double>(fValue));
  SetQuietText(TrimZeros(s));
}

int CNumberEditEx::GetInt() const {
  CString text;
  GetWindowText(text);
  return static_cast<int>(std::strtol(_UnicodeToUtf8(text.GetString()).c_str(), nullptr, 10));
}

double CNumberEditEx::GetDouble() const {
  CString text;
  GetWindowText(text);
  return NeToDouble(text);
}

BOOL CNumberEditEx::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (!m_bNotify && message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
    if (pResult) *pResult = 0;
    // TRUE marks the notice as handled, so MFC does not go on to the parent's own handler.
    return TRUE;
  }
  return CEdit::OnChildNotify(message, wParam, lParam, pResult);
}

void CNumberEditEx::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  CString text;
  GetWindowText(text);
  int start = 0, end = 0;
  GetSel(start, end);
  bool accept = false;
  if (nChar == '.') {
    accept = text.Find(u'.') < 0 && (m_iMode == kSignedDecimal || m_iMode == kUnsignedDecimal);
  } else if (nChar == '-') {
    accept = text.Find(u'-') < 0 && (m_iMode == kSignedInt || m_iMode == kSignedDecimal) && start == 0;
  } else if (nChar >= '0' && nChar <= '9') {
    const int point = text.Find(u'.');
    // The difference is one more than the decimals left of the caret: at the end of 1.234 it is 5
    // - 1 = 4, which exceeds a limit of 3.
    if (point >= 0 && point<end&& static_cast<unsigned>(end - point)> m_uiMaxDecimals) {
      LgMessageBox(u"小数超过3位数!", u"提示", MB_OK);
      return;
    }
    accept = true;
  } else if (nChar == VK_BACK) {
    accept = true;
  }
  if (accept) CEdit::OnChar(nChar, nRepCnt, nFlags);
}
