// The single-stock quote panel's frame: creation, the division of the client
// area, painting of the strips and the tracking header, timers and the saved
// element.
#include "IoViewBigLucky.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "AbsCenterManager.h"
#include "BigLuckyQuote.h"
#include "FloatFormat.h"
#include "HKViewParts.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "Merch.h"
#include "MerchManager.h"
#include "QintorDoc.h"
#include "RealtimePrice.h"
#include "TextCoding.h"
#include "UtilTool.h"
#include "ViewFrameHost.h"

// Drives a quote panel that shows either a page grid or, while m_bTracking is set, two broker
// tracking grids, with optional VCM and CAS strips on top and a side grid at the left. OnCreate
// builds the child windows hidden and posts a message; OnDeferredInit then shows the right set,
// hands over the stock and restores the scroll positions. RecalcLayout cuts up the client area and
// stores the rectangles that the erase handler paints from, so it must run after a strip or mode
// is switched. One-second and throttle timers end strips and replay held-back updates. m_pMerchXml
// is the stock these steps share.
IMPLEMENT_DYNCREATE(CIoViewBigLucky, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewBigLucky, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_MESSAGE(CIoViewBigLucky::kDeferredInitMessage, OnDeferredInit)
ON_NOTIFY(LVN_ITEMCHANGING, CIoViewBigLucky::kPageGridId, OnPageSelChanging)
ON_NOTIFY(NM_DBLCLK, CIoViewBigLucky::kPageGridId, OnPageDblClick)
ON_NOTIFY(NM_DBLCLK, CIoViewBigLucky::kBuyTrackGridId, OnTrackingDblClick)
ON_NOTIFY(NM_DBLCLK, CIoViewBigLucky::kSellTrackGridId, OnTrackingDblClick)
ON_COMMAND_RANGE(41001, 45000, OnBrokerCommand)
ON_COMMAND_RANGE(45001, 46000, OnBrokerMarketCommand)
ON_COMMAND(63046, ToggleBrokerNumbers)
END_MESSAGE_MAP()

namespace {

// Ties type number 33379 to this class during static initialisation. The value is of no interest;
// the call is.
const bool s_bBigLuckyRegistered = SetIoViewTypeClass(33379, RUNTIME_CLASS(CIoViewBigLucky));

constexpr DWORD kGridStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;  // 0x50010000

}  // namespace

CIoViewBigLucky::CIoViewBigLucky() {
  (void)s_bBigLuckyRegistered;
  // The manager is a singleton that outlives the view, so the destructor has to take this pointer
  // out again.
  CFavBrokerManager::Instance()->AddNotify(this);
}

CIoViewBigLucky::~CIoViewBigLucky() {
  // This font is held by a raw pointer and owned by the view, unlike the panel font, whose smart
  // pointer releases it.
  delete m_pBoldFont;
  m_pBoldFont = nullptr;
  m_pPanelFont.reset();
  CFavBrokerManager::Instance()->RemoveNotify(this);
}

// ---- creation ----

void CIoViewBigLucky::CreateGrid(CGridCtrlSys& Grid, UINT nId) {
  // A second call for a grid that already has a window changes nothing.
  if (Grid.GetSafeHwnd()) return;
  if (!Grid.Create(CRect(0, 0, 0, 0), this, nId, kGridStyle)) return;
  Grid.SetTextColor(CLR_DEFAULT);
  Grid.SetFixedTextColor(CLR_DEFAULT);
  Grid.SetBkColor(CLR_DEFAULT);
  Grid.SetFixedBkColor(CLR_DEFAULT);
  // Stays zeroed when no font is configured, which leaves the choice of face and size to the
  // system.
  LOGFONT lf{};
  if (const LOGFONT* f = GetIoViewFont(ESFNormal)) lf = *f;
  // Replaces the two pitch bits and keeps the family bits: 0x22 becomes 0x21. With a fixed pitch
  // the right-aligned digits line up from row to row.
  lf.lfPitchAndFamily = static_cast<BYTE>((lf.lfPitchAndFamily & ~3) | FIXED_PITCH);
  for (BOOL r : {FALSE, TRUE})
    for (BOOL c : {FALSE, TRUE}) {
      CGridDefaultCell* d = Grid.GetDefaultCell(r, c);
      d->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      d->SetFont(&lf);
    }
  Grid.EnableSelection(FALSE);
  Grid.ShowGridLines(FALSE);
  Grid.SetColumnResize(FALSE);
  Grid.SetRowResize(FALSE);
  Grid.AutoSize(0);
}

// Gives null when the centre is not there or no market has the code, so the index pointers can be
// null.
CMerch* CIoViewBigLucky::FindIndex(const char16_t* code) {
  CAbsCenterManager* c = GetCenterManager();
  if (!c) return nullptr;
  CArray<CMerch*> all;
  CMerch* m = nullptr;
  // by code in any market
  return c->GetMerchManager().FindMerch(code, m) ? m : nullptr;
}

CMerch* CIoViewBigLucky::DefaultMerch() {
  CMerch* m = nullptr;
  CAbsCenterManager* c = GetCenterManager();
  return c && c->GetMerchManager().FindMerch(u"00001", 2002, m) ? m : nullptr;
}

int CIoViewBigLucky::OnCreate(LPCREATESTRUCT lpcs) {
  if (CControlBase::OnCreate(lpcs) == -1) return -1;
  if (CViewFrameHost* h = CViewFrameHost::Get()) m_iViewNumber = h->TakeViewNumber();
  // With no document, and on a page other than the detail page, creation ends here with a window
  // but no grids or bars. That is why later methods test GetSafeHwnd before they use them.
  if (!GetAppDocument() && !IsDetailPage()) return 1;
  m_pIndexHsi = FindIndex(u"HSI");
  m_pIndexHscei = FindIndex(u"HSCEI");
  LoadFaceFromScheme(this);
  CalcRowHeight();
  CreateGrid(m_GridPage, kPageGridId);
  CreateGrid(m_GridBuyTrack, kBuyTrackGridId);
  CreateGrid(m_GridSellTrack, kSellTrackGridId);
  CreateGrid(m_GridSide, kSideGridId);
  CRect none(0, 0, 0, 0);
  COLORREF bk = Colour(ESCBackground);
  m_XSBPageVert.Create(0x50000101, this, &none, kPageVBarId);
  m_XSBPageHorz.Create(0x50000100, this, &none, kPageHBarId);
  for (CXScrollBar* b : {&m_XSBPageVert, &m_XSBPageHorz}) {
    b->SetScrollRange(0, 10, TRUE);
    b->SetOwner(&m_GridPage);
    b->SetFaceChemeColor(bk);
  }
  m_GridPage.SetXScrollBars(&m_XSBPageHorz, &m_XSBPageVert);
  m_XSBSideVert.Create(0x50000101, this, &none, kSideVBarId);
  m_XSBSideVert.SetScrollRange(0, 10, TRUE);
  m_XSBSideVert.SetOwner(&m_GridSide);
  m_XSBSideVert.SetFaceChemeColor(bk);
  // The side grid gets a vertical bar alone; RecalcLayout fits its columns to the width, so it
  // needs no horizontal one.
  m_GridSide.SetXScrollBars(nullptr, &m_XSBSideVert);

  m_GridPage.SetRowCount(PageRows());
  m_GridPage.SetColumnCount(PageCols());
  for (CGridCtrlSys* g : {&m_GridBuyTrack, &m_GridSellTrack}) {
    g->SetRowCount(kTrackRows);
    g->SetColumnCount(kTrackCols);
  }
  m_GridSide.SetRowCount(kSideRows);
  m_GridSide.SetColumnCount(kSideCols);
  // Hidden until OnDeferredInit or RecalcLayout knows which of them the current mode needs.
  for (CWnd* w : {static_cast<CWnd*>(&m_GridPage), static_cast<CWnd*>(&m_GridBuyTrack),
                  static_cast<CWnd*>(&m_GridSellTrack), static_cast<CWnd*>(&m_GridSide),
                  static_cast<CWnd*>(&m_XSBPageVert), static_cast<CWnd*>(&m_XSBPageHorz),
                  static_cast<CWnd*>(&m_XSBSideVert)})
    w->ShowWindow(SW_HIDE);
  // read-only displays: no title tips on the page and the tracking grids, no
  // automatic scrolling of the page (both directions go through the bars)
  for (CGridCtrlSys* g : {&m_GridPage, &m_GridBuyTrack, &m_GridSellTrack}) g->SetTitleTipsEnabled(FALSE);
  m_GridPage.SetHandleTabKey(FALSE);
  if (IsDetailPage()) MergePageCells();

  CreatePanelFonts();
  SetPageCaptions();
  SetVcmCasCaptions();
  // Taken from the column count set above, so it must follow it. A page of 7 columns would give 8
  // warrants a line and 3 * 8 = 24 a page.
  m_iWarrantsPerLine = m_GridPage.GetColumnCount() + 1;
  m_iWarrantPageSize = 3 * m_iWarrantsPerLine;
  SetPageBorders();
  if (!IsDetailPage()) SetValuePaddings();
  m_GridPage.SetCallBack(this);
  m_GridPage.Refresh();
  for (CXScrollBar* b : {&m_XSBPageVert, &m_XSBPageHorz}) b->SetFaceChemeColor(bk);

  auto defaultMerch = [&] { m_pMerchXml = DefaultMerch(); };
  if (IsDetailPage()) {
    ClearAttendMerchs();
    AddAttendMerchs();
    OnIndexMerchUpdate(m_pIndexHsi);
    // Handled once creation is over, when the view has its real size and any saved element may
    // have been read.
    PostMessage(kDeferredInitMessage, 0, 0);
    defaultMerch();
    // Ticks once a second to notice the end of the CAS phase and the change to after-close.
    SetTimer(kCloseTimerId, 1000, nullptr);
    m_GridPage.AutoSizeRows();
    SetValuePaddings();
    return 1;
  }
  defaultMerch();
  ClearAttendMerchs();
  AddAttendMerchs();
  UpdateVolumeBar();
  MergePageCells();
  PostMessage(kDeferredInitMessage, 0, 0);
  SetTimer(kCloseTimerId, 1000, nullptr);
  return 1;
}

LRESULT CIoViewBigLucky::OnDeferredInit(WPARAM, LPARAM) {
  // While a broker is tracked the page and its bars stay hidden, and none of the page's set-up
  // below is needed.
  if (m_bTracking) {
    for (CWnd* w : {static_cast<CWnd*>(&m_GridPage), static_cast<CWnd*>(&m_XSBPageVert),
                    static_cast<CWnd*>(&m_XSBPageHorz)})
      if (w->GetSafeHwnd()) w->ShowWindow(SW_HIDE);
    m_GridBuyTrack.ShowWindow(SW_SHOW);
    m_GridSellTrack.ShowWindow(SW_SHOW);
    return 0;
  }
  if (!m_GridPage.GetSafeHwnd()) return 0;
  m_GridPage.ShowWindow(SW_SHOW);
  m_XSBPageVert.ShowWindow(SW_SHOW);
  m_XSBPageHorz.ShowWindow(SW_SHOW);
  m_GridBuyTrack.ShowWindow(SW_HIDE);
  m_GridSellTrack.ShowWindow(SW_HIDE);
  // a page saved without a merch (the shipped pages) opens on the default stock
  CMerch* kept = m_pMerchXml ? m_pMerchXml : DefaultMerch();
  // Emptied before the hand-over, so that OnVDataMerchChanged meets a change of stock and not the
  // one already set. Data is requested afterwards if the stock was taken.
  m_pMerchXml = nullptr;
  SetPageCaptions();
  if (kept) {
    OnVDataMerchChanged(kept->m_iMarketId, kept->m_StrMerchCode, kept);
    // the merch change asks for nothing itself: the page's stock, its A share and the rate
    if (m_pMerchXml == kept) RequestPanelData(1);
  }
  SetColumnWidths(!m_bShowBrokerNumber);
  if (m_pMerchXml) {
    if (IsDetailPage())
      m_GridPage.AutoSizeRows();
    else
      FixPageRowHeights();
  }
  // RecalcLayout sizes the strips and the tracking header in units of this height, so it is worked
  // out first.
  CalcRowHeight();
  RecalcLayout(0);
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  UpdateSummaryLine(false);
  m_GridPage.Refresh();
  // Comes last, because RecalcLayout scrolls a bar it hides back to the start and would undo a
  // position restored earlier.
  m_XSBPageHorz.SetScrollPos(m_iSavedHPos, TRUE);
  m_XSBPageVert.SetScrollPos(m_iSavedVPos, TRUE);
  return 0;
}

void CIoViewBigLucky::OnDestroy() {
  KillTimer(kTrackTimerId);
  CIoViewBase::OnDestroy();
}

void CIoViewBigLucky::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout(0);
}

