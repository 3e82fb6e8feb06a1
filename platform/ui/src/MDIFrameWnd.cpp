// CMDIFrameWnd and CMDIChildWnd.
#include "MDIFrameWnd.h"

#include "Accelerators.h"
#include "DocTemplate.h"
#include "Menu.h"
#include "Resources.h"
#include "View.h"
#include "WinApp.h"

// ---- CMDIFrameWnd ---------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
  ON_COMMAND_EX(ID_WINDOW_ARRANGE, OnMDIWindowCmd)
  ON_COMMAND_EX(ID_WINDOW_CASCADE, OnMDIWindowCmd)
  ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, OnMDIWindowCmd)
  ON_COMMAND_EX(ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, OnUpdateMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUIMDI)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() { QtRegisterMDIClientClass(); }

// The base call creates the window, and with it the client through OnCreateClient, so the menu can
// be read from m_hWnd only after it succeeds. On failure m_hMenuDefault is left as it was.
BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext)) return FALSE;
  // This bar comes back when no child is active. A frame without a menu stores null here, and
  // OnUpdateFrameMenu then leaves the menu alone.
  m_hMenuDefault = ::GetMenu(m_hWnd);
  return TRUE;
}

// Finds the pop-up in which the client lists its open children. It is recognised by holding a
// command in the AFX_IDM_WINDOW range, not by its caption, so translated menus work too. Just the
// direct items of each pop-up are looked at, and the first match wins; a null or dead bar, or one
// with no match, gives null.
HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar) {
  if (!hMenuBar || !::IsMenu(hMenuBar)) return nullptr;
  int n = ::GetMenuItemCount(hMenuBar);
  for (int i = 0; i < n; ++i) {
    HMENU sub = ::GetSubMenu(hMenuBar, i);
    if (!sub) continue;
    int m = ::GetMenuItemCount(sub);
    for (int j = 0; j < m; ++j) {
      // An item that opens a further pop-up reports an id of -1, which lies above the range and so
      // cannot match.
      UINT id = ::GetMenuItemID(sub, j);
      if (id >= AFX_IDM_WINDOW_FIRST && id <= AFX_IDM_WINDOW_LAST) return sub;
    }
  }
  return nullptr;
}

// The create context goes unused because views live in the children, not in this frame. Without a
// window pop-up the client is still created, just with no menu for its list of children.
BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) {
  HMENU window = GetWindowMenuPopup(::GetMenu(m_hWnd));
  return CreateClient(lpcs, window ? CMenu::FromHandle(window) : nullptr);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu* pWindowMenu) {
  // The window class must exist before CreateWindowExW names it.
  QtRegisterMDIClientClass();
  // The client gives its children consecutive ids starting at this first one. Those ids return as
  // WM_COMMAND when a child is picked from the window pop-up, which OnCommand relies on.
  CLIENTCREATESTRUCT ccs{pWindowMenu ? pWindowMenu->GetSafeHmenu() : nullptr, AFX_IDM_FIRST_MDICHILD};
  // Created with no size, since the frame's layout gives it the room left over, finding it by the
  // AFX_IDW_PANE_FIRST id. For a child window the menu argument carries that id, hence the cast.
  m_hWndMDIClient = ::CreateWindowExW(WS_EX_CLIENTEDGE, QT_MDICLIENT_CLASS, nullptr,
                                      WS_VISIBLE | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | MDIS_ALLCHILDSTYLES,
                                      0, 0, 0, 0, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)),
                                      AfxGetInstanceHandle(), &ccs);
  if (!m_hWndMDIClient) return FALSE;
  // the client's own edge replaces the frame's
  if (GetExStyle() & WS_EX_CLIENTEDGE) ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
  ::BringWindowToTop(m_hWndMDIClient);
  return TRUE;
}

