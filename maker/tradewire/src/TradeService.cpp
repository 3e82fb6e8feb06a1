#include "TradeService.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "TextCoding.h"

using namespace tradeframe;

std::atomic<int> CTradeService::s_nextSession{1};

std::string CTradeUserTable::Digest(const std::string& salt, const CString& password) {
  const std::string data = salt + _UnicodeToUtf8(password.GetString());
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(data.data(), data.size(), out, &n, EVP_sha256(), nullptr);
  return std::string(reinterpret_cast<char*>(out), n);
}

void CTradeUserTable::AddUser(const CString& account, const CString& password) {
  Entry e;
  e.salt.resize(16);
  RAND_bytes(reinterpret_cast<unsigned char*>(e.salt.data()), 16);
  e.digest = Digest(e.salt, password);
  std::lock_guard<std::mutex> g(m_lock);
  m_users[account] = e;
}

bool CTradeUserTable::Check(const CString& account, const CString& password) const {
  std::lock_guard<std::mutex> g(m_lock);
  auto it = m_users.find(account);
  if (it == m_users.end()) return false;
  const std::string d = Digest(it->second.salt, password);
  unsigned char diff = 0;
  for (size_t i = 0; i < d.size() && i < it->second.digest.size(); ++i)
    diff |= static_cast<unsigned char>(d[i] ^ it->second.digest[i]);
  return diff == 0 && d.size() == it->second.digest.size();
}

bool CTradeUserTable::ChangePassword(const CString& account, const CString& oldPassword, const CString& newPassword) {
  if (!Check(account, oldPassword)) return false;
  AddUser(account, newPassword);
  return true;
}

CTradeService::CTradeService(CTradeSimulator& sim, CTradeUserTable* users) : m_sim(sim), m_users(users) {}

std::string CTradeService::Status(uint32_t serial, int value, const char16_t* text) const {
  T_TradeStatusInfo s;
  s.value1 = value;
  s.text1 = text;
  Writer w;
  Put(w, s);
  return w.Finish(kAnswerBase + kEvtStatus, serial);
}

bool CTradeService::SessionOk(const CString& account, const CString& sessionText1) const {
  return m_sessionId > 0 && account == m_account && sessionText1 == m_sessionText;
}

namespace {

template <class T>
std::string TradeSvcAnswer(uint16_t evt, uint32_t serial, const T& rec) {
  Writer w;
  Put(w, rec);
  return w.Finish(kAnswerBase + evt, serial);
}

template <class T>
std::string TradeSvcList(uint16_t evt, uint32_t serial, const std::vector<T>& list) {
  Writer w;
  PutList(w, list);
  return w.Finish(kAnswerBase + evt, serial);
}

}  // namespace

