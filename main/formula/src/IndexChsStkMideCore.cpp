/*
 * Picks merchs whose sane index shows a wanted signal: it gathers them from named blocks, gets
 * their K-lines from the server or the local store, computes the index and keeps the matches with
 * their statistics. InitChooseStock must come before StartChooseStock. Online runs use a request,
 * a receive and a calculation thread, local runs only the last; they share the work list, the
 * pending serials and the results. A serial stays pending until its bars are computed or rejected,
 * which is how the workers know the end. Progress is posted to the owner window, and
 * StopChooseStock joins the threads, hands over the results and resets.
 */
#include "IndexChsStkMideCore.h"

#include <algorithm>
#include <chrono>

#include "AbsCenterManager.h"
#include "AbsDataManager.h"
#include "BlockManager.h"
#include "Clock.h"
#include "IndexOutArray.h"
#include "IoViewBase.h"
#include "Market.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchManager.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "MessageCore.h"
#include "MmiMerchKey.h"
#include "MmiReqQuote.h"
#include "MmiRespQuote.h"
#include "QintorDoc.h"
#include "ReportScheme.h"
#include "SaneIndex.h"
#include "ShareThread.h"
#include "SmartAttendMerch.h"
#include "TimeIntervalInfo.h"

namespace {

// The cap on one run's list; merchs beyond it are left out without a message.
constexpr size_t kMaxMerchs = 20000;
// The quote road's own store of bars, read when the selection's store has none.
constexpr int kQuoteStoreKind = 2;

// Splits a cycle into the base type the store and server know and the number of base bars in one
// bar. A multiple of 0 or less becomes 1, since the request depth is multiplied by it.
bool IntervalInfo(long lUser, int eCycle, int& iBaseType, long& lMultiple) {
  int baseInterval = 0;
  iBaseType = 0;
  lMultiple = 0;
  if (!GetTimeIntervalInfo(lUser, lUser, eCycle, &baseInterval, &iBaseType, &lMultiple)) return false;
  if (lMultiple <= 0) lMultiple = 1;
  return true;
}

// The minutes of one bar of a cycle below a day (0 for day cycles and longer).
long BarMinutes(int eCycle, long lUser) {
  switch (eCycle) {
    case 0: return 1;
    case 2: return 5;
    case 3: return 15;
    case 4: return 30;
    case 5: return 60;
    // A user cycle below 1 is treated as one minute, so the result cannot be mistaken for the 0
    // that marks day cycles.
    case 6: return std::max(1L, lUser);
    default: return 0;
  }
}

// 1 when the server time has reached the end of the period that holds the last bar.
int LastBarClosed(const CGmtTime& Now, const CKLine& Last, int eCycle, long lUser) {
  const long minutes = BarMinutes(eCycle, lUser);
  // The bar's time is taken as its start: a 5-minute bar stamped 10:00 counts as closed from
  // 10:05:00 on.
  if (minutes > 0) return Now.GetTime() >= Last.m_TimeCurrent.GetTime() + minutes * 60 ? 1 : 0;
  // a day or longer: closed once the server's day has moved past the bar's
  const int64_t day = 24 * 3600;
  // Whole division leaves the day number and drops the time of day: 172799 / 86400 is 1 and 172801
  // / 86400 is 2, so two seconds can make the difference.
  return Now.GetTime() / day > Last.m_TimeCurrent.GetTime() / day ? 1 : 0;
}

}  // namespace

CIndexChsStkMideCore::CIndexChsStkMideCore() = default;

CIndexChsStkMideCore::~CIndexChsStkMideCore() {
  // never leave a worker running over a freed engine
  m_bStopRequest = m_bStopRecv = m_bStopCalc = 1;
  // Destroying a std::thread that is still joinable ends the program, so finished threads have to
  // be joined too. The flags are set first, or the polling loops would not return.
  for (std::thread& t : m_threads)
    if (t.joinable()) t.join();
  // Another engine may have registered itself since, and its registration must stay.
  if (m_pCenter && m_pCenter->GetIndexChsStkReceiver() == this) m_pCenter->SetIndexChsStkReceiver(nullptr);
}

