// The broker in/out view: creation and layout, the search box and the
// keyboard spirit, the requests, the table and its totals, keys and the saved
// element.
#include "IoViewBrokerIO.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>

#include "AbsCenterManager.h"
#include "BrokerQueue.h"
#include "FloatFormat.h"
#include "GridQuoteCells.h"
#include "HKViewParts.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "KeySpiritLink.h"
#include "Language.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiReqExtend.h"
#include "MmiReqQuote.h"
#include "ReportScheme.h"
#include "SkinManager.h"
#include "TextCoding.h"
#include "UtilTool.h"
#include "ViewFrameHost.h"

// Supplies the runtime class that the registration below passes on, so that the view can be
// created from its type number.
IMPLEMENT_DYNCREATE(CIoViewBrokerIO, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewBrokerIO, CIoViewBase)
ON_WM_CONTEXTMENU()
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_MESSAGE(WM_KEYSPIRIT_CHOSEN, OnKeySpiritResult)
ON_MESSAGE(WM_KEYSPIRIT_CLOSED, OnKeySpiritClosed)
ON_MESSAGE(CIoViewBrokerIO::kSearchClickMessage, OnSearchButtonClicked)
ON_EN_CHANGE(CIoViewBrokerIO::kSearchId, OnSearchEditChange)
ON_EN_SETFOCUS(CIoViewBrokerIO::kSearchId, OnSearchEditFocus)
ON_EN_KILLFOCUS(CIoViewBrokerIO::kSearchId, OnSearchEditFocus)
END_MESSAGE_MAP()

namespace {

// Runs while static objects are initialised and ties view type 33381 to this class. The
// constructor refers to the flag so that it counts as used.
const bool s_bBrokerIORegistered = SetIoViewTypeClass(33381, RUNTIME_CLASS(CIoViewBrokerIO));

// Three groups lie side by side, with three columns each: broker, bought and sold. Code that turns
// a column into a group divides by 3, so these numbers must change together.
constexpr int kGroups = 3, kColumns = 9, kBarWidth = 12;
// A COLORREF holds blue, green and red from the high byte to the low one, so 0x000A60F3 is red
// 243, green 96 and blue 10, an orange.
constexpr COLORREF kTotalColours[kGroups] = {0x000A60F3, 0x00F3BB3E, 0x00BF7AFE};

}  // namespace

CIoViewBrokerIO::CIoViewBrokerIO() {
  (void)s_bBrokerIORegistered;
  CString path;
  if (CSkinManager::Ins().GetImagePath(79, path, CString())) m_pImgSearch = hkview::LoadImageFile(path);
  // The path is relative to the working directory. OnPaint tests the pointer before drawing, so
  // the view also works without the picture.
  m_pImgTitle = hkview::LoadImageFile(u".//image//BrokerIO_Title.png");
}

// The view owns both images. The keyboard spirit is released here as well as in OnDestroy and on
// deactivation, whichever way the view ends.
CIoViewBrokerIO::~CIoViewBrokerIO() {
  SetKeySpiritOwner(false, 6);
  delete m_pImgSearch;
  delete m_pImgTitle;
}

// ---- creation and layout ----

void CIoViewBrokerIO::MakeFont() {
  // A CFont holds one GDI object at a time, so the old font is deleted before the new one is
  // created. The search box is then given the new font, as its former handle is no longer valid.
  m_Font.DeleteObject();
  if (const LOGFONT* lf = GetIoViewFont(ESFNormal)) m_Font.CreateFontIndirect(lf);
  if (m_EditSearch.GetSafeHwnd() && m_Font.GetSafeHandle()) m_EditSearch.SetFont(&m_Font);
}

