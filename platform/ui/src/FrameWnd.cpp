// CFrameWnd and the control-bar layout protocol (RepositionBars).
#include "FrameWnd.h"

#include "Accelerators.h"
#include "Controls.h"
#include "Document.h"
#include "DocTemplate.h"
#include "Menu.h"
#include "Resources.h"
#include "View.h"
#include "WinApp.h"

namespace {

// Looks through the direct children first and goes deeper only when none of them matches, so a
// pane directly under the frame wins over a control with the same ID inside another child.
CWnd* FindDescendant(HWND parent, int nID, BOOL bOnlyPerm) {
  for (HWND h = ::GetWindow(parent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (::GetDlgCtrlID(h) == nID) {
      // With bOnlyPerm, a matching window that has no permanent object does not end the search;
      // the loop goes on to the next sibling.
      CWnd* w = bOnlyPerm ? CWnd::FromHandlePermanent(h) : CWnd::FromHandle(h);
      if (w) return w;
    }
  }
  for (HWND h = ::GetWindow(parent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
    if (CWnd* w = FindDescendant(h, nID, bOnlyPerm)) return w;
  return nullptr;
}

}  // namespace

// ---- the layout protocol ---------------------------------------------------------------------------------

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const {
  if (!m_hWnd) return nullptr;
  return FindDescendant(m_hWnd, nID, bOnlyPerm);
}

// lpRect is in the client coordinates of the window's parent, the same space as the layout
// rectangle in RepositionBars. A null window or rectangle is ignored.
void AFXAPI AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect) {
  if (!hWnd || !lpRect) return;
  HWND parent = ::GetParent(hWnd);
  RECT now;
  ::GetWindowRect(hWnd, &now);
  // GetWindowRect answers in screen coordinates, so both corners are mapped into the parent before
  // the comparison. Without this an unmoved window would look moved.
  if (parent) ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&now), 2);
  if (::EqualRect(&now, lpRect)) return;
  if (lpLayout && lpLayout->hDWP) {
    // DeferWindowPos may return a different handle, so its result must replace the stored one. If
    // it returns null, later calls with this layout take the SetWindowPos branch.
    lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, hWnd, nullptr, lpRect->left, lpRect->top,
                                      lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                                      SWP_NOACTIVATE | SWP_NOZORDER);
  } else {
    ::SetWindowPos(hWnd, nullptr, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                   lpRect->bottom - lpRect->top, SWP_NOACTIVATE | SWP_NOZORDER);
  }
}

// Passes one shared layout record to each bar in turn through WM_SIZEPARENT. Bars cut their strips
// from layout.rect and add to sizeTotal, and the leftover pane gets what remains. The mode then
// decides whether that result is only reported or also applied.
void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch) {
  if (!m_hWnd) return;
  AFX_SIZEPARENTPARAMS layout{};
  // The no-position bit can be combined with a mode, so it is masked off before the mode is
  // compared.
  const UINT mode = nFlags & ~static_cast<UINT>(reposNoPosLeftOver);
  layout.bStretch = bStretch;
  layout.sizeTotal = SIZE{0, 0};
  // A caller can supply a rectangle to lay out for a size the window does not have yet, as
  // RecalcLayout does for snapping frames.
  if (lpRectClient) layout.rect = *lpRectClient;
  else ::GetClientRect(m_hWnd, &layout.rect);
  // a query moves nothing: the bars see no deferred positions
  layout.hDWP = mode == reposQuery ? nullptr : ::BeginDeferWindowPos(8);
  HWND leftOver = nullptr;
  // Children are visited in Z order, and that order decides which bar takes its strip first.
  for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    UINT id = static_cast<UINT>(::GetDlgCtrlID(h));
    // The leftover test must come first: the frame passes the range 0 to 0xFFFF, which includes
    // the pane's own ID, and the pane would otherwise be asked to size itself as a bar.
    if (id == nIDLeftOver) leftOver = h;
    else if (id >= nIDFirst && id <= nIDLast && CWnd::FromHandlePermanent(h))
      ::SendMessageW(h, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
  }
  if (mode == reposQuery) {
    if (lpRectParam) {
      // A stretched query reports the space left after the bars, while an unstretched one reports
      // the total size the bars want, placed at the origin.
      if (bStretch) ::CopyRect(lpRectParam, &layout.rect);
      else {
        lpRectParam->left = lpRectParam->top = 0;
        lpRectParam->right = layout.sizeTotal.cx;
        lpRectParam->bottom = layout.sizeTotal.cy;
      }
    }
    return;
  }
  if (mode == reposExtra && lpRectParam) {
    // the caller's rectangle holds extra borders taken from the remainder
    layout.rect.left += lpRectParam->left;
    // All four values are border widths, not coordinates. Borders of 2, 2, 2, 2 turn a remainder
    // of 0, 0, 400, 300 into 2, 2, 398, 298.
    layout.rect.top += lpRectParam->top;
    layout.rect.right -= lpRectParam->right;
    layout.rect.bottom -= lpRectParam->bottom;
  }
  if (leftOver && !(nFlags & reposNoPosLeftOver)) {
    RECT r = layout.rect;
    // Bars and borders can take more than the window has, so a negative width or height is raised
    // to zero before the pane is placed.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    // the pane's window rectangle covers its non-client edge too
    if (CWnd* w = CWnd::FromHandle(leftOver)) w->CalcWindowRect(&r);
    AfxRepositionWindow(&layout, leftOver, &r);
  }
  // The deferred moves take effect here, all in one step, after the pane has been added to the
  // batch.
  if (layout.hDWP) ::EndDeferWindowPos(layout.hDWP);
}

