// The quote report's cells by column kind, the extra column writer, and the
// user-block commands, selection and navigation of the rows.
#include <algorithm>
#include <ctime>

#include "AbsCenterManager.h"
#include "FinanceData.h"
#include "FloatFormat.h"
#include "GridCellImage.h"
#include "GridQuoteCells.h"
#include "IoViewReport.h"
#include "Language.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "ReportRowInputs.h"
#include "SysConfig.h"
#include "UtilTool.h"

namespace {

// The value of a quote field by its push-flag bit (18 to 35: the further values).
float QuoteField(const CRealtimePrice& q, int iBit) {
  // Looks through the further values for the one whose push-flag bit is iBit. Values are numbered
  // from 1 but stored from 0, hence the v - 1.
  for (int v = 1; v <= CRealtimePrice::KExtValueCount; ++v)
    if (CRealtimePrice::ExtValueBit(v) == iBit) return q.m_afExtValues[v - 1];
  // A bit that belongs to no further value reads as 0, which a caller cannot tell from a real
  // zero.
  return 0.f;
}

// Accepts n from 1 to 99. Anything outside gives 0 instead of touching another slot: n = 0 would
// mean slot 4 and n = 100 slot 104, and both are refused.
float FinanceValue(const CFinanceDataNew& f, int n) {
  // value n of the finance record is its slot n + 4 (value 4 the total share capital in slot 8)
  return n + 4 >= 5 && n + 4 <= 103 ? f.GetSlotFloat(n + 4) : 0.f;
}

// r is the value v is compared with. Callers pass the reference price for prices, 0 for
// differences, 1 for the ratio of kind 17, and v itself for kinds 3, 4 and 16, where there is
// nothing to compare.
CString Signed(float v, float r, int d, bool units, bool dash) { return Float2SymbolString(v, r, d, units, dash); }
CString Number(float v, int d, bool units, bool dash) { return Float2String(v, d, units, dash); }

}  // namespace

// Tells whether a push touches what a column shows. FillRow and the redraw in UpdateTableContent
// skip columns by it, so a cell derived from several fields must list the bit of each one, or it
// goes stale. Kinds without an entry, the finance columns among them, answer false and are written
// by a fill without flags.
bool CIoViewReport::IsReportHeaderPushed(int iKind, bool bFuture, const T_QuotePushFlag* pFlags) {
  // Null flags answer false here, while the callers take a null push as "write each column" and
  // test for it before calling.
  if (!pFlags) return false;
  // The flags are 32-bit words. Bit 84 is bit 20 of word 2, since 84 / 32 = 2 and 84 % 32 = 20.
  // Bits out of range count as not pushed.
  auto bit = [&](int b) {
    return b >= 0 && b < T_QuotePushFlag::KBitCount && (pFlags->m_auiFlags[b / 32] >> (b % 32) & 1);
  };
  switch (iKind) {
    case 3: return bit(7);
    // Bit 7 belongs here too, because WritePriceCell shows the previous close in this column under
    // one setting.
    case 4: return bit(8) || bit(7);
    case 5: return bit(2);
    case 6: return bit(1);
    case 7: return bit(5);
    case 8: return bit(3);
    case 9: return bit(4);
    case 10: return bit(9);
    case 11: return bit(10);
    case 12: return bit(11);
    case 13: return bit(14);
    case 14:
    // Bit 36 is the best buy price, which stands in for the last price in these two columns while
    // there is no last price.
    case 15: return bit(1) || bit(36);
    case 16: return bit(3) || bit(4);
    case 17: return bit(15);
    // The balance sums both sides of the book, so a change in one of the ten level volumes (bits
    // 48 to 52 and 84 to 88) changes it.
    case 24:
      for (int k = 0; k < 5; ++k)
        if (bit(48 + k) || bit(84 + k)) return true;
      return false;
    case 25: return bit(26);
    case 26: return bit(24);
    case 27: return bit(23);
    case 28: return bit(36);
    case 29: return bit(72);
    case 30: return bit(48);
    case 31: return bit(84);
    // Rows that are not futures show a fixed dash in the holding columns, so no push needs to
    // rewrite them.
    case 32: return bFuture && (bit(14) || bit(12));
    case 33: return bit(0) || bit(1);
    case 65:
    case 66: return bFuture && (bit(10) || bit(14));
    case 67:
    case 68:
    case 69: return bFuture && (bit(9) || bit(13));
    case 70: return bit(10) || bit(17);
    case 71: return bit(17);
    case 75: return bit(25);
    // Market values follow the last price, so bit 1 refreshes them although the share counts come
    // from the finance record.
    case 87:
    case 88: return bit(1);
    case 89: return bit(16) || bit(17);
    default: break;
  }
  // The level columns run backwards: kind 90 is level five (bit 76) and kind 94 level one (bit
  // 72). The level ranges below and the cell writers use the same order, and the two must stay in
  // step.
  if (iKind >= 90 && iKind <= 94) return bit(72 + 94 - iKind);
  if (iKind >= 95 && iKind <= 99) return bit(84 + 99 - iKind);
  if (iKind >= 100 && iKind <= 104) return bit(36 + 104 - iKind);
  if (iKind >= 105 && iKind <= 109) return bit(48 + 109 - iKind);
  return false;
}

// Gives the kind of a grid column, or -1 for a column past the heads, which FillRow then leaves
// alone. It reads m_aHeadInfo, so the scheme of the grid being filled has to be loaded first.
int CIoViewReport::KindOfColumn(int iCol, const T_TabInfo& Tab, int iColCount) const {
  // Tested before the heads, so the grid's last column takes the block's extra kind even where a
  // head exists at that index.
  if (Tab.m_BlockDesc.m_iExtraColumn != -1 && iCol == iColCount - 1) return Tab.m_BlockDesc.m_iExtraColumn;
  if (iCol >= m_aHeadInfo.GetSize()) return -1;
  return CReportScheme::Instance()->GetReportHeaderEType(m_aHeadInfo[iCol].m_StrHeadName);
}

// Writes the whole main grid, or with bUpdateAll false the row of pMerch, limited to the pushed
// columns when flags are given. While the view is hidden a full update is put off, and the first
// call after it shows carries it out.
void CIoViewReport::UpdateTableContent(bool bUpdateAll, CMerch* pMerch, bool bMarkChange,
                                       const T_QuotePushFlag* pPushFlag) {
  if (!m_hWnd) return;
  if (!IsWindowVisible()) {
    // written whole once the view shows (a page is filled before its frame is shown)
    if (bUpdateAll && !m_bFullUpdatePending) {
      // Repeated full updates while hidden keep the first count, so the comparison made on showing
      // covers the whole time since the first one was put off.
      m_bFullUpdatePending = 1;
      m_uGroupChangesAtPending = GroupMerchChanges(GetGroupId());
    }
    return;
  }
  // Nothing is written while the view is being sized. The redraw lock taken here is released by
  // the next call that finds the view visible and no longer sizing.
  if (IsInViewSizing()) {
    LockRedraw();
    return;
  }
  UnlockRedraw();
  int tab = -1, kind = -1;
  if (!GetCurrentTab(tab, kind)) return;
  bool bLinkAfter = false;
  if (m_bFullUpdatePending) {
    // also the link that went to views not made yet
    m_bFullUpdatePending = 0;
    // A pending update turns whatever call comes first into a full one, even a push for a single
    // merch. Marking is switched off and the flags dropped, because the old cell texts are no
    // basis for comparison and the columns that were not pushed need writing too.
    bUpdateAll = true;
    // The selection is linked later only if the group's change count is the one stored when the
    // update was put off. A different count means the group has had another merch since, which
    // this view should not override.
    bLinkAfter = GroupMerchChanges(GetGroupId()) == m_uGroupChangesAtPending;
    bMarkChange = false;
    pPushFlag = nullptr;
  }
  // Stands after the pending block, so a call without a merch can still trigger the update that
  // was put off.
  if (!bUpdateAll && !pMerch) return;
  const T_TabInfo& t = m_aTabInfos[tab];
  // A full update ignores push flags, since they describe the change of a single merch.
  const T_QuotePushFlag* push = !bUpdateAll ? pPushFlag : nullptr;
  int written = -1;
  for (int row = 1; row < m_GridCtrl.GetRowCount(); ++row) {
    // Each data row carries its merch as a pointer in the item data of column 0. Row 0 is the
    // header, and a row without a merch is skipped.
    auto* m = reinterpret_cast<CMerch*>(m_GridCtrl.GetItemData(row, 0));
    if (!m || (!bUpdateAll && m != pMerch)) continue;
    if (m_aHeadInfo.GetSize() == 0) break;
    FillRow(m_GridCtrl, row, m, t, kind, false, bMarkChange, push);
    written = row;
    // The search ends at the first row of the merch, so a second row bound to the same merch would
    // not be updated.
    if (!bUpdateAll) break;
  }
  // An enlarged font may need wider columns. After a full update rows 1 to the last one written
  // are measured, otherwise just the written row.
  if (written > 0 && IsFontEnlarged()) GrowColumnsToTexts(bUpdateAll ? 1 : written, written);
  if (bUpdateAll) {
    // The header counts as a row, so two rows mean at least one result.
    UpdateNoResultState(m_GridCtrl.GetRowCount() >= 2);
    m_GridCtrl.Refresh();
    // Setting a timer again under the same id restarts it, so a burst of full updates ends in one
    // tick, 500 ms after the last of them.
    SetTimer(kTimerExcel, 500, nullptr);
    if (bLinkAfter) LinkSelectedMerch();
  } else if (written > 0) {
    const CCellRange vis = m_GridCtrl.GetVisibleNonFixedCellRange();
    // The cells already hold their new texts at this point. A row scrolled out of sight needs no
    // painting.
    if (written >= vis.GetMinRow() && written <= vis.GetMaxRow()) {
      const int n = m_GridCtrl.GetColumnCount();
      const bool future = CReportScheme::IsFuture(GetMerchReportType(pMerch));
      // Repaints cell by cell, so a push that moves one price does not redraw the whole row.
      for (int c = 0; c < n; ++c)
        if (!push || IsReportHeaderPushed(KindOfColumn(c, t, n), future, push)) m_GridCtrl.RedrawCellRC(written, c);
    }
  }
}

