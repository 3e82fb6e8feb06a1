// The quote panel: creation, layout, painting, the merch, requests, the
// listener calls that are not figures, the saved element and the settings.
#include "IoViewPrice.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "AbsCenterManager.h"
#include "EtcXmlConfig.h"
#include "FloatFormat.h"
#include "FontFactory.h"
#include "GridQuoteCells.h"
#include "GridViewLook.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MPIChildFrame.h"
#include "MemDCEx.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiReqExtend.h"
#include "MmiReqPush.h"
#include "MmiReqQuote.h"
#include "NewMenu.h"
#include "QintorView.h"
#include "SysConfig.h"
#include "TextCoding.h"
#include "UtilTool.h"
#include "ViewFrameHost.h"

IMPLEMENT_DYNCREATE(CIoViewPrice, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewPrice, CIoViewBase)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_MOUSEMOVE()
ON_WM_DESTROY()
ON_WM_GETMINMAXINFO()
ON_NOTIFY(NM_RCLICK, CIoViewPrice::kGridId, OnGridRClick)
ON_NOTIFY(NM_CLICK, CIoViewPrice::kGridId, OnGridNothing)
ON_NOTIFY(NM_DBLCLK, CIoViewPrice::kGridId, OnGridNothing)
ON_NOTIFY(LVN_BEGINLABELEDITW, CIoViewPrice::kGridId, OnGridBeginEdit)
END_MESSAGE_MAP()

namespace {

// The registry row of the panel takes this class when the library loads.
const bool s_bRegistered = SetIoViewTypeClass(33354, RUNTIME_CLASS(CIoViewPrice));

// The grid's cells take their colours and fonts from the view that holds them.
class CViewLook : public IGridViewLook {
 public:
  explicit CViewLook(CIoViewBase* p) : m_pView(p) {}
  COLORREF GetIoViewColor(int i) override { return m_pView->GetIoViewColor(i); }
  // The interface wants a pointer that is not const, while the view gives out a const one; the
  // font still belongs to the view.
  LOGFONTW* GetIoViewFont(int i) override { return const_cast<LOGFONTW*>(m_pView->GetIoViewFont(i)); }
  CFont* GetIoViewFontObject(int i) override { return m_pView->GetIoViewFontObject(i); }
  CIoViewBase* m_pView;
};

// The finder that was in place when the first panel was created, or null. FindViewLook asks it
// before answering itself.
GridViewFinder g_pFinderBefore = nullptr;

// The finders installed before keep their views; any other view's grid takes
// that view's look.
IGridViewLook* FindViewLook(CWnd* pWnd) {
  if (g_pFinderBefore)
    if (IGridViewLook* look = g_pFinderBefore(pWnd)) return look;
  // Only the permanent map leads to the real view object; a temporary wrapper made from a handle
  // would fail the class test below.
  CWnd* w = pWnd ? CWnd::FromHandlePermanent(pWnd->m_hWnd) : nullptr;
  if (!w || !w->IsKindOf(RUNTIME_CLASS(CIoViewBase))) return nullptr;
  // One object serves all views and is pointed at the view asked for last, so the result is good
  // only until the next call.
  static CViewLook s_Look(nullptr);
  s_Look.m_pView = static_cast<CIoViewBase*>(w);
  return &s_Look;
}

// Measures in pFont, or in the device context's default font when it is null. The height is stored
// only if the caller asks for it.
int TextWidth(CWnd* pWnd, CFont* pFont, const CString& StrText, int* pHeight = nullptr) {
  CClientDC dc(pWnd);
  CFont* old = pFont ? dc.SelectObject(pFont) : nullptr;
  const CSize s = dc.GetTextExtent(StrText);
  if (old) dc.SelectObject(old);
  if (pHeight) *pHeight = s.cy;
  return s.cx;
}

bool ReadEtc(const char16_t* pszSection, const char16_t* pszKey, CString& StrValue) {
  return CEtcXmlConfig::Instance().ReadEtcConfig(pszSection, pszKey, nullptr, StrValue) != 0;
}

}  // namespace

// ---- free helpers ----

bool IsBuySellPriceExchangeMarket(int iMarketId) {
  CString v;
  // The setting names a single market; without it, or with an empty one, the answer is no for
  // every market.
  if (!ReadEtc(u"BuySellPriceExchange", u"Market", v) || v.IsEmpty()) return false;
  const std::string s = qtstr::ToUtf8(v);
  char* end = nullptr;
  const long id = std::strtol(s.c_str(), &end, 10);
  // An end pointer that has not moved means no digits were read, so a text such as "abc" is not
  // mistaken for market 0.
  return end != s.c_str() && id == iMarketId;
}

bool IsBuySellPriceExchangeMerch(CMerch* pMerch) { return pMerch && IsBuySellPriceExchangeMarket(pMerch->m_iMarketId); }

// Reads the number at the start, drops its sign and applies the Chinese unit: "-3.5万" gives 35000
// and "2亿" gives 200000000. A text that does not start with a number gives 0.
float ParseUnitAmount(const CString& StrText) {
  const std::string s = qtstr::ToUtf8(StrText);
  double v = std::fabs(std::strtod(s.c_str(), nullptr));
  if (StrText.Find(u"亿") >= 0 || StrText.Find(u"億") >= 0)
    v *= 1e8;
  else if (StrText.Find(u"万") >= 0 || StrText.Find(u"萬") >= 0)
    v *= 1e4;
  return static_cast<float>(v);
}

// ---- construction ----

CIoViewPrice::CIoViewPrice() {
  (void)s_bRegistered;
  // Read once. RebuildTable and RecalcLayout use the small font on a screen lower than 900 pixels.
  m_iScreenHeight = ::GetSystemMetrics(SM_CYSCREEN);
}

CIoViewPrice::~CIoViewPrice() = default;

