// The latest-quote panel: creation and layout, the caption and value cells,
// the title strip, the merch and its requests, the expand button, the context
// menu and the saved element.
#include "IoViewHKPrice.h"

#include <tinyxml.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "AbsCenterManager.h"
#include "FinanceData.h"
#include "FloatFormat.h"
#include "GridQuoteCells.h"
#include "HKViewParts.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchManager.h"
#include "MmiReqQuote.h"
#include "MPIChildFrame.h"
#include "NewMenu.h"
#include "QintorView.h"
#include "RealtimePrice.h"
#include "ReportScheme.h"
#include "SkinManager.h"
#include "TextCoding.h"
#include "UtilTool.h"
#include "ViewFrameHost.h"

// Shows the latest quote of one merch as a grid of caption and value pairs under a title strip,
// with a button that switches between fewer and more rows. m_pMerchXml is the merch on show:
// OnVDataMerchChanged switches it, and OnVDataRealtimePriceUpdate refills grid and title, ignoring
// a merch that is not both current and attended. Quote and finance figures pass through
// FillValueCells, while the 52-week cells are filled apart by Update52WeekStats. OnCreate looks up
// a first merch and posts kReapplyMerchMessage, whose handler later runs the full switch. Row
// height flows from CalcRowHeight into RecalcLayout.
IMPLEMENT_DYNCREATE(CIoViewHKPrice, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewHKPrice, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_GETMINMAXINFO()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
ON_MESSAGE(CIoViewHKPrice::kReapplyMerchMessage, OnReapplyMerch)
ON_NOTIFY(NM_RCLICK, CIoViewHKPrice::kGridId, OnGridRClick)
ON_NOTIFY(LVN_BEGINLABELEDIT, CIoViewHKPrice::kGridId, OnGridBeginEdit)
END_MESSAGE_MAP()

namespace {

// Runs during static initialisation and ties type number 33366 to this class, so the number must
// stay the same for the type lookup to reach the panel.
const bool s_bHKPriceRegistered = SetIoViewTypeClass(33366, RUNTIME_CLASS(CIoViewHKPrice));

// DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX keeps an '&' in a text from
// being drawn as an underline.
constexpr DWORD kValueFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;  // 0x826
constexpr DWORD kCaptionFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;    // 0x824
constexpr COLORREF kCaptionColour = RGB(160, 160, 160);

// The finance slots the panel reads beside the share counts and net assets.
enum E_PanelFinanceSlot { EPSEarningsPerShare = 14, EPSDividend = 20, EPSYearHigh = 21, EPSYearLow = 22 };
// The volume ratio: the quote's field 15.
float VolumeRatio(const CRealtimePrice& q) { return q.m_fQuoteValue2; }

// A merch without finance data reads as 0 in each slot, so callers need no null test of their own.
float Slot(const CFinanceDataNew* f, int slot) { return f ? f->GetSlotFloat(slot) : 0.f; }

// Cuts the leading mark that Float2SymbolString puts before a number; an empty string stays empty.
CString DropFirst(const CString& s) { return s.GetLength() > 0 ? s.Mid(1) : s; }

}  // namespace

CIoViewHKPrice::CIoViewHKPrice() { (void)s_bHKPriceRegistered; }

// The panel owns both images through raw pointers. They are GDI+ objects, so GDI+ must still be
// running when the panel is destroyed.
CIoViewHKPrice::~CIoViewHKPrice() {
  delete m_pImgExpand;
  delete m_pImgShrink;
  m_pImgExpand = m_pImgShrink = nullptr;
}

// ---- creation and layout ----

int CIoViewHKPrice::OnCreate(LPCREATESTRUCT lpcs) {
  // Returning -1 from WM_CREATE cancels the window. The test comes first because the merch lookup
  // below dereferences the centre manager.
  if (!GetCenterManager()) return -1;
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  m_TipWnd.Create(this);
  CreateChildControls();
  // The images must be loaded before CreateButton, which is handed m_pImgExpand as its first
  // picture.
  LoadButtonImages();
  CRect none(0, 0, 0, 0);
  m_BtnExpand.CreateButton(u"", &none, this, m_pImgExpand, 3, kButtonId);
  m_BtnExpand.SetClientDC(TRUE);
  m_BtnExpand.SetShowCaption(FALSE, FALSE);
  CMerch* m = nullptr;
  // m is used only if the lookup succeeds; otherwise the panel starts with a null merch, which the
  // update methods accept.
  m_pMerchXml = GetCenterManager()->GetMerchManager().FindMerch(u"00001", 2002, m) ? m : nullptr;
  SetGridCaptions();
  // Posted rather than sent, so OnReapplyMerch runs from the message loop after creation has
  // finished.
  PostMessage(kReapplyMerchMessage, 0, 0);
  // Paired with RemoveListener in OnDestroy; the manager holds this pointer in between.
  CMerchMarkManager::Instance().AddListener(this);
  OnVDataRealtimePriceUpdate(m_pMerchXml);
  return 0;
}

bool CIoViewHKPrice::CreateChildControls() {
  // The windows are created once, whereas the grid settings below the block are applied on each
  // call.
  if (!m_GridCtrl.GetSafeHwnd()) {
    CRect rc(0, 0, 0, 0);
    if (!m_StaticTitle.Create(u"60000", WS_CHILD, rc, this, kTitleId)) return false;
    m_StaticTitle.ShowWindow(SW_SHOW);
    if (!m_GridCtrl.Create(rc, this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return false;
    // The default cell gets its colours and format before the row and column counts are set, so
    // that cells made from it start with the right look.
    CGridDefaultCell* d = m_GridCtrl.GetDefaultCell(FALSE, FALSE);
    d->SetBackClr(GetIoViewColor(ESCBackground));
    d->SetTextClr(GetIoViewColor(ESCText));
    d->SetFormat(kValueFormat);
  }
  m_GridCtrl.SetColumnCount(kCols);
  m_GridCtrl.SetRowCount(kRows);
  m_GridCtrl.EnableSelection(FALSE);
  m_GridCtrl.ShowGridLines(FALSE);
  m_GridCtrl.SetColumnResize(FALSE);
  m_GridCtrl.SetRowResize(FALSE);
  // Measures the font and then lays out the children. The button does not exist yet at this point
  // of OnCreate, which is why RecalcLayout tests GetCreate.
  CalcRowHeight();
  return true;
}

// Frees the old pair before loading, so it can be called again on a skin change. An image whose
// path is not found stays null, and the button must be given the new pointer afterwards.
void CIoViewHKPrice::LoadButtonImages() {
  delete m_pImgExpand;
  delete m_pImgShrink;
  m_pImgExpand = m_pImgShrink = nullptr;
  CString path;
  if (CSkinManager::Ins().GetImagePath(80, path, CString())) m_pImgExpand = Gdiplus::Image::FromFile(path, FALSE);
  if (CSkinManager::Ins().GetImagePath(81, path, CString())) m_pImgShrink = Gdiplus::Image::FromFile(path, FALSE);
}

// Adds a sixth of the text height twice, but the second part becomes 6 when it is under 4. A
// height of 12 gives 14 + 6 = 20, and a height of 24 gives 28 + 4 = 32.
int CIoViewHKPrice::RowHeightFor(int h) {
  int row = h + h / 6;
  int d = h / 6;
  if (d < 4) d = 6;
  return row + d;
}

// Must run again after a change of font, since the row height and everything laid out from it
// depend on the text height. Only the height of the sample text is used.
void CIoViewHKPrice::CalcRowHeight() {
  if (!GetSafeHwnd()) return;
  CClientDC dc(this);
  // The previous font is selected back before the DC goes away, because a font must not stay
  // selected in a DC that is released.
  CFont* old = dc.SelectObject(GetIoViewFontObject(ESFText));
  const CSize sz = dc.GetTextExtent(CString(u"一二三四"));
  dc.SelectObject(old);
  m_iRowHeight = RowHeightFor(sz.cy);
  RecalcLayout();
}

// Gives the smallest size that shows all rows of the grid, whether or not the panel is expanded,
// plus one spare row. The width is four times a three-character sample plus 15 percent: a sample
// of 36 pixels gives 165. Without a window or cells the result is 0 by 0, and pCharWidth is left
// untouched.
CSize CIoViewHKPrice::CalcMinSize(float* pCharWidth) {
  if (!GetSafeHwnd() || m_GridCtrl.GetRowCount() <= 0 || m_GridCtrl.GetColumnCount() <= 0) return CSize(0, 0);
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(ESFNormal));
  const CSize sz = dc.GetTextExtent(CString(u"一二三"));
  dc.SelectObject(old);
  if (pCharWidth) *pCharWidth = static_cast<float>(sz.cx) / 3.f;
  const int rows = m_GridCtrl.GetRowCount();
  return CSize(static_cast<int>(sz.cx * 4 * 1.15), kTitleHeight + rows * m_iRowHeight + m_iRowHeight + kButtonHeight);
}

// Places title, grid and button from m_rcStored, the row height and m_bExpanded, so it has to
// follow a change to any of them. Each child is tested first, as this also runs while they are
// still being created.
void CIoViewHKPrice::RecalcLayout() {
  if (!GetSafeHwnd()) return;
  int w = CalcMinSize().cx;
  // The panel never lays its columns out narrower than the minimum width, even if the window
  // itself is narrower.
  if (m_rcStored.Width() > w) w = m_rcStored.Width();
  // Keeps rows at least one pixel high before the text has been measured.
  const int rowH = std::max(1, m_iRowHeight);
  if (m_GridCtrl.GetSafeHwnd() && m_GridCtrl.GetColumnCount() == kCols) {
    // Integer division drops the remainder, so up to kCols - 1 pixels at the right belong to no
    // column.
    for (int c = 0; c < kCols; ++c) m_GridCtrl.SetColumnWidth(c, w / kCols);
    for (int r = 0; r < m_GridCtrl.GetRowCount(); ++r) m_GridCtrl.SetRowHeight(r, rowH);
  }
  if (m_StaticTitle.GetSafeHwnd())
    m_StaticTitle.MoveWindow(m_rcStored.left, m_rcStored.top, w, kTitleHeight, TRUE);
  CRect client;
  GetClientRect(&client);
  CRect grid(client.left, m_rcStored.top + kTitleHeight, client.right,
             m_rcStored.top + kTitleHeight + rowH * (m_bExpanded ? kRows : kCollapsedRows));
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.MoveWindow(&grid, TRUE);
  // The button is 15 pixels wide, from 7 left of the grid's centre to 8 right of it, and sits
  // directly below the last visible row.
  const int c = grid.left + grid.Width() / 2;
  CRect btn(c - 7, grid.bottom, c + 8, grid.bottom + kButtonHeight);
  if (m_BtnExpand.GetCreate()) m_BtnExpand.SetRect(&btn);
  // Follows the expanded state through the grid height, so it is current once RecalcLayout
  // returns.
  m_iPreferredHeight = grid.Height() + kButtonHeight + 54;
}

CRect CIoViewHKPrice::GetButtonRect() const {
  CRect rc;
  m_BtnExpand.GetRect(rc);
  return rc;
}

void CIoViewHKPrice::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  // m_rcStored must hold the new size before RecalcLayout reads it.
  m_rcStored = CRect(0, 0, cx, cy);
  RecalcLayout();
  Invalidate(TRUE);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
}

// Limits tracking only inside a view of fixed size. The minimum and maximum heights are made
// equal, which pins the height, while the width has just a lower bound.
void CIoViewHKPrice::OnGetMinMaxInfo(MINMAXINFO* pInfo) {
  CIoViewBase::OnGetMinMaxInfo(pInfo);
  CQintorView* q = GetParentQintorView();
  if (!q || !q->IsFixedSize()) return;
  CSize sz = CalcMinSize();
  sz.cy += 5;
  if (sz.cx > 0 && sz.cy > 0) {
    pInfo->ptMinTrackSize = CPoint(sz.cx, sz.cy);
    pInfo->ptMaxTrackSize.y = sz.cy;
  }
}

void CIoViewHKPrice::OnTimer(UINT_PTR nIDEvent) { CIoViewBase::OnTimer(nIDEvent); }

void CIoViewHKPrice::OnDestroy() {
  // The listener is removed while the panel is still whole, so the manager cannot call a window
  // that is gone.
  CMerchMarkManager::Instance().RemoveListener(this);
  if (m_TipWnd.GetSafeHwnd()) m_TipWnd.DestroyWindow();
  CIoViewBase::OnDestroy();
}

// ---- painting ----

bool CIoViewHKPrice::IsDrawHeld() { return IsInViewSizing(); }

void CIoViewHKPrice::OnPaint() {
  CPaintDC dc(this);
  // The CPaintDC above is built before this early return, so the update region is validated even
  // when drawing is held; otherwise WM_PAINT would keep coming.
  if (!hkview::PaintGate(*this, IsDrawHeld())) return;
  CRect rc;
  GetClientRect(&rc);
  hkview::CBackBuffer buffer(dc, rc);
  CDC& mem = buffer.dc();
  mem.SetBkMode(TRANSPARENT);
  mem.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
  {
    // The inner block ends the Graphics object before the copy, so GDI+ has finished with the
    // memory DC when BitBlt reads it.
    Gdiplus::Graphics g(mem.GetSafeHdc());
    m_BtnExpand.DrawButton(&g);
  }
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  dc.SelectClipRgn(nullptr);
  // The children are repainted at once after the copy, since the copied rectangle spans the whole
  // client area, including the parts they occupy.
  for (CWnd* w : {static_cast<CWnd*>(&m_GridCtrl), static_cast<CWnd*>(&m_StaticTitle)})
    if (w->GetSafeHwnd()) w->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Stops drawing in the panel, grid and title. The flag makes repeated calls harmless, so each
// quote that arrives during sizing can call it.
void CIoViewHKPrice::LockRedraw() {
  if (m_bLockRedraw) return;
  m_bLockRedraw = 1;
  SendMessage(WM_SETREDRAW, 0, 0);
  for (CWnd* w : {static_cast<CWnd*>(&m_GridCtrl), static_cast<CWnd*>(&m_StaticTitle)})
    if (w->GetSafeHwnd()) w->SendMessage(WM_SETREDRAW, 0, 0);
}

// Turns drawing on again only if LockRedraw had turned it off. The test matters because
// WM_SETREDRAW with 1 also makes a hidden window visible. Nothing is repainted here; the caller
// has to refresh.
void CIoViewHKPrice::UnlockRedraw() {
  if (!m_bLockRedraw) return;
  m_bLockRedraw = 0;
  SendMessage(WM_SETREDRAW, 1, 0);
  for (CWnd* w : {static_cast<CWnd*>(&m_GridCtrl), static_cast<CWnd*>(&m_StaticTitle)})
    if (w->GetSafeHwnd()) w->SendMessage(WM_SETREDRAW, 1, 0);
}

// ---- the cells ----

void CIoViewHKPrice::SetGridCaptions() {
  // The captions are rebuilt on language and skin changes as well as at creation, so this must
  // give the same result when run repeatedly.
  if (!m_GridCtrl.GetSafeHwnd()) return;
  const LOGFONT* font = GetIoViewFont(ESFNormal);
  // Fallback for a row height that has not been measured yet.
  if (m_iRowHeight <= 0) m_iRowHeight = 24;
  for (int r = 0; r < m_GridCtrl.GetRowCount(); ++r) m_GridCtrl.SetRowHeight(r, m_iRowHeight);
  // clang-format off
  static const struct { const char16_t* text; const char16_t* key; } kCaptions[3][kRows] = {
    {{u"最高价", u"IoViewHKPrice_150_0"}, {u"最低价", u"IoViewHKPrice_150_1"}, {u"振幅", u"IoViewHKPrice_150_2"},
     {u"委比", u"IoViewHKPrice_150_3"}, {u"量比", u"IoViewHKPrice_150_4"}, {u"52周最高", u"IoViewHKPrice_150_5"},
     {u"52周最低", u"IoViewHKPrice_150_6"}, {u"今年最高", u"IoViewHKPrice_150_7"}, {u"今年最低", u"IoViewHKPrice_150_8"}},
    {{u"开盘价", u"IoViewHKPrice_150_9"}, {u"昨收价", u"IoViewHKPrice_150_10"}, {u"平均价", u"IoViewHKPrice_150_11"},
     {u"流通值", u"IoViewHKPrice_150_12"}, {u"总市值", u"IoViewHKPrice_150_13"}, {u"流通股", u"IoViewHKPrice_150_14"},
     {u"总股本", u"IoViewHKPrice_150_15"}, {u"股息", u"IoViewHKPrice_150_16"}, {u"股息率", u"IoViewHKPrice_150_17"}},
    {{u"成交量", u"IoViewHKPrice_150_18"}, {u"成交额", u"IoViewHKPrice_150_19"}, {u"市盈率(静)", u"IoViewHKPrice_150_20"},
     {u"市盈率TTM", u"IoViewHKPrice_150_21"}, {u"市净率", u"IoViewHKPrice_150_22"}, {u"换手率", u"IoViewHKPrice_150_23"},
     {u"每手", u"IoViewHKPrice_150_24"}, {nullptr, nullptr}, {nullptr, nullptr}},
  };
  // clang-format on
  CLanguage& lg = CLanguage::GetInistance();
  // Set k goes to column 2k and its values belong in column 2k + 1. For example k = 2, r = 2 is
  // the caption 市盈率(静) in cell (2, 4), and FillValueCells writes its figure to (2, 5). Moving a
  // caption means moving its value there too.
  for (int k = 0; k < 3; ++k)
    for (int r = 0; r < kRows && r < m_GridCtrl.GetRowCount(); ++r) {
      // The third set has two captions fewer, and those cells are left alone.
      if (!kCaptions[k][r].text) continue;
      CGridCellBase* cell = m_GridCtrl.GetCell(r, 2 * k);
      if (!cell) continue;
      cell->SetFormat(kCaptionFormat);
      cell->SetFont(font);
      cell->SetTextClr(kCaptionColour);
      cell->SetText(lg.TranslateText(kCaptions[k][r].key, kCaptions[k][r].text));
    }
}

void CIoViewHKPrice::SymbolCell(int r, int c, DWORD flags, const CString& text, const LOGFONT* font) {
  // The type is set before the cell is fetched, because changing it can replace the cell object.
  // No text colour is set here, unlike in PlainCell.
  m_GridCtrl.SetCellType(r, c, RUNTIME_CLASS(CGridCellSymbol));
  auto* cell = dynamic_cast<CGridCellSymbol*>(m_GridCtrl.GetCell(r, c));
  if (!cell) return;
  cell->SetSignFlags(flags);
  cell->SetFormat(kValueFormat);
  cell->SetFont(font);
  cell->SetText(text);
}

// For values without a sign or comparison. The colour is set on each call, so a skin change takes
// effect with the next fill.
void CIoViewHKPrice::PlainCell(int r, int c, const CString& text, const LOGFONT* font) {
  CGridCellBase* cell = m_GridCtrl.GetCell(r, c);
  if (!cell) return;
  cell->SetFormat(kValueFormat);
  cell->SetFont(font);
  cell->SetTextClr(GetIoViewColor(ESCText));
  cell->SetText(text);
}

CString CIoViewHKPrice::AmplitudeText(float fHigh, float fLow, float fPrevClose) {
  // a zero previous close gives no amplitude rather than a division by zero
  const float v = (fHigh != 0.f || fLow != 0.f) && fPrevClose != 0.f ? (fHigh - fLow) * 100.f / fPrevClose : 0.f;
  return Float2SymbolString(v, 0, 2, 0, 1, 1, 0);
}

CString CIoViewHKPrice::BidAskRatioText(float fBidSum, float fAskSum) {
  // Bids of 600 against asks of 400 give 200 / 1000 * 100 = 20. With sums that are not negative
  // the result lies between -100 and 100, and an empty book gives 0 instead of a division by zero.
  const float v = fBidSum + fAskSum != 0.f ? (fBidSum - fAskSum) / (fBidSum + fAskSum) * 100.f : 0.f;
  return Float2SymbolString(v, 0, 2, 0, 1, 0, 0) + u"%";
}

// Price over a per-share figure: 50 over 2.5 gives 20. A zero figure, which is also what missing
// finance data yields, shows a dash.
CString CIoViewHKPrice::PerShareRatioText(float fPrice, float fPerShare, int iDecimals, int bUnits) {
  if (fPerShare == 0.f) return u"-";
  return Float2String(fPrice / fPerShare, iDecimals, bUnits, 1, 0);
}

// Compares pointers in the view's attended list, so the merch must be the very object that was
// attended.
bool CIoViewHKPrice::IsAttended(CMerch* pMerch) const {
  const auto& attended = GetAttendMerchs();
  for (int i = 0; i < attended.GetSize(); ++i)
    if (attended[i].m_pMerch == pMerch) return true;
  return false;
}

// The common way to refill the panel, called for arriving quotes and also by the panel itself
// after style, language, skin or merch changes.
void CIoViewHKPrice::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  // While the view is being sized nothing is filled and drawing stays off; the next call after
  // sizing turns it on again.
  if (IsInViewSizing()) {
    LockRedraw();
    return;
  }
  // Comes before the merch tests, so even an update for another merch ends the lock.
  UnlockRedraw();
  if (!pMerch || !m_pMerchXml || pMerch != m_pMerchXml) return;
  if (!IsAttended(pMerch) || !m_GridCtrl.GetSafeHwnd()) return;
  FillValueCells();
  m_GridCtrl.Refresh();
  UpdateTitleTexts();
}

// Needs a non-null m_pMerchXml and a live grid, both tested by OnVDataRealtimePriceUpdate. Cells
// (5, 1) and (6, 1) are left out on purpose of the split with Update52WeekStats, which fills them
// from daily bars.
void CIoViewHKPrice::FillValueCells() {
  CMerch* m = m_pMerchXml;
  const bool hk = CReportScheme::IsHKMerch(GetMerchReportType(m)) != 0;
  // Without a quote an empty one is used, so the code below needs no null test for P; F can still
  // be null.
  const CRealtimePrice P = m->m_pRealtimePrice ? *m->m_pRealtimePrice : CRealtimePrice();
  const CFinanceDataNew* F = m->m_pFinanceDataNew;
  const float pc = P.m_fPricePrevClose;
  float B = 0.f, A = 0.f;
  // Sums the volume of ten levels on each side for the bid-ask ratio.
  for (int i = 0; i < 10; ++i) B += P.m_astBuyLevels[i].m_fVolume, A += P.m_astSellLevels[i].m_fVolume;
  const LOGFONT* font = GetIoViewFont(ESFNormal);
  const int d = m->m_iSaveDec;
  // Any style other than 0 counts as 1 for the Hong Kong number format, so SetStyleIndex has to
  // refill the cells.
  const DWORD S = m_iStyleIndex != 0 ? 1 : 0;
  for (int r = 0; r < m_GridCtrl.GetRowCount(); ++r) {
    if (CGridCellBase* c = m_GridCtrl.GetCell(r, 0)) c->SetTextPadding(10, 0, 0, 0);
    if (CGridCellBase* c = m_GridCtrl.GetCell(r, 2)) c->SetTextPadding(10, 0, 0, 0);
    if (CGridCellBase* c = m_GridCtrl.GetCell(r, kCols - 1)) c->SetTextPadding(0, 0, 10, 0);
  }
  // Formats large amounts: by the chosen style for a Hong Kong merch, otherwise shortened to a
  // limited length.
  auto big = [&](float v) {
    if (hk) return Float2MorvaneString(S, v, 0, 0);
    CString s;
    Float2StringLimitMaxLength(s, v, 0, 6, 1, 1, 1, 0);
    return s;
  };
  // The previous close is passed as the reference to compare with, so the cell's mark tells
  // whether the price is above or below it.
  SymbolCell(0, 1, 0, Float2SymbolString(P.m_fPriceHigh, pc, d, 0, 1, 0, 0), font);
  SymbolCell(1, 1, 0, Float2SymbolString(P.m_fPriceLow, pc, d, 0, 1, 0, 0), font);
  SymbolCell(2, 1, 4, AmplitudeText(P.m_fPriceHigh, P.m_fPriceLow, pc), font);
  SymbolCell(3, 1, 4, BidAskRatioText(B, A), font);
  // The volume ratio is compared with 1.0 instead of the previous close.
  SymbolCell(4, 1, 0, Float2SymbolString(VolumeRatio(P), 1.0f, 2, 1, 1, 0, 0), font);
  // This year's high and low come from the finance slots, unlike the 52-week pair in the rows
  // above.
  PlainCell(7, 1, Float2String(Slot(F, EPSYearHigh), d, 0, 1, 0), font);
  PlainCell(8, 1, Float2String(Slot(F, EPSYearLow), d, 0, 1, 0), font);
  SymbolCell(0, 3, 0, Float2SymbolString(P.m_fPriceOpen, pc, d, 0, 1, 0, 0), font);
  PlainCell(1, 3, Float2String(pc, d, 0, 1, 0), font);
  SymbolCell(2, 3, 0, Float2SymbolString(P.m_fPriceAvg, pc, d, 0, 1, 0, 0), font);
  // Before the first trade the previous close stands in, so the market values are not 0. With no
  // new price, a close of 50 and 1,000,000 shares, the cell shows the value of 50,000,000.
  const float price = P.m_fPriceNew != 0.f ? P.m_fPriceNew : pc;
  const float circ = F ? F->GetCirculatingShares() : 0.f, total = F ? F->GetTotalShares() : 0.f;
  PlainCell(3, 3, big(circ * price), font);
  PlainCell(4, 3, big(total * price), font);
  PlainCell(5, 3, big(circ), font);
  PlainCell(6, 3, big(total), font);
  CString dividend;
  Float2StringLimitMaxLength(dividend, Slot(F, EPSDividend), 0, 6, 1, 1, 1, 0);
  PlainCell(7, 3, dividend, font);
  PlainCell(8, 3, u"-", font);
  PlainCell(0, 5, hk ? Float2MorvaneString(S, P.m_fVolumeTotal, 0, 0) : Float2String(P.m_fVolumeTotal, 0, 1, 1, 0),
            font);
  PlainCell(1, 5, hk ? Float2MorvaneString(S, P.m_fAmountTotal, 0, 0) : Float2String(P.m_fAmountTotal, 0, 1, 1, 0),
            font);
  PlainCell(2, 5, PerShareRatioText(P.m_fPriceNew, Slot(F, EPSEarningsPerShare), d, 0), font);
  PlainCell(3, 5, Float2String(P.GetPeRatio(), d, 1, 1, 0), font);
  PlainCell(4, 5, PerShareRatioText(P.m_fPriceNew, F ? F->GetNetAssetsPerShare() : 0.f, 2, 1), font);
  PlainCell(5, 5, Float2String(P.GetTurnoverRate(), 2, 1, 1, 0), font);
  PlainCell(6, 5, Float2MorvaneString2(0, static_cast<float>(m->m_iMerchParam3), 0, 1, 0), font);
}

// Builds price, change and percentage joined by '|'. A price of 51 after a close of 50 with two
// decimals gives 51.00, 1.00 and a ratio of 2. No price gives an empty string.
CString CIoViewHKPrice::TitleValueText(const CRealtimePrice* p, int d) {
  // Written as a negated comparison so that NaN is turned away together with prices near zero.
  if (!p || !(std::fabs(p->m_fPriceNew) > 1e-6f)) return CString();
  const float L = p->m_fPriceNew, C = p->m_fPricePrevClose;
  const CString price = DropFirst(Float2SymbolString(L, C, d, 0, 1, 0, 0));
  CString change = Float2SymbolString(L - C, 0, d, 0, 0, 0, 0);
  // A minus sign is kept, while the leading mark of any other change is cut.
  if (change.Find(u'-') < 0) change = DropFirst(change);
  CString ratio;
  // With a zero close the ratio stays empty, but the text still has both '|' separators and so
  // three fields.
  if (C != 0.f) {
    ratio = Float2SymbolString((L - C) / C * 100.f, 0, 2, 0, 0, 1, 0);
    if (ratio.Find(u'-') < 0) ratio = DropFirst(ratio);
  }
  CString out;
  out.Format(u"%s|%s|%s", price.GetString(), change.GetString(), ratio.GetString());
  return out;
}

void CIoViewHKPrice::UpdateTitleTexts() {
  CMerch* m = m_pMerchXml;
  if (!m) return;
  m_StrTitleMain.Format(u"%s(%s)", CUtilTool::GetInistance().GetMerchNameUseLanguage(*m).GetString(),
                        m->m_StrMerchCode.GetString());
  m_StrTitleValue = TitleValueText(m->m_pRealtimePrice, m->m_iSaveDec);
  if (m_StaticTitle.GetSafeHwnd()) m_StaticTitle.SetTexts(m_StrTitleMain, m_StrTitleValue);
}

void CIoViewHKPrice::Update52WeekStats() {
  CMerch* m = m_pMerchXml;
  if (!m || !m_GridCtrl.GetSafeHwnd()) return;
  float high = 0.f, low = 0.f;
  // When the bars yield no figures the cells keep their present text; OnVDataMerchChanged has
  // blanked them beforehand, so no old merch's figures remain.
  if (!hkview::Week52HighLow(*m, high, low)) return;
  const LOGFONT* font = GetIoViewFont(ESFNormal);
  PlainCell(5, 1, Float2String(high, m->m_iSaveDec, 0, 1, 0), font);
  // Redraws just this cell, as bar updates arrive apart from the quote and need no refresh of the
  // whole grid.
  m_GridCtrl.RedrawCellRC(5, 1);
  PlainCell(6, 1, Float2String(low, m->m_iSaveDec, 0, 1, 0), font);
  m_GridCtrl.RedrawCellRC(6, 1);
}

void CIoViewHKPrice::SetStyleIndex(int iIndex) {
  CIoViewBase::SetStyleIndex(iIndex);
  // Refilled after the base call, since FillValueCells reads m_iStyleIndex.
  OnVDataRealtimePriceUpdate(m_pMerchXml);
  Update52WeekStats();
}

bool CIoViewHKPrice::OnUiUpdateMsg() {
  if (m_GridCtrl.GetSafeHwnd()) {
    SetGridCaptions();
    OnVDataRealtimePriceUpdate(m_pMerchXml);
    m_GridCtrl.Refresh();
  }
  if (m_pMerchXml && m_StaticTitle.GetSafeHwnd()) {
    // Done separately because the quote update above returns early for a merch that is not
    // attended, and the name may need another language.
    UpdateTitleTexts();
    m_StaticTitle.Invalidate();
  }
  return false;
}

void CIoViewHKPrice::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  // Kind 0 rewrites the cells, which store their own fonts and colours and would otherwise keep
  // the old ones.
  if (iKind == 0 && m_GridCtrl.GetSafeHwnd()) {
    SetGridCaptions();
    OnVDataRealtimePriceUpdate(m_pMerchXml);
    Update52WeekStats();
    m_GridCtrl.Refresh();
  } else if (iKind == 2) {
    SendMessage(WM_SETREDRAW, 0, 0);
    LoadButtonImages();
    // LoadButtonImages has deleted the previous images, so the button must get its new one before
    // drawing is turned on again.
    m_BtnExpand.SetImage(m_bExpanded ? m_pImgShrink : m_pImgExpand, TRUE);
    SendMessage(WM_SETREDRAW, 1, 0);
    CalcRowHeight();
    if (m_GridCtrl.GetSafeHwnd()) {
      m_GridCtrl.Invalidate();
      m_GridCtrl.Refresh();
    }
    Invalidate();
  }
}

