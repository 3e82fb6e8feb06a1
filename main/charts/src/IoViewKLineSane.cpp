// The K-line view's sane index ("Vanto指标"): its history computed with the
// series rebuild, the line drawn in the colour of its trend state, and the
// bar-close signal: shortly before the current bar closes a 500 ms timer
// computes the newest node once per merch.
#include <algorithm>
#include <ctime>
#include <utility>

#include "AbsCenterManager.h"
#include "ChartCurve.h"
#include "ChartRegion.h"
#include "ExpertTrade.h"
#include "IoViewKLine.h"
#include "Market.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "NodeSequence.h"
#include "ReportScheme.h"
#include "SaneIndex.h"

namespace {

// At two ticks a second, the ten-second window in OnBarCloseTimer is met by many ticks, so a late
// one does not miss it.
constexpr UINT kBarCloseTimerPeriod = 500;

// Without a centre manager the time is 0, which lies before any real check time.
CGmtTime ServerTimeOf(CAbsCenterManager* p) { return p ? p->GetServerTime() : CGmtTime(int64_t(0)); }

}  // namespace

// Works out when the bar that begins at Bar should be checked, and whether that moment has passed
// on the server. The outputs are reset before the first return, but Check may already be filled
// when user days give false, so read it only after true.
bool CalcKLineCloseCheckTime(CMerch* pMerch, CAbsCenterManager* pCenter, const CGmtTime& Bar, int iPeriod,
                             long lUserMinutes, bool& bClosesToday, CGmtTime& Check, bool& bPassed, bool bExact) {
  bClosesToday = true;
  Check = CGmtTime(int64_t(0));
  bPassed = false;
  if (!pMerch || !pCenter || !pMerch->m_pMarket) return false;
  CMarketIOCTimeInfo day;
  if (!pMerch->m_pMarket->GetRecentTradingDay(Bar, day, *pMerch)) return false;
  const int64_t close = day.m_TimeClose.m_time.GetTime();
  // The check comes ten seconds before the close, unless bExact asks for the close itself.
  const int64_t less = bExact ? 0 : 10;
  long minutes = 0;
  switch (iPeriod) {
    case ENTIMinute: minutes = 1; break;
    case ENTI5Min: minutes = 5; break;
    case 3: minutes = 15; break;
    case 4: minutes = 30; break;
    case 5: minutes = 60; break;
    // A user period of 0 or fewer minutes leaves the minute branch and ends in the default case
    // below, which returns false.
    case 6: minutes = lUserMinutes; break;
    case 12: minutes = 180; break;
    case 13: minutes = 240; break;
    default: break;
  }
  if (minutes > 0) {
    unsigned int start = 0, end = 0;
    if (!CMerchKLineNode::GetKLineTimeByMinute(pMerch, static_cast<unsigned int>(Bar.GetTime()), minutes, start, end))
      return false;
    // The added 60 seconds treat end as the start of the bar's last minute. With end at 10:14:00
    // the check falls at 10:14:50, or at 10:15:00 with bExact.
    Check = CGmtTime(int64_t(end) + 60 - less);
  } else {
    // Day and longer bars are checked against the close of the trading day: a close at 15:00:00
    // gives 14:59:50. bClosesToday then tells whether the bar itself ends on that day.
    Check = CGmtTime(close - less);
    const std::time_t v = static_cast<std::time_t>(Bar.GetTime());
    std::tm lt{};
    gmtime_r(&v, &lt);  // the market's fields (zone +8) kept as GMT
    switch (iPeriod) {
      case ENTIDay: break;
      case ENTIWeek: bClosesToday = lt.tm_wday == 5; break;  // the week's last day, Friday
      case ENTIMonth: bClosesToday = BeLastTradeDayInaMounth(Bar, pMerch) != FALSE; break;
      case 10: bClosesToday = BeLastTradeDayInaQuarter(Bar, pMerch) != FALSE; break;
      case 11: bClosesToday = BeLastTradeDayInaYear(Bar, pMerch) != FALSE; break;
      default: return false;  // user days
    }
  }
  bPassed = ServerTimeOf(pCenter).GetTime() >= Check.GetTime();
  return true;
}

