// The indicator detail view's data: requests, the per-period bars and their
// signals, the bar timers, the period and recompute commands and the
// workspace element.
#include "IoViewDetail.h"

#include <tinyxml.h>

#include <algorithm>

#include "AbsCenterManager.h"
#include "ChartIndexDialogs.h"
#include "IoViewKLine.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "MPIChildFrame.h"
#include "Market.h"
#include "MarketIOCTimeInfo.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchManager.h"
#include "MmiReqQuote.h"
#include "ReportScheme.h"
#include "StringHelper.h"
#include "TimeIntervalInfo.h"

// Keeps up to kSlotCount period slots for one merch and turns its K-line series into signal nodes,
// statistics and grid rows. RequestViewData asks for the base series, and OnVDataMerchKLineUpdate
// then weights, combines and compares them per slot to decide how much to recompute. Every slot
// owns its bars, nodes and averages, and the grid shows the slot CurrentSlot() names. A one-second
// timer per slot waits for the running bar to end and then settles its signal. Bars must be in a
// slot before its averages, and averages before its nodes, because each step is computed from the
// one before.
IMPLEMENT_DYNCREATE(CIoViewDetail, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewDetail, CIoViewBase)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_TIMER()
ON_MESSAGE(CIoViewDetail::kMsgTitleButton, OnTitleButton)
ON_COMMAND_RANGE(32790, 32805, OnPeriodCommandRange)
ON_COMMAND_RANGE(33573, 33574, OnTrendCommandRange)
END_MESSAGE_MAP()

namespace {

// Runs during static initialisation, so type 33357 is tied to this class before any view is
// created by number. The constructor mentions the variable just to count as a use of it.
const bool s_bDetailRegistered = SetIoViewTypeClass(33357, RUNTIME_CLASS(CIoViewDetail));

std::string U8(const CString& s) { return qtstr::ToUtf8(s); }

// Bars wanted per slot after combining. RequestViewData multiplies it by the number of base bars
// that make one slot bar.
constexpr int kRequestBars = 300;

}  // namespace

// The period codes set here are the menu ids less 32790, the same numbers BuildSlotBars switches
// on and the workspace element stores.
CIoViewDetail::CIoViewDetail() {
  (void)s_bDetailRegistered;
  m_aSlots[0].m_ePeriod = 2;  // 5 minutes
  m_aSlots[1].m_ePeriod = 5;  // 60 minutes
  m_aSlots[2].m_ePeriod = 1;  // day
}

// The slots own their averages through a raw pointer, so they are released here.
CIoViewDetail::~CIoViewDetail() {
  for (T_DetailPeriodSlot& s : m_aSlots) {
    delete s.m_pEMA;
    s.m_pEMA = nullptr;
  }
}

// Without a center manager the time is zero, so callers that need a real clock check the manager
// first.
CGmtTime CIoViewDetail::ServerNow() {
  return m_pCenterManager ? m_pCenterManager->GetServerTime() : CGmtTime(int64_t(0));
}

// Translates a slot's period into the base series to request and the multiple of base bars per
// slot bar. The outputs are preset to 1, and they are meant for use just when the result is true;
// callers skip the slot otherwise.
bool CIoViewDetail::MapSlot(int iSlot, int& eBase, int& eType, long& lMultiple) const {
  if (iSlot < 0 || iSlot >= kSlotCount) return false;
  const T_DetailPeriodSlot& s = m_aSlots[iSlot];
  eBase = 1;
  eType = 1;
  lMultiple = 1;
  return GetTimeIntervalInfo(s.m_iUserMinutes, s.m_iUserDays, s.m_ePeriod, &eBase, &eType, &lMultiple) == 1;
}

// ---- merch, requests ----

