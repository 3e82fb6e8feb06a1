/*
 * Computes figures over a date range for a list of merchs on a worker thread: high, low, closes,
 * volume, amount and ratios. StartPhaseSortThread launches the job; the worker reads stored daily
 * bars, merges the latest quote, may adjust prices and fills one result row per merch. It reports
 * by messages counted from m_uiMsgBase: +0 started, +1 progress, +2 finished, +3 a question to the
 * owner. CPhaseSortSupply gathers share counts and index amounts for the requests. The job
 * structure is shared by both threads, so it must outlive the worker.
 */
#include "PhaseSortCalc.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "AbsDataManager.h"
#include "Breed.h"
#include "FinanceData.h"
#include "AfxTime.h"
#include "KLine.h"
#include "KernelObject.h"
#include "Market.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchManager.h"
#include "MessageCore.h"
#include "OfflineBars.h"
#include "QintorDoc.h"
#include "Sync.h"
#include "TextCoding.h"
#include "Threads.h"
#include "UiCall.h"
#include "WeightData.h"

namespace {

constexpr UINT kOwnerAnswerMs = 1500;
constexpr long kMaxWeightBytes = 4 << 20;

// Fails on a missing, empty or oversized file, so a success always leaves at least one byte in
// out.
bool ReadWholeFile(const CString& StrPath, std::string& out, size_t limit) {
  std::ifstream f(_UnicodeToUtf8(StrPath.GetString()), std::ios::binary);
  if (!f) return false;
  f.seekg(0, std::ios::end);
  const std::streamoff size = f.tellg();
  if (size <= 0 || static_cast<size_t>(size) > limit) return false;
  f.seekg(0);
  out.resize(static_cast<size_t>(size));
  return static_cast<bool>(f.read(out.data(), size));
}

// Brings the quote into the bars as the range's last day. A quote later than the end day is
// ignored.
void MergeQuote(CArray<CKLine>& bars, const CRealtimePrice& q, const CGmtTime& rangeEnd) {
  CGmtTime quoteDay = q.m_TimeCurrent.m_time;
  SaveDay(quoteDay);
  CGmtTime endDay = rangeEnd;
  SaveDay(endDay);
  if (quoteDay.GetTime() <= 0 || quoteDay.GetTime() > endDay.GetTime()) return;
  // a quote of a day not traded yet (before its open, a merch suspended) holds no bar: its zero
  // high and low would pass for the range's
  if (q.m_fPriceHigh <= 0.f || q.m_fPriceLow <= 0.f) return;
  if (bars.GetSize() > 0) {
    CKLine& last = bars[bars.GetSize() - 1];
    CGmtTime lastDay = last.m_TimeCurrent;
    SaveDay(lastDay);
    // The day already has a bar: the extremes widen, so a stored high of 10.5 with a quote of 10.8
    // becomes 10.8. Volume and amount are replaced, not added, because the quote carries the day's
    // totals. The stored open stays.
    if (lastDay.GetTime() == quoteDay.GetTime()) {
      last.m_fPriceClose = q.m_fPriceNew;
      last.m_fPriceAvg = q.m_fPriceAvg;
      last.m_fPriceHigh = std::max(last.m_fPriceHigh, q.m_fPriceHigh);
      last.m_fPriceLow = std::min(last.m_fPriceLow, q.m_fPriceLow);
      last.m_fVolume = q.m_fVolumeTotal;
      last.m_fAmount = q.m_fAmountTotal;
      last.m_fHold = q.m_fHoldCur;
      return;
    }
    // a stale quote never lands behind a newer bar
    if (quoteDay.GetTime() < lastDay.GetTime()) return;
  }
  CKLine bar;
  bar.m_TimeCurrent = q.m_TimeCurrent.m_time;
  bar.m_fPriceOpen = q.m_fPriceOpen;
  bar.m_fPriceClose = q.m_fPriceNew;
  bar.m_fPriceAvg = q.m_fPriceAvg;
  bar.m_fPriceHigh = q.m_fPriceHigh;
  bar.m_fPriceLow = q.m_fPriceLow;
  bar.m_fVolume = q.m_fVolumeTotal;
  bar.m_fAmount = q.m_fAmountTotal;
  bar.m_fHold = q.m_fHoldCur;
  bars.Add(bar);
}

// The status is set before the message goes out, so the owner finds it final. The worker closes
// its handle only while m_bCloseOwnHandle is set; StopPhaseSortThread clears that to keep the
// handle valid for its wait. Nothing in the worker touches p after the post.
void FinishJob(T_PhaseSortCalcParam* p, int status) {
  p->m_iStatus = status;
  {
    std::lock_guard<std::mutex> g(p->m_lockHandle);
    if (p->m_bCloseOwnHandle && p->m_hThread) {
      CloseHandle(p->m_hThread);
      p->m_hThread = nullptr;
    }
  }
  PostMessageW(p->m_hWndNotify, p->m_uiMsgBase + 2, reinterpret_cast<WPARAM>(p), status);
}

DWORD WINAPI PhaseSortWorker(LPVOID arg) {
  auto* p = static_cast<T_PhaseSortCalcParam*>(arg);
  CAbsDataManager* store = p->m_pOfflineData;
  if (!store) {
    FinishJob(p, T_PhaseSortCalcParam::kFailed);
    return 0;
  }
  int status = T_PhaseSortCalcParam::kComplete;
  try {
    CGmtTime rangeStart = p->m_TimeStart;
    SaveDay(rangeStart);
    const CGmtTime rangeEnd = p->m_TimeEnd;
    // Calendar days exceed trading days, so this asks for enough bars, with a few spare for those
    // before the start: a range of 10 days asks for 15.
    const int count = static_cast<int>((rangeEnd - rangeStart).GetDays()) + 5;
    CArray<CMerch*, CMerch*> merchs;
    merchs.Copy(p->m_aMerchs);
    CArray<T_PhaseSortCalcRequestData> requests;
    requests.Copy(p->m_aRequestData);
    CArray<T_PhaseSortCalcReslt> results;
    // Rows match merchs by index. A merch that is skipped keeps its default row, so later rows do
    // not shift.
    results.SetSize(merchs.GetSize());
    PostMessageW(p->m_hWndNotify, p->m_uiMsgBase, reinterpret_cast<WPARAM>(p), 0);
    INT_PTR i = 0;
    for (; i < merchs.GetSize() && !p->m_bStop.load(); ++i) {
      CMerch* merch = merchs[i];
      if (!merch) continue;
      PostMessageW(p->m_hWndNotify, p->m_uiMsgBase + 1, reinterpret_cast<WPARAM>(p), static_cast<LPARAM>(i));
      T_PhaseSortCalcRequestData data;
      data.m_pMerch = merch;
      // Requests are matched by index too; a merch beyond their end goes on with default figures.
      if (i < requests.GetSize()) {
        data.m_fCircAskCapital = requests[i].m_fCircAskCapital;
        data.m_fIndexAmount = requests[i].m_fIndexAmount;
        data.m_RealtimePrice = requests[i].m_RealtimePrice;
      }
      CArray<CKLine> bars;
      ReadOfflineBars(*store, merch->m_iMarketId, merch->m_StrMerchCode, EKTBDay,
                      static_cast<uint32_t>(rangeEnd.GetTime()), count, bars);
      // without stored bars today's quote alone would pass for the range: the row stays empty
      if (bars.GetSize() == 0) continue;
      MergeQuote(bars, data.m_RealtimePrice, rangeEnd);
      // The adjustment is all or nothing: if the weight file cannot be read, parsed or applied,
      // the bars stay unadjusted.
      if (p->m_bPriceAdjust && bars.GetSize() > 0) {
        std::string bytes;
        CArray<CWeightData> weights;
        CArray<CKLine> adjusted;
        if (ReadWholeFile(store->GetPublishFilePath(0, merch->m_iMarketId, merch->m_StrMerchCode), bytes,
                          kMaxWeightBytes) &&
            CMerch::ReadWeightDatasFromBuffer(bytes.data(), static_cast<long>(bytes.size()), weights) &&
            CMerchKLineNode::WeightKLine(bars, weights, 1, adjusted, 0))
          bars.Copy(adjusted);
      }
      const long n = static_cast<long>(bars.GetSize());
      // s is the first bar on or after the start day. If there is none, the row stays empty.
      const long s = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(bars, rangeStart);
      if (s < 0 || s >= n) continue;
      T_PhaseSortCalcReslt& r = results[i];
      r.m_fHigh = bars[s].m_fPriceHigh;
      r.m_fLow = bars[s].m_fPriceLow;
      r.m_fVolume = bars[s].m_fVolume;
      r.m_fAmount = bars[s].m_fAmount;
      for (long k = s + 1; k < n; ++k) {
        r.m_fVolume += bars[k].m_fVolume;
        r.m_fAmount += bars[k].m_fAmount;
        r.m_fHigh = std::max(r.m_fHigh, bars[k].m_fPriceHigh);
        r.m_fLow = std::min(r.m_fLow, bars[k].m_fPriceLow);
      }
      // The close before the range is the reference; if the range starts at the first bar, that
      // bar's open stands in.
      r.m_fPreClose = s > 0 ? bars[s - 1].m_fPriceClose : bars[s].m_fPriceOpen;
      r.m_fClose = bars[n - 1].m_fPriceClose;
      float recent = 0.f, base = 0.f;
      // Compares the last five bars with the five ending at the range's first. With n = 20 and s =
      // 10 these are bars 15 to 19 and 6 to 10; sums of 1500 and 1000 give 0.5. If s is below 4,
      // the base is simply the first five bars.
      for (long k = std::max(n - 5, 0L); k < n; ++k) recent += bars[k].m_fVolume;
      const long b0 = std::max(s - 4, 0L);
      for (long k = b0; k <= b0 + 4 && k < n; ++k) base += bars[k].m_fVolume;
      // A base of 1 or less would give a meaningless ratio or divide by zero, so the change keeps
      // its default.
      if (base > 1.0f) r.m_fVolumeChange = (recent - base) / base;
      if (p->m_bStop.load()) {
        // This row already has its prices and volumes, so it counts as done. If it was the last
        // one, the job still ends as complete.
        ++i;
        break;
      }
      if (p->m_bAskOwner && (data.m_fCircAskCapital == 0.f || data.m_fIndexAmount == 0.f)) {
        // The question is kept in the job and not on this stack, because a late answer may still
        // be written after the wait has timed out.
        p->m_AskData = data;
        DWORD_PTR answer = 0;
        // The worker blocks until the owner answers, for at most kOwnerAnswerMs, or less if the
        // owner's window is hung. A failure ends the whole job, so an unresponsive owner does not
        // cost that wait for each remaining merch.
        if (!SendMessageTimeoutW(p->m_hWndNotify, p->m_uiMsgBase + 3, reinterpret_cast<WPARAM>(p),
                                 reinterpret_cast<LPARAM>(&p->m_AskData), SMTO_ABORTIFHUNG, kOwnerAnswerMs, &answer)) {
          status = T_PhaseSortCalcParam::kOwnerTimedOut;
          ++i;
          break;
        }
        data.m_fCircAskCapital = p->m_AskData.m_fCircAskCapital;
        data.m_fIndexAmount = p->m_AskData.m_fIndexAmount;
      }
      // bars count shares, as the feed sends them
      if (data.m_fCircAskCapital != 0.f) r.m_fTradeRate = r.m_fVolume / data.m_fCircAskCapital;
      if (data.m_fIndexAmount != 0.f) r.m_fMarketRate = r.m_fAmount / data.m_fIndexAmount;
    }
    // Results are handed over after a stop or time-out as well, so the rows done so far can be
    // used.
    p->m_aResults.Copy(results);
    if (status == T_PhaseSortCalcParam::kComplete && i < merchs.GetSize()) status = T_PhaseSortCalcParam::kStopped;
  } catch (...) {
    // An exception leaving a thread function would end the process, so it becomes a status and the
    // finish message is still sent.
    status = T_PhaseSortCalcParam::kFailed;
  }
  FinishJob(p, status);
  return 0;
}

}  // namespace

