#include "ConfigParser.h"

#include "FileReplace.h"
#include "PathFactory.h"
#include "TextCoding.h"

#include <json/json.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace netsetup {

namespace {

// A parsed answer whose status is 0; else false with the message set.
bool Envelope(const char* answer, std::u16string& message, Json::Value& data) {
  message = kNotJsonAnswer;  // until the answer proves to be a JSON object
  if (!answer || !*answer) return false;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  Json::Value root;
  std::string errs;
  try {
    if (!reader->parse(answer, answer + std::strlen(answer), &root, &errs)) return false;
  } catch (const std::exception&) {
    return false;
  }
  if (!root.isObject()) return false;
  message.clear();
  const Json::Value& msg = root["msg"];
  if (msg.isString()) {
    std::u16string text;
    if (Utf8ToUnicode(msg.asString().c_str(), text)) message = text;
  }
  const Json::Value& status = root["status"];
  if (!status.isNull() && !status.isIntegral()) return false;
  if (!status.isNull() && status.asInt64() != 0) return false;
  data = root["data"];
  return true;
}

// A text member: false when present with another type.
bool Text(const Json::Value& obj, const char* key, std::string& out) {
  const Json::Value& v = obj[key];
  if (v.isNull()) {
    out.clear();
    return true;
  }
  if (!v.isString()) return false;
  out = v.asString();
  return true;
}

// UTF-8 into a field of `size` units: at most size - 1 units, never half a
// character, the rest zero.
void Fill(const std::string& utf8, WCHAR* field, size_t size) {
  std::u16string w;
  Utf8ToUnicode(utf8.c_str(), w);
  size_t n = w.size() < size - 1 ? w.size() : size - 1;
  if (n > 0 && n < w.size() && w[n - 1] >= 0xD800 && w[n - 1] <= 0xDBFF) --n;
  std::memset(field, 0, size * sizeof(WCHAR));
  std::memcpy(field, w.data(), n * sizeof(WCHAR));
}

bool Truth(const Json::Value& v) {
  switch (v.type()) {
    case Json::booleanValue: return v.asBool();
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue: return v.asDouble() != 0;
    case Json::stringValue: return !v.asString().empty();
    case Json::arrayValue:
    case Json::objectValue: return true;
    default: return false;
  }
}

template <class T>
void CopyOut(const std::vector<T>& src, T** ppList, int* pCount) {
  if (!ppList || !pCount) return;
  *ppList = nullptr;
  *pCount = 0;
  if (src.empty()) return;
  T* out = static_cast<T*>(std::calloc(src.size(), sizeof(T)));
  if (!out) return;
  std::memcpy(out, src.data(), src.size() * sizeof(T));
  *ppList = out;
  *pCount = static_cast<int>(src.size());
}

}  // namespace

CConfigParser::CConfigParser() {
  std::memset(&m_commonText, 0, sizeof m_commonText);
  Clear();
}

CConfigParser::~CConfigParser() { Clear(); }

void CConfigParser::Clear() {
  std::lock_guard<std::mutex> g(m_lock);
  m_adSettings.clear();
  m_tabs.clear();
  std::memset(m_toolbarVersion, 0, sizeof m_toolbarVersion);
  m_toolbarModified = false;
  m_userData.clear();
}

void CConfigParser::FreeArray(void* p) { std::free(p); }

void CConfigParser::GetAdSettings(T_AdSetting** ppList, int* pCount) {
  std::lock_guard<std::mutex> g(m_lock);
  CopyOut(m_adSettings, ppList, pCount);
}

void CConfigParser::GetQuoteTableTabs(T_QuoteTableTab** ppList, int* pCount) {
  std::lock_guard<std::mutex> g(m_lock);
  CopyOut(m_tabs, ppList, pCount);
}

void CConfigParser::GetCommonText(T_CommonText& out) {
  std::lock_guard<std::mutex> g(m_lock);
  out = m_commonText;
}

const char* CConfigParser::GetToolbarVersion() { return m_toolbarVersion; }

const char* CConfigParser::GetUserData() { return m_userData.c_str(); }

bool CConfigParser::IsToolbarModified() {
  std::lock_guard<std::mutex> g(m_lock);
  return m_toolbarModified;
}

