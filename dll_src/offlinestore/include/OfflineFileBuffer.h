// One offline file held in memory: its key, its path, its records and when it
// was last loaded or written (for eviction).
#pragma once

#include "AbsOfflineDataManager.h"

class COfflineKLineFileBuffer {
 public:
  COfflineKLineFileBuffer(long iMarketId, const CString& StrMerchCode, E_KLineTypeBase eBase, E_OffKLineType eRoot);
  bool IsKey(long iMarketId, const CString& StrMerchCode, E_KLineTypeBase eBase, E_OffKLineType eRoot) const;
  void Load();
  bool Save();

  CArray<CKLine> m_aKLines;
  E_OffKLineType m_eOffKLineType;
  E_KLineTypeBase m_eKLineTypeBase;
  long m_iMarketId;
  CString m_StrMerchCode;
  CString m_StrFilePath;  // empty: kept in memory only
  DWORD m_dwLastUse;
  bool m_bRefused = false;  // the file was too long to read: never saved over
};

class COfflineTickFileBuffer {
 public:
  COfflineTickFileBuffer(long iMarketId, const CString& StrMerchCode);
  bool IsKey(long iMarketId, const CString& StrMerchCode) const;
  void Load();
  bool Save();

  CArray<CTick> m_aTicks;
  long m_iMarketId;
  CString m_StrMerchCode;
  CString m_StrFilePath;
  DWORD m_dwLastUse;
  bool m_bRefused = false;  // the file was too long to read: never saved over
};

class COfflineRealtimePriceFileBuffer {
 public:
  COfflineRealtimePriceFileBuffer(long iMarketId, const CString& StrMerchCode);
  bool IsKey(long iMarketId, const CString& StrMerchCode) const;
  void Load();
  bool Save();

  long m_iMarketId;
  CString m_StrMerchCode;
  CRealtimePrice m_RealtimePrice;
  CString m_StrFilePath;
  DWORD m_dwLastUse;
};
