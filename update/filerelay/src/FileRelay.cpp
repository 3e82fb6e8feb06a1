/*
 * Brings single local files up to date from a list of machine records. ReadMachineList fills the
 * list shared through GetMachineList, and RelayFiles walks it, settling what it can from the
 * record and the local file before it opens a connection. DownloadToFile writes into a temporary
 * file, which replaces the local one only after its digest and its own version have been checked.
 * Each record adds exactly one outcome, so outcomes line up with records, and a failed record does
 * not stop the next.
 */
#include "FileRelay.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <tinyxml.h>

#include <cstdio>
#include <filesystem>

#include "FileSystem.h"
#include "LastError.h"
#include "UpdateCommon.h"
#include "UpdateDownload.h"

namespace {

// TinyXML returns null for an element without text; it becomes an empty string, which RelayFiles
// treats like a missing field.
CString FrAnsi(const char* text) {
  if (!text) return CString();
  // element texts in the thread's code page, as the list's writer meant them
  return CString(qtstr::FromUtf8(text));
}

// Closes the handle on every way out of DownloadToFile. The request is declared after the
// connection there and is therefore closed before it.
struct FrHandle {
  HINTERNET h = nullptr;
  ~FrHandle() {
    if (h) WinHttpCloseHandle(h);
  }
};

// Maps the last error of a failed WinHTTP call to DownloadToFile's result codes; an error not
// listed here counts as 2.
int FrErrorCode(DWORD error) {
  switch (error) {
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
    case ERROR_WINHTTP_CANNOT_CONNECT:
    case ERROR_WINHTTP_CONNECTION_ERROR:
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE: return 3;
    case ERROR_WINHTTP_TIMEOUT: return 4;
    default: return 2;
  }
}

}  // namespace

std::list<T_MachineRecord>& GetMachineList() {
  static std::list<T_MachineRecord> list;
  return list;
}

// False means that the file could not be loaded. A document whose first child is not a Machine
// element is valid and gives an empty list.
bool ReadMachineList(std::list<T_MachineRecord>& list, const CString& path) {
  // Emptied before loading, so a failed read does not leave the records of an earlier one.
  list.clear();
  TiXmlDocument doc;
  if (!LoadXmlFile(doc, path)) return false;
  TiXmlElement* root = doc.RootElement();
  TiXmlElement* first = root->FirstChildElement();
  if (!first || std::string(first->Value()) != "Machine") return true;
  int count = 0;
  // The count caps the list at 10000 records however long the file is.
  for (TiXmlElement* m = first; m && count < 10000; m = m->NextSiblingElement(), ++count) {
    T_MachineRecord r;
    // The order of the fields does not matter, unknown tags are passed over, and a repeated tag
    // overwrites the earlier value.
    for (TiXmlElement* c = m->FirstChildElement(); c; c = c->NextSiblingElement()) {
      const std::string tag = c->Value();
      const CString text = FrAnsi(c->GetText());
      if (tag == "URL")
        r.URL = text;
      else if (tag == "COPYFLE")
        r.COPYFLE = text;
      else if (tag == "CmpVer")
        r.CmpVer = text;
      else if (tag == "SHA256")
        r.SHA256 = text;
    }
    list.push_back(r);
  }
  return true;
}

// Empty means that no version information could be read, which RelayFiles takes as no usable local
// file.
CString GetFileVersionText(const CString& path) {
  CModuleVersion v;
  if (!v.LoadVersionInfo(path)) return CString();
  CString text;
  // Each DWORD holds two parts of 16 bits: 0x00060001 and 0x00000002 give 6.1.0.2.
  text.Format(u"%d.%d.%d.%d", HIWORD(v.dwFileVersionMS), LOWORD(v.dwFileVersionMS), HIWORD(v.dwFileVersionLS),
              LOWORD(v.dwFileVersionLS));
  return text;
}

// Returns the path itself if it is free, otherwise the first free name with 0 to 9999 appended,
// such as a.tmp0, and an empty string if all are taken. Nothing is created.
CString MakeUniqueTempName(const CString& path) {
  if (!PathExists(path)) return path;
  for (int i = 0; i <= 9999; ++i) {
    CString name;
    name.Format(u"%s%d", path.GetString(), i);
    if (!PathExists(name)) return name;
  }
  return CString();
}

