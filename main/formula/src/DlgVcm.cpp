/*
 * Keeps a watch on the VCM windows of chosen merchs, with a settings dialog that edits the list of
 * them. The watch is a single modeless dialog held in TheVcmDialog; closing only hides it.
 * WatchedMerchs decides whom to follow, AttendWatched asks the data centre for their quotes, and
 * FillVcmList turns the quotes at hand into grid rows. A one-second timer picks up late quotes and
 * recolours rows as windows open and end. OnMerchCommand changes the data centre's list and calls
 * RefreshVcm, so the watch follows the settings.
 */
#include "DlgVcm.h"

#include <set>
#include <vector>

#include "AbsCenterManager.h"
#include "Breed.h"
#include "DlgChooseStockVar.h"
#include "FaceScheme.h"
#include "FloatFormat.h"
#include "IoViewListner.h"
#include "Language.h"
#include "Market.h"
#include "MarketIOCTimeInfo.h"
#include "Menu.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "MmiReqQuote.h"
#include "NewMenu.h"
#include "QintorDoc.h"
#include "RealtimePrice.h"

BEGIN_MESSAGE_MAP(CDlgVcm, CDialogEx)
ON_WM_TIMER()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_CLOSE()
ON_BN_CLICKED(CDlgVcm::kIdFold, OnFoldClicked)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CDlgVcmSetting, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgVcmSetting, CDialogEx)
ON_WM_SIZE()
ON_NOTIFY(NM_RCLICK, CDlgVcmSetting::kIdGrid, OnGridRClick)
END_MESSAGE_MAP()

