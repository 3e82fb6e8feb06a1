// The tick chart's series and axes: one bar per trade with the day's running
// average, the display series with a slot per trading minute without a
// trade and per axis mark, the element-time table, the zoom window and its
// panning, the X-axis nodes and divisions, the price range and both Y axes.
#include <algorithm>
#include <cmath>

#include "AbsCenterManager.h"
#include "ChartCurve.h"
#include "ChartRegion.h"
#include "FloatFormat.h"
#include "IndexCurves.h"
#include "IndexParam.h"
#include "IoViewShare.h"
#include "IoViewTick.h"
#include "Language.h"
#include "Market.h"
#include "MerchKLineNode.h"
#include "MemDCEx.h"
#include "MerchTimeSales.h"
#include "NodeSequence.h"
#include "PriceToAxisYObject.h"
#include "RealtimePrice.h"

namespace {

// Seconds in a minute; the times in these series are whole seconds.
constexpr int64_t kMinute = 60;

// Cuts a time down to the start of its minute: 125 becomes 120.
int64_t Minute(int64_t t) { return t - t % kMinute; }

// The sessions of a day; the market keeps a session's last trading minute
// (14:59 for a close at 15:00), the chart counts the closing minute too.
std::vector<std::pair<int64_t, int64_t>> SessionsOf(const CMarketIOCTimeInfo& Day) {
  std::vector<std::pair<int64_t, int64_t>> out;
  // The times come in pairs of open and close; a last one without a partner is ignored.
  for (INT_PTR i = 0; i + 1 < Day.m_aOCTimes.GetSize(); i += 2)
    out.emplace_back(Day.m_aOCTimes[i].GetTime(), Day.m_aOCTimes[i + 1].GetTime() + kMinute);
  return out;
}

// An element that has a time but no trade; its other fields keep the defaults of CKLine.
// UpdateShownData marks those whose flag has the low bit as invalid nodes.
CKLine Placeholder(int64_t t) {
  CKLine k;
  k.m_TimeCurrent = CGmtTime(t);
  return k;
}

// A division whose text shows only when it has one.
CAxisDivide Divide(int iPos, int iLevel, int iStyle, const CString& StrText, UINT uiAlign, COLORREF clr) {
  CAxisDivide d = MakeAxisDivide(iPos, iLevel, iStyle, StrText, uiAlign, clr);
  d.m_bShowText = StrText.IsEmpty() ? 0 : 1;
  return d;
}

}  // namespace

// ---- ranges ----

bool CIoViewTick::GetDaysRange(CGmtTime& Begin, CGmtTime& End) {
  if (m_aTradingDays.GetSize() == 0) {
    Begin = End = CGmtTime::GetTickCount();
    return false;
  }
  Begin = m_aTradingDays[m_aTradingDays.GetSize() - 1].m_TimeInit.m_time;
  End = CGmtTime(m_aTradingDays[0].m_TimeInit.m_time.GetTime() + 86399);
  return true;
}

// Leaves both bounds untouched when the chart is not zoomed, which GetShownInterval relies on.
bool CIoViewTick::GetZoomInterval(CGmtTime& Begin, CGmtTime& End) {
  if (!IsZoomed()) return false;
  Begin = m_TimeZoomBegin;
  End = m_TimeZoomEnd;
  return true;
}

// The zoom window wins; without one the listed days are shown in full.
bool CIoViewTick::GetShownInterval(CGmtTime& Begin, CGmtTime& End) {
  return GetZoomInterval(Begin, End) || GetDaysRange(Begin, End);
}

// Binary search for an exact time, so m_aElementTimes must be in ascending order. Several trades
// can share a second; the index is then that of the first. A time without an element gives -1 and
// false.
bool CIoViewTick::FindElementByTime(uint32_t iTime, int& iIndex) const {
  auto it = std::lower_bound(m_aElementTimes.begin(), m_aElementTimes.end(), iTime);
  iIndex = it != m_aElementTimes.end() && *it == iTime ? int(it - m_aElementTimes.begin()) : -1;
  return iIndex >= 0;
}

// ---- the series ----

void CIoViewTick::ClearMerchNodeData(bool bAll) {
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p || !(bAll || p->IsMainNode())) continue;
    if (p->IsMainNode()) {
      m_aTicks.RemoveAll();
      m_aTradeBars.RemoveAll();
      m_aElementFlags.clear();
    }
    p->m_aKLinesFull.RemoveAll();
    p->ClearCompare();
    p->m_aKLinesShow.RemoveAll();
    if (p->m_pKLinesShow) p->m_pKLinesShow->RemoveAll();
    ClearIndexNodes(p);
  }
  if (m_pAvgNodes) m_pAvgNodes->RemoveAll();
  m_aElementTimes.clear();
}

// The average is the plain mean of the trade prices so far that day, not weighted by volume: 10,
// 11, 12 give 10, 10.5, 11. It starts anew when the day number, time / 86400, changes, so the bars
// must be in time order.
void CIoViewTick::CalcAveragePrice(CArray<CKLine>& aBars) {
  int64_t day = -1;
  double sum = 0.0;
  int count = 0;
  for (INT_PTR i = 0; i < aBars.GetSize(); ++i) {
    const int64_t d = aBars[i].m_TimeCurrent.GetTime() / 86400;
    if (d != day) day = d, sum = 0.0, count = 0;
    sum += aBars[i].m_fPriceClose;
    ++count;
    aBars[i].m_fPriceAvg = float(sum / count);
  }
}

