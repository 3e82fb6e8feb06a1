// The data centre's hold on the offline store. Kept apart because the store's
// header declares its own public-file kinds beside the message objects'.
#pragma once

#include <memory>

#include "afxbase.h"

class CRealtimePrice;
class COfflineDataManager;

class COfflineLink {
 public:
  COfflineLink();
  ~COfflineLink();
  COfflineLink(const COfflineLink&) = delete;
  COfflineLink& operator=(const COfflineLink&) = delete;

  // The store's Construct() answered 1.
  bool IsReady() const { return m_bReady; }
  void WritePrice(const CRealtimePrice& Price);
  // False when the store holds no price of the merch.
  bool ReadPrice(long lMarketId, const CString& StrCode, CRealtimePrice& Price);

 private:
  std::unique_ptr<COfflineDataManager> m_pStore;
  bool m_bReady = false;
};
