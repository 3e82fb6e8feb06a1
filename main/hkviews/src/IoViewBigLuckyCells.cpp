// The single-stock quote panel's fillers: the code and name row, the
// realtime cells, the spread, trade records, finance and warrant figures, the
// A-share row, month and 52-week figures, the summary and free-text lines, the
// broker queues and the warrant list.
#include <cfloat>
#include <ctime>

#include "AbsCenterManager.h"
#include "BigLuckyQuote.h"
#include "BrokerQueue.h"
#include "FaceScheme.h"
#include "FloatFormat.h"
#include "GridQuoteCells.h"
#include "HKViewParts.h"
#include "IoViewBigLucky.h"
#include "Language.h"
#include "Market.h"
#include "MarketIOCTimeInfo.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchTimeSales.h"
#include "MmiReqQuote.h"
#include "RealtimeLevel2.h"
#include "ReportScheme.h"
#include "TradeListCells.h"
#include "UtilTool.h"

using biglucky::kFmtCentred;
using biglucky::kFmtLeft;
using biglucky::kFmtRight;


// Writes one grid cell for the fillers below; a position with no cell is skipped silently. bMark
// chooses SetTextIfChanged over SetText, and bBack decides whether the background is set back to
// the scheme's colour. Nothing is redrawn here, so the caller has to redraw the cell or its range.
void CIoViewBigLucky::ValueCell(int iRow, int iCol, const CString& StrText, COLORREF clrText, bool bMark, bool bBack,
                                DWORD dwFormat) {
  CGridCellBase* cell = m_GridPage.GetCell(iRow, iCol);
  if (!cell) return;
  cell->SetFormat(dwFormat);
  cell->SetTextClr(clrText);
  if (bBack) cell->SetBackClr(Colour(ESCBackground));
  if (bMark)
    cell->SetTextIfChanged(StrText);
  else
    cell->SetText(StrText);
}

// ---- code and name ----

void CIoViewBigLucky::UpdateNameCells() {
  CMerch* m = m_pMerchXml;
  if (!m || !m_GridPage.GetSafeHwnd()) return;
  const COLORREF name = Colour(ESCStock_Name);
  // A local copy is trimmed, so the merch keeps its full code: "00700" is shown as "700".
  CString code = m->m_StrMerchCode;
  code.TrimLeft(u"0");
  // Column 0 holds two stacked cells: row 0 takes the trimmed code, row 1 the marker built from
  // the VCM and CAS flags. With neither flag set, row 1 is written as an empty string, which
  // removes the marker of a merch shown before.
  for (int r = 0; r < 2; ++r)
    if (CGridCellBase* cell = m_GridPage.GetCell(r, 0)) {
      cell->SetFormat(kFmtCentred);
      if (m_pBoldFont) cell->SetFont(m_pBoldFont);
      cell->SetTextClr(name);
      const bool v = (m->m_uiMerchFlags & kFlagVcm) != 0, c = (m->m_uiMerchFlags & kFlagCas) != 0;
      cell->SetText(r == 0 ? code : v && c ? CString(u"(V&C)") : v ? CString(u"(V)") : c ? CString(u"(C)") : CString());
    }
  CString text;
  // In English the text stays empty, and the merged name cell is still written below, so a name
  // from another language does not linger.
  if (!CLanguage::GetInistance().isEnglish()) {
    text = CUtilTool::GetInistance().GetMerchNameUseLanguage(*m, EGMMDispFirst);
    text.Trim();
  }
  SetMergedCellText(0, 1, text, name, kFmtCentred, 1);
  ValueCell(13, 1, Float2MorvaneString2(m_iStyleIndex, static_cast<float>(biglucky::LotSize(*m)), 0, 1, 0), name,
            false);
  ValueCell(14, 1, biglucky::Currency(*m), name, false);
}

// ---- realtime cells ----

void CIoViewBigLucky::CountQuoteFill() {
  // Reached from UpdateQuoteCells once its guards have passed and a quote exists, so the counter
  // does not count refused fills. The VCM and CAS cells are refreshed only while the panel is both
  // available and open.
  ++m_iQuoteFills;
  if (m_bPanelAvailable && m_bPanelOpen) {
    UpdateVcmCasCells(false);
    if (m_bCasOn) InvalidateRect(&m_rcCas, TRUE);
  }
}

// The base that price changes are measured from: a future compares with its previous settlement,
// anything else with the previous close. UpdateQuoteCells uses the one result for the reference
// cell, the change and the percentage, so the three agree.
float CIoViewBigLucky::ReferencePrice(CMerch* pMerch, const CRealtimePrice& Quote) {
  return CReportScheme::IsFuture(GetMerchReportType(pMerch)) ? Quote.GetPreSettle() : Quote.m_fPricePrevClose;
}

// Gives the width in digits that LevelText gets for the counts of one side. One count above 99
// widens all ten levels: counts of 5, 12 and 100 give 3, while 5, 12 and 99 give 2. The pointer
// must lead to at least ten levels.
int CIoViewBigLucky::LevelCountWidth(const T_RealtimeLevel* pLevels) {
  for (int i = 0; i < 10; ++i)
    if (pLevels[i].m_iCount > 99) return 3;
  return 2;
}

