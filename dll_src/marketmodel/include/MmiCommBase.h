// Base of every quote message object, and the quote message type codes.
#pragma once

#include "afxbase.h"

// Type code of a quote message. Below 10000 a request has an even code and its
// answer the next odd one (81/82 excepted); from 10001 on a request is odd and
// its answer even. 72 and 73 are every plug-in request and response.
enum E_CommType : int32_t {
  ECTReqAuth = 0,
  ECTRespAuth = 1,
  ECTReqMarketInfo = 2,
  ECTRespMarketInfo = 3,
  ECTReqBroker = 4,
  ECTRespBroker = 5,
  ECTReqMerchInfo = 6,
  ECTRespMerchInfo = 7,
  ECTReqPublicFile = 8,
  ECTRespPublicFile = 9,
  ECTReqLogicBlockFile = 10,
  ECTRespLogicBlockFile = 11,
  ECTReqMerchExtendData = 12,
  ECTRespMerchExtendData = 13,
  ECTReqMerchF10 = 14,
  ECTRespMerchF10 = 15,
  ECTReqRealtimePrice = 16,
  ECTRespRealtimePrice = 17,
  ECTReqRealtimeTick = 18,
  ECTRespRealtimeTick = 19,
  ECTReqRealtimeLevel2 = 20,
  ECTRespRealtimeLevel2 = 21,
  ECTReqMerchKLine = 22,
  ECTRespMerchKLine = 23,
  ECTReqMerchTimeSales = 24,
  ECTRespMerchTimeSales = 25,
  ECTReqReport = 26,
  ECTRespReport = 27,
  ECTReqBlockReport = 28,
  ECTRespBlockReport = 29,
  ECTReqMarketSnapshot = 30,
  ECTRespMarketSnapshot = 31,
  ECTRegisterPushTick = 32,
  ECTAnsRegisterPushTick = 33,
  ECTRegisterPushPrice = 34,
  ECTAnsRegisterPushPrice = 35,
  ECTRegisterPushLevel2 = 36,
  ECTAnsRegisterPushLevel2 = 37,
  ECTCancelAttendMerch = 38,
  ECTRespCancelAttendMerch = 39,
  ECTReqHeart = 40,
  ECTRespHeart = 41,
  ECTRespError = 42,
  ECTPushPrice = 43,
  ECTPushTick = 44,
  ECTPushLevel2 = 45,
  ECTPushUpdateSymbol = 46,
  ECTKickOut = 47,
  ECTReqUploadData = 48,
  ECTRespUploadData = 49,
  ECTReqNetTest = 50,
  ECTRespNetTest = 51,
  ECTReqOnLineCount = 52,
  ECTRespOnLineCount = 53,
  ECTReqOddLot = 54,
  ECTRespOddLot = 55,
  ECTReqLinkMerch = 56,
  ECTRespLinkMerch = 57,
  ECTReqFreeText = 58,
  ECTRespFreeText = 59,
  ECTReqMerchSummary = 60,
  ECTRespMerchSummary = 61,
  ECTReqSpreatTable = 62,
  ECTRespSpreatTable = 63,
  ECTReqAHsym = 64,
  ECTRespAHsym = 65,
  ECTReqTradeTime = 66,
  ECTRespTradeTime = 67,
  ECTReqBrokerInOut = 68,
  ECTRespBrokerInOut = 69,
  ECTReqBrokerBuySell = 70,
  ECTRespBrokerBuySell = 71,
  ECTReqPlugIn = 72,
  ECTRespPlugIn = 73,
  ECTReqUploadOrgExData = 74,
  ECTRespUploadOrgExData = 75,
  ECTReqUserData = 76,
  ECTRespUserData = 77,
  ECTReqOrgExData = 78,
  ECTRespOrgExData = 79,
  ECTPushUpdateBlock = 80,
  ECTReqLinkMainMerch = 81,
  ECTRespLinkMainMerch = 82,

  ECTReqGeneralNormal = 2000,
  ECTRespGeneralNormal = 2001,
  ECTReqGeneralFinance = 2002,
  ECTRespGeneralFinance = 2003,
  ECTReqMerchTrendIndex = 2004,
  ECTRespMerchTrendIndex = 2005,
  ECTReqMerchAution = 2006,
  ECTRespMerchAuction = 2007,
  ECTReqAddPushGeneralNormal = 2008,
  ECTPushGeneralNormal = 2009,  // carried by CMmiRespGeneralNormal
  ECTReqUpdatePushGeneralNormal = 2010,
  ECTReqDelPushGeneralNormal = 2012,
  ECTReqAddPushMerchTrendIndex = 2014,
  ECTPushMerchTrendIndex = 2015,  // carried by CMmiRespMerchTrendIndex
  ECTReqUpdatePushMerchTrendIndex = 2016,
  ECTReqDelPushMerchTrendIndex = 2018,
  ECTReqFundHold = 2020,
  ECTRespFundHold = 2021,
  ECTReqMinuteBS = 2022,
  ECTRespMinuteBS = 2023,
  ECTReqAddPushMinuteBS = 2024,
  ECTPushMinuteBS = 2025,  // carried by CMmiRespMinuteBS
  ECTReqUpdatePushMinuteBS = 2026,
  ECTReqDelPushMinuteBS = 2028,
  ECTReqMonitor = 2030,
  ECTRespMonitor = 2031,

  // No message has this code; a destroyed message holds it.
  ECTNone = 2032,

  // Not sent by the quote engine, never cloned.
  ECTReqDownloadData = 10001,
  ECTRespDownloadData = 10002,
  ECTAddRegisterPushPrice = 10003,
  ECTAnsAddRegisterPushPrice = 10004,
  ECTReqAuthPlugInHeart = 10005,
  ECTRespAuthPlugInHeart = 10006,
};

// Codes from this value on are never cloned.
const int32_t kMmiFirstUnclonedCode = 10000;

class CMmiCommBase {
 public:
  // How the data asked for by this request relates to another's.
  enum E_CompareResult {
    ECRContained = 0,  // this range lies inside the other's
    ECRSame = 1,       // exactly the same data
    ECRContains = 2,   // this range covers the other's
    ECRIntersect = 3,  // overlap, neither covers the other
  };

  CMmiCommBase() = default;
  CMmiCommBase(const CMmiCommBase& src) = default;
  CMmiCommBase& operator=(const CMmiCommBase& src) = default;
  virtual ~CMmiCommBase();

  // One-line description for trace output.
  virtual CString GetSummary() const = 0;

  // Whether pOther asks for the same data as this request and, if so, in
  // which relation. The base reports ECRSame and IsSameReqObject(this, pOther).
  virtual UINT CompareReq(const CMmiCommBase* pOther, E_CompareResult& eResult) const;

 public:
  E_CommType m_eCommType = ECTNone;  // set by every concrete constructor
  int32_t m_iReserved = 0;          // travels with the message, never interpreted here
};

// A new object of the class of pSrc carrying pSrc's fields, or null for
// anything that is not a clonable request. The caller deletes the result.
CMmiCommBase* NewCopyCommReqObject(const CMmiCommBase* pSrc);

// 1 when the two requests ask for the same data, else 0.
UINT IsSameReqObject(const CMmiCommBase* p1, const CMmiCommBase* p2);
