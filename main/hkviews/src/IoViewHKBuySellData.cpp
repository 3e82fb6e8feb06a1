// The broker buy/sell data view: queue mode (forty entries per side) and
// broker mode (the stocks one broker is queued in), the title band, the
// scroll bars, the broker requests and the saved element.
#include "IoViewHKBuySellData.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "AbsCenterManager.h"
#include "GridCellSys.h"
#include "HKViewParts.h"
#include "IoViewTypeLookup.h"
#include "Language.h"
#include "IoViewTypes.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiReqExtend.h"
#include "MmiReqQuote.h"
#include "MmiRespHongKong.h"
#include "RealtimeLevel2.h"
#include "TextCoding.h"
#include "UtilTool.h"
#include "ViewFrameHost.h"

// Shows who is queued in a stock, or which stocks a broker is queued in, with m_iBrokerMode
// choosing the side. Queue mode fills one four-column grid, bids left and asks right, from the
// merch's level-2 data; updates that come too fast are put off to a timer. Double-clicking a
// broker goes to ShowBrokerStocks, which shows two stock grids and polls for that broker, and
// double-clicking a stock goes back through ShowMerchQueue. The first fill is posted from
// OnCreate, since FillBrokerGrid does nothing until its grid is visible. Both modes share the
// title band and the layout code.
IMPLEMENT_DYNCREATE(CIoViewHKBuySellData, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewHKBuySellData, CIoViewBase)
ON_WM_CONTEXTMENU()
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_LBUTTONDBLCLK()
ON_COMMAND_RANGE(hkbroker::kFirstViewCommand, hkbroker::kLastViewCommand, OnMenuCommand)
ON_COMMAND(hkbroker::kShowNameCommand, ToggleBrokerNameMode)
ON_NOTIFY(NM_DBLCLK, CIoViewHKBuySellData::kQueueGridId, OnQueueDblClk)
ON_NOTIFY(NM_DBLCLK, CIoViewHKBuySellData::kBuyStockGridId, OnBuyStockDblClk)
ON_NOTIFY(NM_DBLCLK, CIoViewHKBuySellData::kSellStockGridId, OnSellStockDblClk)
ON_MESSAGE(hkbroker::kInitMerchMessage, OnInitMerch)
END_MESSAGE_MAP()

namespace {

// Set during static initialisation, so type number 33418 leads to this class before any view is
// created.
const bool s_bBuySellDataRegistered = SetIoViewTypeClass(33418, RUNTIME_CLASS(CIoViewHKBuySellData));

constexpr DWORD kCentredText = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
// Bit in m_uiMerchFlags that a merch must carry to be taken; OnVDataMerchChanged ignores those
// without it.
constexpr DWORD kHongKongMerch = 256;
constexpr int kBarSize = 12;

// The merch shown until another is chosen. The result is null when there is no centre or its merch
// list does not have the code, and OnInitMerch copes with that.
CMerch* DefaultDataMerch(CAbsCenterManager* c) {
  CMerch* m = nullptr;
  return c && c->GetMerchManager().FindMerch(u"00001", 2002, m) ? m : nullptr;
}

}  // namespace

CIoViewHKBuySellData::CIoViewHKBuySellData() {
  (void)s_bBuySellDataRegistered;
  // The manager is given a raw pointer to this view, so the destructor has to take it out again.
  CFavBrokerManager::Instance()->AddNotify(this);
}

CIoViewHKBuySellData::~CIoViewHKBuySellData() { CFavBrokerManager::Instance()->RemoveNotify(this); }

// ---- creation and layout ----

void CIoViewHKBuySellData::SetupGrid(CGridCtrlSys& Grid, int iRows, int iCols) {
  hkview::SetupFixedGrid(Grid, iRows, iCols, Colour(ESCBackground), Colour(ESCText), kCentredText,
                         GetIoViewFont(ESFNormal));
  Grid.SetTitleTipsEnabled(FALSE);
}

