// The single-stock quote panel's fixed page: captions of the stock and the
// warrant layout, merged areas, border lines, column fitting, the VCM/CAS
// side grid's captions and the small text helpers.
#include <algorithm>

#include "BigLuckyQuote.h"
#include "FaceScheme.h"
#include "GridQuoteCells.h"
#include "IoViewBigLucky.h"
#include "Language.h"
#include "Merch.h"
#include "TradeListCells.h"

namespace {

using biglucky::kFmtCentred;
using biglucky::kFmtLeft;
using biglucky::kFmtTopLeft;
using namespace biglucky::border;

// One caption and its cell. With a key the text goes through LgTranslateText, with key and text
// both passed on; without one it is used as it stands.
struct T_PanelCaption {
  int row, col;
  const char16_t* key;  // null: literal
  const char16_t* text;
};

// both layouts
const T_PanelCaption kPanelCommonCaptions[] = {
    {2, 0, u"IoViewSingleReport_2574_2", u"最高"},  {3, 0, nullptr, u"最低"},
    {4, 0, u"IoViewSingleReport_2581_1", u"开市"},  {5, 0, u"IoViewSingleReport_2588_1", u"昨收"},
    {6, 0, u"IoViewSingleReport_2617_1", u"均价"},  {7, 0, u"IoViewSingleReport_2624_1", u"差价"},
    {10, 0, u"IoViewSingleReport_2602_1", u"成交股数"}, {11, 0, u"IoViewSingleReport_2609_1", u"成交金额"},
    {12, 0, u"IoViewSingleReport_1852_0", u"资金流向"}, {13, 0, u"IoViewSingleReport_752_0", u"每手股数"},
    {14, 0, u"IoViewSingleReport_818_0", u"货币"},  {2, 2, u"IoViewSingleReport_2633_1", u"涨跌"},
    {3, 2, u"IoViewSingleReport_2640_1", u"涨跌幅"},
};

// These share their cells with the warrant table, which writes one more, (14, 2). ResetPage blanks
// the whole page before setting captions, so that caption does not linger after a change to a
// stock.
const T_PanelCaption kPanelStockCaptions[] = {
    {8, 0, u"IoViewSingleReport_861_0", u"市盈率"},    {9, 0, u"IoViewSingleReport_867_0", u"周息(厘)"},
    {4, 2, u"IoViewSingleReport_849_0", u"市值百万"},  {5, 2, u"IoViewSingleReport_850_0", u"发行股数"},
    {6, 2, u"IoViewSingleReport_966_0", u"10天均线"},  {7, 2, u"IoViewSingleReport_967_0", u"50天均线"},
    {8, 2, u"IoViewSingleReport_993_0", u"10天强弱"},  {9, 2, u"IoViewSingleReport_1065_0", u"10天摆动"},
    {10, 2, u"IoViewSingleReport_939_0", u"52周高位"}, {11, 2, u"IoViewSingleReport_940_0", u"52周低位"},
    {12, 2, nullptr, u"月高"},                         {13, 2, nullptr, u"月低"},
};

// The 52-week and month cells lie one row lower than in the stock layout: rows 11 to 14 against 10
// to 13. Code that fills them has to pick the row by layout.
const T_PanelCaption kPanelWarrantCaptions[] = {
    {8, 0, u"IoViewSingleReport_1090_0", u"换股比"},   {9, 0, u"IoViewSingleReport_1095_0", u"行使价"},
    {4, 2, u"IoViewSingleReport_1089_0", u"正股价"},   {5, 2, u"IoViewSingleReport_2633_1", u"涨跌"},
    {6, 2, u"IoViewSingleReport_2640_1", u"涨跌幅"},   {7, 2, u"IoViewSingleReport_1092_0", u"杠杆(倍)"},
    {8, 2, u"IoViewSingleReport_1093_0", u"溢价"},     {9, 2, u"IoViewSingleReport_1094_0", u"街货量"},
    {10, 2, nullptr, u"到期日"},                       {11, 2, u"IoViewSingleReport_939_0", u"52周高位"},
    {12, 2, u"IoViewSingleReport_940_0", u"52周低位"}, {13, 2, nullptr, u"月高"},
    {14, 2, nullptr, u"月低"},
};

CString PanelCaptionText(const T_PanelCaption& c) { return c.key ? LgTranslateText(c.key, c.text) : CString(c.text); }

}  // namespace