// The centre is looked up once and kept; a null result is tried again on the next call. The
// workers read m_pCenter directly, so it must be found before they start.
CAbsCenterManager* CIndexChsStkMideCore::Center() {
  if (!m_pCenter)
    if (CQintorDoc* doc = GetAppDocument()) m_pCenter = doc->m_pAbsCenterManager;
  return m_pCenter;
}

// A stop flag of 0 means its worker is running, so the engine is idle only when all three are set.
bool CIndexChsStkMideCore::IsBusy() const {
  return !m_bStopRequest.load() || !m_bStopRecv.load() || !m_bStopCalc.load();
}

// ---- preparing and starting ----

void CIndexChsStkMideCore::GetMerchsByName(const CString& StrName, CArray<CMerch*, CMerch*>& aOut) {
  // The name is tried as a market, then as a system block, then as a user block. A market that is
  // found wins even when it holds no merchs, while an empty system block still lets the user block
  // of that name be tried.
  aOut.RemoveAll();
  if (StrName.IsEmpty() || !Center()) return;
  CMarket* market = nullptr;
  if (m_pCenter->GetMerchManager().FindMarket(StrName, market) && market) {
    for (INT_PTR i = 0; i < market->m_MerchsPtr.GetSize(); ++i) aOut.Add(market->m_MerchsPtr[i]);
    return;
  }
  if (CSysBlockManager::Instance()->GetMerchsInBlock(StrName, aOut) && aOut.GetSize() > 0) return;
  CUserBlockManager::Instance()->GetMerchsInBlock(StrName, aOut);
}

void CIndexChsStkMideCore::InitChooseStock(int& iCount, int iMode, const CStringArray& aBlockNames,
                                           const CArray<T_IndexChsStkCond>& aConditions, int eCycle,
                                           long lUserValue) {
  // The caller sees 0 merchs if the data centre is not there.
  iCount = 0;
  m_iMode = iMode;
  if (!Center()) return;
  // The attentions of the previous run are dropped first; otherwise they would add up from run to
  // run.
  m_pCenter->RemoveSmartAttendMerchs(kAttendOwner);
  m_aMerchs.clear();
  for (INT_PTR b = 0; b < aBlockNames.GetSize(); ++b) {
    CArray<CMerch*, CMerch*> merchs;
    GetMerchsByName(aBlockNames[b], merchs);
    for (INT_PTR i = 0; i < merchs.GetSize() && m_aMerchs.size() < kMaxMerchs; ++i) {
      CMerch* m = merchs[i];
      // a merch of two ticked blocks is computed and listed once
      if (!m || std::find(m_aMerchs.begin(), m_aMerchs.end(), m) != m_aMerchs.end()) continue;
      m_aMerchs.push_back(m);
      CSmartAttendMerch attend;
      attend.m_pMerch = m;
      attend.m_uiDataKinds = 2;
      m_pCenter->AddSmartAttendMerch(attend, kAttendOwner);
    }
  }
  iCount = static_cast<int>(m_aMerchs.size());
  // The position of a condition is its kind in CheckSaneNode, so the order must be kept and
  // disabled entries must stay in the list.
  m_aConditions.assign(aConditions.GetData(), aConditions.GetData() + aConditions.GetSize());
  m_eCycle = eCycle;
  m_lUserValue = lUserValue;
}

// Starts worker 0 (request), 1 (receive) or 2 (calculation) and returns false if the system gives
// no thread.
bool CIndexChsStkMideCore::StartThread(int iWhich) {
  static const char* const kNames[3] = {"ThreadRequestData", "ThreadRecvData", "ThreadCalcIndexValue"};
  std::atomic<int>* flags[3] = {&m_bStopRequest, &m_bStopRecv, &m_bStopCalc};
  // A worker that ended by itself is still joinable, and assigning over a joinable std::thread
  // would end the program.
  if (m_threads[iWhich].joinable()) m_threads[iWhich].join();
  // Cleared before the thread exists, because a worker that found its flag set would leave at
  // once.
  flags[iWhich]->store(0);
  try {
    m_threads[iWhich] = std::thread([this, iWhich] {
      SetThreadName(static_cast<DWORD>(-1), kNames[iWhich]);
      if (iWhich == 0)
        RequestThread();
      else if (iWhich == 1)
        RecvThread();
      else
        CalcThread();
    });
  } catch (const std::system_error&) {
    // Set back, or IsBusy would report a worker that never started.
    flags[iWhich]->store(1);
    return false;
  }
  return true;
}

