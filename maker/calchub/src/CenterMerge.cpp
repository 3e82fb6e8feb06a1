// Answers and pushes merged into the market tree on the UI thread, then told
// to the listeners through the frame's messages: realtime prices with their
// push flags, pushed ticks, report pages, market snapshots, the Hong Kong and
// index data of a merch, and plug-in answers by their type.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include <tinyxml.h>

#include "Breed.h"
#include "CenterManager.h"
#include "Clock.h"
#include "FileSystem.h"
#include "Market.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchTimeSales.h"
#include "MmiCommBasePlugIn.h"
#include "MmiRespHongKong.h"
#include "MmiRespIndex.h"
#include "MmiRespPlugIn.h"
#include "MmiReqQuote.h"
#include "MmiRespQuote.h"
#include "OfflineLink.h"
#include "PathFactory.h"
#include "Payload.h"
#include "RealtimePrice.h"
#include "XmlReader.h"

namespace {
// the A+H views read no more of the pair table than this
constexpr size_t kMaxAHTableBytes = size_t(4) << 20;
void MarkAll(T_QuotePushFlag& Flags) {
  for (DWORD& w : Flags.m_auiFlags) w = ~DWORD(0);
}
void MarkAlso(T_QuotePushFlag& Flags, const T_QuotePushFlag& More) {
  for (int i = 0; i < T_QuotePushFlag::KWordCount; ++i) Flags.m_auiFlags[i] |= More.m_auiFlags[i];
}
template <class T>
void CopyItems(CArray<T>& aTo, const CArray<T, const T&>& aFrom) {
  aTo.SetSize(aFrom.GetSize());
  for (INT_PTR i = 0; i < aFrom.GetSize(); ++i) aTo[i] = aFrom[i];
}
// An answer is a merch's whole series; a push adds its minute or renews the last (the merch's own
// rule, `update`). False when nothing changed.
template <class T, class Update>
bool MergeSeries(CArray<T>& aSeries, const CArray<T, const T&>& aNew, bool bPush, Update update) {
  if (!bPush) {
    CopyItems(aSeries, aNew);
    return true;
  }
  CArray<T> pushed;
  CopyItems(pushed, aNew);
  return update(pushed) != 0;
}
}  // namespace

CMerch* CCenterManager::FindMerch(int32_t iMarketId, const CString& StrCode) {
  CMerch* merch = nullptr;
  return m_MerchManager.FindMerch(StrCode, iMarketId, merch) ? merch : nullptr;
}

void CCenterManager::MerchsOfKeys(const CArray<CMerchKey, const CMerchKey&>& aKeys, CArray<CMerch*, CMerch*>& aOut) {
  aOut.RemoveAll();
  for (const CMerchKey& k : aKeys)
    if (CMerch* m = FindMerch(k.m_iMarketId, k.m_StrMerchCode)) aOut.Add(m);
}

// ---- realtime prices ----------------------------------------------------------------------

void CCenterManager::OnRealtimePrices(const CArray<CRealtimePrice*, CRealtimePrice*>& aPrices) {
  OnRealtimePrices(aPrices, false);
}

void CCenterManager::OnRealtimePrices(const CArray<CRealtimePrice*, CRealtimePrice*>& aPrices, bool bPushed) {
  CheckUiThread("OnRealtimePrices");
  const uint64_t nowMs = qtclock::NowMs();  // a packet arrives at one time
  for (CRealtimePrice* p : aPrices) {
    if (!p) continue;
    NoteServerTime(p->m_TimeCurrent.m_time.GetTime(), nowMs);
    if (CMerch* merch = FindMerch(p->m_iMarketId, p->m_StrMerchCode)) {
      uint8_t& state = m_mapQuoteState[merch];
      const bool told = MergePrice(*merch, *p, state);
      // a part before the server's whole quote: that quote is wanted
      if (p->m_uiPartial && !(state & kQuoteFull)) AskWholeQuote(*merch);
      if (!told) continue;
      if (state & kQuoteFull) FoldQuoteIntoBars(*merch, bPushed);
      PostPriceNotice(merch, state, bPushed);
      if (merch->m_pRealtimePrice && (state & kQuoteFull))
        m_DataListeners.ForEach(
            [&](CViewDataListner* l) { l->OnRealtimePrice(*merch->m_pRealtimePrice, 0, 0, bPushed); });
    }
  }
}

