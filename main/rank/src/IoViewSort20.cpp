// The top-fifty boards: board definitions, requests, pages, the risers'
// selection, the tab bar and a plain grid of the board's columns.
#include "IoViewSort20.h"

#include <algorithm>
#include <cstring>

#include "AbsCenterManager.h"
#include "FloatFormat.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "NewMenu.h"
#include "RealtimePrice.h"
#include "ReportScheme.h"

IMPLEMENT_DYNCREATE(CIoViewSort20, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewSort20, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

const bool s_bSort20Registered = SetIoViewTypeClass(33363, RUNTIME_CLASS(CIoViewSort20));

struct T_BoardDef {
  const char16_t *name, *trad;
  int market, sort, desc, ranked;
  bool warrant, more;
};
// clang-format off
const T_BoardDef kSortBoards[CIoViewSort20::kBoards] = {
  {u"升幅股票", u"升幅股票", 2002, 0, 1, 15, false, false},        {u"跌幅股票", u"跌幅股票", 2002, 0, 0, 15, false, false},
  {u"升幅认股证", u"升幅認股證", 2003, 0, 1, 15, true, false},     {u"跌幅认股证", u"跌幅認股證", 2003, 0, 0, 15, true, false},
  {u"低溢价认股证", u"低溢價認股證", 2003, 71, 0, 49, true, false}, {u"高杠杆比率认股证", u"高槓桿比率認股證", 2003, 70, 1, 60, true, false},
  {u"成交量股票", u"成交量股票", 2002, 9, 1, 11, false, false},     {u"成交量认股证", u"成交量認股證", 2003, 9, 1, 11, false, false},
  {u"成交额股票", u"成交額股票", 2002, 14, 1, 12, false, false},    {u"成交额认股证", u"成交額認股證", 2003, 14, 1, 12, false, false},
  {u"升幅牛熊证", u"升幅牛熊證", 2004, 0, 1, 15, false, false},     {u"跌幅牛熊证", u"跌幅牛熊證", 2004, 0, 0, 15, false, false},
  {u"成交量牛熊证", u"成交量牛熊證", 2004, 9, 1, 11, false, false}, {u"成交额牛熊证", u"成交額牛熊證", 2004, 14, 1, 12, false, false},
  {u"上证升幅股票", u"上證升幅股票", 1, 0, 1, 15, false, true},     {u"上证跌幅股票", u"上證跌幅股票", 1, 0, 0, 15, false, true},
  {u"上证成交量", u"上證成交量", 1, 9, 1, 11, false, true},         {u"上证成交额", u"上證成交額", 1, 14, 1, 12, false, true},
  {u"深证升幅股票", u"深證升幅股票", 1001, 0, 1, 15, false, true},  {u"深证跌幅股票", u"深證跌幅股票", 1001, 0, 0, 15, false, true},
  {u"深证成交量", u"深證成交量", 1001, 9, 1, 11, false, true},      {u"深证成交额", u"深證成交額", 1001, 14, 1, 12, false, true},
};
const int kStockSet[16] = {0, 33, 1, 2, 6, 28, 29, 5, 8, 9, 3, 14, 11, 12, 15, 10};
// clang-format on

float ChangeOf(const CMerch* m) {
  const CRealtimePrice* q = m ? m->m_pRealtimePrice : nullptr;
  if (!q || q->m_fPricePrevClose == 0.f) return -1e30f;
  return (q->m_fPriceNew - q->m_fPricePrevClose) / q->m_fPricePrevClose;
}

}  // namespace

const CArray<CIoViewSort20::T_SortBoardInfo>& CIoViewSort20::GetBoardTable() {
  static CArray<T_SortBoardInfo> s_table;
  if (s_table.GetSize() == 0)
    for (int i = 0; i < kBoards; ++i) {
      T_SortBoardInfo b;
      b.m_StrName = kSortBoards[i].name;
      b.m_StrTradName = kSortBoards[i].trad;
      b.m_iBoard = i;
      b.m_bUnderMore = kSortBoards[i].more;
      s_table.Add(b);
    }
  return s_table;
}

CIoViewSort20::CIoViewSort20() {}

