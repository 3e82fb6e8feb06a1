// The broker queue panel: creation and layout, the price levels, the broker
// cells, the update throttles, the broker window button and the saved element.
#include "IoViewHKBuySellInfo.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>

#include "AbsCenterManager.h"
#include "HKViewParts.h"
#include "BlockManager.h"
#include "DlgBuySellBrokerData.h"
#include "FloatFormat.h"
#include "GridQuoteCells.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiReqExtend.h"
#include "MmiReqQuote.h"
#include "MPIChildFrame.h"
#include "QintorView.h"
#include "RealtimeLevel2.h"
#include "RealtimePrice.h"
#include "ReportScheme.h"
#include "SkinManager.h"
#include "TextCoding.h"
#include "UtilTool.h"

IMPLEMENT_DYNCREATE(CIoViewHKBuySellInfo, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewHKBuySellInfo, CIoViewBase)
ON_WM_CONTEXTMENU()
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
ON_COMMAND_RANGE(hkbroker::kFirstViewCommand, hkbroker::kLastViewCommand, OnMenuCommand)
ON_COMMAND(hkbroker::kShowNameCommand, ToggleBrokerNameMode)
ON_NOTIFY(NM_DBLCLK, CIoViewHKBuySellInfo::kBrokerGridId, OnBrokerGridDblClk)
ON_MESSAGE(hkbroker::kInitMerchMessage, OnInitMerch)
END_MESSAGE_MAP()

namespace {

// The initialiser runs during static initialisation, so type 33365 is tied to this class before a
// view of that type can be asked for.
const bool s_bBuySellInfoRegistered = SetIoViewTypeClass(33365, RUNTIME_CLASS(CIoViewHKBuySellInfo));

// DT_VCENTER takes effect only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in
// a text from becoming an underline.
constexpr DWORD kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;  // 2086
constexpr DWORD kLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;       // 2084
// Bit of m_uiMerchFlags that OnVDataMerchChanged tests; a merch without it is refused and the
// panel keeps its present one.
constexpr DWORD kHongKongFlag = 256;

// Gives null both when there is no center manager and when the code is not found in market 2002,
// so callers must cope with a panel that has no merch.
CMerch* DefaultMerch(CAbsCenterManager* c) {
  CMerch* m = nullptr;
  return c && c->GetMerchManager().FindMerch(u"00001", 2002, m) ? m : nullptr;
}

}  // namespace

CIoViewHKBuySellInfo::CIoViewHKBuySellInfo() {
  (void)s_bBuySellInfoRegistered;
  // The manager is handed a raw pointer to this view, so the destructor has to take it back.
  CFavBrokerManager::Instance()->AddNotify(this);
}

CIoViewHKBuySellInfo::~CIoViewHKBuySellInfo() {
  // Unregister first, so that the manager no longer holds a view that is being torn down.
  CFavBrokerManager::Instance()->RemoveNotify(this);
  // The view owns the image. The button is merely given the same pointer, in OnCreate and again
  // after a skin change.
  delete m_pImgButton;
  m_pImgButton = nullptr;
}

// ---- creation and layout ----

void CIoViewHKBuySellInfo::SetupGrid(CGridCtrlSys& Grid, int iRows, int iCols) {
  // Both grids get the same fixed look here; column widths are left to RecalcLayout, which knows
  // the client size.
  hkview::SetupFixedGrid(Grid, iRows, iCols, Colour(ESCBackground), Colour(ESCText), kCentred,
                         GetIoViewFont(ESFNormal));
  Grid.SetGridLineColor(RGB(3, 3, 3));
}

