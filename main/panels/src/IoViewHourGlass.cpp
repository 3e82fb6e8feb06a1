// The hour glass's model: the registry row, the bar loading, the calculation
// thread, the merged columns and the workspace element.
#include "IoViewHourGlass.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AbsCenterManager.h"
#include "IoViewTypeLookup.h"
#include "PluginFuncRight.h"
#include "IoViewTypes.h"
#include "Market.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MmiReqExtend.h"
#include "MmiReqQuote.h"
#include "RealtimePrice.h"
#include "StringHelper.h"
#include "tinyxml.h"

namespace hourclass {

IMPLEMENT_DYNCREATE(CIoViewHourGlass, CIoViewProfileBase)

BEGIN_MESSAGE_MAP(CIoViewHourGlass, CIoViewProfileBase)
ON_WM_CONTEXTMENU()
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_MESSAGE(CIoViewHourGlass::kMsgUpdate, OnMsgUpdate)
ON_MESSAGE(CIoViewHourGlass::kMsgPassEnded, OnMsgRequest)
ON_EN_CHANGE(CIoViewHourGlass::kEditId, OnSearchChanged)
END_MESSAGE_MAP()

namespace {
const bool s_bHourGlassRegistered = SetIoViewTypeClass(CIoViewHourGlass::kCommandId, RUNTIME_CLASS(CIoViewHourGlass));

// The day bar an intraday bar belongs to: the last one stamped at or before
// it (day bars carry the start of their day), -1 before the first.
int DayIndexOf(const std::vector<CKLine>& aDays, const CGmtTime& t) {
  // Needs the days in ascending order. For days stamped 100, 200 and 300, a bar at 250 finds 300
  // at index 2 and returns 1; a bar at 300 returns 2, one at 50 returns -1.
  auto it = std::upper_bound(aDays.begin(), aDays.end(), t.GetTime(),
                             [](long long v, const CKLine& d) { return v < d.m_TimeCurrent.GetTime(); });
  return static_cast<int>(it - aDays.begin()) - 1;
}

// Returns a pointer into the node's own array, not a copy, so it must not be kept once the bars
// may change. With no node or no bars the result is null and n is 0.
const CKLine* LastBars(CMerch* m, E_KLineTypeBase type, long& n) {
  long index = -1;
  CMerchKLineNode* node = nullptr;
  n = 0;
  if (!m || !m->FindMerchKLineNode(type, index, node) || !node) return nullptr;
  n = static_cast<long>(node->m_KLines.GetSize());
  return n > 0 ? node->m_KLines.GetData() : nullptr;
}
}  // namespace

void T_HourGlassLevel::AddLetter(const CString& StrLetter) {
  // Comparing with the last letter is enough, because the bars arrive in time order and repeats
  // are neighbours: A, A, B leaves two letters and the text "A B ".
  if (!m_aLetters.empty() && m_aLetters.back().CompareNoCase(StrLetter) == 0) return;
  m_aLetters.push_back(StrLetter);
  m_StrLetters.Empty();
  for (const CString& s : m_aLetters) m_StrLetters += s + u" ";
}

CIoViewHourGlass::CIoViewHourGlass() : CIoViewProfileBase(EHGWaitStep, EHGStepKnown) {}

// The thread works on this class's members, so it must end before they are destroyed; the base
// destructor would run too late for that.
CIoViewHourGlass::~CIoViewHourGlass() { StopCalcThread(); }

COLORREF CIoViewHourGlass::DayColour(size_t n) {
  static const COLORREF colours[5] = {RGB(0, 0, 0), RGB(234, 15, 15), RGB(0, 0, 255), RGB(23, 160, 93),
                                      RGB(160, 0, 160)};
  // The colours repeat after five profiles: index 5 is black again.
  return colours[n % 5];
}

int CIoViewHourGlass::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewProfileBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  // without the right the view stays empty: no strip, no edit, no thread
  m_bHasRight = CPluginFuncRight::Instance().IsUserHasRight(kRight, true) ? 1 : 0;
  if (!m_bHasRight) return 0;
  StartHeaderAndThread(1, kEditId);
  return 0;
}

