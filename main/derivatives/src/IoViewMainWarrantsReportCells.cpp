// The warrant-underlying report's cells: each column kind of the report
// scheme filled from the row merch's quote, finance data, plug-in records,
// mark and user block.
#include <algorithm>
#include <cmath>

#include "BlockConfig.h"
#include "BlockManager.h"
#include "FinanceData.h"
#include "FloatFormat.h"
#include "GridQuoteCells.h"
#include "IoViewMainWarrantsReport.h"
#include "Language.h"
#include "Market.h"
#include "Merch.h"
#include "RealtimePrice.h"
#include "SysConfig.h"
#include "UtilTool.h"

namespace {

// Value n (0..10) of the eleven finance fields: total shares, circulating shares, ...
float FinanceField(const CFinanceDataNew* f, int n) { return f ? f->GetSlotFloat(8 + n) : 0.f; }

// The quote's further value that push bit `bit` carries (23 P/E, 24 turnover, 25 ratio C, 26 speed, 28 the
// report period), as the quote report reads them.
float QuoteBit(const CRealtimePrice& q, int bit) {
  // Extended values are numbered from 1 but stored from index 0, hence v - 1. The first value
  // whose bit matches is returned, and a bit that no value carries gives 0.
  for (int v = 1; v <= CRealtimePrice::KExtValueCount; ++v)
    if (CRealtimePrice::ExtValueBit(v) == bit) return q.m_afExtValues[v - 1];
  return 0.f;
}

// A zero or negative time counts as not set and shows as a dash; any other is turned into local
// time of day.
CString Clock(int64_t seconds) {
  if (seconds <= 0) return u"-";
  const CGmtTime t(seconds);
  tm local{};
  t.GetLocalTm(&local);
  CString s;
  s.Format(u"%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  return s;
}

}  // namespace

// Works in two ways. With bAllRows every row that has a merch is filled and the grid is repainted
// at once; otherwise only the row of pMerch is filled and its drawing is left to the grid. Nothing
// is filled while the window is hidden unless bEvenIfHidden is set, so a caller that needs current
// cells in a hidden report must pass it.
void CIoViewMainWarrantsReport::UpdateTableContent(bool bAllRows, CMerch* pMerch, bool bMarkChanges, bool bEvenIfHidden) {
  if (!m_Grid.m_hWnd) return;
  if (!bEvenIfHidden && !IsWindowVisible()) return;
  if (!bAllRows && !pMerch) return;
  for (int row = 1; row < m_Grid.GetRowCount(); ++row) {
    CMerch* m = RowMerch(row);
    if (!m || (!bAllRows && m != pMerch)) continue;
    // FillRow works from the column list, so without columns there is nothing to fill in any row
    // and the whole pass ends.
    if (m_aColumns.IsEmpty()) return;
    FillRow(row, m, bMarkChanges);
    if (!bAllRows) {
      // drawn at the grid's next tick of due cells: a busy market pushes a row faster than it is drawn
      m_Grid.AddDirtyRow(row);
      // The search stops at the first row that holds the merch, so one push fills at most one row.
      return;
    }
  }
  // A full fill skips the dirty rows and repaints directly. Calling SetTimer again with the same
  // id restarts the 500 ms, so fills that follow each other closely push the timer back instead of
  // adding further ones.
  if (bAllRows) {
    m_Grid.Refresh();
    SetTimer(kExcelTimer, 500, nullptr);
  }
}

// One cell of the row being filled, with the figures of the row's merch.
struct CIoViewMainWarrantsReport::T_RowCell {
  CIoViewMainWarrantsReport& view;
  CMerch* merch;
  int row;
  bool markChanges;
  // A copy of the quote, not a pointer to it: all cells of the row are computed from the same
  // figures. It keeps its default values when the merch has no quote.
  CRealtimePrice q;
  const CFinanceDataNew* fin = nullptr;
  int type = 0;
  bool hk = false, futures = false;
  DWORD compact = 0;
  float base = 0.f;  // the change's reference: the previous close (settlement for futures)
  int dec = 0;
  int col = 0;
  // Points at the grid's cell for row and col. Plain and Symbol may change the cell's class and
  // then fetch this pointer again, so Color and Fallback must be called after them, not before.
  CGridCellBase* cell = nullptr;