// ---- the merch and its data ----

void CIoViewHKPrice::OnVDataMerchChanged(int, const CString&, CMerch* pMerch) {
  // The same merch is ignored, which is why OnReapplyMerch clears m_pMerchXml to force a full
  // switch.
  if (!pMerch || pMerch == m_pMerchXml) return;
  CMerch* previous = m_pMerchXml;
  // Taking and attending the merch must come before the quote update below, which drops a merch
  // that is not both current and attended.
  hkview::TakeMerch(*this, pMerch);
  hkview::AttendOnly(*this, pMerch, 11);
  UpdateTitleTexts();
  // the 52-week figures of the previous merch go until the new merch's bars arrive
  if (m_GridCtrl.GetSafeHwnd())
    for (int r : {5, 6}) m_GridCtrl.SetItemText(r, 1, u"");
  OnVDataRealtimePriceUpdate(pMerch);
  Update52WeekStats();
  RecalcLayout();
  if (m_TipWnd.GetSafeHwnd()) m_TipWnd.Hide();
  // The frame is laid out again only if the report type changes or there was no merch before.
  if (!previous || GetMerchReportType(previous) != GetMerchReportType(pMerch))
    if (CMPIChildFrame* f = GetParentChildFrame()) f->RecalcLayout();
  UpdateFrameTitle();
}

