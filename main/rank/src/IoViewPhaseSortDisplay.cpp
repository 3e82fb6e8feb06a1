// The phase sort's display: the title line, the column catalogue and the
// columns of each sort type, the cells, the header sort, the tab bar of block
// choices, the context menu, the export and the element.
#include <algorithm>
#include <cstring>
#include <ctime>

#include "AbsCenterManager.h"
#include "BlockManager.h"
#include "ExcelExchange.h"
#include "FloatFormat.h"
#include "FormulaHooks.h"
#include "GridQuoteCells.h"
#include "ImageHelper.h"
#include "IoViewPhaseSort.h"
#include "IoViewShare.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "Merch.h"
#include "NewMenu.h"
#include "GuiTabSkin.h"
#include "SkinManager.h"
#include "UtilTool.h"
#include "ViewContextMenu.h"

namespace {

// Turns a finished ranking run, held in m_Displayed as securities and results at matching indexes,
// into a grid with a title and block tabs. ShowResults chooses the columns, fills the rows, sizes
// them and rebuilds the title; header sorts move grid rows only, so m_Displayed keeps the block
// order. Tabs, menus and the parameter dialog edit a copy of the parameters and pass it to
// DoPhaseSort, while a change of sort type alone reuses the results. m_Param describes what is
// displayed; m_LastParam is read from and written to the XML and stands in while m_Param's range
// has its start after its end.
CIoViewPhaseSort* s_pSortingView = nullptr;

CString Ps(const char16_t* key, const char16_t* text) { return LgTranslateText(key, text); }

// The value a numeric column sorts by.
float SortNumber(CIoViewPhaseSort::E_PhaseHeaderType k, const T_PhaseSortCalcReslt& r) {
  switch (k) {
    // A zero base gives 0 instead of a division by zero. A rise from 10 to 11 gives 0.1 here,
    // while the amplitude is scaled to percent; the difference is harmless because a sort compares
    // values of one column only.
    case CIoViewPhaseSort::EPHTRangeChange: return r.m_fPreClose != 0.f ? (r.m_fClose - r.m_fPreClose) / r.m_fPreClose : 0.f;
    case CIoViewPhaseSort::EPHTTurnover: return r.m_fTradeRate;
    case CIoViewPhaseSort::EPHTVolumeChange: return r.m_fVolumeChange;
    case CIoViewPhaseSort::EPHTAmplitude: return r.m_fLow != 0.f ? (r.m_fHigh - r.m_fLow) / r.m_fLow * 100.f : 0.f;
    case CIoViewPhaseSort::EPHTPreClose: return r.m_fPreClose;
    case CIoViewPhaseSort::EPHTHigh: return r.m_fHigh;
    case CIoViewPhaseSort::EPHTLow: return r.m_fLow;
    case CIoViewPhaseSort::EPHTClose: return r.m_fClose;
    case CIoViewPhaseSort::EPHTVolume: return r.m_fVolume;
    case CIoViewPhaseSort::EPHTAmount: return r.m_fAmount;
    case CIoViewPhaseSort::EPHTMarketShare: return r.m_fMarketRate;
    // The number, code and name columns end here with 0. Code and name are sorted by their text
    // instead, and the number column restores the block order.
    default: return 0.f;
  }
}

}  // namespace

// ---- columns ----

CIoViewPhaseSort::T_ColumnHeader CIoViewPhaseSort::GetColumnHeader(E_PhaseHeaderType eType) {
  // Indexed directly by E_PhaseHeaderType, so the rows must stay in the enum's order. Width counts
  // average characters; header and row are multiples of the grid's default cell height. The two
  // 1.5 rows are the columns whose cells hold two lines.
  const struct {
    const char16_t* key;
    const char16_t* title;
    float width, header, row;
  } catalogue[] = {{nullptr, u"    ", 5, 1, 1},
                   {u"IoViewPhaseSort_2519_0", u"代码", 5, 1, 1},
                   {u"IoViewPhaseSort_2520_0", u"名称", 15, 1, 1},
                   {u"IoViewPhaseSort_2521_0", u"涨跌幅度", 8, 1, 1.5f},
                   {u"IoViewPhaseSort_2522_0", u"换手率%", 8, 1, 1},
                   {u"IoViewPhaseSort_2523_0", u"5日量变%", 8, 1, 1},
                   {u"IoViewPhaseSort_2524_0", u"震荡幅度", 8, 1, 1.5f},
                   {u"IoViewPhaseSort_2525_0", u"前收盘", 8, 1, 1},
                   {u"IoViewPhaseSort_2526_0", u"最高", 8, 1, 1},
                   {u"IoViewPhaseSort_2527_0", u"最低", 8, 1, 1},
                   {u"IoViewPhaseSort_2528_0", u"收盘", 8, 1, 1},
                   {u"IoViewPhaseSort_2529_0", u"成交量", 8, 1, 1},
                   {u"IoViewPhaseSort_2530_0", u"总金额", 8, 1, 1},
                   {u"IoViewPhaseSort_2531_0", u"市场比", 8, 1, 1},
                   {nullptr, u"", 0, 1, 1}};
  // A type outside the enum falls back to the last catalogue row, which has an empty title and
  // zero width, so the lookup stays within the table.
  const int k = eType >= EPHTNo && eType <= EPHTNone ? eType : EPHTNone;
  T_ColumnHeader h;
  h.m_StrTitle = catalogue[k].key ? Ps(catalogue[k].key, catalogue[k].title) : CString(catalogue[k].title);
  h.m_eType = static_cast<E_PhaseHeaderType>(k);
  h.m_fWidth = catalogue[k].width;
  h.m_fHeaderHeight = catalogue[k].header;
  h.m_fRowHeight = catalogue[k].row;
  return h;
}