CHttpSession::CHttpSession() {
  // no redirect is followed (the layer hands a 3xx answer over as it is)
  m_hSession =
      WinHttpOpen(u"Mozilla/5.0", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
}

CHttpSession::~CHttpSession() {
  if (m_hSession) WinHttpCloseHandle(m_hSession);
}

// The output arguments are written only on success.
bool SplitUrl(const CString& url, INTERNET_SCHEME* scheme, INTERNET_PORT* port, CString* host, CString* path) {
  char16_t hostBuf[2084] = {}, pathBuf[2084] = {};
  URL_COMPONENTS uc{};
  uc.dwStructSize = sizeof uc;
  uc.lpszHostName = hostBuf;
  uc.dwHostNameLength = 2084;
  uc.lpszUrlPath = pathBuf;
  uc.dwUrlPathLength = 2084;
  if (!WinHttpCrackUrl(url.GetString(), 0, 0, &uc)) return false;
  *scheme = uc.nScheme;
  *port = uc.nPort;
  *host = hostBuf;
  *path = pathBuf;
  return true;
}

int DownloadToFile(CHttpSession& session, const CString& url, const CString& target) {
  INTERNET_SCHEME scheme = 0;
  INTERNET_PORT port = 0;
  CString host, path;
  if (!SplitUrl(url, &scheme, &port, &host, &path)) return 1;
  // Decided before any connection is opened, so a refused address causes no traffic.
  if (!IsAllowedUpdateUrl(url)) return 6;
  FrHandle connect{WinHttpConnect(session.m_hSession, host.GetString(), port, 0)};
  if (!connect.h) return 2;
  // The secure flag follows the scheme; without it an https address would be requested in plain
  // text.
  FrHandle request{
      WinHttpOpenRequest(connect.h, u"GET", path.GetString(), nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                         WINHTTP_FLAG_REFRESH | (scheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0))};
  if (!request.h) return 2;
  if (!WinHttpSendRequest(request.h, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
      !WinHttpReceiveResponse(request.h, nullptr))
    return FrErrorCode(GetLastError());
  DWORD status = 0, size = sizeof status;
  if (!WinHttpQueryHeaders(request.h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, nullptr, &status, &size,
                           nullptr) ||
      status != 200)
    return 6;
  // Opened only after status 200, so a refused answer leaves the target untouched.
  FILE* f = _wfopen(target.GetString(), u"wb");
  if (!f) return 5;
  char buf[4000];
  int64_t total = 0;
  while (true) {
    DWORD got = 0;
    if (!WinHttpReadData(request.h, buf, sizeof buf, &got)) {
      // The error is read first, because closing and deleting the file may change the last error.
      const int code = FrErrorCode(GetLastError());
      std::fclose(f);
      DeleteFileForced(target);
      return code;
    }
    // A successful read of zero bytes marks the end of the body.
    if (got == 0) break;
    total += got;
    // The limit is 256 MiB, or 268435456 bytes: a body of exactly that size passes, and a block
    // that would cross it is not written. The partial file is removed.
    if (total > (256 << 20) || std::fwrite(buf, 1, got, f) != got) {  // bounded
      std::fclose(f);
      DeleteFileForced(target);
      return 2;
    }
  }
  std::fclose(f);
  return 0;
}

std::vector<RelayOutcome> RelayFiles() {
  std::vector<RelayOutcome> outcomes;
  // a private folder of this run, not a guessable name in a shared folder
  std::string folderTemplate = std::filesystem::temp_directory_path().string() + "/filerelay-XXXXXX";
  // mkdtemp fills in the template in place and returns a pointer into it, so the string must
  // outlive dir. If it fails, the loop still runs and reports records that need no download.
  const char* dir = ::mkdtemp(folderTemplate.data());
  for (const T_MachineRecord& r : GetMachineList()) {
    if (r.COPYFLE.IsEmpty() || r.CmpVer.IsEmpty()) {
      outcomes.push_back(RelayOutcome::Skipped);
      continue;
    }
    // Checked before the version is read, so a path that leaves the folder is not even opened.
    if (!IsSafeListPath(r.COPYFLE)) {
      outcomes.push_back(RelayOutcome::Refused);
      continue;
    }
    const CString local = u".\\" + r.COPYFLE;
    const CString localVersion = GetFileVersionText(local);
    // An equal version is up to date as well. A local file that is missing or has no version goes
    // on to the download.
    if (!localVersion.IsEmpty() && CompareVersion(localVersion, r.CmpVer) >= 0) {
      outcomes.push_back(RelayOutcome::UpToDate);
      continue;
    }
    if (!dir || r.SHA256.IsEmpty()) {
      outcomes.push_back(RelayOutcome::Refused);
      continue;
    }
    std::string tmpPath = std::string(dir) + "/machine.XXXXXX";
    // Creates the file under a unique name; the descriptor is not needed, since DownloadToFile
    // opens the file again by name.
    const int fd = ::mkstemp(tmpPath.data());
    if (fd < 0) {
      outcomes.push_back(RelayOutcome::DownloadFailed);
      continue;
    }
    ::close(fd);
    const CString tmp = qtstr::FromUtf8(tmpPath);
    CHttpSession session;
    const int rc = DownloadToFile(session, r.URL, tmp);
    if (rc == 0) {
      const CString got = GetFileVersionText(tmp);
      std::string sha;
      const bool digestOk = FileSha256Hex(tmp, &sha) && CString(qtstr::FromUtf8(sha)).CompareNoCase(r.SHA256) == 0;
      const bool newer = !got.IsEmpty() && (localVersion.IsEmpty() || CompareVersion(localVersion, got) < 0);
      if (digestOk && newer) {
        CreateFolders(local);
        const std::string native = qtsys::NativePath(local.Str());
        // The copy is staged beside the target because the temporary folder may be on another file
        // system, where rename does not work. The rename then swaps the whole file at once, and a
        // failed copy leaves the old one in place.
        const std::string staged = native + ".relay";
        std::error_code ec;
        std::filesystem::copy_file(tmpPath, staged, std::filesystem::copy_options::overwrite_existing, ec);
        if (!ec) {
          // mkstemp creates its file readable by the owner only and the copy takes over that mode,
          // so the program's mode is set before the rename.
          std::filesystem::permissions(staged, std::filesystem::perms(0755), ec);
          std::filesystem::rename(staged, native, ec);
        }
        outcomes.push_back(ec ? RelayOutcome::DownloadFailed : RelayOutcome::Copied);
      } else {
        outcomes.push_back(RelayOutcome::Refused);
      }
    } else {
      outcomes.push_back(RelayOutcome::DownloadFailed);
    }
    ::unlink(tmpPath.c_str());
  }
  // rmdir removes only an empty folder; each round has already unlinked its own temporary file.
  if (dir) ::rmdir(dir);
  return outcomes;
}
