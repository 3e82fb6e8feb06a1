// The warrants report's window: the top bar with title, search box and kind
// buttons, the virtual grid with its columns, local sort, keys, menu, the
// keyboard spirit, navigation and the workspace element.
#include <algorithm>

#include "AbsCenterManager.h"
#include "NewMenu.h"
#include "ViewMenuParts.h"
#include "FaceScheme.h"
#include "GridQuoteCells.h"
#include "HotKey.h"
#include "IoViewWarrantsReport.h"
#include "KeySpiritLink.h"
#include "Language.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "Market.h"
#include "MemDCEx.h"
#include "Merch.h"
#include "MerchManager.h"
#include "QintorDoc.h"
#include "QintorView.h"
#include "ReportScheme.h"
#include "SkinManager.h"
#include "UtilTool.h"

// Routes window messages to a report that lists warrants in a virtual grid. The grid holds no
// data: OnGridDispInfo maps a row to m_List.m_aDisplayed and a column to m_aColumns, then fills
// the cell from a cache or builds it. Kind buttons and the menu meet in SetKindFilter, while a
// choice in the keyboard spirit changes the share or warrant being listed. Scrolling starts a
// short timer that requests the rows now in view. Sorting is local and runs through a static
// compare, so s_pSortView must name the view before a sort starts. Column widths can be applied
// only after ReloadColumns has matched the grid's column count to m_aColumns.
BEGIN_MESSAGE_MAP(CIoViewWarrantsReport, CIoViewBase)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeaveMessage)
ON_COMMAND_RANGE(CIoViewWarrantsReport::kFirstKind, CIoViewWarrantsReport::kLastKind, OnKindCommand)
ON_MESSAGE(CXScrollBar::kMsgChanged, OnScrollBarChanged)
ON_MESSAGE(WM_KEYSPIRIT_CHOSEN, OnSpiritChosen)
ON_MESSAGE(0x63E, OnSpiritClosed)
ON_MESSAGE(CIoViewWarrantsReport::kSearchButton, OnSearchButton)
ON_NOTIFY(LVN_GETDISPINFOW, CIoViewWarrantsReport::kGridId, OnGridDispInfo)
ON_NOTIFY(LVN_ITEMCHANGED, CIoViewWarrantsReport::kGridId, OnGridSelChanged)
ON_NOTIFY(NM_DBLCLK, CIoViewWarrantsReport::kGridId, OnGridDblClk)
END_MESSAGE_MAP()

namespace {

// The view whose rows CompareRows reads. The grid's compare callback is static and receives two
// row numbers, so the view has to be set here before each sort; several views share this one
// pointer.
CIoViewWarrantsReport* s_pSortView = nullptr;

// Gives null when the main window is missing or of another class, so callers test the result
// before using it.
CMainFrame* Frame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

// The colour starts out as def, so a skin lookup that writes nothing leaves the caller's default
// in place; the lookup's own result is not examined.
COLORREF OneColour(int i, COLORREF def) {
  unsigned long c = def;
  CSkinManager::Ins().GetOneColor(static_cast<E_SkinOneColor>(i), c);
  return c;
}

// The warrant figures, for a scheme list that lacks them: the scheme's report
// kind 7 is shared with the Hong Kong indexes.
const struct {
  // Compared with m_eReportHeader to detect a column the scheme already has, and cast to
  // E_ReportHeader when the column is added.
  int id;
  const char16_t* name;
  int width;
} kWarrantColumns[] = {{41, u"正股代码", 70},  {42, u"正股名称", 90},  {45, u"行使价", 60},
                       {46, u"到期日", 86},    {62, u"换股比率", 66},  {118, u"换股比例", 80},
                       {58, u"对冲值", 66},    {60, u"杠杆比率", 66},  {61, u"实际杠杆", 66},
                       {49, u"溢价", 60},      {117, u"街货量(百万)", 90}};

// Indexed by button offset from kFirstKind, so both caption tables must keep the same order as the
// command ids. The simplified text also forms part of the translation key in the context menu,
// whatever language is shown.
const char16_t* const kKindCaptions[] = {u"全部", u"认购", u"认沽", u"牛证", u"熊证"};
const char16_t* const kKindCaptionsTc[] = {u"全部", u"認購", u"認沽", u"牛證", u"熊證"};

// Maps a filter value to its button's command id: 4 gives 63021, while 0 or a combination such as
// 3 gives 63018. The results are compared with kFirstKind + i, so the two numberings must stay in
// step.
UINT FilterButton(int iFilter) {
  switch (iFilter) {
    case 1: return 63019;
    case 2: return 63020;
    case 4: return 63021;
    case 8: return 63022;
    default: return 63018;
  }
}

}  // namespace

// ---- creation ----