// Writes ten levels downwards from iFirstRow and adds up the volumes on the way. Both sums are
// reset first, so what the caller passes in fBid and fAsk does not matter. UpdateQuoteCells hands
// the sums straight on to SetBidAskScale.
void CIoViewBigLucky::FillLevelCells(const CRealtimePrice& Quote, int iFirstRow, int iBidCol, int iAskCol, float& fBid,
                                     float& fAsk) {
  const DWORD S = m_iStyleIndex;
  // Buy and sell widths are worked out separately, so a three-digit count on one side leaves the
  // other side at two.
  const int wb = LevelCountWidth(Quote.m_astBuyLevels), wa = LevelCountWidth(Quote.m_astSellLevels);
  fBid = fAsk = 0;
  for (int k = 0; k < 10; ++k) {
    const T_RealtimeLevel& bid = Quote.m_astBuyLevels[k];
    const T_RealtimeLevel& ask = Quote.m_astSellLevels[k];
    ValueCell(iFirstRow + k, iBidCol, LevelText(Float2MorvaneString(S, bid.m_fVolume, 0, 1), bid.m_iCount, wb, true),
              Colour(ESCBuyBrokerage), true);
    fBid += bid.m_fVolume;
    ValueCell(iFirstRow + k, iAskCol, LevelText(Float2MorvaneString(S, ask.m_fVolume, 0, 1), ask.m_iCount, wa, false),
              Colour(ESCSellBrokerage), true);
    fAsk += ask.m_fVolume;
  }
}

void CIoViewBigLucky::SetBidAskScale(int iRow, int iCol, float fBid, float fAsk) {
  // The cast yields null for a missing cell or one of another class, and the scale is then left
  // out without an error.
  if (auto* bar = dynamic_cast<CGridCellIndexScale*>(m_GridPage.GetCell(iRow, iCol))) {
    bar->m_clrLeft = Colour(ESCBuyBrokerage);
    bar->m_clrRight = Colour(ESCSellBrokerage);
    bar->m_fLeft = fBid;
    bar->m_fRight = fAsk;
  }
}

// Day of the month on which the most recent trading day opened, or -1 when the centre, the market
// or the trading day can't be had. No calendar day equals -1, so a caller comparing days finds no
// match in that case.
int CIoViewBigLucky::RecentTradingDayOfMonth(CMerch& Merch) {
  int dayOfMonth = -1;
  if (CAbsCenterManager* c = GetCenterManager(); c && Merch.m_pMarket) {
    CMarketIOCTimeInfo day;
    if (Merch.m_pMarket->GetRecentTradingDay(c->GetServerTime(), day, Merch))
      dayOfMonth = day.m_TimeOpen.m_time.GetDay();
  }
  return dayOfMonth;
}

