// The A+H share comparison report: the list window, the pair table file, the
// requests of the visible rows, the cells of both shares and the discount, the
// bound views a row is shown in, and the saved element.
#include "IoViewAHReport.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "AbsCenterManager.h"
#include "BlockManager.h"
#include "FileSystem.h"
#include "FloatFormat.h"
#include "GridQuoteCells.h"
#include "HKViewParts.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiReqExtend.h"
#include "MmiReqQuote.h"
#include "MPIChildFrame.h"
#include "PathFactory.h"
#include "QintorView.h"
#include "RealtimePrice.h"
#include "TextCoding.h"
#include "UtilTool.h"
#include "ViewTables.h"
#include "XmlReader.h"

// Shows pairs of A and H shares in a virtual grid that stores no cell text and asks for a cell
// when it needs one. Creation posts an open message, whose handler requests the pair list and then
// fills m_aLines from the pair table file. m_mapRowOfMerch leads from a share to its grid row, and
// m_Cache keeps built cells by line and column id, so both must be rebuilt whenever the lines
// change. The visible rows are requested and attended, and a price push then rebuilds the cells of
// its row. Grid rows count the header and lines do not; LineOfRow converts between them.
IMPLEMENT_DYNCREATE(CIoViewAHReport, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewAHReport, CIoViewBase)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_CONTEXTMENU()
ON_WM_HSCROLL()
ON_MESSAGE(CIoViewAHReport::kOpenMessage, OnOpen)
ON_MESSAGE(CIoViewAHReport::kMenuMessage, OnMenu)
ON_MESSAGE(CIoViewAHReport::kBarScrollMessage, OnBarScroll)
ON_NOTIFY(NM_RCLICK, CIoViewAHReport::kGridId, OnGridRClick)
ON_NOTIFY(NM_DBLCLK, CIoViewAHReport::kGridId, OnGridDblClk)
ON_NOTIFY(GVN_COLUMNWIDTHCHANGED, CIoViewAHReport::kGridId, OnGridIgnored)
ON_NOTIFY(GVN_DOWNEDGE, CIoViewAHReport::kGridId, OnGridIgnored)
ON_NOTIFY(GVN_UPEDGE, CIoViewAHReport::kGridId, OnGridIgnored)
ON_NOTIFY(LVN_GETDISPINFOW, CIoViewAHReport::kGridId, OnGridDispInfo)
ON_NOTIFY(LVN_ITEMCHANGED, CIoViewAHReport::kGridId, OnGridSelChanged)
END_MESSAGE_MAP()

namespace {

// Evaluated during static initialisation for the effect of the call: type number 33421 is tied to
// this class before a view of that type is asked for. The constructor mentions the flag so that it
// counts as used.
const bool s_bAHReportRegistered = SetIoViewTypeClass(33421, RUNTIME_CLASS(CIoViewAHReport));

// the 14 columns
const hklist::T_ListColumn kAHColumns[CIoViewAHReport::kColumns] = {
    {u"H股代码", u"IoViewAHReport_70_0", 0, 90, 2084},       {u"名称", u"IoViewAHReport_71_0", 1, 160, 2084},
    {u"H股现价", u"IoViewAHReport_72_0", 2, 107, 2085},      {u"H涨跌", u"IoViewAHReport_73_0", 3, 79, 2085},
    {u"H涨跌幅%", u"IoViewAHReport_74_0", 4, 86, 2085},      {u"H成交量(股)", u"IoViewAHReport_75_0", 5, 126, 2085},
    {u"A股代码", u"IoViewAHReport_78_0", 6, 90, 2085},       {u"A股现价", u"IoViewAHReport_79_0", 7, 106, 2085},
    {u"A涨跌", u"IoViewAHReport_80_0", 8, 79, 2085},         {u"A涨跌幅%", u"IoViewAHReport_81_0", 9, 86, 2085},
    {u"A成交量(股)", u"IoViewAHReport_82_0", 10, 126, 2085}, {u"H折让价", u"IoViewAHReport_84_0", 11, 116, 2085},
    {u"H折让%", u"IoViewAHReport_85_0", 12, 116, 2085},      {u"时间", u"IoViewAHReport_95_1", 18, 100, 2085},
};
constexpr int kAHBar = 12;

// Zero doubles as "no value" in this report. Latest and Close return 0 for an absent share or
// quote, so this one test covers both cases, and a price of 0.001 still counts as present.
bool Missing(float v) { return std::fabs(v) < 0.00001f; }
float Latest(const CMerch* m) { return m && m->m_pRealtimePrice ? m->m_pRealtimePrice->m_fPriceNew : 0.f; }
float Close(const CMerch* m) { return m && m->m_pRealtimePrice ? m->m_pRealtimePrice->m_fPricePrevClose : 0.f; }

}  // namespace