  // A plain text cell.
  void Plain(const CString& s, UINT fmt = 0x826) {
    // IsKindOf also accepts derived classes, so a symbol cell is ruled out by a test of its own. A
    // cell that held a signed figure thus becomes a plain one again when its column changes kind.
    if (!cell->IsKindOf(RUNTIME_CLASS(CGridCellSys)) || cell->IsKindOf(RUNTIME_CLASS(CGridCellSymbol))) {
      view.m_Grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellSys));
      // Fetched again because the type change may have put another object in this place; format
      // and text must go to the cell that is there now.
      cell = view.m_Grid.GetCell(row, col);
    }
    cell->SetFormat(fmt);
    cell->SetText(s);
  }
  // A cell of a signed figure, with its sort value; `mark` flashes a change.
  void Symbol(const CString& s, DWORD flags, float value, bool mark) {
    if (!cell->IsKindOf(RUNTIME_CLASS(CGridCellSymbol))) {
      view.m_Grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellSymbol));
      cell = view.m_Grid.GetCell(row, col);
    }
    // The static_cast relies on the class check above: by now the cell is a CGridCellSymbol.
    static_cast<CGridCellSymbol*>(cell)->SetSignFlags(flags);
    cell->SetFormat(0x826);
    // a first value is no change: only a value that replaces another is marked
    const CString before = cell->GetText();
    // Both placeholder spellings, with and without the leading blank, count as no earlier value,
    // as does an empty cell. Going from " -" to 10.25 is therefore not marked, while going from
    // 10.25 to 10.30 is, provided the caller asked for marks.
    if (mark && markChanges && !before.IsEmpty() && before != u"-" && before != u" -")
      cell->SetTextIfChanged(s, true);
    else
      cell->SetText(s);
    cell->SetSortValue(value);
  }
  void Color(int e) { cell->SetTextClr(view.GetIoViewColor(e)); }
  // The colour the cell takes without one of its own.
  void Fallback(int e) {
    // Hands the cell a colour index, where Color sets the colour itself. A cell that is not a
    // CGridCellSys is left as it is.
    if (auto* s = dynamic_cast<CGridCellSys*>(cell)) s->SetTextColourIndex(e);
  }
  // The HK test comes first, so the compact style applies to HK merchs alone and the futures flag
  // matters only for the others.
  CString Volume(float v) const {
    return hk ? Float2MorvaneString2(compact, v, 0, 1, 0) : Float2String(v, 0, futures ? 0 : 1, 1, 0);
  }
  // Prices are compared with the base for their sign and flash on a change.
  void Price(float v) { Symbol(Float2SymbolString(v, base, dec, 0, 1, 0, 0), 0, v, true); }
  // Ratios are compared with 0 instead of the base and do not flash. A non-zero keep goes to the
  // formatter and also selects sign flags 4.
  void Ratio(float v, int d, DWORD keep) { Symbol(Float2SymbolString(v, 0, d, 1, 1, 0, keep), keep ? 4 : 0, v, false); }
};

