#include "AuthManager.h"

#include "TextCoding.h"

#include <ctime>

namespace auth {

namespace {

const char16_t kFormHeader[] = u"Content-Type: application/x-www-form-urlencoded;charset:utf-8;";

std::string Gbk(const WCHAR* text) {
  std::string out;
  if (text && *text) UnicodeToGbk32(text, out);
  return out;
}

std::string Gbk(const std::u16string& text) { return Gbk(text.c_str()); }

// Turns every GBK text of the value into UTF-8, in place. The texts are
// converted before they are written: the writer's escapes work on bytes, and a
// GBK trail byte 0x5C escaped as a backslash would be joined into its
// character by a conversion of the written document.
void GbkTextsToUtf8(Json::Value& v) {
  if (v.isString()) {
    std::string utf8;
    if (Gbk32ToUtf8(v.asCString(), utf8)) v = utf8;
  } else if (v.isArray() || v.isObject()) {
    for (Json::Value& child : v) GbkTextsToUtf8(child);
  }
}

std::string Compact(const Json::Value& v) {
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  w["emitUTF8"] = true;
  return Json::writeString(w, v);
}

}  // namespace

CAuthManager::CAuthManager() : m_client(&m_store) {}

CAuthManager::~CAuthManager() { m_client.Stop(); }

bool CAuthManager::Init(const WCHAR* baseUrl, const std::vector<int32_t>& list) {
  return m_client.Start(baseUrl ? baseUrl : u"", list);
}

void CAuthManager::Stop() { m_client.Stop(); }

void CAuthManager::Release() {
  Stop();
  delete this;
}

iServiceDispose* CAuthManager::GetServiceDispose() { return &m_store; }

void CAuthManager::SetNotify(iSignonGateNotify* pNotify) { m_client.SetNotify(pNotify); }

std::string CAuthManager::Session() { return m_store.GetSessionCodeUtf8(); }

void CAuthManager::QueueDocument(int32_t code, const std::u16string& url, std::string document,
                                 const std::string& extra) {
  T_AuthRequest r;
  r.code = code;
  r.url = url;
  r.document = std::move(document);
  r.headers = kFormHeader;
  r.extra = extra;
  m_client.PushRequest(r);
}

bool CAuthManager::Queue(int32_t code, const char16_t* path, const Json::Value& cmd, Coding coding,
                         const std::string& extra) {
  Json::Value doc(Json::objectValue);
  doc["cmd"] = cmd;
  if (coding == Coding::Utf8) GbkTextsToUtf8(doc);  // the texts are written in the document's coding
  std::string text = Compact(doc);
  QueueDocument(code, m_client.GetParams().baseUrl + path, std::move(text), extra);
  return true;
}

std::string CAuthManager::StockList(const T_UserStock* stocks, int count) {
  if (!stocks || count <= 0) return "null";
  Json::Value list(Json::arrayValue);
  for (int i = 0; i < count; ++i) {
    Json::Value s(Json::objectValue);
    s["code"] = Gbk(stocks[i].code);
    s["markId"] = std::to_string(stocks[i].markId);
    s["name"] = Gbk(stocks[i].name);
    list.append(s);
  }
  return Compact(list);
}

bool CAuthManager::Login(const WCHAR* mobile, const WCHAR* pwd, const WCHAR* orgCode, const WCHAR* deviceToken,
                         const WCHAR* channelType, const WCHAR* versionNumber) {
  m_client.SetLoginParams(Gbk(mobile), Gbk(pwd), Gbk(orgCode), Gbk(deviceToken), Gbk(channelType));
  Json::Value cmd(Json::objectValue);
  cmd["channelType"] = Gbk(channelType);
  cmd["deviceToken"] = Gbk(deviceToken);
  cmd["mobile"] = Gbk(mobile);
  cmd["orgCode"] = Gbk(orgCode);
  cmd["pwd"] = Gbk(pwd);
  cmd["versionNumber"] = Gbk(versionNumber);
  return Queue(0, u"/customer/login", cmd, Coding::Utf8);
}

bool CAuthManager::AltLogin(const WCHAR*, const WCHAR*, int32_t) { return false; }

bool CAuthManager::QueryCustInfo() {
  Json::Value cmd(Json::objectValue);
  cmd["sessionCode"] = Session();
  return Queue(2, u"/customer/query_custInfo", cmd, Coding::Utf8);
}

bool CAuthManager::RefreshSessionCode() {
  Json::Value cmd(Json::objectValue);
  cmd["sessionCode"] = Session();
  return Queue(3, u"/customer/refresh_sessioncode", cmd, Coding::Utf8);
}

bool CAuthManager::Logout() {
  Json::Value cmd(Json::objectValue);
  cmd["sessionCode"] = Session();
  return Queue(4, u"/customer/logout", cmd, Coding::Utf8);
}

bool CAuthManager::UpdateUserStock(const T_UserStock* stocks, int count) {
  Json::Value cmd(Json::objectValue);
  cmd["sessionCode"] = Session();
  cmd["stocks"] = StockList(stocks, count);
  return Queue(5, u"/customer/update_stock", cmd, Coding::Gbk);
}

bool CAuthManager::UploadFile() {
  Json::Value cmd(Json::objectValue);
  cmd["file"] = "";
  cmd["sessionCode"] = Session();
  cmd["suffix"] = "zip";
  cmd["type"] = "2";
  return Queue(19, u"/pcinfo/file_upLoad", cmd, Coding::Gbk, "0");
}

bool CAuthManager::UploadFileData(const std::string& fileText) {
  Json::Value cmd(Json::objectValue);
  cmd["file"] = std::string(fileText.c_str());
  cmd["sessionCode"] = Session();
  cmd["suffix"] = "zip";
  cmd["type"] = "1";
  return Queue(19, u"/pcinfo/file_upLoad", cmd, Coding::Gbk, "1");
}

bool CAuthManager::QuerySubscribe() {
  Json::Value cmd(Json::objectValue);
  cmd["sessionCode"] = Session();
  return Queue(20, u"/customer/query_subscribe", cmd, Coding::Utf8);
}

bool CAuthManager::AddUserStock(const T_UserStock* stocks, int count) {
  if (!stocks || count <= 0) {
    QueueDocument(7, m_client.GetParams().baseUrl + u"/customer/add", "", "");
    return true;
  }
  Json::Value cmd(Json::objectValue);
  cmd["code"] = Gbk(stocks[0].code);
  cmd["markId"] = std::to_string(stocks[0].markId);
  cmd["name"] = Gbk(stocks[0].name);
  cmd["sessionCode"] = Session();
  return Queue(7, u"/customer/add", cmd, Coding::Utf8);
}

bool CAuthManager::DeleteUserStock(const T_UserStock* stocks, int count) {
  if (!stocks || count <= 0) {
    QueueDocument(8, m_client.GetParams().baseUrl + u"/customer/delete", "", "");
    return true;
  }
  Json::Value cmd(Json::objectValue);
  cmd["sessionCode"] = Session();
  cmd["stocks"] = StockList(stocks, count);
  return Queue(8, u"/customer/delete", cmd, Coding::Gbk);
}

bool CAuthManager::QueryUserStock() {
  Json::Value cmd(Json::objectValue);
  cmd["sessionCode"] = Session();
  return Queue(6, u"/customer/query", cmd, Coding::Utf8);
}

bool CAuthManager::QueryAdvert(const WCHAR* mdl) {
  Json::Value cmd(Json::objectValue);
  cmd["mdl"] = Gbk(mdl);
  cmd["orgCode"] = m_client.GetParams().orgCode;
  return Queue(9, u"/pcinfo/query_advert", cmd, Coding::Utf8);
}

bool CAuthManager::QueryTimingMsg(const WCHAR* sendinterStr) {
  Json::Value cmd(Json::objectValue);
  cmd["regfrom"] = m_client.GetParams().channelType;
  cmd["sendinterStr"] = Gbk(sendinterStr);
  cmd["sessionCode"] = Session();
  return Queue(10, u"/pcinfo/query_timingMsg", cmd, Coding::Utf8);
}

bool CAuthManager::QueryPermission(const WCHAR* mdl, int32_t ptype) {
  Json::Value cmd(Json::objectValue);
  cmd["mdl"] = Gbk(mdl);
  cmd["ptype"] = ptype;
  cmd["sessionCode"] = Session();
  return Queue(11, u"/pcinfo/query_permiss", cmd, Coding::Utf8);
}

bool CAuthManager::QueryTip(const WCHAR* mdl) {
  Json::Value cmd(Json::objectValue);
  cmd["mdl"] = Gbk(mdl);
  cmd["sessionCode"] = Session();
  return Queue(12, u"/pcinfo/query_tip", cmd, Coding::Utf8);
}

bool CAuthManager::QueryServerInfo(const WCHAR* pKey, const WCHAR* orgCode, int32_t ser, bool bm, int32_t um,
                                   bool urm, bool lv) {
  m_store.SetOrgCode(orgCode ? orgCode : u"");
  Json::Value cmd(Json::objectValue);
  cmd["bm"] = bm;
  cmd["lv"] = lv;
  cmd["orgCode"] = Gbk(orgCode);
  cmd["pKey"] = Gbk(pKey);
  cmd["ser"] = ser;
  cmd["sessionCode"] = Session();
  cmd["um"] = um;
  cmd["urm"] = urm;
  return Queue(13, u"/pcinfo/query_serverinfo", cmd, Coding::Utf8);
}

bool CAuthManager::QueryServerInfoById(int32_t ser, bool bm, int32_t um, bool urm, bool lv) {
  T_LoginParams p = m_client.GetParams();
  Json::Value cmd(Json::objectValue);
  cmd["bm"] = bm;
  cmd["lv"] = lv;
  cmd["orgCode"] = p.orgCode;
  cmd["pKey"] = p.channelType;
  cmd["ser"] = ser;
  cmd["sessionCode"] = Session();
  cmd["um"] = um;
  cmd["urm"] = urm;
  return Queue(13, u"/pcinfo/query_serverinfo", cmd, Coding::Utf8);
}

bool CAuthManager::QueryBanner() {
  Json::Value cmd(Json::objectValue);
  cmd["orgCode"] = m_client.GetParams().orgCode;
  cmd["sessionCode"] = Session();
  return Queue(14, u"/pcinfo/query_banner", cmd, Coding::Utf8);
}

bool CAuthManager::QueryBottom() {
  Json::Value cmd(Json::objectValue);
  cmd["orgCode"] = m_client.GetParams().orgCode;
  cmd["sessionCode"] = Session();
  return Queue(15, u"/pcinfo/query_bottom", cmd, Coding::Utf8);
}

bool CAuthManager::CheckSession() {
  Json::Value cmd(Json::objectValue);
  cmd["sessionCode"] = Session();
  return Queue(18, u"/customer/check_session", cmd, Coding::Utf8);
}

bool CAuthManager::QueryToolbar(int32_t ver) {
  Json::Value cmd(Json::objectValue);
  cmd["orgCode"] = m_client.GetParams().orgCode;
  cmd["sessionCode"] = Session();
  cmd["ver"] = std::to_string(ver);
  return Queue(16, u"/pcinfo/query_toolbar", cmd, Coding::Utf8);
}

bool CAuthManager::SaveUserRecord(const std::vector<T_UsageRecord>& records) {
  Json::Value cmd(Json::objectValue);
  if (records.empty()) {
    cmd["data"] = "null";
  } else {
    Json::Value list(Json::arrayValue);
    for (const T_UsageRecord& r : records) {
      Json::Value u(Json::objectValue);
      u["funname"] = Gbk(r.funname);
      u["productid"] = "02";
      u["producttype"] = r.producttype;
      u["viewcnt"] = r.viewcnt;
      list.append(u);
    }
    cmd["data"] = Compact(list);
  }
  cmd["sessionCode"] = Session();
  return Queue(17, u"/pcinfo/save_userRecord", cmd, Coding::Utf8);
}

bool CAuthManager::RequestUrl(const WCHAR* url, const std::string& date) {
  Json::Value doc(Json::objectValue);
  doc["Date"] = date;
  doc["Function"] = 100;
  QueueDocument(200, url ? url : u"", Compact(doc), "");
  return true;
}

bool CAuthManager::QueryAllChooseTypes() {
  Json::Value cmd(Json::objectValue);
  cmd["sessionCode"] = Session();
  return Queue(102, u"/choose/query_all_types", cmd, Coding::Utf8);
}

bool CAuthManager::QueryChooseModes(const WCHAR* typeCode) {
  Json::Value cmd(Json::objectValue);
  cmd["typeCode"] = Gbk(typeCode);
  return Queue(100, u"/choose/query_modes", cmd, Coding::Utf8);
}

bool CAuthManager::QueryChooseConfig(const WCHAR* productCode) {
  Json::Value cmd(Json::objectValue);
  cmd["productCode"] = Gbk(productCode);
  cmd["sessionCode"] = Session();
  return Queue(103, u"/choose/query_choosecfg", cmd, Coding::Utf8, Gbk(productCode));
}

bool CAuthManager::QueryChooseResult(const WCHAR* modeCode) {
  std::time_t now = std::time(nullptr);
  std::tm lt{};
  localtime_r(&now, &lt);
  Json::Value cmd(Json::objectValue);
  cmd["modeCode"] = Gbk(modeCode);
  cmd["queryDate"] = std::to_string(lt.tm_year + 1900) + "-" + std::to_string(lt.tm_mon + 1) + "-" +
                     std::to_string(lt.tm_mday);
  return Queue(101, u"/choose/query_result", cmd, Coding::Utf8, Gbk(modeCode));
}

bool CAuthManager::QueryStockList(bool within30Days) {
  Json::Value cmd(Json::objectValue);
  cmd["listedDays"] = within30Days ? 30 : 0;
  cmd["pageIndex"] = "1";
  cmd["pageSize"] = "30";
  return Queue(within30Days ? 300 : 301, u"/pcinfo/queryStockList", cmd, Coding::Utf8);
}

bool CAuthManager::StrategyRoute(int32_t, const WCHAR* stockCode) {
  Json::Value cmd(Json::objectValue);
  cmd["limit_type"] = "all";
  cmd["pageIndex"] = 1;
  cmd["pageSize"] = 300;
  cmd["stockCode"] = Gbk(stockCode);
  cmd["type"] = 2010;
  return Queue(201, u"/strategy/route", cmd, Coding::Utf8);
}

}  // namespace auth
