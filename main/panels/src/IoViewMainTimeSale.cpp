// The main-force monitor: its trade list, requests, tabs, grid and floating window.
#include "IoViewMainTimeSale.h"

#include <cstring>
#include <ctime>

#include "AbsCenterManager.h"
#include "BlockManager.h"
#include "DefaultElement.h"
#include "DlgMainTimeSale.h"
#include "FaceScheme.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MainFrm.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MerchPanel.h"
#include "MmiReqPlugIn.h"
#include "MmiRespPlugIn.h"
#include "QintorDoc.h"
#include "StringHelper.h"
#include "tinyxml.h"

IMPLEMENT_DYNCREATE(CIoViewMainTimeSale, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewMainTimeSale, CIoViewBase)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_CONTEXTMENU()
ON_NOTIFY(NM_RCLICK, CIoViewMainTimeSale::kGridId, OnGridRClick)
ON_NOTIFY(NM_DBLCLK, CIoViewMainTimeSale::kGridId, OnGridDblClick)
ON_MESSAGE(CIoViewMainTimeSale::kMsgFirstRequest, OnFirstRequest)
END_MESSAGE_MAP()

namespace {
const bool s_bMainTimeSaleRegistered =
    SetIoViewTypeClass(CIoViewMainTimeSale::kCommandId, RUNTIME_CLASS(CIoViewMainTimeSale));

CString TrMain(const char16_t* pszKey, const char16_t* pszDefault) {
  return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}
// The position in this table is the tab number that BuildTabs, GetTabMerchs and IsMerchInCurTab
// rely on: 2 is the user's blocks, 3 the merchs of the open views, 4 the button for the floating
// window. Reordering the texts alone would put captions on the wrong tabs.
const struct {
  const char16_t *key, *text;
} kTabTexts[5] = {{u"IoViewMainTimeSale_341_0", u"所有"},
                  {u"IoViewMainTimeSale_345_0", u"港股主板"},
                  {u"IoViewMainTimeSale_349_0", u"自选"},
                  {u"IoViewMainTimeSale_353_0", u"当前"},
                  {u"IoViewMainTimeSale_360_0", u"浮出"}};
}  // namespace

CIoViewMainTimeSale::CIoViewMainTimeSale() = default;

CIoViewMainTimeSale::~CIoViewMainTimeSale() {
  // Covers a view whose OnDestroy did not run; the flag keeps the listener from being removed
  // twice. The list owns its trades, so they are deleted here.
  if (m_bListening) CBlockConfig::Instance()->RemoveListener(this);
  for (T_MainTimeSale* p : m_aTrades) delete p;
  m_aTrades.clear();
}

void CIoViewMainTimeSale::BuildTabs() {
  m_aTabs.RemoveAll();
  // The first three ids are placeholders until SetupTabBlocks finds the real blocks.
  const int32_t ids[5] = {CBlockInfo::GetInvalidId(), CBlockInfo::GetInvalidId(), CBlockInfo::GetInvalidId(), -4,
                          kFloatTab};
  // The floating window gets four tabs, without the button that would open it.
  for (int i = 0; i < (m_bFloating ? 4 : 5); ++i) {
    T_TabBtn t;
    t.m_StrText = TrMain(kTabTexts[i].key, kTabTexts[i].text);
    t.m_iBlockId = ids[i];
    t.m_iFlag = i == 3 ? 1 : 0;
    m_aTabs.Add(t);
  }
}