// Counterpart of UpdateTableContent for the custom grid. It keeps no pending state: a call while
// the view is hidden is dropped, and push flags are not used.
void CIoViewReport::UpdateCustomTableContent(bool bUpdateAll, CMerch* pMerch, bool bMarkChange, void*) {
  if (!m_hWnd || !IsWindowVisible()) return;
  // Both grids find their column kinds through m_aHeadInfo. The custom scheme is therefore loaded
  // before the rows are filled, and SelectReportType runs at the end to go back to the current
  // tab.
  LoadCustomScheme();
  int written = -1;
  for (int row = 1; row < m_GridCtrlCustom.GetRowCount(); ++row) {
    auto* m = reinterpret_cast<CMerch*>(m_GridCtrlCustom.GetItemData(row, 0));
    if (!m || (!bUpdateAll && m != pMerch)) continue;
    if (m_aHeadInfo.GetSize() == 0) break;
    FillRow(m_GridCtrlCustom, row, m, m_TabInfoCustom, 1, true, bMarkChange, nullptr);
    written = row;
    if (!bUpdateAll) break;
  }
  if (bUpdateAll) {
    m_GridCtrlCustom.Refresh();
    SetTimer(kTimerExcel, 500, nullptr);
  } else if (written > 0) {
    for (int c = 0; c < m_GridCtrlCustom.GetColumnCount(); ++c) m_GridCtrlCustom.RedrawCellRC(written, c);
  }
  if (m_iCurTab >= 0) SelectReportType();
}

// Takes the merch's records once, then offers each column first to FillExtendedCell and, if that
// declines, to WriteCell. pMerch must not be null.
void CIoViewReport::FillRow(CGridCtrl& Grid, int iRow, CMerch* pMerch, const T_TabInfo& Tab, int iTabKind, bool bCustom,
                            bool bMarkChange, const T_QuotePushFlag* pPush) {
  T_RowInputs in;
  TakeRowInputs(pMerch, in);
  const int n = Grid.GetColumnCount();
  for (int c = 0; c < n; ++c) {
    const int kind = KindOfColumn(c, Tab, n);
    if (kind < 0) continue;
    // Kinds 34 and 124 are let through on each push although IsReportHeaderPushed has no entry for
    // them. Other kinds without an entry wait for a fill without flags.
    if (pPush && !IsReportHeaderPushed(kind, in.future, pPush) && kind != 34 && kind != 124) continue;
    if (!Grid.GetCell(iRow, c)) continue;
    // The custom grid does not offer the extended kinds; there they reach WriteCell, where no
    // writer takes them and they become "-".
    if (!bCustom && FillExtendedCell(&Grid, kind, iRow, c, pMerch)) continue;
    WriteCell(Grid, iRow, c, kind, pMerch, in, bCustom, iTabKind, bMarkChange);
  }
}

// Copies the records into In, so the cells WriteCell fills in one row are computed from the same
// state. A record the merch lacks leaves the matching part of In as it was constructed.
void CIoViewReport::TakeRowInputs(CMerch* pMerch, T_RowInputs& In) {
  if (pMerch->m_pRealtimePrice) In.q = *pMerch->m_pRealtimePrice;
  if (pMerch->m_pFinanceDataNew) In.f = *pMerch->m_pFinanceDataNew;
  const int type = GetMerchReportType(pMerch);
  // Report type 0 is measured against the previous settlement, other types against the previous
  // close. This reference drives the price cells, the change columns and the day's range.
  In.ref = type == 0 ? In.q.GetPreSettle() : In.q.m_fPricePrevClose;
  In.hk = CReportScheme::IsHKMerch(type);
  In.future = CReportScheme::IsFuture(type);
  // Keeps the number of decimals between 0 and 5 whatever the merch carries: 7 becomes 5 and -1
  // becomes 0.
  In.dec = std::clamp<int>(pMerch->m_iSaveDec, 0, 5);
  // The has-flags separate "no record" from a record full of zeros. The writers use them to choose
  // between a dash and a shown zero.
  if (auto it = m_mapMerchIndex.find(pMerch); it != m_mapMerchIndex.end()) In.index = it->second, In.hasIndex = true;
  if (auto it = m_mapMainMasukura.find(pMerch); it != m_mapMainMasukura.end())
    In.mainForce = it->second, In.hasMainForce = true;
  if (auto it = m_mapCapitalFlow.find(pMerch); it != m_mapCapitalFlow.end())
    In.capitalFlow = it->second, In.hasCapitalFlow = true;
}

namespace {

struct T_SignalPicture {
  UINT id;
  const char16_t* text;
};

// The index record's signal state: 0 buy, 1 sell, 2 hold, 3 wait; others show nothing.
const T_SignalPicture* SignalPicture(int iState) {
  // Indexed by the state, so the order of the entries is the state numbering and not that of the
  // picture ids: state 2 gives picture 726.
  static const T_SignalPicture s_aPictures[] = {{727, u"买入"}, {728, u"卖出"}, {726, u"持有"}, {729, u"观望"}};
  return iState >= 0 && iState < 4 ? &s_aPictures[iState] : nullptr;
}

// Makes the cell an image button of the picture (0: none, so a row bound to
// another merch keeps no picture of the one before) with its mark text.
void SetImageCell(CGridCtrl& Grid, int iRow, int iCol, UINT nPicture, int nImages, int nMode, const CString& StrText) {
  // The cell is fetched after its type is set, because the change of type may put a new object in
  // its place.
  Grid.SetCellType(iRow, iCol, RUNTIME_CLASS(CGridCellImage));
  auto* cell = dynamic_cast<CGridCellImage*>(Grid.GetCell(iRow, iCol));
  if (!cell) return;
  if (nPicture)
    cell->SetImageButton(nPicture, nImages, nMode);
  else
    cell->SetImageButtonPicture(nullptr, 1, 0);
  cell->SetText(StrText);
  cell->SetTipText(StrText);  // an image cell shows its tip as its text
}

}  // namespace

// Writes one cell of a report row: its text, colour and sort value.
struct T_ReportCellWriter {
  // Keeps references to the view, grid and row inputs, so a writer must not outlive the call that
  // made it. The cell has to exist already, which FillRow checks. Units are turned off for
  // futures, and dec2 is 2 on the custom grid but the merch's own decimals on the main one.
  T_ReportCellWriter(CIoViewReport& View, CGridCtrl& Grid, int iRow, int iCol, const T_RowInputs& In, bool bCustom,
                     bool bMarkChange)
      : view(View),
        grid(Grid),
        row(iRow),
        col(iCol),
        in(In),
        custom(bCustom),
        markChange(bMarkChange),
        cell(Grid.GetCell(iRow, iCol)),
        units(!In.future),
        dec2(bCustom ? 2 : In.dec) {}

