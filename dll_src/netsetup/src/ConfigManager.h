// The configuration client handed out by the factory, and its request side:
// one thread per request, at most one per kind at a time.
#pragma once

#include "ConfigParser.h"
#include "NetSetup.h"

#include <atomic>
#include <mutex>
#include <string>

namespace netsetup {

enum E_RequestKind {
  ERKAdSetting = 0,
  ERKCommonText,
  ERKQuoteTableTab,
  ERKToolbarFile,
  ERKDownloadUserData,
  ERKUploadUserData,
  ERKCount
};

// What one running request works on (its own copy).
struct T_ConfigRequest {
  E_RequestKind kind = ERKAdSetting;
  std::u16string url;
  std::string token, version, dataType, data;  // GBK
};

class CClientNet {
 public:
  explicit CClientNet(CConfigParser* parser);
  virtual ~CClientNet();
  CClientNet(const CClientNet&) = delete;
  CClientNet& operator=(const CClientNet&) = delete;

  void SetUrl(const std::u16string& url);
  void SetNotify(iNetSetupNotify* pNotify) { m_notify = pNotify; }
  bool StartRequest(E_RequestKind kind, const WCHAR* token, const WCHAR* version = nullptr,
                    const WCHAR* dataType = nullptr, const WCHAR* data = nullptr);
  // Waits for every request thread.
  void JoinAll();

  // {"cmd":{...},"en":0} and a line feed.
  static std::string BuildRequestBody(const T_ConfigRequest& request);

  static constexpr int kConnectTimeoutMs = 15000;
  static constexpr int kSendTimeoutMs = 30000;
  static constexpr int kReceiveTimeoutMs = 30000;
  // The whole exchange, however slowly the answer trickles in.
  static constexpr int kExchangeLimitMs = 90000;
  // A longer answer fails the exchange.
  static constexpr size_t kMaxAnswerBytes = 32u << 20;

 private:
  struct ThreadStart {
    CClientNet* self;
    T_ConfigRequest request;
  };
  static DWORD WINAPI RequestThread(LPVOID start);
  DWORD RunRequest(const T_ConfigRequest& request);

  std::mutex m_lock;  // the URL and the inputs
  std::u16string m_url;
  std::string m_second, m_token, m_version, m_dataType, m_data;
  std::atomic<iNetSetupNotify*> m_notify{nullptr};
  CConfigParser* m_parser;
  std::mutex m_threadLock;
  HANDLE m_threads[ERKCount] = {};
};

class CConfigManager : public iNetSetupClient {
 public:
  CConfigManager();
  virtual ~CConfigManager();

  bool SetUrl(const WCHAR* url) override;
  void Release() override;
  iServiceDispose* GetParser() override;
  void SetNotify(iNetSetupNotify* pNotify) override;
  bool QueryAdSetting(const WCHAR* token, const WCHAR* second) override;
  bool QueryCommonText(const WCHAR* token) override;
  bool QueryQuoteTableTab(const WCHAR* token) override;
  bool QueryToolbarFile(const WCHAR* token, const WCHAR* version) override;
  bool DownloadUserData(const WCHAR* token, const WCHAR* dataType) override;
  bool UploadUserData(const WCHAR* token, const WCHAR* dataType, const WCHAR* data) override;

 private:
  CClientNet m_client;
  CConfigParser m_parser;
};

}  // namespace netsetup
