// The configuration client: the host loads the plug-in by name, asks
// GetNetSetupObj for interface version 6, sets the service address and the
// sink, and starts requests; each runs on a thread of its own (one per kind
// at a time), its answer is stored by the parser and the sink is told.
#pragma once

#include "WinDef.h"

#include <cstdint>

struct T_AdSetting {
  WCHAR adcode[64];
  WCHAR adname[64];
  WCHAR remark[256];
  WCHAR adpic[256];
  WCHAR adlink[256];
};

struct T_QuoteTableTab {
  int32_t marketCode;
  WCHAR marketname[64];
};

struct T_CommonText {
  WCHAR servicetel[64];
  WCHAR statuscontent[1024];
};

namespace netsetup {

class iServiceDispose {
 public:
  // Frees an array of GetAdSettings or GetQuoteTableTabs (null allowed).
  virtual void FreeArray(void* p) = 0;
  virtual void GetAdSettings(T_AdSetting** ppList, int* pCount) = 0;
  virtual void GetQuoteTableTabs(T_QuoteTableTab** ppList, int* pCount) = 0;
  virtual void GetCommonText(T_CommonText& out) = 0;
  // Valid while the parser lives and no new answer of the kind arrives.
  virtual const char* GetToolbarVersion() = 0;
  virtual const char* GetUserData() = 0;
  virtual bool IsToolbarModified() = 0;

 protected:
  ~iServiceDispose() = default;
};

// Called on the request threads; the message is valid during the call only.
class iNetSetupNotify {
 public:
  virtual void OnAdSetting(bool ok, const WCHAR* message) = 0;
  virtual void OnCommonText(bool ok, const WCHAR* message) = 0;
  virtual void OnQuoteTableTab(bool ok, const WCHAR* message) = 0;
  virtual void OnToolbarFile(bool ok, const WCHAR* message) = 0;
  virtual void OnDownloadUserData(bool ok, const WCHAR* message) = 0;
  virtual void OnUploadUserData(bool ok, const WCHAR* message) = 0;

 protected:
  ~iNetSetupNotify() = default;
};

class iNetSetupClient {
 public:
  virtual bool SetUrl(const WCHAR* url) = 0;
  // Waits for the running requests, then frees the object.
  virtual void Release() = 0;
  virtual iServiceDispose* GetParser() = 0;
  virtual void SetNotify(iNetSetupNotify* pNotify) = 0;
  // Each returns whether its thread started; a second request of one kind
  // waits until the first has ended.
  virtual bool QueryAdSetting(const WCHAR* token, const WCHAR* second) = 0;
  virtual bool QueryCommonText(const WCHAR* token) = 0;
  virtual bool QueryQuoteTableTab(const WCHAR* token) = 0;
  virtual bool QueryToolbarFile(const WCHAR* token, const WCHAR* version) = 0;
  virtual bool DownloadUserData(const WCHAR* token, const WCHAR* dataType) = 0;
  virtual bool UploadUserData(const WCHAR* token, const WCHAR* dataType, const WCHAR* data) = 0;

 protected:
  ~iNetSetupClient() = default;
};

}  // namespace netsetup

typedef netsetup::iNetSetupClient* (*PFN_GetNetSetupObj)(int version);
#define NETSETUP_INTERFACE_VERSION 6