void CIoViewHourGlass::OnSize(UINT nType, int cx, int cy) {
  CIoViewProfileBase::OnSize(nType, cx, cy);
  CRect rc;
  GetClientRect(&rc);
  m_Header.Layout(rc);
  LayoutGrid();
}

// ---- the data ----

void CIoViewHourGlass::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  if (!pMerch || pMerch == m_pMerchXml) return;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
  m_iDecimals = pMerch->m_iSaveDec;
  m_iRequests = 0;
  // CalculatePass tests this flag at each bar, so a pass still running over the earlier merch ends
  // early.
  m_bAbort.store(1);
  if (m_Grid.m_hWnd) {
    m_Grid.DeleteAllItems();
    m_Grid.Refresh();
  }
  SetAttendMerch(pMerch, 0x0A);
  {
    std::lock_guard<std::mutex> lk(m_Lock);
    m_aPeriodBars.clear();
    // A step of 0 or less means unknown. The earlier merch's step must not carry over, since it
    // was chosen for other prices; CopyBarsLocked sets a default if none has come by then.
    m_fStep = -1.f;
    m_iMergeDays = 1;
    m_aColumns.clear();
  }
  m_Header.ShowMerch(pMerch, -1.f);
  // Keeps the panel in line with m_iMergeDays, reset above. The panel may be missing, so it is
  // tested first.
  if (m_Header.m_pPanel) m_Header.m_pPanel->SelectMergeDays(1);
  OnVDataForceUpdate();
}

void CIoViewHourGlass::OnVDataForceUpdate() {
  EnsurePriceStep();
  {
    // State, profiles and columns change together under the lock, so a pass cannot publish between
    // them. The block ends before RequestViewData, which takes m_Lock itself; std::mutex is not
    // recursive.
    std::lock_guard<std::mutex> lk(m_Lock);
    m_iCalcState.store(EHGIdle);
    m_mapDays.clear();
    m_aColumns.clear();
    AbandonPassLocked();
  }
  RequestViewData();
}

E_KLineTypeBase CIoViewHourGlass::PeriodBaseType() const {
  // Periods of 60 and 120 minutes are built from hour bars, all others from 5-minute bars.
  return (m_iPeriod == 60 || m_iPeriod == 120) ? EKTBHour : EKTB5Min;
}

// What is still missing: the daily bars (days + 2), then intraday bars back
// to the first day shown.
bool CIoViewHourGlass::NeedRequest(CMmiReqMerchKLine& Req) {
  // The merch is used without a null test; RequestViewData makes that test before calling.
  CMerch* m = m_pMerchXml;
  Req.m_iMarketId = m->m_iMarketId;
  Req.m_StrMerchCode = m->m_StrMerchCode;
  Req.m_eReqTimeType = ERTYCountBefore;
  CGmtTime now;
  GetServerTime(now);
  // One day (86400 seconds) past the server time, so that the current day's bar lies before the
  // specified time.
  Req.m_TimeSpecify = CGmtTime(now.GetTime() + 86400);
  long nDays = 0, nBars = 0;
  const CKLine* days = LastBars(m, EKTBDay, nDays);
  // For 5 days, fewer than 7 daily bars lead to a request for max(10, 7) = 10. Daily bars come
  // first because the intraday range is worked out from them.
  if (!days || nDays < m_iDays + 2) {
    Req.m_eKLineType = EKTBDay;
    Req.m_iCount = std::max(10, m_iDays + 2);
    return true;
  }
  const E_KLineTypeBase intraday = PeriodBaseType();
  const CKLine* bars = LastBars(m, intraday, nBars);
  Req.m_eKLineType = intraday;
  Req.m_iCount = kBarsPerRequest;
  if (!bars) return true;
  // complete when the bars reach back to 5 minutes after the first day's open
  const CGmtTime first = days[nDays - m_iDays].m_TimeCurrent;
  // The test on the daily bars keeps the index above in range: 12 bars and 5 days give index 7, so
  // bars 7 to 11 are shown. That day's own stamp serves as the open unless the market supplies a
  // trading time.
  CMarketIOCTimeInfo info;
  long open = first.GetTime();
  if (m->m_pMarket && m->m_pMarket->GetSpecialTradingDayTime(first, info, *m)) open = info.m_TimeOpen.m_time.GetTime();
  if (bars[0].m_TimeCurrent.GetTime() <= open + 300) return false;
  // The next request ends at the oldest bar held, so each round extends the data further back.
  Req.m_TimeSpecify = bars[0].m_TimeCurrent;
  return true;
}

