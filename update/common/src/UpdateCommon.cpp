/*
 * Provides the shared groundwork for updating: path and text handling, file access, starting and
 * counting programs, checksums, lock files, version reading and XML lookup. Paths come in as
 * CString and go either to Win32-style calls or, through NativePath, to POSIX ones. The program
 * folder is the root of several results: the loader's message name is a checksum over it, so
 * programs in the same folder arrive at the same message id. One mutex guards both the stored
 * command line and the test folder override. SetOwnCommandLine has to run before GetOwnCommandLine
 * can return anything but an empty text.
 */
#include "UpdateCommon.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <tinyxml.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "FileSystem.h"
#include "Library.h"
#include "MessageCore.h"
#include "Process.h"
#include "Profile.h"
#include "XmlReader.h"

namespace {

// Guards g_StrUpdCommandLine and the string behind UpdFolderOverride. It is not recursive, so code
// holding it must not call GetProgramFolder or GetProgramPath.
std::mutex g_updCmdLock;
CString g_StrUpdCommandLine;

std::string UpdNative(const CString& path) { return qtsys::NativePath(path.Str()); }

bool UpdIsSep(char16_t c) { return c == u'\\' || c == u'/'; }

}  // namespace

// ---- paths and texts ----------------------------------------------------------------------------------

void AppendSlash(char16_t* text, int capacity) {
  if (!text || capacity <= 0) return;
  int len = 0;
  while (len < capacity && text[len]) ++len;
  if (len == 0 || UpdIsSep(text[len - 1])) return;
  // A text that is too long for the buffer stays as it is, without a slash. With capacity 8, a
  // text of 5 characters is the longest that gets one: the slash goes to index 5 and the zero to
  // index 6.
  if (len < capacity - 2) {
    text[len] = u'\\';
    text[len + 1] = 0;
  }
}

void AppendSlash(CString& text) {
  if (text.IsEmpty()) return;
  const char16_t last = text[text.GetLength() - 1];
  if (!UpdIsSep(last)) text += u"\\";
}

// Cuts a long source to fit and still returns true; false means only a bad argument. With capacity
// 4, "abcdef" becomes "abc": the loop stops at i = 4, which is set back to 3 for the closing zero.
bool CopyTextSafe(char16_t* target, int capacity, const char16_t* source) {
  if (!target || !source || capacity <= 0) return false;
  int i = 0;
  for (; i < capacity && source[i]; ++i) target[i] = source[i];
  if (i >= capacity) i = capacity - 1;
  target[i] = 0;
  return true;
}

namespace {
bool UpdIsTrim(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }
}  // namespace

// Works in place and looks at no more than capacity - 1 characters, so a buffer without a closing
// zero gets one. The kept part can overlap its new position, hence memmove.
char16_t* TrimText(char16_t* text, int capacity) {
  if (!text || capacity <= 0) return text;
  int len = 0;
  while (len < capacity - 1 && text[len]) ++len;
  text[len] = 0;
  int start = 0;
  while (start < len && UpdIsTrim(text[start])) ++start;
  int end = len;
  while (end > start && UpdIsTrim(text[end - 1])) --end;
  std::memmove(text, text + start, (end - start) * sizeof(char16_t));
  text[end - start] = 0;
  return text;
}

CString TrimText(const CString& text) {
  std::u16string s = text.Str();
  size_t a = 0, b = s.size();
  while (a < b && UpdIsTrim(s[a])) ++a;
  while (b > a && UpdIsTrim(s[b - 1])) --b;
  return CString(s.substr(a, b - a).c_str());
}

// Outputs without a matching part are left untouched, so callers should pass in empty strings. A
// forward slash counts as the separator only when the path has no backslash. "C:\app\core.tar.gz"
// gives folder "C:\app", name "core.tar" and extension "gz": the folder loses its separator and
// only the last dot splits.
void SplitPath(const CString& path, CString* folder, CString* name, CString* extension) {
  const std::u16string s = path.Str();
  size_t sep = s.rfind(u'\\');
  if (sep == std::u16string::npos) sep = s.rfind(u'/');
  std::u16string rest = s;
  if (sep != std::u16string::npos) {
    if (folder) *folder = CString(s.substr(0, sep).c_str());
    rest = s.substr(sep + 1);
  }
  const size_t dot = rest.rfind(u'.');
  if (dot != std::u16string::npos) {
    if (extension) *extension = CString(rest.substr(dot + 1).c_str());
    rest = rest.substr(0, dot);
  }
  if (name) *name = CString(rest.c_str());
}

