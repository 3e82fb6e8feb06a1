// Time searches, period flags and texts, record conversions, signal arrows
// and axis scale values shared by the chart-like views.
#include "IoViewShare.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "GdiPlus.h"
#include "ImageHelper.h"
#include "MmiReqQuote.h"
#include "Resources.h"
#include "WinApp.h"

namespace {

// These two overloads give the search templates one time key for both record types.
int64_t TimeOf(const CKLine& k) { return k.m_TimeCurrent.GetTime(); }
int64_t TimeOf(const CTick& t) { return t.m_TimeCurrent.m_time.GetTime(); }

template <class T>
int FindExact(const CArray<T>& a, int64_t iTime) {
  // Expects times in ascending order. An empty array makes high -1, so the loop is skipped and -1
  // returned. Among records with the same time, the one the halving meets first is returned, not
  // necessarily the first in the array.
  int low = 0, high = static_cast<int>(a.GetSize()) - 1;
  while (low <= high) {
    const int mid = low + (high - low) / 2;
    const int64_t key = TimeOf(a[mid]);
    if (iTime == key) return mid;
    if (iTime > key)
      low = mid + 1;
    else
      high = mid - 1;
  }
  return -1;
}

template <class T>
int FindNearest(const CArray<T>& a, int64_t iTime) {
  // A single record is the nearest whatever its time. An empty array still gives -1.
  if (a.GetSize() == 1) return 0;
  uint64_t best = std::numeric_limits<uint64_t>::max();
  int bestIndex = -1;
  int low = 0, high = static_cast<int>(a.GetSize()) - 1;
  while (low <= high) {
    const int mid = low + (high - low) / 2;
    const int64_t key = TimeOf(a[mid]);
    if (iTime == key) return mid;
    // Subtracting as unsigned, larger minus smaller, holds the distance between any two 64-bit
    // times without overflow.
    const uint64_t dist = iTime > key ? static_cast<uint64_t>(iTime) - static_cast<uint64_t>(key)
                                      : static_cast<uint64_t>(key) - static_cast<uint64_t>(iTime);
    // The halving visits both neighbours of iTime, so keeping the best record seen is enough. With
    // times 100, 200, 300 and 240 wanted, 200 is 40 away and 300 is 60 away, so index 1 wins. At
    // 250 both are 50 away and the one visited first, again index 1, is kept.
    if (dist < best) best = dist, bestIndex = mid;
    if (iTime > key)
      low = mid + 1;
    else
      high = mid - 1;
  }
  return bestIndex;
}

// True for 0, 2 to 6, 12 and 13. Period 1 sits inside the range but is handled as a day period by
// the formatters below.
bool IsMinutePeriod(int p) { return (p >= 0 && p <= 6 && p != 1) || p == 12 || p == 13; }

const char16_t* const kWeekdays[7] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};

Gdiplus::Image* s_pArrowUp = nullptr;
Gdiplus::Image* s_pArrowDown = nullptr;
int s_iDebugCounter = 0;

}  // namespace

int FindKLineIndexByTime(const CArray<CKLine>& aKLines, int64_t iTime) { return FindExact(aKLines, iTime); }
int FindTickIndexByTime(const CArray<CTick>& aTicks, int64_t iTime) { return FindExact(aTicks, iTime); }
int FindNearestKLineIndexByTime(const CArray<CKLine>& aKLines, int64_t iTime) { return FindNearest(aKLines, iTime); }
int FindNearestTickIndexByTime(const CArray<CTick>& aTicks, int64_t iTime) { return FindNearest(aTicks, iTime); }

// The flags cannot be computed as a shift by the period: 10 gives 0x0400 but 11 gives 0x1000, with
// 0x0800 left out. A period outside the table gives the flag of period 0.
unsigned long NodeIntervalToFlag(int iPeriod) {
  // clang-format off
  static const unsigned long kFlags[14] = {0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040,
                                           0x0080, 0x0100, 0x0200, 0x0400, 0x1000, 0x2000, 0x4000};
  // clang-format on
  return iPeriod >= 0 && iPeriod < 14 ? kFlags[iPeriod] : 0x0001;
}

