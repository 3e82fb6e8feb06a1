#include "RealtimeLevel2.h"

#include <map>
#include <vector>

CLevel2Node& CLevel2Node::operator=(const CLevel2Node& other) {
  if (this != &other) {
    m_fPrice = other.m_fPrice;
    m_iCount = other.m_iCount;
    m_fVolume = other.m_fVolume;
    m_aDetails.Copy(other.m_aDetails);
  }
  return *this;
}

CRealtimeLevel2& CRealtimeLevel2::operator=(const CRealtimeLevel2& other) {
  if (this != &other) {
    m_iMarketId = other.m_iMarketId;
    m_StrMerchCode = other.m_StrMerchCode;
    m_aBuyBrokers.Copy(other.m_aBuyBrokers);
    m_aSellBrokers.Copy(other.m_aSellBrokers);
  }
  return *this;
}

void CRealtimeLevel2::InitClear() {
  m_TimeCurrent = CMsTime();
  m_iMarketId = -1;
  m_StrMerchCode.Empty();
  m_iQueueParam = 3;
  m_aBuyBrokers.RemoveAll();
  m_aSellBrokers.RemoveAll();
}

void CRealtimeLevel2::UpdateValue(const CRealtimeLevel2& update, E_UpdataFlag which) {
  m_iMarketId = update.m_iMarketId;
  m_StrMerchCode = update.m_StrMerchCode;
  m_TimeCurrent = update.m_TimeCurrent;
  m_iQueueParam = update.m_iQueueParam;
  if (which == EUFAll || which == EUFBuy) {
    if (update.m_aBuyBrokers.IsEmpty())
      m_aBuyBrokers.RemoveAll();  // sent empty: the side has no queue now
    else
      CombineList(1, update.m_aBuyBrokers);
  }
  if (which == EUFAll || which == EUFSell) {
    if (update.m_aSellBrokers.IsEmpty())
      m_aSellBrokers.RemoveAll();
    else
      CombineList(0, update.m_aSellBrokers);
  }
}

namespace {

typedef std::map<int32_t, std::vector<T_BrokerNode>> LevelGroups;

LevelGroups SplitByLevel(const CArray<T_BrokerNode>& list) {
  LevelGroups groups;
  std::vector<T_BrokerNode> collected;
  int32_t lastLevel = 0;
  const INT_PTR n = list.GetSize();
  for (INT_PTR i = 0; i < n; ++i) {
    const T_BrokerNode& node = list[i];
    if (node.m_iKind == T_BrokerNode::KLevelMark) {
      groups[node.m_iValue] = collected;
      collected.clear();
      lastLevel = node.m_iValue;
    } else {
      collected.push_back(node);
    }
  }
  if (!collected.empty()) groups[lastLevel + 1] = collected;
  return groups;
}

}  // namespace

void CRealtimeLevel2::CombineList(unsigned long buySide, const CArray<T_BrokerNode>& update) {
  CArray<T_BrokerNode>& stored = buySide ? m_aBuyBrokers : m_aSellBrokers;
  LevelGroups merged = SplitByLevel(stored);
  for (auto& [level, entries] : SplitByLevel(update)) merged[level] = entries;

  stored.RemoveAll();
  for (const auto& [level, entries] : merged) {
    for (const T_BrokerNode& node : entries) stored.Add(node);
    T_BrokerNode mark;
    mark.m_iValue = level;
    mark.m_iKind = T_BrokerNode::KLevelMark;
    stored.Add(mark);
  }
}
