// The K-line view: construction, creation and destruction, the regions, the
// period table and period changes, the merch change, the node titles, the
// listener callbacks, the keyboard, the timers and the cursor link.
#include "IoViewKLine.h"

#include <algorithm>

#include "AbsCenterManager.h"
#include "ChartCurve.h"
#include "ChartIndexDialogs.h"
#include "ChartDrawer.h"
#include "ChartRegion.h"
#include "EtcXmlConfig.h"
#include "IoViewManager.h"
#include "IoViewShare.h"
#include "Language.h"
#include "Market.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "NodeSequence.h"
#include "ReportScheme.h"
#include "StringHelper.h"
#include "UtilTool.h"
#include "ViewTables.h"
#include "IoViewTypes.h"

// Runs a chart window showing one main merch and its overlays, each held as a node in
// m_MerchParamArray whose slot 0 is treated as the main one. A merch change, period change, weight
// change or data callback updates the node's settings, then rebuilds its shown bars through
// UpdateMainMerchKLine or UpdateSubMerchKLine, refreshes its title and asks for a redraw. The
// regions must exist before a merch can be loaded, since the curves are created in them. Two
// timers serve the bar-close check and the delayed index overlay. Cursor movements leave the view
// as posted heap records that the view owns until they are delivered or dropped.
IMPLEMENT_DYNCREATE(CIoViewKLine, CIoViewChart)

namespace {
// The first K-line view's draw style, read by the main frame.
int g_iProcessDrawStyle = -1;
// One sink serves all views in the process. Being a function-local static, it is built on first
// use, so it does not depend on the initialisation order of other files.
CIoViewKLine::CursorLinkSink& Sink() {
  static CIoViewKLine::CursorLinkSink s;
  return s;
}
// Registration is a side effect of initialising this constant, so it happens during static
// initialisation, before any view is constructed by the running program.
const bool g_bRegistered = SetIoViewTypeClass(33352, RUNTIME_CLASS(CIoViewKLine));

// The returned pointer refers to static storage that the next call overwrites. Use an entry at
// once, and expect its texts to change if the language does.
const T_KeySpiritCommand* KeySpiritTable() {
  // translated on every call: the language may have changed since the last one
  static T_KeySpiritCommand table[2];
  {
    CLanguage& lg = CLanguage::GetInistance();
    table[0] = {lg.TranslateText(u"IoViewKLine_105_0", u"指"),
                lg.TranslateText(u"IoViewKLine_105_1", u"选择指标"),
                -9,
                {0, 0, 0},
                u"IoViewKLine_105_0"};
    table[1] = {u"×", lg.TranslateText(u"IoViewKLine_109_1", u"删除当前副图"), -6, {0, 0, 0}, nullptr};
  }
  return table;
}
}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CIoViewKLine, CIoViewChart)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_COMMAND_RANGE(32781, 32880, OnKLineCommand)
ON_COMMAND_RANGE(46051, 46053, OnKLineCommand)
ON_COMMAND_RANGE(46055, 46057, OnKLineCommand)
ON_COMMAND_RANGE(33497, 33527, OnKLineCommand)
ON_COMMAND_RANGE(46895, 46895, OnKLineCommand)
ON_COMMAND(9999, OnAllBarsStatistics)
ON_COMMAND_RANGE(46003, 46005, OnKLineCommand)
ON_COMMAND_RANGE(34020, 34220, OnAllIndexMenuCommand)
ON_COMMAND_RANGE(34221, 34421, OnCommonIndexMenuCommand)
ON_COMMAND_RANGE(34422, 34425, OnSignalCommand)
ON_COMMAND_RANGE(34426, 34500, OnExpertTradeCommand)
ON_COMMAND_RANGE(34807, 34809, OnWeightCommand)
ON_COMMAND_RANGE(63085, 63091, OnYAxisCommand)
ON_UPDATE_COMMAND_UI_RANGE(63085, 63091, OnUpdateYAxisCommand)
ON_MESSAGE(0x640, OnTitleButton)
ON_MESSAGE(CIoViewKLine::kMsgCursorLink, OnCursorLink)
END_MESSAGE_MAP()
// clang-format on

CIoViewKLine::CIoViewKLine() {
  (void)g_bRegistered;
  UseRegionView(this, this);
  m_RectClient = CRect(-1, -1, -1, -1);
  m_iAttendKinds = 11;
  m_eChartKind = ECKKLine;
  m_aMenuTexts.RemoveAll();
  m_KLineParam.UseDefXRightSpace = 4.0f;
  m_KLineParam.m_iRightSpaceOn = 1;
  // There is no window yet at this point, so this only sets the fields; the KillTimer inside is
  // skipped.
  ResetSaneIndexState(false);
  m_iSignalCount1 = m_iSignalCount2 = 0;
  m_fSignalValue1 = m_fSignalValue2 = m_fSignalValue3 = 0.f;
  // The set holds a raw pointer to this view; the destructor takes it out again, so the entry must
  // not outlive the object.
  LiveKLineViews().insert(this);
}