bool CCenterManager::MergePrice(CMerch& Merch, const CRealtimePrice& Price, uint8_t& uiState) {
  CRealtimePrice*& quote = Merch.m_pRealtimePrice;
  const bool whole = (uiState & kQuoteFull) != 0;
  if (Price.m_uiPartial) {
    if (!quote && m_pOffline) {
      // a part of a quote lands on the last one kept offline, when there is one
      CRealtimePrice kept;
      if (m_pOffline->ReadPrice(Merch.m_iMarketId, Merch.m_StrMerchCode, kept)) {
        quote = new CRealtimePrice(kept);
        quote->m_iMarketId = Merch.m_iMarketId;
        quote->m_StrMerchCode = Merch.m_StrMerchCode;
        quote->m_Mask.Clear();
      }
    }
    // the price was found as this merch's (its code in any case): only a quote kept under another merch is refused
    if (!quote) {
      // no quote to show a part on: it waits for the whole one, a quote of its fields alone (the
      // previous close and the open 0) would give every change against 0
      auto [at, first] = m_mapWaitingPart.try_emplace(&Merch);
      CRealtimePrice& part = at->second;
      if (first) {
        part.m_iMarketId = Merch.m_iMarketId;
        part.m_StrMerchCode = Merch.m_StrMerchCode;
        part.m_Mask.Clear();
      }
      if (part.PartCopy(Price)) {
        MarkAlso(part.m_Mask, Price.m_Mask);
        if (part.m_TimeCurrent < Price.m_TimeCurrent) part.m_TimeCurrent = Price.m_TimeCurrent;
      }
      return false;
    }
    if (!quote->PartCopy(Price)) return false;
    MarkAlso(quote->m_Mask, Price.m_Mask);
    if (!whole) MarkAlso(m_mapPushedPart[&Merch], Price.m_Mask);
    // a part keeps its fields only: the quote's time is the push's
    if (quote->m_TimeCurrent < Price.m_TimeCurrent) quote->m_TimeCurrent = Price.m_TimeCurrent;
    // only the server's whole quote, with the parts since, is kept offline
    if (whole && m_pOffline) m_pOffline->WritePrice(*quote);
    return true;
  }
  // a whole quote: what was pushed after it was made stays as pushed
  CRealtimePrice pushed;
  bool anyPushed = false;
  if (auto w = m_mapWaitingPart.find(&Merch); w != m_mapWaitingPart.end()) {
    pushed = w->second;
    anyPushed = true;
    m_mapWaitingPart.erase(w);
  } else if (quote && !whole) {
    if (auto f = m_mapPushedPart.find(&Merch); f != m_mapPushedPart.end()) {
      pushed = *quote;
      pushed.m_Mask = f->second;
      anyPushed = true;
    }
  }
  m_mapPushedPart.erase(&Merch);
  const CMsTime newest = quote && whole ? quote->m_TimeCurrent : pushed.m_TimeCurrent;
  const bool older = (whole || anyPushed) && newest.m_time.GetTime() != 0 && Price.m_TimeCurrent < newest;
  if (older && whole) return true;  // an answer made before the pushes since: they hold every field already
  const T_QuotePushFlag before = quote ? quote->m_Mask : T_QuotePushFlag();
  if (!quote) quote = new CRealtimePrice();
  *quote = Price;
  quote->m_iMarketId = Merch.m_iMarketId;
  quote->m_StrMerchCode = Merch.m_StrMerchCode;
  quote->m_uiPartial = 0;
  quote->m_Mask = before;
  MarkAll(quote->m_Mask);
  if (older) {
    pushed.m_iMarketId = Merch.m_iMarketId;
    pushed.m_StrMerchCode = Merch.m_StrMerchCode;
    quote->PartCopy(pushed);
    quote->m_TimeCurrent = pushed.m_TimeCurrent;
  }
  uiState |= kQuoteFull;
  if (m_pOffline) m_pOffline->WritePrice(*quote);
  return true;
}

