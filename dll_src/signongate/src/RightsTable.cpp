#include "RightsTable.h"

#include "AnswerValues.h"

namespace auth {

namespace {
std::u16string Upper(const std::u16string& s) {
  std::u16string u = s;
  for (auto& c : u)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return u;
}

T_SubscribeRight Entry(int32_t subscribe, const std::u16string& code, const std::u16string& name,
                       const std::u16string& endDate) {
  T_SubscribeRight r;
  r.subscribe = subscribe;
  r.code = code;
  r.name = name;
  r.endDate = endDate;
  return r;
}
}  // namespace

CRightsTable& CRightsTable::Instance() {
  static CRightsTable table;  // built once, also when first asked from two threads
  return table;
}

CRightsTable::CRightsTable() { ClearSubscriptions(); }

CRightsTable::~CRightsTable() = default;

int32_t CRightsTable::ToRightState(int32_t subscribe) {
  if (subscribe == 0) return 1;
  if (subscribe == 2) return 2;
  return 3;
}

bool CRightsTable::IsStateAllowed(int32_t state) { return state != 1 && state != 2; }

bool CRightsTable::IsCodeRightAllowed(const std::u16string& code) { return IsStateAllowed(GetCodeRightState(code)); }

bool CRightsTable::IsMarketRightAllowed(int32_t code) { return IsStateAllowed(GetMarketRightState(code)); }

bool CRightsTable::IsOtherMarketRightAllowed(int32_t code) { return IsStateAllowed(GetOtherMarketRightState(code)); }

int32_t CRightsTable::GetCodeRightState(const std::u16string& code) {
  std::lock_guard<std::mutex> g(m_lock);
  auto z = m_zx.map.find(code);
  if (z != m_zx.map.end()) return ToRightState(z->second);
  auto f = m_fun.map.find(code);
  if (f != m_fun.map.end()) return ToRightState(f->second);
  return 3;
}

int32_t CRightsTable::GetMarketRightState(int32_t code) {
  std::lock_guard<std::mutex> g(m_lock);
  auto it = m_market.map.find(code);
  return it == m_market.map.end() ? 3 : ToRightState(it->second);
}

int32_t CRightsTable::GetOtherMarketRightState(int32_t code) {
  std::lock_guard<std::mutex> g(m_lock);
  auto it = m_otherMarket.map.find(code);
  return it == m_otherMarket.map.end() ? 3 : ToRightState(it->second);
}

int32_t CRightsTable::GetCodeRightStateOfKind(int32_t kind, const std::u16string& code) {
  std::lock_guard<std::mutex> g(m_lock);
  const std::map<std::u16string, int32_t>* map = kind == KIND_FUN ? &m_fun.map : kind == KIND_ZX ? &m_zx.map : nullptr;
  if (!map) return 3;
  auto it = map->find(code);
  return it == map->end() ? 3 : ToRightState(it->second);
}

void CRightsTable::List(const std::vector<T_SubscribeRight>& src, std::vector<T_RightItem>& out) {
  out.clear();
  for (const auto& r : src) {
    T_RightItem item;
    item.name = r.name;
    item.allowed = IsStateAllowed(ToRightState(r.subscribe));
    out.push_back(std::move(item));
  }
}

void CRightsTable::GetFunRightList(std::vector<T_RightItem>& out) {
  std::lock_guard<std::mutex> g(m_lock);
  List(m_fun.list, out);
}

void CRightsTable::GetZxRightList(std::vector<T_RightItem>& out) {
  std::lock_guard<std::mutex> g(m_lock);
  List(m_zx.list, out);
}

void CRightsTable::GetMarketRightList(std::vector<T_RightItem>& out) {
  std::lock_guard<std::mutex> g(m_lock);
  List(m_market.list, out);
}

void CRightsTable::GetOtherMarketRightList(std::vector<T_RightItem>& out) {
  std::lock_guard<std::mutex> g(m_lock);
  List(m_otherMarket.list, out);
}

void CRightsTable::ClearSubscriptions() {
  std::lock_guard<std::mutex> g(m_lock);
  m_market = {};
  m_otherMarket = {};
  m_fun = {};
  m_zx = {};
}

void CRightsTable::AddMarketRight(const int32_t& subscribe, const std::u16string& code, const std::u16string& name,
                                  const std::u16string& endDate) {
  std::lock_guard<std::mutex> g(m_lock);
  m_market.list.push_back(Entry(subscribe, code, name, endDate));
  m_market.map[AtoiRule(code)] = subscribe;
}

void CRightsTable::AddOtherMarketRight(const int32_t& subscribe, const std::u16string& code,
                                       const std::u16string& name, const std::u16string& endDate) {
  std::lock_guard<std::mutex> g(m_lock);
  m_otherMarket.list.push_back(Entry(subscribe, code, name, endDate));
  m_otherMarket.map[AtoiRule(code)] = subscribe;
}

void CRightsTable::AddFunRight(const int32_t& subscribe, const std::u16string& code, const std::u16string& name,
                               const std::u16string& endDate) {
  std::lock_guard<std::mutex> g(m_lock);
  std::u16string up = Upper(code);
  m_fun.list.push_back(Entry(subscribe, up, name, endDate));
  m_fun.map[up] = subscribe;
}

void CRightsTable::AddZxRight(const int32_t& subscribe, const std::u16string& code, const std::u16string& name,
                              const std::u16string& endDate) {
  std::lock_guard<std::mutex> g(m_lock);
  std::u16string up = Upper(code);
  m_zx.list.push_back(Entry(subscribe, up, name, endDate));
  m_zx.map[up] = subscribe;
}

void CRightsTable::ReplaceSubscriptions(const T_SubscriptionSet& set) {
  Kind<int32_t> market, other;
  Kind<std::u16string> fun, zx;
  for (const auto& e : set.market) {
    market.list.push_back(Entry(e.subscribe, e.code, e.name, e.endDate));
    market.map[AtoiRule(e.code)] = e.subscribe;
  }
  for (const auto& e : set.otherMarket) {
    other.list.push_back(Entry(e.subscribe, e.code, e.name, e.endDate));
    other.map[AtoiRule(e.code)] = e.subscribe;
  }
  for (const auto& e : set.fun) {
    std::u16string up = Upper(e.code);
    fun.list.push_back(Entry(e.subscribe, up, e.name, e.endDate));
    fun.map[up] = e.subscribe;
  }
  for (const auto& e : set.zx) {
    std::u16string up = Upper(e.code);
    zx.list.push_back(Entry(e.subscribe, up, e.name, e.endDate));
    zx.map[up] = e.subscribe;
  }
  std::lock_guard<std::mutex> g(m_lock);
  m_market = std::move(market);
  m_otherMarket = std::move(other);
  m_fun = std::move(fun);
  m_zx = std::move(zx);
}

}  // namespace auth
