// The panel's row layouts: which rows and label cells each kind of merch gets.
#include <cstring>

#include "IoViewPrice.h"
#include "Language.h"
#include "Merch.h"
#include "SysConfig.h"

namespace {

// One label together with the field whose value stands in the column to its right. The field
// doubles as the index into m_aFieldPos, so placing a label through CreateTable is also what lets
// GetFieldCell find the value cell later.
struct T_Label {
  // Relative to the table the label sits in. The helper that places a label takes the grid row
  // separately and ignores this member, so row 3 of kFuturesBody with base 11 lands on grid row
  // 14.
  int row;
  int col;  // 0 left label, 2 right label
  const char16_t* text;
  const char16_t* key;
  E_PriceField field;
};

// clang-format off
const T_Label kLadder[] = {
  {1, 0, u"卖五", u"IoViewPrice_3199_0", EPFAsk5}, {2, 0, u"卖四", u"IoViewPrice_3203_0", EPFAsk4},
  {3, 0, u"卖三", u"IoViewPrice_3207_0", EPFAsk3}, {4, 0, u"卖二", u"IoViewPrice_3211_0", EPFAsk2},
  {5, 0, u"卖一", u"IoViewPrice_3215_0", EPFAsk1}, {6, 0, u"买一", u"IoViewPrice_3220_0", EPFBid1},
  {7, 0, u"买二", u"IoViewPrice_3224_0", EPFBid2}, {8, 0, u"买三", u"IoViewPrice_3228_0", EPFBid3},
  {9, 0, u"买四", u"IoViewPrice_3232_0", EPFBid4}, {10, 0, u"买五", u"IoViewPrice_3236_0", EPFBid5},
};

// Rows 1 to 10 are left out because kLadder, placed with base 0, fills them. The highest row here,
// 18, has to stay below the 19 rows that CreateTable sets for this layout.
const T_Label kStock[] = {
  {0, 0, u"委比", u"IoViewPrice_3194_0", EPFBidAskRatio}, {0, 2, u"委差", u"IoViewPrice_3278_0", EPFBidAskDiff},
  {11, 0, u"现价", u"IoViewPrice_3241_0", EPFLatest}, {11, 2, u"今开", u"IoViewPrice_3283_0", EPFOpen},
  {12, 0, u"涨跌", u"IoViewPrice_3245_0", EPFChange}, {12, 2, u"最高", u"IoViewPrice_3287_0", EPFHigh},
  {13, 0, u"涨幅", u"IoViewPrice_3249_0", EPFChangeRate}, {13, 2, u"最低", u"IoViewPrice_3292_0", EPFLow},
  {14, 0, u"总量", u"IoViewPrice_3253_0", EPFTotalVolume}, {14, 2, u"量比", u"IoViewPrice_3297_0", EPFVolumeRatio},
  {15, 0, u"外盘", u"IoViewPrice_3258_0", EPFOuterVolume}, {15, 2, u"内盘", u"IoViewPrice_3302_0", EPFInnerVolume},
  {16, 0, u"换手", u"IoViewPrice_3264_0", EPFTurnoverRate}, {16, 2, u"股本", u"IoViewPrice_3307_0", EPFTotalShares},
  {17, 0, u"净资", u"IoViewPrice_3269_0", EPFNetAssetsPerShare}, {17, 2, u"流通", u"IoViewPrice_3311_0", EPFFloatShares},
  {18, 0, u"收益", u"IoViewPrice_3274_0", EPFEarningsPerShare}, {18, 2, u"PE(动)", u"IoViewPrice_3316_0", EPFDynamicPE},
};

// Left labels only, because this layout gets a grid of two columns: a label with col 2 would fall
// outside it.
const T_Label kIndex[] = {
  {0, 0, u"最新指数", u"IoViewPrice_3353_0", EPFIndexLatest}, {1, 0, u"今日开盘", u"IoViewPrice_3357_0", EPFIndexOpen},
  {2, 0, u"昨日收盘", u"IoViewPrice_3361_0", EPFIndexPrevClose}, {3, 0, u"指数涨跌", u"IoViewPrice_3365_0", EPFIndexChange},
  {4, 0, u"指数涨幅", u"IoViewPrice_3369_0", EPFIndexChangeRate}, {5, 0, u"总成交量", u"IoViewPrice_3373_0", EPFIndexVolume},
  {6, 0, u"总成交额", u"IoViewPrice_3377_0", EPFIndexAmount}, {7, 0, u"最高指数", u"IoViewPrice_3381_0", EPFIndexHigh},
  {8, 0, u"最低指数", u"IoViewPrice_3385_0", EPFIndexLow}, {9, 0, u"上涨家数", u"IoViewPrice_3392_0", EPFRiseCount},
  {10, 0, u"下跌家数", u"IoViewPrice_3396_0", EPFFallCount},
};

// The entries up to row 15 also serve the Hong Kong share, which takes them by row number and
// nothing after them. Moving a field across that border therefore changes both variants.
const T_Label kWarrant[] = {
  {0, 0, u"委比", u"IoViewPrice_3518_0", EPFBidAskRatio}, {0, 2, u"委差", u"IoViewPrice_3604_0", EPFBidAskDiff},
  {11, 0, u"现价", u"IoViewPrice_3563_0", EPFLatest}, {11, 2, u"今开", u"IoViewPrice_3608_0", EPFOpen},
  {12, 0, u"涨跌", u"IoViewPrice_3567_0", EPFChange}, {12, 2, u"最高", u"IoViewPrice_3612_0", EPFHigh},
  {13, 0, u"涨幅", u"IoViewPrice_3571_0", EPFChangeRate}, {13, 2, u"最低", u"IoViewPrice_3616_0", EPFLow},
  {14, 0, u"总量", u"IoViewPrice_3575_0", EPFTotalVolume}, {14, 2, u"量比", u"IoViewPrice_3620_0", EPFVolumeRatio},
  {15, 0, u"外盘", u"IoViewPrice_3580_0", EPFOuterVolume}, {15, 2, u"内盘", u"IoViewPrice_3624_0", EPFInnerVolume},
  {16, 0, u"涨停", u"IoViewPrice_3584_0", EPFLimitUp}, {16, 2, u"跌停", u"IoViewPrice_3628_0", EPFLimitDown},
  {17, 0, u"换手", u"IoViewPrice_3588_0", EPFTurnoverRate}, {17, 2, u"杠杆", u"IoViewPrice_3632_0", EPFLeverage},
  {18, 2, u"溢价", u"IoViewPrice_3636_0", EPFPremium},
  {19, 0, u"到期日", u"IoViewPrice_3596_0", EPFExpiryDate},
  {20, 0, u"行权比", u"IoViewPrice_3600_0", EPFExerciseRatio}, {20, 2, u"行权价", u"IoViewPrice_3640_0", EPFStrikePrice},
};

// Starts at row 10 because this layout has no ratio row on top: the ladder is placed with base -1
// and takes rows 0 to 9.
const T_Label kFixedFive[] = {
  {10, 0, u"最新", u"IoViewPrice_3700_0", EPFLatest}, {10, 2, u"均价", u"IoViewPrice_3728_0", EPFAveragePrice},
  {11, 0, u"涨跌", u"IoViewPrice_3704_0", EPFChange}, {11, 2, u"昨结", u"IoViewPrice_3732_0", EPFPrevSettle},
  {12, 0, u"幅度", u"IoViewPrice_3708_0", EPFChangeRate}, {12, 2, u"开盘", u"IoViewPrice_3736_0", EPFOpen},
  {13, 0, u"总手", u"IoViewPrice_3712_0", EPFTotalVolume}, {13, 2, u"最高", u"IoViewPrice_3740_0", EPFHigh},
  {14, 0, u"现手", u"IoViewPrice_3716_0", EPFLastVolume}, {14, 2, u"最低", u"IoViewPrice_3744_0", EPFLow},
  {15, 0, u"持仓", u"IoViewPrice_3720_0", EPFOpenInterest}, {15, 2, u"仓差", u"IoViewPrice_3748_0", EPFInterestDiff},
  {16, 0, u"外盘", u"IoViewPrice_3724_0", EPFOuterVolume}, {16, 2, u"内盘", u"IoViewPrice_3752_0", EPFInnerVolume},
};

// Futures rows from r (offsets), and the tick statistics from t.
const T_Label kFuturesBody[] = {
  {0, 0, u"最新", u"IoViewPrice_3802_0", EPFLatest}, {0, 2, u"均价", u"IoViewPrice_3805_0", EPFAveragePrice},
  {1, 0, u"涨跌", u"IoViewPrice_3811_0", EPFChange}, {1, 2, u"昨结", u"IoViewPrice_3814_0", EPFPrevSettle},
  {2, 0, u"幅度", u"IoViewPrice_3820_0", EPFChangeRate}, {2, 2, u"开盘", u"IoViewPrice_3823_0", EPFOpen},
  {3, 0, u"总手", u"IoViewPrice_3829_0", EPFTotalVolume}, {3, 2, u"最高", u"IoViewPrice_3832_0", EPFHigh},
  {4, 0, u"现手", u"IoViewPrice_3838_0", EPFLastVolume}, {4, 2, u"最低", u"IoViewPrice_3841_0", EPFLow},
  {5, 0, u"持仓", u"IoViewPrice_3847_0", EPFOpenInterest}, {5, 2, u"仓差", u"IoViewPrice_3850_0", EPFInterestDiff},
  {6, 0, u"外盘", u"IoViewPrice_3860_0", EPFOuterVolume}, {6, 2, u"内盘", u"IoViewPrice_3863_0", EPFInnerVolume},
};
// Offsets from the row after kFuturesBody. UpdateFutureTickStatRows writes its values by fixed row
// and column instead of looking up the field, so reordering these entries needs the same change
// there.
const T_Label kFuturesTicks[] = {
  {0, 0, u"增仓", u"IoViewPrice_3887_0", EPFInterestIncrease}, {0, 2, u"性质", u"IoViewPrice_3891_0", EPFTickNature},
  {1, 0, u"开仓", u"IoViewPrice_3897_0", EPFOpenVolume}, {1, 2, u"平仓", u"IoViewPrice_3901_0", EPFCloseVolume},
  {2, 0, u"多开", u"IoViewPrice_3907_0", EPFLongOpen}, {2, 2, u"多平", u"IoViewPrice_3911_0", EPFLongClose},
  {3, 0, u"空开", u"IoViewPrice_3917_0", EPFShortOpen}, {3, 2, u"空平", u"IoViewPrice_3921_0", EPFShortClose},
};
// The right half of row 1 is missing on purpose: CreateTable fills it with either the previous
// close or the previous settlement.
const T_Label kCompactBody[] = {
  {0, 0, u"最新", u"IoViewPrice_3700_0", EPFLatest}, {0, 2, u"均价", u"IoViewPrice_3728_0", EPFAveragePrice},
  {1, 0, u"涨跌", u"IoViewPrice_3704_0", EPFChange},
  {2, 0, u"幅度", u"IoViewPrice_3965_0", EPFChangeRate}, {2, 2, u"开盘", u"IoViewPrice_3998_0", EPFOpen},
  {3, 0, u"最高", u"IoViewPrice_4002_0", EPFHigh}, {3, 2, u"最低", u"IoViewPrice_4006_0", EPFLow},
};
const T_Label kCompactBidAskBody[] = {
  {0, 0, u"最新", u"IoViewPrice_3957_0", EPFLatest}, {0, 2, u"均价", u"IoViewPrice_3990_0", EPFAveragePrice},
  {1, 0, u"涨跌", u"IoViewPrice_3961_0", EPFChange}, {1, 2, u"昨结", u"IoViewPrice_3732_0", EPFPrevSettle},
  {2, 0, u"幅度", u"IoViewPrice_3820_0", EPFChangeRate}, {2, 2, u"开盘", u"IoViewPrice_3823_0", EPFOpen},
  {3, 0, u"最高", u"IoViewPrice_3832_0", EPFHigh}, {3, 2, u"最低", u"IoViewPrice_3841_0", EPFLow},
};
// clang-format on

// The ladder label of a side (0 ask, 1 bid) and level 1..5.
const T_Label& LadderLabel(int side, int level) { return side == 0 ? kLadder[5 - level] : kLadder[4 + level]; }

}  // namespace

