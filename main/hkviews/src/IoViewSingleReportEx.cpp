// The single-stock detail report: its page of two layouts (captions, merged
// areas and their rebuild, placeholders, border lines, widths), its quote
// cells, figures and index bar, and the commands it answers differently from
// the quote panel.
#include "IoViewSingleReportEx.h"

#include <cfloat>
#include <set>

#include "AbsCenterManager.h"
#include "BigLuckyQuote.h"
#include "BlockManager.h"
#include "FaceScheme.h"
#include "FloatFormat.h"
#include "GridQuoteCells.h"
#include "HKViewParts.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "Market.h"
#include "MarketIOCTimeInfo.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchTimeSales.h"
#include "RealtimePrice.h"
#include "ReportScheme.h"
#include "UtilTool.h"

// Fills one grid page, addressed by fixed row and column numbers, in a stock or a warrant
// arrangement that IsHKMarketMerch selects. MergePageCells lays out the stock arrangement first.
// PreparePageForMerch later rebuilds merges and captions when the variant changes, and then puts
// placeholders over the old values. After that the Update methods write the current merch's quote,
// trades, finance figures and texts into cells whose positions must agree with the caption tables
// and the merges. Several of these methods share a cell, so a position moved in one place has to
// move in the others too.
IMPLEMENT_DYNCREATE(CIoViewSingleReportEx, CIoViewBigLucky)

namespace {

// The initialiser runs while the program's static objects are set up, so the class is registered
// under 33361 before a view of it is created. The constructor mentions the constant merely to
// count as a use of it.
const bool s_bSingleReportRegistered = SetIoViewTypeClass(33361, RUNTIME_CLASS(CIoViewSingleReportEx));

using biglucky::kFmtCentred;
using biglucky::kFmtLeft;
using biglucky::kFmtRight;

// Every cell of the range, and every merged area one of them belongs to,
// becomes a plain cell with an empty text.
void UnmergeArea(CGridCtrl& g, int r0, int c0, int r1, int c1) {
  // A set, because several cells of the range can share one origin. The origin is read before the
  // cell's own merge is cleared, as it could not be found afterwards.
  std::set<std::pair<int, int>> origins;
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      if (!g.GetCell(r, c)) continue;
      const CCellID o = g.GetMergeOrigin(r, c);
      origins.insert({o.row, o.col});
      if (CGridCellBase* cell = g.GetCell(r, c)) {
        cell->ClearMerge();
        cell->SetText(u"");
      }
    }
  // The second pass reaches merged areas that start outside the range: their origin was not
  // touched above, so it still knows the full area, and the cells beyond the range are cleared as
  // well.
  for (auto [orow, ocol] : origins) {
    CGridCellBase* origin = g.GetCell(orow, ocol);
    if (!origin) continue;
    const CCellRange area = origin->GetMergeRange();
    if (area.IsValid())
      for (int r = area.GetMinRow(); r <= area.GetMaxRow(); ++r)
        for (int c = area.GetMinCol(); c <= area.GetMaxCol(); ++c)
          if (CGridCellBase* cell = g.GetCell(r, c)) {
            cell->ClearMerge();
            cell->SetText(u"");
          }
    origin->ClearMerge();
  }
  // The grid may not have a window yet, and then there is nothing to repaint.
  if (::IsWindow(g.m_hWnd)) g.Invalidate(TRUE);
}

// One fixed caption of the page. colour is an index that Colour() resolves when the caption is
// written, so the static tables hold no actual colours; merged selects MergedText instead of
// SetCaption.
struct T_DetailCaption {
  int row, col;
  const char16_t* key;  // null: literal
  const char16_t* text;
  DWORD format;
  int colour;
  bool merged;
};

CString DetailText(const T_DetailCaption& c) { return c.key ? LgTranslateText(c.key, c.text) : CString(c.text); }

}  // namespace

CIoViewSingleReportEx::CIoViewSingleReportEx() {
  (void)s_bSingleReportRegistered;
  // the detail report does not follow the favourite-broker store
  CFavBrokerManager::Instance()->RemoveNotify(this);
}

CIoViewSingleReportEx::~CIoViewSingleReportEx() = default;

// Returns false for a cell the grid does not have, so callers may loop over positions without
// checking them first. It does not redraw.
bool CIoViewSingleReportEx::SetCellText(T_CellText Cell) {
  CGridCellBase* cell = m_GridPage.GetCell(Cell.iRow, Cell.iCol);
  if (!cell) return false;
  cell->SetText(Cell.StrText);
  return true;
}

// Derives two fonts from the view's normal font, or from the face scheme's if the view has none.
// With neither, the fonts made earlier stay in place.
void CIoViewSingleReportEx::CreatePanelFonts() {
  const LOGFONT* base = GetIoViewFont(ESFNormal);
  if (!base && CFaceScheme::Instance()) base = CFaceScheme::Instance()->GetSysFont(ESFNormal);
  if (!base) return;
  // The bold LOGFONT is a raw pointer owned here, so the old one is freed before it is replaced;
  // the panel font below is held by a unique_ptr and frees itself.
  delete m_pBoldFont;
  m_pBoldFont = new LOGFONT{};
  *m_pBoldFont = *base;
  m_pBoldFont->lfWeight = base->lfWeight + 300;
  // A negative lfHeight gives the character height, so subtracting enlarges the font: -12 becomes
  // -18. The weight goes from 400 to 700 here and to 500 for the panel font.
  m_pBoldFont->lfHeight = base->lfHeight - 6;
  LOGFONT lf = *base;
  lf.lfWeight += 100;
  lf.lfHeight -= 6;
  m_pPanelFont = std::make_unique<CFont>();
  m_pPanelFont->CreateFontIndirect(&lf);
}

// ---- captions ----

void CIoViewSingleReportEx::SetPriceCaption() {
  // Without a merch the flag keeps its last value, which is why the caption below tests the merch
  // as well and then falls back to the trade price caption.
  if (m_pMerchXml) m_bAfterClose = IsAfterMarketOpen(m_pMerchXml) ? 1 : 0;
  const CString close = LgTranslateText(u"IoViewSingleReport_2468_1", u"收盘价");
  const CString trade = LgTranslateText(u"IoViewSingleReport_2595_1", u"成交价");
  SetCaption(5, 0, m_pMerchXml && m_bAfterClose ? close : trade, kFmtLeft, Colour(ESCPriceField));
}

