// The single-stock quote panel's data side: its requests, the merch change,
// the listener callbacks, the index merchs, the VCM/CAS state with the side
// grid, and the two 250 ms throttles.
#include <ctime>

#include "AbsCenterManager.h"
#include "BigLuckyQuote.h"
#include "Clock.h"
#include "FloatFormat.h"
#include "IoViewBigLucky.h"
#include "Breed.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiReqExtend.h"
#include "MmiReqQuote.h"
#include "PluginFuncRight.h"
#include "RealtimePrice.h"

namespace {
// The 32-bit tick wraps, but the difference of two DWORDs stays right across the wrap: a stamp of
// 0xFFFFFFF0 read at 0x10 gives 32 ms. A reading of exactly 0 becomes 1, because the throttles
// below take a stamp of 0 as "nothing to wait for".
DWORD NowMs() {
  const DWORD t = static_cast<DWORD>(qtclock::NowMs());
  return t ? t : 1;
}
// Used both as the age a stamp must exceed and as the timer delay, so the two stay in step.
constexpr DWORD kThrottleMs = 250;
}  // namespace

// ---- requests ----

void CIoViewBigLucky::RequestPanelData(int bForce) {
  // Without a merch or a data centre nothing is requested. Otherwise the requests are queued one
  // after the other and committed together at the end.
  CMerch* m = m_pMerchXml;
  CAbsCenterManager* c = GetCenterManager();
  if (!m || !c) return;
  const bool force = bForce != 0;
  CMmiReqRealtimePrice price;
  price.m_iMarketId = m->m_iMarketId;
  price.m_StrMerchCode = m->m_StrMerchCode;
  DoRequestViewData(&price, force, true);
  // The one price request is refilled for each related merch. Null pointers are skipped, and a
  // detail page asks for none of them.
  for (CMerch* other : {m_pAShare, m_pRate, m_pUnderlying})
    if (other && !IsDetailPage()) {
      price.m_iMarketId = other->m_iMarketId;
      price.m_StrMerchCode = other->m_StrMerchCode;
      DoRequestViewData(&price, force, true);
    }
  CMmiReqMerchTimeSales sales;
  sales.m_iMarketId = m->m_iMarketId;
  sales.m_StrMerchCode = m->m_StrMerchCode;
  // The range is given as a count backwards from the server's time, not from the local clock: the
  // last 15 records.
  sales.m_eReqTimeType = ERTYCountBefore;
  sales.m_TimeSpecify = c->GetServerTime();
  sales.m_iCount = 15;
  DoRequestViewData(&sales, force, true);
  CMmiReqSpreatTable spread;
  spread.m_iMarketId = m->m_iMarketId;
  DoRequestViewData(&spread, force, true);
  CMmiReqRealtimeLevel2 level2;
  level2.m_iMarketId = m->m_iMarketId;
  level2.m_StrMerchCode = m->m_StrMerchCode;
  DoRequestViewData(&level2, force, true);
  CMmiReqPublicFile file;
  file.m_iMarketId = m->m_iMarketId;
  file.m_StrMerchCode = m->m_StrMerchCode;
  file.m_ePublicFileType = EPFTFinance;
  file.m_uiFileParam = 0;
  DoRequestViewData(&file, force, true);
  CMmiReqLinkMerch link;
  CMmiReqOddLot odd;
  CMmiReqFreeText text;
  CMmiReqMerchSummary summary;
  link.m_iMarketId = odd.m_iMarketId = text.m_iMarketId = summary.m_iMarketId = m->m_iMarketId;
  link.m_StrMerchCode = odd.m_StrMerchCode = text.m_StrMerchCode = summary.m_StrMerchCode = m->m_StrMerchCode;
  DoRequestViewData(&link, force, true);
  DoRequestViewData(&odd, force, true);
  DoRequestViewData(&text, force, true);
  DoRequestViewData(&summary, force, true);
  CMmiReqBroker broker;
  // The breed comes from the market's own record when both links exist. Otherwise it is derived
  // from the market id by integer division, so an id of 2031 would give breed 2.
  broker.m_iBreedId =
      m->m_pMarket && m->m_pMarket->m_pBreed ? m->m_pMarket->m_pBreed->m_iBreedId : m->m_iMarketId / 1000;
  broker.m_iMarketId = m->m_iMarketId;
  broker.m_uiArg3 = 0;
  DoRequestViewData(&broker, force, true);
  CMmiReqMerchKLine bars;
  bars.m_iMarketId = m->m_iMarketId;
  bars.m_StrMerchCode = m->m_StrMerchCode;
  bars.m_eReqTimeType = ERTYCountBefore;
  bars.m_TimeSpecify = c->GetServerTime();
  // The same bars request serves twice. Off a detail page it first asks for two month bars; type
  // and count are then overwritten for the 400 day bars that both kinds of page need.
  if (!IsDetailPage()) {
    bars.m_eKLineType = EKTBMonth;
    bars.m_iCount = 2;
    DoRequestViewData(&bars, force, true);
  }
  bars.m_eKLineType = EKTBDay;
  bars.m_iCount = 400;
  DoRequestViewData(&bars, force, true);
  RequestIndexQuotes(bForce);
  // Must stay last, after RequestIndexQuotes, so that the index prices go out with the panel's own
  // requests.
  c->CommitRequests();
}