// Compares the whole code, so a longer code that merely begins with one of these does not match.
bool CIoViewPrice::IsFixedFiveLevelCode(const CString& StrCode) {
  for (const char16_t* c : {u"BCK", u"BCO", u"BSC", u"BRBW", u"BRC"})
    if (StrCode == c) return true;
  return false;
}

// Decides from the report type first and looks at the code for some types only. A type outside the
// listed ones gives None, which makes CreateTable return false.
PriceLayout CIoViewPrice::LayoutOf(int rt, const CString& StrCode) {
  switch (rt) {
    case 1:
    case 4: return PriceLayout::Stock;
    case 3:
    case 10: return PriceLayout::Index;
    case 6:
    case 7: return PriceLayout::Warrant;
    case 0:
    case 2:
    case 5:
    case 8:
    case 9:
    case 11:
      // Tested before the type is split further, so a listed code gets the fixed layout whichever
      // of these six types it has. The same code with type 1 would still be Stock.
      if (IsFixedFiveLevelCode(StrCode)) return PriceLayout::FixedFive;
      if (rt == 0) return PriceLayout::Futures;
      // Types 2 and 9 become Compact, leaving 5, 8 and 11 for CompactBidAsk.
      return rt == 2 || rt == 9 ? PriceLayout::Compact : PriceLayout::CompactBidAsk;
    default: return PriceLayout::None;
  }
}

