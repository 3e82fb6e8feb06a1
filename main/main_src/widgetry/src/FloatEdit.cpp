#include "FloatEdit.h"

IMPLEMENT_DYNAMIC(CFloatEdit, CEdit)

BEGIN_MESSAGE_MAP(CFloatEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

void CFloatEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  CString text;
  GetWindowText(text);
  if (nChar == u'.' || nChar == u'-') {
    if (text.Find(static_cast<char16_t>(nChar)) >= 0) return;  // one of each
  } else if (!(nChar >= u'0' && nChar <= u'9') && nChar != 8) {
    ::MessageBeep(MB_ICONINFORMATION);
    return;
  }
  CEdit::OnChar(nChar, nRepCnt, nFlags);
  // a minus sign stands only in front
  GetWindowText(text);
  int minus = text.Find(u'-', 1);
  if (minus > 0) {
    int start = 0, end = 0;
    GetSel(start, end);
    text.Delete(minus);
    SetWindowText(text);
    if (start > minus) --start;
    if (end > minus) --end;
    SetSel(start, end);
    UpdateWindow();
  }
}