CString GetKLineTypeBaseName(int iBaseType) {
  static const char16_t* const kNames[5] = {u"EKTBMinute", u"EKTBDay", u"EKTB5Min", u"EKTBHour", u"EKTBMonth"};
  return iBaseType >= 0 && iBaseType < 5 ? CString(kNames[iBaseType]) : CString();
}

CString GetWeekdayText(CTime Time) {
  if (Time.GetTime() < 0) return CString();
  // GetDayOfWeek counts from 1 for Sunday, which is why the table begins with Sunday and the index
  // is one less.
  const int d = Time.GetDayOfWeek();
  return d >= 1 && d <= 7 ? CString(kWeekdays[d - 1]) : CString();
}

// Both texts stay "-" for a time at or before zero and for a period in neither group. For Tuesday
// 5 March at 14:07:09, a minute period gives "03/05/二" and "14:07", or "14:07:09" with seconds.
// The day and longer periods put the year alone in StrDate and the rest of the date in StrTime.
void FormatKLineDateTime(const CGmtTime& Time, int iPeriod, CString& StrDate, CString& StrTime, BOOL bWithSeconds) {
  StrDate = u"-";
  StrTime = u"-";
  if (Time.GetTime() <= 0) return;
  const CTime t(Time.GetTime());
  const CString week = GetWeekdayText(t);
  if (IsMinutePeriod(iPeriod)) {
    StrDate.Format(u"%02d/%02d/%s", t.GetMonth(), t.GetDay(), week.GetString());
    if (bWithSeconds)
      StrTime.Format(u"%02d:%02d:%02d", t.GetHour(), t.GetMinute(), t.GetSecond());
    else
      StrTime.Format(u"%02d:%02d", t.GetHour(), t.GetMinute());
  } else if (iPeriod == 1 || (iPeriod >= 7 && iPeriod <= 11)) {
    StrDate.Format(u"%04d/", t.GetYear());
    StrTime.Format(u"%02d/%02d/%s", t.GetMonth(), t.GetDay(), week.GetString());
  }
}

// Gives one text instead of two, and an empty one, not "-", for a time at or before zero or a
// period no branch handles. bSundayFirst matters just for the full text of period 1.
CString FormatKLineTimeText(const CGmtTime& Time, int iPeriod, BOOL bFull, BOOL bSundayFirst) {
  CString s;
  if (Time.GetTime() <= 0) {
    TRACE(u"FormatKLineTimeText: time %lld at or before the epoch\n", static_cast<long long>(Time.GetTime()));
    return s;
  }
  const CTime t(Time.GetTime());
  if (bFull) {
    if (IsMinutePeriod(iPeriod)) {
      s.Format(u"%d/%d %d:%02d", t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute());
    } else if (iPeriod == 1) {
      int week = t.GetDayOfWeek();
      // Renumbers the week to begin on Monday: Sunday goes from 1 to 7, Monday from 2 to 1 and
      // Saturday from 7 to 6.
      if (!bSundayFirst) week = week - 1 == 0 ? 7 : week - 1;
      s.Format(u"%d/%d/%d/%d", t.GetYear(), t.GetMonth(), t.GetDay(), week);
    } else if (iPeriod >= 7 && iPeriod <= 11) {
      s.Format(u"%d/%d/%d", t.GetYear(), t.GetMonth(), t.GetDay());
    }
  } else {
    if (IsMinutePeriod(iPeriod))
      s.Format(u"%d:%02d", t.GetHour(), t.GetMinute());
    else if (iPeriod == 1 || iPeriod == 7 || iPeriod == 8)
      s.Format(u"%d/%d", t.GetMonth(), t.GetDay());
    else if (iPeriod == 9 || iPeriod == 10)
      s.Format(u"%d/%d", t.GetYear(), t.GetMonth());
    else if (iPeriod == 11)
      s.Format(u"%d", t.GetYear());
  }
  return s;
}

