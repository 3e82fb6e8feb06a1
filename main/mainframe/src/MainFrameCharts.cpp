// What the chart views ask of the frame beyond the view framework's host:
// link-group merch changes, formula-change broadcasts, removing an overlaid
// merch from a view or its whole link group, the frame's loading mark and a
// message to every window under the frame. Installed when the library loads
// (the charts library is not linked; its header is).
#include "ChartFrameSide.h"
#include "IoViewBase.h"
#include "MainFrm.h"

namespace {

class CMainFrameChartSide : public CChartFrameSide {
 public:
  void OnGroupMerchChanged(int iGroupId, CMerch* pMerch, CIoViewBase* pSource) override {
    if (CMainFrame* f = CMainFrame::GetInstance()) f->OnGroupMerchChanged(iGroupId, pMerch, pSource);
  }
  void NotifyFormulaChanged(int iKind, const CString& StrName) override {
    if (CMainFrame* f = CMainFrame::GetInstance()) f->NotifyFormulaChanged(iKind, StrName);
  }
  void RemoveGroupOverlayMerch(CIoViewBase* pView, CMerch* pMerch) override {
    if (!pView || !pMerch) return;
    const int group = pView->GetGroupId();
    CMainFrame* f = CMainFrame::GetInstance();
    if (!f || group < 1 || group > 16) {
      pView->RemoveCompareMerch(pMerch);
      return;
    }
    CArray<CIoViewBase*> views;
    views.Copy(f->GetIoViews());
    for (INT_PTR i = 0; i < views.GetSize(); ++i)
      if (views[i] && views[i]->GetGroupId() == group) views[i]->RemoveCompareMerch(pMerch);
  }
  bool IsFrameLoading() override {
    CMainFrame* f = CMainFrame::GetInstance();
    return f && f->IsLoadingWorkspace();
  }
  void SendToDescendants(UINT uiMsg) override {
    if (CMainFrame* f = CMainFrame::GetInstance(); f && ::IsWindow(f->m_hWnd))
      f->SendMessageToDescendants(uiMsg, 0, 0, TRUE);
  }
};

CMainFrameChartSide g_ChartSide;

const bool g_bChartSideInstalled = [] {
  if (!CChartFrameSide::Get()) CChartFrameSide::Set(&g_ChartSide);
  return true;
}();

}  // namespace
