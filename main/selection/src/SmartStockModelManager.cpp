/*
 * Keeps the stock models by type in memory, fills them from the platform's JSON answers, and
 * builds page addresses and follow-up queries from them. An answer passes ParseJson and
 * CheckedResult before it touches m_mapTypes, which all lookups share. Type answers give the names
 * and model answers the lists, in either order, since each creates a missing type. Queries go out
 * through the frame's sign-on gate and are dropped silently while there is no frame or gate.
 */
#include "SmartStockModelManager.h"

#include <json/json.h>

#include <memory>
#include <stdexcept>

#include "MainFrm.h"
#include "SignonGate.h"
#include "TextCoding.h"
#include "WebUrl.h"

namespace {

// Answers beyond these are refused whole.
constexpr size_t kMaxAnswerBytes = 4u << 20;
// The limit itself is allowed: 10000 items pass, 10001 are refused.
constexpr Json::ArrayIndex kMaxItems = 10000;

bool ParseJson(const char* pszJson, Json::Value& Root) {
  if (!pszJson) return false;
  const std::string text(pszJson);
  if (text.size() > kMaxAnswerBytes) return false;
  Json::CharReaderBuilder builder;
  builder["collectComments"] = false;
  // Limits the nesting depth. JsonCpp throws beyond it, so ParseJson can end in an exception as
  // well as in false, and callers must expect both.
  builder["stackLimit"] = 64;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  return reader->parse(text.data(), text.data() + text.size(), &Root, &errors);
}

// The envelope every answer carries: "code" 0, "result" and "message".
const Json::Value& CheckedResult(const Json::Value& Root, bool bNeedArray) {
  if (!Root.isObject() || !Root.isMember("code") || !Root.isMember("result") || !Root.isMember("message"))
    throw std::runtime_error("the answer lacks its envelope");
  const Json::Value& code = Root["code"];
  // isIntegral comes first because asInt64 throws on a value it cannot convert. A code of 0 or 0.0
  // passes; the string "0" does not.
  if (!code.isIntegral() || code.asInt64() != 0) throw std::runtime_error("the answer reports a failure");
  const Json::Value& result = Root["result"];
  if (bNeedArray && !result.isArray()) throw std::runtime_error("the answer's result is not a list");
  if (result.isArray() && result.size() > kMaxItems) throw std::runtime_error("the answer is too long");
  // The reference points into Root, so the caller must keep Root alive and unchanged while using
  // it.
  return result;
}

int IntOf(const Json::Value& Item, const char* pszName) {
  // JsonCpp refuses a lookup by name on a value such as a number or a list, so other kinds are
  // turned away first. A missing member reads as null and ends as 0.
  if (!Item.isObject()) return 0;
  const Json::Value& v = Item[pszName];
  // A number outside the int range, such as 5000000000, also gives 0 rather than a cut-off value.
  return v.isInt() ? v.asInt() : 0;
}

CString TextOf(const Json::Value& Item, const char* pszName) {
  CString out;
  if (!Item.isObject()) return out;
  const Json::Value& v = Item[pszName];
  // A member that is missing or not a string leaves the result empty, which callers treat as not
  // given.
  if (v.isString()) Utf8ToUnicode(v.asString().c_str(), out);
  return out;
}

auth::iSignonGate* Gate() {
  CMainFrame* frame = CMainFrame::GetInstance();
  return frame ? frame->GetSignonGate() : nullptr;
}

}  // namespace

CSmartStockModelManager& CSmartStockModelManager::Instance() {
  static CSmartStockModelManager s_manager;
  return s_manager;
}

bool CSmartStockModelManager::AnalysisStockModeType(const char* pszJson) {
  Json::Value root;
  if (!ParseJson(pszJson, root)) return false;
  const Json::Value& result = CheckedResult(root, true);
  for (const Json::Value& item : result) {
    const CString name = TextOf(item, "typeName");
    const CString code = TextOf(item, "typeCode");
    // The code is the map's key, so an entry without one is skipped. A known type gets the new
    // name and keeps its models.
    if (!code.IsEmpty()) SetModeType(code, name);
  }
  return true;
}