// ---- helpers ----

void CIoViewBigLucky::SetMergedCellText(int iRow, int iCol, const CString& StrText, COLORREF clrText, DWORD dwFormat,
                                        int bBold) {
  // A merged area keeps its text in its origin cell, so any cell of the area may be named: for the
  // area from (3, 4) to (4, 4), a call with (4, 4) writes to (3, 4).
  const CCellID origin = m_GridPage.GetMergeOrigin(iRow, iCol);
  CGridCellBase* cell = m_GridPage.GetCell(origin.row, origin.col);
  if (!cell) return;
  // Bold takes effect only once CreatePanelFonts has made the font. Before that the cell keeps the
  // font it has.
  if (bBold && m_pBoldFont) cell->SetFont(m_pBoldFont);
  cell->SetBackClr(Colour(ESCBackground));
  cell->SetFormat(dwFormat);
  cell->SetTextClr(clrText);
  m_GridPage.SetMergedCellBkColor(iRow, iCol, Colour(ESCBackground));
  cell->SetText(StrText);
}

void CIoViewBigLucky::CreatePanelFonts() {
  const LOGFONT* base = GetIoViewFont(ESFNormal);
  // The view's own font comes first, the face scheme's second. With neither, the function returns
  // before the delete, so the fonts made earlier remain usable.
  if (!base && CFaceScheme::Instance()) base = CFaceScheme::Instance()->GetSysFont(ESFNormal);
  if (!base) return;
  delete m_pBoldFont;
  m_pBoldFont = new LOGFONT{};
  *m_pBoldFont = *base;
  // The cast cuts towards zero: a height of -20 becomes -26, and -15 gives -19.5 and so -19.
  m_pBoldFont->lfHeight = static_cast<LONG>(base->lfHeight * 1.3);
  m_pBoldFont->lfWeight = 800;
  LOGFONT lf = *base;
  lf.lfWeight += 100;
  // This enlarges the font as long as lfHeight is negative, the form in which Windows takes it as
  // character height: -16 becomes -22.
  lf.lfHeight -= 6;
  // The former CFont is destroyed by this assignment, as the member owns it.
  m_pPanelFont = std::make_unique<CFont>();
  m_pPanelFont->CreateFontIndirect(&lf);
}

void CIoViewBigLucky::CalcRowHeight() {
  // The text is measured in the window's own device context, so without a window the old row
  // height stays.
  if (!GetSafeHwnd()) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(ESFNormal));
  // The height of a sample of Chinese text plus 10 pixels, so a text height of 16 gives rows of
  // 26.
  m_iRowHeight = dc.GetTextExtent(CString(u"测试")).cy + 10;
  // The former font has to be selected back before the device context is released.
  dc.SelectObject(old);
}

int CIoViewBigLucky::IsHKMarketMerch(CMerch* pMerch) {
  // A null argument asks about the shown merch, which is how SetPageCaptions calls it.
  return IsHKShareMerch(pMerch ? pMerch : m_pMerchXml);
}

CString CIoViewBigLucky::PadCountText(int iCount, int iWidth) {
  if (iCount < 0) iCount = 0;
  // Zero is shown as blanks as wide as a padded number: 5 spaces for width 2 and 7 for width 3,
  // which is twice the width plus one. Any other width gives an empty text.
  if (iCount == 0) return iWidth == 2 ? CString(u"     ") : iWidth == 3 ? CString(u"       ") : CString();
  CString digits;
  digits.Format(u"%d", iCount);
  // Two spaces stand in for each missing digit, and one more is put in front. A count of 7 in
  // width 3 has a pad of 4 and gets five spaces; 123 gets one; 1234 is too long and comes back
  // bare.
  const int pad = 2 * (iWidth - digits.GetLength());
  if (pad < 0) return digits;
  CString out;
  for (int i = 0; i < pad + 1; ++i) out += u" ";
  return out + digits;
}

CString CIoViewBigLucky::PadTextToWidth(const CString& StrText, float fWidth) {
  return tradecells::PadToWidth(StrText, fWidth);
}

