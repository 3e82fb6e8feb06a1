// The big-order ranking view: eight tabs of top-ten rankings, their requests
// and answers, the figures of the ranked merchs, layout, painting and input.
#include "IoViewTimeSaleRank.h"

#include <algorithm>

#include "AbsCenterManager.h"
#include "BlockConfig.h"
#include "FloatFormat.h"
#include "GridCellSys.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "Merch.h"
#include "MmiRespPlugIn.h"
#include "PeriodButtons.h"
#include "TicksGridLook.h"
#include "ViewFrameHost.h"

// Fills the tabs in two steps: a tab sends a sort request, the answer that matches it replaces the
// tab's merch list, and that list then goes out in a request for figures and one for pushes.
// Requests start from a posted load message, a timer and the period buttons. Figures land in one
// store shared by the tabs, and the virtual grids read it when they ask for cell text.
// m_ucPeriodDays ties the steps together, since it goes into the sort requests and picks which
// figures are accepted. m_pFocusedGrid and m_bMerchChosen decide whether a selected row or a merch
// set from outside counts as the view's merch.
IMPLEMENT_DYNCREATE(CIoViewTimeSaleRank, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewTimeSaleRank, CIoViewBase)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_HSCROLL()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_MESSAGE(CIoViewTimeSaleRank::kLoadMessage, OnLoad)
ON_NOTIFY_RANGE(LVN_GETDISPINFOW, 1792, 1799, OnGridDispInfo)
ON_NOTIFY_RANGE(NM_DBLCLK, 1792, 1800, OnGridDblClk)
END_MESSAGE_MAP()

namespace {

// Runs during static initialisation, so the class is registered under 33386 before a view is
// created. The constructor mentions the flag only to keep it used.
const bool s_bRankRegistered = SetIoViewTypeClass(33386, RUNTIME_CLASS(CIoViewTimeSaleRank));

// A tab's m_iIndex is the index into kRankings, and the switch in GetValueText follows the same
// order. Moving an entry means moving its case too: entry 1 sorts by 126 and shows m_afValues[24]
// as a percentage.
struct T_Ranking {
  const char16_t* title;
  const char16_t* caption;
  int sortField;
};
// clang-format off
constexpr T_Ranking kRankings[CIoViewTimeSaleRank::kTabCount] = {
  {u"超大单换手率10强", u"换手率(%)", 125},       {u"大单换手率10强", u"换手率(%)", 126},
  {u"超大单买入金额10强", u"买入金额(万元)", 111}, {u"大单买入金额10强", u"买入金额(万元)", 113},
  {u"成交笔数10强", u"成交笔数(笔)", 128},         {u"每笔金额10强", u"每笔金额(万元)", 129},
  {u"每笔股数10强", u"每笔股数(股)", 130},         {u"买入比例10强", u"买入比例(%)", 131},
};
// clang-format on
using ticks::kPeriods;
CString Shown(const CString& text) { return ticks::ShownFigure(text); }

}  // namespace

// ---- a tab ----

bool CIoViewTimeSaleRank::T_Tab::Create(CIoViewTimeSaleRank* pOwner, UINT nId) {
  m_pOwner = pOwner;
  const CRect rc(0, 0, 0, 0);
  if (!m_Grid.Create(rc, pOwner, nId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return false;
  m_Grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellSys));
  // In virtual mode the grid holds no cell text; it asks for each cell as it needs it, and
  // OnGetDispInfo answers from m_aMerchs and the owner's figures.
  m_Grid.SetVirtualMode(TRUE);
  m_Grid.SetListMode(TRUE);
  m_Grid.SetGridLines(0);
  m_Grid.SetCallBack(this);
  m_Grid.SetEditable(FALSE);
  m_Grid.SetDefCellWidth(50);
  // The four default cells cover the fixed and scrolling combinations of row and column. Only the
  // plain data cell (neither fixed) takes font 2, the others font 0.
  for (BOOL fr : {FALSE, TRUE})
    for (BOOL fc : {FALSE, TRUE}) {
      CGridDefaultCell* d = m_Grid.GetDefaultCell(fr, fc);
      d->SetTextClr(0x88F8F0);
      d->SetBackClr(0xFF000000);
      d->SetFormat(0x824);
      d->SetFont(pOwner->GetIoViewFont(fr || fc ? 0 : 2));
    }
  return true;
}

