/*
 * Runs a stock selection as a small state machine that a worker thread steps about once a second:
 * send requests for a batch of merchs, wait for the replies, test the batch against the cells,
 * then take the next batch or finish. Sending and testing touch the market tree and go through the
 * UI hop, while the waiting is done on the worker. Reply callbacks only strike off request
 * serials; the values themselves are read from the merchs when the batch is tested. State, serials
 * and the batch are shared under m_lock, and Stop must have ended the worker before anything is
 * reset.
 */
#include "BarSelectStock.h"

#include <cmath>

#include "AbsCenterManager.h"
#include "AbsDataManager.h"
#include "Clock.h"
#include "FinanceData.h"
#include "KLine.h"
#include "KernelObject.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MmiReqPlugIn.h"
#include "MmiReqQuote.h"
#include "MmiRespQuote.h"
#include "QintorDoc.h"
#include "RealtimePrice.h"
#include "Sync.h"
#include "Threads.h"
#include "UiCall.h"

namespace {

// How long the worker lets the UI thread take up one job. A job not run by then is dropped, the
// state stays as it was, and the next step tries again.
constexpr DWORD kBssUiWaitMs = 10000;

int64_t BssNowSeconds() { return static_cast<int64_t>(qtclock::NowMs() / 1000); }

// Leaves v untouched and returns false for a source that is not a quote field.
bool QuoteField(const CRealtimePrice& q, E_BssSource src, float& v) {
  switch (src) {
    case EBSQuoteNew: v = q.m_fPriceNew; return true;
    case EBSQuoteOpen: v = q.m_fPriceOpen; return true;
    case EBSQuoteHigh: v = q.m_fPriceHigh; return true;
    case EBSQuoteLow: v = q.m_fPriceLow; return true;
    case EBSQuotePrevClose: v = q.m_fPricePrevClose; return true;
    case EBSQuoteVolume: v = q.m_fVolumeTotal; return true;
    case EBSQuoteAmount: v = q.m_fAmountTotal; return true;
    case EBSQuoteVolumeRatio: v = q.m_fQuoteValue2; return true;  // the quote's field 15
    case EBSQuoteBuyPrice1: v = q.m_astBuyLevels[0].m_fPrice; return true;
    case EBSQuoteSellPrice1: v = q.m_astSellLevels[0].m_fPrice; return true;
    case EBSQuoteSettle: v = q.m_fPricePrevSettle; return true;
    case EBSQuoteHold: v = q.m_fHoldCur; return true;
    default: return false;
  }
}

// On success out points into the merch's own node, not to a copy, so it is for immediate use on
// the UI thread. On failure out keeps its value, which lets GetItemValue start from null and count
// no bars.
bool Bars(CMerch* m, E_KLineTypeBase type, const CArray<CKLine>*& out) {
  long index = 0;
  CMerchKLineNode* node = nullptr;
  if (!m->FindMerchKLineNode(type, index, node) || !node) return false;
  out = &node->m_KLines;
  return true;
}

}  // namespace

CBarSelectStock::CBarSelectStock(CAbsCenterManager* pCenter) : m_pCenter(pCenter) {
  if (!m_pCenter)
    if (CQintorDoc* doc = GetAppDocument()) m_pCenter = doc->m_pAbsCenterManager;
  for (const T_BssItem& item : g_aBssItems) m_mapItems[item.m_iId] = item;
}

CBarSelectStock::~CBarSelectStock() { Stop(false); }

// The returned handle stays owned by this object, and Stop closes it. A finished run still counts
// as running until Stop, so a second Start before that returns null.
HANDLE CBarSelectStock::Start() {
  if (m_bRunning) return nullptr;
  m_bRunning = true;
  if (!m_Request.HasWork()) return nullptr;
  m_iListenerKind = kListenerKind;
  if (m_pCenter) {
    m_pCenter->AddViewDataListner(this);
    m_bRegistered = true;
  }
  // Made here because the hop belongs to the UI thread, and before CreateThread because the worker
  // reads m_pHop without a lock.
  m_pHop = std::make_unique<CUiCall>();
  if (m_pNotify) m_pNotify->OnSelectStockStart();
  DWORD id = 0;
  m_hThread = CreateThread(nullptr, 0, &WorkerProc, this, 0, &id);
  return m_hThread;
}