int CIoViewMainTimeSale::OnCreate(LPCREATESTRUCT lpcs) {
  // Without a center manager the timer renews no push and OnPluginResp drops its data, so the
  // document's manager is taken when none has been set.
  if (!m_pCenterManager)
    if (CQintorDoc* doc = GetAppDocument()) SetCenterManager(doc->m_pAbsCenterManager);
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  CWnd* parent = GetParent();
  // A popup parent marks the floating window. This has to be known before BuildTabs, which picks
  // the number of tabs by it.
  m_bFloating = parent && (parent->GetStyle() & WS_POPUP) ? 1 : 0;
  m_XSBVert.Create(0x50000101, this, CRect(0, 0, 0, 0), kVScrollId);
  m_XSBHorz.Create(0x50000100, this, CRect(0, 0, 0, 0), kHScrollId);
  m_XSBVert.SetScrollRange(0, 10);
  m_XSBHorz.SetScrollRange(0, 10);
  m_Grid.Create(CRect(0, 0, 0, 0), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  m_Grid.SetDefCellWidth(50);
  m_Grid.GetDefaultCell(FALSE, FALSE)->SetBackClr(CLR_GRID_DEFAULT);
  m_Grid.GetDefaultCell(FALSE, FALSE)->SetTextClr(CLR_GRID_DEFAULT);
  for (BOOL fr : {FALSE, TRUE})
    for (BOOL fc : {FALSE, TRUE}) {
      m_Grid.GetDefaultCell(fr, fc)->SetFormat(DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      m_Grid.GetDefaultCell(fr, fc)->SetFont(GetIoViewFont(3));
    }
  m_XSBVert.SetOwner(&m_Grid);
  m_XSBHorz.SetOwner(&m_Grid);
  m_Grid.SetXScrollBars(&m_XSBHorz, &m_XSBVert);
  m_Grid.SetHeaderSort(FALSE);
  m_Grid.ShowGridLines(FALSE);
  m_Grid.SetSingleRowSelection(TRUE);
  m_Grid.SetEditable(FALSE);
  // Time, name, kind, and price with volume, in the order SetRowData fills them.
  m_Grid.SetColumnCount(4);
  // a last column reaching past the edge is still drawn
  m_Grid.SetWholeCellVisibility(FALSE);
  BuildTabs();
  m_iCurTab = 0;
  SetupTabBlocks();
  // Posted instead of called, so the first requests go out from the message loop once this handler
  // has returned.
  PostMessage(kMsgFirstRequest, 0, 0);
  // Once a minute OnTimer registers the push again.
  SetTimer(kTimerPush, 60000, nullptr);
  CBlockConfig::Instance()->AddListener(this);
  m_bListening = true;
  return 0;
}

void CIoViewMainTimeSale::OnDestroy() {
  if (m_bListening) {
    CBlockConfig::Instance()->RemoveListener(this);
    // Tells the destructor that the listener is already gone.
    m_bListening = false;
  }
  CIoViewBase::OnDestroy();
}

LRESULT CIoViewMainTimeSale::OnFirstRequest(WPARAM, LPARAM) {
  RequestMainMonitor();
  RequestTabMerchList();
  return 0;
}

void CIoViewMainTimeSale::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerPush) {
    if (m_pCenterManager) RegisterPush(true);
    return;
  }
  CIoViewBase::OnTimer(nIDEvent);
}

// ---- tabs and requests ----

void CIoViewMainTimeSale::SetupTabBlocks() {
  CBlockConfig* config = CBlockConfig::Instance();
  // Until the block configuration is ready the tabs keep their invalid ids.
  if (!config->IsInitialized() || m_aTabs.GetSize() <= 2) return;
  m_aTabs[0].m_iBlockId = -1;
  // the Connect block has its own key: the caption key of tab 1 may translate to the tab's caption
  CArray<CBlockLikeMarket*, CBlockLikeMarket*> found;
  config->GetBlocksByName(TrMain(ConnectBlockKey(), u"港股通"), found);
  if (found.GetSize() > 0 && found[0]) m_aTabs[1].m_iBlockId = found[0]->m_blockInfo.m_iBlockId;
  if (CBlockCollection* user = config->GetUserBlockCollection()) m_aTabs[2].m_iBlockId = user->m_iCollectionId;
}

void CIoViewMainTimeSale::RequestMainMonitor() {
  // Both whole-market tabs are asked for, whichever is current. Their trades share one list, and
  // the tab just decides which of them become rows.
  for (int t = 0; t < 2 && t < m_aTabs.GetSize(); ++t) {
    CMmiReqMainMonitor req;
    req.m_iCount = 170;
    req.m_iMarketId = m_aTabs[t].m_iBlockId;
    DoRequestViewData(&req, true, true);
  }
  RegisterPush(true);
}

void CIoViewMainTimeSale::RequestTabMerchList() {
  int tab = 0, block = 0;
  // Just the user's blocks and the open views need a request by merch; the first two tabs are
  // served by RequestMainMonitor.
  if (!GetCurTabBlock(tab, block) || (tab != 2 && tab != 3)) return;
  CBlockLikeMarket* hk = CBlockConfig::Instance()->GetHKMarketClassBlock();
  CArray<CMerch*, CMerch*> merchs;
  // GetTabMerchs returns TRUE only with at least one merch, which makes merchs[0] below valid.
  if (!hk || !GetTabMerchs(tab, merchs)) return;
  CMmiReqMainMonitor req;
  // Tab 2 asks with a count of 10, tab 3 with 20. The first merch travels in the request's own
  // fields and the others in its array, up to index last. Of 150 merchs on tab 2, number 0 and
  // numbers 1 to 100 are sent, 101 in all.
  const int kind = tab == 2 ? 10 : 20, last = tab == 2 ? 100 : 50;
  req.m_iCount = kind;
  req.m_iMarketId = merchs[0]->m_iMarketId;
  req.m_StrMerchCode = merchs[0]->m_StrMerchCode;
  for (INT_PTR i = 1; i < merchs.GetSize() && i <= last; ++i) {
    T_ReqMainMonitor e;
    e.m_iCount = kind;
    e.m_iMarketId = merchs[i]->m_iMarketId;
    e.m_StrMerchCode = merchs[i]->m_StrMerchCode;
    req.m_aMonitorMerchs.Add(e);
  }
  DoRequestViewData(&req, false, true);
}