// Fills the cells that depend on the realtime quote and returns true if a quote was there to show.
// It refuses while m_bTracking is set or the grid has no window, rows or columns. With bRedraw
// false the cell contents change but the ranges at the end are not redrawn and the column widths
// are not chosen.
bool CIoViewBigLucky::UpdateQuoteCells(bool bRedraw, bool) {
  if (m_bTracking || !m_GridPage.GetSafeHwnd() || m_GridPage.GetRowCount() < 1 || m_GridPage.GetColumnCount() < 1)
    return false;
  CMerch* m = m_pMerchXml;
  if (!m || !m->m_pRealtimePrice) {
    // Without a quote the volume bar is still filled, from an empty quote, and the columns get
    // their default widths once. m_bFirstFill is shared with the end of this method, so whichever
    // place runs first settles the widths while the flag stays set.
    UpdateVolumeBar();
    if (!m_bFirstFill) {
      SetDefaultColumnWidths();
      m_bFirstFill = 1;
    }
    return false;
  }
  CountQuoteFill();
  // Taken by value, so the figures read from P below belong to one state of the quote.
  const CRealtimePrice P = *m->m_pRealtimePrice;
  const int d = m->m_iSaveDec;
  const float pc = ReferencePrice(m, P);
  const DWORD S = m_iStyleIndex;
  const COLORREF field = Colour(ESCPriceField);
  // IEP/IEV
  const float iep = biglucky::Iep(P), iev = biglucky::Iev(P);
  // Both -1 and 0 count as "no value" and leave a blank after the label instead of a number.
  const CString sIep = (iep == -1 || iep == 0) ? CString() : Float2String(iep, d, 0, 1, 0);
  const CString sIev = (iev == -1 || iev == 0) ? CString() : Float2MorvaneString(S, iev, d, 1);
  CString line;
  line.Format(u"I EP: %s I EV: %s", sIep.GetString(), sIev.GetString());
  SetMergedCellText(1, 1, line, Colour(ESCStock_Name), kFmtCentred, 0);
  // day prices
  ValueCell(2, 1, Float2String_Cn(P.m_fPriceHigh, d, 0, 1, 0), field, false);
  ValueCell(3, 1, Float2String_Cn(P.m_fPriceLow, d, 0, 1, 0), field, false);
  ValueCell(4, 1, Float2String_Cn(P.m_fPriceOpen, d, 0, 1, 0), field, false);
  ValueCell(5, 1, Float2String_Cn(pc, d, 0, 1, 0), field, false);
  ValueCell(6, 1, Float2String(P.m_fPriceAvg, d, 0, 1, 0), Colour(ESCSpreadsTrading), false);
  ValueCell(8, 1, Float2String(biglucky::PeRatio(P), d, 0, 1, 0), field, true, false);
  // A last price of 0 means there is no trade to compare: the change shows "-" and the percentage
  // is blank. The pc test also prevents a division by zero. With L = 102 and pc = 100 the change
  // is 2 and the percentage 2.
  const float L = P.m_fPriceNew;
  ValueCell(2, 3, L == 0 ? CString(u"-") : Float2SymbolString(L - pc, 0, d, 0, 1, 0, 1), field, true);
  ValueCell(3, 3, (pc == 0 || L == 0) ? CString() : Float2SymbolString((L - pc) * 100 / pc, 0, d, 0, 1, 1, 0), field,
            true);
  ValueCell(10, 1, Float2MorvaneString2(S, P.m_fVolumeTotal, 0, 1, 0), field, true);
  ValueCell(11, 1, Float2MorvaneString2(S, P.m_fAmountTotal, 0, 1, 0), field, true);
  ValueCell(12, 1, Float2MorvaneString2(S, biglucky::FundFlow(P), 0, 1, 0), field, true);
  SetMergedCellText(3, 5, Float2String_Cn(L, d, 0, 1, 0), field, kFmtCentred, 1);
  // Market value in millions: a price of 50 with 2,000,000,000 issued shares gives 100000.
  // UpdateFinanceCells writes the same cell with the same formula when a quote exists, so the two
  // have to be changed together.
  const float shares = biglucky::Finance(*m, biglucky::EFSIssuedShares);
  ValueCell(4, 3, GetAmountString(Float2String(L * shares / 1000000.f, 0, 0, 1, 0)), field, true, false);
  // For a merch that is not a Hong Kong share, column 3 shows the underlying's price, change and
  // percentage in rows 4 to 6. This must come after the market value above, because it overwrites
  // that cell. m_pUnderlying is set in UpdateLinkedWarrants, so these rows stay without it until
  // the links have arrived. A price of 20.4 against a close of 20 gives 0.4 and 2 percent.
  if (!IsHKMarketMerch(m) && m_pUnderlying && m_pUnderlying->m_pRealtimePrice) {
    const float UL = m_pUnderlying->m_pRealtimePrice->m_fPriceNew,
                UC = m_pUnderlying->m_pRealtimePrice->m_fPricePrevClose;
    ValueCell(4, 3, Float2String_Cn(UL, d, 0, 1, 0), field, true);
    ValueCell(5, 3, Float2String_Cn(UL - UC, d, 0, 1, 0), field, true);
    ValueCell(6, 3, (UL == 0 || UC == 0) ? CString() : Float2SymbolString((UL - UC) * 100 / UC, 0, d, 0, 1, 1, 0),
              field, true);
  }
  UpdateSpreadCell(bRedraw);
  if (auto* bar = dynamic_cast<CGridCellPercent*>(m_GridPage.GetCell(0, 5))) {
    bar->m_clrA = Colour(ESCBuyBrokerage);
    bar->m_clrB = Colour(ESCSellBrokerage);
    bar->m_clrBar = Colour(ESCKeep);
    bar->m_fPartA = biglucky::OuterVolume(P);
    bar->m_fPartB = biglucky::InnerVolume(P);
    bar->m_fTotal = P.m_fVolumeTotal;
  }
  SetMergedCellText(3, 6, Float2String(P.GetBuyPrice(), d, 0, 1, 0), Colour(ESCBuyBrokerage), kFmtCentred, 1);
  SetMergedCellText(3, 7, Float2String(P.GetSellPrice(), d, 0, 1, 0), Colour(ESCSellBrokerage), kFmtCentred, 1);
  float B = 0, A = 0;
  // B and A come back as the ten-level totals, which set the two parts of the scale in row 1.
  FillLevelCells(P, 5, 6, 7, B, A);
  SetBidAskScale(1, 5, B, A);
  if (bRedraw) {
    m_GridPage.RedrawCellRange(CCellID(1, 1), CCellID(1, 1), TRUE);
    m_GridPage.RedrawCellRange(CCellID(2, 1), CCellID(12, 1), TRUE);
    m_GridPage.RedrawCellRange(CCellID(0, 4), CCellID(1, 7), TRUE);
    m_GridPage.RedrawCellRange(CCellID(3, 5), CCellID(3, 7), TRUE);
    m_GridPage.RedrawCellRange(CCellID(5, 7), CCellID(14, 7), TRUE);
    m_GridPage.RedrawCellRC(8, 1);
    // The first redrawn fill picks the column widths. SetColumnWidths is used once there is a last
    // price; with a price of 0 the default table serves instead. Later fills leave the widths
    // alone, so the columns do not shift with each quote.
    if (!m_bFirstFill) {
      if (m->m_pRealtimePrice->m_fPriceNew != 0)
        SetColumnWidths(!m_bShowBrokerNumber);
      else
        SetDefaultColumnWidths();
      m_bFirstFill = 1;
    }
  }
  return true;
}

// Builds the "up/down" pair of price steps, the first looked up at the buy price and the second at
// the sell price. The merch must have a quote, since it is dereferenced unchecked;
// UpdateSpreadCell tests this first. Without a centre both steps stay 0 and the text is "-/-".
CString CIoViewBigLucky::SpreadStepsText(CMerch* pMerch) {
  const CRealtimePrice q = *pMerch->m_pRealtimePrice;
  float up = 0, down = 0;
  if (CAbsCenterManager* c = GetCenterManager()) {
    up = c->GetSpreadStep(pMerch->m_iMarketId, biglucky::SpreadKey(*pMerch), q.GetBuyPrice(), 1);
    down = c->GetSpreadStep(pMerch->m_iMarketId, biglucky::SpreadKey(*pMerch), q.GetSellPrice(), 0);
  }
  auto step = [](float v) {
    CString s;
    // "%g" drops trailing zeros, so steps of 0.05 and 0 come out as "0.05/-".
    if (v > 0)
      s.Format(u"%g", static_cast<double>(v));
    else
      s = u"-";
    return s;
  };
  return step(up) + u"/" + step(down);
}

// Can be called on its own as well as from UpdateQuoteCells, hence its own checks. Without a quote
// the cell keeps the text it had.
void CIoViewBigLucky::UpdateSpreadCell(bool bRedraw) {
  CMerch* m = m_pMerchXml;
  if (!m || !m->m_pRealtimePrice || !m_GridPage.GetSafeHwnd()) return;
  if (CGridCellBase* cell = m_GridPage.GetCell(7, 1)) {
    cell->SetTextClr(Colour(ESCPriceField));
    cell->SetBackClr(Colour(ESCBackground));
    cell->SetText(SpreadStepsText(m));
  }
  if (bRedraw) m_GridPage.RedrawCellRC(7, 1);
}