CIoViewAHReport::CIoViewAHReport() { (void)s_bAHReportRegistered; }

CIoViewAHReport::~CIoViewAHReport() {
  // The host keeps a pointer to its key target, so a view that is still the target gives the role
  // up before it goes away.
  if (CViewFrameHost* h = CViewFrameHost::Get(); h && h->GetKeySpiritTarget() == this) SetKeySpiritOwner(false, 6);
}

// ---- the window ----

int CIoViewAHReport::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  ModifyStyle(0, WS_CLIPCHILDREN);
  CRect rc(0, 0, 0, 0);
  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY | SBS_VERT, this, &rc, kVScrollId);
  m_XSBHorz.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, &rc, kHScrollId);
  for (CXScrollBar* b : {&m_XSBVert, &m_XSBHorz}) b->SetScrollRange(0, 10);
  if (!m_Grid.Create(rc, this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return -1;
  m_Grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
  m_Grid.SetDefCellWidth(50);
  // From here on the grid holds no texts and sends LVN_GETDISPINFOW instead, which OnGridDispInfo
  // answers through FillCell.
  m_Grid.SetVirtualMode(TRUE);
  m_Grid.SetFlashEnabled(FALSE);
  // Indexed by r, then c. Both entries of a row are equal, so c just visits the remaining default
  // cells: r FALSE gives 2084, the big font and the scheme colours, r TRUE gives 2068, the normal
  // font and CLR_DEFAULT.
  const UINT formats[2][2] = {{2084, 2084}, {2068, 2068}};
  for (BOOL r : {FALSE, TRUE})
    for (BOOL c : {FALSE, TRUE}) {
      CGridDefaultCell* d = m_Grid.GetDefaultCell(r, c);
      d->SetFormat(formats[r][c]);
      d->SetTextClr(r ? CLR_DEFAULT : GetIoViewColor(ESCText));
      d->SetBackClr(r ? CLR_DEFAULT : GetIoViewColor(ESCBackground));
      if (const LOGFONT* lf = GetIoViewFont(r ? ESFNormal : ESFBig)) d->SetFont(lf);
    }
  m_Grid.SetGridBkColor(GetIoViewColor(ESCBackground));
  for (CXScrollBar* b : {&m_XSBVert, &m_XSBHorz}) b->SetOwner(&m_Grid);
  m_Grid.SetXScrollBars(&m_XSBHorz, &m_XSBVert);
  m_XSBVert.AddMsgListener(m_hWnd);
  m_Grid.SetHeaderSort(FALSE);
  m_Grid.SetCallBack(this);
  m_Grid.ShowGridLines(TRUE);
  m_Grid.SetListMode(TRUE);
  // Must come before InitColumns, which applies the widths only if m_aColumns already has as many
  // entries as the grid has columns.
  TranslateCaptions();
  InitColumns();
  if (!m_pRateMerch) FindRateMerch();
  // Posted and not called, so the request and the reading of the table start after window creation
  // has returned.
  PostMessage(kOpenMessage, 0, 0);
  // Two minutes, in milliseconds. OnTimer decides at each tick whether the shown shares are worth
  // asking for again.
  SetTimer(kRefreshTimer, 120000, nullptr);
  return 0;
}

void CIoViewAHReport::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

// Measures one text line in the normal font to learn how many rows fit, then places the grid and
// its bars. The row count serves GetVisibleLines when the grid can't name a visible range.
void CIoViewAHReport::RecalcLayout() {
  CRect c;
  GetClientRect(&c);
  // Kept when there is no device context or no configured font, so the division below has a usable
  // height.
  int h = 16;
  if (CClientDC dc(this); const LOGFONT* lf = GetIoViewFont(ESFNormal)) {
    CFont f;
    f.CreateFontIndirect(lf);
    CFont* old = dc.SelectObject(&f);
    // At least 1, because the height is a divisor below.
    h = std::max(1, static_cast<int>(dc.GetTextExtent(
                        CLanguage::GetInistance().TranslateText(u"IoViewTimeSaleStatistic_979_0", u"行高度测试"))
                                         .cy));
    // The old font goes back in before f is destroyed at the end of the block; a font must not be
    // deleted while a device context still holds it.
    dc.SelectObject(old);
  }
  const int before = m_iRowsPerPage;
  // The extra 1 stands for a partly visible row: a client height of 400 with lines of 16 gives 400
  // / 16 + 1 = 26.
  m_iRowsPerPage = std::max(0, static_cast<int>(c.Height()) / h + 1);
  hkview::PlaceGridWithBars(m_Grid, m_XSBHorz, m_XSBVert, c, kAHBar);
  // Growth uncovers rows nobody has asked for yet, while shrinking needs nothing new. The grid has
  // been placed by now, so its visible range is current. Before OnOpen there are no lines to ask
  // for.
  if (m_iRowsPerPage > before && m_iOpened) RequestVisible();
}

void CIoViewAHReport::OnPaint() {
  // Constructed even when nothing is drawn: it validates the update region, without which WM_PAINT
  // would keep coming back.
  CPaintDC dc(this);
  if (IsInViewSizing()) {
    LockRedraw();
    return;
  }
  UnlockRedraw();
}

void CIoViewAHReport::TranslateCaptions() {
  CLanguage& lg = CLanguage::GetInistance();
  // A language change runs this again. Without the clear, 14 columns would become 28 and
  // InitColumns would no longer apply the widths.
  m_aColumns.clear();
  for (const hklist::T_ListColumn& r : kAHColumns)
    m_aColumns.push_back({lg.TranslateText(r.key, r.text), r.id, r.width, r.format});
}

void CIoViewAHReport::InitColumns() {
  if (!m_Grid.GetSafeHwnd()) return;
  m_Grid.SetColumnCount(kColumns);
  m_Grid.SetFixedColumnCount(2);
  m_Grid.SetFixedRowCount(1);
  // The data rows are dropped here, so a caller that already has lines must follow with ResetRows,
  // as OnUiUpdateMsg does.
  m_Grid.DeleteNonFixedRows();
  // The first scrollable cell: one fixed row and two fixed columns put it at row 1, column 2.
  m_Grid.ScrollCellToTopLeft(1, 2);
  if (m_Grid.GetColumnCount() == static_cast<int>(m_aColumns.size()))
    for (int c = 0; c < kColumns; ++c) m_Grid.SetColumnWidth(c, m_aColumns[c].m_iWidth);
  m_Grid.AutoSizeRows();
  m_Grid.Refresh();
}

// Leaves m_pRateMerch as it was when the centre or the rate is not there yet. OnCreate tries first
// and LoadPairTable tries again.
void CIoViewAHReport::FindRateMerch() {
  CMerch* m = nullptr;
  if (CAbsCenterManager* c = GetCenterManager(); c && c->GetMerchManager().FindMerch(u"CNYHKD", m)) m_pRateMerch = m;
}

// ---- the pair table ----

LRESULT CIoViewAHReport::OnOpen(WPARAM, LPARAM) {
  // Set before the table is loaded; from now on RecalcLayout may send requests of its own.
  m_iOpened = 1;
  CMmiReqAHsym req;
  DoRequestViewData(&req, true, true);
  LoadPairTable();
  return 0;
}

// Rebuilds lines, row map and cache together, since the map and the cache hold positions that mean
// nothing once the lines change. If the file can't be read or has no root element, the list stays
// empty and the remaining steps still run.
void CIoViewAHReport::LoadPairTable() {
  m_aLines.clear();
  m_mapRowOfMerch.clear();
  m_Cache.Clear();
  if (m_Grid.GetSafeHwnd()) {
    // Cut back to the header first, so the grid shows no data rows while the lines behind them are
    // being rebuilt.
    m_Grid.SetRowCount(m_Grid.GetFixedRowCount());
    m_Grid.Refresh();
  }
  CAbsCenterManager* c = GetCenterManager();
  TiXmlDocument doc;
  // bounded: the table is the data centre's copy of a server answer
  const XmlReadResult read =
      ReadXmlFile(doc, CPathFactory::GetAHcfgPath(), TIXML_ENCODING_UTF8, {.maxBytes = size_t(4) << 20});
  // Falls back to 1 without a window, the same value LineOfRow uses, so the rows stored in the map
  // agree with it.
  const int fixed = m_Grid.GetSafeHwnd() ? m_Grid.GetFixedRowCount() : 1;
  if (c && read == XmlReadResult::Ok && doc.RootElement()) {
    for (TiXmlElement* e = doc.RootElement()->FirstChildElement("s"); e; e = e->NextSiblingElement("s")) {
      auto text = [&](const char* name) {
        const char* v = e->Attribute(name);
        return v ? CString(_Utf8ToUnicode(v).c_str()) : CString();
      };
      // An absent attribute and a text without leading digits both give 0.
      auto number = [&](const char* name) {
        const char* v = e->Attribute(name);
        return v ? std::atoi(v) : 0;
      };
      T_AHLine line;
      CMerch* m = nullptr;
      if (c->GetMerchManager().FindMerch(text("a"), number("am"), m)) line.m_pA = m;
      m = nullptr;
      if (c->GetMerchManager().FindMerch(text("h"), number("hm"), m)) line.m_pH = m;
      // A pair with neither share known takes no row, which keeps rows and lines in step. A pair
      // with one known share stays, and the cells of the other share are blank.
      if (!line.m_pA && !line.m_pH) continue;
      // Taken before the push, so it is the row the line is about to get: with one header row the
      // first pair gets 1 + 0 = 1.
      const int row = fixed + static_cast<int>(m_aLines.size());
      for (CMerch* s : {line.m_pA, line.m_pH})
        if (s) m_mapRowOfMerch.emplace(s, row);  // a share of two pairs keeps its first row
      m_aLines.push_back(line);
    }
  }
  if (!m_pRateMerch) FindRateMerch();
  // Sets the row count before the requests, because RequestVisible works from the rows the grid
  // shows.
  ResetRows();
  // Asks for the shares of the whole table that have no quote yet, on screen or not. The call
  // after it covers the visible rows whether they have a quote or not.
  RequestMissing(false);
  RequestVisible();
}

// Drops the cached cells and sets the row count again. Besides a new table, it serves changes of
// style, language and skin, which make built texts or colours out of date.
void CIoViewAHReport::ResetRows() {
  m_Cache.Clear();
  if (!m_Grid.GetSafeHwnd()) return;
  m_Grid.SetRowCount(m_Grid.GetFixedRowCount() + static_cast<int>(m_aLines.size()));
  m_Grid.Refresh();
}

// Returns -1 for the header and for rows past the end. With one fixed row and 20 lines, row 0
// gives -1, row 1 gives 0, row 20 gives 19 and row 21 gives -1.
int CIoViewAHReport::LineOfRow(int iRow) const {
  const int line = iRow - (m_Grid.GetSafeHwnd() ? m_Grid.GetFixedRowCount() : 1);
  return line >= 0 && line < static_cast<int>(m_aLines.size()) ? line : -1;
}

// ---- requests ----

CArray<CMerch*> CIoViewAHReport::GetAllMerchs() {
  CArray<CMerch*> out;
  if (m_pRateMerch) out.Add(m_pRateMerch);
  for (const T_AHLine& l : m_aLines)
    for (CMerch* m : {l.m_pH, l.m_pA})
      if (m) out.Add(m);
  return out;
}

std::vector<int> CIoViewAHReport::GetVisibleLines() {
  std::vector<int> out;
  if (!m_Grid.GetSafeHwnd() || m_aLines.empty()) return out;
  const CCellRange vis = m_Grid.GetVisibleNonFixedCellRange();
  const int first = vis.IsValid() ? vis.GetMinRow() : m_Grid.GetFixedRowCount();
  // Five rows more than are visible, so a short scroll down lands on rows already asked for,
  // capped at the last row: with 33 rows and 30 the last visible, min(32, 35) gives 32.
  const int last = std::min(m_Grid.GetRowCount() - 1, (vis.IsValid() ? vis.GetMaxRow() : first + m_iRowsPerPage) + 5);
  for (int r = first; r <= last; ++r)
    if (int l = LineOfRow(r); l >= 0) out.push_back(l);
  return out;
}

// The rate comes first because the discount cells need it whichever rows are shown. The order is
// fixed, H before A from top to bottom, and OnTimer relies on that when it compares two lists.
CArray<CMerch*> CIoViewAHReport::GetVisibleMerchs() {
  CArray<CMerch*> out;
  if (m_pRateMerch) out.Add(m_pRateMerch);
  for (int l : GetVisibleLines())
    for (CMerch* m : {m_aLines[l].m_pH, m_aLines[l].m_pA})
      if (m) out.Add(m);
  return out;
}


void CIoViewAHReport::RequestMissing(bool bAll) {
  CMmiReqRealtimePrice req;
  bool first = true;
  const CArray<CMerch*> all = GetAllMerchs();
  for (INT_PTR i = 0; i < all.GetSize(); ++i)
    if (bAll || !all[i]->m_pRealtimePrice) hklist::AddPriceKey(req, first, all[i]);
  // The flag is still set when no key went into the request, and then nothing is sent.
  if (!first) DoRequestViewData(&req, true, true);
}

// Replaces the attended shares with those now in view and requests their prices. It runs again
// whenever the visible set may have changed.
void CIoViewAHReport::RequestVisible() {
  ClearAttendMerchs();
  CMmiReqRealtimePrice req;
  bool first = true;
  const CArray<CMerch*> shown = GetVisibleMerchs();
  // Remembered even when the list is empty, so the scroll timer compares against what was really
  // asked for last.
  m_aAskedShown.assign(shown.GetData(), shown.GetData() + shown.GetSize());
  for (INT_PTR i = 0; i < shown.GetSize(); ++i) {
    CSmartAttendMerch a;
    a.m_pMerch = shown[i];
    a.m_uiDataKinds = 8;
    AddAttendMerch(a);
    hklist::AddPriceKey(req, first, shown[i]);
  }
  if (first) return;
  DoRequestViewData(&req, false, true);
  if (CAbsCenterManager* c = GetCenterManager()) c->CommitRequests();
}

void CIoViewAHReport::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kRefreshTimer) {
    if (IsInTradingTime(GetVisibleMerchs(), false)) RequestVisible();
  } else if (nIDEvent == kScrollTimer) {
    // Makes the timer a one-shot; the next bar notice starts it again.
    KillTimer(kScrollTimer);
    // a bar notice that left the same rows in view asks for nothing
    const CArray<CMerch*> shown = GetVisibleMerchs();
    // This form of std::equal also compares the lengths, so a list that is merely the beginning of
    // the other counts as different.
    if (!std::equal(m_aAskedShown.begin(), m_aAskedShown.end(), shown.GetData(), shown.GetData() + shown.GetSize()))
      RequestVisible();
  }
  CIoViewBase::OnTimer(nIDEvent);
}