bool CIoViewKLine::IsAfterMarketClose(CMerch* pMerch) {
  if (!pMerch || !pMerch->m_pMarket || !m_pCenterManager) return false;
  const CGmtTime now = ServerTimeOf(m_pCenterManager);
  CMarketIOCTimeInfo day;
  if (!pMerch->m_pMarket->GetRecentTradingDay(now, day, *pMerch)) return false;
  // The market counts as closed one minute after its closing time, so a 15:00:00 close gives true
  // from 15:01:00.
  return now.GetTime() >= day.m_TimeClose.m_time.GetTime() + 60;
}

void CIoViewKLine::RebuildSaneIndex(T_MerchNodeUserData* pNode) {
  if (!m_bShowSaneIndex || !pNode || !pNode->m_pMerchNode) return;
  const bool future = CReportScheme::IsFuture(pNode->m_pMerchNode);
  // m_pSaneOutputs owns the result and frees the previous one. It is kept after the rebuild
  // because ComputeLatestSaneNode continues from it.
  m_pSaneOutputs.reset(CalcIndexEMAForSane(pNode->m_aKLinesCompare));
  CArray<T_SaneIndexNode> nodes;
  // The history is built in a local array, so a failed calculation leaves m_aSaneNodes empty and
  // not half filled.
  if (m_pSaneOutputs && CalcHistorySaneIndex(future, true, m_pSaneOutputs.get(), pNode->m_aKLinesCompare, nodes))
    m_aSaneNodes.Copy(nodes);
  else
    m_aSaneNodes.RemoveAll();
  m_bSaneRecompute = 0;
  // The rebuild may have brought a newer bar, so the check time is worked out again.
  ArmBarCloseTimer();
}

// iPos counts in the full history, not in the shown range. The line value goes into the close and
// the price into the open; the other fields of Node keep what the caller put there.
bool CIoViewKLine::GetSaneIndexNode(int iPos, CNodeData& Node) {
  if (iPos < 0 || iPos >= m_aSaneNodes.GetSize()) return false;
  const T_SaneIndexNode& s = m_aSaneNodes[iPos];
  Node.m_iID = static_cast<uint32_t>(s.m_TimeKLine.GetTime());
  Node.m_fClose = s.m_fLineValue;
  Node.m_fOpen = s.m_fPrice;
  return true;
}

void CIoViewKLine::ArmBarCloseTimer() {
  T_MerchNodeUserData* p = GetMainNode();
  const int64_t newest = p && p->m_aKLinesCompare.GetSize() > 0
                             ? p->m_aKLinesCompare[p->m_aKLinesCompare.GetSize() - 1].m_TimeCurrent.GetTime()
                             : 0;
  if (!m_bShowSaneIndex || !p || !p->m_pMerchNode || newest <= 0) {
    m_bBarCloseTimer = 0;
    // A check time of -1 fails both c >= 0 tests in OnBarCloseTimer, so a tick that still arrives
    // before the market close does nothing.
    m_TimeCheck = CGmtTime(int64_t(-1));
    return;
  }
  if (m_hWnd) KillTimer(kTimerKLine);
  if (IsAfterMarketClose(p->m_pMerchNode)) {
    m_bBarCloseTimer = 0;
    m_TimeCheck = CGmtTime(int64_t(-1));
    return;
  }
  bool today = false, passed = false;
  CGmtTime check;
  if (!CalcKLineCloseCheckTime(p->m_pMerchNode, m_pCenterManager, CGmtTime(newest), p->m_eTimeIntervalCompare,
                               p->m_iTimeUserMultipleMinutes, today, check, passed, false))
    return;
  m_TimeCheck = check;
  // A weekly bar whose time falls on a Wednesday gets its check time stored but no timer, because
  // it does not close that day.
  m_bBarCloseTimer = today ? 1 : 0;
  if (today && m_hWnd) SetTimer(kTimerKLine, kBarCloseTimerPeriod, nullptr);
}

