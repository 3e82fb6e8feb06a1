// The view manager: views and tabs, showing and layout, activation, link
// group, keys, the command message, pane expansion and painting. Its element
// is in IoViewManagerXml.cpp, its top bar in IoViewManagerTopBar.cpp.
#include "IoViewManager.h"

#include "BiSplitterWnd.h"
#include "FaceScheme.h"
#include "IoViewBase.h"
#include "IoViewTypeLookup.h"
#include "Language.h"
#include "Merch.h"
#include "MPIChildFrame.h"
#include "Menu.h"
#include "NewMenu.h"
#include "QintorView.h"
#include "SkinManager.h"
#include "TabSplitWnd.h"
#include "ViewFrameHost.h"
#include "WindowInput.h"

// Keeps an array of views and a tab strip whose indexes correspond, so the selected tab number
// picks the view to show. A tab notification leads to ShowCurrentTabView, which hides the other
// views, shows the chosen one, lays out the pane and reports the active view to the frame host.
// RecalcLayout divides the client area between tab strip, top bar and views, both on sizing and on
// showing. Besides its array position a view carries a manager index, which AddIoView and
// SelectTab set to 0 for the view they bring forward. Keys are offered to the views in array order
// until one takes them.
IMPLEMENT_DYNAMIC(CIoViewManager, CControlBase)

BEGIN_MESSAGE_MAP(CIoViewManager, CControlBase)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_NOTIFY(kGuiTabSelChange, CIoViewManager::kTabBarId, OnTabSelChange)
ON_MESSAGE(UM_VIEWMANAGER_COMMAND, OnTabBarCommand)
END_MESSAGE_MAP()

namespace {
// Started by CloseCurrentView and killed on its first tick in OnTimer, which ends the closing
// state.
constexpr UINT_PTR kClosingTimer = 1;
// Hidden views are parked at this zero size, and the tab bar is created with it until the first
// layout places it.
const CRect kEmptyRect(0, 0, 0, 0);

// The K-line view's class, recognised through its registry row.
bool IsKLineView(CIoViewBase* pView) {
  // A null view or a missing registry row gives false. IsKindOf also accepts classes derived from
  // the registered one.
  const T_IoViewObject* row = FindIoViewTypeInfoById(33352);
  return pView && row && row->m_pRuntimeClass && pView->IsKindOf(row->m_pRuntimeClass);
}
}  // namespace

CIoViewManager::CIoViewManager() { LoadColors(); }

// The manager owns the views still in its array. OnDestroy clears m_pFrame after unregistering, so
// the frame is told here only when that handler has not done it.
CIoViewManager::~CIoViewManager() {
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (CIoViewBase* v = m_IoViewsPtr[i]) {
      // The window goes before its object, because once the derived destructor has run the view's
      // own message handlers can no longer take part in the window's destruction.
      if (v->m_hWnd) v->DestroyWindow();
      delete v;
    }
  m_IoViewsPtr.RemoveAll();
  if (m_pFrame) m_pFrame->RemoveIoViewManager(this);
}

void CIoViewManager::LoadColors() {
  CSkinManager& skin = CSkinManager::Ins();
  unsigned long c = 0, a = 0, b = 0, d = 0;
  // Each colour is replaced only when its lookup succeeds, so a skin without it leaves the
  // previous value in place.
  if (skin.GetOneColor(0, c)) m_clrBarBk = c;
  if (skin.GetOneColor(1, c)) m_clrFrame = c;
  // Of the three colours fetched the first is ignored. The other two fill slots 0 and 1, the pair
  // that ApplyTabBarSkin hands to the tab bar.
  if (skin.GetThreeColor(0, a, b, d)) m_clrTabBk[0] = b, m_clrTabBk[1] = d;
  if (skin.GetThreeColor(1, a, b, d)) m_clrTabText[0] = b, m_clrTabText[1] = d;
}

// ---- windows ----

int CIoViewManager::OnCreate(LPCREATESTRUCT lpcs) {
  // Returning -1 from WM_CREATE makes Windows abandon the window, so neither a failed base class
  // nor a failed tab bar leaves a half-built manager.
  if (CControlBase::OnCreate(lpcs) == -1) return -1;
  if (!m_GuiTabWnd.Create(WS_CHILD | WS_VISIBLE, kEmptyRect, this, kTabBarId)) return -1;
  m_GuiTabWnd.SetUserCB(this);
  // The nearest tab splitter or child frame up the parent chain supplies the link group.
  // FromHandlePermanent gives null for windows without a lasting MFC object, and those are stepped
  // over.
  for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
    CWnd* w = CWnd::FromHandlePermanent(h);
    if (!w) continue;
    if (w->IsKindOf(RUNTIME_CLASS(CTabSplitWnd))) {
      m_iGroupId = static_cast<int>(static_cast<CTabSplitWnd*>(w)->GetGroupID());
      break;
    }
    if (w->IsKindOf(RUNTIME_CLASS(CMPIChildFrame))) {
      m_iGroupId = static_cast<CMPIChildFrame*>(w)->GetEffectiveGroupId();
      break;
    }
  }
  m_GuiTabWnd.SetTipTitle(CLanguage::GetInistance().TranslateText(u"IoViewManager_280_0", u"业务视图"));
  // The frame is searched for separately, so the manager is still registered with it when the loop
  // above stopped at a tab splitter.
  if ((m_pFrame = GetChildFrame())) m_pFrame->AddIoViewManager(this);
  return 0;
}