void CCenterManager::AskWholeQuote(CMerch& Merch) {
  auto names = [&](const CMmiCommBase& r) {
    if (r.m_eCommType != ECTReqRealtimePrice) return false;
    const auto& p = static_cast<const CMmiReqRealtimePrice&>(r);
    if (p.m_iMarketId == Merch.m_iMarketId && p.m_StrMerchCode.CompareNoCase(Merch.m_StrMerchCode) == 0) return true;
    for (const CMerchKey& k : p.m_aAttachMerchs)
      if (k.IsSameMerch(Merch.m_iMarketId, Merch.m_StrMerchCode.GetString())) return true;
    return false;
  };
  const uint64_t now = qtclock::NowMs();
  for (const auto& [serial, pending] : m_mapPending)
    if (now - pending.ullSentMs <= kPendingLifeMs && pending.pReq && names(*pending.pReq)) return;
  for (const T_Batched& b : m_aBatch)
    if (b.pReq && names(*b.pReq)) return;
  for (const std::unique_ptr<CMmiCommBase>& r : m_aWaiting)
    if (r && names(*r)) return;
  CMmiReqRealtimePrice ask;
  ask.m_iMarketId = Merch.m_iMarketId;
  ask.m_StrMerchCode = Merch.m_StrMerchCode;
  RequestData(&ask, -1, 0);
}

void CCenterManager::FoldQuoteIntoBars(CMerch& Merch, bool bPushed, int iOnly) {
  const CRealtimePrice* quote = Merch.m_pRealtimePrice;
  if (!quote || !Merch.m_pMarket) return;
  // a quote of a day not traded yet (before the open) has no day bar to give
  if (quote->m_fVolumeTotal <= 0.f || quote->m_fPriceNew <= 0.f || quote->m_fPriceOpen <= 0.f) return;
  const CMarketInfo& info = Merch.m_pMarket->m_MarketInfo;
  std::vector<E_KLineTypeBase> changed;
  CMerchKLineNode* days = nullptr;
  for (CMerchKLineNode* node : Merch.m_aKLinesForMerch) {
    if (!node || node->m_KLines.GetSize() == 0) continue;
    const E_KLineTypeBase type = node->m_eKLineTypeBase;
    if (type == EKTBDay) days = node;
    const bool dayBased = type == EKTBDay || type == EKTBMonth;
    // a month is made after the days; a minute series hears each trade once, from its push
    if (!dayBased && !bPushed) continue;
    if (iOnly >= 0 && type != iOnly && !(iOnly == EKTBDay && type == EKTBMonth)) continue;
    const INT_PTR n = node->m_KLines.GetSize();
    const CKLine last = node->m_KLines[n - 1];
    if (!node->ProcessRealtimePrice(info.m_iInitializePerDay, info.m_aOCTimes, *quote)) continue;
    if (node->m_KLines.GetSize() != n || !(node->m_KLines[n - 1] == last)) changed.push_back(type);
  }
  // the month of the held days, when they reach back before its first day
  const INT_PTR d = days ? days->m_KLines.GetSize() : 0;
  if (d > 1) {
    CGmtTime today = days->m_KLines[d - 1].m_TimeCurrent;
    SaveDay(today);
    const bool wholeMonth = !IsSameMonth(days->m_KLines[0].m_TimeCurrent, today);
    for (CMerchKLineNode* node : Merch.m_aKLinesForMerch) {
      if (!wholeMonth || !node || node->m_eKLineTypeBase != EKTBMonth || node->m_KLines.GetSize() == 0) continue;
      const CKLine last = node->m_KLines[node->m_KLines.GetSize() - 1];
      if (!node->SetMonthFromDays(days->m_KLines, today.GetTime(), quote->m_fVolumeTotal, quote->m_fAmountTotal))
        continue;
      const bool noted = std::find(changed.begin(), changed.end(), EKTBMonth) != changed.end();
      if (!noted && !(node->m_KLines[node->m_KLines.GetSize() - 1] == last)) changed.push_back(EKTBMonth);
    }
  }
  for (E_KLineTypeBase type : changed) DispatchDataNotify(EDNKMerchKLine, &Merch, type);
}

