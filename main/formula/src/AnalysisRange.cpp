/*
 * Turns a pair of picked dates into a run of K-line bars for a range dialog. MoveRange drives it:
 * it takes the bars from the chart or from GetCycleBars, reads the dialog's controls, lets
 * FindRange turn the dates into indexes, then copies the bars out. The previous dates travel in
 * T_RangeFind because the direction of a move decides which bar a date without one resolves to.
 */
#include "AnalysisRange.h"

#include <algorithm>

#include "AfxDialog.h"
#include "DateTimeCtrl.h"
#include "IoViewKLine.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "Wnd.h"

namespace analysisrange {

// The range test relies on the enum keeping the minute cycles contiguous from ENTI5Min to
// ENTIMinuteUser.
bool IsMinuteCycle(int iCycle) {
  return iCycle == ENTIMinute || (iCycle >= ENTI5Min && iCycle <= ENTIMinuteUser);
}

void ShowTimeControls(CWnd* pDlg, int iCycle, int iStartText, int iEndText, int iStartDate, int iEndDate) {
  const bool minute = IsMinuteCycle(iCycle);
  for (int id : {iStartText, iEndText})
    if (CWnd* w = pDlg->GetDlgItem(id)) w->ShowWindow(minute ? SW_SHOW : SW_HIDE);
  for (int id : {iStartDate, iEndDate})
    if (CWnd* w = pDlg->GetDlgItem(id)) w->ShowWindow(minute ? SW_HIDE : SW_SHOW);
}

void ExchangeRange(CDataExchange* pDX, int iStartText, int iEndText, int iStartDate, int iEndDate, CString& strStart,
                   CString& strEnd, CTime& start, CTime& end) {
  DDX_Text(pDX, iStartText, strStart);
  DDX_Text(pDX, iEndText, strEnd);
  DDX_DateTimeCtrl(pDX, iStartDate, start);
  DDX_DateTimeCtrl(pDX, iEndDate, end);
}

bool GetCycleBars(CMerch* pMerch, int iCycle, long lUserDays, CArray<CKLine>& aOut) {
  // Emptied first, so a false return leaves no bars of an earlier call behind.
  aOut.RemoveAll();
  if (!pMerch) return false;
  E_NodeTimeInterval base = ENTIDay;
  E_KLineTypeBase type = EKTBDay;
  LONG multiple = 1;
  if (!GetTimeIntervalInfo(0, lUserDays, static_cast<E_NodeTimeInterval>(iCycle), base, type, multiple)) return false;
  long index = -1;
  CMerchKLineNode* node = nullptr;
  if (!pMerch->FindMerchKLineNode(type, index, node) || !node || node->m_KLines.GetSize() == 0) return false;
  switch (iCycle) {
    case ENTIDayUser: CMerchKLineNode::CombinDayN(node->m_KLines, lUserDays, aOut); break;
    case ENTIWeek: CMerchKLineNode::CombinWeek(node->m_KLines, aOut); break;
    case ENTIQuarter: CMerchKLineNode::CombinMonthN(node->m_KLines, 3, aOut); break;
    case ENTIYear: CMerchKLineNode::CombinMonthN(node->m_KLines, 12, aOut); break;
    default: aOut.Copy(node->m_KLines); break;
  }
  return aOut.GetSize() > 0;
}

void FindRange(const CArray<CKLine>& aBars, bool bStartChanged, T_RangeFind& r) {
  const long n = static_cast<long>(aBars.GetSize());
  if (n == 0) return;
  // Crossed dates collapse onto the one the user did not change.
  if (r.start.GetTime() > r.end.GetTime()) {
    if (bStartChanged)
      r.start = r.end;
    else
      r.end = r.start;
  }
  // A date moved forward or left alone takes the first bar at or after it, one moved back the last
  // bar at or before it. With bars on the 5th and 8th, going from 5 to 6 finds the 8th, and from 8
  // to 7 the 5th.
  auto find = [&](const CTime& now, const CTime& before) {
    const CGmtTime t = DateToTime(now);
    return now.GetTime() >= before.GetTime() ? CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(aBars, t)
                                             : CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(aBars, t);
  };
  long s = find(r.start, r.prevStart);
  // An index outside the bars falls back to the first bar, and the date is rewritten to match.
  if (s < 0 || s >= n) {
    s = 0;
    r.start = TimeToDate(aBars[0].m_TimeCurrent);
  }
  long e = find(r.end, r.prevEnd);
  if (e < 0 || e >= n) {
    e = n - 1;
    r.end = TimeToDate(aBars[n - 1].m_TimeCurrent);
  }
  // a start found past the end (both moved onto a gap) keeps one bar
  if (s > e) s = e;
  r.iStart = static_cast<int>(s);
  r.iEnd = static_cast<int>(e);
}

bool MoveRange(CWnd* pDlg, CIoViewKLine* pChart, CMerch* pMerch, int iCycle, long lUserDays, bool bStartChanged,
               CTime& start, CTime& end, CArray<CKLine>& aRange, float& fRefClose, T_RangeFind& r) {
  CArray<CKLine> bars;
  // The chart's comparison bars win when present; pMerch and iCycle are then not consulted. Either
  // way at least one bar exists past this point.
  T_MerchNodeUserData* node = pChart ? pChart->GetMainNode() : nullptr;
  if (node && node->m_aKLinesCompare.GetSize() > 0)
    bars.Copy(node->m_aKLinesCompare);
  else if (!pMerch || !GetCycleBars(pMerch, iCycle, lUserDays, bars))
    return false;
  // Must be saved before UpdateData, which may overwrite start and end through the dialog's data
  // exchange.
  r.prevStart = start;
  r.prevEnd = end;
  if (pDlg && pDlg->m_hWnd) pDlg->UpdateData(TRUE);
  r.start = start;
  r.end = end;
  FindRange(bars, bStartChanged, r);
  start = r.start;
  end = r.end;
  aRange.RemoveAll();
  for (int i = r.iStart; i <= r.iEnd; ++i) aRange.Add(bars[i]);
  // The close before the range: bar 4 for a range from bar 5. A range from bar 0 uses that bar's
  // own close.
  fRefClose = bars[r.iStart > 0 ? r.iStart - 1 : 0].m_fPriceClose;
  return true;
}

CGmtTime DateToTime(const CTime& t) { return CGmtTime(t.GetTime()); }
CTime TimeToDate(const CGmtTime& t) { return CTime(t.GetTime()); }

CString PriceText(const CMerch* pMerch, float fPrice) {
  CString s;
  // Decimals are held to 0-6, and are 2 without a merch.
  s.Format(u"%.*f", pMerch ? std::clamp(static_cast<int>(pMerch->m_iSaveDec), 0, 6) : 2, fPrice);
  return s;
}

}  // namespace analysisrange
