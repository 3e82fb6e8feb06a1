// The related-merch view: groups as tabs, the group's merchs as rows with the
// quote columns of report kind 13, ticks kept with the link group's compare
// merchs, the saved element.
#include "IoViewRelative.h"

#include <algorithm>

#include "AbsCenterManager.h"
#include "FloatFormat.h"
#include "GridQuoteCells.h"
#include "IoViewTypeLookup.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiReqQuote.h"
#include "MPIChildFrame.h"
#include "RealtimePrice.h"
#include "ViewFrameHost.h"

// Shows the merchs related to one merch, and drives their quotes and ticks. OnVDataForceUpdate
// fetches the groups from the center manager and RebuildGroupTabs gives each a tab in the same
// order, so a tab index is also an index into m_aGroups. FillGroupTable turns the current group
// into rows, registers the members for data and sends the quote request; later prices come in
// through OnVDataRealtimePriceUpdate, which refills a single row. Two things are shared
// throughout: the CMerch pointer in the item data of column 0, by which rows are found, and
// m_aTicked, from which RefreshRows redraws the check boxes.
IMPLEMENT_DYNCREATE(CIoViewRelative, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewRelative, CIoViewBase)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_SIZE()
ON_NOTIFY(kGuiTabSelChange, CIoViewRelative::kTabId, OnTabChange)
ON_NOTIFY(NM_DBLCLK, CIoViewRelative::kGridId, OnGridDblClk)
ON_NOTIFY(GVN_COLUMNWIDTHCHANGED, CIoViewRelative::kGridId, OnGridColumnResized)
END_MESSAGE_MAP()

namespace {
IGridCheckAllOwner* FindRelativeOwner(CWnd* pParent) { return dynamic_cast<CIoViewRelative*>(pParent); }
// The comma expression registers the finder during static initialisation, before a view exists;
// the bool itself carries no information. The finder gives null for a parent of another class.
const bool s_bCheckFinder = (SetGridCheckAllFinder(&FindRelativeOwner), true);
std::string RelU8(const CString& s) { return qtstr::ToUtf8(s); }
constexpr DWORD kRight = 0x826, kLeft = 0x824;
}  // namespace

CIoViewRelative::CIoViewRelative() { CReportScheme::Instance()->GetReportHeadInfoList(kSchemeKind, m_aColumns, m_iFixedCols); }

CIoViewRelative::~CIoViewRelative() = default;

// ---- creation and the header ----

int CIoViewRelative::OnCreate(LPCREATESTRUCT lpcs) {
  // A manager that was set earlier is kept; the frame host's one is taken just when there is none.
  if (!m_pCenterManager)
    if (CViewFrameHost* h = CViewFrameHost::Get()) SetCenterManager(h->GetDocCenterManager());
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  CRect empty(0, 0, 0, 0);
  if (!m_Tabs.Create(WS_CHILD | WS_VISIBLE, empty, this, kTabId)) return -1;
  m_Tabs.SetBkGround(FALSE, GetIoViewColor(ESCBackground), 0, 0, 0, 0);
  m_Tabs.SetALingTabs(CGuiTabWnd::ALN_TOP);
  m_ScrollV.Create(WS_CHILD | WS_VISIBLE | 0x101, this, &empty, kVScrollId);
  m_ScrollV.SetScrollRange(0, 10);
  m_ScrollH.Create(WS_CHILD | WS_VISIBLE | 0x100, this, &empty, kHScrollId);
  m_ScrollH.SetScrollRange(0, 10);
  if (!m_Grid.Create(empty, this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return -1;
  m_Grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellSys));
  m_Grid.SetEditable(FALSE);
  m_Grid.SetGridLines(0);
  m_Grid.SetListMode(TRUE);
  // The grid keeps separate default cells for the four combinations of fixed and non-fixed row and
  // column, so each needs the same format, colours and font.
  for (BOOL fr : {FALSE, TRUE})
    for (BOOL fc : {FALSE, TRUE}) {
      CGridDefaultCell* d = m_Grid.GetDefaultCell(fr, fc);
      d->SetFormat(kRight);
      d->SetTextClr(RGB(160, 160, 160));
      d->SetBackClr(RGB(0, 0, 0));
      d->SetFont(GetIoViewFont(0));
    }
  m_ScrollV.SetOwner(&m_Grid);
  m_ScrollH.SetOwner(&m_Grid);
  m_Grid.SetXScrollBars(&m_ScrollH, &m_ScrollV);
  {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetIoViewFontObject(0));
    // One row is the height of a Chinese character in the view's font plus 2 pixels, so a 14 pixel
    // character gives 16. This must come before BuildHeader, which sets the header row to this
    // height; OnSize derives the tab bar from it too.
    m_iRowHeight = dc.GetTextExtent(CString(u"一")).cy + 2;
    dc.SelectObject(old);
  }
  BuildHeader();
  return 0;
}

