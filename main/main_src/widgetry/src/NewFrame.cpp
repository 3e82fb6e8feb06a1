// Frames, dialogs, the MDI template and the dock bar of the owner-drawn menus.
#include "NewFrame.h"

#include "MenuColors.h"

BEGIN_TEMPLATE_MESSAGE_MAP_NEW(CNewFrame, T)
ON_WM_MEASUREITEM()
ON_WM_MENUCHAR()
ON_WM_INITMENUPOPUP()
ON_WM_ENTERMENULOOP()
ON_WM_EXITMENULOOP()
ON_WM_TIMER()
ON_WM_CREATE()
ON_WM_NCHITTEST()
ON_WM_DESTROY()
ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

template <class T>
int CNewFrame<T>::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (T::OnCreate(lpCreateStruct) == -1) return -1;
  if (m_SystemMenu.m_hMenu) {
    HMENU old = m_SystemMenu.Detach();
    ::DestroyMenu(old);
  }
  if (HMENU sys = ::GetSystemMenu(this->m_hWnd, FALSE)) m_SystemMenu.Attach(sys);
  return 0;
}

template <class T>
void CNewFrame<T>::OnSysColorChange() {
  T::OnSysColorChange();
  CNewMenu::OnSysColorChange();
  UpdateMenuBarColor(m_FrameMenu.m_hMenu);
}

template <class T>
void CNewFrame<T>::KillHotTimer() {
  if (m_nHotTimer) {
    this->KillTimer(m_nHotTimer);
    m_nHotTimer = 0;
  }
}

template <class T>
void CNewFrame<T>::DropHotItem(UINT nState) {
  if (m_nHotItem != -1) {
    DrawMenubarItem(this, CMenu::FromHandle(::GetMenu(this->m_hWnd)), UINT(m_nHotItem), nState);
    m_nHotItem = -1;
  }
}

template <class T>
void CNewFrame<T>::OnEnterMenuLoop(BOOL bIsTrackPopupMenu) {
  m_bInMenuLoop = TRUE;
  KillHotTimer();
  DropHotItem(0);
  T::OnEnterMenuLoop(bIsTrackPopupMenu);
}

template <class T>
void CNewFrame<T>::OnExitMenuLoop(BOOL bIsTrackPopupMenu) {
  m_bInMenuLoop = FALSE;
  T::OnExitMenuLoop(bIsTrackPopupMenu);
}

template <class T>
void CNewFrame<T>::OnTimer(UINT_PTR nIDEvent) {
  T::OnTimer(nIDEvent);
  if (m_nHotTimer && nIDEvent == m_nHotTimer) {
    CPoint pt;
    ::GetCursorPos(&pt);
    this->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
  }
}

template <class T>
void CNewFrame<T>::OnDestroy() {
  KillHotTimer();
  T::OnDestroy();
}

template <class T>
LRESULT CNewFrame<T>::OnNcHitTest(CPoint point) {
  const LRESULT r = T::OnNcHitTest(point);
  // newer systems hot-track the bar themselves
  if (g_Shell >= Win2000 && !bRemoteSession) return r;
  UINT hot, normal;
  HWND focus = ::GetFocus();
  if (focus && ::IsChild(this->m_hWnd, focus)) {
    hot = 0x40;
    normal = 0;
  } else if (g_Shell == Win95 || g_Shell == WinNT4) {
    hot = normal = 0;
  } else {
    hot = 0xC0;
    normal = 0x80;
  }
  HMENU bar = ::GetMenu(this->m_hWnd);
  auto* menu = DYNAMIC_DOWNCAST(CNewMenu, bar ? CMenu::FromHandlePermanent(bar) : nullptr);
  if (!m_bInMenuLoop && r == HTMENU && menu) {
    const int i = ::MenuItemFromPoint(this->m_hWnd, menu->m_hMenu, point);
    if (i != -1) {
      if (i != m_nHotItem) {
        if (m_nHotItem != -1) DrawMenubarItem(this, menu, UINT(m_nHotItem), normal);
        if (!DrawMenubarItem(this, menu, UINT(i), hot)) {
          m_nHotItem = -1;
          return HTMENU;
        }
      } else {
        if (CNewMenu::m_dwLastActiveItem) return HTMENU;
        if (!DrawMenubarItem(this, menu, UINT(i), hot)) return HTMENU;
      }
      if (!m_nHotTimer) m_nHotTimer = GetSafeTimerID(this->m_hWnd, 100);
      m_nHotItem = i;
      return HTMENU;
    }
  }
  DropHotItem(normal);
  KillHotTimer();
  return r;
}

template <class T>
void CNewFrame<T>::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  if (CNewMenu::OnMeasureItem(AfxGetCurrentMessage())) return;
  HMENU menu = ::QtTrackingMenu(this->m_hWnd);
  if (!menu) menu = ::GetMenu(this->m_hWnd);
  if (menu) T::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

template <class T>
void CNewFrame<T>::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
  T::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
  CNewMenu::OnInitMenuPopup(this->m_hWnd, pPopupMenu, nIndex, bSysMenu);
}

template <class T>
LRESULT CNewFrame<T>::OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu) {
  if (DYNAMIC_DOWNCAST(CNewMenu, pMenu)) return CNewMenu::FindKeyboardShortcut(nChar, nFlags, pMenu);
  return T::OnMenuChar(nChar, nFlags, pMenu);
}

template class CNewFrame<CFrameWnd>;
template class CNewFrame<CMDIFrameWnd>;
template class CNewFrame<CMDIChildWnd>;
template class CNewFrame<CMiniFrameWnd>;
template class CNewFrame<CMiniDockFrameWnd>;
template class CNewFrame<CDialog>;

// ---- the named frames -----------------------------------------------------------------------------

