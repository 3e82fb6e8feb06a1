// The loader's one window: single instance, the pending lists of the last
// update, then patcher and the terminal ("quoteterm" of LoaderCfg.xml).
// Everything runs on the dialog's thread; the loader message arrives through
// CLoaderMessageListener as a posted message.
#pragma once

#include <vector>

#include "AfxDialog.h"
#include "LoaderMessage.h"
#include "UpdateLists.h"
#include "WinApp.h"

class CLoaderDlg : public CDialog {
 public:
  enum { IDD = 102 };
  CLoaderDlg();
  ~CLoaderDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  INT_PTR DoModal() override;

  void ReadLoaderCfg();
  void StartNext();
  void StartPatcher();
  void RunMainProgram();
  LRESULT OnLoaderMessage(WPARAM wParam, LPARAM lParam);
  void ApplyPendingLists();
  bool ReadSyncDirList(const CString& path);
  void CleanSyncDirs();
  void SetStatusText(const CString& text);
  void ShowStartFailure();

  CString m_StrMainProgram;
  bool m_bLoadMainAtOnce = false;
  bool m_bByPatcher = false;
  CString m_StrUpdateTime;
  std::vector<T_SyncDir> m_aSyncDirs;
  UINT m_nLoaderMsg = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  CLoaderMessageListener m_listener;
  std::vector<BYTE> m_aTemplate;
};

// Deletes every file below the record's folder that the list does not name
// (compared without regard to case or separator); private copies go aside.
void CleanSyncDir(const T_SyncDir& record, const CString& updateTime);
bool RemoveSyncedFile(const CString& path, bool privateCopies, bool backup, const CString& timeText);

class CLoaderApp : public CWinApp {
 public:
  BOOL InitInstance() override;
};
