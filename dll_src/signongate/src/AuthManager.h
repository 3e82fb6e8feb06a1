// The sign-on client handed out by the factory: builds each request of the
// catalogue and queues it on its CClientNet.
#pragma once

#include "ClientNet.h"
#include "SignonGate.h"
#include "UserAuthParser.h"

namespace auth {

class CAuthManager : public iSignonGate {
 public:
  CAuthManager();
  virtual ~CAuthManager();

  bool Init(const WCHAR* baseUrl, const std::vector<int32_t>& list) override;
  void Stop() override;
  void Release() override;
  iServiceDispose* GetServiceDispose() override;
  void SetNotify(iSignonGateNotify* pNotify) override;
  bool Login(const WCHAR* mobile, const WCHAR* pwd, const WCHAR* orgCode, const WCHAR* deviceToken,
             const WCHAR* channelType, const WCHAR* versionNumber) override;
  bool AltLogin(const WCHAR* a, const WCHAR* b, int32_t c) override;
  bool QueryCustInfo() override;
  bool Logout() override;
  bool RefreshSessionCode() override;
  bool UpdateUserStock(const T_UserStock* stocks, int count) override;
  bool UploadFile() override;
  bool UploadFileData(const std::string& fileText) override;
  bool QuerySubscribe() override;
  bool AddUserStock(const T_UserStock* stocks, int count) override;
  bool DeleteUserStock(const T_UserStock* stocks, int count) override;
  bool QueryUserStock() override;
  bool QueryAdvert(const WCHAR* mdl) override;
  bool QueryTimingMsg(const WCHAR* sendinterStr) override;
  bool QueryPermission(const WCHAR* mdl, int32_t ptype) override;
  bool QueryTip(const WCHAR* mdl) override;
  bool QueryServerInfo(const WCHAR* pKey, const WCHAR* orgCode, int32_t ser, bool bm, int32_t um, bool urm,
                       bool lv) override;
  bool QueryServerInfoById(int32_t ser, bool bm, int32_t um, bool urm, bool lv) override;
  bool QueryBanner() override;
  bool QueryBottom() override;
  bool CheckSession() override;
  bool QueryToolbar(int32_t ver) override;
  bool SaveUserRecord(const std::vector<T_UsageRecord>& records) override;
  bool RequestUrl(const WCHAR* url, const std::string& date) override;
  bool QueryAllChooseTypes() override;
  bool QueryChooseModes(const WCHAR* typeCode) override;
  bool QueryChooseConfig(const WCHAR* productCode) override;
  bool QueryChooseResult(const WCHAR* modeCode) override;
  bool QueryStockList(bool within30Days) override;
  bool StrategyRoute(int32_t unused, const WCHAR* stockCode) override;

  // Requests waiting to be sent.
  size_t QueuedRequestCount() { return m_client.QueuedRequestCount(); }

 private:
  enum class Coding { Gbk, Utf8 };
  // Queues a request whose document is {"cmd": cmd}.
  bool Queue(int32_t code, const char16_t* path, const Json::Value& cmd, Coding coding, const std::string& extra = {});
  void QueueDocument(int32_t code, const std::u16string& url, std::string document, const std::string& extra);
  std::string Session();
  static std::string StockList(const T_UserStock* stocks, int count);

  CUserAuthParser m_store;
  CClientNet m_client;
};

}  // namespace auth
