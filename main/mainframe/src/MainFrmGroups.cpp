// The registry of live views, link groups and merch change, the recent
// merchs and the usage record.
#include <algorithm>
#include <set>

#include "AbsCenterManager.h"
#include "IoViewBase.h"
#include "IoViewManager.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "WebHooks.h"
#include "SelectionHooks.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "QintorView.h"
#include "SysConfig.h"
#include "ViewKinds.h"
#include "LiveWnd.h"

namespace {
// Groups 1 to 16 link views. Any other number, such as the 0 GetFreeGroupId returns when none is
// left, means the view stands alone.
bool InLinkGroup(int g) { return g >= 1 && g <= 16; }
}  // namespace

// ---- registry ----

void CMainFrame::AddIoView(CIoViewBase* pView) {
  if (!pView) return;
  // A view is registered once. A second entry would make the loops below hand it the same merch or
  // refresh twice.
  for (int i = 0; i < m_ioViews.GetSize(); ++i)
    if (m_ioViews[i] == pView) return;
  m_ioViews.Add(pView);
}

void CMainFrame::RemoveIoView(CIoViewBase* pView) {
  // Walking backwards keeps the indexes still to be visited valid after RemoveAt.
  for (INT_PTR i = m_ioViews.GetSize() - 1; i >= 0; --i)
    if (m_ioViews[i] == pView) m_ioViews.RemoveAt(i);
  // The key spirit's target must not outlive its view, so it is cleared with the registration. The
  // pointer is compared and not followed.
  if (m_pKeySpiritTarget == reinterpret_cast<CWnd*>(pView)) SetKeySpiritTarget(static_cast<CWnd*>(nullptr), 6);
}

void CMainFrame::AddQintorView(CQintorView* pView) {
  if (pView) m_qintorViews.Add(pView);
}

void CMainFrame::RemoveQintorView(CQintorView* pView) {
  for (INT_PTR i = m_qintorViews.GetSize() - 1; i >= 0; --i)
    if (m_qintorViews[i] == pView) m_qintorViews.RemoveAt(i);
}

void CMainFrame::GetQintorViews(CArray<CQintorView*>& aViews) {
  aViews.RemoveAll();
  for (int i = 0; i < m_qintorViews.GetSize(); ++i) aViews.Add(m_qintorViews[i]);
}

// ---- merch change ----

bool CMainFrame::IsLinked(CIoViewBase* pView, CIoViewBase* pSource) {
  return pView && pSource && pView->IsBoundTo(pSource);
}

// The data goes first and the refresh second, so that views redraw with the new merch. The hook
// runs last. With a null view or merch the first two steps do nothing, but the hook is still
// called.
void CMainFrame::OnViewMerchChanged(CIoViewBase* pView, CMerch* pMerch, CIoViewBase* pExcluded) {
  ChangeGroupMerchOf(pView, pMerch);
  NotifyViewMerchChangedOf(pView, pMerch, pExcluded);
  if (auto changed = GetWebHooks().pfnViewMerchChanged) changed(pView, pMerch);
}

// The return value tells whether an active view had its title updated, not whether the merch
// changed: with no active view it is 0 although the group has taken the merch.
int CMainFrame::ChangeGroupMerchOf(CIoViewBase* pView, CMerch* pMerch) {
  if (!pView || !pMerch) return 0;
  RecordUserAction(pMerch->m_StrMerchName + u"-" + pMerch->m_StrMerchCode, 2);
  const int g = pView->GetGroupId();
  if (!InLinkGroup(g)) {
    pView->OnVDataMerchChanged(pMerch->m_iMarketId, pMerch->m_StrMerchCode, pMerch);
  } else {
    CIoViewBase::NoteGroupMerchChanged(g);
    // a copy: a view may leave the registry while it takes the merch
    CArray<CIoViewBase*> views;
    views.Copy(m_ioViews);
    for (int i = 0; i < views.GetSize(); ++i) {
      CIoViewBase* v = views[i];
      // Sharing the group number is not enough here; the view must also be bound to the one that
      // started the change. SetGroupMerch has no such source and goes by the number alone.
      if (v->GetGroupId() == g && IsLinked(v, pView))
        v->OnVDataMerchChanged(pMerch->m_iMarketId, pMerch->m_StrMerchCode, pMerch);
    }
  }
  AddRecentMerch(pMerch);
  CIoViewBase::PushMerchHistory(pMerch);
  CIoViewBase* active = GetActiveIoView();
  if (!active) return 0;
  active->UpdateFrameTitle();
  return 1;
}

// A view in a group refreshes the whole group, apart from pExcluded. One that stands alone is
// refreshed itself, and pExcluded plays no part.
void CMainFrame::NotifyViewMerchChangedOf(CIoViewBase* pView, CMerch* pMerch, CIoViewBase* pExcluded) {
  if (!pView || !pMerch) return;
  const int g = pView->GetGroupId();
  if (InLinkGroup(g)) {
    NotifyGroupMerchChanged(g, pMerch, pExcluded);
    return;
  }
  pView->RefreshOrMarkPending();
}

