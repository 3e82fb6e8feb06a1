// Records shared by the quote engine (wirecore), the news engine (tidings)
// and the data centre: the server-list entry, the status records of quote and
// news connections, and the result of a request.
#pragma once

#include <cstdint>
#include <cstring>

#include "afxbase.h"

// One entry of the data centre's server list.
struct _ServerInfo {
  int32_t iServerId;         // host value 1: carried into the status records
  int32_t iServiceType;      // not read by the engines
  WCHAR wszName[64];         // display name, zero-terminated
  WCHAR wszAddr[64];         // host name or dotted address, zero-terminated
  int32_t iPort;             // TCP port
  int32_t iHttpPort;         // host value 2
  int32_t iReserved;         // host value 3
  int32_t iMaxOnline;        // maximum online users
  int32_t iNetType;          // network type
  WCHAR wszKey[64];          // not read by the engines
  int32_t iServerState;      // host value 4; 1 in a fresh entry

  _ServerInfo() {
    std::memset(this, 0, sizeof *this);
    iServerState = 1;
  }
};
static_assert(sizeof(_ServerInfo) == 416, "_ServerInfo layout");

// Status of one quote-server connection, filled by the quote engine and read
// by the data centre's server optimiser and the terminal's server dialogs.
class CServerState {
 public:
  CServerState() = default;
  CServerState(const CServerState&) = default;
  CServerState& operator=(const CServerState&) = default;
  ~CServerState() = default;

  int32_t m_bConnected = 0;
  int32_t m_iAuthState = 2;          // 0 authenticated, 1 authenticating, 2 not authenticated
  uint32_t m_uiSecondsConnected = 0;
  int32_t m_iBytesSent = 0;
  int32_t m_iBytesRecv = 0;
  int32_t m_iPing = 0;               // milliseconds, as the host last set it
  CString m_StrName;
  CString m_StrAddr;
  int32_t m_iId = 0;                 // connection id
  int32_t m_iServerId = 0;           // host value 1
  int32_t m_iPort = 0;
  int32_t m_iHttpPort = 0;           // host value 2
  int32_t m_iReserved = 0;           // host value 3
  int32_t m_iMaxOnline = 0;
  int32_t m_iServerState = 0;        // host value 4
  int32_t m_iNetType = 0;
  int32_t m_iSortIndex = 0;          // preference order
  int32_t m_iScore = -1;             // the host's composite score
  int32_t m_iFailedSessions = 0;     // sessions of this server lost in a row since one authenticated
};

// Status of one news-server connection.
struct T_NewsServerState {
  int32_t m_bConnected = 0;
  uint32_t m_uiSecondsConnected = 0;
  int32_t m_iBytesSent = 0;
  int32_t m_iBytesRecv = 0;
  int32_t m_iPing = 0;
  CString m_StrName;                 // not filled by the news engine
  CString m_StrAddr;
  int32_t m_iId = 0;
  int32_t m_iServerId = 0;           // host value 1
  int32_t m_iPort = 0;
  int32_t m_iHttpPort = 0;           // host value 2
  int32_t m_iReserved = 0;           // host value 3
  int32_t m_iMaxOnline = 0;
  int32_t m_iServerState = 0;        // host value 4
  int32_t m_iNetType = 0;
  int32_t m_iSortIndex = 0;
  int32_t m_iScore = -1;
};

// Result of a request: the serial written into its header and the id of the
// connection that took it.
struct T_RequestRet {
  int32_t m_iSerial = -1;
  int32_t m_iServerId = -1;
};

// A data service and the ids of its connected servers.
class T_TinyServiceInfo {
 public:
  T_TinyServiceInfo() = default;
  T_TinyServiceInfo(const T_TinyServiceInfo& o) { *this = o; }
  T_TinyServiceInfo& operator=(const T_TinyServiceInfo& o) {
    if (this != &o) {
      m_iServiceId = o.m_iServiceId;
      m_aCommIds.Copy(o.m_aCommIds);
    }
    return *this;
  }
  ~T_TinyServiceInfo() = default;

  int32_t m_iServiceId = -1;
  CArray<long, long> m_aCommIds;
};

// Why a quote connection is reported as dead.
enum E_ReConnectType {
  ERCTUnpackTooLong = 0,  // a started packet stayed incomplete for 60 s
  ERCTNoDataAtAll = 1,    // nothing at all was received for 60 s
};
