// The arbitrage views, the arbitrage model dialog and the phase-sort view as
// the frame reaches them: find or open the page of the view, find or make
// the view, hand it the model or the parameters and bring it forward. The
// views' own operations come through the ports their libraries install. UI
// thread only.
#include "AbsCenterManager.h"
#include "Arbitrage.h"
#include "BlockConfig.h"
#include "DlgArbitrage.h"
#include "FormulaHooks.h"
#include "IoViewBase.h"
#include "IoViewObject.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "PhaseSortParam.h"
#include "PluginFuncRight.h"
#include "QintorDoc.h"

namespace {

// The same numbers serve as commands to open a page and as the kind KindOf reads back from a view,
// so a target can be compared with either.
constexpr int kKLineArbitrage = 33377, kReportArbitrage = 33399, kTrendArbitrage = 33400, kPhaseSort = 33376;

// The view's registry command; 0 for none.
int KindOf(CIoViewBase* pView) {
  // A null view and a view without a registry row both give 0, which equals none of the commands,
  // so callers compare the result without a null test.
  const T_IoViewObject* row = pView ? CMainFrame::FindTypeOfView(pView) : nullptr;
  return row ? row->m_nID : 0;
}

bool IsArbitrageKind(int iKind) {
  return iKind == kKLineArbitrage || iKind == kReportArbitrage || iKind == kTrendArbitrage;
}

}  // namespace

T_PhaseSortParam::T_PhaseSortParam() {
  // the market's day (its server time), not the machine's
  CQintorDoc* doc = GetAppDocument();
  // Without a document or a centre the range ends at the machine's clock instead.
  CAbsCenterManager* center = doc ? doc->m_pAbsCenterManager : nullptr;
  m_TimeEnd = center ? center->GetServerTime() : CGmtTime(_time64(nullptr));
  // The default range is the last 30 days: an end of 31 March gives a start of 1 March.
  m_TimeStart = m_TimeEnd - CGmtTimeSpan(30, 0, 0, 0);
  SaveDay(m_TimeStart);
  m_iBlockId = CBlockConfig::Instance()->GetDefaultMarketlClassBlockPseudoId();
}

bool CMainFrame::GetViewArbitrage(CIoViewBase* pView, CArbitrage& Out) {
  // The kind is tested before the port sees the view, so the port is asked only about arbitrage
  // views. False also covers an empty model, so true means Out holds a usable one.
  if (!s_pArbitragePort || !pView || !IsArbitrageKind(KindOf(pView))) return false;
  return s_pArbitragePort->GetArbitrage(pView, Out) && !Out.IsEmpty();
}

void CMainFrame::ShowArbitrageView(int iCommand, const CArbitrage& Arbitrage, CIoViewBase* pView) {
  if (!pView) pView = GetActiveIoView();
  // A command that is not one of the three arbitrage kinds falls back to the K-line view.
  const int target = IsArbitrageKind(iCommand) ? iCommand : kKLineArbitrage;
  CArbitrage arbitrage = Arbitrage;
  // A model passed in wins; only an empty one is filled from the view, and it may stay empty if
  // the view has none.
  if (arbitrage.IsEmpty() && pView) GetViewArbitrage(pView, arbitrage);

  CMPIChildFrame* frame = nullptr;
  CIoViewBase* found = nullptr;
  if (pView) {
    frame = pView->GetParentChildFrame();
    found = FindGroupIoViewByCmd(target, pView->GetGroupId());
  }
  // Without a parent frame the search starts again in the active child frame, and its result
  // replaces that of the group search.
  if (!frame) {
    frame = GetActiveChildFrame();
    found = FindIoViewByCmd(target, frame, false, false, -1);
  }
  // The active frame is asked for again here because opening the page can change it; the earlier
  // frame may not hold the new view.
  if (!found && ShowViewPage(target, nullptr, FALSE)) found = FindIoViewByCmd(target, GetActiveChildFrame(), false, false, -1);
  if (!found) return;
  // The report gets no model here; ShowArbitrageReport is the path that chooses a row in it.
  if (target != kReportArbitrage && s_pArbitragePort) s_pArbitragePort->SetArbitrage(found, arbitrage);
  found->ActivateIoView(CString());
}

void CMainFrame::SwitchArbitrageView(const CArbitrage& Arbitrage, CIoViewBase* pView) {
  if (!pView) pView = GetActiveIoView();
  const int kind = KindOf(pView);
  // Only the K-line view leads to the trend view. A trend view, a report, another kind or no view
  // at all leads to the K-line.
  const int target = kind == kKLineArbitrage ? kTrendArbitrage : kKLineArbitrage;
  CArbitrage arbitrage = Arbitrage;
  if (arbitrage.IsEmpty() && pView) GetViewArbitrage(pView, arbitrage);
  ShowArbitrageView(target, arbitrage, pView);
}

