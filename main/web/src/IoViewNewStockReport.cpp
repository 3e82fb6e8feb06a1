/*
 * Lists new stocks in a grid, either listed or not yet listed, with a column table for each kind.
 * CNewStockManager supplies the issue data, and each row's code is looked up in the merch tree to
 * reach its live quote. Creation, showing and list updates start a short timer whose tick
 * subscribes to the rows' merchs and requests prices and finance files. Quotes that arrive later
 * rewrite just the rows concerned, and selecting a row shows its merch in the main frame.
 * m_iListFlag decides the columns, the list and whether quotes refresh the rows.
 */
#include "IoViewNewStockReport.h"

#include "AbsCenterManager.h"
#include "BlockConfig.h"
#include "FinanceData.h"
#include "FloatFormat.h"
#include "FontFactory.h"
#include "IoViewManager.h"
#include "IoViewTypes.h"
#include "Breed.h"
#include "Language.h"
#include "MainFrm.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiReqQuote.h"
#include "RealtimePrice.h"

IMPLEMENT_DYNCREATE(CIoViewNewStockReport, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewNewStockReport, CIoViewBase)
ON_WM_CONTEXTMENU()
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SHOWWINDOW()
ON_NOTIFY(LVN_ITEMCHANGED, CIoViewNewStockReport::kGridId, OnGridSelChanged)
END_MESSAGE_MAP()

namespace {

// The initialiser runs during static initialisation and ties type number 33405 to this class, so
// no explicit registration call is needed.
const bool s_bNewStockRegistered = SetIoViewTypeClass(33405, RUNTIME_CLASS(CIoViewNewStockReport));

constexpr UINT kCenter = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
// clang-format off
constexpr T_NewStockColumn kListed[] = {
  {0, u"序", 60, kCenter},          {1, u"代码", 80, kCenter},        {2, u"名称", 110, kCenter},
  {3, u"涨幅%", 60, kCenter},       {4, u"现价", 110, kCenter},       {5, u"上市日", 110, kCenter},
  {6, u"总手", 80, kCenter},        {7, u"换手%", 80, kCenter},       {8, u"市盈率", 80, kCenter},
  {9, u"总市值", 110, kCenter},     {10, u"所属行业", 110, kCenter},  {11, u"上市至今涨幅", 110, kCenter},
  {12, u"首日涨幅", 110, kCenter},  {13, u"实际涨幅", 110, kCenter},
};
// FillRow chooses the content by id, not by position, so columns can be reordered here: id 16
// stands fourth. An id without a case there shows a dash.
constexpr T_NewStockColumn kUnlisted[] = {
  {0, u"序", 60, kCenter},          {1, u"代码", 80, kCenter},            {2, u"名称", 110, kCenter},
  {16, u"申购日", 100, kCenter},    {15, u"申购代码", 120, kCenter},      {5, u"上市日", 100, kCenter},
  {19, u"发行量(万)", 100, kCenter}, {22, u"申购限额(万股)", 150, kCenter}, {17, u"发行市盈率", 130, kCenter},
  {20, u"中签公布日", 130, kCenter},
};
// clang-format on
// The captions take the grid's own text colour: black would not show on the dark ground.
const T_NewStockListInfo kListedInfo = {u"已上市新股", kListed, static_cast<int>(std::size(kListed)), 0, 0xFF000000};
const T_NewStockListInfo kUnlistedInfo = {u"未上市新股", kUnlisted, static_cast<int>(std::size(kUnlisted)), 0,
                                          0xFF000000};

// Formats seconds since 1970 as a GMT day, so the result doesn't depend on the machine's time
// zone: 86400 gives 19700102. Zero means no date and gives a dash.
CString DayText(uint32_t uiSeconds) {
  if (uiSeconds == 0) return u"-";
  struct tm g = {};
  CGmtTime(static_cast<int64_t>(uiSeconds)).GetGmtTm(&g);
  CString s;
  s.Format(u"%04d%02d%02d", g.tm_year + 1900, g.tm_mon + 1, g.tm_mday);
  return s;
}

COLORREF SignColour(float v) { return v > 0 ? CIoViewNewStockReport::kRise : v < 0 ? CIoViewNewStockReport::kFall : CIoViewNewStockReport::kFlat; }

CString Fixed2(float v) {
  CString s;
  s.Format(u"%0.2f", v);
  return s;
}

}  // namespace

