#include "DownloadUrlToFile.h"

#include <filesystem>
#include <system_error>

#include "TextCoding.h"

int DownloadUrlToFile(const CString& StrUrl, const CString& StrPath, IBindStatusCallback* pProgress, BOOL) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path path(_UnicodeToUtf8(StrPath.GetString()));
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  if (fs::exists(path, ec)) {
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
    if (!fs::remove(path, ec)) return -1;
  }
  return URLDownloadToFileW(nullptr, StrUrl.GetString(), StrPath.GetString(), 0, pProgress) == S_OK ? 1 : -2;
}