CIoViewSort20::~CIoViewSort20() {
  if (m_pCenterManager) m_pCenterManager->RemoveViewDataListner(this);
}

void CIoViewSort20::BoardColumns(int iBoard, CArray<int>& aColumns, int& iSortField, BOOL& bDescending, int& iCount) {
  iSortField = 0, bDescending = 1, iCount = 50;
  int ranked = ERHCount;
  bool warrant = false;
  if (iBoard >= 0 && iBoard < kBoards) {
    const T_BoardDef& d = kSortBoards[iBoard];
    iSortField = d.sort, bDescending = d.desc, ranked = d.ranked, warrant = d.warrant;
  } else if (iBoard == kSelectionBoard) {
    iSortField = 9, bDescending = 1, iCount = 100;
  }
  aColumns.RemoveAll();
  CArray<int> set;
  for (int k : kStockSet) set.Add(k);
  if (warrant) set.Add(49), set.Add(60);
  for (INT_PTR i = 0; i < set.GetSize(); ++i) {
    const int k = set[i];
    if (iBoard == kSelectionBoard ? (k == 11 || k == 15) : k == ranked) continue;
    aColumns.Add(k);
  }
  if (iBoard == kSelectionBoard) {
    aColumns.InsertAt(4, 11);
    aColumns.InsertAt(4, 15);
  } else {
    aColumns.InsertAt(4, ranked);
  }
}

int CIoViewSort20::GetBoardMarketId() const {
  switch (m_iBoard) {
    case 2: case 3: case 4: case 5: case 7: case 9: return 2003;
    case 10: case 11: case 12: case 13: return 2004;
    case 14: case 15: case 16: case 17: return 1;
    case 18: case 19: case 20: case 21: return 1001;
    default: return 2002;
  }
}

void CIoViewSort20::SetBoard(int iBoard) {
  if (iBoard == m_iBoard) return;
  m_iBoard = iBoard;
  m_Req.m_iStartPos = 0;
  m_Req.m_iMarketId = GetBoardMarketId();
  BOOL desc = 1;
  int sort = 0, count = 50;
  BoardColumns(iBoard, m_aColumns, sort, desc, count);
  m_Req.m_eSortField = sort;
  m_Req.m_bDescending = desc;
  m_Req.m_iCount = count;
  m_aColumnFlags.RemoveAll();
  for (INT_PTR i = 0; i < m_aColumns.GetSize(); ++i) m_aColumnFlags.Add(0);
  m_bSelectPending = true;
  m_bAwaitSelection = false;
  PrepareGrid();
  DoRequestViewData(&m_Req, true, true);
}

void CIoViewSort20::RequestBoardData(bool bForce) {
  DoRequestViewData(&m_Req, bForce, true);
  const auto& attends = GetAttendMerchs();
  for (INT_PTR i = 0; i < attends.GetSize(); ++i) {
    if (!attends[i].m_pMerch) continue;
    CMmiReqPublicFile f;
    f.m_iMarketId = attends[i].m_pMerch->m_iMarketId;
    f.m_StrMerchCode = attends[i].m_pMerch->m_StrMerchCode;
    f.m_ePublicFileType = EPFTFinance;
    DoRequestViewData(&f, bForce, true);
  }
}

void CIoViewSort20::RequestRealtimePrices() {
  const auto& attends = GetAttendMerchs();
  CMmiReqRealtimePrice req;
  bool first = true;
  for (INT_PTR i = 0; i < attends.GetSize(); ++i) {
    CMerch* m = attends[i].m_pMerch;
    if (!m) continue;
    if (first) {
      req.m_iMarketId = m->m_iMarketId, req.m_StrMerchCode = m->m_StrMerchCode;
      first = false;
    } else {
      req.m_aAttachMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
    }
  }
  if (first) return;
  DoRequestViewData(&req, false, true);
  if (m_pCenterManager) m_pCenterManager->CommitRequests();
}