// Returning -1 makes the window creation fail. The grids start with an empty rectangle and get
// their real place from RecalcLayout.
int CIoViewHKBuySellInfo::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  CRect rc(0, 0, 0, 0);
  if (!m_GridPrice.Create(rc, this, kPriceGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return -1;
  // Ten levels, three columns a side: level number, price, volume. Buy uses columns 0 to 2 and
  // sell columns 3 to 5.
  SetupGrid(m_GridPrice, 10, 6);
  if (!m_GridBroker.Create(rc, this, kBrokerGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return -1;
  // Each side queues ten positions in two columns of five rows, buy in columns 0 and 1, sell in
  // columns 2 and 3.
  SetupGrid(m_GridBroker, 5, 4);
  m_GridBroker.SetTitleTipsEnabled(FALSE);
  // Must come before CreateButton, which is passed the image pointer.
  LoadButtonImage();
  CRect none(0, 0, 0, 0);
  m_BtnBroker.CreateButton(u"", &none, this, m_pImgButton, 3, kButtonId);
  m_BtnBroker.SetClientDC(TRUE);
  m_BtnBroker.SetShowCaption(FALSE, FALSE);
  SetGridBorders();
  FitGridRows();
  // stored directly; message 1291 applies it once the window exists
  m_pMerchXml = DefaultMerch(GetCenterManager());
  // Posted rather than sent, so it is handled from the message loop after OnCreate has returned.
  PostMessage(hkbroker::kInitMerchMessage, 0, 0);
  RecalcLayout();
  return 0;
}

// Frees the previous image before loading. The pointer stays null when the skin has no path for
// image 82. After a reload the button still holds the deleted image until SetImage is called, so
// nothing may draw it in between.
void CIoViewHKBuySellInfo::LoadButtonImage() {
  delete m_pImgButton;
  m_pImgButton = nullptr;
  CString path;
  // FromFile can return an object even if loading failed, which is why RecalcLayout checks
  // GetLastStatus before it uses the size.
  if (CSkinManager::Ins().GetImagePath(82, path, CString())) m_pImgButton = Gdiplus::Image::FromFile(path, FALSE);
}

LRESULT CIoViewHKBuySellInfo::OnInitMerch(WPARAM, LPARAM) {
  m_GridPrice.ShowWindow(SW_SHOW);
  m_GridBroker.ShowWindow(SW_SHOW);
  CMerch* kept = m_pMerchXml;
  // OnVDataMerchChanged ignores a merch equal to m_pMerchXml. Without clearing the member first,
  // the merch stored at creation would never be loaded.
  m_pMerchXml = nullptr;
  if (kept) OnVDataMerchChanged(kept->m_iMarketId, kept->m_StrMerchCode, kept);
  RecalcLayout();
  // the pane's own paint first: drawn after this one, it would cover the captions (it does not
  // clip its views), and nothing would draw them again
  if (CWnd* pane = GetParent()) pane->UpdateWindow();
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  m_GridPrice.Refresh();
  m_GridBroker.Refresh();
  return 0;
}

void CIoViewHKBuySellInfo::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

// Stacks four bands from the top: price caption strip, price grid, broker caption strip, broker
// grid. The strips and grids have fixed heights, so a taller window just leaves background below.
// The strip rectangles are kept for OnPaint.
void CIoViewHKBuySellInfo::RecalcLayout() {
  CRect rc;
  GetClientRect(&rc);
  // With an empty client area the last layout is kept instead of computing zero or negative
  // widths.
  if (rc.Width() < 1 || rc.Height() < 1) return;
  m_rcPriceStrip = CRect(rc.left, rc.top, rc.right, rc.top + kStripHeight);
  const CRect price(rc.left, rc.top + kStripHeight, rc.right, rc.top + kStripHeight + kPriceGridHeight);
  if (m_GridPrice.GetSafeHwnd()) {
    m_GridPrice.MoveWindow(&price);
    m_GridPrice.ExpandRowsToFit(TRUE);
    const int cols = m_GridPrice.GetColumnCount();
    // The level number columns 0 and 3 take 25 pixels and the others share the rest. With a width
    // of 300 and 6 columns, each of the other four gets (300 - 50) / 4 = 62, and 2 pixels stay
    // over.
    for (int c = 0; c < cols; ++c)
      m_GridPrice.SetColumnWidth(c, (c == 0 || c == 3) ? 25 : (price.Width() - 2 * 25) / std::max(1, cols - 2));
  }
  m_rcBrokerStrip = CRect(rc.left, price.bottom + 1, rc.right, price.bottom + 1 + kStripHeight);
  // Size used when there is no usable image, so the button still has a clickable area.
  int w = 15, h = 15;
  if (m_pImgButton && m_pImgButton->GetLastStatus() == Gdiplus::Ok) {
    w = static_cast<int>(m_pImgButton->GetWidth());
    // The image holds three button states stacked vertically, so one state is a third of its
    // height.
    h = static_cast<int>(m_pImgButton->GetHeight()) / 3;
  }
  m_rcButton.right = m_rcBrokerStrip.right - 5;
  m_rcButton.left = m_rcButton.right - w;
  // Centres the button vertically: a strip 25 high and a button 15 high leave 5 pixels above it.
  m_rcButton.top = m_rcBrokerStrip.top + (m_rcBrokerStrip.Height() - h) / 2;
  m_rcButton.bottom = m_rcButton.top + h;
  m_BtnBroker.SetRect(&m_rcButton);
  const CRect broker(rc.left, m_rcBrokerStrip.bottom, rc.right, m_rcBrokerStrip.bottom + kBrokerGridHeight);
  if (m_GridBroker.GetSafeHwnd()) {
    m_GridBroker.MoveWindow(&broker);
    m_GridBroker.ExpandRowsToFit(TRUE);
    // At least 1, because the count is the divisor of the column width below.
    const int cols = std::max(1, m_GridBroker.GetColumnCount());
    for (int c = 0; c < cols; ++c) m_GridBroker.SetColumnWidth(c, broker.Width() / cols);
  }
  Invalidate();
}

void CIoViewHKBuySellInfo::SetGridBorders() {
  for (CGridCtrlSys* g : {&m_GridPrice, &m_GridBroker}) {
    // Last column of the buy side in each grid, 2 for prices and 1 for brokers, so the border flag
    // falls on the boundary between buy and sell.
    const int line = g == &m_GridPrice ? 2 : 1;
    for (int r = 0; r < g->GetRowCount(); ++r)
      for (int c = 0; c < g->GetColumnCount(); ++c)
        if (auto* cell = dynamic_cast<CGridCellSys*>(g->GetCell(r, c)))
          cell->SetBorderFlags(c == line ? 8 : 0, c != line);
  }
}

void CIoViewHKBuySellInfo::FitGridRows() {
  // A grid without a window is skipped, so this may be called before OnCreate has made the grids.
  for (CGridCtrlSys* g : {&m_GridPrice, &m_GridBroker})
    if (g->GetSafeHwnd()) g->ExpandRowsToFit(TRUE);
}

// Empties the texts only. Tips and item data of the broker cells are dropped by ClearBrokerGrid,
// which is why a merch change calls both.
void CIoViewHKBuySellInfo::ClearGrids() {
  for (CGridCtrlSys* g : {&m_GridPrice, &m_GridBroker})
    for (int r = 0; r < g->GetRowCount(); ++r)
      for (int c = 0; c < g->GetColumnCount(); ++c) g->SetItemText(r, c, u"");
  SetGridBorders();
}

void CIoViewHKBuySellInfo::ClearBrokerGrid() {
  for (int r = 0; r < m_GridBroker.GetRowCount(); ++r)
    for (int c = 0; c < m_GridBroker.GetColumnCount(); ++c)
      if (CGridCellBase* cell = m_GridBroker.GetCell(r, c)) {
        cell->SetText(u"");
        cell->SetTipText(u"");
        // OnBrokerGridDblClk reads the broker from the item data and ignores values below 1, so 0
        // makes an emptied cell inert.
        cell->SetData(0);
      }
}

// ---- painting ----

void CIoViewHKBuySellInfo::OnPaint() {
  // Constructed before the gate below can return: BeginPaint validates the update region, and
  // without it Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!hkview::PaintGate(*this, IsInViewSizing())) return;
  CRect rc;
  GetClientRect(&rc);
  // Everything is composed in memory and copied in one BitBlt, which avoids flicker.
  hkview::CBackBuffer buffer(dc, rc);
  CDC& mem = buffer.dc();
  mem.FillSolidRect(&rc, Colour(ESCBackground));
  mem.SetBkMode(TRANSPARENT);
  mem.SetTextColor(Colour(ESCText));
  CFont* oldFont = mem.SelectObject(GetIoViewFontObject(ESFNormal));
  unsigned long strip = 0;
  CSkinManager::Ins().GetOneColor(39, strip);
  mem.FillSolidRect(&m_rcPriceStrip, strip);
  mem.FillSolidRect(&m_rcBrokerStrip, strip);
  CLanguage& lg = CLanguage::GetInistance();
  // Draws one caption in each half of a strip, indented by 15. For a strip from 0 to 300 the
  // middle is 150, so the texts start at 15 and 165.
  auto halves = [&](const CRect& s, const CString& left, const CString& right) {
    const int mid = (s.left + s.right) / 2;
    CRect a(s.left + 15, s.top, mid, s.bottom), b(mid + 15, s.top, s.right, s.bottom);
    mem.DrawText(left, &a, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    mem.DrawText(right, &b, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  };
  halves(m_rcPriceStrip, lg.TranslateText(u"IoViewHKBuySellInfo_152_0", u"买盘十档"),
         lg.TranslateText(u"IoViewHKBuySellInfo_152_1", u"卖盘十档"));
  halves(m_rcBrokerStrip, lg.TranslateText(u"IoViewHKBuySellInfo_152_2", u"买盘经纪"),
         lg.TranslateText(u"IoViewHKBuySellInfo_152_3", u"卖盘经纪"));
  {
    // The inner block ends the Graphics object before the BitBlt, so its drawing has reached the
    // memory DC by then.
    Gdiplus::Graphics g(mem.GetSafeHdc());
    m_BtnBroker.DrawButton(&g);
  }
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  // The original font goes back in before the buffer is destroyed, since a DC should not be
  // released with a foreign font selected.
  mem.SelectObject(oldFont);
  dc.SelectClipRgn(nullptr);
}

void CIoViewHKBuySellInfo::LockRedraw() {
  // The flag makes repeated calls count as one; a single UnlockRedraw undoes them, as there is no
  // nesting count.
  if (m_bLockRedraw) return;
  m_bLockRedraw = 1;
  SendMessage(WM_SETREDRAW, 0, 0);
  for (CGridCtrlSys* g : {&m_GridPrice, &m_GridBroker})
    if (g->GetSafeHwnd()) g->SendMessage(WM_SETREDRAW, 0, 0);
}

// Turning redraw back on does not repaint what changed meanwhile, so the caller has to refresh
// afterwards.
void CIoViewHKBuySellInfo::UnlockRedraw() {
  if (!m_bLockRedraw) return;
  m_bLockRedraw = 0;
  SendMessage(WM_SETREDRAW, 1, 0);
  for (CGridCtrlSys* g : {&m_GridPrice, &m_GridBroker})
    if (g->GetSafeHwnd()) g->SendMessage(WM_SETREDRAW, 1, 0);
}

// ---- the merch and its data ----

void CIoViewHKBuySellInfo::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // The same merch again is ignored, so this cannot serve to reload it; clear m_pMerchXml first,
  // as OnInitMerch does.
  if (!pMerch || pMerch == m_pMerchXml || !(pMerch->m_uiMerchFlags & kHongKongFlag)) return;
  hkview::TakeMerch(*this, pMerch);
  // Favourite colours are looked up per merch and must be in place before the broker cells are
  // filled below.
  m_mapFavColors = CFavBrokerManager::Instance()->GetBrokerColors(pMerch);
  ClearGrids();
  hkview::AttendOnly(*this, pMerch, 61);
  ResetPriceDeferral();
  ResetQueueDeferral();
  // Removes the old merch's tips and broker numbers too. If the new merch has no queue data yet,
  // FillBrokerGrid returns early and would leave them behind.
  ClearBrokerGrid();
  FillPriceGrid(0);
  FillBrokerGrid(1, 0);
  FillBrokerGrid(0, 0);
  for (CGridCtrlSys* g : {&m_GridPrice, &m_GridBroker})
    if (g->GetSafeHwnd()) {
      g->Refresh();
      g->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    }
  UpdateFrameTitle();
}

// Queues price, level 2 and link requests for the current merch, then commits them together at the
// end. Without a merch nothing is asked for.
void CIoViewHKBuySellInfo::RequestMerchData(int bForce) {
  CMerch* m = m_pMerchXml;
  if (!m) return;
  CMmiReqRealtimePrice price;
  price.m_iMarketId = m->m_iMarketId;
  price.m_StrMerchCode = m->m_StrMerchCode;
  DoRequestViewData(&price, bForce != 0, true);
  CMmiReqRealtimeLevel2 level2;
  level2.m_iMarketId = m->m_iMarketId;
  level2.m_StrMerchCode = m->m_StrMerchCode;
  DoRequestViewData(&level2, bForce != 0, true);
  CMmiReqLinkMerch link;
  link.m_iMarketId = m->m_iMarketId;
  link.m_StrMerchCode = m->m_StrMerchCode;
  DoRequestViewData(&link, bForce != 0, true);
  if (CAbsCenterManager* c = GetCenterManager()) c->CommitRequests();
}

// Price and queue have separate throttles and timer ids, so a burst of price pushes does not hold
// back the broker queue.
bool CIoViewHKBuySellInfo::IsPriceUpdateDeferred() {
  return m_PriceThrottle.IsDeferred(this, hkbroker::kQuoteTimerId, nullptr, false);
}
bool CIoViewHKBuySellInfo::IsQueueUpdateDeferred(CMerch* pMerch) {
  return m_QueueThrottle.IsDeferred(this, hkbroker::kQueueTimerId, pMerch, true);
}

void CIoViewHKBuySellInfo::OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag*) {
  // A deferred push is not lost: OnTimer later fills the grid from the data the merch holds by
  // then.
  if (IsPriceUpdateDeferred()) return;
  OnPriceDataChanged(pMerch, 1);
  m_PriceThrottle.Note(nullptr);
}

void CIoViewHKBuySellInfo::OnPriceDataChanged(CMerch* pMerch, int bRedrawNow) {
  if (!pMerch) return;
  ResetPriceDeferral();
  if (pMerch != m_pMerchXml) return;
  // The result is 1 only if the cells were filled without an immediate range redraw. The grid is
  // then refreshed again, after UnlockRedraw, because a refresh made while redraw was off would
  // not show.
  const int filled = FillPriceGrid(bRedrawNow);
  UnlockRedraw();
  if (filled == 1) m_GridPrice.Refresh();
}

void CIoViewHKBuySellInfo::OnVDataRealtimeLevel2Update(CMerch* pMerch) {
  if (!pMerch || pMerch != m_pMerchXml || IsQueueUpdateDeferred(pMerch)) return;
  // The buy side is filled without a redraw; the sell call redraws the whole grid and so covers
  // both sides at once.
  FillBrokerGrid(1, 0);
  FillBrokerGrid(0, 1);
  m_QueueThrottle.Note(pMerch);
}

void CIoViewHKBuySellInfo::OnBrokerFollowChanged() {
  // Fetched before the refill because the fill takes its highlight colours from this map.
  m_mapFavColors = CFavBrokerManager::Instance()->GetBrokerColors(m_pMerchXml);
  FillBrokerGrid(1, 0);
  FillBrokerGrid(0, 1);
}

void CIoViewHKBuySellInfo::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == hkbroker::kQuoteTimerId) {
    ResetPriceDeferral();
    OnPriceDataChanged(m_pMerchXml, 0);
  } else if (nIDEvent == hkbroker::kQueueTimerId) {
    // The wait has to end first, as the update called next checks the same throttle and would
    // otherwise return again.
    ResetQueueDeferral();
    OnVDataRealtimeLevel2Update(m_pMerchXml);
  }
  CIoViewBase::OnTimer(nIDEvent);
}

// Pads a count on the left so that the counts of one side line up, with two spaces for each
// missing digit plus one. Width 2 gives 3 spaces before 7 and 1 before 42. Negative counts are
// treated as 0.
CString CIoViewHKBuySellInfo::FormatOrderCount(int iCount, int iWidth) {
  if (iCount < 0) iCount = 0;
  // Zero gives blanks only, 5 for width 2 and 7 for width 3, the same formula with no digits at
  // all.
  if (iCount == 0) return iWidth == 2 ? CString(u"     ") : iWidth == 3 ? CString(u"       ") : CString();
  CString digits;
  digits.Format(u"%d", iCount);
  // For a count longer than the width this turns negative, as with 1000 in width 3, where it is
  // -1; the loop then adds nothing and the digits stay whole.
  const int pad = 2 * (iWidth - digits.GetLength()) + 1;
  CString out;
  for (int i = 0; i < pad; ++i) out += u" ";
  return out + digits;
}

// Returns 1 when the cells were filled and refreshed, and 0 both when there was nothing to fill
// and when the range was redrawn directly.
int CIoViewHKBuySellInfo::FillPriceGrid(int bRedrawNow) {
  CMerch* m = m_pMerchXml;
  if (m_GridPrice.GetRowCount() <= 0 || m_GridPrice.GetColumnCount() <= 0 || !m || !m->m_pRealtimePrice) return 0;
  ++m_iPriceFills;
  // Works on a copy, so all rows come from one state of the quote.
  const CRealtimePrice q = *m->m_pRealtimePrice;
  // Reference that the price colour is judged against: the previous settlement for futures, the
  // previous close for the rest.
  const float ref = CReportScheme::IsFuture(GetMerchReportType(m)) ? q.GetPreSettle() : q.m_fPricePrevClose;
  const int dec = m->m_iSaveDec;
  // One level with more than 99 orders widens the whole side to 3 digits, so its counts stay
  // aligned. Buy and sell are measured separately.
  auto width = [](const T_RealtimeLevel* lv) {
    for (int i = 0; i < 10; ++i)
      if (lv[i].m_iCount > 99) return 3;
    return 2;
  };
  const int wBuy = width(q.m_astBuyLevels), wSell = width(q.m_astSellLevels);
  const DWORD compact = m_iStyleIndex != 0 ? 1 : 0;
  for (int r = 0; r < m_GridPrice.GetRowCount() && r < 10; ++r)
    for (int side = 0; side < 2; ++side) {
      const int c0 = side * 3;
      const T_RealtimeLevel& lv = side == 0 ? q.m_astBuyLevels[r] : q.m_astSellLevels[r];
      // The cell type is set before the cell is fetched: on a cell of another type the cast below
      // gives null and the number would be left out.
      m_GridPrice.SetCellType(r, c0, RUNTIME_CLASS(CGridCellNormalSys));
      if (auto* level = dynamic_cast<CGridCellNormalSys*>(m_GridPrice.GetCell(r, c0))) {
        level->m_nDisplayStyle = 7;
        level->m_clrStyleA = RGB(255, 255, 255);
        level->m_clrStyleB = side == 0 ? RGB(81, 124, 213) : RGB(255, 174, 0);
        CString n;
        n.Format(u"%d", r + 1);
        level->SetText(n);
      }
      m_GridPrice.SetCellType(r, c0 + 1, RUNTIME_CLASS(CGridCellSymbol));
      if (auto* price = dynamic_cast<CGridCellSymbol*>(m_GridPrice.GetCell(r, c0 + 1))) {
        price->SetSignFlags(0);  // the sign only colours the price
        price->SetFormat(kLeft);
        price->SetText(Float2SymbolString(lv.m_fPrice, ref, dec, 0, 1, 0, 0));
      }
      if (CGridCellBase* vol = m_GridPrice.GetCell(r, c0 + 2)) {
        vol->SetFormat(kCentred);
        vol->SetBackClr(Colour(ESCBackground));
        vol->SetTextClr(Colour(side == 0 ? ESCBuyBrokerage : ESCSellBrokerage));
        const CString v = Float2MorvaneString(compact, lv.m_fVolume, 0, 1);
        CString text;
        // Without an order count the brackets are dropped. A buy volume shown as 500 with 7 orders
        // and width 2 becomes "500(   7) ", while the sell side has no trailing space.
        if (lv.m_iCount == 0)
          text.Format(u"%s  ", v.GetString());
        else
          text.Format(side == 0 ? u"%s(%s) " : u"%s(%s)", v.GetString(),
                      FormatOrderCount(lv.m_iCount, side == 0 ? wBuy : wSell).GetString());
        vol->SetTextIfChanged(text);
      }
    }
  if (bRedrawNow) {
    m_GridPrice.RedrawCellRange(CCellID(0, 0), CCellID(9, 5), TRUE);
    return 0;
  }
  m_GridPrice.Refresh();
  return 1;
}

// Does nothing while the grid is hidden or the merch has no level 2 data, so old cells stay as
// they are. Data arriving while hidden has to be filled in by a later call.
void CIoViewHKBuySellInfo::FillBrokerGrid(int bBuySide, int bRedrawNow) {
  if (!m_GridBroker.GetSafeHwnd() || !m_GridBroker.IsWindowVisible() || !m_pMerchXml || !m_pMerchXml->m_pRealtimeLevel2)
    return;
  ResetQueueDeferral();
  hkbroker::T_QueueLayout layout;
  layout.iPositions = 10;
  layout.iRows = 5;
  // Ten positions over five rows take two columns, so the sell side starts at column 2.
  layout.iFirstColumn = bBuySide ? 0 : 2;
  layout.bAppendBlanks = !bBuySide;
  hkbroker::FillQueueSide(m_GridBroker, GetCenterManager(), m_pMerchXml, bBuySide != 0, layout,
                          m_bShowBrokerNumber != 0, m_mapFavColors, Colour(ESCBackground),
                          Colour(bBuySide ? ESCBuyBrokerage : ESCSellBrokerage));
  if (bRedrawNow) m_GridBroker.RedrawCellRange(CCellID(0, 0), CCellID(4, 3), TRUE);
  m_GridBroker.Refresh();
}

void CIoViewHKBuySellInfo::ToggleBrokerNameMode() {
  m_bShowBrokerNumber = m_bShowBrokerNumber ? 0 : 1;
  FillBrokerGrid(1, 0);
  FillBrokerGrid(0, 1);
}

// ---- the rest of the view ----

void CIoViewHKBuySellInfo::UpdateFrameTitle() {
  CString title = GetIoViewMenuText(this);
  // Without a merch the title is the menu text alone.
  if (m_pMerchXml) title += u" " + CUtilTool::GetInistance().GetMerchNameUseLanguage(*m_pMerchXml, EGMMDispFirst);
  m_StrTitle = title;  // the page frame keeps no title of its own
}

void CIoViewHKBuySellInfo::OnIoViewActive() {
  m_bActive = IsActiveIoView() ? 1 : 0;
  UpdateFrameTitle();
}

void CIoViewHKBuySellInfo::SetStyleIndex(int iIndex) {
  CIoViewBase::SetStyleIndex(iIndex);
  // The style may be set before the window exists; the base call has then stored it and the first
  // fill will pick it up.
  if (!m_GridPrice.GetSafeHwnd()) return;
  OnVDataRealtimePriceUpdate(m_pMerchXml);
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  m_GridPrice.Refresh();
}

// Colours and texts are stored in the cells, so a repaint alone would show the old ones; both
// grids are refilled first.
bool CIoViewHKBuySellInfo::OnUiUpdateMsg() {
  FillPriceGrid(0);
  FillBrokerGrid(1, 0);
  FillBrokerGrid(0, 0);
  m_GridPrice.Refresh();
  m_GridBroker.Refresh();
  Invalidate();
  return false;
}

void CIoViewHKBuySellInfo::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  // Kind 0 needs a new layout only, kind 1 refills the grids, and kind 2 also swaps the button
  // image.
  if (iKind == 0) {
    RecalcLayout();
  } else if (iKind == 1 || iKind == 2) {
    if (iKind == 2) {
      // Drawing is off during the swap because the button points to a deleted image between
      // LoadButtonImage and SetImage.
      SendMessage(WM_SETREDRAW, 0, 0);
      LoadButtonImage();
      m_BtnBroker.SetImage(m_pImgButton, FALSE);
      SendMessage(WM_SETREDRAW, 1, 0);
    }
    OnUiUpdateMsg();
    // Layout runs again because the new image can have another size, which moves the button
    // rectangle.
    if (iKind == 2) RecalcLayout();
  }
}