  // Sets format and text but neither colour nor sort value; the callers add those where the column
  // needs them.
  void Plain(const CString& s, UINT fmt = 2086) {
    cell = grid.GetCell(row, col);
    cell->SetFormat(fmt);
    cell->SetText(s);
  }
  // Turns the cell into a symbol cell before writing. The cell pointer is fetched again after the
  // type change, as the old one may no longer be valid, and the static_cast relies on the type
  // just set. Without hasValue the sort value stays untouched.
  void Symbol(const CString& s, DWORD flags, bool compare, float value, bool hasValue) {
    grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellSymbol));
    cell = grid.GetCell(row, col);
    static_cast<CGridCellSymbol*>(cell)->SetSignFlags(flags);
    cell->SetFormat(2086);
    // Change marking needs both sides to agree: the column has to ask for comparison, as the
    // prices do, and the update has to ask for marks, which the first fill after hiding does not.
    if (compare && markChange)
      cell->SetTextIfChanged(s, true);
    else
      cell->SetText(s);
    if (hasValue) cell->SetSortValue(value);
  }
  void FixColor(int e) { cell->SetTextClr(view.GetIoViewColor(e)); }
  // Hands over the colour's index instead of a resolved colour. A cell that is not a CGridCellSys
  // keeps the colour it has.
  void ColorIndex(int e) {
    if (auto* s = dynamic_cast<CGridCellSys*>(cell)) s->SetTextColourIndex(e);
  }
  // Hong Kong rows use the format of the view's style, and dash applies to that format alone;
  // other rows always pass true. The sort value is the raw number, so shortened texts still sort
  // by size.
  void Volume(float v, bool dash, int e, bool index) {
    Plain(in.hk ? Float2MorvaneString(view.GetStyleIndex(), v, 0, dash) : Number(v, 0, units, true));
    if (index)
      ColorIndex(e);
    else
      FixColor(e);
    cell->SetSortValue(v);
  }
  void Price(float v) { Symbol(Signed(v, in.ref, in.dec, false, true), 0, true, v, true); }
  // a value with its sign, green or red by it
  void SignedValue(float v, int d) { Symbol(Signed(v, 0, d, true, true), 4, false, v, true); }
  void PlainValue(const CString& s, float v) {
    Plain(s);
    cell->SetSortValue(v);
  }
  void Dash(int e) {
    Plain(u"-");
    FixColor(e);
  }

  CIoViewReport& view;
  CGridCtrl& grid;
  const int row, col;
  const T_RowInputs& in;
  const bool custom, markChange;
  CGridCellBase* cell;
  const bool units;
  const int dec2;
};