// Turns the merch's stored trades into one bar per trade. It works only for the first node and
// returns false if that node, its merch or the day list is missing. Having no trades counts as
// success, so OnVDataMerchTimeSalesUpdate still asks for an earlier page.
bool CIoViewTick::RebuildMainTicks(T_MerchNodeUserData* pNode) {
  CGmtTime b, e;
  if (m_MerchParamArray.GetSize() == 0 || pNode != m_MerchParamArray[0] || !pNode || !pNode->m_pMerchNode ||
      !GetDaysRange(b, e))
    return false;
  CMerch* m = pNode->m_pMerchNode;
  if (!m->m_pMerchTimeSales || m->m_pMerchTimeSales->m_Ticks.GetSize() == 0) {
    m_aTicks.RemoveAll();
    m_aTradeBars.RemoveAll();
    pNode->m_aKLinesFull.RemoveAll();
    if (pNode->m_pKLinesShow) pNode->m_pKLinesShow->RemoveAll();
    return true;
  }
  CArray<CTick> copy;
  const CArray<CTick>& all = m->m_pMerchTimeSales->m_Ticks;
  // Trades of kind 2 are left out here, so neither the chart nor the average sees them.
  for (INT_PTR i = 0; i < all.GetSize(); ++i)
    if (all[i].m_eTradeKind != 2) copy.Add(const_cast<CTick&>(all[i]));
  ClearMerchNodeData(true);
  if (copy.GetSize() == 0) return true;
  m_aTicks.Copy(copy);
  m_aTradeBars.SetSize(copy.GetSize());
  for (INT_PTR i = 0; i < copy.GetSize(); ++i) {
    const CTick& t = copy[i];
    CKLine& k = m_aTradeBars[i];
    k = CKLine();
    k.m_TimeCurrent = t.m_TimeCurrent.m_time;
    // A single trade has one price, which fills all the price fields of its bar. The average is a
    // first value too, replaced by CalcAveragePrice below.
    k.m_fPriceOpen = k.m_fPriceClose = k.m_fPriceAvg = k.m_fPriceHigh = k.m_fPriceLow = t.m_fPriceNew;
    k.m_fVolume = t.m_fVolume;
    k.m_fAmount = t.m_fVolume * t.m_fPriceNew;
    k.m_fHold = t.m_fHold;
    k.m_usExtra1 = uint16_t(t.m_eTradeKind);
    k.m_usExtra2 = uint16_t(t.m_eTradeDirection);
  }
  CalcAveragePrice(m_aTradeBars);
  return true;
}

// The shown data is brought up to date even if the rebuild was refused. The result tells the
// caller whether to ask for an earlier page.
bool CIoViewTick::UpdateMainMerchTick(T_MerchNodeUserData* pNode) {
  const bool rebuilt = RebuildMainTicks(pNode);
  UpdateShownData();
  return rebuilt;
}

// Builds the series as the chart shows it: the trades, placeholders for minutes without one, and
// an element for each axis mark. Q holds the elements and F their flags at the same indexes. It
// also fills m_aElementTimes, on which zooming and panning rest.
void CIoViewTick::BuildDisplaySeries(const CArray<CKLine>& S, CArray<CKLine>& Q, std::vector<uint32_t>& F) {
  Q.RemoveAll();
  F.clear();
  CGmtTime db, de;
  if (!GetDaysRange(db, de)) return;
  const int64_t d = db.GetTime(), e = de.GetTime();
  // g walks once through the trades inside the listed days. If there are none it is set past the
  // end, so that the loops that copy trades do not run.
  long g = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(S, db);
  const long gEnd = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(S, de);
  if (g < 0 || gEnd < 0 || gEnd < g) g = long(S.GetSize()), (void)0;
  const long last = gEnd < 0 ? -1 : gEnd;
  auto time = [&](long i) { return S[i].m_TimeCurrent.GetTime(); };
  // Adds to Q and F together; the two must keep the same length.
  auto add = [&](const CKLine& k, uint32_t f) {
    Q.Add(const_cast<CKLine&>(k));
    F.push_back(f);
  };
  auto anyBetween = [&](int64_t b, int64_t en) {
    const long i = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(S, CGmtTime(b));
    return i >= 0 && time(i) <= en;
  };
  const int days = int(m_aTradingDays.GetSize());
  // The list is newest first but the series must ascend, so the days are taken from the end.
  for (INT_PTR di = m_aTradingDays.GetSize() - 1; di >= 0; --di) {
    const CMarketIOCTimeInfo& day = m_aTradingDays[di];
    const int64_t init = day.m_TimeInit.m_time.GetTime(), end = init + 86399;
    if (end < d) continue;
    if (init > e) break;
    const INT_PTR dayStart = Q.GetSize();
    const auto sessions = SessionsOf(day);
    for (size_t s = 0; s < sessions.size(); ++s) {
      const auto [open, close] = sessions[s];
      // The span in which a trade counts as belonging to the session. The first session reaches
      // back to the start of the day, and the last of several reaches on to its end, so trades
      // before the opening or after the close count too.
      int64_t tb = s == 0 ? init : open, te = (s + 1 == sessions.size() && sessions.size() > 1) ? end : close;
      tb = Minute(std::max(tb, d));
      // Takes in the whole last minute: a close at 15:00 gives 15:00:59.
      te = Minute(std::min(te, e)) + 59;
      // The session's own bounds, without the early and late trades; placeholders are laid out
      // between these.
      const int64_t sb = Minute(std::max(open, d)), se = Minute(std::min(close, e)) + 59;
      const INT_PTR sessionStart = Q.GetSize();
      // A session without a trade is filled minute by minute. The flag differs by whether a trade
      // follows later: an empty session before later trades is a gap, one after the last trade is
      // merely room for the axis.
      if (!anyBetween(tb, te)) {
        const long after = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(S, CGmtTime(tb));
        const uint32_t flag = after < 0 ? kElementMark : kElementEmptyMinute;
        if (S.GetSize() > 0)
          for (int64_t M = sb; M < se; M += kMinute) {
            while (g <= last && time(g) < M) add(S[g++], kElementTrade);
            bool any = false;
            while (g <= last && time(g) < M + kMinute) add(S[g++], kElementTrade), any = true;
            if (!any) add(Placeholder(M), flag);
          }
      } else {
        while (g <= last && time(g) < se) add(S[g++], kElementTrade);
        if (g > last && Q.GetSize() > 0)
          for (int64_t M = Minute(std::max(Q[Q.GetSize() - 1].m_TimeCurrent.GetTime(), sb)) + kMinute; M < se;
               M += kMinute)
            add(Placeholder(M), kElementEmptyMinute);
      }
      // axis marks on whose minute no element falls get an element of their own
      std::vector<int64_t> marks;
      // Half-hour marks for one day, hourly for two or three, none from four on. CalcXAxis uses
      // the same steps and drops a mark that has no node in its minute, so the two must be changed
      // together.
      const int64_t step = days == 1 ? 1800 : days <= 3 ? 3600 : 0;
      for (int64_t t = open + step; step > 0 && t < close; t += step) {
        if (t > se) break;
        if (t >= sb) marks.push_back(t);
      }
      // With several days a day's first opening is left out: CalcXAxis writes the date there and
      // not the time.
      if (!(s == 0 && days > 1)) marks.push_back(open);
      // The closing time is marked once, at the last session of the newest day.
      if (di == 0 && s + 1 == sessions.size()) marks.push_back(close);
      for (int64_t mk : marks) {
        // Finds the first element of this session that is not before the mark's minute. With
        // elements at 09:59:58 and 10:01:03, a mark at 10:00 goes between them; with one at
        // 10:00:20 nothing is added. Inserting at that place keeps the times ascending.
        INT_PTR at = sessionStart;
        while (at < Q.GetSize() && Q[at].m_TimeCurrent.GetTime() / kMinute < mk / kMinute) ++at;
        if (at < Q.GetSize() && Q[at].m_TimeCurrent.GetTime() / kMinute == mk / kMinute) continue;
        CKLine k = Placeholder(Minute(mk));
        Q.InsertAt(at, k);
        F.insert(F.begin() + at, kElementMark);
      }
    }
    while (g <= last && time(g) < std::min(end, e)) add(S[g++], kElementTrade);
    // Flags the element just before this day, which is the last one of the day before. The newest
    // day gets no such flag here.
    if (dayStart > 0) F[size_t(dayStart - 1)] |= kElementDayEnd;
  }
  // The times are taken before the tail is cut off below, so the table also knows the slots after
  // the last trade. ZoomIn, ZoomOut and the panning look up axis nodes that can lie there.
  m_aElementTimes.resize(size_t(Q.GetSize()));
  for (INT_PTR i = 0; i < Q.GetSize(); ++i) m_aElementTimes[size_t(i)] = uint32_t(Q[i].m_TimeCurrent.GetTime());
  // Trailing elements whose flag has the low bit are not part of the series. BuildAxisNodes makes
  // its own nodes for that stretch of the axis.
  while (!F.empty() && (F.back() & 1)) {
    F.pop_back();
    Q.RemoveAt(Q.GetSize() - 1);
  }
}