int CIoViewHKBuySellData::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  // Needs the fonts just loaded; every later rectangle of the title band depends on the line
  // height found here.
  MeasureTitleHeight();
  CRect rc(0, 0, 0, 0);
  // A failed grid makes WM_CREATE return -1, which cancels the window. The two stock grids below
  // are treated the same way.
  if (!m_GridQueue.Create(rc, this, kQueueGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return -1;
  SetupGrid(m_GridQueue, 20, 4);
  m_GridQueue.SetGridLineColor(RGB(3, 3, 3));
  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, this, &rc, kVScrollId);
  m_XSBHorz.Create(WS_CHILD | WS_VISIBLE, this, &rc, kHScrollId);
  for (CXScrollBar* b : {&m_XSBVert, &m_XSBHorz}) {
    b->SetScrollRange(0, 10);
    // The bars are children of the view but scroll the queue grid, so the grid is made their owner
    // and is told of both bars below.
    b->SetOwner(&m_GridQueue);
    COLORREF bk = Colour(ESCBackground);
    b->SetFaceChemeColor(bk);
  }
  m_GridQueue.SetXScrollBars(&m_XSBHorz, &m_XSBVert);
  // Created without WS_VISIBLE, as are the sell stocks, because the view opens in queue mode.
  // ShowBrokerStocks makes them visible.
  if (!m_GridBuyStock.Create(rc, this, kBuyStockGridId, WS_CHILD | WS_TABSTOP)) return -1;
  SetupGrid(m_GridBuyStock, 20, 5);
  if (!m_GridSellStock.Create(rc, this, kSellStockGridId, WS_CHILD | WS_TABSTOP)) return -1;
  SetupGrid(m_GridSellStock, 20, 5);
  m_GridSellStock.SetGridLineColor(RGB(3, 3, 3));
  SetGridBorders();
  FitGridRows();
  m_pMerchXml = DefaultDataMerch(GetCenterManager());
  // Posted rather than called, so the merch is taken after window creation has finished and the
  // grids can be shown and filled.
  PostMessage(hkbroker::kInitMerchMessage, 0, 0);
  return 0;
}

void CIoViewHKBuySellData::MeasureTitleHeight() {
  if (!GetSafeHwnd()) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(ESFNormal));
  // The height of two Chinese characters plus 10 pixels of spacing. The title band is two such
  // lines: a text height of 16 gives 26 per line and a band of 52.
  m_iLineHeight = dc.GetTextExtent(CString(u"测试")).cy + 10;
  dc.SelectObject(old);
}

LRESULT CIoViewHKBuySellData::OnInitMerch(WPARAM, LPARAM) {
  // In broker mode only the windows are switched; the stock grids are filled by ShowBrokerStocks
  // and by the broker updates.
  if (m_iBrokerMode) {
    for (CWnd* w : {static_cast<CWnd*>(&m_GridQueue), static_cast<CWnd*>(&m_XSBVert), static_cast<CWnd*>(&m_XSBHorz)})
      w->ShowWindow(SW_HIDE);
    m_GridBuyStock.ShowWindow(SW_SHOW);
    m_GridSellStock.ShowWindow(SW_SHOW);
    return 0;
  }
  for (CWnd* w : {static_cast<CWnd*>(&m_GridQueue), static_cast<CWnd*>(&m_XSBVert), static_cast<CWnd*>(&m_XSBHorz)})
    w->ShowWindow(SW_SHOW);
  m_GridBuyStock.ShowWindow(SW_HIDE);
  m_GridSellStock.ShowWindow(SW_HIDE);
  CMerch* kept = m_pMerchXml;
  // OnVDataMerchChanged ignores the merch already held, so the member is cleared and the same
  // merch offered again to force a full load. If it is refused for lack of the Hong Kong flag, the
  // view is left with no merch.
  m_pMerchXml = nullptr;
  if (kept) OnVDataMerchChanged(kept->m_iMarketId, kept->m_StrMerchCode, kept);
  if (m_pMerchXml) m_GridQueue.AutoSizeRows();
  MeasureTitleHeight();
  RecalcLayout();
  // the pane's own paint first: drawn after this one, it would cover the captions (it does not
  // clip its views), and nothing would draw them again
  if (CWnd* pane = GetParent()) pane->UpdateWindow();
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  m_GridQueue.Refresh();
  m_XSBVert.SetScrollPos(0);
  m_XSBHorz.SetScrollPos(0);
  return 0;
}

void CIoViewHKBuySellData::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

