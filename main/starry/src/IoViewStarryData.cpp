// The starry view's requests: a queue of merchs fetched in batches of at most
// twenty attended at once, paced by the answers and by timers, a refresh of
// the whole block every five minutes while the market trades, and the
// arriving prices copied into the view's own table.
#include "AbsCenterManager.h"
#include "FinanceData.h"
#include "IoViewStarry.h"
#include "Market.h"
#include "MarketIOCTimeInfo.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiReqQuote.h"

namespace {
// The server's clock is used for all stamps and ages, so they agree with the trading sessions.
// Without a manager the time is 0.
int64_t Now(CAbsCenterManager* c) { return c ? c->GetServerTime().GetTime() : 0; }
// Slot 8, the value behind axis 76, tells whether usable finance data has arrived. A missing merch
// or missing data counts as not above.
bool FinanceAbove(CMerch* m, float f) { return m && m->m_pFinanceDataNew && m->m_pFinanceDataNew->GetSlotFloat(8) > f; }
}  // namespace

LRESULT CIoViewStarry::OnDataReady(WPARAM, LPARAM) {
  // Paints the empty chart first, before the work below begins.
  UpdateWindow();
  // This has to come before RecalcBounds, because GetMerchXY refuses every merch until the view is
  // ready.
  m_bReady = true;
  RecalcBounds();
  RestartRequests();
  SetTimer(kTimerRefresh, 300000, nullptr);
  return 1;
}

LRESULT CIoViewStarry::OnRecalcMsg(WPARAM, LPARAM) {
  RecalcBounds();
  return 0;
}

bool CIoViewStarry::GetLastUpdate(CMerch* pMerch, int64_t& t) const {
  auto it = m_mapLastUpdate.find(pMerch);
  if (it == m_mapLastUpdate.end()) return false;
  t = it->second;
  return true;
}

int CIoViewStarry::CountPriceAttended() const {
  int n = 0;
  for (const CSmartAttendMerch& a : GetAttendMerchs()) n += (a.m_uiDataKinds & kAttendPrice) ? 1 : 0;
  return n;
}

void CIoViewStarry::ClearAttended() { ClearAttendMerchs(); }

void CIoViewStarry::RestartRequests() {
  // Attendances left from before would take places in the new batch.
  ClearAttended();
  BuildRequestQueue();
}

void CIoViewStarry::BuildRequestQueue() {
  m_lstQueue.clear();
  if (!m_pCenterManager) return;
  const int64_t now = Now(m_pCenterManager);
  // Up to 200 merchs are all queued. In a larger block a merch is left out when its price is less
  // than 60 seconds old and, on a finance axis, slot 8 is above 100.
  const bool big = m_Block.m_aMerchs.GetSize() > 200;
  for (CMerch* m : m_Block.m_aMerchs) {
    if (!m) continue;
    int64_t last = 0;
    const bool fresh = m_mapPrices.count(m) && GetLastUpdate(m, last) && now - last < 60 &&
                       (!UsesFinanceAxis() || FinanceAbove(m, 100));
    if (!big || !fresh) m_lstQueue.push_back(m);
  }
  RequestNextBatch();
}

