// The news landmines of the trend: the view's copy of the merch's items, the
// small marks above the price curves at the minute of each item, their tips
// and the double click that opens the note pad.
//
// The merch's items are keyed by their publication time on the exchange's
// clock (UTC+8, the form GmtTime2LandMineString writes an instant in). The
// chart's times are already that clock read as GMT, so every key the view
// compares with them is written from their GMT fields, without the 8 hours,
// and a day is the market's: the marks stand at the minute of publication
// whatever the machine's zone.
#include <algorithm>
#include <set>

#include "AbsMainFrame.h"
#include "ChartRegion.h"
#include "FaceScheme.h"
#include "IoViewTrend.h"
#include "Language.h"
#include "MerchKLineNode.h"
#include "WebHooks.h"

namespace {

constexpr COLORREF kMineColor = 0xFF00FF;

// A market time (the exchange's clock read as GMT) in the items' key form.
CString MarketKey(int64_t t) {
  const CGmtTime g(t);
  CString text;
  text.Format(u"%04d-%02d-%02d %02d:%02d:%02d", g.GetYear(), g.GetMonth(), g.GetDay(), g.GetHour(), g.GetMinute(),
              g.GetSecond());
  return text;
}

int64_t MarketDayStart(int64_t t) { return t - ((t % 86400) + 86400) % 86400; }

}  // namespace

bool CIoViewTrend::SameLandMines(const decltype(CMerch::m_mapLandMine)& a, const decltype(CMerch::m_mapLandMine)& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    const CLandMineTitle &x = i->second, &y = j->second;
    if (x.m_iInfoIndex != y.m_iInfoIndex || x.m_StrContent != y.m_StrContent || x.m_StrUpdateTime != y.m_StrUpdateTime ||
        x.m_iConLen != y.m_iConLen)
      return false;
  }
  return true;
}

void CIoViewTrend::OnVDataLandMineUpdate(CMerch* pMerch) {
  if (!pMerch || pMerch != m_pMerchXml) return;
  if (SameLandMines(m_mapLandMineCopy, pMerch->m_mapLandMine)) return;
  m_mapLandMineCopy = pMerch->m_mapLandMine;
  if (m_pRegionMain && GetMainNode()) {
    m_pRegionMain->SetDrawFlag(kDrawAll);
    if (m_hWnd) Invalidate();
  }
}

