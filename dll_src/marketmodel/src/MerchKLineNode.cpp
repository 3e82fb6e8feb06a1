/*
 * Keeps one series of price bars in strictly ascending time and feeds it from two sides. Blocks of
 * history are checked, sorted if needed and spliced in over the time span they cover. Realtime
 * quotes update the newest bar or append one, by day, month or minute period, after which the
 * series is cut to its maximum length. The binary searches and the splicing rely on the time
 * order, so whatever adds bars has to keep it. Month bars also remember which part of their totals
 * came from today.
 */
#include "MerchKLineNode.h"

#include "BarFault.h"

#include "MarketInfo.h"
#include "RealtimePrice.h"

#include <algorithm>
#include <cstring>

CMerchKLineNode::CMerchKLineNode()
    : m_iMarketId(-1), m_eKLineTypeBase(KNoKLineType), m_uiDataFlag(0) {
  // Storage grows in steps of 100 bars, which saves reallocations while bars are appended one by
  // one.
  m_KLines.SetSize(0, 100);
}

CMerchKLineNode::CMerchKLineNode(const CMerchKLineNode& other) : CMerchKLineNode() { *this = other; }

CMerchKLineNode::~CMerchKLineNode() = default;

// the checked mark stays with the bars it names: a copy is checked again
CMerchKLineNode& CMerchKLineNode::operator=(const CMerchKLineNode& other) {
  if (this != &other) {
    m_pCheckedBars = nullptr;
    m_iCheckedCount = 0;
    m_iMarketId = other.m_iMarketId;
    m_StrMerchCode = other.m_StrMerchCode;
    m_eKLineTypeBase = other.m_eKLineTypeBase;
    m_KLines.Copy(other.m_KLines);
    m_uiDataFlag = other.m_uiDataFlag;
    // The folded totals describe the month bar just copied; without them the next quote would add
    // today's volume to the copy a second time.
    m_iFoldedDay = other.m_iFoldedDay;
    m_fFoldedVolume = other.m_fFoldedVolume;
    m_fFoldedAmount = other.m_fFoldedAmount;
  }
  return *this;
}

// ---- searches ----------------------------------------------------------------

