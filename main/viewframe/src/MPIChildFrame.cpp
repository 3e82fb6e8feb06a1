// The page frame: window styles and border, the layout operations (split,
// insert content, close), the page-wide states and the messages the
// splitters send.
#include "MPIChildFrame.h"

#include <algorithm>

#include "BiSplitterWnd.h"
#include "IoViewManager.h"
#include "Language.h"
#include "NewMenu.h"
#include "QintorView.h"
#include "SkinManager.h"
#include "TabSplitWnd.h"
#include "ViewFrameHost.h"
#include "WrapView.h"

IMPLEMENT_DYNCREATE(CMPIChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CMPIChildFrame, CMDIChildWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
ON_WM_GETMINMAXINFO()
ON_WM_NCPAINT()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

namespace {

// Checked downcast that gives null for a null or differently classed window. The handle form uses
// FromHandlePermanent, so a window without a lasting MFC object also gives null instead of a
// temporary wrapper.
template <class T>
T* As(CWnd* w) {
  return w && w->IsKindOf(T::GetThisClass()) ? static_cast<T*>(w) : nullptr;
}
template <class T>
T* As(HWND h) {
  return h ? As<T>(CWnd::FromHandlePermanent(h)) : nullptr;
}

}  // namespace

// Depth-first search that returns the first match in z-order, starting with the window itself. A
// child without a permanent MFC object ends its branch, because the recursive call gets null.
CQintorView* CViewFrameHost::FindQintorView(CWnd* pWnd) {
  if (!pWnd || !pWnd->m_hWnd) return nullptr;
  if (auto* q = As<CQintorView>(pWnd)) return q;
  for (HWND c = ::GetWindow(pWnd->m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
    if (CQintorView* q = FindQintorView(CWnd::FromHandlePermanent(c))) return q;
  return nullptr;
}

CMPIChildFrame::CMPIChildFrame() { s_pLastMade = this; }

CMPIChildFrame::~CMPIChildFrame() {
  // OnDestroy gathered these objects while their windows still existed; they are freed here, once
  // the windows are gone.
  for (CWnd* t : m_aTabSplitsLeft) delete t;
  delete m_pContext;
  // Cleared only if it still points here, so destroying an older frame doesn't forget a newer one.
  if (s_pLastMade == this) s_pLastMade = nullptr;
}

BOOL CMPIChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style &= ~(WS_SYSMENU | WS_CAPTION | FWS_ADDTOTITLE | WS_THICKFRAME | WS_BORDER);
  return CMDIChildWnd::PreCreateWindow(cs);
}

int CMPIChildFrame::OnCreate(LPCREATESTRUCT lpcs) {
  if (CMDIChildWnd::OnCreate(lpcs) == -1) return -1;
  ModifyStyleEx(0x389, 0);
  // GetSystemMenu with FALSE returns this window's own copy, so the deletions don't affect other
  // windows.
  if (HMENU m = ::GetSystemMenu(m_hWnd, FALSE))
    for (UINT id : {SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}) ::DeleteMenu(m, id, MF_BYCOMMAND);
  return 0;
}

// Makes no view. It keeps its own copy of the context, because the caller's may not outlive the
// call; the copy is freed by the next call or by the destructor.
BOOL CMPIChildFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  delete m_pContext;
  m_pContext = new CCreateContext;
  if (pContext) *m_pContext = *pContext;
  return TRUE;
}

// The page composes no title of its own and has the main frame refresh its title instead.
void CMPIChildFrame::OnUpdateFrameTitle(BOOL) {
  if (CMDIFrameWnd* f = GetMDIFrame()) f->OnUpdateFrameTitle(FALSE);
}

// The arguments are ignored: the menu is rebuilt from m_bLockSplit alone, so that member must be
// up to date before a call.
void CMPIChildFrame::OnUpdateFrameMenu(BOOL, CWnd*, HMENU) {
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->RebuildAnalysisMenu(m_bLockSplit);
}

BOOL CMPIChildFrame::OnEraseBkgnd(CDC*) { return TRUE; }

void CMPIChildFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  CMDIChildWnd::OnGetMinMaxInfo(lpMMI);
  // Set after the base call so that it overrides the base's minimum.
  lpMMI->ptMinTrackSize = {100, 200};
}