// Column 0 is the check column, so report column i sits in grid column i + 1. The other methods
// that go from a grid column back to m_aColumns or to a saved width subtract that 1 again.
void CIoViewRelative::BuildHeader() {
  m_Grid.SetHeaderSort(TRUE);
  m_Grid.SetFixedRowCount(1);
  m_Grid.SetColumnCount(static_cast<int>(m_aColumns.GetSize()) + 1);
  // The scheme's fixed count is forced into the range the grid can hold: -1, the value set before
  // a reload, becomes 0, and with 20 report columns the upper limit is 21.
  m_Grid.SetFixedColumnCount(std::clamp(m_iFixedCols, 0, static_cast<int>(m_aColumns.GetSize()) + 1));
  m_Grid.SetRowHeight(0, m_iRowHeight);
  m_Grid.SetCellType(0, 0, RUNTIME_CLASS(CGridCellCheck));
  if (CGridCellBase* c = m_Grid.GetCell(0, 0)) {
    c->SetFormat(kLeft);
    c->SetText(u"关系");
  }
  SetHeaderCheck(false);
  m_Grid.SetColumnWidth(0, 60);
  for (INT_PTR i = 0; i < m_aColumns.GetSize(); ++i) {
    const int col = static_cast<int>(i) + 1;
    if (CGridCellBase* c = m_Grid.GetCell(0, col)) {
      c->SetFormat(kRight);
      c->SetText(m_aColumns[i].m_StrHeadName);
    }
    m_Grid.SetColumnWidth(col, m_aColumns[i].m_iHeadWidth);
  }
}

// Reloads the column layout and then refills the current group, because the cells of existing rows
// were filled for the old columns.
void CIoViewRelative::OnGlobalRefresh(int) {
  m_aColumns.RemoveAll();
  m_iFixedCols = -1;
  CReportScheme::Instance()->GetReportHeadInfoList(kSchemeKind, m_aColumns, m_iFixedCols);
  if (m_Grid.m_hWnd) BuildHeader();
  FillGroupTable();
}

// ---- layout and painting ----

void CIoViewRelative::OnPaint() {
  // the children draw themselves
  CPaintDC dc(this);
}

void CIoViewRelative::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  // the tab bar over the table, the scroll bars at its right and bottom
  if (!m_Grid.m_hWnd) return;
  // the tab bar one text line high with room around it
  const int tabH = std::min(cy, m_iRowHeight + 6);
  const int bar = 12;
  // With cx 400, cy 300 and a row height of 16, the tab bar is 22 high, the grid is 388 by 266
  // below it, the vertical bar starts at x 388 and the horizontal one at y 288. The max calls keep
  // sizes from going negative in a very small window.
  m_Tabs.MoveWindow(0, 0, cx, tabH);
  m_Grid.MoveWindow(0, tabH, std::max(0, cx - bar), std::max(0, cy - tabH - bar));
  m_ScrollV.MoveWindow(std::max(0, cx - bar), tabH, bar, std::max(0, cy - tabH - bar));
  m_ScrollH.MoveWindow(0, std::max(tabH, cy - bar), std::max(0, cx - bar), bar);
}

// ---- ticks ----

bool CIoViewRelative::IsTicked(CMerch* pMerch) const {
  for (const T_TableCheckInfo& t : m_aTicked)
    if (t.m_pMerch == pMerch) return true;
  return false;
}

// Row 0 is the header box. A cell that is missing or is not a check cell makes this do nothing.
void CIoViewRelative::SetRowCheck(int iRow, bool bTicked) {
  if (auto* c = dynamic_cast<CGridCellCheck*>(m_Grid.GetCell(iRow, 0))) c->SetCheck(bTicked);
}

void CIoViewRelative::SetHeaderCheck(bool bTicked) { SetRowCheck(0, bTicked); }

// Collects the frame's compare merchs that belong to this view's link group. The result is empty
// when the main window is not a CMainFrame, so callers need no separate test.
void CIoViewRelative::GetFrameCompareMerchs(CArray<CMerch*>& aOut) {
  aOut.RemoveAll();
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  if (!frame) return;
  const int group = GetGroupId();
  for (const T_CompareMerchInfo& c : frame->GetCompareMerchs())
    if (c.m_iGroupId == group && c.m_pMerch) aOut.Add(c.m_pMerch);
}