// Lays out the title band and, below it, the grids of the current mode. It ends with an
// invalidation, because both the band and the separators depend on the new rectangles.
void CIoViewHKBuySellData::RecalcLayout() {
  CRect rc;
  GetClientRect(&rc);
  // An empty client area keeps the earlier rectangles, which avoids negative sizes further down.
  if (rc.Width() < 1 || rc.Height() < 1) return;
  m_rcTitle = CRect(rc.left, rc.top, rc.right, rc.top + 2 * m_iLineHeight);
  if (!m_iBrokerMode) {
    CRect area(rc.left, m_rcTitle.bottom + 1, rc.right, rc.bottom);
    if (m_GridQueue.GetSafeHwnd()) {
      if (m_GridQueue.GetVirtualHeight() > rc.bottom - kBarSize - rc.top) {
        area.right = rc.right - kBarSize;
        // The bar is placed before the horizontal one is considered, so it runs down to the bottom
        // edge. The horizontal bar then spans the width that is left and the two never overlap.
        m_XSBVert.MoveWindow(area.right, area.top, kBarSize, area.Height());
        m_XSBVert.ShowWindow(SW_SHOW);
      } else {
        m_XSBVert.SetScrollPos(0);
        m_XSBVert.ShowWindow(SW_HIDE);
      }
      if (m_GridQueue.GetVirtualWidth() > rc.Width()) {
        area.bottom = rc.bottom - kBarSize;
        m_XSBHorz.MoveWindow(area.left, area.bottom, area.Width(), kBarSize);
        m_XSBHorz.ShowWindow(SW_SHOW);
      } else {
        // A hidden bar also goes back to position 0; otherwise the grid could stay scrolled with
        // no bar to bring it back.
        m_XSBHorz.SetScrollPos(0);
        m_XSBHorz.ShowWindow(SW_HIDE);
      }
      m_GridQueue.MoveWindow(&area);
      m_GridQueue.ExpandRowsToFit(TRUE);
      // At least 1, so an empty grid cannot cause a division by zero. The columns share the width
      // equally: 488 pixels over 4 columns make 122 each.
      const int cols = std::max(1, m_GridQueue.GetColumnCount());
      for (int c = 0; c < cols; ++c) m_GridQueue.SetColumnWidth(c, area.Width() / cols);
    }
  } else {
    // Two halves with a 2-pixel gap for the dotted divider. A client area 500 wide gives the buy
    // side 0 to 249 and the sell side 251 to 500.
    m_rcBuyStock = CRect(rc.left, m_rcTitle.bottom + 1, rc.left + rc.Width() / 2 - 1, rc.bottom);
    m_rcSellStock = CRect(m_rcBuyStock.right + 2, m_rcTitle.bottom + 1, rc.right, rc.bottom);
    if (m_GridBuyStock.GetSafeHwnd())
      hkview::PlaceTwinGrids(m_GridBuyStock, m_GridSellStock, m_rcBuyStock, m_rcSellStock);
  }
  Invalidate();
}

// Column 1 is the last of the two bid columns, so its cells alone get the border flag that marks
// off bids from asks. ClearGrids applies this again after emptying the cells.
void CIoViewHKBuySellData::SetGridBorders() {
  for (int r = 0; r < m_GridQueue.GetRowCount(); ++r)
    for (int c = 0; c < m_GridQueue.GetColumnCount(); ++c)
      if (auto* cell = dynamic_cast<CGridCellSys*>(m_GridQueue.GetCell(r, c)))
        cell->SetBorderFlags(c == 1 ? 8 : 0, c != 1);
}

// Stretches the rows of the grids that belong to the current mode; the hidden ones are left until
// their mode is entered and the layout runs.
void CIoViewHKBuySellData::FitGridRows() {
  if (m_iBrokerMode) {
    for (CGridCtrlSys* g : {&m_GridBuyStock, &m_GridSellStock})
      if (g->GetSafeHwnd()) g->ExpandRowsToFit(TRUE);
  } else if (m_GridQueue.GetSafeHwnd()) {
    m_GridQueue.ExpandRowsToFit(TRUE);
  }
}

// Empties only the grids of the current mode, so m_iBrokerMode has to be settled before a merch
// change gets here.
void CIoViewHKBuySellData::ClearGrids() {
  auto clear = [](CGridCtrlSys& g) {
    for (int r = 0; r < g.GetRowCount(); ++r)
      for (int c = 0; c < g.GetColumnCount(); ++c)
        if (CGridCellBase* cell = g.GetCell(r, c)) {
          cell->SetText(u"");
          cell->SetTipText(u"");
          // The double-click handlers read this number as the broker or the market, and 0 means
          // nothing to open. Without the reset, an emptied cell would still lead to its old entry.
          cell->SetData(0);
        }
  };
  if (m_iBrokerMode) {
    clear(m_GridBuyStock);
    clear(m_GridSellStock);
  } else {
    clear(m_GridQueue);
  }
  SetGridBorders();
}

void CIoViewHKBuySellData::RefreshVisibleGrids() {
  if (m_iBrokerMode) {
    m_GridBuyStock.Refresh();
    m_GridSellStock.Refresh();
  } else {
    m_GridQueue.Refresh();
  }
}