// Asks the client rather than keeping a pointer, so the answer follows activation done by the user
// as well as by code. The client fills pbMaximized through lParam; the caller may pass null.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
  if (!m_hWndMDIClient) {
    // The flag is written on this path too, so a caller that passed one never reads it
    // uninitialised.
    if (pbMaximized) *pbMaximized = FALSE;
    return nullptr;
  }
  HWND h = reinterpret_cast<HWND>(::SendMessageW(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(pbMaximized)));
  // The permanent map yields just windows that have a lasting C++ object; a foreign window, or one
  // of another class, ends up as null.
  return DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(h));
}

// Activation, like the sizing and arranging calls below, is a request to the client, which keeps
// track of the children. Changing a child directly would bypass that bookkeeping.
void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
  ::SendMessageW(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pWndActivate->GetSafeHwnd()), 0);
}
void CMDIFrameWnd::MDIMaximize(CWnd* pWnd) {
  ::SendMessageW(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(pWnd->GetSafeHwnd()), 0);
}
void CMDIFrameWnd::MDIRestore(CWnd* pWnd) {
  ::SendMessageW(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(pWnd->GetSafeHwnd()), 0);
}
// A null wParam means the step starts from the active child; lParam picks the direction, 0 for
// next and 1 for previous.
void CMDIFrameWnd::MDINext() { ::SendMessageW(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
void CMDIFrameWnd::MDIPrev() { ::SendMessageW(m_hWndMDIClient, WM_MDINEXT, 0, 1); }
void CMDIFrameWnd::MDICascade() { ::SendMessageW(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }
// nType is handed on as the MDITILE flags of the message; the overload without it sends 0.
void CMDIFrameWnd::MDICascade(int nType) { ::SendMessageW(m_hWndMDIClient, WM_MDICASCADE, static_cast<WPARAM>(nType), 0); }
void CMDIFrameWnd::MDITile() { ::SendMessageW(m_hWndMDIClient, WM_MDITILE, 0, 0); }
void CMDIFrameWnd::MDITile(int nType) { ::SendMessageW(m_hWndMDIClient, WM_MDITILE, static_cast<WPARAM>(nType), 0); }
void CMDIFrameWnd::MDIIconArrange() { ::SendMessageW(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }

// Returns the frame menu that was replaced; nothing here destroys it. The bar is not redrawn by
// this message, so the caller follows up with DrawMenuBar, as CMDIChildWnd::OnUpdateFrameMenu
// does.
HMENU CMDIFrameWnd::MDISetMenu(HMENU hFrameMenu, HMENU hWindowMenu) {
  return reinterpret_cast<HMENU>(::SendMessageW(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hFrameMenu),
                                                reinterpret_cast<LPARAM>(hWindowMenu)));
}

// The result may be a temporary wrapper that CMenu::DeleteTempMap later deletes, so it must not be
// stored. It is null if there was no menu before.
CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu) {
  return CMenu::FromHandle(MDISetMenu(pFrameMenu ? pFrameMenu->GetSafeHmenu() : nullptr,
                                      pWindowMenu ? pWindowMenu->GetSafeHmenu() : nullptr));
}

// Never returns null: with no active child the frame itself is the answer.
CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* child = MDIGetActive();
  return child ? static_cast<CFrameWnd*>(child) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument() {
  CMDIChildWnd* child = MDIGetActive();
  return child ? child->GetActiveDocument() : CFrameWnd::GetActiveDocument();
}

// Routing order decides who wins when both sides handle a command: the child's handler hides the
// frame's. The same order serves command updates, since they pass through here with another nCode.
BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // the active child (and its view and document) first
  if (CMDIChildWnd* child = MDIGetActive()) {
    if (child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  }
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Base routing goes first, so a handler in a message map can claim an id before the client's
// default handling sees it.
BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CFrameWnd::OnCommand(wParam, lParam)) return TRUE;
  // the children's entries and the maximised child's buttons
  if (lParam == 0 && (LOWORD(wParam) & 0xF000) == 0xF000) {
    // Reached for menu or accelerator commands (lParam 0) whose top four bits are set: 0xFF01 &
    // 0xF000 is 0xF000 and passes, while 0xE100 gives 0xE000 and returns FALSE. DefFrameProcW then
    // activates the chosen child or acts on its system command.
    DefWindowProc(WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  return FALSE;
}

// DefFrameProcW needs the client's handle as well, because it forwards menu, focus and size
// handling to it. Plain DefWindowProcW would leave the window list and a maximised child's buttons
// dead.
LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefFrameProcW(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

// Keys are offered in a fixed order: window, active child, the frame's table, then the built-in
// MDI keys. CWnd's version is called directly, bypassing CFrameWnd's, so that the child is asked
// before the frame's own accelerators.
BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    if (CMDIChildWnd* child = MDIGetActive()) {
      if (child->PreTranslateMessage(pMsg)) return TRUE;
    }
    if (m_hAccelTable && ::TranslateAcceleratorW(m_hWnd, m_hAccelTable, pMsg)) return TRUE;
    // Comes last, so an accelerator table may redefine keys such as Ctrl+F4 or Ctrl+F6.
    if (::TranslateMDISysAccel(m_hWndMDIClient, pMsg)) return TRUE;
  }
  return FALSE;
}

// Picks the text to add to the caption: the active document's title, else the child's own caption,
// else nothing. A child without a document but captioned "Log" thus gives "Log".
void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  // Without this style the caption belongs to the application and is left untouched.
  if (!(GetStyle() & FWS_ADDTOTITLE)) return;
  CMDIChildWnd* child = MDIGetActive();
  CDocument* doc = child ? child->GetActiveDocument() : nullptr;
  if (bAddToTitle && child && doc) UpdateFrameTitleForDocument(doc->GetTitle());
  else if (bAddToTitle && child && !child->GetTitle().IsEmpty()) UpdateFrameTitleForDocument(child->GetTitle());
  else UpdateFrameTitleForDocument(nullptr);
}

// With an active child the choice of menu is the child's; the frame's default serves only when
// there is none.
void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
  if (CMDIChildWnd* child = MDIGetActive()) {
    child->OnUpdateFrameMenu(TRUE, child, hMenuAlt);
    return;
  }
  if (!hMenuAlt) hMenuAlt = m_hMenuDefault;
  // The window pop-up is looked up afresh, as it must belong to the bar being installed.
  if (hMenuAlt) MDISetMenu(hMenuAlt, GetWindowMenuPopup(hMenuAlt));
}