// Merges a list of models into the store and reports the last type code seen. A result that is not
// a list is accepted without changes and gives an empty type code.
bool CSmartStockModelManager::AnalysisModleInfo(const char* pszJson, CString& StrTypeCode) {
  Json::Value root;
  if (!ParseJson(pszJson, root)) return false;
  const Json::Value& result = CheckedResult(root, false);
  CString current;
  if (result.isArray()) {
    // checked whole first, so that a bad answer changes nothing
    std::vector<std::pair<CString, T_SmartStockModel>> models;
    for (const Json::Value& item : result) {
      const CString code = TextOf(item, "typeCode");
      // A type code holds for the items after it until another appears: codes A, none, B put the
      // three models under A, A and B, and StrTypeCode becomes B. Items before the first code are
      // dropped.
      if (!code.IsEmpty()) current = code;
      if (current.IsEmpty()) continue;
      T_SmartStockModel m;
      m.modeId = IntOf(item, "modeId");
      m.modeCode = TextOf(item, "modeCode");
      m.modeName = TextOf(item, "modeName");
      m.modeDetail = TextOf(item, "modeDetail");
      models.emplace_back(current, m);
    }
    for (auto& [type, model] : models) {
      // Creates the type when it is new; its name stays unset until a type answer brings it.
      T_SmartStockModelType& t = m_mapTypes[type];
      t.typeCode = type;
      bool replaced = false;
      for (INT_PTR i = 0; i < t.models.GetSize() && !replaced; ++i)
        if (t.models[i].modeId == model.modeId && t.models[i].modeCode == model.modeCode) {
          // Same id and same code mean the same model. It is overwritten in place, so its position
          // holds and a repeated answer adds no duplicates.
          t.models[i] = model;
          replaced = true;
        }
      // New models go to the end, so the first one to arrive remains the one GetFirstModel
      // returns.
      if (!replaced) t.models.Add(model);
    }
  }
  StrTypeCode = current;
  return true;
}

void CSmartStockModelManager::AnalysisSubscriber(const char*, const char*) {}

void CSmartStockModelManager::SetModeType(const CString& StrTypeCode, const CString& StrTypeName) {
  T_SmartStockModelType& t = m_mapTypes[StrTypeCode];
  t.typeCode = StrTypeCode;
  t.typeName = StrTypeName;
}

// Uses count rather than operator[], which would insert the code it is asked about.
bool CSmartStockModelManager::IsTypeCode(const CString& StrCode) const { return m_mapTypes.count(StrCode) != 0; }

CString CSmartStockModelManager::GetTypeName(const CString& StrTypeCode) const {
  auto it = m_mapTypes.find(StrTypeCode);
  return it == m_mapTypes.end() ? CString() : it->second.typeName;
}

bool CSmartStockModelManager::GetFirstModel(const CString& StrTypeCode, T_SmartStockModel& Model) const {
  auto it = m_mapTypes.find(StrTypeCode);
  if (it == m_mapTypes.end() || it->second.models.IsEmpty()) return false;
  // Handed out as a copy, so later answers do not alter the caller's model.
  Model = it->second.models[0];
  return true;
}

bool CSmartStockModelManager::FindModel(const CString& StrTypeCode, const CString& StrModelCode,
                                        T_SmartStockModel& Model) const {
  auto it = m_mapTypes.find(StrTypeCode);
  if (it == m_mapTypes.end()) return false;
  for (INT_PTR i = 0; i < it->second.models.GetSize(); ++i)
    if (it->second.models[i].modeCode == StrModelCode) {
      Model = it->second.models[i];
      return true;
    }
  return false;
}

// Accepts a type code or a model code; a type code comes back unchanged, and an unknown one gives
// an empty string. QueryModes relies on this to take either kind.
CString CSmartStockModelManager::GetTypeCodeOf(const CString& StrCode) const {
  for (const auto& [code, type] : m_mapTypes) {
    if (code == StrCode) return code;
    for (INT_PTR i = 0; i < type.models.GetSize(); ++i)
      if (type.models[i].modeCode == StrCode) return code;
  }
  return CString();
}

CString CSmartStockModelManager::GetName(const CString& StrCode) const {
  for (const auto& [code, type] : m_mapTypes) {
    if (code == StrCode) return type.typeName;
    for (INT_PTR i = 0; i < type.models.GetSize(); ++i)
      if (type.models[i].modeCode == StrCode) return type.models[i].modeName;
  }
  return CString();
}

int CSmartStockModelManager::GetModeId(const CString& StrModelCode) const {
  // An unknown code keeps -1, which GetModeIdText turns into the text "-1".
  int id = -1;
  for (const auto& [code, type] : m_mapTypes)
    for (INT_PTR i = 0; i < type.models.GetSize(); ++i)
      if (type.models[i].modeCode == StrModelCode) {
        id = type.models[i].modeId;
        break;
      }
  return id;
}

