// Frames and dialogs whose menus are CNewMenu objects: the window answers the
// measure and menu-character messages for the owner-drawn items, tells the
// menu when a pop-up opens, repaints the bar brush on a colour change and,
// on systems that do not hot-track the menu bar themselves, draws the item
// under the pointer hot. Also a multi-document template whose shared menu
// is owner-drawn and a dock bar painted with the menu-bar brush.
#pragma once

#include "AfxWin.h"
#include "DockBar.h"
#include "MiniFrameWnd.h"
#include "NewMenu.h"

// A message map of a class template (the map of CNewFrame<T> chains to T's).
#define BEGIN_TEMPLATE_MESSAGE_MAP_NEW(theClass, baseClass)                                  \
  template <class baseClass>                                                                  \
  const AFX_MSGMAP* theClass<baseClass>::GetMessageMap() const {                             \
    return GetThisMessageMap();                                                               \
  }                                                                                           \
  template <class baseClass>                                                                  \
  const AFX_MSGMAP* PASCAL theClass<baseClass>::GetThisMessageMap() {                         \
    using ThisClass [[maybe_unused]] = theClass<baseClass>;                                   \
    using TheBaseClass = baseClass;                                                           \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

template <class T>
class CNewFrame : public T {
 public:
  CNewFrame() = default;
  template <class... A>
  explicit CNewFrame(A&&... args) : T(std::forward<A>(args)...) {}
  ~CNewFrame() override = default;

  CNewMenu m_FrameMenu;   // the owner-drawn menu bar
  CNewMenu m_SystemMenu;  // the window's system menu
  BOOL m_bInMenuLoop = FALSE;
  UINT_PTR m_nHotTimer = 0;
  int m_nHotItem = -1;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSysColorChange();
  afx_msg void OnEnterMenuLoop(BOOL bIsTrackPopupMenu);
  afx_msg void OnExitMenuLoop(BOOL bIsTrackPopupMenu);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  afx_msg LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);

  DECLARE_MESSAGE_MAP()

 private:
  void KillHotTimer();
  void DropHotItem(UINT nState);
};

class CNewFrameWnd : public CNewFrame<CFrameWnd> {
  DECLARE_DYNCREATE(CNewFrameWnd)

 public:
  BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
              const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
              DWORD dwExStyle = 0, CCreateContext* pContext = nullptr) override;
};

class CNewMDIFrameWnd : public CNewFrame<CMDIFrameWnd> {
  DECLARE_DYNAMIC(CNewMDIFrameWnd)

 public:
  BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
              const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
              DWORD dwExStyle = 0, CCreateContext* pContext = nullptr) override;
  // FALSE takes the menu off the window (kept alive), TRUE puts it back.
  BOOL ShowMenu(BOOL bShow);

  HMENU m_hHiddenMenu = nullptr;
};

class CNewMDIChildWnd : public CNewFrame<CMDIChildWnd> {
  DECLARE_DYNCREATE(CNewMDIChildWnd)
};

class CNewMiniFrameWnd : public CNewFrame<CMiniFrameWnd> {
  DECLARE_DYNCREATE(CNewMiniFrameWnd)
};

class CNewMiniDockFrameWnd : public CNewFrame<CMiniDockFrameWnd> {
  DECLARE_DYNCREATE(CNewMiniDockFrameWnd)
};

class CNewDialog : public CNewFrame<CDialog> {
  DECLARE_DYNAMIC(CNewDialog)

 public:
  CNewDialog() = default;
  explicit CNewDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  explicit CNewDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

  BOOL OnInitDialog() override;
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);

  DECLARE_MESSAGE_MAP()
};

class CNewMultiDocTemplate : public CMultiDocTemplate {
  DECLARE_DYNAMIC(CNewMultiDocTemplate)

 public:
  CNewMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                       CRuntimeClass* pViewClass);
  ~CNewMultiDocTemplate() override;

  CNewMenu m_NewMenuShared;
};

class CNewDockBar : public CDockBar {
  DECLARE_DYNCREATE(CNewDockBar)

 public:
  explicit CNewDockBar(BOOL bFloating = FALSE);
  // The frame's background under the non-client area (no borders).
  void EraseNonClientFace(CDC* pDC, CRect& rcWindow, CPoint ptOrigin) override;

  afx_msg BOOL OnEraseBkgnd(CDC* pDC);

  DECLARE_MESSAGE_MAP()
};