// The message map binds the idle message to this method, so the base version has to be called by
// hand or the frame's own bars would stop updating. The child's result is dropped.
LRESULT CMDIFrameWnd::OnIdleUpdateCmdUIMDI(WPARAM wParam, LPARAM lParam) {
  if (CMDIChildWnd* child = MDIGetActive()) {
    // Zero flags mean the child has no idle work pending, so the message is spared.
    if (child->m_nIdleFlags) child->SendMessage(WM_IDLEUPDATECMDUI, wParam, lParam);
  }
  return CFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
}

// Returning FALSE tells the ON_COMMAND_EX entry that the command was not handled, and routing goes
// on.
BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
  switch (nID) {
    case ID_WINDOW_ARRANGE: MDIIconArrange(); return TRUE;
    case ID_WINDOW_CASCADE: MDICascade(); return TRUE;
    case ID_WINDOW_TILE_HORZ: MDITile(MDITILE_HORIZONTAL); return TRUE;
    case ID_WINDOW_TILE_VERT: MDITile(MDITILE_VERTICAL); return TRUE;
    default: return FALSE;
  }
}

// Arranging makes no sense with no child active, so the four commands are greyed then.
void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

// ---- CMDIChildWnd ---------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_MOUSEACTIVATE()
  ON_MESSAGE(WM_MDIACTIVATE, OnMDIActivateMessage)
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;