void CBarSelectStock::Stop(bool bReport) {
  // Cleared first so that the worker's loop ends after its current step. The wait below can still
  // last through that step and its one-second sleep.
  m_bRunning = false;
  if (m_bRegistered && m_pCenter) m_pCenter->RemoveViewDataListner(this);
  m_bRegistered = false;
  m_iListenerKind = 0;
  if (m_hThread) {
    // the worker may be asking the UI thread: answer it while waiting
    WaitThreadAnswering(m_hThread);
    CloseHandle(m_hThread);
    m_hThread = nullptr;
  }
  // Only after the worker has ended, since its OnUi calls use the hop.
  m_pHop.reset();
  // Read before Reset, which puts the state back to idle and would lose how the run ended.
  const int state = GetState();
  Reset();
  if (bReport && m_pNotify)
    // a user's stop before the end is not reported as a finished selection
    m_pNotify->OnSelectStockStop(state == kTimedOut ? u"接收数据超时!"
                                                    : (state == kDone ? u"选股完成!" : u"选股已停止!"));
}

// Clears the request and the results without a lock, so the worker must already have ended.
// Results have to be fetched before Stop is called.
void CBarSelectStock::Reset() {
  m_bRunning = false;
  m_Request.Clear();
  m_aResults.RemoveAll();
  std::lock_guard<std::mutex> g(m_lock);
  m_lRealtimeSerial = m_lStatsSerial = -1;
  m_setFinance.clear();
  m_setDay.clear();
  m_setMonth.clear();
  m_iSendTime = -1;
  m_iProcessed = 0;
  m_iState = kIdle;
  m_iCursor = 0;
  m_setBatch.clear();
}

int CBarSelectStock::GetState() {
  std::lock_guard<std::mutex> g(m_lock);
  return m_iState;
}

std::set<CMerch*> CBarSelectStock::GetBatch() {
  std::lock_guard<std::mutex> g(m_lock);
  return m_setBatch;
}

void CBarSelectStock::SetState(int iState, const CString& StrText) {
  bool timedOut = false;
  {
    std::lock_guard<std::mutex> g(m_lock);
    // Setting the same state twice does nothing, so one time-out is told once from here.
    if (m_iState == iState) return;
    m_iState = iState;
    m_StrMessage = StrText;
    timedOut = iState == kTimedOut;
  }
  // Told outside the lock, because m_lock is not recursive and a listener may ask for the state. A
  // time-out is found on the worker, so the listener must not call Stop directly from this call:
  // it would wait for its own thread.
  if (timedOut && m_pNotify) m_pNotify->OnSelectStockStop(u"接收数据超时!");
}

DWORD WINAPI CBarSelectStock::WorkerProc(LPVOID p) {
  auto* self = static_cast<CBarSelectStock*>(p);
  while (self->m_bRunning && self->GetState() != kTimedOut && !self->Step()) qtclock::SleepMs(1000);
  return 0;
}

// Without a hop, fn runs at once on the calling thread.
bool CBarSelectStock::OnUi(const std::function<void()>& fn) {
  if (!m_pHop) {
    fn();
    return true;
  }
  return m_pHop->Run(fn, kBssUiWaitMs);
}

// A serial of -1 or an empty set means nothing is outstanding. A request that could not be sent
// leaves no serial, so it never holds the batch up.
bool CBarSelectStock::AllReplied() {
  std::lock_guard<std::mutex> g(m_lock);
  return m_lRealtimeSerial == -1 && m_lStatsSerial == -1 && m_setFinance.empty() && m_setDay.empty() &&
         m_setMonth.empty();
}

// One move of the state machine; true only when the selection is done and the worker may end. The
// state and send time are copied first, so the lock is free for the calls below.
bool CBarSelectStock::Step() {
  int state = 0;
  int64_t sent = -1;
  {
    std::lock_guard<std::mutex> g(m_lock);
    state = m_iState;
    sent = m_iSendTime;
  }
  switch (state) {
    case kIdle:
    case kNextBatch: OnUi([this] { SendBatch(); }); return false;
    case kWaiting:
      if (AllReplied())
        SetState(kEvaluating, CString());
      else if (sent >= 0 && BssNowSeconds() - sent >= kWaitSeconds)
        SetState(kTimedOut, u"接收数据超时");
      return false;
    case kEvaluating: OnUi([this] { Evaluate(); }); return false;
    case kDone:
      // Called on the worker, while the results are still in place.
      if (m_pNotify) m_pNotify->OnSelectStockResult();
      return true;
    default: return false;
  }
}