// Empty parts in the middle are kept, but a separator at the end adds none: "a,,b," gives "a", ""
// and "b", since start is then 5, the size of the text. An empty text gives an empty list.
void SplitText(std::vector<CString>& list, const CString& text, char16_t separator) {
  list.clear();
  const std::u16string s = text.Str();
  size_t start = 0;
  while (start < s.size()) {
    const size_t at = s.find(separator, start);
    if (at == std::u16string::npos) {
      list.emplace_back(s.substr(start).c_str());
      return;
    }
    list.emplace_back(s.substr(start, at - start).c_str());
    start = at + 1;
  }
}

void ReplaceChar(CString& text, char16_t oldChar, char16_t newChar) {
  std::u16string s = text.Str();
  std::replace(s.begin(), s.end(), oldChar, newChar);
  text = CString(s.c_str());
}

// Token 0 is the program itself. A quote groups text only when it opens a token, and a missing
// closing quote takes the rest of the line. For "C:\a b\x.exe" in quotes followed by -s, index 0
// gives C:\a b\x.exe and index 1 gives -s. An empty quoted token and a missing one both return an
// empty text, so found is what tells them apart.
CString GetCommandLineToken(const CString& commandLine, int index, bool* found) {
  const std::u16string s = commandLine.Str();
  size_t i = 0;
  int n = 0;
  if (found) *found = false;
  while (true) {
    while (i < s.size() && s[i] == u' ') ++i;
    if (i >= s.size()) return CString();
    std::u16string token;
    if (s[i] == u'"') {
      const size_t end = s.find(u'"', i + 1);
      token = s.substr(i + 1, end == std::u16string::npos ? std::u16string::npos : end - i - 1);
      i = end == std::u16string::npos ? s.size() : end + 1;
    } else {
      const size_t end = s.find(u' ', i);
      token = s.substr(i, end == std::u16string::npos ? std::u16string::npos : end - i);
      i = end == std::u16string::npos ? s.size() : end;
    }
    if (n == index) {
      if (found) *found = true;
      size_t a = 0, b = token.size();
      while (a < b && token[a] == u' ') ++a;
      while (b > a && token[b - 1] == u' ') --b;
      return CString(token.substr(a, b - a).c_str());
    }
    ++n;
  }
}

// The buffer is left unchanged when there is no such token. With capacity 4, the quoted token "ab
// cd" is cut to "ab " and then trimmed to "ab".
bool GetCommandLineToken(const CString& commandLine, int index, char16_t* buffer, int capacity) {
  if (!buffer || capacity <= 0) return false;
  bool found = false;
  CString token = GetCommandLineToken(commandLine, index, &found);
  if (!found) return false;
  // cut to capacity - 1 before the spaces are trimmed, as the buffer form does
  std::u16string raw = token.Str();
  if (static_cast<int>(raw.size()) > capacity - 1) raw.resize(capacity - 1);
  while (!raw.empty() && raw.back() == u' ') raw.pop_back();
  CopyTextSafe(buffer, capacity, raw.c_str());
  return true;
}

namespace {
// Empty means no override. A stored folder always ends in a separator, which
// SetProgramFolderForTest sees to, so GetProgramPath can append the file name directly. Callers
// hold g_updCmdLock.
CString& UpdFolderOverride() {
  static CString folder;
  return folder;
}

CString ModulePath() {
  char16_t path[4096] = {};
  GetModuleFileNameW(nullptr, path, 4096);
  return CString(path);
}
}  // namespace

// In a test's installation the program lies in that folder, under its own name.
CString GetProgramPath() {
  CString path = ModulePath();
  std::lock_guard<std::mutex> g(g_updCmdLock);
  if (UpdFolderOverride().IsEmpty()) return path;
  const std::u16string s = path.Str();
  const size_t sep = s.find_last_of(u"\\/");
  return UpdFolderOverride() + CString(s.substr(sep == std::u16string::npos ? 0 : sep + 1).c_str());
}

void SetProgramFolderForTest(const CString& folder) {
  std::lock_guard<std::mutex> g(g_updCmdLock);
  UpdFolderOverride() = folder;
  if (!folder.IsEmpty() && !UpdIsSep(folder[folder.GetLength() - 1])) UpdFolderOverride() += u"/";
}

// The result ends in a separator, so callers append a file name without adding one. It is empty
// when the module path has no separator.
CString GetProgramFolder() {
  {
    std::lock_guard<std::mutex> g(g_updCmdLock);
    if (!UpdFolderOverride().IsEmpty()) return UpdFolderOverride();
  }
  CString path = ModulePath();
  const std::u16string s = path.Str();
  const size_t sep = s.find_last_of(u"\\/");
  return sep == std::u16string::npos ? CString() : CString(s.substr(0, sep + 1).c_str());
}

