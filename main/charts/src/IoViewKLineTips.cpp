// The K-line main chart's marks that tie it to other information (ex-rights
// days, investment-diary notes, information-mine items), the latest-price
// line, the tips over the marks the view drew (ex-rights, diary notes,
// information mines, strategy trades) and the double click on a note or a mine.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <numeric>

#include "ChartCurve.h"
#include "ChartRegion.h"
#include "IoViewKLine.h"
#include "IoViewShare.h"
#include "Language.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "NodeSequence.h"
#include "RealtimePrice.h"
#include "WeightData.h"
#include "WebHooks.h"

namespace {

// The zero-padded, fixed-width fields make text order equal to day order, which the lower_bound
// and the "<" on mine keys in DrawInfoMineMarks rely on. A time of 90000 seconds becomes
// "1970-01-02 00:00:00".
CString DayText(int64_t t) {
  // the start of the market's day (its times are the exchange's clock read as
  // GMT), as the information-mine keys are written
  const std::time_t v = static_cast<std::time_t>(t);
  std::tm lt{};
  gmtime_r(&v, &lt);
  CString s;
  s.Format(u"%04d-%02d-%02d %02d:%02d:%02d", lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, 0, 0, 0);
  return s;
}

}  // namespace

// A record counts when it has a time and at least one positive figure. DrawWeightMarks and GetTips
// share this test, so a record that gets no mark gets no tip either.
bool CIoViewKLine::IsValidWeightRecord(const CWeightData& w) {
  return w.m_Time.GetTime() > 0 && (w.m_fBonusShares > 0.f || w.m_fRightsShares > 0.f || w.m_fRightsPrice > 0.f ||
                                    w.m_fCashDividend > 0.f || w.m_fAddShares > 0.f);
}

// Callers take n from the curve's nodes and then read axis[n - 1], so the axis must be at least as
// long as the curve and the curve must not be empty. The test also covers GetMainNode, which is
// why the drawing methods use the node without a null check once this has passed.
bool CIoViewKLine::IsMarkAxisReady() {
  T_MerchNodeUserData* p = GetMainNode();
  CChartCurve* dep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
  if (!p || !p->m_pMerchNode || !dep || !dep->GetNodes()) return false;
  const INT_PTR axis = m_pRegionMain->GetAxisNodes().GetSize();
  return axis > 0 && axis >= dep->GetNodes()->GetSize() && dep->GetNodes()->GetSize() > 0;
}

// The cell is 15 pixels wide and lies in the strip below the curves: a centre of 100 gives 93 up
// to, but not including, 108. The index is not checked here, so it must already be within the
// axis.
CRect CIoViewKLine::MarkCellOf(int iAxisNode) {
  const CAxisNode& a = m_pRegionMain->GetAxisNodes()[iAxisNode];
  return CRect(a.m_iCenterPixel - 7, m_pRegionMain->GetRectCurves().bottom, a.m_iCenterPixel + 8,
               m_pRegionMain->GetRectRegion().bottom);
}