namespace {

// Loads the menu, creates the frame with it and gives it the bar brush.
template <class F>
BOOL CreateWithMenu(F* frame, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
  if (lpszMenuName) {
    frame->m_FrameMenu.LoadMenu(lpszMenuName);
    if (!frame->m_FrameMenu.m_hMenu) {
      frame->PostNcDestroy();
      return FALSE;
    }
  }
  HMENU hMenu = frame->m_FrameMenu.m_hMenu;
  frame->m_strTitle = lpszWindowName ? lpszWindowName : u"";
  const bool byDefault = ::EqualRect(&rect, &CFrameWnd::rectDefault) != FALSE;
  const int x = byDefault ? CW_USEDEFAULT : rect.left, y = byDefault ? CW_USEDEFAULT : rect.top;
  const int cx = byDefault ? CW_USEDEFAULT : rect.right - rect.left;
  const int cy = byDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
  if (!frame->CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy,
                       pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, hMenu, pContext))
    return FALSE;
  UpdateMenuBarColor(hMenu);
  return TRUE;
}

}  // namespace

IMPLEMENT_DYNCREATE(CNewFrameWnd, CFrameWnd)

BOOL CNewFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
  return CreateWithMenu(this, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, lpszMenuName, dwExStyle,
                        pContext);
}

IMPLEMENT_DYNAMIC(CNewMDIFrameWnd, CMDIFrameWnd)

BOOL CNewMDIFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                             CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
  return CreateWithMenu(this, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, lpszMenuName, dwExStyle,
                        pContext);
}

BOOL CNewMDIFrameWnd::ShowMenu(BOOL bShow) {
  if (bShow) {
    if (!m_hHiddenMenu) return 1;
    ::SetMenu(m_hWnd, m_hHiddenMenu);
    ::DrawMenuBar(m_hWnd);
    m_hHiddenMenu = nullptr;
    return 0;
  }
  // a second hide finds no menu on the window; the hidden one is kept
  HMENU shown = ::GetMenu(m_hWnd);
  if (!shown) return 0;
  m_hHiddenMenu = shown;
  ::SetMenu(m_hWnd, nullptr);
  ::DrawMenuBar(m_hWnd);
  return 1;
}

IMPLEMENT_DYNCREATE(CNewMDIChildWnd, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CNewMiniFrameWnd, CMiniFrameWnd)
IMPLEMENT_DYNCREATE(CNewMiniDockFrameWnd, CMiniDockFrameWnd)

// ---- the dialog -----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CNewDialog, CDialog)

BEGIN_MESSAGE_MAP(CNewDialog, CNewFrame<CDialog>)
ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

CNewDialog::CNewDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : CNewFrame<CDialog>(lpszTemplateName, pParentWnd) {}

CNewDialog::CNewDialog(UINT nIDTemplate, CWnd* pParentWnd) : CNewFrame<CDialog>(nIDTemplate, pParentWnd) {}

BOOL CNewDialog::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  HMENU sys = ::GetSystemMenu(m_hWnd, FALSE);
  if (m_SystemMenu.m_hMenu) {
    HMENU old = m_SystemMenu.Detach();
    if (old != sys) ::DestroyMenu(old);
  }
  if (sys) m_SystemMenu.Attach(sys);
  if (HMENU bar = ::GetMenu(m_hWnd)) {
    m_FrameMenu.LoadMenu(bar);
    UpdateMenuBarColor(bar);
  }
  return result;
}

void CNewDialog::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
  // a control holding the capture (a dropped list) lets go first
  HWND capture = ::GetCapture();
  if (capture && capture != m_hWnd && ::IsChild(m_hWnd, capture)) ::SendMessageW(capture, WM_CANCELMODE, 0, 0);
  if (!bSysMenu) AfxUpdateMenuPopupUI(this, pPopupMenu, FALSE, TRUE);
  Default();
  CNewMenu::OnInitMenuPopup(m_hWnd, pPopupMenu, nIndex, bSysMenu);
}

// ---- the multi-document template ------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CNewMultiDocTemplate, CMultiDocTemplate)

CNewMultiDocTemplate::CNewMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                           CRuntimeClass* pViewClass)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {
  if (nIDResource && m_hMenuShared) {
    m_NewMenuShared.LoadMenu(m_hMenuShared);
    m_NewMenuShared.SetMenuIcons(m_NewMenuShared.GetToolbarIcons(nIDResource));
  }
}

CNewMultiDocTemplate::~CNewMultiDocTemplate() {
  // the menu object destroys the shared menu, once
  if (m_hMenuShared && m_hMenuShared == m_NewMenuShared.m_hMenu) m_hMenuShared = nullptr;
}

// ---- the dock bar ---------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CNewDockBar, CDockBar)

BEGIN_MESSAGE_MAP(CNewDockBar, CDockBar)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CNewDockBar::CNewDockBar(BOOL bFloating) : CDockBar(bFloating) {}

void CNewDockBar::EraseNonClientFace(CDC* pDC, CRect& rcWindow, CPoint) {
  pDC->IntersectClipRect(&rcWindow);
  SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(pDC->m_hDC));
}

BOOL CNewDockBar::OnEraseBkgnd(CDC* pDC) {
  HBRUSH brush = GetMenuBarBrush();
  if (!brush) return CDockBar::OnEraseBkgnd(pDC);
  CRect bar, parent;
  GetWindowRect(&bar);
  if (CWnd* p = GetParent()) p->GetWindowRect(&parent);
  else parent = bar;
  const CPoint old = pDC->SetBrushOrg(parent.left - bar.left, 0);
  CRect clip;
  pDC->GetClipBox(&clip);
  ::FillRect(pDC->m_hDC, &clip, brush);
  pDC->SetBrushOrg(old.x, old.y);
  return TRUE;
}
