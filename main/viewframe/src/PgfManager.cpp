/*
 * Indexes the page files, opens them as MDI child frames and saves frames back as files. SetUser
 * comes first: it chooses the private folder, scans the files into m_mapSys and m_mapUser and
 * settles the default page. QueryPgf prefers the user's record over the shipped one. A frame is
 * tied to a page just by the name it holds, so finding, saving and closing go through that name.
 * m_aHistory lists visited pages with the latest at the end, and m_mapCache spares unchanged files
 * a second parse.
 */
#include "PgfManager.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "EtcXmlConfig.h"
#include "FaceScheme.h"
#include "FolderOps.h"
#include "IoViewBase.h"
#include "IoViewManager.h"
#include "MPIChildFrame.h"
#include "MPIDocTemplate.h"
#include "PathFactory.h"
#include "PluginFuncRight.h"
#include "ViewFrameHost.h"
#include "XmlReader.h"

CPgfManager* CPgfManager::s_pInstance = nullptr;

namespace {

// clang-format off
const char16_t* const kSysPgfNames[13] = {
  u"报价列表", u"K线分析", u"分时走势", u"新闻资讯", u"阶段排行", u"套利K线", u"套利分时",
  u"套利报价表", u"行情", u"港股K线", u"港股分时", u"闪电图", u"港股闪电图",
};
const char16_t* const kPinnedPgfs[] = {
  u"K线分析", u"分时走势", u"港股K线", u"港股分时", u"阶段排行", u"报价列表", u"闪电图", u"多股同列", u"行情",
};
// clang-format on
constexpr int kDefaultPgfIndex = 8;
const char* const kUserDefaultFile = "UserDefautPgf.xml";

std::string PgfU8(const CString& s) { return qtstr::ToUtf8(s); }
CString W(const char* s) { return s ? qtstr::FromUtf8(s) : CString(); }

CString Slashes(CString s) {
  s.Replace(u"\\", u"/");
  return s;
}

// The file name of a path: the part after the last "/".
CString FileNameOf(const CString& StrPath) {
  const int i = StrPath.ReverseFind(u'/');
  return i >= 0 ? StrPath.Mid(i + 1) : StrPath;
}

// A file name cut before its last "." when that lies after the first character.
CString BaseOf(const CString& StrFileName) {
  const int i = StrFileName.ReverseFind(u'.');
  return i > 0 ? StrFileName.Left(i) : StrFileName;
}

bool FileExists(const CString& StrPath) {
  const DWORD a = GetFileAttributesW(StrPath);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

template <class T>
T* WndAs(HWND h) {
  CWnd* w = h ? CWnd::FromHandlePermanent(h) : nullptr;
  return w && w->IsKindOf(T::GetThisClass()) ? static_cast<T*>(w) : nullptr;
}

int AttrInt(TiXmlElement* e, const char* name) {
  const char* v = e->Attribute(name);
  return v ? std::atoi(v) : 0;
}

// The views below a window, depth first.
void CollectViews(HWND h, std::vector<CIoViewBase*>& out) {
  for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    if (CIoViewBase* v = WndAs<CIoViewBase>(c)) out.push_back(v);
    CollectViews(c, out);
  }
}

// Removes the attributes from the element and every "IoView" below it.
void StripAttributes(TiXmlElement* e, const std::vector<std::string>& names, bool bTop) {
  // The top element loses the attributes whatever it is called; below it just "IoView" elements
  // do, though the walk goes on through the others.
  if (bTop || std::strcmp(e->Value(), "IoView") == 0)
    for (const std::string& n : names) e->RemoveAttribute(n.c_str());
  for (TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) StripAttributes(c, names, false);
}

}  // namespace

CString PgfSysPageName(int iIndex) { return iIndex >= 0 && iIndex < 13 ? CString(kSysPgfNames[iIndex]) : CString(); }

CPgfManager* CPgfManager::Instance() {
  if (!s_pInstance) s_pInstance = new CPgfManager();
  return s_pInstance;
}

// The destructor writes the default pages. A later Instance call makes a new object with empty
// page maps, so SetUser must run again.
void CPgfManager::DestroyInstance() {
  delete s_pInstance;
  s_pInstance = nullptr;
}

CPgfManager::CPgfManager() { LoadUserDefaultPgfs(); }

CPgfManager::~CPgfManager() { SaveUserDefaultPgfs(); }

// ---- files ----

CString CPgfManager::PrivatePgfPath(const CString& StrFileName) const {
  // MakeFilePathIn gives an empty path for a name it refuses; CreateUserPgf and SavePgf stop on
  // that.
  const CString path = CPathFactory::MakeFilePathIn(CPathFactory::GetPrivateWorkspacePath(m_StrUser), StrFileName);
  return path.IsEmpty() ? CString() : MakeAbsolutePgfPath(path);
}

// A drive path is kept; everything else, a leading "/" included, is placed under the current
// directory. With D:\app current, "./a.pgf" loses its dot and becomes D:/app/a.pgf. Trailing
// slashes of the directory are cut, so a drive root gives D:/a.pgf with a single slash.
CString CPgfManager::MakeAbsolutePgfPath(const CString& StrPath) {
  if (StrPath.IsEmpty()) return CString();
  CString s = Slashes(StrPath);
  if (s.GetLength() > 1 && s[1] == u':') return s;
  if (s.Left(2) == u"./")
    s = s.Mid(1);
  else if (s == u".")
    s = u"/";
  else if (s[0] != u'/')
    s = u"/" + s;
  char16_t buf[4096] = {};
  ::GetCurrentDirectoryW(4095, buf);
  CString cur = Slashes(CString(buf));
  while (cur.GetLength() > 0 && cur[cur.GetLength() - 1] == u'/') cur = cur.Left(cur.GetLength() - 1);
  return cur + s;
}