void CIoViewMainTimeSale::RegisterPush(bool bForce) {
  int tab = 0, block = 0;
  if (!GetCurTabBlock(tab, block)) return;
  CMmiReqPushPlugInMerchData req;
  req.m_eCommTypePlugIn = ECTPIReqPushMainMonitor;
  req.m_iMarketId = block;
  req.m_wPushKind = 2;
  DoRequestViewData(&req, bForce, true);
}

BOOL CIoViewMainTimeSale::GetCurTabBlock(int& iTab, int& iBlockId) const {
  // The floating button, tab 4, has no block and is refused. On FALSE the two outputs keep their
  // old values, so callers must test the result.
  if (m_iCurTab < 0 || m_iCurTab > 3 || m_iCurTab >= m_aTabs.GetSize()) return FALSE;
  iTab = m_iCurTab;
  iBlockId = m_aTabs[m_iCurTab].m_iBlockId;
  return TRUE;
}

// Collects the merchs of tab 2 or 3 and keeps those in the Hong Kong class block. The same merch
// can appear more than once, when it is in two user blocks or shown by two views.
BOOL CIoViewMainTimeSale::GetTabMerchs(int iTab, CArray<CMerch*, CMerch*>& a) const {
  a.RemoveAll();
  CBlockConfig* config = CBlockConfig::Instance();
  CBlockLikeMarket* hk = config->GetHKMarketClassBlock();
  if (!hk) return FALSE;
  if (iTab == 2) {
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
    config->GetUserBlocks(blocks);
    for (CBlockLikeMarket* b : blocks)
      if (b) a.Append(b->m_blockInfo.m_aSubMerchs);
  } else if (iTab == 3) {
    if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
      for (CIoViewBase* v : frame->GetIoViews())
        if (v && v->GetCurrentMerch()) a.Add(v->GetCurrentMerch());
  } else {
    return FALSE;
  }
  // Runs from the end because RemoveAt moves the later elements down; going forwards would skip
  // the one after each removal.
  for (INT_PTR i = a.GetSize(); i > 0; --i)
    if (!hk->IsMerchInBlock(a[i - 1])) a.RemoveAt(i - 1);
  return a.GetSize() > 0;
}

// Decides which trades become rows. The answer for tab 3 depends on what the views show at this
// moment, so the same trade may pass now and fail later.
BOOL CIoViewMainTimeSale::IsMerchInCurTab(CMerch* pMerch) const {
  int tab = 0, block = 0;
  if (!pMerch || !AfxGetMainWnd() || !GetCurTabBlock(tab, block)) return FALSE;
  CBlockConfig* config = CBlockConfig::Instance();
  switch (tab) {
    case 0: return TRUE;
    case 1: {
      const CBlockLikeMarket* b = config->FindBlock(block);
      return b && b->IsMerchInBlock(pMerch);
    }
    case 2: {
      CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
      config->GetUserBlocks(blocks);
      for (CBlockLikeMarket* b : blocks)
        if (b && b->IsMerchInBlock(pMerch)) return TRUE;
      return FALSE;
    }
    case 3:
      if (!m_pCenterManager) return FALSE;
      if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        for (CIoViewBase* v : frame->GetIoViews())
          if (v && v->GetCurrentMerch() == pMerch) return TRUE;
      return FALSE;
    default: return FALSE;
  }
}

// ---- trades ----

BOOL CIoViewMainTimeSale::InsertTrade(CMerch* pMerch, const T_MainTimeSale& Record, bool bShowNow) {
  // The list is kept in ascending time. The search stops at the first later trade, so an equal
  // time goes behind those already there: 20 into 10, 20, 20, 30 lands before 30. On the way it
  // passes the trades of the same second, where a duplicate is found and refused.
  auto* t = new T_MainTimeSale(Record);
  t->m_pMerch = pMerch;
  int i = 0;
  auto it = m_aTrades.begin();
  for (; it != m_aTrades.end(); ++it, ++i) {
    if ((*it)->m_iTime > t->m_iTime) {
      // older than every trade of a full list: not kept
      if (i == 0 && static_cast<int>(m_aTrades.size()) >= kMaxTrades) {
        delete t;
        return FALSE;
      }
      break;
    }
    if ((*it)->m_iTime == t->m_iTime && (*it)->SameAs(*t)) {
      delete t;
      return FALSE;
    }
  }
  // The list may now be over its limit; the caller trims it after the whole batch.
  m_aTrades.insert(it, t);
  // Pushed trades get their row at once. For an answer the caller rebuilds the grid, so single
  // rows would be wasted work.
  if (bShowNow) InsertGridRow(t);
  return TRUE;
}