const T_NewStockListInfo& GetNewStockListInfo(bool bListed) { return bListed ? kListedInfo : kUnlistedInfo; }

// Derives the exchange from the first character alone: "600000" gives 0, "300001" gives 1. An
// empty code or another first character gives -1, which callers treat as having no merch.
int GetNewStockExchange(const CString& StrCode) {
  if (StrCode.IsEmpty()) return -1;
  switch (StrCode[0]) {
    case u'6':
    case u'9': return 0;
    case u'0':
    case u'2':
    case u'3': return 1;
    default: return -1;
  }
}

// Searches the markets of the code's exchange in order and returns the first match. Null means an
// unknown prefix, a breed that isn't in the tree or a code found in none of the markets searched,
// so callers must check.
CMerch* FindNewStockMerch(const CMerchManager& tree, const CString& StrCode) {
  const int exchange = GetNewStockExchange(StrCode);
  long at = 0;
  CBreed* breed = nullptr;
  if (exchange < 0 || !tree.FindBreed(exchange, at, breed) || !breed) return nullptr;
  // a share, never the index of the same code
  constexpr int kIndexMarketType = 3;
  for (CMarket* market : breed->m_MarketListPtr) {
    if (!market || market->m_MarketInfo.m_iMarketType == kIndexMarketType) continue;
    CMerch* merch = nullptr;
    if (tree.FindMerch(StrCode, market->m_MarketInfo.m_iMarketId, merch) && merch) return merch;
  }
  return nullptr;
}

CIoViewNewStockReport::CIoViewNewStockReport() { (void)s_bNewStockRegistered; }

CIoViewNewStockReport::~CIoViewNewStockReport() = default;

// The order matters: the font must exist before CreateGrid reads it back, and the list flag must
// be set because CreateGrid chooses the columns by it. Returning -1 makes window creation fail.
int CIoViewNewStockReport::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LOGFONTW lf = {};
  lf.lfHeight = -14;
  lf.lfWeight = 400;
  lf.lfCharSet = 0;
  lf.lfPitchAndFamily = 0x20;
  CFontFactory faces;
  wcsncpy_s(lf.lfFaceName, LF_FACESIZE, faces.GetExistFontName(u"Arial"), _TRUNCATE);
  m_FontGrid.CreateFontIndirect(&lf);
  if (CIoViewManager* manager = GetOwnerManager()) m_iListFlag = manager->GetTopBar().m_iBarType;
  CreateGrid();
  CNewStockManager& stocks = CNewStockManager::Instance();
  stocks.AddNotify(this);
  // nothing else asks the sign-on service for the lists
  if (stocks.GetList(m_iListFlag == 1).empty()) stocks.RequestData();
  KillTimer(kRequestTimerId);
  // The same timer id is used wherever quotes are wanted, and setting it again restarts the 50 ms
  // wait. Several triggers in quick succession thus end in one request.
  SetTimer(kRequestTimerId, 50, nullptr);
  return 0;
}

// Unregistering keeps CNewStockManager from calling a view whose window is gone.
void CIoViewNewStockReport::OnDestroy() {
  CNewStockManager::Instance().RemoveNotify(this);
  KillTimer(kRequestTimerId);
  CIoViewBase::OnDestroy();
}

