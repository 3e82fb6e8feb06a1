// The panel's figures: every value cell of every layout from one copy of the
// merch's quote and finance data, written in full or as a push marks them.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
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

// Colours and marks v against the reference c, so the callers choose what counts as a rise: prices
// pass R, changes and ratios pass 0. Inside T_FigureWriter it needs the :: prefix, because the
// member Sym hides it.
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

// A full refresh carries no flags. The null is harmless because Pushed and PushedRange answer true
// for a full refresh before they look at the flags.
void CIoViewPrice::OnVDataRealtimePriceUpdate(CMerch* pMerch) { UpdateFigures(pMerch, nullptr, true); }

void CIoViewPrice::OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags) {
  UpdateFigures(pMerch, pFlags, false);
}

// Writes the panel's value cells from one copy of the merch's data: every
// cell in a full refresh, else those whose quote bits a push sets.
struct T_FigureWriter {
  // Holds references to the grid, both data copies and the font, so these must outlive the writer.
  // R, the reference for price colours, changes and rates, is the previous settlement for report
  // type 0 and the previous close for every other type.
  T_FigureWriter(CGridCtrl& Grid, const CRealtimePrice& Q, const CFinanceDataNew& Fin, int iDec, int iReportType,
                 const T_QuotePushFlag* pFlags, bool bFull, const LOGFONTW& Lf)
      : grid(Grid),
        q(Q),
        fin(Fin),
        D(iDec),
        P(Q.GetPreSettle()),
        T(iReportType),
        R(iReportType == 0 ? Q.GetPreSettle() : Q.m_fPricePrevClose),
        flags(pFlags),
        full(bFull),
        lf(Lf),
        cols(Grid.GetColumnCount()),
        latest(Q.m_fPriceNew),
        hold(Q.m_fHoldCur),
        holdDiff(Q.m_fHoldCur - Q.m_fHoldPrev) {
    // Both sides are summed whatever the push marks, since a change on one side alters the ratio
    // and the difference of both.
    for (int k = 0; k < 5; ++k) B5 += q.m_astBuyLevels[k].m_fVolume, A5 += q.m_astSellLevels[k].m_fVolume;
    // True when any of bits 48 to 52 or 84 to 88 is set, and in a full refresh. PushedRange reads
    // full and flags, so this has to run after the initialisers.
    bidAsk = PushedRange(48, 5) || PushedRange(84, 5);
  }

