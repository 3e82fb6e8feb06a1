// The day's stock pool list: grid, rows, requests and the link group.
#include "IoViewTodayStockPool.h"

#include "AbsCenterManager.h"
#include "BlockManager.h"
#include "FinanceData.h"
#include "FloatFormat.h"
#include "GridCellImage.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MerchPanel.h"
#include "MmiReqQuote.h"
#include "RealtimePrice.h"

// Lists the day's stock pool in a grid, one row per pool entry, with quote and finance figures
// taken from the merch each entry resolves to. The shared CTodayStockPool announces changes
// through OnPoolChanged, which refills the grid, requests data and passes a row's merch to the
// link group. Quote updates then refill the single row concerned. Column 0 of a filled row carries
// the CMerch pointer as item data, and selection, double click and quote updates all go from row
// to merch through it. FillGrid has to run before RequestPoolData, which asks for nothing while
// the grid holds just its header.
IMPLEMENT_DYNCREATE(CIoViewTodayStockPool, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewTodayStockPool, CIoViewBase)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_TIMER()
END_MESSAGE_MAP()

using zelk_TodayStockPool::CTodayStockPool;
using zelk_TodayStockPool::T_TodayStock;

namespace {

// The array order is the order on screen, while kind picks the case in FillRow. A new column
// therefore needs an entry here, a matching kColumns and its own case, or its cells keep the
// placeholder dash.
struct T_PoolColumn {
  int kind;
  const char16_t* title;
  int width;
  UINT format;
};
// clang-format off
const T_PoolColumn kPoolColumns[CIoViewTodayStockPool::kColumns] = {
  {1, u"股票代码", 100, 0x25}, {2, u"股票名称", 100, 0x25}, {3, u"自选", 100, 0x25},
  {5, u"最新价", 110, 0x25},   {6, u"入选价", 100, 0x25},   {7, u"入选时间", 240, 0x25},
  {8, u"资金流向", 100, 0x25}, {9, u"所属行业", 100, 0x25}, {4, u"当日涨幅", 100, 0x25},
  {11, u"流通股本(万)", 160, 0x25}, {12, u"流通市值(万)", 160, 0x24},
};
// clang-format on

COLORREF PoolSignColor(float v) { return v == 0.f ? 0xDCDCDC : (v > 0.f ? 0x3232FF : 0x52DF00); }

// True if at least one user block contains the merch; FillRow uses it for the button in the kind 3
// column.
bool InAnyUserBlock(CMerch* m) {
  CArray<T_Block*, T_Block*> blocks;
  CUserBlockManager::Instance()->GetBlockByMerch(m, blocks);
  return blocks.GetSize() > 0;
}

}  // namespace

// The pool keeps this pointer until the destructor removes it, so a change can be announced before
// the window exists; FillGrid checks the grid's handle for that reason.
CIoViewTodayStockPool::CIoViewTodayStockPool() { CTodayStockPool::Instance().AddListener(this); }

CIoViewTodayStockPool::~CIoViewTodayStockPool() { CTodayStockPool::Instance().RemoveListener(this); }

int CIoViewTodayStockPool::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  LOGFONTW lf{};
  lf.lfHeight = -14;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfPitchAndFamily = FF_SWISS;
  lstrcpyW(lf.lfFaceName, u"Arial");
  m_Font.CreateFontIndirect(&lf);
  CreateGrid();
  // BuildAttendList yields an empty list while the window is not visible, so the first request
  // waits for this timer instead of being made during creation.
  SetTimer(kFirstTimer, 50, nullptr);
  return 0;
}

