#include "DownloadUrlToFile.h"

#include <filesystem>
#include <system_error>

#include "TextCoding.h"

int DownloadUrlToFile(const CString& StrUrl, const CString& StrPath, IBindStatusCallback* pProgress, BOOL) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path path(_UnicodeToUtf8(StrPath.GetString()));
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  // the old file stays until a whole answer replaces it (the layer writes
  // beside it and renames): it must be a file that can be replaced
  if (fs::exists(path, ec)) {
    if (!fs::is_regular_file(path, ec)) return -1;
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
  }
  return URLDownloadToFileW(nullptr, StrUrl.GetString(), StrPath.GetString(), 0, pProgress) == S_OK ? 1 : -2;
}
