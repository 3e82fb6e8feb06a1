/*
 * Builds the quote requests, writes their log summaries and decides how two requests overlap.
 * Constructors store the message type. CompareReq on reports and history requests goes to one of
 * two shared templates, which first make sure both objects ask for the same thing and then compare
 * row or time ranges. The return value says whether they are comparable, and eResult says how. The
 * network test request differs from the rest in owning a raw buffer, so it has its own copy code
 * and destructor.
 */
#include "MmiReqQuote.h"

#include <cstring>

#include "MmiSummaryText.h"

namespace {

// Shared by the report and linked-main-merch summaries. The last part is start and count, not
// start and end: rows from 40 with a count of 20 print as 40[20].
CString ReportText(int32_t iMarketId, int32_t iSortField, BOOL bDescending, int32_t iStart, int32_t iCount) {
  CString text;
  text.Format(_T("ASK 报价表 %d & %s & %s & %d[%d]"), iMarketId, mmi::SortFieldName(iSortField),
              mmi::OrderName(bDescending), iStart, iCount);
  return text;
}

// Shared body of the report and linked-main-merch comparisons.
template <class T>
UINT CompareRows(const T& self, const CMmiCommBase* pOther, CMmiCommBase::E_CompareResult& eResult) {
  // Set before any check so that every exit leaves a defined value. It also means a return of 0
  // can come with ECRSame, so callers must test the return value first.
  eResult = CMmiCommBase::ECRSame;
  // Has to come before the cast below, which is valid only once the other object is known to be
  // the same kind of request.
  if (!IsSameReqObject(&self, pOther)) return 0;
  const T* other = static_cast<const T*>(pOther);
  // Turns start and count into an inclusive range: start 20 and count 10 become 20 to 29. The sum
  // is done in 64 bits because start plus count can exceed the 32-bit range. A count of 0 gives an
  // end one below the start.
  const int64_t s = self.m_iStartPos, e = int64_t(self.m_iStartPos) + self.m_iCount - 1;
  const int64_t os = other->m_iStartPos, oe = int64_t(other->m_iStartPos) + other->m_iCount - 1;
  return mmi::RangeRelation(s, e, os, oe, eResult) ? 1 : 0;
}

// Shared body of the K-line and time-and-sales comparisons.
template <class T>
UINT CompareTimes(const T& self, const CMmiCommBase* pOther, CMmiCommBase::E_CompareResult& eResult) {
  // As with rows, a return of 0 may leave ECRSame here, so the result counts only when 1 is
  // returned.
  eResult = CMmiCommBase::ECRSame;
  if (!IsSameReqObject(&self, pOther)) return 0;
  const T* other = static_cast<const T*>(pOther);
  // Different ways of giving the time are not converted into each other. A time range and a count
  // from a given moment are therefore reported as not comparable, even if they would cover the
  // same data.
  if (self.m_eReqTimeType != other->m_eReqTimeType) return 0;
  switch (self.m_eReqTimeType) {
    case ERTYTimeRange:
      // Both ends are compared as plain time values; the count and the specified time play no part
      // in this mode.
      return mmi::RangeRelation(self.m_TimeStart.GetTime(), self.m_TimeEnd.GetTime(), other->m_TimeStart.GetTime(),
                                other->m_TimeEnd.GetTime(), eResult)
                 ? 1
                 : 0;
    // Both directions share this code because the mode has already been found equal, so a count
    // before is never set against a count after.
    case ERTYCountBefore:
    case ERTYCountAfter:
      // Counts can be compared only from the same starting moment. With different moments the
      // number of entries in between is unknown, so no relation is reported.
      if (self.m_TimeSpecify != other->m_TimeSpecify) return 0;
      // From one moment in one direction, the smaller count lies wholly within the larger. If this
      // request asks for 100 and the other for 300, the result is ECRContained; the other way
      // round it is ECRContains.
      if (self.m_iCount == other->m_iCount)
        eResult = CMmiCommBase::ECRSame;
      else if (self.m_iCount < other->m_iCount)
        eResult = CMmiCommBase::ECRContained;
      else
        eResult = CMmiCommBase::ECRContains;
      return 1;
    // Any other time mode is treated as not comparable.
    default:
      return 0;
  }
}

}  // namespace