namespace {

// The quote's time, "-" before the first; with its month and day when asked.
CString QuoteTimeText(const CRealtimePrice& q, bool bWithDate) {
  const time_t t = static_cast<time_t>(q.m_TimeCurrent.m_time.m_time);
  if (t == 0) return CString(u"-");
  struct tm tmv {};
  // No time zone is added: a value of 34200 seconds reads 09:30:00, as 9 * 3600 + 1800 = 34200.
  gmtime_r(&t, &tmv);  // the market's fields (zone +8) kept as GMT
  CString s;
  if (bWithDate)
    s.Format(u"%02d/%02d %02d:%02d:%02d", tmv.tm_mon + 1, tmv.tm_mday, tmv.tm_hour, tmv.tm_min, tmv.tm_sec);
  else
    s.Format(u"%02d:%02d:%02d", tmv.tm_hour, tmv.tm_min, tmv.tm_sec);
  return s;
}

// Volumes, amounts and holdings, the five levels' volumes among them.
bool WriteVolumeCell(T_ReportCellWriter& w, int iKind) {
  const CRealtimePrice& q = w.in.q;
  const bool future = w.in.future;
  switch (iKind) {
    case 10: w.Volume(q.m_fVolumeCur, false, ESCVolumn2, false); return true;
    case 11: w.Volume(q.m_fVolumeTotal, true, w.custom ? ESCVolumn2 : ESCAmount, !w.custom); return true;
    case 12:
      w.Plain(w.in.hk ? Float2MorvaneString(w.view.GetStyleIndex(), q.m_fAmountTotal, 0, true)
                      : Number(q.m_fAmountTotal, 0, true, true));
      w.ColorIndex(ESCAmount);
      w.cell->SetSortValue(q.m_fAmountTotal);
      return true;
    case 13:
      if (!future)
        w.Dash(ESCVolumn2);
      else
        w.Volume(q.m_fHoldCur, true, ESCVolumn2, false);
      return true;
    case 30: w.Volume(q.m_astBuyLevels[0].m_fVolume, false, ESCVolumn2, true); return true;
    case 31: w.Volume(q.m_astSellLevels[0].m_fVolume, false, ESCVolumn2, true); return true;
    case 32: {
      if (!future) {
        w.Dash(ESCVolumn2);
        return true;
      }
      // Holding now less the holding before; a negative result means positions were closed on
      // balance.
      const float d = q.m_fHoldCur - q.m_fHoldPrev;
      w.Plain(Number(d, 0, w.units, true));
      w.FixColor(ESCVolumn2);
      w.cell->SetSortValue(d);
      return true;
    }
    case 65:
    case 66:
    case 67:
    case 68:
    case 69: {
      if (!future) {
        w.Dash(ESCVolumn2);
        return true;
      }
      const float dh = q.m_fHoldCur - q.m_fHoldPrev;
      // Splits volume into an opening and a closing half. With a total of 1000 and holdings up by
      // 200, kind 65 gives 600 and kind 66 gives 400: they add up to the volume and differ by the
      // holding change. Kinds 67 and 68 do the same for the current volume with m_fQuoteValue1,
      // which kind 69 shows by itself.
      const float v = iKind == 65   ? (q.m_fVolumeTotal + dh) * 0.5f
                      : iKind == 66 ? (q.m_fVolumeTotal - dh) * 0.5f
                      : iKind == 67 ? (q.m_fVolumeCur + q.m_fQuoteValue1) * 0.5f
                      : iKind == 68 ? (q.m_fVolumeCur - q.m_fQuoteValue1) * 0.5f
                                    : q.m_fQuoteValue1;
      w.Volume(v, true, ESCVolumn2, false);
      return true;
    }
    // Kinds 70 and 71 are the two parts of the total volume: m_fVolumeExtra2 and what remains
    // without it.
    case 70: w.Volume(q.m_fVolumeTotal - q.m_fVolumeExtra2, true, ESCVolumn2, true); return true;
    case 71: w.Volume(q.m_fVolumeExtra2, true, ESCVolumn2, true); return true;
    default: break;
  }
  // Kind 95 is sell level five (index 4) and kind 99 level one (index 0). The comma lets the void
  // call and the true result share one return.
  if (iKind >= 95 && iKind <= 99)
    return w.Volume(q.m_astSellLevels[99 - iKind].m_fVolume, false, ESCVolumn2, false), true;
  if (iKind >= 105 && iKind <= 109)
    return w.Volume(q.m_astBuyLevels[109 - iKind].m_fVolume, false, ESCVolumn2, false), true;
  return false;
}

// The quote's further figures: ratios, the bid-ask balance, the time.
bool WriteQuoteFigureCell(T_ReportCellWriter& w, int iKind) {
  const CRealtimePrice& q = w.in.q;
  const int dec2 = w.dec2;
  switch (iKind) {
    // Compared with 1 instead of 0, as a ratio of 1 is the neutral point here.
    case 17: w.Symbol(Signed(q.m_fQuoteValue2, 1, dec2, w.units, true), 0, false, q.m_fQuoteValue2, true); return true;
    case 18: w.Plain(u" -"); return true;
    case 24: {
      float b = 0, a = 0;
      for (int k = 0; k < 5; ++k) {
        // Each level's volume is cut to a whole number before it is added, so fractions of a unit
        // do not count in the balance.
        b += static_cast<float>(static_cast<int>(q.m_astBuyLevels[k].m_fVolume));
        a += static_cast<float>(static_cast<int>(q.m_astSellLevels[k].m_fVolume));
      }
      // The balance runs from -100 (sellers only) to 100 (buyers only). Buys of 300 against sells
      // of 100 give 200 * 100 / 400 = 50. An empty book gives 0 instead of a division by zero.
      const float v = a + b == 0 ? 0 : (b - a) * 100 / (a + b);
      w.Symbol(Signed(v, 0, dec2, false, true), 0, false, v, true);
      return true;
    }
    case 25: {
      const float v = QuoteField(q, 26);
      w.Symbol(Signed(v, 0, dec2, true, true), w.custom ? 0 : 4, false, v, true);
      return true;
    }
    case 26: w.PlainValue(Number(QuoteField(q, 24), dec2, true, true), QuoteField(q, 24)); return true;
    case 27: w.PlainValue(Number(QuoteField(q, 23), dec2, true, true), QuoteField(q, 23)); return true;
    // The main grid adds month and day to the time, the custom grid shows the time alone.
    case 33: w.Plain(QuoteTimeText(q, !w.custom)); return true;
    case 75: w.SignedValue(QuoteField(q, 25), dec2); return true;
    case 89: {
      // A zero divisor gives 0, which also becomes the sort value, so the sort never meets an
      // infinity or a NaN.
      const float v = q.m_fVolumeExtra2 == 0 ? 0 : q.m_fVolumeExtra1 / q.m_fVolumeExtra2;
      w.PlainValue(Number(v, dec2, w.units, true), v);
      return true;
    }
    case 152: w.Plain(QuoteTimeText(q, false)); return true;
    default: return false;
  }
}

// Share capital, values per share and market values from the finance record.
bool WriteFinanceCell(T_ReportCellWriter& w, int iKind) {
  const CFinanceDataNew& f = w.in.f;
  const int dec = w.in.dec, dec2 = w.dec2;
  const bool custom = w.custom;
  switch (iKind) {
    case 76:
    case 77:
    case 78: {
      // Share counts are shown in units of ten thousand: 250000000 shares become 25000. The sort
      // value is the divided number as well.
      const float v = (iKind == 76   ? f.GetTotalShares()
                       : iKind == 77 ? f.GetCirculatingShares()
                                     : FinanceValue(f, 6)) /
                      10000;
      const int d = iKind == 76 ? 2 : iKind == 77 ? (custom ? 2 : 0) : dec2;
      w.PlainValue(
          w.in.hk ? Float2MorvaneString(w.view.GetStyleIndex(), v, custom ? 2 : dec, true) : Number(v, d, false, true),
          v);
      return true;
    }
    case 79:
    case 81: {
      const float v = FinanceValue(f, iKind == 79 ? 7 : 9) / 10000;
      w.PlainValue(Number(v, dec2, false, true), v);
      return true;
    }
    case 80:
    case 82:
    case 84:
    case 85:
    case 86: {
      // Four of these kinds sit 72 above their finance value: kind 80 reads value 8, 82 value 10,
      // 85 value 13 and 86 value 14. Kind 84 has a getter of its own.
      const float v = iKind == 84 ? f.GetNetAssetsPerShare() : FinanceValue(f, iKind - 72);
      const bool u = iKind == 80 || iKind == 82 || iKind == 84;
      w.PlainValue(Number(v, dec2, u, iKind != 85), v);
      return true;
    }
    case 83: {
      const float v = FinanceValue(f, 11);
      CString s = Number(v, dec2, true, true);
      const int quarter = static_cast<int>(QuoteField(w.in.q, 28));
      // U+3220 is the character ㈠, followed by ㈡, ㈢ and ㈣, so a field of 2 appends ㈢ to the
      // figure. Values outside 0 to 3 append nothing, and the sort value ignores the mark.
      if (quarter >= 0 && quarter <= 3) s.AppendChar(static_cast<char16_t>(0x3220 + quarter));
      w.PlainValue(s, v);
      return true;
    }
    case 87:
    case 88: {
      // Before the first trade the last price is 0. The reference price takes its place, so the
      // market value does not drop to nothing.
      const float p = w.in.q.m_fPriceNew != 0 ? w.in.q.m_fPriceNew : w.in.ref;
      // Given in units of ten thousand, like the share counts: 1000000 shares at 12.5 make 1250.
      const float v = (iKind == 87 ? f.GetCirculatingShares() : f.GetTotalShares()) * p / 10000;
      w.PlainValue(w.in.hk ? Float2MorvaneString(w.view.GetStyleIndex(), v, custom ? 2 : dec, true)
                           : Number(v, dec2, false, true),
                   v);
      return true;
    }
    default: return false;
  }
}

// The signal pictures, the user block button and the industry.
bool WriteMarkCell(T_ReportCellWriter& w, int iKind, CMerch* pMerch, int iTabKind) {
  switch (iKind) {
    case 73:
    case 74: {
      // the main grid's signal keeps the right-aligned format it is given before it becomes an image
      w.cell->SetFormat(w.custom ? 2085 : 2086);
      // A missing record becomes -1, because 0 is already the state for buy. SignalPicture gives
      // no picture for -1, and the cell is cleared.
      const int state = !w.in.hasIndex ? -1 : iKind == 73 ? w.in.index.m_iAttr1 : w.in.index.m_iAttr2;
      const T_SignalPicture* pic = SignalPicture(state);
      SetImageCell(w.grid, w.row, w.col, pic ? pic->id : 0, 1, 0, pic ? CString(pic->text) : CString());
      return true;
    }
    case 126:
      // In a user block's own tab the column stays blank. In other main-grid tabs picture 730
      // marks a merch that is in a user block and 731 one that is not. The custom grid shows 731
      // without asking.
      if (!w.custom && iTabKind == T_BlockDesc::EBTUser)
        SetImageCell(w.grid, w.row, w.col, 0, 1, 0, CString());
      else if (!w.custom && CUserBlockManager::Instance()->GetBlock(pMerch))
        SetImageCell(w.grid, w.row, w.col, 730, 1, 2, CString());
      else
        SetImageCell(w.grid, w.row, w.col, 731, 3, 1, CString());
      return true;
    case 125: {
      CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
      CBlockConfig::Instance()->GetBlocksByMerch(pMerch, blocks);
      CString text;
      const CString key = LgConvertTS(u"行业");
      // The loop ends at the first matching block with a name, so a merch in several such blocks
      // shows just one. The key and the collection names pass through the same conversion, so they
      // are compared alike.
      for (INT_PTR i = 0; i < blocks.GetSize() && text.IsEmpty(); ++i)
        if (blocks[i]->m_pCollection && LgConvertTS(blocks[i]->m_pCollection->m_StrName).Find(key) >= 0)
          text = LgConvertTS(blocks[i]->m_blockInfo.m_StrBlockName);
      w.Plain(text);
      if (w.custom) w.cell->SetTextClr(RGB(255, 255, 255));
      return true;
    }
    default: return false;
  }
}

}  // namespace

void CIoViewReport::WriteCell(CGridCtrl& Grid, int iRow, int iCol, int iKind, CMerch* pMerch, const T_RowInputs& In,
                              bool bCustom, int iTabKind, bool bMarkChange) {
  T_ReportCellWriter w(*this, Grid, iRow, iCol, In, bCustom, bMarkChange);
  // Each writer returns true once it has filled the cell, and the chain stops there. A writer that
  // returns false must have written nothing, since the next one, or the dash at the end, takes the
  // cell over. A new kind should be claimed by a single writer.
  if (WriteRowHeadCell(w, iKind, pMerch, iTabKind) || WritePriceCell(w, iKind, pMerch) || WriteVolumeCell(w, iKind) ||
      WriteQuoteFigureCell(w, iKind) || WriteFinanceCell(w, iKind) || WriteMarkCell(w, iKind, pMerch, iTabKind) ||
      WritePlugInCell(w, iKind))
    return;
  // a column whose record is absent (or of a kind not shown here) writes "-", never the text of the merch before
  w.Symbol(Signed(0, 0, In.dec, false, true), 0, false, 0, false);
}

// Renumbers the rows without refilling them. m_iFirstRow counts from 0 and grid rows from 1 after
// the header, so a page starting at 20 shows 21 in its first row. A negative first row counts as
// 0.
void CIoViewReport::NumberRowsInPlace() {
  const T_TabInfo& tab = Tab(false);
  const int n = m_GridCtrl.GetColumnCount();
  const int first = std::max(tab.m_iFirstRow, 0);
  for (int c = 0; c < n; ++c) {
    if (KindOfColumn(c, tab, n) != 0) continue;
    for (int row = m_GridCtrl.GetFixedRowCount(); row < m_GridCtrl.GetRowCount(); ++row) {
      CGridCellBase* cell = m_GridCtrl.GetCell(row, c);
      if (!cell) continue;
      CString s;
      s.Format(u"%d", first + row);
      cell->SetText(s);
      // The sort value is the row within the page, not the printed number; WriteRowHeadCell sets
      // it the same way.
      cell->SetSortValue(static_cast<float>(row));
    }
  }
}