CString CIoViewBigLucky::LevelText(const CString& StrVolume, int iCount, int iWidth, bool bBid) {
  CString t;
  // Without a count there are no brackets. A volume of 500 with count 12 and width 2 gives "500(
  // 12) " on the bid side, and "500( 12)" followed by two spaces on the other.
  if (iCount == 0)
    t.Format(u"%s  ", StrVolume.GetString());
  else
    t.Format(bBid ? u"%s(%s) " : u"%s(%s)", StrVolume.GetString(), PadCountText(iCount, iWidth).GetString());
  return bBid ? t : t + u"  ";
}

// ---- captions ----

void CIoViewBigLucky::SetCaption(int iRow, int iCol, const CString& StrText, DWORD dwFormat, COLORREF clrText) {
  CGridCellBase* cell = m_GridPage.GetCell(iRow, iCol);
  if (!cell) return;
  cell->SetFormat(dwFormat);
  cell->SetTextClr(clrText);
  cell->SetBackClr(Colour(ESCBackground));
  cell->SetText(StrText);
}

void CIoViewBigLucky::SetPageCaptions() {
  // The captions go into existing cells, so the grid must have its window, rows and columns first.
  if (m_GridPage.GetRowCount() < 1 || m_GridPage.GetColumnCount() < 1 || !m_GridPage.GetSafeHwnd()) return;
  const COLORREF text = Colour(ESCText);
  SetCaption(0, 4, LgConvertTS(u"成交对比"), kFmtCentred, text);
  SetCaption(1, 4, LgConvertTS(u"委托对比"), kFmtCentred, text);
  for (const T_PanelCaption& c : kPanelCommonCaptions) SetCaption(c.row, c.col, PanelCaptionText(c), kFmtLeft, text);
  if (m_GridPage.GetCell(0, 5)) {
    // The class is changed before the caption is set, so that the format and colours land on the
    // bar cell. ResetPage finds this cell again by casting to the same class.
    m_GridPage.SetCellType(0, 5, RUNTIME_CLASS(CGridCellPercent));
    SetCaption(0, 5, u"", kFmtCentred, text);
  }
  if (m_GridPage.GetCell(1, 5)) {
    m_GridPage.SetCellType(1, 5, RUNTIME_CLASS(CGridCellIndexScale));
    SetCaption(1, 5, u"", kFmtCentred, text);
  }
  // The shown merch decides the layout, so m_pMerchXml has to be the new one before the captions
  // are set.
  if (IsHKMarketMerch())
    for (const T_PanelCaption& c : kPanelStockCaptions) SetCaption(c.row, c.col, PanelCaptionText(c), kFmtLeft, text);
  else
    for (const T_PanelCaption& c : kPanelWarrantCaptions) SetCaption(c.row, c.col, PanelCaptionText(c), kFmtLeft, text);
  // Headings that MergePageCells spreads over several cells go through SetMergedCellText, so that
  // the whole area gets the background. Single cells use SetCaption.
  SetMergedCellText(2, 4, LgTranslateText(u"IoViewSingleReport_1066_0", u"交易记录"), text, kFmtCentred, 0);
  SetCaption(2, 6, LgTranslateText(u"IoViewSingleReport_1204_0", u"买入"), kFmtCentred, Colour(ESCBuyBrokerage));
  SetCaption(2, 7, LgTranslateText(u"IoViewSingleReport_1212_0", u"卖出"), kFmtCentred, Colour(ESCSellBrokerage));
  SetMergedCellText(3, 4, LgTranslateText(u"IoViewPrice_3241_0", u"现价"), text, kFmtCentred, 1);
  SetCaption(15, 0, LgTranslateText(u"IoViewSingleReport_1194_1", u"买入经纪"), kFmtCentred, Colour(ESCBuyBrokerage));
  SetCaption(15, 7, LgTranslateText(u"IoViewSingleReport_1230_1", u"卖出经纪"), kFmtCentred, Colour(ESCSellBrokerage));
  SetCaption(26, 0, LgTranslateText(u"IoViewSingleReport_1067_0", u"A股编号"), kFmtCentred, text);
  SetCaption(26, 2, LgTranslateText(u"IoViewSingleReport_1068_0", u"A股现价"), kFmtCentred, text);
  SetCaption(26, 4, LgTranslateText(u"IoViewSingleReport_2633_1", u"涨跌"), kFmtCentred, text);
  SetCaption(26, 6, LgTranslateText(u"IoViewSingleReport_1069_0", u"AH差价"), kFmtCentred, text);
  SetCaption(28, 0, LgTranslateText(u"IoViewSingleReport_1088_0", u"认股证:"), kFmtCentred, text);
  SetCaption(29, 0, LgTranslateText(u"IoViewSingleReport_1666_0", u"前页"), kFmtCentred, Colour(ESCOtherFilds));
  SetCaption(30, 0, LgTranslateText(u"IoViewSingleReport_1708_0", u"后页"), kFmtCentred, Colour(ESCOtherFilds));
}

