#include "EtcXmlConfig.h"

#include "FileSystem.h"
#include "FolderOps.h"
#include "LastError.h"
#include "PathFactory.h"
#include "Profile.h"
#include "RefusedFile.h"
#include "TextCoding.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

namespace {

const char kDefaultSection[] = "EtcConfigDefault";
const char kValueAttr[] = "v";

bool Empty(const char* s) { return !s || !*s; }
bool Empty(const WCHAR* s) { return !s || !*s; }

struct ArrayDeleter {
  void operator()(char* p) const { delete[] p; }
  void operator()(WCHAR* p) const { delete[] p; }
};
using NarrowPtr = std::unique_ptr<char, ArrayDeleter>;
using WidePtr = std::unique_ptr<WCHAR, ArrayDeleter>;

}  // namespace

// ---- the frame ----------------------------------------------------------------------------

const char* GetXmlRootElement() { return "XMLDATA"; }
const char* GetXmlRootElementAttrApp() { return "app"; }
const char* GetXmlRootElementAttrAppValue() { return "qintor"; }
const char* GetXmlRootElementAttrVersion() { return "version"; }
const char* GetXmlRootElementAttrData() { return "data"; }
const char* GetXmlRootElementAttrCodeType() { return "codetype"; }
const char* GetXmlRootElementAttrReadOnly() { return "readonly"; }

TiXmlElement* ConstructQintorAppXmlDocHeader(TiXmlDocument& doc, const char* pszData, const char* pszVersion,
                                             const char* pszCodeType, const char* pszReadOnly) {
  doc.Clear();
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", "yes"));
  auto* root = new TiXmlElement(GetXmlRootElement());
  root->SetAttribute(GetXmlRootElementAttrVersion(), Empty(pszVersion) ? "1.0.0.1" : pszVersion);
  root->SetAttribute(GetXmlRootElementAttrApp(), GetXmlRootElementAttrAppValue());
  root->SetAttribute(GetXmlRootElementAttrData(), Empty(pszData) ? "qintor" : pszData);
  if (!Empty(pszCodeType)) root->SetAttribute(GetXmlRootElementAttrCodeType(), pszCodeType);
  root->SetAttribute(GetXmlRootElementAttrReadOnly(), Empty(pszReadOnly) ? "0" : pszReadOnly);
  TiXmlNode* linked = doc.LinkEndChild(root);
  return linked ? linked->ToElement() : nullptr;
}

// ---- files ---------------------------------------------------------------------------------

bool LoadTiXmlDoc(TiXmlDocument& doc, const WCHAR* pszPath, TiXmlEncoding encoding) {
  if (Empty(pszPath)) return false;
  const XmlReadResult r = ReadXmlFile(doc, CString(pszPath), encoding);
  if (r == XmlReadResult::TooDeep || r == XmlReadResult::TooLarge)
    OutputDebugStringA(
        ("LoadTiXmlDoc: " + qtstr::ToUtf8(CString(pszPath)) + ": " + XmlReadResultText(r) + ", refused\n").c_str());
  return r == XmlReadResult::Ok;
}

bool SaveTiXmlDoc(const TiXmlDocument& doc, const WCHAR* pszPath) {
  if (Empty(pszPath)) return false;
  char* text = nullptr;
  size_t size = 0;
  FILE* mem = open_memstream(&text, &size);
  if (!mem) return false;
  bool printed = doc.SaveFile(mem);
  bool closed = std::fclose(mem) == 0;
  std::string bytes;
  if (printed && closed && text) {
    bytes.reserve(size + size / 16);
    for (size_t i = 0; i < size; ++i) {
      if (text[i] == '\n') bytes += '\r';
      bytes += text[i];
    }
  }
  std::free(text);
  if (!printed || !closed) return false;
  return qtsys::WriteFileAtomically(qtsys::NativePath(pszPath), bytes);
}