int CIoViewPrice::OnCreate(LPCREATESTRUCT lpcs) {
  // A result of -1 makes Windows give up creating the view.
  if (!m_pCenterManager) return -1;
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  // once: each finder keeps the one it was put in front of, so the chain has no loop
  static bool s_bLookInstalled = false;
  if (!s_bLookInstalled) {
    s_bLookInstalled = true;
    g_pFinderBefore = GetGridViewFinder();
    SetGridViewFinder(&FindViewLook);
  }
  LoadFaceFromScheme(this);
  LOGFONTW lf{};
  // A negative height asks for the height of the characters themselves, not of the whole cell with
  // its leading.
  lf.lfHeight = -20;
  lf.lfOutPrecision = 3;
  lf.lfClipPrecision = 2;
  lf.lfQuality = 1;
  lf.lfPitchAndFamily = 0x22;
  const CString face = gFontFactory.GetExistFontName(LgTranslateText(u"IoViewPrice_270_0", u"Arial"));
  // At most LF_FACESIZE - 1 characters are copied into a zeroed structure, so the name always ends
  // in a zero.
  std::char_traits<char16_t>::copy(lf.lfFaceName, face, std::min<int>(face.GetLength(), LF_FACESIZE - 1));
  m_FontBidAskBar.CreateFontIndirect(&lf);
  m_TipWnd.Create(this);
  if (RebuildTable()) m_iTableReportType = GetMerchReportType(GetIoViewMerch());
  OnVDataRealtimePriceUpdate(GetIoViewMerch());
  return 0;
}