// Returns 0 if the name is free, -1 if it is taken and may not change, 1 after a rename. A taken
// user name K becomes K[用户], then K[用户]1, K[用户]2; a page from the system adds its file's base name
// instead.
int CPgfManager::MakeUniquePgfName(T_PgfFileInfo& Info, const PgfFileMap& aMap, bool bAllowChange) {
  if (aMap.find(Info.strName) == aMap.end()) return 0;
  if (!bAllowChange) return -1;
  const CString first = Info.bFromSystem ? Info.strName + u"_" + BaseOf(Info.strFileName) : Info.strName + u"[用户]";
  CString candidate = first;
  for (int n = 1; aMap.find(candidate) != aMap.end(); ++n) {
    candidate.Format(u"%s%d", first.GetString(), n);
  }
  Info.strName = candidate;
  return 1;
}

void CPgfManager::ParseRoot(const CString& StrPath, T_Parsed& Parsed) {
  TiXmlDocument doc;
  if (!LoadTiXmlDoc(doc, StrPath, TIXML_ENCODING_UTF8) || !doc.RootElement()) return;
  TiXmlElement* root = doc.RootElement();
  Parsed.bRoot = true;
  const char* version = root->Attribute(GetXmlRootElementAttrVersion());
  if (!version) return;
  Parsed.bVersion = true;
  T_PgfFileInfo& a = Parsed.Attrs;
  a.strVersion = W(version).Left(1024);
  a.nUpdateMode = AttrInt(root, "updateMode");
  a.bLockSplit = AttrInt(root, "lockSplit") != 0;
  a.bSecret = AttrInt(root, "secret") != 0;
  a.bReadOnly = AttrInt(root, GetXmlRootElementAttrReadOnly()) != 0;
  a.bNeedAuth = AttrInt(root, "needAuth") != 0;
  // From here an absent attribute leaves the member's initial value in place rather than setting
  // 0.
  if (const char* v = root->Attribute("system")) a.nSystem = static_cast<int32_t>(std::atol(v));
  if (const char* v = root->Attribute("fromSystem")) Parsed.bFromSystemAttr = std::atol(v) != 0;
  if (const char* v = root->Attribute("needReload")) Parsed.bNeedReloadAttr = std::atol(v) != 0;
}

// Joins the file's own attributes with what follows from its place. The second part is worked out
// anew on each call, because a public file can appear without this file changing, which the cache
// would not notice. Info gets its path and name even when false is returned.
bool CPgfManager::ApplyParsed(const CString& StrPath, const T_Parsed& p, T_PgfFileInfo& Info, bool bPublic,
                              const PgfFileMap* pSysMap) {
  Info = T_PgfFileInfo();
  Info.strPath = Slashes(StrPath);
  Info.strFileName = FileNameOf(Info.strPath);
  Info.strName = BaseOf(Info.strFileName);
  Info.strName.Trim();
  if (bPublic) {
    Info.bSystem = 1, Info.bUserFile = 0, Info.bFromSystem = 1;
  } else {
    const CString pub =
        MakeAbsolutePgfPath(CPathFactory::MakeFilePathIn(CPathFactory::GetPublicWorkspacePath(), Info.strFileName));
    // A private file with the file name of a public one is the user's copy of that system page. If
    // both paths are the same file, bUserFile is cleared, and DeleteUserPgf then spares the file.
    if (!pub.IsEmpty() && FileExists(pub)) {
      Info.bSystem = 1, Info.bFromSystem = 1;
      if (pub == Info.strPath) Info.bUserFile = 0;
    }
  }
  if (!p.bRoot) return false;
  if (!Info.bSystem && Info.bUserFile && pSysMap && pSysMap->count(Info.strName)) Info.bSystem = Info.bFromSystem = 1;
  if (!p.bVersion) return false;
  Info.strVersion = p.Attrs.strVersion;
  Info.nUpdateMode = p.Attrs.nUpdateMode;
  Info.bLockSplit = p.Attrs.bLockSplit;
  Info.bSecret = p.Attrs.bSecret;
  Info.bReadOnly = p.Attrs.bReadOnly;
  Info.bNeedAuth = p.Attrs.bNeedAuth;
  Info.nSystem = p.Attrs.nSystem;
  // Place wins: the attribute can set the flag but cannot clear one set above.
  if (!Info.bFromSystem) Info.bFromSystem = p.bFromSystemAttr;
  if (!Info.bNeedReload) Info.bNeedReload = p.bNeedReloadAttr;
  return true;
}

bool CPgfManager::ReadPgfFileInfo(const CString& StrPath, T_PgfFileInfo& Info, bool bPublic,
                                  const PgfFileMap* pSysMap) {
  if (StrPath.IsEmpty()) return false;
  T_Parsed p;
  ParseRoot(Slashes(StrPath), p);
  return ApplyParsed(StrPath, p, Info, bPublic, pSysMap);
}

// The entry counts while size and write time both match. A file that failed to parse is cached as
// well, with its flags unset, so it is not read again until it changes.
bool CPgfManager::ReadCached(const CString& StrPath, uint64_t uiSize, uint64_t uiTime, T_PgfFileInfo& Info,
                             bool bPublic, const PgfFileMap& aSys) {
  const std::u16string key(StrPath.GetString());
  auto it = m_mapCache.find(key);
  if (it == m_mapCache.end() || it->second.uiSize != uiSize || it->second.uiTime != uiTime) {
    T_Parsed p;
    p.uiSize = uiSize, p.uiTime = uiTime;
    ++m_iFilesParsed;
    ParseRoot(StrPath, p);
    it = m_mapCache.insert_or_assign(key, std::move(p)).first;
  }
  return ApplyParsed(StrPath, it->second, Info, bPublic, &aSys);
}