// Builds the display series from the trade bars, cuts the shown part out of it and calculates the
// indicators and the average line for that part. If no trade falls into the listed days, the main
// node's shown data is emptied.
void CIoViewTick::UpdateShownData() {
  T_MerchNodeUserData* main = GetMainNode();
  CGmtTime b, e;
  if (!main || !GetDaysRange(b, e)) return;
  const CArray<CKLine>& bars = m_aTradeBars;
  const long first = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(bars, b);
  if (first < 0 || bars[first].m_TimeCurrent.GetTime() > e.GetTime()) {
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
      if (T_MerchNodeUserData* p = m_MerchParamArray[i]; p && p->IsMainNode()) {
        p->ClearCompare();
        p->m_aKLinesShow.RemoveAll();
        if (p->m_pKLinesShow) p->m_pKLinesShow->RemoveAll();
        ClearIndexNodes(p);
      }
    m_aElementFlags.clear();
    main->m_aKLinesFull.RemoveAll();
    main->UpdateShowData(0, 0);
    return;
  }
  // the display series is the node's bar series: the indicators run over it
  BuildDisplaySeries(bars, main->m_aKLinesCompare, m_aElementFlags);
  main->m_CompareChanges.Changed(0);
  // The full and the compare list are the same series here, so a position in one is valid in the
  // other.
  main->m_aKLinesFull.Copy(main->m_aKLinesCompare);
  CGmtTime sb, se;
  GetShownInterval(sb, se);
  // Turns the shown interval into a start and a count in the series. A zoom window that holds no
  // element leaves both at 0 and nothing is shown.
  const long s0 = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(main->m_aKLinesCompare, sb);
  const long s1 = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(main->m_aKLinesCompare, se);
  int start = 0, count = 0;
  if (s0 >= 0 && s1 >= s0) start = int(s0), count = int(s1 - s0 + 1);
  // Cuts the flags to the shown part, so that flag i belongs to shown node i. The tail goes first,
  // as start + count is an index into the uncut list: with start 100 and count 50 the list is cut
  // to 150, then loses its first 100.
  if (size_t(start + count) < m_aElementFlags.size()) m_aElementFlags.resize(size_t(start + count));
  m_aElementFlags.erase(m_aElementFlags.begin(), m_aElementFlags.begin() + std::min<size_t>(size_t(start),
                                                                                             m_aElementFlags.size()));
  main->UpdateShowData(start, count);
  // The indicators follow UpdateShowData, with their range given as positions in the series.
  for (INT_PTR i = 0; i < main->aIndexs.GetSize(); ++i)
    if (T_IndexParam* p = main->aIndexs[i])
      CreateIndexCurves(this, this, p->pRegion, main, p, start, start + count);
  // Placeholder nodes are marked invalid once UpdateShowData has filled the shown nodes.
  if (main->m_pKLinesShow)
    for (size_t i = 0; i < m_aElementFlags.size() && int(i) < main->m_pKLinesShow->GetSize(); ++i)
      if (m_aElementFlags[i] & 1) main->m_pKLinesShow->GetNodes()[INT_PTR(i)].m_iFlag |= CHART_NODE_INVALID;
  // The average line copies the shown nodes and puts the average into all four prices, so both
  // lines have the same times. It comes after the marking above and so takes over the invalid
  // flags.
  if (m_pAvgNodes && main->m_pKLinesShow) {
    CArray<CNodeData>& avg = m_pAvgNodes->GetNodes();
    avg.Copy(main->m_pKLinesShow->GetNodes());
    for (CNodeData& d : avg) d.m_fOpen = d.m_fClose = d.m_fHigh = d.m_fLow = d.m_fAvg;
  }
}