void CIoViewStarry::RequestNextBatch() {
  // Windows timers repeat until killed, and one call is enough for each request to go on.
  if (m_hWnd) KillTimer(kTimerNextBatch);
  if (!m_pCenterManager) return;
  const int64_t now = Now(m_pCenterManager);
  // attendances older than a minute are dropped: a merch that never answers blocks nothing
  std::vector<CMerch*> stale;
  for (const CSmartAttendMerch& a : GetAttendMerchs()) {
    auto it = m_mapRequestTime.find(a.m_pMerch);
    if (it == m_mapRequestTime.end()) continue;
    // New attendances are appended, so the list runs from the oldest request to the newest and the
    // first one still within a minute ends the search.
    if (now - it->second <= 60) break;
    stale.push_back(a.m_pMerch);
  }
  // This is done after the loop because UnattendMerch replaces the list being walked.
  for (CMerch* m : stale) UnattendMerch(m, kAttendPrice | kAttendFinance);
  // only the price attendances count against the batch: a finance answer that
  // never comes does not stop the queue
  int attended = CountPriceAttended();
  std::vector<CMerch*> batch;
  // With a batch size of twenty and five prices still awaited, up to fifteen merchs are added.
  // Those that need no refresh are dropped from the queue without taking a place.
  while (attended < kBatchSize && !m_lstQueue.empty()) {
    CMerch* m = m_lstQueue.front();
    m_lstQueue.pop_front();
    if (!NeedsRefresh(m)) continue;
    batch.push_back(m);
    ++attended;
  }
  AttendMerchs(batch, true);
  // Should no answer come, this timer starts the next batch after a minute. Setting it again
  // restarts the minute.
  if (!batch.empty() && m_hWnd) SetTimer(kTimerQuietMinute, 60000, nullptr);
  // The last merchs are on their way, so arriving prices need not start another batch.
  if (!batch.empty() && m_lstQueue.empty()) m_bBatchByTimer = true;
}

// Tells whether a newer price than the stored one can exist. When the market, the trading day or
// the last update is unknown, the answer is yes.
bool CIoViewStarry::NeedsRefresh(CMerch* pMerch) {
  if (!pMerch || !m_pCenterManager) return false;
  if (!pMerch->m_pMarket) return true;
  const CGmtTime now = m_pCenterManager->GetServerTime();
  CMarketIOCTimeInfo day;
  if (!pMerch->m_pMarket->GetRecentTradingDay(now, day, *pMerch)) return true;
  int64_t last = 0;
  if (!GetLastUpdate(pMerch, last)) return true;
  const int64_t t = now.GetTime();
  // The times come as pairs of open and close. With sessions 9:30 to 11:30 and 13:00 to 15:00, a
  // price from 11:33 needs no refresh at 11:50 but does at 13:01.
  for (INT_PTR i = 0; i + 1 < day.m_aOCTimes.GetSize(); i += 2) {
    const int64_t open = day.m_aOCTimes[i].GetTime(), close = day.m_aOCTimes[i + 1].GetTime();
    // A price counts as final only from two minutes after the close: one from 15:01 is fetched
    // again, one from 15:03 is not.
    if (open <= last && last < close + 120) return true;
    // a price from before a session that has opened since is not final
    if (last < open && open <= t) return true;
  }
  return false;
}

void CIoViewStarry::AttendMerchs(const std::vector<CMerch*>& aMerchs, bool bRequestNow) {
  CArray<CSmartAttendMerch, CSmartAttendMerch&> added;
  for (CMerch* m : aMerchs) {
    if (!m) continue;
    bool there = false;
    for (const CSmartAttendMerch& a : GetAttendMerchs())
      if (a.m_pMerch == m ||
          (a.m_pMerch && a.m_pMerch->m_iMarketId == m->m_iMarketId && a.m_pMerch->m_StrMerchCode == m->m_StrMerchCode))
        there = true;
    // The same merch may also occur twice within one call.
    for (const CSmartAttendMerch& a : added) there = there || a.m_pMerch == m;
    if (there) continue;
    CSmartAttendMerch e;
    e.m_pMerch = m;
    e.m_uiDataKinds = kAttendPrice;
    added.Add(e);
  }
  if (bRequestNow) RequestMerchData(added);  // sets the finance bit where it is wanted
  // Added after the request, so the stored entry carries the finance bit set there.
  for (CSmartAttendMerch& e : added) AddAttendMerch(e);
}

void CIoViewStarry::AttendMerch(CMerch* pMerch, bool bRequestNow) { AttendMerchs({pMerch}, bRequestNow); }

