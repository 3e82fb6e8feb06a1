/*
 * Finds the watch lists that two other stock programs keep on this machine and turns them into
 * blocks of merchs. A search reads installations from the registry, walks their folders for block
 * files and parses these into breed and code entries in m_aFiles. SearchTdx and SearchDzh both
 * append there, so one later call of MapEntries can cover both. MapEntries resolves the entries
 * through the caller's lookup and groups them by program and user. The folder, program name and
 * kind of the installation being searched travel to the parsers in members, not as arguments.
 */
#include "SoftBlockSearcher.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "FileSystem.h"
#include "Merch.h"
#include "Registry.h"

namespace {

constexpr const char16_t* kUninstall = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr int kMaxDepth = 32;                      // folders below an installation
constexpr size_t kMaxBlockFile = 16 * 1024 * 1024;  // a watch list is never this big

// A string value of at most 520 bytes; longer or absent values count as missing.
bool ReadValue(HKEY key, const char16_t* pszName, CString& StrValue) {
  BYTE buffer[520];
  DWORD size = sizeof buffer, type = 0;
  if (RegQueryValueExW(key, pszName, nullptr, &type, buffer, &size) != ERROR_SUCCESS) return false;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  // size counts bytes, two for each character. Registry text may be stored with or without its
  // closing zero, so zeros at the end are removed below.
  std::u16string text(reinterpret_cast<const char16_t*>(buffer), size / 2);
  while (!text.empty() && text.back() == 0) text.pop_back();
  StrValue = CString(text.c_str());
  return true;
}

bool ReadBytes(const CString& StrPath, std::string& Bytes) {
  const std::string path = qtsys::NativePath(std::u16string_view(StrPath.GetString()));
  if (!qtsys::ReadWholeFile(path, &Bytes)) return false;
  return Bytes.size() <= kMaxBlockFile;
}

}  // namespace

// Orders by code and name joined, then by market id, so the same text in two markets stays two
// merchs. MapEntries sorts with this order to bring equal merchs side by side for std::unique.
bool T_SoftMerch::operator<(const T_SoftMerch& o) const {
  const CString a = m_StrCode + m_StrName, b = o.m_StrCode + o.m_StrName;
  const std::u16string_view va(a.GetString()), vb(b.GetString());
  return va != vb ? va < vb : m_iMarketId < o.m_iMarketId;
}

const char16_t* CSoftBlockSearcher::BreedName(int i) {
  static const char16_t* const s_aNames[] = {u"上海证券", u"深圳证券", u"香港证券", u"预留"};
  return i >= 0 && i < 4 ? s_aNames[i] : u"";
}