void CIoViewDetail::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // A null merch or the one already shown changes nothing, so a workspace whose merch was not
  // found keeps the current one.
  if (!pMerch || pMerch == m_pMerchXml) return;
  // The old subscription goes before the new one is added, so the view attends a single merch.
  ClearAttendMerchs();
  CSmartAttendMerch a;
  a.m_pMerch = pMerch;
  a.m_uiDataKinds = 2;
  AddAttendMerch(a);
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
  for (T_DetailPeriodSlot& s : m_aSlots) {
    s.m_bTimerArmed = 0;
    s.m_lTradeCount = 0;
    s.m_fAccuracy = s.m_fReturn = 0.f;
    // The bars stay, but the empty node list makes the next K-line update treat the slot as kind 3
    // and rebuild everything, so nothing is carried over from the previous merch.
    s.m_aNodes.RemoveAll();
    s.m_aDoneMerchs.RemoveAll();
  }
  UpdateFrameTitle();
  DrawHeaderNow();
}

// Sends one request per slot, counting back from server time. A slot whose period cannot be mapped
// is skipped without stopping the others.
void CIoViewDetail::RequestViewData() {
  CMerch* merch = m_pMerchXml;
  if (!merch || !m_pCenterManager) return;
  for (int i = 0; i < kSlotCount; ++i) {
    int base = 1, type = 1;
    long m = 1;
    if (!MapSlot(i, base, type, m)) continue;
    CMmiReqMerchKLine req;
    req.m_iMarketId = merch->m_iMarketId;
    req.m_StrMerchCode = merch->m_StrMerchCode;
    req.m_eKLineType = static_cast<E_KLineTypeBase>(type);
    req.m_eReqTimeType = ERTYCountBefore;
    req.m_TimeSpecify = ServerNow();
    // A multiple of 3 asks for 300 * 3 = 900 base bars, which combine into about 300 slot bars.
    req.m_iCount = static_cast<int32_t>(kRequestBars * m);
    DoRequestViewData(&req, false, true);
    m_aSentLog.push_back({i, type, req.m_iCount});
  }
  // Modes 0 and 1 weight the prices in OnVDataMerchKLineUpdate and need the weight data; mode 2
  // shows them as they are.
  if (GetWeightMode() != 2) RequestWeightFiles();
}

// Futures are left out. The last argument is true while the merch has no recorded weight request,
// that is, while its time is still zero.
void CIoViewDetail::RequestWeightFiles() {
  CMerch* merch = m_pMerchXml;
  if (!merch || CReportScheme::IsFuture(merch)) return;
  CIoViewKLine::RequestMerchWeight(*this, merch, m_mapWeightRead, merch->m_TimeLastReqWeight.GetTime() == 0);
}

// Recomputes at once with the weight data in hand; when a weight file arrives later,
// OnVDataPublicFileUpdate runs the same update again.
void CIoViewDetail::OnWeightModeChanged() {
  RequestWeightFiles();
  OnVDataMerchKLineUpdate(m_pMerchXml, 0);
}

void CIoViewDetail::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) {
  if (pMerch && pMerch == m_pMerchXml && iFileType == 0) OnVDataMerchKLineUpdate(pMerch, 0);
}

// ---- the K-line update ----

int CIoViewDetail::CompareKLineSeries(const CArray<CKLine>& aOld, const CArray<CKLine>& aNew) {
  return CIoViewKLine::CompareKLineSeries(aOld, aNew);
}

// Fills the slot's bars from the weighted base series. Periods that have a series of their own are
// copied, the rest are combined: code 3 joins minutes into 15, code 10 joins 3 months and code 11
// joins 12. An unlisted code returns false and leaves the slot's bars as they were.
bool CIoViewDetail::BuildSlotBars(T_DetailPeriodSlot& Slot, const CArray<CKLine>& a) {
  CMerch* merch = m_pMerchXml;
  CArray<CKLine> out;
  switch (Slot.m_ePeriod) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 9: out.Copy(a); break;
    case 3: CMerchKLineNode::CombinMinuteN(merch, 15, a, out); break;
    case 4: CMerchKLineNode::CombinMinuteN(merch, 30, a, out); break;
    case 6: CMerchKLineNode::CombinMinuteN(merch, Slot.m_iUserMinutes, a, out); break;
    case 7: CMerchKLineNode::CombinDayN(a, Slot.m_iUserDays, out); break;
    case 8: CMerchKLineNode::CombinWeek(a, out); break;
    case 10: CMerchKLineNode::CombinMonthN(a, 3, out); break;
    case 11: CMerchKLineNode::CombinMonthN(a, 12, out); break;
    default: return false;
  }
  Slot.m_aKLines.Copy(out);
  return true;
}