int CIndexChsStkMideCore::StartChooseStock() {
  if (!Center()) return 0;
  {
    std::lock_guard<std::mutex> g(m_lockResults);
    m_aResults.clear();
  }
  // The calculation is not started here: RequestThread does that once its requests are out.
  if (m_iMode == kModeFull || m_iMode == kModeIncrement) {
    if (!StartThread(0)) return 0;
    if (!StartThread(1)) return 0;
    return 1;
  }
  if (m_iMode != kModeLocal || !m_pCenter->GetDataManager() || m_aMerchs.empty()) return 0;
  // the local series are read on the calculation thread, not here
  return StartThread(2) ? 1 : 0;
}

// Fills the work list of a local run before the first calculation pass. Merchs with no bars, or
// with more than kMaxAnswerBars, are skipped.
void CIndexChsStkMideCore::LoadLocalSeries() {
  CAbsDataManager* data = m_pCenter ? m_pCenter->GetDataManager() : nullptr;
  if (!data) return;
  for (CMerch* m : m_aMerchs) {
    if (m_bStopCalc) return;
    if (!m) continue;
    int baseType = 0;
    long multiple = 0;
    if (!IntervalInfo(m_lUserValue, m_eCycle, baseType, multiple)) continue;
    CArray<CKLine, CKLine> read;
    if (!data->ReadOfflineKLines(m->m_iMarketId, m->m_StrMerchCode, baseType, kStoreKind, 0, -1, read) ||
        read.GetSize() == 0)
      data->ReadOfflineKLines(m->m_iMarketId, m->m_StrMerchCode, baseType, kQuoteStoreKind, 0, -1, read);
    if (read.GetSize() == 0 || read.GetSize() > kMaxAnswerBars) continue;
    CArray<CWeightData> weights;
    DWORD crc = 0;
    // The weights are read from file before the locks are taken and copied into the merch under
    // them.
    const bool haveWeights = ReadMerchWeightFile(m, weights, crc);
    T_IndexChsStkCalcParam p;
    p.m_bFuture = CReportScheme::IsFuture(m) ? 1 : 0;
    p.m_pMerch = m;
    p.m_aKLines.SetSize(read.GetSize());
    for (INT_PTR i = 0; i < read.GetSize(); ++i) p.m_aKLines[i] = read[i];
    // LockA comes before LockB wherever both are needed, and the pending and results mutexes are
    // taken inside them; another order could deadlock the workers.
    std::lock_guard<LockSingle> a(m_LockA);
    std::lock_guard<LockSingle> b(m_LockB);
    if (haveWeights) m->m_aWeightDatas.Copy(weights);
    // No request was made, so the position in the work list serves as serial: 0, 1, 2 and so on.
    // The numbers stay unique because nothing is removed until this loading is over.
    p.m_iSerial = static_cast<int>(m_aWork.size());
    PendingAdd(p.m_iSerial);
    m_aWork.push_back(p);
  }
}

// ---- the workers ----

bool CIndexChsStkMideCore::Sleep(std::atomic<int>& bStop, int iMs) {
  // in small steps, so that a stop is noticed soon
  for (int waited = 0; waited < iMs && !bStop; waited += 10) qtclock::SleepMs(10);
  // The wait is rounded up to steps of 10, so 25 ms takes three steps. False tells the caller that
  // the stop came.
  return !bStop;
}

// The text is put on the heap because PostMessage returns before the window handles it. Once
// posted it belongs to the receiving window, which has to delete it.
void CIndexChsStkMideCore::Post(const CString& StrText, int iKind) {
  HWND owner = m_hOwner.load();
  if (!owner) return;
  auto* text = new CString(StrText);
  // If the message could not be queued nobody else will free the text.
  if (!::PostMessage(owner, kMsgProgress, reinterpret_cast<WPARAM>(text), iKind)) delete text;
}

