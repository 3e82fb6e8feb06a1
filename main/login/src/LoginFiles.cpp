/*
 * Reads and writes the login files (server list, remembered users, proxy settings) and holds the
 * helpers for the password value, the ping test and flow rates. The users file is kept scrambled:
 * CUsersFileAccess opens it for the length of one function and scrambles it again on leaving.
 * Passwords are sealed before they are stored, and one that cannot be sealed is left out; for the
 * users file a notice is then raised. Proxy files lie in a folder named after the signed-on user,
 * which PrivateFolderUser finds through the users file.
 */
#include "LoginFiles.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <regex>

#include <tinyxml.h>

#include "CodeFile.h"
#include "DamagedConfig.h"
#include "DataProtect.h"
#include "Digests.h"
#include "EtcXmlConfig.h"
#include "FileSystem.h"
#include "FolderOps.h"
#include "PathFactory.h"
#include "TextCoding.h"

extern char** environ;

namespace {

// Null becomes an empty string, so an absent attribute can be passed straight in. Longer values
// are cut to 1023 UTF-16 units.
CString Text1023(const char* v) {
  CString s = qtstr::FromUtf8(v ? v : "");
  return s.GetLength() > 1023 ? s.Left(1023) : s;
}

std::string U8(const CString& s) { return qtstr::ToUtf8(s); }

// The folders of a file's path (the part before its last separator).
bool MakeFoldersFor(const CString& StrPath) {
  // A bare name, or a file directly under the root, has no folder to make and counts as success.
  // For /x/y.xml the folder passed on is /x/.
  const int slash = std::max(StrPath.ReverseFind(u'/'), StrPath.ReverseFind(u'\\'));
  return slash <= 0 || _tcheck_if_mkdir(StrPath.Left(slash + 1).GetString()) != 0;
}

// An absent attribute reads as 0, which also stands for false in the flags.
int Atoi(const char* v) { return v ? std::atoi(v) : 0; }

// Unscrambles the remembered users file for the time of one access and
// scrambles it again however the access ends.
class CUsersFileAccess {
 public:
  // Only one such object may be alive at a time: a second one would run DeCodeFile on a file that
  // is already unscrambled, and its end would scramble the file under the first.
  CUsersFileAccess() : m_StrPath(CPathFactory::GetUserInfoPath()) {
    if (!m_StrPath.IsEmpty()) CCodeFile::DeCodeFile(m_StrPath, ECFTScrambledFile);
  }
  ~CUsersFileAccess() {
    // The file may never have existed or may have been set aside by Load; then there is nothing to
    // scramble.
    if (!m_StrPath.IsEmpty() && GetFileAttributesW(m_StrPath.GetString()) != INVALID_FILE_ATTRIBUTES)
      CCodeFile::EnCodeFile(m_StrPath, ECFTScrambledFile);
  }
  const CString& Path() const { return m_StrPath; }
  // A file there that does not read is kept beside under a name of its own (and
  // said so), so the next save starts a new file instead of writing over it.
  bool Load(TiXmlDocument& doc) const {
    if (m_StrPath.IsEmpty()) return false;
    if (LoadTiXmlDoc(doc, m_StrPath.GetString(), TIXML_ENCODING_UTF8)) return true;
    KeepDamagedConfigFiles({qtsys::NativePath(m_StrPath.GetString())});
    return false;
  }
  bool Save(const TiXmlDocument& doc) const {
    return !m_StrPath.IsEmpty() && MakeFoldersFor(m_StrPath) && SaveTiXmlDoc(doc, m_StrPath.GetString());
  }