void CIoViewPhaseSort::ColumnsOfSortType(int iSortType, CArray<E_PhaseHeaderType>& aOut) {
  // Each row is a permutation of the types 0 to 13 that puts the ranked value in column 3, right
  // after the three fixed columns. The range change takes the place the ranked value left: for
  // sort type 1, turnover (4) moves to column 3 and range change (3) to column 12.
  static const int orders[4][14] = {{0, 1, 2, 3, 7, 8, 9, 10, 6, 11, 12, 13, 4, 5},
                                    {0, 1, 2, 4, 7, 8, 9, 10, 6, 11, 12, 13, 3, 5},
                                    {0, 1, 2, 5, 7, 8, 9, 10, 6, 11, 12, 13, 4, 3},
                                    {0, 1, 2, 6, 7, 8, 9, 10, 3, 11, 12, 13, 4, 5}};
  aOut.RemoveAll();
  // An unknown sort type gets the column order of type 0.
  const int t = iSortType >= 0 && iSortType < 4 ? iSortType : 0;
  for (int k : orders[t]) aOut.Add(static_cast<E_PhaseHeaderType>(k));
}

// Formats one cell and reports its colour through pColour, which may be null. A colour of -1 means
// the cell has none of its own, and FillRows then uses ESCKeep. The number column yields an empty
// text here because only the caller knows the row.
CString CIoViewPhaseSort::CellText(E_PhaseHeaderType eType, CMerch* m, const T_PhaseSortCalcReslt& r, int* pColour) {
  if (pColour) *pColour = -1;
  // Prices use the security's own number of decimals, or two when there is no security.
  const LONG dec = m ? m->m_iSaveDec : 2;
  // Builds a two-line text, the difference above its percentage of the base, and also returns the
  // percentage. A close of 11 on a previous close of 10 gives 1 over 10 percent; a zero base gives
  // 0 percent.
  auto two = [&](float d, float base) {
    const float p = base != 0.f ? d / base * 100.f : 0.f;
    return std::make_pair(Float2String(d, dec) + u"\r\n" + Float2String(p, dec, 0, 0, 1), p);
  };
  switch (eType) {
    case EPHTCode: return m ? m->m_StrMerchCode : CString();
    case EPHTName: return m ? CUtilTool::GetInistance().GetMerchNameUseLanguage(*m) : CString();
    case EPHTRangeChange: {
      auto [t, p] = two(r.m_fClose - r.m_fPreClose, r.m_fPreClose);
      // The small band around zero keeps rounding noise in the float from colouring an unchanged
      // price as a rise or a fall.
      if (pColour) *pColour = p > 0.000001f ? ESCRise : p < -0.000001f ? ESCFall : -1;
      return t;
    }
    // Turnover, volume change and market share are stored as fractions, so 0.035 is shown as 3.5.
    case EPHTTurnover: return Float2String(r.m_fTradeRate * 100.f, dec);
    case EPHTVolumeChange: return Float2String(r.m_fVolumeChange * 100.f, dec);
    case EPHTAmplitude: return two(r.m_fHigh - r.m_fLow, r.m_fLow).first;
    case EPHTPreClose: return Float2String(r.m_fPreClose, dec);
    case EPHTHigh: return Float2String(r.m_fHigh, dec);
    case EPHTLow: return Float2String(r.m_fLow, dec);
    case EPHTClose: return Float2String(r.m_fClose, dec);
    case EPHTVolume:
      if (pColour) *pColour = ESCVolumn2;
      return Float2String(r.m_fVolume, 0, 1);  // shares, as the bars count them
    case EPHTAmount:
      if (pColour) *pColour = ESCAmount;
      return Float2String(r.m_fAmount, 0, 1);
    case EPHTMarketShare: return Float2String(r.m_fMarketRate * 100.f, dec);
    default: return CString();
  }
}

// Needs m_aColumns and the row count in place, because widths are set per column and heights per
// row. ShowResults therefore calls it after FillRows, and a skin change calls it again for the new
// fonts.
void CIoViewPhaseSort::ApplyWidthsAndHeights() {
  if (!m_Grid.m_hWnd) return;
  int unit = 8;
  {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetIoViewFontObject(ESFText));
    // The average width of two Latin and two Chinese characters in the text font is the unit for
    // the catalogue widths. With a unit of 8 pixels the name column, 15 units wide, gets 120. The
    // lower bound of 1 keeps columns from collapsing.
    unit = std::max<int>(1, dc.GetTextExtent(CString(u"HW髋测")).cx / 4);
    // The old font goes back before the device context is released at the end of this block, since
    // a GDI font should not stay selected in it.
    if (old) dc.SelectObject(old);
  }
  float header = 0.f, row = 0.f;
  for (INT_PTR c = 0; c < m_aColumns.GetSize(); ++c) {
    const T_ColumnHeader h = GetColumnHeader(m_aColumns[c]);
    if (h.m_fWidth > 0) m_Grid.SetColumnWidth(static_cast<int>(c), static_cast<int>(h.m_fWidth * static_cast<float>(unit)));
    // The tallest request among the shown columns decides for the whole grid. The range change and
    // amplitude columns appear in all four orders, so a default height of 20 gives data rows of 30
    // and a header of 20.
    header = std::max(header, h.m_fHeaderHeight);
    row = std::max(row, h.m_fRowHeight);
  }
  const int h = m_Grid.GetDefCellHeight();
  const int hh = header > 0 ? static_cast<int>(static_cast<float>(h) * header) : h;
  const int rh = row > 0 ? static_cast<int>(static_cast<float>(h) * row) : h;
  m_Grid.GetDefaultCell(FALSE, FALSE)->SetFont(GetIoViewFont(ESFBig));
  for (BOOL fc : {FALSE, TRUE}) m_Grid.GetDefaultCell(TRUE, fc)->SetFont(GetIoViewFont(ESFNormal));
  m_Grid.GetDefaultCell(FALSE, TRUE)->SetFont(GetIoViewFont(ESFNormal));
  for (int r = 0; r < m_Grid.GetRowCount(); ++r) m_Grid.SetRowHeight(r, r < m_Grid.GetFixedRowCount() ? hh : rh);
}

