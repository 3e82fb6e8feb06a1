// The short-term monitor: requests and pushes for the default user block,
// the ordered event list and its grid.
#include "IoViewDuanXianJianKong.h"

#include <ctime>

#include "AbsCenterManager.h"
#include "FaceScheme.h"
#include "GridCellSys.h"
#include "IoViewTypes.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiReqPlugIn.h"
#include "NewMenu.h"
#include "ViewFrameHost.h"

// Gathers short-term events for the merchs of the default user block and lists them in a grid,
// oldest at the top. RequestShortMonitor asks for recent events and then registers pushes; answers
// and pushes both arrive in OnVDataPlugInResp and are merged into m_aEvents by OnShortMonitorResp,
// after which RebuildGrid writes the rows again. As an observer of the user blocks, the view
// cancels pushes for dropped merchs and asks anew when the block's merchs change. Grid rows hold
// the addresses of events and merchs, so a change of m_aEvents must be followed by a rebuild of
// the rows.
IMPLEMENT_DYNCREATE(CIoViewDuanXianJianKong, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewDuanXianJianKong, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_MESSAGE(CIoViewDuanXianJianKong::kFirstRequestMessage, OnFirstRequest)
ON_NOTIFY(NM_CLICK, CIoViewDuanXianJianKong::kGridId, OnGridClick)
ON_NOTIFY(NM_DBLCLK, CIoViewDuanXianJianKong::kGridId, OnGridDblClick)
ON_NOTIFY(NM_RCLICK, CIoViewDuanXianJianKong::kGridId, OnGridRClick)
END_MESSAGE_MAP()

namespace {

const bool s_bShortMonitorRegistered = SetIoViewTypeClass(33401, RUNTIME_CLASS(CIoViewDuanXianJianKong));

// The order is the column order that SetEventRow fills and that the click handlers rely on: index
// 1 carries the merch pointer, index 2 is the name.
const char16_t* const kDxHeaders[6] = {u"异动时间", u"股票代码", u"股票名称", u"异动信号", u"提示数值", u"提示内容"};
constexpr int kDxRespAnswer = 10004, kDxRespPush = 10006, kDxRespReset = 10007;
constexpr int kDxReqPush = 10005;

}  // namespace

CIoViewDuanXianJianKong::CIoViewDuanXianJianKong() : m_Grid(0, 0, 0, 0) {
  CUserBlockManager::Instance()->AddObserver(this);
}

// Pairs with AddObserver in the constructor; the manager would otherwise go on notifying a
// destroyed view.
CIoViewDuanXianJianKong::~CIoViewDuanXianJianKong() { CUserBlockManager::Instance()->DelObserver(this); }

// The block is looked up at each use and not kept, so its current merchs are what counts. Callers
// treat null as having no block.
T_Block* CIoViewDuanXianJianKong::DefaultBlock() {
  return CUserBlockManager::Instance()->GetBlock(CUserBlockManager::GetDefaultUserOptionsBlockName());
}

// ---- creation and layout ----

int CIoViewDuanXianJianKong::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  CRect empty(0, 0, 0, 0);
  // Both scroll bars are created before the grid, which is handed their addresses below.
  if (m_VBar.Create(WS_CHILD | WS_VISIBLE | 0x100 | SBS_VERT, this, &empty, kVBarId)) m_VBar.SetScrollRange(0, 10);
  if (m_HBar.Create(WS_CHILD | WS_VISIBLE | 0x100, this, &empty, kHBarId)) m_HBar.SetScrollRange(0, 10);
  if (m_Grid.Create(empty, this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) {
    m_Grid.SetDefCellWidth(50);
    CGridDefaultCell* d = m_Grid.GetDefaultCell(FALSE, FALSE);
    d->SetBackClr(RGB(0, 0, 0));
    d->SetTextClr(RGB(160, 160, 160));
    d->SetFormat(0x824);
    m_Grid.GetDefaultCell(TRUE, TRUE)->SetFormat(0x824);
    m_Grid.SetXScrollBars(&m_HBar, &m_VBar);
    m_Grid.SetHeaderSort(FALSE);
    m_Grid.SetGridLines(0);
    m_Grid.SetSingleRowSelection(TRUE);
    m_Grid.SetListMode(TRUE);
    m_Grid.SetEditable(FALSE);
    CreateGridHeader();
  }
  // Posted, not called, so the first request goes out from the message loop after creation has
  // finished.
  PostMessage(kFirstRequestMessage, 0, 0);
  // The two timers have separate jobs: this one renews the push registration, the other repeats
  // the full request until enough events are held.
  SetTimer(kPushTimer, kPushPeriod, nullptr);
  SetTimer(kRequestTimer, kRequestPeriod, nullptr);
  return 0;
}

// Brings the grid back to its header row alone, so any event rows are gone afterwards. Creation,
// loading and a reset all use it.
void CIoViewDuanXianJianKong::CreateGridHeader() {
  if (!m_Grid.m_hWnd) return;
  m_Grid.DeleteAllItems();
  m_Grid.SetRowCount(1);
  m_Grid.SetColumnCount(6);
  m_Grid.SetFixedRowCount(1);
  m_Grid.SetRowHeight(0, 30);
  for (int i = 0; i < 6; ++i) {
    m_Grid.SetItemText(0, i, kDxHeaders[i]);
    m_Grid.SetItemTextFormat(0, i, 0x25);
    m_Grid.SetItemFont(0, i, GetIoViewFont(1));
    if (auto* c = dynamic_cast<CGridCellSys*>(m_Grid.GetCell(0, i))) c->SetTextColourIndex(ESCVolumn2);
    m_Grid.SetItemFgColour(0, i, GetIoViewColor(ESCVolumn2));
  }
  m_Grid.ExpandColumnsToFit(TRUE);
  m_Grid.Refresh();
}

void CIoViewDuanXianJianKong::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CIoViewDuanXianJianKong::RecalcLayout() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(0));
  const int h = dc.GetTextExtent(CString(u"行高度测试")).cy;
  if (old) dc.SelectObject(old);
  m_RectTitle = rc;
  // The title strip lies at the bottom, as high as the text plus 8, and the grid gets the rest:
  // with a text height of 15 and a client height of 300, the grid ends and the title starts at
  // 277.
  m_RectTitle.top = rc.bottom - h - 8;
  if (m_Grid.m_hWnd) {
    CRect g = rc;
    g.bottom = m_RectTitle.top;
    m_Grid.MoveWindow(&g);
    m_Grid.ExpandColumnsToFit(TRUE);
  }
}