// Writes the fixed texts and sets the cell classes the active layout needs. It must run after
// RebuildPageLayout, which empties the text of the whole grid.
void CIoViewSingleReportEx::SetPageCaptions() {
  if (m_GridPage.GetRowCount() < 1 || m_GridPage.GetColumnCount() < 1) return;
  // Captions at the same position in both layouts. The two entries with a null key are shown as
  // they stand, without translation.
  static const T_DetailCaption common[] = {
      {0, 10, u"IoViewSingleReport_978_1", u"买卖单位", kFmtLeft, ESCStock_Name, true},
      {1, 10, u"IoViewSingleReport_1046_1", u"货币", kFmtLeft, ESCStock_Name, true},
      {0, 8, nullptr, u"I EP", kFmtCentred, ESCStock_Name, true},
      {1, 8, nullptr, u"I EV", kFmtCentred, ESCStock_Name, true},
      {2, 0, u"IoViewSingleReport_2574_1", u"今日最高/最低", kFmtLeft, ESCPriceField, false},
      {3, 0, u"IoViewSingleReport_2581_1", u"今日开市", kFmtLeft, ESCPriceField, false},
      {4, 0, u"IoViewSingleReport_2588_1", u"上日收市", kFmtLeft, ESCPriceField, false},
      {6, 0, u"IoViewSingleReport_2602_1", u"成交股数", kFmtLeft, ESCPriceField, false},
      {7, 0, u"IoViewSingleReport_2609_1", u"成交金额", kFmtLeft, ESCPriceField, false},
      {2, 3, u"IoViewSingleReport_2633_1", u"涨跌", kFmtRight, ESCPriceField, false},
      {3, 3, u"IoViewSingleReport_2640_1", u"涨跌幅", kFmtRight, ESCPriceField, false},
  };
  // Stock layout. The average price and spread captions sit in rows 11 and 12, where
  // UpdateQuoteCells and UpdateSpreadCell write their values; the warrant pages take rows 20 to
  // 22.
  static const T_DetailCaption stock[] = {
      {8, 0, u"IoViewSingleReport_1087_0", u"市 值（百万元）:", kFmtLeft, ESCStockMvPE, true},
      {9, 0, u"IoViewSingleReport_1098_0", u"市盈率（倍）: ", kFmtLeft, ESCStockMvPE, true},
      {10, 0, u"IoViewSingleReport_1113_0", u"周息（厘）: ", kFmtLeft, ESCStockMvPE, true},
      {11, 0, u"IoViewSingleReport_2617_1", u"均价", kFmtLeft, ESCSpreadsTrading, false},
      {12, 0, u"IoViewSingleReport_2624_1", u"差价", kFmtLeft, ESCSpreadsTrading, false},
      {18, 0, u"IoViewSingleReport_1289_1", u"52周高价:", kFmtLeft, ESCOtherFilds, true},
      {18, 4, u"IoViewSingleReport_1316_1", u"十天均线:", kFmtCentred, ESCOtherFilds, true},
      {18, 8, u"IoViewSingleReport_1343_1", u"十天强弱指数:", kFmtCentred, ESCOtherFilds, true},
      {19, 0, u"IoViewSingleReport_1370_1", u"52周低价:", kFmtLeft, ESCOtherFilds, true},
      {19, 4, u"IoViewSingleReport_1392_1", u"五十天均线:", kFmtCentred, ESCOtherFilds, true},
      {19, 8, u"IoViewSingleReport_1415_1", u"十天摆动指数:", kFmtCentred, ESCOtherFilds, true},
      {4, 5, u"IoViewSingleReport_1194_1", u"买入经纪编号", kFmtCentred, ESCBuyBrokerage, true},
      {4, 9, u"IoViewSingleReport_1230_1", u"卖出经纪编号", kFmtCentred, ESCSellBrokerage, true},
      {20, 0, u"IoViewSingleReport_1438_1", u"认股证页:", kFmtLeft, ESCOtherFilds, false},
      {21, 0, u"IoViewSingleReport_1666_0", u"前页", kFmtLeft, ESCOtherFilds, false},
      {22, 0, u"IoViewSingleReport_1708_0", u"后页", kFmtLeft, ESCOtherFilds, false},
  };
  // Warrant layout. Average price and spread move up to rows 8 and 9, and the warrant pages start
  // one row earlier, at 19. The value columns used in UpdateFinanceCells follow from the merges of
  // rows 16 to 18.
  static const T_DetailCaption warrant[] = {
      {8, 0, u"IoViewSingleReport_2617_1", u"均价", kFmtLeft, ESCSpreadsTrading, false},
      {9, 0, u"IoViewSingleReport_2624_1", u"差价", kFmtLeft, ESCSpreadsTrading, false},
      {16, 0, u"IoViewSingleReport_1455_0", u"到     期     日:", kFmtLeft, ESCOtherFilds, true},
      {16, 4, u"IoViewSingleReport_1475_0", u"已发行金额:", kFmtLeft, ESCOtherFilds, true},
      {16, 9, u"IoViewSingleReport_1501_0", u"市值:", kFmtLeft, ESCOtherFilds, true},
      {17, 0, u"IoViewSingleReport_1524_0", u"52周 高/低 价:", kFmtLeft, ESCOtherFilds, true},
      {17, 5, u"IoViewSingleReport_1544_0", u"十天 / 五十天 平均线:", kFmtLeft, ESCOtherFilds, true},
      {18, 0, u"IoViewSingleReport_1578_0", u"正     股      价:", kFmtLeft, ESCOtherFilds, true},
      {18, 5, u"IoViewSingleReport_1603_0", u"十天强弱指数（正股 / 认股证）:", kFmtLeft, ESCOtherFilds, true},
      {4, 5, u"IoViewSingleReport_1194_1", u"买入经纪编号", kFmtCentred, ESCBuyBrokerage, true},
      {4, 9, u"IoViewSingleReport_1230_1", u"卖出经纪编号", kFmtCentred, ESCSellBrokerage, true},
      {19, 0, u"IoViewSingleReport_1438_1", u"认股证页:", kFmtLeft, ESCOtherFilds, false},
      {20, 0, u"IoViewSingleReport_1666_0", u"前页", kFmtLeft, ESCOtherFilds, false},
      {21, 0, u"IoViewSingleReport_1708_0", u"后页", kFmtLeft, ESCOtherFilds, false},
  };
  auto write = [&](const T_DetailCaption& c) {
    if (c.merged)
      MergedText(c.row, c.col, DetailText(c), Colour(c.colour), c.format);
    else
      SetCaption(c.row, c.col, DetailText(c), c.format, Colour(c.colour));
  };
  for (const auto& c : common) write(c);
  SetPriceCaption();
  // Prepares a buy or sell title cell in row 4. The title goes into m_StrUpper, while
  // UpdateQuoteCells later puts the price into m_StrLower, so the two can change independently.
  auto selection = [&](int col, const CString& title, DWORD format, bool empty) {
    if (!m_GridPage.GetCell(4, col)) return;
    if (empty) m_GridPage.SetItemText(4, col, u"");
    if (!dynamic_cast<CGridCellSelBuy*>(m_GridPage.GetCell(4, col)))
      m_GridPage.SetCellType(4, col, RUNTIME_CLASS(CGridCellSelBuy));
    // Fetched again because changing the cell type can replace the cell object, which would leave
    // an earlier pointer dangling.
    if (auto* sel = dynamic_cast<CGridCellSelBuy*>(m_GridPage.GetCell(4, col))) {
      sel->SetFormat(format);
      sel->SetTextClr(Colour(ESCSpreadsTrading));
      sel->m_StrUpper = title;
    }
  };
  const bool stockLayout = IsHKMarketMerch() != 0;
  const CString buyTitle = LgTranslateText(u"IoViewSingleReport_2649_1", u"买入");
  const CString sellTitle = LgTranslateText(u"IoViewSingleReport_2657_1", u"卖出") + u"  ";
  auto kind = [&](int r, int c, CRuntimeClass* cls) {
    // Compares the exact class, so a cell that already has the wanted type is left alone and keeps
    // its content.
    if (m_GridPage.GetCell(r, c) && m_GridPage.GetCell(r, c)->GetRuntimeClass() != cls) m_GridPage.SetCellType(r, c, cls);
  };
  if (stockLayout) {
    for (const auto& c : stock) write(c);
    selection(3, buyTitle, kFmtRight, true);
    selection(4, sellTitle, kFmtCentred, true);
    // In the stock layout these two wide cells are the index bar (row 2) and the order bar (row
    // 3). Other methods find them by casting to these classes, and skip their work when the cast
    // fails.
    kind(2, 5, RUNTIME_CLASS(CGridCellIndex));
    kind(3, 5, RUNTIME_CLASS(CGridCellIndexScale));
    for (int r : {2, 3})
      if (CGridCellBase* cell = m_GridPage.GetCell(r, 5)) {
        cell->SetFormat(kFmtCentred);
        cell->SetTextClr(Colour(ESCSpreadsTrading));
        cell->SetBackClr(Colour(ESCBackground));
      }
  } else {
    // The bars must become plain cells again before the terms below are written, because (2,5) and
    // (3,5) hold two of those terms in this layout.
    kind(2, 5, RUNTIME_CLASS(CGridCellSys));
    kind(3, 5, RUNTIME_CLASS(CGridCellSys));
    for (const auto& c : warrant) write(c);
    selection(3, buyTitle, kFmtRight, false);
    selection(4, sellTitle, kFmtCentred, true);
    // the warrant's terms follow their captions when the merch has finance data
    CMerch* m = m_pMerchXml;
    const bool figures = m && m->m_pFinanceDataNew;
    const int d = m ? m->m_iSaveDec : 0;
    using namespace biglucky;
    // Caption and figure share one cell, so the figure is appended to the caption. Without finance
    // data the caption stands alone; the zeros passed in that case are not shown.
    // UpdateFinanceCells rewrites the same four cells with the same keys, so a change here belongs
    // there too.
    auto term = [&](int r, int c, const char16_t* key, const char16_t* text, float v) {
      CString s = LgTranslateText(key, text);
      if (figures) s += Float2String(v, d, 0, 1, 0);
      MergedText(r, c, s, Colour(ESCStockMvPE), kFmtLeft);
    };
    term(2, 5, u"IoViewSingleReport_1130_0", u"  换股比率：", figures ? Finance(*m, EFSConversionRatio) : 0);
    term(2, 9, u"IoViewSingleReport_1146_0", u"溢            价：", figures ? Finance(*m, EFSPremium) : 0);
    term(3, 5, u"IoViewSingleReport_1161_0", u"  换  股  价：", figures ? ExercisePrice(*m) : 0);
    term(3, 9, u"IoViewSingleReport_1177_0", u"杠杆（倍）：", figures ? Finance(*m, EFSGearing) : 0);
  }
  // These rows hold the warrant page lines. Text and background get the same colour, so text of
  // the cell itself would not stand out, and items from an earlier merch are dropped before
  // ResetWarrantList runs.
  for (int r = stockLayout ? 20 : 19; r <= 22; ++r) {
    if (!m_GridPage.GetCell(r, 1)) continue;
    kind(r, 1, RUNTIME_CLASS(CGridCellComplex));
    if (auto* line = dynamic_cast<CGridCellComplex*>(m_GridPage.GetCell(r, 1))) {
      line->DeleteAllItems();
      line->SetFormat(kFmtLeft);
      line->SetTextClr(Colour(ESCBackground));
      line->SetBackClr(Colour(ESCBackground));
    }
  }
  ResetWarrantList(true);
}