// Writes the rows in the order of m_Displayed, which is the block order, and so also undoes a
// header sort. m_aColumns and the grid's column count must be set first.
void CIoViewPhaseSort::FillRows() {
  const INT_PTR n = m_Displayed.m_aMerchs.GetSize();
  // Taken before the row count changes, so that the check at the end can tell whether a shorter
  // list has cut off the focused row.
  const CCellID focus = m_Grid.GetFocusCell();
  // The extra row is the header in row 0, so the security at index i is shown in row i + 1.
  m_Grid.SetRowCount(static_cast<int>(n) + 1);
  const bool userBlock = CBlockConfig::Instance()->IsUserBlock(m_Param.m_iBlockId);
  for (INT_PTR i = 0; i < n; ++i) {
    CMerch* m = m_Displayed.m_aMerchs[i];
    const int r = static_cast<int>(i) + 1;
    // A security without a result at its index is shown with a default-constructed one. The const
    // reference keeps that temporary alive for the rest of the loop body.
    const T_PhaseSortCalcReslt& res = i < m_Displayed.m_aResults.GetSize() ? m_Displayed.m_aResults[i] : T_PhaseSortCalcReslt();
    for (INT_PTR c = 0; c < m_aColumns.GetSize(); ++c) {
      const E_PhaseHeaderType k = m_aColumns[c];
      const int col = static_cast<int>(c);
      int colour = -1;
      CString t;
      if (k == EPHTNo)
        t.Format(u"%d", r);
      else
        t = CellText(k, m, res, &colour);
      m_Grid.SetItemText(r, col, t);
      m_Grid.SetItemFgColour(r, col, GetIoViewColor(colour >= 0 ? colour : ESCKeep));
      m_Grid.SetItemTextFormat(r, col, k == EPHTRangeChange || k == EPHTAmplitude ? (DT_RIGHT | DT_VCENTER | DT_NOPREFIX)
                                                                                 : (DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX));
      // The number is kept beside the text because ComparePhaseRows compares these values; the
      // formatted text would order 10 before 9.
      if (CGridCellBase* cell = m_Grid.GetCell(r, col)) cell->SetSortValue(SortNumber(k, res));
      // The cell in column 0 carries the security's pointer, and GetIoViewMerch reads it back from
      // there. The number column must therefore stay first in each column order.
      if (k == EPHTNo) m_Grid.SetItemData(r, col, reinterpret_cast<LPARAM>(m));
      if (k == EPHTCode) m_Grid.SetItemFgColour(r, col, GetIoViewColor(ESCProductCode));
      if (k == EPHTName && m) {
        // Names take the colour of the user block that holds the security, unless a user block is
        // itself on display or the block's colour is the 0xff000000 marker for none.
        if (T_Block* b = CUserBlockManager::Instance()->GetBlockByMerch(m); b && b->m_clrBlock != 0xff000000 && !userBlock)
          m_Grid.SetItemFgColour(r, col, b->m_clrBlock);
        T_MarkDisplay mark;
        if (CGridCellBase* cell = m_Grid.GetCell(r, col)) {
          T_MarkShowInfo info;
          if (GetMerchMarkText(m, mark) && mark.m_bValid) {
            info.m_eMarkType = 1;
            info.m_clrMark = mark.m_clr;
            info.m_StrTip = mark.m_StrText;
          }
          // Set even when there is no valid mark: the empty info removes a mark left in this cell
          // by the security that was shown here before.
          cell->SetMarkShowInfo(info);
        }
      }
    }
  }
  // When the old focus no longer exists, it moves to the first data row, provided there is one.
  if (!m_Grid.IsValidCell(focus) && m_Grid.GetRowCount() > 1) m_Grid.SetFocusCellRC(1, 0);
}

// Rebuilds the whole grid from m_Displayed and m_Param without calculating anything. The columns
// come first because FillRows and the sizing loop over m_aColumns. A header sort is dropped, so a
// caller that wants one must sort again afterwards, as SetSortType does.
void CIoViewPhaseSort::ShowResults() {
  if (!m_Grid.m_hWnd) return;
  ColumnsOfSortType(m_Param.m_eSortType, m_aColumns);
  m_Grid.SetColumnCount(static_cast<int>(m_aColumns.GetSize()));
  m_Grid.SetFixedRowCount(1);
  m_Grid.SetFixedColumnCount(3);
  m_Grid.SetSortColumn(-1);
  m_iSortColumn = -1;
  for (INT_PTR c = 0; c < m_aColumns.GetSize(); ++c) {
    m_Grid.SetItemText(0, static_cast<int>(c), GetColumnHeader(m_aColumns[c]).m_StrTitle);
    m_Grid.SetItemFgColour(0, static_cast<int>(c), GetIoViewColor(ESCKeep));
  }
  FillRows();
  ApplyWidthsAndHeights();
  BuildTitle();
  m_Grid.Refresh();
}

// Rewrites only the text of column 0 after a sort, so the numbers run from 1 downwards again while
// each row keeps its security pointer.
void CIoViewPhaseSort::RenumberRows() {
  for (int r = 1; r < m_Grid.GetRowCount(); ++r) {
    CString t;
    t.Format(u"%d", r);
    m_Grid.SetItemText(r, 0, t);
  }
}

void CIoViewPhaseSort::SortByColumnKind(E_PhaseHeaderType eType) {
  for (INT_PTR c = 0; c < m_aColumns.GetSize(); ++c)
    if (m_aColumns[c] == eType) {
      // With no sort column set, OnFixedRowClick takes the click as one on a new column and sorts
      // descending; otherwise a repeated call would turn the direction.
      m_Grid.SetSortColumn(-1);
      CCellID cell(0, static_cast<int>(c));
      OnFixedRowClick(&cell);
      return;
    }
}