// ---- CFrameWnd ------------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// Each row pairs a dock bar's control ID with the CBRS alignment flag of its side.
const DWORD CFrameWnd::dwDockBarMap[4][2] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT},
};

// The status bar, toolbar and rebar commands share one pair of handlers. The EX form passes the
// command ID, which lets OnBarCheck tell them apart.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_ACTIVATE()
  ON_WM_ERASEBKGND()
  ON_WM_MENUSELECT()
  ON_WM_ENTERIDLE()
  ON_WM_INITMENUPOPUP()
  ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
  ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
  ON_MESSAGE(WM_SETTEXT, OnSetText)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
  ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
  ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
  ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
  ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
  ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, OnUpdateControlBarMenu)
  ON_COMMAND_EX(ID_VIEW_REBAR, OnBarCheck)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

// The table belongs to the frame only once LoadFrame has succeeded; until then m_hAccelTable is
// not set by it.
CFrameWnd::~CFrameWnd() {
  if (m_hAccelTable) ::DestroyAcceleratorTable(m_hAccelTable);
}

// A child frame gets no background brush, a top-level one the button face colour. With resource ID
// 0 the class has no icon.
LPCTSTR CFrameWnd::GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource) {
  HICON icon = nullptr;
  if (nIDResource) {
    HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCEW(nIDResource), RT_GROUP_ICON);
    icon = ::LoadIconW(inst, MAKEINTRESOURCEW(nIDResource));
  }
  HBRUSH back = (dwDefaultStyle & WS_CHILD) ? nullptr : ::GetSysColorBrush(COLOR_BTNFACE);
  return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW), back, icon);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = GetIconWndClass(static_cast<DWORD>(cs.style), 0);
  // "document - program"
  if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  return TRUE;
}

// On failure the object may already have been deleted through PostNcDestroy, so a caller that gets
// FALSE must not touch the frame again.
BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
  HMENU hMenu = nullptr;
  if (lpszMenuName && !(dwStyle & WS_CHILD)) {
    HINSTANCE inst = AfxFindResourceHandle(lpszMenuName, RT_MENU);
    hMenu = ::LoadMenuW(inst, lpszMenuName);
    if (!hMenu) {
      // No window exists yet, so no destroy message would arrive to release the object; the
      // cleanup is called by hand.
      PostNcDestroy();
      return FALSE;
    }
  }
  m_strTitle = lpszWindowName ? lpszWindowName : u"";
  // rectDefault holds CW_USEDEFAULT on the left and 0 on the right, so subtracting would give a
  // meaningless width. All four values are replaced by CW_USEDEFAULT instead.
  const bool byDefault = ::EqualRect(&rect, &rectDefault) != FALSE;
  int x = byDefault ? CW_USEDEFAULT : rect.left, y = byDefault ? CW_USEDEFAULT : rect.top;
  int cx = byDefault ? CW_USEDEFAULT : rect.right - rect.left, cy = byDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
  if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy,
                pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, hMenu, pContext)) {
    // the object may be gone (PostNcDestroy); only the menu is ours to free
    if (hMenu) ::DestroyMenu(hMenu);
    return FALSE;
  }
  return TRUE;
}