// Catches the right click before the grid receives it. TRUE swallows the message once the broker
// menu has been shown; otherwise it goes on to normal handling.
BOOL CIoViewHKBuySellInfo::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_RBUTTONDOWN && m_GridBroker.GetSafeHwnd()) {
    CPoint pt;
    ::GetCursorPos(&pt);
    if (pMsg->hwnd == m_GridBroker.m_hWnd || ::IsChild(m_GridBroker.m_hWnd, pMsg->hwnd)) {
      // the point of the message, in screen coordinates
      pt = CPoint(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
      ::ClientToScreen(pMsg->hwnd, &pt);
    }
    if (hkbroker::ShowBrokerMenu(this, m_GridBroker, pt, m_bShowBrokerNumber != 0, m_mapFavColors)) return TRUE;
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewHKBuySellInfo::OnMenuCommand(UINT nId) {
  if (nId == hkbroker::kFollowCommand) {
    hkbroker::ToggleFollow(this, m_pMerchXml, m_mapFavColors);
  } else if (nId == hkbroker::kColourCommand) {
    if (m_pMerchXml) hkbroker::EditFavouriteColours();
  } else if (nId >= hkbroker::kFirstBlockCommand && m_pMerchXml) {
    CArray<T_Block, T_Block&> blocks;
    CUserBlockManager* users = CUserBlockManager::Instance();
    if (!users) return;
    users->GetBlocks(blocks);
    // The menu id carries the position in the block list: kFirstBlockCommand + 2 means blocks[2].
    // The list is read anew here, so the index is checked against its present size.
    const int k = static_cast<int>(nId - hkbroker::kFirstBlockCommand);
    if (k >= 0 && k < blocks.GetSize()) users->AddMerchToUserBlock(m_pMerchXml, blocks[k].m_StrName, 1, true, true);
  }
}

BOOL CIoViewHKBuySellInfo::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kButtonId) OpenBrokerWindow();
  return CIoViewBase::OnCommand(wParam, lParam);
}