// Copies the results, merchs, status and range settings. The thread handle, stop flag, window and
// requests stay with the target, so a copy does not take over a running thread.
void T_PhaseSortCalcParam::CopyFrom(const T_PhaseSortCalcParam& o) {
  m_aResults.Copy(o.m_aResults);
  m_aMerchs.Copy(o.m_aMerchs);
  m_iStatus = o.m_iStatus.load();
  m_TimeStart = o.m_TimeStart;
  m_TimeEnd = o.m_TimeEnd;
  m_bPriceAdjust = o.m_bPriceAdjust;
}

bool StartPhaseSortThread(T_PhaseSortCalcParam* p) {
  if (!p) return false;
  p->m_iStatus = T_PhaseSortCalcParam::kRunning;
  if (!p->m_pOfflineData || p->m_TimeEnd.GetTime() < p->m_TimeStart.GetTime()) return false;
  {
    std::lock_guard<std::mutex> g(p->m_lockHandle);
    if (p->m_hThread) return false;  // one job at a time: the owner stops the last one first
  }
  p->m_aResults.RemoveAll();
  p->m_aResults.SetSize(p->m_aMerchs.GetSize());
  if (p->m_aMerchs.GetSize() == 0) {
    p->m_iStatus = T_PhaseSortCalcParam::kComplete;
    // With no merchs there is no thread, but the start and finish messages are still posted, so
    // the owner needs no special case.
    PostMessageW(p->m_hWndNotify, p->m_uiMsgBase, reinterpret_cast<WPARAM>(p), 0);
    PostMessageW(p->m_hWndNotify, p->m_uiMsgBase + 2, reinterpret_cast<WPARAM>(p), 1);
    return true;
  }
  p->m_bStop = 0;
  std::lock_guard<std::mutex> g(p->m_lockHandle);
  DWORD id = 0;
  // Created suspended, so the worker runs no code until its handle is stored in the job.
  HANDLE h = CreateThread(nullptr, 0, &PhaseSortWorker, p, CREATE_SUSPENDED, &id);
  if (!h) return false;
  HANDLE dup = nullptr;
  // Two handles are needed: the job's copy may be closed by the worker or by a stop, while h
  // belongs to this function and is closed here.
  if (!DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &dup, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
    p->m_bStop = 1;
    ResumeThread(h);
    WaitForSingleObject(h, INFINITE);
    CloseHandle(h);
    return false;
  }
  p->m_hThread = dup;
  ResumeThread(h);
  CloseHandle(h);
  Sleep(0);
  return true;
}

