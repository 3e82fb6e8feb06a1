// The chart's road to the main frame in the running program: through the
// view framework's host and the frame's chart side. Installed when the
// library loads; tests install their own.
#include "ChartFrameSide.h"
#include "ExcelExchange.h"
#include "IoViewChart.h"
#include "ViewFrameHost.h"

namespace {

class CChartHostLink : public CChartFrameLink {
 public:
  void OnGroupMerchChanged(int iGroupId, CMerch* pMerch, CIoViewBase* pSource) override {
    if (CChartFrameSide* s = CChartFrameSide::Get()) {
      s->OnGroupMerchChanged(iGroupId, pMerch, pSource);
      return;
    }
    // without a frame the view itself follows
    if (pSource && pMerch) ChangeGroupMerch(pSource, pMerch);
  }
  void ChangeGroupMerch(CIoViewBase* pView, CMerch* pMerch) override {
    if (CViewFrameHost* h = CViewFrameHost::Get()) h->ChangeGroupMerch(pView, pMerch);
  }
  void NotifyViewMerchChanged(CIoViewBase* pView, CMerch* pMerch) override {
    if (CViewFrameHost* h = CViewFrameHost::Get()) h->NotifyViewMerchChanged(pView, pMerch, 0);
  }
  void NotifyFormulaChanged(int iKind, const CString& StrName) override {
    if (CChartFrameSide* s = CChartFrameSide::Get()) s->NotifyFormulaChanged(iKind, StrName);
  }
  void RemoveGroupOverlayMerch(CIoViewBase* pView, CMerch* pMerch) override {
    if (!pView || !pMerch) return;
    if (CChartFrameSide* s = CChartFrameSide::Get())
      s->RemoveGroupOverlayMerch(pView, pMerch);
    else
      pView->RemoveCompareMerch(pMerch);
  }
  bool IsFrameLoading() override {
    CChartFrameSide* s = CChartFrameSide::Get();
    return s && s->IsFrameLoading();
  }
  void BroadcastToFrame(UINT uiMsg) override {
    if (CChartFrameSide* s = CChartFrameSide::Get()) s->SendToDescendants(uiMsg);
  }
  bool StartEconomicCalendarPoll() override {
    CChartFrameSide* s = CChartFrameSide::Get();
    return s && s->StartEconomicCalendarPoll();
  }
  bool ExportNodeData(T_MerchNodeUserData* pNode, CNodeSequence* pNodes, int iChartKind) override {
    if (!pNode || !pNodes) return false;
    ExportNodeSequenceToExcel(pNode, pNodes, iChartKind);
    return true;
  }
};

CChartHostLink g_Link;

const bool g_bInstalled = [] {
  if (!CChartFrameLink::Get()) CChartFrameLink::Set(&g_Link);
  return true;
}();

}  // namespace

CChartFrameLink* GetChartHostLink() { return &g_Link; }