// The clean-up of OnDestroy is repeated here for a view that never had a window or did not pass
// through OnDestroy. FreeCursorLinks empties the set, so a second call deletes nothing twice.
CIoViewKLine::~CIoViewKLine() {
  LiveKLineViews().erase(this);
  FreeCursorLinks();
  ReleaseMemDC();
}

int CIoViewKLine::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewChart::OnCreate(lpcs) == -1) return -1;
  CString s;
  if (CEtcXmlConfig::Instance().ReadEtcConfig(GetXmlTypeName().GetString(), u"KlineDrawStyle", nullptr, s)) {
    m_iDrawStyle = _wtoi(s.GetString());
    // Styles run from 0 to 5. A stored 7 or -2 falls back to 0, and so does text that is not a
    // number, because _wtoi returns 0 for it.
    if (m_iDrawStyle > 5 || m_iDrawStyle < 0) m_iDrawStyle = 0;
  }
  // Only a view created while the value is still negative writes it, so later views leave the
  // first one's style in place.
  if (g_iProcessDrawStyle < 0) g_iProcessDrawStyle = m_iDrawStyle;
  m_bWantAdvertise = 1;
  return 0;
}

void CIoViewKLine::OnDestroy() {
  ReleaseMemDC();
  // queued cursor links are dropped without being passed on
  MSG msg;
  // The guard bounds the loop, so a queue that keeps filling cannot hold up the destruction for
  // ever.
  int guard = 100000;
  while (guard-- > 0 && m_hWnd && ::PeekMessage(&msg, m_hWnd, kMsgCursorLink, kMsgCursorLink, PM_REMOVE)) {
  }
  // The messages carry pointers to these records, so the queue is drained first and the records
  // are deleted afterwards. The base handler runs last, while the window handle is still needed
  // above.
  FreeCursorLinks();
  CIoViewChart::OnDestroy();
}

// m_setCursorLinks owns every record that was posted and not yet handled. Clearing it after the
// deletes keeps a late message from matching a freed pointer.
void CIoViewKLine::FreeCursorLinks() {
  for (T_KLineCursorLink* p : m_setCursorLinks) delete p;
  m_setCursorLinks.clear();
}

// ---- regions ----

void CIoViewKLine::CreateRegions() {
  CIoViewChart::CreateRegions();
  UpdateGDIObject();
  // The new regions are not assigned here: each constructor gets the address of the member, and
  // the lines below use that member straight away. The main region comes first because the others
  // are linked to it further down.
  new CChartRegion(this, &m_pRegionMain, u"k线", 0x8071);
  new CChartRegion(this, &m_pRegionXBottom, u"x轴", 0x20082 | CHART_REGION_AXIS);
  m_pRegionSeparator = new CRegion(this, u"split", 0x8);
  new CChartRegion(this, &m_pRegionRightBottom, u"右下角", 0x30008 | CHART_REGION_AXIS);
  new CChartRegion(this, &m_pRegionYRight, u"右y轴", 0x10004);
  m_pRegionMain->SetTopSkip(18);
  m_pRegionMain->SetBottomSkip(16);
  m_pRegionYRight->SetTopSkip(18);
  m_pRegionYRight->SetBottomSkip(0);
  // The right axis follows the main region's vertical scale, and both axes read their data from
  // the main region, so these links can only be made once all three exist.
  m_pRegionMain->AddYDependentRegion(m_pRegionYRight);
  for (CChartRegion* r : {m_pRegionYRight, m_pRegionXBottom}) r->SetDataSourceRegion(m_pRegionMain);
  m_pRegionMain->AddDrawNotify(this, CHART_DRAW_NOTIFY_BEFORE | CHART_DRAW_NOTIFY_AFTER | CHART_DRAW_NOTIFY_OVERLAY);
  m_pRegionXBottom->AddDrawNotify(this, CHART_DRAW_NOTIFY_AFTER);
  m_pRegionSeparator->AddDrawNotify(this, CHART_DRAW_NOTIFY_AFTER);
  m_pRegionRightBottom->AddDrawNotify(this, CHART_DRAW_NOTIFY_AFTER);
  m_pRegionYRight->AddDrawNotify(this, CHART_DRAW_NOTIFY_AFTER);
  // Set last, so the flag is not seen while some of the region pointers are still unset.
  m_uiChartFlag |= kFlagRegionsCreated;
}

void CIoViewKLine::RestoreRegionLayout() {
  CIoViewChart::RestoreRegionLayout();
  AttachLoadedSelfDraws();
}

void CIoViewKLine::InitRegions() {
  CIoViewChart::InitRegions();
  UpdateGDIObject();
}

