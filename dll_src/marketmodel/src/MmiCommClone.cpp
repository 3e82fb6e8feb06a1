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
  // Built empty and then assigned, so a class that owns memory, such as a byte buffer, must copy
  // it in its assignment; a pointer merely copied would be shared by both objects. The caller owns
  // the new object.
  T* p = new T();
  *p = *src;
  return p;
}

template <class T, class F>
bool Both(const CMmiCommBase* p1, const CMmiCommBase* p2, F rule) {
  // A null pointer or a wrong class on either side makes the two differ, and the rule is then not
  // run; it can take both references for granted.
  const T* a = dynamic_cast<const T*>(p1);
  const T* b = dynamic_cast<const T*>(p2);
  return a != nullptr && b != nullptr && rule(*a, *b);
}

bool SameCodeNoCase(const CString& a, const CString& b) { return a.CompareNoCase(b.GetString()) == 0; }

// Market id and code without regard to case.
template <class T>
bool SameMerch(const T& a, const T& b) {
  // The code alone is not enough: abc and ABC match within one market id, but not across two.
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
  // The first merch sits in the request itself, the others in m_aAttachMerchs. Sizes are compared
  // first, so the index below is valid for both lists. Order counts: A, B and B, A are different
  // requests.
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
  // Whatever else the requests hold does not count here; SameLinkMainMerch, by contrast, also
  // compares the start position and count.
  return a.m_iMarketId == b.m_iMarketId && a.m_eSortField == b.m_eSortField && a.m_bDescending == b.m_bDescending;
}

// Same kind and length and the same bytes: a request that claims bytes but
// holds none equals only another that holds none.
template <class T>
bool SameBuffer(const T& a, const T& b) {
  // Lengths must match first, because one length is then used to read both buffers.
  if (a.m_uiDataType != b.m_uiDataType || a.m_iLength != b.m_iLength) return false;
  // A negative length counts as 0 bytes, so the byte comparison holds and type and length alone
  // decide.
  return mmi::SameBytes(a.m_pData, b.m_pData, a.m_iLength > 0 ? static_cast<size_t>(a.m_iLength) : 0);
}

}  // namespace

// Picks the class by type code and returns a new object that the caller must delete, or null when
// the request cannot be cloned. The code and the class named beside it must agree, as CloneAs
// refuses an object of another class.
CMmiCommBase* NewCopyCommReqObject(const CMmiCommBase* pSrc) {
  if (pSrc == nullptr || pSrc->m_eCommType >= kMmiFirstUnclonedCode) return nullptr;
  switch (pSrc->m_eCommType) {
    // A plug-in request carries a second code of its own. It is held to the same bound before
    // NewCopyCommPlugInReqObject makes the copy.
    case ECTReqPlugIn: {
      const CMmiCommBasePlugIn* plugIn = dynamic_cast<const CMmiCommBasePlugIn*>(pSrc);
      if (plugIn == nullptr || plugIn->m_eCommTypePlugIn >= kMmiFirstUnclonedCode) return nullptr;
      return NewCopyCommPlugInReqObject(plugIn);
    }
    // A request type added here needs a row in kSameRules as well if two equal requests are to be
    // recognised; without one they count as different.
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
    // Registrations are cloned like plain requests and compared by SameMerchList, so the whole
    // list of merchs is part of their identity.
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
    // The net test and the online count have no row in kSameRules: they can be cloned, but a clone
    // does not compare as the same as its source.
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
    // Requests that add, update or delete a push can be cloned but have no sameness rule, so two
    // of them compare as different even with equal content.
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
    // Null is an ordinary result here; callers have to expect it for a valid message too.
    default:  // responses, answers, pushes, notices, codes without a class
      return nullptr;
  }
}

