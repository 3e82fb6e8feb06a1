// The active view, F9, creating and finding views.
#include <algorithm>
#include <set>

#include "AbsCenterManager.h"
#include "BiSplitterWnd.h"
#include "FaceScheme.h"
#include "IoViewBase.h"
#include "IoViewManager.h"
#include "IoViewObject.h"
#include "IoViewTypes.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "Merch.h"
#include "PinYin.h"
#include "PluginFuncRight.h"
#include "QintorView.h"
#include "ReportBlockDesc.h"
#include "TabSplitWnd.h"
#include "ViewKinds.h"
#include "WrapView.h"

namespace {
bool IsLive(const CWnd* w) { return w && w->m_hWnd && ::IsWindow(w->m_hWnd); }

#define As(T, w) (static_cast<T*>(KindOf((w), RUNTIME_CLASS(T))))
CWnd* KindOf(CWnd* w, CRuntimeClass* c) { return w && w->IsKindOf(c) ? w : nullptr; }

CWnd* ParentOf(CWnd* w) { return w && w->m_hWnd ? CWnd::FromHandlePermanent(::GetParent(w->m_hWnd)) : nullptr; }

CWnd* AncestorOfClass(CWnd* w, CRuntimeClass* c) {
  for (CWnd* p = ParentOf(w); p; p = ParentOf(p))
    if (p->IsKindOf(c)) return p;
  return nullptr;
}
#define AncestorOf(T, w) (static_cast<T*>(AncestorOfClass((w), RUNTIME_CLASS(T))))

// The registry row's class of a view: the view is of the command's type.
bool MatchesType(CIoViewBase* v, const T_IoViewObject* row, bool bByClass) {
  if (!v || !row || !row->m_pRuntimeClass) return false;
  if (bByClass) return v->IsKindOf(row->m_pRuntimeClass) != FALSE;
  const T_IoViewObject* own = CMainFrame::FindTypeOfView(v);
  return own && own->m_nID == row->m_nID;
}
}  // namespace

// ---- registry rows ----

const T_IoViewObject* CMainFrame::FindTypeById(int iCommandId) {
  // 33388, 33389, 33390 stand for the K-line, trend and tick rows
  if (iCommandId == 33388) iCommandId = 33352;
  if (iCommandId == 33389) iCommandId = 33351;
  if (iCommandId == 33390) iCommandId = 33353;
  // the table the application installed in the face scheme, by XML name
  const CString xml = GetIoViewXmlTypeNameById(iCommandId);
  if (xml.IsEmpty()) return nullptr;
  if (const T_IoViewObject* row = CFaceScheme::FindIoViewObjectByXmlName(xml)) return row;
  return FindIoViewTypeInfoById(iCommandId);
}

const T_IoViewObject* CMainFrame::FindTypeOfView(const CObject* pView) {
  if (!pView) return nullptr;
  for (CRuntimeClass* c = pView->GetRuntimeClass(); c; c = c->m_pBaseClass)
    if (const T_IoViewObject* row = CFaceScheme::FindIoViewObjectByRuntimeClass(c)) return row;
  return nullptr;
}

// ---- the active view ----

namespace {
// Windows without an object of their own (the MDI client) are walked through.
CQintorView* FindQintorViewIn(HWND h, CWnd* pObject, CWnd* pTarget) {
  if (pObject)
    if (auto* q = As(CQintorView, pObject)) return (!pTarget || pTarget == pObject) ? q : nullptr;
  if (!h) return nullptr;
  for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
    if (CQintorView* q = FindQintorViewIn(c, CWnd::FromHandlePermanent(c), pTarget)) return q;
  return nullptr;
}
}  // namespace

CQintorView* CMainFrame::FindQintorView(CWnd* pRoot, CWnd* pTarget) {
  if (!pRoot) return nullptr;
  return FindQintorViewIn(pRoot->m_hWnd, pRoot, pTarget);
}

CView* CMainFrame::GetActiveQintorView() {
  if (!m_hWnd) return nullptr;
  CFrameWnd* frame = GetActiveFrame();
  if (!frame || frame == this) return nullptr;
  CView* view = frame->GetActiveView();
  if (!view) return nullptr;
  if (As(CQintorView, view)) return FindQintorView(this, view);
  if (As(CWrapView, view)) {
    if (auto* q = AncestorOf(CQintorView, view)) return q;
    return view;
  }
  return view;
}