// Only the views' windows are destroyed here. The objects stay in the array until the destructor
// deletes them.
void CIoViewManager::OnDestroy() {
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (CIoViewBase* v = m_IoViewsPtr[i]; v && v->m_hWnd) v->DestroyWindow();
  if (m_pFrame) m_pFrame->RemoveIoViewManager(this);
  m_pFrame = nullptr;
  CControlBase::OnDestroy();
}

// Searches upward on each call, so the result follows the present window hierarchy. It is null
// when there is no window or no such ancestor.
CMPIChildFrame* CIoViewManager::GetChildFrame() const {
  for (HWND h = m_hWnd ? ::GetParent(m_hWnd) : nullptr; h; h = ::GetParent(h))
    if (CWnd* w = CWnd::FromHandlePermanent(h); w && w->IsKindOf(RUNTIME_CLASS(CMPIChildFrame)))
      return static_cast<CMPIChildFrame*>(w);
  return nullptr;
}

void CIoViewManager::OnSize(UINT nType, int cx, int cy) {
  CControlBase::OnSize(nType, cx, cy);
  RecalcLayout(CRect(0, 0, cx, cy));
}

// ---- views and tabs ----

int CIoViewManager::FindView(CIoViewBase* pView) const {
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (m_IoViewsPtr[i] == pView) return static_cast<int>(i);
  return -1;
}

// Appends the view and its tab together so that both get the same index. Null and a view already
// held are ignored. From here on the manager owns the view.
void CIoViewManager::AddView(CIoViewBase* pView) {
  if (!pView || FindView(pView) >= 0) return;
  pView->SetOwnerManager(this);
  const T_IoViewObject* row = GetIoViewTypeInfo(pView);
  m_IoViewsPtr.Add(pView);
  // Saved before the tab is added so that it can be put back: with two views and tab 1 current,
  // the third view gets index 2 and tab 1 is selected again. The first view, or a selection below
  // 0, selects tab 0.
  const int cur = GetCurTab();
  m_GuiTabWnd.Addtab(pView->m_StrTabShowName, CLanguage::GetInistance().ConvertTS(pView->m_StrTabShowName, false),
                     row ? row->m_StrShortName : CString(), row ? row->m_StrDescription : CString(), CString());
  // A new tab does not change which view shows.
  m_GuiTabWnd.SetCurtab(GetIoViewCount() == 1 || cur < 0 ? 0 : cur, true);
  if (m_hWnd) ShowCurrentTabView();
}

// Touches only the tab bar, while AddIoView adds only the view. The two have to be used in pairs
// to keep the indexes equal.
void CIoViewManager::AddTab(const CString& StrTitle, const CString& StrShortName, const CString& StrDescription) {
  m_GuiTabWnd.Addtab(StrTitle, CLanguage::GetInistance().ConvertTS(StrTitle, false), StrShortName, StrDescription,
                     CString());
}

void CIoViewManager::DeleteTab(int i) {
  if (i >= 0 && i < GetTabCount()) m_GuiTabWnd.DeleteTab(i);
}

// Adds a view without a tab and makes it manager index 0, moving the others up by one: 0 and 1
// become 1 and 2. The view must not be in the array yet, since there is no duplicate check and it
// would be deleted twice.
void CIoViewManager::AddIoView(CIoViewBase* pView) {
  if (!pView) return;
  pView->SetOwnerManager(this);
  m_IoViewsPtr.Add(pView);
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (CIoViewBase* v = m_IoViewsPtr[i]; v && v != pView) v->SetManagerIndex(v->GetManagerIndex() + 1);
  pView->SetManagerIndex(0);
  TrimIoViews();
}

// Removes at most one view, the first in array order that is not a K-line view, and tells whether
// it did. Only indexes below the limit are tried: with a limit of 5 and 6 views these are 0 to 4,
// so the newest at 5 stays. If they are all K-line views the count remains above the limit.
bool CIoViewManager::TrimIoViews() {
  if (GetIoViewCount() <= m_iViewLimit) return false;
  for (int i = 0; i < m_iViewLimit && i < GetIoViewCount(); ++i) {
    CIoViewBase* v = m_IoViewsPtr[i];
    if (IsKLineView(v)) continue;
    // This drops just the array entry. The pointer was read beforehand, so the view can be
    // destroyed after its tab has gone.
    RemoveIoView(i);
    // Tabs always equal views: the view's tab goes with it.
    DeleteTab(i);
    DestroyView(v);
    return true;
  }
  return false;
}