void CIoViewTodayStockPool::CreateGrid() {
  const CRect empty(0, 0, 0, 0);
  if (!m_Grid.Create(empty, this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return;
  m_Grid.ShowWindow(SW_SHOW);
  m_Grid.SetListMode(TRUE);
  m_Grid.SetGridLines(0);
  m_Grid.EnableSelection(TRUE);
  m_Grid.SetEditable(FALSE);
  m_Grid.SetFont(&m_Font);
  CGridDefaultCell* cell = m_Grid.GetDefaultCell(FALSE, FALSE);
  cell->SetBackClr(0x000000), cell->SetTextClr(0xCBCBCB);
  cell = m_Grid.GetDefaultCell(TRUE, FALSE);
  cell->SetBackClr(0x2E1F1A), cell->SetTextClr(0xCBCBCB);
  cell = m_Grid.GetDefaultCell(TRUE, TRUE);  // the headers of the two fixed columns
  cell->SetBackClr(0x2E1F1A), cell->SetTextClr(0xCBCBCB);
  cell = m_Grid.GetDefaultCell(FALSE, TRUE);
  cell->SetBackClr(0x000000), cell->SetTextClr(0xCBCBCB);
  // Both bars start with empty rectangles; RecalcLayout gives them a place once the sizes are
  // known.
  CRect bar(0, 0, 0, 0);
  if (m_HBar.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, &bar, kHBarId)) m_HBar.SetScrollRange(0, 100);
  if (m_VBar.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY | SBS_VERT, this, &bar, kVBarId)) m_VBar.SetScrollRange(0, 100);
  m_Grid.SetXScrollBars(&m_HBar, &m_VBar);
  m_Grid.SetFixedRowCount(1);
  m_Grid.SetColumnCount(kColumns);
  // No column is fixed while the grid is set up; FillGrid fixes the first two after filling the
  // rows.
  m_Grid.SetFixedColumnCount(0);
  SetHeaders();
  m_Grid.AutoSizeRows();
  m_Grid.SetRowHeight(0, 30);
  m_Grid.StretchLastColumn();
  m_Grid.SetGridBkColor(0x232323);
}

// Also called on each refill, which puts the column widths back to the table's values; the last
// column has to be stretched again afterwards.
void CIoViewTodayStockPool::SetHeaders() {
  if (!m_Grid.m_hWnd) return;
  for (int c = 0; c < kColumns; ++c) {
    m_Grid.SetItemText(0, c, kPoolColumns[c].title);
    m_Grid.SetItemFgColour(0, c, 0xD5D5D5);
    m_Grid.SetItemTextFormat(0, c, kPoolColumns[c].format);
    m_Grid.SetItemData(0, c, kPoolColumns[c].kind);
    m_Grid.SetColumnWidth(c, kPoolColumns[c].width);
  }
}

// Null means no centre manager, an empty code or an unknown merch, and callers have to test for
// it.
CMerch* CIoViewTodayStockPool::FindStockMerch(const T_TodayStock& s) {
  if (!m_pCenterManager || s.m_StrCode.IsEmpty()) return nullptr;
  CMerch* m = nullptr;
  CMerchManager& mm = m_pCenterManager->GetMerchManager();
  // one code can name merchs of several markets: the given market decides
  if (s.m_bHasMarketId) return mm.FindMerch(s.m_StrCode, s.m_iMarketId, m) ? m : nullptr;
  return mm.FindMerch(s.m_StrCode, m) ? m : nullptr;
}

void CIoViewTodayStockPool::FillGrid() {
  if (!m_Grid.m_hWnd) return;
  CTodayStockPool& pool = CTodayStockPool::Instance();
  // Read before the row count changes, so that the selection can be put back if the list has not
  // grown.
  const CCellRange sel = m_Grid.GetSelectedCellRange();
  const int before = m_Grid.GetRowCount() - m_Grid.GetFixedRowCount();
  m_Grid.SetRowCount(pool.GetCount() + m_Grid.GetFixedRowCount());
  SetHeaders();
  for (int i = 0; i < pool.GetCount(); ++i) FillRow(m_Grid.GetFixedRowCount() + i, pool.GetAt(i));
  // A longer list goes back to the top and, unless this is the first fill, selects its first
  // stock. With the same or a smaller count the user's selection is restored.
  if (pool.GetCount() > before) {
    m_Grid.SetScrollPos32(SB_HORZ, 0);
    m_Grid.SetScrollPos32(SB_VERT, 0);
    if (before > 0) m_Grid.SelectRow(1);
  } else if (sel.IsValid()) {
    m_Grid.SetSelectedCellRange(sel);
  }
  m_iContentHeight = m_Grid.GetRowCount() * m_Grid.GetRowHeight(0);
  // Code and name stay in view while the other columns scroll sideways.
  m_Grid.SetFixedColumnCount(2);
  m_Grid.StretchLastColumn();
}