void CIoViewRelative::OnRowCheckChanged(bool bTicked, int iRow, int) {
  // a user's tick makes the merch a compare merch of the link group, and the
  // list keeps it across the next fill
  if (iRow <= 0 || iRow >= m_Grid.GetRowCount()) return;
  auto* merch = reinterpret_cast<CMerch*>(m_Grid.GetItemData(iRow, 0));
  if (!merch) return;
  // through the frame every view of the group hears it (this one too)
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  // Ticking a merch that is already in m_aTicked is not passed on, which avoids a second entry. An
  // untick is passed on without that test, since RemoveCompareMerch copes with a merch that is not
  // listed.
  if (bTicked && !IsTicked(merch)) {
    if (frame)
      frame->AddGroupCompareMerch(this, merch);
    else
      AddCompareMerch(merch);
  } else if (!bTicked) {
    if (frame)
      frame->RemoveGroupCompareMerch(this, merch);
    else
      RemoveCompareMerch(merch);
  }
}

bool CIoViewRelative::AddCompareMerch(CMerch* pMerch) {
  if (!pMerch) return false;
  // The merch is recorded before the window and row tests, so a merch of another group, or one
  // added before the grid exists, is ticked when its row is filled later. The return value is
  // false on each path.
  m_aTicked.Add(T_TableCheckInfo{pMerch});
  if (!m_Grid.m_hWnd) return false;
  for (int r = 1; r < m_Grid.GetRowCount(); ++r)
    if (reinterpret_cast<CMerch*>(m_Grid.GetItemData(r, 0)) == pMerch) {
      SetRowCheck(r, true);
      SetHeaderCheck(true);
    }
  m_Grid.Invalidate();
  return false;
}

void CIoViewRelative::RemoveCompareMerch(CMerch* pMerch) {
  if (!pMerch) return;
  // Runs backwards because RemoveAt shifts the later entries down; going forwards would skip the
  // one after a removed entry.
  for (INT_PTR i = m_aTicked.GetSize() - 1; i >= 0; --i)
    if (m_aTicked[i].m_pMerch == pMerch) m_aTicked.RemoveAt(i);
  if (!m_Grid.m_hWnd) return;
  bool any = false;
  bool done = false;
  for (int r = 1; r < m_Grid.GetRowCount(); ++r) {
    if (!done && reinterpret_cast<CMerch*>(m_Grid.GetItemData(r, 0)) == pMerch) {
      SetRowCheck(r, false);
      done = true;
    }
    // Read after this row's own box was cleared, so the removed merch no longer counts. With rows
    // 1 and 3 ticked, removing the merch of row 1 leaves the header ticked; removing that of row 3
    // as well clears it.
    auto* c = dynamic_cast<CGridCellCheck*>(m_Grid.GetCell(r, 0));
    any = any || (c && c->GetCheck());
  }
  if (!any) SetHeaderCheck(false);
  m_Grid.Invalidate();
}

// Drops the ticks of the old group and takes over those of the new one from the frame. Just the
// rows now in the table are matched; compare merchs under other tabs join m_aTicked when
// FillGroupTable shows them.
void CIoViewRelative::OnGroupIdChanged(int) {
  m_aTicked.RemoveAll();
  if (!m_Grid.m_hWnd) return;
  SetHeaderCheck(false);
  CArray<CMerch*> compare;
  GetFrameCompareMerchs(compare);
  for (int r = 1; r < m_Grid.GetRowCount(); ++r) {
    auto* merch = reinterpret_cast<CMerch*>(m_Grid.GetItemData(r, 0));
    SetRowCheck(r, false);
    for (CMerch* m : compare)
      if (m == merch) {
        SetRowCheck(r, true);
        m_aTicked.Add(T_TableCheckInfo{merch});
        SetHeaderCheck(true);
        // Stops at the first match, so a row adds at most one entry even if the compare list
        // repeats its merch.
        break;
      }
  }
  m_Grid.Invalidate();
}

// ---- the merch and its groups ----

void CIoViewRelative::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // A null or unchanged merch leaves the table, the tabs and the selected tab as they are.
  if (!pMerch || pMerch == m_pMerchXml) return;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = m_iMarketId = iMarketId;
  m_StrMerchCodeXml = m_StrMerchCode = StrMerchCode;
  ClearAttendMerchs();
  CSmartAttendMerch a;
  a.m_pMerch = pMerch;
  a.m_uiDataKinds = 8;
  AddAttendMerch(a);
  // The old rows go first, as they show members related to the previous merch. The tabs are then
  // built from what m_aGroups holds at this point; fetching groups is left to OnVDataForceUpdate.
  if (m_Grid.m_hWnd) m_Grid.DeleteNonFixedRows();
  RebuildGroupTabs();
  if (m_aGroups.GetSize() > 0) m_Tabs.SetCurtab(0);
  UpdateFrameTitle();
}