void CIndexChsStkMideCore::RequestThread() {
  if (!m_bStopRequest) RequestAllKLines();
  // The calculation starts while this worker's own flag is still 0, so IsBusy does not turn false
  // between the two.
  if (!m_bStopRequest) StartThread(2);
  // This also tells CalcIndexValue that no more serials will be added.
  m_bStopRequest = 1;
}

void CIndexChsStkMideCore::RequestAllKLines() {
  CAbsCenterManager* center = m_pCenter;
  // the data manager's road: the data centre's own takes requests on the UI thread only
  CAbsDataManager* data = center ? center->GetDataManager() : nullptr;
  for (CMerch* m : m_aMerchs) {
    if (m_bStopRequest || !center || !data) break;
    // Futures get no weight request but do take part in the K-line requests below.
    if (!m || CReportScheme::IsFuture(m)) continue;
    CMmiReqPublicFile req;
    req.m_iMarketId = m->m_iMarketId;
    req.m_StrMerchCode = m->m_StrMerchCode;
    req.m_ePublicFileType = EPFTWeight;
    req.m_uiFileParam = 0;
    CArray<T_DataReqNode, T_DataReqNode&> nodes;
    // The serial is not kept: the run does not wait for weight answers, and only K-line serials
    // are pending.
    data->RequestData(&req, nodes, 0, -1);
    Post(m->m_StrMerchName, kKindWeight);
    Sleep(m_bStopRequest, kRequestPauseMs);
  }
  if (m_bStopRequest || !center) return;
  // the owner's time-out timer belongs to its own thread: it is asked to start it
  Post(CString(), kKindStartTimer);
  // Held over the whole request loop. ProcessRespData needs this lock, so an answer quicker than
  // its PendingAdd waits instead of being refused as unknown, and RecvRespData cannot compare its
  // counts while serials are still being added.
  std::lock_guard<LockSingle> b(m_LockB);
  // Registered before the first K-line request, so that an early answer already finds its
  // receiver.
  center->SetIndexChsStkReceiver(this);
  int expected = static_cast<int>(m_aMerchs.size());
  // The count starts with all merchs and drops by one for each request that fails: 100 merchs with
  // 3 failures leave 97 answers to expect.
  center->SetIndexChsStkReqCount(expected);
  for (CMerch* m : m_aMerchs) {
    if (m_bStopRequest) return;
    if (!m) continue;
    if (!RequestMerchKLine(m, m_iMode == kModeFull)) center->SetIndexChsStkReqCount(--expected);
    Sleep(m_bStopRequest, kRequestPauseMs);
  }
}

bool CIndexChsStkMideCore::RequestMerchKLine(CMerch* pMerch, bool bFull) {
  CAbsCenterManager* center = m_pCenter;
  CAbsDataManager* data = center ? center->GetDataManager() : nullptr;
  if (!pMerch || !center || !data) return false;
  int baseType = 0;
  long multiple = 0;
  if (!IntervalInfo(m_lUserValue, m_eCycle, baseType, multiple)) return false;
  // an incremental request needs the local series' span, which the store
  // does not give: it is made whole
  (void)bFull;
  CMmiReqMerchKLine req;
  req.m_eKLineType = static_cast<E_KLineTypeBase>(baseType);
  req.m_iMarketId = pMerch->m_iMarketId;
  req.m_StrMerchCode = pMerch->m_StrMerchCode;
  req.m_eReqTimeType = ERTYCountBefore;
  // The bars are counted backwards from the server's time, not from the local clock.
  req.m_TimeSpecify = center->GetServerTime();
  // The count is in base bars, so a multiple of 3 asks for 3 * kFullDepth.
  req.m_iCount = static_cast<int32_t>(kFullDepth * multiple);
  CArray<T_DataReqNode, T_DataReqNode&> nodes;
  const int serial = data->RequestData(&req, nodes, 2, -1);
  // Exactly one node is expected. Its serial, not the returned one, is made pending, because the
  // answer is matched against that.
  if (serial < 0 || nodes.GetSize() != 1) return false;
  PendingAdd(nodes[0].m_iSerial);
  return true;
}

