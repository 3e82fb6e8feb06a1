// The market profile's model: the registry row, the tick loading, the
// calculation thread and the workspace element.
#include "IoViewMarketProfile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AbsCenterManager.h"
#include "IoViewTypeLookup.h"
#include "MerchKLineNode.h"
#include "IoViewTypes.h"
#include "Market.h"
#include "Merch.h"
#include "MerchTimeSales.h"
#include "MmiReqExtend.h"
#include "MmiReqQuote.h"
#include "RealtimePrice.h"
#include "StringHelper.h"
#include "tinyxml.h"

// Supplies the runtime class that the registration below hands to SetIoViewTypeClass, so the view
// can be created from its command id.
IMPLEMENT_DYNCREATE(CIoViewMarketProfile, CIoViewProfileBase)

BEGIN_MESSAGE_MAP(CIoViewMarketProfile, CIoViewProfileBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_MESSAGE(CIoViewMarketProfile::kMsgUpdate, OnMsgUpdate)
ON_MESSAGE(CIoViewMarketProfile::kMsgPassEnded, OnMsgPassEnded)
ON_EN_CHANGE(CIoViewMarketProfile::kEditId, OnSearchChanged)
END_MESSAGE_MAP()

namespace {
// The initialiser runs at program start, which registers the view without a call from elsewhere;
// the bool exists to carry that call.
const bool s_bProfileRegistered = SetIoViewTypeClass(CIoViewMarketProfile::kCommandId, RUNTIME_CLASS(CIoViewMarketProfile));

// Accepts 2002 to 2010, both ends included, and 2015; 2011, for example, is refused.
// OnVDataMerchChanged ignores merchs of other markets.
bool ProfileMarket(int iMarketId) { return iMarketId == 2015 || (iMarketId >= 2002 && iMarketId <= 2010); }
}  // namespace

CIoViewMarketProfile::CIoViewMarketProfile() : CIoViewProfileBase(EPCSWaitStep, EPCSStepKnown) {}

// The thread must end here, while this class's members still exist: a pass reads the ticks, levels
// and settings and runs the CalculatePass of this class.
CIoViewMarketProfile::~CIoViewMarketProfile() { StopCalcThread(); }

int CIoViewMarketProfile::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewProfileBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  // kEditId is the id that the message map ties to OnSearchChanged, so the two must stay the same.
  StartHeaderAndThread(0, kEditId);
  SetBoldFonts(true);
  return 0;
}

void CIoViewMarketProfile::OnSize(UINT nType, int cx, int cy) {
  CIoViewProfileBase::OnSize(nType, cx, cy);
  CRect rc;
  GetClientRect(&rc);
  m_Header.Layout(rc);
}

// ---- the calculation thread ----

bool CIoViewMarketProfile::WakesPass(int s) const {
  // These four states are the ones CalculatePass accepts. A state added here but not there would
  // wake the thread for a pass that returns at once.
  return s == EPCSCopied || s == EPCSPeriodChanged || s == EPCSStepChanged || s == EPCSStepKnown;
}

