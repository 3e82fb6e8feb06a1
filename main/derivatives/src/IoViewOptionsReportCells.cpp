// The options report's grids: columns, the chain cells and their cache,
// quote updates, the highlights, the underlying rows and the analysis values.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FloatFormat.h"
#include "GridCellBase.h"
#include "IoViewOptionsReport.h"
#include "Language.h"
#include "Market.h"
#include "MerchKLineNode.h"
#include "OptionMerch.h"
#include "RealtimePrice.h"
#include "ReportScheme.h"
#include "SkinManager.h"
#include "ViewTables.h"

using optionsFormulasProcess::COptionsFormulasProcess;
using optionsFormulasProcess::COptionsFormulasProcessPtr;

namespace {

// The test is absolute, not relative to the size of the figure. The cell code uses it to tell a
// missing price or volume from a real one, so a value such as 0.000005 counts as missing and its
// text stays blank.
bool Zero(float v) { return std::fabs(v) <= 0.00001f; }

// A header with a key goes through the translation lookup and its m_bScript is ignored; that flag
// decides just for captions without a key.
CString HeaderText(const T_OptionReportHeader& h) {
  if (h.m_pszKey) return LgTranslateText(h.m_pszKey, h.m_StrCaption);
  return h.m_bScript ? LgConvertTS(h.m_StrCaption) : h.m_StrCaption;
}

// llround takes halves away from zero, so 2.5 becomes "3" and -2.5 becomes "-3".
CString Rounded(float v) {
  CString s;
  s.Format(u"%I64d", static_cast<long long>(std::llround(v)));
  return s;
}

}  // namespace

// ---- columns ----

void CIoViewOptionsReport::TranslateHeaders() {
  // The translated captions are written back into the shared tables. The full table is not touched
  // here; its captions pass through HeaderText when BuildColumns reads them.
  for (T_OptionReportHeader& h : g_aOptionColumnsBasic)
    if (h.m_pszKey) h.m_StrCaption = LgTranslateText(h.m_pszKey, h.m_StrCaption);
  // Id 7 is left out because its title depends on whether an amount is shown.
  // SetUnderlyingVolumeTitle keeps that title in m_StrVolumeTitle.
  for (T_OptionReportHeader& h : g_aOptionUnderlyingColumns)
    if (h.m_pszKey && h.m_eColumn != 7) h.m_StrCaption = LgTranslateText(h.m_pszKey, h.m_StrCaption);
}

// Refills m_aColumns from the table of the current mode. The result stays empty while the mode box
// exists without a selection, and OnGridDispInfo then returns before it looks up a cell.
void CIoViewOptionsReport::BuildColumns(int& iFixedColumns) {
  m_aColumns.RemoveAll();
  iFixedColumns = 0;
  if (m_ComboMode.m_hWnd && m_ComboMode.GetCurSel() < 0) return;
  const T_OptionReportHeader* table = m_iMode == 1 ? g_aOptionColumnsFull : g_aOptionColumnsBasic;
  const int n = m_iMode == 1 ? KOptionColumnsFull : KOptionColumnsBasic;
  for (int i = 0; i < n; ++i) {
    T_Column c;
    c.m_StrName = HeaderText(table[i]);
    c.m_iId = table[i].m_eColumn;
    c.m_iFormat = 2085;
    m_aColumns.Add(c);
  }
}

// The title is stored before the grid is checked, so a call made before the grid exists still
// counts: SetupGridColumns reads m_StrVolumeTitle when it writes the headers.
void CIoViewOptionsReport::SetUnderlyingVolumeTitle(bool bWithAmount) {
  m_StrVolumeTitle = bWithAmount ? LgTranslateText(u"总成交量/额", u"总成交量/额")
                                 : LgTranslateText(u"IoViewOptionsReport_116_0", u"总成交量");
  if (!m_GridUnderlying.m_hWnd || m_GridUnderlying.GetColumnCount() <= 7) return;
  m_GridUnderlying.SetItemText(0, 7, m_StrVolumeTitle);
  m_GridUnderlying.SetItemData(0, 7, 7);
  m_GridUnderlying.SetItemTextFormat(0, 7, 2085);
  m_GridUnderlying.RedrawCell(0, 7);
}

