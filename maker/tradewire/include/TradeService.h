// The server side of the framed protocol over a simulator: answers the
// requests of one connection. The loopback trade server runs one per
// connection; the client's in-process mode runs one of its own.
//
// Thread contract: a service serves one connection from one thread at a time;
// the simulator and the user table it points at carry their own locks.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "TradeFrame.h"
#include "TradeSimulator.h"

// Accounts that may log in. Only a salted SHA-256 digest of each password is
// kept, never the password itself.
class CTradeUserTable {
 public:
  void AddUser(const CString& account, const CString& password);
  bool Check(const CString& account, const CString& password) const;
  bool ChangePassword(const CString& account, const CString& oldPassword, const CString& newPassword);

 private:
  struct Entry {
    std::string salt, digest;
  };
  static std::string Digest(const std::string& salt, const CString& password);
  mutable std::mutex m_lock;
  std::map<CString, Entry> m_users;
};

class CTradeService {
 public:
  // users null: every account logs in (the simulated log-in of the terminal's user).
  CTradeService(CTradeSimulator& sim, CTradeUserTable* users);

  // Fault switches the loopback server turns.
  void SetRefuseLogin(bool on) { m_refuseLogin = on; }
  // Where the log-in answer says the prices come from: "1" the market data
  // centre (the default), "0" this server's quote list.
  void SetQuotePush(const CString& StrPush) { m_StrQuotePush = StrPush; }

  // Answers one request frame (kind, serial, body); frames to send back. A body
  // that does not decode gets a status answer saying so.
  std::vector<std::string> Handle(uint16_t kind, uint32_t serial, const char* body, size_t size);
  bool LoggedIn() const { return m_sessionId > 0; }

 private:
  bool SessionOk(const CString& account, const CString& sessionText1) const;
  std::string Status(uint32_t serial, int value, const char16_t* text) const;

  CTradeSimulator& m_sim;
  CTradeUserTable* m_users;
  std::atomic<bool> m_refuseLogin{false};
  int m_sessionId = 0;
  CString m_account;
  CString m_sessionText;
  CString m_StrQuotePush = u"1";
  static std::atomic<int> s_nextSession;
};