void CIoViewBigLucky::SetVcmCasCaptions() {
  if (m_GridSide.GetRowCount() < 1 || m_GridSide.GetColumnCount() < 1) return;
  // Listed with the VCM block first, but placed by row number. UpdateVcmCasCells writes the values
  // in column 1 by the same numbers, so a row moved here must be moved there too.
  static const T_PanelCaption rows[] = {
      {7, 0, nullptr, u" VCM"},
      {8, 0, u"IoViewSingleReport_2471_5", u"参考价"},
      {9, 0, u"IoViewSingleReport_2471_3", u"开始时间"},
      {10, 0, u"IoViewSingleReport_2471_4", u"结束时间"},
      {11, 0, u"IoViewSingleReport_2471_6", u"最高价"},
      {12, 0, u"IoViewSingleReport_2471_7", u"最低价"},
      {0, 0, nullptr, u" CAS"},
      {1, 0, u"IoViewSingleReport_2471_5", u"参考价"},
      {2, 0, u"IoViewSingleReport_2471_6", u"最高价"},
      {3, 0, u"IoViewSingleReport_2471_7", u"最低价"},
      {4, 0, u"IoViewSingleReport_2471_8", u"买卖盘差额"},
      {5, 0, u"IoViewSingleReport_2471_9", u"买卖盘差额方向"},
      {6, 0, nullptr, u"沽空金額"},
  };
  const COLORREF text = Colour(ESCPriceField), back = Colour(ESCBackground);
  // The table holds keys and the texts are looked up on each call, so calling this again takes up
  // a change of language.
  for (const T_PanelCaption& c : rows)
    if (CGridCellBase* cell = m_GridSide.GetCell(c.row, c.col)) {
      cell->SetFormat(kFmtTopLeft);
      cell->SetTextClr(text);
      cell->SetBackClr(back);
      cell->SetText(PanelCaptionText(c));
    }
}

// ---- merges, borders, widths ----

void CIoViewBigLucky::MergePageCells() {
  if (!m_GridPage.GetSafeHwnd()) return;
  SetColumnWidths(!m_bShowBrokerNumber);
  // Each entry is first row, first column, last row, last column, both ends included: {0, 5, 0, 7}
  // joins columns 5 to 7 of row 0.
  static const int areas[][4] = {{0, 1, 0, 3}, {1, 1, 1, 3}, {0, 5, 0, 7}, {1, 5, 1, 7}, {2, 4, 2, 5},
                                 {3, 4, 4, 4}, {3, 5, 4, 5}, {3, 6, 4, 6}, {3, 7, 4, 7}};
  for (const auto& a : areas) m_GridPage.MergeCells(a[0], a[1], a[2], a[3]);
  // The ten trade record rows, each with columns 4 and 5 joined. SetPageBorders puts the tick
  // cells in column 4 of the same rows.
  for (int r = 5; r <= 14; ++r) m_GridPage.MergeCells(r, 4, r, 5);
  // Columns 0 and 7 stay separate, as they carry the two broker captions.
  m_GridPage.MergeCells(15, 1, 15, 6);
  m_GridPage.MergeCells(27, 0, 27, 6);
  for (int r = 28; r <= 30; ++r) m_GridPage.MergeCells(r, 1, r, 7);
}

