// The text news view: creation, requests and pushes, the two lists and their
// rows, the tab strip, clicks and the opening of an item, the context menu,
// keys, redraw locking and the saved element.
#include "IoViewTextNews.h"

#include <tinyxml.h>

#include <cstring>

#include "AbsCenterManager.h"
#include "DlgNews.h"
#include "FontFactory.h"
#include "IoViewManager.h"
#include "IoViewTypeLookup.h"
#include "Language.h"
#include "MPIChildFrame.h"
#include "MmiNewsBase.h"
#include "NewMenu.h"
#include "QintorView.h"
#include "Shell.h"
#include "SysConfig.h"
#include "TickViewParts.h"
#include "UtilTool.h"
#include "ViewFrameHost.h"
#include "WebUrl.h"
#include "WebWindows.h"
#include "WndCef.h"

// Keeps two lists of news titles in one pane, one for a fixed category and one for a category read
// from the center manager, and opens a clicked item in a dialog or a web tab. Requests leave
// through the center manager; answers and pushes arrive in the OnVData methods, which store items
// in one array per list and build rows from it. A row holds only an index into its array, so items
// are appended or the whole array is cleared. The chosen tab and the view count are shared by the
// views of this class. Timers drive paging, the marking of new rows and push renewal.
IMPLEMENT_DYNCREATE(CIoViewTextNews, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewTextNews, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_VSCROLL()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_MESSAGE(CListEx::kMsgRowPressed, OnRowPressed)
ON_MESSAGE(CListEx::kMsgMouseMove, OnListMouseMove)
ON_MESSAGE(CIoViewTextNews::kMsgScrollRange, OnScrollRange)
ON_NOTIFY(NM_DBLCLK, CIoViewTextNews::kFirstListId, OnListDblClk)
ON_NOTIFY(NM_DBLCLK, CIoViewTextNews::kSecondListId, OnListDblClk)
END_MESSAGE_MAP()

namespace {

// Exists so that the registration runs during static initialisation, before a view of this type is
// looked up by its XML name.
const bool s_bTextNewsListed =
    CIoViewManager::SetUnlistedViewClass(CIoViewTextNews::kXmlTypeName, RUNTIME_CLASS(CIoViewTextNews));

// The tab captions the application keeps; the third has no button.
constexpr const char16_t* kTabCaptions[] = {u"实时解盘", u"精品资讯", u"财经日历"};
// The web site command 3 opens.
constexpr const char16_t* kSiteAddress = u"about:blank";
// COLORREF holds blue, green, red from the high byte down, so 0x0245EE is red EE, green 45, blue
// 02: an orange red, not a blue.
constexpr COLORREF kFirstText = 0xB7B7B7, kFirstSelected = 0x0245EE;
constexpr COLORREF kStripBack = 0x191919;
constexpr int kFallbackWidth = 500;
constexpr const char16_t* kGoneText = u"抱歉，您访问的页面已经失效。";

CString Lg(const char16_t* psz) { return LgConvertTS(CString(psz)); }

// Gives the long form of the time for the news dialog; the list column uses the shorter
// TimeColumnText.
CString TimeOfItem(const CString& StrTime) {
  CTime t;
  CUtilTool::GetInistance().CharToTime(StrTime, t);
  return t.Format(u"%m/%d/%Y %H:%M");
}

}  // namespace

CIoViewTextNews::CIoViewTextNews() {
  (void)s_bTextNewsListed;
  // Pairs with m_bCounted: OnDestroy or the destructor takes this one away again, whichever comes
  // first, and the last view to go withdraws the push.
  ++s_iViewCount;
  CSysConfig* c = CSysConfig::Instance();
  if (c && c->m_bMember == 0) m_iShowTab = 0;
  // Only the first view made sets the shared tab. With m_bMember at 0 it starts at 1, the first
  // list, otherwise at 0, the second list; later views keep what the user chose since.
  if (!s_bSharedTabSet) {
    s_bSharedTabSet = true;
    s_iSharedTab = c && c->m_bMember == 0 ? 1 : 0;
  }
}

CIoViewTextNews::~CIoViewTextNews() {
  m_aFirstItems.RemoveAll();
  m_aSecondItems.RemoveAll();
  m_aFirstUpdates.RemoveAll();
  m_aSecondUpdates.RemoveAll();
  // OnDestroy has to run while this object is still a CIoViewTextNews, so the window goes here and
  // not in a base destructor.
  if (m_hWnd) DestroyWindow();     // the count and the pushes follow the window
  if (m_bCounted) --s_iViewCount;  // a view whose window was never made
  // The view owns the calendar object. Its window may already have gone with the view's, hence the
  // test of the handle before the delete.
  if (m_pCalendar) {
    if (::IsWindow(m_pCalendar->m_hWnd)) m_pCalendar->DestroyWindow();
    delete m_pCalendar;
  }
}

// ---- creation ----

int CIoViewTextNews::OnCreate(LPCREATESTRUCT lpcs) {
  // the view base's own creation is not run: no view number, key limiter or refresh timer
  if (CControlBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  CreateLists();
  // Returning -1 makes the creation of the view's window fail. The second list is not required
  // here, which is why later code tests its handle before use.
  if (!m_FirstList.GetSafeHwnd()) return -1;
  // Read before the reload posted below, because requests, pushes and the sorting of answers all
  // compare against this category.
  if (m_pCenterManager) m_iSecondCategory = m_pCenterManager->GetNewsInfoIndex();
  CRect none(0, 0, 0, 0);
  COLORREF face = GetIoViewColor(0);
  m_SecondVBar.Create(0x50000101, this, &none, kSecondVScrollId);
  m_SecondHBar.Create(0x50000100, this, &none, kSecondHScrollId);
  m_FirstVBar.Create(0x50000101, this, &none, kFirstScrollId);
  m_FirstHBar.Create(0x50000100, this, &none, kFirstScrollId);
  for (CXScrollBar* b : {&m_SecondVBar, &m_SecondHBar, &m_FirstVBar, &m_FirstHBar}) {
    b->SetScrollRange(0, 10, TRUE);
    b->SetFaceChemeColor(face);
  }
  // The bars are child windows of the view, but each names the list it scrolls as its owner, and
  // the list is told of its bars in turn.
  m_SecondVBar.SetOwner(&m_SecondList);
  m_SecondHBar.SetOwner(&m_SecondList);
  m_SecondList.SetScrollBar(&m_SecondHBar, &m_SecondVBar);
  m_SecondHBar.ShowWindow(SW_HIDE);
  m_SecondHBar.SetRedraw(FALSE);
  m_FirstVBar.SetOwner(&m_FirstList);
  m_FirstHBar.SetOwner(&m_FirstList);
  m_FirstList.SetScrollBar(&m_FirstHBar, &m_FirstVBar);
  m_FirstHBar.AddMsgListener(m_hWnd);
  LayoutColumns();
  // The stored ids tell OnDestroy which timers to kill, and a nonzero id keeps a timer from being
  // set twice.
  if (!m_nTickTimer) m_nTickTimer = SetTimer(kTickTimerId, kTickPeriod, nullptr);
  if (!m_nPushTimer) m_nPushTimer = SetTimer(kPushTimerId, kPushPeriod, nullptr);
  if (m_iShowTab) CreateTabButtons();
  // the lists and the checked button start at the tab every text news view shares (the first
  // button checked over the first list would name the other list)
  ShowTab(s_iSharedTab);
  // Runs after CreateTabButtons, which leaves button 0 checked. With the shared tab at 1, button 0
  // is unchecked and button 1 checked; with the shared tab at 2, neither is checked.
  for (auto& [id, b] : m_mapTabs) b.SetCheckStatus(static_cast<int>(id) == s_iSharedTab, FALSE);
  const CString url = CWebUrl(CString(u"alias://calendar")).GetUrl();
  if (!m_pCalendar) m_pCalendar = new CWndCef();
  m_pCalendar->CreateCefWnd(kCalendarId, this, none, url);
  // a view made after the log-in (a page opened later) would wait for the next forced update of
  // every view with empty lists: it asks once itself
  PostMessage(UM_IOVIEW_RELOAD, 0, 0);
  return 0;
}

// Can be called again: a list that already has a window is left alone. Both start with an empty
// rectangle and get their real size in OnSize.
void CIoViewTextNews::CreateLists() {
  CRect none(0, 0, 0, 0);
  if (!m_FirstList.GetSafeHwnd() && m_FirstList.Create(none, this, kFirstListId, 0x50010000)) {
    m_FirstList.IsCross(false);
    m_FirstList.SetColsActive(1);
    m_FirstList.SetListTextColor(kFirstText, kFirstSelected);
  }
  if (!m_SecondList.GetSafeHwnd() && m_SecondList.Create(none, this, kSecondListId, 0x50010000)) {
    m_SecondList.IsCross(false);
    m_SecondList.SetColsActive(1);
    // the frame keeps no list colours of its own: the second list takes the first's
    m_SecondList.SetListTextColor(kFirstText, kFirstSelected);
    m_SecondList.ShowWindow(SW_HIDE);
  }
}

// ---- requests ----

void CIoViewTextNews::SendNewsRequest(CMmiNewsBase& Req) {
  // Without a center manager the request is dropped silently. The request is a local of the
  // caller, so its address is good only for the length of this call.
  if (m_pCenterManager) m_pCenterManager->RequestNews(&Req, -1);
}

// Asks for the first page of both categories and then registers for their pushes. The answers come
// later, one category at a time, in OnVDataNewsTitleUpdate.
void CIoViewTextNews::RequestViewData() {
  if (!m_pCenterManager) return;
  for (int category : {kFirstCategory, m_iSecondCategory}) {
    CMmiNewsReqTitleList req;
    req.m_iInfoIndex = category;
    req.m_iBeginPos = 0;
    req.m_iCount = kPageCount;
    SendNewsRequest(req);
  }
  RegisterNewsPush(false);
}

// With false it adds the registration after a reload; with true, sent from the push timer, it
// renews the one already there. Both categories are covered each time.
void CIoViewTextNews::RegisterNewsPush(bool bUpdate) {
  if (!m_pCenterManager) return;
  for (int category : {kFirstCategory, m_iSecondCategory}) {
    if (bUpdate) {
      CMmmiNewsReqUpdatePush req;
      req.m_iInfoIndex = category;
      SendNewsRequest(req);
    } else {
      CMmmiNewsReqAddPush req;
      req.m_iInfoIndex = category;
      SendNewsRequest(req);
    }
  }
}

void CIoViewTextNews::RequestNextPage() {
  CMmiNewsReqTitleList req;
  req.m_iInfoIndex = kFirstCategory;
  // The rows already loaded give the start of the next page: with 40 loaded, the request begins at
  // position 40. LoadMoreNews must therefore not zero the count before this call.
  req.m_iBeginPos = m_iRowsLoaded;
  req.m_iCount = kPageCount;
  SendNewsRequest(req);
}

// Adds up the rows one by one, since their heights are asked of the list and not assumed equal.
int CIoViewTextNews::GetFirstListHeight() {
  int total = 0;
  for (int r = 0; r < m_FirstList.GetRowCount(); ++r) total += m_FirstList.GetRowHeight(r);
  return total;
}

void CIoViewTextNews::LoadMoreNews(int iPos, bool bForce) {
  // Zero means either that nothing is loaded yet or that a page is already on its way, so repeated
  // scroll and timer events send no second request.
  if (m_iRowsLoaded <= 0) return;
  if (!bForce) {
    CRect rc;
    GetClientRect(&rc);
    // Loads only when less than two pane heights remain below the position. With a pane of 300 and
    // rows totalling 1000, position 300 leaves 700 and returns, while position 450 leaves 550 and
    // loads.
    if (GetFirstListHeight() - iPos >= 2 * rc.Height()) return;
  }
  // only the first list's answer is appended: the second list's next regular list replaces its rows
  m_bFirstSkipClear = true;
  RequestNextPage();
  // Marks the request as pending; FillList sets the count again once rows arrive. It has to follow
  // RequestNextPage, which reads the old value.
  m_iRowsLoaded = 0;
}

// ---- title lists and pushes ----

bool CIoViewTextNews::TakeReplace(bool& bSkipClear, DWORD& dwLastClear, INT_PTR nItems) {
  // The flag serves one answer only and is used up here. An appended page leaves the time of the
  // last clear untouched.
  if (bSkipClear) {
    bSkipClear = false;
    return true;  // appended to what is there
  }
  const DWORD now = GetTickCount();
  // Drops a full list that follows the last one too soon, unless the list is empty and has nothing
  // to lose. The unsigned subtraction survives the wrap of GetTickCount: from 0xFFFFFFF0 to 0x10
  // gives 32 ms. A stored 0 means no clear has happened yet.
  if (dwLastClear != 0 && static_cast<DWORD>(now - dwLastClear) < kReplaceGapMs && nItems > 0) return false;
  dwLastClear = now;
  return true;
}

void CIoViewTextNews::OnVDataNewsTitleUpdate(const CArray<T_NewsInfo, const T_NewsInfo&>& aNews) {
  // An empty answer changes nothing. After a page request the loaded count therefore stays 0 and
  // paging rests until a list is filled again.
  if (aNews.IsEmpty()) return;
  // The first item's category speaks for the whole answer when choosing what to clear and refill;
  // the loop below still sorts each item by its own.
  const int category = aNews[0].m_iInfoIndex;
  if (category == kFirstCategory) {
    // Must be read before TakeReplace, which resets the flag; read afterwards, an appended page
    // would wipe the items before it.
    const bool append = m_bFirstSkipClear;
    if (!TakeReplace(m_bFirstSkipClear, m_dwFirstCleared, m_aFirstItems.GetSize())) return;
    if (!append) ClearFirstList();
  }
  if (category == m_iSecondCategory) {
    const bool append = m_bSecondSkipClear;
    if (!TakeReplace(m_bSecondSkipClear, m_dwSecondCleared, m_aSecondItems.GetSize())) return;
    if (!append) ClearSecondList();
  }
  for (INT_PTR i = 0; i < aNews.GetSize(); ++i) {
    if (aNews[i].m_iInfoIndex == m_iSecondCategory)
      m_aSecondItems.Add(aNews[i]);
    else
      m_aFirstItems.Add(aNews[i]);
  }
  if (category == kFirstCategory)
    FillFirstList();
  else if (category == m_iSecondCategory)
    FillSecondList();
}

// The update records go with the items, since they hold row numbers that mean nothing once the
// rows are rebuilt. The rows on screen stay until FillList replaces them.
void CIoViewTextNews::ClearFirstList() {
  m_aFirstItems.RemoveAll();
  m_aFirstUpdates.RemoveAll();
}

void CIoViewTextNews::ClearSecondList() {
  m_aSecondItems.RemoveAll();
  m_aSecondUpdates.RemoveAll();
}

void CIoViewTextNews::FillList(CListEx& List, const CArray<T_NewsInfo, const T_NewsInfo&>& aItems, int iCategory) {
  // While redraw is held the rows are not rebuilt, but the caller has already stored the items in
  // the array. An empty array leaves the old rows standing.
  if (ticks::RedrawHeld(*this, IsFrozen()) || aItems.IsEmpty() || !List.GetSafeHwnd()) return;
  List.DeleteAllItems();
  for (INT_PTR i = 0; i < aItems.GetSize(); ++i) {
    // The row must exist before SetNewsRow, which refuses a row number beyond the row count. Here
    // row i shows item i; pushes later break that match.
    List.InsertRow(static_cast<int>(i));
    SetNewsRow(&aItems[i], static_cast<int>(i), iCategory);
  }
  // A count above zero lets LoadMoreNews ask for a page again.
  m_iRowsLoaded = static_cast<int>(aItems.GetSize());
  LayoutColumns();
}

void CIoViewTextNews::FillFirstList() {
  FillList(m_FirstList, m_aFirstItems, kFirstCategory);
  if (m_FirstList.GetSafeHwnd()) m_FirstList.Invalidate();
  OnNewsRowsChanged();
}

void CIoViewTextNews::FillSecondList() {
  FillList(m_SecondList, m_aSecondItems, m_iSecondCategory);
  OnNewsRowsChanged();
  if (m_SecondList.GetSafeHwnd()) m_SecondList.Invalidate();
}

void CIoViewTextNews::OnVDataNewsTitlePush(const T_NewsInfo& stNews) {
  // Sets m_bPushing for the length of the call and clears it on each way out, including the early
  // return. OnTimer skips the countdown while it is set, so marks are not moved on while row
  // numbers change.
  struct Pushing {
    bool& flag;
    explicit Pushing(bool& f) : flag(f) { flag = true; }
    ~Pushing() { flag = false; }
  } pushing(m_bPushing);
  if (stNews.m_iIndexId <= 0 || stNews.m_StrTimeUpdate.IsEmpty()) return;
  const bool first = stNews.m_iInfoIndex == kFirstCategory;
  // If both categories are the same number, the item goes to the first list only.
  const bool second = !first && stNews.m_iInfoIndex == m_iSecondCategory;
  CListEx* list = first ? &m_FirstList : second ? &m_SecondList : nullptr;
  int row = 0;
  bool inserted = false;
  // The item goes to the end of the array while its row goes to the top. With 20 items held, the
  // new one gets index 20 and row 0, which is why rows are looked up through the stored index.
  if (first) m_aFirstItems.Add(stNews);
  if (second) m_aSecondItems.Add(stNews);
  if (list && list->GetSafeHwnd()) {
    row = list->InsertRow(0);
    if (row < 0) row = 0;
    inserted = true;
  }
  auto& records = first ? m_aFirstUpdates : m_aSecondUpdates;
  // The records follow rows by number, so each one moves down for the row inserted at the top: a
  // record on row 0 now names row 1.
  for (INT_PTR i = 0; i < records.GetSize(); ++i) records[i].m_iRow += 1;
  T_NewsInfoSAUpdate rec;
  rec.m_iIndexId = stNews.m_iIndexId;
  rec.m_iTicks = kNewTicks;
  rec.m_iRow = row;
  rec.m_iInfoIndex = stNews.m_iInfoIndex;
  records.Add(rec);
  if (inserted) {
    // the row refers to the item just appended to its list's array
    const auto& items = first ? m_aFirstItems : m_aSecondItems;
    SetNewsRow(&items[items.GetSize() - 1], row, stNews.m_iInfoIndex);
  }
  OnNewsRowsChanged();
  if (list && list->GetSafeHwnd()) list->Invalidate();
}

// ---- rows and columns ----

CString CIoViewTextNews::TimeColumnText(const CString& StrTime, const CTime& Now) {
  // Only text of 19 characters, the length of "2024-05-03 09:30:00", is parsed; anything else is
  // shown as it came.
  if (StrTime.GetLength() != 19) return StrTime;
  CTime t;
  CUtilTool::GetInistance().CharToTime(StrTime, t);
  // the whole date: an item of another month on today's day of the month is not today's
  const bool today = t.GetYear() == Now.GetYear() && t.GetMonth() == Now.GetMonth() && t.GetDay() == Now.GetDay();
  // An item of 09:30 on 3 May reads 09:30 that day and 05-03 afterwards. The text is fixed when
  // the row is set, so it does not turn over at midnight by itself.
  return t.Format(today ? u"%H:%M" : u"%m-%d");
}

// The item must be an element of its list's own array, not a copy, because its index is worked out
// from its address.
void CIoViewTextNews::SetNewsRow(const T_NewsInfo* pItem, int iRow, int iCategory) {
  if (!pItem) return;
  // Kept so that LayoutColumns measures the time column with the font the rows use.
  if (const LOGFONT* f = GetIoViewFont(3)) m_lfRow = *f;
  const CString time = TimeColumnText(pItem->m_StrTimeUpdate, CTime::GetCurrentTime());
  const bool first = iCategory == kFirstCategory;
  CListEx& list = first ? m_FirstList : m_SecondList;
  const auto& items = first ? m_aFirstItems : m_aSecondItems;
  // the cell data is the item's index in its list's array: it stays valid while items are appended
  const int index = static_cast<int>(pItem - items.GetData());
  // Refuses an index or row out of range, for instance when the category led to the other list's
  // array.
  if (index < 0 || index >= items.GetSize() || iRow < 0 || iRow >= list.GetRowCount()) return;
  if (const LOGFONT* f = GetIoViewFont(3)) {
    list.SetColsFont(2, f);
    list.SetColsFont(1, f);
  }
  list.SetItemValue(iRow, 2, time, -1);
  // Only the title cell carries the index; the other two carry -1. GetRowItem reads column 1 for
  // this reason.
  list.SetItemValue(iRow, 1, pItem->m_StrTitle, index);
  list.SetItemValue(iRow, 0, CString(u"\u25A0"), -1);
}

// Turns a row into its item through the index in the title cell. The result is null for a bad row
// or an index the array no longer has, and the pointer holds only until the array next changes.
const T_NewsInfo* CIoViewTextNews::GetRowItem(UINT nListId, int iRow) const {
  const CListEx& list = nListId == kSecondListId ? m_SecondList : m_FirstList;
  const auto& items = nListId == kSecondListId ? m_aSecondItems : m_aFirstItems;
  if (iRow < 0 || iRow >= list.GetRowCount()) return nullptr;
  const int index = list.GetData(iRow, 1);
  return index >= 0 && index < items.GetSize() ? &items[index] : nullptr;
}

CSize CIoViewTextNews::MeasureText(const CString& StrText, CFont* pFont) {
  CClientDC dc(this);
  CFont* old = pFont ? dc.SelectObject(pFont) : nullptr;
  const CSize size = dc.GetTextExtent(StrText);
  // The caller's font must leave the device context before the caller destroys it. With no font
  // given, the context's default font is measured.
  if (old) dc.SelectObject(old);
  return size;
}

void CIoViewTextNews::LayoutColumns() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  // Before the first real size the client area is empty, and the title column would come out
  // negative; the fallback keeps it usable.
  const int width = rc.Width() < 1 || rc.Height() < 1 ? kFallbackWidth : rc.Width();
  LOGFONT lf = m_lfRow;
  // A zero height means no row or skin change has set the font yet, so the view's current font is
  // taken.
  if (lf.lfHeight == 0) {
    if (const LOGFONT* f = GetIoViewFont(3)) lf = *f;
  }
  CFont font;
  font.CreateFontIndirect(&lf);
  const int timeWidth = MeasureText(u" 01-01 ", &font).cx + 10;
  for (CListEx* list : {&m_FirstList, &m_SecondList}) {
    if (!list->GetSafeHwnd()) continue;
    list->SetColumnWidth(0, 30);
    list->SetColumnWidth(2, timeWidth);
    // The title takes what the marker and time columns leave: with a width of 500 and a time
    // column of 60 it gets 410.
    list->SetColumnWidth(1, width - 30 - timeWidth);
  }
}

void CIoViewTextNews::ApplyListFonts(bool bApply) {
  if (!m_FirstList.GetSafeHwnd() || !bApply) return;
  const LOGFONT* f = GetIoViewFont(3);
  if (!f) return;
  for (CListEx* list : {&m_FirstList, &m_SecondList}) {
    list->SetColsFont(1, f);
    list->SetColsFont(2, f);
  }
  m_lfRow = *f;
  // Makes only the measuring font larger, so the time column gains some room; the lists keep the
  // plain font. The sign is kept, so -14 becomes -16 and 14 becomes 16.
  m_lfRow.lfHeight += m_lfRow.lfHeight < 0 ? -2 : 2;
}

// ---- timers, scrolling, destruction ----

void CIoViewTextNews::CountDown(CArray<T_NewsInfoSAUpdate, const T_NewsInfoSAUpdate&>& aRecords) {
  const INT_PTR count = aRecords.GetSize();
  for (INT_PTR i = 0; i < count && i < aRecords.GetSize(); ++i) {
    T_NewsInfoSAUpdate& r = aRecords[i];
    if (r.m_iTicks > 0) {
      --r.m_iTicks;
      MarkNewRow(r.m_iRow, r.m_iTicks, r.m_iInfoIndex);
    } else {
      MarkNewRow(r.m_iRow, 0, r.m_iInfoIndex);
      // Only the last record is removed, so the loop never skips one. An expired record with
      // others behind it stays, marked with 0, until it is last: two expired records take two
      // passes to go.
      if (i == aRecords.GetSize() - 1) aRecords.RemoveAt(i);
    }
  }
}

void CIoViewTextNews::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTickTimerId) {
    if (!m_FirstList.GetSafeHwnd() || m_FirstList.GetRowCount() <= 1 || m_FirstList.GetColumnCount() < 1) return;
    // With the last row in view the next page is fetched without the distance test, which also
    // covers a list too short to scroll.
    if (m_FirstList.IsRowVisible(m_FirstList.GetRowCount() - 1) && m_iRowsLoaded > 0) LoadMoreNews(0, true);
    if (++m_iTickCount >= 1 && !m_bPushing) {
      CountDown(m_aFirstUpdates);
      CountDown(m_aSecondUpdates);
      m_iTickCount = 0;
    }
    return;
  }
  if (nIDEvent == kPushTimerId) {
    // The registration is renewed at this interval for as long as the window lives, whether or not
    // the view is active.
    RegisterNewsPush(true);
    return;
  }
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewTextNews::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  m_iScrollPos = static_cast<int>(nPos);
  LoadMoreNews(m_iScrollPos, false);
  CIoViewBase::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CIoViewTextNews::OnDestroy() {
  // Counted down before the test below, so that zero means this was the last view. Clearing
  // m_bCounted keeps the destructor from subtracting a second time.
  if (m_bCounted) --s_iViewCount;
  m_bCounted = false;
  if (m_nPushTimer) KillTimer(kPushTimerId);
  if (m_nTickTimer) KillTimer(kTickTimerId);
  m_nPushTimer = m_nTickTimer = 0;
  // Other views of this class may still need the push, so only the last one withdraws it.
  if (m_pCenterManager && s_iViewCount == 0) {
    CMmmiNewsReqDelPush req;
    req.m_iInfoIndex = kFirstCategory;
    SendNewsRequest(req);
  }
  CIoViewBase::OnDestroy();
}