// With bRebuild the counts, widths and scroll position are set anew. Without it the titles,
// colours, column list and spans are refreshed, while the chain keeps its rows, widths and scroll
// position.
void CIoViewOptionsReport::SetupGridColumns(bool bRebuild) {
  if (m_GridUnderlying.m_hWnd) {
    if (bRebuild) {
      // One header row, then row 1 for the spot and row 2 for the futures. FillUnderlyingRow
      // accepts just these two row numbers.
      m_GridUnderlying.SetRowCount(3);
      m_GridUnderlying.SetColumnCount(KOptionUnderlyingColumns);
      m_GridUnderlying.SetFixedRowCount(1);
      m_GridUnderlying.SetFixedColumnCount(1);
    }
    const COLORREF bk = GetIoViewColor(ESCBackground), fg = GetIoViewColor(ESCText);
    for (int c = 0; c < KOptionUnderlyingColumns; ++c) {
      const T_OptionReportHeader& h = g_aOptionUnderlyingColumns[c];
      m_GridUnderlying.SetItemBkColour(0, c, bk);
      m_GridUnderlying.SetItemFgColour(0, c, fg);
      m_GridUnderlying.SetItemText(0, c, h.m_eColumn == 7 ? m_StrVolumeTitle : LgConvertTS(h.m_StrCaption));
      m_GridUnderlying.SetItemData(0, c, h.m_eColumn);
      m_GridUnderlying.SetItemTextFormat(0, c, 2085);
    }
    for (int r = 1; r <= 2; ++r) {
      // These labels are written once here. Quote updates skip column id 0, so they do not
      // overwrite them.
      m_GridUnderlying.SetItemText(r, 0, r == 1 ? LgTranslateText(u"IoViewOptionsReport_1016_0", u"现货")
                                                : LgTranslateText(u"IoViewOptionsReport_1017_0", u"期货"));
      m_GridUnderlying.SetItemBkColour(r, 0, bk);
      m_GridUnderlying.SetItemFgColour(r, 0, fg);
    }
  }
  if (!m_GridChain.m_hWnd) return;
  int fixed = 0;
  if (bRebuild) {
    m_GridChain.DeleteAllItems();
    // Must run before SetColumnCount, which takes its count from m_aColumns, and before the width
    // loop, which uses the grid's column number as an index into that array.
    BuildColumns(fixed);
    m_GridChain.SetFixedColumnCount(0);
    m_GridChain.SetFixedRowCount(kFixedRows);
    m_GridChain.DeleteNonFixedRows();
    m_GridChain.SetScrollPos32(SB_VERT, 0, FALSE);
    m_GridChain.SetColumnCount(static_cast<int>(m_aColumns.GetSize()));
    // A short or empty chain is padded to kEmptyRows rows. GetDisplayCell answers with a blank for
    // rows past the last line.
    m_GridChain.SetRowCount(kFixedRows + std::max<int>(static_cast<int>(m_aLines.GetSize()), kEmptyRows));
    for (int c = 0; c < m_GridChain.GetColumnCount(); ++c) {
      int w = 50;
      const int id = m_aColumns[c].m_iId;
      // Widths come from the full table in both modes, matched by id and not by position. An id
      // not found there keeps the default of 50.
      for (const T_OptionReportHeader& h : g_aOptionColumnsFull)
        if (h.m_eColumn == id) w = h.m_iWidth;
      if ((id >= 8 && id <= 16) || id >= 26) w = std::max(w, 72);  // room for the analysis captions
      m_GridChain.SetColumnWidth(c, w);
    }
  } else {
    BuildColumns(fixed);
  }
  // Spans left from the other mode have to be undone first. The second title starts at column 18
  // in the full mode and at 9 in the other, so both are reset along with column 0.
  m_GridChain.SetCellSpan(0, 0, 1);
  m_GridChain.SetCellSpan(0, 18, 1);
  m_GridChain.SetCellSpan(0, 9, 1);
  // b is the number of columns on each side: 17 + 1 + 17 in the full mode, 8 + 1 + 8 otherwise.
  // Column b lies between the two spans, and the put title has to sit in column b + 1, where its
  // span begins.
  const int b = m_iMode == 1 ? 17 : 8;
  m_GridChain.SetCellSpan(0, 0, b);
  m_GridChain.SetCellSpan(0, b + 1, b);
  m_GridChain.Refresh();
  if (m_GridUnderlying.m_hWnd) m_GridUnderlying.Refresh();
}

// ---- the chain's cells ----

// The text with each decimal figure rounded to `iDrop` fewer decimals (never fewer than none).
CString CIoViewOptionsReport::FewerDecimals(const CString& StrText, int iDrop) {
  // Works on each figure inside a longer text and copies everything else, signs, slashes, brackets
  // and whole numbers included. With iDrop 1, "12.346/6.78" becomes "12.35/6.8"; with iDrop 2 it
  // becomes "12.3/7".
  const std::u16string in(StrText.GetString());
  auto digit = [&](size_t i) { return i < in.size() && in[i] >= u'0' && in[i] <= u'9'; };
  std::u16string out;
  for (size_t i = 0; i < in.size();) {
    if (!digit(i)) {
      out += in[i++];
      continue;
    }
    size_t j = i;
    while (digit(j)) ++j;
    // A dot counts as a decimal point just when digits stand on both sides of it. Otherwise the
    // digit run is copied unchanged and the dot follows as an ordinary character.
    if (j < in.size() && in[j] == u'.' && digit(j + 1)) {
      size_t k = j + 1;
      while (digit(k)) ++k;
      // For "6.78" k - j - 1 is 2. The cast to int comes before the subtraction, so dropping more
      // decimals than there are gives a negative number that max turns into 0, not a huge unsigned
      // one.
      const int keep = std::max(0, static_cast<int>(k - j - 1) - iDrop);
      char buf[64];
      const std::string figure = qtstr::ToUtf8(CString(in.substr(i, k - i).c_str()));
      std::snprintf(buf, sizeof buf, "%.*f", keep, std::strtod(figure.c_str(), nullptr));
      for (const char* c = buf; *c; ++c) out += static_cast<char16_t>(*c);
      i = k;
    } else {
      out += in.substr(i, j - i);
      i = j;
    }
  }
  return CString(out.c_str());
}