LRESULT CIoViewAHReport::OnBarScroll(WPARAM wParam, LPARAM) {
  // Starting a running timer again resets its 50 ms, so a drag of the bar ends in one check after
  // it comes to rest. The horizontal bar changes no rows and is ignored.
  if (reinterpret_cast<HWND>(wParam) == m_XSBVert.GetSafeHwnd()) SetTimer(kScrollTimer, 50, nullptr);
  return 0;
}

void CIoViewAHReport::OnVDataForceUpdate() {
  if (m_pMerchXml) RequestVisible();
}

// ---- cells ----

bool CIoViewAHReport::GetRate(float& fRate) {
  fRate = 0.f;
  // A zero rate counts as no rate, since the discount divides by it.
  if (!m_pRateMerch || !m_pRateMerch->m_pRealtimePrice || m_pRateMerch->m_pRealtimePrice->m_fPriceNew == 0.f) return false;
  fRate = m_pRateMerch->m_pRealtimePrice->m_fPriceNew;
  return true;
}

// Builds text, format and colour from the current quotes alone. A value that can't be computed
// leaves the text empty and does not show as 0.
void CIoViewAHReport::BuildCell(const T_AHLine& Line, int iColumnId, T_GridItem& Item) {
  Item.strText.Empty();
  CMerch* H = Line.m_pH;
  CMerch* A = Line.m_pA;
  const int dH = H ? H->m_iSaveDec : 2, dA = A ? A->m_iSaveDec : 2;
  Item.nFormat = 2086;
  Item.crFgClr = GetIoViewColor(ESCText);
  auto change = [&](CMerch* m, int d) {
    const float l = Latest(m), c = Close(m);
    return Missing(l) || Missing(c) ? CString() : Float2SymbolString(l - c, 0, d, 0, 0, 0, 0);
  };
  // The test of the close also guards the division: a close of 10 and a price of 10.5 give 5
  // percent, a close of 0 gives a blank.
  auto rate = [&](CMerch* m) {
    const float l = Latest(m), c = Close(m);
    return Missing(l) || Missing(c) ? CString() : Float2SymbolString((l - c) / c * 100.f, 0, 2, 0, 0, 0, 0);
  };
  auto price = [&](CMerch* m, int d) {
    const float l = Latest(m);
    return Missing(l) ? CString() : Float2SymbolString(l, Close(m), d, 0, 1, 0, 0);
  };
  auto volume = [&](CMerch* m) {
    return m && m->m_pRealtimePrice ? Float2MorvaneString2(m_iStyleIndex, m->m_pRealtimePrice->m_fVolumeTotal, 0, 1, 0)
                                    : CString();
  };
  // Brings the H price into the A share's currency by dividing by the rate, then subtracts it from
  // the A price. With A at 10, H at 8.8 and a rate of 1.1, H is worth 8, so the discount is 2, or
  // 20 percent of A. A negative result means H is the dearer share.
  auto discount = [&](bool percent) {
    float r = 0.f;
    const float pA = Latest(A), pH = Latest(H);
    if (Missing(pA) || Missing(pH) || !GetRate(r)) return CString();
    const float v = pA - pH / r;
    return percent ? Float2SymbolString(v / pA * 100.f, 0, 2, 0, 1, 0, 0) : Float2SymbolString(v, 0, dH, 0, 1, 0, 0);
  };
  // These are column ids, not positions: they run from 0 to 12, and the fourteenth column has id
  // 18.
  switch (iColumnId) {
    case 0:
      Item.nFormat = 2084;
      Item.crFgClr = GetIoViewColor(ESCProductCode);
      if (H) Item.strText = H->m_StrMerchCode;
      break;
    case 1: {
      Item.nFormat = 2084;
      Item.crFgClr = GetIoViewColor(ESCProductName);
      // The H share lends its name to the row, and the A share steps in when there is no H share.
      CMerch* m = H ? H : A;
      if (!m) break;
      Item.strText = CUtilTool::GetInistance().GetMerchNameUseLanguage(*m);
      CArray<T_Block*, T_Block*> blocks;
      CUserBlockManager::Instance()->GetBlockByMerch(m, blocks);
      // The colour of the first block that holds the share replaces the usual name colour, unless
      // that block has none of its own.
      if (blocks.GetSize() && blocks[0]->m_clrBlock != CLR_DEFAULT) Item.crFgClr = blocks[0]->m_clrBlock;
      break;
    }
    case 2: Item.strText = price(H, dH); break;
    case 3: Item.strText = change(H, 2); break;
    case 4: Item.strText = rate(H); break;
    case 5:
      Item.crFgClr = GetIoViewColor(ESCAmount);
      Item.strText = volume(H);
      break;
    case 6:
      Item.crFgClr = GetIoViewColor(ESCProductCode);
      if (A) Item.strText = u" " + A->m_StrMerchCode;
      break;
    case 7: Item.strText = price(A, dA); break;
    case 8: Item.strText = change(A, dA); break;
    case 9: Item.strText = rate(A); break;
    case 10:
      Item.crFgClr = GetIoViewColor(ESCAmount);
      Item.strText = volume(A);
      break;
    case 11: Item.strText = discount(false); break;
    case 12: Item.strText = discount(true); break;
    case 18:
      Item.crFgClr = GetIoViewColor(ESCTime);
      if (H && H->m_pRealtimePrice) Item.strText = hklist::QuoteTimeText(*H->m_pRealtimePrice);
      break;
    default: break;
  }
}

