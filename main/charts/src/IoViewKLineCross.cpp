// The K-line view's cross cursor and data window, the node tips, the X-axis
// cursor text, the mouse's cursor link and the smaller chart callbacks.
#include <algorithm>
#include <utility>

#include "ChartCurve.h"
#include "ChartRegion.h"
#include "FinanceData.h"
#include "FloatFormat.h"
#include "GridQuoteCells.h"
#include "IoViewKLine.h"
#include "IoViewShare.h"
#include "Language.h"
#include "Merch.h"
#include "NodeSequence.h"
#include "RealtimePrice.h"
#include "ReportScheme.h"
#include "WeightData.h"

namespace {
// Rows are numbered 0 to 10 in the order of the captions below, and FillDataWindow writes by these
// numbers. The last row is dropped for merchs that don't show it.
constexpr int kRows = 11;
}

// ---- the data window ----

void CIoViewKLine::InitDataWindow(CGridCtrl* pGrid) {
  if (!pGrid || !::IsWindow(pGrid->m_hWnd)) return;
  CLanguage& lg = CLanguage::GetInistance();
  struct T_Caption {
    const char16_t* key;
    const char16_t* text;
  };
  // clang-format off
  static const T_Caption kCaptions[kRows] = {
    {u"IoViewKLine_491_0", u" 时间"}, {u"IoViewKLine_496_0", u" 数值"}, {u"IoViewKLine_501_0", u" 开盘价"},
    {u"IoViewKLine_506_0", u" 最高价"}, {u"IoViewKLine_512_0", u" 最低价"}, {u"IoViewKLine_517_0", u" 收盘价"},
    {u"IoViewKLine_522_0", u" 成交量"}, {u"IoViewKLine_528_0", u" 成交额"}, {u"IoViewKLine_539_0", u" 涨幅"},
    {u"IoViewKLine_544_0", u" 振幅"}, {u"IoViewKLine_550_0", u" 换手率"},
  };
  // clang-format on
  pGrid->SetDefCellHeight(19);
  if (pGrid->GetColumnCount() != 2) pGrid->SetColumnCount(2);
  pGrid->SetRowCount(kRows);
  const LOGFONT* font = GetIoViewFont(1);
  for (int r = 0; r < kRows; ++r) {
    pGrid->SetRowHeight(r, 19);
    // Rows 1 to 5, 8 and 9 use the symbol cell, which takes text made by the Float2Symbol
    // functions. Rows 6, 7 and 10 hold plain text. The type is set before the texts and formats so
    // that these land on the final cell.
    if (r >= 1 && r <= 9 && r != 6 && r != 7) {
      pGrid->SetCellType(r, 1, RUNTIME_CLASS(CGridCellSymbol));
      if (auto* s = dynamic_cast<CGridCellSymbol*>(pGrid->GetCell(r, 1))) s->SetSignFlags(r >= 8 ? 4 : 0);
    }
    if (CGridCellBase* c = pGrid->GetCell(r, 0)) {
      c->SetText(lg.TranslateText(kCaptions[r].key, kCaptions[r].text));
      c->SetFormat(0x824);
      if (font) c->SetFont(font);
    }
    if (CGridCellBase* c = pGrid->GetCell(r, 1)) {
      c->SetFormat(0x826);
      if (font) c->SetFont(font);
      if (r == 6 || r == 10) c->SetTextClr(GetIoViewColor(16));
      if (r == 7) c->SetTextClr(GetIoViewColor(10));
    }
  }
  // Row 7 changes its caption between holdings and amount, so its cell is kept for later
  // relabelling.
  m_pCellRow7Caption = pGrid->GetCell(7, 0);
}