int CIoViewWarrantsReport::OnCreate(LPCREATESTRUCT lpcs) {
  // Borrows the document's center manager when none was set beforehand, and does so before the
  // base class runs its own creation. Returning -1 here or below makes Windows abandon the new
  // window.
  if (!m_pCenterManager)
    if (CQintorDoc* doc = GetAppDocument()) SetCenterManager(doc->m_pAbsCenterManager);
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  CRect empty(0, 0, 0, 0);
  // The scroll bars start with empty rectangles, as do the other controls; LayoutControls gives
  // them their real places. They must exist before SetXScrollBars hands them to the grid.
  m_XSBVert.Create(0x50000101, this, &empty, kVertId);
  m_XSBVert.SetScrollRange(0, 10);
  m_XSBHorz.Create(0x50000100, this, &empty, kHorzId);
  m_XSBHorz.SetScrollRange(0, 10);
  if (!m_Grid.Create(empty, this, kGridId, 0x50010000)) return -1;
  m_Grid.SetDefCellWidth(50);
  m_Grid.SetVirtualMode(TRUE);
  m_Grid.SetFlashEnabled(FALSE);
  m_Grid.SetEditable(FALSE);
  // CGridCtrl keeps four default cells, one for each combination of fixed row and fixed column, so
  // colours and format are set on all four. The fonts follow in a similar loop below.
  for (BOOL fr : {FALSE, TRUE})
    for (BOOL fc : {FALSE, TRUE}) {
      CGridDefaultCell* d = m_Grid.GetDefaultCell(fr, fc);
      d->SetTextClr(0xff000000);
      d->SetBackClr(0xff000000);
      d->SetFormat(fr ? 0x814 : 0x824);
    }
  for (CXScrollBar* b : {&m_XSBVert, &m_XSBHorz}) b->SetOwner(&m_Grid);
  m_Grid.SetXScrollBars(&m_XSBHorz, &m_XSBVert);
  // The grid owns the bar, so this window has to register separately to receive kMsgChanged;
  // OnScrollBarChanged depends on it to request data for the rows scrolled to.
  m_XSBVert.AddMsgListener(m_hWnd);
  // Sorting by heading stays off until OnFixedRowClick accepts a column and turns it on.
  m_Grid.SetHeaderSort(FALSE);
  m_Grid.SetCallBack(this);
  m_Grid.SetGridLines(0);
  m_Grid.SetSingleRowSelection(TRUE);
  m_Grid.SetListMode(TRUE);
  m_Grid.SetFixedColumnCount(2);
  m_Grid.SetFixedRowCount(1);
  m_Grid.SetVirtualCompare(&CIoViewWarrantsReport::CompareRows);
  for (BOOL fr : {FALSE, TRUE})
    for (BOOL fc : {FALSE, TRUE})
      if (const LOGFONT* lf = GetIoViewFont(fr ? ESFNormal : ESFBig)) m_Grid.GetDefaultCell(fr, fc)->SetFont(lf);
  SetupColumns();
  CreateKindButtons();
  // Comes last because the buttons and columns must exist before a kind is selected; 63018 is the
  // first kind, which FilterButton also uses as its default.
  SetKindFilter(63018);
  return 0;
}

// Gives up the keyboard spirit and the shared sort pointer before the base class tears down. A
// pointer left behind would let a later CompareRows read a destroyed view; another view's pointer
// is left alone.
void CIoViewWarrantsReport::OnDestroy() {
  SetKeySpiritOwner(false, 6);
  if (s_pSortView == this) s_pSortView = nullptr;
  CIoViewBase::OnDestroy();
}

// Loads into a local image first, so a missing path, a failed decode or a zero width leaves the
// current picture in use. The edit box gets a raw pointer while m_pImageSearch keeps ownership, so
// after a replacement SetImage must be called to move the box off the old image.
void CIoViewWarrantsReport::LoadSearchImage() {
  CString path;
  if (!CSkinManager::Ins().GetImagePath(static_cast<E_SkinImgPath>(79), path, CString()) || path.IsEmpty()) return;
  auto image = std::make_unique<Gdiplus::Image>(path.GetString());
  if (image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0) return;
  m_pImageSearch = std::move(image);
  if (m_Edit.m_hWnd) {
    m_Edit.SetImage(m_pImageSearch.get());
    m_Edit.Invalidate();
  }
}

void CIoViewWarrantsReport::CreateKindButtons() {
  if (const LOGFONT* lf = GetIoViewFont(ESFText)) {
    // A CFont must release its old handle before it can take a new one, which matters if this
    // method runs again.
    m_Font.DeleteObject();
    m_Font.CreateFontIndirect(lf);
  }
  CRect empty(0, 0, 0, 0);
  m_Edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_MULTILINE, empty, this, kEditId);
  m_Edit.SetButtonClickedMessageId(kSearchButton);
  // Has to follow m_Edit.Create, since the image is passed to the box only when the box has a
  // window.
  LoadSearchImage();
  m_Edit.SetTipText(LgTranslateText(u"Search_Edit", u"股票名称/代码/首字母"));
  m_Edit.SetTipColor(RGB(137, 142, 148));
  m_Edit.SetBkColorref(OneColour(47, GetIoViewColor(ESCBackground)));
  if (const LOGFONT* lf = GetIoViewFont(ESFText)) {
    m_Edit.SetEditFont(*lf);
    m_Edit.SetTipFont(*lf);
  }
  for (UINT i = 0; i < 5; ++i) {
    // Indexing the map creates the button in place under its command id. The later loops therefore
    // get the id along with the button, and the mouse handlers can look a button up by that id.
    CNCButton& b = m_mapButtons[kFirstKind + i];
    b.CreateButton(kKindCaptions[i], &empty, this, nullptr, 3, kFirstKind + i);
    b.SetCaption(kKindCaptionsTc[i], FALSE, FALSE);
    b.SetFont(u"Arial", 9.0f);
    b.SetAreaOffset(CRect(1, 1, 1, 1));
    b.SetTextOffPos(CPoint(0, 1));
    b.EnableDrawEx(1);
  }
  StyleKindButtons();
  UpdateKindButtons();
}

// Pushes the skin's colours into the existing buttons without recreating them, which is why both
// creation and a skin change can call it. Background and frame fall back to the view's own scheme
// colours.
void CIoViewWarrantsReport::StyleKindButtons() {
  unsigned long text[3] = {}, back[3] = {};
  CSkinManager& s = CSkinManager::Ins();
  s.GetThreeColor(static_cast<E_SkinThreeColor>(2), back[0], back[1], back[2]);
  s.GetThreeColor(static_cast<E_SkinThreeColor>(3), text[0], text[1], text[2]);
  const COLORREF bk = OneColour(21, GetIoViewColor(ESCBackground)), frame = OneColour(22, GetIoViewColor(ESCSpliter));
  for (auto& [id, b] : m_mapButtons) {
    b.SetBtnBkgColor(bk);
    b.SetTextFrameColor(frame, frame, frame);
    b.SetTextBkgColor(back[0], back[1], back[2]);
    b.SetTextColor(text[0], text[1], text[2]);
  }
}