// The first call creates the title and the grid with no size; later calls only empty the grid and
// build its table again. FALSE means a window could not be created. Callers run
// OnVDataRealtimePriceUpdate afterwards to put the figures back.
BOOL CIoViewPrice::RebuildTable() {
  if (!m_GridCtrl.GetSafeHwnd()) {
    const CRect rc(0, 0, 0, 0);
    if (!m_CtrlTitle.Create(u"60000", WS_CHILD | WS_VISIBLE, rc, this, kTitleId)) return FALSE;
    m_CtrlTitle.ShowWindow(SW_SHOW);
    if (!m_GridCtrl.Create(rc, this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return FALSE;
    m_GridCtrl.SetCallBack(this);
    CGridDefaultCell* d = m_GridCtrl.GetDefaultCell(FALSE, FALSE);
    d->SetBackClr(0);
    d->SetTextClr(RGB(160, 160, 160));
    d->SetFormat(0x826);
  }
  m_GridCtrl.DeleteAllItems();
  m_aSizeCells.clear();
  m_GridCtrl.EnableSelection(FALSE);
  int flag = 0;
  CreateTable(&flag);
  const int rows = m_GridCtrl.GetRowCount(), cols = m_GridCtrl.GetColumnCount();
  // The outer edges of the table get 5 pixels of padding. FitFigures may later cut paddings down
  // to 1 pixel where figures need the room.
  for (int r = 0; r < rows && cols > 0; ++r) {
    if (CGridCellBase* c = m_GridCtrl.GetCell(r, 0)) c->SetTextPadding(5, 0, 0, 0);
    if (CGridCellBase* c = m_GridCtrl.GetCell(r, cols - 1)) c->SetTextPadding(0, 0, 5, 0);
  }
  // Remembers which form the table was built in; OnSize compares it with the new width to see
  // whether a rebuild is due.
  m_bNarrowTable = IsNarrowPane();
  if (m_iScreenHeight < 900 || m_bNarrowTable) {
    const LOGFONT* small = GetIoViewFont(1);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        if (CGridCellBase* cell = m_GridCtrl.GetCell(r, c)) cell->SetFont(small);
  }
  AdjustRowHeights();
  m_GridCtrl.Refresh();
  return TRUE;
}

// Sets the row height for the table and lays the pane out again, so callers need no RecalcLayout
// of their own.
void CIoViewPrice::AdjustRowHeights() {
  int h = 0;
  if (m_hWnd) TextWidth(this, GetIoViewFontObject(3), u"一二三四", &h);
  // Text height plus a sixth, plus another sixth or at least 6 pixels where that sixth is under 4.
  // A text of 24 gives 24 + 4 + 4 = 32, and one of 18 gives 18 + 3 + 6 = 27.
  m_iRowHeight = h + h / 6 + (h / 6 >= 4 ? h / 6 : 6);
  const int rt = GetIoViewMerch() ? GetMerchReportType(GetIoViewMerch()) : 22;
  // These report types override the height worked out above with a fixed one. Without a merch the
  // type counts as 22, which keeps the computed height.
  if (rt == 1 || rt == 4) m_iRowHeight = 20;
  if (rt == 3 || rt == 10) m_iRowHeight = 32;
  if (m_GridCtrl.GetSafeHwnd())
    for (int r = 0; r < m_GridCtrl.GetRowCount(); ++r) m_GridCtrl.SetRowHeight(r, m_iRowHeight);
  m_iBidAskBarRowHeight = m_iRowHeight;
  RecalcLayout();
}

// The size at which nothing has to be squeezed; it is 0 by 0 until the table has rows and columns.
// The width is four columns of three characters each plus 15 percent: three characters of 42
// pixels give 42 * 4 * 1.15, cut to 193. The optional result is the width of one character, here
// 14.
CSize CIoViewPrice::GetPreferredSize(float* pCharWidth) {
  if (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetRowCount() <= 0 || m_GridCtrl.GetColumnCount() <= 0)
    return CSize(0, 0);
  const int w = TextWidth(this, GetIoViewFontObject(0), u"一二三");
  if (pCharWidth) *pCharWidth = static_cast<float>(w) / 3.f;
  int cy = kTitleHeight + m_GridCtrl.GetRowCount() * m_iRowHeight;
  if (IsBidAskBarMerch() && !m_bShowBuySellMarket) cy += 30;
  CViewFrameHost* h = CViewFrameHost::Get();
  if (CMDIFrameWnd* main = h ? h->GetMDIFrame() : nullptr) {
    auto* f = DYNAMIC_DOWNCAST(CMPIChildFrame, main->MDIGetActive());
    if (f && f->GetPgfName() == LgTranslateText(u"IoViewPrice_4600_0", u"大势研判")) cy += 40;
  }
  return CSize(static_cast<int>(w * 4 * 1.15), cy);
}

// The widest text of a column in each cell's own font, with its padding, 2 pixels of slack and, if
// asked, the cell margins. Blank cells are skipped, so a column without text gives 0. Passing
// false gives the tightest width that still shows the text.
int CIoViewPrice::LabelWidth(int iCol, bool bMargins) {
  int widest = 0;
  CClientDC dc(&m_GridCtrl);
  for (int r = 0; r < m_GridCtrl.GetRowCount(); ++r) {
    CGridCellBase* cell = m_GridCtrl.GetCell(r, iCol);
    if (!cell) continue;
    const CString text = CString(cell->GetText()).Trim();
    if (text.IsEmpty()) continue;
    CFont* font = cell->GetFontObject();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    const CRect pad = cell->GetTextPadding();
    widest = std::max<int>(
        widest, dc.GetTextExtent(text).cx + pad.left + pad.right + (bMargins ? 2 * static_cast<int>(cell->GetMargin()) : 0) + 2);
    if (old) dc.SelectObject(old);
  }
  return widest;
}

// Makes room for figures step by step: first from the paddings, then, in a narrow table, with the
// small font, and FitSizes has the last word. Only the four-column table is handled, with labels
// in columns 0 and 2 and figures in 1 and 3.
void CIoViewPrice::FitFigures() {
  if (m_GridCtrl.GetColumnCount() != 4) return;
  // a figure wider than its column takes the room from its row's padding (down to a pixel): the
  // pane's edge, and the right label's indent, are then laid out again
  FitSizes(false);  // sizes whole while the paddings give room
  RecalcLayout();  // the widths of the paddings the refresh set
  bool moved = false;
  for (int side = 0; side < 2; ++side) {
    const int label = side * 2, figures = label + 1;
    // The missing width, positive when the widest figure does not fit. A figure needing 62 pixels
    // in a column of 55 gives 7, and a label's left padding of 10 then shrinks to 3.
    const int short_ = LabelWidth(figures, false) - m_GridCtrl.GetColumnWidth(figures);
    if (short_ <= 0) continue;
    for (int r = 0; r < m_GridCtrl.GetRowCount(); ++r) {
      if (CGridCellBase* c = m_GridCtrl.GetCell(r, label)) {
        const CRect pad = c->GetTextPadding();
        c->SetTextPadding(std::max(1, static_cast<int>(pad.left) - short_), pad.top, pad.right, pad.bottom);
      }
      // The right-hand figures end at the pane's edge, so this column can also give up its right
      // padding. The left-hand figures have no such edge.
      if (CGridCellBase* c = m_GridCtrl.GetCell(r, figures); c && side == 1) {
        const CRect pad = c->GetTextPadding();
        c->SetTextPadding(pad.left, pad.top, std::max(1, static_cast<int>(pad.right) - short_), pad.bottom);
      }
    }
    moved = true;
  }
  // The paddings count in LabelWidth, from which the columns are derived, so the new ones take
  // effect only through another layout.
  if (moved) RecalcLayout();
  // figures still wider than their column (prices at 170 px) take the narrow table's small font
  if (const LOGFONT* small = m_bNarrowTable ? GetIoViewFont(1) : nullptr) {
    bool smaller = false;
    for (int figures : {1, 3}) {
      // Measured after the second layout, so only a column that the paddings could not help
      // changes its font.
      if (LabelWidth(figures, false) <= m_GridCtrl.GetColumnWidth(figures)) continue;
      for (int r = 0; r < m_GridCtrl.GetRowCount(); ++r)
        if (CGridCellBase* c = m_GridCtrl.GetCell(r, figures); c && !CString(c->GetText()).Trim().IsEmpty())
          c->SetFont(small);
      smaller = true;
    }
    if (smaller) RecalcLayout();
  }
  FitSizes(true);
}

// Compares the pane with the width formula of GetPreferredSize, so the two must be changed
// together. A pane without a window or a width does not count as narrow.
bool CIoViewPrice::IsNarrowPane() {
  if (!m_hWnd) return false;
  CRect c;
  GetClientRect(&c);
  const int own = static_cast<int>(TextWidth(this, GetIoViewFontObject(0), u"一二三") * 4 * 1.15);
  return c.Width() > 0 && c.Width() < own;
}

bool CIoViewPrice::IsBidAskBarMerch() {
  // Without a merch the type is -1, which matches neither case, so no bar is shown.
  const int rt = GetIoViewMerch() ? GetMerchReportType(GetIoViewMerch()) : -1;
  return rt == 2 || rt == 9;
}

// Places the title, the optional bid and ask bar and the grid from top to bottom, and divides the
// width among the columns. It must run after every change of size, font or padding; before the
// grid exists it does nothing.
void CIoViewPrice::RecalcLayout() {
  if (!m_hWnd || !m_GridCtrl.GetSafeHwnd()) return;
  CRect c;
  GetClientRect(&c);
  float cw = 0;
  const CSize pref = GetPreferredSize(&cw);
  // the columns share the pane's width: none runs past its right edge
  const int W = c.Width() > 0 ? c.Width() : pref.cx;
  if (m_GridCtrl.GetColumnCount() == 2) {
    m_GridCtrl.SetColumnWidth(0, W / 2);
    m_GridCtrl.SetColumnWidth(1, W - W / 2);
  } else if (m_GridCtrl.GetColumnCount() == 4) {
    const int h = W / 2;
    // Each half of the pane holds a label and a figure column, and the label gives up half a
    // character to each side's split. With W 300 and a character of 14, h is 150, c0 is 75 - 7 =
    // 68 and the figures get 82. The clamp below then leaves at least a third of the half to the
    // figures, so a label column stops at 100.
    int c0 = static_cast<int>(h / 2.0 - cw / 2.0), c2 = static_cast<int>((W - h) / 2.0 - cw / 2.0);
    // a label column is never narrower than its widest label (收益㈠ in a narrow pane)
    c0 = std::clamp(std::max(c0, LabelWidth(0)), 0, std::max(0, h - h / 3));
    c2 = std::clamp(std::max(c2, LabelWidth(2)), 0, std::max(0, (W - h) - (W - h) / 3));
    // a figure that does not fit its column ("+4.48%" in a narrow pane) takes the label's margins
    if (const int need = LabelWidth(1); h - c0 < need) c0 = std::max(h - need, LabelWidth(0, false));
    if (const int need = LabelWidth(3); (W - h) - c2 < need) c2 = std::max((W - h) - need, LabelWidth(2, false));
    m_GridCtrl.SetColumnWidth(0, c0);
    m_GridCtrl.SetColumnWidth(1, h - c0);
    m_GridCtrl.SetColumnWidth(2, c2);
    m_GridCtrl.SetColumnWidth(3, h - c2);
  }
  m_CtrlTitle.MoveWindow(c.left, c.top, W, kTitleHeight);
  int top = c.top + kTitleHeight;
  if (IsBidAskBarMerch() && !m_bShowBuySellMarket) {
    const int bottom = top + m_iBidAskBarRowHeight + 10;
    // The buying half starts where the selling half ends, so an odd width leaves no gap between
    // them.
    m_RectSellBar.SetRect(c.left, top, c.left + c.Width() / 2, bottom);
    m_RectBuyBar.SetRect(m_RectSellBar.right, top, c.right, bottom);
    top = bottom;
  } else {
    // Empty rectangles are also the sign by which OnPaint skips the bar.
    m_RectSellBar.SetRectEmpty();
    m_RectBuyBar.SetRectEmpty();
  }
  // a short pane gives every row less height, down to a line of the small font
  const int rows = m_GridCtrl.GetRowCount(), room = c.bottom - top;
  int rowHeight = m_iRowHeight;
  // Ten rows of 32 in a room of 250 do not fit, so each gets 25. The lower limit is a text line
  // plus 2 pixels, which keeps the text readable in a very short pane.
  if (rows > 0 && room > 0 && rows * rowHeight > room) {
    int line = 0;
    TextWidth(this, GetIoViewFontObject(m_bNarrowTable || m_iScreenHeight < 900 ? 1 : 3), u"一二三四", &line);
    rowHeight = std::max(line + 2, room / rows);
  }
  for (int r = 0; r < rows; ++r)
    if (m_GridCtrl.GetRowHeight(r) != rowHeight) m_GridCtrl.SetRowHeight(r, rowHeight);
  // The grid never reaches below the pane: at the lowest row height, rows that still do not fit
  // are beyond its edge.
  const int height = std::max(0, std::min<int>(rows * rowHeight, room));
  m_GridCtrl.MoveWindow(c.left, top, c.Width(), height);
  // The area that OnEraseBkgnd leaves alone; it fills only what lies to the right of it and below
  // it.
  m_RectGridArea.SetRect(c.left, c.top, c.left + c.Width() + 1, top + height);
}

void CIoViewPrice::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  // Only crossing the limit between the normal and the narrow form costs a rebuild. RebuildTable
  // ends in a layout itself, so this branch returns early.
  if (m_GridCtrl.GetSafeHwnd() && m_GridCtrl.GetRowCount() > 0 && IsNarrowPane() != m_bNarrowTable) {
    // the table is built again in the font that fits, with its figures
    RebuildTable();
    OnVDataRealtimePriceUpdate(GetIoViewMerch());
    return;
  }
  RecalcLayout();
  FitSizes(true);
}

void CIoViewPrice::OnGetMinMaxInfo(MINMAXINFO* pInfo) {
  CIoViewBase::OnGetMinMaxInfo(pInfo);
  CQintorView* q = GetParentQintorView();
  if (!q) return;  // the pane forwards the question only while its size is locked
  const CSize s = GetPreferredSize();
  if (s.cx <= 0 || s.cy <= 0) return;
  // The smallest and largest heights are equal, which fixes the height, while the width may grow
  // beyond its minimum. A preferred 200 by 400 gives a minimum of 200 by 405 and a maximum height
  // of 405.
  pInfo->ptMinTrackSize = CPoint(s.cx, s.cy + 5);
  pInfo->ptMaxTrackSize.y = s.cy + 5;
}

// ---- painting ----

void CIoViewPrice::OnPaint() {
  // Created before the early returns: it marks the window as painted, and without that Windows
  // would go on sending WM_PAINT.
  CPaintDC paint(this);
  if (!IsWindowVisible()) return;
  // While the view is frozen or being resized, redrawing is locked; the first paint after that
  // unlocks it again.
  if (IsFrozen() || IsInViewSizing()) {
    LockRedraw();
    return;
  }
  UnlockRedraw();
  if (!IsBidAskBarMerch() || m_RectSellBar.IsRectEmpty() || m_RectBuyBar.IsRectEmpty()) return;
  // the bar is drawn off screen and reaches the window in one copy
  CRect bar;
  bar.UnionRect(&m_RectSellBar, &m_RectBuyBar);
  CMemDCEx mem(&paint, bar);
  // If the off-screen surface could not be made, drawing goes straight to the window and the final
  // copy is skipped.
  CDC& dc = mem.IsValid() ? static_cast<CDC&>(mem) : static_cast<CDC&>(paint);
  dc.FillSolidRect(&m_RectSellBar, GetIoViewColor(ESCBackground));
  dc.FillSolidRect(&m_RectBuyBar, GetIoViewColor(ESCBackground));
  CMerch* m = GetIoViewMerch();
  if (m && m->m_pRealtimePrice) {
    CFont* old = dc.SelectObject(&m_FontBidAskBar);
    dc.SetBkMode(TRANSPARENT);
    const UINT f = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    const CString sell = LgTranslateText(u"IoViewPrice_250_0", u"卖");
    const CString buy = LgTranslateText(u"IoViewPrice_240_0", u"买");
    const int lw = dc.GetTextExtent(sell).cx;
    const int dec = m->m_iSaveDec;
    CRect r = m_RectSellBar;
    r.left += 4;
    dc.SetTextColor(GetIoViewColor(ESCFall));
    dc.DrawText(sell, &r, f | DT_LEFT);
    // Moves past the label, so the price is centred in the room that is left and not in the whole
    // half.
    r.left += lw;
    dc.DrawText(Float2String(m->m_pRealtimePrice->m_astSellLevels[0].m_fPrice, dec, 0, 1), &r, f | DT_CENTER);
    r = m_RectBuyBar;
    r.right -= 4;
    dc.SetTextColor(GetIoViewColor(ESCRise));
    dc.DrawText(buy, &r, f | DT_RIGHT);
    r.right -= lw;
    dc.DrawText(Float2String(m->m_pRealtimePrice->m_astBuyLevels[0].m_fPrice, dec, 0, 1), &r, f | DT_CENTER);
    dc.SelectObject(old);
  }
  // Drawn after both halves have been filled, since their fill would cover the line.
  dc.FillSolidRect(m_RectSellBar.left, m_RectSellBar.bottom - 2, m_RectBuyBar.right - m_RectSellBar.left, 1,
                   GetIoViewColor(ESCSpliter));
  if (mem.IsValid()) mem.Swap();
}

// The title, bar and grid paint themselves, so only the strips beside and below them are filled,
// which avoids flicker. TRUE tells Windows that the erasing is done.
BOOL CIoViewPrice::OnEraseBkgnd(CDC* pDC) {
  CRect c;
  GetClientRect(&c);
  const COLORREF bk = GetIoViewColor(ESCBackground);
  if (m_RectGridArea.right < c.right)
    pDC->FillSolidRect(m_RectGridArea.right, c.top, c.right - m_RectGridArea.right, c.Height(), bk);
  if (m_RectGridArea.bottom < c.bottom)
    pDC->FillSolidRect(c.left, m_RectGridArea.bottom, c.Width(), c.bottom - m_RectGridArea.bottom, bk);
  return TRUE;
}

// ---- mouse, menu, keys ----

bool CIoViewPrice::GetMarkTipTexts(CMerch* pMerch, CString& StrTitle, CString& StrBody) {
  // Only a mark of type 0 has a tip. In any other case the result is false and the two texts are
  // not touched.
  T_MarkData mark;
  if (!QueryMerchMark(pMerch, mark) || mark.m_iMarkType != 0) return false;
  StrTitle.Format(LgTranslateText(u"IoViewPrice_459_0", u"%s(%s)  CTRL+Q修改标记文本"),
                  static_cast<LPCTSTR>(pMerch->m_StrMerchName), static_cast<LPCTSTR>(pMerch->m_StrMerchCode));
  StrBody = mark.m_StrTip;
  return true;
}

void CIoViewPrice::OnMouseMove(UINT nFlags, CPoint pt) {
  CMerch* m = GetIoViewMerch();
  // Stays empty when there is no title window, and an empty rectangle contains no point, so no tip
  // appears.
  CRect title(0, 0, 0, 0);
  if (m_CtrlTitle.GetSafeHwnd()) {
    m_CtrlTitle.GetWindowRect(&title);
    ScreenToClient(&title);
  }
  CString head, body;
  if (m && title.PtInRect(pt) && GetMarkTipTexts(m, head, body)) {
    m_TipWnd.Show(pt, body, head);
  } else if (m_TipWnd.GetSafeHwnd()) {
    m_TipWnd.Hide();
  }
  CIoViewBase::OnMouseMove(nFlags, pt);
}

BOOL CIoViewPrice::PreTranslateMessage(MSG* pMsg) {
  // The tip sees the message as well, but its answer is ignored, so normal handling goes on.
  if (m_TipWnd.GetSafeHwnd() && m_TipWnd.IsWindowVisible()) m_TipWnd.PreTranslateMessage(pMsg);
  return CIoViewBase::PreTranslateMessage(pMsg);
}

// The items carry bare command ids. OnGridRClick chooses the window that receives them, so their
// handlers belong to that window and not to this menu.
void CIoViewPrice::BuildContextMenu(CMenu& Menu) {
  Menu.CreatePopupMenu();
  auto add = [](CMenu& m, UINT id, const char16_t* text) { m.AppendMenu(MF_STRING, id, text); };
  auto separator = [&] { Menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCTSTR>(nullptr)); };
  add(Menu, 34015, u"返回");
  separator();
  add(Menu, 35146, u"加入到自选    ALT+Z");
  add(Menu, 35149, u"加入自选板块 CTRL+Z");
  add(Menu, 35148, u"从板块中删除  ALT+D");
  CMenu mark;
  mark.CreatePopupMenu();
  add(mark, 46012, u"取消标记");
  add(mark, 46013, u"标记文字    CTRL+Q");
  const char16_t* const kNumbered[] = {u"标记①", u"标记②", u"标记③", u"标记④", u"标记⑤", u"标记⑥"};
  // Gives ids 46014 to 46019 in the order of the texts; 46020 follows directly, so a seventh mark
  // would collide with it.
  for (int i = 0; i < 6; ++i) add(mark, 46014 + i, kNumbered[i]);
  add(mark, 46020, u"标记管理");
  // Detach hands the submenu to the parent menu, which destroys it with itself. Left attached, it
  // would be destroyed by the local object at the end of this method while the menu still refers
  // to it.
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(mark.Detach()), u"标记当前商品");
  separator();
  CMenu insert;
  insert.CreatePopupMenu();
  const bool locked = IsSplitLocked();
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->AppendViewTypeMenu(&insert, locked);
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(insert.Detach()),
                  LgTranslateText(u"IoViewPrice_4346_0", u"插入内容"));
  add(Menu, 34013, u"关闭内容");
  add(Menu, 34003, u"内容切换   TAB");
  separator();
  CMenu split;
  split.CreatePopupMenu();
  add(split, 34008, u"添加上视图");
  add(split, 34009, u"添加下视图");
  add(split, 34010, u"添加左视图");
  add(split, 34011, u"添加右视图");
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(split.Detach()), u"分割窗口");
  add(Menu, 34012, u"关闭窗口");
  separator();
  add(Menu, 46001, u"锁定子窗口大小");
  add(Menu, 32780, u"风格设置     ");
  add(Menu, 32779, u"版面布局");
  // a locked split keeps its layout: the frame takes the layout commands out
  if (CMPIChildFrame* f = GetParentChildFrame()) f->AdjustViewContextMenu(&Menu, {});
}