void CIoViewHKPrice::RequestViewData() {
  CMerch* m = m_pMerchXml;
  CAbsCenterManager* c = GetCenterManager();
  // A hidden panel asks for nothing.
  if (!GetSafeHwnd() || !IsWindowVisible() || !m || !c) return;
  CMmiReqRealtimePrice price;
  price.m_iMarketId = m_iMarketIdXml;
  price.m_StrMerchCode = m_StrMerchCodeXml;
  DoRequestViewData(&price, false, true);
  CMmiReqPublicFile file;
  file.m_iMarketId = m_iMarketIdXml;
  file.m_StrMerchCode = m_StrMerchCodeXml;
  file.m_ePublicFileType = EPFTFinance;
  DoRequestViewData(&file, false, true);
  // The daily bars feed the 52-week cells; they come back through OnVDataMerchKLineUpdate.
  hkview::RequestDayBars(*this, *m, false);
  // Commits once, after all the requests above have been added.
  c->CommitRequests();
}

void CIoViewHKPrice::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) {
  // The merch itself is checked in OnVDataRealtimePriceUpdate, so finance data of another merch
  // changes no cell.
  if (iFileType == 1 && pMerch && pMerch->m_pFinanceDataNew) OnVDataRealtimePriceUpdate(pMerch);
}