void CIoViewBigLucky::RequestIndexQuotes(int bForce) {
  CAbsCenterManager* c = GetCenterManager();
  if (!c) return;
  // The indexes are looked up by code on each call. One that the merch manager does not know is
  // skipped without holding back the other.
  for (const char16_t* code : {u"HSI", u"HSCEI"}) {
    CMerch* m = nullptr;
    if (!c->GetMerchManager().FindMerch(code, m) || !m) continue;
    CMmiReqRealtimePrice price;
    price.m_iMarketId = m->m_iMarketId;
    price.m_StrMerchCode = m->m_StrMerchCode;
    DoRequestViewData(&price, bForce != 0, true);
  }
}

void CIoViewBigLucky::AddAttendMerchs() {
  for (CMerch* m : {m_pIndexHsi, m_pIndexHscei})
    if (m) {
      CSmartAttendMerch a;
      a.m_pMerch = m;
      a.m_uiDataKinds = 9;
      AddAttendMerch(a);
    }
}

// ---- the merch change ----

void CIoViewBigLucky::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // A merch without the Hong Kong flag is refused and the panel keeps the one it has. Null passes
  // this test and empties the panel.
  if (pMerch && !(pMerch->m_uiMerchFlags & kFlagHongKong)) return;
  if (pMerch == m_pMerchXml) return;
  // the stock layout: no merch, or a Hong Kong share
  auto stock = [](CMerch* m) { return IsHKShareMerch(m); };
  // With no former merch the page counts as the stock layout. So going from nothing to a share is
  // no change, while nothing to a warrant, or a share to a warrant, is one.
  const bool variantChanged = m_pMerchXml ? stock(pMerch) != stock(m_pMerchXml) : !stock(pMerch);
  // The flags of the former merch are dropped before the layout is computed, so the new one starts
  // without CAS or VCM areas and with its limits shown.
  m_bCasOn = m_bVcmOn = 0;
  m_bVcmLimitsHidden = false;
  RelayoutAndRedraw();
  RefreshLayout();
  if (GetSafeHwnd()) KillTimer(kVcmTimerId);
  // Blanks the value column of the side grid, so the former merch's figures do not stand beside
  // the new one.
  UpdateVcmCasCells(true);
  LeaveBrokerTracking(iMarketId, StrMerchCode, 0);
  m_pMerchXml = pMerch;
  // With a null merch the stored market and code keep their last values; only the pointer is
  // cleared.
  if (pMerch) {
    m_iMarketIdXml = pMerch->m_iMarketId;
    m_StrMerchCodeXml = pMerch->m_StrMerchCode;
  }
  m_pUnderlying = nullptr;
  // The list holds pushes that the redraw throttle held back under the former merch.
  m_aDroppedMerchs.RemoveAll();
  CAbsCenterManager* c = GetCenterManager();
  if (c && !IsDetailPage()) m_pAShare = pMerch ? c->GetAHPairMerch(pMerch) : nullptr;
  // Loaded before the broker queues are filled further down.
  if (!IsDetailPage()) m_mapFavColors = CFavBrokerManager::Instance()->GetBrokerColors(pMerch);
  PreparePageForMerch(variantChanged);
  // Subscriptions are rebuilt from nothing: the shown merch, the two indexes, then the A share and
  // the rate. This happens ahead of the window test below, so they are in place even when the grid
  // has not been created.
  ClearAttendMerchs();
  if (pMerch) {
    CSmartAttendMerch a;
    a.m_pMerch = pMerch;
    a.m_uiDataKinds = IsDetailPage() ? 61 : 63;
    AddAttendMerch(a);
  }
  AddAttendMerchs();
  if (m_pAShare && !IsDetailPage()) {
    CSmartAttendMerch a;
    a.m_pMerch = m_pAShare;
    a.m_uiDataKinds = 8;
    AddAttendMerch(a);
    CMerch* rate = nullptr;
    if (c && c->GetMerchManager().FindMerch(u"CNYHKD", rate) && rate) {
      m_pRate = rate;
      a.m_pMerch = rate;
      AddAttendMerch(a);
    }
  }
  // From here on the code writes into grid cells, so it ends here when the grid has no window.
  if (!m_GridPage.GetSafeHwnd()) return;
  if (CGridCellBase* tip = m_GridPage.GetCell(16, m_GridPage.GetColumnCount() - 1)) tip->SetTipText(u"");
  if (IsDetailPage()) {
    CancelRedrawThrottle();
    CancelMerchUpdateThrottle();
  }
  ClearBrokerQueue();
  ResetWarrantList(false);
  UpdateNameCells();
  // These fills pass false where the listener callbacks pass true. The one Refresh and
  // RedrawWindow near the end then paint the whole page.
  UpdateQuoteCells(false, false);
  UpdateSpreadCell(false);
  UpdateSummaryLine(false);
  UpdateTradeRecords(false);
  UpdateFreeTextLine(false);
  UpdateFinanceCells(false);
  UpdateBrokerQueue(true, false);
  UpdateBrokerQueue(false, false);
  UpdateWarrantList(false);
  Update52WeekStats();
  if (!IsDetailPage()) UpdateAHRow();
  // While this is 1, IsCasActive answers false. It is worked out here at the merch change, not on
  // each quote.
  m_bAfterClose = pMerch && IsAfterMarketOpen(pMerch) ? 1 : 0;
  if (IsDetailPage()) {
    SetPriceCaption();
    SetColumnWidths(!m_bShowBrokerNumber);
  }
  m_GridPage.Refresh();
  m_GridPage.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  if (m_bPanelOpen) UpdateVcmCasPanel();
  m_bFirstFill = 0;
}