// Tells whether the newest bar's closing time has passed. No bars, or a closing time that cannot
// be worked out, counts as not complete.
bool CIoViewDetail::SlotBarCompletes(T_DetailPeriodSlot& Slot) {
  if (Slot.m_aKLines.GetSize() == 0) return false;
  bool today = false, passed = false;
  CGmtTime check;
  const CGmtTime last = Slot.m_aKLines[Slot.m_aKLines.GetSize() - 1].m_TimeCurrent;
  if (!CalcKLineCloseCheckTime(m_pMerchXml, m_pCenterManager, last, Slot.m_ePeriod, Slot.m_iUserMinutes, today, check,
                               passed, false))
    return false;
  return passed;
}

// Results land in locals first, so a failed calculation leaves the previous figures on screen
// instead of half-written ones. The average is computed but not kept.
void CIoViewDetail::RefreshStatistics(T_DetailPeriodSlot& Slot) {
  if (Slot.m_aKLines.GetSize() == 0) return;
  int bars = 0, trades = 0, won = 0, lost = 0;
  float accuracy = 0.f, ret = 0.f, average = 0.f;
  const float close = Slot.m_aKLines[Slot.m_aKLines.GetSize() - 1].m_fPriceClose;
  if (!StatisticaSaneValues2(200, close, bars, Slot.m_aNodes, trades, won, lost, accuracy, ret, average)) return;
  Slot.m_lBarCount = bars;
  Slot.m_lTradeCount = trades;
  Slot.m_fAccuracy = accuracy;
  Slot.m_fReturn = ret;
}

// Drops what was derived from the bars; the bars themselves remain for the next comparison.
void CIoViewDetail::ClearSlot(T_DetailPeriodSlot& Slot) {
  Slot.m_aNodes.RemoveAll();
  Slot.m_aDoneMerchs.RemoveAll();
  Slot.ResetStatistics();
  delete Slot.m_pEMA;
  Slot.m_pEMA = nullptr;
  Slot.m_bTimerArmed = 1;
}