// ---- zoom and panning ----

bool CIoViewTick::SetZoom(int64_t iBegin, int64_t iEnd) {
  m_TimeZoomBegin = CGmtTime(iBegin);
  m_TimeZoomEnd = CGmtTime(iEnd);
  if (m_pMerchXml) OnVDataMerchTimeSalesUpdate(m_pMerchXml, 0);
  SetDrawFlagAll(kDrawAll);
  if (m_hWnd) RedrawWindow();
  return true;
}

bool CIoViewTick::ZoomIn() {
  if (!GetMainNode() || !m_pRegionMain || !m_pRegionMain->GetDependentCurve()) return false;
  const CArray<CAxisNode>& axis = m_pRegionMain->GetAxisNodes();
  const int n = int(axis.GetSize());
  if (n <= kMinZoomNodes) return false;
  // A step keeps three quarters of the nodes, 150 of 200, but not fewer than kMinZoomNodes.
  const int k = std::max(kMinZoomNodes, n * 3 / 4);
  // the right edge stays on the last shown trade (the axis goes on after it)
  const int shown = m_pRegionMain->GetDependentCurve()->GetNodes() ? m_pRegionMain->GetDependentCurve()->GetNodes()->GetSize() : 0;
  int first = 0, last = std::clamp(shown - 1, 0, n - 1);
  if (m_pRegionMain->IsActiveCross()) {
    const int c = m_pRegionMain->GetCrossNodePos();
    if (c < 0 || c >= n) return false;
    int o = -1;
    // The cross must stand on an element of the series, not on an axis node that has none.
    if (!FindElementByTime(axis[c].m_iTimeId, o)) return false;
    // Keeps the cross at about the same place on the screen by cutting both sides in proportion.
    // With n = 200, the cross at 50 and k = 150, the share to its right is 0.75: 37 nodes go on
    // the right, last is 162 and first 13. The cross is then node 37 of 150, again about a
    // quarter.
    const double r = double(n - c) / n;
    const int g = int((n - k) * r);
    last = std::max(c, n - g - 1);
  }
  first = std::max(0, last - k + 1);
  return SetZoom(axis[first].m_iTimeId, axis[last].m_iTimeId);
}

// Shows a quarter more elements than now, taken from m_aElementTimes since the axis holds only
// those in the window. When the whole series fits, the zoom ends.
bool CIoViewTick::ZoomOut() {
  if (!IsZoomed() || !m_pRegionMain) return false;
  const CArray<CAxisNode>& axis = m_pRegionMain->GetAxisNodes();
  const int n = int(axis.GetSize());
  const int size = int(m_aElementTimes.size());
  if (n == 0 || size == 0) return false;
  const int k = std::min(size, n * 5 / 4);
  int last = 0;
  if (m_pRegionMain->IsActiveCross() && m_pRegionMain->GetCrossNodePos() >= 0 && m_pRegionMain->GetCrossNodePos() < n) {
    const int c = m_pRegionMain->GetCrossNodePos();
    int o = -1;
    if (!FindElementByTime(axis[c].m_iTimeId, o)) return false;
    // Places the window so that the cross keeps its share. With n = 160, the cross at 40, k = 200
    // and o = 100, last is 100 + 119 + 30 = 249 and first 50: the cross is at 50 of 200, still a
    // quarter.
    last = std::min(size - 1, o + (n - c - 1) + int(double(k - n) * (n - c) / n));
  } else {
    CNodeSequence* shown = m_pRegionMain->GetDependentCurve() ? m_pRegionMain->GetDependentCurve()->GetNodes() : nullptr;
    // Without a cross the right edge stays on the last shown trade, as in ZoomIn.
    const int i = shown && shown->GetSize() > 0 ? std::min(n - 1, shown->GetSize() - 1) : n - 1;
    int o = -1;
    if (!FindElementByTime(axis[i].m_iTimeId, o)) return false;
    last = o;
  }
  int first = last - k + 1;
  // A window that would begin before the series is moved right and keeps its k elements.
  if (first < 0) first = 0, last = k - 1;
  if (k < size) return SetZoom(m_aElementTimes[size_t(first)], m_aElementTimes[size_t(last)]);
  ClearZoom();
  // The call with both bounds 0 is there for the rebuild and the redraw that SetZoom does.
  return SetZoom(0, 0);
}

// Moves the zoom window towards earlier elements, five per step, and keeps its size. Returns false
// when not zoomed or already at the first element.
bool CIoViewTick::PanLeft(int iSteps) {
  if (!IsZoomed() || !m_pRegionMain) return false;
  const int s = std::max(1, iSteps);
  const int n = int(m_pRegionMain->GetAxisNodes().GetSize());
  int i = -1;
  if (!FindElementByTime(uint32_t(m_TimeZoomBegin.GetTime()), i) || n <= 0) return false;
  if (i <= 0) return false;
  // With the window starting at element 100, one step starts it at 95; near the beginning it stops
  // at 0.
  int first = std::max(0, i - 5 * s);
  while (first > 0 && int64_t(m_aElementTimes[size_t(first)]) >= m_TimeZoomBegin.GetTime()) --first;
  const int last = std::min(int(m_aElementTimes.size()) - 1, first + n - 1);
  SetZoom(m_aElementTimes[size_t(first)], m_aElementTimes[size_t(last)]);
  AdjustRegionLayout(true);
  return true;
}

