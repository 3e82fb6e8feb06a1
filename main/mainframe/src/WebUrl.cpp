/*
 * Holds a table of alias names and their URLs and builds web addresses from it. The table is one
 * shared object that reads urlconfig.xml on first use; a CWebUrl looks its alias up there at
 * construction, and afterwards works on its own string. The query methods split that string at the
 * first question mark and put it together again. An unknown alias leaves the string empty, and
 * SetParam and SetQuery then do nothing.
 */
#include "WebUrl.h"

#include <string>

#include <tinyxml.h>

#include "EtcXmlConfig.h"
#include "FileSystem.h"
#include "PathFactory.h"

CUrlAliasConfig& CUrlAliasConfig::Instance() {
  static CUrlAliasConfig s_table;
  // Cheap after the first success; after a failed load m_bLoaded is still false, so the next call
  // reads the file again.
  s_table.Load();
  return s_table;
}

bool CUrlAliasConfig::Load() {
  if (m_bLoaded) return true;
  TiXmlDocument doc;
  const CString path = CPathFactory::GetPublicConfigPath() + u"urlconfig.xml";
  if (!LoadTiXmlDoc(doc, path.GetString(), TIXML_ENCODING_UTF8) || !doc.RootElement()) return false;
  // Set before the list is looked at: a readable file without a UrlAlias list counts as loaded,
  // with an empty table.
  m_bLoaded = true;
  const TiXmlElement* list = doc.RootElement()->FirstChildElement();
  if (!list || std::string(list->Value()) != "UrlAlias") return true;
  for (const TiXmlElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const char* name = e->Attribute("Name");
    const char* url = e->Attribute("Url");
    // Entries lacking either attribute are skipped; for a repeated name the last one wins.
    if (name && url) m_map[qtstr::FromUtf8(name)] = qtstr::FromUtf8(url);
  }
  return true;
}

CString CUrlAliasConfig::GetUrl(const CString& StrName) const {
  auto it = m_map.find(StrName);
  return it == m_map.end() ? CString() : it->second;
}

void CUrlAliasConfig::SetUrl(const CString& StrName, const CString& StrUrl) { m_map[StrName] = StrUrl; }

CWebUrl::CWebUrl(const CString& StrText) {
  if (StrText.Left(8).CompareNoCase(u"alias://") != 0) {
    m_StrUrl = StrText;
    return;
  }
  CString rest = StrText.Mid(8);
  CString query;
  const int q = rest.Find(u'?');
  if (q >= 0) {
    query = rest.Mid(q + 1);
    rest = rest.Left(q);
  }
  m_StrUrl = CUrlAliasConfig::Instance().GetUrl(rest);
  if (m_StrUrl.IsEmpty() || query.IsEmpty()) return;
  // The alias may bring a query of its own: "page?x=1" with "id=5" becomes "page?x=1&id=5", while
  // "page" becomes "page?id=5".
  m_StrUrl += m_StrUrl.Find(u'?') >= 0 ? u"&" : u"?";
  m_StrUrl += query;
}

namespace {
// Works on UTF-8 bytes, so one character can give several escapes: a space gives %20, é gives
// %C3%A9. The bytes are unsigned because std::isalnum must not get a negative value and %02X must
// stay at two digits.
CString Encode(const CString& StrValue) {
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
}  // namespace

void CWebUrl::SetParam(const CString& StrName, const CString& StrValue) {
  if (m_StrUrl.IsEmpty()) return;
  const CString pair = Encode(StrName) + u"=" + Encode(StrValue);
  const int q = m_StrUrl.Find(u'?');
  if (q < 0) {
    m_StrUrl += u"?" + pair;
    return;
  }
  CString head = m_StrUrl.Left(q + 1);
  CString query = m_StrUrl.Mid(q + 1);
  CString rebuilt;
  bool replaced = false;
  int start = 0;
  while (start <= query.GetLength()) {
    int amp = query.Find(u'&', start);
    if (amp < 0) amp = query.GetLength();
    CString part = query.Mid(start, amp - start);
    const int eq = part.Find(u'=');
    const CString key = eq >= 0 ? part.Left(eq) : part;
    // Keys are compared in their encoded form, as the query holds them. "x=1&&y=2" with y set to 5
    // gives "x=1&y=5": the place is kept and the empty part dropped.
    if (key == Encode(StrName)) {
      part = pair;
      replaced = true;
    }
    if (!part.IsEmpty()) rebuilt += (rebuilt.IsEmpty() ? u"" : u"&") + part;
    start = amp + 1;
  }
  if (!replaced) rebuilt += (rebuilt.IsEmpty() ? u"" : u"&") + pair;
  m_StrUrl = head + rebuilt;
}

CString CWebUrl::GetQuery() const {
  const int q = m_StrUrl.Find(u'?');
  return q < 0 ? CString() : m_StrUrl.Mid(q + 1);
}

// Appending "y=2" to "page?x=1" gives "page?x=1&y=2"; without bAppend it gives "page?y=2". If the
// resulting query is empty the question mark goes too.
void CWebUrl::SetQuery(const CString& StrText, BOOL bAppend) {
  if (m_StrUrl.IsEmpty()) return;
  const int q = m_StrUrl.Find(u'?');
  const CString head = q < 0 ? m_StrUrl : m_StrUrl.Left(q);
  CString query = bAppend ? GetQuery() : CString();
  if (bAppend && !query.IsEmpty() && !StrText.IsEmpty()) query += u"&";
  query += StrText;
  m_StrUrl = query.IsEmpty() ? head : head + u"?" + query;
}