  // One set bit out of the list is enough. Without flags a partial update counts as having nothing
  // marked.
  bool Pushed(std::initializer_list<int> bits) const {
    if (full) return true;
    if (!flags) return false;
    for (int b : bits)
      if (flags->IsBitSet(b)) return true;
    return false;
  }
  // The range is half open: first 48 with count 5 tests bits 48 to 52.
  bool PushedRange(int first, int count) const {
    if (full) return true;
    if (!flags) return false;
    for (int b = first; b < first + count; ++b)
      if (flags->IsBitSet(b)) return true;
    return false;
  }
  // Call this in a full refresh only: lf is filled just for that case and is all zero during a
  // push.
  void Attrs(CGridCellBase* c) const {
    c->SetFormat(kValueFormat);
    c->SetFont(&lf);
  }
  // Turns the cell into a symbol cell before fetching it, as the static_cast relies on that type.
  // Font, format and sign mask are set in a full refresh and stay through pushes, which replace
  // only the text and sort value. FitSizes later rebuilds a size from that sort value, so it must
  // hold the unrounded number.
  void Sym(int r, int c, const CString& text, DWORD mask, float value) {
    if (!grid.SetCellType(r, c, RUNTIME_CLASS(CGridCellSymbol))) return;
    auto* cell = static_cast<CGridCellSymbol*>(grid.GetCell(r, c));
    if (!cell) return;
    if (full) Attrs(cell), cell->SetSignFlags(mask);
    cell->SetText(text);
    cell->SetSortValue(value);
  }
  // Leaves the cell's type as it is, unlike Sym. The colour index is set only where the cell is a
  // CGridCellSys, hence the checked cast.
  void Plain(int r, int c, const CString& text, int colour, float value) {
    CGridCellBase* cell = grid.GetCell(r, c);
    if (!cell) return;
    if (full) {
      Attrs(cell);
      if (auto* s = dynamic_cast<CGridCellSys*>(cell)) s->SetTextColourIndex(colour);
    }
    cell->SetText(text);
    cell->SetSortValue(value);
  }
  void Price(int r, int c, float v) { Sym(r, c, ::Sym(v, R, D, 0, 1, 0), 0, v); }
  // one level's price and volume, each when its bit is pushed (or always)
  void Level(int r, const T_RealtimeLevel& l, int priceBit, int volumeBit, bool always = false) {
    if (always || Pushed({priceBit})) Price(r, 1, l.m_fPrice);
    // The cell is listed even when its volume is not marked, so the list covers every row of the
    // book shown. The search keeps repeated pushes from adding the same cell twice.
    if (sizes && std::find(sizes->begin(), sizes->end(), std::make_pair(r, 3)) == sizes->end())
      sizes->emplace_back(r, 3);
    if (always || Pushed({volumeBit})) {
      Plain(r, 3, Num(l.m_fVolume, 0, 0, 1, 0), kColourVolume, l.m_fVolume);
      // Plain has just put the unshortened figure back, so the cell is noted for FitSizes to fit
      // again after a push.
      written.emplace_back(r, 3);
    }
  }
  // ask levels n..1 then bid levels 1..n from row `first`: a side's block whole
  // when any of its five levels is pushed (the fixed ladder: level by level)
  void Ladder(int first, int n, bool byLevel) {
    // In block mode one marked bit of a side rewrites all n of its levels through the always
    // argument. By level, askBlock stays false and Level tests each price and volume bit by
    // itself.
    const bool askBlock = !byLevel && (PushedRange(72, 5) || PushedRange(84, 5));
    const bool bidBlock = !byLevel && (PushedRange(36, 5) || PushedRange(48, 5));
    for (int i = 0; i < n; ++i) {
      // Puts the farthest ask on top: with n = 5, i = 0 gives level index 4 and i = 4 gives index
      // 0, which lands right above the first bid at row first + n.
      const int k = n - 1 - i;
      if (byLevel || askBlock)
        Level(first + i, q.m_astSellLevels[k], ERPBSellPriceFirst + k, ERPBSellVolumeFirst + k, askBlock);
    }
    for (int k = 0; k < n; ++k)
      if (byLevel || bidBlock)
        Level(first + n + k, q.m_astBuyLevels[k], ERPBBuyPriceFirst + k, ERPBBuyVolumeFirst + k, bidBlock);
  }
  // A zero price means there is no trade to compare, so a dash stands in place of a change of
  // minus R.
  CString ChangeText(float p) const { return p == 0 ? CString(u" -") : ::Sym(p - R, 0, D, 0, 0, 0); }
  // Per cent of the reference: p = 10.5 against R = 10 gives 5. The test on R also keeps the
  // division from running on zero.
  CString RateText(float p) const {
    return p == 0 || R == 0 ? CString(u" -") : ::Sym((p - R) / R * 100.f, 0, 2, 0, 0, 1);
  }
  // the three price rows from `row`: latest, its change and its rate
  void LatestRows(int row, float p) {
    Price(row, 1, p);
    Sym(row + 1, 1, ChangeText(p), 4, p - R);
    Sym(row + 2, 1, RateText(p), 4, p);
  }
  // Borders belong to the layout rather than the data, so a push leaves them alone. Each listed
  // row is marked across all its columns.
  void Borders(std::initializer_list<int> list) {
    if (!full) return;
    for (int r : list)
      for (int c = 0; c < cols; ++c)
        if (auto* s = dynamic_cast<CGridCellSys*>(grid.GetCell(r, c))) s->SetBorderFlags(128, true);
  }

  CGridCtrl& grid;
  const CRealtimePrice& q;
  const CFinanceDataNew& fin;
  const int D;
  // The previous settlement whatever the report type, shown as a figure of its own, whereas R may
  // be the previous close.
  const float P;
  const int T;
  const float R;
  const T_QuotePushFlag* flags;
  const bool full;
  const LOGFONTW& lf;
  const int cols;
  // holdDiff is the current holding less the previous one, negative when positions shrink.
  const float latest, hold, holdDiff;
  float B5 = 0, A5 = 0;
  bool bidAsk = false;
  // Points at the view's own list, which lasts from one full refresh to the next. UpdateFigures
  // sets it after construction, before any layout is written.
  std::vector<std::pair<int, int>>* sizes = nullptr;  // where the book's sizes go
  std::vector<std::pair<int, int>> written;           // the sizes this refresh wrote
};

