// The update chain's files below its state folder ".\patcher.d\" (the program
// "patcher" stands beside it, and a Linux folder cannot share its name): the settings (UpdateAddr.xml,
// AppVersion.xml, UpdateCfg.xml), the update list and its evaluation, the
// cover lists and the sync-folder list, and the appliers.
//
// Paths from lists are outside input: a path that is empty, absolute, has a
// drive or a ".." part, or leads out of the program folder is refused, and a
// sync folder, like a listed file, must be one the program owns (not
// "private", "update_backup" or "patcher.d").
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "AfxString.h"
#include "WinDef.h"

// The name the chain's windows go by when UpdateAddr.xml gives none.
inline constexpr const char16_t* kUpdateProgramName = u"quoteterm";

struct T_UpdateConfig {
  CString m_StrAppTitle;
  CString m_StrUpdateTime;
  int64_t m_nTipTime = 0;
  std::vector<CString> m_aServers;
  std::vector<CString> m_aWaitApps;
};

struct T_UpdateFile {
  CString m_StrName;
  CString m_StrURL;
  CString m_StrPath;
  CString m_StrVersion;
  CString m_StrLastVersion;
  CString m_StrSummary;
  CString m_StrSha256;  // hex digest from the signed list
  int m_nCoverType = 0;
  int m_nFileSize = 0;
  int m_nCRCCheck = 0;
  int m_nImpactUserPrivate = 0;
  bool m_bNeedUpdate = false;
};

struct T_SyncDir {
  CString m_StrPath;
  std::set<std::u16string> m_aFiles;
};

// Reads UpdateCfg.xml, AppVersion.xml and UpdateAddr.xml below folder
// (".\patcher\" by default); server entries get the time query.
void LoadUpdateConfig(T_UpdateConfig& config, CString* installedVersion, const CString& stamp,
                      const CString& folder = u".\\patcher.d\\");
// "?%04d%02d%02d%02d%02d%02d" of the local time now.
CString ServerTimeQuery();
bool SaveUpdateCfg(const T_UpdateConfig& config, const CString& path = u".\\patcher.d\\UpdateCfg.xml");

// ---- path rules ---------------------------------------------------------------------------------------
// A relative path of the installation: not empty, not absolute, no drive,
// no ".." part, no control character.
bool IsSafeListPath(const CString& path);
// A sync folder the program owns.
bool IsSafeSyncDir(const CString& path);
// A file an update list may write: a safe path outside the users' and the
// chain's own folders ("private", "update_backup", "patcher.d").
bool IsSafeListFile(const CString& path);
// The path (relative to folder, or absolute) stays inside folder once links
// are followed.
bool StaysInsideFolder(const CString& folder, const CString& path);

// ---- the update list ----------------------------------------------------------------------------------------
struct T_UpdateEvaluation {
  CString m_StrListTime;
  CString m_StrBaseURL;
  bool m_bForceUpdate = false;
  bool m_bChanges = false;
  CString m_StrContent;
  std::vector<T_UpdateFile> m_aMain, m_aOwn, m_aLoader, m_aAll;
  std::vector<T_SyncDir> m_aSync;
  std::vector<CString> m_aRefused;  // list paths refused by the path rules
};

// Reads the list and decides which files need an update. `signal` hears the
// loader answers as the evaluation reaches them (0: go on; 1: a forced
// update runs); `canSignalForced` says whether a loader waits. False only for
// an unreadable list or one without "UPGRADE".
bool ParseUpdateFileList(const CString& listPath, const CString& programFolder, const CString& storedUpdateTime,
                         bool canSignalForced, const std::function<void(WPARAM)>& signal, T_UpdateEvaluation* out);
// The earlier name.
inline bool EvaluateUpdateList(const CString& listPath, const CString& programFolder, const CString& storedUpdateTime,
                               bool canSignalForced, const std::function<void(WPARAM)>& signal,
                               T_UpdateEvaluation* out) {
  return ParseUpdateFileList(listPath, programFolder, storedUpdateTime, canSignalForced, signal, out);
}

bool WriteCoverFileList(const std::vector<T_UpdateFile>& list, const CString& updateTime, const CString& path);
bool WriteSyncDirFileList(const std::vector<T_SyncDir>& list, const CString& updateTime, const CString& path);

// Copies the files of a cover list into place (Retry/Cancel box owned by
// owner on a failed copy); false when the list is unreadable or cancelled.
// A message box of the chain; empty: the layer's MessageBoxW on this thread.
using UpdateBoxFn = std::function<int(HWND, const CString&, const CString&, UINT)>;
bool ApplyCoverFileList(const CString& listPath, HWND owner, const UpdateBoxFn& box = UpdateBoxFn());
// Moves users' private copies of a replaced file aside; a copy is deleted
// only after its backup was made (or when no backup is asked for).
void BackupPrivateCopies(const CString& path, bool backup, const CString& timeText);