void CIoViewRelative::OnVDataForceUpdate() {
  if (!m_pMerchXml || !m_pCenterManager) return;
  m_pCenterManager->GetRelativeMerchs(m_pMerchXml, m_aGroups);
  if (m_Grid.m_hWnd) m_Grid.DeleteNonFixedRows();
  RebuildGroupTabs();
  const int s = m_iSavedGroup;
  // The saved index must lie from 0 to 100 and below the group count. A saved 2 selects the third
  // of three groups, but with two groups it falls back to the first.
  if (s < 0 || s > 100 || s >= m_aGroups.GetSize()) {
    // a saved group that is not there shows the first one
    if (m_aGroups.GetSize() > 0) m_Tabs.SetCurtab(0);
  } else {
    m_Tabs.SetCurtab(s);
  }
}

void CIoViewRelative::RebuildGroupTabs() {
  if (!m_Tabs.m_hWnd) return;
  m_Tabs.DeleteAll();
  for (const CRelativeMerchNode& g : m_aGroups)
    m_Tabs.Addtab(g.m_StrGroupName, g.m_StrGroupName, g.m_StrGroupName, g.m_StrGroupName, CString());
  CRect rc;
  GetClientRect(&rc);
  // Lays the children out again at the present client size, since no size message comes from
  // changing the tabs.
  OnSize(0, rc.Width(), rc.Height());
}

void CIoViewRelative::OnTabChange(NMHDR*, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  FillGroupTable();
}

// Reports the key and attached count of the last request FillGroupTable sent. A group without
// merchs sends none and leaves these values unchanged.
int CIoViewRelative::GetRequestMain(int& iMarketId, CString& StrCode, int& iAttached) const {
  iMarketId = m_iReqMarket;
  StrCode = m_StrReqCode;
  iAttached = m_iReqAttached;
  return m_iReqMarket;
}

void CIoViewRelative::FillGroupTable() {
  if (!m_Grid.m_hWnd) return;
  const int k = m_Tabs.GetCurtab();
  // The index is checked against both the tabs and the groups, because m_aGroups is replaced
  // before the tabs are rebuilt and the two can differ for a moment.
  if (k < 0 || k >= m_Tabs.GetCount() || k >= m_aGroups.GetSize()) return;
  m_Grid.DeleteNonFixedRows();
  m_ScrollV.SetScrollPos(0, TRUE);
  ClearAttendMerchs();
  const CRelativeMerchNode& g = m_aGroups[k];
  CArray<CMerch*> compare;
  GetFrameCompareMerchs(compare);
  CMmiReqRealtimePrice req;
  bool main = false;
  int attached = 0;
  for (const CSiblingMerch& s : g.m_aSiblingMerchs) {
    CMerch* m = s.m_pMerch;
    // A member without a merch gets no row and no place in the request.
    if (!m) continue;
    const int row = m_Grid.InsertRow(s.m_StrLabel);
    m_Grid.SetCellType(row, 0, RUNTIME_CLASS(CGridCellCheck));
    if (CGridCellBase* c = m_Grid.GetCell(row, 0)) c->SetFormat(kLeft);
    m_Grid.SetItemText(row, 0, s.m_StrLabel);
    // Every later lookup of this row goes through this pointer: ticks, price updates and double
    // clicks. It has to be set before RefreshRows, because FillRow leaves a row without it empty.
    m_Grid.SetItemData(row, 0, reinterpret_cast<LPARAM>(m));
    // Takes over the group's compare merchs that are not yet listed. Entries already in m_aTicked
    // stay, so ticks from a saved element survive the fill.
    for (CMerch* cm : compare)
      if (cm == m && !IsTicked(m)) m_aTicked.Add(T_TableCheckInfo{m});
    CSmartAttendMerch a;
    a.m_pMerch = m;
    a.m_uiDataKinds = 8;
    AddAttendMerch(a);
    // the first member with a merch is the request's main key
    if (!main) {
      req.m_iMarketId = m->m_iMarketId;
      req.m_StrMerchCode = m->m_StrMerchCode;
      main = true;
    } else {
      // For members A, none, B, C the main key is A, B and C are attached, and the attached count
      // ends at 2.
      req.m_aAttachMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
      ++attached;
    }
  }
  if (main) {
    m_iReqMarket = req.m_iMarketId;
    m_StrReqCode = req.m_StrMerchCode;
    m_iReqAttached = attached;
    DoRequestViewData(&req, false, true);
  }
  // Comes after the loop because it fills the cells and sets the header box from all the rows
  // together.
  RefreshRows();
  // Type 1 stands in when the merch or its market is not known.
  const int t = m_pMerchXml && m_pMerchXml->m_pMarket ? m_pMerchXml->m_pMarket->m_MarketInfo.m_iMarketType : 1;
  const CString want = CReportScheme::Instance()->GetReportHeaderCnName(CReportScheme::IsFuture(t) ? ERHMerchName : ERHMerchCode);
  for (int c = 0; c < m_Grid.GetColumnCount(); ++c)
    if (CGridCellBase* cell = m_Grid.GetCell(0, c); cell && CString(cell->GetText()) == want) {
      CCellID id(0, c);
      // Acts as a click on the heading, which sorts because BuildHeader turned header sorting on.
      // Future markets sort by the name column and others by the code column; if the layout lacks
      // that column, no click is made.
      m_Grid.OnFixedRowClick(id, CPoint(0, 0));
      break;
    }
}