void CIoViewTimeSaleRank::T_Tab::InitGrid() {
  // The one fixed row is the caption row, which is why grid row r stands for m_aMerchs[r - 1]
  // throughout.
  m_Grid.SetFixedRowCount(1);
  m_Grid.SetColumnCount(3);
  m_Grid.SetFixedColumnCount(0);
  m_Grid.DeleteNonFixedRows();
  m_Grid.SetScrollPos32(SB_VERT, 0);
  m_Grid.SetDefCellHeight(32);
  m_Grid.Refresh();
}

int CIoViewTimeSaleRank::T_Tab::GetSortField() const {
  return m_iIndex >= 0 && m_iIndex < kTabCount ? kRankings[m_iIndex].sortField : 135;
}
CString CIoViewTimeSaleRank::T_Tab::GetTitle() const {
  return m_iIndex >= 0 && m_iIndex < kTabCount ? LgConvertTS(kRankings[m_iIndex].title) : CString();
}
CString CIoViewTimeSaleRank::T_Tab::GetValueCaption() const {
  return m_iIndex >= 0 && m_iIndex < kTabCount ? LgConvertTS(kRankings[m_iIndex].caption) : CString();
}

// Ratios are multiplied by 100 to match the (%) captions and amounts divided by 10000 to match 万元:
// 0.0153 becomes 1.53, and 25,000,000 becomes 2500. Counts and shares are shown unscaled. A unit
// changed here has to change in kRankings as well.
CString CIoViewTimeSaleRank::T_Tab::GetValueText(const T_TickEx& f) const {
  auto dec = [](float v, int d) { return Shown(Float2String(v, d, 0, 1, 0)); };
  switch (m_iIndex) {
    case 0: return dec(f.m_afValues[23] * 100.f, 2);
    case 1: return dec(f.m_afValues[24] * 100.f, 2);
    case 2: return dec(f.m_afValues[10] / 10000.f, 2);
    case 3: return dec(f.m_afValues[12] / 10000.f, 2);
    case 4: {
      CString s;
      s.Format(u"%d", f.m_iValue27);
      return Shown(s);
    }
    case 5: return dec(f.m_afValues[20] / 10000.f, 2);
    case 6: return dec(f.m_afValues[21], 0);
    case 7: return dec(f.m_fValue28 * 100.f, 2);
    default: return u" -";
  }
}

// The request is kept in m_ReqSort because OnPeriodSortResp compares answers with it. Asking for a
// new period overwrites it, so a late answer for the former period no longer matches and is
// dropped.
void CIoViewTimeSaleRank::T_Tab::RequestSort(bool bForce, int iPeriod) {
  if (!m_pOwner) return;
  m_ReqSort.m_iMarketId = -1;
  m_ReqSort.m_bDescending = 1;
  m_ReqSort.m_iBeginPos = 0;
  m_ReqSort.m_iCount = 10;
  m_ReqSort.m_ucPeriod = static_cast<uint8_t>(iPeriod);
  m_ReqSort.m_iSortType = GetSortField();
  m_pOwner->DoRequestViewData(&m_ReqSort, bForce, true);
}

void CIoViewTimeSaleRank::T_Tab::OnSortResult(const CArray<CMerch*>& aMerchs, int iPeriod) {
  // The list is stored first, as the figures are asked for from m_aMerchs, that is, only for the
  // merchs now ranked here.
  SetMerchs(aMerchs);
  if (m_pOwner) m_pOwner->RequestTickEx(m_aMerchs, iPeriod);
}