void CIoViewMainTimeSale::TrimTrades(bool bGrid) {
  bool deleted = false;
  while (static_cast<int>(m_aTrades.size()) > kMaxTrades) {
    // The front is the oldest trade. Its row is removed before the trade is deleted, because the
    // row's item data points to it.
    T_MainTimeSale* old = m_aTrades.front();
    m_aTrades.pop_front();
    for (int r = 0; m_Grid.GetSafeHwnd() && r < m_Grid.GetRowCount(); ++r)
      if (reinterpret_cast<T_MainTimeSale*>(m_Grid.GetItemData(r, 0)) == old) {
        m_Grid.DeleteRow(r);
        deleted = true;
        break;
      }
    delete old;
  }
  // Here rows alone are dropped, from the oldest at the top; their trades stay in the list and can
  // be shown again by a rebuild.
  if (bGrid && m_Grid.GetSafeHwnd())
    while (m_Grid.GetRowCount() > kMaxRows) {
      m_Grid.DeleteRow(0);
      deleted = true;
    }
  if (deleted && m_Grid.GetSafeHwnd()) m_Grid.Refresh();
}

// Compares addresses and does not read through p, so it can be asked about a pointer whose trade
// has since been deleted. Callers holding a pointer from the grid check it here before using it.
bool CIoViewMainTimeSale::HasTrade(const T_MainTimeSale* p) const {
  for (const T_MainTimeSale* t : m_aTrades)
    if (t == p) return true;
  return false;
}

void CIoViewMainTimeSale::OnVDataPlugInResp(const CMmiCommBase* pResp) {
  // The cast gives null for another kind of response, and a view that is not showing ignores the
  // data.
  const auto* r = dynamic_cast<const CMmiRespMainMonitor*>(pResp);
  if (!r || !IsShowing()) return;
  if (r->m_eCommTypePlugIn == ECTPIRespMainMonitor)
    OnPluginResp(*r, false);
  else if (r->m_eCommTypePlugIn == ECTPIPushMainMonitor)
    OnPluginResp(*r, true);
}

void CIoViewMainTimeSale::OnPluginResp(const CMmiRespMainMonitor& Resp, bool bPush) {
  if (!m_pCenterManager) return;
  // The focus is remembered as a trade, not as a row number, because insertions and trimming move
  // the rows.
  T_MainTimeSale* focus = nullptr;
  const CCellID cell = m_Grid.GetSafeHwnd() ? m_Grid.GetFocusCell() : CCellID(-1, -1);
  if (bPush && m_Grid.IsValidCell(cell)) focus = reinterpret_cast<T_MainTimeSale*>(m_Grid.GetItemData(cell.row, 0));
  int inserted = 0;
  for (const T_MainMonitorData& d : Resp.m_aMonitorData) {
    CMerch* m = FindMerchByKey(d.m_MerchKey.m_iMarketId, d.m_MerchKey.m_StrMerchCode);
    if (!m) continue;
    for (const T_MainMonitorItem& item : d.m_aItems) {
      T_MainTimeSale rec;
      rec.m_iTime = item.m_iValue1;
      rec.m_fPrice = item.m_fValue2;
      rec.m_fVolume = item.m_fValue3;
      rec.m_cKind = static_cast<char>(item.m_ucValue4);
      // Counts just the trades really added, so an answer full of duplicates causes no rebuild.
      inserted += InsertTrade(m, rec, bPush) ? 1 : 0;
    }
  }
  if (!bPush) {
    // The rows over the limit need no trimming here, as RebuildGrid limits them itself.
    TrimTrades(false);
    if (inserted) {
      RebuildGrid();
      RegisterPush(false);
    }
    return;
  }
  TrimTrades(true);
  if (!m_Grid.GetSafeHwnd() || m_Grid.GetRowCount() == 0) return;
  // Trimming may have deleted the focused trade, hence the check before its row is searched for.
  if (focus && HasTrade(focus))
    for (int r = 0; r < m_Grid.GetRowCount(); ++r)
      if (reinterpret_cast<T_MainTimeSale*>(m_Grid.GetItemData(r, 0)) == focus) {
        m_Grid.SetFocusCellRC(r, cell.col);
        m_Grid.SetSelectedRange(r, 0, r, m_Grid.GetColumnCount() - 1);
        break;
      }
  // The newest trade is in the last row, so the grid follows the push.
  m_Grid.ScrollToCell(m_Grid.GetRowCount() - 1, m_Grid.GetColumnCount() - 1);
  m_Grid.EnsureVisibleIfDrawable(m_Grid.GetRowCount() - 1, 0);
}