void CIoViewPrice::OnGridRClick(NMHDR*, LRESULT* pResult) {
  CNewMenu menu;  // drawn in the skin's menu style
  BuildContextMenu(menu);
  CPoint pt;
  ::GetCursorPos(&pt);
  CViewFrameHost* h = CViewFrameHost::Get();
  // The owner receives the chosen command. That is the main frame where there is one, and this
  // view otherwise.
  CWnd* owner = h && h->GetMDIFrame() ? static_cast<CWnd*>(h->GetMDIFrame()) : this;
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_VERTICAL, pt.x, pt.y, owner);
  if (pResult) *pResult = 0;
}

void CIoViewPrice::OnGridNothing(NMHDR*, LRESULT* pResult) {
  if (pResult) *pResult = 0;
}

void CIoViewPrice::OnGridBeginEdit(NMHDR*, LRESULT* pResult) {
  // A result of -1 refuses the edit, so the user cannot type into the cells.
  if (pResult) *pResult = -1;
}

// ---- the merch ----

void CIoViewPrice::MakeTitleTexts(CMerch* m, bool bKeepSigns, CString& StrName, CString& StrPrice) {
  // Fills both texts or leaves them empty: the name with its code, and price, change and rate
  // joined by bars. The price text stays empty when there is no quote or the newest price is
  // practically 0.
  StrName.Empty();
  StrPrice.Empty();
  if (!m) return;
  StrName.Format(u"%s(%s)", static_cast<LPCTSTR>(CUtilTool::GetInistance().GetMerchNameUseLanguage(*m)),
                 static_cast<LPCTSTR>(m->m_StrMerchCode));
  const CRealtimePrice* q = m->m_pRealtimePrice;
  if (!q || std::fabs(q->m_fPriceNew) <= 1e-6f) return;
  const int dec = m->m_iSaveDec;
  const float p = q->m_fPriceNew, pc = q->m_fPricePrevClose;
  CString price = Float2SymbolString(p, pc, dec, 0, 1);
  CString change = p != 0 ? Float2SymbolString(p - pc, 0, dec, 0, 0) : CString();
  // A move from 10.00 to 10.50 gives 0.50 / 10.00 * 100 = 5. Without a previous close the rate
  // stays empty, which avoids a division by zero.
  CString rate = p != 0 && pc != 0 ? Float2SymbolString((p - pc) / pc * 100.f, 0, 2, 0, 0, 1) : CString();
  // The price loses its leading mark in each case, while change and rate lose it only if it is not
  // a minus. A rise then shows no sign and a fall keeps its own.
  if (!bKeepSigns) {
    if (!price.IsEmpty()) price = price.Mid(1);
    if (!change.IsEmpty() && change[0] != u'-') change = change.Mid(1);
    if (!rate.IsEmpty() && rate[0] != u'-') rate = rate.Mid(1);
  }
  StrPrice.Format(u"%s|%s|%s", static_cast<LPCTSTR>(price), static_cast<LPCTSTR>(change), static_cast<LPCTSTR>(rate));
}