// Recomputes the newest node from the outputs of the last rebuild. The result is the signal flag,
// not success: false also stands for a missing main node.
bool CIoViewKLine::ComputeLatestSaneNode(const CGmtTime& Now) {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || !p->m_pMerchNode) return false;
  ++m_iLatestSaneComputes;
  bool signal = false;
  CalcLatestSaneIndex(0, CReportScheme::IsFuture(p->m_pMerchNode), m_pSaneOutputs.get(), p->m_aKLinesCompare,
                      m_aSaneNodes, Now, signal);
  return signal;
}

void CIoViewKLine::OnBarCloseTimer() {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || !p->m_pMerchNode) return;
  const CGmtTime now = ServerTimeOf(m_pCenterManager);
  CMerch* merch = p->m_pMerchNode;
  // Once the market has closed, the window below no longer matters: each tick computes and redraws
  // until a signal comes, which stops the timer.
  if (IsAfterMarketClose(merch)) {
    const bool signal = ComputeLatestSaneNode(now);
    DelayRedraw();
    if (signal && m_hWnd) KillTimer(kTimerKLine);
    return;
  }
  const int64_t s = now.GetTime(), c = m_TimeCheck.GetTime();
  // With a check time of 10:14:50 the window runs to 10:15:00 inclusive, the close of the bar.
  if (c >= 0 && s >= c && s <= c + 10) {
    // one computation per merch in the window
    for (INT_PTR i = 0; i < m_aAlertedMerchs.GetSize(); ++i)
      if (m_aAlertedMerchs[i] == merch) return;
    // The merch is listed only when a signal comes. Until then every tick in the window computes
    // again, and afterwards the list stops further ones.
    if (ComputeLatestSaneNode(now)) {
      if (m_hWnd) KillTimer(kTimerKLine);
      m_aAlertedMerchs.Add(merch);
      DelayRedraw();
    }
  } else if (c >= 0 && s > c + 10) {
    if (m_hWnd) KillTimer(kTimerKLine);
    // Arms for the newest bar. While that is still the same bar, the old check time returns and
    // the next tick comes here again, until a newer bar moves it on.
    ArmBarCloseTimer();
  }
}

void CIoViewKLine::DrawSaneIndex(CDC* pDC) {
  CChartCurve* dep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
  T_MerchNodeUserData* p = GetMainNode();
  if (!m_bShowSaneIndex || !pDC || !dep || !dep->GetNodes() || !p) return;
  const int n = static_cast<int>(dep->GetNodes()->GetSize());
  // There must be a sane node for each shown bar, otherwise nothing is drawn.
  if (m_aSaneNodes.GetSize() == 0 || m_aSaneNodes.GetSize() < n || n == 0) return;
  if (m_pRegionMain->GetAxisNodes().GetSize() < n) return;  // the layout catches up first
  // k counts the shown bars and first + k is the same bar in the full history, which is how
  // m_aSaneNodes is indexed.
  const long first = p->m_iShowPosInFullList;
  // COLORREF holds blue in the high byte and red in the low one, so states 0 to 3 are red, blue,
  // green and yellow.
  static const COLORREF kPens[4] = {0x0000FF, 0xFF0000, 0x00FF00, 0x00FFFF};
  std::vector<POINT> line;
  auto flush = [&](int state) {
    if (line.size() >= 2) {
      CPen pen(PS_SOLID, 2, kPens[std::clamp(state, 0, 3)]);
      CPen* old = pDC->SelectObject(&pen);
      pDC->Polyline(line.data(), static_cast<int>(line.size()));
      // The old pen must be back in the DC before pen is destroyed at the end of this block.
      pDC->SelectObject(old);
    }
  };
  int state = 0;
  for (int k = 0; k < n; ++k) {
    if (first + k >= m_aSaneNodes.GetSize()) break;
    const T_SaneIndexNode& s = m_aSaneNodes[first + k];
    state = s.m_eSaneTrendState;
    int x = 0, ry = 0;
    if (m_pRegionMain->NodePosToRegionX(k, x) && dep->PriceYToRegionY(s.m_fLineValue, ry, true)) {
      line.push_back({m_pRegionMain->RegionXToClient(x), m_pRegionMain->RegionYToClient(ry)});
      // A run ends at the last bar of its state, and that point also starts the next run, so the
      // line has no gap. For states 1, 1, 2 the first two points are joined with pen 1, and the
      // second and third with pen 2.
      if (first + k + 1 < m_aSaneNodes.GetSize() && m_aSaneNodes[first + k + 1].m_eSaneTrendState != state) {
        flush(state);
        const POINT last = line.back();
        line.assign(1, last);
      }
    }
  }
  flush(state);
  DrawSaneEvents(pDC, dep, first, n);
}