bool SaveXmlFile(const char* pszPath, const CString& StrXml) {
  if (!pszPath || StrXml.IsEmpty()) return false;
  std::string utf8;
  if (!Unicode2MultiChar(CP_UTF8, StrXml.GetString(), utf8)) return false;
  return qtsys::WriteFileAtomically(qtsys::NativePath(qtstr::FromUtf8(pszPath).GetString()), utf8);
}

CString XmlHoldableText(const CString& StrText) {
  const std::u16string& in = StrText.Str();
  std::u16string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const char16_t c = in[i];
    if ((c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || c == 0xFFFE || c == 0xFFFF) continue;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
        out += c;
        out += in[++i];
      }
      continue;
    }
    if (c >= 0xDC00 && c <= 0xDFFF) continue;
    out += c;
  }
  return CString(std::move(out));
}

CString XmlEscapeString(const CString& StrText) {
  const CString held = XmlHoldableText(StrText);
  const std::u16string& in = held.Str();
  std::u16string out;
  out.reserve(in.size() + in.size() / 8);
  for (const char16_t c : in) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      case u'\'': out += u"&apos;"; break;
      default: out += c; break;
    }
  }
  return CString(std::move(out));
}

DWORD GetPrivateProfileStringQintor(const CString& StrSection, const CString& StrKey, const CString& StrDefault,
                                    CString& StrValue, const CString& StrFilePath) {
  WCHAR buffer[MAX_PATH] = {0};
  DWORD n = GetPrivateProfileStringW(StrSection.GetString(), StrKey.GetString(), StrDefault.GetString(), buffer,
                                     MAX_PATH, StrFilePath.GetString());
  StrValue = buffer;
  return n;
}

CString GetInfoAddressFilePath() { return u"./config/info_address.ini"; }

DWORD GetLocalDayGmtRange(CGmtTime tmTime, CGmtTime& tmStart, CGmtTime& tmEnd) {
  struct tm local;
  if (!tmTime.GetLocalTm(&local)) {
    tmStart = tmTime;
    SaveDay(tmStart);
    tmEnd = tmStart + CGmtTimeSpan(86399);
    return 0;
  }
  // The local midnight of that day, found by the zone rules (so a change to
  // or from daylight saving that day is taken into account).
  local.tm_hour = local.tm_min = local.tm_sec = 0;
  local.tm_isdst = -1;
  time_t midnight = mktime(&local);
  if (midnight == static_cast<time_t>(-1)) {
    tmStart = tmTime;
    SaveDay(tmStart);
    tmEnd = tmStart + CGmtTimeSpan(86399);
    return 0;
  }
  tmStart = CGmtTime(static_cast<int64_t>(midnight));
  tmEnd = tmStart + CGmtTimeSpan(86399);
  return 1;
}

// ---- the settings store ----------------------------------------------------------------------

CEtcXmlConfig& CEtcXmlConfig::Instance() {
  static CEtcXmlConfig* s_instance = new CEtcXmlConfig();  // lives until the process ends
  return *s_instance;
}

CEtcXmlConfig::CEtcXmlConfig() = default;
CEtcXmlConfig::~CEtcXmlConfig() = default;

CString CEtcXmlConfig::GetPrivateFileName() {
  return CPathFactory::GetPrivateConfigPath(m_StrUserName) + u"etcConfig.xml";
}

CString CEtcXmlConfig::GetPublicFileName() { return CPathFactory::GetPublicConfigPath() + u"etcConfig.xml"; }

DWORD CEtcXmlConfig::SetUserName(const CString& StrUserName) {
  if (!m_bUserNameSet) {
    m_StrUserName = StrUserName;
    Initialize();
    m_bUserNameSet = true;
  }
  return m_StrUserName.IsEmpty() ? 0 : 1;
}

void CEtcXmlConfig::ForgetUser() {
  m_docPrivate.Clear();
  m_docPublic.Clear();
  m_pPrivateRoot = m_pPublicRoot = nullptr;
  m_StrUserName.Empty();
  m_bUserNameSet = false;
}