void CIoViewSort20::OnVDataMarketReportUpdate(int iMarketId, int iSortField, BOOL bDescending, int, int iCount,
                                              const CArray<CMerch*, CMerch*>& aMerchs) {
  // a late page of an older board is dropped; a market with fewer merchs
  // than the rows asked for answers a shorter page, which counts
  if (iMarketId != m_Req.m_iMarketId || iSortField != m_Req.m_eSortField ||
      (bDescending != 0) != (m_Req.m_bDescending != 0) || iCount > m_Req.m_iCount)
    return;
  ClearAttendMerchs();
  m_aRowMerchs.RemoveAll();
  for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) m_aRowMerchs.Add(aMerchs[i]);
  if (m_iBoard == kSelectionBoard) {
    CMmiReqRealtimePrice req;
    bool first = true;
    for (INT_PTR i = 0; i < m_aRowMerchs.GetSize(); ++i) {
      CMerch* m = m_aRowMerchs[i];
      if (!m) continue;
      if (first) {
        req.m_iMarketId = m->m_iMarketId, req.m_StrMerchCode = m->m_StrMerchCode;
        first = false;
      } else {
        req.m_aAttachMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
      }
    }
    if (!first) DoRequestViewData(&req, false, true);
    m_bAwaitSelection = true;
    StartSelectionWhenAnswered();
    return;
  }
  for (INT_PTR i = 0; i < m_aRowMerchs.GetSize(); ++i)
    if (CMerch* m = m_aRowMerchs[i]) {
      CSmartAttendMerch a;
      a.m_pMerch = m;
      a.m_uiDataKinds = 8;
      AddAttendMerch(a);
    }
  RequestRealtimePrices();
  PrepareGrid();
  FillGrid();
  m_bSelectPending = false;
}

void CIoViewSort20::StartSelectionWhenAnswered() {
  // the selection is built once every merch of the page has its quote, however
  // many of them the page held
  if (!m_bAwaitSelection || m_iBoard != kSelectionBoard || !m_hWnd) return;
  for (INT_PTR i = 0; i < m_aRowMerchs.GetSize(); ++i)
    if (m_aRowMerchs[i] && !m_aRowMerchs[i]->m_pRealtimePrice) return;
  m_bAwaitSelection = false;
  SetTimer(kSelectionTimer, 500, nullptr);
}

void CIoViewSort20::OnRealtimePriceGroup(long, long, const CArray<CMerch*, CMerch*>&) { StartSelectionWhenAnswered(); }

void CIoViewSort20::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  StartSelectionWhenAnswered();
  FillGrid(pMerch);
}

void CIoViewSort20::BuildRisingSelection() {
  CArray<CMerch*> sorted;
  sorted.Copy(m_aRowMerchs);
  std::stable_sort(sorted.GetData(), sorted.GetData() + sorted.GetSize(),
                   [](const CMerch* a, const CMerch* b) { return ChangeOf(a) > ChangeOf(b); });
  m_aRowMerchs.RemoveAll();
  for (INT_PTR i = 0; i < sorted.GetSize() && m_aRowMerchs.GetSize() < 50; ++i) {
    CMerch* m = sorted[i];
    if (!m || !m->m_pRealtimePrice) continue;
    if (!(m->m_pRealtimePrice->m_fPriceNew - m->m_pRealtimePrice->m_fPricePrevClose > 0.f)) break;
    m_aRowMerchs.Add(m);
  }
  for (INT_PTR i = 0; i < m_aRowMerchs.GetSize(); ++i) {
    CSmartAttendMerch a;
    a.m_pMerch = m_aRowMerchs[i];
    a.m_uiDataKinds = 8;
    AddAttendMerch(a);
  }
  RequestRealtimePrices();
  PrepareGrid();
  FillGrid();
  ++m_iSelections;
}

bool CIoViewSort20::IsBoardMarketTrading() {
  if (!m_pCenterManager) return false;
  CMarket* market = nullptr;
  if (!m_pCenterManager->GetMerchManager().FindMarket(GetBoardMarketId(), market) || !market) return false;
  if (market->m_MerchsPtr.GetSize() == 0) return false;
  return IsMerchInTradingTime(market->m_MerchsPtr[0], true);
}

// ---- the grid (plain texts of the board's columns) ----