// Draws the 4-pixel border that the WM_NCCALCSIZE case in WindowProc reserves. Coordinates are
// relative to the window's corner.
void CMPIChildFrame::OnNcPaint() {
  CWindowDC dc(this);
  CRect r;
  GetWindowRect(&r);
  r.OffsetRect(-r.left, -r.top);
  unsigned long ring = RGB(60, 60, 60);
  CSkinManager::Ins().GetOneColor(24, ring);
  CFaceScheme* s = CFaceScheme::Instance();
  const COLORREF face = s ? s->GetSysColor(ESCSpliter) : RGB(40, 40, 40);
  const CRect outer[4] = {{r.left, r.top, r.right, r.top + 4},
                          {r.right - 4, r.top, r.right, r.bottom + 4},
                          {r.left, r.top, r.left + 4, r.bottom},
                          {r.left, r.bottom - 4, r.right, r.bottom}};
  // Each strip is 2 pixels wide inside a 4-pixel one. On the left the ring covers 0 to 4 and the
  // face 1 to 3, which leaves a 1-pixel line on both sides.
  const CRect inner[4] = {{r.left + 1, r.top + 1, r.right, r.top + 3},
                          {r.right - 3, r.top + 1, r.right - 1, r.bottom + 4},
                          {r.left + 1, r.top + 1, r.left + 3, r.bottom},
                          {r.left + 1, r.bottom - 3, r.right, r.bottom - 1}};
  // All ring strips go first; otherwise a later one would paint over the face colour at the
  // corners.
  for (const CRect& o : outer) dc.FillSolidRect(&o, ring);
  for (const CRect& i : inner) dc.FillSolidRect(&i, face);
}

void CMPIChildFrame::OnSize(UINT nType, int cx, int cy) {
  CMDIChildWnd::OnSize(nType, cx, cy);
  m_bMaximized = nType == SIZE_MAXIMIZED;
  // The rest runs only when maximised: it makes the maximised rectangle the normal position too,
  // so a restored page keeps that size.
  if (!m_bMaximized) return;
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  GetWindowPlacement(&wp);
  CRect r;
  GetWindowRect(&r);
  if (CWnd* p = GetParent()) p->ScreenToClient(&r);
  // Moves the rectangle to the maximised origin, then raises its top by 4. An 800 by 600 window
  // with origin (-8, -8) gets left -8, top -12, right 792 and bottom 592.
  r.OffsetRect(wp.ptMaxPosition.x - r.left, wp.ptMaxPosition.y - r.top);
  r.top -= 4;
  wp.rcNormalPosition = r;
  // SW_SHOWNA shows the window without activating it, so this placement doesn't move the focus. A
  // showCmd of 0 means hidden and is left alone.
  if (wp.showCmd) wp.showCmd = SW_SHOWNA;
  SetWindowPlacement(&wp);
}

// Setting a running timer again restarts its 20 ms, so a burst of requests ends in one relayout.
void CMPIChildFrame::StartRelayoutTimer() { SetTimer(kRelayoutTimerId, 20, nullptr); }

void CMPIChildFrame::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kRelayoutTimerId) return CMDIChildWnd::OnTimer(nIDEvent);
  // Stopped before the work, which makes the timer fire once per request. Only splitters directly
  // under the frame are laid out here.
  KillTimer(kRelayoutTimerId);
  for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
    if (auto* s = As<CBiSplitterWnd>(c)) s->RecalcLayout();
}

namespace {
// The tab-split windows below a window: they are made with new and do not
// delete themselves when their window goes.
void CollectTabSplits(HWND h, std::vector<CWnd*>& out) {
  // Goes through the whole tree, including below a tab-split window already found, so nested ones
  // are collected too.
  for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    if (auto* t = As<CTabSplitWnd>(c)) out.push_back(t);
    CollectTabSplits(c, out);
  }
}
}  // namespace