// ---- layout ----

void CIoViewBigLucky::RecalcLayout(int bKeepPage) {
  CRect R;
  GetClientRect(&R);
  // A view without area keeps its old rectangles, for example while it is minimised.
  if (R.IsRectEmpty()) return;
  const int h = m_iRowHeight;
  // The strips take their room from the top, and the rest is laid out in what remains of R. With a
  // row height of 18 and both strips on, VCM covers 0 to 36, CAS 36 to 72, and the page starts at
  // 72.
  if (m_bVcmOn) {
    m_rcVcm = R;
    m_rcVcm.bottom = m_rcVcm.top + 2 * h;
    R.top = m_rcVcm.bottom;
  }
  if (m_bCasOn) {
    m_rcCas = R;
    m_rcCas.bottom = m_rcCas.top + 2 * h;
    R.top = m_rcCas.bottom;
  }
  if (m_bPanelAvailable && m_bPanelOpen && m_GridSide.GetSafeHwnd()) {
    int w = 0;
    {
      CClientDC dc(this);
      CFont* old = dc.SelectObject(GetIoViewFontObject(ESFNormal));
      // Room for two columns as wide as this caption plus 5 each, with 10 more added below: a
      // caption of 84 gives 2 * 89 = 178 and a panel of 188.
      w = 2 * (dc.GetTextExtent(LgTranslateText(u"IoViewSingleReport_2471_9", u"买卖盘差额方向")).cx + 5);
      dc.SelectObject(old);
    }
    CRect S = R;
    S.right = S.left + w + 10;
    CRect cell;
    // Starts the side grid 2 above the page's row 2, so the two grids run side by side; the space
    // over it becomes the side header.
    if (m_GridPage.GetSafeHwnd() && m_GridPage.GetCellRect(2, 0, &cell)) S.top += cell.top - 2;
    const CRect bar(S.right - 12, S.top, S.right, S.bottom);
    m_XSBSideVert.SetSBRect(const_cast<CRect*>(&bar), TRUE);
    // The bar is shown only when the rows don't fit, and then takes its 12 from the grid.
    // Otherwise the grid uses the full width.
    if (m_GridSide.GetVirtualHeight() > bar.Height()) {
      m_XSBSideVert.ShowWindow(SW_SHOW);
      S.right -= 12;
    } else {
      m_XSBSideVert.ScrollToMin();
      m_XSBSideVert.ShowWindow(SW_HIDE);
    }
    // Uses the bar's edge whether the bar is shown or not, so the page does not shift sideways
    // when it comes and goes.
    R.left = bar.right;
    m_GridSide.MoveWindow(&S);
    m_GridSide.ExpandColumnsToFit(TRUE);
    m_rcSide = S;
    m_rcSideHeader = S;
    m_rcSideHeader.top = R.top;
    m_rcSideHeader.bottom = S.top;
  } else if (m_XSBSideVert.GetSafeHwnd()) {
    // With the panel closed its bar goes too, scrolled back so the grid reopens at the top.
    m_XSBSideVert.ScrollToMin();
    m_XSBSideVert.ShowWindow(SW_HIDE);
  }
  if (m_bTracking) {
    m_rcTrackHeader = R;
    m_rcTrackHeader.bottom = m_rcTrackHeader.top + 2 * h;
    m_rcTrackLeft = R;
    m_rcTrackLeft.top = m_rcTrackHeader.bottom + 1;
    // Leaves a gap of 2 between the halves: with R from 0 to 400 the left one ends at 199 and the
    // right one begins at 201. The dotted separator is drawn in that gap.
    m_rcTrackLeft.right = m_rcTrackLeft.left + R.Width() / 2 - 1;
    m_rcTrackRight = R;
    m_rcTrackRight.top = m_rcTrackHeader.bottom + 1;
    m_rcTrackRight.left = m_rcTrackLeft.right + 2;
    if (m_GridBuyTrack.GetSafeHwnd() && m_GridSellTrack.GetSafeHwnd())
      hkview::PlaceTwinGrids(m_GridBuyTrack, m_GridSellTrack, m_rcTrackLeft, m_rcTrackRight);
  } else {
    // Both bars start as strips of 12 along the right and bottom edges, and the vertical one stops
    // short so they don't overlap in the corner.
    CRect V = R, H = R;
    V.left = V.right - 12;
    H.top = H.bottom - 12;
    V.bottom -= 12;
    if (!m_GridPage.GetSafeHwnd()) return;
    CRect P = R;
    if (m_GridPage.GetVirtualHeight() > V.Height()) {
      m_XSBPageVert.ShowWindow(SW_SHOW);
      P.right = V.left;
    } else {
      // A grid that now fits must return to its start, or its first rows would stay scrolled out
      // with no bar to bring them back.
      m_XSBPageVert.ScrollToMin();
      m_XSBPageVert.ShowWindow(SW_HIDE);
      P.right = R.right;
    }
    if (m_GridPage.GetVirtualWidth() > H.Width()) {
      m_XSBPageHorz.ShowWindow(SW_SHOW);
      P.bottom = H.top;
    } else {
      m_XSBPageHorz.ScrollToMin();
      m_XSBPageHorz.ShowWindow(SW_HIDE);
      P.bottom = R.bottom;
    }
    // With no horizontal bar the corner is free, and the vertical bar runs down to the edge.
    if (!m_XSBPageHorz.IsWindowVisible() && m_XSBPageVert.IsWindowVisible()) V.bottom = R.bottom;
    // A nonzero bKeepPage leaves the page grid where it is and places the bars alone.
    if (!bKeepPage) {
      P.left += 1;
      m_GridPage.MoveWindow(&P);
    }
    // Set for hidden bars as well, since FillHiddenBarAreas takes the area to fill from their
    // window rectangles.
    m_XSBPageHorz.SetSBRect(&H, TRUE);
    m_XSBPageVert.SetSBRect(&V, TRUE);
  }
  COLORREF bk = Colour(ESCBackground);
  for (CXScrollBar* b : {&m_XSBPageVert, &m_XSBPageHorz}) b->SetFaceChemeColor(bk);
  if (IsDetailPage()) {
    SetColumnWidths(!m_bShowBrokerNumber);
  } else if (m_GridPage.GetSafeHwnd()) {
    m_GridPage.FitColumnsToText(20, 20);
    m_GridPage.Refresh();
    FixPageRowHeights();
  }
}