void CIoViewMainTimeSale::OnVDataForceUpdate() {
  // A list of 100 trades or more is considered filled, and the two large requests are left out.
  if (static_cast<int>(m_aTrades.size()) < 100) RequestMainMonitor();
  RequestTabMerchList();
  RegisterPush(false);
}

void CIoViewMainTimeSale::OnBlockConfigChanged(int, int) {
  RequestTabMerchList();
  // The name colour comes from the merch's user block, so the rows are written again.
  RefreshAllRows();
}

// ---- grid ----

void CIoViewMainTimeSale::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
  Invalidate();
}

void CIoViewMainTimeSale::RecalcLayout() {
  if (!m_hWnd || !m_Grid.GetSafeHwnd()) return;
  CRect c;
  GetClientRect(&c);
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(3));
  // A sample of two characters is measured; half its width serves as the width of one character
  // below.
  const CSize sz = dc.GetTextExtent(TrMain(u"IoViewMainTimeSale_764_0", u"行高"));
  dc.SelectObject(old);
  m_RectTabs.SetRect(c.left, c.top, c.right, c.top + sz.cy + 14);
  int x = c.left;
  for (INT_PTR i = 0; i < m_aTabs.GetSize(); ++i) {
    // With a sample 28 wide, a caption of four characters gets 4 * 29 / 2 + 10 = 68.
    const int w = m_aTabs[i].m_StrText.GetLength() * (sz.cx + 1) / 2 + 10;
    m_aTabs[i].m_Rect.SetRect(x, m_RectTabs.top, x + w, m_RectTabs.bottom);
    x += w;
  }
  // In a window lower than the tab strip the height would be negative, so it is held at zero.
  m_Grid.MoveWindow(c.left, m_RectTabs.bottom, c.Width(), std::max(0, c.bottom - m_RectTabs.bottom));
  SetColumnWidths();
  if (m_Grid.GetRowCount() > 0) {
    m_Grid.ScrollToCell(m_Grid.GetRowCount() - 1, m_Grid.GetColumnCount() - 1);
    m_Grid.EnsureVisibleIfDrawable(m_Grid.GetRowCount() - 1, 0);
  }
  m_Grid.Refresh();
}

void CIoViewMainTimeSale::SetColumnWidths() {
  m_Grid.SetColumnWidth(0, 80);
  m_Grid.SetColumnWidth(1, 140);
  m_Grid.SetColumnWidth(2, 80);
  CRect g;
  m_Grid.GetClientRect(&g);
  // The first three columns take 300 and the last the client width less 215, so together they run
  // 85 past the edge: at 400 wide the last is 185. At 215 or less the last column keeps its width.
  if (g.Width() - 215 > 0) m_Grid.SetColumnWidth(3, g.Width() - 215);
}

