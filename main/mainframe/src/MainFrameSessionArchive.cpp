// The private settings archive: packed and uploaded at log-out, fetched and
// unpacked at the session start (through the log-in road's unpack rules:
// https from a configured host only, a size cap, a staging folder that
// refuses absolute, ".." and link entries). UI thread.
#include <filesystem>
#include <fstream>
#include <vector>

#include "LoginFiles.h"
#include "MainFrameHelpers.h"
#include "MainFrm.h"
#include "MyZip.h"
#include "PathFactory.h"
#include "PrivateData.h"
#include "QintorDoc.h"
#include "ServiceDispose.h"
#include "SignonGate.h"
#include "SysConfig.h"

namespace fs = std::filesystem;

namespace {
CString CurrentFolder() {
  char16_t folder[MAX_PATH + 1] = {0};
  ::GetCurrentDirectoryW(MAX_PATH, folder);
  return CString(folder);
}

fs::path ArchivePath(const CString& StrFolder, const CString& StrLoginName) {
  return fs::path(qtstr::ToUtf8(StrFolder)) / "private" / (qtstr::ToUtf8(PrivateArchiveName(StrLoginName)) + ".zip");
}
}  // namespace

std::string CMainFrame::ReadFileBase64(const CString& StrPath) {
  std::ifstream in(fs::path(qtstr::ToUtf8(StrPath)), std::ios::binary | std::ios::ate);
  if (!in) return {};
  const std::streamoff length = in.tellg();
  if (length <= 0 || static_cast<uint64_t>(length) > kMaxPrivateArchiveBytes) return {};
  std::vector<char> bytes(static_cast<size_t>(length));
  in.seekg(0);
  if (!in.read(bytes.data(), length)) return {};
  // four characters for every three bytes begun, and the terminator
  std::vector<char> text(4 * ((bytes.size() + 2) / 3) + 1);
  const int n = EncodeBase64Url(text.data(), bytes.data(), static_cast<int>(bytes.size()));
  return std::string(text.data(), n > 0 ? static_cast<size_t>(n) : 0);
}

bool CMainFrame::UploadPrivateConfig() {
  T_LoginUserInfo user;
  GetLoginUserInfo(user);
  return UploadPrivateConfig(CString(user.loginName.c_str()));
}

bool CMainFrame::UploadPrivateConfig(const CString& StrLoginName) {
  // without a name the whole private tree would go
  if (StrLoginName.IsEmpty()) return false;
  const CString folder = CurrentFolder();
  const fs::path root = fs::path(qtstr::ToUtf8(folder)) / "private";
  const fs::path source = root / qtstr::ToUtf8(CPathFactory::GetPrivateFolderName(StrLoginName));
  const fs::path archive = ArchivePath(folder, StrLoginName);
  CMyZip zip;
  if (!zip.Zip_PackFiles(CString(source.u16string().c_str()), CString(archive.u16string().c_str()))) return false;
  const std::string text = ReadFileBase64(CString(archive.u16string().c_str()));
  auth::iSignonGate* gate = GetSignonGate();
  bool sent = false;
  if (!text.empty() && gate) sent = gate->UploadFileData(text);
  std::error_code ec;
  fs::remove(archive, ec);
  return sent;
}

bool CMainFrame::DownloadPrivateConfig() {
  auth::iSignonGate* gate = GetSignonGate();
  auth::iServiceDispose* answers = gate ? gate->GetServiceDispose() : nullptr;
  if (!answers || !CSysConfig::Instance()->m_bSavePrivateConfig) return false;
  const CString address = qtstr::FromUtf8(answers->GetFileAnswer());
  if (address.IsEmpty()) return false;
  // the archive comes from the sign-on service: the set host, else one of
  // the configured servers
  CString host = m_StrArchiveHost;
  if (host.IsEmpty()) {
    CArray<T_HostInfo, T_HostInfo&> servers;
    ReadQuoteServerList(servers);
    for (INT_PTR i = 0; i < servers.GetSize(); ++i)
      if (HostOfAddress(servers[i].m_StrAddress).CompareNoCase(HostOfAddress(address)) == 0)
        host = HostOfAddress(servers[i].m_StrAddress);
  }
  T_LoginUserInfo user;
  answers->CopyUserInfo(user);
  const CString name(user.loginName.c_str());
  if (name.IsEmpty()) return false;
  return FetchPrivateData(address, host, name, CurrentFolder(), kMaxPrivateArchiveBytes) == PrivateDataResult::Done;
}