CIoViewBase* CMainFrame::GetActiveIoView() {
  CView* view = GetActiveQintorView();
  if (auto* q = As(CQintorView, view)) return q->GetManager().GetActiveIoView();
  if (auto* w = As(CWrapView, view)) return As(CIoViewBase, w->GetHostedWnd());
  return nullptr;
}

BOOL CMainFrame::SetF9MaxView(CWnd* pView) {
  CWnd* start = pView ? pView : GetActiveQintorView();
  auto* q = As(CQintorView, start);
  if (!start || (q && !q->CanF9())) return FALSE;
  auto* frame = As(CMPIChildFrame, start->GetParentFrame());
  const bool restoring = frame && frame->IsF9Max();
  if (restoring)
    if (CQintorView* max = frame->GetF9MaxView()) start = max;
  bool set = false;
  CWnd* below = start;
  for (CWnd* p = ParentOf(start); p; p = ParentOf(p)) {
    if (As(CTabSplitWnd, p) || As(CMPIChildFrame, p)) break;
    if (auto* s = As(CBiSplitterWnd, p)) {
      s->SetRadio(s->GetF9Ratio(below), TRUE);
      set = true;
    }
    below = p;
  }
  if (frame && set) frame->SetF9MaxState(restoring ? FALSE : TRUE);
  if (restoring && frame) {
    if (auto* sq = As(CQintorView, start)) sq->GetManager().ShowCurrentTabView();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
  return set ? TRUE : FALSE;
}

BOOL CMainFrame::SetF9MaxView(CQintorView* pView) { return SetF9MaxView(static_cast<CWnd*>(pView)); }

BOOL CMainFrame::SetF9MaxViewOfFrame(CMPIChildFrame* pFrame) {
  if (!pFrame) pFrame = GetActiveChildFrame();
  if (!pFrame) return FALSE;
  CView* v = pFrame->GetActiveQintorView();
  return v ? SetF9MaxView(v) : FALSE;
}

BOOL CMainFrame::IsF9Maximized(CWnd* pView) {
  CWnd* v = pView ? pView : GetActiveQintorView();
  if (!v) return FALSE;
  auto* frame = As(CMPIChildFrame, v->GetParentFrame());
  return frame && frame->IsF9Max();
}

// ---- creating views ----

CIoViewBase* CMainFrame::CreateIoView(int iCommandId, bool bActivate, CIoViewManager* pManager) {
  const T_IoViewObject* row = FindTypeById(iCommandId);
  if (row) {
    CString initials = ConvertHZToPY(row->m_StrSimpName);
    if (!HasFuncRight(initials, true)) return nullptr;
  }
  if (m_hWndMDIClient && !::GetWindow(m_hWndMDIClient, GW_CHILD)) OnWindowNew();
  if (!row || row->m_StrXmlName.IsEmpty() || !row->m_pRuntimeClass) return nullptr;
  CIoViewManager* manager = pManager;
  if (!manager)
    if (CIoViewBase* active = GetActiveIoView()) manager = AncestorOf(CIoViewManager, active);
  if (!manager)
    if (auto* q = As(CQintorView, GetLastActiveIoView())) manager = &q->GetManager();
  if (!manager)
    if (CQintorView* q = FindQintorView(this, nullptr)) manager = &q->GetManager();
  if (!manager || !IsLive(manager)) return nullptr;

  CIoViewBase* view = nullptr;
  for (int i = 0; i < manager->GetViewCount(); ++i)
    if (CIoViewBase* v = manager->GetView(i); v && v->IsKindOf(row->m_pRuntimeClass)) {
      manager->SetCurTab(i);
      manager->ShowCurrentTabView();
      view = v;
      break;
    }
  if (!view) {
    CObject* obj = row->m_pRuntimeClass->CreateObject();
    view = obj ? DYNAMIC_DOWNCAST(CIoViewBase, obj) : nullptr;
    if (!view) {
      delete obj;
      return nullptr;
    }
    view->SetCenterManager(GetCenterManager());
    view->SetOwnerManager(manager);
    const CRect empty(0, 0, 0, 0);
    if (!view->Create(0x50000100, manager, &empty, CIoViewManager::kViewId)) {
      delete view;
      return nullptr;
    }
    view->LoadFaceFromScheme(view);
    view->m_StrTabShowName = row->m_StrSimpName;
    view->m_StrTabShowTradName = row->m_StrTradName;
    manager->AddView(view);
    CRect rc;
    manager->GetClientRect(&rc);
    view->MoveWindow(&rc);
    view->UpdateFrameTitle();
    CMerch* merch = nullptr;
    if (GetGroupFirstMerch(view->GetGroupId(), &merch) && merch)
      view->OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrMerchCode, merch);
    if (bActivate) {
      const int index = manager->FindView(view);
      manager->SetCurTab(index >= 0 ? index : 0);
      manager->ShowCurrentTabView();
      CWnd* up = ParentOf(ParentOf(ParentOf(view)));
      if (auto* f = As(CMPIChildFrame, up))
        f->RecalcLayout(TRUE);
      else if (auto* s = As(CBiSplitterWnd, up))
        s->RecalcLayout();
      else if (auto* t = As(CTabSplitWnd, up))
        t->RecalcLayout();
      if (up) up->Invalidate();
      if (CQintorView* q = view->GetParentQintorView())
        q->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      for (int i = 0; i < manager->GetViewCount(); ++i) {
        CIoViewBase* v = manager->GetView(i);
        if (!IsLive(v)) continue;
        CRect c;
        v->GetClientRect(&c);
        v->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.Width(), c.Height()));
        v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      }
    }
  }
  m_hLastActiveIoView = nullptr;
  view->OnVDataForceUpdate();
  return view;
}