// One resource ID selects the title string, icon, menu and accelerator table. A missing string
// leaves the title as it was, but a missing menu makes Create fail for a frame that is not a
// child.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  std::u16string full;
  if (qtstr::LoadResourceString(nIDResource, full)) {
    // Only the part before the first newline is the title: "Editor\nNotes" gives "Editor". Without
    // a newline the whole string is used.
    size_t nl = full.find(u'\n');
    m_strTitle = full.substr(0, nl).c_str();
  }
  LPCTSTR cls = GetIconWndClass(dwDefaultStyle, nIDResource);
  // Create assigns m_strTitle from the pointer it receives, so it is given a separate copy rather
  // than the member's own buffer.
  CString title = m_strTitle;
  HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCEW(nIDResource), RT_ACCELERATOR);
  HACCEL accel = ::LoadAcceleratorsW(inst, MAKEINTRESOURCEW(nIDResource));
  // The accelerator handle stays in a local until creation succeeds, because after a failure the
  // frame's members may no longer exist.
  if (!Create(cls, title, dwDefaultStyle, rectDefault, pParentWnd, MAKEINTRESOURCEW(nIDResource), 0, pContext)) {
    if (accel) ::DestroyAcceleratorTable(accel);
    return FALSE;
  }
  m_hAccelTable = accel;
  // With a context, the initial update is left to a later InitialUpdateFrame call; without one it
  // is sent here to the windows just created.
  if (!pContext) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
  return OnCreateHelper(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams));
}

// Returning -1 at any step makes the window creation fail. The layout runs last because the view
// is created with an empty rectangle and gets its size only there.
int CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // A child window's menu slot holds its control ID, so only a frame without WS_CHILD may store a
  // default menu.
  if (!m_hMenuDefault && !(GetStyle() & WS_CHILD)) m_hMenuDefault = ::GetMenu(m_hWnd);
  if (!OnCreateClient(lpcs, pContext)) return -1;
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  if (pContext && pContext->m_pNewViewClass) return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
  return TRUE;
}

// nID matters to the layout: a view created as AFX_IDW_PANE_FIRST is the one RepositionBars fits
// into the leftover space. Null means no view was made.
CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  if (!pContext || !pContext->m_pNewViewClass) return nullptr;
  CRuntimeClass* cls = pContext->m_pNewViewClass;
  // This check has to precede the cast of the new object to CWnd below.
  if (!cls->IsDerivedFrom(RUNTIME_CLASS(CWnd))) return nullptr;
  CObject* obj = cls->CreateObject();
  if (!obj) return nullptr;
  auto* view = static_cast<CWnd*>(obj);
  // a failed creation deletes a view (its PostNcDestroy) but not a plain window
  const bool selfDeleting = cls->IsDerivedFrom(RUNTIME_CLASS(CView));
  if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext)) {
    if (!selfDeleting) delete view;
    return nullptr;
  }
  // the view's own edge replaces the frame's
  if (view->GetExStyle() & WS_EX_CLIENTEDGE) ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
  return view;
}

// The frame owns itself, so it must be allocated with new, and nothing may use it once its window
// is gone.
void CFrameWnd::PostNcDestroy() { delete this; }

void CFrameWnd::OnDestroy() {
  DestroyDockBars();
  // the window takes its default menu with it
  if (m_hMenuDefault && ::IsMenu(m_hMenuDefault) && ::GetMenu(m_hWnd) != m_hMenuDefault) {
    ::SetMenu(m_hWnd, m_hMenuDefault);
  }
  // The frame receives WM_DESTROY before its children are destroyed, so the pointer is dropped
  // before the view goes away.
  m_pViewActive = nullptr;
  CWnd::OnDestroy();
}

// ---- layout ---------------------------------------------------------------------------------------------

void CFrameWnd::RecalcLayout(BOOL bNotify) {
  // Resizing the frame below sends WM_SIZE, and OnSize calls back into this method. The flag stops
  // that nested pass.
  if (m_bInRecalcLayout || !m_hWnd) return;
  m_bInRecalcLayout = TRUE;
  // A layout done now also settles one requested earlier through DelayRecalcLayout.
  m_nIdleFlags &= ~static_cast<UINT>(idleLayout | idleNotify);
  if (GetStyle() & FWS_SNAPTOBARS) {
    // the frame takes the size its bars ask for
    CRect rect(0, 0, 32767, 32767);
    // The first call asks how much room the bars want out of a practically unlimited rectangle.
    // The second lays them out within that size, and CalcWindowRect then adds the frame's own
    // edges.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &rect, &rect, FALSE);
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder, &rect, TRUE);
    CalcWindowRect(&rect);
    SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOZORDER);
  } else {
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
  }
  m_bInRecalcLayout = FALSE;
}