// Polls until RecvRespData sets the flag itself or a stop comes from outside.
void CIndexChsStkMideCore::RecvThread() {
  while (!m_bStopRecv) {
    RecvRespData();
    if (!Sleep(m_bStopRecv, kRecvPollMs)) break;
  }
}

void CIndexChsStkMideCore::RecvRespData() {
  CAbsCenterManager* center = m_pCenter;
  if (!center) return;
  CArray<CMmiCommBase*, CMmiCommBase*> answers;
  // The answers taken here belong to this method, which must delete every one on each way out.
  center->TakeIndexChsStkResps(answers);
  INT_PTR i = 0;
  for (; i < answers.GetSize() && !m_bStopRecv; ++i) {
    auto* resp = static_cast<CMmiRespMerchKLine*>(answers[i]);
    const CMerchKLineNode& node = resp->m_MerchKLineNode;
    // m_iReserved carries the serial of the request.
    ProcessRespData(resp->m_iReserved, node.m_iMarketId, node.m_StrMerchCode, node.m_eKLineTypeBase, node.m_KLines);
    delete answers[i];
    size_t work = 0;
    {
      std::lock_guard<LockSingle> a(m_LockA);
      std::lock_guard<LockSingle> b(m_LockB);
      work = m_aWork.size();
    }
    // Work entries stay pending until computed, so equal counts mean that every open serial has
    // its bars. With 6 pending and 5 in the work list one answer is still missing.
    if (PendingCount() == work) {
      center->SetIndexChsStkReceiver(nullptr);
      m_bStopRecv = 1;
      // The break skips the loop's own step, and this answer is already deleted; without the
      // increment the loop below would delete it again.
      ++i;
      break;
    }
  }
  // Frees the answers left over after a stop or after the last one needed.
  for (; i < answers.GetSize(); ++i) delete answers[i];
}

// Turns one answer into a work entry. Each rejection of a known serial also removes it, or the run
// would wait for it for ever.
void CIndexChsStkMideCore::ProcessRespData(int iSerial, int iMarketId, const CString& StrCode, int iBaseType,
                                           const CArray<CKLine>& aBars) {
  std::lock_guard<LockSingle> a(m_LockA);
  std::lock_guard<LockSingle> b(m_LockB);
  // A serial that is not pending does not belong to this run.
  if (!PendingHas(iSerial)) return;
  if (aBars.GetSize() == 0 || aBars.GetSize() > kMaxAnswerBars) {
    PendingRemove(iSerial);
    return;
  }
  // looked up among the run's merchs: the market tree is the UI thread's
  CMerch* merch = nullptr;
  for (CMerch* m : m_aMerchs)
    if (m && m->m_iMarketId == iMarketId && m->m_StrMerchCode == StrCode) merch = m;
  if (!merch) {
    PendingRemove(iSerial);
    return;
  }
  T_IndexChsStkCalcParam p;
  p.m_bFuture = CReportScheme::IsFuture(merch) ? 1 : 0;
  p.m_pMerch = merch;
  p.m_iSerial = iSerial;
  if (m_iMode == kModeIncrement) {
    // an increment joins the local series, and the whole series is computed
    CAbsDataManager* data = m_pCenter ? m_pCenter->GetDataManager() : nullptr;
    CArray<CKLine, CKLine> read;
    if (data) {
      // Writing before reading lets the store join the new bars to the old ones. Without a data
      // manager the series stays empty and the serial is given up below.
      data->WriteOfflineKLines(iMarketId, StrCode, iBaseType, kStoreKind, aBars);
      data->ReadOfflineKLines(iMarketId, StrCode, iBaseType, kStoreKind, 0, -1, read);
    }
    if (read.GetSize() == 0 || read.GetSize() > kMaxAnswerBars) {
      PendingRemove(iSerial);
      return;
    }
    p.m_aKLines.SetSize(read.GetSize());
    for (INT_PTR i = 0; i < read.GetSize(); ++i) p.m_aKLines[i] = read[i];
  } else {
    p.m_aKLines.Copy(aBars);
  }
  // The serial is left pending here and removed only after the calculation.
  m_aWork.push_back(p);
}

