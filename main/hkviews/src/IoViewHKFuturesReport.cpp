// The futures report: the header band with the product box, name, spot row
// and totals; the contract list over the report scheme's columns; the product
// lookup, requests and quote updates; the cell builder and its change flash;
// the saved element.
#include "IoViewHKFuturesReport.h"

#include <tinyxml.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "AbsCenterManager.h"
#include "BlockManager.h"
#include "Breed.h"
#include "FinanceData.h"
#include "FloatFormat.h"
#include "HKViewParts.h"
#include "HotKey.h"
#include "IoViewTypes.h"
#include "KeySpiritLink.h"
#include "Language.h"
#include "MainFrm.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiReqQuote.h"
#include "MPIChildFrame.h"
#include "QintorView.h"
#include "RealtimePrice.h"
#include "ReportHeaderPushed.h"
#include "SkinManager.h"
#include "TextCoding.h"
#include "UtilTool.h"

// Gives the class the runtime information that RUNTIME_CLASS needs, which the registration below
// hands on, so the view can be created from its type number.
IMPLEMENT_DYNCREATE(CIoViewHKFuturesReport, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewHKFuturesReport, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_CONTEXTMENU()
ON_WM_HSCROLL()
ON_MESSAGE(CIoViewHKFuturesReport::kOpenMessage, OnOpen)
ON_MESSAGE(CIoViewHKFuturesReport::kMenuMessage, OnMenu)
ON_MESSAGE(CIoViewHKFuturesReport::kBarScrollMessage, OnBarScroll)
ON_MESSAGE(WM_KEYSPIRIT_CLOSED, OnSpiritClosed)
ON_MESSAGE(CIoViewHKFuturesReport::kBoxClickMessage, OnBoxClicked)
ON_MESSAGE(WM_KEYSPIRIT_CHOSEN, OnKeySpiritResult)
ON_NOTIFY(NM_RCLICK, CIoViewHKFuturesReport::kListId, OnListRClick)
ON_NOTIFY(NM_DBLCLK, CIoViewHKFuturesReport::kListId, OnListDblClk)
ON_NOTIFY(GVN_COLUMNWIDTHCHANGED, CIoViewHKFuturesReport::kListId, OnListIgnored)
ON_NOTIFY(GVN_DOWNEDGE, CIoViewHKFuturesReport::kListId, OnListIgnored)
ON_NOTIFY(GVN_UPEDGE, CIoViewHKFuturesReport::kListId, OnListIgnored)
ON_NOTIFY(LVN_GETDISPINFOW, CIoViewHKFuturesReport::kListId, OnListDispInfo)
ON_EN_CHANGE(CIoViewHKFuturesReport::kBoxId, OnBoxIgnored)
ON_EN_SETFOCUS(CIoViewHKFuturesReport::kBoxId, OnBoxIgnored)
ON_EN_KILLFOCUS(CIoViewHKFuturesReport::kBoxId, OnBoxIgnored)
END_MESSAGE_MAP()

namespace {

// Runs while static objects are initialised, so the type number is tied to the class without an
// explicit call. The constructor names the variable just to count it as used.
const bool s_bFuturesRegistered = SetIoViewTypeClass(33364, RUNTIME_CLASS(CIoViewHKFuturesReport));

// Each row holds caption, translation key, id, width and format. SetSpotHeader stores the id in
// the header cell and UpdateSpotRow reads it back to choose the value, so ids must match that
// switch. Id 0 marks the column that holds the row's own caption and takes no value.
const hklist::T_ListColumn kSpotTable[CIoViewHKFuturesReport::kSpotColumns] = {
    {u"", nullptr, 0, 60, 2085},
    {u"开市价", u"IoViewHKFuturesReport_88_0", 1, 90, 2085},
    {u"最高", u"IoViewHKFuturesReport_89_0", 2, 90, 2085},
    {u"最低", u"IoViewHKFuturesReport_90_0", 3, 90, 2085},
    {u"成交价", u"IoViewHKFuturesReport_91_0", 4, 90, 2085},
    {u"总成交量", u"IoViewHKFuturesReport_92_0", 5, 110, 2085},
    {u"昨收价", u"IoViewHKFuturesReport_93_0", 6, 90, 2085},
    {u"升跌", u"IoViewHKFuturesReport_94_0", 7, 80, 2085},
};
constexpr int kFtBar = 12, kFtBoxTop = 15, kFtRowGap = 22, kFtSpotMax = 620, kFtTitleWidth = 48, kFtBoxWidth = 200;

// the contract fields: product (class) code, contract kind, order key and underlying code
CString ProductCode(const CMerch& m) { return m.m_StrMerchText2; }
// Text that is empty or not a number gives 0, so such a merch fails the test for kind 4 in
// ForEachContract.
int ContractKind(const CMerch& m) { return std::atoi(_UnicodeToUtf8(m.m_StrMerchText5.GetString()).c_str()); }
int OrderKey(const CMerch& m) { return m.m_iMerchParam1; }
CString UnderlyingCode(const CMerch& m) { return m.m_StrMerchText1; }
int ReportTypeOf(CMerch* m) { return GetMerchReportType(m); }

// Tolerance test for a price that is not there. UpdateSpotRow uses it to leave the change blank
// instead of working it out from a zero price.
bool NearZero(float v) { return std::fabs(v) < 0.00001f; }

// Every futures contract of the futures markets (report type kReportType), in the market lists' order.
void ForEachContract(CAbsCenterManager* c, const std::function<void(CMerch&)>& fn) {
  // Without a centre manager the callback is not called at all, so callers see an empty result and
  // need no test of their own.
  if (!c) return;
  CMerchManager& mm = c->GetMerchManager();
  for (INT_PTR b = 0; b < mm.m_BreedListPtr.GetSize(); ++b) {
    CBreed* breed = mm.m_BreedListPtr[b];
    for (INT_PTR k = 0; breed && k < breed->m_MarketListPtr.GetSize(); ++k) {
      CMarket* market = breed->m_MarketListPtr[k];
      // Null markets are skipped along with those of another type. Within a market that passes, a
      // merch must also be of contract kind 4.
      if (!market || market->m_MarketInfo.m_iMarketType != CIoViewHKFuturesReport::kReportType) continue;
      for (INT_PTR i = 0; i < market->m_MerchsPtr.GetSize(); ++i)
        if (CMerch* m = market->m_MerchsPtr[i]; m && ContractKind(*m) == 4) fn(*m);
    }
  }
}

}  // namespace

// ---- the change flash ----

void CReportCellFlash::SetColumnSteps(int iColumn, int iSteps) {
  // Looked up before the insert below, so the iterator tells whether the column was already
  // watched. Only then can it have entries whose step count must change.
  auto it = m_mapColumnSteps.find(iColumn);
  if (iSteps > 0) {
    // Entries already held get a counter equal to the new step count, which ends a running flash.
    // With counter 2 of 5 and a new count of 8, the entry becomes 8 of 8 and is no longer
    // flashing.
    m_mapColumnSteps[iColumn] = iSteps;
    if (it != m_mapColumnSteps.end())
      for (auto& [m, entries] : m_mapEntries)
        if (auto e = entries.find(iColumn); e != entries.end()) e->second.m_iSteps = e->second.m_iCounter = iSteps;
  } else if (it != m_mapColumnSteps.end()) {
    // A count of zero or less stops watching the column and drops its stored texts. Keys still in
    // m_setActive are left here; the next Step finds no entry for them and removes them.
    for (auto& [m, entries] : m_mapEntries) entries.erase(iColumn);
    m_mapColumnSteps.erase(it);
  }
}

// Tells whether a cell should be drawn in the flash colour now, and remembers its text for the
// next comparison. With 5 steps, a text going from 100 to 101 sets the counter to 0 and returns
// true; after five calls of Step the same text returns false. The comparison is on the formatted
// text, so a change that rounding hides does not flash.
bool CReportCellFlash::Check(CMerch* pMerch, int iColumn, const CString& StrText, int iRow, T_Entry* pOut) {
  auto steps = m_mapColumnSteps.find(iColumn);
  if (steps == m_mapColumnSteps.end()) return false;
  EntryMap& entries = m_mapEntries[pMerch];
  auto it = entries.find(iColumn);
  bool changed;
  // A cell seen for the first time has no earlier text to compare with. It starts with a full
  // counter, that is not flashing, and flashes only if m_bFirstValueFlash asks for it.
  if (it == entries.end()) {
    T_Entry fresh;
    fresh.m_iSteps = fresh.m_iCounter = steps->second;
    it = entries.emplace(iColumn, fresh).first;
    changed = m_bFirstValueFlash;
  } else {
    changed = it->second.m_StrText != StrText;
  }
  T_Entry& e = it->second;
  e.m_StrText = StrText;
  // The row is kept for the Step callback, which has to find the cell again on the screen. It is
  // the row of the latest Check.
  e.m_iRow = iRow;
  // A further change during a flash starts the count again, so the flash is prolonged.
  if (changed) e.m_iCounter = 0;
  if (pOut) *pOut = e;
  const bool flashing = e.m_iCounter < e.m_iSteps;
  // Step visits only the keys in this set. Inserting a key that is already there changes nothing.
  if (flashing) m_setActive.insert({pMerch, iColumn});
  return flashing;
}

// Advances each running flash by one step. The callback also runs on the step that reaches the
// limit, 4 to 5 of 5, so the cell is drawn once more in its normal colour; the key itself leaves
// the set on the following call.
void CReportCellFlash::Step(StepCallback pCallback, void* pUser) {
  std::vector<std::pair<CMerch*, int>> done;
  for (const auto& key : m_setActive) {
    auto m = m_mapEntries.find(key.first);
    T_Entry* e = nullptr;
    if (m != m_mapEntries.end())
      if (auto it = m->second.find(key.second); it != m->second.end()) e = &it->second;
    if (!e || e->m_iCounter >= e->m_iSteps) {
      // Finished keys are gathered and erased after the loop, because erasing the current element
      // would invalidate the iterator the loop is standing on.
      done.push_back(key);
      continue;
    }
    ++e->m_iCounter;
    if (pCallback) pCallback(key.first, key.second, *e, pUser);
  }
  for (const auto& key : done) m_setActive.erase(key);
}

// ---- construction and the window ----

CIoViewHKFuturesReport::CIoViewHKFuturesReport() {
  (void)s_bFuturesRegistered;
  // The view owns the box picture: it is loaded here, lent to the box in OnCreate and deleted in
  // the destructor.
  CString path;
  if (CSkinManager::Ins().GetImagePath(79, path, CString()) && !path.IsEmpty()) {
    m_pImgBox = Gdiplus::Image::FromFile(path, FALSE);
    // GDI+ can return an object for a file it could not read, so the status is tested as well.
    // After this, a null pointer means there is no picture.
    if (m_pImgBox && m_pImgBox->GetLastStatus() != Gdiplus::Ok) {
      delete m_pImgBox;
      m_pImgBox = nullptr;
    }
  }
  // Paired with DelNotify in the destructor, so the scheme does not keep a pointer to a view that
  // is gone.
  CReportScheme::Instance()->AddNotify(this);
}

CIoViewHKFuturesReport::~CIoViewHKFuturesReport() {
  delete m_pImgBox;
  m_pImgBox = nullptr;
  // Gives back the key spirit in case the view is destroyed while it still holds it.
  SetKeySpiritOwner(false, 6);
  CReportScheme::Instance()->DelNotify(this);
}

// Builds the child windows with empty rectangles; RecalcLayout gives them their places later.
// Returning -1 makes the window creation fail, which happens if the base class or either grid
// cannot be created.
int CIoViewHKFuturesReport::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  // Keeps the view's own painting off the areas covered by its child windows.
  ModifyStyle(0, WS_CLIPCHILDREN);
  CRect rc(0, 0, 0, 0);
  m_Box.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_MULTILINE, rc, this, kBoxId);
  m_Box.SetImage(m_pImgBox);
  m_Box.SetButtonClickedMessageId(kBoxClickMessage);
  m_Box.SetOwner(this);
  // Starts at 0, so a lookup that sets nothing still passes a defined colour on to the box.
  unsigned long edit = 0;
  CSkinManager::Ins().GetOneColor(47, edit);
  m_Box.SetBkColorref(edit);
  if (const LOGFONT* lf = GetIoViewFont(ESFNormal)) m_BoxFont.CreateFontIndirect(lf);
  if (m_BoxFont.GetSafeHandle()) m_Box.SetFont(&m_BoxFont);
  m_XSBSpot.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, &rc, kSpotBarId);
  m_XSBSpot.SetScrollRange(0, 10);
  // Setup shared by the spot grid and the contract list. It reports failure to the caller, which
  // then gives up the creation.
  auto grid = [&](CGridCtrlNormalSys& g, UINT id, const UINT formats[4]) {
    if (!g.Create(rc, this, id, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return false;
    g.SetDefCellWidth(50);
    g.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
    g.SetFlashEnabled(FALSE);
    int k = 0;
    // The loop order has to match the order of the formats array: normal cells, then fixed column,
    // fixed row and corner. Changing either one alone would give cells the wrong format.
    for (BOOL r : {FALSE, TRUE})
      for (BOOL c : {FALSE, TRUE}) {
        CGridDefaultCell* d = g.GetDefaultCell(r, c);
        d->SetFormat(formats[k++]);
        // Only the normal cells take the view's text and background colours here; the three fixed
        // kinds keep the default colour.
        d->SetTextClr(r || c ? CLR_DEFAULT : GetIoViewColor(ESCText));
        d->SetBackClr(r || c ? CLR_DEFAULT : GetIoViewColor(ESCBackground));
        if (const LOGFONT* lf = GetIoViewFont(r ? ESFNormal : ESFBig)) d->SetFont(lf);
      }
    g.SetGridBkColor(GetIoViewColor(ESCBackground));
    g.SetHeaderSort(FALSE);
    g.SetCallBack(this);
    g.ShowGridLines(TRUE);
    return true;
  };
  // formats: normal, fixed column, fixed row, corner
  const UINT spotFormats[4] = {2086, 2085, 2069, 2069};
  if (!grid(m_Spot, kSpotId, spotFormats)) return -1;
  // The spot grid gets a horizontal bar and no vertical one, since it has just a header and a
  // single data row.
  m_Spot.SetXScrollBars(&m_XSBSpot, nullptr);
  m_Spot.SetListMode(FALSE);
  m_Spot.SetFixedColumnCount(1);
  m_Spot.SetFixedRowCount(1);
  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY | SBS_VERT, this, &rc, kVScrollId);
  m_XSBHorz.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, &rc, kHScrollId);
  for (CXScrollBar* b : {&m_XSBVert, &m_XSBHorz}) b->SetScrollRange(0, 10);
  const UINT listFormats[4] = {2084, 2084, 2068, 2068};
  if (!grid(m_List, kListId, listFormats)) return -1;
  // In virtual mode the list holds no texts of its own. It asks for each cell through
  // LVN_GETDISPINFOW, which OnListDispInfo answers from FillCell.
  m_List.SetVirtualMode(TRUE);
  for (CXScrollBar* b : {&m_XSBVert, &m_XSBHorz}) {
    // The bars belong to the list, which they scroll, while the view is added as a listener so
    // that it can ask for quotes after a scroll.
    b->SetOwner(&m_List);
    b->AddMsgListener(m_hWnd);
  }
  m_List.SetXScrollBars(&m_XSBHorz, &m_XSBVert);
  m_List.SetListMode(TRUE);
  // A starting value; InitGrids replaces it with the count that the report scheme gives.
  m_List.SetFixedColumnCount(2);
  m_List.SetFixedRowCount(1);
  // The captions must exist before InitGrids, because SetSpotHeader copies them into the header
  // cells.
  TranslateSpotCaptions();
  InitGrids(true);
  // Posted instead of called, so the product is applied from the message loop after creation has
  // finished.
  PostMessage(kOpenMessage, 0, 0);
  // The time is in milliseconds, so the contracts are asked for again every two minutes. OnTimer
  // leaves the request out when it is not trading time.
  SetTimer(kRefreshTimer, 120000, nullptr);
  return 0;
}