// Derives the check marks from m_iKindFilter, so the filter is the source and the buttons merely
// follow it. The top bar is invalidated because this window paints the buttons itself.
void CIoViewWarrantsReport::UpdateKindButtons() {
  const UINT on = FilterButton(m_iKindFilter);
  for (auto& [id, b] : m_mapButtons) b.SetCheckStatus(id == on ? TRUE : FALSE, FALSE);
  if (m_hWnd) InvalidateRect(&m_RectTop, FALSE);
}

void CIoViewWarrantsReport::OnKindCommand(UINT nId) { SetKindFilter(nId); }

// ---- columns ----

void CIoViewWarrantsReport::SetupColumns() {
  ReloadColumns();
  if (!m_Grid.m_hWnd) return;
  m_Grid.DeleteNonFixedRows();
  m_Grid.ScrollCellToTopLeft(m_Grid.GetFixedRowCount(), m_Grid.GetFixedColumnCount());
  ApplyColumnWidths();
  if (m_Grid.GetFixedRowCount() > 0) m_Grid.SetRowHeight(0, 40);
  m_Grid.SetDefCellHeight(28);
  m_Grid.Refresh();
}

// Combines the scheme's headings with the warrant figures it lacks, and can run before the grid
// has a window: m_aColumns is then filled and the grid part skipped. The fixed column count here
// replaces the provisional 2 set in OnCreate.
void CIoViewWarrantsReport::ReloadColumns() {
  CHeadInfoArray heads;
  CReportScheme::Instance()->GetReportHeadInfoList(m_iColumnReportType, heads, m_iFixedCols);
  m_aColumns.RemoveAll();
  // Searches the scheme's own headings rather than m_aColumns, so a figure the scheme places
  // further right is not added a second time.
  auto has = [&](int id) {
    for (INT_PTR i = 0; i < heads.GetSize(); ++i)
      if (heads[i].m_eReportHeader == id) return true;
    return false;
  };
  // the warrant figures the scheme lacks come after the latest price and the change columns
  INT_PTR at = std::min<INT_PTR>(heads.GetSize(), std::max(m_iFixedCols, 0) + 3);
  for (INT_PTR i = 0; i < heads.GetSize(); ++i) {
    if (i == at)
      for (const auto& w : kWarrantColumns)
        if (!has(w.id)) {
          T_HeadInfo h;
          h.m_StrHeadName = w.name;
          h.m_iHeadWidth = w.width;
          h.m_eReportHeader = static_cast<E_ReportHeader>(w.id);
          m_aColumns.Add(h);
        }
    m_aColumns.Add(heads[i]);
    // a name keeps its kind marker (its last character) in sight
    if (heads[i].m_eReportHeader == 2) m_aColumns[m_aColumns.GetSize() - 1].m_iHeadWidth = std::max(heads[i].m_iHeadWidth, 100);
  }
  if (!m_Grid.m_hWnd) return;
  m_Grid.SetFixedRowCount(1);
  m_Grid.SetFixedColumnCount(std::max(0, m_iFixedCols));
  m_Grid.SetColumnCount(static_cast<int>(m_aColumns.GetSize()));
  ResetRowCount();
  m_Grid.Refresh();
}

// Skips the work when grid and m_aColumns disagree in size, which keeps the loop from indexing
// past the array.
void CIoViewWarrantsReport::ApplyColumnWidths() {
  if (!m_Grid.m_hWnd || m_Grid.GetColumnCount() != m_aColumns.GetSize()) return;
  for (int i = 0; i < m_Grid.GetColumnCount(); ++i) m_Grid.SetColumnWidth(i, m_aColumns[i].m_iHeadWidth);
}

// Widths are stored by column position under the report type. A column with zero width is not
// written.
void CIoViewWarrantsReport::SaveColumnWidths() {
  if (!m_Grid.m_hWnd) return;
  for (int i = 0; i < m_Grid.GetColumnCount(); ++i)
    if (const int w = m_Grid.GetColumnWidth(i); w > 0) CReportScheme::Instance()->SaveColumnWidth(m_iColumnReportType, i, w);
}

// Responds to flag 7 alone. The headings are reloaded first, as the widths are read from the new
// m_aColumns.
void CIoViewWarrantsReport::OnGlobalRefresh(int iFlag) {
  if (iFlag != 7) return;
  ReloadColumns();
  ApplyColumnWidths();
}

void CIoViewWarrantsReport::OnReportHeadChanged() { ReloadColumns(); }

// ---- layout and painting ----

void CIoViewWarrantsReport::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  LayoutControls();
}