// The one source of cell contents, used for drawing and by ShownCell. An invalid column leaves the
// item untouched, so callers set defaults beforehand.
void CIoViewAHReport::FillCell(int iRow, int iCol, T_GridItem& Item) {
  if (iCol < 0 || iCol >= static_cast<int>(m_aColumns.size())) return;
  const T_Column& col = m_aColumns[iCol];
  Item.lParam = 0;
  if (iRow < m_Grid.GetFixedRowCount()) {
    Item.nFormat = col.m_uFormat;
    Item.crFgClr = GetIoViewColor(ESCText);
    Item.crBkClr = GetIoViewColor(ESCGridFixedBk);
    // In the header lParam carries the column id; in data rows it carries the line index, or -1.
    Item.lParam = col.m_iId;
    Item.strText = CLanguage::GetInistance().TranslateText(col.m_StrCaption, col.m_StrCaption);
    return;
  }
  const int line = LineOfRow(iRow);
  Item.lParam = line;
  if (line < 0) {
    Item.strText.Empty();
    return;
  }
  m_Cache.Fill(line, col.m_iId, Item, [&](T_GridItem& built) { BuildCell(m_aLines[line], col.m_iId, built); });
  // the signed texts draw by their sign; a leading "-" stays on the changes and the discount
  const int id = col.m_iId;
  const DWORD mask = (id == 3 || id == 4 || id == 8 || id == 9 || id == 11 || id == 12) ? 4 : 0;
  // Prices and changes give up the text colour here, so that ApplySign starts from the default.
  // Columns 11 and 12 keep theirs.
  if (id == 2 || id == 3 || id == 4 || id == 7 || id == 8 || id == 9) Item.crFgClr = CLR_DEFAULT;
  hklist::ApplySign(*this, Item, mask);
}