// ---- layout and painting ----

void CIoViewTextNews::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  LayoutColumns();
  CRect rc;
  GetClientRect(&rc);
  // In a pane shorter than the strip, the top stops at the bottom edge, giving the children an
  // empty rectangle and not an inverted one.
  if (m_iShowTab) rc.top = std::min<LONG>(rc.bottom, rc.top + kTabHeight);
  for (CWnd* w : {static_cast<CWnd*>(&m_FirstList), static_cast<CWnd*>(&m_SecondList), static_cast<CWnd*>(m_pCalendar)})
    if (w && w->GetSafeHwnd()) w->MoveWindow(&rc);
}

void CIoViewTextNews::OnPaint() {
  // Made before the early return because its constructor validates the update region; without it
  // Windows would keep sending WM_PAINT while redraw is held.
  CPaintDC dc(this);
  if (!IsWindowVisible() || ticks::RedrawHeld(*this, IsFrozen())) return;
  if (m_iShowTab) DrawTabStrip(&dc);
}

void CIoViewTextNews::CreateTabButtons() {
  CClientDC dc(this);
  LOGFONT lf{};
  lf.lfHeight = -13;
  lf.lfWeight = 400;
  lf.lfCharSet = 0;
  lf.lfOutPrecision = 1;
  lf.lfClipPrecision = 2;
  lf.lfQuality = 1;
  lf.lfPitchAndFamily = 0x22;
  const CString face = gFontFactory.GetExistFontName(u"Arial");
  // Copies at most LF_FACESIZE - 1 characters; the zeroed structure supplies the terminator.
  for (int i = 0; i < face.GetLength() && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* old = dc.SelectObject(&font);
  const CString first = Lg(kTabCaptions[0]), second = Lg(kTabCaptions[1]);
  const int w0 = dc.GetTextExtent(first).cx + 10;
  const int w1 = dc.GetTextExtent(second).cx + 10;
  // The widths are known now, and the local font must be out of the context before it is destroyed
  // at the end of the method.
  dc.SelectObject(old);
  // The buttons stand side by side, each as wide as its caption plus 10: texts of 52 and 60 give 0
  // to 62 and 62 to 132.
  AddTabButton(CRect(0, 0, w0, kTabHeight), 0, first);
  AddTabButton(CRect(w0, 0, w0 + w1, kTabHeight), 1, second);
}

void CIoViewTextNews::AddTabButton(const CRect& rc, UINT nId, const CString& StrCaption) {
  // The map creates the button in place on first use. Its key is the tab number, which OnCommand
  // and ShowTab use as well.
  CNCButton& b = m_mapTabs[nId];
  CRect r = rc;
  b.CreateButton(StrCaption, &r, this, nullptr, 3, nId, nullptr, nullptr, CString());
  b.SetTextFrameColor(0x323232, 0x2D2D2D, 0x0245EE);
  b.SetTextColor(0xBEBEBE, 0xFFFFFF, 0xFFFFFF);
  b.SetTextBkgColor(0x191919, 0x2D2D2D, 0x0245EE);
  if (nId == 0) b.SetCheckStatus(TRUE, TRUE);
}

void CIoViewTextNews::DrawTabStrip(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  if (rc.Width() <= 0 || rc.Height() <= 0) return;
  CRect strip = rc;
  strip.bottom = std::min<LONG>(rc.bottom, rc.top + kTabHeight);
  // The strip is painted into a memory bitmap and copied in one step, so the background does not
  // flash through the buttons.
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(pDC, rc.Width(), rc.Height());
  CBitmap* old = mem.SelectObject(&bmp);
  mem.FillSolidRect(&strip, kStripBack);
  mem.SetBkMode(TRANSPARENT);
  CRect clip;
  pDC->GetClipBox(&clip);
  {
    // The inner block ends the GDI+ object, and with it any pending drawing, before the bitmap is
    // copied by plain GDI.
    Gdiplus::Graphics g(mem.GetSafeHdc());
    for (auto& [id, b] : m_mapTabs) {
      CRect br = b.GetRect(), meet;
      // A button outside the clip box is skipped, as the copy below cannot reach the screen there.
      // An empty box draws them all.
      if (clip.IsRectEmpty() || meet.IntersectRect(&br, &clip)) b.DrawButton(&g);
    }
  }
  pDC->BitBlt(strip.left, strip.top, strip.Width(), strip.Height(), &mem, strip.left, strip.top, SRCCOPY);
  // A bitmap cannot be deleted while selected, so the old one goes back before bmp is destroyed.
  mem.SelectObject(old);
}

int CIoViewTextNews::TabHitTest(CPoint pt) {
  for (auto& [id, b] : m_mapTabs)
    if (b.PtInButton(pt)) return static_cast<int>(id);
  return -1;
}

void CIoViewTextNews::OnMouseMove(UINT nFlags, CPoint pt) {
  if (m_iShowTab) {
    const int hit = TabHitTest(pt);
    if (hit != m_iHoverTab) {
      // A tab of -1, meaning none, becomes 4294967295 as a key, which no button has, so the lookup
      // simply finds nothing.
      if (auto it = m_mapTabs.find(static_cast<UINT>(m_iHoverTab)); it != m_mapTabs.end()) it->second.MouseLeave(TRUE);
      if (auto it = m_mapTabs.find(static_cast<UINT>(hit)); it != m_mapTabs.end()) it->second.MouseHover(TRUE);
      m_iHoverTab = hit;
    }
    // Windows reports one leave per request, so tracking is asked for once and again on the first
    // move after OnMouseLeave clears the flag.
    if (!m_bTracking) {
      TRACKMOUSEEVENT t{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
      m_bTracking = ::TrackMouseEvent(&t) != FALSE;
    }
  }
  CIoViewBase::OnMouseMove(nFlags, pt);
}

void CIoViewTextNews::OnMouseLeave() {
  m_bTracking = false;
  if (auto it = m_mapTabs.find(static_cast<UINT>(m_iHoverTab)); it != m_mapTabs.end()) it->second.MouseLeave(TRUE);
  m_iHoverTab = -1;
}

void CIoViewTextNews::OnLButtonDown(UINT nFlags, CPoint pt) {
  const int hit = TabHitTest(pt);
  // A click on the button already checked changes nothing, so a click cannot leave the strip with
  // no button checked.
  if (auto it = m_mapTabs.find(static_cast<UINT>(hit)); it != m_mapTabs.end() && !it->second.GetCheck()) {
    it->second.SetCheck(TRUE, TRUE);
    for (auto& [id, b] : m_mapTabs)
      if (static_cast<int>(id) != hit && b.GetCheck()) b.SetCheckStatus(FALSE, TRUE);
  }
  CIoViewBase::OnLButtonDown(nFlags, pt);
}

void CIoViewTextNews::OnLButtonUp(UINT nFlags, CPoint pt) {
  if (auto it = m_mapTabs.find(static_cast<UINT>(TabHitTest(pt))); it != m_mapTabs.end()) it->second.LButtonUp(TRUE);
  CIoViewBase::OnLButtonUp(nFlags, pt);
}

// ---- commands, activation, keys, menu ----

void CIoViewTextNews::ShowTab(int iTab) {
  // The numbers run crosswise: tab 1 shows the first list and tab 0 the second. Any other value,
  // such as 2, hides both.
  const bool first = iTab == 1, second = iTab == 0;
  if (m_FirstList.GetSafeHwnd()) m_FirstList.ShowWindow(first ? SW_SHOWNORMAL : SW_HIDE);
  if (m_SecondList.GetSafeHwnd()) m_SecondList.ShowWindow(second ? SW_SHOWNORMAL : SW_HIDE);
}

BOOL CIoViewTextNews::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Ids 0 to 2 are tab numbers. The choice is stored for all views of this class, and the others
  // take it up when they are next activated.
  if (id <= 2) {
    s_iSharedTab = static_cast<int>(id);
    ShowTab(static_cast<int>(id));
  } else if (id == 3) {
    ::ShellExecuteW(m_hWnd, u"open", kSiteAddress, nullptr, nullptr, SW_SHOWNORMAL);
  }
  return CIoViewBase::OnCommand(wParam, lParam);
}

void CIoViewTextNews::OnIoViewActive() {
  CIoViewBase::OnIoViewActive();
  UpdateFrameTitle();
  // Another view may have changed the shared tab since this one was last active, so it is applied
  // afresh here.
  const int tab = s_iSharedTab;
  if (!m_iShowTab) {
    // Posted, so the switch runs through OnCommand after the activation has finished.
    PostMessage(WM_COMMAND, static_cast<WPARAM>(tab), 0);
    return;
  }
  auto it = m_mapTabs.find(static_cast<UINT>(tab));
  if (it != m_mapTabs.end()) {
    it->second.SetCheck(TRUE, TRUE);
  } else {
    PostMessage(WM_COMMAND, static_cast<WPARAM>(tab), 0);  // the calendar tab has no button
  }
  for (auto& [id, b] : m_mapTabs)
    if (static_cast<int>(id) != tab && b.GetCheck()) b.SetCheckStatus(FALSE, TRUE);
}

void CIoViewTextNews::OnIoViewDeactive() {
  CIoViewBase::OnIoViewDeactive();
  // From here on content answers are ignored by OnVDataNewsContentUpdate, so a view left behind
  // opens no dialog.
  m_bActive = 0;
  if (m_FirstList.GetSafeHwnd()) m_FirstList.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CIoViewTextNews::UpdateFrameTitle() {
  const CString title = GetIoViewMenuText(this);
  if (auto* frame = GetParentChildFrame()) (void)frame;  // the page's child frame keeps no title of its own
  (void)title;
}

void CIoViewTextNews::LockRedraw() {
  // The lock is a flag, not a count: a second lock does nothing, and one unlock ends them both.
  if (m_bLockRedraw) return;
  m_bLockRedraw = 1;
  SendMessage(WM_SETREDRAW, FALSE, 0);
  for (CListEx* l : {&m_FirstList, &m_SecondList})
    if (l->GetSafeHwnd()) l->SendMessage(WM_SETREDRAW, FALSE, 0);
}

void CIoViewTextNews::UnlockRedraw() {
  if (!m_bLockRedraw) return;
  m_bLockRedraw = 0;
  SendMessage(WM_SETREDRAW, TRUE, 0);
  for (CListEx* l : {&m_FirstList, &m_SecondList})
    if (l->GetSafeHwnd()) l->SendMessage(WM_SETREDRAW, TRUE, 0);
}

BOOL CIoViewTextNews::TestKeyDown(UINT nChar, UINT, UINT) {
  // F7 is taken only while the view is visible. It then counts as handled even if no host or
  // surrounding view is found to maximise.
  if (nChar != VK_F7 || !IsWindowVisible()) return FALSE;
  CViewFrameHost* h = CViewFrameHost::Get();
  CQintorView* q = h ? h->FindQintorView(this) : nullptr;
  if (h && q) h->SetF9MaxView(q);
  return TRUE;
}

BOOL CIoViewTextNews::PreTranslateMessage(MSG* pMsg) {
  // Caught before dispatch, so a right click on a child such as a list opens this menu too.
  // Returning TRUE at the end keeps the click from the child.
  if (pMsg->message != WM_RBUTTONDOWN) return FALSE;
  CNewMenu menu;
  menu.CreatePopupMenu();
  CNewMenu split;
  split.CreatePopupMenu();
  split.AppendMenu(MF_STRING, 34008, Lg(u"添加上视图"));
  split.AppendMenu(MF_STRING, 34009, Lg(u"添加下视图"));
  split.AppendMenu(MF_STRING, 34010, Lg(u"添加左视图"));
  split.AppendMenu(MF_STRING, 34011, Lg(u"添加右视图"));
  CNewMenu insert;
  insert.CreatePopupMenu();
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->AppendViewTypeMenu(&insert, IsSplitLocked());
  // Detach hands the popup to the outer menu, whose DestroyMenu destroys it too; otherwise the
  // local object would destroy it a second time. An empty popup is not added and stays with its
  // object.
  if (insert.GetMenuItemCount() > 0)
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(insert.Detach()), Lg(u"插入内容"));
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(split.Detach()), Lg(u"分割窗口"));
  menu.AppendMenu(MF_STRING, 34012, Lg(u"关闭窗口"));
  menu.AppendMenu(MF_STRING, 32779, Lg(u"版面布局"));
  menu.AppendMenu(MF_STRING, 63046, Lg(u"显示经纪名称(&K)"));
  menu.AppendMenu(MF_STRING, 32780, Lg(u"风格设置(&O)\tAlt+O"));
  if (CMPIChildFrame* f = GetParentChildFrame(); f && IsSplitLocked()) f->AdjustViewContextMenu(&menu, {});
  CPoint pt;
  ::GetCursorPos(&pt);
  // The main window receives the chosen command; this view is the owner only when there is none.
  CWnd* owner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_VERTICAL, pt.x, pt.y, owner);
  menu.DestroyMenu();
  return TRUE;
}