 private:
  CString m_StrPath;
};

// Whether a seal failed since the last notice, and the key file last told of.
std::atomic<bool> g_bSealFailed{false};
// Guards g_StrKeyNoticeSaid; the failure flag is atomic and needs no lock.
std::mutex g_noticeLock;
std::string g_StrKeyNoticeSaid;

// Gives an empty string in three cases: the user does not want the password saved, there is none,
// or sealing failed. The last one also sets the flag that TakeProtectKeyNotice reads.
std::string StoredPassword(const T_UsersInfo& u) {
  if (!u.m_bSave || u.m_StrPassword.IsEmpty()) return std::string();
  const CString sealed = ProtectStoredText(u.m_StrPassword);
  if (sealed.IsEmpty()) g_bSealFailed = true;  // never kept in clear instead
  return U8(sealed);
}

// The caller owns the new element until it hands it to LinkEndChild, after which the document
// frees it. The account is marked as the last user.
TiXmlElement* NewUserElement(const T_UsersInfo& u, int serverIndex, int envIndex, bool withToolBar) {
  auto* e = new TiXmlElement("User");
  e->SetAttribute("UserName", U8(u.m_StrUserName).c_str());
  e->SetAttribute("UserPwd", StoredPassword(u).c_str());
  if (!u.m_StrSignedOnName.IsEmpty()) e->SetAttribute("LoginName", U8(u.m_StrSignedOnName).c_str());
  e->SetAttribute("bSave", u.m_bSave);
  e->SetAttribute("bLastUser", 1);
  e->SetAttribute("ServerIndex", serverIndex);
  e->SetAttribute("EnvIndex", envIndex);
  e->SetAttribute("bAutoLogin", u.m_bAutoLogin);
  if (withToolBar) e->SetAttribute("bShowScToolBar", u.m_bShowScToolBar);
  return e;
}

// Sets one whole-number attribute on each User element whose name matches exactly, case included.
// Returns 1 only if one matched and the save succeeded; without a match the file is not rewritten.
int UpdateUserAttribute(const CString& StrUserName, const char* attr, int iValue) {
  CUsersFileAccess file;
  TiXmlDocument doc;
  if (!file.Load(doc) || !doc.RootElement()) return 0;
  TiXmlElement* info = doc.RootElement()->FirstChildElement("UserInfo");
  if (!info) return 0;
  const std::string name = U8(StrUserName);
  bool matched = false;
  for (TiXmlElement* u = info->FirstChildElement("User"); u; u = u->NextSiblingElement("User")) {
    const char* n = u->Attribute("UserName");
    if (!n || name != n) continue;
    u->SetAttribute(attr, iValue);
    matched = true;
  }
  return matched && file.Save(doc) ? 1 : 0;
}

// Works character by character, so an inserted entity is not escaped again: a<b & c becomes a&lt;b
// &amp; c. UTF-8 bytes outside ASCII pass through unchanged.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      // Line breaks and tabs are written as references because an XML parser may turn raw ones in
      // an attribute into spaces.
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      case '\t': out += "&#9;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

// ---- server_info.xml ---------------------------------------------------------------------------

T_HostInfo DefaultHostInfo() {
  T_HostInfo h;
  h.m_StrName = u"DefaultHost";
  const char* env = std::getenv("QTERM_DEFAULT_HOST");
  // An empty variable counts as unset, and the loopback address is used.
  h.m_StrAddress = env && *env ? qtstr::FromUtf8(env) : CString(u"127.0.0.1");
  h.m_iPort = 32111;
  h.m_iNetType = 1;
  return h;
}

CString HostOfAddress(const CString& StrAddress) {
  std::u16string s(StrAddress.GetString());
  const size_t scheme = s.find(u"://");
  if (scheme != std::u16string::npos) s = s.substr(scheme + 3);
  if (!s.empty() && s[0] == u'[') {  // [v6]:port
    const size_t close = s.find(u']');
    // For [::1]:80 the closing bracket is at index 4, so three characters from index 1 give ::1.
    // Without a closing bracket the rest of the text is taken.
    return CString(s.substr(1, close == std::u16string::npos ? std::u16string::npos : close - 1).c_str());
  }
  // The first port, path, query or fragment mark ends the host. An IPv6 address therefore needs
  // its brackets, or the cut would fall on its first colon.
  const size_t end = s.find_first_of(u":/?#");
  return CString(s.substr(0, end).c_str());
}

void ReadServerListFile(CArray<T_HostInfo, T_HostInfo&>& aHosts, std::vector<int32_t>& aBackupPorts, CQintorDoc* pDoc,
                        int32_t& bFound) {
  // The host list and bFound are reset on each call, whereas the backup ports are cleared only
  // once the file has been read. After a failed read the caller keeps the ports it had.
  aHosts.RemoveAll();
  bFound = 0;
  const CString path = CPathFactory::GetServerInfoPath();
  if (path.IsEmpty()) return;
  TiXmlDocument doc;
  if (!LoadTiXmlDoc(doc, path.GetString(), TIXML_ENCODING_UTF8) || !doc.RootElement()) return;
  const TiXmlElement* root = doc.RootElement();
  ReadQuoteServers(root->FirstChildElement("QuoteInfo"), aHosts);
  // Tells whether the file gave at least one quote server, not merely whether it could be read.
  if (!aHosts.IsEmpty()) bFound = 1;
  aBackupPorts.clear();
  if (const TiXmlElement* backup = root->FirstChildElement("BackupServerPort"))
    for (const TiXmlElement* e = backup->FirstChildElement("Server"); e; e = e->NextSiblingElement("Server"))
      if (const char* port = e->Attribute("ServerPort")) aBackupPorts.push_back(std::atoi(port));
  if (const TiXmlElement* msg = root->FirstChildElement("MessageInfo")) {
    // The first child is used whatever its element name. Its values are stored only if the address
    // is not empty and a document was passed in.
    if (const TiXmlElement* first = msg->FirstChildElement()) {
      const char* ip = first->Attribute("ServerIp");
      double port = 0;
      // Read as a decimal number and truncated on storing, so 8080.9 gives 8080. A missing port
      // gives 0.
      if (first->Attribute("ServerPort")) port = std::atof(first->Attribute("ServerPort"));
      if (ip && *ip && pDoc) {
        pDoc->SetMessageServerAddress(Text1023(ip));
        pDoc->SetMessageServerPort(static_cast<int>(port));
      }
    }
  }
  if (const TiXmlElement* tip = root->FirstChildElement("CalendarTipInfo")) {
    if (const TiXmlElement* first = tip->FirstChildElement()) {
      const char* ip = first->Attribute("IP");
      if (ip && *ip && pDoc) pDoc->SetCalendarTipAddress(ip);
    }
  }
}

// ---- user_info.xml -----------------------------------------------------------------------------

int ReadUsersFile(CArray<T_UsersInfo, T_UsersInfo&>& aUsers) {
  aUsers.RemoveAll();
  CUsersFileAccess file;
  TiXmlDocument doc;
  if (!file.Load(doc) || !doc.RootElement() || !doc.RootElement()->FirstChildElement()) return 0;
  const TiXmlElement* info = doc.RootElement()->FirstChildElement();
  // A readable file whose first section is something else counts as read, with an empty list. 0 is
  // kept for a file that did not load or has no section at all.
  if (std::strcmp(info->Value(), "UserInfo") != 0) return 1;
  for (const TiXmlElement* e = info->FirstChildElement("User"); e; e = e->NextSiblingElement("User")) {
    const char* name = e->Attribute("UserName");
    // An account without a name is skipped, since the other functions find accounts by name.
    if (!name || !*name) continue;
    T_UsersInfo u;
    u.m_StrUserName = Text1023(name);
    u.m_StrSignedOnName = Text1023(e->Attribute("LoginName"));
    CString stored = Text1023(e->Attribute("UserPwd"));
    // one that cannot be opened (another user's key) is no remembered password
    if (!UnprotectStoredText(stored, u.m_StrPassword)) u.m_StrPassword.Empty();
    u.m_bSave = Atoi(e->Attribute("bSave"));
    u.m_bLastUser = Atoi(e->Attribute("bLastUser"));
    u.m_iServerIndex = Atoi(e->Attribute("ServerIndex"));
    u.m_iEnvIndex = Atoi(e->Attribute("EnvIndex"));
    u.m_bAutoLogin = Atoi(e->Attribute("bAutoLogin"));
    u.m_bShowScToolBar = Atoi(e->Attribute("bShowScToolBar"));
    for (const TiXmlElement* r = e->FirstChildElement(); r; r = r->NextSiblingElement()) {
      const char* code = r->Attribute("Code");
      const char* rname = r->Attribute("Name");
      // Children are taken by their attributes, not by their element name: both Code and Name must
      // be present for an entry to count as a right.
      if (!code || !rname) continue;
      auth::T_Right right;
      right.funId = std::atoi(code);
      right.funName = Text1023(rname).GetString();
      u.m_aRights.push_back(right);
    }
    aUsers.Add(u);
  }
  return 1;
}

int StoreUserToFile(const T_UsersInfo& User, int iServerCount) {
  // An index outside the server list falls back to the first server: with 3 servers, 2 stays 2,
  // while 3 and -1 become 0.
  const int serverIndex = User.m_iServerIndex >= 0 && User.m_iServerIndex < iServerCount ? User.m_iServerIndex : 0;
  CUsersFileAccess file;
  TiXmlDocument doc;
  TiXmlElement* info = nullptr;
  if (file.Load(doc) && doc.RootElement()) info = doc.RootElement()->FirstChildElement("UserInfo");
  // Reached when the file is absent, did not parse or has no UserInfo section. Load has already
  // dealt with a damaged one, so a new document is started.
  if (!info) {
    // a new file with this account only
    TiXmlDocument fresh;
    // LinkEndChild takes ownership of each node, so the tree is freed along with its document.
    fresh.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", "yes"));
    auto* root = new TiXmlElement("XMLDATA");
    root->SetAttribute("version", "1.0");
    root->SetAttribute("app", "qintor");
    root->SetAttribute("data", "UserInfo");
    auto* list = new TiXmlElement("UserInfo");
    list->LinkEndChild(NewUserElement(User, serverIndex, 1, true));
    root->LinkEndChild(list);
    fresh.LinkEndChild(root);
    file.Save(fresh);
    // Returns 1 whatever the save reported, so the result does not show that the account is on
    // disk.
    return 1;
  }
  const std::string name = U8(User.m_StrUserName);
  bool matched = false;
  for (TiXmlElement* e = info->FirstChildElement("User"); e; e = e->NextSiblingElement("User")) {
    const char* n = e->Attribute("UserName");
    if (!n || name != n) {
      // Takes the last-user mark off accounts with another name, so that it stays with the account
      // being stored.
      e->SetAttribute("bLastUser", "0");
      continue;
    }
    matched = true;
    e->SetAttribute("UserPwd", StoredPassword(User).c_str());
    // An empty signed-on name leaves the stored one in place. PrivateFolderUser needs it to find
    // the user's folder, so it must not be blanked here.
    if (!User.m_StrSignedOnName.IsEmpty()) e->SetAttribute("LoginName", U8(User.m_StrSignedOnName).c_str());
    e->SetAttribute("bSave", User.m_bSave);
    e->SetAttribute("bLastUser", "1");
    e->SetAttribute("ServerIndex", serverIndex);
    e->SetAttribute("EnvIndex", "0");
    e->SetAttribute("bAutoLogin", User.m_bAutoLogin);
  }
  // The toolbar flag is written only for the first account of a new file. Here it is left out, and
  // ReadUsersFile then reads it as 0.
  if (!matched) info->LinkEndChild(NewUserElement(User, serverIndex, 1, false));
  file.Save(doc);
  return 1;
}

int UpdateUserAutoLogin(const CString& StrUserName, int iValue) {
  return UpdateUserAttribute(StrUserName, "bAutoLogin", iValue);
}

int UpdateUserScToolBar(const CString& StrUserName, int iValue) {
  return UpdateUserAttribute(StrUserName, "bShowScToolBar", iValue);
}

bool SaveUserServerIndex(const CString& StrUserName, int iServerIndex, int iServerCount) {
  // Uses the same fallback as StoreUserToFile: an index outside the list becomes 0.
  const int index = iServerIndex >= 0 && iServerIndex < iServerCount ? iServerIndex : 0;
  CUsersFileAccess file;
  TiXmlDocument doc;
  if (!file.Load(doc) || !doc.RootElement()) return false;
  TiXmlElement* info = doc.RootElement()->FirstChildElement("UserInfo");
  if (!info) return false;
  const std::string name = U8(StrUserName);
  for (TiXmlElement* e = info->FirstChildElement("User"); e; e = e->NextSiblingElement("User")) {
    const char* n = e->Attribute("UserName");
    if (n && name == n) e->SetAttribute("ServerIndex", index);
  }
  // The file is saved even if no name matched, so true reports the write and not a found account.
  // The last-user marks are not touched.
  return file.Save(doc);
}

bool TakeProtectKeyNotice(CString& StrText) {
  // Reads and clears the flag in one step, so a failure reported by another thread meanwhile is
  // kept for the next call.
  const bool failed = g_bSealFailed.exchange(false);
  if (!failed && DataProtectKeyState() != ProtectKeyState::Refused) return false;
  const std::string key = DataProtectKeyPath();
  std::lock_guard<std::mutex> guard(g_noticeLock);
  // A repeat for the same key path stays silent, while a different path is announced again.
  // StrText is left untouched when false is returned.
  if (key == g_StrKeyNoticeSaid) return false;  // said once for this key file
  g_StrKeyNoticeSaid = key;
  StrText.Format(u"密钥文件 %s 不可用（须为本用户所有，仅本用户可读写），记住的密码不能保存。",
                 qtstr::FromUtf8(key).GetString());
  return true;
}

CString ReadDefaultPasswordFile() {
  // The variable holds the path of the file, not the password. Unset or empty means that there is
  // no default password.
  const char* file = std::getenv("QTERM_DEFAULT_PASSWORD_FILE");
  if (!file || !*file) return CString();
  // O_NOFOLLOW makes the open fail if the last part of the path is a symbolic link. The checks
  // below use the descriptor, so they concern the very file that is then read.
  const int fd = ::open(file, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    TRACE(u"default password file: cannot open it\n");
    return CString();
  }
  struct stat st {};
  // a secret others may read, or another user's, is not taken
  const bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                    (st.st_mode & 077) == 0 && st.st_size <= 4096;
  // A refused file gets a buffer of size 0 and is never read. As for the mode test, 0600 & 077 is
  // 0 and passes, while 0640 & 077 is 040 and is refused.
  std::string text(ours ? static_cast<size_t>(st.st_size) : 0, '\0');
  // The read must return exactly the size reported by fstat; a short read is treated as a refusal.
  const bool read = ours && ::read(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  if (!read) {
    TRACE(u"default password file: refused (not the user's own 0600 file)\n");
    return CString();
  }
  // Only the first line counts, so the line end an editor adds does not become part of the
  // password. Without a line end the whole text is used.
  text = text.substr(0, text.find_first_of("\r\n"));
  return Text1023(text.c_str());
}

// ---- proxy_info.xml ----------------------------------------------------------------------------

CString PrivateFolderUser(const CString& StrUser) {
  // Maps the name the user typed to the signed-on name remembered for it, and returns the typed
  // name if none is known. It opens the users file itself, so it must not be called while a
  // CUsersFileAccess is alive.
  if (StrUser.IsEmpty()) return StrUser;
  CArray<T_UsersInfo, T_UsersInfo&> users;
  ReadUsersFile(users);
  for (INT_PTR i = 0; i < users.GetSize(); ++i)
    if (users[i].m_StrUserName == StrUser && !users[i].m_StrSignedOnName.IsEmpty()) return users[i].m_StrSignedOnName;
  return StrUser;
}

namespace {

// True only for a regular file; a folder of that name or a failed lookup counts as not there.
bool FileThere(const CString& StrPath) {
  std::error_code ec;
  return !StrPath.IsEmpty() && std::filesystem::is_regular_file(qtsys::NativePath(StrPath.GetString()), ec);
}

}  // namespace

bool ReadProxyFile(const CString& StrUser, T_ProxySetting& Setting, int32_t& bUseProxy, int32_t& bGreenChannel) {
  if (StrUser.IsEmpty()) return false;
  // the user's folder; a file an earlier version left under the typed name is read from there
  CString path = CPathFactory::GetProxyInfoPath(PrivateFolderUser(StrUser));
  // The older place is tried only if the user's folder has no file, so a file saved under the
  // signed-on name wins.
  if (!FileThere(path) && FileThere(CPathFactory::GetProxyInfoPath(StrUser))) path = CPathFactory::GetProxyInfoPath(StrUser);
  TiXmlDocument doc;
  if (path.IsEmpty() || !LoadTiXmlDoc(doc, path.GetString(), TIXML_ENCODING_UTF8) || !doc.RootElement()) return false;
  const TiXmlElement* info = doc.RootElement()->FirstChildElement();
  if (!info || std::strcmp(info->Value(), "ProxyInfo") != 0) return false;
  const TiXmlElement* p = info->FirstChildElement();
  if (!p || std::strcmp(p->Value(), "Proxy") != 0) return false;
  // These four attributes are required. The user name, password and GreenChannel may be absent and
  // then read as empty or 0.
  for (const char* req : {"bUseProxy", "ProxyType", "ProxyAddress", "ProxyPort"})
    if (!p->Attribute(req)) return false;
  // Filled apart from the caller's object; each failure above returns first, so the outputs then
  // keep their old values.
  T_ProxySetting s;
  s.m_iKind = Atoi(p->Attribute("ProxyType"));
  s.m_StrAddress = Text1023(p->Attribute("ProxyAddress"));
  s.m_iPort = Atoi(p->Attribute("ProxyPort"));
  s.m_StrUserName = Text1023(p->Attribute("ProxyUserName"));
  // A password that cannot be unsealed is dropped, while the other proxy settings remain usable.
  if (!UnprotectStoredText(Text1023(p->Attribute("ProxyUserPwd")), s.m_StrPassword)) s.m_StrPassword.Empty();
  Setting = s;
  bUseProxy = Atoi(p->Attribute("bUseProxy"));
  bGreenChannel = Atoi(p->Attribute("GreenChannel"));
  return true;
}

// Builds the XML by hand in the layout ReadProxyFile expects: ProxyInfo first under the root and
// Proxy first inside it. Text values must pass through Escape, or a quote or ampersand in a user
// name would break the file; the numbers need no escaping.
std::string ProxyFileText(int32_t bUseProxy, const T_ProxySetting& Setting, int32_t bGreenChannel) {
  const std::string pwd =
      Setting.m_StrPassword.IsEmpty() ? std::string() : U8(ProtectStoredText(Setting.m_StrPassword));
  std::string x = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n";
  x += "<XMLDATA version=\"1.0\" app= \"qintor\" data=\"ProxyInfo\">\n";
  x += "<ProxyInfo>";
  x += "<Proxy  bUseProxy=\"" + std::to_string(bUseProxy) + "\" ProxyType=\"" + std::to_string(Setting.m_iKind) +
       "\" ProxyAddress=\"" + Escape(U8(Setting.m_StrAddress)) + "\" ProxyPort=\"" + std::to_string(Setting.m_iPort) +
       "\" ProxyUserName=\"" + Escape(U8(Setting.m_StrUserName)) + "\" ProxyUserPwd=\"" + Escape(pwd) +
       "\" GreenChannel=\"" + std::to_string(bGreenChannel) + "\"/>\n";
  x += "</ProxyInfo></XMLDATA>";
  return x;
}

bool SaveProxyFile(const CString& StrUser, int32_t bUseProxy, const T_ProxySetting& Setting, int32_t bGreenChannel) {
  if (StrUser.IsEmpty()) return false;
  // Writes to the signed-on user's folder, where ReadProxyFile looks first.
  const CString path = CPathFactory::GetProxyInfoPath(PrivateFolderUser(StrUser));
  if (path.IsEmpty() || !MakeFoldersFor(path)) return false;
  return SaveXmlFile(qtstr::ToUtf8(path).c_str(), qtstr::FromUtf8(ProxyFileText(bUseProxy, Setting, bGreenChannel)));
}

bool MoveProxyFileToSignedOnUser(const CString& StrTyped, const CString& StrSignedOn) {
  // Having nothing to move counts as success: a name is empty, both names are equal, or, just
  // below, the typed name has no file.
  if (StrTyped.IsEmpty() || StrSignedOn.IsEmpty() || StrTyped == StrSignedOn) return true;
  const CString from = CPathFactory::GetProxyInfoPath(StrTyped), to = CPathFactory::GetProxyInfoPath(StrSignedOn);
  if (!FileThere(from)) return true;
  // the settings saved before the sign-on are the latest the user made
  if (to.IsEmpty() || !MakeFoldersFor(to)) return false;
  std::error_code ec;
  // Rename replaces a file already at the destination, so the settings under the typed name win.
  // If it fails, the source stays where it was.
  std::filesystem::rename(qtsys::NativePath(from.GetString()), qtsys::NativePath(to.GetString()), ec);
  if (ec) return false;
  // the typed name's folders go when nothing else is in them
  const std::filesystem::path config = std::filesystem::path(qtsys::NativePath(from.GetString())).parent_path();
  // Removing a folder that is not empty fails, and then its parent is not tried either. The
  // outcome does not affect the result, since the file has already moved.
  if (std::filesystem::remove(config, ec)) std::filesystem::remove(config.parent_path(), ec);
  return true;
}

// ---- the password ------------------------------------------------------------------------------

CString MakeLoginPasswordValue(const CString& StrPassword) {
  // A value of 32 characters is taken, by its length alone, to be a finished digest and is
  // returned unchanged. The digest made below also has 32 characters, so passing a result in again
  // does not hash it twice.
  if (StrPassword.GetLength() == 32) return StrPassword;
  const std::string bytes = qtstr::ToUtf8(StrPassword);
  T_Md5Context ctx;
  Md5Init(&ctx);
  Md5Update(&ctx, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned int>(bytes.size()));
  unsigned char digest[16];
  Md5Final(&ctx, digest);
  CString hex;
  // Two digits per byte with a leading zero, so 0x0a gives 0a and the 16 bytes always fill 32
  // characters.
  for (unsigned char b : digest) hex.AppendFormat(u"%02x", b);
  return hex;
}

// ---- the network test --------------------------------------------------------------------------

T_PingOutcome ParsePingOutput(const std::string& s) {
  // Text that matches none of the patterns leaves this object in its default state; PingByProcess
  // returns the same state for its own failures.
  T_PingOutcome out;
  std::smatch m;
  // The second group is the average here, while in the two patterns below the average is the
  // third. The patterns are static, so they are compiled only once.
  static const std::regex linux_rtt(R"(rtt min/avg/max/mdev = ([0-9.]+)/([0-9.]+)/([0-9.]+)/[0-9.]+ ms)");
  static const std::regex english(R"(Minimum = (\d+)ms, Maximum = (\d+)ms, Average = (\d+)ms)");
  static const std::regex chinese(R"(最短 = (\d+)ms，最长 = (\d+)ms，平均 = (\d+)ms)");
  // Timeouts are looked for before any figures. The space before the 0 keeps a count such as 10
  // received from matching.
  if (s.find("Request timed out") != std::string::npos || s.find("请求超时。") != std::string::npos ||
      s.find(" 0 received") != std::string::npos) {
    out.kind = T_PingOutcome::Kind::TimedOut;
    return out;
  }
  if (std::regex_search(s, m, linux_rtt)) {
    out.kind = T_PingOutcome::Kind::Measured;
    // Rounded to whole milliseconds: 11.2/12.6/14.0/0.5 has the average 12.6 and gives 13.
    out.lMs = std::lround(std::atof(m[2].str().c_str()));
  } else if (s.find("最短") != std::string::npos && std::regex_search(s, m, chinese)) {
    out.kind = T_PingOutcome::Kind::Measured;
    out.lMs = std::atol(m[3].str().c_str());
  } else if (s.find("Minimum") != std::string::npos && std::regex_search(s, m, english)) {
    out.kind = T_PingOutcome::Kind::Measured;
    out.lMs = std::atol(m[3].str().c_str());
  }
  return out;
}

CString SpeedRating(long lMs) {
  // The upper bounds are exclusive: 49 falls in the first band, 50 in the second, 100 in the third
  // and 150 in the last.
  if (lMs < 50) return u"较快";
  if (lMs < 100) return u"快";
  if (lMs < 150) return u"慢";
  return u"较慢";
}

// Accepts names and numeric addresses of up to 69 characters. A leading dash is refused because it
// would look like an option, and colons are allowed for IPv6.
bool IsValidPingHost(const std::string& h) {
  // "ping -n 1 " and the host had to fit 79 characters
  if (h.empty() || h.size() > 79 - 10 || h[0] == '-' || h[0] == '.') return false;
  for (char c : h)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '_')) return false;
  return true;
}