// ---- merges ----

void CIoViewSingleReportEx::MergePageCells() {
  // Lays the stock arrangement once the grid has a window. The header areas in rows 0 and 1 are
  // merged here alone; RebuildPageLayout leaves them as they are and changes the rows below.
  if (!m_GridPage.GetSafeHwnd()) return;
  SetColumnWidths(!m_bShowBrokerNumber);
  // Each entry is first row, first column, last row, last column: {4, 3, 6, 3} joins rows 4 to 6
  // of column 3.
  static const int areas[][4] = {{0, 0, 1, 0},   {0, 1, 1, 3},   {0, 4, 1, 7},   {0, 10, 0, 11}, {1, 10, 1, 11},
                                 {2, 5, 2, 12},  {3, 5, 3, 12},  {4, 3, 6, 3},   {4, 4, 6, 4},   {4, 5, 5, 8},
                                 {4, 9, 5, 12},  {8, 0, 8, 1},   {9, 0, 9, 1},   {12, 1, 12, 2}, {16, 5, 16, 8},
                                 {16, 9, 16, 12}, {17, 0, 17, 11}};
  for (const auto& a : areas) m_GridPage.MergeCells(a[0], a[1], a[2], a[3]);
  for (int r : {18, 19})
    for (auto [a, b] : {std::pair{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 10}, {11, 12}}) m_GridPage.MergeCells(r, a, r, b);
  for (int r = 20; r <= 22; ++r) m_GridPage.MergeCells(r, 1, r, 12);
}