// The row's number, the merch's code and its name with the user's mark.
bool CIoViewReport::WriteRowHeadCell(T_ReportCellWriter& w, int iKind, CMerch* pMerch, int iTabKind) {
  const bool bCustom = w.custom;
  switch (iKind) {
    case 0: {
      CString s;
      // Has to give the same number as NumberRowsInPlace, or numbers would jump between a refill
      // and a renumbering.
      s.Format(u"%d", std::max(Tab(bCustom).m_iFirstRow, 0) + w.row);
      w.Plain(s, 2084);
      w.FixColor(ESCText);
      w.cell->SetSortValue(static_cast<float>(w.row));
      return true;
    }
    case 1:
      w.Plain(pMerch->m_StrMerchCode, 2084);
      w.FixColor(ESCProductCode);
      return true;
    case 2: break;
    default: return false;
  }
  CString name = CUtilTool::GetInistance().GetMerchNameUseLanguage(*pMerch);
  // The merch's own display name replaces the translated one on the custom grid alone.
  if (bCustom && !pMerch->m_StrMerchDispName.IsEmpty()) name = pMerch->m_StrMerchDispName;
  w.Plain(name, 2084);
  CGridCellBase* cell = w.cell;
  COLORREF clr = GetIoViewColor(ESCProductName);
  // Outside a user block's own tab, a merch in a user block has its name in that block's colour.
  // The value 0xFF000000 is not used as a colour and gives the normal text colour.
  if (!bCustom && iTabKind != T_BlockDesc::EBTUser)
    if (T_Block* b = CUserBlockManager::Instance()->GetBlock(pMerch))
      clr = b->m_clrBlock == 0xFF000000 ? GetIoViewColor(ESCText) : b->m_clrBlock;
  cell->SetTextClr(clr);
  // the user's mark beside the name; a text mark ("T") also carries its
  // text as the cell's tip, with the hint to change it
  T_MarkData mark;
  T_MarkDisplay shown;
  T_MarkShowInfo show;
  // The tip bit is cleared first and set again only for a text mark. Otherwise a row bound to
  // another merch would go on showing the tip of the one before.
  DWORD state = cell->GetState() & ~static_cast<DWORD>(GVIS_HASTIP);
  if (QueryMerchMark(pMerch, mark) && GetMarkDisplay(mark, shown)) {
    show.m_eMarkType = 1;
    show.m_clrMark = shown.m_clr;
    show.m_StrTip = shown.m_StrText;
    if (mark.m_iMarkType == 0) {
      state |= GVIS_HASTIP;
      cell->SetTipText(mark.m_StrTip);
      CString hint;
      hint.Format(LgTranslateText(u"IoViewReport_4756_0", u"%s(%s) CTRL+Q修改标记文字").GetString(),
                  CUtilTool::GetInistance().GetMerchNameUseLanguage(*pMerch).GetString(),
                  pMerch->m_StrMerchCode.GetString());
      cell->SetTipTitle(hint);
    }
  }
  cell->SetState(state);
  // Set even when no mark was found: the untouched show then replaces whatever mark the cell
  // carried for its former merch.
  cell->SetMarkShowInfo(show);
  return true;
}

// Prices against the reference, their change and the day's range; the five levels' prices.
bool CIoViewReport::WritePriceCell(T_ReportCellWriter& w, int iKind, CMerch* pMerch) {
  const CRealtimePrice& q = w.in.q;
  const float ref = w.in.ref;
  const int dec = w.in.dec;
  switch (iKind) {
    case 3:
      // The previous close is compared with itself, so it shows as neither up nor down.
      w.Symbol(Signed(q.m_fPricePrevClose, q.m_fPricePrevClose, dec, false, true), 0, true, q.m_fPricePrevClose, true);
      return true;
    case 4: {
      if (!w.in.future) {
        w.Symbol(u"--", 0, true, 0, false);
        return true;
      }
      float v = q.GetPreSettle();
      // Report type 2 shows the previous close here when m_iBuySellType is 2, which is why this
      // column also listens to the previous close's push bit.
      if (GetMerchReportType(pMerch) == 2 && CSysConfig::Instance() && CSysConfig::Instance()->m_iBuySellType == 2)
        v = q.m_fPricePrevClose;
      w.Symbol(Signed(v, v, dec, false, true), 0, true, v, true);
      return true;
    }
    case 5: w.Price(q.m_fPriceOpen); return true;
    case 6: w.Price(q.m_fPriceNew); return true;
    case 7: w.Price(q.m_fPriceAvg); return true;
    case 8: w.Price(q.m_fPriceHigh); return true;
    case 9: w.Price(q.m_fPriceLow); return true;
    case 14:
    case 15: {
      float base = q.m_fPriceNew;
      // With no last price yet, the best buy price stands in, provided the reference is known.
      // With a reference of 10 and a best buy of 10.5, kind 14 shows 0.5 and kind 15 shows 5
      // percent.
      if ((base == 0 || (iKind == 15 && ref == 0)) && q.m_astBuyLevels[0].m_fPrice != 0 && ref != 0)
        base = q.m_astBuyLevels[0].m_fPrice;
      if (base == 0 || ref == 0) {
        // Rows without a usable price get the sort value 0, so they sort among the unchanged ones
        // and not by a value left from before.
        w.Symbol(u" -", 4, false, 0, true);
        return true;
      }
      const float d = base - ref;
      if (iKind == 14) {
        w.Symbol(Signed(d, 0, dec, false, false), 4, false, d, true);
      } else {
        const float p = d / ref * 100;
        w.Symbol(Signed(p, 0, 2, false, false), 4, false, p, true);
      }
      return true;
    }
    case 16: {
      if (q.m_fPriceHigh == 0 || q.m_fPriceLow == 0 || ref == 0) {
        w.Symbol(u" -", 4, false, 0, true);
        return true;
      }
      // The day's range as a percentage of the reference: high 11, low 10 and reference 10 give
      // 10. The check above rules out a zero divisor.
      const float a = (q.m_fPriceHigh - q.m_fPriceLow) * 100 / ref;
      w.Symbol(Signed(a, a, w.dec2, false, false), 4, false, a, true);
      return true;
    }
    case 28:
    case 29:
      w.Price(iKind == 28 ? q.m_astBuyLevels[0].m_fPrice : q.m_astSellLevels[0].m_fPrice);
      w.cell->SetExtraValue(0);
      return true;
    default: break;
  }
  // As with the volumes, kind 90 is sell level five and kind 94 level one; kinds 100 to 104 run
  // the same way for the buy side.
  if (iKind >= 90 && iKind <= 94) return w.Price(q.m_astSellLevels[94 - iKind].m_fPrice), true;
  if (iKind >= 100 && iKind <= 104) return w.Price(q.m_astBuyLevels[104 - iKind].m_fPrice), true;
  return false;
}

// The plug-ins' records: the index values, the main force, the capital flow.
bool CIoViewReport::WritePlugInCell(T_ReportCellWriter& w, int iKind) {
  const T_RowInputs& in = w.in;
  const bool bCustom = w.custom;
  const int dec = in.dec;
  switch (iKind) {
    case 170:
    case 171:
    case 172:
    case 173:
    case 174: w.Dash(ESCText); return true;
    case 175: {
      const float shares = in.f.GetCirculatingShares();
      // Returning false leaves the cell to the dash in WriteCell. Testing the shares for zero here
      // also protects the division below.
      if (bCustom || !in.hasIndex || shares == 0) return false;
      // Two index values as a percentage of the circulating shares: 30 and 20 against 1000 shares
      // give 5.
      w.SignedValue((in.index.m_afIndex[4] + in.index.m_afIndex[10]) / shares * 100, dec);
      return true;
    }
    case 176:
      if (bCustom || !in.hasCapitalFlow) return false;
      w.PlainValue(Number(in.capitalFlow.m_afValues[1], dec, false, true), in.capitalFlow.m_afValues[1]);
      return true;
    case 177:
      if (bCustom || !in.hasCapitalFlow || m_iCapitalFlowPeriod < 1 || m_iCapitalFlowPeriod > 3) return false;
      // The periods take every second value: period 1 reads index 0, period 2 index 2 and period 3
      // index 4. The range check above keeps the index inside these.
      w.SignedValue(in.capitalFlow.m_afValues[2 * m_iCapitalFlowPeriod - 2], dec);
      return true;
    default: break;
  }
  if (iKind >= 127 && iKind <= 151) {
    // index record values 2 to 26; the custom grid shows four of them, also without a record
    if (bCustom) {
      // These four kinds read array places 4, 10, 16 and 22, by iKind - 126. Other kinds of the
      // range fall through to the dash on the custom grid.
      if (iKind == 130 || iKind == 136 || iKind == 142 || iKind == 148) {
        w.SignedValue(in.hasIndex ? in.index.m_afIndex[iKind - 126] : 0, 2);
        return true;
      }
    } else if (in.hasIndex) {
      w.SignedValue(in.index.m_afIndex[iKind - 126], dec);
      return true;
    }
  }
  if (iKind >= 155 && iKind <= 169 && !bCustom && in.hasMainForce) {
    // main-force values 1 to 15: five groups of (value, count, value)
    const int n = iKind - 155;
    // Three columns per group: kind 159 gives n = 4, so group 1 and, with remainder 1, its count.
    // Remainder 0 is the group's first value and 2 its last.
    const T_MasukuraGroup& g = in.mainForce.m_aGroups[n / 3];
    if (n % 3 == 1) {
      const float v = static_cast<float>(g.m_iValue2);
      w.Symbol(Number(v, 0, true, true), 0, false, v, true);
      return true;
    }
    w.SignedValue(n % 3 == 0 ? g.m_fValue1 : g.m_fValue3, dec);
    return true;
  }
  return false;
}

