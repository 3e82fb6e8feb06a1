// The warrants report's cells: the text, alignment, colour and sort value of
// each column id for one merch, and the two warrant figures.
#include <cmath>

#include "BlockManager.h"
#include "FinanceData.h"
#include "FloatFormat.h"
#include "QuoteTimeText.h"
#include "IoViewWarrantsReport.h"
#include "Merch.h"
#include "RealtimePrice.h"
#include "ReportScheme.h"
#include "UtilTool.h"

namespace {

constexpr UINT kLeft = 0x824, kRight = 0x826;
// The value doubles as a mark: NameColour reads it on a block as having no colour of its own.
constexpr COLORREF kDefault = 0xff000000;

// Quote field n (2 latest ... 26) of the value block.
float Field(const CRealtimePrice& q, int n) {
  // Fields 18 to 25 are the extension values 0 to 7, so field 20 is m_afExtValues[2]. A number
  // without a case here gives 0.
  switch (n) {
    case 12: return q.m_fHoldPrev;
    case 13: return q.m_fQuoteValue1;
    case 14: return q.m_fHoldCur;
    case 15: return q.m_fQuoteValue2;
    case 16: return q.m_fVolumeExtra1;
    case 17: return q.m_fVolumeExtra2;
    default: break;
  }
  if (n >= 18 && n <= 25) return q.m_afExtValues[n - 18];
  if (n == 26) return static_cast<float>(q.GetExtIntValue());
  return 0.f;
}

}  // namespace

// A merch in a user block takes the block's colour, or the plain text colour if the block has
// none. iDefault counts only for merchs outside any block.
COLORREF CIoViewWarrantsReport::NameColour(CMerch* pMerch, int iDefault) {
  if (T_Block* b = CUserBlockManager::Instance()->GetBlockByMerch(pMerch))
    return b->m_clrBlock == 0xff000000 ? GetIoViewColor(ESCText) : b->m_clrBlock;
  return GetIoViewColor(iDefault);
}

// Divides the warrant's move by the underlying's move per warrant. With the warrant going from
// 0.50 to 0.52, the underlying from 100 to 102 and a ratio of 10, that is 0.02 / (2 / 10) = 0.1. A
// result of 0 also means that it could not be worked out, and the cells rely on that.
float CIoViewWarrantsReport::CalcHedgeRatio(CMerch* pWarrant, float fPrevClose, CRealtimePrice Price,
                                            const CFinanceDataNew& Finance) {
  if (!pWarrant || !m_pUnderlying || !m_pUnderlying->m_pRealtimePrice) return 0.f;
  float dW = Price.m_fPriceNew - fPrevClose;
  // A latest price equal to the previous close shows no move, so the buy price is tried instead.
  if (dW == 0.f) dW = Price.GetBuyPrice() - fPrevClose;
  dW = std::fabs(dW);
  const CRealtimePrice& u = *m_pUnderlying->m_pRealtimePrice;
  const float dU = u.m_fPriceNew - u.m_fPricePrevClose;
  const float r = ConversionRatio(Finance);
  // Both values end up as divisors: the ratio divides the underlying's move, and the result
  // divides the warrant's.
  if (dU == 0.f || r == 0.f) return 0.f;
  float h = dW / (dU / r);
  // The sign comes from the kind, not from the warrant's own move: plus for a call, minus for a
  // put. Bull and bear warrants take the direction of the underlying, so the 0.1 above becomes
  // -0.1 when the underlying falls by 2.
  switch (GetWarrantKind(pWarrant)) {
    case kCall: h = std::fabs(h); break;
    case kPut: h = -std::fabs(h); break;
    default: h = dU < 0 ? -std::fabs(h) : std::fabs(h); break;
  }
  return h;
}

// The underlying's price over the cost of warrants for one share: 102 / (0.52 * 10) is about 19.6.
// The unnamed parameter is not used. As with the hedge ratio, 0 stands for no result.
float CIoViewWarrantsReport::CalcGearing(CMerch* pWarrant, float, CRealtimePrice Price, const CFinanceDataNew& Finance) {
  if (!pWarrant || !m_pUnderlying || !m_pUnderlying->m_pRealtimePrice) return 0.f;
  const float p = Price.m_fPriceNew != 0.f ? Price.m_fPriceNew : Price.GetBuyPrice();
  const float d = p * ConversionRatio(Finance);
  if (d == 0.f) return 0.f;
  return m_pUnderlying->m_pRealtimePrice->m_fPriceNew / d;
}

