// The menu commands that open a dialog of the log-in folder: offline data,
// style settings, restoring a system page, network settings, finding a
// merch, the market profile, the disclaimer, the rights and the About box.
// The modal ones run through RunPageDialog, so tests can drive them. UI
// thread only.
#include "AboutDlg.h"
#include "DlgConnectSet.h"
#include "DlgDownLoad.h"
#include "DlgHourGlass.h"
#include "DlgOpenWorksheet.h"
#include "DlgPermissions.h"
#include "DlgSystemSetting.h"
#include "DlgWelcome.h"
#include "IoViewBase.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "PgfManager.h"
#include "QintorApp.h"

bool CMainFrame::RouteMenuDialog(UINT nId) {
  switch (nId) {
    case 2501:
    case 46002: OnOfflineDownload(); return true;
    case 32780: OnSystemSetting(); return true;
    case 2517:
    case 46845: OnRestoreSystemPage(); return true;
    case 35145: OnNetworkSetting(); return true;
    case 11021: ShowKLineFilesDialog(); return true;
    case 35150: OnFindMerch(); return true;
    case 2317: {
      CIoViewBase* v = GetActiveIoView();
      ShowHourGlassDlg(v ? v->GetCurrentMerch() : nullptr);
      return true;
    }
    case 2319:
    case 11011:
      if (ITradePanelPort* port = GetTradePanelPort()) port->RunProfitLossBook(*this);
      return true;
    case 2551: {
      CDlgResponsibility dlg(this);
      RunPageDialog(dlg);
      return true;
    }
    case 2552: {
      CDlgPermissions dlg(this, GetCenterManager());
      RunPageDialog(dlg);
      return true;
    }
    case 2554: {
      CAboutDlg dlg;
      RunPageDialog(dlg);
      return true;
    }
    default: return false;
  }
}

void CMainFrame::OnOfflineDownload() {
  CDlgDownLoad dlg(0, this, GetCenterManager());
  RunPageDialog(dlg);
}

void CMainFrame::OnSystemSetting() {
  CIoViewBase* view = GetActiveIoView();
  if (!m_hWndMDIClient || !::GetWindow(m_hWndMDIClient, GW_CHILD) || !view) {
    LgMessageBox(u"当前没有可设置的视图或窗口!", AfxGetAppName(), MB_ICONEXCLAMATION);
    return;
  }
  CDlgSystemSetting dlg(this);
  dlg.m_DlgSystemFace.SetIoView(view);
  RunPageDialog(dlg);
}

void CMainFrame::OnRestoreSystemPage() {
  CDlgRestoreWkSpace dlg(this);
  if (RunPageDialog(dlg) == IDOK && !dlg.m_Result.strName.IsEmpty()) ReopenSystemPage(dlg.m_Result.strName, true);
}

void CMainFrame::OnNetworkSetting() {
  CDlgConnectSet dlg(this);
  dlg.LoadProxyInfo(CString());  // the signed-in user's own settings
  if (RunPageDialog(dlg) != IDOK) return;
  LgPromptBox(dlg.SaveFailed() ? u"网络设置保存失败!" : u"您所做的网络设置变更将在重启后生效", 0);
}

void CMainFrame::OnFindMerch() {
  std::vector<CMerch*> chosen;
  if (!ChooseMerchsByDialog(chosen, 0, nullptr, this) || chosen.empty() || !chosen.front()) return;
  ShowMerchOnChartPage(chosen.front()->m_StrMerchCode, chosen.front()->m_iMarketId);
}