// Frees the menu and accelerators only if LoadFrame loaded them for this child. Those borrowed
// from a document template are shared with its other children and must survive.
CMDIChildWnd::~CMDIChildWnd() {
  if (m_ownShared) {
    // A menu still set on a window is destroyed with that window, so the handle may be dead by
    // now.
    if (m_hMenuShared && ::IsMenu(m_hMenuShared)) ::DestroyMenu(m_hMenuShared);
    if (m_hAccelShared) ::DestroyAcceleratorTable(m_hAccelShared);
  }
}

// The client can hold only child windows, so the style is forced before the base sees it.
BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CHILD;
  return CFrameWnd::PreCreateWindow(cs);
}

// Builds the window through WM_MDICREATE rather than CreateWindowExW, so the client registers it.
// After FALSE the caller must treat the object as possibly gone, since PostNcDestroy may have
// freed it.
BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext) {
  // A missing parent falls back to the main window, provided that is an MDI frame.
  if (!pParentWnd) pParentWnd = DYNAMIC_DOWNCAST(CMDIFrameWnd, AfxGetMainWnd());
  if (!pParentWnd || !pParentWnd->m_hWndMDIClient) {
    // No window exists to send WM_NCDESTROY, so the final cleanup is started by hand.
    PostNcDestroy();
    return FALSE;
  }
  // The client is created with zero size; laying out first gives it real bounds before a default
  // position is worked out in it.
  pParentWnd->RecalcLayout();
  m_strTitle = lpszWindowName ? lpszWindowName : u"";
  // Compared by value, so a copy of rectDefault counts as the default too.
  const bool byDefault = ::EqualRect(&rect, &rectDefault) != FALSE;
  CREATESTRUCT cs{};
  cs.lpCreateParams = pContext;
  cs.hInstance = AfxGetInstanceHandle();
  cs.hwndParent = pParentWnd->m_hWndMDIClient;
  cs.x = byDefault ? CW_USEDEFAULT : rect.left;
  cs.y = byDefault ? CW_USEDEFAULT : rect.top;
  // WM_MDICREATE takes a size, not corners: left 10 and right 310 give a width of 300.
  cs.cx = byDefault ? CW_USEDEFAULT : rect.right - rect.left;
  cs.cy = byDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
  cs.style = static_cast<LONG>(dwStyle);
  cs.lpszName = lpszWindowName;
  cs.lpszClass = lpszClassName;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  // Built from cs after PreCreateWindow, so an override's changes take effect. The two styles are
  // masked off here but stay in cs.style, where the code below reads them.
  MDICREATESTRUCTW mcs{cs.lpszClass, cs.lpszName, cs.hInstance, cs.x, cs.y, cs.cx, cs.cy,
                       static_cast<DWORD>(cs.style) & ~static_cast<DWORD>(WS_MAXIMIZE | WS_VISIBLE),
                       reinterpret_cast<LPARAM>(cs.lpCreateParams)};
  // Ties this object to the window while it is being created, so that early messages such as
  // WM_CREATE already reach it.
  AfxHookWindowCreate(this);
  HWND h = reinterpret_cast<HWND>(
      ::SendMessageW(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  // A hook still pending means no window ever took it up, so no window destruction will clean up
  // the object.
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  if (!h) return FALSE;
  // created hidden: shown and activated as asked
  if (cs.style & WS_VISIBLE) {
    ::BringWindowToTop(h);
    // Minimised is tested first and wins if both styles are set.
    if (cs.style & WS_MINIMIZE) ShowWindow(SW_SHOWMINIMIZED);
    else if (cs.style & WS_MAXIMIZE) ShowWindow(SW_SHOWMAXIMIZED);
    else ShowWindow(SW_SHOWNORMAL);
    // Activated once visible; the refresh that follows brings the list in the window pop-up up to
    // date, as the child was hidden when created.
    pParentWnd->MDIActivate(this);
    ::SendMessageW(pParentWnd->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
  }
  return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  CString title;
  std::u16string full;
  // The caption is the part before the first newline: "Doc\nType" gives "Doc", and a string
  // without a newline is taken whole.
  if (qtstr::LoadResourceString(nIDResource, full)) title = full.substr(0, full.find(u'\n')).c_str();
  auto* tmpl = pContext ? DYNAMIC_DOWNCAST(CMultiDocTemplate, pContext->m_pNewDocTemplate) : nullptr;
  if (tmpl && tmpl->m_hMenuShared) {
    // Borrowed from the template; m_ownShared is not set, so the destructor leaves both alone.
    m_hMenuShared = tmpl->m_hMenuShared;
    m_hAccelShared = tmpl->m_hAccelTable;
  } else {
    // Menu and accelerators are looked up separately because they may sit in different modules.
    // Either may come out null, which the users of these fields test for.
    HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCEW(nIDResource), RT_MENU);
    m_hMenuShared = ::LoadMenuW(inst, MAKEINTRESOURCEW(nIDResource));
    inst = AfxFindResourceHandle(MAKEINTRESOURCEW(nIDResource), RT_ACCELERATOR);
    m_hAccelShared = ::LoadAcceleratorsW(inst, MAKEINTRESOURCEW(nIDResource));
    m_ownShared = true;
  }
  // A parent that is no MDI frame becomes null here, and Create then tries the main window.
  return Create(GetIconWndClass(dwDefaultStyle | WS_CHILD, nIDResource), title, dwDefaultStyle, rectDefault,
                DYNAMIC_DOWNCAST(CMDIFrameWnd, pParentWnd), pContext);
}

// For an MDI child the create parameter is the MDICREATESTRUCTW sent by Create, not the context
// itself; the context is one step further, in its lParam.
int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpcs) {
  auto* mcs = static_cast<MDICREATESTRUCTW*>(lpcs->lpCreateParams);
  return OnCreateHelper(lpcs, mcs ? reinterpret_cast<CCreateContext*>(mcs->lParam) : nullptr);
}

// Two steps up, since the direct parent is the client and the frame is the client's parent.
CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
  HWND client = ::GetParent(m_hWnd);
  return client ? DYNAMIC_DOWNCAST(CMDIFrameWnd, CWnd::FromHandlePermanent(::GetParent(client))) : nullptr;
}