void CCenterManager::UpdateRealtimePrice(const CRealtimePrice& Price, int, int, int) {
  CArray<CRealtimePrice*, CRealtimePrice*> one;
  CRealtimePrice copy(Price);
  one.Add(&copy);
  OnRealtimePrices(one, true);
}

// ---- pushed ticks -------------------------------------------------------------------------

void CCenterManager::MergePushedTicks(const CMmiPushTick& Push) {
  CheckUiThread("MergePushedTicks");
  CMerch* merch = FindMerch(Push.m_iMarketId, Push.m_StrMerchCode);
  if (!merch || Push.m_aTicks.IsEmpty()) return;
  if (!merch->m_pMerchTimeSales) {
    merch->m_pMerchTimeSales = new CMerchTimeSales();
    merch->m_pMerchTimeSales->m_iMarketId = merch->m_iMarketId;
    merch->m_pMerchTimeSales->m_StrMerchCode = merch->m_StrMerchCode;
  }
  CArray<CTick> added;
  for (const CTick& t : Push.m_aTicks) {
    if (!merch->m_pMerchTimeSales->ProcessRealtimeTick(t)) continue;  // faulty, or older than the series
    if (!merch->m_pRealtimeTick) merch->m_pRealtimeTick = new CTick();
    *merch->m_pRealtimeTick = t;
    added.Add(t);
  }
  if (added.IsEmpty()) return;
  m_DataListeners.ForEach([&](CViewDataListner* l) { l->OnRealtimeTick(Push, 0); });
  if (m_pOffline) m_pOffline->WriteTicks(merch->m_iMarketId, merch->m_StrMerchCode, std::move(added));
  PostDataNotify(EDNKMerchTimeSales, merch, 1);
}

// ---- reports and snapshots ----------------------------------------------------------------

void CCenterManager::MergeReport(const CMmiCommBase& Msg) {
  CheckUiThread("MergeReport");
  CArray<CMerch*, CMerch*> merchs;
  if (Msg.m_eCommType == ECTRespReport) {
    const auto& r = static_cast<const CMmiRespReport&>(Msg);
    MerchsOfKeys(r.m_aMerchKeys, merchs);
    const int count = static_cast<int>(merchs.GetSize());
    m_ViewListeners.ForEach([&](CIoViewListner* p) {
      p->OnVDataReportUpdate(r.m_iMarketId, r.m_iSortType, r.m_bDescending, r.m_iBeginPos, count, merchs);
    });
  } else if (Msg.m_eCommType == ECTRespBlockReport) {
    const auto& r = static_cast<const CMmiRespBlockReport&>(Msg);
    MerchsOfKeys(r.m_aMerchKeys, merchs);
    const int count = static_cast<int>(merchs.GetSize());
    m_ViewListeners.ForEach([&](CIoViewListner* p) {
      p->OnVDataBlockReportUpdate(r.m_iBlockId, r.m_iSortType, r.m_bDescending, r.m_iBeginPos, count, merchs);
    });
  } else if (Msg.m_eCommType == ECTRespLinkMainMerch) {
    const auto& r = static_cast<const CMmiRespLinkMainMerch&>(Msg);
    MerchsOfKeys(r.m_aMerchKeys, merchs);
    const int total = r.m_iTotal >= 0 ? r.m_iTotal : static_cast<int>(r.m_aMerchKeys.GetSize());
    m_ViewListeners.ForEach([&](CIoViewListner* p) { p->OnVDataLinkMainMerchUpdate(total, merchs); });
  }
}