// ---- realtime ----

void CIoViewBigLucky::OnMerchDataUpdate(CMerch* pMerch, int bPush) {
  if (!pMerch) return;
  if (pMerch == m_pMerchXml || (pMerch == m_pUnderlying && m_pUnderlying)) {
    CancelRedrawThrottle();
    // The former state is saved first, and m_bCasOn still holds it while IsCasActive runs, which
    // tests it. A change of state needs a new layout; an area that merely stays on has only its
    // own rectangle repainted.
    const int oldCas = m_bCasOn;
    m_bCasOn = IsCasActive() ? 1 : 0;
    if (oldCas != m_bCasOn)
      RelayoutAndRedraw();
    else if (m_bCasOn && GetSafeHwnd())
      RedrawWindow(&m_rcCas, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const bool changed = UpdateQuoteCells(true, bPush != 0);
    const int oldVcm = m_bVcmOn;
    // CheckVcmWindow also reads the former m_bVcmOn to tell the start of a window from a running
    // one, so the member may be assigned only after the call returns.
    m_bVcmOn = CheckVcmWindow() ? 1 : 0;
    if (oldVcm != m_bVcmOn)
      RefreshLayout();
    else if (m_bVcmOn && GetSafeHwnd())
      RedrawWindow(&m_rcVcm, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // the AH difference is the H share's price against the A share's
    if (pMerch == m_pMerchXml && !IsDetailPage()) UpdateAHRow();
    UnlockRedraw();
    if (changed) m_GridPage.Refresh();
  } else if (pMerch == m_pAShare || pMerch == m_pRate) {
    UpdateAHRow();
    return;
  }
  // Reached after the quote branch as well, so the volume bar is still updated when the shown
  // merch is itself one of the two indexes.
  OnIndexMerchUpdate(pMerch);
}

void CIoViewBigLucky::OnIndexMerchUpdate(CMerch* pMerch) {
  if (!pMerch || (pMerch != m_pIndexHsi && pMerch != m_pIndexHscei)) return;
  UpdateVolumeBar();
}

// Answers to requests come this way and are not throttled, unlike pushes. The hide flag is cleared
// before the update so that the same pass can fill in the real limits.
void CIoViewBigLucky::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  // the fresh quote a new VCM window asked for: its limits are shown again
  if (pMerch && pMerch == m_pMerchXml) m_bVcmLimitsHidden = false;
  OnMerchDataUpdate(pMerch, 0);
}

void CIoViewBigLucky::OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag*) {
  // One time stamp serves the pushes of all merchs. If a push is drawn at 0 ms, one at 100 ms is
  // held back and arms the timer, and one at 300 ms is drawn again.
  if (ThrottleRedraw(pMerch)) {
    if (pMerch) {
      bool known = false;
      // However many pushes of a merch are held back, it is listed once.
      for (int i = 0; i < m_aDroppedMerchs.GetSize() && !known; ++i) known = m_aDroppedMerchs[i] == pMerch;
      if (!known) m_aDroppedMerchs.Add(pMerch);
    }
    return;
  }
  OnMerchDataUpdate(pMerch, 1);
  // Stamped after the update, because OnMerchDataUpdate cancels the throttle for the shown merch
  // and so sets the stamp to 0. Set earlier, it would be lost and the next push would not be held
  // back.
  m_dwRedrawTime = NowMs();
}