void CIoViewPrice::UpdateFigures(CMerch* pMerch, const T_QuotePushFlag* pFlags, bool bFull) {
  // While the view is being sized nothing is written and redraw stays locked. The first update
  // after sizing unlocks it.
  if (IsInViewSizing()) {
    LockRedraw();
    return;
  }
  // Unlocks before the checks below, so that an early return cannot leave the redraw locked.
  UnlockRedraw();
  if (!pMerch || !GetIoViewMerch() || pMerch != GetIoViewMerch() || !m_GridCtrl.GetSafeHwnd()) return;
  bool attended = false;
  const CArray<CSmartAttendMerch, CSmartAttendMerch&>& a = GetAttendMerchs();
  // Being the view's current merch is not enough; it must also be on the list of attended merchs.
  for (INT_PTR i = 0; i < a.GetSize() && !attended; ++i) attended = a[i].m_pMerch == pMerch;
  if (!attended) return;

  // With no quote or finance data a default object stands in, so the layout writers need no null
  // checks.
  const CRealtimePrice q = pMerch->m_pRealtimePrice ? *pMerch->m_pRealtimePrice : CRealtimePrice();
  const CFinanceDataNew fin = pMerch->m_pFinanceDataNew ? *pMerch->m_pFinanceDataNew : CFinanceDataNew();
  const int T = GetMerchReportType(pMerch);
  // The new type is recorded only when the rebuild succeeds, so a failed rebuild is tried again at
  // the next update.
  if (T != m_iTableReportType) {
    if (RebuildTable()) m_iTableReportType = T;
    // a push finds the new layout empty: fill it whole
    bFull = true;
  }
  if (T == 1) WriteEarningsLabel(q);
  LOGFONTW lf{};
  // the margins stay as the last full refresh left them (a push changes no label)
  if (bFull) {
    SetFigurePaddings();
    FigureFont(lf);
  }

  T_FigureWriter w(m_GridCtrl, q, fin, pMerch->m_iSaveDec, T, pFlags, bFull, lf);
  // Cleared in a full refresh because the layout may have changed and old positions could name
  // other cells. During pushes the list is kept and only added to.
  if (bFull) m_aSizeCells.clear();
  w.sizes = &m_aSizeCells;
  switch (m_eLayout) {
    case PriceLayout::Stock:
    case PriceLayout::Warrant: WriteStockFigures(w); break;
    case PriceLayout::Index: WriteIndexFigures(w); break;
    case PriceLayout::FixedFive:
    case PriceLayout::Futures: WriteFuturesFigures(w); break;
    case PriceLayout::Compact:
    case PriceLayout::CompactBidAsk: WriteCompactFigures(w); break;
    case PriceLayout::None: break;
  }

  // Fitting comes after the figures are written and before the grid is refreshed, so a size is not
  // drawn at full length first. A push fits only the cells it wrote.
  if (bFull)
    FitFigures();
  else
    FitSizes(true, &w.written);
  m_GridCtrl.Refresh();
  // The same bits that rewrite the latest price rows also renew the title.
  if (m_CtrlTitle.GetSafeHwnd() && (bFull || w.Pushed({1, 7, 8}))) {
    CString name, value;
    GetTitleTexts(name, value);
    m_CtrlTitle.SetTexts(name, value);
  }
}

// Returns the whole figure if it fits or if there is no device context to measure with. Otherwise
// it tries two, one and no decimals with the unit: 1234567 scales to 123.4567 and is tried as
// 123.46, 123.5 and 123. If none fits, the last of these is returned, so the result can still be
// wider than iRoom.
CString CIoViewPrice::FitSizeText(float fVolume, int iRoom, CDC* pDC) {
  const CString whole = Num(fVolume, 0, 0, 1, 0);
  if (!pDC || pDC->GetTextExtent(whole).cx <= iRoom) return whole;
  // the unit word the library spells (万/萬, 亿/億) at this size
  const CString spelt = Float2String(fVolume, 1, 1, 0, 0);
  // Only the last character of the library's text is used. A digit there means no unit was spelt,
  // and the whole figure stays even when it is too wide.
  if (spelt.IsEmpty() || (spelt[spelt.GetLength() - 1] >= u'0' && spelt[spelt.GetLength() - 1] <= u'9')) return whole;
  const char16_t unit = spelt[spelt.GetLength() - 1];
  const double scaled = std::fabs(fVolume) >= 1e8f ? fVolume / 1e8 : fVolume / 1e4;
  CString shown = whole;
  for (int d = 2; d >= 0; --d) {
    // Large enough for any float: the greatest, divided by 1e8, has 31 digits before the point.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", d, scaled);
    CString text;
    // The buffer holds plain ASCII, so each character widens to char16_t unchanged.
    for (const char* c = buf; *c; ++c) text += static_cast<char16_t>(*c);
    text += unit;
    shown = text;
    if (pDC->GetTextExtent(shown).cx <= iRoom) break;
  }
  return shown;
}