// Runs on the calculation thread in three steps: copy the input under m_Lock, calculate on the
// copies without it, then lock again and publish if nothing has changed. That way the window
// thread is not held up by a long calculation. Returns false only when ProfileCalcPass reports
// EPPFailed.
bool CIoViewMarketProfile::CalculatePass() {
  T_ProfilePassInput in;
  std::vector<CTick> ticks;
  T_ProfileLevels levels;
  float base = 0.f;
  unsigned generation = 0;
  {
    std::lock_guard<std::mutex> lk(m_Lock);
    // Read again under the lock, since the state may have moved on between the wake and this
    // point.
    const int s = m_iCalcState.load();
    if (s != EPCSCopied && s != EPCSPeriodChanged && s != EPCSStepChanged && s != EPCSStepKnown) return true;
    // A copy, so the window thread can clear or extend m_aDayTicks while the pass runs.
    ticks = m_aDayTicks;
    if (m_lResumeTime >= 0 && !ticks.empty()) {
      // a resumed pass goes on from the first tick after the last calculated one
      in.iFrom = static_cast<int>(ticks.size());
      // With a resume time of 1000 and ticks at 990, 1000 and 1005, iFrom becomes 2. The
      // comparison is strict so that the last calculated tick is not counted twice.
      for (size_t i = 0; i < ticks.size(); ++i)
        if (ticks[i].m_TimeCurrent.m_time.GetTime() > m_lResumeTime) {
          in.iFrom = static_cast<int>(i);
          break;
        }
      if (in.iFrom >= static_cast<int>(ticks.size())) {
        SetCalcState(EPCSComplete);
        return true;
      }
      // A resumed pass extends the published levels; a full pass starts from the empty map and
      // base 0.
      levels = m_mapLevels;
      base = m_fBase;
    }
    in.fStep = m_fStep;
    in.iPeriod = m_iPeriod;
    // Taken under the same lock as the ticks and settings, so the number stands for exactly this
    // input when it is compared after the pass.
    generation = BeginPassLocked();
    SetCalcState(EPCSCalculating);
  }
  in.pTicks = &ticks;
  in.lOpen = m_TimeInfo.m_aOCTimes.GetSize() > 0 ? m_TimeInfo.m_aOCTimes[0].GetTime() : m_TimeInfo.m_TimeOpen.m_time.GetTime();
  in.iUnit = m_iUnit;
  in.iDecimals = m_iDecimals;
  in.pLetters = &m_aLetters;
  in.pAbort = &m_bAbort;
  const bool full = in.iFrom == 0;
  // A resumed pass leaves the total at 0. PaintAll then shows the status without a count and
  // OnMsgUpdate records no progress.
  m_iProgressTotal.store(full ? static_cast<int>(ticks.size()) : 0);
  m_iProgressDone.store(0);
  in.Progress = [this](int done, int) {
    m_iProgressDone.store(done);
    Post(kMsgUpdate, 1, 0);
  };
  // the panel is disabled for the pass and enabled again however it ends
  Post(kMsgPanel, 0, 0);
  Post(kMsgUpdate, 1, 0);
  // A destructor does this because the function has several ways out below. The later lock guard
  // lk is destroyed first, so both messages go out after m_Lock is released. kMsgPassEnded lets
  // OnMsgPassEnded take up data that arrived meanwhile.
  struct Reenable {
    CIoViewMarketProfile* p;
    ~Reenable() {
      p->Post(kMsgPanel, 1, 0);
      p->Post(kMsgPassEnded, 0, 0);
    }
  } reenable{this};

  const E_ProfilePassResult r = ProfileCalcPass(in, levels, base);
  m_iProgressTotal.store(0);
  m_iProgressDone.store(0);
  std::lock_guard<std::mutex> lk(m_Lock);
  // The state is left alone as well: OnPriceStepChanged, for example, has already set
  // EPCSStepChanged, and writing EPCSComplete over it would lose the pass it asks for.
  if (generation != m_uGeneration || m_bAbort.load()) {
    // settings or merch changed during the pass: its result is stale
    Post(kMsgUpdate, 0, 1);
    return true;
  }
  if (r == EPPNoStep) {
    // the step may have come while the pass ran: then it goes again at once
    SetCalcState(m_fStep > 0.f ? EPCSStepKnown : EPCSWaitStep);
    return true;
  }
  if (r == EPPFailed) {
    Post(kMsgUpdate, 0, 0);
    return false;
  }
  // Swapped under the lock, so GetLevels copies either the old profile or the new one, never a
  // mixture.
  m_mapLevels.swap(levels);
  m_fBase = base;
  // The next pass goes on after this second, unless something sets the resume time back to -1.
  m_lResumeTime = ticks.back().m_TimeCurrent.m_time.GetTime();
  SetCalcState(EPCSComplete);
  Post(kMsgUpdate, 0, 1);
  return true;
}

