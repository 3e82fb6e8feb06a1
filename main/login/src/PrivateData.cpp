#include "PrivateData.h"

#include <filesystem>
#include <system_error>

#include "LoginFiles.h"
#include "MyZip.h"
#include "UrlMon.h"

namespace fs = std::filesystem;

CString PrivateArchiveName(const CString& StrLoginName) {
  const std::string utf8 = qtstr::ToUtf8(StrLoginName);
  const bool dots = utf8.empty() || utf8 == "." || utf8 == "..";
  std::string out;
  for (unsigned char c : utf8) {
    if (!dots && (std::isalnum(c) || c == '.' || c == '-' || c == '_')) {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  if (utf8.empty()) out = "%00";
  return qtstr::FromUtf8(out);
}

namespace {
bool HoldsLinks(const fs::path& dir) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, fs::directory_options::none, ec), end; it != end; it.increment(ec)) {
    if (ec) return true;
    if (it->is_symlink(ec)) return true;
  }
  return ec.value() != 0;
}

// Ends a download that grows past its limit.
class CSizeCap : public IBindStatusCallback {
 public:
  explicit CSizeCap(uint64_t uiMax) : m_uiMax(uiMax) {}
  HRESULT OnProgress(ULONG ulProgress, ULONG ulProgressMax, ULONG, LPCWSTR) override {
    return ulProgress > m_uiMax || ulProgressMax > m_uiMax ? E_ABORT : S_OK;
  }

 private:
  uint64_t m_uiMax;
};
}  // namespace

PrivateDataResult FetchPrivateData(const CString& StrAddress, const CString& StrServiceHost,
                                   const CString& StrLoginName, const CString& StrFolder, uint64_t uiMaxBytes) {
  if (StrAddress.IsEmpty()) return PrivateDataResult::NoAddress;
  if (StrAddress.Left(8).CompareNoCase(u"https://") != 0 || StrServiceHost.IsEmpty() ||
      HostOfAddress(StrAddress).CompareNoCase(StrServiceHost) != 0)
    return PrivateDataResult::Refused;
  const fs::path root = fs::path(qtstr::ToUtf8(StrFolder)) / "private";
  std::error_code ec;
  fs::create_directories(root, ec);
  const fs::path archive = root / (qtstr::ToUtf8(PrivateArchiveName(StrLoginName)) + ".zip");
  CSizeCap cap(uiMaxBytes);
  if (URLDownloadToFileW(nullptr, StrAddress.GetString(), archive.u16string().c_str(), 0, &cap) != S_OK ||
      fs::file_size(archive, ec) > uiMaxBytes) {
    fs::remove(archive, ec);
    return PrivateDataResult::DownloadFailed;
  }
  const fs::path staging = root / (".unpack-" + archive.stem().string());
  fs::remove_all(staging, ec);
  fs::create_directories(staging, ec);
  CMyZip zip;
  zip.SetUnpackLimit(uiMaxBytes);
  const bool unpacked = zip.Zip_UnPackFiles(CString(archive.u16string().c_str()),
                                            CString((staging.u16string() + u"/").c_str()), nullptr) != 0;
  if (!unpacked || HoldsLinks(staging)) {
    fs::remove_all(staging, ec);
    return PrivateDataResult::UnpackFailed;  // the archive stays
  }
  // into place: each file replaces its old copy
  bool moved = true;
  for (fs::recursive_directory_iterator it(staging, ec), end; it != end && !ec; it.increment(ec)) {
    const fs::path rel = fs::relative(it->path(), staging, ec);
    const fs::path dest = root / rel;
    if (it->is_directory()) {
      fs::create_directories(dest, ec);
    } else {
      fs::create_directories(dest.parent_path(), ec);
      fs::rename(it->path(), dest, ec);
      if (ec) moved = false;
    }
  }
  fs::remove_all(staging, ec);
  if (!moved) return PrivateDataResult::UnpackFailed;
  fs::remove(archive, ec);
  return PrivateDataResult::Done;
}