// Leaves the view object and its tab to the caller. Manager indexes above the removed one go down
// by one to close the gap: taking 1 out of 0, 1, 2 leaves 0 and 1.
void CIoViewManager::RemoveIoView(const int& i) {
  if (i < 0 || i >= GetIoViewCount()) return;
  const int index = i;
  CIoViewBase* gone = m_IoViewsPtr[index];
  const int order = gone ? gone->GetManagerIndex() : -1;
  for (INT_PTR k = 0; k < m_IoViewsPtr.GetSize(); ++k)
    if (CIoViewBase* v = m_IoViewsPtr[k]; v && v != gone && v->GetManagerIndex() > order)
      v->SetManagerIndex(v->GetManagerIndex() - 1);
  m_IoViewsPtr.RemoveAt(index);
}

// Does not touch the array, so the caller must drop the pointer too, as CloseCurrentView does
// before the call and DeleteAllIoViews after it.
void CIoViewManager::DestroyView(CIoViewBase* pView) {
  if (!pView) return;
  if (pView->m_hWnd) pView->DestroyWindow();
  delete pView;
}

void CIoViewManager::DeleteAllIoViews() {
  for (INT_PTR i = m_IoViewsPtr.GetSize() - 1; i >= 0; --i) DestroyView(m_IoViewsPtr[i]);
  m_IoViewsPtr.RemoveAll();
  m_GuiTabWnd.DeleteAll();
  if (m_hWnd) {
    // The parent's size has not changed, so a WM_SIZE with its present client size is posted to
    // make it lay out again.
    if (CWnd* p = GetParent()) {
      CRect rc;
      p->GetClientRect(&rc);
      p->PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
    }
    Invalidate();
  }
}

// Selects the tab and moves its view to manager index 0. Only views ranked before its old index
// move up: with A 0, B 1, C 2, selecting C gives C 0, A 1, B 2. The current tab returns early.
void CIoViewManager::SelectTab(int i) {
  if (i < 0 || i >= GetTabCount() || i == GetCurTab()) return;
  CIoViewBase* sel = GetIoView(i);
  const int old = sel ? sel->GetManagerIndex() : 0;
  m_GuiTabWnd.SetCurtab(i, false);
  if (!sel) return;
  for (INT_PTR k = 0; k < m_IoViewsPtr.GetSize(); ++k)
    if (CIoViewBase* v = m_IoViewsPtr[k]; v && v != sel && v->GetManagerIndex() < old)
      v->SetManagerIndex(v->GetManagerIndex() + 1);
  sel->SetManagerIndex(0);
}

// Here -1 means the next tab, wrapping at the end: with three tabs and tab 2 current it selects 0.
// Other numbers out of range are ignored. Manager indexes stay as they are, unlike in SelectTab.
void CIoViewManager::SwitchTab(int i) {
  const int n = GetTabCount();
  if (n <= 0) return;
  if (i == -1)
    i = GetCurTab() + 1 >= n ? 0 : GetCurTab() + 1;
  else if (i < 0 || i >= n)
    return;
  m_GuiTabWnd.SetCurtab(i, false);
}

// Shows the view by a direct call and does not wait for the tab notification. As in AddView,
// SetCurtab gets true when the showing is done by the caller.
void CIoViewManager::SetCurTab(int i) {
  if (i < 0 || i >= GetTabCount()) return;
  m_GuiTabWnd.SetCurtab(i, true);
  ShowCurrentTabView();
}

// Compares the exact runtime class, so a view of a derived class does not match. The view found
// may have no window, unlike in FindOrCreateIoView.
CIoViewBase* CIoViewManager::FindIoViewById(int iCommandId) {
  const T_IoViewObject* row = FindIoViewTypeInfoById(iCommandId);
  if (!row) return nullptr;
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (CIoViewBase* v = m_IoViewsPtr[i]; v && v->GetRuntimeClass() == row->m_pRuntimeClass) return v;
  return nullptr;
}

// Only a view with a live window counts as found. Without a host or a registry row the result is
// null, whatever bCreate says.
CIoViewBase* CIoViewManager::FindOrCreateIoView(int iCommandId, bool bCreate) {
  CViewFrameHost* h = CViewFrameHost::Get();
  const T_IoViewObject* row = FindIoViewTypeInfoById(iCommandId);
  if (!h || !row) return nullptr;
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (CIoViewBase* v = m_IoViewsPtr[i];
        v && v->m_hWnd && ::IsWindow(v->m_hWnd) && v->GetRuntimeClass() == row->m_pRuntimeClass)
      return v;
  return bCreate ? h->CreateIoView(iCommandId, FALSE, this) : nullptr;
}