// Changes the ranking without a new run, since the results already hold the values for all four
// types. Values outside 0 to 3 are ignored. Both parameter sets are updated so that the choice
// also reaches the XML.
void CIoViewPhaseSort::SetSortType(int iSortType) {
  if (iSortType < 0 || iSortType >= 4) return;
  m_Param.m_eSortType = iSortType;
  m_LastParam.m_eSortType = iSortType;
  ShowResults();
  // The four ranked column types follow each other in the enum from EPHTRangeChange in sort type
  // order: type 2 gives 3 + 2 = 5, the volume change.
  SortByColumnKind(static_cast<E_PhaseHeaderType>(EPHTRangeChange + iSortType));
  if (m_hWnd) Invalidate();
}

// ---- sorting ----

namespace {
int CALLBACK ComparePhaseRows(LPARAM a, LPARAM b, LPARAM) {
  auto* ca = reinterpret_cast<CGridCellBase*>(a);
  auto* cb = reinterpret_cast<CGridCellBase*>(b);
  // A missing cell counts as equal to any other, so it is never dereferenced.
  if (!ca || !cb) return 0;
  const float x = ca->GetSortValue(), y = cb->GetSortValue();
  return x < y ? -1 : (x > y ? 1 : 0);
}
}  // namespace

void CIoViewPhaseSort::OnFixedRowClick(CCellID* pCell) {
  // Besides a valid cell, the sort requires that the displayed block still exists; otherwise the
  // click does nothing.
  if (!pCell || !m_Grid.IsValidCell(*pCell) || !CBlockConfig::Instance()->FindBlock(m_Param.m_iBlockId)) return;
  if (pCell->col < 0 || pCell->col >= m_aColumns.GetSize()) return;
  const E_PhaseHeaderType k = m_aColumns[pCell->col];
  if (k == EPHTNo) {
    // No sort column means the rows are already in block order, so refilling them would change
    // nothing.
    if (m_Grid.GetSortColumn() < 0) return;
    // block order again
    m_Grid.SetSortColumn(-1);
    m_iSortColumn = -1;
    FillRows();
    m_Grid.Refresh();
    return;
  }
  m_iSortColumn = pCell->col;
  s_pSortingView = this;
  // a click on the sort column turns the direction; another column starts descending
  const BOOL ascending = pCell->col == m_Grid.GetSortColumn() ? !m_Grid.GetSortAscending() : FALSE;
  // Code and name have no numeric sort value and are compared by their text; the other columns use
  // the value stored by FillRows.
  if (k == EPHTCode || k == EPHTName)
    m_Grid.SortItemsWith(CGridCtrl::CompareCellText, pCell->col, ascending);
  else
    m_Grid.SortItemsWith(ComparePhaseRows, pCell->col, ascending);
  s_pSortingView = nullptr;
  // The row numbers moved along with their rows and have to be written anew.
  RenumberRows();
  m_Grid.Refresh();
}

// ---- the element, title and activation ----

bool CIoViewPhaseSort::FromXml(TiXmlElement* e) {
  // Element name and view type are checked before anything is changed, so a foreign element leaves
  // the view untouched.
  if (!e || std::strcmp(e->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = e->Attribute(GetXmlElmAttrIoViewType());
  if (!type || qtstr::FromUtf8(type) != GetXmlTypeName()) return false;
  FontsFromXml(e);
  ColorsFromXml(e);
  // Values go into m_LastParam, not m_Param, because reading the element starts no run. An absent
  // attribute leaves the present value in place, so the short element from GetDefaultXml is
  // accepted too.
  if (const char* s = e->Attribute("TimeStart")) m_LastParam.m_TimeStart = CGmtTime(atol(s));
  if (const char* s = e->Attribute("TimeEnd")) m_LastParam.m_TimeEnd = CGmtTime(atol(s));
  int v = 0;
  if (e->QueryIntAttribute("BlockId", &v) == TIXML_SUCCESS) m_LastParam.m_iBlockId = v;
  // only the four sort types: a negative one is not restored either
  if (e->QueryIntAttribute("SortType", &v) == TIXML_SUCCESS && v >= 0 && v < 4) m_LastParam.m_eSortType = v;
  if (e->QueryIntAttribute("PreWeight", &v) == TIXML_SUCCESS) m_LastParam.m_bDoPreWeight = v ? 1 : 0;
  // Follows ColorsFromXml because the tab colours are derived from the view's background, which
  // that call may have changed.
  ApplyTabColors(true);
  return true;
}

CString CIoViewPhaseSort::ToXml() {
  TiXmlElement e = StartXml();
  // the range last run or read, as the other parameters (a view that never ran gives back what it
  // was read with, not its empty range of the moment it was made)
  e.SetAttribute("TimeStart", static_cast<int>(m_LastParam.m_TimeStart.GetTime()));
  e.SetAttribute("TimeEnd", static_cast<int>(m_LastParam.m_TimeEnd.GetTime()));
  e.SetAttribute("SortType", m_LastParam.m_eSortType);
  e.SetAttribute("PreWeight", m_LastParam.m_bDoPreWeight ? 1 : 0);
  e.SetAttribute("BlockId", m_LastParam.m_iBlockId);
  return FinishXml(e) + u"\n";
}

CString CIoViewPhaseSort::GetDefaultXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), "IoViewPhaseSort");
  e.SetAttribute(GetXmlElmAttrMerchCode(), "");
  e.SetAttribute(GetXmlElmAttrMarketId(), "-1");
  TiXmlPrinter printer;
  e.Accept(&printer);
  return qtstr::FromUtf8(printer.CStr()) + u"\n";
}