void CCenterManager::MergeSnapshots(const CMmiRespMarketSnapshot& Resp) {
  CheckUiThread("MergeSnapshots");
  for (const CMarketSnapshotInfo& s : Resp.m_aSnapshots) {
    CMarket* market = nullptr;
    if (!m_MerchManager.FindMarket(s.m_iMarketId, market) || !market) continue;
    market->m_MarketSnapshotInfo = s;
    PostDataNotify(EDNKMarketSnapshot, reinterpret_cast<CMerch*>(static_cast<intptr_t>(s.m_iMarketId)), 0);
  }
}

// ---- Hong Kong and index data of a merch --------------------------------------------------

void CCenterManager::MergeQuoteExtras(const CMmiCommBase& Msg) {
  CheckUiThread("MergeQuoteExtras");
  auto notify = [&](int kind, int32_t market, const CString& code, int param = 0) {
    if (CMerch* m = FindMerch(market, code)) PostDataNotify(kind, m, param);
  };
  switch (Msg.m_eCommType) {
    case ECTRespOddLot: {
      const auto& r = static_cast<const CMmiRespOddLot&>(Msg);
      notify(EDNKOddLot, r.m_iMarketId, r.m_StrMerchCode);
      break;
    }
    case ECTRespLinkMerch: {
      const auto& r = static_cast<const CMmiRespLinkMerch&>(Msg);
      if (CMerch* m = FindMerch(r.m_iMarketId, r.m_StrMerchCode)) {
        CArray<CMerch*, CMerch*> links;
        MerchsOfKeys(r.m_aMerchKeys, links);
        m->m_aLinkMerchs.RemoveAll();
        for (CMerch* l : links) m->m_aLinkMerchs.Add(l);
        PostDataNotify(EDNKLinkMerch, m, 0);
      }
      break;
    }
    case ECTRespFreeText: {
      const auto& r = static_cast<const CMmiRespFreeText&>(Msg);
      // the merch keeps its text, for the views to read when they hear of it
      if (CMerch* m = FindMerch(r.m_iMarketId, r.m_StrMerchCode)) m->OnMerchFreeTextUpdate(r.m_StrFreeText);
      notify(EDNKFreeText, r.m_iMarketId, r.m_StrMerchCode);
      break;
    }
    case ECTRespMerchSummary: {
      const auto& r = static_cast<const CMmiRespMerchSummary&>(Msg);
      if (CMerch* m = FindMerch(r.m_iMarketId, r.m_StrMerchCode)) m->OnMerchSummaryUpdate(r.m_StrSummary);
      notify(EDNKMerchSummary, r.m_iMarketId, r.m_StrMerchCode);
      break;
    }
    case ECTRespSpreatTable: {
      const auto& r = static_cast<const CMmiRespSpreatTable&>(Msg);
      std::vector<T_SpreatTable>& tables = m_mapSpreadTables[r.m_iMarketId];
      tables.assign(r.m_aSpreatTables.begin(), r.m_aSpreatTables.end());
      if (r.m_iMarketId >= 0)
        PostDataNotify(EDNKSpreadTable, reinterpret_cast<CMerch*>(static_cast<intptr_t>(r.m_iMarketId)), 0);
      break;
    }
    case ECTRespAHsym: {
      // the pair table becomes the public "AHcfg.xml" the A+H views read; an empty answer, or one that is
      // not a readable XML document, keeps the file
      const auto& r = static_cast<const CMmiRespAHsym&>(Msg);
      TiXmlDocument table;
      if (!r.m_strAHData.empty() &&
          ReadXmlText(table, r.m_strAHData, TIXML_ENCODING_UTF8, {.maxBytes = kMaxAHTableBytes}) == XmlReadResult::Ok &&
          table.RootElement()) {
        const std::string native = qtsys::NativePath(CPathFactory::GetAHcfgPath().GetString());
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(native).parent_path(), ec);
        qtsys::WriteFileAtomically(native, r.m_strAHData);
      }
      PostDataNotify(EDNKAHsym, nullptr, 0);
      break;
    }
    case ECTRespBrokerInOut: {
      const auto& r = static_cast<const CMmiRespBrokerInOut&>(Msg);
      if (CMerch* m = FindMerch(r.m_iMarketId, r.m_StrMerchCode)) {
        CopyItems(m->m_aBrokerInOut, r.m_aBrokerIOItems);
        PostDataNotify(EDNKBrokerInOut, m, 0);
      }
      break;
    }
    case ECTRespBrokerBuySell: {
      // the answer names the broker in its first head value; its lists are
      // read back through FindBrokerByNumber
      const auto& r = static_cast<const CMmiRespBrokerBuySell&>(Msg);
      if (r.m_iHeadValue1 > 0) {
        auto& lists = m_mapBrokerStocks[r.m_iHeadValue1];
        lists.first.assign(r.m_aBuyItems.begin(), r.m_aBuyItems.end());
        lists.second.assign(r.m_aSellItems.begin(), r.m_aSellItems.end());
      }
      PostDataNotify(EDNKBrokerBuySell, reinterpret_cast<CMerch*>(static_cast<intptr_t>(r.m_iHeadValue1)), 0);
      break;
    }
    case ECTRespGeneralNormal:
    case ECTPushGeneralNormal: {
      const auto& r = static_cast<const CMmiRespGeneralNormal&>(Msg);
      CMerch* m = GeneralIndexMerch(r.m_iMarketId);
      if (!m) break;
      MergeGeneralNormals(m_mapGeneralNormals[m], r.m_aGeneralNormals, Msg.m_eCommType == ECTPushGeneralNormal);
      PostDataNotify(EDNKGeneralNormal, m, 0);
      break;
    }
    case ECTRespGeneralFinance: {
      const auto& r = static_cast<const CMmiRespGeneralFinance&>(Msg);
      CMerch* m = GeneralIndexMerch(r.m_iMarketId);
      if (!m) break;
      std::copy(std::begin(r.m_afFinanceValues), std::end(r.m_afFinanceValues), m_mapGeneralFinance[r.m_iMarketId].begin());
      PostDataNotify(EDNKGeneralFinance, m, 0);
      break;
    }
    case ECTRespMerchTrendIndex:
    case ECTPushMerchTrendIndex: {
      const auto& r = static_cast<const CMmiRespMerchTrendIndex&>(Msg);
      CMerch* m = FindMerch(r.m_iMarketId, r.m_StrMerchCode);
      if (m && MergeSeries(m->m_aMerchTrendIndexs, r.m_aTrendIndexes, Msg.m_eCommType == ECTPushMerchTrendIndex,
                           [m](const CArray<T_MerchTrendIndex>& a) { return m->OnMerchTrendIndexUpdate(a); }))
        PostDataNotify(EDNKMerchTrendIndex, m, 0);
      break;
    }
    case ECTRespMerchAuction: {
      const auto& r = static_cast<const CMmiRespMerchAuction&>(Msg);
      if (CMerch* m = FindMerch(r.m_iMarketId, r.m_StrMerchCode)) {
        CopyItems(m->m_aMerchAuctions, r.m_aAuctions);
        PostDataNotify(EDNKMerchAuction, m, 0);
      }
      break;
    }
    case ECTRespMinuteBS:
    case ECTPushMinuteBS: {
      const auto& r = static_cast<const CMmiRespMinuteBS&>(Msg);
      CMerch* m = FindMerch(r.m_iMarketId, r.m_StrMerchCode);
      if (m && MergeSeries(m->m_aMinuteBS, r.m_aMinuteBSs, Msg.m_eCommType == ECTPushMinuteBS,
                           [m](const CArray<T_MinuteBS>& a) { return m->OnMerchMinuteBSUpdate(a); }))
        PostDataNotify(EDNKMinuteBS, m, 0);
      break;
    }
    default: break;
  }
}