// Both variants are 900 wide; only the height differs, 900 or, for a frame lower than 800, 450. A
// 1280 by 720 frame gives (200, 200, 1100, 650). ShownBrokerWindow centres the window afterwards,
// so mainly the size matters.
CRect CIoViewHKBuySellInfo::BrokerWindowRect(const CRect& rcFrame) {
  CRect rc(100, 300, 1000, 1200);
  if (rcFrame.Height() < 800) rc.top = 200, rc.bottom = 650;
  if (rcFrame.Width() < 1400) rc.left = 200, rc.right = 1100;
  return rc;
}

namespace {
// Sizes, centres and shows the existing broker window. Returns null if the main window is not a
// CMainFrame or the dialog has no window, so callers must test the result.
CDlgBuySellBrokerData* ShownBrokerWindow(CWnd*& pFrameOut) {
  auto* frame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
  pFrameOut = frame;
  if (!frame) return nullptr;
  auto* dlg = dynamic_cast<CDlgBuySellBrokerData*>(frame->GetBuySellBrokerDlg());
  if (!dlg || !dlg->GetSafeHwnd()) return nullptr;
  CRect fr;
  frame->GetWindowRect(&fr);
  const CRect place = CIoViewHKBuySellInfo::BrokerWindowRect(fr);
  dlg->MoveWindow(&place);
  // centred before it is shown: a window manager keeps a window where it was mapped
  dlg->CenterWindow(frame);
  dlg->ShowWindow(SW_SHOW);
  return dlg;
}
}  // namespace