void CIoViewPhaseSort::BuildTitle() {
  m_aTitle.RemoveAll();
  auto add = [&](const CString& t, COLORREF c) {
    T_TitleString s;
    s.m_StrText = t;
    s.m_clr = c;
    m_aTitle.Add(s);
  };
  CString head;
  // The translated text serves as the format string, so every translation must keep exactly one %s
  // for the sort type's name.
  head.Format(Ps(u"IoViewPhaseSort_1786_0", u"阶段排行分析 -- %s ").GetString(), SortTypeName(m_Param.m_eSortType).GetString());
  add(head, RGB(250, 50, 50));
  add(Ps(u"IoViewPhaseSort_1793_0", u"市场: "), GetIoViewColor(ESCText));
  CBlockLikeMarket* block = CBlockConfig::Instance()->FindBlock(m_Param.m_iBlockId);
  // An unknown block leaves a gap of eight spaces instead of a name.
  add(block ? LgConvertTS(block->m_blockInfo.m_StrBlockName) + u" " : CString(u"        "), GetIoViewColor(ESCVolumn2));
  add(Ps(u"IoViewPhaseSort_1811_0", u"区间: "), GetIoViewColor(ESCText));
  auto day = [](const CGmtTime& t) {
    const CTime local(t.GetTime());
    CString s;
    s.Format(u"%04d-%02d-%02d(%s)", local.GetYear(), local.GetMonth(), local.GetDay(), GetWeekdayText(local).GetString());
    return s;
  };
  add(day(m_Param.m_TimeStart) + u"," + day(m_Param.m_TimeEnd) + u" ", GetIoViewColor(ESCVolumn2));
  add(Ps(u"IoViewPhaseSort_1820_0", u"点右键进行操作"), GetIoViewColor(ESCText));
  // Only the title strip is repainted, and without erasing, so the grid below is not disturbed.
  // Before the window exists the pieces are just collected.
  if (m_hWnd) {
    CRect title;
    GetClientRect(&title);
    title.bottom = title.top + kTitleHeight;
    InvalidateRect(&title, FALSE);
  }
}

void CIoViewPhaseSort::UpdateFrameTitle() {
  if (CMPIChildFrame* f = GetParentChildFrame())
    if (const T_IoViewObject* row = GetTypeObject()) f->SetWindowText(row->m_StrMenuText);
}

void CIoViewPhaseSort::OnIoViewActive() {
  m_bActiveView = IsActiveIoView() ? 1 : 0;
  UpdateFrameTitle();
  if (m_Grid.m_hWnd) m_Grid.SetFocus();
  if (m_hWnd) Invalidate();
}

void CIoViewPhaseSort::OnIoViewDeactive() {
  m_bActiveView = 0;
  if (m_hWnd) Invalidate();
}

// Prefers the security of the focused data row. With the focus on the header, no valid focus or an
// empty pointer, the base class decides.
CMerch* CIoViewPhaseSort::GetIoViewMerch() {
  if (m_Grid.m_hWnd) {
    const CCellID f = m_Grid.GetFocusCell();
    if (m_Grid.IsValidCell(f) && f.row >= m_Grid.GetFixedRowCount())
      if (auto* m = reinterpret_cast<CMerch*>(m_Grid.GetItemData(f.row, 0))) return m;
  }
  return CIoViewBase::GetIoViewMerch();
}

void CIoViewPhaseSort::OnTimer(UINT_PTR nIDEvent) {
  // A hidden view drops the tick entirely, so the base class does not get it either. A day change
  // is still noticed later, because m_iDayOfYear keeps the old day until a tick arrives while
  // showing.
  if (!IsShowing()) return;
  if (nIDEvent == kDayTimer && m_pCenterManager) {
    CGmtTime now;
    GetServerTime(now);
    const time_t t = static_cast<time_t>(now.GetTime());
    tm local{};
    gmtime_r(&t, &local);  // the market's fields (zone +8) kept as GMT
    // The strip is repainted once per change of day, not on every tick.
    if (local.tm_yday != m_iDayOfYear) {
      m_iDayOfYear = local.tm_yday;
      CRect title;
      GetClientRect(&title);
      title.bottom = title.top + kTitleHeight;
      InvalidateRect(&title, FALSE);
    }
  }
  CIoViewBase::OnTimer(nIDEvent);
}

// Titles, headers and names are fetched again, so a changed language shows up. The rebuild also
// ends any header sort.
bool CIoViewPhaseSort::OnUiUpdateMsg() {
  ShowResults();
  if (m_hWnd) Invalidate();
  return true;
}

// Kind 1 recolours the tabs from the view's background; kinds 0 and 2 redo layout and fonts, and
// kind 2 also reloads the scroll bar images and takes the tab ground from the skin. Other kinds
// stop after the base class.
void CIoViewPhaseSort::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (iKind == 1) {
    ApplyTabColors(true);
  } else if (iKind == 0 || iKind == 2) {
    if (iKind == 2) {
      m_XSBVert.InitResurceId();
      m_XSBHorz.InitResurceId();
      ApplyTabColors(false);
    }
    LayoutChildren();
    ApplyWidthsAndHeights();
  } else {
    return;
  }
  if (m_Grid.m_hWnd) m_Grid.Refresh();
  if (m_hWnd) Invalidate();
}

// ---- tabs ----

const CArray<CIoViewPhaseSort::T_PhaseTab>& CIoViewPhaseSort::GetTabTable() {
  static CArray<T_PhaseTab> s_tabs;
  // Filled on first use and then kept, so the names are translated once, in the language active at
  // that moment.
  if (s_tabs.GetSize() == 0) {
    // A row with fixed set to 1 stands for one block and sorts it at once. The three rows with 0
    // open a menu instead, and their negative ids choose the source of its blocks in
    // MenuTabBlocks.
    const struct {
      int id, second, fixed, spare;
      const char16_t *key, *name;
    } rows[] = {{-4, 2003, 0, 4, u"IoViewPhaseSort_76_0", u"所有分类▲"}, {-1, 4075, 0, 4, u"IoViewPhaseSort_77_0", u"板块集合▲"},
                {-2, -1, 0, 1, u"IoViewPhaseSort_78_0", u"自选板块▲"},   {7634, 7634, 1, 4, u"IoViewPhaseSort_79_0", u"港股主板"},
                {7635, 7635, 1, 4, u"IoViewPhaseSort_80_0", u"港股创业板"}, {7700, 7700, 1, 4, u"IoViewPhaseSort_81_0", u"恒指成份股"},
                {7702, 7702, 1, 4, u"IoViewPhaseSort_82_0", u"国指成份股"}, {7900, 7900, 1, 4, u"IoViewPhaseSort_83_0", u"AH股"},
                {7800, 7800, 1, 4, u"IoViewPhaseSort_84_0", u"新上市股票"}};
    int index = 0;
    for (const auto& r : rows) s_tabs.Add(T_PhaseTab{r.id, r.second, index++, r.fixed, Ps(r.key, r.name), r.spare});
  }
  return s_tabs;
}