// Renews the texts after a change of the interface, then lets the base class do its share.
bool CIoViewKLine::OnUiUpdateMsg() {
  CGridCtrl& g = m_GridDataWindow;
  if (m_bDataWindowBuilt && ::IsWindow(g.m_hWnd)) {
    // the captions again, the rows the merch has kept
    const int rows = g.GetRowCount();
    InitDataWindow(&g);
    // InitDataWindow has just set eleven rows again; a merch that was showing ten gets its ten
    // back.
    if (g.GetRowCount() != rows) g.SetRowCount(rows);
    if (m_pCellRow7Caption && m_pMerchXml)
      m_pCellRow7Caption->SetText(IsFutureMerch(m_pMerchXml)
                                      ? CLanguage::GetInistance().TranslateText(u"IoViewKLine_14031_0", u" 持仓量")
                                      : CLanguage::GetInistance().TranslateText(u"IoViewKLine_14035_0", u" 成交额"));
    g.Invalidate();
  }
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
    if (T_MerchNodeUserData* p = m_MerchParamArray[i]; p && p->m_pMerchNode == m_pMerchXml) UpdateMerchTitle(p);
  DelayRedraw();
  return CIoViewChart::OnUiUpdateMsg();
}

// Builds the grid on the first showing only; later calls just make it visible. A null argument
// stands for the view's own data window.
void CIoViewKLine::ShowDataWindow(CGridCtrl* pGrid) {
  CGridCtrl* grid = pGrid ? pGrid : &m_GridDataWindow;
  if (!::IsWindow(grid->m_hWnd)) return;
  if (!m_bDataWindowBuilt) {
    InitDataWindow(grid);
    m_bDataWindowBuilt = 1;
    ResizeDataWindow();
  }
  grid->ShowWindow(SW_SHOW);
}

// Fits the caption of row 7 and the number of rows to the current merch. FillDataWindow and
// SetDataWindowValue call it before writing, so a row is in place before its value arrives.
void CIoViewKLine::SetDataWindowRows() {
  CGridCtrl& g = m_GridDataWindow;
  if (!::IsWindow(g.m_hWnd) || !m_bDataWindowBuilt || !m_pMerchXml) return;
  CLanguage& lg = CLanguage::GetInistance();
  // The pointer is fetched anew on each call, because the grid may have replaced its cells since
  // the last one.
  if ((m_pCellRow7Caption = g.GetCell(7, 0)) != nullptr)
    m_pCellRow7Caption->SetText(IsFutureMerch(m_pMerchXml) ? lg.TranslateText(u"IoViewKLine_14031_0", u" 持仓量")
                                                           : lg.TranslateText(u"IoViewKLine_14035_0", u" 成交额"));
  const int type = GetMerchReportType(m_pMerchXml);
  // Report types 1 and 4 have the turnover row and get 11 rows; other types get 10.
  const int want = (type == 1 || type == 4) ? 11 : 10;
  if (g.GetRowCount() == want) return;
  g.SetRowCount(want);
  // A row that was cut off and added again comes back blank, so its height, caption, format,
  // colour and font are set once more.
  if (want == 11) {
    g.SetRowHeight(10, 19);
    if (CGridCellBase* c = g.GetCell(10, 0)) {
      c->SetText(lg.TranslateText(u"IoViewKLine_14052_0", u"换手率"));
      c->SetFormat(0x824);
      if (const LOGFONT* f = GetIoViewFont(1)) c->SetFont(f);
    }
    if (CGridCellBase* c = g.GetCell(10, 1)) {
      c->SetFormat(0x826);
      c->SetTextClr(GetIoViewColor(16));
      if (const LOGFONT* f = GetIoViewFont(1)) c->SetFont(f);
    }
  }
  ResizeDataWindow();
}

void CIoViewKLine::SetDataWindowClipRect(const CRect& rc) {
  (void)rc;
  EnableClipDiff(true);
}