void CIoViewBigLucky::SetPageBorders() {
  if (!m_GridPage.GetSafeHwnd()) return;
  auto add = [&](CGridCtrl& g, int r, int c, DWORD f) {
    // A missing cell, or one not derived from CGridCellSys, gives a null cast and is passed over.
    if (auto* cell = dynamic_cast<CGridCellSys*>(g.GetCell(r, c))) cell->SetBorderFlags(f, false);
  };
  const int cols = m_GridPage.GetColumnCount();
  for (int r : {1, 14, 15, 25, 26, 27})
    for (int c = 0; c < cols; ++c) add(m_GridPage, r, c, kBottomDot);
  for (int r : {2, 3})
    for (int c = 4; c <= 7; ++c) add(m_GridPage, r, c, kBottomDot);
  for (int r = 5; r <= 14; ++r) {
    // The class is changed before the border is set, so that the border lands on the final cell.
    // One that already is a CGridCellTick is left alone, which matters because ResetPage runs this
    // again on a filled page.
    if (m_GridPage.GetCell(r, 4) && !dynamic_cast<CGridCellTick*>(m_GridPage.GetCell(r, 4)))
      m_GridPage.SetCellType(r, 4, RUNTIME_CLASS(CGridCellTick));
    add(m_GridPage, r, 4, kRightDot | (r == 14 ? kBottomDot : 0));
  }
  // Naming std::pair in the first entry fixes the element type for the bare braces after it;
  // without it the list would not compile.
  for (auto [r, c] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 4}, {3, 4}, {4, 4}, {3, 6}, {4, 6}})
    add(m_GridPage, r, c, kRightDot);
  for (int r = 2; r <= 14; ++r)
    for (int c : {1, 3, 5}) add(m_GridPage, r, c, kRightDot);
  for (int r = 5; r <= 14; ++r) add(m_GridPage, r, 4, kRightDot);
  for (int r = 16; r <= 25; ++r) add(m_GridPage, r, 3, kRightDot);
  for (int c = 0; c <= 6; ++c) add(m_GridPage, 26, c, kRightDot);
  for (int r = 28; r <= 30; ++r) add(m_GridPage, r, 0, kRightDot);
  // The outer frame runs down columns 0 and 7, which ties it to a page of eight columns.
  for (int r = 0; r < m_GridPage.GetRowCount(); ++r) {
    add(m_GridPage, r, 0, kLeftSolid);
    add(m_GridPage, r, 7, kRightSolid);
  }
  for (auto [r, c] : {std::pair{0, 4}, {1, 4}, {15, 4}, {28, 1}, {29, 1}}) add(m_GridPage, r, c, kRightSolid);
  add(m_GridPage, 30, 1, kRightSolid | kBottomSolid);
  for (int c = 0; c < cols; ++c) add(m_GridPage, 30, c, kBottomSolid);
  // The side grid may not have been created yet, and then only the page gets its lines.
  if (m_GridSide.GetSafeHwnd()) {
    add(m_GridSide, 0, 0, kTopDot);
    add(m_GridSide, 0, 1, kTopDot);
    add(m_GridSide, 12, 0, kBottomDot);
    add(m_GridSide, 12, 1, kBottomDot);
    for (int r = 0; r < m_GridSide.GetRowCount(); ++r)
      for (int c = 0; c < 2; ++c) add(m_GridSide, r, c, kRightDot);
  }
}

void CIoViewBigLucky::SetColumnWidths(int) {
  if (!m_GridPage.GetSafeHwnd() || m_GridPage.GetColumnCount() < 1) return;
  m_GridPage.FitColumnsToText(20, 20);
  // The side grid is stretched only while its panel is available and open.
  if (m_GridSide.GetSafeHwnd() && m_bPanelAvailable && m_bPanelOpen) m_GridSide.ExpandColumnsToFit(TRUE);
  // New column widths change the size of the grid's content, so the layout is computed afterwards.
  RecalcLayout(0);
}

void CIoViewBigLucky::ResetPage() {
  if (!m_GridPage.GetSafeHwnd()) return;
  // Blanks every cell, captions included, so this must come before the captions and names are
  // written.
  for (int r = 0; r < m_GridPage.GetRowCount(); ++r)
    for (int c = 0; c < m_GridPage.GetColumnCount(); ++c)
      if (CGridCellBase* cell = m_GridPage.GetCell(r, c)) cell->SetText(u"");
  // the bars show no figures of the previous merch either
  if (auto* orders = dynamic_cast<CGridCellIndexScale*>(m_GridPage.GetCell(1, 5))) orders->m_fLeft = orders->m_fRight = 0;
  // A cell that has not been given its bar class yet casts to null and is skipped; SetPageCaptions
  // below sets the class.
  if (auto* volumes = dynamic_cast<CGridCellPercent*>(m_GridPage.GetCell(0, 5)))
    volumes->m_fTotal = volumes->m_fPartA = volumes->m_fPartB = 0;
  SetPageCaptions();
  UpdateNameCells();
  // Comes last, after SetPageCaptions has settled the classes of the bar cells.
  SetPageBorders();
}