// The figures of the cell's merch and the cell being built.
struct CIoViewWarrantsReport::T_CellSource {
  // Lives for one BuildCell call, as it refers to the view and to the cell being filled. The quote
  // and finance data are held as own objects, so the builders need no null checks when the merch
  // has none.
  CIoViewWarrantsReport& view;
  CMerch* merch;
  T_WarrantCell& cell;
  CRealtimePrice q;
  CFinanceDataNew fin;
  float pc = 0.f;  // the previous close
  LONG dec = 0;
  bool hk = false;
  DWORD unit = 0, compact = 0;

  // Writes everything but the background colour. Without the last two arguments the cell is marked
  // as having no sort value.
  void Set(const CString& text, COLORREF colour, UINT format, bool hasValue = false, float value = 0.f) {
    cell.strText = text;
    cell.crFgClr = colour;
    cell.nFormat = format;
    cell.m_bHasValue = hasValue ? 1 : 0;
    cell.m_fSortValue = value;
  }
  COLORREF C(int e) { return view.GetIoViewColor(e); }
  CString P(float v) const { return Float2SymbolString(v, pc, dec, 0, 1, 0, 0); }
  // V0 and V1 differ only for Hong Kong merchs, in the last argument; for others they give the
  // same text.
  CString V0(float v) const { return hk ? Float2MorvaneString(compact, v, 0, 0) : Float2String(v, 0, unit, 1, 0); }
  CString V1(float v) const { return hk ? Float2MorvaneString(compact, v, 0, 1) : Float2String(v, 0, unit, 1, 0); }
  static CString F2(float v) { return Float2String(v, 2, 0, 1, 0); }
  CString Fd(float v) const { return Float2String(v, dec, 0, 1, 0); }
};

// Fills the source first and then tries the three builders in turn until one knows the id. An
// unknown id gives an empty cell; a null merch or an id above 118 returns earlier with just the
// right alignment set.
void CIoViewWarrantsReport::BuildCell(CMerch* pMerch, int iColumnId, T_WarrantCell& Cell) {
  Cell = T_WarrantCell();
  Cell.nFormat = kRight;
  if (!pMerch || iColumnId > 118) return;
  T_CellSource s{*this, pMerch, Cell};
  if (pMerch->m_pRealtimePrice) s.q = *pMerch->m_pRealtimePrice;
  if (pMerch->m_pFinanceDataNew) s.fin = *pMerch->m_pFinanceDataNew;
  // The price helper and the figures below read pc and dec, so these must be set before a builder
  // runs.
  s.pc = s.q.m_fPricePrevClose;
  s.dec = pMerch->m_iSaveDec;
  const int reportType = GetMerchReportType(pMerch);
  s.hk = CReportScheme::IsHKMerch(reportType);
  s.unit = CReportScheme::IsFuture(reportType) ? 0 : 1;
  s.compact = static_cast<DWORD>(GetStyleFlag());
  if (!BuildNameCell(s, iColumnId) && !BuildQuoteCell(s, iColumnId) && !BuildWarrantFigureCell(s, iColumnId))
    s.Set(CString(), kDefault, kRight);
  // Brings a bare dash into line with the " -" that the quote cells use for a missing value.
  if (Cell.strText == u"-") Cell.strText = u" -";
}