// Rebuilds m_aWeightMarkRects in step with the merch's weight records, because GetTips uses the
// position of a hit rectangle as the record's index. The list is emptied before the early returns,
// so a draw that shows no marks leaves no old hit areas behind.
void CIoViewKLine::DrawWeightMarks(CDC* pDC) {
  m_aWeightMarkRects.RemoveAll();
  if (!pDC || !IsMarkAxisReady()) return;
  CMerch* merch = GetMainNode()->m_pMerchNode;
  const CArray<CWeightData>& w = merch->m_aWeightDatas;
  if (w.GetSize() == 0) return;
  const CArray<CAxisNode>& axis = m_pRegionMain->GetAxisNodes();
  const int n = static_cast<int>(m_pRegionMain->GetDependentCurve()->GetNodes()->GetSize());
  // The span ends at the curve's last bar, not at the end of the axis, which may have more nodes
  // than there are bars.
  const int64_t from = axis[0].m_iTimeId, to = axis[n - 1].m_iTimeId;
  const int saved = pDC->SaveDC();
  if (CFont* f = GetIoViewFontObject(1)) pDC->SelectObject(f);
  pDC->SetTextColor(GetIoViewColor(ESCRise));
  pDC->SetBkMode(TRANSPARENT);
  // k is carried from record to record, so the axis is walked once for the whole list. This needs
  // the records in ascending time.
  int k = 0;
  const int count = static_cast<int>(axis.GetSize());
  for (INT_PTR i = 0; i < w.GetSize(); ++i) {
    CRect cell(0, 0, 0, 0);
    const int64_t t = w[i].m_Time.GetTime();
    if (t >= from && t <= to && IsValidWeightRecord(w[i])) {
      while (k < count && int64_t(axis[k].m_iTimeId) < t) ++k;
      // a record of a day without a bar marks the last bar before it
      if (k < count && !IsSameDay(axis[k].m_iTimeId, t)) --k;
      // With bars on Monday and Wednesday, a Tuesday record stops the walk at Wednesday, fails the
      // same-day test and steps back to Monday. A record later than the last axis node leaves k at
      // count, and nothing is drawn for it.
      if (k >= 0 && k < count) {
        cell = MarkCellOf(k);
        pDC->DrawText(u"△", cell, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
      }
      // The step back can leave k at -1, which would be a bad index when the next record resumes
      // the walk.
      k = std::max(k, 0);
    }
    // A record without a mark still adds its empty rectangle. Leaving it out would shift the later
    // entries and give their marks another record's tip. An empty rectangle contains no point, so
    // it can't be hit.
    m_aWeightMarkRects.Add(cell);
  }
  pDC->RestoreDC(saved);
}

// Walks the bars and the sorted items backwards together. Each item goes to the latest shown bar
// whose day is not after its own, so an item from a day without a bar lands on the bar before it,
// and items older than the first shown bar get no mark.
void CIoViewKLine::DrawInfoMineMarks(CDC* pDC) {
  m_mapMineMarks.clear();
  T_MerchNodeUserData* p = GetMainNode();
  if (!pDC || !IsMarkAxisReady() || p->m_eTimeIntervalCompare != ENTIDay || m_mapLandMine.empty()) return;
  const CArray<CAxisNode>& axis = m_pRegionMain->GetAxisNodes();
  const int n = static_cast<int>(m_pRegionMain->GetDependentCurve()->GetNodes()->GetSize());
  const CRect curves = m_pRegionMain->GetRectCurves();
  const int bandTop = curves.top - 10, bandBottom = curves.top - 2;
  // items after the shown span are left out
  auto it = m_mapLandMine.end();
  // Adding a day less one second moves the search past the last shown bar's own day, to the first
  // loaded bar of a later day. If there is none, the iterator stays at the end and the newest
  // items go to the last bar.
  const CGmtTime after(int64_t(axis[n - 1].m_iTimeId) + 86399);
  const long next = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(p->m_aKLinesCompare, after);
  if (next >= 0 && next < p->m_aKLinesCompare.GetSize()) {
    const CString d = DayText(p->m_aKLinesCompare[next].m_TimeCurrent.GetTime());
    // The iterator is an exclusive end: items from the next bar's day onwards are dropped, those
    // in the gap stay. If the last shown bar is a Friday and the next a Monday, a Saturday item is
    // marked on Friday.
    it = m_mapLandMine.lower_bound(d);
  }
  for (int k = n - 1; k >= 0 && it != m_mapLandMine.begin(); --k) {
    const CString s = DayText(axis[k].m_iTimeId);
    int items = 0;
    const CRect cell(axis[k].m_iCenterPixel - 4, bandTop, axis[k].m_iCenterPixel + 4, bandBottom);
    while (it != m_mapLandMine.begin()) {
      auto prev = std::prev(it);
      if (prev->first < s) break;
      // Items with the same key share one entry here. GetTips gets them all back through
      // equal_range on m_mapLandMine.
      m_mapMineMarks[prev->first] = cell;
      ++items;
      it = prev;
    }
    if (items == 0) continue;
    const CPoint c = cell.CenterPoint();
    // One item gives a square of 3 pixels, several give one of 4: around a centre of 100 it runs
    // from 99 to 102, or from 98 to 102, the right edge excluded.
    const int grow = items > 1 ? 1 : 0;
    const CRect mark(c.x - 1 - grow, c.y - 1 - grow, c.x + 2, c.y + 2);
    pDC->FillSolidRect(&mark, 0xFF00FF);
    // one pixel beyond each corner
    for (const CPoint& q : {CPoint(mark.left - 1, mark.top - 1), CPoint(mark.right, mark.top - 1),
                            CPoint(mark.left - 1, mark.bottom), CPoint(mark.right, mark.bottom)})
      pDC->SetPixel(q.x, q.y, 0xFF00FF);
  }
}

// Asks the hook anew on each call and keeps nothing. False covers a missing merch, a missing hook
// and an empty answer alike, and the list is then empty, except that a hook is free to fill it
// only when it is called.
bool CIoViewKLine::QueryMerchNotes(std::vector<T_UserNoteInfo>& aNotes) {
  aNotes.clear();
  T_MerchNodeUserData* p = GetMainNode();
  CMerch* merch = p ? p->m_pMerchNode : nullptr;
  auto query = GetWebHooks().pfnQueryUserNotes;
  if (!merch || !query) return false;
  query(CMerchKey(merch->m_iMarketId, merch->m_StrMerchCode), aNotes);
  return !aNotes.empty();
}

// Places notes as DrawInfoMineMarks places items, but compares times as numbers rather than day
// texts. The query stands last in the condition, so the hook is not called for a chart that can't
// show notes.
void CIoViewKLine::DrawNoteMarks(CDC* pDC) {
  m_mapNoteMarks.clear();
  T_MerchNodeUserData* p = GetMainNode();
  std::vector<T_UserNoteInfo> notes;
  if (!pDC || !IsMarkAxisReady() || p->m_eTimeIntervalCompare != ENTIDay || !QueryMerchNotes(notes)) return;
  // newest first (the store keeps them by time; a file out of order is sorted here)
  std::vector<size_t> order(notes.size());
  // The positions are sorted, not the notes, and the stable sort keeps notes of equal time in the
  // store's order.
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return notes[a].m_Time.GetTime() > notes[b].m_Time.GetTime(); });
  const CArray<CAxisNode>& axis = m_pRegionMain->GetAxisNodes();
  const int n = static_cast<int>(m_pRegionMain->GetDependentCurve()->GetNodes()->GetSize());
  // at counts through the sorted positions and only moves forward. Notes older than the first
  // shown bar are left over at the end and get no mark.
  size_t at = 0;
  // notes after the shown span are left out
  const CGmtTime after(int64_t(axis[n - 1].m_iTimeId) + 86399);
  const long next = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(p->m_aKLinesCompare, after);
  if (next >= 0 && next < p->m_aKLinesCompare.GetSize()) {
    const int64_t bound = p->m_aKLinesCompare[next].m_TimeCurrent.GetTime();
    while (at < order.size() && notes[order[at]].m_Time.GetTime() >= bound) ++at;
  }
  const int saved = pDC->SaveDC();
  if (CFont* f = GetIoViewFontObject(1)) pDC->SelectObject(f);
  pDC->SetTextColor(0xFF00FF);
  pDC->SetBkMode(TRANSPARENT);
  for (int k = n - 1; k >= 0 && at < order.size(); --k) {
    const int64_t bar = axis[k].m_iTimeId;
    bool drawn = false;
    while (at < order.size() && notes[order[at]].m_Time.GetTime() >= bar) {
      CRect cell = MarkCellOf(k);
      // The sign is drawn once for a bar, however many notes fall on it, but each note's id still
      // records the cell so that the tip and the double click can find them all.
      if (!drawn) pDC->DrawText(u"☀", cell, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
      drawn = true;
      m_mapNoteMarks[notes[order[at]].m_uiId] = cell;
      ++at;
    }
  }
  pDC->RestoreDC(saved);
}

