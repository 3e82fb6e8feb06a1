// The multi-stock view: its cells, their layout and frames, the merchs they
// show and the paging through the report's order, the keys, the keyboard
// spirit's record and the workspace element.
#include "IoViewDuoGuTongLie.h"

#include <algorithm>

#include <tinyxml.h>

#include "AbsCenterManager.h"
#include "HotKey.h"
#include "IoViewKLine.h"
#include "IoViewManager.h"
#include "IoViewShare.h"
#include "IoViewTrend.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "MPIChildFrame.h"
#include "Merch.h"
#include "MerchManager.h"
#include "QintorView.h"
#include "ReportScheme.h"
#include "SkinManager.h"
#include "StringHelper.h"
#include "ViewFrameHost.h"

IMPLEMENT_DYNCREATE(CIoViewDuoGuTongLie, CIoViewBase)

namespace {
// Runs when the module's statics are initialised and ties view type 33398 to this class. The
// constructor mentions the flag so that the variable counts as used.
const bool g_bDuoGuRegistered = SetIoViewTypeClass(33398, RUNTIME_CLASS(CIoViewDuoGuTongLie));
constexpr const char* kDuoGuXmlType = "IoViewDuoGuTongLie";

std::string DuoGuU8(const CString& s) { return qtstr::ToUtf8(s); }
}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CIoViewDuoGuTongLie, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_KEYDOWN()
ON_WM_TIMER()
ON_MESSAGE(CIoViewDuoGuTongLie::kMsgKeySpiritResult, OnKeySpirit)
END_MESSAGE_MAP()
// clang-format on

CIoViewDuoGuTongLie::CIoViewDuoGuTongLie() { (void)g_bDuoGuRegistered; }

// After a normal OnDestroy the vectors are already empty and this does nothing; it matters when
// cells still exist at deletion.
CIoViewDuoGuTongLie::~CIoViewDuoGuTongLie() { DestroySubViews(); }

int CIoViewDuoGuTongLie::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  return 0;
}

void CIoViewDuoGuTongLie::OnDestroy() {
  // The keyboard spirit is given up and the cells are destroyed before the base class does its own
  // teardown, while this window is still their live parent.
  SetKeySpiritOwner(false, 6);
  DestroySubViews();
  CIoViewBase::OnDestroy();
}

// ---- cells ----

std::vector<CIoViewBase*> CIoViewDuoGuTongLie::GetCells() const {
  // This order, K-lines first and then trends, is the index space shared by m_iActiveCell and
  // m_aCellRects. With type 2 and 3 columns, cells 0 to 2 are K-lines and 3 to 5 are the trends
  // below them. Changing it would break layout, framing and hit testing together.
  std::vector<CIoViewBase*> v;
  for (CIoViewKLine* k : m_aKLines) v.push_back(k);
  for (CIoViewTrend* t : m_aTrends) v.push_back(t);
  return v;
}

// Returns null for an index outside the current cells, which happens when m_iActiveCell outlives a
// larger layout, so callers test the result.
CIoViewBase* CIoViewDuoGuTongLie::GetCell(int i) const {
  const std::vector<CIoViewBase*> v = GetCells();
  return i >= 0 && i < static_cast<int>(v.size()) ? v[size_t(i)] : nullptr;
}

CIoViewChart* CIoViewDuoGuTongLie::ChartOf(CIoViewBase* pCell) const { return dynamic_cast<CIoViewChart*>(pCell); }

void CIoViewDuoGuTongLie::DestroySubViews() {
  // The view owns its cells: each window is destroyed first and then the object deleted. GetCells
  // returns a copy, so the member vectors stay untouched until they are cleared below. Clearing
  // the rectangles keeps OnPaint from framing cells that are gone.
  for (CIoViewBase* c : GetCells()) {
    if (c->m_hWnd) c->DestroyWindow();
    delete c;
  }
  m_aKLines.clear();
  m_aTrends.clear();
  m_aCellRects.clear();
}