void CMainFrame::OnGroupMerchChanged(int iGroupId, CMerch* pMerch, CIoViewBase* pExcluded) {
  // 0 is accepted here: SetGroupMerch then reaches the views numbered 0, while
  // NotifyGroupMerchChanged returns without refreshing them.
  if (iGroupId < 0 || iGroupId > 16) return;
  SetGroupMerch(iGroupId, pMerch);
  NotifyGroupMerchChanged(iGroupId, pMerch, pExcluded);
}

void CMainFrame::SetGroupMerch(int iGroupId, CMerch* pMerch) {
  if (!pMerch) return;
  CArray<CIoViewBase*> views;
  views.Copy(m_ioViews);
  for (int i = 0; i < views.GetSize(); ++i)
    if (views[i]->GetGroupId() == iGroupId)
      views[i]->OnVDataMerchChanged(pMerch->m_iMarketId, pMerch->m_StrMerchCode, pMerch);
  AddRecentMerch(pMerch);
  if (CIoViewBase* active = GetActiveIoView()) active->UpdateFrameTitle();
}

void CMainFrame::NotifyGroupMerchChanged(int iGroupId, CMerch* pMerch, CIoViewBase* pExcluded) {
  if (!InLinkGroup(iGroupId)) return;
  CArray<CIoViewBase*> views;
  views.Copy(m_ioViews);
  for (int i = 0; i < views.GetSize(); ++i) {
    CIoViewBase* v = views[i];
    if (v != pExcluded && v->GetGroupId() == iGroupId && v->IsShowing()) v->RefreshOrMarkPending();
  }
}

// The first pass skips views that handle navigation keys and those without a merch. If it finds
// none, the first view of the group decides, whatever its kind, so the result can still be null.
CMerch* CMainFrame::GetGroupMerch(int iGroupId) {
  if (!InLinkGroup(iGroupId)) return nullptr;
  for (int i = 0; i < m_ioViews.GetSize(); ++i) {
    CIoViewBase* v = m_ioViews[i];
    if (v->HandlesNavigationKeys() || v->GetGroupId() != iGroupId) continue;
    if (CMerch* m = v->GetIoViewMerch()) return m;
  }
  for (int i = 0; i < m_ioViews.GetSize(); ++i)
    if (m_ioViews[i]->GetGroupId() == iGroupId) return m_ioViews[i]->GetIoViewMerch();
  return nullptr;
}

void CMainFrame::GetGroupIoViews(CArray<CIoViewBase*>& aOut, CMPIChildFrame* pFrame, int iGroupId) {
  aOut.RemoveAll();
  if (!pFrame) pFrame = GetActiveChildFrame();
  if (!pFrame || !GetCenterManager()) return;
  // The sets are ordered by pointer, so within one kind the order does not follow registration.
  std::set<CIoViewBase*> trends, klines;
  for (int i = 0; i < m_ioViews.GetSize(); ++i) {
    CIoViewBase* v = m_ioViews[i];
    if (!IsLive(v) || v->GetParentChildFrame() != pFrame) continue;
    if (IsTrendView(v))
      trends.insert(v);
    else if (IsKLineView(v))
      klines.insert(v);
  }
  // -1 asks for no group and leaves the list empty, which is what FindGroupIoView passes for a
  // null view.
  if (iGroupId == -1) return;
  auto take = [&](std::set<CIoViewBase*>& set, bool visibleOnly) {
    for (auto it = set.begin(); it != set.end();) {
      CIoViewBase* v = *it;
      if (v->GetGroupId() == iGroupId && (!visibleOnly || v->IsWindowVisible())) {
        aOut.Add(v);
        // erase returns the next element, so the loop goes on correctly, and a view already taken
        // cannot be added again by a later pass.
        it = set.erase(it);
      } else {
        ++it;
      }
    }
  };
  // The order of these calls is the ranking: visible trend views, visible K-line views, then
  // hidden ones in the same order. FindGroupIoView takes the first entry.
  take(trends, true);
  take(klines, true);
  take(trends, false);
  take(klines, false);
}

CIoViewBase* CMainFrame::FindGroupIoView(CMPIChildFrame* pFrame, CIoViewBase* pView) {
  if (!pFrame) pFrame = GetActiveChildFrame();
  if (!pFrame) return nullptr;
  CArray<CIoViewBase*> views;
  GetGroupIoViews(views, pFrame, pView ? pView->GetGroupId() : -1);
  return views.GetSize() > 0 ? views[0] : nullptr;
}