// ---- finding views ----

CIoViewBase* CMainFrame::FindNearestIoView(int iCommandId, CIoViewBase* pBase, bool bSameGroup, bool bVisibleOnly,
                                           bool bSameFrame, bool bOtherManager, bool bByClass) {
  const T_IoViewObject* row = FindTypeById(iCommandId);
  if (!GetCenterManager() || !row || !row->m_pRuntimeClass) return nullptr;
  if (pBase && !IsLive(pBase)) pBase = nullptr;
  auto baseMatches = [&](CIoViewBase* v) {
    return bByClass ? v->IsKindOf(row->m_pRuntimeClass) != FALSE : v->GetRuntimeClass() == row->m_pRuntimeClass;
  };
  CFrameWnd* baseFrame = nullptr;
  int baseGroup = 0;
  if (pBase) {
    baseGroup = pBase->GetGroupId();
    if (bSameGroup && (baseGroup < 1 || baseGroup > 16)) return baseMatches(pBase) ? pBase : nullptr;
    baseFrame = pBase->GetParentFrame();
  } else if (bSameFrame || bSameGroup || bOtherManager) {
    return nullptr;
  }

  std::vector<CIoViewBase*> order;
  std::set<CIoViewBase*> seen;
  auto push = [&](CIoViewBase* v) {
    if (v && seen.insert(v).second) order.push_back(v);
  };
  auto pushManager = [&](CIoViewManager* m) {
    if (!m) return;
    for (int i = 0; i < m->GetViewCount(); ++i) push(m->GetView(i));
  };
  CIoViewManager* baseManager = pBase ? pBase->GetOwnerManager() : nullptr;
  if (pBase) {
    push(pBase);
    pushManager(baseManager);
  }
  CIoViewBase* active = GetActiveIoView();
  if (active && active->GetOwnerManager()) {
    const int g = active->GetGroupId();
    if (g >= 0 && g <= 16) {
      push(active);
      CIoViewManager* am = active->GetOwnerManager();
      if (!pBase || (am != baseManager && active->GetParentFrame() == baseFrame)) pushManager(am);
    }
  }
  // the rest of the registry, by view identity (no meaning in that order)
  std::set<CIoViewBase*> rest;
  for (int i = 0; i < m_ioViews.GetSize(); ++i)
    if (IsLive(m_ioViews[i]) && !seen.count(m_ioViews[i])) rest.insert(m_ioViews[i]);
  auto pushRest = [&](auto pred) {
    for (bool visible : {true, false})
      for (CIoViewBase* v : rest)
        if (!seen.count(v) && pred(v) && (v->IsWindowVisible() != FALSE) == visible) push(v);
  };
  if (pBase) {
    pushRest([&](CIoViewBase* v) { return v->GetGroupId() == baseGroup && v->GetParentFrame() == baseFrame; });
    pushRest([&](CIoViewBase* v) { return v->GetParentFrame() == baseFrame; });
  }
  pushRest([](CIoViewBase*) { return true; });

  for (CIoViewBase* v : order) {
    if (!IsLive(v) || !MatchesType(v, row, bByClass)) continue;
    if (bSameGroup && pBase && v->GetGroupId() != baseGroup) continue;
    if (bVisibleOnly && !v->IsWindowVisible()) continue;
    if (bSameFrame && pBase && v->GetParentFrame() != baseFrame) continue;
    if (bOtherManager && pBase && v->GetOwnerManager() == baseManager) continue;
    return v;
  }
  return nullptr;
}

