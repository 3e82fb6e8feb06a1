// selfpatch's one window: waits until no process runs patcher, applies
// ".\patcher\UpCoverFileList.xml" and starts patcher again with its first
// argument followed by " selfpatch". One thread, the dialog's.
#pragma once

#include <vector>

#include "AfxDialog.h"
#include "WinApp.h"

class CselfpatchDlg : public CDialog {
 public:
  enum { IDD = 102 };
  // How often the process list is looked at, and for how long at most.
  static constexpr UINT kPollMs = 200;
  static constexpr uint64_t kWaitLimitMs = 120000;

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void RestartPatcher();

  CString m_StrRestartArg;

 protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<BYTE> m_aTemplate;
  uint64_t m_nWaitStart = 0;
};

class CselfpatchApp : public CWinApp {
 public:
  BOOL InitInstance() override;
};