// Returns the lowest number no registered view uses: with 1, 2 and 4 taken it is 3. When 1 to 16
// are all in use it tells the user and returns 0.
int CMainFrame::GetFreeGroupId() {
  std::set<int> free;
  for (int g = 1; g <= 16; ++g) free.insert(g);
  for (int i = 0; i < m_ioViews.GetSize(); ++i) {
    free.erase(m_ioViews[i]->GetGroupId());
    if (free.empty()) {
      LgPromptBox(u"当前无可用分组号!此窗口下视图无分组", MB_ICONEXCLAMATION);
      return 0;
    }
  }
  return *free.begin();
}

bool CMainFrame::AddGroupCompareMerch(CIoViewBase* pView, CMerch* pMerch) {
  if (!pView || !pMerch) return false;
  const int g = pView->GetGroupId();
  if (!InLinkGroup(g)) return pView->AddCompareMerch(pMerch);
  // the group's list, which the views that show ticks read
  bool listed = false;
  // The same merch may be listed under several groups, but once in each.
  for (const T_CompareMerchInfo& c : m_compareMerchs) listed = listed || (c.m_iGroupId == g && c.m_pMerch == pMerch);
  if (!listed) m_compareMerchs.Add(T_CompareMerchInfo{g, pMerch});
  bool any = false;
  for (int i = 0; i < m_ioViews.GetSize(); ++i)
    if (m_ioViews[i]->GetGroupId() == g && m_ioViews[i]->AddCompareMerch(pMerch)) any = true;
  return any;
}

void CMainFrame::RemoveGroupCompareMerch(CIoViewBase* pView, CMerch* pMerch) {
  if (!pView || !pMerch) return;
  const int g = pView->GetGroupId();
  if (!InLinkGroup(g)) {
    pView->RemoveCompareMerch(pMerch);
    return;
  }
  for (INT_PTR i = m_compareMerchs.GetSize() - 1; i >= 0; --i)
    if (m_compareMerchs[i].m_iGroupId == g && m_compareMerchs[i].m_pMerch == pMerch) m_compareMerchs.RemoveAt(i);
  for (int i = 0; i < m_ioViews.GetSize(); ++i)
    if (m_ioViews[i]->GetGroupId() == g) m_ioViews[i]->RemoveCompareMerch(pMerch);
}

void CMainFrame::NotifyFormulaChanged(int iKind, const CString& StrName) {
  for (int i = 0; i < m_ioViews.GetSize(); ++i) m_ioViews[i]->OnFormulaChanged(iKind, StrName);
}

int CMainFrame::BroadcastGlobalRefresh(int iKind) {
  for (int i = 0; i < m_ioViews.GetSize(); ++i) m_ioViews[i]->OnGlobalRefresh(iKind);
  return static_cast<int>(m_ioViews.GetSize());
}

void CMainFrame::AddRecentMerch(CMerch* pMerch) {
  if (!pMerch) return;
  // An entry already present is taken out and put back in front: A, B, C becomes C, A, B when C is
  // chosen again. An eleventh merch pushes out the oldest, at index 10.
  for (INT_PTR i = 0; i < m_recentMerchs.GetSize(); ++i)
    if (m_recentMerchs[i].m_pMerch == pMerch) {
      m_recentMerchs.RemoveAt(i);
      break;
    }
  T_RecentMerch entry;
  entry.m_pMerch = pMerch;
  m_recentMerchs.InsertAt(0, entry);
  while (m_recentMerchs.GetSize() > 10) m_recentMerchs.RemoveAt(10);
  if (m_pRecentMerchDlg && IsLive(m_pRecentMerchDlg)) {
    if (auto changed = GetSelectionHooks().pfnRecentChanged)
      changed(m_pRecentMerchDlg);
    else
      m_pRecentMerchDlg->Invalidate();
  }
}

void CMainFrame::GetRecentMerchs(CArray<T_RecentMerch>& aOut) {
  aOut.RemoveAll();
  aOut.Copy(m_recentMerchs);
}

// Guests are not recorded. A configured type of 0 lets each kind through, and another value just
// its own, so the kind 2 records of ChangeGroupMerchOf need type 0 or 2. Without a configuration
// object there is no filter.
void CMainFrame::RecordUserAction(const CString& StrText, int iKind) {
  if (IsGuestLogin()) return;
  if (CSysConfig* c = CSysConfig::Instance()) {
    if (c->m_bUserDealRecord == 0) return;
    if (c->m_iUserDealRecordType != 0 && c->m_iUserDealRecordType != iKind) return;
  }
  // A repeated action raises its count: the same text and kind recorded three times gives one
  // entry with count 3.
  for (T_UserActionRecord& r : m_userActions)
    if (r.m_iKind == iKind && r.m_StrText == StrText) {
      ++r.m_iCount;
      return;
    }
  m_userActions.push_back({StrText, iKind, 1});
}