DWORD CEtcXmlConfig::Initialize() {
  auto load = [](TiXmlDocument& doc, const CString& path, bool keepUnreadable) -> TiXmlElement* {
    doc.Clear();
    // The private file is written back: bytes that are not UTF-8 (in an unquoted value TinyXML takes
    // them) would be written so that the next read refuses the whole file, so they refuse it now.
    XmlReadBounds bounds;
    bounds.utf8Only = keepUnreadable;
    const XmlReadResult read = ReadXmlFile(doc, path, TIXML_ENCODING_UTF8, bounds);
    if (read == XmlReadResult::TooDeep || read == XmlReadResult::TooLarge)
      OutputDebugStringA(
          ("etcConfig: " + qtstr::ToUtf8(path) + ": " + XmlReadResultText(read) + ", refused\n").c_str());
    if (read != XmlReadResult::Ok) {
      // Unreadable or broken: start afresh, keeping a broken private file
      // aside before a write replaces it.
      if (keepUnreadable && _waccess(path.GetString(), 0) == 0)
        KeepRefusedFile(qtsys::NativePath(path.GetString()), ".bad", KeepRefused::Copy);
      doc.Clear();
    }
    TiXmlElement* root = doc.FirstChildElement();
    if (!root) root = ConstructQintorAppXmlDocHeader(doc, "EtcConfig");
    return root;
  };
  m_pPrivateRoot = load(m_docPrivate, GetPrivateFileName(), true);
  m_pPublicRoot = load(m_docPublic, GetPublicFileName(), false);
  return m_pPrivateRoot ? 1 : 0;
}

const char* CEtcXmlConfig::ReadXmlContent(TiXmlElement* pRoot, const char* pszSection, const char* pszKey) {
  if (!pRoot) return nullptr;
  TiXmlElement* section = pRoot->FirstChildElement(pszSection);
  TiXmlElement* key = section ? section->FirstChildElement(pszKey) : nullptr;
  return key ? key->Attribute(kValueAttr) : nullptr;
}

const char* CEtcXmlConfig::ReadXmlContent(const char* pszSection, const char* pszKey) {
  const char* v = ReadXmlContent(m_pPrivateRoot, pszSection, pszKey);
  return v ? v : ReadXmlContent(m_pPublicRoot, pszSection, pszKey);
}

DWORD CEtcXmlConfig::ReadEtcConfig(const char* pszSection, const char* pszKey, const char* pszDefault,
                                   std::string& StrValue) {
  if (!m_pPrivateRoot || Empty(pszKey)) return 0;
  if (Empty(pszSection)) pszSection = kDefaultSection;
  if (const char* v = ReadXmlContent(pszSection, pszKey)) {
    StrValue = v;
    return 1;
  }
  if (!pszDefault) return 0;
  StrValue = pszDefault;
  return 1;
}

DWORD CEtcXmlConfig::ReadEtcConfig(const WCHAR* pszSection, const WCHAR* pszKey, const WCHAR* pszDefault,
                                   CString& StrValue) {
  if (!m_pPrivateRoot || Empty(pszKey)) return 0;
  NarrowPtr section(Empty(pszSection) ? nullptr : WideToMulti(pszSection, CP_UTF8));
  NarrowPtr key(WideToMulti(pszKey, CP_UTF8));
  NarrowPtr def(pszDefault ? WideToMulti(pszDefault, CP_UTF8) : nullptr);
  if (!key || (!Empty(pszSection) && !section)) return 0;
  std::string value;
  if (!ReadEtcConfig(section.get(), key.get(), def.get(), value)) return 0;
  WidePtr wide(MultiToWide(value.c_str(), CP_UTF8));
  if (!wide) return 0;
  StrValue = wide.get();
  return 1;
}