// Turns the merges of one layout into those of the other. Areas are taken apart before overlapping
// ones are joined, and since UnmergeArea also empties texts, captions and values have to be
// written afterwards.
void CIoViewSingleReportEx::RebuildPageLayout() {
  CGridCtrl& g = m_GridPage;
  for (int r = 0; r < g.GetRowCount(); ++r)
    for (int c = 0; c < g.GetColumnCount(); ++c)
      if (CGridCellBase* cell = g.GetCell(r, c)) cell->SetText(u"");
  SetColumnWidths(!m_bShowBrokerNumber);
  auto un = [&](int r0, int c0, int r1, int c1) { UnmergeArea(g, r0, c0, r1, c1); };
  auto mg = [&](int r0, int c0, int r1, int c1) { g.MergeCells(r0, c0, r1, c1); };
  if (IsHKMarketMerch()) {
    // The warrant layout splits these rows into columns 5-8 and 9-12; here both halves are undone
    // and joined into one cell for the index bar and the order bar.
    for (int r : {2, 3}) {
      un(r, 5, r, 8);
      un(r, 9, r, 12);
      mg(r, 5, r, 12);
    }
    // The title cells grow from two rows to three, covering rows 4 to 6, because the ten price
    // levels of a stock start in row 7.
    un(4, 3, 5, 3);
    un(4, 4, 5, 4);
    mg(4, 3, 6, 3);
    mg(4, 4, 6, 4);
    mg(8, 0, 8, 1);
    un(9, 1, 9, 2);
    un(9, 0, 9, 1);
    // the creation layout again: (9,0)-(9,1) merged and row 17 over twelve
    // columns, so the link cell (17,12) keeps its own place
    mg(9, 0, 9, 1);
    mg(12, 1, 12, 2);
    un(14, 0, 14, 2);
    un(15, 0, 15, 2);
    // Row 16 leaves its six caption and value groups and becomes the tenth level row on the left,
    // with the two halves of the free text from column 5 on.
    for (auto [a, b] : {std::pair{0, 1}, {2, 3}, {4, 6}, {7, 8}, {9, 10}, {11, 12}}) un(16, a, 16, b);
    mg(16, 5, 16, 8);
    mg(16, 9, 16, 12);
    for (auto [a, b] : {std::pair{0, 2}, {3, 4}, {5, 9}, {10, 12}}) un(17, a, 17, b);
    mg(17, 0, 17, 11);
    for (auto [a, b] : {std::pair{0, 2}, {3, 4}, {5, 9}, {10, 12}}) un(18, a, 18, b);
    un(19, 1, 19, 12);
    for (int r : {18, 19})
      for (auto [a, b] : {std::pair{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 10}, {11, 12}}) mg(r, a, r, b);
  } else {
    // Splitting rows 2 and 3 in halves yields the four cells (2,5), (2,9), (3,5) and (3,9) that
    // hold the warrant's terms.
    for (int r : {2, 3}) {
      un(r, 5, r, 12);
      mg(r, 5, r, 8);
      mg(r, 9, r, 12);
    }
    // The title cells shrink to rows 4 and 5, which frees row 6 for the first level; the ten
    // levels of a warrant then fill rows 6 to 15.
    un(4, 3, 6, 3);
    un(4, 4, 6, 4);
    mg(4, 3, 5, 3);
    mg(4, 4, 5, 4);
    un(8, 0, 8, 1);
    un(9, 0, 9, 1);
    mg(9, 1, 9, 2);
    un(12, 1, 12, 2);
    // The two parts of the free text take these full-width lines, as row 16 is needed for the
    // expiry, issued amount and market value.
    mg(14, 0, 14, 2);
    mg(15, 0, 15, 2);
    un(16, 5, 16, 8);
    un(16, 9, 16, 12);
    // The groups alternate caption and value: captions at columns 0, 4 and 9, values at 2, 7 and
    // 11. UpdateFinanceCells writes to those value columns.
    for (auto [a, b] : {std::pair{0, 1}, {2, 3}, {4, 6}, {7, 8}, {9, 10}, {11, 12}}) mg(16, a, 16, b);
    un(17, 0, 17, 11);
    for (auto [a, b] : {std::pair{0, 2}, {3, 4}, {5, 9}, {10, 12}}) mg(17, a, 17, b);
    for (auto [a, b] : {std::pair{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 10}, {11, 12}}) un(18, a, 18, b);
    for (auto [a, b] : {std::pair{0, 2}, {3, 4}, {5, 9}, {10, 12}}) mg(18, a, 18, b);
    // Row 19 was six groups of average and index figures. They are undone so that the next loop
    // can join columns 1 to 12 for the first warrant page line.
    for (auto [a, b] : {std::pair{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 10}, {11, 12}}) un(19, a, 19, b);
    for (int r = 19; r <= 22; ++r) mg(r, 1, r, 12);
    SetCellText({22, 0, CString()});
    SetCellText({22, 1, CString()});
  }
}

// Readies the page for another merch. The costly rebuild runs just when the layout variant
// changes; placeholders are put back either way, so figures of the previous merch do not stay
// visible until a quote arrives.
void CIoViewSingleReportEx::PreparePageForMerch(bool bVariantChanged) {
  if (bVariantChanged) {
    RebuildPageLayout();
    SetPageCaptions();
  }
  ResetPageValues();
  // Lets FitAfterFirstQuote adjust the widths once more for the new merch.
  m_bQuoteFitted = false;
  // the selection cells and the order bar keep no figures of the previous merch
  for (int c : {3, 4})
    if (auto* sel = dynamic_cast<CGridCellSelBuy*>(m_GridPage.GetCell(4, c))) sel->m_StrLower.Empty();
  // The cast finds the order bar in the stock layout; in the warrant layout (3,5) is a plain cell
  // and nothing is done.
  if (auto* orders = dynamic_cast<CGridCellIndexScale*>(m_GridPage.GetCell(3, 5))) orders->m_fLeft = orders->m_fRight = 0;
}

// Puts blanks or dashes in value cells and leaves the captions alone. The cells it clears depend
// on the layout, so the merges must already fit the merch.
void CIoViewSingleReportEx::ResetPageValues() {
  auto put = [&](int r, int c, const char16_t* t) { SetCellText({r, c, CString(t)}); };
  put(0, 9, u"");
  put(1, 9, u"");
  for (int r = 2; r <= 11; ++r) put(r, 2, u"");
  put(12, 1, u"");
  for (int r : {13, 14, 15})
    for (int c = 0; c <= 2; ++c) put(r, c, u"");
  for (int r : {5, 7, 8, 9, 10, 11, 12, 13, 14, 15}) {
    put(r, 3, u"-");
    put(r, 4, u"-");
  }
  // A stock's tenth level is in row 16. In the warrant layout that row holds captions, which must
  // not be overwritten with dashes.
  if (IsHKMarketMerch()) {
    for (int c = 0; c <= 2; ++c) put(16, c, u"");
    put(16, 3, u"-");
    put(16, 4, u"-");
    // the 52-week and finance figures of rows 18-19 belong to the previous merch
    for (int r : {18, 19})
      for (int c : {2, 6, 11}) put(r, c, u"");
  } else {
    put(22, 0, u"");
    put(22, 1, u"");
  }
  // The lines depend on the layout as well, so they are drawn anew with the placeholders.
  SetPageBorders();
}

void CIoViewSingleReportEx::SetPageBorders() {
  using namespace biglucky::border;
  constexpr DWORD kLeftDot = 1;
  CGridCtrl& g = m_GridPage;
  auto cell = [&](int r, int c) { return dynamic_cast<CGridCellSys*>(g.GetCell(r, c)); };
  const bool stockLayout = IsHKMarketMerch() != 0;
  // First row below the ten levels: they end in row 16 for a stock and in row 15 for a warrant.
  // The closing line is drawn at its top.
  const int R = stockLayout ? 17 : 16;
  // Flags are wiped across the page first, so that lines of the other layout do not remain; the
  // calls after this add to what is set.
  for (int r = 0; r < g.GetRowCount(); ++r)
    for (int c = 0; c < g.GetColumnCount(); ++c)
      if (auto* x = cell(r, c)) x->SetBorderFlags(0, true);
  auto add = [&](int r, int c, DWORD f) {
    if (auto* x = cell(r, c)) x->SetBorderFlags(f, false);
  };
  for (int c = 0; c < g.GetColumnCount(); ++c) {
    add(1, c, kBottomDot);
    if (c < 7) add(0, c, kBottomDot);
    add(R, c, kTopDot);
    // From column 5 on, these lines frame the broker queue titles, which are merged over rows 4
    // and 5.
    if (c >= 5) {
      add(4, c, kTopDot);
      add(5, c, kBottomDot);
      add(6, c, kTopDot);
      // Separates the broker queues from the free text, which shares row 16 with the last stock
      // level.
      if (stockLayout) add(16, c, kTopDot);
    }
  }
  for (int r = 2; r < R; ++r) {
    add(r, 5, kLeftDot);
    // The line at column 9 parts the buying from the selling brokers, so it starts at row 4. It
    // stops before row 16 of a stock, where one text runs across both halves.
    if (r >= 4 && !(stockLayout && r == 16)) add(r, 9, kLeftDot);
  }
  for (int c = 0; c < m_GridSide.GetColumnCount(); ++c)
    for (int r : {0, 7})
      if (auto* x = dynamic_cast<CGridCellSys*>(m_GridSide.GetCell(r, c))) x->SetBorderFlags(kTopDot, false);
}