// The caller holds m_Lock. A resume time of -1 makes the next pass a full one, and abandoning the
// running pass keeps its result from being published. The day ticks stay, since a new step or
// period is calculated from the same ticks; callers that need fresh data clear them too.
void CIoViewMarketProfile::ClearProfileLocked() {
  m_lResumeTime = -1;
  m_mapLevels.clear();
  m_fBase = 0.f;
  AbandonPassLocked();
}

// The caller holds m_Lock. EPCSCopyAll cuts the trading day out of the held ticks, EPCSAppend adds
// what follows the last copied tick. On true the state is EPCSCopied and the caller must wake the
// thread; on false there is nothing to calculate and the caller settles the state.
bool CIoViewMarketProfile::CopyDayTicksLocked(int iState) {
  CMerch* m = m_pMerchXml;
  if (!m || !m->m_pMerchTimeSales) return false;
  const CArray<CTick>& all = m->m_pMerchTimeSales->m_Ticks;
  const long n = static_cast<long>(all.GetSize());
  if (iState == EPCSCopyAll) {
    long s = -1;
    const float open = m->m_pRealtimePrice ? m->m_pRealtimePrice->m_fPriceOpen : 0.f;
    // The day starts at the first tick from m_TimeInit on that has trade kind 8 or trades at the
    // opening price. An opening price of 0 counts as unknown and is not matched. If no tick
    // qualifies, the search by opening time below decides.
    for (long i = 0; i < n; ++i) {
      if (all[i].m_TimeCurrent < m_TimeInfo.m_TimeInit) continue;
      if (all[i].m_eTradeKind == 8 || (open != 0.f && all[i].m_fPriceNew == open)) {
        s = i;
        break;
      }
    }
    if (s < 0) s = CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(all, m_TimeInfo.m_TimeOpen);
    if (s < 0 || s >= n) return false;
    // Ticks up to a minute after the close still belong to the day. The loop further down moves t
    // on over any more ticks that are not later than this end.
    CMsTime end = m_TimeInfo.m_TimeClose;
    end.m_time = CGmtTime(end.m_time.GetTime() + 60);
    long t = CMerchTimeSales::QuickFindTickWithSmallOrEqualReferTime(all, end);
    if (t < 0 || t >= n || t < s) return false;
    while (t + 1 < n && !(end < all[t + 1].m_TimeCurrent)) ++t;
    // Both ends are included: s = 5 and t = 9 make 5 ticks.
    const size_t count = static_cast<size_t>(t - s + 1);
    // unchanged ticks need no pass, unless the profile was cleared meanwhile
    if (count == m_aDayTicks.size() && !m_mapLevels.empty() &&
        std::memcmp(m_aDayTicks.data(), all.GetData() + s, count * sizeof(CTick)) == 0)
      return false;
    m_aDayTicks.assign(all.GetData() + s, all.GetData() + t + 1);
    // Resuming looks forward only. If older ticks have now arrived in front of those already
    // calculated, the profile has to be rebuilt to include them. A first time of -1 means nothing
    // was copied for this merch yet.
    if (m_FirstCopied.m_time.GetTime() == -1 || m_aDayTicks.front().m_TimeCurrent < m_FirstCopied) m_lResumeTime = -1;
    // Without levels there is nothing to extend.
    if (m_mapLevels.empty()) m_lResumeTime = -1;
    m_FirstCopied = m_aDayTicks.front().m_TimeCurrent;
  } else if (iState == EPCSAppend) {
    if (m_aDayTicks.empty() || n == 0) return false;
    // Finds the last copied tick in the held list, by its time first and otherwise by the nearest
    // earlier one, and appends what comes after it.
    long k = CMerchTimeSales::QuickFindTickByTime(all, m_aDayTicks.back().m_TimeCurrent, 0);
    if (k < 0) k = CMerchTimeSales::QuickFindTickWithSmallOrEqualReferTime(all, m_aDayTicks.back().m_TimeCurrent);
    if (k < 0 || k >= n) return false;
    m_aDayTicks.insert(m_aDayTicks.end(), all.GetData() + k + 1, all.GetData() + n);
  } else {
    return false;
  }
  // OnMsgPassEnded compares the later tick count with this one to notice ticks that came without a
  // notice.
  m_lHeldAtCopy = n;
  SetCalcState(EPCSCopied);
  return true;
}