// Rebuilds each text from the cell's sort value, never from the shortened text, so it can run
// repeatedly without losing digits. With bShorten false the room is unlimited and the whole
// figures return. A null pOnly means every listed cell.
void CIoViewPrice::FitSizes(bool bShorten, const std::vector<std::pair<int, int>>* pOnly) {
  if (!m_GridCtrl.GetSafeHwnd()) return;
  CClientDC dc(&m_GridCtrl);
  for (const auto& [r, c] : pOnly ? *pOnly : m_aSizeCells) {
    CGridCellBase* cell = m_GridCtrl.GetCell(r, c);
    if (!cell || cell->GetSortValue() == GRID_NO_SORT_VALUE) continue;
    // The text is measured in the cell's own font. The previous font is selected back before the
    // next cell, so no cell's font is left in the device context.
    CFont* font = cell->GetFontObject();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    const CRect pad = cell->GetTextPadding();
    // right-aligned: the figure runs from the padding's edge towards the cell's left margin
    const int room = m_GridCtrl.GetColumnWidth(c) - pad.right - static_cast<int>(cell->GetMargin());
    // a signed figure (the book's difference) keeps its sign, which its colour is read from
    const float v = cell->GetSortValue();
    CString text;
    // The sign is set apart and its width taken from the room, while the magnitude alone is
    // fitted: -1234567 becomes "-" followed by the fitted form of 1234567. Zero takes the unsigned
    // branch.
    if (dynamic_cast<CGridCellSymbol*>(cell) && v != 0) {
      const CString sign = v > 0 ? u"+" : u"-";
      text = sign + FitSizeText(std::fabs(v), bShorten ? room - dc.GetTextExtent(sign).cx : INT_MAX, &dc);
    } else {
      text = FitSizeText(v, bShorten ? room : INT_MAX, &dc);
    }
    if (old) dc.SelectObject(old);
    if (text != cell->GetText()) cell->SetText(text);
  }
}

// The stock's earnings label names the quarter of its report.
void CIoViewPrice::WriteEarningsLabel(const CRealtimePrice& q) {
  // Each row pairs the default text with its translation key, and the quarter, counted from 0,
  // picks the row.
  static const char16_t* const kEarnings[4][2] = {{u"收益㈠", u"IoViewPrice_1074_0"},
                                                  {u"收益㈡", u"IoViewPrice_1078_0"},
                                                  {u"收益㈢", u"IoViewPrice_1082_0"},
                                                  {u"收益㈣", u"IoViewPrice_1086_0"}};
  // The array index is the value's push bit less the first such bit. The cast drops any fraction,
  // and a result outside 0 to 3 gives an empty label.
  const int quarter = static_cast<int>(q.m_afExtValues[CRealtimePrice::ExtValueBit(11) - ERPBExtValueFirst]);
  const CString label =
      quarter >= 0 && quarter <= 3 ? LgTranslateText(kEarnings[quarter][1], kEarnings[quarter][0]) : CString();
  // This runs on pushes too, so the cell is touched only when the label has really changed.
  if (CGridCellBase* c = m_GridCtrl.GetCell(18, 0); c && label != c->GetText()) {
    c->SetFormat(2084);
    c->SetText(label);
  }
}

void CIoViewPrice::SetFigurePaddings() {
  const int rows = m_GridCtrl.GetRowCount(), cols = m_GridCtrl.GetColumnCount();
  CClientDC dc(&m_GridCtrl);
  const int width2 = cols > 2 ? m_GridCtrl.GetColumnWidth(2) : 0;
  for (int r = 0; r < rows; ++r) {
    if (CGridCellBase* c = m_GridCtrl.GetCell(r, 0)) c->SetTextPadding(15, 0, 0, 0);
    if (CGridCellBase* c = m_GridCtrl.GetCell(r, 2)) {
      // the right labels stand 40 pixels in, less where a long label would be cut
      const int room = width2 - c->GetTextExtent(c->GetText(), &dc).cx - 4;
      c->SetTextPadding(std::clamp(room, 0, 40), 0, 0, 0);
    }
    // FitSizes takes this right padding off the room it has for a size.
    if (CGridCellBase* c = m_GridCtrl.GetCell(r, cols - 1)) c->SetTextPadding(0, 0, 15, 0);
  }
}