void CIoViewHKBuySellInfo::OpenBrokerWindow() {
  CWnd* frame = nullptr;
  // The window is shown even without a merch; just the loading of data is skipped then.
  if (CDlgBuySellBrokerData* dlg = ShownBrokerWindow(frame); dlg && m_pMerchXml)
    dlg->ShowMerch(m_pMerchXml->m_iMarketId, m_pMerchXml->m_StrMerchCode, m_bShowBrokerNumber, 1);
}

void CIoViewHKBuySellInfo::OnBrokerGridDblClk(NMHDR* pNotify, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(pNotify);
  // A double click outside the cells has no cell behind it and is dropped here.
  if (!nm || !m_GridBroker.GetCell(nm->iRow, nm->iColumn)) return;
  const LPARAM broker = m_GridBroker.GetItemData(nm->iRow, nm->iColumn);
  if (broker < 1) return;
  CWnd* frame = nullptr;
  if (CDlgBuySellBrokerData* dlg = ShownBrokerWindow(frame)) dlg->ShowBroker(static_cast<int>(broker));
}

// ---- mouse ----

void CIoViewHKBuySellInfo::OnLButtonDown(UINT nFlags, CPoint pt) {
  if (m_BtnBroker.PtInButton(pt)) m_BtnBroker.LButtonDown();
  CIoViewBase::OnLButtonDown(nFlags, pt);
}