namespace {

constexpr int kVcmAttendOwner = 7;  // the data centre's attention list of the watch

// Returns a reference so that ShowVcmDialog can store the instance and the destructor can clear
// it. Null means that no watch exists.
CDlgVcm*& TheVcmDialog() {
  static CDlgVcm* s_pDialog = nullptr;
  return s_pDialog;
}

CAbsCenterManager* DocCenter() {
  CQintorDoc* doc = GetAppDocument();
  return doc ? doc->m_pAbsCenterManager : nullptr;
}

// Today's set: earlier start first, then the later end, then the code.
struct CVcmTodayLess {
  // Of two windows that start together the longer comes first: 10:00-10:10 before 10:00-10:05.
  // Merchs without a quote sort last. In a std::set this order also defines duplicates: merchs
  // with equal start, end and code share one place.
  bool operator()(const CMerch* a, const CMerch* b) const {
    const CRealtimePrice* pa = a ? a->m_pRealtimePrice : nullptr;
    const CRealtimePrice* pb = b ? b->m_pRealtimePrice : nullptr;
    if (!pa || !pb) return pa && !pb;
    if (pa->GetVcmStart() != pb->GetVcmStart()) return pa->GetVcmStart() < pb->GetVcmStart();
    if (pa->GetVcmEnd() != pb->GetVcmEnd()) return pa->GetVcmEnd() > pb->GetVcmEnd();
    return a->m_StrMerchCode.Compare(b->m_StrMerchCode.GetString()) < 0;
  }
};

// The same calendar day (year included: a window of last year's date is not today's).
bool SameDay(const CGmtTime& a, double dSeconds) {
  const CGmtTime b(static_cast<int64_t>(dSeconds));
  return a.GetYear() == b.GetYear() && a.GetMonth() == b.GetMonth() && a.GetDay() == b.GetDay();
}

// A window of the date of the merch's trading day at the server time (its
// latest one: after the close and over a weekend, the day that ran); of the
// server time's date where the market knows no trading day.
bool OfTradingDay(const CGmtTime& now, const CMerch& m, const CRealtimePrice& p) {
  CMarketIOCTimeInfo day;
  const CGmtTime date = m.m_pMarket && m.m_pMarket->GetRecentTradingDay(now, day, m) ? day.m_TimeInit.m_time : now;
  return SameDay(date, p.GetVcmStart()) && SameDay(date, p.GetVcmEnd());
}

CString Clock(double dSeconds) {
  const CGmtTime t(static_cast<int64_t>(dSeconds));
  CString s;
  s.Format(u"%02d:%02d:%02d", t.GetHour(), t.GetMinute(), t.GetSecond());
  return s;
}

CString Price(float f, const CMerch* m) { return Float2String_Cn(f, m ? m->m_iSaveDec : 2, 0, 1, 0); }

// Both ends count as inside: a window ending at 10:05:00 is open at that second and over at
// 10:05:01.
bool InWindow(const CGmtTime& now, const CRealtimePrice& p) {
  const double t = static_cast<double>(now.GetTime());
  return t >= p.GetVcmStart() && t <= p.GetVcmEnd();
}

// FillList spells out the same two codes itself, so a change here has to be made there as well.
bool IsSystemVcmCode(const CString& StrCode) { return StrCode == u"HSICC" || StrCode == u"HHICC"; }

// The merchs the watch follows: the enabled ones of the watch list; while the
// list holds none but the system merchs (a new user's), every merch of the
// market that takes part in VCM, so that the watch shows the market's windows.
std::vector<CMerch*> WatchedMerchs(CAbsCenterManager* c) {
  std::vector<CMerch*> out;
  if (!c) return out;
  CVcmAttendMap map;
  c->GetVcmAttendMerchs(map);
  bool own = false;
  for (const auto& [merch, state] : map) {
    if (!merch) continue;
    // Set before the state is looked at, so even a disabled merch of the user's counts as an own
    // list. With HSICC enabled and one other merch disabled, the result is HSICC alone.
    own |= !IsSystemVcmCode(merch->m_StrMerchCode);
    if (state) out.push_back(merch);
  }
  if (own) return out;
  const CMerchManager& mm = c->GetMerchManager();
  // Merchs already in the map are left out: enabled ones are in the result, and a disabled system
  // merch must stay out.
  for (INT_PTR b = 0; b < mm.m_BreedListPtr.GetSize(); ++b) {
    const CBreed* breed = mm.m_BreedListPtr[b];
    if (!breed) continue;
    for (INT_PTR k = 0; k < breed->m_MarketListPtr.GetSize(); ++k) {
      const CMarket* market = breed->m_MarketListPtr[k];
      if (!market) continue;
      for (INT_PTR i = 0; i < market->m_MerchsPtr.GetSize(); ++i)
        if (CMerch* m = market->m_MerchsPtr[i]; m && (m->m_uiMerchFlags & EMFVcm) && !map.count(m))
          out.push_back(m);
    }
  }
  return out;
}

// Serves both dialogs. The grid starts with an empty rectangle, so the caller must size it later
// and add columns and header row itself.
void SetupGrid(CGridCtrl& grid, CXScrollBar& bar, CWnd* pParent, UINT nGridId, const LOGFONTW& lf, int iRowHeight) {
  const CRect zero(0, 0, 0, 0);
  bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, pParent, const_cast<CRect*>(&zero), 12345);
  bar.SetScrollRange(0, 10);
  grid.Create(zero, pParent, nGridId, 0x50010000);
  if (CGridDefaultCell* cell = grid.GetDefaultCell(FALSE, FALSE)) {
    // white like the header: the rows' black and red stay legible on every skin
    cell->SetBackClr(0xFFFFFF);
    cell->SetTextClr(0);
    cell->SetFormat(0x825);
  }
  for (BOOL fr : {FALSE, TRUE})
    for (BOOL fc : {FALSE, TRUE})
      if (CGridDefaultCell* cell = grid.GetDefaultCell(fr, fc)) cell->SetFont(&lf);
  grid.SetDefCellHeight(iRowHeight);
  bar.SetOwner(&grid);
  grid.SetXScrollBars(nullptr, &bar);
  grid.SetGridLines(0);
  grid.SetHeaderSort(FALSE);
  grid.SetSingleRowSelection(TRUE);
  grid.SetRowResize(FALSE);
}

}  // namespace

// ---- the watch dialog ----