void CIoViewDuoGuTongLie::CreateSubViews() {
  DestroySubViews();
  // The old cells are gone by this point, so an early return leaves the view empty. A layout set
  // before the window exists is just remembered in the members, and this method must run again
  // once there is a window.
  if (m_iSubViewType < 0 || m_iSubViewType > 2 || m_iCols < 1 || !m_hWnd) return;
  auto prepare = [this](CIoViewChart* c) {
    c->SetCenterManager(m_pCenterManager);
    c->m_bShowTopToolBar = 0;
    c->m_bShowIndexToolBar = 0;
    c->m_bNoBars = 1;
  };
  const CRect empty(0, 0, 0, 0);
  auto makeKLine = [&](int id) {
    auto* k = new CIoViewKLine;
    prepare(k);
    // Cells start hidden and with an empty rectangle; they are shown after they have a merch and
    // get their size from LayoutCells. Both layout setters limit the grid to 4 by 4, so K-line ids
    // run from 768 to 783 and trend ids from 1024 to 1039 without meeting. If creation fails the
    // object is deleted and the vector stays shorter, which is why later code checks sizes.
    if (!k->Create(WS_CHILD, this, &empty, 768 + id)) {
      delete k;
      return;
    }
    m_aKLines.push_back(k);
  };
  auto makeTrend = [&](int id) {
    auto* t = new CIoViewTrend;
    prepare(t);
    if (!t->Create(WS_CHILD, this, &empty, 1024 + id)) {
      delete t;
      return;
    }
    m_aTrends.push_back(t);
  };
  if (m_iSubViewType == 0)
    for (int i = 0; i < m_iRows * m_iCols; ++i) makeKLine(i);
  if (m_iSubViewType == 1)
    for (int i = 0; i < m_iRows * m_iCols; ++i) makeTrend(i);
  if (m_iSubViewType == 2)
    for (int c = 0; c < m_iCols; ++c) {
      makeKLine(c);
      makeTrend(c);
    }
  ApplyFaceToCells();

  // the cells' merchs, from the first merch along the report's order
  CMerch* m = m_pFirstMerch ? m_pFirstMerch : m_pMerchXml;
  // In type 2 a column's K-line and trend share one merch, so one per column is enough: 3 columns
  // need 3 merchs for 6 cells.
  const int n = m_iSubViewType == 2 ? m_iCols : m_iRows * m_iCols;
  std::vector<CMerch*> merchs;
  for (int i = 0; i < n; ++i) {
    // Once the order ends, m stays null and the remaining cells get no merch here. FillFrom
    // differs: it starts again from its first merch.
    merchs.push_back(m);
    if (m) m = OrderSource()->FindNextMerch(m, 0);
  }
  for (size_t i = 0; i < m_aKLines.size(); ++i) {
    if (i < merchs.size() && merchs[i]) GiveMerch(m_aKLines[i], merchs[i]);
    m_aKLines[i]->ShowWindow(SW_SHOW);
  }
  for (size_t i = 0; i < m_aTrends.size(); ++i) {
    if (i < merchs.size() && merchs[i]) GiveMerch(m_aTrends[i], merchs[i]);
    m_aTrends[i]->ShowWindow(SW_SHOW);
  }
  ActivateCell(m_iActiveCell);
  // A one-shot check: OnTimer kills this timer on its first tick, then calls IndexCheck if an
  // anchor merch is set and the layout is type 0.
  SetTimer(kTimerIndexCheck, 10, nullptr);
  LayoutCells();
  Invalidate();
}

void CIoViewDuoGuTongLie::ApplyFaceToCells() {
  for (CIoViewBase* c : GetCells()) {
    // Cells hold their own copies of the colours and fonts, so this must run again whenever the
    // view's face changes: after creation, a skin change or loading from XML.
    std::copy(std::begin(m_aIoViewColor), std::end(m_aIoViewColor), std::begin(c->m_aIoViewColor));
    std::copy(std::begin(m_aIoViewFont), std::end(m_aIoViewFont), std::begin(c->m_aIoViewFont));
    if (CIoViewChart* ch = ChartOf(c)) ch->DelayRedraw();
  }
}