// Only the given bits are cleared: an entry waiting for price and finance stays in the list for
// finance after its price came. It is removed when no bit is left.
void CIoViewStarry::UnattendMerch(CMerch* pMerch, DWORD uiBits) {
  CArray<CSmartAttendMerch, CSmartAttendMerch&> list;
  list.Copy(GetAttendMerchs());
  bool found = false;
  // Runs backwards so that RemoveAt does not shift entries still to be visited.
  for (INT_PTR i = list.GetSize() - 1; i >= 0; --i) {
    if (list[i].m_pMerch != pMerch) continue;
    found = true;
    list[i].m_uiDataKinds &= ~uiBits;
    if (list[i].m_uiDataKinds == 0) list.RemoveAt(i);
  }
  if (!found) {
    m_mapRequestTime.erase(pMerch);
    return;
  }
  SetAttendMerchs(list);
}

void CIoViewStarry::RequestMerchData(const CArray<CSmartAttendMerch, CSmartAttendMerch&>& aEntries) {
  if (!m_pCenterManager) return;
  const int64_t now = Now(m_pCenterManager);
  CMmiReqRealtimePrice price;
  bool any = false;
  CArray<CSmartAttendMerch, CSmartAttendMerch&>& entries = const_cast<CArray<CSmartAttendMerch, CSmartAttendMerch&>&>(aEntries);
  for (CSmartAttendMerch& e : entries) {
    CMerch* m = e.m_pMerch;
    if (!m) continue;
    // RequestNextBatch measures the age of an attendance from this stamp.
    m_mapRequestTime[m] = now;
    // All prices go into one request: the first merch fills its main fields and the others are
    // attached. Finance files are asked for one by one.
    if (!any) {
      price.m_iMarketId = m->m_iMarketId;
      price.m_StrMerchCode = m->m_StrMerchCode;
      any = true;
    } else {
      price.m_aAttachMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
    }
    if (!FinanceAbove(m, 0)) e.m_uiDataKinds |= kAttendFinance;
    CMmiReqPublicFile file;
    file.m_iMarketId = m->m_iMarketId;
    file.m_StrMerchCode = m->m_StrMerchCode;
    file.m_ePublicFileType = EPFTFinance;
    DoRequestViewData(&file, false, true);
  }
  if (any) DoRequestViewData(&price, false, true);
}

void CIoViewStarry::RequestViewData() { RequestMerchData(GetAttendMerchs()); }

void CIoViewStarry::OnVDataForceUpdate() {
  // Renews the outstanding requests first; their new stamps keep RequestNextBatch from dropping
  // them as stale.
  RequestViewData();
  RequestNextBatch();
}

void CIoViewStarry::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  if (!pMerch || !pMerch->m_pRealtimePrice) return;
  m_mapPrices[pMerch] = *pMerch->m_pRealtimePrice;
  if (!m_bReady) {
    // The price is kept but gets no update stamp, so NeedsRefresh still asks for this merch once
    // the view is ready.
    UnattendMerch(pMerch, kAttendPrice);
    return;
  }
  UnattendMerch(pMerch, kAttendPrice);
  m_mapLastUpdate[pMerch] = Now(m_pCenterManager);
  // Prices also arrive for merchs outside the block, such as one attended by kTimerCurrent; they
  // are stored but have no star to move.
  if (!m_setBlockMerchs.count(pMerch)) return;
  // The next batch starts when fewer than three prices are outstanding, with 150 ms for further
  // answers to come in.
  if (!m_bBatchByTimer && CountPriceAttended() < 3 && m_hWnd) SetTimer(kTimerNextBatch, 150, nullptr);
  UpdateListRow(pMerch);
  // A price outside the bounds has scheduled a new scale for the whole chart. One inside moves a
  // single star, and such stars are collected and placed together.
  if (!ExtendBounds(pMerch, true)) {
    m_aPendingRedraw.push_back(pMerch);
    if (m_hWnd) SetTimer(kTimerPlace, 1000, nullptr);
  }
}

void CIoViewStarry::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) {
  if (iFileType != EPFTFinance || !pMerch) return;
  // any finance answer ends the finance attendance, with or without data
  UnattendMerch(pMerch, kAttendFinance);
  // New finance figures move a star only if an axis depends on them.
  if (!pMerch->m_pFinanceDataNew || !UsesFinanceAxis()) return;
  if (!ExtendBounds(pMerch, true)) {
    m_aPendingRedraw.push_back(pMerch);
    if (m_hWnd) SetTimer(kTimerPlace, 1000, nullptr);
  }
}