// Recomputes every slot from the merch's stored series. The comparison of old and new bars yields
// a kind: 1 when the newest bar changed, 2 when one was added, 3 for a full rebuild. Calls for
// another merch are ignored.
void CIoViewDetail::OnVDataMerchKLineUpdate(CMerch* pMerch, int) {
  CMerch* merch = m_pMerchXml;
  if (!pMerch || pMerch != merch) return;
  for (int i = 0; i < kSlotCount; ++i) {
    T_DetailPeriodSlot& slot = m_aSlots[i];
    int base = 1, type = 1;
    long m = 1;
    if (!MapSlot(i, base, type, m)) continue;
    long index = -1;
    CMerchKLineNode* node = nullptr;
    if (!merch->FindMerchKLineNode(static_cast<E_KLineTypeBase>(type), index, node) || !node ||
        node->m_KLines.GetSize() == 0)
      return;  // the later slots wait for the next call
    // The old bars must be copied before BuildSlotBars overwrites them, because both the timer
    // decision and the kind depend on the difference.
    CArray<CKLine> old;
    old.Copy(slot.m_aKLines);
    CArray<CKLine> adjusted;
    // Weighting works on a copy, so the series held by the merch's node keeps its raw prices and a
    // later change of mode can start from them.
    adjusted.Copy(node->m_KLines);
    const int mode = GetWeightMode();
    // The flag passed on is the reverse of the mode: mode 0 passes 1 and mode 1 passes 0. If
    // weighting fails, the unweighted copy is used.
    if (mode == 0 || mode == 1) {
      CArray<CKLine> out;
      if (CMerchKLineNode::WeightKLine(adjusted, merch->m_aWeightDatas, mode == 0 ? 1 : 0, out, 0)) adjusted.Copy(out);
    }
    if (!m_pCenterManager || !merch->m_pMarket) return;
    CMarketIOCTimeInfo day;
    // The day itself is not used further; the call serves as a check that a trading day can be
    // found, and the update ends here if not.
    if (!merch->m_pMarket->GetRecentTradingDay(ServerNow(), day, *merch)) return;
    BuildSlotBars(slot, adjusted);
    const INT_PTR n = slot.m_aKLines.GetSize();
    // The timer is armed for the first bars, when the newest bar has a new time, and when the
    // server's day differs from that bar's. Arming twice is harmless because ArmBarTimer kills the
    // slot's timer before setting it.
    if (old.GetSize() == 0 && n > 0) {
      ArmBarTimer(i);
    } else if (old.GetSize() > 0 && n > 0) {
      const CGmtTime last = slot.m_aKLines[n - 1].m_TimeCurrent;
      if (old[old.GetSize() - 1].m_TimeCurrent.GetTime() != last.GetTime()) ArmBarTimer(i);
      if (ServerNow().GetDay() != last.GetDay()) ArmBarTimer(i);
    }
    int kind = CompareKLineSeries(old, slot.m_aKLines);
    // With no nodes there is nothing to extend, so even a one-bar change becomes a full rebuild.
    // This also covers a new merch and a new period.
    if (slot.m_aNodes.GetSize() == 0) kind = 3;
    if (kind == 2) ArmBarTimer(i);
    const bool future = CReportScheme::IsFuture(merch);
    // the averages again for the bars that moved only: the newest (kind 1,
    // unless a full window slid by a bar) or the one added (kind 2)
    const bool slid = kind == 1 && n == CIoViewKLine::kFullWindowBars;
    if (kind == 1 && !slid)
      slot.m_pEMA = UpdateIndexEMAForSane(slot.m_aKLines, slot.m_pEMA, n - 1);
    else if (kind == 2)
      slot.m_pEMA = UpdateIndexEMAForSane(slot.m_aKLines, slot.m_pEMA, n - 1);
    else {
      // Besides kind 3 this branch takes a full window that slid by one bar: every index then
      // moved, so averages kept by index would no longer match the bars.
      delete slot.m_pEMA;
      slot.m_pEMA = CalcIndexEMAForSane(slot.m_aKLines);
    }
    const bool current = i == CurrentSlot();
    if (n > 0 && slot.m_pEMA) {
      // A change within the running bar updates the last node and the figures but not the grid;
      // the row is written by the bar timer or by the next added bar.
      if (kind == 1) {
        if (slot.m_aNodes.GetSize() > 0 && UpDateLatestIndexForSane(slot.m_pEMA, slot.m_aNodes)) {
          RefreshStatistics(slot);
          if (m_hWnd) Invalidate(FALSE);
        }
      } else if (kind == 2) {
        // An added bar takes two passes over the same node list. The first gets the bars without
        // the newest one, to finish the bar that just ended; the second gets them all, to start
        // the new bar. Swapping them would put the nodes out of step with the bars.
        CArray<CKLine> before;
        before.Copy(slot.m_aKLines);
        before.RemoveAt(before.GetSize() - 1);
        bool signal = false;
        CalcLatestSaneIndex(0, future, slot.m_pEMA, before, slot.m_aNodes, ServerNow(), signal);
        if (current) FillGrid(1);
        if (CalcLatestSaneIndex(1, future, slot.m_pEMA, slot.m_aKLines, slot.m_aNodes, ServerNow(), signal)) {
          // A new bar has begun, so the merch may be settled once more by OnBarTimer.
          slot.m_aDoneMerchs.RemoveAll();
          RefreshStatistics(slot);
        }
        if (current) FillGrid(2);
      } else if (kind == 3) {
        // The history calculation is told whether the newest bar is already closed, since a
        // running bar can still change its signal.
        const bool complete = SlotBarCompletes(slot);
        if (CalcHistorySaneIndex(future, complete, slot.m_pEMA, slot.m_aKLines, slot.m_aNodes)) RefreshStatistics(slot);
        if (current) FillGrid(3);
      }
    } else {
      // No bars or no averages means that no signal can be shown, so results from earlier data are
      // removed as well.
      ClearSlot(slot);
      if (current && m_Grid.GetSafeHwnd()) m_Grid.DeleteNonFixedRows();
      if (m_hWnd) Invalidate(FALSE);
    }
  }
  if (m_hWnd) Invalidate(FALSE);
}