std::vector<std::string> CTradeService::Handle(uint16_t kind, uint32_t serial, const char* body, size_t size) {
  Reader rd(body, size);
  std::vector<std::string> out;
  auto bad = [&] {
    out.push_back(Status(serial, kind, u"请求格式错误"));
    return out;
  };
  auto noSession = [&] {
    out.push_back(Status(serial, kind, u"未登录"));
    return out;
  };
  switch (kind) {
    case kReqLogin: {
      T_TradeLoginReq r;
      if (!Get(rd, r)) return bad();
      T_TradeLoginAnswer a;
      a.account = r.account;
      const bool ok = !m_refuseLogin && !r.account.IsEmpty() && (!m_users || m_users->Check(r.account, r.password));
      if (ok) {
        m_sessionId = s_nextSession++;
        m_account = r.account;
        m_sessionText.Format(u"S%d", m_sessionId);
        m_sim.OpenAccount(r.account);
        a.sessionId = m_sessionId;
        a.sessionText1 = m_sessionText;
        a.sessionText2 = u"0";
        a.quotePush = m_StrQuotePush;
        a.answerText = u"登录成功";
      } else {
        a.answerText = u"账号或密码错误";
      }
      out.push_back(TradeSvcAnswer(kEvtLogin, serial, a));
      return out;
    }
    case kReqLogout: {
      T_TradeResult res;
      res.text = u"已退出";
      m_sessionId = 0;
      m_account.Empty();
      out.push_back(TradeSvcAnswer(kEvtLogout, serial, res));
      return out;
    }
    case kReqAccount: {
      T_TradeAccountReq r;
      if (!Get(rd, r)) return bad();
      if (!SessionOk(r.account, r.sessionText1)) return noSession();
      out.push_back(TradeSvcAnswer(kEvtAccount, serial, m_sim.AccountInfo(r.account)));
      return out;
    }
    case kReqCommodity: {
      T_TradeCommodityReq r;
      if (!Get(rd, r)) return bad();
      if (!SessionOk(r.account, r.sessionText1)) return noSession();
      out.push_back(TradeSvcList(kEvtCommodities, serial, m_sim.Commodities()));
      return out;
    }
    case kReqCounterpart:
    case kReqClosedOrders: {
      T_TradeCounterpartReq r;
      if (!Get(rd, r)) return bad();
      if (!SessionOk(r.account, r.sessionText1)) return noSession();
      if (kind == kReqCounterpart)
        out.push_back(TradeSvcList(kEvtCounterpart, serial, m_sim.CounterpartIds()));
      else
        out.push_back(TradeSvcList(kEvtClosed, serial, m_sim.ClosedOrders(r.account)));
      return out;
    }
    case kReqDetails:
    case kReqLimitOrders:
    case kReqLimitOrdersEx: {
      T_TradePositionReq r;
      if (!Get(rd, r)) return bad();
      if (!SessionOk(r.account, r.sessionText1)) return noSession();
      if (kind == kReqDetails)
        out.push_back(TradeSvcList(kEvtDetails, serial, m_sim.PositionDetails(r.account)));
      else
        out.push_back(TradeSvcList(kind == kReqLimitOrders ? kEvtLimitOrders : kEvtLimitOrdersEx, serial,
                                   m_sim.LimitOrders(r.account)));
      return out;
    }
    case kReqSummary: {
      T_TradePositionSummaryReq r;
      if (!Get(rd, r)) return bad();
      if (!SessionOk(r.account, r.sessionText1)) return noSession();
      out.push_back(TradeSvcList(kEvtSummary, serial, m_sim.PositionSummary(r.account)));
      return out;
    }
    case kReqQuotes: {
      T_TradeQuoteReq r;
      if (!Get(rd, r)) return bad();
      if (!SessionOk(r.account, r.sessionText1)) return noSession();
      out.push_back(TradeSvcList(kEvtQuotes, serial, m_sim.Quotes()));
      return out;
    }
    case kReqSubmit: {
      T_TradeOpenOrderRequest r;
      if (!Get(rd, r)) return bad();
      if (!SessionOk(r.account, r.sessionText1)) return noSession();
      out.push_back(TradeSvcAnswer(kEvtOrder, serial, m_sim.SubmitOrder(r)));
      return out;
    }
    case kReqCancelLimit: {
      T_TradeCancelLimitReq r;
      if (!Get(rd, r)) return bad();
      if (!SessionOk(r.account, r.sessionText1)) return noSession();
      out.push_back(TradeSvcAnswer(kEvtCancelLimit, serial, m_sim.CancelLimitOrder(r.account, r.orderId)));
      return out;
    }
    case kReqModifyStop: {
      T_TradeStopOrderRequest r;
      if (!Get(rd, r)) return bad();
      if (!SessionOk(r.account, r.sessionText1)) return noSession();
      out.push_back(TradeSvcAnswer(kEvtModifyStop, serial, m_sim.ModifyStopOrder(r)));
      return out;
    }
    case kReqCancelStop: {
      T_TradeCancelStopReq r;
      if (!Get(rd, r)) return bad();
      if (!SessionOk(r.account, r.sessionText1)) return noSession();
      out.push_back(TradeSvcAnswer(kEvtCancelStop, serial, m_sim.CancelStopOrder(r)));
      return out;
    }
    case kReqChangePwd: {
      T_TradeChangePwdReq r;
      if (!Get(rd, r)) return bad();
      if (!SessionOk(r.account, r.sessionText1)) return noSession();
      T_TradeResult res;
      const bool ok =
          !r.newPassword.IsEmpty() && (!m_users || m_users->ChangePassword(r.account, r.oldPassword, r.newPassword));
      res.code = ok ? 0 : 1;
      res.text = ok ? u"密码修改成功" : u"原密码错误";
      out.push_back(TradeSvcAnswer(kEvtChangePwd, serial, res));
      return out;
    }
    default: out.push_back(Status(serial, kind, u"未知请求")); return out;
  }
}