// ---- authentication ---------------------------------------------------------

CMmiReqAuth::CMmiReqAuth() { m_eCommType = ECTReqAuth; }
CMmiReqAuth::~CMmiReqAuth() = default;

CString CMmiReqAuth::GetSummary() const {
  CString text;
  // The arguments must follow the order of the labels. Numbers are printed with %u because they
  // are unsigned, and the name goes in as a character pointer.
  text.Format(_T("ASK 认证请求 UserID = %u Session = %u UserName = %s AuthSvrID = %u ProductID = %u SubProductID = %u"),
              m_uiUserId, m_uiSession, m_StrUserName.GetString(), m_uiAuthSvrId, m_uiProductId, m_uiSubProductId);
  return text;
}

// ---- market information ------------------------------------------------------

CMmiReqMarketInfo::CMmiReqMarketInfo() { m_eCommType = ECTReqMarketInfo; }

CMmiReqMarketInfo::~CMmiReqMarketInfo() = default;

CString CMmiReqMarketInfo::GetSummary() const {
  CString text;
  text.Format(_T("ASK 市场信息 %d"), m_iMarketId);
  return text;
}

// ---- brokers --------------------------------------------------------------------

CMmiReqBroker::CMmiReqBroker() { m_eCommType = ECTReqBroker; }
CMmiReqBroker::~CMmiReqBroker() = default;

CString CMmiReqBroker::GetSummary() const {
  CString text;
  // The breed number comes before the market number: breed 3, market 5 and third value 0 print as
  // "3 5 0".
  text.Format(_T("ASK 经济席位 %d %d %u"), m_iBreedId, m_iMarketId, m_uiArg3);
  return text;
}

// ---- merch lists ----------------------------------------------------------------

CMmiReqMerchInfo::CMmiReqMerchInfo() { m_eCommType = ECTReqMerchInfo; }

CMmiReqMerchInfo::~CMmiReqMerchInfo() = default;

CString CMmiReqMerchInfo::GetSummary() const {
  CString text;
  text.Format(_T("ASK 商品列表 %d "), m_iMarketId);
  return text;
}

// ---- server files ----------------------------------------------------------------

CMmiReqPublicFile::CMmiReqPublicFile() { m_eCommType = ECTReqPublicFile; }
CMmiReqPublicFile::~CMmiReqPublicFile() = default;

CString CMmiReqPublicFile::GetSummary() const {
  CString text;
  text.Format(_T("ASK 服务器文件 %d %s "), m_iMarketId, m_StrMerchCode.GetString());
  return text;
}

CMmiReqLogicBlockFile::CMmiReqLogicBlockFile() { m_eCommType = ECTReqLogicBlockFile; }
CMmiReqLogicBlockFile::~CMmiReqLogicBlockFile() = default;
CString CMmiReqLogicBlockFile::GetSummary() const { return CString(); }

CMmiReqMerchExtendData::CMmiReqMerchExtendData() { m_eCommType = ECTReqMerchExtendData; }
CMmiReqMerchExtendData::~CMmiReqMerchExtendData() = default;
CString CMmiReqMerchExtendData::GetSummary() const { return CString(); }

CMmiReqMerchF10::CMmiReqMerchF10() { m_eCommType = ECTReqMerchF10; }
CMmiReqMerchF10::~CMmiReqMerchF10() = default;
CString CMmiReqMerchF10::GetSummary() const { return CString(); }

// ---- realtime ---------------------------------------------------------------------

CMmiReqRealtimePrice::CMmiReqRealtimePrice() { m_eCommType = ECTReqRealtimePrice; }

CMmiReqRealtimePrice::~CMmiReqRealtimePrice() = default;

CString CMmiReqRealtimePrice::GetSummary() const {
  // MerchListText receives the main code and the attached list separately and builds the whole
  // line from them.
  return mmi::MerchListText(_T("ASK 实时Price %d [%d & \"%s\"]"), m_iMarketId, m_StrMerchCode, m_aAttachMerchs);
}