// Sets each caption back to its plain form, the volume column included. A caller that wants the
// combined caption for HSI has to call SetVolumeCaption afterwards, as OnUiUpdateMsg does.
void CIoViewHKFuturesReport::TranslateSpotCaptions() {
  CLanguage& lg = CLanguage::GetInistance();
  for (int i = 0; i < kSpotColumns; ++i)
    m_aSpotCaptions[i] = kSpotTable[i].key ? lg.TranslateText(kSpotTable[i].key, kSpotTable[i].text) : CString();
}

void CIoViewHKFuturesReport::SetSpotHeader(int i) {
  m_Spot.SetColumnWidth(i, kSpotTable[i].width);
  if (CGridCellBase* cell = m_Spot.GetCell(0, i)) {
    cell->SetBackClr(GetIoViewColor(ESCBackground));
    cell->SetTextClr(GetIoViewColor(ESCText));
    cell->SetText(m_aSpotCaptions[i]);
    // The id travels in the cell data. UpdateSpotRow skips a column whose header has id 0.
    cell->SetData(kSpotTable[i].id);
    cell->SetFormat(kSpotTable[i].format);
  }
}

// With bResize the grids get their columns, rows, widths, flash steps and flash timer. Without it
// only captions and colours are written again, which is what a change of language or skin needs.
// Nothing happens until both grids have a window.
void CIoViewHKFuturesReport::InitGrids(bool bResize) {
  if (!m_Spot.GetSafeHwnd() || !m_List.GetSafeHwnd()) return;
  if (bResize) {
    m_Spot.SetColumnCount(kSpotColumns);
    m_Spot.SetRowCount(2);
  }
  for (int i = 0; i < kSpotColumns; ++i) SetSpotHeader(i);
  // This cell names the row. UpdateSpotRow passes over the first column, so the text set here
  // stays when quotes arrive.
  if (CGridCellBase* cell = m_Spot.GetCell(1, 0)) {
    cell->SetBackClr(GetIoViewColor(ESCBackground));
    cell->SetTextClr(GetIoViewColor(ESCText));
    cell->SetText(CLanguage::GetInistance().TranslateText(u"IoViewHKFuturesReport_979_0", u"现货"));
  }
  m_Spot.Refresh();
  if (bResize) {
    int fixed = 0;
    CReportScheme::Instance()->GetReportHeadInfoList(m_iReportType, m_aColumns, fixed);
    // The scheme's fixed count is held to the number of columns, so a short or empty scheme cannot
    // fix more columns than there are.
    m_List.SetFixedColumnCount(std::min<int>(fixed, static_cast<int>(m_aColumns.GetSize())));
    m_List.SetFixedRowCount(1);
    m_List.DeleteNonFixedRows();
    m_List.SetColumnCount(static_cast<int>(m_aColumns.GetSize()));
    // These ids are the latest price, the change, the change in percent, the bid and the ask, as
    // built in BuildCell. With five steps and the one-second timer below, a flash lasts about five
    // seconds.
    for (int id : {6, 14, 15, 28, 29}) m_Flash.SetColumnSteps(id, 5);
    SetTimer(kFlashTimer, 1000, nullptr);
    for (int c = 0; c < m_aColumns.GetSize(); ++c) m_List.SetColumnWidth(c, m_aColumns[c].m_iHeadWidth);
    m_List.AutoSizeRows();
  }
  m_Spot.Refresh();
  m_List.Refresh();
}

