/*
 * Keeps the chart axis settings of each market and code in one in-memory list and carries them to
 * and from an XML file. Setters work on the list through FindParam, and saving renders each entry
 * with ToXmlItem into the text BuildXml returns. Loading parses the file first, then rebuilds the
 * list from FromXmlItem records. The overloads without a path use the log-in user's file and give
 * false when ConfigPath finds none.
 */
#include "KLineBParam.h"

#include "AbsCenterManager.h"
#include "EtcXmlConfig.h"
#include "PathFactory.h"
#include "QintorDoc.h"
#include "UtilTool.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace {

const char* const kGroup = "KLine_Param_Item_Group";
const char* const kItem = "KLine_Param_Item";

CString TimeText(const CTime& t) {
  CString s;
  CUtilTool::GetInistance().TimeToChar(t, s);
  return s;
}

// The log-in user's settings file; empty without one.
std::string ConfigPath() {
  CQintorDoc* doc = GetAppDocument();
  if (!doc || !doc->m_pAbsCenterManager) return std::string();
  const char* path = CPathFactory::GetUseKLineConfigFileName(doc->m_pAbsCenterManager->GetUserName());
  // Building a std::string from a null pointer is undefined, so null becomes the empty path that
  // callers test for.
  return path ? std::string(path) : std::string();  // a buffer of the factory's
}

}  // namespace

// Copies the listed settings and the key only; m_iBarWidth and m_iRightSpaceOn stay as they are in
// the target. A new setting that must survive a copy belongs here, and in ToXmlItem and
// FromXmlItem to survive a save.
void CKLineBParam::Assign(const CKLineBParam& o) {
  UseDefYMaxTop = o.UseDefYMaxTop;
  UseDefYMinLow = o.UseDefYMinLow;
  UseDefXRightSpace = o.UseDefXRightSpace;
  UseDefYClip = o.UseDefYClip;
  UseMaxTop = o.UseMaxTop;
  UseMinLow = o.UseMinLow;
  UseRightSpace = o.UseRightSpace;
  UseYClip = o.UseYClip;
  UseDayBegin = o.UseDayBegin;
  UseDayEnd = o.UseDayEnd;
  iMarketId = o.iMarketId;
  MerchCode = o.MerchCode;
}

// Appends to StrXml and keeps what it holds. Floats are rounded to three decimals, so 12.3456 is
// stored as 12.346, and the default FLT_MIN is stored as 0.000 and comes back as 0.
void CKLineBParam::ToXmlItem(CString& StrXml) const {
  // The escaped temporaries live until the whole Format statement ends, so the pointers from
  // GetString() hold while it runs.
  CString item;
  // the key and the texts go through the escaping of XML attribute values
  item.Format(u"<%s %s=\"%d\"  %s=\"%s\" %s=\"%.3f\" %s=\"%0.3f\" %s=\"%0.3f\" %s=\"%0.3f\" %s=\"%d\" %s=\"%d\" %s=\"%d\" "
              u"%s=\"%d\" %s =\"%s\" %s =\"%s\" />\r\n",
              u"KLine_Param_Item", u"iMarketId", iMarketId, u"MerchCode", XmlEscapeString(MerchCode).GetString(),
              u"UseDefYMaxTop", double(UseDefYMaxTop), u"UseDefYMinLow", double(UseDefYMinLow), u"UseDefXRightSpace",
              double(UseDefXRightSpace), u"UseDefYClip", double(UseDefYClip), u"UseMaxTop", UseMaxTop, u"UseMinLow",
              UseMinLow, u"UseRightSpace", UseRightSpace, u"UseYClip", UseYClip, u"UseDayBegin",
              XmlEscapeString(TimeText(UseDayBegin)).GetString(), u"UseDayEnd",
              XmlEscapeString(TimeText(UseDayEnd)).GetString());
  StrXml += item;
}

// An absent attribute leaves its field untouched, so the caller passes a freshly built record to
// get defaults.
void CKLineBParam::FromXmlItem(const TiXmlElement* e) {
  if (!e) return;
  auto text = [&](const char* name, CString& out) {
    if (const char* v = e->Attribute(name)) out = qtstr::FromUtf8(v).Left(255);
  };
  auto integer = [&](const char* name, int32_t& out) {
    if (const char* v = e->Attribute(name)) out = int32_t(std::strtol(v, nullptr, 10));
  };
  // a value that is not a finite number leaves the default
  auto real = [&](const char* name, float& out) {
    // strtof accepts "nan" and "inf", and turns "1e999" into infinity; the isfinite test turns all
    // of them away.
    if (const char* v = e->Attribute(name))
      if (const float f = std::strtof(v, nullptr); std::isfinite(f)) out = f;
  };
  // Reads a real number and drops the fraction: "2.7" gives 2. An exponent counts too, so "1e2"
  // gives 100 where integer() would stop at 1.
  auto truncated = [&](const char* name, int32_t& out) {
    if (const char* v = e->Attribute(name)) out = int32_t(std::strtod(v, nullptr));
  };
  auto time = [&](const char* name, CTime& out) {
    CString s;
    text(name, s);
    // An empty s could mean an absent or an empty attribute, so presence is tested on the element
    // itself.
    if (e->Attribute(name)) CUtilTool::GetInistance().CharToTime(s, out);
  };
  integer("iMarketId", iMarketId);
  text("MerchCode", MerchCode);
  real("UseDefYMaxTop", UseDefYMaxTop);
  real("UseDefYMinLow", UseDefYMinLow);
  real("UseDefXRightSpace", UseDefXRightSpace);
  real("UseDefYClip", UseDefYClip);
  integer("UseMaxTop", UseMaxTop);
  integer("UseMinLow", UseMinLow);
  truncated("UseRightSpace", UseRightSpace);
  truncated("UseYClip", UseYClip);
  time("UseDayBegin", UseDayBegin);
  time("UseDayEnd", UseDayEnd);
}

