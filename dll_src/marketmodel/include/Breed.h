// A breed (a family of markets) with its markets and brokers.
#pragma once

#include "WinDef.h"
#include "AfxString.h"
#include "Containers.h"
#include "Market.h"

#include <map>

class CBreed;
class CMmiBroker;

class CBroker {
 public:
  explicit CBroker(CBreed& breed);
  CBroker(const CBroker& other) = default;
  // Takes the three texts of a broker record.
  CBroker& operator=(const CMmiBroker& broker);

  CString m_StrBrokerCode;
  CString m_StrBrokerCnName;
  CString m_StrBrokerEnName;
  int32_t m_iBrokerState;
  CBreed* m_pBreed;
};

class CBreed {
 public:
  CBreed();
  virtual ~CBreed();
  CBreed(const CBreed&) = delete;
  CBreed& operator=(const CBreed&) = delete;

  // Inserts in ascending show id (equal ids in order of addition).
  unsigned long AddMarket(CMarket* market);
  unsigned long AddBroker(CMmiBroker& broker);
  unsigned long FindMarket(int id, long& index, CMarket*& market) const;
  unsigned long FindMerch(const CString& code, CMerch*& merch) const;
  unsigned long FindBroker(const CString& code, long& index, CBroker*& broker) const;

  int32_t m_iBreedId;
  int32_t m_iShowId;
  CString m_StrBreedCnName;
  CString m_StrBreedEnName;
  CArray<CMarket*> m_MarketListPtr;
  std::map<int32_t, long> m_mapMarketIndex;
  CArray<CBroker*> m_BrokerListPtr;
  std::map<CString, long, CStringLess> m_mapBrokerIndex;
};