CDlgVcm::CDlgVcm(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgVcm::~CDlgVcm() {
  // Deleting an instance that was not registered, such as one whose Create failed, leaves the
  // pointer alone.
  if (TheVcmDialog() == this) TheVcmDialog() = nullptr;
}

CDlgVcm* CDlgVcm::GetVcmDialog() { return TheVcmDialog(); }

CAbsCenterManager* CDlgVcm::Center() const { return DocCenter(); }

// Creates the watch on first use. With a merch it then only updates through SetVcmMerch; without
// one it renews attention and rows through RefreshVcm.
void CDlgVcm::ShowVcmDialog(CMerch* pMerch) {
  CDlgVcm*& dlg = TheVcmDialog();
  if (!dlg) {
    CWnd* frame = AfxGetMainWnd();
    auto* made = new CDlgVcm(frame);
    if (!made->Create(IDD, frame)) {
      delete made;
      return;
    }
    // Stored only after Create succeeded. OnInitDialog runs inside Create, so TheVcmDialog is
    // still null during it and RefreshVcm would return at once.
    dlg = made;
    dlg->BringWindowToTop();
    dlg->ShowWindow(SW_SHOW);
  }
  if (pMerch) {
    dlg->SetVcmMerch(pMerch);
    return;
  }
  RefreshVcm();
  dlg->ShowWindow(SW_SHOW);
}

// Rebuilds the attention list from scratch, so merchs that left the watch are no longer followed.
// Those lacking a quote share one request: with A quoted and B and C not, B fills the main fields,
// C goes into m_aAttachMerchs and A is not asked for.
void CDlgVcm::AttendWatched() {
  CAbsCenterManager* c = Center();
  if (!c) return;
  const std::vector<CMerch*> watched = WatchedMerchs(c);
  c->RemoveSmartAttendMerchs(kVcmAttendOwner);
  CMmiReqRealtimePrice req;
  bool first = true;
  for (CMerch* merch : watched) {
    CSmartAttendMerch a;
    a.m_pMerch = merch;
    a.m_uiDataKinds = EDKFRealtimePrice | EDKFRealtimePush;
    c->AddSmartAttendMerch(a, kVcmAttendOwner);
    if (merch->m_pRealtimePrice) continue;
    if (first) {
      req.m_iMarketId = merch->m_iMarketId;
      req.m_StrMerchCode = merch->m_StrMerchCode;
      first = false;
    } else {
      req.m_aAttachMerchs.Add(CMerchKey(merch->m_iMarketId, merch->m_StrMerchCode));
    }
  }
  // first stays true when no merch lacks a quote; the request would then name none, so it is not
  // sent.
  if (!first) c->RequestData(&req, -1);
}

// OnTimer compares this count with the one FillVcmList stored, to notice that quotes have arrived.
int CDlgVcm::QuotedWatched() const {
  CAbsCenterManager* c = Center();
  if (!c) return 0;
  int n = 0;
  for (CMerch* merch : WatchedMerchs(c)) n += merch->m_pRealtimePrice != nullptr;
  return n;
}

// Does nothing while no watch exists. The header merch is checked against the list before the
// redraw, so one just removed or disabled disappears from the header.
void CDlgVcm::RefreshVcm() {
  CDlgVcm* dlg = TheVcmDialog();
  if (!dlg) return;
  dlg->AttendWatched();
  if (dlg->m_pMerch) {
    CVcmAttendMap map;
    if (CAbsCenterManager* c = dlg->Center()) c->GetVcmAttendMerchs(map);
    auto it = map.find(dlg->m_pMerch);
    // find goes by the map's own ordering, so the pointer is compared too: an entry that merely
    // ranks equal is not this merch. Without a data centre the map stays empty and the header
    // merch is dropped.
    if (it == map.end() || it->first != dlg->m_pMerch || it->second == 0) dlg->m_pMerch = nullptr;
  }
  dlg->RedrawHeader();
  dlg->FillVcmList();
}

// Null leaves the header as it was. A folded list is not refilled here, because OnFold fills it on
// opening.
void CDlgVcm::SetVcmMerch(CMerch* pMerch) {
  if (!pMerch) return;
  m_pMerch = pMerch;
  RedrawHeader();
  if (m_bListShown) FillVcmList();
}

BOOL CDlgVcm::OnInitDialog() {
  CDialogEx::OnInitDialog();
  if (CFont* f = GetFont()) f->GetLogFont(&m_LogFont);
  // lfHeight can be negative, hence the abs: -12 gives rows of 32. Layout sizes the list from
  // this, so it must be set before OnFold.
  m_iRowHeight = std::abs(m_LogFont.lfHeight) + 20;
  LOGFONTW bold = m_LogFont;
  bold.lfWeight = FW_BOLD;
  m_FontBold.CreateFontIndirect(&bold);
  SetWindowText(CLanguage::GetInistance().IsChinese() ? u"今日vcm关注" : u"今日vcm關注");
  SetTimer(kTimerExpire, 1000, nullptr);
  Layout(false);
  SetupGrid(m_Grid, m_XSBVert, this, kIdGrid, m_LogFont, m_iRowHeight);
  m_Grid.SetColumnCount(6);
  m_Grid.SetFixedRowCount(1);
  m_Grid.SetRowCount(1);
  const std::pair<const char16_t*, const char16_t*> heads[] = {
      {u"dlgvcm_2", u"代码"},   {u"dlgvcm_0", u"开始"},   {u"dlgvcm_1", u"结束"},
      {u"dlgvcm_3", u"参考价"}, {u"dlgvcm_4", u"最高价"}, {u"dlgvcm_5", u"最低价"}};
  for (int c = 0; c < 6; ++c) m_Grid.SetItemText(0, c, CLanguage::GetInistance().TranslateText(heads[c].first, heads[c].second));
  // Flips m_bListShown from its initial value and sizes the window to match. Grid and bar must
  // exist by now, and centring has to follow because the height changes here.
  OnFold();
  CenterWindow();
  return TRUE;
}

// Records the header's place once, while its rectangle is empty. Pass true only right after
// m_bListShown was flipped: each such call changes the height by a whole list, so a repeated one
// would grow or shrink the window again.
void CDlgVcm::Layout(bool bResize) {
  if (m_RectHeader.IsRectEmpty())
    if (CWnd* label = GetDlgItem(kIdHeader)) {
      label->GetWindowRect(&m_RectHeader);
      ScreenToClient(&m_RectHeader);
    }
  if (!bResize) return;
  if (GetFont()) {
    m_iListHeight = m_iRowHeight * kListRows;
    CRect rc;
    GetWindowRect(&rc);
    if (m_bListShown)
      rc.bottom += m_iListHeight;
    else
      rc.bottom -= m_iListHeight;
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&rc);
    if (rc.left < 0) rc.OffsetRect(-rc.left, 0);
    if (rc.top < 0) rc.OffsetRect(0, -rc.top);
    MoveWindow(&rc);
  }
  if (m_bListShown && m_Grid.m_hWnd) {
    CRect client, button;
    GetClientRect(&client);
    if (CWnd* b = GetDlgItem(kIdFold)) {
      b->GetWindowRect(&button);
      ScreenToClient(&button);
      client.top = button.bottom + 1;
    }
    m_Grid.MoveWindow(&client);
    m_Grid.ExpandColumnsToFit(TRUE);
  }
}