void CIoViewHKFuturesReport::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

// Places everything from the top left. For a client area starting at 0, the title spans 0 to 48,
// the product box 53 to 253, and the spot grid begins at 277. The band height comes out of the
// measured spot grid, and the list takes what is left below it.
void CIoViewHKFuturesReport::RecalcLayout() {
  CRect c;
  GetClientRect(&c);
  m_RectTitle = m_RectName = m_RectTotals = m_RectBox = CRect(0, 0, 0, 0);
  // Row height used when there is no box font yet.
  int h = 16;
  if (CClientDC dc(this); m_BoxFont.GetSafeHandle()) {
    CFont* old = dc.SelectObject(&m_BoxFont);
    // At least 1, because the list height is divided by this value further down.
    h = std::max(1, static_cast<int>(dc.GetTextExtent(u"行高度测试").cy));
    // The font is taken out again before the device context goes away, since GDI objects must not
    // stay selected in a context that is released.
    dc.SelectObject(old);
  }
  m_RectTitle = CRect(c.left, kFtBoxTop + 3, kFtTitleWidth, kFtBoxTop + 3 + kFtRowGap);
  m_RectBox = CRect(m_RectTitle.right + 5, kFtBoxTop, m_RectTitle.right + 5 + kFtBoxWidth, kFtBoxTop + 26);
  if (m_Box.GetSafeHwnd()) {
    m_Box.SetEditArea(30, 0, 15, 0, m_RectBox.Width() - 2, m_RectBox.Height() - 2);
    m_Box.MoveWindow(&m_RectBox);
  }
  m_RectName = CRect(c.left, m_RectBox.top + kFtRowGap + 5, m_RectBox.right + 17, m_RectBox.bottom + kFtRowGap + 5);
  CRect spot(m_RectBox.right + 24, kFtBoxTop, c.right, 80 - 5);
  // Caps the grid's width at 620. In a client area 1200 wide, 923 pixels are free from 277 on, so
  // the right edge moves to 897 and the totals start at 917.
  if (spot.Width() >= kFtSpotMax) spot.right = spot.left + kFtSpotMax;
  if (m_Spot.GetSafeHwnd()) {
    // Placed twice: the rows are sized once the grid has its width, and only then is the virtual
    // height known that gives the final bottom edge.
    m_Spot.MoveWindow(&spot);
    m_Spot.AutoSizeRows();
    spot.bottom = spot.top + m_Spot.GetVirtualHeight() + 20;
    m_Spot.MoveWindow(&spot);
    // The band is at least 80 high. A virtual height of 40 would give 65 and so becomes 80, while
    // 70 gives 95.
    m_iBandHeight = std::max(80, static_cast<int>(m_Spot.GetVirtualHeight()) + 25);
  }
  m_RectTotals = CRect(spot.right + 20, spot.top, c.right, spot.bottom);
  // In a narrow window nothing is left beside the spot grid. The empty rectangle tells OnPaint to
  // leave the totals out.
  if (m_RectTotals.Width() <= 0) m_RectTotals.SetRectEmpty();
  CRect list(c.left, c.top + m_iBandHeight, c.right, std::max(c.bottom, c.top + m_iBandHeight));
  const int before = m_iRowsPerPage;
  // The extra one counts the row that is cut off at the bottom. A list 400 high with rows of 18
  // gives 22 + 1 = 23.
  m_iRowsPerPage = std::max(0, static_cast<int>(list.Height()) / h + 1);
  hkview::PlaceGridWithBars(m_List, m_XSBHorz, m_XSBVert, list, kFtBar);
  // A taller page shows more rows, so quotes are asked for again. Before the first open this is
  // skipped, as OnOpen makes the request itself through ApplyProduct.
  if (m_iRowsPerPage > before && m_iOpened) RequestContracts();
}

// Builds the line under the product box. A display name set by ApplyProduct comes first, then the
// underlying's name, and the underlying's trade code is added if it has one. Failing that, the
// first contract supplies the code or the whole text. With neither underlying nor contracts, the
// text is the message that no product was found, or empty.
CString CIoViewHKFuturesReport::GetNameText() {
  CString text = m_Selection.m_StrDisplayName;
  CMerch* u = m_Selection.m_pUnderlying;
  if (text.IsEmpty() && u) text = CUtilTool::GetInistance().GetMerchNameUseLanguage(*u);
  if (u && !u->m_StrTradeCode.IsEmpty()) {
    text += u" " + u->m_StrTradeCode;
  } else if (!m_Selection.m_aContracts.empty() && m_Selection.m_aContracts[0]) {
    CMerch* first = m_Selection.m_aContracts[0];
    // With no name so far, or no trade code on the first contract, the text is replaced by that
    // contract's own name. If there was a name before but the code is missing, the first two
    // characters of the second contract's trade code are added, so ABCD would give AB.
    if (text.IsEmpty() || first->m_StrTradeCode.IsEmpty()) {
      const bool had = !text.IsEmpty();
      text = CUtilTool::GetInistance().GetMerchNameUseLanguage(*first);
      if (!text.IsEmpty() && !first->m_StrTradeCode.IsEmpty())
        text += u" " + first->m_StrTradeCode;
      else if (had && m_Selection.m_aContracts.size() >= 2 && m_Selection.m_aContracts[1] &&
               !m_Selection.m_aContracts[1]->m_StrTradeCode.IsEmpty())
        text += u" " + m_Selection.m_aContracts[1]->m_StrTradeCode.Left(2);
    } else {
      // Here the underlying's name is kept and only the code comes from the first contract.
      text += u" " + first->m_StrTradeCode;
    }
  }
  return text;
}