void CIoViewAHReport::OnGridDispInfo(NMHDR* pHdr, LRESULT* pResult) {
  if (m_aColumns.empty()) return;
  T_GridItemEx& item = reinterpret_cast<T_GridDispInfoEx*>(pHdr)->item;
  FillCell(item.row, item.col, item);
  if (pResult) *pResult = 1;
}

T_GridItem CIoViewAHReport::ShownCell(int iRow, int iCol) {
  T_GridItem item;
  item.crFgClr = CLR_DEFAULT;
  item.crBkClr = CLR_DEFAULT;
  FillCell(iRow, iCol, item);
  if (iRow >= m_Grid.GetFixedRowCount() && item.strText.GetLength() > 0 && item.strText[0] == u' ')
    item.strText = item.strText.Mid(1);  // as drawn: the cell takes the blank off
  return item;
}

// Refreshes the cells of one row after a push; an empty id list stands for the whole row. Columns
// in view are built at once and marked dirty if the cache reports a change.
void CIoViewAHReport::RebuildCells(int iRow, const std::vector<int>& aColumnIds) {
  const int line = LineOfRow(iRow);
  if (line < 0) return;
  const CCellRange vis = m_Grid.GetVisibleNonFixedCellRange();
  for (int c = 0; c < static_cast<int>(m_aColumns.size()); ++c) {
    const int id = m_aColumns[c].m_iId;
    if (!aColumnIds.empty() && std::find(aColumnIds.begin(), aColumnIds.end(), id) == aColumnIds.end()) continue;
    if (c < m_Grid.GetFixedColumnCount() || (vis.IsValid() && c >= vis.GetMinCol() && c <= vis.GetMaxCol())) {
      T_GridItem built;
      BuildCell(m_aLines[line], id, built);
      if (m_Cache.Update(line, id, built)) m_Grid.AddDirtyCell(iRow, c);
    } else {
      // Scrolled out of view sideways: forgetting the cell is enough, as FillCell builds it again
      // when the column comes back.
      m_Cache.Remove(line, id);
    }
  }
}