void CIoViewHourGlass::RequestViewData() {
  CMerch* m = m_pMerchXml;
  // the right is asked again here: it may have been withdrawn since creation
  if (!m || !m_bHasRight || !CPluginFuncRight::Instance().IsUserHasRight(kRight)) return;
  ProfileRequestQuote(this, m);
  CMmiReqMerchKLine req;
  if (!NeedRequest(req)) {
    // Stored before the copy, as CopyBarsLocked moves the state on to EHGCopied. If it finds no
    // bars, the state stays here and the thread is not woken.
    m_iCalcState.store(EHGBarsComplete);
    m_iRequests = 0;
    bool copied = false;
    {
      std::lock_guard<std::mutex> lk(m_Lock);
      copied = CopyBarsLocked();
    }
    // Woken after the lock is released, so that the thread can take it at once.
    if (copied) Wake();
    return;
  }
  // Ends the chain of request and answer when the bars never reach back far enough. The count is
  // reset, so a later call may start a new chain.
  if (m_iRequests >= kMaxRequests) {
    m_iRequests = 0;
    m_iCalcState.store(EHGNoData);
    if (m_Grid.m_hWnd) m_Grid.ShowWindow(SW_HIDE);
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return;
  }
  // the state first: an answer the data centre holds already may be told during the request
  m_iCalcState.store(EHGRequesting);
  // Must be set before the request too: OnVDataMerchKLineUpdate drops bars of any other type.
  m_iAskedType = req.m_eKLineType;
  ++m_iRequests;
  DoRequestViewData(&req, true, true);
}

// The centre's flag is the bar type merged: bars of the type asked for answer
// the request (or another view's that covered it); other types tell nothing.
void CIoViewHourGlass::OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) {
  if (!pMerch || pMerch != m_pMerchXml || iFlag != m_iAskedType || GetCalcState() != EHGRequesting) return;
  EnsurePriceStep();
  // Closes the loop: each matching answer checks again what is missing, then either asks for the
  // next stretch or copies the bars and wakes the thread.
  RequestViewData();
}

// Under m_Lock: the days shown and their intraday bars, from the merch.
bool CIoViewHourGlass::CopyBarsLocked() {
  long nDays = 0, nBars = 0;
  const E_KLineTypeBase intraday = PeriodBaseType();
  const CKLine* days = LastBars(m_pMerchXml, EKTBDay, nDays);
  const CKLine* bars = LastBars(m_pMerchXml, intraday, nBars);
  if (!days || !bars) return false;
  const long from = std::max(0L, nDays - m_iDays);
  // The bars are copied so that a pass reads these vectors and never the merch's arrays, which can
  // change while it runs.
  m_aDayBars.assign(days + from, days + nDays);
  m_aPeriodBars.clear();
  for (long i = 0; i < nBars; ++i)
    if (!(bars[i].m_TimeCurrent < m_aDayBars.front().m_TimeCurrent)) m_aPeriodBars.push_back(bars[i]);
  // A step already known is kept. Otherwise the default comes from the range of the last day but
  // one; with a single day both prices stay 0.
  if (m_fStep <= 0.f) {
    float hi = 0.f, lo = 0.f;
    if (m_aDayBars.size() >= 2) {
      hi = m_aDayBars[m_aDayBars.size() - 2].m_fPriceHigh;
      lo = m_aDayBars[m_aDayBars.size() - 2].m_fPriceLow;
    }
    m_fStep = ProfileDefaultStep(hi, lo, m_iDecimals, GetMerchReportType(m_pMerchXml) == 3 ||
                                                          GetMerchReportType(m_pMerchXml) == 10);
  }
  m_iCalcState.store(EHGCopied);
  return true;
}