void CIoViewRelative::RefreshRows() {
  if (!m_Grid.m_hWnd) return;
  // While the view is being sized the grid is hidden and the filling skipped; the next call
  // outside sizing shows and fills it.
  if (IsInViewSizing()) {
    m_Grid.ShowWindow(SW_HIDE);
    return;
  }
  m_Grid.ShowWindow(SW_SHOW);
  m_Grid.SetRowHeight(0, m_iRowHeight);
  bool any = false;
  for (int r = 1; r < m_Grid.GetRowCount(); ++r) {
    m_Grid.SetRowHeight(r, m_iRowHeight);
    FillRow(r, false);
    const bool ticked = IsTicked(reinterpret_cast<CMerch*>(m_Grid.GetItemData(r, 0)));
    SetRowCheck(r, ticked);
    // The header box is ticked as soon as one row is.
    any = any || ticked;
  }
  SetHeaderCheck(any);
  m_Grid.Invalidate();
}

// Fills the cells of one row according to the type of each report column. bChangeMarks is true for
// a live price and false for a full refill, where new text is no sign of a price move.
void CIoViewRelative::FillRow(int iRow, bool bChangeMarks) {
  if (!m_Grid.m_hWnd || iRow <= 0 || iRow >= m_Grid.GetRowCount()) return;
  auto* merch = reinterpret_cast<CMerch*>(m_Grid.GetItemData(iRow, 0));
  if (!merch) return;
  CRealtimePrice q;
  // Works on a copy of the price; a merch without one is shown from a default CRealtimePrice.
  if (merch->m_pRealtimePrice) q = *merch->m_pRealtimePrice;
  const bool hk = CReportScheme::IsHKMerch(GetMerchReportType(merch));
  const DWORD compact = CViewFrameHost::Get() ? CViewFrameHost::Get()->GetDocNumberStyle() : 0;
  const int dec = merch->m_iSaveDec;
  CReportScheme* scheme = CReportScheme::Instance();
  for (int c = 1; c < m_Grid.GetColumnCount() && c - 1 < m_aColumns.GetSize(); ++c) {
    const int type = scheme->GetReportHeaderEType(m_aColumns[c - 1].m_StrHeadName);
    // These types are skipped, so their cells keep whatever they held.
    if ((type >= 65 && type <= 69) || type == 72) continue;
    auto symbol = [&](DWORD mask, bool format) {
      // The cell type has to be set before the cast below, which would otherwise find a cell of
      // another class and leave the sign flags unset.
      m_Grid.SetCellType(iRow, c, RUNTIME_CLASS(CGridCellSymbol));
      if (auto* s = dynamic_cast<CGridCellSymbol*>(m_Grid.GetCell(iRow, c))) {
        s->SetSignFlags(mask);
        if (format) s->SetFormat(kRight);
      }
    };
    auto text = [&](const CString& s, bool marks) {
      CGridCellBase* cell = m_Grid.GetCell(iRow, c);
      if (!cell) return;
      // Both flags are needed. Just the price columns, types 3 to 9, pass marks, so live updates
      // of volumes or percentages still use the plain SetText.
      if (marks && bChangeMarks)
        cell->SetTextIfChanged(s);
      else
        cell->SetText(s);
    };
    // A negative colour sets the format alone and leaves the text colour as it is.
    auto plain = [&](int colour) {
      if (CGridCellBase* cell = m_Grid.GetCell(iRow, c)) cell->SetFormat(kRight);
      if (auto* s = dynamic_cast<CGridCellSys*>(m_Grid.GetCell(iRow, c)); s && colour >= 0) s->SetTextColourIndex(colour);
    };
    auto sortValue = [&](float v) {
      if (CGridCellBase* cell = m_Grid.GetCell(iRow, c)) cell->SetSortValue(v);
    };
    const float prev = q.m_fPricePrevClose;
    auto volume = [&](float v, int opt) {
      return hk ? Float2MorvaneString2(compact, v, 0, opt, 0) : Float2String(v, 0, 1, 1, 0);
    };
    switch (type) {
      case 0: {
        plain(-1);
        CString s;
        s.Format(u"%d", iRow);
        text(s, false);
        sortValue(static_cast<float>(iRow));
        break;
      }
      case 1: plain(-1), text(merch->m_StrMerchCode, false); break;
      case 2: plain(-1), text(merch->m_StrMerchName, false); break;
      case 3:
      // The previous close is passed as both value and reference, so it is compared with itself;
      // the other prices below use it as their reference.
      case 4: symbol(0, true), text(Float2SymbolString(prev, prev, dec, 0, 1, 0, 0), true), sortValue(prev); break;
      case 5: symbol(0, true), text(Float2SymbolString(q.m_fPriceOpen, prev, dec, 0, 1, 0, 0), true), sortValue(q.m_fPriceOpen); break;
      case 6:
      case 7: symbol(0, true), text(Float2SymbolString(q.m_fPriceNew, prev, dec, 0, 1, 0, 0), true), sortValue(q.m_fPriceNew); break;
      case 8: symbol(0, true), text(Float2SymbolString(q.m_fPriceHigh, prev, dec, 0, 1, 0, 0), true), sortValue(q.m_fPriceHigh); break;
      case 9: symbol(0, true), text(Float2SymbolString(q.m_fPriceLow, prev, dec, 0, 1, 0, 0), true), sortValue(q.m_fPriceLow); break;
      case 10: plain(16), text(volume(q.m_fVolumeCur, 0), false); break;
      case 11: plain(16), text(volume(q.m_fVolumeTotal, 1), false); break;
      case 13:
        if (auto* s = dynamic_cast<CGridCellSys*>(m_Grid.GetCell(iRow, c))) s->SetTextColourIndex(10);
        text(Float2String(q.m_fHoldCur, 0, 1, 1, 0), false);
        sortValue(q.m_fHoldCur);
        break;
      // The value is already a difference, so its reference is 0 and not the previous close.
      case 14: symbol(4, false), text(Float2SymbolString(q.m_fPriceNew - prev, 0, dec, 0, 1, 0, 0), false); break;
      case 15: {
        // Percent change from the previous close: a new price of 10.5 against 10 gives 5. If
        // either price is zero the result is 0, which avoids a division by zero and a false -100
        // before the first trade.
        const float r = q.m_fPriceNew != 0 && prev != 0 ? (q.m_fPriceNew - prev) / prev * 100.f : 0.f;
        symbol(4, true), text(Float2SymbolString(r, 0, 2, 0, 1, 0, 0), false);
        break;
      }
      case 16: {
        // both ends of the day's range are needed: a zero low is no range
        const float a = q.m_fPriceHigh != 0 && q.m_fPriceLow != 0 && prev != 0
                            ? (q.m_fPriceHigh - q.m_fPriceLow) * 100.f / prev
                            : 0.f;
        symbol(4, true), text(Float2SymbolString(a, a, 2, 0, 1, 1, 0), false);
        break;
      }
      case 33: {
        plain(-1);
        const CGmtTime t = q.m_TimeCurrent.m_time;
        CString s;
        s.Format(u"%02d/%02d/%02d %02d:%02d:%02d", t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute(),
                 t.GetSecond());
        text(s, false);
        break;
      }
      case 70: {
        // The total less the amount shown by type 71, so the two columns add up to the total: 1000
        // with an extra of 300 shows 700 here.
        const float v = q.m_fVolumeTotal - q.m_fVolumeExtra2;
        plain(16), text(hk ? Float2MorvaneString2(compact, v, 0, 1, 0) : Float2String(v, 0, 1, 1, 0), false), sortValue(v);
        break;
      }
      case 71: plain(16), text(Float2String(q.m_fVolumeExtra2, 0, 1, 1, 0), false), sortValue(q.m_fVolumeExtra2); break;
      default: symbol(0, true), text(Float2SymbolString(0, 0, 1, 0, 1, 0, 0), false); break;
    }
    // Each cell is redrawn on its own, so a live price does not repaint the whole grid.
    m_Grid.RedrawCellRC(iRow, c);
  }
}