void CIoViewTimeSaleRank::T_Tab::SetMerchs(const CArray<CMerch*>& aMerchs) {
  m_aMerchs.Copy(aMerchs);
  m_Grid.SetRowCount(m_Grid.GetFixedRowCount() + static_cast<int>(m_aMerchs.GetSize()));
  m_Grid.AutoSizeRows();
  // True when a merch was set from outside and this is the focused grid. If that merch is not
  // ranked here, the empty selection is intended; without this test the next sort answer would
  // select row 1 and GetIoViewMerch would return that row's merch instead.
  const bool chosen = m_pOwner && m_pOwner->m_bMerchChosen && m_pOwner->m_pFocusedGrid == &m_Grid;
  if (m_aMerchs.GetSize() > 0 && !m_Grid.GetSelectedCellRange().IsValid() && !chosen) {
    m_Grid.SetFocusCellRC(1, 0);
    m_Grid.SetSelectedRange(1, 0, 1, m_Grid.GetColumnCount() - 1);
  }
  // Lays the tab out again in its present rectangle, which sets the column widths anew for the
  // filled grid.
  SetRect(m_RectTab);
  m_Grid.Refresh();
}

// Row i + 1 skips the caption row. A merch this tab does not rank causes no redraw, so callers may
// offer it to all tabs.
void CIoViewTimeSaleRank::T_Tab::RedrawMerch(CMerch* pMerch) {
  for (INT_PTR i = 0; i < m_aMerchs.GetSize(); ++i)
    if (m_aMerchs[i] == pMerch) m_Grid.RedrawRow(static_cast<int>(i) + 1);
}

void CIoViewTimeSaleRank::T_Tab::SetRect(const CRect& rc) {
  // rc may be m_RectTab itself, as SetMerchs passes that member. The rectangles are stored before
  // the early return below, so they are kept even without a grid window.
  m_RectTab = rc;
  m_RectTitle = rc;
  m_RectTitle.bottom = std::min(rc.bottom, rc.top + 30);
  // One pixel is left free at the right and bottom for the lines that DrawTitle paints on the view
  // there.
  CRect grid(rc.left, m_RectTitle.bottom, rc.right - 1, rc.bottom - 1);
  if (!m_Grid.GetSafeHwnd() || !m_pOwner) return;
  // The height has to be read before MoveWindow, because the comparison further down decides
  // whether the rows are sized again.
  const int oldHeight = [&] {
    CRect r;
    m_Grid.GetClientRect(&r);
    return r.Height();
  }();
  m_Grid.MoveWindow(&grid, TRUE);
  CClientDC dc(m_pOwner);
  CFont* old = dc.SelectObject(m_pOwner->GetIoViewFontObject(2));
  const int w = dc.GetTextExtent(CString(u"测试高宽高")).cx;
  dc.SelectObject(m_pOwner->GetIoViewFontObject(0));
  const int caption = dc.GetTextExtent(GetValueCaption()).cx + 8;
  if (old) dc.SelectObject(old);
  const int c0 = std::max(60, static_cast<int>(w * 1.1));
  // the value column keeps its caption whole; the name column gives way down to 60
  int c1 = 130;
  // With a grid 300 wide, c0 70 and a caption of 110, the value column would get only 100, so the
  // name column shrinks from 130 to 120 and leaves exactly 110.
  if (grid.Width() - c0 - c1 < caption) c1 = std::max(60, grid.Width() - c0 - caption);
  m_Grid.SetColumnWidth(0, c0);
  m_Grid.SetColumnWidth(1, c1);
  // a column that does not fit whole is not drawn: the last one ends inside the grid
  m_Grid.SetColumnWidth(2, std::max(c0, grid.Width() - c0 - c1));
  // Rows are sized again only on a change of height. They are stretched only when they leave space
  // and there are merchs, so an empty tab does not blow up its caption row.
  if (grid.Height() != oldHeight) {
    m_Grid.AutoSizeRows();
    int rows = 0;
    for (int r = 0; r < m_Grid.GetRowCount(); ++r) rows += m_Grid.GetRowHeight(r);
    if (rows < grid.Height() && m_aMerchs.GetSize() > 0) m_Grid.ExpandRowsToFit();
  }
}

