/*
 * Builds the requests for period figures of a list of merchs and picks the matching records out of
 * what the server sends back. One pass fills a query and a push subscription with the same merchs,
 * so both cover the same set. On arrival a message is checked for its plug-in type, command and
 * period, and gives null when it is not the one wanted. Records are then tied to merchs by code
 * and market, and stored figures are looked up by merch pointer.
 */
#include "TimeSalePeriodData.h"

#include "AbsCenterManager.h"
#include "Merch.h"
#include "MerchManager.h"

E_CommTypePlugIn CTimeSalePeriodData::PushCommandOf(int iPeriodDays) {
  switch (iPeriodDays) {
    case 1: return ECTPIReqPushTickEx;
    case 3: return ECTPIReqPushPeriodTickEx3;
    case 5: return ECTPIReqPushPeriodTickEx5;
    case 10: return ECTPIReqPushPeriodTickEx10;
    default: return ECTPIReqPushMerchIndex;
  }
}

bool CTimeSalePeriodData::BuildFigureRequests(const std::vector<CMerch*>& aMerchs, int iPeriodDays,
                                              CMmiReqPeriodTickEx& Figures, CMmiReqPushPlugInMerchData& Push) {
  // The period travels as one byte, so iPeriodDays must lie within 0 to 255.
  const uint8_t period = static_cast<uint8_t>(iPeriodDays);
  bool first = true;
  for (CMerch* m : aMerchs) {
    // a code cut to the requests' field would ask for another merch
    if (!m || m->m_StrMerchCode.GetLength() > kCodeFieldSize) continue;
    // The first usable merch fills the messages' own fields and later ones go into the arrays:
    // three merchs give one head and two entries in each.
    if (first) {
      Figures.m_iMarketId = Push.m_iMarketId = m->m_iMarketId;
      Figures.m_StrMerchCode = Push.m_StrMerchCode = m->m_StrMerchCode;
      Figures.m_ucPeriod = period;
      Push.m_wPushKind = 4;
      first = false;
      continue;
    }
    Figures.m_aPeriodMerchs.Add(CPeriodMerchKey(m->m_iMarketId, m->m_StrMerchCode, period));
    T_ReqPushMerchData p;
    p.m_iMarketId = m->m_iMarketId;
    p.m_StrMerchCode = m->m_StrMerchCode;
    p.m_wPushKind = 4;
    Push.m_aPushMerchs.Add(p);
  }
  // The head code stays empty when the list is empty or every merch was skipped. Both messages
  // must come in with empty codes, since an old one would pass this test.
  if (Figures.m_StrMerchCode.IsEmpty()) return false;
  Push.m_eCommTypePlugIn = PushCommandOf(iPeriodDays);
  return true;
}

// The result points into pMsg, or into Local for the one-day push, so it must not outlive either.
const CArray<T_TickEx, const T_TickEx&>* CTimeSalePeriodData::FiguresOf(const CMmiCommBase* pMsg, int iPeriodDays,
                                                                        CMmiRespPeriodTickEx& Local) {
  if (!pMsg || pMsg->m_eCommType != ECTRespPlugIn) return nullptr;
  const auto* plugIn = dynamic_cast<const CMmiCommBasePlugIn*>(pMsg);
  if (!plugIn) return nullptr;
  switch (static_cast<int>(plugIn->m_eCommTypePlugIn)) {
    case ECTPIRespPeriodTickEx: {
      const auto* r = dynamic_cast<const CMmiRespPeriodTickEx*>(plugIn);
      return r && static_cast<int>(r->m_ucPeriod) == iPeriodDays ? &r->m_aTickEx : nullptr;
    }
    case ECTPIPushPeriodTickEx3:
    case ECTPIPushPeriodTickEx5:
    case ECTPIPushPeriodTickEx10: {
      // A push is matched by its command, not by m_ucPeriod: a five-day push gives null when
      // iPeriodDays is 3.
      const int days = plugIn->m_eCommTypePlugIn == ECTPIPushPeriodTickEx3   ? 3
                       : plugIn->m_eCommTypePlugIn == ECTPIPushPeriodTickEx5 ? 5
                                                                             : 10;
      const auto* r = dynamic_cast<const CMmiRespPeriodTickEx*>(plugIn);
      return r && days == iPeriodDays ? &r->m_aTickEx : nullptr;
    }
    case ECTPIPushTickEx: {
      const auto* r = dynamic_cast<const CMmiRespTickEx*>(plugIn);
      if (!r || iPeriodDays != 1) return nullptr;
      // The one-day push is another message class, so its records are copied into Local to leave
      // by the same return type.
      Local.m_ucPeriod = 0;
      Local.m_aTickEx.Copy(r->m_aTickEx);
      return &Local.m_aTickEx;
    }
    default: return nullptr;
  }
}

const CMmiRespPeriodMerchSort* CTimeSalePeriodData::SortAnswerOf(const CMmiCommBase* pMsg) {
  if (!pMsg || pMsg->m_eCommType != ECTRespPlugIn) return nullptr;
  const auto* plugIn = dynamic_cast<const CMmiCommBasePlugIn*>(pMsg);
  if (!plugIn || plugIn->m_eCommTypePlugIn != ECTPIRespPeriodMerchSort) return nullptr;
  return dynamic_cast<const CMmiRespPeriodMerchSort*>(plugIn);
}

CMerch* CTimeSalePeriodData::FindMerch(CAbsCenterManager* pCenter, const T_TickEx& Record) const {
  CMerch* m = nullptr;
  return pCenter->GetMerchManager().FindMerch(Record.m_StrMerchCode, Record.m_iMarketId, m) ? m : nullptr;
}

// A merch with no entry gets one shared default record, so callers need no null test and the
// lookup adds nothing to the map.
const T_TickEx& CTimeSalePeriodData::Get(CMerch* pMerch) const {
  static const T_TickEx kZero;
  auto it = m_mapFigures.find(pMerch);
  return it == m_mapFigures.end() ? kZero : it->second;
}