// Gathers the merch's figures once in a T_RowCell and then moves that one object from column to
// column; the Fill methods read the figures from it and write through its cell.
void CIoViewMainWarrantsReport::FillRow(int iRow, CMerch* pMerch, bool bMarkChanges) {
  T_RowCell c{*this, pMerch, iRow, bMarkChanges};
  if (pMerch->m_pRealtimePrice) c.q = *pMerch->m_pRealtimePrice;
  c.fin = pMerch->m_pFinanceDataNew;
  c.type = GetMerchReportType(pMerch);
  c.hk = CReportScheme::IsHKMerch(c.type);
  c.futures = CReportScheme::IsFuture(c.type);
  c.compact = static_cast<DWORD>(GetStyleFlag());
  // Type 0 measures changes from GetPreSettle(), every other type from the previous close. Price
  // colours, change, percentage and amplitude all depend on this choice.
  c.base = c.type == 0 ? c.q.GetPreSettle() : c.q.m_fPricePrevClose;
  c.dec = pMerch->m_iSaveDec;
  CReportScheme* scheme = CReportScheme::Instance();
  // Bounded by both counts, since the column list and the grid can differ in length while columns
  // are being rebuilt.
  for (INT_PTR ci = 0; ci < m_aColumns.GetSize() && ci < m_Grid.GetColumnCount(); ++ci) {
    c.col = static_cast<int>(ci);
    c.cell = m_Grid.GetCell(iRow, c.col);
    if (!c.cell) continue;
    // The kind is looked up by the column's header name, so the cell follows the column wherever
    // it stands in the grid.
    const int kind = scheme->GetReportHeaderEType(m_aColumns[ci].m_StrHeadName);
    // The fillers are tried in turn until one returns true. Each returns false for kinds it does
    // not know, without touching the cell, and a kind known to none of them gets the placeholder.
    if (!FillNameCell(c, kind) && !FillQuoteCell(c, kind) && !FillFinanceCell(c, kind) && !FillRecordCell(c, kind))
      c.Symbol(u" -", 0, 0, false);
  }
}

// The row number, code and name (with the user block's colour and the merch's mark).
bool CIoViewMainWarrantsReport::FillNameCell(T_RowCell& c, int kind) {
  CMerch* m = c.merch;
  switch (kind) {
    case 0: {
      CString s;
      // Numbers continue across pages: with m_iFirst 40, row 3 shows 43. A negative m_iFirst
      // counts as 0, so row 3 then shows 3.
      s.Format(u"%d", std::max(m_Page.m_iFirst, 0) + c.row);
      c.Plain(s, 0x824);
      c.Color(ESCText);
      return true;
    }
    case 1:
      c.Plain(m->m_StrMerchCode, 0x824);
      c.Color(ESCProductCode);
      return true;
    case 2: break;
    default: return false;
  }
  c.Plain(CUtilTool::GetInistance().GetMerchNameUseLanguage(*m), 0x824);
  COLORREF clr = GetIoViewColor(ESCProductName);
  // A merch in a user block takes the block's colour. The value 0xFF000000 means the block has no
  // colour of its own, and the name then gets the normal text colour, not the product name colour
  // used for merchs outside any block.
  if (T_Block* b = CUserBlockManager::Instance()->GetBlock(m))
    clr = b->m_clrBlock == 0xFF000000 ? GetIoViewColor(ESCText) : b->m_clrBlock;
  c.cell->SetTextClr(clr);
  T_MarkData mark;
  T_MarkShowInfo show;
  // A stored mark of type 0 carries its own tip text and comes first. Without one, the mark text
  // and colour from GetMerchMarkText are used, if there are any.
  if (CMerchMarkManager::Instance().QueryMark(m, mark) && mark.m_iMarkType == 0) {
    show.m_eMarkType = 1;
    show.m_StrTip = mark.m_StrTip;
    CString tip;
    tip.Format(LgTranslateText(u"IoViewReport_4756_0", u"%s(%s) CTRL+Q修改标记文字").GetString(),
               CUtilTool::GetInistance().GetMerchNameUseLanguage(*m).GetString(), m->m_StrMerchCode.GetString());
    c.cell->SetTipText(tip);
  } else {
    T_MarkDisplay d;
    if (GetMerchMarkText(m, d)) show.m_eMarkType = 0, show.m_clrMark = d.m_clr, show.m_StrTip = d.m_StrText;
    // Clears the tip a former fill may have left on this cell.
    c.cell->SetTipText(u"");
  }
  // Set in every case: with no mark found, show still has its default values and replaces the mark
  // of an earlier fill.
  c.cell->SetMarkShowInfo(show);
  return true;
}