// ---- the calculation thread ----

bool CIoViewHourGlass::WakesPass(int s) const { return s == EHGCopied || s == EHGStepChanged || s == EHGStepKnown; }

// Works in three stages: inputs are copied under m_Lock, the profiles are built in local variables
// without it, and the result is published under it again. The UI thread is therefore not blocked
// during the long middle part.
bool CIoViewHourGlass::CalculatePass() {
  std::vector<CKLine> days, bars;
  float step = -1.f;
  int period = 15;
  unsigned generation = 0;
  {
    std::lock_guard<std::mutex> lk(m_Lock);
    const int s = m_iCalcState.load();
    if (s != EHGCopied && s != EHGStepChanged && s != EHGStepKnown) return true;
    days = m_aDayBars;
    bars = m_aPeriodBars;
    step = m_fStep;
    period = m_iPeriod;
    // Compared again before publishing, to tell whether the inputs were given up during the pass.
    generation = BeginPassLocked();
    m_iCalcState.store(EHGCalculating);
  }
  Post(kMsgPanel, 0, 0);
  // Posts the 1 that pairs with the 0 above on every return from here on, early ones included. It
  // is declared before the final lock and so destroyed after it: the post comes once m_Lock is
  // free.
  struct Reenable {
    CIoViewHourGlass* p;
    ~Reenable() { p->Post(kMsgPanel, 1, 0); }
  } reenable{this};
  if (days.empty()) return false;
  if (step <= 0.f) {
    // the step may have come since the inputs were taken: then it goes again at once
    std::lock_guard<std::mutex> lk(m_Lock);
    LeaveCalculating(m_fStep > 0.f ? EHGStepKnown : EHGWaitStep);
    return true;
  }
  // The lowest low of all the days is the common origin of the price grid, so levels of different
  // days meet on the same prices and can be merged.
  float base = days[0].m_fPriceLow;
  for (const CKLine& d : days) base = std::min(base, d.m_fPriceLow);
  std::map<int, T_HourGlassLevels> profiles;
  size_t b = 0;
  // Days and bars are both in time order, so b only moves forward and one sweep serves all days.
  for (size_t j = 0; j < days.size(); ++j) {
    const CKLine& d = days[j];
    const int day = static_cast<int>(j);
    while (b < bars.size() && DayIndexOf(days, bars[b].m_TimeCurrent) < day) ++b;
    if (b >= bars.size() || DayIndexOf(days, bars[b].m_TimeCurrent) != day) continue;  // a day without intraday bars
    // Taken before the next line adds the day's entry: the first profile gets colour 0, and a day
    // without bars uses up none.
    const COLORREF colour = DayColour(profiles.size());
    T_HourGlassLevels& levels = profiles[static_cast<int>(d.m_TimeCurrent.GetTime())];
    const long open = bars[b].m_TimeCurrent.GetTime();
    float prevHi = -1.f, prevLo = -1.f;
    auto touch = [&](float lo, float hi, const CString& letter) {
      // Each price is computed from lo rather than by repeated adding, which would pile up
      // rounding errors. The formatted text is the key, so tiny float differences still land on
      // one level.
      const int n = ProfileGridCount(lo, hi, step);
      for (int i = 0; i < n; ++i) {
        const float q = lo + static_cast<float>(i) * step;
        T_HourGlassLevel& lv = levels[ProfileFormatPrice(q, m_iDecimals)];
        lv.m_fPrice = q;
        lv.m_clrColour = colour;
        lv.AddLetter(letter);
      }
    };
    for (; b < bars.size() && DayIndexOf(days, bars[b].m_TimeCurrent) == day; ++b) {
      // The profiles built so far are local, so leaving here publishes nothing.
      if (m_bAbort.load()) return true;
      const CKLine& u = bars[b];
      const CString letter = ProfilePeriodLetter(m_aLetters, open, u.m_TimeCurrent.GetTime(), period, true);
      const float lo = ProfileSnapPrice(base, step, u.m_fPriceLow), hi = ProfileSnapPrice(base, step, u.m_fPriceHigh);
      if (lo < 0.f || hi < lo) continue;
      touch(lo, hi, letter);
      // Fills the jump between two bars with the later bar's letter. With step 0.1, a bar up to
      // 10.2 followed by one from 10.5 touches 10.3 to 10.5; the repeat at 10.5 is dropped by
      // AddLetter. Both previous prices start at -1 for each day, so a gap overnight is not
      // filled.
      if (prevHi > 0.f && prevLo > 0.f) {
        if (prevHi < lo) touch(prevHi + step, lo, letter);
        else if (prevLo > hi) touch(hi, prevLo - step, letter);
      }
      prevHi = hi;
      prevLo = lo;
    }
    // Open and close are snapped and formatted like the level keys, so comparing text finds their
    // levels. The mark is 0 for the open, 1 for the close and 2 where both fall on one level.
    const CString o = ProfileFormatPrice(ProfileSnapPrice(base, step, d.m_fPriceOpen), m_iDecimals);
    const CString c = ProfileFormatPrice(ProfileSnapPrice(base, step, d.m_fPriceClose), m_iDecimals);
    size_t most = 0;
    for (auto& [k, lv] : levels) {
      if (k == o) lv.m_iMark = o == c ? 2 : 0;
      else if (k == c) lv.m_iMark = 1;
      most = std::max(most, lv.m_aLetters.size());
    }
    // Needs a second loop, as the highest count is known only after the first. Several levels can
    // share it.
    for (auto& [k, lv] : levels) lv.m_bMostLetters = lv.m_aLetters.size() == most;
  }
  std::lock_guard<std::mutex> lk(m_Lock);
  if (generation != m_uGeneration || !LeaveCalculating(EHGComplete)) return true;  // changed during the pass
  // The swap keeps the locked part short: the old profiles end up in the local map, which is freed
  // after the lock is released.
  m_mapDays.swap(profiles);
  RebuildColumnsLocked();
  Post(kMsgUpdate, 0, 1);
  return true;
}

