// The counters of the connections a data centre holds, as the network
// windows read them: every quote connection and every news connection with
// its bytes up and down and its seconds connected, a quote connection with its
// state. UI thread.
#pragma once

#include <cstdint>
#include <vector>

#include "afxbase.h"

class CAbsCenterManager;

struct T_ConnectionCounters {
  int32_t iKind = 0;  // 1 quote, 0 news
  CString StrName;
  CString StrAddress;
  int32_t iPort = 0;
  int32_t iIndex = 0;  // the connection's id
  uint32_t uiSent = 0, uiReceived = 0, uiSeconds = 0;
  // the connection's own state, as its engine holds it (a quote connection's
  // authentication and failed sessions too)
  int32_t iConnected = 0;
  int32_t iAuthState = 2;       // 0 authenticated, 1 authenticating, 2 not
  int32_t iFailedSessions = 0;  // its sessions that failed in a row
};

// Empty without a data centre or without connections of a kind.
void GetCenterConnectionCounters(CAbsCenterManager* pCenter, std::vector<T_ConnectionCounters>& aOut);