void CIoViewRelative::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  if (!pMerch || !m_Grid.m_hWnd) return;
  // Rows can be reordered by sorting, so the row is searched by its merch pointer on each update
  // and not by a remembered index. A merch that is not in the table is ignored.
  for (int r = 1; r < m_Grid.GetRowCount(); ++r)
    if (reinterpret_cast<CMerch*>(m_Grid.GetItemData(r, 0)) == pMerch) {
      FillRow(r, true);
      return;
    }
}

void CIoViewRelative::OnGridDblClk(NMHDR* pNotify, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(pNotify);
  // Header rows and positions outside the rows are ignored, so a double click on a heading does
  // not change the merch.
  if (!nm || nm->iRow < m_Grid.GetFixedRowCount() || nm->iRow >= m_Grid.GetRowCount()) return;
  auto* merch = reinterpret_cast<CMerch*>(m_Grid.GetItemData(nm->iRow, 0));
  if (!merch) return;
  if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) frame->OnViewMerchChanged(this, merch, nullptr);
}

void CIoViewRelative::OnGridColumnResized(NMHDR* pNotify, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(pNotify);
  // Grid column 1 is saved as report column 0. The check column gives -1 and is not saved.
  if (nm && nm->iColumn - 1 >= 0) CReportScheme::Instance()->SaveColumnWidth(kSchemeKind, nm->iColumn - 1, nm->iA);
}

