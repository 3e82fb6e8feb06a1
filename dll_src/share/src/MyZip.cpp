#include "MyZip.h"

#include "AfxTime.h"
#include "FileSystem.h"
#include "FolderOps.h"
#include "MessageCore.h"
#include "TextCoding.h"

#include <unzip.h>
#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr uLong kUtf8NameFlag = 0x800;  // general purpose bit 11: names are UTF-8
constexpr size_t kChunk = 64 * 1024;

bool IsSep(char16_t c) { return c == u'\\' || c == u'/'; }

CString WithoutTrailingSep(CString s) {
  while (s.GetLength() > 1 && IsSep(s[s.GetLength() - 1])) s.Truncate(s.GetLength() - 1);
  return s;
}

CString Join(const CString& folder, const CString& name) {
  if (folder.IsEmpty()) return name;
  if (IsSep(folder[folder.GetLength() - 1])) return folder + name;
  return folder + u"\\" + name;
}

// The modification time of a file as zip fields (local time).
void FillTime(const CString& path, zip_fileinfo& zi) {
  std::memset(&zi, 0, sizeof zi);
  struct stat st;
  time_t t = ::time(nullptr);
  if (::stat(qtsys::NativePath(path.Str()).c_str(), &st) == 0) t = st.st_mtime;
  struct tm lt;
  if (!localtime_r(&t, &lt)) return;
  zi.tmz_date.tm_sec = static_cast<uInt>(lt.tm_sec);
  zi.tmz_date.tm_min = static_cast<uInt>(lt.tm_min);
  zi.tmz_date.tm_hour = static_cast<uInt>(lt.tm_hour);
  zi.tmz_date.tm_mday = static_cast<uInt>(lt.tm_mday);
  zi.tmz_date.tm_mon = static_cast<uInt>(lt.tm_mon);
  zi.tmz_date.tm_year = static_cast<uInt>(lt.tm_year + 1900);
}

// An entry name as stored: UTF-8 when flagged or well-formed, else the GBK
// of archives made on Chinese systems.
CString DecodeName(const std::string& raw, uLong flag) {
  if ((flag & kUtf8NameFlag) || qtsys::IsValidUtf8(raw)) return qtstr::FromUtf8(raw);
  return CString(_MultiChar2Unicode(raw.c_str(), 936).c_str());
}

// The components of a safe relative entry name, or false for a name that is
// empty, absolute, has a drive letter or a ".." component.
bool SplitSafeName(const CString& name, std::vector<CString>& parts) {
  parts.clear();
  if (name.IsEmpty() || IsSep(name[0])) return false;
  if (name.GetLength() >= 2 && name[1] == u':') return false;
  CString part;
  for (int i = 0; i <= name.GetLength(); ++i) {
    if (i == name.GetLength() || IsSep(name[i])) {
      if (part == CString(u"..")) return false;
      // Windows drops trailing dots and blanks, so "..." or ". ." are ".." too.
      CString trimmed = part;
      trimmed.TrimRight(u". ");
      if (trimmed.IsEmpty() && !part.IsEmpty() && part != CString(u".")) return false;
      if (!part.IsEmpty() && part != CString(u".")) parts.push_back(part);
      part.Empty();
    } else {
      if (name[i] < 0x20) return false;
      part += name[i];
    }
  }
  return !parts.empty();
}

}  // namespace

int CMyZip::FolderExist(const CString& StrPath) {
  CString search = StrPath;
  if (search.IsEmpty() || !IsSep(search[search.GetLength() - 1])) search += u"\\";
  search += u"*.*";
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(search.GetString(), &fd);
  if (h == INVALID_HANDLE_VALUE) return 0;
  FindClose(h);
  return (fd.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE)) ? 1 : 0;
}

int CMyZip::CreatedMultipleDirectory(const WCHAR* pszPath) {
  if (!pszPath || !*pszPath) return 0;
  CString path(pszPath);
  if (!IsSep(path[path.GetLength() - 1])) path += u"\\";
  BOOL last = FALSE;
  for (int i = 1; i < path.GetLength(); ++i)
    if (IsSep(path[i])) last = CreateDirectoryW(path.Left(i).GetString(), nullptr);
  return last ? 1 : 0;
}