// Calls fn with the path, size and write time of each file in the folder that has the extension;
// subfolders are not entered. A folder that cannot be listed gives no calls.
void CPgfManager::ScanFolder(const CString& StrFolder, const char16_t* pszExt,
                             const std::function<void(const CString&, uint64_t, uint64_t)>& fn) {
  CString dir = Slashes(StrFolder);
  while (dir.GetLength() > 0 && dir[dir.GetLength() - 1] == u'/') dir = dir.Left(dir.GetLength() - 1);
  WIN32_FIND_DATAW fd{};
  HANDLE h = FindFirstFileW(dir + u"/*" + pszExt, &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  const CString abs = MakeAbsolutePgfPath(dir);
  const CString ext(pszExt);
  do {
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const CString name(fd.cFileName);
    // the pattern's extension exactly, without regard to case (".pgfx" is no page)
    if (name.GetLength() < ext.GetLength() || name.Right(ext.GetLength()).CompareNoCase(ext) != 0) continue;
    // a listed name that is no plain file name ("..\\x.pgf") names no page of this folder
    const CString path = CPathFactory::MakeFilePathIn(abs, name);
    if (path.IsEmpty()) continue;
    // The cast comes before the shift: shifting a 32-bit value by 32 is undefined. High 1 and low
    // 5 give 4294967301.
    const uint64_t size = (static_cast<uint64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
    const uint64_t time =
        (static_cast<uint64_t>(fd.ftLastWriteTime.dwHighDateTime) << 32) | fd.ftLastWriteTime.dwLowDateTime;
    fn(path, size, time);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
}

// The order of the three passes matters. Public pages fill aSys, which the private passes look
// into. A private .pgf is made unique among the user's pages alone, so one named like a system
// page takes its place in aAll. A .pgu is made unique against aAll and gets a new name instead.
void CPgfManager::ScanPgfFiles(const CString& StrUser, PgfFileMap& aAll, PgfFileMap& aSys, PgfFileMap& aUser) {
  aAll.clear(), aSys.clear(), aUser.clear();
  ScanFolder(CPathFactory::GetPublicWorkspacePath(), u".pgf", [&](const CString& path, uint64_t s, uint64_t t) {
    T_PgfFileInfo info;
    if (!ReadCached(path, s, t, info, true, aSys)) return;
    MakeUniquePgfName(info, aAll, true);
    aAll[info.strName] = info;
    aSys[info.strName] = info;
  });
  if (StrUser.IsEmpty()) return;
  const CString priv = CPathFactory::GetPrivateWorkspacePath(StrUser);
  ScanFolder(priv, u".pgf", [&](const CString& path, uint64_t s, uint64_t t) {
    T_PgfFileInfo info;
    if (!ReadCached(path, s, t, info, false, aSys)) return;
    MakeUniquePgfName(info, aUser, true);
    if (!info.bSystem && aSys.count(info.strName)) info.bSystem = 1;
    aAll[info.strName] = info;
    aUser[info.strName] = info;
  });
  ScanFolder(priv, u".pgu", [&](const CString& path, uint64_t s, uint64_t t) {
    T_PgfFileInfo info;
    if (!ReadCached(path, s, t, info, false, aSys)) return;
    // Cleared even if ApplyParsed set it by name, so a .pgu counts as a page of the user's own,
    // which GetPgfStateFlags can offer for deletion.
    info.bSystem = 0;
    MakeUniquePgfName(info, aAll, true);
    aAll[info.strName] = info;
    aUser[info.strName] = info;
  });
}

// ---- user and maps ----

void CPgfManager::SetUser(const CString& StrUser) {
  m_aHistory.RemoveAll();
  m_mapSys.clear(), m_mapUser.clear();
  m_StrUser = StrUser;
  _tcheck_if_mkdir(CPathFactory::GetPrivateWorkspacePath(StrUser));
  ReloadPgfs();
  if (!FindUserDefaultPgf(m_DefaultPgf, nullptr)) {
    const CString name = PgfSysPageName(kDefaultPgfIndex);
    // If the page is shipped, CreateUserPgf refuses the name and QueryPgf finds the system record.
    // If not, a record without a file is made, and BuildChildFrame opens a new page when it finds
    // no file.
    CreateUserPgf(name, 1);
    m_DefaultPgf = T_PgfFileInfo();
    QueryPgf(name, &m_DefaultPgf);
  }
  SetUserDefaultPgf(m_DefaultPgf.strName, StrUser);
}

void CPgfManager::ReloadPgfs() {
  PgfFileMap all;
  ScanPgfFiles(m_StrUser, all, m_mapSys, m_mapUser);
}

// The user's record hides a system page of the same name. pInfo may be null for a plain test.
bool CPgfManager::QueryPgf(const CString& StrName, T_PgfFileInfo* pInfo) {
  auto it = m_mapUser.find(StrName);
  if (it == m_mapUser.end()) {
    it = m_mapSys.find(StrName);
    if (it == m_mapSys.end()) return false;
  }
  if (pInfo) *pInfo = it->second;
  return true;
}

bool CPgfManager::QuerySysPgf(const CString& StrName, T_PgfFileInfo* pInfo) {
  auto it = m_mapSys.find(StrName);
  if (it == m_mapSys.end()) return false;
  if (pInfo) *pInfo = it->second;
  return true;
}

// System pages, with the user's copy where there is one. Pages that just the user has are left
// out; GetUserOnlyPgfs gives those.
void CPgfManager::GetAllPgfs(PgfFileMap& aOut) {
  aOut.clear();
  for (const auto& [name, info] : m_mapSys) {
    auto u = m_mapUser.find(name);
    aOut[name] = u != m_mapUser.end() ? u->second : info;
  }
}

void CPgfManager::GetUserOnlyPgfs(PgfFileMap& aOut) {
  aOut.clear();
  for (const auto& [name, info] : m_mapUser)
    if (!m_mapSys.count(name) && !info.bSystem) aOut[name] = info;
}

// 2 refuses the name, 0 accepts it. The reserved texts count anywhere in the name, so "my.pgf2" is
// refused; names holding the application's name and names in use are refused too.
int CPgfManager::CheckPgfName(const CString& StrName) {
  if (StrName.IsEmpty()) return 2;
  // reserved texts, and what would leave the folder or name another one
  const char16_t* const kReserved[] = {u".wsp", u".pgf", u".vmg", u"默认", u"system", u"/", u"\\", u"..", u":"};
  for (const char16_t* r : kReserved)
    if (StrName.Find(r) >= 0) return 2;
  const CString app(AfxGetAppName() ? AfxGetAppName() : u"");
  if (!app.IsEmpty() && StrName.Find(app) >= 0) return 2;
  if (m_mapUser.count(StrName) || m_mapSys.count(StrName)) return 2;
  return 0;
}

// Makes a record in memory; the file comes with SavePgf.
bool CPgfManager::CreateUserPgf(const CString& StrName, int bPgu) {
  T_PgfFileInfo info;
  info.strName = StrName;
  info.strFileName = StrName + (bPgu ? u".pgu" : u".pgf");
  if (CheckPgfName(StrName) == 2) return false;
  // File names are compared without case, as Windows does, and apart from page names, since
  // MakeUniquePgfName may have given a page another name than its file.
  for (const auto& [name, u] : m_mapUser)
    if (u.strFileName.CompareNoCase(info.strFileName) == 0) return false;
  info.strVersion = u"1.0.0.1";
  info.bUserFile = 1;
  info.strPath = PrivatePgfPath(info.strFileName);
  if (info.strPath.IsEmpty()) return false;
  RecordUserPgf(StrName, info);
  return true;
}

// Silently keeps the old record if either the new one or the one found, a system page included, is
// read-only.
void CPgfManager::RecordUserPgf(const CString& StrName, const T_PgfFileInfo& Info) {
  if (Info.bReadOnly) return;
  T_PgfFileInfo found;
  if (QueryPgf(StrName, &found) && found.bReadOnly) return;
  m_mapUser[StrName] = Info;
}

// Copies five fields and leaves path and origin as they are. The file is not touched here.
bool CPgfManager::UpdateUserPgfFlags(const T_PgfFileInfo& Info) {
  auto it = m_mapUser.find(Info.strName);
  if (it == m_mapUser.end()) return false;
  it->second.strVersion = Info.strVersion;
  it->second.nUpdateMode = Info.nUpdateMode;
  it->second.bLockSplit = Info.bLockSplit;
  it->second.bSecret = Info.bSecret;
  it->second.bReadOnly = Info.bReadOnly;
  return true;
}

// Deletable and restorable exclude each other through bSystem. For a user's copy of a system page,
// deleting the file brings the shipped page back, hence restorable. The page named StrDefaultName
// is not deletable.
int CPgfManager::GetPgfStateFlags(const T_PgfFileInfo& Info, const CString& StrDefaultName) {
  int bits = 0;
  if (!Info.strPath.IsEmpty()) bits |= KPgfHasPath;
  if (!Info.bSecret) bits |= KPgfVisible;
  if (Info.bUserFile && !Info.bSystem && Info.strName != StrDefaultName) bits |= KPgfDeletable;
  if (Info.bUserFile && Info.bSystem) bits |= KPgfRestorable;
  if (!Info.bReadOnly) bits |= KPgfWritable;
  return bits;
}

int CPgfManager::GetPgfStateFlagsByName(const CString& StrName) {
  T_PgfFileInfo info;
  return QueryPgf(StrName, &info) ? GetPgfStateFlags(info) : 0;
}

// bForce skips the flags but not the need for a user record. An open frame stays open and merely
// loses its name.
bool CPgfManager::DeleteUserPgf(const CString& StrName, bool bForce) {
  T_PgfFileInfo info;
  if (!bForce && !(GetPgfStateFlagsByName(StrName) & (KPgfDeletable | KPgfRestorable))) return false;
  auto it = m_mapUser.find(StrName);
  if (it == m_mapUser.end()) return false;
  if (CMPIChildFrame* f = FindChildFrameByPgfName(StrName)) BindPgfToFrame(StrName, f, false);
  // never the public file of a system page
  if (it->second.bUserFile) ::DeleteFileW(it->second.strPath);
  m_mapUser.erase(it);
  return true;
}

bool CPgfManager::IsPinnedPgf(const CString& StrName) const {
  for (const char16_t* p : kPinnedPgfs)
    if (StrName == p) return true;
  return false;
}

// ---- frames ----

CMDIFrameWnd* CPgfManager::Frame() {
  CViewFrameHost* h = CViewFrameHost::Get();
  return h ? h->GetMDIFrame() : nullptr;
}

void CPgfManager::NotePageTab(const CString& StrName, bool bCheckButton) {
  if (m_fnPageTab && !StrName.IsEmpty()) m_fnPageTab(StrName, bCheckButton);
}

// Case is ignored here, while the maps look names up exactly.
CMPIChildFrame* CPgfManager::FindChildFrameByPgfName(const CString& StrName) {
  CMDIFrameWnd* f = Frame();
  if (!f || !f->m_hWndMDIClient) return nullptr;
  for (HWND c = ::GetWindow(f->m_hWndMDIClient, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
    if (CMPIChildFrame* p = WndAs<CMPIChildFrame>(c); p && p->GetPgfName().CompareNoCase(StrName) == 0) return p;
  return nullptr;
}

CMPIChildFrame* CPgfManager::FindChildFrameOfPgf() {
  return m_DefaultPgf.strName.IsEmpty() ? nullptr : FindChildFrameByPgfName(m_DefaultPgf.strName);
}

CMPIChildFrame* CPgfManager::GetActivePgfChildFrame() {
  CMDIFrameWnd* f = Frame();
  auto* c = f ? DYNAMIC_DOWNCAST(CMPIChildFrame, f->MDIGetActive()) : nullptr;
  return c && !c->GetPgfName().IsEmpty() ? c : nullptr;
}

bool CPgfManager::IsActivePgf(const CString& StrName) {
  CMDIFrameWnd* f = Frame();
  auto* c = f ? DYNAMIC_DOWNCAST(CMPIChildFrame, f->MDIGetActive()) : nullptr;
  return c && c->GetPgfName().CompareNoCase(StrName) == 0;
}

bool CPgfManager::IsActivePgfUserOnly() {
  CMPIChildFrame* c = GetActivePgfChildFrame();
  return c && m_mapUser.count(c->GetPgfName()) && !m_mapSys.count(c->GetPgfName());
}

bool CPgfManager::IsActivePgfSystem() {
  CMPIChildFrame* c = GetActivePgfChildFrame();
  return c && m_mapSys.count(c->GetPgfName());
}

void CPgfManager::BindPgfToFrame(const CString& StrName, CMPIChildFrame* pFrame, bool bBind) {
  if (!pFrame) return;
  pFrame->SetPgfName(bBind && !StrName.IsEmpty() ? StrName : CString());
}

// First turns off every view found in the MDI client, so views of the page left behind stop their
// request timers, then turns on those of pFrame. A null pFrame just turns off. The result counts
// the views found, not the ones shown.
int CPgfManager::MarkShownIoViews(CMPIChildFrame* pFrame) {
  CMDIFrameWnd* f = Frame();
  std::vector<CIoViewBase*> views;
  if (f && f->m_hWndMDIClient) CollectViews(f->m_hWndMDIClient, views);
  for (CIoViewBase* v : views) {
    v->m_bShowInContainer = 0;
    v->StartRequestTimer(false);
  }
  auto show = [](CIoViewBase* v) {
    v->m_bShowInContainer = 1;
    if (v->IsWindowVisible()) {
      v->SetRefreshPending(true);
      v->StartRequestTimer(true);
    }
  };
  for (CIoViewBase* v : views) {
    if (!pFrame || v->GetParentChildFrame() != pFrame) continue;
    if (CIoViewManager* m = v->GetOwnerManager()) {
      CIoViewBase* a = m->GetActiveIoView();
      // Several views can share a manager, so the mark keeps the active one from being started
      // twice. Views inside the active one are tested by their own WS_VISIBLE bit, which does not
      // depend on the parents being visible.
      if (a && !a->m_bShowInContainer) show(a);
      // a view inside the active one (a container's cell it lays out and shows) is shown with it
      if (a && v != a && a->m_hWnd && ::IsChild(a->m_hWnd, v->m_hWnd) && (v->GetStyle() & WS_VISIBLE) &&
          !v->m_bShowInContainer)
        show(v);
    } else {
      show(v);
    }
  }
  return static_cast<int>(views.size());
}

// Keeps its own stack instead of recursing, so deep nesting does not use up the call stack, and
// stops at the first count over its limit. Exactly the limit still passes.
bool CPgfManager::IsPageWithinBounds(const TiXmlElement* pElement) {
  int views = 0, tabs = 0, panes = 0;
  std::vector<const TiXmlElement*> todo;
  if (pElement) todo.push_back(pElement);
  while (!todo.empty()) {
    const TiXmlElement* e = todo.back();
    todo.pop_back();
    const char* v = e->Value();
    views += std::strcmp(v, "IoView") == 0;
    tabs += std::strcmp(v, "TabItem") == 0;
    panes += std::strcmp(v, "QintorView") == 0;
    if (views > kMaxPageViews || tabs > kMaxPageTabs || panes > kMaxPagePanes) return false;
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) todo.push_back(c);
  }
  return true;
}

// pElement points into Doc, so the caller keeps Doc alive while using it; it is null unless the
// result is Ok. The page is the first element under a root whose kind, compared without case, is
// ChildFrame.
CPgfManager::EPageRead CPgfManager::ReadPageElement(const CString& StrPath, TiXmlDocument& Doc,
                                                    TiXmlElement*& pElement) {
  pElement = nullptr;
  if (StrPath.IsEmpty() || !FileExists(StrPath)) return EPageRead::Missing;
  if (!LoadTiXmlDoc(Doc, StrPath, TIXML_ENCODING_UTF8)) return EPageRead::Unreadable;
  TiXmlElement* root = Doc.RootElement();
  const char* kind = root ? root->Attribute(GetXmlRootElementAttrData()) : nullptr;
  if (!kind || CString(W(kind)).CompareNoCase(u"ChildFrame") != 0) return EPageRead::OtherKind;
  TiXmlElement* e = root->FirstChildElement();
  if (!e) return EPageRead::OtherKind;
  if (!IsPageWithinBounds(e)) return EPageRead::TooLarge;
  pElement = e;
  return EPageRead::Ok;
}

bool CPgfManager::KeepAside(const CString& StrPath) {
  const CString copy = StrPath + u".bak";
  // FALSE lets the copy replace an earlier .bak.
  return ::CopyFileW(StrPath, copy, FALSE) != FALSE;
}

// Tries the recorded path, or the shipped file if the user's is gone. A page over the limits is
// reported, and just a user's own copy of a system page gets a second try with the shipped file.
// False makes BuildChildFrame start a new page.
bool CPgfManager::LoadPgfElement(const CString& StrName, TiXmlDocument& Doc, TiXmlElement*& pElement) {
  pElement = nullptr;
  T_PgfFileInfo info;
  if (!QueryPgf(StrName, &info)) return false;
  T_PgfFileInfo sys;
  const bool bSystemFile = (info.bSystem || info.bFromSystem) && QuerySysPgf(StrName, &sys);
  CString path = info.strPath;
  if (!FileExists(path) && bSystemFile) path = sys.strPath;
  const EPageRead r = ReadPageElement(path, Doc, pElement);
  if (r == EPageRead::Ok) return true;
  if (r != EPageRead::TooLarge) return false;
  // too many views, tabs or panes to open: the user's file is kept beside
  // and the shipped page opens instead (else a new one)
  const bool bOwn = info.bUserFile && path == info.strPath;
  if (bOwn) KeepAside(path);
  CString text;
  text.Format(u"版面“%s”中的视图、标签或窗格过多，无法打开。%s", StrName.GetString(),
              bOwn && bSystemFile ? u"已打开系统提供的版面，原文件另存为“.bak”。" : u"");
  CMDIFrameWnd* f = Frame();
  ::MessageBoxW(f ? f->m_hWnd : nullptr, text, AfxGetAppName(), MB_ICONWARNING);
  if (!bOwn || !bSystemFile || sys.strPath == path) return false;
  // Doc still holds the tree of the refused page.
  Doc.Clear();
  return ReadPageElement(sys.strPath, Doc, pElement) == EPageRead::Ok;
}

CMPIChildFrame* CPgfManager::BuildChildFrame(CMPIDocTemplate* pTemplate, UINT nIdResource, const CString& StrName,
                                             const std::function<CQintorView*()>& fnPending) {
  CMDIFrameWnd* main = Frame();
  if (!pTemplate) return nullptr;
  // With no active child these values cancel the 24 and 40 that MakeNewChildFrameXml adds, so the
  // window starts at 0, 0.
  CRect base(-24, -40, 0, 0);
  if (CMDIChildWnd* active = main ? main->MDIGetActive() : nullptr) {
    active->GetWindowRect(&base);
    main->ScreenToClient(&base);
  }
  CMPIChildFrame* frame = pTemplate->OpenChildFrame(nIdResource);
  if (!frame) return nullptr;
  TiXmlDocument doc;
  TiXmlElement* element = nullptr;
  if (!LoadPgfElement(StrName, doc, element)) {
    const CString text = CMPIChildFrame::MakeNewChildFrameXml(1, base.left, base.top, base.right, base.bottom);
    doc.Clear();
    ReadXmlText(doc, PgfU8(text), TIXML_ENCODING_UTF8);
    element = doc.RootElement();
  }
  // Loading and not ready are set before FromXml creates the views, and undone in turn once the
  // frame is shown.
  frame->SetLoading(TRUE);
  frame->SetReady(FALSE);
  if (element) frame->FromXml(element);
  if (CQintorView* pending = fnPending ? fnPending() : nullptr) frame->ReactivateView(pending);
  MarkShownIoViews(frame);
  frame->ShowWindow(SW_SHOWMAXIMIZED);
  frame->SetLoading(FALSE);
  // Posted, so the main window gets it when messages are next taken, after the lines below have
  // run.
  if (main) main->PostMessage(0x510, reinterpret_cast<WPARAM>(frame->m_hWnd), 0);
  frame->SetReady(TRUE);
  frame->StartRelayoutTimer();
  return frame;
}

// Saves a frame, or the active one for null, as the user's copy of the page. A name not known yet
// becomes a new .pgu page. Read-only pages are refused, and a false return before SaveTiXmlDoc
// leaves the page's file as it was.
bool CPgfManager::SavePgf(const CString& StrName, CMPIChildFrame* pFrame) {
  if (!pFrame) {
    CMDIFrameWnd* f = Frame();
    pFrame = f ? DYNAMIC_DOWNCAST(CMPIChildFrame, f->MDIGetActive()) : nullptr;
    if (!pFrame) return false;
  }
  T_PgfFileInfo info;
  if (IsDefaultPgfName(StrName) && !StrName.IsEmpty()) {
    info = m_DefaultPgf;
    // the record as the maps know it now (a copy written since)
    QueryPgf(StrName, &info);
  } else if (!QueryPgf(StrName, &info)) {
    if (!CreateUserPgf(StrName, 1) || !QueryPgf(StrName, &info)) return false;
  }
  if (StrName.IsEmpty() || info.bReadOnly) return false;
  // written only into the user's own folder, whatever path the record holds
  info.strPath = PrivatePgfPath(info.strFileName);
  if (info.strPath.IsEmpty()) return false;
  info.bUserFile = 1;
  const CString text = pFrame->ToXml(0, nullptr);
  if (text.IsEmpty()) return false;
  TiXmlDocument doc;
  const std::string version = PgfU8(info.strVersion);
  TiXmlElement* root = ConstructQintorAppXmlDocHeader(doc, "ChildFrame", version.c_str(), nullptr, "0");
  TiXmlDocument part;
  ReadXmlText(part, PgfU8(text), TIXML_ENCODING_UTF8);
  TiXmlElement* e = part.RootElement();
  if (!root || !e) return false;
  root->InsertEndChild(*e);
  // These are the names ParseRoot reads back; change them together.
  root->SetAttribute("updateMode", info.nUpdateMode);
  root->SetAttribute("lockSplit", info.bLockSplit ? "1" : "0");
  root->SetAttribute("secret", info.bSecret ? "1" : "0");
  root->SetAttribute("needAuth", info.bNeedAuth ? "1" : "0");
  root->SetAttribute("system", info.nSystem);
  root->SetAttribute("fromSystem", info.bFromSystem ? "1" : "0");
  _tcheck_if_mkdir(CPathFactory::GetPrivateWorkspacePath(m_StrUser));
  // a file there that no longer reads as a page (cut, damaged) is kept beside
  if (FileExists(info.strPath)) {
    T_Parsed old;
    ParseRoot(info.strPath, old);
    if (!old.bRoot) KeepAside(info.strPath);
  }
  if (!SaveTiXmlDoc(doc, info.strPath)) return false;
  // Recorded after the write, so a failed save leaves the older record in place.
  RecordUserPgf(StrName, info);
  if (IsDefaultPgfName(StrName)) m_DefaultPgf = info;
  return true;
}

void CPgfManager::SaveActivePgf() {
  CMDIFrameWnd* f = Frame();
  auto* c = f ? DYNAMIC_DOWNCAST(CMPIChildFrame, f->MDIGetActive()) : nullptr;
  // An unknown name is passed by, since SavePgf would try to make a new page of it.
  if (c && QueryPgf(c->GetPgfName(), nullptr)) SavePgf(c->GetPgfName(), c);
}

void CPgfManager::SaveActiveFrameAsPgf(const CString& StrName) {
  // A name in use is left alone, so an existing page is not overwritten.
  if (QueryPgf(StrName, nullptr)) return;
  CMDIFrameWnd* f = Frame();
  auto* c = f ? DYNAMIC_DOWNCAST(CMPIChildFrame, f->MDIGetActive()) : nullptr;
  if (!c) return;
  SavePgf(StrName, c);
  if (QueryPgf(StrName, nullptr)) BindPgfToFrame(StrName, c, true);
  AddRecentPgf(StrName, CString());
}

// Returns the page's open frame, or has m_fnFactory make one. With bReopen, ClosePgfFrames runs
// first and saves nothing. Null means an unknown page, a missing right, no main frame or a factory
// that gave no frame.
CMPIChildFrame* CPgfManager::OpenPgf(const CString& StrName, int bReopen, int iValue, const CString& StrExtra,
                                     int bNoHistory) {
  T_PgfFileInfo info;
  if (!QueryPgf(StrName, &info)) return nullptr;
  if (info.bNeedAuth && !CPluginFuncRight::Instance().IsUserHasRight(StrName, true, false)) return nullptr;
  CMDIFrameWnd* f = Frame();
  if (!f) return nullptr;
  if (!bNoHistory) PushPgfHistory(StrName, StrExtra);
  if (!bReopen) {
    if (CMPIChildFrame* c = FindChildFrameByPgfName(StrName)) {
      MarkShownIoViews(c);
      CWnd* client = CWnd::FromHandle(f->m_hWndMDIClient);
      // Drawing is off during the switch, which avoids flicker between the two pages; turning
      // WM_SETREDRAW on again paints nothing by itself, so RedrawWindow must follow.
      client->SendMessage(WM_SETREDRAW, FALSE);
      client->SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(c->m_hWnd));
      client->SendMessage(WM_SETREDRAW, TRUE);
      client->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      return c;
    }
  } else {
    ClosePgfFrames(StrName, false);
  }
  CMPIChildFrame* c = m_fnFactory ? m_fnFactory(StrName, iValue) : nullptr;
  if (!c) return nullptr;
  // Named before activation, so code run by MDIActivate already finds the page through GetPgfName.
  BindPgfToFrame(info.strName, c, true);
  f->MDIActivate(c);
  NotePageTab(info.strName, true);
  return c;
}

// Pinned pages are not closed. The close is posted, so the windows outlast the loop step and
// GW_HWNDNEXT can still go on from c. The result counts the frames told to close.
int CPgfManager::ClosePgfFrames(const CString& StrName, bool bSave) {
  CMDIFrameWnd* f = Frame();
  if (!f || !f->m_hWndMDIClient || IsPinnedPgf(StrName)) return 0;
  int n = 0;
  for (HWND c = ::GetWindow(f->m_hWndMDIClient, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    CMPIChildFrame* p = WndAs<CMPIChildFrame>(c);
    if (!p || p->GetPgfName().CompareNoCase(StrName) != 0) continue;
    if (bSave) SavePgf(StrName, p);
    // the frame goes; its name no longer finds it while the close is queued
    p->SetPgfName(CString());
    p->PostMessage(WM_CLOSE);
    ++n;
  }
  return n;
}

// Closes the MDI children except the default page's frame, and first saves those that carry a page
// name. If the default page is not open, nothing is kept.
int CPgfManager::CloseAllButResident() {
  CMDIFrameWnd* f = Frame();
  if (!f || !f->m_hWndMDIClient) return 0;
  CMPIChildFrame* kept = FindChildFrameOfPgf();
  int n = 0;
  // the frames' numbers are counted once at the end, so closing stays linear in the frames
  struct Counts {
    CMPIDocTemplate* t = nullptr;
    ~Counts() {
      if (t) t->SetDeferFrameCounts(false);
    }
  } counts;
  for (HWND c = ::GetWindow(f->m_hWndMDIClient, GW_CHILD); c;) {
    // Fetched first because the sent WM_CLOSE may destroy c before it returns.
    const HWND next = ::GetWindow(c, GW_HWNDNEXT);
    CWnd* w = CWnd::FromHandlePermanent(c);
    // A template already deferring is left to whoever began it, so this function does not end that
    // early.
    if (!counts.t)
      if (CMPIDocTemplate* t = CMPIDocTemplate::OfFrame(WndAs<CMPIChildFrame>(c)); t && !t->IsDeferringFrameCounts()) {
        counts.t = t;
        t->SetDeferFrameCounts(true);
      }
    if (w && w != kept) {
      if (CMPIChildFrame* p = WndAs<CMPIChildFrame>(c); p && !p->GetPgfName().IsEmpty()) SavePgf(p->GetPgfName(), p);
      w->SendMessage(WM_CLOSE);
      ++n;
    }
    c = next;
  }
  return n;
}

// ---- history ----

void CPgfManager::AddRecentPgf(const CString& StrName, const CString& StrExtra) {
  for (INT_PTR i = 0; i < m_aHistory.GetSize(); ++i)
    if (m_aHistory[i].strName == StrName) {
      m_aHistory.RemoveAt(i);
      break;
    }
  NotePageTab(StrName, false);
  m_aHistory.Add(T_PgfInfo{StrName, StrExtra});
}

// Repeats are kept, so after A, B, A going back gives B and then A.
void CPgfManager::PushPgfHistory(const CString& StrName, const CString& StrExtra) {
  m_aHistory.Add(T_PgfInfo{StrName, StrExtra});
}

// An empty name removes the latest entry, which TakeBackTarget uses; a given name removes its
// earliest entry and leaves later ones.
void CPgfManager::RemoveFromPgfHistory(const CString& StrName) {
  if (StrName.IsEmpty()) {
    if (m_aHistory.GetSize() > 0) m_aHistory.RemoveAt(m_aHistory.GetSize() - 1);
    return;
  }
  for (INT_PTR i = 0; i < m_aHistory.GetSize(); ++i)
    if (m_aHistory[i].strName == StrName) {
      m_aHistory.RemoveAt(i);
      return;
    }
}

// ---- default pages ----

void CPgfManager::LoadUserDefaultPgfs() {
  m_mapUserDefault.clear();
  // The entry with the empty user name serves users without a record; it stands even if the file
  // cannot be read, and a record in the file may replace it.
  m_mapUserDefault[CString()] = PgfSysPageName(kDefaultPgfIndex);
  TiXmlDocument doc;
  if (!LoadTiXmlDoc(doc, CPathFactory::GetPublicConfigPath() + kUserDefaultFile, TIXML_ENCODING_UTF8)) return;
  TiXmlElement* root = doc.RootElement();
  if (!root) return;
  for (TiXmlElement* r = root->FirstChildElement("record"); r; r = r->NextSiblingElement("record")) {
    const char* user = r->Attribute("user");
    const char* pgf = r->Attribute("pgf");
    if (user && pgf) m_mapUserDefault[W(user)] = W(pgf);
  }
}

bool CPgfManager::SaveUserDefaultPgfs() {
  // Nothing is written before a user is set, so a run without one leaves the file alone.
  if (m_mapUserDefault.empty() || m_StrUser.IsEmpty()) return false;
  TiXmlDocument doc;
  TiXmlElement* root = ConstructQintorAppXmlDocHeader(doc, "PgfManager", nullptr, nullptr, "0");
  for (const auto& [user, pgf] : m_mapUserDefault) {
    TiXmlElement r("record");
    r.SetAttribute("user", PgfU8(user).c_str());
    r.SetAttribute("pgf", PgfU8(pgf).c_str());
    root->InsertEndChild(r);
  }
  return SaveTiXmlDoc(doc, CPathFactory::GetPublicConfigPath() + kUserDefaultFile);
}

bool CPgfManager::FindUserDefaultPgf(T_PgfFileInfo& Info, const CString* pUser) {
  const CString user = pUser ? *pUser : m_StrUser;
  PgfFileMap all, sys, usr;
  // Scans again since pUser may differ from the current user, whose maps are the ones in memory;
  // the cache keeps this cheap.
  ScanPgfFiles(user, all, sys, usr);
  // First the user's own entry, then the general one. An entry naming a page that no longer exists
  // is passed over: if A's page was deleted, A gets the general page.
  for (const CString& key : {user, CString()}) {
    auto t = m_mapUserDefault.find(key);
    if (t == m_mapUserDefault.end()) continue;
    auto p = all.find(t->second);
    if (p == all.end()) continue;
    Info = p->second;
    return true;
  }
  return false;
}

void CPgfManager::SetUserDefaultPgf(const CString& StrPgf, const CString& StrUser) {
  if (StrUser.IsEmpty()) return;
  m_mapUserDefault[StrUser] = StrPgf;
  SaveUserDefaultPgfs();
}

bool CPgfManager::SetCurrentUserDefaultPgf(const CString& StrPgf) {
  if (m_StrUser.IsEmpty()) return false;
  SetUserDefaultPgf(StrPgf, m_StrUser);
  return true;
}

// ---- faces ----

namespace {
// Changes the files and not the open frames. Unreadable files and those of another kind are
// skipped.
void StripUserPgfs(const PgfFileMap& aUser, const std::vector<std::string>& names) {
  for (const auto& [name, info] : aUser) {
    TiXmlDocument doc;
    if (!LoadTiXmlDoc(doc, info.strPath, TIXML_ENCODING_UTF8) || !doc.RootElement()) continue;
    const char* kind = doc.RootElement()->Attribute(GetXmlRootElementAttrData());
    if (!kind || std::strcmp(kind, "ChildFrame") != 0) continue;
    for (TiXmlElement* e = doc.RootElement()->FirstChildElement("ChildFrame"); e;
         e = e->NextSiblingElement("ChildFrame"))
      StripAttributes(e, names, true);
    SaveTiXmlDoc(doc, info.strPath);
  }
}
}  // namespace

void CPgfManager::ResetAllPgfFaces() {
  std::vector<std::string> names;
  for (int i = 0; i < 4; ++i) {
    CString a, b, c, d, e;
    CFaceScheme::SetKeyNames(static_cast<E_SysFont>(i), a, b, c, d, e);
    // Five names for each of four fonts, 20 in all, are collected first so that each file is read
    // and written once.
    for (const CString* s : {&a, &b, &c, &d, &e}) names.push_back(PgfU8(*s));
  }
  StripUserPgfs(m_mapUser, names);
}

void CPgfManager::ResetAllPgfColors() {
  std::vector<std::string> names;
  for (int i = 0; i < CFaceScheme::GetSysColorObjectCount(); ++i)
    if (T_SysColorObject* o = CFaceScheme::GetSysColorObject(i)) names.push_back(PgfU8(o->m_StrKey));
  StripUserPgfs(m_mapUser, names);
}