CIoViewBase* CMainFrame::FindOrCreateIoView(int iCommandId, bool bCreate, bool bSameGroup, bool bVisibleOnly,
                                            bool bSameFrame, bool bOtherManager, bool bByClass) {
  CIoViewBase* found = nullptr;
  if (CIoViewBase* active = GetActiveIoView())
    found = FindNearestIoView(iCommandId, active, bSameGroup, bVisibleOnly, bSameFrame, bOtherManager, bByClass);
  if (!found && bCreate) found = CreateIoView(iCommandId, true, nullptr);
  return found;
}

CIoViewBase* CMainFrame::FindIoViewByCmd(int iCommandId, CMPIChildFrame* pFrame, bool bVisibleOnly, bool bByClass,
                                         int iGroupId) {
  const T_IoViewObject* row = FindTypeById(iCommandId);
  if (!GetCenterManager() || !row || !row->m_pRuntimeClass) return nullptr;
  if (!pFrame) pFrame = GetActiveChildFrame();
  if (!pFrame) return nullptr;
  std::vector<CIoViewBase*> order;
  auto* q = As(CQintorView, pFrame->GetActiveQintorView());
  if (q)
    if (CIoViewBase* a = q->GetManager().GetActiveIoView()) order.push_back(a);
  std::vector<CIoViewBase*> inFrame;
  for (int i = 0; i < m_ioViews.GetSize(); ++i)
    if (IsLive(m_ioViews[i]) && m_ioViews[i]->GetParentFrame() == pFrame) inFrame.push_back(m_ioViews[i]);
  if (iGroupId >= 0)
    for (CIoViewBase* v : inFrame)
      if (v->GetGroupId() == iGroupId) order.push_back(v);
  for (bool visible : {true, false})
    for (CIoViewBase* v : inFrame)
      if ((v->IsWindowVisible() != FALSE) == visible) order.push_back(v);
  for (CIoViewBase* v : order) {
    if (bVisibleOnly && !v->IsWindowVisible()) continue;
    const bool ok =
        bByClass ? v->IsKindOf(row->m_pRuntimeClass) != FALSE : v->GetRuntimeClass() == row->m_pRuntimeClass;
    if (ok) return v;
  }
  return nullptr;
}

CIoViewBase* CMainFrame::FindGroupIoViewByCmd(int iCommandId, int iGroupId) {
  const T_IoViewObject* row = FindTypeById(iCommandId);
  CMPIChildFrame* frame = GetActiveChildFrame();
  if (!GetCenterManager() || !row || !row->m_pRuntimeClass || !frame) return nullptr;
  auto* q = As(CQintorView, frame->GetActiveQintorView());
  CIoViewBase* active = q ? q->GetManager().GetActiveIoView() : nullptr;
  if (active) {
    CIoViewManager* m = active->GetOwnerManager();
    for (int i = 0; m && i < m->GetViewCount(); ++i) {
      const T_IoViewObject* own = FindTypeOfView(m->GetView(i));
      if (own && own->m_nID == row->m_nID) return m->GetView(i);
    }
  }
  std::vector<CIoViewBase*> order;
  if (active) order.push_back(active);
  if (iGroupId >= 0)
    for (bool visible : {false, true})
      for (int i = 0; i < m_ioViews.GetSize(); ++i) {
        CIoViewBase* v = m_ioViews[i];
        if (IsLive(v) && v->GetParentFrame() == frame && v->GetGroupId() == iGroupId &&
            (v->IsWindowVisible() != FALSE) == visible)
          order.push_back(v);
      }
  for (CIoViewBase* v : order)
    if (v->IsKindOf(row->m_pRuntimeClass)) return v;
  return nullptr;
}