// Builds a grid with just the caption row; FillGrid adds the stock rows. Grid and scroll bars
// start with an empty rectangle and get their places from Layout.
void CIoViewNewStockReport::CreateGrid() {
  const CRect empty(0, 0, 0, 0);
  m_Grid.Create(empty, this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  m_Grid.ShowWindow(SW_SHOW);
  m_Grid.SetEditable(FALSE);
  m_Grid.SetListMode(TRUE);
  m_Grid.SetTitleTipsEnabled(FALSE);
  m_Grid.SetGridLines(0);
  m_Grid.EnableSelection(TRUE);
  m_Grid.SetSingleRowSelection(TRUE);
  m_Grid.SetGridBkColor(kBack);
  LOGFONTW lf = {};
  m_FontGrid.GetLogFont(&lf);
  for (BOOL fr : {FALSE, TRUE})
    for (BOOL fc : {FALSE, TRUE}) {
      CGridDefaultCell* d = m_Grid.GetDefaultCell(fr, fc);
      d->SetBackClr(kBack);
      d->SetTextClr(kText);
      d->SetFont(&lf);
    }
  m_Grid.SetDefCellMargin(2);
  for (CXScrollBar* bar : {&m_XSBHorz, &m_XSBVert}) {
    const bool horz = bar == &m_XSBHorz;
    bar->Create(horz ? 0x50000100 : 0x50000101, this, const_cast<CRect*>(&empty), horz ? kHorzBarId : kVertBarId);
    bar->SetOwner(&m_Grid);
    bar->SetBorderColor(0x140E0F);
    bar->UseAppRes(TRUE);
    if (horz) {
      bar->SetScrollBarChannelH(201), bar->SetScrollBarLeftArrowH(202), bar->SetScrollBarRightArrowH(203);
      bar->SetScrollBarThumbH(204), bar->SetScrollBarThumbNoColorH(205);
    } else {
      bar->SetScrollBarChannelV(201), bar->SetScrollBarUpArrowV(202), bar->SetScrollBarDownArrowV(203);
      bar->SetScrollBarThumbV(204), bar->SetScrollBarThumbNoColorV(205);
    }
  }
  m_Grid.SetXScrollBars(&m_XSBHorz, &m_XSBVert);
  const T_NewStockListInfo& info = GetNewStockListInfo(m_iListFlag == 1);
  m_Grid.SetFixedRowCount(1);
  m_Grid.SetRowCount(1);
  m_Grid.SetColumnCount(info.m_iColumnCount);
  m_Grid.SetFixedColumnCount(info.m_iFixedColumnCount);
  // The sum decides in Layout whether the horizontal bar is needed: the listed columns come to
  // 1320 pixels, the unlisted ones to 1080.
  m_iContentWidth = 0;
  for (int c = 0; c < info.m_iColumnCount; ++c) {
    const T_NewStockColumn& col = info.m_pColumns[c];
    m_Grid.SetColumnWidth(c, col.m_iWidth);
    m_iContentWidth += col.m_iWidth;
    m_Grid.SetItemText(0, c, LgConvertTS(col.m_pszCaption).GetString());
    m_Grid.SetItemTextFormat(0, c, col.m_uiFormat);
    m_Grid.SetItemData(0, c, col.m_iId);
    if (info.m_clrCaption != 0xFF000000) m_Grid.SetItemFgColour(0, c, info.m_clrCaption);
  }
  m_Grid.AutoSizeRows();
  m_Grid.SetRowHeight(0, 35);
  m_Grid.BringWindowToTop();
}

// Places grid and bars. The horizontal bar is settled first because it takes height from the grid,
// which can make the vertical one necessary; an unneeded bar gets an empty rectangle. With 1320
// pixels of columns, a client 1000 wide gets the horizontal bar and one 1320 wide doesn't.
void CIoViewNewStockReport::Layout(bool bInvalidate) {
  if (!m_Grid.GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  CRect grid = client, horz(0, 0, 0, 0), vert(0, 0, 0, 0);
  if (client.Width() < m_iContentWidth) {
    horz = CRect(client.left, client.bottom - kBarSize, client.right, client.bottom);
    grid.bottom -= kBarSize;
  }
  if (grid.Height() < m_iContentHeight && m_iContentHeight > 20) {
    vert = CRect(grid.right - kBarSize, grid.top, grid.right, grid.bottom);
    grid.right -= kBarSize;
  }
  m_Grid.MoveWindow(&grid);
  m_XSBHorz.SetSBRect(&horz);
  m_XSBVert.SetSBRect(&vert);
  if (bInvalidate) Invalidate();
}

void CIoViewNewStockReport::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  Layout(false);
  FillGrid();
}

// The paint DC is there to validate the update region; without it Windows would keep sending
// WM_PAINT.
void CIoViewNewStockReport::OnPaint() {
  CPaintDC dc(this);
  (void)dc;
}

// Killing the timer on its first tick makes it a one-shot.
void CIoViewNewStockReport::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kRequestTimerId) {
    KillTimer(kRequestTimerId);
    RequestQuotes();
  }
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewNewStockReport::OnShowWindow(BOOL bShow, UINT nStatus) {
  CIoViewBase::OnShowWindow(bShow, nStatus);
  // a tab shown later still gets its quotes
  if (bShow) SetTimer(kRequestTimerId, 50, nullptr);
}