// The events of the shown bars: an opening long or a closed short under the
// bar (red), a closed long or an opening short over it (green), each a small
// labelled box whose rectangle the tips hit-test.
void CIoViewKLine::DrawSaneEvents(CDC* pDC, CChartCurve* pCurve, long lFirst, int iCount) {
  // The rectangles are collected anew with each drawing, so the tips match the boxes now on
  // screen.
  m_aSaneEventRects.clear();
  const CArray<CNodeData>& nodes = std::as_const(*pCurve->GetNodes()).GetNodes();
  const CRect region = m_pRegionMain->GetRectCurves();
  CFont font;
  font.CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"宋体");
  CFont* oldFont = pDC->SelectObject(&font);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldText = pDC->SetTextColor(RGB(255, 255, 255));
  for (int k = 0; k < iCount && lFirst + k < m_aSaneNodes.GetSize() && k < nodes.GetSize(); ++k) {
    const int code = m_aSaneNodes[lFirst + k].m_eSaneIndexState;
    const bool below = code == 2 || code == 8 || code == 9;
    const bool above = code == 4 || code == 5 || code == 6;
    if (!below && !above) continue;
    int x = 0, ry = 0;
    if (!m_pRegionMain->NodePosToRegionX(k, x) ||
        !pCurve->PriceYToRegionY(below ? nodes[k].m_fLow : nodes[k].m_fHigh, ry, true))
      continue;
    const int cx = m_pRegionMain->RegionXToClient(x), y = m_pRegionMain->RegionYToClient(ry);
    constexpr int kSize = 14;
    // The box is 14 pixels square, 3 pixels away from the bar. For cx 100 and y 200 it spans 93 to
    // 107 across, and 203 to 217 down when below or 183 to 197 when above.
    CRect rc(cx - kSize / 2, below ? y + 3 : y - 3 - kSize, cx - kSize / 2 + kSize, below ? y + 3 + kSize : y - 3);
    // A box past the edge is moved, not cut. The bottom test comes last and wins if the region is
    // lower than the box.
    if (rc.top < region.top) rc.OffsetRect(0, region.top - rc.top);
    if (rc.bottom > region.bottom) rc.OffsetRect(0, region.bottom - rc.bottom);
    const COLORREF fill = below ? GetIoViewColor(ESCRise) : GetIoViewColor(ESCFall);
    pDC->FillSolidRect(&rc, fill);
    // Codes 2 and 9 read 多, 5 and 6 read 空; that leaves 8 under the bar and 4 over it for 平.
    const char16_t* text = code == 2 || code == 9 ? u"多" : code == 6 || code == 5 ? u"空" : u"平";
    pDC->DrawText(CString(text), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The index stored is the one in the full history, the same counting GetSaneIndexTip uses.
    m_aSaneEventRects.push_back({rc, static_cast<int>(lFirst + k)});
  }
  pDC->SetTextColor(oldText);
  pDC->SetBkMode(oldMode);
  // The font must leave the DC before its destructor deletes it.
  if (oldFont) pDC->SelectObject(oldFont);
}

// Prices are formatted with the main merch's decimals. On false StrBody is left as it was.
bool CIoViewKLine::GetSaneIndexTip(CString& StrBody, int iNode) {
  if (!m_pMerchXml || iNode < 0 || iNode >= m_aSaneNodes.GetSize()) return false;
  StrBody = GetNodeTip(CReportScheme::IsFuture(m_pMerchXml), m_pMerchXml->m_iSaveDec, m_aSaneNodes[iNode]);
  return true;
}