CMmiReqRealtimeTick::CMmiReqRealtimeTick() { m_eCommType = ECTReqRealtimeTick; }

CMmiReqRealtimeTick::~CMmiReqRealtimeTick() = default;
CString CMmiReqRealtimeTick::GetSummary() const { return CString(_T("Ask Tick推送")); }

CMmiReqRealtimeLevel2::CMmiReqRealtimeLevel2() { m_eCommType = ECTReqRealtimeLevel2; }
CMmiReqRealtimeLevel2::~CMmiReqRealtimeLevel2() = default;

CString CMmiReqRealtimeLevel2::GetSummary() const {
  CString text;
  text.Format(_T("ASK 实时Level2 %d & \"%s\""), m_iMarketId, m_StrMerchCode.GetString());
  return text;
}

// ---- history ------------------------------------------------------------------------

CMmiReqMerchKLine::CMmiReqMerchKLine() { m_eCommType = ECTReqMerchKLine; }
CMmiReqMerchKLine::~CMmiReqMerchKLine() = default;

CString CMmiReqMerchKLine::GetSummary() const {
  // Kept in a named variable so that its characters are still valid while Format reads the pointer
  // below. RangeText gets all the time fields, and the mode goes with them so it can tell which
  // ones apply.
  const CString range = mmi::RangeText(m_eReqTimeType, m_TimeStart, m_TimeEnd, m_TimeSpecify, m_iCount);
  CString text;
  text.Format(_T("ASK 历史K线 %d & \"%s\" & %s & %s"), m_iMarketId, m_StrMerchCode.GetString(),
              mmi::KLineTypeName(mmi::StoredValue(m_eKLineType)), range.GetString());
  return text;
}

// Only the time part is compared by the template's own code; agreement on everything else rests on
// IsSameReqObject.
UINT CMmiReqMerchKLine::CompareReq(const CMmiCommBase* pOther, E_CompareResult& eResult) const {
  return CompareTimes(*this, pOther, eResult);
}

CMmiReqMerchTimeSales::CMmiReqMerchTimeSales() {
  m_eCommType = ECTReqMerchTimeSales;
  // The reserved value is set explicitly here, which the other constructors in this group do not
  // do.
  m_iReserved = 0;
}

CMmiReqMerchTimeSales::~CMmiReqMerchTimeSales() = default;

CString CMmiReqMerchTimeSales::GetSummary() const {
  // Uses the same range text as the K-line summary, so both kinds of history request read alike in
  // a log.
  const CString range = mmi::RangeText(m_eReqTimeType, m_TimeStart, m_TimeEnd, m_TimeSpecify, m_iCount);
  CString text;
  text.Format(_T("ASK 历史分笔 %d & \"%s\" & %s"), m_iMarketId, m_StrMerchCode.GetString(), range.GetString());
  return text;
}

UINT CMmiReqMerchTimeSales::CompareReq(const CMmiCommBase* pOther, E_CompareResult& eResult) const {
  return CompareTimes(*this, pOther, eResult);
}

// ---- reports ------------------------------------------------------------------------

CMmiReqReport::CMmiReqReport() { m_eCommType = ECTReqReport; }
CMmiReqReport::~CMmiReqReport() = default;

CString CMmiReqReport::GetSummary() const {
  // The sort field is passed as a number and turned into a name inside ReportText.
  return ReportText(m_iMarketId, m_eSortField, m_bDescending, m_iStartPos, m_iCount);
}

// Says whether the rows wanted here equal, contain or lie within those of another report, for
// instance rows 0 to 19 against rows 0 to 49.
UINT CMmiReqReport::CompareReq(const CMmiCommBase* pOther, E_CompareResult& eResult) const {
  return CompareRows(*this, pOther, eResult);
}

CMmiReqBlockReport::CMmiReqBlockReport() { m_eCommType = ECTReqBlockReport; }
CMmiReqBlockReport::~CMmiReqBlockReport() = default;
CString CMmiReqBlockReport::GetSummary() const { return CString(_T("123")); }