void CIoViewTimeSaleRank::T_Tab::OnGetDispInfo(T_GridItemEx& Item) {
  Item.rcTextPadding.SetRect(Item.col == 2 ? 0 : 15, 0, 0, 0);
  const CString captions[3] = {LgConvertTS(u"代码"), LgConvertTS(u"名称"), GetValueCaption()};
  const int r = Item.row, c = Item.col;
  if (c < 0 || c > 2 || !m_pOwner) return;
  Item.nFormat = c == 2 ? (DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX) : 0x824;
  if (r == 0) {
    Item.crFgClr = m_pOwner->GetIoViewColor(ESCVolumn2);
    Item.strText = captions[c];
    return;
  }
  // The grid can ask for a row beyond the list; such a cell keeps the text it came with.
  if (r - 1 >= m_aMerchs.GetSize()) return;
  CMerch* m = m_aMerchs[r - 1];
  if (!m) return;
  // the row, not the pointer: a 32-bit item word cannot hold a pointer here
  Item.lParam = c == 0 ? r : 0;
  Item.crFgClr = m_pOwner->GetIoViewColor(ESCText);
  switch (c) {
    case 0:
      Item.strText = m->m_StrMerchCode;
      Item.crFgClr = m_pOwner->GetIoViewColor(ESCProductCode);
      break;
    case 1: Item.strText = CLanguage::GetInistance().IsChinese() ? m->m_StrMerchName : m->m_StrMerchNameTc; break;
    default:
      // no figures yet (or none asked): no value, not a zero count
      Item.strText = m_pOwner->m_Figures.Has(m) ? GetValueText(m_pOwner->m_Figures.Get(m)) : CString(u" -");
      Item.crFgClr = m_pOwner->GetIoViewColor(ESCRise);
      break;
  }
  // Covers a merch whose m_StrMerchNameTc is empty, which would otherwise show a blank name
  // outside Chinese.
  if (Item.strText.IsEmpty() && c == 1) Item.strText = m->m_StrMerchName;
}

// Paints on the view's surface, not the grid's, with the font the caller has selected; OnPaint
// selects font 0 for it.
void CIoViewTimeSaleRank::T_Tab::DrawTitle(CDC* pDC) {
  pDC->FillSolidRect(&m_RectTitle, m_pOwner->GetIoViewColor(ESCBackground));
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_pOwner->GetIoViewColor(ESCText));
  CRect r = m_RectTitle;
  pDC->DrawText(GetTitle(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS);
  CRect client;
  m_Grid.GetClientRect(&client);
  // The grid is laid out one pixel narrower than the title, so a title 250 wide expects a client
  // width of 249. If the client area is narrower, for instance through a standard scroll bar, the
  // lines are left out.
  if (m_RectTitle.Width() != client.Width() + 1) return;
  const COLORREF line = m_pOwner->GetIoViewColor(ESCGridSelected);
  pDC->FillSolidRect(m_RectTitle.left, m_RectTitle.top, m_RectTitle.Width(), 1, line);
  pDC->FillSolidRect(m_RectTitle.left, m_RectTitle.bottom - 1, m_RectTitle.Width(), 1, line);
  pDC->FillSolidRect(m_RectTab.right - 1, m_RectTab.top, 1, m_RectTab.Height(), line);
  pDC->FillSolidRect(m_RectTab.left, m_RectTab.bottom - 1, m_RectTab.Width(), 1, line);
}

// ---- the view ----

CIoViewTimeSaleRank::CIoViewTimeSaleRank() {
  (void)s_bRankRegistered;
  m_iBlockId = CBlockConfig::Instance()->GetDefaultMarketlClassBlockPseudoId();
}

CIoViewTimeSaleRank::~CIoViewTimeSaleRank() {
  // OnDestroy makes the same call; this one also covers a view deleted without having been through
  // OnDestroy.
  ticks::ReleaseKeySpirit(*this);
}