// The argument is ignored: widths come from the texts in the cells, so a call has an effect on new
// content only after that content is written. The side grid is stretched just while its panel is
// available and open.
void CIoViewSingleReportEx::SetColumnWidths(int) {
  if (!m_GridPage.GetSafeHwnd() || m_GridPage.GetColumnCount() < 1) return;
  m_GridPage.FitColumnsToText(20, 12);
  if (m_GridSide.GetSafeHwnd() && m_bPanelAvailable && m_bPanelOpen) m_GridSide.ExpandColumnsToFit(TRUE);
}

void CIoViewSingleReportEx::SetValuePaddings() {
  auto pad = [&](int r, int c, int left, int right) {
    if (CGridCellBase* cell = m_GridPage.GetCell(r, c)) cell->SetTextPadding(left, 0, right, 0);
  };
  for (int r = 2; r <= 16; ++r) {
    // In the stock layout columns 1 and 2 of this row are merged, so the text sits in column 1 and
    // the padding has to go there.
    if (r == 12) {
      pad(12, 1, 0, 10);
      continue;
    }
    pad(r, 2, 0, 10);
    if (r >= 7) pad(r, 3, 10, 0);
  }
}

// ---- quote cells ----

void CIoViewSingleReportEx::UpdateNameCells() {
  CMerch* m = m_pMerchXml;
  const COLORREF name = Colour(ESCStock_Name);
  CString code, text, english, lot, currency;
  if (m) {
    code = m->m_StrMerchCode;
    // Leading zeros are dropped and the flags appended: 00123 with both flags becomes 123(V&C),
    // with the first alone 123(V).
    code.TrimLeft(u"0");
    const bool v = (m->m_uiMerchFlags & kFlagVcm) != 0, c = (m->m_uiMerchFlags & kFlagCas) != 0;
    code += v && c ? u"(V&C)" : v ? u"(V)" : c ? u"(C)" : u"";
    // In an English interface the local name stays blank, since the English name has its own cell
    // at (0,4) in any language.
    if (!CLanguage::GetInistance().isEnglish()) {
      text = CUtilTool::GetInistance().GetMerchNameUseLanguage(*m, EGMMDispFirst);
      text.Trim();
    }
    // Falls back to the full code, zeros included, so the cell is not left empty when there is no
    // English name.
    english = m->m_StrMerchNameEn.IsEmpty() ? m->m_StrMerchCode : m->m_StrMerchNameEn;
    lot.Format(u"%d", biglucky::LotSize(*m));
    currency = biglucky::Currency(*m);
  }
  SetMergedCellText(0, 0, code, name, kFmtCentred, 1);
  SetMergedCellText(0, 1, text, name, kFmtCentred, 1);
  SetMergedCellText(0, 4, english, name, kFmtCentred, 1);
  SetMergedCellText(0, 12, lot, name, kFmtRight, 0);
  SetMergedCellText(1, 12, currency, name, kFmtRight, 0);
}

// Writes the quote into the active layout. The result is false while tracking or without a quote.
// A stock gives true just when bRedraw is false, so its cells are written but not redrawn here; a
// warrant gives true in both cases.
bool CIoViewSingleReportEx::UpdateQuoteCells(bool bRedraw, bool) {
  if (m_bTracking || m_GridPage.GetRowCount() < 1 || m_GridPage.GetColumnCount() < 1) return false;
  CMerch* m = m_pMerchXml;
  if (!m || !m->m_pRealtimePrice) {
    // The index figures belong to other merchs, so they are refreshed even when this one has no
    // quote yet.
    UpdateIndexBar();
    return false;
  }
  CountQuoteFill();
  // A local copy, so the cells below are all formatted from the same state of the quote.
  const CRealtimePrice P = *m->m_pRealtimePrice;
  const int d = m->m_iSaveDec;
  const float pc = ReferencePrice(m, P);
  const DWORD S = m_iStyleIndex;
  const COLORREF field = Colour(ESCPriceField), name = Colour(ESCStock_Name);
  const float iep = biglucky::Iep(P), iev = biglucky::Iev(P);
  // Both -1 and 0 count as no value here and give an empty cell instead of a figure.
  ValueCell(0, 9, (iep == -1 || iep == 0) ? CString() : Float2String(iep, d, 0, 1, 0), name, false);
  ValueCell(1, 9, (iev == -1 || iev == 0) ? CString() : Float2MorvaneString(S, iev, d, 1), name, false);
  ValueCell(2, 2, Float2String_Cn(P.m_fPriceHigh, d, 0, 1, 0) + u"/" + Float2String_Cn(P.m_fPriceLow, d, 0, 1, 0), field,
            false);
  ValueCell(3, 2, Float2String_Cn(P.m_fPriceOpen, d, 0, 1, 0), field, false);
  ValueCell(4, 2, Float2String_Cn(pc, d, 0, 1, 0), field, false);
  const float L = P.m_fPriceNew;
  ValueCell(5, 2, Float2String_Cn(L, d, 0, 1, 0), field, true);
  ValueCell(6, 2, Float2MorvaneString2(S, P.m_fVolumeTotal, 0, 1, 0), field, true);
  ValueCell(7, 2, Float2MorvaneString2(S, P.m_fAmountTotal, 0, 1, 0), field, true);
  const bool stockLayout = IsHKMarketMerch(m) != 0;
  if (stockLayout) {
    ValueCell(11, 2, Float2String(P.m_fPriceAvg, d, 0, 1, 0), Colour(ESCSpreadsTrading), false);
    CString value;
    // Price times issued shares, in millions as the caption says: 50 x 200,000,000 / 1,000,000
    // gives 10,000. UpdateFinanceCells fills the same cell by the same formula, so the two must
    // stay alike.
    if (m->m_pFinanceDataNew)
      value = GetAmountString(
          Float2String(L * biglucky::Finance(*m, biglucky::EFSIssuedShares) / 1000000.f, 0, 0, 1, 0));
    MergedText(8, 2, value, Colour(ESCStockMvPE), kFmtRight);
  } else {
    ValueCell(8, 2, Float2String(P.m_fPriceAvg, d, 0, 1, 0), Colour(ESCSpreadsTrading), false);
    CString under;
    // Latest price of the underlying with its change against the previous close in brackets, in
    // the underlying's own decimals: 10.50 after 10.00 gives 10.50（0.50）. Without its quote the
    // cell is emptied.
    if (m_pUnderlying && m_pUnderlying->m_pRealtimePrice) {
      const CRealtimePrice& u = *m_pUnderlying->m_pRealtimePrice;
      const int ud = m_pUnderlying->m_iSaveDec;
      under.Format(u"%s（%s）  ", Float2String(u.m_fPriceNew, ud, 0, 1, 0).GetString(),
                   Float2String(u.m_fPriceNew - u.m_fPricePrevClose, ud, 0, 1, 0).GetString());
    }
    MergedText(18, 3, under, Colour(ESCOtherFilds), kFmtLeft);
  }
  UpdateSpreadCell(bRedraw);
  // A latest price of 0 means no trade yet, so a dash stands in place of a change equal to the
  // whole reference price. The two trailing spaces keep the text off the cell's edge.
  ValueCell(2, 4, (L == 0 ? CString(u"-") : Float2SymbolString(L - pc, 0, d, 0, 1, 0, 1)) + u"  ", field, true);
  // The reference price is the divisor, so 0 gives a blank. With 10.5 against 10 the result is 0.5
  // x 100 / 10 = 5.
  ValueCell(3, 4, ((pc == 0 || L == 0) ? CString() : Float2SymbolString((L - pc) * 100 / pc, 0, d, 0, 1, 1, 0)) + u"  ",
            field, true);
  auto selection = [&](int col, float price, COLORREF clr) {
    if (auto* sel = dynamic_cast<CGridCellSelBuy*>(m_GridPage.GetCell(4, col))) {
      sel->SetTextClr(clr);
      sel->SetBackClr(Colour(ESCBackground));
      sel->m_StrLower = Float2String(price, d, 0, 1, 0);
    }
  };
  selection(3, P.GetBuyPrice(), Colour(ESCBuyBrokerage));
  selection(4, P.GetSellPrice(), Colour(ESCSellBrokerage));
  if (stockLayout) {
    // the index merchs found at creation, the same the view attends; drawn at the next paint
    FillIndexBarTexts();
    float B = 0, A = 0;
    // The levels start in row 7, with bids in column 3 and asks in column 4. B and A are handed on
    // to the order bar, so this call must come before SetBidAskScale.
    FillLevelCells(P, 7, 3, 4, B, A);
    MergedText(9, 2, Float2String(biglucky::PeRatio(P), d, 0, 1, 0), Colour(ESCStockMvPE), kFmtRight);
    SetBidAskScale(3, 5, B, A);
    if (bRedraw) {
      m_GridPage.RedrawCellRange(CCellID(0, 9), CCellID(1, 9), TRUE);
      m_GridPage.RedrawCellRange(CCellID(2, 2), CCellID(11, 2), TRUE);
      m_GridPage.RedrawCellRange(CCellID(2, 4), CCellID(3, 4), TRUE);
      m_GridPage.RedrawCellRange(CCellID(4, 3), CCellID(16, 4), TRUE);
      m_GridPage.RedrawCellRC(3, 5);
      FitAfterFirstQuote();
      return false;
    }
    FitAfterFirstQuote();
    return true;
  }
  m_GridPage.RedrawCellRange(CCellID(4, 3), CCellID(4, 4), TRUE);
  // One count width per side, taken over the whole side, so that the bracketed counts of its ten
  // levels line up.
  const int wb = LevelCountWidth(P.m_astBuyLevels), wa = LevelCountWidth(P.m_astSellLevels);
  // Level k is element k - 1 and goes to row k + 5: the first level to row 6, the tenth to row 15.
  for (int k = 1; k <= 10; ++k) {
    const T_RealtimeLevel& bid = P.m_astBuyLevels[k - 1];
    const T_RealtimeLevel& ask = P.m_astSellLevels[k - 1];
    CString t;
    t.Format(u"%s(%s)", Float2MorvaneString(S, bid.m_fVolume, d, 1).GetString(),
             PadCountText(bid.m_iCount, wb).GetString());
    ValueCell(k + 5, 3, t, Colour(ESCBuyBrokerage), true);
    t.Format(u"%s(%s)", Float2MorvaneString(S, ask.m_fVolume, d, 1).GetString(),
             PadCountText(ask.m_iCount, wa).GetString());
    ValueCell(k + 5, 4, t + u"  ", Colour(ESCSellBrokerage), true);
  }
  if (bRedraw) m_GridPage.RedrawCellRange(CCellID(1, 0), CCellID(15, 4), TRUE);
  FitAfterFirstQuote();
  return true;
}

