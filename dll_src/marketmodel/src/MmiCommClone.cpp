// Cloning and sameness of pending quote requests, chosen by type code.
#include "MmiBuffer.h"
#include "MmiCommBasePlugIn.h"
#include "MmiReqExtend.h"
#include "MmiReqPush.h"
#include "MmiReqQuote.h"
#include "MmiSummaryText.h"

namespace {

// The type code chooses the class; an object whose class does not match its
// code is never read as that class.
template <class T>
CMmiCommBase* CloneAs(const CMmiCommBase* pSrc) {
  const T* src = dynamic_cast<const T*>(pSrc);
  if (src == nullptr) return nullptr;
  T* p = new T();
  *p = *src;
  return p;
}

template <class T, class F>
bool Both(const CMmiCommBase* p1, const CMmiCommBase* p2, F rule) {
  const T* a = dynamic_cast<const T*>(p1);
  const T* b = dynamic_cast<const T*>(p2);
  return a != nullptr && b != nullptr && rule(*a, *b);
}

bool SameCodeNoCase(const CString& a, const CString& b) { return a.CompareNoCase(b.GetString()) == 0; }

// Market id and code without regard to case.
template <class T>
bool SameMerch(const T& a, const T& b) {
  return a.m_iMarketId == b.m_iMarketId && SameCodeNoCase(a.m_StrMerchCode, b.m_StrMerchCode);
}

// Market id and exact code.
template <class T>
bool SameMerchExact(const T& a, const T& b) {
  return a.m_iMarketId == b.m_iMarketId && a.m_StrMerchCode == b.m_StrMerchCode;
}

// First merch and further merchs position by position, codes without case.
template <class T>
bool SameMerchList(const T& a, const T& b) {
  if (!SameMerch(a, b) || a.m_aAttachMerchs.GetSize() != b.m_aAttachMerchs.GetSize()) return false;
  for (INT_PTR i = 0; i < a.m_aAttachMerchs.GetSize(); ++i)
    if (!SameMerch(a.m_aAttachMerchs[i], b.m_aAttachMerchs[i])) return false;
  return true;
}

template <class TArray>
bool SameValues(const TArray& a, const TArray& b) {
  if (a.GetSize() != b.GetSize()) return false;
  for (INT_PTR i = 0; i < a.GetSize(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

template <class T>
bool SameReportKey(const T& a, const T& b) {
  return a.m_iMarketId == b.m_iMarketId && a.m_eSortField == b.m_eSortField && a.m_bDescending == b.m_bDescending;
}

// Same kind and length and the same bytes: a request that claims bytes but
// holds none equals only another that holds none.
template <class T>
bool SameBuffer(const T& a, const T& b) {
  if (a.m_uiDataType != b.m_uiDataType || a.m_iLength != b.m_iLength) return false;
  return mmi::SameBytes(a.m_pData, b.m_pData, a.m_iLength > 0 ? static_cast<size_t>(a.m_iLength) : 0);
}

}  // namespace

CMmiCommBase* NewCopyCommReqObject(const CMmiCommBase* pSrc) {
  if (pSrc == nullptr || pSrc->m_eCommType >= kMmiFirstUnclonedCode) return nullptr;
  switch (pSrc->m_eCommType) {
    case ECTReqPlugIn: {
      const CMmiCommBasePlugIn* plugIn = dynamic_cast<const CMmiCommBasePlugIn*>(pSrc);
      if (plugIn == nullptr || plugIn->m_eCommTypePlugIn >= kMmiFirstUnclonedCode) return nullptr;
      return NewCopyCommPlugInReqObject(plugIn);
    }
    case ECTReqAuth:
      return CloneAs<CMmiReqAuth>(pSrc);
    case ECTReqMarketInfo:
      return CloneAs<CMmiReqMarketInfo>(pSrc);
    case ECTReqBroker:
      return CloneAs<CMmiReqBroker>(pSrc);
    case ECTReqMerchInfo:
      return CloneAs<CMmiReqMerchInfo>(pSrc);
    case ECTReqPublicFile:
      return CloneAs<CMmiReqPublicFile>(pSrc);
    case ECTReqLogicBlockFile:
      return CloneAs<CMmiReqLogicBlockFile>(pSrc);
    case ECTReqMerchExtendData:
      return CloneAs<CMmiReqMerchExtendData>(pSrc);
    case ECTReqMerchF10:
      return CloneAs<CMmiReqMerchF10>(pSrc);
    case ECTReqRealtimePrice:
      return CloneAs<CMmiReqRealtimePrice>(pSrc);
    case ECTReqRealtimeTick:
      return CloneAs<CMmiReqRealtimeTick>(pSrc);
    case ECTReqRealtimeLevel2:
      return CloneAs<CMmiReqRealtimeLevel2>(pSrc);
    case ECTReqMerchKLine:
      return CloneAs<CMmiReqMerchKLine>(pSrc);
    case ECTReqMerchTimeSales:
      return CloneAs<CMmiReqMerchTimeSales>(pSrc);
    case ECTReqReport:
      return CloneAs<CMmiReqReport>(pSrc);
    case ECTReqBlockReport:
      return CloneAs<CMmiReqBlockReport>(pSrc);
    case ECTReqMarketSnapshot:
      return CloneAs<CMmiReqMarketSnapshot>(pSrc);
    case ECTRegisterPushTick:
      return CloneAs<CMmiRegisterPushTick>(pSrc);
    case ECTRegisterPushPrice:
      return CloneAs<CMmiRegisterPushPrice>(pSrc);
    case ECTRegisterPushLevel2:
      return CloneAs<CMmiRegisterPushLevel2>(pSrc);
    case ECTCancelAttendMerch:
      return CloneAs<CMmiCancelAttendMerch>(pSrc);
    case ECTReqHeart:
      return CloneAs<CMmiHeartPing>(pSrc);
    case ECTReqUploadData:
      return CloneAs<CMmiReqUploadData>(pSrc);
    case ECTReqNetTest:
      return CloneAs<CMmiReqNetTest>(pSrc);
    case ECTReqOnLineCount:
      return CloneAs<CMmiReqOnLineCount>(pSrc);
    case ECTReqOddLot:
      return CloneAs<CMmiReqOddLot>(pSrc);
    case ECTReqLinkMerch:
      return CloneAs<CMmiReqLinkMerch>(pSrc);
    case ECTReqFreeText:
      return CloneAs<CMmiReqFreeText>(pSrc);
    case ECTReqMerchSummary:
      return CloneAs<CMmiReqMerchSummary>(pSrc);
    case ECTReqSpreatTable:
      return CloneAs<CMmiReqSpreatTable>(pSrc);
    case ECTReqAHsym:
      return CloneAs<CMmiReqAHsym>(pSrc);
    case ECTReqTradeTime:
      return CloneAs<CMmiReqTradeTime>(pSrc);
    case ECTReqBrokerInOut:
      return CloneAs<CMmiReqBrokerInOut>(pSrc);
    case ECTReqBrokerBuySell:
      return CloneAs<CMmiReqBrokerBuySell>(pSrc);
    case ECTReqUploadOrgExData:
      return CloneAs<CMmiReqUploadOrgExData>(pSrc);
    case ECTReqUserData:
      return CloneAs<CMmiReqUserData>(pSrc);
    case ECTReqOrgExData:
      return CloneAs<CMmiReqOrgExData>(pSrc);
    case ECTReqLinkMainMerch:
      return CloneAs<CMmiReqLinkMainMerch>(pSrc);
    case ECTReqGeneralNormal:
      return CloneAs<CMmiReqGeneralNormal>(pSrc);
    case ECTReqGeneralFinance:
      return CloneAs<CMmiReqGeneralFinance>(pSrc);
    case ECTReqMerchTrendIndex:
      return CloneAs<CMmiReqMerchTrendIndex>(pSrc);
    case ECTReqMerchAution:
      return CloneAs<CMmiReqMerchAution>(pSrc);
    case ECTReqAddPushGeneralNormal:
      return CloneAs<CMmiReqAddPushGeneralNormal>(pSrc);
    case ECTReqUpdatePushGeneralNormal:
      return CloneAs<CMmiReqUpdatePushGeneralNormal>(pSrc);
    case ECTReqDelPushGeneralNormal:
      return CloneAs<CMmiReqDelPushGeneralNormal>(pSrc);
    case ECTReqAddPushMerchTrendIndex:
      return CloneAs<CMmiReqAddPushMerchTrendIndex>(pSrc);
    case ECTReqUpdatePushMerchTrendIndex:
      return CloneAs<CMmiReqUpdatePushMerchTrendIndex>(pSrc);
    case ECTReqDelPushMerchTrendIndex:
      return CloneAs<CMmiReqDelPushMerchTrendIndex>(pSrc);
    case ECTReqFundHold:
      return CloneAs<CMmiReqFundHold>(pSrc);
    case ECTReqMinuteBS:
      return CloneAs<CMmiReqMinuteBS>(pSrc);
    case ECTReqAddPushMinuteBS:
      return CloneAs<CMmiReqAddPushMinuteBS>(pSrc);
    case ECTReqUpdatePushMinuteBS:
      return CloneAs<CMmiReqUpdatePushMinuteBS>(pSrc);
    case ECTReqDelPushMinuteBS:
      return CloneAs<CMmiReqDelPushMinuteBS>(pSrc);
    case ECTReqMonitor:
      return CloneAs<CMmiReqMonitor>(pSrc);
    default:  // responses, answers, pushes, notices, codes without a class
      return nullptr;
  }
}

UINT IsSameReqObject(const CMmiCommBase* p1, const CMmiCommBase* p2) {
  if (p1 == nullptr || p2 == nullptr || p1->m_eCommType != p2->m_eCommType) return 0;
  bool same = false;
  switch (p1->m_eCommType) {
    case ECTReqPlugIn: {
      const CMmiCommBasePlugIn* a = dynamic_cast<const CMmiCommBasePlugIn*>(p1);
      const CMmiCommBasePlugIn* b = dynamic_cast<const CMmiCommBasePlugIn*>(p2);
      return (a != nullptr && b != nullptr) ? IsSamePlugInReqObject(a, b) : 0;
    }
    case ECTReqAuth:
      same = Both<CMmiReqAuth>(p1, p2, [](const CMmiReqAuth& a, const CMmiReqAuth& b) {
        return a.m_StrUserName == b.m_StrUserName && a.m_StrUserPwd == b.m_StrUserPwd &&
               a.m_uiAuthSvrId == b.m_uiAuthSvrId && a.m_uiSession == b.m_uiSession &&
               a.m_uiSubProductId == b.m_uiSubProductId;
      });
      break;
    case ECTReqMarketInfo:
      same = Both<CMmiReqMarketInfo>(p1, p2, [](const CMmiReqMarketInfo& a, const CMmiReqMarketInfo& b) {
        return a.m_iMarketId == b.m_iMarketId;
      });
      break;
    case ECTReqBroker:
      same = Both<CMmiReqBroker>(p1, p2, [](const CMmiReqBroker& a, const CMmiReqBroker& b) {
        return a.m_iBreedId == b.m_iBreedId && a.m_iMarketId == b.m_iMarketId && a.m_uiArg3 == b.m_uiArg3;
      });
      break;
    case ECTReqMerchInfo:
      same = Both<CMmiReqMerchInfo>(p1, p2, [](const CMmiReqMerchInfo& a, const CMmiReqMerchInfo& b) {
        return a.m_iMarketId == b.m_iMarketId;
      });
      break;
    case ECTReqPublicFile:
      same = Both<CMmiReqPublicFile>(p1, p2, SameMerch<CMmiReqPublicFile>);
      break;
    case ECTReqLogicBlockFile:
      same = Both<CMmiReqLogicBlockFile>(p1, p2, [](const CMmiReqLogicBlockFile& a, const CMmiReqLogicBlockFile& b) {
        return a.m_iFileParam == b.m_iFileParam;
      });
      break;
    case ECTReqMerchExtendData:
      same = Both<CMmiReqMerchExtendData>(p1, p2, SameMerch<CMmiReqMerchExtendData>);
      break;
    case ECTReqMerchF10:
      same = Both<CMmiReqMerchF10>(p1, p2, SameMerch<CMmiReqMerchF10>);
      break;
    case ECTReqRealtimeLevel2:
      same = Both<CMmiReqRealtimeLevel2>(p1, p2, SameMerch<CMmiReqRealtimeLevel2>);
      break;
    case ECTReqMerchTimeSales:
      same = Both<CMmiReqMerchTimeSales>(p1, p2, SameMerch<CMmiReqMerchTimeSales>);
      break;
    case ECTReqRealtimePrice:
      same = Both<CMmiReqRealtimePrice>(p1, p2, SameMerchList<CMmiReqRealtimePrice>);
      break;
    case ECTReqRealtimeTick:
      same = Both<CMmiReqRealtimeTick>(p1, p2, SameMerchList<CMmiReqRealtimeTick>);
      break;
    case ECTReqMerchKLine:
      same = Both<CMmiReqMerchKLine>(p1, p2, [](const CMmiReqMerchKLine& a, const CMmiReqMerchKLine& b) {
        return SameMerch(a, b) && mmi::StoredValue(a.m_eKLineType) == mmi::StoredValue(b.m_eKLineType);
      });
      break;
    case ECTReqReport:
      same = Both<CMmiReqReport>(p1, p2, SameReportKey<CMmiReqReport>);
      break;
    case ECTReqBlockReport:
      same = Both<CMmiReqBlockReport>(p1, p2, SameReportKey<CMmiReqBlockReport>);
      break;
    case ECTReqMarketSnapshot:
      same = Both<CMmiReqMarketSnapshot>(p1, p2, [](const CMmiReqMarketSnapshot& a, const CMmiReqMarketSnapshot& b) {
        return a.m_iMarketId == b.m_iMarketId;
      });
      break;
    case ECTRegisterPushTick:
      same = Both<CMmiRegisterPushTick>(p1, p2, SameMerchList<CMmiRegisterPushTick>);
      break;
    case ECTRegisterPushPrice:
      same = Both<CMmiRegisterPushPrice>(p1, p2, SameMerchList<CMmiRegisterPushPrice>);
      break;
    case ECTRegisterPushLevel2:
      same = Both<CMmiRegisterPushLevel2>(p1, p2, SameMerchList<CMmiRegisterPushLevel2>);
      break;
    case ECTCancelAttendMerch:  // the first merch's push kinds are not compared
      same = Both<CMmiCancelAttendMerch>(p1, p2, [](const CMmiCancelAttendMerch& a, const CMmiCancelAttendMerch& b) {
        if (!SameMerch(a, b) || a.m_aPushMerchs.GetSize() != b.m_aPushMerchs.GetSize()) return false;
        for (INT_PTR i = 0; i < a.m_aPushMerchs.GetSize(); ++i) {
          const CPushMerchKey& x = a.m_aPushMerchs[i];
          const CPushMerchKey& y = b.m_aPushMerchs[i];
          if (!SameMerch(x, y) || x.m_uiPushKinds != y.m_uiPushKinds) return false;
        }
        return true;
      });
      break;
    case ECTReqHeart:
      same = Both<CMmiHeartPing>(p1, p2, [](const CMmiHeartPing&, const CMmiHeartPing&) { return true; });
      break;
    case ECTReqUploadData:
      same = Both<CMmiReqUploadData>(p1, p2, SameBuffer<CMmiReqUploadData>);
      break;
    case ECTReqOddLot:
      same = Both<CMmiReqOddLot>(p1, p2, SameMerchExact<CMmiReqOddLot>);
      break;
    case ECTReqLinkMerch:
      same = Both<CMmiReqLinkMerch>(p1, p2, SameMerchExact<CMmiReqLinkMerch>);
      break;
    case ECTReqFreeText:
      same = Both<CMmiReqFreeText>(p1, p2, SameMerchExact<CMmiReqFreeText>);
      break;
    case ECTReqBrokerInOut:
      same = Both<CMmiReqBrokerInOut>(p1, p2, SameMerchExact<CMmiReqBrokerInOut>);
      break;
    case ECTReqSpreatTable:
      same = Both<CMmiReqSpreatTable>(p1, p2, [](const CMmiReqSpreatTable& a, const CMmiReqSpreatTable& b) {
        return a.m_iMarketId == b.m_iMarketId;
      });
      break;
    case ECTReqTradeTime:
      same = Both<CMmiReqTradeTime>(p1, p2, [](const CMmiReqTradeTime& a, const CMmiReqTradeTime& b) {
        return a.m_iTimeParam == b.m_iTimeParam;
      });
      break;
    case ECTReqBrokerBuySell:
      same = Both<CMmiReqBrokerBuySell>(p1, p2, [](const CMmiReqBrokerBuySell& a, const CMmiReqBrokerBuySell& b) {
        return SameValues(a.m_aFirstIds, b.m_aFirstIds) && SameValues(a.m_aSecondIds, b.m_aSecondIds);
      });
      break;
    case ECTReqUploadOrgExData:
      same = Both<CMmiReqUploadOrgExData>(p1, p2, [](const CMmiReqUploadOrgExData& a, const CMmiReqUploadOrgExData& b) {
        return a.m_uiOrgId == b.m_uiOrgId && SameBuffer(a, b);
      });
      break;
    case ECTReqUserData:
      same = Both<CMmiReqUserData>(p1, p2, [](const CMmiReqUserData& a, const CMmiReqUserData& b) {
        return a.m_uiDataType == b.m_uiDataType;
      });
      break;
    case ECTReqOrgExData:
      same = Both<CMmiReqOrgExData>(p1, p2, [](const CMmiReqOrgExData& a, const CMmiReqOrgExData& b) {
        return a.m_uiOrgId == b.m_uiOrgId && a.m_uiDataType == b.m_uiDataType;
      });
      break;
    case ECTReqLinkMainMerch:
      same = Both<CMmiReqLinkMainMerch>(p1, p2, [](const CMmiReqLinkMainMerch& a, const CMmiReqLinkMainMerch& b) {
        return a.m_iMarketId == b.m_iMarketId && a.m_eSortField == b.m_eSortField &&
               a.m_bDescending == b.m_bDescending && a.m_iStartPos == b.m_iStartPos && a.m_iCount == b.m_iCount;
      });
      break;
    case ECTReqFundHold:
      same = Both<CMmiReqFundHold>(p1, p2, [](const CMmiReqFundHold& a, const CMmiReqFundHold& b) {
        return a.m_iFundParam == b.m_iFundParam;
      });
      break;
    case ECTReqMinuteBS:
      same = Both<CMmiReqMinuteBS>(p1, p2, SameMerchExact<CMmiReqMinuteBS>);
      break;
    case ECTReqMonitor:
      same = Both<CMmiReqMonitor>(p1, p2, SameBuffer<CMmiReqMonitor>);
      break;
    default:  // never the same: 50, 52, 60, 64, 2000-2018, 2024-2028, >9999, answers
      same = false;
      break;
  }
  return same ? 1 : 0;
}
