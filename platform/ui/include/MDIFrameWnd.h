// The multiple-document interface: the "MDIClient" window class (children
// created, activated, cycled, maximised, arranged and listed in the window
// menu through the WM_MDI messages; a maximised child's system menu and
// its minimise, restore and close buttons in the frame's menu bar),
// DefFrameProc, DefMDIChildProc and TranslateMDISysAccel (Ctrl+F4,
// Ctrl+F6), and the class library's CMDIFrameWnd and CMDIChildWnd.
#pragma once

#include "FrameWnd.h"

#define QT_MDICLIENT_CLASS u"MDIClient"
#define MDIS_ALLCHILDSTYLES 0x0001

struct CLIENTCREATESTRUCT {
  HANDLE hWindowMenu;  // the pop-up that lists the children (may be null)
  UINT idFirstChild;   // the command id of the first child's entry
};
typedef CLIENTCREATESTRUCT* LPCLIENTCREATESTRUCT;

struct MDICREATESTRUCTW {
  LPCWSTR szClass;
  LPCWSTR szTitle;
  HANDLE hOwner;
  int x, y, cx, cy;
  DWORD style;
  LPARAM lParam;  // the child's CREATESTRUCT.lpCreateParams points at this record
};
typedef MDICREATESTRUCTW MDICREATESTRUCT;
typedef MDICREATESTRUCTW* LPMDICREATESTRUCT;

LRESULT DefFrameProcW(HWND hWnd, HWND hWndMDIClient, UINT uMsg, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProcW(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
#define DefFrameProc DefFrameProcW
#define DefMDIChildProc DefMDIChildProcW
// Ctrl+F4 closes the active child, Ctrl+F6 (Ctrl+Tab) activates the next
// and Ctrl+Shift+F6 the previous one; TRUE when the key was one of them.
BOOL TranslateMDISysAccel(HWND hWndClient, LPMSG lpMsg);
// Registers the "MDIClient" class (done on the first MDI frame).
void QtRegisterMDIClientClass();

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIFrameWnd)

 public:
  CMDIFrameWnd();

  HWND m_hWndMDIClient = nullptr;

  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
  // The client window, child id AFX_IDW_PANE_FIRST, listing its children
  // in pWindowMenu.
  virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu);
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  // The pop-up of a menu bar that holds the Window commands, null for none.
  virtual HMENU GetWindowMenuPopup(HMENU hMenuBar);

  CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
  void MDIActivate(CWnd* pWndActivate);
  void MDIMaximize(CWnd* pWnd);
  void MDIRestore(CWnd* pWnd);
  void MDINext();
  void MDIPrev();
  void MDICascade();
  void MDICascade(int nType);
  void MDITile();
  void MDITile(int nType);
  void MDIIconArrange();
  CMenu* MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu);
  HMENU MDISetMenu(HMENU hFrameMenu, HMENU hWindowMenu);

  CFrameWnd* GetActiveFrame() override;
  CDocument* GetActiveDocument() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;
  void OnUpdateFrameMenu(HMENU hMenuAlt) override;

 protected:
  afx_msg BOOL OnMDIWindowCmd(UINT nID);
  afx_msg void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);
  afx_msg LRESULT OnIdleUpdateCmdUIMDI(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)

 public:
  CMDIChildWnd();
  ~CMDIChildWnd() override;

  // Created through the frame's client (pParentWnd null: the main window).
  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                      DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                      CMDIFrameWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
  // The title string of nIDResource; the menu and accelerators shown while
  // the child is active come from its template, else from nIDResource.
  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Through WM_MDIDESTROY, so the client activates the next child.
  BOOL DestroyWindow() override;
  void ActivateFrame(int nCmdShow = -1) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;
  HACCEL GetDefaultAccelerator() override;
  CWnd* GetMessageBar() override;
  // bActive: the child becomes active (its menu goes on the frame);
  // otherwise pActivateWnd is the next active child (null: none remains).
  virtual void OnUpdateFrameMenu(BOOL bActive, CWnd* pActivateWnd, HMENU hMenuAlt);
  // WM_MDIACTIVATE: pActivateWnd and pDeactivateWnd are both given.
  virtual void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);

  CMDIFrameWnd* GetMDIFrame() const;
  void MDIDestroy();
  void MDIActivate();
  void MDIMaximize();
  void MDIRestore();

  HMENU m_hMenuShared = nullptr;
  HACCEL m_hAccelShared = nullptr;

 protected:
  bool m_ownShared = false;  // the menu and accelerators are the child's own

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnMDIActivateMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