void CIoViewSingleReportEx::FitAfterFirstQuote() {
  // the widths follow the first quote's texts too, so the day figures are not clipped
  if (m_bQuoteFitted || !m_pMerchXml || !m_pMerchXml->m_pRealtimePrice) return;
  // Set before the work, so later quotes of the same merch leave the widths alone until
  // PreparePageForMerch clears the flag.
  m_bQuoteFitted = true;
  SetColumnWidths(!m_bShowBrokerNumber);
  m_GridPage.Refresh();
}

void CIoViewSingleReportEx::UpdateSpreadCell(bool bRedraw) {
  CMerch* m = m_pMerchXml;
  if (!m || !m->m_pRealtimePrice) return;
  // Must match the row of the spread caption in the layout's table.
  const int row = IsHKMarketMerch(m) ? 12 : 9;
  ValueCell(row, 1, SpreadStepsText(m), Colour(ESCPriceField), false);
  if (bRedraw) m_GridPage.RedrawCellRC(row, 1);
}

// ---- figures ----

CString CIoViewSingleReportEx::GetTradeMark(const CTick* pTick) {
  if (!pTick) return CString();
  // A kind with a letter wins over the direction: kind 4 with direction 1 gives M. Kinds without
  // one, such as 0 or 5, fall through to B or A by direction, or to a space when the direction is
  // neither.
  switch (pTick->m_eTradeKind) {
    case 1: return u"X";
    case 2: return u"D";
    case 3: return u"*";
    case 4: return u"M";
    case 6: return u"Y";
    case 7: return u"P";
    case 8: return u"U";
    default: break;
  }
  return pTick->m_eTradeDirection == 1 ? CString(u"B") : pTick->m_eTradeDirection == 2 ? CString(u"A") : CString(u" ");
}

// Shows up to four of the latest trades of the recent trading day, oldest at the top, in rows 13
// to 16 for a stock and 10 to 13 for a warrant.
void CIoViewSingleReportEx::UpdateTradeRecords(bool bRedraw) {
  CMerch* m = m_pMerchXml;
  if (m_bTracking || m_GridPage.GetRowCount() < 1 || m_GridPage.GetColumnCount() < 1 || !m) return;
  const int b = IsHKMarketMerch(m) ? 13 : 10;
  const CArray<CTick>* ticks = m->m_pMerchTimeSales ? &m->m_pMerchTimeSales->m_Ticks : nullptr;
  const int n = ticks ? static_cast<int>(ticks->GetSize()) : 0;
  for (int r = b + 3; r >= b; --r)
    for (int c = 0; c <= 2; ++c)
      if (CGridCellBase* cell = m_GridPage.GetCell(r, c)) cell->SetBackClr(Colour(ESCBackground));
  int s = n - 1;
  if (n > 0) {
    const int dayOfMonth = RecentTradingDayOfMonth(*m);
    // Walks back from the newest tick to find the first one to show. With 10 ticks of one day it
    // stops at index 6 and shows 6 to 9; if index 7 is from another day it steps forward to 8, and
    // two rows stay blank. If even the newest is from another day, s becomes 10 and no row is
    // filled.
    while (s > 0 && s >= n - 4) {
      if ((*ticks)[s].m_TimeCurrent.m_time.GetDay() != dayOfMonth) {
        s = s + 1;
        break;
      }
      if (s + 4 == n) break;
      s = s - 1;
    }
  }
  const COLORREF clr = Colour(ESCRelatedStocks);
  for (int j = 0; j < 4; ++j, ++s) {
    // An index outside the array leaves the three texts empty, so unused rows are cleared. With no
    // ticks s starts at -1 and all four rows end up blank.
    const CTick* t = (s >= 0 && s < n) ? &(*ticks)[s] : nullptr;
    CString time, volume, price;
    if (t) {
      struct tm lt {};
      t->m_TimeCurrent.m_time.GetLocalTm(&lt);
      time.Format(u"%02d:%02d%s", lt.tm_hour, lt.tm_min, GetTradeMark(t).GetString());
      volume = Float2MorvaneString(m_iStyleIndex, t->m_fVolume, 0, 0);
      price = Float2String(t->m_fPriceNew, m->m_iSaveDec, 0, 1, 0);
    }
    ValueCell(b + j, 0, time, clr, false, true, kFmtLeft);
    ValueCell(b + j, 1, volume, clr, true, true, kFmtCentred);
    ValueCell(b + j, 2, price, clr, false, true, kFmtRight);
  }
  if (bRedraw) m_GridPage.RedrawCellRange(CCellID(b, 0), CCellID(b + 3, 2), TRUE);
}