// Compares a label with the one before it, and the text may come back empty when nothing worth
// showing has changed. A Previous of zero marks the first label.
CString FormatAxisTimeLabel(const CGmtTime& Time, const CGmtTime& Previous, int iPeriod) {
  CString s;
  const bool none = Previous.GetTime() == 0;
  if (iPeriod >= 0 && iPeriod <= 6 && iPeriod != 1) {
    if (!none && Time.GetDay() != Previous.GetDay())
      s.Format(u"%04d/%02d", Time.GetMonth(), Time.GetDay());
    else
      s.Format(u"%02d:%02d", Time.GetHour(), Time.GetMinute());
  } else if (iPeriod == 1 || iPeriod == 7 || iPeriod == 8) {
    // The first label shows the month, a new year the full date and a new month the month number.
    // Another label within the same month stays empty.
    if (none)
      s.Format(u"%02d", Time.GetMonth());
    else if (Time.GetYear() != Previous.GetYear())
      s.Format(u"%02d/%d/%d", Time.GetYear(), Time.GetMonth(), Time.GetDay());
    else if (Time.GetMonth() != Previous.GetMonth())
      s.Format(u"%02d", Time.GetMonth());
  } else if (iPeriod == 9 || iPeriod == 10) {
    if (none || Time.GetYear() != Previous.GetYear()) s.Format(u"%04d", Time.GetYear());
  } else if (iPeriod == 11) {
    s.Format(u"%04d", Time.GetYear());
  }
  return s;
}

// Keeps the date and moves to its last second, so that a range ending here takes in the whole day.
void SetDayEnd(CGmtTime& Time) { Time = CGmtTime(Time.GetYear(), Time.GetMonth(), Time.GetDay(), 23, 59, 59, -1); }

CString FormatKLineRequestText(const CMmiReqMerchKLine& Req) {
  CString s;
  auto text = [](const CGmtTime& t) { return FormatKLineTimeText(t, 0, TRUE, TRUE); };
  const CString& code = Req.m_StrMerchCode;
  const int base = static_cast<int>(Req.m_eKLineType);
  // The request kind decides which fields mean something: 0 uses start and end, 1 and 2 use one
  // time with a count. Any other kind gives an empty text.
  switch (static_cast<int>(Req.m_eReqTimeType)) {
    case 0:
      // The texts made in the arguments are temporaries that live until the whole statement ends,
      // so their GetString pointers hold throughout Format.
      s.Format(u" RequestKLine MerchCode=%s MarketId=%d TypeBase=%d TimeStart=%s TimeEnd=%s", code.GetString(),
               Req.m_iMarketId, base, text(Req.m_TimeStart).GetString(), text(Req.m_TimeEnd).GetString());
      break;
    case 1:
      s.Format(u" RequestKLine MerchCode=%s MarketId=%d TypeBase=%d TimeSpecify=%s FrontCount=%d", code.GetString(),
               Req.m_iMarketId, base, text(Req.m_TimeSpecify).GetString(), Req.m_iCount);
      break;
    case 2:
      s.Format(u" RequestKLine MerchCode=%s MarketId=%d TypeBase=%d TimeSpecify=%s Count=%d", code.GetString(),
               Req.m_iMarketId, base, text(Req.m_TimeSpecify).GetString(), Req.m_iCount);
      break;
    default: break;
  }
  return s;
}

CString FormatTimeSalesRequestText(const CMmiReqMerchTimeSales& Req) {
  CString s;
  // Period 0 in full form prints month, day, hour and minute. A time that was never set, at zero,
  // prints as nothing.
  auto text = [](const CGmtTime& t) { return FormatKLineTimeText(t, 0, TRUE, TRUE); };
  const CString& code = Req.m_StrMerchCode;
  switch (static_cast<int>(Req.m_eReqTimeType)) {
    case 0:
      s.Format(u"RequestTimeSales MerchCode=%s MarketId=%d TimeStart=%s TimeEnd=%s", code.GetString(), Req.m_iMarketId,
               text(Req.m_TimeStart).GetString(), text(Req.m_TimeEnd).GetString());
      break;
    case 1:
      s.Format(u"RequestTimeSales MerchCode=%s MarketId=%d TimeSpecify=%s FrontCount=%d", code.GetString(),
               Req.m_iMarketId, text(Req.m_TimeSpecify).GetString(), Req.m_iCount);
      break;
    case 2:
      s.Format(u"RequestTimeSales MerchCode=%s MarketId=%d TimeSpecify=%s Count=%d", code.GetString(), Req.m_iMarketId,
               text(Req.m_TimeSpecify).GetString(), Req.m_iCount);
      break;
    default: break;
  }
  return s;
}