// Moves the zoom window towards later elements and refuses once it reaches the end of the series.
bool CIoViewTick::PanRight(int iSteps) {
  if (!IsZoomed() || !m_pRegionMain) return false;
  const int s = std::max(1, iSteps);
  const int n = int(m_pRegionMain->GetAxisNodes().GetSize());
  const int size = int(m_aElementTimes.size());
  int i = -1;
  if (!FindElementByTime(uint32_t(m_TimeZoomBegin.GetTime()), i) || n <= 0 || i + n >= size) return false;
  // The last start at which a whole window of n elements still fits.
  const int cap = size - n;
  // Five elements on may still be the same second when many trades fall together. The window is
  // kept as a time and found again by its first element, so the loop goes on to a later second;
  // otherwise the next step would start from the same place.
  int first = std::min(cap, i + 5 * s);
  while (first < cap && int64_t(m_aElementTimes[size_t(first)]) <= m_TimeZoomBegin.GetTime()) ++first;
  SetZoom(m_aElementTimes[size_t(first)], m_aElementTimes[size_t(first + n - 1)]);
  AdjustRegionLayout(true);
  return true;
}

// Zooms to the range of nodes dragged with the mouse. The indexes count from the start of the full
// list and are turned into axis positions: with the shown part starting at 300, nodes 350 to 420
// become 50 to 120. A drag from right to left is swapped; a range that is too small or leaves the
// axis is ignored.
void CIoViewTick::OnRectZoomOut(int iNodeBegin, int iNodeEnd) {
  T_MerchNodeUserData* main = GetMainNode();
  if (!main || !m_pRegionMain) return;
  int b = iNodeBegin - int(main->m_iShowPosInFullList), e = iNodeEnd - int(main->m_iShowPosInFullList);
  if (b > e) std::swap(b, e);
  const CArray<CAxisNode>& axis = m_pRegionMain->GetAxisNodes();
  if (b < 0 || e >= axis.GetSize() || e - b < kMinZoomNodes) return;
  SetZoom(axis[b].m_iTimeId, axis[e].m_iTimeId);
}

// Answers whether there are earlier trades than the given node, for the main region and the X axis
// alone. The node's time is looked up among the trades and not among the display elements, so
// placeholders do not count.
bool CIoViewTick::OnCanPanLeft(CChartRegion* pRegion, CNodeSequence* pNodes, uint32_t iTimeId, int) {
  if (pRegion != m_pRegionMain && pRegion != m_pRegionXBottom) return false;
  const long i = CMerchTimeSales::QuickFindTickByTime(m_aTicks, CMsTime(CGmtTime(int64_t(iTimeId))), 1);
  return i > 1;
}

bool CIoViewTick::OnCanPanRight(CChartRegion* pRegion, CNodeSequence* pNodes, uint32_t iTimeId, int) {
  if (pRegion != m_pRegionMain && pRegion != m_pRegionXBottom) return false;
  const long i = CMerchTimeSales::QuickFindTickByTime(m_aTicks, CMsTime(CGmtTime(int64_t(iTimeId))), 1);
  // A negative index means that no trade was found, and the last trade has nothing after it.
  return i >= 0 && i < long(m_aTicks.GetSize()) - 1;
}

// ---- the X axis ----

void CIoViewTick::BuildAxisNodes(std::vector<CNodeData>& aNodes) {
  aNodes.clear();
  T_MerchNodeUserData* main = GetMainNode();
  CGmtTime sb, se;
  if (!main || !GetShownInterval(sb, se)) return;
  if (main->m_pKLinesShow)
    for (int i = 0; i < main->m_pKLinesShow->GetSize(); ++i) aNodes.push_back(main->m_pKLinesShow->GetNodes()[i]);
  // Goes on with the minute after the last element: after 10:12:40 the next node is 10:13. Without
  // elements the nodes start at the beginning of the interval.
  const int64_t start = aNodes.empty() ? Minute(sb.GetTime()) : Minute(int64_t(aNodes.back().m_iID)) + kMinute;
  for (INT_PTR di = m_aTradingDays.GetSize() - 1; di >= 0; --di) {
    const CMarketIOCTimeInfo& day = m_aTradingDays[di];
    const int64_t init = day.m_TimeInit.m_time.GetTime();
    if (init + 86399 < start || init > se.GetTime()) continue;
    const size_t before = aNodes.size();
    for (const auto& [open, close] : SessionsOf(day))
      for (int64_t t = Minute(std::max(open, start)); t <= std::min(close, se.GetTime()); t += kMinute) {
        CNodeData n;
        n.m_iID = uint32_t(t);
        n.m_iFlag = CHART_NODE_INVALID;
        aNodes.push_back(n);
      }
    // Flags the last node of the earlier day where the added minutes begin a new one.
    if (aNodes.size() > before && before > 0 && aNodes[before - 1].m_iID / 86400 != aNodes[before].m_iID / 86400)
      aNodes[before - 1].m_iFlag |= kElementDayEnd;
  }
}