void GetProgramFolder(char16_t* buffer, int capacity) {
  CopyTextSafe(buffer, capacity, GetProgramFolder().GetString());
}

bool SetProgramFolderCurrent() {
  const CString folder = GetProgramFolder();
  return !folder.IsEmpty() && SetCurrentDirectoryW(folder.GetString());
}

std::u16string Utf8ToWide(const std::string& text) { return qtstr::FromUtf8(text).Str(); }
std::string WideToUtf8(const CString& text) { return qtstr::ToUtf8(text); }
CString Utf8ToCString(const char* text) { return text ? qtstr::FromUtf8(text) : CString(); }

CString GetOwnCommandLine() {
  std::lock_guard<std::mutex> g(g_updCmdLock);
  return g_StrUpdCommandLine;
}

// Quotes the program name in every case and other arguments when they are empty or contain a
// space, so that GetCommandLineToken can cut the line back into the same tokens. The arguments
// /opt/qt, a b and -x become "/opt/qt" "a b" -x.
void SetOwnCommandLine(int argc, char** argv) {
  CString line;
  for (int i = 0; i < argc; ++i) {
    CString a = qtstr::FromUtf8(argv[i]);
    if (!line.IsEmpty()) line += u" ";
    line += (i == 0 || a.Find(u' ') >= 0 || a.IsEmpty()) ? CString(u"\"") + a + u"\"" : a;
  }
  std::lock_guard<std::mutex> g(g_updCmdLock);
  g_StrUpdCommandLine = line;
}

// ---- files and programs --------------------------------------------------------------------------------

bool CreateFolders(const CString& path) {
  if (PathExists(path)) return true;
  const std::u16string s = path.Str();
  bool ok = true;
  // Creates a folder for the text before each separator, so the last part is taken as a file name
  // unless the path ends in a separator: "data\logs\a.txt" creates "data" and "data\logs".
  // Starting at 1 skips a leading root separator. A failure is remembered, but the loop goes on.
  for (size_t i = 1; i < s.size(); ++i) {
    if (!UpdIsSep(s[i])) continue;
    const CString part(s.substr(0, i).c_str());
    if (part.IsEmpty() || PathExists(part)) continue;
    if (!CreateDirectoryW(part.GetString(), nullptr)) ok = false;
  }
  return ok;
}

// Null data or a length of zero or less counts as no data: the file is then written empty, or with
// append only opened and closed. The result of CreateFolders is not needed, because the write
// itself fails if the folder is missing.
bool WriteWholeFile(const CString& path, const void* data, int length, bool append) {
  CreateFolders(path);
  const size_t size = length > 0 && data ? static_cast<size_t>(length) : 0;
  if (!append) {
    // through a temporary file and a rename: a reader or a crash never meets a cut file
    return qtsys::WriteFileAtomically(qtsys::NativePath(path.Str()),
                                      std::string_view(static_cast<const char*>(data), size), false);
  }
  FILE* f = _wfopen(path.GetString(), u"ab");
  if (!f) return false;
  const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
  // fclose comes first in the condition so that the file is closed even after a short write. It
  // also flushes, so a disk error that appears only then is reported as a failure.
  return std::fclose(f) == 0 && written;
}

// The caller frees the block with delete[]. Test the pointer for success, not the length: an empty
// or oversized file returns null although length already holds its size. Four zero bytes follow
// the data and are not counted, so the block can be read as a terminated text.
BYTE* ReadWholeFile(const CString& path, int* length, int maxBytes) {
  if (length) *length = 0;
  FILE* f = _wfopen(path.GetString(), u"rb");
  if (!f) return nullptr;
  const long len = GetOpenFileLength(f);
  if (length) *length = static_cast<int>(len);
  if (len <= 0 || len > maxBytes) {
    std::fclose(f);
    return nullptr;
  }
  BYTE* block = new BYTE[len + 4];
  const size_t got = std::fread(block, 1, static_cast<size_t>(len), f);
  std::fclose(f);
  if (got != static_cast<size_t>(len)) {
    delete[] block;
    return nullptr;
  }
  std::memset(block + len, 0, 4);
  return block;
}

// Puts the read position back where it was, so it can be called in the middle of reading. A failed
// position query gives 0, the same as an empty file.
long GetOpenFileLength(FILE* stream) {
  if (!stream) return 0;
  const long pos = std::ftell(stream);
  std::fseek(stream, 0, SEEK_END);
  const long len = std::ftell(stream);
  std::fseek(stream, pos, SEEK_SET);
  return len < 0 ? 0 : len;
}