void CMPIChildFrame::OnDestroy() {
  // Must run here: a parent gets WM_DESTROY before its children are destroyed, so the tree can
  // still be walked. Only the pointers are stored; the destructor deletes the objects.
  CollectTabSplits(m_hWnd, m_aTabSplitsLeft);
  if (CFaceScheme* s = CFaceScheme::Instance()) s->DelChildFrameFaceObject(this);
  CMDIChildWnd::OnDestroy();
}

// Answers the frame's private messages directly. A case that ends in break goes on to the base
// class, one that returns doesn't.
LRESULT CMPIChildFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case UM_CF_SETGROUP: SetGroupId(static_cast<int>(wParam)); return 1;
    case UM_CF_VIEWFROMXML:
    case UM_CF_SPLITFROMXML: {
      auto* r = reinterpret_cast<T_XmlChildCreate*>(wParam);
      // wParam carries a pointer to the request, which must stay valid until the call returns.
      if (!r) return 0;
      return message == UM_CF_VIEWFROMXML ? LoadQintorViewFromXml(r->pElement, r->pParent, r->iId)
                                          : LoadBiSplitFromXml(r->pElement, r->pParent, r->iId);
    }
    case UM_CF_IDENTIFY: return 1;
    case UM_CF_CLOSEVIEW: CloseSplitView(reinterpret_cast<CWnd*>(wParam)); return 1;
    case UM_CF_LOCKSTATE: return m_bLockSplit;
    case UM_CF_SETF9: SetF9MaxState(static_cast<BOOL>(wParam)); return 1;
    case UM_CF_F9STATE: return m_bF9Max;
    case UM_CF_LOADING: return m_bLoading;
    // Maximising is sent and is done when this returns; minimising is posted and happens later.
    case UM_CF_TOGGLEMAX: SendMessage(WM_SYSCOMMAND, m_bMaximized ? SC_RESTORE : SC_MAXIMIZE, 0); return 0;
    case UM_CF_TOGGLEMIN: PostMessage(WM_SYSCOMMAND, IsIconic() ? SC_RESTORE : SC_MINIMIZE, 0); return 0;
    case WM_SETTEXT:
      m_StrTitle = lParam ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
      // Tells an empty title from one never set. Until the first WM_SETTEXT the base class answers
      // the text queries.
      m_bTitleSet = true;
      break;
    case WM_GETTEXT:
      if (m_bTitleSet) {
        auto* buf = reinterpret_cast<char16_t*>(lParam);
        const int size = static_cast<int>(wParam);
        if (!buf || size < 1) return 0;
        // wParam counts the terminator: with a size of 5 and a title of 7 characters, 4 are
        // copied, buf[4] becomes 0 and 4 is returned.
        const int n = std::min(size - 1, m_StrTitle.GetLength());
        std::char_traits<char16_t>::copy(buf, m_StrTitle.GetString(), static_cast<size_t>(n));
        buf[n] = 0;
        return n;
      }
      break;
    case WM_GETTEXTLENGTH:
      if (m_bTitleSet) return m_StrTitle.GetLength();
      break;
    case WM_NCCALCSIZE: {
      const LRESULT r = CMDIChildWnd::WindowProc(message, wParam, lParam);
      // Shrinks the client area by 4 on each side, after the base has computed it, to make room
      // for the border. lParam points to a RECT or to a structure that begins with one, so the
      // cast fits both forms of the message.
      if (auto* rc = reinterpret_cast<RECT*>(lParam)) ::InflateRect(rc, -4, -4);
      return r;
    }
    case WM_NCHITTEST: {
      const LRESULT r = CMDIChildWnd::WindowProc(message, wParam, lParam);
      // The caption buttons and system menu are reported as plain caption, so they don't react as
      // buttons.
      return r == HTMINBUTTON || r == HTMAXBUTTON || r == HTCLOSE || r == HTSYSMENU ? HTCAPTION : r;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    // Left clicks on the border stop here, so the page can't be dragged or resized by it.
    case WM_NCLBUTTONDBLCLK: return 0;
    default: break;
  }
  return CMDIChildWnd::WindowProc(message, wParam, lParam);
}

// ---- page-wide state ----