void CIoViewPhaseSort::BuildTabs() {
  if (!m_Tabs.m_hWnd) return;
  const int live = m_bTabsLive;
  // Change notices are ignored while the tabs are rebuilt, as OnTabChanged would otherwise start a
  // run. The earlier value is restored at the end, so a caller that had already switched them off
  // is respected.
  m_bTabsLive = 0;
  m_Tabs.DeleteAll();
  CLanguage& lg = CLanguage::GetInistance();
  const CArray<T_PhaseTab>& t = GetTabTable();
  // Tabs are added in table order because the other methods use the tab index directly as an index
  // into the table.
  for (INT_PTR i = 0; i < t.GetSize(); ++i)
    m_Tabs.Addtab(lg.ConvertTS(t[i].m_StrName, true), lg.ConvertTS(t[i].m_StrName, false), t[i].m_StrName, t[i].m_StrName, CString());
  m_bTabsLive = live;
}

void CIoViewPhaseSort::ApplyTabColors(bool bViewBackground) {
  const unsigned long view = GetIoViewColor(ESCBackground);
  ApplySkinTabColors(m_Tabs, bViewBackground ? view : SkinTabGround(view));
}

// Makes the tabs follow m_Param without starting a run, hence the muted notices. A block that has
// no fixed tab leaves the current tab as it is.
void CIoViewPhaseSort::SelectBlockTab() {
  const int live = m_bTabsLive;
  m_bTabsLive = 0;
  const CArray<T_PhaseTab>& t = GetTabTable();
  for (INT_PTR i = 0; i < t.GetSize(); ++i)
    if (t[i].m_bFixedBlock && t[i].m_iSecondId == m_Param.m_iBlockId && i < m_Tabs.GetCount()) {
      m_Tabs.SetCurtab(static_cast<int>(i), true);
      break;
    }
  m_bTabsLive = live;
}

// Lists the blocks behind a menu tab. The order is binding: OnLButtonDown2 numbers its menu items
// in the same order and turns the chosen number back into an index of this list. A fixed tab or a
// bad index gives an empty list.
void CIoViewPhaseSort::MenuTabBlocks(int iTab, CArray<CBlockLikeMarket*>& aOut) {
  aOut.RemoveAll();
  const CArray<T_PhaseTab>& t = GetTabTable();
  if (iTab < 0 || iTab >= t.GetSize() || t[iTab].m_bFixedBlock) return;
  CBlockConfig* bc = CBlockConfig::Instance();
  CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
  switch (t[iTab].m_iId) {
    case -4: {
      bc->GetMarketClassBlocks(blocks);
      for (INT_PTR i = 0; i < blocks.GetSize(); ++i) aOut.Add(blocks[i]);
      // The user's options block comes last, after the market classes. It is looked up by name
      // among the user blocks because the list needs the CBlockLikeMarket object, not the T_Block.
      if (T_Block* options = CUserBlockManager::Instance()->GetUserOptionsBlock()) {
        CArray<CBlockLikeMarket*, CBlockLikeMarket*> user;
        bc->GetUserBlocks(user);
        for (INT_PTR i = 0; i < user.GetSize(); ++i)
          if (user[i] && user[i]->m_blockInfo.m_StrBlockName == options->m_StrName) {
            aOut.Add(user[i]);
            break;
          }
      }
      break;
    }
    case -2:
      bc->GetUserBlocks(blocks);
      for (INT_PTR i = 0; i < blocks.GetSize(); ++i) aOut.Add(blocks[i]);
      break;
    case -1: {
      CArray<int, int> ids;
      bc->GetCollectionIdArray(ids);
      for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CBlockCollection* c = bc->GetBlockCollectionById(ids[i]);
        // Market classes and user blocks have tabs of their own and are left out here.
        if (!c || c->IsMarketClassBlockCollection() || c->IsUserBlockCollection()) continue;
        CArray<CBlockLikeMarket*, CBlockLikeMarket*> valid;
        c->GetValidBlocks(valid);
        if (valid.GetSize() == 0 || !valid[0]) continue;
        // The first valid block decides for the whole collection; only types 0 and 1 are listed.
        const int type = valid[0]->m_blockInfo.GetBlockType();
        if (type != 0 && type != 1) continue;
        for (INT_PTR k = 0; k < valid.GetSize(); ++k) aOut.Add(valid[k]);
      }
      break;
    }
    default: break;
  }
}