void CIoViewPrice::GetTitleTexts(CString& StrName, CString& StrPrice) {
  MakeTitleTexts(GetIoViewMerch(), false, StrName, StrPrice);
}

// Switches the panel to another merch: first the stored state and the attended list, then the
// title, and the table last. A null or the merch already shown is ignored.
void CIoViewPrice::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  if (!pMerch || pMerch == m_pMerchXml) return;
  CMerch* previous = m_pMerchXml;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
  m_bShowBuySellMarket = IsShowBuySellMarket(pMerch->m_iMarketId) ? 1 : 0;
  m_iShowBuySellLevels = GetShowBuySellLevels(pMerch->m_iMarketId);
  // The list is emptied so that the panel's own merch becomes its first entry, which
  // RequestViewData counts on.
  ClearAttendMerchs();
  CSmartAttendMerch a;
  a.m_pMerch = pMerch;
  a.m_uiDataKinds = EDKFRealtimePrice | EDKFRealtimePush;
  AddAttendMerch(a);
  InitTradingDayInfo();
  if (IsFutureCnMerch(pMerch)) ResetFutureTickStats();
  if (m_CtrlTitle.GetSafeHwnd()) {
    CString name, price;
    MakeTitleTexts(pMerch, true, name, price);
    m_CtrlTitle.SetTexts(name, price);
  }
  // A merch can be set before the window exists. What follows needs windows, and OnCreate builds
  // the table and its figures when its turn comes.
  if (!m_hWnd) return;
  if (RebuildTable()) m_iTableReportType = GetMerchReportType(pMerch);
  // This table shows market counts that are asked for on a timer. The counts already held by the
  // market are shown at once, so the cells do not wait for the first tick; other tables stop the
  // timer.
  if (m_iTableReportType == 3) {
    SetTimer(kSnapshotTimerId, kSnapshotTimerPeriod, nullptr);
    // Emptied so that snapshot updates are passed over until OnTimer has listed the new market.
    m_aSnapshotMarketIds.RemoveAll();
    if (pMerch->m_pMarket)
      SetRiseFallCounts(pMerch->m_pMarket->m_MarketSnapshotInfo.m_iSnapshotValue1,
                        pMerch->m_pMarket->m_MarketSnapshotInfo.m_iSnapshotValue2);
  } else {
    KillTimer(kSnapshotTimerId);
  }
  OnVDataRealtimePriceUpdate(pMerch);
  if (IsFutureCnMerch(pMerch) && IsShowFutureCnTick() && CalcFutureTickStats()) UpdateFutureTickStatRows(false);
  RecalcLayout();
  if (m_TipWnd.GetSafeHwnd()) m_TipWnd.Hide();
  // Another report type means a table of another shape, so the frame is asked to lay out again
  // after 20 milliseconds. Setting the same timer again restarts it, so quick changes merge into
  // one layout. A merch of the same type leaves the frame alone.
  if (!previous || GetMerchReportType(previous) != GetMerchReportType(pMerch))
    if (CMPIChildFrame* f = GetParentChildFrame()) f->SetTimer(kRelayoutTimerId, 20, nullptr);
}