// The values' font: the view's first, else Arial 14 px semi-bold.
void CIoViewPrice::FigureFont(LOGFONTW& lf) {
  if (CFont* f = GetIoViewFontObject(0)) {
    f->GetLogFont(&lf);
  } else {
    const CString face = gFontFactory.GetExistFontName(u"Arial");
    // At most LF_FACESIZE - 1 characters are copied, and the caller passes a zeroed structure, so
    // the name stays terminated.
    std::char_traits<char16_t>::copy(lf.lfFaceName, face, std::min<int>(face.GetLength(), LF_FACESIZE - 1));
    // A negative height asks for the character height rather than the cell height.
    lf.lfHeight = -14;
    lf.lfWeight = 560;
  }
}

// Serves the stock and warrant layouts, which share rows 0 to 15: the ratio, five asks, five bids,
// then the price and volume rows. Below these the two part ways.
void CIoViewPrice::WriteStockFigures(T_FigureWriter& w) {
  const CRealtimePrice& q = w.q;
  const CFinanceDataNew& fin = w.fin;
  const bool stock = m_eLayout == PriceLayout::Stock;
  if (w.bidAsk) {
    if (stock) {
      // The balance of the book in per cent: 300 bid against 100 asked gives 200 / 400, or 50. An
      // empty book gives 0 instead of a division by zero.
      const float v = w.B5 + w.A5 == 0 ? 0.f : (w.B5 - w.A5) / (w.B5 + w.A5) * 100.f;
      w.Sym(0, 1, Sym(v, 0, 2, 0, 1, 0) + u"%", 4, v);
      w.Sym(0, 3, Sym(w.B5 - w.A5, 0, 0, 0, 1, 0), 4, w.B5 - w.A5);
    } else {
      // Each level is cut to a whole number before it is summed, so 99.7 counts as 99.
      float b = 0, a = 0;
      for (int k = 0; k < 5; ++k)
        b += static_cast<float>(static_cast<int>(q.m_astBuyLevels[k].m_fVolume)),
            a += static_cast<float>(static_cast<int>(q.m_astSellLevels[k].m_fVolume));
      const float v = b + a == 0 ? 0.f : (b - a) / (b + a) * 100.f;
      // a ratio below zero keeps its minus, as the stock's does (the colour alone read as a rise)
      w.Sym(0, 1, Sym(v, 0, 2, 0, 1, 1), 4, v);
      // a Hong Kong share's difference in shares, as a stock's, shortened as the book's sizes are
      if (m_bHongKongShare) {
        w.Sym(0, 3, Sym(b - a, 0, 0, 0, 1, 0), 4, b - a);
        // Listing the cell lets FitSizes treat the difference like a level's size. It is also
        // noted as written, since Sym has just restored the full text.
        if (std::find(w.sizes->begin(), w.sizes->end(), std::make_pair(0, 3)) == w.sizes->end())
          w.sizes->emplace_back(0, 3);
        w.written.emplace_back(0, 3);
      }
    }
  }
  if (!stock && !m_bHongKongShare && w.full) w.Sym(0, 3, u"-", 0, 0);
  // Row 1 takes the fifth ask and row 5 the first, so the best ask meets the best bid at row 6.
  for (int i = 0; i < 5; ++i)
    w.Level(1 + i, q.m_astSellLevels[4 - i], ERPBSellPriceFirst + 4 - i, ERPBSellVolumeFirst + 4 - i);
  for (int k = 0; k < 5; ++k) w.Level(6 + k, q.m_astBuyLevels[k], ERPBBuyPriceFirst + k, ERPBBuyVolumeFirst + k);
  float shown = w.latest;
  if (stock) {
    CGmtTime now;
    // During the opening auction the last auction price stands in for the latest one. If the
    // server time cannot be had, the latest price is kept.
    if (GetServerTime(now) && IsInOpenAuction(now)) shown = GetLastAuctionPrice();
  }
  // Bits 7 and 8 go with the reference prices. They recur in the price tests because a new
  // reference alters a price's colour, change and rate even when the price itself stands still.
  if (w.Pushed({1, 7, 8})) w.LatestRows(11, shown);
  if (w.Pushed({2, 7, 8})) w.Price(11, 3, q.m_fPriceOpen);
  if (w.Pushed({3, 7, 8})) w.Price(12, 3, q.m_fPriceHigh);
  if (w.Pushed({4, 7, 8})) w.Price(13, 3, q.m_fPriceLow);
  if (w.Pushed({10})) w.Plain(14, 1, Num(q.m_fVolumeTotal, 0, 1, 1, 0), kColourVolume, q.m_fVolumeTotal);
  if (w.Pushed({15})) w.Plain(14, 3, Num(q.m_fQuoteValue2, 2, 0, 1, 0), kColourText, q.m_fQuoteValue2);
  // The reference lies far below any volume, so the figure compares as above it.
  if (w.Pushed({17})) w.Sym(15, 1, Sym(q.m_fVolumeExtra2, -100000, 0, 1, 1, 0), 0, q.m_fVolumeExtra2);
  // The text is made from three quote values, so a push of any one of them renews it.
  if (w.Pushed({10, 16, 17}))
    w.Sym(15, 3, FormatAmountDiff(q.m_fVolumeTotal, q.m_fVolumeExtra1, q.m_fVolumeExtra2), 0, q.m_fVolumeExtra1);
  const float pe = q.m_afExtValues[CRealtimePrice::ExtValueBit(6) - ERPBExtValueFirst];
  const float turnover = q.m_afExtValues[CRealtimePrice::ExtValueBit(7) - ERPBExtValueFirst];
  if (stock) {
    if (w.Pushed({24})) w.Plain(16, 1, Num(turnover, 2, 1, 1, 0) + u"%", kColourText, turnover);
    if (w.Pushed({23})) w.Plain(18, 3, Lim(pe, 2), kColourText, pe);
    // No push bit is tested for these finance figures; they change only with a full refresh.
    if (w.full) {
      w.Plain(16, 3, Lim(fin.GetTotalShares(), 0), kColourText, fin.GetTotalShares());
      w.Plain(17, 1, Num(fin.GetNetAssetsPerShare(), 2, 1, 1, 0), kColourText, fin.GetNetAssetsPerShare());
      w.Plain(17, 3, Lim(fin.GetCirculatingShares(), 0), kColourText, fin.GetCirculatingShares());
      const float item = static_cast<float>(fin.GetSlotInt());
      w.Plain(18, 1, Lim(item, 3), kColourText, item);
    }
    w.Borders({0, 5, 10, 18});
  } else {
    // the Hong Kong markets' turnover as served ("-" where none is)
    if (w.Pushed({24}))
      w.Plain(m_bHongKongShare ? 16 : 17, 1, turnover > 0 ? Num(turnover, 2, 1, 1, 0) + u"%" : CString(u"-"),
              kColourText, turnover);
  }
  if (m_bHongKongShare && w.full) w.Borders({0, 5, 10, 14, 15});
  if (!stock && !m_bHongKongShare && w.full) {
    // no limit price reaches the panel: both limits read "-"
    w.Sym(16, 1, u"-", 4, 0);
    // None of these cells is written by a push, so the dashes stay until the next full refresh.
    for (auto [r, c] : {std::pair{19, 1}, {20, 1}, {16, 3}, {17, 3}, {18, 3}})
      w.Plain(r, c, u"-", kColourText, 0);
    w.Sym(19, 3, u"-", 0, 0);
    w.Sym(20, 3, u"-", 0, 0);
    w.Borders({0, 5, 10, 14, 15, 18, 20});
  }
}