void CIoViewHKFuturesReport::OnPaint() {
  // Constructed before the gate on purpose: it validates the update region, so returning early
  // does not make Windows send WM_PAINT again and again.
  CPaintDC dc(this);
  if (!hkview::PaintGate(*this, IsInViewSizing())) return;
  CRect rc;
  GetClientRect(&rc);
  // Only the header band is drawn here; the list below it paints itself.
  rc.bottom = std::min(rc.bottom, static_cast<LONG>(rc.top + m_iBandHeight));
  // Cut out of the clip region so the final copy does not draw over the product box.
  if (m_Box.GetSafeHwnd()) dc.ExcludeClipRect(&m_RectBox);
  hkview::CBackBuffer buffer(dc, rc);
  CDC& mem = buffer.dc();
  mem.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
  mem.SetBkMode(TRANSPARENT);
  mem.SetTextColor(GetIoViewColor(ESCText));
  CFont* oldFont = mem.SelectObject(m_BoxFont.GetSafeHandle() ? &m_BoxFont : GetIoViewFontObject(ESFNormal));
  CLanguage& lg = CLanguage::GetInistance();
  if (!m_RectTitle.IsRectEmpty())
    mem.DrawText(lg.TranslateText(u"IoViewHKFuturesReport_311_0", u"期货"), &m_RectTitle, 2086);
  if (!m_RectName.IsRectEmpty()) {
    CFont* f = mem.SelectObject(GetIoViewFontObject(ESFSmall));
    mem.DrawText(GetNameText(), &m_RectName, 2085);
    mem.SelectObject(f);
  }
  if (!m_RectTotals.IsRectEmpty() && m_RectTotals.Width() > 0 && m_RectTotals.Height() > 0) {
    CString a, b;
    a.Format(u"%s: %s", lg.TranslateText(u"IoViewHKFuturesReport_331_0", u"总成交量").GetString(),
             Float2MorvaneString2(m_iStyleIndex, m_Selection.m_fTotalVolume, 0, 0, 0).GetString());
    b.Format(u"%s: %s", lg.TranslateText(u"IoViewHKFuturesReport_332_0", u"总未平仓").GetString(),
             Float2MorvaneString2(m_iStyleIndex, m_Selection.m_fTotalHolding, 0, 0, 0).GetString());
    CRect up = m_RectTotals, down = m_RectTotals;
    // The totals area is halved, volume above and open interest below.
    up.bottom = down.top = m_RectTotals.top + m_RectTotals.Height() / 2;
    mem.DrawText(a, &up, 2084);
    mem.DrawText(b, &down, 2084);
  }
  dc.BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  // The earlier font goes back before the back buffer is destroyed at the end of the function.
  mem.SelectObject(oldFont);
  // The child windows are redrawn at once, after the band is on the screen.
  for (CWnd* w : {static_cast<CWnd*>(&m_List), static_cast<CWnd*>(&m_XSBSpot), static_cast<CWnd*>(&m_Spot),
                  static_cast<CWnd*>(&m_Box)})
    if (w->GetSafeHwnd()) w->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Each window is tested first, so this may be called before creation or when only some of the
// controls exist.
void CIoViewHKFuturesReport::RefreshAll() {
  if (m_Spot.GetSafeHwnd()) m_Spot.Refresh();
  if (m_List.GetSafeHwnd()) m_List.Refresh();
  for (CWnd* w : {static_cast<CWnd*>(&m_Box), static_cast<CWnd*>(&m_XSBVert), static_cast<CWnd*>(&m_XSBHorz)})
    if (w->GetSafeHwnd()) w->Invalidate();
  if (GetSafeHwnd()) Invalidate();
}

// ---- product ----

LRESULT CIoViewHKFuturesReport::OnOpen(WPARAM, LPARAM) {
  // Set before anything else. RecalcLayout and FromXml look at it to tell whether a product may be
  // applied or asked for already.
  m_iOpened = 1;
  // a view opened without a product (inserted, not read from a page) starts on the first one listed
  if (m_Selection.m_StrPendingInput.IsEmpty())
    ForEachContract(GetCenterManager(), [&](CMerch& m) {
      // The walk cannot be stopped, so the test makes the first non-empty product code win and
      // lets the remaining contracts pass by.
      if (m_Selection.m_StrPendingInput.IsEmpty()) m_Selection.m_StrPendingInput = ProductCode(m);
    });
  if (m_Selection.m_StrPendingInput.IsEmpty()) {
    ResetRows();
    return 0;
  }
  // ApplyProduct reads the product from the box, not from the pending input, which ResetProduct
  // clears. The code therefore has to be in the box before the call.
  m_Box.SetTipText(m_Selection.m_StrPendingInput);
  if (m_Selection.m_StrPendingInput.CompareNoCase(u"HSI") == 0) SetVolumeCaption(5, true);
  ApplyProduct();
  return 0;
}

void CIoViewHKFuturesReport::SetVolumeCaption(int iColumn, bool bBoth) {
  if (iColumn < 0 || iColumn >= kSpotColumns) return;
  CLanguage& lg = CLanguage::GetInistance();
  // The combined caption uses its own text as the translation key, while the plain one has a
  // normal key.
  m_aSpotCaptions[iColumn] =
      bBoth ? lg.TranslateText(u"总成交量/额", u"总成交量/额") : lg.TranslateText(u"IoViewHKFuturesReport_92_0", u"总成交量");
  if (m_Spot.GetSafeHwnd()) SetSpotHeader(iColumn);
}

// Loads the product whose code stands in the box: finds its contracts and underlying, resets the
// rows and asks for the data. Returns false for an empty box or an unknown code; the previous
// product has been cleared by then in both cases.
bool CIoViewHKFuturesReport::ApplyProduct() {
  ResetProduct();
  const CString text = m_Box.GetTipText();
  if (text.IsEmpty()) return false;
  m_Selection.m_StrPendingInput = text;
  CAbsCenterManager* c = GetCenterManager();
  std::vector<CMerch*> found;
  ForEachContract(c, [&](CMerch& m) {
    // The comparison ignores case, so a code typed or saved in lower case finds the same
    // contracts.
    if (ProductCode(m).CompareNoCase(text) == 0) found.push_back(&m);
  });
  if (!found.empty()) {
    if (!UnderlyingCode(*found[0]).IsEmpty()) {
      CMerch* u = nullptr;
      // Taken from the first contract in market order, before the sort below. If the lookup fails,
      // the underlying stays null and the spot row stays blank.
      if (c && c->GetMerchManager().FindMerch(UnderlyingCode(*found[0]), u)) m_Selection.m_pUnderlying = u;
    }
    // The sort is stable, so contracts with equal keys keep their market order: keys 3, 1, 3
    // become 1, 3, 3 with the two 3s in the order they were found.
    std::stable_sort(found.begin(), found.end(), [](CMerch* a, CMerch* b) { return OrderKey(*a) < OrderKey(*b); });
    m_Selection.m_aContracts = found;
  }
  const bool result = m_Selection.m_pUnderlying || !m_Selection.m_aContracts.empty();
  if (!result)
    m_Selection.m_StrDisplayName =
        CLanguage::GetInistance().TranslateText(u"IoViewHKFuturesReport_2561_0", u"没有找到商品");
  // Kept even when nothing was found, so ToXml saves the code that was entered.
  m_Selection.m_StrAppliedCode = text;
  ResetRows();
  // Must come before RequestContracts. It marks the contracts whose finance file it asks for, and
  // the next call then does not ask for the same file a second time.
  RequestMissing(false);
  RequestContracts();
  InvalidateRect(&m_RectName, FALSE);
  return result;
}

// Empties the view before another product is loaded. The flash entries and cached cells are keyed
// by contract pointer, so they go together with the contracts.
void CIoViewHKFuturesReport::ResetProduct() {
  m_Selection.m_aContracts.clear();
  m_Selection.m_pUnderlying = nullptr;
  m_Selection.m_StrDisplayName.Empty();
  m_Selection.m_StrAppliedCode.Empty();
  m_Selection.m_StrPendingInput.Empty();
  m_Flash.Clear();
  m_Cache.Clear();
  if (m_List.GetSafeHwnd()) {
    m_List.SetRowCount(m_List.GetFixedRowCount() + std::max<int>(0, kMinRows));
    m_List.ScrollCellToTopLeft(m_List.GetFixedRowCount(), m_List.GetFixedColumnCount());
  }
  // The underlying is null at this point, so this blanks the values of the spot row.
  UpdateSpotRow(m_Selection.m_pUnderlying, 1);
  RefreshAll();
}

void CIoViewHKFuturesReport::ResetRows() {
  m_Cache.Clear();
  if (m_List.GetSafeHwnd()) {
    // At least kMinRows rows are shown. FillCell gives the rows beyond the last contract a blank
    // text.
    m_List.SetRowCount(m_List.GetFixedRowCount() +
                       std::max(static_cast<int>(m_Selection.m_aContracts.size()), kMinRows));
    m_List.Refresh();
  }
  UpdateSpotRow(m_Selection.m_pUnderlying, 1);
  if (m_Spot.GetSafeHwnd()) m_Spot.InvalidateFromRow(1);
  // The totals start from zero again. A caller that wants them on the screen straight away has to
  // run UpdateTotalVolume and UpdateTotalHolding after this, as OnVDataForceUpdate does.
  m_Selection.m_fTotalVolume = m_Selection.m_fTotalHolding = 0.f;
}

// The contracts come first in row order and the underlying last. Requests, the scroll check and
// the trading-time test share this list, so its order has to stay the same from call to call.
CArray<CMerch*> CIoViewHKFuturesReport::GetMerchs() {
  CArray<CMerch*> out;
  for (CMerch* m : m_Selection.m_aContracts)
    if (m) out.Add(m);
  if (m_Selection.m_pUnderlying) out.Add(m_Selection.m_pUnderlying);
  return out;
}

// Returns null when there is no contract, no centre manager, no underlying code or no match, so
// callers test a single result.
CMerch* CIoViewHKFuturesReport::FindUnderlying(CMerch* pContract) {
  CAbsCenterManager* c = GetCenterManager();
  if (!pContract || !c || UnderlyingCode(*pContract).IsEmpty()) return nullptr;
  CMerch* u = nullptr;
  return c->GetMerchManager().FindMerch(UnderlyingCode(*pContract), u) ? u : nullptr;
}

// The underlying's quotes matter to the list only when this column is shown, so requests and
// updates ask here before they look up an underlying.
bool CIoViewHKFuturesReport::HasBasisColumn() const {
  for (INT_PTR i = 0; i < m_aColumns.GetSize(); ++i)
    if (m_aColumns[i].m_eReportHeader == kBasisColumn) return true;
  return false;
}

namespace {
// A record whose first slot is empty counts as missing, just like no record at all.
bool FinanceMissing(const CMerch* m) { return !m->m_pFinanceDataNew || m->m_pFinanceDataNew->m_StrSlot0.IsEmpty(); }
}  // namespace

// Subscribes to the contracts and the underlying and asks for their quotes. The contract list and
// top row are noted first, so that a later scroll notice can tell whether anything is different.
void CIoViewHKFuturesReport::RequestContracts() {
  const CArray<CMerch*> merchs = GetMerchs();
  m_aAskedContracts.assign(merchs.GetData(), merchs.GetData() + merchs.GetSize());
  m_iAskedTopRow = m_List.GetSafeHwnd() ? m_List.GetTopLeftNonFixedCell().row : -1;
  // Drops the earlier subscriptions, so merchs of a previous product are not carried along with
  // the new ones.
  ClearAttendMerchs();
  const bool basis = HasBasisColumn();
  CMmiReqRealtimePrice req;
  // Goes along with each added key. If it is still true after the loop, the request holds no key
  // and is not sent.
  bool first = true;
  for (INT_PTR i = 0; i < merchs.GetSize(); ++i) {
    CMerch* m = merchs[i];
    CSmartAttendMerch a;
    a.m_pMerch = m;
    a.m_uiDataKinds = 8;
    AddAttendMerch(a);
    hklist::AddPriceKey(req, first, m);
    if (basis)
      if (CMerch* u = FindUnderlying(m)) hklist::AddPriceKey(req, first, u);
    // a contract without a file is asked for it once
    if (FinanceMissing(m) && m_setFinanceAsked.insert(m).second) {
      // The insert in the condition succeeds only the first time, so the two-minute refresh does
      // not ask again for a file that never arrives.
      CMmiReqPublicFile file;
      file.m_iMarketId = m->m_iMarketId;
      file.m_StrMerchCode = m->m_StrMerchCode;
      file.m_ePublicFileType = EPFTFinance;
      DoRequestViewData(&file, true, true);
    }
  }
  if (first) return;
  DoRequestViewData(&req, false, true);
  if (CAbsCenterManager* c = GetCenterManager()) c->CommitRequests();
}

// Asks for what is not there yet: quotes for merchs without a price object and finance files for
// those without a record. With bAll it asks for both regardless of what is held.
void CIoViewHKFuturesReport::RequestMissing(bool bAll) {
  const CArray<CMerch*> merchs = GetMerchs();
  const bool basis = HasBasisColumn();
  CMmiReqRealtimePrice req;
  bool first = true;
  for (INT_PTR i = 0; i < merchs.GetSize(); ++i) {
    CMerch* m = merchs[i];
    if (bAll || !m->m_pRealtimePrice) hklist::AddPriceKey(req, first, m);
    if (basis)
      if (CMerch* u = FindUnderlying(m); u && (bAll || !u->m_pRealtimePrice)) hklist::AddPriceKey(req, first, u);
    if (bAll || FinanceMissing(m)) {
      // Noted here too, so RequestContracts does not repeat the request.
      m_setFinanceAsked.insert(m);
      CMmiReqPublicFile file;
      file.m_iMarketId = m->m_iMarketId;
      file.m_StrMerchCode = m->m_StrMerchCode;
      file.m_ePublicFileType = EPFTFinance;
      DoRequestViewData(&file, true, true);
    }
  }
  if (!first) DoRequestViewData(&req, true, true);
}

// ---- updates ----

void CIoViewHKFuturesReport::OnQuoteUpdate(CMerch* p, const T_QuotePushFlag* pFlags) {
  // Keeps the row and header id of the cells built by the latest update, so it starts empty on
  // each call.
  m_aLastRebuilt.clear();
  if (!p || !m_List.GetSafeHwnd()) return;
  const bool basis = HasBasisColumn();
  // The underlying feeds the spot row. The list depends on it just through the basis column, so
  // without that column the work ends here.
  if (p == m_Selection.m_pUnderlying) {
    UpdateSpotRow(p, 1);
    m_Spot.InvalidateFromRow(1);
    if (!basis) return;
  }
  const CCellRange vis = m_List.GetVisibleNonFixedCellRange();
  if (!vis.IsValid()) return;
  bool found = false;
  const int fixedRows = m_List.GetFixedRowCount();
  // Only rows on the screen are rebuilt. A row slot without a contract is passed over.
  for (int r = vis.GetMinRow(); r <= vis.GetMaxRow(); ++r) {
    const int i = r - fixedRows;
    if (i < 0 || i >= static_cast<int>(m_Selection.m_aContracts.size())) continue;
    CMerch* c = m_Selection.m_aContracts[i];
    CMerch* u = basis ? FindUnderlying(c) : nullptr;
    if (p != c && p != u) continue;
    if (p == c) found = true;
    // The quote is that of the underlying, which affects nothing in this row but the basis cell.
    const bool onlyBasis = basis && p != c;
    const BOOL future = CReportScheme::IsFuture(ReportTypeOf(c));
    for (int j = 0; j < m_aColumns.GetSize(); ++j) {
      const int k = m_aColumns[j].m_eReportHeader;
      // Id 0 is the row number, which no quote can change.
      if (k == 0) continue;
      if (onlyBasis && k != kBasisColumn) continue;
      // Leaves out columns whose values were not part of this push. Without flags each column
      // counts as changed.
      if (pFlags && !IsReportHeaderPushed(k, future, pFlags)) continue;
      // Fixed columns stay on the screen but lie outside the visible non-fixed range, so they are
      // tested separately.
      if (j < m_List.GetFixedColumnCount() || (j >= vis.GetMinCol() && j <= vis.GetMaxCol())) {
        T_GridItem built;
        built.crFgClr = built.crBkClr = CLR_DEFAULT;
        BuildCell(c, k, built, r);
        m_aLastRebuilt.push_back({r, k});
        // Only a cell whose content differs from the cached one is drawn again.
        if (m_Cache.Update(c, k, built)) m_List.AddDirtyCell(r, j);
      } else {
        // A column scrolled out of view loses its cached cell instead, so it is built from the new
        // quote when it comes back into view.
        m_Cache.Remove(c, k);
      }
    }
    // A contract has one row, so the search can stop. An underlying may serve several contracts,
    // so for it the loop goes on.
    if (p == c) break;
  }
  if (found && (!pFlags || pFlags->IsBitSet(10) || pFlags->IsBitSet(33))) {
    // Both results are stored first. Calling the two inside the condition would skip the second
    // whenever the first had changed.
    const bool v = UpdateTotalVolume(), h = UpdateTotalHolding();
    if (v || h) InvalidateRect(&m_RectTotals, FALSE);
  }
}

// Marks the merch's row for drawing when a file of type 1 has arrived. Rows outside the view need
// nothing now.
void CIoViewHKFuturesReport::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) {
  if (iFileType != 1 || !pMerch || !m_List.GetSafeHwnd()) return;
  const CCellRange vis = m_List.GetVisibleNonFixedCellRange();
  if (!vis.IsValid()) return;
  for (int r = vis.GetMinRow(); r <= vis.GetMaxRow(); ++r) {
    const int i = r - m_List.GetFixedRowCount();
    if (i >= 0 && i < static_cast<int>(m_Selection.m_aContracts.size()) && m_Selection.m_aContracts[i] == pMerch)
      m_List.AddDirtyRow(r);
  }
}