// ---- requests and the data centre ----

void CIoViewPrice::RequestViewData() {
  CMerch* m = GetIoViewMerch();
  if (!m_hWnd || !IsWindowVisible() || !m || !m_pCenterManager) return;
  CMmiReqRealtimePrice price;
  price.m_iMarketId = m->m_iMarketId;
  price.m_StrMerchCode = m->m_StrMerchCode;
  const CArray<CSmartAttendMerch, CSmartAttendMerch&>& attended = GetAttendMerchs();
  // Starts at 1 because entry 0 is the panel's own merch, which the request already names.
  for (INT_PTR i = 1; i < attended.GetSize(); ++i)
    if (CMerch* p = attended[i].m_pMerch) price.m_aAttachMerchs.Add(CMerchKey(p->m_iMarketId, p->m_StrMerchCode));
  DoRequestViewData(&price);
  CMmiReqPublicFile file;
  file.m_iMarketId = m->m_iMarketId;
  file.m_StrMerchCode = m->m_StrMerchCode;
  file.m_ePublicFileType = EPFTFinance;
  DoRequestViewData(&file);
  if (m->m_iMarketId == 0 || m->m_iMarketId == 1000) {
    CMmiReqGeneralNormal general;
    general.m_iMarketId = m->m_iMarketId;
    DoRequestViewData(&general);
    CMmiReqAddPushGeneralNormal push;
    push.m_iMarketId = m->m_iMarketId;
    DoRequestViewData(&push);
  }
  if (IsFutureCnMerch(m) && IsShowFutureCnTick()) RequestFutureTickData();
}