void CIoViewHKBuySellInfo::OnLButtonUp(UINT nFlags, CPoint pt) {
  if (m_BtnBroker.PtInButton(pt)) m_BtnBroker.LButtonUp();
}

void CIoViewHKBuySellInfo::OnLButtonDblClk(UINT nFlags, CPoint pt) {
  if (CViewFrameHost* host = CViewFrameHost::Get()) host->SetF9MaxView(GetParentQintorView());
  CIoViewBase::OnLButtonDblClk(nFlags, pt);
}

void CIoViewHKBuySellInfo::OnMouseMove(UINT nFlags, CPoint pt) {
  const int id = m_BtnBroker.PtInButton(pt) ? static_cast<int>(kButtonId) : -1;
  // The button is told only when the pointer enters or leaves it, not on every move.
  if (id != m_iHoverId) {
    if (m_iHoverId == static_cast<int>(kButtonId)) m_BtnBroker.MouseLeave();
    if (id == static_cast<int>(kButtonId)) m_BtnBroker.MouseHover();
    m_iHoverId = id;
  }
  // Windows drops the tracking request once WM_MOUSELEAVE has been delivered, so it is renewed
  // with each move.
  TRACKMOUSEEVENT tme{};
  tme.cbSize = sizeof tme;
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = m_hWnd;
  ::TrackMouseEvent(&tme);
}

