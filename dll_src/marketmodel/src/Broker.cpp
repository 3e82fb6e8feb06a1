// Brokers of a breed, added from the broker records of the quote feed.
#include "Breed.h"

#include "MmiRespMarket.h"

CBroker::CBroker(CBreed& breed) : m_iBrokerState(0), m_pBreed(&breed) {}

CBroker& CBroker::operator=(const CMmiBroker& broker) {
  m_StrBrokerCode = broker.m_StrBrokerCode;
  m_StrBrokerCnName = broker.m_StrBrokerCnName;
  m_StrBrokerEnName = broker.m_StrBrokerEnName;
  return *this;
}

unsigned long CBreed::AddBroker(CMmiBroker& record) {
  CBroker* broker = new CBroker(*this);
  *broker = record;
  broker->m_iBrokerState = 0;
  long index;
  try {
    // The list owns the broker once Add succeeds; until then a throw must free it here.
    index = (long)m_BrokerListPtr.Add(broker);
  } catch (...) {
    delete broker;
    throw;
  }
  // A code added twice leaves both brokers in the list, while the map leads to the later one.
  m_mapBrokerIndex[broker->m_StrBrokerCode] = index;
  return 1;
}