CIoViewBase* CIoViewManager::GetActiveIoView() const {
  const int cur = GetCurTab();
  // The tab index can stand for a view only while a tab bar is in use and there are as many tabs
  // as views. Otherwise a lone view is taken even when hidden, and among several the first visible
  // one.
  if (m_iTabPosition != 0 && cur >= 0 && cur < GetIoViewCount() && GetIoViewCount() == GetTabCount())
    return m_IoViewsPtr[cur];
  if (GetIoViewCount() == 1) return m_IoViewsPtr[0];
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (CIoViewBase* v = m_IoViewsPtr[i]; v && v->m_hWnd && v->IsWindowVisible()) return v;
  return nullptr;
}

// ---- showing ----

void CIoViewManager::OnTabSelChange(NMHDR*, LRESULT* pResult) {
  ShowCurrentTabView();
  if (pResult) *pResult = 0;
}

// Keeps the view's container flag, request timer, notifications and window in step. The view must
// not be null, and one without a window is left unchanged.
void CIoViewManager::ShowView(CIoViewBase* v, bool bShow, bool bLayout) {
  if (!v->m_hWnd) return;
  if (bShow) {
    v->m_bShowInContainer = 1;
    v->SetRefreshPending(1);
    v->StartRequestTimer(true);
    // The view is notified before its window appears and told it is active only after it is
    // visible and, with bLayout, sized. The hiding branch keeps the same order around SW_HIDE.
    v->OnIoViewShowing();
    v->ShowWindow(SW_SHOW);
    // Layout follows ShowWindow because GetActiveIoView may pick the view by its visibility, and
    // RecalcLayout gives the room to the view picked.
    if (bLayout) {
      CRect rc;
      GetClientRect(&rc);
      RecalcLayout(rc);
    }
    v->OnIoViewActive();
    if (bLayout) v->Invalidate();
  } else {
    v->m_bShowInContainer = 0;
    v->StartRequestTimer(false);
    v->OnIoViewHiding();
    v->ShowWindow(SW_HIDE);
    v->OnIoViewDeactive();
    // Parked at zero size without a repaint. ShowIoViewByTabName recognises this state by the
    // empty window rectangle.
    v->MoveWindow(&kEmptyRect, FALSE);
  }
}

void CIoViewManager::ShowCurrentTabView() {
  if (!m_hWnd) return;
  const int c = GetCurTab();
  // The others are hidden first, so that they are no longer visible when the layout below looks
  // for the active view.
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (CIoViewBase* v = m_IoViewsPtr[i]; v && i != c) ShowView(v, false, false);
  if (CIoViewBase* v = GetIoView(c)) ShowView(v, true, true);
  // Brings the pane into line with the view's expand mode: non-zero hides the neighbour, 0 gives
  // it back, and nothing happens if the pane is already so. During closing this is skipped and
  // OnTimer does the expansion later.
  if (!m_bClosing && c >= 0 && c < GetIoViewCount()) {
    if (const T_IoViewObject* row = GetIoViewTypeInfo(m_IoViewsPtr[c])) {
      if (row->m_eExpandMode != 0 && !m_bExpanded)
        ExpandIoView(true, m_IoViewsPtr[c], false);
      else if (row->m_eExpandMode == 0 && m_bExpanded)
        ExpandIoView(false, m_IoViewsPtr[c], false);
    }
  }
  // Comes last because the host is given the result of GetActiveIoView, which can depend on what
  // is visible by now.
  NotifyMainFrameActive(true);
}