void CIoViewAHReport::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  if (!pMerch || !m_Grid.GetSafeHwnd()) return;
  const CCellRange vis = m_Grid.GetVisibleNonFixedCellRange();
  if (auto it = m_mapRowOfMerch.find(pMerch);
      it != m_mapRowOfMerch.end() && vis.IsValid() && it->second >= vis.GetMinRow() && it->second <= vis.GetMaxRow())
    RebuildCells(it->second, {});
  // A new rate touches no price, just the two discount columns, but it does so in every visible
  // row.
  if (pMerch == m_pRateMerch && vis.IsValid())
    for (int r = vis.GetMinRow(); r <= vis.GetMaxRow(); ++r) RebuildCells(r, {11, 12});
}

// ---- rows shown elsewhere ----

CMerch* CIoViewAHReport::GetRowMerch(int iRow) {
  const int line = LineOfRow(iRow);
  return line >= 0 ? m_aLines[line].m_pH : nullptr;
}

CMerch* CIoViewAHReport::GetIoViewMerch() {
  const CCellRange sel = m_Grid.GetSafeHwnd() ? m_Grid.GetSelectedCellRange() : CCellRange();
  if (sel.IsValid())
    if (CMerch* m = GetRowMerch(sel.GetMinRow())) return m;
  return m_pMerchXml;
}