// A figure wider than its column loses decimals until it fits, never its leading digits.
CString CIoViewOptionsReport::FitChainText(int iCol, const CString& StrText) {
  if (!m_GridChain.m_hWnd || iCol < 0 || iCol >= m_GridChain.GetColumnCount()) return StrText;
  // Text extents depend on the font selected into the DC, so the grid's default cell font is
  // selected before measuring and the former one is put back before the DC goes out of scope.
  CClientDC dc(&m_GridChain);
  CGridDefaultCell* d = m_GridChain.GetDefaultCell(FALSE, FALSE);
  CFont* font = d ? d->GetFontObject() : nullptr;
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  // Two blanks' width is kept free as a margin.
  const int room = m_GridChain.GetColumnWidth(iCol) - 2 * dc.GetTextExtent(CString(u" ")).cx;
  CString shown = StrText;
  for (int drop = 1; drop <= 6 && dc.GetTextExtent(shown).cx > room; ++drop) {
    // Each step rounds the original text again, not the text already shortened. Rounding twice
    // would drift: 1.46 gives 1.5 and then 2, while 1.46 straight to no decimals gives 1.
    const CString fewer = FewerDecimals(StrText, drop);
    // An unchanged text means no decimals are left to drop. A whole number that is too wide is
    // therefore returned as it is.
    if (fewer == shown) break;
    shown = fewer;
  }
  if (old) dc.SelectObject(old);
  return shown;
}

// Answers the grid's request for one cell. Text and format are set for each request, but colours
// and weight just where the cell has its own: 0xFF000000 marks a colour that is not set, and the
// grid's value then stands.
void CIoViewOptionsReport::OnGridDispInfo(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 1;
  T_GridItemEx& item = reinterpret_cast<T_GridDispInfoEx*>(pHdr)->item;
  if (m_aColumns.IsEmpty()) return;
  const T_Cell c = GetDisplayCell(item.row, item.col);
  item.strText = item.row >= kFixedRows ? FitChainText(item.col, c.m_StrText) : c.m_StrText;
  item.nFormat = c.m_uFormat;
  if (c.m_clrText != 0xFF000000) item.crFgClr = c.m_clrText;
  if (c.m_clrBack != 0xFF000000) item.crBkClr = c.m_clrBack;
  if (c.m_iWeight) item.lfFont.lfWeight = c.m_iWeight;
  // The meaning of lParam depends on the row: a line index for rows below the headers, a column id
  // for the header rows. Code that reads it must know which kind of row it has.
  item.lParam = item.row >= kFixedRows ? item.row - kFixedRows : (item.col < m_aColumns.GetSize() ? m_aColumns[item.col].m_iId : 0);
}

// Row 0 holds the two side titles, row 1 the column captions, and the chain lines start at
// kFixedRows. Line cells are computed on first request and then served from m_CellCache.
CIoViewOptionsReport::T_Cell CIoViewOptionsReport::GetDisplayCell(int iRow, int iCol) {
  T_Cell cell;
  if (iCol < 0 || iCol >= m_aColumns.GetSize()) return cell;
  const T_Column& col = m_aColumns[iCol];
  if (iRow == 0) {
    cell.m_clrText = GetIoViewColor(ESCText);
    cell.m_clrBack = GetIoViewColor(ESCGridFixedBk);
    cell.m_uFormat = 2085;
    if (iCol == 0) cell.m_StrText = LgTranslateText(u"IoViewOptionsReport_1271_0", u"认购期权");
    if (iCol == StrikeColumn() + 1) cell.m_StrText = LgTranslateText(u"IoViewOptionsReport_1275_0", u"认估期权");
    return cell;
  }
  if (iRow == 1) {
    cell.m_uFormat = col.m_iFormat;
    cell.m_clrText = GetIoViewColor(ESCText);
    cell.m_clrBack = GetIoViewColor(ESCGridFixedBk);
    cell.m_StrText = LgConvertTS(col.m_StrName);
    return cell;
  }
  const int line = iRow - kFixedRows;
  if (line < 0 || line >= m_aLines.GetSize()) {
    cell.m_StrText = u" ";
    return cell;
  }
  // The key uses the column id, not the grid column, so an entry does not depend on the column
  // layout. Its other half is an index into m_aLines, so entries are valid just for the present
  // set and order of lines.
  const auto key = std::make_pair(line, col.m_iId);
  auto it = m_CellCache.find(key);
  if (it == m_CellCache.end()) it = m_CellCache.emplace(key, FillOptionCell(line, col.m_iId)).first;
  cell = it->second;
  // The highlight is put on the copy, after the cache lookup. Were it stored in the cache, a cell
  // would stay red after the maximum had moved to another line.
  for (const auto& h : m_aHighlight)
    if (h.first == iRow && h.second == iCol) {
      cell.m_clrText = RGB(255, 0, 0);
      cell.m_iWeight = 800;
    }
  return cell;
}