void CIoViewTodayStockPool::FillRow(int iRow, const T_TodayStock& s) {
  if (!m_pCenterManager) return;
  CMerch* m = FindStockMerch(s);
  if (!m) return;
  m_Grid.SetRowHeight(iRow, 28);
  const bool hasQuote = m->m_pRealtimePrice != nullptr;
  CRealtimePrice q;
  if (hasQuote) q = *m->m_pRealtimePrice;
  const float shares = m->m_pFinanceDataNew ? m->m_pFinanceDataNew->m_fCirculatingShares : 0.f;
  // The reference price for the change is the value of GetPreSettle when the merch flags are 0 and
  // a quote exists, otherwise the previous close.
  const float ref = (m->m_uiMerchFlags == 0 && hasQuote) ? q.GetPreSettle() : q.m_fPricePrevClose;
  const float last = q.m_fPriceNew;
  float p = 0.f;
  // A last price of 10.5 against a reference of 10 gives 5 %. If either is zero the change stays
  // 0, which avoids a division by zero and a false -100 % before the first trade.
  if (last != 0.f && ref != 0.f) p = (last - ref) / ref * 100.f;
  for (int c = 0; c < kColumns; ++c) {
    const T_PoolColumn& col = kPoolColumns[c];
    // Setting the type can replace the cell object, so the pointer is fetched further down, after
    // this call.
    m_Grid.SetCellType(iRow, c, col.kind == 3 ? RUNTIME_CLASS(CGridCellImage) : m_Grid.GetDefaultCellType());
    m_Grid.SetItemTextFormat(iRow, c, col.format);
    // The dash remains wherever a case below writes nothing, such as the price and change columns
    // without a quote.
    m_Grid.SetItemText(iRow, c, u"-");
    CGridCellBase* cell = m_Grid.GetCell(iRow, c);
    auto text = [&](const CString& t) { m_Grid.SetItemText(iRow, c, t); };
    // Hands the cell the plain number beside its formatted text, so that ordering need not depend
    // on the text.
    auto sorted = [&](float v) {
      if (cell) cell->SetSortValue(v);
    };
    switch (col.kind) {
      case 1: text(s.m_StrCode); break;
      case 2:
        text(s.m_StrName);
        m_Grid.SetItemFgColour(iRow, c, 0x88F8F0);
        break;
      case 3:
        if (auto* img = dynamic_cast<CGridCellImage*>(cell)) {
          const bool own = InAnyUserBlock(m);
          img->SetImageButton(own ? 730 : 731, own ? 1 : 3, own ? 2 : 1);
          img->SetText(u"");
          sorted(own ? 1.f : 0.f);
        }
        break;
      case 4:
        if (hasQuote) {
          text(Float2String(p, 2, 1, 1, 1));
          // COLORREF is laid out as 0x00BBGGRR, so PoolSignColor gives red for a rise, green for a
          // fall and grey for zero.
          m_Grid.SetItemFgColour(iRow, c, PoolSignColor(p));
          sorted(p);
        }
        break;
      case 5:
        if (hasQuote) {
          CString fmt, t;
          // The format is itself built from the merch's decimals: 2 gives "%.2f", which then
          // prints 10.5 as 10.50.
          fmt.Format(u"%%.%df", m->m_iSaveDec);
          t.Format(fmt, last);
          text(t);
          m_Grid.SetItemFgColour(iRow, c, PoolSignColor(p));
          sorted(last);
        }
        break;
      case 6: text(s.m_StrNewPrice); break;
      case 7: text(s.m_StrTime); break;
      case 9: text(s.m_StrIndustry); break;
      case 8: {
        const float v = hasQuote ? q.m_fQuoteValue2 : 0.f;
        text(Float2String(v, 2, 1, 1, 0));
        m_Grid.SetItemFgColour(iRow, c, PoolSignColor(v));
        sorted(v);
        break;
      }
      case 11: {
        // The heading counts in units of ten thousand: 120,000,000 shares show as 12,000.
        const float v = shares / 10000.f;
        text(Float2String(v, 2, 0, 1, 0));
        sorted(v);
        break;
      }
      case 12: {
        // Before the first trade the reference price stands in for the last one. 120,000,000
        // shares at 10.5 give 126,000 in units of ten thousand.
        const float v = shares * (last != 0.f ? last : ref) / 10000.f;
        text(Float2String(v, 2, 0, 1, 0));
        sorted(v);
        break;
      }
      default: break;
    }
  }
  // A borrowed pointer that the grid does not own. It is what ties the row to its merch for the
  // rest of the class.
  m_Grid.SetItemData(iRow, 0, reinterpret_cast<LPARAM>(m));
  // The address of the pool entry is stored, not a copy, so it holds good only as long as that
  // entry stays in place.
  m_Grid.SetItemData(iRow, 1, reinterpret_cast<LPARAM>(&s));
}