// Asks the worker to stop and waits for it. The lock is not held during the wait, because
// FinishJob takes it and would block for good.
void StopPhaseSortThread(T_PhaseSortCalcParam* p) {
  if (!p) return;
  HANDLE h = nullptr;
  uint8_t closeOwn = 0;
  {
    std::lock_guard<std::mutex> g(p->m_lockHandle);
    closeOwn = p->m_bCloseOwnHandle;
    // From here the worker leaves the handle open. If it has already closed it, m_hThread is null
    // and there is nothing to wait for. The owner's setting is put back at the end.
    p->m_bCloseOwnHandle = 0;
    p->m_bStop = 1;
    h = p->m_hThread;
  }
  if (h) {
    // the worker's M+3 question is answered while waiting
    WaitThreadAnswering(h);
    std::lock_guard<std::mutex> g(p->m_lockHandle);
    CloseHandle(h);
    p->m_hThread = nullptr;
  }
  std::lock_guard<std::mutex> g(p->m_lockHandle);
  p->m_bCloseOwnHandle = closeOwn;
}

// Closing the handle does not stop the thread; it only gives up the means to wait for it.
void CloseJobThreadHandle(T_PhaseSortCalcParam* p) {
  if (!p) return;
  std::lock_guard<std::mutex> g(p->m_lockHandle);
  if (p->m_hThread) CloseHandle(p->m_hThread);
  p->m_hThread = nullptr;
}