void CIoViewHKFuturesReport::OnVDataForceUpdate() {
  InitGrids(false);
  ResetRows();
  // shown again by any road: the totals of the quotes held, and the contracts asked again (an
  // inserted view has them without a merch of its own)
  UpdateTotalVolume();
  UpdateTotalHolding();
  if (m_pMerchXml || !GetMerchs().IsEmpty()) RequestContracts();
  RefreshAll();
}

// Accepts the twelve letters used as futures month codes, F for January to Z for December. A code
// ending in a digit or a small letter does not count, and neither does an empty one.
bool CIoViewHKFuturesReport::EndsInMonthLetter(const CString& StrCode) {
  if (StrCode.IsEmpty()) return false;
  const char16_t last = StrCode[StrCode.GetLength() - 1];
  return std::u16string(u"FGHJKMNQUVXZ").find(last) != std::u16string::npos;
}

// Adds up all contracts of the product, not just the visible rows. Contracts without a quote, or
// whose code does not end in a month letter, add nothing.
float CIoViewHKFuturesReport::GetTotalVolume() {
  float sum = 0.f;
  for (CMerch* c : m_Selection.m_aContracts)
    if (c && c->m_pRealtimePrice && EndsInMonthLetter(c->m_StrMerchCode)) sum += c->m_pRealtimePrice->m_fVolumeTotal;
  return sum;
}

float CIoViewHKFuturesReport::GetTotalHolding() {
  float sum = 0.f;
  for (CMerch* c : m_Selection.m_aContracts)
    if (c && c->m_pRealtimePrice && EndsInMonthLetter(c->m_StrMerchCode)) sum += c->m_pRealtimePrice->m_fHoldCur;
  return sum;
}

bool CIoViewHKFuturesReport::UpdateTotalVolume() {
  const float v = GetTotalVolume();
  // An exact comparison is enough here: it only decides whether the totals area is painted again.
  const bool changed = v != m_Selection.m_fTotalVolume;
  m_Selection.m_fTotalVolume = v;
  return changed;
}

bool CIoViewHKFuturesReport::UpdateTotalHolding() {
  const float v = GetTotalHolding();
  const bool changed = v != m_Selection.m_fTotalHolding;
  m_Selection.m_fTotalHolding = v;
  return changed;
}

// Fills one data row of the spot grid by the ids in its header cells. Without a merch the value
// cells are blanked; a merch without a quote is shown from a default price object.
void CIoViewHKFuturesReport::UpdateSpotRow(CMerch* pMerch, int iRow) {
  if (!m_Spot.GetSafeHwnd() || iRow < 1 || iRow >= m_Spot.GetRowCount()) return;
  CRealtimePrice q;
  if (pMerch && pMerch->m_pRealtimePrice) q = *pMerch->m_pRealtimePrice;
  const int d = pMerch ? pMerch->m_iSaveDec : 0;
  for (int c = 0; c < m_Spot.GetColumnCount(); ++c) {
    CGridCellBase* head = m_Spot.GetCell(0, c);
    CGridCellBase* cell = m_Spot.GetCell(iRow, c);
    if (!head || !cell) continue;
    const int id = static_cast<int>(head->GetData());
    if (id == 0) continue;
    CString t;
    if (pMerch) {
      switch (id) {
        case 1: t = Float2String(q.m_fPriceOpen, d, 0, 1, 0); break;
        case 2: t = Float2String(q.m_fPriceHigh, d, 0, 1, 0); break;
        case 3: t = Float2String(q.m_fPriceLow, d, 0, 1, 0); break;
        case 4: t = Float2String(q.m_fPriceNew, d, 0, 1, 0); break;
        case 5: t = Float2MorvaneString2(m_iStyleIndex, q.m_fVolumeTotal, 0, 1, 0); break;
        case 6: t = Float2String(q.m_fPricePrevClose, d, 0, 1, 0); break;
        case 7:
          // The change needs both prices. With a latest price of 100.5 and a previous close of 100
          // it is 0.5; if either is zero, the cell stays blank.
          if (!NearZero(q.m_fPriceNew) && !NearZero(q.m_fPricePrevClose))
            t = u" " + Float2SymbolString(q.m_fPriceNew - q.m_fPricePrevClose, 0, d, 0, 0, 0, 0);
          break;
        default: break;
      }
    }
    cell->SetText(t);
    cell->SetBackClr(GetIoViewColor(ESCBackground));
    // The change column is left with the default colour, while the others take the view's text
    // colour.
    cell->SetTextClr(id == 7 ? CLR_DEFAULT : GetIoViewColor(ESCText));
    if (auto* s = dynamic_cast<CGridCellSys*>(cell)) s->SetNormalFontIndex(2);
    if (id == 7) m_Spot.RedrawCell(iRow, c);
  }
}

// ---- cells ----