// Splits the text after 19 characters: one of 25 gives parts of 19 and 6. A shorter one leaves the
// second part empty, which also clears what was there before.
void CIoViewSingleReportEx::UpdateFreeTextLine(bool bRedraw) {
  if (m_bTracking || m_GridPage.GetRowCount() < 1 || m_GridPage.GetColumnCount() < 1 || !m_pMerchXml) return;
  const CString text = m_pMerchXml->m_StrFreeText;
  const CString first = text.GetLength() > 19 ? text.Left(19) : text;
  const CString second = text.GetLength() > 19 ? text.Mid(19) : CString();
  const COLORREF news = Colour(ESCNews);
  // A stock shows the parts side by side in row 16, a warrant one below the other in rows 14 and
  // 15.
  if (IsHKMarketMerch()) {
    MergedText(16, 5, first, news, 0x820);
    MergedText(16, 9, second, news, 0x820);
    if (bRedraw) m_GridPage.RedrawCellRange(CCellID(16, 5), CCellID(16, 12), TRUE);
  } else {
    MergedText(14, 0, first, news, 0x820);
    MergedText(15, 0, second, news, 0x820);
    if (bRedraw) m_GridPage.RedrawCellRange(CCellID(14, 0), CCellID(15, 2), TRUE);
  }
}

// Fills the cells fed by the finance data. Without a merch or its data most figures become empty
// texts, so values of the previous merch are overwritten and not left standing.
void CIoViewSingleReportEx::UpdateFinanceCells(bool bRedraw) {
  using namespace biglucky;
  CMerch* m = m_pMerchXml;
  const bool f = m && m->m_pFinanceDataNew;
  const int d = m ? m->m_iSaveDec : 0;
  const DWORD S = m_iStyleIndex;
  auto fig = [&](E_FinanceSlot slot) { return f ? Float2String(Finance(*m, slot), d, 0, 1, 0) : CString(); };
  const COLORREF mv = Colour(ESCStockMvPE), other = Colour(ESCOtherFilds);
  if (IsHKMarketMerch()) {
    CString value;
    if (f) {
      // With a quote the value follows the latest price; without one the market value from the
      // finance data is used. Both are divided to give millions.
      const float v = m->m_pRealtimePrice ? m->m_pRealtimePrice->m_fPriceNew * Finance(*m, EFSIssuedShares) / 1000000.f
                                          : Finance(*m, EFSMarketValue) / 1000000.f;
      value = GetAmountString(Float2String(v, 0, 0, 1, 0));
    }
    MergedText(8, 2, value, mv, kFmtRight);
    MergedText(10, 2, fig(EFSDividendYield), mv, kFmtRight);
    MergedText(18, 6, fig(EFSAverage10), other, kFmtLeft);
    MergedText(18, 11, fig(EFSStrength10), other, kFmtRight);
    MergedText(19, 6, fig(EFSAverage50), other, kFmtLeft);
    MergedText(19, 11, fig(EFSOscillator10), other, kFmtRight);
    if (bRedraw) {
      m_GridPage.RedrawCellRC(8, 2);
      m_GridPage.RedrawCellRC(10, 2);
      m_GridPage.RedrawCellRange(CCellID(17, 0), CCellID(19, 12), TRUE);
    }
    return;
  }
  // The caption is written again with the figure because they share a cell; writing the figure
  // alone would erase the caption.
  auto term = [&](int r, int c, const char16_t* key, const char16_t* text, const CString& figure) {
    MergedText(r, c, LgTranslateText(key, text) + figure, mv, kFmtLeft);
  };
  term(2, 5, u"IoViewSingleReport_1130_0", u"  换股比率：", fig(EFSConversionRatio));
  term(2, 9, u"IoViewSingleReport_1146_0", u"溢            价：", fig(EFSPremium));
  term(3, 5, u"IoViewSingleReport_1161_0", u"  换  股  价：", m && f ? Float2String(ExercisePrice(*m), d, 0, 1, 0) : CString());
  term(3, 9, u"IoViewSingleReport_1177_0", u"杠杆（倍）：", fig(EFSGearing));
  CString expiry;
  // The expiry date is an integer printed as it is, and needs a merch but no finance data in this
  // method.
  if (m) expiry.Format(u"%d", ExpiryDate(*m));
  MergedText(16, 2, expiry, other, kFmtLeft);
  MergedText(16, 7, f ? GetAmountString(Float2String(Finance(*m, EFSOutstanding), 0, 0, 1, 0)) : CString(), other,
             kFmtLeft);
  MergedText(16, 11, f ? GetAmountString(Float2MorvaneString2(S, Finance(*m, EFSMarketValue), 0, 1, 0)) : CString(),
             other, kFmtRight);
  CString averages;
  if (f) averages.Format(u"%s / %s", fig(EFSAverage10).GetString(), fig(EFSAverage50).GetString());
  MergedText(17, 10, averages, other, kFmtRight);
  CString strength;
  // Underlying first, then the warrant itself, each in its own decimals. A missing side shows a
  // dash, so the pair may read - / 55.20 and still keeps its order.
  const CString under = m_pUnderlying && m_pUnderlying->m_pFinanceDataNew
                            ? Float2String(Finance(*m_pUnderlying, EFSStrength10), m_pUnderlying->m_iSaveDec, 0, 1, 0)
                            : CString(u"-");
  const CString own = f ? fig(EFSStrength10) : CString(u"-");
  strength.Format(u"%s / %s", under.GetString(), own.GetString());
  MergedText(18, 10, strength, other, kFmtRight);
  if (bRedraw) {
    m_GridPage.RedrawCellRange(CCellID(2, 5), CCellID(5, 12), TRUE);
    m_GridPage.RedrawCellRange(CCellID(16, 0), CCellID(18, 12), TRUE);
  }
}