void CFrameWnd::DelayRecalcLayout(BOOL bNotify) {
  // Requests only collect as bits here; OnIdleUpdateCmdUI does the work, so several requests
  // before the next idle cost one layout.
  m_nIdleFlags |= idleLayout | (bNotify ? idleNotify : 0);
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A minimized window has no useful client area, so the bars and pane keep their last positions.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

LRESULT CFrameWnd::OnSizeParent(WPARAM, LPARAM) {
  // a frame inside another frame's layout keeps its place
  return 0;
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC) {
  // the pane covers the client area: leave it to the pane
  if (m_pViewActive && ::IsWindow(m_pViewActive->GetSafeHwnd()) && ::IsWindowVisible(m_pViewActive->m_hWnd)) {
    // Both rectangles must be in client coordinates to be compared. Erasing is skipped only on an
    // exact match; a pane that leaves any strip uncovered falls through to the default erase.
    CRect client, pane;
    GetClientRect(&client);
    m_pViewActive->GetWindowRect(&pane);
    ScreenToClient(&pane);
    if (pane == client) return TRUE;
  }
  return CWnd::OnEraseBkgnd(pDC);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
  // -1 means "show it if needed": a hidden frame is shown, a minimized one restored. One that is
  // already visible keeps -1 and is only raised.
  if (nCmdShow == -1) {
    if (!IsWindowVisible()) nCmdShow = SW_SHOWNORMAL;
    else if (IsIconic()) nCmdShow = SW_RESTORE;
  }
  BringToTop(nCmdShow);
  if (nCmdShow != -1) {
    ShowWindow(nCmdShow);
    BringToTop(nCmdShow);
  }
}

void CFrameWnd::BringToTop(int nCmdShow) {
  // Commands that hide, minimize or show without activation must not bring the frame forward.
  if (nCmdShow == SW_HIDE || nCmdShow == SW_MINIMIZE || nCmdShow == SW_SHOWMINNOACTIVE ||
      nCmdShow == SW_SHOWNOACTIVATE || nCmdShow == SW_SHOWMINIMIZED)
    return;
  CWnd* last = GetLastActivePopup();
  // If the frame has a popup that was active last, such as a dialog, that popup is raised instead
  // so the frame does not cover it.
  if (last && last->m_hWnd != m_hWnd && !(GetStyle() & WS_CHILD)) last->BringWindowToTop();
  else BringWindowToTop();
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
  CView* view = nullptr;
  // When a view is already active, the local pointer stays null and the activation calls further
  // down are skipped.
  if (!GetActiveView()) {
    CWnd* pane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) {
      view = static_cast<CView*>(pane);
      // The view is recorded without notification, because it should hear of its activation only
      // after WM_INITIALUPDATE and after the frame is shown.
      SetActiveView(view, FALSE);
    }
  }
  if (bMakeVisible) {
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    if (view) view->OnActivateFrame(WA_INACTIVE, this);
    ActivateFrame(-1);
    if (view && ::IsWindow(view->GetSafeHwnd())) view->OnActivateView(TRUE, view, view);
  }
  // The counts are updated before the title because the title text includes m_nWindow.
  if (pDoc) pDoc->UpdateFrameCounts();
  OnUpdateFrameTitle(TRUE);
}

// ---- active view and document -----------------------------------------------------------------------

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
  CView* old = m_pViewActive;
  if (pViewNew == old) return;
  // The member is null while the old view is told, so that a nested SetActiveView made from its
  // handler can be recognised afterwards.
  m_pViewActive = nullptr;
  if (bNotify && old) old->OnActivateView(FALSE, pViewNew, old);
  // the old view may have made another one active meanwhile
  if (m_pViewActive) return;
  m_pViewActive = pViewNew;
  if (bNotify && pViewNew) pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
  CView* view = GetActiveView();
  return view ? view->GetDocument() : nullptr;
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
  // The frame passes the focus on, so keystrokes reach the view. Only without a live view does it
  // keep the default handling.
  if (m_pViewActive && ::IsWindow(m_pViewActive->GetSafeHwnd())) m_pViewActive->SetFocus();
  else CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CWnd::OnActivate(nState, pWndOther, bMinimized);
  if (nState == WA_INACTIVE || bMinimized) return;
  CFrameWnd* active = GetActiveFrame();
  CView* view = active ? active->GetActiveView() : nullptr;
  // The same view is passed as both new and old, which marks a change of frame activation rather
  // than a switch between views.
  if (view && ::IsWindow(view->GetSafeHwnd())) view->OnActivateView(TRUE, view, view);
}