float CIoViewHKFuturesReport::BidAskRatio(const float afBid[5], const float afAsk[5]) {
  // Weighs the five bid volumes against the five ask volumes as a percentage. Bids of 300 and asks
  // of 100 give (300 - 100) * 100 / 400 = 50; with no volume on either side the result is 0. The
  // sums are cut to whole numbers after each addition, so 10.6 + 10.6 counts as 20.
  long long b = 0, a = 0;
  for (int i = 0; i < 5; ++i) {
    b = static_cast<long long>(static_cast<double>(b) + afBid[i]);
    a = static_cast<long long>(static_cast<double>(a) + afAsk[i]);
  }
  return a + b != 0 ? static_cast<float>(b - a) * 100.f / static_cast<float>(b + a) : 0.f;
}

// Builds text, format and base colour for one header id from the contract's quote and finance
// record. The flash colour and the sign handling come later in FillCell, so they are not part of
// what is built here. An id without a case gives an empty text.
void CIoViewHKFuturesReport::BuildCell(CMerch* c, int id, T_GridItem& Item, int iRow) {
  // Works on copies, with default objects in place of a missing quote or record, so the cases
  // below need no null tests for them.
  CRealtimePrice q;
  if (c && c->m_pRealtimePrice) q = *c->m_pRealtimePrice;
  CFinanceDataNew f;
  if (c && c->m_pFinanceDataNew) f = *c->m_pFinanceDataNew;
  const int rt = ReportTypeOf(c);
  const bool hk = CReportScheme::IsHKMerch(rt), future = CReportScheme::IsFuture(rt);
  const DWORD units = future ? 0 : 1;
  const float pc = q.m_fPricePrevClose;
  const int d = c ? c->m_iSaveDec : 0;
  const DWORD style = static_cast<DWORD>(m_iStyleIndex);
  Item.nFormat = 2086;
  Item.crFgClr = CLR_DEFAULT;
  CString& t = Item.strText;
  t.Empty();
  auto colour = [&](int index) { Item.crFgClr = GetIoViewColor(index); };
  // Formats a price with the previous close as the value it is compared to.
  auto against = [&](float v) { return Float2SymbolString(v, pc, d, 0, 1, 0, 0); };
  auto volume = [&](float v) { return hk ? Float2MorvaneString2(style, v, 0, 1, 0) : Float2String(v, 0, units, 1, 0); };
  auto level = [&](float v) { return hk ? Float2MorvaneString(style, v, 0, 0) : Float2String(v, 0, units, 1, 0); };
  const float bid = q.GetBuyPrice();
  switch (id) {
    case 0:
      colour(ESCText);
      // With one header row the grid row equals the contract's number, starting at 1. A negative
      // row leaves the cell empty.
      if (iRow >= 0) t.Format(u"%d", iRow);
      break;
    case 1:
      colour(ESCProductCode);
      if (c) t = c->m_StrMerchCode;
      break;
    case 2: {
      Item.nFormat = 2084;
      colour(ESCProductName);
      if (!c) break;
      t = u"  " + CUtilTool::GetInistance().GetMerchNameUseLanguage(*c);
      CArray<T_Block*, T_Block*> blocks;
      CUserBlockManager::Instance()->GetBlockByMerch(c, blocks);
      // A contract in one of the user's blocks takes the colour of the first block, or the plain
      // text colour if that block has none set.
      if (blocks.GetSize()) Item.crFgClr = blocks[0]->m_clrBlock != CLR_DEFAULT ? blocks[0]->m_clrBlock : GetIoViewColor(ESCText);
      break;
    }
    case 3: colour(ESCYesterdayClose), t = Float2SymbolString(pc, pc, d, 0, 1, 0, 0); break;
    case 4: {
      const float s = q.GetPreSettle();
      colour(ESCYesterdayTotal), t = Float2SymbolString(s, s, d, 0, 1, 0, 0);
      break;
    }
    case 5: colour(ESCStockOpening), t = against(q.m_fPriceOpen); break;
    case 6: colour(ESCLatestPrice), t = against(q.m_fPriceNew); break;
    case 7: colour(ESCAveragePrice), t = against(q.m_fPriceAvg); break;
    case 8: colour(ESCHighest), t = against(q.m_fPriceHigh); break;
    case 9: colour(ESCLowest), t = against(q.m_fPriceLow); break;
    case 10: colour(ESCSingleVolume), t = hk ? Float2MorvaneString2(style, q.m_fVolumeCur, 0, 0, 0) : Float2String(q.m_fVolumeCur, 0, units, 1, 0); break;
    case 11: colour(ESCTotal), t = volume(q.m_fVolumeTotal); break;
    case 12: colour(ESCBank), t = volume(q.m_fAmountTotal); break;
    // the open interest and its change on the day, under the headers that name them
    case 13: colour(ESCText), t = volume(q.m_fHoldCur); break;
    case 32: t = Float2SymbolString(q.m_fHoldCur - q.m_fHoldPrev, 0, 0, 0, 1, 0, 0); break;
    case 14:
      t = u" -";
      // Before the first trade the bid stands in for the latest price. A bid of 101 against a
      // close of 100 gives 1; a latest price of 102 gives 2 with a plus sign in front. With
      // neither price the dash stays.
      if (q.m_fPriceNew == 0.f && bid != 0.f && pc != 0.f) {
        t = Float2SymbolString(bid - pc, 0, d, 0, 0, 0, 0);
      } else if (q.m_fPriceNew != 0.f) {
        t = Float2SymbolString(q.m_fPriceNew - pc, 0, d, 0, 0, 0, 0);
        if (q.m_fPriceNew - pc > 0) t = u"+" + t;
      }
      break;
    case 15:
      t = u" -";
      // The same choice as for the change, as a percentage of the previous close. A latest price
      // of 105 against 100 gives 5 with a plus sign. A close of zero leaves the dash, which also
      // avoids the division.
      if ((q.m_fPriceNew == 0.f || pc == 0.f) && bid != 0.f && pc != 0.f) {
        t = Float2SymbolString((bid - pc) / pc * 100.f, 0, 2, 0, 0, 0, 0);
      } else if (q.m_fPriceNew != 0.f && pc != 0.f) {
        const float v = (q.m_fPriceNew - pc) / pc * 100.f;
        t = Float2SymbolString(v, 0, 2, 0, 0, 0, 0);
        if (v > 0) t = u"+" + t;
      }
      break;
    case 16: {
      colour(ESCAmplitude);
      t = u" -";
      // The day's range as a percentage of the previous close: high 110, low 100 and close 100
      // give 10. Each of the three must be present.
      if (q.m_fPriceHigh != 0.f && q.m_fPriceLow != 0.f && pc != 0.f) {
        const float v = (q.m_fPriceHigh - q.m_fPriceLow) * 100.f / pc;
        t = Float2SymbolString(v, v, 2, 0, 0, 0, 0);
      }
      break;
    }
    case 17: t = Float2SymbolString(q.m_fQuoteValue2, 1, 2, 1, 1, 0, 0); break;
    case 24: {
      float b[5], a[5];
      for (int i = 0; i < 5; ++i) b[i] = q.m_astBuyLevels[i].m_fVolume, a[i] = q.m_astSellLevels[i].m_fVolume;
      t = Float2SymbolString(BidAskRatio(b, a), 0, 2, 0, 1, 0, 0);
      break;
    }
    // the further values by their push bits: 26 is value 8, 24 value 7, 23 value 6
    case 25: t = Float2SymbolString(q.m_afExtValues[8 - 1], 0, 2, 1, 1, 0, 0); break;
    case 26: t = Float2String(q.m_afExtValues[7 - 1], 0, 1, 1, 0); break;
    case 27: t = Float2String(q.m_afExtValues[6 - 1], 0, 1, 1, 0); break;
    case 28: colour(ESCText), t = Float2SymbolString(bid, pc, d, 0, 1, 0, 0); break;
    case 29: colour(ESCText), t = Float2SymbolString(q.GetSellPrice(), pc, d, 0, 1, 0, 0); break;
    case 30: colour(ESCBuyVolume), t = level(q.m_astBuyLevels[0].m_fVolume); break;
    case 31: colour(ESCSellVolume), t = level(q.m_astSellLevels[0].m_fVolume); break;
    case 33: colour(ESCTime), t = hklist::QuoteTimeText(q); break;
    case 49: t = Float2String(f.GetSlotFloat(14), 2, 1, 1, 0); break;
    case 60: t = Float2String(f.GetSlotFloat(16), 2, 1, 1, 0); break;
    case 64: t = Float2String(f.GetSlotFloat(20), 2, 1, 1, 0); break;
    case 70: colour(ESCInsideVolume), t = volume(q.m_fVolumeTotal - q.GetOuterVolume()); break;
    case 71: colour(ESCOutsieVolume), t = volume(q.GetOuterVolume()); break;
    case 75: t = Float2SymbolString(q.m_afExtValues[9 - 1], 0, 2, 1, 1, 0, 0); break;  // push bit 25
    case 89: {
      const float out = q.GetOuterVolume();
      // Inner over outer volume; an outer volume of zero gives 0 instead of a division by zero.
      t = Float2String(out != 0.f ? q.GetInnerVolume() / out : 0.f, 2, 1, 1, 0);
      break;
    }
    // The ids run from the farthest level to the nearest: 90 reads index 4 and 94 reads index 0.
    // The three groups of cases after this count down in the same way.
    case 90: case 91: case 92: case 93: case 94:
      colour(ESCLowest), t = against(q.m_astSellLevels[94 - id].m_fPrice);
      break;
    case 95: case 96: case 97: case 98: case 99:
      colour(ESCVolumn2), t = level(q.m_astSellLevels[99 - id].m_fVolume);
      break;
    case 100: case 101: case 102: case 103: case 104:
      colour(ESCLowest), t = against(q.m_astBuyLevels[104 - id].m_fPrice);
      break;
    case 105: case 106: case 107: case 108: case 109:
      colour(ESCVolumn2), t = level(q.m_astBuyLevels[109 - id].m_fVolume);
      break;
    case 117: t = hk ? Float2MorvaneString2(style, f.GetSlotFloat(8), 2, 1, 0) : Float2String(f.GetSlotFloat(8), 2, units, 1, 0); break;
    case 118: {
      const float r = f.GetSlotFloat(9);
      // A value of 50 is shown as 1 / 50.00, and zero as a dash.
      if (r == 0.f)
        t = u"-";
      else
        t.Format(u"1 / %.2f", r);
      break;
    }
    case 119: colour(ESCText), t = volume(q.m_fHoldCur); break;
    case 120: colour(ESCText), t = volume(q.m_fHoldPrev); break;
    case kBasisColumn: {
      CMerch* u = FindUnderlying(c);
      const float ul = u && u->m_pRealtimePrice ? u->m_pRealtimePrice->m_fPriceNew : 0.f;
      // The contract's price less the underlying's: 20100 against 20000 gives 100. If either has
      // no price yet the value is 0, so a single price is not shown as a difference.
      const float v = q.m_fPriceNew != 0.f && ul != 0.f ? q.m_fPriceNew - ul : 0.f;
      t = Float2SymbolString(v, 0, d, 0, 1, 0, 1);
      break;
    }
    default: break;
  }
  // Gives a lone dash the same leading blank as the dashes set above, so they all look alike to
  // the code that follows.
  if (t == u"-") t = u" -";
}