// Works the layout out afresh from the current merch, while m_eLayout keeps the one the grid was
// last built with. The two can differ between a change of merch and the next CreateTable.
PriceLayout CIoViewPrice::GetLayout() {
  CMerch* m = GetIoViewMerch();
  return LayoutOf(GetMerchReportType(m), m ? m->m_StrMerchCode : CString());
}

// Uses m_lfLabel and m_clrLabel, which CreateTable must have set beforehand. A cell the grid does
// not have is skipped silently.
void CIoViewPrice::WriteLabel(int iRow, int iCol, const char16_t* pszText, const char16_t* pszKey) {
  CGridCellBase* c = m_GridCtrl.GetCell(iRow, iCol);
  if (!c) return;
  c->SetFormat(0x824);
  c->SetFont(&m_lfLabel);
  c->SetTextClr(m_clrLabel);
  // The key goes first here, the reverse of this method's own parameter order.
  c->SetText(LgTranslateText(pszKey, pszText));
}

// Sizes the grid for the current merch, then writes the labels and records where each field's
// value belongs. The row counts and the row bases further down are computed separately and have to
// agree. The values themselves are not written here.
bool CIoViewPrice::CreateTable(int*) {
  if (!m_GridCtrl.GetSafeHwnd()) return false;
  CMerch* merch = GetIoViewMerch();
  const int rt = GetMerchReportType(merch);
  const bool x = IsBuySellPriceExchangeMerch(merch);
  // Cleared first so that the structure is all zero, not left over from an earlier call, when no
  // font object is returned.
  std::memset(&m_lfLabel, 0, sizeof m_lfLabel);
  if (CFont* f = GetIoViewFontObject(3)) f->GetLogFont(&m_lfLabel);
  m_clrLabel = GetIoViewColor(1);
  const PriceLayout layout = LayoutOf(rt, merch ? merch->m_StrMerchCode : CString());
  // Leaves before the grid, m_eLayout and m_aFieldPos are touched, so the previous table stays as
  // it was.
  if (layout == PriceLayout::None) return false;

  // a Hong Kong share (as the Hong Kong views tell one) in the warrant layout has no limits,
  // leverage, premium, expiry, ratio or strike: its rows end with its turnover
  const bool hongKongShare = layout == PriceLayout::Warrant && merch && IsHKShareMerch(merch);
  // Zero stands for a hidden ladder. The layouts with a variable ladder test n to choose between
  // ladder rows and their short form; Stock, Warrant and FixedFive show five levels regardless.
  const int n = m_bShowBuySellMarket ? m_iShowBuySellLevels : 0;
  const bool tick = layout == PriceLayout::Futures && IsShowFutureCnTick();
  int cols = 4, rows = 0;
  switch (layout) {
    case PriceLayout::Stock: rows = 19; break;
    case PriceLayout::Index: cols = 2, rows = 11; break;
    case PriceLayout::Warrant: rows = hongKongShare ? 17 : 21; break;
    case PriceLayout::FixedFive: rows = 17; break;
    // One ratio row, 2n ladder rows and seven body rows. With n = 5 that is 18, or 22 with the
    // tick statistics; without a ladder, one ask row and one bid row make it 10.
    case PriceLayout::Futures: rows = (n ? 2 * n + 8 : 10) + (tick ? 4 : 0); break;
    case PriceLayout::Compact: rows = n ? 2 * n + 4 : 4; break;
    // Without a ladder, ask and bid share one row above the four body rows, hence 5 where Compact
    // has 4.
    case PriceLayout::CompactBidAsk: rows = n ? 2 * n + 4 : 5; break;
    case PriceLayout::None: break;
  }
  if (!m_GridCtrl.SetColumnCount(cols) || !m_GridCtrl.SetRowCount(rows)) return false;
  if (layout == PriceLayout::Stock) {
    // A height below 1 counts as not set and is replaced by 24 for good, since the member itself
    // is changed.
    if (m_iRowHeight < 1) m_iRowHeight = 24;
    for (int r = 0; r < m_GridCtrl.GetRowCount(); ++r) m_GridCtrl.SetRowHeight(r, m_iRowHeight);
  }

  // Forgets the fields of the previous layout. Otherwise a field that the new layout lacks would
  // still point at its old cell, and a value could be written over something else.
  for (T_FieldPos& p : m_aFieldPos) p = T_FieldPos();
  m_eLayout = layout;
  m_bHongKongShare = hongKongShare;
  // Writes the label and notes the column after it as the place of the value: col 0 gives column
  // 1, col 2 gives column 3. A field placed twice keeps the later position.
  auto put = [&](const T_Label& l, int row) {
    WriteLabel(row, l.col, l.text, l.key);
    m_aFieldPos[l.field] = {row, l.col + 1};
  };
  auto table = [&](const T_Label* p, size_t count, int base) {
    for (size_t i = 0; i < count; ++i) put(p[i], base + p[i].row);
  };
  // The ladder of n levels from row `first`, exchanged (bids first) or not.
  auto ladder = [&](int first, bool exchanged) {
    // The outer side stands on top and is listed from level n down to 1, the inner side below it
    // from 1 to n, so the two best prices meet in the middle. With n = 2, not exchanged, the rows
    // read ask 2, ask 1, bid 1, bid 2.
    const int outer = exchanged ? 1 : 0, inner = 1 - outer;
    for (int i = 0; i < n; ++i) put(LadderLabel(outer, n - i), first + i);
    for (int i = 0; i < n; ++i) put(LadderLabel(inner, i + 1), first + n + i);
  };
  const T_Label kAskLabel{0, 0, u"卖出", u"IoViewPrice_3790_0", EPFAsk};
  const T_Label kBidLabel{0, 0, u"买入", u"IoViewPrice_3796_0", EPFBid};

  switch (layout) {
    case PriceLayout::Stock:
    case PriceLayout::Warrant:
      table(kLadder, std::size(kLadder), 0);
      if (layout == PriceLayout::Stock) {
        table(kStock, std::size(kStock), 0);
      } else if (hongKongShare) {
        // Takes rows 0 and 11 to 15 and stops before the limit prices.
        for (const T_Label& l : kWarrant)
          if (l.row <= 15) put(l, l.row);
        // Turnover stands in row 17 of kWarrant; here it moves up to 16, the last of the 17 rows.
        put({16, 0, u"换手", u"IoViewPrice_3588_0", EPFTurnoverRate}, 16);
      } else {
        table(kWarrant, std::size(kWarrant), 0);
      }
      break;
    case PriceLayout::Index: table(kIndex, std::size(kIndex), 0); break;
    case PriceLayout::FixedFive:
      table(kLadder, std::size(kLadder), -1), table(kFixedFive, std::size(kFixedFive), 0);
      break;
    case PriceLayout::Futures: {
      put({0, 0, u"委比", u"IoViewPrice_3777_0", EPFBidAskRatio}, 0);
      put({0, 2, u"委差", u"IoViewPrice_3781_0", EPFBidAskDiff}, 0);
      if (n) {
        ladder(1, x);
      } else {
        // The exchange setting swaps these two rows just as it swaps the halves of the ladder.
        put(x ? kBidLabel : kAskLabel, 1);
        put(x ? kAskLabel : kBidLabel, 2);
      }
      // First row after the ladder or the two single rows: 11 with n = 5, 3 without a ladder.
      const int r = n ? 2 * n + 1 : 3;
      table(kFuturesBody, std::size(kFuturesBody), r);
      // Seven is the number of rows in kFuturesBody; adding a row there moves this base and the
      // row count above.
      if (tick) table(kFuturesTicks, std::size(kFuturesTicks), r + 7);
      break;
    }
    case PriceLayout::Compact: {
      // Bids never come first in this layout, whatever the exchange setting says.
      if (n) ladder(0, false);
      const int r = n ? 2 * n : 0;
      table(kCompactBody, std::size(kCompactBody), r);
      // Type 9 shares the layout but keeps the previous settlement whatever the setting is.
      const bool close = rt == 2 && CSysConfig::Instance()->m_iBuySellType == 2;
      if (close)
        put({1, 2, u"昨收", u"IoViewPrice_3994_0", EPFPrevClose}, r + 1);
      else
        put({1, 2, u"昨结", u"IoViewPrice_3732_0", EPFPrevSettle}, r + 1);
      break;
    }
    case PriceLayout::CompactBidAsk: {
      if (n) {
        ladder(0, x);
      } else {
        const T_Label ask{0, 0, u"卖出", u"IoViewPrice_3949_0", EPFAsk};
        const T_Label bid{0, 0, u"买入", u"IoViewPrice_3953_0", EPFBid};
        // Copies, because the label that goes to the right needs its column changed. Not
        // exchanged, the ask value lands in column 1 and the bid value in column 3.
        T_Label left = x ? bid : ask, right = x ? ask : bid;
        right.col = 2;
        put(left, 0);
        put(right, 0);
      }
      table(kCompactBidAskBody, std::size(kCompactBidAskBody), n ? 2 * n : 1);
      break;
    }
    case PriceLayout::None: break;
  }
  return true;
}

// False means the current layout has no such field. The outputs are overwritten even then, so they
// must not be used without checking the result.
bool CIoViewPrice::GetFieldPos(E_PriceField eField, int& iRow, int& iCol) {
  const T_FieldPos& p = m_aFieldPos[eField];
  iRow = p.row, iCol = p.col;
  // Relies on a default T_FieldPos having a negative row, as row 0 is a valid position.
  return p.row >= 0;
}

// Gives the value cell, or one of its neighbours in the same row. For a ladder field at row 5,
// column 1, the label is in column 0 and the volume in column 3. When both flags are set, bLabel
// wins.
CGridCellBase* CIoViewPrice::GetFieldCell(E_PriceField eField, bool bLabel, bool bVolume) {
  int r = 0, c = 0;
  if (!GetFieldPos(eField, r, c)) return nullptr;
  if (bLabel)
    --c;
  else if (bVolume)
    c = 3;
  return m_GridCtrl.GetCell(r, c);
}