// ---- painting ----

CString CIoViewHKBuySellData::GetTitleText() {
  CString t;
  // Queue mode names the merch, broker mode the broker, whose number is padded to four digits: 17
  // begins "[0017 - ". If there is nothing to name, a single space is returned.
  if (!m_iBrokerMode) {
    if (!m_pMerchXml) return u" ";
    t.Format(u"[%s - %s]", CUtilTool::GetInistance().GetMerchNameUseLanguage(*m_pMerchXml, EGMMDispFirst).GetString(),
             m_pMerchXml->m_StrMerchCode.GetString());
    return t;
  }
  if (!GetCenterManager()) return u" ";
  t.Format(u"[%04d - %s]", m_iBrokerNumber, hkbroker::BrokerName(GetCenterManager(), m_iBrokerNumber).GetString());
  return t;
}

// The captions are drawn first and then each visible grid is redrawn at once. The paint DC is made
// before the early return, because it validates the region and so stops WM_PAINT from repeating.
void CIoViewHKBuySellData::OnPaint() {
  CPaintDC dc(this);
  if (!IsWindowVisible() || IsInViewSizing()) return;
  DrawCaptions(dc);
  for (CGridCtrlSys* g : {&m_GridQueue, &m_GridBuyStock, &m_GridSellStock})
    if (g->GetSafeHwnd() && g->IsWindowVisible())
      g->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

// Gives the two heading texts with their rectangles on the second line of the title band. In
// broker mode they follow the stock rectangles, in queue mode the actual position of the queue
// grid.
void CIoViewHKBuySellData::GetHeadings(CString& StrBuy, CString& StrSell, CRect& rcBuy, CRect& rcSell) {
  CLanguage& lg = CLanguage::GetInistance();
  const int top = m_rcTitle.top + m_iLineHeight, bottom = m_rcTitle.bottom;
  if (m_iBrokerMode) {
    StrBuy = lg.TranslateText(u"IoViewHKBuySellData_heading_2", u"买盘股票");
    StrSell = lg.TranslateText(u"IoViewHKBuySellData_heading_3", u"卖盘股票");
    rcBuy = CRect(m_rcBuyStock.left, top, m_rcBuyStock.right, bottom);
    rcSell = CRect(m_rcSellStock.left, top, m_rcSellStock.right, bottom);
    return;
  }
  StrBuy = lg.TranslateText(u"IoViewHKBuySellInfo_152_2", u"买盘经纪");
  StrSell = lg.TranslateText(u"IoViewHKBuySellInfo_152_3", u"卖盘经纪");
  // over the queue grid's two halves (bid columns 0-1, ask columns 2-3)
  CRect grid(m_rcTitle.left, top, m_rcTitle.right, bottom);
  // The grid is narrower than the band when the vertical bar is shown, so its real window is
  // measured. A grid from 0 to 488 puts the middle at 244, the edge between columns 1 and 2.
  if (m_GridQueue.GetSafeHwnd()) {
    CRect g;
    m_GridQueue.GetWindowRect(&g);
    ScreenToClient(&g);
    grid.left = g.left, grid.right = g.right;
  }
  const int mid = (grid.left + grid.right) / 2;
  rcBuy = CRect(grid.left, top, mid, bottom);
  rcSell = CRect(mid, top, grid.right, bottom);
}

// The title and the two headings over the grids: part of every paint, whether or not the
// background was erased first.
void CIoViewHKBuySellData::DrawCaptions(CDC& dc) {
  // Before the first layout the band is empty and there is nothing to draw.
  if (m_rcTitle.IsRectEmpty()) return;
  dc.FillSolidRect(&m_rcTitle, Colour(ESCBackground));
  CFont* oldFont = dc.SelectObject(GetIoViewFontObject(ESFNormal));
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  if (m_iBrokerMode && m_rcBuyStock.top < m_rcTitle.bottom) {
    CPen pen(PS_DOT, 1, Colour(ESCSeparator));
    CPen* oldPen = dc.SelectObject(&pen);
    dc.MoveTo(m_rcBuyStock.right, std::max(m_rcBuyStock.top, m_rcTitle.top));
    dc.LineTo(m_rcBuyStock.right, m_rcTitle.bottom);
    dc.SelectObject(oldPen);
  }
  dc.SetTextColor(Colour(ESCPriceField));
  CRect line(m_rcTitle.left, m_rcTitle.top, m_rcTitle.right, m_rcTitle.top + m_iLineHeight);
  dc.DrawText(GetTitleText(), &line, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  CString buy, sell;
  CRect rcBuy, rcSell;
  GetHeadings(buy, sell, rcBuy, rcSell);
  dc.SetTextColor(Colour(ESCBuyBrokerage));
  dc.DrawText(buy, &rcBuy, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc.SetTextColor(Colour(ESCSellBrokerage));
  dc.DrawText(sell, &rcSell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // Mode and font are put back because the DC belongs to the caller.
  dc.SetBkMode(oldMode);
  dc.SelectObject(oldFont);
}

// Fills the background and draws the separators through a memory bitmap. It returns TRUE so that
// Windows does not erase again; the texts are left to DrawCaptions, which runs on each paint.
BOOL CIoViewHKBuySellData::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, Colour(ESCBackground));
  if (m_rcTitle.IsRectEmpty()) return TRUE;
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(pDC, std::max(1, rc.Width()), std::max(1, rc.Height()));
  CBitmap* oldBmp = mem.SelectObject(&bmp);
  mem.FillSolidRect(&rc, Colour(ESCBackground));
  CFont* oldFont = mem.SelectObject(GetIoViewFontObject(ESFNormal));
  mem.SetTextColor(Colour(ESCPriceField));
  mem.SetBkMode(TRANSPARENT);
  CPen pen(PS_DOT, 1, Colour(ESCSeparator));
  CPen* oldPen = mem.SelectObject(&pen);
  // This row of pixels is free because RecalcLayout starts the grids one pixel below the band.
  mem.MoveTo(m_rcTitle.left, m_rcTitle.bottom);
  mem.LineTo(m_rcTitle.right, m_rcTitle.bottom);
  if (m_iBrokerMode) {
    mem.MoveTo(m_rcBuyStock.right, m_rcBuyStock.top);
    mem.LineTo(m_rcBuyStock.right, m_rcBuyStock.bottom);
  }
  pDC->BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  // The old objects go back in before pen and bitmap are destroyed at the end of the method, as
  // GDI does not delete objects that are still selected.
  mem.SelectObject(oldPen);
  mem.SelectObject(oldFont);
  mem.SelectObject(oldBmp);
  if (!m_iBrokerMode)
    for (CXScrollBar* b : {&m_XSBVert, &m_XSBHorz})
      if (b->GetSafeHwnd() && !b->IsWindowVisible()) {
        CRect br;
        b->GetWindowRect(&br);
        ScreenToClient(&br);
        pDC->FillSolidRect(&br, Colour(ESCBackground));
      }
  return TRUE;
}

// ---- queue mode ----

void CIoViewHKBuySellData::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // Ignores null, the merch already shown and any merch without the Hong Kong flag, so the view
  // keeps its present queue when a link group moves on to another market.
  if (!pMerch || pMerch == m_pMerchXml || !(pMerch->m_uiMerchFlags & kHongKongMerch)) return;
  hkview::TakeMerch(*this, pMerch);
  // Loaded before the fills below, which colour followed brokers from this map.
  m_mapFavColors = CFavBrokerManager::Instance()->GetBrokerColors(pMerch);
  ClearGrids();
  hkview::AttendOnly(*this, pMerch, 61);
  // Drops an update still waiting for the previous merch, so its timer does not fire into the new
  // queue.
  m_QueueThrottle.Reset(this, hkbroker::kQueueTimerId);
  FillBrokerGrid(1, 0);
  FillBrokerGrid(0, 0);
  RefreshVisibleGrids();
  for (CGridCtrlSys* g : {&m_GridQueue, &m_GridBuyStock, &m_GridSellStock})
    if (g->GetSafeHwnd() && g->IsWindowVisible())
      g->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  UpdateFrameTitle();
  Invalidate();
}

// Asks for the level-2 data of the current merch and commits the request at once. A non-zero
// bForce is passed on as a forced request.
void CIoViewHKBuySellData::RequestMerchData(int bForce) {
  CMerch* m = m_pMerchXml;
  if (!m) return;
  CMmiReqRealtimeLevel2 level2;
  level2.m_iMarketId = m->m_iMarketId;
  level2.m_StrMerchCode = m->m_StrMerchCode;
  DoRequestViewData(&level2, bForce != 0, true);
  if (CAbsCenterManager* c = GetCenterManager()) c->CommitRequests();
}

void CIoViewHKBuySellData::OnVDataRealtimeLevel2Update(CMerch* pMerch) {
  // Three cases stop here: no merch, a merch other than the one shown, and an update that comes
  // too soon. In the last case the timer calls this method again, so the newest state is still
  // drawn.
  if (!pMerch || pMerch != m_pMerchXml || m_QueueThrottle.IsDeferred(this, hkbroker::kQueueTimerId, pMerch, true))
    return;
  FillBrokerGrid(1, 0);
  // Only the second side asks for a redraw, so the cell range is drawn once with both sides
  // already filled.
  FillBrokerGrid(0, 1);
  m_QueueThrottle.Note(pMerch);
}

// Fills one side of the queue. It does nothing while the grid is hidden or the merch has no
// level-2 data, which is why ShowMerchQueue shows the grid before it calls this.
void CIoViewHKBuySellData::FillBrokerGrid(int bBuySide, int bRedrawNow) {
  if (!m_GridQueue.GetSafeHwnd() || !m_GridQueue.IsWindowVisible() || !m_pMerchXml || !m_pMerchXml->m_pRealtimeLevel2)
    return;
  m_QueueThrottle.Reset(this, hkbroker::kQueueTimerId);
  hkbroker::T_QueueLayout layout;
  // Forty entries over 20 rows take two columns, so bids use columns 0 and 1 and asks start at
  // column 2.
  layout.iPositions = 40;
  layout.iRows = 20;
  layout.iFirstColumn = bBuySide ? 0 : 2;
  hkbroker::FillQueueSide(m_GridQueue, GetCenterManager(), m_pMerchXml, bBuySide != 0, layout, m_bShowBrokerNumber != 0,
                          m_mapFavColors, Colour(ESCBackground), Colour(bBuySide ? ESCBuyBrokerage : ESCSellBrokerage));
  if (bRedrawNow) m_GridQueue.RedrawCellRange(CCellID(0, 0), CCellID(19, 3), TRUE);
  m_GridQueue.Refresh();
}

// Reloads the colours of the followed brokers and draws both sides again with them.
void CIoViewHKBuySellData::OnBrokerFollowChanged() {
  m_mapFavColors = CFavBrokerManager::Instance()->GetBrokerColors(m_pMerchXml);
  FillBrokerGrid(1, 0);
  FillBrokerGrid(0, 1);
}

void CIoViewHKBuySellData::ToggleBrokerNameMode() {
  m_bShowBrokerNumber = m_bShowBrokerNumber ? 0 : 1;
  FillBrokerGrid(1, 0);
  FillBrokerGrid(0, 1);
}

// Returns to queue mode for the given stock. The mode is changed first, because ClearGrids,
// RefreshVisibleGrids and RecalcLayout all choose their grids by it. If the code is not found, the
// merch already held is kept and requested again.
void CIoViewHKBuySellData::ShowMerchQueue(int iMarketId, const CString& StrCode, int bShowNumbers, int bNotifyFrame) {
  m_iBrokerMode = 0;
  m_bShowBrokerNumber = bShowNumbers ? 1 : 0;
  if (GetSafeHwnd()) KillTimer(kPollTimerId);
  m_GridBuyStock.ShowWindow(SW_HIDE);
  m_GridSellStock.ShowWindow(SW_HIDE);
  // No broker is being watched now, so a late answer for the old number no longer matches in
  // OnVDataBrokerBuySellUpdate.
  m_iBrokerNumber = -1;
  m_GridQueue.ShowWindow(SW_SHOW);
  m_XSBVert.ShowWindow(SW_SHOW);
  m_XSBHorz.ShowWindow(SW_SHOW);
  FillBrokerGrid(1, 0);
  FillBrokerGrid(0, 0);
  CMerch* merch = nullptr;
  if (CAbsCenterManager* c = GetCenterManager()) c->GetMerchManager().FindMerch(StrCode, iMarketId, merch);
  if (!merch) merch = m_pMerchXml;
  if (merch) {
    auto* frame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    // Tells the frame first so that linked views can follow. Telling it may already have changed
    // this view's merch, which is why the next step compares again before taking it directly.
    if (bNotifyFrame && frame) frame->OnViewMerchChanged(this, merch, nullptr);
    // a view outside the link groups (the window's own) takes it here
    if (merch != m_pMerchXml) OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrMerchCode, merch);
    RequestMerchData(1);
  }
  RecalcLayout();
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CIoViewHKBuySellData::OnQueueDblClk(NMHDR* pNotify, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(pNotify);
  if (!nm || !m_GridQueue.GetCell(nm->iRow, nm->iColumn)) return;
  // FillQueueSide's cells are expected to carry the broker number as item data; 0 or a negative
  // value means there is no broker to open.
  const LPARAM broker = m_GridQueue.GetItemData(nm->iRow, nm->iColumn);
  if (broker > 0) ShowBrokerStocks(static_cast<int>(broker));
}

// ---- broker mode ----

void CIoViewHKBuySellData::SendBrokerRequest() {
  // Broker and market go into two parallel arrays, here with one entry each. The request is not
  // forced, since the poll timer repeats it.
  CMmiReqBrokerBuySell req;
  req.m_aFirstIds.Add(m_iBrokerNumber);
  req.m_aSecondIds.Add(m_iBrokerMarket);
  DoRequestViewData(&req, false, true);
  if (CAbsCenterManager* c = GetCenterManager()) c->CommitRequests();
}

// Switches to broker mode. The number is stored before the request and the fills, as both read it
// from the member, and the grids are filled at once with whatever the centre already holds for
// this broker.
void CIoViewHKBuySellData::ShowBrokerStocks(int iBroker) {
  m_iBrokerMode = 1;
  m_GridQueue.ShowWindow(SW_HIDE);
  m_XSBVert.ShowWindow(SW_HIDE);
  m_XSBHorz.ShowWindow(SW_HIDE);
  m_iBrokerNumber = iBroker;
  SendBrokerRequest();
  m_GridBuyStock.ShowWindow(SW_SHOW);
  m_GridSellStock.ShowWindow(SW_SHOW);
  FillStockGrid(1);
  FillStockGrid(0);
  RecalcLayout();
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  // Repeats the request for as long as broker mode lasts. Opening another broker uses the same
  // timer id, so the timer is replaced and not doubled.
  if (GetSafeHwnd()) SetTimer(kPollTimerId, kPollPeriod, nullptr);
}

void CIoViewHKBuySellData::OnVDataBrokerBuySellUpdate(int iBrokerNo) {
  // Answers for other brokers are skipped, including one that was opened earlier and has since
  // been left.
  if (iBrokerNo != m_iBrokerNumber) return;
  FillStockGrid(1);
  FillStockGrid(0);
}

// Fills one stock grid and its list of codes together, since OnStockDblClk finds the code by the
// position of the cell. If the fill reports failure, neither refresh nor layout is done.
void CIoViewHKBuySellData::FillStockGrid(int bBuySide) {
  CGridCtrlSys& grid = bBuySide ? m_GridBuyStock : m_GridSellStock;
  const int rows = grid.GetRowCount();
  if (!hkbroker::FillBrokerStocks(grid, GetCenterManager(), m_iBrokerNumber, bBuySide != 0,
                                  Colour(bBuySide ? ESCBuyBrokerage : ESCSellBrokerage),
                                  bBuySide ? m_aBuyCodes : m_aSellCodes))
    return;
  grid.Refresh();
  for (int r = 0; r < rows; ++r)
    if (grid.GetRowHeight(r) < 10) {
      RecalcLayout();
      break;
    }
}

void CIoViewHKBuySellData::OnStockDblClk(CGridCtrlSys& Grid, const NMHDR* pNotify) {
  const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(pNotify);
  if (!nm) return;
  CGridCellBase* cell = Grid.GetCell(nm->iRow, nm->iColumn);
  // The cell data is the market of the stock; 0 and -1 mark cells without one.
  if (!cell || cell->GetData() == -1 || cell->GetData() == 0) return;
  const std::vector<CString>& codes = &Grid == &m_GridBuyStock ? m_aBuyCodes : m_aSellCodes;
  // The codes are stored column by column: in a grid of 20 rows, row 3 of column 2 is entry 3 + 2
  // * 20 = 43. The bounds test below covers cells beyond the end of the list.
  const size_t p = static_cast<size_t>(nm->iRow + nm->iColumn * Grid.GetRowCount());
  if (p >= codes.size() || codes[p].IsEmpty()) return;
  ShowMerchQueue(static_cast<int>(cell->GetData()), codes[p], 1, 1);
}

void CIoViewHKBuySellData::OnBuyStockDblClk(NMHDR* pNotify, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  OnStockDblClk(m_GridBuyStock, pNotify);
}
void CIoViewHKBuySellData::OnSellStockDblClk(NMHDR* pNotify, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  OnStockDblClk(m_GridSellStock, pNotify);
}

void CIoViewHKBuySellData::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == hkbroker::kQueueTimerId) {
    // Ends the waiting period first; otherwise the call below could be deferred once more instead
    // of drawing.
    m_QueueThrottle.Reset(this, hkbroker::kQueueTimerId);
    OnVDataRealtimeLevel2Update(m_pMerchXml);
  } else if (nIDEvent == kPollTimerId) {
    // The timer stops itself if it fires after the view has gone back to queue mode.
    if (m_iBrokerMode)
      SendBrokerRequest();
    else
      KillTimer(kPollTimerId);
  }
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewHKBuySellData::OnDestroy() {
  KillTimer(kPollTimerId);
  CIoViewBase::OnDestroy();
}