// The row number, the codes and names of the warrant and its underlying.
bool CIoViewWarrantsReport::BuildNameCell(T_CellSource& s, int iColumnId) {
  CMerch* m = s.merch;
  switch (iColumnId) {
    case 0: {
      int pos = -1;
      CString t;
      if (m_Grid.m_hWnd) {
        // The number is the row's present place in the grid, found by walking the rows through
        // RowMerch, so it follows the sort. With one fixed row the first warrant gets 1. A merch
        // that is not in the grid gets an empty cell without a sort value.
        for (int r = m_Grid.GetFixedRowCount(); r < m_Grid.GetRowCount(); ++r)
          if (RowMerch(r) == m) {
            pos = r;
            break;
          }
      }
      if (pos >= 0) t.Format(u"%d", pos);
      s.Set(t, s.C(ESCText), kLeft, pos >= 0, static_cast<float>(pos));
      return true;
    }
    case 1: s.Set(m->m_StrMerchCode, s.C(ESCProductCode), kLeft); return true;
    case 2: s.Set(MerchName(m), NameColour(m, ESCProductName), kLeft); return true;
    // The underlying's code and name are the same in every row and are empty until the underlying
    // is known.
    case 41: s.Set(m_pUnderlying ? m_pUnderlying->m_StrMerchCode : CString(), s.C(ESCProductCode), kRight); return true;
    case 42:
      s.Set(m_pUnderlying ? CString(u"  ") + MerchName(m_pUnderlying) : CString(),
            m_pUnderlying ? NameColour(m_pUnderlying, ESCProductName) : s.C(ESCProductName), kLeft);
      return true;
    default: return false;
  }
}