int CIoViewBrokerIO::OnCreate(LPCREATESTRUCT lpcs) {
  // the base's own creation is not run: no view number, no repeat limiter, no timer 4625
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  // The children are created with an empty rectangle and get their places from RecalcLayout when
  // the view is sized.
  CRect rc(0, 0, 0, 0);
  if (!m_Grid.GetSafeHwnd()) {
    if (!m_Grid.Create(rc, this, kGridId, 0x50010000)) return -1;
    hkview::PlainGridDefaults(m_Grid, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, GetIoViewFont(ESFNormal));
    // A row shows up to three unrelated brokers, one for each group, so sorting by one column
    // would also reorder the other two groups.
    m_Grid.SetHeaderSort(FALSE);
    m_Grid.EnableSelection(FALSE);
    m_Grid.ShowGridLines(FALSE);
    m_Grid.SetColumnResize(FALSE);
  }
  m_XSBVert.Create(0x50000101, this, &rc, kVScrollId);
  m_XSBHorz.Create(0x50000100, this, &rc, kHScrollId);
  hkview::AttachScrollBars(m_Grid, m_XSBVert, m_XSBHorz, Colour(ESCBackground));
  SetTimer(kRefreshTimerId, kRefreshPeriod, nullptr);
  // The header needs the grid window to exist, and the rows are sized afterwards because their
  // height depends on its text and font.
  SetGridHeader();
  m_Grid.AutoSizeRows();
  hkview::CreateSearchBox(m_EditSearch, this, 0x50810004, kSearchId, m_pImgSearch, kSearchClickMessage);
  // Comes after the search box has been created, since MakeFont passes the font on just to an
  // existing window.
  MakeFont();
  return 0;
}

void CIoViewBrokerIO::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  RecalcLayout();
}

// Stacks the view from top to bottom: search box, a gap of 15, the title picture of 65, the grid,
// and a strip of 35 for the totals. With a client height of 600 and a search box ending at 40, the
// picture takes 55 to 120, the grid 120 to 565 and the strip 565 to 600.
void CIoViewBrokerIO::RecalcLayout() {
  CRect r;
  GetClientRect(&r);
  // An empty client area, as in a minimised window, leaves the former rectangles in place.
  if (r.IsRectEmpty()) return;
  m_RectSearch = hkview::SearchBoxRect(r);
  m_RectImage = CRect(r.left, m_RectSearch.bottom + 15, r.right - kBarWidth, m_RectSearch.bottom + 15 + 65);
  // The maximum keeps the grid from getting a negative height. If the picture ends at 120 and the
  // client area at 130, the grid would end at 95; it ends at 120 with no height instead.
  m_RectGrid = CRect(r.left, m_RectImage.bottom, r.right - kBarWidth, std::max(m_RectImage.bottom, r.bottom - 35));
  m_RectStrip = CRect(m_RectGrid.left, m_RectGrid.bottom, m_RectGrid.right + kBarWidth, r.bottom);
  hkview::PlaceSearchBox(m_EditSearch, m_RectSearch);
  if (m_Grid.GetSafeHwnd()) m_Grid.MoveWindow(&m_RectGrid);
  if (m_XSBVert.GetSafeHwnd()) m_XSBVert.MoveWindow(m_RectGrid.right, m_RectGrid.top, kBarWidth, m_RectGrid.Height());
  Invalidate();
}

// ---- painting ----