// The bar index only guards against clicks outside the axis. What was hit is decided by the point
// and the rectangles stored by the last draw, with notes tried before mines.
void CIoViewKLine::OnChartDBClick(CPoint pt, int iBarIndex) {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || !p->m_pMerchNode || !IsMarkAxisReady() || iBarIndex < 0 ||
      iBarIndex >= m_pRegionMain->GetAxisNodes().GetSize())
    return;
  auto show = GetWebHooks().pfnShowNotePad;
  // Notes on one bar share a cell, so the first id in the map that the store still has is opened.
  // An id that is gone from the store lets the search go on to the next mark.
  for (const auto& [id, rc] : m_mapNoteMarks) {
    if (!rc.PtInRect(pt)) continue;
    std::vector<T_UserNoteInfo> notes;
    QueryMerchNotes(notes);
    for (const T_UserNoteInfo& note : notes)
      if (note.m_uiId == id) {
        if (show) show(1, &note.m_Time, nullptr);
        return;
      }
  }
  for (const auto& [key, rc] : m_mapMineMarks) {
    if (!rc.PtInRect(pt)) continue;
    int v[6] = {0, 0, 0, 0, 0, 0};
    // Three fields are enough: "2024-03-05" reads as that day at 00:00:00, because the fields that
    // were not read keep their zeros.
    const int read = std::sscanf(qtstr::ToUtf8(key).c_str(), "%d-%d-%d %d:%d:%d", &v[0], &v[1], &v[2], &v[3], &v[4],
                                 &v[5]);
    if (read > 2 && show) {
      const CGmtTime at(v[0], v[1], v[2], v[3], v[4], v[5]);
      show(0, &at, nullptr);
    }
    return;
  }
}