void ShowDebugCounter(CString StrName) {
  // One counter serves every name. A call with "A" and then one with "B" show "A=1" and "B=2".
  ++s_iDebugCounter;
  CString s;
  s.Format(u"%s=%d", StrName.GetString(), s_iDebugCounter);
  if (CWnd* w = AfxGetMainWnd(); w && w->m_hWnd) w->SetWindowText(s);
}

// ---- conversions ----

void NodeDataToKLine(const CNodeData& Node, CKLine& KLine) {
  // The node's id carries the time, so a node without one turns into a record at zero.
  KLine.m_TimeCurrent = CGmtTime(static_cast<int64_t>(Node.m_iID));
  KLine.m_fPriceOpen = Node.m_fOpen;
  KLine.m_fPriceClose = Node.m_fClose;
  KLine.m_fPriceHigh = Node.m_fHigh;
  KLine.m_fPriceLow = Node.m_fLow;
  KLine.m_fPriceAvg = Node.m_fAvg;
  KLine.m_fVolume = Node.m_fVolume;
  KLine.m_fAmount = Node.m_fAmount;
  KLine.m_fHold = Node.m_fHold;
}

void TickToNodeData(const CTick& Tick, CNodeData& Node) {
  // Keeps the low 32 bits of the time, so times up to 4294967295 can be restored by NodeDataToTick
  // and later ones cannot.
  Node.m_iID = static_cast<uint32_t>(static_cast<uint64_t>(TimeOf(Tick)));
  Node.m_fOpen = Node.m_fClose = Node.m_fHigh = Node.m_fLow = Node.m_fAvg = Tick.m_fPriceNew;
  Node.m_fVolume = Tick.m_fVolume;
  // A tick carries no amount here, so it is worked out: a volume of 200 at 10.5 gives 2100.
  Node.m_fAmount = Tick.m_fVolume * Tick.m_fPriceNew;
  Node.m_fHold = Tick.m_fHold;
}

void NodeDataToTick(const CNodeData& Node, CTick& Tick) {
  Tick.m_TimeCurrent.m_time = CGmtTime(static_cast<int64_t>(Node.m_iID));
  // The close stands for the trade price; open, high, low and average have no place in a tick. The
  // kind is reset to 0 and the direction is left as the caller had it.
  Tick.m_fPriceNew = Node.m_fClose;
  Tick.m_fVolume = Node.m_fVolume;
  Tick.m_fHold = Node.m_fHold;
  Tick.m_eTradeKind = 0;
}

void TickToKLine(const CTick& Tick, CKLine& KLine) {
  KLine.m_TimeCurrent = Tick.m_TimeCurrent.m_time;
  KLine.m_fPriceOpen = KLine.m_fPriceClose = KLine.m_fPriceHigh = KLine.m_fPriceLow = KLine.m_fPriceAvg =
      Tick.m_fPriceNew;
  KLine.m_fVolume = Tick.m_fVolume;
  KLine.m_fAmount = Tick.m_fVolume * Tick.m_fPriceNew;
  KLine.m_fHold = Tick.m_fHold;
  // Kind and direction travel in the two spare 16-bit fields. A direction of -1 is stored as
  // 65535, so a reader has to turn it back into a signed value.
  KLine.m_usExtra1 = static_cast<WORD>(Tick.m_eTradeKind & 0xFFFF);
  KLine.m_usExtra2 = static_cast<WORD>(static_cast<int32_t>(Tick.m_eTradeDirection) & 0xFFFF);
}

// Does not read the spare fields back, so a tick sent through TickToKLine and back returns with
// kind 0.
void KLineToTick(const CKLine& KLine, CTick& Tick) {
  Tick.m_TimeCurrent.m_time = KLine.m_TimeCurrent;
  Tick.m_fPriceNew = KLine.m_fPriceClose;
  Tick.m_fVolume = KLine.m_fVolume;
  Tick.m_fHold = KLine.m_fHold;
  Tick.m_eTradeKind = 0;
}

// ---- signal arrows ----