// Gives row 3 and rows 16 to 24 the height of row 2. It must follow the automatic sizing it calls,
// which would otherwise set them by their own contents.
void CIoViewBigLucky::FixPageRowHeights() {
  if (!m_GridPage.GetSafeHwnd()) return;
  m_GridPage.AutoSizeRows();
  const int h = m_GridPage.GetRowHeight(2);
  m_GridPage.SetRowHeight(3, h);
  for (int r = 16; r <= 24; ++r) m_GridPage.SetRowHeight(r, h);
}

// ---- painting ----

void CIoViewBigLucky::OnPaint() {
  CPaintDC dc(this);
  if (!hkview::PaintGate(*this, IsInViewSizing() || m_bFrozen)) return;
  const UINT f = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;
  if (m_bTracking) {
    for (CGridCtrlSys* g : {&m_GridBuyTrack, &m_GridSellTrack})
      if (g->GetSafeHwnd()) g->RedrawWindow(nullptr, nullptr, f);
  } else if (m_GridPage.GetSafeHwnd()) {
    m_GridPage.RedrawWindow(nullptr, nullptr, f);
  }
}

// Paints the background, then the strips and the tracking header over it. This is where they are
// drawn; OnPaint merely redraws the grids. The strip methods accept a null device context and do
// nothing.
BOOL CIoViewBigLucky::OnEraseBkgnd(CDC* pDC) {
  if (pDC) {
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, Colour(ESCBackground));
  }
  PaintVcmStrip(pDC);
  PaintCasStrip(pDC);
  if (m_bTracking)
    PaintTrackingHeader(pDC);
  else
    FillHiddenBarAreas(pDC);
  return TRUE;
}