// Takes the bars off the client area and leaves the rest for the regions. With a client height of
// 600, the index toolbar moves the bottom to 577, and an outline 60 high moves it on to 517. The
// min and max calls keep top from passing bottom in a very low window, and without a window the
// result is an empty rectangle.
CRect CIoViewKLine::GetViewRegionRect() {
  CRect rc(0, 0, 0, 0);
  if (!m_hWnd || !::IsWindow(m_hWnd)) return rc;
  GetClientRect(&rc);
  if (CIoViewChart::m_bShowTopToolBar && !m_bNoBars)
    rc.top = std::min(rc.bottom, LONG(rc.top + m_iTopBarOffset + m_iTopBarHeight));
  if (m_bShowIndexToolBar && !m_bNoBars) rc.bottom = std::max(rc.top, LONG(rc.bottom - 23));
  if (m_bShowKlineOutline && !m_bNoBars) rc.bottom = std::max(rc.top, LONG(rc.bottom - m_iOutlineHeight));
  return rc;
}

_IChartBrige CIoViewKLine::GetChartBrige() { return _IChartBrige{this, this, this}; }

// ---- periods ----

E_NodeTimeInterval CIoViewKLine::GetKLineInterval() {
  // With no main node the answer is 14, a value outside the period table below, so GetIntervalInfo
  // rejects it.
  if (m_MerchParamArray.GetSize() == 0 || !m_MerchParamArray[0]) return static_cast<E_NodeTimeInterval>(14);
  return m_MerchParamArray[0]->m_eTimeIntervalCompare;
}

// Splits a period into the stored base bars it is built from and how many of them make one shown
// bar: period 4 is six 5-minute bars, period 13 is four hourly ones. On failure the base and the
// multiple are both set to 1 but eType is left as the caller had it, so callers should initialise
// it.
bool CIoViewKLine::GetIntervalInfo(int iPeriod, int& iBasePeriod, E_KLineTypeBase& eType, long& lMultiple) {
  T_MerchNodeUserData* main = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
  auto fail = [&] {
    iBasePeriod = 1;
    lMultiple = 1;
    return false;
  };
  switch (iPeriod) {
    case 0: iBasePeriod = 0, eType = EKTBMinute, lMultiple = 1; return true;
    case 1: iBasePeriod = 1, eType = EKTBDay, lMultiple = 1; return true;
    case 2: iBasePeriod = 2, eType = EKTB5Min, lMultiple = 1; return true;
    case 3: iBasePeriod = 2, eType = EKTB5Min, lMultiple = 3; return true;
    case 4: iBasePeriod = 2, eType = EKTB5Min, lMultiple = 6; return true;
    case 5: iBasePeriod = 5, eType = EKTBHour, lMultiple = 1; return true;
    case 6: {
      const long n = main ? main->m_iTimeUserMultipleMinutes : 0;
      if (n <= 0) return fail();
      // The coarsest base that divides the length wins, so fewer bars need merging: 120 minutes
      // becomes 2 hourly bars, 45 becomes 9 five-minute bars, and 7 becomes 7 one-minute bars. The
      // test for 60 must come first, because its multiples also divide by 5.
      if (n % 60 == 0)
        iBasePeriod = 5, eType = EKTBHour, lMultiple = n / 60;
      else if (n % 5 != 0)
        iBasePeriod = 0, eType = EKTBMinute, lMultiple = n;
      else
        iBasePeriod = 2, eType = EKTB5Min, lMultiple = n / 5;
      return true;
    }
    case 7: {
      const long n = main ? main->m_iTimeUserMultipleDays : 0;
      if (n <= 0) return fail();
      iBasePeriod = 1, eType = EKTBDay, lMultiple = n;
      return true;
    }
    case 8: iBasePeriod = 1, eType = EKTBDay, lMultiple = 6; return true;
    case 9: iBasePeriod = 9, eType = EKTBMonth, lMultiple = 1; return true;
    case 10: iBasePeriod = 9, eType = EKTBMonth, lMultiple = 3; return true;
    case 11: iBasePeriod = 9, eType = EKTBMonth, lMultiple = 12; return true;
    case 12: iBasePeriod = 5, eType = EKTBHour, lMultiple = 3; return true;
    case 13: iBasePeriod = 5, eType = EKTBHour, lMultiple = 4; return true;
    default: return fail();
  }
}

void CIoViewKLine::SetMerchNodeInterval(T_MerchNodeUserData* pNode, int iPeriod) {
  if (!pNode) return;
  // Stays in force if the period turns out to be unknown or its user length is not positive; the
  // function then returns without rebuilding the node.
  pNode->m_eTimeIntervalCompare = ENTIMinute;
  int base = 1;
  E_KLineTypeBase type = EKTBDay;
  long multiple = 1;
  if (!GetIntervalInfo(iPeriod, base, type, multiple)) return;
  // Raised before the rebuild so that it is already set while the bars are made, and dropped again
  // afterwards when the sane index is not shown.
  m_bSaneRecompute = 1;
  ApplyMerchNodeInterval(pNode, iPeriod, base);
  if (!m_bShowSaneIndex) m_bSaneRecompute = 0;
}