long CMerchKLineNode::QuickFindKLineByTime(const CArray<CKLine>& bars, const CGmtTime& t, unsigned long nearest) {
  const long count = (long)bars.GetSize();
  if (count <= 0) return -1;
  const CKLine* p = bars.GetData();
  long lo = 0, hi = count - 1, mid = -1;
  while (hi >= lo) {
    mid = (lo + hi) / 2;
    if (p[mid].m_TimeCurrent == t) return mid;
    if (p[mid].m_TimeCurrent > t)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return nearest ? mid : -1;
}

// The nearest bar is at most one step off, so a single move to the right is enough. For times 10,
// 20, 30, a t of 15 goes from 0 to 1, and a t of 35 steps past the end and gives -1.
long CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(const CArray<CKLine>& bars, const CGmtTime& t) {
  long i = QuickFindKLineByTime(bars, t, 1);
  if (i < 0) return -1;
  if (bars[i].m_TimeCurrent < t) ++i;
  return i < (long)bars.GetSize() ? i : -1;
}

// The mirror image of the search above: 25 in 10, 20, 30 goes from 2 back to 1, and a time before
// the first bar gives -1.
long CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(const CArray<CKLine>& bars, const CGmtTime& t) {
  long i = QuickFindKLineByTime(bars, t, 1);
  if (i < 0) return -1;
  if (bars[i].m_TimeCurrent > t) --i;
  return i >= 0 && i < (long)bars.GetSize() ? i : -1;
}

unsigned long CMerchKLineNode::CheckKLineList(const CArray<CKLine>& bars) {
  return marketmodel::SeriesMaybeFault(bars.GetData(), (long)bars.GetSize()) ? 0 : 1;
}

// ---- history blocks ------------------------------------------------------------

unsigned long CMerchKLineNode::CheckAndMarkBars() {
  m_pCheckedBars = nullptr;
  m_iCheckedCount = 0;
  if (!CheckKLineList(m_KLines)) return 0;
  m_pCheckedBars = m_KLines.GetData();
  m_iCheckedCount = m_KLines.GetSize();
  return 1;
}

// The mark holds only while the array has the same storage and length; a reallocation or a change
// of size voids it. The contents of the bars are not compared.
bool CMerchKLineNode::HasCheckedMark() const {
  return m_pCheckedBars && m_pCheckedBars == m_KLines.GetData() && m_iCheckedCount == m_KLines.GetSize();
}

// Reads the mark and uses it up, so one check vouches for one hand-over. It works on a const block
// because the mark is no part of the block's data.
bool CMerchKLineNode::TakeCheckedMark() const {
  const bool marked = HasCheckedMark();
  m_pCheckedBars = nullptr;
  m_iCheckedCount = 0;
  return marked;
}

// Replaces the covered bars from lo on with n new ones and shifts the tail to fit. With 10 bars,
// lo 4, covered 2 and n 3, the size becomes 11 and bars 6 to 9 move to 7 to 10. The source must
// not lie inside m_KLines, since its storage may move. Bars are copied as raw bytes, so CKLine has
// to stay a type that allows this.
void CMerchKLineNode::ReplaceRange(long lo, long covered, const CKLine* bars, long n) {
  const long m = (long)m_KLines.GetSize();
  const long tail = m - lo - covered;
  const long newSize = m + n - covered;
  if (n > covered) {
    // Growing comes before the move, to make room for the tail, and the data pointer is fetched
    // afterwards because SetSize can reallocate.
    m_KLines.SetSize(newSize);
    CKLine* p = m_KLines.GetData();
    std::memmove((void*)(p + lo + n), (const void*)(p + lo + covered), sizeof(CKLine) * (size_t)tail);
  } else if (n < covered) {
    CKLine* p = m_KLines.GetData();
    // When shrinking, the tail moves first; SetSize would otherwise cut off bars that are still
    // needed.
    std::memmove((void*)(p + lo + n), (const void*)(p + lo + covered), sizeof(CKLine) * (size_t)tail);
    m_KLines.SetSize(newSize);
  }
  std::memcpy((void*)(m_KLines.GetData() + lo), (const void*)bars, sizeof(CKLine) * (size_t)n);
}

// Merges a block of history into the series, with the block taking precedence over the time span
// it covers. An empty block hands over its data flag but still returns 0; a block of another bar
// type changes nothing in the series.
unsigned long CMerchKLineNode::ProcessKLindData(const CMerchKLineNode& block) {
  // Taken before any test, so the mark is used up even when the block is then refused.
  const bool checked = block.TakeCheckedMark();
  if (block.m_eKLineTypeBase != m_eKLineTypeBase) return 0;
  const long n = (long)block.m_KLines.GetSize();
  if (n <= 0) {
    m_uiDataFlag = block.m_uiDataFlag;
    return 0;
  }

  // A block out of time order is sorted; one that still fails the check
  // (faulty bars, repeated times) is refused and the series stays as it is.
  // Bars the decoder checked and marked are not read a second time.
  const CKLine* bars = block.m_KLines.GetData();
  CArray<CKLine> sorted;
  if (!checked && !CheckKLineList(block.m_KLines)) {
    sorted.Copy(block.m_KLines);
    CKLine* p = sorted.GetData();
    // Works on a copy, as the block is const. Sorting cannot cure repeated times, which is why the
    // check runs again.
    std::stable_sort(p, p + n, [](const CKLine& a, const CKLine& b) { return a.m_TimeCurrent < b.m_TimeCurrent; });
    if (!CheckKLineList(sorted)) return 0;
    bars = sorted.GetData();
  }
  m_uiDataFlag = block.m_uiDataFlag;
  // an answer reaching the newest bar brings it as the server has it: nothing of today is folded in
  if (m_KLines.GetSize() == 0 || !(bars[n - 1].m_TimeCurrent < m_KLines[m_KLines.GetSize() - 1].m_TimeCurrent))
    m_iFoldedDay = 0;

  const long m = (long)m_KLines.GetSize();
  if (m <= 0) {
    ReplaceRange(0, 0, bars, n);
    return 1;
  }
  const CGmtTime first = bars[0].m_TimeCurrent;
  const CGmtTime last = bars[n - 1].m_TimeCurrent;
  if (first > m_KLines[m - 1].m_TimeCurrent) {
    ReplaceRange(m, 0, bars, n);
    return 1;
  }
  if (last < m_KLines[0].m_TimeCurrent) {
    ReplaceRange(0, 0, bars, n);
    return 1;
  }

  // These are the first and last stored bars within the block's time span. With 10, 20, 30, 40
  // stored and a block of 20, 25, 30, lo is 1 and hi is 2, and the result is 10, 20, 25, 30, 40.
  // Stored bars in that span which the block lacks are dropped.
  const long lo = QuickFindKLineWithBigOrEqualReferTime(m_KLines, first);
  const long hi = QuickFindKLineWithSmallOrEqualReferTime(m_KLines, last);
  if (lo < 0 || hi < 0) return 0;
  // A block of 22, 24 against stored 10, 20, 30 gives lo 2 and hi 1: nothing is covered, and lo is
  // the place to insert.
  if (hi < lo) {
    // The block lies between two stored bars: it goes in between them.
    ReplaceRange(lo, 0, bars, n);
    return 1;
  }
  // (bars the same as those stored are written over too: comparing first cost more than the copy)
  ReplaceRange(lo, hi - lo + 1, bars, n);
  return 1;
}

// ---- realtime quotes -------------------------------------------------------------

namespace {

// Drops the oldest bars and keeps the newest. Source and target can overlap, hence memmove, and
// the move has to precede the cut.
void CapSeries(CArray<CKLine>& bars) {
  const long count = (long)bars.GetSize();
  const long cap = CMerchKLineNode::KMaxRealtimeBars;
  if (count > cap) {
    CKLine* p = bars.GetData();
    std::memmove((void*)p, (const void*)(p + (count - cap)), sizeof(CKLine) * (size_t)cap);
    bars.SetSize(cap);
  }
}

// Absolute time of a minute value on the trading day that starts at dayStart.
int64_t AbsMinute(long dayStartMinute, unsigned int dayStart, long minute) {
  return (int64_t)(minute - dayStartMinute) * 60 + (int64_t)dayStart;
}

// Moves an hour-bar stamp over the midday break and back from the close.
bool CorrectHourStamp(long dayStartMinute, const CArray<T_OpenCloseTime>& sessions, int64_t& stamp) {
  const long count = (long)sessions.GetSize();
  unsigned int dayStart, dayEnd, firstOpen, lastClose;
  if (count == 1) {
    if (CMarketInfo::GetDayTime(dayStartMinute, sessions, (unsigned int)stamp, dayStart, dayEnd, firstOpen,
                                lastClose)) {
      // Close minutes are inclusive, so the session ends one minute later. With a close minute of
      // 959, a stamp of 16:30 lies past 16:00 and goes back half an hour.
      const int64_t end = AbsMinute(dayStartMinute, dayStart, sessions[0].m_iTimeClose + 1);
      if (stamp > end) stamp -= 1800;
    }
    return true;
  }
  if (count != 2) return true;
  if (!CMarketInfo::GetDayTime(dayStartMinute, sessions, (unsigned int)stamp, dayStart, dayEnd, firstOpen,
                               lastClose))
    return false;
  if (stamp < (int64_t)firstOpen || stamp > (int64_t)dayEnd) return false;
  const int64_t e1 = AbsMinute(dayStartMinute, dayStart, sessions[0].m_iTimeClose + 1);
  const int64_t o2 = AbsMinute(dayStartMinute, dayStart, sessions[1].m_iTimeOpen);
  const int64_t e2 = AbsMinute(dayStartMinute, dayStart, sessions[1].m_iTimeClose + 1);
  // The time past the morning's end is carried over to the afternoon. With the morning ending at
  // 11:30 and the afternoon opening at 13:00, a stamp of 12:00 becomes 13:30: half an hour from
  // each side of the break.
  if (e1 < stamp && stamp <= o2) {
    if ((stamp - e1) % 3600 == 0)
      stamp = o2 + 3600;
    else
      stamp = stamp - e1 + o2;
  }
  if (stamp > e2) stamp -= 1800;
  return true;
}

// Overwrites the bar with the day's totals, so applying the same quote again changes nothing.
void FillDayBar(CKLine& bar, const CRealtimePrice& price) {
  bar.m_fPriceOpen = price.m_fPriceOpen;
  bar.m_fPriceClose = price.m_fPriceNew;
  bar.m_fPriceHigh = price.m_fPriceHigh;
  bar.m_fPriceLow = price.m_fPriceLow;
  bar.m_fPriceAvg = price.GetAvgValue();
  bar.m_fHold = price.m_fHoldCur;
  bar.m_fVolume = price.m_fVolumeTotal;
  bar.m_fAmount = price.m_fAmountTotal;
}

// Unlike the day bar, this adds the quote's own volume, so each quote may be folded only once. The
// high and low follow the latest price, because the quote's own high and low cover the whole day.
// The amount is worked out as volume times latest price.
void FoldQuote(CKLine& bar, const CRealtimePrice& price) {
  bar.m_fPriceClose = price.m_fPriceNew;
  bar.m_fPriceAvg = price.GetAvgValue();
  if (bar.m_fPriceClose > bar.m_fPriceHigh) bar.m_fPriceHigh = bar.m_fPriceClose;
  if (bar.m_fPriceClose < bar.m_fPriceLow) bar.m_fPriceLow = bar.m_fPriceClose;
  bar.m_fVolume += price.m_fVolumeCur;
  bar.m_fAmount += price.m_fVolumeCur * price.m_fPriceNew;
}

}  // namespace

// Checks the quote, passes it on by bar type and trims the series if a bar was changed or added.
unsigned long CMerchKLineNode::ProcessRealtimePrice(long dayStartMinute, const CArray<T_OpenCloseTime>& sessions,
                                                    const CRealtimePrice& price) {
  // Written as a negated condition so that a price that is not a number is refused too, along with
  // a latest or opening price outside the day's low and high.
  if (!(price.m_fPriceLow <= price.m_fPriceNew && price.m_fPriceNew <= price.m_fPriceHigh &&
        price.m_fPriceLow <= price.m_fPriceOpen && price.m_fPriceOpen <= price.m_fPriceHigh))
    return 0;
  unsigned long result = 0;
  switch (m_eKLineTypeBase) {
    case EKTBDay:
      result = ProcessRealtimeDay(dayStartMinute, sessions, price, false);
      break;
    case EKTBMonth:
      result = ProcessRealtimeDay(dayStartMinute, sessions, price, true);
      break;
    case EKTBMinute:
      result = ProcessRealtimeMinute(dayStartMinute, sessions, price, 1);
      break;
    case EKTB5Min:
      result = ProcessRealtimeMinute(dayStartMinute, sessions, price, 5);
      break;
    case EKTBHour:
      result = ProcessRealtimeMinute(dayStartMinute, sessions, price, 60);
      break;
    default:
      return 0;
  }
  if (result) CapSeries(m_KLines);
  return result;
}

// Updates or appends the bar of the trading day, or of its month. The date comes from the day's
// last close, not from the quote: with a day start minute of -180, a quote on Monday at 21:30 goes
// into Tuesday's bar.
unsigned long CMerchKLineNode::ProcessRealtimeDay(long dayStartMinute, const CArray<T_OpenCloseTime>& sessions,
                                                  const CRealtimePrice& price, bool month) {
  const CGmtTime t = price.m_TimeCurrent.m_time;
  unsigned int dayStart, dayEnd, firstOpen, lastClose;
  if (!CMarketInfo::GetDayTime(dayStartMinute, sessions, (unsigned int)t.GetTime(), dayStart, dayEnd, firstOpen,
                               lastClose))
    return 0;
  const CGmtTime c((int64_t)lastClose);
  const long count = (long)m_KLines.GetSize();
  bool update = false;
  if (count > 0) {
    const CGmtTime lastTime = m_KLines[count - 1].m_TimeCurrent;
    // Tested before the time comparison, because a bar stamped with midnight of the closing day
    // can be later than an evening quote that belongs to it.
    if (month ? IsSameMonth(lastTime, c) : IsSameDay(lastTime, c))
      update = true;
    else if (!(lastTime < t))
      return 0;
  }
  CGmtTime stamp = c;
  SaveDay(stamp);
  if (update) {
    CKLine& bar = m_KLines[count - 1];
    if (month)
      FoldDayIntoMonth(bar, price, stamp.GetTime());
    else
      FillDayBar(bar, price);
    return 1;
  }
  CKLine bar;
  bar.m_TimeCurrent = stamp;
  FillDayBar(bar, price);
  m_KLines.Add(bar);
  // The new month bar consists of today's totals alone; noting them lets the next quote replace
  // them instead of adding to them.
  if (month) NoteFold(stamp.GetTime(), price.m_fVolumeTotal, price.m_fAmountTotal);
  return 1;
}

void CMerchKLineNode::NoteFold(int64_t day, float fVolume, float fAmount) {
  m_iFoldedDay = day;
  m_fFoldedVolume = fVolume;
  m_fFoldedAmount = fAmount;
}

// The month's days before today stay; today's totals replace the ones folded before.
void CMerchKLineNode::FoldDayIntoMonth(CKLine& bar, const CRealtimePrice& price, int64_t day) {
  // With a month volume of 1000 that includes 200 folded earlier today, a new day total of 250
  // gives 1000 - 200 + 250 = 1050. On a new day nothing is taken off, so the previous day's totals
  // stay in the month.
  if (m_iFoldedDay == day) {
    bar.m_fVolume -= m_fFoldedVolume;
    bar.m_fAmount -= m_fFoldedAmount;
  }
  bar.m_fPriceClose = price.m_fPriceNew;
  bar.m_fPriceAvg = price.GetAvgValue();
  bar.m_fHold = price.m_fHoldCur;
  if (price.m_fPriceHigh > bar.m_fPriceHigh) bar.m_fPriceHigh = price.m_fPriceHigh;
  if (price.m_fPriceLow < bar.m_fPriceLow) bar.m_fPriceLow = price.m_fPriceLow;
  bar.m_fVolume += price.m_fVolumeTotal;
  bar.m_fAmount += price.m_fAmountTotal;
  NoteFold(day, price.m_fVolumeTotal, price.m_fAmountTotal);
}

// Rebuilds the newest month bar from the day bars of the same month. The days must be in ascending
// time and end in that month, or the call returns false and changes nothing. The two totals must
// be the share of dayOfQuote already contained in the day bars, since the next quote of that day
// takes them off again.
bool CMerchKLineNode::SetMonthFromDays(const CArray<CKLine>& days, int64_t dayOfQuote, float fTodayVolume,
                                       float fTodayAmount) {
  const long count = (long)m_KLines.GetSize();
  const long n = (long)days.GetSize();
  if (count == 0 || n == 0 || m_eKLineTypeBase != EKTBMonth) return false;
  CKLine& bar = m_KLines[count - 1];
  if (!IsSameMonth(bar.m_TimeCurrent, days[n - 1].m_TimeCurrent)) return false;
  long first = n - 1;
  while (first > 0 && IsSameMonth(days[first - 1].m_TimeCurrent, bar.m_TimeCurrent)) --first;
  CKLine made = days[first];
  for (long i = first + 1; i < n; ++i) made += days[i];
  // The month bar keeps its own stamp, so the order of the series is untouched.
  made.m_TimeCurrent = bar.m_TimeCurrent;
  bar = made;
  NoteFold(dayOfQuote, fTodayVolume, fTodayAmount);
  return true;
}

// Folds a quote that carries a trade into the newest bar of its period, or opens the next bar.
// Bars are stamped with the end of their period: a 5-minute period starting at 10:00 gets 10:05.
unsigned long CMerchKLineNode::ProcessRealtimeMinute(long dayStartMinute, const CArray<T_OpenCloseTime>& sessions,
                                                     const CRealtimePrice& price, long minutes) {
  if (price.m_uiTradeFlag == 0) return 0;
  const int64_t t = price.m_TimeCurrent.m_time.GetTime();
  unsigned int start, end;
  if (!GetKLineTimeByMinute(dayStartMinute, sessions, (unsigned int)t, minutes, start, end)) return 0;

  // The stamp a new bar of this period gets: the period's end; hour bars are
  // moved over the midday break and back from the close.
  int64_t stamp = (int64_t)start + 60 * minutes;
  bool stampOk = true;
  if (minutes == 60) stampOk = CorrectHourStamp(dayStartMinute, sessions, stamp);
  CGmtTime stampTime(stamp);
  SaveMinute(stampTime);

  // A new bar opens where the price stood: the bar before's close on the same trading day, the
  // day's open for its first bar (the served bars open so).
  unsigned int dayStart = 0, dayEnd = 0, firstOpen = 0, lastClose = 0;
  const bool dayKnown = CMarketInfo::GetDayTime(dayStartMinute, sessions, (unsigned int)t, dayStart, dayEnd,
                                                firstOpen, lastClose) != 0;
  auto openNew = [&](CKLine& bar, const CKLine* before) {
    // The fallback is the quote's own price, used when there is neither an earlier bar from this
    // trading day nor a usable opening price for the day's first period.
    float open = price.m_fPriceNew;
    if (before && dayKnown && before->m_TimeCurrent.GetTime() > (int64_t)firstOpen)
      open = before->m_fPriceClose;
    else if (dayKnown && start == firstOpen && price.m_fPriceOpen > 0.f)
      open = price.m_fPriceOpen;
    bar.m_fPriceOpen = open;
    bar.m_fPriceClose = price.m_fPriceNew;
    // High and low have to span the opening price as well: after a close of 10.0, a quote at 10.2
    // gives a low of 10.0 and a high of 10.2.
    bar.m_fPriceHigh = std::max(open, price.m_fPriceNew);
    bar.m_fPriceLow = std::min(open, price.m_fPriceNew);
  };

  const long count = (long)m_KLines.GetSize();
  if (count == 0) {
    CKLine bar;
    bar.m_TimeCurrent = CGmtTime((int64_t)start);
    openNew(bar, nullptr);
    bar.m_fPriceAvg = price.GetAvgValue();
    bar.m_fHold = price.m_fHoldCur;
    bar.m_fVolume = price.m_fVolumeCur;
    bar.m_fAmount = price.m_fVolumeCur * price.m_fPriceNew;
    m_KLines.Add(bar);
    return 1;
  }

  CKLine& lastBar = m_KLines[count - 1];
  const int64_t lastTime = lastBar.m_TimeCurrent.GetTime();
  // The second test in the next condition is there for hour bars, whose corrected stamp can lie
  // outside this window after the midday break.
  const bool inWindow = (int64_t)start + 60 * minutes <= lastTime && lastTime < (int64_t)end + 60 + 60 * minutes;
  if (inWindow || (stampOk && lastBar.m_TimeCurrent == stampTime)) {
    FoldQuote(lastBar, price);
    return 1;
  }
  // This has to follow the folding test. A bar stamped 10:05 is later than a quote of 10:02 that
  // belongs to it, so only a quote that did not fit the newest bar is refused here as late.
  if (lastTime > t || !stampOk) return 0;
  // Keep the series in strictly ascending time.
  if (!(lastBar.m_TimeCurrent < stampTime)) return 0;

  CKLine bar;
  bar.m_TimeCurrent = stampTime;
  openNew(bar, &lastBar);
  bar.m_fPriceAvg = price.GetAvgValue();
  bar.m_fHold = price.m_fHoldCur;
  bar.m_fVolume = price.m_fVolumeCur;
  bar.m_fAmount = price.m_fVolumeCur * price.m_fPriceNew;
  m_KLines.Add(bar);
  return 1;
}