// ---- the data ----

void CIoViewMarketProfile::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // The same merch again is ignored, so a repeated notice does not throw away a finished profile.
  if (!pMerch || pMerch == m_pMerchXml || !ProfileMarket(pMerch->m_iMarketId)) return;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
  m_iDecimals = pMerch->m_iSaveDec;
  CGmtTime now;
  CMarketIOCTimeInfo day;
  if (!pMerch->m_pMarket || !GetServerTime(now) || !pMerch->m_pMarket->GetRecentTradingDay(now, day, *pMerch)) return;
  m_TimeInfo = day;
  // Set before waiting for the lock: the running pass holds a pointer to this flag through
  // in.pAbort, and its result is dropped when the flag is set.
  m_bAbort.store(1);
  SetAttendMerch(pMerch, 0x2C);
  {
    std::lock_guard<std::mutex> lk(m_Lock);
    m_aDayTicks.clear();
    // A step that is not above 0 counts as unknown, so the former merch's step is not used for
    // this one.
    m_fStep = -1.f;
    m_FirstCopied = CMsTime(CGmtTime(-1));
  }
  // The paging state belongs to one merch: how far back to load, how many requests went out and
  // the oldest tick answered.
  m_TimeEarliest = CGmtTime(-1);
  m_iHistoryRequests = 0;
  m_lFirstAnswered = -1;
  m_iFirstRow = 0;
  m_Header.ShowMerch(pMerch, -1.f);
  OnVDataForceUpdate();
}