// Both intervals must be set before the rebuild at the end: the compare interval is the period
// chosen by the user, the full one is the base period whose bars are loaded. The alerted merchs
// are forgotten, since alerts given for the old period do not apply to the new one.
void CIoViewKLine::ApplyMerchNodeInterval(T_MerchNodeUserData* pNode, int iPeriod, int iBasePeriod) {
  pNode->m_eTimeIntervalCompare = static_cast<E_NodeTimeInterval>(iPeriod);
  pNode->m_eTimeIntervalFull = static_cast<E_NodeTimeInterval>(iBasePeriod);
  m_aAlertedMerchs.RemoveAll();
  if (m_hWnd && m_bShowSaneIndex) {
    m_bBarCloseTimer = 1;
    SetTimer(kTimerKLine, 500, nullptr);
  }
  if (pNode->IsMainNode())
    UpdateMainMerchKLine(pNode, false);
  else
    UpdateSubMerchKLine(pNode, true);
}

// F8 walks 0, 2, 3, 4, 5, 12, 13, 1, 6 and back to 0. The long periods form a side chain, 8, 9,
// 10, 11, 7, that ends in 0, so once left it is not entered again by F8. An unlisted period gives
// -1 and StepPeriod then leaves the node's period alone.
int CIoViewKLine::NextPeriodOfF8(int iPeriod) {
  switch (iPeriod) {
    case 0: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    case 5: return 12;
    case 12: return 13;
    case 13: return 1;
    case 1: return 6;
    case 6: return 0;
    case 8: return 9;
    case 9: return 10;
    case 10: return 11;
    case 11: return 7;
    case 7: return 0;
    default: return -1;
  }
}

// Zero means that no length is listed, as for the user cycles 6 and 7 and for period 10. The
// caller then keeps the last remembered length.
int CIoViewKLine::PeriodMinutes(int iPeriod) {
  switch (iPeriod) {
    case 0: return 1;
    case 1: return 1440;
    case 2: return 5;
    case 3: return 15;
    case 4: return 30;
    case 5: return 60;
    case 8: return 10080;
    case 9: return 43200;
    case 11: return 525600;
    case 12: return 180;
    case 13: return 240;
    default: return 0;
  }
}

void CIoViewKLine::StepPeriod() {
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p) continue;
    // Each node steps from its own period, so nodes that differ before the key press can still
    // differ after it.
    const int next = NextPeriodOfF8(p->m_eTimeIntervalCompare);
    if (next >= 0) SetMerchNodeInterval(p, next);
    UpdateMerchTitle(p);
  }
  RequestViewData();
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  // RDW_UPDATENOW paints before the call returns, so each F8 press shows its result even while the
  // key is held down.
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CIoViewKLine::ChangePeriodOfAllNodes(int iPeriod, bool bFromCommand) {
  // user minutes and user days: the cycle dialog asks for the length first and
  // hands it to SetUserCycle; cancelled, the chart stays as it was
  if (bFromCommand && (iPeriod == 6 || iPeriod == 7) && m_MerchParamArray.GetSize() > 0 && m_MerchParamArray[0]) {
    const T_MerchNodeUserData* main = m_MerchParamArray[0];
    if (!CChartIndexDialogs::AskUserCycle(
            this, iPeriod, iPeriod == 6 ? main->m_iTimeUserMultipleMinutes : main->m_iTimeUserMultipleDays))
      return;
  }
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p) continue;
    if (bFromCommand) {
      // Only a choice made by command is remembered; changes made by other callers do not touch
      // this value, which is shared by all views.
      if (const int minutes = PeriodMinutes(iPeriod)) s_iLastPeriodMinutes = minutes;
    }
    SetMerchNodeInterval(p, iPeriod);
    UpdateMerchTitle(p);
  }
  RequestViewData();
  AdjustRegionLayout(false);
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) Invalidate();
}

void CIoViewKLine::OnPeriodCommand(UINT nCommand) {
  // The identifiers map straight onto periods 0 to 13: 32795, for instance, gives 5, the one-hour
  // period.
  if (nCommand < 32790 || nCommand > 32803) return;
  ChangePeriodOfAllNodes(static_cast<int>(nCommand) - 32790, true);
}


// Sets the period without the cycle dialog and without remembering its length. It reports changed
// index curves where ChangePeriodOfAllNodes adjusts the region layout.
void CIoViewKLine::SetAllNodesPeriod(int iPeriod) {
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
    if (T_MerchNodeUserData* p = m_MerchParamArray[i]) {
      SetMerchNodeInterval(p, iPeriod);
      UpdateMerchTitle(p);
    }
  RequestViewData();
  OnIndexCurvesChanged();
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) Invalidate();
}

// Stores a user length on every node and rebuilds its bars. Minutes are accepted from 1 to 720 and
// days from 1 to 365; a value outside the range leaves the old length, though the rebuild still
// runs. The node's period itself is not changed here.
void CIoViewKLine::SetUserCycle(int iType, int iValue) {
  if (m_MerchParamArray.GetSize() == 0) return;
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p) continue;
    if (iType == 6 && iValue >= 1 && iValue <= 720) p->m_iTimeUserMultipleMinutes = iValue;
    if (iType == 7 && iValue >= 1 && iValue <= 365) p->m_iTimeUserMultipleDays = iValue;
    if (p->IsMainNode())
      UpdateMainMerchKLine(p, false);
    else
      UpdateSubMerchKLine(p, true);
    UpdateMerchTitle(p);
  }
  DelayRedraw();
}