void CIoViewBrokerIO::OnPaint() {
  // The paint DC is created before the gate is asked. Its construction validates the update
  // region, so a paint refused by the gate does not make Windows send WM_PAINT over and over.
  CPaintDC dc(this);
  if (!hkview::PaintGate(*this, IsInViewSizing())) return;
  CRect rc;
  GetClientRect(&rc);
  // The areas of the grid and the search box are cut out of the target, so the copy at the end
  // does not paint over these children.
  if (m_Grid.GetSafeHwnd()) dc.ExcludeClipRect(&m_RectGrid);
  if (m_EditSearch.GetSafeHwnd()) dc.ExcludeClipRect(&m_RectSearch);
  hkview::CBackBuffer buffer(dc, rc);
  CDC& mem = buffer.dc();
  mem.FillSolidRect(&rc, Colour(ESCBackground));
  unsigned long strip = 0;
  CSkinManager::Ins().GetOneColor(23, strip);
  mem.FillSolidRect(&m_RectStrip, strip);
  // If MakeFont could not create a font, the shared one is selected, so the text is not drawn in
  // the system's default font.
  CFont* oldFont = mem.SelectObject(m_Font.GetSafeHandle() ? &m_Font : GetIoViewFontObject(ESFNormal));
  mem.SetBkMode(TRANSPARENT);
  mem.SetTextColor(Colour(ESCText));
  const UINT fmt = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  // The label is 140 wide and each figure 70, the same widths as the grid's columns, which puts
  // the totals under the columns they add up.
  CRect cell(m_RectStrip.left, m_RectStrip.top, m_RectStrip.left + 140, m_RectStrip.bottom);
  mem.DrawText(CLanguage::GetInistance().TranslateText(u"IoViewBrokerIO_230_1", u"当日总次数"), &cell, fmt);
  for (int i = 0; i < kGroups; ++i) {
    mem.SetTextColor(kTotalColours[i]);
    CString t;
    for (float v : {m_aTotals[i].m_fBought, m_aTotals[i].m_fSold}) {
      cell = CRect(cell.right, m_RectStrip.top, cell.right + 70, m_RectStrip.bottom);
      t.Format(u"%d", static_cast<int>(v));
      mem.DrawText(t, &cell, fmt);
    }
    // Steps over the name column of the next group. The first group's figures lie at 140 to 280
    // from the left edge, so the next ones begin at 280 + 140 = 420.
    cell.right += 140;
  }
  if (m_pImgTitle) {
    Gdiplus::Graphics g(mem.GetSafeHdc());
    g.DrawImage(m_pImgTitle, m_RectImage.left, m_RectImage.top, m_RectImage.Width(), m_RectImage.Height());
  }
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  // The old font goes back before the back buffer is destroyed, so that its DC does not end with
  // the view's font still selected.
  mem.SelectObject(oldFont);
  if (m_Grid.GetSafeHwnd()) m_Grid.Invalidate();
  if (m_EditSearch.GetSafeHwnd()) m_EditSearch.Invalidate();
}

BOOL CIoViewBrokerIO::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, Colour(ESCBackground));
  return FALSE;
}

void CIoViewBrokerIO::LockRedraw() {
  // The lock is a flag and not a counter: two locks are undone by one unlock.
  if (m_bLockRedraw) return;
  m_bLockRedraw = 1;
  SendMessage(WM_SETREDRAW, 0, 0);
  if (m_Grid.GetSafeHwnd()) m_Grid.SendMessage(WM_SETREDRAW, 0, 0);
}

void CIoViewBrokerIO::UnlockRedraw() {
  if (!m_bLockRedraw) return;
  // Switching redraw on again does not repaint by itself, so a caller that changed something has
  // to invalidate the windows.
  m_bLockRedraw = 0;
  SendMessage(WM_SETREDRAW, 1, 0);
  if (m_Grid.GetSafeHwnd()) m_Grid.SendMessage(WM_SETREDRAW, 1, 0);
}

// ---- the merch and the search box ----

void CIoViewBrokerIO::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  if (!pMerch) return;
  // only Hong Kong merchs have brokers: another exchange's merch (the page's A share) leaves the
  // view on its merch, or opens it on 00001
  if (!CReportScheme::IsHKMerch(GetMerchReportType(pMerch))) {
    CMerch* first = nullptr;
    CAbsCenterManager* c = GetCenterManager();
    // A view that already has a merch keeps it. The default is looked up for a view without one,
    // and if it is not found the view stays empty.
    if (m_pMerchXml || !c || !c->GetMerchManager().FindMerch(u"00001", 2002, first) || !first) return;
    pMerch = first;
  }
  // Being told of the merch already shown changes nothing and sends no new request.
  if (pMerch == m_pMerchXml) return;
  hkview::TakeMerch(*this, pMerch);
  // The request reads m_pMerchXml, so it comes after TakeMerch.
  RequestViewData();
  m_EditSearch.SetTipText(CUtilTool::GetInistance().GetMerchNameUseLanguage(*pMerch, EGMMDispFirst));
  if (m_EditSearch.GetSafeHwnd()) m_EditSearch.Invalidate();
  UpdateFrameTitle();
}

// Typing in the search box and clicking its button both end here.
void CIoViewBrokerIO::OpenSpirit() { hkview::OpenSearchSpirit(*this, m_EditSearch, m_RectSearch); }

void CIoViewBrokerIO::OnSearchEditChange() { OpenSpirit(); }

LRESULT CIoViewBrokerIO::OnSearchButtonClicked(WPARAM, LPARAM) {
  OpenSpirit();
  return 1;
}

LRESULT CIoViewBrokerIO::OnKeySpiritResult(WPARAM wParam, LPARAM) { return hkview::TakeSpiritChoice(*this, wParam); }

