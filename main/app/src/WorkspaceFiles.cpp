#include <tinyxml.h>

#include <algorithm>
#include <filesystem>

#include "AbsCenterManager.h"
#include "EtcXmlConfig.h"
#include "FolderOps.h"
#include "PathFactory.h"
#include "QintorApp.h"
#include "QintorDoc.h"
#include "TextCoding.h"

namespace fs = std::filesystem;

namespace {
fs::path Native(const CString& s) { return fs::path(_Unicode2MultiChar(s.GetString(), 65001)); }
CString FromNative(const fs::path& p) { return _A2W(p.string().c_str()); }

CString WithSlash(CString folder) {
  if (folder.IsEmpty() || folder[folder.GetLength() - 1] != u'/') folder += u"/";
  return folder;
}

// The ".wsp" files of a folder, in the order the file system gives them.
std::vector<fs::path> WspFiles(const CString& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(Native(folder), ec)) {
    if (!e.is_regular_file(ec)) continue;
    std::string ext = e.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (ext == ".wsp") files.push_back(e.path());
  }
  return files;
}

// The root's three attributes, read from one parse.
void ReadHeader(const fs::path& file, T_WspFileInfo& info) {
  info.m_StrShowName.Empty();
  info.m_StrVersion.Empty();
  info.m_bReadOnly = 0;
  TiXmlDocument doc;
  if (LoadTiXmlDoc(doc, FromNative(file).GetString(), TIXML_ENCODING_UTF8) && doc.RootElement()) {
    auto text = [](const char* v) {
      CString s = _A2W(v ? v : "");
      return s.GetLength() > 1023 ? s.Left(1023) : s;
    };
    const TiXmlElement* root = doc.RootElement();
    info.m_StrShowName = text(root->Attribute("FileShowName"));
    info.m_StrVersion = text(root->Attribute("version"));
    if (const char* ro = root->Attribute("readonly")) info.m_bReadOnly = std::atoi(ro) > 0 ? 1 : 0;
  }
  info.m_StrShowName.Trim();
  if (info.m_StrShowName.IsEmpty()) info.m_StrShowName = info.m_StrFileTitle;
}
}  // namespace

CString T_WspFileInfo::GetDisplayName() const {
  return IsOldVersion() ? CString(u"1.") + m_StrVersion.Mid(4) : m_StrVersion;
}

bool T_WspFileInfo::IsOldVersion() const { return m_StrVersion.Left(4) == u"100."; }

void CQintorApp::LoadWorkspaceFiles(const CString& StrUserName, int32_t& bFromPublic) {
  bFromPublic = 0;
  if (StrUserName.IsEmpty()) return;
  m_aWspFileInfo.RemoveAll();
  const CString privateFolder = WithSlash(CPathFactory::GetPrivateWorkspacePath(StrUserName));
  for (const fs::path& file : WspFiles(privateFolder)) {
    T_WspFileInfo info;
    info.m_StrFilePath = FromNative(file);
    info.m_StrFileTitle = FromNative(file.stem());
    ReadHeader(file, info);
    m_aWspFileInfo.Add(info);
  }
  if (!m_aWspFileInfo.IsEmpty()) return;
  bFromPublic = 1;
  for (const fs::path& file : WspFiles(WithSlash(CPathFactory::GetPublicWorkspacePath()))) {
    T_WspFileInfo info;
    info.m_StrFileTitle = FromNative(file.stem());
    info.m_StrFilePath = privateFolder + info.m_StrFileTitle + u".wsp";
    ReadHeader(file, info);
    info.m_bReadOnly = 0;
    m_aWspFileInfo.Add(info);
  }
}

T_WspFileInfo* CQintorApp::FindWorkspaceFile(const CString& StrPath) {
  CString path = StrPath;
  path.TrimLeft();
  if (path.IsEmpty()) return nullptr;
  if (path.GetLength() >= 3 && (path.Left(2) == u".\\" || path.Left(2) == u"./")) {
    WCHAR current[260] = {0};
    GetCurrentDirectoryW(260, current);
    CString dir = current;
    if (!dir.IsEmpty() && dir[dir.GetLength() - 1] == u'\\') dir = dir.Left(dir.GetLength() - 1);
    path = dir + path.Mid(1);
  }
  for (INT_PTR i = 0; i < m_aWspFileInfo.GetSize(); ++i) {
    T_WspFileInfo& info = m_aWspFileInfo[i];
    // both separators name the same folders here
    CString searched = path, stored = info.m_StrFilePath;
    searched.Replace(u'\\', u'/');
    stored.Replace(u'\\', u'/');
    if (searched == stored) return &info;
  }
  return nullptr;
}

T_WspFileInfo* CQintorApp::FindWorkspaceFile(const char* pszPath) {
  if (pszPath == nullptr || *pszPath == 0) return nullptr;
  return FindWorkspaceFile(_A2W(pszPath));
}

void CQintorApp::CopyPublicWorkspaceFiles(CString StrUserName) {
  if (StrUserName.IsEmpty()) {
    CQintorDoc* doc = GetAppDocument();
    if (doc && doc->m_pAbsCenterManager) StrUserName = doc->m_pAbsCenterManager->GetUserName();
  }
  if (StrUserName.IsEmpty()) return;
  const CString target = WithSlash(CPathFactory::GetPrivateWorkspacePath(StrUserName));
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(Native(CPathFactory::GetPublicWorkspacePath()), ec)) {
    if (e.is_directory(ec)) continue;
    const CString name = FromNative(e.path().filename());
    if (name.GetLength() >= 5 && name.Right(4).CompareNoCase(u".pgf") == 0) continue;
    CString to = target + name;
    CString folder = target;
    _tcheck_if_mkdir(folder.GetBuffer());
    folder.ReleaseBuffer();
    if (!fs::exists(Native(to), ec)) fs::copy_file(e.path(), Native(to), fs::copy_options::none, ec);
  }
}

void CQintorApp::GetWorkspaceShowNames(CStringArray& aNames) const {
  aNames.RemoveAll();
  for (INT_PTR i = 0; i < m_aWspFileInfo.GetSize(); ++i) aNames.Add(m_aWspFileInfo[i].m_StrShowName);
}

void CQintorApp::GetWorkspacePaths(CStringArray& aPaths) const {
  aPaths.RemoveAll();
  for (INT_PTR i = 0; i < m_aWspFileInfo.GetSize(); ++i) aPaths.Add(m_aWspFileInfo[i].m_StrFilePath);
}