int CConfigParser::ParseAdSetting(const char* answer, std::u16string& message) {
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_adSettings.clear();
  }
  Json::Value data;
  if (!Envelope(answer, message, data)) return 0;
  if (data.isNull()) return 1;
  if (!data.isArray()) return 0;
  std::vector<T_AdSetting> list;
  for (const Json::Value& e : data) {
    if (!e.isObject()) return 0;
    std::string code, name, remark, pic, link;
    if (!Text(e, "adcode", code) || !Text(e, "adname", name) || !Text(e, "remark", remark) ||
        !Text(e, "adpic", pic) || !Text(e, "adlink", link))
      return 0;
    T_AdSetting a;
    Fill(code, a.adcode, 64);
    Fill(name, a.adname, 64);
    Fill(remark, a.remark, 256);
    Fill(pic, a.adpic, 256);
    Fill(link, a.adlink, 256);
    list.push_back(a);
  }
  std::lock_guard<std::mutex> g(m_lock);
  m_adSettings = std::move(list);
  return 1;
}

int CConfigParser::ParseCommonText(const char* answer, std::u16string& message) {
  Json::Value data;
  if (!Envelope(answer, message, data)) return 0;
  if (data.isNull()) return 1;
  if (!data.isArray()) return 0;
  if (data.empty()) return 1;
  const Json::Value& e = data[0];
  std::string tel, content;
  if (!e.isObject() || !Text(e, "servicetel", tel) || !Text(e, "statuscontent", content)) return 0;
  std::lock_guard<std::mutex> g(m_lock);
  Fill(tel, m_commonText.servicetel, 64);
  Fill(content, m_commonText.statuscontent, 1024);
  return 1;
}

int CConfigParser::ParseQuoteTableTab(const char* answer, std::u16string& message) {
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_tabs.clear();
  }
  Json::Value data;
  if (!Envelope(answer, message, data)) return 0;
  if (data.isNull()) return 1;
  if (!data.isArray()) return 0;
  std::vector<T_QuoteTableTab> list;
  for (const Json::Value& e : data) {
    std::string code, name;
    if (!e.isObject() || !Text(e, "marketCode", code) || !Text(e, "marketname", name)) return 0;
    T_QuoteTableTab t;
    t.marketCode = std::atoi(code.c_str());  // leading blanks, a sign, digits
    Fill(name, t.marketname, 64);
    list.push_back(t);
  }
  std::lock_guard<std::mutex> g(m_lock);
  m_tabs = std::move(list);
  return 1;
}

int CConfigParser::ParseToolbarFile(const char* answer, std::u16string& message) {
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_toolbarModified = false;
  }
  Json::Value data;
  if (!Envelope(answer, message, data)) return 0;
  if (!data.isObject()) return 0;
  if (!Truth(data["modify"])) return 1;
  std::string file, ver;
  if (!Text(data, "filedata", file) || !Text(data, "ver", ver)) return 0;
  if (file.empty()) {
    std::lock_guard<std::mutex> g(m_lock);
    std::memset(m_toolbarVersion, 0, sizeof m_toolbarVersion);
    return 0;
  }
  if (!WriteToolbarConfigFile(file.data(), file.size())) {
    message = u"写入工具栏文件失败";
    return 0;
  }
  // at most 63 bytes, never half a UTF-8 character
  size_t n = ver.size() < 63 ? ver.size() : 63;
  while (n > 0 && n < ver.size() && (static_cast<unsigned char>(ver[n]) & 0xC0) == 0x80) --n;
  std::lock_guard<std::mutex> g(m_lock);
  std::memset(m_toolbarVersion, 0, sizeof m_toolbarVersion);
  std::memcpy(m_toolbarVersion, ver.data(), n);
  m_toolbarModified = true;
  return 1;
}

int CConfigParser::ParseDownloadUserData(const char* answer, std::u16string& message) {
  Json::Value data;
  if (!Envelope(answer, message, data)) return 0;
  if (data.isObject() && data.isMember("data")) {
    std::string text;
    if (!Text(data, "data", text)) return 0;
    std::lock_guard<std::mutex> g(m_lock);
    m_userData = std::move(text);
  }
  return 1;
}

int CConfigParser::ParseUploadUserData(const char* answer, std::u16string& message) {
  Json::Value data;
  return Envelope(answer, message, data) ? 1 : 0;
}

bool CConfigParser::WriteToolbarConfigFile(const char* data, size_t size) {
  CString path = CPathFactory::GetToolBarConfigFilePath();
  return WriteFileReplacing(path.GetString(), data, size);
}

}  // namespace netsetup
