// The market tree: breeds, their markets and brokers, and the merchs.
#pragma once

#include "WinDef.h"
#include "AfxString.h"
#include "Containers.h"
#include "Breed.h"

#include <map>

class CMerchManager {
 public:
  CMerchManager();
  virtual ~CMerchManager();
  CMerchManager(const CMerchManager&) = delete;
  CMerchManager& operator=(const CMerchManager&) = delete;

  void Clear();
  void AddBreed(CBreed* breed);
  void SetInitializedAll() { m_uiInitializedAll = 1; }
  unsigned long IsInitializedAll() const { return m_uiInitializedAll; }

  unsigned long FindBreed(long id, long& index, CBreed*& breed) const;
  unsigned long FindBreed(const CString& name, CBreed*& breed) const;
  unsigned long FindMarket(long id, CMarket*& market) const;
  unsigned long FindMarket(CString name, CMarket*& market) const;
  unsigned long FindMerch(const CString& code, long marketId, CMerch*& merch) const;
  unsigned long FindMerch(const CString& code, CMerch*& merch) const;
  unsigned long FindTradeMerch(const CString& code, long marketId, CMerch*& merch) const;
  unsigned long FindTradeMerch(const CString& code, CMerch*& merch) const;
  unsigned long FindNextMerch(CMerch* merch, CMerch*& next) const;
  unsigned long FindPrevMerch(CMerch* merch, CMerch*& prev) const;
  unsigned long FindBroker(const CString& code, long breedId, CBroker*& broker) const;

  CArray<CBreed*> m_BreedListPtr;
  std::map<int32_t, long> m_mapBreedIndex;
  DWORD m_uiInitializedAll;
};