BOOL CMainFrame::ShowArbitrageReport(const CArbitrage& Arbitrage, CIoViewBase* pView) {
  if (!pView) pView = GetActiveIoView();
  CMPIChildFrame* frame = pView ? pView->GetParentChildFrame() : nullptr;
  if (!frame) frame = GetActiveChildFrame();
  CIoViewBase* report = FindIoViewByCmd(kReportArbitrage, frame, false, false, -1);
  if (!report && ShowViewPage(kReportArbitrage, nullptr, FALSE))
    report = FindIoViewByCmd(kReportArbitrage, GetActiveChildFrame(), false, false, -1);
  if (!report) return FALSE;
  // An empty model leaves the report's selection alone, which ShowArbitrageModels relies on to see
  // whether a row is already chosen.
  if (KindOf(report) == kReportArbitrage && !Arbitrage.IsEmpty() && s_pArbitragePort)
    s_pArbitragePort->SelectArbitrage(report, Arbitrage);
  report->ActivateIoView(CString());
  return TRUE;
}

void CMainFrame::ShowArbitrageDialog() {
  if (!CPluginFuncRight::Instance().IsUserHasRight(CString(u"套利"), true, false)) return;
  CArbitrage arbitrage;
  // An active view with a model opens the dialog for editing that model; otherwise a new one is
  // made, and OK then opens the report.
  const bool edit = GetViewArbitrage(GetActiveIoView(), arbitrage);
  CDlgArbitrage dlg;
  dlg.SetArbitrage(!edit, edit ? &arbitrage : nullptr);
  if (RunPageDialog(dlg) == IDOK && !edit) OpenIoViewByCmd(kReportArbitrage);
}

void CMainFrame::ShowArbitrageModels() {
  // the models held show in their report (a row chosen, for its K-line); without one, the first is made
  std::vector<CArbitrage> models;
  if (CArbitrageManage* m = CArbitrageManage::Existing()) m->GetArbitrageDatas(models);
  if (models.empty()) {
    ShowArbitrageDialog();
    return;
  }
  if (!ShowArbitrageReport(CArbitrage(), nullptr)) return;
  CIoViewBase* report = FindIoViewByCmd(kReportArbitrage, GetActiveChildFrame(), false, false, -1);
  CArbitrage chosen;
  // The first model is selected only when the report yields none of its own, so an existing choice
  // is kept. The early return above ensures that front() has an element.
  if (report && !GetViewArbitrage(report, chosen) && s_pArbitragePort) s_pArbitragePort->SelectArbitrage(report, models.front());
}

BOOL CMainFrame::ShowPhaseSort(const T_PhaseSortParam* pParam) {
  T_PhaseSortParam start;
  bool given = pParam != nullptr;
  if (given) start = *pParam;
  // With no parameters passed in, those of the view on the phase-sort page become the dialog's
  // starting values.
  if (!given && s_pPhaseSortPort)
    if (CMPIChildFrame* page = OpenSysPageByCmd(kPhaseSort, FALSE, 0))
      if (CIoViewBase* v = FindIoViewByCmd(kPhaseSort, page, false, false, -1))
        given = s_pPhaseSortPort->GetPhaseSortParam(v, start);
  T_PhaseSortParam result;
  // the parameter dialog of the formula dialogs, on the view's run or the saved defaults
  if (auto edit = GetFormulaHooks().pfnEditPhaseSortParam) {
    // The port is tested before either dialog opens, as the result is handed to it further down
    // without another test.
    if (!s_pPhaseSortPort || !edit(result, given ? &start : nullptr)) return FALSE;
  } else if (!s_pPhaseSortPort || !s_pPhaseSortPort->EditPhaseSortParam(result, given ? start : T_PhaseSortParam()))
    return FALSE;
  CMPIChildFrame* page = OpenSysPageByCmd(kPhaseSort, TRUE, 0);
  CIoViewBase* view = page ? FindIoViewByCmd(kPhaseSort, page, false, false, -1) : nullptr;
  // A page without the view, or no page, leads to a newly created view.
  if (!view) view = CreateIoView(kPhaseSort, true, nullptr);
  if (!view) return TRUE;  // the dialog was confirmed
  view->ActivateIoView(CString());
  s_pPhaseSortPort->SetPhaseSortParam(view, result, true);
  s_pPhaseSortPort->SelectBlockTab(view);
  return TRUE;
}

void CMainFrame::ShowReportRankForBlock(int iBlockId) {
  if (auto show = GetFormulaHooks().pfnShowReportRank) show(iBlockId);
}