void CIoViewMainTimeSale::SetRowData(int iRow, T_MainTimeSale* t) {
  if (!t || !m_Grid.IsValidRowCol(iRow, 0)) return;
  LOGFONT lf{};
  if (const LOGFONT* f = GetIoViewFont(0)) {
    lf = *f;
  } else {
    // Five letters and the terminator; the rest of the structure is already zero.
    std::memcpy(lf.lfFaceName, u"Arial", 6 * sizeof(char16_t));
    lf.lfHeight = -14;
    lf.lfWeight = 560;
  }
  const COLORREF kind = GetIoViewColor(t->m_cKind == 'B' ? ESCFall : t->m_cKind == 'A' ? ESCRise : ESCKeep);
  COLORREF name = kind;
  // The user block's colour replaces that of time and name, while kind and price keep the trade's
  // own. 0xFF000000 counts as no colour set.
  if (const T_Block* ub = CUserBlockManager::Instance()->GetBlock(t->m_pMerch); ub && ub->m_clrBlock != 0xFF000000)
    name = ub->m_clrBlock;
  const time_t when = t->m_iTime;
  tm local{};
  gmtime_r(&when, &local);  // the market's fields (zone +8) kept as GMT
  CString texts[4];
  texts[0].Format(u"%02d:%02d", local.tm_hour, local.tm_min);
  texts[1] = t->m_pMerch ? t->m_pMerch->m_StrMerchName : CString();
  // The step through unsigned char prevents sign extension: a char of -1 becomes U+00FF, not
  // U+FFFF.
  texts[2] = CString(static_cast<char16_t>(static_cast<unsigned char>(t->m_cKind)));
  // the size in its market's lots: hands of 100 on the A-share markets, shares in Hong Kong (whose
  // market declares a lot of 1); 100 when the market declares none
  const CMarket* market = t->m_pMerch ? t->m_pMerch->m_pMarket : nullptr;
  const int lot = market && market->m_MarketInfo.m_iVolScale > 0 ? market->m_MarketInfo.m_iVolScale : 100;
  // A price of 12.5 and a volume of 5000 read "12.50/50" with a lot of 100 and "12.50/5000" with a
  // lot of 1.
  texts[3].Format(u"%0.2f/%0.0f", t->m_fPrice, t->m_fVolume / static_cast<float>(lot));
  const COLORREF colours[4] = {name, name, kind, kind};
  for (int c = 0; c < 4; ++c) {
    m_Grid.SetItemText(iRow, c, texts[c]);
    m_Grid.SetItemFont(iRow, c, &lf);
    m_Grid.SetItemFgColour(iRow, c, colours[c]);
  }
  // Links the row back to its trade. Trimming, focus, double click and refresh all find the trade
  // through column 0, and the list remains its owner.
  m_Grid.SetItemData(iRow, 0, reinterpret_cast<LPARAM>(t));
  if (CGridCellBase* cell = m_Grid.GetCell(iRow, 0)) cell->SetTextPadding(15, 0, 0, 0);
  if (CGridCellBase* cell = m_Grid.GetCell(iRow, 3)) cell->SetTextPadding(0, 0, 15, 0);
}

void CIoViewMainTimeSale::RebuildGrid() {
  if (!m_Grid.GetSafeHwnd()) return;
  const CCellID focus = m_Grid.GetFocusCell();
  const CCellRange sel = m_Grid.GetSelectedCellRange();
  // The rows go before the trades are trimmed, so no row is left pointing to a deleted trade.
  m_Grid.DeleteNonFixedRows();
  while (static_cast<int>(m_aTrades.size()) > kMaxTrades) {
    delete m_aTrades.front();
    m_aTrades.pop_front();
  }
  std::vector<T_MainTimeSale*> shown;
  // Walks back from the newest trade and counts just those of the current tab, so trades of other
  // merchs do not use up the row limit.
  for (auto it = m_aTrades.rbegin(); it != m_aTrades.rend() && static_cast<int>(shown.size()) < kMaxRows; ++it)
    if (IsMerchInCurTab((*it)->m_pMerch)) shown.push_back(*it);
  // shown has the newest first. Of three trades, shown[0] goes to row 2 and shown[2] to row 0.
  m_Grid.SetRowCount(static_cast<int>(shown.size()));
  // oldest at the top
  for (size_t i = 0; i < shown.size(); ++i) SetRowData(static_cast<int>(shown.size() - 1 - i), shown[i]);
  // Focus and selection come back by position, and just where the new grid still has those rows.
  if (m_Grid.IsValidCell(focus)) m_Grid.SetFocusCell(focus);
  if (sel.IsValid() && sel.GetMaxRow() < m_Grid.GetRowCount()) m_Grid.SetSelectedCellRange(sel);
  if (m_Grid.GetRowCount() > 0) m_Grid.EnsureVisibleIfDrawable(m_Grid.GetRowCount() - 1, 0);
  SetColumnWidths();
  m_Grid.Refresh();
}

void CIoViewMainTimeSale::InsertGridRow(T_MainTimeSale* t) {
  if (!m_Grid.GetSafeHwnd() || !IsMerchInCurTab(t->m_pMerch)) return;
  int row = m_Grid.GetRowCount();
  // The new row goes before the first later trade and behind equal times, the same order the list
  // keeps.
  for (int r = 0; r < m_Grid.GetRowCount(); ++r)
    if (auto* x = reinterpret_cast<T_MainTimeSale*>(m_Grid.GetItemData(r, 0)); x && x->m_iTime > t->m_iTime) {
      row = r;
      break;
    }
  // -1 appends. The returned index is the real row, which SetRowData needs.
  row = m_Grid.InsertRow(u"   ", row == m_Grid.GetRowCount() ? -1 : row);
  SetRowData(row, t);
  m_Grid.EnsureVisibleIfDrawable(m_Grid.GetRowCount() - 1, 0);
}

