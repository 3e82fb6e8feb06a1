/*
 * Creates the folders leading to a path, restricts a folder tree to its owner, and deletes folder
 * trees. Both deleters recurse into subfolders before removing the folder itself and share the
 * link helpers, so a link is removed without entering its target. They return nothing, so a caller
 * that needs the outcome has to check the disk.
 */
#include "FolderOps.h"

#include "FileSystem.h"

#include <filesystem>
#include <string>

namespace {

bool Exists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::u16string JoinSearch(const std::u16string& folder, const char16_t* pattern) {
  std::u16string s = folder;
  if (s.empty() || (s.back() != u'\\' && s.back() != u'/')) s += u'\\';
  return s + pattern;
}

std::u16string Join(const std::u16string& folder, const char16_t* name) {
  std::u16string s = folder;
  if (s.empty() || (s.back() != u'\\' && s.back() != u'/')) s += u'\\';
  return s + name;
}

// Removes a symbolic link itself, never what it points to.
void RemoveLink(const std::u16string& path, DWORD attributes) {
  // A link to a folder has to be removed as a folder; a file link, or a failed folder removal,
  // goes to DeleteFileW.
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || !RemoveDirectoryW(path.c_str())) DeleteFileW(path.c_str());
}

// A folder given as a link: the link goes, the tree it points to stays.
bool RemovedAsLink(const std::u16string& folder) {
  const DWORD a = GetFileAttributesW(folder.c_str());
  if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  RemoveLink(folder, a);
  return true;
}

}  // namespace

// Creates only the parts that are followed by a separator: for a\b\c.txt it makes a and a\b, which
// lets WriteFileReplacing pass a file path. After a failure it still tries the deeper folders, but
// returns 0.
int _tcheck_if_mkdir(const WCHAR* pszPath) {
  if (!pszPath || !*pszPath) return 0;
  std::u16string path(pszPath);
  if (Exists(path)) return 1;
  int result = 1;
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i] != u'/' && path[i] != u'\\') continue;
    std::u16string prefix = path.substr(0, i);
    if (!Exists(prefix) && !CreateDirectoryW(prefix.c_str(), nullptr)) result = 0;
  }
  return result;
}

int MakePrivateFolder(const CString& StrFolder) {
  namespace fs = std::filesystem;
  if (StrFolder.IsEmpty()) return 0;
  const fs::path folder(qtsys::NativePath(StrFolder.GetString()));
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Success is judged by the folder being there, not by the error code of the creation.
  if (!fs::is_directory(folder, ec)) return 0;
  // the first folder named "private" on the way: everything below it is the user's
  fs::path top;
  fs::path p = folder.lexically_normal();
  // A trailing separator leaves an empty file name, which would hide a last folder named "private"
  // from the search.
  if (p.filename().empty()) p = p.parent_path();
  for (; top.empty() && !p.empty() && p.has_relative_path(); p = p.parent_path())
    if (p.filename() == "private") top = p;
  if (top.empty()) top = folder;
  int result = 1;
  auto own = [&](const fs::path& p, bool bFolder) {
    if (fs::is_symlink(p, ec)) return;  // a link's target is not ours to change
    // Replacing the permissions drops all group and other access; folders also need the execute
    // bit so the owner can enter them.
    fs::permissions(p, bFolder ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace, ec);
    // Kept in result because the next call that takes ec overwrites it.
    if (ec) result = 0;
  };
  // The iterator below does not yield its starting folder, so top is handled separately.
  own(top, true);
  for (auto it = fs::recursive_directory_iterator(top, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    own(it->path(), it->is_directory(ec) && !it->is_symlink(ec));
  if (ec) result = 0;
  return result;
}

void _tremove_dir(const WCHAR* pszFolder) {
  if (!pszFolder || !*pszFolder) return;
  std::u16string folder(pszFolder);
  if (RemovedAsLink(folder)) return;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(JoinSearch(folder, u"*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      // Skips every name that starts with a dot, not just the two special entries. Such an entry
      // stays, and so does its folder, since RemoveDirectoryW removes only empty ones;
      // DeleteDirectory deletes these entries too.
      if (fd.cFileName[0] == u'.') continue;
      std::u16string full = Join(folder, fd.cFileName);
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        RemoveLink(full, fd.dwFileAttributes);
      else if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        _tremove_dir(full.c_str());
      else
        DeleteFileW(full.c_str());
    } while (FindNextFileW(h, &fd));
    FindClose(h);
  }
  RemoveDirectoryW(folder.c_str());
}

void DeleteDirectory(const CString& StrFolder) {
  if (StrFolder.IsEmpty()) return;
  const std::u16string& folder = StrFolder.Str();
  if (RemovedAsLink(folder)) return;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(JoinSearch(folder, u"*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::u16string name(fd.cFileName);
      if (name == u"." || name == u"..") continue;
      std::u16string full = Join(folder, fd.cFileName);
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        RemoveLink(full, fd.dwFileAttributes);  // never what it points to
        continue;
      }
      // Clears the read-only attribute, which would make DeleteFileW fail.
      SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        DeleteDirectory(CString(full));
      } else {
        DeleteFileW(full.c_str());
      }
    } while (FindNextFileW(h, &fd));
    // The search handle is closed first, since an open one can keep Windows from removing the
    // folder.
    FindClose(h);
  }
  RemoveDirectoryW(folder.c_str());
}