void CIoViewKLine::OnWeightCommand(UINT nId) {
  if (nId < 34807 || nId > 34809) return;
  // The three commands give modes 0, 1 and 2. Modes 0 and 1 get a weight suffix in the main title,
  // mode 2 gets none.
  const int mode = static_cast<int>(nId) - 34807;
  if (mode == GetWeightMode()) return;  // no change: nobody is told
  SetWeightMode(mode);
  // every view hears of it through the data centre; without one this view only
  if (m_pCenterManager)
    m_pCenterManager->NotifyWeightModeChanged();
  else
    OnWeightModeChanged();
}

// ---- the merch change ----

bool CIoViewKLine::IsFutureMerch(CMerch* pMerch) {
  return pMerch && CReportScheme::IsFuture(GetMerchReportType(pMerch));
}

CMerch* CIoViewKLine::MainMerch() {
  return m_MerchParamArray.GetSize() > 0 && m_MerchParamArray[0] ? m_MerchParamArray[0]->m_pMerchNode : nullptr;
}

// Brings a new merch into the view. The base class must accept it first, then the main node is
// found or created, given a period and a curve, and only then filled, because the rebuild needs
// both the intervals and the shown node sequence. A null or unchanged merch is ignored.
void CIoViewKLine::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  if (!pMerch || pMerch == m_pMerchXml) return;
  ApplyPendingColorFormula();
  if (!CheckMerchInList(pMerch)) return;
  if (m_iNodeCountPerScreen > 450) m_iNodeCountPerScreen = 450;
  m_mapLandMine.clear();
  // Without stored parameters the previous merch's values stay, apart from the right space, which
  // goes back to 4. The market and code are stamped in either case, so a later save goes under the
  // new merch.
  if (!CKLineBParamMgr::Instance().GetParam(pMerch->m_iMarketId, pMerch->m_StrMerchCode, m_KLineParam))
    m_KLineParam.UseDefXRightSpace = 4.0f;
  m_KLineParam.iMarketId = pMerch->m_iMarketId;
  m_KLineParam.MerchCode = pMerch->m_StrMerchCode;
  CIoViewChart::OnVDataMerchChanged(iMarketId, StrMerchCode, pMerch);
  ResetSaneIndexState(true);
  // Goes on only if the base class really made this merch the current one; otherwise the node
  // would be built for a merch the view does not show.
  if (!m_pCenterManager || !m_pRegionMain || m_pMerchXml != pMerch) return;

  bool bReused = false;
  T_MerchNodeUserData* p = AddMerchNodeData(pMerch, true, bReused);
  if (!p) return;
  p->m_pMerchNode = pMerch;
  // A saved period is used once: it is set back to -1 here, so the next merch change follows the
  // branch below. There a reused node keeps its period and a fresh one starts on daily bars.
  if (m_aSavedViewState[0] != -1) {
    int base = 1;
    E_KLineTypeBase type = EKTBDay;
    long multiple = 1;
    p->m_eTimeIntervalCompare = static_cast<E_NodeTimeInterval>(m_aSavedViewState[0]);
    GetIntervalInfo(m_aSavedViewState[0], base, type, multiple);
    p->m_eTimeIntervalFull = static_cast<E_NodeTimeInterval>(base);
    m_aSavedViewState[0] = -1;
  } else if (!bReused) {
    p->m_eTimeIntervalCompare = ENTIDay;
    p->m_eTimeIntervalFull = ENTIDay;
  }
  // Done only for a node that has no sequence yet; a reused node keeps its curve. The main region
  // and the bottom axis are attached to the same sequence, so one rebuild serves both.
  if (!p->m_pKLinesShow) {
    p->m_pKLinesShow = CreateNodes();
    p->m_pKLinesShow->SetUserData(p);
    CChartCurve* c = m_pRegionMain->CreateCurve(CHART_CURVE_AXIS | CHART_CURVE_PRICE | CHART_CURVE_TITLE | 0x10000);
    c->AttatchDrawer(new CChartDrawer(this, CChartDrawer::KLineStyleToDrawStyle(m_iDrawStyle)));
    c->AttatchNodes(p->m_pKLinesShow);
    if (m_pRegionXBottom) m_pRegionXBottom->CreateCurve(0x10113)->AttatchNodes(p->m_pKLinesShow);
    if (m_aSavedViewState[3] != -1) m_aSavedViewState[3] = 0;
  }
  SetDataWindowRows();
  if (m_iPendingIndexMark >= 0) {
    // The mark is cleared before the index is added, so the request is not carried out a second
    // time on a later merch change.
    m_iPendingIndexMark = -1;
    if (m_pPendingIndexRegion && !m_StrPendingIndex.IsEmpty())
      AddIndexToRegion(m_pPendingIndexRegion, m_StrPendingIndex, 1);
  }
  UpdateIndexOverlay(pMerch);
  // Builds the bars from whatever is already loaded, instead of waiting for the next data
  // callback.
  OnVDataMerchKLineUpdate(pMerch, 0);
  m_mapLandMine = pMerch->m_mapLandMine;

  m_pRegionMain->SetDrawFlag(kDrawAll);
  UpdateMerchTitle(p);
  AdjustRegionLayout(true);
  // the library's merch-change flag is its overlay part: the whole region stays due
  m_pRegionMain->AddDrawFlag(kDrawMerchChanged);
  if (m_hWnd) PostMessage(WM_PAINT, 0, 0);
}