void CMPIChildFrame::SetLockSplit(BOOL bLock) {
  // Compares truth values, so going from 1 to 2 is no change. The menu is rebuilt only if this
  // page is active, since the menu belongs to the active page.
  const bool changed = (m_bLockSplit != 0) != (bLock != 0);
  m_bLockSplit = bLock;
  if (!changed) return;
  CMDIFrameWnd* f = GetMDIFrame();
  if (f && f->MDIGetActive() == this) OnUpdateFrameMenu(TRUE, this, nullptr);
}

void CMPIChildFrame::SetGroupId(int iGroupId) {
  // Groups 0 to 16 are accepted; any other number leaves the current group in place without
  // notice.
  if (iGroupId >= 0 && iGroupId <= 16) m_iGroupId = iGroupId;
}

void CMPIChildFrame::SetF9MaxState(BOOL bOn) {
  if ((m_bF9Max != 0) != (bOn != 0)) m_bF9Max = bOn;
}

// Returns 1 with nothing changed when there is no host or the host's user-only check fails,
// otherwise the number of managers. A result of 1 alone therefore doesn't show that a group was
// restored.
int CMPIChildFrame::EnableGroupLink() {
  CViewFrameHost* h = CViewFrameHost::Get();
  if (!h || !h->IsActivePgfUserOnly()) return 1;
  m_bLockGroupId = true;
  for (INT_PTR i = 0; i < m_aManagers.GetSize(); ++i) m_aManagers[i]->RestoreGroup();
  return static_cast<int>(m_aManagers.GetSize());
}

int CMPIChildFrame::DisableGroupLink() {
  CViewFrameHost* h = CViewFrameHost::Get();
  if (!h || !h->IsActivePgfUserOnly()) return 1;
  // Same conditions and return values as EnableGroupLink, but each manager's group is cleared.
  m_bLockGroupId = false;
  for (INT_PTR i = 0; i < m_aManagers.GetSize(); ++i) m_aManagers[i]->ClearGroup();
  return static_cast<int>(m_aManagers.GetSize());
}

void CMPIChildFrame::AddIoViewManager(CIoViewManager* pManager) {
  if (!pManager) return;
  // Removing first keeps each manager in the list once; adding it again moves it to the end. The
  // frame doesn't own the managers, so they must take themselves off before they go.
  RemoveIoViewManager(pManager);
  m_aManagers.Add(pManager);
}

void CMPIChildFrame::RemoveIoViewManager(CIoViewManager* pManager) {
  for (INT_PTR i = 0; i < m_aManagers.GetSize(); ++i)
    if (m_aManagers[i] == pManager) {
      m_aManagers.RemoveAt(i);
      return;
    }
}

// Looks through the frame's children in z-order. At a splitter it goes down to that splitter's F9
// pane and from then on no longer tries siblings, so a pane that holds no view gives null.
CQintorView* CMPIChildFrame::GetF9MaxView() {
  if (!m_bF9Max) return nullptr;
  bool passed = false;
  for (CWnd* w = GetTopWindow(); w;) {
    CWnd* p = CWnd::FromHandlePermanent(w->m_hWnd);
    if (auto* s = As<CBiSplitterWnd>(p)) {
      w = s->GetF9MaxPane();
      passed = true;
      continue;
    }
    if (auto* q = As<CQintorView>(p)) return q;
    if (passed) return nullptr;
    w = w->GetNextWindow();
  }
  return nullptr;
}

// When a CWrapView is active, the CQintorView that encloses it is wanted, so the parents are
// climbed. Without one the active view itself is returned.
CView* CMPIChildFrame::GetActiveQintorView() {
  CView* v = GetActiveView();
  if (!v || !v->IsKindOf(RUNTIME_CLASS(CWrapView))) return v;
  for (HWND h = ::GetParent(v->m_hWnd); h; h = ::GetParent(h))
    if (auto* q = As<CQintorView>(h)) return q;
  return v;
}