CMerch* CCenterManager::GeneralIndexMerch(int32_t iMarketId) {
  // the market's general figures belong to its big index
  if (iMarketId == 0) return FindMerch(0, u"000001");
  if (iMarketId == 1000) return FindMerch(1000, u"399001");
  return nullptr;
}

void CCenterManager::MergeGeneralNormals(std::vector<T_GeneralNormal>& aList,
                                         const CArray<T_GeneralNormal, const T_GeneralNormal&>& aNew, bool bPush) {
  if (!bPush) aList.clear();
  auto earlier = [](const T_GeneralNormal& a, const T_GeneralNormal& b) { return a.m_iTime < b.m_iTime; };
  for (const T_GeneralNormal& g : aNew) {
    // one record per minute: a later one of the same time replaces it
    auto at = std::lower_bound(aList.begin(), aList.end(), g, earlier);
    if (at != aList.end() && at->m_iTime == g.m_iTime)
      *at = g;
    else
      aList.insert(at, g);
  }
  if (aList.size() > kMaxGeneralNormals) aList.erase(aList.begin(), aList.end() - kMaxGeneralNormals);
}

void CCenterManager::GetGeneralNormals(CMerch* pMerch, CArray<T_GeneralNormal, const T_GeneralNormal&>& aOut) {
  CheckUiThread("GetGeneralNormals");
  aOut.RemoveAll();
  auto it = m_mapGeneralNormals.find(pMerch);
  if (it == m_mapGeneralNormals.end()) return;
  for (const T_GeneralNormal& g : it->second) aOut.Add(g);
}

