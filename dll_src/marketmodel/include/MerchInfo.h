// Static description of one merch.
#pragma once

#include "WinDef.h"
#include "AfxString.h"

// Bits of CMerchInfo::m_uiMerchFlags that the Hong Kong views read.
enum E_MerchFlag : DWORD {
  EMFBrokerQueue = 256,  // level-2 broker queues
  EMFVcm = 512,          // takes part in the volatility control mechanism
  EMFCas = 1024,         // takes part in the closing auction
};

class CMerchInfo {
 public:
  CMerchInfo() = default;
  CMerchInfo(const CMerchInfo& other) = default;
  CMerchInfo& operator=(const CMerchInfo& other) = default;

  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CString m_StrTradeCode;
  CString m_StrMerchNameEn;
  CString m_StrMerchDispNameEn;
  CString m_StrMerchName;
  CString m_StrMerchDispName;
  CString m_StrMerchNameTc;
  CString m_StrMerchDispNameTc;
  int32_t m_iSaveDec = 0;
  DWORD m_uiMerchFlags = 0;
  float m_fMerchValue = 0.f;  // 1/10000 units
  int32_t m_iMerchParam1 = 0;
  int32_t m_iMerchParam2 = 0;
  CString m_StrMerchText1;
  CString m_StrMerchText2;
  CString m_StrMerchText3;
  CString m_StrMerchText4;
  int32_t m_iMerchParam3 = 0;
  float m_fMerchParam4 = 0.f;
  CString m_StrMerchText5;
  int32_t m_iMerchParam5 = 0;
  int32_t m_iTradeTimeId = 0;    // own timetable id; 0 or less: the market's sessions
  int32_t m_iTradeTimeMode = 0;  // 1: night-session date shifts
  int32_t m_iMerchParam6 = 0;
  int32_t m_iMerchParam7 = 0;
  int32_t m_iMerchIndex = 0;
};