// ---- title and menu -------------------------------------------------------------------------------------

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if (!(GetStyle() & FWS_ADDTOTITLE)) return;
  CDocument* doc = GetActiveDocument();
  if (bAddToTitle && doc) UpdateFrameTitleForDocument(doc->GetTitle());
  else UpdateFrameTitleForDocument(nullptr);
}

// With document "Notes", window number 2 and title "Editor", the prefix style gives "Notes:2 -
// Editor" and the other "Editor - Notes:2". A window number of 0 or less adds no suffix, and an
// empty document name leaves the frame title alone.
void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName) {
  CString text;
  if (lpszDocName && *lpszDocName) {
    CString doc = lpszDocName;
    if (m_nWindow > 0) doc.AppendFormat(u":%d", m_nWindow);
    if (GetStyle() & FWS_PREFIXTITLE) {
      text = doc;
      if (!m_strTitle.IsEmpty()) text += u" - " + m_strTitle;
    } else {
      text = m_strTitle;
      if (!text.IsEmpty()) text += u" - ";
      text += doc;
    }
  } else {
    text = m_strTitle;
  }
  CString now;
  GetWindowText(now);
  // Setting the text only when it differs avoids redrawing the caption on repeated updates.
  if (now != text) SetWindowText(text);
}

LRESULT CFrameWnd::OnSetText(WPARAM wParam, LPARAM lParam) { return Default(); }

void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
  if (GetStyle() & WS_CHILD) return;
  // Null asks for the frame's own menu, which is how the idle update returns to the default.
  if (!hMenuAlt) hMenuAlt = m_hMenuDefault;
  if (hMenuAlt && ::GetMenu(m_hWnd) != hMenuAlt) ::SetMenu(m_hWnd, hMenuAlt);
}

HACCEL CFrameWnd::GetDefaultAccelerator() {
  HACCEL accel = m_hAccelTable;
  CDocument* doc = GetActiveDocument();
  if (doc) {
    // The document's table replaces the frame's instead of adding to it, so while it is in use the
    // frame's keys work only if the document's table repeats them.
    if (HACCEL d = doc->GetDefaultAccelerator()) accel = d;
  }
  return accel;
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
  // Default handling runs first, then the items are updated. The system menu is left alone.
  Default();
  if (bSysMenu || !pPopupMenu) return;
  AfxUpdateMenuPopupUI(this, pPopupMenu, bSysMenu, m_bAutoMenuEnable);
}

// ---- message bar ----------------------------------------------------------------------------------------

CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

// Takes the prompt, the part before the first newline; OnToolTipText uses the part after it. An ID
// of 0 or a missing string gives empty text.
void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const {
  std::u16string s;
  rMessage.Empty();
  if (nID && qtstr::LoadResourceString(nID, s)) rMessage = s.substr(0, s.find(u'\n')).c_str();
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText) {
  // The text travels as a raw pointer, which works because SendMessage returns only after the
  // handler has copied it.
  SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText ? lpszText : u""));
}

void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, static_cast<WPARAM>(nID), 0); }

// Explicit text in lParam wins over the string ID in wParam. The previous message ID is returned,
// and WF_NOPOPMSG is cleared, so a caller that needs the flag must set it again afterwards.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  UINT last = m_nIDLastMessage;
  m_nFlags &= ~static_cast<UINT>(WF_NOPOPMSG);
  if (CWnd* bar = GetMessageBar()) {
    CString text;
    if (lParam) text = reinterpret_cast<LPCTSTR>(lParam);
    else if (wParam) GetMessageString(static_cast<UINT>(wParam), text);
    bar->SetWindowText(text);
    // The bar may sit in a different frame from the one handling the message, so the ID is
    // recorded in both.
    if (CFrameWnd* owner = bar->GetParentFrame()) {
      owner->m_nIDLastMessage = static_cast<UINT>(wParam);
      owner->m_nIDTracking = static_cast<UINT>(wParam);
    }
  }
  m_nIDLastMessage = static_cast<UINT>(wParam);
  m_nIDTracking = static_cast<UINT>(wParam);
  return static_cast<LRESULT>(last);
}

BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
  auto* ttt = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
  UINT_PTR id = pNMHDR->idFrom;
  // With this flag idFrom holds a window handle, which is turned into the control ID that the
  // string lookup needs.
  if (ttt->uFlags & TTF_IDISHWND) id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
  std::u16string full, tip;
  // the prompt, then "\n" and the tip
  if (id && id <= 0xFFFF && qtstr::LoadResourceString(static_cast<UINT>(id), full)) {
    size_t nl = full.find(u'\n');
    // For "Open a file\nOpen\nX" the newlines are at 11 and 16, so 16 - 11 - 1 = 4 characters give
    // "Open". Without a second newline the count is huge and substr stops at the end.
    if (nl != std::u16string::npos) tip = full.substr(nl + 1, full.find(u'\n', nl + 1) - nl - 1);
  }
  // The tip is copied into the structure's fixed buffer, cut to leave room for the terminator,
  // because the local string is gone when the control reads it.
  size_t n = std::min<size_t>(tip.size(), std::size(ttt->szText) - 1);
  std::copy_n(tip.data(), n, ttt->szText);
  ttt->szText[n] = 0;
  ttt->lpszText = ttt->szText;
  if (pResult) *pResult = 0;
  return TRUE;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam) {
  // While a menu prompt is showing, requests to restore the earlier message are ignored.
  if (m_nFlags & WF_NOPOPMSG) return 0;
  return SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
}

// Tracks the highlighted item in this frame but shows its prompt through the top-level frame, or
// through this one if there is none.
void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
  CFrameWnd* top = GetTopLevelFrame();
  if (!top) top = this;
  if (nFlags == 0xFFFF && !hSysMenu) {
    // the menu closed
    m_nFlags &= ~static_cast<UINT>(WF_NOPOPMSG);
    m_nIDTracking = AFX_IDS_IDLEMESSAGE;
    top->SetMessageText(AFX_IDS_IDLEMESSAGE);
    return;
  }
  // Separators and submenu titles have no command of their own, so ID 0 clears the prompt.
  if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP))) m_nIDTracking = 0;
  else if (nItemID >= 0xF000 && nItemID < 0xF1F0) m_nIDTracking = nItemID;  // system commands: their own strings
  else m_nIDTracking = nItemID;
  top->m_nFlags |= WF_NOPOPMSG;
  if (m_nIDTracking != top->m_nIDLastMessage) {
    top->SendMessage(WM_SETMESSAGESTRING, static_cast<WPARAM>(m_nIDTracking), 0);
    // OnSetMessageString has just cleared the flag, so it is set once more for as long as the menu
    // stays open.
    top->m_nFlags |= WF_NOPOPMSG;
  }
}

void CFrameWnd::OnEnterIdle(UINT nWhy, CWnd* pWho) {
  Default();
  // Acts only while a menu is idling and the tracked prompt is not yet the one on display; setting
  // the message makes both IDs equal, which ends the repeats.
  if (nWhy != MSGF_MENU || m_nIDTracking == m_nIDLastMessage) return;
  SetMessageText(m_nIDTracking);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  // RecalcLayout clears only the two layout bits, so the title and menu requests are still there
  // to be tested after it.
  if (m_nIdleFlags & idleLayout) {
    RecalcLayout((m_nIdleFlags & idleNotify) != 0);
    UpdateWindow();
  }
  if (m_nIdleFlags & idleTitle) OnUpdateFrameTitle(TRUE);
  if (m_nIdleFlags & idleMenu) OnUpdateFrameMenu(nullptr);
  m_nIdleFlags = 0;
  return 0;
}

// ---- modal state ----------------------------------------------------------------------------------------

