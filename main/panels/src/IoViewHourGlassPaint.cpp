// The hour glass's drawing: three header rows (date and volume, high, low),
// then one row per touched price from the highest down, one column per day
// or group; "没有数据" when the bars could not be had.
#include <algorithm>
#include <set>

#include "FaceScheme.h"
#include "FloatFormat.h"
#include "IoViewHourGlass.h"
#include "Language.h"
#include "GridCellSys.h"
#include "Merch.h"
#include "MerchPanel.h"
#include "SkinManager.h"

namespace hourclass {

namespace {
constexpr COLORREF kHeaderText = RGB(43, 87, 154);
constexpr COLORREF kValueArea = RGB(216, 215, 221);
constexpr COLORREF kMostLetters = RGB(181, 179, 189);

// The time is shifted by eight hours and then read as GMT, which gives the zone +8 calendar day
// whatever zone the PC is set to. For t = 57600, 16:00 GMT on 1 January 1970, the sum is 86400 and
// the text is "01-02". Widening to long long before the addition keeps late times from overflowing
// an int.
CString DateText(int t) {
  const CGmtTime g(static_cast<long long>(t) + 8 * 3600);
  CString s;
  s.Format(u"%02d-%02d", g.GetMonth(), g.GetDay());
  return s;
}

// Weighted brightness in thousandths, compared with 128 on the 0 to 255 scale. RGB(40, 40, 40)
// gives 40000 and is dark; kValueArea gives 215983 and is light.
bool Dark(COLORREF c) { return GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114 < 128000; }
}  // namespace

// With w == 1 the grid is merely refreshed. Otherwise l == 1 creates, fills and places it, in that
// order, since FillGrid and LayoutGrid both return at once while the grid has no window.
LRESULT CIoViewHourGlass::OnMsgUpdate(WPARAM w, LPARAM l) {
  if (w == 1) {
    if (m_Grid.m_hWnd) m_Grid.Refresh();
  } else if (l == 1) {
    CreateGrid();
    FillGrid();
    LayoutGrid();
  }
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return 1;
}

void CIoViewHourGlass::CreateGrid() {
  // Repeated updates may come through here: an existing grid is kept as it is, and without the
  // right no grid window is made.
  if (m_Grid.m_hWnd || !m_bHasRight) return;
  const CRect empty(0, 0, 0, 0);
  if (!m_Grid.Create(empty, this, kGridId, 0x50010000)) return;
  m_Grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellSys));
  m_Grid.SetEditable(FALSE);
  m_Grid.SetFixedTextColor(CLR_GRID_DEFAULT);
  m_Grid.SetFixedBkColor(CLR_GRID_DEFAULT);
  m_Grid.SetBkColor(CLR_GRID_DEFAULT);
  for (BOOL fr : {FALSE, TRUE})
    for (BOOL fc : {FALSE, TRUE}) {
      CGridDefaultCell* d = m_Grid.GetDefaultCell(fr, fc);
      d->SetTextClr(CLR_GRID_DEFAULT);
      d->SetBackClr(CLR_GRID_DEFAULT);
      d->SetFormat(0x826);
      if (const LOGFONT* lf = GetIoViewFont(0)) d->SetFont(lf);
    }
  m_Grid.EnableSelection(FALSE);
  m_Grid.SetGridLines(2);
  UpdateCellFont();
  // Both bars start with an empty rectangle; LayoutGrid gives them their place later.
  CRect none = empty;
  m_XSBVert.Create(0x50000101, this, &none, kVertBarId);
  m_XSBHorz.Create(0x50000100, this, &none, kHorzBarId);
  COLORREF face = GetIoViewColor(ESCBackground);
  for (CXScrollBar* b : {&m_XSBVert, &m_XSBHorz}) {
    b->SetScrollRange(0, 10, TRUE);
    b->SetOwner(&m_Grid);
    b->SetFaceChemeColor(face);
  }
  m_Grid.SetXScrollBars(&m_XSBHorz, &m_XSBVert);
  m_Grid.AutoSize(0);
}

void CIoViewHourGlass::UpdateCellFont() {
  // The view's font is copied so that the bold weight does not change the original. Without a view
  // font the pointer stays null, which is why FillGrid tests it before each use.
  m_pCellFont.reset();
  if (const LOGFONT* lf = GetIoViewFont(0)) {
    m_pCellFont = std::make_unique<LOGFONTW>(*lf);
    m_pCellFont->lfWeight = 700;
  }
}