// Calculates the pixels of the nodes and the divisions with their texts. Having no merch gives an
// empty axis and true; false means the axis could not be calculated.
bool CIoViewTick::CalcXAxis(CArray<CAxisNode>& aNodes, CArray<CAxisDivide>& aDivides) {
  aNodes.RemoveAll();
  aDivides.RemoveAll();
  if (m_MerchParamArray.GetSize() == 0) return true;
  T_MerchNodeUserData* main = GetMainNode();
  CGmtTime sb, se;
  if (!main || !main->m_pKLinesShow || !GetShownInterval(sb, se) || !m_pRegionMain) return false;
  std::vector<CNodeData> nodes;
  BuildAxisNodes(nodes);
  if (nodes.empty()) return false;
  CRect R = m_pRegionMain->GetRectCurves();
  R.left += 2;
  R.DeflateRect(0, 1, 1, 1);
  const int N = int(nodes.size());
  const double w = double(R.Width() - 2) / N;
  // the nodes' pixels are client columns (as the drawers read them), the divisions' region columns
  const int left = R.left;
  aNodes.SetSize(N);
  for (int i = 0; i < N; ++i) {
    CAxisNode& a = aNodes[i];
    a.m_iTimeId = nodes[size_t(i)].m_iID;
    a.m_iWidth = int(w);
    // Each node starts right after the one before, and its end is rounded from the total width. So
    // no gaps appear and rounding does not add up: with w = 2.5 the nodes are 3, 2 and 3 pixels
    // wide.
    a.m_iStartPixel = i == 0 ? left : aNodes[i - 1].m_iEndPixel + 1;
    a.m_iEndPixel = left + int((i + 1) * w + 0.5) - 1;
    // With more nodes than pixels an end can fall before its start; the node then shares the pixel
    // of its end.
    if (a.m_iEndPixel < a.m_iStartPixel) a.m_iStartPixel = a.m_iEndPixel;
    a.m_iCenterPixel = (a.m_iStartPixel + a.m_iEndPixel) / 2;
  }
  const COLORREF text = GetIoViewColor(ESCText);
  const int days = int(m_aTradingDays.GetSize());
  const bool zoomed = IsZoomed();
  auto at = [&](int i) { return m_pRegionMain->ClientXToRegion(aNodes[i].m_iCenterPixel); };
  // Finds the first node in the minute of t, as trades rarely fall on the full minute. A time
  // without a node gives -1 and its division is left out.
  auto nodeOf = [&](int64_t t) {
    for (int i = 0; i < N; ++i)
      if (int64_t(nodes[size_t(i)].m_iID) / kMinute == t / kMinute) return i;
    return -1;
  };
  for (INT_PTR di = m_aTradingDays.GetSize() - 1; di >= 0; --di) {
    const CMarketIOCTimeInfo& day = m_aTradingDays[di];
    const int64_t init = day.m_TimeInit.m_time.GetTime();
    int firstNode = -1;
    // A day without a node in the window gets no divisions.
    for (int i = 0; i < N && firstNode < 0; ++i)
      if (int64_t(nodes[size_t(i)].m_iID) / 86400 == init / 86400) firstNode = i;
    if (firstNode < 0) continue;
    if (days > 1) {
      // The oldest day gets no date label in the full view, as the corner at the left already
      // shows its date, written by OnRegionDraw.
      bool label = di != m_aTradingDays.GetSize() - 1 || zoomed;
      if (zoomed) {
        int o = -1;
        // In a zoomed window the day's label belongs at its true beginning. It appears only if the
        // element before is of another day; a day cut off by the window's left edge gets none.
        label = FindElementByTime(nodes[size_t(firstNode)].m_iID, o) && o > 0 &&
                m_aElementTimes[size_t(o - 1)] / 86400 != nodes[size_t(firstNode)].m_iID / 86400;
      }
      if (label) {
        const CGmtTime t(int64_t(nodes[size_t(firstNode)].m_iID));
        CString s;
        s.Format(u"%02d/%02d", t.GetMonth(), t.GetDay());
        const int x = at(firstNode);
        aDivides.Add(
            Divide(x, 1, 1, s, x <= m_pRegionMain->ClientXToRegion(left) ? DT_SINGLELINE | DT_VCENTER : 37, text));
      }
    }
    const auto sessions = SessionsOf(day);
    for (size_t s = 0; s < sessions.size(); ++s) {
      const auto [open, close] = sessions[s];
      const int64_t spanBegin = Minute(std::max(open, sb.GetTime())), spanEnd = Minute(std::min(close, se.GetTime())) + 59;
      // Marks the openings of the sessions. The first one of a day counts only in a full one-day
      // chart, and an opening left of the window is skipped. From four days on the line has no
      // text.
      if ((s > 0 || (days == 1 && !zoomed)) && open >= spanBegin)
        if (const int i = nodeOf(open); i >= 0) {
          const bool first = aDivides.GetSize() == 0;
          aDivides.Add(Divide(at(i), 3, first || days >= 4 ? 4 : 1, days < 4 ? AxisHourMinuteText(open) : CString(),
                              first ? DT_SINGLELINE | DT_VCENTER : 37, text));
        }
      if (di == 0 && s + 1 == sessions.size() && !zoomed)
        if (const int i = nodeOf(close); i >= 0)
          aDivides.Add(Divide(at(i), 1, 4, AxisHourMinuteText(close), DT_SINGLELINE | DT_VCENTER | DT_RIGHT, text));
      // The steps match those in BuildDisplaySeries, which gives each of these minutes an element.
      // The time is written for a single day only; two or three days get lines without text.
      const int64_t step = days == 1 ? 1800 : days <= 3 ? 3600 : 0;
      for (int64_t t = open + step; step > 0 && t < close && t <= spanEnd; t += step)
        if (t >= spanBegin)
          if (const int i = nodeOf(t); i >= 0)
            aDivides.Add(Divide(at(i), 7, 4, days == 1 ? AxisHourMinuteText(t) : CString(), 37, text));
    }
  }
  return true;
}

// The main region calculates the axis and the others copy its result, so nodes and divisions stand
// exactly below each other. The main region has to be calculated first.
void CIoViewTick::OnCalcXAxis(CChartRegion* pRegion, CArray<CAxisNode>& aNodes, CArray<CAxisDivide>& aDivides) {
  aNodes.RemoveAll();
  aDivides.RemoveAll();
  if (pRegion == m_pRegionMain) {
    CalcXAxis(aNodes, aDivides);
  } else if (m_pRegionMain) {
    aNodes.Copy(m_pRegionMain->GetAxisNodes());
    aDivides.Copy(m_pRegionMain->GetAxisXDivides());
  }
}

CString CIoViewTick::OnGetTimeText(uint32_t iTimeId) {
  return FormatKLineTimeText(CGmtTime(int64_t(iTimeId)), 0, FALSE, FALSE);
}