void CIndexChsStkMideCore::CalcThread() {
  // Must be complete before the first pass, which would otherwise find nothing pending and could
  // end the run.
  if (m_iMode == kModeLocal) LoadLocalSeries();
  while (!m_bStopCalc) {
    CalcIndexValue();
    if (!Sleep(m_bStopCalc, kCalcPollMs)) break;
  }
}

// Makes one pass over the work list under both locks, so the receiver cannot add entries
// meanwhile. Each entry handled leaves the list whether it matched, failed or could not be
// computed.
void CIndexChsStkMideCore::CalcIndexValue() {
  std::lock_guard<LockSingle> a(m_LockA);
  std::lock_guard<LockSingle> b(m_LockB);
  if (m_bStopCalc) return;
  // Backwards, because erasing entry k moves only the entries behind it, which are already done.
  for (size_t k = m_aWork.size(); k-- > 0;) {
    if (m_bStopCalc) return;
    // A copy is needed: drop erases the entry and after that still reads the serial from p.
    T_IndexChsStkCalcParam p = m_aWork[k];
    if (!PendingHas(p.m_iSerial)) continue;
    auto drop = [&] {
      m_aWork.erase(m_aWork.begin() + static_cast<long>(k));
      PendingRemove(p.m_iSerial);
    };
    CMerch* merch = p.m_pMerch;
    if (p.m_aKLines.GetSize() == 0 || !merch) {
      drop();
      continue;
    }
    CArray<CKLine> adjusted;
    // If no adjustment can be made, the bars are used as they came.
    if (!CMerchKLineNode::WeightKLine(p.m_aKLines, merch->m_aWeightDatas, 1, adjusted, 0)) adjusted.Copy(p.m_aKLines);
    if (adjusted.GetSize() == 0) {
      drop();
      continue;
    }
    CMarketIOCTimeInfo info;
    CArray<CKLine> merged;
    const CGmtTime now = m_pCenter ? m_pCenter->GetServerTime() : CGmtTime();
    // Without a recent trading day or a merged series no index can be computed, and the merch is
    // given up.
    if (!merch->m_pMarket || !merch->m_pMarket->GetRecentTradingDay(now, info, *merch) ||
        !CombinKLine(merch, m_eCycle, m_lUserValue, adjusted, merged) || merged.GetSize() == 0) {
      drop();
      continue;
    }
    T_IndexOutArray* ema = CalcIndexEMAForSane(merged);
    if (!ema) {
      drop();
      continue;
    }
    const int closed = LastBarClosed(now, merged[merged.GetSize() - 1], m_eCycle, m_lUserValue);
    CArray<T_SaneIndexNode> nodes;
    const bool history = CalcHistorySaneIndex(p.m_bFuture != 0, closed != 0, ema, merged, nodes);
    // Freed before the result is tested, so both ways out release it.
    delete ema;
    if (!history) {
      drop();
      continue;
    }
    // A merch that fails the conditions is still saved and reported below; it only gets no result
    // entry.
    if (CheckConditions(nodes)) {
      int window = 0;
      // The statistics cover the longest enabled condition: bar counts of 3 and 5 give a window of
      // 5. The default serves when the condition list is empty.
      for (const T_IndexChsStkCond& c : m_aConditions)
        if (c.m_bEnable) window = std::max(window, static_cast<int>(c.m_uiBarCount));
      if (window <= 0) window = kDefaultWindow;
      int a1 = 0, b1 = 0, c1 = 0, d1 = 0;
      float accuracy = 0.f, ret = 0.f, e1 = 0.f;
      if (!StatisticaSaneValues2(window, merged[merged.GetSize() - 1].m_fPriceClose, a1, nodes, b1, c1, d1, accuracy,
                                 ret, e1)) {
        drop();
        continue;
      }
      std::lock_guard<std::mutex> g(m_lockResults);
      m_aResults.push_back({merch, accuracy, ret});
    }
    // In a local run this also brings bars found only in the quote store into the selection's own
    // store.
    WriteLocal(merch, p.m_aKLines);
    Post(merch->m_StrMerchName, kKindCalc);
    drop();
  }
  // An empty pending list is not enough, as the request worker may not be finished. Setting the
  // flag afterwards keeps the completion message from being posted again on the next pass.
  if (PendingCount() == 0 && m_bStopRequest.load() == 1) {
    Post(u"完成", kKindDone);
    m_bStopCalc = 1;
  }
}