void CIoViewHKPrice::OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) {
  // the centre's flag is the bar type of the update: only daily bars count
  if (pMerch && pMerch == m_pMerchXml && iFlag == EKTBDay) Update52WeekStats();
}

void CIoViewHKPrice::OnVDataMerchRefresh(CMerch* pMerch) {
  if (pMerch && pMerch == m_pMerchXml) OnVDataRealtimePriceUpdate(pMerch);
}

LRESULT CIoViewHKPrice::OnReapplyMerch(WPARAM, LPARAM) {
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.ShowWindow(SW_SHOW);
  CMerch* kept = m_pMerchXml;
  // a panel saved without a Hong Kong merch (or inserted on another exchange's page) opens on 00001
  CMerch* first = nullptr;
  if ((!kept || !CReportScheme::IsHKMerch(GetMerchReportType(kept))) && GetCenterManager())
    kept = GetCenterManager()->GetMerchManager().FindMerch(u"00001", 2002, first) ? first : kept;
  // Clearing the pointer gets past the same-merch test in OnVDataMerchChanged. It also makes the
  // previous merch null there, so the parent frame is always laid out again on this path.
  m_pMerchXml = nullptr;
  if (kept) OnVDataMerchChanged(kept->m_iMarketId, kept->m_StrMerchCode, kept);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
  return 0;
}