void CIoViewBigLucky::UpdateVolumeBar() {
  if (!m_GridPage.GetSafeHwnd()) return;
  auto* bar = dynamic_cast<CGridCellPercent*>(m_GridPage.GetCell(0, 5));
  if (!bar) return;
  // Stands in when there is no merch or no quote. It has to be a named local declared before q,
  // because q is a reference that may be bound to it until the end of the method.
  CRealtimePrice zero;
  const CRealtimePrice& q = m_pMerchXml && m_pMerchXml->m_pRealtimePrice ? *m_pMerchXml->m_pRealtimePrice : zero;
  bar->m_clrA = Colour(ESCRise);
  bar->m_clrB = Colour(ESCFall);
  bar->m_clrBar = Colour(ESCKeep);
  bar->m_fPartA = biglucky::OuterVolume(q);
  bar->m_fPartB = biglucky::InnerVolume(q);
  bar->m_fTotal = q.m_fVolumeTotal;
  m_GridPage.RedrawCellRange(CCellID(0, 5), CCellID(0, 7), TRUE);
}

void CIoViewBigLucky::SetValuePaddings() {
  if (!m_GridPage.GetSafeHwnd()) return;
  // Padding is given as left and right only; top and bottom are set to 0. A missing cell is
  // skipped.
  auto pad = [&](int r, int c, int left, int right) {
    if (CGridCellBase* cell = m_GridPage.GetCell(r, c)) cell->SetTextPadding(left, 0, right, 0);
  };
  for (int r = 2; r <= 14; ++r) {
    // Row 7 takes its right padding in column 0 instead of column 1; columns 2 and 3 are padded as
    // in the other rows.
    if (r == 7) {
      pad(7, 0, 0, 10);
      pad(7, 3, 0, 10);
      pad(7, 2, 10, 0);
      continue;
    }
    pad(r, 1, 0, 10);
    pad(r, 3, 0, 10);
    pad(r, 2, 10, 0);
  }
  // Rows 5 to 14 of column 4 are where UpdateTradeRecords starts its ten records.
  for (int r = 5; r <= 14; ++r) pad(r, 4, 10, 0);
}

void CIoViewBigLucky::SetDefaultColumnWidths() {
  // The table below has eight entries, so a grid with more columns is refused before it could be
  // read past its end. A grid with fewer uses just the first ones.
  if (!GetSafeHwnd() || m_bTracking || m_GridPage.GetColumnCount() < 1 || m_GridPage.GetColumnCount() > 8) return;
  static const int table[8] = {108, 87, 143, 73, 80, 84, 101, 108};
  CClientDC dc(&m_GridPage);
  for (int c = 0; c < m_GridPage.GetColumnCount(); ++c) {
    int widest = 0;
    for (int r = 0; r < m_GridPage.GetRowCount(); ++r) {
      CGridCellBase* cell = m_GridPage.GetCell(r, c);
      // The text of a merged cell spreads over several columns, so measuring it would make one
      // column far too wide.
      if (!cell || cell->IsMerged()) continue;
      const CString t = cell->GetText();
      if (!t.IsEmpty()) widest = std::max(widest, static_cast<int>(cell->GetTextExtent(t, &dc).cx));
    }
    // The table value is a minimum: column 0 stays at 108 for a text 90 wide and grows to 120 for
    // one of 120.
    m_GridPage.SetColumnWidth(c, std::max(table[c], widest));
  }
  m_GridPage.Refresh();
}

// ---- trade records ----

void CIoViewBigLucky::UpdateTradeRecords(bool bRedraw) {
  CMerch* m = m_pMerchXml;
  if (m_bTracking || !m_GridPage.GetSafeHwnd() || m_GridPage.GetRowCount() < 1 || m_GridPage.GetColumnCount() < 1 ||
      !m || !m->m_pMerchTimeSales || m->m_pMerchTimeSales->m_Ticks.GetSize() == 0)
    return;
  const CArray<CTick>& ticks = m->m_pMerchTimeSales->m_Ticks;
  const int n = static_cast<int>(ticks.GetSize());
  // Ticks from an earlier day must not appear among the trades, so the walk below compares each
  // tick it visits with this day.
  const int dayOfMonth = RecentTradingDayOfMonth(*m);
  // Walks back from the newest tick to find the first one to show. With 50 ticks of the same day
  // it stops at 40, which leaves the last ten. If tick 46 is from another day, s becomes 47 and
  // three are shown. If the last of several ticks is already from another day, s ends at n, one
  // past the end.
  int s = n - 1;
  while (s > 0 && s >= n - 10) {
    if (ticks[s].m_TimeCurrent.m_time.GetDay() != dayOfMonth) {
      s = s + 1;
      break;
    }
    if (s + 10 == n) break;
    s = s - 1;
  }
  tradecells::T_TradeCellLook look;
  look.dwFormat = kFmtLeft;
  look.clrText = Colour(ESCRelatedStocks);
  look.clrBack = Colour(ESCBackground);
  look.iDecimals = m->m_iSaveDec;
  look.volume = [S = static_cast<DWORD>(m_iStyleIndex)](float v) { return Float2MorvaneString(S, v, 0, 0); };
  // Places ten rows from row 5, column 4, starting with tick s; fewer than ten ticks may remain
  // from there.
  tradecells::FillTradeCells(m_GridPage, 5, 4, 10, ticks, s, look);
  if (bRedraw) m_GridPage.RedrawCellRange(CCellID(5, 4), CCellID(14, 5), TRUE);
}

