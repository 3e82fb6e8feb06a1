#include "LoginDialog.h"

#include "AfxDialog.h"

int g_nLoginCmd1129Flag = 0;

namespace {
class CMinimalLoginWnd : public CDialog {
 public:
  CMinimalLoginWnd() : CDialog(IDD_MINIMAL_LOGIN) {}
  BOOL OnInitDialog() override {
    BOOL result = CDialog::OnInitDialog();
    TRACE(u"log-in dialog shown\n");
    return result;
  }
};

// OK or Cancel on the dialog of resource 129.
class CMinimalLoginDlg : public CAbsLoginDialog {
 public:
  void SetFirstStart(int32_t bFirstStart) override { m_bFirstStart = bFirstStart; }
  INT_PTR DoModal() override {
    CMinimalLoginWnd dlg;
    return dlg.DoModal();
  }

 private:
  int32_t m_bFirstStart = 0;
};

CAbsLoginDialog* CreateMinimal(CAbsLoginDlgObserver*, CWnd*) { return new CMinimalLoginDlg(); }
PFN_CreateLoginDialog g_pfnCreate = CreateMinimal;
}  // namespace

void SetLoginDialogFactory(PFN_CreateLoginDialog pfnCreate) { g_pfnCreate = pfnCreate ? pfnCreate : CreateMinimal; }

CAbsLoginDialog* CreateLoginDialog(CAbsLoginDlgObserver* pObserver, CWnd* pParent) {
  return g_pfnCreate(pObserver, pParent);
}