bool CIoViewTick::GetXAxisCursorText(CString& StrText, const CString& StrCursor) {
  StrText.Empty();
  if (m_MerchParamArray.GetSize() == 0) return true;
  if (!m_pRegionMain) return false;
  return CIoViewChart::GetXAxisCursorText(StrText, StrCursor);
}

// ---- prices ----

int CIoViewTick::GetRowSpacing() {
  CClientDC dc(m_hWnd ? this : nullptr);
  CFont* f = GetIoViewFontObject(ESFNormal);
  CFont* old = f ? dc.SelectObject(f) : nullptr;
  const int h = int(dc.GetTextExtent(CLanguage::GetInistance().TranslateText(u"IoViewTick_3805_0", u"测试值")).cy);
  // The former font goes back before the DC is released, as a font must not stay selected in it.
  if (old) dc.SelectObject(old);
  return std::max(1, h + 12);
}

// The price against which changes are counted. The node's trading-day data comes first; if that
// gives 0, the current quote supplies the previous settlement for report type 0 and the previous
// close for the others.
float CIoViewTick::GetReferPrice() {
  T_MerchNodeUserData* main = GetMainNode();
  if (!main) return 0.f;
  const float p = main->m_TrendTradingDayInfo.GetPrevReferPrice();
  CMerch* m = main->m_pMerchNode;
  if (p != 0.f || !m || !m->m_pRealtimePrice) return p;
  return GetMerchReportType(m) == 0 ? m->m_pRealtimePrice->GetPreSettle() : m->m_pRealtimePrice->m_fPricePrevClose;
}

// Finds the reference price that a curve is measured against. A curve with flag 0x200 takes that
// of the dependent curve; an overlaid merch has its own. The result is false for a base of 0,
// against which no relative change can be given.
bool CIoViewTick::GetCurvePriceBase(CChartCurve* pCurve, float& fBase) {
  fBase = CChartCurve::GetInvalidPriceBaseYValue();
  if (!pCurve || m_iAxisYType != 1) return false;
  if (pCurve->GetFlag() & 0x200) pCurve = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
  CNodeSequence* nodes = pCurve ? pCurve->GetNodes() : nullptr;
  T_MerchNodeUserData* node = nodes ? nodes->GetUserData() : nullptr;
  if (!node) return false;
  fBase = node->IsMainNode() ? GetReferPrice() : node->m_TrendTradingDayInfo.GetPrevReferPrice();
  return fBase != 0.f;
}

// Calculates one range for all curves of the main region, in values relative to the reference
// price and the same distance up and down. Unless bMainOnly is set, the sub regions get their
// ranges afterwards.
bool CIoViewTick::CalcYRange(bool bMainOnly) {
  if (m_MerchParamArray.GetSize() == 0 || !m_pRegionMain) return false;
  m_iAxisYType = 1;
  float H = 0.f;
  if (m_pMerchXml) {
    int rows = m_pRegionMain->GetRectCurves().Height() / GetRowSpacing();
    // An even number of rows puts a grid line in the middle; CalcMainYAxis makes the same
    // adjustment.
    if (rows % 2) ++rows;
    const float n = float(rows / 2);
    const int dec = m_pMerchXml->m_iSaveDec;
    const float r = GetReferPrice();
    // The smallest half range, so that a quiet day does not fill the height with tiny moves: one
    // price unit per row. Nine rows become ten, n is 5, and with two decimals H is 0.05, or 9.95
    // to 10.05 around 10. From 1000 on, or without decimals, the unit is 1.
    H = (dec <= 0 || r >= 1000.f) ? n : n / float(std::pow(10.0, dec));
  }
  bool any = false;
  float lo = 0.f, hi = 0.f, base = 0.f;
  CChartCurve* dep = m_pRegionMain->GetDependentCurve();
  // The axis type is set before the base is asked for; the comma makes both part of the condition.
  if (dep && (dep->SetAxisYType(1), GetCurvePriceBase(dep, base))) {
    for (int i = 0; i < m_pRegionMain->GetCurveNum(); ++i) {
      CChartCurve* c = m_pRegionMain->GetCurve(i);
      c->SetAxisYType(1);
      float cb = base;
      // A curve with its own base is measured against its own reference price, so merches at
      // different price levels compare by their change. If it has none, it is passed over.
      if ((c->GetFlag() & CHART_CURVE_OWNBASE) && !GetCurvePriceBase(c, cb)) continue;
      c->SetPriceBaseY(cb, true);
      // Such a curve has received its base for the drawing but does not widen the range.
      if (c->GetFlag() & CHART_CURVE_NORANGE) continue;
      float a = 0.f, b = 0.f;
      if (!c->CalcY(a, b)) continue;
      lo = any ? std::min(lo, a) : a;
      hi = any ? std::max(hi, b) : b;
      any = true;
    }
    float v1 = 0.f, v2 = 0.f;
    if (H > 0.f && CPriceToAxisYObject::PriceYToAxisYByBase(1, base, base - H, v1) &&
        CPriceToAxisYObject::PriceYToAxisYByBase(1, base, base + H, v2)) {
      lo = any ? std::min(lo, v1) : v1;
      hi = any ? std::max(hi, v2) : v2;
      any = true;
    }
    // Takes the larger distance for both sides, so the reference price lies in the middle: -0.01
    // to 0.03 becomes -0.03 to 0.03.
    const float span = std::max(std::fabs(lo), std::fabs(hi));
    lo = -span, hi = span;
  }
  // All curves share the range, also those that did not count towards it. The last argument tells
  // whether there is a valid range at all.
  for (int i = 0; i < m_pRegionMain->GetCurveNum(); ++i) m_pRegionMain->GetCurve(i)->SetYMinMax(lo, hi, any);
  if (bMainOnly) return any;
  SetSubRegionsYRange();
  return any;
}

// ---- the Y axes ----