CIoViewBase* CIoViewDuoGuTongLie::OrderSource() {
  // The active report view defines which merch comes next; without one, this view's own
  // FindNextMerch is used.
  CIoViewBase* r = GetActiveReportView();
  return r ? r : this;
}

void CIoViewDuoGuTongLie::GiveMerch(CIoViewBase* pCell, CMerch* pMerch) {
  // Null arguments are ignored, so callers may pass the result of GetCell directly. The forced
  // update follows the merch change so that it applies to the new merch.
  if (!pCell || !pMerch) return;
  pCell->OnVDataMerchChanged(pMerch->m_iMarketId, pMerch->m_StrMerchCode, pMerch);
  pCell->OnVDataForceUpdate();
}

void CIoViewDuoGuTongLie::LayoutCells() {
  m_aCellRects.clear();
  const std::vector<CIoViewBase*> cells = GetCells();
  CRect rc;
  GetClientRect(&rc);
  // Type 2 is laid out with exactly two rows, one of K-lines and one of trends. On any early
  // return the rectangles are already cleared, so nothing is framed.
  if (cells.empty() || rc.Height() <= 0 || (m_iSubViewType == 2 && m_iRows != 2) || m_iRows < 1 || m_iCols < 1) return;
  if (rc.Width() >= 2) rc.right -= 1;
  if (rc.Height() >= 2) rc.bottom -= 1;
  // Each cell gives up 2 pixels per direction for the frame. With a client width of 801 and 2
  // columns, rc.right becomes 800 and w is (800 - 4) / 2 = 398. The cells then span 1 to 400 and
  // 401 to 800, right edges exclusive, leaving pixel columns 0, 400 and 800 free for the active
  // frame.
  const int h = (rc.Height() - 2 * m_iRows) / m_iRows;
  const int w = (rc.Width() - 2 * m_iCols) / m_iCols;
  m_aCellRects.assign(cells.size(), CRect(0, 0, 0, 0));
  for (int r = 0; r < m_iRows; ++r) {
    const int top = rc.top + 1 + r * (h + 2);
    for (int c = 0; c < m_iCols; ++c) {
      const int left = rc.left + 1 + c * (w + 2);
      const CRect cell(left, top, left + w + 1, top + h + 1);
      int index = r * m_iCols + c;
      // Follows the order of GetCells: with 3 columns, the trend in column 1 has index 3 + 1 = 4.
      if (m_iSubViewType == 2) index = r == 0 ? c : m_iCols + c;
      if (index < static_cast<int>(cells.size())) {
        m_aCellRects[size_t(index)] = cell;
        cells[size_t(index)]->MoveWindow(cell.left, cell.top, cell.Width(), cell.Height());
      }
    }
  }
}

void CIoViewDuoGuTongLie::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  LayoutCells();
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CIoViewDuoGuTongLie::OnPaint() {
  // Constructed before the early return because CPaintDC validates the update region; otherwise
  // Windows would keep sending WM_PAINT while the view is sizing or frozen.
  CPaintDC dc(this);
  if (IsInViewSizing() || IsFrozen()) {
    LockRedraw();
    return;
  }
  UnlockRedraw();
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(rc, GetIoViewColor(ESCBackground));
  for (size_t i = 0; i < m_aCellRects.size(); ++i) {
    CRect r = m_aCellRects[i];
    COLORREF colour = GetIoViewColor(ESCBackground);
    if (static_cast<int>(i) == m_iActiveCell) {
      // The active frame is drawn one pixel outside the cell, in the gap LayoutCells leaves, as
      // the child window covers the cell's own area. Other cells are outlined in the background
      // colour without inflating, so they don't overwrite it. If the skin has no such colour, the
      // active frame also falls back to the background.
      r.InflateRect(1, 1);
      unsigned long c = 0;
      if (CSkinManager::Ins().GetOneColor(static_cast<E_SkinOneColor>(43), c)) colour = static_cast<COLORREF>(c);
    }
    CPen pen(PS_SOLID, 1, colour);
    CPen* op = dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(r);
    // The old pen must be back in the DC before the local pen is destroyed at the end of the
    // iteration.
    dc.SelectObject(op);
  }
}

// ---- merchs ----