Gdiplus::Image* GetSignalArrowImage(int iIndex) {
  // Loaded on first use and then shared by all callers, who must not delete the result. While a
  // pointer is null, each call tries the load again.
  if (!s_pArrowUp) ImageFromIDResource(AfxGetResourceHandle(), KSignalArrowUpRes, u"PNG", s_pArrowUp);
  if (!s_pArrowDown) ImageFromIDResource(AfxGetResourceHandle(), KSignalArrowDownRes, u"PNG", s_pArrowDown);
  // Any index other than 1 gives the up arrow.
  return iIndex == 1 ? s_pArrowDown : s_pArrowUp;
}

void DrawSignalArrow(Gdiplus::Graphics& Graphics, int iIndex, const CRect& rc, unsigned long uiMode) {
  if (Gdiplus::Image* p = GetSignalArrowImage(iIndex))
    DrawImage(Graphics, p, Gdiplus::Rect(rc.left, rc.top, rc.Width(), rc.Height()), 1, 0, uiMode);
}

void FreeSignalArrowImages() {
  delete s_pArrowUp;
  delete s_pArrowDown;
  // Set to null so that the next GetSignalArrowImage loads afresh. Pointers handed out earlier are
  // dead after this call.
  s_pArrowUp = s_pArrowDown = nullptr;
}

// ---- axis scale ----

void CalcAxisScaleValues(float fMin, float fMax, int iMost, int* pCount, float* pValues, BOOL bFromBelow,
                         int iCapacity) {
  if (!pCount) return;
  *pCount = 0;
  // Written as a negation so that a NaN bound is refused too. The count is already 0 at this
  // point.
  if (!(fMax > fMin) || iMost < 1 || !pValues) return;
  // A negative capacity promises an array for the mirrored case: iMost values on each side and the
  // zero, so 11 for an iMost of 5.
  if (iCapacity < 0) iCapacity = 2 * iMost + 1;
  // The raw step is scaled to between 1 and 10, rounded up and scaled back. A range of 1230 with
  // iMost 5 gives 246, then 2.46, 3 and finally 300; a raw step of 0.034 becomes 0.04. Rounding up
  // keeps the number of values within iMost.
  float step = (fMax - fMin) / iMost;
  int n = 0;
  if (step > 1) {
    while (step > 10) step /= 10, ++n;
    step = std::ceil(step);
    while (n-- > 0) step *= 10;
  } else {
    while (step < 1) step *= 10, ++n;
    step = std::ceil(step);
    while (n-- > 0) step /= 10;
  }
  // Scaling may run out of float range, and the loops below need a step that really advances.
  if (!(step > 0) || !std::isfinite(step)) return;
  const int most = std::min(iMost, iCapacity);
  int count = 0;
  if (bFromBelow) {
    float r = fMin;
    // Leaves the distance from the last multiple below fMin, or a full step when fMin is itself a
    // multiple. With step 10, an fMin of 23 starts at 30 and an fMin of 20 starts at 20. A
    // negative fMin is left alone, so the first value is the step itself.
    if (r > step) r = std::fmod(r, step) + (std::fmod(r, step) == 0 ? step : 0);
    for (float v = fMin - r + step; v < fMax && count < most; v += step) pValues[count++] = v;
  } else {
    float r = fMax;
    // With step 10, an fMax of 47 starts at 40. An fMax of 50 also starts at 40, so the upper
    // bound itself gets no value.
    if (r > step) r = std::fmod(r, step) + (std::fmod(r, step) == 0 ? step : 0);
    for (float v = fMax - r; v > fMin && count < most; v -= step) pValues[count++] = v;
  }
  // Below zero the scale is made symmetric. From -50 to 50 with iMost 5, counted from below, the
  // step is 20 and the values 20 and 40 become -40, -20, 0, 20, 40.
  if (fMin < 0) {
    const int total = 2 * count + 1;
    // When the mirrored scale does not fit, the values found so far are returned as they are.
    if (total > iCapacity) {
      *pCount = count;
      return;
    }
    // The values are first copied to the upper part, because the next loop overwrites their old
    // places with the negatives.
    for (int i = count - 1; i >= 0; --i) pValues[count + 1 + i] = pValues[i];
    for (int i = 0; i < count; ++i) pValues[i] = -pValues[2 * count - i];
    pValues[count] = 0;
    count = total;
  }
  *pCount = count;
}