// Computes a cell from the current quotes without reading or writing the cache. Ids up to 16
// belong to the call, 17 is the strike and ids from 18 belong to the put.
CIoViewOptionsReport::T_Cell CIoViewOptionsReport::FillOptionCell(int iLine, int iId) {
  T_Cell cell;
  if (iLine < 0 || iLine >= m_aLines.GetSize()) return cell;
  const T_OptionLine& line = m_aLines[iLine];
  const bool call = iId <= 16, put = iId >= 18;
  CMerch* option = call ? line.m_pMerchCall : put ? line.m_pMerchPut : nullptr;
  // each side shows its own option's decimals; the strike those of the call, else of the put
  CMerch* dm = call ? line.m_pMerchCall : put ? line.m_pMerchPut : (line.m_pMerchCall ? line.m_pMerchCall : line.m_pMerchPut);
  const int dec = dm ? dm->m_iSaveDec : 0;
  const CRealtimePrice* q = option ? option->m_pRealtimePrice : nullptr;
  // The put's quote ids do not run in the call's order. Id 25 maps to 0, the holding, and id 23 to
  // entry 5, which is 2, the total volume; UpdateHighlights relies on the same pairs.
  static const int kPutToCall[8] = {7, 5, 6, 4, 3, 2, 1, 0};  // ids 18..25
  // Put ids above 25 do follow the call's order, so 26 gives 8 and 34 gives 16. The strike gets -1
  // and matches none of the content branches.
  const int k = call ? iId : put ? (iId <= 25 ? kPutToCall[iId - 18] : iId - 18) : -1;  // the call's id of the same content
  const DWORD compact = static_cast<DWORD>(GetStyleFlag());
  cell.m_clrText = GetIoViewColor(ESCText);
  cell.m_uFormat = 2086;
  if ((call || put) && !option) return cell;  // a side without its option stays empty
  CString& t = cell.m_StrText;
  if (iId == 17) {
    unsigned long bk = GetIoViewColor(ESCGridFixedBk), fg = GetIoViewColor(ESCText);
    CSkinManager::Ins().GetOneColor(static_cast<E_SkinOneColor>(52), bk);
    CSkinManager::Ins().GetOneColor(static_cast<E_SkinOneColor>(53), fg);
    cell.m_clrBack = bk;
    cell.m_clrText = fg;
    cell.m_uFormat = 2085;
    t.Format(u"%0.*f", dec, line.m_fStrike);
  } else if (k >= 0 && k <= 7) {
    if (k == 5) cell.m_clrText = GetIoViewColor(ESCBuyBrokerage);
    if (k == 6) cell.m_clrText = GetIoViewColor(ESCSellBrokerage);
    if (q) switch (k) {
        case 0: t = Float2MorvaneString2(compact, std::round(q->m_fHoldCur), 0, 0, 0); break;
        case 1:
          if (!Zero(q->m_fPricePrevClose) || !Zero(q->m_fPriceOpen))
            t.Format(u"%0.*f/%0.*f", dec, q->m_fPricePrevClose, dec, q->m_fPriceOpen);
          break;
        case 2:
          if (!Zero(q->m_fVolumeTotal)) t = Float2MorvaneString2(compact, q->m_fVolumeTotal, 0, 0, 0);
          break;
        case 3:
          if (!Zero(q->m_fPriceNew) && !Zero(q->m_fPricePrevClose)) {
            // The format adds a plus sign for a gain; a loss brings its own minus and no change
            // has no sign. With 4 decimals, 0.1234 against a close of 0.1200 gives "+0.0034".
            const float d = q->m_fPriceNew - q->m_fPricePrevClose;
            t.Format(d > 0 ? u"+%0.*f" : u"%0.*f", dec, d);
          }
          break;
        case 4:
          if (!Zero(q->m_fPriceNew) || !Zero(q->m_fVolumeCur))
            t.Format(u"%0.*f% 4s", dec, q->m_fPriceNew, (u"(" + Rounded(q->m_fVolumeCur) + u")").GetString());
          break;
        case 5:
          // The level's volume decides, not its price: without volume at the first level the cell
          // stays blank.
          if (q->m_astBuyLevels[0].m_fVolume > 0.1f) {
            CString p;
            p.Format(u"%0.*f", dec, q->GetBuyPrice());
            t.Format(u"(%s)% 4s", Rounded(q->m_astBuyLevels[0].m_fVolume).GetString(), p.GetString());
          }
          break;
        case 6:
          if (q->m_astSellLevels[0].m_fVolume > 0.1f)
            t.Format(u"%0.*f% 4s", dec, q->GetSellPrice(),
                     (u"(" + Rounded(q->m_astSellLevels[0].m_fVolume) + u")").GetString());
          break;
        case 7:
          if (!Zero(q->m_fPriceHigh) || !Zero(q->m_fPriceLow))
            t.Format(u"%0.*f /%0.*f", dec, q->m_fPriceHigh, dec, q->m_fPriceLow);
          break;
        default: break;
      }
  } else if (k >= 8 && k <= 16) {
    if (!HasAnalysisRight()) return cell;  // the right is asked again for every computed value
    const bool isCall = call;
    const float K = line.m_fStrike;
    const CRealtimePrice* uq = m_pMerchUnderlying ? m_pMerchUnderlying->m_pRealtimePrice : nullptr;
    const float S = uq ? uq->m_fPriceNew : 0.f;
    float v = 0.f;
    if (k <= 12) {
      if (!option || !uq) return cell;
      // Passes iId and not k, because CalcGreek needs the original id to tell the put from the
      // call.
      v = CalcGreek(iId, S, K, GetMerchExpiryDate(*option));
      t = AnalysisText(v, 3);
    } else if (k == 13) {
      // The return value can be ignored here and for the intrinsic value: both methods set v to 0
      // before they check anything, so a missing quote shows as zero.
      CalcTimeValue(option, isCall, K, v);
      t = AnalysisText(v, 3);
    } else if (k == 14) {
      CalcIntrinsicValue(isCall, K, v);
      t = AnalysisText(v, 3);
    } else if (k == 15) {
      // This depends on the underlying alone, so each line shows the same figure. The methods
      // return volatilities as fractions: 0.158 is shown as 15.80 before any further formatting.
      t = AnalysisText(CalcHistoryVolatility() * 100.f, 2);
    } else {
      if (!option || !q || !uq) return cell;
      v = CalcImpliedVolatility(S, K, q->m_fPriceNew, GetMerchExpiryDate(*option), isCall);
      t = AnalysisText(v * 100.f, 2);
    }
  }
  if (!t.IsEmpty()) t = u" " + t;
  return cell;
}