CString CSmartStockModelManager::GetModeIdText(const CString& StrModelCode) const {
  CString s;
  s.Format(u"%d", GetModeId(StrModelCode));
  return s;
}

bool CSmartStockModelManager::SetSubscribed(const CString& StrModelCode) {
  for (auto& [code, type] : m_mapTypes)
    for (INT_PTR i = 0; i < type.models.GetSize(); ++i)
      if (type.models[i].modeCode == StrModelCode) {
        type.models[i].subscribed = 1;
        return true;
      }
  return false;
}

CString CSmartStockModelManager::MakeUrl(const char16_t* pszAlias, const CString& StrTypeCode,
                                         const CString& StrModelCode) const {
  // Both codes are required. Callers take the empty string as a sign that there is no page to
  // open.
  if (StrTypeCode.IsEmpty() || StrModelCode.IsEmpty()) return CString();
  CWebUrl url(pszAlias);
  url.SetParam(u"modelCode", StrModelCode);
  url.SetParam(u"modelTypeCode", StrTypeCode);
  url.SetParam(u"modeId", GetModeIdText(StrModelCode));
  return url.GetUrl();
}

CString CSmartStockModelManager::MakeModelUrl(const CString& StrTypeCode, const CString& StrModelCode) const {
  return MakeUrl(u"alias://smartStockModle", StrTypeCode, StrModelCode);
}

CString CSmartStockModelManager::MakeDescriberUrl(const CString& StrTypeCode, const CString& StrModelCode) const {
  return MakeUrl(u"alias://smartStockModleDescriber", StrTypeCode, StrModelCode);
}

CString CSmartStockModelManager::MakeSubscriberUrl(const CString& StrTypeCode, const CString& StrModelCode,
                                                   bool bSubscribe) const {
  // Same rule and parameters as MakeUrl, with isSubscription added as 1 or 0. A parameter added to
  // one of the two probably belongs in the other as well.
  if (StrTypeCode.IsEmpty() || StrModelCode.IsEmpty()) return CString();
  CWebUrl url(u"alias://smartStockModleSubscriber");
  url.SetParam(u"modelCode", StrModelCode);
  url.SetParam(u"modelTypeCode", StrTypeCode);
  url.SetParam(u"modeId", GetModeIdText(StrModelCode));
  CString flag;
  flag.Format(u"%d", bSubscribe ? 1 : 0);
  url.SetParam(u"isSubscription", flag);
  return url.GetUrl();
}

void CSmartStockModelManager::QueryAllTypes() {
  if (auth::iSignonGate* gate = Gate()) gate->QueryAllChooseTypes();
}

void CSmartStockModelManager::QueryModes(const CString& StrCode) {
  auth::iSignonGate* gate = Gate();
  if (!gate) return;
  // An empty code asks for each known type, one query apiece, so the type answer must have been
  // stored first. Otherwise a model code is traced to its type, and an unknown code sends nothing.
  if (StrCode.IsEmpty()) {
    for (const auto& [code, type] : m_mapTypes) gate->QueryChooseModes(code.GetString());
    return;
  }
  const CString type = GetTypeCodeOf(StrCode);
  if (!type.IsEmpty()) gate->QueryChooseModes(type.GetString());
}

void CSmartStockModelManager::QueryChooseConfig(const CString& StrModelCode) {
  auth::iSignonGate* gate = Gate();
  if (gate && !StrModelCode.IsEmpty()) gate->QueryChooseConfig(StrModelCode.GetString());
}

void CSmartStockModelManager::QueryChooseConfigOfType(const CString& StrTypeCode) {
  auth::iSignonGate* gate = Gate();
  if (!gate || StrTypeCode.IsEmpty()) return;
  auto it = m_mapTypes.find(StrTypeCode);
  if (it == m_mapTypes.end()) return;
  // Sends one query per model: a type with three coded models causes three. Models without a code
  // are passed over, as there is nothing to ask by.
  for (INT_PTR i = 0; i < it->second.models.GetSize(); ++i)
    if (!it->second.models[i].modeCode.IsEmpty()) gate->QueryChooseConfig(it->second.models[i].modeCode.GetString());
}

void CSmartStockModelManager::QueryResult(const CString& StrModelCode) {
  auth::iSignonGate* gate = Gate();
  if (gate && !StrModelCode.IsEmpty()) gate->QueryChooseResult(StrModelCode.GetString());
}
