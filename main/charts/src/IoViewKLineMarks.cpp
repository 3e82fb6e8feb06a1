// The K-line view's marks at single bars of the main chart: the trading
// system's signals (enter and exit, long and short), the expert trade points
// and the strategy trades ("B", "S" or their count), placed from the main
// region's axis nodes and drawn after the region. The mark pictures are drawn
// by the view (16 x 16 pixels each).
#include <algorithm>
#include <ctime>

#include "ChartCurve.h"
#include "ChartRegion.h"
#include "IoViewKLine.h"
#include "NodeSequence.h"

namespace {

constexpr int kMark = 16;  // the size of every mark picture

bool SameName(const CString& a, const char16_t* b) { return a.CompareNoCase(b) == 0; }

}  // namespace

bool CIoViewKLine::IsSameDay(int64_t a, int64_t b) {
  // the market's days: its times are the exchange's clock read as GMT
  const std::time_t ta = static_cast<std::time_t>(a), tb = static_cast<std::time_t>(b);
  std::tm x{}, y{};
  if (!gmtime_r(&ta, &x) || !gmtime_r(&tb, &y)) return false;
  return x.tm_year == y.tm_year && x.tm_mon == y.tm_mon && x.tm_mday == y.tm_mday;
}

bool CIoViewKLine::GetBarRows(int iPos, int& x, int& yLow, int& yHigh) {
  CChartCurve* dep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
  CNodeSequence* seq = dep ? dep->GetNodes() : nullptr;
  CNodeData n;
  if (!seq || !seq->GetAt(iPos, n)) return false;
  int rx = 0;
  if (!m_pRegionMain->NodePosToRegionX(iPos, rx)) return false;
  int lo = 0, hi = 0;
  if (!dep->PriceYToRegionY(n.m_fLow, lo, true) || !dep->PriceYToRegionY(n.m_fHigh, hi, true)) return false;
  x = m_pRegionMain->RegionXToClient(rx);
  yLow = m_pRegionMain->RegionYToClient(lo);
  yHigh = m_pRegionMain->RegionYToClient(hi);
  return true;
}

bool CIoViewKLine::BuildChartMarks() {
  m_aChartMarks.clear();
  m_mapStrategyMarks.clear();
  T_MerchNodeUserData* p = GetMainNode();
  CChartCurve* dep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
  CNodeSequence* seq = dep ? dep->GetNodes() : nullptr;
  if (!p || !seq) return false;
  const int nodes = static_cast<int>(seq->GetSize());
  // an axis behind the nodes: the series is rebuilt once, then the marks
  // wait for the next layout (no rebuild from every paint)
  if (m_pRegionMain->GetAxisNodes().GetSize() < nodes) {
    if (!m_bMarksRebuilt) {
      m_bMarksRebuilt = true;
      UpdateMainMerchKLine(p, true);
    }
    return false;
  }
  m_bMarksRebuilt = false;

  // the trading system's signals: exactly 1.0 at a shown bar
  if (m_pTradeFormula && m_pTradeResult) {
    for (int j = 0; j < nodes; ++j) {
      int x = 0, lo = 0, hi = 0;
      if (!GetBarRows(j, x, lo, hi)) continue;
      const long at = p->m_iShowPosInFullList + j;
      int under = 0, over = 0;
      for (int k = 0; k < m_pTradeResult->iIndexNum && k < KMaxIndexOut; ++k) {
        const T_IndexOut& o = m_pTradeResult->index[k];
        if (!o.pPoint || at < 0 || at >= o.iPointNum || o.pPoint[at] != 1.0f) continue;
        if (SameName(o.StrName, u"ENTERLONG") || SameName(o.StrName, u"EXITSHORT")) {
          const int top = lo + under * kMark;
          m_aChartMarks.push_back({CRect(x - kMark / 2, top, x + kMark / 2, top + kMark), EMKEnter, CString()});
          ++under;
        } else if (SameName(o.StrName, u"EXITLONG") || SameName(o.StrName, u"ENTERSHORT")) {
          const int bottom = hi - over * kMark;
          m_aChartMarks.push_back({CRect(x - kMark / 2, bottom - kMark, x + kMark / 2, bottom), EMKExit, CString()});
          ++over;
        }
      }
    }
  }

  // the expert trade points
  if (m_pExpertTrade && m_pExpertTrade->GetTradePoint().GetSize() > 0 && nodes > 0) {
    const CArray<CGmtTime>& pts = m_pExpertTrade->GetTradePoint();
    CNodeData first, last;
    seq->GetAt(0, first);
    seq->GetAt(nodes - 1, last);
    if (!(pts[0].GetTime() > int64_t(last.m_iID)) && !(pts[pts.GetSize() - 1].GetTime() < int64_t(first.m_iID)))
      for (int j = 0; j < nodes; ++j) {
        CNodeData n;
        int x = 0, lo = 0, hi = 0;
        if (!seq->GetAt(j, n) || !GetBarRows(j, x, lo, hi)) continue;
        for (INT_PTR k = 0; k < pts.GetSize(); ++k)
          if (pts[k].GetTime() == int64_t(n.m_iID)) {
            m_aChartMarks.push_back({CRect(x - 8, lo + 1, x + 8, lo + 17), EMKExpert, CString()});
            break;
          }
      }
  }

  // the strategy trades: one box per trade time, a count where several share it
  if (!m_mapStrategyRecords.empty()) {
    for (int j = 0; j < nodes; ++j) {
      CNodeData n;
      int x = 0, lo = 0, hi = 0;
      if (!seq->GetAt(j, n) || !GetBarRows(j, x, lo, hi)) continue;
      for (const auto& [t, r] : m_mapStrategyRecords) {
        if (!IsSameDay(t, int64_t(n.m_iID))) continue;
        const CRect box = r.iDirection == 1 ? CRect(x - kMark / 2, lo + 2, x + kMark / 2, lo + 2 + kMark)
                                            : CRect(x - kMark / 2, hi - 1 - kMark, x + kMark / 2, hi - 1);
        m_mapStrategyMarks[t] = box;
      }
    }
    for (const auto& [t, box] : m_mapStrategyMarks) {
      const size_t count = m_mapStrategyRecords.count(t);
      if (count >= 2) {
        CString s;
        s.Format(u"%d", int(count));
        m_aChartMarks.push_back({box, EMKSeveral, s});
      } else {
        const bool buy = m_mapStrategyRecords.find(t)->second.iDirection == 1;
        m_aChartMarks.push_back({box, buy ? EMKBuy : EMKSell, CString(buy ? u"B" : u"S")});
      }
    }
  }
  return true;
}

