// Cloning and sameness of pending plug-in requests, chosen by plug-in type.
#include "MmiReqPlugIn.h"

namespace {

// The type codes choose the class; an object whose class does not match its
// code is never read as that class.
template <class T>
CMmiCommBasePlugIn* CloneAs(const CMmiCommBasePlugIn* pSrc) {
  const T* src = dynamic_cast<const T*>(pSrc);
  if (src == nullptr) return nullptr;
  T* p = new T();
  *p = *src;
  return p;
}

template <class T>
CMmiCommBasePlugIn* CloneWithType(const CMmiCommBasePlugIn* pSrc) {
  const T* src = dynamic_cast<const T*>(pSrc);
  if (src == nullptr) return nullptr;
  T* p = new T(pSrc->m_eCommTypePlugIn);
  *p = *src;
  return p;
}

// Market ids and exact codes, position by position.
template <class TArray>
bool SameKeys(const TArray& a, const TArray& b) {
  if (a.GetSize() != b.GetSize()) return false;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) {
    if (a[i].m_iMarketId != b[i].m_iMarketId || a[i].m_StrMerchCode != b[i].m_StrMerchCode) return false;
  }
  return true;
}

template <class TArray>
bool SamePlugValues(const TArray& a, const TArray& b) {
  if (a.GetSize() != b.GetSize()) return false;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}


// Applies rule to the two objects when both are of class T.
template <class T, class F>
bool Both(const CMmiCommBasePlugIn* p1, const CMmiCommBasePlugIn* p2, F rule) {
  const T* a = dynamic_cast<const T*>(p1);
  const T* b = dynamic_cast<const T*>(p2);
  return a != nullptr && b != nullptr && rule(*a, *b);
}

template <class T>
bool SameSort(const T& a, const T& b) {
  return a.m_iMarketId == b.m_iMarketId && a.m_bDescending == b.m_bDescending && a.m_iBeginPos == b.m_iBeginPos &&
         a.m_iCount == b.m_iCount && a.m_iSortType == b.m_iSortType;
}

template <class T>
bool SamePlugMerchList(const T& a, const T& b) {
  return a.m_iMarketId == b.m_iMarketId && a.m_StrMerchCode == b.m_StrMerchCode &&
         SameKeys(a.m_aAttachMerchs, b.m_aAttachMerchs);
}

}  // namespace

