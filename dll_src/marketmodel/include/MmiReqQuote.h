// One-time requests of the core quote protocol: log-in, lists, server files,
// realtime quotes, K-lines, ticks, report pages, snapshots, heartbeat and the
// two connection probes.
#pragma once

#include "MmiDeclare.h"
#include "GmtTime.h"
#include "MmiCommBase.h"
#include "MmiMerchKey.h"

// How the wanted range of a K-line or time-and-sales request is given.
enum E_ReqTimeType : int32_t {
  ERTYTimeRange = 0,    // m_TimeStart .. m_TimeEnd
  ERTYCountBefore = 1,  // m_iCount items up to m_TimeSpecify
  ERTYCountAfter = 2,   // m_iCount items from m_TimeSpecify on
};

// Which public file of a merch.
enum E_PublicFileType : int32_t {
  EPFTWeight = 0,   // ex-rights weights
  EPFTFinance = 1,  // finance data
};

class CMmiReqAuth : public CMmiCommBase {
  // Never shows the password.
  MMI_MESSAGE_DEFAULT_COPY(CMmiReqAuth)

  uint32_t m_uiUserId = 0;
  uint32_t m_uiSession = 0;
  CString m_StrUserName;
  CString m_StrUserPwd;
  uint32_t m_uiAuthSvrId = 0;
  uint32_t m_uiProductId = 0;
  uint32_t m_uiSubProductId = 0;
  uint32_t m_uiReserve1 = 0;
  uint32_t m_uiReserve2 = 0;
};

class CMmiReqMarketInfo : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiReqMarketInfo)
  int32_t m_iKeyValue = -1;
  int32_t m_iMarketId = -1;
  CArray<CMarketKey, const CMarketKey&> m_aMarketKeys;  // further markets
};

class CMmiReqBroker : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiReqBroker)

  int32_t m_iBreedId = 0;
  int32_t m_iMarketId = 0;
  uint32_t m_uiArg3 = 0;
};

class CMmiReqMerchInfo : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiReqMerchInfo)
  int32_t m_iMarketId = -1;
  CArray<int32_t, int32_t> m_aMarketIds;  // further markets
};

class CMmiReqPublicFile : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiReqPublicFile)

  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  E_PublicFileType m_ePublicFileType = EPFTWeight;
  uint32_t m_uiFileParam = 0;  // CRC-32 of the copy already held, 0 for none
};

class CMmiReqLogicBlockFile : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiReqLogicBlockFile)

  int32_t m_iFileParam = 0;
};

class CMmiReqMerchExtendData : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiReqMerchExtendData)

  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
};

class CMmiReqMerchF10 : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiReqMerchF10)

  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
};

// A first merch plus further merchs; also the layout of the realtime push
// registrations.
class CMmiReqRealtimePrice : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_ASSIGN_ONLY(CMmiReqRealtimePrice)
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CArray<CMerchKey, const CMerchKey&> m_aAttachMerchs;
};

class CMmiReqRealtimeTick : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_ASSIGN_ONLY(CMmiReqRealtimeTick)
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CArray<CMerchKey, const CMerchKey&> m_aAttachMerchs;
};

class CMmiReqRealtimeLevel2 : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiReqRealtimeLevel2)

  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
};

// The K-line request. In range mode m_TimeStart and m_TimeEnd give the range;
// in the count modes m_TimeSpecify and m_iCount are read instead.
class CMmiReqMerchKLine : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiReqMerchKLine)
  UINT CompareReq(const CMmiCommBase* pOther, E_CompareResult& eResult) const override;

 public:
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  E_KLineTypeBase m_eKLineType = EKTBMinute;
  E_ReqTimeType m_eReqTimeType = ERTYTimeRange;
  CGmtTime m_TimeStart;
  CGmtTime m_TimeEnd;
  CGmtTime m_TimeSpecify;
  int32_t m_iCount = 0;
};

class CMmiReqMerchTimeSales : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiReqMerchTimeSales)
  UINT CompareReq(const CMmiCommBase* pOther, E_CompareResult& eResult) const override;

 public:
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  E_ReqTimeType m_eReqTimeType = ERTYTimeRange;
  CGmtTime m_TimeStart;
  CGmtTime m_TimeEnd;
  CGmtTime m_TimeSpecify;
  int32_t m_iCount = 0;
};

class CMmiReqReport : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiReqReport)
  UINT CompareReq(const CMmiCommBase* pOther, E_CompareResult& eResult) const override;

 public:
  int32_t m_iMarketId = 0;  // market or block ranked
  int32_t m_eSortField = 0;  // column sorted on, 0..21
  BOOL m_bDescending = 0;
  int32_t m_iStartPos = 0;
  int32_t m_iCount = 0;
};

class CMmiReqBlockReport : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiReqBlockReport)
  UINT CompareReq(const CMmiCommBase* pOther, E_CompareResult& eResult) const override;

 public:
  int32_t m_iMarketId = 0;  // the block ranked
  int32_t m_eSortField = 0;
  BOOL m_bDescending = 0;
  int32_t m_iStartPos = 0;
  int32_t m_iCount = 0;
};

class CMmiReqMarketSnapshot : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiReqMarketSnapshot)

  int32_t m_iMarketId = 0;
};

class CMmiHeartPing : public CMmiCommBase {
  // The two texts may carry credentials: the summary masks them.
  MMI_MESSAGE_DEFAULT_COPY(CMmiHeartPing)

  CString m_StrText1;
  CString m_StrText2;
};

class CMmiReqNetTest : public CMmiCommBase {
  MMI_MESSAGE(CMmiReqNetTest)
  int32_t m_iLength = 0;
  BYTE* m_pData = nullptr;  // owned, m_iLength bytes, allocated with new[]
};

class CMmiReqOnLineCount : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiReqOnLineCount)

  int32_t m_iCountKind = 1;
};

class CMmiReqLinkMainMerch : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiReqLinkMainMerch)
  UINT CompareReq(const CMmiCommBase* pOther, E_CompareResult& eResult) const override;

 public:
  int32_t m_iMarketId = 0;
  int32_t m_eSortField = 0;
  BOOL m_bDescending = 0;
  int32_t m_iStartPos = 0;
  int32_t m_iCount = 0;
};