// Passes false because MoveWindow in Layout(true) itself causes WM_SIZE; resizing from here would
// feed back into this handler. The message can also arrive before the grid exists, hence the
// handle test.
void CDlgVcm::OnSize(UINT nType, int cx, int cy) {
  Layout(false);
  CDialogEx::OnSize(nType, cx, cy);
  if (m_bListShown && m_Grid.m_hWnd) {
    CRect client, button;
    GetClientRect(&client);
    if (CWnd* b = GetDlgItem(kIdFold)) {
      b->GetWindowRect(&button);
      ScreenToClient(&button);
      client.top = button.bottom + 1;
    }
    m_Grid.MoveWindow(&client);
  }
}

void CDlgVcm::OnFold() {
  // Flipped first, since the show calls and Layout(true) read the new state.
  m_bListShown = !m_bListShown;
  if (m_Grid.m_hWnd) m_Grid.ShowWindow(m_bListShown ? SW_SHOW : SW_HIDE);
  if (m_XSBVert.m_hWnd) m_XSBVert.ShowWindow(m_bListShown ? SW_SHOW : SW_HIDE);
  Layout(true);
  SetDlgItemText(kIdFold, m_bListShown ? u"↑↑↑" : u"↓↓↓");
  UpdateData(FALSE);
  if (m_bListShown) FillVcmList();
}