int CIoViewTimeSaleRank::OnCreate(LPCREATESTRUCT lpcs) {
  ticks::TakeHostCenterManager(*this);
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  ticks::InstallGridLook();
  LoadFaceFromScheme(this);
  for (int i = 0; i < kTabCount; ++i) {
    auto tab = std::make_unique<T_Tab>();
    // Ids run on from kFirstGridId in tab order, and the notify handlers subtract it to find the
    // tab. The message map spells its id ranges as plain numbers, so they must be kept in step. A
    // failed grid makes the whole window creation fail.
    if (!tab->Create(this, kFirstGridId + i)) return -1;
    tab->m_iIndex = i;
    m_aTabs.push_back(std::move(tab));
  }
  for (auto& t : m_aTabs) t->InitGrid();
  m_pFocusedGrid = &m_aTabs[0]->m_Grid;
  // Posted rather than called, so the first requests go out only after OnCreate has returned.
  PostMessage(kLoadMessage, 0, 0);
  SetTimer(kSortTimerId, kSortTimerPeriod, nullptr);
  CreatePeriodButtons();
  return 0;
}

void CIoViewTimeSaleRank::OnDestroy() {
  ticks::ReleaseKeySpirit(*this);
  CIoViewBase::OnDestroy();
}

void CIoViewTimeSaleRank::CreatePeriodButtons() {
  ticks::CreatePeriodButtons(this, m_BtnLabel, m_mapButtons, kLabelId, kFirstPeriodId, m_ucPeriodDays);
  ApplyButtonColors();
}

void CIoViewTimeSaleRank::ApplyButtonColors() {
  ticks::ApplyPeriodButtonColors(m_BtnLabel, m_mapButtons, GetIoViewColor(ESCBackground));
}

CNCButton* CIoViewTimeSaleRank::GetPeriodButton(UINT nId) { return ticks::FindButton(m_mapButtons, nId); }

LRESULT CIoViewTimeSaleRank::OnLoad(WPARAM, LPARAM) {
  // Without the block the forced first request is skipped; the timer still asks later, unforced.
  if (!CBlockConfig::Instance()->FindBlock(m_iBlockId)) return 0;
  Invalidate();
  RequestAllSorts(true, m_ucPeriodDays);
  return 0;
}

void CIoViewTimeSaleRank::RequestAllSorts(bool bForce, int iPeriod) {
  for (auto& t : m_aTabs) t->RequestSort(bForce, iPeriod);
}

void CIoViewTimeSaleRank::SetPeriodDays(int iDays) {
  // Stored before the requests go out, because figures are later picked by this member. The value
  // is narrowed to eight bits, so it must lie within 0 to 255. Rows on show stay until matching
  // answers arrive.
  m_ucPeriodDays = static_cast<uint8_t>(iDays);
  RequestAllSorts(false, m_ucPeriodDays);
}

void CIoViewTimeSaleRank::RequestTickEx(const CArray<CMerch*>& aMerchs, int iPeriod) {
  std::vector<CMerch*> list(aMerchs.GetData(), aMerchs.GetData() + aMerchs.GetSize());
  CMmiReqPeriodTickEx figures;
  CMmiReqPushPlugInMerchData push;
  // Either both requests are sent or neither: when none can be built, the method ends here.
  if (!CTimeSalePeriodData::BuildFigureRequests(list, iPeriod, figures, push)) return;
  DoRequestViewData(&figures, false, true);
  DoRequestViewData(&push, false, true);
}

void CIoViewTimeSaleRank::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // over shown rows the chosen merch is the view's: its row selected where ranked, else none, so the
  // view's merch (the selected row's, else this one) is the one chosen, not the row highlighted before
  for (auto& t : m_aTabs) {
    if (&t->m_Grid != m_pFocusedGrid || !pMerch || t->m_aMerchs.GetSize() == 0 || !t->m_Grid.GetSafeHwnd()) continue;
    m_bMerchChosen = true;
    t->m_Grid.ResetSelectedRange();
    for (int i = 0; i < static_cast<int>(t->m_aMerchs.GetSize()); ++i)
      if (t->m_aMerchs[i] == pMerch) t->m_Grid.SetSelectedRange(i + 1, 0, i + 1, t->m_Grid.GetColumnCount() - 1);
    t->m_Grid.Invalidate();
  }
  // This test comes after the loop on purpose: choosing the same merch again still restores its
  // row selection, and only the stored fallback is left as it is.
  if (pMerch == m_pMerchXml) return;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
}

