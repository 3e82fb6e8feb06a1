#include "DataFileWriter.h"

#include "CodePage.h"
#include "FileReplace.h"
#include "FileSystem.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace auth {

namespace {

std::u16string Wide(const std::string& narrow) { return qtsys::MultiToWide(CP_ACP, narrow); }

bool Exists(const std::string& narrow) { return GetFileAttributesW(Wide(narrow).c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

bool MakeDirectories(const char* path) {
  if (!path || !*path) return false;
  if (Exists(path)) return true;
  const size_t length = std::strlen(path);
  if (length >= 512) return false;
  std::string work(path, length);
  bool ok = true;
  for (size_t i = 1; i < work.size(); ++i) {
    if (work[i] != '/' && work[i] != '\\') continue;
    const std::string folder = work.substr(0, i);
    if (!Exists(folder) && !CreateDirectoryW(Wide(folder).c_str(), nullptr)) ok = false;
    work[i] = '\\';
  }
  return ok;
}

bool WriteDataFile(const char* path, const void* data, size_t length, bool append) {
  if (!path || !*path || (length && !data)) return false;
  MakeDirectories(path);
  const std::u16string wide = Wide(path);
  if (!append) return WriteFileReplacing(wide.c_str(), data, length);
  FILE* f = _wfopen(wide.c_str(), u"ab");
  if (!f) return false;
  bool ok = length == 0 || std::fwrite(data, 1, length, f) == length;
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace auth