CMmiCommBasePlugIn* NewCopyCommPlugInReqObject(const CMmiCommBasePlugIn* pSrc) {
  if (pSrc == nullptr || pSrc->m_eCommType != ECTReqPlugIn || pSrc->m_eCommTypePlugIn >= kMmiFirstUnclonedCode)
    return nullptr;
  CMmiCommBasePlugIn* p = nullptr;
  switch (pSrc->m_eCommTypePlugIn) {
    case ECTPIReqMerchIndex:
      p = CloneAs<CMmiReqMerchIndex>(pSrc);
      break;
    case ECTPIReqLogicBlock:
      p = CloneAs<CMmiReqLogicBlock>(pSrc);
      break;
    case ECTPIReqMerchSort:
      p = CloneAs<CMmiReqMerchSort>(pSrc);
      break;
    case ECTPIReqBlockSort:
      p = CloneAs<CMmiReqBlockSort>(pSrc);
      break;
    case ECTPIReqMainMonitor:
      p = CloneAs<CMmiReqMainMonitor>(pSrc);
      break;
    case ECTPIReqTickEx:
      p = CloneAs<CMmiReqTickEx>(pSrc);
      break;
    case ECTPIReqHistoryTickEx:
      p = CloneAs<CMmiReqHistoryTickEx>(pSrc);
      break;
    case ECTPIReqChooseStock:
      p = CloneAs<CMmiReqChooseStock>(pSrc);
      break;
    case ECTPIReqDapanState:
      p = CloneAs<CMmiReqDapanState>(pSrc);
      break;
    case ECTPIReqPushMerchIndex:
    case ECTPIReqPushMainMonitor:
    case ECTPIReqPushTickEx:
    case ECTPIReqPushPeriodTickEx3:
    case ECTPIReqPushPeriodTickEx5:
    case ECTPIReqPushPeriodTickEx10:
      p = CloneAs<CMmiReqPushPlugInMerchData>(pSrc);
      break;
    case ECTPIReqUpdatePushMerchIndex:
    case ECTPIReqUpdatePushMainMonitor:
    case ECTPIReqUpdatePushTickEx:
      p = CloneWithType<CMmiReqUpdatePushPlugInMerchData>(pSrc);
      break;
    case ECTPIReqPushLogicBlock:
      p = CloneAs<CMmiReqPushPlugInBlockData>(pSrc);
      break;
    case ECTPIReqUpdatePushLogicBlock:
      p = CloneAs<CMmiReqUpdatePushPlugInBlockData>(pSrc);
      break;
    case ECTPIReqPushChooseStock:
      p = CloneAs<CMmiReqPushPlugInChooseStock>(pSrc);
      break;
    case ECTPIReqRemovePushMerchData:
      p = CloneWithType<CMmiReqRemovePushPlugInMerchData>(pSrc);
      break;
    case ECTPIReqRemovePushBlockData:
      p = CloneAs<CMmiReqRemovePushPlugInBlockData>(pSrc);
      break;
    case ECTPIReqRemovePushChooseStock:
      p = CloneAs<CMmiReqRemovePushPlugInChooseStock>(pSrc);
      break;
    case ECTPIReqMerchBss:
      p = CloneAs<CMmiReqMerchBss>(pSrc);
      break;
    case ECTPIReqBlockOverView:
      p = CloneAs<CMmiReqBlockOverView>(pSrc);
      break;
    case ECTPIReqBlockHLMerchs:
      p = CloneAs<CMmiReqBlockHLMerchs>(pSrc);
      break;
    case ECTPIReqPeriodTickEx:
      p = CloneAs<CMmiReqPeriodTickEx>(pSrc);
      break;
    case ECTPIReqPeriodMerchSort:
      p = CloneAs<CMmiReqPeriodMerchSort>(pSrc);
      break;
    default:
      return nullptr;
  }
  if (p == nullptr) return nullptr;
  p->m_eCommTypePlugIn = pSrc->m_eCommTypePlugIn;
  return p;
}

