/*
 * Writes a buffer to a temporary file beside the target and renames it over the target only once
 * writing, flushing and closing have succeeded, so a failed write leaves the old content alone.
 */
#include "FileReplace.h"

#include "FileSystem.h"
#include "FolderOps.h"
#include "Threads.h"

#include <atomic>
#include <cstdio>
#include <string>

bool WriteFileReplacing(const WCHAR* path, const void* data, size_t size) {
  if (!path || !*path || (size && !data)) return false;
  if (!_tcheck_if_mkdir(path)) return false;
  static std::atomic<unsigned> serial{0};
  // Process id plus counter keeps the temporary names of parallel calls apart, for example
  // path.1234.1.tmp.
  std::string tag = "." + std::to_string(GetCurrentProcessId()) + "." + std::to_string(++serial) + ".tmp";
  std::u16string temp = std::u16string(path) + std::u16string(tag.begin(), tag.end());
  FILE* f = _wfopen(temp.c_str(), u"wb");
  if (!f) return false;
  bool ok = (size == 0 || std::fwrite(data, 1, size, f) == size);
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = MoveFileExW(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING) != FALSE;
  if (!ok) DeleteFileW(temp.c_str());
  return ok;
}