// ---- opening an item ----

LRESULT CIoViewTextNews::OnRowPressed(WPARAM wParam, LPARAM lParam) {
  return OnListRowClick(static_cast<int>(wParam), static_cast<UINT>(lParam));
}

LRESULT CIoViewTextNews::OnListRowClick(int iRow, UINT nListId) {
  if (!m_pCenterManager || (nListId != kFirstListId && nListId != kSecondListId)) return 0;
  if (nListId == kSecondListId) m_iSecondSelRow = iRow;
  const T_NewsInfo* item = GetRowItem(nListId, iRow);
  if (!item || item->m_iIndexId < 1 || item->m_StrTimeUpdate.IsEmpty()) return 0;
  // Copied, because the array may be cleared or moved before the answer arrives. The answer is
  // later matched against this copy's id.
  m_CurrentItem = *item;
  CMmiNewsReqNewsContent req;
  // In this request the field carries the item's id, not a category as in the list and push
  // requests.
  req.m_iInfoIndex = item->m_iIndexId;
  SendNewsRequest(req);
  return 0;
}

LRESULT CIoViewTextNews::OnListMouseMove(WPARAM, LPARAM lParam) { return OnListWantFocus(static_cast<UINT>(lParam)); }

LRESULT CIoViewTextNews::OnListWantFocus(UINT nListId) {
  CListEx* list = nListId == kSecondListId ? &m_SecondList : nListId == kFirstListId ? &m_FirstList : nullptr;
  CViewFrameHost* h = CViewFrameHost::Get();
  const bool spirit = h && h->GetKeySpiritTarget() != nullptr;
  // Moving the mouse over a list gives it the focus, except while the frame host reports a key
  // spirit target.
  if (list && !spirit) list->IsSetFocus(TRUE);
  return 0;
}