UINT IsSamePlugInReqObject(const CMmiCommBasePlugIn* p1, const CMmiCommBasePlugIn* p2) {
  if (p1 == nullptr || p2 == nullptr || p1->m_eCommTypePlugIn != p2->m_eCommTypePlugIn) return 0;
  // Only requests have rules; an answer never matches.
  if (p1->m_eCommType != ECTReqPlugIn || p2->m_eCommType != ECTReqPlugIn) return 0;
  bool same = false;
  switch (p1->m_eCommTypePlugIn) {
    case ECTPIReqMerchIndex:
      same = Both<CMmiReqMerchIndex>(p1, p2, SamePlugMerchList<CMmiReqMerchIndex>);
      break;
    case ECTPIReqTickEx:
      same = Both<CMmiReqTickEx>(p1, p2, SamePlugMerchList<CMmiReqTickEx>);
      break;
    case ECTPIReqLogicBlock:  // m_iReqKind is not compared
      same = Both<CMmiReqLogicBlock>(p1, p2, [](const CMmiReqLogicBlock& a, const CMmiReqLogicBlock& b) {
        return SamePlugValues(a.m_aBlockIds, b.m_aBlockIds);
      });
      break;
    case ECTPIReqMerchSort:
      same = Both<CMmiReqMerchSort>(p1, p2, SameSort<CMmiReqMerchSort>);
      break;
    case ECTPIReqBlockSort:
      same = Both<CMmiReqBlockSort>(p1, p2, SameSort<CMmiReqBlockSort>);
      break;
    case ECTPIReqMainMonitor:
      same = Both<CMmiReqMainMonitor>(p1, p2, [](const CMmiReqMainMonitor& a, const CMmiReqMainMonitor& b) {
        if (a.m_iCount != b.m_iCount || a.m_iMarketId != b.m_iMarketId || a.m_StrMerchCode != b.m_StrMerchCode ||
            !SameKeys(a.m_aMonitorMerchs, b.m_aMonitorMerchs))
          return false;
        for (INT_PTR i = 0; i < a.m_aMonitorMerchs.GetSize(); ++i)
          if (a.m_aMonitorMerchs[i].m_iCount != b.m_aMonitorMerchs[i].m_iCount) return false;
        return true;
      });
      break;
    case ECTPIReqHistoryTickEx:
      same = Both<CMmiReqHistoryTickEx>(p1, p2, [](const CMmiReqHistoryTickEx& a, const CMmiReqHistoryTickEx& b) {
        return a.m_iMarketId == b.m_iMarketId && a.m_StrMerchCode == b.m_StrMerchCode;
      });
      break;
    case ECTPIReqChooseStock:
      same = Both<CMmiReqChooseStock>(p1, p2, [](const CMmiReqChooseStock& a, const CMmiReqChooseStock& b) {
        return a.m_wChooseType == b.m_wChooseType;
      });
      break;
    case ECTPIReqDapanState:
      same = Both<CMmiReqDapanState>(p1, p2, [](const CMmiReqDapanState&, const CMmiReqDapanState&) { return true; });
      break;
    case ECTPIReqMerchBss:  // the merch pointers themselves
      same = Both<CMmiReqMerchBss>(p1, p2, [](const CMmiReqMerchBss& a, const CMmiReqMerchBss& b) {
        return a.m_iSelector == b.m_iSelector && a.m_iSubSelector == b.m_iSubSelector &&
               SamePlugValues(a.m_aMerchs, b.m_aMerchs);
      });
      break;
    case ECTPIReqBlockOverView:
      same = Both<CMmiReqBlockOverView>(p1, p2, [](const CMmiReqBlockOverView& a, const CMmiReqBlockOverView& b) {
        return a.m_iSelector == b.m_iSelector;
      });
      break;
    case ECTPIReqBlockHLMerchs:
      same = Both<CMmiReqBlockHLMerchs>(p1, p2, [](const CMmiReqBlockHLMerchs& a, const CMmiReqBlockHLMerchs& b) {
        return a.m_iSelector == b.m_iSelector && a.m_iSubSelector == b.m_iSubSelector;
      });
      break;
    case ECTPIReqPeriodTickEx:  // the elements' periods are not compared
      same = Both<CMmiReqPeriodTickEx>(p1, p2, [](const CMmiReqPeriodTickEx& a, const CMmiReqPeriodTickEx& b) {
        return a.m_iMarketId == b.m_iMarketId && a.m_StrMerchCode == b.m_StrMerchCode &&
               a.m_ucPeriod == b.m_ucPeriod && SameKeys(a.m_aPeriodMerchs, b.m_aPeriodMerchs);
      });
      break;
    case ECTPIReqPeriodMerchSort:
      same = Both<CMmiReqPeriodMerchSort>(p1, p2, [](const CMmiReqPeriodMerchSort& a, const CMmiReqPeriodMerchSort& b) {
        return a.m_iMarketId == b.m_iMarketId && a.m_bDescending == b.m_bDescending &&
               a.m_iBeginPos == b.m_iBeginPos && a.m_iCount == b.m_iCount &&
               uint8_t(a.m_ucPeriod) == uint8_t(b.m_ucPeriod) && a.m_iSortType == b.m_iSortType;
      });
      break;
    default:  // push registrations, changes and cancels; the second range
      same = false;
      break;
  }
  return same ? 1 : 0;
}