void CIoViewStarry::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  if (pMerch == m_pMerchXml) return;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
  // Each change restarts the 200 ms, so sweeping the mouse across many stars asks for the last one
  // only.
  if (pMerch && !HasAttendFlags(pMerch, kAttendPrice) && m_hWnd) SetTimer(kTimerCurrent, 200, nullptr);
}

void CIoViewStarry::RefreshTick() {
  // Fresh prices change nothing when both axes show finance values, and a queue that is not empty
  // means the previous round is still running.
  if ((IsFinanceAxis(m_Axis.m_iXAxis) && IsFinanceAxis(m_Axis.m_iYAxis)) || !m_lstQueue.empty()) return;
  bool refresh = true;
  CMerch* index = nullptr;
  // This one merch provides the trading day for the whole block. If it cannot be found, the
  // refresh goes ahead.
  if (m_pCenterManager && m_pCenterManager->GetMerchManager().FindMerch(u"000001", 0, index) && index &&
      index->m_pMarket) {
    CMarketIOCTimeInfo day;
    const CGmtTime now = m_pCenterManager->GetServerTime();
    if (index->m_pMarket->GetRecentTradingDay(now, day, *index) && now.GetTime() > day.m_TimeEnd.m_time.GetTime() + 120) {
      const int64_t end = day.m_TimeEnd.m_time.GetTime() + 120;
      // Up to fifteen merchs stand for the block. With an end at 15:00 the limit is 15:02: if each
      // was updated later than that, the round is skipped, while a single one from 15:01 starts
      // it.
      const INT_PTR n = std::min<INT_PTR>(15, m_Block.m_aMerchs.GetSize());
      bool final = n > 0;
      for (INT_PTR i = 0; i < n; ++i) {
        int64_t last = 0;
        if (!GetLastUpdate(m_Block.m_aMerchs[i], last) || last <= end) final = false;
      }
      refresh = !final;
    }
  }
  if (!refresh) return;
  // This round is paced by the two second timer below and not by arriving prices.
  m_bBatchByTimer = true;
  BuildRequestQueue();
  if (m_hWnd) SetTimer(kTimerRefreshBatch, 2000, nullptr);
}

void CIoViewStarry::OnTimer(UINT_PTR nIDEvent) {
  switch (nIDEvent) {
    case kTimerRefresh: RefreshTick(); break;
    case kTimerBounds:
      // While zoomed the bounds are the chosen section, which a recalculation would replace with
      // the whole range.
      if (!m_bZoomed) RecalcBounds();
      KillTimer(kTimerBounds);
      break;
    case kTimerPlace:
      // The queue may already be empty, because a paint in between places the waiting stars
      // itself.
      if (!m_aPendingRedraw.empty()) {
        UpdateStarRects(m_aPendingRedraw);
        Invalidate();
      }
      m_aPendingRedraw.clear();
      KillTimer(kTimerPlace);
      break;
    case kTimerBlink:
      m_bBlinkPhase = !m_bBlinkPhase;
      DrawBlinkStars();
      break;
    case kTimerNextBatch: RequestNextBatch(); break;
    case kTimerQuietMinute:
      // A minute has passed without a new batch, so the queue is pushed on.
      SetTimer(kTimerNextBatch, 150, nullptr);
      KillTimer(kTimerQuietMinute);
      break;
    case kTimerRefreshBatch:
      RequestNextBatch();
      // The timer keeps feeding batches until the queue has run dry.
      if (m_lstQueue.empty()) KillTimer(kTimerRefreshBatch);
      break;
    case kTimerCurrent:
      // The merch is checked only now, after the pause, so a price that arrived meanwhile saves
      // the request.
      if (m_pMerchXml && NeedsRefresh(m_pMerchXml)) AttendMerch(m_pMerchXml, true);
      KillTimer(kTimerCurrent);
      break;
    default: break;
  }
  CIoViewBase::OnTimer(nIDEvent);
}