CString CIoViewSort20::CellText(CMerch* m, int iKind) const {
  if (!m) return CString();
  const CRealtimePrice* q = m->m_pRealtimePrice;
  const int dec = m->m_iSaveDec;
  switch (iKind) {
    case ERHMerchCode: return m->m_StrMerchCode;
    case ERHMerchName: return m->m_StrMerchName;
    default: break;
  }
  if (!q) return u"-";
  switch (iKind) {
    case ERHPrevClose: return Float2String(q->m_fPricePrevClose, dec, 0, 1);
    case ERHPriceOpen: return Float2SymbolString(q->m_fPriceOpen, q->m_fPricePrevClose, dec, 0, 1);
    case ERHPriceNew: return Float2SymbolString(q->m_fPriceNew, q->m_fPricePrevClose, dec, 0, 1);
    case ERHPriceHigh: return Float2SymbolString(q->m_fPriceHigh, q->m_fPricePrevClose, dec, 0, 1);
    case ERHPriceLow: return Float2SymbolString(q->m_fPriceLow, q->m_fPricePrevClose, dec, 0, 1);
    case ERHVolumeCur: return Float2String(q->m_fVolumeCur, 0, 1, 1);
    case ERHVolumeTotal: return Float2String(q->m_fVolumeTotal, 0, 1, 1);
    case ERHAmount: return Float2String(q->m_fAmountTotal, 2, 1, 1);
    case ERHRange:
      if (q->m_fPriceNew == 0.f || q->m_fPricePrevClose == 0.f) return u"-";
      return Float2SymbolString(q->m_fPriceNew - q->m_fPricePrevClose, 0.f, dec, 0, 1);
    case ERHRangePercent:
      if (q->m_fPriceNew == 0.f || q->m_fPricePrevClose == 0.f) return u"-";
      return Float2SymbolString((q->m_fPriceNew - q->m_fPricePrevClose) / q->m_fPricePrevClose * 100.f, 0.f, 2, 0, 1,
                                1);
    case ERHBuyPrice: return Float2SymbolString(q->GetBuyPrice(), q->m_fPricePrevClose, dec, 0, 1);
    case ERHSellPrice: return Float2SymbolString(q->GetSellPrice(), q->m_fPricePrevClose, dec, 0, 1);
    default: return u"-";
  }
}

void CIoViewSort20::PrepareGrid() {
  if (!m_Grid.m_hWnd) return;
  m_Grid.SetColumnCount(static_cast<int>(m_aColumns.GetSize()));
  m_Grid.SetRowCount(static_cast<int>(m_aRowMerchs.GetSize()) + 1);
  m_Grid.SetFixedRowCount(1);
  m_Grid.SetFixedColumnCount(3);
  CReportScheme* scheme = CReportScheme::Instance();
  for (INT_PTR c = 0; c < m_aColumns.GetSize(); ++c) {
    const int k = m_aColumns[c];
    m_Grid.SetItemText(0, static_cast<int>(c), k == ERHRowNo ? CString(u"序号") : scheme->GetReportHeaderCnName(static_cast<E_ReportHeader>(k)));
    m_Grid.SetItemFgColour(0, static_cast<int>(c), GetIoViewColor(ESCText));
  }
}

void CIoViewSort20::FillGrid(CMerch* pOnly) {
  if (!m_Grid.m_hWnd) return;
  for (INT_PTR r = 0; r < m_aRowMerchs.GetSize() && r + 1 < m_Grid.GetRowCount(); ++r) {
    CMerch* m = m_aRowMerchs[r];
    if (pOnly && m != pOnly) continue;
    for (INT_PTR c = 0; c < m_aColumns.GetSize(); ++c) {
      const int k = m_aColumns[c];
      CString text = k == ERHRowNo ? CString() : CellText(m, k);
      if (k == ERHRowNo) text.Format(u"%d", static_cast<int>(r + 1));
      COLORREF clr = GetIoViewColor(ESCText);
      if (!text.IsEmpty() && text[0] == u'+') clr = GetIoViewColor(ESCRise), text = text.Mid(1);
      else if (!text.IsEmpty() && text[0] == u'-' && text.GetLength() > 1) clr = GetIoViewColor(ESCFall), text = text.Mid(1);
      else if (!text.IsEmpty() && text[0] == u' ') text = text.Mid(1);
      if (k == ERHMerchCode) clr = GetIoViewColor(ESCProductCode);
      m_Grid.SetItemText(static_cast<int>(r + 1), static_cast<int>(c), text);
      m_Grid.SetItemFgColour(static_cast<int>(r + 1), static_cast<int>(c), clr);
    }
  }
  m_bDirty = true;
}