// ---- bar timers ----

bool CIoViewDetail::IsTradingDayOver() {
  // When the merch, its market or the trading day is unknown the day counts as not over, which
  // keeps bar timers possible.
  CMerch* merch = m_pMerchXml;
  if (!merch || !merch->m_pMarket || !m_pCenterManager) return false;
  const CGmtTime now = ServerNow();
  CMarketIOCTimeInfo day;
  if (!merch->m_pMarket->GetRecentTradingDay(now, day, *merch)) return false;
  const CGmtTime close = day.m_TimeClose.m_time;
  // One minute of grace follows the close: with a close at 15:00:00 the day is over from 15:01:00.
  // A different day of the month also counts as over.
  return now.GetDay() != close.GetDay() || now.GetTime() >= close.GetTime() + 60;
}

// Works out when the slot's newest bar ends and starts a one-second timer for it if that falls
// today. The timer id is kTimerFirstBar plus the slot index, which OnBarTimer reverses.
void CIoViewDetail::ArmBarTimer(int iSlot) {
  if (iSlot < 0 || iSlot >= kSlotCount || !m_pMerchXml) return;
  T_DetailPeriodSlot& slot = m_aSlots[iSlot];
  if (slot.m_aKLines.GetSize() == 0) return;
  // The previous timer is stopped first, so a slot never has a tick left over from the bar before.
  if (m_hWnd) KillTimer(kTimerFirstBar + iSlot);
  const CGmtTime last = slot.m_aKLines[slot.m_aKLines.GetSize() - 1].m_TimeCurrent;
  if (last.GetTime() == 0) return;
  if (IsTradingDayOver()) {
    slot.m_bTimerArmed = 0;
    return;
  }
  bool today = false, passed = false;
  CGmtTime check;
  if (!CalcKLineCloseCheckTime(m_pMerchXml, m_pCenterManager, last, slot.m_ePeriod, slot.m_iUserMinutes, today, check,
                               passed, false))
    return;
  slot.m_TimeBarEnd = check;
  if (today) {
    slot.m_bTimerArmed = 1;
    if (m_hWnd) SetTimer(kTimerFirstBar + iSlot, 1000, nullptr);
  } else {
    slot.m_bTimerArmed = 0;
  }
}