void CIoViewNewStockReport::OnIoViewShowing() { SetTimer(kRequestTimerId, 50, nullptr); }

// FillGrid runs first because it works out m_iContentHeight, which Layout needs to decide on the
// vertical bar. New rows may have no quotes yet, so the request timer starts as well.
void CIoViewNewStockReport::OnNewStockUpdate() {
  FillGrid();
  Layout(true);
  if (m_hWnd) SetTimer(kRequestTimerId, 50, nullptr);
}

// The merch is looked up afresh on each use rather than stored in the row, so a row holds no
// pointer into the merch tree. An empty key, left by a code with no known exchange, gives null.
CMerch* CIoViewNewStockReport::FindRowMerch(const T_Row& row) const {
  if (row.m_Key.m_StrMerchCode.IsEmpty() || !m_pCenterManager) return nullptr;
  return FindNewStockMerch(m_pCenterManager->GetMerchManager(), row.m_Key.m_StrMerchCode);
}

// Row 0 holds the captions, so grid row 1 is m_aRows[0]; rows outside the list give null.
CMerch* CIoViewNewStockReport::GetRowMerch(int iRow) const {
  if (iRow < 1 || iRow > static_cast<int>(m_aRows.size())) return nullptr;
  return FindRowMerch(m_aRows[static_cast<size_t>(iRow - 1)]);
}

// Rebuilds the rows from the manager's list, then deals with scrolling and selection. If the list
// grew, the grid scrolls to the top and, when rows were there before, selects the first one: going
// from 3 to 5 stocks selects row 1. From 0 to 5 no row is selected here, and from 5 to 5 a valid
// old range is put back.
void CIoViewNewStockReport::FillGrid() {
  if (!m_Grid.GetSafeHwnd()) return;
  const std::vector<T_NewStockInfo>& list = CNewStockManager::Instance().GetList(m_iListFlag == 1);
  const int before = m_Grid.GetRowCount() - 1;
  const CCellRange selected = m_Grid.GetSelectedCellRange();
  m_aRows.clear();
  m_aRows.reserve(list.size());
  for (const T_NewStockInfo& info : list) {
    T_Row row;
    row.m_Info = info;
    const int exchange = GetNewStockExchange(info.m_StrCode);
    if (exchange >= 0) row.m_Key = CMerchKey(exchange, info.m_StrCode.GetString());
    m_aRows.push_back(row);
  }
  m_Grid.SetRowCount(1 + static_cast<int>(m_aRows.size()));
  for (size_t i = 0; i < m_aRows.size(); ++i) FillRow(static_cast<int>(i) + 1, m_aRows[i]);
  if (static_cast<int>(m_aRows.size()) > before) {
    m_Grid.SetScrollPos32(SB_HORZ, 0);
    m_Grid.SetScrollPos32(SB_VERT, 0);
    if (before > 0) m_Grid.SetSelectedRange(1, 0, 1, m_Grid.GetColumnCount() - 1);
  } else if (selected.IsValid() && selected.GetMaxRow() < m_Grid.GetRowCount()) {
    m_Grid.SetSelectedCellRange(selected);
  }
  const T_NewStockListInfo& info = GetNewStockListInfo(m_iListFlag == 1);
  for (int r = 1; r < m_Grid.GetRowCount(); ++r)
    for (int c = 0; c < info.m_iColumnCount; ++c)
      if (const LOGFONT* lf = GetIoViewFont(info.m_pColumns[c].m_iId == 2 ? 1 : 0)) m_Grid.SetItemFont(r, c, lf);
  m_Grid.Refresh();
  // Takes the caption row's height for all rows: with 35 pixels and 20 stocks, 21 * 35 = 735.
  m_iContentHeight = m_Grid.GetRowCount() * m_Grid.GetRowHeight(0);
}

