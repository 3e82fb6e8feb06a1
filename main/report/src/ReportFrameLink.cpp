// The report's road to the main frame in the running program: through the
// hosts the frame registers (the view framework's host and the hot-key
// table's frame). Installed when the library loads; tests install their own.
#include "AbsCenterManager.h"
#include "AbsMainFrame.h"
#include "BlockManager.h"
#include "IoViewReport.h"
#include "Market.h"
#include "MerchManager.h"
#include "ViewFrameHost.h"

// A registered frame side takes the whole request, and the main frame is only the fallback. There
// the id decides: one that the block configuration knows opens a block report, any other is
// treated as a market id.
void CReportHostLink::OpenMarketOrBlock(int iId) {
  if (CReportFrameSide* side = CReportFrameSide::Get()) {
    side->OpenMarketOrBlock(iId);
    return;
  }
  CAbsMainFrame* f = GetAbsMainFrame();
  if (!f) return;
  if (CBlockConfig::Instance()->FindBlock(iId))
    f->OpenBlockReport(iId, -1, 0);
  else
    f->OpenMarketReport(iId, -1, 0);
}

void CReportHostLink::OpenPage(const CString& StrPage) {
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->OpenPgfPageByName(StrPage);
}

void CReportHostLink::ShowMerchPage(int iViewCommand, const CString& StrCode, int iMarketId) {
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->ShowMerchPage(iViewCommand, StrCode, iMarketId);
}

void CReportHostLink::OnViewMerchChanged(CIoViewBase* pView, CMerch* pMerch) {
  CViewFrameHost* h = CViewFrameHost::Get();
  if (!h || !pView || !pMerch) return;
  h->ChangeGroupMerch(pView, pMerch);
  h->NotifyViewMerchChanged(pView, pMerch, 0);
}

// Returns 1 only when there is a host, it has a centre manager and that manager is not offline; a
// missing link in this chain counts as not connected.
DWORD CReportHostLink::GetConnectState() {
  CViewFrameHost* h = CViewFrameHost::Get();
  CAbsCenterManager* c = h ? h->GetDocCenterManager() : nullptr;
  return c && !c->IsOfflineMode() ? 1 : 0;
}

// The list is emptied first, so without a frame side the caller gets an empty list and not its old
// content.
void CReportHostLink::GetRecentMerchs(CArray<CMerch*, CMerch*>& aMerchs) {
  aMerchs.RemoveAll();
  if (CReportFrameSide* side = CReportFrameSide::Get()) side->GetRecentMerchs(aMerchs);
}

void CReportHostLink::ShowIndexMerch(CIoViewBase* pReport, CMerch* pIndexMerch) {
  if (CReportFrameSide* side = CReportFrameSide::Get()) side->ShowIndexMerch(pReport, pIndexMerch);
}

// Built on first use, so it is ready whenever the initialiser of g_bInstalled asks for it.
CReportHostLink& CReportHostLink::Instance() {
  static CReportHostLink s_link;
  return s_link;
}

namespace {

// The frame's road to the reports.
class CReportPortImpl : public CReportPort {
 public:
  bool IsReport(CIoViewBase* pView) override { return As(pView) != nullptr; }
  bool IsLocked(CIoViewBase* pView) override {
    CIoViewReport* r = As(pView);
    return r && r->IsReportLocked();
  }
  bool ShowsUserBlocks(CIoViewBase* pView) override {
    CIoViewReport* r = As(pView);
    return r && r->IsShowingUserBlocks();
  }
  bool ShowBlockEx(CIoViewBase* pView, const T_BlockDesc& Desc, int iSortState, int iFlag) override {
    CIoViewReport* r = As(pView);
    return r && r->ShowBlockEx(Desc, iSortState, iFlag);
  }
  bool RankBySortType(CIoViewBase* pView, int iSortType) override {
    CIoViewReport* r = As(pView);
    return r && r->RankBySortType(iSortType);
  }
  bool SetBlock(CIoViewBase* pView, const T_BlockDesc& Desc) override {
    CIoViewReport* r = As(pView);
    return r && r->SetBlock(Desc);
  }
  CIoViewBase* MakeFreshReport() override { return new CIoViewReport; }
  bool SelectTabOfKind(CIoViewBase* pView, int iKind) override {
    CIoViewReport* r = As(pView);
    return r && r->SelectTabOfKind(iKind);
  }
  void ShowUserBlockTabs(CIoViewBase* pView) override {
    if (CIoViewReport* r = As(pView)) {
      r->SetMyStockLayout();
      r->RecalcLayout();
    }
  }
  // Copies the block of the current tab into Out. When the view is no report or its tab has no
  // block, the result is false and Out is left alone.
  bool GetShownBlock(CIoViewBase* pView, T_BlockDesc& Out) override {
    CIoViewReport* r = As(pView);
    const T_BlockDesc* d = r ? r->GetCurrentTabBlock() : nullptr;
    if (!d) return false;
    Out = *d;
    // A market block can come without a merch list. The list is then filled from the market, in
    // the copy only, so the report's own descriptor does not change. If no market is found the
    // list stays empty and the result is still true.
    if (Out.m_eType == T_BlockDesc::EBTMarket && Out.m_aMerchs.GetSize() == 0) {
      CMarket* market = Out.m_pMarket;
      if (!market && r->GetCenterManager()) r->GetCenterManager()->GetMerchManager().FindMarket(Out.m_iMarketId, market);
      if (market)
        for (INT_PTR i = 0; i < market->m_MerchsPtr.GetSize(); ++i) Out.m_aMerchs.Add(market->m_MerchsPtr[i]);
    }
    return true;
  }

 private:
  // dynamic_cast gives null for a null pointer as well as for a view of another class, so a single
  // test in each port method covers both.
  static CIoViewReport* As(CIoViewBase* p) { return dynamic_cast<CIoViewReport*>(p); }
};

CReportPortImpl g_Port;

// Each slot is filled only when it is empty, so a link or port set earlier stays in place. g_Port
// is defined above this line and is therefore constructed before its address is handed out.
const bool g_bInstalled = [] {
  if (!CReportFrameLink::Get()) CReportFrameLink::Set(&CReportHostLink::Instance());
  if (!CReportPort::Get()) CReportPort::Set(&g_Port);
  return true;
}();

}  // namespace
