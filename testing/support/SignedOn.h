// The sign-on client loaded and logged in to the loopback sign-on service,
// for fixtures that need a signed-on user; the answers it gets are counted.
#pragma once

#include <atomic>
#include <cstdint>

#include "AfxString.h"
#include "HttpServicePeer.h"
#include "SignonGate.h"
#include "SignonGateHelper.h"

namespace qtest {

// The client's answers, counted per kind (on the client's worker thread).
class CSignonCounter : public auth::iSignonGateNotify {
 public:
  std::atomic<int> logins{0}, subscribes{0};
  void OnLogin(bool, const WCHAR*) override { ++logins; }
  void OnQueryCustInfo(bool, const WCHAR*) override {}
  void OnLogout(bool, const WCHAR*) override {}
  void OnQueryPermission(bool, const WCHAR*) override {}
  void OnQueryTip(bool, const WCHAR*) override {}
  void OnQueryTimingMsg(bool, const WCHAR*) override {}
  void OnSaveUserRecord(bool, const WCHAR*) override {}
  void OnQueryServerInfo(bool, const WCHAR*) override {}
  void OnQueryAdvert(bool, const WCHAR*) override {}
  void OnQueryBanner(bool, const WCHAR*) override {}
  void OnQueryBottom(bool, const WCHAR*) override {}
  void OnQueryToolbar(bool, const WCHAR*) override {}
  void OnUpdateUserStock(bool, const WCHAR*) override {}
  void OnUploadFile(bool, bool, const WCHAR*) override {}
  void OnQuerySubscribe(bool, const WCHAR*) override { ++subscribes; }
  void OnSessionInvalid(const WCHAR*) override {}
  void OnQueryUserStock(bool, const WCHAR*) override {}
  void OnRequestUrl(const char*) override {}
  void OnStrategyRoute(const char*) override {}
  void OnQueryChooseModes(const char*) override {}
  void OnQueryChooseResult(const char*, const char*) override {}
  void OnQueryChooseConfig(const char*, const char*) override {}
  void OnQueryAllChooseTypes(const char*) override {}
  void OnQueryStockList(const char*, bool) override {}
  void OnCheckSession(const char*) override {}
};

// A part of a fixture: the service, the client and its counted answers.
class SignedOnPart {
 protected:
  // Starts the service, loads the client and logs the user in (waiting up to waitMs for the answer).
  void SignOn(const WCHAR* pszUser, const WCHAR* pszPassword, const WCHAR* pszOrg, uint32_t waitMs = 30000);
  // The client stopped and unloaded.
  void SignOff();

  peers::HttpServicePeer m_peer;
  CSignonGateHelper m_helper;
  auth::iSignonGate* m_gate = nullptr;
  CSignonCounter m_sink;
};

}  // namespace qtest