// ---- updates ----

bool CIoViewOptionsReport::IsLineMerch(CMerch* pMerch) {
  // pMerch must not be null: a line that lacks one of its options holds a null pointer there and
  // would match. OnVDataRealtimePriceUpdate rejects null before it gets here.
  for (INT_PTR i = 0; i < m_aLines.GetSize(); ++i)
    if (m_aLines[i].m_pMerchCall == pMerch || m_aLines[i].m_pMerchPut == pMerch) return true;
  return false;
}

// Finds the lines with the largest holding and the largest volume on each side. Slots 0 to 3 are
// call holding, put holding, call volume and put volume, the same order as in ids below.
void CIoViewOptionsReport::UpdateHighlights() {
  long best[4] = {0, 0, 0, 0};
  int at[4] = {-1, -1, -1, -1};
  for (INT_PTR i = 0; i < m_aLines.GetSize(); ++i) {
    const T_OptionLine& l = m_aLines[i];
    if (l.m_fStrike <= 0.000001f) continue;
    const CRealtimePrice* c = l.m_pMerchCall ? l.m_pMerchCall->m_pRealtimePrice : nullptr;
    const CRealtimePrice* p = l.m_pMerchPut ? l.m_pMerchPut->m_pRealtimePrice : nullptr;
    const long v[4] = {c ? static_cast<long>(c->m_fHoldCur) : 0, p ? static_cast<long>(p->m_fHoldCur) : 0,
                       c ? static_cast<long>(c->m_fVolumeTotal) : 0, p ? static_cast<long>(p->m_fVolumeTotal) : 0};
    for (int k = 0; k < 4; ++k)
      if (v[k] > best[k]) best[k] = v[k], at[k] = static_cast<int>(i);
  }
  const int ids[4] = {0, 25, 2, 23};
  for (int k = 0; k < 4; ++k) {
    // A slot without a positive value, or whose column is not in the current mode, keeps the
    // position it had before.
    if (best[k] <= 0) continue;
    for (INT_PTR c = 0; c < m_aColumns.GetSize(); ++c)
      if (m_aColumns[c].m_iId == ids[k]) m_aHighlight[k] = {at[k] + kFixedRows, static_cast<int>(c)};
  }
}

