#include "WebUrl.h"

#include <cctype>
#include <cstdio>
#include <string>

#include <tinyxml.h>

#include "EtcXmlConfig.h"
#include "FileSystem.h"
#include "Library.h"
#include "PathFactory.h"

CUrlAliasConfig& CUrlAliasConfig::Instance() {
  static CUrlAliasConfig s_table;
  s_table.Load();
  return s_table;
}

bool CUrlAliasConfig::Load() {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  if (m_bLoaded) return true;
  TiXmlDocument doc;
  const CString path = CPathFactory::GetPublicConfigPath() + u"urlconfig.xml";
  if (!LoadTiXmlDoc(doc, path.GetString(), TIXML_ENCODING_UTF8) || !doc.RootElement()) return false;
  m_bLoaded = true;
  const TiXmlElement* list = doc.RootElement()->FirstChildElement();
  if (!list || std::string(list->Value()) != "UrlAlias") return true;
  for (const TiXmlElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const char* name = e->Attribute("Name");
    const char* url = e->Attribute("Url");
    if (name && url) m_map[qtstr::FromUtf8(name)] = qtstr::FromUtf8(url);
  }
  return true;
}

CString CUrlAliasConfig::GetUrl(const CString& StrName) const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  auto it = m_map.find(StrName);
  return it == m_map.end() ? CString() : it->second;
}

void CUrlAliasConfig::SetUrl(const CString& StrName, const CString& StrUrl) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  m_map[StrName] = StrUrl;
}

void CUrlAliasConfig::Clear() {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  m_map.clear();
}

void CUrlAliasConfig::Reset() {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  m_map.clear();
  m_bLoaded = false;
}

std::vector<std::string> CUrlAliasConfig::GetOrigins() const {
  std::vector<std::string> out;
  std::lock_guard<std::recursive_mutex> g(m_lock);
  for (const auto& [name, url] : m_map) {
    const CWebUrl u(url);
    if (!u.IsValid() || (u.GetScheme() != 2 && u.GetScheme() != 3) || u.GetHost().IsEmpty()) continue;
    CString host = u.GetHost();
    host.MakeLower();
    std::string origin = (u.GetScheme() == 3 ? "https://" : "http://") + qtstr::ToUtf8(host);
    // an address without a port keeps 80 in the object, whatever its scheme
    if (u.GetPort() != 80 && !(u.GetScheme() == 3 && u.GetPort() == 443)) origin += ":" + std::to_string(u.GetPort());
    bool seen = false;
    for (const std::string& o : out) seen = seen || o == origin;
    if (!seen) out.push_back(origin);
  }
  return out;
}

namespace {

const char16_t* const kUrlPrefixes[] = {u"alias://", u"ftp://", u"http://", u"https://", u"file:///", u"tencent://"};

CString UrlEncode(const CString& StrValue) {
  std::string out;
  for (unsigned char c : qtstr::ToUtf8(StrValue)) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return qtstr::FromUtf8(out);
}

// The program's folder with "/" separators.
CString ProgramFolderPath() {
  WCHAR path[261] = {};
  const DWORD n = ::GetModuleFileNameW(nullptr, path, 260);
  CString full(path, static_cast<int>(n));
  full.Replace(u"\\", u"/");
  const int slash = full.ReverseFind(u'/');
  return slash > 0 ? full.Left(slash) : full;
}

}  // namespace

void CWebUrl::Parse(const CString& StrText) { ParseAt(StrText, 0); }