void CIoViewTick::CalcMainYAxis(CArray<CAxisDivide>& aDivides) {
  CChartCurve* dep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
  T_MerchNodeUserData* main = GetMainNode();
  float lo = 0.f, hi = 0.f, base = 0.f;
  if (!dep || !main || !dep->GetYMinMax(lo, hi)) return;
  dep->GetAxisBaseY(base);
  int rows = m_pRegionMain->GetRectCurves().Height() / GetRowSpacing();
  if (rows % 2) ++rows;
  if (rows <= 0) return;
  const int middle = rows / 2;
  const int dec = main->m_pMerchNode ? main->m_pMerchNode->m_iSaveDec : 2;
  const float step = (hi - lo) / rows;
  const int width = std::max(1, GetValueTextMaxLength(0) - 1);
  for (int k = 0; k <= rows; ++k) {
    // The middle and the top are taken exactly and not summed up from steps, so float rounding
    // cannot shift the reference line or push the top mark out of range.
    const float v = k == middle ? (lo + hi) / 2 : k == rows ? hi : lo + k * step;
    int y = 0;
    if (!dep->AxisYToRegionY(v, y)) continue;
    float price = 0.f;
    dep->AxisYToPriceY(v, price);
    CString left, right;
    Float2StringLimitMaxLength(left, price, dec, width, 1);
    // The axis value is a fraction, so 0.02 above the base is written as 2.00%.
    Float2StringLimitMaxLength(right, (v - base) * 100.f, 2, width, 1);
    const COLORREF c = GetIoViewColor(k < middle ? ESCFall : k == middle ? ESCKeep : ESCRise);
    CAxisDivide d = Divide(y, 1, k == middle ? 2 : 1, left, DT_SINGLELINE | DT_VCENTER | DT_RIGHT, c);
    d.m_DivideText2.m_StrText = right + u"%";
    d.m_DivideText2.m_uiTextAlign = DT_SINGLELINE | DT_VCENTER;
    d.m_bShowText = 1;
    aDivides.Add(d);
  }
}

// Writes the marks of a sub region, at round values if CalcRoundMarks finds any, else evenly
// spaced with the last one exactly at the top. The number of rows is held at 2 or 3: a height of
// 100 with a spacing of 28 gives 4, cut to 3.
void CIoViewTick::CalcSubYAxis(CChartRegion* pRegion, CArray<CAxisDivide>& aDivides) {
  CChartCurve* dep = pRegion ? pRegion->GetDependentCurve() : nullptr;
  float lo = 0.f, hi = 0.f;
  if (!dep || !dep->GetYMinMax(lo, hi)) return;
  const int rows = std::clamp(int(pRegion->GetRectCurves().Height() / GetRowSpacing()) + 1, 2, 3);
  const int dec0 = m_pMerchXml ? m_pMerchXml->m_iSaveDec : 2;
  const float step = (hi - lo) / rows;
  CArray<float> round;
  const bool rounded = CalcRoundMarks(lo, hi, rows + 1, round);
  // one form for every mark, from the largest: whole numbers from 1000
  const bool whole = std::max(std::fabs(lo), std::fabs(hi)) >= 1000.f;
  for (int i = 0; i < (rounded ? int(round.GetSize()) : rows + 1); ++i) {
    const float v = rounded ? round[i] : i == rows ? hi : lo + i * step;
    int y = 0;
    // A mark that cannot be placed in the region is skipped.
    if (!dep->PriceYToRegionY(v, y)) continue;
    CString s;
    Float2StringLimitMaxLength(s, v, whole ? 0 : dec0, 6, 1);
    CAxisDivide d = Divide(y, 1, 4, s, DT_SINGLELINE | DT_VCENTER | DT_RIGHT, GetIoViewColor(ESCText));
    d.m_DivideText2.m_uiTextAlign = DT_SINGLELINE | DT_VCENTER;
    aDivides.Add(d);
  }
}

// Regions other than the main and sub regions are left with an empty list.
void CIoViewTick::OnCalcYAxis(CChartRegion* pRegion, CDC*, CArray<CAxisDivide>& aDivides) {
  aDivides.RemoveAll();
  if (pRegion == m_pRegionMain)
    CalcMainYAxis(aDivides);
  else if (FindSubRegion(pRegion) >= 0)
    CalcSubYAxis(pRegion, aDivides);
}

// ---- the draw notification: the corner's date and the indicators' lines ----

void CIoViewTick::OnRegionDraw(CDC* pDC, CRegion* pRegion, int iKind) {
  if (!pDC || !pRegion || iKind == CHART_DRAW_NOTIFY_OVERLAY) return;
  auto* chart = dynamic_cast<CChartRegion*>(pRegion);
  if (chart) chart->SetCrossColor(GetIoViewColor(ESCKMouseCursor));
  if (iKind == CHART_DRAW_NOTIFY_AFTER) {
    if (pRegion == m_pRegionLeftBottom || pRegion == m_pRegionRightBottom) DrawAxisFrames(pDC);
    return;
  }
  CFont* font = GetIoViewFontObject(ESFNormal);
  CFont* old = font ? pDC->SelectObject(font) : nullptr;
  CGmtTime sb, se;
  // The left corner shows the date on which the shown interval begins, so it follows the zoom
  // window.
  if (pRegion == m_pRegionLeftBottom && GetMainNode() && m_aTradingDays.GetSize() > 0 && GetShownInterval(sb, se)) {
    CString s;
    const int y = sb.GetYear() - 2000;
    s.Format(u"%02d/%02d/%02d", y < 0 ? 2100 - sb.GetYear() : y, sb.GetMonth(), sb.GetDay());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetIoViewColor(ESCText));
    CRect rc = chart->GetRectCurves();
    pDC->DrawText(s, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  if (chart && (pRegion == m_pRegionMain || FindSubRegion(pRegion) >= 0))
    DrawRegionReferLines(dynamic_cast<CMemDCEx*>(pDC), chart);
  // The DC belongs to the caller and gets its former font back.
  if (old) pDC->SelectObject(old);
}