// Sends a quote to the grid it concerns. The futures and the underlying fill rows of the small
// grid; an option refreshes its visible chain cells, then the highlights and the totals.
void CIoViewOptionsReport::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  if (!pMerch) return;
  // the changed cells are drawn when the queue is idle: a busy market's quotes come faster than
  // cells are drawn
  if (pMerch == m_pMerchFutures) {
    FillUnderlyingRow(m_pMerchFutures, 2);
    if (m_GridUnderlying.m_hWnd) m_GridUnderlying.InvalidateFromRow(2);
  }
  if (pMerch == m_pMerchUnderlying) {
    FillUnderlyingRow(m_pMerchUnderlying, 1);
    FillUnderlyingRow(m_pMerchFutures, 2);  // its premium follows the spot
    if (m_GridUnderlying.m_hWnd) m_GridUnderlying.InvalidateFromRow(1);
    RecalcLayout();  // the spot's texts set the underlying grid's widths
    // The first scroll to the money waits for a quote of the underlying, since the position
    // depends on its price. Clearing the flag keeps later quotes from moving the user's scroll
    // position.
    if (m_bChainLoaded) {
      ScrollToAtTheMoney();
      m_bChainLoaded = false;
    }
    return;
  }
  if (pMerch == m_pMerchFutures || !IsLineMerch(pMerch) || !m_GridChain.m_hWnd) return;
  const CCellRange vis = m_GridChain.GetVisibleNonFixedCellRange();
  if (vis.IsValid())
    for (int row = vis.GetMinRow(); row <= vis.GetMaxRow(); ++row) {
      const int line = row - kFixedRows;
      if (line < 0 || line >= m_aLines.GetSize()) continue;
      const T_OptionLine& l = m_aLines[line];
      if (l.m_pMerchCall != pMerch && l.m_pMerchPut != pMerch) continue;
      const bool callSide = l.m_pMerchCall == pMerch;
      for (INT_PTR c = 0; c < m_aColumns.GetSize(); ++c) {
        const int id = m_aColumns[c].m_iId;
        // The strike, id 17, is handled with the call. A put's quote refreshes ids from 18 on.
        if (callSide != (id <= 17)) continue;
        if (c < vis.GetMinCol() || c > vis.GetMaxCol()) continue;
        // Neither the fresh cell nor the cached one carries the highlight, so they compare equal
        // when the content is the same, and the redraw is skipped.
        const T_Cell fresh = FillOptionCell(line, id);
        const auto key = std::make_pair(line, id);
        auto it = m_CellCache.find(key);
        if (it == m_CellCache.end() || !(it->second == fresh)) {
          m_CellCache[key] = fresh;
          m_GridChain.RedrawCellRC(row, static_cast<int>(c));
        }
      }
      // The search ends at the first visible line that holds this option.
      break;
    }
  // UpdateHighlights overwrites the positions in place, so the old ones are copied first. Both
  // places need a redraw: the old cell to lose the red, the new one to gain it.
  const auto before = std::vector<std::pair<int, int>>(std::begin(m_aHighlight), std::end(m_aHighlight));
  UpdateHighlights();
  for (int k = 0; k < 4; ++k)
    if (before[k] != m_aHighlight[k]) {
      if (before[k].first >= 0) m_GridChain.RedrawCellRC(before[k].first, before[k].second);
      if (m_aHighlight[k].first >= 0) m_GridChain.RedrawCellRC(m_aHighlight[k].first, m_aHighlight[k].second);
    }
  if (!m_RectTotals.IsRectEmpty()) InvalidateRect(&m_RectTotals, FALSE);
}

// Puts the last strike below the underlying's price near the middle of the visible rows.
void CIoViewOptionsReport::ScrollToAtTheMoney() {
  if (!m_pMerchUnderlying || !m_pMerchUnderlying->m_pRealtimePrice || !m_GridChain.m_hWnd) return;
  const float x = m_pMerchUnderlying->m_pRealtimePrice->m_fPriceNew;
  if (m_aLines.IsEmpty()) {
    m_GridChain.SetScrollPos32(SB_VERT, 0, TRUE);
    return;
  }
  int idx = -1;
  // Relies on strikes in ascending order, as the loop stops at the first one not below x. For
  // strikes 2.9, 3.0, 3.1, 3.2 and a price of 3.12, idx is 2. When no strike is below the price,
  // idx stays -1 and the scroll position is left alone.
  for (INT_PTR i = 0; i < m_aLines.GetSize() && m_aLines[i].m_fStrike < x; ++i) idx = static_cast<int>(i);
  if (idx < 0) return;
  CArray<int> lines;
  GetVisibleLines(lines);
  const int n = static_cast<int>(lines.GetSize());
  // With idx 20 and 10 visible lines the first line becomes 15. Near the top the max holds it at
  // 0. The line number is then turned into a scroll offset by the default cell height, which
  // presumes rows of that height.
  const int first = std::max(idx - n / 2, 0);
  m_GridChain.SetScrollPos32(SB_VERT, first * m_GridChain.GetDefCellHeight(), TRUE);
  m_GridChain.Invalidate();
}