// The pass hands on its state only while it is still the pass's: the UI
// thread may have asked for bars again meanwhile (its state stays).
bool CIoViewHourGlass::LeaveCalculating(int iNext) {
  int calculating = EHGCalculating;
  // A failed exchange writes the actual state into its first argument, hence the local variable.
  return m_iCalcState.compare_exchange_strong(calculating, iNext);
}

// Under m_Lock: one column per day, or per group of merged days; every day
// that has a profile is shown, even when some days have none.
void CIoViewHourGlass::RebuildColumnsLocked() {
  m_aColumns.clear();
  // Holds pointers into m_aDayBars and m_mapDays, which stay valid because m_Lock is held and
  // neither container changes here. The lookup key must be formed just as in CalculatePass.
  std::vector<std::pair<const CKLine*, const T_HourGlassLevels*>> shown;
  for (const CKLine& d : m_aDayBars) {
    auto it = m_mapDays.find(static_cast<int>(d.m_TimeCurrent.GetTime()));
    if (it != m_mapDays.end()) shown.emplace_back(&d, &it->second);
  }
  for (const auto& [first, last] : HourGlassGroups(static_cast<int>(shown.size()), m_iMergeDays)) {
    T_HourGlassColumn col;
    col.iFirstDay = static_cast<int>(shown[first].first->m_TimeCurrent.GetTime());
    col.iLastDay = static_cast<int>(shown[last].first->m_TimeCurrent.GetTime());
    col.fHigh = shown[first].first->m_fPriceHigh;
    col.fLow = shown[first].first->m_fPriceLow;
    for (int i = first; i <= last; ++i) {
      const CKLine& bar = *shown[i].first;
      col.fVolume += bar.m_fVolume;
      col.fHigh = std::max(col.fHigh, bar.m_fPriceHigh);
      col.fLow = std::min(col.fLow, bar.m_fPriceLow);
      for (const auto& [k, lv] : *shown[i].second) {
        // Merged days add up on each price: "A B " from one day and "C " from the next give the
        // count 3 and the text "A B C ". mapParts keeps the pieces apart, so that each retains its
        // day's colour.
        auto& cell = col.mapCells[k];
        cell.first += static_cast<int>(lv.m_aLetters.size());
        const CString text = lv.m_StrLetters.IsEmpty() ? CString(u"@") : lv.m_StrLetters;
        cell.second += text;
        col.mapParts[k].emplace_back(text, lv.m_clrColour);
        // A merged column has several opens and closes, so marks are set only where it covers one
        // day. A mark below 0 means none.
        if (first == last && lv.m_iMark >= 0) col.mapMarks[k] = lv.m_iMark;
      }
    }
    // shading: most letters, then the value area by letter counts
    std::vector<float> counts;
    std::vector<CString> keys;
    int most = 0;
    // counts and keys are filled in step, so that in[i] below refers to the price keys[i].
    for (auto it = col.mapCells.rbegin(); it != col.mapCells.rend(); ++it) {
      counts.push_back(static_cast<float>(it->second.first));
      keys.push_back(it->first);
      most = std::max(most, it->second.first);
    }
    for (const auto& [k, cell] : col.mapCells)
      if (cell.first == most) col.mapShade[k] = 1;
    std::vector<bool> in;
    float share = 0.f;
    ProfileValueArea(counts, m_iValueArea, in, share);
    // Written after the most-letters shade: a level belonging to both ends up with 2.
    for (size_t i = 0; i < in.size(); ++i)
      if (in[i]) col.mapShade[keys[i]] = 2;
    m_aColumns.push_back(std::move(col));
  }
}