// Places the child windows and computes the button rectangles from the client area. It also runs
// after a skin or font change, because the visible row estimate depends on the measured text
// height.
void CIoViewWarrantsReport::LayoutControls() {
  if (!m_hWnd) return;
  CRect c;
  GetClientRect(&c);
  m_RectTop.SetRect(c.left, c.top, c.right, c.top + kTopBar);
  int h = 16;
  {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetIoViewFontObject(0));
    // Measured with a sample string and kept at 1 or more, since it is the divisor in the row
    // count below.
    h = std::max<int>(1, dc.GetTextExtent(CString(u"行高度测试")).cy);
    if (old) dc.SelectObject(old);
  }
  // The extra row covers a partly visible one: with 500 pixels below the top bar and a text height
  // of 16, 500 / 16 + 1 gives 32. Negative space gives 0.
  const int rows = std::max(0, (c.Height() - kTopBar) / h + 1);
  const bool grew = rows > m_iVisibleRows;
  m_iVisibleRows = rows;
  m_XSBHorz.MoveWindow(c.left, c.bottom - 12, c.Width(), 12);
  m_XSBVert.MoveWindow(c.right - 12, c.top + kTopBar, 12, std::max(0, c.Height() - kTopBar - 12));
  m_Grid.MoveWindow(c.left, c.top + kTopBar, std::max(0, c.Width() - 12), std::max(0, c.Height() - kTopBar - 12));
  // A larger view can show rows that were not requested yet, so data is asked for on growth;
  // shrinking needs none.
  if (grew) RequestVisibleData();
  m_RectTitle.SetRect(c.left + 10, c.top + 1, c.left + 100, c.top + 27);
  m_RectEdit.SetRect(c.left + 100, c.top + 1, c.left + 300, c.top + 27);
  if (m_Edit.m_hWnd) {
    m_Edit.SetEditArea(30, 0, 15, 0, m_RectEdit.Width() - 2, m_RectEdit.Height() - 2);
    m_Edit.MoveWindow(&m_RectEdit);
  }
  int k = 0;
  for (auto& [id, b] : m_mapButtons) {
    // Buttons are 50 pixels wide and packed against the right edge, in the map's iteration order.
    // At a client width of 800 they start at 550, 600, 650, 700 and 750.
    CRect r(c.right - (5 - k) * 50, c.top, c.right - (5 - k) * 50 + 50, c.top + 27);
    // A button that would run into the search box gets an empty rectangle, which painting and hit
    // testing both skip. At a width of 540 the first would start at 290, left of the box's right
    // edge at 300, so it disappears while the next, at 340, stays.
    if (r.left < m_RectEdit.right) r.SetRectEmpty();
    b.SetRect(&r);
    ++k;
  }
  if (m_Grid.GetFixedRowCount() > 0) m_Grid.SetRowHeight(0, 40);
  m_Grid.SetDefCellHeight(28);
}

void CIoViewWarrantsReport::OnPaint() {
  // Must be constructed before the early returns: it validates the update region, and without that
  // Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!IsWindowVisible()) return;
  if (IsInViewSizing() || m_bLockRedraw) {
    LockRedraw();
    return;
  }
  UnlockRedraw();
  // Keeps the bar's painting off the search box, which is a child window lying inside m_RectTop.
  dc.ExcludeClipRect(&m_RectEdit);
  {
    CMemDCEx mem(&dc, m_RectTop);
    mem.FillSolidRect(&m_RectTop, OneColour(21, GetIoViewColor(ESCBackground)));
    CFont* old = mem.SelectObject(m_Font.GetSafeHandle() ? &m_Font : GetIoViewFontObject(ESFNormal));
    mem.SetBkMode(TRANSPARENT);
    mem.SetTextColor(GetIoViewColor(ESCText));
    CRect title = m_RectTitle;
    mem.DrawText(LgTranslateText(u"IoViewWarrantsReport_1_0", u"相关认股证"), &title, 0x825);
    mem._DrawLine(CPoint(m_RectTop.left, m_RectTop.bottom - 1), CPoint(m_RectTop.right, m_RectTop.bottom - 1),
                  GetIoViewColor(ESCSpliter));
    if (old) mem.SelectObject(old);
    mem.Swap();
  }
  // The buttons go straight onto the window's device context after the buffered bar has been
  // swapped in; drawn earlier, they would be covered by it.
  Gdiplus::Graphics g(dc.GetSafeHdc());
  for (auto& [id, b] : m_mapButtons)
    if (!b.GetRect().IsRectEmpty()) b.DrawButton(&g);
}

// ---- kind buttons ----

void CIoViewWarrantsReport::OnMouseMove(UINT nFlags, CPoint pt) {
  // Windows sends WM_MOUSELEAVE once per request, so tracking is armed on the first move and again
  // after OnMouseLeaveMessage clears the flag. A failed call leaves the flag at 0 and the next
  // move retries.
  if (!m_bTracking) {
    TRACKMOUSEEVENT t{};
    t.cbSize = sizeof(t);
    t.dwFlags = TME_LEAVE;
    t.hwndTrack = m_hWnd;
    t.dwHoverTime = 1;
    m_bTracking = ::TrackMouseEvent(&t) ? 1 : 0;
  }
  int over = -1;
  for (auto& [id, b] : m_mapButtons)
    if (!b.GetRect().IsRectEmpty() && b.PtInButton(pt)) over = static_cast<int>(id);
  // Acts on a change of button alone, so movement within one button causes no repaint. The old
  // button is told the mouse left before the new one is told it arrived; -1 stands for no button.
  if (over != m_iHoverButton) {
    if (m_iHoverButton >= 0) m_mapButtons[m_iHoverButton].MouseLeave(FALSE);
    if (over >= 0) m_mapButtons[over].MouseHover(FALSE);
    m_iHoverButton = over;
    InvalidateRect(&m_RectTop, FALSE);
  }
  CIoViewBase::OnMouseMove(nFlags, pt);
}

LRESULT CIoViewWarrantsReport::OnMouseLeaveMessage(WPARAM, LPARAM) {
  m_bTracking = 0;
  if (m_iHoverButton >= 0) m_mapButtons[m_iHoverButton].MouseLeave(FALSE);
  m_iHoverButton = -1;
  InvalidateRect(&m_RectTop, FALSE);
  return 0;
}

// Makes the buttons behave as a radio group: a press on the checked one is swallowed, and a press
// on another moves the check mark. This handler does not call SetKindFilter; that happens when a
// kind command reaches OnKindCommand.
void CIoViewWarrantsReport::OnLButtonDown(UINT nFlags, CPoint pt) {
  for (auto& [id, b] : m_mapButtons)
    if (!b.GetRect().IsRectEmpty() && b.PtInButton(pt)) {
      if (b.GetCheck()) return;
      b.SetCheck(TRUE, FALSE);
      for (auto& [other, o] : m_mapButtons)
        if (other != id && o.GetCheck()) o.SetCheckStatus(FALSE, FALSE);
      InvalidateRect(&m_RectTop, FALSE);
      return;
    }
  CIoViewBase::OnLButtonDown(nFlags, pt);
}