// The client must do the destroying, so that it can activate another child and correct its list.
// No member is touched after MDIDestroy, as the object may delete itself there.
BOOL CMDIChildWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  MDIDestroy();
  return TRUE;
}

void CMDIChildWnd::MDIDestroy() {
  HWND client = ::GetParent(m_hWnd);
  ::SendMessageW(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}
void CMDIChildWnd::MDIActivate() {
  ::SendMessageW(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}
void CMDIChildWnd::MDIMaximize() {
  ::SendMessageW(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}
void CMDIChildWnd::MDIRestore() {
  ::SendMessageW(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

// A value of -1 asks for a suitable show state to be worked out; after that the child is activated
// whatever the state.
void CMDIChildWnd::ActivateFrame(int nCmdShow) {
  BOOL visible = IsWindowVisible();
  if (nCmdShow == -1) {
    BOOL maximized = FALSE;
    CMDIFrameWnd* frame = GetMDIFrame();
    CMDIChildWnd* active = frame ? frame->MDIGetActive(&maximized) : nullptr;
    // A hidden child opens maximised if another one is maximised now, otherwise normally; a
    // visible one keeps -1, so ShowWindow is skipped.
    nCmdShow = (!visible && maximized && active != this) ? SW_SHOWMAXIMIZED : (visible ? -1 : SW_SHOWNORMAL);
    // Overrides the choice above, because an icon is still counted as visible and would otherwise
    // stay minimised.
    if (IsIconic()) nCmdShow = SW_RESTORE;
  }
  if (nCmdShow != -1) ShowWindow(nCmdShow);
  MDIActivate();
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  // a child's accelerators act through the frame (children have no menu)
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    HACCEL accel = GetDefaultAccelerator();
    CMDIFrameWnd* frame = GetMDIFrame();
    // The frame is the target window, so the command enters at the frame and comes back to this
    // child through the frame's OnCmdMsg. Without a table or a frame the key goes on untranslated.
    return accel && frame && ::TranslateAcceleratorW(frame->m_hWnd, accel, pMsg);
  }
  return FALSE;
}

// Most specific first: the document's table, then the one set by LoadFrame, then the frame base's
// own.
HACCEL CMDIChildWnd::GetDefaultAccelerator() {
  if (CDocument* doc = GetActiveDocument()) {
    if (HACCEL a = doc->GetDefaultAccelerator()) return a;
  }
  return m_hAccelShared ? m_hAccelShared : m_hAccelTable;
}

// Children have no status bar of their own, so prompts go to the one on the MDI frame.
CWnd* CMDIChildWnd::GetMessageBar() {
  CMDIFrameWnd* frame = GetMDIFrame();
  return frame ? frame->GetMessageBar() : nullptr;
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefMDIChildProcW(m_hWnd, message, wParam, lParam);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  // Runs before the style test, so the frame's caption is refreshed even if this child keeps its
  // own fixed.
  if (CMDIFrameWnd* frame = GetMDIFrame()) frame->OnUpdateFrameTitle(bAddToTitle);
  if (!(GetStyle() & FWS_ADDTOTITLE)) return;
  CDocument* doc = GetActiveDocument();
  if (bAddToTitle && doc) {
    CString text = doc->GetTitle();
    // Numbers tell several windows on one document apart: "Report" in window 2 becomes "Report:2".
    // Zero adds no suffix.
    if (m_nWindow > 0) text.AppendFormat(u":%d", m_nWindow);
    CString now;
    GetWindowText(now);
    // Writing the same text again would only make the caption flicker.
    if (now != text) SetWindowText(text);
  }
}

// Swaps the menu for three situations: this child is active and has one, the last child has gone,
// or something else changed. An active child with no menu at all falls in the last group, which
// merely refreshes the list.
void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActive, CWnd* pActivateWnd, HMENU hMenuAlt) {
  CMDIFrameWnd* frame = GetMDIFrame();
  if (!frame) return;
  if (!hMenuAlt && bActive) hMenuAlt = m_hMenuShared;
  if (hMenuAlt && bActive) {
    frame->MDISetMenu(hMenuAlt, frame->GetWindowMenuPopup(hMenuAlt));
  } else if (!bActive && !pActivateWnd) {
    // the last child goes: the frame's own menu comes back
    frame->MDISetMenu(frame->m_hMenuDefault, frame->GetWindowMenuPopup(frame->m_hMenuDefault));
  } else {
    ::SendMessageW(frame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
  }
  ::DrawMenuBar(frame->m_hWnd);
}

// wParam is the child losing activation and lParam the one gaining it. Both children get the
// message, so comparing lParam with the own handle tells which side this one is on.
LRESULT CMDIChildWnd::OnMDIActivateMessage(WPARAM wParam, LPARAM lParam) {
  CWnd* deactivated = CWnd::FromHandle(reinterpret_cast<HWND>(wParam));
  CWnd* activated = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
  OnMDIActivate(reinterpret_cast<HWND>(lParam) == m_hWnd, activated, deactivated);
  return 0;
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) {
  CView* view = GetActiveView();
  if (bActivate) {
    OnUpdateFrameMenu(TRUE, pActivateWnd, nullptr);
    // During creation and destruction the view object can exist without its window, hence the
    // check.
    if (view && ::IsWindow(view->GetSafeHwnd())) view->OnActivateView(TRUE, view, view);
  } else {
    // If another child takes over, its own activation installs its menu; restoring the frame's bar
    // in between would flash.
    if (!pActivateWnd) OnUpdateFrameMenu(FALSE, nullptr, nullptr);
    if (view && ::IsWindow(view->GetSafeHwnd())) view->OnActivateView(FALSE, view, view);
  }
  if (CMDIFrameWnd* frame = GetMDIFrame()) frame->OnUpdateFrameTitle(TRUE);
}

// Goes to the default procedure directly, passing over the base class's handler.
int CMDIChildWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  return static_cast<int>(Default());
}