// Starts the ping program directly, without a shell, collects its output through a pipe under a
// time limit and leaves the reading of it to ParsePingOutput. Each path on which the child was
// started also waits for it, so no zombie process remains.
T_PingOutcome PingByProcess(const std::string& StrHost) {
  T_PingOutcome failed;
  if (!IsValidPingHost(StrHost)) return failed;
  const char* env = std::getenv("QTERM_PING_PROGRAM");
  const std::string program = env && *env ? env : "ping";
  int fds[2];
  // With O_CLOEXEC the child loses both pipe ends when the program starts. The copies made by
  // adddup2 as its output and error streams do not carry the flag and stay open.
  if (::pipe2(fds, O_CLOEXEC) != 0) return failed;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // Sends one request with a reply limit of 5 seconds and numeric output. The double dash ends the
  // options, so what follows is read as the host.
  std::vector<std::string> args = {program, "-c", "1", "-W", "5", "-n", "--", StrHost};
  std::vector<char*> argv;
  // The pointers refer into the strings of args, so args must not change or go away before the
  // spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The child gets just these two variables. The C locale keeps its output in the English form
  // that the patterns expect.
  std::vector<std::string> envs = {"LC_ALL=C", "PATH=/usr/bin:/bin:/usr/sbin:/sbin"};
  std::vector<char*> envp;
  for (std::string& e : envs) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  // posix_spawnp returns an error number and not -1. There is no child to wait for here, so only
  // the read end is left to close.
  if (rc != 0) {
    ::close(fds[0]);
    return failed;
  }
  std::string output;
  // One limit for the whole reading, longer than the 5 seconds ping itself waits. The time left is
  // worked out anew in each round, so output that trickles in cannot extend it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Turns false at end of file, which comes only when all write ends are closed; that is why the
  // parent closes its own copy right after the spawn.
  bool open = true;
  // The size is checked before each read of up to 1024 bytes, so the text can reach 5119 bytes at
  // most.
  while (open && output.size() < 4096) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    // A timeout or a poll error leaves the loop with open still true, which the code below takes
    // as a program that did not finish.
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buf[1024];
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n <= 0)
      open = false;
    else
      output.append(buf, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  // WNOHANG collects a child that has already ended. Otherwise open decides: if the output never
  // ended, the child is killed and the test fails; if it did end, the child is on its way out and
  // is waited for. The exit status is not used, only the text.
  if (::waitpid(pid, &status, WNOHANG) != pid) {
    // still running after the limit: it counts as a failure
    if (open) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return failed;
    }
    ::waitpid(pid, &status, 0);
  }
  return ParsePingOutput(output);
}

// ---- flow rates --------------------------------------------------------------------------------

CString FormatFlow(uint32_t uiBytes, uint32_t uiSeconds) {
  // Zero seconds gives a rate of 0 instead of a division by zero. For example, 2048 bytes in 4
  // seconds is 2048 / 4096, shown as 2048B (0.50KB/S).
  const float rate = uiSeconds ? static_cast<float>(uiBytes) / (static_cast<float>(uiSeconds) * 1024.0f) : 0.0f;
  CString s;
  s.Format(u"%dB (%.2fKB/S)", static_cast<int>(uiBytes), static_cast<double>(rate));
  return s;
}