void CIoViewDuoGuTongLie::FillFrom(CMerch* pMerch) {
  if (!pMerch) return;
  // Recorded even when there are no cells yet. A set anchor tells OnVDataMerchChanged and the fill
  // timer that a starting merch has been chosen.
  m_pAnchorMerch = pMerch;
  if (!m_hWnd || GetCells().empty()) return;
  CIoViewBase* src = OrderSource();
  CMerch* m = pMerch;
  auto advance = [&] {
    m = src->FindNextMerch(m, 0);
    // The restart is at pMerch, not at the head of the order. If four cells start at C and the
    // order ends after D, they show C, D, C, D.
    if (!m) m = pMerch;  // the end of the order: from the start again
  };
  if (m_iSubViewType == 2) {
    for (int c = 0; c < m_iCols; ++c) {
      if (size_t(c) < m_aKLines.size()) GiveMerch(m_aKLines[size_t(c)], m);
      if (size_t(c) < m_aTrends.size()) GiveMerch(m_aTrends[size_t(c)], m);
      advance();
    }
    return;
  }
  for (CIoViewBase* c : GetCells()) {
    GiveMerch(c, m);
    advance();
  }
}

void CIoViewDuoGuTongLie::ShowMerch(CMerch* pMerch) {
  // Without cells nothing is recorded, so the anchor can stay null and OnVDataMerchChanged then
  // schedules a delayed fill. A null pMerch means the view's own merch.
  if (GetCells().empty() || (!pMerch && !m_pMerchXml)) return;
  m_pFirstMerch = pMerch ? pMerch : m_pMerchXml;
  FillFrom(m_pFirstMerch);
  if (m_iSubViewType == 0) IndexCheck();
}

void CIoViewDuoGuTongLie::SetSubViewLayout(int iType, int iRows, int iCols) {
  // An unknown type leaves the layout unchanged. Rows and columns are limited to 1 to 4, and type
  // 2 forces two rows: type 2 with 4 rows and 6 columns becomes 2 by 4, or 8 cells.
  if (iType < 0 || iType > 2) return;
  m_iSubViewType = iType;
  m_iRows = iType == 2 ? 2 : std::clamp(iRows, 1, 4);
  m_iCols = std::clamp(iCols, 1, 4);
  m_iCellCount = m_iRows * m_iCols;
  CreateSubViews();
  // CreateSubViews has already handed out merchs, but this pass also fills cells past the end of
  // the order by starting over, and sets the anchor.
  FillFrom(m_pFirstMerch ? m_pFirstMerch : GetCurrentMerch());
  if (iType == 0 || iType == 2) IndexCheck();
}

void CIoViewDuoGuTongLie::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // The comparison is by pointer, so repeating the current merch does not refill the cells or undo
  // paging. FromXml therefore calls FillFrom itself before it comes here.
  if (!pMerch || pMerch == m_pMerchXml) return;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
  ShowMerch(pMerch);
  // The anchor is still null here if ShowMerch found no cells. The timer tries once more after 50
  // ms.
  if (!m_pAnchorMerch && m_hWnd) SetTimer(kTimerFill, 50, nullptr);
}

CMerch* CIoViewDuoGuTongLie::GetCurrentMerch() {
  CIoViewBase* c = GetCell(m_iActiveCell);
  // The active cell's merch comes first, since paging and the keyboard spirit can change it
  // without touching m_pMerchXml.
  return c && c->m_pMerchXml ? c->m_pMerchXml : m_pMerchXml;
}