// Derives from the cells which requests a batch needs beyond the quotes, which are asked for in
// any case.
void CBarSelectStock::GetDataNeeds(bool& bStats, bool& bFinance, bool& bDay, bool& bMonth) {
  bStats = bFinance = bDay = bMonth = false;
  for (INT_PTR i = 0; i < m_Request.m_aCells.GetSize(); ++i) {
    const T_BSSCell& c = m_Request.m_aCells[i];
    auto it = m_mapItems.find(c.m_iLeft);
    if (it == m_mapItems.end()) continue;
    // Items 45 and 46 are left out because GetItemValue takes them from the month bars, not from
    // the statistics.
    if (it->second.m_iKind == 1 && it->second.m_iId != 45 && it->second.m_iId != 46) bStats = true;
    if (it->second.m_iKind == 2) bFinance = true;
    // Comparisons 5 and 6 are crossings, which also need the previous day's values.
    if (c.m_iCompare == 5 || c.m_iCompare == 6) bDay = true;
    if (c.m_iLeft == 45 || c.m_iLeft == 46) bMonth = true;
    if (bStats && bFinance && bDay && bMonth) break;
  }
}

void CBarSelectStock::SendBatch() {
  CAbsDataManager* data = m_pCenter ? m_pCenter->GetDataManager() : nullptr;
  if (!data) return;
  const INT_PTR total = m_Request.m_aMerchs.GetSize();
  if (m_iCursor >= total) return;
  std::set<CMerch*> batch;
  // The cursor moves past null entries too, and a merch listed twice within a batch is requested
  // and tested once.
  while (m_iCursor < total && batch.size() < kBatch) {
    CMerch* m = m_Request.m_aMerchs[m_iCursor++];
    if (m) batch.insert(m);
  }
  if (batch.empty()) return;
  bool stats, finance, day, month;
  GetDataNeeds(stats, finance, day, month);
  long realtimeSerial = -1, statsSerial = -1;
  std::set<int> financeSerials, daySerials, monthSerials;
  // Sends one request and gives the serial of its first node, or -1 when it failed or produced no
  // node.
  auto send = [&](CMmiCommBase& req) {
    CArray<T_DataReqNode, T_DataReqNode&> nodes;
    const int r = data->RequestData(&req, nodes, 2, -1);
    return r >= 0 && nodes.GetSize() > 0 ? nodes[0].m_iSerial : -1;
  };
  CMmiReqRealtimePrice prices;
  CMmiReqMerchBss bss;
  bool firstMerch = true;
  for (CMerch* m : batch) {
    if (finance) {
      CMmiReqPublicFile file;
      file.m_iMarketId = m->m_iMarketId;
      file.m_StrMerchCode = m->m_StrMerchCode;
      file.m_ePublicFileType = EPFTFinance;
      if (int s = send(file); s >= 0) financeSerials.insert(s);
    }
    // One price request covers the whole batch: the first merch is its main key and the others are
    // attached.
    if (firstMerch) {
      prices.m_iMarketId = m->m_iMarketId;
      prices.m_StrMerchCode = m->m_StrMerchCode;
      firstMerch = false;
    } else {
      prices.m_aAttachMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
    }
    for (int k = 0; k < 2; ++k) {
      if ((k == 0 && !day) || (k == 1 && !month)) continue;
      CMmiReqMerchKLine bars;
      bars.m_iMarketId = m->m_iMarketId;
      bars.m_StrMerchCode = m->m_StrMerchCode;
      bars.m_eKLineType = k == 0 ? EKTBDay : EKTBMonth;
      bars.m_eReqTimeType = ERTYCountBefore;
      bars.m_TimeSpecify = m_pCenter->GetServerTime();
      bars.m_iCount = k == 0 ? 2 : 1;
      if (int s = send(bars); s >= 0) (k == 0 ? daySerials : monthSerials).insert(s);
    }
    if (stats) bss.m_aMerchs.Add(m);
  }
  realtimeSerial = send(prices);
  if (stats) {
    bss.m_iSubSelector = day ? 2 : 1;
    // Both sides of each cell add their bit, so items with bits 4 and 8 give the selector 12. A
    // right side of -1 is a constant.
    uint32_t bits = 0;
    for (INT_PTR i = 0; i < m_Request.m_aCells.GetSize(); ++i)
      for (int id : {m_Request.m_aCells[i].m_iLeft, m_Request.m_aCells[i].m_iRight})
        if (auto it = m_mapItems.find(id); it != m_mapItems.end()) bits |= it->second.m_uiBit;
    bss.m_iSelector = static_cast<int32_t>(bits);
    statsSerial = send(bss);
  }
  m_pCenter->CommitRequests();
  ++m_iBatches;
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_setBatch = batch;
    m_lRealtimeSerial = realtimeSerial;
    m_lStatsSerial = statsSerial;
    m_setFinance = financeSerials;
    m_setDay = daySerials;
    m_setMonth = monthSerials;
    m_iSendTime = BssNowSeconds();
  }
  // Set last, so that kWaiting is never seen with the serials of the previous batch.
  SetState(kWaiting, CString());
}