// Writes one bar into the value column. The grid is built and shown first, then its rows are
// fitted to the merch, and only then are texts put in.
void CIoViewKLine::FillDataWindow(const T_DataWindowValues& r) {
  CGridCtrl& g = m_GridDataWindow;
  if (!::IsWindow(g.m_hWnd)) return;
  // Must be read before ShowDataWindow, which makes the window visible; the final block relies on
  // knowing that it was hidden.
  const bool wasHidden = !g.IsWindowVisible();
  if (!m_bDataWindowBuilt || wasHidden) ShowDataWindow(&g);
  SetDataWindowRows();
  CMerch* merch = m_pMerchXml;
  const bool future = IsFutureMerch(merch);
  const bool hk = merch && CReportScheme::IsHKMerch(GetMerchReportType(merch));
  const int d = r.iDecimals;
  const int width = GetValueTextMaxLength(0) + 1;
  // A missing cell is skipped, so a short grid does no harm here.
  auto put = [&](int row, const CString& s) {
    if (CGridCellBase* c = g.GetCell(row, 1)) c->SetText(s);
  };
  CString s;
  put(0, r.StrDate + r.StrTime);
  // The cursor value is its own reference, so it counts as unchanged, while the four prices below
  // are measured against the previous close.
  Float2SymbolStringLimitMaxLength(s, r.fCursorValue, r.fCursorValue, d, width, 1);
  put(1, s);
  const float values[4] = {r.Bar.m_fPriceOpen, r.Bar.m_fPriceHigh, r.Bar.m_fPriceLow, r.Bar.m_fPriceClose};
  for (int i = 0; i < 4; ++i) {
    Float2SymbolStringLimitMaxLength(s, values[i], r.fPrevClose, d, width, 1);
    put(2 + i, s);
  }
  if (hk) {
    put(6, Float2MorvaneString(1, r.Bar.m_fVolume, 0));
  } else {
    Float2StringLimitMaxLength(s, r.Bar.m_fVolume, 0, GetValueTextMaxLength(1), 1, 1);
    put(6, s);
  }
  // For futures, row 7 shows the open holdings instead of the amount, matching the caption chosen
  // in SetDataWindowRows.
  if (future) {
    Float2StringLimitMaxLength(s, r.Bar.m_fHold, 0, GetValueTextMaxLength(1), 1, 1);
    put(7, s);
  } else if (hk) {
    put(7, Float2MorvaneString(1, r.Bar.m_fAmount, 0));
  } else {
    Float2StringLimitMaxLength(s, r.Bar.m_fAmount, 0, GetValueTextMaxLength(1), 1, 1);
    put(7, s);
  }
  const float pc = r.fPrevClose, close = r.Bar.m_fPriceClose;
  // Without a close or a previous close there is no rate, and the dash also avoids dividing by
  // zero.
  if (close == 0.f || pc == 0.f) {
    put(8, u" -");
  } else {
    // The change in percent of the previous close: from 10.00 to 10.50 gives 0.50 / 10.00 * 100 =
    // 5.
    s = Float2SymbolString((close - pc) / pc * 100.f, 0.f, 2, 0, 0, 1, 1);
    put(8, s);
  }
  if (r.Bar.m_fPriceHigh == 0.f || r.Bar.m_fPriceLow == 0.f || pc == 0.f) {
    put(9, u" -");
  } else {
    // The day's span against the previous close, not against the low: high 10.60, low 10.10 and
    // previous close 10.00 give 5.
    s = Float2SymbolString((r.Bar.m_fPriceHigh - r.Bar.m_fPriceLow) * 100.f / pc, 0.f, 2, 0, 0, 1, 0);
    put(9, s);
  }
  const int type = GetMerchReportType(merch);
  if (g.GetRowCount() == 11 && (type == 1 || type == 4 || hk)) {
    float shares = 0.f;
    // Turnover is volume over circulating shares: 2,000,000 out of 100,000,000 shows 2.00%.
    // Without a usable share count the row gets a dash.
    if (GetCirculatingShares(merch, r.Bar, shares) && shares > 0.f) {
      // the feed counts volumes in shares (its markets' volume unit is the lot), here as elsewhere
      s.Format(u"%.2f%%", double(r.Bar.m_fVolume / shares * 100.f));
      put(10, s);
    } else {
      put(10, u" -");
    }
  }
  g.RedrawWindow();
  if (wasHidden) {
    g.ShowWindow(SW_SHOW);
    CRect rc;
    g.GetClientRect(&rc);
    rc.OffsetRect(m_PtDataWindow);
    SetDataWindowClipRect(rc);
    g.RedrawWindow();
  }
}

// Changes only the value row and leaves the bar's other rows as they are. The cross cursor uses it
// outside the main region, where just one number belongs to the position.
void CIoViewKLine::SetDataWindowValue(CGridCtrl* pGrid, float fValue, int iDecimals) {
  CGridCtrl* g = pGrid ? pGrid : &m_GridDataWindow;
  if (!::IsWindow(g->m_hWnd)) return;
  if (!g->IsWindowVisible()) ShowDataWindow(g);
  SetDataWindowRows();
  CString s;
  Float2StringLimitMaxLength(s, fValue, iDecimals, 7, 1);
  if (CGridCellBase* c = g->GetCell(1, 1)) c->SetText(s);
  g->RedrawWindow();
}