void CIoViewDuoGuTongLie::Page(int k) {
  const std::vector<CIoViewBase*> cells = GetCells();
  if (k == 0 || cells.empty()) return;
  CIoViewBase* src = OrderSource();
  const int n = m_iRows * m_iCols;
  const int pairs = m_iSubViewType == 2 ? n / 2 : n;
  auto cellsOf = [&](int i) {
    std::vector<CIoViewBase*> v;
    if (m_iSubViewType == 2) {
      if (size_t(i) < m_aKLines.size()) v.push_back(m_aKLines[size_t(i)]);
      if (size_t(i) < m_aTrends.size()) v.push_back(m_aTrends[size_t(i)]);
    } else if (size_t(i) < cells.size()) {
      v.push_back(cells[size_t(i)]);
    }
    return v;
  };
  // A positive k goes back in the order: direction 1 steps backwards and 0 forwards. In a 2 by 2
  // grid of type 0 showing merchs 9 to 12, Page(1) steps from 9 back to 5 and fills 5, 6, 7, 8.
  if (k > 0) {
    CMerch* m = cells.front()->m_pMerchXml;
    for (int i = 0; i < k * n && m; ++i) m = src->FindNextMerch(m, 1);
    // If the order ends before the whole distance is covered, the page stays as it is; no partial
    // move is made.
    if (!m) return;
    // Kept up to date so that rebuilding the cells starts from the page on display.
    m_pFirstMerch = m;
    for (int i = 0; i < pairs && m; ++i) {
      for (CIoViewBase* c : cellsOf(i)) GiveMerch(c, m);
      m = src->FindNextMerch(m, 0);
    }
  } else {
    CMerch* m = (m_iSubViewType == 2 ? static_cast<CIoViewBase*>(m_aKLines.back()) : cells.back())->m_pMerchXml;
    for (int i = 0; i < -k * n && m; ++i) m = src->FindNextMerch(m, 0);
    if (!m) return;
    // Filled from the last cell backwards, because the merch reached belongs in the last cell.
    // From 9 to 12, Page(-1) steps from 12 to 16 and assigns 16, 15, 14, 13, so 13 becomes the
    // first merch.
    for (int i = pairs - 1; i >= 0 && m; --i) {
      for (CIoViewBase* c : cellsOf(i)) GiveMerch(c, m);
      if (i == 0) m_pFirstMerch = m;
      m = src->FindNextMerch(m, 1);
    }
  }
  Invalidate();
}

void CIoViewDuoGuTongLie::ActivateCell(int i) {
  const std::vector<CIoViewBase*> cells = GetCells();
  // An index outside the cells keeps the old active cell and just repaints. CreateSubViews relies
  // on this when the remembered index no longer fits a smaller grid.
  if (i < 0 || i >= static_cast<int>(cells.size())) {
    if (m_hWnd) Invalidate();
    return;
  }
  m_iActiveCell = i;
  for (CIoViewBase* c : cells)
    if (CIoViewChart* ch = ChartOf(c))
      ch->DelayRedraw();
    else if (c->m_hWnd)
      c->Invalidate();
  if (m_hWnd) Invalidate();
}

void CIoViewDuoGuTongLie::MoveActiveColumn(int iStep) {
  // Without trends this does nothing, so the left and right keys move the active cell in types 1
  // and 2 but not in type 0.
  if (m_aTrends.empty() || m_iCols < 1) return;
  const int total = static_cast<int>(GetCells().size());
  int row = m_iActiveCell / m_iCols, col = m_iActiveCell % m_iCols;
  // Leaving a row at one end enters the neighbouring row at the other, and the rows wrap too. In a
  // 2 by 3 grid, a step of 1 goes from cell 2 to cell 3 and from cell 5 to cell 0. The correction
  // covers one column, which suits the steps of -1 and 1 passed by OnKeyDown.
  col += iStep;
  if (col < 0) {
    col = m_iCols - 1;
    --row;
  } else if (col >= m_iCols) {
    col = 0;
    ++row;
  }
  const int rows = (total + m_iCols - 1) / m_iCols;
  if (row < 0) row = rows - 1;
  if (row >= rows) row = 0;
  // The limit keeps the index valid when the last row is not full.
  ActivateCell(std::min(row * m_iCols + col, total - 1));
}