long GetFileLength(const CString& path) {
  if (path.IsEmpty()) return 0;
  FILE* f = _wfopen(path.GetString(), u"rb");
  if (!f) return 0;
  const long len = GetOpenFileLength(f);
  std::fclose(f);
  return len;
}

bool FileExists(const CString& path) {
  if (path.IsEmpty()) return false;
  const DWORD a = GetFileAttributesW(path.GetString());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool PathExists(const CString& path) {
  return !path.IsEmpty() && GetFileAttributesW(path.GetString()) != INVALID_FILE_ATTRIBUTES;
}

bool CopyFileForced(const CString& source, const CString& target) {
  // through a copy beside the target and a rename: a reader sees the old file or the new one, never a cut one
  const CString temp = target + u".updating";
  // By Win32 rules a read-only file refuses to be overwritten, so the attributes are reset both on
  // a copy left over from an earlier run and, further down, on the target before it is replaced.
  SetFileAttributesW(temp.GetString(), FILE_ATTRIBUTE_NORMAL);
  if (CopyFileW(source.GetString(), temp.GetString(), FALSE) == FALSE) {
    DeleteFileW(temp.GetString());
    return false;
  }
  SetFileAttributesW(target.GetString(), FILE_ATTRIBUTE_NORMAL);
  if (MoveFileExW(temp.GetString(), target.GetString(), MOVEFILE_REPLACE_EXISTING) == FALSE) {
    DeleteFileW(temp.GetString());
    return false;
  }
  return true;
}

bool DeleteFileForced(const CString& path) {
  SetFileAttributesW(path.GetString(), FILE_ATTRIBUTE_NORMAL);
  return DeleteFileW(path.GetString()) != FALSE;
}

// Lets Windows-style program names work where the binary has no extension: "loader.exe" resolves
// to "loader" if only that exists. The exact name wins if both exist. When neither is found the
// unchanged native path comes back, so a result does not prove that the file exists.
std::string ResolveProgramFile(const CString& programPath) {
  std::string native = UpdNative(programPath);
  struct stat st {};
  if (::stat(native.c_str(), &st) == 0) return native;
  if (native.size() > 4) {
    std::string tail = native.substr(native.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), ::tolower);
    if (tail == ".exe") {
      CString bare = programPath.Left(programPath.GetLength() - 4);
      const std::string n = UpdNative(bare);
      if (::stat(n.c_str(), &st) == 0) return n;
    }
  }
  return native;
}

// Starts the program detached, with its own folder as the working directory if the path names one.
// The limit of 779 characters applies to the whole line, including the quotes and the space.
// Arguments pass through GetCommandLineToken, so a "b c" reaches the program as two arguments, a
// and b c.
bool StartProgram(const CString& programPath, const CString& arguments) {
  CString line;
  line.Format(u"\"%s\" %s", programPath.GetString(), arguments.GetString());
  if (line.GetLength() > 779) return false;
  const std::string exe = ResolveProgramFile(programPath);
  if (exe.empty() || ::access(exe.c_str(), X_OK) != 0) return false;
  CString folder;
  SplitPath(programPath, &folder, nullptr, nullptr);
  std::string dir = folder.IsEmpty() ? std::string() : UpdNative(folder);
  // the arguments as the program will cut them: token 1 onwards
  std::vector<std::string> args;
  for (int i = 1;; ++i) {
    bool found = false;
    CString t = GetCommandLineToken(line, i, &found);
    if (!found) break;
    args.push_back(qtstr::ToUtf8(t));
  }
  return qtbase::SpawnDetached(exe, args, dir) == 0;
}

// Counts processes that run the file or have it mapped, so libraries are found as well as
// programs. The calling process is counted too if it matches.
int CountProcessesUsing(const CString& fullPath) {
  const std::string want = ResolveProgramFile(fullPath);
  std::error_code ec;
  // The links under /proc show resolved paths, so symbolic links in the wanted path are resolved
  // before comparing.
  std::string wantCanon = std::filesystem::weakly_canonical(want, ec).string();
  if (ec) wantCanon = want;
  int count = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string pidText = e.path().filename().string();
    if (pidText.empty() || !std::all_of(pidText.begin(), pidText.end(), ::isdigit) || pidText == "0") continue;
    bool uses = false;
    std::error_code ec2;
    const std::string exe = std::filesystem::read_symlink(e.path() / "exe", ec2).string();
    if (!ec2 && qtsys::SameNameNoCase(exe, wantCanon)) uses = true;
    if (!uses) {
      // Also reached when the exe link cannot be read. In a maps line the path runs from the first
      // slash to the end; lines without one, such as the heap, are passed over. The line limit
      // bounds the work for each process.
      std::ifstream maps(e.path() / "maps");
      std::string line;
      int lines = 0;
      while (!uses && std::getline(maps, line) && ++lines < 100000) {
        const size_t slash = line.find('/');
        if (slash != std::string::npos && qtsys::SameNameNoCase(line.substr(slash), wantCanon)) uses = true;
      }
    }
    if (uses) ++count;
  }
  return count;
}