// One tick of a slot's timer. For a bar ending at 10:05:00, earlier ticks do nothing, those up to
// 10:05:10 look for a signal, and the first one after that stops the timer and arms it for the
// newest bar.
void CIoViewDetail::OnBarTimer(UINT_PTR nId) {
  if (nId < kTimerFirstBar || nId >= kTimerFirstBar + kSlotCount || !m_pMerchXml) return;
  const int i = static_cast<int>(nId - kTimerFirstBar);
  T_DetailPeriodSlot& slot = m_aSlots[i];
  const bool future = CReportScheme::IsFuture(m_pMerchXml);
  const bool current = i == CurrentSlot();
  auto stop = [&] {
    slot.m_bTimerArmed = 0;
    if (m_hWnd) KillTimer(nId);
  };
  const CGmtTime now = ServerNow();
  // A timer armed before the close can still tick after it. It then keeps evaluating the last bar
  // and stops once a signal is reported.
  if (IsTradingDayOver()) {
    bool signal = false;
    CalcLatestSaneIndex(0, future, slot.m_pEMA, slot.m_aKLines, slot.m_aNodes, now, signal);
    if (current) FillGrid(1);
    if (signal) stop();
    return;
  }
  const int64_t end = slot.m_TimeBarEnd.GetTime();
  if (now.GetTime() < end) return;
  if (now.GetTime() <= end + 10) {
    // Each merch is settled once per bar; the list is emptied when a new bar or another period
    // comes in.
    for (INT_PTR k = 0; k < slot.m_aDoneMerchs.GetSize(); ++k)
      if (slot.m_aDoneMerchs[k] == m_pMerchXml) return;
    bool signal = false;
    CalcLatestSaneIndex(0, future, slot.m_pEMA, slot.m_aKLines, slot.m_aNodes, now, signal);
    if (!signal) return;
    stop();
    if (current) {
      const INT_PTR n = slot.m_aNodes.GetSize();
      // If the grid's last written row belongs to another bar, this signal needs a row of its own;
      // otherwise the top row is rewritten.
      const bool newRow = n > 0 && slot.m_aNodes[n - 1].m_TimeKLine.GetTime() != m_TimeLastRow.GetTime();
      FillGrid(newRow ? 2 : 1);
    }
    RefreshStatistics(slot);
    slot.m_aDoneMerchs.Add(m_pMerchXml);
    if (m_hWnd) Invalidate(FALSE);
    return;
  }
  stop();
  ArmBarTimer(i);
}

void CIoViewDetail::OnTimer(UINT_PTR nIDEvent) {
  // Ids outside the slots' range are ignored there, and the base class still receives every timer.
  OnBarTimer(nIDEvent);
  CIoViewBase::OnTimer(nIDEvent);
}

// ---- commands ----

void CIoViewDetail::OnPeriodMenuCommand(UINT nId) {
  // The accepted ids stand for period codes 0 to 11; the message map's range reaches further, up
  // to 32805.
  if (nId < 32790 || nId > 32801 || !m_pMerchXml) return;
  if (nId == 32797 || nId == 32796) {
    // the cycle dialog asks for the length first and hands it to SetUserCycle;
    // cancelled, the slot's own length stands (as in the K-line)
    const T_DetailPeriodSlot& slot = m_aSlots[CurrentSlot()];
    const int kind = nId == 32797 ? 7 : 6;
    CChartIndexDialogs::AskUserCycle(this, kind, kind == 7 ? slot.m_iUserDays : slot.m_iUserMinutes);
  }
  // The id less 32790 is the period code: 32795 gives 5, the 60-minute bars. If the slot already
  // has that period this does nothing, and a new user length has by then been applied by
  // SetUserCycle.
  ChangeInterval(static_cast<int>(nId - 32790));
}

// Switches the current slot and asks for data again, since another period may need another base
// series or more bars.
void CIoViewDetail::ChangeInterval(int iPeriod) {
  if (!m_pMerchXml || m_aSlots[CurrentSlot()].m_ePeriod == iPeriod) return;
  SetSlotPeriod(iPeriod);
  if (m_Grid.GetSafeHwnd()) m_Grid.DeleteNonFixedRows();
  RequestViewData();
  if (m_hWnd) Invalidate(FALSE);
}

void CIoViewDetail::SetSlotPeriod(int iPeriod) {
  T_DetailPeriodSlot& slot = m_aSlots[CurrentSlot()];
  if (slot.m_ePeriod == iPeriod) return;
  slot.m_ePeriod = iPeriod;
  slot.m_aDoneMerchs.RemoveAll();
  // With bars and nodes emptied, the next update is a full rebuild, which also replaces the
  // averages still held from the old period.
  slot.m_aKLines.RemoveAll();
  slot.m_aNodes.RemoveAll();
  slot.ResetStatistics();
  ArmBarTimer(CurrentSlot());
}