void CIoViewSingleReportEx::Update52WeekStats() {
  CMerch* m = m_pMerchXml;
  if (!m || !m_GridPage.GetSafeHwnd()) return;
  float high = 0.f, low = 0.f;
  // When no range is available the cells keep their present text.
  if (!hkview::Week52HighLow(*m, high, low)) return;
  const COLORREF other = Colour(ESCOtherFilds);
  if (IsHKMarketMerch()) {
    // A stock shows high and low in two cells, and just when finance data exists. The warrant
    // branch puts both in one cell with two fixed decimals and does not ask for finance data.
    const bool f = m->m_pFinanceDataNew != nullptr;
    MergedText(18, 2, f ? Float2String(high, m->m_iSaveDec, 0, 1, 0) : CString(), other, kFmtLeft);
    m_GridPage.RedrawCellRC(18, 2);
    MergedText(19, 2, f ? Float2String(low, m->m_iSaveDec, 0, 1, 0) : CString(), other, kFmtLeft);
    m_GridPage.RedrawCellRC(19, 2);
  } else {
    CString t;
    t.Format(u"%.2f / %.2f  ", static_cast<double>(high), static_cast<double>(low));
    MergedText(17, 3, t, other, kFmtLeft);
    m_GridPage.RedrawCellRC(17, 3);
  }
}

// Fits the summary into row 17 of the stock layout, cutting it when the row is too narrow, and
// hands the full text to the link cell in the last column.
void CIoViewSingleReportEx::UpdateSummaryLine(bool bRedraw) {
  const int last = m_GridPage.GetColumnCount() - 1;
  CGridCellBase* link = m_GridPage.GetCell(17, last);
  if (!IsHKMarketMerch()) {
    // In the warrant layout row 17 holds other figures, so the tip of an earlier stock must not
    // stay on the cell.
    if (link) link->SetTipText(u"");
    return;
  }
  CMerch* m = m_pMerchXml;
  if (!m) return;
  const CString summary = m->m_StrSummary;
  int len = summary.GetLength(), limit = 0;
  CRect first, second;
  CFont* font = GetIoViewFontObject(ESFNormal);
  if (m_GridPage.GetSafeHwnd() && m_GridPage.GetCellRect(17, 0, &first) && m_GridPage.GetCellRect(17, last - 1, &second) &&
      font) {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(font);
    // Measured with a full-width character, so text of narrower letters is cut earlier than
    // strictly needed. The old font is selected back before the device context goes away.
    const int cx = dc.GetTextExtent(CString(u"一")).cx;
    dc.SelectObject(old);
    // Counts characters from the left of column 0 to the right of the cell before the link. With
    // 560 pixels and a character of 14 this is 560 / 16 - 1 = 34.
    limit = (second.right - first.left) / (cx + 2) - 1;
  }
  limit = std::min(limit, 36);
  // A very narrow row can make the limit negative, so it is raised to 0. If nothing could be
  // measured the limit is 0 too, and a non-empty summary shrinks to the dots alone.
  if (len >= limit) len = std::max(0, limit);
  const COLORREF other = Colour(ESCOtherFilds);
  if (len < summary.GetLength())
    MergedText(17, 0, summary.Left(len) + u"...", other, kFmtLeft);
  else
    MergedText(17, 0, summary, other, kFmtLeft);
  hkview::SetSummaryLink(link, last, summary, len < summary.GetLength(), other, kFmtRight, kFmtRight);
  if (bRedraw) m_GridPage.RedrawCellRange(CCellID(17, 0), CCellID(17, 12), TRUE);
}

// ---- the index bar ----

void CIoViewSingleReportEx::FormatIndexQuote(CMerch* pMerch, CString& StrPrice, CString& StrChange) {
  // Gives a price and a change text. Before the first trade the previous close stands in as the
  // price with a dash for the change: latest 0 and close 20000 give 20000.00 and -. With no close
  // the change is a single space.
  if (!pMerch || !pMerch->m_pRealtimePrice) {
    StrPrice = u"-";
    StrChange = u"-";
    return;
  }
  const float latest = pMerch->m_pRealtimePrice->m_fPriceNew, close = pMerch->m_pRealtimePrice->m_fPricePrevClose;
  StrPrice.Format(u"%.2f", static_cast<double>(latest));
  StrChange = u" ";
  if (latest != 0 && close != 0) {
    StrChange = Float2SymbolString(latest - close, 0, 2, 0, 1, 0, 0);
  } else if (latest == 0 && close != 0) {
    StrPrice.Format(u"%.2f", static_cast<double>(close));
    StrChange = u"-";
  }
}

void CIoViewSingleReportEx::FillIndexBarTexts() {
  // The cast fails in the warrant layout, which has no index bar, and nothing is written. This
  // method does not redraw; UpdateIndexBar does that.
  auto* bar = dynamic_cast<CGridCellIndex*>(m_GridPage.GetCell(2, 5));
  if (!bar) return;
  int first = 0;
  for (CMerch* index : {m_pIndexHsi, m_pIndexHscei}) {
    if (index) {
      bar->m_aTexts[first] = CUtilTool::GetInistance().GetMerchNameUseLanguage(*index, EGMMDispFirst);
      FormatIndexQuote(index, bar->m_aTexts[first + 1], bar->m_aTexts[first + 2]);
    }
    // Three texts per index: name, price and change at 0 to 2 for the first, 3 to 5 for the
    // second. The step is taken for a missing index too, so the second one keeps its place.
    first += 3;
  }
}

void CIoViewSingleReportEx::UpdateIndexBar() {
  if (!IsHKMarketMerch()) return;
  FillIndexBarTexts();
  m_GridPage.RedrawCellRange(CCellID(2, 5), CCellID(2, 12), TRUE);
}

void CIoViewSingleReportEx::OnIndexMerchUpdate(CMerch* pMerch) {
  // Updates of other merchs are dropped here, which spares the bar a redraw for each of them.
  if (!pMerch || (pMerch != m_pIndexHsi && pMerch != m_pIndexHscei)) return;
  UpdateIndexBar();
}

// ---- interaction ----

void CIoViewSingleReportEx::OnBrokerCommand(UINT nId) {
  if (!m_pMerchXml) return;
  CUserBlockManager* users = CUserBlockManager::Instance();
  if (!users || nId < 41001) return;
  CArray<T_Block, T_Block&> blocks;
  users->GetBlocks(blocks);
  // Command 41001 is the first user block, 41003 the third (index 2). Smaller numbers were turned
  // away above, so the difference cannot wrap, and numbers past the end of the list do nothing.
  const int k = static_cast<int>(nId - 41001);
  if (k < blocks.GetSize()) users->AddMerchToUserBlock(m_pMerchXml, blocks[k].m_StrName, 1, true, true);
}

void CIoViewSingleReportEx::ToggleBrokerNumbers() {
  // The flag changes first, so the calls that follow run with the new state. Both broker queues
  // are refilled before the layout is recalculated and the window repainted at once.
  m_bShowBrokerNumber = m_bShowBrokerNumber ? 0 : 1;
  SetColumnWidths(!m_bShowBrokerNumber);
  UpdateBrokerQueue(true, false);
  UpdateBrokerQueue(false, false);
  RecalcLayout(0);
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CIoViewSingleReportEx::OnVDataRealtimeLevel2Update(CMerch* pMerch) {
  // Read before the base class handles the update. The fill counter shows afterwards whether that
  // call really filled the broker queues; if not, the flag stays clear and the next update for
  // this merch tries again.
  const bool first = !m_bFirstFill && pMerch && pMerch == m_pMerchXml;
  const int before = m_iBrokerFills;
  CIoViewBigLucky::OnVDataRealtimeLevel2Update(pMerch);
  if (first && m_iBrokerFills != before) {
    SetColumnWidths(!m_bShowBrokerNumber);
    m_bFirstFill = 1;
  }
}