namespace {
// The time already holds the market's clock, so a conversion to local time would shift it a second
// time. A value of 34200 gives 09:30:00 on 1970-01-01.
CString StripTime(const CString& label, double t) {
  const time_t s = static_cast<time_t>(t);
  struct tm lt {};
  gmtime_r(&s, &lt);  // the market's fields (zone +8) kept as GMT
  CString out;
  out.Format(u"%s : %02d:%02d:%02d %04d-%02d-%02d", label.GetString(), lt.tm_hour, lt.tm_min, lt.tm_sec,
             lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday);
  return out;
}
CString LabelPrice(const CString& label, float v, int dec) {
  CString out;
  out.Format(u"%s : %s", label.GetString(), Float2String_Cn(v, dec, 0, 1, 0).GetString());
  return out;
}
}  // namespace

// Draws either strip: a label at the left, then two half-height lines of values. Nothing is drawn
// while the strip is off, has no area, or the stock has no quote.
void CIoViewBigLucky::PaintStrip(CDC* pDC, bool bVcm) {
  // A reference, so trimming the right edge to the page's last column changes the stored
  // rectangle, which stays that way until the next layout.
  CRect& strip = bVcm ? m_rcVcm : m_rcCas;
  if (!pDC || !(bVcm ? m_bVcmOn : m_bCasOn) || strip.IsRectEmpty() || !m_pMerchXml ||
      !m_pMerchXml->m_pRealtimePrice)
    return;
  const CRealtimePrice& q = *m_pMerchXml->m_pRealtimePrice;
  CFont* oldFont = m_pPanelFont ? pDC->SelectObject(m_pPanelFont.get()) : nullptr;
  if (m_GridPage.GetSafeHwnd()) {
    CRect grid, cell;
    m_GridPage.GetWindowRect(&grid);
    ScreenToClient(&grid);
    if (m_GridPage.GetCellRect(0, m_GridPage.GetColumnCount() - 1, &cell)) {
      int right = grid.left + cell.right;
      if (!bVcm) {
        CRect client;
        GetClientRect(&client);
        // The CAS strip is also held inside the client area when the columns are wider than the
        // view.
        right = std::min(right, static_cast<int>(client.right));
      }
      strip.right = right;
    }
  }
  pDC->FillSolidRect(&strip, bVcm ? 0x0000CEFE : 0x009FBE85);
  pDC->SetTextColor(0);
  pDC->SetBkMode(TRANSPARENT);
  const CString label = bVcm ? u"VCM" : u"CAS";
  const int lw = pDC->GetTextExtent(CString(u" ") + label + u" ").cx + 3;
  CRect rl = strip;
  rl.right = rl.left + lw;
  pDC->DrawText(label, &rl, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  CRect up = strip, low = strip;
  up.left = low.left = rl.right;
  // Halves the strip: a height of 36 gives two lines of 18.
  up.bottom = up.top + strip.Height() / 2;
  low.top = up.bottom;
  const int d = m_pMerchXml->m_iSaveDec;
  const UINT L = DT_LEFT | DT_VCENTER | DT_SINGLELINE, C = DT_CENTER | DT_VCENTER | DT_SINGLELINE,
             Rt = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
  const CString ref = LgTranslateText(u"IoViewSingleReport_2471_5", u"参考价");
  const CString hi = LgTranslateText(u"IoViewSingleReport_2471_6", u"最高价");
  const CString lo = LgTranslateText(u"IoViewSingleReport_2471_7", u"最低价");
  if (bVcm) {
    CString a = StripTime(LgTranslateText(u"IoViewSingleReport_2471_3", u"开始时间"), biglucky::VcmStart(q));
    CString b = StripTime(LgTranslateText(u"IoViewSingleReport_2471_4", u"结束时间"), biglucky::VcmEnd(q));
    pDC->DrawText(a, &up, L);
    pDC->DrawText(b, &up, Rt);
    pDC->DrawText(LabelPrice(ref, biglucky::VcmRef(q), d), &low, L);
    pDC->DrawText(LabelPrice(hi, ShownVcmUpper(q), d), &low, C);
    pDC->DrawText(LabelPrice(lo, ShownVcmLower(q), d), &low, Rt);
  } else {
    CString a, b;
    a.Format(u"%s: %s", LgTranslateText(u"IoViewSingleReport_2471_8", u"买卖盘差额").GetString(),
             Float2String_Cn(biglucky::CasQuantity(q), d, 0, 1, 0).GetString());
    const CString dir = biglucky::CasDirection(q);
    b.Format(u"%s: %s", LgTranslateText(u"IoViewSingleReport_2471_9", u"买卖盘差额方向").GetString(),
             dir.IsEmpty() ? u"-" : dir.GetString());
    pDC->DrawText(a, &up, L);
    pDC->DrawText(b, &up, Rt);
    pDC->DrawText(LabelPrice(ref, biglucky::CasRef(q), d), &low, L);
    pDC->DrawText(LabelPrice(hi, biglucky::CasUpper(q), d), &low, C);
    pDC->DrawText(LabelPrice(lo, biglucky::CasLower(q), d), &low, Rt);
  }
  // The view's font must not stay selected in a device context that belongs to the caller.
  if (oldFont) pDC->SelectObject(oldFont);
}

void CIoViewBigLucky::PaintVcmStrip(CDC* pDC) { PaintStrip(pDC, true); }
void CIoViewBigLucky::PaintCasStrip(CDC* pDC) { PaintStrip(pDC, false); }

void CIoViewBigLucky::PaintTrackingHeader(CDC* pDC) {
  if (!pDC || m_rcTrackHeader.IsRectEmpty()) return;
  CRect rc;
  GetClientRect(&rc);
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap bmp;
  // Never smaller than 1 by 1, so an empty client area still gives a usable bitmap. Drawing in
  // memory and copying once keeps the header from flickering.
  bmp.CreateCompatibleBitmap(pDC, std::max(1, rc.Width()), std::max(1, rc.Height()));
  CBitmap* oldBmp = mem.SelectObject(&bmp);
  // Saved after the bitmap went in, so RestoreDC below still leaves the finished picture selected
  // for BitBlt.
  const int saved = mem.SaveDC();
  CFont* oldFont = mem.SelectObject(GetIoViewFontObject(ESFNormal));
  mem.FillSolidRect(&rc, Colour(ESCBackground));
  mem.SetTextColor(Colour(ESCPriceField));
  mem.SetBkMode(TRANSPARENT);
  CPen pen(PS_DOT, 1, Colour(ESCSeparator));
  CPen* oldPen = mem.SelectObject(&pen);
  mem.MoveTo(m_rcTrackHeader.left, m_rcTrackHeader.bottom);
  mem.LineTo(m_rcTrackHeader.right, m_rcTrackHeader.bottom);
  mem.MoveTo(m_rcTrackLeft.right, m_rcTrackLeft.top);
  mem.LineTo(m_rcTrackLeft.right, m_rcTrackLeft.bottom);
  const CString title = TrackingTitle();
  CRect top(rc.left, rc.top, rc.right, rc.top + m_iRowHeight);
  mem.DrawText(title, &top, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  mem.SelectObject(oldPen);
  mem.SelectObject(oldFont);
  mem.RestoreDC(saved);
  pDC->BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  // bmp is destroyed before mem, so it has to be taken out of the device context first.
  mem.SelectObject(oldBmp);
}

CString CIoViewBigLucky::TrackingTitle() {
  CString title = u" ";
  if (CAbsCenterManager* c = GetCenterManager()) {
    CBrokerInfo b;
    c->FindBrokerByNumber(m_iTrackedBroker, b);
    // Pads the broker number to four digits, so 55 reads 0055. Without a centre the title stays a
    // single blank.
    title.Format(u"[%04d - %s]", m_iTrackedBroker, CUtilTool::GetInistance().GetBrokerName(b).GetString());
  }
  return title;
}

void CIoViewBigLucky::FillHiddenBarAreas(CDC* pDC) {
  if (!pDC) return;
  for (CXScrollBar* b : {&m_XSBPageVert, &m_XSBPageHorz}) {
    if (!b->GetSafeHwnd() || b->IsWindowVisible()) continue;
    CRect rc;
    b->GetWindowRect(&rc);
    ScreenToClient(&rc);
    pDC->FillSolidRect(&rc, Colour(ESCBackground));
  }
}

// ---- timers ----

void CIoViewBigLucky::OnTimer(UINT_PTR nIDEvent) {
  // Tested ahead of the switch because this id comes from a call and can't be a case label.
  if (nIDEvent == RedrawTimerId()) {
    CancelRedrawThrottle();
    // every merch whose push was dropped is shown again, the current one last
    CArray<CMerch*> dropped;
    // Works on a copy and empties the member first, so a stock held back again during the replay
    // lands in a fresh list and is not lost.
    dropped.Copy(m_aDroppedMerchs);
    m_aDroppedMerchs.RemoveAll();
    for (int i = 0; i < dropped.GetSize(); ++i)
      if (dropped[i] != m_pMerchXml) OnMerchDataUpdate(dropped[i], 0);
    OnMerchDataUpdate(m_pMerchXml, 0);
    return;
  }
  switch (nIDEvent) {
    case kTrackTimerId:
      if (m_bTracking)
        SendTrackRequest();
      else
        KillTimer(kTrackTimerId);
      break;
    case kCloseTimerId:
      if (m_pMerchXml && !m_bTracking) {
        const int was = m_bAfterClose;
        // Kept up to date on each tick for either kind of page, but the detail page alone rewrites
        // its price caption, and just when the state flips.
        m_bAfterClose = IsAfterMarketOpen(m_pMerchXml) ? 1 : 0;
        if (IsDetailPage() && was != m_bAfterClose) {
          SetPriceCaption();
          m_GridPage.Invalidate();
        }
      }
      if (m_bCasOn && !IsCasActive()) {
        // Cleared before the new layout, which then gives the strip's two rows back to the page.
        m_bCasOn = 0;
        RelayoutAndRedraw();
      }
      break;
    case kVcmTimerId:
      // Once the VCM window is over, the update runs a last time and the timer stops itself.
      if (m_bVcmOn && !CheckVcmWindow()) {
        OnMerchDataUpdate(m_pMerchXml, 1);
        KillTimer(kVcmTimerId);
      }
      break;
    case kBrokerTimerId:
      // Lifts the throttle before the broker data is shown, so a later push can start a new wait.
      CancelMerchUpdateThrottle();
      OnVDataRealtimeLevel2Update(m_pMerchXml);
      break;
    default:
      CIoViewBase::OnTimer(nIDEvent);
  }
}

// ---- the saved element ----

CString CIoViewBigLucky::ToXml() {
  // written through the XML library, so a code or a tab name cannot break the file
  m_StrMerchCodeXml = m_pMerchXml ? m_pMerchXml->m_StrMerchCode : CString();
  TiXmlElement e = StartXml();
  if (m_pMerchXml)
    e.SetAttribute(GetXmlElmAttrMarketId(), m_pMerchXml->m_iMarketId);
  else
    e.SetAttribute(GetXmlElmAttrMarketId(), "");
  e.SetAttribute("showname", m_bShowBrokerNumber);
  // Without windows the positions loaded earlier are written back, so saving a view that was never
  // created does not lose them.
  e.SetAttribute("scrollx", m_XSBPageHorz.GetSafeHwnd() ? m_XSBPageHorz.GetScrollPos() : m_iSavedHPos);
  e.SetAttribute("scrolly", m_XSBPageVert.GetSafeHwnd() ? m_XSBPageVert.GetScrollPos() : m_iSavedVPos);
  return FinishXml(e);
}

bool CIoViewBigLucky::FromXml(TiXmlElement* pElement) {
  // Both tests come before the first change, so a foreign element leaves the view as it was.
  if (!pElement || std::string(pElement->Value()) != GetXmlElementValue()) return false;
  const char* type = pElement->Attribute(GetXmlElmAttrIoViewType());
  if (!type || CString(_Utf8ToUnicode(type).c_str()) != GetXmlTypeName()) return false;
  // the element's fonts are this view's own: the scheme's current fonts stay
  FontsFromXml(pElement);
  ColorsFromXml(pElement);
  const char* market = pElement->Attribute(GetXmlElmAttrMarketId());
  const char* code = pElement->Attribute(GetXmlElmAttrMerchCode());
  // An absent market gives -1 and an empty one 0, which is how ToXml writes a view with no stock.
  const int iMarket = market ? std::atoi(market) : -1;
  const CString StrCode = code ? CString(_Utf8ToUnicode(code).c_str()) : CString();
  if (const char* v = pElement->Attribute("showname")) m_bShowBrokerNumber = std::atoi(v) ? 1 : 0;
  if (const char* v = pElement->Attribute("scrollx")) m_iSavedHPos = std::atoi(v);
  if (const char* v = pElement->Attribute("scrolly")) m_iSavedVPos = std::atoi(v);
  if (m_XSBPageHorz.GetSafeHwnd()) m_XSBPageHorz.SetScrollPos(m_iSavedHPos, TRUE);
  if (m_XSBPageVert.GetSafeHwnd()) m_XSBPageVert.SetScrollPos(m_iSavedVPos, TRUE);
  CMerch* merch = nullptr;
  if (CAbsCenterManager* c = GetCenterManager())
    if (!c->GetMerchManager().FindMerch(StrCode, iMarket, merch)) merch = nullptr;
  m_pMerchXml = merch;
  m_iMarketIdXml = iMarket;
  m_StrMerchCodeXml = StrCode;
  // Starts the attended list again, so the stock shown before no longer receives updates through
  // this view. The new stock goes in ahead of those AddAttendMerchs adds.
  ClearAttendMerchs();
  if (merch) {
    CSmartAttendMerch a;
    a.m_pMerch = merch;
    a.m_uiDataKinds = 61;
    AddAttendMerch(a);
  }
  AddAttendMerchs();
  SetColumnWidths(!m_bShowBrokerNumber);
  CalcRowHeight();
  // Comes last, when the stock and the attended list it concerns are in place.
  RequestPanelData(1);
  return true;
}
