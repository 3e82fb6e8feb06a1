// The terminal's application object: single instance per folder, crash
// dumps, the start-up that brings every part up in order, shut-down and
// restart, the keyboard spirit's gate, the workspace-file list and the
// theme handed to embedded pages.
#pragma once

#include <memory>
#include <string>

#include "AfxWin.h"
#include "InstanceGuard.h"
#include "WinApp.h"

class CQintorDoc;
class CMultiDocTemplate;
class CSysConfig;

struct T_WspFileInfo {
  CString m_StrFilePath;
  CString m_StrFileTitle;
  CString m_StrVersion;
  CString m_StrShowName;
  int32_t m_bReadOnly = 0;
  // "100.x" is shown as "1.x".
  CString GetDisplayName() const;
  bool IsOldVersion() const;
};

class CQintorApp : public CWinApp {
 public:
  CQintorApp();
  ~CQintorApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL OnIdle(LONG lCount) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  void RestartSelf();
  // Workspace files of the user, else the public ones as the user's copies.
  void LoadWorkspaceFiles(const CString& StrUserName, int32_t& bFromPublic);
  T_WspFileInfo* FindWorkspaceFile(const CString& StrPath);
  T_WspFileInfo* FindWorkspaceFile(const char* pszPath);
  static void CopyPublicWorkspaceFiles(CString StrUserName);
  void GetWorkspaceShowNames(CStringArray& aNames) const;
  void GetWorkspacePaths(CStringArray& aPaths) const;

  afx_msg void OnAppAbout();
  afx_msg void OnResponsibility();

  CMultiDocTemplate* m_pDocTemplate = nullptr;
  CQintorDoc* m_pDocument = nullptr;
  int32_t m_iKeySpiritDialogs = 0;
  int32_t m_bKeySpiritAllowed = 1;
  ULONG_PTR m_gdiplusToken = 0;
  CArray<T_WspFileInfo, T_WspFileInfo&> m_aWspFileInfo;
  CSysConfig* m_pConfig = nullptr;
  int32_t m_bLoginKind = 0;
  int32_t m_bRestart = 0;
  // The workspace file in use.
  CString m_StrCurWorkspacePath;
  CInstanceMutex m_InstanceMutex;

  DECLARE_MESSAGE_MAP()

 private:
  bool SetWorkDirToModuleDir();
  CString m_StrConfigAppName;
};

CQintorApp* GetQintorApp();

// A dialog that wants type-ahead search holds one for its life.
class CKeySpiritEnabler {
 public:
  CKeySpiritEnabler();
  ~CKeySpiritEnabler();
};

// {"language":"zh-Hans|zh-Hant","raise":"green","skin":"black|white"}
std::string GetWebThemeJson();
void ApplySkinMenuColors();
void SetBlackSkinFlag(bool bBlack);
void SetChineseFlag(bool bChinese);
bool GetBlackSkinFlag();
bool GetChineseFlag();
// Starts the program at an absolute path with no arguments and none of this
// process's handles beyond the standard three; not waited for.
bool SpawnProgramAlone(const std::string& StrPath);
// Deletes a folder with its contents without following symbolic links.
void RemoveFolderNoFollow(const std::string& StrFolder);
// Start-up's look at the installation's configuration: a folder that cannot be
// written is reported, a damaged sys_config.xml or user_info.xml kept aside.
void ReportDamagedStartFiles();