// With clear set to false the new entries are added after the existing ones, so several folders
// can be gathered in one list. A mask with neither files nor folders lists nothing, though
// clearing still happens.
void CDirEnumerator::Enumerate(const CString& folder, bool recurse, int mask, bool clear) {
  if (clear) m_entries.clear();
  m_bStop = false;
  if (!(mask & (kFiles | kFolders))) return;
  List(folder, recurse, mask, false, 0);
}

void CDirEnumerator::EnumerateTree(const CString& folder, bool recurse, bool includeFolders, bool clear) {
  if (clear) m_entries.clear();
  m_bStop = false;
  List(folder, recurse, kFiles | (includeFolders ? kFolders : 0), true, 0);
}

// Puts a folder's entry before its contents. Subfolders are entered even if the mask leaves
// folders out of the list. The depth limit ends the recursion when links form a loop. m_bStop is
// reset only in the public entry points, so once set it ends every level of the recursion.
void CDirEnumerator::List(const CString& folder, bool recurse, int mask, bool filesAlways, int depth) {
  if (depth > 64) return;
  CString base = folder;
  AppendSlash(base);
  WIN32_FIND_DATAW data{};
  HANDLE h = FindFirstFileW((base + u"*.*").GetString(), &data);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    if (m_bStop) break;
    const CString name(data.cFileName);
    if (name == u"." || name == u"..") continue;
    T_DirEntry entry;
    entry.m_StrPath = base + name;
    int64_t secs = 0;
    long ns = 0;
    qtsys::UnixFromFileTime(data.ftLastWriteTime, &secs, &ns);
    entry.m_nWriteTime = secs;
    entry.m_bFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (entry.m_bFolder) {
      if (mask & kFolders) m_entries.push_back(entry);
      if (recurse) List(entry.m_StrPath, recurse, mask, filesAlways, depth + 1);
    } else if ((mask & kFiles) || filesAlways) {
      m_entries.push_back(entry);
    }
  } while (FindNextFileW(h, &data));
  FindClose(h);
}

// Rounds the size up to a multiple of m_nGranule: with 4096, a request for 5000 gives (5000 +
// 4095) / 4096 = 2 units, or 8192 bytes. The sum is done in 64 bits so that it cannot overflow
// before the limit check. If allocation fails, the old block and its content stay in place.
bool CByteBuffer::Reserve(int size) {
  if (size <= 0) return false;
  m_nGranule = std::clamp(m_nGranule, 1, 4096);
  const int64_t rounded = (static_cast<int64_t>(size) + m_nGranule - 1) / m_nGranule * m_nGranule;
  if (rounded > 0x7FFFFFFF) return false;
  BYTE* block = new (std::nothrow) BYTE[rounded];
  if (!block) return false;
  if (m_pData && m_nLength) std::memcpy(block, m_pData, m_nLength);
  delete[] m_pData;
  m_pData = block;
  m_nCapacity = static_cast<int>(rounded);
  return true;
}

bool CByteBuffer::Append(const void* block, int length) {
  if (length <= 0 || !block) return false;
  // This check must come before the next line, which adds the same two values as int.
  if (static_cast<int64_t>(m_nLength) + length > 0x7FFFFFFF) return false;
  if (m_nCapacity < m_nLength + length && !Reserve(m_nLength + length)) return false;
  std::memcpy(m_pData + m_nLength, block, length);
  m_nLength += length;
  return true;
}

void CByteBuffer::Free() {
  delete[] m_pData;
  m_pData = nullptr;
  m_nLength = 0;
  m_nCapacity = 0;
}

// ---- integrity, identity and locking -------------------------------------------------------------------

namespace {
// Each entry is the remainder of one byte, worked out low bit first. For i = 1 the value goes
// 0x8408, 0x4204, 0x2102, 0x1081, 0x8C48, 0x4624, 0x2312 and ends as 0x1189. The table is built
// once, on first use, and C++ makes that initialisation thread-safe.
const std::array<uint16_t, 256>& UpdCrc16Table() {
  static const std::array<uint16_t, 256> table = [] {
    std::array<uint16_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint16_t c = static_cast<uint16_t>(i);
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? static_cast<uint16_t>(0x8408 ^ (c >> 1)) : static_cast<uint16_t>(c >> 1);
      t[i] = c;
    }
    return t;
  }();
  return table;
}
}  // namespace