void CIoViewTimeSaleRank::OnIoViewActive() {
  m_bActive = IsActiveIoView() ? 1 : 0;
  // Gives the keyboard back to the grid last used, the same one the Return key acts on.
  if (m_pFocusedGrid && m_pFocusedGrid->GetSafeHwnd()) m_pFocusedGrid->SetFocus();
}

int CIoViewTimeSaleRank::GetAttendMerchKeys(CArray<T_AttendMerchKey, T_AttendMerchKey&>& aOut) {
  aOut.RemoveAll();
  return 0;
}

// Grid row 3 yields m_aMerchs[2]. With no selection, the caption row or a row past the list, the
// merch last set from outside is returned, which may be null.
CMerch* CIoViewTimeSaleRank::GetIoViewMerch() {
  for (auto& t : m_aTabs)
    if (&t->m_Grid == m_pFocusedGrid) {
      const CCellRange sel = t->m_Grid.GetSelectedCellRange();
      const int r = sel.IsValid() ? sel.GetMinRow() : -1;
      if (r >= 1 && r - 1 < t->m_aMerchs.GetSize()) return t->m_aMerchs[r - 1];
    }
  return m_pMerchXml;
}

// ---- answers ----

void CIoViewTimeSaleRank::OnVDataPlugInResp(const CMmiCommBase* pMsg) {
  // A sort answer is dealt with completely here; only other messages are examined for figures.
  if (const CMmiRespPeriodMerchSort* r = CTimeSalePeriodData::SortAnswerOf(pMsg)) {
    OnPeriodSortResp(*r);
    return;
  }
  // Must live as long as records is in use, since the pointer may refer to it.
  CMmiRespPeriodTickEx local;
  const auto* records = CTimeSalePeriodData::FiguresOf(pMsg, m_ucPeriodDays, local);
  if (!records) return;
  // One merch can be ranked in several tabs while its figures are stored once, so every tab is
  // offered the redraw.
  for (CMerch* m : m_Figures.Store(m_pCenterManager, *records))
    for (auto& t : m_aTabs) t->RedrawMerch(m);
}

void CIoViewTimeSaleRank::OnPeriodSortResp(const CMmiRespPeriodMerchSort& Resp) {
  CArray<CMerch*> merchs;
  bool resolved = false;
  for (auto& t : m_aTabs) {
    const CMmiReqPeriodMerchSort& q = t->m_ReqSort;
    // The answer carries no tab number, so the tab is found by comparing it with the request each
    // one last sent. The key count must equal the count asked for as well: an answer with 7 keys
    // to a request for 10 is passed over and the rows stay.
    if (Resp.m_iMarketId != -1 || Resp.m_iSortType != q.m_iSortType || Resp.m_iBeginPos != q.m_iBeginPos ||
        (Resp.m_bDescending != 0) != (q.m_bDescending != 0) || static_cast<uint32_t>(Resp.m_ucPeriod) != q.m_ucPeriod ||
        Resp.m_aMerchKeys.GetSize() != q.m_iCount)
      continue;
    // Keys are turned into merchs at the first matching tab only. A flag is used because an empty
    // list could also be a finished result.
    if (!resolved) {
      CArray<CMerchKey> keys;
      keys.Copy(Resp.m_aMerchKeys);
      MerchKeysToMerchs(keys, merchs, true);
      resolved = true;
    }
    t->OnSortResult(merchs, static_cast<int>(Resp.m_ucPeriod));
  }
}

// ---- layout and painting ----