void CMPIChildFrame::ReactivateView(CQintorView* pView) {
  CViewFrameHost* h = CViewFrameHost::Get();
  // A given view must lie inside this frame, otherwise nothing happens. Null means the first view
  // found in the page.
  CQintorView* q =
      pView ? (::IsChild(m_hWnd, pView->m_hWnd) ? pView : nullptr) : (h ? h->FindQintorView(this) : nullptr);
  if (!q) return;
  // SetActiveView does nothing for a view that is already active, so it is cleared first to force
  // a real activation.
  SetActiveView(nullptr);
  SetActiveView(q);
}

void CMPIChildFrame::OnSetFocus(CWnd* pOldWnd) {
  // a page that takes the focus before any of its views was active gives it to its first view
  if (!GetActiveView()) ReactivateView(nullptr);
  CMDIChildWnd::OnSetFocus(pOldWnd);
}

CWnd* CMPIChildFrame::CreateWrapView(UINT nId) {
  CObject* o = RUNTIME_CLASS(CWrapView)->CreateObject();
  auto* w = static_cast<CWrapView*>(o);
  if (!w) return nullptr;
  CCreateContext ctx;
  ctx.m_pNewViewClass = RUNTIME_CLASS(CWrapView);
  ctx.m_pCurrentFrame = this;
  // Created with an empty rectangle, so it covers no area until it is given a size.
  if (!w->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nId, &ctx)) return nullptr;
  return w;
}

// ---- layout operations ----

// Splits pView's place under pParent into a new two-pane splitter with id
// nId; on failure everything is as it was.
bool CMPIChildFrame::SplitInto(CWnd* pParent, CView* pView, CRuntimeClass* pNewViewClass, int iType, UINT nId,
                               CCreateContext* pContext, double dRatio) {
  // Types 1 and 2 give style 0x11, types 3 and 4 give 0x12. The value e is the new view's pane: 0
  // for types 1 and 3, 1 for 2 and 4. Type 2 thus leaves the old view in pane 0 and puts the new
  // one in pane 1.
  const UINT style = ((iType == 1 || iType == 2) ? 1u : 2u) | 0x10u;
  const int e = (iType == 1 || iType == 3) ? 0 : 1;
  const UINT oldId = static_cast<UINT>(pView->GetDlgCtrlID());
  auto* pParentSplit = As<CBiSplitterWnd>(pParent);
  const long pane = pParentSplit ? pParentSplit->GetViewPaneID(pView) : -1;
  // Checked before anything is created, so there is nothing to undo.
  if (pParentSplit && pane < 0) return false;
  auto* split = new CBiSplitterWnd;
  split->SetAutoDelete(TRUE);
  if (!split->Create(pParent, style, nId)) {
    // Without a window auto-delete can't act, so the object is deleted by hand.
    delete split;
    return false;
  }
  split->CreatePane(0, CBiSplitterWnd::kLookFlat, pParentSplit ? u"0" : u"2", nullptr);
  split->CreatePane(1, CBiSplitterWnd::kLookFlat, u"1", nullptr);
  // The new view is made while the old one is still in its place, so a failure only has to destroy
  // the splitter.
  CWnd* pNew = split->CreateView(pNewViewClass, 1, pContext);
  if (!pNew) {
    split->DestroyWindow();  // auto-deletes
    return false;
  }
  // Panes are assigned by control id: the old view becomes 0 and the new one was created as 1.
  pView->SetDlgCtrlID(0);
  pView->SetParent(split);
  split->AssignViewToPane(0, static_cast<UINT>(1 - e));
  split->AssignViewToPane(1, static_cast<UINT>(e));
  pView->ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
  pNew->ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
  if (pParentSplit) {
    // The splitter takes over the old view's id only after the view has left the parent, so no two
    // siblings share it. The parent's pane is then assigned again by that id.
    split->SetDlgCtrlID(static_cast<int>(oldId));
    pParentSplit->AssignViewToPane(oldId, static_cast<UINT>(pane));
  }
  split->SetActivePane(static_cast<UINT>(e));
  split->SetRadioXml(dRatio);
  split->RecalcLayout();
  split->SetRadio(dRatio, 0);
  split->ShowWindow(SW_SHOW);
  return true;
}