void CIoViewManager::RecalcLayout(const CRect& R) {
  // T becomes the tab bar's rectangle and V the views'. Both start from the pane less a margin of
  // 2, and the bar is then cut from one side of V.
  CRect T = R, V = R;
  T.DeflateRect(2, 2);
  V.DeflateRect(2, 2);
  // Position 0 has no bar. Auto-hide applies to exactly one view, so an empty manager still shows
  // its bar.
  bool bTabs = !(GetIoViewCount() == 1 && m_bAutoHide) && m_iTabPosition != 0;
  const int n = GetIoViewCount();
  // A hidden tab bar takes no room: the views get the pane less the margin.
  switch (bTabs ? m_iTabPosition : 0) {
    case 1:
      T.right = T.left + kSideTabWidth;
      V.left = T.right;
      // A bar with fixed tab widths ends where its tabs do: three tabs of width 40 put the end at
      // 3 * 40 + 10 = 130.
      if (m_bFixTabWidth) T.bottom = n * m_iFixTabWidth + 10;
      m_GuiTabWnd.SetALingTabs(CGuiTabWnd::ALN_LEFT);
      break;
    case 2:
      T.left = T.right - kSideTabWidth;
      V.right = T.left;
      if (m_bFixTabWidth) T.bottom = n * m_iFixTabWidth + 10;
      m_GuiTabWnd.SetALingTabs(CGuiTabWnd::ALN_RIGHT);
      break;
    case 3:
      // With a tab height of 24 the bar covers rows 2 to 25 and the views start at 27. Row 26
      // stays free for the line that OnPaint draws.
      T.bottom = T.top + m_iTabHeight;
      V.top = T.bottom + 1;
      if (m_bFixTabWidth) T.right = n * m_iFixTabWidth + 10;
      m_GuiTabWnd.SetALingTabs(CGuiTabWnd::ALN_TOP);
      break;
    case 4:
      // In a pane 300 high with a tab height of 24, V ends at 298 - 2 - 24 = 272. T runs from 273
      // to 297 and is then moved down by 2 to 275 and 299, which leaves row 274 for the line in
      // OnPaint.
      V.bottom = V.bottom - 2 - m_iTabHeight;
      T.top = V.bottom + 1;
      T.bottom = T.top + m_iTabHeight;
      T.OffsetRect(0, 2);
      if (m_bFixTabWidth) T.right = n * m_iFixTabWidth + 10;
      m_GuiTabWnd.SetALingTabs(CGuiTabWnd::ALN_BOTTOM);
      break;
    default: break;
  }
  if (bTabs) {
    // When the frame is in its F9 state the bar is hidden and the views get the whole rectangle,
    // margin included.
    if (CMPIChildFrame* f = GetChildFrame(); f && f->IsF9Max()) {
      bTabs = false;
      V = R;
    }
  }
  if (m_GuiTabWnd.m_hWnd) {
    if (bTabs) {
      m_RectTab = T;
      m_GuiTabWnd.ShowWindow(SW_SHOW);
      m_GuiTabWnd.MoveWindow(&T, TRUE);
    } else {
      m_GuiTabWnd.ShowWindow(SW_HIDE);
    }
  }
  if (HasTopBarButtons()) {
    // LayoutTopBar takes its strip from the top of V. The views then start one row below it,
    // leaving room for the line OnPaint draws under the buttons.
    LayoutTopBar(V);
    V.top = m_RectTopBar.bottom + 1;
  }
  m_RectView = V;
  CIoViewBase* active = GetActiveIoView();
  // Each inactive view is first given the real area and then parked at zero size, so it is sized
  // for the area once before it loses its room. An empty rectangle skips this.
  if (!R.IsRectEmpty())
    for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
      if (CIoViewBase* v = m_IoViewsPtr[i]; v && v != active && v->m_hWnd) {
        v->MoveWindow(&V, TRUE);
        v->MoveWindow(&kEmptyRect, TRUE);
      }
  if (active && active->m_hWnd) active->MoveWindow(&V, TRUE);
  // Applies the stored id to the buttons again, which also clears a check on any other button.
  CheckTopButton(m_iCheckedTopBtn);
}

// Positions 1 to 4 are left, right, top and bottom, and 0 is no bar. Without a window the value is
// only stored, and a later layout uses it.
void CIoViewManager::SetTabPosition(int iPosition) {
  if (iPosition == m_iTabPosition) return;
  m_iTabPosition = iPosition;
  if (m_hWnd) {
    CRect rc;
    GetClientRect(&rc);
    RecalcLayout(rc);
  }
}

// ---- pane expansion ----

void CIoViewManager::ExpandIoView(bool bExpand, CIoViewBase* pView, bool bForce) {
  if (!pView) return;
  // Expansion needs the view's pane to sit directly in a two-pane splitter. DYNAMIC_DOWNCAST gives
  // null for any other parent, and the call then does nothing.
  CQintorView* pane = pView->GetParentQintorView();
  if (!pane || !pane->m_hWnd) return;
  auto* split = DYNAMIC_DOWNCAST(CBiSplitterWnd, CWnd::FromHandlePermanent(::GetParent(pane->m_hWnd)));
  if (!split) return;
  CMPIChildFrame* f = GetChildFrame();
  const bool f9 = f && f->IsF9Max();
  // The subtraction names the neighbour: pane 0 gives 1 and pane 1 gives 0.
  const UINT other = static_cast<UINT>(1 - split->GetViewPaneID(pane));
  if (bExpand) {
    const T_IoViewObject* row = GetIoViewTypeInfo(pView);
    if (!row) return;
    const int mode = row->m_eExpandMode;
    // Mode 3 fits either split direction, mode 1 only a splitter for which BeVSplit is true, and
    // mode 2 only one for which it is false.
    const bool applies = mode == 3 || (mode == 1 && split->BeVSplit()) || (mode == 2 && !split->BeVSplit());
    if (applies && (!m_bExpanded || bForce)) {
      // In the F9 state the splitter is left alone but the flag still changes. With bForce the
      // splitter is called even if the flag already has the wanted value.
      if (!f9) split->HidePane(other);
      m_bExpanded = 1;
    }
  } else if (m_bExpanded || bForce) {
    if (!f9) split->ShowPane(other);
    m_bExpanded = 0;
  }
}

// With null the current tab's view is used, and only if its registry row asks for expansion. A
// view that is passed in goes straight to the forced call.
void CIoViewManager::ExpandCurrentIoView(CIoViewBase* pView) {
  if (!pView) {
    pView = GetIoView(GetCurTab());
    const T_IoViewObject* row = pView ? GetIoViewTypeInfo(pView) : nullptr;
    if (!row || row->m_eExpandMode == 0) return;
  }
  ExpandIoView(true, pView, true);
}