// Takes a copy of the merch's items, which the marks and tips then read, and does so on any
// interval. The redraw is limited to the day chart, where DrawInfoMineMarks draws. An unchanged
// set returns early and costs no redraw.
void CIoViewKLine::OnInfoMinesChanged(CMerch* pMerch) {
  if (!pMerch || pMerch != m_pMerchXml) return;
  auto same = [](const std::multimap<CString, CLandMineTitle>& a, const std::multimap<CString, CLandMineTitle>& b) {
    // Equal sizes are what allow the loop below to test just one of its two iterators for the end.
    if (a.size() != b.size()) return false;
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
      if (x->second.m_iInfoIndex != y->second.m_iInfoIndex || x->second.m_iConLen != y->second.m_iConLen ||
          x->second.m_StrCRC32 != y->second.m_StrCRC32 || x->second.m_StrUpdateTime != y->second.m_StrUpdateTime)
        return false;
    return true;
  };
  if (same(pMerch->m_mapLandMine, m_mapLandMine)) return;
  m_mapLandMine = pMerch->m_mapLandMine;
  T_MerchNodeUserData* p = GetMainNode();
  if (m_pRegionMain && p && p->m_pMerchNode && p->m_eTimeIntervalCompare == ENTIDay) {
    m_pRegionMain->SetDrawFlag(kDrawAll);
    if (m_hWnd) Invalidate();
  }
}

