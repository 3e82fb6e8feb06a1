// The class library's frame window, CFrameWnd: LoadFrame from the project's
// resources (menu, accelerators, icon and the title string), the client
// area laid out by RecalcLayout over the control-bar protocol
// (RepositionBars sends WM_SIZEPARENT to every child; the pane
// AFX_IDW_PANE_FIRST takes what is left), the active view, message-bar
// prompts (WM_MENUSELECT, WM_SETMESSAGESTRING), the tool tips of its bars'
// buttons (TTN_NEEDTEXT), the idle update
// (WM_IDLEUPDATECMDUI), the title, the modal state, the close routing and
// accelerator translation. The docking members are declared here and
// implemented with the control bars.
#pragma once

#include "AfxRes.h"
#include "Containers.h"
#include "Wnd.h"

#ifndef AFXAPI
#define AFXAPI
#endif

class CControlBar;
class CDockBar;
class CMiniDockFrameWnd;
class CView;
class CDocument;
class CDocTemplate;

// ---- frame styles ------------------------------------------------------------------------------
// (in the class's own low word, clear of the WS_ bits)
#define FWS_ADDTOTITLE 0x00008000L   // the title shows the active document
#define FWS_PREFIXTITLE 0x00004000L  // the document's name before the application's
#define FWS_SNAPTOBARS 0x00002000L   // the frame takes the size of its bars

// ---- control-bar styles (m_dwStyle of a bar) --------------------------------------------------
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_FLOATING 0x0001L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_ORIENT_ANY (CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT)
#define CBRS_ALL 0x0040FFFFL
#define CBRS_NOALIGN 0x00000000L
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

// ---- the layout protocol --------------------------------------------------------------------------
// RepositionBars modes.
#define reposDefault 0
#define reposQuery 1
#define reposExtra 2
#define reposNoPosLeftOver 0x8000

// lParam of WM_SIZEPARENT: a bar takes its strip from rect (and moves itself
// through hDWP when it is set; a query leaves hDWP null) and, with bStretch,
// spans the whole side; sizeTotal sums what the bars took.
struct AFX_SIZEPARENTPARAMS {
  HDWP hDWP;
  RECT rect;
  SIZE sizeTotal;
  BOOL bStretch;
};

// Moves a child within a layout: through the deferred positions when there
// are some, else at once.
void AFXAPI AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect);

// What frames, views and documents are created with (lpCreateParams).
struct CCreateContext {
  CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

// The style of the views a frame creates.
#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)

 public:
  static const CRect rectDefault;  // CW_USEDEFAULT in every field

  CFrameWnd();
  ~CFrameWnd() override;

  // ---- creation
  // lpszMenuName: a menu resource for a top-level frame (FALSE when it is
  // missing).
  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                      const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                      DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
  // The menu, accelerator table, icon and title (the first "\n" part of the
  // string) with the id nIDResource.
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Creates the view of the context (FALSE when there is one and it cannot
  // be made: a class that is not creatable or not a window).
  virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
  // Frames delete themselves when their window is gone.
  void PostNcDestroy() override;

  // ---- layout
  BOOL IsFrameWnd() const override { return TRUE; }
  // Places the bars and the pane AFX_IDW_PANE_FIRST over the client area.
  virtual void RecalcLayout(BOOL bNotify = TRUE);
  // Lays out at the next idle time.
  void DelayRecalcLayout(BOOL bNotify = TRUE);
  virtual void ActivateFrame(int nCmdShow = -1);
  void BringToTop(int nCmdShow);
  void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);

  // ---- active view and document
  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
  virtual CFrameWnd* GetActiveFrame() { return this; }
  virtual CDocument* GetActiveDocument();

  // ---- title and menu
  void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle ? lpszTitle : u""; }
  CString GetTitle() const { return m_strTitle; }
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
  void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);
  virtual void OnUpdateFrameMenu(HMENU hMenuAlt);
  virtual HACCEL GetDefaultAccelerator();
  HMENU GetDefaultMenu() const { return m_hMenuDefault; }

  // ---- message bar
  void SetMessageText(LPCTSTR lpszText);
  void SetMessageText(UINT nID);
  // The status bar of the frame (AFX_IDW_STATUS_BAR), null without one.
  virtual CWnd* GetMessageBar();
  // The prompt of a command: its string up to the first "\n".
  virtual void GetMessageString(UINT nID, CString& rMessage) const;

  // ---- modal state: the frame's owned windows are disabled meanwhile
  virtual void BeginModalState();
  virtual void EndModalState();
  BOOL InModalState() const { return m_cModalStack != 0; }

  // ---- commands and keys
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // The accelerator table of the frame (or of the active document) is
  // translated for keys.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // ---- docking (implemented with the control bars)
  void EnableDocking(DWORD dwDockStyle);
  void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
  void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = nullptr);
  void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
  CControlBar* GetControlBar(UINT nID);
  void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
  void SaveBarState(LPCTSTR lpszProfileName) const;
  void LoadBarState(LPCTSTR lpszProfileName);
  // The side a rectangle can dock at (CBRS_ALIGN_ bits, 0 for none).
  DWORD CanDock(CRect rect, DWORD dwDockStyle, CDockBar** ppDockBar = nullptr);
  void AddControlBar(CControlBar* pBar);
  void RemoveControlBar(CControlBar* pBar);
  virtual CMiniDockFrameWnd* CreateFloatingFrame(DWORD dwStyle);
  void NotifyFloatingWindows(DWORD dwFlags);
  // Destroys the dock bars and floating frames (WM_DESTROY).
  void DestroyDockBars();
  // ID_VIEW_TOOLBAR / ID_VIEW_STATUS_BAR and other bar commands.
  afx_msg BOOL OnBarCheck(UINT nID);
  afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);

  // dock bar id and style of each side
  static const DWORD dwDockBarMap[4][2];

  // ---- members
  BOOL m_bAutoMenuEnable = TRUE;
  int m_nWindow = -1;  // the frame's number in the title (":2"), -1 for none
  HMENU m_hMenuDefault = nullptr;
  HACCEL m_hAccelTable = nullptr;
  DWORD m_dwPromptContext = 0;
  BOOL m_bHelpMode = FALSE;
  CFrameWnd* m_pNextFrameWnd = nullptr;
  CRect m_rectBorder;
  CPtrList m_listControlBars;
  CRuntimeClass* m_pFloatingFrameClass = nullptr;
  int m_nShowDelay = -1;
  UINT m_nIDHelp = 0;
  UINT m_nIDTracking = 0;
  UINT m_nIDLastMessage = 0;
  CView* m_pViewActive = nullptr;
  CString m_strTitle;

  enum IdleFlags { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };
  UINT m_nIdleFlags = 0;
  BOOL m_bInRecalcLayout = FALSE;

 protected:
  int m_cModalStack = 0;
  CArray<HWND> m_disabledWindows;  // by BeginModalState

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnClose();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
  afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  // A tool tip's text (TTN_NEEDTEXT): the part after the first "\n" of the
  // command's string.
  afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);

  // The creation steps shared with the MDI frames.
  int OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  // The window class of a frame with the icon of nIDResource (when there is one).
  LPCTSTR GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource);

  DECLARE_MESSAGE_MAP()
};