bool CMainFrame::FindIoViewsByCmd(CArray<CIoViewBase*>& aOut, int iCommandId, CMPIChildFrame* pFrame, bool bVisibleOnly,
                                  int iGroupId) {
  if (!GetCenterManager()) return false;
  if (!pFrame) {
    pFrame = GetActiveChildFrame();
    if (!pFrame || !As(CQintorView, pFrame->GetActiveQintorView())) return false;
  }
  aOut.RemoveAll();
  const T_IoViewObject* row = FindTypeById(iCommandId);
  if (!row || !row->m_pRuntimeClass) return false;
  for (int i = 0; i < m_ioViews.GetSize(); ++i) {
    CIoViewBase* v = m_ioViews[i];
    if (!IsLive(v) || v->GetParentFrame() != pFrame) continue;
    if (bVisibleOnly && !v->IsWindowVisible()) continue;
    if (!v->IsKindOf(row->m_pRuntimeClass)) continue;
    if (iGroupId >= 1 && v->GetGroupId() != iGroupId) continue;
    aOut.Add(v);
  }
  return true;
}

namespace {
// The first view of a kind in the registry (walked as asked), preferring the
// one on the current page of a tab-split page.
CIoViewBase* FindOfKind(const CArray<CIoViewBase*>& views, CMPIChildFrame* frame, bool activeOnly, bool backwards,
                        const char* kind, bool skipLocked, bool skipUserBlockReports = false) {
  std::vector<CIoViewBase*> considered;
  const INT_PTR n = views.GetSize();
  for (INT_PTR k = 0; k < n; ++k) {
    CIoViewBase* v = views[backwards ? n - 1 - k : k];
    if (!IsLive(v) || !IsKindOfName(v, kind)) continue;
    // a report locked in its saved element is not reused (the reports' port knows its lock)
    if (skipLocked && CReportPort::Get() && CReportPort::Get()->IsLocked(v)) continue;
    if (skipUserBlockReports && CReportPort::Get() && CReportPort::Get()->ShowsUserBlocks(v)) continue;
    if (activeOnly && v->GetParentFrame() != frame) continue;
    considered.push_back(v);
  }
  if (considered.empty()) return nullptr;
  CWnd* first = frame && frame->m_hWnd ? CWnd::FromHandlePermanent(::GetWindow(frame->m_hWnd, GW_CHILD)) : nullptr;
  if (auto* tabs = As(CTabSplitWnd, first))
    for (CIoViewBase* v : considered)
      if (tabs->GetPage() + 1 == tabs->GetIoViewPage(v)) return v;
  return considered.front();
}
}  // namespace

CIoViewBase* CMainFrame::FindReportView(bool bActiveFrameOnly, bool bForUserBlock) {
  CMPIChildFrame* frame = GetActiveChildFrame();
  if (!GetCenterManager() || !frame) return nullptr;
  return FindOfKind(m_ioViews, frame, bActiveFrameOnly, true, "CIoViewReport", true, !bForUserBlock);
}

CIoViewBase* CMainFrame::FindNewsView(bool bActiveFrameOnly) {
  CMPIChildFrame* frame = GetActiveChildFrame();
  if (!GetCenterManager() || !frame) return nullptr;
  return FindOfKind(m_ioViews, frame, bActiveFrameOnly, false, "CIoViewNews", false);
}

CIoViewBase* CMainFrame::FindDuoGuTongLieView(bool bActiveFrameOnly) {
  CMPIChildFrame* frame = GetActiveChildFrame();
  if (!GetCenterManager() || !frame) return nullptr;
  return FindOfKind(m_ioViews, frame, bActiveFrameOnly, false, "CIoViewDuoGuTongLie", false);
}

bool CMainFrame::IsActivePage(const CString& StrPageName) {
  CMPIChildFrame* frame = GetActiveChildFrame();
  return frame && frame->GetPgfName().CompareNoCase(StrPageName) == 0;
}

void CMainFrame::OnViewCommand(UINT nCommandId) {
  CMPIChildFrame* frame = GetActiveChildFrame();
  if (frame && frame->IsLockSplit()) {
    OpenIoViewByCmd(static_cast<int>(nCommandId));
    return;
  }
  if (nCommandId == 33371 && !CPluginFuncRight::Instance().IsUserHasRight(11, 1)) return;
  if (nCommandId == 33376) {
    ShowPhaseSort(nullptr);
    return;
  }
  if (nCommandId == 33375 && PlaceChipsBesideKLine()) return;
  CIoViewBase* view = CreateIoView(static_cast<int>(nCommandId), true, nullptr);
  if (view && nCommandId == 33375) PlaceKLinePartner(view);
  // the market profile shows Hong Kong merchs only: beside any other it opens on the share its window opens on
  if (view && nCommandId == 33384 && !view->GetIoViewMerch() && GetCenterManager()) {
    CMerch* merch = nullptr;
    if (GetCenterManager()->GetMerchManager().FindMerch(u"00001", 2002, merch) && merch) {
      view->OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrMerchCode, merch);
      view->OnVDataForceUpdate();
    }
  }
}

