// Proxy settings of a connection: kind, address, port, user and password.
#pragma once

#include "afxbase.h"

class CProxyInfo {
 public:
  enum E_ProxyType { EPTNone = 0, EPTHttp = 1, EPTSock4 = 2, EPTSock5 = 3 };

  CProxyInfo() = default;

  unsigned long IsUseProxy() const {
    return m_iProxyType == EPTHttp || m_iProxyType == EPTSock4 || m_iProxyType == EPTSock5 ? 1 : 0;
  }

  int32_t m_iProxyType = EPTNone;  // 0 none (direct), 1 HTTP, 2 SOCKS4, 3 SOCKS5
  CString m_StrProxyHost;          // host name or dotted address
  int32_t m_iProxyPort = 0;
  CString m_StrUserName;           // empty: no authentication
  CString m_StrUserPwd;
};
