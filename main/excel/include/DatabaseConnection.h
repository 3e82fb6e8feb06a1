// The terminal's one connection to the signed-in user's profit/loss
// database: the file "TradeLoacate.mdb" of the user's private configuration
// folder, opened through the database layer (an SQLite file). No password is
// shared between users: the file is the user's own and is kept readable by
// its owner only (mode 0600); the password setting is empty unless set.
//
// Thread contract: one thread at a time (the UI thread); not locked.
#pragma once

#include "AfxString.h"

class CDataBase;

class CDatabaseConnection {
 public:
  static CDatabaseConnection& Instance();
  virtual ~CDatabaseConnection();

  // Connects first while not connected; the open database or null. The
  // object stays the connection's: callers never delete it.
  CDataBase* GetDataBase();
  void Connect();
  bool OpenFile(const CString& StrPath, const CString& StrPassword, long lOptions);

  // The database password setting (empty: none in the connection string).
  void SetPassword(const CString& StrPassword) { m_StrPassword = StrPassword; }
  const CString& GetPassword() const { return m_StrPassword; }
  bool HasDataBaseObject() const { return m_pDataBase != nullptr; }
  bool IsConnected() const { return m_bConnected; }
  // Back to the first state (tests; the process keeps one for its life).
  void Reset();

 private:
  CDatabaseConnection() = default;
  CDataBase* m_pDataBase = nullptr;
  bool m_bConnected = false;
  CString m_StrPassword;
};