// Without a valid current tab a shared default is returned, so callers need no index check. The
// reference may point into m_aTabInfos and should not be kept across changes to that array.
const T_TabInfo& CIoViewReport::Tab(bool bCustom) const {
  static const T_TabInfo s_None;
  if (bCustom) return m_TabInfoCustom;
  return m_iCurTab >= 0 && m_iCurTab < m_aTabInfos.GetSize() ? m_aTabInfos[m_iCurTab] : s_None;
}

// Writes the kinds that WriteCell does not know and returns false for the rest. It reads the
// merch's records itself instead of using T_RowInputs, and its reference is the previous close
// whatever the report type.
bool CIoViewReport::FillExtendedCell(CGridCtrl* pGrid, int iKind, int iRow, int iCol, CMerch* pMerch) {
  if (!pMerch || !pGrid || !pGrid->GetCell(iRow, iCol)) return false;
  CRealtimePrice q;
  if (pMerch->m_pRealtimePrice) q = *pMerch->m_pRealtimePrice;
  CFinanceDataNew f;
  if (pMerch->m_pFinanceDataNew) f = *pMerch->m_pFinanceDataNew;
  const int dec = std::clamp<int>(pMerch->m_iSaveDec, 0, 5);
  const float ref = q.m_fPricePrevClose;
  CString text;
  float value = 0;
  int color = -1;
  if (iKind >= 36 && iKind <= 40) {
    // Kinds 36 to 40 are the quote fields of bits 18 to 22.
    value = QuoteField(q, 18 + iKind - 36);
    text = Float2SymbolString(value, ref, dec, 0, 1);
    color = ESCLatestPrice;
  } else if (iKind == 45 || iKind == 111) {
    value = pMerch->m_fMerchValue;
    // A value of practically zero leaves the text empty. The cell is still written below, which
    // wipes the text of an earlier merch.
    if (std::abs(value) > 0.00001f) text = Float2String(value, dec, 0, 0);
    color = ESCText;
  } else if (iKind == 46) {
    const int d = pMerch->m_iMerchParam1;
    value = static_cast<float>(d);
    // The parameter packs year, month and day into one decimal number, taken apart with 10000 and
    // 100. Zero shows nothing.
    if (d) text.Format(u"%04d-%02d-%02d", d / 10000, d / 100 % 100, d % 100);
    color = ESCText;
  } else if (iKind == 57 || (iKind >= 112 && iKind <= 116)) {
  } else if (iKind == 49 || iKind == 60 || iKind == 64) {
    value = FinanceValue(f, iKind == 49 ? 75 : iKind == 60 ? 74 : 77);
    text = Float2String(value, dec, 1, 1);
    color = ESCOutsieVolume;
  } else if (iKind == 61 || iKind == 62) {
    value = FinanceValue(f, iKind == 61 ? 74 : 73);
    text = Float2String(value, dec, 0, 1);
    if (iKind == 62) color = ESCOutsieVolume;
  } else if (iKind == 117) {
    value = FinanceValue(f, 76);
    text = Float2MorvaneString2(GetStyleFlag(), value, dec, 1, 0);
    color = ESCOutsieVolume;
  } else if (iKind == 118) {
    const float v = FinanceValue(f, 73);
    // The column shows a reciprocal: v = 4 is written as "1 / 4.00" and sorted as 0.25, so a
    // larger v sorts lower. Zero gives "-" and sorts as 0.
    value = v == 0 ? 0 : 1 / v;
    if (v == 0)
      text = u"-";
    else
      text.Format(u"1 / %.2f", v);
    color = ESCOutsieVolume;
  } else if (iKind == 119 || iKind == 120) {
    value = QuoteField(q, iKind == 119 ? 33 : 32);
    text = Float2MorvaneString2(GetStyleFlag(), value, 0, 0, 0);
    color = ESCText;
  } else if (iKind == 122) {
    CMerch* other = nullptr;
    if (m_pCenterManager && !pMerch->m_StrMerchText1.IsEmpty())
      m_pCenterManager->GetMerchManager().FindMerch(pMerch->m_StrMerchText1, other);
    if (other) {
      const float a = q.m_fPriceNew, b = other->m_pRealtimePrice ? other->m_pRealtimePrice->m_fPriceNew : 0;
      // The difference of the two last prices counts only when both have traded. A missing price
      // gives 0 instead of the other merch's full price as the difference.
      value = a != 0 && b != 0 ? a - b : 0;
      text = Float2SymbolString(value, 0, dec, 0, 1, 0, 1);
    }
  } else {
    return false;
  }
  // Common ending for the kinds above. Setting the type may replace the cell, so it is fetched
  // again before format, sort value and text are written.
  pGrid->SetCellType(iRow, iCol, RUNTIME_CLASS(CGridCellSymbol));
  CGridCellBase* cell = pGrid->GetCell(iRow, iCol);
  static_cast<CGridCellSymbol*>(cell)->SetSignFlags(0);
  cell->SetFormat(2086);
  cell->SetSortValue(value);
  cell->SetText(text);
  // A colour of -1 means the branch chose none, and the cell keeps its own.
  if (color >= 0) cell->SetTextClr(GetIoViewColor(color));
  return true;
}

// ---- selection and navigation ----

CMerch* CIoViewReport::GetSelectedMerch() {
  // m_bFocusCustomGrid picks the grid. It is left as it is here, unlike in GetSelectMerchs, which
  // resets it.
  CGridCtrl& g = m_bFocusCustomGrid ? static_cast<CGridCtrl&>(m_GridCtrlCustom) : m_GridCtrl;
  if (g.GetRowCount() <= 1) return nullptr;
  int row = -1;
  if (!g.GetSelectedRowList().empty()) row = g.GetSelectedRowList().back();
  if (row < 1 || row >= g.GetRowCount()) {
    const CCellRange vis = g.GetVisibleNonFixedCellRange();
    // Without a usable selection the first visible data row is taken and also selected, so this
    // getter can change the grid.
    row = vis.IsValid() ? std::max(vis.GetMinRow(), 1) : 1;
    if (row >= g.GetRowCount()) return nullptr;
    g.SelectRow(row);
  }
  return reinterpret_cast<CMerch*>(g.GetItemData(row, 0));
}