void CIoViewWarrantsReport::OnLButtonUp(UINT nFlags, CPoint pt) {
  for (auto& [id, b] : m_mapButtons)
    if (!b.GetRect().IsRectEmpty() && b.PtInButton(pt)) {
      b.LButtonUp(FALSE);
      return;
    }
  CIoViewBase::OnLButtonUp(nFlags, pt);
}

// ---- the grid ----

void CIoViewWarrantsReport::OnGridDispInfo(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 1;
  if (m_aColumns.GetSize() == 0) return;
  T_GridItemEx& item = reinterpret_cast<T_GridDispInfoEx*>(pHdr)->item;
  if (item.col < 0 || item.col >= m_aColumns.GetSize()) return;
  // The same column id drives heading, cache key and cell building, so moving a column does not
  // change what its cells mean.
  const int id = m_aColumns[item.col].m_eReportHeader;
  // Heading texts are translated on each request and not cached, so a grid refresh is enough to
  // show a new language.
  if (item.row == 0) {
    item.nFormat = id <= 2 ? 0x824 : 0x826;
    item.crFgClr = GetIoViewColor(ESCText);
    item.lParam = id;
    const CString& name = m_aColumns[item.col].m_StrHeadName;
    item.strText = LgTranslateText(name, name);
    return;
  }
  // Converts a grid row to a list index: with one fixed row, grid row 1 is m_aDisplayed[0]. The
  // range check matters because the grid's row count and the list are separate and can differ for
  // a moment.
  const int i = item.row - m_Grid.GetFixedRowCount();
  if (i < 0 || i >= m_List.m_aDisplayed.GetSize()) return;
  CMerch* m = m_List.m_aDisplayed[i];
  item.lParam = item.row;
  const T_WarrantCell* cell = LookupCell(m, id);
  T_WarrantCell made;
  // On a cache miss the cell is built, stored for later requests and used from the local copy, so
  // no second lookup is needed.
  if (!cell) {
    BuildCell(m, id, made);
    StoreCell(m, id, made);
    cell = &made;
  }
  item.nFormat = cell->nFormat;
  item.crBkClr = cell->crBkClr;
  // the sign rule: "+" rise, "-" fall, others keep; the sign itself is dropped
  // except a "-" of the columns that keep it
  const bool keepMinus = id == 14 || id == 15 || id == 16 || id == 49 || id == 60 || id == 61 || id == 75;
  int colour = 7;
  item.strText = CGridCellSymbol::ShownText(cell->strText, keepMinus ? 0x4 : 0, &colour);
  // A colour set by the cell wins; 0xff000000 marks a cell without one, and the colour then comes
  // from the sign. Since colour starts at 7, text without a sign gets the keep colour.
  item.crFgClr = cell->crFgClr != 0xff000000 ? cell->crFgClr
                 : colour == 6                ? GetIoViewColor(ESCRise)
                 : colour == 8                ? GetIoViewColor(ESCFall)
                                              : GetIoViewColor(ESCKeep);
}

// Announces the newly selected merch to the main frame, which is how a selection here reaches
// beyond this view. Heading rows and rows without a merch are ignored.
void CIoViewWarrantsReport::OnGridSelChanged(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 0;
  const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(pHdr);
  if (nm->iRow < 1) return;
  if (CMerch* m = RowMerch(nm->iRow))
    if (CMainFrame* f = Frame()) f->OnViewMerchChanged(this, m, nullptr);
}

void CIoViewWarrantsReport::OnGridDblClk(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 0;
  const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(pHdr);
  if (nm->iRow >= m_Grid.GetFixedRowCount())
    if (CMerch* m = RowMerch(nm->iRow)) OpenMerchOfRow(m);
}

bool CIoViewWarrantsReport::CompareRows(int iRowA, int iRowB) {
  CIoViewWarrantsReport* v = s_pSortView;
  if (!v) return iRowA < iRowB;
  const int fixed = v->m_Grid.GetFixedRowCount();
  const int a = iRowA - fixed, b = iRowB - fixed;
  const INT_PTR n = v->m_List.m_aDisplayed.GetSize();
  const int col = v->m_Grid.GetSortColumn();
  // a strict order: equal rows and missing merchs keep their received order
  // (the grid applies the direction by sorting in reverse)
  if (a < 0 || b < 0 || a >= n || b >= n || col < 0 || col >= v->m_aColumns.GetSize()) return iRowA < iRowB;
  CMerch* ma = v->m_List.m_aDisplayed[a];
  CMerch* mb = v->m_List.m_aDisplayed[b];
  if (!ma || !mb) return iRowA < iRowB;
  const int id = v->m_aColumns[col].m_eReportHeader;
  // Cells are built afresh instead of being taken from the cache, so the order follows the merchs'
  // data at the time of the sort.
  T_WarrantCell ca, cb;
  v->BuildCell(ma, id, ca);
  v->BuildCell(mb, id, cb);
  // Numbers are compared when both cells have one, otherwise the texts are. Values 1.5 and 2.0 put
  // 1.5 first; two cells of 1.5 in rows 3 and 7 fall through to the row numbers, and 3 stays
  // ahead.
  if (ca.m_bHasValue && cb.m_bHasValue) {
    if (ca.m_fSortValue != cb.m_fSortValue) return ca.m_fSortValue < cb.m_fSortValue;
  } else {
    const int c = ca.strText.Compare(cb.strText);
    if (c != 0) return c < 0;
  }
  return iRowA < iRowB;
}