// Puts a text in the time row and blanks the values below it, so that no figures of an earlier bar
// stay beside it.
void CIoViewKLine::SetDataWindowTitle(const CString& StrText, bool bShow) {
  CGridCtrl& g = m_GridDataWindow;
  if (!::IsWindow(g.m_hWnd)) return;
  if (g.GetCell(0, 1)) {
    g.GetCell(0, 1)->SetText(StrText + u" ");
    for (int r = 1; r < g.GetRowCount(); ++r)
      if (CGridCellBase* c = g.GetCell(r, 1)) c->SetText(u" ");
  }
  if (bShow) {
    g.ShowWindow(SW_SHOW);
    CRect rc;
    g.GetClientRect(&rc);
    rc.OffsetRect(m_PtDataWindow);
    SetDataWindowClipRect(rc);
    g.RedrawWindow();
  } else {
    HideDataWindow();
  }
}

// Called as the cross cursor moves or leaves. In the main region the node is a whole bar and fills
// the whole window; elsewhere just the value row is updated.
void CIoViewKLine::OnCrossNotify(CChartRegion* pRegion, CNodeData* pNode, float fPrevClose, float fValue, bool bShow) {
  if (!bShow) {
    HideDataWindow();
    return;
  }
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || !pRegion) return;
  CMerch* merch = MainMerch();
  const int d = merch ? merch->m_iSaveDec : 2;
  if (pRegion == m_pRegionMain) {
    if (!pNode) return;
    CKLine bar;
    NodeDataToKLine(*pNode, bar);
    // The bar is remembered for GetCrossBar and for the history trend command, which tests its
    // time.
    m_KLineCross = bar;
    T_DataWindowValues v;
    v.Bar = bar;
    v.fPrevClose = fPrevClose;
    v.fCursorValue = fValue;
    v.iDecimals = d;
    FormatKLineDateTime(bar.m_TimeCurrent, p->m_eTimeIntervalCompare, v.StrDate, v.StrTime, FALSE);
    FillDataWindow(v);
    return;
  }
  if (fValue > 0.f) SetDataWindowValue(&m_GridDataWindow, fValue, d);
}

// Fills the window again from the current bars while the cross is active, for when data changed
// but the cursor didn't move.
void CIoViewKLine::RefreshCrossDataWindow() {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || !m_pRegionMain || !m_pRegionMain->IsActiveCross()) return;
  const int shown = static_cast<int>(p->m_aKLinesShow.GetSize());
  // The cross may stand beyond the last shown bar, so the position is cut to it. An empty list
  // gives -1 and ends the method.
  const int pos = std::min(m_pRegionMain->GetCrossNodePos(), shown - 1);
  if (pos < 0) return;
  const CKLine& bar = p->m_aKLinesShow[pos];
  // Turns the position on screen into one in the full list, where the bar before the first visible
  // one can be found. With the view starting at 100 and pos 5, at is 105 and the previous close
  // comes from 104.
  const INT_PTR at = p->m_iShowPosInFullList + pos;
  m_KLineCross = bar;
  CMerch* merch = MainMerch();
  T_DataWindowValues v;
  v.Bar = bar;
  v.fPrevClose = at > 0 && at <= p->m_aKLinesCompare.GetSize() ? p->m_aKLinesCompare[at - 1].m_fPriceClose : 0.f;
  v.fCursorValue = bar.m_fPriceClose;
  v.iDecimals = merch ? merch->m_iSaveDec : 2;
  FormatKLineDateTime(bar.m_TimeCurrent, p->m_eTimeIntervalCompare, v.StrDate, v.StrTime, FALSE);
  FillDataWindow(v);
}

