// The broker views' side of the main frame's broker windows, installed when
// the library loads.
#include "DlgBrokerIO.h"
#include "DlgBuySellBrokerData.h"
#include "IoViewHKBuySellData.h"
#include "MainFrm.h"

namespace {

class CBrokerWindowsPort : public CMainFrame::IBrokerWindowsPort {
 public:
  CWnd* CreateBuySellBrokerDlg(CMainFrame& frame) override {
    auto* dlg = new CDlgBuySellBrokerData(&frame);
    if (!dlg->Create(CDlgBuySellBrokerData::IDD, &frame)) {
      delete dlg;
      return nullptr;
    }
    return dlg;
  }
  void ToggleBrokerWindowNames(CWnd* pDlg) override {
    auto* dlg = dynamic_cast<CDlgBuySellBrokerData*>(pDlg);
    if (dlg && dlg->GetView() && dlg->GetView()->GetSafeHwnd()) dlg->GetView()->ToggleBrokerNameMode();
  }
  CWnd* CreateBrokerWatchDlg(CMainFrame& frame) override {
    auto* dlg = new CDlgBrokerWatch(&frame);
    // a failed creation has destroyed (and so deleted) the window object
    if (!dlg->Create(CDlgBrokerWatch::IDD, &frame)) return nullptr;
    return dlg;
  }
};

CBrokerWindowsPort g_brokerWindowsPort;

struct CBrokerWindowsPortInstaller {
  CBrokerWindowsPortInstaller() { CMainFrame::SetBrokerWindowsPort(&g_brokerWindowsPort); }
  ~CBrokerWindowsPortInstaller() {
    if (CMainFrame::GetBrokerWindowsPort() == &g_brokerWindowsPort) CMainFrame::SetBrokerWindowsPort(nullptr);
  }
} g_brokerWindowsPortInstaller;

}  // namespace