// The index layout has its values in column 1 alone, one to a row from 0 to 8.
void CIoViewPrice::WriteIndexFigures(T_FigureWriter& w) {
  const CRealtimePrice& q = w.q;
  const float latest = w.latest, R = w.R;
  if (w.Pushed({1, 7, 8})) {
    w.Price(0, 1, latest);
    // a fall keeps its minus sign, as the stock's change does
    w.Sym(3, 1, Sym(latest - R, 0, w.D, 0, 1, 0), 4, latest - R);
    // A latest of 3030 against 3000 gives 1 per cent; with no reference the rate is 0.
    const float v = R == 0 ? 0.f : (latest - R) / R * 100.f;
    w.Sym(4, 1, Sym(v, 0, 2, 0, 1, 1), 4, v);
  }
  if (w.Pushed({2, 7, 8})) w.Price(1, 1, q.m_fPriceOpen);
  if (w.Pushed({7, 8})) w.Price(2, 1, q.m_fPricePrevClose);
  if (w.Pushed({10})) w.Plain(5, 1, Num(q.m_fVolumeTotal, 0, 1, 1, 0), kColourVolume, q.m_fVolumeTotal);
  if (w.Pushed({11})) w.Plain(6, 1, Num(q.m_fAmountTotal, 0, 1, 1, 0), kColourVolume, q.m_fAmountTotal);
  if (w.Pushed({3, 7, 8})) w.Price(7, 1, q.m_fPriceHigh);
  if (w.Pushed({4, 7, 8})) w.Price(8, 1, q.m_fPriceLow);
}

