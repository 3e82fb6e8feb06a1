// The warrants report's cells: the text, alignment, colour and sort value of
// each column id for one merch, and the two warrant figures.
#include <cmath>
#include <ctime>

#include "BlockManager.h"
#include "FinanceData.h"
#include "FloatFormat.h"
#include "IoViewWarrantsReport.h"
#include "Merch.h"
#include "RealtimePrice.h"
#include "ReportScheme.h"
#include "UtilTool.h"

namespace {

constexpr UINT kLeft = 0x824, kRight = 0x826;
constexpr COLORREF kDefault = 0xff000000;

// Quote field n (2 latest ... 26) of the value block.
float Field(const CRealtimePrice& q, int n) {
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

COLORREF CIoViewWarrantsReport::NameColour(CMerch* pMerch, int iDefault) {
  if (T_Block* b = CUserBlockManager::Instance()->GetBlockByMerch(pMerch))
    return b->m_clrBlock == 0xff000000 ? GetIoViewColor(ESCText) : b->m_clrBlock;
  return GetIoViewColor(iDefault);
}

float CIoViewWarrantsReport::CalcHedgeRatio(CMerch* pWarrant, float fPrevClose, CRealtimePrice Price,
                                            const CFinanceDataNew& Finance) {
  if (!pWarrant || !m_pUnderlying || !m_pUnderlying->m_pRealtimePrice) return 0.f;
  float dW = Price.m_fPriceNew - fPrevClose;
  if (dW == 0.f) dW = Price.GetBuyPrice() - fPrevClose;
  dW = std::fabs(dW);
  const CRealtimePrice& u = *m_pUnderlying->m_pRealtimePrice;
  const float dU = u.m_fPriceNew - u.m_fPricePrevClose;
  const float r = ConversionRatio(Finance);
  if (dU == 0.f || r == 0.f) return 0.f;
  float h = dW / (dU / r);
  switch (GetWarrantKind(pWarrant)) {
    case kCall: h = std::fabs(h); break;
    case kPut: h = -std::fabs(h); break;
    default: h = dU < 0 ? -std::fabs(h) : std::fabs(h); break;
  }
  return h;
}

float CIoViewWarrantsReport::CalcGearing(CMerch* pWarrant, float, CRealtimePrice Price, const CFinanceDataNew& Finance) {
  if (!pWarrant || !m_pUnderlying || !m_pUnderlying->m_pRealtimePrice) return 0.f;
  const float p = Price.m_fPriceNew != 0.f ? Price.m_fPriceNew : Price.GetBuyPrice();
  const float d = p * ConversionRatio(Finance);
  if (d == 0.f) return 0.f;
  return m_pUnderlying->m_pRealtimePrice->m_fPriceNew / d;
}

void CIoViewWarrantsReport::BuildCell(CMerch* pMerch, int iColumnId, T_WarrantCell& Cell) {
  Cell = T_WarrantCell();
  Cell.nFormat = kRight;
  if (!pMerch || iColumnId > 118) return;
  CRealtimePrice q;
  if (pMerch->m_pRealtimePrice) q = *pMerch->m_pRealtimePrice;
  CFinanceDataNew fin;
  if (pMerch->m_pFinanceDataNew) fin = *pMerch->m_pFinanceDataNew;
  const float pc = q.m_fPricePrevClose;
  const LONG dec = pMerch->m_iSaveDec;
  const int reportType = GetMerchReportType(pMerch);
  const bool hk = CReportScheme::IsHKMerch(reportType);
  const DWORD unit = CReportScheme::IsFuture(reportType) ? 0 : 1;
  const DWORD compact = static_cast<DWORD>(GetStyleFlag());
  auto P = [&](float v) { return Float2SymbolString(v, pc, dec, 0, 1, 0, 0); };
  auto V0 = [&](float v) { return hk ? Float2MorvaneString(compact, v, 0, 0) : Float2String(v, 0, unit, 1, 0); };
  auto V1 = [&](float v) { return hk ? Float2MorvaneString(compact, v, 0, 1) : Float2String(v, 0, unit, 1, 0); };
  auto F2 = [&](float v) { return Float2String(v, 2, 0, 1, 0); };
  auto Fd = [&](float v) { return Float2String(v, dec, 0, 1, 0); };
  auto set = [&](const CString& text, COLORREF colour, UINT format, bool hasValue = false, float value = 0.f) {
    Cell.strText = text;
    Cell.crFgClr = colour;
    Cell.nFormat = format;
    Cell.m_bHasValue = hasValue ? 1 : 0;
    Cell.m_fSortValue = value;
  };
  auto C = [&](int e) { return GetIoViewColor(e); };
  switch (iColumnId) {
    case 0: {
      int pos = -1;
      CString t;
      if (m_Grid.m_hWnd) {
        for (int r = m_Grid.GetFixedRowCount(); r < m_Grid.GetRowCount(); ++r)
          if (RowMerch(r) == pMerch) {
            pos = r;
            break;
          }
      }
      if (pos >= 0) t.Format(u"%d", pos);
      set(t, C(ESCText), kLeft, pos >= 0, static_cast<float>(pos));
      break;
    }
    case 1: set(pMerch->m_StrMerchCode, C(ESCProductCode), kLeft); break;
    case 2: set(MerchName(pMerch), NameColour(pMerch, ESCProductName), kLeft); break;
    case 3: set(Float2SymbolString(pc, pc, dec, 0, 1), C(ESCYesterdayClose), kRight, true, pc); break;
    case 4: {
      const float s = q.GetPreSettle();
      set(Float2SymbolString(s, s, dec, 0, 1), C(ESCYesterdayTotal), kRight, true, s);
      break;
    }
    case 5: set(P(q.m_fPriceOpen), C(ESCStockOpening), kRight, true, q.m_fPriceOpen); break;
    case 6: set(P(q.m_fPriceNew), C(ESCLatestPrice), kRight, true, q.m_fPriceNew); break;
    case 7: set(P(q.m_fPriceAvg), C(ESCAveragePrice), kRight, true, q.m_fPriceAvg); break;
    case 8: set(P(q.m_fPriceHigh), C(ESCHighest), kRight, true, q.m_fPriceHigh); break;
    case 9: set(P(q.m_fPriceLow), C(ESCLowest), kRight, true, q.m_fPriceLow); break;
    case 10: set(V0(q.m_fVolumeCur), C(ESCSingleVolume), kRight, true, q.m_fVolumeCur); break;
    case 11: set(V1(q.m_fVolumeTotal), C(ESCTotal), kRight, true, q.m_fVolumeTotal); break;
    case 12: set(V1(q.m_fAmountTotal), C(ESCAmount), kRight, true, q.m_fAmountTotal); break;
    case 14: {
      const float bid = q.m_astBuyLevels[0].m_fPrice;
      CString t = u" -";
      if (q.m_fPriceNew != 0.f) {
        const float d = q.m_fPriceNew - pc;
        t = Float2SymbolString(d, 0, dec, 0, 0);
        if (d > 0) t = u"+" + t;
      } else if (bid != 0.f && pc != 0.f) {
        t = Float2SymbolString(bid - pc, 0, dec, 0, 0);
      }
      set(t, kDefault, kRight, true, q.m_fPriceNew - pc);
      break;
    }
    case 15: {
      const float bid = q.m_astBuyLevels[0].m_fPrice;
      CString t = u" -";
      float v = 0.f;
      if (q.m_fPriceNew != 0.f && pc != 0.f) {
        v = (q.m_fPriceNew - pc) / pc * 100.f;
        t = Float2SymbolString(v, 0, 2, 0, 0);
        if (v > 0) t = u"+" + t;
      } else if (bid != 0.f && pc != 0.f) {
        v = (bid - pc) / pc * 100.f;
        t = Float2SymbolString(v, 0, 2, 0, 0);
      }
      set(t, kDefault, kRight, true, v);
      break;
    }
    case 16: {
      float v = 0.f;
      CString t = u" -";
      if (q.m_fPriceHigh != 0.f && q.m_fPriceLow != 0.f && pc != 0.f) {
        v = (q.m_fPriceHigh - q.m_fPriceLow) * 100.f / pc;
        t = Float2SymbolString(v, v, 2);
      }
      set(t, C(ESCAmplitude), kRight, true, v);
      break;
    }
    case 17: set(Float2SymbolString(Field(q, 15), 1.f, 2, 1, 1), kDefault, kRight, true, Field(q, 15)); break;
    case 24: {
      int b = 0, a = 0;
      for (int i = 0; i < 5; ++i) {
        b = static_cast<int>(b + q.m_astBuyLevels[i].m_fVolume);
        a = static_cast<int>(a + q.m_astSellLevels[i].m_fVolume);
      }
      const float v = b + a == 0 ? 0.f : static_cast<float>(b - a) * 100.f / static_cast<float>(b + a);
      set(Float2SymbolString(v, 0, 2, 0, 1), kDefault, kRight, true, v);
      break;
    }
    case 25: set(Float2SymbolString(Field(q, 25), 0, 2, 1, 1), kDefault, kRight, true, Field(q, 25)); break;
    case 26: set(F2(Field(q, 24)), kDefault, kRight, true, Field(q, 24)); break;
    case 27: set(F2(Field(q, 23)), kDefault, kRight, true, Field(q, 23)); break;
    case 28: set(P(q.GetBuyPrice()), C(ESCText), kRight, true, q.GetBuyPrice()); break;
    case 29: set(P(q.GetSellPrice()), C(ESCText), kRight, true, q.GetSellPrice()); break;
    case 30: set(V0(q.m_astBuyLevels[0].m_fVolume), C(ESCBuyVolume), kRight, true, q.m_astBuyLevels[0].m_fVolume); break;
    case 31: set(V0(q.m_astSellLevels[0].m_fVolume), C(ESCSellVolume), kRight, true, q.m_astSellLevels[0].m_fVolume); break;
    case 33: {
      CString t = u"-";
      const int64_t s = q.m_TimeCurrent.m_time.GetTime();
      if (s != 0) {
        const time_t tt = static_cast<time_t>(s);
        tm local{};
        localtime_r(&tt, &local);
        t.Format(u"%02d/%02d %02d:%02d", local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
      }
      set(t, C(ESCTime), kRight);
      break;
    }
    case 36: case 37: case 38: case 39: case 40: {
      const float v = Field(q, iColumnId - 18);
      set(P(v), C(ESCLatestPrice), kRight, true, v);
      break;
    }
    case 41: set(m_pUnderlying ? m_pUnderlying->m_StrMerchCode : CString(), C(ESCProductCode), kRight); break;
    case 42:
      set(m_pUnderlying ? CString(u"  ") + MerchName(m_pUnderlying) : CString(),
          m_pUnderlying ? NameColour(m_pUnderlying, ESCProductName) : C(ESCProductName), kLeft);
      break;
    case 45: case 111: {
      const float k = pMerch->m_fMerchParam4;
      set(std::fabs(k) > 0.00001f ? Float2String(k, dec, 0, 0) : CString(), C(ESCText), kRight, true, k);
      break;
    }
    case 46: {
      const int d = pMerch->m_iMerchParam1;
      CString t;
      if (d != 0) t.Format(u"%04d-%02d-%02d", d / 10000, d / 100 % 100, d % 100);
      set(t, C(ESCText), kRight, true, static_cast<float>(d));
      break;
    }
    case 49: set(Fd(Premium(fin)), kDefault, kRight, true, Premium(fin)); break;
    case 58: {
      const float h = CalcHedgeRatio(pMerch, pc, q, fin);
      CString t;
      if (h != 0.f) {
        t = Float2SymbolString(h, 0, dec, 0, 0);
        t = (h > 0 ? CString(u"+") : CString(u"-")) + t;
      }
      set(t, kDefault, kRight, h != 0.f, h);
      break;
    }
    case 60: {
      const float g = CalcGearing(pMerch, pc, q, fin);
      set(g != 0.f ? F2(g) : CString(u"-"), kDefault, kRight, g != 0.f, g);
      break;
    }
    case 61: {
      const float e = std::fabs(CalcHedgeRatio(pMerch, pc, q, fin) * CalcGearing(pMerch, pc, q, fin));
      set(e != 0.f ? Fd(e) : CString(u"-"), kDefault, kRight, e != 0.f, e);
      break;
    }
    case 62: set(F2(ConversionRatio(fin)), kDefault, kRight, true, ConversionRatio(fin)); break;
    case 64: set(F2(FurtherValue(fin)), kDefault, kRight, true, FurtherValue(fin)); break;
    case 70: {
      const float v = q.m_fVolumeTotal - Field(q, 17);
      set(V1(v), C(ESCInsideVolume), kRight, true, v);
      break;
    }
    case 71: set(V1(Field(q, 17)), C(ESCOutsieVolume), kRight, true, Field(q, 17)); break;
    case 75: set(Float2SymbolString(Field(q, 26), 0, 2, 1, 1), kDefault, kRight, true, Field(q, 26)); break;
    case 89: {
      const float o = Field(q, 17);
      const float v = o == 0.f ? 0.f : Field(q, 16) / o;
      set(F2(v), kDefault, kRight, true, v);
      break;
    }
    case 90: case 91: case 92: case 93: case 94: {
      const float v = q.m_astSellLevels[94 - iColumnId].m_fPrice;
      set(P(v), C(ESCLowest), kRight, true, v);
      break;
    }
    case 95: case 96: case 97: case 98: case 99: {
      const float v = q.m_astSellLevels[99 - iColumnId].m_fVolume;
      set(V0(v), C(ESCVolumn2), kRight, true, v);
      break;
    }
    case 100: case 101: case 102: case 103: case 104: {
      const float v = q.m_astBuyLevels[104 - iColumnId].m_fPrice;
      set(P(v), C(ESCLowest), kRight, true, v);
      break;
    }
    case 105: case 106: case 107: case 108: case 109: {
      const float v = q.m_astBuyLevels[109 - iColumnId].m_fVolume;
      set(V0(v), C(ESCVolumn2), kRight, true, v);
      break;
    }
    case 117: {
      const float v = Outstanding(fin) / 1000000.f;
      set(Float2String(v, 2, hk ? 1 : unit, 1), kDefault, kRight, true, v);
      break;
    }
    case 118: {
      const float r = ConversionRatio(fin);
      CString t = u"-";
      if (r != 0.f) t.Format(u"1 / %.2f", r);
      set(t, kDefault, kRight, r != 0.f, r != 0.f ? 1.f / r : 0.f);
      break;
    }
    default: set(CString(), kDefault, kRight); break;
  }
  if (Cell.strText == u"-") Cell.strText = u" -";
}