// ---- activation ----

void CIoViewManager::OnManagerActivate() {
  if (CIoViewBase* v = GetActiveIoView()) v->OnIoViewActive();
  NotifyMainFrameActive(true);
  // With no DC given the border is drawn straight away, so its colour follows the activation
  // without a repaint.
  DrawBorder(nullptr);
}

void CIoViewManager::OnManagerDeactivate() {
  const int cur = GetCurTab();
  // Only the first view that is visible or belongs to the current tab is told, and the loop then
  // stops.
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (CIoViewBase* v = m_IoViewsPtr[i]; v && ((v->m_hWnd && v->IsWindowVisible()) || i == cur)) {
      v->OnIoViewDeactive();
      break;
    }
  NotifyMainFrameActive(false);
  DrawBorder(nullptr);
}

void CIoViewManager::NotifyMainFrameActive(bool bActive) {
  CViewFrameHost* h = CViewFrameHost::Get();
  if (!h) return;
  if (bActive) {
    CIoViewBase* v = GetActiveIoView();
    // The flag says whether the view still has a live window. With no active view the host gets
    // null and false.
    h->SetActiveManagerView(v, v && v->m_hWnd && ::IsWindow(v->m_hWnd));
  } else {
    h->SetActiveManagerView(nullptr, FALSE);
  }
}

// ---- link group ----

void CIoViewManager::SetGroupId(int iGroupId) {
  if (iGroupId == m_iGroupId) return;
  // Group 0 means unlinked and is not saved, so RelinkGroup can go back to a real group. Going
  // from 3 to 0 and then to 5 leaves 3 as the previous id.
  if (m_iGroupId != 0) m_iPreviousGroupId = m_iGroupId;
  m_iGroupId = iGroupId;
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (m_IoViewsPtr[i]) m_IoViewsPtr[i]->OnGroupIdChanged(iGroupId);
}

void CIoViewManager::UnlinkGroup() {
  // A second call returns here, which keeps the saved id from being overwritten with 0.
  if (m_iGroupId == 0) return;
  m_iPreviousGroupId = m_iGroupId;
  m_iGroupId = 0;
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (m_IoViewsPtr[i]) m_IoViewsPtr[i]->OnGroupIdChanged(0);
}

// Acts only while unlinked, so a group set in the meantime is not replaced by the saved one.
void CIoViewManager::RelinkGroup() {
  if (m_iGroupId != 0) return;
  m_iGroupId = m_iPreviousGroupId;
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (m_IoViewsPtr[i]) m_IoViewsPtr[i]->OnGroupIdChanged(m_iGroupId);
}

void CIoViewManager::ApplyGroup(int iGroupId, bool bFollowMerch) {
  if (!bFollowMerch) {
    SetGroupId(iGroupId);
    return;
  }
  // When following the merch, the manager keeps its own group id. The views with live windows just
  // receive the given group's current merch, and nothing is sent if it has none.
  if (iGroupId == m_iGroupId) return;
  CViewFrameHost* h = CViewFrameHost::Get();
  CMerch* m = h ? h->GetGroupMerch(iGroupId) : nullptr;
  if (!m) return;
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (CIoViewBase* v = m_IoViewsPtr[i]; v && v->m_hWnd && ::IsWindow(v->m_hWnd))
      v->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
}

// ---- keys ----

BOOL CIoViewManager::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_TAB) {
    // The high bit is set while Ctrl is down. Ctrl+Tab is then reported as not handled, whereas
    // plain Tab counts as handled even when there is no tab to switch to.
    if (GetAsyncKeyState(VK_CONTROL) & 0x8000) return 0;
    SwitchTab(-1);
    return 1;
  }
  // Hidden views are asked too, and the first one to return non-zero ends the search.
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (CIoViewBase* v = m_IoViewsPtr[i]; v && v->TestKeyDown(nChar, nRepCnt, nFlags)) return 1;
  return 0;
}

BOOL CIoViewManager::TestChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (CIoViewBase* v = m_IoViewsPtr[i]; v && v->TestChar(nChar, nRepCnt, nFlags)) return 1;
  return 0;
}

BOOL CIoViewManager::TestKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (CIoViewBase* v = m_IoViewsPtr[i]; v && v->TestKeyUp(nChar, nRepCnt, nFlags)) return 1;
  return 0;
}

// ---- language and skin ----

bool CIoViewManager::UiNotifyUpdate() {
  if (m_hWnd) Invalidate();
  return true;
}

void CIoViewManager::SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) {
  // Only a skin change is acted on. Buttons and tab bar take their colours before Invalidate, so
  // the next paint uses the new ones.
  if (eKind != ESFUSkin) return;
  if (HasTopBarButtons()) ApplyTopBarSkin();
  ApplyTabBarSkin();
  if (m_hWnd) Invalidate();
}