// The prices, changes and volumes of the quote.
bool CIoViewMainWarrantsReport::FillQuoteCell(T_RowCell& c, int kind) {
  const CRealtimePrice& q = c.q;
  const float base = c.base;
  switch (kind) {
    // The previous close is its own reference, so it counts as neither risen nor fallen.
    case 3: c.Symbol(Float2SymbolString(q.m_fPricePrevClose, q.m_fPricePrevClose, c.dec, 0, 1, 0, 0), 0, q.m_fPricePrevClose, true); return true;
    case 4: {
      if (!c.futures) {
        c.Symbol(u"--", 0, 0, true);
        return true;
      }
      float v = q.m_fPricePrevSettle;
      // For type 2 the system setting can put the previous close in this column in place of the
      // previous settlement.
      if (c.type == 2 && CSysConfig::Instance() && CSysConfig::Instance()->m_iBuySellType == 2) v = q.m_fPricePrevClose;
      c.Symbol(Float2SymbolString(v, v, c.dec, 0, 1, 0, 0), 0, v, true);
      return true;
    }
    case 5: c.Price(q.m_fPriceOpen); return true;
    case 6: c.Price(q.m_fPriceNew); return true;
    case 7: c.Price(q.m_fPriceAvg); return true;
    case 8: c.Price(q.m_fPriceHigh); return true;
    case 9: c.Price(q.m_fPriceLow); return true;
    case 10:
      c.Plain(c.hk ? Float2MorvaneString2(c.compact, q.m_fVolumeCur, 0, 0, 0) : c.Volume(q.m_fVolumeCur));
      c.Color(ESCVolumn2);
      return true;
    case 11:
      c.Plain(c.Volume(q.m_fVolumeTotal));
      c.Fallback(ESCAmount);
      return true;
    case 12:
      c.Plain(c.hk ? Float2MorvaneString2(c.compact, q.m_fAmountTotal, 0, 1, 0) : Float2String(q.m_fAmountTotal, 0, 1, 1, 0));
      c.Fallback(ESCAmount);
      return true;
    case 13:
      c.Plain(c.futures ? c.Volume(q.m_fHoldCur) : CString(u"-"));
      c.Color(ESCVolumn2);
      return true;
    // The change is taken from the latest price or, when that is 0, from the buy price, which
    // needs a base as well. With no latest price, a buy price of 10.2 and a base of 10 the cell
    // shows 0.2; with neither price it shows the placeholder.
    case 14: {
      float v = 0;
      bool has = true;
      if (q.m_fPriceNew != 0)
        v = q.m_fPriceNew - base;
      else if (q.GetBuyPrice() != 0 && base != 0)
        v = q.GetBuyPrice() - base;
      else
        has = false;
      c.Symbol(has ? Float2SymbolString(v, 0, c.dec, 0, 0, 0, 1) : CString(u" -"), 4, v, false);
      return true;
    }
    // Chooses its price as the plain change does, but both branches need a base because it is the
    // divisor. A price of 10.5 on a base of 10 gives 5 percent.
    case 15: {
      float v = 0;
      bool has = true;
      if (q.m_fPriceNew != 0 && base != 0)
        v = (q.m_fPriceNew - base) / base * 100.f;
      else if (q.GetBuyPrice() != 0 && base != 0)
        v = (q.GetBuyPrice() - base) / base * 100.f;
      else
        has = false;
      c.Symbol(has ? Float2SymbolString(v, 0, 2, 0, 0, 0, 1) : CString(u" -"), 4, v, false);
      return true;
    }
    // The day's range in percent of the base: high 10.8, low 10.2 and base 10 give 6. If any of
    // the three is 0 the placeholder is shown, which also rules out a division by zero.
    case 16: {
      const bool has = q.m_fPriceHigh != 0 && q.m_fPriceLow != 0 && base != 0;
      const float v = has ? (q.m_fPriceHigh - q.m_fPriceLow) * 100.f / base : 0.f;
      c.Symbol(has ? Float2SymbolString(v, v, 2, 0, 0, 0, 1) : CString(u" -"), 4, v, false);
      return true;
    }
    case 17: {
      const float v = q.m_fQuoteValue2;  // the volume ratio
      // The reference is 1, not 0: a volume ratio above 1 counts as up and one below 1 as down.
      c.Symbol(Float2SymbolString(v, 1.f, 2, c.futures ? 0 : 1, 1, 0, 0), 0, v, false);
      return true;
    }
    // The surplus of buy over sell volume in the five levels, in percent of both together. 300
    // against 100 gives 200 * 100 / 400 = 50. The result lies between -100 and 100 for volumes
    // that are not negative, and an empty book gives 0.
    case 24: {
      long b = 0, a = 0;
      for (int i = 0; i < 5; ++i) b += static_cast<long>(q.m_astBuyLevels[i].m_fVolume), a += static_cast<long>(q.m_astSellLevels[i].m_fVolume);
      const float v = b + a == 0 ? 0.f : static_cast<float>(b - a) * 100.f / static_cast<float>(b + a);
      c.Symbol(Float2SymbolString(v, 0, 2, 0, 1, 0, 0), 0, v, false);
      return true;
    }
    case 25: c.Ratio(QuoteBit(q, 26), 2, 0); return true;
    case 26: c.Plain(Float2String(QuoteBit(q, 24), 2, 1, 1, 0)); return true;
    case 27: c.Plain(Float2String(QuoteBit(q, 23), 2, 1, 1, 0)); return true;
    case 28: c.Price(q.GetBuyPrice()); return true;
    case 29: c.Price(q.GetSellPrice()); return true;
    case 30:
    case 31: {
      // Index 0 is the same level that the last kind of each group of five below shows.
      const float v = (kind == 30 ? q.m_astBuyLevels : q.m_astSellLevels)[0].m_fVolume;
      c.Plain(c.hk ? Float2MorvaneString(c.compact, v, 0, 0) : c.Volume(v));
      c.Fallback(ESCVolumn2);
      return true;
    }
    case 32:
      c.Plain(c.futures ? c.Volume(q.m_fHoldCur - q.m_fHoldPrev) : CString(u"-"));
      c.Color(ESCVolumn2);
      return true;
    case 33: c.Plain(Clock(q.m_TimeCurrent.m_time.GetTime())); return true;
    // For futures the volume is split by the change of the open position: a volume of 1000 with a
    // change of 200 gives 600 for kind 65 and 400 for kind 66, which add up to the volume again.
    // Kinds 67 and 68 split the current volume in the same way.
    case 65: case 66: case 67: case 68: case 69: {
      if (!c.futures) {
        c.Plain(u"-");
        c.Color(ESCVolumn2);
        return true;
      }
      // For futures m_fQuoteValue2 is used as the position change that belongs to the current
      // volume, and kind 69 shows it directly. Kind 17 reads the same field as the volume ratio.
      const float change = q.m_fHoldCur - q.m_fHoldPrev, cur = q.m_fQuoteValue2;
      const float v = kind == 65 ? (q.m_fVolumeTotal + change) / 2 : kind == 66 ? (q.m_fVolumeTotal - change) / 2
                      : kind == 67 ? (q.m_fVolumeCur + cur) / 2 : kind == 68 ? (q.m_fVolumeCur - cur) / 2 : cur;
      c.Plain(c.Volume(v));
      c.Color(ESCVolumn2);
      return true;
    }
    // Kinds 70 and 71 are the two parts of the total volume, so only one part has to come with the
    // quote.
    case 70: c.Plain(c.Volume(q.m_fVolumeTotal - q.m_fVolumeExtra2)); c.Fallback(ESCVolumn2); return true;
    case 71: c.Plain(c.Volume(q.m_fVolumeExtra2)); c.Fallback(ESCVolumn2); return true;
    case 75: c.Ratio(QuoteBit(q, 25), 2, 1); return true;
    case 89:
      c.Plain(Float2String(q.m_fVolumeExtra2 == 0 ? 0.f : q.m_fVolumeExtra1 / q.m_fVolumeExtra2, 2, c.futures ? 0 : 1, 1, 0));
      return true;
    default: break;
  }
  // Kinds 90 to 109 form four runs of five: sell prices, sell volumes, buy prices, buy volumes.
  // Everything else that reached this point is left to the next filler.
  if (kind < 90 || kind > 109) return false;
  // the five levels of each side, the best nearest the middle
  const int k = (kind - 90) % 5, level = 4 - k;
  // Example: kind 97 gives k = 2 and level 2, is below 100 and lies in the second run, so it is
  // the sell volume at index 2. Kind 104 gives k = 4 and level 0, the buy price at index 0.
  const bool ask = kind < 100, vol = (kind - 90) / 5 % 2 == 1;
  const T_RealtimeLevel& lv = (ask ? q.m_astSellLevels : q.m_astBuyLevels)[level];
  if (vol)
    c.Plain(c.hk ? Float2MorvaneString(c.compact, lv.m_fVolume, 0, 0) : c.Volume(lv.m_fVolume));
  else
    c.Price(lv.m_fPrice);
  return true;
}

