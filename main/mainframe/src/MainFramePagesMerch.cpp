// The main frame's merch by code and views by command: a merch shown in the
// view of a command on its system page, and the view of a command brought
// forward with the active view's merch.
#include "AbsCenterManager.h"
#include "IoViewBase.h"
#include "IoViewManager.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MerchManager.h"
#include "PgfManager.h"
#include "QintorView.h"

namespace {

CQintorView* PaneOf(CIoViewBase* pView) {
  for (CWnd* p = pView ? pView->GetParent() : nullptr; p; p = p->GetParent())
    if (auto* q = DYNAMIC_DOWNCAST(CQintorView, p)) return q;
  return nullptr;
}

}  // namespace

BOOL CMainFrame::ShowTimeSaleView() { return ShowIoViewOfCmd(33355, 0); }

BOOL CMainFrame::ShowIoViewForCurrentMerch(int iIoViewId, int iPageId) { return ShowIoViewOfCmd(iIoViewId, iPageId); }

void CMainFrame::ShowMerchByCode(int iMarketId, const CString& StrCode, int iIoViewId) {
  CAbsCenterManager* c = GetCenterManager();
  CMerch* merch = nullptr;
  if (!c || !c->GetMerchManager().FindMerch(StrCode, iMarketId, merch) || !merch) return;
  if (iIoViewId <= 0) {
    ShowMerch(merch, nullptr);
    return;
  }
  CMPIChildFrame* before = GetActiveChildFrame();
  CMPIChildFrame* page = OpenSysPageByCmd(iIoViewId, TRUE, 1);
  CIoViewBase* view = page ? FindIoViewByCmd(iIoViewId, page, false, false, -1) : nullptr;
  if (view) {
    OnViewMerchChanged(view, merch, nullptr);
    view->ActivateIoView(CString());
  } else if (page) {
    OnGroupMerchChanged(page->GetGroupId(), merch, nullptr);
    MDIActivate(page);
  }
  if (before && page && before != page) AddRecentSysPage(iIoViewId);
}

BOOL CMainFrame::ShowIoViewOfCmd(int iViewCommand, int iPageCommand) {
  // a stand-in view opens no page
  if (!IsViewTypeBuilt(iViewCommand)) return FALSE;
  CIoViewBase* active = GetActiveIoView();
  CMerch* merch = active ? active->GetIoViewMerch() : nullptr;
  CIoViewBase* view = nullptr;
  if (iPageCommand == 0)
    if (CMPIChildFrame* f = GetActiveChildFrame()) view = FindIoViewByCmd(iViewCommand, f, false, false, -1);
  if (!view) {
    CMPIChildFrame* page = iPageCommand ? OpenSysPageByCmd(iPageCommand, TRUE, 1) : FindChartPage(TRUE, 1);
    if (page) view = FindIoViewByCmd(iViewCommand, page, false, false, -1);
    if (!view && !iPageCommand && page) {
      // the other chart page
      const bool trend = page->GetPgfName() == PgfSysPageName(2);
      if (CMPIChildFrame* other = OpenSysPageByCmd(trend ? 33352 : 33351, TRUE, 1))
        view = FindIoViewByCmd(iViewCommand, other, false, false, -1);
    }
  }
  if (!view) view = FindNearestIoView(iViewCommand, nullptr, false, false, false, false, false);
  if (!view && iPageCommand == 0) {
    // no page holds it: a tab beside the chart page's time-and-sales view
    CMPIChildFrame* f = GetActiveChildFrame();
    CIoViewBase* beside = f ? FindIoViewByCmd(33355, f, false, false, -1) : nullptr;
    if (beside) view = CreateIoView(iViewCommand, true, beside->GetOwnerManager());
  }
  if (!view) return FALSE;
  if (merch) OnViewMerchChanged(view, merch, nullptr);
  view->ActivateIoView(CString());
  // the view's pane is the page's F9 pane
  CQintorView* pane = PaneOf(view);
  CMPIChildFrame* frame = view->GetParentChildFrame();
  if (frame && frame->IsF9Max() && frame->GetF9MaxView() != pane) SetF9MaxViewOfFrame(frame);
  if (pane && (!frame || !frame->IsF9Max() || frame->GetF9MaxView() != pane)) SetF9MaxView(pane);
  return TRUE;
}