void CBarSelectStock::OnRealtimePriceGroup(long, long lSerial, const CArray<CMerch*, CMerch*>&) {
  std::lock_guard<std::mutex> g(m_lock);
  // Serials of other requests are ignored, as this callback can bring replies this selection did
  // not ask for.
  if (m_lRealtimeSerial == lSerial) m_lRealtimeSerial = -1;
}

void CBarSelectStock::OnDataRespMerchKLine(int iSerial, const CMmiRespMerchKLine* pResp) {
  // A null response strikes nothing off; its request stays outstanding until the time-out.
  if (!pResp) return;
  std::lock_guard<std::mutex> g(m_lock);
  if (pResp->m_MerchKLineNode.m_eKLineTypeBase == EKTBDay) m_setDay.erase(iSerial);
  if (pResp->m_MerchKLineNode.m_eKLineTypeBase == EKTBMonth) m_setMonth.erase(iSerial);
}

void CBarSelectStock::OnVDataPublicFileUpdate(int iSerial, CMerch*, E_PublicFileType) {
  std::lock_guard<std::mutex> g(m_lock);
  m_setFinance.erase(iSerial);
}

void CBarSelectStock::OnVdataMerchBssDataUpdate(int iSerial, CMerch*) {
  std::lock_guard<std::mutex> g(m_lock);
  if (m_lStatsSerial == iSerial) m_lStatsSerial = -1;
}