// The finance data's shares, capital and ratios, and the industry block.
bool CIoViewMainWarrantsReport::FillFinanceCell(T_RowCell& c, int kind) {
  // May be null. FinanceField then returns 0, so these cells show a formatted zero, not the
  // placeholder.
  const CFinanceDataNew* fin = c.fin;
  switch (kind) {
    case 76: case 77: case 78: {
      // The kind's distance from 76 is the field number, and the figure is shown in units of ten
      // thousand: 25,000,000 shares become 2500.
      const float v = FinanceField(fin, kind - 76) / 10000.f;
      c.Plain(c.hk ? Float2MorvaneString2(c.compact, v, 2, 0, 0) : Float2String(v, kind == 77 ? 0 : 2, 0, 1, 0));
      return true;
    }
    case 79: case 81: c.Plain(Float2String(FinanceField(fin, kind - 76) / 10000.f, 2, 0, 1, 0)); return true;
    case 80: case 82: case 84: c.Plain(Float2String(FinanceField(fin, kind - 76), 2, 1, 1, 0)); return true;
    case 83: {
      CString s = Float2String(FinanceField(fin, 7), 2, 1, 1, 0);
      const int n = static_cast<int>(QuoteBit(c.q, 28));
      // Adds a parenthesised Chinese numeral for the report period: n = 0 adds U+3220, the one,
      // and n = 3 adds U+3223, the four. A value outside 0 to 3 adds nothing.
      if (n >= 0 && n <= 3) s += static_cast<char16_t>(0x3220 + n);
      c.Plain(s);
      return true;
    }
    case 85: c.Plain(Float2String(FinanceField(fin, 9), 2, 0, 0, 0)); return true;
    case 86: c.Plain(Float2String(FinanceField(fin, 10), 2, 0, 1, 0)); return true;
    case 87: case 88: {
      // Market value needs a price even when nothing has traded, so the base stands in for a
      // missing latest price. 25,000,000 shares at 4 give 10000 in units of ten thousand. Kind 87
      // uses the circulating shares, kind 88 the total.
      const float p = c.q.m_fPriceNew != 0 ? c.q.m_fPriceNew : c.base;
      const float v = FinanceField(fin, kind == 87 ? 1 : 0) * p / 10000.f;
      c.Plain(c.hk ? Float2MorvaneString2(c.compact, v, 2, 0, 0) : Float2String(v, 2, 0, 1, 0));
      return true;
    }
    case 125: {
      CString industry;
      CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
      CBlockConfig::Instance()->GetBlocksByMerch(c.merch, blocks);
      // Stops at the first block whose collection name contains the word for industry. The
      // collection name goes through LgConvertTS before the search, and a merch with no such block
      // gets an empty cell.
      for (INT_PTR i = 0; i < blocks.GetSize() && industry.IsEmpty(); ++i)
        if (blocks[i] && blocks[i]->m_pCollection && LgConvertTS(blocks[i]->m_pCollection->m_StrName).Find(u"行业") >= 0)
          industry = LgConvertTS(blocks[i]->m_blockInfo.m_StrBlockName);
      c.Plain(industry);
      return true;
    }
    default: return false;
  }
}