// The fixed five levels and the futures: the ladder (or the first level), then
// the price, volume and holding rows; the futures' tick statistics below.
void CIoViewPrice::WriteFuturesFigures(T_FigureWriter& w) {
  const CRealtimePrice& q = w.q;
  int row = 0;
  // row tracks where the common rows begin: 10 after the fixed ladder, 3 for futures with the book
  // hidden, and 1 + 2n with n levels shown, so 11 for five.
  const bool futures = m_eLayout == PriceLayout::Futures;
  // the futures' volumes stand without units
  const int u = futures ? 0 : 1;
  if (futures) {
    if (w.bidAsk) {
      const float v = w.B5 + w.A5 == 0 ? 0.f : (w.B5 - w.A5) * 100.f / (w.B5 + w.A5);
      // below zero with their minus, as the stock's
      w.Sym(0, 1, Sym(v, 0, 2, 0, 0, 1), 4, v);
      w.Sym(0, 3, Sym(w.B5 - w.A5, 0, 0, 0, 0, 0), 4, w.B5 - w.A5);
    }
    row = 1;
    if (m_bShowBuySellMarket) {
      w.Ladder(row, m_iShowBuySellLevels, false);
      row += 2 * m_iShowBuySellLevels;
    } else {
      // With the book hidden only the best ask and best bid remain, each cell written when its own
      // bit is marked.
      w.Level(row++, q.m_astSellLevels[0], ERPBSellPriceFirst, ERPBSellVolumeFirst);
      w.Level(row++, q.m_astBuyLevels[0], ERPBBuyPriceFirst, ERPBBuyVolumeFirst);
    }
  } else {
    // The fixed layout shows five levels whatever m_iShowBuySellLevels says.
    w.Ladder(0, 5, true);
    row = 10;
  }
  if (w.Pushed({1, 7, 8})) w.LatestRows(row, w.latest);
  if (w.Pushed({5, 7, 8})) w.Price(row, 3, q.m_fPriceAvg);
  if (w.Pushed({7, 8})) w.Price(row + 1, 3, w.P);
  if (w.Pushed({2, 7, 8})) w.Price(row + 2, 3, q.m_fPriceOpen);
  if (w.Pushed({10})) w.Plain(row + 3, 1, Num(q.m_fVolumeTotal, 0, u, 1, 0), kColourVolume, q.m_fVolumeTotal);
  if (w.Pushed({3, 7, 8})) w.Price(row + 3, 3, q.m_fPriceHigh);
  if (w.Pushed({9})) w.Plain(row + 4, 1, Num(q.m_fVolumeCur, 0, 0, 1, 0), kColourVolume, q.m_fVolumeCur);
  if (w.Pushed({4, 7, 8})) w.Price(row + 4, 3, q.m_fPriceLow);
  if (w.Pushed({14})) w.Plain(row + 5, 1, Num(w.hold, 0, u, 1, 0), kColourVolume, w.hold);
  if (w.Pushed({12, 14})) {
    // Plain does not choose a cell type, so the signed holding change is first given a
    // CGridCellSys cell, which takes the volume colour index.
    m_GridCtrl.SetCellType(row + 5, 3, RUNTIME_CLASS(CGridCellSys));
    w.Plain(row + 5, 3, Num(w.holdDiff, 0, u, 1, 0), kColourVolume, w.holdDiff);
  }
  if (w.Pushed({17})) w.Sym(row + 6, 1, Sym(q.m_fVolumeExtra2, -100000, 0, u, 1, 0), 0, q.m_fVolumeExtra2);
  if (w.Pushed({10, 16, 17}))
    w.Sym(row + 6, 3, FormatAmountDiff(q.m_fVolumeTotal, q.m_fVolumeExtra1, q.m_fVolumeExtra2), 0, q.m_fVolumeExtra1);
  if (!futures) {
    w.Borders({4, 9, 13, 14, 16});
    return;
  }
  // t is the first row after the seven common ones. The tick block takes four rows, so with five
  // levels shown t is 18 and the grid must have at least 22 rows.
  const int t = row + 7, n = m_iShowBuySellLevels;
  const bool tick = IsShowFutureCnTick() && m_GridCtrl.GetRowCount() >= t + 4;
  if (tick) WriteTickNatureRows(w, t);
  if (m_bShowBuySellMarket)
    w.Borders({0, n, 2 * n, 2 * n + 5, 2 * n + 6, 2 * n + 7});
  else
    w.Borders({0, 2, 7, 8, 9});
  if (tick) {
    w.Borders({t + 3});
    UpdateFutureTickStatRows(false);
  }
}