uint32_t Crc32(const void* block, size_t length) {
  if (!block || length == 0) return 0;
  return static_cast<uint32_t>(::crc32_z(0L, static_cast<const Bytef*>(block), length));
}

// Returns false for an empty file as well as an unreadable one, because ReadWholeFile gives no
// block for either; value is then left unchanged.
bool FileCrc32(const CString& path, uint32_t* value) {
  int len = 0;
  BYTE* block = ReadWholeFile(path, &len);
  if (!block) return false;
  if (value) *value = Crc32(block, static_cast<size_t>(len));
  delete[] block;
  return true;
}

// Null or empty input gives 0, since the start value 0xFFFF is inverted at the end. FileCrc16 also
// returns 0 when it gets no block, so its 0 cannot be told from a real checksum of 0.
uint16_t Crc16X25(const void* block, size_t length) {
  const auto& t = UpdCrc16Table();
  const BYTE* p = static_cast<const BYTE*>(block);
  uint16_t c = 0xFFFF;
  for (size_t i = 0; p && i < length; ++i) c = static_cast<uint16_t>(t[(c ^ p[i]) & 0xFF] ^ (c >> 8));
  return static_cast<uint16_t>(c ^ 0xFFFF);
}

uint16_t FileCrc16(const CString& path) {
  int len = 0;
  BYTE* block = ReadWholeFile(path, &len);
  if (!block) return 0;
  const uint16_t v = Crc16X25(block, static_cast<size_t>(len));
  delete[] block;
  return v;
}

bool LockSingleInstance(const char* name) {
  if (!name || !*name) return false;
  const std::string native = qtsys::NativePathUtf8(name);
  // O_CLOEXEC matters here: a started program that inherited the descriptor would keep the lock
  // alive after this process ends.
  const int fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  return true;  // the descriptor stays open: the lock lasts until the process ends
}

// The answer describes only the moment of the test. A caller that needs the lock has to take it
// with LockSingleInstance. A missing lock file is created on the way.
bool InstanceLockFree(const char* name) {
  if (!name || !*name) return true;
  const std::string native = qtsys::NativePathUtf8(name);
  const int fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return true;  // nobody can hold it then
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);  // lets go of it at once
  return free;
}

// O_EXCL lets exactly one caller create the file; later ones get false until
// ResetTerminalStartClaim removes it. Any other error, such as a folder that cannot be written,
// returns true so that it does not block the start.
bool ClaimTerminalStart(const char* who) {
  const std::string native = qtsys::NativePathUtf8(kStartClaimFile);
  const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno != EEXIST;
  const std::string text = who ? who : "";
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  (void)written;  // the claim is the file itself
  ::close(fd);
  return true;
}

void ResetTerminalStartClaim() { ::unlink(qtsys::NativePathUtf8(kStartClaimFile).c_str()); }