// ---- the settings ----

void CIoViewHourGlass::OnPriceStepChanged(float fStep) {
  {
    std::lock_guard<std::mutex> lk(m_Lock);
    if (fStep == m_fStep) return;
    m_fStep = fStep;
    // A running pass may still be using the old step. Giving it up and moving the state away from
    // EHGCalculating keeps its result from being published. The copied bars stay good, so waking
    // the thread is enough.
    AbandonPassLocked();
    m_iCalcState.store(EHGStepChanged);
  }
  Wake();
}

void CIoViewHourGlass::OnPeriodChanged(int iMinutes) {
  {
    std::lock_guard<std::mutex> lk(m_Lock);
    if (iMinutes == m_iPeriod) return;
    m_iPeriod = iMinutes;
    AbandonPassLocked();
    // Letters depend on the period, so the profiles are void. The columns are left alone and stay
    // available until new ones replace them.
    m_mapDays.clear();
  }
  // bars of another base period may be needed: asked for on the UI thread
  RequestViewData();
}

void CIoViewHourGlass::OnVolumeRangeChanged(int iPercent) {
  {
    std::lock_guard<std::mutex> lk(m_Lock);
    if (iPercent == m_iValueArea) return;
    m_iValueArea = iPercent;
    // The profiles do not depend on the value area, so the columns are rebuilt from them without a
    // new pass.
    RebuildColumnsLocked();
  }
  FillGrid();
  if (m_hWnd) Invalidate();
}