bool CCenterManager::GetGeneralFinance(int iMarketId, float (&afOut)[7]) {
  CheckUiThread("GetGeneralFinance");
  auto it = m_mapGeneralFinance.find(iMarketId);
  if (it == m_mapGeneralFinance.end()) return false;
  std::copy(it->second.begin(), it->second.end(), afOut);
  return true;
}

float CCenterManager::GetSpreadPriceStep(int iMarketId, const CString& StrSpreadKey, float fPrice, int iSide) {
  // bands in thousandths: the step of the band a price lies in, above it (side 1) or below it (side 0)
  auto it = m_mapSpreadTables.find(iMarketId);
  if (it == m_mapSpreadTables.end()) return 0.f;
  for (const T_SpreatTable& t : it->second) {
    if (!StrSpreadKey.IsEmpty() && t.m_StrTableCode.CompareNoCase(StrSpreadKey) != 0) continue;
    const double at = static_cast<double>(fPrice) * 1000.0;
    int32_t step = 0;
    for (const T_SpItem& band : t.m_aSpItems)
      if (iSide ? band.m_iFrom <= at : band.m_iFrom < at) step = band.m_iSpread;
    return step > 0 ? static_cast<float>(step / 1000.0) : 0.f;
  }
  return 0.f;
}

// ---- plug-in answers ----------------------------------------------------------------------