// Rebuilds from nothing: settle the step, drop profile and ticks, then request. The idle state
// matters, because OnVDataMerchTimeSalesUpdate accepts an answer in that state.
void CIoViewMarketProfile::OnVDataForceUpdate() {
  EnsurePriceStep();
  {
    std::lock_guard<std::mutex> lk(m_Lock);
    SetCalcState(EPCSIdle);
    ClearProfileLocked();
    // the day ticks go too, so the next copy rebuilds the profile
    m_aDayTicks.clear();
  }
  // Called after the block has released m_Lock. RequestViewData takes the same lock on some of its
  // paths, and std::mutex must not be locked twice by one thread.
  RequestViewData();
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Asks for up to kTicksPerRequest ticks before Time, so history is loaded from new to old.
// m_pMerchXml must be set; both callers have checked it.
void CIoViewMarketProfile::SendHistoryRequest(const CGmtTime& Time, bool bForce) {
  CMmiReqMerchTimeSales req;
  req.m_iMarketId = m_pMerchXml->m_iMarketId;
  req.m_StrMerchCode = m_pMerchXml->m_StrMerchCode;
  req.m_eReqTimeType = ERTYCountBefore;
  req.m_TimeSpecify = Time;
  req.m_iCount = kTicksPerRequest;
  DoRequestViewData(&req, bForce, true);
}

// Requests the quote, then either uses the ticks already held or starts loading the day backwards
// from its close.
void CIoViewMarketProfile::RequestViewData() {
  CMerch* m = m_pMerchXml;
  if (!m) return;
  ProfileRequestQuote(this, m);
  CGmtTime now;
  GetServerTime(now);
  if (m->m_pMerchTimeSales && m->m_pMerchTimeSales->m_Ticks.GetSize() > 0) {
    const CArray<CTick>& all = m->m_pMerchTimeSales->m_Ticks;
    // Held ticks may miss the opening and the present by 300 seconds each. With the opening at
    // 34200, a first tick at 34350 counts as 34050 and is early enough; one at 34600 is not.
    const long first = all[0].m_TimeCurrent.m_time.GetTime() - 300;
    const long last = all[all.GetSize() - 1].m_TimeCurrent.m_time.GetTime() + 300;
    const long open = m_TimeInfo.m_TimeOpen.m_time.GetTime();
    if (first <= open && last >= now.GetTime() && first / 86400 == open / 86400) {
      OnVDataMerchTimeSalesUpdate(m, 0);
      return;
    }
  }
  const long start = m_TimeInfo.m_TimeInit.m_time.GetTime();
  // More than a day from m_TimeInit, or before it, the stored trading day no longer fits. The day
  // is looked up again, and the profile and ticks of the former one are dropped.
  if (now.GetTime() < start || now.GetTime() > start + 86399) {
    CMarketIOCTimeInfo day;
    if (m->m_pMarket && m->m_pMarket->GetRecentTradingDay(now, day, *m)) {
      m_TimeInfo = day;
      std::lock_guard<std::mutex> lk(m_Lock);
      ClearProfileLocked();
      m_aDayTicks.clear();
    }
  }
  // The opening is where paging stops, unless a limit is already set.
  if (m_TimeEarliest.GetTime() <= 0) m_TimeEarliest = m_TimeInfo.m_TimeOpen.m_time;
  // Set before the request goes out, so that its answer is judged as part of the loading.
  SetCalcState(EPCSRequesting);
  ++m_iHistoryRequests;
  m_lFirstAnswered = -1;
  SendHistoryRequest(CGmtTime(m_TimeInfo.m_TimeClose.m_time.GetTime() + 60), true);
}

// Takes both pushed ticks and answers to requests, and decides between appending, asking for older
// history and copying the whole day. Notices for other merchs are ignored.
void CIoViewMarketProfile::OnVDataMerchTimeSalesUpdate(CMerch* pMerch, int iPushed) {
  if (!pMerch || pMerch != m_pMerchXml) return;
  const int state = GetCalcState();
  if (state == EPCSCalculating) {
    // taken up when the pass ends (kMsgPassEnded)
    (iPushed ? m_bPendingPush : m_bPendingAnswer).store(1);
    return;
  }
  const long n = pMerch->m_pMerchTimeSales ? static_cast<long>(pMerch->m_pMerchTimeSales->m_Ticks.GetSize()) : 0;
  int next = -1;
  if (iPushed) {
    // While history is loading, pushed ticks are left to the full copy at the end, which reads
    // them from the same list.
    if (n < 1 || state == EPCSRequesting || state == EPCSCopyAll) return;
    next = EPCSAppend;
  } else if (state == EPCSRequesting || state == EPCSCopyAll || state == EPCSIdle || state == EPCSComplete) {
    // an answer: fewer than 2 ticks (a quiet or suspended merch) completes the loading
    next = EPCSCopyAll;
    if (n >= 2) {
      const long first = pMerch->m_pMerchTimeSales->m_Ticks[0].m_TimeCurrent.m_time.GetTime();
      const CGmtTime t(first - 60);
      // an answer that brought nothing older than the last one ends the loading
      const bool older = m_lFirstAnswered < 0 || first < m_lFirstAnswered;
      m_lFirstAnswered = first;
      // With the limit at 34200, an answer starting at 40000 gives t = 39940 and a further
      // request; one starting at 34210 gives 34150, and the day is copied. The request count
      // bounds the paging when the opening is never reached.
      if (state == EPCSRequesting && older && t > m_TimeEarliest && m_iHistoryRequests < kMaxHistoryRequests) {
        ++m_iHistoryRequests;
        SendHistoryRequest(t, false);
        return;
      }
    }
  } else {
    return;
  }
  bool copied = false;
  {
    std::lock_guard<std::mutex> lk(m_Lock);
    // State and copy change under one lock, so the thread cannot see the copying state with half
    // the ticks.
    SetCalcState(next);
    copied = CopyDayTicksLocked(next);
    // Nothing was copied, so no pass will follow and the state is settled here. A full copy with
    // no profile to show goes back to idle; otherwise the present profile stands as complete.
    if (!copied) SetCalcState(m_mapLevels.empty() && next == EPCSCopyAll ? EPCSIdle : EPCSComplete);
  }
  // After the lock is released, since the woken thread takes it first thing in CalculatePass.
  if (copied) Wake();
  else if (m_hWnd) Invalidate();
}

// Delivers what arrived during the pass. exchange reads and clears a flag in one step, so a notice
// is not handled twice. The answer goes first because it may replace the whole day, while a push
// just adds to it.
LRESULT CIoViewMarketProfile::OnMsgPassEnded(WPARAM, LPARAM) {
  if (m_bPendingAnswer.exchange(0)) OnVDataMerchTimeSalesUpdate(m_pMerchXml, 0);
  // ticks that came in during the pass without a notice count as pushed
  CMerch* m = m_pMerchXml;
  const long held = m && m->m_pMerchTimeSales ? static_cast<long>(m->m_pMerchTimeSales->m_Ticks.GetSize()) : 0;
  // With 500 ticks at the last copy and 503 now, three came in unnoticed and are appended. A count
  // of -1 means no copy was made yet.
  if (m_bPendingPush.exchange(0) || (m_lHeldAtCopy >= 0 && held > m_lHeldAtCopy)) OnVDataMerchTimeSalesUpdate(m, 1);
  return 0;
}

bool CIoViewMarketProfile::SpreadSteps(float& fUp, float& fDown) {
  return ProfileSpreadSteps(this, m_pMerchXml, fUp, fDown);
}

// Requests what ProfileSpreadSteps reads later: the merch's quote and the spread table, which is
// asked for per market and so carries no merch code. m must not be null.
void ProfileRequestQuote(CIoViewBase* pView, CMerch* m) {
  CMmiReqRealtimePrice price;
  price.m_iMarketId = m->m_iMarketId;
  price.m_StrMerchCode = m->m_StrMerchCode;
  pView->DoRequestViewData(&price, true, true);
  CMmiReqSpreatTable spread;
  spread.m_iMarketId = m->m_iMarketId;
  pView->DoRequestViewData(&spread, true, true);
}

// The upward step is looked up at the buy price and the downward one at the sell price, as the two
// may lie in different price bands. On false the outputs keep their former values.
bool ProfileSpreadSteps(CIoViewBase* pView, CMerch* m, float& fUp, float& fDown) {
  CAbsCenterManager* c = pView ? pView->GetCenterManager() : nullptr;
  if (!m || !m->m_pRealtimePrice || !c) return false;
  const CString key = m->m_StrMerchText4;
  fUp = c->GetSpreadStep(m->m_iMarketId, key, m->m_pRealtimePrice->GetBuyPrice(), 1);
  fDown = c->GetSpreadStep(m->m_iMarketId, key, m->m_pRealtimePrice->GetSellPrice(), 0);
  return true;
}

// Returns 0 without a quote and -0.1 without a centre manager, so a caller can tell the two apart;
// otherwise the smaller of both steps.
float ProfileMinPriceStep(CIoViewBase* pView, CMerch* m) {
  if (!m || !m->m_pRealtimePrice) return 0.f;
  if (!pView || !pView->GetCenterManager()) return -0.1f;
  float up = 0.f, down = 0.f;
  ProfileSpreadSteps(pView, m, up, down);
  return std::min(up, down);
}

// Both steps must be above 0 for the spread table to count; otherwise the default from the price
// range is used.
float ProfileFirstStep(CIoViewBase* pView, CMerch* m) {
  float up = 0.f, down = 0.f;
  if (ProfileSpreadSteps(pView, m, up, down) && std::min(up, down) > 0.f) return up;
  return ProfileDefaultStepOf(m);
}

// Report types 3 and 10 have a fixed step of 10. Otherwise the step comes from the high and low of
// the second to last daily bar, or from the current quote if either is 0. A null merch gives -1.
float ProfileDefaultStepOf(CMerch* m) {
  if (!m) return -1.f;
  const int type = GetMerchReportType(m);
  if (type == 3 || type == 10) return 10.f;
  float hi = 0.f, lo = 0.f;
  long index = -1;
  CMerchKLineNode* node = nullptr;
  // Two bars are needed because the second to last is read: of 250 bars, index 248.
  if (m->FindMerchKLineNode(EKTBDay, index, node) && node && node->m_KLines.GetSize() >= 2) {
    const CKLine& prev = node->m_KLines[node->m_KLines.GetSize() - 2];
    hi = prev.m_fPriceHigh;
    lo = prev.m_fPriceLow;
  }
  if ((hi == 0.f || lo == 0.f) && m->m_pRealtimePrice) {
    hi = m->m_pRealtimePrice->m_fPriceHigh;
    lo = m->m_pRealtimePrice->m_fPriceLow;
  }
  return ProfileDefaultStep(hi, lo, m->m_iSaveDec, false);
}

float CIoViewMarketProfile::DefaultPriceStep(CMerch* m) { return ProfileDefaultStepOf(m); }

// ---- the settings: the one lock first, then the hand-off ----

void CIoViewMarketProfile::OnPriceStepChanged(float fStep) {
  {
    std::lock_guard<std::mutex> lk(m_Lock);
    if (fStep == m_fStep) return;
    // Clearing, the new step and the state form one change under the lock, so a pass cannot
    // combine old levels with the new step.
    ClearProfileLocked();
    m_fStep = fStep;
    SetCalcState(EPCSStepChanged);
  }
  Wake();
}

void CIoViewMarketProfile::OnPeriodChanged(int iMinutes) {
  {
    std::lock_guard<std::mutex> lk(m_Lock);
    if (iMinutes == m_iPeriod) return;
    m_iPeriod = iMinutes;
    // Letters and levels depend on the period, so nothing of the old profile can be carried over.
    ClearProfileLocked();
    SetCalcState(EPCSPeriodChanged);
  }
  Wake();
}

// Needs no new pass: PaintAll works out the value area from the levels each time it draws.
void CIoViewMarketProfile::OnVolumeRangeChanged(int iPercent) { m_iValueArea = iPercent; }

int CIoViewMarketProfile::GetPeriod() {
  std::lock_guard<std::mutex> lk(m_Lock);
  return m_iPeriod;
}

// Returns a copy, so the painter can walk the map while a pass publishes a new one.
T_ProfileLevels CIoViewMarketProfile::GetLevels() {
  std::lock_guard<std::mutex> lk(m_Lock);
  return m_mapLevels;
}

// Hands over the progress pairs gathered by OnMsgUpdate and leaves the list empty for the next
// call.
std::vector<std::pair<int, int>> CIoViewMarketProfile::TakeProgressSeen() {
  std::vector<std::pair<int, int>> a;
  a.swap(m_aProgressSeen);
  return a;
}

// ---- the workspace element ----

bool ReadProfileElement(CIoViewBase* pView, TiXmlElement* pElement, const char* pszType, T_ProfileElement& Out) {
  // An element with another name or view type is refused before anything is applied to the view.
  if (!pElement || std::strcmp(pElement->Value(), CIoViewBase::GetXmlElementValue()) != 0) return false;
  const char* type = pElement->Attribute(CIoViewBase::GetXmlElmAttrIoViewType());
  if (!type || std::strcmp(type, pszType) != 0) return false;
  pView->FontsFromXml(pElement);
  pView->ColorsFromXml(pElement);
  pElement->QueryIntAttribute(CIoViewBase::GetXmlElmAttrMarketId(), &Out.iMarketId);
  const char* code = pElement->Attribute(CIoViewBase::GetXmlElmAttrMerchCode());
  Out.StrMerchCode = code ? qtstr::FromUtf8(code) : CString();
  // The three pointers refer to text inside pElement and are valid only as long as it lives; null
  // means the attribute is absent. The names must match those in WriteProfileElement.
  Out.pszPeriod = pElement->Attribute("sgment");
  Out.pszRange = pElement->Attribute("range");
  Out.pszStep = pElement->Attribute("skip");
  return true;
}

CString WriteProfileElement(CIoViewBase* pView, int iPeriod, float fStep, int iValueArea) {
  // through the XML library, so every attribute is escaped
  TiXmlElement e = pView->StartXml();
  e.SetAttribute("sgment", iPeriod);
  char skip[48];
  // Six decimals, so 0.05 is stored as 0.050000. The largest float needs 39 digits, a point, 6
  // decimals and perhaps a sign, which with the final zero just fills the 48 bytes.
  std::snprintf(skip, sizeof skip, "%f", static_cast<double>(fStep));
  e.SetAttribute("skip", skip);
  e.SetAttribute("range", iValueArea);
  return pView->FinishXml(e) + u"\n";
}

bool CIoViewMarketProfile::FromXml(TiXmlElement* pElement) {
  T_ProfileElement x;
  if (!ReadProfileElement(this, pElement, "IoViewMarketProfile", x)) return false;
  // An absent attribute keeps the present setting. OnPeriodChanged takes m_Lock itself, so it must
  // not be called with the lock held.
  if (x.pszPeriod) OnPeriodChanged(std::atoi(x.pszPeriod));
  if (x.pszRange) m_iValueArea = std::atoi(x.pszRange);
  if (x.pszStep) {
    std::lock_guard<std::mutex> lk(m_Lock);
    m_fStep = static_cast<float>(std::atof(x.pszStep));
  }
  m_Header.ShowSettings(GetPriceStep(), GetPeriod(), m_iValueArea);
  if (CMerch* m = FindMerchByKey(x.iMarketId, x.StrMerchCode)) OnVDataMerchChanged(x.iMarketId, x.StrMerchCode, m);
  return true;
}

CString CIoViewMarketProfile::ToXml() {
  int period = 15;
  float step = -1.f;
  {
    // Both values are read under one lock, so the saved pair belongs together; the lock is
    // released before the XML is built.
    std::lock_guard<std::mutex> lk(m_Lock);
    period = m_iPeriod;
    step = m_fStep;
  }
  return WriteProfileElement(this, period, step, m_iValueArea);
}

// ---- the wheel and the skin ----

BOOL CIoViewMarketProfile::PreTranslateMessage(MSG* pMsg) {
  // Messages for child windows are taken as well, so the wheel scrolls the rows even when the
  // search edit has the focus. Returning TRUE keeps the message from the child.
  if (pMsg && pMsg->message == WM_MOUSEWHEEL && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
    // The high word is the signed wheel distance and 0x8000 its sign bit: -120 is 0xFF88, which
    // means down.
    OnWheelScroll((HIWORD(pMsg->wParam) & 0x8000) != 0);
    return TRUE;
  }
  return CIoViewProfileBase::PreTranslateMessage(pMsg);
}

// The lower limit comes from the last PaintAll through m_bCanScrollDown, the upper one is row 0.
// The immediate redraw brings that flag up to date before the next wheel step.
void CIoViewMarketProfile::OnWheelScroll(bool bDown) {
  if (bDown ? !m_bCanScrollDown : m_iFirstRow <= 0) return;
  m_iFirstRow += bDown ? 1 : -1;
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CIoViewMarketProfile::OnSkinUpdateMsg(int iKind) {
  CIoViewProfileBase::OnSkinUpdateMsg(iKind);
  if (iKind == 0 || iKind == 2) {
    // The font is rebuilt before the repaint, so the header is drawn with the new one.
    m_Header.RebuildFont(this);
    if (m_hWnd) Invalidate();
  }
}