bool CMyZip::AddFile(const CString& StrPath, const CString& StrEntryName) {
  FILE* fp = _wfopen(StrPath.GetString(), u"rb");
  if (!fp) return false;
  zip_fileinfo zi;
  FillTime(StrPath, zi);
  std::string name = qtstr::ToUtf8(StrEntryName);
  bool ok = zipOpenNewFileInZip4_64(m_hZip, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                    0, kUtf8NameFlag, 1) == ZIP_OK;
  if (ok) {
    std::vector<char> buf(kChunk);
    size_t n;
    while (ok && (n = std::fread(buf.data(), 1, buf.size(), fp)) > 0)
      ok = zipWriteInFileInZip(m_hZip, buf.data(), static_cast<unsigned>(n)) == ZIP_OK;
    if (std::ferror(fp)) ok = false;
    if (zipCloseFileInZip(m_hZip) != ZIP_OK) ok = false;
  }
  std::fclose(fp);
  return ok;
}

bool CMyZip::BrowseFile(const CString& StrFolder, const CString& StrEntryPrefix) {
  CString search = StrFolder;
  if (search.IsEmpty() || !IsSep(search[search.GetLength() - 1])) search += u"\\";
  search += u"*.*";
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(search.GetString(), &fd);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    CString name(fd.cFileName);
    if (name == CString(u".") || name == CString(u"..")) continue;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;  // a link may lead out of the folder
    CString full = Join(StrFolder, name);
    CString entry = StrEntryPrefix + name;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      zip_fileinfo zi;
      FillTime(full, zi);
      zi.external_fa = FILE_ATTRIBUTE_DIRECTORY;
      std::string dirName = qtstr::ToUtf8(entry + u"/");
      if (zipOpenNewFileInZip4_64(m_hZip, dirName.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0, -MAX_WBITS,
                                  DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, kUtf8NameFlag, 0) != ZIP_OK ||
          zipCloseFileInZip(m_hZip) != ZIP_OK)
        ok = false;
      if (!BrowseFile(full, entry + u"/")) ok = false;
    } else if (!AddFile(full, entry)) {
      ok = false;
    }
  } while (ok && FindNextFileW(h, &fd));
  FindClose(h);
  return ok;
}

int CMyZip::Zip_PackFiles(const CString& StrFolder, const CString& StrZipPath) {
  if (StrFolder.IsEmpty() || StrZipPath.IsEmpty() || !FolderExist(StrFolder)) return 0;
  int sep = std::max(StrZipPath.ReverseFind(u'\\'), StrZipPath.ReverseFind(u'/'));
  CString zipFolder = sep >= 0 ? StrZipPath.Left(sep + 1) : CString();
  if (!zipFolder.IsEmpty() && !FolderExist(zipFolder) && !CreatedMultipleDirectory(zipFolder.GetString())) return 0;

  m_StrRootPath = WithoutTrailingSep(StrFolder);
  int last = std::max(m_StrRootPath.ReverseFind(u'\\'), m_StrRootPath.ReverseFind(u'/'));
  m_StrFolderName = m_StrRootPath.Mid(last + 1);
  if (m_StrFolderName == CString(u".") || m_StrFolderName == CString(u"..") || m_StrFolderName.IsEmpty()) {
    // "." names the current folder: use its real name.
    qtsys::PathLookup look = qtsys::LookupPath(m_StrRootPath.Str());
    WCHAR full[MAX_PATH] = {0};
    CString native = qtstr::FromUtf8(look.native);
    if (GetFullPathNameW(native.GetString(), MAX_PATH, full, nullptr) == 0) return 0;
    CString abs = WithoutTrailingSep(CString(full));
    m_StrFolderName = abs.Mid(std::max(abs.ReverseFind(u'/'), abs.ReverseFind(u'\\')) + 1);
  }

  std::string zipNative = qtsys::NativePath(StrZipPath.Str());
  m_hZip = zipOpen64(zipNative.c_str(), APPEND_STATUS_CREATE);
  if (!m_hZip) return 0;
  bool ok = BrowseFile(m_StrRootPath, m_StrFolderName + u"/");
  if (zipClose(m_hZip, nullptr) != ZIP_OK) ok = false;
  m_hZip = nullptr;
  if (!ok) {
    DeleteFileW(StrZipPath.GetString());  // no half archive is left to be sent
    return 0;
  }
  return GetFileAttributesW(StrZipPath.GetString()) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
}