void CCenterManager::RoutePlugIn(const CMmiCommBase& Msg) {
  CheckUiThread("RoutePlugIn");
  // by type: the listeners that take plug-in answers, the plug-in data views, and the
  // stock-selection views for the selection's answers and pushes
  const auto* plugIn = dynamic_cast<const CMmiCommBasePlugIn*>(&Msg);
  const bool choosing = plugIn && (plugIn->m_eCommTypePlugIn == ECTPIRespChooseStock ||
                                   plugIn->m_eCommTypePlugIn == ECTPIPushChooseStock);
  m_ViewListeners.ForEach([&](CIoViewListner* p) {
    if (p->IsAttendPlugInData() || p->IsPlugInDataView() || (choosing && p->IsStockSelectView()))
      p->OnVDataPlugInResp(&Msg);
  });
  // a ranking is also told as merchs of the tree, in its order
  const auto* sort = plugIn && plugIn->m_eCommTypePlugIn == ECTPIRespMerchSort
                         ? dynamic_cast<const CMmiRespMerchSort*>(plugIn)
                         : nullptr;
  const auto* periodSort = plugIn && plugIn->m_eCommTypePlugIn == ECTPIRespPeriodMerchSort
                               ? dynamic_cast<const CMmiRespPeriodMerchSort*>(plugIn)
                               : nullptr;
  if (sort || periodSort) {
    CArray<CMerch*, CMerch*> merchs;
    MerchsOfKeys(sort ? sort->m_aMerchKeys : periodSort->m_aMerchKeys, merchs);
    const int market = sort ? sort->m_iMarketId : periodSort->m_iMarketId;
    const int type = sort ? sort->m_iSortType : periodSort->m_iSortType;
    const BOOL desc = sort ? sort->m_bDescending : periodSort->m_bDescending;
    const int start = sort ? sort->m_iBeginPos : periodSort->m_iBeginPos;
    const int count = static_cast<int>(merchs.GetSize());
    m_ViewListeners.ForEach(
        [&](CIoViewListner* p) { p->OnVDataMerchSortUpdate(market, type, desc, start, count, merchs); });
  }
  const HWND main = m_Hop.GetMainWnd();
  if (!main || !IsWindow(main)) return;
  // the frame keeps the selection state
  if (plugIn && plugIn->m_eCommTypePlugIn == ECTPIRespChooseStockStatus)
    if (const auto* status = dynamic_cast<const CMmiRespChooseStockStatus*>(plugIn)) {
      auto* copy = calchub::NewPayload<CMmiRespChooseStockStatus>(*status);
      if (!PostMessageW(main, kMsgChooseStockStatus, reinterpret_cast<WPARAM>(copy), 0)) CalchubFree(copy);
    }
  // and the market state
  if (plugIn && plugIn->m_eCommTypePlugIn == ECTPIRespDapanState)
    if (const auto* state = dynamic_cast<const CMmiRespDapanState*>(plugIn)) {
      auto* copy = calchub::NewPayload<CMmiRespDapanState>(*state);
      if (!PostMessageW(main, kMsgDapanState, reinterpret_cast<WPARAM>(copy), 0)) CalchubFree(copy);
    }
  // the frame hands a condition-selection result to the stock-selection views; the answer to a
  // condition request is the result of its whole mask (a push can carry only 16 bits of it)
  const auto* result = choosing ? dynamic_cast<const CMmiRespChooseStock*>(&Msg) : nullptr;
  const auto* picks = plugIn && plugIn->m_eCommTypePlugIn == ECTPIRespCRTEStategyChooseStock
                          ? dynamic_cast<const CMmiRespCRTEStategyChooseStock*>(plugIn)
                          : nullptr;
  if (!result && !picks) return;
  auto* copy = result ? calchub::NewPayload<CMmiRespChooseStock>(*result) : calchub::NewPayload<CMmiRespChooseStock>();
  if (picks) {
    copy->m_wChooseType = static_cast<uint32_t>(picks->m_iStrategyId);
    copy->m_aMerchKeys.Copy(picks->m_aMerchKeys);
  }
  if (!PostMessageW(main, kMsgSelectResult, reinterpret_cast<WPARAM>(copy), 0)) CalchubFree(copy);
}