// Closing the spirit gives up its ownership, just as deactivating or destroying the view does.
LRESULT CIoViewBrokerIO::OnKeySpiritClosed(WPARAM, LPARAM) {
  SetKeySpiritOwner(false, 6);
  return 1;
}

// ---- requests and data ----

void CIoViewBrokerIO::RequestViewData() {
  // Sends two requests for the current merch: one for the brokers of its market and one for the
  // merch's own in and out figures. Without a merch or a center manager nothing is sent, so the
  // timer may call this at any time.
  CMerch* m = m_pMerchXml;
  CAbsCenterManager* c = GetCenterManager();
  if (!m || !c) return;
  CMmiReqBroker brokers;
  // The breed normally comes from the merch's market. If that link is missing, the market id
  // divided by 1000 stands in for it: market 2002 gives breed 2.
  brokers.m_iBreedId =
      m->m_pMarket && m->m_pMarket->m_pBreed ? m->m_pMarket->m_pBreed->m_iBreedId : m->m_iMarketId / 1000;
  brokers.m_iMarketId = m->m_iMarketId;
  c->RequestData(&brokers, -1, 0);
  CMmiReqBrokerInOut inout;
  inout.m_iMarketId = m->m_iMarketId;
  inout.m_StrMerchCode = m->m_StrMerchCode;
  c->RequestData(&inout, -1, 0);
}

void CIoViewBrokerIO::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kRefreshTimerId) RequestViewData();
}

void CIoViewBrokerIO::OnDestroy() {
  KillTimer(kRefreshTimerId);
  SetKeySpiritOwner(false, 6);
  // As in OnCreate and OnSize, the call goes straight to CWnd and passes over CIoViewBase.
  CWnd::OnDestroy();
}

void CIoViewBrokerIO::OnVDataBrokerInOutUpdate(CMerch* pMerch) {
  // News of another merch is ignored, and an empty answer leaves the rows already shown as they
  // are.
  if (!pMerch || pMerch != m_pMerchXml || !GetSafeHwnd() || pMerch->m_aBrokerInOut.IsEmpty()) return;
  SetGridHeader();
  FillGrid();
}

// Sets up the fixed row and the nine columns without removing data rows, so it can be called again
// for a new language or font. The column count is set before the widths and texts, which need the
// columns to exist.
void CIoViewBrokerIO::SetGridHeader() {
  if (!m_Grid.GetSafeHwnd()) return;
  m_Grid.SetHeaderSort(FALSE);
  m_Grid.SetFixedRowCount(1);
  if (m_Grid.GetRowCount() < 1) m_Grid.SetRowCount(1);
  m_Grid.SetColumnCount(kColumns);
  SetColumnWidths();
  CLanguage& lg = CLanguage::GetInistance();
  const CString name = u"  " + lg.TranslateText(u"IoViewBrokerIO_960_1", u"劵商名称");
  const CString bought = lg.TranslateText(u"IoViewBrokerIO_966_1", u"买进");
  const CString sold = lg.TranslateText(u"IoViewBrokerIO_971_1", u"卖出");
  for (int g = 0; g < kGroups; ++g) {
    const CString texts[3] = {name, bought, sold};
    for (int k = 0; k < 3; ++k) {
      // Group 1 with k = 2 gives column 5, the sold column of the second group.
      const int col = 3 * g + k;
      m_Grid.SetItemText(0, col, texts[k]);
      // These are DrawText flags: 0x24 is a single line, centred vertically and set to the left,
      // and 0x25 adds horizontal centring for the two figure columns.
      m_Grid.SetItemTextFormat(0, col, k == 0 ? 0x24 : 0x25);
      if (auto* cell = dynamic_cast<CGridCellSys*>(m_Grid.GetCell(0, col))) cell->SetBorderFlags(0x80, false);
    }
  }
}

void CIoViewBrokerIO::SetColumnWidths() {
  static constexpr int kWidths[kColumns] = {140, 70, 70, 140, 70, 70, 140, 70, 70};
  if (!m_Grid.GetSafeHwnd() || m_Grid.GetColumnCount() < 1) return;
  for (int c = 0; c < std::min(m_Grid.GetColumnCount(), kColumns); ++c) m_Grid.SetColumnWidth(c, kWidths[c]);
}