void CIoViewManager::ApplyTabBarSkin() {
  // Must come first, because the setters below pass on the members it refreshes.
  LoadColors();
  m_GuiTabWnd.SetTabTextColor(m_clrTabText[0], m_clrTabText[1]);
  m_GuiTabWnd.SetTabBkColor(m_clrTabBk[0], m_clrTabBk[1]);
  m_GuiTabWnd.SetBkGround(0, m_clrBarBk, 0, 0, 1, 0);
  m_GuiTabWnd.SetTabFrameColor(m_clrTabBk[1]);
}

// ---- the command message ----

LRESULT CIoViewManager::OnTabBarCommand(WPARAM wParam, LPARAM) {
  // Negative values are commands and anything else is taken as a view number. The cast through a
  // signed type turns the unsigned wParam back into numbers such as -1.
  const int cmd = static_cast<int>(static_cast<INT_PTR>(wParam));
  const int cur = GetCurTab();
  const int n = GetTabCount();
  switch (cmd) {
    case -5:
      if (CViewFrameHost* h = CViewFrameHost::Get()) h->SetF9MaxView(nullptr);
      break;
    case -3: OpenAddViewMenu(); break;
    case -4: CloseCurrentView(); break;
    case -1:
    case -2:
      if (cur >= 0 && cur < GetIoViewCount() && m_IoViewsPtr[cur] && n > 0) {
        // Both directions wrap: with four tabs, -1 on tab 0 gives 3 and -2 on tab 3 gives 0.
        const int next = cmd == -1 ? (cur == 0 ? n - 1 : cur - 1) : (cur + 1 >= n ? 0 : cur + 1);
        m_GuiTabWnd.SetCurtab(next, false);
      }
      break;
    default:
      for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
        if (CIoViewBase* v = m_IoViewsPtr[i]; v && v->GetViewNumber() == cmd) {
          m_GuiTabWnd.SetCurtab(static_cast<int>(i), false);
          break;
        }
      break;
  }
  return 0;
}

void CIoViewManager::CloseCurrentView() {
  const int c = GetCurTab();
  if (c < 0 || c >= GetIoViewCount() || !m_IoViewsPtr[c]) return;
  CIoViewBase* gone = m_IoViewsPtr[c];
  // The entry is removed before the view is destroyed, so nothing that runs during its destruction
  // can reach it through the array.
  m_IoViewsPtr.RemoveAt(c);
  DestroyView(gone);
  DeleteTab(c);
  // The last remaining view is selected, whichever was closed: closing tab 0 of four leaves three
  // views and selects index 2.
  const int n = GetIoViewCount();
  if (n > 0 && GetTabCount() > 0) {
    // the remaining view is shown (and its pane expanded or given back its
    // neighbour) before the closing flag holds later layout changes back
    m_GuiTabWnd.SetCurtab(n - 1, false);
    // While this is set, ShowCurrentTabView leaves the pane's expansion alone. The timer below
    // clears it after about 10 ms.
    m_bClosing = 1;
    for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
      if (CIoViewBase* v = m_IoViewsPtr[i]; v && v->m_hWnd) {
        CRect rc;
        v->GetClientRect(&rc);
        v->PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
      }
    if (CWnd* p = GetParent()) {
      CRect rc;
      p->GetClientRect(&rc);
      p->PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
    }
    ShowCurrentTabView();
    SetTimer(kClosingTimer, 10, nullptr);
  } else {
    // With nothing left to show, the parent is redrawn at once, the host loses its active view,
    // and the parent becomes the last active one if it is a CView.
    if (CWnd* p = GetParent()) p->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    NotifyMainFrameActive(false);
    if (CViewFrameHost* h = CViewFrameHost::Get()) h->SetLastActiveIoView(DYNAMIC_DOWNCAST(CView, GetParent()));
  }
}

void CIoViewManager::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kClosingTimer) {
    CControlBase::OnTimer(nIDEvent);
    return;
  }
  // Killed on the first tick so that it runs once per close. The forced expansion then makes up
  // for what ShowCurrentTabView skipped meanwhile.
  KillTimer(kClosingTimer);
  m_bClosing = 0;
  ExpandCurrentIoView(nullptr);
}