void CIoViewPrice::OnVDataForceUpdate() {
  // The trading day may not have been known when the merch was set, so it is tried again before
  // the data are requested.
  if (!m_TrendTradingDayInfo.IsInit()) InitTradingDayInfo();
  RequestViewData();
}

void CIoViewPrice::OnVDataMarketSnapshotUpdate(int iMarketId) {
  CMerch* m = GetIoViewMerch();
  if (!m || m->m_iMarketId != iMarketId || !m->m_pMarket) return;
  // An update counts only for a market that OnTimer has listed, which ties it to the merch shown
  // since the last change.
  bool listed = false;
  for (INT_PTR i = 0; i < m_aSnapshotMarketIds.GetSize(); ++i) listed = listed || m_aSnapshotMarketIds[i] == iMarketId;
  if (listed)
    SetRiseFallCounts(m->m_pMarket->m_MarketSnapshotInfo.m_iSnapshotValue1,
                      m->m_pMarket->m_MarketSnapshotInfo.m_iSnapshotValue2);
}

void CIoViewPrice::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) {
  // New finance data are shown by running the same update that a quote runs.
  if (iFileType == EPFTFinance && pMerch && pMerch->m_pFinanceDataNew) OnVDataRealtimePriceUpdate(pMerch);
}

void CIoViewPrice::OnVDataMerchUpdate(CMerch* pMerch) {
  if (pMerch && pMerch == GetIoViewMerch()) OnVDataRealtimePriceUpdate(pMerch);
}

void CIoViewPrice::OnTimer(UINT_PTR nIDEvent) {
  // Returns before the base class too, so a panel hidden in its container does no timer work at
  // all.
  if (!m_bShowInContainer) return;
  CMerch* m = GetIoViewMerch();
  if (nIDEvent == kSnapshotTimerId && IsWindowVisible() && m) {
    // The list never holds more than the current market; it records that the timer has ticked for
    // it.
    m_aSnapshotMarketIds.RemoveAll();
    m_aSnapshotMarketIds.Add(m->m_iMarketId);
    if (m_iTableReportType == 3) {
      CMmiReqMarketSnapshot req;
      req.m_iMarketId = m->m_iMarketId;
      DoRequestViewData(&req);
    }
  }
  CIoViewBase::OnTimer(nIDEvent);
}