// Looks a broker up among the figures last shown in a group and returns them; with bReplace set,
// Item takes their place. A broker not yet known gets Item itself back, so the caller sees no
// change. An invalid group also returns Item, but stores nothing.
T_BrokerIO CIoViewBrokerIO::FindPrevBrokerIO(int iGroup, const T_BrokerIO& Item, bool bReplace) {
  if (iGroup < 0 || iGroup >= static_cast<int>(m_aShown.size())) return Item;
  std::vector<T_BrokerIO>& shown = m_aShown[static_cast<size_t>(iGroup)];
  for (T_BrokerIO& s : shown)
    if (s.m_iBrokerNo == Item.m_iBrokerNo) {
      // The old entry is copied before it is overwritten, since s refers to the stored one.
      const T_BrokerIO prev = s;
      if (bReplace) s = Item;
      return prev;
    }
  if (bReplace) shown.push_back(Item);
  return Item;
}

// Writes one broker into the three cells from iColumn on and records its figures. The group is the
// column divided by 3, so column 6 belongs to group 2.
void CIoViewBrokerIO::FillBrokerRow(const T_BrokerIO& Item, int iRow, int iColumn) {
  if (iRow < 0 || iRow > m_Grid.GetRowCount() || iColumn < 0 || !GetCenterManager()) return;
  const int group = iColumn / 3;
  const T_BrokerIO shown = FindPrevBrokerIO(group, Item, true);
  // the reference: the figure before its last change, nothing before the first answer
  T_BrokerIO prev{};
  if (group < static_cast<int>(m_aMoveFrom.size())) {
    T_BrokerIO& from = m_aMoveFrom[static_cast<size_t>(group)][Item.m_iBrokerNo];
    // The reference moves just when the figure changes. A first answer of 5 is compared with 0; a
    // following 8 moves the reference to 5 and shows a rise; another 8 leaves it at 5, so the rise
    // stays visible through refreshes that bring nothing new. Both figures are followed
    // separately.
    if (shown.m_iIOValue1 != Item.m_iIOValue1) from.m_iIOValue1 = shown.m_iIOValue1;
    if (shown.m_iIOValue2 != Item.m_iIOValue2) from.m_iIOValue2 = shown.m_iIOValue2;
    prev = from;
  }
  if (m_Grid.GetCell(iRow, iColumn)) {
    CString text;
    text.Format(u"  %d%s", Item.m_iBrokerNo, hkbroker::BrokerName(GetCenterManager(), Item.m_iBrokerNo).GetString());
    m_Grid.SetItemText(iRow, iColumn, text);
    m_Grid.SetItemTextFormat(iRow, iColumn, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    m_Grid.SetItemBkColour(iRow, iColumn, Colour(ESCBackground));
    m_Grid.SetItemFgColour(iRow, iColumn, Colour(ESCText));
  }
  const int values[2][2] = {{Item.m_iIOValue1, prev.m_iIOValue1}, {Item.m_iIOValue2, prev.m_iIOValue2}};
  for (int k = 0; k < 2; ++k) {
    const int col = iColumn + 1 + k;
    if (!m_Grid.GetCell(iRow, col)) continue;
    m_Grid.SetCellType(iRow, col, RUNTIME_CLASS(CGridCellSymbolColor));
    // Setting the cell type can replace the cell object, so the pointer is fetched again
    // afterwards and not kept from the test above.
    auto* cell = dynamic_cast<CGridCellSymbolColor*>(m_Grid.GetCell(iRow, col));
    if (!cell) continue;
    cell->SetFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    cell->SetSignFlags(0);
    cell->SetBackClr(Colour(ESCBackground));
    cell->SetTextClr(Colour(ESCText));
    cell->SetColors(Colour(ESCText), Colour(ESCRise), Colour(ESCFall));
    // The text is made from the new figure and its reference, which go in as a pair.
    cell->SetText(Float2SymbolString(static_cast<float>(values[k][0]), static_cast<float>(values[k][1]), 0, 0, 0, 0));
  }
}

// Rebuilds the table and the totals from the merch's groups. It reads what the merch holds and
// sends no request, so it also serves for a change of language or colours.
void CIoViewBrokerIO::FillGrid() {
  CMerch* m = m_pMerchXml;
  if (!m || !m_Grid.GetSafeHwnd()) return;
  // the references of the colours belong to the merch shown
  if (m_pShownMerch != m) {
    m_aShown.clear();
    m_aMoveFrom.clear();
    m_pShownMerch = m;
  }
  // The sums start at zero and are stored even when there are no groups, so a merch without data
  // shows zero totals and not those of the one before.
  float sums[kGroups][2] = {};
  const CArray<T_BrokerIOItem>& groups = m->m_aBrokerInOut;
  const int n = static_cast<int>(groups.GetSize());
  if (n > 0) {
    int rows = 0;
    // The longest list decides the number of rows: lists of 12, 8 and 15 brokers need 15 rows and,
    // with the header, 16.
    for (int g = 0; g < n; ++g)
      if (groups[g].m_iKind != 0) rows = std::max(rows, static_cast<int>(groups[g].m_aBrokerIOs.GetSize()));
    m_iRowCount = rows;
    // The old rows are removed first, so that a group with fewer brokers than before leaves no
    // former text below its last one.
    m_Grid.DeleteNonFixedRows();
    m_Grid.SetRowCount(rows + 1);
    // Both stores must have a place for each group before the rows are filled, because
    // FillBrokerRow records nothing for a group beyond their size. They grow but never shrink
    // here, which keeps the references from one refresh to the next.
    if (static_cast<int>(m_aShown.size()) < n) m_aShown.resize(static_cast<size_t>(n));
    if (static_cast<int>(m_aMoveFrom.size()) < n) m_aMoveFrom.resize(static_cast<size_t>(n));
    for (int g = 0; g < n; ++g) {
      const T_BrokerIOItem& grp = groups[g];
      if (grp.m_iKind < 1 || grp.m_iKind > 3) continue;
      for (int i = 0; i < grp.m_aBrokerIOs.GetSize(); ++i) {
        const T_BrokerIO& it = grp.m_aBrokerIOs[i];
        // The columns follow the group's place in the list, while the totals follow its kind. Row
        // 0 is the header, so the first broker goes to row 1.
        FillBrokerRow(it, i + 1, 3 * g);
        sums[grp.m_iKind - 1][0] += static_cast<float>(it.m_iIOValue1);
        sums[grp.m_iKind - 1][1] += static_cast<float>(it.m_iIOValue2);
      }
    }
    m_Grid.AutoSizeRows();
  }
  for (int k = 0; k < kGroups; ++k) {
    m_aTotals[k].m_iKind = k + 1;
    m_aTotals[k].m_fBought = sums[k][0];
    m_aTotals[k].m_fSold = sums[k][1];
  }
  m_Grid.Refresh();
  // The totals are drawn by OnPaint and not by the grid, so the view itself must be repainted too.
  Invalidate();
}

// ---- keys, activation, language and skin ----

BOOL CIoViewBrokerIO::PreTranslateMessage(MSG* pMsg) {
  // The base sees a right button press while m_bRightButton is clear. Other messages pass over its
  // filter and are dispatched as usual.
  if (pMsg->message == WM_RBUTTONDOWN && !m_bRightButton) return CIoViewBase::PreTranslateMessage(pMsg);
  return FALSE;
}

BOOL CIoViewBrokerIO::TestKeyDown(UINT nChar, UINT, UINT) {
  if (nChar != VK_F1 && nChar != VK_HOME && nChar != VK_END) return FALSE;
  // the view manager offers each key twice: one press acts once
  const MSG* msg = AfxGetCurrentMessage();
  // The current message counts just when it is a key press of this very key. A call made in some
  // other way leaves cur null, and is then neither filtered nor remembered.
  const MSG* cur =
      msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && msg->wParam == nChar ? msg : nullptr;
  // Key, lParam and time together identify one press. A second offer of it returns TRUE without
  // acting, while a later press of the same key has a new time and acts again.
  if (cur && m_LastKey.valid && cur->wParam == m_LastKey.wParam && cur->lParam == m_LastKey.lParam &&
      static_cast<LONG>(cur->time) == m_LastKey.time)
    return TRUE;
  if (cur) m_LastKey = {cur->wParam, cur->lParam, static_cast<LONG>(cur->time), true};
  if (nChar == VK_F1) {
    if (!IsWindowVisible()) return FALSE;
    if (CViewFrameHost* h = CViewFrameHost::Get()) h->SetF9MaxView(GetParentQintorView());
  }
  // Home and End are reported as handled although nothing is done for them here.
  return TRUE;
}

void CIoViewBrokerIO::UpdateFrameTitle() {
  CString title = GetIoViewMenuText(this);
  if (title.IsEmpty()) title = u"券商进出";
  if (m_pMerchXml) title += u" " + CUtilTool::GetInistance().GetMerchNameUseLanguage(*m_pMerchXml, EGMMDispFirst);
  m_StrTitle = title;  // the page frame keeps no title of its own
}

void CIoViewBrokerIO::OnIoViewActive() {
  CIoViewBase::OnIoViewActive();
  if (m_Grid.GetSafeHwnd()) m_Grid.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
  UpdateFrameTitle();
  // The spirit is claimed just when the view really is the active one, which is asked after the
  // base has done its part.
  m_bActive = IsActiveIoView() ? 1 : 0;
  // the spirit lists every entry: merchs come to the view, short cuts and blocks go to the frame
  if (m_bActive) SetKeySpiritOwner(true, 6);
  COLORREF bk = Colour(ESCBackground);
  m_XSBVert.SetFaceChemeColor(bk);
  m_XSBHorz.SetFaceChemeColor(bk);
}

void CIoViewBrokerIO::OnIoViewDeactive() {
  m_bActive = 0;
  SetKeySpiritOwner(false, 6);
  if (m_Grid.GetSafeHwnd()) m_Grid.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
}

bool CIoViewBrokerIO::OnUiUpdateMsg() {
  SetGridHeader();
  m_Grid.AutoSizeRows();
  // Filling again with unchanged figures does not move the references, so the rise and fall
  // colours survive a change of language.
  FillGrid();
  // FillGrid returns early without a merch, so this refresh is what brings the new header texts to
  // the screen in that case.
  m_Grid.Refresh();
  return false;
}

// Kind 0 renews header, font and row heights, kind 1 the colours, and kind 2 runs through all
// three blocks.
void CIoViewBrokerIO::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (iKind == 1 || iKind == 2) {
    // The colours are stored in the cells when they are filled, so new ones appear after another
    // fill.
    FillGrid();
    COLORREF bk = Colour(ESCBackground);
    m_XSBVert.SetFaceChemeColor(bk);
    m_XSBHorz.SetFaceChemeColor(bk);
    if (iKind == 1) m_Grid.Refresh();
  }
  if (iKind == 2) {
    m_XSBVert.InitResurceId();
    m_XSBHorz.InitResurceId();
    m_XSBVert.Invalidate();
    m_XSBHorz.Invalidate();
  }
  if (iKind == 0 || iKind == 2) {
    SetGridHeader();
    MakeFont();
    // The heights are fitted after the header and the font have been renewed.
    m_Grid.AutoSizeRows();
    Invalidate();
  }
}

