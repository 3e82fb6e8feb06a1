#include "UserAuthParser.h"

#include "AnswerValues.h"
#include "RightsTable.h"
#include "TextCoding.h"

#include <cstring>
#include <memory>

namespace auth {

CUserAuthParser::CUserAuthParser() { Reset(); }

CUserAuthParser::~CUserAuthParser() { Reset(); }

void CUserAuthParser::Reset() {
  {
    std::lock_guard<std::mutex> g(m_userLock);
    m_userInfo = T_LoginUserInfo();
  }
  {
    std::lock_guard<std::mutex> g(m_serverLock);
    m_marketGroups.clear();
    m_markets.clear();
    m_servers.clear();
    m_serverInfoState = 0;
  }
  {
    std::lock_guard<std::mutex> g(m_userStockLock);
    m_userStockText.clear();
  }
  std::lock_guard<std::mutex> g(m_dataLock);
  m_rights.clear();
  m_tips.clear();
  m_adverts.clear();
  m_bottomMarkets.clear();
  m_toolbarVersion = 0;
  m_toolbarUpdated = false;
  m_fileAnswer.clear();
}

template <class T, class Container>
void CUserAuthParser::CopyOut(const Container& src, T** ppList, int* pCount) {
  if (!ppList || !pCount) return;
  if (src.empty()) {
    *ppList = nullptr;
    *pCount = 0;
    return;
  }
  T* out = new T[src.size()];
  size_t i = 0;
  for (const auto& item : src) {
    if constexpr (std::is_same_v<std::decay_t<decltype(item)>, T>) out[i++] = item;
    else out[i++] = item.second;
  }
  *ppList = out;
  *pCount = static_cast<int>(src.size());
}

T_LoginUserInfo* CUserAuthParser::GetUserInfo() {
  std::lock_guard<std::mutex> g(m_userLock);
  return &m_userInfo;
}

void CUserAuthParser::GetMarketGroupList(T_MarketGroup** ppList, int* pCount) {
  std::lock_guard<std::mutex> g(m_serverLock);
  CopyOut(m_marketGroups, ppList, pCount);
}

void CUserAuthParser::GetMarketList(T_MarketInfo** ppList, int* pCount) {
  std::lock_guard<std::mutex> g(m_serverLock);
  CopyOut(m_markets, ppList, pCount);
}

void CUserAuthParser::GetServerList(T_ServerInfo** ppList, int* pCount) {
  std::lock_guard<std::mutex> g(m_serverLock);
  CopyOut(m_servers, ppList, pCount);
}

void CUserAuthParser::GetRightList(T_Right** ppList, int* pCount) {
  std::lock_guard<std::mutex> g(m_dataLock);
  CopyOut(m_rights, ppList, pCount);
}

void CUserAuthParser::GetTipList(T_TipInfo** ppList, int* pCount) {
  std::lock_guard<std::mutex> g(m_dataLock);
  CopyOut(m_tips, ppList, pCount);
}

T_TimingMsg* CUserAuthParser::GetTimingMsg() { return &m_timingMsg; }

void CUserAuthParser::GetAdvertList(T_AdvertInfo** ppList, int* pCount) {
  std::lock_guard<std::mutex> g(m_dataLock);
  CopyOut(m_adverts, ppList, pCount);
}

void CUserAuthParser::GetBottomMarketList(T_BottomMarket** ppList, int* pCount) {
  std::lock_guard<std::mutex> g(m_dataLock);
  CopyOut(m_bottomMarkets, ppList, pCount);
}

T_BannerInfo* CUserAuthParser::GetBannerInfo() { return &m_banner; }

int CUserAuthParser::GetToolbarVersion() {
  std::lock_guard<std::mutex> g(m_dataLock);
  return m_toolbarVersion;
}

bool CUserAuthParser::GetUserStockList(T_UserStock** ppList, int* pCount) {
  if (!ppList || !pCount) return false;
  std::lock_guard<std::mutex> g(m_userStockLock);
  Json::Value root;
  if (!ParseJson(m_userStockText.c_str(), root) || !IsArrayLike(root)) return false;
  int n = static_cast<int>(root.size());
  T_UserStock* out = n ? new T_UserStock[n] : nullptr;
  for (int i = 0; i < n; ++i) {
    const Json::Value& e = root[i];
    ReadInt(e, "id", out[i].id);
    out[i].code = ReadText(e, "code");
    out[i].name = ReadText(e, "name");
    out[i].markId = AtoiRule(ReadText(e, "markId"));
  }
  *ppList = out;
  *pCount = n;
  return true;
}

bool CUserAuthParser::IsToolbarUpdated() {
  std::lock_guard<std::mutex> g(m_dataLock);
  return m_toolbarUpdated;
}

std::string CUserAuthParser::GetSessionCodeUtf8() {
  std::lock_guard<std::mutex> g(m_userLock);
  std::string out;
  UnicodeToUtf8(m_userInfo.sessionCode.c_str(), out);
  return out;
}

std::u16string CUserAuthParser::GetPlatformCode() {
  std::lock_guard<std::mutex> g(m_userLock);
  return m_userInfo.platformCode;
}

std::u16string CUserAuthParser::GetOrgCode() {
  std::lock_guard<std::mutex> g(m_userLock);
  return m_userInfo.orgCode;
}

int CUserAuthParser::GetServerInfoState() {
  std::lock_guard<std::mutex> g(m_serverLock);
  return m_serverInfoState;
}

std::string CUserAuthParser::GetFileAnswer() {
  std::lock_guard<std::mutex> g(m_dataLock);
  return m_fileAnswer;
}

IRightsTable* CUserAuthParser::GetRightsTable() { return &CRightsTable::Instance(); }

void CUserAuthParser::CopyUserInfo(T_LoginUserInfo& out) {
  std::lock_guard<std::mutex> g(m_userLock);
  out = m_userInfo;
}

void CUserAuthParser::CopyTimingMsg(T_TimingMsg& out) {
  std::lock_guard<std::mutex> g(m_dataLock);
  out = m_timingMsg;
}

void CUserAuthParser::CopyBannerInfo(T_BannerInfo& out) {
  std::lock_guard<std::mutex> g(m_dataLock);
  out = m_banner;
}

void CUserAuthParser::SetOrgCode(const std::u16string& orgCode) {
  std::lock_guard<std::mutex> g(m_userLock);
  m_userInfo.orgCode = orgCode;
}

// ---- envelope ----

bool CUserAuthParser::ParseJson(const char* text, Json::Value& root) {
  if (!text || !*text) return false;
  Json::CharReaderBuilder b;
  b["allowComments"] = true;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  std::string errs;
  try {
    return reader->parse(text, text + std::strlen(text), &root, &errs);
  } catch (const std::exception&) {
    return false;
  }
}

EnvelopeResult CUserAuthParser::CheckEnvelope(const char* answer, std::u16string* failure) {
  if (!answer || !*answer) return EnvelopeResult::Empty;
  Json::Value root;
  if (!ParseJson(answer, root)) {
    if (failure) *failure = u"解析json串失败";
    return EnvelopeResult::Failed;
  }
  if (!root.isObject() || !root.isMember("code")) {
    if (failure) *failure = u"json串中不存在code键值";
    return EnvelopeResult::Failed;
  }
  if (!root.isMember("message")) {
    if (failure) *failure = u"json串中不存在message键值";
    return EnvelopeResult::Failed;
  }
  return EnvelopeResult::Ok;
}

bool CUserAuthParser::IsCodeOk(const Json::Value& root) {
  int32_t code = -1;
  return ReadInt(root, "code", code) && code == 0;
}

bool CUserAuthParser::IsCodeSessionInvalid(const Json::Value& root) {
  int32_t code = -1;
  return ReadInt(root, "code", code) && code == 3011;
}

bool CUserAuthParser::HasResult(const Json::Value& root) { return root.isObject() && root.isMember("result"); }

std::u16string CUserAuthParser::GetMessageText(const Json::Value& root) { return ReadText(root, "message"); }

bool CUserAuthParser::Accept(const char* answer, std::u16string& error, Json::Value& root, bool needResult) {
  std::u16string failure;
  if (CheckEnvelope(answer, &failure) == EnvelopeResult::Failed) {
    error = failure;
    return false;
  }
  if (!ParseJson(answer, root)) return false;  // an empty answer
  if (!IsCodeOk(root) || (needResult && !HasResult(root))) {
    error = GetMessageText(root);
    return false;
  }
  return true;
}

bool CUserAuthParser::Acknowledge(const char* answer, std::u16string& error) {
  Json::Value root;
  return Accept(answer, error, root, false);
}

int32_t CUserAuthParser::MarketKey(int32_t orderNo, int32_t parentMarketCode) {
  uint32_t k = (static_cast<uint32_t>(orderNo) & 0xFFFFu) << 16 | (static_cast<uint32_t>(parentMarketCode) & 0xFFFFu);
  return static_cast<int32_t>(k);
}

int32_t CUserAuthParser::ServiceTypeOf(int32_t serverType) {
  switch (serverType) {
    case 16: return EDSTBit1;
    case 2: return EDSTBit2;
    case 4: return EDSTBit4;
    case 8: return EDSTBit8;
    case 32: return EDSTBit32;
    default: return EDSTNone;
  }
}

}  // namespace auth