bool CMainFrame::PlaceChipsBesideKLine() {
  // a K-line tab of the active pane stays shown: the chips go into a pane split off on its right
  CIoViewBase* active = GetActiveIoView();
  CIoViewManager* manager = active ? AncestorOf(CIoViewManager, active) : nullptr;
  CQintorView* pane = active ? active->GetParentQintorView() : nullptr;
  CMPIChildFrame* page = active ? active->GetParentChildFrame() : nullptr;
  if (!manager || !pane || !page || page->IsLockSplit()) return false;
  int kline = -1;
  for (int i = 0; i < manager->GetViewCount() && kline < 0; ++i)
    if (CIoViewBase* v = manager->GetView(i); v && IsKindOfName(v, "CIoViewKLine")) kline = i;
  if (kline < 0) return false;
  // chips already beside it are brought forward, not doubled
  if (CIoViewBase* chips = FindIoViewByCmd(33375, page, false, false, -1);
      chips && chips->GetGroupId() == manager->GetGroupId()) {
    if (CIoViewManager* m = chips->GetOwnerManager()) {
      m->SetCurTab(m->FindView(chips));
      m->ShowCurrentTabView();
    }
    chips->ActivateIoView(CString());
    return true;
  }
  CArray<CQintorView*> panes;
  GetQintorViews(panes);
  std::set<CQintorView*> before(panes.GetData(), panes.GetData() + panes.GetSize());
  if (!pane->SplitView(2, 0.7)) return false;
  manager->SetCurTab(kline);
  manager->ShowCurrentTabView();
  GetQintorViews(panes);
  for (INT_PTR i = 0; i < panes.GetSize(); ++i)
    if (CQintorView* fresh = panes[i]; !before.count(fresh) && fresh->GetChildFrame() == page && fresh->IsEmpty()) {
      fresh->GetManager().SetGroupId(manager->GetGroupId());
      CIoViewBase* chips = CreateIoView(33375, true, &fresh->GetManager());
      if (chips) chips->ActivateIoView(CString());
      return chips != nullptr;
    }
  return false;
}

void CMainFrame::PlaceKLinePartner(CIoViewBase* pView) {
  // the chip distribution reads the K-line of its group: a page without one gets one on its left
  CMPIChildFrame* page = pView ? pView->GetParentChildFrame() : nullptr;
  CQintorView* pane = pView ? pView->GetParentQintorView() : nullptr;
  if (!page || !pane || page->IsLockSplit()) return;
  if (CIoViewBase* k = FindIoViewByCmd(33352, page, false, false, -1); k && k->GetGroupId() == pView->GetGroupId()) return;
  CArray<CQintorView*> panes;
  GetQintorViews(panes);
  std::set<CQintorView*> before(panes.GetData(), panes.GetData() + panes.GetSize());
  if (!pane->SplitView(1, 0.6)) return;
  GetQintorViews(panes);
  for (INT_PTR i = 0; i < panes.GetSize(); ++i)
    if (CQintorView* fresh = panes[i]; !before.count(fresh) && fresh->GetChildFrame() == page && fresh->IsEmpty()) {
      fresh->GetManager().SetGroupId(pView->GetGroupId());
      CreateIoView(33352, false, &fresh->GetManager());
      break;
    }
  pView->ActivateIoView(CString());
}

// ---- the remembered page views ----

void CMainFrame::SetPendingActiveView(CQintorView* pView) { m_pPendingActiveView = pView; }

void CMainFrame::SetLastActiveIoView(CView* pPageView) {
  m_hLastActiveIoView = pPageView && IsLive(pPageView) && As(CQintorView, pPageView) ? pPageView->m_hWnd : nullptr;
}

CView* CMainFrame::GetLastActiveIoView() {
  if (!m_hLastActiveIoView) return nullptr;
  if (!::IsWindow(m_hLastActiveIoView)) {
    m_hLastActiveIoView = nullptr;
    return nullptr;
  }
  return As(CView, CWnd::FromHandlePermanent(m_hLastActiveIoView));
}