// Scans one registry view and adds to m_aInstalls without clearing it, so the callers can scan
// both views one after the other. An entry counts only when its id value contains the program's
// exe name and its folder and display name can be read. The result also covers installations found
// by earlier calls.
bool CSoftBlockSearcher::FindSoftInstalls(int iKind, bool b64) {
  HKEY root = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstall, 0, KEY_READ | (b64 ? KEY_WOW64_64KEY : 0), &root) == ERROR_SUCCESS) {
    const char16_t* idValue = iKind == 0 ? u"AppExePath" : u"DisplayIcon";
    const char16_t* exe = iKind == 0 ? u"Tdxw.exe" : u"dzhtool.exe";
    const char16_t* folderValue = iKind == 0 ? u"InstallLocation" : u"Inno Setup: App Path";
    for (DWORD i = 0;; ++i) {
      char16_t name[256];
      // RegEnumKeyExW overwrites len with the length of the name it found, so it must be the full
      // buffer size again on each turn.
      DWORD len = 256;
      if (RegEnumKeyExW(root, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      HKEY sub = nullptr;
      if (RegOpenKeyExW(root, name, 0, KEY_READ | (b64 ? KEY_WOW64_64KEY : 0), &sub) != ERROR_SUCCESS) continue;
      T_SoftInstall install;
      if (ReadValue(sub, idValue, install.m_StrKeyValue) && install.m_StrKeyValue.Find(exe) >= 0 &&
          ReadValue(sub, folderValue, install.m_StrFolder) && ReadValue(sub, u"DisplayName", install.m_StrDisplayName)) {
        // The closing backslash is needed twice: SearchFolder appends the search pattern directly,
        // and ReadBlockFile cuts this text off the path to find the user's folder.
        if (install.m_StrFolder.IsEmpty() || install.m_StrFolder.Right(1) != u"\\") install.m_StrFolder += u"\\";
        // a registry without separate views lists an installation in both: it is searched once
        const bool known = std::any_of(m_aInstalls.begin(), m_aInstalls.end(), [&](const T_SoftInstall& k) {
          return k.m_StrFolder.CompareNoCase(install.m_StrFolder) == 0;
        });
        if (!known) m_aInstalls.push_back(install);
      }
      RegCloseKey(sub);
    }
    RegCloseKey(root);
  }
  return !m_aInstalls.empty();
}

void CSoftBlockSearcher::SearchTdx() {
  m_aInstalls.clear();
  FindSoftInstalls(0, false);
  FindSoftInstalls(0, true);
  for (const T_SoftInstall& in : m_aInstalls) {
    m_StrCurFolder = in.m_StrFolder, m_StrCurSoft = in.m_StrDisplayName, m_iCurKind = 0;
    SearchFolder(in.m_StrFolder, u"ZXG.blk");
  }
}

void CSoftBlockSearcher::SearchDzh() {
  m_aInstalls.clear();
  FindSoftInstalls(2, false);
  FindSoftInstalls(2, true);
  for (const T_SoftInstall& in : m_aInstalls) {
    m_StrCurFolder = in.m_StrFolder, m_StrCurSoft = in.m_StrDisplayName, m_iCurKind = 2;
    SearchFolder(in.m_StrFolder, u".blk");
  }
}

// Walks the folder tree depth first; StrFolder must end in a backslash. A file matches when the
// pattern occurs in its path, with case respected.
void CSoftBlockSearcher::SearchFolder(const CString& StrFolder, const CString& StrPattern) {
  // The depth is raised and lowered around each recursive call, so it returns to its starting
  // value after a walk. Folders nested more than 32 deep are not entered.
  if (m_iDepth > kMaxDepth) return;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((StrFolder + u"*.*").GetString(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    const CString name(fd.cFileName);
    if (name == u"." || name == u"..") continue;
    const CString path = StrFolder + name;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      ++m_iDepth;
      SearchFolder(path + u"\\", StrPattern);
      --m_iDepth;
    } else if (path.Find(StrPattern) >= 0) {
      ReadBlockFile(m_StrCurFolder, path);
    }
  } while (FindNextFileW(h, &fd));
  FindClose(h);
}

void CSoftBlockSearcher::ReadBlockFile(const CString& StrInstallFolder, const CString& StrPath) {
  CString rest = StrPath;
  if (!StrInstallFolder.IsEmpty()) rest.Replace(StrInstallFolder, u"");
  const int slash = rest.Find(u'\\');
  const CString user = slash >= 0 ? rest.Left(slash) : CString();
  if (m_iCurKind == 0) ReadTdxBlockFile(StrPath, m_iCurKind, user);
  if (m_iCurKind == 2) ReadDzhBlockFile(StrPath, m_iCurKind, user);
}

void CSoftBlockSearcher::ReadTdxBlockFile(const CString& StrPath, int iKind, const CString& StrUser) {
  std::string bytes;
  if (!ReadBytes(StrPath, bytes)) return;
  T_FileEntries file{iKind, m_StrCurSoft, StrUser, {}};
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(at, end - at);
    at = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty()) continue;
    if (line.rfind("31#", 0) == 0) {
      file.m_aEntries.push_back({BreedName(2), CString(std::u16string(line.begin() + 3, line.end()).c_str())});
      continue;
    }
    const double v = std::strtod(line.c_str(), nullptr);
    // The range is checked before the cast, because converting a double that long long cannot hold
    // is undefined.
    if (!std::isfinite(v) || v < 0 || v >= 1e15) continue;
    const long long n = static_cast<long long>(v);
    // The digits above the last six name the market: 1600000 gives digit 1 and code 600000, while
    // 0000001 gives digit 0 and, padded again, code 000001.
    const long long digit = n / 1000000;
    // a market digit other than 0 and 1 names no breed of this system: the line is dropped
    if (digit != 0 && digit != 1) continue;
    CString code;
    code.Format(u"%06lld", n % 1000000);
    file.m_aEntries.push_back({BreedName(digit == 1 ? 0 : 1), code});
  }
  if (!file.m_aEntries.empty()) m_aFiles.push_back(std::move(file));
}