// Sends a pair to the bound views if any are set: the first one found gets the H share and the
// second the A share. Without bindings the H share alone goes to the main frame.
void CIoViewAHReport::ShowLine(CMerch* pA, CMerch* pH) {
  CMainFrame* frame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
  if (m_aBindViewIds.GetSize() > 0) {
    if (!frame) return;
    int given = 0;
    for (INT_PTR i = 0; i < m_aBindViewIds.GetSize() && given < 2; ++i) {
      CIoViewBase* bound = nullptr;
      const CArray<CIoViewBase*>& views = frame->GetIoViews();
      for (INT_PTR k = 0; k < views.GetSize() && !bound; ++k)
        if (views[k] != this && views[k]->GetRelativeId() == m_aBindViewIds[i]) bound = views[k];
      // A bound id with no open view uses up no place, so the next id found still gets the H
      // share.
      if (!bound) continue;
      CMerch* m = given == 0 ? pH : pA;
      // Counted before the null test: when the pair has no H share the first view keeps what it
      // shows, and the A share still goes to the second.
      ++given;
      if (!m) continue;
      bound->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
      bound->OnVDataForceUpdate();
    }
    return;
  }
  if (pH && frame) frame->OnViewMerchChanged(this, pH, this);
}

void CIoViewAHReport::ShowMerch(CMerch* pMerch) {
  if (!pMerch) return;
  if (CMainFrame* frame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd())) frame->OnViewMerchChanged(this, pMerch, this);
  if (CMPIChildFrame* f = GetParentChildFrame()) {
    // The MDI client activates the child whose handle it is sent. This follows the announcement,
    // so the report's own frame is brought forward last.
    if (CWnd* client = f->GetParent()) client->SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(f->m_hWnd), 0);
    if (CQintorView* pane = GetParentQintorView()) f->SetActiveView(pane);
  }
}

void CIoViewAHReport::OnGridSelChanged(NMHDR* pHdr, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<NM_GRIDVIEW*>(pHdr);
  const int line = LineOfRow(nm->iRow);
  if (line >= 0) {
    ShowLine(m_aLines[line].m_pA, m_aLines[line].m_pH);
    *pResult = 1;
  }
}