void CIoViewBigLucky::OnVDataRealtimeLevel2Update(CMerch* pMerch) {
  if (!pMerch || pMerch != m_pMerchXml) return;
  if (ThrottleMerchUpdate(pMerch)) return;
  UpdateBrokerQueue(true, false);
  UpdateBrokerQueue(false, true);
  // ThrottleMerchUpdate compares both values, so they are set together, and only after a fill that
  // really took place.
  m_pBrokerMerch = pMerch;
  m_dwBrokerTime = NowMs();
}

void CIoViewBigLucky::OnVDataPublicFileUpdate(CMerch* pMerch, int) {
  if (pMerch && pMerch == m_pMerchXml) UpdateFinanceCells(true);
}

void CIoViewBigLucky::OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) {
  // the centre's flag is the bar type of the update: the month and day bars feed the month and 52-week cells
  if (pMerch && pMerch == m_pMerchXml && (iFlag == EKTBDay || iFlag == EKTBMonth) && GetCenterManager())
    Update52WeekStats();
}

void CIoViewBigLucky::OnVDataMerchTimeSalesUpdate(CMerch* pMerch, int) {
  if (pMerch && pMerch == m_pMerchXml) UpdateTradeRecords(true);
}

void CIoViewBigLucky::OnVDataLinkMerchUpdate(CMerch* pMerch) {
  if (!pMerch || pMerch != m_pMerchXml) return;
  UpdateLinkedWarrants();
  UpdateWarrantList(true);
}

void CIoViewBigLucky::OnVDataFreeTextUpdate(CMerch* pMerch) {
  if (!pMerch || pMerch != m_pMerchXml) return;
  UpdateFreeTextLine(true);
  m_GridPage.AutoSizeRow(26, TRUE);
}

void CIoViewBigLucky::OnVDataMerchSummaryUpdate(CMerch* pMerch) {
  if (!pMerch || pMerch != m_pMerchXml) return;
  UpdateSummaryLine(true);
  m_GridPage.AutoSizeRow(28, TRUE);
}

