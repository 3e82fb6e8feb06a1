// Loading the library gives the program its embedded browser: the windows of
// the frame that show pages get a browser (CWndCef), and the program's exit
// shuts the browser down.
#include <algorithm>
#include <vector>

#include "ClientApp.h"
#include "DlgFinanceData.h"
#include "DlgNotePad.h"
#include "DlgWebF10.h"
#include "IoViewNews.h"
#include "NewStockManager.h"
#include "RightsRefresh.h"
#include "UserNoteMap.h"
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

// The host of a browser window is the top-level window it sits in; a page
// never closes the terminal's main window, so browsers of the frame's own
// views stay.
int CloseBrowserHosts(int iBrowserId) {
  CArray<CWndCef*, CWndCef*> wnds;
  CCefListener::Instance().CopyWndList(wnds);
  CWnd* main = AfxGetMainWnd();
  const HWND hMain = main ? main->GetSafeHwnd() : nullptr;
  std::vector<HWND> hosts;
  for (INT_PTR i = 0; i < wnds.GetSize(); ++i) {
    CWndCef* w = wnds[i];
    if (!w || !w->GetSafeHwnd() || (iBrowserId != -1 && w->GetBrowserId() != iBrowserId)) continue;
    const HWND host = ::GetAncestor(w->m_hWnd, GA_ROOT);
    if (host && host != hMain && std::find(hosts.begin(), hosts.end(), host) == hosts.end()) hosts.push_back(host);
  }
  for (HWND h : hosts) ::PostMessageW(h, WM_CLOSE, 0, 0);
  return static_cast<int>(hosts.size());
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
    h.pfnShowTodayComment = [](const CString& StrTitle, const CString& StrUrl, const RECT& rc, DWORD dwBack) {
      ShowTodayCommentIE(StrTitle, StrUrl, CRect(rc), 0, dwBack);
    };
    h.pfnNavigateNewsView = [](CIoViewBase* pView, const CString& StrUrl) {
      if (auto* news = dynamic_cast<CIoViewNews*>(pView)) news->NavigateTo(StrUrl);
    };
    h.pfnNewsInfoUrl = [](const CString& StrQuery) { return CIoViewNews::BuildNewsInfoUrl(StrQuery); };
    h.pfnCloseBrowserHosts = &CloseBrowserHosts;
    h.pfnRightsRefresh = &StartRightsRefresh;
    h.pfnShowNotePad = &ShowNotePadDlg;
    h.pfnShowDiary = &ShowDialyDlg;
    h.pfnQueryUserNotes = [](const CMerchKey& Key, std::vector<T_UserNoteInfo>& aNotes) {
      CUserNoteStore::Instance().QueryNotes(Key, aNotes);
    };
    SetWebHooks(h);
    InstallWebWindowOpeners();
  }
} g_webInstaller;

}  // namespace