LRESULT CIoViewHKBuySellInfo::OnMouseLeave(WPARAM, LPARAM) {
  if (m_iHoverId == static_cast<int>(kButtonId)) m_BtnBroker.MouseLeave();
  // Reset so that the next entry onto the button counts as a change and sets the hover state
  // again.
  m_iHoverId = -1;
  return 0;
}

// ---- the saved element ----

CString CIoViewHKBuySellInfo::ToXml() {
  TiXmlElement e = StartXml();
  CString filter;
  // %f writes six decimals, so 1.5 is saved as 1.500000. The text is then converted because
  // TinyXML takes narrow strings.
  filter.Format(u"%f", m_fFilter);
  e.SetAttribute("filter", _UnicodeToUtf8(filter.GetString()).c_str());
  return FinishXml(e);
}

bool CIoViewHKBuySellInfo::FromXml(TiXmlElement* pElement) {
  if (!hkview::IsOwnElement(*this, pElement, false)) return false;
  ColorsFromXml(pElement);
  FontsFromXml(pElement);
  // Row heights follow the font, so the rows are fitted after the saved fonts have been read.
  FitGridRows();
  hkview::MerchFromXml(*this, pElement);
  return true;
}

// a right click on the grid inside: the view's menu
void CIoViewHKBuySellInfo::OnContextMenu(CWnd* pWnd, CPoint pt) { OnChildContextMenu(pWnd, pt); }