// Writes one row, choosing text and colour by column id. Without a merch or quote the quote
// columns keep the dash, while the issue data is still shown. OnQuoteUpdate calls this for single
// rows, so it must not depend on the other rows having been filled.
void CIoViewNewStockReport::FillRow(int iRow, const T_Row& row) {
  const T_NewStockInfo& s = row.m_Info;
  CMerch* merch = FindRowMerch(row);
  const CRealtimePrice* q = merch ? merch->m_pRealtimePrice : nullptr;
  float base = 0;
  // Market type 0 measures change from the previous settlement price, other types from the
  // previous close.
  if (q) base = merch->m_pMarket && merch->m_pMarket->m_MarketInfo.m_iMarketType == 0 ? q->GetPreSettle() : q->m_fPricePrevClose;
  const float latest = q ? q->m_fPriceNew : 0.f;
  // While the new price is 0 the previous close stands in, so the gain columns don't show a loss
  // of 100 %.
  const float price = q ? (latest != 0 ? latest : q->m_fPricePrevClose) : 0.f;
  const T_NewStockListInfo& info = GetNewStockListInfo(m_iListFlag == 1);
  for (int c = 0; c < info.m_iColumnCount; ++c) {
    const T_NewStockColumn& col = info.m_pColumns[c];
    CString text = u"-";
    COLORREF clr = CLR_GRID_DEFAULT;
    // The arguments are worked out before ok is tested. That is why the calls below swap a zero
    // divisor for 1: the result is then discarded, but no division by zero takes place.
    auto gain = [&](bool ok, float v) {
      if (!ok) return;
      text = Float2String(v, 2, 0, 1, 0);
      clr = SignColour(v);
    };
    switch (col.m_iId) {
      case 0: text.Format(u"%d", iRow), clr = 0xC8C8C8; break;
      case 1: text = s.m_StrCode, clr = 0xC8C8C8; break;
      case 2: text = s.m_StrStockName, clr = 0xAAFDF5; break;
      case 3:
        if (q) {
          float v = 0;
          bool computed = false;
          // Without a new price the first buy level is used. A base of 10 and a price of 11 give
          // (11 - 10) / 10 * 100 = 10; with neither price, or no base, the dash stays.
          if (latest != 0 && base != 0)
            v = (latest - base) / base * 100, computed = true;
          else if (q->m_astBuyLevels[0].m_fPrice != 0 && base != 0)
            v = (q->m_astBuyLevels[0].m_fPrice - base) / base * 100, computed = true;
          if (computed) text = Float2SymbolString(v, 0, 2, 0, 0, 0), clr = SignColour(v);
        }
        break;
      case 4:
        if (q) {
          text.Format(u"%.*f", merch->m_iSaveDec, latest);
          // Coloured against the opening price, not the base that the percentage uses, so the two
          // columns can differ in colour.
          clr = latest == q->m_fPriceOpen || latest == 0 ? kFlat : latest > q->m_fPriceOpen ? kRise : kFall;
        }
        break;
      case 5: text = DayText(s.m_uiListedDate), clr = 0xE6E6E6; break;
      case 6:
        if (q) text = Float2String(q->m_fVolumeTotal, 0, 1, 1, 0), clr = 0xFFFF00;
        break;
      case 7:
        if (q) text = Float2String(q->GetTurnoverRate(), 2, 1, 1, 0), clr = 0xC8C8C8;
        break;
      case 8:
        if (q) text = Float2String(q->GetPeRatio(), 2, 1, 1, 0), clr = 0xC8C8C8;
        break;
      case 9:
        if (q && merch->m_pFinanceDataNew) {
          // Uses the new price, or the base while there is none, and scales the product down by
          // 10000: 1000000 * 12 / 10000 = 1200.
          const float v = merch->m_pFinanceDataNew->m_fTotalShares * (latest != 0 ? latest : base) / 10000;
          text = Float2String(v, 2, 0, 1, 0);
        }
        clr = 0xFFFF00;
        break;
      case 10: {
        if (merch) {
          CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
          CBlockConfig::Instance()->GetBlocksByMerch(merch, blocks);
          // A merch can be in several blocks; the first one whose collection is named 行业板块 gives
          // the industry, and without one the dash stays.
          for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
            if (blocks[i]->m_pCollection && blocks[i]->m_pCollection->m_StrName == u"行业板块") {
              text = blocks[i]->m_blockInfo.m_StrBlockName;
              break;
            }
        }
        clr = 0xE6E6E6;
        break;
      }
      // An issue price of 10 and a price of 12.5 give a gain of 25.
      case 11: gain(q && s.m_fPubPrice != 0, (price - s.m_fPubPrice) / (s.m_fPubPrice ? s.m_fPubPrice : 1) * 100); break;
      case 12:
        gain(s.m_fPubPrice != 0, (s.m_fFirstDayClosePrice - s.m_fPubPrice) / (s.m_fPubPrice ? s.m_fPubPrice : 1) * 100);
        break;
      case 13:
        gain(q && s.m_fFirstDayClosePrice != 0,
             (price - s.m_fFirstDayClosePrice) / (s.m_fFirstDayClosePrice ? s.m_fFirstDayClosePrice : 1) * 100);
        break;
      case 14: text.Format(u"%d", s.m_iNetPubTotal); break;
      case 15: text = s.m_StrPurchaseCode, clr = 0xAAFDF5; break;
      case 16: text = DayText(s.m_uiPurchaseDate), clr = 0xE6E6E6; break;
      case 17: text = Fixed2(s.m_fPubWinRate), clr = 0xE6E6E6; break;
      case 18: text = Fixed2(s.m_fIndustryWinRate); break;
      case 19: text.Format(u"%d", s.m_iPubTotal), clr = 0xFFFF00; break;
      case 20: text = DayText(s.m_uiSignDate), clr = 0xE6E6E6; break;
      case 21: text = Fixed2(s.m_fPubPrice); break;
      case 22: text = Fixed2(s.m_fPurchaseLimit), clr = 0xFFFF00; break;
      case 23: text = Fixed2(s.m_fFirstDayClosePrice); break;
      default: break;
    }
    if (text.IsEmpty()) text = u"-";
    m_Grid.SetItemText(iRow, c, text.GetString());
    m_Grid.SetItemTextFormat(iRow, c, col.m_uiFormat);
    m_Grid.SetItemFgColour(iRow, c, clr);
  }
}