void CIoViewKLine::GetCrossBar(CKLine& Bar) const {
  // Resetting first leaves the fields not copied below at their defaults rather than at the
  // caller's old values.
  Bar = CKLine();
  Bar.m_TimeCurrent = m_KLineCross.m_TimeCurrent;
  Bar.m_fPriceOpen = m_KLineCross.m_fPriceOpen;
  Bar.m_fPriceClose = m_KLineCross.m_fPriceClose;
  Bar.m_fPriceAvg = m_KLineCross.m_fPriceAvg;
  Bar.m_fPriceHigh = m_KLineCross.m_fPriceHigh;
  Bar.m_fPriceLow = m_KLineCross.m_fPriceLow;
  Bar.m_fVolume = m_KLineCross.m_fVolume;
  Bar.m_fAmount = m_KLineCross.m_fAmount;
}

// Finds the share count valid on the bar's day. The latest finance figure is the starting answer,
// and the weight records replace it for older bars. It returns false when the type or the finance
// data gives no usable count.
bool CIoViewKLine::GetCirculatingShares(CMerch* pMerch, const CKLine& Bar, float& fShares) {
  fShares = 0.f;
  const int type = GetMerchReportType(pMerch);
  if (!pMerch || !pMerch->m_pFinanceDataNew || (type != 1 && type != 4)) return false;
  const float circ = pMerch->m_pFinanceDataNew->GetCirculatingShares();
  // Written as a negation so that a NaN is refused along with values up to 1.
  if (!(circ > 1.f)) return false;
  fShares = circ;
  CGmtTime day = Bar.m_TimeCurrent;
  SaveDay(day);
  const CArray<CWeightData>& w = pMerch->m_aWeightDatas;
  const INT_PTR n = w.GetSize();
  if (n == 0) return true;
  // the last record strictly before the bar's day (binary search)
  INT_PTR lo = 0, hi = n;  // answer: lo - 1
  // The records must be in rising time order. With records on days 10, 20 and 30 and a bar on day
  // 20, lo ends at 1 and found is 0, since a record on the bar's own day doesn't count.
  while (lo < hi) {
    const INT_PTR mid = (lo + hi) / 2;
    if (w[mid].m_Time.GetTime() < day.GetTime())
      lo = mid + 1;
    else
      hi = mid;
  }
  const INT_PTR found = lo - 1;
  // The bar is older than all records, so the first record's share increase is divided out. With
  // m_uiValue7 = 15000 and m_fBonusShares = 50000 the ratio is 1.5, and 150,000,000 / 1.5 gives
  // 100,000,000.
  if (found < 0) {
    const CWeightData& f = w[0];
    const float ratio = 1.f + f.m_fBonusShares / 100000.f + f.m_fRightsShares / 100000.f + f.m_fAddShares / 100000.f;
    fShares = float(f.m_uiValue7) * 10000.f / ratio;
  } else if (found < n - 1) {
    fShares = float(w[found].m_uiValue7) * 10000.f;
  }
  return true;
}

// ---- tips and callbacks ----

void CIoViewKLine::ShowNodeTips(CChartRegion*, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode) {
  if (!::IsWindow(m_TipWnd.m_hWnd)) return;
  if (!pNode || !pCurve || !pNodes) {
    m_TipWnd.Hide();
    return;
  }
  T_MerchNodeUserData* owner = pNodes->GetUserData();
  const int period = owner ? owner->m_eTimeIntervalCompare : 0;
  const int d = owner && owner->m_pMerchNode ? owner->m_pMerchNode->m_iSaveDec : 0;
  // A node's id is its time in seconds, so it converts directly to a time.
  const CString t = FormatKLineTimeText(CGmtTime(int64_t(pNode->m_iID)), period, TRUE, TRUE);
  auto v = [&](float f) { return Float2String(f, d, 1, 1, 0); };
  CString text;
  CLanguage& lg = CLanguage::GetInistance();
  // Price curves list the full bar. Other curves carry their single value in m_fClose, so they
  // show just the name and that value.
  if (pCurve->GetDrawer() && (pCurve->GetFlag() & 0x100 || pCurve->CheckFlag(CHART_CURVE_PRICE))) {
    text.Format(lg.TranslateText(u"IoViewKLine_5227_0", u"时: %s \n开: %s\n高: %s\n低: %s\n收: %s\n量: %s\n额: %s\n"),
                t.GetString(), v(pNode->m_fOpen).GetString(), v(pNode->m_fHigh).GetString(),
                v(pNode->m_fLow).GetString(), v(pNode->m_fClose).GetString(), v(pNode->m_fVolume).GetString(),
                v(pNode->m_fAmount).GetString());
  } else {
    text.Format(lg.TranslateText(u"IoViewKLine_5238_0", u"时: %s\n%s: %s\n"), t.GetString(),
                pNodes->GetName().GetString(), v(pNode->m_fClose).GetString());
  }
  CPoint pt;
  ::GetCursorPos(&pt);
  m_TipWnd.Show(pt, text.GetString(), pNodes->GetName().GetString(), static_cast<E_ShowTitle>(0), false);
}