void CIoViewTodayStockPool::BuildAttendList() {
  // The old list goes first, so a hidden view or an empty grid ends up attending no merchs.
  ClearAttendMerchs();
  if (!IsWindowVisible() || !m_pCenterManager || m_Grid.GetRowCount() <= 1) return;
  CTodayStockPool& pool = CTodayStockPool::Instance();
  for (int i = 0; i < pool.GetCount(); ++i)
    if (CMerch* m = FindStockMerch(pool.GetAt(i))) {
      CSmartAttendMerch a;
      a.m_pMerch = m;
      // Bit 1 is the one RequestPoolData tests before asking for a merch's finance file.
      a.m_uiDataKinds = 1 | 8;
      AddAttendMerch(a);
    }
}

// One quote request serves the whole list: the first merch is the request's own key and the rest
// are attached to it. Finance files are asked for one merch at a time.
void CIoViewTodayStockPool::RequestPoolData() {
  BuildAttendList();
  const auto& attends = GetAttendMerchs();
  if (attends.GetSize() == 0) return;
  CMmiReqRealtimePrice req;
  for (INT_PTR i = 0; i < attends.GetSize(); ++i) {
    CMerch* m = attends[i].m_pMerch;
    if (i == 0) {
      req.m_iMarketId = m->m_iMarketId;
      req.m_StrMerchCode = m->m_StrMerchCode;
    } else {
      req.m_aAttachMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
    }
  }
  DoRequestViewData(&req, false, true);
  for (INT_PTR i = 0; i < attends.GetSize(); ++i) {
    if (!(attends[i].m_uiDataKinds & 1)) continue;
    CMmiReqPublicFile f;
    f.m_iMarketId = attends[i].m_pMerch->m_iMarketId;
    f.m_StrMerchCode = attends[i].m_pMerch->m_StrMerchCode;
    f.m_ePublicFileType = EPFTFinance;
    // A request that reports failure ends the loop, leaving the remaining finance files
    // unrequested.
    if (!DoRequestViewData(&f, false, true)) break;
  }
}

// The order matters: the grid is filled first, because the request looks at its row count and the
// selection reads the merch from column 0.
void CIoViewTodayStockPool::OnPoolChanged(CTodayStockPool& Pool) {
  FillGrid();
  RequestPoolData();
  if (Pool.GetCount() > 0 && m_hWnd) {
    const CCellRange sel = m_Grid.GetSelectedCellRange();
    // Without a selected data row the first stock is taken, since row 0 is the header.
    OnRowSelected(sel.IsValid() && sel.GetMinRow() >= 1 ? sel.GetMinRow() : 1);
  }
}

void CIoViewTodayStockPool::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  if (!pMerch || !m_Grid.m_hWnd) return;
  CTodayStockPool& pool = CTodayStockPool::Instance();
  for (int r = 1; r < m_Grid.GetRowCount() && r <= pool.GetCount(); ++r) {
    auto* m = reinterpret_cast<CMerch*>(m_Grid.GetItemData(r, 0));
    if (m != pMerch) continue;
    // The row number is not used as an index into the pool, because the grid's order may differ
    // from the pool's. The entry is found again through its merch, and the search ends after the
    // first matching row.
    for (int i = 0; i < pool.GetCount(); ++i)
      if (FindStockMerch(pool.GetAt(i)) == pMerch) {
        FillRow(r, pool.GetAt(i));
        break;
      }
    m_Grid.Refresh();
    return;
  }
}

void CIoViewTodayStockPool::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  m_pMerchXml = pMerch;
  // A null merch clears the pointer but leaves the last market and code in place.
  if (pMerch) m_iMarketIdXml = iMarketId, m_StrMerchCodeXml = StrMerchCode;
}