// The prices, changes, volumes and levels of the quote.
bool CIoViewWarrantsReport::BuildQuoteCell(T_CellSource& s, int iColumnId) {
  const CRealtimePrice& q = s.q;
  const float pc = s.pc;
  const LONG dec = s.dec;
  switch (iColumnId) {
    case 3: s.Set(Float2SymbolString(pc, pc, dec, 0, 1), s.C(ESCYesterdayClose), kRight, true, pc); return true;
    case 4: {
      const float v = q.GetPreSettle();
      s.Set(Float2SymbolString(v, v, dec, 0, 1), s.C(ESCYesterdayTotal), kRight, true, v);
      return true;
    }
    case 5: s.Set(s.P(q.m_fPriceOpen), s.C(ESCStockOpening), kRight, true, q.m_fPriceOpen); return true;
    case 6: s.Set(s.P(q.m_fPriceNew), s.C(ESCLatestPrice), kRight, true, q.m_fPriceNew); return true;
    case 7: s.Set(s.P(q.m_fPriceAvg), s.C(ESCAveragePrice), kRight, true, q.m_fPriceAvg); return true;
    case 8: s.Set(s.P(q.m_fPriceHigh), s.C(ESCHighest), kRight, true, q.m_fPriceHigh); return true;
    case 9: s.Set(s.P(q.m_fPriceLow), s.C(ESCLowest), kRight, true, q.m_fPriceLow); return true;
    case 10: s.Set(s.V0(q.m_fVolumeCur), s.C(ESCSingleVolume), kRight, true, q.m_fVolumeCur); return true;
    case 11: s.Set(s.V1(q.m_fVolumeTotal), s.C(ESCTotal), kRight, true, q.m_fVolumeTotal); return true;
    case 12: s.Set(s.V1(q.m_fAmountTotal), s.C(ESCAmount), kRight, true, q.m_fAmountTotal); return true;
    case 14: {
      const float bid = q.m_astBuyLevels[0].m_fPrice;
      CString t = u" -";
      // The change from the previous close, with a plus sign put before a rise: 0.52 against 0.50
      // gives +0.02. Without a latest price the best bid takes its place in the text, and without
      // either a dash stays.
      if (q.m_fPriceNew != 0.f) {
        const float d = q.m_fPriceNew - pc;
        t = Float2SymbolString(d, 0, dec, 0, 0);
        if (d > 0) t = u"+" + t;
      } else if (bid != 0.f && pc != 0.f) {
        t = Float2SymbolString(bid - pc, 0, dec, 0, 0);
      }
      s.Set(t, kDefault, kRight, true, q.m_fPriceNew - pc);
      return true;
    }
    case 15: {
      const float bid = q.m_astBuyLevels[0].m_fPrice;
      CString t = u" -";
      float v = 0.f;
      // The same order of choice as in the change column, but as a percentage: (0.52 - 0.50) /
      // 0.50 * 100 is 4. The previous close is the divisor, so at 0 the dash and a sort value of 0
      // remain.
      if (q.m_fPriceNew != 0.f && pc != 0.f) {
        v = (q.m_fPriceNew - pc) / pc * 100.f;
        t = Float2SymbolString(v, 0, 2, 0, 0);
        if (v > 0) t = u"+" + t;
      } else if (bid != 0.f && pc != 0.f) {
        v = (bid - pc) / pc * 100.f;
        t = Float2SymbolString(v, 0, 2, 0, 0);
      }
      s.Set(t, kDefault, kRight, true, v);
      return true;
    }
    case 16: {
      float v = 0.f;
      CString t = u" -";
      // The day's range as a percentage of the previous close: a high of 0.55, a low of 0.50 and a
      // close of 0.50 give 10.
      if (q.m_fPriceHigh != 0.f && q.m_fPriceLow != 0.f && pc != 0.f) {
        v = (q.m_fPriceHigh - q.m_fPriceLow) * 100.f / pc;
        t = Float2SymbolString(v, v, 2);
      }
      s.Set(t, s.C(ESCAmplitude), kRight, true, v);
      return true;
    }
    case 17: s.Set(Float2SymbolString(Field(q, 15), 1.f, 2, 1, 1), kDefault, kRight, true, Field(q, 15)); return true;
    case 24: {
      // Weighs the five bid levels against the five ask levels, from -100 with only sellers to 100
      // with only buyers. Volumes of 300 bid and 100 asked give 200 * 100 / 400 = 50. An empty
      // book gives 0 instead of a division by zero.
      int b = 0, a = 0;
      for (int i = 0; i < 5; ++i) {
        b = static_cast<int>(b + q.m_astBuyLevels[i].m_fVolume);
        a = static_cast<int>(a + q.m_astSellLevels[i].m_fVolume);
      }
      const float v = b + a == 0 ? 0.f : static_cast<float>(b - a) * 100.f / static_cast<float>(b + a);
      s.Set(Float2SymbolString(v, 0, 2, 0, 1), kDefault, kRight, true, v);
      return true;
    }
    case 25: s.Set(Float2SymbolString(Field(q, 25), 0, 2, 1, 1), kDefault, kRight, true, Field(q, 25)); return true;
    case 26: s.Set(s.F2(Field(q, 24)), kDefault, kRight, true, Field(q, 24)); return true;
    case 27: s.Set(s.F2(Field(q, 23)), kDefault, kRight, true, Field(q, 23)); return true;
    case 28: s.Set(s.P(q.GetBuyPrice()), s.C(ESCText), kRight, true, q.GetBuyPrice()); return true;
    case 29: s.Set(s.P(q.GetSellPrice()), s.C(ESCText), kRight, true, q.GetSellPrice()); return true;
    case 30: s.Set(s.V0(q.m_astBuyLevels[0].m_fVolume), s.C(ESCBuyVolume), kRight, true, q.m_astBuyLevels[0].m_fVolume); return true;
    case 31: s.Set(s.V0(q.m_astSellLevels[0].m_fVolume), s.C(ESCSellVolume), kRight, true, q.m_astSellLevels[0].m_fVolume); return true;
    case 33: s.Set(rank::QuoteTimeText(q.m_TimeCurrent.m_time.GetTime()), s.C(ESCTime), kRight); return true;
    case 36: case 37: case 38: case 39: case 40: {
      // Ids 36 to 40 become fields 18 to 22, the first five extension values.
      const float v = Field(q, iColumnId - 18);
      s.Set(s.P(v), s.C(ESCLatestPrice), kRight, true, v);
      return true;
    }
    case 70: {
      // This column and id 71 add up to the total volume: a total of 1000 with 600 in field 17
      // leaves 400 here.
      const float v = q.m_fVolumeTotal - Field(q, 17);
      s.Set(s.V1(v), s.C(ESCInsideVolume), kRight, true, v);
      return true;
    }
    case 71: s.Set(s.V1(Field(q, 17)), s.C(ESCOutsieVolume), kRight, true, Field(q, 17)); return true;
    case 75: s.Set(Float2SymbolString(Field(q, 26), 0, 2, 1, 1), kDefault, kRight, true, Field(q, 26)); return true;
    case 89: {
      const float o = Field(q, 17);
      // Field 17 is the divisor, so 0 is shown while it is empty.
      const float v = o == 0.f ? 0.f : Field(q, 16) / o;
      s.Set(s.F2(v), kDefault, kRight, true, v);
      return true;
    }
    default: break;
  }
  if (iColumnId < 90 || iColumnId > 109) return false;
  // the five levels of each side, the best nearest the middle: ask prices and volumes, then bid ones
  const int group = (iColumnId - 90) / 5, level = 4 - (iColumnId - 90) % 5;
  // Id 90 gives group 0 and level 4, the fifth ask price, and id 94 the best ask. Id 97 gives
  // group 1 and level 2, the third ask volume, and id 109 group 3 and level 0, the best bid
  // volume. Even groups are prices, odd ones volumes.
  const T_RealtimeLevel& lv = (group < 2 ? q.m_astSellLevels : q.m_astBuyLevels)[level];
  if (group % 2 == 0)
    s.Set(s.P(lv.m_fPrice), s.C(ESCLowest), kRight, true, lv.m_fPrice);
  else
    s.Set(s.V0(lv.m_fVolume), s.C(ESCVolumn2), kRight, true, lv.m_fVolume);
  return true;
}