void CIoViewHourGlass::OnDaysChanged(int iDays) {
  if (iDays == m_iDays || iDays < 1) return;
  {
    std::lock_guard<std::mutex> lk(m_Lock);
    // Merging goes back to single days along with the new day count; the panel is told below,
    // after the lock is released.
    m_iMergeDays = 1;
    m_aColumns.clear();
    m_iDays = iDays;
    AbandonPassLocked();
  }
  if (m_Header.m_pPanel) m_Header.m_pPanel->SelectMergeDays(1);
  if (m_Grid.m_hWnd) m_Grid.SetFocus();
  RequestViewData();
}

void CIoViewHourGlass::OnMergeDaysChanged(int iDays) {
  {
    std::lock_guard<std::mutex> lk(m_Lock);
    if (iDays == m_iMergeDays || iDays < 1) return;
    m_iMergeDays = iDays;
    // Merging only regroups profiles already calculated; no bars are requested and no pass is run.
    RebuildColumnsLocked();
  }
  if (m_Grid.m_hWnd) m_Grid.SetFocus();
  FillGrid();
  if (m_hWnd) Invalidate();
}

std::vector<T_HourGlassColumn> CIoViewHourGlass::GetColumns() {
  std::lock_guard<std::mutex> lk(m_Lock);
  // Returns a copy, completed before the lock is released, so the caller can read it while a pass
  // publishes new columns.
  return m_aColumns;
}

LRESULT CIoViewHourGlass::OnMsgRequest(WPARAM, LPARAM) {
  RequestViewData();
  return 0;
}

// ---- the workspace element ----

bool CIoViewHourGlass::FromXml(TiXmlElement* pElement) {
  T_ProfileElement x;
  if (!ReadProfileElement(this, pElement, "IoViewHourGlass", x)) return false;
  // atoi gives 0 for text that is not a number, so "abc", "0" and "-5" all become 15. A missing
  // attribute leaves the current setting.
  if (x.pszPeriod) m_iPeriod = std::atoi(x.pszPeriod) > 0 ? std::atoi(x.pszPeriod) : 15;
  if (x.pszRange) m_iValueArea = std::atoi(x.pszRange);
  if (x.pszStep) {
    // The calculation thread reads the step too, hence the lock. It ends with this block, before
    // the calls below that may lock again.
    std::lock_guard<std::mutex> lk(m_Lock);
    m_fStep = static_cast<float>(std::atof(x.pszStep));
  }
  m_Header.ShowSettings(GetPriceStep(), m_iPeriod, m_iValueArea);
  if (CMerch* m = FindMerchByKey(x.iMarketId, x.StrMerchCode)) OnVDataMerchChanged(x.iMarketId, x.StrMerchCode, m);
  return true;
}

CString CIoViewHourGlass::ToXml() { return WriteProfileElement(this, m_iPeriod, GetPriceStep(), m_iValueArea); }

// ---- the skin ----

void CIoViewHourGlass::OnSkinUpdateMsg(int iKind) {
  CIoViewProfileBase::OnSkinUpdateMsg(iKind);
  if (iKind != 0 && iKind != 2) return;
  UpdateCellFont();
  FillGrid();
  // Only kind 2 reloads the scroll bars' resources. A bar may have no window yet, so its handle is
  // tested before it is invalidated.
  if (iKind == 2)
    for (CXScrollBar* b : {&m_XSBVert, &m_XSBHorz}) {
      b->InitResurceId();
      if (b->m_hWnd) b->Invalidate();
    }
}

// a right click on the grid inside: the view's menu
void CIoViewHourGlass::OnContextMenu(CWnd* pWnd, CPoint pt) { OnChildContextMenu(pWnd, pt); }

}  // namespace hourclass