// ---- window ----

int CIoViewSort20::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  const CRect empty(0, 0, 0, 0);
  m_Grid.Create(empty, this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  m_Grid.SetEditable(FALSE);
  m_Grid.SetGridLines(0);
  m_Grid.SetSingleRowSelection(TRUE);
  m_Grid.SetDefCellWidth(70);
  for (BOOL fr : {FALSE, TRUE})
    for (BOOL fc : {FALSE, TRUE}) {
      m_Grid.GetDefaultCell(fr, fc)->SetFont(GetIoViewFont(0));
      m_Grid.GetDefaultCell(fr, fc)->SetFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      m_Grid.GetDefaultCell(fr, fc)->SetBackClr(GetIoViewColor(ESCBackground));
    }
  if (m_iBoard == kNoBoard) SetBoard(0);
  if (m_pCenterManager) m_pCenterManager->AddViewDataListner(this);
  if (!m_Tabs.Create(WS_CHILD | WS_VISIBLE, empty, this, kTabId)) return 0;
  m_Tabs.SetALingTabs(CGuiTabWnd::ALN_TOP);
  m_Tabs.SetFontHeight(14);
  m_Tabs.SetTabSpace(1);
  m_Tabs.SetUserCB(this);
  CreateBoardTabs();
  if (m_Tabs.GetCount() > 0) {
    m_Tabs.SetCurtab(0, true);
    const int v = _wtoi(m_Tabs.GetTabsValue(0).GetString());
    if (v >= 0 && v <= kSelectionBoard) SetBoard(v);
  }
  SetTimer(kRefreshTimer, 5000, nullptr);
  SetTimer(kDirtyTimer, 500, nullptr);
  return 0;
}

void CIoViewSort20::CreateBoardTabs() {
  m_Tabs.DeleteAll();
  bool more = false;
  const CArray<T_SortBoardInfo>& t = GetBoardTable();
  for (INT_PTR i = 0; i < t.GetSize(); ++i) {
    if (t[i].m_bUnderMore) {
      more = true;
      continue;
    }
    CString v;
    v.Format(u"%d", t[i].m_iBoard);
    m_Tabs.Addtab(t[i].m_StrName, t[i].m_StrTradName, t[i].m_StrName, t[i].m_StrName, v);
  }
  if (more) {
    const CString text = LgTranslateText(u"IoViewSort20_634_0", u"更多");
    m_Tabs.Addtab(text, text, text, text, u"23");
  }
}

unsigned long CIoViewSort20::OnLButtonDown2(CPoint, long lTab) {
  if (lTab < 0 || lTab >= m_Tabs.GetCount()) return 0;
  const int v = _wtoi(m_Tabs.GetTabsValue(static_cast<int>(lTab)).GetString());
  if (v < 0 || v > kNoBoard) return 1;
  if (v < kNoBoard) {
    SetBoard(v);
    return 0;
  }
  CNewMenu menu;
  if (!menu.CreatePopupMenu()) return 0;
  const CArray<T_SortBoardInfo>& t = GetBoardTable();
  const bool chinese = CLanguage::GetInistance().IsChinese();
  for (INT_PTR i = 0; i < t.GetSize(); ++i)
    if (t[i].m_bUnderMore)
      menu.AppendMenu(MF_STRING | (t[i].m_iBoard == m_iBoard ? MF_CHECKED : 0), static_cast<UINT_PTR>(t[i].m_iBoard),
                      chinese ? t[i].m_StrName : t[i].m_StrTradName);
  CPoint pt;
  GetCursorPos(&pt);
  const int cmd = static_cast<int>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, this));
  if (cmd) SetBoard(cmd);
  return 0;
}

BOOL CIoViewSort20::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id >= kFirstBoardCommand && id <= kFirstBoardCommand + 21) {
    SetBoard(static_cast<int>(id - kFirstBoardCommand));
    int tab = m_Tabs.GetCount() - 1;
    for (int i = 0; i < m_Tabs.GetCount(); ++i)
      if (_wtoi(m_Tabs.GetTabsValue(i).GetString()) == m_iBoard) tab = i;
    if (tab >= 0) m_Tabs.SetCurtab(tab, true);
    return TRUE;
  }
  return CIoViewBase::OnCommand(wParam, lParam);
}