// Sorts by the clicked heading, except for ids 0, 1 and 2, where a click drops the grid's sort and
// restores its row order.
void CIoViewWarrantsReport::OnFixedRowClick(CCellID* pCell) {
  if (!pCell || !m_Grid.IsValidCell(*pCell)) return;
  const int id = pCell->col < m_aColumns.GetSize() ? m_aColumns[pCell->col].m_eReportHeader : 178;
  if (id != 0 && id != 1 && id != 2) {
    // the sort the click follows: a second click on one column turns 2 into 1
    const int lastId = m_List.m_iSortColumnId, lastState = m_List.m_iSortState;
    // Puts the received order back before sorting again. CompareRows settles ties by row number,
    // so without this, equal rows would keep the order of the previous sort.
    if (m_List.m_iSortState != 0) {
      ResetRowCount();
      m_List.m_iSortColumnId = -1;
      m_List.m_iSortState = 0;
      m_List.m_aDisplayed.Copy(m_List.m_aReceived);
      m_Grid.ScrollCellToTopLeft(m_Grid.GetFixedRowCount(), m_Grid.GetFixedColumnCount());
    }
    // Set before the grid call because the comparisons run inside it.
    s_pSortView = this;
    m_Grid.SetHeaderSort(TRUE);
    CCellID cell = *pCell;
    // The qualified name runs CGridCtrl's own click handling and bypasses any override in the
    // grid's class, so the click cannot come back here through one.
    m_Grid.CGridCtrl::OnFixedRowClick(cell, CPoint(0, 0));
    m_Grid.Refresh();
    m_List.m_iSortColumnId = id;
    // A first click on column 45 gives 2, a second gives 1 and a third gives 2 again. The earlier
    // values were saved above because the reset has already overwritten the members.
    m_List.m_iSortState = id == lastId && lastState == 2 ? 1 : 2;
    RequestVisibleData();
  } else if (m_List.m_iSortState != 0) {
    m_Grid.SetSortColumn(-1);
    m_Grid.ResetRowOrder();
    m_Grid.ScrollCellToTopLeft(m_Grid.GetFixedRowCount(), m_Grid.GetFixedColumnCount());
    m_Grid.Refresh();
  }
  // The click has just settled the order, so a re-sort still waiting on the timer is dropped.
  KillTimer(kResortTimer);
}

// Starting a timer again under the same id restarts it, so a run of scroll events ends in one
// request about 50 ms after the last.
void CIoViewWarrantsReport::OnVScrolled() { SetTimer(kScrollTimer, 50, nullptr); }

LRESULT CIoViewWarrantsReport::OnScrollBarChanged(WPARAM wParam, LPARAM) {
  if (reinterpret_cast<HWND>(wParam) == m_XSBVert.m_hWnd) SetTimer(kScrollTimer, 50, nullptr);
  return 0;
}

void CIoViewWarrantsReport::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kScrollTimer) {
    // Both timers here are used as one-shots; left running, a Windows timer would keep firing.
    KillTimer(kScrollTimer);
    const int first = m_Grid.GetTopLeftNonFixedCell().row;
    // Scrolling that ends on the row already requested needs no new data.
    if (first == m_iRequestedFirstRow) return;
    // Starts the window nine rows above the first visible one, so small upward scrolls find data.
    // With one fixed row, a first row of 30 gives 20, and a first row of 5 is limited to 0.
    m_List.m_iWindowStart = std::max(0, first - m_Grid.GetFixedRowCount() - 9);
    RequestVisibleData();
    return;
  }
  if (nIDEvent == kResortTimer) {
    KillTimer(kResortTimer);
    if (m_List.m_iSortState != 0 && m_Grid.GetSortColumn() >= 0) {
      // Another view may have sorted since, so the shared pointer is claimed again before the same
      // column and direction are reapplied.
      s_pSortView = this;
      m_Grid.SortItems(m_Grid.GetSortColumn(), m_Grid.GetSortAscending());
      m_Grid.Refresh();
    }
    return;
  }
  CIoViewBase::OnTimer(nIDEvent);
}

// ---- opening, keys, menu ----

void CIoViewWarrantsReport::OpenMerchOfRow(CMerch* pMerch) {
  CMainFrame* f = Frame();
  if (!pMerch || !f) return;
  f->OnViewMerchChanged(this, pMerch, nullptr);
  if (CMPIChildFrame* child = GetParentChildFrame()) {
    f->MDIActivate(child);
    if (CQintorView* v = GetParentQintorView()) child->SetActiveView(v);
  }
}

BOOL CIoViewWarrantsReport::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // The flags must equal 28 or 284 exactly, so an Enter with a further bit set, such as the
  // previous-state bit of a held key, is not taken.
  if (nChar == 13 && nRepCnt == 1 && (nFlags == 28 || nFlags == 284) && IsWindowVisible() && m_Grid.m_hWnd) {
    const CCellRange sel = m_Grid.GetSelectedCellRange();
    if (sel.IsValid() && sel.GetMinRow() >= m_Grid.GetFixedRowCount() && sel.GetMinRow() < m_Grid.GetRowCount()) {
      if (CMerch* m = RowMerch(sel.GetMinRow())) OpenMerchOfRow(m);
      // The key counts as handled once a data row is selected, even if that row has no merch to
      // open.
      return TRUE;
    }
  }
  return FALSE;
}

// False means the frame finds no group for this view and the command was not taken. True is
// returned even when no merch is selected.
bool CIoViewWarrantsReport::OnEnterCommand(int) {
  CMainFrame* f = Frame();
  if (!f || !f->FindGroupIoView(GetParentChildFrame(), this)) return false;
  const CCellRange sel = m_Grid.m_hWnd ? m_Grid.GetSelectedCellRange() : CCellRange();
  if (CMerch* m = sel.IsValid() ? RowMerch(sel.GetMinRow()) : nullptr) f->OnViewMerchChanged(this, m, nullptr);
  return true;
}