void CIoViewTimeSaleRank::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CIoViewTimeSaleRank::RecalcLayout() {
  // WM_SIZE can arrive while the window is still being created, before there are tabs.
  if (m_aTabs.empty()) return;
  CRect rc;
  GetClientRect(&rc);
  // The tabs are laid out at least kLayoutWidth wide and shifted left by the scroll position when
  // the window is narrower.
  const int width = std::max(rc.Width(), kLayoutWidth);
  const int p = m_pHScrollBar ? m_pHScrollBar->GetScrollPos() : 0;
  int left = -p, right = width - p;
  // Closes the gap at the right after the window has grown while scrolled. With width 1000, client
  // width 800 and p 300, right would be 700; both edges move by 100, giving left -200 and right
  // 800. It also brings left back to 0 once scrolling is no longer needed.
  if (right < rc.right) left += rc.right - right, right = rc.right;
  const int rows = (static_cast<int>(m_aTabs.size()) + 3) / 4;
  // The top 40 pixels are kept free of tabs. Integer division loses a remainder, which the last
  // row and last column take up below: height 701 gives two rows of 330 and one pixel over.
  const int rowHeight = rows > 0 ? (rc.Height() - 40) / rows : 0;
  const int tabWidth = width / 4;
  for (size_t i = 0; i < m_aTabs.size(); ++i) {
    const int row = static_cast<int>(i) / 4, col = static_cast<int>(i) % 4;
    CRect t(left + col * tabWidth, 40 + row * rowHeight, left + (col + 1) * tabWidth, 40 + (row + 1) * rowHeight);
    if (col == 3) t.right = right;
    if (row == rows - 1) t.bottom = rc.bottom;
    m_aTabs[i]->SetRect(t);
  }
  UpdateHScrollBar();
  if (m_pHScrollBar) m_pHScrollBar->SetScrollRange(0, std::max(0, width - rc.Width()));
}

CXScrollBar* CIoViewTimeSaleRank::SetHScrollBar(CXScrollBar* pBar) {
  CXScrollBar* old = m_pHScrollBar;
  // A null bar, or one without a window, detaches the current bar. The former bar is handed back
  // without being hidden or destroyed here.
  if (!pBar || !pBar->GetSafeHwnd()) {
    m_pHScrollBar = nullptr;
    return old;
  }
  m_pHScrollBar = pBar;
  pBar->SetOwner(this);
  CRect rc;
  GetClientRect(&rc);
  pBar->SetScrollRange(0, std::max(0, std::max(rc.Width(), kLayoutWidth) - rc.Width()));
  UpdateHScrollBar();
  return old;
}

bool CIoViewTimeSaleRank::UpdateHScrollBar() {
  CRect rc;
  GetClientRect(&rc);
  const bool needed = IsWindowVisible() && rc.Width() < kLayoutWidth;
  if (m_pHScrollBar && m_pHScrollBar->GetSafeHwnd()) {
    m_pHScrollBar->ShowWindow(needed ? SW_SHOW : SW_HIDE);
    // A hidden bar must not keep an offset, because RecalcLayout reads the position whether or not
    // the bar is shown.
    if (!needed) m_pHScrollBar->SetScrollPos(0);
  }
  return needed;
}

void CIoViewTimeSaleRank::OnHScroll(UINT, UINT, CScrollBar*) {
  // The scroll arguments are ignored; the layout reads the position from the bar, which must
  // already have moved.
  RecalcLayout();
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CIoViewTimeSaleRank::OnPaint() {
  // Constructed before the early returns because it validates the update region; otherwise Windows
  // would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!IsWindowVisible()) return;
  if (IsInViewSizing()) return;
  CRect rc;
  GetClientRect(&rc);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
  CBitmap* oldBmp = mem.SelectObject(&bmp);
  mem.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
  ticks::DrawPeriodButtons(mem, m_BtnLabel, m_mapButtons);
  CFont* oldFont = mem.SelectObject(GetIoViewFontObject(0));
  for (auto& t : m_aTabs) t->DrawTitle(&mem);
  if (oldFont) mem.SelectObject(oldFont);
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  // The bitmap must leave the DC before it is destroyed, and bmp is destroyed before mem as the
  // later declared of the two.
  mem.SelectObject(oldBmp);
}

void CIoViewTimeSaleRank::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  // Kind 1 touches only the button colours, kind 0 only layout and repaint, kind 2 both.
  if (iKind == 1 || iKind == 2) ApplyButtonColors();
  if (iKind == 0 || iKind == 2) {
    RecalcLayout();
    Invalidate();
  }
}