// Gives the final content of a list cell, for drawing as well as for ShownCell. Header cells come
// from the scheme's columns, contract cells from the cache and BuildCell, and rows past the last
// contract get a blank.
void CIoViewHKFuturesReport::FillCell(int iRow, int iCol, T_GridItem& Item) {
  if (m_aColumns.GetSize() == 0 || iCol < 0 || iCol >= m_aColumns.GetSize()) return;
  Item.lParam = 0;
  const int id = m_aColumns[iCol].m_eReportHeader;
  if (iRow < m_List.GetFixedRowCount()) {
    Item.nFormat = 2085;
    Item.crFgClr = GetIoViewColor(ESCText);
    Item.crBkClr = GetIoViewColor(ESCGridFixedBk);
    // The header cell carries its column id along with its text.
    Item.lParam = id;
    Item.strText = CLanguage::GetInistance().TranslateText(m_aColumns[iCol].m_StrHeadName, m_aColumns[iCol].m_StrHeadName);
    return;
  }
  const int index = iRow - m_List.GetFixedRowCount();
  if (index < 0 || index >= static_cast<int>(m_Selection.m_aContracts.size()) || !m_Selection.m_aContracts[index]) {
    Item.strText = u" ";
    return;
  }
  CMerch* c = m_Selection.m_aContracts[index];
  m_Cache.Fill(c, id, Item, [&](T_GridItem& built) { BuildCell(c, id, built, iRow); });
  const DWORD mask = (id == 14 || id == 15 || id == 16 || id == 75) ? 4 : 0;
  // Done after the cell text is settled, because Check compares that text with the one seen
  // before. Each call also stores the text, so asking for a cell counts as having shown it.
  if (m_Flash.Check(c, id, Item.strText, iRow)) Item.crFgClr = GetIoViewColor(ESCRealtimeUpdates);
  hklist::ApplySign(*this, Item, mask);
}

void CIoViewHKFuturesReport::OnListDispInfo(NMHDR* pHdr, LRESULT* pResult) {
  if (m_aColumns.GetSize() == 0) return;
  T_GridItemEx& item = reinterpret_cast<T_GridDispInfoEx*>(pHdr)->item;
  FillCell(item.row, item.col, item);
  if (pResult) *pResult = 1;
}

// Returns a cell as the user sees it, flash colour included. The length test keeps the single
// blank of an empty row.
T_GridItem CIoViewHKFuturesReport::ShownCell(int iRow, int iCol) {
  T_GridItem item;
  item.crFgClr = item.crBkClr = CLR_DEFAULT;
  FillCell(iRow, iCol, item);
  if (iRow >= m_List.GetFixedRowCount() && item.strText.GetLength() > 1 && item.strText[0] == u' ')
    item.strText = item.strText.Mid(1);  // as drawn: the cell takes the blank off
  return item;
}

// Static callback for Step; pUser is the view that OnTimer passed in. The loop does not stop at
// the first match, so a column that appears twice is drawn in both places.
void CIoViewHKFuturesReport::OnFlashStep(CMerch*, int iColumn, const CReportCellFlash::T_Entry& Entry, void* pUser) {
  auto* self = static_cast<CIoViewHKFuturesReport*>(pUser);
  for (int j = 0; j < self->m_aColumns.GetSize(); ++j)
    if (self->m_aColumns[j].m_eReportHeader == iColumn) self->m_List.AddDirtyCell(Entry.m_iRow, j);
}

// ---- timers, keys, mouse ----

void CIoViewHKFuturesReport::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kRefreshTimer) {
    // Outside trading time the timer goes on running but asks for nothing.
    if (IsInTradingTime(GetMerchs(), false)) RequestContracts();
  } else if (nIDEvent == kScrollTimer) {
    // The timer is used once per scroll; OnBarScroll starts it again on the next notice.
    KillTimer(kScrollTimer);
    // a bar notice that left the same contracts and rows in view asks for nothing
    const CArray<CMerch*> merchs = GetMerchs();
    const int top = m_List.GetSafeHwnd() ? m_List.GetTopLeftNonFixedCell().row : -1;
    // This form of std::equal compares the lengths as well, so a list that has grown or shrunk
    // also counts as different.
    if (top != m_iAskedTopRow || !std::equal(m_aAskedContracts.begin(), m_aAskedContracts.end(), merchs.GetData(),
                                             merchs.GetData() + merchs.GetSize()))
      RequestContracts();
  } else if (nIDEvent == kFlashTimer) {
    m_Flash.Step(&CIoViewHKFuturesReport::OnFlashStep, this);
  }
  CIoViewBase::OnTimer(nIDEvent);
}

LRESULT CIoViewHKFuturesReport::OnBarScroll(WPARAM wParam, LPARAM) {
  // Setting a running timer again restarts its 50 ms, so a quick run of notices ends in a single
  // check after the last one. Only the vertical bar brings other contracts into view.
  if (reinterpret_cast<HWND>(wParam) == m_XSBVert.GetSafeHwnd()) SetTimer(kScrollTimer, 50, nullptr);
  return 0;
}

LRESULT CIoViewHKFuturesReport::OnSpiritClosed(WPARAM, LPARAM) {
  SetKeySpiritOwner(false, 6);
  return 1;
}

LRESULT CIoViewHKFuturesReport::OnBoxClicked(WPARAM, LPARAM) {
  // The view takes the key spirit only if it really was shown; OnSpiritClosed gives it back.
  if (ShowKeySpirit(m_RectBox)) SetKeySpiritOwner(true, 0);
  return 1;
}

LRESULT CIoViewHKFuturesReport::OnKeySpiritResult(WPARAM wParam, LPARAM) {
  // The message hands over a heap object that this handler must delete. It is read for the lookup
  // first and deleted before any later return.
  auto* key = reinterpret_cast<CHotKey*>(wParam);
  if (!key) return 0;
  CMerch* merch = nullptr;
  CAbsCenterManager* c = GetCenterManager();
  const bool known = c && c->GetMerchManager().FindMerch(key->m_StrKey, key->m_iParam1, merch) && merch;
  delete key;
  if (!known) return 0;
  // The merch's product code is used, so choosing a single contract opens all contracts of that
  // product.
  const CString product = ProductCode(*merch);
  if (product.IsEmpty()) return 0;
  m_Box.SetTipText(product);
  SetVolumeCaption(5, product.CompareNoCase(u"HSI") == 0);
  // The main frame hears of the new merch only if the product was found.
  if (ApplyProduct())
    if (CMainFrame* f = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd())) f->OnViewMerchChanged(this, merch, nullptr);
  return 1;
}

BOOL CIoViewHKFuturesReport::PreTranslateMessage(MSG* pMsg) {
  // The wheel goes straight to the base class, ahead of the other tests.
  if (pMsg->message == WM_MOUSEWHEEL) return CIoViewBase::PreTranslateMessage(pMsg);
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F7) {
    if (CViewFrameHost* h = CViewFrameHost::Get()) h->SetF9MaxView(nullptr);
    return TRUE;
  }
  if (pMsg->message == WM_RBUTTONDOWN) {
    // The press is caught here before it reaches a child window, so one menu serves the whole
    // view. Returning TRUE ends the message.
    hklist::ShowListMenu(*this);
    return TRUE;
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

BOOL CIoViewHKFuturesReport::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Keeps the scan code and the extended-key bit. 28 is the main Enter key, and 284 = 256 + 28 is
  // the one on the number pad.
  const UINT scan = nFlags & 0x1FF;
  if (nChar == VK_RETURN && nRepCnt == 1 && (scan == 28 || scan == 284) && IsWindowVisible()) {
    const CCellRange sel = m_List.GetSelectedCellRange();
    const int i = sel.IsValid() ? sel.GetMinRow() - m_List.GetFixedRowCount() : -1;
    if (i >= 0 && i < static_cast<int>(m_Selection.m_aContracts.size())) ShowMerch(m_Selection.m_aContracts[i]);
    // Enter counts as handled even when no contract is selected.
    return TRUE;
  }
  return FALSE;
}