// Replaces the subscriptions with the merchs that the rows resolve to. A hidden view or an empty
// list ends with none, because the old ones are cleared before that check; list flag 2 returns
// earlier and leaves them alone.
void CIoViewNewStockReport::AttendListMerchs() {
  if (m_iListFlag == 2) return;
  ClearAttendMerchs();
  if (!IsWindowVisible() || !m_pCenterManager || m_Grid.GetRowCount() <= 1) return;
  for (const T_Row& row : m_aRows)
    if (CMerch* merch = FindRowMerch(row)) {
      CSmartAttendMerch attend;
      attend.m_pMerch = merch;
      attend.m_uiDataKinds = 1 | 8;
      AddAttendMerch(attend);
    }
}

// Asks for all prices in one message: the first attended merch is its main one and the others are
// attached. Finance files are asked for afterwards, one request per merch.
void CIoViewNewStockReport::RequestQuotes() {
  AttendListMerchs();
  const auto& attended = GetAttendMerchs();
  if (attended.GetSize() == 0) return;
  CMmiReqRealtimePrice prices;
  for (INT_PTR i = 0; i < attended.GetSize(); ++i) {
    CMerch* m = attended[i].m_pMerch;
    if (i == 0) {
      prices.m_iMarketId = m->m_iMarketId;
      prices.m_StrMerchCode = m->m_StrMerchCode;
    } else {
      prices.m_aAttachMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode.GetString()));
    }
  }
  DoRequestViewData(&prices, false, true);
  for (INT_PTR i = 0; i < attended.GetSize(); ++i) {
    // AttendListMerchs sets this bit on the merchs it adds; one without it gets prices but no
    // finance file.
    if (!(attended[i].m_uiDataKinds & 1)) continue;
    CMmiReqPublicFile finance;
    finance.m_iMarketId = attended[i].m_pMerch->m_iMarketId;
    finance.m_StrMerchCode = attended[i].m_pMerch->m_StrMerchCode;
    finance.m_ePublicFileType = EPFTFinance;
    if (!DoRequestViewData(&finance, false, true)) break;
  }
}