// The spread table belongs to a market, so there is no merch to compare. The cell is refilled with
// redrawing locked.
void CIoViewBigLucky::OnVDataSpreatTableUpdate(int) {
  LockRedraw();
  UpdateSpreadCell(true);
  UnlockRedraw();
}

void CIoViewBigLucky::OnVDataBrokerBuySellUpdate(int iBrokerNo) {
  // A late answer for a broker that is no longer tracked is dropped here.
  if (iBrokerNo != m_iTrackedBroker) return;
  FillTrackingGrid(1);
  FillTrackingGrid(0);
  m_GridPage.Refresh();
}

void CIoViewBigLucky::OnVDataForceUpdate() {
  SetPageCaptions();
  CreatePanelFonts();
  UpdateNameCells();
  // Forced, so that every kind of data is asked for again.
  RequestPanelData(1);
}

// ---- refresh hooks ----

void CIoViewBigLucky::SetStyleIndex(int iIndex) {
  CIoViewBase::SetStyleIndex(iIndex);
  if (!m_GridPage.GetSafeHwnd()) return;
  SetColumnWidths(!m_bShowBrokerNumber);
  // Sends the present merch through the quote path again, so that its cells are refilled under the
  // new style. With no merch OnMerchDataUpdate returns at once.
  OnVDataRealtimePriceUpdate(m_pMerchXml);
  UpdateTradeRecords(false);
  if (m_pMerchXml) FixPageRowHeights();
  CalcRowHeight();
  RecalcLayout(0);
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  m_GridPage.Refresh();
}

void CIoViewBigLucky::OnGridAutoSized() {
  const int w = m_GridPage.GetVirtualWidth(), h = m_GridPage.GetVirtualHeight();
  // The size of the last pass is remembered, so an autosize that changes neither width nor height
  // costs no layout pass.
  if (w == m_iGridWidth && h == m_iGridHeight) return;
  UpdateScrollBarVisibility();
  RecalcLayout(1);
  m_iGridWidth = w;
  m_iGridHeight = h;
}

void CIoViewBigLucky::UpdateScrollBarVisibility() {
  if (!m_GridPage.GetSafeHwnd()) return;
  CRect rc;
  m_GridPage.GetClientRect(&rc);
  // A bar appears only when the content is larger than the client area: 620 against 600 shows it,
  // 600 against 600 hides it.
  m_XSBPageVert.ShowWindow(rc.Height() < m_GridPage.GetVirtualHeight() ? SW_SHOW : SW_HIDE);
  m_XSBPageHorz.ShowWindow(rc.Width() < m_GridPage.GetVirtualWidth() ? SW_SHOW : SW_HIDE);
}

void CIoViewBigLucky::OnFavBrokerChanged() {
  m_mapFavColors = CFavBrokerManager::Instance()->GetBrokerColors(m_pMerchXml);
  UpdateBrokerQueue(true, false);
  UpdateBrokerQueue(false, true);
}

// ---- VCM and CAS ----

bool CIoViewBigLucky::HasVcmCasRight() { return CPluginFuncRight::Instance().IsUserHasRight(kVcmCasRight, false); }

// From the moment a new VCM window is noticed until a fresh quote arrives, 0 is given in place of
// the limit. The quote record itself is left untouched.
float CIoViewBigLucky::ShownVcmUpper(const CRealtimePrice& q) const {
  return m_bVcmLimitsHidden ? 0.f : biglucky::VcmUpper(q);
}
float CIoViewBigLucky::ShownVcmLower(const CRealtimePrice& q) const {
  return m_bVcmLimitsHidden ? 0.f : biglucky::VcmLower(q);
}

bool CIoViewBigLucky::IsCasActive() {
  CMerch* m = m_pMerchXml;
  // the closing-auction data are covered by the same right as the VCM's
  if (!m || !m->m_pRealtimePrice || !(m->m_uiMerchFlags & kFlagCas) || m_bAfterClose ||
      biglucky::CasRef(*m->m_pRealtimePrice) == 0 || !HasVcmCasRight())
    return false;
  // m_bCasOn still holds the former state here, since the caller stores the result afterwards. The
  // layout is therefore computed only when the area has just come on.
  if (!m_bCasOn) RecalcLayout(0);
  return true;
}