void CWebUrl::ParseAt(const CString& StrText, int iDepth) {
  *this = CWebUrl();
  if (StrText.IsEmpty() || StrText.CompareNoCase(u"about:blank") == 0) return;
  int start = 0;
  for (int i = 0; i < kNoScheme; ++i) {
    const CString prefix(kUrlPrefixes[i]);
    if (StrText.Left(prefix.GetLength()) == prefix) {
      m_iScheme = i;
      start = prefix.GetLength();
      break;
    }
  }
  const int slash = StrText.Find(u'/', start);
  const int question = StrText.Find(u'?', start);
  const int semicolon = StrText.Find(u';', start);
  int hash = StrText.Find(u'#', start);
  if (question >= 0) hash = StrText.Find(u'#', question);  // a "#" before the "?" is no fragment
  int first = -1;
  for (int p : {question, semicolon, hash})
    if (p >= 0 && (first < 0 || p < first)) first = p;
  const int hostEnd = slash >= 0 ? slash : (first >= 0 ? first : StrText.GetLength());
  CString host = StrText.Mid(start, hostEnd - start);
  int pos = start + host.GetLength();

  if (m_iScheme == 0) {
    // the alias's own address replaces it; a loop of aliases ends as not valid
    if (iDepth >= kMaxAliasDepth) return;
    const CString target = CUrlAliasConfig::Instance().GetUrl(host);
    ParseAt(target, iDepth + 1);
    return;
  }
  if (m_iScheme != 4) {
    const int colon = host.ReverseFind(u':');
    if (colon >= 0) {
      const std::string digits = qtstr::ToUtf8(host.Mid(colon + 1));
      int port = 0;
      bool number = !digits.empty() && digits.size() <= 5;
      for (char c : digits) number = number && std::isdigit(static_cast<unsigned char>(c));
      if (number) port = std::stoi(digits);
      m_iPort = port;
      host = host.Left(colon);
    }
  }
  SetHost(host);

  const int pathEnd = first >= 0 && first >= pos ? first : StrText.GetLength();
  m_StrPath = pathEnd > pos ? StrText.Mid(pos, pathEnd - pos) : CString();
  if (question >= 0) {
    int end = StrText.GetLength();
    if (semicolon >= 0) end = semicolon;
    else if (hash >= 0) end = hash;
    m_StrQuery = end > question ? StrText.Mid(question + 1, end - question - 1) : CString();
  }
  if (semicolon >= 0) {
    const int end = hash >= 0 && hash > semicolon ? hash : StrText.GetLength();
    m_StrParams = StrText.Mid(semicolon + 1, end - semicolon - 1);
  }
  if (hash >= 0) m_StrFragment = StrText.Mid(hash + 1);
}

void CWebUrl::SetHost(const CString& StrHost) {
  if (StrHost.CompareNoCase(u"localpath") == 0) {
    m_iScheme = 4;
    m_StrHost = ProgramFolderPath();
    if (m_StrHost.Left(1) == u"/") m_StrHost = m_StrHost.Mid(1);  // "file:///" holds the root's slash
  } else {
    m_StrHost = StrHost;
  }
  m_bValid = true;
}

CString CWebUrl::GetUrl() const {
  if (!m_bValid) return u"about:blank";
  CString url = m_iScheme == kNoScheme ? CString(u"http://") : CString(kUrlPrefixes[m_iScheme]);
  url += m_StrHost;
  if (m_iPort != 80) {
    CString port;
    port.Format(u":%d", m_iPort);
    url += port;
  }
  url += m_StrPath;
  if (!m_StrQuery.IsEmpty()) url += u"?" + m_StrQuery;
  if (!m_StrParams.IsEmpty()) url += u";" + m_StrParams;
  if (!m_StrFragment.IsEmpty()) url += u"#" + m_StrFragment;
  return url;
}

CString CWebUrl::GetParam(const CString& StrName) const {
  int start = 0;
  while (start < m_StrQuery.GetLength()) {
    int amp = m_StrQuery.Find(u'&', start);
    if (amp < 0) amp = m_StrQuery.GetLength();
    const CString part = m_StrQuery.Mid(start, amp - start);
    const int eq = part.Find(u'=');
    if (eq >= 0 && part.Left(eq) == StrName) return part.Mid(eq + 1);
    start = amp + 1;
  }
  return {};
}

void CWebUrl::SetParam(const CString& StrName, const CString& StrValue) {
  const CString name = UrlEncode(StrName);
  const CString pair = name + u"=" + UrlEncode(StrValue);
  const CString old = GetParam(name);
  if (old.IsEmpty()) {
    if (!m_StrQuery.IsEmpty()) m_StrQuery += u"&";
    m_StrQuery += pair;
    return;
  }
  // only parameters of exactly this name change ("userid=1" stays when "id" does)
  CString rebuilt;
  int start = 0;
  while (start <= m_StrQuery.GetLength()) {
    int amp = m_StrQuery.Find(u'&', start);
    if (amp < 0) amp = m_StrQuery.GetLength();
    CString part = m_StrQuery.Mid(start, amp - start);
    const int eq = part.Find(u'=');
    if (eq >= 0 && part.Left(eq) == name && part.Mid(eq + 1) == old) part = pair;
    if (start > 0) rebuilt += u"&";
    rebuilt += part;
    start = amp + 1;
  }
  m_StrQuery = rebuilt;
}

void CWebUrl::SetQuery(const CString& StrText, BOOL bAppend) {
  if (!bAppend) {
    m_StrQuery = StrText;
    return;
  }
  if (StrText.IsEmpty()) return;
  if (!m_StrQuery.IsEmpty()) m_StrQuery += u"&";
  m_StrQuery += StrText;
}