void CIoViewTextNews::ShowNewsText(const CString& StrTitle, const CString& StrContent, const CString& StrTime) {
  CDlgNews dlg(this);
  dlg.SetTitle(StrTitle);
  dlg.SetContent(StrContent);
  dlg.SetTime(StrTime);
  dlg.DoModal();
}

void CIoViewTextNews::OnVDataNewsContentUpdate(int iNewsId, const CString& StrContent, const CString& StrTime) {
  if (!m_bActive) return;
  // Tested before the id, so an empty answer shows the notice whichever item it belongs to.
  if (StrContent.IsEmpty()) {
    ShowNewsText(CString(), LgConvertTS(kGoneText), CString());
    return;
  }
  // Only the last clicked item is opened. Answers to earlier clicks are dropped, and so is a
  // repeat, since the id is set to -1 once used.
  if (iNewsId != m_CurrentItem.m_iIndexId) return;
  const CString head = StrContent.Left(4);
  if (head.CompareNoCase(u"www.") == 0 || head.CompareNoCase(u"http") == 0) {
    // the tab takes the clicked item's title (the second list's stored row may be stale)
    m_CurrentItem.m_iIndexId = -1;
    ShowFeaturedNewsTab(m_CurrentItem.m_StrTitle, StrContent);
    return;
  }
  // The dialog runs its own message loop, in which another click can overwrite m_CurrentItem; the
  // copy keeps the title steady and the id is cleared beforehand.
  const T_NewsInfo item = m_CurrentItem;
  m_CurrentItem.m_iIndexId = -1;
  ShowNewsText(item.m_StrTitle, StrContent, StrTime.IsEmpty() ? CString() : TimeOfItem(StrTime));
}