void CIndexChsStkMideCore::WriteLocal(CMerch* pMerch, const CArray<CKLine>& aBars) {
  // the bars as received, unadjusted and unmerged, for later local runs
  CAbsDataManager* data = m_pCenter ? m_pCenter->GetDataManager() : nullptr;
  int baseType = 0;
  long multiple = 0;
  if (!data || !pMerch || aBars.GetSize() == 0 || !IntervalInfo(m_lUserValue, m_eCycle, baseType, multiple)) return;
  data->WriteOfflineKLines(pMerch->m_iMarketId, pMerch->m_StrMerchCode, baseType, kStoreKind, aBars);
}

// Cycles whose base bars already have the wanted length are copied; the others are merged. User
// cycles need a positive value, and an unknown cycle gives false, which drops the merch.
bool CIndexChsStkMideCore::CombinKLine(const CMerch* pMerch, int eCycle, long lUserValue, const CArray<CKLine>& aBase,
                                       CArray<CKLine>& aOut) {
  aOut.RemoveAll();
  if (aBase.GetSize() == 0) return false;
  switch (eCycle) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 9: aOut.Copy(aBase); return true;
    case 3: return CMerchKLineNode::CombinMinuteN(pMerch, 15, aBase, aOut) != 0;
    case 4: return CMerchKLineNode::CombinMinuteN(pMerch, 30, aBase, aOut) != 0;
    case 6: return lUserValue > 0 && CMerchKLineNode::CombinMinuteN(pMerch, lUserValue, aBase, aOut) != 0;
    case 7: return lUserValue > 0 && CMerchKLineNode::CombinDayN(aBase, lUserValue, aOut) != 0;
    case 8: return CMerchKLineNode::CombinWeek(aBase, aOut) != 0;
    case 10: return CMerchKLineNode::CombinMonthN(aBase, 3, aOut) != 0;
    case 11: return CMerchKLineNode::CombinMonthN(aBase, 12, aOut) != 0;
    default: return false;
  }
}

bool CIndexChsStkMideCore::CheckSaneNode(int iKind, unsigned int uiBars, const CArray<T_SaneIndexNode>& aNodes) {
  const unsigned int count = static_cast<unsigned int>(aNodes.GetSize());
  // With fewer nodes than the bars asked for the test fails outright, even if a node present
  // carries the signal.
  if (uiBars == 0 || uiBars > count) return false;
  auto passes = [iKind](int s) {
    switch (iKind) {
      case 0: return s == 2 || s == 9;
      case 1: return s == 5 || s == 6;
      case 2: return s == 4 || s == 5 || s == 8 || s == 9;
      default: return false;
    }
  };
  // a signal within the last N bars, as the dialog's "A 根K 线发出买入开仓" says
  for (unsigned int back = 1; back <= uiBars; ++back)
    if (passes(aNodes[count - back].m_eSaneIndexState)) return true;
  return false;
}

// One enabled condition that is met is enough. An empty list lets every merch through, but a list
// with all entries disabled lets none through.
bool CIndexChsStkMideCore::CheckConditions(const CArray<T_SaneIndexNode>& aNodes) const {
  if (m_aConditions.empty()) return true;
  if (aNodes.GetSize() == 0) return false;
  for (size_t k = 0; k < m_aConditions.size(); ++k)
    if (m_aConditions[k].m_bEnable && CheckSaneNode(static_cast<int>(k), m_aConditions[k].m_uiBarCount, aNodes))
      return true;
  return false;
}

// ---- the pending serials ----

void CIndexChsStkMideCore::PendingAdd(int iSerial) {
  // These helpers have a mutex of their own, so serials can be checked from outside the workers
  // without waiting for a whole calculation pass.
  std::lock_guard<std::mutex> g(m_lockPending);
  m_aPending.push_back(iSerial);
}