// Opens the block menu of a non-fixed tab and runs the sort for the choice. Returns 0 for a fixed
// tab, a bad index or a successful run, and 1 when the menu is dismissed or the run fails.
unsigned long CIoViewPhaseSort::OnLButtonDown2(CPoint, long lTab) {
  const CArray<T_PhaseTab>& t = GetTabTable();
  if (lTab < 0 || lTab >= t.GetSize() || t[lTab].m_bFixedBlock) return 0;
  CNewMenu menu;
  if (!menu.CreatePopupMenu()) return 1;
  CArray<CBlockLikeMarket*> blocks;
  MenuTabBlocks(static_cast<int>(lTab), blocks);
  if (t[lTab].m_iId == -1) {
    // one sub-menu per collection, in columns of twenty
    CBlockConfig* bc = CBlockConfig::Instance();
    CArray<int, int> ids;
    bc->GetCollectionIdArray(ids);
    // Numbers run on across the sub-menus from 10. If the first collection has three blocks it
    // takes 10 to 12, so 14 is the second block of the next collection and leads to blocks[4].
    UINT cmd = 10;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
      CBlockCollection* c = bc->GetBlockCollectionById(ids[i]);
      if (!c || c->IsMarketClassBlockCollection() || c->IsUserBlockCollection()) continue;
      CArray<CBlockLikeMarket*, CBlockLikeMarket*> valid;
      c->GetValidBlocks(valid);
      // Must skip exactly the collections that MenuTabBlocks skips; otherwise the command numbers
      // would shift against the list and select the wrong block.
      if (valid.GetSize() == 0 || !valid[0] || (valid[0]->m_blockInfo.GetBlockType() != 0 && valid[0]->m_blockInfo.GetBlockType() != 1))
        continue;
      CMenu sub;
      sub.CreatePopupMenu();
      for (INT_PTR k = 0; k < valid.GetSize(); ++k) {
        CString name = valid[k]->m_blockInfo.m_StrBlockName;
        // Names of up to seven characters stay whole; longer ones are cut to six plus dots to keep
        // the columns narrow.
        if (name.GetLength() > 7) name = name.Left(6) + u"...";
        sub.AppendMenu(MF_STRING | (valid[k]->m_blockInfo.m_iBlockId == m_Param.m_iBlockId ? MF_CHECKED : 0), cmd++, LgConvertTS(name));
      }
      MultiColumnMenu(sub.GetSafeHmenu(), 20);
      // Detach hands the sub-menu to its parent, which destroys it with itself. Without it the
      // local CMenu would destroy the handle at the end of this pass.
      menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), LgConvertTS(c->m_StrName));
    }
  } else {
    UINT cmd = 10;
    const bool options = t[lTab].m_iId == -4;
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> classes;
    if (options) CBlockConfig::Instance()->GetMarketClassBlocks(classes);
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
      // The separator falls before the first entry after the market classes, which is the options
      // block. It uses up no command number, so the numbering stays in step with blocks.
      if (options && i == classes.GetSize() && menu.GetMenuItemCount() > 0) menu.AppendMenu(MF_SEPARATOR);
      menu.AppendMenu(MF_STRING | (blocks[i]->m_blockInfo.m_iBlockId == m_Param.m_iBlockId ? MF_CHECKED : 0), cmd++,
                      LgConvertTS(blocks[i]->m_blockInfo.m_StrBlockName));
    }
  }
  const CPoint at = m_Tabs.GetLeftTopPoint(lTab);
  CWnd* owner = AfxGetMainWnd();
  const int chosen = static_cast<int>(menu.TrackPopupMenu(TPM_BOTTOMALIGN | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, owner ? owner : this));
  menu.DestroyMenu();
  // A dismissed menu returns 0 and ends here too, as valid choices start at 10.
  if (chosen < 10 || chosen - 10 >= blocks.GetSize()) return 1;
  T_PhaseSortParam p = m_Param;
  p.m_iBlockId = blocks[chosen - 10]->m_blockInfo.m_iBlockId;
  // A start after the end means m_Param holds no usable range yet, so the range and settings last
  // run or read are taken, with the chosen block put back in.
  if (p.m_TimeStart.GetTime() > p.m_TimeEnd.GetTime()) p = m_LastParam, p.m_iBlockId = blocks[chosen - 10]->m_blockInfo.m_iBlockId;
  return DoPhaseSort(p, true, false) ? 0 : 1;
}

void CIoViewPhaseSort::OnTabChanged(NMHDR*, LRESULT* pResult) {
  *pResult = 1;
  // Changes made by BuildTabs and SelectBlockTab are not the user's and start nothing.
  if (!m_bTabsLive) return;
  const int i = m_Tabs.GetCurtab();
  const CArray<T_PhaseTab>& t = GetTabTable();
  // Only a fixed tab whose block exists starts a run; the menu tabs do their work in
  // OnLButtonDown2.
  if (i >= 0 && i < t.GetSize() && t[i].m_bFixedBlock && CBlockConfig::Instance()->FindBlock(t[i].m_iId)) {
    T_PhaseSortParam p = m_Param.m_TimeStart.GetTime() <= m_Param.m_TimeEnd.GetTime() ? m_Param : m_LastParam;
    p.m_iBlockId = t[i].m_iId;
    DoPhaseSort(p, false, false);
  }
  CRect title;
  GetClientRect(&title);
  title.bottom = title.top + kTitleHeight;
  InvalidateRect(&title, FALSE);
}

// ---- the context menu and the commands ----

bool CIoViewPhaseSort::BuildContextMenu(CMenu& Menu, int* pEnd) {
  if (!Menu.CreatePopupMenu()) return false;
  viewmenu::AppendMerchContextMenu(this, &Menu);
  if (m_Displayed.m_aMerchs.GetSize() == 0) {
    Menu.AppendMenu(MF_STRING, 2, Ps(u"IoViewPhaseSort_1688_0", u"设置排行参数"));
    Menu.AppendMenu(MF_SEPARATOR);
    if (pEnd) *pEnd = 3;
  } else {
    Menu.AppendMenu(MF_STRING, 1, m_Grid.GetGridLines() ? Ps(u"IoViewPhaseSort_1665_0", u"隐藏网格线") : Ps(u"IoViewPhaseSort_1665_1", u"显示网格线"));
    Menu.AppendMenu(MF_STRING, 2, Ps(u"IoViewPhaseSort_1669_0", u"设置排行参数"));
    Menu.AppendMenu(MF_STRING, 3, Ps(u"IoViewPhaseSort_1670_0", u"重新计算   F8"));
    Menu.AppendMenu(MF_SEPARATOR);
    const char16_t* keys[4] = {u"IoViewPhaseSort_1676_0", u"IoViewPhaseSort_1677_0", u"IoViewPhaseSort_1678_0", u"IoViewPhaseSort_1679_0"};
    const char16_t* names[4] = {u"涨跌幅度", u"换手率排行", u"量变幅度", u"震荡幅度"};
    for (int i = 0; i < 4; ++i)
      Menu.AppendMenu(MF_STRING | (i == m_Param.m_eSortType ? MF_CHECKED : 0), 5 + i, Ps(keys[i], names[i]));
    Menu.AppendMenu(MF_SEPARATOR);
    if (pEnd) *pEnd = 9;
  }
  viewmenu::AppendReportContextMenu(this, &Menu, true);
  if (CMPIChildFrame* child = GetParentChildFrame(); child && IsSplitLocked()) child->AdjustViewContextMenu(&Menu, {});
  return true;
}