// Builds the menu from the view type registry, in its order. The choice arrives as a command at
// the MDI frame or, without one, at this window.
void CIoViewManager::OpenAddViewMenu() {
  CViewFrameHost* h = CViewFrameHost::Get();
  // drawn in the skin's menu style: its sub-menus are handed to it as plain
  // handles (a sub-menu with an object of its own would stay plain)
  CNewMenu menu;
  if (!menu.CreatePopupMenu()) return;
  CLanguage& lang = CLanguage::GetInistance();
  const CString sep[3] = {lang.TranslateText(u"IoViewManager_561_0", u"香港证券"),
                          lang.TranslateText(u"IoViewManager_561_1", u"新加坡期货"),
                          lang.TranslateText(u"IoViewManager_561_2", u"全球指数")};
  const T_IoViewObject* report = FindIoViewTypeInfoById(33358);
  for (int i = 0; i < GetIoViewTypeCount(); ++i) {
    const T_IoViewObject* row = GetIoViewTypeInfoAt(i);
    // Compares classes, not ids, so each row with this class gets the block sub-menu in place of a
    // plain item.
    if (report && row->m_pRuntimeClass == report->m_pRuntimeClass) {
      const HMENU sub = ::CreatePopupMenu();
      CStringArray names;
      CArray<int> ids;
      if (h) h->GetBlockMenuInfos(names, ids);
      HMENU group = nullptr;
      for (INT_PTR k = 0; k < names.GetSize() && k < ids.GetSize(); ++k) {
        const CString name = lang.ConvertTS(names[k]);
        // An id of 0 opens a new group for the entries after it: ids 0, 11, 12, 0, 21 put 11 and
        // 12 in one sub-menu and 21 in the next.
        if (ids[k] == 0) {
          group = ::CreatePopupMenu();
          ::AppendMenuW(sub, MF_POPUP, reinterpret_cast<UINT_PTR>(group), name.GetString());
        }
        if (name == sep[0] || name == sep[1] || name == sep[2])
          ::AppendMenuW(sub, MF_SEPARATOR, 0, static_cast<LPCWSTR>(nullptr));
        if (group) ::AppendMenuW(group, MF_STRING, static_cast<UINT_PTR>(ids[k]), name.GetString());
      }
      menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub), row->m_StrMenuText.GetString());
      continue;
    }
    menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(row->m_nID), row->m_StrMenuText.GetString());
  }
  CPoint pt;
  ::GetCursorPos(&pt);
  CWnd* target = h ? h->GetMDIFrame() : nullptr;
  menu.TrackPopupMenu(TPM_VERTICAL, pt.x, pt.y, target ? target : this);
  // the sub-menus belong to the menu and go with it
  menu.DestroyMenu();
}

// ---- painting ----

BOOL CIoViewManager::OnEraseBkgnd(CDC*) { return TRUE; }

void CIoViewManager::OnPaint() {
  CPaintDC dc(this);
  CRect C;
  GetClientRect(&C);
  CFaceScheme* s = CFaceScheme::Instance();
  const COLORREF back = s ? s->GetSysColor(ESCBackground) : RGB(0, 0, 0);
  // The erase handler reports success without drawing, so the background has to be filled here
  // before anything else is drawn.
  dc.FillSolidRect(&C, back);
  CRect r = C;
  r.DeflateRect(1, 1);
  CRect tab;
  if (m_GuiTabWnd.m_hWnd) m_GuiTabWnd.GetClientRect(&tab);
  const int w = tab.Width(), h = tab.Height();
  if (m_iTabPosition == 3 || m_iTabPosition == 4) {
    if (m_bFixTabWidth)
      dc.FillSolidRect(&C, back);
    else if (m_iTabPosition == 3)
      dc.FillSolidRect(0, h, w, 1, m_clrFrame);
    else
      dc.FillSolidRect(0, C.bottom - h - 1, w, 1, m_clrFrame);
    // Falls in the gap that RecalcLayout leaves: with a height of 300 and a tab height of 24 this
    // is row 26 for a top bar and row 274 for a bottom one.
    const int y = m_iTabPosition == 3 ? r.top + m_iTabHeight + 1 : r.bottom - m_iTabHeight - 1;
    dc.MoveTo(r.left, y);
    dc.LineTo(r.right, y);
  }
  if (HasTopBarButtons()) {
    DrawTopBarButtons(&dc);
    dc.FillSolidRect(m_RectTopBar.left, m_RectTopBar.bottom, m_RectTopBar.Width(), 1, m_clrFrame);
  }
  DrawBorder(&dc);
}

// A null pDC means the call comes from outside painting, and a client DC is used. The other colour
// applies only on an active system page whose active pane is this manager's parent.
void CIoViewManager::DrawBorder(CDC* pDC) {
  if (!m_hWnd) return;
  COLORREF clr = m_clrFrame;
  CViewFrameHost* h = CViewFrameHost::Get();
  CMPIChildFrame* f = GetChildFrame();
  if (h && f && h->IsActivePageSystemPage() && f->GetActiveQintorView() == GetParent()) {
    unsigned long c = 0;
    if (CSkinManager::Ins().GetOneColor(43, c)) clr = c;
  }
  CDC* dc = pDC;
  CClientDC own(this);
  if (!dc) dc = &own;
  CRect rc;
  GetClientRect(&rc);
  rc.DeflateRect(1, 1);
  CPen pen(PS_SOLID, 1, clr);
  CPen* old = dc->SelectObject(&pen);
  // The null brush keeps Rectangle from filling over the content. The old objects go back before
  // the pen leaves scope, since a GDI object must not be deleted while selected.
  CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
  dc->Rectangle(&rc);
  dc->SelectObject(oldBrush);
  dc->SelectObject(old);
}