// Runs for the listed view alone. The loop goes on after a match, so a code that appears twice has
// both rows rewritten, and the grid is redrawn once at the end.
void CIoViewNewStockReport::OnQuoteUpdate(CMerch* pMerch) {
  if (m_iListFlag != 1 || !pMerch || !m_Grid.GetSafeHwnd()) return;
  bool refilled = false;
  for (size_t i = 0; i < m_aRows.size() && static_cast<int>(i) + 1 < m_Grid.GetRowCount(); ++i)
    if (FindRowMerch(m_aRows[i]) == pMerch) {
      FillRow(static_cast<int>(i) + 1, m_aRows[i]);
      refilled = true;
    }
  if (refilled) m_Grid.Refresh();
}

void CIoViewNewStockReport::OnGridSelChanged(NMHDR* pHdr, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(pHdr);
  if (nm) OnSelChanged(nm->iRow);
  if (pResult) *pResult = 0;
}

// Ignores the caption row, and does nothing if the frame finds no group for this view or reports
// an F9 maximised state. Focus is put on the grid after ShowMerch, so the keys keep working in the
// list.
void CIoViewNewStockReport::OnSelChanged(int iRow) {
  CMainFrame* frame = CMainFrame::GetInstance();
  if (!frame || !m_pCenterManager || iRow < 1) return;
  if (!frame->FindGroupIoView(nullptr, this) || frame->IsF9Maximized(nullptr)) return;
  CMerch* merch = GetRowMerch(iRow);
  if (!merch) return;
  frame->ShowMerch(merch, this);
  m_Grid.SetFocus();
}

// Left and Right scroll the grid sideways and are consumed here, so the grid doesn't use them to
// move between cells.
BOOL CIoViewNewStockReport::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RIGHT || pMsg->wParam == VK_LEFT)) {
    if (pMsg->wParam == VK_RIGHT)
      m_XSBHorz.ScrollRight();
    else
      m_XSBHorz.ScrollLeft();
    return TRUE;
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewNewStockReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  if (pMerch != m_pMerchXml) m_pMerchXml = pMerch;
}

bool CIoViewNewStockReport::FromXml(TiXmlElement* pElement) {
  if (!pElement) return false;
  CommonFromXml(pElement);
  FontsFromXml(pElement);
  return true;
}

// A page that holds the view saves and restores it like any other.
CString CIoViewNewStockReport::ToXml() {
  TiXmlElement e = StartXml();
  FontsToXml(e);
  return FinishXml(e);
}

CString CIoViewNewStockReport::GetDefaultXml() { return ToXml(); }

// a right click on the grid inside: the view's menu
void CIoViewNewStockReport::OnContextMenu(CWnd* pWnd, CPoint pt) { OnChildContextMenu(pWnd, pt); }
