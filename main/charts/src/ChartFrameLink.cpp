// The chart's road to the main frame in the running program: through the
// view framework's host and the frame's chart side. Installed when the
// library loads; tests install their own.
#include "ChartFrameSide.h"
#include "IoViewManager.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "QintorDoc.h"
#include "RightsTable.h"
#include "ServiceDispose.h"
#include "SignonGate.h"
#include "SignonGateHelper.h"
#include "ExcelExchange.h"
#include "IoViewChart.h"
#include "ViewFrameHost.h"

namespace {

// Holds no state: the frame side and the view host are looked up again on each use, because either
// can be absent. A command whose target is missing is dropped, unless the method has a fallback as
// OnGroupMerchChanged and RemoveGroupOverlayMerch do.
class CChartHostLink : public CChartFrameLink {
 public:
  // The frame side gets the whole group change, source included. Only without it does the call go
  // on to ChangeGroupMerch, which needs both a source view and a merch.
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
  // With a frame side the overlay is removed through the group; without one only pView drops it,
  // so the request still has an effect on the view that asked.
  void RemoveGroupOverlayMerch(CIoViewBase* pView, CMerch* pMerch) override {
    if (!pView || !pMerch) return;
    if (CChartFrameSide* s = CChartFrameSide::Get())
      s->RemoveGroupOverlayMerch(pView, pMerch);
    else
      pView->RemoveCompareMerch(pMerch);
  }
  // Answers false without a frame side, so CIoViewChart::OnIoViewActive does not hold back its
  // work when there is no frame to wait for.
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
  bool HasFuncRight(const CString& StrCode, bool bPrompt) override {
    CQintorDoc* doc = GetAppDocument();
    CSignonGateHelper* helper = doc ? doc->m_pSignonHelper : nullptr;
    auth::iSignonGate* gate = helper ? helper->GetInterface() : nullptr;
    auth::iServiceDispose* store = gate ? gate->GetServiceDispose() : nullptr;
    auth::IRightsTable* table = store ? store->GetRightsTable() : nullptr;
    if (!table) return true;
    const bool held = table->IsCodeRightAllowed(std::u16string(StrCode.GetString()));
    // The message needs both a refused code and bPrompt; the returned answer is the same with or
    // without it, so callers can probe silently.
    if (!held && bPrompt) LgMessageBox(u"当前功能无权限", u"提示", 0);
    return held;
  }
  void ToggleDrawLineBar() override {
    // Posted, not sent: the frame handles the command after the current message handler has
    // returned.
    if (CWnd* f = GetMainFrameWnd()) f->PostMessage(WM_COMMAND, 33495, 0);
  }
  bool HideDrawLineBar() override {
    CChartFrameSide* s = CChartFrameSide::Get();
    return s && s->HideDrawLineBar();
  }
  void ToggleF9MaxView() override {
    if (CViewFrameHost* h = CViewFrameHost::Get()) h->SetF9MaxView(nullptr);
  }
  bool IsF9Maximized() override {
    CMDIFrameWnd* f = CViewFrameHost::Get() ? CViewFrameHost::Get()->GetMDIFrame() : nullptr;
    BOOL bMax = FALSE;
    // MDIGetActive returns null when no child is open, and then bMax is not consulted; otherwise
    // it tells whether the active child is maximized.
    return f && f->MDIGetActive(&bMax) && bMax;
  }
  void ShowMerch(CMerch* pMerch, CIoViewBase* pView) override {
    if (!pMerch || !pView) return;
    if (CViewFrameHost* h = CViewFrameHost::Get()) h->ChangeGroupMerch(pView, pMerch);
  }
  void OpenPage(const CString& StrName) override {
    if (CViewFrameHost* h = CViewFrameHost::Get()) h->OpenPgfPageByName(StrName);
  }
  CIoViewBase* CreateIoView(int iCommandId, CIoViewManager* pManager) override {
    CViewFrameHost* h = CViewFrameHost::Get();
    return h ? h->CreateIoView(iCommandId, TRUE, pManager) : nullptr;
  }
  CWnd* GetMainFrameWnd() override { return CViewFrameHost::Get() ? CViewFrameHost::Get()->GetMDIFrame() : nullptr; }
  // True means only that both pointers were there and the export was called; its own outcome is
  // not reported.
  bool ExportNodeData(T_MerchNodeUserData* pNode, CNodeSequence* pNodes, int iChartKind) override {
    if (!pNode || !pNodes) return false;
    ExportNodeSequenceToExcel(pNode, pNodes, iChartKind);
    return true;
  }
};

// Must stay above g_bInstalled: objects of one source file are initialised in the order they are
// defined, and the initialiser below hands out this address.
CChartHostLink g_Link;

const bool g_bInstalled = [] {
  // A link that is already set is kept, so this default never replaces one installed earlier.
  if (!CChartFrameLink::Get()) CChartFrameLink::Set(&g_Link);
  return true;
}();

}  // namespace

// Returns the host link itself even when another link is installed, so it can differ from
// CChartFrameLink::Get().
CChartFrameLink* GetChartHostLink() { return &g_Link; }
