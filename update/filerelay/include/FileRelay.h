// filerelay's work: the machine list, the version of a file, and the HTTPS
// download of each newer file.
//
// Safety: an entry is fetched only over https (http only to this machine,
// for the loopback servers), never through a redirect, only with status 200,
// and copied over the local file only when its SHA-256 equals the entry's
// "SHA256" and its version is numerically higher. The download goes to a
// file made by mkstemp in a private folder of its own.
#pragma once

#include <list>
#include <string>

#include "AfxString.h"
#include "WinDef.h"
#include "WinHttp.h"

struct T_MachineRecord {
  CString URL;
  CString CmpVer;
  CString COPYFLE;
  CString SHA256;
};

std::list<T_MachineRecord>& GetMachineList();
bool ReadMachineList(std::list<T_MachineRecord>& list, const CString& path = u".\\patcher.d\\filerelayAddr.xml");
// What RelayFiles did with each record (for tests).
enum class RelayOutcome { Skipped, UpToDate, Copied, Refused, DownloadFailed };
std::vector<RelayOutcome> RelayFiles();
CString GetFileVersionText(const CString& path);
CString MakeUniqueTempName(const CString& path);

class CHttpSession {
 public:
  CHttpSession();
  ~CHttpSession();
  CHttpSession(const CHttpSession&) = delete;
  CHttpSession& operator=(const CHttpSession&) = delete;
  HINTERNET m_hSession = nullptr;
};

bool SplitUrl(const CString& url, INTERNET_SCHEME* scheme, INTERNET_PORT* port, CString* host, CString* path);
// 0 whole body written; 1 bad URL; 2 other error; 3 unreachable or invalid
// answer; 4 time-out; 5 target not created; 6 refused (scheme or status).
int DownloadToFile(CHttpSession& session, const CString& url, const CString& target);