void CIoViewMainTimeSale::RefreshAllRows() {
  for (int r = 0; m_Grid.GetSafeHwnd() && r < m_Grid.GetRowCount(); ++r)
    if (auto* t = reinterpret_cast<T_MainTimeSale*>(m_Grid.GetItemData(r, 0)); t && HasTrade(t)) SetRowData(r, t);
}

void CIoViewMainTimeSale::SetCurTab(int iTab) {
  // A number out of range or the floating button leaves the current tab unchanged; the request and
  // the rebuild run all the same.
  if (iTab >= 0 && iTab < m_aTabs.GetSize() && m_aTabs[iTab].m_iBlockId != kFloatTab) m_iCurTab = iTab;
  RequestTabMerchList();
  RebuildGrid();
  if (m_hWnd) Invalidate();
}

void CIoViewMainTimeSale::OnPaint() {
  // Built before the early returns because it validates the window; without it Windows would keep
  // sending WM_PAINT.
  CPaintDC paint(this);
  if (!IsWindowVisible()) return;
  if (!merchpanel::PaintsNow(*this)) return;
  if (m_RectTabs.IsRectEmpty()) return;
  CDC dc;
  dc.CreateCompatibleDC(&paint);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&paint, m_RectTabs.Width(), m_RectTabs.Height());
  CBitmap* oldBmp = dc.SelectObject(&bmp);
  // The tab rectangles are in client coordinates and the bitmap starts at 0, 0; the shifted origin
  // makes them match. It is reset before the copy, whose source is given from 0, 0.
  dc.SetViewportOrg(-m_RectTabs.left, -m_RectTabs.top);
  dc.FillSolidRect(&m_RectTabs, GetIoViewColor(ESCBackground));
  CFont* oldFont = dc.SelectObject(GetIoViewFontObject(1));
  dc.SetBkMode(TRANSPARENT);
  dc.SetBkColor(GetIoViewColor(ESCBackground));
  for (INT_PTR i = 0; i < m_aTabs.GetSize(); ++i) {
    dc.SetTextColor(GetIoViewColor(i == m_iCurTab ? ESCVolumn2 : ESCText));
    CRect r = m_aTabs[i].m_Rect;
    dc.DrawText(m_aTabs[i].m_StrText, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  CRect title(m_aTabs.IsEmpty() ? m_RectTabs.left : m_aTabs[m_aTabs.GetSize() - 1].m_Rect.right, m_RectTabs.top,
              m_RectTabs.right - 5, m_RectTabs.bottom);
  dc.SetTextColor(GetIoViewColor(ESCText));
  dc.DrawText(TrMain(u"IoViewMainTimeSale_236_0", u"主力监控"), &title, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  dc.SetViewportOrg(0, 0);
  paint.BitBlt(m_RectTabs.left, m_RectTabs.top, m_RectTabs.Width(), m_RectTabs.Height(), &dc, 0, 0, SRCCOPY);
  // Font and bitmap are selected out first, as bmp is destroyed before dc.
  dc.SelectObject(oldFont);
  dc.SelectObject(oldBmp);
}

void CIoViewMainTimeSale::OnLButtonDown(UINT nFlags, CPoint point) {
  for (INT_PTR i = 0; i < m_aTabs.GetSize(); ++i)
    if (m_aTabs[i].m_Rect.PtInRect(point)) {
      // This tab is a button: it opens the window and does not become the current tab.
      if (m_aTabs[i].m_iBlockId == kFloatTab)
        CDlgMainTimeSale::ShowMainTimeSale();  // the formula dialogs' window
      else
        SetCurTab(static_cast<int>(i));
      break;
    }
  CIoViewBase::OnLButtonDown(nFlags, point);
}

void CIoViewMainTimeSale::OnGridDblClick(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 0;
  const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(pHdr);
  // Refuses header rows and positions outside the grid before the item data is read.
  if (nm->iRow < m_Grid.GetFixedRowCount() || nm->iRow >= m_Grid.GetRowCount()) return;
  auto* t = reinterpret_cast<T_MainTimeSale*>(m_Grid.GetItemData(nm->iRow, 0));
  // a trade dropped from the list meanwhile does nothing
  if (!t || !HasTrade(t)) return;
  if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) frame->ShowMerch(t->m_pMerch, this);
}

void CIoViewMainTimeSale::OnGridRClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  if (!m_bFloating) ShowContextMenu();
}

void CIoViewMainTimeSale::OnContextMenu(CWnd*, CPoint) {
  if (m_RectTabs.IsRectEmpty()) ShowContextMenu();
}

// ---- the view ----

void CIoViewMainTimeSale::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // The merch is just remembered, for GetIoViewMerch; the list covers many merchs, so nothing is
  // requested or rebuilt.
  if (pMerch == m_pMerchXml) return;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
}