// ---- the rest of the view ----

void CIoViewHKBuySellData::OnLButtonDblClk(UINT nFlags, CPoint pt) {
  if (CViewFrameHost* host = CViewFrameHost::Get()) host->SetF9MaxView(GetParentQintorView());
  CIoViewBase::OnLButtonDblClk(nFlags, pt);
}

// Composes the view's menu text and, if there is one, the merch name into m_StrTitle. It runs on a
// merch change and on activation.
void CIoViewHKBuySellData::UpdateFrameTitle() {
  CString title = GetIoViewMenuText(this);
  if (m_pMerchXml) title += u" " + CUtilTool::GetInistance().GetMerchNameUseLanguage(*m_pMerchXml, EGMMDispFirst);
  m_StrTitle = title;
}

void CIoViewHKBuySellData::OnIoViewActive() {
  m_bActive = IsActiveIoView() ? 1 : 0;
  UpdateFrameTitle();
}

bool CIoViewHKBuySellData::OnUiUpdateMsg() {
  FillBrokerGrid(1, 0);
  FillBrokerGrid(0, 0);
  RefreshVisibleGrids();
  return false;
}

// Kinds 1 and 2 refill the queue with the new colours, and kind 2 also renews the scroll bars.
// Kinds 0 and 2 measure the title line again, and the layout must follow because the band height
// comes from it.
void CIoViewHKBuySellData::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (iKind == 1 || iKind == 2) {
    FillBrokerGrid(1, 0);
    FillBrokerGrid(0, 0);
    RefreshVisibleGrids();
    if (iKind == 1) Invalidate();
  }
  if (iKind == 2) {
    m_XSBVert.InitResurceId();
    m_XSBHorz.InitResurceId();
  }
  if (iKind == 0 || iKind == 2) {
    MeasureTitleHeight();
    RecalcLayout();
  }
}