// ---- the saved element ----

CString CIoViewBrokerIO::ToXml() {
  // Nothing is added between the two calls, so the saved element holds just what StartXml and
  // FinishXml put into it.
  TiXmlElement e = StartXml();
  return FinishXml(e);
}

CString CIoViewBrokerIO::GetDefaultXml() { return hkview::DefaultXml(*this); }

bool CIoViewBrokerIO::FromXml(TiXmlElement* pElement) {
  // An element that does not belong to this view is refused before any setting has been changed.
  if (!hkview::IsOwnElement(*this, pElement, false)) return false;
  ColorsFromXml(pElement);
  FontsFromXml(pElement);
  // The row heights follow the fonts just read, and the merch is taken from the element after
  // that.
  m_Grid.AutoSizeRows();
  hkview::MerchFromXml(*this, pElement);
  // The scroll bars keep a background colour of their own, so they are given the one that now
  // applies.
  COLORREF bk = Colour(ESCBackground);
  m_XSBVert.SetFaceChemeColor(bk);
  m_XSBHorz.SetFaceChemeColor(bk);
  return true;
}

// a right click on the grid inside: the view's menu
void CIoViewBrokerIO::OnContextMenu(CWnd* pWnd, CPoint pt) { OnChildContextMenu(pWnd, pt); }