// ---- input ----

void CIoViewTimeSaleRank::OnLButtonDown(UINT nFlags, CPoint pt) {
  if (!ticks::PressButtonAt(*this, m_mapButtons, pt)) CIoViewBase::OnLButtonDown(nFlags, pt);
}

void CIoViewTimeSaleRank::OnLButtonUp(UINT nFlags, CPoint pt) {
  if (!ticks::ReleaseButtonAt(*this, m_mapButtons, pt)) CIoViewBase::OnLButtonUp(nFlags, pt);
}

BOOL CIoViewTimeSaleRank::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // The range check keeps the index into kPeriods within 0 to 3, and the map lookup ensures the
  // button exists.
  if (m_mapButtons.count(id) && id >= kFirstPeriodId && id < kFirstPeriodId + 4) {
    SetPeriodDays(kPeriods[id - kFirstPeriodId]);
    return TRUE;
  }
  return CIoViewBase::OnCommand(wParam, lParam);
}

void CIoViewTimeSaleRank::OnTimer(UINT_PTR nIDEvent) {
  // A hidden view asks for nothing, but the base class still gets every timer event.
  if (nIDEvent == kSortTimerId && IsWindowVisible()) RequestAllSorts(false, m_ucPeriodDays);
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewTimeSaleRank::OnGridDispInfo(UINT nId, NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 1;
  // The subtraction is unsigned, so an id below kFirstGridId wraps to a huge index and the single
  // size check rejects it too.
  const size_t i = nId - kFirstGridId;
  if (i >= m_aTabs.size()) return;
  m_aTabs[i]->OnGetDispInfo(reinterpret_cast<T_GridDispInfoEx*>(pHdr)->item);
}

void CIoViewTimeSaleRank::ShowRowMerch(T_Tab& Tab, int iRow) {
  if (iRow < Tab.m_Grid.GetFixedRowCount() || iRow >= Tab.m_Grid.GetRowCount()) return;
  // The grid's row count and the list are checked separately, so a row without a merch behind it
  // is ignored.
  if (iRow - 1 >= Tab.m_aMerchs.GetSize()) return;
  CMerch* m = Tab.m_aMerchs[iRow - 1];
  if (CViewFrameHost* h = CViewFrameHost::Get(); m && h) h->OnSelectMerch(m->m_iMarketId, m->m_StrMerchCode);
}

void CIoViewTimeSaleRank::OnGridDblClk(UINT nId, NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 0;
  const size_t i = nId - kFirstGridId;
  if (i >= m_aTabs.size()) return;
  const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(pHdr);
  ShowRowMerch(*m_aTabs[i], nm->iRow);
}

BOOL CIoViewTimeSaleRank::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_pFocusedGrid)
    for (auto& t : m_aTabs)
      if (&t->m_Grid == m_pFocusedGrid) {
        const CCellRange sel = t->m_Grid.GetSelectedCellRange();
        // Only a data row consumes the Return key; with nothing or the caption row selected it
        // goes on to the base class.
        if (sel.IsValid() && sel.GetMinRow() >= t->m_Grid.GetFixedRowCount()) {
          ShowRowMerch(*t, sel.GetMinRow());
          return TRUE;
        }
      }
  // By the time the button is released, the press has already moved the focus, so the focused
  // window tells which grid was clicked.
  if (pMsg->message == WM_LBUTTONUP)
    for (auto& t : m_aTabs)
      if (::GetFocus() == t->m_Grid.m_hWnd) {
        m_pFocusedGrid = &t->m_Grid;
        m_bMerchChosen = false;  // a row clicked is the view's merch again
      }
  return CIoViewBase::PreTranslateMessage(pMsg);
}