// The plug-in records: the index signals and figures, the main-force groups.
bool CIoViewMainWarrantsReport::FillRecordCell(T_RowCell& c, int kind) {
  const auto idx = m_mapIndex.find(c.merch);
  // Guards every use of idx below: the end iterator must not be dereferenced.
  const bool hasIndex = idx != m_mapIndex.end();
  if (kind == 73 || kind == 74) {
    static const char16_t* const kSignals[] = {u"买入", u"卖出", u"持有", u"观望"};
    // The -1 of a merch without a record falls outside 0 to 3, as does an unknown signal number,
    // and both leave the cell empty.
    const int s = !hasIndex ? -1 : kind == 73 ? idx->second.m_iAttr1 : idx->second.m_iAttr2;
    c.Plain(s >= 0 && s <= 3 ? CString(kSignals[s]) : CString(), 0x825);
  } else if (kind >= 127 && kind <= 151) {
    // The 25 kinds from 127 to 151 map to indices 0 to 24 of m_afIndex. A merch without a record
    // gets an empty cell, which differs from a record whose value is 0.
    if (!hasIndex)
      c.Plain(CString());
    else
      c.Ratio(idx->second.m_afIndex[kind - 127], 2, 1);
  } else if (kind >= 155 && kind <= 169) {
    const auto mf = m_mapMainForce.find(c.merch);
    if (mf == m_mapMainForce.end()) {
      c.Plain(CString());
    } else {
      // Fifteen kinds cover five groups of three figures. Kind 160 gives v = 5, so g = 1 and f =
      // 2: the third value of the second group. The middle figure is a count and is shown as plain
      // text, the outer two as ratios.
      const int v = kind - 155, g = v / 3, f = v % 3;
      const T_MasukuraGroup& grp = mf->second.m_aGroups[g];
      if (f == 1)
        c.Plain(Float2String(static_cast<float>(grp.m_iValue2), 0, c.futures ? 0 : 1, 1, 0));
      else
        c.Ratio(f == 0 ? grp.m_fValue1 : grp.m_fValue3, 2, 1);
    }
  } else if (kind >= 170 && kind <= 174) {
    c.Plain(u"-");
    c.Color(ESCText);
  } else if (kind == 175) {
    if (!hasIndex) {
      c.Plain(CString());
    } else {
      // Two index figures are added and set against the circulating shares: 30,000 and 20,000 on
      // 1,000,000 give 5 percent. Missing finance data makes the divisor 0, and the cell then
      // shows 0.
      const float f1 = FinanceField(c.fin, 1);
      c.Ratio(f1 == 0 ? 0.f : (idx->second.m_afIndex[3] + idx->second.m_afIndex[9]) / f1 * 100.f, 2, 1);
    }
  } else {
    // FillRecordCell is the last filler, so this false makes FillRow write the placeholder.
    return false;
  }
  return true;
}