BOOL CIoViewHKBuySellData::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_RBUTTONDOWN && !m_iBrokerMode && m_GridQueue.GetSafeHwnd()) {
    // The click is relative to the window that was hit, which may be the grid inside, so it is
    // converted from that window to screen coordinates. The signed macros keep negative positions
    // correct on a monitor to the left of the main one.
    CPoint pt(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
    ::ClientToScreen(pMsg->hwnd, &pt);
    // If the broker menu was shown the message is used up; otherwise the base gets the right click
    // as usual.
    if (hkbroker::ShowBrokerMenu(this, m_GridQueue, pt, m_bShowBrokerNumber != 0, m_mapFavColors)) return TRUE;
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewHKBuySellData::OnMenuCommand(UINT nId) {
  // Following is toggled for the current merch, with the colour map passed along. Editing the
  // colours is offered only while a merch is shown.
  if (nId == hkbroker::kFollowCommand)
    hkbroker::ToggleFollow(this, m_pMerchXml, m_mapFavColors);
  else if (nId == hkbroker::kColourCommand && m_pMerchXml)
    hkbroker::EditFavouriteColours();
}

// ---- the saved element ----

CString CIoViewHKBuySellData::ToXml() {
  TiXmlElement e = StartXml();
  CString filter;
  // Written with six decimals, so 0.5 is saved as "0.500000", and converted to UTF-8 because
  // TinyXML takes narrow strings.
  filter.Format(u"%f", m_fFilter);
  e.SetAttribute("filter", _UnicodeToUtf8(filter.GetString()).c_str());
  return FinishXml(e);
}

bool CIoViewHKBuySellData::FromXml(TiXmlElement* pElement) {
  // Refuses an element of another view before anything is changed.
  if (!hkview::IsOwnElement(*this, pElement, false)) return false;
  ColorsFromXml(pElement);
  FontsFromXml(pElement);
  // Row heights and the title line depend on the font, so both are worked out again after the
  // saved fonts have been read.
  FitGridRows();
  MeasureTitleHeight();
  hkview::MerchFromXml(*this, pElement);
  return true;
}

// a right click on the grid inside: the view's menu
void CIoViewHKBuySellData::OnContextMenu(CWnd* pWnd, CPoint pt) { OnChildContextMenu(pWnd, pt); }