// ---- the underlying grid ----

void CIoViewOptionsReport::FillUnderlyingRow(CMerch* pMerch, int iRow) {
  if ((iRow != 1 && iRow != 2) || !m_GridUnderlying.m_hWnd || m_GridUnderlying.GetRowCount() <= iRow) return;
  const int cols = m_GridUnderlying.GetColumnCount();
  // Without a merch the row's old figures are cleared, but its label stays.
  if (!pMerch) {
    for (int c = 0; c < cols; ++c)
      if (g_aOptionUnderlyingColumns[c].m_eColumn != 0) m_GridUnderlying.SetItemText(iRow, c, u"");
    return;
  }
  const int dec = pMerch->m_iSaveDec;
  CRealtimePrice q;
  // Works on a copy, so a merch without a quote still fills its row, from a default-constructed
  // CRealtimePrice.
  if (pMerch->m_pRealtimePrice) q = *pMerch->m_pRealtimePrice;
  const bool futures = pMerch->m_pMarket && CReportScheme::IsFuture(pMerch->m_pMarket->m_MarketInfo.m_iMarketType);
  // Futures are measured against the previous settlement, anything else against the previous
  // close. The market type decides, not the row. The same base serves the reference column, id 8,
  // and the change, id 9.
  const float base = futures ? q.m_fPricePrevSettle : q.m_fPricePrevClose;
  const DWORD compact = static_cast<DWORD>(GetStyleFlag());
  for (int c = 0; c < cols && c < KOptionUnderlyingColumns; ++c) {
    const int id = g_aOptionUnderlyingColumns[c].m_eColumn;
    CString t;
    switch (id) {
      case 0: continue;
      case 1: t = Float2String(q.m_fPriceOpen, dec, 0, 1, 0); break;
      case 2: t = Float2String(q.m_fPriceHigh, dec, 0, 1, 0); break;
      case 3: t = Float2String(q.m_fPriceLow, dec, 0, 1, 0); break;
      case 6: t = Float2String(q.m_fPriceNew, dec, 0, 1, 0); break;
      case 4:
        if (!Zero(q.GetBuyPrice())) t = Float2String(q.GetBuyPrice(), dec, 0, 1, 0);
        break;
      case 5:
        if (!Zero(q.GetSellPrice())) t = Float2String(q.GetSellPrice(), dec, 0, 1, 0);
        break;
      case 7: t = Float2MorvaneString2(compact, q.m_fVolumeTotal, 0, 1, 0); break;
      case 8: t = Float2String(base, dec, 0, 1, 0); break;
      case 9:
        if (!Zero(q.m_fPriceNew) && !Zero(base)) t = u" " + Float2SymbolString(q.m_fPriceNew - base, 0, dec);
        break;
      case 10:
        // The premium exists just for the futures row: futures price minus spot price, so 3512.4
        // against 3500.2 gives 12.2. It needs both prices, which is why a spot quote also refills
        // row 2.
        if (iRow == 2 && m_pMerchUnderlying && m_pMerchUnderlying->m_pRealtimePrice) {
          const float spot = m_pMerchUnderlying->m_pRealtimePrice->m_fPriceNew;
          if (!Zero(q.m_fPriceNew) && !Zero(spot)) t = u" " + Float2SymbolString(q.m_fPriceNew - spot, 0, dec);
        }
        break;
      default: break;
    }
    m_GridUnderlying.SetItemText(iRow, c, t);
    m_GridUnderlying.SetItemBkColour(iRow, c, GetIoViewColor(ESCBackground));
    m_GridUnderlying.SetItemFgColour(iRow, c, GetIoViewColor(ESCText));
    if (id == 9 || id == 10) m_GridUnderlying.RedrawCellRC(iRow, c);
  }
}

// ---- analysis values ----

