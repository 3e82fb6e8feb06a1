/*
 * Sets up the requests that register, extend, synchronise or cancel pushed data and gives each a
 * one-line summary. Constructors store the message type directly, with no plug-in type involved.
 * The four registration classes share one assignment helper, while the add, update and delete
 * requests are generated whole by two macros that differ in whether the summary shows a code.
 */
#include "MmiReqPush.h"

#include "MmiSummaryText.h"

namespace {

// A template rather than a base-class function, so it works on any class that has these five
// members under these names and lets this file reach them.
template <class T>
void AssignRealtime(T& dst, const T& src) {
  // The message type is copied too, so the target takes on the source's type along with its
  // content.
  dst.m_eCommType = src.m_eCommType;
  dst.m_iReserved = src.m_iReserved;
  dst.m_iMarketId = src.m_iMarketId;
  dst.m_StrMerchCode = src.m_StrMerchCode;
  dst.m_aAttachMerchs.Copy(src.m_aAttachMerchs);
}

}  // namespace

// Produces operator= and the destructor. The self test sits here, and AssignRealtime relies on it
// to avoid copying an array onto itself.
#define MMI_REALTIME_ASSIGN(Name)                         \
  Name& Name::operator=(const Name& src) {                \
    if (this != &src) AssignRealtime(*this, src);         \
    return *this;                                         \
  }                                                       \
  Name::~Name() = default;

CMmiRegisterPushTick::CMmiRegisterPushTick() { m_eCommType = ECTRegisterPushTick; }
MMI_REALTIME_ASSIGN(CMmiRegisterPushTick)
CString CMmiRegisterPushTick::GetSummary() const { return CString(_T("注册Tick推送")); }

CMmiRegisterPushPrice::CMmiRegisterPushPrice() { m_eCommType = ECTRegisterPushPrice; }
MMI_REALTIME_ASSIGN(CMmiRegisterPushPrice)
CString CMmiRegisterPushPrice::GetSummary() const {
  // The format and MerchListText have to agree on the slots: two numbers and then a string, in
  // that order.
  return mmi::MerchListText(_T("!!!!!!注册Price推送 %d [%d & \"%s\"]"), m_iMarketId, m_StrMerchCode, m_aAttachMerchs);
}

CMmiRegisterPushLevel2::CMmiRegisterPushLevel2() { m_eCommType = ECTRegisterPushLevel2; }
MMI_REALTIME_ASSIGN(CMmiRegisterPushLevel2)
CString CMmiRegisterPushLevel2::GetSummary() const { return CString(_T("注册Level2推送")); }

CMmiAddRegisterPushPrice::CMmiAddRegisterPushPrice() { m_eCommType = ECTAddRegisterPushPrice; }
MMI_REALTIME_ASSIGN(CMmiAddRegisterPushPrice)
CString CMmiAddRegisterPushPrice::GetSummary() const {
  // Differs from the plain registration text only by the leading word for "added", which is what
  // separates the two in a log.
  return mmi::MerchListText(_T("!!!!!!新增注册Price推送 %d [%d & \"%s\"]"), m_iMarketId, m_StrMerchCode,
                       m_aAttachMerchs);
}

CMmiCancelAttendMerch::CMmiCancelAttendMerch() { m_eCommType = ECTCancelAttendMerch; }

CMmiCancelAttendMerch::~CMmiCancelAttendMerch() = default;

CString CMmiCancelAttendMerch::GetSummary() const {
  // The list here is m_aPushMerchs, not m_aAttachMerchs, so this class could not use
  // AssignRealtime.
  return mmi::MerchListText(_T("ASK 取消实时 %d [%d & \"%s\"]"), m_iMarketId, m_StrMerchCode, m_aPushMerchs);
}

// Defines constructor, destructor and summary in one go. Fmt must contain exactly one %d, since
// the market number is the only argument passed.
#define MMI_PUSH_MARKET_REQ(Name, Code, Fmt)  \
  Name::Name() { m_eCommType = Code; }        \
  Name::~Name() = default;                    \
  CString Name::GetSummary() const {          \
    CString text;                             \
    text.Format(Fmt, m_iMarketId);            \
    return text;                              \
  }

// Fmt must take a %d and then a %s, in that order; swapping them would make Format read a number
// as a pointer.
#define MMI_PUSH_MERCH_REQ(Name, Code, Fmt)                       \
  Name::Name() { m_eCommType = Code; }                            \
  Name::~Name() = default;                                        \
  CString Name::GetSummary() const {                              \
    CString text;                                                 \
    text.Format(Fmt, m_iMarketId, m_StrMerchCode.GetString());    \
    return text;                                                  \
  }

// Requests come in threes of add, synchronise and delete. Each pairs a class with its message code
// and text, so a new one needs all three parts to match.
MMI_PUSH_MARKET_REQ(CMmiReqAddPushGeneralNormal, ECTReqAddPushGeneralNormal,
                    _T("ASK 请求增加推送指数普通数据, 市场号%d"))
MMI_PUSH_MARKET_REQ(CMmiReqUpdatePushGeneralNormal, ECTReqUpdatePushGeneralNormal,
                    _T("ASK 请求同步推送指数普通数据, 市场号%d"))
MMI_PUSH_MARKET_REQ(CMmiReqDelPushGeneralNormal, ECTReqDelPushGeneralNormal,
                    _T("ASK 请求删除推送指数普通数据, 市场号%d"))
// The trend-index summaries name the market only.
MMI_PUSH_MARKET_REQ(CMmiReqAddPushMerchTrendIndex, ECTReqAddPushMerchTrendIndex,
                    _T("ASK 请求增加推送商品分时指标数据, 市场号%d"))
MMI_PUSH_MARKET_REQ(CMmiReqUpdatePushMerchTrendIndex, ECTReqUpdatePushMerchTrendIndex,
                    _T("ASK 请求同步推送商品分时指标数据, 市场号%d"))
MMI_PUSH_MARKET_REQ(CMmiReqDelPushMerchTrendIndex, ECTReqDelPushMerchTrendIndex,
                    _T("ASK 请求删除推送商品分时指标数据, 市场号%d"))
MMI_PUSH_MERCH_REQ(CMmiReqAddPushMinuteBS, ECTReqAddPushMinuteBS,
                   _T("ASK 请求增加推送商品分钟内外盘数据, 市场号%d 代码 %s"))
MMI_PUSH_MERCH_REQ(CMmiReqUpdatePushMinuteBS, ECTReqUpdatePushMinuteBS,
                   _T("ASK 请求同步推送商品分钟内外盘数据, 市场号%d 代码 %s"))
MMI_PUSH_MERCH_REQ(CMmiReqDelPushMinuteBS, ECTReqDelPushMinuteBS,
                   _T("ASK 请求删除推送商品分钟内外盘数据, 市场号%d 代码 %s"))
