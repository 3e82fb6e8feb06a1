// The log-in road's files and rules: the quote server list (server_info.xml),
// the remembered users (user_info.xml, scrambled at rest, passwords
// protected), the per-user proxy settings (proxy_info.xml), the password
// value sent to the sign-on service, the ping output of the network test and
// the flow rates. All of them run on the UI thread except the ping helpers,
// which the speed-test worker calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AfxString.h"
#include "Containers.h"
#include "QintorDoc.h"
#include "ServiceDispose.h"

// One remembered account.
struct T_UsersInfo {
  CString m_StrUserName;
  CString m_StrPassword;  // as typed (opened from its protected form)
  // the name the sign-on service gave the account (its private folder's); empty: the typed one
  CString m_StrSignedOnName;
  int32_t m_bSave = 0;
  int32_t m_bLastUser = 0;
  int32_t m_iServerIndex = 0;
  int32_t m_iEnvIndex = 0;
  int32_t m_bAutoLogin = 0;
  int32_t m_bShowScToolBar = 0;
  std::vector<auth::T_Right> m_aRights;
};

// A proxy choice: kind 0 direct, 1 HTTP, 2 SOCKS4, 3 SOCKS5.
struct T_ProxySetting {
  int32_t m_iKind = 0;
  CString m_StrAddress;
  int32_t m_iPort = 0;
  CString m_StrUserName;
  CString m_StrPassword;
};

// ---- server_info.xml ----
// The built-in server when the file names none; its address is a setting
// (QTERM_DEFAULT_HOST in the environment), loopback by default.
T_HostInfo DefaultHostInfo();
// Reads the quote servers, the backup ports and, into the document when one
// is given, the message server and the calendar-tip host. The found flag is 1
// when at least one server was read.
void ReadServerListFile(CArray<T_HostInfo, T_HostInfo&>& aHosts, std::vector<int32_t>& aBackupPorts, CQintorDoc* pDoc,
                        int32_t& bFound);
// The host part of a server address ("http://h:1/x" -> "h", "h" -> "h").
CString HostOfAddress(const CString& StrAddress);

// ---- user_info.xml ----
// 0 when the file is missing, unreadable, has no root or the root no child.
int ReadUsersFile(CArray<T_UsersInfo, T_UsersInfo&>& aUsers);
// Stores the account after a registered user's sign-on (a new file when
// there is none or it has no UserInfo). The server index is kept only when
// it lies below iServerCount.
int StoreUserToFile(const T_UsersInfo& User, int iServerCount);
int UpdateUserAutoLogin(const CString& StrUserName, int iValue);
int UpdateUserScToolBar(const CString& StrUserName, int iValue);
// ServerIndex of every User with that name (0 when outside the list).
bool SaveUserServerIndex(const CString& StrUserName, int iServerIndex, int iServerCount);
// Once per run and key file, the first time the key that protects stored
// passwords is found unusable (the key file refused, or a password could not
// be sealed): true with the text that tells the user.
bool TakeProtectKeyNotice(CString& StrText);

// ---- the default account's password ----
// The first line of the file QTERM_DEFAULT_PASSWORD_FILE names, for a
// system configuration that names the default account but keeps no password
// of it. The file must be the user's own, readable by nobody else; otherwise
// (or without the setting) empty.
CString ReadDefaultPasswordFile();

// ---- proxy_info.xml ----
// The user whose private folder holds an account's files: the name the
// sign-on gave the remembered account typed as StrUser, else StrUser.
CString PrivateFolderUser(const CString& StrUser);
// The file of an account lives in that user's private folder, also when it is
// written before the sign-on under the typed name. Reading fails as a whole for
// a missing or malformed file, another structure or a missing required attribute.
bool ReadProxyFile(const CString& StrUser, T_ProxySetting& Setting, int32_t& bUseProxy, int32_t& bGreenChannel);
bool SaveProxyFile(const CString& StrUser, int32_t bUseProxy, const T_ProxySetting& Setting, int32_t bGreenChannel);
// After a sign-on that named the typed account otherwise: a file saved under
// the typed name before (the account was not remembered yet) moves to the
// signed-on user's folder, and the typed name's folders go when left empty.
bool MoveProxyFileToSignedOnUser(const CString& StrTyped, const CString& StrSignedOn);
// The file's text (the layout the readers of other versions expect).
std::string ProxyFileText(int32_t bUseProxy, const T_ProxySetting& Setting, int32_t bGreenChannel);

// ---- the password sent at sign-on ----
// 32 characters go unchanged; any other length goes as the lower-case hex
// MD5 of its UTF-8 bytes.
CString MakeLoginPasswordValue(const CString& StrPassword);

// ---- the network test ----
struct T_PingOutcome {
  enum class Kind { Measured, TimedOut, Failed } kind = Kind::Failed;
  long lMs = 0;
};
// Linux's ping ("rtt min/avg/max/mdev = a/b/c/d ms", "100% packet loss"),
// and the English and Chinese Windows forms.
T_PingOutcome ParsePingOutput(const std::string& StrOutput);
// "较快" below 50 ms, "快" below 100, "慢" below 150, else "较慢".
CString SpeedRating(long lMs);
// A host name or address that may go to the ping program.
bool IsValidPingHost(const std::string& StrHost);
// Runs the system's ping (argv, never a shell) once with a 10 s limit; the
// program is QTERM_PING_PROGRAM when set, else "ping" on the search path.
T_PingOutcome PingByProcess(const std::string& StrHost);

// ---- flow rates ----
// "%dB (%.2fKB/S)" with the rate bytes / (seconds * 1024), 0 without seconds.
CString FormatFlow(uint32_t uiBytes, uint32_t uiSeconds);