// ---- activation and title ----

void CIoViewHKPrice::UpdateFrameTitle() {
  CString title = GetIoViewMenuText(this);
  if (m_pMerchXml) title += u" " + CUtilTool::GetInistance().GetMerchNameUseLanguage(*m_pMerchXml);
  m_StrFrameTitle = title;  // the page frame keeps no title of its own
}

void CIoViewHKPrice::OnIoViewActive() {
  m_bActive = IsActiveIoView() ? 1 : 0;
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  // The focus goes to the grid so that keys reach it and not the panel window.
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SetFocus();
  UpdateFrameTitle();
  if (m_StaticTitle.GetSafeHwnd())
    m_StaticTitle.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CIoViewHKPrice::OnIoViewDeactive() {
  // Repaints only on a real change from active to inactive.
  if (m_bActive) Invalidate(TRUE);
  m_bActive = 0;
  if (m_StaticTitle.GetSafeHwnd())
    m_StaticTitle.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- the button and the mouse ----

int CIoViewHKPrice::HitTestButton(CPoint pt) const {
  return m_BtnExpand.GetCreate() && m_BtnExpand.PtInButton(pt) ? static_cast<int>(kButtonId) : -1;
}

void CIoViewHKPrice::OnMouseMove(UINT nFlags, CPoint pt) {
  if (m_TipWnd.GetSafeHwnd()) m_TipWnd.Hide();
  const int id = HitTestButton(pt);
  // Acts only when the hit changes, so MouseHover and MouseLeave reach the button in turn and not
  // on each move.
  if (id != m_iHoverBtnId) {
    if (m_iHoverBtnId == static_cast<int>(kButtonId)) m_BtnExpand.MouseLeave();
    m_iHoverBtnId = -1;
    if (id != -1) {
      m_iHoverBtnId = id;
      m_BtnExpand.MouseHover();
    }
  }
  // Windows drops the tracking request once WM_MOUSELEAVE has been sent, so it is renewed with
  // each move; without it the button would stay highlighted after the mouse leaves.
  TRACKMOUSEEVENT tme{};
  tme.cbSize = sizeof tme;
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = m_hWnd;
  ::TrackMouseEvent(&tme);
  CIoViewBase::OnMouseMove(nFlags, pt);
}

LRESULT CIoViewHKPrice::OnMouseLeave(WPARAM, LPARAM) {
  if (m_iHoverBtnId == static_cast<int>(kButtonId)) m_BtnExpand.MouseLeave();
  m_iHoverBtnId = -1;
  return 0;
}

void CIoViewHKPrice::OnLButtonDown(UINT nFlags, CPoint pt) {
  if (HitTestButton(pt) == static_cast<int>(kButtonId)) m_BtnExpand.LButtonDown();
  CIoViewBase::OnLButtonDown(nFlags, pt);
}

void CIoViewHKPrice::OnLButtonUp(UINT, CPoint pt) {
  if (HitTestButton(pt) == static_cast<int>(kButtonId)) m_BtnExpand.LButtonUp();
}

BOOL CIoViewHKPrice::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Compares the whole wParam, so it matches only a zero notification code, which is BN_CLICKED.
  if (wParam == kButtonId) {
    m_bExpanded = !m_bExpanded;
    // The picture shows what the next click will do: shrink when expanded, expand when collapsed.
    m_BtnExpand.SetImage(m_bExpanded ? m_pImgShrink : m_pImgExpand, TRUE);
    // Runs before the message is posted, so m_iPreferredHeight already fits the new state when the
    // grandparent handles it.
    RecalcLayout();
    Invalidate(TRUE);
    CWnd* parent = GetParent();
    if (CWnd* grand = parent ? parent->GetParent() : nullptr)
      grand->PostMessage(kContainerSplitMessage, m_bExpanded ? 1 : 0, 0);
  }
  return CIoViewBase::OnCommand(wParam, lParam);
}

BOOL CIoViewHKPrice::PreTranslateMessage(MSG* pMsg) {
  if (m_TipWnd.GetSafeHwnd() && m_TipWnd.IsWindowVisible()) m_TipWnd.PreTranslateMessage(pMsg);
  return CIoViewBase::PreTranslateMessage(pMsg);
}

// ---- the context menu ----

void CIoViewHKPrice::OnGridRClick(NMHDR*, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  CNewMenu menu;
  menu.CreatePopupMenu();
  auto add = [](CMenu& m, UINT id, const char16_t* text) { m.AppendMenu(MF_STRING, id, text); };
  // The cast picks the string overload of AppendMenu, since a bare nullptr would also match the
  // bitmap one.
  auto separator = [](CMenu& m) { m.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCTSTR>(nullptr)); };
  add(menu, 34015, u"返回");
  separator(menu);
  add(menu, 35146, u"加入到自选    ALT+Z");
  add(menu, 35149, u"加入自选板块 CTRL+Z");
  add(menu, 35148, u"从板块中删除  ALT+D");
  separator(menu);
  CMenu mark;
  mark.CreatePopupMenu();
  add(mark, 46012, u"取消标记");
  separator(mark);
  add(mark, 46013, u"标记文字    CTRL+Q");
  const char16_t* const kNumbered[] = {u"标记①", u"标记②", u"标记③", u"标记④", u"标记⑤", u"标记⑥"};
  // The six marks take the consecutive ids 46014 to 46019, right before 46020, so a seventh would
  // collide with it.
  for (int i = 0; i < 6; ++i) add(mark, 46014 + i, kNumbered[i]);
  separator(mark);
  add(mark, 46020, u"标记管理");
  // Detach hands the submenu to the parent menu, which destroys it; otherwise the CMenu destructor
  // would destroy a handle still in use.
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(mark.Detach()), u"标记当前商品");
  CMenu insert;
  insert.CreatePopupMenu();
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->AppendViewTypeMenu(&insert, IsSplitLocked());
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(insert.Detach()), LgConvertTS(u"插入内容"));
  add(menu, 34013, u"关闭内容");
  add(menu, 34003, u"内容切换   TAB");
  CMenu split;
  split.CreatePopupMenu();
  add(split, 34008, u"添加上视图");
  add(split, 34009, u"添加下视图");
  add(split, 34010, u"添加左视图");
  add(split, 34011, u"添加右视图");
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(split.Detach()), u"分割窗口");
  add(menu, 34012, u"关闭窗口");
  add(menu, 46001, u"锁定子窗口大小");
  separator(menu);
  add(menu, 32780, u"风格设置     ");
  add(menu, 32779, u"版面布局");
  if (CMPIChildFrame* f = GetParentChildFrame(); f && IsSplitLocked()) f->AdjustViewContextMenu(&menu, {});
  CPoint pt;
  ::GetCursorPos(&pt);
  CViewFrameHost* h = CViewFrameHost::Get();
  // The chosen command is sent to the MDI frame if there is one, otherwise to this panel.
  CWnd* owner = h && h->GetMDIFrame() ? static_cast<CWnd*>(h->GetMDIFrame()) : this;
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_VERTICAL, pt.x, pt.y, owner);
}

void CIoViewHKPrice::OnGridBeginEdit(NMHDR*, LRESULT* pResult) {
  // A negative result makes the grid refuse the edit, so the cells stay read-only.
  if (pResult) *pResult = -1;
}

// ---- the saved element ----

CString CIoViewHKPrice::ToXml() {
  // attributes through TinyXML, so a quote, '<' or '&' in a tab name or code stays text
  TiXmlElement e = StartXml();
  return FinishXml(e);
}

CString CIoViewHKPrice::GetDefaultXml() { return hkview::DefaultXml(*this); }

bool CIoViewHKPrice::FromXml(TiXmlElement* pElement) {
  if (pElement) {
    FontsFromXml(pElement);
    ColorsFromXml(pElement);
  }
  // Follows the font loading because the row height depends on it, and runs even without an
  // element.
  CalcRowHeight();
  // Fonts and colours have already been applied by now; only the merch depends on the element
  // being the panel's own.
  if (!hkview::IsOwnElement(*this, pElement, true)) return false;
  hkview::MerchFromXml(*this, pElement);
  return true;
}
