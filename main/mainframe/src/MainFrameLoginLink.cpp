#include "MainFrameLoginLink.h"

#include "AbsCenterManager.h"
#include "IoViewBase.h"
#include "MainFrm.h"

bool CMainFrameLoginLink::GetLoginUserInfo(T_LoginUserInfo& Info) {
  CAbsCenterManager* c = m_Frame.GetCenterManager();
  if (!c || !c->GetLoginUserInfo()) return false;
  m_Frame.GetLoginUserInfo(Info);
  return true;
}

void CMainFrameLoginLink::ListKLineFiles(KLineFileMap& mapFiles) { m_Frame.ListKLineChartFiles(mapFiles); }

bool CMainFrameLoginLink::OpenKLineFile(const CString& StrTitle) { return m_Frame.OpenKLineChartFile(StrTitle); }

bool CMainFrameLoginLink::DeleteKLineFile(const CString& StrTitle) { return m_Frame.DeleteKLineChartFile(StrTitle); }

void CMainFrameLoginLink::OnKLineFilesDlgGone() { m_Frame.OnKLineFilesDialogGone(); }

void CMainFrameLoginLink::OnViewMerchChanged(CWnd* pView, CMerch* pMerch) {
  if (auto* view = dynamic_cast<CIoViewBase*>(pView)) m_Frame.OnViewMerchChanged(view, pMerch, nullptr);
}