float CIoViewOptionsReport::CalcHistoryVolatility() {
  // Annualised sample deviation of the daily log returns, as a fraction. It is recomputed from the
  // bars on each call, including each call of CreateFormulasProcess. Missing bars give 0.
  if (!m_pMerchUnderlying) return 0.f;
  long index = 0;
  CMerchKLineNode* node = nullptr;
  if (!m_pMerchUnderlying->FindMerchKLineNode(EKTBDay, index, node) || !node) return 0.f;
  const CArray<CKLine>& bars = node->m_KLines;
  const int n = static_cast<int>(bars.GetSize());
  std::vector<float> x;
  // Takes at most the last 60 returns: 100 bars give i from 99 down to 40. The lower bound of 1
  // keeps bars[i - 1] inside the array, so 30 bars give 29 returns.
  for (int i = n - 1; i >= std::max(n - 60, 1); --i) {
    const float a = bars[i].m_fPriceClose, b = bars[i - 1].m_fPriceClose;
    if (a <= 0.f || b <= 0.f) continue;  // a missing close would make every value NaN
    x.push_back(std::log(a / b));
  }
  // The variance divides by size - 1, so a single return would divide by zero.
  if (x.size() < 2) return 0.f;
  double sum = 0;
  for (float v : x) sum += v;
  const double mean = sum / static_cast<double>(x.size());
  double var = 0;
  for (float v : x) var += (v - mean) * (v - mean);
  var /= static_cast<double>(x.size() - 1);
  // Scales the daily deviation to a year of 250 trading days: 0.01 a day becomes about 0.158.
  return static_cast<float>(std::sqrt(var) * static_cast<double>(std::sqrt(250.f)));
}

// Both the Greeks and the implied volatility get their model here, so they share rate, step count
// and server date. The binomial argument is false just when the underlying's market is known and
// of type 3; a missing underlying or market leaves it true.
COptionsFormulasProcessPtr CIoViewOptionsReport::CreateFormulasProcess(float S, float K, int32_t iDate, bool bIsCall) {
  const float sigma = CalcHistoryVolatility();
  const bool binomial = !m_pMerchUnderlying || !m_pMerchUnderlying->m_pMarket ||
                        m_pMerchUnderlying->m_pMarket->m_MarketInfo.m_iMarketType != 3;
  return std::make_shared<COptionsFormulasProcess>(binomial, S, K, kRate, 0.0, sigma, iDate, kSteps, bIsCall,
                                                   GetServerDate());
}

// A missing spot price or strike gives 0 before any model is built.
float CIoViewOptionsReport::CalcGreek(int iId, float S, float K, int32_t iDate) {
  if (Zero(S) || Zero(K)) return 0.f;
  const COptionsFormulasProcessPtr call = CreateFormulasProcess(S, K, iDate, true);
  const COptionsFormulasProcessPtr put = CreateFormulasProcess(S, K, iDate, false);
  return ScaledGreek(iId >= 18 ? *put : *call, iId, S);
}

// Brings the raw values to the units shown. Put ids are first reduced to the call's, so 26 is
// delta as 8 is. Gamma is scaled to a one percent move of the underlying: a gamma of 2 at S = 3
// gives 0.06. Theta becomes a per-day figure.
float CIoViewOptionsReport::ScaledGreek(const COptionsFormulasProcess& p, int iId, float S) {
  switch (iId >= 18 ? iId - 18 : iId) {
    case 8: return p.GetDelta();
    case 9: return p.GetGamma() * S / 100.f;
    case 10: return p.GetVega() / 100.f;
    case 11: return p.GetTheta() / 365.f;
    case 12: return p.GetRho() / 100.f;
    default: return 0.f;
  }
}

CString CIoViewOptionsReport::AnalysisText(float fValue, int iDecimals) {
  return Float2MorvaneString2(0, IsTooSmall(fValue) ? 0.f : fValue, iDecimals, 0, 0);
}

// Without an option price there is nothing to solve for, so the result is 0 and the solver is not
// called.
float CIoViewOptionsReport::CalcImpliedVolatility(float S, float K, float fPrice, int32_t iDate, bool bIsCall) {
  if (Zero(S) || Zero(K) || Zero(fPrice)) return 0.f;
  return CreateFormulasProcess(S, K, iDate, bIsCall)->GetImpliedVolatility(fPrice);
}

// With the spot at 3.1 and a strike of 3.0 the call is worth 0.1 and the put 0, since a negative
// difference is cut off. False means the underlying has no quote; fValue is then 0.
bool CIoViewOptionsReport::CalcIntrinsicValue(bool bIsCall, float K, float& fValue) {
  fValue = 0.f;
  if (!m_pMerchUnderlying || !m_pMerchUnderlying->m_pRealtimePrice) return false;
  const float S = m_pMerchUnderlying->m_pRealtimePrice->m_fPriceNew;
  fValue = std::max(bIsCall ? S - K : K - S, 0.f);
  return true;
}

// What the option costs beyond its intrinsic value: a price of 0.15 with 0.1 intrinsic leaves
// 0.05. The result is not cut at zero, so an option priced below its intrinsic value shows a
// negative figure.
bool CIoViewOptionsReport::CalcTimeValue(CMerch* pOption, bool bIsCall, float K, float& fValue) {
  fValue = 0.f;
  if (!pOption || !pOption->m_pRealtimePrice || !m_pMerchUnderlying || !m_pMerchUnderlying->m_pRealtimePrice) return false;
  float intrinsic = 0.f;
  CalcIntrinsicValue(bIsCall, K, intrinsic);
  fValue = pOption->m_pRealtimePrice->m_fPriceNew - intrinsic;
  return true;
}