// Accepts 1 to 720 minutes for type 6 and 1 to 365 days for type 7; anything else is dropped
// without a change. The bars are recombined from the series already loaded, with no new request.
void CIoViewDetail::SetUserCycle(int iType, int iValue) {
  if (!m_pMerchXml) return;
  T_DetailPeriodSlot& slot = m_aSlots[CurrentSlot()];
  if (iType == 6 && iValue >= 1 && iValue <= 720) slot.m_iUserMinutes = iValue;
  else if (iType == 7 && iValue >= 1 && iValue <= 365) slot.m_iUserDays = iValue;
  else return;
  OnVDataMerchKLineUpdate(m_pMerchXml, 0);
}

void CIoViewDetail::OnTrendCommand(UINT nId) {
  if (nId != 33574) return;
  T_DetailPeriodSlot& slot = m_aSlots[CurrentSlot()];
  // Recalculates when nodes are missing or fewer than the bars; a complete slot goes straight to
  // refilling the grid.
  if (m_pMerchXml && (slot.m_aNodes.GetSize() == 0 || slot.m_aNodes.GetSize() < slot.m_aKLines.GetSize())) {
    delete slot.m_pEMA;
    slot.m_pEMA = CalcIndexEMAForSane(slot.m_aKLines);
    if (slot.m_pEMA &&
        CalcHistorySaneIndex(CReportScheme::IsFuture(m_pMerchXml), SlotBarCompletes(slot), slot.m_pEMA, slot.m_aKLines,
                             slot.m_aNodes))
      RefreshStatistics(slot);
  }
  FillGrid(3);
}

// ---- workspace element ----

CString CIoViewDetail::ToXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), U8(GetXmlTypeName()).c_str());
  e.SetAttribute(GetXmlElmAttrTabName(), U8(m_StrTabShowName).c_str());
  e.SetAttribute(GetXmlElmAttrTabTradName(), U8(m_StrTabShowTradName).c_str());
  e.SetAttribute(GetXmlElmAttrMerchCode(), U8(m_pMerchXml ? m_pMerchXml->m_StrMerchCode : CString()).c_str());
  // -1 stands for no merch, the same value FromXml starts from when the attribute is absent.
  e.SetAttribute(GetXmlElmAttrMarketId(), m_pMerchXml ? m_pMerchXml->m_iMarketId : -1);
  e.SetAttribute("CurIndex", CurrentSlot());
  e.SetAttribute(GetXmlElmAttrWeightType(), GetWeightMode());
  ColorsToXml(e);
  FontsToXml(e);
  TiXmlElement kline("Kline");
  // Slots are written in index order and carry no index of their own, so FromXml matches them by
  // position.
  for (const T_DetailPeriodSlot& s : m_aSlots) {
    TiXmlElement one("Kline");
    one.SetAttribute("Interval", s.m_ePeriod);
    one.SetAttribute("UserMins", s.m_iUserMinutes);
    one.SetAttribute("UserDays", s.m_iUserDays);
    kline.InsertEndChild(one);
  }
  e.InsertEndChild(kline);
  TiXmlPrinter p;
  p.SetIndent("");
  e.Accept(&p);
  return qtstr::FromUtf8(p.CStr());
}

CString CIoViewDetail::GetDefaultXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), U8(GetXmlTypeName()).c_str());
  e.SetAttribute(GetXmlElmAttrMerchCode(), "");
  e.SetAttribute(GetXmlElmAttrMarketId(), "-1");
  TiXmlPrinter p;
  p.SetIndent("");
  e.Accept(&p);
  return qtstr::FromUtf8(p.CStr());
}