namespace {

// ---- the sameness of each request class ----

template <class T>
bool SameMarketId(const T& a, const T& b) {
  // For the requests that use this rule, the market id is the entire key.
  return a.m_iMarketId == b.m_iMarketId;
}

bool SameAuth(const CMmiReqAuth& a, const CMmiReqAuth& b) {
  // The comparison is exact, case included, and a new session or server id makes it another login
  // even for the same user.
  return a.m_StrUserName == b.m_StrUserName && a.m_StrUserPwd == b.m_StrUserPwd && a.m_uiAuthSvrId == b.m_uiAuthSvrId &&
         a.m_uiSession == b.m_uiSession && a.m_uiSubProductId == b.m_uiSubProductId;
}

bool SameBroker(const CMmiReqBroker& a, const CMmiReqBroker& b) {
  return a.m_iBreedId == b.m_iBreedId && a.m_iMarketId == b.m_iMarketId && a.m_uiArg3 == b.m_uiArg3;
}

bool SameLogicBlockFile(const CMmiReqLogicBlockFile& a, const CMmiReqLogicBlockFile& b) {
  return a.m_iFileParam == b.m_iFileParam;
}

bool SameKLine(const CMmiReqMerchKLine& a, const CMmiReqMerchKLine& b) {
  // The period belongs to the key: the 5-minute and the day bars of one merch are two requests.
  return SameMerch(a, b) && mmi::StoredValue(a.m_eKLineType) == mmi::StoredValue(b.m_eKLineType);
}

// the first merch's push kinds are not compared
bool SameCancelAttend(const CMmiCancelAttendMerch& a, const CMmiCancelAttendMerch& b) {
  // The further merchs are compared by position together with their push kinds: the same code with
  // kinds 1 and 3 makes two different cancels.
  if (!SameMerch(a, b) || a.m_aPushMerchs.GetSize() != b.m_aPushMerchs.GetSize()) return false;
  for (INT_PTR i = 0; i < a.m_aPushMerchs.GetSize(); ++i) {
    const CPushMerchKey& x = a.m_aPushMerchs[i];
    const CPushMerchKey& y = b.m_aPushMerchs[i];
    if (!SameMerch(x, y) || x.m_uiPushKinds != y.m_uiPushKinds) return false;
  }
  return true;
}

// A ping has no key, so any two are the same.
bool SameHeart(const CMmiHeartPing&, const CMmiHeartPing&) { return true; }

bool SameTradeTime(const CMmiReqTradeTime& a, const CMmiReqTradeTime& b) { return a.m_iTimeParam == b.m_iTimeParam; }

bool SameBrokerBuySell(const CMmiReqBrokerBuySell& a, const CMmiReqBrokerBuySell& b) {
  // The two lists are separate keys: moving an id from the first to the second makes another
  // request.
  return SameValues(a.m_aFirstIds, b.m_aFirstIds) && SameValues(a.m_aSecondIds, b.m_aSecondIds);
}

bool SameUploadOrgExData(const CMmiReqUploadOrgExData& a, const CMmiReqUploadOrgExData& b) {
  // The content counts as well: two uploads for one m_uiOrgId with different bytes are different
  // requests.
  return a.m_uiOrgId == b.m_uiOrgId && SameBuffer(a, b);
}

bool SameUserData(const CMmiReqUserData& a, const CMmiReqUserData& b) { return a.m_uiDataType == b.m_uiDataType; }

bool SameOrgExData(const CMmiReqOrgExData& a, const CMmiReqOrgExData& b) {
  return a.m_uiOrgId == b.m_uiOrgId && a.m_uiDataType == b.m_uiDataType;
}

bool SameLinkMainMerch(const CMmiReqLinkMainMerch& a, const CMmiReqLinkMainMerch& b) {
  // The window of rows is part of the key: start 0, count 20 and start 20, count 20 are two
  // requests.
  return a.m_iMarketId == b.m_iMarketId && a.m_eSortField == b.m_eSortField && a.m_bDescending == b.m_bDescending &&
         a.m_iStartPos == b.m_iStartPos && a.m_iCount == b.m_iCount;
}

// One file of one merch: its ex-rights and its finance are two answers.
bool SamePublicFile(const CMmiReqPublicFile& a, const CMmiReqPublicFile& b) {
  return SameMerch(a, b) && a.m_ePublicFileType == b.m_ePublicFileType;
}

bool SameFundHold(const CMmiReqFundHold& a, const CMmiReqFundHold& b) { return a.m_iFundParam == b.m_iFundParam; }

// Both objects of the class (never read as it otherwise) and the same by its rule.
template <class T, bool (*Rule)(const T&, const T&)>
bool SameAs(const CMmiCommBase* p1, const CMmiCommBase* p2) {
  // Gives each typed rule the one plain signature that the table can store. The rule is a template
  // argument, so each pairing becomes a function of its own.
  return Both<T>(p1, p2, Rule);
}

// One row ties a type code to its comparison. The table is searched from the top and the first
// match is used, so a second row for a code would have no effect.
struct SameRule {
  E_CommType type;
  bool (*same)(const CMmiCommBase*, const CMmiCommBase*);
};

// Every code not listed is never the same: 50, 52, 60, 64, 2000-2018, 2024-2028, >9999, answers.
const SameRule kSameRules[] = {
    {ECTReqAuth, SameAs<CMmiReqAuth, SameAuth>},
    {ECTReqMarketInfo, SameAs<CMmiReqMarketInfo, SameMarketId<CMmiReqMarketInfo>>},
    {ECTReqBroker, SameAs<CMmiReqBroker, SameBroker>},
    {ECTReqMerchInfo, SameAs<CMmiReqMerchInfo, SameMarketId<CMmiReqMerchInfo>>},
    {ECTReqPublicFile, SameAs<CMmiReqPublicFile, SamePublicFile>},
    {ECTReqLogicBlockFile, SameAs<CMmiReqLogicBlockFile, SameLogicBlockFile>},
    {ECTReqMerchExtendData, SameAs<CMmiReqMerchExtendData, SameMerch<CMmiReqMerchExtendData>>},
    {ECTReqMerchF10, SameAs<CMmiReqMerchF10, SameMerch<CMmiReqMerchF10>>},
    {ECTReqRealtimeLevel2, SameAs<CMmiReqRealtimeLevel2, SameMerch<CMmiReqRealtimeLevel2>>},
    {ECTReqMerchTimeSales, SameAs<CMmiReqMerchTimeSales, SameMerch<CMmiReqMerchTimeSales>>},
    {ECTReqRealtimePrice, SameAs<CMmiReqRealtimePrice, SameMerchList<CMmiReqRealtimePrice>>},
    {ECTReqRealtimeTick, SameAs<CMmiReqRealtimeTick, SameMerchList<CMmiReqRealtimeTick>>},
    {ECTReqMerchKLine, SameAs<CMmiReqMerchKLine, SameKLine>},
    {ECTReqReport, SameAs<CMmiReqReport, SameReportKey<CMmiReqReport>>},
    {ECTReqBlockReport, SameAs<CMmiReqBlockReport, SameReportKey<CMmiReqBlockReport>>},
    {ECTReqMarketSnapshot, SameAs<CMmiReqMarketSnapshot, SameMarketId<CMmiReqMarketSnapshot>>},
    {ECTRegisterPushTick, SameAs<CMmiRegisterPushTick, SameMerchList<CMmiRegisterPushTick>>},
    {ECTRegisterPushPrice, SameAs<CMmiRegisterPushPrice, SameMerchList<CMmiRegisterPushPrice>>},
    {ECTRegisterPushLevel2, SameAs<CMmiRegisterPushLevel2, SameMerchList<CMmiRegisterPushLevel2>>},
    {ECTCancelAttendMerch, SameAs<CMmiCancelAttendMerch, SameCancelAttend>},
    {ECTReqHeart, SameAs<CMmiHeartPing, SameHeart>},
    {ECTReqUploadData, SameAs<CMmiReqUploadData, SameBuffer<CMmiReqUploadData>>},
    {ECTReqOddLot, SameAs<CMmiReqOddLot, SameMerchExact<CMmiReqOddLot>>},
    {ECTReqLinkMerch, SameAs<CMmiReqLinkMerch, SameMerchExact<CMmiReqLinkMerch>>},
    {ECTReqFreeText, SameAs<CMmiReqFreeText, SameMerchExact<CMmiReqFreeText>>},
    {ECTReqBrokerInOut, SameAs<CMmiReqBrokerInOut, SameMerchExact<CMmiReqBrokerInOut>>},
    {ECTReqSpreatTable, SameAs<CMmiReqSpreatTable, SameMarketId<CMmiReqSpreatTable>>},
    {ECTReqTradeTime, SameAs<CMmiReqTradeTime, SameTradeTime>},
    {ECTReqBrokerBuySell, SameAs<CMmiReqBrokerBuySell, SameBrokerBuySell>},
    {ECTReqUploadOrgExData, SameAs<CMmiReqUploadOrgExData, SameUploadOrgExData>},
    {ECTReqUserData, SameAs<CMmiReqUserData, SameUserData>},
    {ECTReqOrgExData, SameAs<CMmiReqOrgExData, SameOrgExData>},
    {ECTReqLinkMainMerch, SameAs<CMmiReqLinkMainMerch, SameLinkMainMerch>},
    {ECTReqFundHold, SameAs<CMmiReqFundHold, SameFundHold>},
    {ECTReqMinuteBS, SameAs<CMmiReqMinuteBS, SameMerchExact<CMmiReqMinuteBS>>},
    {ECTReqMonitor, SameAs<CMmiReqMonitor, SameBuffer<CMmiReqMonitor>>},
};

}  // namespace

// Tells whether two pending requests ask for the same thing. The cheap refusals come first, then
// plug-in requests go to their own function, and the table decides the rest; the result is 1 or 0.
UINT IsSameReqObject(const CMmiCommBase* p1, const CMmiCommBase* p2) {
  // Two null pointers are not the same request. Once the codes are equal, looking up the rule by
  // p1's code is enough for both.
  if (p1 == nullptr || p2 == nullptr || p1->m_eCommType != p2->m_eCommType) return 0;
  if (p1->m_eCommType == ECTReqPlugIn) {
    // For plug-in requests the equal outer code says nothing about the inner one, so the table is
    // bypassed and IsSamePlugInReqObject decides.
    const CMmiCommBasePlugIn* a = dynamic_cast<const CMmiCommBasePlugIn*>(p1);
    const CMmiCommBasePlugIn* b = dynamic_cast<const CMmiCommBasePlugIn*>(p2);
    return (a != nullptr && b != nullptr) ? IsSamePlugInReqObject(a, b) : 0;
  }
  for (const SameRule& rule : kSameRules)
    if (rule.type == p1->m_eCommType) return rule.same(p1, p2) ? 1 : 0;
  // Reached for codes without a row, even when p1 and p2 are the same object.
  return 0;
}