bool CEtcXmlConfig::RemovePrivateKey(const char* pszSection, const char* pszKey) {
  TiXmlElement* section = m_pPrivateRoot->FirstChildElement(pszSection);
  if (!section) return false;
  bool removed = false;
  if (TiXmlElement* key = section->FirstChildElement(pszKey)) removed = section->RemoveChild(key);
  if (!section->FirstChildElement()) removed = m_pPrivateRoot->RemoveChild(section) || removed;
  return removed;
}

bool CEtcXmlConfig::SavePrivate() {
  CString path = GetPrivateFileName();
  _tcheck_if_mkdir(path.GetString());
  return SaveTiXmlDoc(m_docPrivate, path.GetString());
}

DWORD CEtcXmlConfig::WriteEtcConfig(const char* pszSection, const char* pszKey, const char* pszValue) {
  if (!m_pPrivateRoot) return 0;
  if (Empty(pszSection)) pszSection = kDefaultSection;
  if (Empty(pszKey)) {
    TiXmlElement* section = m_pPrivateRoot->FirstChildElement(pszSection);
    if (!section) return 1;
    m_pPrivateRoot->RemoveChild(section);
    return SavePrivate() ? 1 : 0;
  }
  if (Empty(pszValue)) {
    if (!RemovePrivateKey(pszSection, pszKey)) return 1;
    return SavePrivate() ? 1 : 0;
  }
  const char* publicValue = ReadXmlContent(m_pPublicRoot, pszSection, pszKey);
  if (publicValue && std::strcmp(publicValue, pszValue) == 0) {
    // Equal to the public value: the private override goes.
    if (!RemovePrivateKey(pszSection, pszKey)) return 1;
    return SavePrivate() ? 1 : 0;
  }
  TiXmlElement* section = m_pPrivateRoot->FirstChildElement(pszSection);
  if (!section) {
    TiXmlNode* n = m_pPrivateRoot->LinkEndChild(new TiXmlElement(pszSection));
    section = n ? n->ToElement() : nullptr;
    if (!section) return 0;
  }
  TiXmlElement* key = section->FirstChildElement(pszKey);
  if (!key) {
    TiXmlNode* n = section->LinkEndChild(new TiXmlElement(pszKey));
    key = n ? n->ToElement() : nullptr;
    if (!key) return 0;
  }
  key->SetAttribute(kValueAttr, pszValue);
  return SavePrivate() ? 1 : 0;
}

DWORD CEtcXmlConfig::WriteEtcConfig(const WCHAR* pszSection, const WCHAR* pszKey, const WCHAR* pszValue) {
  if (!m_pPrivateRoot || Empty(pszSection) || Empty(pszKey)) return 0;
  NarrowPtr section(WideToMulti(pszSection, CP_UTF8));
  NarrowPtr key(WideToMulti(pszKey, CP_UTF8));
  NarrowPtr value(Empty(pszValue) ? nullptr : WideToMulti(pszValue, CP_UTF8));
  if (!section || !key || (!Empty(pszValue) && !value)) return 0;
  return WriteEtcConfig(section.get(), key.get(), value.get());
}

char* CEtcXmlConfig::WideToMulti(const WCHAR* pszText, UINT codePage) {
  if (!pszText) return nullptr;
  std::string out;
  if (!Unicode2MultiChar(static_cast<int>(codePage), pszText, out)) return nullptr;
  char* r = new (std::nothrow) char[out.size() + 1];
  if (r) std::memcpy(r, out.c_str(), out.size() + 1);
  return r;
}

WCHAR* CEtcXmlConfig::MultiToWide(const char* pszText, UINT codePage) {
  if (!pszText) return nullptr;
  std::u16string out;
  if (!MultiChar2Unicode(static_cast<int>(codePage), pszText, out)) return nullptr;
  WCHAR* r = new (std::nothrow) WCHAR[out.size() + 1];
  if (r) std::memcpy(r, out.c_str(), (out.size() + 1) * sizeof(WCHAR));
  return r;
}