// ---- finance and warrant figures ----

void CIoViewBigLucky::UpdateFinanceCells(bool bRedraw) {
  CMerch* m = m_pMerchXml;
  if (!m || !m_GridPage.GetSafeHwnd()) return;
  using namespace biglucky;
  const int d = m->m_iSaveDec;
  const DWORD S = m_iStyleIndex;
  const COLORREF f = Colour(ESCPriceField);
  auto put = [&](int r, int c, const CString& t) { ValueCell(r, c, t, f, true, false, kFmtRight); };
  // The same cells carry different figures by kind of merch: yield, market value, shares and
  // averages for a Hong Kong share, conversion, exercise, gearing and premium figures for the
  // rest. For the latter, rows 4 to 6 of column 3 are not touched here, because UpdateQuoteCells
  // puts the underlying's price there.
  if (IsHKMarketMerch(m)) {
    put(9, 1, Float2String(Finance(*m, EFSDividendYield), d, 0, 1, 0));
    // With a quote the value follows the last price; without one the market value from the finance
    // data is used. Both are divided by 1,000,000, so the cell keeps its unit when the source
    // changes.
    const float value = m->m_pRealtimePrice ? m->m_pRealtimePrice->m_fPriceNew * Finance(*m, EFSIssuedShares) / 1000000.f
                                            : Finance(*m, EFSMarketValue) / 1000000.f;
    put(4, 3, GetAmountString(Float2String(value, 0, 0, 1, 0)));
    put(5, 3, Float2MorvaneString(S, Finance(*m, EFSIssuedShares), 0, 0));
    put(6, 3, Float2String(Finance(*m, EFSAverage10), d, 0, 1, 0));
    put(7, 3, Float2String(Finance(*m, EFSAverage50), d, 0, 1, 0));
    put(8, 3, Float2String(Finance(*m, EFSStrength10), d, 0, 1, 0));
    put(9, 3, Float2String(Finance(*m, EFSOscillator10), d, 0, 1, 0));
  } else {
    put(8, 1, Float2String(Finance(*m, EFSConversionRatio), d, 0, 1, 0));
    put(9, 1, Float2String(ExercisePrice(*m), d, 0, 1, 0));
    put(7, 3, Float2String(Finance(*m, EFSGearing), d, 0, 1, 0));
    put(8, 3, Float2String(Finance(*m, EFSPremium), d, 0, 1, 0));
    put(9, 3, Float2MorvaneString(S, Finance(*m, EFSOutstanding), 0, 0));
    CString expiry;
    expiry.Format(u"%d", ExpiryDate(*m));
    put(10, 3, expiry);
  }
  if (bRedraw) m_GridPage.RedrawCellRange(CCellID(2, 3), CCellID(12, 3), TRUE);
}

// ---- the A-share row ----

void CIoViewBigLucky::UpdateAHRow() {
  CMerch* m = m_pMerchXml;
  // The row needs the A share and its quote; until both exist the old contents stay.
  if (!m || !m_pAShare || !m_pAShare->m_pRealtimePrice || !m_GridPage.GetSafeHwnd()) return;
  const CRealtimePrice& a = *m_pAShare->m_pRealtimePrice;
  const int d = m->m_iSaveDec;
  const COLORREF f = Colour(ESCPriceField);
  ValueCell(26, 1, m_pAShare->m_StrMerchCode, f, false, true, 0x822);
  ValueCell(26, 3, Float2String_Cn(a.m_fPriceNew, d, 0, 1, 0), f, false, true, 0x822);
  ValueCell(26, 5, Float2String_Cn(a.m_fPriceNew - a.m_fPricePrevClose, d, 0, 1, 0), f, false, true, 0x822);
  // Needs two more quotes, the rate and the merch's own, and shows "-" until both are there. The
  // figure is the A price times the rate, minus this merch's price: 10 at a rate of 1.1 against 9
  // gives 2, so a positive result means the A share is dearer.
  CString ah = u"-";
  if (m_pRate && m_pRate->m_pRealtimePrice && m->m_pRealtimePrice)
    ah = Float2String_Cn(a.m_fPriceNew * m_pRate->m_pRealtimePrice->m_fPriceNew - m->m_pRealtimePrice->m_fPriceNew,
                         d, 0, 1, 0);
  ValueCell(26, 7, ah, f, true, true, 0x822);
}

// ---- month and 52 weeks ----

void CIoViewBigLucky::Update52WeekStats() {
  CMerch* m = m_pMerchXml;
  if (!m || !m_GridPage.GetSafeHwnd()) return;
  long index = -1;
  CMerchKLineNode* month = nullptr;
  // Without a month node the method stops here, before the 52-week rows too, and what they showed
  // remains.
  if (!m->FindMerchKLineNode(EKTBMonth, index, month) || !month) return;
  const bool stock = IsHKMarketMerch(m) != 0;
  const int d = m->m_iSaveDec;
  const COLORREF f = Colour(ESCPriceField);
  // Month high and low sit one row lower for a merch that is not a share, and so do the 52-week
  // rows below, because UpdateFinanceCells uses row 10 of column 3 for the expiry date there.
  const int mh = stock ? 12 : 13, ml = stock ? 13 : 14;
  const int mc = static_cast<int>(month->m_KLines.GetSize());
  // The last bar of the month series supplies both figures; an empty series blanks the cells
  // instead of indexing at -1.
  ValueCell(mh, 3, mc > 0 ? Float2String_Cn(month->m_KLines[mc - 1].m_fPriceHigh, d, 0, 1, 0) : CString(), f, true,
            true, 0x26);
  ValueCell(ml, 3, mc > 0 ? Float2String_Cn(month->m_KLines[mc - 1].m_fPriceLow, d, 0, 1, 0) : CString(), f, true,
            true, 0x26);
  m_GridPage.RedrawCell(mh, 3);
  m_GridPage.RedrawCell(ml, 3);
  float high = 0.f, low = 0.f;
  // On failure the month figures just written stand, and the 52-week cells keep their earlier
  // text.
  if (!hkview::Week52HighLow(*m, high, low)) return;
  const int hr = stock ? 10 : 11, lr = stock ? 11 : 12;
  ValueCell(hr, 3, Float2String(high, d, 0, 1, 0), f, true);
  ValueCell(lr, 3, Float2String(low, d, 0, 1, 0), f, true);
  m_GridPage.RedrawCell(hr, 3);
  m_GridPage.RedrawCell(lr, 3);
}