void CIoViewMainTimeSale::OnIoViewActive() {
  m_bActive = IsActiveIoView() ? 1 : 0;
  UpdateFrameTitle();
  if (m_Grid.GetSafeHwnd()) m_Grid.SetFocus();
  if (m_hWnd) InvalidateRect(&m_RectTabs);
  // Filters the rows again, since those of tab 3 follow what the other views show.
  RebuildGrid();
}

void CIoViewMainTimeSale::OnIoViewDeactive() {
  m_bActive = 0;
  if (m_Grid.GetSafeHwnd()) {
    m_Grid.SetFocusCellRC(-1, -1);
    m_Grid.SetSelectedRange(-1, -1, -1, -1);
  }
  if (m_hWnd) InvalidateRect(&m_RectTabs);
}

void CIoViewMainTimeSale::LockRedraw() {
  // The flag does not count: after two locks a single unlock turns drawing on again.
  if (m_bLocked) return;
  m_bLocked = true;
  SendMessage(WM_SETREDRAW, FALSE, 0);
  if (m_Grid.GetSafeHwnd()) m_Grid.SendMessage(WM_SETREDRAW, FALSE, 0);
}

void CIoViewMainTimeSale::UnlockRedraw() {
  if (!m_bLocked) return;
  m_bLocked = false;
  SendMessage(WM_SETREDRAW, TRUE, 0);
  if (m_Grid.GetSafeHwnd()) m_Grid.SendMessage(WM_SETREDRAW, TRUE, 0);
  // Changes made while redraw was off were not painted, so the view is drawn anew.
  Invalidate();
}

// The merch of the first selected row goes first, if its trade is still in the list; otherwise the
// remembered one is returned.
CMerch* CIoViewMainTimeSale::GetIoViewMerch() {
  const CCellRange sel = m_Grid.GetSafeHwnd() ? m_Grid.GetSelectedCellRange() : CCellRange();
  if (sel.IsValid())
    if (auto* t = reinterpret_cast<T_MainTimeSale*>(m_Grid.GetItemData(sel.GetMinRow(), 0)); t && HasTrade(t))
      return t->m_pMerch;
  return m_pMerchXml;
}

bool CIoViewMainTimeSale::OnUiUpdateMsg() {
  // The limit of 5 is the size of kTabTexts. Captions alone are replaced, so block ids and the
  // current tab survive a change of language.
  for (INT_PTR i = 0; i < m_aTabs.GetSize() && i < 5; ++i) m_aTabs[i].m_StrText = TrMain(kTabTexts[i].key, kTabTexts[i].text);
  if (m_hWnd) Invalidate();
  return false;
}

void CIoViewMainTimeSale::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  // Kind 0 leads to a new layout, kind 1 to rewritten rows, and kind 2 to both, with the scroll
  // bars reloaded as well.
  if (iKind == 0 || iKind == 2) RecalcLayout();
  if (iKind == 1 || iKind == 2) {
    RefreshAllRows();
    if (m_Grid.GetSafeHwnd()) m_Grid.Refresh();
  }
  if (iKind == 2) {
    m_XSBVert.InitResurceId();
    m_XSBHorz.InitResurceId();
  }
  if (m_hWnd) Invalidate();
}

bool CIoViewMainTimeSale::FromXml(TiXmlElement* pElement) {
  // Element name and view type must both match before anything is taken over, so a refused element
  // leaves the view unchanged.
  if (!pElement || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = pElement->Attribute(GetXmlElmAttrIoViewType());
  if (!type || qtstr::FromUtf8(type) != GetXmlTypeName()) return false;
  FontsFromXml(pElement);
  ColorsFromXml(pElement);
  int tab = 0;
  // A missing or unreadable number keeps the current tab, and SetCurTab ignores one out of range.
  if (pElement->QueryIntAttribute("CurTab", &tab) == TIXML_SUCCESS) SetCurTab(tab);
  return true;
}

CString CIoViewMainTimeSale::ToXml() {
  // through TinyXML: a tab name with quotes or brackets cannot break the page
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), qtstr::ToUtf8(GetXmlTypeName()).c_str());
  e.SetAttribute(GetXmlElmAttrTabName(), qtstr::ToUtf8(m_StrTabShowName).c_str());
  e.SetAttribute(GetXmlElmAttrTabTradName(), qtstr::ToUtf8(m_StrTabShowTradName).c_str());
  // The same attribute name is read by FromXml; both have to change together.
  e.SetAttribute("CurTab", m_iCurTab);
  return FinishXml(e) + u"\n";
}

CString CIoViewMainTimeSale::GetDefaultXml() { return DefaultElementOf(*this); }