// Writes the widths of all report columns at once, as ToXml needs. A width of 0 is skipped, so a
// collapsed column keeps its saved width.
void CIoViewRelative::SaveColumnWidths() {
  if (!m_Grid.m_hWnd || m_Grid.GetColumnCount() <= 1 || m_Grid.GetRowCount() == 0) return;
  for (int c = 1; c < m_Grid.GetColumnCount(); ++c)
    if (const int w = m_Grid.GetColumnWidth(c); w > 0) CReportScheme::Instance()->SaveColumnWidth(kSchemeKind, c - 1, w);
}

void CIoViewRelative::ApplyFonts() {
  if (!m_Grid.m_hWnd) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(0));
  m_iRowHeight = dc.GetTextExtent(CString(u"一")).cy + 2;
  for (int r = 0; r < m_Grid.GetRowCount(); ++r)
    if (m_Grid.GetRowHeight(r) != m_iRowHeight) m_Grid.SetRowHeight(r, m_iRowHeight);
  for (int c = 0; c < m_Grid.GetColumnCount(); ++c) {
    CGridCellBase* head = m_Grid.GetCell(0, c);
    if (!head) break;
    // Column 0 is measured with three characters in place of its heading.
    const int w0 = dc.GetTextExtent(c == 0 ? CString(u"一二三") : CString(head->GetText())).cx;
    CGridCellBase* first = m_Grid.GetRowCount() > 1 ? m_Grid.GetCell(1, c) : nullptr;
    const int w1 = first ? dc.GetTextExtent(CString(first->GetText())).cx : 30;
    // The wider of heading and first data row decides, plus 5 pixels, and 20 more for the box in
    // column 0: 40 and 52 give 57. Longer text in later rows is not measured, and 30 is used when
    // there are no rows.
    m_Grid.SetColumnWidth(c, std::max(w0, w1) + 5 + (c == 0 ? 20 : 0));
  }
  // The old font goes back before the device context is destroyed, since a font must not stay
  // selected in it.
  dc.SelectObject(old);
}

void CIoViewRelative::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  // Kind 0 covers fonts, kind 1 colours and kind 2 both, so 2 passes this test and the one below.
  if (iKind == 0 || iKind == 2) {
    ApplyFonts();
    if (m_Grid.m_hWnd) m_Grid.Refresh();
  }
  if ((iKind == 1 || iKind == 2) && m_Tabs.m_hWnd) {
    m_Tabs.SetBkGround(FALSE, GetIoViewColor(ESCBackground), 0, 0, 0, 0);
    m_Tabs.Invalidate();
  }
}

void CIoViewRelative::OnIoViewActive() {
  if (m_Grid.m_hWnd) m_Grid.SetFocus();
  UpdateFrameTitle();
}

CString CIoViewRelative::GetFrameTitleText() {
  const T_IoViewObject* row = GetIoViewTypeInfo(this);
  CString s = row ? row->m_StrMenuText : CString();
  if (m_pMerchXml) s += u" " + m_pMerchXml->m_StrMerchName;
  return s;
}

void CIoViewRelative::UpdateFrameTitle() { (void)GetFrameTitleText(); }

// ---- the element ----