void CIoViewKLine::UpdateIndexOverlay(CMerch* pNewMerch) {
  // the market index follows the merch: the old one's overlay goes, the
  // timer brings the new one's
  CMerch* pOld = m_pMerchXml && m_pMerchXml != pNewMerch ? GetMarketIndexMerch(m_pMerchXml) : nullptr;
  // Two merchs may share one market index. Comparing old and new keeps such an overlay on the
  // chart.
  CMerch* pNew = pNewMerch ? GetMarketIndexMerch(pNewMerch) : nullptr;
  if (pOld && pOld != pNew) RemoveSubMerch(pOld);
  // only with the automatic overlay on: the index's points on a stock's price
  // axis flatten its candles to a line
  if (m_hWnd && m_bAutoAddExpCmp) SetTimer(kTimerAutoOverlay, 50, nullptr);
}

void CIoViewKLine::ResetSaneIndexState(bool bKeepMerchs) {
  if (m_hWnd) KillTimer(kTimerKLine);
  if (!bKeepMerchs) m_aAlertedMerchs.RemoveAll();
  m_bBarCloseTimer = 0;
  // A time of -1 marks that no check has been made yet.
  m_TimeCheck = CGmtTime(int64_t(-1));
  m_iSignalCount1 = 0;
  m_fSignalValue1 = m_fSignalValue2 = 0.f;
  m_aSaneNodes.RemoveAll();
}

// Writes the title into the shown sequence: a main node gets name, period and a separate weight
// suffix, an overlay only its name in brackets. It must be called after a change of period, weight
// mode or merch, since nothing else in these steps refreshes the text.
void CIoViewKLine::UpdateMerchTitle(T_MerchNodeUserData* pNode) {
  if (!pNode || !pNode->m_pKLinesShow) return;
  CLanguage& lg = CLanguage::GetInistance();
  auto periodText = [&](long m, long d) {
    const int period = pNode->m_eTimeIntervalCompare;
    // Periods 12 and 13 have their texts fixed here; the others go through TimeInterval2String,
    // which also receives the user's minutes and days.
    const CString text = period == 12   ? CString(u"180分钟")
                         : period == 13 ? CString(u"240分钟")
                                        : TimeInterval2String(pNode->m_eTimeIntervalCompare, m, d);
    return lg.isHKChinese() ? lg.ConvertTS(text, false) : text;
  };
  // Futures get no weight suffix, whatever the mode is.
  const bool future = IsFutureMerch(m_pMerchXml);
  const int mode = GetWeightMode();
  if (pNode->IsMainNode()) {
    CString weight;
    if (pNode->m_pMerchNode) {
      pNode->m_pKLinesShow->SetName(CUtilTool::GetInistance().GetMerchNameUseLanguage(*pNode->m_pMerchNode) + u"  " +
                                    periodText(pNode->m_iTimeUserMultipleMinutes, pNode->m_iTimeUserMultipleDays) +
                                    u" ");
      if (!future && mode == 0) weight = lg.TranslateText(u"IoViewKLine_1367_0", u" (前复权) ");
      if (!future && mode == 1) weight = lg.TranslateText(u"IoViewKLine_1371_0", u" (后复权) ");
    } else {
      pNode->m_pKLinesShow->SetName(u" " + periodText(0, 0) + lg.TranslateText(u"IoViewKLine_1333_1", u" (无)"));
      if (!future && mode == 0) weight = lg.TranslateText(u"IoViewKLine_1341_0", u" (前复权) ");
      if (!future && mode == 1) weight = lg.TranslateText(u"IoViewKLine_1345_0", u" (后复权) ");
    }
    pNode->m_pKLinesShow->SetWeightName(weight);
  } else if (pNode->m_pMerchNode) {
    pNode->m_pKLinesShow->SetName(u"[" + CUtilTool::GetInistance().GetMerchNameUseLanguage(*pNode->m_pMerchNode) +
                                  lg.TranslateText(u"IoViewKLine_1377_1", u" 叠加] "));
  } else {
    pNode->m_pKLinesShow->SetName(CString());
  }
}

const T_KeySpiritCommand* CIoViewKLine::GetExtraItem(int iIndex) {
  if (iIndex < 0 || iIndex > 1) return nullptr;
  return &KeySpiritTable()[iIndex];
}

// ---- listener callbacks ----