// Gives an item's current or previous value. False means there is no value, which makes the cell
// fail in Evaluate; v is then not to be used.
bool CBarSelectStock::GetItemValue(int iId, CMerch* m, bool bPrevious, float& v) {
  if (!m || !m->m_pRealtimePrice) return false;
  const CRealtimePrice& q = *m->m_pRealtimePrice;
  const CArray<CKLine>* days = nullptr;
  const CArray<CKLine>* months = nullptr;
  Bars(m, EKTBDay, days);
  Bars(m, EKTBMonth, months);
  const INT_PTR nd = days ? days->GetSize() : 0, nm = months ? months->GetSize() : 0;
  auto dayClose = [&](INT_PTR back) { return (*days)[nd - back].m_fPriceClose; };
  // A zero denominator counts as no value rather than as an infinite ratio.
  auto ratio = [&](float num, float den) {
    if (den == 0.f) return false;
    v = num / den;
    return true;
  };
  switch (iId) {
    case 35:
      // Percent change: a new price of 10.5 on a previous close of 10 gives 5.
      if (!bPrevious) return ratio((q.m_fPriceNew - q.m_fPricePrevClose) * 100.f, q.m_fPricePrevClose);
      // The last bar stands for the current day, so the previous change is the second last close
      // against the third last and needs three bars.
      return nd > 2 && ratio((dayClose(2) - dayClose(3)) * 100.f, dayClose(3));
    case 36:
      if (!bPrevious) return ratio((q.m_fPriceHigh - q.m_fPriceLow) * 100.f, q.m_fPriceLow);
      return nd >= 2 &&
             ratio(((*days)[nd - 2].m_fPriceHigh - (*days)[nd - 2].m_fPriceLow) * 100.f, (*days)[nd - 2].m_fPriceLow);
    case 38:
    case 39: {
      if (bPrevious) return false;
      float bids = 0, asks = 0;
      for (const T_RealtimeLevel& l : q.m_astBuyLevels) bids += l.m_fVolume;
      for (const T_RealtimeLevel& l : q.m_astSellLevels) asks += l.m_fVolume;
      if (iId == 39) {
        v = bids - asks;
        return true;
      }
      // no value only when both sides are empty (a limit-up stock has no asks)
      return ratio((bids - asks) * 100.f, bids + asks);
    }
    case 42:
      if (!bPrevious) {
        v = q.m_fPriceNew - q.m_fPricePrevClose;
        return true;
      }
      if (nd <= 2) return false;
      v = dayClose(2) - dayClose(3);
      return true;
    case 45:
    case 46: {
      // The last month bar is the current value and the one before it the previous.
      const INT_PTR need = bPrevious ? 2 : 1;
      if (nm < need) return false;
      const CKLine& bar = (*months)[nm - need];
      v = iId == 45 ? bar.m_fPriceHigh : bar.m_fPriceLow;
      return true;
    }
    case 52:
      if (bPrevious) return false;
      v = m->m_fMerchValue;
      return true;
    case 56:
      if (bPrevious) return false;
      v = static_cast<float>(m->m_iMerchParam1);
      return true;
    default: break;
  }
  auto it = m_mapItems.find(iId);
  if (it == m_mapItems.end()) return false;
  const T_BssItem& item = it->second;
  if (item.m_iKind == 0) return !bPrevious && QuoteField(q, item.m_eSource, v);
  if (item.m_iKind == 1) {
    auto node = m->m_mapBssData.find(static_cast<int32_t>(item.m_uiBit));
    if (node == m->m_mapBssData.end()) return false;
    // The pair holds the previous value first and the current one second.
    v = bPrevious ? node->second.first : node->second.second;
    return true;
  }
  if (item.m_iKind == 2 && !bPrevious && m->m_pFinanceDataNew) {
    if (item.m_eSource == EBSFinanceTotalShares)
      v = m->m_pFinanceDataNew->m_fTotalShares;
    else if (item.m_eSource == EBSFinanceNetAssetsPerShare)
      v = m->m_pFinanceDataNew->m_fNetAssetsPerShare;
    else
      return false;
    // A finance value of practically zero is taken as not supplied.
    return std::fabs(v) > 1e-7f;
  }
  return false;
}

void CBarSelectStock::Evaluate() {
  std::set<CMerch*> batch;
  {
    std::lock_guard<std::mutex> g(m_lock);
    // Copied so that the tests and the listener calls below run without the lock, which SetState
    // takes again.
    batch = m_setBatch;
  }
  const int total = static_cast<int>(m_Request.m_aMerchs.GetSize());
  for (CMerch* m : batch) {
    ++m_iProcessed;
    bool result = false;
    for (INT_PTR i = 0; i < m_Request.m_aCells.GetSize(); ++i) {
      const T_BSSCell& c = m_Request.m_aCells[i];
      // Both right-hand values start as the cell's constant and keep it when m_iRight is -1.
      float l = 0, r = c.m_fConst, pl = 0, pr = c.m_fConst;
      bool ok = GetItemValue(c.m_iLeft, m, false, l) && (c.m_iRight == -1 || GetItemValue(c.m_iRight, m, false, r));
      if (ok) {
        switch (c.m_iCompare) {
          case 0: ok = l > r; break;
          case 1: ok = l >= r; break;
          case 2: ok = l == r; break;
          case 3: ok = l < r; break;
          case 4: ok = l <= r; break;
          case 5:
          case 6: {
            const bool prev =
                GetItemValue(c.m_iLeft, m, true, pl) && (c.m_iRight == -1 || GetItemValue(c.m_iRight, m, true, pr));
            // 5 is a crossing upwards, 6 downwards. Against a constant of 10, a previous 9.8 and a
            // current 10.2 meet 5; a previous 10.1 does not, as the value was already above.
            ok = prev && (c.m_iCompare == 5 ? (pl <= pr && l > r) : (pl >= pr && l < r));
            break;
          }
          default: ok = false;
        }
      }
      // Cells join strictly from left to right without precedence, so A or B and C means (A or B)
      // and C. The first cell's own join is ignored.
      result = i == 0 ? ok : (c.m_iJoin ? (result || ok) : (result && ok));
    }
    if (result) m_aResults.Add(m);
    if (m_pNotify) m_pNotify->OnSelectStockProgress(m_iProcessed, total, static_cast<int>(m_aResults.GetSize()));
  }
  SetState(m_iCursor < total ? kNextBatch : kDone, CString());
}