// ---- skin and language ----

bool CIoViewTextNews::OnUiUpdateMsg() {
  if (m_FirstList.GetSafeHwnd()) {
    m_FirstList.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    m_FirstList.Invalidate();
  }
  return true;
}

void CIoViewTextNews::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (iKind == 0 || iKind == 2) {
    // The fonts come first because LayoutColumns measures the time column with the font set here.
    ApplyListFonts(true);
    LayoutColumns();
    OnNewsRowsChanged();
  }
  if (iKind == 2) {
    for (CXScrollBar* b : {&m_SecondVBar, &m_SecondHBar, &m_FirstVBar, &m_FirstHBar}) b->InitResurceId();
    if (m_SecondVBar.GetSafeHwnd() && m_SecondHBar.GetSafeHwnd() && m_FirstVBar.GetSafeHwnd() &&
        m_FirstHBar.GetSafeHwnd())
      for (CXScrollBar* b : {&m_SecondVBar, &m_SecondHBar, &m_FirstVBar, &m_FirstHBar}) b->Invalidate();
  }
  if (iKind >= 0 && iKind <= 2)
    for (CListEx* l : {&m_FirstList, &m_SecondList})
      if (l->GetSafeHwnd()) l->Invalidate();
}

// ---- the workspace element ----

bool CIoViewTextNews::FromXml(TiXmlElement* pElement) {
  // An element of another name or view type is refused before any setting is touched.
  if (!pElement || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = pElement->Attribute(GetXmlElmAttrIoViewType());
  if (!type || qtstr::FromUtf8(type) != CString(kXmlTypeName)) return false;
  ColorsFromXml(pElement);
  FontsFromXml(pElement);
  // A missing or empty attribute means the strip is shown, whatever the constructor chose; text
  // that is not a number reads as 0 and hides it. The buttons are made only in OnCreate, so this
  // has to be loaded before the window exists.
  m_iShowTab = 1;
  if (const char* show = pElement->Attribute("ShowTab"); show && *show) m_iShowTab = std::atoi(show);
  return true;
}

CString CIoViewTextNews::ToXml() {
  TiXmlElement e(GetXmlElementValue());
  // TinyXML copies the attribute text, so the temporary UTF-8 string may go at the end of the
  // statement.
  e.SetAttribute(GetXmlElmAttrIoViewType(), qtstr::ToUtf8(CString(kXmlTypeName)).c_str());
  e.SetAttribute(GetXmlElmAttrTabName(), qtstr::ToUtf8(m_StrTabShowName).c_str());
  e.SetAttribute(GetXmlElmAttrTabTradName(), qtstr::ToUtf8(m_StrTabShowTradName).c_str());
  e.SetAttribute("ShowTab", m_iShowTab);
  return FinishXml(e);
}

// Carries the view type alone, so FromXml falls back to its own default and shows the tab strip.
CString CIoViewTextNews::GetDefaultXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), qtstr::ToUtf8(CString(kXmlTypeName)).c_str());
  TiXmlPrinter printer;
  printer.SetIndent("");
  e.Accept(&printer);
  return qtstr::FromUtf8(printer.CStr());
}