void CIoViewKLine::DrawChartMarks(CDC* pDC) {
  if (!pDC || !BuildChartMarks()) return;
  CFont font;
  font.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
  CFont* oldFont = pDC->SelectObject(&font);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldText = pDC->SetTextColor(RGB(255, 255, 255));
  for (const T_ChartMark& m : m_aChartMarks) {
    const CRect& r = m.rc;
    COLORREF fill = RGB(230, 40, 40);
    switch (m.eKind) {
      case EMKExit:
      case EMKSell: fill = RGB(0, 170, 80); break;
      case EMKExpert: fill = RGB(240, 200, 0); break;
      case EMKSeveral: fill = RGB(230, 120, 0); break;
      default: break;
    }
    CBrush brush(fill);
    CPen pen(PS_SOLID, 1, fill);
    CBrush* ob = pDC->SelectObject(&brush);
    CPen* op = pDC->SelectObject(&pen);
    const int cx = r.CenterPoint().x;
    if (m.eKind == EMKEnter) {
      // an arrow up under the bar
      POINT pts[3] = {{cx, r.top}, {r.right - 2, r.top + 8}, {r.left + 2, r.top + 8}};
      pDC->Polygon(pts, 3);
      pDC->FillSolidRect(cx - 2, r.top + 8, 5, r.Height() - 8, fill);
    } else if (m.eKind == EMKExit) {
      POINT pts[3] = {{cx, r.bottom - 1}, {r.right - 2, r.bottom - 9}, {r.left + 2, r.bottom - 9}};
      pDC->Polygon(pts, 3);
      pDC->FillSolidRect(cx - 2, r.top, 5, r.Height() - 8, fill);
    } else if (m.eKind == EMKExpert) {
      POINT pts[4] = {{cx, r.top}, {r.right - 1, r.top + 8}, {cx, r.bottom - 1}, {r.left, r.top + 8}};
      pDC->Polygon(pts, 4);
    } else {
      pDC->RoundRect(r.left, r.top, r.right, r.bottom, 4, 4);
      CRect t = r;
      if (m.eKind == EMKSell) t.OffsetRect(0, -1);
      pDC->DrawText(m.StrText, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    pDC->SelectObject(ob);
    pDC->SelectObject(op);
  }
  pDC->SetTextColor(oldText);
  pDC->SetBkMode(oldMode);
  pDC->SelectObject(oldFont);
}
