// The parse operations of the answer store. An answer replaces what its kind
// owns only when it is accepted; a refused, empty or broken answer leaves the
// store as it was.
#include "AnswerValues.h"
#include "CodePage.h"
#include "DataFileWriter.h"
#include "PathFactory.h"
#include "RightsTable.h"
#include "UserAuthParser.h"

namespace auth {

namespace {

void CopyServerText(const Json::Value& e, const char* key, WCHAR (&field)[64]) { CopyCut(ReadText(e, key), field, 64); }

}  // namespace

bool CUserAuthParser::IsSessionInvalid(const char* answer, std::u16string& error) {
  std::u16string failure;
  if (CheckEnvelope(answer, &failure) == EnvelopeResult::Failed) {
    error = failure;
    return false;
  }
  Json::Value root;
  if (!ParseJson(answer, root)) return false;
  if (!IsCodeSessionInvalid(root)) return false;
  error = GetMessageText(root);
  return true;
}

bool CUserAuthParser::ParseLogin(const char* answer, std::u16string& error) {
  Json::Value root;
  if (!Accept(answer, error, root)) return false;
  const Json::Value& r = root["result"];
  if (!r.isObject()) return false;
  T_LoginUserInfo u;
  u.loginName = ReadText(r, "loginName");
  u.mobile = ReadText(r, "mobile");
  u.iconUrl = ReadText(r, "iconUrl");
  u.nickName = ReadText(r, "nickName");
  u.sessionCode = ReadText(r, "sessionCode");
  u.qq = ReadText(r, "qq");
  u.wx = ReadText(r, "wx");
  u.email = ReadText(r, "email");
  u.orgCode = ReadText(r, "orgCode");
  u.platformCode = ReadText(r, "platformCode");
  u.expiryDate = ReadText(r, "expiryDate");
  u.customerId = 0;
  u.loginErrorCount = 0;
  u.groupId = 0;
  u.state = 0;
  ReadInt(r, "customerId", u.customerId);
  ReadInt(r, "loginErrorCount", u.loginErrorCount);
  ReadInt(r, "groupId", u.groupId);
  ReadInt(r, "state", u.state);
  u.flag1 = u.flag2 = u.flag3 = u.flag4 = 1;
  u.flag5 = 0;
  std::lock_guard<std::mutex> g(m_userLock);
  m_userInfo = std::move(u);
  return true;
}

bool CUserAuthParser::ParseCustInfo(const char* answer, std::u16string& error) { return ParseLogin(answer, error); }

bool CUserAuthParser::ParseLogout(const char* answer, std::u16string& error) {
  if (!Acknowledge(answer, error)) return false;
  std::lock_guard<std::mutex> g(m_userLock);
  m_userInfo = T_LoginUserInfo();
  return true;
}

bool CUserAuthParser::ParseCheckSession(const char* answer, std::u16string& error) {
  Json::Value root;
  return Accept(answer, error, root);
}

bool CUserAuthParser::ParseUpdateUserStock(const char* answer, std::u16string& error) {
  return Acknowledge(answer, error);
}

bool CUserAuthParser::ParseAddUserStock(const char* answer, std::u16string& error) { return Acknowledge(answer, error); }

bool CUserAuthParser::ParseDeleteUserStock(const char* answer, std::u16string& error) {
  return Acknowledge(answer, error);
}

bool CUserAuthParser::ParseSaveUserRecord(const char* answer, std::u16string& error) {
  return Acknowledge(answer, error);
}

bool CUserAuthParser::ParseUserStock(const char* answer, std::u16string& error) {
  Json::Value root;
  if (!Accept(answer, error, root)) return false;
  const Json::Value& r = root["result"];
  if (!IsArrayLike(r)) return true;  // the former list stays
  std::string text;
  if (r.size() > 0) {
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    w["emitUTF8"] = true;
    text = Json::writeString(w, r);
  }
  std::lock_guard<std::mutex> g(m_userStockLock);
  m_userStockText = std::move(text);
  return true;
}

bool CUserAuthParser::ParseAdvert(const char* answer, std::u16string& error) {
  Json::Value root;
  if (!Accept(answer, error, root)) return false;
  const Json::Value& r = root["result"];
  if (!IsArrayLike(r)) return false;
  std::vector<T_AdvertInfo> list;
  for (const Json::Value& e : r) {
    T_AdvertInfo a;
    ReadInt(e, "advertId", a.advertId);
    ReadInt(e, "modId", a.modId);
    ReadInt(e, "status", a.status);
    a.adpic = ReadText(e, "adpic");
    a.code = ReadText(e, "code");
    a.adlink = ReadText(e, "adlink");
    a.name = ReadText(e, "name");
    a.remark = ReadText(e, "remark");
    list.push_back(std::move(a));
  }
  std::lock_guard<std::mutex> g(m_dataLock);
  m_adverts = std::move(list);
  return true;
}

bool CUserAuthParser::ParseTimingMsg(const char* answer, std::u16string& error) {
  Json::Value root;
  if (!Accept(answer, error, root)) return false;
  const Json::Value& r = root["result"];
  T_TimingMsg msg;
  if (r.isArray()) {
    for (const Json::Value& e : r) {
      msg.msgTitle = ReadText(e, "msgTitle");
      msg.msgContent = ReadText(e, "msgContent");
      msg.msgLink = ReadText(e, "msgLink");
    }
  }
  std::lock_guard<std::mutex> g(m_dataLock);
  m_timingMsg = std::move(msg);
  return true;
}

bool CUserAuthParser::ParseTip(const char* answer, std::u16string& error) {
  Json::Value root;
  if (!Accept(answer, error, root)) return false;
  const Json::Value& r = root["result"];
  std::vector<T_TipInfo> list;
  if (r.isArray()) {
    for (const Json::Value& e : r) {
      T_TipInfo t;
      ReadInt(e, "funId", t.funId);
      ReadInt(e, "tipsId", t.tipsId);
      t.tipstiTile = ReadText(e, "tipstiTile");
      t.tipsImgUrl = ReadText(e, "tipsImgUrl");
      t.tipsLink = ReadText(e, "tipsLink");
      list.push_back(std::move(t));
    }
  }
  std::lock_guard<std::mutex> g(m_dataLock);
  m_tips = std::move(list);
  return true;
}

bool CUserAuthParser::ParseBanner(const char* answer, std::u16string& error) {
  Json::Value root;
  if (!Accept(answer, error, root)) return false;
  const Json::Value& r = root["result"];
  if (r.isNull()) return true;
  T_BannerInfo b;
  b.serviceTel = ReadText(r, "serviceTel");
  b.content = ReadText(r, "content");
  std::lock_guard<std::mutex> g(m_dataLock);
  m_banner = std::move(b);
  return true;
}

bool CUserAuthParser::ParseBottom(const char* answer, std::u16string& error) {
  Json::Value root;
  if (!Accept(answer, error, root)) return false;
  const Json::Value& r = root["result"];
  std::vector<T_BottomMarket> list;
  if (r.isArray()) {
    for (const Json::Value& e : r) {
      T_BottomMarket m;
      ReadInt(e, "nindex", m.nindex);
      m.marketCode = ReadText(e, "marketCode");
      m.marketName = ReadText(e, "marketName");
      list.push_back(std::move(m));
    }
  }
  std::lock_guard<std::mutex> g(m_dataLock);
  m_bottomMarkets = std::move(list);
  return true;
}

bool CUserAuthParser::ParsePermission(const char* answer, std::u16string& error) {
  Json::Value root;
  if (!Accept(answer, error, root)) return false;
  const Json::Value& r = root["result"];
  std::vector<T_Right> list;
  if (r.isArray()) {
    for (const Json::Value& e : r) {
      T_Right x;
      ReadInt(e, "modId", x.modId);
      ReadInt(e, "funId", x.funId);
      ReadInt(e, "bindObjId", x.bindObjId);
      ReadInt(e, "funType", x.funType);
      ReadInt(e, "funsyStype", x.funsyStype);
      ReadInt(e, "hasFun", x.hasFun);
      x.funCode = ReadText(e, "funCode");
      x.funName = ReadText(e, "funName");
      x.bindObjName = ReadText(e, "bindObjName");
      list.push_back(std::move(x));
    }
  }
  std::lock_guard<std::mutex> g(m_dataLock);
  m_rights = std::move(list);
  return true;
}

bool CUserAuthParser::ParseServerInfo(const char* answer, std::u16string& error) {
  Json::Value root;
  if (!Accept(answer, error, root)) return false;
  const Json::Value& r = root["result"];
  std::map<int32_t, T_ServerInfo> servers;
  std::map<int32_t, T_MarketGroup> groups;
  std::map<int32_t, T_MarketInfo> markets;
  const Json::Value& sers = Member(r, "sers");
  if (sers.isArray()) {
    for (const Json::Value& e : sers) {
      T_ServerInfo s;
      int32_t type = 0;
      ReadInt(e, "serverId", s.serverId);
      ReadInt(e, "serverType", type);
      s.serviceType = ServiceTypeOf(type);
      ReadInt(e, "serverNetId", s.serverNetId);
      ReadInt(e, "serverPort", s.serverPort);
      ReadInt(e, "httpPort", s.httpPort);
      ReadInt(e, "maxConnection", s.maxConnection);
      CopyServerText(e, "ip", s.ip);
      CopyServerText(e, "serverKey", s.serverKey);
      CopyServerText(e, "serverName", s.serverName);
      servers[s.serverId] = s;
    }
  }
  const Json::Value& bms = Member(r, "bms");
  if (bms.isArray()) {
    int32_t pos = 0;
    for (const Json::Value& e : bms) {
      T_MarketGroup g;
      g.marketName = ReadText(e, "marketName");
      ReadInt(e, "orderNo", g.orderNo);
      g.marketCode = AtoiRule(ReadText(e, "marketCode"));
      groups[pos++] = std::move(g);
    }
  }
  const Json::Value& ums = Member(r, "ums");
  if (ums.isArray()) {
    for (const Json::Value& e : ums) {
      T_MarketInfo m;
      ReadInt(e, "orderNo", m.orderNo);
      m.marketCodeText = ReadText(e, "marketCode");
      m.marketCode = AtoiRule(m.marketCodeText);
      m.marketName = ReadText(e, "marketName");
      m.parentMarketCode = AtoiRule(ReadText(e, "parentMarketCode"));
      markets[MarketKey(m.orderNo, m.parentMarketCode)] = std::move(m);
    }
  }
  if (servers.empty() || groups.empty() || markets.empty()) return false;
  int32_t flag = 0;
  std::lock_guard<std::mutex> g(m_serverLock);
  if (ReadInt(r, "flag", flag) && (flag == 1 || flag == 2)) m_serverInfoState = flag;
  m_servers = std::move(servers);
  m_marketGroups = std::move(groups);
  m_markets = std::move(markets);
  return true;
}

bool CUserAuthParser::ParseToolbar(const char* answer, std::u16string& error) {
  Json::Value root;
  if (!Accept(answer, error, root)) return false;
  const Json::Value& r = root["result"];
  if (r.isNull()) return true;
  int32_t ver = 0;
  ReadInt(r, "ver", ver);
  if (ReadNarrow(r, "modify") == "0") return true;
  std::string file = ReadNarrow(r, "filedata");
  if (!file.empty()) {
    const std::string path = qtsys::WideToMulti(CP_ACP, CPathFactory::GetToolBarConfigFilePath().Str());
    if (!WriteDataFile(path.c_str(), file.data(), file.size(), false)) {
      error = u"写入工具栏文件失败";
      return false;
    }
  }
  std::lock_guard<std::mutex> g(m_dataLock);
  m_toolbarVersion = ver;
  m_toolbarUpdated = true;
  return true;
}

bool CUserAuthParser::ParseFileAnswer(bool, const char* answer, std::u16string& error) {
  Json::Value root;
  if (!Accept(answer, error, root)) return false;
  std::string text = ReadNarrow(root, "result");
  std::lock_guard<std::mutex> g(m_dataLock);
  m_fileAnswer = std::move(text);
  return true;
}

bool CUserAuthParser::ParseSubscribe(const char* answer, std::u16string& error) {
  Json::Value root;
  if (!Accept(answer, error, root)) return false;
  const Json::Value& r = root["result"];
  T_SubscriptionSet set;
  auto read = [](const Json::Value& e) {
    T_SubscriptionSet::Entry x;
    x.subscribe = AtoiRule(ReadText(e, "subscribe"));
    x.code = ReadText(e, "code");
    x.name = ReadText(e, "name");
    x.endDate = ReadText(e, "endDate");
    return x;
  };
  const Json::Value& market = Member(r, "market");
  if (market.isArray()) {
    for (const Json::Value& e : market) {
      int32_t type = AtoiRule(ReadText(e, "type"));
      (type == 1 ? set.market : set.otherMarket).push_back(read(e));
    }
  }
  const Json::Value& fun = Member(r, "fun");
  if (fun.isArray())
    for (const Json::Value& e : fun) set.fun.push_back(read(e));
  const Json::Value& zx = Member(r, "zx");
  if (zx.isArray())
    for (const Json::Value& e : zx) set.zx.push_back(read(e));
  CRightsTable::Instance().ReplaceSubscriptions(set);
  return true;
}

}  // namespace auth