void CIoViewKLine::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) {
  if (!pMerch || pMerch != m_pMerchXml || iFileType != 0 || m_MerchParamArray.GetSize() == 0) return;
  m_bSaneRecompute = 1;
  // Mode 2 shows prices without the weight files, so a new file changes no bar and a redraw is
  // enough.
  if (GetWeightMode() == 2) {
    DelayRedraw();
    return;
  }
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p) continue;
    UpdateMerchTitle(p);
    if (p->m_pMerchNode != pMerch) continue;
    const bool ok = i == 0 ? UpdateMainMerchKLine(p, false) : UpdateSubMerchKLine(p, true);
    if (ok) DelayRedraw();
  }
}

void CIoViewKLine::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  if (pMerch && pMerch == m_pMerchXml) UpdateLatestPrice(pMerch);
}

// Overlays are rebuilt without force here, unlike after a weight file or weight mode change. The
// merch change and the formula change also call this directly to refresh the nodes of one merch.
void CIoViewKLine::OnVDataMerchKLineUpdate(CMerch* pMerch, int) {
  if (!pMerch) return;
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p || p->m_pMerchNode != pMerch) continue;
    UpdateMerchTitle(p);
    const bool ok = i == 0 ? UpdateMainMerchKLine(p, false) : UpdateSubMerchKLine(p, false);
    if (ok) DelayRedraw();
  }
}

void CIoViewKLine::OnVDataForceUpdate() {
  if (!m_pRegionMain) return;
  // Raised only around the calls below, so that requests made inside them count as forced; it must
  // be lowered again before returning.
  m_bForceUpdate = 1;
  CIoViewChart::OnVDataForceUpdate();
  RequestViewData();
  m_pRegionMain->SetDrawFlag(kDrawAll);
  if (m_hWnd) PostMessage(WM_PAINT, 0, 0);
  m_bForceUpdate = 0;
}

// Kinds 4 and 8 force a rebuild of the main node, 5 and 9 need nothing of their own, and the rest
// go to the base class. All of them then end in an ordinary update of the current merch.
void CIoViewKLine::OnFormulaChanged(int iKind, const CString& StrName) {
  if (iKind == 4 || iKind == 8) {
    if (T_MerchNodeUserData* p = GetMainNode()) UpdateMainMerchKLine(p, true);
  } else if (iKind == 5 || iKind == 9) {
    // the colour formula and the trading system come with the indicator placement
  } else {
    CIoViewChart::OnFormulaChanged(iKind, StrName);
  }
  if (m_pMerchXml) OnVDataMerchKLineUpdate(m_pMerchXml, 0);
}

void CIoViewKLine::OnWeightModeChanged() {
  // The files are requested before the rebuild. If they arrive later, OnVDataPublicFileUpdate
  // rebuilds the nodes again.
  if (GetWeightMode() != 2) RequestWeightFiles();
  m_bSaneRecompute = 1;
  RebuildAllNodes(true);
  DelayRedraw();
}

void CIoViewKLine::RebuildAllNodes(bool bForceSubs) {
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p) continue;
    UpdateMerchTitle(p);
    if (i == 0)
      UpdateMainMerchKLine(p, true);
    else
      UpdateSubMerchKLine(p, bForceSubs);
  }
}

void CIoViewKLine::ClearMerchNodeData(bool bAll) { ClearMerchNodeDataKeeping(bAll, nullptr); }

// Empties the full bars, the compare data, the shown nodes and the index nodes, but keeps the node
// objects and their curves. With bAll false only the main node is handled and the loop stops after
// it; pKeep, which may be null, is passed over untouched.
void CIoViewKLine::ClearMerchNodeDataKeeping(bool bAll, T_MerchNodeUserData* pKeep) {
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p) continue;
    if (!bAll && !p->IsMainNode()) continue;
    if (p != pKeep) {
      p->m_aKLinesFull.RemoveAll();
      p->ClearCompare();
    }
    // the kept node's shown nodes are written again by its rebuild, from the first that changed
    if (p->m_pKLinesShow && p != pKeep) p->m_pKLinesShow->RemoveAll();
    if (p != pKeep) ClearIndexNodes(p);
    if (!bAll) break;
  }
}

bool CIoViewKLine::OnCanPanLeft(CChartRegion* pRegion, CNodeSequence*, uint32_t iTimeId, int) {
  if (pRegion != m_pRegionMain && pRegion != m_pRegionXBottom) return false;
  T_MerchNodeUserData* p = GetMainNode();
  if (!p) return false;
  return FindKLineIndexByTime(p->m_aKLinesFull, iTimeId) > 1;
}

bool CIoViewKLine::OnCanPanRight(CChartRegion* pRegion, CNodeSequence*, uint32_t iTimeId, int) {
  if (pRegion != m_pRegionMain && pRegion != m_pRegionXBottom) return false;
  T_MerchNodeUserData* p = GetMainNode();
  if (!p) return false;
  // Stops at the newest bar: with 200 full bars, index 198 can still pan right and index 199
  // cannot.
  return FindKLineIndexByTime(p->m_aKLinesFull, iTimeId) < p->m_aKLinesFull.GetSize() - 1;
}