namespace {

// Carries the top-level window and the output list through the single LPARAM of EnumThreadWindows.
struct OwnedCollect {
  HWND frame;
  CArray<HWND>* out;
};

BOOL CALLBACK CollectOwned(HWND h, LPARAM lp) {
  auto* c = reinterpret_cast<OwnedCollect*>(lp);
  // Windows that are already disabled are left out, so EndModalState does not enable something
  // that was disabled for another reason. Returning TRUE keeps the enumeration going.
  if (h == c->frame || !::IsWindowEnabled(h)) return TRUE;
  // The whole owner chain is followed, so a dialog owned by another dialog of the frame is found
  // too.
  for (HWND o = ::GetWindow(h, GW_OWNER); o; o = ::GetWindow(o, GW_OWNER)) {
    if (o == c->frame) {
      // a window that keeps itself enabled answers WM_DISABLEMODAL with non-zero
      if (::SendMessageW(h, WM_DISABLEMODAL, 0, 0) == 0) c->out->Add(h);
      break;
    }
  }
  return TRUE;
}

}  // namespace

void CFrameWnd::BeginModalState() {
  // Only the outermost call collects and disables windows; nested calls just raise the count.
  if (m_cModalStack++ > 0) return;
  m_disabledWindows.RemoveAll();
  HWND top = m_hWnd;
  // Ownership is measured from the top-level parent. That window itself is skipped by CollectOwned
  // and stays enabled here.
  if (CWnd* t = GetTopLevelParent()) top = t->m_hWnd;
  OwnedCollect c{top, &m_disabledWindows};
  ::EnumThreadWindows(::GetCurrentThreadId(), CollectOwned, reinterpret_cast<LPARAM>(&c));
  for (INT_PTR i = 0; i < m_disabledWindows.GetSize(); ++i) ::EnableWindow(m_disabledWindows[i], FALSE);
}

void CFrameWnd::EndModalState() {
  // For two nested Begin calls the count runs 1, 2, then 1, 0, and the windows are enabled at 0.
  // An extra End call has no effect.
  if (m_cModalStack == 0 || --m_cModalStack > 0) return;
  for (INT_PTR i = 0; i < m_disabledWindows.GetSize(); ++i)
    if (::IsWindow(m_disabledWindows[i])) ::EnableWindow(m_disabledWindows[i], TRUE);
  m_disabledWindows.RemoveAll();
}

// ---- commands, keys, closing --------------------------------------------------------------------------

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // the active view (and through it the document) first, then the frame, then the application
  CView* view = GetActiveView();
  if (view && ::IsWindow(view->GetSafeHwnd()) && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// TRUE means the message was used up and must not be dispatched. The base class gets the first
// chance, and only keyboard messages are tried as accelerators.
BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    // The table is looked up for each key, so a change of active document takes effect at once.
    HACCEL accel = GetDefaultAccelerator();
    // a child frame's commands go through the top-level frame
    CWnd* target = (GetStyle() & WS_CHILD) ? static_cast<CWnd*>(GetTopLevelFrame()) : this;
    if (!target) target = this;
    if (accel && ::TranslateAcceleratorW(target->m_hWnd, accel, pMsg)) return TRUE;
  }
  return FALSE;
}

void CFrameWnd::OnClose() {
  CWinApp* app = AfxGetApp();
  // Closing documents can delete this object, so the handle is copied first and tested in place of
  // the member.
  HWND self = m_hWnd;
  if (app && app->m_pMainWnd == this) {
    // the main window: every document is asked, then closed
    if (!app->SaveAllModified()) return;
    app->CloseAllDocuments(FALSE);
    // If closing the documents has already destroyed the window, the method must leave without
    // touching the object.
    if (!::IsWindow(self)) return;
  } else {
    CDocument* doc = GetActiveDocument();
    // The document can refuse, for instance over unsaved changes, and the frame then stays open.
    if (doc && !doc->CanCloseFrame(this)) return;
    if (doc && doc->m_bAutoDelete) {
      // the document goes with its last frame
      bool otherFrame = false;
      POSITION pos = doc->GetFirstViewPosition();
      while (pos && !otherFrame) {
        CView* v = doc->GetNextView(pos);
        // A view under another frame means the document has to outlive this one. With two frames
        // on one document, the first to close calls PreCloseFrame and destroys only itself; the
        // second closes the document.
        if (v && v->GetParentFrame() != this) otherFrame = true;
      }
      if (!otherFrame) {
        doc->OnCloseDocument();
        // OnCloseDocument takes this frame down along with the document, so nothing may follow it
        // here.
        return;
      }
      doc->PreCloseFrame(this);
    }
  }
  if (::IsWindow(self)) DestroyWindow();
}