bool CIoViewWarrantsReport::BuildContextMenu(CMenu& Menu) {
  if (!Menu.CreatePopupMenu()) return false;
  auto t = [](const char16_t* key, const char16_t* text) { return LgTranslateText(key, text); };
  // The cast picks the string overload of AppendMenu; a bare nullptr would also fit the bitmap
  // one.
  auto sep = [&] { Menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCTSTR>(nullptr)); };
  CMenu kinds;
  kinds.CreatePopupMenu();
  for (UINT i = 0; i < 5; ++i)
    kinds.AppendMenu(MF_STRING | (kFirstKind + i == FilterButton(m_iKindFilter) ? MF_CHECKED : 0), kFirstKind + i,
                     LgTranslateText(CString(u"IoViewWarrantsReport_kind_") + kKindCaptions[i], CNCButton::GetLanguageStatus() ? kKindCaptions[i] : kKindCaptionsTc[i]));
  // Detach passes the submenu's handle to the parent menu. Without it, the destructor of kinds
  // would destroy a popup still in use.
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(kinds.Detach()), t(u"IoViewWarrantsReport_755_0", u"显示种类"));
  sep();
  menuparts::AppendInsertContent(this, Menu, u"IoViewTimeSale_710_0");
  menuparts::AppendSplitWindow(Menu);
  sep();
  Menu.AppendMenu(MF_STRING, 35146, t(u"IoViewBase_2005_0", u"加入到自选 ALT+Z"));
  Menu.AppendMenu(MF_STRING, 35149, t(u"IoViewBase_1885_0", u"加入自选板块 CTRL+Z"));
  Menu.AppendMenu(MF_STRING, 35148, t(u"IoViewBase_1886_0", u"从板块删除 ALT +D"));
  sep();
  Menu.AppendMenu(MF_STRING, 34005, t(u"IoViewBase_1926_0", u"全屏/恢复"));
  Menu.AppendMenu(MF_STRING, 32779, t(u"IoViewBase_1939_0", u"版面布局"));
  Menu.AppendMenu(MF_STRING, 32780, t(u"IoViewBase_1940_0", u"风格设置"));
  if (CMPIChildFrame* child = GetParentChildFrame(); child && IsSplitLocked()) child->AdjustViewContextMenu(&Menu, {});
  return true;
}

// TPM_RETURNCMD makes the call return the chosen id instead of sending it, with 0 for a dismissed
// menu. Commands for the main frame are posted, so they run after this method has finished.
void CIoViewWarrantsReport::ShowContextMenu() {
  CNewMenu menu;
  if (!BuildContextMenu(menu)) return;
  CPoint pt;
  ::GetCursorPos(&pt);
  CWnd* owner = AfxGetMainWnd();
  // the kind commands come back here; the others are the main frame's
  const UINT cmd = menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | 0x40, pt.x, pt.y, owner ? owner : this);
  menu.DestroyMenu();
  if (cmd >= kFirstKind && cmd <= kLastKind)
    SetKindFilter(cmd);
  else if (cmd && owner)
    owner->PostMessage(WM_COMMAND, cmd, 0);
}

// Catches the right button for this window and its children, so the menu opens over the grid and
// search box too and they never see the message.
BOOL CIoViewWarrantsReport::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_RBUTTONUP && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
    ShowContextMenu();
    return TRUE;
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

// ---- keyboard spirit ----

LRESULT CIoViewWarrantsReport::OnSpiritChosen(WPARAM wParam, LPARAM) {
  auto* entry = reinterpret_cast<CHotKey*>(wParam);
  if (!entry) return 0;
  // The message carries ownership of a heap object. Copying it and deleting it at once means none
  // of the later returns can leak it.
  const CHotKey k = *entry;
  delete entry;
  CMerch* m = nullptr;
  if (!m_pCenterManager || !m_pCenterManager->GetMerchManager().FindMerch(k.m_StrKey, k.m_iParam1, m) || !m) return 0;
  m = HongKongShareOf(m);
  if (GetReportTypeOf(m) == kWarrant)
    ShowSingleWarrant(m);
  else
    SetUnderlyingMerch(m);
  return 1;
}

// The spirit fills a short code with zeros, so a Hong Kong code typed can come
// back as the A-share of that number: the list belongs to the Hong Kong share.
CMerch* CIoViewWarrantsReport::HongKongShareOf(CMerch* pMerch) {
  if (!pMerch || !m_pCenterManager || CReportScheme::IsHKMerch(pMerch) || GetReportTypeOf(pMerch) == kWarrant)
    return pMerch;
  CString code = pMerch->m_StrMerchCode;
  for (int i = 0; i < code.GetLength(); ++i)
    if (code[i] < u'0' || code[i] > u'9') return pMerch;
  const CMerchManager& mm = m_pCenterManager->GetMerchManager();
  // Strips one zero at a time and searches the markets after each step, so the longest matching
  // code wins: "000700" is tried as "00700", then "0700", then "700". A code such as "600000" has
  // no leading zero and returns unchanged, and the last digit is never removed.
  while (code.GetLength() > 1 && code[0] == u'0') {
    code = code.Mid(1);
    for (INT_PTR b = 0; b < mm.m_BreedListPtr.GetSize(); ++b) {
      if (!mm.m_BreedListPtr[b]) continue;
      const CArray<CMarket*>& markets = mm.m_BreedListPtr[b]->m_MarketListPtr;
      for (INT_PTR j = 0; j < markets.GetSize(); ++j) {
        CMerch* m = nullptr;
        // Requires a Hong Kong stock, since the shortened number may also exist in another market
        // or belong to another kind of merch.
        if (markets[j] && mm.FindMerch(code, markets[j]->m_MarketInfo.m_iMarketId, m) && m &&
            CReportScheme::IsHKMerch(m) && GetReportTypeOf(m) == kStock)
          return m;
      }
    }
  }
  return pMerch;
}

