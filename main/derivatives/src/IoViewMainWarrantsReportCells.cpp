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

float QuoteExt(const CRealtimePrice& q, int v) { return v >= 1 && v <= CRealtimePrice::KExtValueCount ? q.m_afExtValues[v - 1] : 0.f; }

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

void CIoViewMainWarrantsReport::UpdateTableContent(bool bAllRows, CMerch* pMerch, bool bMarkChanges, bool bEvenIfHidden) {
  if (!m_Grid.m_hWnd) return;
  if (!bEvenIfHidden && !IsWindowVisible()) return;
  if (!bAllRows && !pMerch) return;
  for (int row = 1; row < m_Grid.GetRowCount(); ++row) {
    CMerch* m = RowMerch(row);
    if (!m || (!bAllRows && m != pMerch)) continue;
    if (m_aColumns.IsEmpty()) return;
    FillRow(row, m, bMarkChanges);
    if (!bAllRows) {
      for (int c = 0; c < m_Grid.GetColumnCount(); ++c) m_Grid.RedrawCell(row, c);
      return;
    }
  }
  if (bAllRows) {
    m_Grid.Refresh();
    SetTimer(kExcelTimer, 500, nullptr);
  }
}

void CIoViewMainWarrantsReport::FillRow(int iRow, CMerch* pMerch, bool bMarkChanges) {
  CRealtimePrice q;
  if (pMerch->m_pRealtimePrice) q = *pMerch->m_pRealtimePrice;
  const CFinanceDataNew* fin = pMerch->m_pFinanceDataNew;
  const auto idx = m_mapIndex.find(pMerch);
  const auto mf = m_mapMainForce.find(pMerch);
  const int type = GetMerchReportType(pMerch);
  const bool hk = CReportScheme::IsHKMerch(type), futures = CReportScheme::IsFuture(type);
  const DWORD compact = static_cast<DWORD>(GetStyleFlag());
  float base = q.m_fPricePrevClose;
  if (type == 0) base = q.GetPreSettle();
  const int dec = pMerch->m_iSaveDec;
  CReportScheme* scheme = CReportScheme::Instance();
  for (INT_PTR ci = 0; ci < m_aColumns.GetSize() && ci < m_Grid.GetColumnCount(); ++ci) {
    const int col = static_cast<int>(ci);
    const int kind = scheme->GetReportHeaderEType(m_aColumns[ci].m_StrHeadName);
    CGridCellBase* cell = m_Grid.GetCell(iRow, col);
    if (!cell) continue;
    auto plain = [&](const CString& s, UINT fmt = 0x826) {
      if (!cell->IsKindOf(RUNTIME_CLASS(CGridCellSys)) || cell->IsKindOf(RUNTIME_CLASS(CGridCellSymbol))) {
        m_Grid.SetCellType(iRow, col, RUNTIME_CLASS(CGridCellSys));
        cell = m_Grid.GetCell(iRow, col);
      }
      cell->SetFormat(fmt);
      cell->SetText(s);
    };
    auto symbol = [&](const CString& s, DWORD flags, float value, bool mark) {
      if (!cell->IsKindOf(RUNTIME_CLASS(CGridCellSymbol))) {
        m_Grid.SetCellType(iRow, col, RUNTIME_CLASS(CGridCellSymbol));
        cell = m_Grid.GetCell(iRow, col);
      }
      static_cast<CGridCellSymbol*>(cell)->SetSignFlags(flags);
      cell->SetFormat(0x826);
      // a first value is no change: only a value that replaces another is marked
      const CString before = cell->GetText();
      if (mark && bMarkChanges && !before.IsEmpty() && before != u"-" && before != u" -")
        cell->SetTextIfChanged(s, true);
      else
        cell->SetText(s);
      cell->SetSortValue(value);
    };
    auto color = [&](int e) { cell->SetTextClr(GetIoViewColor(e)); };
    auto fallback = [&](int e) {
      if (auto* s = dynamic_cast<CGridCellSys*>(cell)) s->SetTextColourIndex(e);
    };
    auto volume = [&](float v, bool dash) {
      return hk ? Float2MorvaneString2(compact, v, 0, dash ? 1 : 0, 0) : Float2String(v, 0, futures ? 0 : 1, 1, 0);
    };
    auto price = [&](float v) { symbol(Float2SymbolString(v, base, dec, 0, 1, 0, 0), 0, v, true); };
    auto ratio = [&](float v, int d, DWORD keep) { symbol(Float2SymbolString(v, 0, d, 1, 1, 0, keep), keep ? 4 : 0, v, false); };
    switch (kind) {
      case 0: {
        CString s;
        s.Format(u"%d", std::max(m_Page.m_iFirst, 0) + iRow);
        plain(s, 0x824);
        color(ESCText);
        break;
      }
      case 1:
        plain(pMerch->m_StrMerchCode, 0x824);
        color(ESCProductCode);
        break;
      case 2: {
        plain(CUtilTool::GetInistance().GetMerchNameUseLanguage(*pMerch), 0x824);
        COLORREF clr = GetIoViewColor(ESCProductName);
        if (T_Block* b = CUserBlockManager::Instance()->GetBlock(pMerch))
          clr = b->m_clrBlock == 0xFF000000 ? GetIoViewColor(ESCText) : b->m_clrBlock;
        cell->SetTextClr(clr);
        T_MarkData mark;
        T_MarkShowInfo show;
        if (CMerchMarkManager::Instance().QueryMark(pMerch, mark) && mark.m_iMarkType == 0) {
          show.m_eMarkType = 1;
          show.m_StrTip = mark.m_StrTip;
          CString tip;
          tip.Format(LgTranslateText(u"IoViewReport_4756_0", u"%s(%s) CTRL+Q修改标记文字").GetString(),
                     CUtilTool::GetInistance().GetMerchNameUseLanguage(*pMerch).GetString(), pMerch->m_StrMerchCode.GetString());
          cell->SetTipText(tip);
        } else {
          T_MarkDisplay d;
          if (GetMerchMarkText(pMerch, d)) show.m_eMarkType = 0, show.m_clrMark = d.m_clr, show.m_StrTip = d.m_StrText;
          cell->SetTipText(u"");
        }
        cell->SetMarkShowInfo(show);
        break;
      }
      case 3: symbol(Float2SymbolString(q.m_fPricePrevClose, q.m_fPricePrevClose, dec, 0, 1, 0, 0), 0, q.m_fPricePrevClose, true); break;
      case 4: {
        if (!futures) {
          symbol(u"--", 0, 0, true);
          break;
        }
        float v = q.m_fPricePrevSettle;
        if (type == 2 && CSysConfig::Instance() && CSysConfig::Instance()->m_iBuySellType == 2) v = q.m_fPricePrevClose;
        symbol(Float2SymbolString(v, v, dec, 0, 1, 0, 0), 0, v, true);
        break;
      }
      case 5: price(q.m_fPriceOpen); break;
      case 6: price(q.m_fPriceNew); break;
      case 7: price(q.m_fPriceAvg); break;
      case 8: price(q.m_fPriceHigh); break;
      case 9: price(q.m_fPriceLow); break;
      case 10:
        plain(hk ? Float2MorvaneString2(compact, q.m_fVolumeCur, 0, 0, 0) : volume(q.m_fVolumeCur, true));
        color(ESCVolumn2);
        break;
      case 11:
        plain(volume(q.m_fVolumeTotal, true));
        fallback(ESCAmount);
        break;
      case 12:
        plain(hk ? Float2MorvaneString2(compact, q.m_fAmountTotal, 0, 1, 0) : Float2String(q.m_fAmountTotal, 0, 1, 1, 0));
        fallback(ESCAmount);
        break;
      case 13:
        plain(futures ? volume(q.m_fHoldCur, true) : CString(u"-"));
        color(ESCVolumn2);
        break;
      case 14: {
        float v = 0;
        bool has = true;
        if (q.m_fPriceNew != 0)
          v = q.m_fPriceNew - base;
        else if (q.GetBuyPrice() != 0 && base != 0)
          v = q.GetBuyPrice() - base;
        else
          has = false;
        symbol(has ? Float2SymbolString(v, 0, dec, 0, 0, 0, 1) : CString(u" -"), 4, v, false);
        break;
      }
      case 15: {
        float v = 0;
        bool has = true;
        if (q.m_fPriceNew != 0 && base != 0)
          v = (q.m_fPriceNew - base) / base * 100.f;
        else if (q.GetBuyPrice() != 0 && base != 0)
          v = (q.GetBuyPrice() - base) / base * 100.f;
        else
          has = false;
        symbol(has ? Float2SymbolString(v, 0, 2, 0, 0, 0, 1) : CString(u" -"), 4, v, false);
        break;
      }
      case 16: {
        const bool has = q.m_fPriceHigh != 0 && q.m_fPriceLow != 0 && base != 0;
        const float v = has ? (q.m_fPriceHigh - q.m_fPriceLow) * 100.f / base : 0.f;
        symbol(has ? Float2SymbolString(v, v, 2, 0, 0, 0, 1) : CString(u" -"), 4, v, false);
        break;
      }
      case 17: {
        const float v = QuoteExt(q, 5);
        symbol(Float2SymbolString(v, 1.f, 2, futures ? 0 : 1, 1, 0, 0), 0, v, false);
        break;
      }
      case 24: {
        long b = 0, a = 0;
        for (int i = 0; i < 5; ++i) b += static_cast<long>(q.m_astBuyLevels[i].m_fVolume), a += static_cast<long>(q.m_astSellLevels[i].m_fVolume);
        const float v = b + a == 0 ? 0.f : static_cast<float>(b - a) * 100.f / static_cast<float>(b + a);
        symbol(Float2SymbolString(v, 0, 2, 0, 1, 0, 0), 0, v, false);
        break;
      }
      case 25: ratio(QuoteExt(q, 3), 2, 0); break;
      case 26: plain(Float2String(QuoteExt(q, 2), 2, 1, 1, 0)); break;
      case 27: plain(Float2String(QuoteExt(q, 1), 2, 1, 1, 0)); break;
      case 28: price(q.GetBuyPrice()); break;
      case 29: price(q.GetSellPrice()); break;
      case 30:
      case 31: {
        const float v = (kind == 30 ? q.m_astBuyLevels : q.m_astSellLevels)[0].m_fVolume;
        plain(hk ? Float2MorvaneString(compact, v, 0, 0) : volume(v, true));
        fallback(ESCVolumn2);
        break;
      }
      case 32:
        plain(futures ? volume(q.m_fHoldCur - q.m_fHoldPrev, true) : CString(u"-"));
        color(ESCVolumn2);
        break;
      case 33: plain(Clock(q.m_TimeCurrent.m_time.GetTime())); break;
      case 65: case 66: case 67: case 68: case 69: {
        if (!futures) {
          plain(u"-");
          color(ESCVolumn2);
          break;
        }
        const float change = q.m_fHoldCur - q.m_fHoldPrev, cur = q.m_fQuoteValue2;
        const float v = kind == 65 ? (q.m_fVolumeTotal + change) / 2 : kind == 66 ? (q.m_fVolumeTotal - change) / 2
                        : kind == 67 ? (q.m_fVolumeCur + cur) / 2 : kind == 68 ? (q.m_fVolumeCur - cur) / 2 : cur;
        plain(volume(v, true));
        color(ESCVolumn2);
        break;
      }
      case 70: plain(volume(q.m_fVolumeTotal - q.m_fVolumeExtra2, true)); fallback(ESCVolumn2); break;
      case 71: plain(volume(q.m_fVolumeExtra2, true)); fallback(ESCVolumn2); break;
      case 73: case 74: {
        static const char16_t* const kSignals[] = {u"买入", u"卖出", u"持有", u"观望"};
        const int s = idx == m_mapIndex.end() ? -1 : kind == 73 ? idx->second.m_iAttr1 : idx->second.m_iAttr2;
        plain(s >= 0 && s <= 3 ? CString(kSignals[s]) : CString(), 0x825);
        break;
      }
      case 75: ratio(QuoteExt(q, 4), 2, 1); break;
      case 76: case 77: case 78: {
        const float v = FinanceField(fin, kind - 76) / 10000.f;
        plain(hk ? Float2MorvaneString2(compact, v, 2, 0, 0) : Float2String(v, kind == 77 ? 0 : 2, 0, 1, 0));
        break;
      }
      case 79: case 81: plain(Float2String(FinanceField(fin, kind - 76) / 10000.f, 2, 0, 1, 0)); break;
      case 80: case 82: case 84: plain(Float2String(FinanceField(fin, kind - 76), 2, 1, 1, 0)); break;
      case 83: {
        CString s = Float2String(FinanceField(fin, 7), 2, 1, 1, 0);
        const int n = static_cast<int>(QuoteExt(q, 9));
        if (n >= 0 && n <= 3) s += static_cast<char16_t>(0x3220 + n);
        plain(s);
        break;
      }
      case 85: plain(Float2String(FinanceField(fin, 9), 2, 0, 0, 0)); break;
      case 86: plain(Float2String(FinanceField(fin, 10), 2, 0, 1, 0)); break;
      case 87: case 88: {
        const float p = q.m_fPriceNew != 0 ? q.m_fPriceNew : base;
        const float v = FinanceField(fin, kind == 87 ? 1 : 0) * p / 10000.f;
        plain(hk ? Float2MorvaneString2(compact, v, 2, 0, 0) : Float2String(v, 2, 0, 1, 0));
        break;
      }
      case 89:
        plain(Float2String(q.m_fVolumeExtra2 == 0 ? 0.f : q.m_fVolumeExtra1 / q.m_fVolumeExtra2, 2, futures ? 0 : 1, 1, 0));
        break;
      case 125: {
        CString industry;
        CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
        CBlockConfig::Instance()->GetBlocksByMerch(pMerch, blocks);
        for (INT_PTR i = 0; i < blocks.GetSize() && industry.IsEmpty(); ++i)
          if (blocks[i] && blocks[i]->m_pCollection && LgConvertTS(blocks[i]->m_pCollection->m_StrName).Find(u"行业") >= 0)
            industry = LgConvertTS(blocks[i]->m_blockInfo.m_StrBlockName);
        plain(industry);
        break;
      }
      default:
        if (kind >= 90 && kind <= 109) {
          const int k = (kind - 90) % 5, level = 4 - k;
          const bool ask = kind < 100, vol = (kind - 90) / 5 % 2 == 1;
          const T_RealtimeLevel& lv = (ask ? q.m_astSellLevels : q.m_astBuyLevels)[level];
          if (vol)
            plain(hk ? Float2MorvaneString(compact, lv.m_fVolume, 0, 0) : volume(lv.m_fVolume, true));
          else
            price(lv.m_fPrice);
        } else if (kind >= 127 && kind <= 151) {
          if (idx == m_mapIndex.end())
            plain(CString());
          else
            ratio(idx->second.m_afIndex[kind - 127], 2, 1);
        } else if (kind >= 155 && kind <= 169) {
          if (mf == m_mapMainForce.end()) {
            plain(CString());
          } else {
            const int v = kind - 155, g = v / 3, f = v % 3;
            const T_MasukuraGroup& grp = mf->second.m_aGroups[g];
            if (f == 1)
              plain(Float2String(static_cast<float>(grp.m_iValue2), 0, futures ? 0 : 1, 1, 0));
            else
              ratio(f == 0 ? grp.m_fValue1 : grp.m_fValue3, 2, 1);
          }
        } else if (kind >= 170 && kind <= 174) {
          plain(u"-");
          color(ESCText);
        } else if (kind == 175) {
          if (idx == m_mapIndex.end()) {
            plain(CString());
          } else {
            const float f1 = FinanceField(fin, 1);
            ratio(f1 == 0 ? 0.f : (idx->second.m_afIndex[3] + idx->second.m_afIndex[9]) / f1 * 100.f, 2, 1);
          }
        } else {
          symbol(u" -", 0, 0, false);
        }
        break;
    }
  }
}
