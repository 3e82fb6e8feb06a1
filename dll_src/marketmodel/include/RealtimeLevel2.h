// Level-2 broker queues of one merch.
#pragma once

#include "WinDef.h"
#include "AfxString.h"
#include "Containers.h"
#include "GmtTime.h"

// any other value updates neither side
enum E_UpdataFlag : int { EUFAll = 0, EUFBuy = 1, EUFSell = 2 };

// One entry of a broker list: a broker (kind 0, value = broker number) or the
// mark that ends a price level (kind 1, value = level number).
struct T_BrokerNode {
  enum { KBroker = 0, KLevelMark = 1 };
  int32_t m_iValue = 0;
  int32_t m_iKind = 0;

  bool operator==(const T_BrokerNode& o) const { return m_iValue == o.m_iValue && m_iKind == o.m_iKind; }
};

class CLevel2Detail {
 public:
  int32_t m_iDetailId = 0;
  CString m_StrDetail1;
  CString m_StrDetail2;
  int32_t m_iDetailValue = 0;
  CString m_StrDetail3;
  float m_fDetailValue1 = 0.f;
  float m_fDetailValue2 = 0.f;
};

class CLevel2Node {
 public:
  CLevel2Node() = default;
  CLevel2Node(const CLevel2Node& other) { *this = other; }
  CLevel2Node& operator=(const CLevel2Node& other);

  float m_fPrice = 0.f;
  int32_t m_iCount = 0;
  float m_fVolume = 0.f;
  CArray<CLevel2Detail> m_aDetails;
};

class CRealtimeLevel2 {
 public:
  CRealtimeLevel2() = default;
  CRealtimeLevel2(const CRealtimeLevel2& other) { *this = other; }
  // Copies the market id, the code and the two broker lists only.
  CRealtimeLevel2& operator=(const CRealtimeLevel2& other);

  void InitClear();
  // Takes the update's sides named by `which` (a push passes its side state):
  // a side it holds levels for has those levels replaced, a side it sends
  // empty is emptied; the other side keeps its book.
  void UpdateValue(const CRealtimeLevel2& update, E_UpdataFlag which);
  // Replaces the levels present in the update; other levels stay.
  void CombineList(unsigned long buySide, const CArray<T_BrokerNode>& update);

  CMsTime m_TimeCurrent;
  int32_t m_iMarketId = -1;
  CString m_StrMerchCode;
  int32_t m_iQueueParam = 0;
  // The sides a message carries (E_UpdataFlag values): 0 both, 1 bid only, 2 ask only.
  int32_t m_iSideState = EUFAll;
  CArray<T_BrokerNode> m_aBuyBrokers;
  CArray<T_BrokerNode> m_aSellBrokers;
  CArray<CLevel2Detail> m_aBuyDetails;
  CArray<CLevel2Detail> m_aSellDetails;
};