// Type 0 adds the new view as a tab through InsertContent, types 1 to 4 split the view's place.
// Returns 1 on success and 0 otherwise.
int CMPIChildFrame::SplitView(CView* pView, CRuntimeClass* pNewViewClass, int iType, CCreateContext* pContext,
                              double dRatio) {
  if (iType < 0 || iType > 4 || !pView || !pView->m_hWnd || !pNewViewClass) return 0;
  CWnd* pParent = pView->GetParent();
  if (!pParent) return 0;
  // GetParent may return a temporary wrapper, so the permanent object is fetched for the class
  // checks and the comparison with this.
  pParent = CWnd::FromHandlePermanent(pParent->m_hWnd);
  if (iType == 0) return InsertContent(pView, pNewViewClass, pContext);
  UINT nId;
  if (auto* s = As<CBiSplitterWnd>(pParent)) {
    nId = static_cast<UINT>(pView->GetDlgCtrlID());
    if (s->GetViewPaneID(pView) < 0) return 0;
    // the nested splitter takes a free id first, then the view's
    nId = 0xFFFE;
  } else if (As<CTabSplitWnd>(pParent)) {
    // The splitter gets the view's own id, so it stands in the tab page where the view stood.
    nId = static_cast<UINT>(pView->GetDlgCtrlID());
  } else if (pParent == this) {
    // MFC's frame layout gives the remaining client area to the child with this id.
    nId = AFX_IDW_PANE_FIRST;
  } else {
    return 0;
  }
  if (!SplitInto(pParent, pView, pNewViewClass, iType, nId, pContext, dRatio)) return 0;
  if (auto* t = As<CTabSplitWnd>(pParent)) {
    t->RecalcLayout();
    t->Invalidate();
  } else if (auto* s = As<CBiSplitterWnd>(pParent)) {
    s->RecalcLayout();
    s->Invalidate();
  } else {
    RecalcLayout(TRUE);
    Invalidate();
  }
  return 1;
}

// Adds a view as a new tab. Climbs from pView to the nearest tab-split window, or to the frame if
// there is none; pContent is then the child just below it, which may be a whole tree of splitters.
int CMPIChildFrame::InsertContent(CView* pView, CRuntimeClass* pNewViewClass, CCreateContext* pContext) {
  CWnd* pContent = pView;
  CWnd* pAbove = nullptr;
  for (CWnd* w = pView; w;) {
    HWND hp = ::GetParent(w->m_hWnd);
    if (!hp) return 0;
    CWnd* p = CWnd::FromHandlePermanent(hp);
    if (!p) return 0;
    if (As<CTabSplitWnd>(p) || p == this) {
      pContent = w;
      pAbove = p;
      break;
    }
    w = p;
  }
  if (!pAbove) return 0;
  CViewFrameHost* h = CViewFrameHost::Get();
  const CString StrApp(AfxGetAppName() ? AfxGetAppName() : u"");
  auto makeView = [&](CWnd* pParent, UINT nId) -> CView* {
    CObject* o = pNewViewClass->CreateObject();
    auto* v = o && o->IsKindOf(RUNTIME_CLASS(CView)) ? static_cast<CView*>(o) : nullptr;
    if (!v) {
      // Only an object of the wrong class is deleted here; an MFC view deletes itself along with
      // its window.
      delete o;
      return nullptr;
    }
    if (!v->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, nId, pContext)) return nullptr;
    return v;
  };
  if (auto* t = As<CTabSplitWnd>(pAbove)) {
    // Read before the tab is added, so it is the new tab's index. Page ids are one higher: with
    // two tabs present the new one has index 2 and id 3.
    const int count = t->GetTabWnd().GetCount();
    t->GetTabWnd().Addtab(StrApp, StrApp, StrApp, StrApp, CString());
    const long group = h ? h->GetFreeGroupId() : 0;
    t->AddGroupID(group);
    t->SetCurGroupID(group);  // the new view's manager takes the new tab's group
    CView* v = makeView(t, static_cast<UINT>(count + 1));
    if (!v) return 0;
    v->ShowWindow(SW_HIDE);
    t->SetActiveChildView(count, v);
    t->SetPage(count);
    t->GetTabWnd().SetCurtab(count, false);
    t->RecalcLayout();
    return 1;
  }
  // the whole former layout becomes the first tab of a new tab-split window
  CView* pActive = GetActiveQintorView();
  // This window doesn't delete itself, so each failure path below destroys the window and then
  // deletes the object.
  auto* t = new CTabSplitWnd;
  // Uses a temporary id, because the existing content may still hold the frame's main pane id.
  if (!t->CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, 0xFFFD) || !t->CreateEmptyTabs()) {
    if (t->m_hWnd) t->DestroyWindow();
    delete t;
    return 0;
  }
  t->GetTabWnd().Addtab(StrApp, StrApp, StrApp, StrApp, CString());
  t->SetActiveChildView(0, pActive);
  t->AddGroupID(m_iGroupId);
  const long group = h ? h->GetFreeGroupId() : 0;
  t->AddGroupID(group);
  t->SetCurGroupID(group);  // the new view's manager takes the second tab's group
  // Made before the old content moves, so a failure leaves the former layout where it was.
  CView* v = makeView(t, 2);
  if (!v) {
    t->DestroyWindow();
    delete t;
    return 0;
  }
  v->ShowWindow(SW_HIDE);
  pContent->SetParent(t);
  pContent->SetDlgCtrlID(1);  // hidden pages carry their number; SetPage(0) shows it
  pContent->ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
  t->GetTabWnd().Addtab(StrApp, StrApp, StrApp, StrApp, CString());
  t->SetActiveChildView(1, v);
  // Takes the main pane id only now that the content carries page number 1, so the frame's layout
  // sizes the tab-split window.
  t->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
  t->GetTabWnd().SetCurtab(0, false);
  t->SetPage(0);
  // The second tab's group was current only while its view was created; the first tab is showing,
  // so the page's own group returns.
  t->SetCurGroupID(m_iGroupId);
  RecalcLayout(TRUE);
  t->RecalcLayout();
  return 1;
}