void CSoftBlockSearcher::ReadDzhBlockFile(const CString& StrPath, int iKind, const CString& StrUser) {
  if (StrPath.Find(u"自选") < 0 || StrPath.Find(u"backup") >= 0 || StrPath.Find(u"BACKUP") >= 0) return;
  std::string bytes;
  if (!ReadBytes(StrPath, bytes) || bytes.size() < 12) return;
  static const unsigned char kSignature[5] = {0xA6, 0x00, 0x51, 0xFF, 0x01};
  if (!std::equal(kSignature, kSignature + 5, reinterpret_cast<const unsigned char*>(bytes.data()))) return;
  T_FileEntries file{iKind, m_StrCurSoft, StrUser, {}};
  for (size_t rec = 5; rec + 16 <= bytes.size(); rec += 16) {
    // Records are 16 bytes long and start after the 5-byte signature. The last two bytes of each
    // must repeat those of the first record, which lie at offset 19 (5 + 14); the first record
    // that differs ends the list.
    if (bytes.size() < 21 || bytes.compare(rec + 14, 2, bytes, 19, 2) != 0) break;
    // The code field may fill all 12 bytes without a closing zero, hence strnlen. SH600000 splits
    // into the prefix SH and the code 600000.
    const std::string raw(bytes.data() + rec, strnlen(bytes.data() + rec, 12));
    const std::string prefix = raw.substr(0, 2);
    const int breed = prefix == "SH" ? 0 : prefix == "SZ" ? 1 : prefix == "HK" ? 2 : -1;
    if (breed < 0 || raw.size() <= 2) continue;
    file.m_aEntries.push_back({BreedName(breed), CString(std::u16string(raw.begin() + 2, raw.end()).c_str())});
  }
  if (!file.m_aEntries.empty()) m_aFiles.push_back(std::move(file));
}

// Rebuilds the records from the start on each call. Entries that the lookup cannot resolve are
// dropped, as are all entries when no lookup is given, and a file left with nothing makes no
// record.
void CSoftBlockSearcher::MapEntries(const MerchLookup& Lookup) {
  m_aRecords.clear();
  for (const T_FileEntries& f : m_aFiles) {
    std::vector<T_SoftMerch> items;
    for (const T_Entry& e : f.m_aEntries)
      if (CMerch* m = Lookup ? Lookup(e.m_StrBreed, e.m_StrCode) : nullptr)
        items.push_back({m->m_StrMerchCode, m->m_StrMerchName, m->m_iMarketId});
    if (items.empty()) continue;
    auto it = std::find_if(m_aRecords.begin(), m_aRecords.end(), [&](const T_SoftUserBlock& r) {
      return r.m_StrSoftName == f.m_StrSoftName && r.m_StrUserName == f.m_StrUserName;
    });
    if (it == m_aRecords.end()) {
      m_aRecords.push_back({f.m_StrUserName, f.m_StrSoftName, std::move(items)});
      continue;
    }
    it->m_aMerchs.insert(it->m_aMerchs.end(), items.begin(), items.end());
    // Only merged lists of kind 0 are sorted and cleared of duplicates. A record made from a
    // single file keeps the file's order.
    if (f.m_iKind == 0) {
      std::sort(it->m_aMerchs.begin(), it->m_aMerchs.end());
      it->m_aMerchs.erase(std::unique(it->m_aMerchs.begin(), it->m_aMerchs.end()), it->m_aMerchs.end());
    }
  }
}