void CIoViewTrend::DrawLandMineMarks(CDC* pDC) {
  m_mapLandMineRects.clear();
  m_aLandMineMarks.clear();
  T_MerchNodeUserData* main = GetMainNode();
  if (!pDC || !main || !main->m_pMerchNode || m_mapLandMineCopy.empty() || !m_pRegionMain) return;
  const CArray<CAxisNode>& axis = m_pRegionMain->GetAxisNodes();
  if (axis.GetSize() == 0) return;
  const CRect curves = m_pRegionMain->GetRectCurves();
  const int bottom = curves.top - 2, top = bottom - 8;
  std::vector<std::pair<CString, const CLandMineTitle*>> entries;
  for (const auto& [k, t] : m_mapLandMineCopy) entries.emplace_back(k, &t);
  int at = int(entries.size()) - 1;
  auto skipFrom = [&](const CString& StrBound) {
    while (at >= 0 && entries[size_t(at)].first >= StrBound) --at;
  };
  const int64_t last = int64_t(axis[axis.GetSize() - 1].m_iTimeId) + 59;
  // items of a later day than the chart: from the day of the first bar after
  // it, never the chart's own day (its close minute's bar, stamped with the
  // minute's end, lies past the last point)
  const long later =
      CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(main->m_aKLinesShow, CGmtTime(last));
  if (later >= 0)
    skipFrom(MarketKey(std::max(MarketDayStart(main->m_aKLinesShow[later].m_TimeCurrent.GetTime()),
                                MarketDayStart(last) + 86400)));
  CString StrDay;
  if (main->m_TrendTradingDayInfo.IsInit())
    StrDay = MarketKey(MarketDayStart(main->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeInit.m_time.GetTime()));
  skipFrom(MarketKey(last));
  const int saved = pDC->SaveDC();
  pDC->SetTextColor(kMineColor);
  pDC->SetBkMode(TRANSPARENT);
  CPen pen(PS_SOLID, 0, kMineColor);
  pDC->SelectObject(&pen);
  for (INT_PTR p = axis.GetSize() - 1; p >= 0 && at >= 0; --p) {
    CString K;
    if (p == 0) {
      if (!StrDay.IsEmpty()) {
        K = StrDay;
      } else {
        K = MarketKey(int64_t(axis[0].m_iTimeId)).Left(10);
      }
    } else {
      K = MarketKey(int64_t(axis[p].m_iTimeId));
      if (!StrDay.IsEmpty() && K < StrDay) K = StrDay;
    }
    const int x = m_pRegionMain->RegionXToClient(axis[p].m_iCenterPixel);
    const CRect rc(x - 4, top, x + 4, bottom);
    int n = 0;
    while (at >= 0 && entries[size_t(at)].first >= K) {
      m_mapLandMineRects.emplace(entries[size_t(at)].first, rc);
      --at;
      ++n;
    }
    if (n == 0) continue;
    const int size = n > 1 ? 3 : 2;
    const CPoint c = rc.CenterPoint();
    CRect mark(c.x - size + 1, c.y - size + 1, c.x + 1, c.y + 1);
    const int areaLeft = curves.left + 2, areaRight = curves.right - 2;
    if (mark.left < areaLeft)
      mark.OffsetRect(areaLeft - mark.left, 0);
    else if (mark.right > areaRight)
      mark.OffsetRect(areaRight - mark.right, 0);
    pDC->FillSolidRect(&mark, kMineColor);
    for (const CPoint& q : {CPoint(mark.left - 1, mark.top - 1), CPoint(mark.right, mark.top - 1),
                            CPoint(mark.left - 1, mark.bottom), CPoint(mark.right, mark.bottom)})
      pDC->SetPixel(q.x, q.y, kMineColor);
    m_aLandMineMarks.push_back(mark);
  }
  pDC->RestoreDC(saved);
}

bool CIoViewTrend::GetTips(CPoint pt, CString& StrBody, CString& StrTitle) {
  StrBody.Empty();
  if (m_mapLandMineRects.empty()) return false;
  std::set<CString> keys;
  for (const auto& [k, r] : m_mapLandMineRects)
    if (r.PtInRect(pt)) keys.insert(k);
  for (const CString& k : keys) {
    auto [first, last] = m_mapLandMineCopy.equal_range(k);
    for (auto it = first; it != last; ++it) {
      if (StrTitle.IsEmpty()) StrTitle = TrendTextOf(u"IoViewTrend_10750_0", u"实时信息地雷(双击查看)");
      StrBody.Insert(0, it->second.m_StrContent + u"\r\n");
    }
  }
  return !StrTitle.IsEmpty();
}

void CIoViewTrend::OnChartDBClick(CPoint pt, int iBarIndex) {
  T_MerchNodeUserData* main = GetMainNode();
  if (!main || !main->m_pMerchNode || m_bHistoryTrend || !m_pRegionMain || iBarIndex < 0 ||
      iBarIndex >= m_pRegionMain->GetAxisNodes().GetSize())
    return;
  for (const auto& [k, r] : m_mapLandMineRects) {
    if (!r.PtInRect(pt)) continue;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (std::sscanf(qtstr::ToUtf8(k).c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) == 6) {
      // the note pad's landmines, that item's line selected
      const CGmtTime at(y, mo, d, h, mi, s);
      if (auto show = GetWebHooks().pfnShowNotePad)
        show(0, &at, this);
      else if (CAbsMainFrame* f = GetAbsMainFrame())
        f->ShowNotePadDlg(0);
      return;
    }
    break;
  }
  if (CAbsMainFrame* f = GetAbsMainFrame()) f->SwitchChartPage(this);
}
