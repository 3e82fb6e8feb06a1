/*
 * Gives static-based controls two ways to be created, directly or in place of a dialog
 * placeholder, and a keyboard path. PreTranslateMessage offers key messages to three virtual tests
 * that decline by default; a test that returns TRUE ends the message there.
 */
#include "ControlBase.h"

#include "MemDC.h"

IMPLEMENT_DYNAMIC(CControlBase, CStatic)

BEGIN_MESSAGE_MAP(CControlBase, CWnd)
ON_WM_PAINT()
ON_WM_CHAR()
ON_WM_KEYUP()
END_MESSAGE_MAP()

CControlBase::CControlBase() = default;

CControlBase::~CControlBase() { m_pParent = nullptr; }

BOOL CControlBase::Create(DWORD dwStyle, CWnd* pParentWnd, const RECT* pRect, UINT nID) {
  m_pParent = pParentWnd;
  const RECT r = pRect ? *pRect : RECT{0, 0, 0, 0};
  return CStatic::Create(u"", dwStyle, r, pParentWnd, nID);
}

BOOL CControlBase::CreateFromStatic(DWORD dwStyle, CWnd* pParentWnd, UINT nPlaceholderID, UINT nNewID) {
  m_pParent = pParentWnd;
  if (!pParentWnd || !pParentWnd->GetSafeHwnd()) return FALSE;
  HWND hPlaceholder = ::GetDlgItem(pParentWnd->m_hWnd, static_cast<int>(nPlaceholderID));
  if (!hPlaceholder || !::IsWindow(hPlaceholder)) return FALSE;
  CRect r;
  ::GetWindowRect(hPlaceholder, &r);
  // GetWindowRect gives screen coordinates, but a child is placed in its parent's client
  // coordinates. The placeholder is hidden, not destroyed, so it keeps its own ID.
  pParentWnd->ScreenToClient(&r);
  ::ShowWindow(hPlaceholder, SW_HIDE);
  return CStatic::Create(u"", dwStyle, r, pParentWnd, nNewID);
}

BOOL CControlBase::PreTranslateMessage(MSG* pMsg) {
  const UINT code = static_cast<UINT>(pMsg->wParam);
  const UINT repeat = static_cast<UINT>(pMsg->lParam) & 0xFFFF;
  // The low word of lParam is the repeat count, the high word the flags: 0x001E0001 gives 1 and
  // 0x1E.
  const UINT flags = (static_cast<UINT>(pMsg->lParam) >> 16) & 0xFFFF;
  // If the test declines a system key, no case below matches and it goes on to CWnd.
  if (pMsg->message == WM_SYSKEYDOWN && TestKeyDown(code, repeat, flags)) return TRUE;
  switch (pMsg->message) {
    case WM_KEYDOWN:
      if (TestKeyDown(code, repeat, flags)) return TRUE;
      break;
    case WM_KEYUP:
      if (TestKeyUp(code, repeat, flags)) return TRUE;
      break;
    case WM_CHAR:
      if (TestChar(code, repeat, flags)) return TRUE;
      break;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

BOOL CControlBase::TestKeyDown(UINT, UINT, UINT) { return FALSE; }
BOOL CControlBase::TestChar(UINT, UINT, UINT) { return FALSE; }
BOOL CControlBase::TestKeyUp(UINT, UINT, UINT) { return FALSE; }

void CControlBase::OnPaint() {
  // Validates the update region; without it WM_PAINT would keep coming, as the drawing goes
  // through a separate client DC.
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CClientDC client(this);
  {
    CMemDC mem(&client, rc);
    mem.FillSolidRect(&rc, RGB(0, 255, 0));
  }
}

void CControlBase::OnChar(UINT, UINT, UINT) { Default(); }
void CControlBase::OnKeyUp(UINT, UINT, UINT) { Default(); }