// Selects the merch if one of the grid's rows shows it. Otherwise it finds the merch in the tab's
// list and moves the page so that it comes into view.
void CIoViewReport::SelectMerchRow(CMerch* pMerch) {
  if (!pMerch || m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize()) return;
  for (int r = 1; r < m_GridCtrl.GetRowCount(); ++r)
    if (reinterpret_cast<CMerch*>(m_GridCtrl.GetItemData(r, 0)) == pMerch) {
      m_GridCtrl.SelectRow(r);
      m_GridCtrl.EnsureVisible(r, 0);
      return;
    }
  // With m_bReportRefresh set the search ends with the rows in the grid, and the page is not
  // moved.
  if (m_bReportRefresh) return;
  T_TabInfo& t = m_aTabInfos[m_iCurTab];
  const T_MerchSpan a = TabMerchs(t);
  if (!a) return;
  const int count = static_cast<int>(a.GetSize());
  int p = -1;
  for (int i = 0; i < count && p < 0; ++i)
    if (a[i] == pMerch) p = i;
  if (p < 0) return;
  // Both ends of the range are included, so rows 0 to 19 make a page of 20. An unset range still
  // gives a page of at least one.
  const int s = std::max(t.m_iLastRow - t.m_iFirstRow + 1, 1);
  int first = p, last = p + s - 1;
  if (last >= count) {
    // Near the end the page is pulled back so it stays full. With 100 merchs, a page of 20 and the
    // merch at 95, the range becomes 80 to 99 instead of 95 to 114.
    first = std::max(count - s, 0);
    last = count - 1;
  }
  // The order matters: the range decides which merchs FillTabRows binds, the cells are written
  // from those rows, and only then is data requested for the new page.
  SetTabRange(m_iCurTab, first, last);
  FillTabRows();
  UpdateTableContent(true, nullptr, false, nullptr);
  DelayRequestRealtimeData();
  // The 1 accounts for the header: place 95 on a page starting at 80 is grid row 16.
  const int row = p - first + 1;
  if (row < m_GridCtrl.GetRowCount()) {
    m_GridCtrl.SelectRow(row);
    m_GridCtrl.EnsureVisible(row, 0);
  }
}

void CIoViewReport::LocateMerch(CMerch* pMerch) {
  if (pMerch && m_bActive) SelectMerchRow(pMerch);
}

void CIoViewReport::GetSelectMerchs(CArray<CMerch*>& aMerchs) {
  aMerchs.RemoveAll();
  CGridCtrl& g = m_bFocusCustomGrid ? static_cast<CGridCtrl&>(m_GridCtrlCustom) : m_GridCtrl;
  for (int r : g.GetSelectedRowList())
    if (r >= 1 && r < g.GetRowCount())
      if (auto* m = reinterpret_cast<CMerch*>(g.GetItemData(r, 0))) aMerchs.Add(m);
  if (aMerchs.GetSize() == 0) CIoViewBase::GetSelectMerchs(aMerchs);
  // The choice of the custom grid is good for one call. After this, GetSelectedMerch and the next
  // GetSelectMerchs read the main grid until the flag is set again.
  m_bFocusCustomGrid = 0;
}

// Steps through the grid's rows first, then the block's list, and leaves the rest to the base
// class.
CMerch* CIoViewReport::FindNextMerch(CMerch* pMerch, int bPrevious) {
  if (m_iCurTab >= 0 && m_iCurTab < m_aTabInfos.GetSize()) {
    int row = -1;
    for (int r = 1; r < m_GridCtrl.GetRowCount() && row < 0; ++r)
      if (reinterpret_cast<CMerch*>(m_GridCtrl.GetItemData(r, 0)) == pMerch) row = r;
    if (row > 0) {
      const int last = m_GridCtrl.GetRowCount() - 1;
      int next = bPrevious ? row - 1 : row + 1;
      if (next < 1 || next > last) {
        // At the edge of the grid the step wraps around if the grid is sorted or m_bReportRefresh
        // is set. Otherwise -1 hands over to the block's list below, whose next merch may lie on
        // another page.
        const bool wrap = m_bReportRefresh || m_GridCtrl.GetSortColumn() >= 0;
        next = wrap ? (next < 1 ? last : 1) : -1;
      }
      if (next > 0) return reinterpret_cast<CMerch*>(m_GridCtrl.GetItemData(next, 0));
    }
    const T_TabInfo& t = m_aTabInfos[m_iCurTab];
    if (!m_bReportRefresh && t.m_BlockDesc.m_eType != T_BlockDesc::EBTMarket) {
      const CArray<CMerch*, CMerch*>& a = t.m_BlockDesc.m_aMerchs;
      const int n = static_cast<int>(a.GetSize());
      // The modulo closes the ring at both ends: with n = 5, the one before place 0 is (0 + 4) % 5
      // = 4.
      for (int i = 0; i < n; ++i)
        if (a[i] == pMerch) return a[(bPrevious ? i + n - 1 : i + 1) % n];
    }
  }
  return CIoViewBase::FindNextMerch(pMerch, bPrevious);
}

CMerch* CIoViewReport::GetMarketIndexMerch(CMerch* pMerch) {
  if (!pMerch || !m_pCenterManager || !pMerch->m_pMarket) return nullptr;
  CMerchManager& mm = m_pCenterManager->GetMerchManager();
  const int market = pMerch->m_pMarket->m_MarketInfo.m_iMarketId;
  const int breed = pMerch->m_pMarket->m_pBreed ? pMerch->m_pMarket->m_pBreed->m_iBreedId : -1;
  // Only breeds 0, 1 and 41 ask the base class. A merch without a breed counts as -1 and goes on
  // to the lookups below.
  CMerch* found = breed == 0 || breed == 1 || breed == 41 ? CIoViewBase::GetMarketIndexMerch(pMerch) : nullptr;
  CMerch* p = nullptr;
  // For market 20000 HSCACI wins over the base class's answer when it exists. HSI is the fallback
  // for whatever is still without an index.
  if (market == 20000 && mm.FindMerch(u"HSCACI", p)) found = p;
  if (!found && mm.FindMerch(u"HSI", p)) found = p;
  return found;
}

// ---- user blocks ----

CString CIoViewReport::MerchListText(const CArray<CMerch*>& aMerchs) {
  CString s;
  // Names at most three merchs. A null entry among the first three uses up its place without
  // adding a name.
  for (INT_PTR i = 0; i < aMerchs.GetSize() && i < 3; ++i)
    if (aMerchs[i]) s += u"[" + CUtilTool::GetInistance().GetMerchNameUseLanguage(*aMerchs[i]) + u"]";
  if (aMerchs.GetSize() > 3) s += u"...";
  return s;
}

void CIoViewReport::DeleteSelectedFromUserBlock(const CString& StrBlock) {
  T_BlockDesc* d = GetCurrentTabBlock();
  if (!d) return;
  CArray<CMerch*> merchs;
  GetSelectMerchs(merchs);
  CUserBlockManager* ub = CUserBlockManager::Instance();
  // In a user block's tab that block is always the target, even if another name is passed.
  // Elsewhere the argument decides, and without one the user's options block is used.
  CString name = d->m_eType == T_BlockDesc::EBTUser ? d->m_StrBlockName
                 : !StrBlock.IsEmpty()              ? StrBlock
                                                    : ub->GetUserOptionsBlockName();
  if (name.IsEmpty()) return;
  const CString list = MerchListText(merchs);
  CArray<CMerch*, CMerch*> a;
  for (INT_PTR i = 0; i < merchs.GetSize(); ++i) a.Add(merchs[i]);
  // With nothing selected the list text is empty, and a failed deletion then stays silent.
  if (!ub->DelMerchFromUserBlock(a, name, 1, true, true) && !list.IsEmpty())
    LgPromptBox(list + u" " + CLanguage::GetInistance().TranslateText(u"IoViewReport_2004_0", u"从自选板块删除失败!"),
                0);
}

