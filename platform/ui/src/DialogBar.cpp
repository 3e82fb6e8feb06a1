// CDialogBar: a bar from a dialog template.
#include "DialogBar.h"

#include "Dialog.h"
#include "Resources.h"

// Builds a control bar whose window and child controls come from a dialog template. Create makes
// the window as a modeless dialog, attaches it to this object through the window-creation hook and
// records its initial size, which CalcFixedLayout later reports to the layout. Destroying the
// object destroys the window too.
IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

namespace {
// Everything goes through the class library's message map first.
INT_PTR CALLBACK BarDlgProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }
}  // namespace

CDialogBar::CDialogBar() {
  m_cxLeftBorder = m_cxRightBorder = 0;
  m_cyTopBorder = m_cyBottomBorder = 0;
}

CDialogBar::~CDialogBar() { DestroyWindow(); }

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID) {
  if (!pParentWnd || !pParentWnd->m_hWnd || !lpszTemplateName) return FALSE;
  m_dwStyle = nStyle & CBRS_ALL;
  HINSTANCE inst = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
  AfxHookWindowCreate(this);
  HWND h = ::CreateDialogParamW(inst, lpszTemplateName, pParentWnd->m_hWnd, BarDlgProc, 0);
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  // A window can exist without having been attached to this object; it is destroyed here so that a
  // failed Create leaves none behind.
  if (!h || !m_hWnd) {
    if (h && ::IsWindow(h)) ::DestroyWindow(h);
    m_hWnd = nullptr;
    return FALSE;
  }
  SetDlgCtrlID(static_cast<int>(nID));
  CRect rect;
  GetWindowRect(&rect);
  m_sizeDefault = rect.Size();
  ModifyStyle(0, WS_CLIPSIBLINGS);
  // sized by the frame's layout; the borders come from the bar style
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
  return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  // 32767 stands for "as long as possible" along the bar; the other extent stays the template's.
  if (bStretch) return bHorz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
  return m_sizeDefault;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  UpdateDialogControls(pTarget, bDisableIfNoHndler);
}
