#include "MmiRespQuote.h"

#include "MmiOwnedArray.h"
#include "MmiSummaryText.h"

namespace {

CString Bracket(const CString& inner) { return CString(_T("[")) + inner + _T("]"); }

// "%02d:%02d:%02d:%03d:%d" tail of a tick time: milliseconds and sub-order.
CString TickTime(const CMsTime& t) {
  CString text;
  text.Format(_T("%s:%03d:%d"), mmi::TimeText(t.m_time).GetString(), static_cast<int>(t.m_milliseconds),
              static_cast<int>(t.m_subOrder));
  return text;
}

CString PriceText(LPCTSTR pszHead, const CArray<CRealtimePrice*, CRealtimePrice*>& prices) {
  CString head;
  head.Format(pszHead, static_cast<int>(prices.GetSize()));
  return mmi::ListText(head, prices, [](const CRealtimePrice* p) {
    if (p == nullptr) return CString(_T("[]"));
    CString text;
    text.Format(_T("[%d, \"%s\", %s.%d]"), p->m_iMarketId, p->m_StrMerchCode.GetString(),
                mmi::TimeText(p->m_TimeCurrent.m_time).GetString(), static_cast<int>(p->m_TimeCurrent.m_milliseconds));
    return text;
  });
}

CString KeyText(const CMerchKey& key) {
  CString text;
  text.Format(_T("[%d, \"%s\"]"), key.m_iMarketId, key.m_StrMerchCode.GetString());
  return text;
}

}  // namespace

// ---- history ------------------------------------------------------------------

CMmiRespMerchKLine::CMmiRespMerchKLine() { m_eCommType = ECTRespMerchKLine; }
CMmiRespMerchKLine::~CMmiRespMerchKLine() = default;

CString CMmiRespMerchKLine::GetSummary() const {
  const CMerchKLineNode& node = m_MerchKLineNode;
  CString text;
  text.Format(_T("ANS 历史K线 %s %d   {%d & \"%s\"}"), mmi::KLineTypeName(mmi::StoredValue(node.m_eKLineTypeBase)),
              static_cast<int>(node.m_KLines.GetSize()), node.m_iMarketId, node.m_StrMerchCode.GetString());
  const INT_PTR n = node.m_KLines.GetSize();
  if (n >= 1) text += Bracket(mmi::TimeText(node.m_KLines[0].m_TimeCurrent));
  if (n >= 2) {
    const CGmtTime& last = node.m_KLines[n - 1].m_TimeCurrent;
    if (last.GetTime() <= 0)
      text += _T("错误数据");
    else
      text += CString(_T("...")) + Bracket(mmi::TimeText(last));
  }
  return text;
}

CMmiRespMerchTimeSales::CMmiRespMerchTimeSales() { m_eCommType = ECTRespMerchTimeSales; }
CMmiRespMerchTimeSales::~CMmiRespMerchTimeSales() = default;

CString CMmiRespMerchTimeSales::GetSummary() const {
  const CMerchTimeSales& sales = m_MerchTimeSales;
  CString head;
  head.Format(_T("ANS 历史分笔 %d   {%d & \"%s\"}"), static_cast<int>(sales.m_Ticks.GetSize()), sales.m_iMarketId,
              sales.m_StrMerchCode.GetString());
  return mmi::ListText(head, sales.m_Ticks, [](const CTick& tick) { return Bracket(TickTime(tick.m_TimeCurrent)); });
}

// ---- realtime -------------------------------------------------------------------

CMmiRespRealtimePrice::CMmiRespRealtimePrice() { m_eCommType = ECTRespRealtimePrice; }
CMmiRespRealtimePrice::~CMmiRespRealtimePrice() { MmiDeleteOwnedArray(m_aRealtimePrices, m_PriceBlock); }
CString CMmiRespRealtimePrice::GetSummary() const { return PriceText(_T("ANS 实时Price %d   "), m_aRealtimePrices); }