void CIoViewKLine::OnSelfDrawCurveMenu(CChartRegion* pRegion, CSelfDrawCurve* pCurve, int x, int y) {
  ShowSelfDrawMenu(pRegion, pCurve, x, y);
}

void CIoViewKLine::OnIndexCurveMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y) {
  ShowIndexCurveMenu(pRegion, pCurve, x, y);
}

void CIoViewKLine::OnRegionIndexButton(CChartRegion* pRegion, CChartCurve* pCurve, int iButtonId) {
  CIoViewChart::OnRegionIndexButton(pRegion, pCurve, iButtonId);
}

// Builds the cursor's text on the time axis from the node under the cross. On false the text is
// empty, as when the cross stands where no node is.
bool CIoViewKLine::GetXAxisCursorText(CString& StrText, const CString& StrCursor) {
  StrText.Empty();
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || !m_pRegionMain) return false;
  // the node under the cross's column gives the bar time (the chart hands
  // over only its own text of it)
  CChartCurve* dep = m_pRegionMain->GetDependentCurve();
  int pos = -1;
  CNodeData node;
  if (!dep || !dep->RegionXToNodePos(m_pRegionMain->ClientXToRegion(m_pRegionMain->GetPtCross().x), pos) ||
      !dep->GetNodes() || !dep->GetNodes()->GetAt(pos, node) || node.m_iID == 0)
    return false;
  const uint32_t id = node.m_iID;
  (void)StrCursor;
  const CTime t(static_cast<time_t>(id));
  // The listed intervals show month, day and clock time; the rest show the full date with its
  // weekday.
  switch (static_cast<int>(p->m_eTimeIntervalCompare)) {
    case 0:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 12:
    case 13: StrText.Format(u"%02d/%02d %02d:%02d", t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute()); break;
    default:
      StrText.Format(u"%04d/%02d/%02d(%s)", t.GetYear(), t.GetMonth(), t.GetDay(), GetWeekdayText(t).GetString());
  }
  return true;
}

// ---- the mouse's cursor link ----

void CIoViewKLine::OnMouseMove(UINT nFlags, CPoint pt) {
  if (!m_pRegionMain) {
    CIoViewChart::OnMouseMove(nFlags, pt);
    return;
  }
  CChartCurve* dep = m_pRegionMain->GetDependentCurve();
  if (!dep) return;
  float price = 0.f;
  dep->RegionYToPriceY(m_pRegionMain->ClientYToRegion(pt.y), price);
  int pos = -1;
  int time = 0;
  CNodeData node;
  // Right of the last bar there is no node, so the last bar's time is sent instead, and 0 when
  // there are no bars. The const view of the nodes selects the read-only accessor.
  if (dep->RegionXToNodePos(m_pRegionMain->ClientXToRegion(pt.x), pos) && dep->GetNodes() &&
      dep->GetNodes()->GetAt(pos, node) && node.m_iID > 0)
    time = static_cast<int>(node.m_iID);
  else if (dep->GetNodes() && dep->GetNodes()->GetSize() > 0)
    time = static_cast<int>(std::as_const(*dep->GetNodes()).GetNodes()[dep->GetNodes()->GetSize() - 1].m_iID);
  PostCursorLink(2, price, time);
  CIoViewChart::OnMouseMove(nFlags, pt);
}