bool CIoViewBigLucky::CheckVcmWindow() {
  CMerch* m = m_pMerchXml;
  if (!HasVcmCasRight() || !m || !m->m_pRealtimePrice || !(m->m_uiMerchFlags & kFlagVcm)) return false;
  CAbsCenterManager* c = GetCenterManager();
  // Without a centre the time is 0, which lies before any positive start, so the window counts as
  // closed.
  const int64_t now = c ? c->GetServerTime().GetTime() : 0;
  const CRealtimePrice& q = *m->m_pRealtimePrice;
  const int64_t start = static_cast<int64_t>(biglucky::VcmStart(q)), end = static_cast<int64_t>(biglucky::VcmEnd(q));
  // Both ends belong to the window: with 1000 to 1300, the times 1000 and 1300 are inside and 1301
  // is outside. A start, end or reference price of 0 means there is no window.
  if (start == 0 || end == 0 || now < start || now > end || biglucky::VcmRef(q) == 0) return false;
  // A window already running ends here. The steps below, the quote request and the timer, run once
  // when it opens.
  if (m_bVcmOn) return true;
  // the quote record is the data centre's: the view only hides the limits
  m_bVcmLimitsHidden = true;
  if (c) {
    CMmiReqRealtimePrice price;
    price.m_iMarketId = m->m_iMarketId;
    price.m_StrMerchCode = m->m_StrMerchCode;
    // The answer arrives in OnVDataRealtimePriceUpdate, which lifts the hiding again.
    DoRequestViewData(&price, true, true);
  }
  UpdateVcmCasCells(false);
  if (GetSafeHwnd()) {
    RedrawWindow(&m_rcVcm, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    // A change of merch stops this timer.
    SetTimer(kVcmTimerId, 1000, nullptr);
  }
  return true;
}

void CIoViewBigLucky::UpdateVcmCasPanel() {
  CMerch* m = m_pMerchXml;
  if (!HasVcmCasRight() || !m) return;
  // Either flag is enough to offer the panel. It has to be set before UpdateVcmCasCells, which
  // returns at once when the panel is not available.
  m_bPanelAvailable = (m->m_uiMerchFlags & (kFlagVcm | kFlagCas)) ? 1 : 0;
  const bool show = m_bPanelAvailable && m_bPanelOpen;
  if (!m_GridSide.GetSafeHwnd() && !show) return;
  // Already hidden and to stay so: leaving here spares the layout pass and the full repaint.
  if (!show && !m_GridSide.IsWindowVisible()) return;
  m_GridSide.ShowWindow(show ? SW_SHOW : SW_HIDE);
  RecalcLayout(0);
  if (m_bPanelAvailable && m_bPanelOpen) UpdateVcmCasCells(false);
  m_GridSide.Refresh();
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

namespace {
CString ClockText(double t) {
  // Zero stands for "no time". Other values are seconds split without the machine's own time zone,
  // so 34200 reads 09:30:00.
  if (t == 0) return u"-";
  const time_t s = static_cast<time_t>(t);
  struct tm lt {};
  gmtime_r(&s, &lt);  // the market's fields (zone +8) kept as GMT
  CString out;
  out.Format(u"%02d:%02d:%02d", lt.tm_hour, lt.tm_min, lt.tm_sec);
  return out;
}
}  // namespace

void CIoViewBigLucky::UpdateVcmCasCells(bool bClear) {
  // A closed panel is neither filled nor cleared. UpdateVcmCasPanel fills the cells when it is
  // opened.
  if (!(m_bPanelAvailable && m_bPanelOpen)) return;
  // the VCM and closing-auction figures are shown only under right 321
  if (!bClear && !HasVcmCasRight()) bClear = true;
  if (bClear) {
    // Only the value column is blanked; the captions in column 0 stay.
    for (int r = 0; r < m_GridSide.GetRowCount(); ++r)
      if (CGridCellBase* cell = m_GridSide.GetCell(r, 1)) cell->SetText(u"");
    return;
  }
  CMerch* m = m_pMerchXml;
  if (!m || !m->m_pRealtimePrice) return;
  const CRealtimePrice& q = *m->m_pRealtimePrice;
  const int d = m->m_iSaveDec;
  const COLORREF name = Colour(ESCStock_Name), field = Colour(ESCPriceField);
  auto put = [&](int r, const CString& t, COLORREF clr) {
    if (CGridCellBase* cell = m_GridSide.GetCell(r, 1)) {
      cell->SetFormat(DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
      cell->SetBackClr(Colour(ESCBackground));
      cell->SetTextClr(clr);
      cell->SetText(t);
    }
  };
  using namespace biglucky;
  // The row numbers must match the table in SetVcmCasCaptions: 0 to 6 for CAS, 7 to 12 for VCM.
  put(7, (m->m_uiMerchFlags & kFlagVcm) ? u"ENABLE" : u"DISABLE", name);
  put(8, Float2String_Cn(VcmRef(q), d, 0, 1, 0), field);
  put(9, ClockText(VcmStart(q)), name);
  put(10, ClockText(VcmEnd(q)), name);
  put(11, Float2String_Cn(ShownVcmUpper(q), d, 0, 1, 0), field);
  put(12, Float2String_Cn(ShownVcmLower(q), d, 0, 1, 0), field);
  put(0, (m->m_uiMerchFlags & kFlagCas) ? u"ENABLE" : u"DISABLE", name);
  put(1, Float2String_Cn(CasRef(q), d, 0, 1, 0), field);
  put(2, Float2String_Cn(CasUpper(q), d, 0, 1, 0), field);
  put(3, Float2String_Cn(CasLower(q), d, 0, 1, 0), field);
  put(4, Float2MorvaneString(1, CasQuantity(q), d, 1), field);
  put(5, CasDirection(q), field);
  put(6, u"-", field);
  if (m_GridSide.GetSafeHwnd()) m_GridSide.Invalidate(TRUE);
}

void CIoViewBigLucky::RelayoutAndRedraw() {
  RecalcLayout(0);
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CIoViewBigLucky::RefreshLayout() { RelayoutAndRedraw(); }

// ---- throttles ----

bool CIoViewBigLucky::ThrottleRedraw(CMerch*) {
  // True means "hold back". An age of exactly 250 ms is still held back, 251 passes, and a stamp
  // of 0 passes at once.
  if (m_dwRedrawTime == 0 || NowMs() - m_dwRedrawTime > kThrottleMs) return false;
  // The timer is armed once for each wait. Further pushes do not restart it, so a steady stream
  // cannot keep putting the redraw off.
  if (!m_bRedrawPending) {
    m_bRedrawPending = true;
    if (GetSafeHwnd()) {
      KillTimer(RedrawTimerId());
      SetTimer(RedrawTimerId(), kThrottleMs, nullptr);
    }
  }
  return true;
}

void CIoViewBigLucky::CancelRedrawThrottle() {
  // Clearing the stamp along with the timer lets the next push through without a wait.
  if (m_bRedrawPending || m_dwRedrawTime) {
    if (GetSafeHwnd()) KillTimer(RedrawTimerId());
    m_bRedrawPending = false;
    m_dwRedrawTime = 0;
  }
}

bool CIoViewBigLucky::ThrottleMerchUpdate(CMerch* pMerch) {
  // Unlike the redraw throttle this one is tied to a merch: data of any other merch than the last
  // one filled pass at once.
  if (!m_pBrokerMerch || m_dwBrokerTime == 0 || pMerch != m_pBrokerMerch || NowMs() - m_dwBrokerTime > kThrottleMs)
    return false;
  if (!m_bBrokerPending) {
    m_bBrokerPending = true;
    if (GetSafeHwnd()) {
      KillTimer(kBrokerTimerId);
      SetTimer(kBrokerTimerId, kThrottleMs, nullptr);
    }
  }
  return true;
}

void CIoViewBigLucky::CancelMerchUpdateThrottle() {
  if (m_bBrokerPending || m_pBrokerMerch || m_dwBrokerTime) {
    if (GetSafeHwnd()) KillTimer(kBrokerTimerId);
    m_bBrokerPending = false;
    m_pBrokerMerch = nullptr;
    m_dwBrokerTime = 0;
  }
}
