// The panel's figures: every value cell of every layout from one copy of the
// merch's quote and finance data, written in full or as a push marks them.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "FinanceData.h"
#include "FloatFormat.h"
#include "FontFactory.h"
#include "GridQuoteCells.h"
#include "IoViewPrice.h"
#include "Language.h"
#include "Merch.h"
#include "SysConfig.h"

namespace {

constexpr DWORD kValueFormat = 2086;
constexpr int kColourText = 1, kColourVolume = 16;

CString Sym(float v, float c, int d, int units, int dash, int pct) {
  return Float2SymbolString(v, c, d, units, dash, pct, 0);
}
CString Num(float v, int d, int units, int dash, int pct) { return Float2String(v, d, units, dash, pct); }
CString Lim(float v, int d) {
  CString s;
  Float2StringLimitMaxLength(s, v, d, 6, 1, 1, 1, 0);
  return s;
}

}  // namespace

void CIoViewPrice::OnVDataRealtimePriceUpdate(CMerch* pMerch) { UpdateFigures(pMerch, nullptr, true); }

void CIoViewPrice::OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags) {
  UpdateFigures(pMerch, pFlags, false);
}

void CIoViewPrice::UpdateFigures(CMerch* pMerch, const T_QuotePushFlag* pFlags, bool bFull) {
  if (IsInViewSizing()) {
    LockRedraw();
    return;
  }
  UnlockRedraw();
  if (!pMerch || !GetIoViewMerch() || pMerch != GetIoViewMerch() || !m_GridCtrl.GetSafeHwnd()) return;
  bool attended = false;
  const CArray<CSmartAttendMerch, CSmartAttendMerch&>& a = GetAttendMerchs();
  for (INT_PTR i = 0; i < a.GetSize() && !attended; ++i) attended = a[i].m_pMerch == pMerch;
  if (!attended) return;

  const CRealtimePrice q = pMerch->m_pRealtimePrice ? *pMerch->m_pRealtimePrice : CRealtimePrice();
  const CFinanceDataNew fin = pMerch->m_pFinanceDataNew ? *pMerch->m_pFinanceDataNew : CFinanceDataNew();
  const int D = pMerch->m_iSaveDec;
  const float P = q.GetPreSettle();
  const int T = GetMerchReportType(pMerch);
  const float R = T == 0 ? P : q.m_fPricePrevClose;
  float B5 = 0, A5 = 0;
  for (int k = 0; k < 5; ++k) B5 += q.m_astBuyLevels[k].m_fVolume, A5 += q.m_astSellLevels[k].m_fVolume;

  if (T != m_iTableReportType) {
    if (RebuildTable()) m_iTableReportType = T;
    // a push finds the new layout empty: fill it whole
    bFull = true;
  }
  if (T == 1) {
    static const char16_t* const kEarnings[4][2] = {{u"收益㈠", u"IoViewPrice_1074_0"},
                                                    {u"收益㈡", u"IoViewPrice_1078_0"},
                                                    {u"收益㈢", u"IoViewPrice_1082_0"},
                                                    {u"收益㈣", u"IoViewPrice_1086_0"}};
    const int quarter = static_cast<int>(q.m_afExtValues[CRealtimePrice::ExtValueBit(11) - ERPBExtValueFirst]);
    const CString label =
        quarter >= 0 && quarter <= 3 ? LgTranslateText(kEarnings[quarter][1], kEarnings[quarter][0]) : CString();
    if (CGridCellBase* c = m_GridCtrl.GetCell(18, 0); c && label != c->GetText()) {
      c->SetFormat(2084);
      c->SetText(label);
    }
  }
  const int rows = m_GridCtrl.GetRowCount(), cols = m_GridCtrl.GetColumnCount();
  // the margins stay as the last full refresh left them (a push changes no label)
  if (bFull) {
    CClientDC dc(&m_GridCtrl);
    const int width2 = cols > 2 ? m_GridCtrl.GetColumnWidth(2) : 0;
    for (int r = 0; r < rows; ++r) {
      if (CGridCellBase* c = m_GridCtrl.GetCell(r, 0)) c->SetTextPadding(15, 0, 0, 0);
      if (CGridCellBase* c = m_GridCtrl.GetCell(r, 2)) {
        // the right labels stand 40 pixels in, less where a long label would be cut
        const int room = width2 - c->GetTextExtent(c->GetText(), &dc).cx - 4;
        c->SetTextPadding(std::clamp(room, 0, 40), 0, 0, 0);
      }
      if (CGridCellBase* c = m_GridCtrl.GetCell(r, cols - 1)) c->SetTextPadding(0, 0, 15, 0);
    }
  }
  LOGFONTW lf{};
  if (bFull) {
    if (CFont* f = GetIoViewFontObject(0)) {
      f->GetLogFont(&lf);
    } else {
      const CString face = gFontFactory.GetExistFontName(u"Arial");
      std::char_traits<char16_t>::copy(lf.lfFaceName, face, std::min<int>(face.GetLength(), LF_FACESIZE - 1));
      lf.lfHeight = -14;
      lf.lfWeight = 560;
    }
  }

  // ---- writers ----
  auto pushed = [&](std::initializer_list<int> bits) {
    if (bFull) return true;
    if (!pFlags) return false;
    for (int b : bits)
      if (pFlags->IsBitSet(b)) return true;
    return false;
  };
  auto pushedRange = [&](int first, int count) {
    if (bFull) return true;
    if (!pFlags) return false;
    for (int b = first; b < first + count; ++b)
      if (pFlags->IsBitSet(b)) return true;
    return false;
  };
  auto attrs = [&](CGridCellBase* c) {
    c->SetFormat(kValueFormat);
    c->SetFont(&lf);
  };
  auto sym = [&](int r, int c, const CString& text, DWORD mask, float value) {
    if (!m_GridCtrl.SetCellType(r, c, RUNTIME_CLASS(CGridCellSymbol))) return;
    auto* cell = static_cast<CGridCellSymbol*>(m_GridCtrl.GetCell(r, c));
    if (!cell) return;
    if (bFull) attrs(cell), cell->SetSignFlags(mask);
    cell->SetText(text);
    cell->SetSortValue(value);
  };
  auto plain = [&](int r, int c, const CString& text, int colour, float value) {
    CGridCellBase* cell = m_GridCtrl.GetCell(r, c);
    if (!cell) return;
    if (bFull) {
      attrs(cell);
      if (auto* s = dynamic_cast<CGridCellSys*>(cell)) s->SetTextColourIndex(colour);
    }
    cell->SetText(text);
    cell->SetSortValue(value);
  };
  auto price = [&](int r, int c, float v) { sym(r, c, Sym(v, R, D, 0, 1, 0), 0, v); };
  // one level's price and volume, each when its bit is pushed (or always)
  auto level = [&](int r, const T_RealtimeLevel& l, int priceBit, int volumeBit, bool always = false) {
    if (always || pushed({priceBit})) price(r, 1, l.m_fPrice);
    if (always || pushed({volumeBit})) plain(r, 3, Num(l.m_fVolume, 0, 0, 1, 0), kColourVolume, l.m_fVolume);
  };
  // ask levels n..1 then bid levels 1..n from row `first`: a side's block whole
  // when any of its five levels is pushed (the fixed ladder: level by level)
  auto ladder = [&](int first, int n, bool byLevel) {
    const bool askBlock = !byLevel && (pushedRange(72, 5) || pushedRange(84, 5));
    const bool bidBlock = !byLevel && (pushedRange(36, 5) || pushedRange(48, 5));
    for (int i = 0; i < n; ++i) {
      const int k = n - 1 - i;
      if (byLevel || askBlock)
        level(first + i, q.m_astSellLevels[k], ERPBSellPriceFirst + k, ERPBSellVolumeFirst + k, askBlock);
    }
    for (int k = 0; k < n; ++k)
      if (byLevel || bidBlock)
        level(first + n + k, q.m_astBuyLevels[k], ERPBBuyPriceFirst + k, ERPBBuyVolumeFirst + k, bidBlock);
  };
  const float latest = q.m_fPriceNew;
  auto changeText = [&](float p) { return p == 0 ? CString(u" -") : Sym(p - R, 0, D, 0, 0, 0); };
  auto rateText = [&](float p) { return p == 0 || R == 0 ? CString(u" -") : Sym((p - R) / R * 100.f, 0, 2, 0, 0, 1); };
  const bool bidAsk = pushedRange(48, 5) || pushedRange(84, 5);
  const float hold = q.m_fHoldCur, holdDiff = q.m_fHoldCur - q.m_fHoldPrev;
  auto borders = [&](std::initializer_list<int> list) {
    if (!bFull) return;
    for (int r : list)
      for (int c = 0; c < cols; ++c)
        if (auto* s = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetCell(r, c))) s->SetBorderFlags(128, true);
  };
  // the three price rows of the futures family: latest/avg, change/right, rate/open
  auto volumesWithoutUnits = m_eLayout == PriceLayout::Futures ? 0 : 1;

  switch (m_eLayout) {
    case PriceLayout::Stock:
    case PriceLayout::Warrant: {
      const bool stock = m_eLayout == PriceLayout::Stock;
      if (bidAsk) {
        if (stock) {
          const float v = B5 + A5 == 0 ? 0.f : (B5 - A5) / (B5 + A5) * 100.f;
          sym(0, 1, Sym(v, 0, 2, 0, 1, 0) + u"%", 4, v);
          sym(0, 3, Sym(B5 - A5, 0, 0, 0, 1, 0), 4, B5 - A5);
        } else {
          float b = 0, a = 0;
          for (int k = 0; k < 5; ++k)
            b += static_cast<float>(static_cast<int>(q.m_astBuyLevels[k].m_fVolume)),
                a += static_cast<float>(static_cast<int>(q.m_astSellLevels[k].m_fVolume));
          const float v = b + a == 0 ? 0.f : (b - a) / (b + a) * 100.f;
          sym(0, 1, Sym(v, 0, 2, 0, 1, 1), 0, v);
        }
      }
      if (!stock && bFull) sym(0, 3, u"-", 0, 0);
      for (int i = 0; i < 5; ++i)
        level(1 + i, q.m_astSellLevels[4 - i], ERPBSellPriceFirst + 4 - i, ERPBSellVolumeFirst + 4 - i);
      for (int k = 0; k < 5; ++k) level(6 + k, q.m_astBuyLevels[k], ERPBBuyPriceFirst + k, ERPBBuyVolumeFirst + k);
      float shown = latest;
      if (stock) {
        CGmtTime now;
        if (GetServerTime(now) && IsInOpenAuction(now)) shown = GetLastAuctionPrice();
      }
      if (pushed({1, 7, 8})) {
        price(11, 1, shown);
        sym(12, 1, changeText(shown), 4, shown - R);
        sym(13, 1, rateText(shown), 4, shown);
      }
      if (pushed({2, 7, 8})) price(11, 3, q.m_fPriceOpen);
      if (pushed({3, 7, 8})) price(12, 3, q.m_fPriceHigh);
      if (pushed({4, 7, 8})) price(13, 3, q.m_fPriceLow);
      if (pushed({10})) plain(14, 1, Num(q.m_fVolumeTotal, 0, 1, 1, 0), kColourVolume, q.m_fVolumeTotal);
      if (pushed({15})) plain(14, 3, Num(q.m_fQuoteValue2, 2, 0, 1, 0), kColourText, q.m_fQuoteValue2);
      if (pushed({17})) sym(15, 1, Sym(q.m_fVolumeExtra2, -100000, 0, 1, 1, 0), 0, q.m_fVolumeExtra2);
      if (pushed({10, 16, 17}))
        sym(15, 3, FormatAmountDiff(q.m_fVolumeTotal, q.m_fVolumeExtra1, q.m_fVolumeExtra2), 0, q.m_fVolumeExtra1);
      const float pe = q.m_afExtValues[CRealtimePrice::ExtValueBit(6) - ERPBExtValueFirst];
      const float turnover = q.m_afExtValues[CRealtimePrice::ExtValueBit(7) - ERPBExtValueFirst];
      if (stock) {
        if (pushed({24})) plain(16, 1, Num(turnover, 2, 1, 1, 0) + u"%", kColourText, turnover);
        if (pushed({23})) plain(18, 3, Lim(pe, 2), kColourText, pe);
        if (bFull) {
          plain(16, 3, Lim(fin.GetTotalShares(), 0), kColourText, fin.GetTotalShares());
          plain(17, 1, Num(fin.GetNetAssetsPerShare(), 2, 1, 1, 0), kColourText, fin.GetNetAssetsPerShare());
          plain(17, 3, Lim(fin.GetCirculatingShares(), 0), kColourText, fin.GetCirculatingShares());
          const float item = static_cast<float>(fin.GetSlotInt());
          plain(18, 1, Lim(item, 3), kColourText, item);
        }
        borders({0, 5, 10, 18});
      } else if (bFull) {
        // no limit price reaches the panel: both limits read "-"
        sym(16, 1, u"-", 4, 0);
        for (auto [r, c] : {std::pair{17, 1}, {19, 1}, {20, 1}, {16, 3}, {17, 3}, {18, 3}})
          plain(r, c, u"-", kColourText, 0);
        sym(19, 3, u"-", 0, 0);
        sym(20, 3, u"-", 0, 0);
        borders({0, 5, 10, 14, 15, 18, 20});
      }
      break;
    }
    case PriceLayout::Index: {
      if (pushed({1, 7, 8})) {
        price(0, 1, latest);
        // a fall keeps its minus sign, as the stock's change does
        sym(3, 1, Sym(latest - R, 0, D, 0, 1, 0), 4, latest - R);
        const float v = R == 0 ? 0.f : (latest - R) / R * 100.f;
        sym(4, 1, Sym(v, 0, 2, 0, 1, 1), 4, v);
      }
      if (pushed({2, 7, 8})) price(1, 1, q.m_fPriceOpen);
      if (pushed({7, 8})) price(2, 1, q.m_fPricePrevClose);
      if (pushed({10})) plain(5, 1, Num(q.m_fVolumeTotal, 0, 1, 1, 0), kColourVolume, q.m_fVolumeTotal);
      if (pushed({11})) plain(6, 1, Num(q.m_fAmountTotal, 0, 1, 1, 0), kColourVolume, q.m_fAmountTotal);
      if (pushed({3, 7, 8})) price(7, 1, q.m_fPriceHigh);
      if (pushed({4, 7, 8})) price(8, 1, q.m_fPriceLow);
      break;
    }
    case PriceLayout::FixedFive:
    case PriceLayout::Futures: {
      int row = 0;
      const bool futures = m_eLayout == PriceLayout::Futures;
      const int u = volumesWithoutUnits;
      if (futures) {
        if (bidAsk) {
          const float v = B5 + A5 == 0 ? 0.f : (B5 - A5) * 100.f / (B5 + A5);
          sym(0, 1, Sym(v, 0, 2, 0, 0, 1), 0, v);
          sym(0, 3, Sym(B5 - A5, 0, 0, 0, 0, 0), 0, B5 - A5);
        }
        row = 1;
        if (m_bShowBuySellMarket) {
          ladder(row, m_iShowBuySellLevels, false);
          row += 2 * m_iShowBuySellLevels;
        } else {
          level(row++, q.m_astSellLevels[0], ERPBSellPriceFirst, ERPBSellVolumeFirst);
          level(row++, q.m_astBuyLevels[0], ERPBBuyPriceFirst, ERPBBuyVolumeFirst);
        }
      } else {
        ladder(0, 5, true);
        row = 10;
      }
      if (pushed({1, 7, 8})) {
        price(row, 1, latest);
        sym(row + 1, 1, changeText(latest), 4, latest - R);
        sym(row + 2, 1, rateText(latest), 4, latest);
      }
      if (pushed({5, 7, 8})) price(row, 3, q.m_fPriceAvg);
      if (pushed({7, 8})) price(row + 1, 3, P);
      if (pushed({2, 7, 8})) price(row + 2, 3, q.m_fPriceOpen);
      if (pushed({10})) plain(row + 3, 1, Num(q.m_fVolumeTotal, 0, u, 1, 0), kColourVolume, q.m_fVolumeTotal);
      if (pushed({3, 7, 8})) price(row + 3, 3, q.m_fPriceHigh);
      if (pushed({9})) plain(row + 4, 1, Num(q.m_fVolumeCur, 0, 0, 1, 0), kColourVolume, q.m_fVolumeCur);
      if (pushed({4, 7, 8})) price(row + 4, 3, q.m_fPriceLow);
      if (pushed({14})) plain(row + 5, 1, Num(hold, 0, u, 1, 0), kColourVolume, hold);
      if (pushed({12, 14})) {
        m_GridCtrl.SetCellType(row + 5, 3, RUNTIME_CLASS(CGridCellSys));
        plain(row + 5, 3, Num(holdDiff, 0, u, 1, 0), kColourVolume, holdDiff);
      }
      if (pushed({17})) sym(row + 6, 1, Sym(q.m_fVolumeExtra2, -100000, 0, u, 1, 0), 0, q.m_fVolumeExtra2);
      if (pushed({10, 16, 17}))
        sym(row + 6, 3, FormatAmountDiff(q.m_fVolumeTotal, q.m_fVolumeExtra1, q.m_fVolumeExtra2), 0, q.m_fVolumeExtra1);
      if (!futures) {
        borders({4, 9, 13, 14, 16});
        break;
      }
      const int t = row + 7, n = m_iShowBuySellLevels;
      const bool tick = IsShowFutureCnTick() && m_GridCtrl.GetRowCount() >= t + 4;
      if (tick) {
        if (pushed({13})) sym(t, 1, Sym(q.m_fQuoteValue1, 0, 0, 0, 0, 0), 4, q.m_fQuoteValue1);
        if (CGridCellBase* c = m_GridCtrl.GetCell(t, 3)) {
          if (bFull) {
            attrs(c);
            if (auto* s = dynamic_cast<CGridCellSys*>(c)) s->SetTextColourIndex(m_iTickNatureColor);
          }
          c->SetText(m_StrTickNature);
        }
        if (pushed({12, 14})) {
          const double total = q.m_fVolumeTotal;
          const float open = static_cast<float>((total + holdDiff) / 2),
                      close = static_cast<float>((total - holdDiff) / 2);
          plain(t + 1, 1, Num(open, 0, 1, 0, 0), kColourVolume, open);
          plain(t + 1, 3, Num(close, 0, 1, 0, 0), kColourVolume, close);
          if (bFull)
            for (int c : {1, 3})
              if (CGridCellBase* cell = m_GridCtrl.GetCell(t + 1, c)) cell->SetTextClr(GetIoViewColor(kColourVolume));
        }
      }
      if (m_bShowBuySellMarket)
        borders({0, n, 2 * n, 2 * n + 5, 2 * n + 6, 2 * n + 7});
      else
        borders({0, 2, 7, 8, 9});
      if (tick) {
        borders({t + 3});
        UpdateFutureTickStatRows(false);
      }
      break;
    }
    case PriceLayout::Compact:
    case PriceLayout::CompactBidAsk: {
      const bool compact = m_eLayout == PriceLayout::Compact;
      const int n = m_iShowBuySellLevels;
      int row = 0;
      if (m_bShowBuySellMarket) {
        ladder(0, n, false);
        row = 2 * n;
      } else if (!compact) {
        if (pushed({72})) price(0, 1, q.m_astSellLevels[0].m_fPrice);
        if (pushed({36})) price(0, 3, q.m_astBuyLevels[0].m_fPrice);
        row = 1;
      }
      if (pushed({1, 7, 8})) {
        price(row, 1, latest);
        sym(row + 1, 1, changeText(latest), 4, latest - R);
        sym(row + 2, 1, rateText(latest), 4, latest);
      }
      if (pushed({5, 7, 8})) price(row, 3, q.m_fPriceAvg);
      if (pushed({7, 8})) {
        const int setting = CSysConfig::Instance()->m_iBuySellType;
        if (!compact || T == 9 || setting == 1)
          price(row + 1, 3, P);
        else if (setting == 2)
          sym(row + 1, 3, Sym(R, P, D, 0, 1, 0), 0, R);
        else
          plain(row + 1, 3, CString(), kColourText, 0);
      }
      if (pushed({2, 7, 8})) price(row + 2, 3, q.m_fPriceOpen);
      if (pushed({3, 7, 8})) price(row + 3, 1, q.m_fPriceHigh);
      if (pushed({4, 7, 8})) price(row + 3, 3, q.m_fPriceLow);
      if (m_bShowBuySellMarket)
        borders({n - 1, 2 * n - 1});
      else if (compact)
        borders({0, 1, 2, 3});
      else if (m_GridCtrl.GetRowCount() > 4)
        borders({1, 3, 4});
      else
        borders({1, 3});
      if (compact) {
        if (!m_RectSellBar.IsRectEmpty()) InvalidateRect(&m_RectSellBar, TRUE);
        if (!m_RectBuyBar.IsRectEmpty()) InvalidateRect(&m_RectBuyBar, TRUE);
      }
      break;
    }
    case PriceLayout::None: break;
  }

  if (bFull) FitFigures();
  m_GridCtrl.Refresh();
  if (m_CtrlTitle.GetSafeHwnd() && (bFull || pushed({1, 7, 8}))) {
    CString name, value;
    GetTitleTexts(name, value);
    m_CtrlTitle.SetTexts(name, value);
  }
}