// Rows as a report's: a request for more rows is not answered by a waiting one for fewer.
UINT CMmiReqBlockReport::CompareReq(const CMmiCommBase* pOther, E_CompareResult& eResult) const {
  return CompareRows(*this, pOther, eResult);
}

CMmiReqLinkMainMerch::CMmiReqLinkMainMerch() { m_eCommType = ECTReqLinkMainMerch; }
CMmiReqLinkMainMerch::~CMmiReqLinkMainMerch() = default;

CString CMmiReqLinkMainMerch::GetSummary() const {
  return ReportText(m_iMarketId, m_eSortField, m_bDescending, m_iStartPos, m_iCount);
}

// Treats rows exactly as a report does, through the same template, so a change there affects both.
UINT CMmiReqLinkMainMerch::CompareReq(const CMmiCommBase* pOther, E_CompareResult& eResult) const {
  return CompareRows(*this, pOther, eResult);
}

CMmiReqMarketSnapshot::CMmiReqMarketSnapshot() { m_eCommType = ECTReqMarketSnapshot; }
CMmiReqMarketSnapshot::~CMmiReqMarketSnapshot() = default;

CString CMmiReqMarketSnapshot::GetSummary() const {
  CString text;
  text.Format(_T("ASK 市场快照 %d"), m_iMarketId);
  return text;
}

// ---- heartbeat and probes -----------------------------------------------------------

CMmiHeartPing::CMmiHeartPing() { m_eCommType = ECTReqHeart; }
CMmiHeartPing::~CMmiHeartPing() = default;

CString CMmiHeartPing::GetSummary() const {
  // The texts go through MaskedText before they reach the log line. The two named results also
  // keep their characters alive until Format has finished.
  const CString t1 = mmi::MaskedText(m_StrText1);
  const CString t2 = mmi::MaskedText(m_StrText2);
  CString text;
  text.Format(_T("ASK 心跳包 %s & %s"), t1.GetString(), t2.GetString());
  return text;
}

CMmiReqNetTest::CMmiReqNetTest() { m_eCommType = ECTReqNetTest; }

// Makes a deep copy, so each object frees its own buffer. When the source has no data, the members
// keep the initial values given by the class; the pointer must be null there, since the destructor
// deletes it either way.
CMmiReqNetTest::CMmiReqNetTest(const CMmiReqNetTest& src) : CMmiCommBase(src) {
  // Length and pointer are checked together, as a positive length with a null pointer would make
  // memcpy read from nowhere, and a negative length would become a huge size in the cast.
  if (src.m_iLength > 0 && src.m_pData != nullptr) {
    m_iLength = src.m_iLength;
    m_pData = new BYTE[static_cast<size_t>(m_iLength)];
    std::memcpy(m_pData, src.m_pData, static_cast<size_t>(m_iLength));
  }
}

CMmiReqNetTest& CMmiReqNetTest::operator=(const CMmiReqNetTest& src) {
  // Essential here: without it, assigning an object to itself would free the very buffer that is
  // about to be copied.
  if (this == &src) return *this;
  delete[] m_pData;
  // Cleared straight after the delete. If the allocation below throws, the destructor then finds a
  // null pointer and does not free the old buffer a second time.
  m_pData = nullptr;
  m_iLength = 0;
  CMmiCommBase::operator=(src);
  // A source without data leaves the target empty, with its former buffer already released.
  if (src.m_iLength > 0 && src.m_pData != nullptr) {
    m_iLength = src.m_iLength;
    m_pData = new BYTE[static_cast<size_t>(m_iLength)];
    std::memcpy(m_pData, src.m_pData, static_cast<size_t>(m_iLength));
  }
  return *this;
}

// Deleting a null pointer does nothing, so a request that never received data needs no special
// case.
CMmiReqNetTest::~CMmiReqNetTest() { delete[] m_pData; }
CString CMmiReqNetTest::GetSummary() const { return CString(_T("ASK 测速包")); }

CMmiReqOnLineCount::CMmiReqOnLineCount() { m_eCommType = ECTReqOnLineCount; }
CMmiReqOnLineCount::~CMmiReqOnLineCount() = default;
CString CMmiReqOnLineCount::GetSummary() const { return CString(_T("ASK 在线人数")); }