void CIoViewAHReport::OnGridDblClk(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 0;
  ShowMerch(GetRowMerch(reinterpret_cast<NM_GRIDVIEW*>(pHdr)->iRow));
}

// Shows the last selected row, or the first data row when nothing is selected. It returns false on
// each path, even after showing a pair.
bool CIoViewAHReport::OnEnterCommand(int) {
  if (m_aLines.empty() || !m_Grid.GetSafeHwnd()) return false;
  const CCellRange sel = m_Grid.GetSelectedCellRange();
  const int row = sel.IsValid() ? sel.GetMaxRow() : m_Grid.GetFixedRowCount();
  if (int line = LineOfRow(row); line >= 0) ShowLine(m_aLines[line].m_pA, m_aLines[line].m_pH);
  return false;
}

BOOL CIoViewAHReport::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Keeps the scan code and the extended-key bit: 28 is the main Enter key, and 256 + 28 = 284 is
  // Enter on the numeric pad.
  const UINT scan = nFlags & 0x1FF;
  if (nChar == VK_RETURN && nRepCnt == 1 && (scan == 28 || scan == 284) && IsWindowVisible()) {
    const CCellRange sel = m_Grid.GetSelectedCellRange();
    if (sel.IsValid()) ShowMerch(GetRowMerch(sel.GetMinRow()));
    return TRUE;
  }
  return FALSE;
}

void CIoViewAHReport::OnGridRClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  CPoint pt;
  ::GetCursorPos(&pt);
  // Posted, so the grid has finished handling the click before the menu opens.
  PostMessage(kMenuMessage, 0, MAKELPARAM(pt.x, pt.y));
}

LRESULT CIoViewAHReport::OnMenu(WPARAM, LPARAM) {
  hklist::ShowListMenu(*this);
  return 0;
}

// ---- merch, activation, language, skin ----

void CIoViewAHReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // Stops a repeated notice for the same share before it changes or selects anything.
  if (pMerch == m_pMerchXml) return;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
  ShowMerchInSingleReport(pMerch);
}

void CIoViewAHReport::OnIoViewActive() {
  m_bActive = IsActiveIoView() ? 1 : 0;
  if (m_bActive && m_Grid.GetSafeHwnd()) m_Grid.SetFocus();
  Invalidate();
}

void CIoViewAHReport::OnIoViewDeactive() {
  m_bActive = 0;
  Invalidate();
}

void CIoViewAHReport::SetStyleIndex(int iIndex) {
  CIoViewBase::SetStyleIndex(iIndex);
  // Volume texts depend on the style index, so cells cached under the old one must go.
  ResetRows();
}

bool CIoViewAHReport::OnUiUpdateMsg() {
  TranslateCaptions();
  InitColumns();
  ResetRows();
  return true;
}

// Kinds 0 and 2 renew the fonts, kinds 1 and 2 drop the cached cells with their colours, and kind
// 2 also reloads the bars. Fonts are set before RecalcLayout.
void CIoViewAHReport::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (!m_Grid.GetSafeHwnd()) return;
  if (iKind == 0 || iKind == 2) {
    for (BOOL r : {FALSE, TRUE})
      for (BOOL c : {FALSE, TRUE})
        if (const LOGFONT* lf = GetIoViewFont(r ? ESFNormal : ESFBig)) m_Grid.GetDefaultCell(r, c)->SetFont(lf);
    RecalcLayout();
    m_Grid.AutoSizeRows();
  }
  if (iKind == 2) {
    m_XSBVert.InitResurceId();
    m_XSBHorz.InitResurceId();
  }
  if (iKind == 1 || iKind == 2) ResetRows();
  m_Grid.Refresh();
}

// ---- the saved element ----

CString CIoViewAHReport::ToXml() {
  // attributes through TinyXML, so a quote, '<' or '&' in a tab name, code or bound id stays text
  TiXmlElement e = StartXml();
  if (m_aBindViewIds.GetSize() == 0) e.SetAttribute("BindViewID", "");
  return FinishXml(e);
}

bool CIoViewAHReport::FromXml(TiXmlElement* pElement) {
  if (pElement) {
    ColorsFromXml(pElement);
    FontsFromXml(pElement);
  }
  if (m_Grid.GetSafeHwnd()) m_Grid.AutoSizeRows();
  if (!hkview::IsOwnElement(*this, pElement, true)) return false;
  // Bindings from an earlier load are dropped, so an element without the attribute ends with none.
  m_aBindViewIds.RemoveAll();
  if (const char* bind = pElement->Attribute("BindViewID")) ParseBindViewIds(CString(_Utf8ToUnicode(bind).c_str()));
  hkview::MerchFromXml(*this, pElement);
  return true;
}