void CIoViewTodayStockPool::GetSelectMerchs(CArray<CMerch*>& aMerchs) {
  aMerchs.RemoveAll();
  if (m_Grid.m_hWnd) {
    POSITION pos = m_Grid.GetFirstSelectedRowPosition();
    while (pos) {
      const int r = m_Grid.GetNextSelectedRow(pos);
      // Header rows carry no merch pointer; their item data is the column kind set by SetHeaders
      // and must not be cast.
      if (r < m_Grid.GetFixedRowCount()) continue;
      if (auto* m = reinterpret_cast<CMerch*>(m_Grid.GetItemData(r, 0))) aMerchs.Add(m);
    }
  }
  // With no usable row selected, the base class decides what counts as selected.
  if (aMerchs.GetSize() == 0) CIoViewBase::GetSelectMerchs(aMerchs);
}

// Reached from a grid notification and from OnPoolChanged, so a changed pool also moves the link
// group and takes the focus.
void CIoViewTodayStockPool::OnRowSelected(int iRow) {
  if (iRow < 1 || iRow >= m_Grid.GetRowCount()) return;
  auto* m = reinterpret_cast<CMerch*>(m_Grid.GetItemData(iRow, 0));
  if (!m || !m_pCenterManager) return;
  // The view passes itself along as the source of the change and then updates its own merch
  // directly below.
  if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) frame->OnGroupMerchChanged(GetGroupId(), m, this);
  OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  m_Grid.SetFocus();
}

void CIoViewTodayStockPool::OnRowDblClk(int iRow) {
  if (iRow < 1 || iRow >= m_Grid.GetRowCount() || !m_pCenterManager) return;
  auto* m = reinterpret_cast<CMerch*>(m_Grid.GetItemData(iRow, 0));
  if (!m) return;
  if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) frame->OpenViewPage(33352, m, false);
}

BOOL CIoViewTodayStockPool::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  // The id is tested before the cast, because notifications from other controls need not carry an
  // NM_GRIDVIEW. Code -101 leads to the selection and -3 to the double click; the base class still
  // sees both.
  if (hdr && hdr->idFrom == kGridId) {
    const auto* item = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    if (hdr->code == static_cast<UINT>(-101)) OnRowSelected(item->iRow);
    if (hdr->code == static_cast<UINT>(-3)) OnRowDblClk(item->iRow);
    if (pResult) *pResult = 0;
  }
  return CIoViewBase::OnNotify(wParam, lParam, pResult);
}

void CIoViewTodayStockPool::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kFirstTimer) {
    // Windows timers repeat, so this one is stopped at its first tick to make it fire once.
    KillTimer(kFirstTimer);
    RequestPoolData();
  }
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewTodayStockPool::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
  FillGrid();
}

// The configured widths add up to 1370, so a 1000 x 300 client area needs the horizontal bar,
// which takes the bottom 17 pixels. The height test then uses the remaining 283, so one bar can
// bring on the other. A bar that is not needed gets an empty rectangle and disappears.
void CIoViewTodayStockPool::RecalcLayout() {
  if (!m_Grid.m_hWnd) return;
  CRect r;
  GetClientRect(&r);
  int total = 0;
  for (int c = 0; c < m_Grid.GetColumnCount(); ++c) total += m_Grid.GetColumnWidth(c);
  CRect h(0, 0, 0, 0), v(0, 0, 0, 0);
  if (r.Height() > 17 && r.Width() < total) {
    h = CRect(r.left, r.bottom - 17, r.right, r.bottom);
    r.bottom -= 17;
  }
  if (r.Height() < m_iContentHeight && m_iContentHeight > 20) {
    v = CRect(r.right - 17, r.top, r.right, r.bottom);
    r.right -= 17;
  }
  m_Grid.MoveWindow(&r);
  if (m_HBar.m_hWnd) m_HBar.MoveWindow(&h);
  if (m_VBar.m_hWnd) m_VBar.MoveWindow(&v);
}

// the grid covers the rest
void CIoViewTodayStockPool::OnPaint() { merchpanel::PaintBackground(*this, GetIoViewColor(ESCBackground)); }