// The futures' tick rows from t: the holding increase, the tick's nature, opened and closed.
void CIoViewPrice::WriteTickNatureRows(T_FigureWriter& w, int t) {
  const CRealtimePrice& q = w.q;
  if (w.Pushed({13})) w.Sym(t, 1, Sym(q.m_fQuoteValue1, 0, 0, 0, 0, 0), 4, q.m_fQuoteValue1);
  // The text comes from the view's own state and not from the quote copy, so no push bit is tested
  // and it is written each time.
  if (CGridCellBase* c = m_GridCtrl.GetCell(t, 3)) {
    if (w.full) {
      w.Attrs(c);
      if (auto* s = dynamic_cast<CGridCellSys*>(c)) s->SetTextColourIndex(m_iTickNatureColor);
    }
    c->SetText(m_StrTickNature);
  }
  if (w.Pushed({12, 14})) {
    // Opened and closed add up to the total and differ by the holding change: a total of 1000 with
    // a change of 200 gives 600 and 400. The sum is done in double so that large totals are not
    // rounded before halving.
    const double total = q.m_fVolumeTotal;
    const float open = static_cast<float>((total + w.holdDiff) / 2),
                close = static_cast<float>((total - w.holdDiff) / 2);
    w.Plain(t + 1, 1, Num(open, 0, 1, 0, 0), kColourVolume, open);
    w.Plain(t + 1, 3, Num(close, 0, 1, 0, 0), kColourVolume, close);
    if (w.full)
      for (int c : {1, 3})
        if (CGridCellBase* cell = m_GridCtrl.GetCell(t + 1, c)) cell->SetTextClr(GetIoViewColor(kColourVolume));
  }
}

void CIoViewPrice::WriteCompactFigures(T_FigureWriter& w) {
  const CRealtimePrice& q = w.q;
  const bool compact = m_eLayout == PriceLayout::Compact;
  const int n = m_iShowBuySellLevels;
  int row = 0;
  // The common rows begin at 2n below the ladder, at 1 below a single row with the best ask and
  // bid, or at 0 in the plain compact layout with the book hidden.
  if (m_bShowBuySellMarket) {
    w.Ladder(0, n, false);
    row = 2 * n;
  } else if (!compact) {
    if (w.Pushed({72})) w.Price(0, 1, q.m_astSellLevels[0].m_fPrice);
    if (w.Pushed({36})) w.Price(0, 3, q.m_astBuyLevels[0].m_fPrice);
    row = 1;
  }
  if (w.Pushed({1, 7, 8})) w.LatestRows(row, w.latest);
  if (w.Pushed({5, 7, 8})) w.Price(row, 3, q.m_fPriceAvg);
  if (w.Pushed({7, 8})) {
    // In the compact layout the user's setting chooses the reference shown: 1 the previous
    // settlement, 2 the value of R coloured against that settlement, anything else a blank. Report
    // type 9 and the bid-ask layout show the settlement regardless. The setting is read here, so a
    // change to it shows at the next write of this cell.
    const int setting = CSysConfig::Instance()->m_iBuySellType;
    if (!compact || w.T == 9 || setting == 1)
      w.Price(row + 1, 3, w.P);
    else if (setting == 2)
      w.Sym(row + 1, 3, Sym(w.R, w.P, w.D, 0, 1, 0), 0, w.R);
    else
      w.Plain(row + 1, 3, CString(), kColourText, 0);
  }
  if (w.Pushed({2, 7, 8})) w.Price(row + 2, 3, q.m_fPriceOpen);
  if (w.Pushed({3, 7, 8})) w.Price(row + 3, 1, q.m_fPriceHigh);
  if (w.Pushed({4, 7, 8})) w.Price(row + 3, 3, q.m_fPriceLow);
  if (m_bShowBuySellMarket)
    w.Borders({n - 1, 2 * n - 1});
  else if (compact)
    w.Borders({0, 1, 2, 3});
  else if (m_GridCtrl.GetRowCount() > 4)
    w.Borders({1, 3, 4});
  else
    w.Borders({1, 3});
  // The bars are areas of the view itself, so they are invalidated apart from the grid, on every
  // update. An empty rectangle is skipped.
  if (compact) {
    if (!m_RectSellBar.IsRectEmpty()) InvalidateRect(&m_RectSellBar, TRUE);
    if (!m_RectBuyBar.IsRectEmpty()) InvalidateRect(&m_RectBuyBar, TRUE);
  }
}