// ---- summary and free text ----

void CIoViewBigLucky::UpdateSummaryLine(bool bRedraw) {
  if (!m_GridPage.GetSafeHwnd()) return;
  const int last = m_GridPage.GetColumnCount() - 1;
  CGridCellBase* link = m_GridPage.GetCell(27, last);
  // Other merchs have no summary: only the tip of the link cell is emptied, and the text in row 27
  // is left as it is.
  if (!IsHKMarketMerch()) {
    if (link) link->SetTipText(u"");
    return;
  }
  CMerch* m = m_pMerchXml;
  if (!m) return;
  const CString summary = m->m_StrSummary;
  const int len = summary.GetLength();
  // Starts one above the length, so that if the cell's rectangle can't be had, the summary counts
  // as fitting and is shown whole.
  int limit = len + 1;
  CRect area;
  if (m_GridPage.GetCellRect(27, 0, &area)) {
    CClientDC dc(&m_GridPage);
    CFont* old = dc.SelectObject(GetIoViewFontObject(ESFNormal));
    // One full-width character serves as the measure for the whole line. The lower bound of 1
    // keeps the division below from dividing by zero.
    const int one = std::max(1, static_cast<int>(dc.GetTextExtent(CString(u"一")).cx));
    // The earlier font goes back in before the device context is destroyed, which must not happen
    // with another font still selected.
    dc.SelectObject(old);
    const int fit = area.Width() / one;
    // A width of 600 and 12 per character gives a fit of 50: a summary of 60 is cut to 50 plus
    // "...", while one of exactly 50 is shown whole, since the test below is "greater than".
    if (len >= fit) limit = fit;
  }
  const COLORREF other = Colour(ESCOtherFilds);
  if (len > limit)
    SetMergedCellText(27, 0, summary.Left(limit) + u"...", other, kFmtLeft, 0);
  else
    SetMergedCellText(27, 0, summary, other, kFmtLeft, 0);
  hkview::SetSummaryLink(link, last, summary, len > limit, other, kFmtCentred, kFmtRight);
  if (bRedraw) m_GridPage.RedrawCellRange(CCellID(27, 0), CCellID(27, 12), TRUE);
}

void CIoViewBigLucky::UpdateFreeTextLine(bool bRedraw) {
  if (m_bTracking || !m_GridPage.GetSafeHwnd() || m_GridPage.GetRowCount() < 1 || m_GridPage.GetColumnCount() < 1 ||
      !m_pMerchXml)
    return;
  CString text = m_pMerchXml->m_StrFreeText;
  // Two spaces go in after the 19th character of a longer text: 25 characters become 19, the gap
  // and 6 more. A text of 19 or fewer is unchanged.
  if (text.GetLength() > 19) text = text.Left(19) + u"  " + text.Mid(19);
  SetMergedCellText(15, 1, text, Colour(ESCNews), 0x821, 0);
  if (bRedraw) m_GridPage.RedrawCell(15, 1);
  // Runs after the new text is in place, and regardless of bRedraw.
  FixPageRowHeights();
}

// ---- broker queues ----