// Closes a view that shares a two-pane splitter and lets its sibling take the splitter's place. A
// view under any other parent stays open and 0 is returned.
int CMPIChildFrame::CloseSplitView(CWnd* pWnd) {
  auto* pView = pWnd ? DYNAMIC_DOWNCAST(CView, CWnd::FromHandlePermanent(pWnd->m_hWnd)) : nullptr;
  if (!pView || !pView->GetParent()) return 0;
  CViewFrameHost* h = CViewFrameHost::Get();
  if (auto* q = As<CQintorView>(pView)) {
    if (h && q->IsF9MaxView()) h->SetF9MaxView(q);
    // Done before the view is destroyed, so the host doesn't keep a pointer to it.
    if (h && h->GetLastActiveIoView() == q) h->SetLastActiveIoView(nullptr);
  }
  CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(pView->m_hWnd));
  HWND hGrand = pParent ? ::GetParent(pParent->m_hWnd) : nullptr;
  CWnd* pGrand = hGrand ? CWnd::FromHandlePermanent(hGrand) : nullptr;
  if (!pGrand) return 0;
  int closed = 0;
  if (auto* s = As<CBiSplitterWnd>(pParent)) {
    const long pane = s->GetViewPaneID(pView);
    // Panes are 0 and 1, so 1 - pane is the sibling. If the view or its sibling isn't found,
    // nothing is closed.
    CWnd* pRemain = pane < 0 ? nullptr : s->GetPaneView(static_cast<UINT>(1 - pane));
    if (pRemain) {
      const int splitId = s->GetDlgCtrlID();
      auto* pGrandSplit = As<CBiSplitterWnd>(pGrand);
      const long grandPane = pGrandSplit ? pGrandSplit->GetViewPaneID(s) : -1;
      // The sibling must leave the splitter before it is destroyed, since destroying a window
      // destroys its children. It inherits the splitter's id and so fills the same place.
      pRemain->SetParent(pGrand);
      pRemain->SetDlgCtrlID(splitId);
      pView->DestroyWindow();
      if (pGrandSplit && grandPane >= 0) {
        // The splitter gives up its id first, so the outer splitter finds the remaining view under
        // it and not the old splitter.
        s->SetDlgCtrlID(0);
        pGrandSplit->AssignViewToPane(static_cast<UINT>(splitId), static_cast<UINT>(grandPane));
      }
      // Splitters made by SplitInto delete themselves here, so s must not be used after this line.
      s->DestroyWindow();
      pRemain->ShowWindow(SW_SHOW);
      CQintorView* q = h ? h->FindQintorView(pRemain) : nullptr;
      if (q) SetActiveView(q);
      // An empty view becomes the last active one only inside an outer splitter and only if the
      // host has none.
      if (h && pGrandSplit && q && q->IsEmpty() && !h->GetLastActiveIoView()) h->SetLastActiveIoView(q);
      closed = 1;
    }
  }
  // The layout and repaint run even when nothing was closed.
  if (pGrand == this)
    RecalcLayout(TRUE);
  else if (auto* g = As<CBiSplitterWnd>(pGrand))
    g->RecalcLayout();
  else if (auto* t = As<CTabSplitWnd>(pGrand))
    t->RecalcLayout();
  pGrand->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return closed;
}