// Sends the cursor link without a mouse event, by asking where the mouse is now. Unlike
// OnMouseMove it needs a real node under the mouse and otherwise posts kind 4 with zero values.
void CIoViewKLine::SyncCursorLink() {
  if (!m_pRegionMain || !m_hWnd) return;
  CChartCurve* dep = m_pRegionMain->GetDependentCurve();
  if (!dep) return;
  CPoint pt;
  ::GetCursorPos(&pt);
  // The screen position is kept because WindowFromPoint needs it, while the tests against the
  // chart need client coordinates.
  const CPoint screen = pt;
  ScreenToClient(&pt);
  CRect rc;
  GetClientRect(&rc);
  int pos = -1;
  CNodeData node;
  // Being inside the rectangle isn't enough: another window may lie on top, so the topmost window
  // at that point must be this view.
  const bool over = rc.PtInRect(pt) && ::WindowFromPoint(screen) == m_hWnd &&
                    dep->RegionXToNodePos(m_pRegionMain->ClientXToRegion(pt.x), pos) && dep->GetNodes() &&
                    dep->GetNodes()->GetAt(pos, node);
  if (over) {
    float price = 0.f;
    dep->RegionYToPriceY(m_pRegionMain->ClientYToRegion(pt.y), price);
    PostCursorLink(2, price, static_cast<int>(node.m_iID));
  } else {
    PostCursorLink(4, 0.f, 0);
  }
}

// ---- smaller hooks ----

void CIoViewKLine::OnStyleChanged() {
  T_MerchNodeUserData* p = GetMainNode();
  // Two bars are needed because the last one is shown against the close of the one before it. A
  // hidden data window stays hidden.
  if (p && m_pMerchXml && p->m_aKLinesCompare.GetSize() >= 2 && ::IsWindow(m_GridDataWindow.m_hWnd) &&
      m_GridDataWindow.IsWindowVisible()) {
    const INT_PTR n = p->m_aKLinesCompare.GetSize();
    T_DataWindowValues v;
    v.Bar = p->m_aKLinesCompare[n - 1];
    v.fPrevClose = p->m_aKLinesCompare[n - 2].m_fPriceClose;
    v.fCursorValue = v.Bar.m_fPriceClose;
    v.iDecimals = m_pMerchXml->m_iSaveDec;
    FormatKLineDateTime(v.Bar.m_TimeCurrent, p->m_eTimeIntervalCompare, v.StrDate, v.StrTime, FALSE);
    FillDataWindow(v);
  }
  for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
    if (m_SubRegions[i].m_pSubRegionMain) m_SubRegions[i].m_pSubRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd && m_SubRegions.GetSize() > 0) Invalidate();
}

// Places a popup at the right edge of the curves, in the half that the latest price doesn't
// occupy, and returns it in screen coordinates. Without a price it takes the upper half.
bool CIoViewKLine::GetPopupRect(int iWidth, int iHeight, CRect& rc) {
  if (iWidth <= 0 || iHeight <= 0 || !m_pMerchXml || !m_pRegionMain) return false;
  CChartCurve* dep = m_pRegionMain->GetDependentCurve();
  if (!dep) return false;
  const CRect c = m_pRegionMain->GetRectCurves();
  int y = 0;
  bool placed = false;
  if (m_pMerchXml->m_pRealtimePrice && dep->PriceYToRegionY(m_pMerchXml->m_pRealtimePrice->m_fPriceNew, y)) {
    y = m_pRegionMain->RegionYToClient(y);
    placed = true;
  }
  const int mid = (c.top + c.bottom) / 2;
  rc.right = c.right;
  rc.left = c.right - iWidth;
  // For curves from 0 to 400 and a popup 60 high, a price at y = 300 gives a top of 100 - 30 = 70.
  // A price at y = 120 gives 400 - 100 - 30 = 270.
  if (!placed || y >= mid)
    rc.top = c.top + c.Height() / 4 - iHeight / 2;
  else
    rc.top = c.bottom - c.Height() / 4 - iHeight / 2;
  rc.bottom = rc.top + iHeight;
  ClientToScreen(&rc);
  return true;
}

// Asks for a realtime price as well, though GetPopupRect could find a place without one.
bool CIoViewKLine::CanShowPopup() { return m_pMerchXml && m_pMerchXml->m_pRealtimePrice; }