void CIoViewDuanXianJianKong::OnPaint() {
  CPaintDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(0));
  dc.SetBkColor(GetIoViewColor(ESCBackground));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetIoViewColor(ESCVolumn2));
  dc.FillSolidRect(&m_RectTitle, RGB(53, 54, 57));
  CRect t = m_RectTitle;
  t.left += 4;
  dc.DrawText(CString(u"短线监控"), &t, 0x24);
  if (old) dc.SelectObject(old);
  // Only the title strip is painted here; the grid is a child window, and RDW_UPDATENOW makes it
  // repaint before this handler returns.
  if (m_Grid.m_hWnd) m_Grid.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

// ---- the workspace ----

bool CIoViewDuanXianJianKong::FromXml(TiXmlElement* pElement) {
  if (!pElement || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = pElement->Attribute(GetXmlElmAttrIoViewType());
  if (!type || qtstr::FromUtf8(type) != GetXmlTypeName()) return false;
  FontsFromXml(pElement);
  ColorsFromXml(pElement);
  // The header cells take fonts and colours when they are built, so they are rebuilt after the
  // element's settings are read. The layout follows because the title's height depends on the
  // font.
  CreateGridHeader();
  RecalcLayout();
  return true;
}

CString CIoViewDuanXianJianKong::ToXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), "IoViewDuanXianJianKong");
  return FinishXml(e) + u"\n";
}

// ---- requests ----

LRESULT CIoViewDuanXianJianKong::OnFirstRequest(WPARAM, LPARAM) {
  RequestShortMonitor();
  return 0;
}