void CIoViewPhaseSort::ShowContextMenu() {
  CPoint pt;
  ::GetCursorPos(&pt);
  OnContextMenu(this, pt);
}

void CIoViewPhaseSort::OnContextMenu(CWnd* pWnd, CPoint pt) {
  CRect wr;
  GetWindowRect(&wr);
  // A message that bubbles up from a child window inside the view is dropped. The grid's right
  // click comes through OnGridRClick instead, which passes the view itself and so opens just one
  // menu.
  if (wr.PtInRect(pt) && pWnd && pWnd != this) return;
  // A menu opened from the keyboard arrives at (-1, -1), outside the window, and is shown at the
  // view's top left corner.
  if (!wr.PtInRect(pt)) pt = wr.TopLeft();
  CMenu menu;
  int end = 1;
  if (!BuildContextMenu(menu, &end)) return;
  CWnd* owner = AfxGetMainWnd();
  const int cmd = static_cast<int>(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, owner ? owner : this));
  menu.DestroyMenu();
  // The view's own numbers are carried out here; other choices are posted to the main window as
  // ordinary commands. Zero means the menu was dismissed.
  if (cmd >= 1 && cmd < end)
    OnOwnCommand(cmd);
  else if (cmd != 0 && owner)
    owner->PostMessage(WM_COMMAND, static_cast<WPARAM>(cmd & 0xFFFF), 0);
}

void CIoViewPhaseSort::OnGridRClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  CPoint pt;
  ::GetCursorPos(&pt);
  OnContextMenu(this, pt);
}

void CIoViewPhaseSort::OnOwnCommand(int iCommand) {
  switch (iCommand) {
    case 1:
      m_Grid.SetGridLines(m_Grid.GetGridLines() ? 0 : 3);
      m_Grid.Refresh();
      break;
    case 2: {
      T_PhaseSortParam result;
      // The dialog starts from the displayed parameters, or from the last ones when the displayed
      // range is empty.
      const T_PhaseSortParam current = m_Param.m_TimeStart.GetTime() <= m_Param.m_TimeEnd.GetTime() ? m_Param : m_LastParam;
      // the formula library's parameter dialog
      const auto edit = GetFormulaHooks().pfnEditPhaseSortParam;
      // Nothing happens without a registered dialog, on cancel, or when the result equals what is
      // already displayed.
      if (!edit || !edit(result, &current) || result == m_Param) break;
      // If only the sort type differs, the present results are rearranged; any other change needs
      // a new run.
      if (result.IsSameRun(m_Param)) {
        if (result.m_eSortType != m_Param.m_eSortType) SetSortType(result.m_eSortType);
      } else {
        DoPhaseSort(result, true, false);
      }
      break;
    }
    case 3: {
      // The copy keeps the argument independent of m_Param, should the run change that member.
      const T_PhaseSortParam copy = m_Param;
      DoPhaseSort(copy, true, false);
      break;
    }
    case 5: case 6: case 7: case 8: SetSortType(iCommand - 5); break;
    default: break;
  }
}

BOOL CIoViewPhaseSort::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Both commands end here and never reach the base class. Only the first one exports, and only if
  // the grid window exists.
  if (id == 33478 || id == 33479) {
    if (id == 33478 && m_Grid.m_hWnd) {
      const CString title = Ps(u"IoViewPhaseSort_2000_0", u"排行列表");
      ExportGridToExcel(&m_Grid, nullptr, title, title, CString(), CString(), 1, 0);
    }
    return TRUE;
  }
  return CIoViewBase::OnCommand(wParam, lParam);
}

void CIoViewPhaseSort::OnGridDblClk(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 0;
  // The clicked row serves only to rule out the header; the security itself comes from the focused
  // row.
  if (reinterpret_cast<NM_GRIDVIEW*>(pHdr)->iRow < m_Grid.GetFixedRowCount()) return;
  CMerch* m = GetIoViewMerch();
  if (auto* f = dynamic_cast<CMainFrame*>(AfxGetMainWnd()); f && m) f->ShowMerch(m, this);
}

// ---- layout ----

void CIoViewPhaseSort::LayoutChildren() {
  if (!m_hWnd) return;
  CRect c;
  GetClientRect(&c);
  const CRect none(0, 0, 0, 0);
  // The bottom 23 pixels belong to the tabs, so at this height no room is left for the grid and
  // the children are shrunk to nothing.
  if (c.Height() <= 23) {
    if (m_Tabs.m_hWnd) m_Tabs.MoveWindow(&none);
    if (m_Grid.m_hWnd) m_Grid.MoveWindow(&none);
    if (m_XSBHorz.m_hWnd) m_XSBHorz.MoveWindow(&none);
    return;
  }
  // Leaves the title above, 12 pixels for the vertical bar at the right and 23 for the tabs below.
  // A client area of 800 by 600 gives the grid a right edge of 788 and a bottom of 577.
  const CRect grid(c.left, c.top + kTitleHeight, c.right - 12, c.bottom - 23);
  if (m_Grid.m_hWnd) m_Grid.MoveWindow(&grid);
  if (m_XSBVert.m_hWnd) m_XSBVert.MoveWindow(grid.right, c.top, c.right - grid.right, c.Height() - 12);
  // The tabs take their full width but never more than the view's. The horizontal bar gets what
  // remains on their right, which is zero when they fill the row.
  const int tabs = m_Tabs.m_hWnd ? std::min<int>(c.Width(), kTabWidth * m_Tabs.GetCount()) : 0;
  if (m_Tabs.m_hWnd) m_Tabs.MoveWindow(c.left, c.bottom - kTabHeight, tabs, kTabHeight);
  if (m_XSBHorz.m_hWnd) m_XSBHorz.MoveWindow(c.left + tabs, c.bottom - 12, std::max(0, c.Width() - tabs), 12);
}