void CIoViewDuoGuTongLie::OpenActiveCell() {
  CIoViewBase* c = GetCell(m_iActiveCell);
  CViewFrameHost* host = CViewFrameHost::Get();
  if (!c || !c->m_pMerchXml || !host) return;
  const bool hk = CReportScheme::IsHKMerch(c->m_pMerchXml);
  const bool kline = dynamic_cast<CIoViewKLine*>(c) != nullptr;
  // The command depends on both the kind of cell and the market: a K-line cell opens 33388 for an
  // HK merch and 33352 otherwise, a trend cell 33389 or 33351.
  const int cmd = kline ? (hk ? 33388 : 33352) : (hk ? 33389 : 33351);
  m_iLastOpenCommand = cmd;
  host->ShowMerchPage(cmd, c->m_pMerchXml->m_StrMerchCode, c->m_pMerchXml->m_iMarketId);
  if (!kline) return;
  // the K-line page opened takes the cell's period
  CIoViewKLine* opened = nullptr;
  if (CMDIFrameWnd* mdi = host->GetMDIFrame())
    if (CFrameWnd* child = mdi->MDIGetActive())
      if (auto* pane = dynamic_cast<CQintorView*>(child->GetActiveView()))
        opened = dynamic_cast<CIoViewKLine*>(pane->GetManager().GetActiveIoView());
  auto* cell = static_cast<CIoViewKLine*>(c);
  T_MerchNodeUserData* from = cell->GetMainNode();
  // The active view may not be a K-line, or may be this very cell; in both cases there is no page
  // to pass the period to.
  T_MerchNodeUserData* to = opened && opened != cell ? opened->GetMainNode() : nullptr;
  if (!from || !to || from->m_eTimeIntervalCompare == to->m_eTimeIntervalCompare) return;
  const int period = static_cast<int>(from->m_eTimeIntervalCompare);
  // The user's multiple goes over before the interval is switched, so both are in place when the
  // data is requested.
  if (period == 7) to->m_iTimeUserMultipleDays = from->m_iTimeUserMultipleDays;
  if (period == 6) to->m_iTimeUserMultipleMinutes = from->m_iTimeUserMultipleMinutes;
  opened->SetMerchNodeInterval(to, period);
  opened->UpdateMerchTitle(to);
  opened->RequestViewData();
  opened->DelayRedraw();
}

void CIoViewDuoGuTongLie::IndexCheck() {
  if (m_aKLines.empty()) return;
  CIoViewKLine* first = m_aKLines.front();
  // The first K-line stands for all of them: if its main region already has a curve, nothing is
  // added. This lets the method be called again after each layout or merch change without stacking
  // up more MA curves.
  if (first->GetSubRegionCount() > 0 && first->m_SubRegions[0].m_pSubRegionMain &&
      first->m_SubRegions[0].m_pSubRegionMain->GetCurveNum() > 0)
    return;
  if (!CheckIndexRight(u"VOL", 1)) return;
  for (CIoViewKLine* k : m_aKLines) k->AddIndex(u"MA", false, false, 0);
}

void CIoViewDuoGuTongLie::LocateMerch(CMerch* pMerch) {
  const std::vector<CIoViewBase*> cells = GetCells();
  for (size_t i = 0; i < cells.size(); ++i)
    if (cells[i]->m_pMerchXml == pMerch) {
      ActivateCell(static_cast<int>(i));
      return;
    }
}

CIoViewBase* CIoViewDuoGuTongLie::GetActiveSubView() { return GetCell(m_iActiveCell); }

// ---- activation, title, skin ----

void CIoViewDuoGuTongLie::UpdateFrameTitle() {
  m_StrFrameTitle = GetIoViewMenuText(this);
  if (CMerch* m = GetCurrentMerch()) m_StrFrameTitle += u" " + m->m_StrMerchName;
}

void CIoViewDuoGuTongLie::OnIoViewActive() {
  m_bFrameActive = IsActiveIoView() ? 1 : 0;
  if (CIoViewChart* ch = ChartOf(GetCell(m_iActiveCell))) ch->DelayRedraw();
  CIoViewBase::OnIoViewActive();
  if (m_bFrameActive) SetKeySpiritOwner(true, 6);
  UpdateFrameTitle();
  if (m_hWnd) {
    Invalidate();
    SetFocus();
  }
}

void CIoViewDuoGuTongLie::OnIoViewDeactive() {
  m_bFrameActive = 0;
  SetKeySpiritOwner(false, 6);
  if (m_hWnd) Invalidate();
}