void CDlgVcm::FillVcmList() {
  CAbsCenterManager* c = Center();
  if (!c || !m_Grid.m_hWnd) return;
  // Stored even if no row results. Otherwise the counts would keep differing and OnTimer would
  // rebuild the grid at every tick.
  m_iQuotedWatched = QuotedWatched();
  const CGmtTime now = c->GetServerTime();
  std::set<CMerch*, CVcmTodayLess> today;
  for (CMerch* merch : WatchedMerchs(c)) {
    const CRealtimePrice* p = merch->m_pRealtimePrice;
    if (!p || !OfTradingDay(now, *merch, *p)) continue;
    today.insert(merch);
  }
  m_Grid.DeleteNonFixedRows();
  if (today.empty()) {
    m_Grid.Invalidate();
    return;
  }
  m_Grid.SetRowCount(static_cast<int>(today.size()) + 1);
  int row = 1;
  for (CMerch* m : today) {
    const CRealtimePrice& p = *m->m_pRealtimePrice;
    const COLORREF colour = InWindow(now, p) ? 255 : 0;
    const CString cells[] = {m->m_StrMerchCode,           Clock(p.GetVcmStart()),     Clock(p.GetVcmEnd()),
                             Price(p.GetVcmReference(), m), Price(p.GetVcmUpper(), m), Price(p.GetVcmLower(), m)};
    for (int col = 0; col < 6; ++col) {
      m_Grid.SetItemText(row, col, cells[col]);
      m_Grid.SetItemFgColour(row, col, colour);
    }
    // ExpireRows gets from this pointer to the row's quote. The grid does not own the merch.
    m_Grid.SetItemData(row, 0, reinterpret_cast<LPARAM>(m));
    ++row;
  }
  m_Grid.Invalidate();
}

// Changes colours only; which rows exist and in what order is left to FillVcmList.
void CDlgVcm::ExpireRows() {
  CAbsCenterManager* c = Center();
  if (!c || !m_Grid.m_hWnd) return;
  const CGmtTime now = c->GetServerTime();
  bool changed = false;
  for (int row = 1; row < m_Grid.GetRowCount(); ++row) {
    const auto* m = reinterpret_cast<const CMerch*>(m_Grid.GetItemData(row, 0));
    const CRealtimePrice* p = m ? m->m_pRealtimePrice : nullptr;
    if (!p || p->GetVcmReference() <= 0.f || p->GetVcmEnd() <= 0) continue;
    // a window that ended turns black; one that began while shown turns red
    const COLORREF want = InWindow(now, *p) ? 255 : 0;
    // Column 0 stands for the whole row, as all columns share one colour. Skipping rows that are
    // right already avoids a repaint every second.
    if (m_Grid.GetItemFgColour(row, 0) == want) continue;
    if (want == 255 && static_cast<double>(now.GetTime()) > p->GetVcmEnd()) continue;
    for (int col = 0; col < m_Grid.GetColumnCount(); ++col) m_Grid.SetItemFgColour(row, col, want);
    changed = true;
  }
  if (changed) m_Grid.Invalidate();
}

