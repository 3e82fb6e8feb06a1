// The sign-on client: the host loads the plug-in by name ("signongate.dll"),
// asks GetSignonGateObj for interface version 6, gives the client the
// service's base address and queues requests; one worker thread per client
// sends them in order, stores the parsed answers and reports to the sink.
// Wide texts are UTF-16 and may be empty but not null.
#pragma once

#include "RightsTable.h"
#include "ServiceDispose.h"
#include "WinDef.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One used function, for the usage records.
struct T_UsageRecord {
  std::u16string funname;
  int32_t producttype = 0;
  int32_t viewcnt = 0;
};

namespace auth {

// Called on the client's worker thread; texts are valid during the call only.
class iSignonGateNotify {
 public:
  virtual void OnLogin(bool ok, const WCHAR* message) = 0;
  virtual void OnQueryCustInfo(bool ok, const WCHAR* message) = 0;
  virtual void OnLogout(bool ok, const WCHAR* message) = 0;
  virtual void OnQueryPermission(bool ok, const WCHAR* message) = 0;
  virtual void OnQueryTip(bool ok, const WCHAR* message) = 0;
  virtual void OnQueryTimingMsg(bool ok, const WCHAR* message) = 0;
  virtual void OnSaveUserRecord(bool ok, const WCHAR* message) = 0;
  virtual void OnQueryServerInfo(bool ok, const WCHAR* message) = 0;
  virtual void OnQueryAdvert(bool ok, const WCHAR* message) = 0;
  virtual void OnQueryBanner(bool ok, const WCHAR* message) = 0;
  virtual void OnQueryBottom(bool ok, const WCHAR* message) = 0;
  virtual void OnQueryToolbar(bool ok, const WCHAR* message) = 0;
  virtual void OnUpdateUserStock(bool ok, const WCHAR* message) = 0;
  virtual void OnUploadFile(bool ok, bool isData, const WCHAR* message) = 0;
  virtual void OnQuerySubscribe(bool ok, const WCHAR* message) = 0;
  virtual void OnSessionInvalid(const WCHAR* message) = 0;
  virtual void OnQueryUserStock(bool ok, const WCHAR* message) = 0;
  virtual void OnRequestUrl(const char* gbkAnswer) = 0;
  virtual void OnStrategyRoute(const char* answer) = 0;
  virtual void OnQueryChooseModes(const char* answer) = 0;
  virtual void OnQueryChooseResult(const char* answer, const char* modeCode) = 0;
  virtual void OnQueryChooseConfig(const char* answer, const char* productCode) = 0;
  virtual void OnQueryAllChooseTypes(const char* answer) = 0;
  virtual void OnQueryStockList(const char* answer, bool within30Days) = 0;
  virtual void OnCheckSession(const char* answer) = 0;

 protected:
  ~iSignonGateNotify() = default;
};

class iSignonGate {
 public:
  virtual bool Init(const WCHAR* baseUrl, const std::vector<int32_t>& list) = 0;
  // Drops the requests ahead of a queued log-out and ends the worker; must
  // not be called from a sink operation.
  virtual void Stop() = 0;
  virtual void Release() = 0;
  virtual iServiceDispose* GetServiceDispose() = 0;
  virtual void SetNotify(iSignonGateNotify* pNotify) = 0;
  virtual bool Login(const WCHAR* mobile, const WCHAR* pwd, const WCHAR* orgCode, const WCHAR* deviceToken,
                     const WCHAR* channelType, const WCHAR* versionNumber) = 0;
  virtual bool AltLogin(const WCHAR* a, const WCHAR* b, int32_t c) = 0;
  virtual bool QueryCustInfo() = 0;
  virtual bool Logout() = 0;
  virtual bool RefreshSessionCode() = 0;
  virtual bool UpdateUserStock(const T_UserStock* stocks, int count) = 0;
  virtual bool UploadFile() = 0;
  virtual bool UploadFileData(const std::string& fileText) = 0;
  virtual bool QuerySubscribe() = 0;
  virtual bool AddUserStock(const T_UserStock* stocks, int count) = 0;
  virtual bool DeleteUserStock(const T_UserStock* stocks, int count) = 0;
  virtual bool QueryUserStock() = 0;
  virtual bool QueryAdvert(const WCHAR* mdl) = 0;
  virtual bool QueryTimingMsg(const WCHAR* sendinterStr) = 0;
  virtual bool QueryPermission(const WCHAR* mdl, int32_t ptype) = 0;
  virtual bool QueryTip(const WCHAR* mdl) = 0;
  virtual bool QueryServerInfo(const WCHAR* pKey, const WCHAR* orgCode, int32_t ser, bool bm, int32_t um, bool urm,
                               bool lv) = 0;
  virtual bool QueryServerInfoById(int32_t ser, bool bm, int32_t um, bool urm, bool lv) = 0;
  virtual bool QueryBanner() = 0;
  virtual bool QueryBottom() = 0;
  virtual bool CheckSession() = 0;
  virtual bool QueryToolbar(int32_t ver) = 0;
  virtual bool SaveUserRecord(const std::vector<T_UsageRecord>& records) = 0;
  virtual bool RequestUrl(const WCHAR* url, const std::string& date) = 0;
  virtual bool QueryAllChooseTypes() = 0;
  virtual bool QueryChooseModes(const WCHAR* typeCode) = 0;
  virtual bool QueryChooseConfig(const WCHAR* productCode) = 0;
  virtual bool QueryChooseResult(const WCHAR* modeCode) = 0;
  virtual bool QueryStockList(bool within30Days) = 0;
  virtual bool StrategyRoute(int32_t unused, const WCHAR* stockCode) = 0;

 protected:
  ~iSignonGate() = default;
};

}  // namespace auth

// The plug-in's factory: a new client for version 6, else null.
typedef auth::iSignonGate* (*PFN_GetSignonGateObj)(int32_t version);
#define SIGNONGATE_INTERFACE_VERSION 6
// The messages of a failed exchange: no answer in time (and every failure
// not named below), a connection refused or a name not found, an answer
// over the size limit.
inline constexpr char16_t kSignonExchangeFailed[] = u"获取http回包数据超时";
inline constexpr char16_t kSignonUnreachable[] = u"无法连接认证服务器";
inline constexpr char16_t kSignonAnswerTooLarge[] = u"http回包数据过大";
// Whether a message is one of the three above (the exchange failed, the
// service gave no answer of its own).
inline bool IsSignonExchangeFailure(const char16_t* text) {
  if (!text) return false;
  const std::u16string_view t(text);
  return t == kSignonExchangeFailed || t == kSignonUnreachable || t == kSignonAnswerTooLarge;
}
