#include "NewStockManager.h"

#include <json/json.h>

#include <memory>
#include <string>

#include "QintorDoc.h"
#include "SignonGate.h"
#include "SignonGateHelper.h"
#include "TextCoding.h"

namespace {

// Numbers are taken whatever JSON type carries them (12 and 12.0 alike).
bool NumberOf(const Json::Value& v, const char* key, double& out) {
  if (!v.isObject() || !v.isMember(key)) return false;
  const Json::Value& m = v[key];
  if (!m.isNumeric() || m.isBool()) return false;
  out = m.asDouble();
  return true;
}
bool Int64Of(const Json::Value& v, const char* key, int64_t& out) {
  if (!v.isObject() || !v.isMember(key)) return false;
  const Json::Value& m = v[key];
  if (m.isBool() || !m.isNumeric()) return false;
  if (m.isInt64())
    out = m.asInt64();
  else if (m.isUInt64())
    out = static_cast<int64_t>(m.asUInt64());
  else {
    const double d = m.asDouble();
    if (!(d > -9.2e18 && d < 9.2e18)) return false;
    out = static_cast<int64_t>(d);
  }
  return true;
}
void TextOf(const Json::Value& v, const char* key, CString& out) {
  if (v.isMember(key) && v[key].isString()) out = _A2W(v[key].asCString());
}
void FloatOf(const Json::Value& v, const char* key, float& out) {
  double d;
  if (NumberOf(v, key, d)) out = static_cast<float>(d);
}
void DateOf(const Json::Value& v, const char* key, uint32_t& out) {
  int64_t ms;
  if (Int64Of(v, key, ms)) out = static_cast<uint32_t>(ms / 1000);
}

bool ParseStockList(const char* pszJson, std::vector<T_NewStockInfo>& aList) {
  if (!pszJson) return false;
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  const std::string text(pszJson);
  if (!reader->parse(text.data(), text.data() + text.size(), &root, nullptr)) return false;
  if (!root.isObject() || !root.isMember("code") || !root.isMember("result") || !root.isMember("message")) return false;
  int64_t code;
  if (!Int64Of(root, "code", code) || code != 0) return false;
  const Json::Value& result = root["result"];
  if (!result.isObject() || !result.isMember("records")) return false;
  const Json::Value& records = result["records"];
  if (!records.isArray() && !records.isNull()) return false;
  for (const Json::Value& r : records) {
    if (!r.isObject()) continue;
    T_NewStockInfo info;
    int64_t n;
    if (Int64Of(r, "pub_total", n)) info.m_iPubTotal = static_cast<int32_t>(n);
    FloatOf(r, "purchase_limit", info.m_fPurchaseLimit);
    FloatOf(r, "first_day_close_price", info.m_fFirstDayClosePrice);
    FloatOf(r, "pub_price", info.m_fPubPrice);
    FloatOf(r, "pub_win_rate", info.m_fPubWinRate);
    FloatOf(r, "industry_win_rate", info.m_fIndustryWinRate);
    TextOf(r, "code", info.m_StrCode);
    TextOf(r, "purchase_code", info.m_StrPurchaseCode);
    TextOf(r, "stock_name", info.m_StrStockName);
    if (Int64Of(r, "net_pub_total", n)) info.m_iNetPubTotal = static_cast<int32_t>(static_cast<uint32_t>(n));
    DateOf(r, "purchase_date", info.m_uiPurchaseDate);
    DateOf(r, "listed_date", info.m_uiListedDate);
    DateOf(r, "sign_date", info.m_uiSignDate);
    aList.push_back(info);
  }
  return true;
}

}  // namespace

CNewStockManager& CNewStockManager::Instance() {
  static CNewStockManager s_manager;
  s_manager.EnsureWindow();
  return s_manager;
}

CNewStockManager::~CNewStockManager() {
  m_aNotify.RemoveAll();
  if (GetSafeHwnd()) DestroyWindow();
}

void CNewStockManager::EnsureWindow() {
  if (GetSafeHwnd()) return;
  // a plain class: a static control's own data would outlive the layer at exit
  CreateEx(0, AfxRegisterWndClass(0), u"ChooseStock", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0);
}

void CNewStockManager::RequestData() {
  CQintorDoc* doc = GetAppDocument();
  auth::iSignonGate* gate = doc && doc->m_pSignonHelper ? doc->m_pSignonHelper->GetInterface() : nullptr;
  if (!gate) return;
  gate->QueryStockList(true);
  gate->QueryStockList(false);
}

void CNewStockManager::SetData(const char* pszJson, bool bListed) {
  std::vector<T_NewStockInfo>& list = bListed ? m_aListed : m_aUnlisted;
  list.clear();
  std::vector<T_NewStockInfo> parsed;
  if (ParseStockList(pszJson, parsed)) list.swap(parsed);
  // the listeners refill from the new list at once; one that left meanwhile is not told
  CArray<CNewStockNotify*, CNewStockNotify*> notify;
  notify.Copy(m_aNotify);
  for (INT_PTR i = 0; i < notify.GetSize(); ++i) {
    bool still = false;
    for (INT_PTR k = 0; k < m_aNotify.GetSize() && !still; ++k) still = m_aNotify[k] == notify[i];
    if (still) notify[i]->OnNewStockUpdate();
  }
}

void CNewStockManager::AddNotify(CNewStockNotify* pNotify) {
  if (!pNotify) return;
  for (INT_PTR i = 0; i < m_aNotify.GetSize(); ++i)
    if (m_aNotify[i] == pNotify) return;
  m_aNotify.Add(pNotify);
}

void CNewStockManager::RemoveNotify(CNewStockNotify* pNotify) {
  for (INT_PTR i = m_aNotify.GetSize(); i > 0; --i)
    if (m_aNotify[i - 1] == pNotify) m_aNotify.RemoveAt(i - 1);
}