// The warrant's terms and figures: strike, maturity, premium, hedge ratio, gearing, ratio, shares out.
bool CIoViewWarrantsReport::BuildWarrantFigureCell(T_CellSource& s, int iColumnId) {
  CMerch* m = s.merch;
  const CFinanceDataNew& fin = s.fin;
  const LONG dec = s.dec;
  switch (iColumnId) {
    case 45: case 111: {
      const float k = m->m_fMerchParam4;
      // A strike this close to zero counts as not set and shows as empty text, though the cell
      // still carries its sort value.
      s.Set(std::fabs(k) > 0.00001f ? Float2String(k, dec, 0, 0) : CString(), s.C(ESCText), kRight, true, k);
      return true;
    }
    case 46: {
      const int d = m->m_iMerchParam1;
      CString t;
      // The date is packed into one integer: 20310605 splits into 2031, 203106 % 100 = 6 and 5,
      // giving 2031-06-05. Zero means no date and stays empty.
      if (d != 0) t.Format(u"%04d-%02d-%02d", d / 10000, d / 100 % 100, d % 100);
      s.Set(t, s.C(ESCText), kRight, true, static_cast<float>(d));
      return true;
    }
    case 49: s.Set(s.Fd(Premium(fin)), kDefault, kRight, true, Premium(fin)); return true;
    case 58: {
      const float h = CalcHedgeRatio(m, s.pc, s.q, fin);
      CString t;
      // With no result the text stays empty and the cell is marked as having no value, while ids
      // 60 and 61 show a dash in that case.
      if (h != 0.f) {
        t = Float2SymbolString(h, 0, dec, 0, 0);
        t = (h > 0 ? CString(u"+") : CString(u"-")) + t;
      }
      s.Set(t, kDefault, kRight, h != 0.f, h);
      return true;
    }
    case 60: {
      const float g = CalcGearing(m, s.pc, s.q, fin);
      s.Set(g != 0.f ? s.F2(g) : CString(u"-"), kDefault, kRight, g != 0.f, g);
      return true;
    }
    case 61: {
      // The hedge ratio times the gearing, without its sign, so puts and calls compare by size:
      // 0.1 * 19.6 gives 1.96. If either factor is 0 a dash is shown.
      const float e = std::fabs(CalcHedgeRatio(m, s.pc, s.q, fin) * CalcGearing(m, s.pc, s.q, fin));
      s.Set(e != 0.f ? s.Fd(e) : CString(u"-"), kDefault, kRight, e != 0.f, e);
      return true;
    }
    case 62: s.Set(s.F2(ConversionRatio(fin)), kDefault, kRight, true, ConversionRatio(fin)); return true;
    case 64: s.Set(s.F2(FurtherValue(fin)), kDefault, kRight, true, FurtherValue(fin)); return true;
    case 117: {
      // Shown and sorted in millions: 250000000 becomes 250.
      const float v = Outstanding(fin) / 1000000.f;
      s.Set(Float2String(v, 2, s.hk ? 1 : s.unit, 1), kDefault, kRight, true, v);
      return true;
    }
    case 118: {
      // The ratio seen from the other side: 10 shows as "1 / 10.00" and sorts as 0.1, so the order
      // is the reverse of id 62 for positive ratios. A ratio of 0 gives a dash and avoids the
      // division.
      const float r = ConversionRatio(fin);
      CString t = u"-";
      if (r != 0.f) t.Format(u"1 / %.2f", r);
      s.Set(t, kDefault, kRight, r != 0.f, r != 0.f ? 1.f / r : 0.f);
      return true;
    }
    default: return false;
  }
}