void CIoViewDuanXianJianKong::RequestShortMonitor() {
  // Cancels that could not go out earlier are tried again before anything new is asked.
  SendPendingCancels();
  if (T_Block* block = DefaultBlock()) {
    CMmiReqShortMonitor req;
    bool first = true;
    for (INT_PTR i = 0; i < block->m_aMerchs.GetSize(); ++i) {
      CMerch* m = block->m_aMerchs[i];
      if (!m) continue;
      // The first merch travels in the request's own fields and the others in its array: a block
      // of A, null, B, C sends A in the fields and B, C in m_aMonitorMerchs.
      if (first) {
        req.m_iCount = kItemCount;
        req.m_iMarketId = m->m_iMarketId;
        req.m_StrMerchCode = m->m_StrMerchCode;
        first = false;
        continue;
      }
      T_ReqMainMonitor e;
      e.m_iCount = kItemCount;
      e.m_iMarketId = m->m_iMarketId;
      e.m_StrMerchCode = m->m_StrMerchCode;
      req.m_aMonitorMerchs.Add(e);
    }
    // If first is still true, the block had no usable merch and no request is sent.
    if (!first) DoRequestViewData(&req, true, true);
  }
  RegisterMonitorPush();
}

// Registers the block's merchs for pushes, packed like the monitor request with the first merch in
// the message itself. It is called again by the timer and after an answer that brought new events.
void CIoViewDuanXianJianKong::RegisterMonitorPush() {
  T_Block* block = DefaultBlock();
  if (!block) return;
  CMmiReqPushPlugInMerchData req;
  req.m_eCommTypePlugIn = static_cast<E_CommTypePlugIn>(kDxReqPush);
  bool first = true;
  for (INT_PTR i = 0; i < block->m_aMerchs.GetSize(); ++i) {
    CMerch* m = block->m_aMerchs[i];
    if (!m) continue;
    if (first) {
      req.m_iMarketId = m->m_iMarketId;
      req.m_StrMerchCode = m->m_StrMerchCode;
      req.m_wPushKind = 2;
      first = false;
      continue;
    }
    T_ReqPushMerchData e;
    e.m_iMarketId = m->m_iMarketId;
    e.m_StrMerchCode = m->m_StrMerchCode;
    e.m_wPushKind = 2;
    req.m_aPushMerchs.Add(e);
  }
  if (!first) DoRequestViewData(&req, true, true);
  // Records what the block holds now, as the set CancelDroppedMerchPush will compare with next
  // time. An empty block leaves it empty.
  m_setWatched.clear();
  for (INT_PTR i = 0; i < block->m_aMerchs.GetSize(); ++i)
    if (CMerch* m = block->m_aMerchs[i]) m_setWatched.insert(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
}

void CIoViewDuanXianJianKong::CancelDroppedMerchPush() {
  T_Block* block = DefaultBlock();
  if (!block) return;
  // Starts from everything watched and strikes out what the block still has: with A, B, C watched
  // and a block of A, C, D, only B remains to be cancelled.
  std::set<CMerchKey> dropped = m_setWatched;
  for (INT_PTR i = 0; i < block->m_aMerchs.GetSize(); ++i)
    if (CMerch* m = block->m_aMerchs[i]) dropped.erase(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
  // a merch back in the block needs no cancel any more
  for (INT_PTR i = 0; i < block->m_aMerchs.GetSize(); ++i)
    if (CMerch* m = block->m_aMerchs[i]) m_setPendingCancel.erase(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
  // Added to keys still waiting from earlier changes, so an unsent cancel is not lost.
  m_setPendingCancel.insert(dropped.begin(), dropped.end());
  SendPendingCancels();
}

void CIoViewDuanXianJianKong::SendPendingCancels() {
  if (m_setPendingCancel.empty()) return;
  CMmiReqRemovePushPlugInMerchData req;
  req.m_iPushKind = kCancelKind;
  for (const CMerchKey& k : m_setPendingCancel) req.m_aMerchKeys.Add(k);
  // not forced: while the view may not request it is marked pending, and the
  // keys stay until a cancel has gone out
  if (DoRequestViewData(&req, false, true)) {
    m_setPendingCancel.clear();
    ++m_iSentCancels;
  }
}

void CIoViewDuanXianJianKong::OnVDataForceUpdate() { RequestShortMonitor(); }

void CIoViewDuanXianJianKong::OnUserBlockUpdate(CSubjectUserBlock::E_UserBlockUpdate eKind) {
  // Other kinds of block updates do not alter the set of watched merchs.
  if (eKind != CSubjectUserBlock::EUBUMerch) return;
  // Must run before the request, which ends by overwriting m_setWatched with the new block; the
  // other way round, the dropped merchs could no longer be found.
  CancelDroppedMerchPush();
  RequestShortMonitor();
}

void CIoViewDuanXianJianKong::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kPushTimer) RegisterMonitorPush();
  if (nIDEvent == kRequestTimer) {
    // With enough events gathered the full request stops repeating, while the other timer still
    // renews the pushes.
    if (m_aEvents.size() >= kEnoughEvents)
      KillTimer(kRequestTimer);
    else
      RequestShortMonitor();
  }
  CIoViewBase::OnTimer(nIDEvent);
}

// ---- answers ----

void CIoViewDuanXianJianKong::OnVDataPlugInResp(const CMmiCommBase* pMsg) {
  if (!pMsg || pMsg->m_eCommType != ECTRespPlugIn) return;
  const auto* p = dynamic_cast<const CMmiCommBasePlugIn*>(pMsg);
  if (!p) return;
  const int command = static_cast<int>(p->m_eCommTypePlugIn);
  if (command != kDxRespAnswer && command != kDxRespPush && command != kDxRespReset) return;
  // Stays empty when the message is of another class, so a reset command without entries still
  // gets through.
  std::vector<std::pair<CMerchKey, std::vector<T_Event>>> entries;
  if (const auto* r = dynamic_cast<const CMmiRespShortMonitor*>(p))
    for (const T_ShortMonitorEntry& e : r->m_aEntries) {
      std::vector<T_Event> events;
      for (const T_ShortMonitorEvent& x : e.m_aEvents) {
        T_Event ev;
        ev.time = static_cast<int32_t>(x.m_llTime);
        ev.price = x.m_fPrice, ev.volume = x.m_fVolume, ev.sell = x.m_ucSell, ev.kind = x.m_ucKind, ev.change = x.m_fChange;
        events.push_back(ev);
      }
      entries.emplace_back(e.m_MerchKey, std::move(events));
    }
  OnShortMonitorResp(command, entries);
}

// Merges a batch into m_aEvents and refreshes the grid only if something new came in. A reset
// discards everything and starts over, whatever entries came with it.
void CIoViewDuanXianJianKong::OnShortMonitorResp(
    int iCommand, const std::vector<std::pair<CMerchKey, std::vector<T_Event>>>& aEntries) {
  if (iCommand == kDxRespReset) {
    ResetMonitor();
    return;
  }
  if (iCommand != kDxRespAnswer && iCommand != kDxRespPush) return;
  bool added = false;
  for (const auto& [key, events] : aEntries) {
    CMerch* merch = nullptr;
    // A merch the manager does not know is skipped together with its events, since each row needs
    // a valid merch pointer for its code and name.
    if (!m_pCenterManager ||
        !m_pCenterManager->GetMerchManager().FindMerch(key.m_StrMerchCode, key.m_iMarketId, merch) || !merch)
      continue;
    // The call stands left of the || on purpose: with added first, short-circuiting would skip the
    // call for every event after the first new one.
    for (const T_Event& e : events) added = AddMonitorEvent(merch, e) || added;
  }
  while (m_aEvents.size() > kMaxEvents) m_aEvents.pop_front();
  // When all events were duplicates or too old, the grid is left alone and keeps its scroll
  // position.
  if (!added) return;
  RebuildGrid();
  if (iCommand == kDxRespAnswer)
    RegisterMonitorPush();
  else if (m_Grid.m_hWnd && m_Grid.GetRowCount() > 1)
    m_Grid.EnsureVisibleIfDrawable(m_Grid.GetRowCount() - 1, 0);
}

// Keeps the list in ascending time, with equal times in order of arrival: for times 10, 20, 20,
// 30, a new 20 goes in just before the 30. On its way it passes all events of the same time, so a
// repeat with the same merch and equal content is found and refused. The return value tells
// whether the list has changed.
bool CIoViewDuanXianJianKong::AddMonitorEvent(CMerch* pMerch, const T_Event& Event) {
  size_t pos = 0;
  for (auto it = m_aEvents.begin(); it != m_aEvents.end(); ++it, ++pos) {
    if (it->m_Event.time < Event.time) continue;
    if (it->m_Event.time == Event.time) {
      if (it->m_pMerch == pMerch && it->m_Event == Event) return false;
      continue;
    }
    // An event older than everything in a full list would be the first to be trimmed, so it is
    // refused and causes no rebuild.
    if (pos == 0 && m_aEvents.size() >= kMaxEvents) return false;
    m_aEvents.insert(it, T_DuanXianJianKong{pMerch, Event});
    return true;
  }
  // Reached for an empty list or when no stored event is later. The size may pass kMaxEvents here;
  // the caller trims the oldest afterwards.
  m_aEvents.push_back(T_DuanXianJianKong{pMerch, Event});
  return true;
}

void CIoViewDuanXianJianKong::ResetMonitor() {
  m_aEvents.clear();
  m_setWatched.clear();
  // Removes the rows right after the events whose addresses they hold.
  CreateGridHeader();
  RequestShortMonitor();
}

// ---- the grid ----

void CIoViewDuanXianJianKong::EventTexts(const T_Event& e, CString& StrSignal, CString& StrValue, CString& StrContent,
                                         int& iColor) {
  // An unknown kind leaves the three texts empty and the colour at -1, which SetEventRow turns
  // into grey.
  StrSignal.Empty(), StrValue.Empty(), StrContent.Empty();
  iColor = -1;
  if (e.kind == 0 || e.kind == 1) {
    const bool sold = e.sell != 0;
    iColor = sold ? ESCFall : ESCRise;
    if (e.kind == 0) {
      StrSignal = sold ? u"500万以上卖出" : u"500万以上买入";
      // The amount is shown in units of ten thousand: a price of 25.5 and a volume of 200000 make
      // 5100000, shown as 510.000万.
      StrValue.Format(u"%0.3f万", e.price * e.volume / 10000.f);
      StrContent = u"成交额";
    } else {
      StrSignal = sold ? u"大单卖出" : u"大单买入";
      StrValue.Format(u"%0.0f股", e.volume);
      StrContent = u"股数";
    }
  } else if (e.kind == 2) {
    // A change of zero or below counts as a fall, so -3.2 gives 急速跳水 with the value -3%.
    const bool up = e.change > 1e-5f;
    StrSignal = up ? u"急速拉升" : u"急速跳水";
    iColor = up ? ESCRise : ESCFall;
    StrValue.Format(u"%0.0f%%", e.change);
    StrContent = u"涨幅";
  }
}

void CIoViewDuanXianJianKong::SetEventRow(int iRow, const T_DuanXianJianKong& ev) {
  // The row must exist already; RebuildGrid sets the row count before it calls this.
  if (!m_Grid.m_hWnd || iRow >= m_Grid.GetRowCount() || m_Grid.GetColumnCount() < 6) return;
  const time_t t = static_cast<time_t>(ev.m_Event.time);
  struct tm lt {};
  gmtime_r(&t, &lt);  // the market's fields (zone +8) kept as GMT
  CString texts[6];
  // No local time zone is applied, so a time 34200 seconds into its day shows as 09:30 on any
  // machine.
  texts[0].Format(u"%02d:%02d", lt.tm_hour, lt.tm_min);
  texts[1] = ev.m_pMerch->m_StrMerchCode;
  texts[2] = ev.m_pMerch->m_StrMerchName;
  int color = -1;
  EventTexts(ev.m_Event, texts[3], texts[4], texts[5], color);
  const int fonts[6] = {3, 0, 1, 0, 0, 1};
  const COLORREF event = color >= 0 ? GetIoViewColor(color) : RGB(160, 160, 160);
  const COLORREF colors[6] = {RGB(160, 160, 160), RGB(226, 226, 226), RGB(255, 255, 255), event, event,
                              RGB(255, 255, 255)};
  for (int c = 0; c < 6; ++c) {
    m_Grid.SetItemTextFormat(iRow, c, 0x825);
    m_Grid.SetItemFont(iRow, c, GetIoViewFont(fonts[c]));
    m_Grid.SetItemFgColour(iRow, c, colors[c]);
    m_Grid.SetItemText(iRow, c, texts[c]);
  }
  // FollowRow and the double click read the merch from this column.
  m_Grid.SetItemData(iRow, 1, reinterpret_cast<LPARAM>(ev.m_pMerch));
  // This is the address of the list's own element, so it holds only as long as that event stays in
  // m_aEvents.
  m_Grid.SetItemData(iRow, 0, reinterpret_cast<LPARAM>(&ev));
}

void CIoViewDuanXianJianKong::RebuildGrid() {
  if (!m_Grid.m_hWnd) return;
  // The focus is remembered as a position, not as an event, and is set again only if that row
  // still exists.
  const CCellID focus = m_Grid.GetFocusCell();
  m_Grid.DeleteNonFixedRows();
  m_Grid.SetScrollPos32(SB_VERT, 0);
  while (m_aEvents.size() > kMaxEvents) m_aEvents.pop_front();
  m_Grid.PrepareRowsChange();
  m_Grid.SetRowCount(m_Grid.GetFixedRowCount() + static_cast<int>(m_aEvents.size()));
  int row = m_Grid.GetFixedRowCount();
  // Taken by reference because SetEventRow stores the element's address; the address of a loop
  // copy would dangle.
  for (const T_DuanXianJianKong& e : m_aEvents) SetEventRow(row++, e);
  m_Grid.FinishRowsChange();
  if (focus.row > 0 && focus.row < m_Grid.GetRowCount()) m_Grid.SetFocusCellRC(focus.row, focus.col);
  // Comes after the focus is restored, so the view ends at the last row, which holds the latest
  // event.
  if (m_Grid.GetRowCount() > 1) m_Grid.EnsureVisibleIfDrawable(m_Grid.GetRowCount() - 1, 0);
  m_Grid.Refresh();
}

// ---- clicks ----

void CIoViewDuanXianJianKong::FollowRow(int iRow) {
  // Keeps out the header as well as clicks that hit no row.
  if (iRow < m_Grid.GetFixedRowCount() || iRow >= m_Grid.GetRowCount()) return;
  auto* merch = reinterpret_cast<CMerch*>(m_Grid.GetItemData(iRow, 1));
  if (!merch) return;
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->ChangeGroupMerch(this, merch);
}

void CIoViewDuanXianJianKong::OnGridClick(NMHDR* pHdr, LRESULT* pResult) {
  const auto* item = reinterpret_cast<const NM_GRIDVIEW*>(pHdr);
  FollowRow(item->iRow);
  *pResult = 0;
}

void CIoViewDuanXianJianKong::OnGridDblClick(NMHDR* pHdr, LRESULT* pResult) {
  const auto* item = reinterpret_cast<const NM_GRIDVIEW*>(pHdr);
  *pResult = 0;
  // Only a double click on the name column of an event row opens the page.
  if (item->iColumn != 2 || item->iRow < m_Grid.GetFixedRowCount() || !m_Grid.GetItemData(item->iRow, 1)) return;
  // The page is opened first and the merch is passed to the group afterwards.
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->OpenPgfPageByName(u"分时走势");
  FollowRow(item->iRow);
}

void CIoViewDuanXianJianKong::OnGridRClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  CNewMenu menu;
  if (!menu.CreatePopupMenu()) return;
  menu.AppendMenu(MF_STRING, 34006, u"字体放大 CTRL+↑");
  menu.AppendMenu(MF_STRING, 34007, u"字体缩小 CTRL+↓");
  menu.AppendMenu(MF_STRING, 32780, u"风格设置");
  menu.AppendMenu(MF_STRING, 32779, u"版面布局");
  // the page's layout: other content here, or this content and its window closed
  if (!IsSplitLocked()) {
    CNewMenu insert;
    insert.CreatePopupMenu();
    if (CViewFrameHost* host = CViewFrameHost::Get()) host->AppendViewTypeMenu(&insert, false);
    menu.AppendMenu(MF_SEPARATOR);
    // Detach hands the menu handle over to the parent menu, which destroys its submenus along with
    // itself; without it, insert's destructor would destroy the submenu before the menu is shown.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(insert.Detach()), u"插入内容");
    menu.AppendMenu(MF_STRING, 34013, u"关闭内容");
    menu.AppendMenu(MF_STRING, 34012, u"关闭窗口");
  }
  CPoint pt;
  GetCursorPos(&pt);
  // The chosen id goes to the owner as a command, so the main window receives it, and this view
  // only if there is no main window.
  CWnd* owner = AfxGetMainWnd();
  menu.TrackPopupMenu(0x40, pt.x, pt.y, owner ? owner : this);
}