// ---- menus ----

CString CMPIChildFrame::GetMenuItemText(CMenu* pMenu, UINT nPos) {
  CString s;
  if (!pMenu) return s;
  // an owner-drawn item keeps its text in its record, not in the menu
  if (auto* nm = dynamic_cast<CNewMenu*>(pMenu)) {
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_DATA;
    // If the item has no record, the text comes from the menu itself below.
    if (pMenu->GetMenuItemInfo(nPos, &mii, TRUE))
      if (CNewMenuItemData* d = nm->CheckMenuItemData(mii.dwItemData)) return d->GetString(nullptr);
  }
  pMenu->GetMenuString(nPos, s, MF_BYPOSITION);
  return s;
}

// Works in three passes: marks items, marks separators left without a purpose, then deletes.
// Returns the number actually deleted.
int CMPIChildFrame::AdjustViewContextMenu(CMenu* pMenu, const std::vector<CString>& aHiddenTexts) {
  if (!pMenu || !pMenu->m_hMenu) return 0;
  const int n = pMenu->GetMenuItemCount();
  // GetMenuItemCount returns -1 on failure, which max turns into an empty list.
  std::vector<bool> del(static_cast<size_t>(std::max(0, n)), false);
  CLanguage& lang = CLanguage::GetInistance();
  const CString split = lang.TranslateText(u"MPIChildFrame_2679_0", u"分割窗口");
  const CString insert = lang.TranslateText(u"MPIChildFrame_2679_1", u"插入内容");
  for (int i = 0; i < n; ++i) {
    const UINT id = pMenu->GetMenuItemID(i);
    const CString t = GetMenuItemText(pMenu, static_cast<UINT>(i));
    if (m_bLockSplit && (id == 32779 || id == 34012 || id == 34013)) del[i] = true;
    // An item that opens a submenu has no command id of its own, so the text is compared as well,
    // both translated and as written here.
    if (m_bLockSplit && (t == split || t == insert || t == u"分割窗口" || t == u"插入内容")) del[i] = true;
    // Hidden texts are also compared after LgConvertTS. Items without text, such as separators,
    // can't match.
    for (const CString& h : aHiddenTexts)
      if (!t.IsEmpty() && (t == h || t == LgConvertTS(h))) del[i] = true;
  }
  bool lastKeptSep = true;  // a separator first among the kept goes too
  for (int i = 0; i < n; ++i) {
    if (del[i]) continue;
    const bool sep = (pMenu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) != 0;
    // With A, separator, a marked item, separator, C, the second separator follows a kept one and
    // goes too, so no two stay side by side.
    if (sep && lastKeptSep)
      del[i] = true;
    else
      lastKeptSep = sep;
  }
  int count = 0;
  // Runs from the end, because each deletion shifts the positions of the items after it.
  for (int i = n - 1; i >= 0; --i)
    if (del[i]) {
      auto* nm = dynamic_cast<CNewMenu*>(pMenu);
      if (nm ? nm->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION)
             : pMenu->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION))
        ++count;
    }
  return count;
}