// ---- keyboard ----

BOOL CIoViewKLine::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Leaves the key to others when another view is the active one, so a key press does not act on
  // several charts at once.
  if (m_pIoViewManager && m_pIoViewManager->GetActiveIoView() != this) return FALSE;
  const bool bCtrl = ::GetKeyState(VK_CONTROL) < 0;
  if (nChar == VK_F8) {
    StepPeriod();
    return TRUE;
  }
  if (bCtrl && (nChar == 'V' || nChar == 'B')) {
    const int mode = GetWeightMode();
    // Each key is a toggle: Ctrl+V goes from mode 0 to mode 2 and from any other mode to 0. Ctrl+B
    // does the same with mode 1.
    if (nChar == 'V') OnWeightCommand(mode == 0 ? 34809 : 34807);
    if (nChar == 'B') OnWeightCommand(mode == 1 ? 34809 : 34808);
    return TRUE;
  }
  if (bCtrl && (nChar == 'O' || nChar == 'G')) {  // the overlay menu's keys
    OnKLineCommand(nChar == 'O' ? 46003 : 46005);
    return TRUE;
  }
  if (bCtrl && (nChar == 'K' || nChar == 'E' || nChar == 'H')) {
    if (nChar == 'K') ChooseColorFormula();
    if (nChar == 'E') ChooseTradeSystem();
    if (nChar == 'H') ClearAllHints();
    return TRUE;
  }
  return CIoViewChart::TestKeyDown(nChar, nRepCnt, nFlags);
}

// ---- timers ----

void CIoViewKLine::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerKLine) {
    OnBarCloseTimer();
    return;
  }
  if (nIDEvent == kTimerAutoOverlay) {
    // SetTimer repeats, so the timer is killed on its first tick to make the overlay a one-time
    // step.
    KillTimer(kTimerAutoOverlay);
    CMerch* idx = m_pMerchXml ? GetMarketIndexMerch(m_pMerchXml) : nullptr;
    if (!idx) return;
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
      if (m_MerchParamArray[i] && m_MerchParamArray[i]->m_pMerchNode == idx) return;
    // The index is added to the attended merchs only once, but its bars are requested either way,
    // since the node is not on the chart yet.
    if (FindAttendMerchIndex(idx) < 0) {
      CSmartAttendMerch a;
      a.m_pMerch = idx;
      a.m_uiDataKinds = static_cast<DWORD>(m_iAttendKinds);
      a.m_uiAttendParam = 1;
      AddAttendMerch(a);
    }
    RequestOverlayKLines(idx);
  }
  CIoViewChart::OnTimer(nIDEvent);
}

// ---- activation ----

void CIoViewKLine::OnIoViewActive() {
  CIoViewChart::OnIoViewActive();
  PostCursorLink(0, 0.f, 0);
  m_bWantAdvertise = 1;
  ShowAdvertiseDlg();
}

void CIoViewKLine::OnIoViewDeactive() {
  CIoViewChart::OnIoViewDeactive();
  // The tip is a window of its own and would stay on screen over the next view.
  if (::IsWindow(m_TipWnd.m_hWnd)) m_TipWnd.Hide();
}

// ---- the cursor link ----

void CIoViewKLine::SetCursorLinkSink(CursorLinkSink sink) { Sink() = std::move(sink); }

// Hands a heap record to the message queue. It goes into the set before the post, because
// OnCursorLink accepts only pointers found there. If the post fails, no message will ever free it,
// so it is taken out and deleted here.
void CIoViewKLine::PostCursorLink(int iKind, float fPrice, int iTime) {
  if (!m_hWnd) return;
  auto* p = new T_KLineCursorLink{this, iKind, fPrice, iTime};
  m_setCursorLinks.insert(p);
  if (!PostMessage(kMsgCursorLink, reinterpret_cast<WPARAM>(p), 0)) {
    m_setCursorLinks.erase(p);
    delete p;
  }
}

LRESULT CIoViewKLine::OnCursorLink(WPARAM wParam, LPARAM) {
  // only a record this view posted is read and freed: a stray or forged
  // wParam is ignored
  auto* p = reinterpret_cast<T_KLineCursorLink*>(wParam);
  // The search compares pointer values only, so nothing is read through wParam until it is known
  // to be a live record.
  auto it = m_setCursorLinks.find(p);
  if (it == m_setCursorLinks.end()) return 0;
  // Taken out before the sink runs: if the sink destroys this view's window, FreeCursorLinks no
  // longer finds the record and cannot delete it a second time.
  m_setCursorLinks.erase(it);
  // A view with a negative group id does not pass the link on, yet the record is still freed and 1
  // returned. The result therefore says that the record was consumed, not that the sink was
  // called.
  if (Sink() && p->pView == this && m_hWnd && GetGroupId() >= 0) Sink()(*p);
  delete p;
  return 1;
}