// The marker has a relative name, so setting, removing and checking it must happen with the same
// current directory. CREATE_NEW leaves an existing marker as it is.
void SetRunFailMarker(bool remove) {
  if (remove) {
    DeleteFileForced(u"run.fail.loader");
    return;
  }
  HANDLE h = CreateFileW(u"run.fail.loader", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
}

bool RunFailMarkerExists() { return FileExists(u"run.fail.loader"); }

// Derives the name from the program folder, so separate installations get different names in
// practice. The checksum runs over the characters as low byte then high byte ("A" gives 41 00),
// which fixes the byte order. Changing the text, the byte order or the format would cut off
// programs that still use the old name.
CString LoaderMessageName() {
  const CString text = GetProgramFolder() + u"loader.wait";
  std::string bytes;
  for (char16_t c : text.Str()) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  CString name;
  name.Format(u"%08XLOADER", Crc32(bytes.data(), bytes.size()));
  return name;
}

UINT LoaderMessageId() { return RegisterWindowMessageW(LoaderMessageName().GetString()); }

// ---- versions -------------------------------------------------------------------------------------------

void ParseVersion(const CString& text, int numbers[4]) {
  // Commas are tried only if there is no dot to split on. Missing parts become 0, parts after the
  // fourth are ignored, and a part ends at its first non-digit: "2.10b.3" gives 2, 10, 3, 0.
  std::vector<CString> parts;
  SplitText(parts, text, u'.');
  if (parts.size() <= 1) SplitText(parts, text, u',');
  for (int i = 0; i < 4; ++i) {
    numbers[i] = 0;
    if (i >= static_cast<int>(parts.size())) continue;
    const std::u16string p = TrimText(parts[i]).Str();
    int64_t v = 0;
    for (char16_t c : p) {
      if (c < u'0' || c > u'9') break;
      v = v * 10 + (c - u'0');
      // Clamping inside the loop keeps the value within int and stops a long run of digits from
      // overflowing the 64-bit sum.
      if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;
    }
    numbers[i] = static_cast<int>(v);
  }
}

int CompareVersion(const CString& a, const CString& b) {
  int x[4], y[4];
  ParseVersion(a, x);
  ParseVersion(b, y);
  for (int i = 0; i < 4; ++i) {
    if (x[i] < y[i]) return -1;
    if (x[i] > y[i]) return 1;
  }
  return 0;
}

// The cast limits the memset to the plain base structure; clearing the whole object would
// overwrite the CString member.
CModuleVersion::CModuleVersion() { std::memset(static_cast<QT_FIXEDFILEINFO*>(this), 0, sizeof(QT_FIXEDFILEINFO)); }

namespace {
// Finds the ".qtversion" section of an ELF64 file; bounded by the file's size.
bool UpdReadElfVersionRecord(const std::string& native, QT_FIXEDFILEINFO* fixed, std::string* text) {
  std::ifstream f(native, std::ios::binary);
  if (!f) return false;
  f.seekg(0, std::ios::end);
  const std::streamoff size = f.tellg();
  if (size < static_cast<std::streamoff>(sizeof(Elf64_Ehdr))) return false;
  // Every read goes through this check against the file size, so offsets taken from the headers
  // cannot lead outside the file.
  auto readAt = [&](std::streamoff off, void* out, size_t n) {
    if (off < 0 || off + static_cast<std::streamoff>(n) > size) return false;
    f.seekg(off);
    f.read(static_cast<char*>(out), static_cast<std::streamsize>(n));
    return static_cast<bool>(f);
  };
  Elf64_Ehdr eh{};
  if (!readAt(0, &eh, sizeof eh)) return false;
  if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64) return false;
  // The entry size must match because the table is read straight into an array of Elf64_Shdr. The
  // name table's index is checked here, before it is used on that array.
  if (eh.e_shentsize != sizeof(Elf64_Shdr) || eh.e_shnum == 0 || eh.e_shnum > 4096 || eh.e_shstrndx >= eh.e_shnum)
    return false;
  std::vector<Elf64_Shdr> sh(eh.e_shnum);
  if (!readAt(static_cast<std::streamoff>(eh.e_shoff), sh.data(), sh.size() * sizeof(Elf64_Shdr))) return false;
  const Elf64_Shdr& strs = sh[eh.e_shstrndx];
  if (strs.sh_size == 0 || strs.sh_size > (1u << 20)) return false;
  std::string names(strs.sh_size, '\0');
  if (!readAt(static_cast<std::streamoff>(strs.sh_offset), names.data(), names.size())) return false;
  for (const Elf64_Shdr& s : sh) {
    // The offset is checked first; a name that runs to the end of the table is still terminated,
    // by the zero that std::string keeps after its data.
    if (s.sh_name >= names.size() || std::strcmp(names.c_str() + s.sh_name, ".qtversion") != 0) continue;
    // Must keep the layout of g_qtVersionRecord: 8 bytes of magic, the fixed numbers, then 32
    // bytes of text. A change on one side needs the same change on the other.
    struct {
      char magic[8];
      QT_FIXEDFILEINFO fixedInfo;
      char fileVersion[32];
    } rec{};
    if (s.sh_size < sizeof rec || !readAt(static_cast<std::streamoff>(s.sh_offset), &rec, sizeof rec)) return false;
    if (std::memcmp(rec.magic, "QTVERREC", 8) != 0) return false;
    *fixed = rec.fixedInfo;
    rec.fileVersion[31] = 0;
    *text = rec.fileVersion;
    return true;
  }
  return false;
}
}  // namespace

// If no record is found the object keeps its old values. If the record has the wrong signature the
// result is also false, but the fields and the text have already been replaced.
bool CModuleVersion::LoadVersionInfo(const CString& path) {
  QT_FIXEDFILEINFO fixed{};
  std::string text;
  if (!UpdReadElfVersionRecord(ResolveProgramFile(path), &fixed, &text)) return false;
  *static_cast<QT_FIXEDFILEINFO*>(this) = fixed;
  m_StrFileVersion = qtstr::FromUtf8(text);
  return dwSignature == 0xFEEF04BD;
}

bool CModuleVersion::QueryStringValue(const CString& name, char16_t* text, int capacity) const {
  if (name != u"FileVersion" || m_StrFileVersion.IsEmpty()) return false;
  return CopyTextSafe(text, capacity, m_StrFileVersion.GetString());
}