void CIoViewBigLucky::UpdateBrokerQueue(bool bBuy, bool bRedraw) {
  // Besides the usual checks the grid must be visible, so a hidden view does no queue work and its
  // fill counter does not move.
  if (m_bTracking || !m_GridPage.GetSafeHwnd() || !m_GridPage.IsWindowVisible() || !m_pMerchXml ||
      !m_pMerchXml->m_pRealtimeLevel2)
    return;
  CancelMerchUpdateThrottle();
  ++m_iBrokerFills;
  const CArray<T_BrokerNode>& queue =
      bBuy ? m_pMerchXml->m_pRealtimeLevel2->m_aBuyBrokers : m_pMerchXml->m_pRealtimeLevel2->m_aSellBrokers;
  const COLORREF side = Colour(bBuy ? ESCBuyBrokerage : ESCSellBrokerage), back = Colour(ESCBackground);
  CAbsCenterManager* centre = GetCenterManager();
  const int row0 = QueueFirstRow(), col0 = QueueFirstColumn(bBuy);
  // A side has 40 places, ten rows by four columns, filled down a column before moving right:
  // place 23 is row 3 of the third column. Entries past the 40th are not shown.
  for (int p = 0; p < 40; ++p) {
    CGridCellBase* cell = m_GridPage.GetCell(row0 + p % 10, col0 + p / 10);
    if (!cell) continue;
    // Places beyond the end of the queue are emptied completely, colour and tip included, so a
    // queue that got shorter leaves no old brokers behind.
    if (p >= queue.GetSize()) {
      cell->SetText(u"");
      cell->SetBackClr(back);
      cell->SetData(0);
      cell->SetTipText(u"");
      continue;
    }
    const T_BrokerNode& e = queue[p];
    CString text, tip;
    // The name stays empty for entries that are not brokers; the favourite colour lookup below
    // relies on that to skip them.
    const CString name = e.m_iKind == T_BrokerNode::KBroker ? hkbroker::BrokerName(centre, e.m_iValue) : CString();
    if (e.m_iKind == T_BrokerNode::KBroker) {
      // The cell's data tells what it stands for: the broker's number here, -1 for a level mark,
      // and 0 for nothing. Code that reads a cell back must keep the three apart.
      cell->SetData(e.m_iValue);
      CString number;
      // Padded to four digits, so 87 reads "0087".
      number.Format(u"%04d", e.m_iValue);
      // The tip flag is added to the existing state bits, so the others are kept.
      cell->SetState(cell->GetState() | GVIS_HASTIP);
      if (m_bShowBrokerNumber) {
        text = number;
        tip = name;
      } else {
        // Number and name swap places between text and tip according to m_bShowBrokerNumber. A
        // broker with no known name falls back to its number, so the cell is not left blank.
        text = name.IsEmpty() ? number : name;
        tip = number;
      }
    } else if (e.m_iKind == T_BrokerNode::KLevelMark) {
      text = hkbroker::SpreadText(bBuy, e.m_iValue);
      cell->SetData(-1);
    } else {
      cell->SetData(0);  // an entry that shows nothing names no broker either
    }
    cell->SetTextClr(side);
    // Favourite colours are keyed by broker name, so a broker without a known name gets the plain
    // background.
    auto fav = name.IsEmpty() ? m_mapFavColors.end() : m_mapFavColors.find(name);
    cell->SetBackClr(fav != m_mapFavColors.end() ? fav->second : back);
    cell->SetTextIfChanged(text);
    cell->SetTipText(tip);
    cell->SetFormat(m_bShowBrokerNumber ? kFmtCentred : kFmtLeft);
  }
  // Covers both sides whichever one was filled, from the first buy column to the fourth sell
  // column. This takes the buy side to lie left of the sell side.
  if (bRedraw)
    m_GridPage.RedrawCellRange(CCellID(row0, QueueFirstColumn(true)),
                               CCellID(row0 + 9, QueueFirstColumn(false) + 3), TRUE);
}

void CIoViewBigLucky::ClearBrokerQueue() {
  // Clears both sides at once, from the first buy column to the grid's right edge. Background
  // colours are kept and nothing is redrawn here.
  for (int r = QueueFirstRow(); r <= QueueFirstRow() + 9; ++r)
    for (int c = QueueFirstColumn(true); c < m_GridPage.GetColumnCount(); ++c)
      if (CGridCellBase* cell = m_GridPage.GetCell(r, c)) {
        cell->SetText(u"");
        cell->SetTipText(u"");
        cell->SetData(0);
      }
}

// ---- warrants ----

void CIoViewBigLucky::ResetWarrantList(bool bKeep) {
  // The value -1 marks "no page chosen", which makes the next UpdateWarrantList start at the first
  // page. With bKeep the list itself survives and only the page position and the cells are
  // cleared.
  m_iFirstWarrant = m_iLastWarrant = -1;
  if (!bKeep) m_aWarrants.RemoveAll();
  for (int r = WarrantFirstLine(); r < m_GridPage.GetRowCount(); ++r)
    for (int c = 1; c < m_GridPage.GetColumnCount(); ++c)
      if (CGridCellBase* cell = m_GridPage.GetCell(r, c)) {
        cell->SetText(u"");
        cell->SetData(0);
      }
}

void CIoViewBigLucky::UpdateWarrantList(bool bRedraw) {
  if (!m_GridPage.GetSafeHwnd()) return;
  const int n = static_cast<int>(m_aWarrants.GetSize()), L = m_iWarrantsPerLine, P = m_iWarrantPageSize;
  // Sets up the first page and trims it to the list: a page size of 12 with 5 warrants gives 0 to
  // 4. An empty list gives a last index of -1, so this branch runs again on the next call, with
  // the same result.
  if (m_iFirstWarrant == -1 || m_iLastWarrant == -1) {
    m_iFirstWarrant = 0;
    m_iLastWarrant = m_iFirstWarrant + P - 1;
    if (m_iLastWarrant >= n) m_iLastWarrant = n - 1;
  }
  const int firstLine = WarrantFirstLine();
  int r = firstLine, i = 1;
  CGridCellComplex* line = nullptr;
  // Runs over the full page size, not just to the last warrant, so the lines below a short page
  // are visited and emptied too. With 4 per line and 12 per page, indices 0 to 3 go on the first
  // line, 4 to 7 on the second and 8 to 11 on the third.
  for (int j = m_iFirstWarrant; j <= m_iFirstWarrant + P - 1; ++j) {
    if (i > L) {
      ++r;
      i = 1;
      line = nullptr;
    }
    // One cell holds a whole line of warrants, so it is prepared once, at the line's first place.
    // It is fetched again after SetCellType, because changing the type replaces the cell object.
    if (!line && m_GridPage.GetCell(r, 1)) {
      if (!dynamic_cast<CGridCellComplex*>(m_GridPage.GetCell(r, 1)))
        m_GridPage.SetCellType(r, 1, RUNTIME_CLASS(CGridCellComplex));
      line = dynamic_cast<CGridCellComplex*>(m_GridPage.GetCell(r, 1));
      if (line) {
        // Without this the warrants of the page shown before would stay in the line beside the new
        // ones.
        line->DeleteAllItems();
        line->SetFormat(kFmtLeft);
        line->SetTextClr(Colour(ESCOtherFilds));
        line->SetItemSlots(L);
        line->SetBackClr(Colour(ESCBackground));
        m_GridPage.SetMergedCellBkColor(r, 1, Colour(ESCBackground));
      }
    }
    // The list may contain nulls. Such an entry adds no item but still counts towards the line.
    if (line && j <= m_iLastWarrant && j >= 0 && j < n && m_aWarrants[j]) {
      CComplexItem item;
      item.SetText(m_aWarrants[j]->m_StrMerchCode);
      item.SetId(j);  // the warrant's place in the list
      line->AddItem(item);
    }
    ++i;
  }
  auto add = [&](int rr, int cc, DWORD f) {
    if (auto* cell = dynamic_cast<CGridCellSys*>(m_GridPage.GetCell(rr, cc))) cell->SetBorderFlags(f, false);
  };
  if (!IsDetailPage()) {
    add(28, 1, 8);
    add(29, 1, 8);
    add(30, 1, 8 | 128);
  }
  UpdateWarrantPageButtons();
  // By now r is the last line the loop reached, so the redraw covers exactly the lines of this
  // page.
  if (bRedraw)
    for (int rr = firstLine; rr <= r; ++rr) m_GridPage.RedrawCell(rr, 1);
}