namespace {
// A framed price label of height iHeight centred on y between iLeft and
// iRight, moved inside rcBounds at its top and bottom.
void DrawPriceLabel(CDC* pDC, int iLeft, int iRight, int y, int iHeight, const CRect& rcBounds, COLORREF clrBack,
                    COLORREF clrText, const CString& StrText) {
  // Subtracting the full height from the bottom keeps an odd height exact: y 100 and height 15
  // give 92 to 107.
  CRect box(iLeft, y + iHeight / 2 - iHeight, iRight, y + iHeight / 2);
  // Near an edge the label hangs below y or stands above it instead of being centred. The callers
  // draw it only if two label heights fit, so for a y within the bounds the moved box stays
  // inside.
  if (box.top < rcBounds.top)
    box = CRect(box.left, y, box.right, y + iHeight);
  else if (box.bottom > rcBounds.bottom)
    box = CRect(box.left, y - iHeight, box.right, y);
  pDC->FillSolidRect(box, clrBack);
  pDC->SetTextColor(clrText);
  pDC->SetBkMode(TRANSPARENT);
  pDC->DrawText(StrText, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The empty brush makes Rectangle draw just the frame; a filled one would cover the text. The
  // frame takes the pen that is in the DC, which is the dashed one when DrawLatestPriceLine calls.
  pDC->SelectStockObject(NULL_BRUSH);
  pDC->Rectangle(box);
}
// The quote on the chart's scale: under an adjustment the newest bar's close
// (a combined bar closes with its newest base bar) was moved by its factor,
// and the quote goes with it.
float QuoteOnChart(const T_MerchNodeUserData* p, float fPrice) {
  // If the newest base bar closed at 20 and is shown at 10, a quote of 22 is placed at 11.
  const INT_PTR raw = p->m_aKLinesFull.GetSize(), shown = p->m_aKLinesCompare.GetSize();
  if (GetWeightMode() == 2 || raw == 0 || shown == 0) return fPrice;
  const CKLine& a = p->m_aKLinesFull[raw - 1];
  const CKLine& b = p->m_aKLinesCompare[shown - 1];
  // Written as a negated "greater than", the test turns away NaN as well as zero and negative
  // closes before the division.
  if (!(a.m_fPriceClose > 0.f) || !(b.m_fPriceClose > 0.f)) return fPrice;
  return fPrice * (b.m_fPriceClose / a.m_fPriceClose);
}
}  // namespace

// Also decides where the price label goes: m_bLatestLabelMoved is set here and read by
// DrawLatestPriceAxisLabel, so this has to run first in a paint.
void CIoViewKLine::DrawLatestPriceLine(CDC* pDC) {
  CChartCurve* dep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
  T_MerchNodeUserData* p = GetMainNode();
  CMerch* merch = p ? p->m_pMerchNode : nullptr;
  if (!pDC || !dep || !dep->GetNodes() || dep->GetNodes()->GetSize() == 0 || !merch ||
      !merch->m_pRealtimePrice || !(merch->m_pRealtimePrice->m_fPriceNew > 0.f))
    return;
  const float quote = merch->m_pRealtimePrice->m_fPriceNew;
  const float refer = GetMerchReportType(merch) == 0 ? merch->m_pRealtimePrice->m_fPricePrevSettle
                                                    : merch->m_pRealtimePrice->m_fPricePrevClose;
  // The colour compares the quote before adjustment with the reference; only the position and the
  // text use the adjusted price.
  const COLORREF colour =
      GetIoViewColor(refer == quote ? ESCKeep : refer > quote ? ESCFall : ESCRise);
  const float price = QuoteOnChart(p, quote);
  int ry = 0, rx = 0;
  const int last = static_cast<int>(dep->GetNodes()->GetSize()) - 1;
  // Both conversions are made before anything is selected into the DC, so this return has nothing
  // to restore.
  if (!dep->PriceYToRegionY(price, ry, true) || !m_pRegionMain->NodePosToRegionX(last, rx)) return;
  const int y = m_pRegionMain->RegionYToClient(ry), x = m_pRegionMain->RegionXToClient(rx);
  const CRect region = m_pRegionMain->GetRectCurves();
  CPen dash(PS_DASH, 1, 0xFD9930);
  CBrush dot(colour);
  CPen* op = pDC->SelectObject(&dash);
  CBrush* ob = pDC->SelectObject(&dot);
  pDC->MoveTo(region.left, y);
  pDC->LineTo(region.right, y);
  pDC->Ellipse(x - 3, y - 3, x + 3, y + 3);
  const CString text = FormatValueText(price, false, false);
  CFont* f = GetIoViewFontObject(1);
  CFont* of = f ? pDC->SelectObject(f) : nullptr;
  const CSize ext = pDC->GetTextExtent(text);
  const int w = ext.cx + 5, h = ext.cy + 2;
  // The label leaves the chart when it would come too close to the last bar's dot. With the right
  // edge at 800 and w 50 it starts at 750: a dot at 739 keeps it here, one at 740 sends it to the
  // axis.
  m_bLatestLabelMoved = x + 10 >= region.right - w ? 1 : 0;
  if (2 * h < region.Height() && !m_bLatestLabelMoved) {
    DrawPriceLabel(pDC, region.right - w, region.right, y, h, region, GetIoViewColor(ESCBackground), colour, text);
  }
  // The pen and brush are locals, so the old objects must be back in the DC before their
  // destructors delete them.
  if (of) pDC->SelectObject(of);
  pDC->SelectObject(ob);
  pDC->SelectObject(op);
}

// Draws the label that DrawLatestPriceLine left out for lack of room. The height comes from the
// main region's scale, so the label lines up with the dashed line, and the box takes the full
// width of the axis.
void CIoViewKLine::DrawLatestPriceAxisLabel(CChartRegion* pAxis, CDC* pDC) {
  CChartCurve* dep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
  T_MerchNodeUserData* p = GetMainNode();
  CMerch* merch = p ? p->m_pMerchNode : nullptr;
  if (!m_bLatestLabelMoved || !pAxis || !pDC || !dep || !dep->GetNodes() ||
      dep->GetNodes()->GetSize() == 0 || !merch || !merch->m_pRealtimePrice)
    return;
  const float quote = merch->m_pRealtimePrice->m_fPriceNew;
  const float refer = GetMerchReportType(merch) == 0 ? merch->m_pRealtimePrice->m_fPricePrevSettle
                                                    : merch->m_pRealtimePrice->m_fPricePrevClose;
  if (!(quote > 0.f) || !(refer > 0.f)) return;
  const float price = QuoteOnChart(p, quote);
  int ry = 0;
  if (!dep->PriceYToRegionY(price, ry, true)) return;
  const int y = m_pRegionMain->RegionYToClient(ry);
  const COLORREF colour = GetIoViewColor(refer == quote ? ESCKeep : refer > quote ? ESCFall : ESCRise);
  const CString text = FormatValueText(price, false, true);
  CFont* f = GetIoViewFontObject(1);
  CFont* of = f ? pDC->SelectObject(f) : nullptr;
  const int h = pDC->GetTextExtent(text).cy + 2;
  const CRect axis = pAxis->GetRectRegion();
  if (2 * h < axis.Height()) {
    DrawPriceLabel(pDC, axis.left, axis.right, y, h, axis, GetIoViewColor(ESCBackground), colour, text);
  }
  if (of) pDC->SelectObject(of);
}

// The kinds of mark are tried in a fixed order and the first that answers wins: index events,
// ex-rights, notes, mines, trades. StrTitle must come in empty, since the note and mine parts take
// a filled title as already set.
bool CIoViewKLine::GetTips(CPoint pt, CString& StrBody, CString& StrTitle) {
  StrBody.Empty();
  CLanguage& lg = CLanguage::GetInistance();
  // the sane index's events, while it is shown
  if (m_bShowSaneIndex && m_aSaneNodes.GetSize() > 0)
    for (const T_SaneEventRect& e : m_aSaneEventRects)
      if (e.rc.PtInRect(pt)) return GetSaneIndexTip(StrBody, e.iNode);
  // ex-rights: a hit always answers
  for (INT_PTR j = 0; j < m_aWeightMarkRects.GetSize(); ++j) {
    if (!m_aWeightMarkRects[j].PtInRect(pt)) continue;
    if (!m_pMerchXml) return false;
    const CArray<CWeightData>& w = m_pMerchXml->m_aWeightDatas;
    // The records may have changed since the marks were drawn, so the index and the record are
    // checked again.
    if (j < w.GetSize() && IsValidWeightRecord(w[j])) {
      const CWeightData& r = w[j];
      struct Line {
        float v;
        const char16_t* key;
        const char16_t* text;
        float scale;
      };
      // The stored figures are scaled up: a bonus of 30000 reads as 3.00 shares, a dividend of
      // 2500 as 2.50. A translated text must keep its single %.2f, as one double is passed.
      const Line lines[] = {
          {r.m_fBonusShares, u"IoViewKLine_2682_0", u"每10股送 %.2f 股", 10000.f},
          {r.m_fRightsShares, u"IoViewKLine_2683_0", u"每10股配 %.2f 股", 10000.f},
          {r.m_fRightsPrice, u"IoViewKLine_2684_0", u"  配股价 %.2f 元", 1000.f},
          {r.m_fCashDividend, u"IoViewKLine_2685_0", u"每10股派现 %.2f 元", 1000.f},
          {r.m_fAddShares, u"IoViewKLine_2686_0", u"每10股转增 %.2f 股", 10000.f},
      };
      CString body;
      for (const Line& l : lines) {
        if (!(l.v > 0.f)) continue;
        CString s;
        s.Format(lg.TranslateText(l.key, l.text), double(l.v / l.scale));
        body += s + u"\r\n";
      }
      if (!body.IsEmpty()) {
        const std::time_t v = static_cast<std::time_t>(r.m_Time.GetTime());
        std::tm lt{};
        gmtime_r(&v, &lt);  // the market's fields (zone +8) kept as GMT
        StrBody.Format(lg.TranslateText(u"IoViewKLine_2677_0", u"除权,除息: %04d/%02d/%02d\r\n"), lt.tm_year + 1900,
                       lt.tm_mon + 1, lt.tm_mday);
        StrBody += body;
        StrTitle = lg.TranslateText(u"IoViewKLine_2674_0", u"权息资料变动");
      }
    }
    return !StrBody.IsEmpty();
  }
  // investment-diary notes: the texts of every note under the point, in the store's order
  if (!m_mapNoteMarks.empty()) {
    // The marks hold just ids, so the texts are fetched again. The body gathers each note that was
    // hit, while the title takes its date from the first one.
    std::vector<uint32_t> hit;
    for (const auto& [id, rc] : m_mapNoteMarks)
      if (rc.PtInRect(pt)) hit.push_back(id);
    std::vector<T_UserNoteInfo> notes;
    if (!hit.empty() && QueryMerchNotes(notes)) {
      for (const T_UserNoteInfo& note : notes) {
        if (std::find(hit.begin(), hit.end(), note.m_uiId) == hit.end()) continue;
        StrBody += note.m_StrTitle + u"\r\n";
        if (!StrTitle.IsEmpty()) continue;
        std::tm lt{};
        note.m_Time.GetLocalTm(&lt);
        StrTitle.Format(lg.TranslateText(u"IoViewKLine_2753_0", u"投资日记:%04d/%02d/%02d/%s"), lt.tm_year + 1900,
                        lt.tm_mon + 1, lt.tm_mday, GetWeekdayText(CTime(note.m_Time.GetTime())).GetString());
      }
      // If the notes that were hit are gone from the store, the title is still empty and the later
      // kinds of mark get their turn.
      if (!StrTitle.IsEmpty()) return true;
    }
  }
  // information mines: every record of the keys under the point, newest first
  if (!m_mapMineMarks.empty()) {
    for (const auto& [key, rc] : m_mapMineMarks) {
      if (!rc.PtInRect(pt) || key.IsEmpty()) continue;
      auto range = m_mapLandMine.equal_range(key);
      // Keys run from old to new, so putting each text in front turns the order round: A from the
      // first day and B from the second give B, then A.
      for (auto it = range.first; it != range.second; ++it) StrBody.Insert(0, it->second.m_StrContent + u"\r\n");
      if (StrTitle.IsEmpty()) StrTitle = lg.TranslateText(u"IoViewKLine_2800_0", u"历史信息地雷(双击查看)");
    }
    if (!StrTitle.IsEmpty()) return true;
  }
  // strategy trades
  for (const auto& [t, rc] : m_mapStrategyMarks) {
    if (!rc.PtInRect(pt)) continue;
    // A mark for several trades gets no text but still answers true; its details open through
    // OpenStrategyMarkAt on a click.
    if (m_mapStrategyRecords.count(t) == 1) {
      const T_StrategyTradeRecord& r = m_mapStrategyRecords.find(t)->second;
      // the market's clock, whatever the machine's zone
      const std::time_t v = static_cast<std::time_t>(r.iTime);
      std::tm lt{};
      gmtime_r(&v, &lt);
      StrTitle = lg.TranslateText(u"IoViewKLine_2801_0", u"策略交易信息");
      CString s;
      // Format takes variable arguments, so the string is passed as a plain character pointer
      // rather than as an object.
      s.Format(lg.TranslateText(u"IoViewKLine_2802_0", u"策略名称  %s\n"), static_cast<const char16_t*>(r.StrStrategyName));
      StrBody += s;
      s.Format(lg.TranslateText(u"IoViewKLine_2803_0", u"策略时间  %02d-%02d %02d:%02d\n"), lt.tm_mon + 1, lt.tm_mday,
               lt.tm_hour, lt.tm_min);
      StrBody += s;
      // Only 1 reads as a buy; any other value is shown as a sale.
      const CString dir = r.iDirection == 1 ? lg.TranslateText(u"IoViewKLine_2805_0", u"买入")
                                            : lg.TranslateText(u"IoViewKLine_2804_0", u"卖出");
      s.Format(lg.TranslateText(u"IoViewKLine_2806_0", u"交易方向  %s\n"), static_cast<const char16_t*>(dir));
      StrBody += s;
      s.Format(lg.TranslateText(u"IoViewKLine_2807_0", u"建议价格  %.2f\n"), double(r.fPrice));
      StrBody += s;
    }
    return true;
  }
  return !StrTitle.IsEmpty();
}