void CIoViewDuoGuTongLie::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  // Runs after the base class has handled the skin change, so the cells copy the face as the base
  // leaves it.
  ApplyFaceToCells();
  if (m_hWnd) Invalidate();
}

// ---- input ----

BOOL CIoViewDuoGuTongLie::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_MOUSEWHEEL) {
    // The high word is signed and one wheel notch is 120: 240 gives Page(2), -120 gives Page(-1).
    // A delta below one notch, such as 60, divides to 0, which Page ignores. Handling it here also
    // catches wheel messages aimed at a cell, as MFC offers them to the parent windows too.
    Page(static_cast<short>(HIWORD(pMsg->wParam)) / 120);
    return TRUE;
  }
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F5) return TRUE;
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    OpenActiveCell();
    return TRUE;
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewDuoGuTongLie::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  switch (nChar) {
    case VK_PRIOR: Page(1); break;
    case VK_NEXT: Page(-1); break;
    case VK_LEFT: MoveActiveColumn(-1); break;
    case VK_RIGHT: MoveActiveColumn(1); break;
    case VK_UP:
    case VK_DOWN:
      // In type 0 all K-lines get the key together, not just the active one.
      if (m_iSubViewType == 0)
        for (CIoViewKLine* k : m_aKLines) nChar == VK_UP ? k->OnKeyUp() : k->OnKeyDown();
      break;
    default: break;
  }
  CIoViewBase::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CIoViewDuoGuTongLie::OnLButtonDown(UINT nFlags, CPoint pt) {
  for (size_t i = 0; i < m_aCellRects.size(); ++i)
    if (m_aCellRects[i].PtInRect(pt) && static_cast<int>(i) != m_iActiveCell) {
      ActivateCell(static_cast<int>(i));
      break;
    }
  CIoViewBase::OnLButtonDown(nFlags, pt);
}

void CIoViewDuoGuTongLie::OnLButtonDblClk(UINT nFlags, CPoint pt) {
  // Opens the active cell without looking at pt; the button-down that precedes a double click has
  // already gone through the hit test in OnLButtonDown.
  OpenActiveCell();
  CIoViewBase::OnLButtonDblClk(nFlags, pt);
}

void CIoViewDuoGuTongLie::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerFill) {
    // Windows timers repeat until killed. The anchor is tested again because a merch may have been
    // filled in during the wait.
    KillTimer(kTimerFill);
    if (!m_pAnchorMerch) FillFrom(GetCurrentMerch());
  } else if (nIDEvent == kTimerIndexCheck) {
    KillTimer(kTimerIndexCheck);
    if (m_pAnchorMerch && m_iSubViewType == 0) IndexCheck();
  }
  CIoViewBase::OnTimer(nIDEvent);
}

LRESULT CIoViewDuoGuTongLie::OnKeySpirit(WPARAM wParam, LPARAM lParam) {
  return HandleKeySpiritResult(reinterpret_cast<CHotKey*>(wParam), lParam);
}

int CIoViewDuoGuTongLie::HandleKeySpiritResult(CHotKey* pEntry, LPARAM lParam) {
  // Takes ownership of pEntry: every path with a non-null record either deletes it or posts it on.
  // The result is 1 when the entry was used here and 0 otherwise.
  if (!pEntry) return 0;
  const int type = static_cast<int>(pEntry->m_eHotKeyType);
  if (type != 0 && !(type == 3 && m_iSubViewType == 0)) {
    // passed on: the record goes with the post, the frame frees it
    CViewFrameHost* host = CViewFrameHost::Get();
    CWnd* frame = host ? host->GetMDIFrame() : nullptr;
    // After a successful post the record must not be touched. With no frame, or if the post fails,
    // nobody else will receive it, so it is deleted here.
    if (!frame || !frame->m_hWnd || !::PostMessageW(frame->m_hWnd, kMsgKeySpiritResult, reinterpret_cast<WPARAM>(pEntry), lParam))
      delete pEntry;
    return 0;
  }
  // The copy allows the record to be freed at once, so none of the returns below has to release
  // it.
  const CHotKey entry = *pEntry;
  delete pEntry;
  SetKeySpiritOwner(true, 6);
  if (type == 0) {
    CMerch* m = nullptr;
    if (!m_pCenterManager || !m_pCenterManager->GetMerchManager().FindMerch(entry.m_StrKey, entry.m_iParam1, m) || !m)
      return 0;
    // Just the active cell changes; its neighbours and m_pFirstMerch stay as they are.
    GiveMerch(GetCell(m_iActiveCell), m);
    return 1;
  }
  if (!CheckIndexRight(entry.m_StrKey, 1)) return 0;
  for (CIoViewKLine* k : m_aKLines) k->AddIndex(entry.m_StrKey, true, false, 0);
  return 1;
}