// A negative count is ignored and leaves the cells as they are. The counts go into rows 9 and 10,
// so the table needs at least 11 rows.
void CIoViewPrice::SetRiseFallCounts(int iRise, int iFall) {
  if (iRise < 0 || iFall < 0) return;
  const int rt = GetMerchReportType(GetIoViewMerch());
  if ((rt != 3 && rt != 10) || m_GridCtrl.GetRowCount() <= 10) return;
  // The second argument is the value the number is compared with, chosen here only to force a
  // direction: 1200 risers stand above -1000 and 800 fallers below 10000.
  const CString texts[2] = {Float2SymbolString(static_cast<float>(iRise), -1000, 0, 0, 1),
                            Float2SymbolString(static_cast<float>(iFall), 10000, 0, 0, 1)};
  for (int i = 0; i < 2; ++i) {
    // The type is set before the cell is fetched, so that the format and the text go to the cell
    // of the new type.
    m_GridCtrl.SetCellType(9 + i, 1, RUNTIME_CLASS(CGridCellSymbol));
    if (CGridCellBase* c = m_GridCtrl.GetCell(9 + i, 1)) {
      c->SetFormat(0x826);
      c->SetText(texts[i]);
    }
  }
  // Painted at once and not on the next idle paint, unless redrawing is locked.
  if (!m_bLockRedraw) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// ---- activation, title, language, skin, destruction ----

void CIoViewPrice::OnIoViewActive() {
  CViewFrameHost* h = CViewFrameHost::Get();
  if (!h || !h->GetMDIFrame()) return;
  m_bActive = IsActiveIoView() ? 1 : 0;
  RedrawWindow();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SetFocus();
  UpdateFrameTitle();
}

void CIoViewPrice::OnIoViewDeactive() {
  if (m_bActive) Invalidate();
  m_bActive = 0;
}

void CIoViewPrice::UpdateFrameTitle() {
  CString title = GetIoViewMenuText(this);
  if (CMerch* m = GetIoViewMerch()) title += u" " + m->m_StrMerchName;
  (void)title;  // the frame keeps no title of its own
}

bool CIoViewPrice::OnUiUpdateMsg() {
  if (m_GridCtrl.GetSafeHwnd()) {
    int flag = 0;
    // The table is written again in place, without the clearing that RebuildTable does.
    CreateTable(&flag);
  }
  OnVDataRealtimePriceUpdate(GetIoViewMerch());
  m_GridCtrl.Refresh();
  if (CMerch* m = GetIoViewMerch(); m && m_CtrlTitle.GetSafeHwnd()) {
    // written as a quote writes it: the title draws its texts as they are, so no sign marks
    CString name, price;
    MakeTitleTexts(m, false, name, price);
    m_CtrlTitle.SetTexts(name, price);
  }
  return false;
}

void CIoViewPrice::OnSkinUpdateMsg(int iKind) {
  // The base class goes first, and the table is then built anew so that its cells take up the
  // changed fonts and colours.
  CIoViewBase::OnSkinUpdateMsg(iKind);
  RebuildTable();
  OnVDataRealtimePriceUpdate(GetIoViewMerch());
}

void CIoViewPrice::OnDestroy() {
  if (m_TipWnd.GetSafeHwnd()) m_TipWnd.DestroyWindow();
  CIoViewBase::OnDestroy();
}

// ---- the saved element ----

bool CIoViewPrice::FromXml(TiXmlElement* pElement) {
  // the element is checked before anything of it is applied
  if (!pElement || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = pElement->Attribute(GetXmlElmAttrIoViewType());
  if (!type || GetXmlTypeName().IsEmpty() || qtstr::FromUtf8(type) != GetXmlTypeName()) return false;
  FontsFromXml(pElement);
  ColorsFromXml(pElement);
  // The fonts just read change the height of the text, from which the row height is derived.
  AdjustRowHeights();
  int iMarketId = -1;
  // Set again on failure, so a missing or unreadable number always means no market.
  if (pElement->QueryIntAttribute(GetXmlElmAttrMarketId(), &iMarketId) != TIXML_SUCCESS) iMarketId = -1;
  const char* code = pElement->Attribute(GetXmlElmAttrMerchCode());
  const CString StrCode = code ? qtstr::FromUtf8(code) : CString();
  CMerch* merch = FindMerchByKey(iMarketId, StrCode);
  // a page that names no merch shows its link group's, as the charts beside it do
  if (!merch)
    if (CViewFrameHost* h = CViewFrameHost::Get()) merch = h->GetGroupMerch(GetGroupId());
  if (merch) OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrMerchCode, merch);
  // An element that leads to no merch at all is still a success; the panel then keeps the merch it
  // had.
  return true;
}

CString CIoViewPrice::ToXml() {
  TiXmlElement e = StartXml();
  return FinishXml(e);
}

// Names no merch, with an empty code and market -1. When FromXml reads it back, the merch comes
// from the link group.
CString CIoViewPrice::GetDefaultXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), qtstr::ToUtf8(GetXmlTypeName()).c_str());
  e.SetAttribute(GetXmlElmAttrMerchCode(), "");
  e.SetAttribute(GetXmlElmAttrMarketId(), "-1");
  TiXmlPrinter printer;
  printer.SetIndent("");
  e.Accept(&printer);
  return qtstr::FromUtf8(printer.CStr());
}

// ---- settings ----

bool CIoViewPrice::IsShowBuySellMarket(int iMarketId) {
  for (const auto& [market, levels] : CSysConfig::Instance()->m_aBuySellLevels)
    if (market == iMarketId) return true;
  return false;
}

// The configured number is held between 1 and 5: a setting of 8 gives 5 and one of 0 gives 1. A
// market that is not listed gets 1.
int CIoViewPrice::GetShowBuySellLevels(int iMarketId) {
  for (const auto& [market, levels] : CSysConfig::Instance()->m_aBuySellLevels)
    if (market == iMarketId) return std::clamp(levels, 1, 5);
  return 1;
}

bool CIoViewPrice::IsFixedFiveLevelMerch() {
  CMerch* m = GetIoViewMerch();
  return m && IsFixedFiveLevelCode(m->m_StrMerchCode);
}

bool CIoViewPrice::IsShowFutureCnTick() {
  CString v;
  // Without the setting the ticks are shown. A setting that is not a number reads as 0 and hides
  // them.
  if (!ReadEtc(u"IoViewPrice", u"ShowFutureCnTick", v)) return true;
  return std::atoi(qtstr::ToUtf8(v).c_str()) != 0;
}

bool CIoViewPrice::IsInOpenAuction(const CGmtTime& Time) {
  if (!m_TrendTradingDayInfo.IsInit()) return false;
  // Dividing by the 86400 seconds of a day and multiplying again cuts the closing time down to
  // midnight GMT of its day.
  const int64_t day = m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeClose.m_time.GetTime() / 86400 * 86400;
  const int64_t t = Time.GetTime();
  // Both ends are included. The offsets are 01:15:00 and 01:25:30 after midnight GMT, which is
  // 09:15:00 to 09:25:30 at UTC+8.
  return t >= day + 4500 && t <= day + 5130;
}

// Gives the value of the newest entry at the end of the list, and 0 when there is no merch or no
// auction entry.
float CIoViewPrice::GetLastAuctionPrice() {
  CMerch* m = GetIoViewMerch();
  if (!m || m->m_aMerchAuctions.GetSize() == 0) return 0;
  return m->m_aMerchAuctions[m->m_aMerchAuctions.GetSize() - 1].m_fAuctionValue1;
}

CString CIoViewPrice::FormatAmountDiff(float a, float b, float c) {
  // The value b only decides whether there is anything to show: invalid gives an empty text and 0
  // gives a dash. The difference itself is a minus c, so 3.2 and 2.0 hundred million give 1.2
  // hundred million.
  if (!BeValidFloat(b)) return CString();
  if (b == 0) return u"-";
  // from the numbers themselves: the texts' rounding (万 with no decimals) must not leak into the difference
  const double diff = static_cast<double>(a) - static_cast<double>(c);
  return Float2SymbolString(static_cast<float>(diff), 1e8f, 0, 1, 1);
}
