/*
 * Reads the updater's XML settings and update list, decides which installed files differ, and
 * writes and applies the work lists for later steps. ParseUpdateFileList sorts the outdated
 * entries into three groups and collects sync folders; WriteCoverFileList and WriteSyncDirFileList
 * save such results, and ApplyCoverFileList copies downloaded files into the installation, backing
 * up users' private copies where an entry asks for it. Paths from a list are checked as text when
 * parsed, and again on applying, when links on disk are resolved too.
 */
#include "UpdateLists.h"

#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>

#include "AfxTime.h"
#include "FileSystem.h"
#include "MessageBox.h"
#include "UpdateCommon.h"

namespace {

const char kUlDecl[] = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n";
const char kUlTabs5[] = "\t\t\t\t\t ";
const char kUlTabs6[] = "\t\t\t\t\t\t ";

std::string UlEsc(const CString& s) { return EscapeXml(qtstr::ToUtf8(s)); }
CString UlWide(const std::string& s) { return qtstr::FromUtf8(s); }
// Text without a leading number gives 0, so a missing element reads the same as an explicit 0.
int UlNumber(const std::string& s) { return static_cast<int>(std::strtol(s.c_str(), nullptr, 10)); }

// The parts of a list path, split at both separators.
std::vector<std::u16string> UlParts(const CString& path) {
  // Empty parts are kept: a\b//c gives a, b, an empty part and c. Callers have to expect them,
  // also after a trailing separator.
  std::vector<std::u16string> parts;
  std::u16string cur;
  for (char16_t c : path.Str()) {
    if (c == u'\\' || c == u'/') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  return parts;
}

bool UlStartsNoCase(const CString& text, const CString& prefix) {
  return text.GetLength() >= prefix.GetLength() && text.Left(prefix.GetLength()).CompareNoCase(prefix) == 0;
}

}  // namespace

// ---- settings -------------------------------------------------------------------------------------------

CString ServerTimeQuery() {
  // Fields are zero-padded to a fixed 14 digits, so 7:08:09 ends the query in 070809. The text
  // changes every second and starts with the question mark, ready to be appended to an address.
  SYSTEMTIME t{};
  GetLocalTime(&t);
  CString q;
  q.Format(u"?%04d%02d%02d%02d%02d%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
  return q;
}

// Each of the three files is optional, and a missing one leaves its fields as they were, apart
// from the title, which falls back to the program name. Wait programs and servers are appended to
// the config, so pass a fresh one when loading again. installedVersion may be null.
void LoadUpdateConfig(T_UpdateConfig& config, CString* installedVersion, const CString& stamp, const CString& folder) {
  TiXmlDocument cfg;
  if (LoadXmlFile(cfg, folder + u"UpdateCfg.xml")) {
    config.m_StrUpdateTime = UlWide(ChildText(cfg.RootElement(), "UpdateTime"));
    config.m_nTipTime = std::strtoll(ChildText(cfg.RootElement(), "TipTime").c_str(), nullptr, 10);
  }
  TiXmlDocument ver;
  if (installedVersion && LoadXmlFile(ver, folder + u"AppVersion.xml"))
    *installedVersion = UlWide(ChildText(ver.RootElement(), "Version"));
  // the program's own name when the address file cannot say it (missing, damaged, no title)
  config.m_StrAppTitle = kUpdateProgramName;
  TiXmlDocument addr;
  if (!LoadXmlFile(addr, folder + u"UpdateAddr.xml")) return;
  TiXmlElement* root = addr.RootElement();
  if (TiXmlElement* u = FindChildElement(root, "UpdateCfg")) {
    const CString title = UlWide(ChildText(u, "AppTitle"));
    if (!title.IsEmpty()) config.m_StrAppTitle = title;
    std::vector<TiXmlElement*> waits;
    CollectChildElements(u, waits, "WaitApp");
    for (TiXmlElement* w : waits) config.m_aWaitApps.push_back(UlWide(ElementText(w)));
  }
  if (TiXmlElement* a = FindChildElement(root, "UPGRADEADDR")) {
    std::vector<TiXmlElement*> urls;
    CollectChildElements(a, urls, "URL");
    for (TiXmlElement* e : urls) {
      const CString url = UlWide(ElementText(e));
      // The stamp becomes part of the stored address, so code that extends a server address has to
      // insert its text before the question mark, as SignatureUrl does.
      if (!url.IsEmpty()) config.m_aServers.push_back(url + stamp);
    }
  }
}

// Writes the two elements that LoadUpdateConfig reads back from UpdateCfg.xml. Only the time text
// needs escaping, as the other value is a number.
bool SaveUpdateCfg(const T_UpdateConfig& config, const CString& path) {
  std::string s = kUlDecl;
  s += std::string(kUlTabs5) + "<XMLDATA version=\"1.0\" app=\"qintor\" data=\"UpdateCfg\">\r\n";
  s += std::string(kUlTabs5) + "<UpdateTime>" + UlEsc(config.m_StrUpdateTime) + "</UpdateTime>\r\n";
  s += std::string(kUlTabs5) + "<TipTime>" + std::to_string(config.m_nTipTime) + "</TipTime>\r\n";
  s += std::string(kUlTabs5) + "</XMLDATA>";
  CreateFolders(path);
  // written whole or not at all
  return qtsys::WriteFileAtomically(qtsys::NativePath(path.Str()), s, false);
}

// ---- path rules ---------------------------------------------------------------------------------------

bool IsSafeListPath(const CString& path) {
  // Judges the text alone and does not touch the disk. Refused are empty or over-long paths, a
  // leading separator, control characters, colons and any part that is exactly two dots: a\..\b
  // fails, while a..b passes because only whole parts are compared.
  if (path.IsEmpty() || path.GetLength() > 1024) return false;
  const std::u16string& s = path.Str();
  if (s[0] == u'\\' || s[0] == u'/') return false;
  for (char16_t c : s)
    if (c < 0x20 || c == u':') return false;  // control characters, drives and streams
  for (const std::u16string& part : UlParts(path))
    if (part == u"..") return false;
  return true;
}

namespace {

// A safe path that names something of the program's own: not the folder
// itself, nothing under the users' or the chain's folders.
bool IsProgramsOwnPath(const CString& path) {
  if (!IsSafeListPath(path)) return false;
  std::vector<std::u16string> parts = UlParts(path);
  // Leading empty and single-dot parts do not change where a path leads, so they are skipped;
  // otherwise ./private/x would be judged by the dot and get past the test below.
  size_t i = 0;
  while (i < parts.size() && (parts[i].empty() || parts[i] == u".")) ++i;
  if (i >= parts.size()) return false;  // the program folder itself
  const CString first(parts[i].c_str());
  // Only the first real part is compared, without regard to case: Private\x is refused, while
  // skin\private is allowed.
  for (const char16_t* owned : {u"private", u"update_backup", u"patcher.d"})
    if (first.CompareNoCase(owned) == 0) return false;
  return true;
}

}  // namespace

bool IsSafeSyncDir(const CString& path) { return IsProgramsOwnPath(path); }

bool IsSafeListFile(const CString& path) { return IsProgramsOwnPath(path); }

// Resolves links in whatever part of each path already exists, which the text checks cannot do. A
// link inside the installation that points elsewhere therefore makes this false, as does any error
// while resolving.
bool StaysInsideFolder(const CString& folder, const CString& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(qtsys::NativePath(folder.Str()), ec);
  if (ec) return false;
  fs::path target = qtsys::NativePath(path.Str());
  if (target.is_relative()) target = base / target;
  const fs::path real = fs::weakly_canonical(target, ec);
  if (ec) return false;
  auto b = base.begin(), r = real.begin();
  // Comparing part by part keeps /opt/app2 from counting as inside /opt/app, which a plain text
  // prefix test would allow.
  for (; b != base.end(); ++b, ++r) {
    // A base that ends in a separator yields an empty last part with no counterpart in the target.
    if (b->empty()) continue;
    if (r == real.end() || *b != *r) return false;
  }
  return true;
}

// ---- the update list ----------------------------------------------------------------------------------------

bool ParseUpdateFileList(const CString& listPath, const CString& programFolder, const CString& storedUpdateTime,
                         bool canSignalForced, const std::function<void(WPARAM)>& signal, T_UpdateEvaluation* out) {
  // Returns false without calling signal when the list cannot be loaded or has no UPGRADE element.
  // On success signal is called exactly once: with 1 when a forced update has changes and
  // canSignalForced is set, otherwise with 0. The result is reset first, so nothing from an
  // earlier parse survives.
  T_UpdateEvaluation& ev = *out;
  ev = T_UpdateEvaluation();
  TiXmlDocument doc;
  if (!LoadXmlFile(doc, listPath)) return false;
  TiXmlElement* up = FindChildElement(doc.RootElement(), "UPGRADE");
  if (!up) return false;
  ev.m_StrListTime = UlWide(AttributeText(up, "UpdateTime"));
  ev.m_StrBaseURL = UlWide(AttributeText(up, "URL"));
  AppendSlash(ev.m_StrBaseURL);
  ev.m_bForceUpdate = UlNumber(AttributeText(up, "ForceUpdate")) != 0;
  bool answered = false;
  // An optional update is answered at once, before the installed files are read and hashed, so
  // whoever waits for the signal is not held up by that work.
  if (!ev.m_bForceUpdate) {
    signal(0);
    answered = true;
  }
  if (TiXmlElement* content = FindChildElement(up, "UpdateContent")) {
    std::vector<TiXmlElement*> descs;
    CollectChildElements(content, descs, "Desc");
    for (TiXmlElement* d : descs) ev.m_StrContent += UlWide(ElementText(d)) + u"\r\n";
  }
  CString folder = programFolder;
  AppendSlash(folder);
  std::vector<TiXmlElement*> files;
  CollectChildElements(up, files, "File");
  // Bounds the work and memory that one list can demand; entries past the limit are ignored.
  if (files.size() > 100000) files.resize(100000);
  bool any = false;
  for (TiXmlElement* f : files) {
    T_UpdateFile e;
    e.m_StrName = UlWide(ChildText(f, "Name"));
    e.m_StrPath = UlWide(ChildText(f, "Path"));
    e.m_StrVersion = UlWide(ChildText(f, "Version"));
    e.m_StrLastVersion = UlWide(ChildText(f, "LastVersion"));
    e.m_StrSummary = UlWide(ChildText(f, "Summary"));
    e.m_StrSha256 = UlWide(ChildText(f, "SHA256"));
    e.m_nCoverType = UlNumber(ChildText(f, "CoverType"));
    e.m_nFileSize = UlNumber(ChildText(f, "FileSize"));
    e.m_nCRCCheck = UlNumber(ChildText(f, "CRCCheck"));
    e.m_nImpactUserPrivate = UlNumber(ChildText(f, "ImpactUserPrivate"));
    // List paths may use backslashes, but addresses need forward slashes: bin\a.dll is appended to
    // the base as bin/a.dll.
    CString urlPath = e.m_StrPath;
    ReplaceChar(urlPath, u'\\', u'/');
    e.m_StrURL = ev.m_StrBaseURL + urlPath;
    if (!e.m_StrPath.IsEmpty() && !IsSafeListFile(e.m_StrPath)) {
      ev.m_aRefused.push_back(e.m_StrPath);
      continue;  // never written, never kept by a sync folder
    }
    // An entry without a path or version is not compared and so never marked for update, yet it
    // still joins m_aAll below.
    if (!e.m_StrURL.IsEmpty() && !e.m_StrPath.IsEmpty() && !e.m_StrVersion.IsEmpty()) {
      const CString local = folder + e.m_StrPath;
      CString localVersion;
      // The Version text has two meanings. If the installed file carries a version, the two are
      // compared as versions; if not, the text is read as a decimal CRC-32, so a file whose CRC is
      // 0xCBF43926 matches 3421780262. A file that yields neither is marked for update.
      uint32_t crc = 0;
      if (GetLocalFileVersion(local, &localVersion)) {
        // the signed list is the version wanted: a newer installed file is replaced too
        e.m_bNeedUpdate = CompareVersion(localVersion, e.m_StrVersion) != 0;
      } else if (FileCrc32(local, &crc)) {
        e.m_bNeedUpdate = std::strtoul(qtstr::ToUtf8(e.m_StrVersion).c_str(), nullptr, 10) != crc;
      } else {
        e.m_bNeedUpdate = true;
      }
      if (e.m_bNeedUpdate) {
        any = true;
        // Type 2 and type 1 have their own groups; any other value, including the 0 from a missing
        // element, lands in the loader group.
        if (e.m_nCoverType == 2)
          ev.m_aOwn.push_back(e);
        else if (e.m_nCoverType == 1)
          ev.m_aMain.push_back(e);
        else
          ev.m_aLoader.push_back(e);
      }
    }
    ev.m_aAll.push_back(e);
  }
  // A different list time counts as a change even when no file differs. An empty stored time does
  // not count by itself, so then only the files decide.
  ev.m_bChanges = any || (!storedUpdateTime.IsEmpty() && storedUpdateTime.CompareNoCase(ev.m_StrListTime) != 0);
  bool forced = false;
  if (ev.m_bChanges) {
    if (ev.m_bForceUpdate && canSignalForced) {
      forced = true;
      signal(1);
      answered = true;
    }
    std::vector<TiXmlElement*> dirs;
    CollectChildElements(up, dirs, "SyncDir");
    for (TiXmlElement* d : dirs) {
      const CString dir = UlWide(ChildText(d, "Path"));
      if (dir.IsEmpty()) continue;
      if (!IsSafeSyncDir(dir)) {
        ev.m_aRefused.push_back(dir);
        continue;
      }
      // The separator at the end keeps folder skin from claiming skin2\a.
      CString prefix = dir;
      AppendSlash(prefix);
      T_SyncDir rec;
      rec.m_StrPath = dir;
      // Takes from all accepted entries, not just the outdated ones, so the record names the files
      // that belong in the folder even when they are already current.
      for (const T_UpdateFile& e : ev.m_aAll)
        if (UlStartsNoCase(e.m_StrPath, prefix)) rec.m_aFiles.insert(e.m_StrPath.Str());
      ev.m_aSync.push_back(rec);
    }
  }
  if (!forced && !answered) signal(0);
  return true;
}

namespace {
// Opens both XMLDATA and UPGRADE; kUlFooter closes them, so a writer must append both around its
// entries.
std::string UlListHeader(const CString& updateTime) {
  std::string s = kUlDecl;
  s += std::string(kUlTabs5) + "<XMLDATA version=\"1.0\" app=\"qintor\"><UPGRADE  UpdateTime=\"" + UlEsc(updateTime) +
       "\">\r\n";
  return s;
}
const char kUlFooter[] = "</UPGRADE>\r\n</XMLDATA>";
}  // namespace

// Source paths point to the folder DownloadUpdateFiles saves into, and ApplyCoverFileList accepts
// no other prefix, so the three have to change together.
bool WriteCoverFileList(const std::vector<T_UpdateFile>& list, const CString& updateTime, const CString& path) {
  CByteBuffer buf(1024);
  buf.Append(UlListHeader(updateTime));
  for (const T_UpdateFile& e : list) {
    std::string b = "<File>\r\n";
    b += std::string(kUlTabs6) + "<Src>./patcher.d/DownLoad/" + UlEsc(e.m_StrPath) + "</Src>\r\n";
    b += std::string(kUlTabs6) + "<Dest>" + UlEsc(e.m_StrPath) + "</Dest>\r\n";
    b += std::string(kUlTabs6) + "<NewVersion>" + UlEsc(e.m_StrVersion) + "</NewVersion>\r\n";
    b += std::string(kUlTabs6) + "<OldVersion>" + UlEsc(e.m_StrLastVersion) + "</OldVersion>\r\n";
    b += std::string(kUlTabs6) + "<ImpactUserPrivate>" + std::to_string(e.m_nImpactUserPrivate) +
         "</ImpactUserPrivate>\r\n";
    b += std::string(kUlTabs6) + "</File>\r\n";
    buf.Append(b);
  }
  // The size of the array includes the terminating zero, which must not end up in the file.
  buf.Append(kUlFooter, static_cast<int>(sizeof kUlFooter - 1));
  return WriteWholeFile(path, buf.GetData(), buf.GetLength(), false);
}

bool WriteSyncDirFileList(const std::vector<T_SyncDir>& list, const CString& updateTime, const CString& path) {
  // With nothing to sync, a list left from an earlier run is removed, so a later step cannot act
  // on outdated folders.
  if (list.empty()) {
    DeleteFileForced(path);
    return true;
  }
  CByteBuffer buf(1024);
  buf.Append(UlListHeader(updateTime));
  for (const T_SyncDir& d : list) {
    std::string b = "<SyncDir Path=\"" + UlEsc(d.m_StrPath) + "\">\r\n";
    for (const std::u16string& f : d.m_aFiles) b += "\t<File><Path>" + UlEsc(CString(f.c_str())) + "</Path></File>\r\n";
    b += "</SyncDir>\r\n";
    buf.Append(b);
  }
  buf.Append(kUlFooter, static_cast<int>(sizeof kUlFooter - 1));
  return WriteWholeFile(path, buf.GetData(), buf.GetLength(), false);
}

// ---- the appliers ---------------------------------------------------------------------------------------------

bool ApplyCoverFileList(const CString& listPath, HWND owner, const UpdateBoxFn& box) {
  // Can be run again after an interruption: each source is deleted once copied, and entries
  // without a source are passed over. Entries that are malformed or break the path rules are
  // skipped silently; only an unreadable or empty list, or a user who gives up on a locked file,
  // returns false.
  CString folder = GetProgramFolder();
  AppendSlash(folder);
  TiXmlDocument doc;
  if (!LoadXmlFile(doc, listPath)) return false;
  TiXmlElement* up = doc.RootElement()->FirstChildElement();
  if (!up || !up->FirstChildElement()) return false;
  const CString timeText = UlWide(AttributeText(up, "UpdateTime"));
  for (TiXmlElement* f = up->FirstChildElement(); f; f = f->NextSiblingElement()) {
    if (std::string(f->Value()) != "File" || !f->FirstChildElement()) continue;
    TiXmlElement* srcEl = FindChildElement(f, "Src");
    TiXmlElement* destEl = FindChildElement(f, "Dest");
    if (!srcEl || !destEl) continue;
    const CString src = UlWide(ElementText(srcEl));
    const CString dest = UlWide(ElementText(destEl));
    const int impact = UlNumber(ChildText(f, "ImpactUserPrivate"));
    // only downloaded files, only into the installation
    CString srcNorm = src;
    // Brings the source to one spelling for the prefix test: .\patcher.d\DownLoad\a and
    // ./patcher.d/DownLoad/a both become patcher.d/DownLoad/a.
    ReplaceChar(srcNorm, u'\\', u'/');
    if (srcNorm.Left(2) == u"./") srcNorm = srcNorm.Mid(2);
    // The source gets the looser IsSafeListPath because it lies under patcher.d, which
    // IsSafeListFile refuses. The destination gets the strict test, which keeps lists from writing
    // into users' or backup folders.
    if (!IsSafeListPath(src) || !IsSafeListFile(dest) || !UlStartsNoCase(srcNorm, u"patcher.d/DownLoad/") ||
        !StaysInsideFolder(folder, folder + src) || !StaysInsideFolder(folder, folder + dest))
      continue;
    const CString fullSrc = folder + src, fullDest = folder + dest;
    // Repeats while the user chooses retry, for example after closing the program that holds the
    // file. Giving up leaves this source and the later ones in place for another run.
    while (true) {
      if (!FileExists(fullSrc)) break;  // applied before
      CreateFolders(fullDest);
      if (CopyFileForced(fullSrc, fullDest)) {
        DeleteFileForced(fullSrc);
        // Runs only after the new file is in place, so a failed replacement leaves the users'
        // copies where they are.
        if (impact != 0) BackupPrivateCopies(dest, true, timeText);
        break;
      }
      CString text;
      text.Format(u"文件[%s%s]无法替换, 你可能需要重新启动电脑", folder.GetString(), src.GetString());
      const int answer = box ? box(owner, text, u"提示", MB_RETRYCANCEL)
                             : MessageBoxW(owner, text.GetString(), u"提示", MB_RETRYCANCEL);
      if (answer != IDRETRY) return false;
    }
  }
  return true;
}

// Removes each user's own copy of a program file, first saving it under update_backup when backup
// is true. The path may be relative or begin with the program folder, which is cut off. A user
// without such a copy is skipped.
void BackupPrivateCopies(const CString& path, bool backup, const CString& timeText) {
  CString time = timeText.IsEmpty() ? CString(u"1970-00-00 00_00_00") : timeText;
  // Windows file names cannot contain colons, so a time part such as 12:30:00 becomes 12_30_00.
  ReplaceChar(time, u':', u'_');
  // a time text from a list names a folder: keep it one safe name
  ReplaceChar(time, u'\\', u'_');
  ReplaceChar(time, u'/', u'_');
  // With separators already replaced, a name consisting only of dots is the remaining way to leave
  // the backup folder, so it falls back to the default name.
  if (time == u".." || time == u".") time = u"1970-00-00 00_00_00";
  CString rel = path;
  CString folder = GetProgramFolder();
  AppendSlash(folder);
  if (UlStartsNoCase(rel, folder)) rel = rel.Mid(folder.GetLength());
  if (!IsSafeListPath(rel)) return;
  CDirEnumerator users;
  users.Enumerate(u"private", false, CDirEnumerator::kFolders, true);
  for (const T_DirEntry& u : users.m_entries) {
    const CString copy = u.m_StrPath + u"\\" + rel;
    if (!FileExists(copy)) continue;
    if (backup) {
      // The user's folder is part of the target, so copies of the same file from different users
      // do not overwrite each other.
      const CString target = CString(u"update_backup\\") + time + u"\\" + u.m_StrPath + u"\\" + rel;
      CreateFolders(target);
      // the user's copy goes only once it is safe in the backup
      if (!CopyFileForced(copy, target)) continue;
    }
    DeleteFileForced(copy);
  }
}