void CIoViewReport::ClearUserBlock(const CString& StrBlock) {
  CUserBlockManager* ub = CUserBlockManager::Instance();
  const CString name = StrBlock.IsEmpty() ? ub->GetUserOptionsBlockName() : StrBlock;
  // An unknown block ends here, before the user is asked to confirm anything.
  if (!ub->GetBlock(name)) return;
  CLanguage& l = CLanguage::GetInistance();
  CString q;
  q.Format(l.TranslateText(u"IoViewReport_2003_0", u"您是否要清空[%s]中的股票？"), static_cast<LPCTSTR>(name));
  if (LgMessageBox(q, l.TranslateText(u"IoViewReport_7523_1", u"请确认"), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  CArray<CMerch*, CMerch*> all;
  // The block is emptied by deleting its full member list through the same call that removes
  // single merchs; the block itself is not touched here.
  ub->GetMerchsInBlock(name, all);
  ub->DelMerchFromUserBlock(all, name, 1, true, true);
}

// Moves the selected merch one place within its user block, shifting the page by one when the
// merch stands at its edge, and keeps the selection on it.
void CIoViewReport::MoveMerchInUserBlock(bool bUp) {
  T_BlockDesc* d = GetCurrentTabBlock();
  if (!d || d->m_eType != T_BlockDesc::EBTUser || !m_GridCtrl.IsValidCell(m_GridCtrl.GetFocusCell())) return;
  int row =
      m_GridCtrl.GetSelectedRowList().empty() ? m_GridCtrl.GetFocusCell().row : m_GridCtrl.GetSelectedRowList().back();
  if (row < 1 || row >= m_GridCtrl.GetRowCount()) return;
  // Taken before the page may shift, since BindPageRows then puts other merchs on the rows.
  auto* merch = reinterpret_cast<CMerch*>(m_GridCtrl.GetItemData(row, 0));
  if (!merch) return;
  T_TabInfo& t = m_aTabInfos[m_iCurTab];
  const int n = static_cast<int>(d->m_aMerchs.GetSize());
  if (bUp && row == 1) {
    if (t.m_iFirstRow <= 0) return;
    // With the page at 20 to 39 and the merch in row 1, the page becomes 19 to 38 and the same
    // merch stands in row 2. The move then has a row above to go to.
    SetTabRange(m_iCurTab, t.m_iFirstRow - 1, t.m_iLastRow - 1);
    BindPageRows();
    row = 2;
  } else if (!bUp && row == m_GridCtrl.GetRowCount() - 1) {
    if (t.m_iLastRow >= n - 1) return;
    SetTabRange(m_iCurTab, t.m_iFirstRow + 1, t.m_iLastRow + 1);
    BindPageRows();
    // The last row is GetRowCount() - 1, so after the shift the merch stands one above it.
    row = m_GridCtrl.GetRowCount() - 2;
  }
  const CString name = d->m_StrBlockName;
  // Cleared around the change so the view does not reload on the change it makes itself; the
  // reload is done by hand below. It has to be set again before leaving, or later changes from
  // elsewhere would be missed.
  m_bReloadOnUserBlockChange = 0;
  CUserBlockManager::Instance()->ChangeOwnMerchPosition(bUp, name, merch, true, true, true);
  m_bReloadOnUserBlockChange = 1;
  // The tab's copy of the list is read again first, since BindPageRows binds the rows from it and
  // the cells are then written from the rows.
  CUserBlockManager::Instance()->GetMerchsInBlock(name, m_aTabInfos[m_iCurTab].m_BlockDesc.m_aMerchs);
  BindPageRows();
  UpdateTableContent(true, nullptr, false, nullptr);
  const int target = bUp ? row - 1 : row + 1;
  if (target >= 1 && target < m_GridCtrl.GetRowCount()) {
    m_GridCtrl.SetFocusCellRC(target, std::max(m_GridCtrl.GetFocusCell().col, 0));
    m_GridCtrl.SelectRow(target);
    m_GridCtrl.EnsureVisible(target, 0);
  }
}

namespace {
// The grid's cell under the mouse cursor.
CCellID CellUnderCursor(CGridCtrl& Grid) {
  POINT pt;
  ::GetCursorPos(&pt);
  // The cursor position is in screen coordinates and has to be converted to the grid's own before
  // a cell can be looked up.
  CPoint p = pt;
  Grid.ScreenToClient(&p);
  return Grid.GetCellFromPt(p);
}
}  // namespace

bool CIoViewReport::CanDragRows() {
  T_BlockDesc* d = GetCurrentTabBlock();
  return d && (d->m_eType == T_BlockDesc::EBTUser || InCustomGrid());
}

void CIoViewReport::BeginRowDrag(bool bCancel) {
  if (bCancel) {
    m_pDragMerch = nullptr;
    return;
  }
  const bool custom = InCustomGrid();
  CGridCtrl& g = custom ? static_cast<CGridCtrl&>(m_GridCtrlCustom) : m_GridCtrl;
  const CCellID c = CellUnderCursor(g);
  if (c.row > 0 && c.row < g.GetRowCount()) {
    // Merch, row and grid are remembered together; DropDraggedRow needs the row for the direction
    // and the grid to refuse a drop in the other one.
    m_pDragMerch = reinterpret_cast<CMerch*>(g.GetItemData(c.row, 0));
    m_iDragRow = c.row;
    m_bDragInCustomGrid = custom;
  }
}

// Completes a drag begun by BeginRowDrag. It does nothing if the drop is in the other grid, on the
// header, outside the rows or on the row it started from.
void CIoViewReport::DropDraggedRow() {
  T_BlockDesc* d = GetCurrentTabBlock();
  if (!d || !m_pDragMerch) return;
  const bool custom = InCustomGrid();
  if (custom != (m_bDragInCustomGrid != 0)) return;
  CGridCtrl& g = custom ? static_cast<CGridCtrl&>(m_GridCtrlCustom) : m_GridCtrl;
  const CCellID c = CellUnderCursor(g);
  if (c.row <= 0 || c.row >= g.GetRowCount() || m_iDragRow <= 0 || c.row == m_iDragRow) return;
  auto* target = reinterpret_cast<CMerch*>(g.GetItemData(c.row, 0));
  if (!target) return;
  // the custom grid shows the block it was built from
  const CString name = custom ? m_TabInfoCustom.m_BlockDesc.m_StrBlockName : d->m_StrBlockName;
  // In the main grid only a user block can be reordered. The custom grid passes, because its order
  // belongs to the block named in m_TabInfoCustom.
  if (!custom && d->m_eType != T_BlockDesc::EBTUser) return;
  m_bReloadOnUserBlockChange = 0;
  // A target above the starting row means the merch moves up: dragging from row 5 to row 2 passes
  // true.
  CUserBlockManager::Instance()->ChangeOwnMerchPosition(name, c.row < m_iDragRow, m_pDragMerch, target, true, true,
                                                        true);
  m_bReloadOnUserBlockChange = 1;
  if (custom) {
    // The custom grid refills its rows by itself, whereas the main grid below needs the tab's
    // merch list read again before binding.
    FillCustomRows();
    UpdateCustomTableContent(true, nullptr, false, nullptr);
    m_GridCtrlCustom.SelectRow(c.row);
  } else {
    CUserBlockManager::Instance()->GetMerchsInBlock(name, d->m_aMerchs);
    BindPageRows();
    UpdateTableContent(true, nullptr, false, nullptr);
    m_GridCtrl.SelectRow(c.row);
  }
}

void CIoViewReport::OnAddToUserBlock(UINT nId) {
  const CCellRange r = m_GridCtrl.GetSelectedCellRange();
  if (!r.IsValid() || r.GetMinRow() == 0 || !m_GridCtrl.GetCell(0, r.GetMinCol())) return;
  auto* merch = reinterpret_cast<CMerch*>(m_GridCtrl.GetItemData(r.GetMinRow(), 0));
  // Menu ids start at 62000, so id 62003 means user block 3. Other ids may find no block and are
  // dropped by the next check.
  T_Block* b = CUserBlockManager::Instance()->GetBlock(static_cast<int>(nId) - 62000);
  if (!merch || !b) return;
  const CString name = b->m_StrName;
  CUserBlockManager::Instance()->AddMerchToUserBlock(merch, name, 1, true, true);
  // Rewrites the row because membership of a block changes the colour of the name and the picture
  // of the block button.
  UpdateTableContent(false, merch, true, nullptr);
}

void CIoViewReport::OnSwitchUserBlockCommand(UINT nId) {
  if (m_iCurTab < 0) return;
  // User block ids count down from 31000: 31000 is block 0 and 30998 is block 2. An id giving no
  // valid index is tried as 21000 plus the id of a configured block.
  const int index = 31000 - static_cast<int>(nId);
  CUserBlockManager* ub = CUserBlockManager::Instance();
  T_BlockDesc d;
  if (index >= 0 && index < ub->GetBlockCount()) {
    d.m_eType = T_BlockDesc::EBTUser;
    d.m_StrBlockName = ub->GetBlock(index)->m_StrName;
    ub->GetMerchsInBlock(d.m_StrBlockName, d.m_aMerchs);
  } else if (CBlockLikeMarket* b = CBlockConfig::Instance()->FindBlock(static_cast<int>(nId) - 21000)) {
    d.m_eType = T_BlockDesc::EBTBlockLogic;
    // For a configured block the market id field carries the block's id.
    d.m_iMarketId = b->m_blockInfo.m_iBlockId;
    d.m_StrBlockName = b->m_blockInfo.m_StrBlockName;
    // The members are copied into the local description, so changes made to it do not reach the
    // configured block's own list.
    d.m_aMerchs.Copy(b->m_blockInfo.m_aSubMerchs);
  } else {
    return;
  }
  OpenBlock(d);
  InvalidateRect(&m_rectCustomTitle);
}