CMmiPushPrice::CMmiPushPrice() { m_eCommType = ECTPushPrice; }
CMmiPushPrice::~CMmiPushPrice() { MmiDeleteOwnedArray(m_aRealtimePrices, m_PriceBlock); }
CString CMmiPushPrice::GetSummary() const { return PriceText(_T("推送 实时Price %d   "), m_aRealtimePrices); }

CMmiRespRealtimeTick::CMmiRespRealtimeTick() { m_eCommType = ECTRespRealtimeTick; }
CMmiRespRealtimeTick::~CMmiRespRealtimeTick() = default;
CString CMmiRespRealtimeTick::GetSummary() const { return CString(_T("ANS 实时推送Tick")); }

CMmiPushTick::CMmiPushTick() { m_eCommType = ECTPushTick; }
CMmiPushTick::~CMmiPushTick() = default;

CString CMmiPushTick::GetSummary() const {
  CString head;
  head.Format(_T("推送 实时Tick %d   {%d & \"%s\"}"), static_cast<int>(m_aTicks.GetSize()), m_iMarketId,
              m_StrMerchCode.GetString());
  return mmi::ListText(head, m_aTicks, [](const CTick& tick) {
    CString text;
    text.Format(_T("[%s ** %.2f ** %.f]"), TickTime(tick.m_TimeCurrent).GetString(),
                static_cast<double>(tick.m_fPriceNew), static_cast<double>(tick.m_fVolume));
    return text;
  });
}

CMmiRespRealtimeLevel2::CMmiRespRealtimeLevel2() { m_eCommType = ECTRespRealtimeLevel2; }
CMmiRespRealtimeLevel2::~CMmiRespRealtimeLevel2() = default;
CString CMmiRespRealtimeLevel2::GetSummary() const { return CString(); }

CMmiPushLevel2::CMmiPushLevel2() { m_eCommType = ECTPushLevel2; }
CMmiPushLevel2::~CMmiPushLevel2() = default;
CString CMmiPushLevel2::GetSummary() const { return CString(); }

// ---- report pages and snapshots ---------------------------------------------------

CMmiRespReport::CMmiRespReport() { m_eCommType = ECTRespReport; }
CMmiRespReport::~CMmiRespReport() = default;

CString CMmiRespReport::GetSummary() const {
  CString head;
  head.Format(_T("ANS 报价表 %d & %s & %s & %d[%d]   "), m_iMarketId, mmi::SortFieldName(m_iSortType),
              mmi::OrderName(m_bDescending), m_iBeginPos, static_cast<int>(m_aMerchKeys.GetSize()));
  return mmi::ListText(head, m_aMerchKeys, KeyText);
}

CMmiRespBlockReport::CMmiRespBlockReport() { m_eCommType = ECTRespBlockReport; }
CMmiRespBlockReport::~CMmiRespBlockReport() = default;
CString CMmiRespBlockReport::GetSummary() const { return CString(); }

CMmiRespLinkMainMerch::CMmiRespLinkMainMerch() { m_eCommType = ECTRespLinkMainMerch; }
CMmiRespLinkMainMerch::~CMmiRespLinkMainMerch() = default;

CString CMmiRespLinkMainMerch::GetSummary() const {
  CString head;
  head.Format(_T("ANS 报价表 %d & %d   "), m_iMarketId, static_cast<int>(m_aMerchKeys.GetSize()));
  return mmi::ListText(head, m_aMerchKeys, KeyText);
}

CMmiRespMarketSnapshot::CMmiRespMarketSnapshot() { m_eCommType = ECTRespMarketSnapshot; }
CMmiRespMarketSnapshot::~CMmiRespMarketSnapshot() = default;

CString CMmiRespMarketSnapshot::GetSummary() const {
  CString head;
  head.Format(_T("ANS 市场快照 %d   "), static_cast<int>(m_aSnapshots.GetSize()));
  return mmi::ListText(head, m_aSnapshots, [](const CMarketSnapshotInfo& s) {
    CString text;
    text.Format(_T("[%d, %d, %d]"), s.m_iMarketId, s.m_iSnapshotValue1, s.m_iSnapshotValue2);
    return text;
  });
}
