#include "InPlaceEdit.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
ON_WM_KILLFOCUS()
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_WM_GETDLGCODE()
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

namespace {

// An ending under way (for any editor): the owner's handling of the
// notification must not end editing again.
bool g_bAlreadyEnding = false;

}  // namespace

CInPlaceEdit::CInPlaceEdit(CWnd* pParent, const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                           const CString& StrInitText, UINT nFirstChar)
    : m_nRow(nRow), m_nColumn(nColumn), m_sInitText(StrInitText), m_bExitOnArrows(nFirstChar != VK_LBUTTON),
      m_Rect(rect) {
  const DWORD style = dwStyle | WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
  if (!Create(style, rect, pParent, nID)) return;
  if (pParent) SetFont(pParent->GetFont());
  SetWindowText(StrInitText);
  SetFocus();
  const int n = StrInitText.GetLength();
  switch (nFirstChar) {
    case VK_LBUTTON:
    case VK_RETURN:
      SetSel(n, -1);
      return;
    case VK_BACK:
      SetSel(n, -1);
      PostAsChar(nFirstChar);
      return;
    case VK_TAB:
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      SetSel(0, -1);
      return;
    default:
      SetSel(0, -1);
      PostAsChar(nFirstChar);
      return;
  }
}

void CInPlaceEdit::PostAsChar(UINT nChar) { PostMessage(nChar < 128 ? WM_CHAR : WM_IME_CHAR, nChar, 0); }

BOOL CInPlaceEdit::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_SYSCHAR) return TRUE;
  if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
    if (pMsg->wParam == VK_RETURN) {
      EndEdit();
      return TRUE;
    }
    if (pMsg->wParam == VK_ESCAPE) {
      m_bCancel = TRUE;
      EndEdit();
      return TRUE;
    }
  }
  return CEdit::PreTranslateMessage(pMsg);
}

void CInPlaceEdit::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  EndEdit();
}

void CInPlaceEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const bool exitKey = nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_LEFT || nChar == VK_RIGHT ||
                       nChar == VK_UP || nChar == VK_DOWN;
  if (exitKey && (m_bExitOnArrows || (::GetKeyState(VK_CONTROL) & 0x8000))) {
    m_nLastChar = nChar;
    if (CWnd* parent = GetParent()) parent->SetFocus();
    return;
  }
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CInPlaceEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_TAB || nChar == VK_RETURN) {
    m_nLastChar = nChar;
    if (CWnd* parent = GetParent()) parent->SetFocus();
    return;
  }
  if (nChar == VK_ESCAPE) {
    SetWindowText(m_sInitText);
    m_nLastChar = nChar;
    if (CWnd* parent = GetParent()) parent->SetFocus();
    return;
  }
  CEdit::OnChar(nChar, nRepCnt, nFlags);
  if (::IsWindow(m_hWnd)) FitText();
}

void CInPlaceEdit::FitText() {
  CString text;
  GetWindowText(text);
  text += u"  ";
  CClientDC dc(this);
  CFont* font = GetFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  const CSize size = dc.GetTextExtent(text);
  if (old) dc.SelectObject(old);
  if (size.cx <= m_Rect.Width()) return;
  CWnd* parent = GetParent();
  CRect parentRect;
  if (parent) parent->GetClientRect(&parentRect);
  int right = m_Rect.left + size.cx;
  if (parent) right = std::min<int>(right, parentRect.right);
  if (right == m_Rect.right) return;
  m_Rect.right = right;
  MoveWindow(&m_Rect);
}

UINT CInPlaceEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CInPlaceEdit::OnNcDestroy() {
  m_bCancel = FALSE;
  CEdit::OnNcDestroy();
}

void CInPlaceEdit::EndEdit() {
  // one ending per editor: the focus it loses while its window goes does not
  // tell the owner a second time
  if (g_bAlreadyEnding || m_bEnded) return;
  g_bAlreadyEnding = true;
  CString text;
  if (::IsWindow(m_hWnd)) GetWindowText(text);
  CWnd* owner = ::IsWindow(m_hWnd) ? GetOwner() : nullptr;
  if (!m_bCancel && owner) {
    T_GridDispInfo info;
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info.hdr.code = static_cast<UINT>(kEndEditCode);
    info.item.mask = GVIF_TEXT | GVIF_PARAM;
    info.item.row = m_nRow;
    info.item.col = m_nColumn;
    info.item.lParam = static_cast<LONG>(m_nLastChar);
    info.item.strText = text;
    owner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&info));
  }
  m_bEnded = TRUE;
  if (::IsWindow(m_hWnd)) PostMessage(WM_CLOSE);
  g_bAlreadyEnding = false;
}