int CMyZip::Zip_UnPackFiles(const CString& StrZipPath, const CString& StrTargetFolder, HWND hWnd) {
  if (StrTargetFolder.IsEmpty() || StrZipPath.IsEmpty()) return 0;
  qtsys::PathLookup zipLook = qtsys::LookupPath(StrZipPath.Str());
  if (!zipLook.exists || zipLook.isDir) return 0;
  if (!FolderExist(StrTargetFolder) && !CreatedMultipleDirectory(StrTargetFolder.GetString())) return 0;

  unzFile uf = unzOpen64(zipLook.native.c_str());
  m_hZip = uf;
  if (!uf) return 0;
  auto fail = [&](int code) {
    m_zipResult = code;
    unzClose(uf);
    m_hZip = nullptr;
    return 0;
  };
  unz_global_info64 gi;
  m_zipResult = unzGetGlobalInfo64(uf, &gi);
  if (m_zipResult != UNZ_OK) return fail(m_zipResult);
  const LPARAM count = static_cast<LPARAM>(gi.number_entry);
  m_zipEntry.index = static_cast<int>(count);

  std::vector<char> buf(kChunk);
  uint64_t unpacked = 0;  // bytes of every entry so far, as they come out
  for (uint64_t i = 0; i < gi.number_entry; ++i) {
    m_zipResult = i == 0 ? unzGoToFirstFile(uf) : unzGoToNextFile(uf);
    if (m_zipResult != UNZ_OK) return fail(m_zipResult);
    unz_file_info64 info;
    char rawName[1024];
    m_zipResult = unzGetCurrentFileInfo64(uf, &info, rawName, sizeof rawName, nullptr, 0, nullptr, 0);
    if (m_zipResult != UNZ_OK) return fail(m_zipResult);
    std::string raw(rawName, std::min<size_t>(info.size_filename, sizeof rawName - 1));
    CString name = DecodeName(raw, info.flag);
    m_zipEntry = ZipEntry();
    m_zipEntry.index = static_cast<int>(i);
    lstrcpynW(m_zipEntry.name, name.GetString(), MAX_PATH);
    m_zipEntry.attr = static_cast<DWORD>(info.external_fa);
    m_zipEntry.comp_size = static_cast<LONG>(info.compressed_size);
    m_zipEntry.unc_size = static_cast<LONG>(info.uncompressed_size);

    std::vector<CString> parts;
    if (!SplitSafeName(name, parts)) return fail(UNZ_BADZIPFILE);
    CString target = WithoutTrailingSep(StrTargetFolder);
    for (const CString& p : parts) target = Join(target, p);
    const bool isFolder = IsSep(name[name.GetLength() - 1]);
    if (isFolder) {
      if (!_tcheck_if_mkdir((target + u"\\").GetString())) return fail(UNZ_ERRNO);
    } else {
      if (!_tcheck_if_mkdir(target.GetString())) return fail(UNZ_ERRNO);
      m_zipResult = unzOpenCurrentFile(uf);
      if (m_zipResult != UNZ_OK) return fail(m_zipResult);
      // written beside the target, which is replaced only by a whole file
      const CString temp = target + u".unpacking";
      FILE* out = _wfopen(temp.GetString(), u"wb");
      if (!out) {
        unzCloseCurrentFile(uf);
        return fail(UNZ_ERRNO);
      }
      int n;
      bool ok = true, tooLarge = false;
      while ((n = unzReadCurrentFile(uf, buf.data(), static_cast<unsigned>(buf.size()))) > 0) {
        unpacked += static_cast<uint64_t>(n);
        if (unpacked > m_uiUnpackLimit) {
          tooLarge = true;
          break;
        }
        if (std::fwrite(buf.data(), 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) ok = false;
      }
      if (n < 0 || tooLarge) ok = false;
      if (std::fclose(out) != 0) ok = false;
      int closed = unzCloseCurrentFile(uf);  // UNZ_CRCERROR for damaged data
      if (tooLarge) closed = UNZ_OK;         // stopped early: no CRC to check
      if (ok && closed == UNZ_OK && !MoveFileExW(temp.GetString(), target.GetString(), MOVEFILE_REPLACE_EXISTING))
        ok = false;
      if (!ok || closed != UNZ_OK) {
        DeleteFileW(temp.GetString());
        return fail(tooLarge ? UNZ_BADZIPFILE : closed != UNZ_OK ? closed : UNZ_ERRNO);
      }
    }
    if (hWnd && IsWindow(hWnd)) PostMessageW(hWnd, WM_ZIP_UNPACK_PROGRESS, static_cast<WPARAM>(i), count);
  }
  m_zipResult = UNZ_OK;
  unzClose(uf);
  m_hZip = nullptr;
  return 1;
}