// Rejects an element of another name or view type before touching any state. After that, a missing
// or out-of-range value leaves the current setting alone, except for the slot index.
bool CIoViewDetail::FromXml(TiXmlElement* pElement) {
  if (!pElement || !pElement->Value() || std::string(pElement->Value()) != GetXmlElementValue()) return false;
  const char* type = pElement->Attribute(GetXmlElmAttrIoViewType());
  if (!type || GetXmlTypeName().IsEmpty() || qtstr::FromUtf8(type) != GetXmlTypeName()) return false;
  FontsFromXml(pElement);
  ColorsFromXml(pElement);
  UpdateRowHeights();
  int market = -1;
  pElement->QueryIntAttribute(GetXmlElmAttrMarketId(), &market);
  const char* code = pElement->Attribute(GetXmlElmAttrMerchCode());
  const CString StrCode = code ? qtstr::FromUtf8(code) : CString();
  CMerch* merch = nullptr;
  if (m_pCenterManager && !StrCode.IsEmpty() && !m_pCenterManager->GetMerchManager().FindMerch(StrCode, market, merch))
    merch = nullptr;
  int v = 0;
  // an out-of-range slot falls back to the first
  if (pElement->QueryIntAttribute("CurIndex", &v) == TIXML_SUCCESS) m_iCurSlot = v >= 0 && v < kSlotCount ? v : 0;
  if (pElement->QueryIntAttribute(GetXmlElmAttrWeightType(), &v) == TIXML_SUCCESS && v >= 0 && v <= 2)
    SetWeightMode(v);
  // The slot list is recognised only as the first child element. Surplus entries are ignored, and
  // slots without an entry keep their periods.
  TiXmlElement* first = pElement->FirstChildElement();
  if (first && first->Value() && std::string(first->Value()) == "Kline") {
    int i = 0;
    for (TiXmlElement* k = first->FirstChildElement(); k && i < kSlotCount; k = k->NextSiblingElement(), ++i) {
      T_DetailPeriodSlot& s = m_aSlots[i];
      if (k->QueryIntAttribute("Interval", &v) == TIXML_SUCCESS && v >= 0 && v <= 13) s.m_ePeriod = v;
      // The limits match SetUserCycle: a stored 800 is refused and the slot keeps its previous
      // minutes.
      if (k->QueryIntAttribute("UserMins", &v) == TIXML_SUCCESS && v >= 1 && v <= 720) s.m_iUserMinutes = v;
      if (k->QueryIntAttribute("UserDays", &v) == TIXML_SUCCESS && v >= 1 && v <= 365) s.m_iUserDays = v;
    }
  }
  // Comes last, so the periods are in place before the merch is attended and the header redrawn.
  OnVDataMerchChanged(market, StrCode, merch);
  return true;
}

// ---- activation and title ----

void CIoViewDetail::OnIoViewActive() {
  m_bActive = IsActiveIoView() ? 1 : 0;
  if (m_Grid.GetSafeHwnd()) m_Grid.SetFocus();
  UpdateFrameTitle();
  if (m_hWnd) Invalidate(FALSE);
}

void CIoViewDetail::OnIoViewDeactive() {
  m_bActive = 0;
  if (m_hWnd) Invalidate(FALSE);
}

void CIoViewDetail::UpdateFrameTitle() {
  CMPIChildFrame* frame = m_hWnd ? GetParentChildFrame() : nullptr;
  if (!frame) return;
  CString title = GetIoViewMenuText(this);
  if (m_pMerchXml) title += u" " + m_pMerchXml->m_StrMerchCode;
  frame->SetWindowText(title);
}

// The flag lets repeated calls send WM_SETREDRAW once, and makes UnlockRedraw act just after a
// lock. Without a window neither changes the flag, so it stays in step with what was sent.
void CIoViewDetail::LockRedraw() {
  if (m_bRedrawLocked || !m_hWnd) return;
  m_bRedrawLocked = 1;
  SendMessage(WM_SETREDRAW, FALSE, 0);
  if (m_Grid.GetSafeHwnd()) m_Grid.SendMessage(WM_SETREDRAW, FALSE, 0);
}

void CIoViewDetail::UnlockRedraw() {
  if (!m_bRedrawLocked || !m_hWnd) return;
  m_bRedrawLocked = 0;
  SendMessage(WM_SETREDRAW, TRUE, 0);
  if (m_Grid.GetSafeHwnd()) m_Grid.SendMessage(WM_SETREDRAW, TRUE, 0);
}