void CDlgVcm::OnTimer(UINT_PTR nId) {
  if (nId != kTimerExpire) return CDialogEx::OnTimer(nId);
  // A hidden watch does no work. m_iQuotedWatched keeps its old value meanwhile, so the first tick
  // after showing notices a changed count.
  if (!Center() || !IsWindowVisible()) return;
  // quotes asked for have come: their windows join the list
  if (QuotedWatched() != m_iQuotedWatched) FillVcmList();
  ExpireRows();
}

// The erase flag must be TRUE, because the header is drawn in OnEraseBkgnd and not in OnPaint.
// UpdateWindow paints at once.
void CDlgVcm::RedrawHeader() {
  if (!m_hWnd) return;
  InvalidateRect(&m_RectHeader, TRUE);
  UpdateWindow();
}

// Draws into a memory bitmap and copies it over in one step, which avoids flicker; if no bitmap
// can be made it draws directly. TRUE tells Windows that the background is done.
BOOL CDlgVcm::OnEraseBkgnd(CDC* pDC) {
  if (!pDC) return TRUE;
  CRect client;
  GetClientRect(&client);
  CDC mem;
  CBitmap bmp;
  if (!mem.CreateCompatibleDC(pDC) || !bmp.CreateCompatibleBitmap(pDC, client.Width(), client.Height())) {
    DrawHeader(*pDC);
    return TRUE;
  }
  CBitmap* old = mem.SelectObject(&bmp);
  DrawHeader(mem);
  pDC->BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  // GDI does not delete a bitmap that is still selected, and bmp is destroyed before mem, so the
  // old one goes back first.
  mem.SelectObject(old);
  return TRUE;
}

// Without a merch only a notice is drawn. A merch whose quote has not come is drawn with zero
// times and prices.
void CDlgVcm::DrawHeader(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, 0xFFFFFF);
  dc.SetBkMode(TRANSPARENT);
  CFont* font = GetFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  CLanguage& lg = CLanguage::GetInistance();
  const CRealtimePrice* p = m_pMerch ? m_pMerch->m_pRealtimePrice : nullptr;
  if (!m_pMerch) {
    dc.SetTextColor(0);
    CRect r = m_RectHeader;
    dc.DrawText(lg.TranslateText(u"dlgvcm_6", u"当前关注商品无 VCM."), &r, 37);
    if (old) dc.SelectObject(old);
    return;
  }
  const CSize code = dc.GetTextExtent(m_pMerch->m_StrMerchCode);
  CRect codeRect = m_RectHeader;
  codeRect.right = codeRect.left + code.cx + 10;
  dc.SetTextColor(0xFF);
  dc.SelectObject(&m_FontBold);
  dc.DrawText(m_pMerch->m_StrMerchCode, &codeRect, 37);
  if (font) dc.SelectObject(font);
  dc.SetTextColor(0);
  CRect rest = m_RectHeader;
  rest.left = codeRect.right;
  CRect upper = rest, lower = rest;
  upper.bottom = lower.top = rest.top + rest.Height() / 2;
  const CGmtTime s(p ? static_cast<int64_t>(p->GetVcmStart()) : 0), e(p ? static_cast<int64_t>(p->GetVcmEnd()) : 0);
  CString time;
  time.Format(u"VCM時間: [%04d-%02d-%02d %02d:%02d:%02d - %02d:%02d:%02d]", s.GetYear(), s.GetMonth(), s.GetDay(),
              s.GetHour(), s.GetMinute(), s.GetSecond(), e.GetHour(), e.GetMinute(), e.GetSecond());
  dc.DrawText(time, &upper, 36);
  const std::pair<const char16_t*, const char16_t*> caps[] = {{u"IoViewSingleReport_2471_5", u"参考价"},
                                                              {u"IoViewSingleReport_2471_6", u"最高价"},
                                                              {u"IoViewSingleReport_2471_7", u"最低价"}};
  const float values[] = {p ? p->GetVcmReference() : 0.f, p ? p->GetVcmUpper() : 0.f, p ? p->GetVcmLower() : 0.f};
  const UINT formats[] = {36, 37, 38};
  for (int i = 0; i < 3; ++i) {
    CString text;
    text.Format(u"%s : %s", lg.TranslateText(caps[i].first, caps[i].second).GetString(),
                Price(values[i], m_pMerch).GetString());
    // All three prices get the same rectangle; the DrawText format alone sets them apart.
    CRect r = lower;
    dc.DrawText(text, &r, formats[i]);
  }
  if (old) dc.SelectObject(old);
}