// Tells the main frame about the merch first, then activates the MDI child frame and, inside it,
// the pane that holds this view. Steps whose window is not found are left out.
void CIoViewHKFuturesReport::ShowMerch(CMerch* pMerch) {
  if (!pMerch) return;
  if (CMainFrame* frame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd())) frame->OnViewMerchChanged(this, pMerch, nullptr);
  if (CMPIChildFrame* f = GetParentChildFrame()) {
    if (CWnd* client = f->GetParent()) client->SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(f->m_hWnd), 0);
    if (CQintorView* pane = GetParentQintorView()) f->SetActiveView(pane);
  }
}

void CIoViewHKFuturesReport::OnListRClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  CPoint pt;
  ::GetCursorPos(&pt);
  // Posted, so the grid can finish its own click handling before the view reacts.
  PostMessage(kMenuMessage, 0, MAKELPARAM(pt.x, pt.y));
}

LRESULT CIoViewHKFuturesReport::OnMenu(WPARAM, LPARAM) {
  CMenu empty;
  empty.CreatePopupMenu();  // the grid's own right click shows nothing: the view's right button already did
  return 0;
}

void CIoViewHKFuturesReport::OnListDblClk(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 0;
  const int i = reinterpret_cast<NM_GRIDVIEW*>(pHdr)->iRow - m_List.GetFixedRowCount();
  // A double click on the header row gives a negative index and is ignored, as is one on a blank
  // row below the contracts.
  if (i >= 0 && i < static_cast<int>(m_Selection.m_aContracts.size())) ShowMerch(m_Selection.m_aContracts[i]);
}

// ---- merch, activation, columns, language, skin ----

void CIoViewHKFuturesReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // Only remembers the merch; the product shown stays as it is. GetIoViewMerch falls back on it
  // when no contract is selected.
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
}

// The selected contract comes first. Without one the result is the remembered merch, which may be
// null.
CMerch* CIoViewHKFuturesReport::GetIoViewMerch() {
  const CCellRange sel = m_List.GetSafeHwnd() ? m_List.GetSelectedCellRange() : CCellRange();
  const int i = sel.IsValid() ? sel.GetMinRow() - m_List.GetFixedRowCount() : -1;
  if (i >= 0 && i < static_cast<int>(m_Selection.m_aContracts.size())) return m_Selection.m_aContracts[i];
  return m_pMerchXml;
}

void CIoViewHKFuturesReport::OnGlobalRefresh(int iKind) {
  if (iKind == kReportType) ReloadColumns();
}

void CIoViewHKFuturesReport::ReloadColumns() {
  int fixed = 0;
  CReportScheme::Instance()->GetReportHeadInfoList(m_iReportType, m_aColumns, fixed);
  // Cleared even without a window, since the columns have just been replaced. The grid then asks
  // for its cells again under the new columns.
  m_Cache.Clear();
  if (!m_List.GetSafeHwnd()) return;
  m_List.SetFixedColumnCount(std::min<int>(fixed, static_cast<int>(m_aColumns.GetSize())));
  m_List.SetColumnCount(static_cast<int>(m_aColumns.GetSize()));
  for (int c = 0; c < m_aColumns.GetSize(); ++c) m_List.SetColumnWidth(c, m_aColumns[c].m_iHeadWidth);
  m_List.Refresh();
}

// Writes the widths the user has set back to the report scheme. Columns without a positive width
// are passed over, so a hidden one does not overwrite the stored width.
void CIoViewHKFuturesReport::SaveColumnWidths() {
  if (!m_List.GetSafeHwnd() || m_List.GetRowCount() == 0 || m_List.GetColumnCount() == 0) return;
  for (int c = 0; c < m_List.GetColumnCount(); ++c)
    if (const int w = m_List.GetColumnWidth(c); w > 0) CReportScheme::Instance()->SaveColumnWidth(m_iReportType, c, w);
}

void CIoViewHKFuturesReport::OnIoViewActive() {
  m_bActive = IsActiveIoView() ? 1 : 0;
  // Takes the key spirit only while the view is the active one; OnIoViewDeactive gives it back.
  if (m_bActive) SetKeySpiritOwner(true, 0);
  Invalidate();
}

void CIoViewHKFuturesReport::OnIoViewDeactive() {
  m_bActive = 0;
  SetKeySpiritOwner(false, 6);
  Invalidate();
}

void CIoViewHKFuturesReport::SetStyleIndex(int iIndex) {
  CIoViewBase::SetStyleIndex(iIndex);
  // The volume texts are formatted with the style index, so the cached cells are out of date and
  // have to be cleared.
  ResetRows();
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

bool CIoViewHKFuturesReport::OnUiUpdateMsg() {
  TranslateSpotCaptions();
  // The line above has reset the caption to its plain form, so the combined one is set again for
  // HSI. This must happen before InitGrids writes the headers.
  if (m_Selection.m_StrAppliedCode.CompareNoCase(u"HSI") == 0) SetVolumeCaption(5, true);
  InitGrids(false);
  ResetRows();
  RefreshAll();
  return true;
}

void CIoViewHKFuturesReport::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (iKind == 0 || iKind == 2) {
    // The old font must be deleted first, because a CFont that still holds a handle cannot take a
    // new one.
    m_BoxFont.DeleteObject();
    if (const LOGFONT* lf = GetIoViewFont(ESFNormal)) m_BoxFont.CreateFontIndirect(lf);
    if (m_Box.GetSafeHwnd() && m_BoxFont.GetSafeHandle()) m_Box.SetFont(&m_BoxFont);
    for (CGridCtrlNormalSys* g : {&m_List, &m_Spot})
      for (BOOL r : {FALSE, TRUE})
        for (BOOL c : {FALSE, TRUE})
          if (const LOGFONT* lf = GetIoViewFont(r ? ESFNormal : ESFBig)) g->GetDefaultCell(r, c)->SetFont(lf);
    // Row heights and the band depend on the font, so the layout is worked out again after the
    // fonts are set.
    RecalcLayout();
    if (m_Spot.GetSafeHwnd()) m_Spot.AutoSizeRows();
    Invalidate();
  }
  if (iKind == 2) {
    for (CXScrollBar* b : {&m_XSBVert, &m_XSBHorz, &m_XSBSpot}) b->InitResurceId();
  }
  // Colours are stored in the spot cells and in the cached list cells, so both are written or
  // built again.
  if (iKind == 1 || iKind == 2) {
    InitGrids(false);
    ResetRows();
    RefreshAll();
  }
}

// ---- the saved element ----

CString CIoViewHKFuturesReport::ToXml() {
  // The widths go to the report scheme as well as into the element below.
  SaveColumnWidths();
  // attributes through TinyXML, so a quote, '<' or '&' in the typed product or a code stays text
  TiXmlElement e = StartXml();
  if (!m_Selection.m_StrAppliedCode.IsEmpty())
    e.SetAttribute("lastInput", _UnicodeToUtf8(m_Selection.m_StrAppliedCode.GetString()).c_str());
  // Each width is followed by a comma, the last one too, as in 60,90, and FromXml ignores the
  // empty end.
  std::string widths;
  if (m_List.GetSafeHwnd())
    for (int c = 0; c < m_List.GetColumnCount(); ++c) widths += std::to_string(m_List.GetColumnWidth(c)) + ",";
  e.SetAttribute("widths", widths.c_str());
  return FinishXml(e);
}

// Reads back what ToXml wrote. Colours and fonts are taken from any element given; the product and
// widths only if the element name fits and its type, when present, matches this view.
bool CIoViewHKFuturesReport::FromXml(TiXmlElement* pElement) {
  if (pElement) {
    ColorsFromXml(pElement);
    FontsFromXml(pElement);
  }
  if (m_List.GetSafeHwnd()) m_List.AutoSizeRows();
  if (!pElement || std::string(pElement->Value()) != GetXmlElementValue()) return false;
  const char* type = pElement->Attribute(GetXmlElmAttrIoViewType());
  if (type && CString(_Utf8ToUnicode(type).c_str()) != GetXmlTypeName()) return false;
  if (const char* last = pElement->Attribute("lastInput"))
    m_Selection.m_StrPendingInput = CString(_Utf8ToUnicode(last).c_str());
  if (const char* w = pElement->Attribute("widths"); w && *w) {
    m_aSavedWidths.clear();
    std::string s(w);
    size_t start = 0;
    // bounded: no more widths than a report can have columns
    while (start < s.size() && m_aSavedWidths.size() < 512) {
      size_t comma = s.find(',', start);
      if (comma == std::string::npos) comma = s.size();
      // An empty piece between two commas is skipped and takes up no position, so 60,,90 gives 60
      // and 90. Text that is not a number becomes 0, and the loop below leaves that column's width
      // alone.
      if (comma > start) m_aSavedWidths.push_back(std::atol(s.substr(start, comma - start).c_str()));
      start = comma + 1;
    }
  }
  if (m_List.GetSafeHwnd())
    for (int c = 0; c < std::min<int>(m_List.GetColumnCount(), static_cast<int>(m_aSavedWidths.size())); ++c)
      if (m_aSavedWidths[c] > 0) m_List.SetColumnWidth(c, static_cast<int>(m_aSavedWidths[c]));
  // If the view has already opened, the open message is posted again so the product just read is
  // applied. Before that, the message posted in OnCreate picks it up.
  if (m_iOpened && !m_Selection.m_StrPendingInput.IsEmpty()) PostMessage(kOpenMessage, 0, 0);
  return true;
}
