// Loading the library gives the program its embedded browser: the windows of
// the frame that show pages get a browser (CWndCef), and the program's exit
// shuts the browser down.
#include "ClientApp.h"
#include "DlgFinanceData.h"
#include "DlgNotePad.h"
#include "DlgWebF10.h"
#include "NewStockManager.h"
#include "WebDialogs.h"
#include "WebHooks.h"
#include "WebWindows.h"
#include "WndCef.h"

namespace {

// A browser window that deletes itself with its window.
class CHostedWndCef : public CWndCef {
 protected:
  void PostNcDestroy() override { delete this; }
};

HWND MakeBrowser(HWND hParent, const RECT& rc, const CString& StrUrl) {
  CWnd* parent = CWnd::FromHandle(hParent);
  if (!parent) return nullptr;
  auto* w = new CHostedWndCef;
  w->SetPendingLoad(false);
  if (!w->CreateCefWnd(0, parent, CRect(rc), StrUrl)) {
    delete w;
    return nullptr;
  }
  return w->m_hWnd;
}

void AppExit() {
  CloseWebWindows();
  ClientApp::Shutdown();
}

void NewStockList(const char* pszJson, bool bListed) { CNewStockManager::Instance().SetData(pszJson, bListed); }

struct CWebInstaller {
  CWebInstaller() {
    T_WebHooks h;
    h.pfnAppExit = &AppExit;
    h.pfnMakeBrowser = &MakeBrowser;
    h.pfnNewStockList = &NewStockList;
    h.pfnWebF10 = &CDlgWebF10::OnF10Command;
    h.pfnViewMerchChanged = &CDlgWebF10::OnViewMerchChanged;
    h.pfnShowNewsTab = &ShowFeaturedNewsTab;
    h.pfnOpenWebWindow = &OpenFrameWebWindow;
    h.pfnSessionStarted = &OnWebSessionStarted;
    h.pfnFrameMoved = &OnFrameMoved;
    h.pfnShowFinanceData = [](CMerch* pMerch) { ShowFinanceDataDlg(pMerch); };
    h.pfnShowNotePad = &ShowNotePadDlg;
    h.pfnShowDiary = &ShowDialyDlg;
    SetWebHooks(h);
    InstallWebWindowOpeners();
  }
} g_webInstaller;

}  // namespace