// The columns into the grid: three header rows and one row per touched
// price, highest first; column 0 holds the labels and the prices.
void CIoViewHourGlass::FillGrid() {
  if (!m_pMerchXml || !m_Grid.m_hWnd) return;
  const std::vector<T_HourGlassColumn> cols = GetColumns();
  // Leaving here, before the grid is touched, keeps the rows of the previous fill.
  if (cols.empty()) return;
  if (!m_Grid.IsWindowVisible()) m_Grid.ShowWindow(SW_SHOW);
  // No return lies between this lock and the unlock near the end; an early exit added in between
  // would leave the grid locked.
  m_Grid.LockWindowUpdate();
  m_Grid.DeleteAllItems();
  // The set merges equal prices of different columns into one row. Columns touching 10.01 and
  // 10.02, and 10.02 and 10.03, give three price rows, so rows becomes 6 with the headers.
  std::set<CString, CPriceKeyLess> prices;
  for (const T_HourGlassColumn& c : cols)
    for (const auto& [k, cell] : c.mapCells) prices.insert(k);
  const std::vector<CString> order(prices.rbegin(), prices.rend());
  const int rows = static_cast<int>(order.size()) + 3;
  m_Grid.SetRowCount(rows);
  m_Grid.SetColumnCount(static_cast<int>(cols.size()) + 1);
  m_Grid.SetFixedColumnCount(1);
  m_Grid.SetFixedRowCount(3);
  // black letters are unreadable on a dark skin: outside the light shades the
  // first day takes the text colour, the blue day a lighter blue
  const bool dark = Dark(GetIoViewColor(ESCBackground));
  auto readable = [&](COLORREF c, bool bShaded) {
    if (!dark || bShaded) return c;
    if (c == RGB(0, 0, 0)) return GetIoViewColor(ESCText);
    return c == RGB(0, 0, 255) ? RGB(90, 150, 255) : c;  // pure blue is too dark there too
  };
  auto header = [&](int r, int c, const CString& text, UINT format) {
    m_Grid.SetItemText(r, c, text);
    m_Grid.SetItemTextFormat(r, c, format);
    m_Grid.SetItemFgColour(r, c, kHeaderText);
    if (m_pCellFont) m_Grid.SetItemFont(r, c, m_pCellFont.get());
  };
  // the labels in the window's language
  const int language = CLanguage::GetInistance().m_iLanguageId;
  // 1033 picks the English text, 3076 the traditional one, and other ids fall back to the
  // simplified.
  auto label = [&](const char16_t* en, const char16_t* sc, const char16_t* tc) {
    return CString(language == 1033 ? en : language == 3076 ? tc : sc);
  };
  header(0, 0, label(u"Date", u"日期", u"日期"), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  header(1, 0, label(u"HighPrice", u"最高价", u"最高價"), DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  header(2, 0, label(u"LowPrice", u"最低价", u"最低價"), DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  for (size_t r = 0; r < order.size(); ++r)
    header(static_cast<int>(r) + 3, 0, order[r], DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  for (size_t i = 0; i < cols.size(); ++i) {
    const T_HourGlassColumn& col = cols[i];
    const int c = static_cast<int>(i) + 1;
    CString date = DateText(col.iFirstDay);
    // A group shows both its ends, such as "03-04 -> 03-06", where a single day shows one date.
    if (m_iMergeDays > 1) date += u" -> " + DateText(col.iLastDay);
    CString head;
    head.Format(u"[%s]   %s", date.GetString(), Float2MorvaneString(1, col.fVolume, m_iDecimals).GetString());
    header(0, c, head, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    header(1, c, Float2MorvaneString(0, col.fHigh, m_iDecimals), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    header(2, c, Float2MorvaneString(0, col.fLow, m_iDecimals), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    for (size_t r = 0; r < order.size(); ++r) {
      const int row = static_cast<int>(r) + 3;
      auto* cell = dynamic_cast<CGridCellSys*>(m_Grid.GetCell(row, c));
      // The border is set before the price lookup, so cells without trades get it too. The last
      // row takes a different flag: with five prices rows is 8, and row 7 gets 128.
      if (cell) cell->SetBorderFlags(row + 1 == rows ? 128 : 64, true);
      auto it = col.mapCells.find(order[r]);
      if (it == col.mapCells.end() || !cell) continue;
      cell->SetFormat(DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      if (m_pCellFont) cell->SetFont(m_pCellFont.get());
      auto shade = col.mapShade.find(order[r]);
      const bool shaded = shade != col.mapShade.end();
      if (shaded) cell->SetBackClr(shade->second == 2 ? kValueArea : kMostLetters);
      // at() throws when the key is missing, so a price in mapCells must also be in mapParts.
      const auto& parts = col.mapParts.at(order[r]);
      // A single day is one text in one colour, that of its first part, with the marks appended. A
      // merged group is drawn as segments, one per part, each in its own colour.
      if (m_iMergeDays <= 1) {
        CString text = it->second.second;
        auto mark = col.mapMarks.find(order[r]);
        if (mark != col.mapMarks.end()) text += mark->second == 0 ? u"★" : mark->second == 1 ? u"☆" : u"★☆";
        cell->SetText(text);
        cell->SetTextClr(readable(parts.empty() ? RGB(0, 0, 0) : parts.front().second, shaded));
      } else {
        std::vector<CString> texts;
        std::vector<COLORREF> colours;
        for (const auto& [t, clr] : parts) {
          texts.push_back(t);
          colours.push_back(readable(clr, shaded));
        }
        cell->SetText(it->second.second);
        cell->SetTextSegments(texts, colours);
      }
    }
  }
  m_Grid.UnlockWindowUpdate();
  m_Grid.AutoSize(0);
}

void CIoViewHourGlass::LayoutGrid() {
  if (!m_Header.m_pPanel || !m_Grid.m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  CRect grid = rc;
  // In a client area of 400 by 300 with an edit and a panel of 20 each, the grid starts at 70.
  // Bars 16 thick then leave it 384 wide and ending at 284.
  grid.top = rc.top + m_Header.m_RectEdit.Height() + m_Header.PanelHeight() + 30;
  const int h = m_XSBHorz.m_hWnd ? m_XSBHorz.GetFitHorW() : 0;
  const int w = m_XSBVert.m_hWnd ? m_XSBVert.GetFitHorW() : 0;
  // The bar rectangles are taken before the grid is shrunk, as both count from the uncut right and
  // bottom edges. The corner where they would meet belongs to neither.
  CRect horz(grid.left, grid.bottom - h, grid.right - w, grid.bottom);
  CRect vert(grid.right - w, grid.top, grid.right, grid.bottom - h);
  grid.right -= w;
  grid.bottom -= h;
  // A window lower than its header would turn the rectangle upside down; this makes the height
  // zero instead.
  if (grid.bottom < grid.top) grid.bottom = grid.top;
  m_Grid.MoveWindow(&grid);
  if (m_XSBHorz.m_hWnd) m_XSBHorz.SetSBRect(&horz, TRUE);
  if (m_XSBVert.m_hWnd) m_XSBVert.SetSBRect(&vert, TRUE);
  m_Grid.AutoSize(0);
}

void CIoViewHourGlass::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  merchpanel::PaintThroughMemory(dc, rc, [this](CDC& d, const CRect& r) { PaintAll(d, r); });
  m_Header.InvalidateEdit();
}

void CIoViewHourGlass::PaintAll(CDC& dc, const CRect& rc) {
  CRect header = rc, data = rc;
  header.bottom = m_Header.HeaderBottom(rc);
  data.top = header.bottom;
  // Preset so that the header has a defined colour even if the skin call leaves the variable
  // alone.
  unsigned long back = RGB(40, 40, 40);
  CSkinManager::Ins().GetOneColor(static_cast<E_SkinOneColor>(9), back);
  dc.FillSolidRect(header, static_cast<COLORREF>(back));
  dc.FillSolidRect(data, GetIoViewColor(ESCBackground));
  dc.SetBkMode(TRANSPARENT);
  m_StrStatus.Empty();
  if (GetCalcState() == EHGNoData) {
    // The font may be null, in which case the DC keeps its own and there is nothing to select
    // back.
    CFont* font = GetIoViewFontObject(0);
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    m_StrStatus = LgTranslateText(u"IoViewHourGlass_0_0", u"没有数据");
    dc.SetTextColor(GetIoViewColor(ESCText));
    CRect r = data;
    dc.DrawText(m_StrStatus, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old) dc.SelectObject(old);
  }
}

}  // namespace hourclass
