#include "UrlDownload.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "TextCoding.h"

HRESULT AfxBindStatusCallback::OnProgress(ULONG ulProgress, ULONG ulProgressMax, ULONG, LPCWSTR) {
  if (!m_pProgress) return S_OK;
  return m_pProgress->OnProgress(ulProgress, ulProgressMax) ? S_OK : E_ABORT;
}

int DownloadUrlToFile(const CString& StrUrl, const CString& StrPath, IDownloadProgress* pProgress, bool bClearCache) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string native = _UnicodeToUtf8(StrPath.GetString());
  const fs::path path(native);
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  const fs::file_status st = fs::symlink_status(path, ec);
  if (fs::exists(st)) {
    // the old file is replaced only by a whole answer: it must be a file
    // that can be replaced, in a folder that can be written
    if (!fs::is_regular_file(st)) return -1;
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
    const std::string folder = path.has_parent_path() ? path.parent_path().string() : std::string(".");
    if (::access(native.c_str(), W_OK) != 0 || ::access(folder.c_str(), W_OK) != 0) return -1;
  }
  if (bClearCache) {
    CString name = StrPath.Mid(StrPath.ReverseFind(u'/') + 1);
    name = name.Mid(name.ReverseFind(u'\\') + 1);
    const int dot = name.Find(u'.');
    CStringArray names;
    names.Add(name);
    names.Add(dot >= 0 ? name.Left(dot) : CString());
    ClearUrlCacheEntries(names);
  }
  AfxBindStatusCallback callback(pProgress);
  const HRESULT hr = URLDownloadToFileW(nullptr, StrUrl.GetString(), StrPath.GetString(), 0, &callback);
  return FAILED(hr) ? -2 : 1;
}

bool ClearUrlCacheEntries(const CStringArray& aNames) { return aNames.GetSize() > 0; }

CString urldownload::GetFileVersionText(const CString&) { return u"0.0.0.0"; }

int64_t GetFileModifyTime(const CString& StrPath) {
  struct stat s {};
  if (::stat(_UnicodeToUtf8(StrPath.GetString()).c_str(), &s) != 0) return 0;
  return static_cast<int64_t>(s.st_mtime);
}