void CIoViewBigLucky::UpdateLinkedWarrants() {
  CMerch* m = m_pMerchXml;
  if (!m) return;
  // Works on a copy, so the filtering below does not touch the merch's own links.
  m_aWarrants.Copy(m->m_aLinkMerchs);
  if (IsHKMarketMerch(m)) {
    // a share's line: its warrants (2004) and its bull and bear certificates (2007)
    for (int i = static_cast<int>(m_aWarrants.GetSize()) - 1; i >= 0; --i)
      if (m_aWarrants[i] && m_aWarrants[i]->m_iMarketId != 2004 && m_aWarrants[i]->m_iMarketId != 2007)
        m_aWarrants.RemoveAt(i);
    return;
  }
  if (m_aWarrants.GetSize() == 0) return;
  // For a merch that is not a share, the first link is taken as its underlying, provided its code
  // begins with 0. The empty check has to come before the first character is read.
  CMerch* first = m_aWarrants[0];
  // the list may hold nulls: test before reading the code
  if (!first || first->m_StrMerchCode.IsEmpty() || first->m_StrMerchCode[0] != u'0') first = nullptr;
  if (!first) return;
  // Must be compared before the assignment on the next line, or the change could no longer be
  // seen.
  const bool changed = m_pUnderlying != first;
  m_pUnderlying = first;
  // attended once, however often the links are answered
  if (changed) {
    CSmartAttendMerch a;
    a.m_pMerch = first;
    a.m_uiDataKinds = 61;
    AddAttendMerch(a);
  }
  // Quote and finance data of the underlying are requested on each call that gets here, changed or
  // not; only the subscription above depends on the change.
  UpdateFinanceCells(true);
  CMmiReqRealtimePrice price;
  price.m_iMarketId = first->m_iMarketId;
  price.m_StrMerchCode = first->m_StrMerchCode;
  DoRequestViewData(&price, true, true);
  CMmiReqPublicFile file;
  file.m_iMarketId = first->m_iMarketId;
  file.m_StrMerchCode = first->m_StrMerchCode;
  file.m_ePublicFileType = EPFTFinance;
  file.m_uiFileParam = 0;
  DoRequestViewData(&file, true, true);
}

// Moves one page and redraws the list; a nonzero bBack goes backwards. With an empty list it does
// nothing, except on the detail page, where the empty page is drawn again.
void CIoViewBigLucky::TurnWarrantPage(int bBack) {
  const int n = static_cast<int>(m_aWarrants.GetSize()), p = m_iWarrantPageSize;
  if (n <= 0 && !IsDetailPage()) return;
  if (bBack) {
    m_iFirstWarrant = std::max(0, m_iFirstWarrant - p);
    m_iLastWarrant = m_iFirstWarrant + p - 1;
    if (m_iLastWarrant >= n) m_iLastWarrant = n - 1;
  } else {
    m_iFirstWarrant += p;
    m_iLastWarrant = m_iFirstWarrant + p - 1;
    // The last page is kept full by moving its start back. With 30 warrants and pages of 12, the
    // pages are 0 to 11, 12 to 23 and then 18 to 29. Going back from there gives 6 to 17 and then
    // 0 to 11.
    if (m_iLastWarrant > n - 1) {
      m_iLastWarrant = n - 1;
      m_iFirstWarrant = std::max(0, m_iLastWarrant - p + 1);
    }
  }
  UpdateWarrantList(true);
}

// Shows through the text colour whether there is a page in either direction; the cells are not
// disabled here. It reads the page bounds, so it has to run after they are set, as
// UpdateWarrantList does. With an empty list the bounds are 0 and -1, and both cells turn grey.
void CIoViewBigLucky::UpdateWarrantPageButtons() {
  const int n = static_cast<int>(m_aWarrants.GetSize());
  const COLORREF active = Colour(ESCOtherFilds), grey = ::GetSysColor(COLOR_GRADIENTINACTIVECAPTION);
  const int prevRow = WarrantPrevRow(), nextRow = WarrantNextRow();
  if (CGridCellBase* prev = m_GridPage.GetCell(prevRow, 0)) {
    prev->SetTextClr(m_iFirstWarrant != 0 ? active : grey);
    m_GridPage.RedrawCell(prevRow, 0, nullptr, TRUE);
  }
  if (CGridCellBase* next = m_GridPage.GetCell(nextRow, 0)) {
    next->SetTextClr(m_iLastWarrant < n - 1 ? active : grey);
    m_GridPage.RedrawCell(nextRow, 0, nullptr, TRUE);
  }
}
