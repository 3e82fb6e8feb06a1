// The main frame as the log-in folder's small dialogs see it: the signed-in
// user, the saved K-line charts, the merch a view shows. The frame owns one
// and registers it while its window lives. UI thread only.
#pragma once

#include "LoginFrameLink.h"

class CMainFrame;

class CMainFrameLoginLink final : public CLoginFrameLink {
 public:
  explicit CMainFrameLoginLink(CMainFrame& Frame) : m_Frame(Frame) {}
  ~CMainFrameLoginLink() override = default;

  bool GetLoginUserInfo(T_LoginUserInfo& Info) override;
  void ListKLineFiles(KLineFileMap& mapFiles) override;
  bool OpenKLineFile(const CString& StrTitle) override;
  bool DeleteKLineFile(const CString& StrTitle) override;
  void OnKLineFilesDlgGone() override;
  void OnViewMerchChanged(CWnd* pView, CMerch* pMerch) override;

 private:
  CMainFrame& m_Frame;
};
