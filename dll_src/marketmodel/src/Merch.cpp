/*
 * Manages what belongs to one instrument: its finance data, realtime data, bar series and time
 * sales. The finance objects exist from construction to destruction, while the realtime and
 * history groups can be dropped separately and are released by the destructor as well. The market
 * is referenced but not owned, and the name methods read through that pointer, so it must still be
 * alive when they are called.
 */
#include "Merch.h"

#include "FinanceData.h"
#include "Market.h"
#include "MerchF10.h"
#include "MerchKLineNode.h"
#include "MerchTimeSales.h"
#include "RealtimeLevel2.h"
#include "RealtimePrice.h"
#include "Tick.h"

namespace {
const int64_t KReRequestSeconds = 7200000;
}

CMerch::CMerch(CMarket& market)
    : m_pMerchAttachData(nullptr),
      m_pMerchF10(nullptr),
      m_pRealtimePrice(nullptr),
      m_pRealtimeTick(nullptr),
      m_pRealtimeLevel2(nullptr),
      m_pMerchTimeSales(nullptr),
      m_uiMerchState(0),
      m_uiMerchState2(0),
      m_pFinanceData(new CFinanceData()),
      m_pFinanceDataNew(nullptr),
      m_pMarket(&market),
      m_uiMerchExtra1(0),
      m_uiMerchExtra2(0) {
  try {
    m_pFinanceDataNew = new CFinanceDataNew();
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the block allocated
    // in the initializer list has to be released here.
    delete m_pFinanceData;
    throw;
  }
}

CMerch::~CMerch() {
  delete m_pMerchAttachData;
  m_pMerchAttachData = nullptr;
  delete m_pMerchF10;
  m_pMerchF10 = nullptr;
  delete m_pFinanceData;
  m_pFinanceData = nullptr;
  delete m_pFinanceDataNew;
  m_pFinanceDataNew = nullptr;
  FreeAllRealtimeData();
  FreeAllHistoryData();
}

// Each pointer is set to null after its delete, so calling this again, or destroying the object
// afterwards, is harmless.
void CMerch::FreeAllRealtimeData() {
  delete m_pRealtimePrice;
  m_pRealtimePrice = nullptr;
  delete m_pRealtimeTick;
  m_pRealtimeTick = nullptr;
  delete m_pRealtimeLevel2;
  m_pRealtimeLevel2 = nullptr;
}

void CMerch::FreeAllHistoryData() {
  for (INT_PTR i = 0; i < m_aKLinesForMerch.GetSize(); ++i) delete m_aKLinesForMerch[i];
  m_aKLinesForMerch.RemoveAll();
  delete m_pMerchTimeSales;
  m_pMerchTimeSales = nullptr;
}

unsigned long CMerch::DoesHaveHistoryData() const {
  return (m_aKLinesForMerch.GetSize() > 0 || m_pMerchTimeSales != nullptr) ? 1 : 0;
}

// Reads the time of the last request without updating it, so the answer stays 1 until that time is
// moved forward. An interval exactly as long as the limit counts as due.
unsigned long CMerch::DoesNeedReqWeightData(const CGmtTime& now) const {
  return (now.GetTime() - m_TimeLastReqWeight.GetTime()) >= KReRequestSeconds ? 1 : 0;
}

unsigned long CMerch::DoesNeedReqFinanceData(const CGmtTime& now) const {
  return (now.GetTime() - m_TimeLastReqFinance.GetTime()) >= KReRequestSeconds ? 1 : 0;
}

CString CMerch::GetMerchVarName() const {
  CString name;
  name.Format(_T("%s_%s"), (LPCTSTR)m_pMarket->m_MarketInfo.m_StrCnName, (LPCTSTR)m_StrMerchName);
  return name;
}

CString CMerch::GetMerchCodeVarName() const {
  CString name;
  name.Format(_T("%s_%s"), (LPCTSTR)m_pMarket->m_MarketInfo.m_StrCnName, (LPCTSTR)m_StrMerchCode);
  return name;
}

// When nothing matches, index and node keep whatever the caller had in them, so the result must be
// tested first. The node stays owned by this object and is gone after FreeAllHistoryData.
unsigned long CMerch::FindMerchKLineNode(E_KLineTypeBase type, long& index, CMerchKLineNode*& node) const {
  for (INT_PTR i = 0; i < m_aKLinesForMerch.GetSize(); ++i) {
    CMerchKLineNode* p = m_aKLinesForMerch[i];
    if (p != nullptr && p->m_eKLineTypeBase == type) {
      index = (long)i;
      node = p;
      return 1;
    }
  }
  return 0;
}