void CIndexChsStkMideCore::PendingRemove(int iSerial) {
  std::lock_guard<std::mutex> g(m_lockPending);
  auto it = std::find(m_aPending.begin(), m_aPending.end(), iSerial);
  // An unknown serial is ignored, and of equal ones only the first is removed.
  if (it != m_aPending.end()) m_aPending.erase(it);
}

bool CIndexChsStkMideCore::PendingHas(int iSerial) {
  std::lock_guard<std::mutex> g(m_lockPending);
  return std::find(m_aPending.begin(), m_aPending.end(), iSerial) != m_aPending.end();
}

size_t CIndexChsStkMideCore::PendingCount() {
  std::lock_guard<std::mutex> g(m_lockPending);
  return m_aPending.size();
}

int CIndexChsStkMideCore::IsSerialPending(int iSerial) { return PendingHas(iSerial) ? 1 : 0; }

// Only reports progress; the bars themselves come through RecvRespData. An unknown merch is
// reported with an empty name.
void CIndexChsStkMideCore::OnKLineArrived(const CMerchKey& Key, bool bAllAnswered) {
  if (!m_hOwner.load()) return;
  CMerch* merch = nullptr;
  CString name;
  if (Center() && m_pCenter->GetMerchManager().FindMerch(Key.m_StrMerchCode, Key.m_iMarketId, merch) && merch)
    name = merch->m_StrMerchName;
  Post(name, kKindKLine);
  // every answer is in: the owner's time-out timer stops (lParam 5)
  if (bAllAnswered) ::PostMessage(m_hOwner.load(), kMsgProgress, 0, 5);
}

// ---- stop and reset ----

void CIndexChsStkMideCore::GetResults(CArray<T_IndexChsStkResult>& aOut) {
  // Copies under the lock, so the list can be read while the calculation is still adding to it.
  std::lock_guard<std::mutex> g(m_lockResults);
  aOut.RemoveAll();
  for (const T_IndexChsStkResult& r : m_aResults) aOut.Add(r);
}

// Must not be called from one of the workers, since a thread cannot join itself.
void CIndexChsStkMideCore::StopChooseStock(bool bTimeOut) {
  m_bStopRequest = m_bStopRecv = m_bStopCalc = 1;
  for (std::thread& t : m_threads)
    if (t.joinable()) t.join();
  if (m_pCenter && m_pCenter->GetIndexChsStkReceiver() == this) m_pCenter->SetIndexChsStkReceiver(nullptr);
  // The owner gets its copy before ResetChooseStock clears the results.
  if (m_pOwner) {
    CArray<T_IndexChsStkResult> results;
    GetResults(results);
    m_pOwner->OnIndexChsStkStopped(results);
  }
  ResetChooseStock();
  HWND owner = m_hOwner.load();
  // Shown last, because the box holds the caller until it is answered and the engine is already
  // reset by then. The window is checked as it may have been closed meanwhile.
  if (bTimeOut && owner && ::IsWindow(owner)) {
    CWinApp* app = AfxGetApp();
    LgMessageBoxOwner(owner, LgTranslateText(u"IndexChsStk_timeout_0", u"数据下载超时..."),
                      app && app->m_pszAppName ? CString(app->m_pszAppName) : CString(), MB_ICONEXCLAMATION);
  }
}

void CIndexChsStkMideCore::ResetChooseStock() {
  m_bStopRequest = m_bStopRecv = m_bStopCalc = 1;
  for (std::thread& t : m_threads)
    if (t.joinable()) t.join();
  m_aMerchs.clear();
  {
    std::lock_guard<std::mutex> g(m_lockPending);
    m_aPending.clear();
  }
  {
    std::lock_guard<std::mutex> g(m_lockResults);
    m_aResults.clear();
  }
  // No lock is needed as the workers have been joined above.
  m_aWork.clear();
  m_lUserValue = -1;
  // CombinKLine knows no cycle 14, so it stands for none chosen. With the idle mode,
  // StartChooseStock refuses to run until InitChooseStock is called again.
  m_eCycle = 14;
  m_iMode = kModeIdle;
}