bool GetLocalFileVersion(const CString& path, CString* text) {
  CString ext;
  SplitPath(path, nullptr, nullptr, &ext);
  ext.MakeLower();
  if (ext == u"exe" || ext == u"dll" || ext == u"so" || ext.IsEmpty()) {
    CModuleVersion v;
    char16_t buf[64] = {};
    if (v.LoadVersionInfo(path) && v.QueryStringValue(u"FileVersion", buf, 64)) {
      *text = buf;
      return true;
    }
    if (ext == u"exe" || ext == u"dll" || ext == u"so") return false;
  }
  if (ext == u"ini") {
    char16_t buf[64] = {};
    GetPrivateProfileStringW(u"FileVersion", u"Version", u"0.0.0.0", buf, 64, path.GetString());
    *text = buf;
    return true;
  }
  int len = 0;
  BYTE* block = ReadWholeFile(path, &len);
  if (!block) return false;
  const std::string bytes(reinterpret_cast<const char*>(block), static_cast<size_t>(len));
  delete[] block;
  const bool xmlKind = ext == u"xml" || ext == u"wsp" || ext == u"pgf";
  TiXmlDocument doc;
  const bool parsed = ReadXmlText(doc, bytes, TIXML_ENCODING_UTF8) == XmlReadResult::Ok;
  // The known XML extensions end here even when parsing failed, so they never reach the text
  // search below. Other files enter only if they parsed.
  if (parsed || xmlKind) {
    TiXmlElement* root = doc.RootElement();
    if (!root) return false;
    const char* v = root->Attribute("version");
    if (v) {
      *text = qtstr::FromUtf8(v);
      return true;
    }
    return false;
  }
  const std::string head = bytes.substr(0, 256);
  const size_t at = head.find("FileVersion=");
  if (at == std::string::npos) return false;
  std::string value = head.substr(at + 12);
  const size_t end = value.find_first_of("\n\r ");
  if (end != std::string::npos) value.resize(end);
  CString v = qtstr::FromUtf8(value);
  // Matches the 64-character buffers of the other branches, which hold 63 characters and the
  // closing zero.
  if (v.GetLength() > 63) v = v.Left(63);
  *text = v;
  return true;
}

bool GetLocalFileVersion(const CString& path, char16_t* text, int capacity) {
  CString v;
  if (!GetLocalFileVersion(path, &v)) return false;
  return CopyTextSafe(text, capacity, v.GetString());
}

// ---- XML access ---------------------------------------------------------------------------------------------

TiXmlElement* FindChildElement(TiXmlElement* element, const char* tag) {
  if (!element || !tag) return nullptr;
  // Looks at direct children only, returns the first match and compares with case.
  for (TiXmlElement* c = element->FirstChildElement(); c; c = c->NextSiblingElement())
    if (std::strcmp(c->Value(), tag) == 0) return c;
  return nullptr;
}

std::string ElementText(TiXmlElement* element) {
  // TinyXML's GetText returns null unless the first child is a text node; the caller then gets an
  // empty string, as for a missing element.
  const char* t = element ? element->GetText() : nullptr;
  return t ? t : "";
}

std::string AttributeText(TiXmlElement* element, const char* name) {
  const char* t = element && name ? element->Attribute(name) : nullptr;
  return t ? t : "";
}

std::string ChildText(TiXmlElement* element, const char* tag) { return ElementText(FindChildElement(element, tag)); }

// Adds to the list without clearing it; a null tag takes every direct child. The pointers belong
// to the document and are valid only while it keeps those elements.
void CollectChildElements(TiXmlElement* element, std::vector<TiXmlElement*>& list, const char* tag) {
  if (!element) return;
  for (TiXmlElement* c = element->FirstChildElement(); c; c = c->NextSiblingElement())
    if (!tag || std::strcmp(c->Value(), tag) == 0) list.push_back(c);
}

bool ParseXmlBuffer(TiXmlDocument& document, const char* text) {
  if (!text) return false;
  return ReadXmlText(document, text, TIXML_ENCODING_UTF8) == XmlReadResult::Ok && document.RootElement();
}

bool LoadXmlFile(TiXmlDocument& document, const CString& path) {
  // The limit is 16 << 20 bytes, or 16 MiB. A document without a root element counts as a failure,
  // so callers may use RootElement without a check after true.
  return ReadXmlFile(document, path, TIXML_ENCODING_UTF8, {.maxBytes = size_t(16) << 20}) == XmlReadResult::Ok &&
         document.RootElement();
}

// Works in a single pass, so the ampersands it inserts are not escaped again. Apostrophes stay as
// they are, so attribute values built with it need double quotes. Multi-byte UTF-8 passes through
// intact, as none of its bytes equals one of these ASCII characters.
std::string EscapeXml(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}