// ---- the workspace element ----

CString CIoViewDuoGuTongLie::GetDefaultXml() {
  // The SubView attributes are left out, so FromXml keeps the layout members' current values when
  // it reads this element.
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), kDuoGuXmlType);
  e.SetAttribute(GetXmlElmAttrMerchCode(), "");
  e.SetAttribute(GetXmlElmAttrMarketId(), "-1");
  TiXmlPrinter p;
  e.Accept(&p);
  return qtstr::FromUtf8(p.CStr());
}

CString CIoViewDuoGuTongLie::ToXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), kDuoGuXmlType);
  // The merch saved is the view's own, not the active cell's or the first one after paging.
  // Without a merch the market id is -1, the same value FromXml starts from.
  e.SetAttribute(GetXmlElmAttrMerchCode(), DuoGuU8(m_pMerchXml ? m_pMerchXml->m_StrMerchCode : CString()).c_str());
  e.SetAttribute(GetXmlElmAttrMarketId(), m_pMerchXml ? m_pMerchXml->m_iMarketId : -1);
  e.SetAttribute("SubViewType", m_iSubViewType);
  e.SetAttribute("SubViewRowCount", m_iRows);
  e.SetAttribute("SubViewColCount", m_iCols);
  ColorsToXml(e);
  FontsToXml(e);
  TiXmlPrinter p;
  e.Accept(&p);
  return qtstr::FromUtf8(p.CStr());
}

bool CIoViewDuoGuTongLie::FromXml(TiXmlElement* pElement) {
  // Element name and view type are checked before any member changes, so a rejected element leaves
  // the view untouched.
  if (!pElement || !pElement->Value() || std::string(pElement->Value()) != GetXmlElementValue()) return false;
  const char* type = pElement->Attribute(GetXmlElmAttrIoViewType());
  if (!type || std::string(type) != kDuoGuXmlType) return false;
  FontsFromXml(pElement);
  ColorsFromXml(pElement);
  int market = -1;
  pElement->QueryIntAttribute(GetXmlElmAttrMarketId(), &market);
  const char* code = pElement->Attribute(GetXmlElmAttrMerchCode());
  int v = 0;
  // A missing or non-numeric attribute leaves its member unchanged, and stored values are clamped:
  // a row count of 9 becomes 4.
  if (pElement->QueryIntAttribute("SubViewType", &v) == TIXML_SUCCESS) m_iSubViewType = std::clamp(v, 0, 2);
  if (pElement->QueryIntAttribute("SubViewRowCount", &v) == TIXML_SUCCESS) m_iRows = std::clamp(v, 1, 4);
  if (pElement->QueryIntAttribute("SubViewColCount", &v) == TIXML_SUCCESS) m_iCols = std::clamp(v, 1, 4);
  // Must follow the reading of the row count, since LayoutCells refuses type 2 with any other
  // number of rows.
  if (m_iSubViewType == 2) m_iRows = 2;
  m_iCellCount = m_iRows * m_iCols;
  CreateSubViews();
  CMerch* m = nullptr;
  if (m_pCenterManager && code && *code &&
      m_pCenterManager->GetMerchManager().FindMerch(qtstr::FromUtf8(code), market, m) && m) {
    // Set even if no window exists yet: FillFrom then records just the anchor, and a later
    // CreateSubViews starts from m_pFirstMerch.
    m_pFirstMerch = m;
    FillFrom(m);
    OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  }
  ApplyFaceToCells();
  return true;
}