CString CIoViewRelative::ToXml() {
  // Column widths belong to the report scheme and not to this element, so they are saved
  // separately here.
  SaveColumnWidths();
  // through TinyXML: names and codes stay text whatever they hold
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), RelU8(GetXmlTypeName()).c_str());
  e.SetAttribute(GetXmlElmAttrTabName(), RelU8(m_StrTabShowName).c_str());
  e.SetAttribute(GetXmlElmAttrTabTradName(), RelU8(m_StrTabShowTradName).c_str());
  e.SetAttribute(GetXmlElmAttrMerchCode(), RelU8(m_pMerchXml ? m_pMerchXml->m_StrMerchCode : CString()).c_str());
  // Without a merch the market is -1 and the code is empty.
  e.SetAttribute(GetXmlElmAttrMarketId(), m_pMerchXml ? m_pMerchXml->m_iMarketId : -1);
  // Before the tab window exists the saved index is written back, so loading and saving without
  // showing the view keeps the chosen group.
  e.SetAttribute("CurTab", m_Tabs.m_hWnd ? m_Tabs.GetCurtab() : m_iSavedGroup);
  TiXmlElement info("TabCheckInfo");
  for (const T_TableCheckInfo& t : m_aTicked) {
    if (!t.m_pMerch) continue;
    TiXmlElement c("Checked");
    c.SetAttribute(GetXmlElmAttrMerchCode(), RelU8(t.m_pMerch->m_StrMerchCode).c_str());
    c.SetAttribute(GetXmlElmAttrMarketId(), t.m_pMerch->m_iMarketId);
    info.InsertEndChild(c);
  }
  // Added even with no ticks. FromXml expects this to be the first child element, so nothing may
  // be inserted before it.
  e.InsertEndChild(info);
  return FinishXml(e) + u"\n";
}

CString CIoViewRelative::GetDefaultXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), RelU8(GetXmlTypeName()).c_str());
  e.SetAttribute(GetXmlElmAttrMerchCode(), "");
  e.SetAttribute(GetXmlElmAttrMarketId(), "-1");
  e.SetAttribute("CurTab", "0");
  TiXmlPrinter p;
  p.SetIndent("");
  e.Accept(&p);
  return qtstr::FromUtf8(p.CStr());
}

// Checks everything that can refuse the element first and changes the view afterwards, so a false
// return leaves the view as it was.
bool CIoViewRelative::FromXml(TiXmlElement* pElement) {
  if (!pElement || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = pElement->Attribute(GetXmlElmAttrIoViewType());
  if (!type || qtstr::FromUtf8(type) != GetXmlTypeName()) return false;
  // the ticked list: a missing "TabCheckInfo" is an empty one (the default
  // element has none); a malformed one refuses the element before anything changes
  TiXmlElement* info = pElement->FirstChildElement();
  if (info && std::strcmp(info->Value(), "TabCheckInfo") != 0) return false;
  CArray<T_TableCheckInfo> ticked;
  for (TiXmlElement* c = info ? info->FirstChildElement() : nullptr; c; c = c->NextSiblingElement()) {
    if (std::strcmp(c->Value(), "Checked") != 0) return false;
    int market = -1;
    c->Attribute(GetXmlElmAttrMarketId(), &market);
    const char* code = c->Attribute(GetXmlElmAttrMerchCode());
    // A ticked merch that cannot be found is dropped without refusing the element.
    if (CMerch* m = code ? FindMerchByKey(market, qtstr::FromUtf8(code)) : nullptr) ticked.Add(T_TableCheckInfo{m});
  }
  FontsFromXml(pElement);
  ColorsFromXml(pElement);
  // Set before OnVDataMerchChanged, which may select a tab and so lead to a fill that reads the
  // ticks.
  m_aTicked.Copy(ticked);
  int market = -1, tab = 0;
  pElement->Attribute(GetXmlElmAttrMarketId(), &market);
  pElement->Attribute("CurTab", &tab);
  // Kept for OnVDataForceUpdate, because the groups may be fetched after this element is read.
  m_iSavedGroup = tab;
  const char* code = pElement->Attribute(GetXmlElmAttrMerchCode());
  CMerch* merch = code ? FindMerchByKey(market, qtstr::FromUtf8(code)) : nullptr;
  OnVDataMerchChanged(market, code ? qtstr::FromUtf8(code) : CString(), merch);
  // OnVDataMerchChanged selects the first tab, so the saved one is selected after it, provided
  // that tab already exists.
  if (m_Tabs.m_hWnd && tab >= 0 && tab < m_Tabs.GetCount()) m_Tabs.SetCurtab(tab);
  return true;
}