CKLineBParamMgr& CKLineBParamMgr::Instance() {
  static CKLineBParamMgr s_Mgr;
  return s_Mgr;
}

// Market and code form the key together, and "ab01" differs from "AB01". The index holds only
// until an entry is removed or a file is loaded.
int CKLineBParamMgr::FindParam(int iMarketId, const CString& StrMerchCode) const {
  for (size_t i = 0; i < m_aParams.size(); ++i)
    if (m_aParams[i].iMarketId == iMarketId && m_aParams[i].MerchCode == StrMerchCode) return int(i);
  return -1;
}

// A miss also writes Param, with default settings, so only the result tells a stored default
// record from none.
bool CKLineBParamMgr::GetParam(int iMarketId, const CString& StrMerchCode, CKLineBParam& Param) const {
  const int i = FindParam(iMarketId, StrMerchCode);
  if (i < 0) {
    Param = CKLineBParam();
    return false;
  }
  Param = m_aParams[size_t(i)];
  return true;
}

int CKLineBParamMgr::SetParam(CKLineBParam Param) {
  m_bModified = true;
  const int i = FindParam(Param.iMarketId, Param.MerchCode);
  if (i >= 0) {
    m_aParams[size_t(i)] = Param;
    return i;
  }
  // The entry is default-built and then assigned, so members that the assignment leaves out start
  // from their defaults.
  m_aParams.emplace_back();
  m_aParams.back() = Param;
  return int(m_aParams.size()) - 1;
}

// Unlike SetParam it never adds: an unknown key is refused and the modified flag stays as it was.
// The entry takes over Param's own market and code too.
bool CKLineBParamMgr::UpdateParam(int iMarketId, const CString& StrMerchCode, const CKLineBParam& Param) {
  const int i = FindParam(iMarketId, StrMerchCode);
  if (i < 0) return false;
  m_aParams[size_t(i)] = Param;
  m_bModified = true;
  return true;
}

bool CKLineBParamMgr::RemoveParam(int iMarketId, const CString& StrMerchCode) {
  const int i = FindParam(iMarketId, StrMerchCode);
  if (i < 0) return false;
  // Later entries move up one place, so indexes taken earlier past this one no longer fit.
  m_aParams.erase(m_aParams.begin() + i);
  m_bModified = true;
  return true;
}

// The group and item element names must stay equal to kGroup and kItem, which the loader looks
// for.
CString CKLineBParamMgr::BuildXml() const {
  CString s = u"<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n";
  s += u"<XMLDATA version=\"1.0\" app = \"qintor\" data = \"KLineBParam\">\n";
  s += u"<KLine_Param_Item_Group>\r\n";
  for (const CKLineBParam& p : m_aParams) p.ToXmlItem(s);
  s += u"</KLine_Param_Item_Group>\r\n";
  s += u"</XMLDATA>";
  return s;
}

bool CKLineBParamMgr::SaveToFile(const char* pszPath) const {
  return pszPath && *pszPath && SaveXmlFile(pszPath, BuildXml());
}

bool CKLineBParamMgr::LoadFromFile(const char* pszPath) {
  if (!pszPath || !*pszPath) return false;
  TiXmlDocument doc;
  if (!LoadTiXmlDoc(doc, qtstr::FromUtf8(pszPath).GetString(), TIXML_ENCODING_UTF8)) return false;
  // The old entries go only after the file has parsed, so a missing or malformed file leaves them
  // in place.
  m_aParams.clear();
  const TiXmlElement* root = doc.RootElement();
  if (!root) return false;
  // as SetParam item by item (a later equal key replaces the entry in its
  // place), through an index of the keys; items past the bound are left out
  std::map<std::pair<int32_t, std::u16string>, size_t> index;
  // Counts elements read, not distinct keys: kMaxItems items with one repeated key give kMaxItems
  // - 1 entries.
  int items = 0;
  if (const TiXmlElement* group = root->FirstChildElement(kGroup))
    for (const TiXmlElement* e = group->FirstChildElement(kItem); e && items < kMaxItems;
         e = e->NextSiblingElement(kItem), ++items) {
      CKLineBParam p;
      p.FromXmlItem(e);
      const auto [at, added] =
          index.try_emplace({p.iMarketId, std::u16string(p.MerchCode.GetString(), size_t(p.MerchCode.GetLength()))}, m_aParams.size());
      // A new key was indexed with the current size, which is where this appends its entry; a
      // repeated key points at its earlier entry and adds none.
      if (added) m_aParams.emplace_back();
      m_aParams[at->second] = p;
      m_bModified = true;
    }
  // A file whose root has no group still counts as loaded, with an empty list.
  m_bLoaded = true;
  return true;
}

bool CKLineBParamMgr::SaveToFile() {
  const std::string path = ConfigPath();
  return !path.empty() && SaveToFile(path.c_str());
}

bool CKLineBParamMgr::LoadFromFile() {
  const std::string path = ConfigPath();
  return !path.empty() && LoadFromFile(path.c_str());
}