LRESULT CIoViewWarrantsReport::OnSpiritClosed(WPARAM, LPARAM) {
  SetKeySpiritOwner(false, 6);
  return 0;
}

LRESULT CIoViewWarrantsReport::OnSearchButton(WPARAM, LPARAM) {
  ShowKeySpirit(m_RectEdit);
  return 0;
}

// ---- navigation and activation ----

CMerch* CIoViewWarrantsReport::FindNextMerch(CMerch* pMerch, int bPrevious) {
  const CArray<CMerch*>& d = m_List.m_aDisplayed;
  for (INT_PTR i = 0; i < d.GetSize(); ++i)
    if (d[i] == pMerch) {
      const INT_PTR j = bPrevious ? i - 1 : i + 1;
      if (j >= 0 && j < d.GetSize()) return d[j];
      break;
    }
  const CArray<CMerch*>& r = m_List.m_aReceived;
  if (m_List.m_iSortState == 0 && (!m_Grid.m_hWnd || m_Grid.GetSortColumn() < 0) && r.GetSize() > 0)
    for (INT_PTR i = 0; i < r.GetSize(); ++i)
      if (r[i] == pMerch) return r[(i + (bPrevious ? r.GetSize() - 1 : 1)) % r.GetSize()];
  return CIoViewBase::FindNextMerch(pMerch, bPrevious);
}

// Scrolls to the merch's row and selects it across its full width, keeping the leftmost visible
// column and the focus column. A merch absent from the grid leaves scroll position and selection
// as they were.
void CIoViewWarrantsReport::LocateMerch(CMerch* pMerch) {
  if (!m_Grid.m_hWnd) return;
  for (int r = m_Grid.GetFixedRowCount(); r < m_Grid.GetRowCount(); ++r)
    if (RowMerch(r) == pMerch) {
      m_Grid.EnsureVisibleIfDrawable(r, m_Grid.GetVisibleNonFixedCellRange().GetMinCol());
      const CCellID focus = m_Grid.GetFocusCell();
      if (m_Grid.IsValidCell(focus)) m_Grid.SetFocusCellRC(r, focus.col);
      m_Grid.SetSelectedRange(r, 0, r, m_Grid.GetColumnCount() - 1, TRUE);
      return;
    }
}

// Prefers the merch of the selected row and falls back to the base class's when there is no
// selection or the row has none.
CMerch* CIoViewWarrantsReport::GetIoViewMerch() {
  if (m_Grid.m_hWnd) {
    const CCellRange sel = m_Grid.GetSelectedCellRange();
    if (sel.IsValid())
      if (CMerch* m = RowMerch(sel.GetMinRow())) return m;
  }
  return CIoViewBase::GetIoViewMerch();
}

// Gives the grid the focus for keys, and claims the keyboard spirit only if this view really is
// the active one; OnIoViewDeactive gives the claim back.
void CIoViewWarrantsReport::OnIoViewActive() {
  if (m_Grid.m_hWnd) m_Grid.SetFocus();
  m_bActive = IsActiveIoView() ? 1 : 0;
  if (m_bActive) SetKeySpiritOwner(true, 0);
  COLORREF bk = GetIoViewColor(ESCBackground);
  m_XSBVert.SetFaceChemeColor(bk);
  m_XSBHorz.SetFaceChemeColor(bk);
  if (m_hWnd) Invalidate();
}

void CIoViewWarrantsReport::OnIoViewDeactive() {
  m_bActive = 0;
  SetKeySpiritOwner(false, 6);
  if (m_hWnd) Invalidate();
}

// ---- workspace element ----

bool CIoViewWarrantsReport::FromXml(TiXmlElement* pElement) {
  if (!CommonFromXml(pElement)) return false;
  COLORREF bk = GetIoViewColor(ESCBackground);
  m_XSBVert.SetFaceChemeColor(bk);
  m_XSBHorz.SetFaceChemeColor(bk);
  return true;
}

// Has a side effect: the current column widths go to the report scheme, not into the element
// returned.
CString CIoViewWarrantsReport::ToXml() {
  SaveColumnWidths();
  TiXmlElement e = StartXml();
  return FinishXml(e) + u"\n";
}

// ---- language, skin, fonts ----

bool CIoViewWarrantsReport::OnUiUpdateMsg() {
  ClearCells();
  ResetRowCount();
  if (m_Grid.m_hWnd) m_Grid.Refresh();
  if (m_hWnd) Invalidate();
  return true;
}

// Kind 1 rebuilds the cells and stops. Kinds 0 and 2 renew the grid fonts and the layout, and 2
// also drops cached cells, which carry colours, and reloads scroll bar, button and search box
// resources. Other kinds end after the base class.
void CIoViewWarrantsReport::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (iKind == 1) {
    ClearCells();
    ResetRowCount();
    if (m_Grid.m_hWnd) m_Grid.Refresh();
    return;
  }
  if (iKind != 2 && iKind != 0) return;
  if (m_Grid.m_hWnd)
    for (BOOL fr : {FALSE, TRUE})
      for (BOOL fc : {FALSE, TRUE})
        if (const LOGFONT* lf = GetIoViewFont(fr ? ESFNormal : ESFBig)) m_Grid.GetDefaultCell(fr, fc)->SetFont(lf);
  if (iKind == 2) {
    ClearCells();
    ResetRowCount();
    m_XSBVert.InitResurceId();
    m_XSBHorz.InitResurceId();
    StyleKindButtons();
    if (m_Edit.m_hWnd) LoadSearchImage();
  }
  LayoutControls();
  if (m_hWnd) Invalidate();
}