// Needed although nothing is drawn with it: BeginPaint triggers the erase that paints the header
// and validates the window. Without it WM_PAINT would keep coming.
void CDlgVcm::OnPaint() { CPaintDC dc(this); }

// Covers a WM_CLOSE that is sent directly, which PreTranslateMessage does not see. Header merch
// and rows survive for the next showing.
void CDlgVcm::OnClose() { ShowWindow(SW_HIDE); }

BOOL CDlgVcm::PreTranslateMessage(MSG* pMsg) {
  // a close only hides the watch; it lives as long as the terminal
  if (pMsg && pMsg->hwnd == m_hWnd &&
      (pMsg->message == WM_CLOSE || (pMsg->message == WM_SYSCOMMAND && (pMsg->wParam & 0xFFF0) == SC_CLOSE))) {
    ShowWindow(SW_HIDE);
    return TRUE;
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

// ---- the settings dialog ----

CDlgVcmSetting::CDlgVcmSetting(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgVcmSetting::~CDlgVcmSetting() { delete m_pLogFont; }

CAbsCenterManager* CDlgVcmSetting::Center() const { return DocCenter(); }

BOOL CDlgVcmSetting::OnInitDialog() {
  CDialogEx::OnInitDialog();
  m_pLogFont = new LOGFONTW{};
  if (CFont* f = GetFont()) f->GetLogFont(m_pLogFont);
  m_iRowHeight = std::abs(m_pLogFont->lfHeight) + 18;
  ModifyStyle(0x30000, 0);
  SetupGrid(m_Grid, m_XSBVert, this, kIdGrid, *m_pLogFont, m_iRowHeight);
  m_Grid.SetTitleTipsEnabled(FALSE);
  m_Grid.SetListMode(TRUE);
  m_Grid.SetColumnCount(2);
  m_Grid.SetFixedRowCount(1);
  m_Grid.SetRowCount(1);
  CLanguage& lg = CLanguage::GetInistance();
  m_Grid.SetItemText(0, 0, lg.TranslateText(u"dlgvcmset_0", u"代码"));
  m_Grid.SetItemText(0, 1, lg.TranslateText(u"dlgvcmset_1", u"状态"));
  FillList();
  Layout();
  CenterWindow();
  lg.TranslateDialog(m_hWnd, u"746");
  return TRUE;
}

void CDlgVcmSetting::Layout() {
  if (!m_Grid.m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  m_Grid.MoveWindow(&client);
  m_Grid.ExpandColumnsToFit(TRUE);
}

void CDlgVcmSetting::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  Layout();
}

// Lists enabled and disabled merchs alike, the system ones first and the rest in map order.
// OnGridRClick reads the merch pointer back from column 0.
void CDlgVcmSetting::FillList() {
  CAbsCenterManager* c = Center();
  if (!c || !m_Grid.m_hWnd) return;
  CVcmAttendMap map;
  c->GetVcmAttendMerchs(map);
  m_Grid.DeleteNonFixedRows();
  // An upper bound, since null keys are skipped; the last SetRowCount trims it. Five entries with
  // one null key reserve 6 rows, and row ends at 5: header plus four merchs.
  m_Grid.SetRowCount(static_cast<int>(map.size()) + 1);
  int row = 1;
  auto put = [&](CMerch* m, int state, COLORREF text) {
    m_Grid.SetItemText(row, 0, m->m_StrMerchCode);
    m_Grid.SetItemText(row, 1, state ? u"ENABLE" : u"DISABLE");
    for (int col = 0; col < 2; ++col) {
      m_Grid.SetItemFgColour(row, col, text);
      m_Grid.SetItemBkColour(row, col, 0xFFFFFF);
    }
    m_Grid.SetItemData(row, 0, reinterpret_cast<LPARAM>(m));
    ++row;
  };
  std::set<CMerch*> system;
  for (const char16_t* code : {u"HSICC", u"HHICC"}) {
    CMerch* m = nullptr;
    if (!c->GetMerchManager().FindMerch(code, 2006, m) || !m) continue;
    auto it = map.find(m);
    if (it == map.end() || it->first != m) continue;
    put(m, it->second, 0xFF0000);
    system.insert(m);
  }
  for (const auto& [m, state] : map)
    if (m && !system.count(m)) put(m, state, 0);
  m_Grid.SetRowCount(row);
  m_Grid.Invalidate();
}

// The merch must still be in the list, even for adding others. 63072 flips its state, 63073 adds
// merchs picked in a dialog and 63074 removes it. False means that nothing was refreshed or saved,
// as after a cancelled choice.
bool CDlgVcmSetting::OnMerchCommand(CMerch* pMerch, UINT nCommand) {
  CAbsCenterManager* c = Center();
  if (!c || !pMerch) return false;
  CVcmAttendMap map;
  c->GetVcmAttendMerchs(map);
  auto it = map.find(pMerch);
  if (it == map.end() || it->first != pMerch) return false;
  switch (nCommand) {
    case 63072: c->SetVcmAttendMerchState(pMerch, it->second ? 0 : 1); break;
    case 63073: {
      CArray<CMerch*, CMerch*> chosen;
      if (!CDlgChooseStockVar::ChooseMerchsByDialog(chosen, 1, nullptr, this)) return false;
      for (INT_PTR i = 0; i < chosen.GetSize(); ++i) c->AddVcmAttendMerch(chosen[i]);
      break;
    }
    case 63074:
      if (IsSystemVcmCode(pMerch->m_StrMerchCode)) {
        LgMessageBox(CLanguage::GetInistance().TranslateText(u"dlgvcmset_2", u"系统商品无法删除."), AfxGetAppName(), 48);
        return false;
      }
      c->RemoveVcmAttendMerch(pMerch);
      break;
    default: return false;
  }
  FillList();
  CDlgVcm::RefreshVcm();
  c->SaveVcmAttendMerchs();
  return true;
}

void CDlgVcmSetting::OnGridRClick(NMHDR* pNotify, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  const auto* g = reinterpret_cast<const NM_GRIDVIEW*>(pNotify);
  if (!g || g->iRow < 1 || g->iRow >= m_Grid.GetRowCount()) return;
  auto* merch = reinterpret_cast<CMerch*>(m_Grid.GetItemData(g->iRow, 0));
  CAbsCenterManager* c = Center();
  if (!merch || !c) return;
  CVcmAttendMap map;
  c->GetVcmAttendMerchs(map);
  auto it = map.find(merch);
  if (it == map.end() || it->first != merch) return;
  CNewMenu menu;
  if (!menu.LoadMenu(63071)) return;
  auto* popup = DYNAMIC_DOWNCAST(CNewMenu, menu.GetSubMenu(0));
  if (!popup) return;
  // The entry names the action, not the state: an enabled merch is offered 禁用. The id stays 63072
  // either way, because OnMerchCommand flips whatever state it finds.
  if (it->second)
    popup->ModifyMenu(63072, MF_BYCOMMAND | MF_STRING, 63072, u"禁用");
  else if (!CLanguage::GetInistance().IsChinese())
    popup->ModifyMenu(63072, MF_BYCOMMAND | MF_STRING, 63072, u"啟用");
  CPoint pt;
  ::GetCursorPos(&pt);
  // TPM_RETURNCMD returns the choice instead of sending WM_COMMAND. A dismissed menu gives 0,
  // which OnMerchCommand turns down in its default case.
  const UINT cmd = static_cast<UINT>(
      popup->TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, AfxGetMainWnd()));
  OnMerchCommand(merch, cmd);
}