// ---- the owner's side ----

CMerch* CPhaseSortSupply::GetRefIndexMerch(CMerch* pMerch) {
  CQintorDoc* doc = GetAppDocument();
  if (!pMerch || !doc || !doc->m_pAbsCenterManager) return nullptr;
  CMerchManager& manager = doc->m_pAbsCenterManager->GetMerchManager();
  CMerch* index = nullptr;
  // For breed 1 the index depends on the market: 1004 gives 399101, 1008 gives 399102, and others
  // give 399001. If that index is not found, or for other breeds, the lookup falls back to 000001
  // in market 0.
  if (pMerch->m_pMarket && pMerch->m_pMarket->m_pBreed && pMerch->m_pMarket->m_pBreed->m_iBreedId == 1) {
    const int market = pMerch->m_pMarket->m_MarketInfo.m_iMarketId;
    const CString code = market == 1004 ? u"399101" : (market == 1008 ? u"399102" : u"399001");
    if (manager.FindMerch(code, 1000, index) && index) return index;
  }
  return manager.FindMerch(u"000001", 0, index) ? index : nullptr;
}

// Fills in the share count and the index amount, and returns true only if both are non-zero.
// Shares come from the first source that applies: finance data, the quote's volume and turnover,
// the value remembered in m_mapShares, then the published file.
bool CPhaseSortSupply::FillCalcRequestData(T_PhaseSortCalcRequestData& d, const T_PhaseSortCalcParam& job,
                                           CAbsDataManager* pOffline) {
  CMerch* m = d.m_pMerch;
  if (!m) return false;
  d.m_fIndexAmount = 0.f;
  d.m_fCircAskCapital = 0.f;
  if (m->m_pRealtimePrice) d.m_RealtimePrice = *m->m_pRealtimePrice;
  const float turnover = d.m_RealtimePrice.m_afExtValues[CRealtimePrice::ExtValueBit(7) - ERPBExtValueFirst];
  if (m->m_pFinanceDataNew && m->m_pFinanceDataNew->m_fTotalShares != 0.f) {
    d.m_fCircAskCapital = m->m_pFinanceDataNew->m_fCirculatingShares;
    m_mapShares[m] = d.m_fCircAskCapital;
  } else if (m->m_pRealtimePrice && turnover != 0.f) {
    d.m_fCircAskCapital = d.m_RealtimePrice.m_fVolumeTotal / turnover * 10000.f;
    m_mapShares[m] = d.m_fCircAskCapital;
  } else if (auto it = m_mapShares.find(m); it != m_mapShares.end()) {
    d.m_fCircAskCapital = it->second;
  } else {
    if (!pOffline) return false;
    std::string bytes;
    // The size check must come before the memcpy, which reads a full CFinanceData from the buffer.
    if (ReadWholeFile(pOffline->GetPublishFilePath(1, m->m_iMarketId, m->m_StrMerchCode), bytes, 1 << 20) &&
        bytes.size() >= sizeof(CFinanceData)) {
      CFinanceData f;
      memcpy(f.m_auiWords, bytes.data(), sizeof(CFinanceData));
      d.m_fCircAskCapital = f.GetCirculatingShares();
    }
  }
  CMerch* index = GetRefIndexMerch(m);
  if (index) {
    // One sum per index serves the merchs that share it, so its bars are added up once.
    if (auto it = m_mapIndexAmount.find(index); it != m_mapIndexAmount.end()) {
      d.m_fIndexAmount = it->second;
    } else {
      long at = -1;
      CMerchKLineNode* node = nullptr;
      if (index->FindMerchKLineNode(EKTBDay, at, node) && node) {
        CGmtTime start = job.m_TimeStart;
        SaveDay(start);
        const long s = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(node->m_KLines, start);
        const long e = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(node->m_KLines, job.m_TimeEnd);
        float sum = 0.f;
        // Both ends are included, and a range with no bars leaves the sum at 0. Such a sum is not
        // remembered, so a later call tries again once the index has bars.
        if (s >= 0 && e >= s && e < node->m_KLines.GetSize())
          for (long k = s; k <= e; ++k) sum += node->m_KLines[k].m_fAmount;
        if (sum > 0) {
          m_mapIndexAmount[index] = sum;
          d.m_fIndexAmount = sum;
        }
      }
    }
  }
  return d.m_fIndexAmount != 0.f && d.m_fCircAskCapital != 0.f;
}
