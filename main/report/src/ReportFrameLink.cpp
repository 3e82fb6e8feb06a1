// The report's road to the main frame in the running program: through the
// hosts the frame registers (the view framework's host and the hot-key
// table's frame). Installed when the library loads; tests install their own.
#include "AbsCenterManager.h"
#include "AbsMainFrame.h"
#include "BlockManager.h"
#include "IoViewReport.h"
#include "ViewFrameHost.h"

namespace {

class CHostFrameLink : public CReportFrameLink {
 public:
  void OpenMarketOrBlock(int iId) override {
    CAbsMainFrame* f = GetAbsMainFrame();
    if (!f) return;
    if (CBlockConfig::Instance()->FindBlock(iId))
      f->OpenBlockReport(iId, -1, 0);
    else
      f->OpenMarketReport(iId, -1, 0);
  }
  void OpenPage(const CString& StrPage) override {
    if (CViewFrameHost* h = CViewFrameHost::Get()) h->OpenPgfPageByName(StrPage);
  }
  void ShowMerchPage(int iViewCommand, const CString& StrCode, int iMarketId) override {
    if (CViewFrameHost* h = CViewFrameHost::Get()) h->ShowMerchPage(iViewCommand, StrCode, iMarketId);
  }
  void OnViewMerchChanged(CIoViewBase* pView, CMerch* pMerch) override {
    CViewFrameHost* h = CViewFrameHost::Get();
    if (!h || !pView || !pMerch) return;
    h->ChangeGroupMerch(pView, pMerch);
    h->NotifyViewMerchChanged(pView, pMerch, 0);
  }
  DWORD GetConnectState() override {
    CViewFrameHost* h = CViewFrameHost::Get();
    CAbsCenterManager* c = h ? h->GetDocCenterManager() : nullptr;
    return c && !c->IsOfflineMode() ? 1 : 0;
  }
};

CHostFrameLink g_HostLink;

const bool g_bInstalled = [] {
  if (!CReportFrameLink::Get()) CReportFrameLink::Set(&g_HostLink);
  return true;
}();

}  // namespace