void CIoViewSort20::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kRefreshTimer && IsWindowVisible() && IsBoardMarketTrading()) RequestBoardData(false);
  if (nIDEvent == kDirtyTimer && m_bDirty) {
    if (m_Grid.m_hWnd) m_Grid.Refresh();
    m_bDirty = false;
  }
  if (nIDEvent == kSelectionTimer) {
    KillTimer(kSelectionTimer);
    if (m_iBoard == kSelectionBoard) BuildRisingSelection();
  }
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewSort20::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CIoViewSort20::RecalcLayout() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  CRect grid = rc;
  if (m_bShowTab && m_Tabs.m_hWnd) {
    grid.bottom = std::max<LONG>(rc.top, rc.bottom - 24);
    m_Tabs.MoveWindow(rc.left, grid.bottom, rc.Width(), rc.bottom - grid.bottom);
  }
  if (m_Grid.m_hWnd) m_Grid.MoveWindow(&grid);
}

void CIoViewSort20::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
}

// ---- the workspace ----

bool CIoViewSort20::FromXml(TiXmlElement* e) {
  if (!e || std::strcmp(e->Value(), GetXmlElementValue()) != 0) return false;
  if (const char* type = e->Attribute(GetXmlElmAttrIoViewType()))
    if (qtstr::FromUtf8(type) != GetXmlTypeName()) return false;
  FontsFromXml(e);
  ColorsFromXml(e);
  int v = 0;
  if (e->QueryIntAttribute("showline", &v) == TIXML_SUCCESS) m_iShowLine = v;
  auto list = [](const char* text, CArray<long>& out) {
    out.RemoveAll();
    std::string s(text);
    size_t at = 0;
    while (at <= s.size()) {
      const size_t comma = s.find(',', at);
      const std::string item = s.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
      if (!item.empty()) out.Add(static_cast<long>(atoi(item.c_str())));
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
  };
  if (const char* w = e->Attribute("widths")) list(w, m_aColumnWidths);
  if (e->QueryIntAttribute("sortype", &v) == TIXML_SUCCESS) SetBoard(v);
  if (const char* f = e->Attribute("flags")) list(f, m_aColumnFlags);
  if (e->QueryIntAttribute("ShowTab", &v) == TIXML_SUCCESS) m_bShowTab = v != 0;
  if (const char* b = e->Attribute(GetXmlElmAttrBindViewId())) ParseBindViewIds(qtstr::FromUtf8(b));
  if (m_Grid.m_hWnd) m_Grid.SetGridLines(m_iShowLine ? 3 : 0);
  RecalcLayout();
  return true;
}

CString CIoViewSort20::ToXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), "IoViewSort20");
  e.SetAttribute(GetXmlElmAttrBindViewId(), qtstr::ToUtf8(GetBindViewIdText()).c_str());
  e.SetAttribute(GetXmlElmAttrMerchCode(), m_pMerchXml ? qtstr::ToUtf8(m_pMerchXml->m_StrMerchCode).c_str() : "");
  if (m_pMerchXml)
    e.SetAttribute(GetXmlElmAttrMarketId(), m_pMerchXml->m_iMarketId);
  else
    e.SetAttribute(GetXmlElmAttrMarketId(), "");
  e.SetAttribute("sortype", m_iBoard);
  e.SetAttribute("showline", m_iShowLine);
  std::string widths, flags;
  for (int c = 0; m_Grid.m_hWnd && c < m_Grid.GetColumnCount(); ++c) widths += std::to_string(m_Grid.GetColumnWidth(c)) + ",";
  for (INT_PTR i = 0; i < m_aColumnFlags.GetSize(); ++i) flags += std::to_string(m_aColumnFlags[i]) + ",";
  e.SetAttribute("widths", widths.c_str());
  e.SetAttribute("flags", flags.c_str());
  e.SetAttribute("ShowTab", m_bShowTab ? 1 : 0);
  return FinishXml(e) + u"\n";
}
